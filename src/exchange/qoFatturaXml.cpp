#include "exchange/qoFatturaXml.h"

#include "archive/qoArcFile.h"
#include "exchange/qoDocXmlForm.h"
#include "exchange/qoXmlElem.h"
#include "platform/os/QorFile.h"

bool SalvaFileXml(const TFormDocXml& f, const std::string& percorso) {
  // The lines hold only ASCII 32..126 (every value was cleaned), so they are already UTF-8.
  const std::string testo = f.Memo1.Lines.Text();
  bool scritto = false;
  try {
    scritto = ScriviFileArchivio(percorso, testo, "SalvaFileXml");
  } catch (const EInOutError&) {
    scritto = false;  // logged by the writer; the old file is whole
  }
  if (!scritto) AggiungiErroreXml("Impossibile scrivere il file " + percorso);
  return scritto;
}
