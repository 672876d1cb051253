// The master-data field analysis: keys and their cuts, the grid by the number of groups, code-table
// labels, division, the window's run from the search, its charts, printout and "~05" files.
#include "statistics/qoAnagrStat.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoServAnag.h"
#include "archive/qoglArch.h"
#include "common/qoAntSt.h"
#include "common/qoTestoTemp.h"
#include "common/qoServStampa.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Grids.h"
#include "statistics/qoAnagrStatForm.h"
#include "statistics/qoAnalisi.h"
#include "statistics/qoGrafici.h"
#include "support/Accessi.h"
#include "support/ArchivioProva.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace qoAnagrStat_test {

// Fixture that owns one in-memory archive through the raw pointer a. A test builds it with
// Archivio, then either hands it to CalcolaAnalisiArchivio with a bare grid or opens the form on
// it. The archive must outlive any form made from it.
class AnalisiArchivio : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaArchivi = dati;
  }
  void TearDown() override {
    // The archive goes before the base class takes its environment down, and the pointer is
    // cleared so that nothing can delete it twice.
    delete a;
    a = nullptr;
    ArchiviTest::TearDown();
  }
  // A clients archive of a code and a city, every element chosen; fields active in order.
  void Archivio(const std::vector<std::string>& citta, const std::vector<std::string>& codici = {}) {
    // The order of this list fixes the field numbers the tests use: 1 is Nome, 2 is Codice, 3 is
    // Citta.
    qortest::ArchivioProva p("CLIENTI", AClienti7, {{"Nome", 20, 1}, {"Codice", 10, 0}, {"Citta", 20, 4}});
    p.CodiceRecordMinimo();
    // codici may be shorter than citta: the elements past its end get an empty code.
    for (size_t i = 0; i < citta.size(); ++i)
      p.Elemento({"Cliente " + std::to_string(i), i < codici.size() ? codici[i] : "", citta[i]});
    // Tests call this in a loop, so the archive of the previous pass is freed before a new one
    // takes its place. Pointers to its elements are dead from here on.
    delete a;
    a = p.InMemoria();
    // Slot 0 holds how many fields are active, and position i then points to field i. The identity
    // order makes list position and field number agree until a test changes it.
    a->AritaAtt2_0Ana1Ric[0] = a->Arita;
    for (int i = 1; i <= a->Arita; ++i) a->DatiCampi[static_cast<size_t>(i)].CorrDaAttANum21_0Ana1Ric[0] = i;
    // Stands in for a search that chose everything: every element is marked, and PElemtr is set to
    // the first because the count starts from there.
    for (ELEM* e = a->PE; e; e = e->Psucc) e->ValidoSel = true;
    a->PElemtr = a->PE;
  }
  // The data rows as (label, value), up to the total row.
  static std::vector<std::pair<std::string, std::string>> Righe(const TStringGrid& g) {
    std::vector<std::pair<std::string, std::string>> v;
    // ContaRigheAnalisi gives the row number of the total, so with 3 groups it returns 4 and the
    // loop reads rows 1 to 3. Row 0 is the heading.
    const int n = ContaRigheAnalisi(g);
    for (int r = 1; r < n; ++r) v.push_back({g.Cells(0, r), g.Cells(1, r)});
    return v;
  }
  // Expected counts go through the same formatter as the grid's count column, so the comparison
  // does not depend on how numbers are written.
  static std::string N(double x) { return FormattaNumero(1, true, x); }
  RecArchivio* a = nullptr;
};

using R = std::vector<std::pair<std::string, std::string>>;

// Groups come out in the order their first element is met, labelled with that element's whole
// value even when the key is only a part of it. With the first two characters, AB01 and AB02 share
// "AB" and show as "AB01" with 2. With characters 3 to 4, counted from 1 and both included, AB01
// and AC01 share "01".
TEST_F(AnalisiArchivio, KeysGroupByTheWholeFieldOrAPartOfIt) {
  struct Caso {
    const char* nome;
    std::vector<std::string> valori;
    int campo;
    ParametriAnalisiArchivio p;
    R attese;
  } casi[] = {
      {"case ignored", {"Roma", "ROMA   ", "Milano"}, 3, {.IgnoraMaiuscole = true}, {{"Roma", N(2)}, {"Milano", N(1)}}},
      {"case counts", {"Roma", "ROMA   ", "Milano"}, 3, {}, {{"Roma", N(1)}, {"ROMA", N(1)}, {"Milano", N(1)}}},
      {"first two", {"AB01", "AB02", "AC01"}, 2, {.Taglio = tcPrimi, .Primi = 2}, {{"AB01", N(2)}, {"AC01", N(1)}}},
      {"three to four", {"AB01", "AB02", "AC01"}, 2, {.Taglio = tcCompresi, .Da = 3, .A = 4},
       {{"AB01", N(2)}, {"AB02", N(1)}}},
      {"blank values", {"", " ", "Roma"}, 3, {}, {{"", N(2)}, {"Roma", N(1)}}},
  };
  for (Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // Cases on field 2 put their values in the code and fill the city with a constant; the others
    // leave the code empty.
    if (c.campo == 2)
      Archivio(std::vector<std::string>(c.valori.size(), "X"), c.valori);
    else
      Archivio(c.valori);
    c.p.Campo = c.campo;
    TStringGrid g;
    // The result is the number of elements counted, not of groups: each case has three elements,
    // so it is 3 for two groups as well as for three.
    EXPECT_EQ(CalcolaAnalisiArchivio(a, c.p, g), 3);
    EXPECT_EQ(Righe(g), c.attese);
    const int totale = ContaRigheAnalisi(g);
    EXPECT_EQ(g.Cells(0, totale), "-   Totale");
    EXPECT_EQ(g.Cells(1, totale), N(3));
    EXPECT_EQ(g.Cells(0, 0), std::string("Analisi campo: ") + (c.campo == 2 ? "Codice" : "Citta"));
    EXPECT_EQ(g.Cells(1, 0), "Numero");
    EXPECT_EQ(g.Cells(4, 1), "1");
  }
}

// The count runs from PElemtr to the end of the list. The first Roma lies before it and Milano is
// not chosen, so of four elements only the second and the fourth are left.
TEST_F(AnalisiArchivio, OnlyTheChosenElementsFromTheCurrentOneAreCounted) {
  Archivio({"Roma", "Roma", "Milano", "Roma"});
  ELEM* secondo = a->PE->Psucc;
  a->PE->Psucc->Psucc->ValidoSel = false;  // Milano not chosen
  a->PElemtr = secondo;
  TStringGrid g;
  EXPECT_EQ(CalcolaAnalisiArchivio(a, {.Campo = 3}, g), 2);
  EXPECT_EQ(Righe(g), (R{{"Roma", N(2)}}));
  EXPECT_TRUE(a->PE->ValidoSel) << "the search's choice is left as it was";
  // ValidoGrd marks the one element that stands for its group and TotQta holds the group's count.
  // They are kept apart from ValidoSel, which belongs to the search.
  EXPECT_TRUE(secondo->ValidoGrd);
  EXPECT_FALSE(secondo->Psucc->Psucc->ValidoGrd) << "represented by the first of its group";
  EXPECT_EQ(secondo->TotQta, 2);
}

TEST_F(AnalisiArchivio, TheGridHoldsEighteenRowsUpToFifteenGroups) {
  // Heading, 15 groups and total need 17 rows and fit in 18. With 16 groups the grid goes to 22,
  // and with 3 it stays at 18.
  for (auto [gruppi, righe] : {std::pair{15, 18}, {16, 22}, {3, 18}}) {
    SCOPED_TRACE(gruppi);
    std::vector<std::string> v;
    for (int i = 0; i < gruppi; ++i) v.push_back("Citta" + std::to_string(i));
    Archivio(v);
    TStringGrid g;
    g.ColCount = 5;
    g.RowCount = 40;
    // Text left by a longer earlier analysis, below the rows this one needs. The grid must shrink
    // from 40 rows, and the old text must not be taken for a result.
    g.Cells(0, 30) = "vecchio";
    CalcolaAnalisiArchivio(a, {.Campo = 3}, g);
    EXPECT_EQ(g.RowCount, righe);
    EXPECT_EQ(ContaRigheAnalisi(g), gruppi + 1);
  }
}

TEST_F(AnalisiArchivio, CodeTableLabelsAndDivision) {
  // The table file alternates a code and its label, one per line. XX has no entry on purpose: its
  // row shows the bare code, without brackets.
  qortest::WriteFileBytes(dati + "Prov.tab", qortest::JoinLines({"RM", "Roma", "MI", "Milano"}));
  std::vector<std::string> v = {"RM", "RM", "XX"};
  for (int i = 0; i < 7; ++i) v.push_back("MI");
  Archivio(v);
  // The field names its table without the folder or the ".tab" ending.
  a->DatiCampi[3].NFTAB = "Prov";
  TStringGrid g;
  CalcolaAnalisiArchivio(a, {.Campo = 3}, g);
  EXPECT_EQ(Righe(g), (R{{"RM (Roma)", N(2)}, {"XX", N(1)}, {"MI (Milano)", N(7)}}));
  // Divisor 4 over 10 elements: a group of 2 is worth 0.5 and 20 %, the total 2.5 and 100.
  CalcolaAnalisiArchivio(a, {.Campo = 3, .Dividi = true, .Divisore = 4}, g);
  EXPECT_EQ(g.Cells(1, 1), N(0.5));
  EXPECT_EQ(g.Cells(2, 1), FormattaNumero(ParametriSys.FormatoPercentualiNeg, true, 20));
  // Row 4 is the total, after the three groups. The division changes the counts only: the
  // percentages stay shares of the 10 elements.
  EXPECT_EQ(g.Cells(1, 4), N(2.5));
  EXPECT_EQ(g.Cells(2, 4), FormattaNumero(ParametriSys.FormatoPercentualiNeg, true, 100));
  // Divide ticked with the divisor 0: the counts as they are.
  CalcolaAnalisiArchivio(a, {.Campo = 3, .Dividi = true, .Divisore = 0}, g);
  EXPECT_EQ(g.Cells(1, 1), N(2));
}

TEST_F(AnalisiArchivio, FieldListAndTheFieldChosen) {
  Archivio({"Roma"});
  a->DatiCampi[1].CorrDaAttANum21_0Ana1Ric[0] = 3;  // position 1 shows the city
  EXPECT_EQ(VoceCampoAnalisi(a, 1), "01  Citta");
  // The text carries the position, the result is the field number: "01" is looked up in the active
  // order and gives 3 here. Using the position directly would analyse Nome.
  EXPECT_EQ(CampoAnalisiScelto(a, "01  Citta"), 3);
  EXPECT_EQ(CampoAnalisiScelto(a, ""), 0);
  // Position 9 is past the three active fields and gives 0, the same answer as an empty choice.
  EXPECT_EQ(CampoAnalisiScelto(a, "09  Fuori"), 0);
  // No field: the grid is left as it was.
  TStringGrid g;
  g.ColCount = 5;
  g.RowCount = 3;
  g.Cells(0, 1) = "prima";
  EXPECT_EQ(CalcolaAnalisiArchivio(a, {}, g), 0);
  EXPECT_EQ(g.Cells(0, 1), "prima");
}

// ---- the window

TEST_F(AnalisiArchivio, WindowRunsFromTheSearchAndChartsTheMeans) {
  // Three groups with counts 3, 2 and 1, in the order Roma, Milano, Napoli. The chart figures
  // checked at the end come from these.
  Archivio({"Roma", "Milano", "Roma", "Napoli", "Roma", "Milano"});
  std::string titolo;
  // Takes the place of the search window: it places PElemtr on the first element, as the analysis
  // needs, and returns true for a confirmed search.
  ApriRicerca = [&](RecArchivio* x, const std::string& t, bool, bool, bool, bool, bool, bool) {
    titolo = t;
    x->PElemtr = x->PE;
    return true;
  };
  int punti = -1;
  // The script has to be registered before ApriAnalisiArchivio, because it runs while the modal
  // window is open. The -1 in punti shows up at the end if the script never got as far as the
  // chart.
  qortest::Script<TFormAnagrStat>([&](TFormAnagrStat& f) {
    EXPECT_EQ(f.ComboBox1.Items.Count(), 3);
    EXPECT_EQ(f.ComboBox1.ItemIndex, -1);
    EXPECT_TRUE(f.CheckBox9.Checked);
    EXPECT_EQ(f.Cornice.PaginaGuida, "analisi\\analisi_arch_clienti.html");
    f.BitBtn3.Click();
    EXPECT_EQ(f.Edit2.Text, "") << "no field: only the title changes";
    f.ComboBox1.ItemIndex = 2;
    f.BitBtn3.Click();
    EXPECT_EQ(f.Edit2.Text, "Analisi campo: Citta");
    EXPECT_EQ(f.StringGrid1.Cells(0, 0), "Analisi campo: Citta");
    EXPECT_EQ(f.Label13.Caption, LeggiNomeElemento(a) + " analizzati");
    EXPECT_EQ(f.Label4.Caption, "6");
    EXPECT_EQ(ContaRigheAnalisi(f.StringGrid1), 4);
    // "valori medi" as a multiple bar chart: the raw rows, then the running means.
    f.RadioGroup3.ItemIndex = mgValoriMedi;
    // A failed ASSERT here leaves only the lambda, not the test, so the clicks below would be
    // skipped and the checks after the window would fail too.
    ASSERT_TRUE(f.ScriviGraficoArchivio(true));
    punti = f.PuntiPerSerieArchivio();
    // The chart bar: each button opens its own kind of chart.
    for (TToolButton* b : {&f.ToolButton_Barre, &f.ToolButton_Circolare, &f.ToolButton_Lineare,
                           &f.ToolButton_Orizzontale, &f.ToolButton_Volumetrico, &f.ToolButton_Punti,
                           &f.ToolButton_MultiBarre, &f.ToolButton_MultiLinee})
      b->Click();
    f.BitBtn2.Click();
  });
  ApriAnalisiArchivio(a);
  EXPECT_EQ(titolo, LeggiNomeElemento(a) + " da analizzare");
  EXPECT_EQ(ModalDriver::ShownOf("TFormAnagrStat").size(), 1u);
  EXPECT_EQ(punti, 3);
  std::vector<std::string> grafici;
  // The windows are listed in the order they were shown. The prefix keeps the chart forms and
  // drops the analysis form itself, so the list must match the order of the buttons.
  for (const auto& r : ModalDriver::Shown())
    if (r.FormClass.rfind("TFormG", 0) == 0) grafici.push_back(r.FormClass);
  EXPECT_EQ(grafici, (std::vector<std::string>{"TFormGbar", "TFormGcir", "TFormGlin", "TFormGorz", "TFormGvol",
                                               "TFormGpun", "TFormGtot", "TFormGtli"}));
  const auto righe = qortest::ReadLines(PercorsoDatiGrafico());
  ASSERT_EQ(righe.size(), 1u + 12u);
  EXPECT_EQ(righe[1], "Roma");
  EXPECT_EQ(righe[7], "Roma");
  EXPECT_EQ(righe[8], "3");
  EXPECT_EQ(righe[10], "3") << "the mean of 3 and 2, rounded";
}

TEST_F(AnalisiArchivio, AccessAreasAndACancelledSearch) {
  Archivio({"Roma"});
  int ricerche = 0;
  bool conferma = false;
  ApriRicerca = [&](RecArchivio*, const std::string&, bool, bool, bool, bool, bool, bool) {
    ++ricerche;
    return conferma;
  };
  for (int area : {15, 1}) {
    SCOPED_TRACE(area);
    qortest::UtenteConAccesso(area, 'X');
    // Forgets the windows of the previous pass, so that the single refusal counted below belongs
    // to this area.
    ModalDriver::Reset();
    ApriAnalisiArchivio(a);
    // Access is checked before anything else opens: a refused user never reaches the search.
    EXPECT_EQ(ricerche, 0);
    EXPECT_EQ(ModalDriver::ShownOf("TFormDomand").size(), 1u) << "the refusal message";
  }
  qortest::UtenteConAccesso(15, 'N');
  ModalDriver::Reset();
  ApriAnalisiArchivio(a);
  EXPECT_EQ(ricerche, 1);
  EXPECT_TRUE(ModalDriver::ShownOf("TFormAnagrStat").empty()) << "the search was cancelled";
}

TEST_F(AnalisiArchivio, PrintoutSixteenWithTheCountLine) {
  Archivio({"Roma", "Milano", "Roma"});
  StampaTesto.StampaTabellareOk = true;
  ParametriStampaGriglia visti;
  std::string totale;
  std::string piede;
  // The hook copies what it needs, since its arguments are only good during the call, and reads
  // the footer note at the moment the print would use it.
  StampaGriglia = [&](TStringGrid& g, const ParametriStampaGriglia& p, std::string&) {
    visti = p;
    totale = static_cast<const TStringGrid&>(g).Cells(0, p.UltimaRiga);
    piede = qortest::ReadFileBytes(CreaNomeFileNote(NotePiePagina));
  };
  TFormAnagrStat f(a);
  f.ComboBox1.ItemIndex = 2;
  f.BitBtn3.Click();
  f.Stampa();
  EXPECT_EQ(visti.NomeParametri, "Ds_16");
  // Two groups and the total: the last row to print is the total row, 3, not the last row of the
  // grid.
  EXPECT_EQ(visti.UltimaRiga, 3);
  EXPECT_EQ(totale, "-   Totale");
  // "Analisi" appears twice because the printout puts the word before the form's title, which
  // already begins with it.
  EXPECT_NE(visti.Titolo.find("Analisi Analisi campo: Citta"), std::string::npos) << visti.Titolo;
  // The count line goes under the table as its footer note.
  EXPECT_EQ(visti.ModoPiede, 2);
  EXPECT_NE(piede.find(LeggiNomeElemento(a) + " analizzati  3"), std::string::npos) << piede;
}

TEST_F(AnalisiArchivio, ConfigurationRoundTripAndBadNumbers) {
  Archivio({"Roma"});
  const std::string nome = dati + "prova.~05";
  {
    // This form is destroyed before the file is loaded into another one, so the values found there
    // can only come from the file.
    TFormAnagrStat f(a);
    f.CheckBox1.Checked = true;
    f.CheckBox3.Checked = true;
    f.CheckBox9.Checked = false;
    f.ComboBox1.ItemIndex = 2;
    f.Edit2.Text = "Il mio titolo";
    f.Edit3.Text = "4";
    f.RadioGroup1.ItemIndex = tcCompresi;
    f.RadioGroup3.ItemIndex = 4;
    f.RadioGroup5.ItemIndex = 1;
    f.SpinEdit1.Value = 12;
    f.SpinEdit2.Value = 5;
    f.SpinEdit3.Value = 2;
    f.SpinEdit4.Value = 3;
    f.SpinEdit5.Value = 4;
    ASSERT_TRUE(f.SalvaConfigurazione(nome));
  }
  auto righe = qortest::ReadLines(nome);
  // 18 lines of settings, 90 empty lines and a closing mark make 109. The place of a line is its
  // meaning, so a setting moved or inserted would misread files already saved.
  ASSERT_EQ(righe.size(), 109u);
  EXPECT_EQ(righe[0], "1");
  EXPECT_EQ(righe[6], "0");
  EXPECT_EQ(righe[7], "2");
  EXPECT_EQ(righe[17], "4");
  for (size_t i = 18; i < 108; ++i) EXPECT_EQ(righe[i], "") << i;
  EXPECT_EQ(righe[108], "ScNfilVx9Ukj");
  {
    TFormAnagrStat g(a);
    g.CaricaConfigurazione(nome);
    EXPECT_TRUE(g.CheckBox1.Checked);
    EXPECT_TRUE(g.CheckBox3.Checked);
    EXPECT_FALSE(g.CheckBox9.Checked);
    EXPECT_EQ(g.ComboBox1.ItemIndex, 2);
    EXPECT_EQ(g.Edit2.Text, "Il mio titolo");
    EXPECT_EQ(g.Edit3.Text, "4");
    EXPECT_EQ(g.RadioGroup1.ItemIndex, tcCompresi);
    EXPECT_EQ(g.RadioGroup3.ItemIndex, 4);
    // Loading must also bring the controls up to date with the chosen cut, not just set the radio
    // button.
    EXPECT_TRUE(g.SpinEdit2.Visible);
    EXPECT_EQ(g.RadioGroup5.ItemIndex, 1);
    EXPECT_EQ(g.SpinEdit1.Value, 12);
    EXPECT_EQ(g.SpinEdit5.Value, 4);
    EXPECT_TRUE(qortest::Domande().empty());
  }
  // A field index past the list is kept within it; a word where a number stands gives 0 and the
  // message naming the file.
  righe[7] = "9";
  righe[13] = "dodici";
  ASSERT_TRUE(WriteWholeFile(nome, qortest::JoinLines(righe)));
  TFormAnagrStat g(a);
  g.CaricaConfigurazione(nome);
  EXPECT_EQ(g.ComboBox1.ItemIndex, 2);
  EXPECT_EQ(g.SpinEdit1.Value, 0);
  ASSERT_EQ(qortest::Domande().size(), 1u);
  EXPECT_NE(qortest::Domande()[0].find("Dati numerici errati in: " + nome), std::string::npos) << qortest::Domande()[0];
}

// "Elabora" stores the three preferences; a divisor that is not a number is named and divides nothing.
TEST_F(AnalisiArchivio, ADivisorThatIsNoNumberDividesNothing) {
  Archivio({"Roma", "Milano", "Roma", "Roma"});
  TFormAnagrStat f(a);
  f.ComboBox1.ItemIndex = 2;
  f.CheckBox10.Checked = true;
  f.SpinEdit1.Value = 9;
  f.Edit3.Text = "due";
  f.BitBtn3.Click();
  // The analysis goes on after the message: Roma keeps its 3 undivided, and the preferences are
  // stored all the same.
  ASSERT_EQ(qortest::Domande().size(), 1u);
  EXPECT_NE(qortest::Domande()[0].find("Valore numerico errato (due)"), std::string::npos) << qortest::Domande()[0];
  EXPECT_EQ(f.StringGrid1.Cells(1, 1), N(3));
  EXPECT_EQ(UltpStat.pStatVal4, 9);
  EXPECT_TRUE(UltpStat.pStatVal2);
  f.Edit3.Text = "2";
  f.BitBtn3.Click();
  // With a valid divisor the same button gives 3 / 2 = 1.5, and the divisor reaches the stored
  // preferences.
  EXPECT_EQ(f.StringGrid1.Cells(1, 1), N(1.5));
  EXPECT_EQ(UltpStat.pStatVal1, 2);
}

TEST_F(AnalisiArchivio, AConfigurationThatCannotBeWrittenIsNamed) {
  Archivio({"Roma"});
  // The folder "manca" does not exist and saving does not create it, so the file cannot be opened
  // for writing.
  const std::string nome = dati + "manca/prova.~05";
  TFormAnagrStat f(a);
  EXPECT_FALSE(f.SalvaConfigurazione(nome));
  ASSERT_EQ(qortest::Domande().size(), 1u);
  EXPECT_NE(qortest::Domande()[0].find(nome), std::string::npos);
}

}  // namespace qoAnagrStat_test
