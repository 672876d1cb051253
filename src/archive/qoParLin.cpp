// Lines of the settings files and the working folders.
#include "archive/qoParLin.h"
#include "common/qoServizi.h"

#include <charconv>
#include <cmath>

#include "common/qoGlobal.h"
#include "common/qoParFile.h"
#include "common/qolibrer.h"
#include "platform/os/QorFile.h"

// Turns single lines of a settings file into values and back, for callers that go line by line
// and, through LettoreParametri and ScrittoreParametri, for the line tables. The number readers
// share one error flag, so a settings reader clears it, reads the whole file and then reports
// once. The last part fills the global working folders, from the defaults or from their own file,
// through one common setter.
bool DatiNumericiErrati = false;
void AzzeraDatiNumericiErrati() { DatiNumericiErrati = false; }
QOR_AZZERAMENTO(kAzzeraBase, AzzeraDatiNumericiErrati);

void SegnalaDatiNumericiErrati(const std::string& percorso) {
  SegnalaDatiErrati(DatiNumericiErrati, EstraiNomeFile(percorso));
}

// ---------------------------------------------------------------------------------------------
// Readers: at the end of the file (or on a read error) the value is left alone.

bool LeggiRigaTesto(TQorTextFile& f, std::string& valore) {
  // Reading into a local keeps valore untouched when no line is left.
  std::string riga;
  if (!f.ReadLine(riga)) return false;
  valore = riga;
  return true;
}

bool LeggiRigaTestoBreve(TQorTextFile& f, std::string& valore) {
  std::string riga;
  if (!f.ReadLine(riga)) return false;
  // A line shorter than 5 characters is taken whole, and an empty one gives an empty text.
  valore = riga.substr(0, 5);
  return true;
}

bool LeggiRigaCarattere(TQorTextFile& f, char& valore) {
  std::string riga;
  if (!f.ReadLine(riga)) return false;
  // An empty line still counts as read: the result is true, and the next reader gets the following
  // line.
  if (!riga.empty()) valore = riga[0];
  return true;
}

bool LeggiRigaIntero(TQorTextFile& f, int& valore) {
  std::string riga;
  if (!f.ReadLine(riga)) return false;
  valore = LeggiIntero(riga, DatiNumericiErrati);
  return true;
}

bool LeggiRigaReale(TQorTextFile& f, double& valore) {
  std::string riga;
  if (!f.ReadLine(riga)) return false;
  valore = LeggiNumeroEsponente(riga, DatiNumericiErrati);
  return true;
}

bool LeggiRigaSi(TQorTextFile& f, bool& valore) {
  int n = 0;
  if (!LeggiRigaIntero(f, n)) return false;
  // -1 reads as false, and so does a bad number, which arrives here as 0.
  valore = n > 0;
  return true;
}

bool LeggiRigaNo(TQorTextFile& f, bool& valore) {
  int n = 0;
  if (!LeggiRigaIntero(f, n)) return false;
  // -1 reads as true here but as false in LeggiRigaInvertita; 0 is true and 5 is false in both. A
  // bad number arrives as 0 and so reads as true.
  valore = n <= 0;
  return true;
}

bool LeggiRigaInvertita(TQorTextFile& f, bool& valore) {
  int n = 0;
  if (!LeggiRigaIntero(f, n)) return false;
  valore = n == 0;
  return true;
}

bool SaltaRiga(TQorTextFile& f) {
  std::string riga;
  return f.ReadLine(riga);
}

// ---------------------------------------------------------------------------------------------
// Writers

bool ScriviRigaTesto(TQorTextFile& f, const std::string& valore) { return f.WriteLine(PulisciTesto(valore)); }

bool ScriviRigaCarattere(TQorTextFile& f, char valore) { return f.WriteLine(std::string(1, valore)); }

bool ScriviRigaIntero(TQorTextFile& f, int valore) { return f.WriteLine(std::to_string(valore)); }

bool ScriviRigaReale(TQorTextFile& f, double valore) { return f.WriteLine(FormattaRigaReale(valore)); }

std::string FormattaRigaReale(double valore) {
  std::string testo = FormattaNumero(26, false, valore);
  // Searching backwards from position 0 tests only the start of the text.
  if (testo.rfind("Errore", 0) != 0) return testo;
  // Too large for six decimals: the exponent form, with the 17 significant digits that give back
  // the same double, and its "E" past the tenth character so the reader takes it as an exponent.
  return FormattaRealeEsponente(valore, 16);
}

bool ScriviRigaSi(TQorTextFile& f, bool valore) { return f.WriteLine(valore ? "1" : "0"); }

bool ScriviRigaNo(TQorTextFile& f, bool valore) { return f.WriteLine(valore ? "0" : "1"); }

// ---------------------------------------------------------------------------------------------
// Source and sink of the line tables

bool LettoreParametri::Finito() {
  // Reads ahead at most one line: calling this again before Testo takes nothing more from the
  // file, and once the end is met no further read is tried.
  if (!letta_ && !fine_) {
    letta_ = f_.ReadLine(riga_);
    fine_ = !letta_;
  }
  return fine_;
}

// Hands out the line read ahead, or reads one itself, so calling Finito first is optional. On a
// one-line file the first call returns that line and the second returns an empty text.
std::string LettoreParametri::Testo() {
  if (Finito()) return "";
  letta_ = false;
  return riga_;
}

int LettoreParametri::Intero() { return LeggiIntero(Testo(), DatiNumericiErrati); }

double LettoreParametri::Reale() { return LeggiNumeroEsponente(Testo(), DatiNumericiErrati); }

// The write stands before Ok in the condition, so later lines are still written after a failure,
// while one failure keeps Ok false to the end. The methods below follow the same order.
void ScrittoreParametri::Riga(const std::string& s) { Ok = f_.WriteLine(s) && Ok; }
void ScrittoreParametri::Pulito(const std::string& s) { Ok = ScriviRigaTesto(f_, s) && Ok; }
void ScrittoreParametri::Intero(int n) { Ok = ScriviRigaIntero(f_, n) && Ok; }
void ScrittoreParametri::Flag(bool b) { Ok = ScriviRigaSi(f_, b) && Ok; }
void ScrittoreParametri::Reale(double x) { Ok = ScriviRigaReale(f_, x) && Ok; }

// Goes through Riga because ScriviRigaTesto would trim the blanks at the ends.
void ScrittoreParametri::Testo(const std::string& s) { Riga(TogliCaratteriControllo(s)); }

// ---------------------------------------------------------------------------------------------
// Working folders

void ImpostaCartelleLavoro(const std::string& server, const std::string& primaNota, const std::string& docDigitali,
                           const std::string& scambio) {
  Cartelle.CartellaServer = TogliSpazi(server);
  // The chain copies the folder trimmed just above, so all five get the same text as
  // CartellaServer.
  Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = Cartelle.CartellaScadenze = Cartelle.CartellaPnotaMag = Cartelle.CartellaEstC = Cartelle.CartellaServer;
  Cartelle.CartellaPrimaNota = TogliSpazi(primaNota);
  Cartelle.CartellaDocDigitali = TogliSpazi(docDigitali);
  Cartelle.CartellaScambio = TogliSpazi(scambio);
  // A caller that has a cash-register folder must set it after this call, as CaricaCartelleLavoro
  // does.
  Cartelle.CartellaRegCassa.clear();
}

void ImpostaCartelleLavoroPredefinite() {
  ImpostaCartelleLavoro(".Archivi", ".Archivi", ".Archivi\\DocPdf", ".Archivi\\Pdf");
}

bool CaricaCartelleLavoro() {
  TQorTextFile f;
  bool trovato = false;
  const std::string percorso = PercorsoCartelleLavoro();
  if (!ApriParametriLettura(f, trovato, percorso, true)) return false;
  // Lines the file lacks keep the folders in force; the cash-register folder is emptied first.
  std::string righe[5] = {Cartelle.CartellaServer, Cartelle.CartellaPrimaNota, Cartelle.CartellaDocDigitali, Cartelle.CartellaScambio, ""};
  // A file of two lines replaces the server and PrimaNota folders, keeps the next two and leaves
  // the fifth text empty.
  for (std::string& r : righe)
    if (!LeggiRigaTesto(f, r)) break;
  f.Close();
  // The array holds copies, so changing the globals inside the call cannot alter its arguments. It
  // must come before the next line, whose value it would otherwise empty.
  ImpostaCartelleLavoro(righe[0], righe[1], righe[2], righe[3]);
  Cartelle.CartellaRegCassa = righe[4];
  return true;
}
