#pragma once
// Reading, saving and numbering documents: the only road by which a document reaches or leaves
// its files (layouts in qoDocFile.h). The current document is TipoDocAttivo, its current series
// and AnnoLavoro (the file set), NumDocAttivo (its progressive, the record of its key), ChiaveDoc,
// TestataDoc and ListaRigheDoc.
//
// HOW A SAVE STAYS WHOLE
//
// Write order. A save never writes over a record that a key points to. In each set it
//   1. appends the lines at the end of ".DTT" as one block, already chained (record b, b+1, ...);
//      lines that equal, field for field, the chain the key points to are not written again: the
//      new header points at that chain;
//   2. appends the header at the end of ".TST", with its completeness mark (below);
//   3. writes the key, one 33-byte record at the document's number: this is the commit. Before it
//      the key still points at the old header and lines, which nothing has touched; after it, at
//      the new ones, which are already whole.
// The main set is written and committed first, the twin set after it, so at any moment at most
// one of the two sets is being written and the other holds a whole document (old or new). A save
// that fails in the main set (full disk, file that cannot be made) writes no key there and leaves
// the twin alone; what it appended is cut off again. Appends start after any cut-short last record,
// which therefore stays where its key expects it. Records no key points to any more stay in the
// files unreferenced, as they always did; a new document never takes a number whose key is in use,
// cut short, or (past the end of the main key file) used in the twin.
//
// Completeness mark. The 71 bytes at 2906 of a header, zeros in the original format, carry:
//   2906 "QDC1"   2910 i32 first line record   2914 i32 number of lines
//   2918 u32 CRC-32 of the lines' 183 stored bytes, in chain order
//   2922 u32 CRC-32 of the whole header record with these four bytes as zeros
//   2926 u32 the document's identity (RecTestataDoc::IdentitaDoc; 0 not known), then zeros
// A document is whole when its key is used, its header record lies whole in ".TST" and carries
// the key's progressive at 2977, its chain of lines reads without meeting another document, and,
// when the header has the mark, header CRC, first line, number of lines and their CRC all agree.
// A header without the mark (written by the original program) is judged by the first three only.
// A key torn by a kill (new header record, old first line) thus fails the mark.
//
// Recovery. A read takes the main set when its document is whole (or its key is free). Otherwise
// it reads the twin: a whole twin document is the document, and is written back to the main set by
// the same appends and key write. A free key in the main set is a free number (a cancellation wrote
// it), but a key missing past the end of the main key file, or cut short there, is lost, and the
// twin's is used. When neither set holds it whole, the read says so ("Nella lettura del documento
// N." for a header, "Nella lettura del dettaglio del documento N. " for lines); a damaged header
// makes the read fail, so no caller saves a blank header over it. The integrity check
// (ControllaDocumentiTipo) reads every number from both sets, rewrites the twin from a whole main
// document that differs from it, rewrites the main set from a whole twin, and lists what it could
// not mend.
//
// Promises. After a kill at any point: each set holds the old or the new document, and the read
// gives the whole old or the whole new one. A full disk: the save says "Impossibile salvare il
// documento N. ..." with the reason, writes no key, so a new number stays free; after space is
// freed the next save works. A power cut: the main set's appended lines and header are forced to
// the disk before its key is written, so the key never reaches the disk ahead of them; the twin's
// and the key's own writes are not forced, so the last save may be lost and a twin may need the
// check, and a key torn in the disk's sectors reads as damaged (the mark), never as a mixture.
// ".DAT" / ".DA_" are rewritten in place unsynced: a cut write only lowers the count they hold.
//
// Main and twin sets grow independently, so one document's record numbers differ between them.
// ChiaveDoc always holds the key of the MAIN set: the save writes the twin through a key of its
// own, and a read that falls back on the twin leaves the main set's record numbers in ChiaveDoc.
//
// Lost keys. A save whose number lies past the end of its key file (the file was lost or cut)
// fills the numbers in between: a number the other set holds a used key for gets that key without
// its record numbers (it reads as damaged, so the read takes the other set's document and writes
// it back); a number whose header is whole in this set and that was given (the last number of
// either set reaches it) gets its key rebuilt from its newest header; only the rest become free.
// A new document never takes either kind of number. A header whose save was stopped before its
// key, past the last number, is no document.
//
// Numbers. The last number in ".NID" is a progressive number: above NumeroDocMassimo it is damaged,
// said so with the file's name and not used (the keys give the number instead). A key is never
// written more than BucoChiaviMassimo numbers past the end of the key file: such a save is refused.
//
// Locks: reads hold the set's lock slot shared, saves hold it exclusive across main and twin
// writes; in single-user use no lock is taken. A new document is never written over a used key:
// the save moves it to the next free number and says so.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "archive/qoDocFile.h"

struct RecTestataDoc;

// Counters of the checks (ControllaDocumentiTipo) and of the reads.
// The highest progressive number: record numbers of 99999999 mean none.
constexpr int32_t NumeroDocMassimo = 99999998;
// The most free keys a save writes to reach its number past the end of the key file.
constexpr int32_t BucoChiaviMassimo = 100000;

struct RecControlliDoc {
  int32_t DocumentiLetti = 0;   // line reads that opened the lines file
  int32_t ErroriDettaglio = 0;  // broken line chains found by the check
  int32_t ErroriTestata = 0;    // key/header mismatches found by the check
  std::string Etichetta;        // the caller's label of the progress text
  std::string Riepilogo;        // per year: " - " + kind + " " + year + "/" + series + "(read) "
};
extern RecControlliDoc ControlliDoc;

// Reading
// Key, header and lines of NumDocAttivo; falls back on (and repairs from) the twin. False, with
// "Nella lettura del documento N." + number, when the lock cannot be taken.
bool LeggiDocumento();
// Key and header only, main set.
bool LeggiTestataDocumento();
// Whether NumDocAttivo's document stands whole: whole in the main set and the same in the twin, or
// free in both. Otherwise false, with what is wrong in the words of the integrity check's list
// (a header that is missing or not the key's, a line chain cut or not the header's, a twin that
// differs or lacks it). Nothing is mended; key, header and lines are left as the main set gives
// them. Under the set's shared lock: when another station holds the set, false with occupato set
// (when given) and nothing looked at.
bool DocumentoIntegro(std::string& difetto, bool* occupato = nullptr);
void LeggiRecordChiave(bool blocca, bool gemello);
void LeggiRecordTestata(bool blocca, bool gemello);
// The header of ChiaveDoc with only the fields the analyses over many documents read
// (kCampiTestataAnalisi), for the passes that total headers: decoding the whole 2,982-byte record
// was most of their time. TestataDoc is left alone. The header given back has the other fields as
// AzzeraTestata leaves them; a record that cannot be read gives the cleared header a whole read
// leaves. It holds until the next call.
const RecTestataDoc& LeggiRecordTestataAnalisi(bool gemello);
// Builds the line list from the key's chain; errore is empty when the chain is sound. A chain
// that runs into another document's line is cut there, in the file too.
void LeggiRigheDocumento(bool svuota, bool blocca, bool messaggio, std::string& errore, bool gemello);

// One pass over many documents (analyses, summaries, lists): while one lives, LeggiRecordTestata
// and LeggiRigheDocumento keep each file they open to the end of the pass and read its records
// in blocks of consecutive records (several kept per file), instead of an open and a read per
// document. A write of a document set through this unit updates the blocks it reaches; a kept
// file changed by anyone else (its size or times moved on the disk) loses its blocks at its next
// read. Inside a posting the saves keep their files open too (a transfer batch saves and marks
// many documents in the same few files); a file kept from before a posting began or ended, a part
// of it was dropped or a name was changed in it is opened again by its name. Passes nest.
//
// A pass of an analysis (Controllo::AIntervalli), which only reads while it lives, looks at its
// kept files for another station's change at most once every kIntervalloControlloUs: a save made
// meanwhile shows within that time. Every other pass (and every pass inside a posting) looks at
// each use.
class TPassataDocumenti {
 public:
  enum class Controllo { OgniUso, AIntervalli };
  static constexpr int64_t kIntervalloControlloUs = 10000;
  explicit TPassataDocumenti(Controllo c = Controllo::OgniUso);
  ~TPassataDocumenti();
  TPassataDocumenti(const TPassataDocumenti&) = delete;
  TPassataDocumenti& operator=(const TPassataDocumenti&) = delete;

 private:
  Controllo controllo_;
};

// While one lives, the memory of a pass's blocks is kept when the pass ends, for the next pass (a
// transfer's batches are a pass each, over the same files): memory never touched costs a page
// fault and the clearing of the page at its first use, which on a virtual machine costs more than
// reading the block into it. Given back when the last one goes, once no pass is open.
class TMemoriaPassate {
 public:
  TMemoriaPassate();
  ~TMemoriaPassate();
  TMemoriaPassate(const TMemoriaPassate&) = delete;
  TMemoriaPassate& operator=(const TMemoriaPassate&) = delete;
};

// Saving
// Key, header and lines to the main set, then to the twin set, under the exclusive lock. False,
// with "Nel salvataggio del documento N." + number, when the lock cannot be taken; false too when
// a file of the main set could not be opened or created or a record not written (reported by the
// I/O checks), and the twin set is then left alone.
bool SalvaDocumento(bool nuovo);
// Header and key only, main set.
bool SalvaTestataDocumento();
// Headers of several documents of the current set rewritten over the lines each already holds
// (the marks a transfer puts on its sources): modifica changes each one's key and header as read
// from the main set. The same write order as a save, one pass per file: the new headers appended to
// ".TST" in one block and forced to the disk once, then the keys, each the commit of its own
// document, one by one; then the twin likewise (unforced). A kill leaves each document with its
// whole old or whole new header. A number whose key is free, or whose header is not whole, is
// left alone. False, with "Impossibile salvare il documento N." + number + the reason, when the
// main set could not be written (the keys not yet written keep their old headers); false too,
// with "Nel salvataggio del documento N.", when the lock cannot be taken. NumDocAttivo, ChiaveDoc
// and TestataDoc are kept.
bool SalvaTestateDocumenti(const std::vector<int32_t>& numeri,
                           const std::function<void(RecChiaveDoc&, RecTestataDoc&)>& modifica);
// The three writers on ChiaveDoc (gemello: the twin set, through the twin's own key).
void ScriviTestataDocumento(bool nuovo, bool blocca, bool gemello);
bool ScriviRigheDocumento(bool nuovo, bool blocca, bool gemello);  // true when lines changed
void ScriviChiaveDocumento(bool nuovo, bool blocca, bool gemello);
void ScriviStatisticheRighe();

// Numbers
// NumDocAttivo := last number + 1. Without a readable ".NID" the number follows the highest used
// key (logged) and the result is false. False with NumDocAttivo unchanged when the lock fails.
bool LeggiProssimoNumero();
void ScriviUltimoNumero();
// For a caller that holds the set's write lock (a deletion of the series' last documents, inside
// its posting): the last number becomes `nuovo` when the file holds `fine`; true when written.
bool AbbassaUltimoNumero(int32_t fine, int32_t nuovo);
// Raises ".NID" to NumDocAttivo when that is not below the next number; never lowers it.
void AggiornaUltimoNumero();
int32_t CalcolaNumeroProposto(int32_t n, bool modifica);
// Moves NumDocAttivo forward past used keys; true when it did not change. Shows "Documento
// esistente. E' stato modificato il numero del nuovo documento da X a Y" when it moved.
bool CercaNumeroLibero(bool blocca, bool avvisa = true);
void LeggiContaRighe(int32_t& n, bool gemello);
void ScriviContaRighe(int32_t n, bool gemello);

// Searching, checking, logging
int32_t CercaDocumentoDoppio(int32_t destinatario, int32_t progressivo, int giorno, const std::string& numeroTesto,
                             int mese, int anno);
// Checks every set of the kind over the years, each under its shared lock; errori is set when a
// mismatch or a broken chain was found, and when a set that exists could not be checked (lock
// refused, key or line file that cannot be opened or read); each is a line of the archive error
// list. Counters and summary in ControlliDoc.
void ControllaDocumentiTipo(uint32_t tipo, int32_t primoAnno, int32_t ultimoAnno, bool& errori);
void RegistraLogDocumento(const std::string& testo);

// The date of the running program file in the short date format, empty when not found.
void LeggiDataProgramma(std::string& testo);

// Key, counters and line list back to the start (tests).
void AzzeraStatoDocumentiFile();
