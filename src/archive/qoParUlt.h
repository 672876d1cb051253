#pragma once
// The preferences of this workstation, "qoultima.dat" in the program folder: the working options and
// the last-used values of the windows, one value a line in a fixed order (465 lines). Each line sets
// one of the globals below; the line number is in brackets. AzzeraParametriUltima sets the defaults,
// CaricaParametriUltima reads the file at start-up (before the system settings), SalvaParametriUltima
// writes it at shutdown and whenever a window saves a value it keeps.
//
// Lines set globals owned elsewhere too: UtenteAttivo [139] (common/qoGlobal.h), NomeArchPersonale
// [327] (archive/qoglArch.h) and, per document-kind table 0 to 6, Bollettari[k].BollettarioUnicoOk
// [313 + 2k] and Bollettari[k].BollettarioPredefinito [314 + 2k] (archive/qoglFatt.h).
#include <array>
#include <string>

constexpr int NUM_RIGHE_ULTIMA = 465;
// Written as line 1. A file whose line 1 reads 0 turns every single-series flag off after reading;
// one whose line 1 reads 1 turns them all on (files of older versions).
constexpr int VERSIONE_ULTIMA = 33;

// Every field to its default; the three backup dates become today's packed date.
void AzzeraParametriUltima();
// The defaults, then the file (empty name: "qoultima.dat" in the program folder). A file that does
// not open leaves the defaults and gives false; only for the default file is a missing file warned
// about and a bad number reported.
bool CaricaParametriUltima(const std::string& nomeFile = "");
// Writes "qoultima.dat" in the program folder; false when it could not be written.
bool SalvaParametriUltima();
std::string PercorsoParametriUltima();
// "qoultima.dat" itself (not its "Old" copy) was found by the last reading: the save keeps the
// spare copies only then.
extern bool ParametriUltimaTrovatiOk;
// AzzeraParametriUltima, and the found flag off (tests).
void AzzeraStatoParametriUltima();

// ---------------------------------------------------------------------------------------------
// Lines 2 to 232
extern bool CalcScientificaOk;  // [2] scientific mode of the calculator
extern bool VenDetNuovoClienteOk;  // [3] counter sale: "Nuovo Cliente"
// [4-13] names of the ten price lists offered by the price-list choice window, in list order
extern std::array<std::string, 10> ListScNomi;
extern int VenDetNumero;  // [14] counter sale: "N° " of the default data
extern int VenDetVal1;  // [15] value remembered by the counter-sale window
extern int VenDetVal2;  // [16] value remembered by the counter-sale window
extern int VenDetVal3;  // [17] value remembered by the counter-sale window
extern std::string VenDetNome;  // [18] counter sale default data: the name
extern std::string VenDetCitta;  // [19] counter sale default data: "Città"
extern std::string VenDetProv;  // [20] counter sale default data: "Prov."
extern std::string VenDetZona;  // [21] counter sale default data: "Zona"
extern std::string VenDetCap;  // [22] counter sale default data: "CAP"
extern int CalcDecimali;  // [23] decimals choice of the calculator
extern int pScContVal1;  // [24] value remembered by the active-account choice and the account-card opening dialog
extern int pScContVal2;  // [25] value remembered by the active-account choice and the account-card opening dialog
extern int CarProVal1;  // [26] value remembered by the goods-loading window
extern int CarProVal2;  // [27] value remembered by the goods-loading window
extern int CarProVal3;  // [28] value remembered by the goods-loading window
extern int CarProVal4;  // [29] value remembered by the goods-loading window
extern std::string CarProNome;  // [30] goods loading default data: "Nome"
extern std::string CarProCitta;  // [31] goods loading default data: "Città"
extern std::string CarProProv;  // [32] goods loading default data: "Prov."
extern std::string CarProZona;  // [33] goods loading default data: "Zona"
extern std::string CarProCap;  // [34] goods loading default data: "CAP"
extern double StEstCVal1;  // [35] value remembered by the account-statement print window
extern double StEstCVal2;  // [36] value remembered by the account-statement print window
extern bool StEstCPartiteAperteOk;  // [37] statement print: "Stampa solo le partite aperte"
extern bool StEstCSaldoPrecOk;  // [38] statement print: "riporta saldo precedente"
extern bool CarProNuovoOk;  // [39] goods loading: "Nuovo"
// [40] search window: "Seleziona un solo Fornitore"; the value read is replaced by on
extern bool RicerUnFornitoreOk;
// [41] code of the last chosen due-date register
extern std::string ScScadCodice;
// [42] archive of the last chosen due-date register
extern std::string ScScadArchivio;
// The active cash-journal account: [43] its number, at most 5 characters; [44] its description; [46] its kind
// letter (TipoConto)
extern std::string PnotNumeroConto;
extern std::string PnotDescrConto;
extern char PnotTipoConto;
extern int LarghezzaFoglioOriz;  // [47] text printouts: sheet width in mm, horizontal sheet
extern bool SeparatoreOrizzontaleOk;  // [48] text printouts: "Riga separatrice orizzontale"
extern std::string pSalTotConti;  // [51] total balances window: one letter per account, choosing the accounts shown
extern double pStatVal1;  // [52] value remembered by the cash-journal analysis window
extern bool pStatVal2;  // [53] value remembered by the cash-journal analysis window
extern int pStatVal3;  // [54] value remembered by the cash-journal analysis window
extern int vStatVal1;  // [55] value remembered by the warehouse-journal analysis window
// [56] value remembered by the cash-journal analysis window and the warehouse-journal analysis window
extern int pStatVal4;
extern bool pSchedaVal1;  // [57] value remembered by the monthly cash-journal card
extern int StAnagDimCarattere;  // [58] master-data list printing: font size
extern std::string IncDocDescrIncasso;  // [59] collection window: annotation of receipts
extern int ValMagVal1;  // [60] value remembered by the stock valuation window
extern bool PnMagErratiOk;  // [61] warehouse windows: "Visualizzare i movimenti errati"
extern bool VenDetStDatiClienteOk;  // [62] counter sale: "St. dati cliente"
extern bool StEstCRidistribuisciOk;  // [63] statement print: "Ridistribuire l'eventuale saldo finale"
extern bool ProduzVal1;  // [64] value remembered by the bill-of-materials window
extern bool CarProVal5;  // [65] value remembered by the goods-loading window
extern bool ProduzVal2;  // [66] value remembered by the bill-of-materials window
extern int PnMagCarattereStampa;  // [67] warehouse-journal search and item movements: "Carattere di stampa"
// [68] "Visualizzare le scadenze all'avvio del programma": the day's due dates are shown at start-up
extern bool ScadenzeAvvioOk;
extern std::string PnMRotVal1;  // [69] value remembered by the stock rotation window
extern bool InserVal1;  // [70] value remembered by the element entry window
extern bool InserVal2;  // [71] value remembered by the element entry window
extern bool RicercaParteCodiceOk;  // [72] line entry: "Consenti la ricerca con parte del codice articolo"
extern bool RicercaParteDescrOk;  // [73] line entry: "Consenti la ricerca con parte della descrizione "
// [74] value remembered by the search window and the document detail window, the element entry window
extern bool RicerVal1;
extern int PgmVal1;  // [75] value remembered by the main window
extern bool RegCasCodFiscaleOk;  // [76] cash-register receipt: "Stampa Codice Fiscale"
extern bool CarProInsNuovoOk;  // [77] goods loading: "Inserisci un nuovo articolo se il codice digitato non esiste"
extern bool VenDetInsNuovoOk;  // [78] counter sale: "Inserisci un nuovo articolo se il codice digitato non esiste"
// The 80 texts that the print-module window keeps: texts 1 to 30 on lines 79-108, 31 to 60 on lines 195-224,
// 61 to 80 on lines 329-348
extern std::array<std::string, 80> TestiStModu;
extern std::string FattStUltimo;  // [109] document print window: last used text
extern bool StAnagTabellareOk;  // [110] master-data list printing: "Stampa Tabellare"
extern std::string RegMulVal1;  // [111] value remembered by the multiple-account registration window
extern bool pSchedaVal2;  // [112] value remembered by the monthly cash-journal card
// [113] value remembered by the document detail window and the supplier registrations list
extern std::string Fattm3Val1;
extern bool pSchedaVal3;  // [114] value remembered by the monthly cash-journal card
// [115] collection and account-movement windows: cash-journal movement "Codice" of the first account
extern std::string IncDocCodMov;
extern int IncDocVal1;  // [116] value remembered by the collection window and the account-movement window
extern std::string CarProVal6;  // [117] value remembered by the goods-loading window
// [118] sizes-and-colours entry: "Prima di passare alla riga successiva digitare i dati  fino alla colonna"
extern int InsMisColonna;
extern std::string vStatVal2;  // [119] value remembered by the warehouse-journal analysis window
extern bool EstConTabellareOk;  // [120] account statement: "StampaTabellare"
extern std::string DisLavVal1;  // [121] value remembered by the production-run window
extern bool ValMagTabellareOk;  // [122] stock valuation: "Stampa Tabellare"
extern bool IncDocPnotaOk;  // [123] collection and account-movement windows: "Aggiorna prima nota"
extern bool CarProContiPnotaOk;  // [124] goods loading: "I conti di Prima Nota Contabile"
extern int SalvaUltimo1;  // [125] packed date (CompattaData) of the last backup into backup folder 1
extern int SalvaUltimo2;  // [126] the same for backup folder 2
extern int SalvaUltimo3;  // [127] the same for backup folder 3
extern std::string VenDetVal4;  // [128] value remembered by the counter-sale window
extern bool EstConMittenteOk;  // [129] account statement: "Mittente"
extern std::string DisLavVal2;  // [130] value remembered by the production-run window
extern bool EstConDestinatarioOk;  // [131] account statement: "Destinatario alla colonna:"
extern std::string ValMagVal2;  // [132] value remembered by the stock valuation window
extern int EstConRigheVuote;  // [133] account statement: "Righe vuote iniziali"
extern bool VenDetContiPnotaOk;  // [134] counter sale: "I conti di Prima Nota Contabile"
extern bool IncDocVal2;  // [135] value remembered by the collection window and the account-movement window
extern std::string IncDocDescrPagamento;  // [136] collection window: annotation of payments
extern std::string IncDocVal3;  // [137] value remembered by the collection window and the account-movement window
extern int IncDocVal4;  // [138] value remembered by the collection window and the account-movement window
extern bool PagDocVal1;  // [140] value remembered by the account-movement window
extern bool PagDocVal2;  // [141] value remembered by the account-movement window
extern bool pSchedaVal4;  // [142] value remembered by the monthly cash-journal card
extern int GraficiVal1;  // [143] value remembered by the chart windows
extern bool IncDocProvvigioneOk;  // [144] collection window: "Aggiorna provvigione Agente"
extern int CntArcVal1;  // [145] value remembered by the archive integrity check
extern bool pSchedaVal5;  // [146] value remembered by the monthly cash-journal card
extern int pSchedaVal6;  // [147] value remembered by the monthly cash-journal card
extern int pSchedaVal7;  // [148] value remembered by the monthly cash-journal card
extern int pSchedaVal8;  // [149] value remembered by the monthly cash-journal card
extern double CntArcVal2;  // [150] value remembered by the archive integrity check
extern bool FattStNoPesoOk;  // [151] document print window: "Non stampare peso"
extern bool Fattm3Val2;  // [152] value remembered by the document detail window
extern bool Fattm3Val3;  // [153] value remembered by the document detail window
extern int LarghezzaFoglioVert;  // [155] text printouts: sheet width in mm, upright sheet
extern bool PgmVal2;  // [170] value remembered by the main window
extern int EstConRigheVuote2;  // [171] account statement: second "Righe vuote iniziali"
extern int PgmVal3;  // [178] value remembered by the main window
extern int DisLavNumero;  // [179] production run: "Numero" of the "Distinta di Lavorazione"
extern int DisLavNumeroPnMag;  // [180] production run: "Numero" of the warehouse-journal registration
// [181] column choice of the printout of the production-run window ("S"/"N" per column)
extern std::string ColonneDisLav;
// [182] column choice of the printout of the production-run window ("S"/"N" per column)
extern std::string ColonneDisLav2;
extern int ProduzVal3;  // [183] value remembered by the bill-of-materials window and the production-cost update
extern int ProduzVal4;  // [184] value remembered by the bill-of-materials window
extern bool ProduzVal5;  // [185] value remembered by the bill-of-materials window
extern bool ProduzVal6;  // [186] value remembered by the bill-of-materials window
extern bool RiepDtQualsiasiDatoOk;  // [187] document-summary parameters: "su qualsiasi dato"
extern int CarProVal7;  // [188] value remembered by the goods-loading window
extern bool EstConTuttiOk;  // [189] account statement: "Tutti"
extern bool SysFatVal1;  // [190] value remembered by the document parameters window and text printouts
extern bool GraficiVal2;  // [191] value remembered by the chart windows
extern bool ValMagSenzaImportiOk;  // [192] stock valuation: "senza gli importi"
extern int ValMagVal3;  // [193] value remembered by the stock valuation window
extern bool DisLavQtaEsistenteOk;  // [194] production run: "Produrre considerando la Quantità esistente"
extern bool PgmVal4;  // [225] value remembered by the main window
extern bool TroncaParoleOk;  // [226] text printouts: "Troncare le parole"
extern bool SeparatoreVerticaleOk;  // [227] text printouts: "Riga separatrice verticale"
extern int RigheAggiuntiveTesto;  // [228] text printouts: "Righe aggiuntive"
extern bool DatiSuPiuRigheOk;  // [229] text printouts: "Stampare i dati su più righe"
extern bool PgmVal5;  // [230] value remembered by the main window
extern bool StEstCPiuPerPaginaOk;  // [231] statement print: "Stampa più E/C sulla stessa pagina"
extern bool VenDetSuModuloOk;  // [232] counter sale: "St. su modulo"

// ---------------------------------------------------------------------------------------------
// Lines 233 to 465
extern std::string VenDetInd;  // [233] counter sale default data: "Ind."
extern std::string VenDetBuono1;  // [234] counter sale: first print text
extern std::string VenDetBuono2;  // [235] counter sale: second print text
extern std::string VenDetBuono3;  // [236] counter sale: third print text
extern int VenDetModulo;  // [237] counter sale: the print module chosen, 0 "Modulo 1", 1 "Modulo 2", 2 "Modulo 3"
extern bool IncDocScontoAutoOk;  // [238] collection window: "Auto"
extern bool InserVal3;  // [239] value remembered by the element entry window
extern bool CatImgVal1;  // [240] value remembered by the photo viewer
extern bool Fattm3Val4;  // [241] value remembered by the document detail window
extern bool CarProFotoOk;  // [242] goods loading: "Foto"
extern bool VenDetFotoOk;  // [243] counter sale: "Foto"
extern bool IncDocConto2Ok;  // [244] collection and account-movement windows: "Conto 2°"
extern int IncDocVal5;  // [245] value remembered by the collection window and the account-movement window
// [246] collection and account-movement windows: movement "Codice" of the second account
extern std::string IncDocCodMov2;
extern bool IncDocVal6;  // [247] value remembered by the collection window and the account-movement window
extern int IncDocVal7;  // [248] value remembered by the collection window and the account-movement window
extern std::string IncDocCodMov3;  // [249] collection and account-movement windows: a further movement "Codice"
extern std::string pSchedaPrefisso;  // [250] monthly cash-journal card: annotation prefix
extern int RiepilVal1;  // [251] value remembered by the document summary window
// [252] RiBa window: name of the RiBa file; an empty value becomes "RiBaCost" after reading
extern std::string RiBaNomeFile;
extern int EstConVal1;  // [253] value remembered by the account-statement window
extern int CarProVal8;  // [254] value remembered by the goods-loading window
extern int CarProVal9;  // [255] value remembered by the goods-loading window
extern int CarProVal10;  // [256] value remembered by the goods-loading window
extern bool EstConSoloOk;  // [257] account statement: "solo ..."
extern bool RicerVaiInizioOk;  // [258] search window: "Vai all'inizio dopo ogni ricerca" (inverted flag line)
extern bool RicCatVal1;  // [259] value remembered by the search-groups tree
extern bool RicCatVal2;  // [260] value remembered by the search-groups tree
extern int LegTotVal1;  // [261] value remembered by the total entry dialog and the document detail window
extern std::string ArImpoParametri;  // [262] item import: name of its saved parameters
extern bool RicercaQtaPositivaOk;  // [263] "Ricerca solo gli articoli con quantità > 0"
extern std::string RicevtVal1;  // [264] value remembered by the receipt printing
extern bool LogoOrizzontaleOk;  // [265] company data: "Orizzontale"
extern bool LogoVerticaleOk;  // [266] company data: "Verticale" (inverted flag line)
extern int PgmVal6;  // [267] value remembered by the main window
extern std::string ImpTxtParamArticoli;  // [268] archive import: parameters name for items
extern bool ScadenColoreOk;  // [269] due-date schedule: "Ric."
extern bool CarProVal11;  // [270] value remembered by the goods-loading window
extern bool VenDetVal5;  // [271] value remembered by the counter-sale window
extern bool Fattm3Val5;  // [272] value remembered by the document detail window
extern double CpxPalVal1;  // [273] value remembered by the archive export and restore window
extern std::string CpxPalVal2;  // [274] value remembered by the archive export and restore window
extern std::string CpxPalVal3;  // [275] value remembered by the archive export and restore window
extern std::string FlagTipoStampa;  // [276] one letter per printout number, "S" table print, "N" text preview
extern bool RegCasScaricaMagOk;  // [277] cash-register receipt: "Scarica magazzino"
extern bool RegCasSoloTotRepartoOk;  // [278] cash-register receipt: "Stampa solo totale reparto"
extern std::string ValMagVal4;  // [279] value remembered by the stock valuation window
extern bool ValMagCodiceCampoOk;  // [280] stock valuation: "Visualizzare come \"Codice\" il campo"
extern std::string CpxPalVal4;  // [281] value remembered by the archive export and restore window
extern bool ValMagStampaDataOk;  // [282] stock valuation: "Stampa data"
// [283] column choice of the printout of the monthly cash-journal card ("S"/"N" per column)
extern std::string ColonnepScheda;
// [284] column choice of the printout of the goods-loading window ("S"/"N" per column)
extern std::string ColonneCarPro;
// [285] column choice of the printout of the due-date settings window ("S"/"N" per column)
extern std::string ColonneCdScad;
extern std::string EstConColonne;  // [286] account statement: column choice of its printout ("S"/"N" per column)
// [287] column choice of the printout of the document detail window ("S"/"N" per column)
extern std::string ColonneFattm3;
// [288] column choice of the printout of the element entry window ("S"/"N" per column)
extern std::string ColonneInser;
// [289] column choice of the printout of the personal price lists window ("S"/"N" per column)
extern std::string ColonneLiPers;
// [290] column choice of the printout of the warehouse-journal search window ("S"/"N" per column)
extern std::string ColonnePnMric;
// [291] column choice of the printout of the bill-of-materials window ("S"/"N" per column)
extern std::string ColonneProduz;
extern std::string ColonneRiBa;  // [292] column choice of the printout of the RiBa window ("S"/"N" per column)
// [293] column choice of the printout of the document summary window ("S"/"N" per column)
extern std::string ColonneRiepil;
// [294] column choice of the printout of the detailed document summary ("S"/"N" per column)
extern std::string ColonneRpDett;
// [295] column choice of the printout of the statement summary window ("S"/"N" per column)
extern std::string ColonneRpEstC;
// [296] column choice of the printout of the due-date schedule window ("S"/"N" per column)
extern std::string ColonneScaden;
// [297] column choice of the printout of the master-data list printing ("S"/"N" per column)
extern std::string ColonneStAnag;
// [298] column choice of the printout of the master-data list printing ("S"/"N" per column)
extern std::string ColonneStAnag2;
// [299] column choice of the printout of the master-data list printing ("S"/"N" per column)
extern std::string ColonneStAnag3;
// [300] column choice of the printout of the cash-journal analysis window ("S"/"N" per column)
extern std::string ColonnepStat;
// [301] column choice of the printout of the list of documents to transfer ("S"/"N" per column)
extern std::string ColonneTrasfR;
// [302] column choice of the printout of the stock valuation window ("S"/"N" per column)
extern std::string ColonneValMag;
// [303] column choice of the printout of the counter-sale window ("S"/"N" per column)
extern std::string ColonneVenDet;
// [304] column choice of the printout of the balance-sheet window ("S"/"N" per column)
extern std::string ColonnepBilanc;
// [305] column choice of the printout of the account list window ("S"/"N" per column)
extern std::string ColonnepConti;
// [306] column choice of the printout of the cash-journal search window ("S"/"N" per column)
extern std::string ColonnepRicerc;
// [307] column choice of the printout of the monthly balances window ("S"/"N" per column)
extern std::string ColonnepSalMen;
// [308] column choice of the printout of the total balances window ("S"/"N" per column)
extern std::string ColonnepSalTot;
extern std::string CpxPalVal5;  // [309] value remembered by the archive export and restore window
extern std::string ImpTxtParamFornitori;  // [310] archive import: parameters name for suppliers
extern std::string ImpTxtParamClienti;  // [311] archive import: parameters name for clients
extern std::string PgmVal7;  // [312] value remembered by the main window
extern std::string StAnagVal1;  // [328] value remembered by the master-data list printing
extern int CodificaLotto;  // [349] lot-code coding chosen in the link dialog
extern std::string CpxPalVal6;  // [350] value remembered by the archive export and restore window
extern int RpDettVal1;  // [351] value remembered by the detailed document summary
extern std::string ContabCartella;  // [352] accounting export: "Cartella dove esportare i dati contabili"
extern std::string ExpTotVal1;  // [353] value remembered by the grid export window
extern bool ExpTotVal2;  // [354] value remembered by the grid export window
extern bool ExpTotNomiCampoOk;  // [355] grid export: "Esportare anche i nomi dei campi"
// [356] grid export: " Delimitatore di campo " (0 "niente", 1 comma, 2 tab, 3 semicolon, 4 colon, 5 blanks)
extern int ExpTotDelimitatore;
// [357] grid export: " Separatore di testo " (0 none, 1 single quote, 2 double quote)
extern int ExpTotSeparatoreTesto;
extern std::string ExpTotCartella;  // [358] grid export: "Cartella dove esportare i dati"
extern std::string PagDocVal3;  // [359] value remembered by the account-movement window
extern std::string PagDocVal4;  // [360] value remembered by the account-movement window
// [361] first of three strings of the main window's icon menu: one letter per command, "N" hides it; the main
// window takes a string without any "S" as 16 letters "S"
extern std::string IconeMenu1;
extern bool Fattm3Val6;  // [362] value remembered by the document detail window
// [363] value remembered by the document detail window; on by default while the production module is in use
extern bool Fattm3Val7;
extern bool ProduzVal7;  // [364] value remembered by the bill-of-materials window
extern bool ProduzVal8;  // [365] value remembered by the bill-of-materials window
extern bool ProduzVal9;  // [366] value remembered by the bill-of-materials window and the document detail window
extern bool ProduzVal10;  // [367] value remembered by the bill-of-materials window and the document detail window
extern int ProduzVal11;  // [368] value remembered by the bill-of-materials window
extern int ProduzVal12;  // [369] value remembered by the bill-of-materials window
extern bool PgmVal8;  // [370] value remembered by the main window
// [371] column choice of the printout of the production-run window ("S"/"N" per column)
extern std::string ColonneDisLav3;
// [372] column choice of the printout of the production-run window ("S"/"N" per column)
extern std::string ColonneDisLav4;
extern double StEstCVal3;  // [373] value remembered by the account-statement print window
// [374] grid export: "Nome da dare al file di testo dove verranno esportati i dati"
extern std::string ExpTotNomeFile;
extern bool ExpTotStessoNomeOk;  // [375] grid export: "Utilizza sempre lo stesso nome file"
extern std::string IconeMenu2;  // [376] second string of the icon menu, as line 361
extern int WriDocVal1;  // [377] value remembered by the letters window
extern bool ProduzVal13;  // [378] value remembered by the bill-of-materials window
extern bool ProduzVal14;  // [379] value remembered by the bill-of-materials window
extern std::string RpFattVal1;  // [380] value remembered by the turnover variation analysis
// [381] "Le finestre di dialogo per i file": the standard open and save dialogs are used
extern bool DialoghiFileWindowsOk;
extern bool pSchedaVal9;  // [382] value remembered by the monthly cash-journal card
extern bool LegTotVal2;  // [383] value remembered by the total entry dialog
extern std::string RegMulVal2;  // [384] value remembered by the multiple-account registration window
extern std::string RegMulVal3;  // [385] value remembered by the multiple-account registration window
extern int PnMRotVal2;  // [386] value remembered by the stock rotation window
extern std::string RpVendVal1;  // [387] value remembered by the sales variation analysis
extern bool PagDocTastoMenuOk;  // [388] account movement: "Visualizza tasto nel menu principale"
extern bool EstConEvidenziaRigheOk;  // [389] account statement: "Evidenzia righe" (inverted flag line)
extern bool EstConVal2;  // [390] value remembered by the account-statement window and the statement summary window
extern bool FtDescAutoOk;  // [391] long-description editor: "Auto" (inverted flag line)
extern bool Fattm3Val8;  // [392] value remembered by the document detail window
// [393] sizes-and-colours entry: "N. caratteri del campo colore da riportare nel codice dell'articolo"
extern int InsMisCarColoreCodice;
// [394] sizes-and-colours entry: "N. caratteri del campo colore da riportare nella descrizione dell'articolo"
extern int InsMisCarColoreDescr;
extern bool DisLavGiacenzaNegOk;  // [395] production run: "Segnalare se la giacenza di un articolo è minore di zero"
extern bool DisLavStampatoOk;  // [396] production run: "Stampato" marks "In Produzione"
// [397] column choice of the printout of the document summary window ("S"/"N" per column)
extern std::string ColonneRiepil2;
extern bool RiBaVal1;  // [398] value remembered by the RiBa window
extern int FattStScadenzario;  // [399] document print window: "Scadenzario da aggiornare"
extern std::string ImpDatVal1;  // [400] value remembered by the detail-line import parameters
extern bool ImpDatVal2;  // [401] value remembered by the detail-line import parameters
// [402] value remembered by the detail-line import parameters and the production-run window, the document detail
// window
extern int ImpDatVal3;
extern int VenDetNumero2;  // [403] counter sale: "N° "
extern int VenDetVal6;  // [404] value remembered by the counter-sale window
extern int VenDetVal7;  // [405] value remembered by the counter-sale window
extern int VenDetVal8;  // [406] value remembered by the counter-sale window
extern std::string VenDetDescrScarico;  // [407] counter sale: annotation of goods unloading
extern bool RicerOttimizzaColonneOk;  // [408] search window: "Ottimizza la larghezza delle colonne ad ogni ricerca"
extern int VenDetVal9;  // [409] value remembered by the counter-sale window
extern int DisLavVal3;  // [410] value remembered by the production-run window and the goods-loading window
extern bool TrasfDPrezziZeroOk;  // [411] document transfer: "Controlla se vi sono Prezzi = 0"
extern int CarProVal12;  // [412] value remembered by the goods-loading window
extern bool VenDetPrezzoPariOk;  // [413] counter sale: "il prezzo pari a" (inverted flag line)
extern bool CostoPariOk;  // [414] counter sale and goods loading: "il costo pari a" (inverted flag line)
extern bool VenDetPrezzoCostoOk;  // [415] counter sale: "il prezzo uguale al costo" (inverted flag line)
extern std::string VenDetValorePrezzo;  // [416] counter sale: the value for "il prezzo pari a"
extern std::string CostoPariValore;  // [417] counter sale and goods loading: the value for "il costo pari a"
extern bool RiepilTuttiDatiOk;  // [418] document summary: "Vis. tutti i dati"
extern bool RiepilTuttiDati2Ok;  // [419] document summary: second "Vis. tutti i dati"
extern bool RiepilNascondiRigheOk;  // [420] document summary: "Nascondi righe aggiuntive"
extern bool TrasfDSoloSelezionaOk;  // [421] document transfer: "Usare solo il tasto Seleziona ..."
extern bool pSchedaVal10;  // [422] value remembered by the monthly cash-journal card
extern int EmailTipoInvio;  // [423] e-mail manager: " Tipo invio " (0 "Mail", 1 "Shell", 2 "Mapi")
// [424] document import: "Archivi origine e destinazione uguali" (inverted flag line)
extern bool ImpDocArchiviUgualiOk;
// [425] document import: "Visualizza il documento dopo l'importazione" (inverted flag line)
extern bool ImpDocVisualizzaOk;
extern bool ImpDocSuccessioneOk;  // [426] document import: "Importa più documenti in successione"
extern int MergDcVal1;  // [427] value remembered by the order fulfilment window
extern int MergDcVal2;  // [428] value remembered by the order fulfilment window
extern std::string ImpTxtParamPersonale;  // [429] archive import: parameters name for the fourth archive
// [430] line entry: "Riporta il codice articolo digitato in inserimento" (inverted flag line)
extern bool RiportaCodiceOk;
extern bool IncDocUltimoPagamentoOk;  // [431] collection window: "Memorizza ultimo tipo di pagamento"
// [433] document summary: "Modifica larghezza colonne in modo automatico" (inverted flag line)
extern bool RiepilLarghezzaAutoOk;
extern int ScNfilVal1;  // [434] value remembered by the configuration manager
extern bool ProduzFotoOk;  // [435] bill of materials: "Foto" (inverted flag line)
extern bool Fattm3Val9;  // [436] value remembered by the document detail window
extern bool Fattm3Val10;  // [437] value remembered by the document detail window
extern std::string IconeMenu3;  // [438] third string of the icon menu, as line 361
extern bool IncDocApriScadenzeOk;  // [439] collection window: "Apri Scadenze"
// [440] column choice of the printout of the cash-journal summary sheet ("S"/"N" per column)
extern std::string ColonnePrNota;
// [441] value remembered by the document detail window and the counter-sale window, the goods-loading window
extern std::string Fattm3Val11;
// [442] line entry: "Nella sostituzione di un art. aggiorna Q.tà e Sc.%" (inverted flag line)
extern bool AggiornaQtaScontoOk;
extern int RiepDtVal1;  // [443] value remembered by the document-summary parameters
extern int RiepDtVal2;  // [444] value remembered by the document-summary parameters
extern int RiepDtVal3;  // [445] value remembered by the document-summary parameters
extern int RiepDtVal4;  // [446] value remembered by the document-summary parameters
// [447] column choice of the printout of the item-movements viewer ("S"/"N" per column)
extern std::string ColonnePnMqta;
extern bool PgmVal9;  // [448] value remembered by the main window
// [449] column choice of the printout of the item summary over documents ("S"/"N" per column)
extern std::string ColonneRpOrdn;
// [450] column choice of the printout of the summary by item category ("S"/"N" per column)
extern std::string ColonneRpCatM;
extern bool CalcInCapitalizzaOk;  // [451] interest calculator: "capitalizzando gli interessi" (inverted flag line)
extern double CalcInTasso;  // [452] interest calculator: the rate
extern bool RpOrdnVal1;  // [453] value remembered by the item summary over documents
extern bool RpOrdnVal2;  // [454] value remembered by the item summary over documents
extern bool RpOrdnPerFornitoreOk;  // [455] item summary: "suddivisi per Fornitore"
extern bool RpOrdnSenzaConfermaOk;  // [456] item summary: "senza conferma"
extern bool RpOrdnVal3;  // [457] value remembered by the item summary over documents
extern bool RpOrdnSoloTotaliOk;  // [458] item summary: "Visualizza solo i totali"
extern bool RpOrdnDaOrdinareOk;  // [459] item summary: "Vis. solo articoli da ordinare"
extern double RpOrdnVal4;  // [460] value remembered by the item summary over documents
extern bool PgmVal10;  // [461] value remembered by the main window
extern std::string QtaSscVal1;  // [462] value remembered by the under-stock quantity dialog
extern bool VenDetAggMagOk;  // [463] counter sale: "Aggiorna il Magazzino durante la stampa"
extern bool DocXmlEspandiOk;  // [464] e-invoice window: "Espandi"
extern bool DocXmlChiudiOk;  // [465] e-invoice window: "Chiudi dopo la creazione"
