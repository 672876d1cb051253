#pragma once
// The structure editor window (tests reach its controls here).
#include <array>
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

struct RecArchivio;

class TFormArchst : public TForm {
 public:
  TFormArchst();

  TPanel Panel2{this};  // the button bar
  TGradient JvGradient1{&Panel2};
  TBitBtn BitBtn1{&Panel2};  // OK, its caption by mode
  TBitBtn BitBtn2{&Panel2};  // "Help"
  TBitBtn BitBtn3{&Panel2};  // "Chiudi"

  TPanel Panel1{this};  // the controls on the left
  TLabel Label9{&Panel1};   // "Archivio " + plural name
  TLabel Label1{&Panel1};   // the action
  TLabel Label2{&Panel1};
  TSpinEdit SpinEdit1{&Panel1};
  TLabel Label3{&Panel1};   // the name of SpinEdit1's row
  TLabel Label4{&Panel1};
  TSpinEdit SpinEdit2{&Panel1};
  TLabel Label5{&Panel1};   // mode 4: the name of the final position's row
  TLabel Label6{&Panel1};   // "Nome campo"
  TEdit Edit1{&Panel1};
  TGroupBox GroupBox1{&Panel1};  // " Campi gestiti dal programma non ancora definiti "
  TComboBox ComboBox3{&GroupBox1};
  TButton JvXPButton1{&GroupBox1};
  TCheckBox CheckBox1{&Panel1};  // "Modifica in successione dell'archivio"
  TLabel Label_h1{&Panel1}, Label_h2{&Panel1}, Label_h3{&Panel1};
  TLabel Label8{&Panel1};  // the total length (red)
  TLabel Label7{&Panel1};  // the wait text

  TStringGrid StringGrid1{this};

  RecArchivio* Archivio = nullptr;
  int Modo = 0;
  TCorniceDialogo Cornice;

  void DimensionaColonne();
  void RiempiGrigliaStruttura();
  void EseguiPassoStruttura();
  void ClickRiga(int riga);
  void RiportaCampoDef();

  void BitBtn1Click(TObject* Sender);
  void StringGrid1Click(TObject* Sender);
  void StringGrid1DblClick(TObject* Sender);
  void SpinEdit1Change(TObject* Sender);
  void ComboBox3Change(TObject* Sender);
  void JvXPButton1Click(TObject* Sender);
  void Label8DblClick(TObject* Sender);
};
