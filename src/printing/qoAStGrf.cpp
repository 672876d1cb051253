/*
 * Prints the contents of a string grid as a table, to a preview, a printer or a PDF, through a
 * window where the user sets layout, columns, order and notes. StampaGrigliaTabella drives it: it
 * loads the ".Dst" settings into the global ParametriStGrf, copies them to the window's Parametri,
 * fills the window with a copy of the caller's grid, and shows the window again after each print
 * until the user leaves. Before each run the controls are read into Parametri and from there into
 * the global, then the table is built from the window's grid. On leaving, settings and column
 * choice go back to the file and the caller. The window's grid has one extra row and column in
 * front, so its indexes are one above the caller's.
 */
#include "printing/qoAStGrf.h"

#include <algorithm>
#include <memory>
#include <numeric>

#include "common/qoColori.h"
#include "common/qoDataOra.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qoLarCol.h"
#include "common/qoMessagg.h"
#include "common/qoNonDisp.h"
#include "common/qoScNfil.h"
#include "common/qoServStampa.h"
#include "common/qoServizi.h"
#include "common/qoUtilGr.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/gfx/Printers.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "printing/qoAStGrfForm.h"
#include "printing/qoAntpSt.h"

// Settings shared by the ".Dst" reader, the writer and the print run. The window edits its own
// copy, Parametri, so changes in the controls count here only once they are copied back.
RecParametriStGrf ParametriStGrf;

// ---------------------------------------------------------------------------------------------
// The parameter file and the configurations

namespace qoAStGrf {
namespace {

// One value of a settings line file: an integer, a real, a colour, a text or a tick, bound to the
// engine's parameters; one table drives the reader and the writer.
enum TipoRiga { rInt, rReale, rTesto, rSpunta, rFontNome };
// Leggi and Scrivi tell the kinds of line apart by which member pointer is set. An rInt line with
// neither Intero nor Carattere means the line colour, so a new integer line must set Intero or it
// would overwrite ColoreLinee. Minimo and Massimo apply only to Intero lines.
struct RigaDst {
  TipoRiga Tipo;
  int RecParametriStGrf::*Intero = nullptr;
  double RecParametriStGrf::*Reale = nullptr;
  bool RecParametriStGrf::*Spunta = nullptr;
  CarattereStGrf RecParametriStGrf::*Carattere = nullptr;
  int Parte = 0;  // of a font: 0 name, 1 style, 2 size, 3 colour
  int Minimo = -1000000, Massimo = 1000000;
};

constexpr RigaDst I(int RecParametriStGrf::*m, int minimo = -1000000, int massimo = 1000000) {
  return {rInt, m, nullptr, nullptr, nullptr, 0, minimo, massimo};
}
constexpr RigaDst S(bool RecParametriStGrf::*m) { return {rSpunta, nullptr, nullptr, m}; }
// Part 0 is the font name and is read as text; style, size and colour are read as integers but
// keep Carattere set, which leads both reader and writer to the font.
constexpr RigaDst C(CarattereStGrf RecParametriStGrf::*m, int parte) {
  return {parte == 0 ? rFontNome : rInt, nullptr, nullptr, nullptr, m, parte};
}

// Lines 2 to 33 of ".Dst" (line 1 is the version).
const RigaDst kRigheDst[] = {
    I(&RecParametriStGrf::MargineSx), I(&RecParametriStGrf::MargineDx), I(&RecParametriStGrf::MargineSup),
    I(&RecParametriStGrf::MargineInf), I(&RecParametriStGrf::Copie, 1, 999),
    {rInt, nullptr, nullptr, nullptr, nullptr, -1},  // the line colour (a TColor)
    {rReale, nullptr, &RecParametriStGrf::Interlinea},
    I(&RecParametriStGrf::SpazioBlocchi), I(&RecParametriStGrf::CorrezioneCarattere),
    I(&RecParametriStGrf::Orientamento, 0, 1),
    C(&RecParametriStGrf::CarattereGriglia, 0), C(&RecParametriStGrf::CarattereGriglia, 1),
    C(&RecParametriStGrf::CarattereGriglia, 2), C(&RecParametriStGrf::CarattereGriglia, 3),
    C(&RecParametriStGrf::CarattereTitolo, 0), C(&RecParametriStGrf::CarattereTitolo, 1),
    C(&RecParametriStGrf::CarattereTitolo, 2), C(&RecParametriStGrf::CarattereTitolo, 3),
    C(&RecParametriStGrf::CaratterePiede, 0), C(&RecParametriStGrf::CaratterePiede, 1),
    C(&RecParametriStGrf::CaratterePiede, 2), C(&RecParametriStGrf::CaratterePiede, 3),
    S(&RecParametriStGrf::StampaPiede), S(&RecParametriStGrf::StampaTitolo), S(&RecParametriStGrf::TitoloOgniPagina),
    S(&RecParametriStGrf::BordoTitolo), S(&RecParametriStGrf::BordoPiede), S(&RecParametriStGrf::StampaGrigliaOk),
    S(&RecParametriStGrf::MediaColonne),
    I(&RecParametriStGrf::Zoom, 0, 10), I(&RecParametriStGrf::MaxCaratteri), S(&RecParametriStGrf::TroncaDati),
};

std::string Scrivi(const RecParametriStGrf& p, const RigaDst& r) {
  // Fonts must be tested before the type: their style, size and colour lines are rInt with a null
  // Intero, and in the switch below they would come out as the line colour.
  if (r.Carattere) {
    const CarattereStGrf& f = p.*r.Carattere;
    switch (r.Parte) {
      case 0: return f.Nome;
      case 1: return std::to_string(f.Stile);
      case 2: return std::to_string(f.Dimensione);
      default: return std::to_string(static_cast<int64_t>(f.Colore));
    }
  }
  switch (r.Tipo) {
    case rInt: return r.Intero ? std::to_string(p.*r.Intero) : std::to_string(static_cast<int64_t>(p.ColoreLinee));
    case rReale: return FormattaNumero(26, false, p.*r.Reale);
    case rSpunta: return p.*r.Spunta ? "1" : "0";
    default: return "";
  }
}

// False for a line that is no number of its kind (the value then stays).
bool Leggi(RecParametriStGrf& p, const RigaDst& r, const std::string& riga) {
  // The name is handled before any number is parsed; a blank line gives Arial, so this kind of
  // line never counts as wrong.
  if (r.Tipo == rFontNome) {
    (p.*r.Carattere).Nome = TestoVuoto(riga) ? "Arial" : TogliSpazi(riga);
    return true;
  }
  bool errore = false;
  if (r.Tipo == rReale) {
    const double x = LeggiNumero(riga, 26, errore);
    // Zero or a negative number leaves the earlier value in place but still returns true, so it is
    // not reported as bad data.
    if (!errore && x > 0) p.*r.Reale = x;
    return !errore;
  }
  const int64_t n = static_cast<int64_t>(LeggiNumero(riga, 17, errore));
  if (errore) return false;
  if (r.Tipo == rSpunta) {
    p.*r.Spunta = n > 0;
  } else if (r.Carattere) {
    CarattereStGrf& f = p.*r.Carattere;
    // The mask keeps the three style bits that DaFont and AFont use: 1 bold, 2 italic, 4
    // underline. A stored 13, for example, becomes 5, bold and underlined.
    if (r.Parte == 1) f.Stile = static_cast<int>(n) & 7;
    if (r.Parte == 2 && n > 0) f.Dimensione = static_cast<int>(n);
    if (r.Parte == 3) f.Colore = static_cast<TColor>(n);
  } else if (r.Intero) {
    // A value out of range is pulled to the nearest limit without an error: 0 copies become 1 and
    // a zoom of 15 becomes 10.
    p.*r.Intero = static_cast<int>(std::clamp<int64_t>(n, r.Minimo, r.Massimo));
  } else {
    p.ColoreLinee = static_cast<TColor>(n);
  }
  return true;
}

}  // namespace
}  // namespace qoAStGrf

// A blank name leads to "Default.Dst" in the program folder.
std::string PercorsoParametriGriglia(const std::string& nome) {
  return UnisciPercorso(CartelleProgramma.CartellaProgramma, (TestoVuoto(nome) ? std::string("Default") : nome) + ".Dst");
}

// Fills the global ParametriStGrf line by line on top of what it already holds, so whatever the
// file lacks keeps its current value.
void CaricaParametriGriglia(const std::string& file) {
  TQorTextFile f;
  if (!f.OpenRead(file)) {
    // Error code 2 is left out of the log. Whatever the error, the parameters stay as they were.
    if (f.LastError() != 2) ScriviLogDebug("LoadDatiSt Errore IO", f.LastError());
    return;
  }
  std::string riga;
  // The version is read just to move past it; without this the table below would start one line
  // too early and every value would land in the wrong field.
  f.ReadLine(riga);  // the version
  bool errore = false;
  for (const auto& r : qoAStGrf::kRigheDst) {
    // A file that ends early is accepted: the remaining parameters keep their values and no error
    // is raised.
    if (!f.ReadLine(riga)) break;
    // A bad line does not stop the reading, since each line stands for a fixed field; the errors
    // gather in one flag and are reported once at the end.
    if (!qoAStGrf::Leggi(ParametriStGrf, r, riga)) errore = true;
  }
  SegnalaDatiErrati(errore, file);
}

// Writes the version and then the 32 table lines, in the order the reader expects. After the first
// failure the remaining steps are skipped, so Commit runs only when all 33 lines were written.
bool SalvaParametriGriglia(const std::string& file) {
  TQorTextFile f;
  bool ok = f.CreateAside(file) && f.WriteLine(kVersioneDst);
  for (const auto& r : qoAStGrf::kRigheDst)
    if (ok) ok = f.WriteLine(qoAStGrf::Scrivi(ParametriStGrf, r));
  if (ok) ok = f.Commit();
  if (!ok) ScriviLogDebug("SaveDatiSt Errore IO", f.LastError());
  return ok;
}

// ---------------------------------------------------------------------------------------------
// Sorting

bool OrdinaDatiStampa(TStringGrid& g, int colonna, bool crescente, int primaRiga, int ultimaRiga) {
  // Nothing to order with one row or none. The function returns false only when the user declines
  // the question below.
  if (ultimaRiga <= primaRiga) return true;
  // Both ends count: rows 2 to 1501 are 1500 rows and bring up the question.
  if (ultimaRiga - primaRiga + 1 >= 1500 &&
      !ChiediSiNo("L'ordinamento può richiedere alcuni minuti. Continuo ?"))
    return false;
  MostraAttesa("Ordino Tabella");
  // Closes the wait message on every way out from here on, including the early return for an empty
  // column.
  struct Chiudi {
    ~Chiudi() { ChiudiAttesa(); }
  } chiudi;
  // Dates (day/month/year) and numbers compare by value, every other column as text.
  bool data = true, numero = true, qualcuna = false;
  // One cell that does not fit settles the kind for the whole column, while blank cells have no
  // say. "12/03/2020", a blank and "5/1/2021" stay dates; one "n.d." among them makes the column
  // text.
  for (int r = primaRiga; r <= ultimaRiga; ++r) {
    const std::string s = TogliSpazi(g.Cells(colonna, r));
    if (s.empty()) continue;
    qualcuna = true;
    const bool cifre = std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || c == '/'; });
    int16_t gg = 0, mm = 0, aa = 0;
    // A date needs digits and exactly two slashes, and LeggiData must also accept it. The slashes
    // rule out the number test below, so a column is never both.
    if (data && !(cifre && std::count(s.begin(), s.end(), '/') == 2 && LeggiData(s, gg, mm, aa))) data = false;
    // This looks at the characters and not at the shape of the number, so a cell such as "-"
    // passes. If LeggiNumero then refuses it, that cell gets a text key of its own.
    if (numero && !std::all_of(s.begin(), s.end(), [](char c) {
          return c == ' ' || (c >= '0' && c <= '9') || c == ',' || c == '-' || c == '.';
        }))
      numero = false;
  }
  // A column of blanks has no order to give, so the rows stay where they are.
  if (!qualcuna) return true;
  const int n = ultimaRiga - primaRiga + 1;
  struct Chiave {
    bool conValore;
    double valore;
    std::string testo;
  };
  // The n elements are value-initialised, so conValore starts false. Text columns skip the branch
  // that sets it and rely on that to receive their text key.
  std::vector<Chiave> chiavi(n);
  for (int i = 0; i < n; ++i) {
    const std::string s = g.Cells(colonna, primaRiga + i);
    Chiave& k = chiavi[i];
    if (data || numero) {
      bool errore = false;
      // Dates are first turned into a code that can be read as a number. Blank cells are not
      // converted and end up without a value.
      const std::string v = data && !TestoVuoto(s) ? ConvertiDataInCodice(TogliSpazi(s)) : s;
      k.valore = LeggiNumero(v, 17, errore);
      k.conValore = !errore && !TestoVuoto(s);
    }
    if (!k.conValore) k.testo = ChiaveOrdinamento(s);
  }
  // Adjacent exchanges keep rows that compare equal in their order: a stable sort gives the same
  // order without the passes.
  std::vector<int> ordine(n);
  std::iota(ordine.begin(), ordine.end(), 0);
  // Cells without a value come first in ascending order and last in descending. Descending
  // compares with > instead of reversing the result, so equal rows keep their order both ways.
  // With 5, blank, 2, 5 the ascending order is 1, 2, 0, 3 and the descending one is 0, 3, 2, 1.
  std::stable_sort(ordine.begin(), ordine.end(), [&](int a, int b) {
    const Chiave &ka = chiavi[a], &kb = chiavi[b];
    if (ka.conValore != kb.conValore) return crescente ? !ka.conValore : ka.conValore;
    if (ka.conValore) return crescente ? ka.valore < kb.valore : ka.valore > kb.valore;
    return crescente ? ka.testo < kb.testo : ka.testo > kb.testo;
  });
  std::vector<std::vector<std::string>> righe(n);
  // ordine[i] is the offset of the row that belongs in place i. All rows are copied out before any
  // is written back, otherwise an early write would destroy a row still to be moved. Whole rows
  // move, not just the sorted column.
  for (int i = 0; i < n; ++i) righe[i] = g.Rows(primaRiga + ordine[i]);
  for (int i = 0; i < n; ++i) g.SetRowCells(primaRiga + i, righe[i]);
  g.Changed();
  return true;
}

// Searches upwards from the bottom and ignores row 0 and column 0, so text found only there does
// not count as data. The result is 0 when nothing else is filled.
int UltimaRigaDatiGriglia(const TStringGrid& g) {
  for (int r = g.RowCount - 1; r >= 1; --r)
    for (int c = 1; c < g.ColCount; ++c)
      if (!TestoVuoto(g.Cells(c, r))) return r;
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Window

namespace qoAStGrf {
namespace {

constexpr const char* kInterlinee[] = {" 1.00", " 1,25", " 1,50", " 1,75", " 2,00", " 2,50", " 3,00", " 3,50"};

using F = TFormAntStGrf;
constexpr DatiFinestra kFinestra{.Nome = "FormAntStGrf", .Caption = "Parametri di Stampa", .Larghezza = 760,
                                 .Altezza = 540, .Posizione = poScreenCenter};
constexpr int kB = 84, kH = 25;
// Some handlers serve several buttons and tell them apart by Sender, with the last case as a plain
// else. A further button bound to Button_CaratteriClick would change the footer font, one on
// Button_TuttiClick would clear the ticks, and one on Button_OrdinaClick would sort descending.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Panel1>().Allinea(alBottom, 41),
    Ctrl<&F::Button_Anteprima>("Anteprima", 8, 8, kB, kH).Su<&F::Panel1>().Clic<&F::Button_AnteprimaClick>(),
    Ctrl<&F::Button_Stampa>("Stampa", 98, 8, kB, kH).Su<&F::Panel1>().Clic<&F::Button_StampaClick>(),
    Ctrl<&F::Button_Pdf>("PDF ->", 188, 8, kB, kH).Su<&F::Panel1>().Clic<&F::Button_PdfClick>(),
    Ctrl<&F::Button_Esporta>("Esporta", 278, 8, kB, kH).Su<&F::Panel1>().Clic<&F::Button_EsportaClick>(),
    Ctrl<&F::Button_Intestazione>("Ins. intestaz.", 368, 8, kB, kH)
        .Su<&F::Panel1>()
        .Suggerisce("Inserisce l'intestazione con i dati dell'utente")
        .Clic<&F::Button_IntestazioneClick>(),
    Ctrl<&F::Button_Memorizza>("Memorizza", 458, 8, kB, kH)
        .Su<&F::Panel1>()
        .Suggerisce("Memorizza la configurazione dei parametri utilizzati nella finestra")
        .Clic<&F::Button_MemorizzaClick>(),
    Ctrl<&F::Button_Carica>("Carica", 548, 8, kB, kH)
        .Su<&F::Panel1>()
        .Suggerisce("Carica una configurazione precedentemente memorizzata")
        .Clic<&F::Button_CaricaClick>(),
    Ctrl<&F::Button_Chiudi>("Chiudi", 664, 8, kB, kH).Su<&F::Panel1>().Con([](TButton& b) {
      // Closing this way leaves Uscita at 0, which ends the loop in StampaGrigliaTabella.
      b.ModalResult = mrCancel;
      b.Cancel = true;
    }),
    Ctrl<&F::PageControl1>().Allinea(alClient),
    Ctrl<&F::TabSheet_Parametri>("Parametri"),
    Ctrl<&F::TabSheet_Dati>("Dati"),
    Ctrl<&F::TabSheet_Note>("Note"),

    // "Parametri"
    Ctrl<&F::Label_Titolo>("Titolo", 8, 12, 40, 13),
    Ctrl<&F::Edit1>(nullptr, 56, 8, 440, 21),
    Ctrl<&F::GroupBox_Pagina>(" Pagina ", 8, 36, 240, 290),
    Ctrl<&F::Label_Copie>("N. copie", 8, 22, 120, 13),
    Ctrl<&F::SpinEdit_Copie>(nullptr, 160, 18, 70, 22).Con([](TSpinEdit& s) {
      s.MinValue = 1;
      s.MaxValue = 999;
    }),
    Ctrl<&F::Label_MargineSx>("Margine Sx", 8, 50, 120, 13),
    Ctrl<&F::SpinEdit_MargineSx>(nullptr, 160, 46, 70, 22),
    Ctrl<&F::Label_MargineDx>("Margine Dx", 8, 78, 120, 13),
    Ctrl<&F::SpinEdit_MargineDx>(nullptr, 160, 74, 70, 22),
    Ctrl<&F::Label_MargineSup>("Margine Superiore", 8, 106, 120, 13),
    Ctrl<&F::SpinEdit_MargineSup>(nullptr, 160, 102, 70, 22),
    Ctrl<&F::Label_MargineInf>("Margine Inferiore", 8, 134, 120, 13),
    Ctrl<&F::SpinEdit_MargineInf>(nullptr, 160, 130, 70, 22),
    Ctrl<&F::Label_Interlinea>("Interlinea", 8, 162, 120, 13),
    Ctrl<&F::ComboBox_Interlinea>(nullptr, 160, 158, 70, 21).Con([](TComboBox& c) {
      for (const char* s : kInterlinee) c.Items.Add(s);
    }),
    Ctrl<&F::Label_SpazioBlocchi>("Spazio fra i blocchi", 8, 190, 140, 13),
    Ctrl<&F::SpinEdit_SpazioBlocchi>(nullptr, 160, 186, 70, 22),
    Ctrl<&F::Label_Correzione>("Aumento/riduzione carattere di stampa", 8, 214, 222, 13),
    Ctrl<&F::SpinEdit_Correzione>(nullptr, 160, 230, 70, 22).Con([](TSpinEdit& s) {
      s.MinValue = -20;
      s.MaxValue = 20;
    }),
    Ctrl<&F::Label_Colore>("Colore delle linee", 8, 262, 120, 13),
    Ctrl<&F::Panel_Colore>(nullptr, 160, 258, 70, 22).Clic<&F::Panel_ColoreClick>(),
    Ctrl<&F::RadioGroup_Orientamento>(" Orientamento foglio Anteprima ", 256, 36, 240, 62).Con([](TRadioGroup& g) {
      g.Items.Add("Verticale");
      g.Items.Add("Orizzontale");
      g.Columns = 2;
    }),
    Ctrl<&F::Label_Zoom>("Ingrandimento anteprima", 256, 106, 240, 13),
    Ctrl<&F::TrackBar_Zoom>(nullptr, 256, 122, 240, 33),
    Ctrl<&F::GroupBox_Caratteri>(" Caratteri ", 256, 160, 240, 104),
    Ctrl<&F::Button_CarGriglia>("Carattere", 8, 18, 70, kH).Clic<&F::Button_CaratteriClick>(),
    Ctrl<&F::Label_CarGriglia>("", 84, 24, 150, 13),
    Ctrl<&F::Button_CarTitolo>("Carattere", 8, 46, 70, kH).Clic<&F::Button_CaratteriClick>(),
    Ctrl<&F::Label_CarTitolo>("", 84, 52, 150, 13),
    Ctrl<&F::Button_CarPiede>("Carattere", 8, 74, 70, kH).Clic<&F::Button_CaratteriClick>(),
    Ctrl<&F::Label_CarPiede>("", 84, 80, 150, 13),
    Ctrl<&F::CheckBox_Griglia>("Stampare griglia", 256, 272, 120, 17),
    Ctrl<&F::CheckBox_Media>("Media colonne", 380, 272, 116, 17),
    Ctrl<&F::CheckBox_Tronca>("Tronca dati", 256, 296, 120, 17),
    Ctrl<&F::Label_MaxCar>("Max car. colonna", 380, 298, 100, 13),
    Ctrl<&F::SpinEdit_MaxCar>(nullptr, 256, 320, 70, 22).Con([](TSpinEdit& s) {
      s.MinValue = 0;
      s.MaxValue = 999;
    }),
    Ctrl<&F::RadioGroup_Prossima>(" Prossima stampa ", 8, 340, 240, 62)
        .Con([](TRadioGroup& g) {
          // The order matters: index 0 is text and index 1 is tabular, and StampaTabellareOk is
          // set from index 1.
          g.Items.Add("Testo -> Word");
          g.Items.Add("Tabellare");
        })
        .Clic<&F::RadioGroup_ProssimaClick>(),
    Ctrl<&F::GroupBox_Colonne>(" Dati da stampare ", 504, 8, 240, 420).Clic<&F::GroupBox_ColonneClick>(),
    Ctrl<&F::CheckListBox_Colonne>(nullptr, 8, 18, 224, 330),
    Ctrl<&F::Button_Tutti>("Seleziona tutti", 8, 356, 110, kH).Clic<&F::Button_TuttiClick>(),
    Ctrl<&F::Button_Nessuno>("Deseleziona tutti", 122, 356, 110, kH).Clic<&F::Button_TuttiClick>(),

    // "Dati"
    Ctrl<&F::Panel_Dati>().Allinea(alTop, 60).Con([](TPanel& p) { p.BevelOuter = bvNone; }),
    Ctrl<&F::CheckBox_ModDati>("Mod. dati 1° riga/colonna", 8, 22, 180, 17).Clic<&F::CheckBox_ModDatiClick>(),
    Ctrl<&F::GroupBox_Ordina>("Ordina", 200, 4, 260, 52),
    Ctrl<&F::Button_OrdinaCresc>("Ordina", 8, 18, 110, kH).Clic<&F::Button_OrdinaClick>(),
    Ctrl<&F::Button_OrdinaDecr>("Ordina", 130, 18, 110, kH).Clic<&F::Button_OrdinaClick>(),
    Ctrl<&F::StringGridVis>()
        .Allinea(alClient)
        .Con([](TStringGrid& g) {
          // The two fixed rows are the source column numbers and the titles. Since columns can be
          // dragged, the numbers in row 0 are what ties a column to its tick in the list.
          g.FixedRows = 2;
          g.FixedCols = 1;
          g.Options = g.Options | goEditing | goRowMoving | goColMoving | goColSizing;
        })
        .Clic<&F::StringGridVisClick>(),

    // "Note"
    Ctrl<&F::GroupBox_NoteTitolo>(" Note iniziali ", 8, 8, 736, 200),
    Ctrl<&F::CheckBox_Titolo>("Stampare ", 8, 20, 90, 17),
    Ctrl<&F::CheckBox_OgniPagina>("su ogni inizio pagina", 104, 20, 160, 17),
    Ctrl<&F::CheckBox_BordoTitolo>("con bordo", 272, 20, 90, 17),
    Ctrl<&F::Memo_Titolo>(nullptr, 8, 44, 720, 148),
    Ctrl<&F::GroupBox_NotePiede>(" Note finali ", 8, 216, 736, 200),
    Ctrl<&F::CheckBox_Piede>("Stampare ", 8, 20, 90, 17),
    Ctrl<&F::CheckBox_BordoPiede>("con bordo", 104, 20, 90, 17),
    Ctrl<&F::Memo_Piede>(nullptr, 8, 44, 720, 148),
};

std::string TestoCarattere(const CarattereStGrf& f) { return f.Nome + " " + std::to_string(f.Dimensione); }

// Packs the style into bits, so bold italic is 1 + 2 = 3; AFont unpacks the same bits, and the two
// must change together.
CarattereStGrf DaFont(const TFont& t) {
  return {t.Name, (t.Bold() ? 1 : 0) | (t.Italic() ? 2 : 0) | (t.Underline() ? 4 : 0), t.Size, t.Color};
}
TFont AFont(const CarattereStGrf& f) {
  TFont t;
  t.Name = f.Nome;
  t.Size = f.Dimensione;
  t.Color = f.Colore;
  t.Style = ((f.Stile & 1) ? fsBold : 0) | ((f.Stile & 2) ? fsItalic : 0) | ((f.Stile & 4) ? fsUnderline : 0);
  return t;
}

// The call in hand: what the window's flow needs besides the controls.
struct RecChiamataStGrf {
  // In direct mode this becomes the file name in the exchange folder; otherwise it is the name
  // proposed to the user.
  std::string NomePdf;
  bool PdfDiretto = false;
  std::vector<std::string> NoteTitolo, NotePiede;
  std::string FileParametri;
};
// There is one such record for the whole program, emptied at the start of each
// StampaGrigliaTabella, so nothing carries over from the previous call.
RecChiamataStGrf Chiamata;

}  // namespace
}  // namespace qoAStGrf

TFormAntStGrf::TFormAntStGrf() : TForm("TFormAntStGrf") {
  DisponiFinestra(*this, qoAStGrf::kFinestra, qoAStGrf::kControlli);
  OnShow = [this](TObject*) { ApplicaColoriFinestra(*this, nullptr, &Panel1); };
}

void TFormAntStGrf::CaratteriInEtichette() {
  Label_CarGriglia.Caption = qoAStGrf::TestoCarattere(Parametri.CarattereGriglia);
  Label_CarTitolo.Caption = qoAStGrf::TestoCarattere(Parametri.CarattereTitolo);
  Label_CarPiede.Caption = qoAStGrf::TestoCarattere(Parametri.CaratterePiede);
  Label_CarGriglia.Changed();
  Label_CarTitolo.Changed();
  Label_CarPiede.Changed();
}

// The counterpart of LeggiParametri: a parameter with its own control must appear in both, or the
// next reading would replace it with whatever the control happened to show.
void TFormAntStGrf::MostraParametri() {
  const RecParametriStGrf& p = Parametri;
  SpinEdit_Copie.Value = p.Copie;
  SpinEdit_MargineSx.Value = p.MargineSx;
  SpinEdit_MargineDx.Value = p.MargineDx;
  SpinEdit_MargineSup.Value = p.MargineSup;
  SpinEdit_MargineInf.Value = p.MargineInf;
  ComboBox_Interlinea.Text = FormattaNumero(11, false, p.Interlinea);
  SpinEdit_SpazioBlocchi.Value = p.SpazioBlocchi;
  SpinEdit_Correzione.Value = p.CorrezioneCarattere;
  Panel_Colore.Color = p.ColoreLinee;
  Panel_Colore.Changed();
  RadioGroup_Orientamento.ItemIndex = p.Orientamento == 1 ? 1 : 0;
  TrackBar_Zoom.Position = p.Zoom;
  CheckBox_Griglia.Checked = p.StampaGrigliaOk;
  CheckBox_Media.Checked = p.MediaColonne;
  CheckBox_Tronca.Checked = p.TroncaDati;
  SpinEdit_MaxCar.Value = p.MaxCaratteri;
  CheckBox_Titolo.Checked = p.StampaTitolo;
  CheckBox_OgniPagina.Checked = p.TitoloOgniPagina;
  CheckBox_BordoTitolo.Checked = p.BordoTitolo;
  CheckBox_Piede.Checked = p.StampaPiede;
  CheckBox_BordoPiede.Checked = p.BordoPiede;
  CaratteriInEtichette();
}

// Brings the controls back into Parametri. The fonts are missing here on purpose of design: they
// have no editable control, and Button_CaratteriClick writes them straight into Parametri.
void TFormAntStGrf::LeggiParametri() {
  RecParametriStGrf& p = Parametri;
  p.Copie = std::max<int>(1, SpinEdit_Copie.Value);
  p.MargineSx = SpinEdit_MargineSx.Value;
  p.MargineDx = SpinEdit_MargineDx.Value;
  p.MargineSup = SpinEdit_MargineSup.Value;
  p.MargineInf = SpinEdit_MargineInf.Value;
  bool errore = false;
  const double interlinea = LeggiNumero(ComboBox_Interlinea.Text, 26, errore);
  // A wrong line spacing does not stop the caller. The message appears, the last good value stays
  // and is shown again, and the other parameters are still read.
  if (errore || interlinea <= 0) {
    MostraErrore("interlinea errata");
    ComboBox_Interlinea.Text = FormattaNumero(11, false, p.Interlinea);
  } else {
    p.Interlinea = interlinea;
  }
  p.SpazioBlocchi = SpinEdit_SpazioBlocchi.Value;
  p.CorrezioneCarattere = SpinEdit_Correzione.Value;
  p.ColoreLinee = Panel_Colore.Color;
  p.Orientamento = RadioGroup_Orientamento.ItemIndex == 1 ? 1 : 0;
  p.Zoom = TrackBar_Zoom.Position;
  p.StampaGrigliaOk = CheckBox_Griglia.Checked;
  p.MediaColonne = CheckBox_Media.Checked;
  p.TroncaDati = CheckBox_Tronca.Checked;
  p.MaxCaratteri = SpinEdit_MaxCar.Value;
  p.StampaTitolo = CheckBox_Titolo.Checked;
  p.TitoloOgniPagina = CheckBox_OgniPagina.Checked;
  p.BordoTitolo = CheckBox_BordoTitolo.Checked;
  p.StampaPiede = CheckBox_Piede.Checked;
  p.BordoPiede = CheckBox_BordoPiede.Checked;
}

// Copies the grid shifted by one row and one column: source cell (2, 3) lands in window cell (3,
// 4), and the "2" in row 0 above it records where the column came from. Sorting and editing then
// work on this copy and leave the caller's grid alone.
void TFormAntStGrf::CaricaGriglia(const TStringGrid& g, int righe, const std::string& colonne) {
  TStringGrid& v = StringGridVis;
  const int nc = g.ColCount;
  // The cells are stored by column, with one extra column and one extra row. Column 0 stays empty
  // and serves as the row handle.
  std::vector<std::vector<std::string>> celle(nc + 1);
  for (int c = 0; c <= nc; ++c) celle[c].resize(g.RowCount + 1);
  for (int c = 0; c < nc; ++c) {
    celle[c + 1][0] = std::to_string(c);
    for (int r = 0; r < g.RowCount; ++r) celle[c + 1][r + 1] = g.Cells(c, r);
  }
  v.SetAllCells(std::move(celle));
  // At least one row must remain that is not fixed: a source with only its title row gives two
  // rows here, and so one fixed row.
  v.FixedRows = std::min<int>(2, v.RowCount - 1);
  // Kept in the caller's numbering; UltimaRigaDati adds the shift.
  Righe = righe;
  CheckListBox_Colonne.Items.Clear();
  for (int c = 0; c < nc; ++c) {
    CheckListBox_Colonne.Items.Add(TogliSpazi(g.Cells(c, 0)));
    // Only an 'N' unticks a column, and positions past the end of the string count as ticked. With
    // "SN" and four columns, all but the second are selected.
    CheckListBox_Colonne.Checked(c) = c >= static_cast<int>(colonne.size()) || colonne[c] != 'N';
  }
  if (v.ColCount > 1) v.Col = 1;
  AggiornaOrdina();
}

// One letter for each source column, in the caller's order, whatever order the columns have been
// dragged into.
std::string TFormAntStGrf::SceltaColonne() const {
  std::string s;
  for (int c = 0; c < CheckListBox_Colonne.Items.Count(); ++c) s += CheckListBox_Colonne.Checked(c) ? 'S' : 'N';
  return s;
}

// The added 1 is the row of column numbers: last source row 10 is window row 11. The limit keeps
// the result inside the grid.
int TFormAntStGrf::UltimaRigaDati() const { return std::min<int>(Righe + 1, StringGridVis.RowCount - 1); }

// Builds the table to print as its own copy, so the window's order, edits and ticks are fixed at
// the moment of the call.
TabellaStGrf TFormAntStGrf::PreparaColonneStampa() const {
  TabellaStGrf t;
  const TStringGrid& v = StringGridVis;
  const int ultima = UltimaRigaDati();
  for (int c = 1; c < v.ColCount; ++c) {
    bool errore = false;
    // Columns are taken in their order on screen, but the tick and the text flag belong to the
    // source column, whose number is read from row 0. A number that cannot be read or is out of
    // range drops the column.
    const int sorgente = static_cast<int>(LeggiNumero(v.Cells(c, 0), 17, errore));
    if (errore || sorgente < 0 || sorgente >= CheckListBox_Colonne.Items.Count() ||
        !CheckListBox_Colonne.Checked(sorgente))
      continue;
    std::vector<std::string> col;
    col.reserve(ultima);
    // Starting at row 1 puts the title at index 0 of each column, with the data after it.
    for (int r = 1; r <= ultima; ++r) col.push_back(v.Cells(c, r));
    t.Celle.push_back(std::move(col));
    t.Testo.push_back(ColonneTesto.count(sorgente) > 0);
  }
  // Counts data rows without the title: with ultima at 11 each column holds 11 cells and Righe is
  // 10.
  t.Righe = std::max(0, ultima - 1);
  t.RigaLinea = RigaLinea;
  t.Titolo = Edit1.Text;
  for (int i = 0; i < Memo_Titolo.Lines.Count(); ++i) t.NoteTitolo.push_back(Memo_Titolo.Lines[i]);
  // Blank lines at the end of these closing notes are then removed; the opening notes keep theirs.
  for (int i = 0; i < Memo_Piede.Lines.Count(); ++i) t.NotePiede.push_back(Memo_Piede.Lines[i]);
  while (!t.NotePiede.empty() && TestoVuoto(t.NotePiede.back())) t.NotePiede.pop_back();
  return t;
}

// Shows which column a sort would use. The caption has a shortened title and the hints the full
// one; an invalid column gives an empty title.
void TFormAntStGrf::AggiornaOrdina() {
  const TStringGrid& v = StringGridVis;
  const int c = v.Col;
  const std::string titolo = c >= 0 && c < v.ColCount && v.RowCount > 1 ? TogliSpazi(v.Cells(c, 1)) : "";
  GroupBox_Ordina.Caption = FormattaVoceOrdina(titolo, 12);
  GroupBox_Ordina.Hint = titolo;
  Button_OrdinaCresc.Hint = "Ordinamento Crescente rispetto alla colonna \"" + titolo + "\"";
  Button_OrdinaDecr.Hint = "Ordinamento Decrescente rispetto alla colonna \"" + titolo + "\"";
  GroupBox_Ordina.Changed();
}

void TFormAntStGrf::StringGridVisClick(TObject*) { AggiornaOrdina(); }

void TFormAntStGrf::Button_OrdinaClick(TObject* Sender) {
  // Sorting starts at row 2, because rows 0 and 1 hold the column numbers and the titles and must
  // stay on top.
  OrdinaDatiStampa(StringGridVis, StringGridVis.Col, Sender == &Button_OrdinaCresc, 2, UltimaRigaDati());
}

void TFormAntStGrf::CheckBox_ModDatiClick(TObject*) {
  // Row 1 (the titles) and column 0 become editable.
  const bool m = CheckBox_ModDati.Checked;
  // With the titles open for editing, row 0 is still fixed: PreparaColonneStampa needs its numbers
  // intact.
  StringGridVis.FixedRows = std::min<int>(m ? 1 : 2, StringGridVis.RowCount - 1);
  StringGridVis.FixedCols = m ? 0 : 1;
  StringGridVis.Changed();
}

// Uscita tells the loop in StampaGrigliaTabella what to do once the window has closed: 1 preview,
// 2 printer, 3 PDF, 0 leave. The printing itself happens after ShowModal returns.
void TFormAntStGrf::Button_AnteprimaClick(TObject*) {
  Uscita = 1;
  ModalResult = mrOk;
}
void TFormAntStGrf::Button_StampaClick(TObject*) {
  TPrintDialog d;
  // If the printer dialog is cancelled ModalResult is left untouched, so the window stays open.
  if (!d.Execute()) return;
  Uscita = 2;
  ModalResult = mrOk;
}
void TFormAntStGrf::Button_PdfClick(TObject*) {
  Uscita = 3;
  ModalResult = mrOk;
}

void TFormAntStGrf::Button_EsportaClick(TObject*) {
  if (!EsportaGriglia) {
    FunzioneNonDisponibile();
    return;
  }
  // The analysis's own columns, as they stand now (sorted or edited): not the empty first column
  // this window keeps for its row handles, nor its row 0 of column numbers.
  const TStringGrid& v = StringGridVis;
  const int ultima = UltimaRigaDati();
  std::vector<std::vector<std::string>> celle;
  for (int c = 1; c < v.ColCount; ++c) {
    std::vector<std::string> col;
    col.reserve(static_cast<size_t>(std::max(0, ultima)));
    for (int r = 1; r <= ultima; ++r) col.push_back(v.Cells(c, r));
    celle.push_back(std::move(col));
  }
  if (celle.empty()) return;
  TStringGrid copia;
  copia.SetAllCells(std::move(celle));
  // The copy starts from window row 1, so its row 0 holds the titles and RowCount - 1 is its last
  // data row.
  EsportaGriglia(copia, SceltaColonne(), copia.RowCount - 1, TogliSpazi(Edit1.Text), 0);
}

void TFormAntStGrf::Button_IntestazioneClick(TObject*) {
  CheckBox_Titolo.Checked = true;
  Button_Intestazione.Enabled = false;
  Button_Intestazione.Changed();
  const auto& righe = OpzioniComuni.DatiIntestatario;
  // The first line decides: if it is blank nothing is inserted, even when later ones are filled.
  // It is also the mark searched for below to avoid inserting the heading twice.
  if (TestoVuoto(righe[0])) return;
  for (int i = 0; i < Memo_Titolo.Lines.Count(); ++i)
    if (Memo_Titolo.Lines[i] == righe[0]) return;
  std::vector<std::string> nuove;
  for (const std::string& r : righe)
    if (!TestoVuoto(r)) nuove.push_back(r);
  // The user's lines go above the notes already present, so the memo is emptied and filled again
  // in the new order.
  std::vector<std::string> tutte = nuove;
  for (int i = 0; i < Memo_Titolo.Lines.Count(); ++i) tutte.push_back(Memo_Titolo.Lines[i]);
  Memo_Titolo.Lines.Clear();
  for (const std::string& r : tutte) Memo_Titolo.Lines.Add(r);
}

void TFormAntStGrf::Button_CaratteriClick(TObject* Sender) {
  // This is a reference into Parametri, so the assignment after the dialog changes the chosen font
  // at once; cancelling leaves it alone.
  CarattereStGrf& f = Sender == &Button_CarGriglia  ? Parametri.CarattereGriglia
                      : Sender == &Button_CarTitolo ? Parametri.CarattereTitolo
                                                    : Parametri.CaratterePiede;
  TFontDialog d;
  d.Font = qoAStGrf::AFont(f);
  if (!d.Execute()) return;
  f = qoAStGrf::DaFont(d.Font);
  CaratteriInEtichette();
}

void TFormAntStGrf::Panel_ColoreClick(TObject*) {
  TColorDialog d;
  d.Color = Panel_Colore.Color;
  if (!d.Execute()) return;
  // Only values that fit in 24 bits are taken; for anything larger the panel keeps its old colour.
  if (d.Color > 0xFFFFFF) {
    MostraErrore("Colore selezionato errato");
    return;
  }
  Panel_Colore.Color = d.Color;
  Panel_Colore.Changed();
}

void TFormAntStGrf::Button_TuttiClick(TObject* Sender) {
  const bool si = Sender == &Button_Tutti;
  for (int i = 0; i < CheckListBox_Colonne.Items.Count(); ++i) CheckListBox_Colonne.Checked(i) = si;
  CheckListBox_Colonne.Changed();
}

void TFormAntStGrf::GroupBox_ColonneClick(TObject*) {
  const int n = CheckListBox_Colonne.Items.Count();
  if (n == 0) return;
  // The first column decides for all: if it is ticked every tick is cleared, otherwise every
  // column is ticked, whatever the others were.
  const bool si = !CheckListBox_Colonne.Checked(0);
  for (int i = 0; i < n; ++i) CheckListBox_Colonne.Checked(i) = si;
  CheckListBox_Colonne.Changed();
}

void TFormAntStGrf::RadioGroup_ProssimaClick(TObject*) {
  // Caricamento marks an index set by code, which must not pass for a user's choice and close the
  // window. Going back to the initial choice does nothing either; picking the other kind leaves
  // with Uscita 0.
  if (Caricamento || RadioGroup_Prossima.ItemIndex == (ProssimaIniziale ? 1 : 0)) return;
  Uscita = 0;
  ModalResult = mrCancel;
}

// ---------------------------------------------------------------------------------------------
// Configurations ("~16")

void TFormAntStGrf::Button_MemorizzaClick(TObject*) {
  std::string nome;
  ScegliConfigurazione("Memorizza configurazione", "", CartelleProgramma.CartellaProgramma, "~16", "", "", true,
                       false, nome);
  if (TestoVuoto(nome)) return;
  // Must come before the values are gathered, since most are taken from Parametri. It also
  // restores a good number in the line spacing box, whose text is stored below.
  LeggiParametri();
  const RecParametriStGrf& p = Parametri;
  std::vector<std::string> r;
  auto b = [](bool x) { return std::string(x ? "1" : "0"); };
  // The file has no field names: 36 values follow in a fixed order that Button_CaricaClick
  // repeats. A value inserted in the middle would shift all those after it in files already saved.
  r.push_back(b(CheckBox_ModDati.Checked));
  for (bool x : {p.StampaPiede, p.StampaTitolo, p.TitoloOgniPagina, p.BordoTitolo, p.BordoPiede, p.StampaGrigliaOk,
                 p.MediaColonne})
    r.push_back(b(x));
  r.push_back(SceltaColonne());
  r.push_back(ComboBox_Interlinea.Text);
  r.push_back(Edit1.Text);
  r.push_back(std::to_string(static_cast<int64_t>(p.ColoreLinee)));
  r.push_back(std::to_string(RadioGroup_Prossima.ItemIndex));
  r.push_back(std::to_string(p.Orientamento));
  for (int x : {p.MaxCaratteri, p.Copie, p.MargineSx, p.MargineDx, p.MargineSup, p.MargineInf, p.SpazioBlocchi,
                p.CorrezioneCarattere, p.Zoom})
    r.push_back(std::to_string(x));
  for (const CarattereStGrf* f : {&p.CarattereGriglia, &p.CarattereTitolo, &p.CaratterePiede}) {
    r.push_back(f->Nome);
    r.push_back(std::to_string(f->Stile));
    r.push_back(std::to_string(f->Dimensione));
    r.push_back(std::to_string(static_cast<int64_t>(f->Colore)));
  }
  r.push_back(b(p.TroncaDati));
  for (int i = 0; i < 120; ++i) r.push_back("");
  r.push_back(kFineConfigurazione);
  TQorTextFile f;
  bool ok = f.CreateAside(ImpostaEstensione(nome, "~16"));
  for (const std::string& s : r)
    if (ok) ok = f.WriteLine(s);
  if (ok) ok = f.Commit();
  if (!ok) {
    ScriviLogDebug("SalvaIn Errore IO", f.LastError());
    MostraErrore("Impossibile salvare la configurazione nel file \"" + nome + "\"");
  }
}

void TFormAntStGrf::Button_CaricaClick(TObject*) {
  std::string nome;
  ScegliConfigurazione("Carica configurazione", "", CartelleProgramma.CartellaProgramma, "~16", "", "", false,
                       false, nome);
  if (TestoVuoto(nome)) return;
  TQorTextFile f;
  if (!f.OpenRead(ImpostaEstensione(nome, "~16"))) {
    ScriviLogDebug("CaricaDa Errore IO", f.LastError());
    return;
  }
  std::vector<std::string> r;
  for (std::string s; r.size() < 40 && f.ReadLine(s);) r.push_back(s);
  // Pads a short file with blank lines, so that the indexes used below are valid however many
  // lines were read.
  r.resize(40);
  RecParametriStGrf& p = Parametri;
  bool errore = false;
  // Anything but "0" counts as ticked, a blank or absent line included.
  auto tick = [](const std::string& s) { return s != "0"; };
  // A number that cannot be read keeps the current value and sets the shared error flag, which is
  // reported once at the end.
  auto intero = [&](const std::string& s, int corrente) {
    bool e = false;
    const int n = static_cast<int>(LeggiNumero(s, 17, e));
    if (e) errore = true;
    return e ? corrente : n;
  };
  // From here i moves through the lines in exactly the order in which Button_MemorizzaClick wrote
  // them.
  size_t i = 0;
  CheckBox_ModDati.Checked = tick(r[i++]);
  for (bool* x : {&p.StampaPiede, &p.StampaTitolo, &p.TitoloOgniPagina, &p.BordoTitolo, &p.BordoPiede,
                  &p.StampaGrigliaOk, &p.MediaColonne})
    *x = tick(r[i++]);
  const std::string scelta = r[i++];
  for (int c = 0; c < CheckListBox_Colonne.Items.Count(); ++c)
    CheckListBox_Colonne.Checked(c) = c >= static_cast<int>(scelta.size()) || scelta[c] != 'N';
  const std::string interlinea = r[i++];
  Edit1.Text = r[i++];
  p.ColoreLinee = static_cast<TColor>(intero(r[i++], static_cast<int>(p.ColoreLinee)));
  // Setting the index here must not be taken by RadioGroup_ProssimaClick as a request to leave the
  // window.
  Caricamento = true;
  RadioGroup_Prossima.ItemIndex = std::clamp(intero(r[i++], 0), 0, 1);
  Caricamento = false;
  p.Orientamento = std::clamp(intero(r[i++], p.Orientamento), 0, 1);
  for (int* x : {&p.MaxCaratteri, &p.Copie, &p.MargineSx, &p.MargineDx, &p.MargineSup, &p.MargineInf,
                 &p.SpazioBlocchi, &p.CorrezioneCarattere, &p.Zoom})
    *x = intero(r[i++], *x);
  // Copies and zoom are brought back into range after the loop, which takes any integer: 0 copies
  // become 1, a zoom of 12 becomes 10.
  p.Copie = std::max(1, p.Copie);
  p.Zoom = std::clamp(p.Zoom, 0, 10);
  for (CarattereStGrf* c : {&p.CarattereGriglia, &p.CarattereTitolo, &p.CaratterePiede}) {
    c->Nome = TestoVuoto(r[i]) ? "Arial" : r[i];
    ++i;
    c->Stile = intero(r[i++], c->Stile) & 7;
    c->Dimensione = std::max(1, intero(r[i++], c->Dimensione));
    c->Colore = static_cast<TColor>(intero(r[i++], static_cast<int>(c->Colore)));
  }
  p.TroncaDati = tick(r[i++]);
  MostraParametri();
  // MostraParametri has just written the old p.Interlinea into the box, so the loaded text is put
  // back afterwards. It is checked when LeggiParametri next runs.
  ComboBox_Interlinea.Text = interlinea;
  SegnalaDatiErrati(errore, nome);
}

// ---------------------------------------------------------------------------------------------
// The flow

namespace qoAStGrf {
namespace {

// Preview, printer or PDF of the window's table.
void EseguiStampaGriglia(TFormAntStGrf& f, int uscita, const std::string& nomePdf) {
  Screen->SetCursor(crHourGlass);
  // Restores the normal cursor on every return, including the one after the preview.
  struct Cursore {
    ~Cursore() { Screen->SetCursor(crDefault); }
  } cursore;
  f.LeggiParametri();
  // The global must be updated before any pass; the copies loop below already reads from it.
  ParametriStGrf = f.Parametri;
  const TabellaStGrf t = f.PreparaColonneStampa();
  int pagine = 0;
  if (uscita == 1) {
    if (t.Righe > 1000) MostraAttesa("Calcolo pagine");
    // The preview takes two stages: this pass finds the number of pages, then each page is drawn
    // when the preview asks for it.
    const bool ok = StampaPassoGriglia(t, DSG_MISURA_IMMAGINE, 1, pagine);
    // The message is closed before the result is tested, so a failed count does not leave it on
    // screen.
    if (t.Righe > 1000) ChiudiAttesa();
    if (!ok) return;
    const int totale = std::max(1, pagine);
    const TSize pagina = DimensionePaginaImmagine();
    // The preview area is 2 percent larger than the page in each direction: 1000 becomes 1020.
    MostraAnteprimaPagine(totale, static_cast<int>(Round(pagina.cx * 1.02)), static_cast<int>(Round(pagina.cy * 1.02)),
                          [t, totale](int n, TBitmap& b) {
                            // Draws page n alone into b. The table and the total are captured by
                            // value, so the callback does not depend on this function's variables;
                            // the count it gets back is dropped.
                            int contate = 0;
                            StampaPassoGriglia(t, DSG_IMMAGINE, totale, contate, "", &b, n);
                          });
    return;
  }
  // Long tables take a while on paper and in the PDF.
  const bool attesa = t.Righe > 1000;
  if (attesa) MostraAttesa("Stampa in corso");
  if (uscita == 2) {
    // Copies are made by the loop, each as a full pass, so they come out as complete sets. Left at
    // 3, the printer's own count would turn three copies into nine. A failed pass cancels those
    // that remain.
    Printer().Copies = 1;
    for (int c = 0; c < ParametriStGrf.Copie; ++c)
      if (!StampaPassoGriglia(t, DSG_STAMPANTE, 1, pagine)) break;
  } else if (uscita == 3) {
    StampaPassoGriglia(t, DSG_PDF, 1, pagine, nomePdf);
  }
  if (attesa) ChiudiAttesa();
}

void CreaPdfGriglia(TFormAntStGrf& f) {
  RecChiamataStGrf& k = Chiamata;
  std::string nome;
  if (k.PdfDiretto) {
    // Direct mode asks nothing: the name is joined to the exchange folder with the pdf extension.
    nome = UnisciPercorso(RisolviCartella(Cartelle.CartellaScambio), ImpostaEstensione(k.NomePdf, "pdf"));
  } else {
    // The proposed name is the caller's or, when that is blank, one made from the title; a blank
    // answer then abandons the PDF.
    ChiediNomePdf(TestoVuoto(k.NomePdf) ? PulisciNomeFile(TogliSpazi(f.Edit1.Text)) : k.NomePdf, nome);
  }
  if (TestoVuoto(nome)) return;
  EseguiStampaGriglia(f, 3, nome);
  // EseguiStampaGriglia returns no result, so the presence of the file decides whether it is
  // shown. Direct mode shows nothing.
  if (!k.PdfDiretto && FileExists(nome)) {
    OpzioniGriglie.NomeFileCreato = nome;
    MostraFileCreato("");
  }
}

// Returns the lines of the notes file for the given digit, '1' for the opening notes and '2' for
// the closing ones, or an empty list if it cannot be opened.
std::vector<std::string> LeggiNote(char cifra) {
  std::vector<std::string> v;
  TQorTextFile f;
  if (!f.OpenRead(CreaNomeFileNote(cifra))) return v;
  for (std::string s; f.ReadLine(s);) v.push_back(s);
  return v;
}

}  // namespace
}  // namespace qoAStGrf

// The string colonne works both ways: it gives the initial ticks, one letter per source column,
// and receives the final choice after the window closes.
void StampaGrigliaTabella(TStringGrid& griglia, const ParametriStampaGriglia& p, std::string& colonne) {
  qoAStGrf::RecChiamataStGrf& k = qoAStGrf::Chiamata;
  k = {};
  k.PdfDiretto = p.InPdf;
  k.NomePdf = PulisciNomeFile(p.NomePdf);
  // Nobody is asked for a name in direct mode, so a blank one is replaced by one built from the
  // current date and time.
  if (k.PdfDiretto && TestoVuoto(k.NomePdf))
    k.NomePdf = PulisciNomeFile("Pdf-" + FormattaDataOraSistema(Now()));
  k.FileParametri = PercorsoParametriGriglia(p.NomeParametri);

  auto f = std::make_unique<TFormAntStGrf>();
  f->RigaLinea = p.UltimaRigaCornice;
  f->ColonneTesto = p.ColonneTesto;
  CaricaParametriGriglia(k.FileParametri);
  f->Parametri = ParametriStGrf;
  // The caller's orientation wins over the file's only when it is 0 or 1; any other value leaves
  // the stored one.
  if (p.Orientamento == 0 || p.Orientamento == 1) f->Parametri.Orientamento = p.Orientamento;
  f->MostraParametri();
  f->Edit1.Text = p.Titolo;
  f->Memo_Titolo.Lines.Clear();
  f->Memo_Piede.Lines.Clear();
  if (p.ModoIntestazione > 0)
    for (const std::string& s : qoAStGrf::LeggiNote('1')) f->Memo_Titolo.Lines.Add(s);
  if (p.ModoPiede > 0)
    for (const std::string& s : qoAStGrf::LeggiNote('2')) f->Memo_Piede.Lines.Add(s);
  // Mode 0 unticks the notes and loads none, 1 loads them unticked and 2 loads them ticked; a
  // higher mode loads them and keeps the tick from the settings. These lines must follow
  // MostraParametri, which would overwrite the ticks.
  if (p.ModoIntestazione == 1 || p.ModoIntestazione == 2) f->CheckBox_Titolo.Checked = p.ModoIntestazione == 2;
  if (p.ModoPiede == 1 || p.ModoPiede == 2) f->CheckBox_Piede.Checked = p.ModoPiede == 2;
  if (p.ModoIntestazione == 0) f->CheckBox_Titolo.Checked = false;
  if (p.ModoPiede == 0) f->CheckBox_Piede.Checked = false;
  f->Button_Intestazione.Enabled = true;

  // A given last row is limited to the grid: 50 with 20 rows becomes 19. Without one, the last
  // filled row is searched for.
  const int righe = p.UltimaRiga > 0 ? std::min<int>(p.UltimaRiga, griglia.RowCount - 1) : UltimaRigaDatiGriglia(griglia);
  f->CaricaGriglia(griglia, righe, colonne);
  AdattaColonneGriglia(f->StringGridVis, 0, f->StringGridVis.ColCount - 1, 1, f->StringGridVis.RowCount - 1, 0, false);
  f->ProssimaIniziale = StampaTesto.StampaTabellareOk;
  f->Caricamento = true;
  f->RadioGroup_Prossima.ItemIndex = f->ProssimaIniziale ? 1 : 0;
  f->Caricamento = false;

  // The window is built and filled but never shown, because the print run takes its values from
  // the controls. Returning here also leaves the settings file unchanged.
  if (k.PdfDiretto) {
    qoAStGrf::CreaPdfGriglia(*f);
    if (TestoVuoto(colonne)) colonne = "SSSSSSSSS";
    return;
  }

  f->PageControl1.ActivePage = &f->TabSheet_Parametri;
  // The same window object is shown again after each print, so sorting, edits and ticks survive.
  // Uscita is cleared each time, or closing the window would repeat the previous action.
  for (;;) {
    f->Uscita = 0;
    f->ShowModal();
    if (f->Uscita == 1 || f->Uscita == 2)
      qoAStGrf::EseguiStampaGriglia(*f, f->Uscita, "");
    else if (f->Uscita == 3)
      qoAStGrf::CreaPdfGriglia(*f);
    else
      break;
  }
  StampaTesto.StampaTabellareOk = f->RadioGroup_Prossima.ItemIndex == 1;
  // Settings are stored however the window is closed; the Chiudi button does not discard them.
  f->LeggiParametri();
  ParametriStGrf = f->Parametri;
  SalvaParametriGriglia(k.FileParametri);
  colonne = f->SceltaColonne();
}

// Puts this function behind the StampaGriglia hook, through which other code can start a print.
void RegistraStampaGriglia() { StampaGriglia = StampaGrigliaTabella; }

// Returns both globals to their defaults, so that neither settings nor the last call's data
// outlive a reset.
void AzzeraStatoStGrf() {
  ParametriStGrf = RecParametriStGrf{};
  qoAStGrf::Chiamata = {};
}
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraStatoStGrf);
