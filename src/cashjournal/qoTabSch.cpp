// The standard registrations window (see qoTabSch.h).
#include "cashjournal/qoTabSch.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "archive/qoglPnot.h"
#include "cashjournal/qoTabSchForm.h"
#include "cashjournal/qpScCMov.h"
#include "common/qoAntSt.h"
#include "common/qoCornice.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoLarCol.h"
#include "common/qoScNfil.h"
#include "common/qoServizi.h"
#include "common/qoUtilGr.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"

namespace qoTabSch {

using F = TFormTabSch;

// Shows a table of standard registrations in a grid, lets the user pick, filter, edit, sort,
// import or print its rows, and returns the picked row as one text line. ApriTabellaRegistrazioni
// loads the file through CaricaTabella into a visible grid and a hidden copy, then runs the
// window. While viewing, Filtra rebuilds the visible grid from the copy; Button1Click turns to
// editing, where the visible grid is the table itself and Conferma writes it through SalvaTabella.
// ModificaTabella tells the two states apart, and ApplicaVista must follow a change of it.
const char* const kTitoli[kColonneTabSch] = {"gg", "Codice", "Annotazione", "Entrate", "Uscite", "Commento"};

// The printout's column choice, kept for the whole run.
std::string FlagStampa;

// A row with only a day, an amount or a comment counts as unused: SalvaTabella leaves it out, and
// the window's height, the sort and the printout do not reach down to it.
bool Usata(const TStringGrid& g, int r) {
  return TestoNonVuoto(g.Cells(tsCodice, r) + g.Cells(tsAnnotazione, r));
}

void SvuotaRiga(TStringGrid& g, int r) { g.SetRowCells(r, std::vector<std::string>(kColonneTabSch)); }

// The code's description, without its "[...]" part, into a blank annotation of row r.
void DescrizioneInAnnotazione(TStringGrid& g, int r) {
  if (TestoNonVuoto(g.Cells(tsAnnotazione, r))) return;
  const std::string d = TrovaDescrizioneCodice(g.Cells(tsCodice, r));
  if (!d.empty()) g.Cells(tsAnnotazione, r) = TogliParentesiQuadre(d);
}

constexpr DatiFinestra kFinestra{.Nome = "FormTabSch", .Caption = "Tabella ...", .Larghezza = 800, .Altezza = 420,
                                 .Posizione = poDesigned};  // placed by its opening
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::StringGrid1>()
        .Allinea(alClient)
        .Con([](TStringGrid& g) {
          g.FixedCols = 0;
          g.FixedRows = 1;
          g.ColCount = kColonneTabSch;
          g.RowCount = kRigheTabSch;
          g.Options = g.Options | goColSizing | goTabs;
        })
        .Al<&TWinControl::OnKeyDown, &F::StringGrid1KeyDown>()
        .Clic<&F::StringGrid1Click>()
        .Al<&TControl::OnDblClick, &F::Conferma>(),
    Ctrl<&F::StringGrid2_Letto>().Nascosta().Con([](TStringGrid& g) {
      g.FixedCols = 0;
      g.ColCount = kColonneTabSch;
    }),
    // "Modifica" outside editing, "Importa" while editing: one place; the filter outside editing,
    // the quick search while editing: one place.
    Ctrl<&F::Button1>("Modifica", 8, 8, 81, kAltezzaBottone)
        .Suggerisce("Consente la modifica dei dati in tabella")
        .Clic<&F::Button1Click>(),
    Ctrl<&F::BitBtn6>("Importa", 8, 8, 81, kAltezzaBottone)
        .Condivide<&F::Button1>()
        .Suggerisce("Consente di importare i dati da un\x92" "altra tabella")
        .Clic<&F::BitBtn6Click>(),
    Ctrl<&F::Button_Canc>("Riga", 94, 8, 56, kAltezzaBottone)
        .Suggerisce("Cancella i dati sulla riga attiva")
        .Clic<&F::Button_CancClick>(),
    Ctrl<&F::BitBtn4>("Codici", 154, 8, 60, kAltezzaBottone)
        .Suggerisce("Visualizza i Codici Movimento")
        .Clic<&F::BitBtn4Click>(),
    Ctrl<&F::Label_Cerca>("Cerca ...", 158, 13, 56, 15).Condivide<&F::BitBtn4>(),
    Ctrl<&F::Edit_Cerca>(nullptr, 220, 10, 160, 21)
        .Suggerisce("Consente di ricercare un testo all'interno dell'elenco")
        .Al<&TEdit::OnChange, &F::Edit_CercaChange>(),
    Ctrl<&F::ComboBox_Ric>(nullptr, 220, 10, 128, 21)
        .Condivide<&F::Edit_Cerca>()
        .Suggerisce("Consente di ricercare un valore in tabella")
        .Con([](TComboBox& c) { c.Sorted = true; })
        .Al<&TComboBox::OnChange, &F::ComboBox_RicChange>()
        .Al<&TControl::OnDblClick, &F::ComboBox_RicChange>()
        .Al<&TWinControl::OnKeyDown, &F::ComboBox_RicKeyDown>(),
    Ctrl<&F::JvXPButton_Ric>(">>", 350, 8, 30, kAltezzaBottone)
        .Condivide<&F::Edit_Cerca>()
        .Suggerisce("Consente di continuare la ricerca")
        .Clic<&F::JvXPButton_RicClick>(),
    Ctrl<&F::Button_Azzera>("Azzera", 386, 8, 56, kAltezzaBottone)
        .Suggerisce("Cancella tutti i dati in tabella")
        .Clic<&F::Button_AzzeraClick>(),
    Ctrl<&F::JvXPButton_su>("Su", 446, 8, 30, kAltezzaBottone)
        .Suggerisce("Sposta la riga attuale nella posizione precedente")
        .Clic<&F::JvXPButton_suClick>(),
    Ctrl<&F::JvXPButton_giu>("Giù", 478, 8, 30, kAltezzaBottone)
        .Suggerisce("Sposta la riga attuale nella posizione successiva")
        .Clic<&F::JvXPButton_giuClick>(),
    Ctrl<&F::BitBtn7>("Ordina", 514, 8, 66, kAltezzaBottone)
        .Suggerisce("Ordina i dati rispetto alla colonna attiva")
        .Clic<&F::BitBtn7Click>(),
    Ctrl<&F::BitBtn3>("Stampa", 584, 8, 66, kAltezzaBottone).Clic<&F::BitBtn3Click>(),
    Ctrl<&F::BitBtn1>("OK", 656, 8, 66, kAltezzaBottone).Clic<&F::Conferma>(),
    Ctrl<&F::BitBtn2>("Annulla", 726, 8, 66, kAltezzaBottone),
};

}  // namespace qoTabSch

void AzzeraStatoTabSch() { qoTabSch::FlagStampa.clear(); }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoTabSch);

TFormTabSch::TFormTabSch() : TForm("TFormTabSch") {
  // OK is no default button: Enter works the grid.
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Annulla = &BitBtn2, .Simboli = false});
  Cornice.OnShow = Evento(this, &TFormTabSch::FormShow);
  DisponiFinestra(*this, qoTabSch::kFinestra, qoTabSch::kControlli);
  OnResize = Evento(this, &TFormTabSch::FormResize);
}

int TFormTabSch::UltimaRigaUsata() const {
  for (int r = StringGrid1.RowCount - 1; r >= 1; --r)
    if (qoTabSch::Usata(StringGrid1, r)) return r;
  return 0;
}

// Reads two lines per row: the registration's fields, then its comment. It replaces both grids
// whole, so it serves the first opening, the fresh read before editing and the import alike.
void TFormTabSch::CaricaTabella(const std::string& percorso) {
  TStringGrid& g = StringGrid1;
  std::vector<std::vector<std::string>> colonne(kColonneTabSch, std::vector<std::string>(g.RowCount));
  for (int c = 0; c < kColonneTabSch; ++c) colonne[c][0] = qoTabSch::kTitoli[c];
  if (PrimaNota.SchedaUnicaOk) colonne[tsGiorno][0] = "data";
  TQorTextFile f;
  // A missing or unreadable table is an empty one.
  if (FileExists(percorso) && f.OpenRead(percorso)) {
    std::string a, b;
    int r = 0;
    while (f.ReadLine(a)) {
      if (!f.ReadLine(b)) b.clear();
      ++r;
      // Within 30 rows of the end the grid grows to 31 rows past the one just filled.
      const int righe = static_cast<int>(colonne[0].size());
      // With 100 rows, filling row 70 makes 101 and row 71 makes 102, so at least 30 free rows
      // follow the last one read. Every column is resized alike to keep the cells in step.
      if (r >= righe - 30)
        for (auto& col : colonne) col.resize(r + 31);
      std::string resto = a;
      // The file has the annotation first, unlike the grid; this order must match
      // RigaTabellaRegistrazioni, which writes it.
      for (int c : {tsAnnotazione, tsGiorno, tsCodice, tsEntrate, tsUscite}) colonne[c][r] = EstraiCampo(resto);
      colonne[tsCommento][r] = b;
    }
    ControllaIoLettura(percorso);
  }
  g.SetAllCells(std::move(colonne));
  AdattaColonneGriglia(g, 0, kColonneTabSch - 1, 0, UltimaRigaUsata(), -1, false);
  g.LeftCol = 0;
  StringGrid2_Letto.ColCount = kColonneTabSch;
  StringGrid2_Letto.RowCount = g.RowCount;
  for (int r = 0; r < g.RowCount; ++r) StringGrid2_Letto.SetRowCells(r, g.Rows(r));
}

// Unused rows are skipped, so gaps close up in the file and the next load shows the rows together.
// Each registration gets its comment line even when blank, since the reader pairs lines by
// position.
bool TFormTabSch::SalvaTabella() {
  const TStringGrid& g = StringGrid1;
  std::string testo;
  for (int r = 1; r < g.RowCount; ++r) {
    if (!qoTabSch::Usata(g, r)) continue;
    testo += RigaTabellaRegistrazioni(g, r) + "\r\n" + TogliControlloESpazi(g.Cells(tsCommento, r)) + "\r\n";
  }
  // Aside and renamed: a failure keeps the old table whole and the window its rows.
  if (!WriteWholeFile(Percorso, testo)) {
    MostraErrore("Nel salvataggio tabella " + Percorso);
    return false;
  }
  return true;
}

// Reads ModificaTabella and sets only visibility and goEditing; the rows are left as they are. The
// filter box is hidden while editing because typing in it would run Filtra and overwrite the edits
// with the hidden copy.
void TFormTabSch::ApplicaVista() {
  Button1.Visible = !ModificaTabella;
  for (TControl* c : std::initializer_list<TControl*>{&BitBtn6, &Button_Canc, &BitBtn4, &JvXPButton_su,
                                                      &JvXPButton_giu, &Button_Azzera, &ComboBox_Ric, &JvXPButton_Ric})
    c->Visible = ModificaTabella;
  Edit_Cerca.Visible = Label_Cerca.Visible = !ModificaTabella;
  StringGrid1.Options =
      ModificaTabella ? (StringGrid1.Options | goEditing) : (StringGrid1.Options & ~goEditing);
}

// With no search text each loaded row returns to its own number, gaps included. With one, a match
// in any column counts, case ignored, and matches are packed from row 1: loaded rows 3 and 8 show
// as 1 and 2, and the rows below are blanked.
void TFormTabSch::Filtra() {
  const std::string cerca = Maiuscolo(Edit_Cerca.Text);
  const TStringGrid& l = StringGrid2_Letto;
  TStringGrid& g = StringGrid1;
  if (g.RowCount < l.RowCount) g.RowCount = l.RowCount;
  int riga = 1;
  for (int r = 1; r < l.RowCount; ++r) {
    bool ok = cerca.empty();
    for (int c = 0; c < kColonneTabSch && !ok; ++c) ok = Maiuscolo(l.Cells(c, r)).find(cerca) != std::string::npos;
    if (cerca.empty())
      g.SetRowCells(r, l.Rows(r));
    else if (ok)
      g.SetRowCells(riga++, l.Rows(r));
  }
  if (!cerca.empty())
    for (int r = riga; r < g.RowCount; ++r) qoTabSch::SvuotaRiga(g, r);
  else
    for (int r = l.RowCount; r < g.RowCount; ++r) qoTabSch::SvuotaRiga(g, r);
}

void TFormTabSch::DimensionaFinestra() {
  const int schermo = Screen->Height;
  // Room for the heading, the used rows and one spare: with 10 rows of height 20 and a panel of 40
  // this is 12 * 21 + 40 + 42 = 334. On a screen 1080 high the cap is 972, and Top becomes (1080 -
  // 334 - 30) / 2 = 358.
  const int calcolata = (UltimaRigaUsata() + 2) * (StringGrid1.DefaultRowHeight + 1) + Panel1n.Height + 42;
  const int valore = std::min(calcolata, static_cast<int>(std::nearbyint(schermo * 0.9)));
  if (valore == Height) return;
  const int altezza = std::max(223, std::min(valore, schermo - 30));
  Height = altezza;
  Top = std::clamp((schermo - altezza - 30) / 2, 1, 3000);
}

void TFormTabSch::FormShow(TObject*) { ImpostaAspettoGriglia(StringGrid1); }

void TFormTabSch::FormResize(TObject*) {
  AdattaColonneGriglia(StringGrid1, 0, kColonneTabSch - 1, 0, UltimaRigaUsata(), -1, false);
}

void TFormTabSch::Edit_CercaChange(TObject*) { Filtra(); }

// A change of the text searches again from row 1. A false result disables the continue button, and
// StringGrid1Click enables it again when the box has text.
void TFormTabSch::ComboBox_RicChange(TObject*) {
  JvXPButton_Ric.Enabled = CercaRapidaGriglia(1, 0, 1, 0, ColTrovata, StringGrid1, ComboBox_Ric);
}

void TFormTabSch::ComboBox_RicKeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key != VK_RETURN && Key != VK_TAB) return;
  Key = 0;
  Conferma(nullptr);
}

void TFormTabSch::JvXPButton_RicClick(TObject*) {
  TStringGrid& g = StringGrid1;
  JvXPButton_Ric.Enabled = CercaRapidaGriglia(1, 0, g.Row + 1, ColTrovata, ColTrovata, g, ComboBox_Ric);
}

// Tidies the cell being left. A "+" copies the cell above, but not in row 1, where that would be
// the heading. A code is normalised and may fill a blank annotation. Enter then moves right, or
// from the last column to the first of the next row; Tab stops short of that move, as goTabs
// leaves it to the grid.
void TFormTabSch::StringGrid1KeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key != VK_RETURN && Key != VK_TAB) return;
  TStringGrid& g = StringGrid1;
  const int c = g.Col, r = g.Row;
  if (r < 1) return;
  const std::string v = g.Cells(c, r);
  std::string nuovo = r > 1 && v == "+" ? std::string(g.Cells(c, r - 1)) : TogliControlloESpazi(v);
  // The table adds no letter to a bare number: only a sign becomes E or U.
  if (c == tsCodice) nuovo = FormattaCodiceMovimento(nuovo, true);
  if (nuovo != v) g.Cells(c, r) = nuovo;
  if (c == tsCodice) qoTabSch::DescrizioneInAnnotazione(g, r);
  if (Key != VK_RETURN) return;
  if (c + 1 < kColonneTabSch)
    g.Col = c + 1;
  else if (r + 1 < g.RowCount) {
    g.Col = 0;
    g.Row = r + 1;
  }
}

void TFormTabSch::StringGrid1Click(TObject*) {
  const int r = StringGrid1.Row;
  JvXPButton_su.Enabled = r > 1;
  JvXPButton_giu.Enabled = r < StringGrid1.RowCount - 1;
  if (TestoNonVuoto(ComboBox_Ric.Text)) JvXPButton_Ric.Enabled = true;
}

void TFormTabSch::Conferma(TObject*) {
  // The edited table is written when a row is chosen; a failed write keeps the window open with
  // its edits, so the user tries again or cancels.
  if (ModificaTabella && !SalvaTabella()) return;
  RigaConfermata = true;
  ModalResult = mrOk;
}

void TFormTabSch::Button1Click(TObject*) {
  // Held from now to the window's close, and read again: the rows edited are the table's own.
  if (!Tenuta.Prendi(Percorso, "Registrazioni standard")) return;
  CaricaTabella(Percorso);
  // The state is set before ApplicaVista, which reads it. The search is cleared because
  // SalvaTabella writes only the visible grid: rows hidden by a filter would be lost from the
  // file.
  ModificaTabella = true;
  if (TestoNonVuoto(Edit_Cerca.Text)) Edit_Cerca.Text = "";
  Filtra();
  ApplicaVista();
  StringGrid1Click(nullptr);
}

void TFormTabSch::BitBtn6Click(TObject*) {
  if (!ChiediNomeFile("Tabella da copiare", "Copia", EstraiNomeBase(Percorso), Cartelle.CartellaArchivi, "tab", "", "",
                      false))
    return;
  // Percorso stays that of the open table, so the imported rows replace its content only when
  // Conferma saves. Rows edited before the import are dropped.
  CaricaTabella(SceltaFile.NomeFileScelto);
}

// Leaves a blank row in place; the gap goes at the next save.
void TFormTabSch::Button_CancClick(TObject*) { qoTabSch::SvuotaRiga(StringGrid1, StringGrid1.Row); }

void TFormTabSch::BitBtn4Click(TObject*) {
  const std::string codice = ScegliCodiceMovimento(true, true, false);
  CaricaListaCodici(PercorsoCodici(), true);
  if (codice.empty()) return;
  TStringGrid& g = StringGrid1;
  g.Cells(tsCodice, g.Row) = codice;
  qoTabSch::DescrizioneInAnnotazione(g, g.Row);
}

// Row 0, the headings, stays. The file is untouched until Conferma, which would then write an
// empty table.
void TFormTabSch::Button_AzzeraClick(TObject*) {
  for (int r = 1; r < StringGrid1.RowCount; ++r) qoTabSch::SvuotaRiga(StringGrid1, r);
}

void TFormTabSch::JvXPButton_suClick(TObject*) {
  TStringGrid& g = StringGrid1;
  const int r = g.Row;
  if (r <= 1) return;
  g.MoveRows(r - 1, {1, 0});
  g.Row = r - 1;
}

void TFormTabSch::JvXPButton_giuClick(TObject*) {
  TStringGrid& g = StringGrid1;
  const int r = g.Row;
  if (r + 1 >= g.RowCount) return;
  g.MoveRows(r, {1, 0});
  g.Row = r + 1;
}

// Sorts whole rows by the selected column, equal keys keeping their order. Only rows up to the
// last used one take part, so the free rows stay at the bottom whatever key a blank cell gives.
// ordine[i] is the old offset, counted from row 1, of the row that goes to row i + 1.
void TFormTabSch::BitBtn7Click(TObject*) {
  TStringGrid& g = StringGrid1;
  int ultima = g.RowCount - 1;
  while (ultima >= 1 && !qoTabSch::Usata(g, ultima)) --ultima;
  if (ultima < 1 || OrdinamentoRinunciato(ultima)) return;
  const int c = g.Col;
  std::vector<std::string> chiavi(ultima);
  for (int r = 1; r <= ultima; ++r) chiavi[r - 1] = ChiaveOrdinamento(g.Cells(c, r));
  std::vector<int> ordine(ultima);
  for (int i = 0; i < ultima; ++i) ordine[i] = i;
  std::stable_sort(ordine.begin(), ordine.end(), [&chiavi](int a, int b) { return chiavi[a] < chiavi[b]; });
  g.MoveRows(1, ordine);
}

void TFormTabSch::BitBtn3Click(TObject*) {
  StampaDatiGriglia(StringGrid1, 41, 0, kColonneTabSch - 1, 0, UltimaRigaUsata(), -1,
                    {tsCodice, tsAnnotazione, tsCommento}, qoTabSch::FlagStampa, FormattaDataStampa() + Caption, "");
}

// ---------------------------------------------------------------------------------------------

std::string RigaTabellaRegistrazioni(const TStringGrid& griglia, int r) {
  std::string t;
  // The same field order as CaricaTabella reads, so that each value comes back to its own column.
  // The comment is not part of the line, and so is not in esito either.
  for (int c : {tsAnnotazione, tsGiorno, tsCodice, tsEntrate, tsUscite}) t += FormattaCampoTesto(griglia.Cells(c, r));
  return TogliControlloESpazi(t);
}

// The name follows the current codes file, so the table changes with it: the base name "Codici"
// gives "Tab_Codici.tab".
std::string NomeTabellaRegistrazioni() { return "Tab_" + EstraiNomeBase(PercorsoCodici()) + ".tab"; }

void ApriTabellaRegistrazioni(const std::string& caption, const std::string& nome, const std::string& rigaCorrente,
                              std::string& esito) {
  // Set first, so that a blank name, a name starting with a dot or a cancelled window leaves the
  // caller's line as it was.
  esito = rigaCorrente;
  const std::string n = TogliSpazi(nome);
  if (n.empty() || n[0] == '.') return;
  TFormTabSch f;
  f.Percorso = UnisciPercorsoEstensione(Cartelle.CartellaArchivi, n, "tab");
  f.CaricaTabella(f.Percorso);
  f.ModificaTabella = false;
  f.Caption = caption;
  f.ApplicaVista();
  f.Left = std::max(0, (Screen->Width - f.Width) / 2);
  f.DimensionaFinestra();
  f.StringGrid1.Row = 1;
  (f.Edit_Cerca.Visible ? static_cast<TWinControl&>(f.Edit_Cerca) : f.ComboBox_Ric).SetFocus();
  f.ShowModal();
  AggiungiVoceCombo(f.ComboBox_Ric);
  // The row number refers to the visible grid, filtered or sorted as it is, so the line is taken
  // from there and not from the hidden copy.
  if (f.RigaConfermata) esito = RigaTabellaRegistrazioni(f.StringGrid1, f.StringGrid1.Row);
}
