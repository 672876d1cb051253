/*
 * Keeps one shared list of text lines and moves it to and from the notes file chosen by a digit.
 * Callers fill the list line by line and then save it; saving leaves the lines there, so a new
 * text must start by emptying it. Loading and the heading routine do that themselves.
 */
#include "common/qoTestoTemp.h"
#include "common/qoServizi.h"

#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"

RecTestoTemp TestoTemp;

namespace {
// '1' as given, or its character code 49: both mean the digit 1.
bool Cifra(int codice, char& cifra) {
  // The number 1 itself is refused: only codes 48 to 57 pass.
  if (codice >= '0' && codice <= '9') {
    cifra = static_cast<char>(codice);
    return true;
  }
  return false;
}
}  // namespace

void SvuotaTestoTemp() { TestoTemp.Righe.clear(); }

void AggiungiRigaTemp(const std::string& riga) { TestoTemp.Righe.push_back(riga); }

bool SalvaTestoTemp(int codiceCifra) {
  char c = 0;
  if (!Cifra(codiceCifra, c)) return false;
  TQorTextFile f;
  if (!f.CreateAside(CreaNomeFileNote(c))) {
    ControllaIoScrittura("SalvaTestoTemp");
    return false;
  }
  for (const std::string& r : TestoTemp.Righe) f.WriteLine(r);
  const bool ok = f.Commit();
  ControllaIoScrittura("SalvaTestoTemp");
  return ok;
}

// The cast to int selects the other overload; without it this would call itself endlessly.
bool SalvaTestoTemp(char cifra) { return SalvaTestoTemp(static_cast<int>(static_cast<unsigned char>(cifra))); }

void CaricaTestoTemp(int codiceCifra) {
  // Emptied before the checks, so an early return leaves no lines of an earlier text.
  SvuotaTestoTemp();
  char c = 0;
  if (!Cifra(codiceCifra, c)) return;
  const std::string percorso = CreaNomeFileNote(c);
  if (!FileExists(percorso)) return;
  TQorTextFile f;
  if (!f.OpenRead(percorso)) {
    ControllaIoLettura("CaricaTestoTemp");
    return;
  }
  std::string riga;
  while (f.ReadLine(riga)) TestoTemp.Righe.push_back(riga);
  f.Close();
  // A file cut short leaves what was read.
  ControllaIoLettura("CaricaTestoTemp");
}

void CaricaTestoTemp(char cifra) { CaricaTestoTemp(static_cast<int>(static_cast<unsigned char>(cifra))); }

bool SalvaIntestazioneTemp(int vuote) {
  SvuotaTestoTemp();
  for (int i = 0; i < vuote; ++i) AggiungiRigaTemp("");
  const auto& dati = OpzioniComuni.DatiIntestatario;
  // With vuote 1 and the entries "A", "", "B", the buffer becomes "", "A", "B".
  for (size_t i = 0; i < dati.size(); ++i)
    if (i == 0 || TestoNonVuoto(dati[i])) AggiungiRigaTemp(dati[i]);
  return SalvaTestoTemp(NoteIntestazione);
}

void AzzeraStatoTestoTemp() { TestoTemp = RecTestoTemp{}; }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoTestoTemp);
