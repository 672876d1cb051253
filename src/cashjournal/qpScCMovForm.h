#pragma once
// The movement-code chooser "Scelta": receipt codes above, payment codes below (tests reach its
// controls through this header).
#include "common/qoCornice.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

class TFormpScCmov : public TForm {
 public:
  TFormpScCmov();

  TStringGrid StringGrid1e{this};  // receipts
  TStringGrid StringGrid2u{this};  // payments
  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TLabel Label_Ric{&Panel1n};  // "Ricerca:"
  TLabel Label_e{&Panel1n};    // "nelle entrate"
  TButton Button_Ce{&Panel1n};
  TButton Button_Ne{&Panel1n};
  TLabel Label_u{&Panel1n};  // "nelle uscite"
  TButton Button_Cu{&Panel1n};
  TButton Button_Nu{&Panel1n};
  TBitBtn BitBtn4{&Panel1n};     // "Ins. Codici"
  TButton Button_Grp{&Panel1n};  // "Gruppi"
  TBitBtn BitBtn1{&Panel1n};     // "&OK"
  TBitBtn BitBtn2{&Panel1n};     // "&Annulla"

  void FormShow(TObject*);
  void FormResize(TObject*);
  void GrigliaEClick(TObject*);
  void GrigliaUClick(TObject*);
  void GrigliaDblClick(TObject*);
  void OkClick(TObject*);
  void CercaClick(TObject* Sender);
  void InsCodiciClick(TObject*);
  void GruppiClick(TObject*);
  void DrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);

  // Fills both grids from the active account's code table.
  void RiempiGriglie();
  // Column widths and the share of the height the receipts grid takes.
  void DisponiGriglie();

  bool SceltaConfermata = false;
  bool GruppoConfermato = false;
  bool GrigliaEntrateAttiva = true;
  TCorniceDialogo Cornice;
};
