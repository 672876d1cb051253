#pragma once
// Small helpers that lay a control on its form with its caption, place and handler in one call,
// so that the settings windows build their pages the same way.
#include <initializer_list>
#include <string>

#include "platform/ui/Classes.h"

class TCheckBox;
class TLabel;
class TRadioGroup;

// A label of one line at left, top.
void PosaEtichetta(TLabel& l, const std::string& caption, int left, int top, int larghezza);
// A check box of one line at left, top.
void PosaCasella(TCheckBox& c, const std::string& caption, int left, int top, int larghezza,
                 TNotifyEvent click = nullptr);
// A radio group with its choices, in one column or more.
void PosaGruppo(TRadioGroup& g, const std::string& caption, std::initializer_list<const char*> voci, int left, int top,
                int larghezza, int altezza, int colonne = 1);
// A heading in bold, underlined, with the hand cursor: a click on it ticks or unticks its group.
void PosaTitoloGruppo(TLabel& l, const std::string& caption, int left, int top, TNotifyEvent click);
