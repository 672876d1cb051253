// The detailed summary reached from the summary parameters over invoices on disk: the criteria,
// the columns with and without grouping, credit notes, net prices and totals, hiding a row, the
// item list, and the export file read back as fourteen tab-ended fields.
#include "transfers/qoRpDett.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <set>

#include "archive/qoParSys.h"
#include "archive/qoParUltStampe.h"
#include "common/qoServStampa.h"
#include "common/qoScNfilForm.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "support/Finestre.h"
#include "transfers/TrasfProva.h"
#include "transfers/qoRiepDtForm.h"
#include "transfers/qoRiepil.h"
#include "transfers/qoRpDRic.h"
#include "transfers/qoRpDRicForm.h"
#include "transfers/qoRpDettForm.h"

namespace {

// One invoice line as the tests write it. The tests fill it by position, so the field order is
// part of every table below: {"ABC", 2, 10, 10, 50} is quantity 2 at price 10 with discounts of 10
// and 50 per cent. A line that gives no more than code, quantity and price has no discounts and
// the unit "PZ".
struct RigaDett {
  std::string codice;
  double quantita, prezzo;
  double sconto1 = 0;
  int sconto2 = 0;
  std::string um = "PZ";
};

// The criterion is passed in capitals and still matches "abc", so case does not count. With both
// flags on, "starts with" wins over "contains": "XAB" is refused. With neither flag, the whole
// text has to be equal, so "abc" fails against "AB".
TEST(ConfrontaCriterio, StartsContainsOrEquals) {
  struct Caso {
    bool inizia, contiene;
    // Expected answers for the texts "abc", "AB" and "XAB", in that order.
    bool abc, ab, xab;
  } casi[] = {
      {true, false, true, true, false},
      {false, true, true, true, true},
      {true, true, true, true, false},
      {false, false, false, true, false},
  };
  for (const Caso& c : casi) {
    EXPECT_EQ(ConfrontaCriterio("AB", "abc", c.inizia, c.contiene), c.abc) << c.inizia << c.contiene;
    EXPECT_EQ(ConfrontaCriterio("AB", "AB", c.inizia, c.contiene), c.ab) << c.inizia << c.contiene;
    EXPECT_EQ(ConfrontaCriterio("AB", "XAB", c.inizia, c.contiene), c.xab) << c.inizia << c.contiene;
  }
}

class RpDettTest : public qortest::TrasfTest {
 protected:
  void SetUp() override {
    TrasfTest::SetUp();
    // The export file name is built from the current date, so the clock is held at 20 March 2024;
    // the export test expects that day in the name.
    SetClock(EncodeDate(2024, 3, 20));
    DocAttivo.AnnoContabile = DocAttivo.AnnoLavoro = 2024;
    Archivi();
  }
  void TearDown() override {
    ResetClock();
    TrasfTest::TearDown();
  }
  // Saves one document through the program's global header, key and line list, as the entry form
  // would leave them. The number n is also the day of March, so it must stay within 1 to 31:
  // document 3 is dated 03/03/2024. With reso the same data is stored as a credit note.
  static void Fattura(int32_t n, const std::string& nome, const std::vector<RigaDett>& righe, bool reso = false,
                      double scontoTestata = 0) {
    DocAttivo.TipoDocAttivo = 1;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = 2024;
    DocAttivo.NumDocAttivo = n;
    // Key and header are global and still hold the previous invoice, so they are cleared before
    // the new values go in.
    AzzeraChiave();
    AzzeraTestata();
    TestataDoc.NomeDestinatario = nome;
    TestataDoc.CodiceDestinatario = ChiaveDoc.CodiceDestinatario = 1;
    TestataDoc.NumeroDoc = n;
    TestataDoc.NumeroDocTesto = std::to_string(n);
    TestataDoc.Indirizzo = "Via Roma 1", TestataDoc.Cap = "20100", TestataDoc.Citta = "Milano";
    TestataDoc.Provincia = "MI";
    TestataDoc.NotaCredito = reso;
    TestataDoc.Sconto1 = scontoTestata;
    TestataDoc.GiornoDoc = static_cast<uint16_t>(n), TestataDoc.MeseDoc = 3, TestataDoc.AnnoDoc = 2024;
    ChiaveDoc.DataChiave = ChiaveData(n, 3, 2024);
    // The line list is global too. Without emptying it, the lines of the invoice before would be
    // saved again with this one.
    SvuotaRighe();
    for (const RigaDett& c : righe) {
      RecRigaDoc* r = NuovaRiga();
      r->Riga.Codice = c.codice;
      r->Riga.Descrizione = "Articolo " + c.codice;
      r->Riga.Quantita = c.quantita;
      r->Riga.Prezzo = c.prezzo;
      r->Riga.Sconto1 = c.sconto1;
      r->Riga.Sconto2 = c.sconto2;
      r->Riga.UnitaMisura = c.um;
      AccodaRiga(r);
    }
    // A failed ASSERT leaves this helper but not the test that called it, so the checks that
    // follow still run and may fail as well.
    ASSERT_TRUE(SalvaDocumento(true));
    AggiornaUltimoNumero();
  }
  // The detailed summary of the year's invoices with the criteria set by criteri.
  static void Riepilogo(std::function<void(TFormRpDettRic&)> criteri, std::function<void(TFormRiepDett&)> ispeziona) {
    // The three windows open one from the other inside ApriRiepilogo, so their scripts are queued
    // before that call: summary parameters, criteria, then the result grid. Each script must close
    // its window, or the call would not come back.
    qortest::Script<TFormRiepDt>([](TFormRiepDt& f) {
      f.RadioButton_Tutti.Checked = true;
      f.CheckBox_Dettaglio.Checked = true;
      f.BitBtn_Ok.Click();
    });
    qortest::Script<TFormRpDettRic>([=](TFormRpDettRic& f) {
      // An empty function accepts the criteria just as the dialog proposes them, including those
      // kept from an earlier run.
      if (criteri) criteri(f);
      f.BitBtn_Ok.Click();
    });
    qortest::Script<TFormRiepDett>([=](TFormRiepDett& f) {
      ispeziona(f);
      f.Button_Chiudi.Click();
    });
    ApriRiepilogo(1, 1);
    // Once the summary is closed, the shared document list must be gone, so that the next run
    // starts without it.
    EXPECT_EQ(StatoRiepilogo.ListaDocumentiRiepilogo, nullptr);
  }
  // One column of the grid from top to bottom. It starts at row 1, past the headings, and takes in
  // the last filled row.
  static std::vector<std::string> Colonna(const TFormRiepDett& f, int c) {
    std::vector<std::string> v;
    for (int r = 1; r <= f.UltimaRigaPiena(); ++r) v.push_back(f.JvSg.Cells(c, r));
    return v;
  }
};

TEST_F(RpDettTest, LinesByCriteriaWithNetPricesCreditNotesAndTotals) {
  // Two rows have no amount: the one without code in invoice 1, and "AB" in invoice 3 with
  // quantity 5 at price 0. They show whether the amount filter is at work.
  Fattura(1, "Rossi", {{"ABC", 2, 10, 10, 50}, {"AB", 1, 4}, {"XAB", 3, 1}, {"", 0, 0}});
  Fattura(2, "Verdi", {{"AB", 1, 4}}, /*reso*/ true);
  Fattura(3, "Bianchi", {{"AB", 5, 0}});
  struct Caso {
    // The order of the cases matters, because each run starts from the criteria and the amount
    // filter that the one before left behind.
    std::function<void(TFormRpDettRic&)> criteri;
    std::vector<std::string> codici;
  } casi[] = {
      {{}, {"ABC", "AB", "XAB", "AB"}},  // the amount filter "diverso da zero" by default
      {[](TFormRpDettRic& f) { f.RadioGroup_Importo.ItemIndex = 0; }, {"ABC", "AB", "XAB", "", "AB", "AB"}},
      {[](TFormRpDettRic& f) {
         f.CheckBox_Codice.Checked = true;
         f.Edit_Codice.Text = "ab";
         f.CheckBox_CodIni.Checked = true;
       },
       {"ABC", "AB", "AB", "AB"}},  // the amount filter "qualsiasi" of the run before is kept
      {[](TFormRpDettRic& f) {
         // The code criterion of the previous case is still on and has to be unticked, or it would
         // also drop "XAB" and the row without code.
         f.CheckBox_Codice.Checked = false;
         f.CheckBox_Dest.Checked = true;
         f.Edit_Dest.Text = "ross";
       },
       {"ABC", "AB", "XAB", ""}},
  };
  for (const Caso& c : casi) {
    ModalDriver::Reset();
    Riepilogo(c.criteri, [&](TFormRiepDett& f) { EXPECT_EQ(Colonna(f, 4), c.codici); });
  }
  // Criteria are kept between runs: the last ones are still on.
  EXPECT_TRUE(CriteriDettaglio.Destinatario.Attivo);
  // Typed as "ross", kept in capitals.
  EXPECT_EQ(CriteriDettaglio.Destinatario.Testo, "ROSS");
  EXPECT_EQ(UltRiepil.RiepDettFiltroImporto, 0) << "the amount filter goes to the preferences";
  // Both the criteria and the saved filter go back to their starting values; otherwise the
  // recipient "ROSS" would still hide the credit note to Verdi, which the next run needs.
  CriteriDettaglio = RecCriteriDettaglio{};
  UltRiepil.RiepDettFiltroImporto = 1;
  ModalDriver::Reset();
  Riepilogo({}, [](TFormRiepDett& f) {
    EXPECT_EQ(f.JvSg.ColCount, 17) << "sales without grouping have the extended data";
    EXPECT_TRUE(f.Button_Esporta.Visible);
    EXPECT_EQ(f.JvSg.Cells(8, 1), "4,50") << "10 less 10 % less 50 %";
    // Quantity 2 at the net price of 4,50.
    EXPECT_EQ(f.JvSg.Cells(9, 1), "9,00");
    EXPECT_EQ(f.JvSg.Cells(1, 4), "N.2") << "a credit note's row";
    // A credit note turns the quantity negative, so it lowers both totals.
    EXPECT_EQ(f.JvSg.Cells(6, 4), "-1");
    EXPECT_EQ(f.JvSg.Cells(11, 1), "Via Roma 1");
    EXPECT_EQ(f.JvSg.Cells(16, 1), "PZ");
    // 2 + 1 + 3 - 1 = 5; the invoice 3 row, with amount zero, is filtered out and its quantity of
    // 5 is not counted.
    EXPECT_EQ(f.Label_TotQta.Caption, "Totale quantità   5");
    // 9,00 + 4,00 + 3,00 - 4,00 = 12,00.
    EXPECT_EQ(f.Label_TotImp.Caption, "Totale Importo    12,00");
    // "Nascondi riga": the rows below move up, the totals follow.
    f.JvSg.Row = 2;
    // Row 2 is "AB" of invoice 1, worth 4,00, so the total falls from 12,00 to 8,00. The cursor
    // stays on row 2, which now holds "XAB".
    f.Button_Nascondi.Click();
    EXPECT_EQ(Colonna(f, 4), (std::vector<std::string>{"ABC", "XAB", "AB"}));
    EXPECT_EQ(f.JvSg.Row, 2);
    EXPECT_EQ(f.Label_TotImp.Caption, "Totale Importo    8,00");
  });
}

// Article A is sold in two invoices, 2 + 3 pieces, and becomes one row of 5. Its document,
// recipient and price come from the first invoice and carry "* ", since they do not hold for the
// whole group. The amount is left blank and the total gives way to a notice.
TEST_F(RpDettTest, GroupingMarksTheDocumentColumnsAndLeavesAmountsOut) {
  Fattura(1, "Rossi", {{"A", 2, 10}, {"B", 1, 4}});
  Fattura(2, "Verdi", {{"A", 3, 10}});
  Riepilogo([](TFormRpDettRic& f) { f.CheckBox_Raggruppa.Checked = true; },
            [](TFormRiepDett& f) {
              EXPECT_EQ(f.JvSg.ColCount, 10);
              EXPECT_FALSE(f.Button_Esporta.Visible);
              EXPECT_EQ(Colonna(f, 4), (std::vector<std::string>{"A", "B"}));
              EXPECT_EQ(f.JvSg.Cells(6, 1), "5");
              EXPECT_EQ(std::string(f.JvSg.Cells(2, 1)).rfind("* ", 0), 0u);
              EXPECT_EQ(f.JvSg.Cells(7, 1), "* Rossi");
              EXPECT_EQ(f.JvSg.Cells(8, 1), "* 10,00");
              EXPECT_EQ(f.JvSg.Cells(9, 1), "");
              EXPECT_EQ(f.Label_TotImp.Caption, "* Dati indicativi");
            });
}

// The priced and the free line of A in invoice 1 become one exported row, with 10 sold and 2 in
// the "Omaggio" field. B is in two invoices and stays on two rows.
TEST_F(RpDettTest, ExportTakesInTheFreeOfChargeRowAndEndsEachFieldWithATab) {
  Fattura(1, "Rossi", {{"A", 10, 5}, {"A", 2, 0}, {"B", 1, 3}});
  Fattura(2, "Verdi", {{"B", 4, 3}});
  EXPECT_EQ(NomeEsportazioneDettaglio(), "File_20-03-2024.txt");
  const std::string file = Cartelle.CartellaDocumenti + "File_20-03-2024.txt";
  // The default filter would drop the line at price zero before the export could count it as free,
  // so the filter is set to let any amount through.
  Riepilogo([](TFormRpDettRic& f) { f.RadioGroup_Importo.ItemIndex = 0; },
            [&](TFormRiepDett& f) {
              ASSERT_TRUE(f.EsportaRiepilogoDettaglio(file));
              // A folder that does not exist: the error, and nothing written.
              const std::string cattivo = Cartelle.CartellaDocumenti + "manca/x.txt";
              EXPECT_FALSE(f.EsportaRiepilogoDettaglio(cattivo));
              EXPECT_FALSE(FileExists(cattivo));
            });
  EXPECT_EQ(qortest::Domande().back(), "Errore: Nella creazione del file " + Cartelle.CartellaDocumenti + "manca/x.txt");
  // Binary mode keeps CR LF as written, so the line ends can be checked on each platform.
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in.good());
  const std::string testo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::vector<std::string>> righe;
  size_t inizio = 0;
  // Cuts the text at each CR LF. After the last cut inizio stands just past it, so it equals the
  // file's length only if nothing follows the final line end.
  for (size_t fine; (fine = testo.find("\r\n", inizio)) != std::string::npos; inizio = fine + 2) {
    const std::string riga = testo.substr(inizio, fine - inizio);
    ASSERT_EQ(riga.back(), '\t');
    std::vector<std::string> campi;
    size_t a = 0;
    // A field is taken when its closing tab is found, so fourteen fields also means fourteen tabs;
    // text after the last tab would not be counted.
    for (size_t b; (b = riga.find('\t', a)) != std::string::npos; a = b + 1) campi.push_back(riga.substr(a, b - a));
    EXPECT_EQ(campi.size(), 14u) << riga;
    righe.push_back(campi);
  }
  EXPECT_EQ(inizio, testo.size()) << "every line ends with CR LF";
  ASSERT_EQ(righe.size(), 4u) << "headings, A with its free part, B, B";
  EXPECT_EQ(righe[0][13], "Omaggio");
  EXPECT_EQ(righe[0][1], "Nome");
  EXPECT_EQ((std::vector<std::string>{righe[1][1], righe[1][2], righe[1][3], righe[1][4], righe[1][5], righe[1][7],
                                      righe[1][9], righe[1][11], righe[1][12], righe[1][13]}),
            (std::vector<std::string>{"Rossi", "Via Roma 1", "20100", "Milano", "MI", "01032024", "A", "PZ", "10",
                                      "2"}));
  // B has no free line in that invoice, and the field is written as "0", not left empty.
  EXPECT_EQ(righe[2][13], "0");
  EXPECT_EQ(righe[3][1], "Verdi");
}

TEST_F(RpDettTest, CopyWritesTheCodedRowsAsAnItemList) {
  ParametriSys.IvaDefault = 22;
  Fattura(1, "Rossi", {{"A", 2, 10, 50}, {"", 0, 0}, {"B", 1, 4}});
  const std::string file = Cartelle.CartellaDocumenti + "copia.Laa";
  Riepilogo([](TFormRpDettRic& f) { f.RadioGroup_Importo.ItemIndex = 0; },
            [&](TFormRiepDett& f) {
              // The name dialog opens inside the click on the copy button, so its script has to be
              // queued first. The name typed without folder or extension ends up as copia.Laa in
              // the documents folder.
              qortest::Script<TFormScNfil>([&](TFormScNfil& s) {
                s.Edit1.Text = "copia";
                s.BitBtn_Ok.Click();
              });
              f.Button_CopiaSu.Click();
            });
  // Emptied before loading, so that the count of 2 comes from the file alone: the row without code
  // was in the grid but is not copied.
  SvuotaRighe();
  ASSERT_TRUE(CaricaListaRighe(file));
  ASSERT_EQ(ContaRighe(), 2);
  // Refers into the loaded list, so it is good only until SvuotaRighe empties it at the end.
  const RecRigaLista& a = ListaRigheDoc.PrimaRigaDoc->Riga;
  EXPECT_EQ(a.Codice, "A");
  EXPECT_EQ(a.Quantita, 2);
  EXPECT_EQ(a.Prezzo, 5) << "the net price of the row";
  EXPECT_EQ(a.CodiceIva, 22) << "not in the items archive: the default VAT";
  SvuotaRighe();
}

TEST_F(RpDettTest, CriteriaDialogShowsEachCriterionWhileTickedAndKeepsThemOnlyOnOk) {
  UltRiepil.RiepDettFiltroImporto = 2;  // the amount filter comes from the preferences
  qortest::Script<TFormRpDettRic>([](TFormRpDettRic& f) {
    EXPECT_FALSE(f.Edit_Codice.Visible);
    EXPECT_EQ(f.RadioGroup_Importo.ItemIndex, 2);
    f.CheckBox_Codice.Checked = true;
    EXPECT_TRUE(f.Edit_Codice.Visible);
    EXPECT_TRUE(f.Button_Codice.Visible);
    f.Edit_Codice.Text = " xy ";
    f.BitBtn_Annulla.Click();
  });
  // Cancel returns false and the ticked code criterion is thrown away.
  EXPECT_FALSE(ChiediCriteriDettaglio());
  EXPECT_FALSE(CriteriDettaglio.Codice.Attivo);
  qortest::Script<TFormRpDettRic>([](TFormRpDettRic& f) {
    f.CheckBox_Codice.Checked = true;
    f.Edit_Codice.Text = " xy ";
    f.BitBtn_Ok.Click();
  });
  EXPECT_TRUE(ChiediCriteriDettaglio());
  EXPECT_TRUE(CriteriDettaglio.Codice.Attivo);
  // On OK the text loses its outer blanks and goes to capitals: " xy " is kept as "XY".
  EXPECT_EQ(CriteriDettaglio.Codice.Testo, "XY");
  // The filter chosen goes back to the preferences, saved with them.
  qortest::Script<TFormRpDettRic>([](TFormRpDettRic& f) {
    f.RadioGroup_Importo.ItemIndex = 0;
    f.BitBtn_Ok.Click();
  });
  EXPECT_TRUE(ChiediCriteriDettaglio());
  EXPECT_EQ(CriteriDettaglio.FiltroImporto, 0);
  EXPECT_EQ(UltRiepil.RiepDettFiltroImporto, 0);
}

TEST_F(RpDettTest, PrintTicksComeFromAndGoBackToThePreference) {
  Fattura(1, "Rossi", {{"A", 2, 10}});
  std::vector<std::string> ricevute;
  std::set<int> testo;
  // Takes the place of the grid printing and records what it would receive: the string of chosen
  // columns and the set of columns treated as text.
  StampaGriglia = [&](TStringGrid&, const ParametriStampaGriglia& p, std::string& colonne) {
    ricevute.push_back(colonne);
    testo = p.ColonneTesto;
  };
  struct Caso {
    // One letter per column, S for ticked. An empty preference ticks them all, while columns past
    // the end of a shorter one are left unticked.
    std::string preferenza;
    std::vector<bool> spunte;  // of the first three columns
  } casi[] = {{"", {true, true, true}}, {"SNS", {true, false, true}}, {"S", {true, false, false}}};
  for (const Caso& c : casi) {
    ModalDriver::Reset();
    UltColonne.ColonneRpDett = c.preferenza;
    Riepilogo([](TFormRpDettRic& f) { f.RadioGroup_Importo.ItemIndex = 0; },
              [&](TFormRiepDett& f) {
                EXPECT_EQ((std::vector<bool>{f.CheckListBox_Stampa.Checked(0), f.CheckListBox_Stampa.Checked(1),
                                             f.CheckListBox_Stampa.Checked(2)}),
                          c.spunte)
                    << c.preferenza;
                f.CheckListBox_Stampa.Checked(3) = false;
                f.Button_Stampa.Click();
              });
    ASSERT_FALSE(ricevute.empty());
    std::string attesa;
    // Builds the expected 17 letters. Column 3 is N because the script unticks it; beyond it, a
    // column is S only with an empty preference, as the others are too short to reach it. So "SNS"
    // gives SNS followed by fourteen N, and "" gives SSSN followed by thirteen S.
    for (size_t i = 0; i < 17; ++i) attesa += i == 3 || (i < 3 && !c.spunte[i]) || (i > 3 && !c.preferenza.empty() && i >= c.preferenza.size()) ? 'N' : 'S';
    EXPECT_EQ(ricevute.back(), attesa) << c.preferenza;
    EXPECT_EQ(UltColonne.ColonneRpDett, attesa);
  }
  EXPECT_EQ(testo, (std::set<int>{0, 1, 2, 3, 4, 5, 7}));
}

// One month's sales as the detailed summary counts them: a gift line counts nothing, a credit note
// takes its lines off, the header's discount comes off when it is added to the lines' ones.
// Invoice 1: 1 x 100,00 and a gift of 1 x 20,00; credit note 2: 1 x 30,00; invoice 3: 2 x 100,00
// less 10 % in the header.
TEST_F(RpDettTest, TheAmountsAreWhatWasSold) {
  ParametriSys.IvaOmaggiOk = true;
  Fattura(1, "Rossi", {{"A", 1, 100}, {"OMAGGIO", 1, 20}});
  Fattura(2, "Verdi", {{"A", 1, 30}}, /*reso*/ true);
  Fattura(3, "Bianchi", {{"A", 2, 100}}, false, 10);
  // The gift row has no amount, so the filter must let it through for the test to see it blank.
  UltRiepil.RiepDettFiltroImporto = 0;
  struct Caso {
    bool sommaSconti;
    std::vector<std::string> importi;
    const char* totale;
  } casi[] = {
      {true, {"100,00", "", "-30,00", "180,00"}, "Totale Importo    250,00"},
      {false, {"100,00", "", "-30,00", "200,00"}, "Totale Importo    270,00"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.sommaSconti);
    // Changed after the invoices are saved: the same stored documents give both results, so the
    // header's discount is worked out when the summary is made.
    ParametriSys.SommaScontiTestataOk = c.sommaSconti;
    ModalDriver::Reset();
    Riepilogo({}, [&](TFormRiepDett& f) {
      // Invoice 3 is 2 x 100,00 = 200,00, or 180,00 with the 10 % off. The totals are then 100 -
      // 30 + 180 = 250,00 and 100 - 30 + 200 = 270,00.
      EXPECT_EQ(Colonna(f, 9), c.importi);
      EXPECT_EQ(Colonna(f, 1), (std::vector<std::string>{"1", "1", "N.2", "3"}));
      EXPECT_EQ(f.Label_TotImp.Caption, c.totale);
    });
  }
}

}  // namespace
