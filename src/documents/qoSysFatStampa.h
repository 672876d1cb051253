#pragma once
// What the document windows need of the printing subsystem, which lives above them: the layout
// chooser and editor, the captions of a layout's data fields, and the print window on one
// document. The printing subsystem fills ServiziStampaDoc at start-up; tests fill it with fakes.
// The routines below call the registered service, or do without it:
//   CaricaNomiCampiModello  nothing (the captions stay as they are)
//   ScegliModelloStampa     "Funzione non ancora disponibile", the current name
//   ApriModificaModello     "Funzione non ancora disponibile", false
//   StampaDocumentoNumero   "Funzione non ancora disponibile"
// The archive parameters window calls ApriStampaEtichette and ApriStampaModulo straight through
// the record and says "Funzione non ancora disponibile" while they are unset.
#include "common/qoServizi.h"
#include <functional>
#include <string>

struct RecArchivio;

struct RecServiziStampaDoc {
  Servizio<void(const std::string& nomeModello, const std::string& estensione)> CaricaNomiCampiModello{"CaricaNomiCampiModello"};
  Servizio<std::string(bool anteprima, const std::string& nomeAttuale, const std::string& numeroModulo)>
      ScegliModelloStampa{"ScegliModelloStampa"};
  // The layout editor on one layout: kind 0 document, 1 counter-sale ticket, 2 receipt; a point
  // (x, y) of the sheet, both non-zero, selects the item drawn there.
  Servizio<bool(const std::string& nomeModello, const std::string& estensione, int tipoModello, int x, int y)>
      ApriModificaModello{"ApriModificaModello"};
  Servizio<void(int tipo, int numero, int modo)> StampaDocumentoNumero{"StampaDocumentoNumero"};
  // The label printing window on an archive (the menu passes 1, 1, 0, 0); it sets the archive's
  // NomeFEtichette when a layout is chosen.
  Servizio<void(RecArchivio* archivio, int, int, int, int)> ApriStampaEtichette{"ApriStampaEtichette"};
  // "Stampa Modulo": elements of an archive printed on a print module (the menu passes 1, 1).
  Servizio<void(RecArchivio* archivio, int, int)> ApriStampaModulo{"ApriStampaModulo"};
};
extern RecServiziStampaDoc ServiziStampaDoc;

// Loads the layout (documents folder + name + "." + extension) and copies its 33 data-field
// captions into DidascaliaDato of ParametriDocumento, as 20-character texts.
void CaricaNomiCampiModello(const std::string& nomeModello, const std::string& estensione);
// Lets the user choose a layout file: with the layout chooser when anteprima is set, else a file
// dialog for the layout files. Returns the chosen name (without folder or extension), or nomeAttuale when
// nothing was chosen. numeroModulo is the slot's number as text ("1" to "6").
std::string ScegliModelloStampa(bool anteprima, const std::string& nomeAttuale, const std::string& numeroModulo);
// Opens the layout editor on the layout for the current kind (a document layout unless tipoModello
// says otherwise), at the item drawn at (x, y) when both are given; true when it saved.
bool ApriModificaModello(const std::string& nomeModello, const std::string& estensione, int tipoModello = 0,
                         int x = 0, int y = 0);
// The document print window on one document of a kind: modo 1 preset on the document, 4 straight
// to the e-invoice.
void StampaDocumentoNumero(int tipo, int numero, int modo);

// The services unset again.
void AzzeraServiziStampaDoc();
