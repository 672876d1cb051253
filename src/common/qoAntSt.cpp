/*
 * Lays a string grid out as monospaced text in a resident rich-text window, and sends each grid
 * printout either there or to the graphic table print. CalcolaLarghezzeColonne fixes the
 * separator, column widths and rulers in Cs. ScriviRigheAnteprima then turns the rows into editor
 * lines, gathering each in Cs.RigaAttesa until Scarica adds it. PulisciAnteprima has to run before
 * a grid is written, because the widths depend on the editor font it sets. StampaDatiGrigliaNote
 * repeats the build as long as the user confirms new parameters. The same window also opens, edits
 * and saves files on its own.
 */
#include "common/qoAntSt.h"
#include "common/qoServizi.h"

#include <algorithm>
#include <array>
#include <memory>

#include "common/qoAntStForm.h"
#include "common/qoCartProg.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qoServStampa.h"
#include "common/qoTestoTemp.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"

RecAnteprima Anteprima;

namespace qoAntSt {
namespace {
// Highest column index laid out. The arrays in RecCostruzione have one element more, so index 100
// is valid, and columns beyond it are left out.
constexpr int MaxColonne = 100;
constexpr int MaxRigheAggiuntive = 10;

// Layout state of the text being built; the window's editor receives the lines.
struct RecCostruzione {
  // A single blank means "nothing on the line yet". Accoda tests for exactly this value, so every
  // reset must put back " " and not an empty string.
  std::string RigaAttesa = " ";
  char Separatore = ' ';
  std::string LineaSotto, LineaMeno;  // the "_" and "-" rulers
  std::array<int, MaxColonne + 1> Larghezze{};
  std::array<bool, MaxColonne + 1> Riducibili{};
  std::array<std::string, MaxRigheAggiuntive + 1> Continua;  // [1..10]
  int PrimaColonna = 0, UltimaColonna = -1;
  bool ContinuaOk = false;   // long cells continue on extra lines
  bool DividiRigheOk = false;  // a row too wide continues on further lines
};
RecCostruzione Cs;

std::unique_ptr<TFormAnteprimaSt> Finestra;

// An empty string counts as blank too, since find_first_not_of returns npos for it.
bool Vuoto(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }
// A column beyond the end of the flag string is not printed, so a short string simply drops the
// columns on the right.
bool FlagSi(const std::string& flag, int c) { return c >= 0 && c < static_cast<int>(flag.size()) && flag[c] == 'S'; }

// Derives the characters per line from sheet width and font size, keeping one in reserve. With
// width 210 and size 9: 210 * 0.91 = 191.1, divided by 9 * 0.21 = 1.89, gives 101.1, rounded to
// 101, less 1 = 100. Size 0 skips the division and gives -1.
int CaratteriPerRiga(int dimensione) {
  const int w = StampaTesto.FoglioOrizzontaleOk ? StampaTesto.LarghezzaFoglioOriz : StampaTesto.LarghezzaFoglioVert;
  const double divisore = dimensione * 0.21;
  const double q = divisore == 0 ? 0 : w * 0.91 / divisore;
  return static_cast<int>(Round(q)) - 1;
}

// A piece goes onto a line; the first piece holding the separator gets one before it.
void Accoda(std::string& riga, const std::string& pezzo) {
  // Cells arrive with their separator on the right, so the left edge of a row is added here. A
  // ruler holds no separator and gets none, which keeps it starting in the same place as the row's
  // left edge.
  if (riga == " " && pezzo.find(Cs.Separatore) != std::string::npos) riga += Cs.Separatore;
  riga += pezzo;
}

void Scarica() {
  FinestraAnteprimaSt().Editor.Lines.Add(Cs.RigaAttesa);
  Cs.RigaAttesa = " ";
}

std::string Allinea(const std::string& testo, int n, bool sinistra) {
  return sinistra ? AllineaSinistra(testo, n) : AllineaDestra(testo, n);
}

// Takes the longest cell of each column from daRiga to ultimaRiga, at least 1, and marks every
// column as reducible again. somma and conta cover only the flagged columns, and somma leaves out
// the separators.
void Misura(const TStringGrid& g, int daRiga, int ultimaRiga, const std::string& flag, int& somma, int& conta) {
  somma = conta = 0;
  for (int c = Cs.PrimaColonna; c <= Cs.UltimaColonna; ++c) {
    Cs.Larghezze[c] = 1;
    Cs.Riducibili[c] = true;
    for (int r = std::max(daRiga, 0); r <= ultimaRiga; ++r)
      Cs.Larghezze[c] = std::max(Cs.Larghezze[c], static_cast<int>(g.Cells(c, r).size()));
    if (FlagSi(flag, c)) {
      somma += Cs.Larghezze[c];
      ++conta;
    }
  }
}

// Column widths fitted to the sheet; false when no column is to be printed.
bool CalcolaLarghezzeColonne(const TStringGrid& g, int larghezzeDaRiga, int ultimaRiga, const std::string& flag) {
  TFormAnteprimaSt& f = FinestraAnteprimaSt();
  Cs.Separatore = StampaTesto.SeparatoreVerticaleOk ? '|' : ' ';
  // cr is a reference to the global, and its meaning changes on the way: first the capacity of the
  // sheet, then the room left for cell text, and at the end the ruler length. foglio keeps the
  // first value for the status text.
  int& cr = Anteprima.CaratteriRiga;
  cr = CaratteriPerRiga(f.Editor.Font.Size);
  const int foglio = cr;
  Cs.LineaSotto.clear();
  Cs.LineaMeno.clear();
  const int massima = std::min(g.ColCount - 1, MaxColonne);
  Cs.UltimaColonna = 0;
  // Stops before column 0. If no later column is flagged, UltimaColonna stays 0 and the next loop
  // decides whether column 0 is printed.
  for (int c = massima; c > 0; --c)
    if (FlagSi(flag, c)) {
      Cs.UltimaColonna = c;
      break;
    }
  Cs.PrimaColonna = -1;
  for (int c = 0; c <= Cs.UltimaColonna; ++c)
    if (FlagSi(flag, c)) {
      Cs.PrimaColonna = c;
      break;
    }
  if (Cs.PrimaColonna < 0) {
    // With the last column at -1, a loop from PrimaColonna to UltimaColonna does nothing for a
    // grid that has columns.
    Cs.PrimaColonna = g.ColCount - 1;
    Cs.UltimaColonna = -1;
    return false;
  }
  int somma = 0, conta = 0;
  Misura(g, larghezzeDaRiga, ultimaRiga, flag, somma, conta);
  // When the titles in row 0 were measured and the total is too wide, the widths are taken again
  // from row 1, so that a long title no longer widens its column. This is not done when the
  // columns may be spread over several lines.
  if (somma > cr && larghezzeDaRiga == 0 && !StampaTesto.DatiSuPiuRigheOk) Misura(g, 1, ultimaRiga, flag, somma, conta);

  // Each printed column gives up one character to its separator. From here on somma can be
  // compared directly with cr.
  cr -= conta;
  std::string stato = "Larghezza stampa car. " + FormattaInteroZero(somma + conta) + " / " + FormattaInteroZero(foglio);
  TFont font = f.Label_stato.Font;
  Cs.ContinuaOk = false;
  if (somma > cr) {
    font.Color = clRed;
    if (StampaTesto.DatiSuPiuRigheOk || StampaTesto.RigheAggiuntiveTesto > 0) {
      stato += " (Dati divisi su più righe)";
      // Spreading columns over lines takes precedence over continuing cells, so ContinuaOk and
      // DividiRigheOk are never both true.
      Cs.ContinuaOk = !StampaTesto.DatiSuPiuRigheOk;
    } else {
      stato += " (Attenzione st. troppo larga)";
    }
  } else {
    font.Color = clBlue;
  }
  f.Label_stato.Font = font;
  f.Label_stato.ParentFont = false;
  f.Label_stato.Caption = stato;

  // In this mode the columns keep their full width and ScriviRigheAnteprima breaks the line
  // between them, so the reduction below is skipped. The rulers take the length cr, held at 0 or
  // more because a negative value would turn into a huge size_t.
  Cs.DividiRigheOk = StampaTesto.DatiSuPiuRigheOk && somma > cr;
  if (Cs.DividiRigheOk) {
    Cs.LineaSotto.assign(static_cast<size_t>(std::max(cr, 0)), '_');
    Cs.LineaMeno.assign(static_cast<size_t>(std::max(cr, 0)), '-');
    return true;
  }
  // Each step cuts the widest column still reducible, by half its width or by the excess if that
  // is smaller. Widths 40, 30, 10 with room for 50: the first loses min(20, 30) = 20, then the
  // second loses min(15, 10) = 10, leaving 20, 20, 10.
  for (int passo = 0; passo < 100 && somma > cr; ++passo) {
    int scelta = -1;
    for (int c = Cs.PrimaColonna; c <= Cs.UltimaColonna; ++c)
      if (FlagSi(flag, c) && Cs.Riducibili[c] && Cs.Larghezze[c] > 0 &&
          (scelta < 0 || Cs.Larghezze[c] > Cs.Larghezze[scelta]))
        scelta = c;
    if (scelta >= 0) {
      const int taglio = std::min(Cs.Larghezze[scelta] / 2, somma - cr);
      Cs.Larghezze[scelta] -= taglio;
      // A column that was cut waits until the others have had their turn, so one wide column is
      // not halved again and again while its neighbours stay whole.
      Cs.Riducibili[scelta] = false;
      somma -= taglio;
    }
    bool qualcuna = false;
    for (int c = Cs.PrimaColonna; c <= Cs.UltimaColonna; ++c) qualcuna = qualcuna || (FlagSi(flag, c) && Cs.Riducibili[c]);
    // Once every printed column has been cut, all become reducible again and a new round starts.
    // The limit of 100 steps ends the loop even when nothing more can be taken off, as with
    // columns of width 1, where 1 / 2 is 0.
    if (!qualcuna)
      for (int c = Cs.PrimaColonna; c <= Cs.UltimaColonna; ++c) Cs.Riducibili[c] = true;
  }
  // Reached when the steps above did not remove the whole excess: the widths are scaled by cr /
  // somma and rounded.
  if (somma > cr && somma > 0)
    for (int c = Cs.PrimaColonna; c <= Cs.UltimaColonna; ++c)
      Cs.Larghezze[c] = static_cast<int>(Round(static_cast<double>(Cs.Larghezze[c]) * cr / somma));
  // The ruler covers the left edge plus each cell with its separator. Widths 5 and 3 give 1 + 6 +
  // 4 = 11.
  cr = 1;
  for (int c = Cs.PrimaColonna; c <= Cs.UltimaColonna; ++c)
    if (FlagSi(flag, c)) cr += Cs.Larghezze[c] + 1;
  Cs.LineaSotto.assign(static_cast<size_t>(cr), '_');
  Cs.LineaMeno.assign(static_cast<size_t>(cr), '-');
  return true;
}

// Writes rows 0 to ultimaRiga using the widths, rulers and mode left in Cs. An ultimaRigaCornice
// of 0 closes the frame at the last row; -3 does the same but omits the ruler between rows 0 and
// 1. Other negative values never close the frame, and a positive one closes it after that row.
void ScriviRigheAnteprima(const TStringGrid& g, int ultimaRiga, int ultimaRigaCornice, const std::set<int>& testo,
                          const std::string& flag) {
  // Has to be read before the next line replaces -3 with the last row.
  const bool senzaRigaTitoli = ultimaRigaCornice == -3;
  if (ultimaRigaCornice == 0 || ultimaRigaCornice == -3) ultimaRigaCornice = ultimaRiga;
  // The limit is written back to the shared setting. Without it the index k below would run past
  // the end of Cs.Continua.
  if (StampaTesto.RigheAggiuntiveTesto > MaxRigheAggiuntive) StampaTesto.RigheAggiuntiveTesto = MaxRigheAggiuntive;
  const int aggiuntive = std::max(StampaTesto.RigheAggiuntiveTesto, 0);
  const int cr = Anteprima.CaratteriRiga;
  for (int r = 0; r <= ultimaRiga; ++r) {
    for (auto& b : Cs.Continua) b = " ";
    if (r == 0 || (r == 1 && !senzaRigaTitoli)) {
      AggiungiLineaAnteprima();
    } else if (r > 1) {
      // The spacing counts the row itself: 1 adds no blank line, 3 adds two.
      for (int i = 1; i < StampaTesto.InterlineaTesto; ++i) AggiungiRigaAnteprima("");
      if (StampaTesto.SeparatoreOrizzontaleOk && (r <= ultimaRigaCornice || ultimaRigaCornice < 0))
        AggiungiRigaAnteprima(Cs.LineaMeno);
    }
    // Made anew for each row, because Cs.Separatore turns blank once the frame has been closed.
    const std::string sep(1, Cs.Separatore);
    int usata = 0;
    for (int c = Cs.PrimaColonna; c <= Cs.UltimaColonna; ++c) {
      if (!FlagSi(flag, c)) continue;
      const bool sinistra = testo.count(c) > 0;
      const int w = Cs.Larghezze[c];
      std::string cella = g.Cells(c, r);
      if (Cs.DividiRigheOk) {
        // A column takes w + 5 characters plus its separator. With cr 50 and widths 30 and 20, the
        // first uses 36, and 36 + 26 = 62 moves the second to a new line. The test on usata keeps
        // a column wider than the sheet from leaving an empty line before it.
        if (usata > 0 && usata + w + 6 > cr) {
          Scarica();
          usata = 0;
        }
        Accoda(Cs.RigaAttesa, Allinea(cella, w + 5, sinistra) + sep);
        usata += w + 6;
      } else if (!Cs.ContinuaOk) {
        Accoda(Cs.RigaAttesa, Allinea(cella, w, sinistra) + sep);
      } else {
        // Takes the next piece of the cell, using cella as the remainder, so the calls must follow
        // the order of the lines. In the branch that cuts by length, "ABCDEFGH" with width 3 gives
        // "ABC", "DEF", "GH". Whatever is left after the last extra line is not printed.
        auto pezzo = [&]() {
          if (!StampaTesto.TroncaParoleOk) return TagliaRiga(cella, w);
          cella = TogliSpazi(cella);
          std::string p = cella.substr(0, static_cast<size_t>(std::max(w, 0)));
          cella.erase(0, p.size());
          return p;
        };
        Accoda(Cs.RigaAttesa, Allinea(pezzo(), w, sinistra) + sep);
        // Every column adds a piece to every extra line, even when its text has run out, so the
        // separators stay under those of the main line.
        for (int k = 1; k <= aggiuntive; ++k) Accoda(Cs.Continua[k], Allinea(pezzo(), w, sinistra) + sep);
      }
    }
    Scarica();
    for (int k = 1; k <= aggiuntive; ++k) {
      // The test works on a copy so that the line keeps its bars. The first extra line with
      // nothing but blanks and bars ends the loop, and a row with short cells takes no additional
      // space.
      std::string b = Cs.Continua[k];
      std::replace(b.begin(), b.end(), '|', ' ');
      if (Vuoto(b)) break;
      FinestraAnteprimaSt().Editor.Lines.Add(Cs.Continua[k]);
    }
    // The closing ruler comes first; the rows after it, such as totals below the frame, are then
    // written with blanks in place of bars. The next call of CalcolaLarghezzeColonne sets the
    // separator again.
    if (r == ultimaRigaCornice) {
      AggiungiLineaAnteprima();
      Cs.Separatore = ' ';
    }
  }
}

void AggiungiFileNote(char cifra) {
  TStringList righe;
  // A note file that cannot be loaded adds nothing to the text.
  if (!righe.LoadFromFile(CreaNomeFileNote(cifra))) return;
  for (int i = 0; i < righe.Count(); ++i) AggiungiRigaAnteprima(righe[i]);
}
}  // namespace
}  // namespace qoAntSt

// ------------------------------------------------------------------ the window

TFormAnteprimaSt& FinestraAnteprimaSt() {
  // Created on first use, so callers never have to check for it.
  if (!qoAntSt::Finestra) qoAntSt::Finestra = std::make_unique<TFormAnteprimaSt>();
  return *qoAntSt::Finestra;
}
// References obtained earlier from FinestraAnteprimaSt are invalid after this; the next call
// builds a new window.
void LiberaFinestraAnteprimaSt() { qoAntSt::Finestra.reset(); }

void AzzeraAnteprima() {
  Anteprima = {};
  qoAntSt::Cs = {};
  LiberaFinestraAnteprimaSt();
}
QOR_AZZERAMENTO(kAzzeraBase, AzzeraAnteprima);

namespace qoAntSt {
namespace {
const char* const FiltroFile = "Rich text files (*.rtf)|*.rtf|Files di testo (*.txt)|*.txt|Tutti i files|*.*";
// Adds ".rtf" only when there is no extension: "dati" becomes "dati.rtf", while "dati.txt" stays
// as it is.
std::string ConEstensione(const std::string& nome) {
  return ExtractFileExt(nome).empty() ? nome + ".rtf" : nome;
}

using F = TFormAnteprimaSt;
// The outer size 760 x 560, less the frame and the menu bar.
constexpr DatiFinestra kFinestra{.Nome = "FormAnteprimaSt", .Caption = "Anteprima dati ", .Larghezza = 744,
                                 .Altezza = 501, .Posizione = poScreenCenter};
// The columns are aligned with blanks alone, so they line up only in a fixed-width font.
constexpr auto kCarattereStampa = [](TControl& c) {
  c.Font.Name = "Courier New";
  c.Font.Size = 9;
};
// The two hidden controls serve as storage: FontStampa holds the font PulisciAnteprima starts
// from, and StringGrid_st receives the grids copied by CopiaGrigliaAnteprima and
// CopiaCampiAnteprima.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Label_stato>(nullptr, 8, 14, 300, 13).Con([](TLabel& l) { l.Transparent = true; }),
    Ctrl<&F::Button_stampa>("Stampa", 320, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::Stampa1Click>(),
    Ctrl<&F::Button_vispag>("Vis. Pag.", 404, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::Button_vispagClick>(),
    Ctrl<&F::Button_parametri>("Parametri", 488, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::Parametri1Click>(),
    Ctrl<&F::Button_salva>("Salva", 572, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::Button_salvaClick>(),
    Ctrl<&F::Button_esci>("Esci", 656, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::Esci1Click>(),
    Ctrl<&F::Editor>()
        .Allinea(alClient)
        .Con([](TRichEdit& e) {
          e.ScrollBars = ssBoth;
          // Wrapped lines would break the alignment of the columns.
          e.WordWrap = false;
        })
        .Con(kCarattereStampa),
    Ctrl<&F::FontStampa>("FontStampa").Nascosta().Con(kCarattereStampa),
    Ctrl<&F::StringGrid_st>().Nascosta(),
};
}  // namespace
}  // namespace qoAntSt

TFormAnteprimaSt::TFormAnteprimaSt() : TForm("TFormAnteprimaSt") {
  Menu = &MainMenu1;
  File1 = MainMenu1.Items.Add("&File");
  Apri1 = File1->Add("Apri", Evento(this, &TFormAnteprimaSt::Apri1Click));
  Salva1 = File1->Add("Salva", Evento(this, &TFormAnteprimaSt::Salva1Click));
  SalvaConNome1 = File1->Add("Salva con nome", Evento(this, &TFormAnteprimaSt::SalvaConNome1Click));
  File1->AddSeparator();
  Stampa1 = File1->Add("Stampa", Evento(this, &TFormAnteprimaSt::Stampa1Click));
  ImpostaStampante1 = File1->Add("Imposta stampante", Evento(this, &TFormAnteprimaSt::ImpostaStampante1Click));
  File1->AddSeparator();
  Esci1 = File1->Add("Esci", Evento(this, &TFormAnteprimaSt::Esci1Click));
  Modifica1 = MainMenu1.Items.Add("&Modifica");
  // Opening the menu refreshes which entries are enabled; the popup menu uses the same handler
  // below.
  Modifica1->OnClick = Evento(this, &TFormAnteprimaSt::ModificaPopup);
  AggiungiVociModifica(*Modifica1);
  Caratteri1 = MainMenu1.Items.Add("&Caratteri");
  Font1 = Caratteri1->Add("Font...", Evento(this, &TFormAnteprimaSt::Font1Click));
  Utilita1 = MainMenu1.Items.Add("&Utilità");
  Parametri1 = Utilita1->Add("Parametri", Evento(this, &TFormAnteprimaSt::Parametri1Click));
  Email1 = Utilita1->Add("E-mail", Evento(this, &TFormAnteprimaSt::Email1Click));
  AggiungiVociModifica(PopupMenu1.Items);
  PopupMenu1.OnPopup = Evento(this, &TFormAnteprimaSt::ModificaPopup);

  Cornice.Collega(*this, Panel1, JvGradient1, {.Annulla = &Button_esci, .Simboli = false});
  Cornice.OnShow = Evento(this, &TFormAnteprimaSt::FormShow);
  DisponiFinestra(*this, qoAntSt::kFinestra, qoAntSt::kControlli);
  Editor.PopupMenu = &PopupMenu1;
  OpenDialog1.Filter = SaveDialog1.Filter = qoAntSt::FiltroFile;
  OpenDialog1.InitialDir = SaveDialog1.InitialDir = LeggiCartellaPdf();
  OnClose = Evento(this, &TFormAnteprimaSt::FormClose);
  OnCloseQuery = Evento(this, &TFormAnteprimaSt::FormCloseQuery);
}

// Fills both the Modifica menu and the popup. ModificaPopup finds entries by these captions and
// uses the result directly, so a caption changed here must be changed there too.
void TFormAnteprimaSt::AggiungiVociModifica(TMenuItem& m) {
  m.Add("Taglia", Evento(this, &TFormAnteprimaSt::Taglia1Click))->ShortCut = ShortCut('X', scCtrl);
  m.Add("Copia", Evento(this, &TFormAnteprimaSt::Copia1Click))->ShortCut = ShortCut('C', scCtrl);
  m.Add("Incolla", Evento(this, &TFormAnteprimaSt::Incolla1Click))->ShortCut = ShortCut('V', scCtrl);
  m.Add("Cancella", Evento(this, &TFormAnteprimaSt::Cancella1Click))->ShortCut = ShortCut('D', scCtrl);
  m.AddSeparator();
  m.Add("Seleziona e copia", Evento(this, &TFormAnteprimaSt::SelezionaCopia1Click))->ShortCut = VK_F5;
  m.Add("Seleziona tutto", Evento(this, &TFormAnteprimaSt::SelezionaTutto1Click))->ShortCut = ShortCut('A', scCtrl);
}

void TFormAnteprimaSt::FormShow(TObject*) {
  Panel1.Color = ColoriFinestre.ColorePannello;
  // Without the print windows there is no parameter dialog, no paged view and no e-mail.
  if (!ChiediParametriTesto) Button_parametri.Visible = false;
  Parametri1->Visible = Button_parametri.Visible;
  if (!MostraAnteprimaTesto) Button_vispag.Visible = false;
  Email1->Visible = static_cast<bool>(ApriEmailTesto);
}

// The window object survives the close, so the text is dropped here. Showing the preview again
// requires building it again.
void TFormAnteprimaSt::FormClose(TObject*, TCloseAction&) { Editor.Clear(); }

// Unmodified text closes without a question. Answer 1 saves, and closes only if the save really
// cleared Modified, so cancelling the file dialog keeps the window open. Answer 2 closes without
// saving, and any other answer stays.
void TFormAnteprimaSt::FormCloseQuery(TObject*, bool& CanClose) {
  if (!Editor.Modified) return;
  std::string domanda = "Salvare le modifiche %s?";
  domanda.replace(domanda.find("%s"), 2, PathName);
  switch (ChiediDomanda(Caption, domanda, false, true)) {
    case 1: Salva1Click(this); CanClose = !Editor.Modified; break;
    case 2: break;
    default: CanClose = false;
  }
}

// PathName keeps the name as given; the default extension is added only when loading or saving.
// Modified is cleared last, so that the loaded text does not count as an edit.
void TFormAnteprimaSt::Open(const std::string& nomeFile) {
  PathName = nomeFile;
  Caption = Anteprima.PrefissoCaption + ExtractFileName(nomeFile);
  Editor.LoadFromFile(qoAntSt::ConEstensione(nomeFile));
  Editor.SelStart = 0;
  Editor.SelLength = 0;
  Editor.Modified = false;
}

void TFormAnteprimaSt::Apri1Click(TObject*) {
  OpenDialog1.FileName = "";
  if (OpenDialog1.Execute()) Open(OpenDialog1.FileName);
}

void TFormAnteprimaSt::Salva1Click(TObject*) {
  // "SenzaNome" is the marker for text without a file. Saving then goes through the dialog, which
  // sets PathName and calls back here to write.
  if (PathName == "SenzaNome") {
    SalvaConNome1Click(this);
    return;
  }
  Editor.SaveToFile(qoAntSt::ConEstensione(PathName));
  Editor.Modified = false;
}

void TFormAnteprimaSt::SalvaConNome1Click(TObject*) {
  SaveDialog1.FileName = PathName;
  // Cancelling leaves Modified as it was, and FormCloseQuery and Button_salvaClick read that as
  // "not saved".
  if (!SaveDialog1.Execute()) return;
  PathName = SaveDialog1.FileName;
  Caption = Anteprima.PrefissoCaption + ExtractFileName(PathName);
  Salva1Click(this);
}

void TFormAnteprimaSt::Stampa1Click(TObject*) {
  if (PrintDialog1.Execute()) Editor.Print(PathName);
}
void TFormAnteprimaSt::ImpostaStampante1Click(TObject*) { PrinterSetupDialog1.Execute(); }
void TFormAnteprimaSt::Esci1Click(TObject*) { Close(); }

void TFormAnteprimaSt::ModificaPopup(TObject* Sender) {
  // Both menus share this handler, so the sender decides which set of entries is updated.
  TMenuItem& m = Sender == &PopupMenu1 ? PopupMenu1.Items : *Modifica1;
  const bool selezione = Editor.SelLength > 0;
  m.Find("Incolla")->Enabled = Clipboard().HasText();
  for (const char* v : {"Taglia", "Copia", "Cancella"}) m.Find(v)->Enabled = selezione;
}
void TFormAnteprimaSt::Taglia1Click(TObject*) { Editor.CutToClipboard(); }
void TFormAnteprimaSt::Copia1Click(TObject*) { Editor.CopyToClipboard(); }
void TFormAnteprimaSt::Incolla1Click(TObject*) { Editor.PasteFromClipboard(); }
void TFormAnteprimaSt::Cancella1Click(TObject*) { Editor.ClearSelection(); }
void TFormAnteprimaSt::SelezionaCopia1Click(TObject*) {
  Editor.SelectAll();
  Editor.CopyToClipboard();
}
void TFormAnteprimaSt::SelezionaTutto1Click(TObject*) { Editor.SelectAll(); }

void TFormAnteprimaSt::Font1Click(TObject*) {
  FontDialog1.Font = Editor.Font;
  if (FontDialog1.Execute()) Editor.SetSelFont(FontDialog1.Font);
}

void TFormAnteprimaSt::Parametri1Click(TObject*) {
  // Only records the request. MostraAnteprima reads the flag once ShowModal has returned and opens
  // the parameter dialog then.
  RichiestaParametri = true;
  Close();
}

void TFormAnteprimaSt::Email1Click(TObject*) {
  if (ApriEmailTesto) ApriEmailTesto("", Editor.Text);
}

void TFormAnteprimaSt::Button_salvaClick(TObject*) {
  Salva1Click(this);
  if (!Editor.Modified) Close();
}

void TFormAnteprimaSt::Button_vispagClick(TObject*) {
  // The paged view works from a file with a fixed name, overwritten each time. The folder is
  // joined without a separator, so it must already end with one. PathName is not touched, so a
  // later save still goes to the user's own file.
  const std::string nome = CartelleProgramma.CartellaProgramma + "Anteprima.rtf";
  Editor.SaveToFile(nome);
  if (MostraAnteprimaTesto) MostraAnteprimaTesto(nome);
}

// ------------------------------------------------------------------ building the text

void CalcolaCaratteriRiga() { Anteprima.CaratteriRiga = qoAntSt::CaratteriPerRiga(DimensioneCarattereTesto); }

void CreaNomeParametriGrafici(std::string& nome) {
  // Relies on NumeroStampa, so LeggiFlagAnteprima must have been called for the printout first.
  nome = "Ds_" + FormattaInteroZero(Anteprima.NumeroStampa);
}

void LeggiFlagAnteprima(int stampa) {
  Anteprima.NumeroStampa = stampa;
  const std::string& f = StampaTesto.FlagTipoStampa;
  // Printouts count from 1 and letters from 0. Only an 'N' selects text; a number outside the
  // string means table print. With "SN", printout 2 is text and printout 3 a table.
  StampaTesto.StampaTabellareOk = !(stampa >= 1 && stampa <= static_cast<int>(f.size()) && f[stampa - 1] == 'N');
}

void ScriviFlagAnteprima() {
  const int n = Anteprima.NumeroStampa;
  if (n < 1) return;
  std::string& f = StampaTesto.FlagTipoStampa;
  // Missing letters are filled with 'S', the same meaning LeggiFlagAnteprima gives to their
  // absence. Storing text for printout 4 in "S" gives "SSSN".
  if (static_cast<int>(f.size()) < n) f.resize(static_cast<size_t>(n), 'S');
  f[n - 1] = StampaTesto.StampaTabellareOk ? 'S' : 'N';
}

void PulisciAnteprima() {
  // Comes first because the text size is read from the settings a few lines below.
  ControllaParametriTesto();
  TFormAnteprimaSt& f = FinestraAnteprimaSt();
  f.Editor.Clear();
  // Starts from the hidden control's font, so a font the user applied in the previous preview does
  // not carry over. CalcolaLarghezzeColonne later reads this size from the editor.
  TFont font = f.FontStampa.Font;
  font.Size = DimensioneCarattereTesto;
  f.Editor.Font = font;
  qoAntSt::Cs.RigaAttesa = " ";
}

void AggiungiRigaAnteprima(const std::string& testo) {
  // The text joins whatever is already pending, then the line is written out. With nothing pending
  // it starts after one blank.
  qoAntSt::Accoda(qoAntSt::Cs.RigaAttesa, testo);
  qoAntSt::Scarica();
}

// Until column widths have been calculated the ruler is empty, and this adds a blank line.
void AggiungiLineaAnteprima() { AggiungiRigaAnteprima(qoAntSt::Cs.LineaSotto); }

void ScriviGrigliaAnteprima(TStringGrid& griglia, int, int, int larghezzeDaRiga, int ultimaRiga,
                            int ultimaRigaCornice, const std::set<int>& colonneTesto, std::string& flagColonne) {
  // Blank flags select the first nine columns, and the caller's string is changed as well.
  if (qoAntSt::Vuoto(flagColonne)) flagColonne = "SSSSSSSSS";
  if (flagColonne.find('S') == std::string::npos) return;
  // Any row number outside the grid, -1 included, means up to the last row.
  if (ultimaRiga < 0 || ultimaRiga >= griglia.RowCount) ultimaRiga = griglia.RowCount - 1;
  if (!qoAntSt::CalcolaLarghezzeColonne(griglia, larghezzeDaRiga, ultimaRiga, flagColonne)) return;
  qoAntSt::ScriviRigheAnteprima(griglia, ultimaRiga, ultimaRigaCornice, colonneTesto, flagColonne);
}

bool MostraAnteprima(TStringGrid& griglia, int primaColonna, int ultimaColonna, std::string& flagColonne,
                     bool offriTipo) {
  TFormAnteprimaSt& f = FinestraAnteprimaSt();
  Anteprima.PrefissoCaption = "Anteprima dati - ";
  f.Caption = "Anteprima dati - ";
  f.PathName = "SenzaNome";
  f.Button_parametri.Visible = true;
  f.Button_salva.Visible = false;
  f.Button_stampa.Visible = true;
  f.Button_vispag.Visible = true;
  f.Editor.ReadOnly = false;
  // Building the text may count as editing. Clearing the mark here means the save question appears
  // only for changes made by the user.
  f.Editor.Modified = false;
  f.RichiestaParametri = false;
  f.ShowModal();
  // A cancelled parameter dialog returns true like a normal close, so the caller does not rebuild.
  if (f.RichiestaParametri && ChiediParametriTesto &&
      ChiediParametriTesto(griglia, primaColonna, ultimaColonna, flagColonne, offriTipo))
    return false;
  return true;
}

void CopiaGrigliaAnteprima(const TStringGrid& griglia) {
  TStringGrid& g = FinestraAnteprimaSt().StringGrid_st;
  g.ColCount = griglia.ColCount;
  g.RowCount = griglia.RowCount;
  for (int r = 0; r < griglia.RowCount; ++r) g.SetRowCells(r, griglia.Rows(r));
}

void CopiaCampiAnteprima(const TStringGrid& griglia) {
  TStringGrid& g = FinestraAnteprimaSt().StringGrid_st;
  // The three titles need at least three columns, and the title row needs one more row. A source
  // of 2 columns and 5 rows gives 3 columns and 6 rows.
  g.ColCount = std::max(griglia.ColCount(), 3);
  g.RowCount = griglia.RowCount + 1;
  g.ClearCells();
  g.Cells(0, 0) = "N.";
  g.Cells(1, 0) = "Nome Campo";
  g.Cells(2, 0) = "Valore";
  for (int r = 0; r < griglia.RowCount; ++r) {
    std::vector<std::string> v = griglia.Rows(r);
    // Brings the row to the width of the target grid, with empty cells where the source has fewer
    // columns.
    v.resize(static_cast<size_t>(g.ColCount()));
    g.SetRowCells(r + 1, v);
  }
}

void ApriFileAnteprima(const std::string& titolo, const std::string& nomeFile, bool modificabile,
                       bool bottoniStampa, bool chiediFile) {
  TFormAnteprimaSt& f = FinestraAnteprimaSt();
  f.Caption = titolo;
  Anteprima.PrefissoCaption = titolo + " - ";
  f.Label_stato.Caption = "";
  f.Button_stampa.Visible = bottoniStampa;
  f.Button_vispag.Visible = bottoniStampa;
  f.Button_parametri.Visible = false;
  f.Button_salva.Visible = modificabile;
  f.Editor.ReadOnly = !modificabile;
  // Read-only text is wrapped to the window and scrolls only vertically; editable text keeps its
  // lines as they are.
  f.Editor.WordWrap = !modificabile;
  f.Editor.ScrollBars = modificabile ? ssBoth : ssVertical;
  f.Editor.Clear();
  f.Editor.Modified = false;
  // Forgets the file of an earlier use, so that saving cannot write over it when no file is opened
  // this time.
  f.PathName = "SenzaNome";
  if (chiediFile) {
    f.OpenDialog1.FileName = "";
    if (f.OpenDialog1.Execute())
      f.Open(f.OpenDialog1.FileName);
    else
      f.PathName = "SenzaNome";
  } else if (!qoAntSt::Vuoto(nomeFile)) {
    const std::string nome = qoAntSt::ConEstensione(nomeFile);
    bool esiste = FileExists(nome);
    if (!esiste) {
      // A separate editor writes the starter file, leaving the window's own text and Modified mark
      // alone.
      TRichEdit nuovo;
      nuovo.Lines.Add("Help");
      try {
        nuovo.SaveToFile(nome);
        esiste = true;
      } catch (const std::exception&) {
        // Not created: the window shows empty.
      }
    }
    // Open adds the extension itself and replaces the caption with the title followed by the file
    // name. The plain title remains only when no file is loaded.
    if (esiste) f.Open(nomeFile);
  }
  f.ShowModal();
}

// ------------------------------------------------------------------ the dispatch

void StampaDatiGriglia(TStringGrid& griglia, int stampa, int primaColonna, int ultimaColonna, int larghezzeDaRiga,
                       int ultimaRiga, int ultimaRigaCornice, const std::set<int>& colonneTesto,
                       std::string& flagColonne, const std::string& titolo, const std::string& piede) {
  // The foot text travels as note file '2', preceded by an empty line. With a blank foot the last
  // argument is false and the file is not added to the printout.
  SvuotaTestoTemp();
  AggiungiRigaTemp("");
  AggiungiRigaTemp(piede);
  SalvaTestoTemp('2');
  if (qoAntSt::Vuoto(flagColonne)) flagColonne = "SSSSSSSSS";
  StampaDatiGrigliaNote(griglia, stampa, primaColonna, ultimaColonna, larghezzeDaRiga, ultimaRiga, ultimaRigaCornice,
                        colonneTesto, flagColonne, titolo, false, !qoAntSt::Vuoto(piede));
}

void StampaDatiGrigliaNote(TStringGrid& griglia, int stampa, int primaColonna, int ultimaColonna,
                           int larghezzeDaRiga, int ultimaRiga, int ultimaRigaCornice,
                           const std::set<int>& colonneTesto, std::string& flagColonne, const std::string& titolo,
                           bool noteIntestazione, bool notePiede) {
  LeggiFlagAnteprima(stampa);
  // Each pass handles one kind of print. If a parameter dialog switches StampaTabellareOk, the
  // next pass repeats the printout in the other kind.
  for (;;) {
    // Kept as it was at the start of the pass, since the dialogs opened below can change the
    // setting.
    const bool tipo = StampaTesto.StampaTabellareOk;
    // Without the table print every printout is previewed as text.
    if (tipo && StampaGriglia) {
      if (!noteIntestazione) SalvaIntestazioneTemp(0);
      ParametriStampaGriglia p;
      p.UltimaRiga = ultimaRiga;
      p.UltimaRigaCornice = ultimaRigaCornice;
      p.ModoIntestazione = noteIntestazione ? 2 : 0;
      p.ModoPiede = notePiede ? 2 : 0;
      p.Orientamento = -1;
      p.ColonneTesto = colonneTesto;
      CreaNomeParametriGrafici(p.NomeParametri);
      p.Titolo = titolo;
      StampaGriglia(griglia, p, flagColonne);
    } else {
      // Rebuilds the whole text after each confirmed change of parameters. flagColonne is passed
      // by reference, so columns changed in the dialog apply to the next build. A switch of kind
      // leaves this loop for the outer one.
      for (bool ancora = true; ancora;) {
        TFormAnteprimaSt& f = FinestraAnteprimaSt();
        f.Cursor = crHourGlass;
        PulisciAnteprima();
        AggiungiRigaAnteprima(titolo);
        AggiungiRigaAnteprima("");
        if (noteIntestazione) qoAntSt::AggiungiFileNote('1');
        ScriviGrigliaAnteprima(griglia, primaColonna, ultimaColonna, larghezzeDaRiga, ultimaRiga, ultimaRigaCornice,
                               colonneTesto, flagColonne);
        if (notePiede) qoAntSt::AggiungiFileNote('2');
        f.Cursor = crDefault;
        ancora = !MostraAnteprima(griglia, primaColonna, ultimaColonna, flagColonne, true) &&
                 StampaTesto.StampaTabellareOk == tipo;
      }
    }
    if (StampaTesto.StampaTabellareOk == tipo) break;
    // The kind was switched from a parameter dialog: without the table print that would loop.
    if (!StampaGriglia) break;
  }
  // Stored after the loop, so the kind finally chosen is the one this printout starts with next
  // time.
  ScriviFlagAnteprima();
  // The note files go only now, because every rebuild of the text reads them again.
  DeleteFile(CreaNomeFileNote('1'));
  DeleteFile(CreaNomeFileNote('2'));
}
