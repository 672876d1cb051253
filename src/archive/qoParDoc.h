#pragma once
// The document parameters of the current kind and numbering series: one global record that the
// document parameters unit (documents/qoSysFat) loads from the kind's file whenever the current
// kind changes; whoever loads overwrites it, so every reader loads first.
//
// File: "SysFat", "SysDdt", "SysOrCl", "SysPre", "SysFatFo", "SysDdtFo" or "SysOrFo" + the series
// letter + ".dat" in the documents folder (CreaNomeFileSysDoc). Windows-1252 text, CR LF, 209
// lines, one value a line, no heading and no marker. Each member below carries its line in
// brackets. Reals are written with number-format code 26 (six decimals, the program's separators)
// and read with or without an exponent; integers in decimal; flags "1"/"0", true when the number
// read is above 0; texts whole, those with a capacity cut to it when read. The reserved lines
// 123, 125, 127, 129, 131 and 133 are written empty and ignored when read. A number that does not
// parse reads as 0 and is reported once for the whole file.
//
// The member initialisers are the defaults of a sales invoice; the defaults that differ by kind
// are set by ImpostaParametriDefault (documents/qoSysFat.h).
#include <cstdint>
#include <string>

struct RecDatoTestataDoc {
  std::string DidascaliaDato;       // [3n+3] title of header question n (20 characters)
  std::string RispostaPredefinita;  // [3n+4] default answer (45 characters)
  int32_t CampoDato = 0;            // [3n+5] recipient archive field that fills the answer, 0 none
  bool AvvisaDatoVuoto = false;     // [171+n] warn when the answer is left empty
  bool operator==(const RecDatoTestataDoc&) const = default;
};

constexpr int NUM_DATI_TESTATA_DOC = 33;
constexpr int NUM_RIGHE_PARAMETRI_DOC = 209;
// The text of an empty print-layout slot.
inline constexpr const char* ModuloVuoto = "-";

struct RecParametriDocumento {
  std::string NomeDocumento = "Fattura";  // [1] "Tipo documento" (20 characters)
  double SpeseBolli = 0;                  // [2] charges put into a new document's header
  double SpeseVarie = 0;                  // [3]
  double SpeseTrasporto = 0;              // [4]
  double IvaSpeseVarie = 0;               // [5] VAT rate of the sundry charge
  RecDatoTestataDoc DatiTestataDoc[NUM_DATI_TESTATA_DOC];  // [6-104] three lines a question
  double IvaTrasporto = 0;                // [105]
  bool NumeroAlfanumerico = false;        // [106] "N. documento di tipo alfanumerico"
  // [107] "Inizializzare il numero documento durante l'inserimento": a new document moved to a
  // free number at its save takes that number as its typed number too.
  bool InizializzaNumero = true;
  double QuantitaIniziale = 1;            // [108] "Quantità" proposed on a new line
  int32_t TipoScontoDettaglio = 1;        // [109] "Nel dett. usa sconto": 0 none ... 5 fixed quantities
  int32_t ColonnaFineDigitazione = 6;     // [110] "Digitare dati fino a": 0 all ... 13
  // The six print-layout slots: layout names without folder or extension, "-" for an empty slot.
  std::string Modulo3 = ModuloVuoto;      // [111]
  std::string Modulo1 = "Fattura Def";    // [112] the kind's own layout
  int32_t NumeroCopie = 1;                // [113]
  bool MostraPrimaFinestra = false;       // [114] changing a document starts from its first window
  std::string PrefissoLotto = "Lotto";    // [115]
  int32_t InizioColli = 0;                // [116] "Inizializzare il campo N. colli con": 0 .. 3
  std::string Modulo4 = ModuloVuoto;      // [117]
  bool OmettiDescrizioniUguali = false;   // [118] printing puts ditto marks for a repeated description
  std::string Modulo5 = ModuloVuoto;      // [119]
  int32_t CreaPdf = 1;                    // [120] 0 no, 1 yes, 2 always
  std::string Modulo6 = ModuloVuoto;      // [121]
  bool EvidenziaScontoMerci = false;      // [122]
  bool MostraTestata2 = false;            // [124] the detail window shows the second header's data
  int32_t ScadenzarioRitenuta = 4;        // [126] due-date register of the withholding tax
  bool GestisciScadRitenuta = false;      // [128]
  int32_t ScadenzarioFornitori = 2;       // [130] due-date register of supplier invoices
  int32_t MagazzinoDocumento = 0;         // [132] stored code of the kind's warehouse
  int32_t ModuloPredefinito = 1;          // [134] slot printed by default, 1 to 6 (0 reads as 3)
  bool AggiornaEstrattoConto = true;      // [135] printing or posting updates:
  bool AggiornaMagazzino = true;          // [136]
  bool RaggruppaArticoli = false;         // [137] a transfer merges lines of the same item
  int32_t RiferimentiTrasferimento = 1;   // [138] 0 end of detail, 1 per document, 2 on a row, 3 none
  int32_t RigaRiferimenti = 1;            // [139] the row of choice 2
  bool AggiornaScadenzario = true;        // [140]
  bool AggiornaPrimaNota = true;          // [141]
  bool NotaDiCredito = false;             // [142] documents of the series are credit notes / returns
  bool DoppiaLunghezza = true;            // [143] the first three answers hold two 45-character parts
  bool GestisciRitenuta = false;          // [144] "Gestire la Ritenuta d'acconto in fattura"
  double PercRitenuta = 0;                // [145]
  double PercContributi = 0;              // [146]
  double IvaContributi = 0;               // [147]
  std::string CodiceGaranzia = "**";      // [148] unit of measure of a warranty line (2 characters)
  std::string TestoGaranzia;              // [149] printed instead of a warranty line's price
  std::string CodiceParziali;             // [150] code text of a zero-price item that prints a partial total
  bool GestisciGaranzia = false;          // [151]
  bool StampaParziali = false;            // [152]
  int32_t AggiornaListiniPers = 0;        // [153] "Aggiornare i listini personalizzati": 0 .. 2
  int32_t GestisciListiniPers = 0;        // [154] "Gestire i listini personalizzati": 0 .. 4
  int32_t DatiTestata2Trasf = 0;          // [155] second-header data of a transferred document: 0 .. 3
  std::string Modulo2 = ModuloVuoto;      // [156]
  bool AggListiniInStampa = false;        // [157]
  int32_t GruppiSconto = 2;               // [158] package groups of the fixed quantity discounts: 0 two .. 2 four
  double ScontoGruppo1 = 0;               // [159-162] discount rate of each package group
  double ScontoGruppo2 = 0;
  double ScontoGruppo3 = 0;
  double ScontoGruppo4 = 0;
  // [163-166] "Calcolo automatico dei bolli": per mille of the total, an additional charge, and
  // the phrase that the first header line must hold.
  double BolliPermille = 0;
  double BolliSpesaAggiuntiva = 0;
  std::string BolliFraseChiave;
  bool BolliAutomatici = false;
  bool PiuRigheDettaglio = false;         // [167] the detail grid starts with more rows
  bool RaggruppaDestinatari = false;      // [168]
  // [169] "Segnalare se la giacenza di un articolo è minore di zero" (sales kinds), "Segnalare se
  // un articolo non è in anagrafica" (purchase kinds): warnings while lines are entered.
  bool SegnalaGiacenza = false;
  bool GestisciLotto = false;             // [170] lines ask for a batch
  bool DigitaFinoAColonna = false;        // [171] "digitare" beside "Descrizione" of line 110
  // [172-204] AvvisaDatoVuoto of DatiTestataDoc
  int32_t ModificaDocumenti = 1;          // [205] 0 free, 1 locked once transferred, 2 always locked
  bool StampaModulo6 = false;             // [206]
  bool Moduli1Differite2Immediate = false;  // [207] slot 1 for deferred invoices, 2 for immediate ones
  int32_t CalcoloSpeseVarie = 0;          // [208] "Calcolare Spese Varie o contributo CONAI": 0 no, 1 quantity, 2 weight
  bool GestisciFasi = false;              // [209] documents of the kind have working phases

  // Not stored: customer orders of the kind are handed to production. No line of the file holds
  // it, so it stays off unless a caller sets it.
  bool OrdiniProduzione = false;

  bool operator==(const RecParametriDocumento&) const = default;
};
extern RecParametriDocumento ParametriDocumento;

// ParametriDocumento back to the member defaults.
void AzzeraParametriDocumento();

// Reads the file into ParametriDocumento over what it holds (lines the file lacks read as empty,
// so as 0); false when the file cannot be opened (nothing changed). errore is set when a number
// did not parse (its field is then 0).
bool LeggiFileParametriDocumento(const std::string& percorso, bool& errore);
// Writes ParametriDocumento aside and puts it in the place of percorso; false, with the old file
// whole, when it could not be written (the failure goes to the debug log with the label).
bool ScriviFileParametriDocumento(const std::string& percorso, const std::string& etichetta);
