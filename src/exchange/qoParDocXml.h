#pragma once
// E-invoice parameter files: "ParDocXml.dat" (what every invoice shares: transmitter, supplier,
// usual choices) and one ".ddx" per document (what was typed for it), both in the documents
// folder and of one layout, written from the whole e-invoice window and read back into it.
//
// A text file, one value a line, CR LF:
//   1-12     item index of the twelve coded lists (-1 for none)
//   13-14    text of the currency and of the item-code kind
//   15-20    six check boxes, "1" or "0"
//   21-65    45 edits (trimmed, without control characters)
//   66-82    17 check boxes
//   83-124   42 edits
//   125-126  two check boxes
//   127-216  empty in "ParDocXml.dat"; a ".ddx" begins them with what it was kept for (below)
//   217      "ScNfilVx9Ukj"
//   then eight grid blocks (212 to 218 and the payments 242): the number n of rows, the title
//   row included, whose key cell is not blank; for each such row from the top one line per
//   column, ten empty lines and the marker. Rows with a blank key are left out, so the rows
//   come back compacted.
//
// Reading: a list index that is not a number selects the first item and is reported once at the
// end ("Dati numerici errati in: " + path); a box is ticked unless its line is "0"; lines a short
// file lacks leave their controls as they are; a file without its marker is reported as damaged.
// A grid gets n rows kept within 3 and 999. Writing goes aside and replaces the file whole; a
// failure says so and leaves the old file.
//
// A ".ddx" says, in lines 127 to 136, what it was kept for: "DatiDocumentoXml", the internal
// code of the document's client, the fingerprint of the document (ImprontaDocumentoXml), then
// what the window proposed from the client's archive for the recipient's code, format (item
// index), country, "Persona Fisica" ("1"/"0"), title and EORI code, then the document's identity
// (RecTestataDoc::IdentitaDoc, empty when not known). A field that differs from its proposal was
// typed by the user. Readers that know nothing of these lines skip them up to the marker, as they
// skip the empty ones; files written before them have none (and files written before the
// identity line read it empty). Line 137 says who set "Bollo Virtuale": "U" the user, "P" the
// program's proposal; empty (files written before it) not known. The previous version reads the
// ten lines it knows and takes the tick of line 68 as it is.
#include <cstdint>
#include <string>

class TFormDocXml;
class TStringGrid;
class LettoreRighe;
class ScrittoreRighe;

// The recipient's fields of the window that come from the client.
struct ValoriDestinatarioXml {
  std::string Codice;    // office or recipient code
  int Formato = -1;      // item index of the transmission format
  std::string Paese;     // the customer's country
  bool Persona = false;  // "Persona Fisica"
  std::string Titolo;
  std::string Eori;
  bool operator==(const ValoriDestinatarioXml&) const = default;
};
ValoriDestinatarioXml ValoriDestinatario(const TFormDocXml& f);

// What a document's ".ddx" says of itself.
struct RecDatiDocXml {
  bool Documento = false;         // it names the document it was kept for (lines 127 to 135)
  int32_t Cliente = -1;           // the client's internal code
  std::string Impronta;           // ImprontaDocumentoXml then
  ValoriDestinatarioXml Proposti; // what the window proposed from the client then
  ValoriDestinatarioXml Salvati;  // what the file keeps in those fields
  uint32_t Identita = 0;          // the document's identity then; 0 not known
  char OrigineBollo = 0;          // "Bollo Virtuale": 'U' the user's, 'P' proposed; 0 not known
};
// False when the file is missing, unreadable or not of this layout (nothing read).
bool LeggiDatiDocXml(const std::string& percorso, RecDatiDocXml& d);

// The current document as its e-invoice depends on it: client, date, due-date code, credit note,
// total and lines; another value whenever one of them changed.
std::string ImprontaDocumentoXml();

std::string PercorsoParametriXml();
// Prefix of the kind, two-digit year, series letter, archive number, "-", progressive, ".ddx".
std::string PercorsoDatiDocXml();
// The same for document numero of the current kind, year and series.
std::string PercorsoDatiDocXml(int32_t numero);

// False when nothing was written (a blank path, or a failure the user was told of). Not durevole:
// written whole but not forced to the disk. With documento, the lines of what it was kept for.
bool SalvaParametriXml(const TFormDocXml& f, const std::string& percorso, bool durevole = true,
                       const RecDatiDocXml* documento = nullptr);
// The current document's ".ddx" from window f, whose recipient's fields were proposed as proposti;
// origineBollo as RecDatiDocXml::OrigineBollo.
bool SalvaDatiDocXml(const TFormDocXml& f, const ValoriDestinatarioXml& proposti, bool durevole = true,
                     char origineBollo = 0);
// False when the file was missing or unreadable (nothing loaded, nothing shown).
bool CaricaParametriXml(TFormDocXml& f, const std::string& percorso);

// One grid block; colonnaChiave is the column whose blank cell leaves a row out.
void SalvaGrigliaXml(ScrittoreRighe& w, const TStringGrid& g, int colonnaChiave);
// False when the file ended before the block's count.
bool CaricaGrigliaXml(LettoreRighe& r, TStringGrid& g);
