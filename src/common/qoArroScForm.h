#pragma once
// The dialog "Arrotondamento" (tests reach its controls through this header).
#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormArroSc : public TForm {
 public:
  TFormArroSc();

  TPageControl PageControl1{this};
  TTabSheet TabSheet1{&PageControl1};  // "Interi"
  TTabSheet TabSheet2{&PageControl1};  // "Decimali"
  TRadioGroup RadioGroup1{&TabSheet1};  // units
  TLabel Label1{&TabSheet1};            // "Arrotondare esattamente di"
  TEdit Edit1{&TabSheet1};              // N
  TRadioGroup RadioGroup2{&TabSheet1};  // "Senza cifre decimali" / "Con due zeri (...,00)"
  TRadioGroup RadioGroup3{&TabSheet2};  // " Cifre "
  TRadioGroup RadioGroup4{&TabSheet2};  // " Visualizzare le cifre decimali "
  TLabel Label2{this};                  // "Esempio: il numero"
  TEdit Edit_Esempio{this};
  TLabel Label3{this};                  // "risulterà"
  TEdit Edit_Risultato{this};
  TCheckBox CheckBox1{this};            // "Utilizza i decimali", hidden
  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn1{&Panel1n};  // "&OK"
  TBitBtn BitBtn2{&Panel1n};  // "&Annulla"
  TBitBtn BitBtn3{&Panel1n};  // "Help"
  TCorniceDialogo Cornice;

  int CodiceIniziale = 0;
  int Risultato = 0;

  void Prepara(int codice);
  // The code the controls describe now.
  int CodiceDaControlli();
  void CalcolaEsempio();
  void RiempiVisualizza(int cifre);
  void AggiornaVisibilita();

  void RadioGroup1Click(TObject* Sender);
  void RadioGroup2Click(TObject* Sender);
  void RadioGroup3Click(TObject* Sender);
  void RadioGroup4Click(TObject* Sender);
  void PageControl1Changing(TObject* Sender, bool& AllowChange);
  void PageControl1Change(TObject* Sender);
  void Edit_EsempioChange(TObject* Sender);
  void Edit_EsempioKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void Edit_RisultatoClick(TObject* Sender);
  void Edit1KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void Edit1Exit(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
  void BitBtn2Click(TObject* Sender);
};
