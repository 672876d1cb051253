// A posted document corrected in the detail window and then undone, posted again or deleted: the
// undo gives back what the posting took (its own journal movements), never the lines as they are
// after the correction. The figures are read back from the files after every step and compared
// with figures worked by hand:
//
//   stock before: A1 100, B2 50, C3 20, D4 30; nothing sold.
//   invoice 1:  A1 10 x 10,00 @22 = 100,00 + 22,00     B2 5 x 4,00 @10 = 20,00 + 2,00
//               C3 2 x 50,00 @4 = 100,00 + 4,00         total 220,00 + 28,00 = 248,00
//               posted: A1 90, B2 45, C3 18; sold A1 10/100,00, B2 5/20,00, C3 2/100,00
//               three due dates 82,67 82,67 82,66
//   corrected:  A1 8 x 10,00 = 80,00 + 17,60   B2 5 x 5,00 = 25,00 + 2,50   C3 removed
//               D4 3 x 20,00 @22 = 60,00 + 13,20        total 165,00 + 33,30 = 198,30
//               posted again: A1 92, B2 45, C3 20, D4 27; sold A1 8/80,00, B2 5/25,00, D4 3/60,00
//               three due dates 66,10 66,10 66,10
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglEstC.h"
#include "archive/qoglFatt.h"
#include "archive/qoglPnoM.h"
#include "archive/qoglPnot.h"
#include "archive/qoglRighe.h"
#include "archive/qoglScad.h"
#include "archive/qoglTot.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "documents/qoCancDc.h"
#include "documents/qoDdtCan.h"
#include "documents/qoFattm1.h"
#include "documents/qoFtCanc.h"
#include "documents/qoSysFat.h"
#include "documents/qobolfat.h"
#include "documents/qobolfatForm.h"
#include "documents/qofattm2.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Form.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "printing/qofattst.h"
#include "support/ArchivioProva.h"
#include "support/DocumentoProva.h"
#include "support/Finestre.h"
#include "support/Processi.h"
#include "support/RegistrazioniProva.h"
#include "support/TestEnv.h"
#include "warehouse/qoCanPnM.h"

namespace qoddtcanmovimenti_test {

constexpr int kAnno = 2025;
const char* const kArticoli[4] = {"A1", "B2", "C3", "D4"};

class DdtCanMovimentiTest : public qortest::RegistrazioniTest {
 protected:
  DdtCanMovimentiTest() : RegistrazioniTest(kAnno) {}
  RecArchivio* Articoli() override {
    qortest::ArchivioProva a("ARTICOLI", AArticoli78,
                             {{"Codice", 15, 1},
                              {"Descrizione", 40, 3},
                              {"Quantità Attuale", 12, 22, true},
                              {"Venduto Qta", 12, 34, true},
                              {"Venduto Valore", 12, 35, true},
                              {"Data Prima Vendita", 10, 38},
                              {"Data Ultima Vendita", 10, 39}});
    a.ElementoCampi({"A1", "Viti", giacenzaA1_, "", "", "", ""});
    a.ElementoCampi({"B2", "Dadi", "50", "", "", "", ""});
    a.ElementoCampi({"C3", "Bulloni", "20", "", "", "", ""});
    a.ElementoCampi({"D4", "Rondelle", "30", "", "", "", ""});
    return a.InMemoria();
  }
  void SetUp() override {
    RegistrazioniTest::SetUp();
    ParametriSys.IvaOmaggiOk = true;
  }
  // A1's stock when the fixture is made.
  std::string giacenzaA1_ = "100";

  // Document 1 of the kind (1 immediate invoice, 2 delivery note) of Rossi dated 10/03/2025 with
  // invoice 1's three lines, paid in three instalments (code 2003).
  static void Documento(TipoDocumento tipo, int serie = 0, const std::string& numeroTesto = "01") {
    DocumentoRighe(tipo, {{"A1", 10, 10, "Viti", 22}, {"B2", 5, 4, "Dadi", 10}, {"C3", 2, 50, "Bulloni", 4}}, serie,
                   numeroTesto);
  }
  // The same with the lines given.
  static void DocumentoRighe(TipoDocumento tipo, const std::vector<qortest::RigaDocProva>& righe, int serie = 0,
                             const std::string& numeroTesto = "01") {
    DocAttivo.TipoDocAttivo = tipo;
    ImpostaBollettario(serie);
    qortest::DocumentoProva d(1);
    d.Destinatario(1, "Rossi").NumeroStampato().Data(10, 3, kAnno).Testata([&](RecTestataDoc& t) {
      t.SottoTipo = tipo == 1 ? 11 : 0;
      t.Progressivo = 1;
      t.CodiceScadenze = 2003;
      t.NumeroDocTesto = numeroTesto;
    });
    for (const qortest::RigaDocProva& r : righe) d.Riga(r);
    ASSERT_TRUE(d.Salva());
    CalcolaTotaliDocumento();
    ASSERT_TRUE(SalvaTestataDocumento());
  }
  // The print pass on document 1 with its postings ticked (a delivery note has the warehouse).
  static void Stampa(TipoDocumento tipo, int serie = 0) {
    DocAttivo.TipoDocAttivo = tipo;
    ImpostaBollettario(serie);
    RecScelteStampaDoc& s = StatoFattSt.Scelte;
    s = RecScelteStampaDoc{};
    s.Magazzino = true;
    s.EstrattoConto = s.PrimaNota = s.Scadenzario = tipo == 1;
    s.Righe[0] = {true, "EIF01", "04"};
    s.Righe[1] = {true, "EIF01", "02"};
    s.Righe[2] = {true, "EIF01", "03"};
    s.Singolo = true;
    s.Numero = 1;
    qortest::Rispondi(true, 3);  // first statement, due-date register: created
    StampaRegistraDocumenti("m.Pdp", true, false);
    ModalDriver::Reset();
  }
  // "Cancella solo gli aggiornamenti" (or "Cancella Documento") with the boxes the window shows.
  static bool Cancella(TipoDocumento tipo, bool soloAggiornamenti, int serie = 0) {
    DocAttivo.TipoDocAttivo = tipo;
    ImpostaBollettario(serie);
    DocAttivo.NumDocAttivo = 1;
    if (tipo == 2) return EseguiCancellaDdt(soloAggiornamenti);
    const int bit = Aggiornamenti(1);
    SceltaCancellaFt s;
    s.Magazzino = bit & 0x01;
    s.EstrattoConto = bit & 0x02;
    s.PrimaNota = bit & 0x04;
    s.Scadenzario = bit & 0x08;
    s.Registrazioni = LeggiDefinizioneRegistrazioni("S|EIF01|04|S|EIF01|02|S|EIF01|03", true);
    return EseguiCancellaFattura(s, soloAggiornamenti);
  }

  // Document 1 opened in the detail window, made editable ("Modifica"), its cells typed by
  // scrivi and "Salva" pressed; a save sent back to the lines is left with "Annulla".
  static void Correggi(TipoDocumento tipo, std::function<void(TStringGrid&)> scrivi, bool rifiutato = false) {
    PreparaDettaglio();
    DocAttivo.TipoDocAttivo = tipo;
    DocAttivo.NumDocAttivo = 1;
    StatoTestata.DocumentoInModifica = true;
    ModalDriver::Script("TFormMfat3", [scrivi](TForm& f) {
      TFormMfat3& d = dynamic_cast<TFormMfat3&>(f);
      StatoTestata.DocumentoModificabile = true;
      scrivi(d.JvSg);
      StatoTestata.DocumentoVariato = true;
      d.BtnSalva.Click();
    });
    if (rifiutato) ModalDriver::Script("TFormMfat3", [](TForm& f) { dynamic_cast<TFormMfat3&>(f).BtnAnnulla.Click(); });
    ApriDettaglioDocumento(tipo, 3, 0, true, true, false, true, false);
  }
  // The correction: A1 10 -> 8, B2's price 4 -> 5, C3 gone and D4 3 x 20,00 in its place.
  static void CorrezioneRighe(TStringGrid& g) {
    g.Cells(colQuantita, 1) = "8";
    g.Cells(colPrezzo, 2) = "5,00";
    g.Cells(colCodice, 3) = "D4";
    g.Cells(colDescrizione, 3) = "Rondelle";
    g.Cells(colQuantita, 3) = "3";
    g.Cells(colPrezzo, 3) = "20,00";
    g.Cells(colIva, 3) = "22";
  }

  // Field n of item i as its record file holds it.
  static std::string Articolo(int i, int n) {
    ELEM* e = ArchArticoli->PE;
    for (int k = 0; k < i; ++k) e = e->Psucc;
    std::string t;
    EXPECT_TRUE(ApriArchivio(ArchArticoli, true, true));
    LeggiAnagrafica(ArchArticoli, e->NUM_REC, t);
    CHIUDI_ARC_REC(ArchArticoli);
    double v = 0;
    EstraiValoreCampo(ArchArticoli, v, t, TrovaCampoDef(ArchArticoli, n));
    return FormattaNumero(12, false, v);
  }
  // "stock" of the four items, then "sold qty/value" of each.
  static std::vector<std::string> Magazzino() {
    std::vector<std::string> v;
    for (int i = 0; i < 4; ++i) v.push_back(Articolo(i, 22));
    return v;
  }
  static std::vector<std::string> Venduto() {
    std::vector<std::string> v;
    for (int i = 0; i < 4; ++i) v.push_back(Articolo(i, 34) + "/" + Articolo(i, 35));
    return v;
  }
  static std::string Saldo() { return qortest::SaldoCliente(dati_, 1); }
  static std::vector<std::string> Scadenze() {
    ScadenzarioAttivo.CodiceScadenzario = "0001";
    std::vector<std::string> v;
    if (CaricaScadenze())
      for (const RecGSCA* s = ListeScadenze.PrimaScadenza; s; s = s->Psucc)
        v.push_back(FormattaNumero(12, false, s->IMPORTO));
    LiberaScadenze();
    return v;
  }
  // The sum of the March card of an account (03 the invoices' totals).
  static std::string Conto(int conto) { return qortest::SommaScheda(dati_, conto, 3, kAnno); }
  // The movements of the year's journal (or current-quantity file) of Rossi.
  static int Movimenti(bool quantita) {
    int n = 0;
    if (!FileExists(PercorsoPnotaMag(kAnno, quantita))) return 0;
    TLettorePnotaMag l;
    EXPECT_TRUE(l.Apri(kAnno, quantita));
    const char* dati = nullptr;
    size_t k = 0;
    RecMovMag m;
    while (l.Prossimo(dati, k))
      for (size_t i = 0; i < k; ++i) {
        TVistaMovMag(dati + i * DIM_MOV_MAG).Leggi(m);
        if (TogliSpazi(m.Nominativo) == "Rossi") ++n;
      }
    return n;
  }
  static bool Detto(const std::string& testo) {
    for (const std::string& d : qortest::Domande())
      if (d.find(testo) != std::string::npos) return true;
    return false;
  }
  static std::string TutteLeDomande() {
    std::string t;
    for (const std::string& d : qortest::Domande()) t += d + " | ";
    return t;
  }
  static std::string TotaleDocumento() {
    Aggiornamenti(1);
    return FormattaNumero(12, false, TestataDoc.TotaleDocumento);
  }

};

// The user's road: posted by the print window, corrected in the detail window with "Sì" to "Salvo
// comunque", then "Cancella solo gli aggiornamenti" and the print again, or "Cancella Documento".
// The invoice's statement, due dates and cash follow its own movements; its stock and sold figures
// follow its journal, whatever its lines say after the correction. A delivery note's warehouse
// posting goes through the same undo.
TEST_F(DdtCanMovimentiTest, AnUndoGivesBackWhatThePostingTookNotTheCorrectedLines) {
  enum Passo { Stampata, Corretta, Annullata, Ristampata, Cancellata };
  struct Atteso {
    Passo passo;
    std::vector<std::string> giacenze, venduto;
    std::string saldo;
    std::vector<std::string> scadenze;
    std::string totali;  // account 03
  };
  const std::vector<std::string> prima = {"100,00", "50,00", "20,00", "30,00"};
  const std::vector<std::string> nulla = {"0,00/0,00", "0,00/0,00", "0,00/0,00", "0,00/0,00"};
  const std::vector<std::string> presa = {"90,00", "45,00", "18,00", "30,00"};
  const std::vector<std::string> ripresa = {"92,00", "45,00", "20,00", "27,00"};
  struct Caso {
    TipoDocumento tipo;
    std::vector<Atteso> passi;
  };
  const Caso casi[] = {
      {1,
       {{Stampata, presa, {"10,00/100,00", "5,00/20,00", "2,00/100,00", "0,00/0,00"}, "248,00",
         {"82,67", "82,67", "82,66"}, "248,00"},
        {Corretta, presa, {"10,00/100,00", "5,00/20,00", "2,00/100,00", "0,00/0,00"}, "248,00",
         {"82,67", "82,67", "82,66"}, "248,00"},
        {Annullata, prima, nulla, "0,00", {}, "0,00"},
        {Ristampata, ripresa, {"8,00/80,00", "5,00/25,00", "0,00/0,00", "3,00/60,00"}, "198,30",
         {"66,10", "66,10", "66,10"}, "198,30"},
        {Cancellata, prima, nulla, "0,00", {}, "0,00"}}},
      {2,
       {{Stampata, presa, nulla, "0,00", {}, "0,00"},
        {Corretta, presa, nulla, "0,00", {}, "0,00"},
        {Annullata, prima, nulla, "0,00", {}, "0,00"},
        {Ristampata, ripresa, nulla, "0,00", {}, "0,00"},
        {Cancellata, prima, nulla, "0,00", {}, "0,00"}}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.tipo == 1 ? "invoice" : "delivery note");
    TearDown();
    SetUp();
    Documento(c.tipo);
    for (const Atteso& a : c.passi) {
      SCOPED_TRACE(static_cast<int>(a.passo));
      switch (a.passo) {
        case Stampata: Stampa(c.tipo); break;
        case Corretta:
          qortest::Rispondi(true);
          Correggi(c.tipo, CorrezioneRighe);
          EXPECT_TRUE(Detto("Salvo comunque il documento")) << TutteLeDomande();
          ModalDriver::Reset();
          break;
        case Annullata: EXPECT_TRUE(Cancella(c.tipo, true)) << TutteLeDomande(); break;
        case Ristampata: Stampa(c.tipo); break;
        case Cancellata: EXPECT_TRUE(Cancella(c.tipo, false)) << TutteLeDomande(); break;
      }
      EXPECT_EQ(Magazzino(), a.giacenze);
      EXPECT_EQ(Venduto(), a.venduto);
      EXPECT_EQ(Saldo(), a.saldo);
      EXPECT_EQ(Scadenze(), a.scadenze);
      EXPECT_EQ(Conto(3), a.totali);
      EXPECT_FALSE(Detto("non trovat")) << TutteLeDomande();
    }
    // Nothing of the document is left in the journals after its deletion.
    EXPECT_EQ(Movimenti(false), 0);
    EXPECT_EQ(Movimenti(true), 0);
  }
}

// Every line removed in the detail window ("Salvo comunque") after the posting: the undo gives
// back what the posting took (90, 45, 18 back to 100, 50, 20); the print then posts the document
// with no lines, which writes nothing, and its undo takes only the posting's mark off: no
// movement is missing, nothing is told missing, the stock stays 100, 50, 20, 30. The same for the
// delivery note, whose undo reads the current-quantity file.
TEST_F(DdtCanMovimentiTest, ADocumentEmptiedOfItsLinesIsPostedAndUndoneWithNothingMissing) {
  const std::vector<std::string> prima = {"100,00", "50,00", "20,00", "30,00"};
  for (const TipoDocumento tipo : {TipoDocumento{1}, TipoDocumento{2}}) {
    SCOPED_TRACE(tipo == 1 ? "invoice" : "delivery note");
    TearDown();
    SetUp();
    Documento(tipo);
    Stampa(tipo);
    EXPECT_EQ(Magazzino(), (std::vector<std::string>{"90,00", "45,00", "18,00", "30,00"}));
    qortest::Rispondi(true);
    Correggi(tipo, [](TStringGrid& g) {
      for (int r = 1; r < g.RowCount; ++r)
        for (int k = 1; k < NUM_COLONNE_DETTAGLIO; ++k) g.Cells(k, r) = "";
    });
    ModalDriver::Reset();
    auto annulla = [&] {
      EXPECT_TRUE(Cancella(tipo, true));
      EXPECT_EQ(Aggiornamenti(1) & 0x01, 0);
      EXPECT_EQ(Magazzino(), prima);
      for (const auto& r : ModalDriver::ShownOf("TFormDomand")) EXPECT_EQ(r.Text.find("non trovat"), std::string::npos) << r.Text;
      ModalDriver::Reset();
    };
    annulla();
    Stampa(tipo);
    EXPECT_EQ(Aggiornamenti(1) & 0x01, 1);
    EXPECT_EQ(Magazzino(), prima);
    annulla();
    EXPECT_EQ(Movimenti(false), 0);
    EXPECT_EQ(Movimenti(true), 0);
  }
}

// "N. documento alfanumerico" ticked for series B after B/1 was posted: the undo finds the
// movements and due dates under the number they were written with, and the print posts again
// three due dates, not six.
TEST_F(DdtCanMovimentiTest, AnUndoFindsThePostingUnderTheNumberItWasWrittenWith) {
  struct Caso {
    const char* nome;
    bool spunta;
  };
  const Caso casi[] = {{"box ticked after the posting", true}, {"box left as it was", false}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    ParametriDocumento.NumeroAlfanumerico = false;
    Documento(1, 1, "1/B");
    Stampa(1, 1);
    EXPECT_EQ(Movimenti(false), 3);
    EXPECT_EQ(Scadenze(), (std::vector<std::string>{"82,67", "82,67", "82,66"}));
    ParametriDocumento.NumeroAlfanumerico = c.spunta;
    EXPECT_TRUE(Cancella(1, true, 1)) << TutteLeDomande();
    EXPECT_EQ(Magazzino(), (std::vector<std::string>{"100,00", "50,00", "20,00", "30,00"}));
    EXPECT_EQ(Movimenti(false), 0);
    EXPECT_EQ(Movimenti(true), 0);
    EXPECT_EQ(Scadenze(), std::vector<std::string>{});
    EXPECT_EQ(Saldo(), "0,00");
    EXPECT_FALSE(Detto("non trovat")) << TutteLeDomande();
    Stampa(1, 1);
    EXPECT_EQ(Scadenze(), (std::vector<std::string>{"82,67", "82,67", "82,66"}));
    EXPECT_EQ(Movimenti(false), 3);
    EXPECT_EQ(Magazzino(), (std::vector<std::string>{"90,00", "45,00", "18,00", "30,00"}));
  }
}

// A posted invoice whose line changes its VAT code, or becomes a gift, changes what its postings
// counted: the save asks first, and "No" keeps the stored invoice (A1 @22, 248,00).
TEST_F(DdtCanMovimentiTest, AChangedVatCodeOrGiftMarkOnAPostedInvoiceAsksFirst) {
  struct Caso {
    const char* nome;
    int colonna;
    const char* testo;
  };
  const Caso casi[] = {{"VAT 22 -> 10", colIva, "10"}, {"made a gift", colDescrizione, "Viti OMAGGIO"}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    Documento(1);
    Stampa(1);
    qortest::Rispondi(false);
    Correggi(1, [&c](TStringGrid& g) { g.Cells(c.colonna, 1) = c.testo; }, true);
    EXPECT_TRUE(Detto("Il documento è già aggiornato")) << TutteLeDomande();
    ModalDriver::Reset();
    EXPECT_EQ(TotaleDocumento(), "248,00");
    DocAttivo.NumDocAttivo = 1;
    SvuotaRighe();
    ASSERT_TRUE(LeggiDocumento());
    ASSERT_NE(ListaRigheDoc.PrimaRigaDoc, nullptr);
    EXPECT_EQ(ListaRigheDoc.PrimaRigaDoc->Riga.CodiceIva, 22);
    EXPECT_EQ(ListaRigheDoc.PrimaRigaDoc->Riga.Descrizione, "Viti");
  }
}

// A document saved with "Salva su altro Bollettario" into another series takes that series'
// credit-note setting, as one typed new there: invoice 1 into series B, whose documents are credit
// notes, is a credit note; a credit note of series B into series A is an invoice. The source and
// its copy both posted, the goods are back (100/50/20), the client owes nothing, and the due
// dates (82,67 82,67 82,66 each way) and the cash rows cancel out, as with the credit note
// typed new in series B.
TEST_F(DdtCanMovimentiTest, ACopyIntoAnotherSeriesTakesThatSeriesCreditNoteSetting) {
  enum Come { Copiata, NuovaNellaSerie };
  struct Caso {
    const char* nome;
    int origine, copia;  // series: A (0) invoices, B (1) credit notes
    Come come;
    std::vector<std::string> giacenzaOrigine;  // after the source's posting
  };
  const Caso casi[] = {
      {"invoice saved into series B", 0, 1, Copiata, {"90,00", "45,00", "18,00", "30,00"}},
      {"credit note typed new in series B", 0, 1, NuovaNellaSerie, {"90,00", "45,00", "18,00", "30,00"}},
      {"credit note saved into series A", 1, 0, Copiata, {"110,00", "55,00", "22,00", "30,00"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    // The copy is saved the day of the invoice.
    SetClock(EncodeDate(kAnno, 3, 10) + EncodeTime(9, 0, 0, 0));
    AggiornaDataOggi();
    DocAttivo.TipoDocAttivo = 1;
    ImpostaBollettario(0);
    ParametriDocumento = RecParametriDocumento{};
    ASSERT_TRUE(SalvaParametriDocumento(CreaNomeFileSysDoc(1)));
    ImpostaBollettario(1);
    ParametriDocumento.NotaDiCredito = true;
    ParametriDocumento.NomeDocumento = "Nota di Credito";
    ASSERT_TRUE(SalvaParametriDocumento(CreaNomeFileSysDoc(1)));
    auto comeNellaSerie = [](int serie) {
      // Flag and name a document typed new in the series takes (series B's credit notes).
      ImpostaBollettario(serie);
      CaricaParametriTipo();
      ASSERT_GE(Aggiornamenti(1), 0);
      TestataDoc.NotaCredito = serie == 1 ? 1 : 0;
      TestataDoc.NomeDocumento = serie == 1 ? "Nota di Credito" : "";
      ASSERT_TRUE(SalvaTestataDocumento());
    };
    Documento(1, c.origine);
    comeNellaSerie(c.origine);
    Stampa(1, c.origine);
    EXPECT_EQ(Magazzino(), c.giacenzaOrigine);
    if (c.come == Copiata) {
      ImpostaBollettario(c.origine);
      CaricaParametriTipo();
      PreparaDettaglio();
      ServiziEntrata.ScegliBollettario = ScegliBollettario;
      DocAttivo.NumDocAttivo = 1;
      StatoTestata.DocumentoInModifica = true;
      ModalDriver::Script("TFormMfat3", [](TForm& f) { dynamic_cast<TFormMfat3&>(f).SalvaBollettario1->Click(); });
      ModalDriver::Script("TFormBolFat", [&c](TForm& f) {
        TFormBolFat& b = dynamic_cast<TFormBolFat&>(f);
        b.RadioGroup1.ItemIndex = c.copia;
        b.BitBtn1.Click();
      });
      ApriDettaglioDocumento(1, 3, 0, true, true, false, true, false);
      EXPECT_EQ(EntrataDoc.EsitoSalvataggioDoc, 2);
      ModalDriver::Reset();
    } else {
      Documento(1, c.copia);
      comeNellaSerie(c.copia);
    }
    ImpostaBollettario(c.copia);
    CaricaParametriTipo();
    EXPECT_GE(Aggiornamenti(1), 0);
    EXPECT_EQ(TestataDoc.NotaCredito, c.copia == 1 ? 1 : 0);
    if (c.copia == 1) EXPECT_EQ(TogliSpazi(TestataDoc.NomeDocumento), "Nota di Credito");
    Stampa(1, c.copia);
    EXPECT_EQ(Magazzino(), (std::vector<std::string>{"100,00", "50,00", "20,00", "30,00"}));
    EXPECT_EQ(Saldo(), "0,00");
    std::vector<std::string> scadenze = Scadenze();
    std::sort(scadenze.begin(), scadenze.end());
    EXPECT_EQ(scadenze, (std::vector<std::string>{"-82,66", "-82,67", "-82,67", "82,66", "82,67", "82,67"}));
    EXPECT_EQ(Conto(3), "0,00");
  }
}

// A1 is a kit of 2 D4 a piece with 4 in stock: document 1 sells 10, the 4 in stock and 6 produced
// on the fly (a production load of 6 A1, 12 D4 unloaded for it). Posted: A1 4 - 4 + 6 - 6 = 0,
// B2 45, C3 18, D4 30 - 12 = 18; the journal holds the production load and unload (a delivery
// note writes its own sales in the current-quantity file only, its production in both), the
// invoice its three sales too. The undo (postings only, or with the document) takes back every
// movement, the production ones too: A1 4, B2 50, C3 20, D4 30, no movement of Rossi left in
// either file. Posted again: as the first time.
class DdtKitTest : public DdtCanMovimentiTest {
 protected:
  DdtKitTest() { giacenzaA1_ = "4"; }
  void SetUp() override {
    DdtCanMovimentiTest::SetUp();
    qortest::DistintaProva(CercaArticolo("A1", 1)->CodiceInt, {{"D4", 2, 0, 1}});
  }
};

TEST_F(DdtKitTest, TheUndoTakesBackTheKitsProduction) {
  struct Caso {
    TipoDocumento tipo;
    bool soloAggiornamenti;
    int giornale, quantita;  // movements of Rossi once posted: journal, current-quantity file
  };
  const Caso casi[] = {{2, true, 2, 6}, {2, false, 2, 6}, {1, true, 6, 6}, {1, false, 6, 6}};
  const std::vector<std::string> registrato = {"0,00", "45,00", "18,00", "18,00"};
  const std::vector<std::string> annullato = {"4,00", "50,00", "20,00", "30,00"};
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.tipo == 2 ? "delivery note" : "invoice") + (c.soloAggiornamenti ? ", postings" : ", deleted"));
    TearDown();
    SetUp();
    Documento(c.tipo);
    Stampa(c.tipo);
    EXPECT_EQ(Magazzino(), registrato);
    EXPECT_EQ(Movimenti(false), c.giornale);
    EXPECT_EQ(Movimenti(true), c.quantita);
    EXPECT_TRUE(Cancella(c.tipo, c.soloAggiornamenti)) << TutteLeDomande();
    EXPECT_EQ(Magazzino(), annullato);
    EXPECT_EQ(Movimenti(false), 0);
    EXPECT_EQ(Movimenti(true), 0);
    if (!c.soloAggiornamenti) continue;
    Stampa(c.tipo);
    EXPECT_EQ(Magazzino(), registrato);
    EXPECT_EQ(Movimenti(false), c.giornale);
  }
}

// Documents sharing the number's text ("01") and the recipient's name: DdT 1 and invoice 1 of
// Rossi, the same day. One sells kit A1 (10: 4 from stock, 6 produced, 12 D4 unloaded for them),
// the other B2 5 x 4,00. Posted: A1 0, B2 45, C3 20, D4 18. Each undo takes back its own
// document's movements and no other's: the other one's movements stay as they were, record for
// record, in both files.
//   undo of the B2 document: A1 0, B2 50, C3 20, D4 18
//   undo of the kit document: A1 4, B2 45, C3 20, D4 30
class ChiaviDocumentiTest : public DdtCanMovimentiTest {
 protected:
  // Every movement of a file: kind, item, quantity, document, name (record numbers aside).
  static std::vector<std::string> Registrazioni(bool quantita) {
    std::vector<std::string> v;
    if (!FileExists(PercorsoPnotaMag(kAnno, quantita))) return v;
    TLettorePnotaMag l;
    EXPECT_TRUE(l.Apri(kAnno, quantita));
    const char* dati = nullptr;
    size_t k = 0;
    RecMovMag m;
    while (l.Prossimo(dati, k))
      for (size_t i = 0; i < k; ++i) {
        TVistaMovMag(dati + i * DIM_MOV_MAG).Leggi(m);
        v.push_back(std::to_string(m.TipoMov) + " " + TogliSpazi(m.CodArt) + " " + FormattaNumero(12, false, m.Qta) +
                    " " + TogliSpazi(m.NumDoc) + " " + TogliSpazi(m.Nominativo));
      }
    return v;
  }
};

class ChiaviKitTest : public ChiaviDocumentiTest {
 protected:
  ChiaviKitTest() { giacenzaA1_ = "4"; }
  void SetUp() override {
    ChiaviDocumentiTest::SetUp();
    qortest::DistintaProva(CercaArticolo("A1", 1)->CodiceInt, {{"D4", 2, 0, 1}});
  }
};

TEST_F(ChiaviKitTest, AnUndoTakesBackItsOwnDocumentsMovementsAndNoOther) {
  struct Caso {
    TipoDocumento kit;     // the kind selling the kit; the other kind sells B2
    bool annullaKit;       // the kit's document undone, else the other
    bool soloAggiornamenti;
  };
  const std::vector<std::string> senzaB2 = {"0,00", "50,00", "20,00", "18,00"};
  const std::vector<std::string> senzaKit = {"4,00", "45,00", "20,00", "30,00"};
  for (const TipoDocumento kit : {TipoDocumento{2}, TipoDocumento{1}})
    for (const bool annullaKit : {false, true})
      for (const bool solo : {true, false}) {
        const Caso c{kit, annullaKit, solo};
        const TipoDocumento altro = c.kit == 2 ? 1 : 2;
        SCOPED_TRACE(std::string("kit on ") + (c.kit == 2 ? "delivery note" : "invoice") +
                     (c.annullaKit ? ", kit's undone" : ", other undone") + (c.soloAggiornamenti ? ", postings" : ", deleted"));
        TearDown();
        SetUp();
        const TipoDocumento primo = c.annullaKit ? altro : c.kit;   // stays
        const TipoDocumento secondo = c.annullaKit ? c.kit : altro;  // undone
        auto riga = [&](TipoDocumento t) {
          return t == c.kit ? qortest::RigaDocProva{"A1", 10, 10, "Viti", 22} : qortest::RigaDocProva{"B2", 5, 4, "Dadi", 10};
        };
        DocumentoRighe(primo, {riga(primo)});
        Stampa(primo);
        const std::vector<std::string> giornale = Registrazioni(false), quantita = Registrazioni(true);
        ASSERT_FALSE(quantita.empty());
        DocumentoRighe(secondo, {riga(secondo)});
        Stampa(secondo);
        EXPECT_EQ(Magazzino(), (std::vector<std::string>{"0,00", "45,00", "20,00", "18,00"}));
        EXPECT_TRUE(Cancella(secondo, c.soloAggiornamenti)) << TutteLeDomande();
        EXPECT_EQ(Magazzino(), c.annullaKit ? senzaKit : senzaB2);
        EXPECT_EQ(Registrazioni(false), giornale);
        EXPECT_EQ(Registrazioni(true), quantita);
        EXPECT_FALSE(Detto("non trovat")) << TutteLeDomande();
        // The one left is undone as well: nothing of either stays.
        EXPECT_TRUE(Cancella(primo, true)) << TutteLeDomande();
        EXPECT_EQ(Magazzino(), (std::vector<std::string>{"4,00", "50,00", "20,00", "30,00"}));
        EXPECT_TRUE(Registrazioni(false).empty());
        EXPECT_TRUE(Registrazioni(true).empty());
      }
}

// The recipient's name corrected in the header after the posting ("Rossi" -> "Rossi Mario"): the
// undo finds the posting by the document, not by the name. Invoice 1 (248,00, three lines) and
// DdT 1: postings only, or the whole document; nothing of the posting is left (stock 100, 50,
// 20, 30; no movement in either file; no due date, no cash on account 03, statement 0,00).
TEST_F(ChiaviDocumentiTest, ARecipientRenamedInTheHeaderIsUndoneWhole) {
  const std::vector<std::string> prima = {"100,00", "50,00", "20,00", "30,00"};
  for (const TipoDocumento tipo : {TipoDocumento{1}, TipoDocumento{2}})
    for (const bool solo : {true, false}) {
      SCOPED_TRACE(std::string(tipo == 1 ? "invoice" : "delivery note") + (solo ? ", postings" : ", deleted"));
      TearDown();
      SetUp();
      Documento(tipo);
      Stampa(tipo);
      EXPECT_EQ(Magazzino(), (std::vector<std::string>{"90,00", "45,00", "18,00", "30,00"}));
      ASSERT_GE(Aggiornamenti(1), 0);
      TestataDoc.NomeDestinatario = "Rossi Mario";
      ASSERT_TRUE(SalvaTestataDocumento());
      EXPECT_TRUE(Cancella(tipo, solo)) << TutteLeDomande();
      EXPECT_EQ(Magazzino(), prima);
      EXPECT_TRUE(Registrazioni(false).empty());
      EXPECT_TRUE(Registrazioni(true).empty());
      EXPECT_EQ(Scadenze(), std::vector<std::string>{});
      EXPECT_EQ(Conto(3), "0,00");
      EXPECT_EQ(Saldo(), "0,00");
      EXPECT_FALSE(Detto("non trovat")) << TutteLeDomande();
    }
}

// The undo gives back the warehouse and the item the posting moved, never decided by the archive
// as it is at undo time. Items: A1 stock 100 (Mag1 60, Mag2 40), ART-NO-MAG 0. Invoice 1 sells A1
// 10 x 10,00 on a line of category C 2.
//   one warehouse when posted, two at the undo: posted A1 90, Mag1 60, Mag2 40 (no warehouse
//   field moved); undone A1 100, Mag2 40 (not 50).
//   two when posted, one at the undo: posted A1 90, Mag2 30; undone A1 100, Mag2 40.
//   A1 deleted between the posting and the undo: named and asked; "Sì" undoes the warehouse
//   posting and gives no goods to ART-NO-MAG (stock 0, sold 0); "No" leaves the warehouse posting
//   (its bit, its journal) as it is.
class MagazziniUndoTest : public ChiaviDocumentiTest {
 protected:
  RecArchivio* Articoli() override {
    qortest::ArchivioProva a("ARTICOLI", AArticoli78,
                             {{"Codice", 15, 1},
                              {"Descrizione", 40, 3},
                              {"Quantità Attuale", 12, 22, true},
                              {"Mag1", 12, 0, true},
                              {"Mag2", 12, 0, true},
                              {"Venduto Qta", 12, 34, true},
                              {"Venduto Valore", 12, 35, true}});
    a.ElementoCampi({"A1", "Viti", "100", "60", "40", "", ""});
    a.ElementoCampi({"ART-NO-MAG", "Merce varia", "0", "0", "0", "", ""});
    return a.InMemoria();
  }
  static std::string Campo(const std::string& codice, int fisico) {
    ELEM* e = CercaArticolo(codice, 1);
    if (!e) return "-";
    std::string t;
    EXPECT_TRUE(ApriArchivio(ArchArticoli, true, true));
    LeggiAnagrafica(ArchArticoli, e->NUM_REC, t);
    CHIUDI_ARC_REC(ArchArticoli);
    double v = 0;
    EstraiValoreCampo(ArchArticoli, v, t, fisico);
    return FormattaNumero(12, false, v);
  }
  // A1's stock, Mag1, Mag2.
  static std::vector<std::string> A1() { return {Campo("A1", 3), Campo("A1", 4), Campo("A1", 5)}; }
  void Vendita() { DocumentoRighe(1, {{"A1", 10, 10, "Viti", 22, 0, 2}}); }
};

TEST_F(MagazziniUndoTest, TheUndoMovesTheWarehouseThePostingMoved) {
  struct Caso {
    int registrati, annullati;  // warehouses at the posting, at the undo
    std::vector<std::string> posto;
  };
  const Caso casi[] = {{1, 2, {"90,00", "60,00", "40,00"}}, {2, 1, {"90,00", "60,00", "30,00"}}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::to_string(c.registrati) + " -> " + std::to_string(c.annullati));
    TearDown();
    SetUp();
    ArchArticoli->DAT.NumMagazzini = c.registrati;
    Vendita();
    Stampa(1);
    EXPECT_EQ(A1(), c.posto);
    ArchArticoli->DAT.NumMagazzini = c.annullati;
    EXPECT_TRUE(Cancella(1, true)) << TutteLeDomande();
    EXPECT_EQ(A1(), (std::vector<std::string>{"100,00", "60,00", "40,00"}));
  }
}

TEST_F(MagazziniUndoTest, AnItemDeletedSinceIsNamedAndNeverGivenToTheCatchAll) {
  for (const bool si : {true, false}) {
    SCOPED_TRACE(si ? "Si" : "No");
    TearDown();
    SetUp();
    ArchArticoli->DAT.NumMagazzini = 1;
    Vendita();
    Stampa(1);
    ASSERT_EQ(Campo("A1", 3), "90,00");
    ELEM* a1 = CercaArticolo("A1", 1);
    ASSERT_TRUE(CancellaElemento(ArchArticoli, a1));
    StaccaElemento(ArchArticoli, a1);
    ModalDriver::Reset();
    qortest::Rispondi(si);
    EXPECT_EQ(Cancella(1, true), si) << TutteLeDomande();
    EXPECT_TRUE(Detto("Articoli non più in anagrafica: A1 - Viti")) << TutteLeDomande();
    EXPECT_EQ(Campo("ART-NO-MAG", 3), "0,00");
    EXPECT_EQ(Campo("ART-NO-MAG", 6), "0,00");
    // The statement's undo stands apart from the warehouse's, as "Cancella solo gli aggiornamenti"
    // always does.
    EXPECT_EQ(Saldo(), "0,00");
    EXPECT_EQ(Aggiornamenti(1) & 0x01, si ? 0 : 1);
    EXPECT_EQ(Registrazioni(false).empty(), si);
  }
}

}  // namespace qoddtcanmovimenti_test
