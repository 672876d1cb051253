// The transfer window and the selection window driven headless: proposals on opening, what the
// kinds show, the buttons' enabling, and a run from the window with and without selection.
#include "transfers/qoTrasfD.h"

#include <gtest/gtest.h>

#include <algorithm>
#include "archive/qoArcCar.h"

#include "common/qolibNum.h"

#include "archive/qoParSys.h"

#include "common/qoColori.h"

#include "archive/qoParUltVendite.h"
#include "common/qoDomandForm.h"
#include "common/qoTestoTemp.h"
#include "platform/os/Clock.h"
#include "support/DocumentoProva.h"
#include "support/Finestre.h"
#include "transfers/TrasfProva.h"
#include "transfers/qoTrasfDForm.h"
#include "transfers/qoTrasfR.h"
#include "transfers/qoTrasfRForm.h"

namespace {

class TrasfDTest : public qortest::TrasfTest {
 protected:
  void SetUp() override {
    TrasfTest::SetUp();
    SetClock(EncodeDate(2024, 3, 20));
    DocAttivo.AnnoContabile = 2024;
  }
  void TearDown() override {
    ResetClock();
    TrasfTest::TearDown();
  }
  static std::string Data(const TDateTimePicker& p) {
    int a, m, g;
    DecodeDate(p.Date, a, m, g);
    return FormattaData(g, m, a);
  }
};

TEST_F(TrasfDTest, OpeningProposesSourceDatesAndTheNewDate) {
  struct Caso {
    int anno, mese, giorno, annoContabile;
    std::string da, a, nuova;
  } casi[] = {
      {2024, 3, 10, 2024, "01/02/2024", "29/02/2024", "10/03/2024"},
      {2023, 3, 10, 2023, "01/02/2023", "28/02/2023", "10/03/2023"},
      {2024, 3, 20, 2024, "01/03/2024", "31/03/2024", "20/03/2024"},
      {2024, 1, 5, 2024, "01/01/2024", "31/01/2024", "05/01/2024"},
      {2024, 3, 20, 2023, "01/03/2024", "31/03/2024", "31/12/2023"},
  };
  for (const Caso& c : casi) {
    SetClock(EncodeDate(c.anno, c.mese, c.giorno));
    DocAttivo.AnnoContabile = DocAttivo.AnnoLavoro = c.annoContabile;
    TFormTrasfD f;
    f.Inizializza(5);
    EXPECT_EQ(f.SpinEdit4.Value, c.annoContabile) << "the source year is the working year";
    EXPECT_FALSE(f.Label9.Visible) << "the new date lies in the working year";
    EXPECT_EQ(Data(f.DateTimePicker1), c.da) << c.giorno << "/" << c.mese;
    EXPECT_EQ(Data(f.DateTimePicker2), c.a) << c.giorno << "/" << c.mese;
    EXPECT_EQ(Data(f.DateTimePicker3), c.nuova) << c.annoContabile;
  }
}

TEST_F(TrasfDTest, KindsShowTheirControlsAndButtonsFollowTheNumbers) {
  struct Caso {
    int tipo;
    bool trasferimento;  // " Trasferire: ", " Per ..", "da data" shown, grouping ticked
    std::string titolo, bottone;
  } casi[] = {
      {5, true, "Trasferisci:   DdT  -->  Fatture", "Trasferisci"},
      {4, true, "Trasferisci:   Ordini  -->  Fatture", "Trasferisci"},
      {8, false, "Duplica:   Documenti di Trasporto", "Duplica"},
      {15, false, "Duplica:   Fatture di Acquisto", "Duplica"},
  };
  for (const Caso& c : casi) {
    TFormTrasfD f;
    f.Inizializza(c.tipo);
    EXPECT_EQ(f.RadioGroup1.Visible, c.trasferimento) << c.tipo;
    EXPECT_EQ(f.GroupBox1.Visible, c.trasferimento) << c.tipo;
    EXPECT_EQ(f.CheckBox2.Visible, c.trasferimento) << c.tipo;
    EXPECT_EQ(f.CheckBox4_Raggr.Checked, c.trasferimento) << c.tipo;
    EXPECT_EQ(f.CheckBox_cp.Visible, !c.trasferimento) << c.tipo << ": offered when not grouping";
    EXPECT_EQ(std::string(f.Label5.Caption), c.titolo);
    EXPECT_EQ(std::string(f.BitBtn1.Caption), c.bottone);
  }
  TFormTrasfD f;
  f.Inizializza(5);
  // Two source series: every number.
  f.CheckBox_b0.Checked = true;
  f.CheckBox_b1.Checked = true;
  EXPECT_EQ(f.SpinEdit1.Value, 1);
  EXPECT_EQ(f.SpinEdit2.Value, 99999999);
  // A from-number above the to-number disables both buttons.
  f.SpinEdit1.Value = 10;
  f.SpinEdit2.Value = 5;
  EXPECT_FALSE(f.BitBtn4.Enabled);
  EXPECT_FALSE(f.BitBtn1.Enabled);
  f.SpinEdit2.Value = 10;
  EXPECT_TRUE(f.BitBtn1.Enabled);
  f.CheckBox5.Checked = true;
  EXPECT_TRUE(f.BitBtn4.Enabled);
  EXPECT_FALSE(f.BitBtn1.Enabled) << "only the selection button with \"Usare solo il tasto Seleziona ...\"";
  // The years warning when the new date and the source year differ.
  EXPECT_FALSE(f.Label9.Visible);
  f.SpinEdit4.Value = 2023;
  EXPECT_TRUE(f.Label9.Visible);
  // A full copy hides the new date.
  f.CheckBox4_Raggr.Checked = false;
  f.CheckBox_cp.Checked = true;
  EXPECT_FALSE(f.DateTimePicker3.Visible);
  EXPECT_FALSE(f.CheckBox_Agg.Visible);
}

TEST_F(TrasfDTest, TwoDdtOfOneClientIntoOneInvoiceFromTheWindow) {
  Archivi();
  ModoRiferimenti(0);
  Documento({1, 7, 1});
  Documento({2, 7, 2});
  ModalDriver::Reset();
  qortest::Script<TFormTrasfD>([](TFormTrasfD& f) {
    EXPECT_EQ(f.SpinEdit1.Value, 1);
    EXPECT_EQ(f.SpinEdit2.Value, 2);
    EXPECT_EQ(f.SpinEdit3.Value, 1);
    qortest::Rispondi(true);  // "Confermi il trasferimento di tutti i documenti."
    f.BitBtn1.Click();
    EXPECT_EQ(f.ModalResult, mrOk);
  });
  ApriTrasferimento(5);
  const auto domande = qortest::Domande();
  ASSERT_GE(domande.size(), 2u);
  EXPECT_EQ(domande[0], "Confermi il trasferimento di tutti i documenti.");
  EXPECT_EQ(domande.back(), "Il trasferimento ha generato il doc. 1");
  const Letto f = Leggi(1, 1);
  ASSERT_TRUE(f.esiste);
  EXPECT_EQ(f.righe.size(), 5u);
  EXPECT_EQ(f.righe.back().Descrizione, "DdT N.  01 01/03/2024; 02 02/03/2024;");
}

TEST_F(TrasfDTest, SelectionWindowTogglesCountsAndConfirmsOnlyMarkedRows) {
  Archivi();
  ModoRiferimenti(1);
  for (int32_t n = 1; n <= 3; ++n) Documento({n, n, n});
  ImpostazioniTrasf.DaNumero = 1;
  ImpostazioniTrasf.Raggruppa = false;
  ModalDriver::Reset();
  qortest::Script<TFormTrasfR>([](TFormTrasfR& f) {
    EXPECT_EQ(f.JvSg.RowCount, 4);
    EXPECT_EQ(std::string(f.BitBtn3.Caption), "Trasferisci N. 0");
    EXPECT_FALSE(f.BitBtn3.Enabled);
    f.BitBtn5.Click();
    EXPECT_EQ(std::string(f.BitBtn5.Caption), "Desel. tutti");
    EXPECT_EQ(std::string(f.BitBtn3.Caption), "Trasferisci N. 3");
    f.BitBtn5.Click();
    EXPECT_EQ(std::string(f.BitBtn3.Caption), "Trasferisci N. 0");
    f.JvSg.Row = 2;
    f.JvSg.DblClick();
    EXPECT_EQ(std::string(f.JvSg.Cells(0, 2)), "###");
    EXPECT_EQ(std::string(f.LabelNSel.Caption), "1");
    EXPECT_TRUE(f.BitBtn3.Enabled);
    f.BitBtn3.Click();
  });
  ASSERT_TRUE(EseguiTrasferimento(true));
  EXPECT_EQ(EsitoTrasf.Generati, std::vector<int32_t>{1});
  EXPECT_EQ(Leggi(2, 2).chiave.Incassato, 1);
  EXPECT_EQ(Leggi(2, 1).chiave.Incassato, 0);
  EXPECT_EQ(Leggi(2, 3).chiave.Incassato, 0);

  // "Chiudi" writes nothing, and the run tells the window to close.
  ModalDriver::Reset();
  qortest::Script<TFormTrasfR>([](TFormTrasfR& f) {
    f.BitBtn5.Click();
    f.BitBtn1.Click();
  });
  ImpostazioniTrasf.PrimoNumero = 2;
  EXPECT_TRUE(EseguiTrasferimento(true));
  EXPECT_TRUE(EsitoTrasf.Generati.empty());
  EXPECT_EQ(Leggi(2, 1).chiave.Incassato, 0);
}

TEST_F(TrasfDTest, SelectionWindowReportsRowsThatNoLongerMatch) {
  Archivi();
  ModoRiferimenti(1);
  Documento({12, 7, 1});
  ModalDriver::Reset();
  qortest::Script<TFormTrasfR>([](TFormTrasfR& f) {
    f.BitBtn5.Click();
    // The row now names a document that is not a candidate.
    f.JvSg.Cells(3, 1) = "2023";
    f.BitBtn3.Click();
  });
  EXPECT_TRUE(EseguiTrasferimento(true));
  EXPECT_EQ(qortest::Domande().back(), "Errore: Documenti non trovati [12/2023/A  ]");
  EXPECT_EQ(Leggi(2, 12).chiave.Incassato, 0);
}

// Bad numbers: an amount while totalling and a document number on confirming, each reported
// once as "Dati numerici errati"; the hidden "Help" opens the help.
TEST_F(TrasfDTest, SelectionWindowBadNumbersAndHelp) {
  Archivi();
  ModoRiferimenti(1);
  Documento({12, 7, 1});
  Documento({13, 8, 1});
  ModalDriver::Reset();
  bool guida = false;
  ModalDriver::Script("TFormHelpHtml", [&](TForm&) { guida = true; });
  qortest::Script<TFormTrasfR>([&](TFormTrasfR& f) {
    EXPECT_FALSE(f.BitBtn7.Visible) << "Help is hidden by default";
    EXPECT_EQ(std::string(f.BitBtn7.Caption), "Help");
    f.JvSg.Cells(12, 2) = "1a0";
    f.BitBtn5.Click();
    EXPECT_EQ(qortest::Domande(), std::vector<std::string>{"Errore: Dati numerici errati in: Totali"});
    f.JvSg.Cells(1, 1) = "1a2";
    f.BitBtn7.Visible = true;
    f.BitBtn7.Click();
    EXPECT_TRUE(guida);
    f.BitBtn3.Click();
  });
  EXPECT_TRUE(EseguiTrasferimento(true));
  const std::vector<std::string> d = qortest::Domande();
  EXPECT_EQ(std::count(d.begin(), d.end(), "Errore: Dati numerici errati"), 1) << "the number that does not parse";
}

TEST_F(TrasfDTest, SelectionWindowSortsAndPrintsItsTotals) {
  Archivi();
  ModoRiferimenti(1);
  Documento({1, 7, 5});
  Documento({2, 8, 1});
  Documento({3, 9, 3});
  ModalDriver::Reset();
  std::vector<std::string> date, note;
  qortest::Script<TFormTrasfR>([&](TFormTrasfR& f) {
    // "data" sorted twice: one way, then the other.
    f.JvSg.Col = 4;
    f.JvSg.Row = 1;
    f.SpeedButton1.Click();
    for (int r = 1; r <= 3; ++r) date.push_back(f.JvSg.Cells(4, r));
    f.SpeedButton1.Click();
    for (int r = 1; r <= 3; ++r) date.push_back(f.JvSg.Cells(4, r));
    f.JvSg.Row = 1;
    f.BitBtn4.Click();
    f.BitBtn2.Click();
    note = TestoTemp.Righe;
  });
  ModalDriver::Script("TFormAnteprimaSt", [](TForm&) {}, -1);
  EXPECT_TRUE(EseguiTrasferimento(true));
  const std::vector<std::string> attese = {"05/03/2024", "03/03/2024", "01/03/2024",
                                           "01/03/2024", "03/03/2024", "05/03/2024"};
  EXPECT_EQ(date, attese) << "the first sort of a date column runs newest first";
  ASSERT_EQ(note.size(), 5u);
  EXPECT_EQ(note[1], "Totali: ");
  EXPECT_EQ(note[3].rfind("Trasferiti", 0), 0u);
  EXPECT_EQ(note[4].rfind("Non trasferiti", 0), 0u);
}

}  // namespace

namespace {

// Without the items and clients the selection window does not open and the run writes nothing.
TEST_F(TrasfDTest, SelectionWindowNeedsTheArchives) {
  ModoRiferimenti(1);
  Documento({1, 7, 1});
  ModalDriver::Reset();
  EXPECT_TRUE(EseguiTrasferimento(true));
  EXPECT_TRUE(ModalDriver::ShownOf("TFormTrasfR").empty());
  EXPECT_TRUE(EsitoTrasf.Generati.empty());
  EXPECT_EQ(Leggi(2, 1).chiave.Incassato, 0) << "the source stays as it was";
  EXPECT_FALSE(Leggi(1, 1).esiste);
}

// The documents grid's colours: invoices not collected in red, the series navy, the total
// maroon; the current row highlighted, the others alternate with the total darker.
TEST_F(TrasfDTest, SelectionGridColours) {
  Archivi();
  ModoRiferimenti(1);
  for (int32_t n = 1; n <= 3; ++n) Documento({n, n, n});
  struct Cella {
    int col, riga;
    TColor testo, sfondo;
  };
  std::vector<Cella> viste;
  std::string nome;
  qortest::Script<TFormTrasfR>([&](TFormTrasfR& f) {
    f.JvSg.Row = 1;
    nome = f.JvSg.Cells(9, 1);
    for (auto [c, r] : {std::pair{2, 1}, {12, 2}, {5, 3}, {12, 3}}) viste.push_back({c, r, f.ColoreTesto(c, r), f.ColoreSfondo(c, r)});
    f.BitBtn1.Click();
  });
  EXPECT_TRUE(EseguiTrasferimento(true));
  ASSERT_EQ(viste.size(), 4u);
  EXPECT_EQ(nome, "Cliente 1");
  EXPECT_EQ(viste[0].testo, clNavy);
  EXPECT_EQ(viste[0].sfondo, ColoriFinestre.ColoreEvidenzia1) << "the current row";
  EXPECT_EQ(viste[1].testo, clMaroon);
  EXPECT_EQ(viste[1].sfondo, RegolaLuminosita(ParametriSys.ColoreRigheGriglia, -6));
  EXPECT_EQ(viste[2].testo, clBlack);
  EXPECT_EQ(viste[2].sfondo, clWhite);
  EXPECT_EQ(viste[3].sfondo, RegolaLuminosita(clWhite, -6));
  // Invoices as sources (duplicated): a row not collected is red in every column.
  Documento({5, 7, 1}, 1);
  ImpostazioniTrasf.Tipo = 9;
  ImpostazioniTrasf.DaNumero = 5;
  std::vector<TColor> rosse;
  qortest::Script<TFormTrasfR>([&](TFormTrasfR& f) {
    for (int c : {2, 9, 12}) rosse.push_back(f.ColoreTesto(c, 1));
    f.JvSg.Cells(7, 1) = "Inc";
    rosse.push_back(f.ColoreTesto(2, 1));
    f.BitBtn1.Click();
  });
  EXPECT_TRUE(EseguiTrasferimento(true));
  EXPECT_EQ(rosse, (std::vector<TColor>{clRed, clRed, clRed, clNavy}));
}

}  // namespace
namespace {

// Archives freed since the start (changed by another station, say) are loaded again on opening,
// and the rows still show their documents.
TEST_F(TrasfDTest, SelectionWindowLoadsTheArchivesAgain) {
  Archivi();
  LiberaArchivi();
  ModoRiferimenti(1);
  for (int32_t n = 1; n <= 2; ++n) Documento({n, n, n});
  std::string nome, data;
  qortest::Script<TFormTrasfR>([&](TFormTrasfR& f) {
    nome = f.JvSg.Cells(9, 1);
    data = f.JvSg.Cells(4, 1);
    f.BitBtn1.Click();
  });
  EXPECT_TRUE(EseguiTrasferimento(true));
  EXPECT_EQ(nome, "Cliente 1");
  EXPECT_EQ(data, "01/03/2024");
}
}  // namespace

namespace {

// Two years of invoices (kind 1, series A): 1-3/2025 of client 7, and what a test adds.
class TrasfDAnniTest : public qortest::TrasfTest {
 protected:
  void TearDown() override {
    ResetClock();
    TrasfTest::TearDown();
  }
  static void Fattura(int32_t n, int anno, int32_t cliente) {
    DocAttivo.TipoDocAttivo = 1;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = anno;
    ASSERT_TRUE(qortest::DocumentoProva(n)
                    .Destinatario(cliente, "Cliente " + std::to_string(cliente))
                    .NumeroStampato()
                    .Data(10, anno == 2025 ? 12 : 1, anno)
                    .Riga({"A1", 1, 10})
                    .Salva());
  }
  static void Ddt(int32_t n, int anno, int32_t cliente) {
    DocAttivo.TipoDocAttivo = 2;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = anno;
    ASSERT_TRUE(qortest::DocumentoProva(n)
                    .Destinatario(cliente, "Cliente " + std::to_string(cliente))
                    .NumeroStampato()
                    .Data(20, 12, anno)
                    .Riga({"A1", 2, 10})
                    .Salva());
  }
  // A station working in `anno` on the clock's day, with the window of DdT -> invoices open.
  static void Stazione(int anno, int g, int m, int a) {
    SetClock(EncodeDate(a, m, g) + EncodeTime(9, 0, 0, 0));
    DocAttivo.AnnoContabile = DocAttivo.AnnoLavoro = anno;
  }
  static void Apri(TFormTrasfD& f) {
    DocAttivo.TipoDocAttivo = 2;
    f.Inizializza(5);
    f.Aperta = true;
    f.SpinEdit3Change(nullptr);
    f.CheckBox_ModDt.Click();  // "Consenti modifica"
  }
  static std::string Data(const TDateTimePicker& p) {
    int a, m, g;
    DecodeDate(p.Date, a, m, g);
    return FormattaData(g, m, a);
  }
};

TEST_F(TrasfDAnniTest, ANewYearForTheNewDocumentsProposesItsNumberAgain) {
  Archivi();
  for (int32_t n = 1; n <= 3; ++n) Fattura(n, 2025, 7);
  // Numbers by hand: 2025 holds 1-3 (client 7), so its next is 4; 2026 holds none until the other
  // station's invoice 1/2026 of client 3, then 2.
  struct Passo {
    const char* nome;
    int g, m, a;           // the date picked ("" = the number typed instead)
    int32_t digitato;      // a number the user types before the pick (0 none)
    int32_t numero;        // proposed after the pick
    std::string etichetta; // recipient label
    bool anniDiversi;      // the red warning
  };
  struct Caso {
    const char* nome;
    int annoStazione, g, m, a;  // the station's year and clock
    bool altraStazione;         // the new-year station has made invoice 1/2026 meanwhile
    int32_t aperta;             // the proposal on opening
    std::vector<Passo> passi;
  };
  const Caso casi[] = {
      {"old-year station dates into 2026", 2025, 30, 12, 2025, false, 4,
       {{"10/01/2026", 10, 1, 2026, 0, 1, "", true},
        {"back to 2025", 31, 12, 2025, 0, 4, "", false},
        {"another day of 2025 keeps the number", 30, 12, 2025, 0, 4, "", false}}},
      {"old-year station after the new-year station's first invoice", 2025, 30, 12, 2025, true, 4,
       {{"10/01/2026", 10, 1, 2026, 0, 2, "", true}}},
      {"new-year station dates December's notes into 2025", 2026, 8, 1, 2026, true, 2,
       {{"31/12/2025", 31, 12, 2025, 0, 4, "", true}}},
      {"a typed number is the user's: only its label follows the year", 2026, 8, 1, 2026, true, 2,
       {{"1 typed, 31/12/2025", 31, 12, 2025, 1, 1, "Cliente 7", true},
        {"back to 2026", 8, 1, 2026, 0, 1, "Cliente 3", false}}},
  };
  bool fatta2026 = false;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    if (c.altraStazione && !fatta2026) {
      Stazione(2026, 8, 1, 2026);
      Fattura(1, 2026, 3);
      fatta2026 = true;
    }
    Stazione(c.annoStazione, c.g, c.m, c.a);
    TFormTrasfD f;
    Apri(f);
    EXPECT_EQ(f.SpinEdit3.Value, c.aperta);
    for (const Passo& p : c.passi) {
      SCOPED_TRACE(p.nome);
      if (p.digitato) f.SpinEdit3.Value = p.digitato;
      f.DateTimePicker3.Pick(EncodeDate(p.a, p.m, p.g));
      EXPECT_EQ(f.SpinEdit3.Value, p.numero);
      EXPECT_EQ(f.Label7.Caption, p.etichetta);
      EXPECT_EQ(f.Label9.Visible, p.anniDiversi);
    }
  }
}

TEST_F(TrasfDAnniTest, AnInvoiceDatedIntoTheNewYearTakesTheNewYearsFirstNumber) {
  Archivi();
  ModoRiferimenti(0);
  for (int32_t n = 1; n <= 3; ++n) Fattura(n, 2025, 7);
  Ddt(1, 2025, 5);
  Stazione(2025, 30, 12, 2025);
  ModalDriver::Reset();
  qortest::Script<TFormTrasfD>([](TFormTrasfD& f) {
    f.CheckBox_ModDt.Click();  // "Consenti modifica"
    f.SpinEdit1.Value = 1;
    f.SpinEdit2.Value = 1;
    f.DateTimePicker3.Pick(EncodeDate(2026, 1, 10));
    EXPECT_EQ(f.SpinEdit3.Value, 1);
    qortest::Rispondi(true);  // "Confermi il trasferimento del documento."
    f.BitBtn1.Click();
  });
  ApriTrasferimento(5);
  const auto d = qortest::Domande();
  ASSERT_FALSE(d.empty());
  EXPECT_EQ(d.back(), "Il trasferimento ha generato il doc. 1");
  // 1/2026 made for client 5; 2025 keeps 1-3 and still proposes 4; 2026 proposes 2.
  DocAttivo.TipoDocAttivo = 1;
  ImpostaBollettario(0);
  DocAttivo.AnnoLavoro = 2026;
  DocAttivo.NumDocAttivo = 1;
  ASSERT_TRUE(LeggiTestataDocumento());
  EXPECT_EQ(ChiaveDoc.CodiceDestinatario, 5);
  for (auto [anno, prossimo] : {std::pair{2025, 4}, {2026, 2}}) {
    DocAttivo.AnnoLavoro = anno;
    LeggiProssimoNumero();
    EXPECT_EQ(DocAttivo.NumDocAttivo, prossimo) << anno;
  }
}

}  // namespace
