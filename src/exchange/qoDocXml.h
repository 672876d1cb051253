#pragma once
// The e-invoice window "Creazione Documento Elettronico in formato Xml" and its flow: for the
// current document (read by the print window) it prepares the fields from "ParDocXml.dat", the
// document's due dates, its recipient and its own ".ddx", lets the user create the FatturaPA file,
// read it back and look at the errors. In a batch of the print window the user may let the
// following documents be written unseen ("Crea tutti i documenti in modo automatico").
//
// The file's name comes from the fields each time: transmitter country and identifier, "_", a
// five-character progressive made from year, series and number in base 36, ".xml", in the
// exchange folder. Nothing is counted: the same document always gets the same name unless the
// user typed another progressive and kept it in the document's ".ddx".
#include <string>
#include <vector>

class TFormDocXml;

struct RecStatoDocXml {
  bool CreaTuttiXml = false;             // automatic mode of the current print-window batch
  bool XmlCreato = false;                // the XML was created during the current opening
  bool ErroriCreazione = false;          // ... and its last creation reported errors
  bool EspandiAlberoXml = false;         // last state of "Espandi"
  // The payment method the user chose for the batch in the window that set the automatic mode:
  // the unseen documents' rows made from their due dates take it.
  std::string ModalitaPagamentoLotto;
  // The notices of the documents made since the batch began (AvvisiDocumentiXml).
  std::vector<std::string> AvvisiLotto;
};
extern RecStatoDocXml StatoDocXml;

// The window for the current document; batch when the print window works on a range of more
// than one. True when the XML was created during the call without errors.
bool ApriFinestraDocumentoXml(bool batch);

void InizializzaFinestraXml(TFormDocXml& f);
void CaricaDatiDestinatarioXml(TFormDocXml& f);
// "N. Invio": three check characters of the transmitter identifier and the file progressive; the
// progressive alone without identifier. (CalcolaProgressivoFile and NomeFileXml: qoFatturaXml.h.)
std::string CalcolaProgressivoInvio(const TFormDocXml& f);
void AggiornaPannelliXml(TFormDocXml& f);
// Shows or hides a control and, for a labelled edit, its label.
void MostraCampoXml(class TControl& c, bool visibile);

// Registers the window in the print window's hooks (start-up): ApriDocumentoXml and
// AzzeraCreaTuttiXml (archive/qoServLett.h).
void RegistraServiziDocXml();
