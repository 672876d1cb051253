/*
 * Shows a text file as printed pages and prints them. The text goes from the file into Editor,
 * Ricostruisci lays it out into Pagine, AggiornaStatoAnteprima arranges those pages into Vista for
 * the chosen scale, and JvPreviewDoc1Paint draws from both. A change of text or page size needs
 * Ricostruisci, a change of scale only AggiornaStatoAnteprima, and the margin tick only a repaint.
 * The edit boxes hold the zoom, column and row numbers; the arrows just write into them.
 */
#include "printing/qoAntSt3.h"

#include <algorithm>

#include "common/qoDomand.h"
#include "common/qolibNumLeggi.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Printers.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"
#include "printing/qoAntSt3Form.h"

namespace qoAntSt3 {

using F = TFormAnteprimaSt3;
constexpr DatiFinestra kFinestra{.Nome = "FormAnteprimaSt3", .Caption = "Anteprima di stampa - ", .Larghezza = 860,
                                 .Altezza = 600, .Posizione = poScreenCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Panel_Alto>().Allinea(alTop, 36),
    Ctrl<&F::Label_Visualizzare>("Visualizzare: ", 8, 11, 76, 13),
    Ctrl<&F::ComboBox_Scala>(nullptr, 86, 7, 100, 21)
        .Con([](TComboBox& c) {
          // The entries must stay in the order of TPreviewScaleMode, since ModoScala casts the
          // index of the chosen one to that type.
          c.Style = csDropDownList;
          for (const char* s : {"Altezza", "Larghezza", "Zoom", "Più pagine"}) c.Items.Add(s);
        })
        .Al<&TComboBox::OnChange, &F::ComboBox_ScalaChange>(),
    Ctrl<&F::Label_Zoom>("Zoom", 196, 11, 34, 13),
    Ctrl<&F::Edit_Zoom>(nullptr, 232, 7, 44, 21),
    Ctrl<&F::UpDown_Zoom>(nullptr, 276, 7, 16, 21).Con([](TUpDown& u) {
      // These limits, and those of the columns and rows below, are repeated as clamps in
      // AggiornaStatoAnteprima; change them together, or the arrows and the typed numbers will
      // allow different ranges.
      u.Min = 10;
      u.Max = 500;
      u.Increment = 10;
      u.Position = 100;
    }),
    Ctrl<&F::Label_Colonne>("Colonne", 300, 11, 48, 13),
    Ctrl<&F::Edit_Colonne>(nullptr, 350, 7, 30, 21),
    Ctrl<&F::UpDown_Colonne>(nullptr, 380, 7, 16, 21).Con([](TUpDown& u) {
      u.Min = 1;
      u.Max = 10;
      u.Position = 1;
    }),
    Ctrl<&F::Label_Righe>("Righe", 404, 11, 34, 13),
    Ctrl<&F::Edit_Righe>(nullptr, 440, 7, 30, 21),
    Ctrl<&F::UpDown_Righe>(nullptr, 470, 7, 16, 21).Con([](TUpDown& u) {
      u.Min = 1;
      u.Max = 10;
      u.Position = 1;
    }),
    Ctrl<&F::CheckBox_Margini>("Margini", 496, 9, 70, 17).Clic<&F::CheckBox_MarginiClick>(),
    Ctrl<&F::Label_Pagine>("Pag. 0", 570, 11, 60, 13),
    Ctrl<&F::Button_Imposta>("Imposta", 636, 5, 66, 25).Clic<&F::Button_ImpostaClick>(),
    Ctrl<&F::Button_Stampa>("&Stampa", 706, 5, 70, 25).Clic<&F::Button_StampaClick>(),
    Ctrl<&F::Button_Esci>("&Esci", 780, 5, 70, 25).Con([](TButton& b) {
      b.ModalResult = mrCancel;
      b.Cancel = true;
    }),
    Ctrl<&F::PageControl1>().Allinea(alClient),
    Ctrl<&F::TabSheet_Testo>("Testo").Al<&TTabSheet::OnShow, &F::TabSheet_TestoShow>(),
    Ctrl<&F::TabSheet_Anteprima>("Anteprima").Al<&TTabSheet::OnShow, &F::TabSheet_AnteprimaShow>(),
    Ctrl<&F::Editor>().Allinea(alClient).Con([](TRichEdit& e) {
      e.Font.Name = "Courier New";
      e.Font.Size = 10;
    }),
    Ctrl<&F::ScrollBox_Anteprima>().Allinea(alClient),
    Ctrl<&F::JvPreviewDoc1>(nullptr, 0, 0, 100, 100).Al<&TPaintBox::OnPaint, &F::JvPreviewDoc1Paint>(),
};

}  // namespace qoAntSt3

TFormAnteprimaSt3::TFormAnteprimaSt3() : TForm("TFormAnteprimaSt3") {
  Cornice.Collega(*this, PostoCornice::Conservato);
  DisponiFinestra(*this, qoAntSt3::kFinestra, qoAntSt3::kControlli);
  // The three arrow pairs share one handler, which tells them apart by the sender.
  for (TUpDown* u : {&UpDown_Zoom, &UpDown_Colonne, &UpDown_Righe})
    u->OnClick = [this](TObject* s, TUDBtnType b) { UpDownClick(s, b); };
  Edit_Zoom.Text = "100";
  Edit_Colonne.Text = "1";
  Edit_Righe.Text = "1";
  CheckBox_Margini.Checked = false;
  // The page size must be set before the first layout, which CaricaTestoAnteprima starts.
  ImpostaMarginiAnteprima();
  ComboBox_Scala.ItemIndex = psmPageWidth;  // "Larghezza"
  OnClose = Evento(this, &TFormAnteprimaSt3::FormClose);
}

void TFormAnteprimaSt3::ImpostaMarginiAnteprima() {
  // The printer's page; its own unprintable offsets are not known beyond the half-inch margin.
  TPrinter& p = Printer();
  // The printer is asked for its page only while a job is open. Otherwise both sizes are 0 and the
  // fixed ones below apply, with width and height swapped for landscape.
  const int w = p.Printing() ? p.PageWidth() : 0, h = p.Printing() ? p.PageHeight() : 0;
  const bool orizzontale = p.Orientation == poLandscape;
  // At the 600 dots per inch used by the zoom formula in AggiornaStatoAnteprima, 4961 by 7016 is a
  // sheet of about 210 by 297 mm.
  Pagine.PageWidth = w > 0 ? w : (orizzontale ? 7016 : 4961);
  Pagine.PageHeight = h > 0 ? h : (orizzontale ? 4961 : 7016);
  Pagine.SetMarginsFor(0, 0, 0, 0);
}

void TFormAnteprimaSt3::CaricaTestoAnteprima(const std::string& percorso) {
  // Kept for the title of the print job; the text itself is read from the file only here.
  percorso_ = percorso;
  Editor.LoadFromFile(percorso);
  Caption = "Anteprima di stampa - " + ExtractFileName(percorso);
  Editor.SelStart = 0;
  Editor.SelLength = 0;
  Editor.Modified = false;
  Ricostruisci();
}

TPreviewScaleMode TFormAnteprimaSt3::ModoScala() const {
  // With nothing chosen the index is -1, which the clamp turns into the first mode.
  return static_cast<TPreviewScaleMode>(std::clamp(static_cast<int>(ComboBox_Scala.ItemIndex), 0, 3));
}

void TFormAnteprimaSt3::Ricostruisci() {
  // The layout comes first because the arrangement and the page count below depend on it.
  Pagine.Layout(Editor.Paragraphs());
  AggiornaStatoAnteprima();
}

// Reads the boxes, arranges the pages, then writes the accepted values back, so that the boxes,
// the arrows and the picture agree after each call.
void TFormAnteprimaSt3::AggiornaStatoAnteprima() {
  const int zoom = std::clamp(LeggiInteroOZero(Edit_Zoom.Text), 10, 500);
  const int colonne = std::clamp(LeggiInteroOZero(Edit_Colonne.Text), 1, 10);
  const int righe = std::clamp(LeggiInteroOZero(Edit_Righe.Text), 1, 10);
  // The floor of 100 keeps a window that is tiny or not yet laid out from giving an area of no
  // size.
  Vista = Pagine.Arrange(ModoScala(), zoom, colonne, righe, std::max(100, static_cast<int>(ScrollBox_Anteprima.Width)),
                         std::max(100, static_cast<int>(ScrollBox_Anteprima.Height)));
  JvPreviewDoc1.SetBounds(0, 0, Vista.Width, Vista.Height);
  // What the preview accepted goes back into the controls.
  Edit_Zoom.Text = std::to_string(ModoScala() == psmZoom ? zoom : static_cast<int>(Vista.Scale * 100 * 600 / 96));
  Edit_Colonne.Text = std::to_string(Vista.Columns);
  Edit_Righe.Text = std::to_string(righe);
  UpDown_Zoom.Position = zoom;
  UpDown_Colonne.Position = colonne;
  UpDown_Righe.Position = righe;
  Label_Pagine.Caption = "Pag. " + std::to_string(Pagine.PageCount());
  // On the text tab the scale controls disappear altogether; on the preview tab the zoom box shows
  // only in zoom mode, columns and rows only with several pages.
  const bool anteprima = PageControl1.ActivePage == &TabSheet_Anteprima;
  Label_Visualizzare.Visible = ComboBox_Scala.Visible = anteprima;
  const bool zoomVisibile = anteprima && ModoScala() == psmZoom;
  Label_Zoom.Visible = Edit_Zoom.Visible = UpDown_Zoom.Visible = zoomVisibile;
  const bool pagine = anteprima && ModoScala() == psmMultiPage;
  // The list type is spelled out because the addresses have different types and a plain brace list
  // could not settle on one.
  for (TControl* c : std::initializer_list<TControl*>{&Label_Colonne, &Edit_Colonne, &UpDown_Colonne, &Label_Righe,
                                                      &Edit_Righe, &UpDown_Righe})
    c->Visible = pagine;
  JvPreviewDoc1.Invalidate();
}

void TFormAnteprimaSt3::ComboBox_ScalaChange(TObject*) { AggiornaStatoAnteprima(); }

void TFormAnteprimaSt3::UpDownClick(TObject* s, TUDBtnType) {
  // Only the clicked pair writes its box, so a number typed into another box is not overwritten
  // and is taken up by the recalculation.
  if (s == &UpDown_Zoom) Edit_Zoom.Text = std::to_string(UpDown_Zoom.Position);
  if (s == &UpDown_Colonne) Edit_Colonne.Text = std::to_string(UpDown_Colonne.Position);
  if (s == &UpDown_Righe) Edit_Righe.Text = std::to_string(UpDown_Righe.Position);
  AggiornaStatoAnteprima();
}

void TFormAnteprimaSt3::CheckBox_MarginiClick(TObject*) { JvPreviewDoc1.Invalidate(); }

void TFormAnteprimaSt3::Button_ImpostaClick(TObject*) {
  if (!PrinterSetupDialog1.Execute()) return;
  // The new sheet must be read before the text is laid out on it.
  ImpostaMarginiAnteprima();
  Ricostruisci();
}

// The text may have been edited in the other tab, so the pages are built anew on each showing.
void TFormAnteprimaSt3::TabSheet_AnteprimaShow(TObject*) { Ricostruisci(); }
void TFormAnteprimaSt3::TabSheet_TestoShow(TObject*) { AggiornaStatoAnteprima(); }

void TFormAnteprimaSt3::JvPreviewDoc1Paint(TObject*) {
  TCanvas* c = JvPreviewDoc1.Canvas;
  if (!c) return;
  for (int n = 0; n < Pagine.PageCount(); ++n) {
    // The gray shadow is painted first and the page over it, shifted up and left by kShadow, so
    // that only a strip at the right and bottom remains.
    const TPoint p = Pagine.PagePlace(Vista, n);
    const int w = static_cast<int>(Pagine.PageWidth * Vista.Scale), h = static_cast<int>(Pagine.PageHeight * Vista.Scale);
    c->Brush.Color = clGray;
    c->Brush.Style = bsSolid;
    c->FillRect({p.X + TRichPages::kShadow, p.Y + TRichPages::kShadow, p.X + w + TRichPages::kShadow,
                 p.Y + h + TRichPages::kShadow});
    Pagine.DrawPage(*c, n, p.X, p.Y, Vista.Scale, CheckBox_Margini.Checked);
  }
}

void TFormAnteprimaSt3::Button_StampaClick(TObject*) {
  // Brings in edits made since the last layout, so that the page count offered in the dialog is
  // current.
  Ricostruisci();
  TPrintDialog d;
  const int n = Pagine.PageCount();
  d.FromPage = 0;  // all pages
  d.ToPage = 0;
  d.MinPage = n > 0 ? 1 : 0;
  d.MaxPage = n;
  if (!d.Execute()) return;
  // A bound left at 0 means open: with 7 pages, 0 and 0 print 1 to 7, 3 and 0 print 3 to 7, 3 and
  // 5 print just those.
  const int da = d.FromPage > 0 ? d.FromPage : 1;
  const int a = d.ToPage > 0 ? d.ToPage : n;
  try {
    Pagine.Print(Printer(), da, a, ExtractFileName(percorso_));
  } catch (const std::exception&) {
    MostraErrore("Errore durante la stampa");
  }
}

// Edits are dropped here and are not written to the file.
void TFormAnteprimaSt3::FormClose(TObject*, TCloseAction&) { Editor.Clear(); }

void MostraAnteprimaTestoFinestra(const std::string& percorso) {
  TFormAnteprimaSt3 f;
  // A file that cannot be loaded raises its error here, before any window is shown.
  f.CaricaTestoAnteprima(percorso);
  f.Button_Imposta.Visible = false;
  f.PageControl1.ActivePage = &f.TabSheet_Anteprima;
  f.ShowModal();
}
