#include "common/qoPosaControlli.h"

#include <utility>

#include "platform/ui/StdCtrls.h"

void PosaCasella(TCheckBox& c, const std::string& caption, int left, int top, int larghezza, TNotifyEvent click) {
  c.Caption = caption;
  c.SetBounds(left, top, larghezza, 17);
  c.OnClick = std::move(click);
}

void PosaTitoloGruppo(TLabel& l, const std::string& caption, int left, int top, TNotifyEvent click) {
  l.Caption = caption;
  l.SetBounds(left, top, 130, 14);
  l.Font.Style = fsBold | fsUnderline;
  l.ParentFont = false;
  l.Cursor = crHandPoint;
  l.OnClick = std::move(click);
}
