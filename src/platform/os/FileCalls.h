#pragma once
// The system calls that change files on the disk, made through here by the file layer and the
// posting journal, so that a test can record them in order (to build the states a power cut can
// leave: what a forced write covers stays, the rest may be lost in any order) and a benchmark can
// count the forced writes. Each behaves as the system call it names (-1 or false with errno).
#include <sys/types.h>
#include <time.h>

#include <cstdint>
#include <string>
#include <vector>

namespace filecalls {

enum class Tipo : char {
  Crea,           // path made, as the new file `file`
  Scrive,         // dati written into `file` at off
  Tronca,         // `file` cut (or grown) to off bytes
  Rinomina,       // path renamed to path2 (replacing it)
  Collega,        // path2 made as a second name of path
  Cancella,       // path removed
  ForzaDati,      // `file`'s data forced to the disk (its size included)
  ForzaCartella,  // the names of folder path forced to the disk
  ForzaTutto,     // every file and folder of the file system forced (syncfs)
};

struct TChiamata {
  Tipo tipo;
  std::string path, path2;  // as the system takes them, "//" folded
  uint64_t file = 0;
  int64_t off = 0;
  std::string dati;
};

// The number a file found on the disk goes by in the record; a file made while recording gets a
// number of its own (an inode number can come back after a removal).
uint64_t NumeroFile(dev_t dev, ino_t ino);

// What a file system refuses that ext4 allows, as FAT, exFAT, NTFS, bindfs and FUSE mounts refuse
// it: each errno, when not 0, is the answer to every such call from here on (a test's medium).
struct TRifiuti {
  int cambiaModo = 0;       // a permission change (fchmod): ENOSYS, EPERM or EOPNOTSUPP
  int rinominaFlag = 0;     // a rename with a flag (RENAME_NOREPLACE): EINVAL
  int collega = 0;          // a hard link: EPERM
};
void Rifiuta(const TRifiuti& rifiuti);
// The permission of the open file fd changed (fchmod).
int CambiaModo(int fd, mode_t mode);
// A test's medium that keeps file times cut down to passoNs nanoseconds, as media keep them: 100
// (NTFS), 10,000,000 (exFAT), 1,000,000,000 (exfat-fuse), 2,000,000,000 (FAT); 0 or 1 every
// nanosecond (ext4), as the disk itself keeps them.
void PassoTempi(int64_t passoNs);
// The times of the open file fd set (futimens), the last-write time as the medium keeps it.
int CambiaTempi(int fd, const struct timespec tempi[2]);

// Records every call of this process into dove from here on (nullptr: stops).
void Registra(std::vector<TChiamata>* dove);
// Forced writes (file data and folders) made by this process so far.
uint64_t Forzature();

int Apri(const std::string& path, int flags, mode_t mode = 0666);  // O_CLOEXEC added
// The same for the entry nome of the open folder cartella, recorded as path.
int ApriIn(int cartella, const std::string& nome, const std::string& path, int flags, mode_t mode = 0666);
bool ScriviA(int fd, const char* p, int64_t bytes, int64_t off);   // all of it
// The same, not recorded: files that are not on the disk (a posting's change set in memory).
bool ScriviInMemoria(int fd, const char* p, int64_t bytes, int64_t off);
// bytes of da from off on, written into fd at the same offset (all of them): the kernel copies
// them from file to file, with no pass through the process's memory. Recorded as ScriviA (a
// recording reads and writes them itself). False with errno (ENODATA: da ends before them).
bool CopiaA(int fd, int da, int64_t bytes, int64_t off);
// Up to bytes at off: the count read (fewer only at the end), -1 with errno.
int64_t LeggiFino(int fd, char* p, int64_t bytes, int64_t off);
int Tronca(int fd, int64_t size);
int Rinomina(const std::string& da, const std::string& a);
// Renames without replacing (EEXIST when a gets taken). Where the file system does not know the
// flag (EINVAL), a file is given its new name as a second name first and then loses the old one (a
// link never replaces); where links are refused too (exFAT), and for a folder, the name is taken
// once it is seen free (a folder never replaces a folder with anything in it): the callers hold
// their folder's lock, so nothing of theirs takes the name meanwhile.
int RinominaSenzaSostituire(const std::string& da, const std::string& a);
int Collega(const std::string& esistente, const std::string& nuovo);
int Cancella(const std::string& path);
// The same for entries of open folders (reached without links by the caller), recorded by the paths
// given.
int RinominaIn(int daCartella, const std::string& da, int aCartella, const std::string& a, const std::string& pathDa,
               const std::string& pathA);
int RinominaSenzaSostituireIn(int daCartella, const std::string& da, int aCartella, const std::string& a,
                              const std::string& pathDa, const std::string& pathA);
int CollegaIn(int daCartella, const std::string& da, int aCartella, const std::string& a, const std::string& pathDa,
              const std::string& pathA);
int CancellaIn(int cartella, const std::string& nome, const std::string& path);
// The open file fd, which has no name (O_TMPFILE), given the name nome in the open folder cartella
// (on its disk); recorded as the file path made and written whole.
int LegaIn(int fd, int cartella, const std::string& nome, const std::string& path);
int ForzaCartellaIn(int cartella, const std::string& path);
int ForzaDati(int fd);
int ForzaFile(int fd);
// The folder's entries reach the disk (best effort: some file systems refuse; 0 then too).
int ForzaCartella(const std::string& cartella);
// Everything of the file system fd is on (data and names) forced to the disk: syncfs.
int ForzaFileSystem(int fd);
std::string CartellaDi(const std::string& path);
// The name the system gives a file: its folder resolved (links, ".", ".."), so that every spelling
// of one file, and the name of its descriptor, is one name.
std::string NomeAssoluto(const std::string& osPath);
// The name of an open descriptor's file.
bool NomeDi(int fd, std::string& nome);

}  // namespace filecalls
