#pragma once
// The document header window "Dati testata documento": recipient, destination, name, number and
// date, sub-type, discounts, charges, questions 1 to 3, categories, phase and the status boxes of
// the current header `TestataDoc`. The window is resident: the entry loop loads it, shows it as
// its first step and copies it back before saving. It reads and writes no file of its own.
//
// The state below is shared by the document windows (header, second header page, detail).
#include "common/qoServizi.h"
#include <cstdint>
#include <functional>
#include <string>

struct RecStatoTestata {
  bool DocumentoModificabile = true;   // the current document may be changed
  bool DocumentoInModifica = false;    // the entry loop opened an existing document
  bool SoloConsultazione = false;      // the user may only look at the kind: nothing is saved or posted
  bool DocumentoVariato = false;       // a field changed while change tracking was on
  bool InserimentiInSuccessione = false;  // a run of insertions is under way
  std::string RiferimentoDocumento;    // "12/B del 03/05/2016"
  std::string TestoTitoloDocumento;    // name, reference and recipient, for captions
  uint8_t StatoStampaDoc = 0;          // working copy of the print marks
  uint8_t StatoAggiornamentiDoc = 0;   // working copy of the postings made
  bool ScadenzeVariate = false;        // the due-date code changed in the window
  bool DataDocumentoVariata = false;   // the date changed in the window
  bool VisualizzaAnagraficaOk = true;  // the entry loop offers "Visualizza Anagrafica"
  // Fourth part of a goods destination chosen in the header: the second header page puts it into
  // question 6; the detail window's own page takes the second copy.
  std::string DestinazioneNota;
  std::string DestinazioneNotaDettaglio;
};
extern RecStatoTestata StatoTestata;

// Shows the header window modally and adds its step code to passo ("Testata &2" +1, "&Dettaglio"
// +2, "Salva" +10, "Annulla" or the close box -10). mostraTestata2 shows "Testata &2".
void ApriTestataDocumento(int32_t& passo, bool mostraTestata2);
// Every control from TestataDoc and the kind's parameters, with visibility and enabling.
void MostraTestataDocumento();
// The window back into TestataDoc. With tutti off only the payment data, the date, the due-date
// code, the status flags, the sub-type and the numbers are copied (the detail window's form).
// Returns false when the date lay outside the working year: it has been moved into it (with the
// warning when avvisaAnno) and set back into the window, and the caller must not save now but
// show the corrected date first.
bool LeggiTestataDaFinestra(bool tutti, bool avvisaAnno);
// DocumentoModificabile from the kind's "Modifica dei Documenti", the status boxes and "Modifica";
// never for a user who may only look.
void AggiornaModificabilita();
// RiferimentoDocumento := number text + series suffix + " del " + the window's date.
void AggiornaRiferimentoDocumento();
// The warning about marked questions left empty.
void AvvisaDomandeVuote();
// Titles of questions 1 to 3 from the header into the window.
void MostraTitoliDomande();
// Unticks "Modifica" (the entry loop, at the start of each document).
void TogliModificaTestata();
// "Aggiorna Impegnato" as the window shows it (visible and ticked).
bool AggiornaImpegnatoTestata();

// The resident window.
class TFormMfat1;
TFormMfat1& FinestraTestata();
void CreaFinestraTestata();
void LiberaFinestraTestata();

// Routines of other windows the header window opens; empty ones answer "Funzione non ancora
// disponibile" (or leave the field as typed, for the town).
struct RecServiziTestata {
  // Replaces the recipient; with nessunaDomanda it asks nothing.
  Servizio<void(bool nessunaDomanda)> CambiaDestinatario{"CambiaDestinatario"};
  // Edits the print marks (aggiornamenti off) or the postings; true when confirmed.
  Servizio<bool(uint8_t& valore, bool aggiornamenti)> ModificaStatoDocumento{"ModificaStatoDocumento"};
  // Opens the recipient's master record in view mode.
  Servizio<void(int32_t codice)> ApriAnagraficaDestinatario{"ApriAnagraficaDestinatario"};
  // Chooses a goods destination from a table: the chosen "|"-separated parts in scelta; true
  // when one was chosen.
  Servizio<bool(const std::string& tabella, const std::string& titolo, const std::string& attuale,
                     std::string& scelta)>
      ScegliDestinazioneMerce{"ScegliDestinazioneMerce"};
  // Chooses a town from the typed text: town, postcode, province, region; true when chosen.
  Servizio<bool(const std::string& testo, std::string& citta, std::string& cap, std::string& provincia,
                     std::string& regione)>
      ScegliComune{"ScegliComune"};
};
extern RecServiziTestata ServiziTestata;

// The state of this unit back to its start values (the window is kept).
void AzzeraStatoTestataFinestra();
// The same for the header windows and the long description window together.
void AzzeraStatoTestateDocumento();
