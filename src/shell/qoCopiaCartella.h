#pragma once
// A set of copies into a folder that lands whole or not at all (a backup, an export): after a kill,
// a full disk or a power cut the folder holds the files it held before, or every new copy with its
// date file, never a mix.
//
// The copies first go into the work folder "~CopiaInCorso" inside the target (so on its own disk)
// and are forced there together; the target is not touched while they are made. Then a list of
// the names about to change, and whether each existed, is written and forced into the work folder;
// each old file moves into the work folder and its copy takes its name, the date file last; the
// folders are forced and the list removed, which makes the copy count. A list found later means a
// switch cut short: the old files are put back from the work folder (RecuperaCopiaInterrotta), by
// the next copy into that folder, by a restore reading it, and at start for the backup folders.
// Names go through the copy, the list, the switch and the put-back as the file system holds them
// (an accented name as the file manager wrote it). The list is written as earlier versions wrote
// it (each name as it is) whenever no name holds a newline, so that an earlier version finding it
// puts the old files back; otherwise each name is escaped (a control character or "%" as "%" and
// two hex digits) under a header of its own, so that no file's name can end its line or forge
// another. Lists of earlier versions are read as they were written. A list that ends with its end mark yet holds a line that cannot be read
// is damage: nothing is moved back or removed, the folder is left as it is and the user told (a
// list without its end mark means that no switch began).
// Files the copy does not name (older backups' files, files the date check left alone) stay as
// they are. The record "0-Copie.registro" changes names with the copies, before the date file:
// what each copy held when it was made, so that the date check need not read a file unchanged
// since (a folder of an earlier version, without one, is compared byte for byte once). A copy in progress holds a record lock on "~CopiaInCorso.blocco" in the target (an
// extension the copies never take up, removed when the copy ends), so a second process neither
// copies into the same folder nor puts back a live copy.
//
// The folder may be a stick or a share others write: it is opened once (it may itself be a link)
// and everything beneath it is reached from that descriptor, one folder at a time without
// following a link, down to the file acted on (opened, written, renamed, removed, forced). A link in the work folder's place is removed as a link; a
// name whose way goes through a link is refused before anything moves (named to the user), and a
// list's line that goes through one is left alone; a file reached through a link or a FIFO is
// never read nor written. The list is read, and the folders it names forced, in time and memory
// in proportion to its size.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class TFileLock;
class TUntrustedFolder;

// What a folder's record ("0-Copie.registro", written with its copies) keeps of one copy: the
// source as the copy read it (its size and exact last-write and change times) and the copy as its
// medium stored it (size and last-write time, which FAT cuts to 2 s, exfat-fuse to 1 s).
struct TCopiaRegistrata {
  int64_t dimensione = -1, scritto = 0, cambiato = 0;
  int64_t dimensioneCopia = -1, scrittoCopia = 0;
  bool operator==(const TCopiaRegistrata&) const = default;
};
// The date check: the copy (the entry nome of the open folder cartella, never reached through a
// link) holds what origine holds now. Known without reading either when the folder's record of it
// still matches both (registrata); otherwise only a regular file of the same size, whose time is
// the source's cut down to a medium's step, whose bytes are the source's: an equal size and time
// alone do not tell a change of the same size within the medium's step. vista gets both as they
// stand (the record to keep when true).
bool CopiaUguale(const std::string& origine, int cartella, const std::string& nome,
                 const TCopiaRegistrata* registrata, TCopiaRegistrata* vista);

class TCopiaInCartella {
 public:
  explicit TCopiaInCartella(const std::string& cartella);
  ~TCopiaInCartella();  // a copy not completed leaves the folder as it was
  TCopiaInCartella(const TCopiaInCartella&) = delete;
  TCopiaInCartella& operator=(const TCopiaInCartella&) = delete;

  // Makes the folder when missing, takes it (puts back a copy cut short there first, telling the
  // user) and makes the work folder. False, after a message saying why, when it cannot.
  bool Apri();
  // One file to copy under the name relativo ("X.A1R", "DocPdf/X.txt", "Dati/d0/F1.jpg"); a later
  // copy to the same name takes the place of the earlier.
  void Aggiungi(const std::string& origine, const std::string& relativo);
  // The folder's copy under relativo holds what origine holds now (CopiaUguale, with the folder's
  // record): the date check of the backups and exports.
  bool Invariata(const std::string& origine, const std::string& relativo);
  size_t Copie() const { return copie_.size(); }
  const std::string& Cartella() const { return cartella_; }
  // letti runs once every source has been read (in Completa, before the switch and before any
  // message): a caller that keeps the sources still while they are read lets them go there.
  void DopoLettura(std::function<void()> letti) { letti_ = std::move(letti); }
  // Makes every copy, then (when testoData is not empty) "0-Data.txt" holding it, and puts them in
  // place in one step, the date file last. False after a message naming the file that could not be
  // copied (or the folder that could not be changed): the folder then holds what it held before.
  bool Completa(const std::string& testoData);

 private:
  void Chiudi();
  std::string cartella_, lavoro_;
  std::vector<std::pair<std::string, std::string>> copie_;  // source, relative name
  std::vector<TCopiaRegistrata> fonti_;                     // each source as it stood before its copy
  // The folder's record by name (as the system holds it): read when the folder is taken, written
  // with the copies.
  std::unordered_map<std::string, TCopiaRegistrata> registro_;
  std::unordered_map<std::string, size_t> indice_;          // relative name -> its place in copie_
  std::unique_ptr<TUntrustedFolder> nonFidata_;
  int radice_ = -1;  // the folder, opened once
  int blocco_ = -1;
  std::unique_ptr<TFileLock> guardia_;
  bool aperta_ = false;
  std::function<void()> letti_;
};

// What RecuperaCopiaInterrotta found.
enum class EsitoRecuperoCopia { Niente, Ripristinata, Occupata, Fallita };
// Puts back a copy into cartella cut short (the user is told which folder went back to its earlier
// copy); Occupata when another process is copying into it now, Fallita (told) when the old files
// could not be put back. A folder with no work folder in it is not touched at all.
EsitoRecuperoCopia RecuperaCopiaInterrotta(const std::string& cartella);

// The list of a switch as a copy writes it: each name as the file system holds it, with whether it
// existed; the earlier versions' format whenever every name can be written so.
std::string ElencoScambio(const std::vector<std::pair<bool, std::string>>& voci);
