#pragma once
// The monthly summary sheet window (tests reach its controls through this header).
#include "archive/qoglPnot.h"
#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"

// The grid: the heading rows 0 and 1, data rows 2 to 301; columns 0 number, 1 day, 2 annotation,
// 3 to 14 the amounts.
inline constexpr int kPrimaRigaPrNota = 2, kRighePrNota = 302, kColonnePrNota = 15;

class TFormPrNota : public TForm {
 public:
  TFormPrNota();

  TToolBar ToolBar1{this};
  TToolButton ToolButton_Apri{&ToolBar1}, ToolButton_Pers{&ToolBar1}, ToolButton_Stampa{&ToolBar1},
      ToolButton_Salva{&ToolBar1}, ToolButton_Azzera{&ToolBar1}, ToolButton_Cancella{&ToolBar1},
      ToolButton_Calcol{&ToolBar1}, ToolButton_Importa{&ToolBar1}, ToolButton_Duplica{&ToolBar1},
      ToolButton_Help{&ToolBar1}, ToolButton_Annulla{&ToolBar1}, ToolButton_Ok{&ToolBar1};
  TStringGrid StringGrid1{this};

  TCorniceDialogo Cornice;
  bool Cambiato = false;  // the grid differs from the sheet last read or written

  // The lowest filled row (day or annotation not blank); kPrimaRigaPrNota - 1 when none.
  int UltimaRigaPiena() const;
  // Headings, row numbers and caption from the customisation and the active month.
  void ScriviIntestazioni();

  void FormResize(TObject*);
  void ApriClick(TObject*);
  void PersClick(TObject*);
  void StampaClick(TObject*);
  void SalvaClick(TObject*);
  void AzzeraClick(TObject*);
  void CancellaClick(TObject*);
  void CalcolClick(TObject*);
  void ImportaClick(TObject*);
  void DuplicaClick(TObject*);
  void HelpClick(TObject*);
  void AnnullaClick(TObject*);
  void OkClick(TObject*);
  void StringGrid1KeyDown(TObject*, uint16_t& Key, TShiftState Shift);
  void StringGrid1SetEditText(TObject*, int ACol, int ARow, const std::string& Value);
  // The file this window writes whole, held while it may be written (see TTabellaTenuta).
  TTabellaTenuta Tenuta;
};
