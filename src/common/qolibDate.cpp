// Dates: keys and packed dates, typed dates, date texts, calendar and day arithmetic.
#include "common/qolibDate.h"

#include <charconv>
#include <cstdlib>
#include <utility>

#include "common/qoDomand.h"
#include "common/qoServizi.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"

// All zero until AggiornaDataOggi runs. LeggiData takes its defaults from here without refreshing
// them, so today's date must be filled in before typed dates are completed with it.
RecDataOggi DataOggi;

namespace {

const char* const kMesiBrevi[12] = {"Gen", "Feb", "Mar", "Apr", "Mag", "Giu",
                                    "Lug", "Ago", "Set", "Ott", "Nov", "Dic"};
const char* const kMesi[12] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                               "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};
// Monday first, as GiornoSettimana counts.
const char* const kGiorniBrevi[7] = {"Lun", "Mar", "Mer", "Gio", "Ven", "Sab", "Dom"};
const char* const kGiorni[7] = {"Lunedi", "Martedi", "Mercoledi", "Giovedi", "Venerdi", "Sabato", "Domenica"};

// GiornoFestivo looks up "dd/mm" in this text. The "/" it looks for can only line up with the "/"
// of an entry, so a match covers one whole entry, never the end of one and the start of the next.
const char kFestivi[] = "01/01 06/01 25/04 01/05 02/06 15/08 01/11 08/12 25/12 26/12";

// The month is tested before GiorniMese is called, because that function gives the length of
// February for any month number it does not know. 29/02/2024 passes, 29/02/2023 does not.
bool DataValida(int giorno, int mese, int anno) {
  return mese >= 1 && mese <= 12 && giorno >= 1 && giorno <= GiorniMese(mese, anno);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// State

void AzzeraOpzioniDate() {
  AzzeraFormatiSistema();
  DataOggi = {};
}
QOR_AZZERAMENTO(kAzzeraBase, AzzeraOpzioniDate);

void AggiornaDataOggi() {
  int a, m, g;
  DecodeDate(Date(), a, m, g);
  DataOggi.GiornoOggi = static_cast<int16_t>(g);
  DataOggi.MeseOggi = static_cast<int16_t>(m);
  DataOggi.AnnoOggi = static_cast<int16_t>(a);
}

void ControllaFormatoData() {
  // In 11/06/2022 only the year begins with "2", so a text starting with that digit shows a
  // year-first system. An empty text counts as day-first.
  const std::string s = FormattaDataSistema(EncodeDate(2022, 6, 11));
  OpzioniDate.DataGiornoPrima = !(!s.empty() && s[0] == '2');
}

// ---------------------------------------------------------------------------------------------
// Keys and packed dates

int32_t ChiaveData(int giorno, int mese, int anno) {
  if (giorno == 0 || mese == 0) return 0;
  // Each month takes 31 places and each year 372 (12 * 31), so keys sort in calendar order but
  // their differences are not day counts: 30/04 and 01/05 of one year are 2 apart.
  return giorno + 31 * mese + 372 * anno;
}

int32_t ChiaveDaData(TDateTime data) {
  // A value of 0 means no date, but it would decode as 30/12/1899 and give a real key.
  if (NumeroZero(data)) return 0;
  int a, m, g;
  DecodeDate(data, a, m, g);
  return ChiaveData(g, m, a);
}

void ScompattaChiaveData(int32_t chiave, int& giorno, int& mese, int& anno) {
  // Removing 32 (day 1 plus 31 for month 1) makes both parts count from 0, so day 31 and month 12
  // do not spill into the next unit. 31/12/2023 has key 752959; less 32 it leaves 2023 and
  // remainder 371, hence month 371 / 31 + 1 = 12 and day 371 % 31 + 1 = 31.
  const int32_t u = chiave - 32;
  anno = u / 372;
  mese = (u % 372) / 31 + 1;
  giorno = u % 31 + 1;
}

std::string FormattaChiaveData(int32_t chiave) {
  if (chiave <= 0) return {};
  int g, m, a;
  ScompattaChiaveData(chiave, g, m, a);
  return FormattaData(g, m, a);
}

// A day stays below 35, and day plus month part reaches at most 31 + 420 = 451, below 500, so
// ScompattaData can divide the three parts out again. 15/08/2024 packs to 15 + 280 + 1012000 =
// 1012295. There is no test for an empty date here: CompattaDataValida adds it.
int32_t CompattaData(int giorno, int mese, int anno) { return giorno + 35 * mese + 500 * anno; }

int32_t CompattaDataValida(int giorno, int mese, int anno) {
  return giorno == 0 || mese == 0 ? 0 : CompattaData(giorno, mese, anno);
}

std::string CompattaDataInTesto(int giorno, int mese, int anno) {
  return std::to_string(CompattaData(giorno, mese, anno));
}

int32_t CompattaDaData(TDateTime data) {
  if (NumeroZero(data)) return 0;
  int a, m, g;
  DecodeDate(data, a, m, g);
  return CompattaData(g, m, a);
}

int32_t CompattaTestoData(const std::string& testo) {
  int16_t g, m, a;
  // LeggiData accepts an empty text, giving 0 or today's parts and a completed year, so a blank
  // must be caught first for the result to be 0.
  if (TestoVuoto(testo) || !LeggiData(testo, g, m, a)) return 0;
  return CompattaData(g, m, a);
}

void ScompattaData(int32_t compatta, int& giorno, int& mese, int& anno) {
  anno = compatta / 500;
  mese = (compatta % 500) / 35;
  giorno = (compatta % 500) % 35;
}

void ScompattaDataAssoluta(int32_t compatta, int16_t& giorno, int16_t& mese, int16_t& anno) {
  int g, m, a;
  // Without the absolute value a negative packed date would give negative parts, since integer
  // division keeps the sign.
  ScompattaData(std::abs(compatta), g, m, a);
  giorno = static_cast<int16_t>(g);
  mese = static_cast<int16_t>(m);
  anno = static_cast<int16_t>(a);
}

int AnnoDataCompatta(int32_t compatta) { return compatta / 500; }

std::string FormattaDataCompatta(int32_t compatta) {
  if (compatta <= 0) return {};
  int g, m, a;
  ScompattaData(compatta, g, m, a);
  return FormattaData(g, m, a);
}

// A packed 0 unpacks to day 0 and month 0, so the result is CodificaData's fallback, 1 January
// 2001, and not the 0 that means no date.
TDateTime ConvertiDataCompatta(int32_t compatta) {
  int g, m, a;
  ScompattaData(compatta, g, m, a);
  return CodificaData(g, m, a);
}

std::string ConvertiDataInCodice(const std::string& testo) {
  const int32_t c = CompattaTestoData(testo);
  return c > 0 ? std::to_string(c) : std::string();
}

std::string ConvertiCodiceInData(const std::string& testo) { return FormattaDataCompatta(LeggiInteroOZero(testo)); }

std::string TimbroData(int giorno, int mese, int anno) {
  const std::string cifre = CompattaDataInTesto(giorno, mese, anno);
  const std::string a = OpzioniDate.AnnoDueCifre ? FormattaDueCifre(anno % 100) : FormattaDueCifre(anno);
  return CopiaDa(cifre, 3) + " " + FormattaDueCifre(giorno) + "-" + FormattaDueCifre(mese) + "-" + a;
}

std::string TimbroDataOggi() {
  // This also refreshes the defaults that LeggiData uses for missing parts.
  AggiornaDataOggi();
  return TimbroData(DataOggi.GiornoOggi, DataOggi.MeseOggi, DataOggi.AnnoOggi);
}

// ---------------------------------------------------------------------------------------------
// Reading and writing

namespace qolibDate {

// "dd/mm/yyyy" (or with "-" or "."), as dates are written in lists and grids: its three numbers
// read at once, as the general reading below would read them.
bool DataScritta(const std::string& t, int16_t& giorno, int16_t& mese, int16_t& anno) {
  if (t.size() != 10) return false;
  const auto cifra = [&t](size_t i) { return t[i] >= '0' && t[i] <= '9'; };
  const auto separa = [&t](size_t i) { return t[i] == '/' || t[i] == '-' || t[i] == '.'; };
  // The outputs are written only once the whole shape has matched; otherwise LeggiData goes on
  // with its general reading.
  if (!cifra(0) || !cifra(1) || !separa(2) || !cifra(3) || !cifra(4) || !separa(5) || !cifra(6) || !cifra(7) ||
      !cifra(8) || !cifra(9))
    return false;
  const auto n = [&t](size_t i, size_t k) {
    int v = 0;
    for (size_t j = i; j < i + k; ++j) v = v * 10 + (t[j] - '0');
    return static_cast<int16_t>(v);
  };
  giorno = n(0, 2);
  mese = n(3, 2);
  anno = n(6, 4);
  // The same swap and year completion as in LeggiData, so that a date reads alike by either way.
  if (!OpzioniDate.DataGiornoPrima) std::swap(giorno, anno);
  anno = static_cast<int16_t>(CompletaAnno(anno));
  return true;
}

}  // namespace qolibDate

bool LeggiData(const std::string& testo, int16_t& giorno, int16_t& mese, int16_t& anno) {
  if (qolibDate::DataScritta(testo, giorno, mese, anno)) return true;
  // The month name becomes two digits before the all-digit test below, so "12giugno2023" turns
  // into 12062023 and is split like typed digits.
  std::string t = SostituisciNomeMese(TogliSpazi(testo));
  // Noted now because the swap at the end depends on it: an empty text completed with today's date
  // already has its parts in day, month, year order.
  const bool vuoto = t.empty();

  // All-digit forms: 123 -> 1/2/3, 1234 -> 1/2/34, 12345 -> 12/3/45, 120623 -> 12/06/23,
  // 12062023 -> 12/06/2023.
  if (TestoNumerico(t)) {
    switch (t.size()) {
      // Digit texts of other lengths stay whole and fill only the first part: "12" leaves the
      // other two to be completed or set to 0.
      case 3: case 4: t = t.substr(0, 1) + "/" + t.substr(1, 1) + "/" + t.substr(2); break;
      case 5: t = t.substr(0, 2) + "/" + t.substr(2, 1) + "/" + t.substr(3); break;
      case 6: case 8: t = t.substr(0, 2) + "/" + t.substr(2, 2) + "/" + t.substr(4); break;
      default: break;
    }
  }
  // Any other character separates parts.
  for (char& c : t)
    if (c < '0' || c > '9') c = '/';

  int16_t oggi[3] = {DataOggi.GiornoOggi, DataOggi.MeseOggi, DataOggi.AnnoOggi};
  int16_t parti[3] = {0, 0, 0};
  bool ok = true;
  std::string resto = t;
  for (int i = 0; i < 3; ++i) {
    const std::string parte = EstraiParte(resto, '/');
    if (TestoVuoto(parte)) {
      // Without completion a missing day or month stays 0, which FormattaData rejects, while a
      // missing year goes through CompletaAnno and becomes 2000.
      parti[i] = OpzioniDate.DataCompletaOggi ? oggi[i] : 0;
    } else {
      bool errore = false;
      const int v = LeggiIntero(parte, errore);
      // A bad part does not stop the loop: the outputs are written even when the result is false.
      if (errore) ok = false;
      parti[i] = static_cast<int16_t>(v);
    }
  }
  giorno = parti[0];
  mese = parti[1];
  anno = parti[2];
  // Year-first systems type year/month/day.
  if (!OpzioniDate.DataGiornoPrima && !vuoto) std::swap(giorno, anno);
  anno = static_cast<int16_t>(CompletaAnno(anno));
  return ok;
}

std::string FormattaData(int giorno, int mese, int anno) {
  if (!DataValida(giorno, mese, anno)) return {};
  if (!OpzioniDate.DataGiornoPrima) {
    TDateTime d;
    // Here the system format decides the look of the date. A year the platform cannot hold gives
    // an empty text.
    return TryEncodeDate(anno, mese, giorno, d) ? FormattaDataSistema(d) : std::string();
  }
  // Written in place, each number as FormattaDueCifre gives it: the pieces and their sums cost
  // more than the date itself, and long lists format thousands.
  char testo[40];
  // Day and month take two characters each, the year at most ten, and there are two separators, so
  // 40 bytes are ample. No terminator is written: p marks the end.
  char* p = testo;
  const auto numero = [&p, &testo](int n) {
    if (n <= 0) {
      *p++ = '0', *p++ = '0';
      return;
    }
    if (n < 10) *p++ = '0';
    p = std::to_chars(p, testo + sizeof testo, n).ptr;
  };
  numero(giorno);
  *p++ = OpzioniDate.SeparatoreData;
  numero(mese);
  *p++ = OpzioniDate.SeparatoreData;
  // With two-digit years 2000 % 100 is 0, which is written "00".
  numero(OpzioniDate.AnnoDueCifre ? anno % 100 : anno);
  return std::string(testo, p);
}

std::string ControllaData(const std::string& testo) {
  int16_t g, m, a;
  if (!LeggiData(testo, g, m, a)) {
    MostraErrore("Data \"" + testo + "\" errata");
    return testo;
  }
  // A date that reads well but is not on the calendar, such as 31/02/2023, comes back empty and
  // without a message. Only unreadable text is returned as typed.
  return FormattaData(g, m, a);
}

TDateTime CodificaData(int giorno, int mese, int anno) {
  TDateTime d;
  // Dates the platform cannot hold (year 0) fall back like any other bad date.
  if (DataValida(giorno, mese, anno) && TryEncodeDate(anno, mese, giorno, d)) return d;
  // Callers cannot tell this fallback from a real 1 January 2001, so they must check the date
  // beforehand if the difference matters.
  return EncodeDate(2001, 1, 1);
}

std::string FormattaDataGGMMAA(const std::string& testo) {
  int16_t g, m, a;
  if (!LeggiData(testo, g, m, a)) return {};
  return FormattaDueCifre(g) + FormattaDueCifre(m) + FormattaDueCifre(a % 100);
}

std::string FormattaDataAAMMGG(const std::string& testo) {
  int16_t g, m, a;
  if (!LeggiData(testo, g, m, a)) return {};
  // With the year first, these texts sort by date within one century: 12/06/2023 gives 230612.
  return FormattaDueCifre(a % 100) + FormattaDueCifre(m) + FormattaDueCifre(g);
}

std::string FormattaDataIso(const std::string& testo) {
  int16_t g, m, a;
  if (!LeggiData(testo, g, m, a)) return {};
  return ComponiDataIso(g, m, a);
}

std::string ComponiDataIso(int giorno, int mese, int anno) {
  return FormattaQuattroCifre(anno) + "-" + FormattaDueCifre(mese) + "-" + FormattaDueCifre(giorno);
}

int LeggiAnnoData(const std::string& testo) {
  int16_t g, m, a;
  // CompletaAnno never yields 0, so 0 can only mean unreadable text. An empty text is readable and
  // gives 2000, or today's year when completion is on.
  return LeggiData(testo, g, m, a) ? a : 0;
}

std::string FormattaAnnoData(const std::string& testo) {
  int16_t g, m, a;
  return LeggiData(testo, g, m, a) ? FormattaDueCifre(a) : std::string();
}

int AnnoData(TDateTime data) {
  int a, m, g;
  DecodeDate(data, a, m, g);
  return a;
}

void ScomponiData(int16_t& anno, uint8_t& mese, uint8_t& giorno, TDateTime data) {
  int a, m, g;
  DecodeDate(data, a, m, g);
  anno = static_cast<int16_t>(a);
  mese = static_cast<uint8_t>(m);
  giorno = static_cast<uint8_t>(g);
}

std::string AccorciaAnnoData(const std::string& testo, bool accorcia) {
  // Only the length is checked: the first six characters and the last two are kept, so 12/06/2023
  // becomes 12/06/23.
  if (accorcia && testo.size() == 10) return testo.substr(0, 6) + testo.substr(8, 2);
  return testo;
}

std::string TogliPrefissoData(const std::string& testo) {
  // Skips up to the first digit, space or separator, which is itself kept: "Lun 12/06/2023" gives
  // " 12/06/2023". A text with none of these becomes empty.
  size_t i = 0;
  while (i < testo.size()) {
    const char c = testo[i];
    if (c == ' ' || c == '-' || c == '.' || c == '/' || (c >= '0' && c <= '9')) break;
    ++i;
  }
  return testo.substr(i);
}

std::string FormattaOra(TDateTime ora) {
  int h, n, s, ms;
  DecodeTime(ora, h, n, s, ms);
  return FormattaInteroZero(h) + ":" + FormattaInteroZero(n);
}

void ControllaDataMinima(TDateTime data) {
  // Only a warning: the date is not changed. The value 0, which means no date, is before 1980 and
  // triggers it too.
  if (data < EncodeDate(1980, 1, 1)) MostraMessaggio("Attenzione! Data non corretta, precedente al 1980");
}

// ---------------------------------------------------------------------------------------------
// Calendar

std::string NomeMeseBreve(int mese) { return mese >= 1 && mese <= 12 ? kMesiBrevi[mese - 1] : ""; }
std::string NomeMese(int mese) { return mese >= 1 && mese <= 12 ? kMesi[mese - 1] : ""; }

std::string SostituisciNomeMese(const std::string& testo) {
  const std::string t = Maiuscolo(testo);
  for (int m = 1; m <= 12; ++m) {
    const std::string nome = Maiuscolo(kMesi[m - 1]);
    const auto p = t.find(nome);
    // When a name is found the whole text comes back in capitals; otherwise it is returned exactly
    // as given.
    if (p != std::string::npos) return t.substr(0, p) + FormattaDueCifre(m) + t.substr(p + nome.size());
  }
  return testo;
}

bool AnnoBisestile(int anno) {
  // Julian rule: 1500 is a leap year here, while 1700 below is not. 1582 itself is not divisible
  // by 4, so either rule gives the same answer.
  if (anno < 1582) return anno % 4 == 0;
  return (anno % 4 == 0 && anno % 100 != 0) || anno % 400 == 0;
}

int GiorniMese(int mese, int anno) {
  switch (mese) {
    case 4: case 6: case 9: case 11: return 30;
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
    default: return AnnoBisestile(anno) ? 29 : 28;
  }
}

int CalcolaGiornoSettimana(int giorno, int mese, int anno) {
  static const int kOffsetMese[12] = {0, 3, 3, 6, 1, 4, 6, 2, 5, 0, 3, 5};
  static const int kOffsetSecoli[4] = {1, 6, 4, 2};
  // October 1582 is the month in which the calendar changed. The value 10 lies outside 0 to 6, so
  // it cannot be mistaken for the 0 of Sunday.
  if (anno == 1582 && mese == 10) return 10;
  const int y = anno % 100;
  int c = (y + y / 4) % 7;
  const int secolo = anno / 100;
  // A Julian century has 36525 days, one short of whole weeks, so each one moves the weekday back
  // by one. Gregorian centuries repeat every four, hence the table of four below.
  if (secolo >= 0 && secolo <= 15) c += ((6 - secolo) % 7 + 7) % 7;
  else if (secolo >= 16 && secolo <= 28) c += kOffsetSecoli[(secolo - 16) % 4];
  // y / 4 has already counted this year's leap day, which January and February come before.
  if ((mese == 1 || mese == 2) && AnnoBisestile(anno)) c -= 1;
  // For 11/06/2022: the year gives (22 + 5) % 7 = 6, plus 1 for the century, makes 7; day and
  // month give (4 + 4) % 7 = 1; then (1 + 0 + 5) % 7 = 6, Saturday.
  const int b = (giorno % 7 + (mese >= 1 && mese <= 12 ? kOffsetMese[mese - 1] : 0)) % 7;
  // Normalised so that parts out of range (negative days or years) still give 0 to 6.
  return ((b + c % 7 + 5) % 7 + 7) % 7;
}

int GiornoSettimana(int giorno, int mese, int anno) {
  const int g = CalcolaGiornoSettimana(giorno, mese, anno);
  // The result stays within 1 to 7, so the name functions can subtract 1 and index their
  // Monday-first tables.
  return g >= 1 && g <= 6 ? g : 7;
}

std::string NomeGiornoBreve(int giorno, int mese, int anno) {
  return kGiorniBrevi[GiornoSettimana(giorno, mese, anno) - 1];
}

std::string NomeGiornoBreveData(const std::string& testo) {
  int16_t g, m, a;
  // LeggiData does not check the calendar; without DataValida a date like 31/02 would get the name
  // of a weekday.
  if (!LeggiData(testo, g, m, a) || !DataValida(g, m, a)) return {};
  return NomeGiornoBreve(g, m, a);
}

std::string NomeGiornoData(const std::string& testo) {
  int16_t g, m, a;
  if (!LeggiData(testo, g, m, a) || !DataValida(g, m, a)) return {};
  return kGiorni[GiornoSettimana(g, m, a) - 1];
}

void CalcolaPasqua(int anno, int& giorno, int& mese) {
  int n;  // day counted from 1 March: 22 is 22 March, 32 is 1 April
  if (anno > 1582) {
    const int a = anno % 19, b = anno / 100, c = anno % 100, d = b / 4, e = b % 4;
    const int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    // For 2024, h is 4, l is 5 and m is 0, so n is 31 and Easter falls on 31 March; for 2023, n is
    // 40, which is 9 April.
    n = h + l - 7 * m + 22;
  } else {
    const int a = anno % 4, b = anno % 7, c = anno % 19;
    const int d = (19 * c + 15) % 30, e = (2 * a + 4 * b - d + 34) % 7;
    // Julian reckoning: for 1500, d is 27 and e is 1, so n is 50, which is 19 April.
    n = d + e + 22;
  }
  mese = n > 31 ? 4 : 3;
  giorno = n > 31 ? n - 31 : n;
}

bool GiornoFestivo(int giorno, int mese, int anno) {
  // This covers Easter Sunday as well, so only the Monday after it has to be worked out below.
  if (CalcolaGiornoSettimana(giorno, mese, anno) == 0) return true;
  const std::string gm = FormattaDueCifre(giorno) + "/" + FormattaDueCifre(mese);
  if (PosizioneTesto(gm, kFestivi) > 0) return true;
  // Easter Monday (Lunedì dell'Angelo) is a national holiday too.
  int gp, mp;
  CalcolaPasqua(anno, gp, mp);
  int ga = gp, ma = mp, aa = anno;
  // Stepping by a day handles the change of month: Easter on 31 March 2024 gives Monday 1 April.
  AvanzaGiorno(ga, ma, aa);
  return giorno == ga && mese == ma;
}

// Only the month wraps from 1 to 12; the year is left to the caller.
int MesePrecedente(int mese) { return mese <= 1 ? 12 : mese - 1; }

void AvanzaMese(int& mese, int& anno) {
  if (++mese > 12) {
    mese = 1;
    ++anno;
  }
}

int CompletaAnno(int anno) {
  // As unsigned, a negative year becomes a large number and ends at the 2899 limit. Two digits
  // split at 30: 30 gives 2030, 31 gives 1931.
  const auto u = static_cast<uint16_t>(anno);
  if (u <= 30) return 2000 + u;
  if (u <= 99) return 1900 + u;
  if (u <= 2899) return u;
  return 2899;
}

// ---------------------------------------------------------------------------------------------
// Day arithmetic

void AvanzaGiorno(int& giorno, int& mese, int& anno) {
  if (++giorno > GiorniMese(mese, anno)) {
    giorno = 1;
    AvanzaMese(mese, anno);
  }
}

void ArretraGiorno(int& giorno, int& mese, int& anno) {
  if (--giorno >= 1) return;
  if (--mese < 1) {
    mese = 12;
    // Stepping back from year 0 goes to 99, so the year never turns negative.
    anno = anno <= 0 ? 99 : anno - 1;
  }
  // Set after month and year have moved, since the length of February needs both: 01/03/2024 goes
  // back to 29/02/2024.
  giorno = GiorniMese(mese, anno);
}

void SpostaGiorni(int& giorno, int& mese, int& anno, int n) {
  // The sign of n decides which of the two loops runs; 0 leaves the date as it is.
  for (int i = 0; i < n; ++i) AvanzaGiorno(giorno, mese, anno);
  for (int i = 0; i > n; --i) ArretraGiorno(giorno, mese, anno);
}

int ContaGiorni(int giorno1, int mese1, int anno1, int giorno2, int mese2, int anno2) {
  // From an empty date there is nothing to count (it would step from the year 0).
  if (giorno1 == 0 || mese1 == 0 || giorno2 == 0 || mese2 == 0) return 0;
  const int32_t fine = CompattaData(giorno2, mese2, anno2);
  int g = giorno1, m = mese1, a = anno1, n = 0;
  // Packed dates compare in calendar order, so the end need not be a real date: from 27/02/2023 to
  // 31/02/2023 the walk stops at 01/03 and gives 2. A second date not after the first gives 0,
  // never a negative count.
  while (CompattaData(g, m, a) < fine) {
    AvanzaGiorno(g, m, a);
    ++n;
  }
  return n;
}

int ContaGiorniCompatte(int32_t compatta1, int32_t compatta2) {
  // With equal, reversed or empty dates excluded here, the subtraction below is always positive.
  if (compatta1 == 0 || compatta2 == 0 || compatta1 >= compatta2) return 0;
  int g, m, a, n = 0;
  ScompattaData(compatta1, g, m, a);
  // Two calendar dates: their distance at once (an average over a long list of movements counts
  // the days between every pair). Anything else keeps the walk, which stops at the first real
  // date not before the second.
  int g2, m2, a2;
  ScompattaData(compatta2, g2, m2, a2);
  TDateTime d1, d2;
  if (TryEncodeDate(a, m, g, d1) && TryEncodeDate(a2, m2, g2, d2)) return static_cast<int>(d2 - d1);
  while (CompattaData(g, m, a) < compatta2) {
    AvanzaGiorno(g, m, a);
    ++n;
  }
  return n;
}

int ContaGiorniEntro(int32_t compatta, int32_t limite, int n) {
  int g, m, a, passi = 0;
  ScompattaData(compatta, g, m, a);
  // The limit itself is included: from 10/06 with limit 12/06 the result is 3, or 2 when n is 2. A
  // start past the limit gives 0.
  while (passi < n && CompattaData(g, m, a) <= limite) {
    AvanzaGiorno(g, m, a);
    ++passi;
  }
  return passi;
}
