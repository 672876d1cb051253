#pragma once
// The About window "Versione" (tests reach its controls through this header).
#include "common/qoCornice.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TAboutBox : public TForm {
 public:
  TAboutBox();

  TImage ProgramIcon{this};
  TLabel ProductName{this};
  TLabel Version{this};
  TLabel Comments{this};  // "Aggiornata al " + the program file's date
  TLabel Label4{this};    // "Per aggiornamenti ... visitate il sito:"
  TLabel Label_Sito{this};
  TLabel Label_Email{this};
  TLabel Label_acq{this};  // "Aggiornamenti online"
  TLabel Label_Memoria{this};  // "Memoria:", hidden; a double click shows the two below
  TLabel Label_Memoria1{this}, Label_Memoria2{this};
  TCheckBox CheckBox1{this};  // "Mostra questa finestra all'avvio del programma"
  TPanel Panel2{this};
  TGradient JvGradient1{&Panel2};
  TBitBtn BitBtn2{&Panel2};      // "Video corsi": the lessons on this computer
  TBitBtn BitBtn3{&Panel2};      // the maker's on-line video courses
  TBitBtn JvXPButton1{&Panel2};  // "Visualizza Manuale"
  TBitBtn BitBtn1{&Panel2};      // "Chiudi"
  TCorniceDialogo Cornice;

  void FormShow(TObject* Sender);
  void BitBtn2Click(TObject* Sender);
  void BitBtn3Click(TObject* Sender);
  void JvXPButton1Click(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
  void Label_acqClick(TObject* Sender);
  void Label_EmailClick(TObject* Sender);
  void Label_MemoriaDblClick(TObject* Sender);
};
