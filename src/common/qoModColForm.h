#pragma once
// The dialog "Modifica rapida dei dati" (tests reach its controls through this header).
#include "common/qoCornice.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormModCol : public TForm {
 public:
  TFormModCol();

  TGroupBox GroupBox1{this};  // "Modifica della colonna -> " + heading
  TRadioButton RadioButton1{&GroupBox1};  // "Modifica da .. a"
  TRadioButton RadioButton2{&GroupBox1};  // "Modifica"
  TRadioButton RadioButton3{&GroupBox1};  // "Sostituisci ..."
  TRadioButton RadioButton4{&GroupBox1};  // "Aggiungi un prefisso ..."
  TRadioButton RadioButton5{&GroupBox1};  // "Aggiungi un suffisso ..."
  TRadioButton RadioButton6{&GroupBox1};  // "Progressivo"
  TRadioButton RadioButton7{&GroupBox1};  // "Arrotondare a ..."
  TBevel Bevel1{&GroupBox1};

  // "Modifica da .. a"
  TLabel Label_Vecchio{&GroupBox1};
  TEdit Edit_Vecchio{&GroupBox1};
  TCheckBox CheckBox_Qualsiasi{&GroupBox1};
  TLabel Label_Nuovo{&GroupBox1};
  TEdit Edit_Nuovo{&GroupBox1};
  // "Modifica"
  TComboBox ComboBox_Operazione{&GroupBox1};
  TEdit Edit_Numero{&GroupBox1};
  // "Sostituisci ..."
  TLabel Label_DaSostituire{&GroupBox1};
  TEdit Edit_DaSostituire{&GroupBox1};
  TLabel Label_Sostituto{&GroupBox1};
  TEdit Edit_Sostituto{&GroupBox1};
  // prefix and suffix
  TEdit Edit_Prefisso{&GroupBox1};
  TEdit Edit_Suffisso{&GroupBox1};
  // "Progressivo"
  TLabel Label_Inizio{&GroupBox1};
  TEdit Edit_Inizio{&GroupBox1};
  TLabel Label_Incremento{&GroupBox1};
  TEdit Edit_Incremento{&GroupBox1};
  TLabel Label_Lunghezza{&GroupBox1};
  TEdit Edit_Lunghezza{&GroupBox1};
  TCheckBox CheckBox_Sostituisci{&GroupBox1};
  TLabel Label_Separatore{&GroupBox1};
  TEdit Edit_Separatore{&GroupBox1};
  TCheckBox CheckBox_Prefisso{&GroupBox1};
  // "Arrotondare a ..."
  TEdit Edit_Arrotonda{&GroupBox1};
  TButton Button_Arrotonda{&GroupBox1};

  // Row range
  TCheckBox CheckBox_Tutte{this};  // "Tutte le righe"
  TLabel Label_DaRiga{this};
  TEdit Edit_DaRiga{this};
  TLabel Label_ARiga{this};
  TEdit Edit_ARiga{this};

  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn1{&Panel1n};  // "&OK"
  TBitBtn BitBtn2{&Panel1n};  // "&Annulla"
  TCorniceDialogo Cornice;

  std::string Intestazione;  // the column's heading
  int CodiceArrotonda = 10;
  // Read at OK: the operation (1..7 as the radio buttons) and, for "Modifica", its sign and factor.
  int Operazione = 0;
  char Segno = '*';
  double Fattore = 1;

  void Prepara(bool numerica, const std::string& intestazione, const std::string& cella, int ultimaRiga);
  void AggiornaVisibilita();
  // Reads and checks the choice; false (after the message) when it cannot be applied.
  bool LeggiScelta();

  void OperazioneClick(TObject* Sender);
  void CheckBoxClick(TObject* Sender);
  void Edit_ArrotondaClick(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
  void BitBtn2Click(TObject* Sender);
};
