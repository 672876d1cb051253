/*
 * Lets the user pick a delivery destination from a client's table file and, in editing mode,
 * change that table. ScegliDestinazioneMerce loads the file into the visible grid and a hidden
 * copy, runs the window modally and returns the chosen row as one "|"-separated text. Outside
 * editing the hidden copy feeds the search filter, which rewrites the visible grid. Editing works
 * on the visible grid alone, so the filter is lifted before it starts, and OK writes the file
 * before the window closes.
 */
#include "masterdata/qoTab_D_M.h"

#include <algorithm>

#include "archive/qoParSys.h"
#include "common/qoAntSt.h"
#include "common/qoCornice.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoLarCol.h"
#include "common/qoScNfil.h"
#include "common/qoUtilGr.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "masterdata/qoTab_D_MForm.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"

// ConfermatoOk is cleared each time ScegliDestinazioneMerce starts and set only after OK, so it
// describes the latest call.
RecDestinazioni Destinazioni;

void AzzeraDestinazioni() { Destinazioni = {}; }

namespace qoTab_D_M {
namespace {

constexpr int kRigheVuoteDest = 30;  // empty rows kept beyond the last one read

// Control characters go first, so that spaces they were shielding at the ends are exposed to the
// second step. A line break left in a cell would upset the two-lines-per-row file layout.
std::string PulitoDest(const std::string& t) { return TogliSpazi(TogliCaratteriControllo(t)); }

// Splits at "|" and keeps empty parts in the middle, but a closing "|" adds no extra part: "A||C|"
// gives "A", "" and "C". An empty line gives no parts.
std::vector<std::string> PartiDest(const std::string& riga) {
  std::vector<std::string> p;
  size_t da = 0;
  while (da < riga.size()) {
    const size_t b = riga.find('|', da);
    p.push_back(riga.substr(da, b == std::string::npos ? std::string::npos : b - da));
    if (b == std::string::npos) break;
    da = b + 1;
  }
  return p;
}

}  // namespace
}  // namespace qoTab_D_M

// Every cell ends with "|", the last one included, so empty cells keep their position: "A", "",
// "C" becomes "A||C|", which PartiDest splits back into the same three.
std::string TestoDestinazione(const std::vector<std::string>& celle) {
  std::string t;
  for (std::string v : celle) {
    // A "|" typed inside a cell would shift the later columns when the text is split again. The
    // loop variable is a copy, so the caller's cells stay unchanged.
    std::replace(v.begin(), v.end(), '|', ' ');
    t += TogliSpazi(v) + "|";
  }
  return qoTab_D_M::PulitoDest(t);
}

namespace qoTab_D_M {

using F = TFormTab_D_M;
constexpr DatiFinestra kFinestra{.Caption = "Tabella Destinazione Merce", .Larghezza = 760, .Altezza = 420,
                                 .Posizione = poScreenCenter};
// BitBtn_Annulla has no click handler here because the constructor hands it to Cornice as the
// cancel button.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Panel_Cerca>().Allinea(alTop, 30),
    Ctrl<&F::Label_Filtro>("Cerca ...", 8, 8, 50, 15),
    Ctrl<&F::Edit_Cerca>(nullptr, 60, 4, 240, 21)
        .Suggerisce("Consente di ricercare un testo all'interno dell'elenco")
        .Al<&TEdit::OnChange, &F::Edit_CercaChange>(),
    Ctrl<&F::Label_Ric>("Trova", 320, 8, 34, 15),
    Ctrl<&F::ComboBox_Ric>(nullptr, 356, 4, 200, 21).Al<&TWinControl::OnKeyDown, &F::ComboBox_RicKeyDown>(),
    Ctrl<&F::JvXPButton_Ric>(">>", 560, 3, 30, 23).Suggerisce("Continua la ricerca").Clic<&F::JvXPButton_RicClick>(),
    Ctrl<&F::StringGrid1>()
        .Allinea(alClient)
        .Con([](TStringGrid& g) {
          // Row 0 holds the column titles, so the data rows count from 1 throughout this window.
          g.FixedCols = 0;
          g.FixedRows = 1;
        })
        .Al<&TWinControl::OnKeyDown, &F::StringGrid1KeyDown>()
        .Clic<&F::StringGrid1Click>()
        .Al<&TControl::OnDblClick, &F::StringGrid1DblClick>(),
    Ctrl<&F::StringGrid2_Letto>().Nascosta().Con([](TStringGrid& g) { g.FixedCols = 0; }),
    // "Modifica" outside editing, "Importa" while editing: one place.
    Ctrl<&F::BitBtn_Modifica>("Modifica", 8, 8, kLarghezzaBottone, kAltezzaBottone)
        .Suggerisce("Consente la modifica dei dati in tabella")
        .Clic<&F::BitBtn_ModificaClick>(),
    Ctrl<&F::BitBtn_Importa>("Importa", 8, 8, kLarghezzaBottone, kAltezzaBottone)
        .Condivide<&F::BitBtn_Modifica>()
        .Suggerisce("Consente di importare i dati da un\x92" "altra tabella")
        .Clic<&F::BitBtn_ImportaClick>(),
    Ctrl<&F::BitBtn_Riga>("Riga", 96, 8, kLarghezzaBottone, kAltezzaBottone)
        .Suggerisce("Cancella i dati sulla riga attiva")
        .Clic<&F::BitBtn_RigaClick>(),
    Ctrl<&F::BitBtn_Azzera>("Azzera", 184, 8, kLarghezzaBottone, kAltezzaBottone)
        .Suggerisce("Cancella tutti i dati in tabella")
        .Clic<&F::BitBtn_AzzeraClick>(),
    Ctrl<&F::JvXPButton_su>("Su", 272, 8, 36, kAltezzaBottone)
        .Suggerisce("Sposta la riga attuale nella posizione precedente")
        .Clic<&F::JvXPButton_suClick>(),
    Ctrl<&F::JvXPButton_giu>("Giù", 310, 8, 36, kAltezzaBottone)
        .Suggerisce("Sposta la riga attuale nella posizione successiva")
        .Clic<&F::JvXPButton_giuClick>(),
    Ctrl<&F::BitBtn_Ordina>("Ordina", 352, 8, kLarghezzaBottone, kAltezzaBottone)
        .Suggerisce("Ordina i dati rispetto alla colonna attiva")
        .Clic<&F::BitBtn_OrdinaClick>(),
    Ctrl<&F::BitBtn_Stampa>("Stampa", 440, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::BitBtn_StampaClick>(),
    Ctrl<&F::BitBtn_Ok>("OK", 580, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::BitBtn_OkClick>(),
    Ctrl<&F::BitBtn_Annulla>("Annulla", 668, 8, kLarghezzaBottone, kAltezzaBottone),
};

}  // namespace qoTab_D_M

// Builds the window without data. The caller still has to set ColonnaCodice and NomeFile, then
// call CaricaTabella and AggiornaBottoni before showing it.
TFormTab_D_M::TFormTab_D_M() : TForm("TFormTab_D_M") {
  // OK is no default button: Enter works the grid.
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Annulla = &BitBtn_Annulla, .Simboli = false});
  Cornice.OnShow = Evento(this, &TFormTab_D_M::FormShow);
  DisponiFinestra(*this, qoTab_D_M::kFinestra, qoTab_D_M::kControlli);
}

// Searches upwards for the last row with any non-blank cell, so blank rows between used ones are
// counted in. Returns 0 when only the title row is filled.
int TFormTab_D_M::UltimaRigaUsata() const {
  const TStringGrid& g = StringGrid1;
  for (int r = g.RowCount - 1; r >= 1; --r)
    for (int c = 0; c < g.ColCount; ++c)
      if (!TogliSpazi(g.Cells(c, r)).empty()) return r;
  return 0;
}

// Replaces the contents of both grids with the given file. NomeFile is left alone, which lets an
// import read one table and save into another. ColonnaCodice must already be set, since it decides
// between four and five columns.
void TFormTab_D_M::CaricaTabella(const std::string& percorso) {
  TStringGrid& g = StringGrid1;
  std::vector<std::string> titoli = {"Ragione Sociale", "Indirizzo", "Città"};
  if (ColonnaCodice) titoli.push_back("Codice PV");
  titoli.push_back("Commento");
  const int colonne = static_cast<int>(titoli.size());
  std::vector<std::vector<std::string>> righe;
  TQorTextFile f;
  // A table that cannot be opened (a new client's) is empty.
  if (FileExists(percorso) && f.OpenRead(percorso)) {
    std::string a, b;
    while (f.ReadLine(a)) {
      // A table row takes two lines, the "|"-separated fields and then the comment. A file ending
      // after the first of them still yields a row, with an empty comment.
      if (!f.ReadLine(b)) b.clear();
      std::vector<std::string> r(static_cast<size_t>(colonne));
      const auto p = qoTab_D_M::PartiDest(a);
      // The bound of colonne - 1 reserves the last column for the comment. Missing parts stay
      // empty and surplus ones are not shown.
      for (int c = 0; c < colonne - 1 && c < static_cast<int>(p.size()); ++c) r[static_cast<size_t>(c)] = p[static_cast<size_t>(c)];
      r.back() = b;
      righe.push_back(r);
    }
    ControllaIoLettura(percorso);
  }
  g.ColCount = colonne;
  // One title row plus the spare rows for new entries: 5 rows read give 5 + 1 + 30 = 36.
  g.RowCount = static_cast<int>(righe.size()) + 1 + qoTab_D_M::kRigheVuoteDest;
  g.ClearCells();
  g.SetRowCells(0, titoli);
  for (size_t i = 0; i < righe.size(); ++i) g.SetRowCells(static_cast<int>(i) + 1, righe[i]);
  AdattaColonneGriglia(g, 0, colonne - 1, 0, UltimaRigaUsata(), -1, false);
  g.LeftCol = 0;
  // The hidden copy gets the same size and rows as the visible grid; Filtra relies on this to fit
  // every match without growing the grid.
  StringGrid2_Letto.ColCount = g.ColCount;
  StringGrid2_Letto.RowCount = g.RowCount;
  for (int r = 0; r < g.RowCount; ++r) StringGrid2_Letto.SetRowCells(r, g.Rows(r));
}

// Joins the cells before the comment column. The same text serves as the file line and as the
// result given to the caller.
std::string TFormTab_D_M::TestoRiga(int r) const {
  std::vector<std::string> celle;
  for (int c = 0; c < ColCommento(); ++c) celle.push_back(StringGrid1.Cells(c, r));
  return TestoDestinazione(celle);
}

bool TFormTab_D_M::ScriviTabella() {
  const TStringGrid& g = StringGrid1;
  std::string testo;
  for (int r = 1; r < g.RowCount; ++r) {
    // A row is kept only if one of its first two cells has text. This drops the spare rows and
    // those blanked by the user, so gaps close up in the file.
    if (TogliSpazi(g.Cells(0, r) + g.Cells(1, r)).empty()) continue;
    testo += TestoRiga(r) + "\r\n" + qoTab_D_M::PulitoDest(g.Cells(ColCommento(), r)) + "\r\n";
  }
  // Aside and renamed: a failure keeps the old table whole and the window its rows.
  if (!WriteWholeFile(NomeFile, testo)) {
    MostraErrore("Impossibile salvare la tabella \"" + NomeFile + "\"");
    return false;
  }
  return true;
}

// Brings the controls in line with Modifica, so it must run after each change of that flag. The
// filter box is hidden while editing, because filtering would overwrite unsaved cells.
void TFormTab_D_M::AggiornaBottoni() {
  BitBtn_Modifica.Visible = !Modifica;
  for (TControl* c : std::initializer_list<TControl*>{&BitBtn_Importa, &BitBtn_Riga, &JvXPButton_su, &JvXPButton_giu,
                                                      &BitBtn_Azzera, &Label_Ric, &ComboBox_Ric, &JvXPButton_Ric})
    c->Visible = Modifica;
  Label_Filtro.Visible = !Modifica;
  Edit_Cerca.Visible = !Modifica;
  StringGrid1.Options = Modifica ? (StringGrid1.Options | goEditing) : (StringGrid1.Options & ~goEditing);
  // Refreshes the enabled state of the up and down buttons, which depends on the current row and
  // the rows in use.
  StringGrid1Click(nullptr);
}

void TFormTab_D_M::FormShow(TObject*) {
  ImpostaAspettoGriglia(StringGrid1);
}

// Rebuilds the visible rows from the hidden copy, ignoring case and looking in all columns.
// Matches are packed from the top: hits in rows 3 and 7 of the copy land in rows 1 and 2. An empty
// search text brings every row back.
void TFormTab_D_M::Filtra() {
  const std::string cerca = Maiuscolo(Edit_Cerca.Text);
  const TStringGrid& l = StringGrid2_Letto;
  TStringGrid& g = StringGrid1;
  int riga = 1;
  for (int r = 1; r < l.RowCount; ++r) {
    bool ok = cerca.empty();
    for (int c = 0; c < l.ColCount && !ok; ++c) ok = Maiuscolo(l.Cells(c, r)).find(cerca) != std::string::npos;
    if (!ok) continue;
    g.SetRowCells(riga++, l.Rows(r));
  }
  // Blanks what an earlier, longer result left below the matches; the row count itself does not
  // change.
  for (int r = riga; r < g.RowCount; ++r) g.SetRowCells(r, std::vector<std::string>(static_cast<size_t>(g.ColCount)));
  if (g.RowCount > 1) g.Row = 1;
}

void TFormTab_D_M::Edit_CercaChange(TObject*) { Filtra(); }

void TFormTab_D_M::ComboBox_RicKeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key == VK_RETURN || Key == VK_TAB) {
    Key = 0;
    BitBtn_OkClick(nullptr);
  }
}

void TFormTab_D_M::JvXPButton_RicClick(TObject*) {
  TStringGrid& g = StringGrid1;
  // Passing the row below the current one lets repeated clicks move on through the grid.
  CercaRapidaGriglia(1, 0, g.Row + 1, g.Col, ColTrovata, g, ComboBox_Ric);
}

void TFormTab_D_M::StringGrid1KeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key != VK_RETURN && Key != VK_TAB) return;
  TStringGrid& g = StringGrid1;
  const int c = g.Col, r = g.Row;
  if (Modifica) {
    const std::string v = g.Cells(c, r);
    // "+" repeats the cell above. It needs row 2 or later, since above row 1 there is only the
    // column title.
    if (v == "+" && r >= 2)
      g.Cells(c, r) = std::string(g.Cells(c, r - 1));
    else
      g.Cells(c, r) = qoTab_D_M::PulitoDest(v);
  }
  // Enter is consumed here, while Tab keeps its Key value after the cell has been tidied.
  if (Key == VK_RETURN) {
    Key = 0;
    if (!Modifica) {
      BitBtn_OkClick(nullptr);
      return;
    }
    // Enter moves right, then to the start of the next row: with four columns, column 3 of row 5
    // leads to column 0 of row 6. In the very last cell the focus stays put.
    if (c + 1 < g.ColCount)
      g.Col = c + 1;
    else if (r + 1 < g.RowCount) {
      g.Col = 0;
      g.Row = r + 1;
    }
  }
}

void TFormTab_D_M::StringGrid1Click(TObject*) {
  // The floor of 1 covers an empty table, where both buttons end up disabled on row 1.
  const int r = StringGrid1.Row, ultima = std::max(1, UltimaRigaUsata());
  JvXPButton_su.Enabled = r > 1;
  JvXPButton_giu.Enabled = r < ultima;
}

void TFormTab_D_M::StringGrid1DblClick(TObject*) { BitBtn_OkClick(nullptr); }

void TFormTab_D_M::BitBtn_ModificaClick(TObject*) {
  if (!Edit_Cerca.Text().empty()) Edit_Cerca.Text = "";
  // The full list must be back before editing begins: ScriviTabella saves only what the visible
  // grid holds, so rows hidden by a filter would vanish from the file.
  Filtra();
  Modifica = true;
  AggiornaBottoni();
}

void TFormTab_D_M::BitBtn_ImportaClick(TObject*) {
  if (!ChiediNomeFile("Tabella da copiare", "Copia", NomeFile, Cartelle.CartellaArchivi, "tab", "", "", false))
    return;
  // The imported rows replace those on screen, but nothing is written until OK, which saves them
  // under the unchanged NomeFile.
  CaricaTabella(SceltaFile.NomeFileScelto);
  AggiornaBottoni();
}

void TFormTab_D_M::BitBtn_RigaClick(TObject*) {
  // The row is blanked, not removed, so the rows below keep their place on screen until the table
  // is saved and loaded again.
  StringGrid1.SetRowCells(StringGrid1.Row, std::vector<std::string>(static_cast<size_t>(StringGrid1.ColCount)));
}

void TFormTab_D_M::BitBtn_AzzeraClick(TObject*) {
  for (int r = 1; r < StringGrid1.RowCount; ++r)
    StringGrid1.SetRowCells(r, std::vector<std::string>(static_cast<size_t>(StringGrid1.ColCount)));
}

void TFormTab_D_M::JvXPButton_suClick(TObject*) {
  TStringGrid& g = StringGrid1;
  const int r = g.Row;
  if (r <= 1) return;
  // Both rows are read before either is written, otherwise the first write would destroy one of
  // them. The focus then follows the moved row, so repeated clicks carry it further up.
  const auto a = g.Rows(r), b = g.Rows(r - 1);
  g.SetRowCells(r, b);
  g.SetRowCells(r - 1, a);
  g.Row = r - 1;
}

void TFormTab_D_M::JvXPButton_giuClick(TObject*) {
  TStringGrid& g = StringGrid1;
  const int r = g.Row;
  // The last used row cannot sink into the spare rows. With an empty table the limit is 0, so
  // nothing moves.
  if (r >= UltimaRigaUsata() || r + 1 >= g.RowCount) return;
  const auto a = g.Rows(r), b = g.Rows(r + 1);
  g.SetRowCells(r, b);
  g.SetRowCells(r + 1, a);
  g.Row = r + 1;
}

void TFormTab_D_M::BitBtn_OrdinaClick(TObject*) {
  const int ultima = UltimaRigaUsata();
  // With fewer than two rows there is nothing to order. The range ends at the last used row to
  // keep the spare rows out of the sort.
  if (ultima < 2) return;
  OrdinaGriglia(StringGrid1, StringGrid1.Col, 1, ultima, 1, 2, 0);
}

void TFormTab_D_M::BitBtn_StampaClick(TObject*) {
  std::string flag;
  StampaDatiGriglia(StringGrid1, 36, 0, StringGrid1.ColCount - 1, 0, UltimaRigaUsata(), 0, {0, 1, 2, 3, 4}, flag,
                    FormattaDataStampa() + Caption, "");
}

void TFormTab_D_M::BitBtn_OkClick(TObject*) {
  // A failed save leaves the window open with its edits, so the user can retry or cancel.
  if (Modifica && !ScriviTabella()) return;
  Confermato = true;
  ModalResult = mrOk;
}

bool ScegliDestinazioneMerce(const std::string& titolo, const std::string& tabella, const std::string& attuale,
                             std::string& risultato) {
  // The current value is the result unless a row is confirmed, so cancelling or an unusable table
  // name changes nothing for the caller.
  risultato = attuale;
  Destinazioni.ConfermatoOk = false;
  const std::string nome = TogliSpazi(tabella);
  if (nome.empty() || nome[0] == '.') return false;
  TFormTab_D_M f;
  // Must precede CaricaTabella, which lays out its columns by this flag.
  f.ColonnaCodice = ParametriSys.EsportazioneConadOk;
  f.NomeFile = UnisciPercorsoEstensione(Cartelle.CartellaArchivi, nome, "tab");
  f.CaricaTabella(f.NomeFile);
  f.Caption = titolo;
  f.AggiornaBottoni();
  const int righe = f.UltimaRigaUsata();
  const int schermo = Screen->Height;
  // Room for the used rows, the title row and one more, plus the panels and a fixed margin. With
  // 10 rows of height 20 the grid part is 12 * 21 = 252.
  int altezza = (righe + 2) * (f.StringGrid1.DefaultRowHeight + 1) + f.Panel1n.Height + f.Panel_Cerca.Height + 42;
  altezza = std::min(altezza, static_cast<int>(schermo * 0.9));
  // The inner maximum keeps the upper bound from falling below 223, which std::clamp requires. On
  // a screen 1080 high a long table is first cut to 972, passes this range of 223 to 1050
  // unchanged, and gets Top = (1080 - 972) / 2 = 54.
  altezza = std::clamp(altezza, 223, std::max(223, schermo - 30));
  f.Height = altezza;
  f.Top = std::clamp((schermo - altezza) / 2, 1, 3000);
  f.StringGrid1.Row = 1;
  f.ShowModal();
  AggiungiVoceCombo(f.ComboBox_Ric);
  if (!f.Confermato) return false;
  // Read from the grid after the window closes, so edits made to the chosen row are included. Its
  // comment is not part of the result.
  risultato = f.TestoRiga(f.StringGrid1.Row);
  Destinazioni.ConfermatoOk = true;
  return true;
}
