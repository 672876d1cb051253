#pragma once
// The warehouse journal window (TFormPnotaM, qoPnotaMForm.h): a year's journal ten movements at a
// time, paged by a scroll bar over the record numbers, filtered by kind, number, date, code,
// description, document and name, and corrected or blanked in place with "Consentire la
// modifica". Also the table of movement kinds that every window of the journal shows.
#include <cstdint>
#include <string>

class TFormPnotaM;
struct RecMovMag;

// Movement kinds 0 to 7 as the journal's windows show them: the kind list's item, the caption of
// the kind's selection box and the short label after the number.
struct TipoMovimentoMag {
  const char* Caption;
  const char* Casella;
  const char* Sigla;
};
extern const TipoMovimentoMag kTipiMovimentoMag[8];

// Kept for the whole run: the year shown (0 until the first opening takes today's).
struct RecStatoPnotaM {
  int AnnoMostrato = 0;
};
extern RecStatoPnotaM StatoPnotaM;

// Columns of the grid.
enum : int {
  ColPmNumero = 0, ColPmData = 1, ColPmCodice = 2, ColPmDescr = 3, ColPmTipo = 4, ColPmQta = 5, ColPmUm = 6,
  ColPmPrezzo = 7, ColPmCosto = 8, ColPmSconto = 9, ColPmDoc = 10, ColPmNome = 11, ColPmCat0 = 12,
  ColPmCitta = 19, ColPmProv = 20, ColPmCap = 21, ColPmZona = 22, ColPmNuovo = 23, ColonnePm = 24
};

// Opens the window (the modify right of area 12 and the items archive needed), modally.
void ApriPrimaNotaMagazzino();
void InizializzaPnotaMag(TFormPnotaM& f);
void ImpostaScorrimentoPnotaMag(TFormPnotaM& f);
void CaricaPaginaPnotaMag(TFormPnotaM& f);
bool FiltraMovimentoPnotaMag(const TFormPnotaM& f, const RecMovMag& m);
// The current row back into the journal it was read from; false when nothing was written (a
// number or date that does not read: "Dati numerici errati" "nei dati P.N.", nothing written or
// logged, the grid keeps the text).
bool SalvaRigaPnotaMag(TFormPnotaM& f);
void AggiornaDettaglioRiga(TFormPnotaM& f);
void ImpostaModificaPnotaMag(TFormPnotaM& f);
void SelezionaTuttiPnotaMag(TFormPnotaM& f);
void MostraFiltriPnotaMag(TFormPnotaM& f);
void CercaArticoloPnotaMag(TFormPnotaM& f);
void AltezzaRighePnotaMag(TFormPnotaM& f);
// The grid row of a movement.
void ScriviRigaPnotaMag(TFormPnotaM& f, int riga, const RecMovMag& m);
