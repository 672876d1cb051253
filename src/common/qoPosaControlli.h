#pragma once
// Small helpers that lay a control on its form with its caption, place and handler in one call,
// for the windows that show groups of check boxes under clickable headings.
#include <string>

#include "platform/ui/Classes.h"

class TCheckBox;
class TLabel;

// A check box of one line at left, top.
void PosaCasella(TCheckBox& c, const std::string& caption, int left, int top, int larghezza, TNotifyEvent click);
// A heading in bold, underlined, with the hand cursor: a click on it ticks or unticks its group.
void PosaTitoloGruppo(TLabel& l, const std::string& caption, int left, int top, TNotifyEvent click);
