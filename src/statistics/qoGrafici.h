#pragma once
// The chart windows and the chart hand-over file "DGrafico.Tmp" of the program folder.
//
// An analysis writes the file anew and closes it, then calls one entry routine, which shows one
// modal chart window on it and returns when the window closes (the file may have changed by then).
// The file, Windows-1252 text, one item a line:
//   line 1           the title (the chart's first title line);
//   then pairs       a label line, then a value line, up to the last line that is not blank.
// A value line is a number in the program's text form ("-3", "1234.5", "1.234,5", "1 234,5"); one
// that does not read is 0, and a last label without its value line gives a point of value 0.
// For the two windows of several series, n > 0 makes every n pairs one series, each label being
// category + "." + series name; the last series is filled up to n points with "*" and 0.
// Saved chart data (".das") are copies of this file.
#include <string>
#include <utility>
#include <vector>

// One series each: bars, pie, line, horizontal bars, area, points.
void MostraGraficoBarre();
void MostraGraficoCircolare();
void MostraGraficoLineare();
void MostraGraficoOrizzontale();
void MostraGraficoVolumetrico();
void MostraGraficoPunti();
// Up to ten series side by side, n points per series (0: the file is one series).
void MostraGraficoMultiBarre(int n);
void MostraGraficoMultiLinee(int n);

// "DGrafico.Tmp" in the program folder.
std::string PercorsoDatiGrafico();

// The content of a hand-over file.
struct DatiGrafico {
  std::string Titolo;
  std::vector<std::pair<std::string, double>> Punti;  // label, value
};
// Reads a hand-over file; false (d empty) when it cannot be opened.
bool LeggiDatiGrafico(const std::string& percorso, DatiGrafico& d);
// A value line as the chart takes it: 0 when it does not read as a number.
double ValoreDatiGrafico(const std::string& riga);
// Checks a saved chart-data file before it replaces the hand-over file: an empty string when it
// holds a title and whole label/value pairs, else the Italian reason naming the file.
std::string ControllaDatiAnalisi(const std::string& percorso);
