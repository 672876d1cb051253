#include "exchange/qoXmlElem.h"

#include <array>
#include <string_view>

#include "archive/qoArcVal.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "common/qoServizi.h"
#include "exchange/qoDocXmlForm.h"

RecStatoXml StatoXml;

void AzzeraStatoXml() { StatoXml = RecStatoXml{}; }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoXml);

namespace qoXmlElem {
namespace {

// What each byte of a typed text becomes in the XML, before escaping: the accented vowels their
// apostrophe forms, anything outside 32..126 (a tab, the euro sign) a blank.
std::array<std::string, 256> CreaTabellaPulizia() {
  std::array<std::string, 256> t;
  for (int c = 0; c < 256; ++c) t[static_cast<size_t>(c)] = c < 32 || c > 126 ? " " : std::string(1, static_cast<char>(c));
  t[0xE0] = "a'";  // à
  t[0xE8] = "e'";  // è
  t[0xE9] = "e'";  // é
  t[0xEC] = "i";   // ì
  t[0xF2] = "o'";  // ò
  t[0xF9] = "u'";  // ù
  return t;
}
const std::array<std::string, 256>& TabellaPulizia() {
  static const std::array<std::string, 256> t = CreaTabellaPulizia();
  return t;
}

std::string Senza(const std::string& tag) {
  std::string t = tag;
  if (!t.empty() && t.front() == '<') t.erase(0, 1);
  if (!t.empty() && t.back() == '>') t.pop_back();
  return t;
}

// The plain cleaned value with its length checked; the messages name the tag and the limits.
std::string PulisciEControlla(const std::string& tag, const std::string& valore, int minimo, int massimo) {
  std::string v = PulisciTestoXmlSemplice(valore);
  if (v.empty()) return v;
  const int n = static_cast<int>(v.size());
  if (n >= minimo && n <= massimo) return v;  // the usual case: no message to build
  const std::string coda = " -> " + Senza(tag) + " (" + v + ") [" + std::to_string(minimo) + "..." +
                           std::to_string(massimo) + "]";
  if (n < minimo) AggiungiErroreXml("Dimensione minima errata" + coda);
  if (n > massimo) AggiungiErroreXml("Dimensione max errata" + coda);
  if (minimo > massimo) AggiungiErroreXml("Dimensioni min > max" + coda);
  return v;
}

// One line "<tag>value</tag>" built in place: an invoice of a thousand lines writes ten thousand.
void ScriviDato(int rientro, const std::string& tag, const std::string& semplice, int massimo) {
  if (!StatoXml.Finestra) return;
  size_t da = 0, a = tag.size();
  if (a > 0 && tag[0] == '<') ++da;
  if (a > da && tag[a - 1] == '>') --a;
  const size_t lunghezza = massimo >= 0 && static_cast<int>(semplice.size()) > massimo ? static_cast<size_t>(massimo)
                                                                                        : semplice.size();
  const size_t blank = static_cast<size_t>(rientro > 0 ? rientro : 0);
  std::string riga;
  riga.reserve(blank + 2 * (a - da) + lunghezza + 5);
  riga.append(blank, ' ');
  riga += '<';
  riga.append(tag, da, a - da);
  riga += '>';
  const std::string_view v(semplice.data(), lunghezza);
  if (v.find_first_of("&<") == std::string_view::npos)
    riga.append(v);
  else
    riga += EscapeTestoXml(std::string(v));
  riga += "</";
  riga.append(tag, da, a - da);
  riga += '>';
  StatoXml.Finestra->Memo1.Lines.Add(riga);
}

}  // namespace
}  // namespace qoXmlElem

void IniziaScritturaXml(TFormDocXml& f) {
  StatoXml = RecStatoXml{};
  StatoXml.Finestra = &f;
}

int NumErroriXml() { return StatoXml.NumErroriXml; }

void ScriviRigaXml(int rientro, const std::string& testo) {
  if (!StatoXml.Finestra) return;
  const size_t blank = static_cast<size_t>(rientro > 0 ? rientro : 0);
  std::string riga;
  riga.reserve(blank + testo.size());
  riga.append(blank, ' ');
  riga += testo;
  StatoXml.Finestra->Memo1.Lines.Add(riga);
}

void ApriBloccoXml(int rientro, const std::string& tag, const std::string& numero) {
  ScriviRigaXml(rientro, tag);
  StatoXml.SezioneXml = numero + " " + tag;
}

void AggiungiErroreXml(const std::string& messaggio) {
  ++StatoXml.NumErroriXml;
  const std::string riga = std::to_string(StatoXml.NumErroriXml) + " -> " + StatoXml.SezioneXml + " - " + messaggio;
  if (StatoXml.Finestra) StatoXml.Finestra->Memo_Err.Lines.Add(riga);
}

std::string PulisciTestoXmlSemplice(const std::string& testo) {
  bool semplice = true;
  for (unsigned char c : testo) semplice &= c >= 32 && c <= 126;
  if (semplice) return TogliSpazi(testo);  // most values: plain ASCII already
  const auto& t = qoXmlElem::TabellaPulizia();
  std::string r;
  r.reserve(testo.size() + 8);
  for (unsigned char c : testo) r += t[c];
  return TogliSpazi(r);
}

std::string EscapeTestoXml(const std::string& testo) {
  if (testo.find_first_of("&<") == std::string::npos) return testo;
  std::string r;
  r.reserve(testo.size() + 16);
  for (char c : testo) {
    if (c == '&')
      r += "&amp;";
    else if (c == '<')
      r += "&lt;";
    else
      r += c;
  }
  return r;
}

std::string PulisciTestoXml(const std::string& testo) { return EscapeTestoXml(PulisciTestoXmlSemplice(testo)); }

void ControllaValoreXml(const std::string& tag, std::string& valore, int minimo, int massimo) {
  valore = EscapeTestoXml(qoXmlElem::PulisciEControlla(tag, valore, minimo, massimo));
}

void ScriviDatoObbligatorio(int rientro, const std::string& tag, const std::string& valore, int minimo, int massimo) {
  const std::string v = qoXmlElem::PulisciEControlla(tag, valore, minimo, massimo);
  if (v.empty()) AggiungiErroreXml("Dato obbligatorio -> " + qoXmlElem::Senza(tag));
  qoXmlElem::ScriviDato(rientro, tag, v, massimo);
}

void ScriviDatoFacoltativo(int rientro, const std::string& tag, const std::string& valore, int minimo, int massimo) {
  const std::string v = qoXmlElem::PulisciEControlla(tag, valore, minimo, massimo);
  if (!v.empty()) qoXmlElem::ScriviDato(rientro, tag, v, massimo);
}

std::string FormattaNumeroXml(int codice, bool vuotoSeZero, double x) {
  // Blanks between thousands are easy to take out; the user's own choice comes back after.
  const bool prima = OpzioniNumeri.MigliaiaConSpazio;
  OpzioniNumeri.MigliaiaConSpazio = true;
  std::string s;
  try {
    s = FormattaNumero(codice, vuotoSeZero, x);
  } catch (...) {
    OpzioniNumeri.MigliaiaConSpazio = prima;
    throw;
  }
  OpzioniNumeri.MigliaiaConSpazio = prima;
  std::string r;
  r.reserve(s.size());
  for (char c : s) {
    if (c == ' ') continue;
    r += c == ',' ? '.' : c;
  }
  return r;
}

double LeggiNumeroXml(const std::string& testo) {
  bool errore = false;
  const double v = LeggiNumeroEsponente(testo, errore);
  if (errore) {
    AggiungiErroreXml("Valore numerico errato");
    return 0;
  }
  return v;
}

std::string FormattaPercentualeXml(bool vuotoSeZero, double x) {
  const std::string s = FormattaNumeroXml(12, vuotoSeZero, x);
  if (x > 100 || x < 0) AggiungiErroreXml("Valore della percentuale errato (" + s + ")");
  return s;
}

std::string FormattaPercentualeIvaXml(double codiceIva) {
  return FormattaPercentualeXml(false, CalcolaAliquotaEffettiva(codiceIva));
}

std::string FormattaDataXml(const std::string& testo) {
  if (TestoVuoto(testo)) return "";
  int16_t g = 0, m = 0, a = 0;
  // A date that is no day of the calendar would be written "2015-02-30" or "2000-00-00".
  if (!LeggiData(testo, g, m, a) || FormattaData(g, m, a).empty()) {
    AggiungiErroreXml("Data errata (" + PulisciTestoXmlSemplice(testo) + ")");
    return "";
  }
  return ComponiDataIso(g, m, a);
}

std::string FormattaDataOraXml(const std::string& data, const std::string& ora, const std::string& minuto) {
  const std::string iso = FormattaDataXml(data);
  if (iso.empty()) return "";
  return iso + "T" + FormattaDueCifre(LeggiInteroOZero(TogliSpazi(ora))) + ":" +
         FormattaDueCifre(LeggiInteroOZero(TogliSpazi(minuto))) + ":00";
}

std::string CodiceVoceXml(const TComboBox& lista, int larghezza) {
  const std::string& voce = lista.Text;
  if (larghezza > 0) return TogliSpazi(CopiaTesto(voce, 1, larghezza));
  const std::string t = TogliSpazi(voce);
  const size_t spazio = t.find(' ');
  return spazio == std::string::npos ? t : t.substr(0, spazio);
}

bool IdFiscaleErrato(const std::string& paese, const std::string& codice) {
  if (TestoVuoto(paese) || paese != "IT") return false;
  if (TestoVuoto(codice)) return false;
  const std::string c = TogliSpazi(codice);
  return !ControllaCodiceFiscale(c) && !ControllaPartitaIva(c);
}

void ControllaIdFiscale(const std::string& paese, const std::string& codice) {
  if (IdFiscaleErrato(paese, codice)) AggiungiErroreXml("Dati Fiscali errati");
}

void ControllaNominativo(bool personaFisica, TEdit& nome, TEdit& cognome, TEdit& denominazione,
                         const std::string& parole) {
  if (personaFisica) {
    denominazione.Text = "";
    if (TestoVuoto(nome.Text)) AggiungiErroreXml("Inserire il Nome " + parole);
    if (TestoVuoto(cognome.Text)) AggiungiErroreXml("Inserire il Cognome " + parole);
  } else {
    nome.Text = "";
    cognome.Text = "";
    if (TestoVuoto(denominazione.Text)) AggiungiErroreXml("Inserire la Denominazione " + parole);
  }
}
