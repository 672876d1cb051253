// The code table editor (see qpCodMov.h).
#include "cashjournal/qpCodMov.h"

#include <algorithm>
#include <string>
#include <vector>

#include "archive/qoArcFile.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qoPnotCombo.h"
#include "cashjournal/qoRicCat.h"
#include "cashjournal/qpCodMovForm.h"
#include "cashjournal/qpmoddaa.h"
#include "common/HelpHtml.h"
#include "common/qoAntSt.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoUtilGr.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "common/qsLegStr.h"
#include "platform/gfx/Canvas.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"

namespace qpCodMov {
namespace {

// Background of the receipts grid. DrawCell uses the same constant for the even rows, so changing
// it here keeps grid and cells alike; kColoreUscite does the same for payments.
constexpr int kColoreEntrate = 0xD6FEDC;
constexpr int kColoreUscite = 0xE1E1FF;

// The sort direction, kept for the whole run.
bool OrdineCrescente = false;
// Back to the starting value. The first Prepara flips it to true, so the first sort after a reset
// is ascending.
void AzzeraStatoCodMov() { OrdineCrescente = false; }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoCodMov);

// Setup shared by the two grids: one heading row and no fixed column, so the code cells can be
// edited too. With DefaultDrawing off, the cells are painted by DrawCell. CaricaGriglieCodici
// raises the 100 rows for long tables.
constexpr auto kGriglia = [](TStringGrid& g) {
  g.ColCount = 2;
  g.RowCount = 100;
  g.FixedCols = 0;
  g.FixedRows = 1;
  g.LeftCol = 0;
  g.Col = 0;
  g.Options = g.Options | goEditing | goTabs;
  g.DefaultDrawing = false;
};

using F = TFormpCodMov;
// Tall enough for the shipped tables of cash and bank codes, both whole.
constexpr DatiFinestra kFinestra{.Nome = "FormpCodMov", .Caption = "Codici Movimento", .Larghezza = 600,
                                 .Altezza = 650, .Posizione = poMainFormCenter};
// The bar and Panel1 take the top and bottom edges, StringGrid1e is aligned to the top and
// StringGrid2u fills what is left. DisponiGriglie relies on this: it sets the height of the
// receipts grid alone and the payments grid follows.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::PanelBarra>().Allinea(alTop, 32),
    Ctrl<&F::ToolButton3>("Importa", 4, 4, 60, 24).Su<&F::PanelBarra>().Suggerisce("Importa i codici da disco")
        .Clic<&F::ImportaCodici>(),
    Ctrl<&F::ToolButton4>("Da .. a", 66, 4, 56, 24).Su<&F::PanelBarra>()
        .Suggerisce("Consente la modifica dei codici da .. a su tutte le schede").Clic<&F::CambiaCodiceSchede>(),
    Ctrl<&F::ToolButton5>("Stampa", 124, 4, 56, 24).Su<&F::PanelBarra>().Suggerisce("Stampa l'elenco dei codici")
        .Clic<&F::StampaElencoCodici>(),
    Ctrl<&F::ToolButton11>("Gruppi", 182, 4, 56, 24).Su<&F::PanelBarra>()
        .Suggerisce("Scelta del raggruppamento dei codici movimento").Clic<&F::InserisciCodiceGruppo>(),
    Ctrl<&F::ToolButton9>("Cod.", 240, 4, 40, 24).Su<&F::PanelBarra>().Clic<&F::OrdinaPerCodice>(),
    Ctrl<&F::ToolButton10>("Descr.", 282, 4, 48, 24).Su<&F::PanelBarra>().Clic<&F::OrdinaPerDescrizione>(),
    Ctrl<&F::ToolButton7>("Canc.", 332, 4, 44, 24).Su<&F::PanelBarra>().Suggerisce("Cancella Riga ")
        .Clic<&F::CancellaRiga>(),
    Ctrl<&F::LabelConto>("  Conto : ", 380, 8, 52, 16).Su<&F::PanelBarra>(),
    Ctrl<&F::ComboBox1>(nullptr, 434, 5, 160, 21).Su<&F::PanelBarra>().Con([](TComboBox& c) {
      // A pick-only list: Text is an entry of the list or empty, and CambiaContoCodici checks for
      // the empty case. As the list is sorted, an entry's place in it says nothing about the
      // account number; the code goes by the text.
      c.Style = csDropDownList;
      c.Sorted = true;
      c.DropDownCount = 22;
    }).Al<&TComboBox::OnChange, &F::CambiaContoCodici>(),
    Ctrl<&F::Panel1>().Allinea(alBottom, 100),
    Ctrl<&F::StringGrid1e>().Allinea(alTop, 214).Con(kGriglia).Con([](TStringGrid& g) { g.Color = kColoreEntrate; })
        .Clic<&F::GrigliaEClick>().Al<&TStringGrid::OnDblClick, &F::GrigliaDblClick>()
        .Al<&TStringGrid::OnDrawCell, &F::DrawCell>(),
    Ctrl<&F::StringGrid2u>().Allinea(alClient).Con(kGriglia).Con([](TStringGrid& g) { g.Color = kColoreUscite; })
        .Clic<&F::GrigliaUClick>().Al<&TStringGrid::OnDblClick, &F::GrigliaDblClick>()
        .Al<&TStringGrid::OnDrawCell, &F::DrawCell>(),
    Ctrl<&F::Label_Lett>("Lettera iniziale codici:", 8, 8, 130, 16).Su<&F::Panel1>(),
    Ctrl<&F::Label_E>("E = entrate", 142, 8, 80, 16).Su<&F::Panel1>()
        .Con([](TLabel& l) { l.Font.Color = 0x008000; }),
    Ctrl<&F::Label_U>("U = uscite", 226, 8, 80, 16).Su<&F::Panel1>().Con([](TLabel& l) { l.Font.Color = 0x0000FF; }),
    Ctrl<&F::Label_X>("X = commenti", 310, 8, 90, 16).Su<&F::Panel1>()
        .Con([](TLabel& l) { l.Font.Color = 0x800000; }),
    Ctrl<&F::Label_Stampa>("Stampa:", 412, 8, 46, 16).Su<&F::Panel1>(),
    Ctrl<&F::CheckBox_E>("Entrate", 460, 6, 64, 20).Su<&F::Panel1>().Con([](TCheckBox& c) { c.Checked = true; }),
    Ctrl<&F::CheckBox_U>("Uscite", 528, 6, 64, 20).Su<&F::Panel1>().Con([](TCheckBox& c) { c.Checked = true; }),
    Ctrl<&F::Label_Ric>("Ricerca:", 8, 38, 48, 16).Su<&F::Panel1>(),
    Ctrl<&F::Label_e>("nelle entrate", 60, 38, 70, 16).Su<&F::Panel1>()
        .Con([](TLabel& l) { l.Font.Color = 0x008000; }),
    Ctrl<&F::Button_Ce>("Cerca", 134, 34, 50, 23).Su<&F::Panel1>()
        .Suggerisce("Consente la ricerca di una frase all'interno della tabella").Clic<&F::CercaClick>(),
    Ctrl<&F::Button_Ne>("Continua", 186, 34, 56, 23).Su<&F::Panel1>()
        .Suggerisce("Continua la ricerca della frase all'interno della tabella").Clic<&F::CercaClick>(),
    Ctrl<&F::Label_u>("nelle uscite", 252, 38, 64, 16).Su<&F::Panel1>()
        .Con([](TLabel& l) { l.Font.Color = 0x0000FF; }),
    Ctrl<&F::Button_Cu>("Cerca", 318, 34, 50, 23).Su<&F::Panel1>()
        .Suggerisce("Consente la ricerca di una frase all'interno della tabella").Clic<&F::CercaClick>(),
    Ctrl<&F::Button_Nu>("Continua", 370, 34, 56, 23).Su<&F::Panel1>()
        .Suggerisce("Continua la ricerca della frase all'interno della tabella").Clic<&F::CercaClick>(),
    Ctrl<&F::BitBtn1>("OK", 330, 66, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1>()
        .Suggerisce("Salva i dati ed esce").Clic<&F::OkClick>(),
    Ctrl<&F::BitBtn2>("Annulla", 420, 66, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1>()
        .Clic<&F::AnnullaClick>(),
    Ctrl<&F::BitBtn3>("Help", 510, 66, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::HelpClick>(),
};

// A row that has a description but no code counts as used, so sorting and printing still include
// it.
bool Vuota(const TStringGrid& g, int r) { return TestoVuoto(g.Cells(0, r) + g.Cells(1, r)); }

// The last used row, found from the bottom (0 when none).
int UltimaRigaUsata(const TStringGrid& g) {
  // Walking up from the bottom allows for blank rows in the middle, such as those CancellaRiga
  // leaves.
  for (int r = g.RowCount - 1; r >= 1; --r)
    if (!Vuota(g, r)) return r;
  return 0;
}

// Needed again after each ClearCells in CaricaGriglieCodici, since the headings are ordinary cells
// of row 0.
void Intestazioni(F& f) {
  f.StringGrid1e.Cells(0, 0) = "Codice";
  f.StringGrid1e.Cells(1, 0) = "Descrizione Entrate";
  f.StringGrid2u.Cells(0, 0) = "Codice";
  f.StringGrid2u.Cells(1, 0) = "Descrizione Uscite";
}

// What the two sort buttons do next.
void SuggerimentiOrdine(F& f) {
  // The hint names the direction of the next click, so this must run after every flip of
  // OrdineCrescente.
  f.ToolButton9.Hint = OrdineCrescente ? "Ordinamento per codice" : "Ordinamento per codice decrescente";
  f.ToolButton10.Hint = OrdineCrescente ? "Ordinamento per descrizione" : "Ordinamento per descrizione decrescente";
}

std::string Pulita(const std::string& s) { return TogliSpazi(PulisciTesto(s)); }

}  // namespace
}  // namespace qpCodMov

std::string NormalizzaTestoCodice(const std::string& testo, bool entrate, bool& lunghezzaOk) {
  lunghezzaOk = true;
  std::string t = TogliSpazi(testo);
  if (t.empty()) return {};
  // A text without a known first letter or sign takes the letter of its grid: "12" becomes "E12"
  // among receipts and "U12" among payments, before the padding. A letter already there wins over
  // the grid, so "U12" typed among receipts stays a payment code and moves to the other grid at
  // the next load.
  if (std::string("+-EUXeux").find(t[0]) == std::string::npos) t = (entrate ? "E" : "U") + t;
  t = FormattaCodiceMovimento(t, true);
  // Measured after the padding. A code of another length is still returned, so the caller can show
  // it and decide.
  lunghezzaOk = t.size() == 5;
  return t;
}

// Builds the window but loads no codes: Prepara must run before ShowModal. The headings come last,
// once kControlli has given the grids their rows and columns.
TFormpCodMov::TFormpCodMov() : TForm("TFormpCodMov") {
  Cornice.Collega(*this, PostoCornice::Centrato);
  Cornice.OnShow = Evento(this, &TFormpCodMov::FormShow);
  DisponiFinestra(*this, qpCodMov::kFinestra, qpCodMov::kControlli);
  OnResize = Evento(this, &TFormpCodMov::FormResize);
  OnCloseQuery = [this](TObject* s, bool& c) { FormCloseQuery(s, c); };
  StringGrid1e.OnKeyDown = Evento(this, &TFormpCodMov::GrigliaKeyDown);
  StringGrid2u.OnKeyDown = Evento(this, &TFormpCodMov::GrigliaKeyDown);
  qpCodMov::Intestazioni(*this);
}

void TFormpCodMov::ImpostaCaption() {
  Caption = "Codici Movimento  (" + std::string(1, UltPnot.PnotTipoConto) + ") " + UltPnot.PnotDescrConto;
}

void TFormpCodMov::DisponiGriglie() {
  // Within the grid's frame and the scroll bar of its rows (the free rows below the codes pass
  // its foot): the columns fill the grid without a scroll bar of their own.
  const int cliente = StringGrid1e.ClientWidth() - 4 - 17;
  // The three width calls go together in this order: the total first, then the code column's
  // tenth, then the remainder for the description.
  IniziaLarghezzaColonne(cliente);
  const int codice = CalcolaLarghezzaColonna(0.10);
  const int resto = CalcolaColonnaResidua();
  for (TStringGrid* g : {&StringGrid1e, &StringGrid2u}) {
    g->ColWidths(0) = codice;
    g->ColWidths(1) = std::max(0, resto);
  }
  // The space is shared in proportion to the used rows, counting one heading row for each grid.
  // With 9 receipts, 19 payments and 450 pixels, the receipts grid gets 450 * 10 / 30 = 150. Two
  // empty grids get half each, and the divisor is never below 2.
  const int e = qpCodMov::UltimaRigaUsata(StringGrid1e), u = qpCodMov::UltimaRigaUsata(StringGrid2u);
  const int alto = Panel1.Top - StringGrid1e.Top;
  const int altezza = static_cast<int>(Round(static_cast<double>(alto) * (e + 1) / (e + u + 2)));
  if (StringGrid1e.Height == altezza) return;
  StringGrid1e.Height = altezza;
  // The payments grid takes the rest at once, with no gap between the two.
  Realign();
}

// Readies the window for the active account before it is shown. The grids are still empty when
// DisponiGriglie runs here; FormShow calls it again with the codes loaded, and that gives the
// final split.
void TFormpCodMov::Prepara(bool cambioConto) {
  CodiciSalvati = false;
  CodiciModificati = false;
  CaricaComboConti(ComboBox1, false);
  SelezionaContoAttivoCombo(ComboBox1);
  ImpostaCaption();
  DisponiGriglie();
  // The direction outlives the window, so each opening starts from the opposite of where the
  // previous one ended. The hints are refreshed straight after to match.
  qpCodMov::OrdineCrescente = !qpCodMov::OrdineCrescente;
  qpCodMov::SuggerimentiOrdine(*this);
  CaricaGriglieCodici(PercorsoCodici());
  // The access check runs only when the caller allows a change of account, because && stops at a
  // false cambioConto.
  ComboBox1.Enabled = cambioConto && ControllaAccesso(13, true, false);
  // This visibility is also the switch for the double click: GrigliaDblClick opens the groups only
  // while the button is visible.
  ToolButton11.Visible = ParametriSys.GestioneCodiciMovimenti == 2;
}

void TFormpCodMov::FormShow(TObject*) {
  ImpostaAspettoGriglia(StringGrid1e);
  ImpostaAspettoGriglia(StringGrid2u);
  // Set after ImpostaAspettoGriglia, so that these two colours are the ones that hold whatever the
  // common look sets.
  StringGrid1e.Color = qpCodMov::kColoreEntrate;
  StringGrid2u.Color = qpCodMov::kColoreUscite;
  DisponiGriglie();
}

void TFormpCodMov::FormResize(TObject*) { DisponiGriglie(); }

void TFormpCodMov::CaricaGriglieCodici(const std::string& percorso) {
  StringGrid1e.ClearCells();
  StringGrid2u.ClearCells();
  qpCodMov::Intestazioni(*this);
  // The codes pass through the shared PrimaNota.ListaCodMov, which is filled here, copied into the
  // grids and released below. Nothing in this window may count on the list after that.
  const int n = CaricaListaCodici(percorso, true);
  // Both grids are sized on the total, since all the codes could belong to one of them: 61 codes
  // give 161 rows. Up to 60 codes the current row count is enough, and a later, shorter table does
  // not shrink it.
  if (n > 60) {
    StringGrid1e.RowCount = n + 100;
    StringGrid2u.RowCount = n + 100;
  }
  int e = 0, u = 0;
  for (const RecCodMov& c : PrimaNota.ListaCodMov) {
    // Whatever does not begin with a capital E lands in the payments grid, comment codes with X
    // included.
    const bool entrata = !c.Codice.empty() && c.Codice[0] == 'E';
    TStringGrid& g = entrata ? StringGrid1e : StringGrid2u;
    const int r = 1 + (entrata ? e++ : u++);
    g.Cells(0, r) = c.Codice;
    g.Cells(1, r) = c.Descrizione;
  }
  StringGrid1e.Row = 1;
  StringGrid2u.Row = 1;
  LiberaListaCodici();
  // Focus and GrigliaEntrateAttiva are set together, so that the toolbar commands act on the grid
  // that has the focus.
  ActiveControl = &StringGrid1e;
  GrigliaEntrateAttiva = true;
}

// Writes the completed code back into the cell, even when its length is wrong. The message does
// not stop the caller, which receives the code as it now stands in the grid.
std::string TFormpCodMov::NormalizzaCodiceCella(TStringGrid& g, int r) {
  bool ok = true;
  const std::string c = NormalizzaTestoCodice(g.Cells(0, r), &g == &StringGrid1e, ok);
  g.Cells(0, r) = c;
  if (!ok) MostraErrore("Lunghezza codice errata");
  return c;
}

std::string TFormpCodMov::ControllaCodiceDuplicato(const std::string& codice) {
  if (TestoVuoto(codice)) return {};
  // Counts the code across both grids, its own cell included, so 1 means unique. The comparison is
  // exact: a cell not yet normalised, such as "12", does not match its completed form.
  int n = 0;
  for (const TStringGrid* g : {&StringGrid1e, &StringGrid2u})
    for (int r = 1; r < g->RowCount; ++r) n += g->Cells(0, r) == codice;
  if (n <= 1) return {};
  MostraErrore("Codice \"" + codice + "\" duplicato");
  // The trailing bar lets SalvaTabellaCodici append the result straight to its list of codes
  // already reported.
  return codice + "|";
}

bool TFormpCodMov::SalvaTabellaCodici() {
  ScrittoreRighe w;
  // Codes already reported as duplicates, enclosed in bars: after one report it reads "|E0001|".
  // Searching for the code with both bars avoids matching part of another one, and the user sees
  // one message per code instead of one per row.
  std::string segnalati = "|";
  for (TStringGrid* g : {&StringGrid1e, &StringGrid2u})
    for (int r = 1; r < g->RowCount; ++r) {
      // Rows without a code are skipped, which drops the blank rows left by CancellaRiga and also
      // any description standing alone.
      if (TestoVuoto(g->Cells(0, r))) continue;
      // Normalising row by row still finds a duplicate whose second copy is incomplete: the first
      // copy counts 1, then the second is completed and counts 2. Duplicates and wrong lengths are
      // reported, yet the rows are written all the same.
      const std::string c = NormalizzaCodiceCella(*g, r);
      if (segnalati.find("|" + c + "|") == std::string::npos) segnalati += ControllaCodiceDuplicato(c);
      // Two lines per code, code then description, receipts before payments and in the order shown
      // by the grids.
      w.Riga(qpCodMov::Pulita(c));
      w.Riga(qpCodMov::Pulita(g->Cells(1, r)));
    }
  // Written aside and put in place whole: a failed save leaves the table on disk as it was, and
  // the edits stay in the grids.
  bool ok = false;
  // An exception while writing ends in the same message and the same false as a plain failure, so
  // callers have one case to handle.
  try {
    ok = ScriviFileArchivio(PercorsoCodici(), w.Testo_, "SalvaTabellaCodici");
  } catch (const EInOutError&) {
    ok = false;
  }
  if (!ok) {
    MostraErrore("Nel salvataggio codici movimento");
    return false;
  }
  // Cleared only after a successful write. FormCloseQuery then lets the window close without
  // asking.
  CodiciModificati = false;
  return true;
}

// True means the caller may go on and replace or close the grids. Answer 1 saves first, 2 goes on
// without saving, and any other answer stays. With nothing modified there is no question.
bool TFormpCodMov::ConfermaSalvataggioCodici() {
  if (!CodiciModificati) return true;
  switch (ChiediSalvaModifiche()) {
    case 1:
      // A failed save stays: leaving would lose the edits.
      if (!SalvaTabellaCodici()) return false;
      // Once set it stays set while the window is open, so ApriTabellaCodici returns true even if
      // the user later switches account and cancels.
      CodiciSalvati = true;
      return true;
    case 2:
      return true;
    default:
      return false;
  }
}

void TFormpCodMov::FormCloseQuery(TObject*, bool& CanClose) { CanClose = ConfermaSalvataggioCodici(); }

void TFormpCodMov::OkClick(TObject*) {
  // The table stays open when it could not be written, so the edits are not lost.
  if (!SalvaTabellaCodici()) return;
  CodiciSalvati = true;
  ModalResult = mrOk;
}

// Asks nothing itself; pending edits are handled by the close query.
void TFormpCodMov::AnnullaClick(TObject*) { ModalResult = mrCancel; }

void TFormpCodMov::HelpClick(TObject*) { ApriGuida("prima_nota\\codici_mov.html"); }

// The toolbar commands receive their button as Sender, not a grid. This flag tells them which grid
// to act on.
void TFormpCodMov::GrigliaEClick(TObject*) { GrigliaEntrateAttiva = true; }
void TFormpCodMov::GrigliaUClick(TObject*) { GrigliaEntrateAttiva = false; }

// Enter and Tab both complete and check the code of the current row, whichever column is being
// edited, and mark the table as modified even if the text is the same. Tab is then left to the
// grid, while Enter moves from code to description and on to the next row's code.
void TFormpCodMov::GrigliaKeyDown(TObject* Sender, uint16_t& Key, TShiftState) {
  if (Key != VK_RETURN && Key != VK_TAB) return;
  auto& g = *static_cast<TStringGrid*>(Sender);
  const int r = g.Row;
  const std::string c = NormalizzaCodiceCella(g, r);
  ControllaCodiceDuplicato(c);
  CodiciModificati = true;
  if (Key != VK_RETURN) return;
  if (g.Col == 1) {
    // On the last row Enter stays where it is, as no row is added.
    if (r + 1 < g.RowCount) {
      g.Col = 0;
      g.Row = r + 1;
    }
  } else {
    g.Col = 1;
  }
  // Consumes the key, so the grid does not act on Enter a second time after the move above.
  Key = 0;
}

void TFormpCodMov::GrigliaDblClick(TObject* Sender) {
  GrigliaEntrateAttiva = Sender != &StringGrid2u;
  if (ToolButton11.Visible) InserisciCodiceGruppo(Sender);
}

void TFormpCodMov::DrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State) {
  auto& g = *static_cast<TStringGrid*>(Sender);
  TCanvas* cv = g.Canvas;
  if (!cv) return;
  const std::string& testo = g.Cells(ACol, ARow);
  // Headings and the focused cell come first and leave early, so the row colours below apply to
  // ordinary cells. A cell that is both fixed and focused is drawn as a heading.
  if ((State & gdFixed) || (State & gdFocused)) {
    cv->Brush.Color = (State & gdFixed) ? ColoriFinestre.ColoreFisso : clHighlight;
    cv->Font.Color = (State & gdFixed) ? clBlack : clHighlightText;
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
    return;
  }
  // An X anywhere in the code colours the whole row like the "X = commenti" label, because the
  // test looks at column 0 whichever cell is being drawn.
  cv->Font.Color = std::string(g.Cells(0, ARow)).find('X') != std::string::npos ? 0x800000 : clBlack;
  // Odd rows are white and even rows take the tint of their grid, so row 1 is white in both.
  cv->Brush.Color = ARow % 2 ? static_cast<TColor>(0xFFFFFF)
                             : static_cast<TColor>(&g == &StringGrid1e ? qpCodMov::kColoreEntrate
                                                                       : qpCodMov::kColoreUscite);
  cv->TextRect(Rect, Rect.Left + ParametriSys.MargineSxTabelle - 1, Rect.Top + 3, testo);
}

void TFormpCodMov::ImportaCodici(TObject*) {
  TOpenDialog d;
  // The chosen file replaces the contents of both grids, but a save still goes to PercorsoCodici,
  // the active account's table.
  d.InitialDir = RisolviCartellaImpostata(Cartelle.CartellaPrimaNota);
  d.FileName.clear();
  d.Title = "Copia da ...";
  d.Filter = "Codici Movimenti |*.cmv";
  // The import reaches the disk only through a later save.
  if (d.Execute()) CaricaGriglieCodici(d.FileName);
}

void TFormpCodMov::CambiaCodiceSchede(TObject*) {
  TStringGrid& g = GrigliaEntrateAttiva ? StringGrid1e : StringGrid2u;
  const int r = g.Row;
  const std::string vecchio = g.Cells(0, r);
  // Getting the same code back means there is nothing to update. The row was read before the
  // dialog, so the new code goes into the cell the old one came from.
  const std::string nuovo = ApriModificaRegistrazioni(vecchio, true, 1);
  if (nuovo == vecchio) return;
  g.Cells(0, r) = nuovo;
  ControllaCodiceDuplicato(nuovo);
  CodiciModificati = true;
  // The change ran on one account over one period: the other cards that share the table (and
  // that account's outside the period) and the standard registrations that still hold the old
  // code are named, since the table will no longer have it.
  const std::string avviso = AvvisoCodiceRimasto(PercorsoCodici(), vecchio);
  if (!avviso.empty()) MostraAttenzione(avviso);
}

std::string AvvisoCodiceRimasto(const std::string& tabella, const std::string& codice) {
  // Trimmed before the searches, since grid text may carry blanks. An empty code must stop here:
  // the text search further down would find it in any row.
  const std::string c = TogliSpazi(codice);
  if (c.empty()) return {};
  std::string conti;
  const std::vector<std::string> descrizioni = DescrizioniConti();
  for (int n : ContiDellaTabellaCodici(tabella)) {
    // The binary search needs this list in ascending string order. If CodiciNelleSchedeConto ever
    // returned it unsorted, accounts could be missed without any sign.
    const std::vector<std::string> codici = CodiciNelleSchedeConto(n);
    if (!std::binary_search(codici.begin(), codici.end(), c)) continue;
    conti += (conti.empty() ? "" : ", ") + ("N. " + FormattaDueCifre(n) + " \"" +
                                              TogliSpazi(descrizioni[static_cast<size_t>(n) - 1]) + "\"");
  }
  // The standard registrations of the table: the code in any row's text.
  const std::string registrazioni = UnisciPercorso(Cartelle.CartellaArchivi, "Tab_" + EstraiNomeBase(tabella) + ".tab");
  // The even-numbered lines, counting from 0, are searched and the odd ones skipped; reading ends
  // at the first match or after 200000 lines. A file that cannot be opened counts as holding no
  // such code.
  TQorTextFile f;
  bool inRegistrazioni = false;
  if (f.OpenRead(registrazioni)) {
    std::string riga;
    for (int i = 0; !inRegistrazioni && f.ReadLine(riga) && i < 200000; ++i)
      inRegistrazioni = i % 2 == 0 && riga.find(c) != std::string::npos;
  }
  if (conti.empty() && !inRegistrazioni) return {};
  // Joins whichever parts apply. With account 2 and the registrations it reads: nelle schede dei
  // conti N. 02 "..." e nelle registrazioni standard.
  std::string dove;
  if (!conti.empty()) dove = "nelle schede dei conti " + conti;
  if (inRegistrazioni) dove += std::string(dove.empty() ? "" : " e ") + "nelle registrazioni standard";
  return "Il codice \"" + c + "\" resta " + dove + ": non sarà più nella tabella dei codici.";
}

void TFormpCodMov::StampaElencoCodici(TObject*) {
  // Static, so what it holds passes from one turn of the loop to the next and to later prints of
  // the same run.
  static std::string colonne;
  do {
    // The preview is rebuilt whenever MostraAnteprima returns false. Without this clearing, the
    // second turn would append the list to the first.
    PulisciAnteprima();
    AggiungiRigaAnteprima(FormattaDataStampa() + "Elenco Codici");
    if (CheckBox_E.Checked) {
      AggiungiRigaAnteprima("");
      AggiungiRigaAnteprima("Entrate");
      ScriviGrigliaAnteprima(StringGrid1e, 0, 1, 0, qpCodMov::UltimaRigaUsata(StringGrid1e), 0, {}, colonne);
    }
    if (CheckBox_U.Checked) {
      AggiungiRigaAnteprima("");
      AggiungiRigaAnteprima("Uscite");
      ScriviGrigliaAnteprima(StringGrid2u, 0, 1, 0, qpCodMov::UltimaRigaUsata(StringGrid2u), 0, {}, colonne);
    }
  } while (!MostraAnteprima(StringGrid1e, 0, 1, colonne, false));
}

void TFormpCodMov::InserisciCodiceGruppo(TObject*) {
  // A negative result means no group was chosen, and the grids stay as they are.
  if (ApriGruppiRicerca(0, false, false, false, false) < 0) return;
  if (TabellaEsportata) {
    // The tree wrote the table on its way out: what is on disk now wins over pending edits.
    CaricaGriglieCodici(PercorsoCodici());
    CodiciModificati = false;
    return;
  }
  // The code goes into the current row of the active grid and replaces the one there; the
  // description is left alone.
  TStringGrid& g = GrigliaEntrateAttiva ? StringGrid1e : StringGrid2u;
  const std::string c = CompletaCodiceGruppo(GruppoScelto);
  g.Cells(0, g.Row) = c;
  ControllaCodiceDuplicato(c);
  CodiciModificati = true;
}

void TFormpCodMov::OrdinaGrigliaCodici(TStringGrid& g, int colonna) {
  // Sorting stops at the last used row, so the free rows below stay at the bottom. Blank rows
  // above it are sorted along with the others.
  const int ultima = qpCodMov::UltimaRigaUsata(g);
  if (ultima < 1 || colonna < 0 || colonna >= g.ColCount) return;
  if (OrdinamentoRinunciato(ultima)) return;
  std::vector<std::vector<std::string>> righe;
  for (int r = 1; r <= ultima; ++r) {
    std::vector<std::string> riga;
    for (int c = 0; c < g.ColCount; ++c) riga.push_back(g.Cells(c, r));
    righe.push_back(std::move(riga));
  }
  // Whole rows are moved, which keeps each description with its code. The stable sort leaves rows
  // with equal keys in their previous order, so sorting by code and then by description keeps
  // equal descriptions in code order.
  const bool crescente = qpCodMov::OrdineCrescente;
  std::stable_sort(righe.begin(), righe.end(), [colonna, crescente](const auto& a, const auto& b) {
    return ConfrontaTesti(false, crescente, a[static_cast<size_t>(colonna)], b[static_cast<size_t>(colonna)]);
  });
  for (int r = 1; r <= ultima; ++r)
    for (int c = 0; c < g.ColCount; ++c) g.Cells(c, r) = righe[static_cast<size_t>(r - 1)][static_cast<size_t>(c)];
}

void TFormpCodMov::OrdinaPerCodice(TObject*) {
  OrdinaGrigliaCodici(StringGrid1e, 0);
  OrdinaGrigliaCodici(StringGrid2u, 0);
  // Flipped after both grids are sorted, so they share one direction. The description button uses
  // the same flag: an ascending sort by code is followed by a descending one by description.
  qpCodMov::OrdineCrescente = !qpCodMov::OrdineCrescente;
  qpCodMov::SuggerimentiOrdine(*this);
}

void TFormpCodMov::OrdinaPerDescrizione(TObject*) {
  OrdinaGrigliaCodici(StringGrid1e, 1);
  OrdinaGrigliaCodici(StringGrid2u, 1);
  qpCodMov::OrdineCrescente = !qpCodMov::OrdineCrescente;
  qpCodMov::SuggerimentiOrdine(*this);
}

void TFormpCodMov::CancellaRiga(TObject*) {
  TStringGrid& g = GrigliaEntrateAttiva ? StringGrid1e : StringGrid2u;
  // Empties the cells without moving up the rows below. The gap disappears at the next save and
  // reload.
  g.Cells(0, g.Row) = "";
  g.Cells(1, g.Row) = "";
  CodiciModificati = true;
}

void TFormpCodMov::CambiaContoCodici(TObject*) {
  const std::string scelto = ComboBox1.Text;
  TSaveContoAttivo prima;
  // Taken before anything changes, to allow a return if the other table is busy. The pending edits
  // are also settled before the switch, because saving writes to the active account's table and
  // would otherwise hit the new one.
  SalvaContoAttivo(prima);
  if (!scelto.empty() && ConfermaSalvataggioCodici()) {
    ImpostaContoAttivo(scelto);
    // The other account's table is held before it is read; busy elsewhere, the one shown stays.
    if (!Tenuta.Prendi(PercorsoCodici(), "Codici movimenti")) {
      // Puts back account, list and caption together; the grids were not touched, so they still
      // match.
      RipristinaContoAttivo(prima);
      SelezionaContoAttivoCombo(ComboBox1);
      ImpostaCaption();
      return;
    }
    CaricaGriglieCodici(PercorsoCodici());
    CodiciModificati = false;
  } else {
    // Staying: the list shows the account still active.
    SelezionaContoAttivoCombo(ComboBox1);
  }
  ImpostaCaption();
}

void TFormpCodMov::CercaClick(TObject* Sender) {
  TStringGrid& g = Sender == &Button_Ce || Sender == &Button_Ne ? StringGrid1e : StringGrid2u;
  const bool nuova = Sender == &Button_Ce || Sender == &Button_Cu;
  // The range never ends before row 1, so an empty grid still gives a valid search.
  CercaFraseGriglia(nuova, g, 1, std::max(1, qpCodMov::UltimaRigaUsata(g)));
}

bool ApriTabellaCodici(bool cambioConto) {
  const std::string parziale = "P" + EstraiNumeroConto(UltPnot.PnotNumeroConto);
  if (!ControllaAccessoParziale(13, true, true, parziale)) return false;
  TFormpCodMov f;
  // Held before the codes are read, so the table is not loaded while busy elsewhere. Tenuta
  // belongs to the form and lasts as long as it does.
  if (!f.Tenuta.Prendi(PercorsoCodici(), "Codici movimenti")) return false;
  TSaveContoAttivo copia;
  SalvaContoAttivo(copia);
  f.Prepara(cambioConto);
  f.ShowModal();
  // The user may have switched account in the window; the caller gets back the one that was active
  // before.
  RipristinaContoAttivo(copia);
  return f.CodiciSalvati;
}

bool ApriCodiciMovimento(bool cambioConto) {
  // Codes kept as a tree only: the tree, opened for editing.
  if (ParametriSys.GestioneCodiciMovimenti == 1) return ApriGruppiRicerca(0, false, false, false, true) >= 0;
  return ApriTabellaCodici(cambioConto);
}
