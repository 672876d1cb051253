#pragma once
// Private to the archive units: the open record file of an archive, the line reading and writing
// that every archive text file shares, and the check that turns a name read from a file into a
// path.
#include <memory>
#include <string>
#include <vector>

#include "archive/qoglArch.h"
#include "platform/os/QorFile.h"

struct TFileArchivio {
  TQorFile File;
  int Codice = 0;  // record-size code the file was opened with
  // The file's size was not a whole number of records when it was opened: it is only read.
  bool SoloLettura = false;
  // The layout stored now when it is not the descriptor's (another station's structure step
  // since the load): the file is read and written in it, each value carried by its field's name
  // (qoArcRec.h). Kept from one open to the next; nil while the layouts are the same.
  std::unique_ptr<RecArchivio> Disco;
  std::vector<int> DaDisco;    // [1..Disco->Arita]: the descriptor's field of that name, 0 none
  std::vector<int> DaMemoria;  // [1..Arita]: the stored field of that name, 0 none
  // The structure file as it was when last compared, and whether its time then told every later
  // change: while it stays so, the comparison stands without reading the file again.
  TFileStamp FirmaStruttura;
  std::string FirmaDescrittore;
  bool FirmaValida = false;
};

// The next line into riga; false at the end of the file (riga empty). A read error after the
// file opened throws EInOutError.
bool LeggiRigaArchivio(TQorTextFile& f, std::string& riga);
// Closes a file that was written; when a write or the close failed, logs it with the label and
// throws EInOutError, since the file on disk is then incomplete.
void ChiudiFileScritto(TQorTextFile& f, bool scritto, const std::string& etichetta);

// One value per line, the line source of the line tables (qoRecTab.h): a line past the end of the
// file reads as an empty text (0, false); a line that is not a number sets the one error flag.
class LettoreRighe {
 public:
  explicit LettoreRighe(TQorTextFile& f) : f_(f) {}
  std::string Testo();
  int Intero();
  double Reale();
  bool Finito();
  bool Errore = false;

 private:
  TQorTextFile& f_;
  bool fine_ = false;
};

// The line sink of the line tables: the lines gather in Testo, each ended by CR LF, and go to
// disk whole (ScriviFileArchivio).
class ScrittoreRighe {
 public:
  void Riga(const std::string& s) { Testo_ += s, Testo_ += "\r\n"; }
  void Pulito(const std::string& s);  // trimmed and cleaned
  void Testo(const std::string& s);   // blanks kept, never a line break of its own
  void Intero(int n) { Riga(std::to_string(n)); }
  void Flag(bool b) { Riga(b ? "1" : "0"); }
  void Reale(double x);               // the writer's default real form
  std::string Testo_;
};

// Writes a whole text file aside and puts it in the place of percorso, so a save that fails or is
// killed leaves the old file whole. A file that cannot be created is only logged (false); a
// failure after that is logged with the label and throws EInOutError.
// Not durevole: not forced to the disk (TFileAside::Commit's lasting).
bool ScriviFileArchivio(const std::string& percorso, const std::string& testo, const std::string& etichetta,
                        bool durevole = true);
// The same for savers whose callers go on whatever happens: any failure (the old file stays whole)
// is logged and shown as "Impossibile salvare il file ..." instead of escaping. True when written.
bool SalvaFileArchivio(const std::string& percorso, const std::string& testo, const std::string& etichetta,
                       bool durevole = true);

// A saved configuration ("~NN" files of the windows): the values one a line, 120 empty lines (or `vuote`), the marker. Written
// aside and put in place, so a failed save keeps the old file; a failure is logged with "SalvaIn".
bool SalvaConfigurazioneRighe(const std::string& file, const std::vector<std::string>& valori, int vuote = 120);
// Its first n lines (missing ones read empty); false, logged with "CaricaDa", when it cannot be
// read.
bool CaricaConfigurazioneRighe(const std::string& file, size_t n, std::vector<std::string>& valori);

// A name read from a data file (a field's table or information file, a label layout, an
// archive's name) names a file inside its folder: no folder separator ("/" or "\"), no drive
// (":"), not "." or "..". False, after a line in the debug log that says where it came from,
// otherwise.
bool NomeFileInCartella(const std::string& nome, const std::string& origine);
// The path of an archive's own file (name + extension) in the archives folder or, with
// programma, in the program folder; empty, so that nothing opens, for a name that is not a file
// name inside the folder.
std::string PercorsoFileArchivio(const std::string& nome, const std::string& estensione, bool programma = false);
