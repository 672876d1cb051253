// The predefined-fields window: which archive field plays each predefined field.
#include "shell/qoArchNm.h"

#include <algorithm>

#include "archive/qoArcDef.h"
#include "archive/qoArcEle.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "common/qsLegStr.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/Layout.h"
#include "platform/ui/TitoliGriglia.h"
#include "shell/qoArchNmForm.h"
#include "archive/qoArcCar.h"

namespace qoArchNm {
namespace {

// Shows a grid pairing the predefined fields of an archive with the archive's own field names, and
// stores the pairs the user settles on. ApriCorrispondenzaCampi loads the stored names and
// RiempiCorrispondenze copies them into the grid. From then on the choice list, the A-B page and
// the automatic search change grid cells only. SalvaCorrispondenze is the one step that carries
// the cells back into the archive, so closing without OK or "Aggiorna" drops the edits. A mark in
// front of a predefined name means it has no archive field, and the search, the colours and the
// list of missing fields go by it.
constexpr int kLarghezzaNm = 760;
constexpr int kAltezzaNm = 540;
// The leading blanks sort this entry ahead of the field names, so index 0 of the sorted lists is
// the "none" choice.
const char* const kNessuno = "   < Nessuno >";
// The mark is part of the cell text, not a separate flag. SenzaSegno cuts exactly three
// characters, so its count must change together with this string.
const char* const kSegno = " * ";
constexpr TColor kSfondoMancante = static_cast<TColor>(13620990);
constexpr TColor kSfondoDiverso = static_cast<TColor>(13557727);

bool Segnato(const std::string& s) { return s.rfind(kSegno, 0) == 0; }
std::string SenzaSegno(const std::string& s) { return Segnato(s) ? s.substr(3) : s; }

}  // namespace
}  // namespace qoArchNm

namespace qoArchNm {
namespace {

using F = TFormArchNm;
constexpr auto kElenco = [](TComboBox& c) {
  c.Style = csDropDownList;
  c.DropDownCount = 20;
};
// Distance between the left edges of neighbouring bar buttons, which leaves 7 pixels between them.
constexpr int kPassoBarra = kLarghezzaBottone + 7;
constexpr DatiFinestra kFinestra{.Nome = "FormArchNm", .Caption = "Corrispondenza fra i campi ",
                                 .Larghezza = kLarghezzaNm, .Altezza = kAltezzaNm, .Posizione = poScreenCenter};
// Each row ties a member of the form to its caption, left, top, width, height and handlers.
// Positions count from the parent given in the form's header, so the grid's 8, 18 lies inside
// GroupBox2.
constexpr RigaFinestra<F> kControlli[] = {
    // OK saves, and Enter does not close the window.
    Ctrl<&F::BitBtn_Ok>("OK", 8, 8, kLarghezzaBottone, kAltezzaBottone)
        .Con([](TBitBtn& b) { b.Kind = bkOK; })
        .Clic<&F::BitBtn_OkClick>(),
    Ctrl<&F::BitBtn_Help>("Help", 8 + kPassoBarra, 8, kLarghezzaBottone, kAltezzaBottone),
    Ctrl<&F::BitBtn_Annulla>("Annulla", 8 + 2 * kPassoBarra, 8, kLarghezzaBottone, kAltezzaBottone),
    Ctrl<&F::Button_agg>("Aggiorna", 8 + 3 * kPassoBarra, 8, kLarghezzaBottone, kAltezzaBottone)
        .Suggerisce("Aggiorna e ricarica i dati dell'archivio")
        .Clic<&F::Button_aggClick>(),
    Ctrl<&F::Button_ric>("Ricerca", 370, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::Button_ricClick>(),
    Ctrl<&F::CheckBox1>("Ricerca su tutti i campi", 456, 12, 150, 17),
    Ctrl<&F::Button_trov>("Trova", 652, 8, 48, kAltezzaBottone).Clic<&F::Button_trovClick>(),
    Ctrl<&F::Button_succ>("Succ.", 702, 8, 48, kAltezzaBottone).Clic<&F::Button_succClick>(),

    Ctrl<&F::PageControl1>().Allinea(alClient).Al<&TPageControl::OnChange, &F::PageControl1Change>(),
    Ctrl<&F::TabElenco>("Elenco"),
    Ctrl<&F::TabCampi>("Campi"),

    Ctrl<&F::GroupBox2>(" Corrispondenza con i campi dell'anagrafica ", 4, 4, 556, 462),
    Ctrl<&F::StringGrid2>(nullptr, 8, 18, 364, 436)
        .Con([](TStringGrid& g) {
          g.ColCount = 3;
          g.FixedCols = 0;
          g.LeftCol = 0;
          g.DefaultRowHeight = 20;
          g.Options = g.Options | goRowSelect;
          // The grid paints no cell by itself: text and backgrounds come from StringGrid2DrawCell.
          g.DefaultDrawing = false;
        })
        .Clic<&F::StringGrid2Click>()
        .Al<&TStringGrid::OnDrawCell, &F::StringGrid2DrawCell>(),
    Ctrl<&F::GroupBox_sc>(" Scelta campo dell'archivio ", 378, 40, 172, 48),
    Ctrl<&F::ComboBox3>(nullptr, 8, 18, 126, 21)
        .Con(kElenco)
        .Con([](TComboBox& c) { c.Sorted = true; })
        .Al<&TComboBox::OnSelect, &F::Button_scClick>(),
    Ctrl<&F::Button_sc>("<", 138, 17, 26, 23).Clic<&F::Button_scClick>(),
    Ctrl<&F::GroupBox3>(" Campi senza corrispondenza ", 566, 4, 184, 462),
    Ctrl<&F::Memo2>(nullptr, 8, 18, 168, 436).Con([](TMemo& m) {
      m.ReadOnly = true;
      m.ScrollBars = ssVertical;
    }),

    Ctrl<&F::Label1>("A - Il campo dell'archivio", 16, 20, 300, 13),
    Ctrl<&F::ComboBox1>(nullptr, 16, 38, 300, 21).Con(kElenco).Con([](TComboBox& c) { c.Sorted = true; }),
    Ctrl<&F::Label2>("B - Corrisponde al campo", 16, 76, 300, 13),
    Ctrl<&F::ComboBox2>(nullptr, 16, 94, 300, 21).Con(kElenco),
    Ctrl<&F::Button_ass>("Assegna corrispondenza A-B", 16, 132, 300, 25).Clic<&F::Button_assClick>(),
};

}  // namespace
}  // namespace qoArchNm

TFormArchNm::TFormArchNm() : TForm("TFormArchNm") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Annulla = &BitBtn_Annulla, .Aiuto = &BitBtn_Help},
                  PostoCornice::Conservato);
  DisponiFinestra(*this, qoArchNm::kFinestra, qoArchNm::kControlli);
}

// Rebuilds the lists, the grid and the memo from the archive. It discards cell edits not yet
// saved, so Button_aggClick saves first.
void TFormArchNm::RiempiCorrispondenze() {
  RecArchivio* a = Archivio;
  ComboBox1.Items.Clear();
  ComboBox3.Items.Clear();
  // Both lists get the same sorted names, so a position in them is not a field number; the
  // handlers pass on the text instead.
  for (TComboBox* c : {&ComboBox1, &ComboBox3}) {
    c->Items.Add(qoArchNm::kNessuno);
    for (int n = 1; n <= a->Arita; ++n) c->Items.Add(a->DatiCampi[n].NomeCampo);
    c->Items.Sort();
    c->ItemIndex = 0;
  }
  const int conta = ContaCampiDef(a);
  // At least one row stays below the titles even when the archive kind has no predefined fields.
  StringGrid2.RowCount = std::max(2, conta + 1);
  StringGrid2.Cells(kNmNumero, 0) = "N.";
  StringGrid2.Cells(kNmPredefinito, 0) = "Campo predefinito da assegnare";
  StringGrid2.Cells(kNmCampo, 0) = "Campo archivio";
  ComboBox2.Items.Clear();
  Memo2.Lines.Clear();
  int mancanti = 0;
  for (int n = 1; n <= conta; ++n) {
    // A correspondence of zero or less means that no archive field is tied to predefined field n.
    const bool manca = a->DAT.CorrCampiDef[n] <= 0;
    const std::string nome = (manca ? std::string(qoArchNm::kSegno) : std::string()) + TrovaNomeDefArchivio(a, n);
    StringGrid2.Cells(kNmNumero, n) = std::to_string(n);
    StringGrid2.Cells(kNmPredefinito, n) = nome;
    StringGrid2.Cells(kNmCampo, n) = a->NomeCampiDef[n];
    // Added with its mark, because Button_assClick looks for the grid row whose text equals this
    // entry.
    ComboBox2.Items.Add(nome);
    if (manca) {
      Memo2.Lines.Add(nome);
      ++mancanti;
    }
  }
  ComboBox2.ItemIndex = ComboBox2.Items.Count() > 0 ? 0 : -1;
  // The automatic search is offered only while something is missing.
  Button_ric.Visible = mancanti > 0;
  CheckBox1.Visible = mancanti > 0;
  std::string titolo = " Corrispondenza con i campi dell'anagrafica ";
  if (mancanti == 1) titolo += "(manca una corrispondenza) ";
  else if (mancanti > 1) titolo += "(mancano " + std::to_string(mancanti) + " corrispondenze) ";
  else Memo2.Lines.Add("Nessuno");
  GroupBox2.Caption = titolo;
  PosizionaScelta();
}

// Looks for an archive field with the same name as each predefined one. Without the "all fields"
// tick only marked rows are tried. Results go into the grid and reach the archive at the next
// save.
int TFormArchNm::CercaCorrispondenze() {
  RecArchivio* a = Archivio;
  int cambiate = 0;
  for (int r = 1; r < StringGrid2.RowCount(); ++r) {
    const std::string cella = StringGrid2.Cells(kNmPredefinito, r);
    if (!CheckBox1.Checked() && !qoArchNm::Segnato(cella)) continue;
    const std::string nome = qoArchNm::SenzaSegno(cella);
    if (TogliSpazi(nome).empty()) continue;
    int trovato = 0;
    // Exact names come first, so a looser match on an earlier field cannot win over an identical
    // name further on. In both passes the lowest field number wins.
    for (int n = 1; n <= a->Arita && !trovato; ++n)
      if (a->DatiCampi[n].NomeCampo == nome) trovato = n;
    // Then by letters and digits alone: "Codice-Articolo" is "Codice Articolo", "Cod. Articolo" is not.
    const std::string ridotto = AlfanumericiMaiuscoli(nome);
    for (int n = 1; n <= a->Arita && !trovato; ++n)
      if (AlfanumericiMaiuscoli(a->DatiCampi[n].NomeCampo) == ridotto) trovato = n;
    if (!trovato) continue;
    StringGrid2.Cells(kNmCampo, r) = a->DatiCampi[trovato].NomeCampo;
    // Writing the name back without its mark makes the row count as assigned, both for the colours
    // and for a second search.
    StringGrid2.Cells(kNmPredefinito, r) = nome;
    ++cambiate;
  }
  if (cambiate == 1) MostraMessaggio("Una corrispondenza modificata");
  else if (cambiate > 1) MostraMessaggio(std::to_string(cambiate) + " corrispondenze modificate");
  else MostraMessaggio("Nessuna corrispondenza modificata");
  if (cambiate > 0) StringGrid2.Invalidate();
  return cambiate;
}

// Copies the archive column into NomeCampiDef, saves it and loads it again, so that a refill
// afterwards shows what the load gives back.
void TFormArchNm::SalvaCorrispondenze() {
  RecArchivio* a = Archivio;
  for (int r = 1; r < StringGrid2.RowCount(); ++r) {
    bool errore = false;
    const int n = LeggiIntero(StringGrid2.Cells(kNmNumero, r), errore);
    // The number read from the cell is used as an index, so a row with an unreadable or
    // out-of-range number is left out.
    if (errore || n < 1 || n > MaxNomiCampiDef) continue;
    a->NomeCampiDef[n] = StringGrid2.Cells(kNmCampo, r);
  }
  SaveNomeCampiDef(a);
  LoadNomeCampiDef(a);
  ScriviLogArchivio(1, "Mod. " + Caption);
}

// Number 6 %, built-in name 45 %, the rest (less the scroll bar) to the archive field.
void TFormArchNm::DimensionaColonne() {
  // 22 pixels are set aside for the scroll bar. With a width of 364, w is 342: the number gets 20,
  // the predefined name 153 (more if its title needs it) and the archive field the remaining 169.
  const int w = StringGrid2.Width - 22;
  StringGrid2.ColWidths(kNmNumero) = w * 6 / 100;
  StringGrid2.ColWidths(kNmPredefinito) = std::max(w * 45 / 100, LarghezzaTitolo(StringGrid2, kNmPredefinito));
  StringGrid2.ColWidths(kNmCampo) = w - StringGrid2.ColWidths(kNmNumero) - StringGrid2.ColWidths(kNmPredefinito);
}

// The choice group sits beside the current row.
void TFormArchNm::PosizionaScelta() {
  // Position among the visible rows, counting the title row as 0. With the grid at 18 and rows of
  // 20 plus a 1-pixel line, row 5 with TopRow 1 gives 18 + 5 * 21 = 123. The limits below keep the
  // group from passing the grid's bottom edge or rising above 2.
  const int riga = StringGrid2.Row() - StringGrid2.TopRow + 1;
  int top = StringGrid2.Top + riga * (StringGrid2.DefaultRowHeight + 1);
  top = std::min(top, StringGrid2.Top + StringGrid2.Height - GroupBox_sc.Height);
  GroupBox_sc.Top = std::max(2, top);
}

void TFormArchNm::StringGrid2Click(TObject*) { PosizionaScelta(); }

// Serves both a choice in the list and the "<" button, which can put the same choice into another
// row without picking it again.
void TFormArchNm::Button_scClick(TObject*) {
  const int r = StringGrid2.Row();
  if (r < 1 || r >= StringGrid2.RowCount() || ComboBox3.ItemIndex() < 0) return;
  StringGrid2.Cells(kNmCampo, r) = ComboBox3.Items[ComboBox3.ItemIndex()];
}

void TFormArchNm::Button_assClick(TObject*) {
  if (ComboBox1.ItemIndex() < 0) return;
  const std::string b = ComboBox2.Text();
  for (int r = 1; r < StringGrid2.RowCount(); ++r)
    if (StringGrid2.Cells(kNmPredefinito, r) == b) {
      StringGrid2.Cells(kNmCampo, r) = ComboBox1.Items[ComboBox1.ItemIndex()];
      // Only the first row with that name is changed.
      break;
    }
}

void TFormArchNm::Button_ricClick(TObject*) { CercaCorrispondenze(); }

void TFormArchNm::Button_trovClick(TObject*) {
  CercaFraseGriglia(true, StringGrid2, 1, StringGrid2.RowCount() - 1);
  StringGrid2.SetFocus();
}

void TFormArchNm::Button_succClick(TObject*) {
  CercaFraseGriglia(false, StringGrid2, 1, StringGrid2.RowCount() - 1);
  StringGrid2.SetFocus();
}

void TFormArchNm::PageControl1Change(TObject*) {
  const bool elenco = PageControl1.ActivePage() == &TabElenco;
  Button_trov.Visible = elenco;
  Button_succ.Visible = elenco;
}

void TFormArchNm::StringGrid2DrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
  TCanvas* cv = StringGrid2.Canvas;
  if (!cv) return;
  const std::string& testo = StringGrid2.Cells(ACol, ARow);
  // The grid has no fixed columns, so the title row is also recognised by its number.
  if ((State & gdFixed) || ARow == 0) {
    cv->Brush.Color = ColoriFinestre.ColoreFisso;
    cv->Font.Color = clBlack;
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
    return;
  }
  const std::string predefinito = StringGrid2.Cells(kNmPredefinito, ARow);
  const bool manca = qoArchNm::Segnato(predefinito);
  if (manca) cv->Font.Color = static_cast<TColor>(255);
  else cv->Font.Color = ACol == kNmCampo ? static_cast<TColor>(0x800000) : clBlack;
  TColor sfondo = ARow % 2 == 1 ? clWhite : ParametriSys.ColoreRigheGriglia;
  // The missing colour covers the whole row and goes before the other one, which marks only the
  // archive cell. Names are compared by letters and digits: "Codice-Articolo" against "Codice
  // Articolo" keeps the normal background, "Cod. Articolo" does not.
  if (manca) sfondo = qoArchNm::kSfondoMancante;
  else if (ACol == kNmCampo &&
           AlfanumericiMaiuscoli(StringGrid2.Cells(kNmCampo, ARow)) != AlfanumericiMaiuscoli(predefinito))
    sfondo = qoArchNm::kSfondoDiverso;
  cv->Brush.Color = sfondo;
  cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
}

void TFormArchNm::BitBtn_OkClick(TObject*) {
  SalvaCorrispondenze();
  ModalResult = mrOk;
}

void TFormArchNm::Button_aggClick(TObject*) {
  SalvaCorrispondenze();
  RiempiCorrispondenze();
  // What was on the grid is already stored, so the button can no longer cancel it and its caption
  // changes to say so.
  BitBtn_Annulla.Caption = "Fine";
}


// Refusals come before the form exists. The names must be loaded before the grid is filled, since
// RiempiCorrispondenze reads them from the archive.
void ApriCorrispondenzaCampi(RecArchivio* archivio) {
  if (!archivio) return;
  if (!CaricaArchiviTipo(archivio->TipoArc7)) return;
  if (!ControllaAccesso(16, true, true)) return;
  AvvisaUtentiCollegati();
  TFormArchNm f;
  f.Archivio = archivio;
  LoadNomeCampiDef(archivio);
  f.RiempiCorrispondenze();
  // Sized once the titles are written: a share never cuts them.
  f.DimensionaColonne();
  switch (archivio->TipoArc7) {
    case AArticoli78: f.Cornice.PaginaGuida = "archivi2\\assegna_campi_articoli.html"; break;
    case AClienti7: f.Cornice.PaginaGuida = "archivi2\\assegna_campi.html"; break;
    case AFornitori7: f.Cornice.PaginaGuida = "archivi2\\assegna_campi_forn.html"; break;
    default: f.Cornice.PaginaGuida = "archivi2\\assegna_campi_personale.html";
  }
  f.Caption = "Corrispondenza fra i campi dell'archivio " + TrovaNomeTipo(archivio->TipoArc7) + " e quelli predefiniti";
  f.PageControl1.ActivePage = &f.TabElenco;
  // Called directly so that the phrase-search buttons match the first page from the start.
  f.PageControl1Change(nullptr);
  f.ShowModal();
}
