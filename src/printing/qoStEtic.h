#pragma once
// The label layout: how a sheet of adhesive labels is divided and what each label shows, one
// layout in memory at a time (ParametriEtichette), kept in a text file "<name>.etc" of the
// archives folder. All lengths are millimetres; an item's x and y are measured from the top left
// corner of its label.
//
// File: one value per line, 8,371 lines, first line "File etichette per Qor win". Integers plain,
// reals with six decimals (format code 26), flags "1"/"0" (CifreEanOk stored inverted), font
// names, prefixes and suffixes cleaned (trimmed, no control characters), constant texts, the EAN
// text and picture names as they are. Item blocks: A = Lung1, Cart1, Styl1, Size1, Colr1, x1,
// xCodBar, y1, yCodBar; B = Alln1, hCodBar, sCodBar, DisCodBarOk, DisParamOk; C = Prefisso,
// Suffisso. Lines:
//   1 header | 2-5 AltezzaUtile, LarghezzaUtile, SpazioInizialeFoglio, SpazioSinistraFoglio
//   6-7 NumColonne, NumRighe | 8-9 PassoX, PassoY | 10-13 RiservatiEtichette
//   14-16 CopieEsatte, CampoCopie, CampoEan | 17-18 StampaEanOk, EanCostanteOk | 19 ModoCopie
//   20 TestoEan | 21-23 EanSinistra, EanAlto, EanAltezzaCodice | 24 ModuloNominale | 25 PercRiduzione
//   26-1735 for i=1..90: A archive i, A constant i, text of constant i
//   1736-1759 for k=1..4: x1, x2, y1, y2, name, insert flag of picture k
//   1760 CifreEanOk (inverted) | 1761 AllineamentoDefault
//   1762-1821 for i=1..30: MarginiColonna[i], MarginiRiga[i]
//   1822-3441 for i=1..90: A header i, A line i
//   3442-3444 NomiTestataOk, NomiRigaOk, photo flag | 3445-3448 photo x1, x2, y1, y2
//   3449-4798 for i=91..240: A archive i | 4799 StiraImmaginiOk
//   4800-5699 for i=1..90: B archive i, B constant i | 5700-6449 for i=91..240: B archive i
//   6450-7349 for i=1..90: B header i, B line i | 7350 MaxCaratteriCodice
//   7351-7530 C constant 1..90 | 7531-8010 C archive 1..240
//   8011-8370 for i=1..90: C header i, C line i | 8371 FattoreStampa
// A line past the end of a shorter file reads as empty: 0, false or blank, without error.
#include <array>
#include <cstdint>
#include <string>

inline constexpr int NUM_CAMPI_ETIC = 240;     // archive items
inline constexpr int NUM_VOCI_ETIC = 90;       // constants, header data, line data
inline constexpr int NUM_MARGINI_ETIC = 30;    // column and row margins
inline constexpr int NUM_IMMAGINI_ETIC = 4;
inline constexpr int NUM_RIGHE_FILE_ETIC = 8371;
inline constexpr const char* IntestazioneEtichette = "File etichette per Qor win";

// One printable item. A cleared item prints nothing.
struct RecParEtc2 {
  std::string Cart1;  // font name
  int32_t Lung1 = 0;  // text box width; below 1 no text
  int32_t Styl1 = 0;  // 0 normal, 1 bold, 2 italic, 3 bold italic, 4 underlined
  int32_t Size1 = 0;  // points
  int32_t Colr1 = 0;  // red + 256 green + 65536 blue
  double x1 = 0;      // left edge of the text box
  double y1 = 0;      // middle of the text line; below 1 no text
  int32_t Alln1 = 0;  // mod 100: 1 left, 2 centred, 3 right, else the layout's default
  double xCodBar = 0, yCodBar = 0;  // top left corner of the Code 128 barcode
  double hCodBar = 0;               // barcode height; 0 or less no barcode
  double sCodBar = 0;               // module width; 0.01 or less the layout's ModuloNominale
  bool DisCodBarOk = false;         // barcode off
  bool DisParamOk = false;          // text off (the barcode still prints)
  std::string Prefisso, Suffisso;   // around a non-blank value, one blank apart
};

struct RecImmagineEtic {
  bool Inserire = false;
  std::string Nome;  // bitmap file, relative to the documents folder unless it holds a "\"
  int32_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

struct RecFotoEtic {
  bool Inserire = false;
  int32_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

struct RecParametriEtichette {
  double AltezzaUtile = 288;  // 1 or less: LarghezzaUtile x 297 / 210
  double LarghezzaUtile = 200;
  double SpazioInizialeFoglio = 0;
  double SpazioSinistraFoglio = 0;
  int32_t NumColonne = 3;
  int32_t NumRighe = 8;
  double PassoX = 70;
  double PassoY = 37;
  std::array<double, 4> RiservatiEtichette{4, 3, 4, 3};  // carried by the file only
  int32_t CopieEsatte = 1;
  int32_t CampoCopie = 0;
  int32_t ModoCopie = 0;  // 0 fixed, 1 archive field, 2 line quantity, 3 line packages
  bool StampaEanOk = false;
  bool EanCostanteOk = false;
  int32_t CampoEan = 0;
  std::string TestoEan;
  int32_t EanSinistra = 3;
  int32_t EanAlto = 3;
  int32_t EanAltezzaCodice = 12;
  double ModuloNominale = 0.3;
  int32_t PercRiduzione = 0;
  bool CifreEanOk = true;
  int32_t MaxCaratteriCodice = 0;
  int32_t AllineamentoDefault = 0;  // 0 left, 1 centred, 2 right
  // AllineamentoDefault as a drawing alignment (ConvertiAllineamentoDefault).
  int32_t AllineamentoDisegno = 0;
  std::array<int32_t, NUM_MARGINI_ETIC> MarginiColonna{};
  std::array<int32_t, NUM_MARGINI_ETIC> MarginiRiga{};
  std::array<RecParEtc2, NUM_CAMPI_ETIC> CampiArchivioEtic{};
  std::array<RecParEtc2, NUM_VOCI_ETIC> CostantiEtic{};
  std::array<std::string, NUM_VOCI_ETIC> TestiCostantiEtic{};
  std::array<RecParEtc2, NUM_VOCI_ETIC> CampiTestataEtic{};
  std::array<RecParEtc2, NUM_VOCI_ETIC> CampiRigaEtic{};
  bool NomiTestataOk = true;
  bool NomiRigaOk = true;
  std::array<RecImmagineEtic, NUM_IMMAGINI_ETIC> ImmaginiEtic{};
  RecFotoEtic FotoEtic;
  bool StiraImmaginiOk = false;
  double FattoreStampa = 0;  // 1 or more: printer device units per millimetre
};
extern RecParametriEtichette ParametriEtichette;

void AzzeraParametriEtichette();
// The layout back to its defaults at a program reset.
void AzzeraStatoStEtic();
// The file of a layout name: its base name with "etc" in the archives folder.
std::string PercorsoParametriEtichette(const std::string& nome);
// Resets to the defaults, then reads the layout of nome (a blank name keeps the defaults). A
// missing file says "File parametri <path> non trovato", a wrong first line "File parametri
// errato"; both leave the defaults. Bad numbers read as 0 and are reported once.
void CaricaParametriEtichette(const std::string& nome);
// Writes the layout in memory aside and puts it in the place of the old file; when that fails the
// old file stays whole and "Impossibile salvare il file <path>" is shown. True when written.
bool SalvaParametriEtichette(const std::string& nome);
// AllineamentoDefault into AllineamentoDisegno: 0 left, 1 centred, 2 right, anything else a
// fourth value that draws centred.
void ConvertiAllineamentoDefault();
