#pragma once
// Keyed look-up of an archive's elements by the exact value of a field: the item of a code, of a
// barcode or of a supplier code is found without walking the element list, whatever its size.
//
// Key of an element for physical field n: the field's slice of the record text without its
// trailing blanks, upper-cased when the field is a text field (NUMOK 0); folded once per element
// when the element enters the table, never per comparison. A value looked for matches an element
// when the value is no longer than the field and, without its trailing blanks, equals the key:
// exactly what comparing the field and the value, both padded with blanks to the field's length,
// gives. The value is taken as given (callers upper-case it, as the walk they replace did).
//
// A field's table is built on its first look-up after a load (a load itself does nothing more)
// and is then kept in step by the element-list routines of qoglArch: an append adds the element,
// a change of its text (CambiaTestoElemento) moves it to its new key, a removal
// (StaccaElemento) takes it away; an insertion inside the list, a sort or a reload drops the
// tables, built again at the next look-up. A table is built again as well when the field's
// layout (start, length, kind) is no longer the one it was built with.
//
// Among elements with the same key, the first in list order is the one found, as the walk found
// it: each element carries its place in the list (ELEM::Ordine), numbered when the first table is
// built and extended by appends.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct ELEM;
struct RecArchivio;

// The element tables of one archive (owned by RecArchivio::Indice).
struct IndiceArchivio;
struct CancellaIndiceArchivio {
  void operator()(IndiceArchivio* i) const;
};
using PtrIndiceArchivio = std::unique_ptr<IndiceArchivio, CancellaIndiceArchivio>;

// The first element, in list order, whose physical field n matches the value; nil when none or n
// is not a field of the archive.
ELEM* CercaElementoCampo(RecArchivio* archivio, int n, std::string_view valore);
// The first element, in list order, that matches the value in any of the physical fields (0 and
// fields that are not valid are skipped).
ELEM* CercaElementoCampi(RecArchivio* archivio, const std::vector<int>& campi, std::string_view valore);

// The key of physical field n of a record text, as the tables hold it.
std::string ChiaveCampoIndice(const RecArchivio* archivio, const std::string& testo, int n);

// Keeping in step; called by the element-list routines of qoglArch only.
void IndiceElementoAggiunto(RecArchivio* archivio, ELEM* elem);  // linked into the list
void IndiceElementoTolto(RecArchivio* archivio, ELEM* elem);     // before it leaves or changes
void IndiceElementoRimesso(RecArchivio* archivio, ELEM* elem);   // its text changed, same place
void AnnullaIndice(RecArchivio* archivio);                       // many changes at once
// How many fields have a table now (tests).
int CampiIndicizzati(const RecArchivio* archivio);
