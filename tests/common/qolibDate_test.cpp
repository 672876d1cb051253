// Dates: keys, packed dates, typed dates, date texts, calendar, holidays and day arithmetic.
#include <gtest/gtest.h>

#include <cstdio>

#include "common/qolibDate.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"

using qortest::QorTest;

namespace qolibDate_test {

// Today is Friday 14 March 2025.
class DateTest : public QorTest {
 protected:
  // The clock is set before AggiornaDataOggi, which copies the day into the global DataOggi that
  // completes typed dates. The options are global too, and are reset first so that no earlier
  // change counts.
  void SetUp() override {
    QorTest::SetUp();
    AzzeraOpzioniDate();
    SetClock(EncodeDate(2025, 3, 14) + EncodeTime(10, 30, 0, 0));
    AggiornaDataOggi();
  }
  // Several tests switch the year digits, the order of the parts or the completion; the defaults
  // are put back for whatever runs next.
  void TearDown() override {
    AzzeraOpzioniDate();
    QorTest::TearDown();
  }
};

// Day, month and year compared as one value. The stream operator below lets a failed check print
// them as a date.
struct Parti {
  int g, m, a;
  bool operator==(const Parti&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Parti& p) { return o << p.g << "/" << p.m << "/" << p.a; }

// The parts start at -1, so one that LeggiData leaves unwritten cannot pass for a real 0. Without
// the ok pointer the outcome is dropped and only the parts are compared.
Parti Leggi(const std::string& testo, bool* ok = nullptr) {
  int16_t g = -1, m = -1, a = -1;
  const bool r = LeggiData(testo, g, m, a);
  if (ok) *ok = r;
  return {g, m, a};
}

TEST_F(DateTest, TodayComesFromTheClock) {
  EXPECT_EQ(DataOggi.GiornoOggi, 14);
  EXPECT_EQ(DataOggi.MeseOggi, 3);
  EXPECT_EQ(DataOggi.AnnoOggi, 2025);
  // The number is the end of the packed date 1012619, which is 2025 * 500 + 3 * 35 + 14; the text
  // after it uses dashes, whatever the date separator is.
  EXPECT_EQ(TimbroDataOggi(), "12619 14-03-2025");
}

TEST_F(DateTest, EveryTypedForm) {
  // Undivided digits are cut by their count: "12345" is 12, 3, 45 and "123" is 1, 2, 3. Two-digit
  // years up to 30 belong to 2000 and the others to 1900. A part left blank takes today's value,
  // while a zero that was typed stays, as the month of "2023" does. Years above 2899 are brought
  // down to it.
  struct Caso {
    const char* testo;
    Parti atteso;
  } casi[] = {
      {"12/06/2023", {12, 6, 2023}},
      {"12062023", {12, 6, 2023}},
      {"120623", {12, 6, 2023}},
      {"12345", {12, 3, 1945}},
      {"1234", {1, 2, 1934}},
      {"123", {1, 2, 2003}},
      {"2023", {2, 0, 2023}},  // four digits are d/m/yy too
      {"1.6.23", {1, 6, 2023}},
      {"5-3-99", {5, 3, 1999}},
      {" 7 8 2001 ", {7, 8, 2001}},
      {"3 marzo 2024", {3, 3, 2024}},
      {"3 MARZO 24", {3, 3, 2024}},
      {"1 Dicembre", {1, 12, 2025}},
      {"12/xx/2023", {12, 3, 2025}},  // letters separate parts; the blank ones are today's
      {"12", {12, 3, 2025}},
      {"1234567", {1234567 % 65536 - 65536, 3, 2025}},  // other lengths stay one part (16-bit)
      {"12/6", {12, 6, 2025}},
      {"/6/", {14, 6, 2025}},
      {"", {14, 3, 2025}},
      {"12 06 2023 10:30", {12, 6, 2023}},  // parts beyond the third are ignored
      {"45/13/2023", {45, 13, 2023}},      // read, not checked against the calendar
      {"1/1/0", {1, 1, 2000}},
      {"1/1/30", {1, 1, 2030}},
      {"1/1/31", {1, 1, 1931}},
      {"1/1/150", {1, 1, 150}},
      {"1/1/3000", {1, 1, 2899}},
  };
  for (const auto& c : casi) {
    bool ok = false;
    EXPECT_EQ(Leggi(c.testo, &ok), c.atteso) << c.testo;
    // Reading succeeds even for parts that make no date, such as 45/13. Checking them against the
    // calendar is left to the functions that write dates.
    EXPECT_TRUE(ok) << c.testo;
  }
}

TEST_F(DateTest, MissingPartsWithoutTodayAndYearFirstSystems) {
  // Without completion the blank day and month stay 0. The year still passes through the two-digit
  // rule, which turns 0 into 2000.
  OpzioniDate.DataCompletaOggi = false;
  EXPECT_EQ(Leggi("12"), (Parti{12, 0, 2000}));  // the missing year 0 is completed too
  EXPECT_EQ(Leggi(""), (Parti{0, 0, 2000}));
  OpzioniDate.DataCompletaOggi = true;

  // A system whose short date begins with the year.
  OpzioniDate.FormatoDataBreve = "yyyy-MM-dd";
  OpzioniDate.SeparatoreData = '-';
  // The order of the parts is worked out from the short format, so this call must follow a change
  // of the format. Without it the old order would stay in force.
  ControllaFormatoData();
  EXPECT_FALSE(OpzioniDate.DataGiornoPrima);
  EXPECT_EQ(Leggi("2022-06-11"), (Parti{11, 6, 2022}));
  // Two-digit years work in this order too: 22, 6, 11 is 11 June 2022.
  EXPECT_EQ(Leggi("22/6/11"), (Parti{11, 6, 2022}));
  EXPECT_EQ(Leggi(""), (Parti{14, 3, 2025}));  // today is not turned round
  EXPECT_EQ(FormattaData(11, 6, 2022), "2022-06-11");
  // June has 30 days, so nothing is written, as with the day-first format.
  EXPECT_EQ(FormattaData(31, 6, 2022), "");

  OpzioniDate.FormatoDataBreve = "dd/MM/yyyy";
  OpzioniDate.SeparatoreData = '/';
  ControllaFormatoData();
  EXPECT_TRUE(OpzioniDate.DataGiornoPrima);
}

// A date written "dd/mm/yyyy" is read on a short way; a leading blank sends the same text the
// general way, which must give the same parts and outcome, in both date orders.
TEST_F(DateTest, WrittenDatesReadAsTheGeneralWayReadsThem) {
  // Valid parts are mixed with 0, 13, 32 and 99, because both ways must also agree on what they
  // accept outside the calendar.
  const int numeri[] = {0, 1, 7, 9, 10, 12, 13, 29, 31, 32, 99};
  // Years on both sides of the limits: 30 is the last two-digit year of this century, 100 the
  // first taken as it is, and 9999 lies above the highest year kept.
  const int anni[] = {0, 1, 29, 30, 99, 100, 1999, 2024, 9999};
  for (const bool giornoPrima : {true, false}) {
    OpzioniDate.DataGiornoPrima = giornoPrima;
    int provati = 0;
    for (const char sep : {'/', '-', '.'})
      for (const int g : numeri)
        for (const int m : numeri)
          for (const int a : anni) {
            // The longest text is 10 characters plus the closing null, which fits in 16. Small
            // years are padded, so year 1 is tried as "0001".
            char testo[16];
            std::snprintf(testo, sizeof testo, "%02d%c%02d%c%04d", g, sep, m, sep, a);
            bool ok = false, okGenerale = false;
            const Parti p = Leggi(testo, &ok);
            const Parti generale = Leggi(std::string(" ") + testo, &okGenerale);
            ASSERT_EQ(p, generale) << testo << (giornoPrima ? " giorno prima" : " anno prima");
            ASSERT_EQ(ok, okGenerale) << testo;
            ++provati;
          }
    // 3 separators, 11 days, 11 months and 9 years make 3267 dates for each order; the count
    // proves that the loops ran in full.
    EXPECT_EQ(provati, 3 * 11 * 11 * 9);
  }
  OpzioniDate.DataGiornoPrima = true;
  // A fixed value besides the comparison, which would also pass if both ways were wrong in the
  // same manner.
  EXPECT_EQ(Leggi("05/11/2024"), (Parti{5, 11, 2024}));
}

TEST_F(DateTest, WritingAndCheckingDates) {
  struct Caso {
    int g, m, a;
    const char* atteso;
  } casi[] = {
      {31, 12, 2023, "31/12/2023"}, {1, 6, 2023, "01/06/2023"}, {29, 2, 2024, "29/02/2024"},
      {29, 2, 2023, ""},            {29, 2, 1900, ""},          {29, 2, 2000, "29/02/2000"},
      {31, 4, 2023, ""},            {0, 1, 2023, ""},           {1, 0, 2023, ""},
      {1, 13, 2023, ""},            {-1, 1, 2023, ""},          {5, 3, 150, "05/03/150"},
  };
  // A date that does not exist gives an empty text: 29 February fails in 2023 and in 1900 but not
  // in 2000. Day and month are padded to two digits, while the year 150 stays at three.
  for (const auto& c : casi) EXPECT_EQ(FormattaData(c.g, c.m, c.a), c.atteso) << c.g << "/" << c.m << "/" << c.a;
  OpzioniDate.AnnoDueCifre = true;
  EXPECT_EQ(FormattaData(1, 6, 2023), "01/06/23");
  EXPECT_EQ(FormattaData(1, 6, 2000), "01/06/00");
  // The typed year 23 is first completed to 2023 and then shortened again on writing.
  EXPECT_EQ(ControllaData("1.6.23"), "01/06/23");
  OpzioniDate.AnnoDueCifre = false;

  EXPECT_EQ(ControllaData("1.6.23"), "01/06/2023");
  // Missing parts are today's here as well: 12 becomes 12 March 2025.
  EXPECT_EQ(ControllaData("12"), "12/03/2025");
  // Parts that read but are out of range: empty, without a message.
  EXPECT_EQ(ControllaData("45/13/2023"), "");
  EXPECT_TRUE(ModalDriver::Shown().empty());
  // A part that no integer can hold does not read: the text comes back after an error box.
  bool ok = true;
  Leggi("12/99999999999/2023", &ok);
  EXPECT_FALSE(ok);
  // The text comes back as typed, so the user can correct it instead of starting over.
  EXPECT_EQ(ControllaData("12/99999999999/2023"), "12/99999999999/2023");
  auto r = ModalDriver::ShownOf("TFormDomand");
  // One box for two readings: LeggiData fails silently, and ControllaData is the one that tells
  // the user.
  ASSERT_EQ(r.size(), 1u);
  EXPECT_NE(r[0].Text.find("Data \"12/99999999999/2023\" errata"), std::string::npos) << r[0].Text;
  EXPECT_EQ(CompattaTestoData("12/99999999999/2023"), 0);
  EXPECT_EQ(FormattaDataIso("12/99999999999/2023"), "");

  EXPECT_EQ(FormattaDataSistema(EncodeDate(2022, 6, 11)), "11/06/2022");
  // Day number 1 is treated as no date and gives an empty text.
  EXPECT_EQ(FormattaDataSistema(1), "");
  EXPECT_EQ(FormattaOraSistema(EncodeTime(9, 5, 7, 0)), "09:05:07");
  // The seconds are cut, not rounded: 09:05:59 is still 09:05.
  EXPECT_EQ(FormattaOra(EncodeTime(9, 5, 59, 0)), "09:05");
  EXPECT_EQ(FormattaOra(EncodeTime(23, 0, 0, 0)), "23:00");

  EXPECT_EQ(CodificaData(11, 6, 2022), EncodeDate(2022, 6, 11));
  // Parts that make no date give 1 January 2001 instead of an error. Year 0 gets the same result
  // and is not completed to 2000.
  EXPECT_EQ(CodificaData(31, 2, 2022), EncodeDate(2001, 1, 1));
  EXPECT_EQ(CodificaData(1, 1, 0), EncodeDate(2001, 1, 1));
}

TEST_F(DateTest, OtherDateTexts) {
  EXPECT_EQ(FormattaDataIso("5/3/24"), "2024-03-05");
  EXPECT_EQ(ComponiDataIso(5, 3, 2024), "2024-03-05");
  // The ISO text pads the year to four digits, unlike FormattaData, so such texts also sort by
  // date.
  EXPECT_EQ(ComponiDataIso(5, 3, 150), "0150-03-05");
  EXPECT_EQ(FormattaDataGGMMAA("05/03/2024"), "050324");
  EXPECT_EQ(FormattaDataAAMMGG("05/03/2024"), "240305");
  EXPECT_EQ(FormattaDataGGMMAA("5/3/2000"), "050300");
  EXPECT_EQ(AccorciaAnnoData("11/06/2022", true), "11/06/22");
  EXPECT_EQ(AccorciaAnnoData("11/06/2022", false), "11/06/2022");
  // This text has one-digit parts and comes back unchanged even though shortening was asked for.
  EXPECT_EQ(AccorciaAnnoData("1/6/2022", true), "1/6/2022");
  // Only the three letters of the weekday go. The blank or dash after them stays, and a text that
  // starts with a digit is left alone.
  EXPECT_EQ(TogliPrefissoData("Lun 12/06/2023"), " 12/06/2023");
  EXPECT_EQ(TogliPrefissoData("Gio-12/06"), "-12/06");
  EXPECT_EQ(TogliPrefissoData("12/06"), "12/06");
  EXPECT_EQ(LeggiAnnoData("11/06/22"), 2022);
  EXPECT_EQ(FormattaAnnoData("11/06/22"), "2022");
  EXPECT_EQ(AnnoData(EncodeDate(2022, 6, 11)), 2022);
  // The order is year, month, day, with a wider type for the year than for the other two.
  int16_t a;
  uint8_t m, g;
  ScomponiData(a, m, g, EncodeDate(2022, 6, 11));
  EXPECT_EQ(a, 2022);
  EXPECT_EQ(m, 6);
  EXPECT_EQ(g, 11);
}

TEST_F(DateTest, MinimumDateWarns) {
  // The limit itself is accepted; the warning starts one day earlier.
  ControllaDataMinima(EncodeDate(1980, 1, 1));
  EXPECT_TRUE(ModalDriver::Shown().empty());
  ControllaDataMinima(EncodeDate(1979, 12, 31));
  auto r = ModalDriver::ShownOf("TFormDomand");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_NE(r[0].Text.find("Attenzione! Data non corretta, precedente al 1980"), std::string::npos);
}

TEST_F(DateTest, KeysAndPackedDates) {
  // The value is (2023 * 12 + 12) * 31 + 31: months counted from year 0, then days.
  EXPECT_EQ(ChiaveData(31, 12, 2023), 752959);
  // A zero day or month gives key 0, which stands for no date and is written as an empty text.
  EXPECT_EQ(ChiaveData(0, 5, 2023), 0);
  EXPECT_EQ(ChiaveData(5, 0, 2023), 0);
  EXPECT_EQ(ChiaveDaData(EncodeDate(2023, 12, 31)), 752959);
  EXPECT_EQ(ChiaveDaData(0), 0);
  EXPECT_EQ(FormattaChiaveData(752959), "31/12/2023");
  EXPECT_EQ(FormattaChiaveData(0), "");
  int g, m, a;
  ScompattaChiaveData(0, g, m, a);
  EXPECT_EQ((Parti{g, m, a}), (Parti{0, 0, 0}));

  // 2026 * 500 + 6 * 35 + 11 = 1013000 + 210 + 11. Unpacking must give back the same three parts.
  EXPECT_EQ(CompattaData(11, 6, 2026), 1013221);
  // The checked variant returns 0 for the zero month, so an incomplete date is treated as an empty
  // one.
  EXPECT_EQ(CompattaDataValida(11, 0, 2026), 0);
  EXPECT_EQ(CompattaDataValida(11, 6, 2026), 1013221);
  EXPECT_EQ(CompattaDataInTesto(11, 6, 2026), "1013221");
  EXPECT_EQ(CompattaDaData(EncodeDate(2026, 6, 11)), 1013221);
  EXPECT_EQ(CompattaDaData(0), 0);
  EXPECT_EQ(CompattaTestoData("11/06/2026"), 1013221);
  EXPECT_EQ(CompattaTestoData("  "), 0);
  ScompattaData(1013221, g, m, a);
  EXPECT_EQ((Parti{g, m, a}), (Parti{11, 6, 2026}));
  int16_t g16, m16, a16;
  // The sign is ignored: a negative packed date unpacks to the same parts as the positive one.
  ScompattaDataAssoluta(-1013221, g16, m16, a16);
  EXPECT_EQ((Parti{g16, m16, a16}), (Parti{11, 6, 2026}));
  EXPECT_EQ(AnnoDataCompatta(1013221), 2026);
  EXPECT_EQ(FormattaDataCompatta(1013221), "11/06/2026");
  EXPECT_EQ(FormattaDataCompatta(0), "");
  EXPECT_EQ(ConvertiDataCompatta(1013221), EncodeDate(2026, 6, 11));
  EXPECT_EQ(ConvertiDataInCodice("11/06/2026"), "1013221");
  EXPECT_EQ(ConvertiDataInCodice(""), "");
  EXPECT_EQ(ConvertiCodiceInData("1013221"), "11/06/2026");
  // A code that is not a number gives an empty text, as an empty date does.
  EXPECT_EQ(ConvertiCodiceInData("abc"), "");
  // The stamp keeps the last five digits of 1013221. The two-digit year option below shortens its
  // text but not its number.
  EXPECT_EQ(TimbroData(11, 6, 2026), "13221 11-06-2026");
  OpzioniDate.AnnoDueCifre = true;
  EXPECT_EQ(TimbroData(11, 6, 2026), "13221 11-06-26");
}

TEST_F(DateTest, KeysSortInCalendarOrderAndComeBack) {
  // Every day of two centuries: both encodings increase day by day and give their parts back.
  int g = 1, m = 1, a = 1950;
  int32_t chiavePrec = 0, compattaPrec = 0;
  while (a < 2150) {
    // A later day must give a larger number, also across a year's end. Within a year the packed
    // form reaches at most 12 * 35 + 31 = 451, below the 500 of the next year. For the key, 31
    // December adds 403 and the following 1 January 372 + 32 = 404, so they differ by just one.
    const int32_t k = ChiaveData(g, m, a), c = CompattaData(g, m, a);
    ASSERT_GT(k, chiavePrec) << g << "/" << m << "/" << a;
    ASSERT_GT(c, compattaPrec);
    int g2, m2, a2;
    ScompattaChiaveData(k, g2, m2, a2);
    ASSERT_EQ((Parti{g2, m2, a2}), (Parti{g, m, a}));
    ScompattaData(c, g2, m2, a2);
    ASSERT_EQ((Parti{g2, m2, a2}), (Parti{g, m, a}));
    chiavePrec = k;
    compattaPrec = c;
    AvanzaGiorno(g, m, a);
  }
}

TEST_F(DateTest, NamesLeapYearsAndMonthLengths) {
  EXPECT_EQ(NomeMese(6), "Giugno");
  EXPECT_EQ(NomeMese(0), "");
  EXPECT_EQ(NomeMese(13), "");
  EXPECT_EQ(NomeMeseBreve(12), "Dic");
  // The name becomes a two-digit number, so the result can be read like any date in figures.
  EXPECT_EQ(SostituisciNomeMese("12 giugno 2023"), "12 06 2023");
  // Only the first month name is replaced, and the text around it turns to capitals. The "abc"
  // below holds no month name and keeps its small letters.
  EXPECT_EQ(SostituisciNomeMese("Gennaio e Febbraio"), "01 E FEBBRAIO");
  EXPECT_EQ(SostituisciNomeMese("abc"), "abc");

  struct Bis {
    int a;
    bool b;
  } bis[] = {{1500, true}, {1580, true}, {1582, false}, {1600, true}, {1700, false},
             {1900, false}, {2000, true}, {2023, false}, {2024, true}, {2100, false}};
  // Up to the reform of 1582 each fourth year is a leap year, so 1500 is one. Later centuries must
  // divide by 400: 1600 and 2000 do, 1700, 1900 and 2100 do not.
  for (auto b : bis) EXPECT_EQ(AnnoBisestile(b.a), b.b) << b.a;
  EXPECT_EQ(GiorniMese(2, 1900), 28);
  EXPECT_EQ(GiorniMese(2, 2000), 29);
  EXPECT_EQ(GiorniMese(2, 1500), 29);
  EXPECT_EQ(GiorniMese(4, 2023), 30);
  EXPECT_EQ(GiorniMese(12, 2023), 31);
  EXPECT_EQ(GiorniMese(13, 2024), 29);  // out of range counts as February

  EXPECT_EQ(MesePrecedente(1), 12);
  // Month 0 also leads to December, not to -1.
  EXPECT_EQ(MesePrecedente(0), 12);
  EXPECT_EQ(MesePrecedente(5), 4);
  int mm = 12, aa = 2023;
  // Both values are changed in place; December moves to January and carries the year along.
  AvanzaMese(mm, aa);
  EXPECT_EQ(mm, 1);
  EXPECT_EQ(aa, 2024);

  struct Anno {
    int in, out;
  } anni[] = {{0, 2000}, {30, 2030}, {31, 1931}, {99, 1999}, {100, 100}, {150, 150}, {2899, 2899}, {2900, 2899},
              {3000, 2899}, {-1, 2899}};
  // 0 to 30 get 2000 added, 31 to 99 get 1900, and 100 to 2899 stay. Above that, and for negative
  // years, the result is 2899.
  for (auto x : anni) EXPECT_EQ(CompletaAnno(x.in), x.out) << x.in;
}

TEST_F(DateTest, Weekdays) {
  // GiornoSettimana counts from Monday as 1 to Sunday as 7, whereas CalcolaGiornoSettimana gives
  // Sunday as 0.
  EXPECT_EQ(GiornoSettimana(1, 1, 2000), 6);  // Saturday
  EXPECT_EQ(GiornoSettimana(11, 6, 2022), 6);
  EXPECT_EQ(GiornoSettimana(15, 6, 2025), 7);  // Sunday
  EXPECT_EQ(CalcolaGiornoSettimana(15, 6, 2025), 0);
  // 10 is outside the usual 0 to 6, so a caller that uses the result as an index must allow for
  // it.
  EXPECT_EQ(CalcolaGiornoSettimana(10, 10, 1582), 10);  // the month of the calendar change
  EXPECT_EQ(GiornoSettimana(10, 10, 1582), 7);
  EXPECT_EQ(NomeGiornoData("15/06/2025"), "Domenica");
  EXPECT_EQ(NomeGiornoData("11/6/22"), "Sabato");
  EXPECT_EQ(NomeGiornoBreveData("16/06/2025"), "Lun");
  EXPECT_EQ(NomeGiornoBreve(18, 6, 2025), "Mer");
  // The parts are read but make no real day, so there is no name to give.
  EXPECT_EQ(NomeGiornoData("45/13/2023"), "");
  EXPECT_EQ(NomeGiornoBreveData("31/02/2023"), "");

  // The century table agrees with the calendar from 1600 until the table ends.
  int g = 1, m = 1, a = 1600;
  // The parts and the platform's day number move on together, one day at a time. DayOfWeek counts
  // Sunday as 1, hence the 1 taken off before comparing. The walk ends with 2899, the highest year
  // that CompletaAnno lets through.
  TDateTime d = EncodeDate(1600, 1, 1);
  for (; a <= 2899; AvanzaGiorno(g, m, a), d += 1)
    ASSERT_EQ(CalcolaGiornoSettimana(g, m, a), DayOfWeek(d) - 1) << g << "/" << m << "/" << a;
}

TEST_F(DateTest, HolidaysWithEasterMonday) {
  struct Caso {
    int g, m, a;
    bool festivo;
  } casi[] = {
      {1, 1, 2025, true},   {6, 1, 2025, true},   {25, 4, 2024, true},  {1, 5, 2025, true},
      {2, 6, 2025, true},   {15, 8, 2025, true},  {1, 11, 2025, true},  {8, 12, 2025, true},
      {25, 12, 2025, true}, {26, 12, 2023, true}, {16, 3, 2025, true},  // a Sunday
      {13, 3, 2025, false}, {24, 12, 2025, false}, {31, 12, 2025, false},
      {1, 4, 2024, true},    // Easter Monday (Easter on 31 March)
      {21, 4, 2025, true},   // Easter Monday
      {22, 4, 2025, false},  // the Tuesday after
      {26, 4, 2038, true},   // the latest Easter: 25 April
      {23, 3, 2285, true},   // the earliest Easter: 22 March
      {18, 4, 2022, true},
      {2, 4, 2024, false},
  };
  // A day counts as a holiday for a fixed date, for being a Sunday or for being Easter Monday. The
  // days next to these are in the table as well, to catch a shift by one.
  for (const auto& c : casi) EXPECT_EQ(GiornoFestivo(c.g, c.m, c.a), c.festivo) << c.g << "/" << c.m << "/" << c.a;

  struct Pasqua {
    int a, g, m;
  } pasque[] = {{1818, 22, 3}, {1943, 25, 4}, {2000, 23, 4}, {2019, 21, 4}, {2024, 31, 3},
                {2025, 20, 4}, {2038, 25, 4}, {2285, 22, 3}, {1582, 15, 4}};
  // The years cover both ends of the range, 22 March and 25 April. In 1582 Easter fell before the
  // October change, so its date is that of the old calendar.
  for (auto p : pasque) {
    int g, m;
    CalcolaPasqua(p.a, g, m);
    EXPECT_EQ((Parti{g, m, p.a}), (Parti{p.g, p.m, p.a}));
  }
}

TEST_F(DateTest, DayArithmetic) {
  struct Sposta {
    Parti da;
    int n;
    Parti a;
  } spostamenti[] = {
      {{1, 3, 2023}, -1, {28, 2, 2023}},  {{1, 3, 2024}, -1, {29, 2, 2024}}, {{31, 12, 2023}, 1, {1, 1, 2024}},
      {{1, 1, 2024}, -1, {31, 12, 2023}}, {{28, 2, 2024}, 366, {28, 2, 2025}}, {{15, 5, 2023}, 0, {15, 5, 2023}},
      {{1, 1, 0}, -1, {31, 12, 99}},      {{30, 4, 2023}, 1, {1, 5, 2023}},
  };
  // The cases cross month, year and leap-day borders. From 28 February 2024, 366 days reach the
  // same date in 2025, because 29 February lies between. One day back from 1 January of year 0
  // gives year 99, not -1.
  for (const auto& s : spostamenti) {
    int g = s.da.g, m = s.da.m, a = s.da.a;
    SpostaGiorni(g, m, a, s.n);
    EXPECT_EQ((Parti{g, m, a}), s.a) << s.da << " " << s.n;
  }
  // Long moves agree with the platform's day count.
  int g = 14, m = 3, a = 2025;
  SpostaGiorni(g, m, a, 1000);
  EXPECT_EQ(EncodeDate(a, m, g) - EncodeDate(2025, 3, 14), 1000);
  // This starts from the date reached above, so 1000 forward and 2000 back end 1000 days before 14
  // March 2025.
  SpostaGiorni(g, m, a, -2000);
  EXPECT_EQ(EncodeDate(2025, 3, 14) - EncodeDate(a, m, g), 1000);

  // The first date is not counted and the last one is: 29 February and 1 March make 2.
  EXPECT_EQ(ContaGiorni(28, 2, 2024, 1, 3, 2024), 2);
  EXPECT_EQ(ContaGiorni(1, 1, 2023, 1, 1, 2024), 365);
  EXPECT_EQ(ContaGiorni(1, 1, 2024, 1, 1, 2025), 366);
  EXPECT_EQ(ContaGiorni(5, 5, 2024, 5, 5, 2024), 0);
  EXPECT_EQ(ContaGiorni(1, 3, 2024, 28, 2, 2024), 0);  // the second date is earlier
  EXPECT_EQ(ContaGiorni(1, 3, 2024, 0, 0, 0), 0);      // the second date is empty
  EXPECT_EQ(ContaGiorni(0, 0, 0, 1, 3, 2024), 0);      // nothing to count from an empty date

  // The packed variant follows the same rules: 0 for dates in reverse order and for an empty date
  // on either side.
  EXPECT_EQ(ContaGiorniCompatte(CompattaData(28, 2, 2024), CompattaData(1, 3, 2024)), 2);
  EXPECT_EQ(ContaGiorniCompatte(CompattaData(1, 3, 2024), CompattaData(28, 2, 2024)), 0);
  EXPECT_EQ(ContaGiorniCompatte(0, CompattaData(1, 3, 2024)), 0);
  EXPECT_EQ(ContaGiorniCompatte(CompattaData(1, 3, 2024), 0), 0);
  // Counted at once for real dates, by the walk otherwise: both agree with a day-by-day count,
  // which stops at the first real date not before the second.
  struct Giorni {
    int g1, m1, a1, g2, m2, a2;
  } intervalli[] = {{10, 1, 2024, 20, 1, 2024}, {1, 1, 1990, 31, 12, 2030}, {31, 12, 2023, 1, 1, 2024},
                    {28, 2, 2023, 1, 3, 2023},  {15, 4, 2024, 31, 4, 2024}, {31, 2, 2024, 10, 3, 2024},
                    {1, 3, 2024, 0, 4, 2024},   {29, 2, 2024, 29, 2, 2028}};
  for (const Giorni& i : intervalli) {
    SCOPED_TRACE(std::to_string(i.g1) + "/" + std::to_string(i.m1) + " " + std::to_string(i.g2) + "/" +
                 std::to_string(i.m2));
    int g = i.g1, m = i.m1, a = i.a1, atteso = 0;
    // The walk compares packed numbers, so an end that does not exist still has a place in the
    // order. 31 April packs to 1012171, between 30 April (1012170) and 1 May (1012176); from 15
    // April the walk therefore stops at 1 May after 16 days. Day 0 of April lies after 31 March in
    // the same way, and the count stops at 1 April.
    const int32_t fine = CompattaData(i.g2, i.m2, i.a2);
    while (CompattaData(g, m, a) < fine) AvanzaGiorno(g, m, a), ++atteso;
    EXPECT_EQ(ContaGiorniCompatte(CompattaData(i.g1, i.m1, i.a1), fine), atteso);
  }

  const int32_t inizio = CompattaData(1, 1, 2024), limite = CompattaData(3, 1, 2024);
  // Both ends count here: 1, 2 and 3 January make 3, where ContaGiorniCompatte would give 2. The
  // last argument is a ceiling, so 2 cuts the result to 2 and 0 leaves nothing.
  EXPECT_EQ(ContaGiorniEntro(inizio, limite, 10), 3);
  EXPECT_EQ(ContaGiorniEntro(inizio, limite, 2), 2);
  EXPECT_EQ(ContaGiorniEntro(limite, inizio, 10), 0);
  EXPECT_EQ(ContaGiorniEntro(inizio, limite, 0), 0);
}

}  // namespace qolibDate_test
