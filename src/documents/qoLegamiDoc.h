#pragma once
// Which document was made from which. A transfer (and whatever else makes a document from others)
// marks its sources ("Trasferito": a delivery note's collected flag, an order's or quote's transfer
// bits) and the link is kept with the documents themselves, both ways:
//   - the successor names its sources in its reference lines ("DdT N. 01 02/B del 10/03/2025;"),
//     which every station, backup, restore and archive copy keeps;
//   - each source's header names its successor (kind, series, year, number, identity: the
//     Successore fields of RecTestataDoc), written with the mark.
// A source is found from the successor's reference lines among the documents of the source kind
// of the reference's year, of the successor's recipient and the reference's date, by the number
// text the transfer wrote (the source kind's numbering: a supplier's typed number, or none) or by
// its header naming the successor. A successor is found from the source's header; a marked note
// without it (an earlier station rewrote the header, or an invoice typed naming it) by the invoices
// of its recipient whose reference lines name it.
//
// Deleting a successor gives its sources back as they were before it (the mark off, an order's
// committed or incoming quantities back); deleting a source that a live successor holds asks,
// naming it.
#include <cstdint>
#include <string>
#include <vector>

#include "archive/qoglFatt.h"

struct DocLegato {
  TipoDocumento Tipo = 0;
  int Bollettario = 0;
  int Anno = 0;
  int32_t Numero = 0;
  std::string Testo;  // as the reference writes it: "01 del 10/03/2025"
};

struct OriginiDoc {
  std::vector<DocLegato> Trovate;     // live and still marked as taken by this document
  std::vector<std::string> NonTrovate;  // references no document matches: "DdT N. A4 del 01/03/2025"
};

// The transfer bit an order or quote carries once made into a document of kind `successore` (1:
// into an order, 2: a delivery note, 4: an invoice); 0 for a delivery note, marked by its flag.
uint8_t BitTrasferimentoVerso(TipoDocumento origine, TipoDocumento successore);

// The number a transfer writes in its reference lines for the current source (its kind's
// parameters loaded): the number as the kind shows it, with "/<series>" when the kind has several.
std::string NumeroRiferimentoOrigine();

// The sources of the current document (DocAttivo, ChiaveDoc, TestataDoc and its lines read whole):
// the current document, its lines and the kind's parameters are kept.
OriginiDoc OriginiDocumento();

// The live successor of the current document (read whole, marked as transferred); false when it
// has none. The current document and its lines are kept.
bool SuccessoreDocumento(DocLegato& successore);

// The name of a document for messages: "la fattura N. 1 del 31/03/2024".
std::string NomeDocLegato(const DocLegato& d, bool articolo = true);

// After the current document's deletion (asked once, naming them): its sources get their mark and
// its link off, and an order left with no other transfer its committed (or incoming) quantities
// back. `soggetto` starts the question ("La fattura era stata creata"). The context is kept.
void RestituisciOrigini(const OriginiDoc& origini, TipoDocumento successore, const std::string& soggetto);
