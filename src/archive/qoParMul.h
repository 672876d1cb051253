#pragma once
// The shared settings of the data folder, "qouMulti.dat" in CartellaDocumenti (74 lines): values
// that belong to the data rather than to a workstation. A window that changes one of them reads
// the file again first (CaricaParametriMulti), sets its value and writes the file whole
// (SalvaParametriMulti), so that what another station changed meanwhile is kept.
//
// The names of the numbering series live in Bollettari (qoglFatt.h) and the access-control switch
// in ControlloAccessiMultiOk (qoDatPwo.h); this unit reads and writes them.
#include <string>

struct RecParametriMulti {
  bool RiservatoRiga26 = false;  // reserved flags, kept as read and written back
  bool RiservatoRiga37 = false;
  // Characters per line of long line descriptions, 16 to 59 (anything else reads as 60).
  int LargDescrLungaVendite = 60;
  int LargDescrLungaAcquisti = 60;
  // Shifting of due dates out of December and August.
  bool SpostaDicembre = false;
  bool SpostaAgosto = false;
  int GiornoDaDicembre = 23;    // first December day whose due dates move
  int GiornoGennaio = 10;       // January day they move to
  int GiornoDaAgosto = 10;      // first and last August day whose due dates move
  int GiornoAAgosto = 31;
  int GiornoSpostaAgosto = 10;  // day they move to
  int MeseSpostaAgosto = 1;     // 0 August, 1 September
  bool GiorniEffettivi = false; // the real days of each month
  // Years whose warehouse balances were carried forward, each followed by "|".
  std::string AnniSaldiRiportati;
  // Document summary window: the date its list is based on, the search text and a second text.
  int RiepDataAcquisti = 0;
  std::string RiepTestoAcquisti;
  std::string RiepTesto2Acquisti;
  int RiepDataVendite = 0;
  std::string RiepTestoVendite;
  std::string RiepTesto2Vendite;
  // Collection window.
  bool IncassoUnicaRegOk = true;
  bool EcPerDocumentoOk = true;
  bool SegnaMovimentiEcOk = true;
  // Accounting export.
  std::string CodiceDittaContab;
  std::string CodFiscDittaContab;
  std::string PIvaDittaContab;
  std::string CodAttivitaContab;
  bool ContiCategoriaDOk = true;
  int LungMastroContab = 3;
  // Captions of the document expense fields, several names in one text (empty: the standard ones).
  std::string NomiSpeseVendite;
  std::string NomiSpeseAcquisti;

  bool operator==(const RecParametriMulti&) const = default;
};
extern RecParametriMulti ParametriMulti;

// Every shared setting to its default, the series names and the access-control switch included.
void AzzeraParametriMulti();
// Defaults, then the file (nothing is read when the network is given up). True when it was read.
bool CaricaParametriMulti();
// Writes the file whole; nothing when the network is given up. True when written.
bool SalvaParametriMulti();

std::string PercorsoParametriMulti();  // "qouMulti.dat" in the documents folder

// The state of this unit back to the start of a run (tests).
void AzzeraStatoParametriMulti();
