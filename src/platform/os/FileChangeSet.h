#pragma once
// The changes of an open posting, kept aside until it commits (as a database keeps its changed
// pages): while a journal records (FileJournal.h), the file layer leaves the files on the disk as
// they are and every change (bytes written in place, appends, cuts, files made, emptied, renamed,
// linked, removed) lands here, where every read of this process through the file layer sees it,
// whatever descriptor or spelling reaches the file. At the commit the journal first gets, and
// forces to the disk, what the disk holds now for exactly what changes; only then do the files
// change, each forced once; a rollback just forgets the set. So the records of a posting cost one
// forced write whatever their number, and no change ever reaches the disk before its record.
//
// Bytes written in place are kept as ranges over the disk file (a large archive is never copied);
// a file made, or renamed or linked by the posting, is kept whole and put in place at the commit
// by a new file renamed over its name.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace cambi {

// Each as the system call it stands for: -1 or false with errno. Called only while recording.
int Apri(const std::string& osPath, int flags, mode_t mode);
// 1: the set holds the name (st filled); 0: the set removed it (ENOENT); -1: ask the disk.
int Stato(const std::string& osPath, struct stat* st);
// An open file the set holds: its size, and the time and number of the set's own copy.
bool Stato(int fd, struct stat* st);
int64_t Leggi(int fd, char* p, int64_t bytes, int64_t off);  // bytes read, fewer at the end
bool Scrivi(int fd, const char* p, int64_t bytes, int64_t off);
bool Tronca(int fd, int64_t size);
// The size the posting sees; -1 when the set does not hold the file (the disk's is right).
int64_t Dimensione(int fd);
bool Cancella(const std::string& osPath);
bool Rinomina(const std::string& da, const std::string& a, bool sostituisce);
bool Collega(const std::string& esistente, const std::string& nuovo);
// The entries of folder osDir the set adds (with their state) or removes (removed true).
struct TVoce {
  std::string nome;
  bool rimossa = false;
  struct stat st{};
};
std::vector<TVoce> Voci(const std::string& osDir);
// A name the set made that differs from osPath only in letter case.
bool NomeSimile(const std::string& osPath, std::string& trovato);
// Descriptors of files with no disk file behind them (reading and writing go through here).
bool Proprio(int fd);

// A descriptor's file as one fstat (and one fcntl) told it: the three calls below take it instead
// of asking the system again at every read, write and size. It holds while the descriptor stays
// open (its file cannot go away under it) and while the epoch is the set's: a commit moves the
// descriptors still open on files the posting made onto their disk files, and starts a new epoch;
// so do a dropped savepoint (entries made since go), a name the posting makes, removes, renames or
// links, and the start and end of a posting.
struct TIdentita {
  dev_t dev = 0;
  ino_t ino = 0;
  bool regolare = false;
  bool solaLettura = true;
  uint64_t epoca = 0;
};
uint64_t Epoca();
// fchmod(fd, mode), the set's memory copy told of it (a savepoint then takes its mode with no
// system call, and a dropped one gives it back).
bool CambiaModo(int fd, mode_t mode);
// False with errno when the system cannot tell.
bool Identifica(int fd, TIdentita& id);
int64_t Leggi(int fd, const TIdentita& id, char* p, int64_t bytes, int64_t off);
bool Scrivi(int fd, const TIdentita& id, const char* p, int64_t bytes, int64_t off);
int64_t Dimensione(const TIdentita& id);
// Stato(fd, st) of the descriptor id was taken from.
bool Stato(const TIdentita& id, struct stat* st);
// What tells a change of an open file the set holds, with no system call: its size, the set's
// copy's device and number, and as its time a count that moves on at every change the posting
// makes to the file (a change dropped with a savepoint brings back the count it had). False when
// the set does not hold it.
bool Versione(const TIdentita& id, struct stat* st);
// The same for the file at a name: 1 as Versione tells it for a file the posting changed, 0 the
// disk's stat of a file it has not, -1 (errno) none there in the posting's view.
int VersioneA(const std::string& osPath, struct stat* st);

// What a file holds once the commit has changed it, so that an undo can tell a file the posting
// left (old, new, or between them after a power cut) from one changed since by someone else.
struct TImpronta {
  static constexpr int64_t kSettore = 512;
  enum Tipo : char {
    InPosto = 'I',     // changed in place: size after, smallest size passed through, changed pieces
    Creato = 'C',      // missing before, written whole: size after and a CRC per sector
    Sostituito = 'R',  // replaced by a file written whole: the same
    Rimosso = 'X',     // removed
  };
  struct Pezzo {
    int64_t off = 0;
    uint32_t n = 0;    // within one sector, and within one write of the commit
    uint32_t crc = 0;  // of the new bytes (none when the piece lies past the size after)
  };
  Tipo tipo = InPosto;
  int64_t dim = 0;     // the size after
  int64_t minimo = 0;  // InPosto: the smallest size the commit passes through
  std::vector<Pezzo> pezzi;       // InPosto
  std::vector<uint32_t> settori;  // Creato, Sostituito
};

// What the journal must hold before the files change; each false with errno when it cannot.
class TRegistro {
 public:
  virtual ~TRegistro() = default;
  virtual bool Nuovo(const std::string& path) = 0;                        // missing before
  virtual bool Dimensione(const std::string& path, int64_t size) = 0;     // its size before
  virtual bool Byte(const std::string& path, int64_t off, const std::string& bytes) = 0;
  virtual bool Tenuto(const std::string& path) = 0;  // the whole file kept under a journal name
  virtual bool Impronta(const std::string& /*path*/, const TImpronta& /*dopo*/) { return true; }
  virtual bool Forza() = 0;  // all of the above reach the disk
};
// Commits the set: the records, forced, then the changes, each file and folder forced. False with
// errno when a record could not be written (nothing changed) or a change failed (applicato then
// true: the journal must be undone). tag makes the names of the new files written aside.
bool Conferma(TRegistro& r, const std::string& tag, bool& applicato);
// Forgets the set (a rollback, or the end of a commit).
void Scarta();
bool Vuoto();
// The bytes the set holds (what a commit writes), in files with no name beside the journal.
int64_t ByteTenuti();

// A savepoint (one at a time; false with EBUSY when one is taken): TornaAlPunto forgets every change
// made since and leaves those made before it, LasciaPunto keeps them. So a posting that gathers
// several independent groups of changes for one commit drops one that failed and keeps the rest.
bool Punto();
void TornaAlPunto();
void LasciaPunto();

}  // namespace cambi
