/*
 * Declares the dialog that edits the global ParametriDocumento record of one document kind and
 * series, together with the e-mail texts of that kind. The opener sets Tipo and Archivio, loads
 * the record and calls RiempiControlli. The handlers then keep visibility, captions and the grid
 * in step with the user's choices, and after "OK" CopiaControlli brings the controls back into the
 * record for saving. Importing, restoring the defaults and choosing a layout write into the record
 * while the window is still open.
 */
#pragma once
// The window "Parametri Documento" (tests reach its controls through this header).
#include <string>

#include "archive/qoParDoc.h"
#include "common/qoCornice.h"
#include "common/qoNoteAiuto.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Legami.h"
#include "platform/ui/StdCtrls.h"

// A pointer is all this header keeps, so the bare declaration is enough.
struct RecArchivio;

// Members are constructed in the order they are declared and receive the address of their parent,
// so a panel, page or group box must stand before the controls placed on it. Destruction runs the
// other way, children before parents.
class TFormSysFat : public TForm {
 public:
  // Builds the layout and connects the events, but loads no values: Tipo and Archivio must be set
  // and RiempiControlli called before the window is shown.
  TFormSysFat();

  TPanel Panel1n{this};  // the button bar
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn_Ok{&Panel1n};         // "OK"
  TBitBtn BitBtn_Annulla{&Panel1n};    // "Annulla"
  TBitBtn BitBtn_Help{&Panel1n};       // "Help"
  TBitBtn BitBtn_Importa{&Panel1n};    // "Importa"
  TBitBtn BitBtn_Ripristina{&Panel1n};  // "Ripristina"
  TCheckBox CheckBox_Aiuto{&Panel1n};  // shows the help-note panel
  TPanel Panel_Aiuto{this};            // the help-note panel at the bottom
  TRichEdit RichEdit_Aiuto{&Panel_Aiuto};

  TPageControl PageControl1{this};
  TTabSheet TabSheet_Vari{&PageControl1};
  TTabSheet TabSheet_Dati{&PageControl1};
  TTabSheet TabSheet_Iniz{&PageControl1};
  TTabSheet TabSheet_Stampa{&PageControl1};
  TTabSheet TabSheet_Email{&PageControl1};

  // ---- "Vari"
  TLabel Label1{&TabSheet_Vari};  // "Tipo documento"
  TEdit Edit1{&TabSheet_Vari};
  // Ticking it replaces the text of Edit1 with the name of the return document; unticking leaves
  // the name alone.
  TCheckBox CheckBox8_NcReso{&TabSheet_Vari};
  TCheckBox CheckBox1{&TabSheet_Vari};
  TCheckBox CheckBox2{&TabSheet_Vari};
  TCheckBox CheckBox15{&TabSheet_Vari};
  TCheckBox CheckBox20{&TabSheet_Vari};
  TCheckBox CheckBox9{&TabSheet_Vari};
  TCheckBox CheckBox3{&TabSheet_Vari};
  TRadioGroup RadioGroup9{&TabSheet_Vari};
  TCheckBox CheckBox10{&TabSheet_Vari};
  TLabel Label10{&TabSheet_Vari};
  TEdit Edit10{&TabSheet_Vari};
  TLabel Label11{&TabSheet_Vari};  // "Contributi %"
  TEdit Edit11{&TabSheet_Vari};
  TLabel Label12{&TabSheet_Vari};
  TEdit Edit12{&TabSheet_Vari};
  TCheckBox CheckBox21{&TabSheet_Vari};
  TLabel Label51{&TabSheet_Vari};  // "Scadenzario"
  TSpinEdit SpinEdit5{&TabSheet_Vari};
  // Description of the schedule whose number is in SpinEdit5, refreshed while it is visible.
  TLabel Label82{&TabSheet_Vari};
  // Its index also decides two neighbours: 1 hides CheckBox5 and 2 shows SpinEdit2.
  TRadioGroup RadioGroup4{&TabSheet_Vari};
  TSpinEdit SpinEdit2{&TabSheet_Vari};
  TCheckBox CheckBox5{&TabSheet_Vari};
  TRadioGroup RadioGroup7{&TabSheet_Vari};
  TCheckBox CheckBox18{&TabSheet_Vari};
  // Shown for kinds 1 and 5 in the place where the other kinds have their transfer options.
  TGroupBox GroupBox_bolli{&TabSheet_Vari};
  TCheckBox CheckBox_bolli{&GroupBox_bolli};
  TPanel Panel_bolli{&GroupBox_bolli};
  TLabel Label21{&Panel_bolli};
  TEdit Edit21{&Panel_bolli};
  TLabel Label22{&Panel_bolli};
  TEdit Edit22{&Panel_bolli};
  TLabel Label23{&Panel_bolli};
  TLabel Label24{&Panel_bolli};
  TLabel Label25{&Panel_bolli};
  TEdit Edit23{&Panel_bolli};
  TGroupBox GroupBox_aut{&TabSheet_Vari};  // " Automatismi "
  TCheckBox CheckBox11{&GroupBox_aut};
  TLabel Label13{&GroupBox_aut};
  TEdit Edit13{&GroupBox_aut};
  TLabel Label14{&GroupBox_aut};
  TLabel Label15{&GroupBox_aut};
  TLabel Label19{&GroupBox_aut};
  TEdit Edit14{&GroupBox_aut};
  TCheckBox CheckBox12{&GroupBox_aut};
  TLabel Label16{&GroupBox_aut};
  TLabel Label17{&GroupBox_aut};
  TEdit Edit15{&GroupBox_aut};
  TLabel Label20{&GroupBox_aut};

  // ---- "Dati"
  TStringGrid StringGrid1{&TabSheet_Dati};
  TPanel Panel_Dati{&TabSheet_Dati};
  TLabel Label_Avvisa{&Panel_Dati};  // "Avvisare se vuoto:"
  // The two buttons are a view of column 4 of the grid's current row, where "S" means yes and an
  // empty cell no.
  TRadioButton RadioButton_Si{&Panel_Dati};
  TRadioButton RadioButton_No{&Panel_Dati};
  TBitBtn BitBtn_Campi{&Panel_Dati};
  TBitBtn BitBtn_Risposte{&Panel_Dati};
  TBitBtn BitBtn_Tabella{&Panel_Dati};

  // ---- "Inizializzare"
  TLabel Label2{&TabSheet_Iniz};
  TEdit Edit2{&TabSheet_Iniz};
  TLabel Label3{&TabSheet_Iniz};
  TEdit Edit3{&TabSheet_Iniz};
  TLabel Label4{&TabSheet_Iniz};
  TEdit Edit4{&TabSheet_Iniz};
  TLabel Label5{&TabSheet_Iniz};
  TEdit Edit5{&TabSheet_Iniz};
  TLabel Label6{&TabSheet_Iniz};
  TEdit Edit6{&TabSheet_Iniz};
  TLabel Label7{&TabSheet_Iniz};
  TEdit Edit7{&TabSheet_Iniz};
  TRadioGroup RadioGroup_SpV{&TabSheet_Iniz};
  TRadioGroup RadioGroup1{&TabSheet_Iniz};
  // Index 0 to 2 stands for 2 to 4 quantity groups.
  TRadioGroup RadioGroup8{&TabSheet_Iniz};
  TLabel Label_Sconti{&TabSheet_Iniz};  // "Sconti per quantità"
  // Each element needs its parent at construction, hence the four written initialisers.
  TLabel Label_Gruppo[4] = {TLabel{&TabSheet_Iniz}, TLabel{&TabSheet_Iniz}, TLabel{&TabSheet_Iniz},
                            TLabel{&TabSheet_Iniz}};
  // Edit17 to Edit20 are the discounts of quantity groups 1 to 4; as many are shown as RadioGroup8
  // asks for.
  TEdit Edit17{&TabSheet_Iniz};
  TEdit Edit18{&TabSheet_Iniz};
  TEdit Edit19{&TabSheet_Iniz};
  TEdit Edit20{&TabSheet_Iniz};
  TRadioGroup RadioGroup3{&TabSheet_Iniz};
  TRadioGroup RadioGroup2{&TabSheet_Iniz};
  // Drawn over RadioGroup2, so its place is worked out again whenever the items of that group are
  // filled.
  TCheckBox CheckBox_dig{&TabSheet_Iniz};
  TCheckBox CheckBox_RigDet{&TabSheet_Iniz};
  TCheckBox CheckBox_gmz{&TabSheet_Iniz};
  TCheckBox CheckBox_ltt{&TabSheet_Iniz};
  TEdit Edit_ltt{&TabSheet_Iniz};
  TLabel Label3_Mm{&TabSheet_Iniz};  // "Mag."
  TRadioGroup RadioGroup5{&TabSheet_Iniz};
  TRadioGroup RadioGroup6{&TabSheet_Iniz};
  TCheckBox CheckBox13{&TabSheet_Iniz};

  // ---- "Stampa"
  TRadioButton RadioButton_Modulo[6] = {
      TRadioButton{&TabSheet_Stampa}, TRadioButton{&TabSheet_Stampa}, TRadioButton{&TabSheet_Stampa},
      TRadioButton{&TabSheet_Stampa}, TRadioButton{&TabSheet_Stampa}, TRadioButton{&TabSheet_Stampa}};
  // The six slot edits are reached by number through EditModulo.
  TEdit Edit_1{&TabSheet_Stampa};
  TEdit Edit_2{&TabSheet_Stampa};
  TEdit Edit_3{&TabSheet_Stampa};
  TEdit Edit_4{&TabSheet_Stampa};
  TEdit Edit_5{&TabSheet_Stampa};
  TEdit Edit_6{&TabSheet_Stampa};
  TBitBtn BitBtn_Sfoglia{&TabSheet_Stampa};
  TCheckBox CheckBox14{&TabSheet_Stampa};  // "con anteprima"
  TBitBtn BitBtn_Modifica{&TabSheet_Stampa};
  TLabel Label_Copie{&TabSheet_Stampa};
  TSpinEdit SpinEdit1{&TabSheet_Stampa};
  TCheckBox CheckBox17{&TabSheet_Stampa};
  TCheckBox CheckBox16{&TabSheet_Stampa};
  TCheckBox CheckBox_St6{&TabSheet_Stampa};
  TCheckBox CheckBox_1Dif2Imm{&TabSheet_Stampa};
  TRadioGroup RadioGroup_Pdf{&TabSheet_Stampa};
  TLabel Label9{&TabSheet_Stampa};
  TCheckBox CheckBox3_ec{&TabSheet_Stampa};
  TCheckBox CheckBox4_mag{&TabSheet_Stampa};
  TCheckBox CheckBox6_sc{&TabSheet_Stampa};
  TCheckBox CheckBox7_pn{&TabSheet_Stampa};
  TLabel Label_scf{&TabSheet_Stampa};  // "Scadenzario fornitori"
  TSpinEdit SpinEdit1_scf{&TabSheet_Stampa};
  TLabel Label2_scf{&TabSheet_Stampa};

  // ---- "Email": subject and copies above, the body filling the rest, its buttons on the right
  TPanel Panel_EmailTesta{&TabSheet_Email};
  TLabel Label_Oggetto{&Panel_EmailTesta};  // "Oggetto :"
  TEdit Edit_Oggetto{&Panel_EmailTesta};
  TBitBtn BitBtn_Oggetti{&Panel_EmailTesta};
  TCheckBox CheckBox_Cc{&Panel_EmailTesta};
  TEdit Edit_Cc{&Panel_EmailTesta};
  TCheckBox CheckBox_Ccn{&Panel_EmailTesta};
  TEdit Edit_Ccn{&Panel_EmailTesta};
  TPanel Panel_EmailBottoni{&TabSheet_Email};
  TBitBtn BitBtn_Leggi{&Panel_EmailBottoni};
  TBitBtn BitBtn_Salva{&Panel_EmailBottoni};
  TRichEdit RichEdit1{&TabSheet_Email};

  TNoteAiuto NoteAiuto;
  TCorniceDialogo Cornice;

  // State of one opening.
  int Tipo = 1;
  RecArchivio* Archivio = nullptr;  // clients for sales kinds, suppliers for purchase kinds
  // Set by "OK" alone. The opener copies and saves the controls when it is true, so closing in
  // another way drops the edits.
  bool Confermato = false;
  std::string PaginaAiuto;          // help page of the page shown (the "Email" page keeps it)

  // Gives nullptr for a number outside the slots.
  TEdit* EditModulo(int n);  // slot 1 to 6
  // Falls back to 1 when no button is checked, so the result can go straight to EditModulo.
  int ModuloSelezionato() const;  // 1 to 6
  // From the record to the controls. It can run again in an open window, and then replaces what
  // was typed in the bound controls and the grid.
  void RiempiControlli();
  // From the controls to the record, cutting texts to their field lengths; it saves nothing
  // itself.
  void CopiaControlli();
  // The table that binds the controls to the document parameters.
  static const LegameControllo<TFormSysFat, RecParametriDocumento>* Legami(size_t& n);
  // Set by the copy when a number edit cannot be read.
  mutable bool NumeriErrati = false;
  // Works out what is shown from Tipo and the current choices, so it can be called after any
  // change.
  void AggiornaVisibilita();
  // Highlights the chosen slot and loads the data captions of its layout.
  void SelezionaModulo();
  void AggiornaGruppiSconto();
  // Skips hidden labels, so visibility has to be settled first.
  void AggiornaScadenzari();
  void AggiornaRigaDati();
  void ImpostaColonne();
  // Lets the user type in the grid only while an answer or field column is current.
  void ColonnaEditabile(int col);
  void RiempiGriglia();
  void RiempiDidascalie();
  // Depends on PaginaAiuto for pages without help of their own.
  std::string PaginaGuida(const TTabSheet* pagina) const;

  void FormShow(TObject* Sender);
  void FormResize(TObject* Sender);
  void PageControl1Change(TObject* Sender);
  void BitBtn_OkClick(TObject* Sender);
  void BitBtn_HelpClick(TObject* Sender);
  void BitBtn_ImportaClick(TObject* Sender);
  void BitBtn_RipristinaClick(TObject* Sender);
  void BitBtn_SfogliaClick(TObject* Sender);
  void BitBtn_ModificaClick(TObject* Sender);
  void RadioButton_ModuloClick(TObject* Sender);
  void Edit_ModuloClick(TObject* Sender);
  void StringGrid1Click(TObject* Sender);
  void StringGrid1DblClick(TObject* Sender);
  void StringGrid1SelectCell(TObject* Sender, int ACol, int ARow, bool& CanSelect);
  void RadioButton_SiClick(TObject* Sender);
  void RadioButton_NoClick(TObject* Sender);
  void BitBtn_CampiClick(TObject* Sender);
  void BitBtn_RisposteClick(TObject* Sender);
  void BitBtn_TabellaClick(TObject* Sender);
  void Label3_MmClick(TObject* Sender);
  void CheckBox8_NcResoClick(TObject* Sender);
  void VisibilitaClick(TObject* Sender);
  void RadioGroup8Click(TObject* Sender);
  void SpinEdit5Change(TObject* Sender);
  void BitBtn_OggettiClick(TObject* Sender);
  void BitBtn_LeggiClick(TObject* Sender);
  void BitBtn_SalvaClick(TObject* Sender);
  // Typing a copy address ticks its box, so that the address is not left switched off.
  void Edit_CcKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void Edit_CcnKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  // Shared by the number edits; the edit that sent the event decides the number format.
  void NumeroExit(TObject* Sender);
};
