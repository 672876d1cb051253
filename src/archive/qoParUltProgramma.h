#pragma once
// Preferences of the main window and the program tools: icon menu, backups, archive import, export
// and checks.
//
// Each field carries its line of "qoultima.dat" in brackets and its default as initialiser; a
// field is reset by assigning a fresh struct (AzzeraParametriUltima).
#include <array>
#include <string>

// The main window: its remembered values and the icon menu.
struct RecUltimaPgm {
  int PaginaBarraAttiva = 0;  // [75] index of the side-bar page shown at close
  bool IntegritaAvviata = false;  // [170] the start-up integrity check has been set going (off on a first run)
  int PaginaAttiva = 2;  // [178] Tag (1 to 8) of the main window page shown at close
  bool PnotaMagConvertita = false;  // [225] the old warehouse journals have been converted
  bool MostraVersioneAvvio = true;  // [230] "Mostra questa finestra all'avvio del programma" of the About window
  int AltezzaPagine = 0;  // [267] height of the main window page control, 0 automatic
  std::string DataProgrammaVista;  // [312] date of the program file whose update notes were shown
  // [361] first of three strings of the main window's icon menu: one letter per command, "N" hides it; the main
  // window takes a string without any "S" as 16 letters "S"
  std::string IconeMenu1;
  bool DistinteDaConvertire = true;  // [370] the old bills of materials are still to be converted
  std::string IconeMenu2;  // [376] second string of the icon menu, as line 361
  // [381] "Le finestre di dialogo per i file" is OpzioniDialoghi.DialoghiFileWindowsOk (common/qoImpost.h)
  std::string IconeMenu3;  // [438] third string of the icon menu, as line 361
  bool PgmVal9 = false;  // [448] value remembered by the main window
  bool PgmVal10 = false;  // [461] value remembered by the main window
};
extern RecUltimaPgm UltPgm;

// Backups: the packed date (CompattaData) of the last backup into each backup folder;
// AzzeraParametriUltima sets all three to today.
struct RecUltimaSalva {
  int SalvaUltimo1 = 0;  // [125] packed date (CompattaData) of the last backup into backup folder 1
  int SalvaUltimo2 = 0;  // [126] the same for backup folder 2
  int SalvaUltimo3 = 0;  // [127] the same for backup folder 3
};
extern RecUltimaSalva UltSalva;

// Archive tools: import, export and restore, configuration manager, integrity check, receipts.
struct RecUltimaArchivi {
  int CntArcVal1 = 0;  // [145] value remembered by the archive integrity check
  double CntArcVal2 = 0;  // [150] value remembered by the archive integrity check
  std::string ArImpoParametri = "ParamImporta";  // [262] item import: name of its saved parameters
  std::string RicevtVal1;  // [264] value remembered by the receipt printing
  std::string ImpTxtParamArticoli = "DatiImportaArt";  // [268] archive import: parameters name for items
  double DataUltimaEsportazione = 2000;  // [273] date and time of the last export or restore run
  // [274] the export window's choices: 16 letters "S"/"N", the series digit and "tutti" (TFormCpxPer)
  std::string SceltaEsportazione;
  std::string CartellaEsportazione;  // [275] the export window's folder
  std::string SceltaRipristino;  // [281] the restore window's choices, as line 274
  std::string CartellaRipristino;  // [309] the restore window's folder
  std::string ImpTxtParamFornitori = "DatiImportaFor";  // [310] archive import: parameters name for suppliers
  std::string ImpTxtParamClienti = "DatiImportaCli";  // [311] archive import: parameters name for clients
  std::string CartellaDatiSistema;  // [350] the restore window's folder of the system data
  // [429] archive import: parameters name for the fourth archive
  std::string ImpTxtParamPersonale = "DatiImportaPrs";
  int ScNfilVal1 = 0;  // [434] value remembered by the configuration manager
};
extern RecUltimaArchivi UltArchivi;
