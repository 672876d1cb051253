#pragma once
// Texts of the general routines: positions, trimming, case, filters, fields and padding.
// Texts are Windows-1252 bytes; positions are 1-based; "blank" means empty or made only of
// characters with code 32 or less.
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

// ---------------------------------------------------------------------------------------------
// 1-based positions. Every unit copies, finds, deletes and inserts through these, never through
// the 0-based std::string members, so that positions read the same everywhere.

// Up to n characters from position da (da below 1 counts from 1; nothing beyond the end).
std::string CopiaTesto(const std::string& testo, int da, int n);
// From position da to the end.
std::string CopiaDa(const std::string& testo, int da);
// The character at position i, or '\0' outside the text.
char Carattere(const std::string& testo, int i);
// Position of the first occurrence of sub, 0 when absent (or when sub is empty).
int PosizioneTesto(const std::string& sub, const std::string& testo);
int PosizioneCarattere(char c, const std::string& testo);
// The same, searching from position da on.
int PosizioneTestoDa(const std::string& sub, const std::string& testo, int da);
// Position of the last occurrence of sub, 0 when absent.
int PosizioneUltima(const std::string& sub, const std::string& testo);
// Removes n characters from position da (nothing outside the text).
void CancellaTesto(std::string& testo, int da, int n);
// Puts sub in front of position da (da below 1: at the start; beyond the end: appended).
void InserisciTesto(const std::string& sub, std::string& testo, int da);
// The first / last character, '\0' for the empty text.
char PrimoCarattere(const std::string& testo);
char UltimoCarattere(const std::string& testo);

// ---------------------------------------------------------------------------------------------
// Blank tests and trimming

std::string TogliSpazi(const std::string& testo);
// The same part of the text, without a copy (valid while the text is).
std::string_view TogliSpaziVista(std::string_view testo);
bool TestoVuoto(const std::string& testo);
bool TestoNonVuoto(const std::string& testo);
std::string TogliTuttiSpazi(const std::string& testo);
std::string TogliDoppiSpazi(const std::string& testo);
std::string TogliCaratteriControllo(const std::string& testo);
std::string TogliControlloESpazi(const std::string& testo);
std::string PulisciTesto(const std::string& testo);
std::string CaratteriSignificativi(const std::string& testo);
std::string PrimaRiga(const std::string& testo);
std::string PrimaParola(const std::string& testo);

// ---------------------------------------------------------------------------------------------
// Case (Windows-1252 letters, accented ones included)

char MaiuscoloCarattere(char c);
char MinuscoloCarattere(char c);
std::string Maiuscolo(const std::string& testo);
std::string Minuscolo(const std::string& testo);
std::string MaiuscoloPulito(const std::string& testo);
std::string PrimaMaiuscola(const std::string& testo);
// Equal apart from case (file names and codes compared "without case").
bool UgualeSenzaMaiuscole(const std::string& a, const std::string& b);
// The Windows-1252 letters with a diacritic as their plain letters ("Caffè Società" → "Caffe
// Societa"; æ œ ß as two letters); every other byte as it is.
std::string SenzaAccenti(const std::string& testo);

// ---------------------------------------------------------------------------------------------
// Yes/no flags: "S" and "N"

std::string ConvertiSiNo(bool flag);
std::string ConvertiSiSpazio(bool flag);
std::string NormalizzaSiNo(const std::string& testo);
bool TestoSi(const std::string& testo);
bool TestoSiOVuoto(const std::string& testo);
int BooleanoInIntero(bool flag);
int BooleanoInCodice(bool flag);
bool InteroInBooleano(int n);

// ---------------------------------------------------------------------------------------------
// Character filters

using InsiemeCaratteri = std::bitset<256>;
// The set of the given characters / of the codes da to a, both included.
InsiemeCaratteri CreaInsiemeCaratteri(std::string_view caratteri);
InsiemeCaratteri IntervalloCaratteri(unsigned char da, unsigned char a);

std::string FiltraAscii(const std::string& testo);
std::string EstraiCifre(const std::string& testo);
std::string EstraiCifreIniziali(const std::string& testo);
bool CarattereAlfanumerico(char c);  // an ASCII digit or letter: what EstraiAlfanumerici keeps
std::string EstraiAlfanumerici(const std::string& testo);
std::string AlfanumericiMaiuscoli(const std::string& testo);
std::string AlfanumericiMaiuscoliAscii(const std::string& testo);
std::string FiltraCaratteri(const std::string& testo, const InsiemeCaratteri& insieme);
std::string TogliCarattere(char c, const std::string& testo);
std::string TogliPunti(const std::string& testo);
bool TestoNumerico(const std::string& testo);
bool TestoAlfanumerico(const std::string& testo);

// ---------------------------------------------------------------------------------------------
// Replacing

std::string SostituisciCarattere(const std::string& testo, char vecchio, char nuovo);
std::string SostituisciTesto(const std::string& testo, const std::string& vecchio, const std::string& nuovo);
std::string RaddoppiaAmpersand(const std::string& testo);
std::string TogliAmpersand(const std::string& testo);
std::string InvertiTesto(const std::string& testo);

// ---------------------------------------------------------------------------------------------
// Joining

std::string UnisciConSpazio(const std::string& a, const std::string& b);
std::string UnisciConSeparatore(const std::string& a, const std::string& sep, const std::string& b);
std::string AggiungiSuffisso(const std::string& testo, const std::string& suffisso);
std::string AggiungiPrefisso(const std::string& prefisso, const std::string& testo);
std::string AggiungiSuffissoSpazio(const std::string& testo, const std::string& suffisso);
std::string AggiungiPrefissoSpazio(const std::string& prefisso, const std::string& testo);
std::string ComponiSomma(const std::string& a, const std::string& b, const std::string& c);
std::string SpaziaCaratteri(const std::string& testo, const std::string& sep);
std::string TestoOPredefinito(const std::string& testo, const std::string& predefinito);
std::string TestoSeVero(const std::string& testo, bool flag);
std::string TestoSeFalso(const std::string& testo, bool flag);
std::string ScegliTesto(const std::string& a, const std::string& b, bool flag);
std::string CambiaSegnoTesto(const std::string& testo);

// ---------------------------------------------------------------------------------------------
// Padding, alignment and cutting

std::string CreaSpazi(int n);
std::string AllineaSinistra(const std::string& testo, int n);
std::string AllineaDestra(const std::string& testo, int n);
std::string AllineaDestraMinimo(const std::string& testo, int n);
std::string AbbreviaTesto(const std::string& testo, int n);
std::string TagliaRiga(std::string& testo, int n);

// ---------------------------------------------------------------------------------------------
// Fields and "|"-separated field lists

std::string EstraiParte(std::string& testo, char sep);
std::string TroncaPrimaDi(const std::string& testo, const std::string& sep);
std::string EstraiCampo(std::string& testo);
bool EstraiCampoSiNo(std::string& testo);
std::string FormattaCampoIntero(int64_t n);
std::string FormattaCampoSiNo(bool flag);
std::string FormattaCampoTesto(const std::string& testo);
std::string LeggiCampoLista(const std::string& lista, int n);
int CercaCampoLista(const std::string& nome, const std::string& lista);
