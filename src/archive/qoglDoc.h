#pragma once
// Reading, saving and numbering documents: the only road by which a document reaches or leaves
// its files (layouts in qoDocFile.h). The current document is TipoDocAttivo, its current series
// and AnnoLavoro (the file set), NumDocAttivo (its progressive, the record of its key), ChiaveDoc,
// TestataDoc and ListaRigheDoc.
//
// Main and twin sets grow independently, so one document's record numbers differ between them.
// ChiaveDoc always holds the key of the MAIN set: the save writes the twin through a key of its
// own (the twin's key record, or a cleared one that appends), and a read that falls back on the
// twin leaves the main set's record numbers in ChiaveDoc. Saving twice without a read in
// between therefore rewrites the same main records.
//
// Locks: reads hold the set's lock slot shared, saves hold it exclusive across main and twin
// writes; in single-user use no lock is taken. A new document is never written over a used key:
// the save moves it to the next free number and says so.
#include <cstdint>
#include <string>

#include "archive/qoDocFile.h"

// Counters of the checks (ControllaDocumentiTipo) and of the reads.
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
void LeggiRecordChiave(bool blocca, bool gemello);
void LeggiRecordTestata(bool blocca, bool gemello);
// Builds the line list from the key's chain; errore is empty when the chain is sound. A chain
// that runs into another document's line is cut there, in the file too.
void LeggiRigheDocumento(bool svuota, bool blocca, bool messaggio, std::string& errore, bool gemello);

// Saving
// Key, header and lines to the main set, then to the twin set, under the exclusive lock. False,
// with "Nel salvataggio del documento N." + number, when the lock cannot be taken; false too when
// a file of the main set could not be opened or created or a record not written (reported by the
// I/O checks), and the twin set is then left alone.
bool SalvaDocumento(bool nuovo);
// Header and key only, main set.
bool SalvaTestataDocumento();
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
// Raises ".NID" to NumDocAttivo when that is not below the next number; never lowers it.
void AggiornaUltimoNumero();
int32_t CalcolaNumeroProposto(int32_t n, bool modifica);
// Moves NumDocAttivo forward past used keys; true when it did not change. Shows "Documento
// esistente. E' stato modificato il numero del nuovo documento da X a Y" when it moved.
bool CercaNumeroLibero(bool blocca);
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
