#pragma once
// The system settings: "qoSys.dat" in the program folder (124 lines) and, in network use, the part
// that every workstation sharing the data folder must agree on, "qoSysMul.dat" in the documents
// folder (57 lines).
//
// The settings that the general routines read live in their own units and are set from here:
// MigliaiaConSpazio, ArrotondamentoAttivo, OrdinaSoloAlfanumerici, CambioLireEuro (qolibNum.h),
// AnnoDueCifre (qolibDate.h), FormatoPercentuali, NumPostazione, NomeUtentePostazione,
// ConvertiOperazioni, TitoloPreventivi, DataStampeOk, ArchiviPersonalizzabiliOk, CartellaSalva1 to
// CartellaSalva3, PrimaPostazioneOk and CopieParametriOk (qoGlobal.h), ArrotondaImpostaOk
// (qoTestDoc.h). Everything else is in ParametriSys.
#include "common/qoImpost.h"
#include <string>

#include "platform/gfx/GfxTypes.h"

struct RecParametriSys {
  // VAT and prices
  double IvaDefault = 0;                // default VAT rate, percent
  bool PrezziIvaCompresaOk = false;     // sale prices include VAT
  bool CostiIvaCompresaOk = false;      // purchase costs include VAT
  int TaglieColoriFacilitato = 0;       // size-and-colour entry of items: 0 no, 1 yes, 2 reduced table
  // Number-format codes of each class of value
  int FormatoPrezzi = 12;
  int FormatoImporti = 12;
  int FormatoImportiPnota = 12;
  int FormatoImportiEuro = 1;
  int FormatoImportiEstC = 12;
  int FormatoImportiScad = 12;
  int FormatoQuantita = 14;
  int FormatoImportiDoc = 12;
  int FormatoCosti = 14;
  int FormatoPercentualiNeg = 22;
  double CambioEuroSys = 1936.27;  // kept as read and written back

  bool SaldoAvereMenoDareOk = true;     // statement balance = credit - debit
  int AggiornaAnagDaEstC = 1;           // 0 no, 1 same period of last year, 2 all last year
  int DimCarattereStampa = 9;           // font size of printed lists
  bool GestStampaScontrinoOk = true;    // receipts on a fiscal printer
  bool SommaScontiTestataOk = false;    // header discounts add to line discounts
  int MaxCaratteriUltFornitore = 0;     // characters of the last supplier's name kept on items
  std::string CodMovIncassi = "EIF01";  // cash-journal movement code of receipts
  std::string CodMovPagamenti = "UPF01";
  bool SegnalaInserAnagOk = false;      // confirm the insertion of a master-data element

  // Backups
  bool SalvataggioOk = true;
  bool ConfermaSalvataggioOk = false;
  bool OttimizzaSalvataggioOk = true;
  bool SalvaCartella1Ok = true;
  bool SalvaCartella2Ok = true;
  bool SalvaCartella3Ok = true;
  bool SalvaAvvioOk = true;
  bool SalvaUscitaOk = false;
  bool SalvaOraOk = false;
  int SalvaOra = 13;
  int SalvaMinuti = 30;
  int SalvaOgniGiorni = 3;
  int Cartella3MensileVal1 = 15;
  int Cartella3MensileVal2 = 30;
  bool Cartella3MensileOk = true;
  bool SalvaFotoOk = true;

  bool ComandiConversioneOk = false;    // currency-conversion commands shown
  int MenuIconeIniziale = 2;            // icon page at start: 0 the last used, 1 to 8 a page
  bool AggiornaContoPnotaOk = true;     // postings also write the receipts and payments account
  int IntegritaOgniGiorni = 15;         // days between two archive integrity checks
  bool ControllaIntegritaOk = false;    // integrity check at start-up; default: network use
  double PercAumentoCosti = 3;          // a cost rising by more than this percentage is reported
  int ContoIncassiPagamenti = 8;        // cash-journal account of receipts and payments
  bool SegnalaPrezzoCostoOk = true;     // warn when a sale price is not above the cost
  int CalcoloProvvigioni = 0;           // 0 no, 1 by item, 2 by agent, 3 by client
  bool PrioritaCodArticoloOk = false;   // bills of materials find items by article code first
  int RaggruppaPrimiCaratteri = 0;      // leading code characters compared when lines are merged

  // Fiscal printer
  int ModelloStampanteFiscale = 1;
  int RepartoPrincipale = 1;            // 1 to 99
  int IvaReparti[4] = {0, 0, 0, 0};     // VAT rates of departments 1 to 4
  bool RepartoVariabileIvaOk = false;   // department chosen by the VAT rate
  bool ScontrinoCodArticoloOk = false;  // receipts show the article code
  int InizializzaCom1 = 0;              // 0 at start, 1 at every receipt, 2 never
  bool ImportiCentesimiOk = false;      // amounts sent in cents

  bool NumUtenteCodCliente3Ok = false;
  bool GestImpegnatoOk = false;         // committed and incoming quantities
  int ContoIva = 5;                     // cash-journal account of VAT
  std::string CodMovIvaAcquisti = "UPF01";
  std::string CodMovIvaVendite = "EIF01";
  bool IvaPerCassaOk = false;           // VAT on a cash basis
  bool SegnalaScaricoDifferitaOk = true;
  bool ProduzioneDisattivaOk = false;
  bool IvaEsenteImponibileOk = false;
  int MesiPnotaMag = 6;                 // months back shown in the warehouse journal, 1 or more
  bool EsportazioneDocOk = false;
  int NumDocRiepilogo = 0;
  std::string FirmaLettere1;
  std::string FirmaLettere2;
  std::string FirmaLettere3;
  bool ScadenzeInEstrattiOk = false;
  bool IvaOmaggiOk = false;
  bool DistintaBaseDocOk = true;
  bool DuplicaDistintaOk = true;
  bool TaglieColoriCategoriaOk = false;
  bool RiBaNelleScadenze = false;
  bool PromozioniOk = false;
  int GestioneCodiciMovimenti = 0;      // 0 table, 1 tree, 2 both
  bool EsportazioneConadOk = false;
  bool RicercaArticoliMagOk = false;
  bool TabellaPrezziQtaOk = false;
  bool TabellaPrezziUnicaOk = true;
  bool CostiUltimiFornitoriOk = false;

  // Look of grids and windows
  // Row height and font step of grids: OpzioniGriglie (common/qoImpost.h)
  TColor ColoreRigheGriglia = 0xE8FFFF;     // first grid-row colour, background of clients
  TColor ColoreRigheGriglia2 = 0xFBEFE6;    // second grid-row colour, background of suppliers
  int MargineSxTabelle = 0;                 // left margin of grid cells
  int ScostamentoTestoCelle = 3;            // offset of text in grid cells: 3 - MargineSxTabelle (not stored)
  // Opening created files: OpzioniGriglie.ApriFileCreatiOk
  bool FinestrePrincipaleOk = false;        // windows open inside the main window
  bool EvidenziaRigaAttivaOk = true;        // the current grid row is highlighted

  // Reserved lines, kept as read and written back.
  std::string RiservatoTesto25;
  std::string RiservatoTesto26;
  int RiservatoIntero86 = 0;
  bool RiservatoFlag15 = false;  // always false

  bool operator==(const RecParametriSys&) const = default;
};
extern RecParametriSys ParametriSys;

// Font size of text printouts (DimensioneCarattereTesto): the print font size sets it.

// Every setting to its default (also the ones kept in other units, PrimaPostazioneOk on, the font
// size of text printouts 9 and the working folders to their defaults). The integrity check
// defaults to on in network use. Also hands the window-position store its reader of
// FinestrePrincipaleOk.
void AzzeraParametriSys();
// Reads the settings: nome empty means "qoSys.dat" of the program folder, which also reads
// "3Dir_Sys.dat", in network use "qoSysMul.dat", and reports bad numbers. A file given by name
// only sets the settings (the working folders stay as they are). True when the file was read.
bool CaricaParametriSys(const std::string& nome = "");
// Writes "qoSys.dat", then "3Dir_Sys.dat" and, in network use, "qoSysMul.dat". True when
// "qoSys.dat" was written.
bool SalvaParametriSys();

// The shared part, "qoSysMul.dat" in CartellaDocumenti: read over the values of "qoSys.dat"
// (nothing when the network is given up or the file is missing); true when read.
bool CaricaParametriSysMul();
bool SalvaParametriSysMul();

std::string PercorsoParametriSys();     // "qoSys.dat" in the program folder
std::string PercorsoParametriSysMul();  // "qoSysMul.dat" in the documents folder

// The state of this unit back to the start of a run (tests): ParametriSys, the font size of text
// printouts and the found flag of "qoSysMul.dat".
void AzzeraStatoParametriSys();
