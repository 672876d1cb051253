/*
 * Declares a preview window as one form class that keeps its controls, dialogs and state as public
 * members, next to handlers that take the sender. The panel, editor and dialogs are values built
 * with the form and tied to a parent by the address passed to them, while the menu entries are
 * plain pointers.
 */
#pragma once
// The text preview window (tests reach its controls through this header).
#include "common/qoCornice.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

class TFormAnteprimaSt : public TForm {
 public:
  TFormAnteprimaSt();
  TMainMenu MainMenu1{this};
  // These pointers have no initialiser, nor do those on the next line, so they hold no usable
  // address until code assigns them.
  TMenuItem *File1, *Apri1, *Salva1, *SalvaConNome1, *Stampa1, *ImpostaStampante1, *Esci1;
  TMenuItem *Modifica1, *Caratteri1, *Font1, *Utilita1, *Parametri1, *Email1;
  TPopupMenu PopupMenu1{this};
  // Stands ahead of the gradient, label and buttons that take its address: members are built in
  // declaration order and destroyed in reverse, so the panel exists before its children and
  // outlives them.
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TLabel Label_stato{&Panel1};
  TButton Button_stampa{&Panel1};
  TButton Button_salva{&Panel1};
  TButton Button_parametri{&Panel1};
  TButton Button_esci{&Panel1};
  TButton Button_vispag{&Panel1};
  TRichEdit Editor{this};
  TStringGrid StringGrid_st{this};
  TLabel FontStampa{this};
  TOpenDialog OpenDialog1{this};
  TSaveDialog SaveDialog1{this};
  TPrintDialog PrintDialog1{this};
  TPrinterSetupDialog PrinterSetupDialog1{this};
  TFontDialog FontDialog1{this};
  TCorniceDialogo Cornice;

  std::string PathName = "SenzaNome";
  bool RichiestaParametri = false;  // "Parametri" pressed

  void Open(const std::string& nomeFile);
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void Apri1Click(TObject* Sender);
  void Salva1Click(TObject* Sender);
  void SalvaConNome1Click(TObject* Sender);
  void Stampa1Click(TObject* Sender);
  void ImpostaStampante1Click(TObject* Sender);
  void Esci1Click(TObject* Sender);
  void ModificaPopup(TObject* Sender);
  void Taglia1Click(TObject* Sender);
  void Copia1Click(TObject* Sender);
  void Incolla1Click(TObject* Sender);
  void Cancella1Click(TObject* Sender);
  void SelezionaCopia1Click(TObject* Sender);
  void SelezionaTutto1Click(TObject* Sender);
  void Font1Click(TObject* Sender);
  void Parametri1Click(TObject* Sender);
  void Email1Click(TObject* Sender);
  void Button_salvaClick(TObject* Sender);
  void Button_vispagClick(TObject* Sender);

 private:
  void AggiungiVociModifica(TMenuItem& menu);
};
