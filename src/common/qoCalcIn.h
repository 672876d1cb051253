#pragma once
// The interest calculator "Calcolo degli interessi": capital plus interest on an amount between two
// dates at a yearly rate, simple or compounded once a year.
#include <string>

// Capital plus interest when the user pressed "Riporta" (riportato then true), else capitale.
std::string MostraCalcoloInteressi(bool& riportato, const std::string& capitale);

// The computation of the window: total (rounded by FormatoImporti) of capitale at tasso percent
// between the two dates; giorni and anni are those the window shows.
double CalcolaInteressi(double capitale, double tasso, int g1, int m1, int a1, int g2, int m2, int a2,
                        bool capitalizza, int& giorni, double& anni);

// The dates kept for the rest of the run (0 until the first opening).
struct RecCalcoloInteressi {
  double DataInizio = 0;
  double DataFine = 0;
};
extern RecCalcoloInteressi CalcoloInteressi;
void AzzeraCalcoloInteressi();
