#pragma once
// Settings that the shared dialogs, grid routines and the text preview read. They live here, below
// the settings files, so that those routines need nothing above common: the system settings and the
// preferences readers of the archive layer read and write these very variables.
#include <string>

// Grids, created files and help notes.
struct RecOpzioniGriglie {
  int AltezzaRigheGriglie = 0;   // default row height of grids, used only when 15 to 50
  int PassoFontGriglie = 0;      // points added to the grid font, used only when 1 to 19
  int FontBaseGriglie = 8;       // base size of the grid font (the table window's grid font)
  std::string NomeFontGriglie = "Arial";  // the table window's grid font
  bool ApriFileCreatiOk = false;  // created files are opened with their program instead of announced
  std::string NomeFileCreato;     // the file last created by an export or a print to file
  bool NoteAiutoOk = true;        // help notes beside windows are shown
  // Grids that show the third dimension of sizes keep a layout of their own ("LCP_" width files).
  bool TerzaDimensioneOk = false;
};
extern RecOpzioniGriglie OpzioniGriglie;

// "Le finestre di dialogo per i file": the standard open and save dialogs instead of the program's
// own list of named files (the preferences keep it).
struct RecOpzioniDialoghi {
  bool DialoghiFileWindowsOk = false;
};
extern RecOpzioniDialoghi OpzioniDialoghi;

// Text printouts (the text preview of grids and its parameter dialog).
struct RecStampaTesto {
  int LarghezzaFoglioVert = 210;  // mm, upright sheet
  int LarghezzaFoglioOriz = 297;  // mm, horizontal sheet
  bool FoglioOrizzontaleOk = false;
  int InterlineaTesto = 1;        // 1: no empty line between rows
  int RigheAggiuntiveTesto = 1;   // extra lines a long cell may continue on (0: off)
  bool SeparatoreOrizzontaleOk = false;
  bool SeparatoreVerticaleOk = false;
  bool TroncaParoleOk = false;
  bool DatiSuPiuRigheOk = false;
  // One letter per printout number: "N" text preview, anything else the table print.
  std::string FlagTipoStampa;
  bool StampaTabellareOk = true;  // the kind of the printout in hand
};
extern RecStampaTesto StampaTesto;

// Font size of text printouts in points; the system settings' print font size sets it.
extern int DimensioneCarattereTesto;

// Lot codes.
struct RecOpzioniLotto {
  int CodificaLotto = 1;  // the coding last chosen in the name dialog
  // The lot prefix of document lines (the document parameters set it).
  std::string PrefissoLotto = "Lotto";
};
extern RecOpzioniLotto OpzioniLotto;

// The amounts' number-format code (the system settings set it).
extern int FormatoImporti;

// The calculator and the interest calculator.
struct RecUltimaCalc {
  bool CalcScientificaOk = true;  // scientific mode of the calculator
  int CalcDecimali = 2;  // decimals choice of the calculator
  // interest calculator: "capitalizzando gli interessi" (the preferences keep it inverted)
  bool CalcInCapitalizzaOk = true;
  double CalcInTasso = 5;  // interest calculator: the rate
};
extern RecUltimaCalc UltCalc;

// All of the above back to their start-up values.
void AzzeraImpostazioniComuni();
