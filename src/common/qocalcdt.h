#pragma once
// The date calculator "Calcola date": a month calendar, the date a number of days, weeks or months
// after another, and the days, weeks or months between two dates. Its calendar is the Julian one
// before the Gregorian reform (October 1582).
#include <string>

// Plain (both false), report (the result comes back on "Calcola e riporta") or pick only (the date
// picked comes back on "Riporta data"); otherwise data comes back unchanged.
std::string MostraCalcolaDate(const std::string& data, bool riporta, bool soloScelta);

// The calendar rules of the window.
bool AnnoBisestileCalendario(int anno);
int GiorniMeseCalendario(int mese, int anno);
// Weekday of the first of the month, 1 Monday ... 6 Saturday, 0 Sunday; -1 for October 1582.
int GiornoSettimanaInizioMese(int mese, int anno);
// The date quanti days, weeks (unita 1) or months (unita 2) after the given one (unita 0 days).
void SommaPeriodo(int& giorno, int& mese, int& anno, double quanti, int unita);
// Days from the first date to the second, negative when the second is earlier.
int GiorniTraDate(int g1, int m1, int a1, int g2, int m2, int a2);
