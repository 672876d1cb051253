/*
 * Gives windows their shared grid, combo and desktop services. The look of grids and the
 * announcing of created files follow the settings in OpzioniGriglie, while NotaAiuto remembers
 * between calls which help page was handled last. Both quick searches run through CercaRapida, and
 * the sort exchanges whole rows inside the grid itself. Files, folders and web pages end in
 * ApriConDesktop, which waits for the desktop's answer and, on failure, shows the text made by
 * TestoDesktopFallito. Files and folders are first made absolute by qoUtilGr::DaRadice.
 */
#include "common/qoUtilGr.h"
#include "common/qoServizi.h"

#include <algorithm>
#include <unistd.h>

#include "common/qoCartProg.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qoMessagg.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/Process.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

RecNotaAiuto NotaAiuto;
// Puts the page back to -1, so the next CaricaNotaAiuto for page 0 or above loads its note.
void AzzeraUtilitaGriglie() { NotaAiuto = {}; }
QOR_AZZERAMENTO(kAzzeraBase, AzzeraUtilitaGriglie);

// ------------------------------------------------------------------ grid look

namespace {
// This one range test decides for both the size and the name of the font: outside 1 to 19 the
// grids keep their default font.
bool PassoFontValido() { return OpzioniGriglie.PassoFontGriglie >= 1 && OpzioniGriglie.PassoFontGriglie <= 19; }
}  // namespace

bool AltezzaRigaImpostata() {
  return OpzioniGriglie.AltezzaRigheGriglie >= 15 && OpzioniGriglie.AltezzaRigheGriglie <= 50;
}

// With a base of 8, a step of 3 gives 11, while a step of 0 or 20 counts as none and gives 8.
int CalcolaDimensioneFontGriglia() {
  return OpzioniGriglie.FontBaseGriglie + (PassoFontValido() ? OpzioniGriglie.PassoFontGriglie : 0);
}

void ScegliNomeFontGriglia(const std::string& predefinito, std::string& nome) {
  nome = PassoFontValido() ? OpzioniGriglie.NomeFontGriglie : predefinito;
}

void ImpostaAspettoGriglia(TStringGrid& griglia) {
  griglia.FixedColor = ColoriFinestre.ColoreFisso;
  if (AltezzaRigaImpostata()) griglia.DefaultRowHeight = OpzioniGriglie.AltezzaRigheGriglie;
  if (PassoFontValido()) {
    // The font is changed as a copy and assigned back whole, so its other attributes stay as they
    // were. ParentFont goes off with it, so that the grid keeps this font instead of its parent's.
    TFont f = griglia.Font;
    f.Size = CalcolaDimensioneFontGriglia();
    f.Name = OpzioniGriglie.NomeFontGriglie;
    griglia.Font = f;
    griglia.ParentFont = false;
  }
}
void ImpostaAspettoJvGriglia(TStringGrid& griglia) { ImpostaAspettoGriglia(griglia); }

// ------------------------------------------------------------------ quick search

namespace {
// Looks for the text anywhere inside a cell, whatever the case, and stops at the first hit. It
// does not wrap round: cells before the starting point are not examined. An empty text returns
// false with the normal colour, since nothing was searched, and colTrovata changes only on a hit.
bool CercaRapida(int minRiga, int minCol, int startRiga, int startCol, int& colTrovata, TStringGrid& griglia,
                 TComboBox& combo, bool pulisci) {
  // Clears the colour left by an earlier failed search.
  combo.Color = clWindow;
  std::string testo = combo.Text;
  if (testo.empty()) return false;
  const std::string cerca = pulisci ? MaiuscoloPulito(testo) : Maiuscolo(testo);
  const int colonne = griglia.ColCount, righe = griglia.RowCount;
  int riga = std::max(startRiga, minRiga);
  // The starting row counts for the first column alone. From row 5 of column 2 with minRiga 1,
  // column 2 is read from row 5 and column 3 from row 1.
  for (int c = std::max(startCol, minCol); c < colonne; ++c, riga = minRiga) {
    for (int r = std::max(riga, 0); r < righe; ++r) {
      if (Maiuscolo(griglia.Cells(c, r)).find(cerca) == std::string::npos) continue;
      colTrovata = c;
      // The current cell stays within the scrolling part of the grid.
      const int rr = std::clamp(r, std::min(griglia.FixedRows, righe - 1), righe - 1);
      // The inner std::min keeps the lower bound from passing the upper one, which std::clamp does
      // not allow, when the grid has no more columns than its fixed ones. With one fixed column, a
      // hit in column 0 makes column 1 current.
      const int cc = std::clamp(c, std::min(griglia.FixedCols, colonne - 1), colonne - 1);
      // A grid made of fixed rows or columns alone has no cell to make current: the hit is still
      // reported, and the selection stays where it was.
      if (rr >= griglia.FixedRows && cc >= griglia.FixedCols) {
        griglia.Row = rr;
        griglia.Col = cc;
      }
      return true;
    }
  }
  combo.Color = ColoreRicercaFallita;
  return false;
}
}  // namespace

bool CercaRapidaGriglia(int minRiga, int minCol, int startRiga, int startCol, int& colTrovata, TStringGrid& griglia,
                        TComboBox& combo) {
  return CercaRapida(minRiga, minCol, startRiga, startCol, colTrovata, griglia, combo, true);
}
bool CercaRapidaJvGriglia(int minRiga, int minCol, int startRiga, int startCol, int& colTrovata,
                          TStringGrid& griglia, TComboBox& combo) {
  return CercaRapida(minRiga, minCol, startRiga, startCol, colTrovata, griglia, combo, false);
}

// ------------------------------------------------------------------ sort

namespace {
bool Vuoto(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// Judges by characters alone, without converting. Blank cells are skipped, one cell such as "12
// kg" makes the column a text, and a column with blanks only is not numeric.
bool ColonnaNumerica(const TStringGrid& g, int col, int primaRiga) {
  bool qualcuno = false;
  for (int r = std::max(primaRiga, 0); r < g.RowCount; ++r) {
    const std::string& s = g.Cells(col, r);
    if (Vuoto(s)) continue;
    if (s.find_first_not_of(" 0123456789,-.") != std::string::npos) return false;
    qualcuno = true;
  }
  return qualcuno;
}

// Each cell that is not blank must hold digits and slashes alone, two of them at least, and be
// accepted by LeggiData. In "05/03/2024" the slashes stand at 2 and 5, within the 10 places
// allowed between them. A blank inside the cell rules the column out, and so does having no date
// at all.
bool ColonnaDate(const TStringGrid& g, int col, int primaRiga) {
  bool qualcuno = false;
  for (int r = std::max(primaRiga, 0); r < g.RowCount; ++r) {
    const std::string& s = g.Cells(col, r);
    if (Vuoto(s)) continue;
    const size_t p = s.find('/');
    if (p == std::string::npos) return false;
    const size_t q = s.find('/', p + 1);
    if (q == std::string::npos || q > p + 10) return false;
    if (s.find_first_not_of("/0123456789") != std::string::npos) return false;
    int16_t gg, mm, aa;
    if (!LeggiData(s, gg, mm, aa)) return false;
    qualcuno = true;
  }
  return qualcuno;
}
}  // namespace

void OrdinaGriglia(TStringGrid& griglia, int colonna, int primaRiga, int ultimaRiga, int ordine, int modoNumerico,
                   int modoData) {
  if (colonna < 0 || colonna >= griglia.ColCount || ultimaRiga < 1) return;
  // Rows beyond the grid would be invented by the exchange: the range stays inside it.
  if (primaRiga < 0 || ultimaRiga >= griglia.RowCount) return;
  // The question comes before the waiting notice. From MostraAttesa on there is no early return,
  // so ChiudiAttesa at the end is reached by the normal path.
  if (OrdinamentoRinunciato(ultimaRiga)) return;
  MostraAttesa("Ordino Tabella");
  bool numerico = modoNumerico == 1 || (modoNumerico == 2 && ColonnaNumerica(griglia, colonna, primaRiga));
  bool date = false;
  if (!numerico) {
    date = modoData == 1 || (modoData == 2 && ColonnaDate(griglia, colonna, primaRiga));
    // Dates are sorted as numbers: the cells of the range are rewritten in compact numeric form
    // here and turned back into dates after the sort. Until then the grid does not hold its
    // original texts.
    if (date) {
      numerico = true;
      for (int r = primaRiga; r <= ultimaRiga; ++r)
        griglia.Cells(colonna, r) = FormattaNumero(0, true, CompattaTestoData(griglia.Cells(colonna, r)));
    }
  }
  // Depends on numerico having been set for dates above: that is how ordine 2 puts dates, like
  // numbers, in descending order.
  const bool crescente = ordine == 1 || (ordine == 2 && !numerico);
  // Exchange sort from the bottom up. Each pass carries the row that belongs first up to alto, and
  // the last exchange marks where the next pass may stop, as the rows above it are settled.
  // Ascending, 3 1 2 in rows 1 to 3 becomes 1 3 2 with limite 2, then 1 2 3 with limite 3, which
  // equals ultimaRiga and ends the loop.
  int alto = primaRiga;
  for (;;) {
    int limite = ultimaRiga;
    for (int r = ultimaRiga; r >= alto + 1; --r) {
      // Only neighbours that ConfrontaTesti wants exchanged are moved, which is what lets equal
      // rows keep their order.
      if (!ConfrontaTesti(numerico, crescente, griglia.Cells(colonna, r), griglia.Cells(colonna, r - 1))) continue;
      // Whole rows are exchanged, so the other columns follow the sorted one. Both are copied
      // first because writing row r would destroy what row r - 1 must receive.
      std::vector<std::string> a = griglia.Rows(r), b = griglia.Rows(r - 1);
      griglia.SetRowCells(r, b);
      griglia.SetRowCells(r - 1, a);
      limite = r;
    }
    alto = limite;
    if (alto >= ultimaRiga) break;  // a pass without exchange
  }
  if (date)
    for (int r = primaRiga; r <= ultimaRiga; ++r) {
      const std::string& s = griglia.Cells(colonna, r);
      // std::stol throws on a blank text, so blanks are taken as 0; a 0 then goes back as an empty
      // cell.
      const int32_t n = Vuoto(s) ? 0 : static_cast<int32_t>(std::stol(s));
      griglia.Cells(colonna, r) = n == 0 ? std::string() : FormattaDataCompatta(n);
    }
  ChiudiAttesa();
}

// ------------------------------------------------------------------ combo lists

void AggiungiVoceCombo(TComboBox& combo) {
  const std::string t = combo.Text;
  if (Vuoto(t)) return;
  // The comparison ignores case, but the entry is added as typed: with "Rossi" in the list,
  // "ROSSI" is not added again.
  const std::string m = Maiuscolo(t);
  for (int i = 0; i < combo.Items.Count(); ++i)
    if (Maiuscolo(combo.Items[i]) == m) return;
  combo.Items.Add(t);
}

// Replaces testo with the entries in list order, each written as a field by FormattaCampoTesto;
// CaricaVociCombo reads them back.
void UnisciVociCombo(const TComboBox& combo, std::string& testo) {
  testo.clear();
  for (int i = 0; i < combo.Items.Count(); ++i) testo += FormattaCampoTesto(combo.Items[i]);
}

void CaricaVociCombo(TComboBox& combo, const std::string& testo) {
  combo.Clear();
  std::string resto = testo;
  // Stops when the text is used up or after MaxVociCombo entries, whichever comes first; fields
  // beyond the hundredth are dropped.
  for (int n = 0; n < MaxVociCombo && !resto.empty(); ++n) combo.Items.Add(EstraiCampo(resto));
}

// ------------------------------------------------------------------ desktop

namespace qoUtilGr {
// A file or folder as the desktop takes it: from "/", so that no name (a file "-x") reaches the
// opener as one of its options. A relative name is the current folder's.
std::string DaRadice(const std::string& percorso) {
  // An empty name is returned as it is, so it does not turn into the current folder.
  return percorso.empty() || percorso[0] == '/' ? percorso : IncludeTrailingPathDelimiter(GetCurrentDir()) + percorso;
}
}  // namespace qoUtilGr

void ApriFileShell(const std::string& nomeFile) {
  // Relative names are the program folder's, as for the old shell call.
  const std::string& programma = CartelleProgramma.CartellaProgramma;
  // The new current folder stays in force for the whole process after the call. The result is
  // discarded on purpose: a failed change does not stop the opening. The name below is joined to
  // CartellaProgramma without a separator, so that folder must end with "/".
  if (!programma.empty()) (void)!chdir(programma.c_str());
  const std::string percorso =
      qoUtilGr::DaRadice(nomeFile.empty() || nomeFile[0] == '/' ? nomeFile : programma + nomeFile);
  ApriConDesktop(percorso, {.Cosa = "il file",
                            .Programma = "un programma che apra questo tipo di file",
                            .Rifiuto = "il programma non l'ha aperto",
                            .Dove = "\nIl file è:\n" + percorso});
}

// The address or path stands on a line of its own: a line holding it after its words was broken
// inside it ("https://" and "www..." on two lines).
bool ApriPaginaWeb(const std::string& indirizzo, const std::string& cosa) {
  return ApriConDesktop(indirizzo, {.Cosa = cosa,
                                    .Programma = "un browser",
                                    .Rifiuto = "il browser non l'ha aperta",
                                    .Dove = "\nL'indirizzo è:\n" + indirizzo});
}

void EsploraCartella(const std::string& cartella) {
  const std::string c =
      qoUtilGr::DaRadice(!cartella.empty() && cartella[0] == '.' ? RisolviCartella(cartella) : cartella);
  // Checked here so that a missing folder gets its own message instead of the desktop's general
  // refusal.
  if (!DirectoryExists(c)) {
    MostraErrore("Impossibile aprire la cartella \"" + c + "\": la cartella non esiste");
    return;
  }
  ApriConDesktop(c, {.Cosa = "la cartella",
                     .Programma = "un programma di gestione dei file",
                     .Rifiuto = "il programma di gestione dei file non l'ha aperta",
                     .Dove = "\nLa cartella è:\n" + c});
}

bool ApriConDesktop(const std::string& obiettivo, const TestiDesktop& t) {
  // Starts at -1, which TestoDesktopFallito reads as a missing opener.
  int codice = -1;
  // A desktop without the program takes seconds to say so: the windows keep answering
  // meanwhile, and the answer is waited for.
  const TCursor prima = Screen ? Screen->Cursor : crDefault;
  if (Screen) Screen->SetCursor(crHourGlass);
  // ProcessMessages lets other events of the windows run before this call returns, so callers must
  // expect their handlers to be entered meanwhile. Screen and Application are tested because
  // either may not exist.
  const bool aperto = ShellOpenChecked(obiettivo, &codice, [] {
    if (Application) Application->ProcessMessages();
  });
  // The cursor is restored before the error box, which would otherwise appear under the hourglass.
  if (Screen) Screen->SetCursor(prima);
  if (aperto) return true;
  MostraErrore(TestoDesktopFallito(t, codice, "xdg-open"));
  return false;
}

std::string TestoDesktopFallito(const TestiDesktop& t, int codice, const std::string& apritore) {
  // The desktop's own failures go nowhere a user sees: the user learns what is missing, and
  // where to reach it by other means.
  const std::string inizio = "Impossibile aprire " + t.Cosa + ": ";
  // Tested before the sign of codice, so that a refused address gets its own text whatever the
  // value of the constant.
  if (codice == kShellOpenRefused)
    // An address the opener would read as one of its options ("--help").
    return inizio + "l'indirizzo non è valido." + t.Dove;
  if (codice < 0) return inizio + "manca il programma \"" + apritore + "\" del desktop (pacchetto xdg-utils)." + t.Dove;
  // The xdg tools' own code for "no program to hand it to".
  if (codice == 3) return inizio + "su questo computer non è installato " + t.Programma + "." + t.Dove;
  return inizio + t.Rifiuto + "." + t.Dove;
}

void MostraFileCreato(const std::string& messaggio) {
  const std::string& nome = OpzioniGriglie.NomeFileCreato;
  // Says nothing when no file was recorded or when it is no longer on disk.
  if (nome.empty() || !FileExists(nome)) return;
  if (OpzioniGriglie.ApriFileCreatiOk)
    ApriFileShell(nome);
  else
    MostraMessaggio(messaggio.empty() ? "File " + nome + " creato" : messaggio);
}

// ------------------------------------------------------------------ help notes

void CaricaNotaAiuto(TRichEdit& editor, bool mostra, const std::string& nomeForm, int pagina) {
  // Only the page is compared, not nomeForm: another window asking for the same number gets
  // nothing unless PaginaNotaAiuto was reset. The page is remembered even when no note is shown,
  // so a later call with mostra on for that page does nothing either.
  if (pagina == NotaAiuto.PaginaNotaAiuto) return;
  // A negative pagina keeps the remembered page and handles that one again.
  if (pagina >= 0) NotaAiuto.PaginaNotaAiuto = pagina;
  editor.Clear();
  // Page 3 of a form "X" gives "Help/X03.rtf", page 12 gives "Help/X12.rtf".
  const int n = NotaAiuto.PaginaNotaAiuto;
  const std::string percorso = CartelleProgramma.CartellaProgramma + "Help/" + nomeForm +
                               (n >= 0 && n < 10 ? "0" : "") + std::to_string(n) + ".rtf";
  if (mostra && OpzioniGriglie.NoteAiutoOk && FileExists(percorso)) {
    editor.LoadFromFile(percorso);
    NotaAiuto.FileNotaAiuto = percorso;
  } else {
    NotaAiuto.FileNotaAiuto.clear();
  }
}

// vista and letto must be two different grids, because vista is emptied before letto is read.
// vista keeps as many rows as letto, so blank rows remain below the ones found, and row 0, the
// heading, is neither searched nor cleared.
void FiltraRigheGriglia(TStringGrid& vista, const TStringGrid& letto, const std::string& filtro) {
  if (vista.RowCount != letto.RowCount) vista.RowCount = letto.RowCount;
  const std::string cercato = Maiuscolo(filtro);
  if (cercato.empty()) {
    for (int r = 0; r < letto.RowCount; ++r) vista.SetRowCells(r, letto.Rows(r));
    return;
  }
  if (vista.RowCount > 1) vista.Row = 1;
  for (int r = 1; r < vista.RowCount; ++r)
    for (int c = 0; c < vista.ColCount; ++c) vista.Cells(c, r) = "";
  // k never passes r, so the rows written stay inside vista: hits in rows 2 and 5 of letto go to
  // rows 1 and 2.
  int k = 1;
  for (int r = 1; r < letto.RowCount; ++r) {
    bool trovato = false;
    for (int c = 0; c < letto.ColCount && !trovato; ++c)
      trovato = Maiuscolo(letto.Cells(c, r)).find(cercato) != std::string::npos;
    if (trovato) vista.SetRowCells(k++, letto.Rows(r));
  }
}

bool InvioSceglieRiga(uint16_t& Key, bool scelta, const TStringGrid& g, const std::function<void()>& ok) {
  if (Key != VK_RETURN || !scelta) return false;
  if (TestoVuoto(g.Cells(0, g.Row)) && TestoVuoto(g.Cells(1, g.Row))) return false;
  // Cleared before ok runs, so that Enter is not handled a second time after the choice.
  Key = 0;
  ok();
  return true;
}

void ScambiaRigheGriglia(TStringGrid& g, int a, int b) {
  // The copy is needed because row a is overwritten before row b receives it.
  const std::vector<std::string> ra = g.Rows(a);
  g.SetRowCells(a, g.Rows(b));
  g.SetRowCells(b, ra);
  g.Row = b;
  g.Changed();
}
