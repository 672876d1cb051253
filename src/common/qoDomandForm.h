#pragma once
// The message and question box (tests reach its controls through this header).
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormDomand : public TForm {
 public:
  TFormDomand();

  TLabel Label1{this};
  TImage Image1_pi{this};
  TImage Image_Ok{this};
  TImage Image_fr{this};
  TImage Image_Er{this};
  TCheckBox CheckBox1{this};
  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TButton Button1_si{&Panel1n};
  TButton Button2_no{&Panel1n};
  TButton Button3_tutti{&Panel1n};
  TButton Button4_annulla{&Panel1n};

  void FormShow(TObject* Sender);
  void Button1_siClick(TObject* Sender);
  void Button2_noClick(TObject* Sender);
  void Button3_tuttiClick(TObject* Sender);
  void Button4_annullaClick(TObject* Sender);
  void CheckBox1Click(TObject* Sender);
  // "Ok" (or "Si") is enabled only while "Messaggio letto" is ticked.
  void AggiornaBottoneSi();
  // 0 question, 1 information, 2 warning, 3 error: shows that picture alone, centred.
  void MostraIconaDomanda(int tipo);
  // Enter presses the button that has the focus (or, from the check box, "Ok"): that one alone is
  // drawn as the default and in bold, as the box opens and after every arrow or Tab.
  void MarcaBottoneInvio();
  // The arrows move the focus from button to button, round the row.
  void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void BottoneEnter(TObject* Sender);
};

// The answer of the last box: 1 Si/Ok, 2 No, 3 Tutti, 0 Annulla or close box.
extern int RisultatoDomanda;
