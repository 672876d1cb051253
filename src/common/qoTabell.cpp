/*
 * Shows a code table, a text file of code and comment pairs, in one reusable window where the user
 * picks a row, edits rows or imports another table, and finds the description of a code.
 * ApriTabella loads the file into the grid, runs the window modally, turns the selected row into
 * the result and saves an edited table after OK. StatoTabella carries the file name, row count and
 * in-use flag between these steps. TrovaDescrizioneTabella searches what the grid last loaded, so
 * a load must come first; TabellaCodici holds its own rows and needs no window.
 */
#include "common/qoTabell.h"
#include "common/qoServizi.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <utility>
#include <vector>

#include "common/HelpHtml.h"
#include "common/qoAntSt.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoLarCol.h"
#include "common/qoServTab.h"
#include "common/qoScNfil.h"
#include "common/qoTabellForm.h"
#include "common/qoUtilGr.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"

RecStatoTabella StatoTabella;
Servizio<void(const std::string&, bool, std::string&)> CreaCodiceScadenza{"CreaCodiceScadenza"};
Servizio<void(int, bool, const std::string&)> ApriScadenze{"ApriScadenze"};
Servizio<void(int)> ApriCategorie{"ApriCategorie"};

namespace qoTabell {
namespace {

constexpr int kRigheForm = 301;  // rows the grids start with
constexpr int kRigheLibere = 30;  // empty rows always left after the last row read
const char* const kIntestazioneCodice = "Valore da inserire nel campo";
const char* const kIntestazioneCommento = "Commento";
constexpr int kAltezzaMinima = 223;

// The one window, made on first use by CreaFinestraTabella and kept between calls, so ApriTabella
// has to reset what the previous use left in it.
std::unique_ptr<TFormTabell> Finestra;

void Intestazioni(TStringGrid& g) {
  g.Cells(0, 0) = kIntestazioneCodice;
  g.Cells(1, 0) = kIntestazioneCommento;
}

// Row 0 is the fixed heading and the selection starts on row 1, the first data row.
void PreparaGriglia(TStringGrid& g) {
  g.ColCount = 2;
  g.RowCount = kRigheForm;
  g.FixedCols = 0;
  g.FixedRows = 1;
  g.Col = 0;
  g.Row = 1;
  Intestazioni(g);
}

// Starts at row 1 so that the headings stay; the number of rows does not change.
void BlancaRighe(TStringGrid& g) {
  for (int r = 1; r < g.RowCount; ++r)
    for (int c = 0; c < g.ColCount; ++c) g.Cells(c, r) = "";
}

// An unchanged state returns early, so AggiornaBottoni can run after each change without notifying
// controls that stay as they were.
void Mostra(TControl& c, bool v) {
  if (c.Visible == v) return;
  c.Visible = v;
  c.Changed();
}

}  // namespace
}  // namespace qoTabell

// ---------------------------------------------------------------------------------------------
// The window

namespace qoTabell {
namespace {

using F = TFormTabell;
constexpr int kLarghezza = 720;
constexpr DatiFinestra kFinestra{.Nome = "FormTabell", .Caption = "Tabella", .Larghezza = kLarghezza, .Altezza = 300,
                                 .Icone = biSystemMenu | biMaximize, .AnteprimaTasti = true};
// The row buttons and "Azzera" stand to the left of "Ordina" (at 340), each 1 pixel left of the next.
constexpr int kAzzera = 340 - 1 - 56, kGiu = kAzzera - 1 - 32, kSu = kGiu - 1 - 32;
// Keeps the comment check box and its label at the right edge when the window is widened.
constexpr auto kCommento = TAnchors(akTop | akRight);
constexpr auto kPreparaGriglia = [](TStringGrid& g) { PreparaGriglia(g); };
// Some controls share a place on purpose: the filter box and the search box are both at 64, and
// "Scadenze" (146 to 216) overlaps "Colore" (148 to 204). AggiornaBottoni shows one of each pair
// at most, so a change to its conditions can make them cover each other.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Panel_Cerca>().Allinea(alTop, 32).Con([](TPanel& p) { p.BevelOuter = bvNone; }),
    Ctrl<&F::Label_Filtro>("Cerca ...", 8, 9, 52, 13),
    Ctrl<&F::Edit_Filtro>(nullptr, 64, 5, 250, 21)
        .Suggerisce("Mostra solo le righe che contengono il testo")
        .Al<&TEdit::OnChange, &F::Edit_FiltroChange>()
        .Al<&TWinControl::OnKeyDown, &F::Edit_FiltroKeyDown>(),
    Ctrl<&F::Label_Ric>("Trova", 8, 9, 52, 13),
    Ctrl<&F::ComboBox_Ric>(nullptr, 64, 5, 250, 21)
        .Con([](TComboBox& c) { c.Sorted = true; })
        .Al<&TComboBox::OnChange, &F::ComboBox_RicChange>()
        .Al<&TWinControl::OnKeyDown, &F::ComboBox_RicKeyDown>(),
    Ctrl<&F::JvXPButton_Ric>("Continua", 318, 4, 70, 23)
        .Suggerisce("Cerca ancora dalla riga seguente")
        .Clic<&F::JvXPButton_RicClick>(),
    Ctrl<&F::CheckBox_Commento>(nullptr, 584, 7, 17, 17).Ancora(kCommento),
    Ctrl<&F::Label_Commento>("Riporta commento", 604, 9, 100, 13).Ancora(kCommento).Clic<&F::Label_CommentoClick>(),
    Ctrl<&F::BitBtn_Modifica>("Modifica", 6, 8, 70, kAltezzaBottone).Clic<&F::BitBtn_ModificaClick>(),
    Ctrl<&F::BitBtn_Importa>("Importa", 80, 8, 64, kAltezzaBottone)
        .Suggerisce("Copia i dati da un'altra tabella")
        .Clic<&F::BitBtn_ImportaClick>(),
    Ctrl<&F::BitBtn_Scadenze>("Scadenze", 146, 8, 70, kAltezzaBottone)
        .Suggerisce("Crea codice scadenze")
        .Clic<&F::BitBtn_ScadenzeClick>(),
    Ctrl<&F::Button1_colr>("Colore", 148, 8, 56, kAltezzaBottone)
        .Suggerisce("Colore del testo della cella")
        .Clic<&F::Button1_colrClick>(),
    Ctrl<&F::BitBtn_Ordina>("Ordina", 340, 8, 60, kAltezzaBottone).Clic<&F::BitBtn_OrdinaClick>(),
    Ctrl<&F::BitBtn_Azzera>("Azzera", kAzzera, 8, 56, kAltezzaBottone).Clic<&F::BitBtn_AzzeraClick>(),
    Ctrl<&F::JvXPButton_giu>("Giù", kGiu, 8, 32, kAltezzaBottone)
        .Suggerisce("Sposta la riga in basso")
        .Clic<&F::JvXPButton_giuClick>(),
    Ctrl<&F::JvXPButton_su>("Su", kSu, 8, 32, kAltezzaBottone)
        .Suggerisce("Sposta la riga in alto")
        .Clic<&F::JvXPButton_suClick>(),
    Ctrl<&F::BitBtn_Stampa>("Stampa", 404, 8, 60, kAltezzaBottone).Clic<&F::BitBtn_StampaClick>(),
    Ctrl<&F::Button_2col>("2 Colonne", 468, 8, 70, kAltezzaBottone)
        .Suggerisce("Mostra il valore e il commento")
        .Clic<&F::Button_2colClick>(),
    Ctrl<&F::BitBtn_Help>("Help", 542, 8, 44, kAltezzaBottone),
    Ctrl<&F::BitBtn_Ok>("OK", 590, 8, 56, kAltezzaBottone)
        .Con([](TBitBtn& b) { b.Kind = bkOK; })
        .Clic<&F::BitBtn_OkClick>(),
    Ctrl<&F::BitBtn_Annulla>("Annulla", 650, 8, 66, kAltezzaBottone),
    Ctrl<&F::StringGrid1_Vis>()
        .Allinea(alClient)
        .Con(kPreparaGriglia)
        .Con([](TStringGrid& g) { g.TabStop = true; })
        .Clic<&F::StringGrid1_VisClick>()
        .Al<&TControl::OnDblClick, &F::StringGrid1_VisDblClick>()
        .Al<&TWinControl::OnKeyDown, &F::StringGrid1_VisKeyDown>(),
};

}  // namespace
}  // namespace qoTabell

TFormTabell::TFormTabell() : TForm("TFormTabell") {
  // The window sizes itself to the table shown, so it does not take a remembered place.
  RememberPlacement = false;
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Annulla = &BitBtn_Annulla, .Aiuto = &BitBtn_Help});
  Cornice.PaginaGuida = "anagrafica\\visualizza_tabella.html";
  Cornice.OnShow = Evento(this, &TFormTabell::FormShow);
  DisponiFinestra(*this, qoTabell::kFinestra, qoTabell::kControlli);
  // This grid is not in the control table above, so it gets the same shape here by hand.
  qoTabell::PreparaGriglia(StringGrid2_Letto);
  OpenDialog1.Title = "Apri";
  SaveDialog1.Title = "Salva";
  OnResize = Evento(this, &TFormTabell::FormResize);
  AggiornaBottoni();
}

// Reads the file two lines at a time into the grid and decides which columns are worth showing.
// normalizza trims and upper-cases the codes for look-ups. A file that cannot be opened gives an
// empty table with both columns and no error check.
void TFormTabell::CaricaTabella(const std::string& nomeFile, bool normalizza) {
  TStringGrid& g = StringGrid1_Vis;
  qoTabell::Intestazioni(g);
  // Stays 1 when nothing is read: a look-up then visits the blank row 1 and finds an empty
  // description.
  StatoTabella.NumRigheTabella = 1;
  DueColonne = false;
  ConCommenti = false;
  qoTabell::BlancaRighe(g);

  TQorTextFile f;
  if (f.OpenRead(nomeFile)) {
    std::string codice, commento;
    for (int n = 1; f.ReadLine(codice); ++n) {
      // With an odd number of lines the last code gets an empty comment, instead of the text left
      // from the pair before.
      if (!f.ReadLine(commento)) commento.clear();
      StatoTabella.NumRigheTabella = n;
      if (normalizza) codice = MaiuscoloPulito(codice);
      g.Cells(0, n) = codice;
      g.Cells(1, n) = commento;
      // One row that needs its code visible is enough for two columns. Rows "10"/"Rossi" and
      // "20"/"Verdi" leave the flag false and the comments alone are shown; adding "A1"/"Bianchi",
      // or "30" without a comment, sets it.
      if (!codice.empty() && (commento.empty() || !TestoNumerico(codice))) DueColonne = true;
      if (!commento.empty()) ConCommenti = true;
      // Grows the grid before the free rows run short. With 301 rows nothing happens up to row
      // 270; row 271 makes it 302, so rows 272 to 301 are free and the next write stays inside the
      // grid.
      if (n + 1 > g.RowCount - qoTabell::kRigheLibere) g.RowCount = n + qoTabell::kRigheLibere + 1;
    }
    f.Close();
    ControllaIoLettura("CaricaTabella");
  }
  // Without a single comment the codes are all there is to read, so they must not be narrowed
  // away.
  if (!ConCommenti) DueColonne = true;
  AdattaColonne();

  // Keeps a full copy of the rows as loaded, headings included; FiltraTabella hands it to the
  // filter together with the shown grid.
  TStringGrid& l = StringGrid2_Letto;
  l.RowCount = g.RowCount;
  for (int r = 0; r < g.RowCount; ++r) l.SetRowCells(r, g.Rows(r));
  FiltraTabella(true);
}

// Writes the rows of the shown grid, so rows missing from it are missing from the file too. The
// target is StatoTabella.NomeFileTabella, which ApriTabella sets before loading.
void TFormTabell::SalvaTabella() {
  const TStringGrid& g = StringGrid1_Vis;
  TQorTextFile f;
  // The whole table is replaced: written aside, so that a failed save leaves the old one.
  if (f.CreateAside(StatoTabella.NomeFileTabella)) {
    bool ok = true;
    for (int r = 1; r < g.RowCount && ok; ++r) {
      // Wholly blank rows are dropped and the gaps close up. A row with just a comment is kept and
      // written with an empty code line, so that the pairs stay aligned when read back.
      if (TestoVuoto(g.Cells(0, r) + g.Cells(1, r))) continue;
      ok = f.WriteLine(PulisciTesto(g.Cells(0, r))) && f.WriteLine(PulisciTesto(g.Cells(1, r)));
    }
    // The old file is replaced only after each write has succeeded; the first failure ends the
    // loop with ok false and skips this step.
    if (ok) f.Commit();
    f.Close();
  }
  // Stands outside the block so that a file that could not be created is checked as well.
  ControllaIoScrittura("SalvaTabella");
}

// tutte ignores the text in the filter box and passes an empty filter. The column widths follow,
// since they are fitted to the rows now in the grid.
void TFormTabell::FiltraTabella(bool tutte) {
  FiltraRigheGriglia(StringGrid1_Vis, StringGrid2_Letto, tutte ? std::string() : std::string(Edit_Filtro.Text));
  AdattaColonne();
}

// Searches from the bottom, so blank rows in between count: with rows 1 and 3 filled the result is
// 3. An empty table gives 0.
int TFormTabell::UltimaRigaTabella() const {
  const TStringGrid& g = StringGrid1_Vis;
  for (int r = g.RowCount - 1; r >= 1; --r)
    if (!TestoVuoto(g.Cells(0, r) + g.Cells(1, r))) return r;
  return 0;
}

void TFormTabell::AdattaColonne() {
  TStringGrid& g = StringGrid1_Vis;
  // Editing needs both columns, even when the table is otherwise shown by its comments alone.
  if (DueColonne || Modifica) {
    AdattaColonneGriglia(g, 0, 1, 0, g.RowCount - 1, 1, false);
  } else {
    // Every code is a number with a comment: the comment is what the user reads.
    g.ColWidths(0) = 3;
    // The comment takes the rest of the width: 500 gives 496. The lower limit of 1 covers a grid
    // too narrow for the subtraction.
    g.ColWidths(1) = std::max(1, g.ClientWidth() - 4);
  }
  g.Changed();
}

// Fits the height to the rows and centres the window. Opening the same table again returns at
// once, so a size the user gave the window in the meantime is kept.
void TFormTabell::DimensionaTabella(const std::string& nomeTabella) {
  if (nomeTabella == StatoTabella.UltimaTabellaMostrata) return;
  StatoTabella.UltimaTabellaMostrata = nomeTabella;
  ImpostaAspettoGriglia(StringGrid1_Vis);
  const int schermo = Screen->Height;
  // The 2 extra rows are the heading and one spare line. The grid's look is set above because the
  // row height is read here.
  int voluta = (UltimaRigaTabella() + 2) * (StringGrid1_Vis.DefaultRowHeight + 1) + Panel1n.Height + 42;
  voluta = std::min(voluta, static_cast<int>(Round(schermo * 0.9)));
  if (voluta == Height) return;
  // On a screen 1000 high the 90% limit gives at most 900 and Top becomes (1000 - 900 - 30) / 2 =
  // 35. The limit of the screen less 30 is the tighter one just for screens under 300.
  Height = std::max(qoTabell::kAltezzaMinima, std::min(voluta, schermo - 30));
  Top = std::clamp((schermo - voluta - 30) / 2, 1, 3000);
  Left = std::max(0, (Screen->Width - Width) / 2);
  Realign();
}

// Derives the visible controls from Modifica, TipoCategoria, ModoScadenze and DueColonne, so it
// must run again after a change to one of them.
void TFormTabell::AggiornaBottoni() {
  const bool ordinaria = TipoCategoria < 0;
  // True while an ordinary table is edited: the search box then takes the place of the filter, and
  // the row tools appear. A category table (TipoCategoria 0 or more) keeps the filter and
  // "Modifica", since its names are changed in the ApriCategorie editor.
  const bool cerca = Modifica && ordinaria;
  qoTabell::Mostra(Label_Filtro, !cerca);
  qoTabell::Mostra(Edit_Filtro, !cerca);
  qoTabell::Mostra(Label_Ric, cerca);
  qoTabell::Mostra(ComboBox_Ric, cerca);
  qoTabell::Mostra(JvXPButton_Ric, cerca);
  qoTabell::Mostra(JvXPButton_su, cerca);
  qoTabell::Mostra(JvXPButton_giu, cerca);
  qoTabell::Mostra(BitBtn_Azzera, cerca);
  qoTabell::Mostra(Button1_colr, cerca && !ModoScadenze);
  qoTabell::Mostra(BitBtn_Modifica, !cerca);
  qoTabell::Mostra(BitBtn_Importa, Modifica);
  qoTabell::Mostra(BitBtn_Scadenze, ModoScadenze && static_cast<bool>(CreaCodiceScadenza));
  // Offered just while the code column is narrowed, as there is nothing to reveal otherwise.
  qoTabell::Mostra(Button_2col, !Modifica && !DueColonne);
  AggiornaFrecce();
}

// Row 1 cannot go up, because the heading is above it, and the last row cannot go down.
void TFormTabell::AggiornaFrecce() {
  const int r = StringGrid1_Vis.Row;
  JvXPButton_su.Enabled = r > 1;
  JvXPButton_giu.Enabled = r < StringGrid1_Vis.RowCount - 1;
  JvXPButton_su.Changed();
  JvXPButton_giu.Changed();
}

// Modifica is set first because both branches below reach AdattaColonne, which shows the two
// columns when it is set.
void TFormTabell::IniziaModifica() {
  Modifica = true;
  TStringGrid& g = StringGrid1_Vis;
  g.Options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing | goEditing | goTabs |
              goThumbTracking;
  if (TipoCategoria < 0) {
    // Brings back the rows hidden by a filter before editing starts: SalvaTabella writes the shown
    // grid, and hidden rows would be lost from the file.
    FiltraTabella(true);
  } else {
    // The names are edited through the hook, then the file is read again to show the result. With
    // the hook unset the table is just reloaded.
    if (ApriCategorie) ApriCategorie(TipoCategoria);
    CaricaTabella(StatoTabella.NomeFileTabella, false);
  }
  AggiornaBottoni();
  g.SetFocus();
  g.Changed();
}

void TFormTabell::FormShow(TObject*) {
  StringGrid1_Vis.FixedColor = ColoriFinestre.ColoreFisso;
  // An empty ordinary table offers nothing to choose, so it opens ready for typing, provided that
  // OK and "Modifica" are both offered.
  if (BitBtn_Ok.Visible && BitBtn_Modifica.Visible && TipoCategoria < 0 && !Modifica && UltimaRigaTabella() == 0)
    IniziaModifica();
}

void TFormTabell::FormResize(TObject*) { AdattaColonne(); }

void TFormTabell::Edit_FiltroChange(TObject*) { FiltraTabella(false); }

void TFormTabell::ComboBox_RicChange(TObject*) {
  // A new text starts the search again from the top, so the column of the previous find must not
  // carry over.
  ColTrovata = 0;
  if (CercaRapidaGriglia(1, 0, 1, 0, ColTrovata, StringGrid1_Vis, ComboBox_Ric)) JvXPButton_Ric.Enabled = true;
  ComboBox_Ric.Changed();
  JvXPButton_Ric.Changed();
}

void TFormTabell::ComboBox_RicKeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key != VK_RETURN) return;
  // Enter here confirms the whole window; the key is cleared so that it is not handled a second
  // time.
  Key = 0;
  BitBtn_OkClick(this);
}

void TFormTabell::JvXPButton_RicClick(TObject*) {
  // Goes on from the row below the selected one, with the column kept from the last find.
  CercaRapidaGriglia(1, 0, StringGrid1_Vis.Row + 1, ColTrovata, ColTrovata, StringGrid1_Vis, ComboBox_Ric);
  ComboBox_Ric.Changed();
}

void TFormTabell::StringGrid1_VisClick(TObject*) {
  JvXPButton_Ric.Enabled = !std::string(ComboBox_Ric.Text).empty();
  JvXPButton_Ric.Changed();
  AggiornaFrecce();
}

void TFormTabell::StringGrid1_VisDblClick(TObject*) {
  // While editing, a double click belongs to the cell and must not close the window.
  if (!Modifica) BitBtn_OkClick(this);
}

// Enter on a row the list shows chooses it, as OK does: a table is chosen from by keyboard too.
bool TFormTabell::ScegliConInvio(uint16_t& Key) {
  // Refused while editing, where Enter moves between cells, and when OK is hidden, where there is
  // nothing to confirm.
  return InvioSceglieRiga(Key, !Modifica && BitBtn_Ok.Visible, StringGrid1_Vis, [this] { BitBtn_OkClick(this); });
}

void TFormTabell::Edit_FiltroKeyDown(TObject*, uint16_t& Key, TShiftState) { ScegliConInvio(Key); }

// Enter first tries to choose the row; when editing, Enter and Tab store the cell and move on:
// right to the comment, then down to the next row. On the last cell of the last row the selection
// stays.
void TFormTabell::StringGrid1_VisKeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key != VK_RETURN && Key != VK_TAB) return;
  if (ScegliConInvio(Key) || !Modifica) return;
  TStringGrid& g = StringGrid1_Vis;
  const int c = g.Col, r = g.Row;
  // "+" repeats the cell above, as a ditto mark on paper.
  if (r >= 2 && std::string(g.Cells(c, r)) == "+")
    g.Cells(c, r) = std::string(g.Cells(c, r - 1));
  else
    g.Cells(c, r) = PulisciTesto(g.Cells(c, r));
  if (c < g.ColCount - 1) {
    g.Col = c + 1;
  } else if (r < g.RowCount - 1) {
    g.Row = r + 1;
    // Returns to the code column when the table uses it; otherwise typing continues down the
    // comments.
    g.Col = DueColonne ? 0 : 1;
  }
  Key = 0;
  g.Changed();
}

void TFormTabell::ScambiaRighe(int a, int b) { ScambiaRigheGriglia(StringGrid1_Vis, a, b); }

void TFormTabell::BitBtn_ModificaClick(TObject*) { IniziaModifica(); }

void TFormTabell::JvXPButton_suClick(TObject*) {
  const int r = StringGrid1_Vis.Row;
  // The row is tested here as well as in AggiornaFrecce: from row 1 the exchange would move the
  // heading into the data.
  if (r >= 2) ScambiaRighe(r, r - 1);
  AggiornaFrecce();
}

void TFormTabell::JvXPButton_giuClick(TObject*) {
  const int r = StringGrid1_Vis.Row;
  if (r >= 1 && r < StringGrid1_Vis.RowCount - 1) ScambiaRighe(r, r + 1);
  AggiornaFrecce();
}

// Clears the grid alone. The file keeps its rows until OK saves, so "Annulla" still brings them
// back.
void TFormTabell::BitBtn_AzzeraClick(TObject*) {
  if (!ChiediSiNo("Confermi la cancellazione di tutti i dati contenuti nella Tabella")) return;
  qoTabell::BlancaRighe(StringGrid1_Vis);
  qoTabell::Intestazioni(StringGrid1_Vis);
  StringGrid1_Vis.Changed();
}

void TFormTabell::Button1_colrClick(TObject*) {
  TStringGrid& g = StringGrid1_Vis;
  const int c = g.Col, r = g.Row;
  if (r < 1) return;
  try {
    const std::string cifre = EstraiCifre(g.Cells(c, r));
    int colore = 0;
    const auto [fine, ec] = std::from_chars(cifre.data(), cifre.data() + cifre.size(), colore);
    // The digits must form one whole int, otherwise the dialog starts from colour 0: "255" starts
    // at 255, while no digits or "99999999999", too large for an int, start at 0.
    if (ec != std::errc() || fine != cifre.data() + cifre.size() || colore < 0) colore = 0;
    ColorDialog1.Color = static_cast<TColor>(colore);
    if (!ColorDialog1.Execute()) return;
    g.Cells(c, r) = ImpostaColoreTesto(g.Cells(c, r), ColorDialog1.Color);
    g.Changed();
  } catch (const std::exception&) {
    MostraErrore("Colore selezionato errato");
  }
}

// Replaces all the rows in the grid, including edits not saved yet.
void TFormTabell::BitBtn_ImportaClick(TObject*) {
  if (!ChiediNomeFile("Tabella da copiare", "Copia", StatoTabella.NomeFileTabella, Cartelle.CartellaArchivi, "tab", "",
                      "", false))
    return;
  // The copy is loaded as stored; "OK" then saves it under this table's own name.
  const bool modifica = Modifica;
  CaricaTabella(SceltaFile.NomeFileScelto, false);
  Modifica = modifica;
  // The imported rows may have changed DueColonne, on which the buttons depend.
  AggiornaBottoni();
}

void TFormTabell::BitBtn_ScadenzeClick(TObject*) {
  if (!CreaCodiceScadenza) return;
  TStringGrid& g = StringGrid1_Vis;
  const int c = g.Col, r = g.Row;
  if (r < 1) return;
  // A built code may replace just a code cell under edit. Elsewhere the builder opens for viewing
  // and its result is dropped.
  const bool modificabile = Modifica && c == 0;
  // Starts as the cell's own text, so a hook that leaves it alone leaves the cell as it was.
  std::string codice = g.Cells(c, r);
  CreaCodiceScadenza(std::string(g.Cells(c, r)), modificabile, codice);
  if (modificabile) {
    g.Cells(c, r) = codice;
    g.Changed();
  }
}

// Sorts on the column of the selected cell. Passing the last filled row keeps the free rows below
// out of the sort; fewer than two rows need none.
void TFormTabell::BitBtn_OrdinaClick(TObject*) {
  const int ultima = UltimaRigaTabella();
  if (ultima < 2) return;
  OrdinaGriglia(StringGrid1_Vis, StringGrid1_Vis.Col, 1, ultima, 1, 0, 0);
  StringGrid1_Vis.Changed();
}

void TFormTabell::BitBtn_StampaClick(TObject*) {
  StampaDatiGriglia(StringGrid1_Vis, 36, 0, StringGrid1_Vis.ColCount - 1, 0, UltimaRigaTabella(), 0,
                    {0, 1, 2, 3, 4, 5}, StatoTabella.FlagStampaTabella, FormattaDataStampa() + Caption, "");
}

void TFormTabell::Button_2colClick(TObject*) {
  // Lasts until the next load, where CaricaTabella decides again from the rows.
  DueColonne = true;
  AdattaColonne();
  AggiornaBottoni();
}

// Just marks the outcome and closes; ApriTabella reads Confermato after ShowModal and does the
// choosing and saving.
void TFormTabell::BitBtn_OkClick(TObject*) {
  Confermato = true;
  ModalResult = mrOk;
}

void TFormTabell::Label_CommentoClick(TObject*) { CheckBox_Commento.Checked = !CheckBox_Commento.Checked; }

// ---------------------------------------------------------------------------------------------
// Routines

void CreaFinestraTabella() {
  if (!qoTabell::Finestra) qoTabell::Finestra = std::make_unique<TFormTabell>();
}

TFormTabell& FinestraTabella() {
  CreaFinestraTabella();
  return *qoTabell::Finestra;
}

// References obtained from FinestraTabella are no longer valid after this; ask for the window
// again.
void LiberaFinestraTabella() { qoTabell::Finestra.reset(); }

void AzzeraStatoTabella() {
  StatoTabella = {};
  // The window goes too: the next use makes a fresh one (the program makes it at start).
  LiberaFinestraTabella();
}
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraStatoTabella);

// Gives an empty name for a blank table name or one starting with "."; the callers take that as no
// table and read nothing.
std::string NomeFileTabellaDi(const std::string& nomeTabella) {
  const std::string nome = TogliSpazi(nomeTabella);
  if (nome.empty() || nome[0] == '.') return "";
  return UnisciPercorsoEstensione(Cartelle.CartellaArchivi, nome, "tab");
}

// Opens a table and returns the user's choice in Valore, which stays Default on cancel. With
// Mostra false it just loads the grid for a later look-up.
void ApriTabella(const std::string& Titolo, const std::string& NomeTabella, const std::string& Default,
                 bool Scadenze, bool OkVisibile, bool Mostra, int Categoria, std::string& Valore) {
  Valore = Default;
  auto& s = StatoTabella;
  // A look-up made from a window opened over the shown table must not touch that table: neither
  // its grid nor what it is doing (editing, the file OK saves to).
  if (s.TabellaInUso) return;
  TFormTabell& f = FinestraTabella();
  f.Modifica = false;
  s.CommentoTabella.clear();
  f.TipoCategoria = Categoria;
  f.ModoScadenze = Scadenze;
  f.Confermato = false;
  // Cleared before the early returns below, so that a caller does not see the confirmation of an
  // earlier table.
  s.TabellaConfermata = false;

  const std::string file = NomeFileTabellaDi(NomeTabella);
  if (file.empty()) return;
  s.NomeFileTabella = file;
  // Codes are normalised for look-ups alone. A shown table keeps its spelling, because OK after
  // editing writes the grid back to the file.
  f.CaricaTabella(file, !Mostra);
  if (!Mostra) return;

  s.TabellaInUso = true;
  // Clears the flag even if an exception leaves this function; were it left set, every later call
  // would stop at the check above.
  struct Fine {
    ~Fine() { StatoTabella.TabellaInUso = false; }
  } fine;
  TStringGrid& g = f.StringGrid1_Vis;
  f.Edit_Filtro.Text = "";
  f.ComboBox_Ric.Text = "";
  f.ComboBox_Ric.Color = clWindow;
  f.JvXPButton_Ric.Enabled = false;
  const bool categoria = Categoria >= 0;
  f.CheckBox_Commento.Visible = !categoria;
  f.Label_Commento.Visible = !categoria;
  if (categoria) f.CheckBox_Commento.Checked = false;
  f.Caption = "Tabella " + Titolo;
  // Leaves out goEditing, which an earlier use of the same window may have switched on.
  g.Options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing | goThumbTracking;
  // Must be set before ShowModal, since FormShow reads it to decide whether an empty table starts
  // in editing.
  f.BitBtn_Ok.Visible = OkVisibile;
  f.AggiornaBottoni();
  f.DimensionaTabella(NomeTabella);
  g.Row = 1;
  g.Col = f.DueColonne ? 0 : 1;
  f.Edit_Filtro.SetFocus();
  f.AdattaColonne();
  f.ShowModal();
  s.TabellaInUso = false;
  AggiungiVoceCombo(f.ComboBox_Ric);

  if (f.Confermato) {
    const std::string codice = g.Cells(0, g.Row);
    s.CommentoTabella = g.Cells(1, g.Row);
    // For a row "30"/"Trenta giorni" the result is "30", or "Trenta giorni" with the box ticked. A
    // row without a code gives its comment in either case.
    if (TestoVuoto(codice) || f.CheckBox_Commento.Checked)
      Valore = s.CommentoTabella;
    else
      Valore = codice;
    // A cell holding a lone double quote lets the user choose an empty value from the list.
    if (Valore == "\"") Valore.clear();
    // Saving waits until the choice has been read from the grid; a cancelled edit never reaches
    // the file.
    if (f.Modifica) f.SalvaTabella();
  }
  s.TabellaConfermata = f.Confermato;
}

namespace {

// The description of codice (trimmed and upper-cased) among rows 1..righe whose cells
// riga(r, codice, commento) gives: the exact row's comment before any "//"; or, for a code longer
// than 4 characters with no exact row, the whole comment of the first row it begins; trimmed.
template <class Riga>
std::string DescrizioneTrovata(const std::string& codice, int righe, Riga riga) {
  std::string c, commento, prefisso;
  // The first prefix row is only remembered and the loop goes on, because an exact row further
  // down wins. For "RB306", the row "RB3060" serves unless a row "RB306" follows. "RB30" has 4
  // characters and needs an exact row.
  bool conPrefisso = false;
  for (int r = 1; r <= righe; ++r) {
    riga(r, c, commento);
    if (c == codice) return TogliSpazi(TroncaPrimaDi(commento, "//"));
    // A longer code may be a row's prefix (a family of codes sharing one description).
    if (!conPrefisso && codice.size() > 4 && c.compare(0, codice.size(), codice) == 0) {
      prefisso = commento;
      conPrefisso = true;
    }
  }
  return TogliSpazi(prefisso);
}

}  // namespace

// Works on the rows already in the window's grid, so ApriTabella must have loaded the table with
// Mostra false: the code sought is upper-cased, and rows kept as stored might not match.
void TrovaDescrizioneTabella(const std::string& Prefisso, const std::string& Codice, const std::string& Suffisso,
                             std::string& Valore) {
  const TStringGrid& g = FinestraTabella().StringGrid1_Vis;
  // Bounded by the grid as well, so that a row count larger than the grid cannot lead outside it.
  const int righe = std::min(StatoTabella.NumRigheTabella, g.RowCount - 1);
  const std::string descrizione =
      DescrizioneTrovata(MaiuscoloPulito(Codice), righe, [&g](int r, std::string& c, std::string& commento) {
        c = g.Cells(0, r);
        commento = g.Cells(1, r);
      });
  // Prefix and suffix are left out when nothing is found: with " (" and ")" the caller gets an
  // empty text, not " ()".
  Valore = descrizione.empty() ? std::string() : Prefisso + descrizione + Suffisso;
}

// Same rules as TrovaDescrizioneTabella on the object's own rows. The search counts from 1 and the
// vector from 0, hence r - 1.
std::string TabellaCodici::Descrizione(const std::string& Codice) const {
  return DescrizioneTrovata(MaiuscoloPulito(Codice), static_cast<int>(Righe.size()),
                            [this](int r, std::string& c, std::string& commento) {
                              c = Righe[static_cast<size_t>(r - 1)].first;
                              commento = Righe[static_cast<size_t>(r - 1)].second;
                            });
}

TabellaCodici CaricaTabellaCodici(const std::string& NomeTabella) {
  TabellaCodici t;
  const std::string file = NomeFileTabellaDi(NomeTabella);
  if (file.empty()) return t;
  // The rows as a load for a look-up leaves them (codes trimmed and upper-cased), read straight
  // from the file: no grid to fill, and a table shown meanwhile is left alone.
  TQorTextFile f;
  if (f.OpenRead(file)) {
    std::string codice, commento;
    while (f.ReadLine(codice)) {
      if (!f.ReadLine(commento)) commento.clear();
      // File order and duplicates are kept, as the first matching row is the one that counts.
      t.Righe.emplace_back(MaiuscoloPulito(codice), commento);
    }
    f.Close();
    ControllaIoLettura("CaricaTabella");
  }
  return t;
}

void CaricaCodiciTabella(const std::string& NomeTabella) {
  std::string valore;
  // Mostra false: the table is loaded with normalised codes and no window appears.
  ApriTabella("", NomeTabella, "", false, false, false, 0, valore);
  TFormTabell& f = FinestraTabella();
  auto& s = StatoTabella;
  s.NumCodiciTabella = f.UltimaRigaTabella();
  s.CodiciTabella.clear();
  // Blank rows before the last filled one get a field too, so field n belongs to row n.
  for (int r = 1; r <= s.NumCodiciTabella; ++r) s.CodiciTabella += FormattaCampoTesto(f.StringGrid1_Vis.Cells(0, r));
}

// Like the two routines below, it opens a fixed table with OK shown; category -1 makes it an
// ordinary table the user can edit, and cancelling gives back Default.
void ScegliOggettoEmail(const std::string& Default, std::string& Valore) {
  ApriTabella("Oggetto email", "OggEmail.tab", Default, false, true, true, -1, Valore);
}

void ScegliIndirizzoRubrica(const std::string& Default, std::string& Valore) {
  ApriTabella("Rubrica", "RubEmail.tab", Default, false, true, true, -1, Valore);
}

void ScegliFiltroRicercaRapida(const std::string& Default, std::string& Valore) {
  ApriTabella("Visualizzare nella Ricerca Rapida solo ...", "RicRapid", Default, false, true, true, -1, Valore);
}
