/*
 * Declares the window that shows and edits one quantity price table. A top strip holds the table
 * number and annotation, the pages hold the creation values and grid size, the grid holds the
 * cells, and the bottom panel holds the commands. TabellaGriglia gathers grid and boxes into one
 * RecTabellaPrezzi and MostraTabella spreads such a record back over them; that record is also
 * what the file functions of qoTabPrz.h read and write.
 */
#pragma once
// The window "Tabella Prezzi x Quantità" (tests reach its controls through this header).
#include "common/qoCornice.h"
#include "masterdata/qoTabPrz.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

class TFormTabPrz : public TForm {
 public:
  TFormTabPrz();

  // Each control receives the address of its parent, so a parent must stay declared above its
  // children: members are constructed in declaration order.
  TPanel Panel_Alto{this};
  TLabel Label_N{&Panel_Alto};
  TSpinEdit SpinEdit1{&Panel_Alto};  // "N."
  TButton Button_Carica{&Panel_Alto};
  TLabel Label_Annot{&Panel_Alto};
  TEdit Edit_Annot{&Panel_Alto};
  TBitBtn BitBtn5{&Panel_Alto};
  TButton Button_Modifica{&Panel_Alto};

  TPageControl PageControl1{this};
  TTabSheet TabSheet2_Mis{&PageControl1};
  TLabel Label_Lar{&TabSheet2_Mis};
  // The three width boxes, the three height boxes and the three quantity boxes follow the order of
  // RecTabellaPrezzi::Titolo after its annotation.
  TEdit Edit_LarDa{&TabSheet2_Mis}, Edit_LarA{&TabSheet2_Mis}, Edit_LarInc{&TabSheet2_Mis};
  TLabel Label_Alt{&TabSheet2_Mis};
  TEdit Edit_AltDa{&TabSheet2_Mis}, Edit_AltA{&TabSheet2_Mis}, Edit_AltInc{&TabSheet2_Mis};
  TTabSheet TabSheet3_Qta{&PageControl1};
  TLabel Label_QtaDa{&TabSheet3_Qta}, Label_QtaA{&TabSheet3_Qta}, Label_QtaInc{&TabSheet3_Qta};
  TEdit Edit_QtaDa{&TabSheet3_Qta}, Edit_QtaA{&TabSheet3_Qta}, Edit_QtaInc{&TabSheet3_Qta};
  TButton Button_CreaQta{&TabSheet3_Qta};
  TTabSheet TabSheet4{&PageControl1};
  TLabel Label_Col{&TabSheet4}, Label_Righe{&TabSheet4};
  TSpinEdit SpinEdit_Col{&TabSheet4};    // "N. colonne"
  TSpinEdit SpinEdit_Righe{&TabSheet4};  // "N. righe"
  TButton Button_CreaVuota{&TabSheet4};
  TButton Button_Ridimensiona{&TabSheet4};
  TCheckBox CheckBox_ModManuale{&TabSheet4};  // "Modifica Manuale"

  TCheckBox CheckBox_ModQta{this};  // "Consenti la modifica delle Quantità"
  TStringGrid JvSg_TabPrz{this};

  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TButton Button_Seleziona{&Panel1};
  TButton Button_Salva{&Panel1};
  TButton Button_Copia{&Panel1};
  TButton Button_Incolla{&Panel1};
  TButton Button_Azzera{&Panel1};
  TButton Button_CancTab{&Panel1};
  TButton Button_Stampa{&Panel1};
  TButton Button_Chiudi{&Panel1};

  // The grid and the boxes as one table, and back.
  RecTabellaPrezzi TabellaGriglia() const;
  void MostraTabella(const RecTabellaPrezzi& t);
  bool CaricaTabellaPrezzi(const std::string& file);
  bool SalvaTabellaPrezzi(const std::string& file);
  void ImpostaModifica(bool modifica);
  void ImpostaLarghezze();
  void ImpostaRigheFisse();

  void FormShow(TObject* Sender);
  void Button_CaricaClick(TObject* Sender);
  void Button_SelezionaClick(TObject* Sender);
  void Button_SalvaClick(TObject* Sender);
  void Button_ModificaClick(TObject* Sender);
  void Button_CreaQtaClick(TObject* Sender);
  void Button_CreaVuotaClick(TObject* Sender);
  void Button_RidimensionaClick(TObject* Sender);
  void CheckBox_ModQtaClick(TObject* Sender);
  void Button_AzzeraClick(TObject* Sender);
  void Button_CopiaClick(TObject* Sender);
  void Button_IncollaClick(TObject* Sender);
  void Button_CancTabClick(TObject* Sender);
  void Button_StampaClick(TObject* Sender);
  void BitBtn5Click(TObject* Sender);
  // Key is passed by reference, so the handler can swallow a keystroke by setting it to 0.
  void JvSg_TabPrzKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void EditQtaExit(TObject* Sender);
  void EditIncExit(TObject* Sender);

  // Declared last, so it is destroyed before the controls above it.
  TCorniceDialogo Cornice;
};
