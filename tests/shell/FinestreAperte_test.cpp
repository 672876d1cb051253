// Stations at everyday work on one data folder, each its own process: a window left open on a
// record while another station posts to it. The item window's save after a counter sale, the
// client window's after a collection's statement posting (network use on and off), the order
// window's "Salva" beside another station's partial fulfilment, the statement window's OK beside
// the cancellation of an invoice; and three stations entering new invoices at once through the
// number window and the document window. Every figure expected is worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"
#include "archive/qoArcVal.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglDoc.h"
#include "archive/qoglEstC.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "countersale/qoVenCmd.h"
#include "countersale/qoVenDet.h"
#include "countersale/qoVenDetForm.h"
#include "common/qolibNum.h"
#include "documents/qoContAcq.h"
#include "documents/qoFattm1Form.h"
#include "documents/qoFtCanc.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Form.h"
#include "documents/qonumfatForm.h"
#include "masterdata/qoRicerForm.h"
#include "masterdata/qoinseriForm.h"
#include "masterdata/qoinseriOp.h"
#include "platform/os/QorFile.h"
#include "receivables/qoEstCon.h"
#include "receivables/qoEstConForm.h"
#include "shell/Qor_PgmForm.h"
#include "support/DocumentoProva.h"
#include "support/Finestre.h"
#include "support/Percorso.h"
#include "support/Postazioni.h"
#include "support/Processi.h"
#include "support/TestEnv.h"
#include "transfers/qoMergDc.h"
#include "transfers/qoMergDcForm.h"

namespace FinestreAperte_test {

using qortest::AttendiSegnale;
using qortest::Segnala;

class FinestreAperteTest : public qortest::PercorsoTest {
 protected:
  void SetUp() override {
    PercorsoTest::SetUp();
    ApriPrincipale(principale);
    dati = Cartelle.CartellaArchivi;
    ParametriSys.SaldoAvereMenoDareOk = true;  // a statement's balance is credit less debit
    ParametriSys.AggiornaAnagDaEstC = 1;       // the client's figures follow its statement (as shipped)
  }
  void TearDown() override {
    qortest::ChiudiRete();
    PercorsoTest::TearDown();
  }
  void Rete(bool rete) {
    if (rete)
      ASSERT_TRUE(qortest::ApriRete(3, 3));
    else
      qortest::ChiudiRete();
  }

  // A field of an archive by its name.
  static int CampoNome(RecArchivio* a, const std::string& nome) {
    for (int n = 1; n <= a->Arita; ++n)
      if (TogliSpazi(LeggiNomeCampo(a, n)) == nome) return n;
    return 0;
  }
  // A predefined field of an element as the record file holds it now.
  static std::string SuDisco(RecArchivio* a, const std::string& codice, int def, int defChiave = 1) {
    return SuDiscoCampo(a, codice, TrovaCampoDef(a, def), defChiave);
  }
  static std::string SuDiscoCampo(RecArchivio* a, const std::string& codice, int campo, int defChiave = 1) {
    if (!ApriArchivio(a, true, true)) return "?";
    std::string trovato = "?";
    const int32_t record = ContaRecordArchivio(a);
    for (int32_t n = 0; n < record; ++n) {
      int32_t c = 0;
      char stato = 0;
      std::string testo, v;
      if (!LeggiRecordAnagrafica(a, n, c, stato, testo) || stato != 'R') continue;
      EstraiCampoRecordTrim(a, testo, TrovaCampoDef(a, defChiave), v);
      if (v != codice) continue;
      EstraiCampoRecordTrim(a, testo, campo, trovato);
    }
    CHIUDI_ARC_REC(a);
    return trovato;
  }
  static double NumeroSuDisco(RecArchivio* a, const std::string& codice, int def, int defChiave = 1) {
    return LeggiNumeroOZero(SuDisco(a, codice, def, defChiave), 26);
  }
  static ELEM* Elemento(RecArchivio* a, const std::string& codice, int def = 1) {
    for (ELEM* e = a->PE; e; e = e->Psucc) {
      std::string v;
      LeggiCampoDefElemento(a, e, def, v);
      if (TogliSpazi(v) == codice) return e;
    }
    return nullptr;
  }
  // The user clicks the value cell of the field's row, types the text and presses Enter.
  static void Scrivi(TFormInser& f, int campoDef, const std::string& testo) {
    ScriviFisico(f, TrovaCampoDef(f.ArchivioCorrente, campoDef), testo);
  }
  static void ScriviFisico(TFormInser& f, int campo, const std::string& testo) {
    const int r = f.RigaCampo(campo);
    ASSERT_GE(r, 0) << campo;
    f.StringGridk2.SelectCell(2, r);
    f.StringGridk2.EditCell(2, r, testo);
    f.StringGridk2.KeyDown(VK_RETURN);
  }
  // Whether a question or message of this process held the text.
  static bool Chiesto(const std::string& parte) {
    for (const std::string& d : qortest::Domande())
      if (d.find(parte) != std::string::npos) return true;
    return false;
  }
  // A document of the current series and working year saved as a new one.
  static void Documento(TipoDocumento tipo, int32_t numero, int32_t cliente,
                        const std::vector<qortest::RigaDocProva>& righe, uint8_t aggiornamenti = 0) {
    DocAttivo.TipoDocAttivo = tipo;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
    qortest::DocumentoProva p(numero);
    p.Destinatario(cliente, "Bianchi Forniture Srl").NumeroStampato().Data(4, 5, 2026);
    for (const qortest::RigaDocProva& r : righe) p.Riga(r);
    p.Testata([aggiornamenti](RecTestataDoc& t) { t.Aggiornamenti = aggiornamenti; });
    ASSERT_TRUE(p.Salva());
  }
  // A document's lines as stored: code and quantity.
  static std::map<std::string, double> Righe(TipoDocumento tipo, int32_t numero) {
    DocAttivo.TipoDocAttivo = tipo;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
    DocAttivo.NumDocAttivo = numero;
    std::map<std::string, double> r;
    if (!LeggiDocumento()) return r;
    for (const RecRigaDoc* l = ListaRigheDoc.PrimaRigaDoc; l; l = l->Psucc) r[l->Riga.Codice] += l->Riga.Quantita;
    return r;
  }

  TForm1 principale;
  std::string dati;
};

// The item window open on "A1" (stock 100) while another station sells 2 at the till: the sale
// goes through at once, and the window's save of a new price keeps the stock the sale left (98).
// The same with two processes in single-user use.
TEST_F(FinestreAperteTest, TheItemWindowsSaveKeepsTheStockOfASaleMadeMeanwhile) {
  AccodaElementi(ArchArticoli, {{{1, "A1"}, {3, "Vite M6"}, {4, "PZ"}, {5, "22"}, {6, "10,00"}, {22, "100"}}});
  UltVenDet.VenDetContiPnotaOk = false;
  for (bool rete : {true, false}) {
    SCOPED_TRACE(rete ? "rete" : "monoutente");
    ASSERT_NO_FATAL_FAILURE(Rete(rete));
    const std::string aperta = dati + (rete ? "aperta1" : "aperta2"), venduto = dati + (rete ? "venduto1" : "venduto2");
    const std::string prezzo = rete ? "12,50" : "13,00";
    const pid_t finestra = qortest::AvviaPostazione(1, [&] {
      ModalDriver::Reset();
      bool vista = false;
      qortest::Script<TFormInser>([&](TFormInser& f) {
        vista = f.ModoModifica;
        Scrivi(f, 6, prezzo);
        Segnala(aperta);
        AttendiSegnale(venduto);
        f.BitBtn1.Click();
      });
      ELEM* e = Elemento(ArchArticoli, "A1");
      if (!e || !ApriElemento(ArchArticoli, e, 0, false)) return 2;
      return vista ? 0 : 3;
    });
    const pid_t banco = qortest::AvviaPostazione(2, [&] {
      if (!AttendiSegnale(aperta)) return 2;
      ModalDriver::Reset();
      int righe = -1;
      qortest::Script<TFormVenDet>([&](TFormVenDet& f) {
        f.JvSg.Cells(cvCodice, 1) = "A1";
        f.JvSg.Cells(cvDescrizione, 1) = "Vite M6";
        f.JvSg.Cells(cvQuantita, 1) = "2";
        f.JvSg.Cells(cvPrezzo, 1) = "10,00";
        f.JvSg.Cells(cvIva, 1) = "22";
        AbilitaComandiVendita(f);
        f.Button_Aggiorna.Click();
        righe = ContaRigheVendita(f);
        if (f.ModalResult == mrNone) f.ModalResult = mrCancel;
      });
      ApriVenditaDettaglio(true);
      Segnala(venduto);
      // Posted, and not held by the window: no question came.
      return righe == 0 && !Chiesto("occupato") ? 0 : 1;
    });
    const std::vector<int> esiti = qortest::EsitiEntro({finestra, banco}, 30000);
    EXPECT_EQ(esiti[0], 0) << "the item window";
    EXPECT_EQ(esiti[1], 0) << "the sale";
    EXPECT_EQ(NumeroSuDisco(ArchArticoli, "A1", 22), 98) << "100 less the 2 sold";
    EXPECT_EQ(NumeroSuDisco(ArchArticoli, "A1", 6), LeggiNumeroOZero(prezzo, 26)) << "the price typed";
    // The next round starts again from 100.
    ASSERT_NO_FATAL_FAILURE(qortest::ChiudiRete());
    ELEM* e = Elemento(ArchArticoli, "A1");
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(ScriviCampoElemento(ArchArticoli, e, 22, "100"));
  }
}

// The client window open on "Bianchi" (balance -100: an invoice of 100 in its statement) while
// another station posts a collection of 40 to the statement: the window's save of a new address
// keeps the balance the collection wrote (-60), with network use on and off.
TEST_F(FinestreAperteTest, TheClientWindowsSaveKeepsTheBalanceACollectionWroteMeanwhile) {
  AccodaElementi(ArchClienti, {{{1, "Bianchi Forniture Srl"}}});
  const int indirizzo = CampoNome(ArchClienti, "Indirizzo");
  ASSERT_GT(indirizzo, 0);
  ELEM* cliente = ArchClienti->PE;
  ASSERT_NE(cliente, nullptr);
  ASSERT_TRUE(RegistraMovimentoEC(ArchClienti, cliente, 4, 5, 2026, "Ns Fattura", "1", 100, 0, 1, 2026, 0));
  ASSERT_EQ(NumeroSuDisco(ArchClienti, "Bianchi Forniture Srl", 14), -100);
  struct Caso {
    bool rete;
    const char* indirizzo;
    double saldo;  // after the collection: 40 - 100, then 80 - 100
  } casi[] = {{true, "Corso Italia 22", -60}, {false, "Piazza Duomo 3", -20}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.rete ? "rete" : "monoutente");
    ASSERT_NO_FATAL_FAILURE(Rete(c.rete));
    const std::string aperta = dati + (c.rete ? "aperta1" : "aperta2"), incassato = dati + (c.rete ? "inc1" : "inc2");
    const pid_t finestra = qortest::AvviaPostazione(1, [&] {
      ModalDriver::Reset();
      qortest::Script<TFormInser>([&](TFormInser& f) {
        ScriviFisico(f, indirizzo, c.indirizzo);
        Segnala(aperta);
        AttendiSegnale(incassato);
        f.BitBtn1.Click();
      });
      return ApriElemento(ArchClienti, cliente, 0, false) ? 0 : 2;
    });
    const pid_t incasso = qortest::AvviaPostazione(2, [&] {
      if (!AttendiSegnale(aperta)) return 2;
      ModalDriver::Reset();
      const bool ok = RegistraMovimentoEC(ArchClienti, cliente, 4, 5, 2026, "Incasso", "1", 0, 40, 1, 2026, 0);
      Segnala(incassato);
      return ok ? 0 : 1;
    });
    const std::vector<int> esiti = qortest::EsitiEntro({finestra, incasso}, 30000);
    EXPECT_EQ(esiti[0], 0) << "the client window";
    EXPECT_EQ(esiti[1], 0) << "the collection";
    EXPECT_EQ(SuDiscoCampo(ArchClienti, "Bianchi Forniture Srl", indirizzo), c.indirizzo);
    EXPECT_EQ(NumeroSuDisco(ArchClienti, "Bianchi Forniture Srl", 14), c.saldo);
  }
}

// The order window open on an order of 10 x A1 while another station runs "Evasione parziale"
// with a DdT of 4: the fulfilment waits for the window (asking), and, when told to retry, nets
// the order the window saved (A2 added): 6 x A1 and 3 x A2, A1's committed quantity 10 - 10 + 6.
// Given up, the order stays as the window saved it and the committed quantity as it was.
TEST_F(FinestreAperteTest, AnOrderWindowOpenHoldsAPartialFulfilmentOfAnotherStationUntilItsSave) {
  ParametriSys.GestImpegnatoOk = true;
  AccodaElementi(ArchArticoli, {{{1, "A1"}, {3, "Vite M6"}, {4, "PZ"}, {5, "22"}, {6, "5,00"}, {22, "100"}},
                                {{1, "A2"}, {3, "Dado M6"}, {4, "PZ"}, {5, "22"}, {6, "1,00"}, {22, "100"}}});
  AccodaElementi(ArchClienti, {{{1, "Bianchi Forniture Srl"}}});
  const int32_t cliente = ArchClienti->PE->CodiceInt;
  ASSERT_NO_FATAL_FAILURE(Rete(true));
  struct Caso {
    int32_t numero;  // of the order and of its DdT
    bool riprova;
    std::map<std::string, double> ordine;
    double impegnato;
  } casi[] = {{1, true, {{"A1", 6}, {"A2", 3}}, 6}, {2, false, {{"A1", 10}, {"A2", 3}}, 10}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.riprova ? "riprova" : "rinuncia");
    ELEM* a1 = Elemento(ArchArticoli, "A1");
    ASSERT_NE(a1, nullptr);
    ASSERT_TRUE(ScriviCampoElemento(ArchArticoli, a1, 47, "10"));  // the order's 10 committed
    Documento(3, c.numero, cliente, {{"A1", 10, 5}});
    Documento(2, c.numero, cliente, {{"A1", 4, 5}});
    const std::string n = std::to_string(c.numero);
    const std::string aperta = dati + "aperta" + n, chiesto = dati + "chiesto" + n;
    const pid_t finestra = qortest::AvviaPostazione(1, [&] {
      ModalDriver::Reset();
      qortest::Script<TFormNumFat>([&](TFormNumFat& f) {
        f.SpinEdit1.Value = c.numero;
        f.BitBtn1.Click();
      });
      qortest::Script<TFormMfat1>([](TFormMfat1& f) { f.BitBtn_Dettaglio.Click(); });
      bool salvato = false;
      qortest::Script<TFormMfat3>([&](TFormMfat3& d) {
        Segnala(aperta);
        AttendiSegnale(chiesto);  // the other station is at the order
        Digita(d, colCodice, 2, "A2");
        Digita(d, colQuantita, 2, "3");
        d.BtnSalva.Click();
        salvato = true;
      });
      ApriDocumentoDaMenu(3, 3, 0, true, false, false, true, false);
      return salvato ? 0 : 1;
    });
    const pid_t evasione = qortest::AvviaPostazione(2, [&] {
      if (!AttendiSegnale(aperta)) return 2;
      ModalDriver::Reset();
      bool fuori = true;
      qortest::RispondiOccupato(chiesto, c.riprova, fuori);
      qortest::Script<TFormMergDoc>([&](TFormMergDoc& f) {
        f.RadioGroup_Modo.ItemIndex = 0;
        f.RadioGroup_Doc.ItemIndex = 0;
        f.Edit_NumOrd.Text = std::to_string(c.numero);
        f.Edit_NumCons.Text = std::to_string(c.numero);
        f.BitBtn_Elimina.Click();
      });
      ApriEvasioneParziale(3);
      return fuori && Chiesto("Archivio \"Documenti\" occupato, riprovare") ? 0 : 1;
    });
    const std::vector<int> esiti = qortest::EsitiEntro({finestra, evasione}, 30000);
    EXPECT_EQ(esiti[0], 0) << "the order window";
    EXPECT_EQ(esiti[1], 0) << "the fulfilment";
    EXPECT_EQ(Righe(3, c.numero), c.ordine);
    EXPECT_EQ(NumeroSuDisco(ArchArticoli, "A1", 47), c.impegnato);
  }
}

// The statement window open on "Bianchi" (50 carried, then invoice 1 of 100) while another
// station deletes the invoice with its statement posting: the deletion waits for the window
// (asking) and, retried, takes the 100 away after the window's OK; given up, the invoice and its
// movement both stay.
TEST_F(FinestreAperteTest, AStatementWindowOpenHoldsTheDeletionOfAnInvoiceUntilItsOk) {
  AccodaElementi(ArchClienti, {{{1, "Bianchi Forniture Srl"}}});
  ELEM* cliente = ArchClienti->PE;
  ASSERT_NE(cliente, nullptr);
  ASSERT_TRUE(RegistraMovimentoEC(ArchClienti, cliente, 2, 1, 2026, "Saldo precedente", "", 50, 0, 0, 0, 0));
  ASSERT_NO_FATAL_FAILURE(Rete(true));
  struct Caso {
    int32_t numero;
    bool riprova;
    double dare;  // the statement's debit afterwards
  } casi[] = {{1, true, 50}, {2, false, 150}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.riprova ? "riprova" : "rinuncia");
    Documento(1, c.numero, cliente->CodiceInt, {{"", 1, 100, "Consulenza"}},
              static_cast<uint8_t>(ValoreBit(true, BIT_ESTRATTO_CONTO)));
    ASSERT_TRUE(RegistraMovimentoEC(ArchClienti, cliente, 4, 5, 2026, "Ns Fattura", FormattaNumeroZero(c.numero), 100, 0,
                                    c.numero, 2026, 0));
    const std::string n = std::to_string(c.numero);
    const std::string aperta = dati + "ecaperta" + n, chiesto = dati + "ecchiesto" + n;
    const pid_t finestra = qortest::AvviaPostazione(1, [&] {
      ModalDriver::Reset();
      bool ok = false;
      qortest::Script<TFormEstCon>([&](TFormEstCon& f) {
        Segnala(aperta);
        AttendiSegnale(chiesto);  // the other station is at the statement
        f.BitBtn1.Click();
        ok = true;
      });
      ApriEstrattoContoElemento(ArchClienti, cliente, true, false);
      return ok ? 0 : 1;
    });
    const pid_t cancella = qortest::AvviaPostazione(2, [&] {
      if (!AttendiSegnale(aperta)) return 2;
      ModalDriver::Reset();
      bool fuori = true;
      qortest::RispondiOccupato(chiesto, c.riprova, fuori);
      DocAttivo.TipoDocAttivo = 1;
      ImpostaBollettario(0);
      DocAttivo.AnnoLavoro = 2026;
      DocAttivo.NumDocAttivo = c.numero;
      SceltaCancellaFt s;
      s.EstrattoConto = true;
      const bool fatto = EseguiCancellaFattura(s, false);
      return fuori && fatto == c.riprova && Chiesto("Archivio \"Estratti Conto\" occupato, riprovare") ? 0 : 1;
    });
    const std::vector<int> esiti = qortest::EsitiEntro({finestra, cancella}, 30000);
    EXPECT_EQ(esiti[0], 0) << "the statement window";
    EXPECT_EQ(esiti[1], 0) << "the deletion";
    CaricaChiaviEC(ArchClienti, false, false);
    ASSERT_TRUE(CaricaEC(ArchClienti, cliente));
    double dare = 0;
    for (const RecMovEstC& m : StatoEstC.ListaEC) dare += m.Dare;
    LiberaEC();
    EXPECT_EQ(dare, c.dare);
    EXPECT_EQ(Righe(1, c.numero).empty(), c.riprova) << "the invoice deleted only with its movement";
  }
}

// Three stations each entering four invoices at the same moment through the number window (the
// number as proposed) and the document window: twelve invoices on disk, numbers 1 to 12 without a
// gap, each whole under its own number with the line its station typed.
TEST_F(FinestreAperteTest, ThreeStationsEnteringInvoicesAtOnceSaveEachUnderANumberOfItsOwn) {
  AccodaElementi(ArchClienti, {{{1, "Bianchi Forniture Srl"}}});
  ASSERT_NO_FATAL_FAILURE(Rete(true));
  constexpr int kStazioni = 3, kFatture = 4;
  const std::string via = dati + "via";
  auto descrizione = [](int s, int i) { return "Stazione " + std::to_string(s) + " fattura " + std::to_string(i); };
  std::vector<pid_t> figli;
  for (int s = 1; s <= kStazioni; ++s)
    figli.push_back(qortest::AvviaPostazione(s, [&, s] {
      ModalDriver::Reset();
      bool fuori = true;
      qortest::RispondiOccupato(dati + "chiesto" + std::to_string(s), true, fuori);
      // Each window as often as it shows: a detail window shown again after a save sent back to
      // it types the same invoice's line again.
      qortest::Script<TFormNumFat>([](TFormNumFat& f) { f.BitBtn1.Click(); }, -1);
      qortest::Script<TFormRicer>(
          [](TFormRicer& r) {
            r.ComboBox_Testo1.Text = "Bianchi";
            r.Button_CercaArchivio.Click();
            r.StringGrid1.SelectCell(2, 1);
            r.Button_Ok.Click();
          },
          -1);
      qortest::Script<TFormMfat1>([](TFormMfat1& f) { f.BitBtn_Dettaglio.Click(); }, -1);
      int corrente = 0;
      qortest::Script<TFormMfat3>(
          [&](TFormMfat3& d) {
            Digita(d, colDescrizione, 1, descrizione(s, corrente));
            Digita(d, colQuantita, 1, "1");
            Digita(d, colPrezzo, 1, std::to_string(s * 100 + corrente));
            Digita(d, colIva, 1, "22");
            d.BtnSalva.Click();
          },
          -1);
      if (!AttendiSegnale(via)) return 2;
      int salvate = 0;
      for (corrente = 1; corrente <= kFatture; ++corrente) {
        EntrataDoc.EsitoSalvataggioDoc = 0;
        ApriDocumentoDaMenu(1, 1, 0, false, false, false, true, false);
        salvate += EntrataDoc.EsitoSalvataggioDoc == 1 ? 1 : 0;
      }
      return salvate == kFatture ? 0 : 1;
    }));
  Segnala(via);
  const std::vector<int> esiti = qortest::EsitiEntro(figli, 120000);
  for (size_t i = 0; i < esiti.size(); ++i) EXPECT_EQ(esiti[i], 0) << "station " << i + 1;
  std::set<std::string> attese, trovate;
  for (int s = 1; s <= kStazioni; ++s)
    for (int i = 1; i <= kFatture; ++i) attese.insert(descrizione(s, i));
  constexpr int32_t kTotale = kStazioni * kFatture;
  // Every number read back, a few beyond the last: the line its invoice holds.
  std::map<int32_t, std::string> suDisco;
  std::vector<int32_t> numeri;
  for (int32_t n = 1; n <= kTotale + 3; ++n) {
    SCOPED_TRACE(n);
    DocAttivo.TipoDocAttivo = 1;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
    DocAttivo.NumDocAttivo = n;
    ASSERT_TRUE(LeggiDocumento());
    if (ChiaveDoc.CodiceDestinatario <= 0) continue;
    numeri.push_back(n);
    EXPECT_EQ(ChiaveDoc.CodiceDestinatario, ArchClienti->PE->CodiceInt);
    EXPECT_EQ(TestataDoc.Progressivo, n);
    EXPECT_EQ(TestataDoc.NumeroDoc, n) << "the printed number is the invoice's own";
    ASSERT_NE(ListaRigheDoc.PrimaRigaDoc, nullptr);
    EXPECT_EQ(ListaRigheDoc.PrimaRigaDoc->Psucc, nullptr);
    const std::string d = TogliSpazi(ListaRigheDoc.PrimaRigaDoc->Riga.Descrizione);
    suDisco[n] = d;
    EXPECT_TRUE(trovate.insert(d).second) << d << " twice";
    // The price the station typed with that line: its number in hundreds, the invoice in units.
    const int stazione = d.size() > 9 ? d[9] - '0' : 0;
    const int fattura = d.empty() ? 0 : d.back() - '0';
    EXPECT_EQ(ListaRigheDoc.PrimaRigaDoc->Riga.Prezzo, stazione * 100 + fattura) << d;
  }
  std::vector<int32_t> attesi;
  for (int32_t n = 1; n <= kTotale; ++n) attesi.push_back(n);
  EXPECT_EQ(numeri, attesi) << ::testing::PrintToString(suDisco);
  EXPECT_EQ(trovate, attese);
  DocAttivo.NumDocAttivo = 0;
  LeggiProssimoNumero();
  EXPECT_EQ(DocAttivo.NumDocAttivo, kTotale + 1) << "the last number";
}

}  // namespace FinestreAperte_test
