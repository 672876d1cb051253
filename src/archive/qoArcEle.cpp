/*
 * Walks the linked lists of elements held in memory and reads their fields as slices of each
 * element's record text, placed by the archive's layout. Most field access goes by predefined
 * number, which TrovaCampoDef turns into a physical field, so the archive's layout and links must
 * be loaded first. Searches by content leave their result in the archive's shared PElemtr, while
 * searches by code return the element. Several functions read the settings in ParametriSys and the
 * global items archive, and two of them change those globals. The rest builds file names, picks
 * archive numbers and chooses record-size codes.
 */
#include "archive/qoArcEle.h"

#include <array>
#include <random>
#include <string_view>
#include <vector>

#include "archive/qoArcDef.h"
#include "archive/qoArcFile.h"
#include "archive/qoParSys.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"

// ---------------------------------------------------------------------------------------------
// Lists

ELEM* TrovaUltimoElemento(ELEM* primo) {
  while (primo && primo->Psucc) primo = primo->Psucc;
  return primo;
}

namespace qoArcEle {
// One walk serves the three counters below, each passing its own test; a nil list counts 0.
template <class P>
int Conta(const ELEM* e, P p) {
  int n = 0;
  for (; e; e = e->Psucc)
    if (p(*e)) ++n;
  return n;
}
}  // namespace qoArcEle

int ContaElementi(const ELEM* primo) { return qoArcEle::Conta(primo, [](const ELEM&) { return true; }); }
int ContaValidoGrd(const ELEM* primo) { return qoArcEle::Conta(primo, [](const ELEM& e) { return e.ValidoGrd; }); }
int ContaValidoSel(const ELEM* primo) { return qoArcEle::Conta(primo, [](const ELEM& e) { return e.ValidoSel; }); }

void ImpostaValidoGrd(ELEM* primo, bool valore) {
  for (ELEM* e = primo; e; e = e->Psucc) e->ValidoGrd = valore;
}
void ImpostaValidoSel(ELEM* primo, bool valore) {
  for (ELEM* e = primo; e; e = e->Psucc) e->ValidoSel = valore;
}
void ImpostaValidoGrdSel(ELEM* primo, bool valore) {
  for (ELEM* e = primo; e; e = e->Psucc) e->ValidoGrd = e->ValidoSel = valore;
}

void ImpostaPrimiValidoGrd(ELEM* primo, int n) {
  int i = 0;
  // The counter keeps rising past n, so every later element is explicitly switched off. With n = 2
  // and five elements the flags become on, on, off, off, off; n = 0 or less clears them all.
  for (ELEM* e = primo; e; e = e->Psucc) e->ValidoGrd = ++i <= n;
}

void ImpostaUltimiValidoGrd(ELEM* primo, int n) {
  int i = 0;
  // Goes backwards through Pprec from the last element, so both links of the list must agree for
  // the count from the end to be right.
  for (ELEM* e = TrovaUltimoElemento(primo); e; e = e->Pprec) e->ValidoGrd = ++i <= n;
}

ELEM* TrovaElementoCodice(ELEM* primo, int32_t codice) {
  // A linear scan: when two elements share a code, the one nearer the start wins.
  for (ELEM* e = primo; e; e = e->Psucc)
    if (e->CodiceInt == codice) return e;
  return nullptr;
}

bool ControllaValidoSel(ELEM* primo, int32_t codice) {
  const ELEM* e = TrovaElementoCodice(primo, codice);
  // A code that is not in the list answers false, just like an element that is present but not
  // selected.
  return e && e->ValidoSel;
}

std::string FormattaArticoliRicercati(const ELEM* primo) {
  return FormattaNumero(1, false, ContaValidoSel(primo)) + "/" + FormattaNumero(1, false, ContaElementi(primo)) +
         " articoli ricercati";
}

std::string ElencaCodiciSelezionati(const RecArchivio* archivio, const ELEM* primo) {
  // The bar ends each entry, so a bar inside a value would split it in two; values "A|1" and "B2"
  // give "A 1|B2|".
  std::string r;
  for (const ELEM* e = primo; e; e = e->Psucc)
    if (e->ValidoSel) r += SostituisciCarattere(LeggiPrimoCampoDef(archivio, e), '|', ' ') + "|";
  return r;
}

// ---------------------------------------------------------------------------------------------
// Fields

int ContaCampiDef(const RecArchivio* archivio) {
  switch (TrovaFamigliaArchivio(archivio)) {
    case 0: return 72;
    case 1: return 52;
    case 2: return 36;
    default: return 10;
  }
}

int TrovaCampoNome(const RecArchivio* archivio, const std::string& nome) {
  // A nil archive is treated as one with no fields, so it gives 1, the same as Arita + 1 with
  // Arita 0. Callers must therefore compare the result with Arita, not with 0.
  if (!archivio) return 1;
  const std::string m = Maiuscolo(nome);
  for (int i = 1; i <= archivio->Arita && i <= MaxCampiArchivio; ++i)
    if (Maiuscolo(archivio->DatiCampi[static_cast<size_t>(i)].NomeCampo) == m) return i;
  return archivio->Arita + 1;
}

bool ControllaCampoCodScad(const RecArchivio* archivio, int campo) {
  // Compares pointers, not archive kinds: only the two global archives qualify, and another
  // archive object with the same layout does not.
  return archivio && (archivio == ArchClienti || archivio == ArchFornitori) && campo == TrovaCampoDef(archivio, 19);
}

bool ControllaCampoTagliaColore(const RecArchivio* archivio, int campo) {
  return archivio && archivio->DAT.TipoArchArticoliOk &&
         (campo == TrovaCampoDef(archivio, 50) || campo == TrovaCampoDef(archivio, 51));
}

bool ControllaTaglieColori() {
  // Either field 50 or field 51 is enough; the setting alone does not switch this on.
  return ParametriSys.TaglieColoriFacilitato >= 1 && ArchArticoli &&
         (TrovaCampoDef(ArchArticoli, 50) >= 1 || TrovaCampoDef(ArchArticoli, 51) >= 1);
}

TColor TrovaColoreCampoArticoli(int n, TColor predefinito, bool scuro) {
  TColor c = predefinito;
  const int k = TrovaCampoDef(ArchArticoli, n);
  if (ArchArticoli && ControllaNumCampo(k, ArchArticoli->Arita)) {
    const int32_t col = ArchArticoli->DatiCampi[static_cast<size_t>(k)].Colore;
    // Values up to 9 count as no colour of the field's own, and the caller's default stays.
    if (col > 9) c = static_cast<TColor>(col);
  }
  // The darkening applies to the default colour as well as to one taken from the layout.
  return scuro ? RegolaLuminosita(c, -15) : c;
}

void ImpostaCampoQuantitaNumerico() {
  const int k = TrovaCampoDef(ArchArticoli, 22);
  if (!ArchArticoli || !ControllaNumCampo(k, ArchArticoli->Arita)) return;
  INF_CAMPI& c = ArchArticoli->DatiCampi[static_cast<size_t>(k)];
  // Changes the layout in memory, so from here on the field linked to predefined 22 is numeric
  // with the configured format, whatever its own settings were.
  c.NUMOK = 1;
  c.ARRNM = ParametriSys.FormatoQuantita;
}

std::string FormattaDataCampo(const RecArchivio* archivio, int giorno, int mese, int anno, int campo) {
  const bool valido = archivio && ControllaNumCampo(campo, archivio->Arita) && campo <= MaxCampiArchivio;
  // A date with a four-digit year and two separators needs 10 characters. In a shorter field, or
  // with an invalid field number, 2024 is passed on as 24.
  if (!valido || archivio->DatiCampi[static_cast<size_t>(campo)].LunghCampo < 10) anno %= 100;
  return FormattaData(giorno, mese, anno);
}

// ---------------------------------------------------------------------------------------------
// Texts of one element

namespace qoArcEle {
// Turns the out-parameter read into a returned text, so that several fields can be joined in one
// expression.
std::string CampoDef(const RecArchivio* a, const ELEM* e, int d) {
  std::string c;
  LeggiCampoDefElemento(a, e, d, c);
  return c;
}
}  // namespace qoArcEle

std::string LeggiPrimoCampoDef(const RecArchivio* archivio, const ELEM* elem) { return qoArcEle::CampoDef(archivio, elem, 1); }

std::string LeggiCodiceDescrizione(const RecArchivio* archivio, const ELEM* elem) {
  return qoArcEle::CampoDef(archivio, elem, 1) + " / " + qoArcEle::CampoDef(archivio, elem, 3);
}

std::string LeggiNomeCitta(const RecArchivio* archivio, const ELEM* elem) {
  return qoArcEle::CampoDef(archivio, elem, 1) + " / " + qoArcEle::CampoDef(archivio, elem, 4);
}

void LeggiIndirizzoElemento(const RecArchivio* archivio, const ELEM* elem, std::string& nome, std::string& nome2,
                            std::string& indirizzo, std::string& localita) {
  nome = qoArcEle::CampoDef(archivio, elem, 1);
  nome2 = qoArcEle::CampoDef(archivio, elem, 2);
  indirizzo = qoArcEle::CampoDef(archivio, elem, 3);
  // The order is field 6, then 4, then 5. The two blanks stay even when a part is empty.
  localita = qoArcEle::CampoDef(archivio, elem, 6) + " " + qoArcEle::CampoDef(archivio, elem, 4) + " " + qoArcEle::CampoDef(archivio, elem, 5);
}

std::string LeggiDescrCodiceInt(const RecArchivio* archivio, int32_t codice) {
  if (!archivio) return {};
  const ELEM* e = TrovaElementoCodice(archivio->PE, codice);
  if (!e) return {};
  // Items are described by field 3, other archives by field 1. A nil archive or unknown code has
  // already returned an empty text.
  return qoArcEle::CampoDef(archivio, e, archivio->DAT.TipoArchArticoliOk ? 3 : 1);
}

// ---------------------------------------------------------------------------------------------
// Cursor searches. A search over a large archive folds case through a table into one reused
// buffer and looks at the field's slice in place, without a copy of each element's text.

namespace qoArcEle {

const std::array<char, 256>& TabellaMaiuscole() {
  // Built once, on the first call. It must be indexed through unsigned char, because a plain char
  // may be negative for accented letters.
  static const std::array<char, 256> t = [] {
    std::array<char, 256> r{};
    for (int i = 0; i < 256; ++i) r[static_cast<size_t>(i)] = MaiuscoloCarattere(static_cast<char>(i));
    return r;
  }();
  return t;
}

// Control characters count as blanks too; the cast keeps bytes above 127 from looking negative and
// being trimmed away.
bool Blank(char c) { return static_cast<unsigned char>(c) <= 32; }

// The trimmed slice of field n of a record text.
std::string_view SliceTrim(const std::string& testo, const INF_CAMPI& c) {
  // InizioCampo counts from 1, so a start below 1 means there is no slice to read.
  if (c.InizioCampo < 1 || c.LunghCampo <= 0) return {};
  const size_t da = static_cast<size_t>(c.InizioCampo) - 1;
  if (da >= testo.size()) return {};
  // A record text may end inside the field. With start 5, length 10 and a text of 12 characters,
  // da is 4 and the end is 12 instead of 14.
  size_t a = std::min(testo.size(), da + static_cast<size_t>(c.LunghCampo));
  size_t i = da;
  while (i < a && Blank(testo[i])) ++i;
  while (a > i && Blank(testo[a - 1])) --a;
  // The view points into testo and is valid only while that string is alive and unchanged.
  return std::string_view(testo).substr(i, a - i);
}

void Cerca(RecArchivio* a, const std::string& testo, int d, bool contiene) {
  if (!a) return;
  // Cleared before anything can fail, so a missing field or a search without a match never leaves
  // an earlier result in the cursor.
  a->PElemtr = nullptr;
  const int n = TrovaCampoDef(a, d);
  if (!ControllaNumCampo(n, a->Arita)) return;
  const INF_CAMPI& campo = a->DatiCampi[static_cast<size_t>(n)];
  const auto& t = TabellaMaiuscole();
  std::string cercato = testo;
  for (char& ch : cercato) ch = t[static_cast<unsigned char>(ch)];
  // An empty text is contained nowhere, as a position search finds nothing for it.
  if (contiene && cercato.empty()) return;
  std::string buf;
  for (ELEM* e = a->PE; e; e = e->Psucc) {
    const std::string_view s = SliceTrim(e->STR_ELEM.s, campo);
    // Folding maps one byte to one byte, so lengths can be compared before any folding and most
    // mismatches cost nothing more. In an equality search an empty text passes here and matches
    // the first element whose field is blank.
    if (contiene ? s.size() < cercato.size() : s.size() != cercato.size()) continue;
    buf.resize(s.size());
    for (size_t i = 0; i < s.size(); ++i) buf[i] = t[static_cast<unsigned char>(s[i])];
    if (contiene ? buf.find(cercato) != std::string::npos : buf == cercato) {
      a->PElemtr = e;
      return;
    }
  }
}

}  // namespace qoArcEle

void CercaElementoUguale(RecArchivio* archivio, const std::string& testo, int n) { qoArcEle::Cerca(archivio, testo, n, false); }
void CercaElementoContiene(RecArchivio* archivio, const std::string& testo, int n) { qoArcEle::Cerca(archivio, testo, n, true); }

TColor TrovaColoreArchivio(Tarchivio tipo, bool chiaro) {
  TColor c;
  switch (tipo) {
    case AClienti7: c = ParametriSys.ColoreRigheGriglia; break;
    case AFornitori7: c = ParametriSys.ColoreRigheGriglia2; break;
    case APersonale78: c = 0xFBFBFB; break;
    default: c = 0xEFEFEF; break;
  }
  return chiaro ? RegolaLuminosita(c, 60) : c;
}

// ---------------------------------------------------------------------------------------------
// Files and names

std::string CreaNomeFoto(const RecArchivio* archivio, const ELEM* elem) {
  if (!elem || !archivio) return UnisciPercorso(Cartelle.CartellaArchivi, "Null.jpg");
  // The last digit of the code picks one of ten folders. The remainder keeps the sign in C++, so
  // code -7 gives -7 + 10 = 3 and folder d3. Archive 5 with code 1234 gives
  // "Dati\d4\F005_000001234.jpg".
  const int32_t c = elem->CodiceInt;
  return UnisciPercorso(Cartelle.CartellaArchivi, "Dati\\d" + std::to_string(((c % 10) + 10) % 10) + "\\F" +
                                             FormattaInteroZeri(archivio->NUMARCH, 3) + "_" +
                                             FormattaInteroZeri(c, 9) + ".jpg");
}

std::string CreaNomeFotoTemp() { return PercorsoProgramma("FotoTemp.jpg"); }

std::string CreaNomeFileElemento(const std::string& prefisso, Tarchivio tipo, int32_t numero) {
  const char* cifra = "2";
  switch (tipo) {
    case AClienti7: cifra = "1"; break;
    case AArticoli78: cifra = "3"; break;
    case APersonale78: cifra = "4"; break;
    default: break;
  }
  // The kind's digit stands directly before the number, with no separator: prefix "X", clients and
  // 42 give "X142". Kinds without a case of their own share digit 2.
  return prefisso + cifra + std::to_string(numero);
}

int TrovaNumeroArchivioLibero() {
  // Indexed by archive number itself, so slot 0 stays unused and 999 still fits.
  std::vector<bool> usato(1000, false);
  // The setting as stored (".Archivi" by default) lies under the program folder: listed raw it
  // would show no archive, and a number in use would be handed out again.
  const std::string cartella = RisolviCartellaImpostata(Cartelle.CartellaArchivi);
  for (const TFileInfo& f : ListFolder(cartella, "*.A1K", lfFiles)) {
    TQorTextFile t;
    if (!t.OpenRead(UnisciPercorso(cartella, f.Name))) {
      continue;
    }
    std::string riga;
    t.ReadLine(riga);
    t.ReadLine(riga);
    // The archive number is on the third line. Clearing here keeps the second line from being
    // taken for it when the file ends early.
    riga.clear();
    t.ReadLine(riga);
    t.Close();
    const int n = LeggiInteroOZero(TogliSpazi(riga));
    if (n >= 1 && n <= 999) usato[static_cast<size_t>(n)] = true;
  }
  std::vector<int> liberi;
  // Stops at 998 because 999 is the answer that means no number is free.
  for (int i = 1; i <= 998; ++i)
    if (!usato[static_cast<size_t>(i)]) liberi.push_back(i);
  if (liberi.empty()) {
    MostraErrore("ATTENZIONE 998 archivi su disco");
    return 999;
  }
  // At random among the free ones, so two stations creating archives at once rarely collide.
  static std::mt19937 caso{std::random_device{}()};
  // Both bounds of the distribution are inclusive, hence size - 1; the empty list has already
  // returned above.
  return liberi[std::uniform_int_distribution<size_t>(0, liberi.size() - 1)(caso)];
}

int CalcolaTipoRecord(int lunghezza) {
  // Pairs of greatest length and code, scanned in order, so the lengths must stay ascending even
  // though the codes do not: 27 gives 0, 28 gives 8, 33 gives 1. Lengths below 1 or above 1524
  // give 108.
  static constexpr int Limiti[][2] = {{27, 0},    {32, 8},    {50, 1},    {100, 2},   {130, 3},   {160, 4},
                                      {190, 5},   {220, 6},   {254, 7},   {384, 101}, {508, 102}, {638, 103},
                                      {762, 104}, {892, 105}, {1016, 106}, {1524, 107}};
  if (lunghezza < 1) return 108;
  for (const auto& l : Limiti)
    if (lunghezza <= l[0]) return l[1];
  return 108;
}

// ---------------------------------------------------------------------------------------------
// Committed quantities

void ControllaCampiImpegnato() {
  // Asks at most one question: field 68 is checked first, and fields 47 and 49 matter only when
  // both are missing. Nothing is asked when the feature is already off.
  if (!ParametriSys.GestImpegnatoOk || !ArchArticoli) return;
  const std::string fine = ".  Vuoi continuare a gestire l\u2019impegnato";
  std::string domanda;
  if (!EsisteCampoDef(ArchArticoli, 68))
    domanda = "Attenzione! Non è assegnato il campo \"" + FormattaNomeDefNumero(68) + "\"" + fine;
  else if (!EsisteCampoDef(ArchArticoli, 47) && !EsisteCampoDef(ArchArticoli, 49))
    domanda = "Attenzione! Non sono assegnati correttamente i campi \"" + FormattaNomeDefNumero(47) + "\" e \"" +
              FormattaNomeDefNumero(49) + "\"" + fine;
  // The question is shown only when a text was built, and answering no turns the feature off in
  // the shared settings.
  if (!domanda.empty() && !ChiediSiNo(domanda)) ParametriSys.GestImpegnatoOk = false;
}
