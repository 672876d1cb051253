/*
 * Loads a text log into a two-column grid of running number and line, and lets the user filter,
 * print and close it. Two grids share the work: the visible one shows the rows, and a hidden one
 * holds the full log while a filter is on. TuttoVisibile records which grid has the full log, so
 * every swap between them must go with a change of that flag. Entry from the main window passes
 * the reserved-command check and the password guard before the file is loaded and the window shown
 * modally.
 */
#include "shell/qoVisLog.h"
#include "common/qoServizi.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "archive/qoDatPwo.h"
#include "common/HelpHtml.h"
#include "common/qoAntSt.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"
#include "shell/qoLogDoc.h"
#include "shell/qoVisLogForm.h"

RecVisLog VisLog;

// Forgets the accepted password too, so the next reserved log command asks for it again.
void AzzeraVisLog() { VisLog = {}; }
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraVisLog);

namespace qoVisLog {
namespace {
constexpr int kRigheLibere = 30;  // empty rows kept below the last line read

// True for an empty line as well, since all_of holds on an empty range; any character other than
// space or tab makes the line count as content.
bool RigaVuota(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t'; });
}
}  // namespace
}  // namespace qoVisLog

namespace qoVisLog {
namespace {
// The line numbers 1, 2, 3... as FormattaInteroVuoto writes them, each made from the one before
// (a long log numbers its lines without formatting each number anew).
class NumeratoreRighe {
 public:
  // Adds one to the text in place, from the right: "199" turns both nines to 0 and the 1 to 2,
  // giving "200". When every digit was 9, or on the first call with empty text, the loop ends
  // without returning and the number is formatted from n_, so n_ must advance on every call.
  const std::string& Prossimo() {
    ++n_;
    for (size_t i = testo_.size(); i-- > 0;) {
      char& c = testo_[i];
      if (c < '0' || c > '9') continue;  // a thousands separator
      if (c != '9') {
        ++c;
        return testo_;
      }
      c = '0';
    }
    // A new leading digit, perhaps with a new separator.
    testo_ = FormattaInteroVuoto(n_);
    return testo_;
  }

 private:
  std::string testo_;
  int n_ = 0;
};
}  // namespace
}  // namespace qoVisLog

void CopiaGriglia(const TStringGrid& da, TStringGrid& a) {
  a.ColCount = da.ColCount;
  a.RowCount = da.RowCount;
  a.ClearCells();
  for (int r = 0; r < da.RowCount; ++r)
    for (int c = 0; c < da.ColCount; ++c)
      if (!da.Cells(c, r).empty()) a.Cells(c, r) = da.Cells(c, r);
}

void LiberaRighe(TStringGrid& g) {
  // The heading row is copied first because ClearCells empties row 0 too.
  std::vector<std::string> testa = g.Rows(0);
  g.ClearCells();
  g.SetRowCells(0, testa);
}

// Searches upwards and looks at the first two columns only; 0 means that nothing stands below the
// heading.
int UltimaRigaPiena(const TStringGrid& g) {
  for (int r = g.RowCount - 1; r > 0; --r)
    if (!g.Cells(0, r).empty() || !g.Cells(1, r).empty()) return r;
  return 0;
}

namespace qoVisLog {
namespace {

using F = TFormVisLog;
constexpr auto kGriglia = [](TStringGrid& g) {
  g.ColCount = 2;
  g.RowCount = 2;
  g.FixedCols = 1;
  g.FixedRows = 1;
};
constexpr DatiFinestra kFinestra{.Nome = "FormVisLog", .Caption = "Visualizza Log", .Larghezza = 780, .Altezza = 520,
                                 .Icone = biSystemMenu | biMaximize, .Posizione = poScreenCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Panel1>().Allinea(alTop, 36).Con([](TPanel& p) { p.BevelOuter = bvNone; }),
    Ctrl<&F::Label1>("Cerca", 8, 11, 34, 13),
    Ctrl<&F::Edit_Cerca1>(nullptr, 46, 7, 120, 21),
    Ctrl<&F::Edit_Cerca2>(nullptr, 174, 7, 120, 21),
    Ctrl<&F::Edit_Cerca3>(nullptr, 302, 7, 120, 21),
    Ctrl<&F::RadioButton_And>("and", 436, 9, 44, 17).Con([](TRadioButton& r) { r.Checked = true; }),
    Ctrl<&F::RadioButton_Or>("or", 484, 9, 38, 17),
    Ctrl<&F::Button_Cerca>("Cerca", 530, 6, 64, 23)
        .Suggerisce("Consente di effettuare la ricerca")
        .Clic<&F::Button_CercaClick>(),
    Ctrl<&F::Button_Tutti>("Tutti", 600, 6, 64, 23).Suggerisce("Visualizza tutti i dati").Clic<&F::Button_TuttiClick>(),

    Ctrl<&F::BitBtn_Stampa>("Stampa", 8, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::BitBtn_StampaClick>(),
    Ctrl<&F::JvXPButton2>("Visualizza Record Documenti", 8 + kLarghezzaBottone + 8, 8, 180, kAltezzaBottone)
        .Nascosta()
        .Clic<&F::JvXPButton2Click>(),
    Ctrl<&F::BitBtn1>("Chiudi", 780 - kLarghezzaBottone - 8, 8, kLarghezzaBottone, kAltezzaBottone)
        .Ancora(akRight | akBottom)
        .Con([](TBitBtn& b) {
          b.Kind = bkClose;
          b.Cancel = true;
        })
        .Clic<&F::BitBtn1Click>(),

    Ctrl<&F::StringGrid1_Vis>().Allinea(alClient).Con(kGriglia).Con([](TStringGrid& g) { g.ColWidths(0) = 64; }),
    Ctrl<&F::StringGrid2_Letto>().Nascosta().Con(kGriglia),
};

}  // namespace
}  // namespace qoVisLog

TFormVisLog::TFormVisLog() : TForm("TFormVisLog") {
  Cornice.Collega(*this, Panel2, JvGradient1, {}, PostoCornice::Conservato);
  Cornice.OnShow = Evento(this, &TFormVisLog::FormShow);
  DisponiFinestra(*this, qoVisLog::kFinestra, qoVisLog::kControlli);
  OnResize = Evento(this, &TFormVisLog::FormResize);
  AdattaColonne();
}

void TFormVisLog::AdattaColonne() {
  // The text column takes the width left by the number column: a client width of 700 with 64 for
  // the numbers gives 620. The floor of 40 keeps the width positive in a very narrow window.
  StringGrid1_Vis.ColWidths(1) = std::max(40, StringGrid1_Vis.ClientWidth() - StringGrid1_Vis.ColWidths(0) - 16);
}

void TFormVisLog::CaricaFile(const std::string& percorso) {
  // Each column is one text with the end of every row in it: a long log costs one copy of its
  // lines, and only the rows in view become strings of their own.
  std::string numeri = "N.", righe = "Riferimento";
  // Entry r is the offset just past row r's text, heading included: the numbers start with 2 for
  // "N.", then 3 after "1" and 4 after "2". Both vectors must grow together or numbers and lines
  // drift apart.
  std::vector<size_t> fineNumeri{numeri.size()}, fineRighe{righe.size()};
  // A negative size is taken as 0, because the cast to size_t would otherwise ask for a huge
  // reserve.
  const int64_t byte = std::max<int64_t>(FileSize(percorso), 0);
  righe.reserve(righe.size() + static_cast<size_t>(byte));
  qoVisLog::NumeratoreRighe numero;
  TQorTextFile f;
  if (f.OpenRead(percorso)) {
    std::string_view riga;
    while (f.ReadLineView(riga)) {
      // Blank lines take no number, so the numbers can differ from the line positions in the file.
      if (qoVisLog::RigaVuota(riga)) continue;
      righe.append(riga);
      fineRighe.push_back(righe.size());
      numeri.append(numero.Prossimo());
      fineNumeri.push_back(numeri.size());
    }
    f.Close();
  }
  // Rows without the heading; counted here because fineRighe is moved away below.
  const int n = static_cast<int>(fineRighe.size()) - 1;
  StringGrid2_Letto.ClearCells();
  TStringGrid& vis = StringGrid1_Vis;
  vis.ColCount = 2;
  // Text columns first, so that the rows added below make no strings.
  for (int c = 0; c < 2; ++c) vis.SetColText(c, {}, {});
  // A margin of empty rows below the last line.
  vis.RowCount = std::max(qoVisLog::kRigheLibere + 2, n + qoVisLog::kRigheLibere + 1);
  vis.SetColText(0, std::move(numeri), std::move(fineNumeri));
  vis.SetColText(1, std::move(righe), std::move(fineRighe));
  TuttoVisibile = true;
  AdattaColonne();
  // The end of the log in view.
  vis.Row = std::clamp(n - 3, 1, vis.RowCount - 1);
}

// Exchanges the contents instead of copying them, so the source grid is left with what the target
// held.
void TFormVisLog::SpostaLetto(TStringGrid& da, TStringGrid& a) { a.SwapCells(da); }

void TFormVisLog::MostraTutto() {
  // A swap with the full log already on view would bring up the hidden grid's contents instead.
  if (TuttoVisibile) return;
  SpostaLetto(StringGrid2_Letto, StringGrid1_Vis);
  TuttoVisibile = true;
}

void TFormVisLog::Filtra() {
  std::vector<std::string> testi;
  for (TEdit* e : {&Edit_Cerca1, &Edit_Cerca2, &Edit_Cerca3})
    if (std::string t = Maiuscolo(e->Text()); !t.empty()) testi.push_back(t);
  if (testi.empty()) {
    MostraTutto();
    return;
  }
  // Only the first filter moves the full log to the hidden grid. A further search starts again
  // from it, not from the previous result; swapping twice would put the filtered rows in its
  // place.
  if (TuttoVisibile) {
    SpostaLetto(StringGrid1_Vis, StringGrid2_Letto);
    TuttoVisibile = false;
  }
  const bool tutti = !RadioButton_Or.Checked;
  const TStringGrid& letto = StringGrid2_Letto;
  TStringGrid& vis = StringGrid1_Vis;
  std::vector<std::vector<std::string>> colonne(letto.ColCount);
  for (int c = 0; c < letto.ColCount; ++c) colonne[c].push_back(letto.Cells(c, 0));
  for (int r = 1; r < letto.RowCount; ++r) {
    bool trovata = false;
    for (int c = 0; c < letto.ColCount && !trovata; ++c) {
      // The texts are tested within one cell, so with "and" a number in the first column and a
      // word in the second do not make a match together. Both sides are upper-cased, which makes
      // case irrelevant. The empty margin rows never match, as no search text is empty.
      const std::string cella = Maiuscolo(letto.Cells(c, r));
      auto contiene = [&cella](const std::string& t) { return cella.find(t) != std::string::npos; };
      trovata = tutti ? std::all_of(testi.begin(), testi.end(), contiene)
                      : std::any_of(testi.begin(), testi.end(), contiene);
    }
    if (!trovata) continue;
    for (int c = 0; c < letto.ColCount; ++c) colonne[c].push_back(letto.Cells(c, r));
  }
  // Pads the number column with empty strings up to the full log's row count: 5 matches in a grid
  // of 131 rows make 6 entries with the heading, stretched to 131.
  colonne[0].resize(letto.RowCount);
  vis.SetAllCells(std::move(colonne));
}

void TFormVisLog::FormShow(TObject*) { AdattaColonne(); }

void TFormVisLog::FormResize(TObject*) { AdattaColonne(); }

void TFormVisLog::Button_CercaClick(TObject*) { Filtra(); }

void TFormVisLog::Button_TuttiClick(TObject*) { MostraTutto(); }

void TFormVisLog::BitBtn_StampaClick(TObject*) {
  // Prints the visible grid, so an active filter limits the printout; stopping at the last filled
  // row leaves out the empty margin.
  StampaDatiGriglia(StringGrid1_Vis, 37, 0, StringGrid1_Vis.ColCount - 1, 0, UltimaRigaPiena(StringGrid1_Vis), -1, {1},
                    ColonneStampa, FormattaDataStampa() + Caption, "");
}

void TFormVisLog::JvXPButton2Click(TObject*) { MostraRecordDocumenti(); }

void TFormVisLog::BitBtn1Click(TObject*) { Close(); }

void MostraFileLog(const std::string& titolo, const std::string& percorso, bool recordDocumenti) {
  TFormVisLog f;
  f.CaricaFile(percorso);
  f.JvXPButton2.Visible = recordDocumenti;
  f.Caption = titolo;
  f.ShowModal();
}

bool ControllaPasswordLog() {
  if (VisLog.PasswordAmministratoreData) return true;
  // A refusal is not remembered, so the next command asks again.
  if (!ChiediPasswordAmministratore()) return false;
  VisLog.PasswordAmministratoreData = true;
  return true;
}

void ApriLogArea(const std::string& caption, int area) {
  // The option is tested first, so no password is asked for when the reserved commands are off.
  if (!OpzioniComuni.ComandiRiservati || !ControllaPasswordLog()) return;
  std::string titolo;
  // Drops the accelerator marks of the menu caption: "&Clienti" gives the title "Log Clienti".
  for (char c : caption)
    if (c != '&') titolo += c;
  MostraFileLog("Log " + titolo, UnisciPercorso(Cartelle.CartellaArchivi, CreaNomeFileLog(area)), area == 2);
}
