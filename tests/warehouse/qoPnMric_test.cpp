// The warehouse journal search driven headless: the period over two journals, the text filters,
// the totals and their averages, the grouping, the running quantity, the sort, the saved
// settings and the edit of one registration from the list.
#include <gtest/gtest.h>

#include "archive/qoParSys.h"
#include "archive/qoglPnoM.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoImpost.h"
#include "common/qoServStampa.h"
#include "common/qoTestoTemp.h"
#include "common/qolibDate.h"
#include "common/qolibPath.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"
#include "warehouse/qoPnMmod.h"
#include "warehouse/qoPnMmodForm.h"
#include "warehouse/qoPnMric.h"
#include "warehouse/qoPnMricForm.h"
#include "warehouse/qoPnotaM.h"

namespace qoPnMricTest {

struct Mov {
  int Tipo;
  int Giorno, Mese, Anno;
  const char* Codice;
  double Qta, Prezzo = 0, Costo = 0;
  const char* Nome = "";
};

class PnMricTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaPnotaMag = dati;
    DataOggi = {15, 6, 2025};
  }
  void TearDown() override {
    LiberaFinestraAttesa();
    ArchiviTest::TearDown();
  }
  static void Scrivi(std::initializer_list<Mov> movimenti) {
    for (const Mov& v : movimenti) {
      RecMovMag m;
      m.TipoMov = static_cast<uint16_t>(v.Tipo);
      m.Giorno = static_cast<uint16_t>(v.Giorno), m.Mese = static_cast<uint16_t>(v.Mese);
      m.Anno = static_cast<uint16_t>(v.Anno);
      m.CodArt = v.Codice;
      m.DescrArt = std::string("Articolo ") + v.Codice;
      m.Qta = v.Qta, m.Importo = v.Prezzo, m.Costo = v.Costo;
      m.Nominativo = v.Nome;
      ASSERT_TRUE(ScriviMovimentoMag(m, false));
    }
  }
  // The window as its opening leaves it, on a period.
  static void Prepara(TFormPnMric& f, TDateTime da, TDateTime a) {
    ImpostaFinestraRicerca(f);
    ImpostaFiltriRicerca(f);
    f.DateTimePicker1.Date = da;
    f.DateTimePicker2.Date = a;
  }
  static std::vector<std::string> Colonna(const TFormPnMric& f, int c) {
    std::vector<std::string> v;
    for (int r = 1; r <= f.Trovate; ++r) v.push_back(f.JvSg.Cells(c, r));
    return v;
  }
  static void Filtro(TFormPnMric& f, int i, int colonna, const std::string& testo, bool inizia, bool contiene,
                     bool non) {
    f.CasellaFiltro(i)->Checked = true;
    f.ListaFiltro(i)->ItemIndex = colonna - 2;
    f.TestoFiltro(i)->Text = testo;
    f.IniziaFiltro(i)->Checked = inizia;
    f.ContieneFiltro(i)->Checked = contiene;
    f.NonFiltro(i)->Checked = non;
  }
};

TEST_F(PnMricTest, APeriodOverTheTurnOfTheYearReadsBothJournalsWithinItsDates) {
  Scrivi({{2, 30, 11, 2024, "NOV", 1}, {2, 5, 12, 2024, "DIC24", 1}, {2, 20, 1, 2025, "GEN25", 1}, {2, 10, 12, 2025, "DIC25", 1}});
  TFormPnMric f;
  Prepara(f, EncodeDate(2024, 12, 1), EncodeDate(2025, 1, 31));
  f.BitBtn2.Click();
  EXPECT_EQ(Colonna(f, ColPmCodice), (std::vector<std::string>{"DIC24", "GEN25"}));
  EXPECT_EQ(f.Label_Ris.Caption, "Trovate 2 reg.");
  EXPECT_TRUE(f.BitBtn4.Enabled);
  // End before start: the error, and nothing found.
  f.DateTimePicker2.Date = EncodeDate(2024, 11, 1);
  f.BitBtn2.Click();
  EXPECT_EQ(f.Trovate, 0);
  EXPECT_EQ(f.Label_Ris.Caption, "Nessuna registrazione trovata");
  EXPECT_NE(ModalDriver::ShownOf("TFormDomand").back().Text.find("Intervallo errato"), std::string::npos);
  f.DateTimePicker1.Date = EncodeDate(2024, 11, 30);
  f.DateTimePicker2.Date = EncodeDate(2024, 11, 30);
  f.BitBtn2.Click();
  EXPECT_EQ(f.Label_Ris.Caption, "Trovata una sola registrazione.");
}

TEST_F(PnMricTest, TextFiltersAndKinds) {
  Scrivi({{1, 2, 3, 2025, "ABC", 1, 0, 1, "ROSSI SPA"},
          {1, 3, 3, 2025, "XABC", 1, 0, 1, "BIANCHI"},
          {4, 4, 3, 2025, "AB", 1, 2, 1, "ROSSI MARIO"},
          {0, 5, 3, 2025, "ZZZ", 1, 0, 1},
          {6, 6, 3, 2025, "ABC", 1, 0, 1}});
  struct Caso {
    int colonna;
    const char* testo;
    bool inizia, contiene, non;
    std::vector<std::string> codici;
  };
  const Caso casi[] = {
      {ColPmCodice, "abc", false, false, false, {"ABC", "ABC"}},
      {ColPmCodice, "ABC", false, true, false, {"ABC", "XABC", "ABC"}},
      {ColPmCodice, "AB", true, false, false, {"ABC", "AB", "ABC"}},
      {ColPmCodice, "AB", true, true, false, {"ABC", "AB", "ABC"}},
      {ColPmCodice, "ABC", false, true, true, {"AB", "ZZZ"}},
      {ColPmNome, "ROSSI", false, true, false, {"ABC", "AB"}},
      // "Mov" compares the kind number: "1" is kind 1 only in the journal.
      {ColPmTipo, "1", false, true, false, {"ABC", "XABC"}},
      {ColPmTipo, "4", false, false, false, {"AB"}},
  };
  for (const Caso& c : casi) {
    TFormPnMric f;
    Prepara(f, EncodeDate(2025, 1, 1), EncodeDate(2025, 12, 31));
    Filtro(f, 0, c.colonna, c.testo, c.inizia, c.contiene, c.non);
    f.BitBtn2.Click();
    EXPECT_EQ(Colonna(f, ColPmCodice), c.codici) << c.testo << " " << c.inizia << c.contiene << c.non;
  }
  // Kind boxes: without "tutti" only the ticked kinds; the production box hidden follows "tutti".
  TFormPnMric f;
  Prepara(f, EncodeDate(2025, 1, 1), EncodeDate(2025, 12, 31));
  f.CheckBox_ttAcqu.Checked = false;
  f.CheckBox3.Checked = false;  // kind 1
  f.CheckBox22.Checked = false;  // kind 6
  f.BitBtn2.Click();
  EXPECT_EQ(Colonna(f, ColPmCodice), (std::vector<std::string>{"AB", "ZZZ"}));
  // "Solo importi <> 0": the load of cost 0... none here; the sale of price 2 stays.
  f.CheckBox_idz.Checked = true;
  f.BitBtn2.Click();
  EXPECT_EQ(Colonna(f, ColPmCodice), (std::vector<std::string>{"AB", "ZZZ"}));
}

TEST_F(PnMricTest, TotalsMarginAndItsAverages) {
  Scrivi({{0, 1, 3, 2025, "A", 4, 0, 6}, {4, 7, 3, 2025, "A", 2, 10, 6}});
  TFormPnMric f;
  Prepara(f, EncodeDate(2025, 3, 1), EncodeDate(2025, 3, 31));
  f.BitBtn2.Click();
  EXPECT_EQ(f.StringGrid_Car.Cells(1, 1), "4");
  EXPECT_EQ(f.StringGrid_Ven.Cells(1, 2), "2");
  EXPECT_EQ(f.StringGrid_Ven.Cells(2, 2), "20,00");
  EXPECT_EQ(f.StringGrid_Tot.Cells(1, 3), "2");
  EXPECT_EQ(f.StringGrid_Tot.Cells(3, 3), "(Utile 8,00)");
  // Margin 8 on sales of 20 is 40 %; over cost 12 the mark-up is 66,67 %; found from 1 to 7 March.
  EXPECT_EQ(f.Label_Utile.Caption, "Utile 8,00   40,0%   nel periodo 01/03/2025-07/03/2025 in 7 gg");
  EXPECT_EQ(f.Label_Medio.Caption,
            "Utile Medio:      giornaliero 1,14      settimanale 8,00      mensile 34,29");
  EXPECT_EQ(f.Label_Ricarico.Caption, "Ricarico Medio 66,67 %");
  // The sale's row carries amount, cost and margin; a totals row follows.
  EXPECT_EQ(f.JvSg.Cells(ColRicImporto, 2), "20,00");
  EXPECT_EQ(f.JvSg.Cells(ColRicUtile, 2), "8,00");
  EXPECT_EQ(f.JvSg.Cells(ColRicImporto, 1), "");
  EXPECT_EQ(f.JvSg.Cells(ColPmNumero, 3), "-");
  EXPECT_EQ(f.JvSg.Cells(ColPmDescr, 3), "- - - T O T A L I - - -");

  // Every movement on the period's last day: the averages run over the whole period.
  TFormPnMric g;
  Prepara(g, EncodeDate(2025, 3, 1), EncodeDate(2025, 3, 7));
  g.Edit1.Text = "";
  g.CheckBox_ttAcqu.Checked = false;
  for (TCheckBox* c : {&g.CheckBox2, &g.CheckBox3, &g.CheckBox4, &g.CheckBox22}) c->Checked = false;
  g.BitBtn2.Click();
  EXPECT_EQ(g.Trovate, 1);
  EXPECT_EQ(g.Label_Utile.Caption, "Utile 8,00   40,0%   nel periodo 01/03/2025-07/03/2025 in 7 gg");
  // Without "Considera l'intervallo..." the dates come from every movement of the period.
  g.CheckBox29.Checked = false;
  g.BitBtn2.Click();
  EXPECT_NE(g.Label_Utile.Caption.find("01/03/2025-07/03/2025"), std::string::npos);
}

TEST_F(PnMricTest, GroupingOnTheCodeWithAndWithoutKindsApart) {
  Scrivi({{2, 1, 3, 2025, "A", 5, 0, 4}, {4, 2, 3, 2025, "A", 2, 10, 4}, {5, 3, 3, 2025, "A", 3, 10, 4},
          {2, 4, 3, 2025, "B", 1, 0, 4}});
  TFormPnMric f;
  Prepara(f, EncodeDate(2025, 3, 1), EncodeDate(2025, 3, 31));
  f.CheckBox21.Checked = true;
  f.ComboBox4.ItemIndex = 0;  // 01 Codice
  f.BitBtn2.Click();
  // Kinds apart: the load, the two sales (kinds 4 and 5 are two rows), and B.
  EXPECT_EQ(Colonna(f, ColPmCodice), (std::vector<std::string>{"A", "A", "A", "B"}));
  EXPECT_EQ(Colonna(f, ColPmQta), (std::vector<std::string>{"5", "2", "3", "1"}));
  EXPECT_EQ(Colonna(f, ColRicImporto), (std::vector<std::string>{"", "20,00", "30,00", ""}));
  EXPECT_FALSE(f.Button_Mod.Enabled);

  // Two sales of one kind join one row: 5 and 5, the amounts on the sales row only.
  TFormPnMric g;
  ArchiviTest::TearDown();
  ArchiviTest::SetUp();
  Cartelle.CartellaPnotaMag = dati;
  DataOggi = {15, 6, 2025};
  Scrivi({{2, 1, 3, 2025, "A", 5, 0, 4}, {4, 2, 3, 2025, "A", 2, 10, 4}, {4, 3, 3, 2025, "A", 3, 10, 4}});
  Prepara(g, EncodeDate(2025, 3, 1), EncodeDate(2025, 3, 31));
  g.CheckBox21.Checked = true;
  g.ComboBox4.ItemIndex = 0;
  g.BitBtn2.Click();
  EXPECT_EQ(Colonna(g, ColPmQta), (std::vector<std::string>{"5", "5"}));
  EXPECT_EQ(Colonna(g, ColRicImporto), (std::vector<std::string>{"", "50,00"}));
  EXPECT_EQ(Colonna(g, ColRicCosto), (std::vector<std::string>{"", "20"}));
  EXPECT_EQ(Colonna(g, ColRicProgr), (std::vector<std::string>{"5", ""}));
  // The joined row's other cells are marked.
  EXPECT_EQ(g.JvSg.Cells(ColPmData, 2), "*");
  g.CheckBox30.Checked = true;
  g.BitBtn2.Click();
  EXPECT_EQ(g.JvSg.Cells(ColPmData, 2), "02/03/2025*");

  // Kinds together: one row of quantity 0; its amounts are the sales' at their stored quantities,
  // whichever movement came first.
  g.CheckBox25.Checked = false;
  g.CheckBox30.Checked = false;
  g.BitBtn2.Click();
  EXPECT_EQ(Colonna(g, ColPmQta), (std::vector<std::string>{""}));
  EXPECT_EQ(Colonna(g, ColRicImporto), (std::vector<std::string>{"50,00"}));
  EXPECT_EQ(Colonna(g, ColRicUtile), (std::vector<std::string>{"30,00"}));
  EXPECT_EQ(Colonna(g, ColRicProgr), (std::vector<std::string>{""}));
  EXPECT_EQ(g.JvSg.Cells(ColRicImporto, 2), "50,00");  // the totals row
  // A grouped search leaves the edit off until the window closes.
  g.CheckBox21.Checked = false;
  g.BitBtn2.Click();
  EXPECT_FALSE(g.Button_Mod.Enabled);
  EXPECT_FALSE(g.Button_Mod.Visible);
}

TEST_F(PnMricTest, SalesFirstInAGroupOfKindsTogetherStillNetTheQuantity) {
  Scrivi({{4, 1, 3, 2025, "A", 2, 10, 4}, {2, 2, 3, 2025, "A", 5, 0, 4}, {1, 3, 3, 2025, "A", 1, 0, 4}});
  TFormPnMric f;
  Prepara(f, EncodeDate(2025, 3, 1), EncodeDate(2025, 3, 31));
  f.CheckBox21.Checked = true;
  f.ComboBox4.ItemIndex = 0;
  f.CheckBox25.Checked = false;
  f.BitBtn2.Click();
  EXPECT_EQ(Colonna(f, ColPmQta), (std::vector<std::string>{"4"}));
  EXPECT_EQ(Colonna(f, ColRicImporto), (std::vector<std::string>{"20,00"}));
  EXPECT_EQ(Colonna(f, ColRicProgr), (std::vector<std::string>{"4"}));
}

TEST_F(PnMricTest, RunningQuantityAndTheSort) {
  Scrivi({{2, 3, 3, 2025, "B", 10}, {4, 1, 3, 2025, "C", 3, 1, 1}, {7, 2, 3, 2025, "A", 2}, {0, 2, 3, 2025, "D", 1}});
  TFormPnMric f;
  Prepara(f, EncodeDate(2025, 3, 1), EncodeDate(2025, 3, 31));
  f.BitBtn2.Click();
  EXPECT_EQ(Colonna(f, ColRicProgr), (std::vector<std::string>{"10", "7", "5", "6"}));
  // On "Data": ascending, rows of one date keep their order; the running quantity follows.
  ASSERT_TRUE(f.JvSg.SelectCell(ColPmData, 1));
  EXPECT_EQ(f.BitBtn8.Caption, FormattaVoceOrdina("Data", 4));
  f.BitBtn8.Click();
  EXPECT_EQ(Colonna(f, ColPmCodice), (std::vector<std::string>{"C", "A", "D", "B"}));
  EXPECT_EQ(Colonna(f, ColRicProgr), (std::vector<std::string>{"-3", "-5", "-4", "6"}));
  // The same column again: descending, equal dates still in their order.
  f.BitBtn8.Click();
  EXPECT_EQ(Colonna(f, ColPmCodice), (std::vector<std::string>{"B", "A", "D", "C"}));
  // Another column keeps the direction; the totals row stays last.
  ASSERT_TRUE(f.JvSg.SelectCell(ColPmCodice, 1));
  f.BitBtn8.Click();
  EXPECT_EQ(Colonna(f, ColPmCodice), (std::vector<std::string>{"D", "C", "B", "A"}));
  EXPECT_EQ(f.JvSg.Cells(ColPmNumero, 5), "-");
}

TEST_F(PnMricTest, SettingsAreSavedAndLoadedBack) {
  TFormPnMric f;
  Prepara(f, EncodeDate(2025, 2, 3), EncodeDate(2025, 4, 5));
  f.CheckBox10.Checked = true;
  f.ComboBox1.ItemIndex = 5;
  f.Edit1.Text = " VITE\t ";
  f.CheckBox21.Checked = true;
  f.ComboBox4.ItemIndex = 9;
  f.SpinEdit4.Value = 77;
  f.CheckBox_ttVend.Checked = false;
  f.CheckBox29.Checked = false;
  const std::string file = dir + "prova.~02";
  SalvaParametriRicerca(f, file);
  const std::vector<std::string> salvati = ValoriParametriRicerca(f);
  ASSERT_EQ(salvati.size(), 47u);
  const std::string testo = qortest::ReadFileBytes(file);
  EXPECT_EQ(testo.substr(testo.size() - 16), "\r\nScNfilVx9Ukj\r\n");
  size_t righe = 0;
  for (char c : testo) righe += c == '\n';
  EXPECT_EQ(righe, 47u + 120u + 1u);
  EXPECT_NE(testo.find("\r\nVITE\r\n"), std::string::npos);

  // Every option changed, then loaded back.
  TFormPnMric g;
  Prepara(g, EncodeDate(2020, 1, 1), EncodeDate(2020, 1, 2));
  ASSERT_TRUE(CaricaParametriRicerca(g, file));
  std::vector<std::string> attesi = salvati;
  attesi[31 + 4 + 2] = "VITE";
  const std::vector<std::string> caricati = ValoriParametriRicerca(g);
  for (size_t i = 0; i < attesi.size(); ++i) EXPECT_EQ(caricati[i], attesi[i]) << "riga " << i + 1;
  EXPECT_TRUE(g.ComboBox4.Visible);

  // A date that does not read: the rest loads, and the error names the file.
  std::string guasto = testo;
  const size_t p = guasto.find(salvati[35]);
  guasto.replace(p, salvati[35].size(), "abc");
  qortest::WriteFileBytes(file, guasto);
  TFormPnMric h;
  Prepara(h, EncodeDate(2020, 1, 1), EncodeDate(2020, 1, 2));
  EXPECT_TRUE(CaricaParametriRicerca(h, file));
  EXPECT_EQ(h.SpinEdit4.Value, 77);
  const std::string ultimo = ModalDriver::ShownOf("TFormDomand").back().Text;
  EXPECT_NE(ultimo.find("Dati numerici errati"), std::string::npos);
  EXPECT_NE(ultimo.find(file), std::string::npos);
  // A missing file loads nothing.
  EXPECT_FALSE(CaricaParametriRicerca(h, dir + "manca.~02"));
}

}  // namespace qoPnMricTest

namespace qoPnMricTest {

TEST_F(PnMricTest, PrintHandsTheGridAndTheTotalsNotesToTheTablePrint) {
  Scrivi({{0, 1, 3, 2025, "A", 4, 0, 6}, {4, 7, 3, 2025, "A", 2, 10, 6}});
  TFormPnMric f;
  Prepara(f, EncodeDate(2025, 3, 1), EncodeDate(2025, 3, 31));
  f.BitBtn2.Click();
  f.CheckListBox1.Checked(ColPmUm) = false;
  f.CheckBox31.Checked = true;
  f.SpinEdit1.Value = 11;
  ParametriStampaGriglia visti;
  std::string piede, flag;
  int carattere = 0;
  StampaGriglia = [&](TStringGrid& g, const ParametriStampaGriglia& p, std::string& flagColonne) {
    visti = p;
    flag = flagColonne;
    carattere = DimensioneCarattereTesto;
    CaricaTestoTemp(NotePiePagina);
    for (const std::string& r : TestoTemp.Righe) piede += r + "\n";
    EXPECT_EQ(g.Cells(ColPmNumero, 3), "-");
  };
  const int prima = DimensioneCarattereTesto;
  f.BitBtn4.Click();
  EXPECT_EQ(visti.UltimaRiga, 4) << "two rows, the totals row and one more";
  EXPECT_EQ(visti.UltimaRigaCornice, 3);
  EXPECT_EQ(visti.ModoIntestazione, 2);
  EXPECT_EQ(visti.ModoPiede, 2);
  EXPECT_EQ(visti.Titolo, FormattaDataStampa() + "Prima Nota Magazzino - Ricerca");
  EXPECT_EQ(flag.substr(0, 8), "SSSSSSNS");
  EXPECT_EQ(carattere, 11);
  EXPECT_EQ(DimensioneCarattereTesto, prima);
  EXPECT_NE(piede.find("Totali: "), std::string::npos);
  EXPECT_NE(piede.find("Utile 8,00"), std::string::npos);
  // The notes files are gone and the ticks come back from the kept flags.
  EXPECT_FALSE(FileExists(CreaNomeFileNote(NotePiePagina)));
  EXPECT_FALSE(f.CheckListBox1.Checked(ColPmUm));
  EXPECT_EQ(StatoPnMric.FlagColonne, flag);
}

}  // namespace qoPnMricTest
