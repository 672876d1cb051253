#pragma once
// The criteria dialog of the detailed summary (tests reach its controls through this header).
#include "common/qoCornice.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormRpDettRic : public TForm {
 public:
  TFormRpDettRic();

  // One criterion: its box, text, "inizia", "contiene" and pick button.
  struct Criterio {
    TCheckBox* Attivo;
    TEdit* Testo;
    TCheckBox* Inizia;
    TCheckBox* Contiene;
    TButton* Scegli;
  };

  TCheckBox CheckBox_Codice{this};  // "Codice Articolo"
  TEdit Edit_Codice{this};
  TCheckBox CheckBox_CodIni{this};
  TCheckBox CheckBox_CodCont{this};
  TButton Button_Codice{this};
  TCheckBox CheckBox_Descr{this};  // "Descrizione"
  TEdit Edit_Descr{this};
  TCheckBox CheckBox_DescrIni{this};
  TCheckBox CheckBox_DescrCont{this};
  TButton Button_Descr{this};
  TCheckBox CheckBox_Dest{this};  // "Destinatario"
  TEdit Edit_Dest{this};
  TCheckBox CheckBox_DestIni{this};
  TCheckBox CheckBox_DestCont{this};
  TButton Button_Dest{this};
  TCheckBox CheckBox_Raggruppa{this};  // "Raggruppare le quantità degli articoli uguali"
  TRadioGroup RadioGroup_Importo{this};  // " Viusualizzare il dettaglio con importo ... "
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TBitBtn BitBtn_Ok{&Panel1};
  TBitBtn BitBtn_Annulla{&Panel1};
  TCorniceDialogo Cornice;

  Criterio Criteri(int i);  // 0 code, 1 description, 2 recipient
  void Mostra();            // each criterion's controls shown while it is ticked
  void CriterioClick(TObject* Sender);
  void Button_CodiceClick(TObject* Sender);
  void Button_DescrClick(TObject* Sender);
  void Button_DestClick(TObject* Sender);
};
