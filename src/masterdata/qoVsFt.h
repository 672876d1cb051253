#pragma once
// The photo frame: a white panel that shows an element's picture, fitted and centred, with a box that
// shows or hides it. The element window, the search window, the photo catalogue and the document
// lines embed it. A click on the picture or on the panel hands the shown picture to the photo window.
#include <string>

#include "platform/ui/StdCtrls.h"

struct RecArchivio;
struct ELEM;
class TOpenDialog;

class TFrameVsFt : public TPanel {
 public:
  explicit TFrameVsFt(TWinControl* parent = nullptr);

  TPanel Panel_Foto{this};
  TImage Image_Foto{&Panel_Foto};
  TCheckBox CheckBox_VisFoto{&Panel_Foto};  // "Visualizza/Nasconde Foto"
  // After the frame's own box changed (the host mirrors its box from here).
  TNotifyEvent OnVisFoto;

  // Scales down a picture larger than the panel (never enlarges one) and centres it.
  void CentraFoto();
  // Loads a picture file at its own size; the picture shows when the box is ticked and the file
  // exists. A file that is no picture empties the picture and hides it.
  void LeggiFotoDaFile(const std::string& nfFoto);
  // The element's photo file (none without an element), centred when CentraOk.
  void LeggiFoto(RecArchivio* ArchAtt2, ELEM* elem, bool CentraOk);
  // Writes the picture held as the element's photo file (written aside, then put in place; its
  // folder made when missing). False after an Italian error naming the file.
  bool SalvaFoto(RecArchivio* ArchAtt2, ELEM* elem);
  // A picture is on show (box ticked, picture visible and holding a graphic).
  bool FotoVisibile() const;

  void Image_FotoClick(TObject* Sender);
  void CheckBox_VisFotoClick(TObject* Sender);
};

// The picture dialog on JPEG files, opened in the folder of the file last chosen (ultimaFoto, which
// takes the new choice). The chosen file, or "" when cancelled.
std::string ScegliFileFoto(TOpenDialog& dlg, std::string& ultimaFoto);
// The clipboard's picture as "Image.jpg" in the program folder (kept also as "Image.bmp"); "" when the
// clipboard holds no picture or the files cannot be written.
std::string FotoDaAppunti();
