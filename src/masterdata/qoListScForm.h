/*
 * Declares the window in which a price list or discount band is chosen, with two accessors that
 * let ScegliListino handle its buttons and notes by index.
 */
#pragma once
// The window "Scelta Listino da Applicare" (tests reach its controls through this header).
#include <array>

#include "common/qoCornice.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormListSc : public TForm {
 public:
  TFormListSc();

  TGroupBox GroupBox1{this};
  TRadioButton RadioButton1{&GroupBox1}, RadioButton2{&GroupBox1}, RadioButton3{&GroupBox1},
      RadioButton4{&GroupBox1}, RadioButton5{&GroupBox1}, RadioButton6{&GroupBox1}, RadioButton7{&GroupBox1},
      RadioButton8{&GroupBox1}, RadioButton9{&GroupBox1}, RadioButton10{&GroupBox1}, RadioButton11{&GroupBox1};
  TEdit Edit1{&GroupBox1}, Edit2{&GroupBox1}, Edit3{&GroupBox1}, Edit4{&GroupBox1}, Edit5{&GroupBox1},
      Edit6{&GroupBox1}, Edit7{&GroupBox1}, Edit8{&GroupBox1}, Edit9{&GroupBox1}, Edit10{&GroupBox1};
  TCheckBox CheckBox1{this};  // "Aggiornare i prezzi degli articoli già inseriti"
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TButton Button_Ok{&Panel1};
  TButton Button_Annulla{&Panel1};
  TButton Button_Help{&Panel1};

  // The order is part of the result: index i gives choice i + 1, and index 10 gives -1. The
  // pointers are valid only while the form lives.
  std::array<TRadioButton*, 11> Bottoni() { return {&RadioButton1, &RadioButton2, &RadioButton3, &RadioButton4,
                                                    &RadioButton5, &RadioButton6, &RadioButton7, &RadioButton8,
                                                    &RadioButton9, &RadioButton10, &RadioButton11}; }
  // Box i shows and saves UltDocumenti.ListScNomi[i], so the order must not change.
  std::array<TEdit*, 10> Note() { return {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6, &Edit7, &Edit8, &Edit9, &Edit10}; }

  bool Confermato = false;
  void Button_OkClick(TObject* Sender);
  void Button_HelpClick(TObject* Sender);

  // Declared last, so it is built after the controls it is connected to and destroyed before them.
  TCorniceDialogo Cornice;
};
