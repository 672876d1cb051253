#pragma once
// The window "Documenti da trasferire" (tests reach its controls through this header).
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

class TFormTrasfR : public TForm {
 public:
  TFormTrasfR();

  TGroupBox GroupBox1{this};   // " " + title + " "
  TStringGrid JvSg{&GroupBox1};
  TGroupBox GroupBox2{this};   // " Dettaglio "
  TStringGrid JvSg2{&GroupBox2};
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TBitBtn BitBtn3{&Panel1};     // the caller's button text
  TBitBtn BitBtn5{&Panel1};     // "Selez. tutti"
  TSpeedButton SpeedButton1{&Panel1};  // "Ordina"
  TBitBtn BitBtn2{&Panel1};     // "Stampa"
  TBitBtn BitBtn4{&Panel1};     // "Seleziona"
  TBitBtn BitBtn6{&Panel1};     // "Visualizza doc."
  TBitBtn BitBtn1{&Panel1};     // "Chiudi"
  TBitBtn BitBtn7{&Panel1};     // "Help", hidden
  TLabel LabelImp{&Panel1}, LabelIva{&Panel1}, LabelTot{&Panel1};
  TLabel LabelTr{&Panel1}, LabelNtr{&Panel1};
  TLabel LabelImpS{&Panel1}, LabelIvaS{&Panel1}, LabelTotS{&Panel1};
  TLabel LabelImpN{&Panel1}, LabelIvaN{&Panel1}, LabelTotN{&Panel1};
  TLabel LabelSel{&Panel1}, LabelNSel{&Panel1};  // "Selezionati" and the count
  TCheckBox CheckBox1{&Panel1};  // "St. totali"

  void Riempi();
  void BitBtn3Click(TObject* Sender = nullptr);
  void BitBtn7Click(TObject* Sender = nullptr);
  void BitBtn4Click(TObject* Sender = nullptr);
  void BitBtn5Click(TObject* Sender = nullptr);
  void SpeedButton1Click(TObject* Sender = nullptr);
  void JvSgClick(TObject* Sender = nullptr);
  void BitBtn2Click(TObject* Sender);  // "Stampa"
  void BitBtn6Click(TObject* Sender);  // "Visualizza doc."
  int UltimaRigaPiena() const;
  void Aggiorna();  // count, button, totals after a change of the selection
  int ContaSelezionati() const;
  // The documents grid's look of a body cell: red text on the rows of invoices not collected
  // (purchase invoices not registered), else navy series and maroon total; the current row's
  // colour, else alternate rows with the total a shade darker.
  TColor ColoreTesto(int col, int riga) const;
  TColor ColoreSfondo(int col, int riga) const;

  std::string TestoPulsante;
  std::string Guida;  // the caller's help page
  TRect Apertura;  // the place given on show, to tell whether the user moved the window
  bool Confermato = false;

  TCorniceDialogo Cornice;
};
