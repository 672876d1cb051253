#pragma once
// Lines of the settings files and the working folders.
//
// Every settings file is one value a line in a fixed order, with no names and no markers, read and
// written whole. The readers below take one line each; at the end of the file they leave the value
// as it was (a short file keeps the defaults of the lines it lacks) and return false. A line that
// is not a valid number where one is expected sets DatiNumericiErrati and reads as 0; the file's
// reader reports it once, after the whole file, with SegnalaDatiNumericiErrati.
#include <string>

class TQorTextFile;

// Set by the readers on a bad number; each settings reader clears it before reading.
extern bool DatiNumericiErrati;
// "Dati numerici errati in: " + the file name without folder, when the flag is set.
void SegnalaDatiNumericiErrati(const std::string& percorso);

// Readers. Flags: "1"/"0" (any integer above 0 is true). LeggiRigaNo reads the inverted flag of the
// shared settings "qouMulti.dat" (0 or less is true); LeggiRigaInvertita that of the other files
// (only 0 is true).
bool LeggiRigaTesto(TQorTextFile& f, std::string& valore);       // the whole line as it stands
bool LeggiRigaTestoBreve(TQorTextFile& f, std::string& valore);  // at most 5 characters
bool LeggiRigaCarattere(TQorTextFile& f, char& valore);          // first character (an empty line keeps the value)
bool LeggiRigaIntero(TQorTextFile& f, int& valore);
bool LeggiRigaReale(TQorTextFile& f, double& valore);  // also with an exponent
bool LeggiRigaSi(TQorTextFile& f, bool& valore);
bool LeggiRigaNo(TQorTextFile& f, bool& valore);
bool LeggiRigaInvertita(TQorTextFile& f, bool& valore);
// Skips one line; false at the end of the file.
bool SaltaRiga(TQorTextFile& f);

// Writers: texts trimmed and cleaned of characters below 32, reals with six decimals (format
// code 26), flags "1"/"0", inverted flags "1" for false and "0" for true. False when the write fails.
bool ScriviRigaTesto(TQorTextFile& f, const std::string& valore);
bool ScriviRigaCarattere(TQorTextFile& f, char valore);
bool ScriviRigaIntero(TQorTextFile& f, int valore);
bool ScriviRigaReale(TQorTextFile& f, double valore);
// The text of a real line: format code 26, or where that gives "Errore..." (beyond about 1e17)
// the exponent form " 1.0000000000000000E+0300" that LeggiRigaReale reads back to the same value.
std::string FormattaRigaReale(double valore);
bool ScriviRigaSi(TQorTextFile& f, bool valore);
bool ScriviRigaNo(TQorTextFile& f, bool valore);

// The line source and sink of the settings files' line tables (archive/qoRecTab.h), over the
// readers and writers above: a line past the end of the file is never read (the table's reader
// stops there, keeping the values of the lines the file lacks); a bad number sets
// DatiNumericiErrati.
class LettoreParametri {
 public:
  explicit LettoreParametri(TQorTextFile& f) : f_(f) {}
  std::string Testo();
  int Intero();
  double Reale();
  bool Finito();
  bool& Errore = DatiNumericiErrati;

 private:
  TQorTextFile& f_;
  std::string riga_;
  bool letta_ = false;  // riga_ holds the next line, read ahead by Finito
  bool fine_ = false;
};

// Ok turns false when a write fails.
class ScrittoreParametri {
 public:
  explicit ScrittoreParametri(TQorTextFile& f) : f_(f) {}
  void Riga(const std::string& s);    // as it stands
  void Pulito(const std::string& s);  // trimmed and cleaned
  void Testo(const std::string& s);   // blanks kept, control characters dropped
  void Intero(int n);
  void Flag(bool b);
  void Reale(double x);  // FormattaRigaReale
  bool Ok = true;

 private:
  TQorTextFile& f_;
};

// Working folders (the globals are in common/qoGlobal.h): CartellaServer := server trimmed, copied
// into CartellaArchivi, CartellaDocumenti, CartellaScadenze, CartellaPnotaMag and CartellaEstC; the
// other three trimmed; CartellaRegCassa emptied.
void ImpostaCartelleLavoro(const std::string& server, const std::string& primaNota, const std::string& docDigitali,
                           const std::string& scambio);
// The defaults: (".Archivi", ".Archivi", ".Archivi\DocPdf", ".Archivi\Pdf").
void ImpostaCartelleLavoroPredefinite();
// Reads "3Dir_Sys.dat" (the last step of reading the default system settings): lines 1 to 4 through
// ImpostaCartelleLavoro, line 5 CartellaRegCassa. When it does not open the folders are left as
// they are; false then.
bool CaricaCartelleLavoro();
