/*
 * Runs one rich-text editor window for letters, for models with merge keys and for free documents.
 * ApriEditorDocumento stores the caller's modes, PreparaEditor resets the reused window, then
 * loads and merges the document, and flags set during the modal run tell the caller whether to go
 * on. Commands change the Editor control, and UpdateStatus brings buttons, menus, combos and ruler
 * back in line with it. New, open, drop and close ask AskSave before the text is lost. The modes
 * and the merge data are shared state, so they must be set before PreparaEditor reads them.
 */
#include "exchange/qoEditor.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

#include "common/HelpHtml.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoServStampa.h"
#include "common/qoServizi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "exchange/qoEditorForm.h"
#include "exchange/qoWriChiavi.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "platform/os/Beep.h"
#include "platform/os/Encoding.h"
#include "common/qoUtilGr.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"

namespace qoEditor {
namespace {
// The only editor window: made on first use, kept between openings and destroyed by
// LiberaEditorLettere.
std::unique_ptr<TEditorMainForm> Finestra;
// The modes of the current opening. They also change while the window is open: a merge or an
// opened model switches ModificaModello, and a successful save clears NuovoDocumento.
ModiEditor Modi;

constexpr int kMargine = 6;  // the text area's margin on both sides, in pixels

using F = TEditorMainForm;
constexpr DatiFinestra kFinestra{.Nome = "EditorMainForm", .Caption = "Editor", .Larghezza = 760, .Altezza = 520,
                                 .Posizione = poScreenCenter};
template <auto B, auto H>
constexpr RigaControllo<B> Attrezzo(const char* caption, const char* hint) {
  // The handler is a template argument, so the rows stay constant expressions and the table can be
  // constexpr.
  return Ctrl<B>(caption).Suggerisce(hint).template Clic<H>();
}
// The four alignment buttons share AlignClick, which tells them apart by Sender. The ruler needs
// all three mouse events, since a drag runs from press through move to release.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&TEditorMainForm::StandardToolBar>().Allinea(alTop, 26).Con([](TToolBar& t) {
      t.ShowCaptions = true;
      t.ButtonWidth = 56;
    }),
    Attrezzo<&TEditorMainForm::NewButton, &TEditorMainForm::FileNewClick>("Nuovo", "Nuovo documento"),
    Attrezzo<&TEditorMainForm::OpenButton, &TEditorMainForm::FileOpenClick>("Apri", "Apri un documento"),
    Attrezzo<&TEditorMainForm::SaveButton, &TEditorMainForm::FileSaveClick>("Salva", "Salva il documento"),
    Attrezzo<&TEditorMainForm::PrintButton, &TEditorMainForm::FilePrintClick>("Stampa", "Stampa il documento"),
    Attrezzo<&TEditorMainForm::CutButton, &TEditorMainForm::EditCutClick>("Taglia", "Taglia"),
    Attrezzo<&TEditorMainForm::CopyButton, &TEditorMainForm::EditCopyClick>("Copia", "Copia"),
    Attrezzo<&TEditorMainForm::PasteButton, &TEditorMainForm::EditPasteClick>("Incolla", "Incolla"),
    Attrezzo<&TEditorMainForm::UndoButton, &TEditorMainForm::EditUndoClick>("Annulla", "Annulla"),
    Attrezzo<&TEditorMainForm::RedoButton, &TEditorMainForm::EditRedoClick>("Ripristina", "Ripristina"),
    Attrezzo<&TEditorMainForm::FindButton, &TEditorMainForm::EditFindClick>("Trova", "Trova"),
    Ctrl<&TEditorMainForm::FormatToolBar>().Allinea(alTop, 26).Con([](TToolBar& t) {
      t.ShowCaptions = true;
      t.ButtonWidth = 24;
    }),
    Ctrl<&TEditorMainForm::FontName>(nullptr, 0, 0, 150, 21).Al<&TComboBox::OnChange, &TEditorMainForm::FontNameChange>(),
    Ctrl<&TEditorMainForm::FontSize>(nullptr, 150, 0, 44, 21).Al<&TComboBox::OnChange, &TEditorMainForm::FontSizeChange>(),
    Attrezzo<&TEditorMainForm::BoldButton, &TEditorMainForm::BoldClick>("G", "Grassetto"),
    Attrezzo<&TEditorMainForm::ItalicButton, &TEditorMainForm::ItalicClick>("C", "Corsivo"),
    Attrezzo<&TEditorMainForm::UnderlineButton, &TEditorMainForm::UnderlineClick>("S", "Sottolineato"),
    Attrezzo<&TEditorMainForm::ForeButton, &TEditorMainForm::ForeButtonClick>("A", "Colore testo"),
    Attrezzo<&TEditorMainForm::BackButton, &TEditorMainForm::BackButtonClick>("Sf", "Colore sfondo"),
    Attrezzo<&TEditorMainForm::LeftAlign, &TEditorMainForm::AlignClick>("|<", "Allinea a sinistra"),
    Attrezzo<&TEditorMainForm::CenterAlign, &TEditorMainForm::AlignClick>("><", "Centra"),
    Attrezzo<&TEditorMainForm::RightAlign, &TEditorMainForm::AlignClick>(">|", "Allinea a destra"),
    Attrezzo<&TEditorMainForm::JustifyAlign, &TEditorMainForm::AlignClick>("||", "Giustifica"),
    Attrezzo<&TEditorMainForm::SuperButton, &TEditorMainForm::SuperClick>("x²", "Apice"),
    Attrezzo<&TEditorMainForm::SubButton, &TEditorMainForm::SubClick>("x2", "Pedice"),
    Attrezzo<&TEditorMainForm::BulletsButton, &TEditorMainForm::BulletsClick>("•", "Elenco puntato"),
    Attrezzo<&TEditorMainForm::IndentButton, &TEditorMainForm::FormatParagraphClick>("Ri", "Rientri"),
    Attrezzo<&TEditorMainForm::DataButton, &TEditorMainForm::UtilInsertDataClick>("ID", "Inserisci Dati"),
    Ctrl<&TEditorMainForm::Ruler>()
        .Allinea(alTop, 26)
        .Al<&TPaintBox::OnPaint, &TEditorMainForm::RulerPaint>()
        .Al<&TControl::OnMouseDown, &TEditorMainForm::RulerMouseDown>()
        .Al<&TControl::OnMouseMove, &TEditorMainForm::RulerMouseMove>()
        .Al<&TControl::OnMouseUp, &TEditorMainForm::RulerMouseUp>(),
    Ctrl<&TEditorMainForm::StatusBar>().Allinea(alBottom, 20),
    Ctrl<&TEditorMainForm::Editor>().Allinea(alClient).Con([](TRichEdit& e) {
      e.ScrollBars = ssVertical;
      e.WordWrap = true;
      // The selection stays visible when the focus goes to a font combo or a dialog, so the user
      // still sees what a change will apply to.
      e.HideSelection = false;
      e.AutoURLDetect = true;
      e.Font.Name = "Times New Roman";
      e.Font.Size = 12;
    }),
};

std::string Minuscole(std::string s) {
  // The cast to unsigned char is needed: accented letters are negative where char is signed, and
  // tolower is undefined for such values.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
// Without the dot and in lower case, so callers can compare directly: "Lettera.RTF" gives "rtf", a
// name without extension gives an empty text.
std::string Estensione(const std::string& path) {
  std::string e = ExtractFileExt(path);
  if (!e.empty() && e[0] == '.') e.erase(0, 1);
  return Minuscole(e);
}

struct Colore {
  TColor colore;
  const char* nome;
};
// The fixed colours of both colour menus, in menu order. BuildColourMenu adds "Automatic" after
// them.
constexpr Colore kColori[] = {{clBlack, "Black"}, {clMaroon, "Maroon"}, {clGreen, "Green"}, {clOlive, "Olive"},
                              {clNavy, "Navy"},   {clPurple, "Purple"}, {clTeal, "Teal"},   {clGray, "Gray"},
                              {clSilver, "Silver"}, {clRed, "Red"},     {clLime, "Lime"},   {clYellow, "Yellow"},
                              {clBlue, "Blue"},   {clFuchsia, "Fuchsia"}, {clAqua, "Aqua"}, {clWhite, "White"}};
// The RGB of a system colour for the swatch ("Automatic").
TColor ColoreReale(TColor c) {
  if (c == clWindowText) return clBlack;
  if (c == clWindow) return clWhite;
  return c;
}

// The key menu's groups: caption, first code, last code, designed captions.
struct GruppoChiavi {
  const char* caption;
  int da, a;
};
// Both ends of a range belong to the group. UpdateKeyCaptions uses the items 201 to 299, 301 to
// 300 + MaxDomande and 403 without testing the pointers, so these ranges must cover them:
// MaxDomande may not pass 20 unless the last group grows with it.
constexpr GruppoChiavi kGruppi[] = {
    {"Dati Vari", 401, 406},           {"Anagr. campi   1-20", 201, 220}, {"Anagr. campi 21-40", 221, 240},
    {"Anagr. campi 41-60", 241, 260}, {"Anagr. campi 61-80", 261, 280}, {"Anagr. campi 81-99", 281, 299},
    {"Dati Azienda", 801, 808},        {"Domande Aggiuntive", 301, 320},
};
// Captions a key has before a document is loaded: 405 gives "Utente Firma 2", 803 gives "riga &3".
// Codes without a fixed text take theirs from LeggiDatoChiave.
std::string CaptionProgettata(int codice) {
  switch (codice) {
    case 401: return "Data Odierna";
    case 402: return "Numero Progressivo";
    case 403: return "Data";
    case 404: case 405: case 406: return "Utente Firma " + std::to_string(codice - 403);
    case 801: return "&Nome";
    default: break;
  }
  if (codice > 801 && codice <= 808) return "riga &" + std::to_string(codice - 800);
  return LeggiDatoChiave(codice, false, false);
}
}  // namespace
}  // namespace qoEditor

// ---------------------------------------------------------------------------------------------
// Model extensions

std::string ImpostaEstensioneModelli(Tarchivio tipo, int raccoglitore) {
  // The last letter tells articles from the other archives, and the middle one the binder: binder
  // 2 gives "m2a" for articles and "m2c" otherwise. Outside 1 to 3 the "l" stays.
  std::string e = tipo == AArticoli78 ? "mla" : "mlc";
  if (raccoglitore >= 1 && raccoglitore <= 3) e[1] = static_cast<char>('0' + raccoglitore);
  return e;
}

// Accepts what ImpostaEstensioneModelli can build, in upper or lower case, with or without the
// dot: ".M2C" is a model, "m4c" and "rtf" are not.
bool EstensioneModello(const std::string& estensione) {
  std::string e = qoEditor::Minuscole(estensione);
  if (!e.empty() && e[0] == '.') e.erase(0, 1);
  return e.size() == 3 && e[0] == 'm' && (e[1] == 'l' || (e[1] >= '1' && e[1] <= '3')) && (e[2] == 'c' || e[2] == 'a');
}

// ---------------------------------------------------------------------------------------------
// The paragraph dialog

namespace qoEditorPar {
namespace {
using P = TParagraphFormatForm;
constexpr DatiFinestra kFinestra{.Caption = "Paragrafo", .Larghezza = 400, .Altezza = 230, .Bordo = bsDialog,
                                 .Icone = biSystemMenu, .Posizione = poMainFormCenter};
// One range for all the spin boxes. Negative values can be typed in each; FormatParagraphClick
// raises them to 0 where the paragraph cannot take them.
constexpr auto kSpin = [](TSpinEdit& s) {
  s.MinValue = -1000;
  s.MaxValue = 1000;
};
constexpr RigaFinestra<P> kControlli[] = {
    Ctrl<&P::GroupBox_rientri>(" Rientri ", 8, 8, 188, 104),
    Ctrl<&P::Label_sinistra>("&Sinistra: ", 10, 22, 90, 13),
    Ctrl<&P::LeftIndent>(nullptr, 110, 18, 66, 22).Con(kSpin),
    Ctrl<&P::Label_destra>("&Destra: ", 10, 50, 90, 13),
    Ctrl<&P::RightIndent>(nullptr, 110, 46, 66, 22).Con(kSpin),
    Ctrl<&P::Label_iniziale>("Spazio &Iniziale: ", 10, 78, 96, 13),
    Ctrl<&P::FirstIndent>(nullptr, 110, 74, 66, 22).Con(kSpin),
    Ctrl<&P::Alignment>(" Alineamento ", 204, 8, 188, 104).Con([](TRadioGroup& g) {
      // The order matters: FormatParagraphClick reads the index as 0 left, 1 right, 2 centre.
      g.Items.Add("a sinistra");
      g.Items.Add("a destra");
      g.Items.Add("centrale");
    }),
    Ctrl<&P::GroupBox_spazi>(" Spaziatura  ", 8, 118, 384, 56),
    Ctrl<&P::Label_prima>("&Prima: ", 10, 24, 50, 13),
    Ctrl<&P::SpaceBefore>(nullptr, 60, 20, 56, 22).Con(kSpin),
    Ctrl<&P::Label_dopo>("D&opo: ", 132, 24, 50, 13),
    Ctrl<&P::SpaceAfter>(nullptr, 182, 20, 56, 22).Con(kSpin),
    Ctrl<&P::Label_riga>("&Riga: ", 254, 24, 50, 13),
    Ctrl<&P::LineSpacing>(nullptr, 304, 20, 56, 22).Con(kSpin),
    Ctrl<&P::OKButton>("OK", 112, 8, kLarghezzaBottone, kAltezzaBottone).Su<&P::Panel1>(),
    Ctrl<&P::CancelButton>("Annulla", 206, 8, kLarghezzaBottone, kAltezzaBottone).Su<&P::Panel1>(),
};
}  // namespace
}  // namespace qoEditorPar

TParagraphFormatForm::TParagraphFormatForm() : TForm("TParagraphFormatForm") {
  Cornice.Collega(*this, Panel1, JvGradient1, {.Ok = &OKButton, .Annulla = &CancelButton});
  DisponiFinestra(*this, qoEditorPar::kFinestra, qoEditorPar::kControlli);
}

// ---------------------------------------------------------------------------------------------
// The editor window

TEditorMainForm::TEditorMainForm() : TForm("TEditorMainForm") {
  // The menus must exist before Editor.OnChange is set below, since that event ends in
  // UpdateStatus, which uses the menu items through their pointers.
  BuildMenus();
  Cornice.Collega(*this, PostoCornice::Conservato, false);
  DisponiFinestra(*this, qoEditor::kFinestra, qoEditor::kControlli);
  // UpdateStatus writes the first panel (line and column) and the second (modified mark).
  StatusBar.Panels = {{"", 120}, {"", 90}, {"", 400}};
  for (const char* n : {"Arial", "Courier New", "Times New Roman", "Verdana", "Tahoma"}) FontName.Items.Add(n);
  for (int s : {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36, 48, 72}) FontSize.Items.Add(std::to_string(s));
  BuildColourMenu(ForeMenu, false);
  BuildColourMenu(BackMenu, true);
  Editor.OnChange = Evento(this, &TEditorMainForm::EditorChange);
  Editor.OnURLClick = [this](TObject* s, const std::string& u) { EditorUrlClick(s, u); };
  OnCloseQuery = Evento(this, &TEditorMainForm::FormCloseQuery);
  OnClose = Evento(this, &TEditorMainForm::FormClose);
  OnDropFiles = [this](TObject* s, const std::vector<std::string>& files) { FormDropFiles(s, files); };
  PictureDialog.Filter = "Immagini (*.bmp;*.jpg;*.jpeg;*.png;*.gif)|*.bmp;*.jpg;*.jpeg;*.png;*.gif";
}

void TEditorMainForm::BuildMenus() {
  Menu = &MainMenu;
  // Adds an item with its handler and returns it for the member that keeps it; a shortcut of 0
  // means none.
  auto add = [this](TMenuItem* m, const char* caption, void (TEditorMainForm::*h)(TObject*), TShortCut sc = 0) {
    TMenuItem* it = m->Add(caption, Evento(this, h));
    it->ShortCut = sc;
    return it;
  };
  FileMenu = MainMenu.Items.Add("&File");
  FileNewItem = add(FileMenu, "&Nuovo", &TEditorMainForm::FileNewClick, ShortCut('N', scCtrl));
  FileOpenItem = add(FileMenu, "&Apri...", &TEditorMainForm::FileOpenClick, ShortCut('O', scCtrl));
  FileOpenModelItem = add(FileMenu, "Apri come Modello", &TEditorMainForm::FileOpenModelClick, VK_F4);
  FileMenu->AddSeparator();
  FileSaveItem = add(FileMenu, "&Salva", &TEditorMainForm::FileSaveClick, ShortCut('S', scCtrl));
  FileSaveAsItem = add(FileMenu, "Salva &con Nome...", &TEditorMainForm::FileSaveAsClick);
  FileSaveSelItem = add(FileMenu, "Salva Selezionato...", &TEditorMainForm::FileSaveSelClick);
  FileSaveModelItem = add(FileMenu, "Salva come Modello", &TEditorMainForm::FileSaveModelClick);
  FileMenu->AddSeparator();
  FilePrintItem = add(FileMenu, "Stampa", &TEditorMainForm::FilePrintClick, ShortCut('P', scCtrl));
  FileMenu->AddSeparator();
  FileExitItem = add(FileMenu, "&Chiudi", &TEditorMainForm::FileExitClick, ShortCut('X', scAlt));
  FileStopItem = add(FileMenu, "Esci", &TEditorMainForm::FileStopClick);

  EditMenu = MainMenu.Items.Add("&Modifica");
  // Refreshes the items just before the menu drops down. Another program may have changed the
  // clipboard in the meantime, and the editor gets no event for that.
  EditMenu->OnClick = Evento(this, &TEditorMainForm::EditMenuPopup);
  EditUndoItem = add(EditMenu, "&Annulla", &TEditorMainForm::EditUndoClick, ShortCut('Z', scCtrl));
  EditRedoItem = add(EditMenu, "&Ripristina", &TEditorMainForm::EditRedoClick, ShortCut('Y', scCtrl));
  EditMenu->AddSeparator();
  EditCutItem = add(EditMenu, "Taglia", &TEditorMainForm::EditCutClick, ShortCut('X', scCtrl));
  EditCopyItem = add(EditMenu, "&Copia", &TEditorMainForm::EditCopyClick, ShortCut('C', scCtrl));
  EditPasteItem = add(EditMenu, "&Incolla", &TEditorMainForm::EditPasteClick, ShortCut('V', scCtrl));
  EditPasteSpecialItem = add(EditMenu, "Incolla &Speciale...", &TEditorMainForm::EditPasteClick);
  EditSelectAllItem = add(EditMenu, "Seleziona tutto", &TEditorMainForm::EditSelectAllClick, ShortCut('A', scCtrl));
  EditSelectCopyItem = add(EditMenu, "Seleziona tutto e copia", &TEditorMainForm::EditSelectCopyClick, VK_F5);
  EditMenu->AddSeparator();
  EditFindItem = add(EditMenu, "&Trova...", &TEditorMainForm::EditFindClick, ShortCut('F', scCtrl));
  EditFindNextItem = add(EditMenu, "Trova Successivo", &TEditorMainForm::EditFindNextClick, VK_F3);
  EditReplaceItem = add(EditMenu, "Sostituisci", &TEditorMainForm::EditReplaceClick, ShortCut('H', scCtrl));
  EditMenu->AddSeparator();
  // Embedded objects are not kept by this editor: the item stays, never enabled.
  EditObjPropsItem = EditMenu->Add("Proprietà Oggetti");
  EditObjPropsItem->ShortCut = ShortCut(VK_RETURN, scAlt);
  EditObjPropsItem->Enabled = false;

  InsertMenu = MainMenu.Items.Add("&Inserisci");
  InsertObjectItem = InsertMenu->Add("&Oggetto...");
  InsertObjectItem->Enabled = false;
  InsertPictureItem = add(InsertMenu, "&Immagine...", &TEditorMainForm::InsertPictureClick);

  FormatMenu = MainMenu.Items.Add("F&ormato");
  FormatFontItem = add(FormatMenu, "Caratteri...", &TEditorMainForm::FormatFontClick);
  FormatParagraphItem = add(FormatMenu, "Paragrafo...", &TEditorMainForm::FormatParagraphClick);
  FormatProtectedItem = add(FormatMenu, "Pr&otetto", &TEditorMainForm::FormatProtectedClick);
  FormatHiddenItem = add(FormatMenu, "Nascosto", &TEditorMainForm::FormatHiddenClick);

  KeysMenu = MainMenu.Items.Add("&Chiavi");
  for (const auto& g : qoEditor::kGruppi) {
    TMenuItem* gruppo = KeysMenu->Add(g.caption);
    for (int c = g.da; c <= g.a; ++c) {
      TMenuItem* it = gruppo->Add(qoEditor::CaptionProgettata(c), Evento(this, &TEditorMainForm::KeyItemClick));
      // The code travels in Tag, from which KeyItemClick takes it back; KeyItems, indexed by the
      // same code, lets UpdateKeyCaptions find the item again.
      it->Tag = c;
      KeyItems[static_cast<size_t>(c)] = it;
    }
  }
  UtilMenu = MainMenu.Items.Add("&Utilità");
  UtilInsertDataItem = add(UtilMenu, "I&nserisci Dati", &TEditorMainForm::UtilInsertDataClick);
  UtilReplaceKeysItem = add(UtilMenu, "Sostituisci Chiavi", &TEditorMainForm::UtilReplaceKeysClick);
  UtilQuestionsItem = add(UtilMenu, "Visual. Domande", &TEditorMainForm::UtilQuestionsClick);
  UtilEmailItem = add(UtilMenu, "Invia per Email", &TEditorMainForm::EmailClick, VK_F6);
  EmailMenu = MainMenu.Items.Add("Email", Evento(this, &TEditorMainForm::EmailClick));
  HelpMenu = MainMenu.Items.Add("&Help");
  add(HelpMenu, "&Manuale", &TEditorMainForm::HelpClick);
}

// Builds both colour menus, with one handler for all their items. Tag holds the colour to apply,
// Swatch the colour to show.
void TEditorMainForm::BuildColourMenu(TPopupMenu& menu, bool back) {
  for (const auto& c : qoEditor::kColori) {
    TMenuItem* it = menu.Items.Add(c.nome, Evento(this, &TEditorMainForm::ColourClick));
    it->RadioItem = true;
    it->Swatch = c.colore;
    it->Tag = static_cast<intptr_t>(c.colore);
  }
  TMenuItem* automatico = menu.Items.Add("Automatic", Evento(this, &TEditorMainForm::ColourClick));
  automatico->RadioItem = true;
  // Tag keeps the system colour, which the handlers recognise as "Automatic"; the swatch needs a
  // real one, so it shows white or black.
  automatico->Tag = static_cast<intptr_t>(back ? clWindow : clWindowText);
  automatico->Swatch = qoEditor::ColoreReale(back ? clWindow : clWindowText);
  menu.OnPopup = Evento(this, &TEditorMainForm::ColourMenuPopup);
}

// The first entry is the one a file dialog starts with, so models lead when models are asked for.
// A free document sees no models, and plain text is offered for opening only.
std::string TEditorMainForm::Filter(bool models, bool open) const {
  std::string f;
  if (qoEditor::Modi.DocumentoLibero)
    f = "Documenti (*.rtf)|*.rtf";
  else if (models)
    f = "Modelli Lettere (*." + ModelExt + ")|*." + ModelExt + "|Lettere (*.rtf)|*.rtf";
  else
    f = "Lettere (*.rtf)|*.rtf|Modelli Lettere (*." + ModelExt + ")|*." + ModelExt;
  if (open) f += "|Files di Testo (*.TXT)|*.TXT";
  return f;
}

void TEditorMainForm::SetFileName(const std::string& name) {
  // FileName is more than a title: "SenzaNome" stands for a document with no file yet, and the
  // save functions then ask for a name.
  FileName = name;
  Caption = ExtractFileName(name) + " - " + Application->Title;
}

// Safe to repeat at any time, since it reads the editor and writes only to the controls around it.
void TEditorMainForm::UpdateStatus() {
  int line = 0, col = 0;
  Editor.PositionOf(Editor.SelStart, line, col);
  char buf[48];
  // Positions count from 0 in the editor and from 1 for the user.
  std::snprintf(buf, sizeof buf, "Line: %3d  Col: %3d", line + 1, col + 1);
  StatusBar.Panels[0].Text = buf;
  StatusBar.Panels[1].Text = Editor.Modified ? "Modificato" : "";
  EditPasteItem->Enabled = EditPasteSpecialItem->Enabled = Clipboard().HasText() || Clipboard().HasPicture();
  PasteButton.Enabled = EditPasteItem->Enabled;
  EditCutItem->Enabled = EditCopyItem->Enabled = Editor.SelLength > 0;
  CutButton.Enabled = CopyButton.Enabled = Editor.SelLength > 0;
  // The caption names the step that would be undone, using the text given to SaveUndo.
  EditUndoItem->Caption = "&Annulla " + Editor.UndoName();
  EditUndoItem->Enabled = UndoButton.Enabled = Editor.CanUndo();
  EditRedoItem->Caption = "&Ripristina " + Editor.RedoName();
  EditRedoItem->Enabled = RedoButton.Enabled = Editor.CanRedo();
  const TRichRun a = Editor.SelAttributes();
  BoldButton.Down = a.Font.Bold();
  ItalicButton.Down = a.Font.Italic();
  UnderlineButton.Down = a.Font.Underline();
  // A positive offset is superscript, a negative one subscript, so at most one of the two buttons
  // is down.
  SuperButton.Down = a.Offset > 0;
  SubButton.Down = a.Offset < 0;
  FormatProtectedItem->Checked = a.Protected;
  FormatHiddenItem->Checked = a.Hidden;
  const TParaAttributes p = Editor.Paragraph();
  LeftAlign.Down = p.Alignment == raLeft;
  CenterAlign.Down = p.Alignment == raCenter;
  RightAlign.Down = p.Alignment == raRight;
  JustifyAlign.Down = p.Alignment == raJustify;
  BulletsButton.Down = p.Bullet;
  // Writing to the combos can fire their OnChange. Without this flag, merely moving the caret
  // would apply the font found there to the selection again.
  Updating = true;
  FontName.Text = a.Font.Name;
  FontSize.Text = std::to_string(a.Font.Size);
  Updating = false;
  // The markers follow the paragraph of the caret, so the ruler is redrawn with it.
  Ruler.Invalidate();
}

void TEditorMainForm::UpdateKeyCaptions() {
  std::vector<std::string> righe;
  for (int i = 0; i < Editor.Lines.Count(); ++i) righe.push_back(Editor.Lines[i]);
  // The questions are gathered from the text before the captions of the codes from 301 on are
  // read.
  RaccogliDomande(righe);
  for (int c = 201; c <= 299; ++c) {
    const std::string l = LeggiDatoChiave(c, false, false);
    // A key without a text is hidden rather than removed, so its pointer stays valid and it can
    // come back with the next document. Codes 401, 402, 404 to 406 and 801 to 808 are not touched
    // and keep their first captions.
    KeyItems[static_cast<size_t>(c)]->Caption = l;
    KeyItems[static_cast<size_t>(c)]->Visible = !l.empty();
  }
  for (int c = 301; c <= 300 + MaxDomande; ++c) {
    const std::string l = LeggiDatoChiave(c, false, false);
    KeyItems[static_cast<size_t>(c)]->Caption = l;
    KeyItems[static_cast<size_t>(c)]->Visible = !l.empty();
  }
  const std::string data = LeggiDatoChiave(403, false, false);
  KeyItems[403]->Caption = data;
  KeyItems[403]->Visible = !data.empty();
}

// The window is reused, so what an earlier opening may have left behind has to be set again here:
// merge data, captions, visible items, flags and default extension.
void TEditorMainForm::PreparaEditor() {
  const ModiEditor& m = qoEditor::Modi;
  ModelExt = m.EstensioneModelli;
  DatiUnione.Domande = {};
  DatiUnione.Risposte = {};
  DatiUnione.InserisciChiavi = m.ModificaModello;
  DatiUnione.ProgressivoUsato = false;
  KeysMenu->Caption = DatiUnione.InserisciChiavi ? "&Chiavi" : "&Dati";
  UtilInsertDataItem->Caption = DatiUnione.InserisciChiavi ? "I&nserisci Dati" : "I&nserisci Chiavi";
  FileOpenModelItem->Visible = FileSaveModelItem->Visible = KeysMenu->Visible = !m.DocumentoLibero;
  UtilInsertDataItem->Visible = UtilReplaceKeysItem->Visible = UtilQuestionsItem->Visible = !m.DocumentoLibero;
  DataButton.Visible = !m.DocumentoLibero;
  // With more elements to come, closing the window means going on to the next one, so a second
  // item, "Esci", is shown to stop the whole run.
  FileExitItem->Caption = m.PiuElementi ? "S&uccessivo" : "&Chiudi";
  FileStopItem->Visible = m.PiuElementi;
  // Mail needs both mode 0 and a function registered in ApriEmailTesto.
  UtilEmailItem->Visible = EmailMenu->Visible = m.Modo == 0 && static_cast<bool>(ApriEmailTesto);
  Printed = false;
  StopMerge = false;
  DefaultExt = "rtf";
  OpenDialog.Filter = Filter(false, true);
  SaveDialog.Filter = Filter(false, false);
  if (!m.File.empty()) {
    // Emptied before loading, so if the file does not open the window shows an empty document and
    // not the previous letter.
    Editor.SetDocument({});
    Editor.Modified = false;
    OpenFile(m.File);
    // A letter is merged at once; a model being edited keeps its keys.
    if (!m.ModificaModello) SostituisciChiaviDocumento();
  } else {
    Editor.SetDocument({});
    Editor.Modified = false;
    SetFileName("SenzaNome");
    // Modified was cleared just above, so the AskSave inside FileOpenClick asks nothing. Mode 2
    // shows no window and therefore no dialog either.
    if (!m.NuovoDocumento && m.Modo != 2) FileOpenClick(this);
  }
  // Comes after loading and merging: otherwise the user's first undo could bring back the text
  // with its keys.
  Editor.ClearUndo();
  if (!m.DocumentoLibero) UpdateKeyCaptions();
  UpdateStatus();
}

// False has two meanings: for a missing file the document has taken the name, for a failed read it
// keeps the old one.
bool TEditorMainForm::OpenFile(const std::string& path) {
  if (!FileExists(path)) {
    // A name with no file behind it: the document takes the name only.
    SetFileName(path);
    return false;
  }
  try {
    // PlainText is on only while a text file is loaded and is switched off on both ways out. Left
    // on, it would apply to the next load or save as well.
    Editor.PlainText = qoEditor::Estensione(path) == "txt";
    Editor.LoadFromFile(path);
    Editor.PlainText = false;
  } catch (const std::exception& e) {
    Editor.PlainText = false;
    MostraErrore(e.what());
    return false;
  }
  SetFileName(path);
  // Cleared after the load, so what loading itself changed does not count as an edit.
  Editor.Modified = false;
  Editor.ClearUndo();
  UpdateStatus();
  return true;
}

// False when the user declines or the write fails. Name and Modified are then unchanged, which is
// how AskSave notices that the text is still unsaved.
bool TEditorMainForm::WriteFile(const std::string& path, bool askModel) {
  const std::string e = qoEditor::Estensione(path);
  if (askModel && (e == "mlc" || e == "mla") && !ChiediSiNo("Confermi scrittura Modello")) return false;
  try {
    Editor.PlainText = e == "txt";
    Editor.SaveToFile(path);
    Editor.PlainText = false;
  } catch (const std::exception&) {
    Editor.PlainText = false;
    // The text stays in the editor, still marked as modified.
    MostraErrore("Impossibile salvare il file " + path);
    UpdateStatus();
    return false;
  }
  // Name and Modified change only after a successful write.
  SetFileName(path);
  Editor.Modified = false;
  UpdateStatus();
  return true;
}

// True means the caller may discard the text.
bool TEditorMainForm::AskSave() {
  if (!Editor.Modified) return true;
  const bool senzaNome = FileName == "SenzaNome" || (qoEditor::Modi.ModificaModello && qoEditor::Modi.NuovoDocumento);
  std::string domanda = "Salvare le modifiche";
  if (!senzaNome) domanda = "Salvare le modifiche di " + FileName + "?";
  switch (ChiediDomanda(Caption, domanda, false, true)) {
    // FileSaveClick returns nothing, so Modified tells the outcome: after a cancelled dialog or a
    // failed write it is still set, and the caller must stop. Answer 2 gives up the changes; any
    // other answer stays in the document.
    case 1: FileSaveClick(this); return !Editor.Modified;
    case 2: return true;
    default: return false;
  }
}

// With models, or for a new model, the extension is forced. The name is settled before the
// overwrite question, so that the question concerns the file really written.
bool TEditorMainForm::SaveAs(bool models, bool askModel) {
  const bool modelloNuovo = qoEditor::Modi.ModificaModello && qoEditor::Modi.NuovoDocumento;
  SaveDialog.Filter = Filter(models, false);
  if (FileName == "SenzaNome") SaveDialog.InitialDir = LeggiCartellaDati();
  SaveDialog.FileName = FileName == "SenzaNome" ? "" : FileName;
  if (!SaveDialog.Execute()) return false;
  std::string nome = SaveDialog.FileName;
  // With DefaultExt "mlc" a model typed as "Sollecito.rtf" becomes "Sollecito.mlc". A letter only
  // gets an extension when it has none: "Lettera" becomes "Lettera.rtf", while "Note.txt" stays
  // and is written as plain text.
  if (modelloNuovo || models)
    nome = ChangeFileExt(nome, "." + DefaultExt);
  else if (ExtractFileExt(nome).empty())
    nome += "." + DefaultExt;
  if (FileExists(nome) && !ConfermaRiscrittura(nome)) return false;
  if (!WriteFile(nome, askModel)) return false;
  // From now on the document has a file, and FileSaveClick can write to it without the dialog.
  qoEditor::Modi.NuovoDocumento = false;
  return true;
}

void TEditorMainForm::SostituisciChiaviDocumento() {
  const TCursor prima = Screen->Cursor;
  Screen->SetCursor(crHourGlass);
  // The keys are replaced in a copy, so a replacement that does not succeed leaves the editor's
  // document as it was.
  TRichDocument d = Editor.Document();
  if (SostituisciChiavi(d.Paragraphs)) {
    // A document without keys comes back equal: then no undo step is made and the text is not
    // marked as modified, so closing asks nothing.
    if (!(d == Editor.Document())) {
      // Saved before SetDocument, so the undo step holds the text with its keys.
      Editor.SaveUndo("digitazione");
      Editor.SetDocument(d);
      Editor.Modified = true;
    }
  }
  Screen->SetCursor(prima);
  // The document counts as a letter from here on, even when there was nothing to replace.
  qoEditor::Modi.ModificaModello = false;
  DatiUnione.InserisciChiavi = false;
  // A merged letter is no model: saving it asks for a new name instead of writing over the model.
  if (EstensioneModello(DefaultExt) || EstensioneModello(ExtractFileExt(FileName))) {
    SetFileName("SenzaNome");
    DefaultExt = "rtf";
  }
  UpdateStatus();
}

// File

void TEditorMainForm::FileNewClick(TObject*) {
  if (!AskSave()) return;
  Editor.SetDocument({});
  Editor.ReadOnly = false;
  Editor.Modified = false;
  // The steps belong to the discarded text and would bring it back into the new document.
  Editor.ClearUndo();
  SetFileName("SenzaNome");
  UpdateStatus();
}

void TEditorMainForm::FileOpenClick(TObject*) {
  if (!AskSave()) return;
  OpenDialog.Filter = Filter(false, true);
  OpenDialog.InitialDir = LeggiCartellaDati();
  OpenDialog.FileName = "";
  // If the dialog is cancelled, the present document stays open.
  if (OpenDialog.Execute()) OpenFile(OpenDialog.FileName);
}

void TEditorMainForm::FileOpenModelClick(TObject*) {
  if (!AskSave()) return;
  OpenDialog.Filter = Filter(true, true);
  OpenDialog.InitialDir = RisolviCartella(Cartelle.CartellaArchivi);
  OpenDialog.FileName = "";
  if (!OpenDialog.Execute()) return;
  // The switch to model editing is made only once the file is open; a failed opening leaves modes
  // and menus as they were.
  if (OpenFile(OpenDialog.FileName)) {
    DefaultExt = ModelExt;
    qoEditor::Modi.ModificaModello = true;
    DatiUnione.InserisciChiavi = true;
    KeysMenu->Caption = "&Chiavi";
    UtilInsertDataItem->Caption = "I&nserisci Dati";
    UpdateKeyCaptions();
  }
}

void TEditorMainForm::FileSaveClick(TObject*) {
  const bool modelloNuovo = qoEditor::Modi.ModificaModello && qoEditor::Modi.NuovoDocumento;
  // Without a file to write to, or for a model not saved yet, the dialog is needed. The model gets
  // its extension first because SaveAs takes it from DefaultExt, and it is not asked to confirm
  // writing a model.
  if (FileName == "SenzaNome" || modelloNuovo) {
    if (modelloNuovo) DefaultExt = ModelExt;
    SaveAs(modelloNuovo, !modelloNuovo);
    return;
  }
  std::string nome = FileName;
  if (ExtractFileExt(nome).empty()) nome += "." + DefaultExt;
  WriteFile(nome, true);
}

void TEditorMainForm::FileSaveAsClick(TObject*) { SaveAs(false, true); }

void TEditorMainForm::FileSaveSelClick(TObject*) {
  if (Editor.SelLength <= 0) return;
  SaveDialog.Filter = Filter(false, false);
  SaveDialog.FileName = "";
  if (!SaveDialog.Execute()) return;
  std::string nome = SaveDialog.FileName;
  if (ExtractFileExt(nome).empty()) nome += "." + DefaultExt;
  if (FileExists(nome) && !ConfermaRiscrittura(nome)) return;
  // The selection alone, in a scratch editor that keeps its looks.
  TRichEdit parte{this};
  parte.Visible = false;
  TRichDocument d = Editor.Document();
  parte.SetDocument(d);
  // The tail is removed before the head, because removing the head first would shift the tail's
  // positions. With 20 characters and 7 selected from 5, the tail is 12 to 20 and goes first, then
  // 0 to 5, which leaves the 7.
  const int fine = Editor.SelStart + Editor.SelLength;
  parte.SelStart = fine;
  parte.SelLength = static_cast<int>(parte.Text().size()) - fine;
  parte.ReplaceSel("");
  parte.SelStart = 0;
  parte.SelLength = Editor.SelStart;
  parte.ReplaceSel("");
  try {
    parte.SaveToFile(nome);
  } catch (const std::exception&) {
    MostraErrore("Impossibile salvare il file " + nome);
  }
}

void TEditorMainForm::FileSaveModelClick(TObject*) {
  // Set before SaveAs, which forces this extension on the chosen name.
  DefaultExt = ModelExt;
  if (SaveAs(true, false)) {
    qoEditor::Modi.ModificaModello = true;
    DatiUnione.InserisciChiavi = true;
  }
}

void TEditorMainForm::FilePrintClick(TObject*) {
  if (!PrintDialog.Execute()) return;
  try {
    Editor.Print(FileName);
    // Set only when printing raised no exception. ApriEditorDocumento reads it to decide whether
    // the progressive number has been used up.
    Printed = true;
  } catch (const std::exception& e) {
    MostraErrore(e.what());
  }
}

void TEditorMainForm::FileExitClick(TObject*) { Close(); }
void TEditorMainForm::FileStopClick(TObject*) {
  // Set before Close, since it is what makes ApriEditorDocumento return false and so end the
  // caller's run.
  StopMerge = true;
  Close();
}

// Modifica

void TEditorMainForm::EditMenuPopup(TObject*) { UpdateStatus(); }
void TEditorMainForm::EditUndoClick(TObject*) {
  Editor.Undo();
  UpdateStatus();
}
void TEditorMainForm::EditRedoClick(TObject*) {
  Editor.Redo();
  UpdateStatus();
}
void TEditorMainForm::EditCutClick(TObject*) {
  if (Editor.SelLength <= 0) return;
  // The undo step is taken before the text changes; saved afterwards it would hold the text
  // already cut.
  Editor.SaveUndo("taglia");
  Editor.CopyToClipboard();
  Editor.ReplaceSel("");
  UpdateStatus();
}
void TEditorMainForm::EditCopyClick(TObject*) { Editor.CopyToClipboard(); }
void TEditorMainForm::EditPasteClick(TObject*) {
  if (!Clipboard().HasText() && !Clipboard().HasPicture()) return;
  Editor.SaveUndo("incolla");
  try {
    // When the clipboard offers both, the picture wins over the text. It is passed on as PNG
    // bytes, the form InsertPicture is given here.
    if (Clipboard().HasPicture())
      Editor.InsertPicture(Clipboard().AsBitmap().PngBytes());
    else
      Editor.ReplaceSel(Clipboard().AsText());
  } catch (const std::exception& e) {
    MostraErrore(e.what());
  }
  UpdateStatus();
}
void TEditorMainForm::EditSelectAllClick(TObject*) {
  Editor.SelectAll();
  UpdateStatus();
}
void TEditorMainForm::EditSelectCopyClick(TObject*) {
  Editor.SelectAll();
  Editor.CopyToClipboard();
}

void TEditorMainForm::EditFindClick(TObject*) {
  // A selected text is proposed as the one to look for, otherwise the last one searched.
  std::string testo = Editor.SelLength > 0 ? Editor.SelText() : FindTextValue;
  if (!ChiediTesto("Trova", "Testo da cercare", testo)) return;
  FindTextValue = testo;
  // With a selection the search starts one character after its beginning, so it does not find the
  // selected text itself again: a selection at 10 searches from 11. Without one it starts at the
  // caret.
  if (Editor.FindText(testo, Editor.SelStart + (Editor.SelLength > 0 ? 1 : 0), false, false) < 0) {
    std::string m = "Text \"%s\" not found.";
    // The text is put in by replacement and not by a format function, so a percent sign typed by
    // the user stays as it is.
    m.replace(m.find("%s"), 2, testo);
    MostraMessaggio(m);
  }
  UpdateStatus();
}

void TEditorMainForm::EditFindNextClick(TObject*) {
  if (FindTextValue.empty()) {
    EditFindClick(this);
    return;
  }
  // Skips the whole last hit: one at 10 of length 4 goes on from 14. The minimum of 1 moves a bare
  // caret forward. The search does not wrap; past the last hit it only beeps.
  if (Editor.FindText(FindTextValue, Editor.SelStart + std::max(1, Editor.SelLength), false, false) < 0) SystemBeep();
  UpdateStatus();
}

void TEditorMainForm::EditReplaceClick(TObject*) {
  std::string cerca = Editor.SelLength > 0 ? Editor.SelText() : FindTextValue;
  if (!ChiediTesto("Sostituisci", "Testo da cercare", cerca)) return;
  std::string con = ReplaceTextValue;
  if (!ChiediTesto("Sostituisci", "Sostituisci con", con)) return;
  // Both texts are kept only after both dialogs are confirmed; giving up at the second leaves the
  // earlier ones.
  FindTextValue = cerca;
  ReplaceTextValue = con;
  int da = 0, volte = 0;
  // One undo step for all the replacements, so a single undo takes them all back.
  Editor.SaveUndo("digitazione");
  while (Editor.FindText(cerca, da, false, false) >= 0) {
    Editor.ReplaceSel(con);
    // Goes on from where ReplaceSel leaves the caret and not from 0: otherwise replacing "a" with
    // "aa" would find its own result without end. Text before the caret at the start is searched
    // too, since da begins at 0.
    da = Editor.SelStart;
    ++volte;
  }
  if (volte == 0) {
    std::string m = "Text \"%s\" not found.";
    m.replace(m.find("%s"), 2, cerca);
    MostraMessaggio(m);
  }
  UpdateStatus();
}

// Inserisci, Formato

void TEditorMainForm::InsertPictureClick(TObject*) {
  PictureDialog.FileName = "";
  if (!PictureDialog.Execute()) return;
  const std::string nome = PictureDialog.FileName;
  // File names are held in code page 1252, while the stream is opened with a UTF-8 name.
  std::ifstream in(Cp1252ToUtf8(nome), std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), {}};
  // A file that could not be opened has failed without reaching its end, which tells it from one
  // read to the end.
  if (!in && !in.eof()) {
    MostraErrore("Impossibile leggere l'immagine " + nome);
    return;
  }
  Editor.SaveUndo("incolla");
  try {
    Editor.InsertPicture(bytes);
  } catch (const std::exception&) {
    // Metafiles and what is no picture at all: the text stays as it was.
    MostraErrore("Il file " + nome + " non è un'immagine che si possa inserire (BMP, JPEG, PNG, GIF)");
  }
  UpdateStatus();
}

void TEditorMainForm::FormatFontClick(TObject*) {
  FontDialog.Font = Editor.SelAttributes().Font;
  if (!FontDialog.Execute()) return;
  Editor.SaveUndo("digitazione");
  const TFont nuovo = FontDialog.Font;
  // The whole font is replaced, not only what was changed in the dialog, so a selection of mixed
  // fonts becomes uniform.
  Editor.ChangeSelRuns([&](TRichRun& r) { r.Font = nuovo; });
  UpdateStatus();
}

void TEditorMainForm::FormatParagraphClick(TObject*) {
  TParagraphFormatForm d;
  const TParaAttributes p = Editor.Paragraph();
  d.LeftIndent.Value = p.LeftIndent;
  d.RightIndent.Value = p.RightIndent;
  d.FirstIndent.Value = p.FirstIndent;
  // The dialog has no choice for justified text, which is shown as left.
  d.Alignment.ItemIndex = p.Alignment == raRight ? 1 : p.Alignment == raCenter ? 2 : 0;
  d.SpaceBefore.Value = p.SpaceBefore;
  d.SpaceAfter.Value = p.SpaceAfter;
  d.LineSpacing.Value = p.LineSpacing;
  if (d.ShowModal() != mrOk) return;
  // Starts from the present attributes, so those the dialog does not show, such as the bullet,
  // survive.
  TParaAttributes n = p;
  n.LeftIndent = d.LeftIndent.Value;
  // A negative right or first indent becomes 0: -5 gives 0. The left indent may stay negative
  // because it counts from the first line, which may be further in than the rest.
  n.RightIndent = std::max(0, static_cast<int>(d.RightIndent.Value));
  n.FirstIndent = std::max(0, static_cast<int>(d.FirstIndent.Value));
  const int a = d.Alignment.ItemIndex;
  // Index 0 on a justified paragraph keeps it justified, because the dialog could only show it as
  // left: confirming a new spacing must not lose the alignment. On any other paragraph index 0
  // means left.
  n.Alignment = a == 1 ? raRight : a == 2 ? raCenter : (a == 0 && p.Alignment != raJustify ? raLeft : p.Alignment);
  n.SpaceBefore = d.SpaceBefore.Value;
  n.SpaceAfter = d.SpaceAfter.Value;
  // 0 or less is single spacing, else "at least" the value.
  n.LineSpacing = std::max(0, static_cast<int>(d.LineSpacing.Value));
  Editor.SaveUndo("digitazione");
  Editor.SetParagraph(n);
  UpdateStatus();
}

void TEditorMainForm::FormatProtectedClick(TObject*) {
  // The new state is the opposite of what SelAttributes reports and is given to all runs of the
  // selection, so mixed text becomes uniform instead of being inverted piece by piece.
  const bool on = !Editor.SelAttributes().Protected;
  Editor.SaveUndo("digitazione");
  Editor.ChangeSelRuns([on](TRichRun& r) { r.Protected = on; });
  UpdateStatus();
}

void TEditorMainForm::FormatHiddenClick(TObject*) {
  const bool on = !Editor.SelAttributes().Hidden;
  Editor.SaveUndo("digitazione");
  Editor.ChangeSelRuns([on](TRichRun& r) { r.Hidden = on; });
  UpdateStatus();
}

void TEditorMainForm::BoldClick(TObject*) {
  const bool on = !Editor.SelAttributes().Font.Bold();
  Editor.SaveUndo("digitazione");
  // Only the bold bit is set or cleared; italic and underline of each run stay.
  Editor.ChangeSelRuns([on](TRichRun& r) { r.Font.Style = on ? (r.Font.Style | fsBold) : (r.Font.Style & ~fsBold); });
  UpdateStatus();
}
void TEditorMainForm::ItalicClick(TObject*) {
  const bool on = !Editor.SelAttributes().Font.Italic();
  Editor.SaveUndo("digitazione");
  Editor.ChangeSelRuns(
      [on](TRichRun& r) { r.Font.Style = on ? (r.Font.Style | fsItalic) : (r.Font.Style & ~fsItalic); });
  UpdateStatus();
}
void TEditorMainForm::UnderlineClick(TObject*) {
  const bool on = !Editor.SelAttributes().Font.Underline();
  Editor.SaveUndo("digitazione");
  Editor.ChangeSelRuns(
      [on](TRichRun& r) { r.Font.Style = on ? (r.Font.Style | fsUnderline) : (r.Font.Style & ~fsUnderline); });
  UpdateStatus();
}
void TEditorMainForm::SuperClick(TObject*) {
  // Subscript goes straight to superscript: -1 becomes 1, as does 0, and only 1 goes back to 0.
  // SubClick is the mirror of this.
  const bool on = Editor.SelAttributes().Offset <= 0;
  Editor.ChangeSelRuns([on](TRichRun& r) { r.Offset = on ? 1 : 0; });
  UpdateStatus();
}
void TEditorMainForm::SubClick(TObject*) {
  const bool on = Editor.SelAttributes().Offset >= 0;
  Editor.ChangeSelRuns([on](TRichRun& r) { r.Offset = on ? -1 : 0; });
  UpdateStatus();
}
void TEditorMainForm::AlignClick(TObject* Sender) {
  TParaAttributes p = Editor.Paragraph();
  // A Sender other than the three named buttons means left.
  p.Alignment = Sender == &CenterAlign ? raCenter : Sender == &RightAlign ? raRight : Sender == &JustifyAlign ? raJustify : raLeft;
  Editor.SetParagraph(p);
  UpdateStatus();
}
void TEditorMainForm::BulletsClick(TObject*) {
  TParaAttributes p = Editor.Paragraph();
  p.Bullet = !p.Bullet;
  Editor.SetParagraph(p);
  UpdateStatus();
}
void TEditorMainForm::FontNameChange(TObject*) {
  const std::string n = FontName.Text;
  // Ignores the changes UpdateStatus makes itself, and an emptied box, which would give the runs a
  // font without a name.
  if (Updating || n.empty()) return;
  Editor.ChangeSelRuns([&](TRichRun& r) { r.Font.Name = n; });
}
void TEditorMainForm::FontSizeChange(TObject*) {
  // atoi gives 0 for a text that is no number, and the test below then drops it: "abc" changes
  // nothing, "12pt" gives 12.
  const int n = std::atoi(std::string(FontSize.Text).c_str());
  if (Updating || n <= 0 || n > 1638) return;
  Editor.ChangeSelRuns([n](TRichRun& r) { r.Font.Size = n; });
}

void TEditorMainForm::ForeButtonClick(TObject*) { ForeMenu.Popup(ForeButton.Left, ForeButton.Top + ForeButton.Height); }
void TEditorMainForm::BackButtonClick(TObject*) { BackMenu.Popup(BackButton.Left, BackButton.Top + BackButton.Height); }

void TEditorMainForm::ColourMenuPopup(TObject* Sender) {
  const bool back = Sender == &BackMenu;
  const TRichRun a = Editor.SelAttributes();
  // Text without a background is stored as clNone but belongs to the item "Automatic", whose Tag
  // is clWindow, so it is translated before the comparison.
  const TColor attuale = back ? (a.Back == clNone ? clWindow : a.Back) : a.Font.Color;
  TMenuItem& items = back ? BackMenu.Items : ForeMenu.Items;
  for (int i = 0; i < items.Count(); ++i) items.Items(i)->Checked = static_cast<TColor>(items.Items(i)->Tag) == attuale;
}

void TEditorMainForm::ColourClick(TObject* Sender) {
  auto* it = dynamic_cast<TMenuItem*>(Sender);
  if (!it) return;
  bool back = false;
  // Both menus offer the same colours with the same tags, so only the menu an item belongs to
  // tells background from text.
  for (int i = 0; i < BackMenu.Items.Count(); ++i) back = back || BackMenu.Items.Items(i) == it;
  const auto c = static_cast<TColor>(it->Tag);
  Editor.SaveUndo("digitazione");
  // "Automatic" as background is stored as no colour at all, the reverse of the translation in
  // ColourMenuPopup.
  if (back)
    Editor.ChangeSelRuns([c](TRichRun& r) { r.Back = c == clWindow ? clNone : c; });
  else
    Editor.ChangeSelRuns([c](TRichRun& r) { r.Font.Color = c; });
  UpdateStatus();
}

// Chiavi, Utilità

void TEditorMainForm::KeyItemClick(TObject* Sender) {
  auto* it = dynamic_cast<TMenuItem*>(Sender);
  if (!it) return;
  bool annullata = false;
  // TestoChiave may ask the user something; if that is given up, neither the text nor the undo
  // list changes.
  const std::string t = TestoChiave(static_cast<int>(it->Tag), &annullata);
  if (annullata) return;
  Editor.SaveUndo("digitazione");
  Editor.ReplaceSel(t);
  // The codes 301 to 320 are the questions, whose captions can change once one has been inserted,
  // so the menu is read again.
  if (it->Tag >= 301 && it->Tag <= 320) UpdateKeyCaptions();
  UpdateStatus();
}

void TEditorMainForm::UtilInsertDataClick(TObject*) {
  // The menu's caption names what a click inserts now, the item's caption the mode it would switch
  // to; the two must be changed together.
  DatiUnione.InserisciChiavi = !DatiUnione.InserisciChiavi;
  KeysMenu->Caption = DatiUnione.InserisciChiavi ? "&Chiavi" : "&Dati";
  UtilInsertDataItem->Caption = DatiUnione.InserisciChiavi ? "I&nserisci Dati" : "I&nserisci Chiavi";
}

void TEditorMainForm::UtilReplaceKeysClick(TObject*) { SostituisciChiaviDocumento(); }

void TEditorMainForm::UtilQuestionsClick(TObject*) {
  std::vector<std::string> righe;
  for (int i = 0; i < Editor.Lines.Count(); ++i) righe.push_back(Editor.Lines[i]);
  // Gathered from the text as it is now, so questions typed since the opening are asked too.
  RaccogliDomande(righe);
  ChiediRisposteDomande();
}

void TEditorMainForm::EmailClick(TObject*) {
  // The letter goes out as plain text, without its formatting, and only if a mail function is
  // registered.
  if (ApriEmailTesto) ApriEmailTesto(qoEditor::Modi.Email, Editor.Lines.Text());
}

void TEditorMainForm::HelpClick(TObject*) { ApriGuidaIndice(); }

void TEditorMainForm::EditorChange(TObject*) { UpdateStatus(); }

void TEditorMainForm::EditorUrlClick(TObject*, const std::string& url) { ApriPaginaWeb(url, "la pagina"); }

// The ruler

int TEditorMainForm::MarkerX(int marker) const {
  // Indents are in points and the ruler in pixels, 4 pixels for 3 points: a first indent of 36
  // stands at 6 + 48 = 54.
  const TParaAttributes p = Editor.Paragraph();
  switch (marker) {
    case 0: return qoEditor::kMargine + p.FirstIndent * 4 / 3;
    // The left indent counts from the first line: with a first indent of 36 and a left one of -18
    // the marker stands at 6 + 18 * 4 / 3 = 30.
    case 1: return qoEditor::kMargine + (p.FirstIndent + p.LeftIndent) * 4 / 3;
    // The right indent counts back from the right margin, so this marker also moves when the
    // window changes width.
    default: return Ruler.Width - qoEditor::kMargine - p.RightIndent * 4 / 3;
  }
}

void TEditorMainForm::DragMarker(int, int x) {
  // During a drag only the guide line moves. The paragraph changes in DropMarker, so a whole drag
  // makes one undo step.
  GuideX = x;
  Ruler.Invalidate();
}

void TEditorMainForm::DropMarker(int marker, int x) {
  // -1 means that no guide line is drawn.
  GuideX = -1;
  TParaAttributes p = Editor.Paragraph();
  // The reverse of MarkerX: x 54 gives 48 * 3 / 4 = 36 points. Dropping the left marker at 30
  // gives 18 points, so with a first indent of 36 the stored left indent is -18.
  const int punti = (x - qoEditor::kMargine) * 3 / 4;
  if (marker == 0) {
    // The left indent is not adjusted, so the left marker, which counts from this one, moves along
    // by the same amount.
    p.FirstIndent = std::max(0, punti);
  } else if (marker == 1) {
    // Relative to the first line; the paragraph's left edge never before the page margin.
    p.LeftIndent = std::max(punti, 0) - p.FirstIndent;
  } else {
    // Measured from the right margin: with a ruler 700 wide and x 654, 40 pixels give 30 points. A
    // drop beyond the margin gives 0.
    p.RightIndent = std::max(0, (Ruler.Width - qoEditor::kMargine - x) * 3 / 4);
  }
  Editor.SaveUndo("digitazione");
  Editor.SetParagraph(p);
  UpdateStatus();
}

int TEditorMainForm::MarkerAt(int x, int y) const {
  // The first indent hangs from the top edge, the other two stand on the bottom one; where two
  // overlap, the nearer wins.
  const bool sopra = y < Ruler.Height / 2;
  // Only a marker less than 6 pixels away is caught; -1 means none. On equal distance the left
  // marker wins over the right one, because it is tried first and the comparison is strict.
  int scelto = -1, distanza = 6;
  for (int m : sopra ? std::vector<int>{0} : std::vector<int>{1, 2}) {
    const int d = std::abs(MarkerX(m) - x);
    if (d < distanza) scelto = m, distanza = d;
  }
  return scelto;
}

void TEditorMainForm::RulerMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y) {
  if (button != mbLeft) return;
  // A press away from the markers stores -1, and the moves and the release that follow are then
  // ignored.
  DraggedMarker = MarkerAt(x, y);
  if (DraggedMarker >= 0) DragMarker(DraggedMarker, x);
}

void TEditorMainForm::RulerMouseMove(TObject*, TShiftState, int x, int) {
  if (DraggedMarker >= 0) DragMarker(DraggedMarker, x);
}

void TEditorMainForm::RulerMouseUp(TObject*, TMouseButton, TShiftState, int x, int) {
  if (DraggedMarker < 0) return;
  // The number is kept aside because the drag is closed before the paragraph is changed.
  const int marker = DraggedMarker;
  DraggedMarker = -1;
  DropMarker(marker, x);
}

void TEditorMainForm::FormDropFiles(TObject*, const std::vector<std::string>& files) {
  // The first file dropped is opened, as with "Apri".
  if (files.empty() || !AskSave()) return;
  OpenFile(files.front());
}

void TEditorMainForm::RulerPaint(TObject*) {
  // There is nothing to draw on until the control has a canvas.
  if (!Ruler.Canvas) return;
  TCanvas& c = *Ruler.Canvas;
  c.Brush.Color = clBtnFace;
  c.FillRect(Rect(0, 0, Ruler.Width, Ruler.Height));
  c.Brush.Color = clWindow;
  c.FillRect(Rect(qoEditor::kMargine, 4, Ruler.Width - qoEditor::kMargine, Ruler.Height - 8));
  c.Pen.Color = clGray;
  // A tab mark at every character position of the editor's font.
  c.Font = Editor.Font;
  // At least 4 pixels, so the loop below moves on even if the measured width is 0, and the marks
  // do not run together with a small font.
  const int passo = std::max(4, c.TextWidth("0"));
  for (int x = qoEditor::kMargine, n = 0; x < Ruler.Width - qoEditor::kMargine; x += passo, ++n) {
    // Every tenth mark is the longest and every fifth of middle length, counted from the left
    // margin.
    const int h = n % 10 == 0 ? 8 : n % 5 == 0 ? 5 : 3;
    c.MoveTo(x, Ruler.Height - 8 - h);
    c.LineTo(x, Ruler.Height - 8);
  }
  // The three markers: first indent above, left and right below.
  c.Pen.Color = clBlack;
  c.Brush.Color = clSilver;
  auto triangolo = [&](int x, bool giu) {
    // The base is 8 pixels wide and the tip 6 away from it. In a ruler 26 high, the upper triangle
    // runs from 2 down to 8 and the lower ones from 17 up to 11.
    const int y = giu ? 2 : Ruler.Height - 9;
    const int p = giu ? y + 6 : y - 6;
    c.Polygon({TPoint{x - 4, y}, TPoint{x + 4, y}, TPoint{x, p}});
  };
  triangolo(MarkerX(0), true);
  triangolo(MarkerX(1), false);
  triangolo(MarkerX(2), false);
  if (GuideX >= 0) {
    c.Pen.Style = psDot;
    c.MoveTo(GuideX, 0);
    c.LineTo(GuideX, Ruler.Height);
    // The solid style is put back because the same canvas serves the next painting.
    c.Pen.Style = psSolid;
  }
}

// Closing

void TEditorMainForm::FormCloseQuery(TObject*, bool& CanClose) { CanClose = AskSave(); }

// The action is left as it comes in. The window object belongs to Finestra and is used again at
// the next opening.
void TEditorMainForm::FormClose(TObject*, TCloseAction&) {}

// ---------------------------------------------------------------------------------------------
// Openings

void CreaEditorLettere() {
  // Repeated calls are harmless: an existing window is kept with its document.
  if (!qoEditor::Finestra) qoEditor::Finestra = std::make_unique<TEditorMainForm>();
}

// Makes the window if there is none. The reference holds only until LiberaEditorLettere, so it
// should not be stored.
TEditorMainForm& EditorLettere() {
  CreaEditorLettere();
  return *qoEditor::Finestra;
}

// The modes go with the window, so the next opening starts from default values and a new window.
void LiberaEditorLettere() {
  qoEditor::Finestra.reset();
  qoEditor::Modi = {};
}
QOR_AZZERAMENTO(kAzzeraBase, LiberaEditorLettere);

bool ApriEditorDocumento(const ModiEditor& modi) {
  // Stored before the window is prepared, because PreparaEditor reads the modes from there and not
  // from an argument.
  qoEditor::Modi = modi;
  TEditorMainForm& f = EditorLettere();
  f.PreparaEditor();
  // In mode 2 the document is loaded and merged without being shown; its text can then be read
  // with TestoEditorLettere.
  if (modi.Modo != 2) f.ShowModal();
  // The number goes up once per opening, however often the letter was printed, and only if the
  // letter used it. Both flags were cleared by PreparaEditor, so they speak of this document
  // alone.
  if (f.Printed && DatiUnione.ProgressivoUsato) ++DatiUnione.Progressivo;
  // False tells a caller that works through several letters to stop.
  return !f.StopMerge;
}

// The other modes keep their default values.
void ApriEditorLettereLibero(const std::string& email) {
  ModiEditor m;
  m.Email = email;
  m.DocumentoLibero = true;
  ApriEditorDocumento(m);
}

// Plain text of the document last prepared; if no window exists yet, one is made for the call.
std::string TestoEditorLettere() { return EditorLettere().Editor.Lines.Text(); }
