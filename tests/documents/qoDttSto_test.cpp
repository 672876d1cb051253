// The line history: loading the saved copies of one document, searching them, and putting them
// back into the detail grid (replacing or adding), also through the detail window's command.
#include "documents/qoDttSto.h"

#include <gtest/gtest.h>

#include "archive/qoArcCar.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "documents/qoDttStoForm.h"
#include "documents/qoFattm1.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Form.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "support/TestEnv.h"
#include "common/qolibNum.h"
#include "support/Finestre.h"

namespace {

struct RigaStorico {
  const char* codice;
  double quantita, prezzo, costo;
};

class DttStoTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    DocAttivo.TipoDocAttivo = 1;
    DocAttivo.AnnoLavoro = 2024;
    DataOggi.GiornoOggi = 5;
    DataOggi.MeseOggi = 3;
    DataOggi.AnnoOggi = 2024;
  }
  // One save of document `progressivo` with these lines, as the document save copies them.
  static void Salva(int32_t progressivo, std::initializer_list<RigaStorico> righe) {
    SvuotaRighe();
    for (const RigaStorico& r : righe) {
      RecRigaDoc* n = NuovaRiga();
      n->Riga.Codice = r.codice;
      n->Riga.Descrizione = std::string("Descr ") + r.codice;
      n->Riga.Quantita = r.quantita;
      n->Riga.Prezzo = r.prezzo;
      n->Riga.Costo = r.costo;
      n->Riga.CodiceIva = 22;
      n->Riga.DistintaBase = 7;
      AccodaRiga(n);
    }
    DocAttivo.NumDocAttivo = progressivo;
    ScriviStatisticheRighe();
    SvuotaRighe();
  }
  static std::vector<std::string> Colonna(const TStringGrid& g, int c) {
    std::vector<std::string> v;
    for (int r = 1; r < g.RowCount && !(g.Cells(0, r).empty() && g.Cells(1, r).empty()); ++r) v.push_back(g.Cells(c, r));
    return v;
  }
  // Three saves: document 1 (session 1), document 2 (session 2), document 1 again (session 3): a
  // session is the record its save's batch starts at.
  static void TreSalvataggi() {
    Salva(1, {{"A1", 1, 10, 4}, {"A2", 2, 5, 3}});  // records 0-1, session 1
    Salva(2, {{"B1", 1, 1, 1}});                     // record 2, session 2
    Salva(1, {{"A1", 3, 10, 4}, {"A3", 1, 7, 2}, {"A4", 1, 1, 1}});  // records 3-5, session 3
  }
};

TEST_F(DttStoTest, LoadsOnlyTheAskedDocumentWithItsSessionsAndFigures) {
  TreSalvataggi();
  TFormDttSto f;
  f.Carica(CreaNomeFileDoc("DSV", false), 1, true);
  EXPECT_EQ(f.RigheLette, 5);
  const TStringGrid& g = f.StringGrid1_Vis;
  EXPECT_EQ(Colonna(g, stSessione), (std::vector<std::string>{"1", "1", "3", "3", "3"}));
  EXPECT_EQ(Colonna(g, stCodice), (std::vector<std::string>{"A1", "A2", "A1", "A3", "A4"}));
  EXPECT_EQ(g.Cells(stData, 1), "05/03/2024");
  EXPECT_EQ(g.Cells(stDescrizione, 2), "Descr A2");
  EXPECT_EQ(g.Cells(stImporto, 3), "30,00");
  EXPECT_EQ(g.Cells(stCosto, 2), FormattaNumero(ParametriSys.FormatoCosti, true, 3));
  EXPECT_EQ(g.Cells(stDistinta, 1), FormattaCodiceControllo(7));
  const char* titoli[] = {"Sess.N", "del", "Codice", "Descrizione", "Q.tà", "Sc %", "Prezzo", "Importo", "IVA",
                          "U.M.", "N.colli"};
  for (int c = 0; c <= stColli; ++c) EXPECT_EQ(g.Cells(c, 0), titoli[c]) << c;
  EXPECT_EQ(g.Cells(stCosto, 0), "Costo");
  EXPECT_EQ(g.Cells(stDistinta, 0), "D.Base");
  // The hidden full list holds the same rows.
  EXPECT_EQ(Colonna(f.StringGrid2_Letto, stCodice), Colonna(g, stCodice));
}

TEST_F(DttStoTest, CostsAreCodedWhenTheUserMayNotSeeThem) {
  Salva(1, {{"A1", 1, 10, 4.5}});
  TFormDttSto f;
  f.Carica(CreaNomeFileDoc("DSV", false), 1, false);
  const std::string chiaro = FormattaNumero(ParametriSys.FormatoCosti, true, 4.5);
  EXPECT_EQ(f.StringGrid1_Vis.Cells(stCosto, 1), CifraTesto(chiaro));
  EXPECT_NE(f.StringGrid1_Vis.Cells(stCosto, 1), chiaro);
}

TEST_F(DttStoTest, SearchBySessionTextOrBothAndBackToAll) {
  TreSalvataggi();
  TFormDttSto f;
  f.Carica(CreaNomeFileDoc("DSV", false), 1, true);
  struct Caso {
    const char* sessione;
    const char* testo;
    std::vector<std::string> codici;
  } casi[] = {
      {"3", "", {"A1", "A3", "A4"}},
      {" 1 ", "", {"A1", "A2"}},
      {"", "descr a3", {"A3"}},  // any column, upper-cased
      {"3", "a1", {"A1"}},
      {"1", "a4", {}},
      {"", "", {"A1", "A2", "A1", "A3", "A4"}},
  };
  for (const Caso& c : casi) {
    f.Edit_Cerca1.Text = c.sessione;
    f.Edit_Cerca2.Text = c.testo;
    f.Button_Cerca.Click();
    EXPECT_EQ(Colonna(f.StringGrid1_Vis, stCodice), c.codici) << c.sessione << "/" << c.testo;
  }
  f.Edit_Cerca1.Text = "3";
  f.Button_Cerca.Click();
  f.Button_Tutti.Click();
  EXPECT_EQ(Colonna(f.StringGrid1_Vis, stCodice).size(), 5u);
  // A click on a row puts its session into the first search field.
  f.StringGrid1_Vis.Row = 4;
  f.StringGrid1_Vis.Click();
  EXPECT_EQ(std::string(f.Edit_Cerca1.Text), "3");
}

// The caller's grid: rows of code and description from row 1, 18 columns.
void RigheDettaglioStorico(TStringGrid& g, int righe, int usate) {
  g.ColCount = 18;
  g.RowCount = righe;
  for (int r = 1; r < righe; ++r) g.Cells(0, r) = std::to_string(r);
  for (int r = 1; r <= usate; ++r) {
    g.Cells(1, r) = "X" + std::to_string(r);
    g.Cells(2, r) = "riga " + std::to_string(r);
  }
}

TEST_F(DttStoTest, AddWritesAfterTheLastFilledRowAndReplaceEmptiesFirst) {
  TreSalvataggi();
  TFormDttSto f;
  f.Carica(CreaNomeFileDoc("DSV", false), 1, true);
  const TStringGrid& s = f.StringGrid1_Vis;
  {
    TStringGrid g;
    RigheDettaglioStorico(g, 20, 5);
    g.Cells(2, 4) = "";  // a row with only a code still counts as filled
    ScriviStoricoInGriglia(s, f.UltimaRigaVisibile(), g, false);
    EXPECT_EQ(g.Cells(1, 5), "X5");
    for (int r = 6; r <= 10; ++r) {
      for (int c = stCodice; c <= stCosto; ++c) EXPECT_EQ(g.Cells(c - 1, r), s.Cells(c, r - 5)) << c << "," << r;
      EXPECT_EQ(g.Cells(17, r), s.Cells(stDistinta, r - 5));
      EXPECT_EQ(g.Cells(15, r), "");  // the copy mark and colour columns stay untouched
    }
    EXPECT_EQ(g.Cells(1, 11), "");
  }
  {
    TStringGrid g;
    RigheDettaglioStorico(g, 20, 9);
    ScriviStoricoInGriglia(s, f.UltimaRigaVisibile(), g, true);
    EXPECT_EQ(g.Cells(1, 1), "A1");
    EXPECT_EQ(g.Cells(1, 5), "A4");
    for (int r = 6; r <= 9; ++r) EXPECT_EQ(std::string(g.Cells(1, r)) + std::string(g.Cells(2, r)), "") << r;
    EXPECT_EQ(g.Cells(0, 7), "7");  // row numbers stay
  }
  {
    // A full grid grows by 100 rows, numbered.
    TStringGrid g;
    RigheDettaglioStorico(g, 6, 4);
    ScriviStoricoInGriglia(s, f.UltimaRigaVisibile(), g, false);
    EXPECT_EQ(g.RowCount, 106);
    EXPECT_EQ(g.Cells(1, 9), "A4");
    EXPECT_EQ(g.Cells(0, 9), "9");
  }
}

TEST_F(DttStoTest, ChoiceOfTheWindowDecidesWhatTheCallerGets) {
  TreSalvataggi();
  struct Caso {
    const char* pulsante;
    uint8_t esito;
    const char* riga6;
  } casi[] = {{"Aggiungi", 1, "A1"}, {"Sostituisci", 1, ""}, {"Chiudi", 0, ""}};
  for (const Caso& c : casi) {
    qortest::Script<TFormDttSto>([&](TFormDttSto& f) {
      // Only session 3 goes back.
      f.Edit_Cerca1.Text = "3";
      f.Button_Cerca.Click();
      if (std::string(c.pulsante) == "Aggiungi") f.Button_Aggiungi.Click();
      if (std::string(c.pulsante) == "Sostituisci") f.Button_Sostituisci.Click();
      if (std::string(c.pulsante) == "Chiudi") f.Button_Chiudi.Click();
    });
    TStringGrid g;
    RigheDettaglioStorico(g, 20, 5);
    EXPECT_EQ(ApriStoricoDettaglio(g, 1, 1), c.esito) << c.pulsante;
    EXPECT_EQ(g.Cells(1, 6), c.riga6) << c.pulsante;
    if (std::string(c.pulsante) == "Sostituisci") {
      EXPECT_EQ(g.Cells(1, 1), "A1");
      EXPECT_EQ(g.Cells(1, 3), "A4");
      EXPECT_EQ(g.Cells(1, 4), "");
    }
    if (std::string(c.pulsante) == "Chiudi") EXPECT_EQ(g.Cells(1, 5), "X5");
  }
}

TEST_F(DttStoTest, NeverSavedDocumentHasNoHistoryAndReplaceEmptiesTheGrid) {
  for (bool conFile : {false, true}) {
    if (conFile) Salva(2, {{"B1", 1, 1, 1}});
    qortest::Script<TFormDttSto>([](TFormDttSto& f) {
      EXPECT_EQ(f.RigheLette, 0);
      EXPECT_EQ(f.UltimaRigaVisibile(), 0);
      f.Button_Sostituisci.Click();
    });
    TStringGrid g;
    RigheDettaglioStorico(g, 20, 5);
    EXPECT_EQ(ApriStoricoDettaglio(g, 9, 1), 1) << conFile;
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(std::string(g.Cells(1, r)) + std::string(g.Cells(2, r)), "") << r;
  }
}

class DttStoDettaglioTest : public DttStoTest {
 protected:
  void SetUp() override {
    DttStoTest::SetUp();
    CreaFinestraDettaglio();
    AzzeraStatoDettaglio();
  }
  void TearDown() override {
    LiberaFinestraDettaglio();
    DttStoTest::TearDown();
  }
  static std::vector<std::string> CodiciRighe() {
    std::vector<std::string> v;
    for (const RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) v.push_back(r->Riga.Codice);
    return v;
  }
};

TEST_F(DttStoDettaglioTest, MenuCommandPutsRowsBackIntoTheLinesOnlyWhenTheDocumentMayChange) {
  TreSalvataggi();
  for (bool modificabile : {true, false}) {
    TFormMfat3& d = *FinestraDettaglio();
    d.JvSg.ClearCells();
    RigheDettaglioStorico(d.JvSg, d.JvSg.RowCount, 1);
    d.JvSg.Cells(colQuantita, 1) = "1";
    StatoTestata.DocumentoModificabile = modificabile;
    StatoTestata.DocumentoVariato = false;
    DocAttivo.NumDocAttivo = 1;
    qortest::Script<TFormDttSto>([](TFormDttSto& f) {
      f.Edit_Cerca1.Text = "1";
      f.Button_Cerca.Click();
      f.Button_Aggiungi.Click();
    });
    TMenuItem* voce = d.MainMenu1.Items.Find("Articoli")->Find("Visualizza lo Storico del Dettaglio");
    ASSERT_NE(voce, nullptr);
    voce->Click();
    EXPECT_EQ(ModalDriver::ShownOf("TFormDttSto").size(), 1u);
    ModalDriver::Reset();
    if (modificabile) {
      EXPECT_EQ(CodiciRighe(), (std::vector<std::string>{"X1", "A1", "A2"}));
      EXPECT_EQ(d.JvSg.Cells(colCodice, 3), "A2");
      EXPECT_TRUE(StatoTestata.DocumentoVariato);
    } else {
      EXPECT_EQ(CodiciRighe(), (std::vector<std::string>{"X1"}));
      EXPECT_EQ(d.JvSg.Cells(colCodice, 2), "");
      EXPECT_FALSE(StatoTestata.DocumentoVariato);
    }
  }
}

}  // namespace
