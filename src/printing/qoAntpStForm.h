#pragma once
// The page picture preview "Anteprima di Stampa" (tests reach its controls through this header).
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "common/qoCornice.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

class TFormAntpSt : public TForm {
 public:
  TFormAntpSt();

  TScrollBox ScrollBox1{this};   // the picture at its own size
  TImage Image1{&ScrollBox1};
  TPopupMenu PopupMenu1{this};
  TMenuItem* ModificaModulo1 = nullptr;   // "Modifica Modulo", only when the caller asks
  TMenuItem* CoordinatePunto1 = nullptr;  // "Coordinate punto"
  TMenuItem* CopiaAppunti1 = nullptr;     // "Copia in appunti"
  TMenuItem* SalvaMono1 = nullptr;        // "Salva immagine monocromatica"
  TMenuItem* Salva8bit1 = nullptr;        // "Salva immagine a colori (8 bit)"
  TMenuItem* Salva16bit1 = nullptr;       // "Salva immagine a colori (16 bit)"
  TMenuItem* Salva32bit1 = nullptr;       // "Salva immagine a colori (32 bit)"

  TCorniceDialogo Cornice;  // colours and the kept place

  // Pages drawn on demand (MostraAnteprimaPagine): one picture a page, drawn when in view; the
  // pages kept, oldest first.
  std::vector<std::unique_ptr<TImage>> Pagine;
  std::function<void(int, TBitmap&)> DisegnaPagina;
  int AltezzaPagina = 0;
  std::deque<int> PagineTenute;
  void MostraPagineVisibili();

  void FormShow(TObject* Sender);
  void Image1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ModificaModulo1Click(TObject* Sender);
  void CoordinatePunto1Click(TObject* Sender);
  void CopiaAppunti1Click(TObject* Sender);
  void SalvaImmagineClick(TObject* Sender);
};
