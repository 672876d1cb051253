#pragma once
// The window of a column's figures (tests reach its controls through this header).
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormArSomm : public TForm {
 public:
  TFormArSomm();

  TGroupBox GroupBox1{this};  // " Risultati "
  TLabel Label1{&GroupBox1};  // "N. elementi"
  TLabel StaticText1{&GroupBox1};
  TLabel Label2{&GroupBox1};  // "Minimo" / "Lung. max"
  TLabel StaticText2{&GroupBox1};
  TLabel Label3{&GroupBox1};  // "Massimo"
  TLabel StaticText3{&GroupBox1};
  TLabel Label4{&GroupBox1};  // "Media"
  TLabel StaticText4{&GroupBox1};
  TLabel Label5{&GroupBox1};  // "Somma"
  TLabel StaticText5{&GroupBox1};
  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn_Ok{&Panel1n};  // "OK"

  // Fills the figures.
  void Imposta(int codiceFormato, bool numerico, int conteggio, double minimo, double massimo, double somma);

  TCorniceDialogo Cornice;
};
