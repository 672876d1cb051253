#pragma once
// Typed numbers (Italian form: "," decimal mark, "." or " " between thousands): the readers of
// the texts typed in fields and cells, which take an expression (qolibEspr.h) where a plain
// number is expected while EspressioniAbilitate is on, and those that show "Valore numerico
// errato" for a bad text. Above the evaluator, which reads its own numbers plainly
// (ConvertiNumeroSemplice in qolibNum.h); the format codes are those of qolibNum.h.
#include <string>

bool ConvertiTestoNumero(const std::string& testo, double& valore, int codice);
// True when a value read can stand under the code: finite, carried by a double to the code's
// decimals, and shown by FormattaNumero (not "Errore..."). ConvertiTestoNumero refuses the others.
bool ValoreLeggibile(int codice, double valore);
// The value, or 0 with errore set (never cleared, so one flag collects several fields).
double LeggiNumero(const std::string& testo, int codice, bool& errore);
double LeggiNumeroOZero(const std::string& testo, int codice);
// A stored figure shown in a field or cell as FormattaNumero(codice, vuotoSeZero, memorizzato):
// while its text is still the one shown (the user did not type it), the stored value, never
// what the rounded text reads; a text typed is read (empty: 0), errore set as LeggiNumero does.
double LeggiNumeroSeDigitato(const std::string& testo, double memorizzato, int codice, bool vuotoSeZero,
                             bool& errore);
// The same where the window knows whether the user typed into the field: a text typed is read
// even when it is the one shown (11,26 typed over a stored 11,2575 shown as "11,26" is 11,26).
double LeggiNumeroSeDigitato(const std::string& testo, double memorizzato, int codice, bool vuotoSeZero,
                             bool digitato, bool& errore);
double LeggiNumeroAvvisa(const std::string& testo, int codice);
int LeggiIntero(const std::string& testo, bool& errore);
int LeggiInteroOZero(const std::string& testo);
int LeggiInteroAvvisa(const std::string& testo);
void SegnalaDatiErrati(bool errore, const std::string& dove);
std::string ControllaNumero(const std::string& testo, int codice);
std::string ControllaNumeroCodice(const std::string& testo, int codice);
std::string RiformattaNumero(const std::string& testo, int codice, bool vuotoSeZero);
std::string RiformattaCifreLimiti(const std::string& testo, int minimo, int massimo);
std::string RiformattaInteroLimiti(const std::string& testo, int minimo, int massimo);
std::string SommaTestiNumero(const std::string& testo1, const std::string& testo2, int codice);
std::string SommaValoreTesto(const std::string& testo, int codice, double x);
std::string DividiTestiNumero(const std::string& testo1, const std::string& testo2, int codice);
std::string SommaTestiConErrore(const std::string& testo1, const std::string& testo2, int codice, bool& errore);
// The next field of a "|" field list as an integer (taken off the text).
int EstraiCampoIntero(std::string& testo);
int EstraiCampoInteroOppure(std::string& testo, int predefinito);
// "8:30-12:15" (a span of hours) as "12,25-8,50", the later end first; other texts as they are.
std::string ConvertiIntervalloOre(const std::string& testo);

// Sorting grids by a column: true when the row of a comes after the row of b (before it when
// crescente is set); numerico compares the values when both cells read as numbers.
bool ConfrontaTesti(bool numerico, bool crescente, const std::string& a, const std::string& b);
