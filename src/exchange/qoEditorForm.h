/*
 * Declares the two windows of the letters editor: the paragraph dialog, and the main form, which
 * gathers menus, toolbars, ruler, rich-text control and the state of the open document. Commands
 * arrive as event handlers with a Sender, while opening, writing, asking to save and replacing
 * keys are separate methods that can be called without a click. Handlers and methods share the
 * file name, the extensions and the flags held in the form. Controls are members built on their
 * parent's address, so their order of declaration is part of the design.
 */
#pragma once
// The letters editor and its paragraph dialog (tests reach their controls through this header).
#include <array>
#include <string>
#include <vector>

#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

// Holds just controls and a constructor, with no result field or handler of its own, so whoever
// opens it has to fill the spin edits beforehand and read them back afterwards.
class TParagraphFormatForm : public TForm {
 public:
  TParagraphFormatForm();
  // Members are constructed in order of declaration and destroyed in reverse. A group box must
  // therefore stay above the labels and edits that receive its address, or they would be handed a
  // parent that does not exist yet.
  TGroupBox GroupBox_rientri{this};  // " Rientri "
  TLabel Label_sinistra{&GroupBox_rientri}, Label_destra{&GroupBox_rientri}, Label_iniziale{&GroupBox_rientri};
  TSpinEdit LeftIndent{&GroupBox_rientri}, RightIndent{&GroupBox_rientri}, FirstIndent{&GroupBox_rientri};
  TRadioGroup Alignment{this};        // " Alineamento "
  TGroupBox GroupBox_spazi{this};     // " Spaziatura  "
  TLabel Label_prima{&GroupBox_spazi}, Label_dopo{&GroupBox_spazi}, Label_riga{&GroupBox_spazi};
  TSpinEdit SpaceBefore{&GroupBox_spazi}, SpaceAfter{&GroupBox_spazi}, LineSpacing{&GroupBox_spazi};
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TBitBtn OKButton{&Panel1};
  TBitBtn CancelButton{&Panel1};
  TCorniceDialogo Cornice;
};

// One instance serves the whole run, so what one opening leaves in these fields is still there at
// the next. State that belongs to a single document or a single merge, such as Printed and
// StopMerge, has to be set again for each opening.
class TEditorMainForm : public TForm {
 public:
  TEditorMainForm();
  TMainMenu MainMenu{this};
  // The menu item pointers have no initialiser here, unlike KeyItems below. Construction must give
  // them a value before anything reads them.
  TMenuItem *FileMenu, *FileNewItem, *FileOpenItem, *FileOpenModelItem, *FileSaveItem, *FileSaveAsItem,
      *FileSaveSelItem, *FileSaveModelItem, *FilePrintItem, *FileExitItem, *FileStopItem;
  TMenuItem *EditMenu, *EditUndoItem, *EditRedoItem, *EditCutItem, *EditCopyItem, *EditPasteItem,
      *EditPasteSpecialItem, *EditSelectAllItem, *EditSelectCopyItem, *EditFindItem, *EditFindNextItem,
      *EditReplaceItem, *EditObjPropsItem;
  TMenuItem *InsertMenu, *InsertObjectItem, *InsertPictureItem;
  TMenuItem *FormatMenu, *FormatFontItem, *FormatParagraphItem, *FormatProtectedItem, *FormatHiddenItem;
  TMenuItem* KeysMenu;  // "&Chiavi" in keys mode, "&Dati" in data mode
  // Valid codes run from 0 to 999, and the empty braces make each slot null at first. A code
  // without a menu item is thus a null pointer to test for, and a code of 1000 would index past
  // the end, since the array's operator [] checks nothing.
  std::array<TMenuItem*, 1000> KeyItems{};  // by code
  TMenuItem *UtilMenu, *UtilInsertDataItem, *UtilReplaceKeysItem, *UtilQuestionsItem, *UtilEmailItem;
  TMenuItem *EmailMenu, *HelpMenu;
  TPopupMenu ForeMenu{this}, BackMenu{this};  // "Colore testo", "Colore sfondo"

  TToolBar StandardToolBar{this};
  TToolButton NewButton{&StandardToolBar}, OpenButton{&StandardToolBar}, SaveButton{&StandardToolBar},
      PrintButton{&StandardToolBar}, CutButton{&StandardToolBar}, CopyButton{&StandardToolBar},
      PasteButton{&StandardToolBar}, UndoButton{&StandardToolBar}, RedoButton{&StandardToolBar},
      FindButton{&StandardToolBar};
  TToolBar FormatToolBar{this};
  TComboBox FontName{&FormatToolBar};
  TComboBox FontSize{&FormatToolBar};
  TToolButton BoldButton{&FormatToolBar}, ItalicButton{&FormatToolBar}, UnderlineButton{&FormatToolBar},
      ForeButton{&FormatToolBar}, BackButton{&FormatToolBar}, LeftAlign{&FormatToolBar},
      CenterAlign{&FormatToolBar}, RightAlign{&FormatToolBar}, JustifyAlign{&FormatToolBar},
      SuperButton{&FormatToolBar}, SubButton{&FormatToolBar}, BulletsButton{&FormatToolBar},
      IndentButton{&FormatToolBar}, DataButton{&FormatToolBar};
  TPaintBox Ruler{this};
  TRichEdit Editor{this};
  TStatusBar StatusBar{this};
  TOpenDialog OpenDialog{this};
  TSaveDialog SaveDialog{this};
  TOpenDialog PictureDialog{this};
  TPrintDialog PrintDialog{this};
  TFontDialog FontDialog{this};
  TCorniceDialogo Cornice;

  // The document.
  std::string FileName = "SenzaNome";
  std::string DefaultExt = "rtf";
  std::string ModelExt = "mlc";     // the model extension of the letters window's archive and binder
  // Matters beyond the window: the progressive number of the merge data advances only for a letter
  // that was printed.
  bool Printed = false;              // printed since it was opened
  bool StopMerge = false;            // "Esci" chosen
  std::string FindTextValue, ReplaceTextValue;  // the last search
  // Pixel 0 is a real position, so -1 stands for no line.
  int GuideX = -1;                   // the dotted line while a marker is dragged
  // Marker 0 is the first-line indent, so idle has to be -1 here too; a test for zero would take
  // that marker for none.
  int DraggedMarker = -1;            // the marker the mouse holds on the ruler
  // Has to go back to false once the bars are refreshed, otherwise the user's own choices in them
  // would be ignored as well.
  bool Updating = false;             // the bars follow the selection: their changes apply nothing

  // What a user does on the ruler: a marker (0 first, 1 left, 2 right indent) dragged to x and let go.
  void DragMarker(int marker, int x);
  void DropMarker(int marker, int x);
  // The markers' places in pixels for the paragraph of the caret.
  int MarkerX(int marker) const;

  void PreparaEditor();
  bool OpenFile(const std::string& path);
  bool WriteFile(const std::string& path, bool askModel);
  // The save question before an action; false when cancelled.
  bool AskSave();
  void SetFileName(const std::string& name);
  void UpdateStatus();
  void UpdateKeyCaptions();
  void SostituisciChiaviDocumento();

  // The handlers share the signature of the control events, which lets one of them serve several
  // controls and tell them apart by Sender.
  void FileNewClick(TObject* Sender);
  void FileOpenClick(TObject* Sender);
  void FileOpenModelClick(TObject* Sender);
  void FileSaveClick(TObject* Sender);
  void FileSaveAsClick(TObject* Sender);
  void FileSaveSelClick(TObject* Sender);
  void FileSaveModelClick(TObject* Sender);
  void FilePrintClick(TObject* Sender);
  void FileExitClick(TObject* Sender);
  void FileStopClick(TObject* Sender);
  void EditUndoClick(TObject* Sender);
  void EditRedoClick(TObject* Sender);
  void EditCutClick(TObject* Sender);
  void EditCopyClick(TObject* Sender);
  void EditPasteClick(TObject* Sender);
  void EditSelectAllClick(TObject* Sender);
  void EditSelectCopyClick(TObject* Sender);
  void EditFindClick(TObject* Sender);
  void EditFindNextClick(TObject* Sender);
  void EditReplaceClick(TObject* Sender);
  void EditMenuPopup(TObject* Sender);
  void InsertPictureClick(TObject* Sender);
  void FormatFontClick(TObject* Sender);
  void FormatParagraphClick(TObject* Sender);
  void FormatProtectedClick(TObject* Sender);
  void FormatHiddenClick(TObject* Sender);
  void KeyItemClick(TObject* Sender);
  void UtilInsertDataClick(TObject* Sender);
  void UtilReplaceKeysClick(TObject* Sender);
  void UtilQuestionsClick(TObject* Sender);
  void EmailClick(TObject* Sender);
  void HelpClick(TObject* Sender);
  void BoldClick(TObject* Sender);
  void ItalicClick(TObject* Sender);
  void UnderlineClick(TObject* Sender);
  void AlignClick(TObject* Sender);
  void SuperClick(TObject* Sender);
  void SubClick(TObject* Sender);
  void BulletsClick(TObject* Sender);
  void FontNameChange(TObject* Sender);
  void FontSizeChange(TObject* Sender);
  void ColourMenuPopup(TObject* Sender);
  void ColourClick(TObject* Sender);
  void ForeButtonClick(TObject* Sender);
  void BackButtonClick(TObject* Sender);
  void RulerPaint(TObject* Sender);
  void RulerMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void RulerMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void RulerMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  // The marker at (x, y) of the ruler, -1 for none.
  int MarkerAt(int x, int y) const;
  void FormDropFiles(TObject* Sender, const std::vector<std::string>& files);
  void EditorChange(TObject* Sender);
  void EditorUrlClick(TObject* Sender, const std::string& url);
  // Runs before FormClose. Setting CanClose to false keeps the window open and FormClose is then
  // not reached, so this is the point where a cancelled save can still stop the closing.
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void FormClose(TObject* Sender, TCloseAction& Action);

 private:
  void BuildMenus();
  void BuildColourMenu(TPopupMenu& menu, bool back);
  std::string Filter(bool models, bool open) const;
  bool SaveAs(bool models, bool askModel);
};
