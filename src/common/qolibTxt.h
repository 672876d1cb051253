#pragma once
// Texts, amounts in words, capitalisation, paths and file names of the general routines.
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

// ---------------------------------------------------------------------------------------------
// Amounts in Italian words and title case

void NumeroInLettere(std::string& testo, double x);
std::string ImportoInLettere(int codice, int tipo, double x);
std::string MaiuscoleIniziali(const std::string& testo);
std::string MaiuscoleInizialiParole(const std::string& testo);
std::string MaiuscoleInizialiRomani(const std::string& testo);
std::string ArticoliMinuscoli(const std::string& testo);
bool TestoRomano(const std::string& testo);

// ---------------------------------------------------------------------------------------------
// Folders and file names. On disk the separator is "/"; folder settings stored with "\" are
// turned into "/" when resolved. A folder setting that begins with "." lies under the program
// folder; a name without a folder lies in the program folder.

struct RecCartelleProgramma {
  std::string CartellaProgramma;  // the program folder, ending with "/"
  std::string CartellaIniziale;   // the current folder found at start-up
};
extern RecCartelleProgramma CartelleProgramma;
// Start-up: remembers the current folder in CartellaIniziale, makes folder (with a trailing
// "/") the program folder and the current folder.
void ImpostaCartellaProgramma(const std::string& cartella);
// Back to the state before start-up (tests).
void AzzeraCartelleProgramma();

// "\" becomes "/".
std::string NormalizzaSeparatoriPercorso(const std::string& percorso);
std::string PercorsoProgramma(const std::string& nome);
std::string RisolviCartella(const std::string& percorso);
std::string UnisciPercorso(const std::string& cartella, const std::string& nome);
std::string UnisciPercorsoRelativo(const std::string& cartella, const std::string& nome);
std::string UnisciPercorsoEstensione(const std::string& cartella, const std::string& nome, const std::string& est);
std::string UnisciSottocartella(const std::string& cartella, const std::string& sotto);
std::string CartellaPdf(const std::string& cartella);
std::string CartellaDocPdf(const std::string& cartella);
std::string RisolviCartellaImpostata(const std::string& impostazione);
std::string ScegliCartellaEsistente(const std::string& cartella, const std::string& predefinita);
std::string CartellaSuperiore(const std::string& cartella);
void CambiaCartellaProgramma();
std::string EstraiNomeFile(const std::string& percorso);
std::string EstraiCartella(const std::string& percorso);

// Extensions: the part after the last "." that has at most 7 characters after it.
int PosizioneEstensione(const std::string& nome);
std::string TogliEstensione(const std::string& nome);
std::string EstraiEstensione(const std::string& nome);
std::string EstensioneOPredefinita(const std::string& nome, const std::string& predefinita);
std::string ImpostaEstensione(const std::string& nome, const std::string& est);
std::string AggiungiEstensione(const std::string& nome, const std::string& est);
std::string CambiaEstensione(const std::string& nome, const std::string& est);

// Texts into file names.
std::string PulisciNomeFile(const std::string& testo);
std::string EstraiNomeBase(const std::string& percorso);
std::string CreaNomeFile(const std::string& testo);
std::string TitoloNomeFile(const std::string& percorso);

// Files.
void CancellaFile(const std::string& nome);
bool RinominaFile(const std::string& vecchio, const std::string& nuovo);
bool RinominaEstensione(const std::string& nome, const std::string& est);
void CopiaFileTesto(const std::string& origine, const std::string& destinazione);
int64_t DimensioneFile(const std::string& nome);
