#pragma once
// The window "Ricevute Bancarie" (tests reach its controls through this header).
#include <cstdint>
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

class TFormRiba : public TForm {
 public:
  TFormRiba();

  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TBitBtn BitBtn_Crea{&Panel1};  // "Crea File per la Banca"
  TBitBtn BitBtn3{&Panel1};      // "Accorpa"
  TBitBtn BitBtn5{&Panel1};      // "Cancella"
  TBitBtn BitBtn4{&Panel1};      // "Stampa"
  TButton Button_log{&Panel1};   // "Storico"
  TBitBtn BitBtn1{&Panel1};      // "Chiudi"

  TPageControl PageControl1{this};
  TTabSheet TabSheet1{&PageControl1};  // "Parametri"
  TTabSheet TabSheet2{&PageControl1};  // "File   Ri.Ba."
  TTabSheet TabSheet3{&PageControl1};  // "Dati Banca"
  TTabSheet TabSheet4{&PageControl1};  // "Riepilogo Ri.Ba."

  // Page "Parametri"
  TLabel Label1{&TabSheet1};  // "Data"
  TDateTimePicker DateTimePicker_DataOggi{&TabSheet1};
  TLabel Label2{&TabSheet1};  // "Nome supporto"
  TEdit Edit_Nsupp{&TabSheet1};
  TCheckBox CheckBox_Nsupp{&TabSheet1};  // "Ins. ore"
  TLabel Label3{&TabSheet1};             // "Nome file Ri.Ba. da creare per la Banca"
  TEdit Edit_Nfile{&TabSheet1};
  TBitBtn BitBtn2{&TabSheet1};  // "Sfoglia ..."
  TCheckBox CheckBox_NoObbl{&TabSheet1};
  TCheckBox CheckBox_NoNum{&TabSheet1};
  TCheckBox CheckBox_AccDoc{&TabSheet1};

  // Page "File   Ri.Ba."
  TPanel Panel2{&TabSheet2};  // the field description under the grid
  TLabel Label_Nome{&Panel2};
  TLabel Label_Lung{&Panel2};
  TLabel Label_ObFa{&Panel2};
  TLabel Label_NuAl{&Panel2};
  TLabel Label_Tot{&Panel2};
  TMemo Memo_Dett{&Panel2};
  TStringGrid StringGrid_Dett{&TabSheet2};
  TStringGrid StringGrid_Dett3{&TabSheet2};  // "RiBaDett.txt", hidden

  // Page "Dati Banca"
  TPanel Panel3{&TabSheet3};
  TLabel Label4{&Panel3};  // "Nome file dati relativo alla Banca:"
  TEdit Edit_Nf{&Panel3};
  TBitBtn BitBtn_Leggi{&Panel3};  // "Cambia"
  TBitBtn JvXPButton1{&Panel3};   // "Salva"
  TPanel Panel4{&TabSheet3};      // the field description under the grid
  TLabel Label_Nome2{&Panel4};
  TLabel Label_Lung2{&Panel4};
  TLabel Label_ObFa2{&Panel4};
  TLabel Label_NuAl2{&Panel4};
  TMemo Memo_Dati{&Panel4};
  TStringGrid StringGrid_Dati{&TabSheet3};
  TStringGrid StringGrid_Dati2{&TabSheet3};  // "RiBaDati.txt", hidden

  // Page "Riepilogo Ri.Ba."
  TPanel Panel5{&TabSheet4};
  TLabel Label5{&Panel5};  // the total of the first computation
  TStringGrid StringGrid1_st{&TabSheet4};

  TCorniceDialogo Cornice;

  bool FileCreato = false;     // a complete bank file was written during this opening
  bool ListaStampata = false;  // a list was printed during this opening
  bool Chiusa = false;         // the closing work is done

  void BitBtn_CreaClick(TObject*);
  void BitBtn3Click(TObject*);
  void BitBtn4Click(TObject*);
  void BitBtn5Click(TObject*);
  void Button_logClick(TObject*);
  void BitBtn1Click(TObject*);
  void BitBtn2Click(TObject*);
  void BitBtn_LeggiClick(TObject*);
  void JvXPButton1Click(TObject*);
  void Label_TotClick(TObject*);
  void CheckBox_NsuppClick(TObject*);
  void Edit_NfExit(TObject*);
  void StringGrid_DettKeyDown(TObject*, uint16_t& Key, TShiftState Shift);
  void StringGrid_DatiKeyDown(TObject*, uint16_t& Key, TShiftState Shift);
  void StringGrid_DettClick(TObject*);
  void StringGrid_DatiClick(TObject*);
  void StringGrid1_stClick(TObject*);
  void StringGrid_DettDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State);
  void StringGrid1_stDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State);
  void PageControl1Change(TObject*);
  void FormShow(TObject*);
  void FormResize(TObject*);
  void FormClose(TObject*, TCloseAction& Action);

  void AggiornaBottoni();
  void AdattaColonne();
  // The detail grid's changes (Modifiche) when its receipts were last numbered and totalled: the
  // file written from an unchanged grid does not number them again.
  uint64_t ModificheTotale = ~uint64_t{0};

 private:
  void DisegnaCella(TStringGrid& g, int colonnaImporto, int ACol, int ARow, TRect Rect, TGridDrawState State);
};
