/*
 * Keeps the records of an archive in memory as a doubly linked list of elements and reads or
 * writes the fields inside their texts. Nodes come from blocks the archive owns, through a cursor
 * that only moves forward until the list is emptied, so refilling a list reuses nodes and text
 * buffers. Adding, changing or detaching an element also informs the archive's index, or drops it.
 * Field access goes from a standard field number to the archive's own number, then to a slice of
 * the text by start and length. The rest derives kinds, display names, lock numbers and file paths
 * from the archive type.
 */
#include "archive/qoglArch.h"
#include "common/qoServizi.h"

#include <algorithm>

#include "archive/qoArcCar.h"
#include "archive/qoArcFile.h"
#include "archive/qoArcRec.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"

RecArchivio::RecArchivio() = default;

// The blocks own the nodes, so an ELEM pointer taken from this archive is dead once the archive is
// deleted.
RecArchivio::~RecArchivio() { LiberaElementi(this); }

// ---------------------------------------------------------------------------------------------
// Globals

RecArchivio* ArchArticoli = nullptr;
RecArchivio* ArchClienti = nullptr;
RecArchivio* ArchFornitori = nullptr;
RecArchivio* ArchPersonale = nullptr;
RecStatoArchivi StatoArchivi;

void AzzeraStatoArchivi() {
  for (RecArchivio** a : {&ArchArticoli, &ArchClienti, &ArchFornitori, &ArchPersonale}) {
    // Each pointer is set to null right after its delete, so a second call finds nothing to delete
    // and simply starts the state afresh.
    delete *a;
    *a = nullptr;
  }
  StatoArchivi = RecStatoArchivi{};
  AzzeraStatoCaricamento();
}
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoArchivi);

// ---------------------------------------------------------------------------------------------
// Element list

ELEM* AccodaElemento(RecArchivio* archivio, ELEM* ultimo, int32_t codice, int32_t numRec, const std::string& testo) {
  // The temporary copy selects the overload that takes over the text, so the caller's string is
  // left as it was.
  return AccodaElemento(archivio, ultimo, codice, numRec, std::string(testo));
}

namespace qoglArch {

// Nodes per block: small for the many small lists, growing so a large archive takes few blocks.
constexpr size_t kPrimoBlocco = 32, kMassimoBlocco = 4096;

// The next free node of the archive's blocks, with every field as a new element has it; a node
// handed out again keeps its text buffer.
ELEM* NuovoNodo(RecArchivio* a) {
  auto& blocchi = a->BlocchiElem;
  // A full block is left only when the next node is asked for. Until then the cursor may rest one
  // place past the last node of its block, with PostoLibero equal to Dim.
  while (a->BloccoLibero < blocchi.size() && a->PostoLibero == blocchi[a->BloccoLibero].Dim) {
    ++a->BloccoLibero;
    a->PostoLibero = 0;
  }
  if (a->BloccoLibero == blocchi.size()) {
    // Sizes run 32, 64, 128 and so on up to 4096, then stay there. A list of 100 elements thus
    // takes three blocks: 32 and 64 full, and 4 nodes of the third.
    const size_t dim = blocchi.empty() ? kPrimoBlocco : std::min(kMassimoBlocco, blocchi.back().Dim * 2);
    // Growing the vector moves the block entries but not the arrays they own, so ELEM pointers
    // handed out earlier stay valid.
    blocchi.push_back({std::make_unique<ELEM[]>(dim), dim});
    a->PostoLibero = 0;
    return &blocchi.back().Nodi[a->PostoLibero++];
  }
  // A node used before still holds the text of its former record here; the caller must replace it.
  ELEM* e = &blocchi[a->BloccoLibero].Nodi[a->PostoLibero++];
  // Field by field rather than a whole new ELEM: the code, the record number and the text are
  // written by the caller, and the text keeps its buffer for the record about to be decoded.
  e->ValidoGrdPrec = e->ValidoGrd = e->ValidoSel = e->Duplicato2Ok = false;
  e->NumPrecRic = 0;
  e->Psucc = e->Pprec = nullptr;
  e->NREC_FILE1 = e->NREC_FILE2 = 0;
  e->VALORE_CAMPO = 0;
  e->QtaAtt = e->TotQta = e->TotCst = 0;
  e->NumCodAuto = -1;
  e->QtaCar = e->ValCar = e->QtaVnd = e->ValVnd = 0;
  e->DtPrimVd = e->DtUltmVd = 0;
  e->Ordine = 0;
  return e;
}

}  // namespace qoglArch

namespace qoglArch {

// Links e after ultimo (or at the end when nil).
void Collega(RecArchivio* archivio, ELEM* ultimo, ELEM* e) {
  // A null ultimo means append. PCoda spares a walk over the whole list for each element added.
  if (!ultimo) {
    // The remembered tail, else the first element; either way on to the real end.
    ultimo = archivio->PCoda ? archivio->PCoda : archivio->PE;
    while (ultimo && ultimo->Psucc) ultimo = ultimo->Psucc;
  }
  // Insertion in the middle needs both neighbours changed: the old successor must point back to e
  // before ultimo is made to point forward to it.
  if (ultimo) {
    e->Psucc = ultimo->Psucc;
    e->Pprec = ultimo;
    if (ultimo->Psucc) ultimo->Psucc->Pprec = e;
    ultimo->Psucc = e;
  } else {
    // The list was empty: e becomes its head, and having no successor it becomes the tail below as
    // well.
    archivio->PE = e;
  }
  // The tail moves only when e really is last; an insertion between two elements leaves it alone.
  if (!e->Psucc) archivio->PCoda = e;
}

}  // namespace qoglArch

ELEM* AccodaElemento(RecArchivio* archivio, ELEM* ultimo, int32_t codice, int32_t numRec, std::string&& testo) {
  if (!archivio) return nullptr;
  ELEM* e = qoglArch::NuovoNodo(archivio);
  e->CodiceInt = codice;
  e->NUM_REC = numRec;
  // The swap copies no characters. The argument comes back holding whatever text the node had
  // before, so the caller must not go on using it as its own value.
  e->STR_ELEM.s.swap(testo);
  qoglArch::Collega(archivio, ultimo, e);
  // The index is told last, when code, record number, text and links are all in place.
  IndiceElementoAggiunto(archivio, e);
  return e;
}

// Adds an element whose text the caller decodes straight into the node afterwards. As the text is
// not known yet, the element cannot be entered in the index, which is dropped as a whole instead.
ELEM* AccodaElementoDaLeggere(RecArchivio* archivio, ELEM* ultimo, int32_t codice, int32_t numRec) {
  if (!archivio) return nullptr;
  AnnullaIndice(archivio);
  ELEM* e = qoglArch::NuovoNodo(archivio);
  e->CodiceInt = codice;
  e->NUM_REC = numRec;
  qoglArch::Collega(archivio, ultimo, e);
  return e;
}

void CambiaTestoElemento(RecArchivio* archivio, ELEM* elem, const std::string& testo) {
  if (!elem) return;
  // An unchanged text costs no index work and keeps the cached automatic code.
  if (elem->STR_ELEM.s == testo) return;
  // The element leaves the index while it still has its old text and returns with the new one;
  // changing the text first would have the removal work on the wrong text.
  IndiceElementoTolto(archivio, elem);
  elem->STR_ELEM.s = testo;
  // The next automatic code is read from the texts: a cached number of the old text would stand.
  elem->NumCodAuto = -1;
  IndiceElementoRimesso(archivio, elem);
}

// Takes an element out of the list without freeing it: its node stays in the block, and the cursor
// does not go back to it before the list is emptied. A caller walking the list must read Psucc
// before this call, since the links are cleared here.
void StaccaElemento(RecArchivio* archivio, ELEM* elem) {
  if (!archivio || !elem) return;
  IndiceElementoTolto(archivio, elem);
  if (elem == archivio->PE) {
    archivio->PE = elem->Psucc;
    if (archivio->PE) archivio->PE->Pprec = nullptr;
  } else {
    if (elem->Pprec) elem->Pprec->Psucc = elem->Psucc;
    if (elem->Psucc) elem->Psucc->Pprec = elem->Pprec;
  }
  // The current element is forgotten rather than moved to a neighbour.
  if (archivio->PElemtr == elem) archivio->PElemtr = nullptr;
  // For the only element Pprec is null, so head and tail both end up null.
  if (archivio->PCoda == elem) archivio->PCoda = elem->Pprec;
  elem->Psucc = elem->Pprec = nullptr;
  elem->STR_ELEM.s.clear();
}

// Empties the list without visiting the nodes. Blocks and texts stay allocated and the cursor
// returns to the first node, so pointers to old elements still point to memory, but the next
// additions overwrite it.
void SvuotaElementi(RecArchivio* archivio) {
  if (!archivio) return;
  AnnullaIndice(archivio);
  archivio->PE = nullptr;
  archivio->PElemtr = nullptr;
  archivio->PCoda = nullptr;
  archivio->BloccoLibero = archivio->PostoLibero = 0;
}

// Gives back what a shorter refill left over. With blocks of 32, 64 and 128 and 40 elements added,
// the cursor is at place 8 of the second block: nodes 8 to 63 lose their text buffers and the
// third block is freed.
void RilasciaElementiLiberi(RecArchivio* archivio) {
  if (!archivio) return;
  auto& blocchi = archivio->BlocchiElem;
  if (archivio->BloccoLibero >= blocchi.size()) return;
  // The rest of the current block keeps its nodes without their texts; the blocks after it go.
  RecArchivio::BloccoElementi& b = blocchi[archivio->BloccoLibero];
  // Swapping with an empty temporary releases the buffer, whereas clear() would normally keep its
  // capacity.
  for (size_t i = archivio->PostoLibero; i < b.Dim; ++i) std::string().swap(b.Nodi[i].STR_ELEM.s);
  blocchi.resize(archivio->BloccoLibero + 1);
}

void LiberaElementi(RecArchivio* archivio) {
  if (!archivio) return;
  // Index, head, tail and cursor are reset before the nodes go, so none of them is left pointing
  // into freed blocks.
  SvuotaElementi(archivio);
  archivio->BlocchiElem.clear();
}

// ---------------------------------------------------------------------------------------------
// Kinds and families

int TrovaFamigliaArchivio(const RecArchivio* archivio) {
  if (!archivio) return 0;
  switch (archivio->TipoArc7) {
    case AArticoli78: return 0;
    case AClienti7: return 1;
    // The one kind whose family depends on a setting: it counts with the articles or with the
    // clients.
    case APersonale78: return archivio->DAT.TipoArchArticoliOk ? 0 : 1;
    default: return 2;
  }
}

// Unlike the family, this gives APersonale78 a place of its own, whatever its settings.
int TrovaIndiceArchivio(Tarchivio tipo) {
  switch (tipo) {
    case AArticoli78: return 0;
    case AClienti7: return 1;
    case APersonale78: return 3;
    default: return 2;
  }
}

int TrovaNumeroBlocco(const RecArchivio* archivio) {
  // A null archive is treated as a supplier archive and gives 52.
  switch (archivio ? archivio->TipoArc7 : AFornitori7) {
    case AArticoli78: return 53;
    case AClienti7: return 51;
    case APersonale78: return 58;
    default: return 52;
  }
}

bool ControllaTipoArticoli(int valore, Tarchivio tipo) { return tipo == AArticoli78 || valore == 1; }

void AggiornaRicercaRapida(RecArchivio* archivio) {
  if (!archivio) return;
  // A derived flag: it must be computed again whenever either of the two it depends on changes.
  archivio->DAT.GestRicercaRapidaOk = archivio->DAT.EsisteCampoRicercaRapidaOk && archivio->DAT.GestireRicercaRapidaOk;
}

// ---------------------------------------------------------------------------------------------
// Element texts

void CreaRigaVuota(std::string& testo, bool vuota) { testo = vuota ? std::string(LunghezzaRigaVuota, ' ') : std::string(); }

void LeggiTestoElemento(const RecArchivio* archivio, const ELEM* elem, std::string& testo) {
  if (!elem) {
    testo.clear();
    return;
  }
  testo = elem->STR_ELEM.s;
  // Pads with blanks up to the record capacity of the archive type. A longer text is not cut, and
  // without an archive nothing is added.
  const size_t capacita = archivio ? static_cast<size_t>(CapacitaTestoArchivio(archivio->TP_ARC)) : 0;
  if (testo.size() < capacita) testo.resize(capacita, ' ');
}

void ImpostaTestoElemento(ELEM*& elem, const std::string& testo) { ImpostaTestoElementoDiretto(elem, testo); }

// Has no archive and so leaves the index untouched; CambiaTestoElemento is the one that keeps it
// in step with the text.
void ImpostaTestoElementoDiretto(ELEM* elem, const std::string& testo) {
  if (!elem) return;
  elem->STR_ELEM.s = testo;
  elem->NumCodAuto = -1;
}

// ---------------------------------------------------------------------------------------------
// Fields

bool ControllaNumCampo(int n, int conteggio) { return n >= 1 && n <= conteggio; }

namespace qoglArch {
bool CampoValido(const RecArchivio* a, int n) {
  // Fields count from 1. The limit on MaxCampiArchivio holds even if Arita is larger, because n
  // then indexes DatiCampi.
  return a && n <= MaxCampiArchivio && ControllaNumCampo(n, a->Arita);
}
}  // namespace qoglArch

// Turns a standard field number into this archive's own. The 0 returned for an unmapped field is
// refused by CampoValido, so callers may pass it on and get an empty text.
int TrovaCampoDef(const RecArchivio* archivio, int d) {
  if (!archivio || d < 1 || d > MaxCampoDef) return 0;
  const int n = archivio->DAT.CorrCampiDef[static_cast<size_t>(d)];
  return n < 0 || n > archivio->Arita ? 0 : n;
}

bool EsisteCampoDef(const RecArchivio* archivio, int d) {
  return archivio && ControllaNumCampo(TrovaCampoDef(archivio, d), archivio->Arita);
}

void EstraiCampoRecord(const RecArchivio* archivio, const std::string& testo, int n, std::string& campo) {
  // Cleared before testo is read, so the two arguments must be different strings.
  campo.clear();
  if (!qoglArch::CampoValido(archivio, n)) return;
  const INF_CAMPI& c = archivio->DatiCampi[static_cast<size_t>(n)];
  campo = CopiaTesto(testo, c.InizioCampo, c.LunghCampo);
  // A field past the end of a text kept without its trailing blanks reads blank, as far as the
  // archive's records hold.
  if (static_cast<int64_t>(campo.size()) < c.LunghCampo) {
    const int64_t da = std::max(c.InizioCampo, 1) - 1;
    // With start 41, length 10 and a text of 45 characters, da is 40 and fine is 50 if records
    // hold 200, so the field is filled to 10 characters. If records held 48, it would stop at 8.
    const int64_t fine = std::min<int64_t>(
        da + c.LunghCampo, std::max<int64_t>(CapacitaTestoArchivio(archivio->TP_ARC), static_cast<int64_t>(testo.size())));
    if (fine - da > static_cast<int64_t>(campo.size())) campo.resize(static_cast<size_t>(fine - da), ' ');
  }
}

void EstraiCampoRecordTrim(const RecArchivio* archivio, const std::string& testo, int n, std::string& campo) {
  EstraiCampoRecord(archivio, testo, n, campo);
  campo = TogliSpazi(campo);
}

void LeggiCampoElemento(const RecArchivio* archivio, const ELEM* elem, int n, std::string& campo) {
  if (!elem) {
    campo.clear();
    return;
  }
  EstraiCampoRecord(archivio, elem->STR_ELEM.s, n, campo);
}

void LeggiCampoElementoTrim(const RecArchivio* archivio, const ELEM* elem, int n, std::string& campo) {
  LeggiCampoElemento(archivio, elem, n, campo);
  campo = TogliSpazi(campo);
}

void EstraiCampoDef(const RecArchivio* archivio, const std::string& testo, int d, std::string& campo) {
  EstraiCampoRecordTrim(archivio, testo, TrovaCampoDef(archivio, d), campo);
}

// Trims its result, unlike LeggiCampoElemento, because it goes through EstraiCampoDef.
void LeggiCampoDefElemento(const RecArchivio* archivio, const ELEM* elem, int d, std::string& campo) {
  if (!elem) {
    campo.clear();
    return;
  }
  EstraiCampoDef(archivio, elem->STR_ELEM.s, d, campo);
}

std::string LeggiNomeCampo(const RecArchivio* archivio, int n) {
  if (!qoglArch::CampoValido(archivio, n)) return {};
  return archivio->DatiCampi[static_cast<size_t>(n)].NomeCampo;
}

std::string LeggiNomeCampoDef(const RecArchivio* archivio, int d) {
  return LeggiNomeCampo(archivio, TrovaCampoDef(archivio, d));
}

bool EstraiValoreCampo(const RecArchivio* archivio, double& valore, const std::string& testo, int n) {
  // Set first, so an invalid field number gives 0 along with false.
  valore = 0;
  if (!qoglArch::CampoValido(archivio, n)) return false;
  std::string campo;
  EstraiCampoRecordTrim(archivio, testo, n, campo);
  return ConvertiTestoNumero(campo, valore, archivio->DatiCampi[static_cast<size_t>(n)].ARRNM);
}

bool LeggiValoreElemento(const RecArchivio* archivio, double& valore, const ELEM* elem, int n) {
  if (!elem) {
    valore = 0;
    return false;
  }
  return EstraiValoreCampo(archivio, valore, elem->STR_ELEM.s, n);
}

void ScriviCampo(const RecArchivio* archivio, std::string& testo, const std::string& valore, int n) {
  if (!qoglArch::CampoValido(archivio, n)) return;
  const INF_CAMPI& c = archivio->DatiCampi[static_cast<size_t>(n)];
  // A slice beyond the longest record text comes only from a damaged structure: writing it would
  // grow the text to whatever the numbers say.
  if (c.InizioCampo < 1 || c.LunghCampo < 0 ||
      static_cast<int64_t>(c.InizioCampo) - 1 + c.LunghCampo > LunghezzaRigaVuota)
    return;
  std::string v = PulisciTesto(valore);
  // Pads or cuts the value to the exact field width. As many characters go in as the field
  // occupies, so the fields after it keep their positions.
  v.resize(static_cast<size_t>(c.LunghCampo), ' ');
  // A text that ends before the field is first padded with blanks, so the value lands at its
  // own position and not at the end of a short text.
  const size_t inizio = static_cast<size_t>(c.InizioCampo);
  if (testo.size() < inizio - 1) testo.resize(inizio - 1, ' ');
  CancellaTesto(testo, c.InizioCampo, c.LunghCampo);
  InserisciTesto(v, testo, c.InizioCampo);
}

// Returns the refusal message, or an empty text when the name can be used. Names are compared
// trimmed and upper-cased. When given, nomi replaces the stored names in the comparison, with
// field i at position i - 1; fields beyond its end use the stored name.
std::string RifiutoNomeCampo(const RecArchivio* archivio, int campo, const std::string& nome,
                             const std::vector<std::string>* nomi) {
  if (!archivio) return {};
  const std::string cercato = Maiuscolo(TogliSpazi(nome));
  const auto nomeDi = [&](int i) {
    return nomi && static_cast<size_t>(i - 1) < nomi->size() ? (*nomi)[static_cast<size_t>(i - 1)]
                                                            : archivio->DatiCampi[static_cast<size_t>(i)].NomeCampo;
  };
  // Blank and "-" may be repeated on several fields.
  if (cercato.empty() || cercato == "-") return {};
  // A field may keep its stored name even if another field already bears it.
  if (campo >= 1 && campo <= archivio->Arita && Maiuscolo(TogliSpazi(archivio->DatiCampi[static_cast<size_t>(campo)].NomeCampo)) == cercato)
    return {};
  for (int i = 1; i <= archivio->Arita && i <= MaxCampiArchivio; ++i)
    if (i != campo && Maiuscolo(TogliSpazi(nomeDi(i))) == cercato)
      return "Esiste già un campo con il nome \"" + TogliSpazi(nome) + "\" (campo " + std::to_string(i) +
             "): scegliere un altro nome";
  return {};
}

// ---------------------------------------------------------------------------------------------
// Names of archives

namespace qoglArch {
const std::string& NomeTipo(Tarchivio tipo, int forma) {
  static const std::string nomi[4][4] = {
      {"Articoli", "Clienti", "Fornitori", "Personale"},
      {"Articolo", "Cliente", "Fornitore", "Elemento"},
      {"l'Articolo", "il Cliente", "il Fornitore", "l'Elemento"},
      {"gli Articoli", "i Clienti", "i Fornitori", "gli Elementi"},
  };
  // The enum values of the first three kinds serve as column numbers, so their order must match
  // the table; later kinds share the last column.
  const int i = tipo <= AFornitori7 ? static_cast<int>(tipo) : 3;
  return nomi[forma][i];
}

std::string NomeConRipiego(const RecArchivio* archivio, const std::string& nome) {
  std::string r = PrimaMaiuscola(TogliSpazi(nome));
  // Without an archive there is no kind to fall back on, so an empty name stays empty.
  if (!r.empty() || !archivio) return r;
  if (archivio->TipoArc7 == APersonale78) return PrimaMaiuscola(archivio->NOME_ARCH7);
  return TrovaNomeTipo(archivio->TipoArc7);
}
}  // namespace qoglArch

std::string TrovaNomeTipo(Tarchivio tipo) { return qoglArch::NomeTipo(tipo, 0); }
std::string TrovaNomeTipoSing(Tarchivio tipo) { return qoglArch::NomeTipo(tipo, 1); }
std::string TrovaNomeTipoSingDet(Tarchivio tipo) { return qoglArch::NomeTipo(tipo, 2); }
std::string TrovaNomeTipoPlurDet(Tarchivio tipo) { return qoglArch::NomeTipo(tipo, 3); }

std::string LeggiNomeArchivio(const RecArchivio* archivio) {
  return qoglArch::NomeConRipiego(archivio, archivio ? archivio->DAT.NomeFArchivio7 : std::string());
}

std::string LeggiNomeElemento(const RecArchivio* archivio) {
  return qoglArch::NomeConRipiego(archivio, archivio ? archivio->DAT.NomeElementoArchivio7 : std::string());
}

bool ControllaArchivioFisso(const std::string& nome, bool avvisa) {
  const std::string base = EstraiNomeBase(NormalizzaSeparatoriPercorso(nome));
  const std::string m = Maiuscolo(base);
  // The comparison is with the whole base name: "fornitor" matches in any case, "fornitori" does
  // not.
  const bool fisso = m == "CLIENTI" || m == "FORNITOR" || m == "ARTICOLI";
  if (fisso && avvisa) MostraErrore("Non è possibile selezionare l'archivio " + PrimaMaiuscola(base));
  return fisso;
}

bool NomeFileInCartella(const std::string& nome, const std::string& origine) {
  // The explicit length 4 keeps the null character in the set; built from the literal alone, the
  // string would end before it. An empty name passes.
  const bool valido = nome.find_first_of(std::string("/\\:\0", 4)) == std::string::npos && nome != "." && nome != "..";
  if (!valido) ScriviLogDebugArchivi("Nome di file rifiutato in " + origine + ": " + nome);
  return valido;
}

std::string PercorsoFileArchivio(const std::string& nome, const std::string& estensione, bool programma) {
  // A refused name gives an empty path, which callers must check for before opening a file.
  if (!NomeFileInCartella(nome, "nome dell'archivio")) return std::string();
  return programma ? PercorsoProgramma(nome + estensione) : UnisciPercorso(Cartelle.CartellaArchivi, nome + estensione);
}

std::string CreaNomeFileCampo(int tipo, const std::string& nomeCampo, const std::string& corrente) {
  // A file name already assigned is kept, so renaming the field does not detach it from its file.
  if (TestoNonVuoto(corrente)) return corrente;
  const char* prefisso = "X_";
  switch (tipo) {
    case AArticoli78: prefisso = "A_"; break;
    case AClienti7: prefisso = "C_"; break;
    case AFornitori7: prefisso = "F_"; break;
    case APersonale78: prefisso = "P_"; break;
    default: break;
  }
  // The prefix keeps fields of the same name in different kinds of archive on different files,
  // such as "A_" for articles and "C_" for clients.
  return prefisso + CreaNomeFile(nomeCampo);
}
