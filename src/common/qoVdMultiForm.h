#pragma once
// The video lessons chooser (tests reach its controls through this header).
#include <vector>

#include "common/qoCornice.h"
#include "platform/ui/ComCtrlsEx.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormVdMulti : public TForm {
 public:
  TFormVdMulti();

  TLabel Label1{this};  // "Per utilizzare al meglio il programma"
  TLabel Label2{this};  // "è utile guardare i seguenti Video Corsi."
  TGroupBox GroupBox1{this};  // " Video Corso... "
  TComboBoxEx ComboBoxEx1{&GroupBox1};
  TLabel Label5{this};  // the note on missing lessons
  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn1{&Panel1n};  // "Mostra Video"
  TBitBtn BitBtn2{&Panel1n};  // "Chiudi"
  TBevel Bevel1{this};
  TLabel Label3{this};
  TButton Button_VideoCorsi{this};

  // By lesson: its file is in the video folder.
  std::vector<bool> Disponibile;
  int Disponibili = 0;
  int Primo = -1;

  // Marks the missing lessons; the first available one is selected.
  void Prepara();
  void BitBtn1Click(TObject* Sender);
  void Button_VideoCorsiClick(TObject* Sender);

  TCorniceDialogo Cornice;
};
