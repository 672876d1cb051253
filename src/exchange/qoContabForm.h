#pragma once
// The window "Esporta dati contabili" (tests reach its controls through this header).
#include <array>
#include <string>

#include "common/qoCornice.h"
#include "exchange/qoContab.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormContab : public TForm {
 public:
  TFormContab();

  static constexpr int kRigheIva = 4;
  static constexpr int kRigheMovimento = 7;

  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TBitBtn BitBtn_Esporta{&Panel1};  // "Esporta"
  TBitBtn BitBtn_Calc{&Panel1};     // "Calcolatrice"
  TBitBtn BitBtn_Chiudi{&Panel1};   // "Chiudi"

  TPageControl PageControl1{this};
  TTabSheet TabSheet1{&PageControl1};  // "Dati"
  TTabSheet TabSheet2{&PageControl1};  // "Parametri"

  // "Estremi registrazione"
  TGroupBox GroupBox1{&TabSheet1};
  TLabel Label1{&GroupBox1}, Label2{&GroupBox1}, Label3{&GroupBox1}, Label4{&GroupBox1}, Label5{&GroupBox1};
  TEdit Edit1{&GroupBox1};  // causal code
  TEdit Edit2{&GroupBox1};  // movement description
  TDateTimePicker DateTimePicker1{&GroupBox1};  // registration date
  TDateTimePicker DateTimePicker2{&GroupBox1};  // document date
  TEdit Edit3{&GroupBox1};                      // document number as issued
  TEdit Edit4{&GroupBox1};                      // protocol number

  // " Registro Vendite"
  TGroupBox GroupBox2{&TabSheet1};
  TLabel Label6{&GroupBox2}, Label7{&GroupBox2}, Label8{&GroupBox2}, Label9{&GroupBox2}, Label10{&GroupBox2},
      Label11{&GroupBox2}, Label12{&GroupBox2}, Label13{&GroupBox2}, Label14{&GroupBox2}, Label15{&GroupBox2},
      Label16{&GroupBox2}, Label17{&GroupBox2}, Label18{&GroupBox2}, Label19{&GroupBox2}, Label20{&GroupBox2},
      Label21{&GroupBox2}, Label22{&GroupBox2};
  TEdit Edit5{&GroupBox2};   // counterpart code
  TEdit Edit6{&GroupBox2};   // name
  TEdit Edit7{&GroupBox2};   // VAT number
  TEdit Edit76{&GroupBox2};  // fiscal code
  TComboBox ComboBox1{&GroupBox2};  // "Tipo soggetto"
  TEdit Edit72{&GroupBox2};  // address
  TEdit Edit73{&GroupBox2};  // town
  TEdit Edit74{&GroupBox2};  // province
  TEdit Edit75{&GroupBox2};  // postcode
  TDateTimePicker DateTimePicker3{&GroupBox2};  // VAT registration date
  TEdit Edit8{&GroupBox2};                      // document total
  TCheckBox CheckBox1{&GroupBox2}, CheckBox2{&GroupBox2}, CheckBox3{&GroupBox2};
  // VAT rows: taxable, code, VAT, percentage, code description.
  TEdit Imponibile[kRigheIva] = {TEdit{&GroupBox2}, TEdit{&GroupBox2}, TEdit{&GroupBox2}, TEdit{&GroupBox2}};
  TEdit CodiceIva[kRigheIva] = {TEdit{&GroupBox2}, TEdit{&GroupBox2}, TEdit{&GroupBox2}, TEdit{&GroupBox2}};
  TEdit Imposta[kRigheIva] = {TEdit{&GroupBox2}, TEdit{&GroupBox2}, TEdit{&GroupBox2}, TEdit{&GroupBox2}};
  TEdit Aliquota[kRigheIva] = {TEdit{&GroupBox2}, TEdit{&GroupBox2}, TEdit{&GroupBox2}, TEdit{&GroupBox2}};
  TEdit DescrizioneIva[kRigheIva] = {TEdit{&GroupBox2}, TEdit{&GroupBox2}, TEdit{&GroupBox2},
                                              TEdit{&GroupBox2}};
  TEdit Edit24{&GroupBox2};  // sum of taxable amounts
  TEdit Edit25{&GroupBox2};  // sum of VAT
  TLabel Label_Sbil{&GroupBox2};  // "Sbilancio registrazione"
  TEdit Edit63{&GroupBox2};       // imbalance

  // " Reg. contabile"
  TGroupBox GroupBox3{&TabSheet1};
  TLabel Label23{&GroupBox3}, Label24{&GroupBox3}, Label25{&GroupBox3}, Label26{&GroupBox3}, Label27{&GroupBox3},
      Label28{&GroupBox3};
  TEdit Edit26{&GroupBox3};  // registration total
  TEdit ContoDare[kRigheMovimento] = {TEdit{&GroupBox3}, TEdit{&GroupBox3}, TEdit{&GroupBox3},
                                               TEdit{&GroupBox3}, TEdit{&GroupBox3}, TEdit{&GroupBox3},
                                               TEdit{&GroupBox3}};
  TEdit ContoAvere[kRigheMovimento] = {TEdit{&GroupBox3}, TEdit{&GroupBox3}, TEdit{&GroupBox3},
                                                TEdit{&GroupBox3}, TEdit{&GroupBox3}, TEdit{&GroupBox3},
                                                TEdit{&GroupBox3}};
  TEdit DescrizioneConto[kRigheMovimento] = {TEdit{&GroupBox3}, TEdit{&GroupBox3}, TEdit{&GroupBox3},
                                                      TEdit{&GroupBox3}, TEdit{&GroupBox3}, TEdit{&GroupBox3},
                                                      TEdit{&GroupBox3}};
  TEdit Importo[kRigheMovimento] = {TEdit{&GroupBox3}, TEdit{&GroupBox3}, TEdit{&GroupBox3},
                                             TEdit{&GroupBox3}, TEdit{&GroupBox3}, TEdit{&GroupBox3},
                                             TEdit{&GroupBox3}};
  TEdit DescrizioneMovimento[kRigheMovimento] = {TEdit{&GroupBox3}, TEdit{&GroupBox3}, TEdit{&GroupBox3},
                                                          TEdit{&GroupBox3}, TEdit{&GroupBox3}, TEdit{&GroupBox3},
                                                          TEdit{&GroupBox3}};

  // "Parametri"
  TLabel Label29{&TabSheet2}, Label30{&TabSheet2}, Label31{&TabSheet2}, Label32{&TabSheet2}, Label33{&TabSheet2};
  TEdit Edit64{&TabSheet2};  // company code
  TEdit Edit65{&TabSheet2};  // company fiscal code
  TEdit Edit66{&TabSheet2};  // company VAT number
  TEdit Edit67{&TabSheet2};  // activity code
  TCheckBox CheckBox4{&TabSheet2};
  TSpinEdit SpinEdit1{&TabSheet2};
  TGroupBox GroupBox4{&TabSheet2};
  TEdit Edit_DirExp{&GroupBox4};
  TButton Button_Sel{&GroupBox4};  // "Seleziona"
  TLabel Label_Cartella{&GroupBox4};

  TCorniceDialogo Cornice;

  bool Vendita = true;
  bool Esportato = false;
  RecTabellaConti Tabella;
  RecSlotCategorie Slot;
  // An amount billed at code 0 that found no free VAT row (the four taken by rates); 0 when none.
  double EsenteSenzaRiga = 0;
  // The gifts' value not billed (negative, at the code excluded by art. 15) that found no free row.
  double OmaggiSenzaRiga = 0;

  // What the controls hold, as the files take it.
  RecRegistrazioneContabile Registrazione() const;
  void RicalcolaTotaliContabili();

  void BitBtn_EsportaClick(TObject*);
  void BitBtn_CalcClick(TObject*);
  void BitBtn_ChiudiClick(TObject*);
  void Button_SelClick(TObject*);
  void ImportoExit(TObject* Sender);
  void ContoChange(TObject*);
  // The code tables of the fields, on double click.
  void Edit1DblClick(TObject*);
  void CodiceIvaDblClick(TObject* Sender);
  void ContoDblClick(TObject* Sender);
};
