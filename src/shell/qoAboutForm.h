#pragma once
// The About window "Versione" (tests reach its controls through this header).
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TAboutBox : public TForm {
 public:
  TAboutBox();

  TPanel Panel1{this};  // the picture and the texts
  TImage ProgramIcon{&Panel1};
  TLabel ProductName{&Panel1};
  TLabel Version{&Panel1};
  TLabel Comments{&Panel1};  // "Aggiornata al " + the program file's date
  TLabel Label4{&Panel1};    // "Per aggiornamenti ... visitate il sito:"
  TLabel Label_Sito{&Panel1};
  TLabel Label_Email{&Panel1};
  TLabel Label_acq{&Panel1};  // "Aggiornamenti online"
  TLabel Label_Memoria{&Panel1};  // "Memoria:", hidden; a double click shows the two below
  TLabel Label_Memoria1{&Panel1}, Label_Memoria2{&Panel1};
  TCheckBox CheckBox1{&Panel1};  // "Mostra questa finestra all'avvio del programma"
  TPanel Panel2{this};
  TGradient JvGradient1{&Panel2};
  TBitBtn BitBtn2{&Panel2};      // "Video corsi": the lessons on this computer
  TBitBtn BitBtn3{&Panel2};      // the maker's on-line video courses
  TBitBtn JvXPButton1{&Panel2};  // "Visualizza Manuale"
  TBitBtn BitBtn1{&Panel2};      // "Chiudi"

  void FormShow(TObject* Sender);
  void BitBtn2Click(TObject* Sender);
  void BitBtn3Click(TObject* Sender);
  void JvXPButton1Click(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
  void Label_acqClick(TObject* Sender);
  void Label_EmailClick(TObject* Sender);
  void Label_MemoriaDblClick(TObject* Sender);
};
