#pragma once
// The window "Parametri Archivio" (tests reach its controls through this header).
#include <array>
#include <string>

#include "archive/qoglArch.h"
#include "common/qoCornice.h"
#include "common/qoNoteAiuto.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Legami.h"
#include "platform/ui/StdCtrls.h"

class TFormSysArc : public TForm {
 public:
  TFormSysArc();

  // ---- outside the pages
  TPanel Panel1n{this};  // the button bar
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn_Ok{&Panel1n};
  TBitBtn Button_def2{&Panel1n};  // "Ripristina"
  TBitBtn BitBtn_Help{&Panel1n};
  TBitBtn BitBtn_Annulla{&Panel1n};
  TCheckBox CheckBox27{&Panel1n};  // shows the help-note panel
  TPanel Panel_Aiuto{this};
  TPanel Panel_AiutoSx{&Panel_Aiuto};
  TLabel Label_Help{&Panel_AiutoSx};  // "Help"
  TButton Button_Ingr{&Panel_AiutoSx};  // the note enlarged
  TRichEdit RichEdit1{&Panel_Aiuto};

  TPageControl PageControl1{this};
  TTabSheet TabSheet1{&PageControl1};  // "Inserimento"
  TTabSheet TabSheet2{&PageControl1};  // "Parametri"
  TTabSheet TabSheet3{&PageControl1};  // "Vari"

  // ---- "Inserimento"
  TCheckBox CheckBox1{&TabSheet1}, CheckBox2{&TabSheet1};
  TLabel Label1{&TabSheet1};
  TComboBox ComboBox1{&TabSheet1};
  TCheckBox CheckBox3{&TabSheet1};
  TLabel Label2{&TabSheet1};
  TComboBox ComboBox2{&TabSheet1};
  TLabel Label3{&TabSheet1};
  TSpinEdit SpinEdit1{&TabSheet1};
  TCheckBox CheckBox9{&TabSheet1};
  TLabel Label7{&TabSheet1};
  TComboBox ComboBox5{&TabSheet1};
  TLabel Label8{&TabSheet1};
  TEdit Edit1{&TabSheet1};
  TCheckBox CheckBox4{&TabSheet1}, CheckBox5{&TabSheet1}, CheckBox6{&TabSheet1};
  TLabel Label11{&TabSheet1};
  TSpinEdit SpinEdit4{&TabSheet1};
  TLabel Label12{&TabSheet1};
  TSpinEdit SpinEdit5{&TabSheet1};
  TLabel Label13{&TabSheet1};
  TSpinEdit SpinEdit6{&TabSheet1};
  TLabel Label16{&TabSheet1};
  TSpinEdit SpinEdit7{&TabSheet1};

  // ---- "Parametri"
  TRadioGroup RadioGroup1{&TabSheet2};  // sorting
  TLabel Label4{&TabSheet2};
  TComboBox ComboBox3{&TabSheet2};
  TLabel Label5{&TabSheet2};
  TComboBox ComboBox4{&TabSheet2};
  TCheckBox CheckBox7{&TabSheet2};
  TRadioGroup RadioGroup2{&TabSheet2};  // note alerts
  TCheckBox CheckBox_pg{&TabSheet2};
  TGroupBox GroupBox_pg{&TabSheet2};  // " Nome delle schede aggiuntive "
  std::array<TEdit, 5> Edit_pg;
  std::array<TCheckBox, 5> CheckBox_pgN;  // CheckBox_pg1 to CheckBox_pg5

  // ---- "Vari"
  TGroupBox GroupBox_Ric{&TabSheet3};  // " Ricerca "
  TCheckBox CheckBox8{&GroupBox_Ric};
  TLabel Label6{&GroupBox_Ric};
  TSpinEdit SpinEdit2{&GroupBox_Ric};
  TCheckBox CheckBox_RicA1{&GroupBox_Ric};
  TCheckBox CheckBox10{&GroupBox_Ric};  // "Ricerca Rapida"
  TLabel Label17{&GroupBox_Ric};
  TEdit Edit5{&GroupBox_Ric};
  TButton JvXPButton1{&GroupBox_Ric};
  TCheckBox CheckBox12{&GroupBox_Ric};
  TGroupBox GroupBox_Et{&TabSheet3};  // " Etichette "
  TLabel StaticText1{&GroupBox_Et};   // the label layout, read only
  TButton Button1{&GroupBox_Et};      // "Modifica"
  TButton Button2{&TabSheet3};        // "Modifica Moduli"
  TButton Button3{&TabSheet3};        // "Modelli Lettere"
  TCheckBox CheckBox_Scad{&TabSheet3};
  TLabel Label10{&TabSheet3};
  TSpinEdit SpinEdit3{&TabSheet3};
  TCheckBox CheckBox11{&TabSheet3}, CheckBox_Colr{&TabSheet3}, CheckBox_VsCm{&TabSheet3};
  TCheckBox CheckBox_cart{&TabSheet3}, CheckBox_Email{&TabSheet3};
  TGroupBox GroupBox_Arc{&TabSheet3};  // " Archivio "
  TLabel Label9{&GroupBox_Arc};
  TEdit Edit2{&GroupBox_Arc};
  TEdit Edit3{&GroupBox_Arc};  // the file name, read only
  TLabel Label15{&GroupBox_Arc};
  TEdit Edit4{&GroupBox_Arc};
  TGroupBox GroupBox_Tipo{&TabSheet3};  // " Archivio di tipo ... "
  TRadioButton RadioButton1{&GroupBox_Tipo};  // "Articoli"
  TRadioButton RadioButton2{&GroupBox_Tipo};  // "Clienti/Fornitori"
  TButton Button4{&TabSheet2};                // "Default" page names

  TCorniceDialogo Cornice;
  TNoteAiuto NoteAiuto;
  RecArchivio* Archivio = nullptr;
  bool Confermato = false;
  bool Riempimento = false;  // the controls are being set: their clicks change nothing
  mutable bool NumeroErrato = false;  // a number typed did not read while copying back
  std::string PaginaGuida;

  // Fills the five field lists with the archive's fields.
  void RiempiListeCampi();
  // Every control from the options (Archivio->DAT), then the visibility rules.
  void RiempiControlli();
  // Every control back into the options; an unreadable number is reported once.
  void CopiaControlli();
  // The table that binds the controls to the options (the tests walk it).
  static const LegameControllo<TFormSysArc, REC_DATILOC>* Legami(size_t& n);
  void AggiornaVisibilita();
  bool TipoArticoli() const { return RadioButton1.Checked; }
  // The help page of a page (its Tag's hundreds).
  void ScegliPaginaGuida(const TTabSheet* pagina);

  void PaginaShow(TObject* Sender);
  void VisibilitaClick(TObject* Sender);
  void BitBtn_OkClick(TObject* Sender);
  void BitBtn_HelpClick(TObject* Sender);
  void Button_def2Click(TObject* Sender);
  void Button_IngrClick(TObject* Sender);
  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);
  void Button3Click(TObject* Sender);
  void Button4Click(TObject* Sender);
  void JvXPButton1Click(TObject* Sender);
};

// The item of a field list for field n: its number (a leading zero below 10), two blanks, its name.
std::string VoceListaCampo(const RecArchivio* archivio, int n);
