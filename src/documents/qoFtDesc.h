#pragma once
// The long description window "Inserisci descrizione lunga" (a description of several lines for
// a document line) and the occasional trimming of the log files at start.
//
// Log limits (1 MB = 1,000,000 bytes): the error log 1 MB, each of the eight activity logs 3 MB,
// the access log 12 MB. A log over its limit is renamed to the extension "BAK" (the whole old
// log) and written again with the lines after its first half.
#include <cstdint>
#include <string>
#include <vector>

// Shows the window on a text whose lines are separated by "|". Confirmed: true, and lunghezza
// takes the line length of the window; the caller reads the lines (RigheDescrizioneLunga).
// The "Auto" box is kept in the preferences whatever the answer.
bool ApriDescrizioneLunga(const std::string& testo, int32_t& lunghezza);
// The lines typed in the window.
std::vector<std::string> RigheDescrizioneLunga();

// The trimming, run by the main window when first shown: by chance (10 in 300) and, in network
// use, only on station 1. True when it ran.
bool RiduciFileLog();
// Trims one log over limitMB megabytes.
void RiduciLog(const std::string& percorso, double limiteMB);
// Trims the activity log of area n (limit 3 MB).
void RiduciLogAttivita(int32_t n);

// The random source of the trimming: seeded from the clock at start; tests seed it.
void SeminaCasoLog(uint32_t seme);
// A number from 0 to n - 1.
int NumeroCasualeLog(int n);

class TFormFtDesc;
TFormFtDesc& FinestraDescrizioneLunga();
void CreaFinestraDescrizioneLunga();
void LiberaFinestraDescrizioneLunga();

void AzzeraStatoFtDesc();
