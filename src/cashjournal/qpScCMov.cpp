/*
 * Lets the user pick a movement code of the active account, from a table with receipts above and
 * payments below or from the tree of groups. ScegliCodiceMovimento takes the tree or the table
 * according to the setting, and the tree can pass back to the table. RiempiGriglie must fill the
 * grids before the window is shown, because DisponiGriglie shares the height by the rows in use.
 * The window's handlers only set flags and ModalResult; ApriSceltaCodice reads the choice once
 * ShowModal returns. The code is the return value, its description travels in the global
 * DescrizioneCodiceScelto.
 */
#include "cashjournal/qpScCMov.h"

#include <algorithm>

#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoPnotServizi.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qoRicCat.h"
#include "cashjournal/qpCodMov.h"
#include "cashjournal/qpScCMovForm.h"
#include "common/qoColori.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoServizi.h"
#include "common/qoUtilGr.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "common/qsLegStr.h"
#include "platform/gfx/Canvas.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"

std::string DescrizioneCodiceScelto;

namespace qpScCMov {
namespace {

constexpr int kColoreEntrate = ColoreCodiciEntrate;
constexpr int kColoreUscite = ColoreCodiciUscite;

// Default drawing is off, so DrawCell has to paint every cell, headings included. Row 0 is the
// heading, which leaves 99 rows for codes until RiempiGriglie asks for more.
constexpr auto kGriglia = [](TStringGrid& g) {
  g.ColCount = 2;
  g.RowCount = 100;
  g.FixedCols = 0;
  g.FixedRows = 1;
  g.LeftCol = 0;
  g.Col = 0;
  g.Options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRowSelect;
  g.DefaultDrawing = false;
};

using F = TFormpScCmov;
constexpr DatiFinestra kFinestra{.Caption = "Scelta", .Larghezza = 475, .Altezza = 460, .Posizione = poDesigned};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Panel1n>().Allinea(alBottom, 70),
    Ctrl<&F::StringGrid1e>().Allinea(alTop, 190).Con(kGriglia).Con([](TStringGrid& g) { g.Color = kColoreEntrate; })
        .Clic<&F::GrigliaEClick>().Al<&TStringGrid::OnDblClick, &F::GrigliaDblClick>()
        .Al<&TStringGrid::OnDrawCell, &F::DrawCell>(),
    Ctrl<&F::StringGrid2u>().Allinea(alClient).Con(kGriglia).Con([](TStringGrid& g) { g.Color = kColoreUscite; })
        .Clic<&F::GrigliaUClick>().Al<&TStringGrid::OnDblClick, &F::GrigliaDblClick>()
        .Al<&TStringGrid::OnDrawCell, &F::DrawCell>(),
    Ctrl<&F::Label_Ric>("Ricerca:", 8, 10, 48, 13).Su<&F::Panel1n>(),
    Ctrl<&F::Label_e>("nelle entrate", 60, 10, 70, 13).Su<&F::Panel1n>()
        .Con([](TLabel& l) { l.Font.Color = 0x008000; }),
    Ctrl<&F::Button_Ce>("Cerca", 134, 5, 50, 23).Su<&F::Panel1n>()
        .Suggerisce("Consente la ricerca di una frase all'interno della tabella").Clic<&F::CercaClick>(),
    Ctrl<&F::Button_Ne>("Continua", 186, 5, 56, 23).Su<&F::Panel1n>()
        .Suggerisce("Continua la ricerca della frase all'interno della tabella").Clic<&F::CercaClick>(),
    Ctrl<&F::Label_u>("nelle uscite", 252, 10, 64, 13).Su<&F::Panel1n>()
        .Con([](TLabel& l) { l.Font.Color = 0x0000FF; }),
    Ctrl<&F::Button_Cu>("Cerca", 318, 5, 50, 23).Su<&F::Panel1n>()
        .Suggerisce("Consente la ricerca di una frase all'interno della tabella").Clic<&F::CercaClick>(),
    Ctrl<&F::Button_Nu>("Continua", 370, 5, 56, 23).Su<&F::Panel1n>()
        .Suggerisce("Continua la ricerca della frase all'interno della tabella").Clic<&F::CercaClick>(),
    Ctrl<&F::BitBtn4>("Ins. Codici", 8, 38, 90, kAltezzaBottone).Su<&F::Panel1n>()
        .Suggerisce("Inserisci/modifica codici movimento").Clic<&F::InsCodiciClick>(),
    Ctrl<&F::Button_Grp>("Gruppi", 104, 38, 70, kAltezzaBottone).Su<&F::Panel1n>()
        .Suggerisce("Consente la ricerca di un gruppo").Clic<&F::GruppiClick>(),
    Ctrl<&F::BitBtn1>("&OK", 290, 38, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1n>().Clic<&F::OkClick>(),
    Ctrl<&F::BitBtn2>("&Annulla", 380, 38, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1n>(),
};

bool Vuota(const TStringGrid& g, int r) { return TestoVuoto(g.Cells(0, r) + g.Cells(1, r)); }

// The rows used one after the other from row 1.
int RigheUsate(const TStringGrid& g) {
  // Counting stops at the first blank row, so the codes must sit without gaps, as RiempiGriglie
  // writes them. The bound on RowCount ends the count when the grid is full.
  int n = 0;
  while (n + 1 < g.RowCount && !Vuota(g, n + 1)) ++n;
  return n;
}

}  // namespace
}  // namespace qpScCMov

TFormpScCmov::TFormpScCmov() : TForm("TFormpScCmov") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Ok = &BitBtn1, .Annulla = &BitBtn2});
  Cornice.OnShow = [this](TObject* s) { FormShow(s); };
  DisponiFinestra(*this, qpScCMov::kFinestra, qpScCMov::kControlli);
  OnResize = [this](TObject* s) { FormResize(s); };
  StringGrid1e.Cells(0, 0) = "Codice";
  StringGrid1e.Cells(1, 0) = "Descrizione Entrate";
  StringGrid2u.Cells(0, 0) = "Codice";
  StringGrid2u.Cells(1, 0) = "Descrizione Uscite";
}

void TFormpScCmov::DisponiGriglie() {
  Realign();  // the grids at the window's size, before their columns are shared out
  const int cliente = StringGrid1e.ClientWidth();
  IniziaLarghezzaColonne(cliente);
  const int codice = LimitaValore(CalcolaLarghezzaColonna(0.10), 63, 300);
  for (TStringGrid* g : {&StringGrid1e, &StringGrid2u}) {
    g->ColWidths(0) = codice;
    // The floor of 0 matters in a very narrow window: with 60 pixels and a code column of 63 the
    // difference would be -5.
    g->ColWidths(1) = std::max(0, cliente - codice - 2);
  }
  const int e = qpScCMov::RigheUsate(StringGrid1e), u = qpScCMov::RigheUsate(StringGrid2u);
  const int alto = Panel1n.Top - StringGrid1e.Top;
  // Each grid gets height in proportion to its used rows plus its heading. With 3 receipts, 5
  // payments and 400 pixels, the receipts take 400 * 4 / 10 = 160. The two headings also keep the
  // divisor above zero: with both tables empty each grid gets half.
  StringGrid1e.Height = static_cast<int>(Round(static_cast<double>(alto) * (e + 1) / (e + u + 2)));
  // The payments grid fills what the receipts grid leaves: laid out again now, not at the next
  // resize, or the two overlap.
  Realign();
}

void TFormpScCmov::RiempiGriglie() {
  StringGrid1e.ClearCells();
  StringGrid2u.ClearCells();
  StringGrid1e.Cells(0, 0) = "Codice";
  StringGrid1e.Cells(1, 0) = "Descrizione Entrate";
  StringGrid2u.Cells(0, 0) = "Codice";
  StringGrid2u.Cells(1, 0) = "Descrizione Uscite";
  const int n = CaricaListaCodici(PercorsoCodici(), true);
  // Either grid may have to hold nearly all the codes, so both grow by the full count: 80 codes
  // give 180 rows. Up to 60 codes fit in the rows already there, and a later, shorter list does
  // not shrink the grids.
  if (n > 60) {
    StringGrid1e.RowCount = n + 100;
    StringGrid2u.RowCount = n + 100;
  }
  int e = 0, u = 0;
  for (const RecCodMov& c : PrimaNota.ListaCodMov) {
    if (TestoVuoto(c.Codice)) continue;
    const bool entrata = ControllaCodiceEntrata(c.Codice);
    TStringGrid& g = entrata ? StringGrid1e : StringGrid2u;
    // The counter is raised only for the grid that receives the code, so each list fills from row
    // 1 with no gaps, even when the two kinds alternate or a blank code is skipped. After the loop
    // e and u are the two counts.
    const int r = 1 + (entrata ? e++ : u++);
    g.Cells(0, r) = c.Codice;
    g.Cells(1, r) = c.Descrizione;
  }
  StringGrid1e.Row = 1;
  StringGrid2u.Row = 1;
  const int h = StringGrid1e.Height + StringGrid2u.Height;
  // A provisional share that leaves the headings out; DisponiGriglie sets the final one at show,
  // and again after the codes are edited.
  StringGrid1e.Height = DividiIntero(h * e, e + u);
  Realign();
  LiberaListaCodici();
  ActiveControl = &StringGrid1e;
  // Must agree with the grid given the focus above: if the user presses OK without clicking a
  // grid, this flag decides which one the code is read from.
  GrigliaEntrateAttiva = true;
}

void TFormpScCmov::FormShow(TObject*) {
  StringGrid1e.Color = qpScCMov::kColoreEntrate;
  StringGrid2u.Color = qpScCMov::kColoreUscite;
  ImpostaAspettoGriglia(StringGrid1e);
  ImpostaAspettoGriglia(StringGrid2u);
  DisponiGriglie();
}

void TFormpScCmov::FormResize(TObject*) { DisponiGriglie(); }
void TFormpScCmov::GrigliaEClick(TObject*) { GrigliaEntrateAttiva = true; }
void TFormpScCmov::GrigliaUClick(TObject*) { GrigliaEntrateAttiva = false; }

void TFormpScCmov::GrigliaDblClick(TObject*) { OkClick(this); }

void TFormpScCmov::OkClick(TObject*) {
  // Tells OK from a cancelled window. The row itself is read later by ApriSceltaCodice, while the
  // form object still exists.
  SceltaConfermata = true;
  ModalResult = mrOk;
}

void TFormpScCmov::CercaClick(TObject* Sender) {
  TStringGrid& g = Sender == &Button_Ce || Sender == &Button_Ne ? StringGrid1e : StringGrid2u;
  const bool nuova = Sender == &Button_Ce || Sender == &Button_Cu;
  // One handler serves four buttons, the sender giving both the grid and whether the search starts
  // afresh. With an empty grid the last argument is still 1, never 0.
  CercaFraseGriglia(nuova, g, 1, std::max(1, qpScCMov::RigheUsate(g)));
}

void TFormpScCmov::InsCodiciClick(TObject*) {
  // The edited table is listed again, whatever the editor did.
  ApriCodiciMovimento(false);
  RiempiGriglie();
  // The window is already on screen, so FormShow will not run again; without this call the heights
  // would still follow the old number of codes.
  DisponiGriglie();
}

void TFormpScCmov::GruppiClick(TObject*) {
  // A group chosen in the tree is the choice; the passing button comes back to the table.
  if (ApriGruppiRicerca(0, false, true, false, false) < 0 || GruppoScelto.empty()) return;
  // Kept apart from SceltaConfermata because the result then comes from GruppoScelto, not from the
  // selected row of a grid.
  GruppoConfermato = true;
  ModalResult = mrOk;
}

void TFormpScCmov::DrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State) {
  auto& g = *static_cast<TStringGrid*>(Sender);
  TCanvas* cv = g.Canvas;
  if (!cv) return;
  const std::string& testo = g.Cells(ACol, ARow);
  if ((State & gdFixed) || (State & gdFocused)) {
    cv->Brush.Color = (State & gdFixed) ? ColoriFinestre.ColoreFisso : clHighlight;
    cv->Font.Color = (State & gdFixed) ? clBlack : clHighlightText;
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
    return;
  }
  // Comment codes (with an X) in navy.
  cv->Font.Color = std::string(g.Cells(0, ARow)).find('X') != std::string::npos ? 0x800000 : clBlack;
  // Odd rows are white and even rows take the grid's own colour, so the first code stands on
  // white.
  cv->Brush.Color = ARow % 2 ? static_cast<TColor>(0xFFFFFF) : g.Color;
  cv->TextRect(Rect, Rect.Left + ParametriSys.MargineSxTabelle - 1, Rect.Top + 3, testo);
}

// ---- the routines

std::string PercorsoGruppiCodici() {
  return UnisciPercorso(Cartelle.CartellaPrimaNota, "GruppiCodMov" + EstraiNomeBase(PercorsoCodici()) + ".gmv");
}

bool ControllaRicercaGruppi() {
  const int modo = ParametriSys.GestioneCodiciMovimenti;
  return modo == 1 || (modo == 2 && FileExists(PercorsoGruppiCodici()));
}

std::string CodiceGruppoScelto(const std::string& gruppo, bool schema, std::string& descrizione) {
  if (schema) {
    descrizione.clear();
    // The group is stored from the chosen node up to the root, so it is reversed first: "31E"
    // becomes "E13", then "E13*****", cut to "E13**". The five added asterisks guarantee five
    // characters even for a short path. A pattern stands for many codes, hence no description.
    return (std::string(gruppo.rbegin(), gruppo.rend()) + "*****").substr(0, 5);
  }
  const std::string codice = CompletaCodiceGruppo(gruppo);
  descrizione = LeggiDescrizioneCodice(codice);
  return codice;
}

namespace qpScCMov {
namespace {

std::string ApriSceltaCodice(bool inserimento, bool gruppi, bool schema) {
  DescrizioneCodiceScelto.clear();
  TFormpScCmov f;
  TSaveContoAttivo copia;
  // The active account is saved before any window opens and put back at the end. Every outcome,
  // cancelling included, must reach RipristinaContoAttivo, so an early return must not be added in
  // between.
  SalvaContoAttivo(copia);
  f.Button_Grp.Visible = gruppi && ControllaRicercaGruppi();
  f.Caption = "Codici Movimento  (" + std::string(1, UltPnot.PnotTipoConto) + ") " + UltPnot.PnotDescrConto;
  f.RiempiGriglie();
  f.BitBtn4.Visible = inserimento && ParametriSys.GestioneCodiciMovimenti != 1;
  f.ShowModal();
  std::string codice;
  if (f.GruppoConfermato) {
    codice = CodiceGruppoScelto(GruppoScelto, schema, DescrizioneCodiceScelto);
  } else if (f.SceltaConfermata) {
    const TStringGrid& g = f.GrigliaEntrateAttiva ? f.StringGrid1e : f.StringGrid2u;
    codice = g.Cells(0, g.Row);
    DescrizioneCodiceScelto = g.Cells(1, g.Row);
    // The grids have more rows than codes, so OK can be pressed on a blank one; that counts as no
    // choice, and both results are emptied.
    if (TestoVuoto(codice)) {
      codice.clear();
      DescrizioneCodiceScelto.clear();
    }
  }
  RipristinaContoAttivo(copia);
  return codice;
}

}  // namespace
}  // namespace qpScCMov

std::string ScegliGruppoCodici(bool inserimento, bool ripiego, bool schema) {
  DescrizioneCodiceScelto.clear();
  if (ControllaRicercaGruppi()) {
    const int g = ApriGruppiRicerca(0, false, false, false, false);
    if (g >= 0 && !GruppoScelto.empty()) return CodiceGruppoScelto(GruppoScelto, schema, DescrizioneCodiceScelto);
    // Only -1 passes from the tree to the table, and there "Gruppi" stays hidden so that the user
    // is not sent back to the tree. Any other outcome without a group ends with an empty code.
    if (g == -1 && ripiego) return qpScCMov::ApriSceltaCodice(inserimento, false, schema);
    return {};
  }
  if (ripiego) return qpScCMov::ApriSceltaCodice(inserimento, true, schema);
  return {};
}

std::string ScegliCodiceMovimento(bool inserimento, bool gruppi, bool schema) {
  // With setting 1 the tree opens first and gruppi is not used; the table is reached only if the
  // user passes on from the tree.
  if (ParametriSys.GestioneCodiciMovimenti == 1) return ScegliGruppoCodici(inserimento, true, schema);
  return qpScCMov::ApriSceltaCodice(inserimento, gruppi, schema);
}

void AzzeraStatoScCMov() { DescrizioneCodiceScelto.clear(); }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoScCMov);

void RegistraServiziCodiciMovimento() {
  // Both strings are overwritten even when nothing is chosen, so a caller that wants to keep its
  // old code must test the result before using them. The description is copied at once because the
  // next choice clears the global. A group pattern returns true with an empty description.
  ServiziPrimaNota.ScegliCodiceMovimento = [](int inserimento, int gruppi, int schema, std::string& codice,
                                              std::string& descrizione) {
    codice = ScegliCodiceMovimento(inserimento != 0, gruppi != 0, schema != 0);
    descrizione = DescrizioneCodiceScelto;
    return !codice.empty();
  };
}
