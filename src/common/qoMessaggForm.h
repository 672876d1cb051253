#pragma once
// The progress window (tests reach its controls through this header).
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormMessaggio : public TForm {
 public:
  TFormMessaggio();
  TLabel LabelTitolo{this};
  TLabel LabelMessaggio{this};
  TProgressBar ProgressBar1{this};

  void FormShow(TObject* Sender);
  // A click anywhere hides the window while the work goes on; the next update brings it back.
  void FormClick(TObject* Sender);
  // The close box hides it like a click: the next update brings it back.
  void FormClose(TObject* Sender, TCloseAction& Action);
};
