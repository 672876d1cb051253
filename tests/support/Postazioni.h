#pragma once
// Stations on one data folder: this process and the children it starts share the folder in
// network use, each child with its own station number, and tell each other where they are by
// marks (files that appear).
#include <sys/types.h>

#include <functional>
#include <string>

#include "archive/qoglArch.h"

namespace qortest {

// Network use for this process as station `questa` of `postazioni` (none of them the first: no
// station is offered to unlock another's archives), with the lock file and the named-lock list
// made anew. False when the lock file cannot be made.
bool ApriRete(int questa = 3, int postazioni = 3);
// Network use off again.
void ChiudiRete();
// A child process as station `numero` running corpo (its result is the child's exit code).
pid_t AvviaPostazione(int numero, const std::function<int()>& corpo);
// Writes the mark `file` for the other stations to see.
void Segnala(const std::string& file);
// Waits up to 10 seconds for the mark another station writes; false when it never came.
bool AttendiSegnale(const std::string& file);

// A station (number `numero`) holding the named lock `nome` as a window that keeps its file does:
// `aperta` is written once it holds it, and it lets go when the mark `attende` appears (the other
// station's busy question came: RispondiOccupato writes it). Its result: 0 when it held the lock
// and saw the question, 1 when no question came within 10 seconds, 2 when it could not take it.
// Returns once the lock is held (the child's pid), or -1 when it never was.
pid_t TieniFile(const std::string& nome, const std::string& aperta, const std::string& attende, int numero = 1);

// A station (number `numero`) holding a lock for as long as the object lives, as a window left open
// keeps it: a child process that lives meanwhile (a lock of a run that ended is taken back by the
// next station that finds it). prendi takes it (false when it could not); lascia, run once the
// object goes or Lascia is called, lets it go as the window's close does; then the child ends.
class TTenuto {
 public:
  TTenuto(int numero, const std::function<bool()>& prendi, const std::function<void()>& lascia);
  ~TTenuto() { Lascia(); }
  TTenuto(const TTenuto&) = delete;
  TTenuto& operator=(const TTenuto&) = delete;
  bool Preso() const { return preso_; }  // the child holds it
  // Lets go now; the child's result: 0 when it had held the lock.
  int Lascia();

 private:
  pid_t figlio_ = -1;
  int fine_ = -1;  // closed, the child lets go
  bool preso_ = false;
  int esito_ = -1;
};

// The named lock `nome`, held so.
class TNomeTenuto : public TTenuto {
 public:
  TNomeTenuto(const std::string& nome, int numero, const std::string& etichetta = "Documenti");
};

// The named lock `nome` taken and let go as the previous version of the program does: under the
// same guard, its holder recorded in "MultiNf.Chi" (the "+" line before the append, its line and
// the list's state after it) by a run of its own, but no run's file in "MultiNf.Corse", which that
// version does not keep. In the calling process (a station's child).
bool PrendiComeVersionePrecedente(const std::string& nome);
void LasciaComeVersionePrecedente(const std::string& nome);

// An element window of an earlier version at station `numero` (a child process): it reads the
// record of `elem` from `archivio`, takes the record's name `nome` with prendi (by default as the
// previous version does) and writes the mark "aperta" in `cartella`; once the mark "chiesto" appears
// there, it saves the record whole as it read it but for `valore` in the predefined field `campo`,
// lets the name go with lascia and writes the mark "salvato". Its result: 0 saved, 1 no "chiesto"
// within 10 seconds, 2 the archive not opened, 3 the name not taken. Returns once the window is
// open (the child's pid), or -1 when it never was.
pid_t FinestraVersionePrecedente(RecArchivio* archivio, ELEM* elem, const std::string& nome, int campo,
                                 const std::string& valore, const std::string& cartella, int numero = 2,
                                 const std::function<bool(const std::string&)>& prendi = PrendiComeVersionePrecedente,
                                 const std::function<void(const std::string&)>& lascia = LasciaComeVersionePrecedente);
// The question box of a posting that meets such a window: the busy question writes the mark
// "chiesto" in `cartella` and is answered `si` ("Sì" once the mark "salvato" came); every other
// question is answered "Sì".
void RispondiFinestraPrecedente(const std::string& cartella, bool si);

// The slot `slot` of the lock file, held so for writing (or reading); its release tells the other
// stations of a write, as a window's save does. Not while this process has a posting open.
class TSlotTenuto : public TTenuto {
 public:
  TSlotTenuto(int slot, int numero, bool lettura = false);
};

}  // namespace qortest
