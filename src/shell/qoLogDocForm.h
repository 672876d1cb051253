#pragma once
// The document records viewer "Visualizzazione Record Documenti" (tests reach its controls
// through this header).
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

class TFormLogDoc : public TForm {
 public:
  TFormLogDoc();

  TPanel Panel1{this};  // choices, on top
  TRadioGroup RadioGroup_Tipo{&Panel1};   // " Documento da analizzare "
  TRadioGroup RadioGroup_Boll{&Panel1};   // " Bollettario "
  TRadioGroup RadioGroup_Rec{&Panel1};    // " Record "
  TLabel Label_Anno{&Panel1};             // "Anno"
  TSpinEdit SpinEdit_Anno{&Panel1};
  TCheckBox CheckBox_Max{&Panel1};        // "Vis. max rec."
  TSpinEdit SpinEdit_Max{&Panel1};
  TCheckBox CheckBox_Copia{&Panel1};      // "Vis. copia"
  TButton Button_Visualizza{&Panel1};     // "Visualizza"
  TLabel Label_Info{&Panel1};             // size and records of the file
  TLabel Label_NDoc{&Panel1};             // "Cerca in N. Doc."
  TEdit Edit_NDoc{&Panel1};
  TLabel Label_Tutto{&Panel1};            // "Cerca su tutto"
  TEdit Edit_Cerca1{&Panel1}, Edit_Cerca2{&Panel1};
  TButton Button_Cerca{&Panel1};
  TButton Button_Tutti{&Panel1};
  TPanel Panel2{this};
  TGradient JvGradient1{&Panel2};
  TBitBtn BitBtn_Stampa{&Panel2};  // "Stampa"
  TBitBtn BitBtn1{&Panel2};        // "Chiudi"
  TStringGrid StringGrid1_Vis{this};
  TStringGrid StringGrid2_Letto{this};  // hidden: the records as read

  TCorniceDialogo Cornice;
  std::string ColonneStampa;

  // Reads the chosen file (kind, series, record kind, year, copy) into the grids.
  void Visualizza();
  void Filtra();
  void MostraTutto();
  void LarghezzeColonne();

  void FormShow(TObject* Sender);
  void FormResize(TObject* Sender);
  void Button_VisualizzaClick(TObject* Sender);
  void Button_CercaClick(TObject* Sender);
  void Button_TuttiClick(TObject* Sender);
  void BitBtn_StampaClick(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
};
