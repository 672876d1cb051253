#pragma once
// The rich-text viewer "Manuale programma": an RTF file of a caller (update notes, the help note of
// a window, error lists, long texts) with zoom, print, optional editing and the program's RTF
// manual in the desktop's word processor. The result of a save is Visualizzatori.TestoRtfSalvato
// (qoVisAgg.h).
#include <string>

class TRichEdit;

// Shows the RTF file. A blank caption keeps "Manuale programma"; a missing file shows the error
// box with its path and " non trovato" and then the window with the editor's own text.
void MostraTestoRtf(const std::string& caption, const std::string& percorso, bool conStampa, bool conWord,
                    bool modificabile);
// The help note last loaded by CaricaNotaAiuto, enlarged and editable; nothing when none is loaded.
void MostraNotaAiuto();
// The program's RTF manual that " Word" opens.
std::string PercorsoManualeRtf();

// The zoom buttons of the viewers: 20 per cent more; 20 per cent less while above 40.
void IngrandisciTesto(TRichEdit& editor);
void RiduciTesto(TRichEdit& editor);
// "Stampa" of the viewers: the print dialog, then the rich text titled by the caption; a failure
// is shown in the error box.
void StampaTestoRtf(TRichEdit& editor, const std::string& titolo);
