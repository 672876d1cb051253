// Global state and the small routines every window shares.
#include "common/qoGlobal.h"
#include "common/qoServizi.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qolibrer.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"

RecRete Rete;
RecStatoRoutine StatoRoutine;
RecOpzioniComuni OpzioniComuni;
RecAccesso Accesso;
RecCartelle Cartelle;

namespace {
// The file layer guards the files of the data folder, which other stations share, against planted
// links and FIFOs: it asks for the folder at every open, so a folder changed at any time counts.
std::string CartellaDatiCondivisa() { return RisolviCartella(Cartelle.CartellaServer); }
const bool kCartellaCondivisaImpostata = (SetSharedFolderSource(&CartellaDatiCondivisa), true);

constexpr double kLireEuro = 1936.27;
// The remote-assistance program an installation may put in the Help folder (none ships).
constexpr const char* kModuloTeleassistenza = "Teleassistenza";
}  // namespace

RecProdotto Prodotto;

void AzzeraStatoGlobale() {
  Rete = {};
  StatoRoutine = {};
  OpzioniComuni = {};
  Accesso = {};
  Cartelle = {};
  Prodotto = {};
  AzzeraColoriFinestre();
}
QOR_AZZERAMENTO(kAzzeraBase, AzzeraStatoGlobale);

// ---------------------------------------------------------------------------------------------
// Currency and percentages

double ConvertiInLire(double euro) { return euro * kLireEuro; }
double ConvertiInEuro(double lire) { return Dividi(lire, kLireEuro); }
std::string TestoValutaLire() { return "Lire"; }
std::string TestoValutaEuro() { return "Euro"; }

double CalcolaAliquotaEffettiva(double codice) {
  // No rate for a code that is not a number (a damaged field).
  if (!std::isfinite(codice)) return 0;
  if (codice > 100) {
    // The hundreds of trunc(codice + 0.49), kept in reals: a code beyond the integers must not
    // wrap. fmod is exact, so t - fmod(t, 100) is 100 * (t div 100).
    const double t = std::trunc(codice + 0.49);
    return codice - (t - std::fmod(t, 100.0));
  }
  return codice > 0 ? codice : 0;
}

double CalcolaFattoreIva(double codice) { return 1 + CalcolaAliquotaEffettiva(codice) / 100; }

double CalcolaFattoreIvaTesto(const std::string& codice) {
  return CalcolaFattoreIva(LeggiNumeroOZero(codice, OpzioniComuni.FormatoPercentuali));
}

double CalcolaFattorePercentuale(double percentuale) { return 1 + percentuale / 100; }

TColor ScegliColoreImporto(const std::string& importo) {
  if (TestoVuoto(importo)) return 0;
  return LeggiNumeroOZero(importo, 10) >= 0 ? 32768 : 255;
}

// ---------------------------------------------------------------------------------------------
// Grid column widths

void IniziaLarghezzaColonne(int larghezza) {
  StatoRoutine.LarghezzaGriglia = larghezza;
  StatoRoutine.LarghezzaUsata = 2;
}

int CalcolaLarghezzaColonna(double frazione) {
  const int r = static_cast<int>(Round(StatoRoutine.LarghezzaGriglia * frazione));
  StatoRoutine.LarghezzaUsata += r + 1;
  return r;
}

int CalcolaColonnaResidua() { return StatoRoutine.LarghezzaGriglia - StatoRoutine.LarghezzaUsata; }

// ---------------------------------------------------------------------------------------------
// Texts and captions

std::string LeggiNomePreventivo() { return TestoVuoto(OpzioniComuni.TitoloPreventivi) ? "Preventivo" : OpzioniComuni.TitoloPreventivi; }
std::string LeggiNomePreventivi() { return TestoVuoto(OpzioniComuni.TitoloPreventivi) ? "Preventivi" : OpzioniComuni.TitoloPreventivi; }

std::string FormattaDataOggi() { return FormattaData(DataOggi.GiornoOggi, DataOggi.MeseOggi, DataOggi.AnnoOggi); }

std::string FormattaDataStampa() { return OpzioniComuni.DataStampeOk ? "[" + FormattaDataOggi() + "] " : std::string(); }

std::string FormattaVoceOrdina(const std::string& titolo, int massimo) {
  std::string t = titolo;
  if (static_cast<int>(t.size()) > massimo) t = CopiaTesto(t, 1, massimo - 1) + ".";
  return "Ordina x " + t;
}

std::string FormattaVoceOrdinaColonna(const std::string& titolo) {
  return "Ordina rispetto alla colonna \"" + titolo + "\"";
}

bool OrdinamentoRinunciato(int righe) {
  if (righe < 1500) return false;
  return !ChiediSiNo("L'ordinamento può richiedere alcuni minuti. Continuo ?");
}

std::string ConvertiMaiuscoleOpzione(const std::string& testo) {
  switch (OpzioniComuni.ConvertiOperazioni) {
    case 0: return Maiuscolo(testo);
    case 2: return MaiuscoleInizialiParole(testo);
    default: return testo;
  }
}

std::string TroncaAlPiu(const std::string& testo) {
  const int p = PosizioneCarattere('+', testo);
  return p > 0 ? CopiaTesto(testo, 1, p - 1) : testo;
}

bool ControllaFlagSi(const std::string& flags, int indice) {
  if (flags.empty()) return true;
  return indice >= 0 && indice < static_cast<int>(flags.size()) && flags[static_cast<size_t>(indice)] == 'S';
}

bool ControllaFiltroSiNo(int scelta, bool flag) {
  switch (scelta) {
    case 0: return true;
    case 1: return flag;
    case 2: return !flag;
    default: return false;
  }
}

double LeggiRealePunto(const std::string& testo, bool& errore) {
  // Read without the C library's locale, whose decimal mark may be ",".
  const std::string t = TogliSpazi(testo);
  const char* inizio = t.data();
  const char* const fine = t.data() + t.size();
  // A "+" sign is the runtime's too; from_chars takes only "-".
  if (inizio != fine && *inizio == '+' && inizio + 1 != fine && *(inizio + 1) != '-') ++inizio;
  double v = 0;
  const auto [dove, ec] = std::from_chars(inizio, fine, v, std::chars_format::general);
  // from_chars reads "inf" and "nan" too: only a finite value is a number here.
  if (t.empty() || ec != std::errc() || dove != fine || !std::isfinite(v)) {
    errore = true;
    return 0;
  }
  return v;
}

double LeggiNumeroEsponente(const std::string& testo, bool& errore) {
  if (PosizioneCarattere('E', testo) <= 10) return LeggiNumero(testo, 26, errore);
  // The runtime's own form: "." as decimal mark and an exponent, e.g. " 1.93627000000000E+0003".
  return LeggiRealePunto(testo, errore);
}

std::string FormattaRealeEsponente(double x, int decimali) {
  if (!std::isfinite(x)) x = 0;
  // d.ddd...e[+-]xx from to_chars, which knows no locale (printf would write the user's decimal
  // mark), then the runtime's own sign column and four exponent digits.
  char mantissa[48];
  const auto fine =
      std::to_chars(mantissa, mantissa + sizeof mantissa, std::fabs(x), std::chars_format::scientific, decimali);
  const std::string m(mantissa, fine.ptr);
  const size_t e = m.find('e');
  int esponente = 0;
  std::from_chars(m.data() + e + 2, m.data() + m.size(), esponente);
  std::string cifre = std::to_string(esponente);
  cifre.insert(0, cifre.size() < 4 ? 4 - cifre.size() : 0, '0');
  return std::string(1, x < 0 ? '-' : ' ') + m.substr(0, e) + "E" + m[e + 1] + cifre;
}

// ---------------------------------------------------------------------------------------------
// Paths and folders

std::string CreaPercorsoHelp(const std::string& nome) { return PercorsoProgramma("Help\\" + nome); }

std::string CreaPercorsoNotaHelp(const std::string& base, int n) {
  return CreaPercorsoHelp(base + FormattaInteroZero(n) + ".rtf");
}

std::string CreaPercorsoTeleassistenza() { return CreaPercorsoHelp(kModuloTeleassistenza); }

std::string CreaNomeFileNote(char c) { return PercorsoProgramma(std::string("Note") + c + "StGraf.tmp"); }

std::string LeggiCartellaDati() {
  return TestoVuoto(Cartelle.CartellaServer) ? CartelleProgramma.CartellaProgramma : RisolviCartella(Cartelle.CartellaServer);
}

std::string UnisciCartellaPdf(const std::string& nome) { return UnisciPercorso(Cartelle.CartellaScambio, nome); }

std::string LeggiCartellaPdf() { return RisolviCartellaImpostata(Cartelle.CartellaScambio); }

bool CreaCartella(const std::string& percorso) {
  if (TestoVuoto(percorso)) return false;
  const std::string p = NormalizzaSeparatoriPercorso(percorso);
  if (DirectoryExists(p)) return true;
  const bool ok = ForceDirectories(p);
  return ok;
}

namespace {
// The first entry (file or folder) matching a path that may hold "*" and "?".
bool PrimoCorrispondente(const std::string& percorso, TFileInfo& trovato) {
  const std::string p = NormalizzaSeparatoriPercorso(percorso);
  if (TestoVuoto(p)) return false;
  std::string cartella = ExtractFilePath(p);
  if (cartella.empty()) cartella = "./";
  const auto elenco = ListFolder(cartella, ExtractFileName(p), lfAll, false);
  if (elenco.empty()) return false;
  trovato = elenco.front();
  return true;
}
}  // namespace

TDateTime LeggiDataFile(const std::string& percorso) {
  TFileInfo f;
  return PrimoCorrispondente(percorso, f) ? f.Time : 0;
}

std::string TrovaPrimoFile(const std::string& maschera, const std::string& predefinito) {
  TFileInfo f;
  return PrimoCorrispondente(maschera, f) ? f.Name : predefinito;
}

// ---------------------------------------------------------------------------------------------
// Other

TColor ComponiColore(int rosso, int verde, int blu) {
  return static_cast<TColor>(rosso + 256 * verde + 65536 * blu);
}

TColor ScegliColoreSeguente() {
  static const unsigned char kColori[24][3] = {
      {255, 0, 0},     {0, 255, 0},     {0, 0, 255},     {255, 255, 0},   {128, 128, 255}, {255, 0, 255},
      {0, 255, 255},   {128, 255, 128}, {255, 255, 128}, {0, 0, 128},     {0, 128, 0},     {128, 0, 0},
      {255, 128, 255}, {128, 128, 0},   {128, 255, 255}, {128, 0, 128},   {0, 128, 128},   {255, 128, 128},
      {255, 128, 0},   {128, 0, 255},   {0, 255, 128},   {128, 255, 0},   {255, 0, 128},   {0, 128, 255}};
  StatoRoutine.IndiceColore = ((StatoRoutine.IndiceColore + 1) % 24 + 24) % 24;
  const auto& c = kColori[StatoRoutine.IndiceColore];
  return ComponiColore(c[0], c[1], c[2]);
}

int CalcolaLarghezzaSchermo() { return Screen->Width < 1024 ? Screen->Width : 1024; }

bool ArchiviAggiuntiviAttivi() { return OpzioniComuni.ArchiviPersonalizzabiliOk; }

std::string CreaCodiceLottoData() {
  int a, m, g;
  DecodeDate(Date(), a, m, g);
  const std::string dd = FormattaDueCifre(g), mm = FormattaDueCifre(m), yy = FormattaDueCifre(a % 100),
                    yyyy = FormattaQuattroCifre(a), ggg = FormattaInteroZeri(ContaGiorni(1, 1, a, g, m, a) + 1, 3);
  switch (StatoRoutine.FormatoLotto) {
    case 0: return dd + mm + yy;
    case 1: return dd + mm + yyyy;
    case 2: return mm + yy;
    case 3: return mm + yyyy;
    case 4: return ggg + yy;
    case 5: return ggg + yyyy;
    case 6: return yy + mm + dd;
    case 7: return yyyy + mm + dd;
    case 8: return yy + mm;
    case 9: return yyyy + mm;
    case 10: return yy + ggg;
    case 11: return yyyy + ggg;
    default: return {};
  }
}

void AttendiSecondi(double secondi) {
  if (secondi > 0) SleepMs(static_cast<int>(Round(secondi * 1000)));
}
