/*
 * Lays out one settings window as a single form class whose controls are public members grouped
 * page by page, followed by the state of one opening and the methods that work on both. Values
 * travel in two directions: RiempiControlli brings the settings into the controls and
 * CopiaControlli takes them back. In between, the click handlers change only what the form holds
 * or shows, with the Aggiorna methods keeping dependent controls in step. Rows of like controls
 * are kept in parallel arrays, where one index stands for the same row in each array.
 */
#pragma once
// The window "Dati di Sistema" (tests reach its controls through this header).
#include <array>
#include <string>

#include "archive/qoParSys.h"
#include "archive/qoglPnot.h"
#include "common/qoCornice.h"
#include "common/qoNoteAiuto.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Legami.h"
#include "platform/ui/StdCtrls.h"

// Rows of the page "Arrotondamenti".
inline constexpr int kRigheArrotondamento = 11;

// The controls are members held by value, built in the order written here and destroyed in
// reverse. A control that takes the address of its parent must therefore stay below that parent,
// or it would be handed an object not yet built. The reference members further down also rule out
// assigning one form to another.
class TFormDatSys : public TForm {
 public:
  // Takes no arguments, so the choice of pages has to reach the form afterwards, through
  // SoloMultiutenza and PagineComplete, before the pages are shown.
  TFormDatSys();

  // ---- outside the pages
  TPanel Panel1n{this};  // the button bar
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn_Ok{&Panel1n};          // "OK"
  TBitBtn BitBtn_Ripristina{&Panel1n};  // "Ripristina"
  TBitBtn BitBtn_Help{&Panel1n};        // "Help"
  TBitBtn BitBtn_Annulla{&Panel1n};     // "Annulla"
  TCheckBox CheckBox_AttPar{&Panel1n};  // "Modifica"
  TCheckBox CheckBox_Aiuto{&Panel1n};   // shows the help-note panel
  TPanel Panel_Origine{this};
  TLabel Label_Origine{&Panel_Origine};  // "Origine :   " + the program folder
  TPanel Panel_Aiuto{this};
  TRichEdit RichEdit_Aiuto{&Panel_Aiuto};

  // PaginaGuida knows a page by its index alone, so adding or moving a page means checking that
  // its help page still matches.
  TPageControl PageControl1{this};
  TTabSheet TabSheet_Pred{&PageControl1};   // "Predefiniti"
  TTabSheet TabSheet_Arr{&PageControl1};    // "Arrotondamenti"
  TTabSheet TabSheet_Vari{&PageControl1};   // "Vari"
  TTabSheet TabSheet_Multi{&PageControl1};  // "Multiutenza"
  TTabSheet TabSheet_Salva{&PageControl1};  // "Salvataggi"
  TTabSheet TabSheet_Int{&PageControl1};    // "Intestatario"
  TTabSheet TabSheet_Pnot{&PageControl1};   // " P.Nota "
  TTabSheet TabSheet_StF{&PageControl1};    // "St. Fiscale"
  TTabSheet TabSheet_Pers{&PageControl1};   // "Personalizza"
  TTabSheet TabSheet_Menu{&PageControl1};   // "  Menu  "

  // ---- "Predefiniti"
  TCheckBox CheckBox1{&TabSheet_Pred}, CheckBox2{&TabSheet_Pred}, CheckBox4{&TabSheet_Pred},
      CheckBox5{&TabSheet_Pred}, CheckBox7{&TabSheet_Pred}, CheckBox8{&TabSheet_Pred}, CheckBox9{&TabSheet_Pred},
      CheckBox6{&TabSheet_Pred};
  TRadioGroup RadioGroup3{&TabSheet_Pred};
  TCheckBox CheckBox26{&TabSheet_Pred}, CheckBox31{&TabSheet_Pred}, CheckBox_prod{&TabSheet_Pred},
      CheckBox_ImpEs{&TabSheet_Pred}, CheckBox30{&TabSheet_Pred}, CheckBox_sec{&TabSheet_Pred},
      CheckBox_RiBa{&TabSheet_Pred};
  TGroupBox GroupBox_Segnala{&TabSheet_Pred};  // "Segnalare con un messaggio ..."
  TCheckBox CheckBox_ScDiff{&GroupBox_Segnala}, CheckBox24{&GroupBox_Segnala}, CheckBox11{&GroupBox_Segnala};
  TGroupBox GroupBox_Gestire{&TabSheet_Pred};  // "Gestire:"
  TCheckBox CheckBox_TabPrz{&GroupBox_Gestire}, CheckBox_TabUnc{&GroupBox_Gestire}, CheckBox28{&GroupBox_Gestire},
      CheckBox_file{&GroupBox_Gestire}, CheckBox_db{&GroupBox_Gestire}, CheckBox_db_dupl{&GroupBox_Gestire},
      CheckBox_omg{&GroupBox_Gestire}, CheckBox_Exp{&GroupBox_Gestire}, CheckBox3{&GroupBox_Gestire},
      CheckBox_Qimp{&GroupBox_Gestire};

  // ---- "Arrotondamenti": caption, description and button of each format code
  std::array<TLabel, kRigheArrotondamento> LabelArr;
  // Index i is the same row in LabelArr, EditArr, BitBtnArr and CodiciArr, with valid values 0 to
  // 10. The array elements are built without a parent, unlike the controls around them, so they
  // have to be attached separately.
  std::array<TEdit, kRigheArrotondamento> EditArr;
  std::array<TButton, kRigheArrotondamento> BitBtnArr;
  TCheckBox CheckBox32{&TabSheet_Arr};

  // ---- "Vari"
  TRadioGroup RadioGroup1{&TabSheet_Vari};
  TLabel Label_Iva{&TabSheet_Vari};
  TSpinEdit SpinEdit1{&TabSheet_Vari};
  TLabel Label_MaxFor{&TabSheet_Vari};
  TSpinEdit SpinEdit2{&TabSheet_Vari};
  TLabel Label_Aumento{&TabSheet_Vari};
  TEdit Edit26{&TabSheet_Vari};
  TRadioGroup RadioGroup4{&TabSheet_Vari};
  TLabel Label_Carattere{&TabSheet_Vari};
  TSpinEdit SpinEdit9{&TabSheet_Vari};
  TLabel Label_Ragg1{&TabSheet_Vari};
  TSpinEdit SpinEdit11{&TabSheet_Vari};
  TLabel Label_Ragg2{&TabSheet_Vari};
  TCheckBox CheckBox_Promz{&TabSheet_Vari}, CheckBox_VsPdf{&TabSheet_Vari}, CheckBox33{&TabSheet_Vari},
      CheckBox_Lcf{&TabSheet_Vari}, CheckBox21{&TabSheet_Vari};

  // ---- "Multiutenza"
  TLabel Label_SoloMulti{&TabSheet_Multi};  // "Utilizzabili solo nella versione multiutente"
  TLabel Label_DirServer{&TabSheet_Multi};
  TEdit Edit_DirServer{&TabSheet_Multi};
  TButton BitBtn_SelServer{&TabSheet_Multi};  // "Seleziona"
  TButton BitBtn_DefServer{&TabSheet_Multi};  // default ".Archivi"
  TLabel Label_Codice{&TabSheet_Multi};
  TSpinEdit SpinEdit4{&TabSheet_Multi};
  TLabel Label_Univoco{&TabSheet_Multi};
  TLabel Label_Nome{&TabSheet_Multi};
  TEdit Edit10{&TabSheet_Multi};
  TCheckBox CheckBox25{&TabSheet_Multi};
  TLabel Label_Ogni{&TabSheet_Multi};
  TSpinEdit SpinEdit10{&TabSheet_Multi};
  TLabel Label_Giorni{&TabSheet_Multi};
  TCheckBox CheckBox_AltreDir{&TabSheet_Multi};
  // Holds the controls of the three folders that normally follow the data folder. Keeping them
  // under one parent lets the group be shown or hidden in a single step.
  TPanel Panel_AltreDir{&TabSheet_Multi};
  TLabel Label_DirPnot{&Panel_AltreDir};
  TEdit Edit_DirPnot{&Panel_AltreDir};
  TButton BitBtn_ServPnot{&Panel_AltreDir};
  TButton BitBtn_SelPnot{&Panel_AltreDir};
  TLabel Label_DirPdf{&Panel_AltreDir};
  TEdit Edit_DirPdf{&Panel_AltreDir};
  TButton BitBtn_ServPdf{&Panel_AltreDir};
  TButton BitBtn_SelPdf{&Panel_AltreDir};
  TLabel Label_DirStPdf{&Panel_AltreDir};
  TEdit Edit_DirStPdf{&Panel_AltreDir};
  TButton BitBtn_ServStPdf{&Panel_AltreDir};
  TButton BitBtn_SelStPdf{&Panel_AltreDir};
  TCheckBox CheckBox_cart{&TabSheet_Multi};
  TLabel Label_Utenti{&TabSheet_Multi};  // "Utenti collegati:"
  // The network installation, in force from the next start.
  TCheckBox CheckBox_Rete{&TabSheet_Multi};
  TLabel Label_NumPost{&TabSheet_Multi};
  TSpinEdit SpinEdit_NumPost{&TabSheet_Multi};
  TLabel Label_NotaRete{&TabSheet_Multi};

  // ---- "Salvataggi"
  TLabel Label_Salva{&TabSheet_Salva};
  TCheckBox CheckBox12{&TabSheet_Salva};
  TGroupBox GroupBox_Salvare{&TabSheet_Salva};  // " Salvare "
  TCheckBox CheckBox18{&GroupBox_Salvare}, CheckBox19{&GroupBox_Salvare}, CheckBox20{&GroupBox_Salvare};
  TLabel Label_Alle{&GroupBox_Salvare};
  TSpinEdit SpinEdit3{&GroupBox_Salvare};
  TLabel Label_Minuti{&GroupBox_Salvare};
  TSpinEdit SpinEdit5{&GroupBox_Salvare};
  TCheckBox CheckBox13{&GroupBox_Salvare}, CheckBox14{&GroupBox_Salvare}, CheckBox_Ft{&GroupBox_Salvare};
  TGroupBox GroupBox_Cartelle{&TabSheet_Salva};  // " Attiva / Disattiva cartelle di salvataggio "
  TLabel Label_OgniQuanti{&GroupBox_Cartelle};     // "ogni quanti giorni salvare"
  // The seven arrays describe three backup folders, one per index. Index 1, for example, joins
  // CheckBox16, Edit12, SpinEdit7 and the second element of the button, label and date arrays. A
  // fourth folder would need every array enlarged together.
  std::array<TCheckBox, 3> CheckBoxCart;  // CheckBox15, CheckBox16, CheckBox17
  std::array<TEdit, 3> EditCart;          // Edit11, Edit12, Edit13
  std::array<TButton, 3> BitBtnSelCart;   // "Seleziona"
  std::array<TButton, 3> BitBtnDefCart;   // the default folder
  std::array<TSpinEdit, 3> SpinEditCart;  // SpinEdit6, SpinEdit7, SpinEdit8
  std::array<TLabel, 3> LabelUltimo;      // "Ultimo salvataggio"
  std::array<TDateTimePicker, 3> DateUltimo;
  TCheckBox CheckBox_mm{&GroupBox_Cartelle};
  // These three references are second names for array elements, not further controls: a change
  // through CheckBox15 is a change to CheckBoxCart[0]. They must stay below the array they bind
  // to.
  TCheckBox& CheckBox15 = CheckBoxCart[0];
  TCheckBox& CheckBox16 = CheckBoxCart[1];
  TCheckBox& CheckBox17 = CheckBoxCart[2];

  // ---- "Intestatario"
  TGroupBox GroupBox_Intest{&TabSheet_Int};
  std::array<TLabel, 8> LabelIntest;
  // The numbering skips 17, so index and number do not run in step: index 1 is Edit16, index 2 is
  // Edit18 and index 7 is Edit23.
  std::array<TEdit, 8> EditIntest;  // Edit15, Edit16, Edit18 to Edit23

  // ---- " P.Nota "
  TLabel Label_NumPN{&TabSheet_Pnot};
  TEdit Edit14{&TabSheet_Pnot};
  TButton BitBtn_NumPN{&TabSheet_Pnot};
  TCheckBox CheckBox22{&TabSheet_Pnot};
  TGroupBox GroupBox_Incassi{&TabSheet_Pnot};
  TLabel Label_ContoInc{&GroupBox_Incassi};
  TComboBox ComboBox1{&GroupBox_Incassi};
  TLabel Label_Inc{&GroupBox_Incassi};
  TEdit EditPnInc{&GroupBox_Incassi};
  TLabel Label_DesInc{&GroupBox_Incassi};
  TButton BitBtn_CodInc{&GroupBox_Incassi};
  TLabel Label_Pag{&GroupBox_Incassi};
  TEdit EditPnPag{&GroupBox_Incassi};
  TLabel Label_DesPag{&GroupBox_Incassi};
  TButton BitBtn_CodPag{&GroupBox_Incassi};
  TCheckBox CheckBox_iva{&TabSheet_Pnot};
  TGroupBox GroupBox_Iva{&TabSheet_Pnot};
  TLabel Label_ContoIva{&GroupBox_Iva};
  TComboBox ComboBox_IVA{&GroupBox_Iva};
  TLabel Label_IvaAcq{&GroupBox_Iva};
  TEdit Edit_IVAacq{&GroupBox_Iva};
  TLabel Label_DesIvaAcq{&GroupBox_Iva};
  TButton BitBtn_CodIvaAcq{&GroupBox_Iva};
  TLabel Label_IvaVen{&GroupBox_Iva};
  TEdit Edit_IVAven{&GroupBox_Iva};
  TLabel Label_DesIvaVen{&GroupBox_Iva};
  TButton BitBtn_CodIvaVen{&GroupBox_Iva};
  TRadioGroup RadioGroup5{&TabSheet_Pnot};

  // ---- "St. Fiscale"
  TCheckBox CheckBox29{&TabSheet_StF};
  TGroupBox GroupBox_StF{&TabSheet_StF};  // " Parametri stampante fiscale "
  TLabel Label_Modello{&GroupBox_StF};
  TComboBox ComboBox2{&GroupBox_StF};
  TGroupBox GroupBox_Reparti{&GroupBox_StF};  // " Reparti "
  // Radio buttons exclude each other within one parent. RadioButton1 and RadioButton2 must both
  // remain children of GroupBox_Reparti, otherwise the two could be checked at once.
  TRadioButton RadioButton1{&GroupBox_Reparti};
  TSpinEdit SpinEdit12{&GroupBox_Reparti};
  TRadioButton RadioButton2{&GroupBox_Reparti};
  TStringGrid StringGrid_Reparti{&GroupBox_Reparti};
  TCheckBox CheckBox23{&GroupBox_StF};
  TRadioGroup RadioGroup_InizCom1{&GroupBox_StF};
  TLabel Label_cr{&GroupBox_StF};
  TEdit Edit_cr{&GroupBox_StF};
  TButton BitBtn_SelCr{&GroupBox_StF};
  TCheckBox CheckBox_00{&GroupBox_StF};

  // ---- "Personalizza"
  TCheckBox CheckBox10{&TabSheet_Pers};
  TRadioGroup RadioGroup2{&TabSheet_Pers};
  TRadioGroup RadioGroup_tgl{&TabSheet_Pers};
  TLabel Label_Titolo{&TabSheet_Pers};
  TEdit Edit24{&TabSheet_Pers};
  TLabel Label_Riep{&TabSheet_Pers};
  TSpinEdit SpinEdit_riep{&TabSheet_Pers};
  TLabel Label_Mesi{&TabSheet_Pers};
  TSpinEdit SpinEdit_mm{&TabSheet_Pers};
  TLabel Label_Htab{&TabSheet_Pers};
  TSpinEdit SpinEdit_Htab{&TabSheet_Pers};
  TLabel Label_Colore{&TabSheet_Pers};
  TPanel Panel6{&TabSheet_Pers};
  TPanel Panel6f{&TabSheet_Pers};
  TButton BitBtn_Colore{&TabSheet_Pers};
  TLabel Label_Car{&TabSheet_Pers};
  TSpinEdit SpinEdit_car{&TabSheet_Pers};
  TLabel Label_sx{&TabSheet_Pers};
  TSpinEdit SpinEdit_sxTab{&TabSheet_Pers};
  TGroupBox GroupBox_Lettere{&TabSheet_Pers};
  TLabel Label_DL1{&GroupBox_Lettere}, Label_DL2{&GroupBox_Lettere}, Label_DL3{&GroupBox_Lettere};
  TEdit Edit_DL1{&GroupBox_Lettere}, Edit_DL2{&GroupBox_Lettere}, Edit_DL3{&GroupBox_Lettere};
  TCheckBox CheckBox_dtc{&TabSheet_Pers}, CheckBox_OrdAlf{&TabSheet_Pers}, CheckBox_RigaEv{&TabSheet_Pers};
  TColorDialog ColorDialog1{this};

  // ---- "  Menu  "
  TGroupBox GroupBox_Attiva{&TabSheet_Menu};  // " Attivare il menu ... "
  TCheckBox CheckBox_oriz{&GroupBox_Attiva}, CheckBox_vert{&GroupBox_Attiva};
  // Horizontal sales and purchases, vertical sales and purchases, transfers of sales and purchases.
  std::array<TGroupBox, 6> GroupBoxMenu;
  // Shares its index with GroupBoxMenu: 0 and 1 are horizontal sales and purchases, 2 and 3 the
  // vertical ones, 4 and 5 the transfers. An even index is thus sales and an odd one purchases.
  std::array<TCheckListBox, 6> CheckListMenu;
  TCheckBox CheckBox_Fp{&TabSheet_Menu};
  TImage Image_Menu{&TabSheet_Menu};

  TNoteAiuto NoteAiuto;
  // Declared below the controls, so it is destroyed before them and can't outlive a button or
  // panel it has been connected to.
  TCorniceDialogo Cornice;

  // State of one opening.
  std::array<int, kRigheArrotondamento> CodiciArr{};  // the working copies of the format codes
  // The two defaults, false and true, stand for the full set of pages. The flags are read as a
  // pair: with both false only "St. Fiscale" appears, so clearing PagineComplete alone does more
  // than trim a few pages.
  bool SoloMultiutenza = false;
  bool PagineComplete = true;
  // Starts false, so a closing that doesn't set it counts as not confirmed, whichever way the
  // window was closed.
  bool Confermato = false;
  // Has to be true for the whole filling and false again afterwards. Left true, it would also
  // silence the questions meant for the user's own clicks.
  bool Riempimento = false;  // the controls are being filled: no questions

  // The settings must already be loaded when this runs, since the controls take over whatever the
  // live values are at that moment.
  void RiempiControlli();
  // The inverse of RiempiControlli. A setting handled in one direction only would either show a
  // wrong value or lose the user's change, so a new control needs both.
  void CopiaControlli();
  // The table that binds the controls to the settings (for the round-trip test).
  static const LegameControllo<TFormDatSys, RecParametriSys>* Legami(size_t& n);
  void AggiornaAbilitazioni();
  void AggiornaVisibilita();
  // Depends on SoloMultiutenza and PagineComplete, so both must have their final values before the
  // call.
  void MostraPagine();
  void AggiornaImmagineMenu();
  void AggiornaDescrizioniCodici();
  // The help page of the page at index.
  static std::string PaginaGuida(int indice);
  // A folder chosen for the edit, relative to the program folder unless "Riporta intero percorso"
  // (or sempreRelativo) says otherwise.
  std::string CartellaRelativa(const std::string& scelta, bool sempreRelativo) const;
  // The data folder changed by its buttons: the other three follow unless "Altre cartelle ...".
  void SeguiCartellaServer();

  // The controls have to be copied into the settings before the files are saved; in the opposite
  // order the files would keep the old values.
  void BitBtn_OkClick(TObject* Sender);
  void BitBtn_RipristinaClick(TObject* Sender);
  void BitBtn_HelpClick(TObject* Sender);
  void VisibilitaClick(TObject* Sender);
  void CheckBox_prodClick(TObject* Sender);
  // One handler stands for all the buttons of BitBtnArr, so the row has to be found from Sender.
  // The code chosen belongs in CodiciArr, which leaves the live settings alone until "OK".
  void ArrotondamentoClick(TObject* Sender);
  // A new data folder also concerns the three dependent folders, so this handler and
  // BitBtn_DefServerClick both call for SeguiCartellaServer after changing the edit.
  void BitBtn_SelServerClick(TObject* Sender);
  void BitBtn_DefServerClick(TObject* Sender);
  // Serves the "Sel" buttons of the three folders in Panel_AltreDir, as BitBtn_ServAltraClick
  // serves the "Serv" ones; Sender tells which folder is meant.
  void BitBtn_SelAltraClick(TObject* Sender);
  void BitBtn_ServAltraClick(TObject* Sender);
  // Shared by the three elements of BitBtnSelCart, whose position gives the index into EditCart.
  // BitBtn_DefCartClick relies on the same pairing with BitBtnDefCart.
  void BitBtn_SelCartClick(TObject* Sender);
  void BitBtn_DefCartClick(TObject* Sender);
  void BitBtn_SelCrClick(TObject* Sender);
  void BitBtn_NumPNClick(TObject* Sender);
  // Works when the focus leaves a code edit rather than at each keystroke, so a half-typed code is
  // not taken for a finished one.
  void CodiceMovimentoExit(TObject* Sender);
  void BitBtn_CodiceClick(TObject* Sender);
  void ComboContoChange(TObject* Sender);
  // Tied to the showing of the page, which can happen many times in one opening, so its work must
  // bear being repeated.
  void TabSheet_PnotShow(TObject* Sender);
  void PanelColoreClick(TObject* Sender);
  void BitBtn_ColoreClick(TObject* Sender);
};
