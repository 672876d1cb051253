#pragma once
// The window "Elenco ricercato" (tests reach its controls through this header).
#include <array>
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormCatMulti : public TForm {
 public:
  TFormCatMulti();

  TPageControl PageControl1{this};
  TTabSheet TabSheet_Vis{&PageControl1};  // "Visualizza"
  TPanel Panel_Pagina{&TabSheet_Vis};     // holds the page picture
  TImage Image1{&Panel_Pagina};
  TLabel FontVis{&TabSheet_Vis};          // hidden: its font is the catalogue's
  TPanel Panel1n{&TabSheet_Vis};
  TGradient JvGradient1{&Panel1n};
  TButton Button_Prec{&Panel1n};   // "Pagina precedente"
  TButton Button_Succ{&Panel1n};   // "Pagina successiva"
  TLabel Label_Contatore{&Panel1n};
  TButton Button_Personalizza{&Panel1n};  // "Personalizza"
  TButton Button_Stampa{&Panel1n};        // "Stampa"
  TBitBtn BitBtn_Chiudi{&Panel1n};        // "Chiudi"

  TTabSheet TabSheet_Par{&PageControl1};  // "Parametri"
  TLabel Label_Titolo{&TabSheet_Par};     // "P a r a m e t r i    R i c e r c a    R a p i d a"
  TGroupBox GroupBox_Vis{&TabSheet_Par};  // " Nella Visualizzazione "
  TCheckBox CheckBox_CodArtV{&GroupBox_Vis};
  TCheckBox CheckBox_CodBarV{&GroupBox_Vis};
  TCheckBox CheckBox_DescrV{&GroupBox_Vis};
  TCheckBox CheckBox_Prezzo1V{&GroupBox_Vis};
  TCheckBox CheckBox_Prezzo2V{&GroupBox_Vis};
  TLabel Label_ColV{&GroupBox_Vis};  // "Colonne"
  TSpinEdit SpinEdit_ColV{&GroupBox_Vis};
  TLabel Label_RigV{&GroupBox_Vis};  // "Righe"
  TSpinEdit SpinEdit_RigV{&GroupBox_Vis};
  TLabel Label_DimV{&GroupBox_Vis};  // "Dim. Carattere"
  TSpinEdit SpinEdit_DimV{&GroupBox_Vis};
  TGroupBox GroupBox_St{&TabSheet_Par};  // " Nella Stampa "
  TCheckBox CheckBox_CodArtS{&GroupBox_St};
  TCheckBox CheckBox_CodBarS{&GroupBox_St};
  TCheckBox CheckBox_DescrS{&GroupBox_St};
  TCheckBox CheckBox_Prezzo1S{&GroupBox_St};
  TCheckBox CheckBox_Prezzo2S{&GroupBox_St};
  TLabel Label_ColS{&GroupBox_St};  // "Colonne"
  TSpinEdit SpinEdit_ColS{&GroupBox_St};
  TLabel Label_DimS{&GroupBox_St};  // "Dim. Carattere"
  TSpinEdit SpinEdit_DimS{&GroupBox_St};
  TButton Button_SalvaConf{&TabSheet_Par};  // "Salva Configurazione"
  TButton Button_Ok{&TabSheet_Par};         // "OK"
  TButton Button_LeggiConf{&TabSheet_Par};  // "Leggi Configurazione"

  TPrintDialog PrintDialog1{this};

  std::array<bool, 5> CaselleVista() const;
  std::array<bool, 5> CaselleStampa() const;
  void CaricaParametriCatalogo(const std::string& nome);
  bool SalvaParametriCatalogo(const std::string& nome);
  void MostraPaginaCatalogo();

  void FormActivate(TObject* Sender);
  void FormResize(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void TabSheet_VisShow(TObject* Sender);
  void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Button_PrecClick(TObject* Sender);
  void Button_SuccClick(TObject* Sender);
  void Button_PersonalizzaClick(TObject* Sender);
  void Button_StampaClick(TObject* Sender);
  void Button_OkClick(TObject* Sender);
  void Button_LeggiConfClick(TObject* Sender);

  TCorniceDialogo Cornice;
};
