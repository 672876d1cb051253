// The window "Stampa Modulo": modules designed, saved, previewed and printed for the chosen
// elements of an archive.
#include <algorithm>
#include <cmath>

#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParUltStampe.h"
#include "archive/qoServAnag.h"
#include "archive/qoglArch.h"
#include "common/HelpHtml.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "documents/qoFtDesc.h"
#include "documents/qoSysFatStampa.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/Printers.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"
#include "printing/qoAntpSt.h"
#include "printing/qoScAllineam.h"
#include "printing/qoStModu.h"
#include "printing/qoStModuForm.h"
#include "printing/qoStModuWin.h"
#include "printing/qomodpdpDis.h"

namespace qoStModuWin {

// Columns of the edit grid: placement k (0 to 2) from 3 + 7k: length, x, y, font, style, size,
// colour; its type in 24 + k.
constexpr int kColonne = 27;
// The position in this list is the column number, so it has to agree with Base and with the 24 + k
// rule: "X-2" is entry 11, which is Base(1) + 1, and "Tp-2" is entry 25, which is 24 + 1. A column
// inserted here shifts the numbers written out in ColonnaXY, Piazzamento, FineCella and
// Button_CarattereClick.
constexpr const char* kTitoli[kColonne] = {
    "N.",    "Costante", "Valore", "Lung-1", "X-1",   "Y-1",   "Carattere-1", "St-1", "Dim-1",
    "Col-1", "Lung-2",   "X-2",    "Y-2",    "Carattere-2", "St-2", "Dim-2", "Col-2", "Lung-3",
    "X-3",   "Y-3",      "Carattere-3", "St-3", "Dim-3", "Col-3", "Tp-1",   "Tp-2",  "Tp-3"};
// First column of placement k, its length: 3, 10 and 17 for k = 0, 1 and 2. The other six fields
// follow at offsets 1 to 6.
constexpr int Base(int k) { return 3 + 7 * k; }
// These are Base(k) + 1 and Base(k) + 2 for the three placements, the columns holding millimetres;
// the other numeric columns hold whole numbers.
bool ColonnaXY(int c) { return c == 4 || c == 5 || c == 11 || c == 12 || c == 18 || c == 19; }
// The placement a column belongs to.
int Piazzamento(int c) {
  // The type columns come first because 24 to 26 would also pass the test for 17 and land in the
  // third placement. Column 25 gives 1, and so does column 12. The constant and value columns fall
  // through to 0.
  if (c >= 24) return c - 24;
  if (c >= 17) return 2;
  if (c >= 10) return 1;
  return 0;
}

// A zero is shown as an empty cell, and PrendiModuloDaGriglia reads an empty cell back as 0, so a
// module goes to the grid and back unchanged. Mm follows the same rule for coordinates.
std::string Intero(int v) { return v == 0 ? "" : FormattaNumero(0, true, v); }
std::string Mm(double v) { return v == 0 ? "" : FormattaNumero(11, true, v); }
// The largest coordinate taken, in millimetres (a hundred metres: past any sheet).
constexpr double kCoordinataMassima = 100000;

using F = TFormStModu;
constexpr DatiFinestra kFinestra{.Nome = "FormStModu", .Caption = "Stampa Modulo", .Larghezza = 900,
                                 .Altezza = 560, .Posizione = poScreenCenter};
// Common button width and height. The bottom row places its buttons 90 pixels apart (8, 98, 188),
// which leaves 6 between them.
constexpr int kB = 84, kH = 25;

template <auto M>
constexpr auto Griglia() {
  // Both grids are set up here, so their rows stay aligned: row r of either one is row r of the
  // module.
  return Ctrl<M>().Allinea(alClient).Con([](TStringGrid& g) {
    g.FixedCols = 1;
    g.FixedRows = 1;
    // One row more than the module has, because row 0 holds the titles.
    g.RowCount = kRigheModulo + 1;
    g.Options = g.Options | goEditing | goTabs | goColSizing;
  });
}

// The layout of the window, applied by the constructor through DisponiFinestra. Button_Lunga and
// Button_CancellaRiga are given the same rectangle, which works because AggiornaBottoni shows one
// while it hides the other.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Panel_Alto>().Allinea(alTop, 36),
    Ctrl<&F::Label_Modulo>(" Modulo ", 8, 11, 60, 13),
    Ctrl<&F::ComboBox_Modulo>(nullptr, 72, 7, 260, 21).Al<&TComboBox::OnChange, &F::ComboBox_ModuloChange>(),
    Ctrl<&F::Button_Sfoglia>("Sfoglia ...", 340, 5, 90, kH).Clic<&F::Button_SfogliaClick>(),

    Ctrl<&F::Panel1>().Allinea(alBottom, 72),
    Ctrl<&F::Button_Stampa>("Stampa", 8, 6, kB, kH).Suggerisce("Stampa modulo").Clic<&F::Button_StampaClick>(),
    Ctrl<&F::Button_Anteprima>("Anteprima", 98, 6, kB, kH)
        .Suggerisce("Anteprima di stampa")
        .Clic<&F::Button_AnteprimaClick>(),
    Ctrl<&F::Button_Setup>("Setup", 188, 6, kB, kH)
        .Suggerisce("Consente la scelta della stampante")
        .Clic<&F::Button_SetupClick>(),
    Ctrl<&F::Button_Aggiorna>("Aggiorna", 278, 6, kB, kH).Clic<&F::Button_AggiornaClick>(),
    Ctrl<&F::Button_Lunga>("Lunga", 368, 6, kB, kH).Clic<&F::Button_LungaClick>(),
    Ctrl<&F::Button_CancellaRiga>("Cancella riga", 368, 6, kB, kH)
        .Condivide<&F::Button_Lunga>()
        .Clic<&F::Button_CancellaRigaClick>(),
    Ctrl<&F::Button_Carattere>("Carattere", 458, 6, kB, kH).Clic<&F::Button_CarattereClick>(),
    Ctrl<&F::Button_Allineamento>("Allineamento", 548, 6, kB, kH).Clic<&F::Button_AllineamentoClick>(),
    Ctrl<&F::Button_Importa>("Importa ", 8, 38, kB, kH)
        .Suggerisce("Importa da altro modulo")
        .Clic<&F::Button_ImportaClick>(),
    Ctrl<&F::Button_Salva>("Salva", 98, 38, kB, kH).Suggerisce("Salva i dati del modulo").Clic<&F::Button_SalvaClick>(),
    Ctrl<&F::Button_Help>("Help", 188, 38, kB, kH).Clic<&F::Button_HelpClick>(),
    Ctrl<&F::Button_Chiudi>("Chiudi", 804, 38, kB, kH).Con([](TButton& b) {
      // The button needs no handler: a modal result ends ShowModal. Nothing is taken back from the
      // controls on this way out.
      b.ModalResult = mrCancel;
      // Esc acts as a click on this button.
      b.Cancel = true;
    }),

    Ctrl<&F::PageControl1>().Allinea(alClient),
    Ctrl<&F::TabSheet_Stampa>("Stampa").Al<&TTabSheet::OnShow, &F::PageControl1Change>(),
    Ctrl<&F::TabSheet_Dati>("Dati").Al<&TTabSheet::OnShow, &F::PageControl1Change>(),
    Ctrl<&F::TabSheet_Dimensioni>("Dimensioni").Al<&TTabSheet::OnShow, &F::PageControl1Change>(),
    Ctrl<&F::TabSheet_Visualizza>("Visualizza").Al<&TTabSheet::OnShow, &F::PageControl1Change>(),

    Ctrl<&F::Panel_Importo>().Allinea(alTop, 34),
    Ctrl<&F::Label_Importo>("Importo", 8, 10, 60, 13).Con([](TLabel& l) {
      // Stampa copies this font to the canvas before drawing, so a change here changes printed
      // pages as well as the label.
      l.Font.Name = "Arial";
      l.Font.Size = 10;
    }),
    Ctrl<&F::Edit_Importo>(nullptr, 72, 6, 140, 21).Al<&TEdit::OnExit, &F::Edit_ImportoExit>(),
    Ctrl<&F::Label_Copie>("Copie", 240, 10, 50, 13),
    Ctrl<&F::SpinEdit_Copie>(nullptr, 294, 6, 60, 21).Con([](TSpinEdit& s) {
      // At least one copy, at most 999; Stampa applies the lower limit again when it reads the
      // value.
      s.MinValue = 1;
      s.MaxValue = 999;
      s.Value = 1;
    }),
    Griglia<&F::StringGrid_Stampa>(),

    Ctrl<&F::Panel_Riga>().Allinea(alTop, 34),
    Ctrl<&F::Button_Duplica>("Duplica riga", 4, 5, 80, kH).Clic<&F::Button_DuplicaClick>(),
    Ctrl<&F::Button_Copia>("Copia riga", 88, 5, 80, kH).Clic<&F::Button_CopiaClick>(),
    Ctrl<&F::Button_Incolla>("Incolla riga", 172, 5, 80, kH).Disabilitata().Clic<&F::Button_IncollaClick>(),
    Ctrl<&F::Label_Campo>("Campo:", 262, 11, 44, 13),
    Ctrl<&F::ComboBox_Campo>(nullptr, 308, 7, 160, 21),
    Ctrl<&F::Button_Riporta>("Riporta Campo", 472, 5, 96, kH).Clic<&F::Button_RiportaClick>(),
    Ctrl<&F::Button_Sposta>(" Sposta dato ", 576, 5, 90, kH)
        .Suggerisce("Solo riga attiva")
        .Clic<&F::Button_SpostaClick>(),
    Ctrl<&F::Label_Mm>("+/- mm", 672, 11, 46, 13),
    Ctrl<&F::Edit_Mm>(nullptr, 720, 7, 50, 21),
    Ctrl<&F::CheckBox_Tutte>("Tutte le righe", 776, 9, 110, 17),
    Griglia<&F::StringGrid_Dati>()
        .Clic<&F::StringGrid_DatiClick>()
        .Al<&TStringGrid::OnKeyDown, &F::StringGrid_DatiKeyDown>(),

    Ctrl<&F::Label_Altezza>("Altezza utile pagina ", 8, 14, 160, 13),
    Ctrl<&F::Edit_Altezza>(nullptr, 176, 10, 70, 21),
    Ctrl<&F::Label_Larghezza>("Larghezza utile pagina", 8, 40, 160, 13),
    Ctrl<&F::Edit_Larghezza>(nullptr, 176, 36, 70, 21),
    Ctrl<&F::Label_SpazioSu>("Spazio iniziale", 8, 66, 160, 13),
    Ctrl<&F::Edit_SpazioSu>(nullptr, 176, 62, 70, 21),
    Ctrl<&F::Label_SpazioSx>("Spazio a sinistra", 8, 92, 160, 13),
    Ctrl<&F::Edit_SpazioSx>(nullptr, 176, 88, 70, 21),
    Ctrl<&F::RadioGroup_Decimali>(" Trattamento decimali ", 8, 122, 238, 112)
        .Con([](TRadioGroup& g) {
          // The order of the items is the stored value: TrattamentoDecimali is the index, 0 to 3.
          // Reordering them would change the meaning of modules already saved.
          for (const char* s : {"uno/10", "uno,dieci", "uno,10", "uno/dieci"}) g.Items.Add(s);
        })
        .Clic<&F::DecimaliClick>(),
    Ctrl<&F::CheckBox_TogliVirgola>("Togliere la virgola dai decimali", 8, 244, 300, 17).Clic<&F::DecimaliClick>(),
    Ctrl<&F::CheckBox_Dimensioni>("Stampare dimensioni dati (utile solo nella fase di creazione del modulo)", 8, 270,
                                  480, 17),
    Ctrl<&F::CheckBox_Immagine>("Inserire immagine di sfondo", 300, 14, 260, 17).Clic<&F::CheckBox_ImmagineClick>(),
    Ctrl<&F::Label_Immagine>("Nome file immagine (bmp)", 300, 42, 180, 13),
    Ctrl<&F::Edit_Immagine>(nullptr, 300, 58, 380, 21),
    Ctrl<&F::Button_SfogliaImmagine>("Sfoglia ...", 688, 56, 90, kH).Clic<&F::Button_SfogliaImmagineClick>(),
    Ctrl<&F::Label_DaX>("da X", 300, 94, 40, 13),
    Ctrl<&F::Edit_DaX>(nullptr, 344, 90, 60, 21),
    Ctrl<&F::Label_AX>("a X", 420, 94, 40, 13),
    Ctrl<&F::Edit_AX>(nullptr, 464, 90, 60, 21),
    Ctrl<&F::Label_DaY>("da Y", 300, 122, 40, 13),
    Ctrl<&F::Edit_DaY>(nullptr, 344, 118, 60, 21),
    Ctrl<&F::Label_AY>("a Y", 420, 122, 40, 13),
    Ctrl<&F::Edit_AY>(nullptr, 464, 118, 60, 21),
    Ctrl<&F::CheckBox_NonStampare>("Non stampare immagine ", 300, 150, 260, 17).Clic<&F::CheckBox_ImmagineClick>(),

    Ctrl<&F::ScrollBox_Vis>().Allinea(alClient),
    Ctrl<&F::Image_Vis>(nullptr, 0, 0, 100, 100)
        .Con([](TImage& i) { i.AutoSize = true; })
        .Al<&TImage::OnMouseDown, &F::Image_VisMouseDown>(),
    Ctrl<&F::Edit_Vis>(nullptr, 0, 0, 60, 21)
        .Condivide<&F::Image_Vis>()
        .Al<&TEdit::OnKeyDown, &F::Edit_VisKeyDown>(),
};

// The file of a kept module name: its base name, trimmed.
std::string NomeBase(const std::string& nome) { return TogliSpazi(ExtractFileName(ChangeFileExt(nome, ""))); }

}  // namespace qoStModuWin

TFormStModu::TFormStModu() : TForm("TFormStModu") {
  Cornice.Collega(*this, PostoCornice::Conservato);
  // The table has to be applied before the lines below: it gives the grids their row count and
  // fixed cells, and the titles and row numbers are then written into those cells.
  DisponiFinestra(*this, qoStModuWin::kFinestra, qoStModuWin::kControlli);
  StringGrid_Dati.ColCount = qoStModuWin::kColonne;
  for (int c = 0; c < qoStModuWin::kColonne; ++c) StringGrid_Dati.Cells(c, 0) = qoStModuWin::kTitoli[c];
  StringGrid_Stampa.ColCount = 3;
  StringGrid_Stampa.Cells(0, 0) = "N.";
  StringGrid_Stampa.Cells(1, 0) = "Costante";
  StringGrid_Stampa.Cells(2, 0) = "Valore";
  // Column 0 numbers the rows in both grids. The row editing methods start from column 1, so these
  // numbers stay in place when rows move.
  for (int r = 1; r <= kRigheModulo; ++r) StringGrid_Stampa.Cells(0, r) = StringGrid_Dati.Cells(0, r) = std::to_string(r);
  // A double click on a print row does the same as the "Lunga" button.
  StringGrid_Stampa.OnDblClick = Evento(this, &TFormStModu::Button_LungaClick);
  OpenDialog1.Filter = "File parametri|*.mdl";
}

// Sets up the window for one archive before ShowModal. The order counts: the archive and the flags
// come first because the page and load handlers read them, then the list of modules, then the
// chosen module, and at the end the buttons and picture controls, which depend on what was loaded.
void TFormStModu::Prepara(RecArchivio* a, bool stampa) {
  archivio_ = a;
  stampa_ = stampa;
  // Editing saves from the start. Print mode begins without saving and turns it on when a design
  // page is shown or "Salva" is pressed.
  salva_ = !stampa;
  Caption = "Moduli " + TrovaNomeTipo(a->TipoArc7);
  const int primo = PrimoModuloTipo(a->TipoArc7);
  ComboBox_Modulo.Items.Clear();
  // Each archive type owns 20 consecutive slots of TestiStModu starting at primo, so item i of the
  // combo box is slot primo + i. Button_SfogliaClick relies on the same sum.
  for (int i = 0; i < 20; ++i) {
    // A reference, so the cleaned name is also written back into the shared list: a stored
    // "C:\Moduli\Lettera.mdl" becomes "Lettera" there and in the combo box.
    std::string& nome = UltStampe.TestiStModu[static_cast<size_t>(primo + i)];
    nome = qoStModuWin::NomeBase(nome);
    ComboBox_Modulo.Items.Add(nome);
  }
  ComboBox_Campo.Items.Clear();
  // Fields are numbered from 1 to Arita, while the combo box counts from 0.
  for (int n = 1; n <= a->Arita; ++n) ComboBox_Campo.Items.Add(a->DatiCampi[static_cast<size_t>(n)].NomeCampo);
  if (ComboBox_Campo.Items.Count() > 0) ComboBox_Campo.ItemIndex = 0;
  for (TButton* b : {&Button_Stampa, &Button_Anteprima, &Button_Setup, &Button_Aggiorna}) b->Visible = stampa;
  // The index is shared state that outlives the window, so it is brought into the 20 slots before
  // use.
  StatoModuli.IndiceModulo = std::clamp(StatoModuli.IndiceModulo, 0, 19);
  // The handler is detached while the item is chosen. It would load the module a second time and,
  // on an empty slot, open the file dialog before the window is shown.
  ComboBox_Modulo.OnChange = nullptr;
  ComboBox_Modulo.ItemIndex = StatoModuli.IndiceModulo;
  ComboBox_Modulo.OnChange = Evento(this, &TFormStModu::ComboBox_ModuloChange);
  CaricaModuloFinestra(NomeModulo());
  PageControl1.ActivePage = &TabSheet_Stampa;
  AggiornaBottoni();
  AggiornaImmagine();
}

std::string TFormStModu::NomeModulo() const {
  const int i = ComboBox_Modulo.ItemIndex;
  // No choice, or an index outside the list, gives an empty name; ComboBox_ModuloChange takes an
  // empty name as a request to browse.
  return i >= 0 && i < ComboBox_Modulo.Items.Count() ? ComboBox_Modulo.Items[i] : "";
}

// The one way a module enters the window, used on opening, on a change of slot, by "Sfoglia" and
// by "Importa". Callers follow it with AggiornaImmagine, since the loaded module may switch the
// background picture on or off.
void TFormStModu::CaricaModuloFinestra(const std::string& nome) {
  if (!CaricaModulo(nome)) {
    // The empty module (a missing file says nothing; a wrong one has said so).
    IniziaModulo();
  }
  // The three steps depend on each other. The edit grid is filled first, because AggiornaImporto
  // may put its fixed captions over rows 1 and 2; the values are resolved next, because
  // AggiornaImporto(true) reads the amount from the resolved cell of row 1.
  MostraModulo();
  RisolviValoriModulo(StringGrid_Stampa, archivio_, archivio_ ? archivio_->PElemtr : nullptr);
  AggiornaImporto(true);
}

// Copies ParametriModulo into the controls; PrendiModuloDaGriglia is its mirror. A field added to
// the module needs a line in both, or the next save would write back something other than what the
// user sees.
void TFormStModu::MostraModulo() {
  const RecParametriModulo& m = ParametriModulo;
  using namespace qoStModuWin;
  Edit_Altezza.Text = std::to_string(m.AltezzaPagina);
  Edit_Larghezza.Text = std::to_string(m.LarghezzaPagina);
  Edit_SpazioSu.Text = std::to_string(m.SpazioIniziale);
  Edit_SpazioSx.Text = std::to_string(m.SpazioSinistra);
  // Showing the module writes nothing into it: the decimals handler would take the comma box
  // before it is set.
  RadioGroup_Decimali.OnClick = nullptr;
  CheckBox_TogliVirgola.OnClick = nullptr;
  RadioGroup_Decimali.ItemIndex = m.TrattamentoDecimali;
  CheckBox_TogliVirgola.Checked = m.TogliVirgola;
  // The handlers come back once both controls hold the module's values, so from here on a call to
  // DecimaliClick reads a consistent pair.
  RadioGroup_Decimali.OnClick = Evento(this, &TFormStModu::DecimaliClick);
  CheckBox_TogliVirgola.OnClick = Evento(this, &TFormStModu::DecimaliClick);
  CheckBox_Immagine.Checked = m.ImmagineOk;
  Edit_Immagine.Text = m.NomeImmagine;
  Edit_DaX.Text = std::to_string(m.DaX);
  Edit_AX.Text = std::to_string(m.AX);
  Edit_DaY.Text = std::to_string(m.DaY);
  Edit_AY.Text = std::to_string(m.AY);
  CheckBox_NonStampare.Checked = m.NonStampareImmagine;
  TStringGrid& g = StringGrid_Dati;
  // Module rows count from 1, like the grid rows, so the same r serves both sides.
  for (int r = 1; r <= kRigheModulo; ++r) {
    const RigaModulo& riga = m.Righe[static_cast<size_t>(r)];
    g.Cells(1, r) = riga.Costante;
    g.Cells(2, r) = riga.Valore;
    for (int k = 0; k < 3; ++k) {
      const RecParModu& p = riga.P[static_cast<size_t>(k)];
      const int b = Base(k);
      g.Cells(b, r) = Intero(p.Lung1);
      g.Cells(b + 1, r) = Mm(p.x1);
      g.Cells(b + 2, r) = Mm(p.y1);
      g.Cells(b + 3, r) = p.Cart1;
      g.Cells(b + 4, r) = Intero(p.Styl12);
      g.Cells(b + 5, r) = Intero(p.Size1);
      g.Cells(b + 6, r) = Intero(p.Colr1);
      g.Cells(24 + k, r) = Intero(p.Tipo1);
    }
  }
}

// The controls are written into ParametriModulo as they are read, so the module in memory has
// already changed when the result is false; what a bad number prevents is the write to disk.
// Print, preview, "Salva" and the picture view all come through here, because drawing works from
// ParametriModulo and not from the edit grid.
bool TFormStModu::PrendiModuloDaGriglia() {
  RecParametriModulo& m = ParametriModulo;
  using namespace qoStModuWin;
  // One flag for all the fields: reading goes on after a bad number, so the user gets a single
  // message at the end.
  bool errore = false;
  std::string dove;  // the first bad number, for the message
  auto intero = [&errore](const std::string& t) {
    // An empty field counts as 0 and is no error; a number with decimals is rounded.
    return TestoVuoto(t) ? 0 : static_cast<int>(Round(LeggiNumero(t, 0, errore)));
  };
  auto mm = [&errore](const std::string& t) {
    if (TestoVuoto(t)) return 0.0;
    bool e = false;
    // Read into a flag of its own, then joined with the range test: 100000 is accepted, while
    // 100001 sets the common flag and is stored as 0.
    const double v = LeggiNumero(t, 11, e);
    // A place no page holds is a typing error, not a layout.
    if (e || std::fabs(v) > kCoordinataMassima) {
      errore = true;
      return 0.0;
    }
    return v;
  };
  m.AltezzaPagina = intero(Edit_Altezza.Text);
  m.LarghezzaPagina = intero(Edit_Larghezza.Text);
  m.SpazioIniziale = intero(Edit_SpazioSu.Text);
  m.SpazioSinistra = intero(Edit_SpazioSx.Text);
  // A radio group with nothing chosen gives -1, which becomes 0 here.
  m.TrattamentoDecimali = std::clamp(static_cast<int>(RadioGroup_Decimali.ItemIndex), 0, 3);
  m.TogliVirgola = CheckBox_TogliVirgola.Checked;
  m.ImmagineOk = CheckBox_Immagine.Checked;
  m.NomeImmagine = Edit_Immagine.Text;
  m.DaX = intero(Edit_DaX.Text);
  m.AX = intero(Edit_AX.Text);
  m.DaY = intero(Edit_DaY.Text);
  m.AY = intero(Edit_AY.Text);
  m.NonStampareImmagine = CheckBox_NonStampare.Checked;
  const TStringGrid& g = StringGrid_Dati;
  for (int r = 1; r <= kRigheModulo; ++r) {
    RigaModulo& riga = m.Righe[static_cast<size_t>(r)];
    riga.Costante = g.Cells(1, r);
    riga.Valore = g.Cells(2, r);
    for (int k = 0; k < 3; ++k) {
      RecParModu& p = riga.P[static_cast<size_t>(k)];
      const int b = Base(k);
      // Remembers whether an error was there before this placement, so that the row is named only
      // where the first one appears. An X-1 of 200000 in row 7 gives " alla riga 7". If a page
      // field was already wrong, prima is true throughout and the message names no row.
      const bool prima = errore;
      p.Lung1 = intero(g.Cells(b, r));
      p.x1 = mm(g.Cells(b + 1, r));
      p.y1 = mm(g.Cells(b + 2, r));
      p.Cart1 = g.Cells(b + 3, r);
      p.Styl12 = intero(g.Cells(b + 4, r));
      p.Size1 = intero(g.Cells(b + 5, r));
      p.Colr1 = intero(g.Cells(b + 6, r));
      p.Tipo1 = intero(g.Cells(24 + k, r));
      if (errore && !prima && dove.empty()) dove = " alla riga " + std::to_string(r);
    }
  }
  // A bad number is not saved as 0 over what the file holds.
  if (errore) {
    MostraErrore("Dati numerici errati" + dove + (salva_ ? ": il modulo non è stato salvato" : ""));
    return false;
  }
  // The file takes the name of the chosen slot, whichever file the data was loaded from. In print
  // mode with the save flag off, the values are taken for drawing and no file is written.
  if (salva_) SalvaModulo(NomeModulo());
  return true;
}

namespace qoStModuWin {
// Whether the amount in figures comes from the element (a placeholder in row 1).
bool ImportoDaElemento() {
  // Both brackets must be present, with other text allowed around them: "Euro [Saldo]" counts,
  // "Saldo" does not. The module in memory is tested, so an edit in the grid counts after
  // PrendiModuloDaGriglia has run.
  const std::string& v1 = ParametriModulo.Righe[1].Valore;
  return v1.find('[') != std::string::npos && v1.find(']') != std::string::npos;
}
}  // namespace qoStModuWin

// Brings the amount box and the amount rows of the print grid into step. With daElemento true the
// amount starts again from the element, or from empty when row 1 has no placeholder; with false
// the text in the box is kept and worked out again.
void TFormStModu::AggiornaImporto(bool daElemento) {
  const bool segnaposto = qoStModuWin::ImportoDaElemento();
  if (daElemento) Edit_Importo.Text = segnaposto ? std::string(StringGrid_Stampa.Cells(2, 1)) : std::string();
  // The amount passes through a local string and is shown again after the call, so the box
  // displays the text as AggiornaImportoModulo leaves it.
  std::string importo = Edit_Importo.Text;
  AggiornaImportoModulo(StringGrid_Stampa, importo);
  Edit_Importo.Text = importo;
  // Without a placeholder the amount is typed by hand, and rows 1 and 2 carry fixed captions.
  // FineCella puts the same captions back when those cells are edited.
  if (!segnaposto) {
    StringGrid_Dati.Cells(1, 1) = "Importo in cifre";
    StringGrid_Dati.Cells(1, 2) = "Importo in lettere";
  }
}

// "Lunga" works on the print grid, the four buttons below on the edit grid, so they take turns
// with the page shown.
void TFormStModu::AggiornaBottoni() {
  const bool pagStampa = PageControl1.ActivePage == &TabSheet_Stampa;
  Button_Lunga.Visible = pagStampa;
  Button_Aggiorna.Enabled = pagStampa;
  for (TButton* b : {&Button_CancellaRiga, &Button_Carattere, &Button_Importa, &Button_Allineamento})
    b->Visible = !pagStampa;
}

void TFormStModu::AggiornaImmagine() {
  const bool su = CheckBox_Immagine.Checked;
  for (TControl* c : std::initializer_list<TControl*>{&Label_Immagine, &Edit_Immagine, &Button_SfogliaImmagine,
                                                      &Label_DaX, &Edit_DaX, &Label_AX, &Edit_AX, &Label_DaY,
                                                      &Edit_DaY, &Label_AY, &Edit_AY, &CheckBox_NonStampare})
    c->Visible = su;
  // The picture page needs both a background image and print mode, because the values placed on it
  // go to the print grid.
  TabSheet_Visualizza.TabVisible = su && stampa_;
}

// A page shown (by the user or by the program).
void TFormStModu::PageControl1Change(TObject*) {
  // Pages can report being shown before Prepara has given the window an archive; there is nothing
  // to display yet.
  if (!archivio_) return;
  // Opening a design page in print mode turns saving on until Prepara runs again, so a later print
  // or preview also writes the module to its file.
  if (PageControl1.ActivePage == &TabSheet_Dati || PageControl1.ActivePage == &TabSheet_Dimensioni) salva_ = true;
  if (PageControl1.ActivePage == &TabSheet_Visualizza) MostraVisualizza();
  AggiornaBottoni();
}

void TFormStModu::ComboBox_ModuloChange(TObject*) {
  // The slot is remembered in shared state, so the next window starts on the same position.
  StatoModuli.IndiceModulo = std::max(0, static_cast<int>(ComboBox_Modulo.ItemIndex));
  if (TestoVuoto(NomeModulo())) {
    // An empty slot has nothing to load. Browsing fills the slot and loads the module itself,
    // hence the return just after.
    Button_SfogliaClick(this);
    return;
  }
  CaricaModuloFinestra(NomeModulo());
  if (ParametriModulo.ImmagineOk && !ParametriModulo.NonStampareImmagine && TabSheet_Visualizza.TabVisible)
    PageControl1.ActivePage = &TabSheet_Visualizza;
  AggiornaImmagine();
}

void TFormStModu::Button_SfogliaClick(TObject*) {
  OpenDialog1.Title = "File parametri";
  // The documents folder is set only while the dialog has no folder; after that its own folder is
  // kept. "Importa" uses the same dialog and so shares it.
  if (TestoVuoto(OpenDialog1.InitialDir)) OpenDialog1.InitialDir = RisolviCartellaImpostata(Cartelle.CartellaDocumenti);
  if (!OpenDialog1.Execute()) return;
  // Just the base name is kept: folder and extension are dropped before the name goes into the
  // slot and on to the load.
  const std::string nome = qoStModuWin::NomeBase(OpenDialog1.FileName);
  // With nothing chosen, the file goes into the first slot.
  const int i = std::max(0, static_cast<int>(ComboBox_Modulo.ItemIndex));
  // The name is stored twice, in the shared list that lasts beyond the window and in the combo box
  // that NomeModulo reads. The two must agree, or the window would save under one name and reopen
  // under another.
  UltStampe.TestiStModu[static_cast<size_t>(PrimoModuloTipo(archivio_->TipoArc7) + i)] = nome;
  ComboBox_Modulo.Items.Put(i, nome);
  ComboBox_Modulo.ItemIndex = i;
  CaricaModuloFinestra(nome);
  AggiornaImmagine();
}

void TFormStModu::Button_ImportaClick(TObject*) {
  // The title is set on every use because "Sfoglia" opens the same dialog with another one.
  OpenDialog1.Title = "File da copiare";
  if (TestoVuoto(OpenDialog1.InitialDir)) OpenDialog1.InitialDir = RisolviCartellaImpostata(Cartelle.CartellaDocumenti);
  if (!OpenDialog1.Execute()) return;
  // Read under the current module's name: a later save writes it there.
  CaricaModuloFinestra(qoStModuWin::NomeBase(OpenDialog1.FileName));
  AggiornaImmagine();
}

void TFormStModu::Button_SalvaClick(TObject*) {
  salva_ = true;
  // A bad number keeps the window open on the data.
  if (PrendiModuloDaGriglia() && !stampa_) ModalResult = mrOk;
}

void TFormStModu::Button_AggiornaClick(TObject*) {
  // Works the values out again from the first element. What was typed into the resolved cells of
  // the print grid gives way to the element's data.
  RisolviValoriModulo(StringGrid_Stampa, archivio_, archivio_->PElemtr);
  AggiornaImporto(true);
}

void TFormStModu::Edit_ImportoExit(TObject*) { AggiornaImporto(false); }
void TFormStModu::DecimaliClick(TObject*) {
  // These two settings go into the module at once, without waiting for PrendiModuloDaGriglia,
  // because the amount is rewritten on the next step and depends on them. The amount typed by the
  // user is kept.
  ParametriModulo.TrattamentoDecimali = std::max(0, static_cast<int>(RadioGroup_Decimali.ItemIndex));
  ParametriModulo.TogliVirgola = CheckBox_TogliVirgola.Checked;
  AggiornaImporto(false);
}
void TFormStModu::CheckBox_ImmagineClick(TObject*) { AggiornaImmagine(); }

void TFormStModu::Button_SfogliaImmagineClick(TObject*) {
  TOpenDialog d;
  d.Title = "File Immagine di sfondo";
  d.Filter = "File BitMap|*.bmp|File jpeg|*.jpg";
  if (!d.Execute()) return;
  // A name typed without an extension is taken as a bitmap: "sfondo" becomes "sfondo.bmp".
  Edit_Immagine.Text = ExtractFileExt(d.FileName).empty() ? d.FileName + ".bmp" : d.FileName;
}

void TFormStModu::Button_SetupClick(TObject*) { PrinterSetupDialog1.Execute(); }
void TFormStModu::Button_HelpClick(TObject*) { ApriGuida("anagrafica\\stampa_moduli.html"); }

// Rendering: the first page keeps the print grid as typed; every further page takes its element's
// values. Returns the pages drawn.
int TFormStModu::Stampa(bool anteprima) {
  TCanvas* canvas = nullptr;
  ScalaModulo s;
  TBitmap& bmp = BitmapAnteprima();
  if (anteprima) {
    // The preview is 96% of the screen width, with the screen counted as 1024 at most: a 1920
    // pixel screen gives 983. The height keeps the page's proportions, so a page of 210 by 297
    // becomes 983 by 1390.
    const int larghezza = std::min(Screen->Width, 1024);
    const int w = static_cast<int>(Round(larghezza * 0.96));
    int h = static_cast<int>(Round(static_cast<double>(ParametriModulo.AltezzaPagina) /
                                   std::max(1, ParametriModulo.LarghezzaPagina) * w));
    // A module without a page height gets a square bitmap. The limits of 1 here and in the
    // division above keep an empty page size from dividing by zero or asking for an empty bitmap.
    if (h == 0) h = w;
    bmp = TBitmap();
    bmp.SetSize(std::max(1, w), std::max(1, h));
    canvas = &bmp.Canvas();
    s = ScalaAnteprima(Screen->Width);
  } else {
    // The printer's canvas and page size are used here, so Button_StampaClick must have called
    // BeginDoc before this point.
    canvas = &Printer().Canvas();
    s = ScalaDispositivo(Printer().PageWidth(), Printer().PageHeight());
  }
  // Starting state for the drawing: the font of the amount label in black, with a clear brush so
  // that text does not paint over the background picture.
  canvas->Font = Label_Importo.Font;
  canvas->Font.Color = 0;
  canvas->Brush.Color = clWhite;
  canvas->Brush.Style = bsClear;
  const int copie = anteprima ? 1 : std::max(1, static_cast<int>(SpinEdit_Copie.Value));
  int pagine = 0;
  for (const ELEM* e = archivio_->PElemtr; e; e = e->Psucc) {
    // Elements outside the selection take no page.
    if (!e->ValidoSel) continue;
    // Copies are printed element by element: two elements with three copies give six pages, the
    // first element's three and then the second's three.
    for (int k = 0; k < copie; ++k) {
      // Reached only when printing, as the preview returns after its first page. The page break
      // comes before a page and not after it, so the document does not end on a blank sheet.
      if (pagine > 0) {
        Printer().NewPage();
        canvas = &Printer().Canvas();
        RiempiPagina(e);
      }
      DisegnaPaginaModulo(*canvas, s, StringGrid_Stampa, CheckBox_Dimensioni.Checked, !anteprima);
      ++pagine;
      if (anteprima) return pagine;
    }
  }
  // With no element selected the preview still shows the layout with the values in the grid, and
  // the result stays 0.
  if (pagine == 0 && anteprima) DisegnaPaginaModulo(*canvas, s, StringGrid_Stampa, CheckBox_Dimensioni.Checked, false);
  return pagine;
}

// A further page: its element's values and its own amount rows, built as the first page's were
// (the raw field would print without its amount in words).
void TFormStModu::RiempiPagina(const ELEM* e) {
  // The values must be resolved before the amount is read, because with a placeholder the amount
  // is the resolved cell of row 1. Without one, the amount typed in the box is repeated on every
  // further page.
  RisolviValoriModulo(StringGrid_Stampa, archivio_, e);
  std::string importo =
      qoStModuWin::ImportoDaElemento() ? std::string(StringGrid_Stampa.Cells(2, 1)) : std::string(Edit_Importo.Text);
  AggiornaImportoModulo(StringGrid_Stampa, importo);
}

void TFormStModu::Button_StampaClick(TObject*) {
  PrendiModuloDaGriglia();
  TPrintDialog d;
  if (!d.Execute()) return;
  // Tells a failure inside the document from one in BeginDoc itself; a job is aborted only if it
  // was really opened and is still printing.
  bool iniziato = false;
  try {
    Printer().Title = "Modulo " + NomeModulo();
    Printer().BeginDoc();
    iniziato = true;
    Stampa(false);
    Printer().EndDoc();
  } catch (const std::exception&) {
    if (iniziato && Printer().Printing()) Printer().Abort();
    MostraErrore("Errore durante la stampa");
  }
  // The grid shows the first element again.
  Button_AggiornaClick(this);
}

void TFormStModu::Button_AnteprimaClick(TObject*) {
  PrendiModuloDaGriglia();
  // Draws into the shared bitmap of BitmapAnteprima. The scale passed on below is computed from
  // the same screen width as the one used for drawing, so positions in the preview match the
  // picture.
  Stampa(true);
  const ScalaModulo s = ScalaAnteprima(Screen->Width);
  MostraAnteprimaImmagine(false, "", s.X, s.Y, ParametriModulo.SpazioSinistra, ParametriModulo.SpazioIniziale, 0);
}

void TFormStModu::Button_LungaClick(TObject*) {
  const int r = StringGrid_Stampa.Row;
  if (r < 1 || r > kRigheModulo) return;
  // A stored length under 15 counts as not set and becomes 60. The length that comes back from the
  // dialog is kept between 15 and 180 and remembered in the module.
  int32_t lunghezza = ParametriModulo.LunghezzaRiga < 15 ? 60 : ParametriModulo.LunghezzaRiga;
  if (!ApriDescrizioneLunga(StringGrid_Stampa.Cells(2, r), lunghezza)) return;
  lunghezza = std::clamp<int32_t>(lunghezza, 15, 180);
  ParametriModulo.LunghezzaRiga = lunghezza;
  std::string testo;
  for (const std::string& s : RigheDescrizioneLunga()) testo += (testo.empty() ? "" : " ") + s;
  // TagliaRiga takes one line off the front of testo and leaves the rest in it; the loop below
  // depends on this to know when the text is used up.
  std::string pezzo = TagliaRiga(testo, lunghezza);
  StringGrid_Stampa.Cells(2, r) = pezzo;
  // The rest goes to the next rows while their constant holds a double quote.
  for (int k = r + 1; k <= kRigheModulo && !testo.empty(); ++k) {
    // The first row without the quote ends the run even if text is left, so rows with a constant
    // of their own keep their value.
    if (std::string(StringGrid_Stampa.Cells(1, k)).find('"') == std::string::npos) break;
    StringGrid_Stampa.Cells(2, k) = TagliaRiga(testo, lunghezza);
  }
}

// ---------------------------------------------------------------------------------------------
// Editing the rows

void TFormStModu::StringGrid_DatiClick(TObject*) {
  const int c = StringGrid_Dati.Col;
  // Moving makes sense for coordinates and inserting a field for the value column, so each button
  // follows the column just clicked.
  Button_Sposta.Enabled = qoStModuWin::ColonnaXY(c);
  Button_Riporta.Enabled = c == 2;
  Button_CancellaRiga.Enabled = true;
}

// Tidies a cell when its editing ends, according to its column. A "+" copies the cell above, from
// row 2 on; other text loses its control characters and outer spaces.
void TFormStModu::FineCella(int c, int r) {
  TStringGrid& g = StringGrid_Dati;
  std::string t = g.Cells(c, r);
  if (r >= 2 && TogliSpazi(t) == "+") {
    t = g.Cells(c, r - 1);
  } else {
    t.erase(std::remove_if(t.begin(), t.end(), [](char ch) { return static_cast<unsigned char>(ch) < 32; }), t.end());
    t = TogliSpazi(t);
  }
  // The constants of the first two rows are fixed: whatever was typed there is replaced.
  if (c == 1 && r == 1) t = "Importo in cifre";
  if (c == 1 && r == 2) t = "Importo in lettere";
  if (qoStModuWin::ColonnaXY(c)) {
    bool errore = false;
    const double v = TestoVuoto(t) ? 0 : LeggiNumero(t, 11, errore);
    // A wrong coordinate is reported and left as typed, so the user can correct it; a good one is
    // rewritten in the standard form, with 0 shown as empty.
    if (errore)
      MostraErrore("Valore numerico errato (" + t + ")");
    else
      t = qoStModuWin::Mm(v);
  } else if (c == 6 || c == 13 || c == 20) {
    // In the font columns a single "." also repeats the cell above.
    if (r >= 2 && t == ".") t = g.Cells(c, r - 1);
  } else if (c >= 3 && c != 24 && c != 25 && c != 26) {
    bool errore = false;
    const double v = TestoVuoto(t) ? 0 : LeggiNumero(t, 0, errore);
    // Whole numbers are rounded and rewritten. A wrong one stays as typed without a message here,
    // and PrendiModuloDaGriglia reports it later.
    if (!errore) t = qoStModuWin::Intero(static_cast<int>(Round(v)));
  }
  g.Cells(c, r) = t;
}

void TFormStModu::StringGrid_DatiKeyDown(TObject*, uint16_t& key, TShiftState) {
  // The key is not cleared, so the grid still gives Enter and Tab their usual effect after the
  // cell is tidied.
  if (key == VK_RETURN || key == VK_TAB) FineCella(StringGrid_Dati.Col, StringGrid_Dati.Row);
}

// Opens room at row r by moving the rows down. Row r keeps its old content, which the caller must
// overwrite, and the last row of the grid drops out.
void TFormStModu::InserisciRiga(int r) {
  TStringGrid& g = StringGrid_Dati;
  // From the bottom up, so that each row is copied before the one above is written over it.
  for (int k = kRigheModulo; k > r; --k)
    for (int c = 1; c < g.ColCount; ++c) g.Cells(c, k) = g.Cells(c, k - 1);
}

void TFormStModu::Button_CancellaRigaClick(TObject*) {
  TStringGrid& g = StringGrid_Dati;
  const int r = g.Row;
  // From the top down, the opposite of InserisciRiga and for the same reason. The last row has
  // nothing below it to copy and is emptied afterwards.
  for (int k = r; k < kRigheModulo; ++k)
    for (int c = 1; c < g.ColCount; ++c) g.Cells(c, k) = g.Cells(c, k + 1);
  for (int c = 1; c < g.ColCount; ++c) g.Cells(c, kRigheModulo) = "";
}

void TFormStModu::Button_DuplicaClick(TObject*) {
  const int r = StringGrid_Dati.Row;
  // The last row has no row after it to take the copy.
  if (r >= kRigheModulo) return;
  InserisciRiga(r + 1);
  for (int c = 1; c < StringGrid_Dati.ColCount; ++c) StringGrid_Dati.Cells(c, r + 1) = StringGrid_Dati.Cells(c, r);
}

void TFormStModu::Button_CopiaClick(TObject*) {
  rigaCopiata_.clear();
  for (int c = 1; c <= 26; ++c) {
    std::string t = StringGrid_Dati.Cells(c, StringGrid_Dati.Row);
    // The bar separates the cells in rigaCopiata_, so one inside a cell would shift the columns on
    // pasting. "A|B" is kept as "A B|".
    std::replace(t.begin(), t.end(), '|', ' ');
    rigaCopiata_ += t + "|";
  }
  Button_Incolla.Enabled = true;
}

void TFormStModu::Button_IncollaClick(TObject*) {
  // A copied row holds 26 bars even when its cells are empty, so an empty string means that
  // nothing has been copied yet.
  if (rigaCopiata_.empty()) return;
  const int r = StringGrid_Dati.Row;
  // The copied row goes in at the current position and the current row moves down; the last row of
  // the grid is lost.
  InserisciRiga(r);
  size_t i = 0;
  for (int c = 1; c <= 26; ++c) {
    const size_t j = rigaCopiata_.find('|', i);
    StringGrid_Dati.Cells(c, r) = rigaCopiata_.substr(i, j == std::string::npos ? std::string::npos : j - i);
    if (j == std::string::npos) break;
    i = j + 1;
  }
}

void TFormStModu::Button_RiportaClick(TObject*) {
  const int r = StringGrid_Dati.Row;
  if (ComboBox_Campo.ItemIndex < 0) return;
  // The field is added after the existing text, so several can be joined in one cell: "Gent. "
  // followed by the field Nome becomes "Gent. [Nome] ". RisolviValoriModulo works on the module's
  // values, so the new field counts once the grid has been taken back.
  StringGrid_Dati.Cells(2, r) = std::string(StringGrid_Dati.Cells(2, r)) + "[" + ComboBox_Campo.Items[ComboBox_Campo.ItemIndex] + "] ";
}

void TFormStModu::Button_SpostaClick(TObject*) {
  const int c = StringGrid_Dati.Col;
  if (!qoStModuWin::ColonnaXY(c)) return;
  bool errore = false;
  // The shift may be negative: with -2.5 a coordinate of 10 becomes 7.5.
  const double d = LeggiNumero(Edit_Mm.Text, 11, errore);
  if (errore) {
    MostraErrore("Valore numerico errato (" + std::string(Edit_Mm.Text) + ")");
    return;
  }
  auto sposta = [&](int r) {
    bool e = false;
    const double v = LeggiNumero(StringGrid_Dati.Cells(c, r), 11, e);
    // A cell that does not hold a number is left as it is.
    if (!e) StringGrid_Dati.Cells(c, r) = qoStModuWin::Mm(v + d);
  };
  if (CheckBox_Tutte.Checked) {
    // Empty cells are passed over, so rows without a placement do not receive a coordinate.
    for (int r = 1; r <= kRigheModulo; ++r)
      if (!TestoVuoto(StringGrid_Dati.Cells(c, r))) sposta(r);
  } else {
    sposta(StringGrid_Dati.Row);
  }
}

void TFormStModu::Button_AllineamentoClick(TObject*) {
  const int k = qoStModuWin::Piazzamento(StringGrid_Dati.Col);
  const int r = StringGrid_Dati.Row;
  // The current code is passed to the dialog, which hands the choice back in the same variable; if
  // the user cancels, the cell is not touched.
  int codice = LeggiInteroOZero(StringGrid_Dati.Cells(24 + k, r));
  if (!ScegliAllineamento(codice, true, false)) return;
  StringGrid_Dati.Cells(24 + k, r) = qoStModuWin::Intero(codice);
}

void TFormStModu::Button_CarattereClick(TObject*) {
  const int c = StringGrid_Dati.Col;
  // The second and third placements are chosen from their font, style, size and colour columns:
  // column 14 gives 1 and column 21 gives 2. From the other columns the button works on the first
  // placement.
  const int k = c >= 20 && c <= 23 ? 2 : (c >= 13 && c <= 16 ? 1 : 0);
  const int b = qoStModuWin::Base(k), r = StringGrid_Dati.Row;
  TFontDialog d;
  d.Font.Name = TestoVuoto(StringGrid_Dati.Cells(b + 3, r)) ? std::string("Arial") : std::string(StringGrid_Dati.Cells(b + 3, r));
  const int stile = LeggiInteroOZero(StringGrid_Dati.Cells(b + 4, r));
  // The style cell holds 1 for bold, 2 for italic, 3 for both and 4 for underline alone. Saving
  // follows the same code, so a font with underline is stored as 4 without its bold or italic.
  d.Font.Style = stile == 4 ? fsUnderline : ((stile & 1) ? fsBold : 0) | ((stile & 2) ? fsItalic : 0);
  // An empty or very small size opens the dialog at 6, a very large one at 72.
  d.Font.Size = std::clamp(LeggiInteroOZero(StringGrid_Dati.Cells(b + 5, r)), 6, 72);
  d.Font.Color = LeggiInteroOZero(StringGrid_Dati.Cells(b + 6, r));
  if (!d.Execute()) return;
  StringGrid_Dati.Cells(b + 3, r) = d.Font.Name;
  const int nuovo = d.Font.Underline() ? 4 : (d.Font.Bold() ? 1 : 0) + (d.Font.Italic() ? 2 : 0);
  StringGrid_Dati.Cells(b + 4, r) = qoStModuWin::Intero(nuovo);
  StringGrid_Dati.Cells(b + 5, r) = qoStModuWin::Intero(d.Font.Size);
  // A colour that is negative as a number becomes 0, and so an empty cell.
  StringGrid_Dati.Cells(b + 6, r) = qoStModuWin::Intero(std::clamp<int>(static_cast<int>(d.Font.Color), 0, 16777216));
}

// ---------------------------------------------------------------------------------------------
// The picture view

void TFormStModu::MostraVisualizza() {
  // The picture is drawn from ParametriModulo, so the edit controls must be taken back before
  // Stampa fills the shared bitmap.
  PrendiModuloDaGriglia();
  Stampa(true);
  Image_Vis.Picture = std::make_shared<TPicture>();
  Image_Vis.Picture->Assign(BitmapAnteprima());
  Image_Vis.PictureChanged();
  rigaVis_ = std::clamp(rigaVis_, 1, kRigheModulo);
  // The edit box follows the first placement of the row; the second and third appear in the
  // picture but are not edited from here.
  const RecParModu& p = ParametriModulo.Righe[static_cast<size_t>(rigaVis_)].P[0];
  const ScalaModulo s = ScalaAnteprima(Screen->Width);
  // The limits keep the box reachable when a coordinate falls outside the page, and at least 6
  // pixels wide when the length is 0.
  Edit_Vis.Left = std::clamp(s.PuntoX(p.x1), 1, 3000);
  // Centres the box on the row's point: with the point at 200, the image at 0 and a box 21 high,
  // its top is at 190.
  Edit_Vis.Top = s.PuntoY(p.y1) + Image_Vis.Top - Edit_Vis.Height / 2;
  Edit_Vis.Width = std::clamp(static_cast<int>(Round(p.Lung1 * s.X)), 6, 3000);
  Edit_Vis.Hint = ParametriModulo.Righe[static_cast<size_t>(rigaVis_)].Costante;
  Edit_Vis.Text = StringGrid_Stampa.Cells(2, rigaVis_);
}

// The text goes into the print grid and not into the module, so it serves this printing and is not
// saved with the layout.
void TFormStModu::MemorizzaVis() {
  if (std::string(StringGrid_Stampa.Cells(2, rigaVis_)) == std::string(Edit_Vis.Text)) return;
  StringGrid_Stampa.Cells(2, rigaVis_) = Edit_Vis.Text;
}

void TFormStModu::CliccaImmagine(int x, int y) {
  const int r = CercaDatoModulo(ScalaAnteprima(Screen->Width), x, y);
  // 0 means that no row lies under the click; the box stays where it is with its text.
  if (r == 0) return;
  // Must come before rigaVis_ changes: the text in the box belongs to the old row and would
  // otherwise be written into the one just clicked.
  MemorizzaVis();
  rigaVis_ = r;
  MostraVisualizza();
}

void TFormStModu::Image_VisMouseDown(TObject*, TMouseButton, TShiftState, int x, int y) { CliccaImmagine(x, y); }

void TFormStModu::Edit_VisKeyDown(TObject*, uint16_t& key, TShiftState) {
  if (key != VK_RETURN && key != VK_TAB) return;
  MemorizzaVis();
  // The next row after this one that prints, wrapping to the first.
  int prossima = 0;
  for (int k = 1; k <= kRigheModulo && prossima == 0; ++k) {
    // Steps through the rows in a circle: from row 3 with k = 1 it gives 4, and from the last row
    // it gives 1. At the last k it returns to the current row, so a lone printing row is found
    // again.
    const int r = (rigaVis_ + k - 1) % kRigheModulo + 1;
    if (ParametriModulo.Righe[static_cast<size_t>(r)].P[0].Lung1 >= 1) prossima = r;
  }
  // If no row has a length in its first placement, the box stays on the current one.
  if (prossima) rigaVis_ = prossima;
  MostraVisualizza();
}

// ---------------------------------------------------------------------------------------------

void ApriStampaModulo(RecArchivio* a, int stampa, int ricerca) {
  if (!a) return;
  // Access rights are checked before the archives are loaded, and any refusal on the way ends the
  // call without a window.
  if (!ControllaAccesso(TrovaModuloAnagrafica(a->TipoArc7), false, true)) return;
  if (!CaricaArchiviTipo(a->TipoArc7)) return;
  // The search, where the elements to print are chosen, runs only for printing and only on
  // request. It is reached through a hook that may be unset; then, or if the user gives up,
  // nothing is opened.
  if (stampa && ricerca) {
    if (!ApriRicerca || !ApriRicerca(a, LeggiNomeElemento(a) + " da stampare", false, true, false, false, false, false))
      return;
  }
  CambiaCartellaProgramma();
  // The window lives for this one call. The copied row goes with it, while the slot names and the
  // chosen index remain in shared state.
  TFormStModu f;
  f.Prepara(a, stampa != 0);
  f.ShowModal();
}

// Lets the document printing code open this window through its service table; until this has run,
// that entry does not point here.
void RegistraServiziModuli() { ServiziStampaDoc.ApriStampaModulo = ApriStampaModulo; }
