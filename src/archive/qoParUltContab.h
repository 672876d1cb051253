#pragma once
// Preferences of the accounting windows: cash journal, accounts, collections and payments, account
// statements, due dates, the calculators.
//
// Each field carries its line of "qoultima.dat" in brackets and its default as initialiser; a
// field is reset by assigning a fresh struct (AzzeraParametriUltima).
#include <array>
#include <string>

// The active cash-journal account.
struct RecUltimaPnot {
  // The active cash-journal account: [43] its number, at most 5 characters; [44] its description; [46] its kind
  // letter (TipoConto)
  std::string PnotNumeroConto = "01";
  std::string PnotDescrConto = "Cassa";
  char PnotTipoConto = 'C';
};
extern RecUltimaPnot UltPnot;

// The monthly cash-journal card.
struct RecUltimapScheda {
  bool pSchedaVal1 = true;  // [57] value remembered by the monthly cash-journal card
  bool pSchedaVal2 = true;  // [112] value remembered by the monthly cash-journal card
  bool pSchedaVal3 = false;  // [114] value remembered by the monthly cash-journal card
  bool pSchedaVal4 = false;  // [142] value remembered by the monthly cash-journal card
  bool pSchedaVal5 = true;  // [146] value remembered by the monthly cash-journal card
  int pSchedaVal6 = 3;  // [147] value remembered by the monthly cash-journal card
  int pSchedaVal7 = 21;  // [148] value remembered by the monthly cash-journal card
  int pSchedaVal8 = 2;  // [149] value remembered by the monthly cash-journal card
  std::string pSchedaPrefisso = "-> ";  // [250] monthly cash-journal card: annotation prefix
  bool pSchedaVal9 = false;  // [382] value remembered by the monthly cash-journal card
  bool pSchedaVal10 = false;  // [422] value remembered by the monthly cash-journal card
};
extern RecUltimapScheda UltpScheda;

// The cash-journal analysis window.
struct RecUltimapStat {
  double pStatVal1 = 0;  // [52] value remembered by the cash-journal analysis window
  bool pStatVal2 = false;  // [53] value remembered by the cash-journal analysis window
  int pStatVal3 = 2;  // [54] value remembered by the cash-journal analysis window
  // [56] value remembered by the cash-journal analysis window and the warehouse-journal analysis window
  int pStatVal4 = 15;
};
extern RecUltimapStat UltpStat;

// The account windows: active-account choice, total balances, multiple-account registration, charts,
// accounting export.
struct RecUltimaConti {
  // [24] [25] the two quick accounts of the active-account choice and the card-opening dialog (0 = none)
  int ContoRapido1 = 0;
  int ContoRapido2 = 0;
  // [51] total balances window: one letter per account, choosing the accounts shown
  std::string pSalTotConti = std::string(102, 'A');
  std::string RegMulVal1;  // [111] value remembered by the multiple-account registration window
  int GraficiVal1 = 0;  // [143] value remembered by the chart windows
  bool GraficiVal2 = true;  // [191] value remembered by the chart windows
  std::string ContabCartella;  // [352] accounting export: "Cartella dove esportare i dati contabili"
  std::string RegMulVal2;  // [384] value remembered by the multiple-account registration window
  std::string RegMulVal3;  // [385] value remembered by the multiple-account registration window
  // [466] the posting frame's default rows of purchases ("Salva in default"), shared by the purchase
  // documents and the suppliers' own rows
  std::string RegPnotaDefault;
};
extern RecUltimaConti UltConti;

// The collection window (and the account-movement window).
struct RecUltimaIncDoc {
  std::string IncDocDescrIncasso = "Incasso Fattura";  // [59] collection window: annotation of receipts
  // [115] collection and account-movement windows: cash-journal movement "Codice" of the first account
  std::string IncDocCodMov;
  int IncDocVal1 = 1;  // [116] value remembered by the collection window and the account-movement window
  bool IncDocPnotaOk = true;  // [123] collection and account-movement windows: "Aggiorna prima nota"
  bool IncDocVal2 = true;  // [135] value remembered by the collection window and the account-movement window
  std::string IncDocDescrPagamento = "Pagamento Fattura";  // [136] collection window: annotation of payments
  std::string IncDocVal3;  // [137] value remembered by the collection window and the account-movement window
  int IncDocVal4 = 1;  // [138] value remembered by the collection window and the account-movement window
  bool IncDocProvvigioneOk = false;  // [144] collection window: "Aggiorna provvigione Agente"
  bool IncDocScontoAutoOk = true;  // [238] collection window: "Auto"
  bool IncDocConto2Ok = false;  // [244] collection and account-movement windows: "Conto 2°"
  int IncDocVal5 = 8;  // [245] value remembered by the collection window and the account-movement window
  // [246] collection and account-movement windows: movement "Codice" of the second account
  std::string IncDocCodMov2;
  bool IncDocVal6 = false;  // [247] value remembered by the collection window and the account-movement window
  int IncDocVal7 = 8;  // [248] value remembered by the collection window and the account-movement window
  std::string IncDocCodMov3;  // [249] collection and account-movement windows: a further movement "Codice"
  bool IncDocUltimoPagamentoOk = true;  // [431] collection window: "Memorizza ultimo tipo di pagamento"
  bool IncDocApriScadenzeOk = false;  // [439] collection window: "Apri Scadenze"
};
extern RecUltimaIncDoc UltIncDoc;

// The account-movement window.
struct RecUltimaPagDoc {
  bool PagDocVal1 = false;  // [140] value remembered by the account-movement window
  bool PagDocVal2 = false;  // [141] value remembered by the account-movement window
  std::string PagDocVal3;  // [359] value remembered by the account-movement window
  std::string PagDocVal4;  // [360] value remembered by the account-movement window
  bool PagDocTastoMenuOk = false;  // [388] account movement: "Visualizza tasto nel menu principale"
};
extern RecUltimaPagDoc UltPagDoc;

// The account statement.
struct RecUltimaEstCon {
  bool EstConTabellareOk = true;  // [120] account statement: "StampaTabellare"
  bool EstConMittenteOk = true;  // [129] account statement: "Mittente"
  bool EstConDestinatarioOk = true;  // [131] account statement: "Destinatario alla colonna:"
  int EstConRigheVuote = 45;  // [133] account statement: "Righe vuote iniziali"
  int EstConRigheVuote2 = 1;  // [171] account statement: second "Righe vuote iniziali"
  bool EstConTuttiOk = false;  // [189] account statement: "Tutti"
  int EstConVal1 = 115;  // [253] value remembered by the account-statement window
  bool EstConSoloOk = false;  // [257] account statement: "solo ..."
  // [286] account statement: column choice of its printout ("S"/"N" per column)
  std::string EstConColonne = "SSSSSSNNN";
  bool EstConEvidenziaRigheOk = true;  // [389] account statement: "Evidenzia righe" (inverted flag line)
  // [390] value remembered by the account-statement window and the statement summary window
  bool EstConVal2 = true;
};
extern RecUltimaEstCon UltEstCon;

// The account-statement print window.
struct RecUltimaStEstC {
  double StEstCVal1 = 0.1;  // [35] value remembered by the account-statement print window
  double StEstCVal2 = 0.1;  // [36] value remembered by the account-statement print window
  bool StEstCPartiteAperteOk = false;  // [37] statement print: "Stampa solo le partite aperte"
  bool StEstCSaldoPrecOk = true;  // [38] statement print: "riporta saldo precedente"
  bool StEstCRidistribuisciOk = false;  // [63] statement print: "Ridistribuire l'eventuale saldo finale"
  bool StEstCPiuPerPaginaOk = false;  // [231] statement print: "Stampa più E/C sulla stessa pagina"
  double StEstCVal3 = 0.1;  // [373] value remembered by the account-statement print window
};
extern RecUltimaStEstC UltStEstC;

// Due dates and RiBa.
struct RecUltimaScadenze {
  // [41] code of the due-date register last chosen with "Default": the current register at start
  std::string ScScadCodice = "0001";
  // [42] name of that register
  std::string ScScadArchivio = "Clienti";
  // [469] code of the last-used due-date register, which the register choice starts from; empty
  // until a register is first used
  std::string ScScadUltimoCodice;
  // [470] name of the last-used due-date register
  std::string ScScadUltimoArchivio;
  // [68] "Visualizzare le scadenze all'avvio del programma": the day's due dates are shown at start-up
  bool ScadenzeAvvioOk = true;
  // [252] RiBa window: name of the RiBa file; an empty value becomes "RiBaCost" after reading
  std::string RiBaNomeFile = "RiBaCost";
  // [269] due-date card: "Colonne" ticked, the columns fitted to the window at each opening and resize
  bool ScadenColoreOk = true;
  bool RiBaVal1 = false;  // [398] value remembered by the RiBa window
};
extern RecUltimaScadenze UltScadenze;

// The calculator and the interest calculator: UltCalc (common/qoImpost.h).
