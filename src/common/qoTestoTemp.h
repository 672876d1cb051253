#pragma once
// The scratch text buffer through which printouts hand heading and footer notes to the print
// routines: a list of lines filled here and saved as the notes file of a digit, "Note" + digit +
// "StGraf.tmp" in the program folder (CreaNomeFileNote): "1" the heading notes, "2" the footer
// notes. The files are text, Windows-1252, CR LF after every line.
//
// The digit may be given as the character ('1') or, as some callers write it, as its character
// code (49); both name the same file.
#include <string>
#include <vector>

struct RecTestoTemp {
  std::vector<std::string> Righe;
};
extern RecTestoTemp TestoTemp;

// Notes files of the heading and of the footer.
constexpr char NoteIntestazione = '1';
constexpr char NotePiePagina = '2';

void SvuotaTestoTemp();
// One line at the end (an empty text adds an empty line).
void AggiungiRigaTemp(const std::string& riga);
// Writes the buffer whole as the notes file of the digit (beside it, then put in place). True
// when written; a digit that is not one of '0' to '9' writes nothing.
bool SalvaTestoTemp(char cifra);
bool SalvaTestoTemp(int codiceCifra);
// The notes file of the digit into the buffer; an empty buffer when the file does not exist or
// cannot be read.
void CaricaTestoTemp(char cifra);
void CaricaTestoTemp(int codiceCifra);
// The buffer becomes `vuote` empty lines and the holder's heading lines of the settings
// (OpzioniComuni.DatiIntestatario: the first always, the others when not blank), saved as the
// heading notes.
bool SalvaIntestazioneTemp(int vuote);

void AzzeraStatoTestoTemp();
