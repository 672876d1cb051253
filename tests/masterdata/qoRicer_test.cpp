// The search window: how a choice comes back in the archive's list, the confirm button's texts,
// the choosing commands, the entry routines for document lines and edit boxes, new elements,
// row colours and the saved column widths.
#include "masterdata/qoRicer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include <filesystem>

#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoServAnag.h"
#include "common/qoGlobal.h"
#include "common/qoNonDisp.h"
#include "common/qoScNfilForm.h"
#include "common/qoTabellForm.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "masterdata/qoCatImg.h"
#include "masterdata/qoArModR.h"
#include "masterdata/qoRicerCond.h"
#include "masterdata/qoRicerForm.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace qoRicer_test {

// Items: code, description, price, due date, colour; every field active in the search view at the
// position of its number.
struct DefCampo {
  const char* nome;
  int lungh, numok;
};
constexpr DefCampo kCampi[] = {{"Codice", 6, 0}, {"Descrizione", 20, 0}, {"Prezzo", 10, 1}, {"Scadenza", 10, 2},
                               {"Colore", 8, 0}};

class RicerTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = dati;
    ArchArticoli = new RecArchivio;
    a = ArchArticoli;
    a->TipoArc7 = AArticoli78;
    a->NUMARCH = 7;
    a->NOME_ARCH7 = "ARTICOLI";
    Campi(5);
    a->DAT.CorrCampiDef[1] = 1;
    a->DAT.CorrCampiDef[3] = 2;
    a->DAT.NumElemRicerca = 1000;
    a->DAT.TipoArchArticoliOk = true;
    ParametriSys.ProduzioneDisattivaOk = true;
    UltRicer.RicerUnFornitoreOk = false;
    CreaFinestraRicerca();
  }
  void TearDown() override {
    LiberaFinestraRicerca();
    AzzeraStatoRicerca();
    ArchiviTest::TearDown();
  }

  // n fields: the first five as above, the others "Campo i" of 4 characters.
  void Campi(int n) {
    a->Arita = n;
    a->AritaAtt2_0Ana1Ric[1] = n;
    int inizio = 1;
    for (int i = 1; i <= n; ++i) {
      INF_CAMPI& c = a->DatiCampi[i];
      c.NomeCampo = i <= 5 ? kCampi[i - 1].nome : "Campo " + std::to_string(i);
      c.LunghCampo = i <= 5 ? kCampi[i - 1].lungh : 4;
      c.NUMOK = i <= 5 ? kCampi[i - 1].numok : 0;
      c.InizioCampo = inizio;
      inizio += c.LunghCampo;
      c.CorrDaAttANum21_0Ana1Ric[1] = i;
      c.CorrDaNumAAtt12_0Ana1Ric[1] = i;
    }
  }
  ELEM* Aggiungi(const std::string& codice, const std::string& descr = "", const std::string& scadenza = "",
                 const std::string& colore = "") {
    std::string t(600, ' ');
    ScriviCampo(a, t, codice, 1);
    ScriviCampo(a, t, descr.empty() ? "ART " + codice : descr, 2);
    ScriviCampo(a, t, "1", 3);
    ScriviCampo(a, t, scadenza, 4);
    ScriviCampo(a, t, colore, 5);
    ++codiceInt;
    return AccodaElemento(a, nullptr, codiceInt, codiceInt - 1, t);
  }
  void Elementi(int n) {
    for (int i = 1; i <= n; ++i) Aggiungi("C" + std::to_string(i));
  }
  std::string Codice(const ELEM* e) const {
    std::string c;
    if (e) LeggiCampoElementoTrim(a, e, 1, c);
    return c;
  }
  // The codes of the elements with ValidoSel, in list order.
  std::string Scelti() const {
    std::string r;
    for (ELEM* e = a->PE; e; e = e->Psucc)
      if (e->ValidoSel) r += (r.empty() ? "" : ",") + Codice(e);
    return r;
  }
  static TFormRicer& F(TForm& f) { return dynamic_cast<TFormRicer&>(f); }
  // ApriRicerca as the archive layer's callers reach it.
  bool Apri(bool unoSolo, bool tutti = true, bool nuovo = false) {
    return ApriRicerca(a, "Articoli", unoSolo, tutti, nuovo, false, false, false);
  }

  RecArchivio* a = nullptr;
  int32_t codiceInt = 0;
};

// The search window left alive when the process ends (the display gone) dies with the statics,
// after hooks of other units may have: its end touches none of them.
TEST(RicerDeathTest, TheSearchWindowLeftToTheExitEndsCleanly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: its exit touches nothing of ours
  EXPECT_EXIT(
      {
        CreaFinestraRicerca();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), ::testing::Not(::testing::HasSubstr("runtime error")));
}

TEST(RicerTesti, PluralAndDefaultWidth) {
  const std::pair<const char*, const char*> plurali[] = {
      {"1", "i 1"}, {"3", "i 3"}, {"11", "gli 11"}, {"111", "i 111"}, {"8", "gli 8"}, {"80", "gli 80"}, {"8 000", "gli 8 000"},
  };
  for (auto [t, p] : plurali) EXPECT_EQ(PluraleRicerca(t), p) << t;

  RecArchivio a;
  a.Arita = 1;
  const std::pair<int, int> larghezze[] = {{0, 32}, {1, 32}, {3, 32}, {6, 40}, {10, 67}, {60, 400}, {99, 660}};
  for (auto [l, w] : larghezze) {
    a.DatiCampi[1].LunghCampo = l;
    EXPECT_EQ(LarghezzaColonnaDefault(&a, 1), w) << l;
  }
  // Entry 0 and fields beyond the archive have no length.
  EXPECT_EQ(LarghezzaColonnaDefault(&a, 0), 32);
  EXPECT_EQ(LarghezzaColonnaDefault(&a, 2), 32);
}

TEST_F(RicerTest, TheArchiveLayerHookReachesTheWindowAndItsSwitches) {
  Elementi(3);
  CreaFinestraRicerca();
  ASSERT_TRUE(ApriRicerca);
  qortest::Script<TFormRicer>([](TFormRicer& r) {
    EXPECT_EQ(r.Caption, "Destinatari");
    EXPECT_EQ(r.Label_Titolo.Caption, "Seleziona Destinatari");
    EXPECT_EQ(r.GroupBox_Seleziona.Caption, " Destinatari ");
    EXPECT_EQ(r.CheckBox1.Caption, "Seleziona un solo Articolo");
    EXPECT_TRUE(r.CheckBox1.Checked);
    EXPECT_TRUE(r.Button_Nuovo.Visible);
    EXPECT_EQ(r.Button_Nuovo.Hint, "Inserisci un nuovo Articolo");
    EXPECT_EQ(r.StringGrid1.Hint, "Doppio clic per selezionare l'Articolo");
    EXPECT_FALSE(r.Button_TuttoArchivio.Visible);
    EXPECT_EQ(r.StringGrid1.ColCount, 7);
    EXPECT_EQ(r.StringGrid1.Cells(2, 0), "Codice");
    EXPECT_EQ(r.StringGrid1.Cells(2, 3), "C3");
    EXPECT_EQ(r.Label_NumTrovati.Caption, "3 / 3");
    r.StringGrid1.Row = 2;
    r.StringGrid1DblClick(&r.StringGrid1);  // select-one: a double click chooses and closes
  });
  EXPECT_TRUE(ApriRicerca(a, "Destinatari", true, false, true, false, false, false));
  EXPECT_EQ(Scelti(), "C2");
  EXPECT_EQ(Codice(a->PElemtr), "C2");
  LiberaFinestraRicerca();
  EXPECT_FALSE(ApriRicerca);
}

TEST_F(RicerTest, PElemtrIsTheFirstChosenInListOrderWhateverTheRowOrder) {
  for (bool inversa : {false, true}) {
    SCOPED_TRACE(inversa);
    AzzeraStatoRicerca();
    CreaFinestraRicerca();
    LiberaElementi(a);
    codiceInt = 0;
    Elementi(5);
    a->DAT.RicercaInversaOk = inversa;
    qortest::Script<TFormRicer>([&](TFormRicer& r) {
      // Row 1 shows the first element, or the last one with the reversed order.
      EXPECT_EQ(r.StringGrid1.Cells(2, 1), inversa ? "C5" : "C1");
      r.InvertiSelezioneRiga(1);
      r.InvertiSelezioneRiga(4);
      EXPECT_EQ(r.Button_Ok.Caption, "Ok i 2 selezionati");
      r.Button_Ok.Click();
    });
    EXPECT_TRUE(Apri(false));
    EXPECT_EQ(Scelti(), inversa ? "C2,C5" : "C1,C4");
    EXPECT_EQ(Codice(a->PElemtr), inversa ? "C2" : "C1");
  }
}

TEST_F(RicerTest, TheConfirmButtonNamesTheMarkedRows) {
  Elementi(120);
  const struct {
    int segnate;
    const char* caption;
    const char* hint;
  } casi[] = {
      {0, "Ok elemento attivo", "Conferma solo l'elemento attivo"},
      {1, "Ok elemento selezionato", "Conferma solo l'elemento selezionato"},
      {3, "Ok i 3 selezionati", "Conferma solo i 3 elementi selezionati"},
      {11, "Ok gli 11 selezionati", "Conferma solo gli 11 elementi selezionati"},
      {8, "Ok gli 8 selezionati", "Conferma solo gli 8 elementi selezionati"},
      {80, "Ok gli 80 selezionati", "Conferma solo gli 80 elementi selezionati"},
      {111, "Ok i 111 selezionati", "Conferma solo i 111 elementi selezionati"},
  };
  qortest::Script<TFormRicer>([&](TFormRicer& r) {
    EXPECT_EQ(r.Button_TuttiTab.Caption, "Tutti i 120 in tabella");
    EXPECT_EQ(r.Button_TuttiTab.Hint, "Seleziona e conferma Tutti i 120 in tabella");
    EXPECT_EQ(r.Button_CercaTabella.Caption, "Ricerca sui 120");
    for (const auto& c : casi) {
      for (int i = 1; i <= 120; ++i) r.StringGrid1.Cells(1, i) = "";
      if (c.segnate > 0) r.SelezionaDaRiga(121 - c.segnate);
      EXPECT_EQ(r.Button_Ok.Caption, c.caption) << c.segnate;
      EXPECT_EQ(r.Button_Ok.Hint, c.hint) << c.segnate;
      EXPECT_EQ(r.Label_Selezionati.Visible, c.segnate > 0);
      EXPECT_EQ(r.Label_NumSelez.Caption, c.segnate > 0 ? std::to_string(c.segnate) : "");
    }
    // "Seleziona" marks every found row, and again unmarks them all.
    r.Button_Seleziona.Click();
    EXPECT_EQ(r.ContaRigheSelezionate(), 120);
    r.Button_Seleziona.Click();
    EXPECT_EQ(r.ContaRigheSelezionate(), 0);
    // Eleven found: "gli".
    r.ComboBox_Campo1.ItemIndex = 1;
    r.ComboBox_Cond1.ItemIndex = CondIniziano;
    r.ComboBox_Testo1.Text = "C1";
    r.Button_CercaArchivio.Click();
    EXPECT_EQ(StatoRicerca.NumTrovati, 32);  // C1, C10..C19, C100..C119
    r.ComboBox_Testo1.Text = "C10";
    r.Button_CercaArchivio.Click();
    EXPECT_EQ(StatoRicerca.NumTrovati, 11);
    EXPECT_EQ(r.Button_TuttiTab.Caption, "Tutti gli 11 in tabella");
    EXPECT_EQ(r.Label_NumTrovati.Caption, "11 / 120");
    EXPECT_TRUE(r.Button_VisTutti.Visible);
  });
  EXPECT_FALSE(Apri(false));
}

TEST_F(RicerTest, OkWithNothingMarkedChoosesTheOnlyOrTheCurrentElement) {
  Elementi(4);
  const struct {
    const char* testo;  // line 1 text on the code field
    bool unoSolo;
    int riga;           // current row before "Ok"
    const char* scelti;
  } casi[] = {
      {"C3", false, 1, "C3"},  // one found, nothing marked: that element
      {"C3", true, 1, "C3"},   // the same with the select-one box
      {"C", false, 2, "C2"},   // several found, nothing marked: the current row's element
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.testo);
    qortest::Script<TFormRicer>([&](TFormRicer& r) {
      r.ComboBox_Campo1.ItemIndex = 1;
      r.ComboBox_Cond1.ItemIndex = CondIniziano;
      r.ComboBox_Testo1.Text = c.testo;
      r.Button_CercaArchivio.Click();
      r.StringGrid1.Row = c.riga;
      r.Button_Ok.Click();
    });
    EXPECT_TRUE(Apri(c.unoSolo));
    EXPECT_EQ(Scelti(), c.scelti);
    EXPECT_EQ(Codice(a->PElemtr), c.scelti);
  }
}

// A name typed in the list as a user types it, one key at a time: the first key takes the text box
// and the keyboard there, the others follow it in order, Enter finds the element and Enter in the
// list chooses it.
TEST_F(RicerTest, ANameTypedInTheListIsSearchedInOrder) {
  Aggiungi("B1", "Bianchi Carlo");
  Aggiungi("R1", "Rossi Mario");
  Aggiungi("K1", "Kit di montaggio");
  Aggiungi("S1", "Sirossi");
  for (const auto& [nome, codice] : {std::pair{"Rossi", "R1"}, std::pair{"Kit", "K1"}}) {
    SCOPED_TRACE(nome);
    qortest::Script<TFormRicer>([&, nome = std::string(nome)](TFormRicer& r) {
      r.ComboBox_Campo1.ItemIndex = 2;  // "Descrizione"
      r.ComboBox_Cond1.ItemIndex = CondIniziano;
      r.ComboBox_Testo1.Text = "vecchia ricerca";
      r.StringGrid1.SetFocus();
      for (char k : nome) {
        ASSERT_NE(r.ActiveControl, nullptr);
        r.ActiveControl->KeyPress(k);
      }
      EXPECT_EQ(r.ActiveControl, &r.ComboBox_Testo1);
      EXPECT_EQ(std::string(r.ComboBox_Testo1.Text), nome);
      r.ActiveControl->KeyDown(VK_RETURN);
      EXPECT_EQ(StatoRicerca.NumTrovati, 1);
      EXPECT_EQ(r.ActiveControl, &r.StringGrid1);
      r.ActiveControl->KeyDown(VK_RETURN);
    });
    EXPECT_TRUE(Apri(true));
    EXPECT_EQ(Scelti(), codice);
  }
}

// "Gruppi" shows with a groups field and the archive's groups; the chosen group filters the
// elements whose field holds "|" + group + "|".
TEST_F(RicerTest, SearchGroupsShowAndFilter) {
  Campi(6);
  a->DatiCampi[6].LunghCampo = 12;
  a->DAT.iNcCatRic = 6;
  const std::pair<const char*, const char*> elementi[] = {{"C1", "|2|1|"}, {"C2", "|4|1|"}, {"C3", "|14|1|"}};
  for (auto [codice, gruppi] : elementi) {
    std::string t(600, ' ');
    ScriviCampo(a, t, codice, 1);
    ScriviCampo(a, t, std::string("ART ") + codice, 2);
    ScriviCampo(a, t, gruppi, 6);
    ++codiceInt;
    AccodaElemento(a, nullptr, codiceInt, codiceInt - 1, t);
  }
  bool esistono = false;
  ControllaGruppiCategorie = [&](RecArchivio*) { return esistono; };
  ScegliGruppoRicerca = [](int) { return 4; };
  qortest::Script<TFormRicer>([](TFormRicer& r) {
    EXPECT_FALSE(r.Button_Gruppi.Visible);
    EXPECT_FALSE(r.CheckBox_Gruppi.Visible);
  });
  Apri(false);
  esistono = true;
  qortest::Script<TFormRicer>([this](TFormRicer& r) {
    EXPECT_TRUE(r.Button_Gruppi.Visible);
    EXPECT_TRUE(r.CheckBox_Gruppi.Visible);
    r.Button_Gruppi.Click();
    std::string trovati;
    for (ELEM* e = a->PE; e; e = e->Psucc)
      if (e->ValidoGrd) trovati += Codice(e);
    EXPECT_EQ(trovati, "C2") << "\"|14|1|\" is not group 4";
  });
  Apri(false);
}

TEST_F(RicerTest, AllTheGridAndTheWholeArchive) {
  Elementi(6);
  // "Tutti tab.": the found elements.
  qortest::Script<TFormRicer>([](TFormRicer& r) {
    r.ComboBox_Campo1.ItemIndex = 2;
    r.ComboBox_Cond1.ItemIndex = CondContengono;
    r.ComboBox_Testo1.Text = "ART C";  // all six
    r.Button_CercaArchivio.Click();
    r.ComboBox_Campo1.ItemIndex = 1;
    r.ComboBox_Cond1.ItemIndex = CondNonIniziano;
    r.ComboBox_Testo1.Text = "C2";
    r.Button_CercaTabella.Click();  // five left: not C2
    ASSERT_TRUE(r.Button_TuttiTab.Visible);
    r.Button_TuttiTab.Click();
  });
  EXPECT_TRUE(Apri(false));
  EXPECT_EQ(Scelti(), "C1,C3,C4,C5,C6");
  EXPECT_EQ(Codice(a->PElemtr), "C1");
  // "Tutti tab." with nothing found: every element.
  qortest::Script<TFormRicer>([](TFormRicer& r) {
    r.ComboBox_Campo1.ItemIndex = 1;
    r.ComboBox_Cond1.ItemIndex = CondIniziano;
    r.ComboBox_Testo1.Text = "ZZ";
    r.Button_CercaArchivio.Click();
    EXPECT_EQ(StatoRicerca.NumTrovati, 0);
    EXPECT_FALSE(r.Button_Ok.Visible);
    EXPECT_FALSE(r.Button_TuttiTab.Visible);
    r.Button_TuttiTabClick(&r);
  });
  EXPECT_TRUE(Apri(false));
  EXPECT_EQ(Scelti(), "C1,C2,C3,C4,C5,C6");
  EXPECT_EQ(a->PElemtr, a->PE);
  // "Tutto l'archivio": every element found and chosen, whatever the grid shows.
  qortest::Script<TFormRicer>([](TFormRicer& r) {
    r.ComboBox_Campo1.ItemIndex = 1;
    r.ComboBox_Cond1.ItemIndex = CondIniziano;
    r.ComboBox_Testo1.Text = "C4";
    r.Button_CercaArchivio.Click();
    r.Button_TuttoArchivio.Click();
  });
  EXPECT_TRUE(Apri(false));
  EXPECT_EQ(Scelti(), "C1,C2,C3,C4,C5,C6");
  EXPECT_EQ(ContaValidoGrd(a->PE), 6);
  EXPECT_EQ(a->PElemtr, a->PE);
  // Without the caller's consent neither command chooses anything.
  qortest::Script<TFormRicer>([](TFormRicer& r) {
    EXPECT_FALSE(r.Button_TuttiTab.Visible);
    EXPECT_FALSE(r.Button_TuttoArchivio.Visible);
    r.Button_TuttoArchivioClick(&r);
    r.Button_TuttiTabClick(&r);
    EXPECT_EQ(r.ModalResult, mrNone);
  });
  EXPECT_FALSE(Apri(false, false));
  EXPECT_EQ(Scelti(), "");
  EXPECT_EQ(a->PElemtr, nullptr);
}

TEST_F(RicerTest, CancellingLeavesNothingChosen) {
  Elementi(3);
  qortest::Script<TFormRicer>([](TFormRicer& r) {
    r.InvertiSelezioneRiga(2);
    r.Button_Annulla.Click();
  });
  EXPECT_FALSE(Apri(false));
  EXPECT_EQ(Scelti(), "");
  EXPECT_EQ(a->PElemtr, nullptr);
}

TEST_F(RicerTest, ItemOfADocumentLine) {
  Aggiungi("A100", "VITE M4");
  Aggiungi("B200", "DADO M4");
  Aggiungi("A300", "RONDELLA");
  // Nothing matches: false, and no window.
  EXPECT_FALSE(CercaArticoloRiga(a, "ZZZ", true, false));
  EXPECT_TRUE(ModalDriver::ShownOf("TFormRicer").empty());
  EXPECT_EQ(FinestraRicerca().ComboBox_Testo1.Text, "");
  // One match: the window still opens, with that item.
  qortest::Script<TFormRicer>([](TFormRicer& r) {
    EXPECT_EQ(r.Caption, "Articoli");
    EXPECT_EQ(r.ComboBox_Testo1.Text, "RONDELLA");
    EXPECT_EQ(StatoRicerca.NumTrovati, 1);
    EXPECT_EQ(r.StringGrid1.Cells(2, 1), "A300");
    EXPECT_TRUE(r.CheckBox1.Checked);
    EXPECT_TRUE(r.Button_Nuovo.Visible);
    r.Button_Ok.Click();
  });
  EXPECT_TRUE(CercaArticoloRiga(a, "RONDELLA", false, false));
  EXPECT_EQ(Scelti(), "A300");
  EXPECT_EQ(ModalDriver::ShownOf("TFormRicer").size(), 1u);
  // By code, "contains": every item; the text box is emptied afterwards.
  ModalDriver::Script("TFormRicer", [](TForm& f) {
    EXPECT_EQ(StatoRicerca.NumTrovati, 3);
    F(f).Button_Annulla.Click();
  });
  EXPECT_FALSE(CercaArticoloRiga(a, "00", true, false));
  EXPECT_EQ(FinestraRicerca().ComboBox_Testo1.Text, "");
  EXPECT_EQ(Scelti(), "");
}

TEST_F(RicerTest, ValueOfAnEditBox) {
  Elementi(1000);
  a->DAT.NumElemRicerca = 100;
  const int32_t maschera = a->DAT.MaskNumPrecRic;
  // A blank text on 1,000 elements: no search, the opening's first elements; cancel gives the text.
  qortest::Script<TFormRicer>([](TFormRicer& r) {
    EXPECT_EQ(r.Caption, "Articoli");
    EXPECT_EQ(StatoRicerca.NumTrovati, 100);
    EXPECT_EQ(r.StringGrid1.Cells(2, 100), "C100");
    r.Button_Annulla.Click();
  });
  std::string valore = "x";
  ScegliValoreCampo(3, a, "  ", valore);
  EXPECT_EQ(valore, "  ");
  EXPECT_EQ(a->DAT.MaskNumPrecRic, maschera);
  for (ELEM* e = a->PE; e; e = e->Psucc) ASSERT_EQ(e->NumPrecRic, 0);
  // A text: the search runs on the field; the chosen element's field comes back trimmed.
  qortest::Script<TFormRicer>([](TFormRicer& r) {
    EXPECT_EQ(StatoRicerca.NumTrovati, 1);
    r.InvertiSelezioneRiga(1);  // select-one: chooses and closes
  });
  ScegliValoreCampo(3, a, "ART C999", valore);
  EXPECT_EQ(valore, "ART C999");
  EXPECT_EQ(Scelti(), "C999");
  EXPECT_EQ(FinestraRicerca().ComboBox_Testo1.Text, "");
  // Archives that cannot be loaded: the text unchanged, nothing shown.
  ArchClienti = nullptr;
  valore = "y";
  ScegliValoreCampo(1, nullptr, "abc", valore);
  EXPECT_EQ(valore, "abc");
}

TEST_F(RicerTest, EveryItemAtOnceOnlyWhenItemSearchesAreOff) {
  Elementi(3);
  ParametriSys.RicercaArticoliMagOk = true;
  EXPECT_FALSE(SelezionaTuttiArticoli());
  EXPECT_EQ(Scelti(), "");
  ParametriSys.RicercaArticoliMagOk = false;
  EXPECT_TRUE(SelezionaTuttiArticoli());
  EXPECT_EQ(Scelti(), "C1,C2,C3");
  EXPECT_EQ(ContaValidoGrd(a->PE), 3);
  EXPECT_EQ(a->PElemtr, a->PE);
}

TEST_F(RicerTest, NewElementAloneIsChosenWhenSaved) {
  Elementi(2);
  for (bool salva : {true, false}) {
    SCOPED_TRACE(salva);
    int chiamate = 0;
    InserisciElementoRicerca = [&](RecArchivio* arc, bool pre, bool succ, bool testo, bool silenzioso) {
      ++chiamate;
      EXPECT_EQ(arc, a);
      EXPECT_FALSE(pre || succ || testo || silenzioso);
      if (salva) Aggiungi("NUOVO");
    };
    qortest::Script<TFormRicer>([](TFormRicer& r) {
      r.InvertiSelezioneRiga(1);
      r.Button_Nuovo.Click();
    });
    EXPECT_EQ(Apri(false, true, true), salva);
    EXPECT_EQ(chiamate, 1);
    EXPECT_EQ(Scelti(), salva ? "NUOVO" : "");
    EXPECT_EQ(Codice(a->PElemtr), salva ? "NUOVO" : "");
  }
  // Without the entry window the command says so and nothing is chosen.
  InserisciElementoRicerca = nullptr;
  ModalDriver::Script("TFormRicer", [](TForm& f) { F(f).Button_Nuovo.Click(); });
  ModalDriver::Script("TFormDomand", [](TForm&) {});
  EXPECT_FALSE(Apri(false, true, true));
  ASSERT_FALSE(ModalDriver::ShownOf("TFormDomand").empty());
  EXPECT_NE(ModalDriver::ShownOf("TFormDomand").back().Text.find(kFunzioneNonDisponibile), std::string::npos);
}

TEST_F(RicerTest, RowColours) {
  ParametriSys.ColoreRigheGriglia = 0x808080;
  DataOggi = {10, 6, 2024};
  a->DAT.GestColoreOk = true;
  a->DAT.iNcColSfo = 5;
  a->DAT.GestScadenzaOk = true;
  a->DAT.iNcScadenza = 4;
  a->DAT.ggAvvisoScadenza = 5;
  Aggiungi("C1");                          // row 1: nothing of its own
  Aggiungi("C2", "", "", "#12345");        // row 2: colour 12345
  Aggiungi("C3", "", "12/06/2024");        // row 3: due within the notice
  Aggiungi("C4", "", "30/06/2024");        // row 4: not due yet
  Aggiungi("C5", "", "01/06/2024", "#99");  // row 5: due, 99 is no colour
  Aggiungi("C6", "", "01/06/2024", "#4000");  // row 6: due with a colour of its own
  a->TipoArc7 = AArticoli78;
  qortest::Script<TFormRicer>([&](TFormRicer& r) {
    const TColor base = StatoRicerca.ColoreRighe;
    EXPECT_EQ(base, TrovaColoreArchivio(AArticoli78, false));
    // Colours off: the kind's colour, even rows lighter.
    r.CheckBox_VisColori.Checked = false;
    EXPECT_EQ(r.ColoreSfondoCella(3, 1), base);
    EXPECT_EQ(r.ColoreSfondoCella(3, 2), RegolaLuminosita(base, 15));
    EXPECT_EQ(r.ColoreRigaRicerca(3), base);
    // A marked row is darkened by 90; the search column of an unmarked row by 14.
    r.StringGrid1.Cells(1, 1) = "###";
    EXPECT_EQ(r.ColoreSfondoCella(3, 1), RegolaLuminosita(base, -90));
    r.ComboBox_Campo1.ItemIndex = 2;
    r.AggiornaRigheCondizione();
    EXPECT_EQ(StatoRicerca.ColonnaRicerca, 3);
    EXPECT_EQ(r.ColoreSfondoCella(3, 3), RegolaLuminosita(base, -14));
    EXPECT_EQ(r.ColoreSfondoCella(4, 3), base);
    EXPECT_EQ(r.ColoreSfondoCella(3, 1), RegolaLuminosita(base, -90));
    EXPECT_EQ(r.ColoreSfondoCella(3, 4), RegolaLuminosita(RegolaLuminosita(base, -14), 15));
    // Colours on: the element's colour, the due colour, marked rows light orange.
    r.CheckBox_VisColori.Checked = true;
    const TColor attese[] = {base, 12345, 0xCCCEFF, base, 0xCCCEFF, 4000};
    for (int riga = 1; riga <= 6; ++riga) EXPECT_EQ(r.ColoreRigaRicerca(riga), attese[riga - 1]) << riga;
    EXPECT_EQ(r.ColoreRigaRicerca(7), base);  // no element
    EXPECT_EQ(r.ColoreSfondoCella(4, 1), 0xA6D5FFu);
    EXPECT_EQ(r.ColoreSfondoCella(4, 2), RegolaLuminosita(12345, 15));
  });
  Apri(false);
}

TEST_F(RicerTest, ColumnWidthsAreWrittenOnlyWhenTheLayoutChanged) {
  Elementi(3);
  const std::string file = PercorsoLarghColSG(a->NUMARCH);
  UltRicer.RicerOttimizzaColonneOk = false;
  // First use: the defaults, and the file written with them.
  qortest::Script<TFormRicer>([](TFormRicer& r) {
    EXPECT_EQ(r.StringGrid1.ColWidths(2), 40);   // 6 characters
    EXPECT_EQ(r.StringGrid1.ColWidths(3), 133);  // 20
    EXPECT_EQ(r.StringGrid1.ColWidths(6), 53);   // 8
  });
  Apri(false);
  ASSERT_TRUE(std::filesystem::exists(file));
  auto righe = qortest::ReadLines(file);
  ASSERT_EQ(righe.size(), 92u);
  EXPECT_EQ(righe[2], "133");
  // Unchanged: not written again.
  std::filesystem::remove(file);
  Apri(false);
  EXPECT_FALSE(std::filesystem::exists(file));
  // A column made wider: written, and read back at the next opening of another run.
  ModalDriver::Script("TFormRicer", [](TForm& f) { F(f).StringGrid1.ColWidths(3) = 250; });
  Apri(false);
  righe = qortest::ReadLines(file);
  ASSERT_EQ(righe.size(), 92u);
  EXPECT_EQ(righe[2], "250");
  EXPECT_EQ(righe[1], "40");
  AzzeraStatoRicerca();
  ModalDriver::Script("TFormRicer", [](TForm& f) { EXPECT_EQ(F(f).StringGrid1.ColWidths(3), 250); });
  Apri(false);
  // "Larghezza colonne di default" puts the defaults back.
  qortest::Script<TFormRicer>([](TFormRicer& r) {
    r.Button_ColonneDefault.Click();
    EXPECT_EQ(r.StringGrid1.ColWidths(3), 133);
  });
  Apri(false);
  EXPECT_EQ(qortest::ReadLines(file)[2], "133");
}

TEST_F(RicerTest, FieldsAboveNinetyTakeTheDefaultAndTheTableStaysAtNinetyOneEntries) {
  Campi(95);
  Elementi(2);
  // A file whose entries all say 300: fields up to 90 take it, the later ones their default.
  std::string testo;
  for (int i = 0; i < NumLarghColSG; ++i) testo += "300\r\n";
  testo += "5\r\n";
  qortest::WriteFileBytes(PercorsoLarghColSG(a->NUMARCH), testo);
  UltRicer.RicerOttimizzaColonneOk = false;
  qortest::Script<TFormRicer>([](TFormRicer& r) {
    ASSERT_EQ(r.StringGrid1.ColCount, 97);
    EXPECT_EQ(r.StringGrid1.ColWidths(91), 300);  // field 90
    EXPECT_EQ(r.StringGrid1.ColWidths(92), 32);   // field 91
    EXPECT_EQ(r.StringGrid1.ColWidths(96), 32);   // field 95
    r.StringGrid1.ColWidths(96) = 500;
    r.StringGrid1.ColWidths(91) = 111;
  });
  Apri(false);
  const auto righe = qortest::ReadLines(PercorsoLarghColSG(a->NUMARCH));
  ASSERT_EQ(righe.size(), 92u);
  EXPECT_EQ(righe[90], "111");
  for (int i = 0; i < 90; ++i) ASSERT_NE(righe[static_cast<size_t>(i)], "500") << i;
  // Field 95's width is not kept anywhere: next time it is the default again.
  AzzeraStatoRicerca();
  ModalDriver::Script("TFormRicer", [](TForm& f) { EXPECT_EQ(F(f).StringGrid1.ColWidths(96), 32); });
  Apri(false);
}

TEST_F(RicerTest, PresetFieldSearchesBeforeTheWindowAndInactiveFieldsSearchAllFields) {
  Aggiungi("A1", "VITE");
  Aggiungi("A2", "DADO");
  Aggiungi("A3", "VITE LUNGA");
  qortest::Script<TFormRicer>([](TFormRicer& r) {
    EXPECT_EQ(r.ComboBox_Campo1.ItemIndex, 2);
    EXPECT_EQ(r.ComboBox_Testo1.Text, "VITE");
    EXPECT_EQ(StatoRicerca.NumTrovati, 2);
    EXPECT_EQ(r.StringGrid1.Cells(2, 2), "A3");
    r.Button_Annulla.Click();
  });
  EXPECT_FALSE(ApriRicercaCampo(a, "Articoli", "VITE", false, true, false, false, false, false, 3, CondIniziano));
  // Field 3 not active in the search view: all fields, "contains".
  a->DatiCampi[2].CorrDaNumAAtt12_0Ana1Ric[1] = 0;
  qortest::Script<TFormRicer>([](TFormRicer& r) {
    EXPECT_EQ(r.ComboBox_Campo1.ItemIndex, 0);
    EXPECT_EQ(r.ComboBox_Cond1.ItemIndex, CondContengono);
    EXPECT_EQ(StatoRicerca.NumTrovati, 1);
    r.Button_Ok.Click();
  });
  EXPECT_TRUE(ApriRicercaCampo(a, "Articoli", "DADO", false, true, false, false, false, false, 3, CondIniziano));
  EXPECT_EQ(Scelti(), "A2");
}

TEST_F(RicerTest, TheFieldPositionOfLineOneIsRememberedPerKind) {
  Elementi(2);
  ModalDriver::Script("TFormRicer", [](TForm& f) { F(f).ComboBox_Campo1.ItemIndex = 3; });
  Apri(false);
  EXPECT_EQ(StatoRicerca.CampoPerTipo[3], 3);
  qortest::Script<TFormRicer>([](TFormRicer& r) {
    EXPECT_EQ(r.ComboBox_Campo1.ItemIndex, 3);
    EXPECT_EQ(StatoRicerca.ColonnaRicerca, 4);
  });
  Apri(false);
}

TEST_F(RicerTest, ConditionLinesFollowTheirSwitches) {
  Elementi(2);
  qortest::Script<TFormRicer>([](TFormRicer& r) {
    const int bassa = r.Panel_Condizioni.Height;
    EXPECT_EQ(bassa, 107);
    EXPECT_FALSE(r.ComboBox_Campo2.Visible);
    EXPECT_FALSE(r.Button_Piu3.Visible);
    EXPECT_TRUE(r.Label_TuttiCampi.Visible);
    r.Button_Piu2.Click();
    EXPECT_EQ(r.Button_Piu2.Caption, "-");
    EXPECT_TRUE(r.ComboBox_Campo2.Visible);
    EXPECT_FALSE(r.Label_TuttiCampi.Visible);
    r.Button_Piu3.Click();
    EXPECT_EQ(r.Panel_Condizioni.Height, 130);
    EXPECT_TRUE(r.ComboBox_Testo3.Visible);
    // Line 2 off takes line 3 with it.
    r.Button_Piu2.Click();
    EXPECT_FALSE(RicercaCond.Condizioni.TerzaCondizioneOk);
    EXPECT_EQ(r.Panel_Condizioni.Height, 107);
    // All fields force "contains"; duplicates hide the value; a negated line turns the labels red.
    r.ComboBox_Campo1.ItemIndex = 0;
    r.ComboBox_Cond1.ItemIndex = CondMaggiore;
    r.RigaCondizioneChange(&r);
    EXPECT_EQ(r.ComboBox_Cond1.ItemIndex, CondContengono);
    r.ComboBox_Campo1.ItemIndex = 1;
    r.ComboBox_Cond1.ItemIndex = CondDuplicati;
    r.RigaCondizioneChange(&r);
    EXPECT_FALSE(r.ComboBox_Testo1.Visible);
    EXPECT_FALSE(r.Label_Valore.Visible);
    EXPECT_TRUE(r.CheckBox_Originale.Visible);
    EXPECT_EQ(r.Label_Campo.Font.Color, clNavy);
    r.ComboBox_Cond1.ItemIndex = CondNonContengono;
    r.RigaCondizioneChange(&r);
    EXPECT_EQ(r.Label_Campo.Font.Color, clRed);
  });
  Apri(false);
  // Outside a use the switches do nothing.
  TFormRicer& r = FinestraRicerca();
  r.Button_Piu2Click(&r);
  EXPECT_FALSE(RicercaCond.Condizioni.SecondaCondizioneOk);
}

// The memory buttons keep the lines under a name of the program folder and bring them back; the
// table button of a line puts the code chosen in its field's table into the line's text.
TEST_F(RicerTest, MemoryButtonsAndTheTableOfALine) {
  Elementi(3);
  a->DatiCampi[2].NFTAB = "Descr";
  a->DatiCampi[2].EsisteTabOk = true;
  qortest::WriteFileBytes(dati + "Descr.tab", qortest::JoinLines({"ART C2", "", "ART C3", ""}));
  qortest::Script<TFormRicer>([](TFormRicer& r) {
    r.ImpostaPrimaRiga(r.ComboBox_Campo1.Items.IndexOf("Descrizione"), CondIniziano, "");
    qortest::Script<TFormTabell>([](TFormTabell& tab) {
      EXPECT_EQ(tab.Caption, "Tabella Descrizione");
      tab.StringGrid1_Vis.Row = 2;
      tab.BitBtn_Ok.Click();
    });
    r.Button_Tab1.Click();
    EXPECT_EQ(r.ComboBox_Testo1.Text, "ART C3");
    qortest::Script<TFormScNfil>([](TFormScNfil& n) {
      EXPECT_EQ(n.BitBtn_Ok.Caption, "Memorizza");
      n.Edit1.Text = "solo c3";
      n.BitBtn_Ok.Click();
    });
    r.Button_Memorizza.Click();
    r.ComboBox_Testo1.Text = "altro";
    r.ComboBox_Cond1.ItemIndex = CondContengono;
    qortest::Script<TFormScNfil>([](TFormScNfil& n) {
      EXPECT_EQ(n.BitBtn_Ok.Caption, "Seleziona");
      n.BitBtn_Ok.Click();  // the only file is preselected
    });
    r.Button_Richiama.Click();
    EXPECT_EQ(r.ComboBox_Testo1.Text, "ART C3");
    EXPECT_EQ(r.ComboBox_Cond1.ItemIndex, CondIniziano);
    EXPECT_EQ(r.ComboBox_Campo1.Items[r.ComboBox_Campo1.ItemIndex], "Descrizione");
    r.Button_Annulla.Click();
  });
  Apri(false);
  EXPECT_TRUE(FileExists(dir + "Solo C3.~14"));
}

// The photo panel shows the current row's photo only while it holds one; "Inserisci Foto" writes a
// chosen picture as the row's photo, "Visualizza Foto" opens the photo window on it.
TEST_F(RicerTest, ThePhotoPanelFollowsTheRowAndInsertsAPhoto) {
  Elementi(3);
  a->DAT.GestFotoOk = true;
  a->DAT.VisFotoRicOk = true;
  auto scrivi = [](const std::string& nome, int w, int h) {
    ForceDirectories(ExtractFilePath(nome));
    TBitmap b(w, h);
    b.Canvas().Brush.Color = clGreen;
    b.Canvas().FillRect(Rect(0, 0, w, h));
    b.SaveToJpegFile(nome);
  };
  ELEM* secondo = a->PE->Psucc;
  scrivi(CreaNomeFoto(a, secondo), 100, 50);
  const std::string scelta = dati + "nuova.jpg";
  scrivi(scelta, 40, 30);
  qortest::Script<TFormRicer>([&](TFormRicer& r) {
    EXPECT_TRUE(r.CheckBox_VisFoto.Checked);
    EXPECT_TRUE(r.Button_InserisciFoto.Visible);
    EXPECT_FALSE(r.Panel_Foto.Visible);  // row 1 has no photo
    r.StringGrid1.Row = 2;
    r.StringGrid1Click(&r.StringGrid1);
    ASSERT_TRUE(r.Panel_Foto.Visible);
    EXPECT_EQ(r.FrameVsFt.Image_Foto.Picture->Width(), 100);
    // Near the right edge, clear of the command column.
    EXPECT_LE(r.Panel_Foto.Left, r.ClientWidth() - 60 - r.Panel_Foto.Width);
    EXPECT_LE(r.Panel_Foto.Left + r.Panel_Foto.Width, r.Panel_Comandi.Left);
    EXPECT_GE(r.Panel_Foto.Left, 0);
    EXPECT_EQ(r.Panel_Foto.Top, (r.ClientHeight() - r.Panel_Foto.Height) / 2);
    // The frame's box and the window's mirror each other.
    r.FrameVsFt.CheckBox_VisFoto.Checked = false;
    EXPECT_FALSE(r.CheckBox_VisFoto.Checked);
    EXPECT_FALSE(r.Panel_Foto.Visible);
    EXPECT_FALSE(r.Button_InserisciFoto.Visible);
    r.CheckBox_VisFoto.Checked = true;
    EXPECT_TRUE(r.FrameVsFt.CheckBox_VisFoto.Checked);
    EXPECT_TRUE(r.Panel_Foto.Visible);
    // "Visualizza Foto" on the current row.
    ModalDriver::Script("TFormCatImg", [](TForm& w) { w.ModalResult = mrCancel; });
    r.MenuVisFoto->Click();
    EXPECT_EQ(FotoVisualizzata.NomeFile, CreaNomeFoto(a, secondo));
    // "Inserisci Foto" on row 3, which had none.
    r.StringGrid1.Row = 3;
    r.StringGrid1Click(&r.StringGrid1);
    EXPECT_FALSE(r.Panel_Foto.Visible);
    ModalDriver::ScriptDialog("TOpenDialog", [&](TCommonDialog& c) {
      static_cast<TOpenDialog&>(c).FileName = scelta;
      return true;
    });
    r.Button_InserisciFoto.Click();
    EXPECT_TRUE(r.Panel_Foto.Visible);
    EXPECT_EQ(r.FrameVsFt.Image_Foto.Picture->Width(), 40);
    r.ModalResult = mrCancel;
  });
  ApriRicerca(a, "Articoli", false, true, false, true, false, false);
  EXPECT_EQ(ModalDriver::PendingScripts(), 0);
  EXPECT_EQ(StatoRicerca.CartellaFoto, scelta);
  TPicture letta;
  ASSERT_TRUE(letta.TryLoadFromFile(CreaNomeFoto(a, secondo->Psucc)));
  EXPECT_EQ(letta.Width(), 40);
  EXPECT_TRUE(ModalDriver::ShownOf("TFormNonDisp").empty());
}

// Each choice of a radio group gets a row at least as tall as a radio button (17), below the
// group's caption (18): "si", "no" and "tutti" stacked in 58 pixels ran into each other.
TEST(RicerAspetto, EveryChoiceOfTheRadioGroupsHasARowOfItsOwn) {
  TFormRicer r;
  for (const TRadioGroup* g : {&r.RadioGroup_Attivi, &r.RadioGroup_Giacenza}) {
    const int colonne = std::max(1, g->Columns);
    const int righe = (g->Items.Count() + colonne - 1) / colonne;
    EXPECT_GE((g->Height - 18) / righe, 17) << g->Caption;
    EXPECT_GE((g->Width - 10) / colonne, 44) << g->Caption;  // "tutti" beside its button
  }
}

}  // namespace qoRicer_test
