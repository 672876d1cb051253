#pragma once
// The window "Riepilogo per Categoria Merceologica" (tests reach its controls through this header).
#include "archive/qoglRighe.h"
#include "common/qoCornice.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

class TFormRpCatM : public TForm {
 public:
  TFormRpCatM();

  TStringGrid JvSg{this};
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TButton Button_Ordina{&Panel1};
  TButton Button_Stampa{&Panel1};
  TButton Button_Trova{&Panel1};
  TButton Button_TrovaAncora{&Panel1};
  TButton Button_Chiudi{&Panel1};
  TCorniceDialogo Cornice;

  int NumCategorie = 1;  // the categories in use: the last named one, at least 1
  bool Crescente = true;
  int ColonnaOrdinata = 0;

  // Rows, columns, headings and widths for the list; then the amounts of each document.
  void Imposta(const RecListaDoc* lista);
  void Riempi(const RecListaDoc* lista);
  void Ordina(int colonna);
  int UltimaRigaPiena() const;
  void AdattaColonne();

  void Button_OrdinaClick(TObject* Sender);
  void Button_StampaClick(TObject* Sender);
  void Button_TrovaClick(TObject* Sender);
  void Button_TrovaAncoraClick(TObject* Sender);
  void JvSgClick(TObject* Sender);
  void FormResize(TObject* Sender);
  void JvSgDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State);
};
