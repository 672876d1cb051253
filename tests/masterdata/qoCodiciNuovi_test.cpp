// A new client never opens on what a deleted one left under its internal code (its statement,
// personalised price list, notes and goods destinations, all kept per code and left in place at
// the deletion): after the window's "Cancella" with the record still in the file, after the
// start's rewrite and after a sort of the archive, with data above every record found in an
// archive rewritten earlier, and when low codes are reused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/qoArOrdi.h"
#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoglEstC.h"
#include "archive/qoglLiPe.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qolibTxt.h"
#include "masterdata/InserProva.h"
#include "masterdata/qoArNote.h"
#include "platform/os/QorFile.h"
#include "support/Finestre.h"

namespace qoCodiciNuovi_test {

constexpr int kNome = 1;

class CodiciNuoviTest : public qortest::InserProva {
 protected:
  void SetUp() override {
    InserProva::SetUp();
    Cartelle.CartellaEstC = Cartelle.CartellaDocumenti = dati;
    ParametriSys.AggiornaAnagDaEstC = 0;
  }
  void TearDown() override {
    LiberaEC();
    LiberaListinoPers();
    AzzeraCampiPreimpostati();
    InserProva::TearDown();
  }
  // "Inserisci" of a client named nome, saved at once; its internal code.
  static int32_t Inserisci(const std::string& nome) {
    AzzeraCampiPreimpostati();
    PreimpostaCampo(nome, kNome);
    InserisciElemento(ArchClienti, true, false, false, true);
    AzzeraCampiPreimpostati();
    ELEM* e = TrovaUltimoElemento(ArchClienti->PE);
    EXPECT_EQ(TogliSpazi(LeggiPrimoCampoDef(ArchClienti, e)), nome);
    return e->CodiceInt;
  }
  static ELEM* Elemento(const std::string& nome) {
    for (ELEM* e = ArchClienti->PE; e; e = e->Psucc)
      if (TogliSpazi(LeggiPrimoCampoDef(ArchClienti, e)) == nome) return e;
    return nullptr;
  }
  // "Cancella" of the named client in the element window.
  static void Cancella(const std::string& nome) {
    ApriRicerca = [nome](RecArchivio* a, const std::string&, bool, bool, bool, bool, bool, bool) {
      ImpostaValidoSel(a->PE, false);
      Elemento(nome)->ValidoSel = true;
      a->PElemtr = Elemento(nome);
      return true;
    };
    qortest::Script<TFormInser>([](TFormInser& f) { f.BitBtn1.Click(); });
    ModificaElementi(ArchClienti, ModoElemCancella);
    ASSERT_EQ(Elemento(nome), nullptr);
    ModalDriver::Reset();
  }
  std::string Destinazioni(int32_t codice) const {
    return dati + "Dm_" + std::to_string(codice) + "_" + std::to_string(ArchClienti->NUMARCH) + ".tab";
  }
  // A statement with an invoice of 500,00, a price list, notes and a destinations table under the
  // code (of a live client, or of none).
  void Dati(int32_t codice) {
    ELEM orfano;
    orfano.CodiceInt = codice;
    orfano.NREC_FILE1 = NessunRecordEC;
    ELEM* vivo = TrovaElementoCodice(ArchClienti->PE, codice);
    CaricaChiaviEC(ArchClienti, false, false);
    if (!FileExists(PercorsoEC(ArchClienti->NUMARCH, "KEY"))) qortest::Rispondi(true, 2);  // the new statement files
    ASSERT_TRUE(RegistraMovimentoEC(ArchClienti, vivo ? vivo : &orfano, 10, 3, 2026, "Fattura n. 13", "13", 500, 0, 13,
                                    2026, 0));
    LiberaListinoPers();
    RigaListinoPers* r = AggiungiRigaListinoPers();
    r->Dati.Codice = "VITI";
    r->Dati.Prezzo = 9.5;
    r->Dati.Giorno = 10, r->Dati.Mese = 3, r->Dati.Anno = 2026;
    ASSERT_TRUE(SalvaListinoPers(codice));
    LiberaListinoPers();
    std::string sommario;
    ASSERT_TRUE(SalvaNoteElemento(ArchClienti, codice, {"Paga a 90 giorni"}, sommario));
    qortest::WriteFileBytes(Destinazioni(codice), "Magazzino|Via Po 1|Torino|\r\n\r\n");
    ModalDriver::Reset();
  }
  // What the client with the code opens on: statement movements, price list lines, notes lines,
  // destinations table.
  std::vector<size_t> Aperto(int32_t codice) {
    std::vector<size_t> v;
    CaricaChiaviEC(ArchClienti, false, false);
    ELEM* e = TrovaElementoCodice(ArchClienti->PE, codice);
    EXPECT_NE(e, nullptr) << codice;
    if (!e) return v;
    EXPECT_TRUE(CaricaEC(ArchClienti, e) || StatoEstC.ListaEC.empty());
    v.push_back(StatoEstC.ListaEC.size());
    LiberaEC();
    CaricaListinoPers(codice, false);
    v.push_back(static_cast<size_t>(ContaRigheListinoPers()));
    LiberaListinoPers();
    v.push_back(LeggiRigheNote(ArchClienti, codice).size());
    v.push_back(FileExists(Destinazioni(codice)) ? 1 : 0);
    return v;
  }
};

TEST_F(CodiciNuoviTest, ANewClientNeverTakesTheCodeOfADeletedOnesData) {
  const std::vector<size_t> vuoto = {0, 0, 0, 0}, pieno = {1, 1, 1, 1};
  ASSERT_EQ(Inserisci("Primo"), 1);
  ASSERT_EQ(Inserisci("Secondo"), 2);
  // Codes by hand: each deleted client was the last inserted; the next new one goes above it.
  struct Caso {
    const char* strada;
    std::string cancellato;
    int32_t codiceCancellato, nuovo;
  };
  const Caso casi[] = {
      {"deleted, its record still in the file", "Ultimo", 3, 4},
      {"the start's rewrite without the deleted records", "Penultimo", 5, 6},
      {"a sort of the archive", "Zeta", 7, 8},
  };
  int n = 0;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.strada);
    ASSERT_EQ(Inserisci(c.cancellato), c.codiceCancellato);
    Dati(c.codiceCancellato);
    EXPECT_EQ(Aperto(c.codiceCancellato), pieno);
    Cancella(c.cancellato);
    if (n == 1) {
      ASSERT_TRUE(RiscriviArchivio(ArchClienti));
      ASSERT_TRUE(CaricaArchivio(ArchClienti, "CLIENTI", false, true));
    } else if (n == 2) {
      OrdinaArchivio(ArchClienti, kNome, 0, true);
    }
    ++n;
    const int32_t nuovo = Inserisci("Nuovo " + std::to_string(n));
    EXPECT_EQ(nuovo, c.nuovo);
    EXPECT_EQ(Aperto(nuovo), vuoto);
    // Nothing of the deleted client was discarded.
    EXPECT_EQ(LeggiRigheNote(ArchClienti, c.codiceCancellato), std::vector<std::string>{"Paga a 90 giorni"});
    EXPECT_TRUE(FileExists(Destinazioni(c.codiceCancellato)));
  }
  // An archive rewritten before this version: data under 20 (statement) and 21 (notes only),
  // above every record.
  Dati(20);
  std::string sommario;
  ASSERT_TRUE(SalvaNoteElemento(ArchClienti, 21, {"Altra nota"}, sommario));
  ASSERT_TRUE(CaricaArchivio(ArchClienti, "CLIENTI", false, true));
  const int32_t sopra = Inserisci("Dopo la riscrittura");
  EXPECT_EQ(sopra, 22);
  EXPECT_EQ(Aperto(sopra), vuoto);
  // The low codes reused (single-user use, a code past 900,000 and five times the elements): the
  // lowest code no client carries and no data holds. Live 1 2 4 6 8 22; data 3 5 7 20 21: 9.
  std::string t(LunghezzaRigaVuota, ' ');
  ScriviCampo(ArchClienti, t, "Alto", kNome);
  int32_t alto = 950000;
  ASSERT_GE(AggiungiAnagrafica(ArchClienti, t, alto), 0);
  ASSERT_TRUE(CaricaArchivio(ArchClienti, "CLIENTI", false, true));
  ASSERT_FALSE(Rete.MultiUtenteOk);
  const int32_t basso = Inserisci("Riuso");
  EXPECT_EQ(basso, 9);
  EXPECT_EQ(Aperto(basso), vuoto);
}

}  // namespace qoCodiciNuovi_test
