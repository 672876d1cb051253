/*
 * Checks shared program helpers for amounts, rates, texts, paths, colours and lot codes against
 * fixed expected values. Much of what they compute depends on global records such as
 * OpzioniComuni, StatoRoutine and Cartelle, so the usual pattern is to set a field, call the
 * helper and compare the result. The fixture puts those globals back to their start values around
 * each test. Within a test the changes accumulate, so the order of the statements matters.
 */
#include "common/qoColori.h"
#include "common/qoGlobal.h"

#include <cmath>

#include "common/qoDomandForm.h"
#include "common/qolibrer.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

using qortest::Rispondi;

namespace {

class GlobalTest : public qortest::QorTest {
 protected:
  // The base set-up runs first and the reset follows, so a test body begins from the start values
  // even if an earlier test changed the globals.
  void SetUp() override {
    QorTest::SetUp();
    AzzeraStatoGlobale();
  }
  void TearDown() override {
    AzzeraStatoGlobale();
    // The date options have a reset of their own, and the base class is torn down last, after both
    // resets.
    AzzeraOpzioniDate();
    QorTest::TearDown();
  }
};


TEST_F(GlobalTest, StartValuesAndReset) {
  // These fields get values that differ from the start ones, so the checks after
  // AzzeraStatoGlobale prove that it writes them and does not merely find them unchanged.
  Rete.MultiUtenteOk = true;
  Rete.NumPostazione = 4;
  Rete.PrimaPostazioneOk = false;
  Rete.NuovaSessioneOk = false;
  StatoRoutine.FormatoLotto = 7;
  ColoriFinestre.ColoreSfondo = 0xF0FBFF;
  Cartelle.CartellaServer = "/dati";
  Cartelle.CartellaScambio = "x";
  OpzioniComuni.TitoloPreventivi = "Offerte";
  AzzeraStatoGlobale();
  EXPECT_FALSE(Rete.MultiUtenteOk);
  EXPECT_EQ(Rete.NumPostazione, 1);
  EXPECT_TRUE(Rete.PrimaPostazioneOk);
  EXPECT_EQ(Rete.NumeroPostazioni, 1);
  EXPECT_FALSE(Rete.UscitaRete);
  EXPECT_TRUE(Rete.NuovaSessioneOk);
  EXPECT_EQ(Rete.OraControlloSessione, 0);
  EXPECT_EQ(Rete.StatoDataInfoMu, 0);
  EXPECT_EQ(Rete.StatoInstallazione, 0);
  EXPECT_EQ(StatoRoutine.FormatoLotto, 1);
  EXPECT_EQ(ColoriFinestre.ColoreSfondo, 0xF1EBEBu);
  EXPECT_EQ(ColoriFinestre.ColoreGradInizio, 0xF7E1CCu);
  EXPECT_EQ(ColoriFinestre.ColoreGradFine, 0x933E0Du);
  EXPECT_EQ(ColoriFinestre.ColorePannello, 0xC18765u);
  EXPECT_EQ(ColoriFinestre.ColoreFisso, clBtnFace);
  EXPECT_EQ(ColoriFinestre.ColoreBarraAttesa, 0x933E0Du);
  // The leading dot stands for the program folder: the path helpers turn ".Archivi" into that
  // folder followed by "Archivi".
  EXPECT_EQ(Cartelle.CartellaServer, ".Archivi");
  EXPECT_EQ(Cartelle.CartellaArchivi, ".Archivi");
  EXPECT_EQ(Cartelle.CartellaPrimaNota, ".Archivi");
  EXPECT_EQ(Cartelle.CartellaDocDigitali, ".Archivi\\DocPdf");
  EXPECT_EQ(Cartelle.CartellaScambio, ".Archivi\\Pdf");
  EXPECT_EQ(Cartelle.CartellaRegCassa, "");
  EXPECT_EQ(Cartelle.CartellaSalva3, ".Salva3");
  EXPECT_EQ(OpzioniComuni.TitoloPreventivi, "");
  EXPECT_TRUE(OpzioniComuni.DataStampeOk);
}

TEST_F(GlobalTest, CurrencyAndVat) {
  EXPECT_DOUBLE_EQ(ConvertiInLire(1), 1936.27);
  EXPECT_DOUBLE_EQ(ConvertiInEuro(1936.27), 1);
  EXPECT_EQ(TestoValutaLire(), "Lire");
  EXPECT_EQ(TestoValutaEuro(), "Euro");
  // A code above 100 carries its rate in what remains after removing whole hundreds: 122 gives 22
  // and 210 gives 10. Exactly 100 stays 100, fractions survive as in 22.5, and a negative code
  // gives 0.
  struct Caso {
    double codice, aliquota;
  } casi[] = {{122, 22}, {100, 100}, {-5, 0}, {104, 4}, {4, 4}, {0, 0}, {210, 10}, {22.5, 22.5}};
  for (auto c : casi) EXPECT_DOUBLE_EQ(CalcolaAliquotaEffettiva(c.codice), c.aliquota) << c.codice;
  // Codes beyond any integer (a damaged field) give a rate below 100, never a wrapped cast.
  for (double enorme : {9.3e18, 1e19 + 22, 1e300}) {
    const double r = CalcolaAliquotaEffettiva(enorme);
    EXPECT_TRUE(r >= 0 && r < 100) << enorme << " " << r;
  }
  EXPECT_DOUBLE_EQ(CalcolaAliquotaEffettiva(4503599627370522.0), 22) << "2^52 + 26: still exact";
  // Infinities and NaN have no usable remainder, so they must come back as 0 and not spread into
  // later amounts.
  EXPECT_EQ(CalcolaAliquotaEffettiva(HUGE_VAL), 0);
  EXPECT_EQ(CalcolaAliquotaEffettiva(-HUGE_VAL), 0);
  EXPECT_EQ(CalcolaAliquotaEffettiva(std::nan("")), 0);
  // The factor is built from the reduced rate, not from the raw code: 122 becomes 22, then 1 +
  // 22/100 = 1.22. Text that is not a number counts as rate 0, giving factor 1.
  EXPECT_DOUBLE_EQ(CalcolaFattoreIva(122), 1.22);
  EXPECT_DOUBLE_EQ(CalcolaFattoreIvaTesto("10"), 1.1);
  EXPECT_DOUBLE_EQ(CalcolaFattoreIvaTesto("abc"), 1);
  // A plain percentage keeps its sign, unlike a rate, so a 20 percent discount gives 1 - 0.20 =
  // 0.8.
  EXPECT_DOUBLE_EQ(CalcolaFattorePercentuale(-20), 0.8);
  EXPECT_EQ(ScegliColoreImporto(""), 0u);
  EXPECT_EQ(ScegliColoreImporto("  "), 0u);
  // Zero is coloured like a positive amount; only blank text gets colour 0. The text uses a dot
  // for thousands and a comma for decimals.
  EXPECT_EQ(ScegliColoreImporto("0"), 32768u);
  EXPECT_EQ(ScegliColoreImporto("1.234,50"), 32768u);
  EXPECT_EQ(ScegliColoreImporto("-3,10"), 255u);
}

TEST_F(GlobalTest, ColumnWidthsRoundHalfToEven) {
  IniziaLarghezzaColonne(205);
  EXPECT_EQ(CalcolaLarghezzaColonna(0.1), 20);  // 20.5 -> 20
  // The used width starts at 2 and each column adds its own width plus one pixel, so 20 counts as
  // 21 and 62 as 63. The remaining width is then 205 - 2 - 21 - 63 = 119.
  EXPECT_EQ(StatoRoutine.LarghezzaUsata, 2 + 21);
  EXPECT_EQ(CalcolaLarghezzaColonna(0.3), 62);  // 61.5 -> 62
  EXPECT_EQ(CalcolaColonnaResidua(), 205 - 2 - 21 - 63);
}

TEST_F(GlobalTest, CaptionsAndTexts) {
  EXPECT_EQ(LeggiNomePreventivo(), "Preventivo");
  EXPECT_EQ(LeggiNomePreventivi(), "Preventivi");
  // A custom title replaces both the singular and the plural caption; the built-in words appear
  // only while it is empty.
  OpzioniComuni.TitoloPreventivi = "F.Proforme";
  EXPECT_EQ(LeggiNomePreventivo(), "F.Proforme");
  EXPECT_EQ(LeggiNomePreventivi(), "F.Proforme");

  DataOggi.GiornoOggi = 5;
  DataOggi.MeseOggi = 2;
  DataOggi.AnnoOggi = 2024;
  EXPECT_EQ(FormattaDataOggi(), "05/02/2024");
  EXPECT_EQ(FormattaDataStampa(), "[05/02/2024] ");
  OpzioniComuni.DataStampeOk = false;
  EXPECT_EQ(FormattaDataStampa(), "");

  // The limit of 6 includes the final dot, so a longer name keeps five letters, while "Codice"
  // fits exactly and stays whole.
  EXPECT_EQ(FormattaVoceOrdina("Descrizione", 6), "Ordina x Descr.");
  EXPECT_EQ(FormattaVoceOrdina("Codice", 6), "Ordina x Codice");
  EXPECT_EQ(FormattaVoceOrdinaColonna("Prezzo"), "Ordina rispetto alla colonna \"Prezzo\"");

  // The start value of ConvertiOperazioni leaves the text alone; 0 gives capitals and 2
  // capitalises each word.
  EXPECT_EQ(ConvertiMaiuscoleOpzione("mario rossi"), "mario rossi");
  OpzioniComuni.ConvertiOperazioni = 0;
  EXPECT_EQ(ConvertiMaiuscoleOpzione("mario rossi"), "MARIO ROSSI");
  OpzioniComuni.ConvertiOperazioni = 2;
  EXPECT_EQ(ConvertiMaiuscoleOpzione("mario rossi"), "Mario Rossi");

  EXPECT_EQ(TroncaAlPiu("abc+def+g"), "abc");
  EXPECT_EQ(TroncaAlPiu("abc"), "abc");

  // An empty flag string means yes for any position. Otherwise positions count from 0, so in "SSN"
  // position 1 is S and 2 is N, and positions outside the string give false.
  EXPECT_TRUE(ControllaFlagSi("", 7));
  EXPECT_TRUE(ControllaFlagSi("SSN", 1));
  EXPECT_FALSE(ControllaFlagSi("SSN", 2));
  EXPECT_FALSE(ControllaFlagSi("SSN", 5));
  EXPECT_FALSE(ControllaFlagSi("SSN", -1));
  // Choice 0 accepts both states, 1 wants the flag set and 2 wants it clear; the unknown choice 3
  // is refused.
  struct Filtro {
    int scelta;
    bool flag, atteso;
  } filtri[] = {{0, false, true}, {1, true, true}, {1, false, false}, {2, false, true}, {2, true, false}, {3, true, false}};
  for (auto c : filtri) EXPECT_EQ(ControllaFiltroSiNo(c.scelta, c.flag), c.atteso) << c.scelta << c.flag;
}

TEST_F(GlobalTest, SortConfirmationAsksFrom1500Rows) {
  EXPECT_FALSE(OrdinamentoRinunciato(1499));
  EXPECT_TRUE(ModalDriver::Shown().empty());
  // The answer must be queued before the call that opens the dialog. A no makes the function
  // return true, meaning the sort is given up.
  Rispondi(false);
  EXPECT_TRUE(OrdinamentoRinunciato(1500));
  EXPECT_EQ(ModalDriver::Shown().back().Text, "L'ordinamento può richiedere alcuni minuti. Continuo ?");
  Rispondi(true);
  EXPECT_FALSE(OrdinamentoRinunciato(20000));
}

TEST_F(GlobalTest, RealsWithAndWithoutExponent) {
  // Without an exponent the decimal mark is a comma; with one it must be a dot, so
  // "1,50000000000000E+0003" is an error. Hexadecimal, infinity, doubled signs, trailing
  // characters and overflow are refused too, and a refused text yields 0 along with the flag.
  struct Caso {
    const char* testo;
    double valore;
    bool errore;
  } casi[] = {{"1936,270000", 1936.27, false},
              {" 1.93627000000000E+0003", 1936.27, false},
              {"-2.50000000000000E-0001", -0.25, false},
              {"0", 0, false},
              {"", 0, false},
              {"abc", 0, true},
              {"1.2345678E+03xx", 0, true},
              {"+1.50000000000000E+0003", 1500, false},
              {"+-1.5000000000000E+0003", 0, true},
              {" 1.79769313486232E+0309", 0, true},  // beyond the reals
              {"infinity  E", 0, true},
              {"0x1.80000000000p+0003E", 0, true},
              {"1,50000000000000E+0003", 0, true}};
  for (auto c : casi) {
    bool errore = false;
    EXPECT_DOUBLE_EQ(LeggiNumeroEsponente(c.testo, errore), c.valore) << c.testo;
    EXPECT_EQ(errore, c.errore) << c.testo;
  }
}

TEST_F(GlobalTest, PathsAndFolders) {
  EXPECT_EQ(CreaPercorsoHelp("indice.html"), dir + "Help/indice.html");
  EXPECT_EQ(CreaPercorsoNotaHelp("Nota", 3), dir + "Help/Nota03.rtf");
  EXPECT_EQ(CreaPercorsoNotaHelp("Nota", 12), dir + "Help/Nota12.rtf");
  EXPECT_EQ(CreaPercorsoTeleassistenza(), dir + "Help/Teleassistenza");
  EXPECT_EQ(CreaNomeFileNote('1'), dir + "Note1StGraf.tmp");

  EXPECT_EQ(LeggiCartellaDati(), dir + "Archivi");
  Cartelle.CartellaServer = "";
  EXPECT_EQ(LeggiCartellaDati(), dir);
  Cartelle.CartellaServer = "/srv/dati";
  EXPECT_EQ(LeggiCartellaDati(), "/srv/dati");

  // The data folder is now "/srv/dati", yet the PDF path still comes from CartellaScambio, which
  // does not follow it. Its backslash is turned into a slash.
  EXPECT_EQ(UnisciCartellaPdf("f.pdf"), dir + "Archivi/Pdf/f.pdf");
  EXPECT_EQ(LeggiCartellaPdf(), dir + "Archivi/Pdf");
  Cartelle.CartellaScambio = "";
  EXPECT_EQ(LeggiCartellaPdf(), dir);

  EXPECT_FALSE(CreaCartella("  "));
  EXPECT_TRUE(CreaCartella(dir + "a\\b"));
  EXPECT_TRUE(DirectoryExists(dir + "a/b"));
  // A folder that already exists counts as success, while a path running through a plain file
  // fails.
  EXPECT_TRUE(CreaCartella(dir + "a/b"));
  qortest::WriteFileBytes(dir + "file", "x");
  EXPECT_FALSE(CreaCartella(dir + "file/sotto"));
  // What it left unchecked never fails the next checked operation.
  TQorFile dopo;
  EXPECT_TRUE(dopo.Create(dir + "dopo.dat"));
  EXPECT_EQ(IOResult(), 0);
}

TEST_F(GlobalTest, FileDateAndFirstFile) {
  EXPECT_EQ(LeggiDataFile(dir + "FAT083*.pdp"), 0);
  EXPECT_EQ(TrovaPrimoFile("FAT083*.pdp", "Default.pdp"), "Default.pdp");
  // The b file is written before the a file, so finding "FAT083a.pdp" shows that the choice goes
  // by name and not by creation order.
  qortest::WriteFileBytes(dir + "FAT083b.pdp", "x");
  qortest::WriteFileBytes(dir + "FAT083a.pdp", "x");
  const TDateTime quando = EncodeDate(2023, 3, 4) + EncodeTime(10, 20, 30, 0);
  ASSERT_TRUE(FileSetDate(dir + "FAT083a.pdp", quando));
  // Relative masks are looked up in the current folder, the program folder.
  EXPECT_EQ(TrovaPrimoFile("FAT083*.pdp", "Default.pdp"), "FAT083a.pdp");
  // Dates are counted in days, so 1.0 / 86400 allows one second of difference. Only the a file has
  // this date, which shows that the mask resolves to it.
  EXPECT_NEAR(LeggiDataFile(dir + "FAT083*.pdp"), quando, 1.0 / 86400);
  EXPECT_NEAR(LeggiDataFile(dir + "FAT083a.pdp"), quando, 1.0 / 86400);
  EXPECT_EQ(LeggiDataFile(dir + "manca.pdp"), 0);
}

TEST_F(GlobalTest, ColoursScreenAndArchives) {
  // Red takes the lowest byte, green the next and blue the third: 1 + 2 x 256 + 3 x 65536.
  EXPECT_EQ(ComponiColore(1, 2, 3), 1u + 512u + 196608u);
  // The first call of a run gives index 1; the table wraps after 24.
  EXPECT_EQ(ScegliColoreSeguente(), ComponiColore(0, 255, 0));
  EXPECT_EQ(StatoRoutine.IndiceColore, 1);
  // The index advances before the colour is picked: from 22 it goes to 23, the last entry, and
  // then wraps to 0.
  StatoRoutine.IndiceColore = 22;
  EXPECT_EQ(ScegliColoreSeguente(), ComponiColore(0, 128, 255));
  EXPECT_EQ(ScegliColoreSeguente(), ComponiColore(255, 0, 0));
  EXPECT_EQ(StatoRoutine.IndiceColore, 0);

  const int larghezza = Screen->Width;
  Screen->Width = 1920;
  EXPECT_EQ(CalcolaLarghezzaSchermo(), 1024);
  Screen->Width = 800;
  EXPECT_EQ(CalcolaLarghezzaSchermo(), 800);
  // Screen is shared beyond this test and the fixture's reset is not relied on for it, so the
  // width is put back by hand.
  Screen->Width = larghezza;

  EXPECT_FALSE(ArchiviAggiuntiviAttivi());
  OpzioniComuni.ArchiviPersonalizzabiliOk = true;
  EXPECT_TRUE(ArchiviAggiuntiviAttivi());
}

TEST_F(GlobalTest, LotCodesFromTheClock) {
  // 5 February is day 31 + 5 = 36 of the year, written with three digits as 036. Formats 0 to 5
  // put the year last, and 6 to 11 hold the same parts with the year first.
  SetClock(EncodeDate(2024, 2, 5) + 0.5);
  const char* attesi[] = {"050224", "05022024", "0224", "022024", "03624", "0362024",
                          "240205", "20240205", "2402",   "202402", "24036",  "2024036"};
  for (int i = 0; i < 12; ++i) {
    StatoRoutine.FormatoLotto = i;
    EXPECT_EQ(CreaCodiceLottoData(), attesi[i]) << i;
  }
  // A format past the last known one gives an empty code.
  StatoRoutine.FormatoLotto = 12;
  EXPECT_EQ(CreaCodiceLottoData(), "");
  // 2024 is a leap year, so its last day is number 366; the first of January checks the zero
  // padding, 001 followed by 23.
  SetClock(EncodeDate(2024, 12, 31));
  StatoRoutine.FormatoLotto = 4;
  EXPECT_EQ(CreaCodiceLottoData(), "36624");
  SetClock(EncodeDate(2023, 1, 1));
  EXPECT_EQ(CreaCodiceLottoData(), "00123");
}

}  // namespace
