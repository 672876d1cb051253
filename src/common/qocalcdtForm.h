/*
 * Gathers the calendar grid, the edit boxes, the option groups and the buttons of one window in a
 * single form class. The controls are plain members, built with the form in declaration order and
 * destroyed with it in reverse, so nothing here is freed by hand. The event handlers and the
 * calculation and drawing helpers are methods of the same class, and share the three strings and
 * three flags kept beside the controls.
 */
#pragma once
// The window "Calcola date" (tests reach its controls through this header).
#include "common/qoCornice.h"
#include "platform/ui/ComCtrlsEx.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

class TFormCalcDate : public TForm {
 public:
  TFormCalcDate();

  TStringGrid StringGrid1{this};
  TUpDown UpDown2{this};  // month
  TPanel Panel1{this};
  TUpDown UpDown1{this};  // year
  TPanel Panel2{this};
  TButton JvXPButton1{this};  // "Oggi"
  TPanel Panel3{this};        // the chosen first date
  TLabel Label2{this};        // "dalla Data"
  TEdit Edit1{this};
  TLabel Label3{this};
  TEdit Edit2{this};
  TLabel Label5{this};
  TEdit Edit3{this};
  TButton JvXPButton3{this};  // result to the clipboard
  TRadioGroup RadioGroup1{this};  // " Calcolo "
  TRadioGroup RadioGroup2{this};  // unit
  TRadioGroup RadioGroup3{this};  // quick amounts
  TButton Button1n{this};
  TPanel Panel1n{this};
  // Panel1n has to be declared before the four controls that receive its address, because members
  // are constructed in declaration order.
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn2{&Panel1n};   // "Calcola e riporta" / "Riporta data"
  TBitBtn BitBtn2n{&Panel1n};  // "&Help"
  TBitBtn BitBtn1n{&Panel1n};  // "&Chiudi"
  TCorniceDialogo Cornice;

  std::string TestoOggi, DataIniziale, UltimaDisegnata;
  bool CalendarioPronto = false;
  bool ClicSuSeconda = false;
  bool Riportato = false;

  std::string Unita() const;
  void ImpostaEtichette(bool conValore);
  void CalcolaDataFinale();
  void ContaPeriodo();
  void Calcola();
  void DisegnaDaData();
  void DisegnaDaContatori();
  void Disegna(int mese, int anno);

  void RadioGroup1Click(TObject* Sender);
  void RadioGroup2Click(TObject* Sender);
  void RadioGroup3Click(TObject* Sender);
  // CanSelect is passed by reference so that the handler can refuse the move to a cell.
  void StringGrid1SelectCell(TObject* Sender, int ACol, int ARow, bool& CanSelect);
  void StringGrid1DblClick(TObject* Sender);
  void UpDownMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Edit1KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void Edit1Exit(TObject* Sender);
  void Edit2Click(TObject* Sender);
  void Edit2Exit(TObject* Sender);
  void Edit3Click(TObject* Sender);
  void JvXPButton1Click(TObject* Sender);
  void JvXPButton3Click(TObject* Sender);
  void Button1nClick(TObject* Sender);
  void BitBtn2Click(TObject* Sender);
};
