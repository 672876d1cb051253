// The window "Analisi Fatturato": driven through its controls, its rules, the automatic title,
// the printout and the "~07" configurations.
#include "statistics/qoStatFattForm.h"

#include <gtest/gtest.h>

#include "archive/qoDocFile.h"
#include "archive/qoParUltContab.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qoServStampa.h"
#include "common/qoTestoTemp.h"
#include "common/qolibDate.h"
#include "masterdata/qoCateg.h"
#include "platform/os/QorFile.h"
#include "statistics/qoAnalisi.h"
#include "masterdata/qoRicerForm.h"
#include "support/ArchivioProva.h"
#include "support/Finestre.h"
#include "support/GraficoAnnoSolare.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace {

class FinestraFatturato : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = dati;
    DocAttivo.TipoDocAttivo = 1;
    Bollettari[LeggiIndiceTipoDoc()].BollettarioUnicoOk = true;
    ImpostaBollettario(0);
  }
  static void Fattura(int32_t numero, int g, int m, int a, double v, const std::string& nome, int catA = 0) {
    DocAttivo.AnnoLavoro = a;
    DocAttivo.NumDocAttivo = numero;
    AzzeraChiave();
    AzzeraTestata();
    TestataDoc.CodiceDestinatario = ChiaveDoc.CodiceDestinatario = numero;
    TestataDoc.GiornoDoc = static_cast<uint16_t>(g);
    TestataDoc.MeseDoc = static_cast<uint16_t>(m);
    TestataDoc.AnnoDoc = static_cast<uint16_t>(a);
    TestataDoc.NomeDestinatario = nome;
    TestataDoc.Citta = "ROMA";
    TestataDoc.TotaleImponibile = v;
    TestataDoc.CategoriaA = catA;
    SvuotaRighe();
    ASSERT_TRUE(SalvaDocumento(true));
    AggiornaUltimoNumero();
  }
  static void Periodo(TFormvStatisFatt& f, int g1, int m1, int a1, int g2, int m2, int a2) {
    f.DateTimePicker1.Date = CodificaData(g1, m1, a1);
    f.DateTimePicker2.Date = CodificaData(g2, m2, a2);
  }
  static std::vector<std::string> Colonna(const TFormvStatisFatt& f, int c) {
    std::vector<std::string> v;
    for (int r = 0; r < f.JvSg.RowCount && r < 6; ++r) v.push_back(f.JvSg.Cells(c, r));
    return v;
  }
};

TEST_F(FinestraFatturato, ElaboraFillsTheGridAndBadInputLeavesIt) {
  Fattura(1, 10, 2, 2024, 100, "ROSSI");
  Fattura(2, 12, 2, 2024, 50, "ROSSI");
  Fattura(3, 10, 4, 2024, 20, "VERDI", 12);
  bool visto = false;
  qortest::Script<TFormvStatisFatt>([&](TFormvStatisFatt& f) {
    visto = true;
    EXPECT_EQ(f.Caption, "Analisi");
    EXPECT_EQ(f.ComboBox8.Text, std::string("07 Mese"));
    EXPECT_EQ(f.ComboBox9.Text, std::string("tutti"));
    EXPECT_EQ(f.JvSg.Cells(1, 0), "Valore");
    Periodo(f, 1, 1, 2024, 31, 12, 2024);
    f.BitBtn3.Click();
    const std::string periodo = "dal " + FormattaData(1, 1, 2024) + " al " + FormattaData(31, 12, 2024);
    EXPECT_EQ(f.Caption, "Analisi " + periodo);
    EXPECT_EQ(f.Edit2.Text, "Totale imponibile doc. Mese " + periodo);
    EXPECT_EQ(Colonna(f, 0), (std::vector<std::string>{"Mese", "Feb.2024", "Apr.2024", "-   Totale", "", ""}));
    EXPECT_EQ(f.JvSg.Cells(1, 0), "Totale imponibile doc.");
    EXPECT_EQ(f.Label16.Caption, "2");
    EXPECT_EQ(f.Label4.Caption, "3");
    // Bad input: an item of the category list that is no number, then reversed dates.
    f.PageControl1.ActivePage = &f.TabSheet4;
    f.RadioButton17.Click();
    f.Edit12.Text = "12,x";
    f.BitBtn3.Click();
    EXPECT_NE(qortest::Domande().back().find("12,x"), std::string::npos);
    EXPECT_EQ(Colonna(f, 0), (std::vector<std::string>{"Mese", "Feb.2024", "Apr.2024", "-   Totale", "", ""}));
    f.Edit12.Text = "12";
    Periodo(f, 1, 1, 2024, 1, 1, 2023);
    f.BitBtn3.Click();
    EXPECT_NE(qortest::Domande().back().find("Intervallo errato"), std::string::npos);
    EXPECT_EQ(Colonna(f, 0), (std::vector<std::string>{"Mese", "Feb.2024", "Apr.2024", "-   Totale", "", ""}));
    Periodo(f, 1, 1, 2024, 31, 12, 2024);
    f.BitBtn3.Click();
    EXPECT_EQ(Colonna(f, 0), (std::vector<std::string>{"Mese", "Apr.2024", "-   Totale", "", "", ""}));
    // Document count by client: labels are the clients' internal codes without an archive.
    f.RadioGroup1.ItemIndex = ufNumeroDoc;
    f.RadioGroup1.Click();
    EXPECT_FALSE(f.RadioGroup2.Enabled);
    f.RadioButton15.Click();
    f.ComboBox8.ItemIndex = 0;  // "01 Città"
    f.BitBtn3.Click();
    EXPECT_EQ(Colonna(f, 0), (std::vector<std::string>{"Città", "ROMA", "-   Totale", "", "", ""}));
    EXPECT_EQ(f.JvSg.Cells(1, 1), "3");
    EXPECT_EQ(f.JvSg.Cells(1, 0), "Totale N. doc. emessi");
    f.BitBtn2.Click();
  });
  ApriAnalisiFatturato(1);
  EXPECT_TRUE(visto);
  EXPECT_TRUE(StatoFatturato.Lista.empty());  // freed at closing
}

// A multiple bar chart by month over a period that starts in November (or in October, whose empty
// month is dropped from the grid): each series is one calendar year, November and December in
// "2025", January in "2026".
TEST_F(FinestraFatturato, MultipleChartByMonthKeepsEachSeriesToItsYear) {
  Fattura(1, 10, 11, 2025, 250, "ROSSI");
  Fattura(2, 10, 12, 2025, 500, "ROSSI");
  Fattura(3, 10, 1, 2026, 1000, "VERDI");
  struct Caso {
    int giorno, mese;  // the start of the period, to 31/01/2026
  } casi[] = {{1, 11}, {1, 10}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::to_string(c.mese));
    bool grafico = false;
    qortest::ScriptGraficoNovembreGennaio(grafico);
    qortest::Script<TFormvStatisFatt>([&](TFormvStatisFatt& f) {
      Periodo(f, c.giorno, c.mese, 2025, 31, 1, 2026);
      f.BitBtn3.Click();
      EXPECT_EQ(Colonna(f, 0), (std::vector<std::string>{"Mese", "Nov.2025", "Dic.2025", "Gen.2026", "-   Totale", ""}));
      f.Grafico(6);
      f.BitBtn2.Click();
    });
    ApriAnalisiFatturato(1);
    EXPECT_TRUE(grafico);
    ModalDriver::Reset();
  }
}

TEST_F(FinestraFatturato, ControlRules) {
  TFormvStatisFatt f;
  // Value source: "la quantità" only with the lines; item groups only with the lines.
  EXPECT_EQ(f.RadioGroup1.ItemIndex, ufDocumento);
  EXPECT_EQ(f.RadioGroup2.Items.Count(), 2);
  EXPECT_FALSE(f.GroupBox3.Visible);
  EXPECT_TRUE(f.Label9.Visible);
  EXPECT_FALSE(f.Edit1_cod.Visible);
  f.Label9.Click();
  EXPECT_EQ(f.RadioGroup1.ItemIndex, ufDettaglio);
  EXPECT_EQ(f.RadioGroup2.Items.Count(), 3);
  EXPECT_TRUE(f.GroupBox3.Visible && f.GroupBox3.Enabled);
  EXPECT_FALSE(f.Label9.Visible);
  EXPECT_TRUE(f.Edit1_cod.Visible);
  f.RadioGroup2.ItemIndex = cfQuantita;
  f.RadioGroup1.ItemIndex = ufDocumento;
  f.RadioGroup1.Click();
  EXPECT_EQ(f.RadioGroup2.ItemIndex, 0);  // 2 modulo 2
  // Divisor and Lire boxes hide each other; the value box follows the ticked one.
  f.CheckBox10.Click();
  EXPECT_TRUE(f.CheckBox10.Checked);
  EXPECT_FALSE(f.CheckBox_Conv.Visible);
  EXPECT_TRUE(f.Edit_Imp.Visible);
  EXPECT_EQ(f.Edit_Imp.Top, f.CheckBox10.Top - 2);
  f.CheckBox10.Click();
  f.CheckBox_Conv.Click();
  EXPECT_TRUE(f.CheckBox_Conv.Visible);
  EXPECT_EQ(f.Edit_Imp.Top, f.CheckBox_Conv.Top - 2);
  f.CheckBox_Conv.Click();
  EXPECT_FALSE(f.Edit_Imp.Visible);
  // "Somma ai dati precedenti" disables the dates; "crea " shows "utilizza categorie".
  f.CheckBox13.Click();
  EXPECT_FALSE(f.DateTimePicker1.Enabled);
  EXPECT_FALSE(f.DateTimePicker2.Enabled);
  f.CheckBox9.Click();
  EXPECT_FALSE(f.CheckBox14.Visible);
  // Typing in a filter ticks its box, clearing unticks it.
  f.Edit5.Text = "roma";
  EXPECT_TRUE(f.CheckBox23.Checked);
  EXPECT_EQ(f.Edit5.Text, std::string("ROMA"));
  f.Edit5.Text = "  ";
  EXPECT_FALSE(f.CheckBox23.Checked);
  // A category combo only with "una sola cat. ", the list only with "solo le categorie elencate".
  EXPECT_FALSE(f.ComboBox1.Enabled);
  f.RadioButton16.Click();
  EXPECT_TRUE(f.ComboBox1.Enabled);
  EXPECT_FALSE(f.Edit12.Enabled);
  f.RadioButton17.Click();
  EXPECT_TRUE(f.Edit12.Enabled);
  EXPECT_FALSE(f.ComboBox1.Enabled);
}

// The exclusion group's caption and its two hints: "%" at opening; with "Importi" the name of the
// value the window totals, between double quotes.
TEST_F(FinestraFatturato, ExclusionCaptionsNameTheValue) {
  TFormvStatisFatt f;
  struct Atteso {
    std::string gruppo, successive, escludi;
  };
  const auto vede = [&f] {
    return Atteso{f.GroupBox_perc.Caption, f.CheckBox_Escl.Hint, f.BitBtn_Perc.Hint};
  };
  const auto attesi = [](const std::string& chi) {
    return Atteso{" Escludere i risultati con " + chi + " minore di ... ",
                  "Esclude i risultati con " + chi + " minore di \x85 anche nele successive analisi",
                  "Esclude i risultati con " + chi + " minore di \x85 dall'analisi attuale"};
  };
  const auto uguali = [](const Atteso& a, const Atteso& b) {
    EXPECT_EQ(a.gruppo, b.gruppo);
    EXPECT_EQ(a.successive, b.successive);
    EXPECT_EQ(a.escludi, b.escludi);
  };
  uguali(vede(), attesi("%"));
  struct Caso {
    int utilizzo, calcolo;
    const char* nome;
  } casi[] = {
      {ufDocumento, cfTotale, "Totale doc."},
      {ufDettaglio, cfQuantita, "Totale quantit\xE0 dett."},
      {ufNumeroDoc, 0, "Totale N. doc. emessi"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    f.RadioGroup1.ItemIndex = c.utilizzo;
    f.RadioGroup1.Click();
    f.RadioGroup2.ItemIndex = c.calcolo;
    f.RadioButton_Imp.Checked = true;
    f.RadioButton_Imp.Click();
    uguali(vede(), attesi(std::string("\"") + c.nome + "\""));
  }
  f.RadioButton_Perc.Checked = true;
  f.RadioButton_Perc.Click();
  uguali(vede(), attesi("%"));
}

// The searches with a value chosen: the chosen item's code and description, the client's name
// and town go into their boxes.
TEST_F(FinestraFatturato, SearchesWithAValueChosen) {
  RecArchivio* clientiPrima = ArchClienti;
  RecArchivio* articoliPrima = ArchArticoli;
  qortest::ArchivioProva c("CLIENTI", AClienti7, {{"Ragione Sociale", 30, 1}, {"Citta", 20, 4}});
  c.CodiceRecordMinimo().NumeroArchivio(1);
  c.ElementoCampi({"BIANCHI SPA", "TORINO"});
  c.ElementoCampi({"ROSSI SRL", "MILANO"});
  qortest::ArchivioProva a("ARTICOLI", AArticoli78, {{"Codice", 10, 1}, {"Descrizione", 30, 3}});
  a.CodiceRecordMinimo().NumeroArchivio(1);
  a.ElementoCampi({"A1", "Vite"});
  a.ElementoCampi({"B2", "Bullone"});
  ArchClienti = c.InMemoria();
  ArchArticoli = a.InMemoria();
  const auto sceglie = [](int riga) {
    qortest::Script<TFormRicer>([=](TFormRicer& r) {
      r.StringGrid1.SelectCell(2, riga);
      r.InvertiSelezioneRiga(riga);
      r.Button_Ok.Click();
    });
  };
  struct Caso {
    const char* nome;
    TButton TFormvStatisFatt::*bottone;
    TEdit TFormvStatisFatt::*casella;
    int riga;
    const char* atteso;
  } casi[] = {
      {"client's name", &TFormvStatisFatt::JvXPButton1, &TFormvStatisFatt::Edit4, 2, "ROSSI SRL"},
      {"client's town", &TFormvStatisFatt::JvXPButton2, &TFormvStatisFatt::Edit5, 1, "TORINO"},
      {"item's code", &TFormvStatisFatt::SpeedButton1_cod, &TFormvStatisFatt::Edit1_cod, 2, "B2"},
      {"item's description", &TFormvStatisFatt::SpeedButton1_des, &TFormvStatisFatt::Edit1_des, 1, "VITE"},
  };
  {
    TFormvStatisFatt f;
    for (const Caso& k : casi) {
      SCOPED_TRACE(k.nome);
      sceglie(k.riga);
      (f.*k.bottone).OnClick(&(f.*k.bottone));  // the item buttons show with the lines only
      EXPECT_EQ(std::string((f.*k.casella).Text), k.atteso);
    }
  }
  delete ArchClienti;
  delete ArchArticoli;
  ArchClienti = clientiPrima;
  ArchArticoli = articoliPrima;
}

TEST_F(FinestraFatturato, AutomaticTitleWithCodesAndCategories) {
  Categorie.Nomi[0][123] = "Rivenditori";
  TFormvStatisFatt f;
  StatoFatturato.PeriodoAnalisi = "dal X al Y";
  f.TitoloAutomaticoFatturato();
  EXPECT_EQ(f.Edit2.Text, std::string("Totale imponibile doc. Mese dal X al Y"));
  f.CheckBox8.Click();
  EXPECT_EQ(f.Edit2.Text, std::string("Totale imponibile doc. 07 Mese dal X al Y"));
  f.CheckBox8.Click();
  f.CheckBox14.Click();
  f.RadioButton16.Click();
  ASSERT_GT(f.ComboBox1.Items.Count(), 0);
  EXPECT_EQ(f.ComboBox1.Text, std::string("123 Rivenditori"));
  EXPECT_EQ(f.Edit2.Text, std::string("Totale imponibile doc. Analisi x Mese/Rivenditori [Totale imponibile doc.] dal X al Y"));
  f.CheckBox8.Click();
  EXPECT_EQ(f.Edit2.Text,
            std::string("Totale imponibile doc. Analisi x 07 Mese/123 Rivenditori [Totale imponibile doc.] dal X al Y"));
}

// Printout 39: title, the heading line with the counters, columns label, value and "%".
TEST_F(FinestraFatturato, PrintoutCarriesTheCounters) {
  Fattura(1, 10, 2, 2024, 100, "ROSSI");
  StampaTesto.StampaTabellareOk = true;
  ParametriStampaGriglia visti;
  int stampe = 0;
  std::vector<std::string> note;
  StampaGriglia = [&](TStringGrid& g, const ParametriStampaGriglia& p, std::string&) {
    ++stampe;
    visti = p;
    CaricaTestoTemp(NoteIntestazione);
    note = TestoTemp.Righe;
    EXPECT_EQ(static_cast<const TStringGrid&>(g).Cells(0, 2), "-   Totale");
  };
  TFormvStatisFatt f;
  Periodo(f, 1, 1, 2024, 31, 12, 2024);
  f.ElaboraFatturato();
  f.Stampa();
  EXPECT_EQ(stampe, 1);
  EXPECT_EQ(visti.ModoIntestazione, 2);
  EXPECT_EQ(visti.ColonneTesto, (std::set<int>{0, 1, 2}));
  EXPECT_NE(visti.Titolo.find("Analisi Totale imponibile doc."), std::string::npos);
  EXPECT_EQ(note, (std::vector<std::string>{"Clienti: 1  Movimenti: 1"}));
}

TEST_F(FinestraFatturato, ConfigurationRoundTrip) {
  const std::string nome = dir + "prova~07";
  {
    TFormvStatisFatt f;
    Periodo(f, 5, 3, 2023, 6, 4, 2024);
    f.CheckBox13.Click();
    f.ComboBox8.ItemIndex = 10;
    f.ComboBox9.ItemIndex = 0;
    f.RadioButton20.Click();
    f.Edit13.Text = " 01 03 ";
    f.Edit4.Text = "ROSSI";
    f.RadioGroup1.ItemIndex = ufDettaglio;
    f.RadioGroup1.Click();
    f.RadioGroup2.ItemIndex = cfQuantita;
    f.SpinEdit_g1.Value = 7;
    f.SpinEdit2.Value = 9;
    f.CheckBox_Escl.Checked = true;
    f.Edit_Perc.Text = "5";
    ASSERT_TRUE(f.SalvaConfigurazioneFatturato(nome));
  }
  const std::vector<std::string> righe = qortest::ReadLines(nome);
  ASSERT_EQ(righe.size(), 149u);
  EXPECT_EQ(righe[148], "ScNfilVx9Ukj");
  for (size_t i = 88; i < 148; ++i) EXPECT_EQ(righe[i], "");
  EXPECT_EQ(righe[7], "1");   // CheckBox13
  EXPECT_EQ(righe[29], "");   // no series list for a single-series kind
  EXPECT_EQ(righe[37], "10"); // ComboBox8
  EXPECT_EQ(righe[38], "0");  // ComboBox9
  EXPECT_EQ(righe[39], std::to_string(static_cast<long long>(CodificaData(5, 3, 2023))));
  EXPECT_EQ(righe[47], "01 03");  // Edit13 trimmed
  EXPECT_EQ(righe[66], "1");      // RadioButton20
  EXPECT_EQ(righe[77], "0");      // RadioGroup1
  EXPECT_EQ(righe[78], "2");      // RadioGroup2
  EXPECT_EQ(righe[82], "7");      // SpinEdit_g1
  EXPECT_EQ(righe[87], "9");      // SpinEdit2
  TFormvStatisFatt g;
  g.CaricaConfigurazioneFatturato(nome);
  EXPECT_TRUE(g.CheckBox13.Checked);
  EXPECT_FALSE(g.DateTimePicker1.Enabled);
  EXPECT_EQ(static_cast<long long>(g.DateTimePicker2.Date), static_cast<long long>(CodificaData(6, 4, 2024)));
  EXPECT_EQ(g.ComboBox8.ItemIndex, 10);
  EXPECT_EQ(g.ComboBox9.ItemIndex, 0);
  EXPECT_TRUE(g.RadioButton20.Checked);
  EXPECT_TRUE(g.Edit13.Enabled);
  EXPECT_EQ(g.Edit13.Text, std::string("01 03"));
  EXPECT_TRUE(g.CheckBox22.Checked);
  EXPECT_EQ(g.RadioGroup1.ItemIndex, ufDettaglio);
  EXPECT_EQ(g.RadioGroup2.ItemIndex, cfQuantita);
  EXPECT_EQ(g.SpinEdit_g1.Value, 7);
  EXPECT_EQ(g.SpinEdit2.Value, 9);
  EXPECT_FALSE(g.CheckBox_Escl.Checked);  // the exclusion group is not stored
  EXPECT_EQ(g.Edit_Perc.Text, std::string(""));
  // A file that cannot be created: an Italian error naming it, nothing left behind.
  EXPECT_FALSE(g.SalvaConfigurazioneFatturato(dir + "manca/prova~07"));
  EXPECT_NE(qortest::Domande().back().find("manca/prova~07"), std::string::npos);
}

// A save killed at any of its writes, or cut short by a full disk, leaves the previous
// configuration whole: never a half-written file that would load as zeros.
TEST_F(FinestraFatturato, ConfigurationSaveKilledOrOnAFullDiskKeepsTheOldFile) {
  const std::string nome = dir + "prova~07";
  TFormvStatisFatt f;
  f.SpinEdit2.Value = 9;
  ASSERT_TRUE(f.SalvaConfigurazioneFatturato(nome));
  const std::string prima = qortest::ReadFileBytes(nome);
  f.SpinEdit2.Value = 4;
  f.Edit2.Text = std::string(3000, 'x');  // a file of several writes
  ASSERT_TRUE(f.SalvaConfigurazioneFatturato(dir + "atteso~07"));
  const std::string atteso = qortest::ReadFileBytes(dir + "atteso~07");
  bool ucciso = true;
  for (int n = 1; ucciso && n < 200; ++n) {
    ucciso = qortest::UccidiAllaChiamata([&] { return f.SalvaConfigurazioneFatturato(nome) ? 0 : 1; }, n);
    const std::string dopo = qortest::ReadFileBytes(nome);
    // The old file whole until the new one is put in its place, then the new one whole.
    if (ucciso) EXPECT_TRUE(dopo == prima || dopo == atteso) << "ucciso alla chiamata " << n;
  }
  const std::string nuovo = qortest::ReadFileBytes(nome);
  EXPECT_EQ(nuovo, atteso);  // the last child ended its save
  const int esito = qortest::EsitoInFiglio([&] {
    qortest::LimitaDimensioneFile(static_cast<int64_t>(nuovo.size()) + 100);
    f.Edit2.Text = std::string(6000, 'y');
    return f.SalvaConfigurazioneFatturato(nome) ? 0 : 1;
  });
  EXPECT_EQ(esito, 1);
  EXPECT_EQ(qortest::ReadFileBytes(nome), nuovo);
}

}  // namespace

namespace qoStatFattForm_test_ridisponi {

// A wider window gives the selection groups the room: a quarter of the page each on "Prodotti" (the
// last takes the rest), a third of what the captions leave on "Clienti"; none overlaps its neighbour.
TEST_F(FinestraFatturato, SelectionGroupsFollowTheWindowWidth) {
  TFormvStatisFatt f;
  for (int larghezza : {800, 1200}) {
    f.Width = larghezza;
    f.OnResize(&f);
    const int pagina3 = f.GroupBox3.Parent()->ClientWidth();
    EXPECT_NEAR(f.GroupBox3.Width, pagina3 / 4 - 4, 1) << larghezza;
    EXPECT_EQ(f.GroupBox6.Left + f.GroupBox6.Width, pagina3 - 4) << larghezza;
    EXPECT_LE(f.GroupBox5.Left + f.GroupBox5.Width, f.GroupBox6.Left);
    const int pagina7 = f.GroupBox7.Parent()->ClientWidth();
    EXPECT_NEAR(f.GroupBox8.Width, (pagina7 - 130) / 3 - 6, 1) << larghezza;
    EXPECT_LE(f.GroupBox7.Left + f.GroupBox7.Width, f.GroupBox8.Left);
    EXPECT_LE(f.GroupBox9.Left + f.GroupBox9.Width, pagina7);
  }
}

}  // namespace qoStatFattForm_test_ridisponi
