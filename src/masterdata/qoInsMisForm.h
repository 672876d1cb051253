#pragma once
// The window "Inserimento Taglie e Colori" (tests reach its controls through this header).
#include <cstdint>
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

class TFormInsMis : public TForm {
 public:
  TFormInsMis();

  TPanel Panel_Par{this};  // "Parametri"
  TLabel Label_Col{&Panel_Par};
  TEdit Edit_Col{&Panel_Par};
  TLabel Label_CarCod{&Panel_Par};
  TEdit Edit_CarCod{&Panel_Par};
  TLabel Label_CarDes{&Panel_Par};
  TEdit Edit_CarDes{&Panel_Par};

  TStringGrid StringGridk2_Tgl{this};  // "Articoli da inserire"
  TStringGrid StringGridk1_Arc{this};  // never shown: the complete rows

  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TButton BitBtn_Misure{&Panel1};  // "Taglie"
  TButton BitBtn_Colori{&Panel1};  // "Colori"
  TButton BitBtn_Tutti{&Panel1};   // "Tutti"
  TButton BitBtn_Azzera{&Panel1};  // "Azzera"
  TBitBtn BitBtn_Ok{&Panel1};
  TBitBtn BitBtn_Annulla{&Panel1};


  bool ModoTabella() const;
  int CarColoreCodice() const;
  int CarColoreDescr() const;
  void Azzera();
  void CopiaRigaModello(int r);
  void RicostruisciRigaMisure(int r);
  std::string MarcaCella(int c, int r) const;
  void CostruisciRigheMisure();
  // Every new code fits the code field and is unique; else an error and false.
  bool ControllaCodici();
  void ApriTabellaColonna();
  int CampoColonna(int c) const;
  std::string LeggiCella(int campo, int r) const;
  void ScriviCella(int campo, int r, const std::string& v);

  // How a cell of the entry grid is painted; Proprio when the grid's own drawing is kept (the
  // current cell, row 0 and column 0).
  struct AspettoCella {
    bool Proprio = false;
    TColor Sfondo = clWhite;
    TColor Testo = clBlack;
    bool Centrato = false;
  };
  AspettoCella AspettoCellaMisure(int c, int r) const;
  void StringGridk2_TglDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);

  void FormShow(TObject* Sender);
  void StringGridk2_TglKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void StringGridk2_TglMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void StringGridk2_TglDblClick(TObject* Sender);
  void BitBtn_MisureClick(TObject* Sender);
  void BitBtn_TuttiClick(TObject* Sender);
  void BitBtn_AzzeraClick(TObject* Sender);
  void BitBtn_OkClick(TObject* Sender);

  TCorniceDialogo Cornice;
};
