/*
 * Declares the category window with its controls public, so that ApriFinestraCategorie can fill
 * the title and the grid before showing it and the handlers can read them back.
 */
#pragma once
// The window "Personalizza Categorie" (tests reach its controls through this header).
#include "common/qoCornice.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

class TFormCateg : public TForm {
 public:
  TFormCateg();

  TLabel Label1{this};  // "Nome"
  TEdit Edit1{this};    // the kind's title
  TStringGrid StringGrid1{this};
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TButton Button_Ok{&Panel1};
  TButton Button_Stampa{&Panel1};
  TButton Button_Annulla{&Panel1};
  TButton Button_Help{&Panel1};

  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void Button_OkClick(TObject* Sender);
  void Button_StampaClick(TObject* Sender);
  void Button_HelpClick(TObject* Sender);
  void StringGrid1KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);

  // Declared last, so it is built after the controls it is linked to and destroyed before them.
  TCorniceDialogo Cornice;
};
