#pragma once
// Numbers of the general routines: format codes and rounding, plain typed numbers, integer
// limits, bit flags, colours carried in cell texts and grid sort keys. Below the expression
// evaluator and the message box: the readers that take expressions or warn are in qolibNumLeggi.h.
//
// A number-format code tells how a value is shown, rounded and read: 0 to 28 (9, 19 and 29 up
// behave as 1 but are never rounded) and -n for a whole number rounded to a multiple of n.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/GfxTypes.h"

// ---------------------------------------------------------------------------------------------
// Options of the number routines (settings readers set them; AzzeraOpzioniNumeri puts them back).
struct RecOpzioniNumeri {
  bool MigliaiaConSpazio = true;       // thousands separated by " " (on) or "." (off)
  bool ArrotondamentoAttivo = true;    // ArrotondaNumero rounds (on) or returns its value
  bool OrdinaSoloAlfanumerici = true;  // sort keys keep only ASCII letters and digits
  bool EspressioniAbilitate = true;    // typed numbers may be expressions (qolibNumLeggi.h); off while one is computed
  double CambioLireEuro = 1936.27;     // the rate that "€" and "EURO" stand for
};
extern RecOpzioniNumeri OpzioniNumeri;

void AzzeraOpzioniNumeri();

// ---------------------------------------------------------------------------------------------
// Formatting and rounding

// The old platform's Round: the nearest integer, an exact half to the even one (2.5 -> 2,
// 3.5 -> 4). Use it wherever a whole number or a device unit is rounded. A value beyond the
// 64-bit range stops at its end; a NaN gives 0.
int64_t Round(double x);

// The whole number nearest to x: half to even after a bias of 0.00001 (so 2.5 -> 3, -2.5 -> -2).
double ArrotondaIntero(double x);
// Number of decimals of the code's family (1, 2, 3, 4 or 6); 0 for the whole-number, tens,
// hundreds and thousands codes and for the codes that are never rounded.
int DecimaliCodice(int codice);
// True when a double cannot carry x to the code's decimals (15 to 16 digits in all): its text
// would show digits nobody typed, so such a value is not read.
bool OltreLaPrecisione(int codice, double x);
// x rounded to the code's step; a half goes away from zero for either sign (-1890.5 -> -1891),
// so a credit note mirrors the invoice it reverses. FormattaNumero shows the same digits.
double ArrotondaNumero(int codice, double x);
// x rounded to the step of the code whatever ArrotondamentoAttivo says: for the figures that must
// equal what every window and print shows (a document's totals).
double ArrotondaCodice(int codice, double x);
std::string FormattaNumero(int codice, bool vuotoSeZero, double x);
// FormattaNumero, with in letto the value that LeggiNumero reads back from the text (a blank text
// reads as 0); NaN when the text is no number ("Errore...", or a value beyond OltreLaPrecisione) or
// is read another way (hours, codes below zero). Lets a caller that shows many
// amounts total them without reading its own texts again.
std::string FormattaNumeroLetto(int codice, bool vuotoSeZero, double x, double& letto);
std::string ArrotondaFormatta(double& x, int codice, bool vuotoSeZero);
double CalcolaTolleranza(int codice);
bool DifferiscePiuDi(double x, double y, double tolleranza);

// Zero within +-0.0000009: the only zero tests applied to reals.
bool NumeroZero(double x);
bool NumeroNonZero(double x);
// a / b, 0 for a zero divisor.
double Dividi(double a, double b);
int DividiIntero(int a, int b);
double ParteDecimale(double x);

// The instalments of a total, in cents: each but the last is the total divided by their number,
// rounded to the cent; the last is the total's cents less the others'. They add up to the total
// whatever the amounts' format and the rounding option say (banks and clients are asked cents).
// At least one instalment.
std::vector<int64_t> RateInCentesimi(double totale, int rate);

// ---------------------------------------------------------------------------------------------
// Integer and padding formatters

std::string FormattaIntero(int n);
std::string FormattaInteroVuoto(int n);
std::string FormattaCifreVuoto(int n);
std::string FormattaInteroZero(int n);
std::string FormattaInteroSpazio(int n);
std::string ConvertiInteroZero(int n);
std::string CompletaDueCifre(const std::string& testo);
std::string FormattaDueCifre(int n);
std::string FormattaAnnoBreve(int n);
std::string RiempiZeri(const std::string& testo, int larghezza);
std::string FissaLunghezzaZeri(const std::string& testo, int larghezza);
std::string FormattaInteroZeri(int n, int larghezza);
std::string FormattaQuattroCifre(int n);
std::string IncolonnaDestra(const std::string& testo, int larghezza);

// ---------------------------------------------------------------------------------------------
// Limits of integers

int LimitaValore(int x, int minimo, int massimo);
int ValoreMassimo(int a, int b);
int ValoreEntroLimiti(int x, int basso, int alto);
int LimitaIndice(int indice, int conteggio);

// ---------------------------------------------------------------------------------------------
// Plain typed numbers (Italian form: "," decimal mark, "." or " " between thousands). The readers
// that also take expressions are in qolibNumLeggi.h.

// The text of a number as ConvertiTestoNumero reads it when it is no expression: the text as it
// comes (already without blanks at its ends and characters outside ASCII), "" as 0, a leading
// "-", "+" at the end for thousands, ":" for the minutes of code 20. False, with valore 0, when
// it is not a plain number.
bool ConvertiNumeroSemplice(const std::string& testo, double& valore, int codice);
// "." between thousands (when MigliaiaConSpazio is off) taken off; a lone "." may be the decimal mark.
std::string NormalizzaSeparatori(const std::string& testo);

// ---------------------------------------------------------------------------------------------
// Positions, counts and bit flags

int CentraPosizione(int inizio, int dimensione, int propria);
int SommaFinoA(int n);
std::string ScegliPlurale(int conteggio, const std::string& singolare, const std::string& plurale);
int DueAllaN(int n);
bool ControllaBit(int maschera, int n);
int ValoreBit(bool flag, int n);
int ValoreBitMantenuto(bool flag, int maschera, int n);

// ---------------------------------------------------------------------------------------------
// Colour carried at the end of a grid-cell text ("Rossi  #255") and shades of a colour.
// Colours are 0x00BBGGRR values (system colours 0xFF0000nn resolved when needed).

std::string TogliColoreTesto(const std::string& testo);
std::string LeggiColoreTesto(const std::string& testo);
std::string ImpostaColoreTesto(const std::string& testo, TColor colore);
TColor RegolaLuminosita(TColor colore, int delta);

// ---------------------------------------------------------------------------------------------
// Sorting grids by a column (ConfrontaTesti, which reads numbers, is in qolibNumLeggi.h)

std::string ChiaveOrdinamento(const std::string& testo);
// ChiaveOrdinamento(a) compared with ChiaveOrdinamento(b) (negative, 0, positive), without making
// either: many comparisons of long texts that differ early cost no allocation.
int ConfrontaChiaviOrdinamento(const std::string& a, const std::string& b);
