/*
 * Turns the current document context in DocAttivo (kind, year, number) and the kind's row of
 * Bollettari into names, letters, file and table names, lock slots and reference texts. Most
 * routines look the kind up in kTipi, and the counter sale is mapped to the sales invoice on the
 * way; an unknown kind usually gets a debug report and a fixed answer. Since nearly everything is
 * read from shared globals at the moment of the call, kind, year and series must be set first and
 * must not change between taking a set's lock and releasing it. The header routines also read
 * TestataDoc and ParametriDocumento.
 */
#include "archive/qoglFatt.h"
#include "common/qoServizi.h"

#include <algorithm>
#include <vector>

#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoRegistraz.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"

RecDocAttivo DocAttivo;
// Sales invoices (table 2) ship with named series.
RecBollettari Bollettari[NUM_TABELLE_TIPI_DOC] = {
    {}, {}, {false, 0, 0, {"Fatture", "Note di Credito", "con Rit. d’Acconto"}}, {}, {}, {}, {},
};

namespace {

// What every routine derives from a kind. Quotes take their names from the user's renaming.
struct InfoTipoDoc {
  const char* prefisso;
  // Not unique: sales and purchase kinds share their letters, so file names use the two-letter
  // prefix instead.
  char lettera;
  // This and nome are null for quotes; see TestoTipo.
  const char* nomeBreve;
  const char* nome;
  const char* codice;
  const char* chiave;
  // The kind's row in Bollettari, which is not the kind number: sales invoices are kind 1 but row
  // 2, quotes kind 4 but row 0.
  int indice;
  // First lock slot of the kind; CalcolaSlotDocumenti adds 0 to 17 to it.
  int baseBlocco;
  const char* fileSys;
};

// Indexed directly by kind, so the order of the rows matters. Row 0 only fills the place of kind
// 0, which TrovaTipo never returns.
const InfoTipoDoc kTipi[8] = {
    {},
    {"FT", 'F', "Fatture", "Fatture di Vendita", "RisFat", "KeyFat", 2, 70, "SysFat"},
    {"DT", 'D', "DdT", "DdT di Vendita", "RisDdT", "KeyDdT", 1, 100, "SysDdt"},
    {"OC", 'O', "Ordini", "Ordini Clienti", "RisOrC", "KeyOrC", 6, 160, "SysOrCl"},
    {"PR", 'P', nullptr, nullptr, "RisPre", "KeyPre", 0, 160, "SysPre"},
    {"FF", 'F', "Fatture", "Fatture di Acquisto", "RisDoF", "KeyDoF", 3, 310, "SysFatFo"},
    {"DF", 'D', "DdT", "DdT di Acquisto", "RisDFo", "KeyDFo", 4, 340, "SysDdtFo"},
    {"OF", 'O', "Ordini", "Ordini Fornitori", "RisOrF", "KeyOrF", 5, 370, "SysOrFo"},
};

constexpr TipoDocumento kTipoBanco = 30;  // the counter sale: on the sales-invoice files

// The kind as the names, files and tables see it: the counter sale is a sales invoice there.
TipoDocumento TipoEffettivo(TipoDocumento tipo) { return tipo == kTipoBanco ? 1 : tipo; }

// Null for an unknown kind, without a report: each caller chooses its own fallback and whether to
// log it.
const InfoTipoDoc* TrovaTipo(TipoDocumento tipo) {
  tipo = TipoEffettivo(tipo);
  return tipo >= 1 && tipo <= 7 ? &kTipi[tipo] : nullptr;
}

std::string Cifre(int64_t n) { return std::to_string(n); }

// The other debug reports of a kind that no table knows (SegnalaTipoNumero below).
char SegnalaTipoLettera(TipoDocumento tipo, char lettera) {
  ScriviMessaggioDebug("Attenzione! Il tipo documento non corrisponde (T2=" + Cifre(tipo) + " c=" +
                       std::string(1, lettera) + ")");
  return lettera;
}
// The tag T3, against T2 for letters and T for numbers, shows in the log which sort of value was
// asked for.
std::string SegnalaTipoTesto(TipoDocumento tipo, const std::string& testo) {
  ScriviMessaggioDebug("Attenzione! Il tipo documento non corrisponde (T3=" + Cifre(tipo) + " s=" + testo + ")");
  return testo;
}

// The kind's text of the table, the fallback when the kind is unknown.
std::string TestoTipo(const char* InfoTipoDoc::*campo, const char* ripiego) {
  const InfoTipoDoc* info = TrovaTipo(DocAttivo.TipoDocAttivo);
  if (!info) return SegnalaTipoTesto(DocAttivo.TipoDocAttivo, ripiego);
  // The field must not be null, since a std::string cannot be built from a null pointer.
  // LeggiNomeBreveTipo and LeggiNomeTipoDoc therefore answer for quotes before they get here.
  return info->*campo;
}

int BaseBlocco() {
  const InfoTipoDoc* info = TrovaTipo(DocAttivo.TipoDocAttivo);
  return info ? info->baseBlocco : SegnalaTipoNumero(DocAttivo.TipoDocAttivo, 130);
}

// A reference to the live row, so changes through it last. An unknown kind is reported and lands
// on row 0, the one quotes use.
RecBollettari& BollettariTipo() { return Bollettari[LeggiIndiceTipoDoc()]; }

// Brings a number to the nearest end of the range, so 7 becomes 5; SerieValida below turns the
// same 7 into 0. The default series and typed letters go through this one, the current series
// through the other.
int LimitaBollettario(int n) { return LimitaValore(n, 0, NUM_BOLLETTARI - 1); }
// A stored series outside A to F is series A, whose letter CalcolaLetteraBollettario gives it:
// letter, files and lock slots then all name series A.
int SerieValida(int n) { return n >= 0 && n < NUM_BOLLETTARI ? n : 0; }

}  // namespace

int SegnalaTipoNumero(TipoDocumento tipo, int valore) {
  ScriviMessaggioDebug("Attenzione! Il tipo documento non corrisponde (T=" + Cifre(tipo) + " n=" + Cifre(valore) + ")");
  return valore;
}

// ---------------------------------------------------------------------------------------------
// Context

void SalvaContestoDoc(RecContestoDoc& contesto) {
  contesto.Tipo = DocAttivo.TipoDocAttivo;
  contesto.Anno = DocAttivo.AnnoLavoro;
  // Stored as LeggiBollettario gives it, so a series out of range is saved as 0.
  contesto.Bollettario = LeggiBollettario();
  contesto.Numero = DocAttivo.NumDocAttivo;
}

void RipristinaContestoDoc(const RecContestoDoc& contesto) {
  DocAttivo.TipoDocAttivo = contesto.Tipo;
  DocAttivo.AnnoLavoro = contesto.Anno;
  DocAttivo.NumDocAttivo = contesto.Numero;
  // Has to follow the assignment of the kind: ImpostaBollettario picks the row to write by
  // TipoDocAttivo, and would otherwise change the series of the kind being left.
  ImpostaBollettario(contesto.Bollettario);
}

TContestoDocSalvato::TContestoDocSalvato() {
  SalvaContestoDoc(contesto_);
  // The raw values are copied, without SerieValida, so the rows of other kinds come back exactly
  // as they were.
  for (int i = 0; i < NUM_TABELLE_TIPI_DOC; ++i) serie_[i] = Bollettari[i].BollettarioAttivo;
}

TContestoDocSalvato::~TContestoDocSalvato() {
  // RipristinaContestoDoc then writes the saved kind's row once more, this time with the value
  // LeggiBollettario gave. A series of that kind that was out of range thus comes back as 0.
  for (int i = 0; i < NUM_TABELLE_TIPI_DOC; ++i) Bollettari[i].BollettarioAttivo = serie_[i];
  RipristinaContestoDoc(contesto_);
}

// ---------------------------------------------------------------------------------------------
// Sets

bool TipoDocInInsieme(const InsiemeTipiDoc& insieme) {
  // The size check comes first because bitset::test throws for a position of 256 or more. The kind
  // is tested as it stands, not through TipoEffettivo, so the counter sale (30) is in none of the
  // sets declared in the header.
  return DocAttivo.TipoDocAttivo < insieme.size() && insieme.test(DocAttivo.TipoDocAttivo);
}
bool DocumentoVendita() { return TipoDocInInsieme(TipiDocVendita); }
bool DocumentoAcquisto() { return TipoDocInInsieme(TipiDocAcquisto); }
bool DocumentoConDestinazione() { return TipoDocInInsieme(TipiDocConDestinazione); }

std::string FiltraTestoDestinazione(const std::string& testo) {
  if (TipoDocInInsieme(TipiDocFiltroDestinazione) && PosizioneCarattere('|', testo) > 0) return {};
  return testo;
}

std::string ScegliTestoPerTipo(const std::string& testoVendita, const std::string& testoAcquisto) {
  return DocumentoVendita() ? testoVendita : testoAcquisto;
}

// Purchase kinds and unknown kinds share the default colour, and an unknown kind is not reported
// here.
TColor LeggiColoreTipoDoc() {
  switch (TipoEffettivo(DocAttivo.TipoDocAttivo)) {
    case 1: return 0xFFFFFF;
    case 2: return 0xE8FFFF;
    case 3:
    case 4: return 0xD3EFE1;
    default: return 0xFBF0E6;
  }
}

// ---------------------------------------------------------------------------------------------
// Names and letters

char LeggiLetteraTipoDoc() {
  const InfoTipoDoc* info = TrovaTipo(DocAttivo.TipoDocAttivo);
  return info ? info->lettera : SegnalaTipoLettera(DocAttivo.TipoDocAttivo, 'P');
}

std::string LeggiPrefissoFileDoc() { return TestoTipo(&InfoTipoDoc::prefisso, "PR"); }
std::string LeggiCodiceTipoDoc() { return TestoTipo(&InfoTipoDoc::codice, "RisPre"); }
std::string LeggiCodiceChiaveTipo() { return TestoTipo(&InfoTipoDoc::chiave, "KeyPre"); }

std::string LeggiNomeBreveTipo() {
  if (TipoEffettivo(DocAttivo.TipoDocAttivo) == 4) return LeggiNomePreventivi();
  return TestoTipo(&InfoTipoDoc::nomeBreve, "Preventivi");
}

std::string LeggiNomeTipoDoc() {
  if (TipoEffettivo(DocAttivo.TipoDocAttivo) == 4) return LeggiNomePreventivi();
  return TestoTipo(&InfoTipoDoc::nome, "Preventivi");
}

std::string LeggiNomeTipoDocCompleto() {
  std::string nome = LeggiNomeTipoDoc();
  const TipoDocumento tipo = TipoEffettivo(DocAttivo.TipoDocAttivo);
  if (tipo == 1 || tipo == 5) {
    const int sottoTipo = TestataDoc.SottoTipo;
    // Every sub-type other than 3 and 11 reads as deferred, 0 included. The sub-type comes from
    // TestataDoc, so the header must already be that of the document being named: kind 1 with
    // sub-type 11 gives "Fatture di Vendita Immediata".
    nome += sottoTipo == 3 || sottoTipo == 11 ? " Immediata" : " Differita";
  }
  return nome;
}

std::string LeggiNomeDocumento(int sottoTipo) {
  switch (TipoEffettivo(DocAttivo.TipoDocAttivo)) {
    case 1: return "Fattura";
    case 2:
    case 6: return "Ddt";
    case 3:
    case 7: return "Ordine";
    case 4: return LeggiNomePreventivo();
    case 5:
      // Only purchase invoices look at sottoTipo, which here can also name an order or a delivery
      // note. It is the caller's argument, not the one in TestataDoc, so a document that is not
      // the current one can be named too.
      switch (sottoTipo) {
        case 0: return "Ordine";
        case 1: return "Ddt acquisto";
        case 2:
        case 10: return "Fattura Differita";
        case 3:
        case 11: return "Fattura Immediata";
        default: return "Fattura";
      }
    default: return SegnalaTipoTesto(DocAttivo.TipoDocAttivo, "Doc. di Acquisto");
  }
}

std::string LeggiNomeDocumentoReso() {
  switch (TipoEffettivo(DocAttivo.TipoDocAttivo)) {
    case 1:
    case 5: return "Nota di Credito";
    case 2:
    case 6: return "DdT di Reso";
    default: return {};
  }
}

std::string LeggiTitoloImportoIva(bool ivaCompresa) { return ivaCompresa ? "Importo iva c." : "Importo iva e."; }

std::string CreaSiglaEsportazione() {
  // Uses the kind as it stands, so the counter sale gives "EDX" and not the "ED1" of sales
  // invoices.
  return DocAttivo.TipoDocAttivo <= 9 ? "ED" + Cifre(DocAttivo.TipoDocAttivo) : std::string("EDX");
}

// ---------------------------------------------------------------------------------------------
// Numbering series

void AzzeraNomiBollettari() {
  for (RecBollettari& b : Bollettari)
    for (std::string& nome : b.NomiBollettari) nome.clear();
  // The row is found through the table of kinds. These names must stay the same as those in the
  // initialiser of Bollettari, or a reset would differ from a fresh start.
  RecBollettari& fatture = Bollettari[kTipi[1].indice];
  fatture.NomiBollettari[0] = "Fatture";
  fatture.NomiBollettari[1] = "Note di Credito";
  fatture.NomiBollettari[2] = "con Rit. d’Acconto";
}

void AzzeraSceltaBollettari() {
  for (RecBollettari& b : Bollettari) {
    b.BollettarioUnicoOk = false;
    b.BollettarioAttivo = 0;
    b.BollettarioPredefinito = 0;
  }
}

int LeggiIndiceTipoDoc() {
  const InfoTipoDoc* info = TrovaTipo(DocAttivo.TipoDocAttivo);
  return info ? info->indice : SegnalaTipoNumero(DocAttivo.TipoDocAttivo, 0);
}

int ImpostaBollettario(int n) {
  const int indice = LeggiIndiceTipoDoc();
  // n is stored unchecked; LeggiBollettario makes up for it on reading, so code that reads
  // BollettarioAttivo directly may meet a value outside 0 to 5.
  Bollettari[indice].BollettarioAttivo = n;
  return indice;
}

int LeggiBollettario() { return SerieValida(BollettariTipo().BollettarioAttivo); }

int LeggiBollettarioPredefinito() {
  const RecBollettari& b = BollettariTipo();
  // With a single series the stored default is ignored but not erased, so it counts again once the
  // flag is cleared.
  return b.BollettarioUnicoOk ? 0 : LimitaBollettario(b.BollettarioPredefinito);
}

bool BollettarioUnico() { return BollettariTipo().BollettarioUnicoOk; }

char CalcolaLetteraBollettario(int n) { return n >= 1 && n <= 5 ? static_cast<char>('A' + n) : 'A'; }

// Letters, file names and lock slots all follow the series as LeggiBollettario keeps it, so an
// out-of-range series never names one set of files under another set's lock.
char LeggiLetteraBollettario() { return CalcolaLetteraBollettario(LeggiBollettario()); }

int CalcolaIndiceBollettario(const std::string& testo) {
  char c = testo.empty() ? ' ' : testo[0];
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // The cast to unsigned char keeps bytes above 127 from turning negative, so they end at 5 and
  // not at 0. "c" gives 2, "z" gives 25 and is cut to 5, and an empty text, read as a space, gives
  // 32 - 65 = -33 and so 0.
  return LimitaBollettario(static_cast<unsigned char>(c) - 'A');
}

std::string NormalizzaLetteraBollettario(const std::string& testo) {
  return std::string(1, CalcolaLetteraBollettario(CalcolaIndiceBollettario(testo)));
}

std::string FormattaSuffissoBollettario() {
  const char lettera = LeggiLetteraBollettario();
  // Does not look at the single-series flag, unlike the two routines below: here only series A
  // stays silent.
  return lettera == 'A' ? std::string() : "/" + std::string(1, lettera);
}

std::string FormattaBollettarioMulti() {
  if (BollettarioUnico()) return {};
  // Series A is written out here, as "/A", while LeggiLetteraBollettarioMulti leaves it empty.
  return "/" + std::string(1, LeggiLetteraBollettario());
}

std::string LeggiLetteraBollettarioMulti() {
  if (BollettarioUnico() || LeggiBollettario() == 0) return {};
  return std::string(1, LeggiLetteraBollettario());
}

std::string LeggiNomeBollettario(int n) {
  // A series outside A to F is named as its letter says: A.
  const int serie = n >= 0 && n < NUM_BOLLETTARI ? n : 0;
  const std::string& nome = BollettariTipo().NomiBollettari[serie];
  return TestoVuoto(nome) ? std::string(1, CalcolaLetteraBollettario(serie)) : nome;
}

std::string FormattaNomeBollettarioDoc() {
  if (BollettarioUnico()) return {};
  return " (bollettario " + LeggiNomeBollettario(LeggiBollettario()) + ")";
}

// ---------------------------------------------------------------------------------------------
// Files and tables

std::string LeggiNumeroArchivioDoc() {
  // Asks for purchase rather than sales because the counter sale is in neither set: this way it
  // falls to the clients, like the sales invoices whose files it shares.
  const RecArchivio* archivio = DocumentoAcquisto() ? ArchFornitori : ArchClienti;
  // Before the descriptors exist the archive number is 0, as in a descriptor not yet loaded.
  return Cifre(archivio ? archivio->NUMARCH : 0);
}

std::string CreaNomeFileDoc(const std::string& estensione, bool gemello) {
  // Works on a copy, as the twin's name changes the extension: "TST" becomes "TS_", while the
  // shorter "DB" becomes "DB_".
  std::string est = estensione;
  if (gemello) {
    // An extension too short to have a third character still gets a twin of its own.
    if (est.size() >= 3)
      est[2] = '_';
    else
      est += '_';
  }
  // The series letter is present even for series A and for a single-series kind, unlike in
  // CreaNomeTabellaDoc. Changing either rule would make the program look for existing files under
  // other names.
  const std::string nome = LeggiPrefissoFileDoc() + FormattaAnnoBreve(DocAttivo.AnnoLavoro) +
                           std::string(1, LeggiLetteraBollettario()) + LeggiNumeroArchivioDoc() + "." + est;
  return UnisciPercorso(Cartelle.CartellaDocumenti, nome);
}

std::string FormattaSiglaFileDoc() {
  return "->" + LeggiPrefissoFileDoc() + FormattaAnnoBreve(DocAttivo.AnnoLavoro) + std::string(1, LeggiLetteraBollettario());
}

std::string CreaNomeFileSysDoc(TipoDocumento tipo) {
  const InfoTipoDoc* info = TrovaTipo(tipo);
  const std::string base = info ? std::string(info->fileSys) : SegnalaTipoTesto(tipo, "SysPre");
  // The base name follows the argument, but the letter comes from the current kind's series. For
  // the file of another kind under its own series, make that kind current first.
  return UnisciPercorso(Cartelle.CartellaDocumenti, base + std::string(1, LeggiLetteraBollettario()) + ".dat");
}

std::string CreaNomeDatiEmailDoc() { return PercorsoProgramma(LeggiCodiceTipoDoc() + "DatiEmail.dat"); }

std::string CreaNomeTabellaFasi() { return "Fasi_" + LeggiCodiceTipoDoc(); }

std::string CreaNomeTabellaDoc(int n) {
  // Series A adds no letter: table 3 of sales invoices is "RisFat03.tab" for series A and
  // "RisFat03B.tab" for series B.
  return LeggiCodiceTipoDoc() + FormattaInteroZero(n) + LeggiLetteraBollettarioMulti() + ".tab";
}

std::string UnisciNumeriTesto(const std::string& testo, int a, int b) { return Cifre(a) + testo + Cifre(b); }

std::string FormattaAnnoSerieNumero() {
  // The letter between the two numbers keeps year and progressive from running together: 2024,
  // series B, number 15 gives "2024B15". CreaChiaveDocumento builds the document's lock name on
  // this text, so its form must be the same at every station.
  return UnisciNumeriTesto(std::string(1, LeggiLetteraBollettario()), DocAttivo.AnnoLavoro, DocAttivo.NumDocAttivo);
}

std::string CreaChiaveDocumento() { return LeggiCodiceChiaveTipo() + FormattaAnnoSerieNumero(); }

std::string CreaNomeFileStampa(bool conSuffisso) {
  std::string nome = CopiaTesto(TestataDoc.NomeDocumento, 1, 20) + " " + FormattaDueCifre(DocAttivo.AnnoLavoro) + " " +
                     std::string(1, LeggiLetteraBollettario()) + " " + AllineaDestraMinimo(LeggiNumeroDocumento(), 5);
  if (conSuffisso) nome += "-B";
  nome += " " + TestataDoc.NomeDestinatario;
  // A client's accented name keeps its letters, plain, in the file's name (the mail's attachment).
  return PulisciNomeFile(SenzaAccenti(nome));
}

// ---------------------------------------------------------------------------------------------
// Locks

int CalcolaSlotDocumenti() {
  // The second "+ 3" and "% 3" keep the result within 0 to 2 for a negative year too, as % in C++
  // takes the sign of the dividend.
  const int annoMod3 = ((DocAttivo.AnnoLavoro % 3) + 3) % 3;
  // Sales invoices of 2024 in series B: 70 + 3 * 1 + 2 = 75. Years three apart share a slot, so
  // 2021 and 2024 of one series also wait for each other. The 18 slots of a kind are enough only
  // because LeggiBollettario stays within 0 to 5.
  return BaseBlocco() + 3 * LeggiBollettario() + annoMod3;
}

bool BloccaDocumentiLettura() {
  // False means the caller may go on, so single-user work passes straight through.
  if (!Rete.MultiUtenteOk) return false;
  return BloccaArchivio(CalcolaSlotDocumenti(), true);
}

namespace qoglFatt {
namespace {
// The sets whose write lock this process took outside a posting, each with the hold that keeps the
// copies of the data folder out (IniziaSalvataggioDocumento): let go with the set.
std::vector<int> setConSalvataggio;
}  // namespace
}  // namespace qoglFatt

bool BloccaDocumentiScrittura() {
  if (!Rete.MultiUtenteOk) return false;
  const int slot = CalcolaSlotDocumenti();
  // A save inside a posting reaches the files only at its commit: the set stays ours until then,
  // and the posting's journal records it, so that the undo frees it should this process die.
  if (RegistrazioneInCorso()) return BloccaArchivioFinoAFineRegistrazione(slot);
  // Outside a posting the writes reach the files one by one: no backup or restore takes the files
  // until the last of them (the hold comes before the set's lock, as everywhere).
  bool tenuto = false;
  // True means refused, as with BloccaArchivio: without the hold the set's lock is not even tried.
  if (!IniziaSalvataggioDocumento(tenuto)) return true;
  if (BloccaArchivio(slot, false)) {
    // The set is taken, so the hold just begun is ended at once; left standing, it would keep
    // backups out with no write under way.
    if (tenuto) FinisciSalvataggioDocumento();
    return true;
  }
  // Recorded only when this call took a hold, so that SbloccaDocumenti ends one hold for each one
  // begun.
  if (tenuto) qoglFatt::setConSalvataggio.push_back(slot);
  return false;
}

void SbloccaDocumenti() {
  if (!Rete.MultiUtenteOk) return;
  // The slot is worked out again from the current context, not remembered from the locking. Kind,
  // year mod 3 and series must be the same as then, or another set's lock is released and this one
  // stays held.
  const int slot = CalcolaSlotDocumenti();
  SbloccaArchivio(slot, false, false);
  std::vector<int>& v = qoglFatt::setConSalvataggio;
  // Searched from the end, so the latest hold on the slot goes first. The hold ends after the
  // set's lock is released, the reverse of the order in which they were taken.
  if (const auto it = std::find(v.rbegin(), v.rend(), slot); it != v.rend()) {
    // Converts the reverse iterator to the forward one of the same element: base() alone points
    // one place further on. With {70, 100, 70} and slot 70 the last 70 is erased.
    v.erase(std::next(it).base());
    FinisciSalvataggioDocumento();
  }
}

void SbloccaDocumentiSe(bool bloccato) {
  if (bloccato && Rete.MultiUtenteOk) SbloccaDocumenti();
}

// The key is kept in the object, so the destructor frees the same lock even if the current
// document has changed meanwhile.
TBloccoDocumento::TBloccoDocumento() : chiave_(CreaChiaveDocumento()) {
  // Leaves preso_ true and nostro_ false: the caller may work, and the destructor leaves the lock
  // to whoever took it.
  if (FileBloccatoQui(chiave_)) return;
  preso_ = nostro_ = BloccaFileArchivio(chiave_, "Documenti");
}

TBloccoDocumento::~TBloccoDocumento() {
  if (nostro_) SbloccaFileArchivio(chiave_);
}

// ---------------------------------------------------------------------------------------------
// The header read by kind

std::string FormattaNumeroZero(int n) { return n == 0 ? std::string() : ConvertiInteroZero(n); }

std::string LeggiNumeroDocumento() { return LeggiNumeroDocumento(TestataDoc); }

std::string LeggiNumeroDocumento(const RecTestataDoc& t) {
  if (ParametriDocumento.NumeroAlfanumerico) return t.NumeroDocTesto;
  return FormattaNumeroZero(t.NumeroDoc);
}

std::string LeggiNumeroEmesso() { return LeggiNumeroEmesso(TestataDoc); }

std::string SuffissoNumeroEmesso() {
  // A typed alphanumeric number is issued as the user wrote it.
  const std::string serie = LeggiLetteraBollettarioMulti();
  if (ParametriDocumento.NumeroAlfanumerico || serie.empty()) return {};
  return "/" + serie;
}

std::string LeggiNumeroEmesso(const RecTestataDoc& t) {
  const std::string serie = SuffissoNumeroEmesso();
  if (serie.empty()) return LeggiNumeroDocumento(t);
  // The digits carry no leading zero here, unlike in LeggiNumeroDocumento: number 1 is "01" in
  // series A and "1/B" in series B. The letter is that of the current series, not one read from t.
  return std::to_string(t.NumeroDoc) + serie;
}

std::string FormattaNumeroCompleto() {
  const std::string numero = LeggiNumeroDocumento();
  const int progressivo = TestataDoc.Progressivo;
  const std::string serie = LeggiBollettario() > 0 ? std::string(1, LeggiLetteraBollettario()) : std::string();
  std::string parentesi;
  // The progressive is shown only when it differs from the document's number. Number 7 with
  // progressive 12 in series B gives "07 [B12]"; with progressive 7 it gives "07 [B]", and in
  // series A just "07".
  if (progressivo > 0 && progressivo != TestataDoc.NumeroDoc)
    parentesi = "[" + serie + Cifre(progressivo) + "]";
  else if (!serie.empty())
    parentesi = "[" + serie + "]";
  std::string testo;
  // Keeps the text within 15 characters: the space goes first, when number and bracket fill all
  // 15, and then the whole bracket, never part of the number.
  if (parentesi.empty())
    testo = numero;
  else if (numero.size() + parentesi.size() < 15)
    testo = numero + " " + parentesi;
  else if (numero.size() + parentesi.size() == 15)
    testo = numero + parentesi;
  else
    testo = numero;
  return TogliSpazi(testo);
}

std::string ConAltraNumerazione(const std::function<std::string()>& f) {
  const bool era = ParametriDocumento.NumeroAlfanumerico;
  // f sees the change only if it reads ParametriDocumento while it runs; a text worked out
  // beforehand would not change. The flag is global, so it is put back on both ways out, an
  // exception included.
  ParametriDocumento.NumeroAlfanumerico = !era;
  std::string r;
  try {
    r = f();
  } catch (...) {
    ParametriDocumento.NumeroAlfanumerico = era;
    throw;
  }
  ParametriDocumento.NumeroAlfanumerico = era;
  return r;
}

std::vector<std::string> RiferimentiRegistrazioneDoc() {
  // The text of the numbering in force comes first, and the other is added only if different, so a
  // caller going through the list does not handle the same reference twice.
  std::vector<std::string> v = {FormattaNumeroCompleto()};
  const std::string altro = ConAltraNumerazione([] { return FormattaNumeroCompleto(); });
  if (altro != v.front()) v.push_back(altro);
  return v;
}

std::string FormattaRiferimentoDoc(const std::string& nomeTipo, const std::string& numero, const std::string& data) {
  std::string n = numero;
  // Pads a lone digit, which a typed alphanumeric number may be; longer texts stay as they are.
  // "Fattura", "7" and "03/02/2024" in series B give "F.07/B di 03/02/2024 ", with the closing
  // space as part of the text.
  if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') n = "0" + n;
  return CopiaTesto(nomeTipo, 1, 1) + "." + n + FormattaSuffissoBollettario() + " di " + data + " ";
}

std::string RiferimentoPrimaNota(const RecTestataDoc& t) {
  // The series suffix added inside comes from the current context and not from t, so posting and
  // undo must run under the same series to build the same text.
  return FormattaRiferimentoDoc(t.NomeDocumento, LeggiNumeroDocumento(t), t.NomeDestinatario);
}

std::string RiferimentoPrimaNota() { return RiferimentoPrimaNota(TestataDoc); }

const char* const InizioMovimentoCliente = "Ns ";
const char* const InizioMovimentoFornitore = "V/s ";

std::string DescrizioneMovimentoCliente(const std::string& nomeDocumento, bool notaCredito) {
  // The cut at 23 leaves 20 characters for the name after "Ns ". The cut falls at the end, so the
  // opening that marks a customer's movement is kept.
  if (!TestoVuoto(nomeDocumento)) return (InizioMovimentoCliente + TogliSpazi(nomeDocumento)).substr(0, 23);
  return notaCredito ? "Ns Nota di Credito" : "Ns Fattura";
}

std::array<double, 3> ImportiPrimaNotaVendita(const RecTestataDoc& t) {
  const double segno = t.NotaCredito != 0 ? -1 : 1;
  // The withheld amount is added back to the document's total. With total 1020, withholding 200
  // and VAT 220 the result is 1000, 220 and 1220, all three negative for a credit note.
  const double totale = (t.TotaleDocumento + t.ImportoRitenuta) * segno;
  const double iva = t.TotaleIva * segno;
  // The taxable amount is worked out as a difference and not read from the header, so the first
  // two amounts make up the third.
  return {totale - iva, iva, totale};
}

int ContaDomandeTestata() { return ParametriDocumento.DoppiaLunghezza ? 30 : 33; }

int ContaDomandeDefinite() {
  // Goes down from the last question, so gaps below the result still count: titles at 1, 2 and 5
  // give 5. Questions are numbered from 1 and the array from 0.
  for (int n = ContaDomandeTestata(); n >= 1; --n)
    if (TestoNonVuoto(ParametriDocumento.DatiTestataDoc[n - 1].DidascaliaDato)) return n;
  return 0;
}

void AzzeraStatoDocumenti() {
  qoglFatt::setConSalvataggio.clear();
  DocAttivo = RecDocAttivo{};
  // Brings back the shipped invoice names as well as clearing the others, so the state matches the
  // initialiser of Bollettari; AzzeraSceltaBollettari resets the remaining fields of each row.
  AzzeraNomiBollettari();
  AzzeraSceltaBollettari();
  ParametriDocumento = RecParametriDocumento{};
  AzzeraStatoTestata();
}
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoDocumenti);
