#pragma once
// The letters and documents window (tests reach its controls through this header).
#include <string>
#include <vector>

#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

struct RecArchivio;
struct ELEM;

class TFormWriteDoc : public TForm {
 public:
  TFormWriteDoc();
  TGroupBox GroupBox1{this};  // " Modelli: "
  TListBox ListBox1{&GroupBox1};
  TRadioGroup RadioGroup2{this};  // " Raccoglitore "
  TLabel Label_data{this};
  TDateTimePicker DateTimePicker1{this};
  TLabel Label_progr{this};
  TSpinEdit SpinEdit_Progr{this};
  TRadioGroup RadioGroup1{this};  // " Anteprima di "
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TBitBtn BitBtn1{&Panel1};       // "Modifica Modello" / "Nuovo Modello"
  TBitBtn BitBtn2{&Panel1};       // "Anteprima di Stampa"
  TBitBtn Button_Email{&Panel1};  // "Scegli testo x email"
  TBitBtn Button_Canc{&Panel1};   // "Cancella Modello"
  TCheckBox CheckBox1{&Panel1};   // "Chiedi conferma"
  TBitBtn BitBtn3{&Panel1};       // "Chiudi"
  TBitBtn JvXPButton1{&Panel1};   // "Help"
  TCorniceDialogo Cornice;

  RecArchivio* Archivio = nullptr;
  bool StampaOk = true, EmailOk = false, SingoloOk = false;
  std::string Estensione;               // of the models of the binder
  std::vector<std::string> FileModelli;  // the real file names, by list item less one

  void CaricaModelli();
  void AbilitaPulsantiModelli();
  // The model of the selected item ("" for "<< Nuovo Modello >>" or none).
  std::string ModelloScelto() const;
  void StampaLettere(bool modificaModello, bool testoEmail);
  // One element; false when the user chose "Esci".
  bool ScriviLetteraElemento(ELEM* elemento, bool piuElementi, bool modificaModello, bool testoEmail);

  void ListBox1Click(TObject* Sender);
  void RadioGroup2Click(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
  void BitBtn2Click(TObject* Sender);
  void Button_EmailClick(TObject* Sender);
  void Button_CancClick(TObject* Sender);
  void BitBtn3Click(TObject* Sender);
  void JvXPButton1Click(TObject* Sender);
};
