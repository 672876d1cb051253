// List-price calculation over the chosen items of the real items archive: the four methods, VAT
// taken out and put back, the boxes refused before any change, the items kept when their source
// is blank or unreadable, a missing field, and the window with its help notes.
#include "masterdata/qoPnMLis.h"

#include <gtest/gtest.h>

#include "InserProva.h"
#include "archive/qoArcRec.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "masterdata/qoPnMLisForm.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/ArchivioProva.h"
#include "support/Finestre.h"

namespace qortest {
namespace {

class PnMLisTest : public InserProva {
 protected:
  void TearDown() override {
    ParametriSys.PrezziIvaCompresaOk = ParametriSys.CostiIvaCompresaOk = false;
    InserProva::TearDown();
  }
  // A chosen item with these predefined fields.
  static ELEM* Articolo(const std::vector<std::pair<int, std::string>>& campi) {
    return AggiungiElementoProva(ArchArticoli, campi, true);
  }
  // A predefined field of the item as stored.
  static std::string SuDisco(ELEM* e, int d) {
    RecArchivio* a = ArchArticoli;
    std::string t, s;
    EXPECT_TRUE(ApriArchivio(a, true, true));
    LeggiAnagrafica(a, e->NUM_REC, t);
    CHIUDI_ARC_REC(a);
    EstraiCampoRecordTrim(a, t, TrovaCampoDef(a, d), s);
    return s;
  }
  // A price as the target field's format writes it.
  static std::string Formato(double x, int d = 6) {
    RecArchivio* a = ArchArticoli;
    return FormattaNumero(a->DatiCampi[static_cast<size_t>(TrovaCampoDef(a, d))].ARRNM, true, x);
  }
  static RecCalcoloListino Calcolo(int origine, int destinazione, int metodo, const std::string& valore = "") {
    RecCalcoloListino c;
    c.Origine = origine;
    c.Destinazione = destinazione;
    c.Metodo = metodo;
    c.Valore = valore;
    return c;
  }
  static std::vector<std::string> Messaggi() {
    std::vector<std::string> v;
    for (auto& r : ModalDriver::ShownOf("TFormDomand")) v.push_back(r.Text);
    return v;
  }
};

// Each method from the last cost into "Prezzo 1"; a mark-up field of 0 or -100 keeps the price.
TEST_F(PnMLisTest, MethodsFromTheLastCost) {
  struct Caso {
    const char* nome;
    int metodo;
    std::string casella, ricarico;
    double atteso;  // 0: the price stays "7"
  } casi[] = {
      {"campo ricarico 50", MlCampoRicarico, "", "50", 15},
      {"campo ricarico 0", MlCampoRicarico, "", "", 0},
      {"campo ricarico -100", MlCampoRicarico, "", "-100", 0},
      {"ricarico 20 %", MlRicarico, "20", "50", 12},
      {"ricarico vuoto", MlRicarico, "", "50", 10},
      {"diviso 0,8", MlDividi, "0,8", "", 12.5},
      {"per 1,5", MlMoltiplica, "1,5", "", 15},
  };
  for (const Caso& c : casi) {
    ArchArticoli->PElemtr = nullptr;
    for (ELEM* e = ArchArticoli->PE; e; e = e->Psucc) e->ValidoSel = false;
    ELEM* e = Articolo({{1, "A"}, {28, "10"}, {6, "7"}, {15, c.ricarico}});
    EsitoCalcoloListino esito;
    ASSERT_TRUE(CalcolaListinoPrezzi(Calcolo(0, 0, c.metodo, c.casella), esito, nullptr)) << c.nome;
    EXPECT_EQ(SuDisco(e, 6), c.atteso == 0 ? "7" : Formato(c.atteso)) << c.nome;
    EXPECT_EQ(esito.Aggiornati, c.atteso == 0 ? 0 : 1) << c.nome;
    EXPECT_EQ(Messaggi().back(), "Aggiornamento Prezzi terminato") << c.nome;
  }
  // Each pass is written to the master-data activity log.
  const auto righe = ReadLines(dati + CreaNomeFileLog(1));
  ASSERT_FALSE(righe.empty());
  EXPECT_NE(righe.back().find("Calcolo listino prezzi - " + LeggiNomeCampoDef(ArchArticoli, 6) + " da " +
                              LeggiNomeCampoDef(ArchArticoli, 28) + " (articoli: 1)"),
            std::string::npos);
}

// VAT: with VAT-inclusive prices a price source loses its VAT and the result gets it back (so the
// source times the factor); VAT-inclusive costs alone take the VAT off a cost and put none back.
TEST_F(PnMLisTest, VatTakenOutAndPutBackByTheSettings) {
  ELEM* e = Articolo({{1, "A"}, {5, "22"}, {28, "122"}, {6, "122"}});
  EsitoCalcoloListino esito;
  ParametriSys.PrezziIvaCompresaOk = true;
  ASSERT_TRUE(CalcolaListinoPrezzi(Calcolo(6, 1, MlRicarico, "10"), esito, nullptr));
  EXPECT_EQ(SuDisco(e, 7), Formato(134.2, 7));
  // A cost without VAT, prices with it: the VAT goes on top.
  ASSERT_TRUE(CalcolaListinoPrezzi(Calcolo(0, 2, MlMoltiplica, "1"), esito, nullptr));
  EXPECT_EQ(SuDisco(e, 8), Formato(148.84, 8));
  ParametriSys.PrezziIvaCompresaOk = false;
  ParametriSys.CostiIvaCompresaOk = true;
  ASSERT_TRUE(CalcolaListinoPrezzi(Calcolo(0, 3, MlMoltiplica, "2"), esito, nullptr));
  EXPECT_EQ(SuDisco(e, 9), Formato(200, 9));
  // A price source is not touched by the cost setting.
  ASSERT_TRUE(CalcolaListinoPrezzi(Calcolo(6, 4, MlMoltiplica, "1"), esito, nullptr));
  EXPECT_EQ(SuDisco(e, 10), Formato(122, 10));
}

// A box that is not a number, or that would wipe every price, stops the run before any item
// changes; an item whose source is blank, zero or unreadable keeps its price and is counted.
TEST_F(PnMLisTest, BadBoxesStopTheRunAndBadSourcesKeepThePrice) {
  ELEM* buono = Articolo({{1, "A"}, {28, "10"}, {6, "7"}});
  ELEM* vuoto = Articolo({{1, "B"}, {6, "8"}});
  ELEM* errato = Articolo({{1, "C"}, {28, "abc"}, {6, "9"}});
  ELEM* zero = Articolo({{1, "D"}, {28, "0"}, {6, "6"}});
  const struct {
    int metodo;
    std::string casella, errore;
  } rifiuti[] = {
      {MlDividi, "0", "Errore: Divisore uguale a zero: calcolo non eseguito"},
      {MlDividi, "", "Errore: Divisore uguale a zero: calcolo non eseguito"},
      {MlMoltiplica, "", "Errore: Con il valore indicato tutti i prezzi sarebbero azzerati: calcolo non eseguito"},
      {MlRicarico, "-100", "Errore: Con il valore indicato tutti i prezzi sarebbero azzerati: calcolo non eseguito"},
      {MlMoltiplica, "1,x", "Errore: Valore numerico errato (1,x)"},
  };
  EsitoCalcoloListino esito;
  for (const auto& r : rifiuti) {
    EXPECT_FALSE(CalcolaListinoPrezzi(Calcolo(0, 0, r.metodo, r.casella), esito, nullptr)) << r.casella;
    EXPECT_EQ(Messaggi().back(), r.errore);
    EXPECT_EQ(SuDisco(buono, 6), "7");
  }
  ModalDriver::Reset();
  ASSERT_TRUE(CalcolaListinoPrezzi(Calcolo(0, 0, MlMoltiplica, "2"), esito, nullptr));
  EXPECT_EQ(SuDisco(buono, 6), Formato(20));
  EXPECT_EQ(SuDisco(vuoto, 6), "8");
  EXPECT_EQ(SuDisco(errato, 6), "9");
  EXPECT_EQ(SuDisco(zero, 6), "6");
  EXPECT_EQ(esito.Aggiornati, 1);
  EXPECT_EQ(esito.Invariati, 3);
  EXPECT_EQ(Messaggi(), (std::vector<std::string>{"Errore: Dati numerici errati",
                                                  "Aggiornamento Prezzi terminato\n3 articoli lasciati invariati: "
                                                  "valore di partenza vuoto o errato"}));
}

// A source, target or mark-up field the archive lacks: the error and no change.
TEST_F(PnMLisTest, MissingFieldChangesNothing) {
  ELEM* e = Articolo({{1, "A"}, {28, "10"}, {52, "10"}, {6, "7"}});
  ArchArticoli->DAT.CorrCampiDef[52] = 0;
  ArchArticoli->DAT.CorrCampiDef[15] = 0;
  EsitoCalcoloListino esito;
  EXPECT_FALSE(CalcolaListinoPrezzi(Calcolo(4, 0, MlMoltiplica, "2"), esito, nullptr));
  EXPECT_FALSE(CalcolaListinoPrezzi(Calcolo(0, 0, MlCampoRicarico), esito, nullptr));
  EXPECT_EQ(Messaggi(), (std::vector<std::string>{"Errore: Campo archivio non definito",
                                                  "Errore: Campo archivio non definito"}));
  EXPECT_EQ(SuDisco(e, 6), "7");
}

// The window: every item chosen at once while the item search is off, the description by the
// count, entries named after their fields ("-" when missing), one box per method, a refused box
// keeping the window open, the search option taken from the box, and the help notes.
TEST_F(PnMLisTest, WindowFromItsOpeningRoutine) {
  ELEM* e1 = Articolo({{1, "A"}, {28, "10"}, {6, "7"}});
  ELEM* e2 = Articolo({{1, "B"}, {28, "4"}, {6, "3"}});
  for (ELEM* e : {e1, e2}) e->ValidoSel = false;
  ArchArticoli->DAT.CorrCampiDef[41] = 0;
  ForceDirectories(dir + "Help");
  WriteFileBytes(dir + "Help/FormPnMLis01.rtf", "{\\rtf1\\ansi Campo di partenza\\par seconda riga\\par}");
  ParametriSys.RicercaArticoliMagOk = false;
  ApriRicerca = [](RecArchivio*, const std::string&, bool, bool, bool, bool, bool, bool) {
    ADD_FAILURE() << "no search while the option is off";
    return false;
  };
  qortest::Script<TFormPnMLis>([&](TFormPnMLis& w) {
    EXPECT_EQ(w.Caption, "Calcolo listino prezzi");
    EXPECT_EQ(w.Label_Descrizione.Caption, "Calcola il prezzo di listino dei 2 articoli ricercati");
    EXPECT_EQ(w.RadioGroup_Origine.Items[0], LeggiNomeCampoDef(ArchArticoli, 28));
    EXPECT_EQ(w.RadioGroup_Origine.Items[5], "-");
    EXPECT_EQ(w.RadioGroup_Destinazione.Items[4], LeggiNomeCampoDef(ArchArticoli, 10));
    EXPECT_EQ(w.RadioGroup_Origine.Hint, "Campo di partenza §1");
    EXPECT_EQ(w.RadioGroup_Metodo.Hint, " §3");
    EXPECT_FALSE(w.CheckBox_Ricerca.Checked);
    EXPECT_FALSE(w.Edit_Ricarico.Visible || w.Edit_Divisore.Visible || w.Edit_Moltiplicatore.Visible);
    w.RadioGroup_Metodo.ItemIndex = MlDividi;
    EXPECT_TRUE(w.Edit_Divisore.Visible);
    EXPECT_FALSE(w.Edit_Moltiplicatore.Visible);
    // Left, the box is written again by its format.
    w.Edit_Divisore.Text = "0,50";
    Fire(w.Edit_Divisore.OnExit, &w.Edit_Divisore);
    EXPECT_EQ(std::string(w.Edit_Divisore.Text), RiformattaNumero("0,5", FormatoFattoreListino, true));
    // A divisor of 0: refused, the window stays.
    w.Edit_Divisore.Text = "0";
    w.Button_Calcola.Click();
    EXPECT_FALSE(w.Calcolato);
    EXPECT_EQ(w.ModalResult, mrNone);
    w.Edit_Divisore.Text = "0,5";
    w.CheckBox_Ricerca.Checked = true;
    // The help-note panel follows its box and the choice is kept.
    EXPECT_TRUE(w.Panel_Aiuto.Visible);
    w.CheckBox_Aiuto.Click();
    EXPECT_FALSE(w.Panel_Aiuto.Visible);
    w.Button_Calcola.Click();
    EXPECT_TRUE(w.Calcolato);
    EXPECT_FALSE(w.ProgressBar1.Visible);
  });
  ApriCalcoloListino();
  EXPECT_EQ(SuDisco(e1, 6), Formato(20));
  EXPECT_EQ(SuDisco(e2, 6), Formato(8));
  EXPECT_TRUE(ParametriSys.RicercaArticoliMagOk);
  EXPECT_FALSE(UltStampe.MostraPannelloAiuto);
  EXPECT_FALSE(Application->OnHint);

  // With the option on the search window chooses; one item; a search given up opens nothing.
  std::string titolo;
  bool scegli = true;
  ApriRicerca = [&](RecArchivio* a, const std::string& t, bool, bool, bool, bool, bool, bool) {
    titolo = t;
    if (!scegli) return false;
    for (ELEM* e = a->PE; e; e = e->Psucc) e->ValidoSel = e == e2;
    a->PElemtr = e2;
    return true;
  };
  qortest::Script<TFormPnMLis>([&](TFormPnMLis& w) {
    EXPECT_EQ(w.Label_Descrizione.Caption, "Calcola il prezzo di listino dell'articolo ricercato");
    EXPECT_TRUE(w.CheckBox_Ricerca.Checked);
    w.CheckBox_Ricerca.Checked = false;
    w.Button_Annulla.Click();
  });
  ApriCalcoloListino();
  EXPECT_EQ(titolo, "Articoli su cui effettuare il calcolo");
  EXPECT_FALSE(ParametriSys.RicercaArticoliMagOk);
  ParametriSys.RicercaArticoliMagOk = true;
  scegli = false;
  ApriCalcoloListino();
  EXPECT_EQ(ModalDriver::ShownOf("TFormPnMLis").size(), 2u);
}

// With no items, or none chosen, the window does not open and the user is told why.
TEST_F(PnMLisTest, NoItemsSaysSoAndOpensNothing) {
  ParametriSys.RicercaArticoliMagOk = false;
  ApriCalcoloListino();
  EXPECT_TRUE(ModalDriver::ShownOf("TFormPnMLis").empty());
  EXPECT_EQ(Messaggi(), (std::vector<std::string>{"L'archivio Articoli è vuoto: nessun prezzo è stato calcolato"}));
  ModalDriver::Reset();
  Articolo({{1, "A"}, {28, "10"}});
  ParametriSys.RicercaArticoliMagOk = true;
  ApriRicerca = [](RecArchivio* a, const std::string&, bool, bool, bool, bool, bool, bool) {
    for (ELEM* e = a->PE; e; e = e->Psucc) e->ValidoSel = false;
    a->PElemtr = nullptr;
    return true;
  };
  ApriCalcoloListino();
  EXPECT_TRUE(ModalDriver::ShownOf("TFormPnMLis").empty());
  EXPECT_EQ(Messaggi(), (std::vector<std::string>{"Nessun articolo scelto: nessun prezzo è stato calcolato"}));
}

}  // namespace
}  // namespace qortest
