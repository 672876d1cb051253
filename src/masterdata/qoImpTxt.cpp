/*
 * Loads and saves the parameters of a text import, cuts the data file into records and values, and
 * writes them into an archive as new or updated elements. A run takes a record from
 * LeggiRecordImport, hands it to ImpostaRiga, looks for its key in an index held in memory, then
 * inserts or updates through the shared record buffer testo_. EstraiValoreRiga is the one way from
 * the text of a record to a field value, for keys, names and data alike. The flags ErroreNumerico
 * and Stop end the loop from wherever they are set. Lines left out are collected in lists that the
 * closing message shows and the log keeps.
 */
#include "masterdata/qoImpTxt.h"

#include <algorithm>
#include <cstdio>

#include "archive/qoglRegMag.h"
#include "archive/qoArcCar.h"
#include "archive/qoArcFile.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcVal.h"
#include "archive/qoTabArc.h"
#include "archive/qoParUlt.h"
#include "archive/qoRecTab.h"
#include "common/qoDataOra.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/BoundedRead.h"
#include "platform/os/Clock.h"
#include "platform/os/Encoding.h"
#include "platform/os/QorFile.h"

namespace qoImpTxt {
namespace {

constexpr int RigheRiservate = 30;
// The limit on one value of a delimited line, counted in bytes; DividiRiga cuts what goes beyond
// it.
constexpr size_t MassimoValore = 3000;

std::string ChiaveNormalizzata(const std::string& s) { return Maiuscolo(TogliSpazi(s)); }

// The header of the parameter file, lines 4 to 53 (lines 1 to 3 are written by hand: the version
// and the table's size).
const RigaRecord<RecParImp> kTestataParImp[] = {
    Riga<&RecParImp::NomeFileDati>(),
    Riga<&RecParImp::Importare>(),
    Riga<&RecParImp::Chiave>(),
    Riga<&RecParImp::TipoRiga>(),
    Riga<&RecParImp::Delimitatore>().Limiti(0, DelimitatoreInvio),
    Riga<&RecParImp::Salta>(),
    Riga<&RecParImp::RighePerRecord>(),
    Riga<&RecParImp::ConfermaOk>(),
    Riga<&RecParImp::SaltaOk>(),
    Riga<&RecParImp::AnteprimaOk>(),
    Riga<&RecParImp::NomiPrimaRigaOk>(),
    Riga<&RecParImp::MetelOk>(),
    Riga<&RecParImp::MoltiplicaOk>(),
    Riga<&RecParImp::Moltiplicatore>(),
    Riga<&RecParImp::AutomaticoOk>(),
    Riga<&RecParImp::InSuccessioneOk>(),
    Riga<&RecParImp::Separatore>().Limiti(0, 2),
    Riga<&RecParImp::DivisoreOk>(),
    Riga<&RecParImp::DivPosizione>(),
    Riga<&RecParImp::DivLunghezza>(),
};

// Only the first letter counts, so "S", "s" and "Si" all mean yes, and an empty cell means no.
bool Si(const std::string& s) { return !s.empty() && (s[0] == 'S' || s[0] == 's'); }

// Written once after the header and once after the cells. The reader looks for the marker and not
// for a number of lines, so reserved lines can be put to use without upsetting it.
void ScriviRiservate(ScrittoreRighe& w) {
  for (int i = 0; i < RigheRiservate; ++i) w.Intero(0);
  w.Riga(FineDatiParImp);
}

// Skips lines up to and including the marker (or to the end of the file).
void SaltaAMarcatore(TQorTextFile& f) {
  std::string s;
  while (f.ReadLine(s))
    if (TogliSpazi(s) == FineDatiParImp) return;
}

// Default field numbers, not positions in the archive: Prepara turns them into positions with
// TrovaCampoDef. The multiplier and the divisor act on these fields alone.
int PredefinitoPrezzi[] = {6, 7, 8, 9, 10, 28, 29, 30, 31, 36, 41, 52};

}  // namespace
}  // namespace qoImpTxt

// ---------------------------------------------------------------------------------------------
// Field table and parameter file

void InizializzaCampiImp(const RecArchivio* archivio, RecParImp& p, bool importa) {
  // Row 0 holds the headings and row r belongs to field r of the archive. LoadParImp relies on
  // this table being built already, since it takes today's field names from it.
  const int n = archivio ? archivio->Arita : 0;
  p.Colonne = importa ? ColonneImporta : ColonneAggiorna;
  p.Campi.assign(n + 1, RigaCampoImp{});
  RigaCampoImp& h = p.Campi[0];
  h[0] = "N";
  h[1] = "Nome campo";
  h[2] = "L.C.";
  h[3] = p.TipoRiga == 1 ? "Da car." : "Posiz.";
  h[4] = "Lungh.";
  h[5] = importa ? "Leggi S/N" : "Agg. S/N";
  if (importa) {
    h[6] = "Iniz. S/N";
    h[7] = "Valore da assegnare";
  }
  for (int r = 1; r <= n; ++r) {
    RigaCampoImp& c = p.Campi[r];
    c[0] = std::to_string(r);
    c[1] = archivio->DatiCampi[r].NomeCampo;
    // Column 4, the length to read, starts at the full width of the field. Column 3, the position,
    // stays blank, so a field marked "S" is still not read until it is given one.
    c[2] = c[4] = std::to_string(archivio->DatiCampi[r].LunghCampo);
    c[5] = "S";
  }
}

std::string PercorsoParImp(const std::string& nome) {
  // The extension is replaced before the folder is looked at. A name with no slash of either kind
  // lands in the archives folder; one with a slash is resolved as a path of its own.
  const std::string n = CambiaEstensione(TogliSpazi(nome), "fpi");
  if (n.find('\\') != std::string::npos || n.find('/') != std::string::npos) return RisolviCartella(n);
  return UnisciPercorso(RisolviCartella(Cartelle.CartellaArchivi), n);
}

// Reads in the order SaveParImp writes: header, marker, cells, marker, names, marker. p.Campi must
// already describe the current archive, because the rows are fitted to it and its size is not
// taken from the file.
bool LoadParImp(const std::string& percorso, RecParImp& p) {
  TQorTextFile f;
  if (!f.OpenRead(percorso)) {
    ControllaIoLettura("LoadParImp");
    MostraMessaggio("Attenzione! Parametri d'importazione non trovati (" + percorso + ")");
    return false;
  }
  LettoreRighe l(f);
  l.Testo();  // the version line
  const int righe = l.Intero();
  const int colonne = l.Intero();
  LeggiRigheTabella(l, p, qoImpTxt::kTestataParImp);
  bool errore = l.Errore;
  if (p.Chiave < -1) p.Chiave = -1;
  // Moves the file past the reserved lines, so that the second reader, opened on the same file,
  // starts at the first cell.
  qoImpTxt::SaltaAMarcatore(f);
  LettoreRighe celle(f);
  // The rows as saved: salvate[s][c - 2] is column c of row s.
  std::vector<std::vector<std::string>> salvate(static_cast<size_t>(std::max(righe, 0)) + 1);
  for (int r = 1; r <= righe; ++r)
    for (int c = 2; c <= colonne; ++c) salvate[static_cast<size_t>(r)].push_back(TogliControlloESpazi(celle.Testo()));
  errore = errore || celle.Errore;
  // The field names follow the closing marker, one a row, and a marker of their own; a file
  // without them (an earlier version's) ends at the closing marker.
  qoImpTxt::SaltaAMarcatore(f);
  std::vector<std::string> nomi(1);
  std::string s;
  while (static_cast<int>(nomi.size()) <= righe && f.ReadLine(s)) nomi.push_back(s);
  // The names count only when there is one for every row and the marker follows them. Otherwise
  // they are all blanked, and the match falls back to positions.
  if (static_cast<int>(nomi.size()) != righe + 1 || !f.ReadLine(s) || TogliSpazi(s) != FineDatiParImp)
    nomi.assign(salvate.size(), "");
  std::vector<std::string> oggi(1);
  for (size_t r = 1; r < p.Campi.size(); ++r) oggi.push_back(p.Campi[r][1]);
  const AbbinamentoCampi abb = AbbinaCampiSalvati(oggi, nomi);
  const auto cella = [&](int riga, int c) {
    const auto& v = salvate[static_cast<size_t>(riga)];
    return c >= 2 && static_cast<size_t>(c - 2) < v.size() ? v[static_cast<size_t>(c - 2)] : std::string();
  };
  for (size_t r = 1; r < p.Campi.size(); ++r) {
    const int da = abb.Origine[r];
    // A field with no saved row keeps what the table held before the load.
    if (da <= 0) continue;
    // Columns the file does not have (an update file read for an import) are blank.
    for (int c = 2; c < p.Colonne; ++c) p.Campi[r][c] = cella(da, c);
  }
  // Rows that neither read nor initialise a field change nothing wherever they go.
  p.Cambiate.clear();
  for (const RigaCampoCambiata& c : abb.Cambiate) {
    // The same conditions under which Prepara has a field read: the flag in column 5, with a
    // position and a length. A moved row that fails both tests here is not worth a question.
    const bool letto = qoImpTxt::Si(cella(c.Riga, 5)) && !cella(c.Riga, 3).empty() && !cella(c.Riga, 4).empty();
    const bool iniz = p.Colonne > 7 && qoImpTxt::Si(cella(c.Riga, 6)) && !cella(c.Riga, 7).empty();
    if (letto || iniz) p.Cambiate.push_back(c);
  }
  // Bad numbers are reported but do not make the load fail: the caller gets true and the
  // parameters as far as they were read.
  SegnalaDatiErrati(errore, percorso);
  return true;
}

// The whole text is put together in memory before anything is written to disk.
bool SaveParImp(const std::string& percorso, const RecParImp& p) {
  ScrittoreRighe w;
  const int n = static_cast<int>(p.Campi.size()) - 1;
  w.Riga(VersioneParImp);
  w.Intero(std::max(n, 0));
  // This is the number of the last column, not a count of the cells in a row: the loader reads
  // columns 2 up to and including it.
  w.Intero(p.Colonne - 1);
  ScriviRigheTabella(w, p, qoImpTxt::kTestataParImp);
  qoImpTxt::ScriviRiservate(w);
  for (int r = 1; r <= n; ++r)
    for (int c = 2; c < p.Colonne; ++c) w.Pulito(p.Campi[r][c]);
  qoImpTxt::ScriviRiservate(w);
  // The rows' field names after the end an earlier version reads to: a later reading finds each
  // row's field again after the archive's fields changed.
  for (int r = 1; r <= n; ++r) {
    const std::string nome = TogliSpazi(p.Campi[r][1]);
    // A field whose name equals the marker is saved with a blank name, so within this block the
    // marker can only mean the end.
    w.Pulito(nome == FineDatiParImp ? std::string() : nome);
  }
  w.Riga(FineDatiParImp);
  bool ok = false;
  // An exception from the write is treated like a plain failure, so the user sees one message and
  // the caller gets false.
  try {
    ok = ScriviFileArchivio(percorso, w.Testo_, "SaveParImp");
  } catch (const std::exception&) {
    ok = false;
  }
  if (!ok) MostraErrore("Nel salvataggio dei parametri d'importazione (" + percorso + ")");
  return ok;
}

// ---------------------------------------------------------------------------------------------
// Lines and values

std::string DelimitatoreScelto(int scelta) {
  // The choice is an index into this table, so DelimitatoreInvio must stay within it. Its entry
  // has to be a tab, because LeggiRecordImport joins the lines of such a record with tabs.
  static const char* const kDelim[] = {"", ",", "\t", ";", ":", " ", "$", "#", "@", "|", "*", "\t"};
  return scelta >= 0 && scelta <= DelimitatoreInvio ? kDelim[scelta] : "";
}

// Splits on the first character of the delimiter, except inside separators, and drops the
// separators themselves. With ';' and '"', the line a;"b;c";"d""e" gives a, then b;c, then d"e. An
// empty line gives one empty value, so the result has at least one element.
std::vector<std::string> DividiRiga(const std::string& riga, const std::string& delimitatore, char q) {
  std::vector<std::string> v;
  // Without a delimiter the whole line is a single value, merely freed of its separators.
  if (delimitatore.empty()) {
    std::string s = q ? TogliCarattere(q, riga) : riga;
    v.push_back(s);
    return v;
  }
  const char d = delimitatore[0];
  std::string cur;
  bool dentro = false;
  for (size_t i = 0; i < riga.size(); ++i) {
    const char c = riga[i];
    if (q && c == q) {
      // Two separators in a row inside a value stand for one literal character; the second is
      // skipped so that it does not close the value.
      if (dentro && i + 1 < riga.size() && riga[i + 1] == q) {
        cur += q;
        ++i;
      } else {
        dentro = !dentro;
      }
      continue;
    }
    if (c == d && !dentro) {
      v.push_back(std::move(cur));
      // The string has just been moved from, and clearing it puts it back in a known state for the
      // next value.
      cur.clear();
      continue;
    }
    cur += c;
  }
  v.push_back(std::move(cur));
  for (std::string& s : v)
    if (s.size() > qoImpTxt::MassimoValore) s.resize(qoImpTxt::MassimoValore);
  return v;
}

// Sets up a fixed-position layout for an item archive and does nothing for other archives. It
// overwrites the header settings and every field row, so choices made earlier in the table are
// lost. p.Campi must come from this same archive, as both are indexed by r.
void ImpostaListiniMetel(const RecArchivio* archivio, RecParImp& p) {
  if (!archivio || !archivio->DAT.TipoArchArticoliOk) return;
  p.MetelOk = true;
  p.TipoRiga = 1;
  p.SaltaOk = true;
  p.Salta = 1;
  p.MoltiplicaOk = true;
  // The price read at 109 for 11 characters is followed at 120 by a 6-character divisor. A price
  // of 00000012345 times 0.01 is 123.45, and a divisor of 000100 brings it to 1.2345 before
  // rounding to the field's decimals.
  p.Moltiplicatore = "0.01";
  p.DivisoreOk = true;
  p.DivPosizione = "120";
  p.DivLunghezza = "6";
  const bool importa = p.Colonne == ColonneImporta;
  for (size_t r = 1; r < p.Campi.size(); ++r) {
    for (int c = 2; c < ColonneImporta; ++c) p.Campi[r][c].clear();
    p.Campi[r][2] = p.Campi[r][4] = std::to_string(archivio->DatiCampi[r].LunghCampo);
    // Each field is switched off first; only those in the list below, if the archive has them, are
    // switched on again.
    p.Campi[r][5] = "N";
  }
  p.Campi[0][3] = "Da car.";
  struct {
    int def, pos, lung;
  } const kMetel[] = {{1, 1, 16}, {2, 20, 13}, {3, 33, 43}, {42, 76, 5}, {6, 109, 11}, {4, 129, 3}};
  // Each entry gives the default field number, the first character counted from 1, and the length.
  for (const auto& m : kMetel) {
    const int n = TrovaCampoDef(archivio, m.def);
    if (n < 1 || n >= static_cast<int>(p.Campi.size())) continue;
    p.Campi[n][3] = std::to_string(m.pos);
    p.Campi[n][4] = std::to_string(m.lung);
    p.Campi[n][5] = "S";
  }
  const int iva = TrovaCampoDef(archivio, 5);
  if (importa && iva >= 1 && iva < static_cast<int>(p.Campi.size())) {
    // This field is not read from the line but given a fixed value, which only an import can do:
    // the update table has no columns 6 and 7.
    p.Campi[iva][6] = "S";
    p.Campi[iva][7] = "22";
  }
}

std::vector<std::string> LeggiNomiCampiRiga(const std::string& riga, const RecParImp& p) {
  const char q = p.Separatore == 1 ? '"' : (p.Separatore == 2 ? '\'' : 0);
  std::vector<std::string> v = DividiRiga(riga, DelimitatoreScelto(p.Delimitatore), q);
  // The list is brought to exactly 150 names. The blank ones added at the end are skipped by
  // RicavaPosizioniCampi.
  v.resize(150);
  return v;
}

// Sets the position of each field from the heading line. The heading Prezzo;Codice gives Prezzo
// position 1 and Codice position 2. Fields not named there end with a blank position and are not
// read; a name that occurs twice in the heading keeps the later column.
void RicavaPosizioniCampi(const std::vector<std::string>& nomi, RecParImp& p) {
  for (size_t r = 1; r < p.Campi.size(); ++r) p.Campi[r][3].clear();
  for (size_t k = 0; k < nomi.size(); ++k) {
    const std::string nome = TogliSpazi(nomi[k]);
    if (nome.empty()) continue;
    for (size_t r = 1; r < p.Campi.size(); ++r)
      if (UgualeSenzaMaiuscole(TogliSpazi(p.Campi[r][1]), nome)) {
        p.Campi[r][3] = std::to_string(k + 1);
        break;
      }
  }
}

// Turns the index of the user's choice into a default field number, so the order here must agree
// with ScelteChiaveImp: for items, index 1 is "Descrizione" and gives field 3, index 2 is "Cod. a
// Barre" and gives field 2. A negative choice counts as 1.
int CampoDefChiaveImp(const RecArchivio* archivio, int scelta) {
  if (scelta < 0) scelta = 1;
  if (archivio && archivio->DAT.TipoArchArticoliOk) {
    static const int k[] = {1, 3, 2};
    return scelta <= 2 ? k[scelta] : 1;
  }
  return scelta == 0 ? 8 : 1;
}

std::vector<std::string> ScelteChiaveImp(const RecArchivio* archivio) {
  if (archivio && archivio->DAT.TipoArchArticoliOk) return {"Cod. Articolo", "Descrizione", "Cod. a Barre"};
  return {"Codice", "Nome"};
}

// Single digits get a leading zero, so 7 is shown as 07.
std::string FormattaContoRisultato(int n) { return n < 10 ? "0" + std::to_string(n) : FormattaNumero(0, false, n); }

// Returns a reference, so the caller can change the remembered name as well as read it. No archive
// at all counts as the clients' one.
std::string& NomeParImpRicordato(const RecArchivio* archivio) {
  switch (archivio ? archivio->TipoArc7 : AClienti7) {
    case AArticoli78: return UltArchivi.ImpTxtParamArticoli;
    case AFornitori7: return UltArchivi.ImpTxtParamFornitori;
    case APersonale78: return UltArchivi.ImpTxtParamPersonale;
    default: return UltArchivi.ImpTxtParamClienti;
  }
}

// ---------------------------------------------------------------------------------------------
// The run

TImportazione::TImportazione(RecArchivio* archivio, const RecParImp& p, bool importa, int numRighe)
    : a_(archivio), p_(p), importa_(importa), numRighe_(numRighe) {
  // A large run shows a wait window in place of a result line per element. A very large one also
  // keeps new elements out of memory, and the archive is loaded again at the end.
  grande_ = numRighe_ > RigheFileGrande;
  moltoGrande_ = numRighe_ > RigheFileMoltoGrande;
  Prepara();
}

// Works out once what would otherwise be decided again for each line. Fields are bounded by the
// archive, by the table and by MaxCampiArchivio, since the flags are arrays indexed by field.
void TImportazione::Prepara() {
  delim_ = DelimitatoreScelto(p_.Delimitatore);
  quote_ = p_.TipoRiga == 0 ? (p_.Separatore == 1 ? '"' : (p_.Separatore == 2 ? '\'' : 0)) : 0;
  LetteRighe = Elaborati = 0;
  moltiplicatore_ = p_.MoltiplicaOk ? LeggiNumeroAvvisa(p_.Moltiplicatore, 26) : 1;
  divPos_ = p_.DivisoreOk ? LeggiInteroAvvisa(p_.DivPosizione) : 0;
  divLung_ = p_.DivisoreOk ? LeggiInteroAvvisa(p_.DivLunghezza) : 0;
  const int n = std::min<int>(a_ ? a_->Arita : 0, static_cast<int>(p_.Campi.size()) - 1);
  MaxLetto = MaxLettoIniz = 0;
  for (int r = 1; r <= n && r <= MaxCampiArchivio; ++r) {
    const RigaCampoImp& c = p_.Campi[r];
    // Position and length are both required; the flag alone does not make a field read.
    Letto[r] = !c[5].empty() && (c[5][0] == 'S' || c[5][0] == 's') && TestoNonVuoto(c[3]) && TestoNonVuoto(c[4]);
    Iniz[r] = importa_ && !c[6].empty() && (c[6][0] == 'S' || c[6][0] == 's') && TestoNonVuoto(c[7]);
    if (Letto[r]) MaxLetto = r;
    // The two limits differ because an update reads fields but never initialises them: it loops to
    // MaxLetto, an insertion to MaxLettoIniz.
    if (Letto[r] || Iniz[r]) MaxLettoIniz = r;
  }
  // Prices are marked only when the multiplier is on. The divisor is applied only to marked
  // prices, so it has no effect with the multiplier off.
  if (p_.MoltiplicaOk)
    for (int d : qoImpTxt::PredefinitoPrezzi) {
      const int k = TrovaCampoDef(a_, d);
      if (k >= 1 && k <= MaxCampiArchivio) Prezzo[k] = true;
    }
  CampoChiave = TrovaCampoDef(a_, CampoDefChiaveImp(a_, p_.Chiave));
  // Clamped to a valid field number because it is used directly to fetch the name shown in results
  // and questions, even when the archive lacks that field.
  CampoNome = std::clamp(TrovaCampoDef(a_, a_ && a_->DAT.TipoArchArticoliOk ? 3 : 1), 1, MaxCampiArchivio);
  ErroreNumerico = ContinuaErrori = Stop = false;
  CreaRigaVuota(testo_, false);
}

void TImportazione::ImpostaRiga(const std::string& riga) {
  // The raw line is kept even when it is split, since the divisor is taken from it by character
  // position in both kinds of line.
  riga_ = riga;
  if (p_.TipoRiga == 0) valori_ = DividiRiga(riga_, delim_, quote_);
}

// Takes the value of field r from the current record, scales or reformats it, and returns it
// trimmed and in the form in which it is stored. It can put a question to the user, and after a
// "no" it returns "" for every field until the run ends.
std::string TImportazione::EstraiValoreRiga(int r) {
  if (ErroreNumerico || r < 1 || r >= static_cast<int>(p_.Campi.size())) return "";
  bool errore = false;
  const int pos = TestoVuoto(p_.Campi[r][3]) ? 0 : LeggiIntero(p_.Campi[r][3], errore);
  const int lung = TestoVuoto(p_.Campi[r][4]) ? 0 : LeggiIntero(p_.Campi[r][4], errore);
  std::string v;
  // Positions count from 1, so a blank or zero position or length yields an empty value. For a
  // field 30 wide, length 30 passes a 40-character value on whole, while length 10 cuts it to 10.
  if (pos > 0 && lung > 0) {
    if (p_.TipoRiga == 1)
      v = CopiaTesto(riga_, pos, lung);
    else if (pos <= static_cast<int>(valori_.size()))
      // Taken whole up to the field's width and beyond, so that a value too long is seen and left
      // out; a narrower length is the user's own cut.
      v = lung >= a_->DatiCampi[r].LunghCampo ? valori_[pos - 1] : valori_[pos - 1].substr(0, lung);
    const INF_CAMPI& campo = a_->DatiCampi[r];
    if (r <= MaxCampiArchivio && Prezzo[r]) {
      double x = LeggiNumero(v, 26, errore) * moltiplicatore_;
      v = FormattaNumero(campo.ARRNM, true, x);
      if (divPos_ > 0 && divLung_ > 0) {
        const double d = LeggiNumero(CopiaTesto(riga_, divPos_, divLung_), 26, errore);
        // A divisor below 1, zero included, leaves the multiplied price as it is. The division
        // starts from x and not from the formatted text, so the price is not rounded twice.
        if (d >= 1) v = FormattaNumero(campo.ARRNM, true, Dividi(x, d));
      }
    } else if (campo.NUMOK == 1) {
      v = FormattaNumero(campo.ARRNM, true, LeggiNumero(v, 26, errore));
    }
    // As the element window writes it.
    v = ValoreDaScrivere(a_, r, v);
  }
  v = TogliSpazi(v);
  // One flag gathers errors from the position, the length, the number and the divisor, so a field
  // raises at most one question per call. After a "yes" no more are asked during the run.
  if (errore) {
    if (ContinuaErrori) {
      // The user chose to pass over numeric errors for this run.
    } else if (ChiediSiNo("Errore nei dati numerici, continuo")) {
      ContinuaErrori = true;
    } else {
      ErroreNumerico = true;
    }
  }
  return v;
}

// Maps each normalised key to its element. When two elements share a key the first in the list
// wins, because emplace does not replace.
void TImportazione::IndicizzaChiavi() {
  chiavi_.clear();
  chiavi_.reserve(static_cast<size_t>(std::max(a_->NUM_EL_ARCH, 16)) * 2);
  if (CampoChiave < 1) return;
  std::string k;
  for (ELEM* e = a_->PE; e; e = e->Psucc) {
    // An update sees only the selected elements, so lines for the others find nothing and are
    // passed over. An import looks at them all, to avoid creating one that exists.
    if (!importa_ && !e->ValidoSel) continue;
    LeggiCampoElemento(a_, e, CampoChiave, k);
    k = qoImpTxt::ChiaveNormalizzata(k);
    if (!k.empty()) chiavi_.emplace(std::move(k), e);
  }
  indicizzato_ = true;
}

// trovato is separate from the pointer because a key can be known without an element in memory: a
// very large run stores null for those it creates. The index is built at the first search. A blank
// key is never found.
ELEM* TImportazione::CercaElementoChiave(bool& trovato) {
  trovato = false;
  if (CampoChiave < 1) return nullptr;
  if (!indicizzato_) IndicizzaChiavi();
  // The key goes through the same formatting as any other value before it is compared, so it is
  // matched in the form the archive would store.
  const std::string k = qoImpTxt::ChiaveNormalizzata(EstraiValoreRiga(CampoChiave));
  if (k.empty()) return nullptr;
  auto it = chiavi_.find(k);
  if (it == chiavi_.end()) return nullptr;
  trovato = true;
  return it->second;
}

void TImportazione::RigaRisultato(const std::string& nome) {
  if (grande_ || !Risultato) return;
  Risultato(FormattaContoRisultato(LetteRighe) + " - " + FormattaContoRisultato(Elaborati) + ": " + nome);
}

bool TImportazione::ConfermaElemento() {
  if (!p_.ConfermaOk) return true;
  const int risposta = ChiediDomanda("", EstraiValoreRiga(CampoNome) + ", confermi", false, true);
  // Answer 1 goes ahead and 0 stops the whole run; any other answer skips just this line.
  if (risposta == 1) return true;
  if (risposta == 0) Stop = true;
  return false;
}

// Builds a blank record from the values read and the initial ones, then adds it unless a check
// refuses it. Elaborati counts the attempt, Inseriti only a record actually added.
void TImportazione::InserisciElementoImportato() {
  ++Elaborati;
  RigaRisultato(EstraiValoreRiga(CampoNome));
  CreaRigaVuota(testo_, false);
  bool tuttiVuoti = true, chiaveLasciata = false;
  for (int r = 1; r <= MaxLettoIniz; ++r) {
    std::string v;
    // A field that is both read and initialised takes the value from the line, even when that is
    // blank.
    if (Letto[r])
      v = EstraiValoreRiga(r);
    else if (Iniz[r])
      v = p_.Campi[r][7];
    else
      continue;
    if (TestoNonVuoto(v)) tuttiVuoti = false;
    if (!ScriviValoreImportato(r, v) && r == CampoChiave) {
      chiaveLasciata = true;
      // The last entry is the one ScriviValoreImportato has just added on returning false, so the
      // note joins the right line.
      NonEntrati.back() += " L'elemento non è stato creato.";
    }
  }
  // An element whose key was left out would be one with a blank key, made again at every run.
  if (ErroreNumerico || Stop || tuttiVuoti || chiaveLasciata || !IvaAmmessaImportata()) return;
  if (a_ == ArchArticoli && a_->TipoArc7 == AArticoli78) {
    std::string codice;
    EstraiCampoDef(a_, testo_, 1, codice);
    // A non-empty answer is the reason for the refusal; it goes into the report with the line
    // number, and nothing is stored.
    const std::string rifiuto = occupati_.Rifiuta(codice);
    if (!rifiuto.empty()) {
      CodiciOccupati.push_back("Riga " + std::to_string(LetteRighe) + ": " + rifiuto);
      return;
    }
  }
  // A stock read for a new item is its opening load, as if typed in its window.
  int32_t codice = CalcolaCodiceInterno(a_);
  const int32_t numRec = AggiungiElementoNuovo(a_, testo_, codice);
  // A failed addition ends the run, as later lines would be written to the same archive.
  if (numRec < 0) {
    Stop = true;
    return;
  }
  ++Inseriti;
  ELEM* e = nullptr;
  if (!moltoGrande_) {
    e = AccodaElemento(a_, nullptr, codice, numRec, testo_);
    e->ValidoGrd = e->ValidoSel = true;
    e->NREC_FILE1 = e->NREC_FILE2 = 99999999;
  }
  // Later lines of the file find the new key, kept in memory or not.
  std::string k;
  EstraiCampoRecord(a_, testo_, CampoChiave, k);
  k = qoImpTxt::ChiaveNormalizzata(k);
  if (CampoChiave >= 1 && !k.empty()) chiavi_.emplace(std::move(k), e);
  CreaRigaVuota(testo_, false);
}

void TImportazione::AggiornaElementoImportato(ELEM* e) {
  ++Elaborati;
  RigaRisultato(EstraiValoreRiga(CampoNome));
  // Starts from the stored record, so fields that are not read keep their values. Changes stay in
  // testo_ until SalvaElemento, which lets the checks below leave by a plain return.
  RileggiTestoElemento(a_, e, testo_);
  // The record as it was, needed after the save to tell whether the stock changed.
  const std::string letto = testo_;
  std::string codice;
  // The old code must be taken before the loop below can overwrite it with the one from the line.
  EstraiCampoDef(a_, testo_, 1, codice);
  for (int r = 1; r <= MaxLetto; ++r)
    if (Letto[r]) ScriviValoreImportato(r, EstraiValoreRiga(r));
  if (ErroreNumerico || !IvaAmmessaImportata()) return;
  // An item found by another key and given a new code: the code is carried where the old one is
  // at work, with the save, or the line is left out.
  TRiportoCodice riporto(a_, e, codice, testo_);
  if (!riporto.Attivo()) {
    Stop = true;
    return;
  }
  if (!riporto.Rifiuto().empty()) {
    CodiciNonRiportati.push_back("Riga " + std::to_string(LetteRighe) + ": " + riporto.Rifiuto());
    return;
  }
  SalvaElemento(a_, e, testo_);
  // A stock read over the item's is a change of its current quantity, logged as the quick
  // change logs one, so that "Ricalcola Quantità" keeps it.
  RegistraCambioGiacenzaRecord(a_, letto, testo_);
  // Must come after the save. If it fails the run stops, and the element is not counted as
  // updated.
  if (!riporto.Conferma()) {
    Stop = true;
    return;
  }
  ++Aggiornati;
}

// Looks at every VAT field of the finished record, not just those read from the line, so a code
// already stored can also cause a refusal. The first refusal is noted and ends the check.
bool TImportazione::IvaAmmessaImportata() {
  for (int campo = 1; campo <= a_->Arita; ++campo) {
    if (!CampoCodiceIva(a_, campo)) continue;
    std::string v;
    EstraiCampoRecordTrim(a_, testo_, campo, v);
    const std::string rifiuto = RifiutoIvaElemento(v, NomeElementoIva(a_, testo_));
    if (rifiuto.empty()) continue;
    IvaRifiutate.push_back("Riga " + std::to_string(LetteRighe) + ": " + rifiuto);
    return false;
  }
  return true;
}

// A value that does not fit is reported and never shortened. The field then stays as it is in
// testo_: blank for a new element, the stored value for an update.
bool TImportazione::ScriviValoreImportato(int r, const std::string& v) {
  if (ValoreEntraNelCampo(a_, r, v)) {
    ScriviCampo(a_, testo_, v, r);
    return true;
  }
  NonEntrati.push_back("Riga " + std::to_string(LetteRighe) + ": " + MessaggioValoreNonEntra(a_, r, v));
  return false;
}

// Gives the values a line would supply without touching the archive. The result is indexed by
// field number, with 0 unused. False means that the user refused to go on after a numeric error.
bool TImportazione::ValoriRiga(const std::string& riga, std::vector<std::string>& valori) {
  ImpostaRiga(riga);
  const int n = static_cast<int>(p_.Campi.size()) - 1;
  valori.assign(std::max(n, 0) + 1, "");
  for (int r = 1; r <= n && r <= MaxCampiArchivio; ++r) {
    if (Letto[r])
      valori[r] = EstraiValoreRiga(r);
    else if (Iniz[r])
      valori[r] = p_.Campi[r][7];
    if (ErroreNumerico) return false;
  }
  return true;
}

namespace qoImpTxt {
namespace {
// Whether a line ends inside a value that began with the text separator (aperto: the line starts
// inside one). A separator met inside a value, after its first character, opens nothing here.
bool ValoreApertoAFine(const std::string& riga, char d, char q, bool aperto) {
  // True only at the first character of a value. With ';' and '"', the line x;"a ends open, while
  // 5" tubo;x does not, because its separator comes after a character.
  bool inizio = !aperto;
  for (size_t i = 0; i < riga.size(); ++i) {
    const char c = riga[i];
    if (aperto) {
      if (c != q) continue;
      if (i + 1 < riga.size() && riga[i + 1] == q) {
        ++i;
        continue;
      }
      aperto = false;
      continue;
    }
    if (c == d) {
      inizio = true;
      continue;
    }
    if (inizio && c == q) aperto = true;
    inizio = false;
  }
  return aperto;
}
}  // namespace
}  // namespace qoImpTxt

// Returns the next record in riga and moves pos past the lines it used; false means that the lines
// are finished.
bool LeggiRecordImport(const std::vector<std::string>& righe, size_t& pos, const RecParImp& p, std::string& riga,
                       size_t* senzaChiusura) {
  if (p.TipoRiga == 0 && p.Delimitatore == DelimitatoreInvio) {
    riga.clear();
    bool letta = false;
    // Lines A, B, C with three per record become A, B, C each followed by a tab, so they are
    // values 1 to 3. A last group with fewer lines is still returned, and a count below 1 is read
    // as 1.
    for (int i = 0; i < std::max(p.RighePerRecord, 1); ++i) {
      if (pos >= righe.size()) break;
      letta = true;
      riga += TogliSpazi(righe[pos++]);
      riga += '\t';
    }
    return letta;
  }
  if (pos >= righe.size()) return false;
  riga = righe[pos++];
  const std::string d = p.TipoRiga == 0 ? DelimitatoreScelto(p.Delimitatore) : std::string();
  const char q = p.TipoRiga == 0 ? (p.Separatore == 1 ? '"' : (p.Separatore == 2 ? '\'' : 0)) : 0;
  // Only a delimited line with a separator can run over its end; any other line is a complete
  // record.
  if (d.empty() || !q || !qoImpTxt::ValoreApertoAFine(riga, d[0], q, false)) return true;
  // A quoted value holding line ends (a spreadsheet cell written with Alt+Enter) goes on to its
  // closing separator, each line end kept as a blank. Not closed by the end of the file, the record
  // ends at its own line end. Past a line whose value never closes no later one closes either: the
  // caller keeps that line's number, and the file is looked through once.
  if (senzaChiusura && pos > *senzaChiusura) return true;
  std::string unito = riga;
  for (size_t k = pos; k < righe.size(); ++k) {
    unito += ' ';
    unito += righe[k];
    if (!qoImpTxt::ValoreApertoAFine(righe[k], d[0], q, true)) {
      riga = std::move(unito);
      pos = k + 1;
      return true;
    }
  }
  if (senzaChiusura) *senzaChiusura = pos;
  return true;
}

// The message shows the first ten lines, while the log receives every one of them.
std::string TestoRigheLasciate(const std::vector<std::string>& righe, const std::string& titolo,
                               const std::string& perche) {
  if (righe.empty()) return {};
  constexpr size_t kMostrate = 10;
  std::string testo = "\n" + perche + ": " + std::to_string(righe.size()) +
                      (righe.size() == 1 ? " riga non importata" : " righe non importate") +
                      " (nessun dato della riga è stato scritto):";
  for (size_t i = 0; i < righe.size() && i < kMostrate; ++i) testo += "\n" + righe[i];
  if (righe.size() > kMostrate) testo += "\n...";
  for (const std::string& r : righe) ScriviLogArchivio(1, titolo + ": " + r);
  return testo;
}

std::string TestoValoriNonEntrati(const std::vector<std::string>& nonEntrati, const std::string& titolo) {
  if (nonEntrati.empty()) return {};
  constexpr size_t kMostrati = 10;
  std::string testo = "\n" + std::to_string(nonEntrati.size()) +
                      " valori non importati perché più lunghi del loro campo (il campo ha mantenuto il valore precedente):";
  for (size_t i = 0; i < nonEntrati.size() && i < kMostrati; ++i) testo += "\n" + nonEntrati[i];
  if (nonEntrati.size() > kMostrati) testo += "\n...";
  for (const std::string& n : nonEntrati) ScriviLogArchivio(1, titolo + ": " + n);
  return testo;
}


// Lists all refused items in the message, with no limit on their number, and logs each.
std::string TestoCodiciOccupati(const std::vector<std::string>& righe, const std::string& titolo) {
  if (righe.empty()) return {};
  std::string testo = "\n" + std::to_string(righe.size()) + " articoli non creati:";
  for (const std::string& r : righe) {
    testo += "\n" + r;
    ScriviLogArchivio(1, titolo + ": " + r);
  }
  return testo;
}

// Reads and checks the data file first, then takes the archive lock, runs through the records and
// closes the archive before the final message, so the lock is not held while that message waits
// for the user.
void TImportazione::ImportaAggiorna() {
  if (!a_ || TestoVuoto(p_.NomeFileDati)) return;
  if (Rete.MultiUtenteOk) MostraAttenzione("Controllare che nessun altro utente stia utilizzando il programma");
  TFileImport file;
  if (!LeggiFileImport(p_.NomeFileDati, file)) {
    MostraErrore("Nell'apertura del file " + p_.NomeFileDati);
    return;
  }
  // Found before anything is stored: such a file imports nothing.
  if (!file.Errore.empty()) {
    MostraErrore(file.Errore + ": nessun dato importato. Correggere il file e ripetere l'importazione.");
    return;
  }
  // pos cannot go past the number of lines, so this starting value leaves the search for a closing
  // separator switched on until one search fails.
  size_t pos = 0, senzaChiusura = file.Righe.size();
  // The record file stays open, with the archive's write lock, for the whole run, so no other
  // station writes the archive while its keys are being matched.
  if (!ApriArchivio(a_, false, false)) {
    MostraErrore("L'archivio " + a_->NOME_ARCH7 +
                 " è in uso su un'altra postazione o non può essere aperto: nessun dato importato");
    return;
  }
  const int64_t inizio = TickCount();
  if (grande_) ApriFinestraAttesa("Importo i dati", true);
  // Counts records, not lines: the range 11 to 20 gives 10.
  const int limite = p_.IntervalloOk ? p_.Alla - p_.Dalla + 1 : numRighe_;
  if (Risultato) Risultato("Inizio - " + Caption);
  std::string riga;
  // Both skips add up. One heading record and a range from 11 skip 1 + 10 = 11 records, and
  // LetteRighe starts counting after them.
  int salta = (p_.SaltaOk ? p_.Salta : 0) + (p_.IntervalloOk ? std::max(p_.Dalla - 1, 0) : 0);
  for (int i = 0; i < salta; ++i)
    if (!LeggiRecordImport(file.Righe, pos, p_, riga, &senzaChiusura)) break;
  // With Importare at 1 every line is inserted without a search, duplicates included.
  const bool cerca = !importa_ || p_.Importare == 0;
  try {
    while (!ErroreNumerico && !Stop && LeggiRecordImport(file.Righe, pos, p_, riga, &senzaChiusura)) {
      ImpostaRiga(riga);
      bool trovato = false;
      ELEM* e = cerca ? CercaElementoChiave(trovato) : nullptr;
      ++LetteRighe;
      if ((p_.MonitoraOk || p_.ConfermaOk) && Monitor) Monitor(riga, LetteRighe);
      if (importa_) {
        // If the key search has just set ErroreNumerico, the insertion still begins but stops at
        // its own check, before anything is added.
        if ((!trovato || p_.Importare == 1) && ConfermaElemento()) InserisciElementoImportato();
      } else if (e && ConfermaElemento()) {
        AggiornaElementoImportato(e);
      }
      if (p_.IntervalloOk && LetteRighe >= limite) break;
      if (grande_ && LetteRighe % 100 == 0)
        AggiornaAttesa("Importo i dati " + FormattaOraSistema((TickCount() - inizio) / 86400000.0), LetteRighe,
                       std::max(limite, 1));
    }
  } catch (...) {
    // The archive must be closed here too, or its write lock would outlast a failed run; the
    // exception then goes on to the caller.
    CHIUDI_ARC_REC(a_);
    if (grande_) ChiudiAttesa();
    throw;
  }
  if (Risultato) Risultato("Fine - " + Caption);
  CHIUDI_ARC_REC(a_);
  if (grande_) ChiudiAttesa();
  // New elements of a very large run were written to the file but not linked into the list in
  // memory, so the archive is read again.
  if (moltoGrande_ && Inseriti > 0) CaricaArchivio(a_, a_->NOME_ARCH7, false, true);
  MostraMessaggio("Operazione Terminata" + TestoValoriNonEntrati(NonEntrati, Caption) +
                  TestoRigheLasciate(IvaRifiutate, Caption, "Codici IVA fuori dalla tabella IVA") +
                  TestoCodiciOccupati(CodiciOccupati, Caption) +
                  TestoRigheLasciate(CodiciNonRiportati, Caption, kCodiciNonRiportati));
  ScriviLogArchivio(1, Caption);
}
