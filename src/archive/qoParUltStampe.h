#pragma once
// Preferences of the printouts: column choices, text printouts and print modules, list printing,
// summaries and the grid export.
//
// Each field carries its line of "qoultima.dat" in brackets and its default as initialiser; a
// field is reset by assigning a fresh struct (AzzeraParametriUltima).
#include "common/qoImpost.h"
#include <array>
#include <string>

// Column choices of the printouts of the grids, "S"/"N" per column.
struct RecUltimaColonne {
  // [181] column choice of the printout of the production-run window ("S"/"N" per column)
  std::string ColonneDisLav;
  // [182] column choice of the printout of the production-run window ("S"/"N" per column)
  std::string ColonneDisLav2;
  // [283] column choice of the printout of the monthly cash-journal card ("S"/"N" per column)
  std::string ColonnepScheda;
  // [284] column choice of the printout of the goods-loading window ("S"/"N" per column)
  std::string ColonneCarPro;
  // [285] column choice of the printout of the due-date settings window ("S"/"N" per column)
  std::string ColonneCdScad;
  // [287] column choice of the printout of the document detail window ("S"/"N" per column)
  std::string ColonneFattm3;
  // [288] column choice of the printout of the element entry window ("S"/"N" per column)
  std::string ColonneInser;
  // [289] column choice of the printout of the personal price lists window ("S"/"N" per column)
  std::string ColonneLiPers;
  // [290] column choice of the printout of the warehouse-journal search window ("S"/"N" per column)
  std::string ColonnePnMric;
  // [291] column choice of the printout of the bill-of-materials window ("S"/"N" per column)
  std::string ColonneProduz;
  std::string ColonneRiBa;  // [292] column choice of the printout of the RiBa window ("S"/"N" per column)
  // [293] column choice of the printout of the document summary window ("S"/"N" per column)
  std::string ColonneRiepil;
  // [294] column choice of the printout of the detailed document summary ("S"/"N" per column)
  std::string ColonneRpDett;
  // [295] column choice of the printout of the statement summary window ("S"/"N" per column)
  std::string ColonneRpEstC;
  // [296] column choice of the printout of the due-date schedule window ("S"/"N" per column)
  std::string ColonneScaden;
  // [297] column choice of the printout of the master-data list printing ("S"/"N" per column)
  std::string ColonneStAnag;
  // [298] column choice of the printout of the master-data list printing ("S"/"N" per column)
  std::string ColonneStAnag2;
  // [299] column choice of the printout of the master-data list printing ("S"/"N" per column)
  std::string ColonneStAnag3;
  // [300] column choice of the printout of the cash-journal analysis window ("S"/"N" per column)
  std::string ColonnepStat;
  // [301] column choice of the printout of the list of documents to transfer ("S"/"N" per column)
  std::string ColonneTrasfR;
  // [302] column choice of the printout of the stock valuation window ("S"/"N" per column)
  std::string ColonneValMag;
  // [303] column choice of the printout of the counter-sale window ("S"/"N" per column)
  std::string ColonneVenDet;
  // [304] column choice of the printout of the balance-sheet window ("S"/"N" per column)
  std::string ColonnepBilanc;
  // [305] column choice of the printout of the account list window ("S"/"N" per column)
  std::string ColonnepConti;
  // [306] column choice of the printout of the cash-journal search window ("S"/"N" per column)
  std::string ColonnepRicerc;
  // [307] column choice of the printout of the monthly balances window ("S"/"N" per column)
  std::string ColonnepSalMen;
  // [308] column choice of the printout of the total balances window ("S"/"N" per column)
  std::string ColonnepSalTot;
  // [371] column choice of the printout of the production-run window ("S"/"N" per column)
  std::string ColonneDisLav3;
  // [372] column choice of the printout of the production-run window ("S"/"N" per column)
  std::string ColonneDisLav4;
  // [397] column choice of the printout of the document summary window ("S"/"N" per column)
  std::string ColonneRiepil2;
  // [440] column choice of the printout of the cash-journal summary sheet ("S"/"N" per column)
  std::string ColonnePrNota;
  // [447] column choice of the printout of the item-movements viewer ("S"/"N" per column)
  std::string ColonnePnMqta;
  // [449] column choice of the printout of the item summary over documents ("S"/"N" per column)
  std::string ColonneRpOrdn;
  // [450] column choice of the printout of the summary by item category ("S"/"N" per column)
  std::string ColonneRpCatM;
};
extern RecUltimaColonne UltColonne;

// Print modules. The text-print settings of lines 47, 48, 155, 226-229 and the printout kinds of
// line 276 are StampaTesto's (common/qoImpost.h).
struct RecUltimaStampe {
  // The 80 texts that the print-module window keeps: texts 1 to 30 on lines 79-108, 31 to 60 on lines 195-224,
  // 61 to 80 on lines 329-348
  std::array<std::string, 80> TestiStModu;
  // [190] the help-note panel of the settings windows is shown (their check box keeps it)
  bool MostraPannelloAiuto = true;
  bool LogoOrizzontaleOk = false;  // [265] company data: "Orizzontale"
  bool LogoVerticaleOk = true;  // [266] company data: "Verticale" (inverted flag line)
};
extern RecUltimaStampe UltStampe;

// Master-data list printing.
struct RecUltimaStAnag {
  int StAnagDimCarattere = 10;  // [58] master-data list printing: font size
  bool StAnagTabellareOk = true;  // [110] master-data list printing: "Stampa Tabellare"
  std::string StAnagVal1;  // [328] value remembered by the master-data list printing
};
extern RecUltimaStAnag UltStAnag;

// The grid export window.
struct RecUltimaExpTot {
  std::string ExpTotVal1;  // [353] value remembered by the grid export window
  bool ExpTotVal2 = false;  // [354] value remembered by the grid export window
  bool ExpTotNomiCampoOk = false;  // [355] grid export: "Esportare anche i nomi dei campi"
  // [356] grid export: " Delimitatore di campo " (0 "niente", 1 comma, 2 tab, 3 semicolon, 4 colon, 5 blanks)
  int ExpTotDelimitatore = 2;
  // [357] grid export: " Separatore di testo " (0 none, 1 single quote, 2 double quote)
  int ExpTotSeparatoreTesto = 0;
  std::string ExpTotCartella;  // [358] grid export: "Cartella dove esportare i dati"
  // [374] grid export: "Nome da dare al file di testo dove verranno esportati i dati"
  std::string ExpTotNomeFile;
  bool ExpTotStessoNomeOk = false;  // [375] grid export: "Utilizza sempre lo stesso nome file"
};
extern RecUltimaExpTot UltExpTot;

// Document summaries and variation analyses.
struct RecUltimaRiepil {
  bool RiepDtQualsiasiDatoOk = true;  // [187] document-summary parameters: "su qualsiasi dato"
  int RiepilVal1 = 150;  // [251] value remembered by the document summary window
  int RiepDettFiltroImporto = 1;  // [351] the detailed summary's amount filter: 0 any, 1 not zero, 2 zero
  std::string RpFattVal1;  // [380] value remembered by the turnover variation analysis
  std::string RpVendVal1;  // [387] value remembered by the sales variation analysis
  bool RiepilTuttiDatiOk = true;  // [418] document summary: "Vis. tutti i dati"
  bool RiepilTuttiDati2Ok = true;  // [419] document summary: second "Vis. tutti i dati"
  bool RiepilNascondiRigheOk = false;  // [420] document summary: "Nascondi righe aggiuntive"
  // [433] document summary: "Modifica larghezza colonne in modo automatico" (inverted flag line)
  bool RiepilLarghezzaAutoOk = true;
  int RiepDtVal1 = 0;  // [443] value remembered by the document-summary parameters
  int RiepDtVal2 = 0;  // [444] value remembered by the document-summary parameters
  int RiepDtVal3 = 1;  // [445] value remembered by the document-summary parameters
  int RiepDtVal4 = 1;  // [446] value remembered by the document-summary parameters
};
extern RecUltimaRiepil UltRiepil;

// The item summary over documents.
struct RecUltimaRpOrdn {
  bool RpOrdnVal1 = true;  // [453] value remembered by the item summary over documents
  bool RpOrdnVal2 = true;  // [454] value remembered by the item summary over documents
  bool RpOrdnPerFornitoreOk = false;  // [455] item summary: "suddivisi per Fornitore"
  bool RpOrdnSenzaConfermaOk = false;  // [456] item summary: "senza conferma"
  bool RpOrdnVal3 = false;  // [457] value remembered by the item summary over documents
  bool RpOrdnSoloTotaliOk = false;  // [458] item summary: "Visualizza solo i totali"
  bool RpOrdnDaOrdinareOk = false;  // [459] item summary: "Vis. solo articoli da ordinare"
  double RpOrdnVal4 = 1;  // [460] value remembered by the item summary over documents
};
extern RecUltimaRpOrdn UltRpOrdn;
