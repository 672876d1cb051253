#include "archive/qoglScad.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "archive/qoParMul.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "platform/os/Clock.h"
#include "platform/os/Encoding.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace qoglScad_test {

using qortest::ReadFileBytes;
using qortest::ReadLines;
using qortest::WriteFileBytes;
using Righe = std::vector<std::string>;

const std::string kDati = std::string(QOR_TEST_DATA_DIR) + "/archive/scad/";

class ScadTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaScadenze = dati;
    SetSleepHook([](int) {});
    SetClock(EncodeDate(2024, 3, 15));
    AggiornaDataOggi();
  }
  void TearDown() override {
    ResetClock();
    SetSleepHook(nullptr);
    ArchiviTest::TearDown();
  }
  std::string Registro(int n) { return dati + NomeFileScadenzario(n); }
  void CopiaFixture(const std::string& nome, int registro) {
    WriteFileBytes(Registro(registro), ReadFileBytes(kDati + nome));
  }
  // The due dates loaded, as "dd/mm/yyyy amount annotation | kind | paid | payment date | note".
  static Righe Elenco() {
    Righe r;
    for (const RecGSCA* s = ListeScadenze.PrimaScadenza; s; s = s->Psucc)
      r.push_back(FormattaData(s->SG, s->SM, s->SA) + " " + FormattaNumero(12, false, s->IMPORTO) + " " + s->Annotz +
                  " | " + s->TIPOSC + " | " + s->Pagato + " | " + std::to_string(s->DataPag) + " | " + s->NotePag);
    return r;
  }
  bool Carica(int registro) {
    ScadenzarioAttivo.CodiceScadenzario = FormattaQuattroCifre(registro);
    return CaricaScadenze();
  }
  // Network use on station 2 of 3 with the named-lock list holding the given names.
  void ReteConBlocchi(const Righe& nomi) {
    Rete.MultiUtenteOk = true;
    Rete.NumeroPostazioni = 3;
    Rete.NumPostazione = 2;
    Rete.PrimaPostazioneOk = false;
    ASSERT_TRUE(CreaRecMultiUt());
    Righe righe{"INIZIO"};
    righe.insert(righe.end(), nomi.begin(), nomi.end());
    WriteFileBytes(dati + "MultiNf.Dat", qortest::JoinLines(righe));
  }
};

// The dates of every instalment of a code from a start date.
std::string DateRate(int32_t codice, int g, int m, int a) {
  RecCodicePagamento cp;
  if (!ScomponiCodicePagamento(codice, cp)) return "invalido";
  std::string s;
  for (int i = 1; i <= cp.Rate; ++i) {
    int gg = g, mm = m, aa = a;
    CalcolaDataRata(cp, i, gg, mm, aa);
    s += (s.empty() ? "" : " ") + FormattaData(gg, mm, aa);
  }
  return s;
}

// ---------------------------------------------------------------------------------------------
// Payment codes

TEST_F(ScadTest, PaymentCodesGiveTheirInstalmentDates) {
  struct Caso {
    int32_t codice;
    int g, m, a;
    const char* date;
  } casi[] = {
      {3, 10, 1, 2024, "10/02/2024 10/03/2024 10/04/2024"},        // three monthly instalments
      {100, 10, 1, 2024, "31/01/2024"},                            // end of month, no period added
      {101, 10, 1, 2024, "29/02/2024"},                            // one month on, end of month
      {101, 10, 1, 2023, "28/02/2023"},
      {1001, 20, 12, 2024, "04/02/2025"},                          // 45 days over the year end
      {1002, 20, 11, 2024, "04/01/2025 20/02/2025"},               // the half month carried over
      {-1, 7, 5, 2024, "07/05/2024"},                              // negative: the start date itself
      {0, 7, 5, 2024, "07/05/2024"},
      {201, 3, 1, 2024, "15/02/2024"},                             // day 15
      {2002, 31, 1, 2024, "31/03/2024 31/05/2024"},                // two-month periods
      {10002, 10, 1, 2024, "10/03/2024 10/04/2024"},               // one period of delay
      {3, 31, 1, 2024, "29/02/2024 31/03/2024 30/04/2024"},        // the day cut to the month
      {200003, 10, 1, 2024, "12/02/2024 14/03/2024 16/04/2024"},   // 2 extra days per instalment
      {200103, 10, 1, 2024, "02/03/2024 02/04/2024 02/05/2024"},   // end of month + 2 days
      {-200001, 10, 1, 2024, "10/01/2024"},                        // negative: no extra days
      // Four-digit years throughout: instalments in 2031 and later stay there.
      {3, 10, 11, 2030, "10/12/2030 10/01/2031 10/02/2031"},
      {1001, 20, 12, 2098, "04/02/2099"},
      {3, 10, 1, 24, "10/02/2024 10/03/2024 10/04/2024"},           // a two-digit year completed
      {300, 10, 1, 2024, "invalido"},
  };
  for (const Caso& c : casi) EXPECT_EQ(DateRate(c.codice, c.g, c.m, c.a), c.date) << c.codice;
}

TEST_F(ScadTest, ValidPaymentCodes) {
  struct Caso {
    int32_t codice;
    bool valido;
  } casi[] = {{0, true},         {299, true},        {300, false},  {-299, true},     {1300, false},
              {1299, true},      {99299, true},      {99300, false}, {100000, true},  {1599200, true},
              {1599201, false},  {-1599200, true},   {1600000, false}, {INT32_MIN, false}, {INT32_MAX, false}};
  for (const Caso& c : casi) EXPECT_EQ(ControllaCodicePagamento(c.codice), c.valido) << c.codice;
  RecCodicePagamento cp;
  ASSERT_TRUE(ScomponiCodicePagamento(-1512105, cp));
  EXPECT_TRUE(cp.Negativo);
  EXPECT_EQ(cp.GiorniAggiunti, 15);
  EXPECT_EQ(cp.Ritardo, 1);
  EXPECT_EQ(cp.Periodo, 2);
  EXPECT_EQ(cp.RegolaGiorno, 1);
  EXPECT_EQ(cp.Rate, 5);
  ASSERT_TRUE(ScomponiCodicePagamento(100, cp));
  EXPECT_EQ(cp.Rate, 1);
  EXPECT_FALSE(cp.RateIndicate);
}

TEST_F(ScadTest, AugustDecemberAndRealDayShifts) {
  ParametriMulti.SpostaAgosto = true;
  EXPECT_EQ(DateRate(0, 20, 8, 2024), "10/09/2024");
  EXPECT_EQ(DateRate(0, 10, 8, 2024), "10/09/2024");  // both ends included
  EXPECT_EQ(DateRate(0, 31, 8, 2024), "10/09/2024");
  EXPECT_EQ(DateRate(0, 9, 8, 2024), "09/08/2024");
  EXPECT_EQ(DateRate(1, 20, 7, 2024), "10/09/2024");  // an instalment that falls in August
  ParametriMulti.MeseSpostaAgosto = 0;
  ParametriMulti.GiornoSpostaAgosto = 25;
  EXPECT_EQ(DateRate(0, 20, 8, 2024), "25/08/2024");

  ParametriMulti.SpostaDicembre = true;
  EXPECT_EQ(DateRate(0, 23, 12, 2024), "10/01/2025");
  EXPECT_EQ(DateRate(0, 22, 12, 2024), "22/12/2024");
  EXPECT_EQ(DateRate(2, 23, 10, 2024), "23/11/2024 10/01/2025");

  ParametriMulti.GiorniEffettivi = true;  // 15 days per half month
  EXPECT_EQ(DateRate(1, 10, 1, 2024), "09/02/2024");
  EXPECT_EQ(DateRate(1001, 10, 1, 2024), "24/02/2024");
}

TEST_F(ScadTest, FormattedDueDatesShowTheLastAmountWhenItDiffers) {
  EXPECT_EQ(FormattaScadenze(10, 1, 2024, 3, 200, 100), "Euro 33,33 - 10/02/2024 10/03/2024 (33,34) 10/04/2024");
  EXPECT_EQ(RateScadenze.NumeroRate, 3);
  EXPECT_DOUBLE_EQ(RateScadenze.ImportoRata, 33.33);
  EXPECT_EQ(RateScadenze.TestoDateScadenze, "10/02/2024 10/03/2024 (33,34) 10/04/2024");
  EXPECT_EQ(FormattaScadenze(10, 1, 2024, 3, 200, 90), "Euro 30,00 - 10/02/2024 10/03/2024 10/04/2024");
  EXPECT_EQ(FormattaScadenze(10, 1, 2024, 3, 200, 0), "10/02/2024 10/03/2024 10/04/2024");
  EXPECT_EQ(RateScadenze.ImportoRata, 0);
  // Cut to the maximum, " ..." included.
  const std::string corto = FormattaScadenze(10, 1, 2024, 3, 30, 100);
  EXPECT_EQ(corto, "Euro 33,33 - 10/02/2024 10 ...");
  EXPECT_EQ(corto.size(), 30u);
  // An invalid code: nothing, and the last results cleared.
  EXPECT_EQ(FormattaScadenze(10, 1, 2024, 300, 200, 100), "");
  EXPECT_EQ(RateScadenze.TestoDateScadenze, "");
  EXPECT_EQ(RateScadenze.ImportoRata, 0);

  int rate = 7;
  std::string importo = "x", date = "y";
  bool ultima = true;
  CalcolaScadenze(10, 1, 2024, 300, 100, rate, importo, ultima, date);
  EXPECT_EQ(rate, 7);  // an invalid code leaves the count
  EXPECT_EQ(importo, "");
  EXPECT_EQ(date, "");
  CalcolaScadenze(10, 1, 2024, 2, 100, rate, importo, ultima, date);
  EXPECT_EQ(rate, 2);
  EXPECT_EQ(importo, "50,00");
  EXPECT_FALSE(ultima);  // equal instalments: the last is not shown
  EXPECT_EQ(date, "10/02/2024 10/03/2024");
  EXPECT_TRUE(ControllaPagato("  pagata"));
  EXPECT_TRUE(ControllaPagato("P"));
  EXPECT_FALSE(ControllaPagato(" "));
  EXPECT_FALSE(ControllaPagato("no"));
}

// ---------------------------------------------------------------------------------------------
// Postings

TEST_F(ScadTest, APostedSalesDocumentAppendsItsInstalmentsToRegisterOne) {
  ASSERT_TRUE(RegistraScadenzeDocumento("  ROSSI MARIO ", "12", " - Via Roma 1", "P.IVA 123", 100, 10, 1, 2024, 10,
                                        1, 2024, true, true, 3, 7, 0, CompattaData(15, 3, 2024)));
  const std::string pag = std::to_string(CompattaData(15, 3, 2024));
  const Righe attese{"311",
                     "10", "2", "2024", " 3.33300000000000E+0001", "1/3 F 12 del 10/01/2024 ROSSI MARIO - Via Roma 1",
                     "E.12", "P", pag, "P.IVA 123",
                     "10", "3", "2024", " 3.33300000000000E+0001", "2/3 F 12 del 10/01/2024 ROSSI MARIO - Via Roma 1",
                     "E.12", "P", pag, "P.IVA 123",
                     "10", "4", "2024", " 3.33400000000000E+0001", "3/3 F 12 del 10/01/2024 ROSSI MARIO - Via Roma 1",
                     "E.12", "P", pag, "P.IVA 123"};
  EXPECT_EQ(ReadFileBytes(Registro(1)), qortest::JoinLines(attese));
  EXPECT_FALSE(FileExists(Registro(7)));  // a sales document ignores the register given

  // A second posting appends, with no second version line; a purchase goes to its register.
  ParametriSys.RiBaNelleScadenze = true;
  ASSERT_TRUE(RegistraScadenzeDocumento("BIANCHI", "5/B", "", "", 50, 1, 2, 2024, 1, 2, 2024, true, false, 2, 1, 0, 0));
  ASSERT_TRUE(RegistraScadenzeDocumento("VERDI SPA", "77", "", "", -10, 1, 2, 2024, 1, 3, 2024, false, false, -1, 5,
                                        4, 0));
  ASSERT_TRUE(Carica(1));
  EXPECT_EQ(Elenco(), (Righe{
                          "10/02/2024 33,33 1/3 F 12 del 10/01/2024 ROSSI MARIO - Via Roma 1 | E.12 | P | " + pag +
                              " | P.IVA 123",
                          "01/03/2024 25,00 1/2 F 5/B del 01/02/2024 BIANCHI | ACC. |   | 0 | ",
                          "10/03/2024 33,33 2/3 F 12 del 10/01/2024 ROSSI MARIO - Via Roma 1 | E.12 | P | " + pag +
                              " | P.IVA 123",
                          "01/04/2024 25,00 2/2 F 5/B del 01/02/2024 BIANCHI | SALDO |   | 0 | ",
                          "10/04/2024 33,34 3/3 F 12 del 10/01/2024 ROSSI MARIO - Via Roma 1 | E.12 | P | " + pag +
                              " | P.IVA 123",
                      }));
  EXPECT_EQ(ReadLines(Registro(1)).size(), 1u + 5 * 9);
  // Purchase: kind "R." + number, RiBa kinds only for sales, the count shown as given.
  ASSERT_TRUE(Carica(5));
  EXPECT_EQ(Elenco(), (Righe{"01/03/2024 -10,00 1/4 F 77 del 01/02/2024 VERDI SPA | R.77 |   | 0 | "}));
  // A register out of range is kept within 1 to 9999.
  EXPECT_EQ(NomeFileScadenzario(0), "GSCA0001.DAT");
  EXPECT_EQ(NomeFileScadenzario(12345), "GSCA9999.DAT");
  // An invalid code posts nothing.
  EXPECT_FALSE(RegistraScadenzeDocumento("X", "1", "", "", 10, 1, 1, 2024, 1, 1, 2024, false, false, 300, 9, 0, 0));
  EXPECT_FALSE(FileExists(Registro(9)));
}

TEST_F(ScadTest, PostingFromTheDocumentHeaderAndSingleDueDates) {
  RecTestataDoc t;
  t.NomeDestinatario = "NERI";
  t.GiornoDoc = 5;
  t.MeseDoc = 4;
  t.AnnoDoc = 2024;
  t.TotaleDocumento = 60;
  t.CodiceScadenze = 100;  // end of month
  t.NotaCredito = 1;
  t.Incassato = 1;
  t.GiornoPag = 6;
  t.MesePag = 4;
  t.AnnoPag = 2024;
  ASSERT_TRUE(RegistraScadenzeTestata(t, "3"));
  ASSERT_TRUE(AggiungiScadenza(1, 1, 1, 2024, " Affitto\t ", "ANNUALE", 500, false, 0));
  ASSERT_TRUE(Carica(1));
  EXPECT_EQ(Elenco(), (Righe{"01/01/2024 500,00 Affitto | ANNUALE |   | 0 | ",
                             "30/04/2024 -60,00 1/1 F 3 del 05/04/2024 NERI | E.3 | P | " +
                                 std::to_string(CompattaData(6, 4, 2024)) + " | "}));
}

// A register still in an older layout is rewritten before records are appended, so the two
// layouts never mix in one file.
TEST_F(ScadTest, PostingToAnOlderRegisterRewritesItFirst) {
  for (const char* f : {"GSCAOLD.DAT", "GSCA333.DAT"}) {
    CopiaFixture(f, 1);
    ASSERT_TRUE(AggiungiScadenza(1, 2, 2, 2024, "Nuova", "X", 1, false, 0)) << f;
    EXPECT_EQ(ReadLines(Registro(1))[0], "311") << f;
    ASSERT_TRUE(Carica(1));
    Righe e = Elenco();
    EXPECT_EQ(e.size(), std::string(f) == "GSCAOLD.DAT" ? 4u : 3u) << f;
    EXPECT_NE(std::find(e.begin(), e.end(), "02/02/2024 1,00 Nuova | X |   | 0 | "), e.end()) << f;
  }
  // An empty file takes the version line.
  WriteFileBytes(Registro(2), "");
  ASSERT_TRUE(AggiungiScadenza(2, 2, 2, 2024, "Sola", "X", 1, false, 0));
  EXPECT_EQ(ReadLines(Registro(2)).size(), 10u);
  EXPECT_EQ(ReadLines(Registro(2))[0], "311");
}

TEST_F(ScadTest, ARegisterThatCannotBeWrittenGetsNothing) {
  ForceDirectories(Registro(3));  // a folder in the file's place
  EXPECT_FALSE(AggiungiScadenza(3, 2, 2, 2024, "Nuova", "X", 1, false, 0));
  EXPECT_TRUE(DirectoryExists(Registro(3)));
  // A damaged older register is neither rewritten nor appended to.
  WriteFileBytes(Registro(4), "5\r\n3\r\nduemila\r\n150\r\nA\r\nE.1\r\nP\r\n");
  const std::string prima = ReadFileBytes(Registro(4));
  EXPECT_FALSE(AggiungiScadenza(4, 2, 2, 2024, "Nuova", "X", 1, false, 0));
  EXPECT_EQ(ReadFileBytes(Registro(4)), prima);
  ASSERT_FALSE(ModalDriver::Shown().empty());
  EXPECT_EQ(ModalDriver::Shown().back().Text, "Errore: Dati numerici errati in: " + Registro(4));
  ModalDriver::Reset();
}

TEST_F(ScadTest, PostingsTakeTheNamedLockOfTheRegister) {
  ReteConBlocchi({"GSCA0001.DAT"});
  // Another station holds it: the user is asked, and nothing is posted.
  EXPECT_FALSE(RegistraScadenzeDocumento("ROSSI", "1", "", "", 10, 1, 1, 2024, 1, 1, 2024, true, false, 1, 1, 0, 0));
  EXPECT_FALSE(FileExists(Registro(1)));
  ASSERT_FALSE(ModalDriver::ShownOf("TFormDomand").empty());
  // Listed by hand, with no holder this program recorded: what to do is added.
  EXPECT_EQ(ModalDriver::ShownOf("TFormDomand")[0].Text.rfind("Archivio \"Scadenze\" occupato, riprovare\nNon si sa", 0),
            0u);
  ModalDriver::Reset();
  // Free: posted, and the name released afterwards.
  ReteConBlocchi({});
  EXPECT_TRUE(RegistraScadenzeDocumento("ROSSI", "1", "", "", 10, 1, 1, 2024, 1, 1, 2024, true, false, 1, 1, 0, 0));
  EXPECT_EQ(ReadLines(dati + "MultiNf.Dat"), (Righe{"INIZIO"}));
  EXPECT_TRUE(FileExists(Registro(1)));
}

// ---------------------------------------------------------------------------------------------
// Whole registers

TEST_F(ScadTest, CurrentFormatLoadsAndSavesByteForByte) {
  CopiaFixture("GSCA311.DAT", 1);
  ASSERT_TRUE(Carica(1));
  EXPECT_EQ(Elenco(), (Righe{
                          "10/02/2024 33,33 1/3 F 12 del 10/01/2024 ROSSI MARIO | E.12 |   | 0 | ",
                          "10/03/2024 33,33 2/3 F 12 del 10/01/2024 ROSSI MARIO | E.12 | P | " +
                              std::to_string(CompattaData(15, 3, 2024)) + " | bonifico più tardi",
                          "10/04/2024 -33,34 3/3 F 12 del 10/01/2024 ROSSI MARIO | E.12 |   | 0 | ",
                      }));
  EXPECT_EQ(ListeScadenze.PrimaScadenza->Rd, ChiaveData(10, 2, 2024));
  EXPECT_FALSE(ListeScadenze.PrimaScadenza->Nascondi3);
  ASSERT_TRUE(SalvaScadenze());
  EXPECT_EQ(ReadFileBytes(Registro(1)), ReadFileBytes(kDati + "GSCA311.DAT"));
}

TEST_F(ScadTest, OlderFormatsLoadAndSaveAsTheCurrentOne) {
  // 333: seven lines a due date; the yearly one of 2023 is in this year, unpaid.
  CopiaFixture("GSCA333.DAT", 2);
  ASSERT_TRUE(Carica(2));
  EXPECT_EQ(Elenco(), (Righe{"01/01/2024 200,00 Seconda | E.5 | P | 0 | ",
                             "15/06/2024 100,00 Affitto magazzino | ANNUALE |   | 0 | "}));
  ASSERT_TRUE(SalvaScadenze());
  const Righe r = ReadLines(Registro(2));
  ASSERT_EQ(r.size(), 19u);
  EXPECT_EQ(r[0], "311");
  EXPECT_EQ((Righe(r.begin() + 10, r.end())),
            (Righe{"15", "6", "2024", " 1.00000000000000E+0002", "Affitto magazzino", "ANNUALE", " ", "0", ""}));

  // No version line: five-character kinds, then the marker and every later due date with two more
  // annotation lines; amounts in any notation.
  CopiaFixture("GSCAOLD.DAT", 3);
  ASSERT_TRUE(Carica(3));
  EXPECT_EQ(Elenco(), (Righe{"05/03/2001 150,50 FATTURA 7 ROSSI | E.7XY | P | 0 | ",
                             "20/04/2001 250,00 SECONDA RIGA DUE RIGA TRE | R.9 |   | 0 | ",
                             "01/05/2001 100,00 TERZA A B | R.10 | P | 0 | "}));
}

TEST_F(ScadTest, SavingDropsBlankAnnotationsAndAnEmptyRegisterDeletesItsFile) {
  CopiaFixture("GSCA311.DAT", 1);
  ASSERT_TRUE(Carica(1));
  ListeScadenze.PrimaScadenza->Psucc->Annotz = "  ";
  ASSERT_TRUE(SalvaScadenze());
  ASSERT_TRUE(Carica(1));
  EXPECT_EQ(Elenco().size(), 2u);
  // Every due date blanked: the register goes, as an empty one does, not kept as a version line.
  for (auto* s = ListeScadenze.PrimaScadenza; s; s = s->Psucc) s->Annotz = " ";
  ASSERT_TRUE(SalvaScadenze());
  EXPECT_FALSE(FileExists(Registro(1)));
  ASSERT_TRUE(Carica(1));
  EXPECT_EQ(ListeScadenze.PrimaScadenza, nullptr);
  LiberaScadenze();
  ASSERT_TRUE(SalvaScadenze());
  EXPECT_FALSE(FileExists(Registro(1)));
  // A missing register is an empty one.
  EXPECT_TRUE(Carica(1));
  EXPECT_EQ(ListeScadenze.PrimaScadenza, nullptr);
  // A code that names no file inside the folder opens nothing.
  ScadenzarioAttivo.CodiceScadenzario = "../x";
  EXPECT_FALSE(CaricaScadenze());
  EXPECT_FALSE(SalvaScadenze());
}

TEST_F(ScadTest, SortingByDateThenAnnotationKeepsTheViewFlagsInPlace) {
  const auto aggiungi = [](int g, const char* annotazione, bool nascosto) {
    auto* s = new RecGSCA;
    s->SG = static_cast<uint16_t>(g);
    s->SM = 1;
    s->SA = 2024;
    s->Annotz = annotazione;
    s->Nascondi3 = nascosto;
    AccodaScadenza(s);
  };
  aggiungi(5, "b", true);
  aggiungi(3, "z", false);
  aggiungi(5, "A", false);
  aggiungi(3, "c", false);
  CalcolaChiaviScadenze();
  OrdinaScadenze();
  Righe ordine;
  std::vector<bool> nascosti;
  for (const RecGSCA* s = ListeScadenze.PrimaScadenza; s; s = s->Psucc) {
    ordine.push_back(std::to_string(s->SG) + s->Annotz);
    nascosti.push_back(s->Nascondi3);
  }
  EXPECT_EQ(ordine, (Righe{"3c", "3z", "5A", "5b"}));
  EXPECT_EQ(nascosti, (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(ListeScadenze.UltimaScadenza->Pprec->Psucc, ListeScadenze.UltimaScadenza);
  EliminaScadenza(ListeScadenze.PrimaScadenza);
  EliminaScadenza(ListeScadenze.UltimaScadenza);
  EXPECT_EQ(ListeScadenze.PrimaScadenza->Annotz, "z");
  EXPECT_EQ(ListeScadenze.UltimaScadenza->Annotz, "A");
  EXPECT_EQ(ListeScadenze.PrimaScadenza->Pprec, nullptr);
  EXPECT_EQ(ListeScadenze.UltimaScadenza->Psucc, nullptr);
}

// The register is read in one piece and cut into lines: every line end a line reader takes gives
// the same due dates, and an unsorted register loads sorted with equal keys in the file's order.
TEST_F(ScadTest, LineEndsAndOrderOfALoadedRegister) {
  const Righe due = {"311", "5", "3", "2024", "10", "Beta", "E.1", " ", "0", "",
                     "5", "3", "2024", "20", "alfa", "E.2", "P", "0", "nota"};
  const auto unisci = [&](const std::string& fine, bool ultima) {
    std::string t;
    for (size_t i = 0; i < due.size(); ++i) t += due[i] + (i + 1 < due.size() || ultima ? fine : "");
    return t;
  };
  const Righe atteso = {"05/03/2024 20,00 alfa | E.2 | P | 0 | nota", "05/03/2024 10,00 Beta | E.1 |   | 0 | "};
  const struct {
    const char* nome;
    std::string testo;
  } casi[] = {
      {"CR LF", unisci("\r\n", true)},
      {"LF", unisci("\n", true)},
      {"no end on the last line", unisci("\r\n", false)},
      {"blank lines after", unisci("\r\n", true) + "\r\n  \r\n\n"},
      {"mixed", unisci("\n", true).replace(0, 4, "311\r\n")},
  };
  for (const auto& c : casi) {
    WriteFileBytes(Registro(1), c.testo);
    ASSERT_TRUE(Carica(1)) << c.nome;
    EXPECT_EQ(Elenco(), atteso) << c.nome;
  }
  // A CR inside a line stays in its text; only the one before the line end goes.
  WriteFileBytes(Registro(1), "311\r\n5\r\n3\r\n2024\r\n10\r\nA\rB\r\r\nE.1\r\n \r\n0\r\n\r\n");
  ASSERT_TRUE(Carica(1));
  EXPECT_EQ(ListeScadenze.PrimaScadenza->Annotz, "A\rB\r");

  // Dates out of order, ties on the annotation's key (case and punctuation apart) kept as read.
  OpzioniNumeri.OrdinaSoloAlfanumerici = true;
  std::string t = "311\r\n";
  for (const auto& [g, a] : std::vector<std::pair<int, std::string>>{
           {9, "z"}, {2, "b-1"}, {9, "a"}, {2, "B1"}, {2, "a"}, {1, "q"}})
    t += std::to_string(g) + "\r\n1\r\n2024\r\n1\r\n" + a + "\r\nE.1\r\n \r\n0\r\n\r\n";
  WriteFileBytes(Registro(1), t);
  ASSERT_TRUE(Carica(1));
  Righe ordine;
  for (const RecGSCA* s = ListeScadenze.PrimaScadenza; s; s = s->Psucc) ordine.push_back(std::to_string(s->SG) + s->Annotz);
  EXPECT_EQ(ordine, (Righe{"1q", "2a", "2b-1", "2B1", "9a", "9z"}));
  EXPECT_EQ(ListeScadenze.UltimaScadenza->Pprec->Psucc, ListeScadenze.UltimaScadenza);
  OpzioniNumeri.OrdinaSoloAlfanumerici = false;
}

TEST_F(ScadTest, AnnotationsTakeTheNameCaseSettingOnLoad) {
  CopiaFixture("GSCA333.DAT", 1);
  OpzioniComuni.ConvertiOperazioni = 0;
  ASSERT_TRUE(Carica(1));
  EXPECT_EQ(ListeScadenze.UltimaScadenza->Annotz, "AFFITTO MAGAZZINO");
}

TEST_F(ScadTest, ADamagedNumberIsReportedOnce) {
  WriteFileBytes(Registro(1), "311\r\n1\r\nx\r\n2024\r\nabc\r\nA\r\nE\r\n \r\n0\r\n\r\n");
  ASSERT_TRUE(Carica(1));
  ASSERT_EQ(ModalDriver::Shown().size(), 1u);
  EXPECT_EQ(ModalDriver::Shown()[0].Text, "Errore: Dati numerici errati in: " + Registro(1));
  ModalDriver::Reset();
}

// ---------------------------------------------------------------------------------------------
// Register list

TEST_F(ScadTest, RegisterListInEachFormat) {
  WriteFileBytes(PercorsoCodiciScadenzari(), ReadFileBytes(kDati + "GSCACODS.DAT"));
  ASSERT_TRUE(CaricaCodiciScadenzari());
  const CodS* c = ListeScadenze.PrimoScadenzario;
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Codice, 1);
  EXPECT_EQ(c->Descr, "Clienti");
  EXPECT_TRUE(c->AvvisoOk);
  EXPECT_EQ(c->ggPrima, 7);
  EXPECT_EQ(c->ggDopo, 3);
  EXPECT_EQ(c->Utente, 0);
  c = c->Psucc;
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Descr, "Fornitori");
  EXPECT_FALSE(c->AvvisoOk);
  EXPECT_EQ(c->Utente, 4);
  EXPECT_EQ(c->Psucc, nullptr);
  EXPECT_EQ(LeggiDescrScadenzario(2), "Fornitori");
  EXPECT_EQ(LeggiDescrScadenzario(3), "");
  ASSERT_TRUE(SalvaCodiciScadenzari());
  EXPECT_EQ(ReadFileBytes(PercorsoCodiciScadenzari()), ReadFileBytes(kDati + "GSCACODS.DAT"));
  // The writer leaves out a register without a description.
  ListeScadenze.PrimoScadenzario->Descr = " ";
  ASSERT_TRUE(SalvaCodiciScadenzari());
  LiberaCodiciScadenzari();
  EXPECT_EQ(LeggiDescrScadenzario(1), "");  // read from the file when no list is loaded
  EXPECT_EQ(LeggiDescrScadenzario(2), "Fornitori");

  // 333: five lines a register, no user; no version line: number and description.
  WriteFileBytes(PercorsoCodiciScadenzari(), "333\r\n4\r\nBanca\r\n1\r\n2\r\n9\r\n");
  ASSERT_TRUE(CaricaCodiciScadenzari());
  EXPECT_EQ(ListeScadenze.PrimoScadenzario->Codice, 4);
  EXPECT_EQ(ListeScadenze.PrimoScadenzario->ggDopo, 9);
  EXPECT_EQ(ListeScadenze.PrimoScadenzario->Utente, 0);
  WriteFileBytes(PercorsoCodiciScadenzari(), "1\r\nClienti\r\n6\r\nAgenti\r\n\r\n");
  ASSERT_TRUE(CaricaCodiciScadenzari());
  EXPECT_EQ(LeggiDescrScadenzario(6), "Agenti");
  EXPECT_FALSE(ListeScadenze.UltimoScadenzario->AvvisoOk);
  EXPECT_EQ(ListeScadenze.UltimoScadenzario->Pprec, ListeScadenze.PrimoScadenzario);
  EXPECT_TRUE(ModalDriver::Shown().empty());
  // Bad numbers: reported once, at the end.
  WriteFileBytes(PercorsoCodiciScadenzari(), "312\r\nx\r\nA\r\ny\r\n1\r\n1\r\n0\r\n");
  CaricaCodiciScadenzari();
  ASSERT_EQ(ModalDriver::Shown().size(), 1u);
  EXPECT_EQ(ModalDriver::Shown()[0].Text, "Errore: Dati numerici errati in: " + PercorsoCodiciScadenzari());
  ModalDriver::Reset();
}

// A name typed in the register choice: with registers in the list only theirs are taken, so a
// slip of the keyboard never makes a register; only an installation without any offers one.
TEST_F(ScadTest, ANameOfNoRegisterIsNotDefinedAndNothingIsCreated) {
  const std::string lista = "1\r\nClienti\r\n2\r\nFornitori\r\n";
  struct Caso {
    std::string nome;
    int trovato;           // the register's number; 0: none
    std::string messaggio;  // shown, with nothing asked
  };
  const Caso casi[] = {
      {"  fornitori ", 2, ""},
      {"Fornitore", 0, "Errore: Scadenzario non definito"},
      {"Banca", 0, "Errore: Scadenzario non definito"},
      {"", 0, "Errore: Scegliere uno scadenzario dall'elenco"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    WriteFileBytes(PercorsoCodiciScadenzari(), lista);
    ASSERT_TRUE(CaricaCodiciScadenzari());
    ModalDriver::Reset();
    const CodS* r = TrovaOCreaScadenzario(c.nome);
    EXPECT_EQ(r ? r->Codice : 0, c.trovato);
    if (c.messaggio.empty()) {
      EXPECT_TRUE(ModalDriver::Shown().empty());
    } else {
      ASSERT_EQ(ModalDriver::Shown().size(), 1u);
      EXPECT_EQ(ModalDriver::Shown()[0].Text, c.messaggio);
    }
    EXPECT_EQ(ReadFileBytes(PercorsoCodiciScadenzari()), lista) << "the list is left as it was";
    EXPECT_EQ(LeggiDescrScadenzario(3), "");
  }
  ModalDriver::Reset();
  // No register yet: the typed name is offered for creation.
  LiberaCodiciScadenzari();
  std::remove(Cp1252ToUtf8(PercorsoCodiciScadenzari()).c_str());
  CaricaCodiciScadenzari();
  qortest::Rispondi(true);
  const CodS* nuovo = TrovaOCreaScadenzario("Banca");
  ASSERT_NE(nuovo, nullptr);
  EXPECT_EQ(nuovo->Codice, 1);
  ASSERT_EQ(ModalDriver::Shown().size(), 1u);
  EXPECT_NE(ModalDriver::Shown()[0].Text.find("Lo scadenzario \"Banca\" non esiste. Crearlo"), std::string::npos);
  LiberaCodiciScadenzari();
  EXPECT_EQ(LeggiDescrScadenzario(1), "Banca");
  ModalDriver::Reset();
}

TEST_F(ScadTest, StartUpRewritesEveryListedRegisterAndKeepsTheCurrentOne) {
  WriteFileBytes(PercorsoCodiciScadenzari(), "312\r\n1\r\nA\r\n1\r\n0\r\n0\r\n0\r\n2\r\nB\r\n1\r\n0\r\n0\r\n0\r\n");
  CopiaFixture("GSCAOLD.DAT", 1);
  CopiaFixture("GSCA333.DAT", 2);
  CopiaFixture("GSCAOLD.DAT", 3);  // not listed: left alone
  ScadenzarioAttivo.CodiceScadenzario = "0007";
  ScadenzarioAttivo.DescrScadenzario = "Sette";
  AggiornaFileScadenzari();
  EXPECT_EQ(ReadLines(Registro(1))[0], "311");
  EXPECT_EQ(ReadLines(Registro(1)).size(), 1u + 3 * 9);
  EXPECT_EQ(ReadLines(Registro(2))[0], "311");
  EXPECT_EQ(ReadLines(Registro(2))[12], "2024");  // the yearly due date moved on
  EXPECT_EQ(ReadFileBytes(Registro(3)), ReadFileBytes(kDati + "GSCAOLD.DAT"));
  EXPECT_EQ(ScadenzarioAttivo.CodiceScadenzario, "0007");
  EXPECT_EQ(ScadenzarioAttivo.DescrScadenzario, "Sette");
  EXPECT_EQ(ListeScadenze.PrimoScadenzario, nullptr);
  EXPECT_EQ(ListeScadenze.PrimaScadenza, nullptr);

  // In network use a register another station holds waits for the next start.
  CopiaFixture("GSCAOLD.DAT", 1);
  ReteConBlocchi({"GSCA0001.DAT"});
  AggiornaFileScadenzari();
  EXPECT_EQ(ReadFileBytes(Registro(1)), ReadFileBytes(kDati + "GSCAOLD.DAT"));
  EXPECT_TRUE(ModalDriver::ShownOf("TFormDomand").empty());
  // A damaged register is not rewritten.
  Rete.MultiUtenteOk = false;
  WriteFileBytes(Registro(2), "333\r\n1\r\n1\r\nanno\r\n5\r\nA\r\nB\r\nP\r\n");
  const std::string danneggiato = ReadFileBytes(Registro(2));
  AggiornaFileScadenzari();
  EXPECT_EQ(ReadFileBytes(Registro(2)), danneggiato);
  ModalDriver::Reset();
}

// ---------------------------------------------------------------------------------------------
// Removing a document's due dates

TEST_F(ScadTest, CancellingADocumentRemovesOnlyItsDueDates) {
  ASSERT_TRUE(RegistraScadenzeDocumento("Rossi", "12", "", "", 100, 10, 1, 2024, 10, 1, 2024, false, false, 3, 4, 0, 0));
  ASSERT_TRUE(RegistraScadenzeDocumento("Rossi", "1", "", "", 100, 10, 1, 2024, 10, 1, 2024, false, false, 2, 4, 0, 0));
  ASSERT_TRUE(RegistraScadenzeDocumento("Bianchi", "12", "", "", 50, 10, 1, 2024, 10, 1, 2024, false, false, 1, 4, 0, 0));
  EXPECT_EQ(CancellaScadenzeDocumento(" ROSSI ", "12", 10, 1, 2024, 4), EsitoCancellaScadenze::Tolte);
  EXPECT_EQ(ScadenzarioAttivo.CodiceScadenzario, "0004");
  EXPECT_EQ(ListeScadenze.PrimaScadenza, nullptr);  // the list is freed
  ASSERT_TRUE(Carica(4));
  Righe e = Elenco();
  ASSERT_EQ(e.size(), 3u);
  for (const std::string& r : e) EXPECT_EQ(r.find("F 12 del 10/01/2024 Rossi"), std::string::npos) << r;
  EXPECT_EQ(CancellaScadenzeDocumento("ROSSI", "12", 10, 1, 2024, 4), EsitoCancellaScadenze::NonTrovate);  // none left
  EXPECT_EQ(CancellaScadenzeDocumento("ROSSI", "1", 10, 1, 2024, 8), EsitoCancellaScadenze::NonTrovate);  // no register

  // The register's named lock is taken around the load and the rewrite: held elsewhere, nothing
  // is removed and the caller is told it is busy, not that there was nothing; free, it is released
  // afterwards.
  const std::string prima = ReadFileBytes(Registro(4));
  ReteConBlocchi({"GSCA0004.DAT"});
  EXPECT_EQ(CancellaScadenzeDocumento("ROSSI", "1", 10, 1, 2024, 4), EsitoCancellaScadenze::Occupato);
  EXPECT_EQ(ReadFileBytes(Registro(4)), prima);
  EXPECT_EQ(ModalDriver::ShownOf("TFormDomand").size(), 1u);
  ModalDriver::Reset();
  ReteConBlocchi({});
  EXPECT_EQ(CancellaScadenzeDocumento("ROSSI", "1", 10, 1, 2024, 4), EsitoCancellaScadenze::Tolte);
  EXPECT_EQ(ReadLines(dati + "MultiNf.Dat"), (Righe{"INIZIO"}));
  ASSERT_TRUE(Carica(4));
  EXPECT_EQ(Elenco().size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// The current register from the preferences

TEST_F(ScadTest, ReadingThePreferencesSetsTheCurrentRegister) {
  UltScadenze.ScScadCodice = "0003";
  UltScadenze.ScScadArchivio = "Fornitori";
  ASSERT_TRUE(SalvaParametriUltima());
  AzzeraStatoScadenze();
  AzzeraParametriUltima();
  EXPECT_EQ(ScadenzarioAttivo.CodiceScadenzario, "0001");
  ASSERT_TRUE(CaricaParametriUltima());
  EXPECT_EQ(ScadenzarioAttivo.CodiceScadenzario, "0003");
  EXPECT_EQ(ScadenzarioAttivo.ArchivioScadenzario, "Fornitori");
}

}  // namespace qoglScad_test
