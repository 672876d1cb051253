#pragma once
// I/O checks, activity logs and debug traces. Logs never stop an operation: a log that cannot be
// written is skipped.
#include <string>

// Read and clear the pending I/O result; on a failure with a label, a line in "ErrDebug.dat".
// ControllaIoScrittura counts "file not found" (2) as success.
bool ControllaIoLettura(const std::string& etichetta);
bool ControllaIoScrittura(const std::string& etichetta);
// Whether a missing file is to be created (mode 2 allows it in network use).
bool ChiediCreaFileVuoto(int modo, const std::string& percorso, const std::string& etichetta, bool silenzioso);

// Date and time that begin a log line, both from the clock: the system's short date, or with
// formatoProgramma the program's own date text (FormattaData), then a blank and the long time.
std::string FormattaDataOraLog(bool formatoProgramma = false);

// Activity logs in CartellaArchivi. Areas: 1 Anag, 2 Vend, 3 EstC, 4 PnMg, 5 PnCn, 6 Scad, 7 RtzM, 8 QtAt.
void ScriviLogArchivio(int area, const std::string& testo);
void ScriviLogDoppio(int area, const std::string& nomeFile, const std::string& testo);
void ScriviLogFile(const std::string& nomeFile, const std::string& testo);
std::string CreaNomeFileLog(int area);
std::string LeggiNomeUtenteLog();
std::string FormattaTipoMovimento(int tipo);

// Traces in the program folder.
std::string CreaNomeLogAvvio();  // "D_Avvio.txt"
void ScriviLogAvvio(const std::string& testo);
std::string CreaNomeErroriArchivio();  // "ErrArch.txt"
void ScriviErroreArchivio(const std::string& testo);
void ScriviLogDebugArchivi(const std::string& testo);  // "ErrDebug3.dat"
void ScriviLogDebug(const std::string& etichetta, int numero);  // "ErrDebug.dat"
void ScriviMessaggioDebug(const std::string& testo);  // "DebugMess.dat" and the error box
