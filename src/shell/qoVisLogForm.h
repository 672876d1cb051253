#pragma once
// The log viewer's window "Visualizza Log" (tests reach its controls through this header).
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

class TFormVisLog : public TForm {
 public:
  TFormVisLog();

  TPanel Panel1{this};  // the search row, on top
  TLabel Label1{&Panel1};  // "Cerca"
  TEdit Edit_Cerca1{&Panel1}, Edit_Cerca2{&Panel1}, Edit_Cerca3{&Panel1};
  TRadioButton RadioButton_And{&Panel1};  // "and"
  TRadioButton RadioButton_Or{&Panel1};   // "or"
  TButton Button_Cerca{&Panel1};          // search
  TButton Button_Tutti{&Panel1};          // show all
  TPanel Panel2{this};
  TGradient JvGradient1{&Panel2};
  TBitBtn BitBtn_Stampa{&Panel2};  // "Stampa"
  TBitBtn JvXPButton2{&Panel2};    // "Visualizza Record Documenti"
  TBitBtn BitBtn1{&Panel2};        // "Chiudi"
  TStringGrid StringGrid1_Vis{this};
  // Hidden: every line as read while a filter is shown. The lines live in one grid only, moved
  // between the two: in the visible one while it shows them all.
  TStringGrid StringGrid2_Letto{this};
  TCorniceDialogo Cornice;
  bool TuttoVisibile = true;

  std::string ColonneStampa;  // the printout's column marks, kept for the run of the window

  // Reads the file into both grids (numbered non-blank lines) and puts its end in view.
  void CaricaFile(const std::string& percorso);
  // The filter of the three search boxes; all empty shows everything.
  void Filtra();
  void MostraTutto();
  // Moves every cell of `da` into `a` (and the counts); `da` takes what `a` held.
  static void SpostaLetto(TStringGrid& da, TStringGrid& a);
  void AdattaColonne();

  void FormShow(TObject* Sender);
  void FormResize(TObject* Sender);
  void Button_CercaClick(TObject* Sender);
  void Button_TuttiClick(TObject* Sender);
  void BitBtn_StampaClick(TObject* Sender);
  void JvXPButton2Click(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
};

// Copies grid `da` into `a` (size and every cell).
void CopiaGriglia(const TStringGrid& da, TStringGrid& a);
// Empties every row but the headings.
void LiberaRighe(TStringGrid& g);
// The last row whose first two cells are not both blank (0 when none).
int UltimaRigaPiena(const TStringGrid& g);
