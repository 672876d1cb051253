/*
 * Writes captions, bounds and handlers straight into controls the caller has already created,
 * keeping no state; heights are fixed for one line of text, except for radio groups, whose caller
 * gives the height.
 */
#include "common/qoPosaControlli.h"

#include <utility>

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

void PosaEtichetta(TLabel& l, const std::string& caption, int left, int top, int larghezza) {
  l.Caption = caption;
  l.SetBounds(left, top, larghezza, 13);
}

void PosaCasella(TCheckBox& c, const std::string& caption, int left, int top, int larghezza, TNotifyEvent click) {
  c.Caption = caption;
  c.SetBounds(left, top, larghezza, 17);
  // Assigned even when click is left out, so the default nullptr replaces any handler set before
  // the call.
  c.OnClick = std::move(click);
}

void PosaTitoloGruppo(TLabel& l, const std::string& caption, int left, int top, TNotifyEvent click) {
  l.Caption = caption;
  l.SetBounds(left, top, 130, 14);
  l.Font.Style = fsBold | fsUnderline;
  // With ParentFont on, the control would take its parent's font and lose the bold underline.
  l.ParentFont = false;
  l.Cursor = crHandPoint;
  l.OnClick = std::move(click);
}

void PosaGruppo(TRadioGroup& g, const std::string& caption, std::initializer_list<const char*> voci, int left, int top,
                int larghezza, int altezza, int colonne) {
  g.Caption = caption;
  // Items are appended, not replaced: call this once per group, or its choices appear twice.
  for (const char* v : voci) g.Items.Add(v);
  g.Columns = colonne;
  g.SetBounds(left, top, larghezza, altezza);
}
