#pragma once
// Print layouts: one layout in memory (ParametriModello) and its ".Pdp" text file in the
// documents folder, the defaults, the captions of its items and the editor's row-clipboard files.
//
// File: Windows-1252 text, CR LF, 23,977 lines, one value a line in a fixed order (the table in
// qomodpdp.cpp is the format). Line 1 is "File parametri documento per Qor win". Integers in plain
// decimal; reals as number-format code 26 ("12,5", "3"), read with or without an exponent; flags
// "1"/"0", true when the line reads as an integer above 0; the two inverted flags RiduciCaratteri
// and DecodificaSoloEsente store "0" for true. Texts are written trimmed and without characters
// below 32, and read back trimmed, except font names, prefixes, suffixes and the file name of
// picture 1, which are taken as read. An item's alignment and style share one line:
// alignment * 100 + style ("10302" is alignment 103, style 2). Lines past the end of a short file
// read as empty (0, false, blank) without error; a line that is not a number reads as 0 and is
// reported once for the whole file.
//
// Coordinates and lengths are in one unit, millimetres or tenths of a millimetre, the unit of the
// sheet width. In the three line lists (VociDettaglio, VociNomiDettaglio, VociArticoli) y1 and y2
// are offsets from the printed line.
//
// Lists are held 0-based: element n - 1 is item n of the captions and of the editor's rows.
#include <array>
#include <cstdint>
#include <string>

struct RecArchivio;

// One printable item: two text parts printed with the same value at two places, a barcode, a
// prefix and a suffix.
struct RecParDoc2 {
  std::string Cart1, Cart2;      // font names
  int32_t Alln1 = 0, Alln2 = 0;  // alignment: units 1 left, 2 centre, 3 right; +100 caption first
  int32_t Styl1t = 0, Styl2t = 0;  // 0 normal, 1 bold, 2 italic, 3 bold italic, 4 underlined
  int32_t Size1 = 0, Size2 = 0;  // points
  int32_t Colr1 = 0, Colr2 = 0;  // red + 256 green + 65536 blue
  double Lung1 = 0, Lung2 = 0;   // box widths; a part narrower than 1 is not printed
  double x1 = 0, x2 = 0;         // left edges of the boxes
  double y1 = 0, y2 = 0;         // middle of the text lines, from the top of the sheet
  double xCodBar = 0, yCodBar = 0;
  double hCodBar = 0;            // 0: no barcode
  double sCodBar = 0;            // narrow module; 0.01 or less: the layout's SpessoreModulo
  bool DisCodBarOk = false;      // barcode switched off
  bool DisParamOk = false;       // item switched off ("Disattiva")
  std::string Prefisso, Suffisso;  // around a non-blank value, each one blank apart
  bool operator==(const RecParDoc2&) const = default;
};
// Not switched off, and Lung1 or Lung2 above 0.
bool VoceAttiva(const RecParDoc2& voce);

// One figure of the drawing: kind 1 "1-Rettangolo" .. 6 "6-Rettangolo arrotondato pieno", 0 none.
// Drawn only when kind, thickness, x2 and y2 are all above 0.
struct RecFiguraModello {
  int32_t Tipo = 0;
  int32_t ColoreLinea = 0;
  int32_t ColoreRiempimento = 0;
  int32_t Spessore = 1;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  bool operator==(const RecFiguraModello&) const = default;
};

// One of the four pictures; x2 or y2 0 means automatic.
struct RecImmagineModello {
  bool Inserire = false;
  std::string NomeFile;  // the name alone, or a full path
  int32_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  bool CentraOrizzontale = true;
  bool CentraVerticale = true;
  bool operator==(const RecImmagineModello&) const = default;
};

// A flag and two integers the file carries; only the editor's "Riduci" tool changes them.
struct RecValoriRiservati {
  bool Flag = false;
  int32_t Valore1 = 1;
  int32_t Valore2 = 279;
  bool operator==(const RecValoriRiservati&) const = default;
};

constexpr int NUM_VOCI_TESTATA = 60;
constexpr int NUM_VOCI_TESTATA2 = 33;
constexpr int NUM_VOCI_DETTAGLIO = 33;
constexpr int NUM_VOCI_TOTALI = 60;
constexpr int NUM_VOCI_ANAGRAFICA = 240;
constexpr int NUM_VOCI_COSTANTI = 240;
constexpr int NUM_VOCI_NOMI_DETTAGLIO = 90;
constexpr int NUM_VOCI_ARTICOLI = 240;
constexpr int NUM_FIGURE_MODELLO = 180;
constexpr int NUM_IMMAGINI_MODELLO = 4;
constexpr int NUM_RIGHE_MODELLO = 23977;
// Line item 31 ("Annotazioni nel dettaglio") and line item 2 ("Descrizione articolo").
constexpr int VOCE_ANNOTAZIONI_DETTAGLIO = 31;
constexpr int VOCE_DESCRIZIONE_DETTAGLIO = 2;

inline constexpr const char* IntestazioneModello = "File parametri documento per Qor win";

// The layout in memory. The member initialisers are the defaults (AzzeraModello).
struct RecParametriModello {
  // Sheet. A height of 1 or less means width * 297 / 210 (AltezzaEffettivaFoglio).
  int32_t AltezzaFoglio = 0, LarghezzaFoglio = 0;
  int32_t YInizioDettaglio = 0, YFineDettaglio = 0, PassoDettaglio = 0;
  int32_t SpazioIniziale = 0, SpazioSx = 0;  // added to every y and every x

  std::array<RecParDoc2, NUM_VOCI_TESTATA> VociTestata;    // document header data
  std::array<RecParDoc2, NUM_VOCI_TESTATA2> VociTestata2;  // answers of the 33 header questions
  std::array<std::string, NUM_VOCI_TESTATA2> NomiTestata2;
  std::array<RecParDoc2, NUM_VOCI_DETTAGLIO> VociDettaglio;
  std::array<RecParDoc2, NUM_VOCI_TOTALI> VociTotali;
  std::array<RecParDoc2, NUM_VOCI_ANAGRAFICA> VociAnagrafica;  // field n of the counterpart
  std::array<RecParDoc2, NUM_VOCI_COSTANTI> VociCostanti;
  std::array<std::string, NUM_VOCI_COSTANTI> TestiCostanti;    // may hold "[RigaInd1]".."[RigaInd8]"
  std::array<RecParDoc2, NUM_VOCI_NOMI_DETTAGLIO> VociNomiDettaglio;
  std::array<std::string, NUM_VOCI_NOMI_DETTAGLIO> TestiNomiDettaglio;
  std::array<RecParDoc2, NUM_VOCI_ARTICOLI> VociArticoli;      // field n of the line's item
  std::array<RecFiguraModello, NUM_FIGURE_MODELLO> FigureModello;
  std::array<std::string, NUM_FIGURE_MODELLO> NoteFigure;
  std::array<RecImmagineModello, NUM_IMMAGINI_MODELLO> ImmaginiModello;
  RecValoriRiservati ValoriRiservati;

  // Options.
  std::string CampoAggiuntivoDettaglio;  // items-archive field printed as line item 18
  bool StampaDoppiaVert = false, StampaDoppiaOriz = false;
  bool StretchDraw = false;
  bool StampaBollettario = false;
  bool ImportiIvaCompresa = false;
  std::string Annotazioni;  // the layout's description
  bool FotoArticoli = false;
  int32_t FotoX1 = 0, FotoX2 = 0, FotoSpazioSopra = 0, FotoAltezza = 0;
  bool NomeCampiArticoli = false;
  bool RigaSeparatrice = false;
  double SepX1 = 0, SepX2 = 0, SepSpazioSotto = 0;
  int32_t SepColore = 0;
  int32_t CorrezioneCarattere = 0;
  int32_t StampaCategorie = 0;  // 0 number, 1 description, 2 both
  bool StampaAnno = false, StampaPrefissoN = false;
  int32_t CifreNumeroDoc = 0;
  bool EanDettaglio = false, EanCifre = false;
  double EanX = 0, EanSopra = 0, EanAltezza = 0, EanSpessore = 0;
  int32_t RiduzioneModulo = 0;
  bool RiduciCaratteri = true;  // stored inverted
  double SpessoreModulo = 0;
  int32_t LunghezzaMaxCodice = 0;
  int32_t PassoAnnotazioni = 3;
  bool DifferenziaAnnotazioni = false;
  bool DettaglioColonne = false;
  int32_t NumeroColonne = 0;
  double LarghezzaColonne = 0;
  bool DecodificaSoloEsente = true;  // stored inverted

  bool operator==(const RecParametriModello&) const = default;
};
extern RecParametriModello ParametriModello;

// The sheet height in effect: AltezzaFoglio, or for 1 or less the A4 proportion of the width.
int AltezzaEffettivaFoglio(const RecParametriModello& m);

// The use of the layout in the current print or edit, which the captions follow.
enum : int32_t { MODELLO_DOCUMENTO = 0, MODELLO_SCONTRINO = 1, MODELLO_RICEVUTA = 2 };
struct RecModelloAttivo {
  int32_t TipoModello = MODELLO_DOCUMENTO;
};
extern RecModelloAttivo ModelloAttivo;

// The user's names of the five charges of the current kind (CaricaNomiSpese).
struct RecNomiSpese {
  std::string Trasporto = "Trasporto";
  std::string SpeseVarie = "Spese varie";
  std::string SpeseBolli = "Spese bolli";
  std::string Ritenuta = "Ritenuta d'Acc.";
  std::string Contributi = "Contributi";
};
extern RecNomiSpese NomiSpese;

// ---------------------------------------------------------------------------------------------
// File

// Defaults, then the file into ParametriModello.
void CaricaModello(const std::string& percorso);
// With soloNote only Annotazioni is cleared and read, the rest of the layout stays as it is.
// True when the file could be opened, whatever its content; a wrong first line shows "File
// parametri errato" and leaves the defaults. Like every file name, the layout's is matched without
// regard to case ("Fattura def" opens "Fattura Def.Pdp"), and a save under another case replaces it.
bool LeggiFileModello(const std::string& percorso, bool soloNote);
// The description of a layout file; empty when it does not open or has a wrong first line.
std::string LeggiAnnotazioniModello(const std::string& percorso);
// Writes ParametriModello aside and puts it in the place of the file. On failure shows an error
// naming the file, leaves the old file as it was and returns false.
bool SalvaModello(const std::string& percorso);
// Every value to its default.
void AzzeraModello();

// CaricaNomiCampiModello (documents/qoSysFatStampa.h), which the document windows call through
// their printing services: when nomeModello is not blank, loads the layout documents folder +
// name with the extension estensione, then copies TitoloDomandaTestata(1..33), each cut to 20
// characters, into the question titles of the current kind's document parameters.
void CopiaNomiCampiModello(const std::string& nomeModello, const std::string& estensione);
// Puts this unit's routines into the document windows' printing services (at start-up).
void RegistraServiziModello();

// ---------------------------------------------------------------------------------------------
// Captions of item n (1-based); "-" for an item without one. They follow ModelloAttivo.TipoModello
// and the current document kind.

std::string TitoloVoceTestata(int n);
std::string TitoloVoceDettaglio(int n);
std::string TitoloVoceTotali(int n);
// NomiTestata2[n], or the kind's question title n when the layout's first three names are blank
// and n is within ContaDomandeTestata.
std::string TitoloDomandaTestata(int n);
// The name of field n of the archive; "-" when it has none.
std::string NomeCampoArchivio(const RecArchivio* archivio, int n);
// Reads the shared settings and takes the sales or purchase charge names of the current kind;
// a blank name keeps its standard one.
void CaricaNomiSpese();

// "1-Rettangolo" .. "6-Rettangolo arrotondato pieno"; empty for any other kind.
std::string NomeTipoFigura(int tipo);
// The first character of the caption as a number; 0 when it is not a digit.
int LeggiTipoFigura(const std::string& didascalia);

// The editor's grids, numbered as the editor numbers them.
enum : int {
  GRIGLIA_TESTATA = 1, GRIGLIA_TESTATA2, GRIGLIA_DETTAGLIO, GRIGLIA_TOTALI, GRIGLIA_ANAGRAFICA,
  GRIGLIA_COSTANTI, GRIGLIA_SCHEMA, GRIGLIA_NOMI_DETTAGLIO, GRIGLIA_ARTICOLI
};
// The row-clipboard file of a grid in the Pdf folder: "AppModPdpSch.tmp" for the drawing,
// "AppModPdpDet.tmp" for the three line grids, "AppModPdp.tmp" for the others.
std::string NomeFileAppunti(int griglia);

// The whole state of this unit back to the start of a run.
void AzzeraStatoModello();
