#pragma once
// The paged print preview "Anteprima di stampa - " of a rich-text file (tests reach its controls
// through this header).
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ComCtrlsEx.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/RichPages.h"
#include "platform/ui/StdCtrls.h"

class TFormAnteprimaSt3 : public TForm {
 public:
  TFormAnteprimaSt3();

  TPanel Panel_Alto{this};
  TLabel Label_Visualizzare{&Panel_Alto};  // "Visualizzare: "
  TComboBox ComboBox_Scala{&Panel_Alto};   // "Altezza", "Larghezza", "Zoom", "Più pagine"
  TLabel Label_Zoom{&Panel_Alto};
  TEdit Edit_Zoom{&Panel_Alto};
  TUpDown UpDown_Zoom{&Panel_Alto};
  TLabel Label_Colonne{&Panel_Alto};
  TEdit Edit_Colonne{&Panel_Alto};
  TUpDown UpDown_Colonne{&Panel_Alto};
  TLabel Label_Righe{&Panel_Alto};
  TEdit Edit_Righe{&Panel_Alto};
  TUpDown UpDown_Righe{&Panel_Alto};
  TCheckBox CheckBox_Margini{&Panel_Alto};  // "Margini"
  TLabel Label_Pagine{&Panel_Alto};         // "Pag. %d"
  TButton Button_Imposta{&Panel_Alto};      // "Imposta"
  TButton Button_Stampa{&Panel_Alto};       // "&Stampa"
  TButton Button_Esci{&Panel_Alto};         // "&Esci"

  TPageControl PageControl1{this};
  TTabSheet TabSheet_Testo{&PageControl1};
  TTabSheet TabSheet_Anteprima{&PageControl1};
  TRichEdit Editor{&TabSheet_Testo};
  TScrollBox ScrollBox_Anteprima{&TabSheet_Anteprima};
  TPaintBox JvPreviewDoc1{&ScrollBox_Anteprima};

  TPrinterSetupDialog PrinterSetupDialog1{this};

  // The pages of the editor's text as the preview last built them.
  TRichPages Pagine;
  TRichPages::View Vista;

  // Loads a rich-text or text file into the editor (the error of the file layer when it cannot).
  void CaricaTestoAnteprima(const std::string& percorso);
  // The pages built again from the editor's text.
  void Ricostruisci();
  TPreviewScaleMode ModoScala() const;

  void ComboBox_ScalaChange(TObject*);
  void UpDownClick(TObject*, TUDBtnType);
  void CheckBox_MarginiClick(TObject*);
  void Button_ImpostaClick(TObject*);
  void Button_StampaClick(TObject*);
  void TabSheet_AnteprimaShow(TObject*);
  void TabSheet_TestoShow(TObject*);
  void JvPreviewDoc1Paint(TObject*);
  void FormClose(TObject*, TCloseAction&);

  TCorniceDialogo Cornice;

 private:
  void ImpostaMarginiAnteprima();
  void AggiornaStatoAnteprima();
  std::string percorso_;
};
