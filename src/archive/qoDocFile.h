#pragma once
// The files of one document set: the documents of one kind, year and numbering series, in the
// documents folder, named by CreaNomeFileDoc (qoglFatt.h). Every file but the statistics copies
// has a twin, whose extension has "_" as third character; the save writes both, the read falls
// back on the twin when the main files disagree (qoglDoc.h).
//
//   ".TST" / ".TS_"  headers, fixed records of 2,982 bytes (RecTestataDoc, qoTestDoc.h)
//   ".KEY" / ".KE_"  keys, fixed records of 33 bytes (RecChiaveDoc); record n is the key of the
//                    document with progressive number n; record 0 is never a document
//   ".DTT" / ".DT_"  document lines, fixed records of 217 bytes (RecDettaglioDoc), chained per
//                    document through their next-line numbers
//   ".NID" / ".NI_"  text: first line the last progressive number used (negative written as 0)
//   ".DAT" / ".DA_"  text: first line the number of records ".DTT" held after the last save
//                    that appended lines
//   ".DSV"           statistics copies of saved lines, 217 bytes, no twin
//
// Numbers little-endian; sN = a length byte and N bytes, zeros past the length; record numbers
// 32-bit from 0, 99999999 none.
//
// Key, 33 bytes:
//   0 i32 header record in ".TST"      4 i32 first line record in ".DTT"
//   8 i32 recipient's internal code (-1 none; negative also marks a free key)
//  12 i32 progressive number           16 i32 document number (header 282)
//  20 i32 ChiaveData of the date       24 u8 output marks (header 2819)
//  25 u8 collected flag (2820)         26 u8 updates made (2821)
//  27 s4 reserved, four blanks         32 char status: 'N' used; 'A' free or cancelled; 'V' free
//
// Stored line (RecRigaLista, 183 bytes; also the record of the line-list files):
//   0 s15 code  16 s60 description  77 s2 unit  80 f64 quantity  88 f64 packages  96 f64 price
// 104 f64 cost 112 f64 VAT code 120 f64 discount 1 128 i32 discount 2 132 i32 discount 3
// 136..148 i32 categories A, B, C, product category 152 i32 bill of materials 156 s26 further text
//
// Document line (RecDettaglioDoc, 217 bytes): the stored line, 183 i32 next line record
// (99999999 last), 187 i32 progressive of its document, 191 i32 item's internal code (99999999
// none), 195 21 zero bytes, 216 char status 'N' saved, 'A' cancelled.
// Statistics copy (".DSV"), 217 bytes: the line, 183 i32 CompattaData of the save, 187 i32
// progressive, 191 i32 record at which the save's batch starts (file size before it, at least 1),
// 195 21 zeros, 216 'N'.
//
// A key with status 'A' or 'V', or with a negative recipient, is a free progressive number.
// Nothing is ever deleted from these files.
#include <cstdint>
#include <string>

#include "archive/qoRecTab.h"

constexpr int32_t NESSUN_RECORD = 99999999;  // "none" in record-number fields
constexpr int DIM_CHIAVE_DOC = 33;
constexpr int DIM_RIGA_LISTA = 183;
constexpr int DIM_DETTAGLIO_DOC = 217;

struct RecChiaveDoc {
  int32_t RecordTestata = NESSUN_RECORD;
  int32_t RecordRiga = NESSUN_RECORD;   // first line
  int32_t CodiceDestinatario = -1;
  int32_t Progressivo = 0;
  int32_t NumeroDoc = 0;
  int32_t DataChiave = 0;
  uint8_t SegniUscita = 0;
  uint8_t Incassato = 0;
  uint8_t Aggiornamenti = 0;
  std::string Riservato = "    ";
  char Stato = 'A';

  bool operator==(const RecChiaveDoc&) const = default;
};

inline constexpr CampoRecord<RecChiaveDoc> kCampiChiaveDoc[] = {
    Campo<&RecChiaveDoc::RecordTestata>(0),        // i32
    Campo<&RecChiaveDoc::RecordRiga>(4),           // i32
    Campo<&RecChiaveDoc::CodiceDestinatario>(8),   // i32
    Campo<&RecChiaveDoc::Progressivo>(12),         // i32
    Campo<&RecChiaveDoc::NumeroDoc>(16),           // i32
    Campo<&RecChiaveDoc::DataChiave>(20),          // i32
    Campo<&RecChiaveDoc::SegniUscita>(24),         // u8
    Campo<&RecChiaveDoc::Incassato>(25),           // u8
    Campo<&RecChiaveDoc::Aggiornamenti>(26),       // u8
    Testo<&RecChiaveDoc::Riservato>(27, 4),        // s4
    Campo<&RecChiaveDoc::Stato>(32),               // char
};
static_assert(ControllaTabellaRecord(kCampiChiaveDoc, DIM_CHIAVE_DOC));

// The stored part of a document line.
struct RecRigaLista {
  std::string Codice;
  std::string Descrizione;
  std::string UnitaMisura;
  double Quantita = 0;       // negative lines are returns
  double Colli = 0;          // number of packages
  double Prezzo = 0;         // unit price, with or without VAT by the kind's setting
  double Costo = 0;          // unit purchase cost
  double CodiceIva = 0;      // percent; codes above 100 carry variants
  double Sconto1 = 0;        // percent (may hold the folded total of a longer chain)
  int32_t Sconto2 = 0;
  int32_t Sconto3 = 0;
  int32_t CategoriaA = 0;
  int32_t CategoriaB = 0;
  int32_t CategoriaC = 0;    // or the warehouse
  int32_t CategoriaMerc = 0; // product category
  int32_t DistintaBase = 0;  // the line's own bill of materials; negative when copied; 0 none
  std::string TestoAggiuntivo;  // carried unchanged

  bool operator==(const RecRigaLista&) const = default;
};

inline constexpr CampoRecord<RecRigaLista> kCampiRigaLista[] = {
    Testo<&RecRigaLista::Codice>(0, 15),           // s15
    Testo<&RecRigaLista::Descrizione>(16, 60),     // s60
    Testo<&RecRigaLista::UnitaMisura>(77, 2),      // s2
    Campo<&RecRigaLista::Quantita>(80),            // f64
    Campo<&RecRigaLista::Colli>(88),               // f64
    Campo<&RecRigaLista::Prezzo>(96),              // f64
    Campo<&RecRigaLista::Costo>(104),              // f64
    Campo<&RecRigaLista::CodiceIva>(112),          // f64
    Campo<&RecRigaLista::Sconto1>(120),            // f64
    Campo<&RecRigaLista::Sconto2>(128),            // i32
    Campo<&RecRigaLista::Sconto3>(132),            // i32
    Campo<&RecRigaLista::CategoriaA>(136),         // i32
    Campo<&RecRigaLista::CategoriaB>(140),         // i32
    Campo<&RecRigaLista::CategoriaC>(144),         // i32
    Campo<&RecRigaLista::CategoriaMerc>(148),      // i32
    Campo<&RecRigaLista::DistintaBase>(152),       // i32
    Testo<&RecRigaLista::TestoAggiuntivo>(156, 26),  // s26
};
static_assert(ControllaTabellaRecord(kCampiRigaLista, DIM_RIGA_LISTA));

// One stored line, or one statistics copy (Succ, Progressivo and CodiceArticolo then hold the
// save date, the progressive and the batch start).
struct RecDettaglioDoc {
  RecRigaLista Riga;
  int32_t Succ = NESSUN_RECORD;        // next line of the document
  int32_t Progressivo = 0;             // progressive of the document
  int32_t CodiceArticolo = NESSUN_RECORD;  // item's internal code
  char Stato = 'N';
};

inline constexpr CampoRecord<RecDettaglioDoc> kCampiDettaglioDoc[] = {
    Riservato<RecDettaglioDoc>(0, DIM_RIGA_LISTA),  // the line: kCampiRigaLista
    Campo<&RecDettaglioDoc::Succ>(183),             // i32
    Campo<&RecDettaglioDoc::Progressivo>(187),      // i32
    Campo<&RecDettaglioDoc::CodiceArticolo>(191),   // i32
    Riservato<RecDettaglioDoc>(195, 21),            // zeros
    Campo<&RecDettaglioDoc::Stato>(216),            // char
};
static_assert(ControllaTabellaRecord(kCampiDettaglioDoc, DIM_DETTAGLIO_DOC));

// Records to and from stored bytes (the buffer is sized by the writer).
void ScriviChiaveRecord(const RecChiaveDoc& k, TRecBuf& r);
void LeggiChiaveRecord(const TRecBuf& r, RecChiaveDoc& k);
void ScriviRigaListaRecord(const RecRigaLista& l, TRecBuf& r);  // 183 bytes
void LeggiRigaListaRecord(const TRecBuf& r, RecRigaLista& l);
void ScriviDettaglioRecord(const RecDettaglioDoc& d, TRecBuf& r);  // 217 bytes
void LeggiDettaglioRecord(const TRecBuf& r, RecDettaglioDoc& d);

// A free key: status 'A' or 'V', or a negative recipient.
bool ChiaveLibera(const RecChiaveDoc& k);
// A cleared key: status 'A', record numbers none, recipient -1, the rest 0, reserved four blanks.
RecChiaveDoc ChiaveAzzerata();

// The key of the current document.
extern RecChiaveDoc ChiaveDoc;
void AzzeraChiave();

// When the twin key file (".KE_") of the current set is missing, copies ".TST", ".KEY", ".DTT",
// ".NID" and ".DAT" to their twins (those that exist); otherwise nothing.
void CreaCopieDocMancanti();
// Copies the main file of the extension to its twin.
void CopiaFileDocGemello(const std::string& estensione);
