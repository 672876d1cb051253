#pragma once
// The window "Albero" (tests reach its controls through this header).
#include <array>
#include <string>

#include "platform/ui/ComCtrls.h"
#include "common/qoCornice.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

struct RecArchivio;
struct ELEM;

class TFormAlbero : public TForm {
 public:
  TFormAlbero();

  TImage Image_Radice{this};      // the root item's photo
  TTreeView TreeView1{this};
  TImage Image_Componente{this};  // the clicked component's photo
  TLabel Label1{this};            // the root's description
  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TCheckBox CheckBox_Espandi{&Panel1n};  // "Espandi"
  TBitBtn BitBtn_Chiudi{&Panel1n};       // "Chiudi"

  RecArchivio* Archivio = nullptr;
  ELEM* Radice = nullptr;
  std::array<TTreeNode*, 13> Padri{};  // the node last added at each level 1 to 12

  // Loads the element's photo into the picture; true when it shows one.
  bool LeggiFoto(TImage& immagine, ELEM* elem);
  void FormShow(TObject* Sender);
  void TreeView1Click(TObject* Sender);
  void CheckBox_EspandiClick(TObject* Sender);

  TCorniceDialogo Cornice;
};
