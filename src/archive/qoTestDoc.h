#pragma once
// The document header: one fixed record of 2,982 bytes per document in the ".TST" file of its
// kind, year and series, and the current document's header `TestataDoc` that every document
// window reads and writes field by field.
//
// Stored layout: the table kCampiTestataDoc below, one entry per field in offset order (numbers
// little-endian, sN = a length byte then N bytes, zeros past the length); it is the only
// description of the record, and both the reader and the writer follow it.
#include <cstdint>
#include <string>

#include "archive/qoRecTab.h"

constexpr int DIM_TESTATA_DOC = 2982;   // bytes of one stored header
constexpr int NUM_DOMANDE_TESTATA = 33;  // question-and-answer lines of a header
constexpr int NUM_SLOT_IVA = 4;          // VAT slots of the totals

// One document header in memory. Texts are held without their length byte and cut to their
// capacity when stored.
struct RecTestataDoc {
  std::string NomeDestinatario;       // recipient name (client or supplier)
  std::string NomeDestinatario2;      // continuation of the name
  std::string NomeDestinazione;       // goods destination: name
  std::string Indirizzo;              // recipient address
  std::string Citta;                  // recipient town
  std::string IndirizzoDestinazione;  // goods destination: address
  std::string CittaDestinazione;      // goods destination: town
  int32_t NumeroDoc = 0;              // numeric part of the typed number (1 when not a number)
  int32_t CategoriaA = 0;             // categories of the document (data analysis)
  int32_t CategoriaB = 0;
  int32_t CategoriaC = 0;
  std::string Provincia;
  std::string Cap;
  std::string Regione;
  uint16_t GiornoDoc = 0;             // document date
  uint16_t MeseDoc = 0;
  uint16_t AnnoDoc = 0;
  uint16_t GiornoPag = 0;             // payment date
  uint16_t MesePag = 0;
  uint16_t AnnoPag = 0;
  std::string TestoPagamento;         // payment terms
  double ImportoPagamento = 0;
  std::string NomeDocumento;          // title printed on the document
  int32_t Progressivo = 0;            // record number of the document's key
  double SpeseBolli = 0;              // stamp duty
  double SpeseVarie = 0;              // sundry charges (also the packaging contribution total)
  double SpeseTrasporto = 0;          // an amount, or below 0.50 in absolute value a fraction
  double Sconto1 = 0;                 // document discount 1, percent
  double ScontoForfettario = 0;       // flat discount amount
  double TotaleEsente = 0;            // amounts with VAT rate 0
  double ImportoRitenuta = 0;         // withholding tax amount
  double IvaSpeseVarie = 0;           // VAT code of the sundry charges
  double IvaTrasporto = 0;            // VAT code of the transport charge
  int32_t Sconto2 = 0;                // document discount 2, percent
  int32_t Sconto3 = 0;                // document discount 3, percent
  double ImponibileIva[NUM_SLOT_IVA] = {};  // taxable amount of VAT slot i
  double CodiceIva[NUM_SLOT_IVA] = {};      // VAT code of slot i (0 = free)
  double TotaleImponibile = 0;
  double TotaleIva = 0;
  double TotaleSconti = 0;            // line and document discounts
  double TotaleDocumento = 0;
  double TotaleMerce = 0;             // goods total before the document discount
  std::string Domande[NUM_DOMANDE_TESTATA];   // question i (its label)
  std::string Risposte[NUM_DOMANDE_TESTATA];  // answer i
  int32_t CodiceDestinatario = -1;    // recipient's internal code (-1 none)
  int32_t CodiceScadenze = 0;         // due-date code
  std::string NumeroDocTesto;         // document number as typed
  uint8_t NuovoCliente = 0;           // new-client mark (0/1)
  uint8_t SegniUscita = 0;            // bits: 1 printed, 2 PDF made, 4 sent by e-mail
  uint8_t Incassato = 0;              // collected flag
  uint8_t Aggiornamenti = 0;          // bits of the postings or transfers made
  uint32_t Listino = 1;               // price list used (1 first; 6 none, 7 last cost)
  uint8_t NotaCredito = 0;            // credit note / return
  double ImportoContributo = 0;       // contribution amount (contributo cassa)
  float PercRitenuta = 0;             // withholding percent, negative: the amount itself
  float PercContributo = 0;           // contribution percent (or the CONAI exemption)
  uint8_t SottoTipo = 11;             // invoice sub-type: 0 1 2 3 (purchases), 10 11 (sales)
  float PesoTotale = 0;               // total weight of the lines
  uint8_t NumeroUtente = 0;           // user who entered the document
  uint8_t GiornoRegistrazione = 0;    // registration date
  uint8_t MeseRegistrazione = 0;
  uint8_t GiornoCompetenza = 0;       // accrual date
  uint8_t MeseCompetenza = 0;
  uint16_t AnnoRegistrazione = 0;
  uint16_t AnnoCompetenza = 0;
  std::string PartitaIva;
  std::string CodiceFiscale;
  uint8_t IvaPerCassa = 0;            // deferred VAT; 2 or more: not taken from the check box
  uint8_t ModoTotali = 0;             // 0 computed, 1 locked, 2 and 3 one-cent adjustment
  uint8_t EsportatoContabilita = 0;   // exported to the accounting program
  float TrasportoCalcolato = 0;       // transport amount computed from field 420
  double TotaleNegativi = 0;          // negative line amounts, as a positive number
  float IvaContributo = 0;            // VAT code of the contribution
  uint8_t FaseLavorazione = 0;        // processing phase
  // (the 20 bytes at 2906 of a save's completeness mark are not kept in memory)
  // Given when the document is saved as new and kept by its corrections, so that another document
  // later given its number is told from it; 0 (as earlier versions write it): not known.
  uint32_t IdentitaDoc = 0;
  // With prices including VAT a slot's VAT is what its prices add up to less its taxable amount,
  // which the rate times the taxable amount may miss by a cent: then it is kept here, marked by
  // IvaSlotScorporata (0, as earlier versions write it: the rate times the taxable amount).
  double IvaSlot[NUM_SLOT_IVA] = {};
  uint8_t IvaSlotScorporata = 0;
  // The document made from this one (a transfer's invoice of a delivery note, its delivery note or
  // invoice of an order): kind (0 none, as earlier versions write it), series, year, number and
  // identity, so that whatever deletes either side finds the other. An earlier station rewriting
  // the header writes zeros here: the mark stays and the link is found again from the successor's
  // reference lines.
  uint8_t SuccessoreTipo = 0;
  uint8_t SuccessoreBollettario = 0;
  uint16_t SuccessoreAnno = 0;
  int32_t SuccessoreNumero = 0;
  uint32_t SuccessoreIdentita = 0;
  // (2 reserved bytes at 2975 are not kept in memory)
  int32_t Progressivo2 = 0;           // progressive again: the check against the key
  char Stato = 'A';                   // 'N' valid, 'A' cancelled or empty
};

// The stored header, field by field: offset, kind, member.
inline constexpr CampoRecord<RecTestataDoc> kCampiTestataDoc[] = {
    Testo<&RecTestataDoc::NomeDestinatario>(0, 45),           // s45
    Testo<&RecTestataDoc::NomeDestinatario2>(46, 45),         // s45
    Testo<&RecTestataDoc::NomeDestinazione>(92, 45),          // s45
    Testo<&RecTestataDoc::Indirizzo>(138, 35),                // s35
    Testo<&RecTestataDoc::Citta>(174, 35),                    // s35
    Testo<&RecTestataDoc::IndirizzoDestinazione>(210, 35),    // s35
    Testo<&RecTestataDoc::CittaDestinazione>(246, 35),        // s35
    Campo<&RecTestataDoc::NumeroDoc>(282),                    // i32
    Campo<&RecTestataDoc::CategoriaA>(286),                   // i32
    Campo<&RecTestataDoc::CategoriaB>(290),                   // i32
    Campo<&RecTestataDoc::CategoriaC>(294),                   // i32
    Testo<&RecTestataDoc::Provincia>(298, 2),                 // s2
    Testo<&RecTestataDoc::Cap>(301, 5),                       // s5
    Testo<&RecTestataDoc::Regione>(307, 5),                   // s5
    Campo<&RecTestataDoc::GiornoDoc>(313),                    // u16
    Campo<&RecTestataDoc::MeseDoc>(315),                      // u16
    Campo<&RecTestataDoc::AnnoDoc>(317),                      // u16
    Campo<&RecTestataDoc::GiornoPag>(319),                    // u16
    Campo<&RecTestataDoc::MesePag>(321),                      // u16
    Campo<&RecTestataDoc::AnnoPag>(323),                      // u16
    Testo<&RecTestataDoc::TestoPagamento>(325, 45),           // s45
    Campo<&RecTestataDoc::ImportoPagamento>(371),             // f64
    Testo<&RecTestataDoc::NomeDocumento>(379, 20),            // s20
    Campo<&RecTestataDoc::Progressivo>(400),                  // i32
    Campo<&RecTestataDoc::SpeseBolli>(404),                   // f64
    Campo<&RecTestataDoc::SpeseVarie>(412),                   // f64
    Campo<&RecTestataDoc::SpeseTrasporto>(420),               // f64
    Campo<&RecTestataDoc::Sconto1>(428),                      // f64
    Campo<&RecTestataDoc::ScontoForfettario>(436),            // f64
    Campo<&RecTestataDoc::TotaleEsente>(444),                 // f64
    Campo<&RecTestataDoc::ImportoRitenuta>(452),              // f64
    Campo<&RecTestataDoc::IvaSpeseVarie>(460),                // f64
    Campo<&RecTestataDoc::IvaTrasporto>(468),                 // f64
    Campo<&RecTestataDoc::Sconto2>(476),                      // i32
    Campo<&RecTestataDoc::Sconto3>(480),                      // i32
    Serie<&RecTestataDoc::ImponibileIva>(484, 8),             // f64 x NUM_SLOT_IVA
    Serie<&RecTestataDoc::CodiceIva>(516, 8),                 // f64 x NUM_SLOT_IVA
    Campo<&RecTestataDoc::TotaleImponibile>(548),             // f64
    Campo<&RecTestataDoc::TotaleIva>(556),                    // f64
    Campo<&RecTestataDoc::TotaleSconti>(564),                 // f64
    Campo<&RecTestataDoc::TotaleDocumento>(572),              // f64
    Campo<&RecTestataDoc::TotaleMerce>(580),                  // f64
    Serie<&RecTestataDoc::Domande>(588, 21, 20),              // s20 x NUM_DOMANDE_TESTATA
    Serie<&RecTestataDoc::Risposte>(1281, 46, 45),            // s45 x NUM_DOMANDE_TESTATA
    Campo<&RecTestataDoc::CodiceDestinatario>(2799),          // i32
    Campo<&RecTestataDoc::CodiceScadenze>(2803),              // i32
    Testo<&RecTestataDoc::NumeroDocTesto>(2807, 10),          // s10
    Campo<&RecTestataDoc::NuovoCliente>(2818),                // u8
    Campo<&RecTestataDoc::SegniUscita>(2819),                 // u8
    Campo<&RecTestataDoc::Incassato>(2820),                   // u8
    Campo<&RecTestataDoc::Aggiornamenti>(2821),               // u8
    Campo<&RecTestataDoc::Listino>(2822),                     // u32
    Campo<&RecTestataDoc::NotaCredito>(2826),                 // u8
    Campo<&RecTestataDoc::ImportoContributo>(2827),           // f64
    Campo<&RecTestataDoc::PercRitenuta>(2835),                // f32
    Campo<&RecTestataDoc::PercContributo>(2839),              // f32
    Campo<&RecTestataDoc::SottoTipo>(2843),                   // u8
    Campo<&RecTestataDoc::PesoTotale>(2844),                  // f32
    Campo<&RecTestataDoc::NumeroUtente>(2848),                // u8
    Campo<&RecTestataDoc::GiornoRegistrazione>(2849),         // u8
    Campo<&RecTestataDoc::MeseRegistrazione>(2850),           // u8
    Campo<&RecTestataDoc::GiornoCompetenza>(2851),            // u8
    Campo<&RecTestataDoc::MeseCompetenza>(2852),              // u8
    Campo<&RecTestataDoc::AnnoRegistrazione>(2853),           // u16
    Campo<&RecTestataDoc::AnnoCompetenza>(2855),              // u16
    Testo<&RecTestataDoc::PartitaIva>(2857, 11),              // s11
    Testo<&RecTestataDoc::CodiceFiscale>(2869, 16),           // s16
    Campo<&RecTestataDoc::IvaPerCassa>(2886),                 // u8
    Campo<&RecTestataDoc::ModoTotali>(2887),                  // u8
    Campo<&RecTestataDoc::EsportatoContabilita>(2888),        // u8
    Campo<&RecTestataDoc::TrasportoCalcolato>(2889),          // f32
    Campo<&RecTestataDoc::TotaleNegativi>(2893),              // f64
    Campo<&RecTestataDoc::IvaContributo>(2901),               // f32
    Campo<&RecTestataDoc::FaseLavorazione>(2905),             // u8
    Riservato<RecTestataDoc>(2906, 20),                       // the completeness mark (qoglDoc.h)
    Campo<&RecTestataDoc::IdentitaDoc>(2926),                 // u32, 0 unknown
    Serie<&RecTestataDoc::IvaSlot>(2930, 8),                  // f64 x NUM_SLOT_IVA
    Campo<&RecTestataDoc::IvaSlotScorporata>(2962),           // u8
    Campo<&RecTestataDoc::SuccessoreTipo>(2963),              // u8, 0 none
    Campo<&RecTestataDoc::SuccessoreBollettario>(2964),       // u8
    Campo<&RecTestataDoc::SuccessoreAnno>(2965),              // u16
    Campo<&RecTestataDoc::SuccessoreNumero>(2967),            // i32
    Campo<&RecTestataDoc::SuccessoreIdentita>(2971),          // u32, 0 unknown
    Riservato<RecTestataDoc>(2975, 2),                        // 2 bytes, always zeros
    Campo<&RecTestataDoc::Progressivo2>(2977),                // i32
    Campo<&RecTestataDoc::Stato>(2981),                       // char
};
static_assert(ControllaTabellaRecord(kCampiTestataDoc, DIM_TESTATA_DOC));

// The fields the analyses over many documents read (recipient and place, categories, dates,
// totals, credit note and new-client marks, accrual date, progressives and status): entries of
// kCampiTestataDoc, unchanged, so a narrow read decodes each of them exactly as the whole read does.
inline constexpr CampoRecord<RecTestataDoc> kCampiTestataAnalisi[] = {
    Testo<&RecTestataDoc::NomeDestinatario>(0, 45),
    Testo<&RecTestataDoc::Citta>(174, 35),
    Campo<&RecTestataDoc::CategoriaA>(286),
    Campo<&RecTestataDoc::CategoriaB>(290),
    Campo<&RecTestataDoc::CategoriaC>(294),
    Testo<&RecTestataDoc::Provincia>(298, 2),
    Testo<&RecTestataDoc::Cap>(301, 5),
    Testo<&RecTestataDoc::Regione>(307, 5),
    Campo<&RecTestataDoc::GiornoDoc>(313),
    Campo<&RecTestataDoc::MeseDoc>(315),
    Campo<&RecTestataDoc::AnnoDoc>(317),
    Campo<&RecTestataDoc::Progressivo>(400),
    Campo<&RecTestataDoc::TotaleEsente>(444),
    Campo<&RecTestataDoc::TotaleImponibile>(548),
    Campo<&RecTestataDoc::TotaleDocumento>(572),
    Campo<&RecTestataDoc::CodiceDestinatario>(2799),
    Campo<&RecTestataDoc::NuovoCliente>(2818),
    Campo<&RecTestataDoc::NotaCredito>(2826),
    Campo<&RecTestataDoc::GiornoCompetenza>(2851),
    Campo<&RecTestataDoc::MeseCompetenza>(2852),
    Campo<&RecTestataDoc::AnnoCompetenza>(2855),
    Campo<&RecTestataDoc::Progressivo2>(2977),
    Campo<&RecTestataDoc::Stato>(2981),
};
static_assert(SottoinsiemeTabellaRecord(kCampiTestataAnalisi, kCampiTestataDoc));

// The header as stored: `r` must hold DIM_TESTATA_DOC bytes; every byte is written (texts past
// their length and the reserved bytes as zeros).
void ScriviTestataRecord(const RecTestataDoc& t, TRecBuf& r);
// The header from a stored record of DIM_TESTATA_DOC bytes.
void LeggiTestataRecord(const TRecBuf& r, RecTestataDoc& t);
// Only the fields of kCampiTestataAnalisi from a stored record; the other members are left alone.
void LeggiTestataAnalisiRecord(const TVistaRecord& r, RecTestataDoc& t);

// The current document's header.
extern RecTestataDoc TestataDoc;

// System setting "Riportare eventuale arrotondamento di un centesimo nell'imposta" (off): the
// totals mode of a new header. The system settings reader sets it.
extern bool ArrotondaImpostaOk;

// Clears TestataDoc for a new document: status 'A', texts empty, numbers, amounts and dates
// zero except the document date (today), recipient -1, price list 1, sub-type 11, totals mode
// 3 with ArrotondaImpostaOk else 0. The user number and the second progressive stay as they were.
void AzzeraTestata();
// The same clearing of any header, the user number and the second progressive included.
void AzzeraTestataRecord(RecTestataDoc& t);
// A header that becomes a new document here (a copy, a transfer, an import) has been neither
// printed, sent, posted, collected nor exported here: its output marks, postings, collected flag,
// collection text and amount and exported mark cleared. The rest stays.
void AzzeraSegniTestata(RecTestataDoc& t);

// The accrual date of TestataDoc when its day is set and its month is 1 to 12, else the
// document date.
void LeggiDataCompetenza(int& giorno, int& mese, int& anno);

// True when `testo` (callers pass it upper-cased) occurs in the upper-cased recipient name; with
// `conIndirizzi` also in the other texts of the header and in answers 1 to n. A blank text
// gives true at once.
bool CercaTestoInTestata(const std::string& testo, int n, bool conIndirizzi);

// TestataDoc and ArrotondaImpostaOk back to their start values (tests).
void AzzeraStatoTestata();
