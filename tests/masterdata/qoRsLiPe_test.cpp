// Rebuild of the personalised price lists from stored documents of real archives: the modes with
// and without clearing, "agg. in stampa", the empty years, and the window with the document
// context it leaves as it found it.
#include "masterdata/qoRsLiPe.h"

#include <gtest/gtest.h>

#include <map>

#include "InserProva.h"
#include "archive/qoArcRec.h"
#include "archive/qoDocFile.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglLiPe.h"
#include "archive/qoglRighe.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobal.h"
#include "documents/qoSysFat.h"
#include "masterdata/qoPnMLisForm.h"
#include "masterdata/qoRsLiPeForm.h"
#include "platform/ui/Forms.h"
#include "shell/Qor_Pgm.h"
#include "shell/Qor_PgmForm.h"
#include "support/ArchivioProva.h"
#include "support/DocumentoProva.h"
#include "support/Finestre.h"

namespace qortest {
namespace {

struct RigaProva {
  const char* codice;
  double prezzo;
};

class RsLiPeTest : public InserProva {
 protected:
  void SetUp() override {
    InserProva::SetUp();
    Cartelle.CartellaDocumenti = dati;
    DocAttivo.AnnoContabile = 2024;
    DocAttivo.AnnoLavoro = 2024;
    ServiziRsLiPe.CaricaParametriTipo = [] { CaricaParametriTipo(); };
  }
  void TearDown() override {
    LiberaListinoPers();
    InserProva::TearDown();
  }
  // A client in the archive; its internal code.
  static int32_t Cliente(const std::string& nome) {
    return qortest::AggiungiElementoProva(ArchClienti, {{1, nome}})->CodiceInt;
  }
  // The parameters file of a kind and series with its list mode.
  static void Parametri(TipoDocumento tipo, int serie, int modo, bool inStampa = false) {
    DocAttivo.TipoDocAttivo = tipo;
    ImpostaBollettario(serie);
    ImpostaParametriDefault();
    ParametriDocumento.AggiornaListiniPers = modo;
    ParametriDocumento.AggListiniInStampa = inStampa;
    ASSERT_TRUE(SalvaParametriDocumento(CreaNomeFileSysDoc(tipo)));
  }
  // Document n of the current kind and series in year anno, for a client, dated day/month.
  static void Documento(int32_t anno, int32_t n, int32_t cliente, int giorno, int mese,
                        std::initializer_list<RigaProva> righe, uint8_t aggiornamenti = 1) {
    DocAttivo.AnnoLavoro = anno;
    qortest::DocumentoProva d(n);
    d.Destinatario(cliente).NumeroStampato().Data(giorno, mese, anno);
    d.Testata([=](RecTestataDoc& t) { t.Aggiornamenti = aggiornamenti; });
    for (const RigaProva& r : righe) d.Riga({r.codice, 1, r.prezzo});
    ASSERT_TRUE(d.Salva());
  }
  // A stored list made of these items.
  static void Listino(int32_t cliente, std::initializer_list<RigaProva> righe) {
    LiberaListinoPers();
    for (const RigaProva& r : righe) {
      RigaListinoPers* l = AggiungiRigaListinoPers();
      l->Dati.Codice = r.codice;
      l->Dati.Prezzo = r.prezzo;
      l->Dati.Giorno = 1;
      l->Dati.Mese = 1;
      l->Dati.Anno = 2000;
    }
    ASSERT_TRUE(SalvaListinoPers(cliente));
    LiberaListinoPers();
  }
  // The stored list of a client: code -> price.
  static std::map<std::string, double> Letto(int32_t cliente) {
    std::map<std::string, double> m;
    CaricaListinoPers(cliente, false);
    for (const RigaListinoPers* r = ListiniPers.PrimaRigaListinoPers; r; r = r->Psucc)
      m[r->Dati.Codice] = r->Dati.Prezzo;
    LiberaListinoPers();
    return m;
  }
  static RecSceltaRsLiPe Scelta(int32_t da, int32_t a, bool azzera) {
    RecSceltaRsLiPe s;
    s.Tipo = 1;
    s.Bollettario = 0;
    s.PrimoAnno = da;
    s.UltimoAnno = a;
    s.Azzera = azzera;
    return s;
  }
  static std::vector<std::string> Messaggi() {
    std::vector<std::string> v;
    for (auto& r : ModalDriver::ShownOf("TFormDomand")) v.push_back(r.Text);
    return v;
  }
  // The numbering tables of a kind (the kind becomes current).
  static RecBollettari& Serie(TipoDocumento tipo) {
    DocAttivo.TipoDocAttivo = tipo;
    return Bollettari[LeggiIndiceTipoDoc()];
  }
  using Prezzi = std::map<std::string, double>;
};

// Mode 1 without any client that has a list: the message, and the list of a code no client has
// any more is not deleted although the clear box is ticked.
TEST_F(RsLiPeTest, OnlyExistingListsModeWithoutListsDeletesNothing) {
  const int32_t rossi = Cliente("Rossi");
  Listino(9999, {{"VITE", 1}});
  Parametri(1, 0, 1);
  Documento(2024, 1, rossi, 5, 3, {{"DADO", 2}});
  EsitoRsLiPe esito;
  EXPECT_FALSE(AggiornaListiniDaDocumenti(Scelta(2024, 2024, true), esito, nullptr));
  EXPECT_EQ(Messaggi(), (std::vector<std::string>{"Non vi sono Clienti che hanno Listini Personalizzati"}));
  EXPECT_FALSE(esito.Eseguito);
  EXPECT_TRUE(ControllaListinoPers(9999));
  EXPECT_FALSE(ControllaListinoPers(rossi));
  // The kind's own mode is back after the refusal.
  EXPECT_EQ(ParametriDocumento.AggiornaListiniPers, 1);
}

// Mode 1 with clearing: the client that had a list gets it rebuilt from the documents only (its
// old item is gone, a later document's price wins), the client without a list stays without.
TEST_F(RsLiPeTest, ClearingInOnlyExistingModeRebuildsOnlyTheClientsThatHadAList) {
  const int32_t rossi = Cliente("Rossi");
  const int32_t bianchi = Cliente("Bianchi");
  Listino(rossi, {{"VECCHIO", 9}});
  Parametri(1, 0, 1);
  Documento(2023, 1, rossi, 10, 2, {{"VITE", 1.5}});
  Documento(2024, 1, rossi, 5, 3, {{"VITE", 1.75}, {"DADO", 0.2}});
  Documento(2024, 2, bianchi, 6, 3, {{"BULLONE", 3}});
  EsitoRsLiPe esito;
  ASSERT_TRUE(AggiornaListiniDaDocumenti(Scelta(2023, 2024, true), esito, nullptr));
  EXPECT_EQ(Letto(rossi), (Prezzi{{"VITE", 1.75}, {"DADO", 0.2}}));
  EXPECT_FALSE(ControllaListinoPers(bianchi));
  EXPECT_EQ(esito.Aggiornati, 2);
  EXPECT_EQ(Messaggi().back(), "Fine aggiornamento Listini Personalizzati");
  EXPECT_EQ(ParametriDocumento.AggiornaListiniPers, 1);

  // Without clearing the old items stay and the documents' prices are merged in.
  Listino(rossi, {{"VECCHIO", 9}, {"VITE", 1}});
  ASSERT_TRUE(AggiornaListiniDaDocumenti(Scelta(2024, 2024, false), esito, nullptr));
  EXPECT_EQ(Letto(rossi), (Prezzi{{"VECCHIO", 9}, {"VITE", 1.75}, {"DADO", 0.2}}));
}

// Mode 2 with clearing: every client of the documents in the range gets a list; a year without
// documents still reads its number 1, and a client outside the range gets nothing.
TEST_F(RsLiPeTest, ClearingInAlwaysModeGivesEveryClientOfTheRangeAList) {
  const int32_t rossi = Cliente("Rossi");
  const int32_t bianchi = Cliente("Bianchi");
  const int32_t verdi = Cliente("Verdi");
  Listino(verdi, {{"VECCHIO", 9}});
  Parametri(1, 0, 2);
  Documento(2022, 1, verdi, 1, 1, {{"VITE", 5}});
  Documento(2024, 1, rossi, 5, 3, {{"VITE", 1.75}});
  Documento(2024, 2, bianchi, 6, 3, {{"BULLONE", 3}});
  EsitoRsLiPe esito;
  ASSERT_TRUE(AggiornaListiniDaDocumenti(Scelta(2023, 2024, true), esito, nullptr));
  EXPECT_EQ(Letto(rossi), (Prezzi{{"VITE", 1.75}}));
  EXPECT_EQ(Letto(bianchi), (Prezzi{{"BULLONE", 3}}));
  EXPECT_FALSE(ControllaListinoPers(verdi));
  // 2023 has no document: number 1 is read all the same; 2024 reads its two.
  EXPECT_EQ(esito.Letti, 3);
}

// A credit note gives back an amount and agrees no price: the rebuild takes the client's terms
// from the invoices only (A1 7,50 less 10 %, not the 2,00 of the allowance made later), with
// and without clearing.
TEST_F(RsLiPeTest, CreditNotesNeverFeedTheRebuild) {
  const int32_t rossi = Cliente("Rossi");
  Parametri(1, 0, 2);
  auto documento = [&](int32_t n, int giorno, bool notaCredito, double quantita, double prezzo, double sconto) {
    qortest::DocumentoProva d(n);
    d.Destinatario(rossi).NumeroStampato().Data(giorno, 3, 2024);
    d.Testata([=](RecTestataDoc& t) { t.NotaCredito = notaCredito ? 1 : 0; });
    d.Riga({.codice = "A1", .quantita = quantita, .prezzo = prezzo, .iva = 22, .sconto1 = sconto});
    ASSERT_TRUE(d.Salva());
  };
  documento(1, 5, false, 2, 7.5, 10);
  documento(2, 6, true, 1, 2, 0);
  for (bool azzera : {true, false}) {
    SCOPED_TRACE(azzera ? "cleared" : "merged");
    EsitoRsLiPe esito;
    ASSERT_TRUE(AggiornaListiniDaDocumenti(Scelta(2024, 2024, azzera), esito, nullptr));
    CaricaListinoPers(rossi, false);
    ASSERT_NE(TrovaRigaListinoPers("A1"), nullptr);
    EXPECT_EQ(LeggiPrezzoListinoPers("A1", ""), "7,50");
    EXPECT_EQ(LeggiScontiListinoPers("A1", ""), "10");
    EXPECT_EQ(FormattaPrezzoListinoPers("A1"), "7,50 05/03/2024 (10)");
    LiberaListinoPers();
  }
}

// "agg. in stampa": a document never posted does not count; mode 0 and a reversed range run
// nothing.
TEST_F(RsLiPeTest, PostedOnlyOptionSkipsDocumentsNeverPostedAndModeZeroRunsNothing) {
  const int32_t rossi = Cliente("Rossi");
  Parametri(1, 0, 2, true);
  Documento(2024, 1, rossi, 5, 3, {{"VITE", 1.75}}, 0);
  Documento(2024, 2, rossi, 6, 3, {{"DADO", 0.2}}, 1);
  EsitoRsLiPe esito;
  ASSERT_TRUE(AggiornaListiniDaDocumenti(Scelta(2024, 2024, false), esito, nullptr));
  EXPECT_EQ(Letto(rossi), (Prezzi{{"DADO", 0.2}}));
  EXPECT_EQ(esito.Aggiornati, 1);

  EXPECT_FALSE(AggiornaListiniDaDocumenti(Scelta(2025, 2024, true), esito, nullptr));
  EXPECT_TRUE(ControllaListinoPers(rossi));
  Parametri(1, 0, 0);
  EXPECT_FALSE(AggiornaListiniDaDocumenti(Scelta(2024, 2024, true), esito, nullptr));
  EXPECT_TRUE(ControllaListinoPers(rossi));
  EXPECT_EQ(Messaggi(), (std::vector<std::string>{"Fine aggiornamento Listini Personalizzati"}));
}

// The window: its lists and years, the mode and warning of each kind and series, a run from its
// button that unticks the clear box, and the document context (kind, year, series, number and
// parameters) as it was when the window closes.
TEST_F(RsLiPeTest, WindowFollowsKindAndSeriesAndLeavesTheDocumentContextAsItFoundIt) {
  const int32_t rossi = Cliente("Rossi");
  Parametri(1, 1, 2);  // invoices, series B: always
  Parametri(2, 0, 0);  // delivery notes: not kept
  DocAttivo.TipoDocAttivo = 1;
  ImpostaBollettario(1);
  Documento(2024, 1, rossi, 5, 3, {{"VITE", 1.75}});
  Serie(1).BollettarioPredefinito = 1;
  Serie(3).BollettarioUnicoOk = true;  // customer orders: one series

  DocAttivo.TipoDocAttivo = 5;
  DocAttivo.AnnoLavoro = 2021;
  DocAttivo.NumDocAttivo = 17;
  ImpostaBollettario(2);
  ParametriDocumento = RecParametriDocumento{};
  ParametriDocumento.NomeDocumento = "Prima";
  qortest::Script<TFormRsLiPe>([&](TFormRsLiPe& w) {
    EXPECT_EQ(w.Caption, "Listini Personalizzati");
    ASSERT_EQ(w.RadioGroup_Tipo.Items.Count(), 4);
    EXPECT_EQ(w.RadioGroup_Tipo.Items[3], LeggiNomePreventivi());
    // A purchase kind was current: invoices are proposed, with their default series B.
    EXPECT_EQ(w.RadioGroup_Tipo.ItemIndex, 0);
    EXPECT_EQ(w.RadioGroup_Bollettario.ItemIndex, 1);
    EXPECT_EQ(w.RadioGroup_Bollettario.Items[0], LeggiNomeBollettario(0));
    EXPECT_EQ(int(w.SpinEdit_DaAnno.Value), 2024);
    EXPECT_EQ(int(w.SpinEdit_AAnno.Value), 2024);
    EXPECT_EQ(w.RadioGroup_Modo.ItemIndex, 2);
    EXPECT_TRUE(w.Button_Aggiorna.Visible);
    EXPECT_FALSE(w.Label_Avviso.Visible);
    EXPECT_FALSE(w.Button_Help.Visible);
    // Series A of invoices keeps no list.
    w.RadioGroup_Bollettario.ItemIndex = 0;
    EXPECT_FALSE(w.Button_Aggiorna.Visible);
    EXPECT_EQ(w.Label_Avviso.Caption, "In questo bollettario non vengono gestiti i Listini Personalizzati");
    EXPECT_TRUE(w.Label_Avviso.Visible);
    // Customer orders: one series, so no series list and the other warning.
    w.RadioGroup_Tipo.ItemIndex = 2;
    EXPECT_EQ(DocAttivo.TipoDocAttivo, 3u);
    EXPECT_FALSE(w.RadioGroup_Bollettario.Visible);
    EXPECT_EQ(w.Label_Avviso.Caption, "In questi documenti non vengono gestiti i Listini Personalizzati");
    // Back to invoices: the default series again, and a run.
    w.RadioGroup_Tipo.ItemIndex = 0;
    EXPECT_TRUE(w.RadioGroup_Bollettario.Visible);
    EXPECT_EQ(w.RadioGroup_Bollettario.ItemIndex, 1);
    EXPECT_TRUE(w.Button_Aggiorna.Visible);
    w.CheckBox_Azzera.Checked = true;
    w.Button_Aggiorna.Click();
    EXPECT_TRUE(w.UltimoEsito.Eseguito);
    EXPECT_FALSE(w.CheckBox_Azzera.Checked);
    EXPECT_FALSE(w.ProgressBar1.Visible);
    // A range that ends before it starts does nothing.
    w.SpinEdit_DaAnno.Value = 2025;
    w.UltimoEsito = EsitoRsLiPe{};
    w.Button_Aggiorna.Click();
    EXPECT_FALSE(w.UltimoEsito.Eseguito);
    w.Button_Chiudi.Click();
  });
  ApriListiniPersonalizzati();
  EXPECT_EQ(ModalDriver::ShownOf("TFormRsLiPe").size(), 1u);
  EXPECT_EQ(Letto(rossi), (Prezzi{{"VITE", 1.75}}));
  EXPECT_EQ(DocAttivo.TipoDocAttivo, 5u);
  EXPECT_EQ(DocAttivo.AnnoLavoro, 2021);
  EXPECT_EQ(DocAttivo.NumDocAttivo, 17);
  EXPECT_EQ(LeggiBollettario(), 2);
  EXPECT_EQ(ParametriDocumento.NomeDocumento, "Prima");
}

// Without the document layer registered the window does not open.
TEST_F(RsLiPeTest, UnregisteredDocumentParametersOpenNothing) {
  ServiziRsLiPe = RecServiziRsLiPe{};
  ApriListiniPersonalizzati();
  EXPECT_TRUE(ModalDriver::ShownOf("TFormRsLiPe").empty());
  EXPECT_EQ(Messaggi(), (std::vector<std::string>{"Funzione non ancora disponibile"}));
}

// The main window's "Calcola/Aggiorna" items open both windows; the rebuild reaches the document
// parameters through the hook the main window registers.
TEST_F(RsLiPeTest, ReachedFromTheMainWindowsMenu) {
  ServiziRsLiPe = RecServiziRsLiPe{};
  Parametri(1, 0, 2);
  DocAttivo.TipoDocAttivo = 1;
  ImpostaBollettario(0);
  RegistraServiziAvvio();  // as the program does before its main window
  TForm1 principale;
  qortest::Script<TFormRsLiPe>([](TFormRsLiPe& w) {
    EXPECT_EQ(w.RadioGroup_Modo.ItemIndex, 2);
    w.Button_Chiudi.Click();
  });
  principale.Voce("Magazzino/Calcola/Aggiorna/Listino Personalizzato")->Click();
  EXPECT_EQ(ModalDriver::ShownOf("TFormRsLiPe").size(), 1u);
  // One item for the list prices (all items are taken while the item search is off).
  std::string t;
  CreaRigaVuota(t, false);
  int32_t codice = CalcolaCodiceInterno(ArchArticoli);
  AccodaElemento(ArchArticoli, nullptr, codice, AggiungiAnagrafica(ArchArticoli, t, codice), t);
  ParametriSys.RicercaArticoliMagOk = false;
  qortest::Script<TFormPnMLis>([](TFormPnMLis& f) { f.Button_Annulla.Click(); });
  principale.Voce("Magazzino/Calcola/Aggiorna/Prezzo di Listino")->Click();
  EXPECT_EQ(ModalDriver::ShownOf("TFormPnMLis").size(), 1u);
}

}  // namespace
}  // namespace qortest
