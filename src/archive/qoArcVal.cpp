/*
 * Computes, checks and stores the field values of an archive's elements. A record is one text, cut
 * into fields numbered from 1. RicalcolaFormule runs the stored formulas over that text in
 * repeated passes, through CalcolaFormulaCampo and ValutaFormula, and writes results back into it.
 * Saves and single-field changes meet in AggiornaElemento, which needs the record file open,
 * recomputes the formulas, then updates the element in memory and its record. The rest checks
 * codes and finds duplicates or next codes from the in-memory element list and the options in DAT.
 */
#include "archive/qoArcVal.h"

#include <charconv>
#include <cmath>
#include <unordered_map>

#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoRegistraz.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibEspr.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibParole.h"
#include "common/qolibTxt.h"

namespace qoArcVal {

bool CampoValido(const RecArchivio* a, int n) { return a && n <= MaxCampiArchivio && ControllaNumCampo(n, a->Arita); }
// Indexes without a check: callers first pass CampoValido, or loop within both Arita and
// MaxCampiArchivio.
const INF_CAMPI& Campo(const RecArchivio* a, int n) { return a->DatiCampi[static_cast<size_t>(n)]; }

std::string CampoTrim(const RecArchivio* a, const std::string& testo, int n) {
  std::string c;
  EstraiCampoRecordTrim(a, testo, n, c);
  return c;
}

// Every occurrence replaced in one forward scan: what a replacement inserts is not searched again.
std::string SostituisciUnaVolta(const std::string& testo, const std::string& vecchio, const std::string& nuovo) {
  // An empty search text would be found at da itself and never move it forward, so the loop would
  // not end.
  if (vecchio.empty()) return testo;
  std::string r;
  size_t da = 0;
  for (size_t p; (p = testo.find(vecchio, da)) != std::string::npos; da = p + vecchio.size()) r.append(testo, da, p - da) += nuovo;
  return r.append(testo, da, std::string::npos);
}

// The same, finding the token without regard to case.
std::string SostituisciSenzaMaiuscole(const std::string& testo, const std::string& token, const std::string& nuovo) {
  // Positions found in the upper-cased copy cut the original text, so Maiuscolo must keep every
  // byte in its place. The token must not be empty, or the scan would not advance.
  const std::string m = Maiuscolo(testo), t = Maiuscolo(token);
  std::string r;
  size_t da = 0;
  for (size_t p; (p = m.find(t, da)) != std::string::npos; da = p + t.size()) r.append(testo, da, p - da) += nuovo;
  return r.append(testo, da, std::string::npos);
}

// rfind from position 0 tries the start alone and does not scan the rest of the text.
bool IniziaCon(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

// Ends the open of an operation that opened the record file itself, also on an exception.
struct Chiusura {
  RecArchivio* a;
  ~Chiusura() { CHIUDI_ARC_REC(a); }
};

}  // namespace qoArcVal

// ---------------------------------------------------------------------------------------------
// Formulas

std::string ValutaFormula(const RecArchivio* archivio, int campo, const std::string& vecchio, std::string f,
                          bool numerico, const std::function<std::string(int)>& valoreCampo) {
  // Field names in brackets are first replaced by their values, then a leading mark is removed and
  // decides the treatment, and what remains is calculated if the result is a number. An invalid
  // target field gives an empty text.
  if (!qoArcVal::CampoValido(archivio, campo)) return {};
  bool soloPositivo = false;
  for (int k = 1; k <= archivio->Arita && k <= MaxCampiArchivio && f.find('[') != std::string::npos; ++k) {
    // The token is in capitals, so the formula must arrive in capitals too; CalcolaFormulaCampo
    // sees to that. Names that match no field stay in the formula.
    const std::string token = "[" + Maiuscolo(qoArcVal::Campo(archivio, k).NomeCampo) + "]";
    if (f.find(token) == std::string::npos) continue;
    std::string v = valoreCampo(k);
    // A numeric field enters as an operand the expression can read: an empty one as 0, a negative
    // one in parentheses.
    if (qoArcVal::Campo(archivio, k).NUMOK == 1) v = NumeroPerFormula(v);
    f = qoArcVal::SostituisciUnaVolta(f, token, v);
  }
  if (TestoVuoto(f)) return f;
  // The # matters to FormulaDaCalcolare, which decides whether to calculate at all. Here it is
  // just removed, before the other marks are looked for, so "#RISPOS..." is still recognised.
  if (PrimoCarattere(f) == '#') f = TogliSpazi(CopiaDa(f, 2));
  // With this prefix a result that is not above zero leaves the old value in place: "RISPOS 3-5"
  // gives -2, so vecchio is returned.
  if (qoArcVal::IniziaCon(f, "RISPOS")) {
    f = TogliSpazi(CopiaDa(f, 7));
    soloPositivo = true;
  } else if (qoArcVal::IniziaCon(f, "COD(")) {
    f = CodificaCifre(f);
    numerico = false;
  } else if (qoArcVal::IniziaCon(f, "[")) {
    // A bracket still in front after the replacement marks the rest as text. "[[NOME]" with the
    // value A1 becomes "[A1" and returns "A1", not calculated.
    f = TogliSpazi(CopiaDa(f, 2));
    numerico = false;
  }
  if (!numerico) return f;
  int posizione = 0, errore = 0;
  const double x = CalcolaEspressione(f, posizione, errore);
  // What cannot be calculated is returned as text, with the field values already in it.
  if (errore != 0) return f;
  // Written as a negation so that a result that is not a number also keeps the old value.
  if (soloPositivo && !(x > 0)) return vecchio;
  return FormattaNumero(qoArcVal::Campo(archivio, campo).ARRNM, true, x);
}

std::string NumeroPerFormula(const std::string& testo) {
  const std::string t = TogliSpazi(testo);
  // An empty operand would leave the expression incomplete, as in "5+", so it counts as zero.
  if (TestoVuoto(t)) return "0";
  // Read as the documents and the searches read a stored number ("1.234,50" and "1 234,50" with
  // their thousands marks, a supplier's "12.50" with its decimal point), then handed on in the
  // one form the expression reads the same under every setting: plain digits and a comma.
  double x = 0;
  if (!ConvertiTestoNumero(t, x, 26)) return NormalizzaSeparatori(t);
  // The fixed form never uses an exponent, which the expression would have to understand. A number
  // too long for the buffer makes to_chars fail, and the text goes on as typed, with its
  // separators normalised.
  char cifre[128];
  const auto [fine, ec] = std::to_chars(cifre, cifre + sizeof cifre, std::fabs(x), std::chars_format::fixed);
  if (ec != std::errc()) return NormalizzaSeparatori(t);
  std::string v(cifre, fine);
  for (char& c : v)
    if (c == '.') c = ',';
  // The parentheses keep a minus sign from meeting an operator: "5-[X]" with X = -2 becomes
  // "5-(-2)".
  return x < 0 ? "(-" + v + ")" : v;
}

bool FormulaDaCalcolare(const std::string& formula, bool campoVuoto) {
  // A formula that names nothing in brackets is not calculated by RicalcolaFormule. One that
  // starts with # fills an empty field and then leaves its value alone.
  if (formula.find('[') == std::string::npos) return false;
  return !(PrimoCarattere(TogliSpazi(formula)) == '#' && !campoVuoto);
}

// The two texts joined make "0" exactly when one is empty and the other is "0", so one comparison
// covers both directions.
bool ValoreFormulaCambiato(const std::string& vecchio, const std::string& nuovo) {
  // An empty field does not become "0", nor "0" empty.
  return nuovo != vecchio && vecchio + nuovo != "0";
}

// passo returns whether it changed anything; the first pass without a change ends the loop.
void RipetiPassiFormule(const std::function<bool()>& passo) {
  // A cycle of formulas that feed each other stops after the first pass and 60 repetitions.
  for (int n = 0; n < PassiFormuleMassimi && passo(); ++n) {
  }
}

std::string CalcolaFormulaCampo(int campo, const std::string& vecchio, const std::string& formula,
                                const RecArchivio* archivio, const std::string& testo) {
  if (!qoArcVal::CampoValido(archivio, campo)) return {};
  bool numerico = qoArcVal::Campo(archivio, campo).NUMOK == 1;
  // ValutaFormula looks for names in capitals. Fixed text inside the formula is capitalised as
  // well.
  std::string f = Maiuscolo(formula);
  if (f.find("[DATA OGGI]") != std::string::npos) {
    f = qoArcVal::SostituisciUnaVolta(f, "[DATA OGGI]", TogliSpazi(FormattaDataOggi()));
    // With today's date in it the formula is text and must not be calculated, even when the target
    // field is numeric.
    numerico = false;
  }
  return ValutaFormula(archivio, campo, vecchio, f, numerico, [&](int k) { return qoArcVal::CampoTrim(archivio, testo, k); });
}

// Works on testo in place. A result is written at once, so later fields of the same pass already
// use it, while an earlier field sees it in the next pass. If field 2 uses field 5, the first pass
// gives field 2 the old value of 5 and the second the new one.
void RicalcolaFormule(const RecArchivio* archivio, std::string& testo) {
  if (!archivio) return;
  RipetiPassiFormule([&] {
    bool cambiato = false;
    for (int i = 1; i <= archivio->Arita && i <= MaxCampiArchivio; ++i) {
      const std::string& formula = qoArcVal::Campo(archivio, i).LFORM;
      const std::string vecchio = qoArcVal::CampoTrim(archivio, testo, i);
      if (!FormulaDaCalcolare(formula, vecchio.empty())) continue;
      const std::string nuovo =
          TogliSpazi(FormattaTestoCampo(archivio, CalcolaFormulaCampo(i, vecchio, formula, archivio, testo), i));
      if (ValoreFormulaCambiato(vecchio, nuovo)) {
        ScriviCampo(archivio, testo, nuovo, i);
        cambiato = true;
      }
    }
    return cambiato;
  });
}

std::string FormattaTestoCampo(const RecArchivio* archivio, const std::string& valore, int campo) {
  // Numeric fields and blank values go back untouched, so the cases below can rely on a first
  // character.
  if (!qoArcVal::CampoValido(archivio, campo) || TestoVuoto(valore) || qoArcVal::Campo(archivio, campo).NUMOK != 0) return valore;
  const auto su = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  // ARRNM has two uses: in a text field it picks the capitals, while ValutaFormula hands it to the
  // number formatting.
  switch (qoArcVal::Campo(archivio, campo).ARRNM) {
    case 1: return Maiuscolo(valore);
    case 2: return Minuscolo(valore);
    case 3: {
      std::string r = Minuscolo(valore);
      // The capital is made for the letters a to z; any other first character stays as Minuscolo
      // left it.
      r[0] = su(r[0]);
      return r;
    }
    case 4: {
      std::string r = Minuscolo(valore);
      // Only a blank starts a new word: "D'ANGELO ROSSI" becomes "D'angelo Rossi".
      for (size_t i = 0; i < r.size(); ++i)
        if (i == 0 || r[i - 1] == ' ') r[i] = su(r[i]);
      return r;
    }
    case 5: return MaiuscoleInizialiRomani(valore);
    default: return valore;
  }
}

// ---------------------------------------------------------------------------------------------
// Saving elements and fields

namespace qoArcVal {

// A posting's write of the element's record (stock, balances) waits while an earlier version's
// window holds it (AttendiNomeAltraVersione): that window writes back the whole record it read, so
// posting before its save would be undone by it. What it saved meanwhile is kept, but for the
// fields the posting changed, which take the posting's values. False when the record must not be
// written (the user answered "No"): the posting is then made to fail, undone whole.
bool AttendiRecordAltraVersione(RecArchivio* archivio, ELEM* elem, std::string& testo) {
  // Outside a posting, in single-user work or with the file not open there is nothing to wait for,
  // and the write may go on.
  if (!Rete.MultiUtenteOk || !RegistrazioneInCorso() || !archivio || archivio->NUM_APRI <= 0) return true;
  std::string prima;
  bool letto = false;
  const auto leggi = [&](std::string& t) {
    int32_t codice = 0;
    char stato = 0;
    // A record counts only while it still carries this element's code and state R. Anything else
    // must not be merged into the element.
    return LeggiRecordAnagrafica(archivio, elem->NUM_REC, codice, stato, t) && codice == elem->CodiceInt &&
           stato == 'R';
  };
  bool atteso = false;
  const std::string etichetta = TrovaNomeTipoSing(archivio->TipoArc7) + " " + TogliSpazi(LeggiPrimoCampoDef(archivio, elem));
  // The record as it stood before the other window's save is read through the callback into prima;
  // atteso tells whether a wait took place.
  if (!AttendiNomeAltraVersione(CreaNomeFileElemento("RecArc", archivio->TipoArc7, elem->CodiceInt), etichetta,
                                TrovaNumeroBlocco(archivio), [&] { letto = leggi(prima); }, atteso)) {
    RegistrazioneNonEseguibile();
    return false;
  }
  std::string dopo;
  // Without a wait, or without both readings, there is nothing to compare and testo is written as
  // the posting made it.
  if (!atteso || !letto || !leggi(dopo)) return true;
  std::string nostro, trovato;
  for (int n = 1; n <= archivio->Arita && n <= MaxCampiArchivio; ++n) {
    EstraiCampoRecord(archivio, testo, n, nostro);
    EstraiCampoRecord(archivio, prima, n, trovato);
    // A field differing from prima was changed by the posting. With stock 10 and price 5 before, a
    // posting that sets stock 8 and a window that saves price 6 give stock 8 and price 6.
    if (nostro != trovato) ScriviCampo(archivio, dopo, nostro, n);
  }
  testo = dopo;
  return true;
}

}  // namespace qoArcVal

bool AggiornaElemento(RecArchivio* archivio, ELEM* elem, std::string& testo) {
  if (!elem) {
    MostraErrore("Elemento nullo II°");
    return false;
  }
  // The element may have been deleted by another station. Writing at its old place could then hit
  // another record, so the save stops and a running posting is made to fail.
  if (!TrovaRecordElemento(archivio, elem)) {
    std::string nome = TogliSpazi(LeggiPrimoCampoDef(archivio, elem));
    if (nome.empty()) nome = qoArcVal::CampoTrim(archivio, elem->STR_ELEM.s, 1);
    MostraErrore(TrovaNomeTipoSing(archivio->TipoArc7) + " " + nome + " non più presente nell'archivio " +
                 LeggiNomeArchivio(archivio) + " (cancellato da un'altra postazione): modifica non salvata");
    RegistrazioneNonEseguibile();
    return false;
  }
  // The merge comes before the formulas, so that they are calculated from the values really going
  // into the record.
  if (!qoArcVal::AttendiRecordAltraVersione(archivio, elem, testo)) return false;
  RicalcolaFormule(archivio, testo);
  CambiaTestoElemento(archivio, elem, testo);
  AggiornaAnagrafica(archivio, elem->NUM_REC, testo, elem->CodiceInt, true);
  return true;
}

void SalvaElemento(RecArchivio* archivio, ELEM* elem, std::string& testo) {
  SalvaElementoUnito(archivio, elem, testo, {});
}

// cambiati is indexed by field number, so position 0 is unused. Fields marked true keep the
// caller's value; the others, also those past the end of the vector, take the stored one. An empty
// vector writes the whole text as given.
void SalvaElementoUnito(RecArchivio* archivio, ELEM* elem, std::string& testo, const std::vector<bool>& cambiati,
                        std::string* memorizzato) {
  if (!elem) {
    MostraErrore("Elemento nullo I°");
    return;
  }
  // When the file does not open, the change is kept in memory alone and memorizzato is not
  // touched.
  if (!ApriArchivio(archivio, true, false)) {
    RicalcolaFormule(archivio, testo);
    CambiaTestoElemento(archivio, elem, testo);
    return;
  }
  // Declared after the open has succeeded, so a failed open is never matched by a close.
  qoArcVal::Chiusura chiusura{archivio};
  if (cambiati.empty()) {
    AggiornaElemento(archivio, elem, testo);
    return;
  }
  // Read under the write lock that every posting of the archive takes too: nothing can come
  // between this read and the write.
  std::string registrato;
  int32_t codice = 0;
  char stato = 0;
  // A record that is no longer this element's (or not there) gives nothing to keep.
  const bool proprio = TrovaRecordElemento(archivio, elem) &&
                       LeggiRecordAnagrafica(archivio, elem->NUM_REC, codice, stato, registrato) &&
                       codice == elem->CodiceInt && stato == 'R';
  // The caller receives the record as it stood before this write, or an empty text when the record
  // was not this element's.
  if (memorizzato) *memorizzato = proprio ? registrato : std::string();
  std::string v;
  // With {false, false, true} field 2 keeps the caller's value, while field 1 and those from 3 on
  // are taken from the record. The formulas are then recomputed over the mixture by
  // AggiornaElemento.
  for (int n = 1; proprio && n <= archivio->Arita; ++n) {
    if (static_cast<size_t>(n) < cambiati.size() && cambiati[static_cast<size_t>(n)]) continue;
    EstraiCampoRecord(archivio, registrato, n, v);
    ScriviCampo(archivio, testo, v, n);
  }
  AggiornaElemento(archivio, elem, testo);
}

namespace qoArcVal {

// Re-reads the element's record, lets cambia set the field, and saves it; the file is open.
template <class F>
void RiscriviCampo(RecArchivio* a, ELEM* e, int k, const std::string& valore, F&& prima) {
  std::string testo;
  LeggiRecordElemento(a, e, testo);
  // Called before the new value goes in, so it still sees the stored one.
  prima(testo);
  ScriviCampo(a, testo, valore, k);
  AggiornaElemento(a, e, testo);
}

}  // namespace qoArcVal

bool ScriviCampoElemento(RecArchivio* archivio, ELEM* elem, int n, const std::string& valore) {
  std::string modifica;
  // Label field 0 asks for no description of the change.
  return ModificaCampoElemento(archivio, elem, 0, n, valore, modifica);
}

bool ModificaCampoElemento(RecArchivio* archivio, ELEM* elem, int campoEtichetta, int n, const std::string& valore,
                           std::string& modifica) {
  modifica.clear();
  // n is a default field number; TrovaCampoDef gives its place in this archive, which must be a
  // valid field.
  const int k = TrovaCampoDef(archivio, n);
  if (!elem || !qoArcVal::CampoValido(archivio, k)) return false;
  // A record file that does not open gets nothing written.
  if (!ApriArchivio(archivio, true, false)) return false;
  qoArcVal::Chiusura chiusura{archivio};
  qoArcVal::RiscriviCampo(archivio, elem, k, valore, [&](const std::string& testo) {
    const std::string vecchio = qoArcVal::CampoTrim(archivio, testo, k);
    // modifica stays empty when no label is asked for or the value is the same. Otherwise it reads
    // like "Vite : 10 -> 12".
    if (campoEtichetta > 0 && vecchio != valore) {
      std::string etichetta;
      EstraiCampoDef(archivio, testo, campoEtichetta, etichetta);
      modifica = etichetta + " : " + vecchio + " -> " + valore;
    }
  });
  return true;
}

bool ScriviCampoSelezionati(RecArchivio* archivio, int n, const std::string& valore, bool avvisa) {
  const int k = TrovaCampoDef(archivio, n);
  if (!qoArcVal::CampoValido(archivio, k)) {
    if (avvisa) MostraErrore("Campo anagrafica non definito");
    return false;
  }
  // One open spans the whole loop, so the file is not opened and closed again for every selected
  // element.
  if (!ApriArchivio(archivio, true, false)) return false;
  qoArcVal::Chiusura chiusura{archivio};
  for (ELEM* e = archivio->PElemtr; e; e = e->Psucc)
    if (e->ValidoSel) qoArcVal::RiscriviCampo(archivio, e, k, valore, [](const std::string&) {});
  return true;
}

std::string TroncaCampo(const std::string& valore, int lunghezzaMassima) {
  std::string v = TogliSpazi(valore);
  // Blanks at the ends are removed before measuring and do not count. A negative maximum means no
  // limit.
  if (lunghezzaMassima >= 0 && v.size() > static_cast<size_t>(lunghezzaMassima)) {
    MostraErrore(" Campo troppo lungo");
    v.resize(static_cast<size_t>(lunghezzaMassima));
  }
  return v;
}

// ---------------------------------------------------------------------------------------------
// Texts

std::string CodificaCifre(const std::string& testo) {
  const std::string t = TogliSpazi(testo);
  // "COD(" + a code word of 11 characters + ")" + the value.
  if (!qoArcVal::IniziaCon(t, "COD(") || t.size() < 16 || t[15] != ')') return t;
  const std::string parola = t.substr(4, 11);
  std::string v = TogliSpazi(CopiaDa(t, 17));
  for (char& c : v) {
    if (c >= '0' && c <= '9')
      c = parola[static_cast<size_t>(c - '0')];
    else if (c == ',')
      c = parola[10];
  }
  return v;
}

std::string SostituisciDataOra(const std::string& testo) {
  std::string r = qoArcVal::SostituisciSenzaMaiuscole(testo, "[DATA OGGI]", FormattaDataOggi());
  return qoArcVal::SostituisciSenzaMaiuscole(r, "[ORA OGGI]", FormattaOra(Now()));
}

std::string TrovaRegioneProvincia(const std::string& codice) {
  // Only the codes listed here name a province.
  static const std::pair<const char*, const char*> Regioni[] = {
      {"ABRUZZO", "AQ CH PE TE"},
      {"BASILICATA", "MT PZ"},
      {"CALABRIA", "CS CZ KR RC VV"},
      {"CAMPANIA", "AV BN CE NA SA"},
      {"EMILIA ROMAGNA", "BO FC FE FO MO PC PR RA RE RN"},
      {"FRIULI VENEZIA GIULIA", "GO PN TS UD"},
      {"LAZIO", "FR LT RI RM VT"},
      {"LIGURIA", "GE IM SP SV"},
      {"LOMBARDIA", "BG BS CO CR LC LO MB MI MN PV SO VA"},
      {"MARCHE", "AN AP FM MC PS PU"},
      {"MOLISE", "CB IS"},
      {"PIEMONTE", "AL AT BI CN NO TO VB VC"},
      {"PUGLIA", "BA BR BT FG LE TA"},
      {"SARDEGNA", "CA CI NU OG OR OT SS SU VS"},
      {"SICILIA", "AG CL CT EN ME PA RG SR TP"},
      {"TOSCANA", "AR FI GR LI LU MS PI PO PT SI"},
      {"TRENTINO ALTO ADIGE", "BZ TN"},
      {"UMBRIA", "PG TR"},
      {"VALLE D'AOSTA", "AO"},
      {"VENETO", "BL PD RO TV VE VI VR"},
      {"STATO ESTERO", "EE ST"},
  };
  const std::string m = Maiuscolo(codice);
  // The first two characters decide, and both must be letters; what follows is ignored, so "mi
  // 20100" is looked up as MI.
  if (m.size() < 2 || m[0] < 'A' || m[0] > 'Z' || m[1] < 'A' || m[1] > 'Z') return {};
  const std::string due = m.substr(0, 2);
  for (const auto& [regione, sigle] : Regioni) {
    const std::string s = sigle;
    // Codes are two letters and one blank, hence the step of 3. A list with other spacing would be
    // read out of step.
    for (size_t i = 0; i + 1 < s.size(); i += 3)
      if (s.compare(i, 2, due) == 0) return regione;
  }
  return {};
}

bool ControllaNotaDocumento(char lettera, const std::string& nota) {
  // The note is capitalised but lettera is not, so it must be passed as a capital. #T matches
  // whatever the letter.
  const std::string m = Maiuscolo(nota);
  return m.find("#T") != std::string::npos || m.find(std::string("#") + lettera) != std::string::npos;
}

// ---------------------------------------------------------------------------------------------
// Checks

std::string MotivoPartitaIvaErrata(const std::string& testo) {
  // An empty reply means the number is valid. Length and digits are checked first because the
  // steps below index fixed positions.
  if (testo.size() != 11) return "deve avere 11 cifre, ne ha " + std::to_string(testo.size());
  for (char c : testo)
    if (c < '0' || c > '9') return "deve avere solo cifre";
  int somma = 0;
  // Digits in even places, counting from 1, are doubled, less 9 when above 9. For 1234567001 the
  // plain ones give 16 and the doubled ones 17: the sum 33 asks for the check digit 7.
  for (int i = 0; i < 10; ++i) {
    const int d = testo[static_cast<size_t>(i)] - '0';
    if (i % 2 == 0)
      somma += d;
    else
      somma += 2 * d > 9 ? 2 * d - 9 : 2 * d;
  }
  // The outer remainder turns 10 into 0 when the sum ends in 0.
  if (testo[10] - '0' != (10 - somma % 10) % 10) return "l'ultima cifra (di controllo) non corrisponde alle altre";
  // Eleven zeros pass the check digit but are refused here, since office 000 is not in the list.
  const int ufficio = (testo[7] - '0') * 100 + (testo[8] - '0') * 10 + (testo[9] - '0');
  if ((ufficio >= 1 && ufficio <= 100) || ufficio == 120 || ufficio == 121 || ufficio == 888 || ufficio == 999) return {};
  return "il codice dell'ufficio (cifre 8-10, " + testo.substr(7, 3) + ") non esiste";
}

bool ControllaPartitaIva(const std::string& testo) { return MotivoPartitaIvaErrata(testo).empty(); }

char CalcolaControlloCf(const std::string& testo) {
  static constexpr int Dispari[26] = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21, 2, 4, 18,
                                      20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};
  if (TestoVuoto(testo)) return '*';
  int somma = 0;
  // At most 15 characters are read, so the full code can be passed with its check letter.
  // Lower-case letters give '*', so the caller capitalises first.
  for (size_t i = 0; i < testo.size() && i < 15; ++i) {
    const char c = testo[i];
    int v;
    if (c >= 'A' && c <= 'Z')
      v = c - 'A';
    else if (c >= '0' && c <= '9')
      v = c - '0';
    else
      return '*';
    // The 1st, 3rd, 5th character and so on go through the table, the others count as they are; a
    // digit and the letter of the same rank weigh the same. "A1" gives 1 + 1 = 2, hence 'C'.
    somma += i % 2 == 0 ? Dispari[v] : v;
  }
  return static_cast<char>('A' + somma % 26);
}

bool ControllaCodiceFiscale(const std::string& testo) {
  return testo.size() == 16 && testo[15] == CalcolaControlloCf(testo);
}

bool ValoreEntraNelCampo(const RecArchivio* archivio, int campo, const std::string& valore) {
  // An invalid field has no length to exceed, so it raises no objection.
  if (!qoArcVal::CampoValido(archivio, campo)) return true;
  // Blanks at the end are lost by nobody when cut.
  const size_t fine = valore.find_last_not_of(' ');
  const size_t n = fine == std::string::npos ? 0 : fine + 1;
  return n <= static_cast<size_t>(std::max<int32_t>(0, qoArcVal::Campo(archivio, campo).LunghCampo));
}

std::string ValoreNonEntraNelCampo(const RecArchivio* archivio, int campo, const std::string& valore) {
  const bool valido = qoArcVal::CampoValido(archivio, campo);
  const std::string nome = valido ? qoArcVal::Campo(archivio, campo).NomeCampo : std::string();
  const int lunghezza = valido ? qoArcVal::Campo(archivio, campo).LunghCampo : 0;
  return "il valore \"" + TogliSpazi(valore) + "\" (" + std::to_string(TogliSpazi(valore).size()) +
         " caratteri) non entra nel campo \"" + nome + "\", lungo " + std::to_string(lunghezza) +
         (lunghezza == 1 ? " carattere" : " caratteri");
}

std::string MessaggioValoreNonEntra(const RecArchivio* archivio, int campo, const std::string& valore) {
  std::string m = ValoreNonEntraNelCampo(archivio, campo, valore);
  // Turns the opening "il" into "Il", so the text from ValoreNonEntraNelCampo must go on beginning
  // with that word.
  m[0] = 'I';
  return m + ": non è stato scritto e il campo mantiene il valore precedente. " + kComeAllargareCampo;
}

bool CampoCodiceIva(const RecArchivio* archivio, int campo) {
  if (!qoArcVal::CampoValido(archivio, campo)) return false;
  int predefinito = 0;
  switch (archivio->TipoArc7) {
    case AArticoli78: predefinito = 5; break;
    case AClienti7: predefinito = 46; break;
    case AFornitori7: predefinito = 36; break;
    default: return false;
  }
  // The numbers above are default field numbers. Comparing through TrovaCampoDef finds the field
  // also where the archive keeps it in another place.
  return TrovaCampoDef(archivio, predefinito) == campo;
}

std::string ValoreDaScrivere(const RecArchivio* archivio, int campo, const std::string& valore) {
  if (!qoArcVal::CampoValido(archivio, campo)) return valore;
  const INF_CAMPI& c = qoArcVal::Campo(archivio, campo);
  // A VAT code loses its thousands marks in every case, another number only when it is too long
  // with them. In a field of 6, "12.345" stays and "123.456" becomes "123456".
  if (CampoCodiceIva(archivio, campo) ||
      (c.NUMOK == 1 && TogliSpazi(valore).size() > static_cast<size_t>(std::max<int32_t>(c.LunghCampo, 0))))
    return CodiceSenzaMigliaia(valore);
  return valore;
}

std::string CodiceSenzaMigliaia(const std::string& valore) {
  const std::string v = TogliSpazi(valore);
  // Only a number loses its separators: digits in groups of three after the first.
  std::string cifre;
  for (size_t i = 0; i < v.size(); ++i) {
    const char c = v[i];
    if (c == ' ' || c == '.') {
      // A mark is dropped when exactly three digits follow it, up to the end, a comma or another
      // mark. "1.234,50" becomes "1234,50"; "12.50" has two digits after the point and comes back
      // whole.
      const size_t gruppo = v.find_first_not_of("0123456789", i + 1);
      const size_t fine = gruppo == std::string::npos ? v.size() : gruppo;
      if (i == 0 || fine - (i + 1) != 3 || (fine < v.size() && v[fine] != ',' && v[fine] != ' ' && v[fine] != '.'))
        return v;
      continue;
    }
    cifre += c;
  }
  return cifre;
}

bool ControllaDuplicato(const RecArchivio* archivio, const std::string& valore) {
  if (!archivio || TestoVuoto(valore)) return false;
  const int k = archivio->DAT.CAMPO_EL_CONTR;
  if (!qoArcVal::CampoValido(archivio, k)) return false;
  const size_t l = static_cast<size_t>(std::max<int32_t>(0, qoArcVal::Campo(archivio, k).LunghCampo));
  std::string v = Maiuscolo(valore);
  // Both sides are brought to the field's length, so a value too long is compared as it would be
  // stored: in a field of 5, "abcdefg" is looked up as "ABCDE". The list is not filtered, so an
  // element already holding the value matches itself.
  v.resize(l, ' ');
  std::string c;
  for (const ELEM* e = archivio->PE; e; e = e->Psucc) {
    EstraiCampoRecord(archivio, e->STR_ELEM.s, k, c);
    c.resize(l, ' ');
    if (Maiuscolo(c) == v) return true;
  }
  return false;
}

double CalcolaCodiceAutomatico(RecArchivio* archivio, int lunghezzaMassima) {
  if (!archivio || !qoArcVal::CampoValido(archivio, archivio->DAT.NUMC_CODICE_AUT)) return 0;
  // A length outside 2 to 8 is replaced by a limit of 12 digits.
  if (lunghezzaMassima < 2 || lunghezzaMassima > 8) lunghezzaMassima = 12;
  double massimo = 0;
  std::string c;
  for (ELEM* e = archivio->PE; e; e = e->Psucc) {
    // The number is kept in the element, so later calls do not read the text again. A code without
    // leading digits, or with too many, counts as 1. An empty list therefore gives 1, and a list
    // without usable codes gives 2.
    if (!(e->NumCodAuto > 0)) {
      EstraiCampoRecord(archivio, e->STR_ELEM.s, archivio->DAT.NUMC_CODICE_AUT, c);
      const std::string cifre = EstraiCifreIniziali(TogliSpazi(c));
      if (!cifre.empty() && cifre.size() <= static_cast<size_t>(lunghezzaMassima)) e->NumCodAuto = std::stod(cifre);
      if (!(e->NumCodAuto > 0)) e->NumCodAuto = 1;
    }
    massimo = std::max(massimo, e->NumCodAuto);
  }
  return massimo + 1;
}

bool ControllaEan(const std::string& testo) {
  const std::string t = testo.substr(0, 24);
  if (t.size() != 8 && t.size() != 13) return false;
  // Only digits: any other character would count as some digit value and could pass.
  for (char c : t)
    if (c < '0' || c > '9') return false;
  // Positions count from 1, as in the sums below.
  const auto d = [&](size_t i) { return t[i - 1] - '0'; };
  int somma;
  // The digit next to the check digit has weight 3 in both lengths. For 1234567 the sum is 3 x 16
  // + 12 = 60, so the check digit is 0 and 12345670 passes.
  if (t.size() == 8)
    somma = 3 * (d(1) + d(3) + d(5) + d(7)) + d(2) + d(4) + d(6);
  else
    somma = 3 * (d(2) + d(4) + d(6) + d(8) + d(10) + d(12)) + d(1) + d(3) + d(5) + d(7) + d(9) + d(11);
  const int r = somma % 10;
  return d(t.size()) == (r == 0 ? 0 : 10 - r);
}

bool ControllaEanNumero(double x) {
  // Range and finiteness are tested before rounding to an integer. A number carries no leading
  // zeros, so a code that begins with 0 comes out too short and is refused.
  if (!std::isfinite(x) || x < 0 || x > 1e18) return false;
  return ControllaEan(std::to_string(Round(x)));
}

void AvanzaCodiceEan(double& x) {
  // Each ten consecutive numbers of 8 or 13 digits hold one valid code, so the search is short:
  // from 12345670 it stops at 12345687. x moves on even when none is found, so a caller must check
  // the result.
  for (int i = 0; i < 100; ++i) {
    x += 1;
    if (ControllaEanNumero(x)) return;
  }
  x += 1;
}

bool ContatoreCodBarEan(double ultimo) {
  // The ranges are the numbers of 8 and 13 digits. The upper ends stop one short, so that adding 1
  // does not add a digit.
  return (ultimo >= 10000000.0 && ultimo <= 99999998.0) || (ultimo >= 1000000000000.0 && ultimo <= 9999999999998.0);
}

bool AvanzaCodBarCondiviso(RecArchivio* archivio, double& ultimo) {
  if (!archivio || !ContatoreCodBarEan(ultimo)) return false;
  if (Rete.MultiUtenteOk) {
    // Another station may have given codes since this one read the options.
    LoadDatiArchMulti(archivio);
    // The reloaded counter replaces the caller's only if it is itself in one of the two ranges.
    if (ContatoreCodBarEan(archivio->DAT.UltimoCodBar)) ultimo = archivio->DAT.UltimoCodBar;
  }
  // The new code goes back through ultimo; DAT.UltimoCodBar is not changed here, so storing it is
  // left to the caller.
  AvanzaCodiceEan(ultimo);
  return ControllaEanNumero(ultimo);
}

bool CalcolaCodBarAuto(RecArchivio* archivio, double& ultimo) {
  if (!archivio || !qoArcVal::CampoValido(archivio, archivio->DAT.NumCCodBarAuto)) return false;
  return AvanzaCodBarCondiviso(archivio, ultimo);
}

bool CorreggiCodiciDoppi(RecArchivio* archivio) {
  if (!archivio) return false;
  // The first element of each code; a later one with the same code is a duplicate of it. One pass
  // instead of comparing every pair: an archive of 100,000 elements is checked at start-up.
  std::unordered_map<int32_t, ELEM*> primi;
  bool trovato = false;
  for (ELEM* b = archivio->PE; b; b = b->Psucc) {
    // The element met first in the list keeps its code; a later one with the same code gets a new
    // one.
    auto [it, nuovo] = primi.emplace(b->CodiceInt, b);
    if (nuovo) continue;
    ELEM* a = it->second;
    // The heading is logged once, before the first duplicate.
    if (!trovato)
      ScriviErroreArchivio("***** Errori su archivio " + LeggiNomeArchivio(archivio) + " rilevati il " + FormattaDataOggi());
    trovato = true;
    const bool articoli = archivio->DAT.TipoArchArticoliOk;
    ScriviErroreArchivio((articoli ? LeggiCodiceDescrizione(archivio, a) : LeggiPrimoCampoDef(archivio, a)) + "  =  " +
                         (articoli ? LeggiCodiceDescrizione(archivio, b) : LeggiPrimoCampoDef(archivio, b)) +
                         " (modificato)");
    // If the file does not open, this duplicate keeps its code and the scan goes on. The result is
    // still true, since it tells that duplicates were found, not that they were corrected.
    if (!ApriArchivio(archivio, true, false)) continue;
    qoArcVal::Chiusura chiusura{archivio};
    std::string testo;
    LeggiAnagrafica(archivio, b->NUM_REC, testo);
    const int32_t conta = archivio->NUM_EL_ARCH;  // no element is added
    const int32_t codice = CalcolaCodiceInterno(archivio);
    archivio->NUM_EL_ARCH = conta;
    AggiornaAnagrafica(archivio, b->NUM_REC, testo, codice, false);
    b->CodiceInt = codice;
    // The new code is registered too, so a later element that already has it is recognised as a
    // duplicate.
    primi.emplace(codice, b);
  }
  return trovato;
}

void SeparaIdFiscale(const std::string& partitaIva, const std::string& paeseCliente, std::string& paese,
                     std::string& codice) {
  const std::string id = Maiuscolo(TogliSpazi(partitaIva));
  paese = TogliSpazi(paeseCliente);
  codice = id;
  // Italian VAT numbers are digits and a fiscal code typed in its place is no prefix: two letters
  // in front of anything else are the country.
  const auto lettera = [](char c) { return c >= 'A' && c <= 'Z'; };
  // "DE123456789" gives country DE and code 123456789, replacing the customer's country. Two
  // letters alone are not split, because nothing would be left as the code.
  if (id.size() > 2 && lettera(id[0]) && lettera(id[1]) && !ControllaCodiceFiscale(id)) {
    paese = id.substr(0, 2);
    codice = TogliSpazi(id.substr(2));
  }
}
