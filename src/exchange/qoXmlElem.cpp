#include "exchange/qoXmlElem.h"

#include <array>
#include <cstdio>
#include <set>
#include <stdexcept>
#include <utility>

#include "archive/qoArcVal.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "common/qoServizi.h"
#include "exchange/qoDocXmlForm.h"
#include "platform/os/Encoding.h"
#include "platform/xml/ScrittoreXml.h"

RecStatoXml StatoXml;

void AzzeraStatoXml() { StatoXml = RecStatoXml{}; }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoXml);

namespace qoXmlElem {
namespace {

// What each byte of a typed text becomes: a text, and whether a character was lost on the way.
struct Voce {
  std::string Testo;
  bool Perso = false;
};
using Tabella = std::array<Voce, 256>;

// Basic Latin: ASCII 32..126 as itself; the accented vowels their apostrophe forms; the euro
// sign, typographic quotes, dashes and the like their plain forms; control characters and the
// no-break space a blank; anything else a blank that is reported. Latin: the same, but the
// letters and signs of Latin-1 (0xA1..0xFF) as themselves.
Tabella CreaTabella(bool latino) {
  Tabella t;
  for (int c = 0; c < 256; ++c) {
    Voce& v = t[static_cast<size_t>(c)];
    if (c >= 32 && c <= 126)
      v.Testo = std::string(1, static_cast<char>(c));
    else if (c < 32 || c == 127 || c == 0xA0)
      v.Testo = " ";
    else if (latino && c > 0xA0)
      v.Testo = std::string(1, static_cast<char>(c));
    else
      v = {" ", true};
  }
  const std::pair<unsigned char, const char*> piani[] = {
      {0x80, "EUR"}, {0x82, ","},  {0x83, "f"},   {0x84, "\""}, {0x85, "..."}, {0x88, "^"}, {0x8A, "S"},
      {0x8B, "<"},   {0x8C, "OE"}, {0x8E, "Z"},   {0x91, "'"},  {0x92, "'"},   {0x93, "\""}, {0x94, "\""},
      {0x95, "-"},   {0x96, "-"},  {0x97, "-"},   {0x98, "~"},  {0x99, "TM"},  {0x9A, "s"}, {0x9B, ">"},
      {0x9C, "oe"},  {0x9E, "z"},  {0x9F, "Y"}};
  for (auto [c, testo] : piani) t[c] = {testo, false};
  if (!latino) {
    // Units keep their meaning: "m²" is written "m2", "m³" "m3" (a price per square metre must
    // not read per metre); "n°" becomes "nr" in Pulisci, where the letter before it is known.
    t[0xB2] = {"2", false};
    t[0xB3] = {"3", false};
    t[0xE0] = {"a'", false};  // à
    t[0xE8] = {"e'", false};  // è
    t[0xE9] = {"e'", false};  // é
    t[0xEC] = {"i", false};   // ì
    t[0xF2] = {"o'", false};  // ò
    t[0xF9] = {"u'", false};  // ù
  }
  return t;
}
const Tabella& TabellaPulizia(bool latino) {
  static const Tabella base = CreaTabella(false);
  static const Tabella latina = CreaTabella(true);
  return latino ? latina : base;
}

std::string Pulisci(bool latino, const std::string& testo, bool& persi) {
  persi = false;
  bool semplice = true;
  for (unsigned char c : testo) semplice &= c >= 32 && c <= 126;
  if (semplice) return TogliSpazi(testo);  // most values: plain ASCII already
  const Tabella& t = TabellaPulizia(latino);
  std::string r;
  r.reserve(testo.size() + 8);
  for (unsigned char c : testo) {
    // "n°", "N°" (the degree or the ordinal sign): the abbreviation of "numero" the units use.
    const bool numero = (c == 0xB0 || c == 0xBA) && !latino && !r.empty() && (r.back() == 'n' || r.back() == 'N');
    if (numero) {
      r += r.back() == 'n' ? 'r' : 'R';
      continue;
    }
    r += t[c].Testo;
    persi |= t[c].Perso;
  }
  return TogliSpazi(r);
}

std::string Senza(const std::string& tag) {
  std::string t = tag;
  if (!t.empty() && t.front() == '<') t.erase(0, 1);
  if (!t.empty() && t.back() == '>') t.pop_back();
  return t;
}

// Codes the format holds in capitals (countries, provinces, fiscal identifiers): typed in small
// letters they would be refused, so they are written in capitals.
bool CodiceMaiuscolo(const std::string& tag) {
  static const std::set<std::string, std::less<>> codici = {"IdPaese", "Nazione", "Provincia", "ProvinciaAlbo",
                                                            "CodiceFiscale", "IdCodice", "Ufficio", "CFQuietanzante"};
  return codici.count(tag) > 0;
}

// The cleaned value with its length checked; the messages name the tag and the limits.
std::string PulisciEControlla(const std::string& tag, const std::string& valore, int minimo, int massimo) {
  bool persi = false;
  const std::string nome = Senza(tag);
  std::string v = PulisciTestoXmlElemento(nome, valore, persi);
  if (persi) AggiungiAvvisoXml("Carattere non ammesso sostituito da uno spazio -> " + nome + " (" + v + ")");
  if (CodiceMaiuscolo(nome)) v = Maiuscolo(v);
  if (v.empty()) return v;
  // A postcode is five digits; anything else is refused by the exchange system.
  if (nome == "CAP" && v.find_first_not_of("0123456789") != std::string::npos)
    AggiungiErroreXml("Il CAP deve contenere solo cifre -> CAP (" + v + ")");
  const int n = static_cast<int>(v.size());
  if (n >= minimo && n <= massimo) return v;  // the usual case: no message to build
  const std::string coda = " -> " + nome + " (" + v + ") [" + std::to_string(minimo) + "..." +
                           std::to_string(massimo) + "]";
  if (n < minimo) AggiungiErroreXml("Dimensione minima errata" + coda);
  if (n > massimo) AggiungiErroreXml("Dimensione max errata" + coda);
  if (minimo > massimo) AggiungiErroreXml("Dimensioni min > max" + coda);
  return v;
}

// One element with its value, cut to massimo characters (one byte a character in memory).
void ScriviDato(const std::string& tag, const std::string& pulito, int massimo) {
  if (!StatoXml.Documento) return;
  const size_t lunghezza =
      massimo >= 0 && static_cast<int>(pulito.size()) > massimo ? static_cast<size_t>(massimo) : pulito.size();
  StatoXml.Documento->Foglia(Senza(tag), TogliSpazi(pulito.substr(0, lunghezza)));
}

}  // namespace
}  // namespace qoXmlElem

void IniziaScritturaXml(TFormDocXml& f) {
  StatoXml = RecStatoXml{};
  StatoXml.Finestra = &f;
  StatoXml.Documento = std::make_shared<ScrittoreXml>();
}

int NumErroriXml() { return StatoXml.NumErroriXml; }

void ApriRadiceXml(const std::string& tag, const std::vector<std::pair<std::string, std::string>>& attributi) {
  if (!StatoXml.Documento) return;
  if (!StatoXml.Documento->Apri(qoXmlElem::Senza(tag))) throw std::logic_error("XML: seconda radice " + tag);
  ++StatoXml.Profondita;
  for (const auto& [nome, valore] : attributi) StatoXml.Documento->Attributo(nome, valore);
}

void ScriviRigaXml(int, const std::string& testo) {
  if (!StatoXml.Documento) return;
  const std::string t = TogliSpazi(testo);
  if (t.rfind("<?", 0) == 0) return;  // the declaration is the library's
  if (t.size() < 3 || t.front() != '<' || t.back() != '>') throw std::logic_error("XML: riga non valida " + t);
  if (t[1] == '/') {
    const std::string nome = t.substr(2, t.size() - 3);
    if (!StatoXml.Documento->Chiudi(nome)) throw std::logic_error("XML: chiusura fuori posto " + t);
    auto& aperte = StatoXml.SezioniAperte;
    if (!aperte.empty() && aperte.back().first == StatoXml.Profondita) {
      StatoXml.SezioneXml = aperte.back().second;
      aperte.pop_back();
    }
    --StatoXml.Profondita;
  } else if (!StatoXml.Documento->Apri(t.substr(1, t.size() - 2))) {
    throw std::logic_error("XML: seconda radice " + t);
  } else {
    ++StatoXml.Profondita;
  }
}

void ApriBloccoXml(int rientro, const std::string& tag, const std::string& numero) {
  ScriviRigaXml(rientro, tag);
  if (StatoXml.Documento) StatoXml.SezioniAperte.emplace_back(StatoXml.Profondita, StatoXml.SezioneXml);
  StatoXml.SezioneXml = numero + " " + tag;
}

void AggiungiErroreXml(const std::string& messaggio) {
  ++StatoXml.NumErroriXml;
  const std::string riga =
      std::to_string(StatoXml.NumErroriXml) + " -> " + StatoXml.SezioneXml + " - " + messaggio + StatoXml.CodaErrori;
  if (StatoXml.Finestra) StatoXml.Finestra->Memo_Err.Lines.Add(riga);
}

void AggiungiErroreXml(const std::string& messaggio, const std::string& sezione) {
  const std::string corrente = std::exchange(StatoXml.SezioneXml, sezione);
  AggiungiErroreXml(messaggio);
  StatoXml.SezioneXml = corrente;
}

void AggiungiAvvisoXml(const std::string& messaggio) {
  if (StatoXml.Finestra) StatoXml.Finestra->Memo_Err.Lines.Add("Avviso -> " + StatoXml.SezioneXml + " - " + messaggio);
}

void ConcludiScritturaXml() {
  if (!StatoXml.Finestra || !StatoXml.Documento) return;
  TStringList& righe = StatoXml.Finestra->Memo1.Lines;
  righe.Clear();
  for (const std::string& r : StatoXml.Documento->Righe(true)) righe.Add(Utf8ToCp1252(r));
}

bool ElementoTestoLatino(const std::string& tag) {
  static const std::set<std::string, std::less<>> latini = {
      "Denominazione",    "Nome",           "Cognome",           "Indirizzo",           "Comune",
      "Descrizione",      "Causale",        "MezzoTrasporto",    "CausaleTrasporto",    "AlboProfessionale",
      "CodiceCommessaConvenzione", "Beneficiario", "CognomeQuietanzante", "NomeQuietanzante", "IstitutoFinanziario",
      "RiferimentoTesto", "RiferimentoNormativo", "NomeAttachment", "DescrizioneAttachment"};
  return latini.count(tag) > 0;
}

std::string PulisciTestoXml(const std::string& testo) {
  bool persi = false;
  return qoXmlElem::Pulisci(false, testo, persi);
}

std::string PulisciTestoXmlElemento(const std::string& tag, const std::string& testo, bool& persi) {
  return qoXmlElem::Pulisci(ElementoTestoLatino(tag), testo, persi);
}

void ControllaValoreXml(const std::string& tag, std::string& valore, int minimo, int massimo) {
  valore = qoXmlElem::PulisciEControlla(tag, valore, minimo, massimo);
}

void ScriviDatoObbligatorio(int, const std::string& tag, const std::string& valore, int minimo, int massimo) {
  const std::string v = qoXmlElem::PulisciEControlla(tag, valore, minimo, massimo);
  if (v.empty()) AggiungiErroreXml("Dato obbligatorio -> " + qoXmlElem::Senza(tag));
  qoXmlElem::ScriviDato(tag, v, massimo);
}

void ScriviDatoFacoltativo(int, const std::string& tag, const std::string& valore, int minimo, int massimo) {
  const std::string v = qoXmlElem::PulisciEControlla(tag, valore, minimo, massimo);
  if (!v.empty()) qoXmlElem::ScriviDato(tag, v, massimo);
}

std::string FormattaDecimaliXml(double x) {
  char b[64];
  std::snprintf(b, sizeof b, "%.8f", x);
  std::string s = b;
  const size_t punto = s.find('.');
  while (s.size() > punto + 3 && s.back() == '0') s.pop_back();
  if (s == "-0.00") s = "0.00";
  return s;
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
    AggiungiErroreXml("Data errata (" + PulisciTestoXml(testo) + ")");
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
  // Checked as written: in capitals.
  if (TestoVuoto(paese) || Maiuscolo(TogliSpazi(paese)) != "IT") return false;
  if (TestoVuoto(codice)) return false;
  const std::string c = Maiuscolo(TogliSpazi(codice));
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
