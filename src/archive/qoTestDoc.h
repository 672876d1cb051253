#pragma once
// The document header: one fixed record of 2,982 bytes per document in the ".TST" file of its
// kind, year and series, and the current document's header `TestataDoc` that every document
// window reads and writes field by field.
#include <cstdint>
#include <string>

class TRecBuf;

constexpr int DIM_TESTATA_DOC = 2982;   // bytes of one stored header
constexpr int NUM_DOMANDE_TESTATA = 33;  // question-and-answer lines of a header
constexpr int NUM_SLOT_IVA = 4;          // VAT slots of the totals

// One document header in memory. Texts are held without their length byte and cut to their
// capacity when stored; the comments give the stored offset and type (sN = length byte + N bytes).
struct RecTestataDoc {
  std::string NomeDestinatario;       // 0 s45 recipient name (client or supplier)
  std::string NomeDestinatario2;      // 46 s45 continuation of the name
  std::string NomeDestinazione;       // 92 s45 goods destination: name
  std::string Indirizzo;              // 138 s35 recipient address
  std::string Citta;                  // 174 s35 recipient town
  std::string IndirizzoDestinazione;  // 210 s35 goods destination: address
  std::string CittaDestinazione;      // 246 s35 goods destination: town
  int32_t NumeroDoc = 0;              // 282 numeric part of the typed number (1 when not a number)
  int32_t CategoriaA = 0;             // 286 categories of the document (data analysis)
  int32_t CategoriaB = 0;             // 290
  int32_t CategoriaC = 0;             // 294
  std::string Provincia;              // 298 s2
  std::string Cap;                    // 301 s5
  std::string Regione;                // 307 s5
  uint16_t GiornoDoc = 0;             // 313 document date
  uint16_t MeseDoc = 0;               // 315
  uint16_t AnnoDoc = 0;               // 317
  uint16_t GiornoPag = 0;             // 319 payment date
  uint16_t MesePag = 0;               // 321
  uint16_t AnnoPag = 0;               // 323
  std::string TestoPagamento;         // 325 s45 payment terms
  double ImportoPagamento = 0;        // 371
  std::string NomeDocumento;          // 379 s20 title printed on the document
  int32_t Progressivo = 0;            // 400 record number of the document's key
  double SpeseBolli = 0;              // 404 stamp duty
  double SpeseVarie = 0;              // 412 sundry charges (also the packaging contribution total)
  double SpeseTrasporto = 0;          // 420 an amount, or below 0.50 in absolute value a fraction
  double Sconto1 = 0;                 // 428 document discount 1, percent
  double ScontoForfettario = 0;       // 436 flat discount amount
  double TotaleEsente = 0;            // 444 amounts with VAT rate 0
  double ImportoRitenuta = 0;         // 452 withholding tax amount
  double IvaSpeseVarie = 0;           // 460 VAT code of the sundry charges
  double IvaTrasporto = 0;            // 468 VAT code of the transport charge
  int32_t Sconto2 = 0;                // 476 document discount 2, percent
  int32_t Sconto3 = 0;                // 480 document discount 3, percent
  double ImponibileIva[NUM_SLOT_IVA] = {};  // 484 + 8(i-1) taxable amount of VAT slot i
  double CodiceIva[NUM_SLOT_IVA] = {};      // 516 + 8(i-1) VAT code of slot i (0 = free)
  double TotaleImponibile = 0;        // 548
  double TotaleIva = 0;               // 556
  double TotaleSconti = 0;            // 564 line and document discounts
  double TotaleDocumento = 0;         // 572
  double TotaleMerce = 0;             // 580 goods total before the document discount
  std::string Domande[NUM_DOMANDE_TESTATA];   // 588 + 21(i-1) s20 question i (its label)
  std::string Risposte[NUM_DOMANDE_TESTATA];  // 1281 + 46(i-1) s45 answer i
  int32_t CodiceDestinatario = -1;    // 2799 recipient's internal code (-1 none)
  int32_t CodiceScadenze = 0;         // 2803 due-date code
  std::string NumeroDocTesto;         // 2807 s10 document number as typed
  uint8_t NuovoCliente = 0;           // 2818 new-client mark (0/1)
  uint8_t SegniUscita = 0;            // 2819 bits: 1 printed, 2 PDF made, 4 sent by e-mail
  uint8_t Incassato = 0;              // 2820 collected flag
  uint8_t Aggiornamenti = 0;          // 2821 bits of the postings or transfers made
  uint32_t Listino = 1;               // 2822 price list used (1 first; 6 none, 7 last cost)
  uint8_t NotaCredito = 0;            // 2826 credit note / return
  double ImportoContributo = 0;       // 2827 contribution amount (contributo cassa)
  float PercRitenuta = 0;             // 2835 withholding percent, negative: the amount itself
  float PercContributo = 0;           // 2839 contribution percent (or the CONAI exemption)
  uint8_t SottoTipo = 11;             // 2843 invoice sub-type: 0 1 2 3 (purchases), 10 11 (sales)
  float PesoTotale = 0;               // 2844 total weight of the lines
  uint8_t NumeroUtente = 0;           // 2848 user who entered the document
  uint8_t GiornoRegistrazione = 0;    // 2849 registration date
  uint8_t MeseRegistrazione = 0;      // 2850
  uint8_t GiornoCompetenza = 0;       // 2851 accrual date
  uint8_t MeseCompetenza = 0;         // 2852
  uint16_t AnnoRegistrazione = 0;     // 2853
  uint16_t AnnoCompetenza = 0;        // 2855
  std::string PartitaIva;             // 2857 s11
  std::string CodiceFiscale;          // 2869 s16
  uint8_t IvaPerCassa = 0;            // 2886 deferred VAT; 2 or more: not taken from the check box
  uint8_t ModoTotali = 0;             // 2887 0 computed, 1 locked, 2 and 3 one-cent adjustment
  uint8_t EsportatoContabilita = 0;   // 2888 exported to the accounting program
  float TrasportoCalcolato = 0;       // 2889 transport amount computed from field 420
  double TotaleNegativi = 0;          // 2893 negative line amounts, as a positive number
  float IvaContributo = 0;            // 2901 VAT code of the contribution
  uint8_t FaseLavorazione = 0;        // 2905 processing phase
  // 2906: 71 reserved bytes, always written as zeros (not kept in memory)
  int32_t Progressivo2 = 0;           // 2977 progressive again: the check against the key
  char Stato = 'A';                   // 2981 'N' valid, 'A' cancelled or empty
};

// The header as stored: `r` must hold DIM_TESTATA_DOC bytes; every byte is written (texts past
// their length and the reserved bytes as zeros).
void ScriviTestataRecord(const RecTestataDoc& t, TRecBuf& r);
// The header from a stored record of DIM_TESTATA_DOC bytes.
void LeggiTestataRecord(const TRecBuf& r, RecTestataDoc& t);

// The current document's header.
extern RecTestataDoc TestataDoc;

// System setting "Riportare eventuale arrotondamento di un centesimo nell'imposta" (off): the
// totals mode of a new header. The system settings reader sets it.
extern bool ArrotondaImpostaOk;

// Clears TestataDoc for a new document: status 'A', texts empty, numbers, amounts and dates
// zero except the document date (today), recipient -1, price list 1, sub-type 11, totals mode
// 3 with ArrotondaImpostaOk else 0. The user number and the second progressive stay as they were.
void AzzeraTestata();

// The accrual date of TestataDoc when its day is set and its month is 1 to 12, else the
// document date.
void LeggiDataCompetenza(int& giorno, int& mese, int& anno);

// True when `testo` (callers pass it upper-cased) occurs in the upper-cased recipient name; with
// `conIndirizzi` also in the other texts of the header and in answers 1 to n. A blank text
// gives true at once.
bool CercaTestoInTestata(const std::string& testo, int n, bool conIndirizzi);

// TestataDoc and ArrotondaImpostaOk back to their start values (tests).
void AzzeraStatoTestata();
