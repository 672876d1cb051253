#pragma once
// The production window: opening, the hand-over from a document and the suspended work list.
#include <cstdint>
#include <string>


struct RecArchivio;
class TStringGrid;

// "AppUscDL.tmp" in the program folder: a suspended work list.
std::string PercorsoSospesoProduzione();
// "NfDisLav.tmp" in the program folder: the lines a document hands over.
std::string PercorsoDisLavHandOver();
// Warns "Gestione della Produzione non attiva" when the production module is off.
bool ControllaProduzioneAttiva();

// Access area 18 with the wish to modify; from a document the hand-over is appended; with lancio
// the launch runs at once without showing the window. True when a launch was completed.
bool ApriProduzione(RecArchivio* archivio, bool daDocumento, bool lancio);

// The goods to order of the work order grid as the line list.
void CreaListaOrdine(const TStringGrid& g, bool confezioni);

constexpr int32_t NessunaDistintaRiga = 99999999;
