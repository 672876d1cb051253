#pragma once
// The record file of an archive, NAME.A1R in the archives folder: fixed-size records
// (RecAnagrafica) whose size the archive's record-size code TP_ARC gives.
//
// The layout read and written is the one stored in NAME.A1K at the first open, under the
// archive's lock. When another station's structure step changed it since this descriptor was
// loaded, the record texts handed out and taken in stay in the descriptor's layout: each field
// is carried by its name to and from the stored one (a stored field the descriptor lacks keeps
// its value; a field the step deleted reads blank), and the elements find their records again by
// their codes. No record is ever written in a layout that is not the stored one.
//
// Record: internal code (int32 at 0), status at 4 ("R" valid, "A" deleted), then the record text
// in pieces of at most 254 characters, each a length byte followed by its capacity. Deleted
// records keep their place, code and text until the archive is compacted.
//
// The file's size is a whole number of records. One that is not (a wrong record-size code in the
// structure, a cut copy) is reported at an open for writing ("Archivio NAME.A1R danneggiato: ...")
// and only read: appends give -1, rewrites and deletions throw EInOutError (5).
//
// The file is opened with a nesting count (NUM_APRI): the first open takes the archive's slot of
// the multi-user lock file, the last close releases it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "archive/qoglArch.h"

// The highest internal code handed out; from it on new elements take the lowest free code.
constexpr int32_t CodiceInternoMassimo = 99999999;

// Record size of a record-size code, 0 for a code that is not one of the 17.
int DimensioneRecordArchivio(int codice);
// Characters of record text a record of the code holds, 0 for a code that is not valid.
int CapacitaTestoArchivio(int codice);
bool CodiceRecordValido(int codice);
// One record as stored (a valid record-size code), and the record text of stored bytes.
std::string CodificaRecordArchivio(int codiceFormato, int32_t codice, char stato, const std::string& testo);
std::string TestoRecordArchivio(int codiceFormato, const std::string& record);

// Opens the record file for reading and writing (true when open, already or now).
bool ApriArchivio(RecArchivio* archivio, bool mostraErrore, bool lettura);
// Ends one open; the last closes the file and releases the lock.
bool CHIUDI_ARC_REC(RecArchivio* archivio);
// Creates nome + ".A1R" empty with the record size of codice: left open (NUM_APRI 1) without
// chiudi, else created under a read lock and closed. False when it could not be created.
bool CreaFileArchivio(RecArchivio* archivio, const std::string& nome, int codice, bool chiudi);

// Number of records of the open file.
int32_t ContaRecordArchivio(RecArchivio* archivio);
// Appends a valid record to the open file and returns its number. With alzaCodice, a code not
// above the last record's is raised to that code + 1 (codice gives back the code written); when
// that would pass CodiceInternoMassimo (a damaged last record) nothing is written and the result
// is -1.
int32_t AccodaAnagrafica(RecArchivio* archivio, const std::string& testo, int32_t& codice, bool alzaCodice);
// Opens for writing, appends (raising the code in multi-user use), closes: the new record number,
// or -1 when the file could not be opened or the code could not be raised.
int32_t AggiungiAnagrafica(RecArchivio* archivio, const std::string& testo, int32_t& codice);
// Rewrites record numRec as a valid record; with codiceMemorizzato the record keeps the code it
// has. Nothing for a negative numRec.
void AggiornaAnagrafica(RecArchivio* archivio, int32_t numRec, const std::string& testo, int32_t codice,
                        bool codiceMemorizzato);
// Marks record numRec deleted.
void CancellaAnagrafica(RecArchivio* archivio, int32_t numRec);
// Opens for writing, marks the element's record deleted, closes; false when not opened. The
// element stays in the list.
bool CancellaElemento(RecArchivio* archivio, ELEM* elem);
// The record text of record numRec whatever its status; empty for a negative numRec.
void LeggiAnagrafica(RecArchivio* archivio, int32_t numRec, std::string& testo);
// The whole record numRec: false past the end of the file.
bool LeggiRecordAnagrafica(RecArchivio* archivio, int32_t numRec, int32_t& codice, char& stato, std::string& testo);
// The element's own record in the open file: the one at its record number when it holds the
// element's code as a valid record, else the valid record of that code (the records were rebuilt
// by a structure step or compacted since the list was loaded), whose number the element then
// takes. False, the record number -1, when the file holds no valid record of the element.
bool TrovaRecordElemento(RecArchivio* archivio, ELEM* elem);
// The record text of the element's own record (TrovaRecordElemento); false and 2040 blanks when
// it has none.
bool LeggiRecordElemento(RecArchivio* archivio, ELEM* elem, std::string& testo);
// Every element of the list takes the record number of its code in the open file (-1: none).
void RitrovaRecordElementi(RecArchivio* archivio);
// The element's current text: in memory in single-user use, re-read from its record in
// multi-user use; 2040 blanks for nil or when the file could not be opened.
void RileggiTestoElemento(RecArchivio* archivio, ELEM* elem, std::string& testo);
// Reads the open record file from its first record to its end in one sequential pass, in blocks of
// about 256 KiB read into one buffer that stays in the processor's cache (a mapping of the whole
// file costs more: its pages are faulted in and torn down on every load). Each call decodes the
// next record into the caller's buffers (their storage is reused). False at the end; a read error
// throws EInOutError.
class TLettoreArchivio {
 public:
  explicit TLettoreArchivio(RecArchivio* archivio);
  ~TLettoreArchivio();
  TLettoreArchivio(const TLettoreArchivio&) = delete;
  TLettoreArchivio& operator=(const TLettoreArchivio&) = delete;
  // The next record's code and status; its text is then decoded by Testo, and only when wanted
  // (a deleted record's never is).
  bool Prossimo(int32_t& codice, char& stato);
  // The text of the record the last Prossimo gave, decoded straight into testo without its
  // trailing blanks (readers of an element's text see blanks past its end).
  void Testo(std::string& testo) const;
  bool Prossimo(int32_t& codice, char& stato, std::string& testo);
  int32_t Letti() const { return static_cast<int32_t>(prossimo_); }  // records handed out so far

 private:
  bool Riempi();  // the next block from prossimo_ on; false at the end

  RecArchivio* a_;
  int dimensione_ = 0, pezziPieni_ = 0, coda_ = 0;
  std::string blocco_;
  int64_t inizioBlocco_ = 0, nelBlocco_ = 0, prossimo_ = 0;
  const unsigned char* corrente_ = nullptr;  // the record the last Prossimo gave
};

// The internal code for a new element. Never a code that still holds data of an element that no
// longer exists (a statement, a personalised price list, notes, a goods destinations table: all
// kept per code and left in place at a deletion, and outliving its record once the archive is
// rewritten or sorted), so a new element never opens on them.
int32_t CalcolaCodiceInterno(RecArchivio* archivio);
// Calls f with each internal code from 1 to limite that holds such data (a code may come more
// than once). The files are read as found, bounded.
void PercorriCodiciConDati(const RecArchivio* archivio, int32_t limite, const std::function<void(int32_t)>& f);
