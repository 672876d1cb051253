/*
 * Keeps numbered tables of prices by quantity, stored as text files, and finds the price for a
 * given quantity. Every path goes through RecTabellaPrezzi, whose row 0 holds the quantities and
 * row 1 the prices, with headings in column 0. ApriTabellaPrezzi is the way in: with Modo 2 it
 * reads the file and returns a price without a window, otherwise it shows the form and returns the
 * number of the table selected. Opener and form talk through the global TabPrz, whose flags are
 * reset at each opening before the form is created.
 */
#include "masterdata/qoTabPrz.h"
#include "common/qoServizi.h"

#include <algorithm>
#include <cmath>

#include "archive/qoParSys.h"
#include "common/HelpHtml.h"
#include "common/qoAntSt.h"
#include "common/qoCornice.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "masterdata/qoTabPrzForm.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"

// One shared record, so a new call to ApriTabellaPrezzi overwrites the flags of the one before;
// read TabellaTrovataOk before opening another table.
RecStatoTabPrz TabPrz;

void AzzeraStatoTabPrz() { TabPrz = RecStatoTabPrz{}; }
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraStatoTabPrz);

// Tells apart the two meanings of a 0 returned with Modo 2: no table at all, or a table whose
// price is 0 or empty. In the window modes it only says that the number passed was above 0.
bool TabellaTrovataOk() { return TabPrz.TabellaTrovataOk; }

namespace qoTabPrz {
namespace {
// Increments of the creation boxes are read and shown with this code.
constexpr int kCodiceIncremento = 17;
// Same order as Titolo and the edit boxes: annotation, then from, to and increment for width,
// height and quantity. Entries 7 to 9 also define the table shown when a file cannot be read.
const char* const kTitoliPredefiniti[10] = {"", "500", "2500", "500", "500", "3000", "500", "0", "100", "10"};

// The format codes are read at each call, so a change in the system parameters takes effect at
// once.
int CodiceQuantita() { return ParametriSys.FormatoQuantita; }
int CodicePrezzo() { return ParametriSys.FormatoPrezzi; }

// Empty text counts as 0 and leaves errore alone, so blank cells are not reported. The flag is not
// cleared here, which lets a caller pass the same one through several cells and report once.
double LeggiCella(const std::string& testo, int codice, bool& errore) {
  return TestoVuoto(testo) ? 0.0 : LeggiNumero(testo, codice, errore);
}

void ScriviIntestazioni(RecTabellaPrezzi& t) {
  t.ImpostaCella(0, 0, "Quantità");
  t.ImpostaCella(0, 1, "Prezzo");
}
}  // namespace
}  // namespace qoTabPrz

// Cells lie row after row: with 5 columns, column 2 of row 1 is element 1 * 5 + 2 = 7. A position
// outside the table reads as empty text.
std::string RecTabellaPrezzi::Cella(int col, int riga) const {
  if (col < 0 || riga < 0 || col >= Colonne || riga >= Righe) return {};
  return Celle[static_cast<size_t>(riga) * static_cast<size_t>(Colonne) + static_cast<size_t>(col)];
}

// A write outside the table is dropped, which lets callers set cells without checking the size
// first.
void RecTabellaPrezzi::ImpostaCella(int col, int riga, const std::string& v) {
  if (col < 0 || riga < 0 || col >= Colonne || riga >= Righe) return;
  Celle[static_cast<size_t>(riga) * static_cast<size_t>(Colonne) + static_cast<size_t>(col)] = v;
}

// Keeps the cells common to both sizes, leaves new ones empty and loses those cut off. Sizes below
// 1 become 1, so a table has at least one cell.
void RecTabellaPrezzi::Dimensiona(int colonne, int righe) {
  colonne = std::max(1, colonne);
  righe = std::max(1, righe);
  std::vector<std::string> nuove(static_cast<size_t>(colonne) * static_cast<size_t>(righe));
  for (int r = 0; r < std::min(righe, Righe); ++r)
    for (int c = 0; c < std::min(colonne, Colonne); ++c)
      nuove[static_cast<size_t>(r) * static_cast<size_t>(colonne) + static_cast<size_t>(c)] = Cella(c, r);
  // The members change only after the copy, because Cella finds the old cells with the old
  // Colonne.
  Celle = std::move(nuove);
  Colonne = colonne;
  Righe = righe;
}

// Table 12 is the file TabPrz12 with extension tbp in the archive folder.
std::string PercorsoTabellaPrezzi(int numero) {
  return UnisciPercorsoEstensione(RisolviCartella(Cartelle.CartellaArchivi), "TabPrz" + std::to_string(numero), "tbp");
}

// A single fixed name, so each copy replaces the one before it.
std::string PercorsoAppuntiTabellaPrezzi() {
  return UnisciPercorsoEstensione(RisolviCartella(Cartelle.CartellaScambio), "TabPrzApp", "tbp");
}

RecTabellaPrezzi TabellaPrezziVuota(int colonne) {
  RecTabellaPrezzi t;
  for (int i = 0; i < 10; ++i) t.Titolo[static_cast<size_t>(i)] = qoTabPrz::kTitoliPredefiniti[i];
  // With size zero Dimensiona has nothing to carry over, so no cell of a default record gets into
  // the new table.
  t.Colonne = 0;
  t.Righe = 0;
  t.Celle.clear();
  t.Dimensiona(colonne, 2);
  qoTabPrz::ScriviIntestazioni(t);
  return t;
}

// Builds the quantity row from the three texts, leaving prices empty. From 0 to 100 by 10 gives
// 100 / 10 + 2 = 12 columns: the heading, then 0, 10 and so on up to 100. Unreadable text, an
// increment not above 0 or a start not below the end gives the plain two-column table.
RecTabellaPrezzi CreaTabellaQuantita(const std::string& da, const std::string& a, const std::string& incremento) {
  bool errore = false;
  const double vDa = qoTabPrz::LeggiCella(da, qoTabPrz::CodiceQuantita(), errore);
  const double vA = qoTabPrz::LeggiCella(a, qoTabPrz::CodiceQuantita(), errore);
  const double vInc = qoTabPrz::LeggiCella(incremento, qoTabPrz::kCodiceIncremento, errore);
  int colonne = 2;
  if (!errore && vInc > 0 && vDa < vA) {
    const double n = ArrotondaIntero((vA - vDa) / vInc) + 2;
    // Compared as a double before the cast, since a tiny increment can give a count that does not
    // fit an int. A capped table stops its steps early but still ends with the final quantity.
    colonne = n > kMaxColonneTabPrz ? kMaxColonneTabPrz : static_cast<int>(n);
  }
  RecTabellaPrezzi t = TabellaPrezziVuota(colonne);
  // The texts are kept as typed, even when they could not be read as numbers.
  t.Titolo[7] = da;
  t.Titolo[8] = a;
  t.Titolo[9] = incremento;
  if (colonne > 2) {
    int c = 1;
    // Each quantity is computed from the start, not added to the last one, so rounding errors do
    // not build up: in the 0 to 100 example column 4 holds 0 + 3 * 10 = 30. The small tolerance
    // lets a value that should equal the end pass.
    for (double q = vDa; c <= colonne - 2 && q <= vA + 1e-9; q = vDa + c * vInc, ++c)
      t.ImpostaCella(c, 0, FormattaNumero(qoTabPrz::CodiceQuantita(), false, q));
    // The loop leaves c on the last column, which takes the end value itself whether or not the
    // steps land on it.
    t.ImpostaCella(c, 0, FormattaNumero(qoTabPrz::CodiceQuantita(), false, vA));
  }
  SegnalaDatiErrati(errore, "");
  return t;
}

// Reads into a local table and replaces t only at the very end, so after a failure the caller
// still has its old contents. An empty path fails without a message.
bool LeggiFileTabellaPrezzi(const std::string& percorso, RecTabellaPrezzi& t) {
  if (TestoVuoto(percorso)) return false;
  TQorTextFile f;
  if (!f.OpenRead(percorso)) {
    ControllaIoLettura("CaricaDa");
    return false;
  }
  RecTabellaPrezzi letta = TabellaPrezziVuota(2);
  std::string riga;
  bool ok = f.ReadLine(riga);
  for (int i = 0; ok && i < 10; ++i) letta.Titolo[static_cast<size_t>(i)] = LeggiCampoLista(riga, i);
  bool marcatore = false;
  // Lines between the titles and the marker are skipped whatever they hold, at most 1001 lines
  // including the marker. Reaching the end of the file first counts as damage.
  for (int i = 0; ok && !marcatore && i < 1001 && f.ReadLine(riga); ++i) marcatore = riga == kFineTitoloTabPrz;
  bool errore = !marcatore;
  std::string sr, sc;
  // Rows come before columns, as ScriviFileTabellaPrezzi writes them; swapping one side alone
  // would turn every saved table around.
  if (!errore && f.ReadLine(sr) && f.ReadLine(sc)) {
    const int righe = LeggiIntero(TogliSpazi(sr), errore), colonne = LeggiIntero(TogliSpazi(sc), errore);
    // A size the window never writes means a damaged file: it would only fill the memory.
    if (errore || righe < 1 || colonne < 1 || righe > kMaxRigheTabPrz || colonne > kMaxColonneTabPrz) {
      errore = true;
    } else {
      // Drops the headings of the empty table too, so the cells come from the file alone.
      letta.Righe = letta.Colonne = 0;
      letta.Celle.clear();
      letta.Dimensiona(colonne, righe);
      for (int r = 0; r < righe; ++r)
        for (int c = 0; c < colonne; ++c) {
          // A file that ends early gives empty cells rather than an error.
          if (!f.ReadLine(riga)) riga.clear();
          letta.ImpostaCella(c, r, TogliControlloESpazi(riga));
        }
    }
  } else {
    errore = true;
  }
  f.Close();
  if (errore) {
    SegnalaDatiErrati(true, percorso);
    return false;
  }
  t = std::move(letta);
  return true;
}

// Writes the titles on one line, twelve blank lines, the marker, rows, columns, then the cells.
// Each step runs only if the one before succeeded, and Commit is reached only when all of them
// did.
bool ScriviFileTabellaPrezzi(const std::string& percorso, const RecTabellaPrezzi& t) {
  if (TestoVuoto(percorso)) return false;
  std::string titolo;
  for (const std::string& v : t.Titolo) titolo += FormattaCampoTesto(v);
  TQorTextFile f;
  bool ok = f.CreateAside(percorso);
  if (ok) ok = f.WriteLine(TogliControlloESpazi(titolo));
  for (int i = 0; ok && i < 12; ++i) ok = f.WriteLine("");
  if (ok) ok = f.WriteLine(kFineTitoloTabPrz) && f.WriteLine(std::to_string(t.Righe)) &&
               f.WriteLine(std::to_string(t.Colonne));
  // One line per cell, row by row: a cell spread over two lines would shift all those after it on
  // reading.
  for (int r = 0; ok && r < t.Righe; ++r)
    for (int c = 0; ok && c < t.Colonne; ++c) ok = f.WriteLine(TogliControlloESpazi(t.Cella(c, r)));
  ok = ok && f.Commit();
  if (!ok) f.Close();
  // Called after success as well as failure, once the file has been committed or closed.
  ControllaIoScrittura("SalvaIn");
  return ok;
}

// Takes the last column whose quantity is not above the one asked, so the quantities must ascend.
// With 0, 10, 20 priced 5, 4, 3, a quantity of 15 passes 10, stops at 20 and returns 4; exactly 10
// also returns 4. Below the first quantity column 1 applies, beyond the last the last column. An
// empty quantity reads as 0 and so counts as reached by any quantity from 0 up.
double CalcolaPrezzoTabella(const RecTabellaPrezzi& t, double quantita) {
  bool errore = false;
  int c = 1;
  while (c < t.Colonne - 1 && qoTabPrz::LeggiCella(t.Cella(c + 1, 0), qoTabPrz::CodiceQuantita(), errore) <= quantita) ++c;
  // In a table with only the heading column, column 1 does not exist and the price is 0.
  const double prezzo = qoTabPrz::LeggiCella(t.Cella(c, 1), qoTabPrz::CodicePrezzo(), errore);
  SegnalaDatiErrati(errore, "");
  return prezzo;
}

// ---------------------------------------------------------------------------------------------
// The window


namespace qoTabPrz {

using F = TFormTabPrz;
constexpr DatiFinestra kFinestra{.Nome = "FormTabPrz", .Caption = "Tabella Prezzi x Quantità", .Larghezza = 720,
                                 .Altezza = 420, .Posizione = poScreenCenter};
// The bar's buttons one standard step apart, as in the program's other bars.
constexpr int Passo(int i) { return 8 + i * 86; }
// Quantity boxes are tidied by EditQtaExit and increment boxes by EditIncExit, because the two use
// different number codes. Chiudi has no handler here; the constructor passes it to the frame as
// the cancel button.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Panel_Alto>().Allinea(alTop, 64),
    Ctrl<&F::Label_N>("N.", 8, 12, 20, 13),
    Ctrl<&F::SpinEdit1>(nullptr, 30, 8, 90, 22).Con([](TSpinEdit& s) {
      s.MinValue = 1;
      s.MaxValue = 99999999;
    }),
    Ctrl<&F::Button_Carica>("Carica", 126, 7, 75, 25).Clic<&F::Button_CaricaClick>(),
    Ctrl<&F::Button_Modifica>("Modifica", 210, 7, 75, 25).Clic<&F::Button_ModificaClick>(),
    Ctrl<&F::Label_Annot>("Annotazioni", 8, 42, 70, 13),
    Ctrl<&F::Edit_Annot>(nullptr, 80, 38, 590, 22),
    Ctrl<&F::BitBtn5>("...", 676, 37, 30, 24)
        .Suggerisce("Riporta la descrizione dell’articolo nelle Annotazioni")
        .Clic<&F::BitBtn5Click>(),

    // Tall enough for the two lines of the sizes page.
    Ctrl<&F::PageControl1>().Allinea(alTop, 82),
    Ctrl<&F::Label_Lar>("Larghezza da / a / incremento", 8, 10, 170, 13),
    Ctrl<&F::Edit_LarDa>(nullptr, 180, 6, 70, 22).Al<&TWinControl::OnExit, &F::EditQtaExit>(),
    Ctrl<&F::Edit_LarA>(nullptr, 256, 6, 70, 22).Al<&TWinControl::OnExit, &F::EditQtaExit>(),
    Ctrl<&F::Edit_LarInc>(nullptr, 332, 6, 70, 22).Al<&TWinControl::OnExit, &F::EditIncExit>(),
    Ctrl<&F::Label_Alt>("Altezza da / a / incremento", 8, 34, 170, 13),
    Ctrl<&F::Edit_AltDa>(nullptr, 180, 30, 70, 22).Al<&TWinControl::OnExit, &F::EditQtaExit>(),
    Ctrl<&F::Edit_AltA>(nullptr, 256, 30, 70, 22).Al<&TWinControl::OnExit, &F::EditQtaExit>(),
    Ctrl<&F::Edit_AltInc>(nullptr, 332, 30, 70, 22).Al<&TWinControl::OnExit, &F::EditIncExit>(),
    Ctrl<&F::Label_QtaDa>("da", 8, 14, 20, 13),
    Ctrl<&F::Edit_QtaDa>(nullptr, 30, 10, 80, 22).Al<&TWinControl::OnExit, &F::EditQtaExit>(),
    Ctrl<&F::Label_QtaA>("a", 120, 14, 12, 13),
    Ctrl<&F::Edit_QtaA>(nullptr, 134, 10, 80, 22).Al<&TWinControl::OnExit, &F::EditQtaExit>(),
    Ctrl<&F::Label_QtaInc>("incremento", 224, 14, 64, 13),
    Ctrl<&F::Edit_QtaInc>(nullptr, 290, 10, 80, 22).Al<&TWinControl::OnExit, &F::EditIncExit>(),
    Ctrl<&F::Button_CreaQta>("Crea", 384, 8, 75, 25).Clic<&F::Button_CreaQtaClick>(),
    Ctrl<&F::Label_Col>("N. colonne", 8, 14, 60, 13),
    Ctrl<&F::SpinEdit_Col>(nullptr, 70, 10, 70, 22).Con([](TSpinEdit& s) {
      s.MinValue = 1;
      // One less than the limit, since the heading column is added to this value when a table is
      // created or resized.
      s.MaxValue = kMaxColonneTabPrz - 1;
    }),
    Ctrl<&F::Label_Righe>("N. righe", 150, 14, 50, 13),
    Ctrl<&F::SpinEdit_Righe>(nullptr, 202, 10, 60, 22),
    Ctrl<&F::Button_CreaVuota>("Crea", 272, 8, 75, 25)
        .Suggerisce("Crea la tabella in base al numero di colonne che è stato impostato")
        .Clic<&F::Button_CreaVuotaClick>(),
    Ctrl<&F::Button_Ridimensiona>("Ridimensiona", 352, 8, 90, 25).Clic<&F::Button_RidimensionaClick>(),
    Ctrl<&F::CheckBox_ModManuale>("Modifica Manuale", 456, 12, 130, 17).Clic<&F::CheckBox_ModQtaClick>(),

    Ctrl<&F::CheckBox_ModQta>("Consenti la modifica delle Quantità")
        .Allinea(alTop, 22)
        .Suggerisce("Consente la modifica delle quantità contenute sulla prima riga")
        .Clic<&F::CheckBox_ModQtaClick>(),
    Ctrl<&F::JvSg_TabPrz>()
        .Allinea(alClient)
        .Con([](TStringGrid& g) {
          g.ColCount = 2;
          g.RowCount = 2;
        })
        .Al<&TWinControl::OnKeyDown, &F::JvSg_TabPrzKeyDown>(),

    Ctrl<&F::Button_Seleziona>("Seleziona", Passo(0), 8, kLarghezzaBottone, kAltezzaBottone)
        .Clic<&F::Button_SelezionaClick>(),
    Ctrl<&F::Button_Salva>("Salva", Passo(1), 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::Button_SalvaClick>(),
    Ctrl<&F::Button_Copia>("Copia", Passo(2), 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::Button_CopiaClick>(),
    Ctrl<&F::Button_Incolla>("Incolla", Passo(3), 8, kLarghezzaBottone, kAltezzaBottone)
        .Clic<&F::Button_IncollaClick>(),
    Ctrl<&F::Button_Azzera>("Azzera", Passo(4), 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::Button_AzzeraClick>(),
    Ctrl<&F::Button_CancTab>("Canc.Tab.", Passo(5), 8, kLarghezzaBottone, kAltezzaBottone)
        .Clic<&F::Button_CancTabClick>(),
    Ctrl<&F::Button_Stampa>("Stampa", Passo(6), 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::Button_StampaClick>(),
    Ctrl<&F::Button_Chiudi>("Chiudi", Passo(7), 8, kLarghezzaBottone, kAltezzaBottone),
};

}  // namespace qoTabPrz

TFormTabPrz::TFormTabPrz() : TForm("TFormTabPrz") {
  Cornice.Collega(*this, Panel1, JvGradient1, {.Annulla = &Button_Chiudi}, PostoCornice::Conservato);
  // The widths are worked out again at showing time, because ApriTabellaPrezzi loads the table
  // before the window is visible.
  Cornice.OnShow = Evento(this, &TFormTabPrz::FormShow);
  DisponiFinestra(*this, qoTabPrz::kFinestra, qoTabPrz::kControlli);

  // Hints and captions: a first text, the noun and a last text.
  const std::string nome = "Tabella";
  Button_Carica.Hint = "Consente di caricare la " + nome + " N. ...";
  Button_Seleziona.Hint = "Seleziona la " + nome + " N. ...";
  Button_Salva.Hint = "Salva la " + nome;
  Button_Modifica.Hint = "Consente la modifica dei dati in " + nome;
  Button_Copia.Hint = "Copia la " + nome + " negli appunti";
  Button_Incolla.Hint = "Incolla la " + nome + " dagli appunti";
  Button_Azzera.Hint = "Cancella tutti i prezzi in " + nome;
  Button_CancTab.Hint = "Cancella l’intera " + nome + " dall’archivio";
  Button_Ridimensiona.Hint = "Ridimensiona la " + nome + " con il nuovo numero di righe e di colonne impostate";
  TabSheet2_Mis.Caption = "Crea " + nome + " con le Misure";
  TabSheet3_Qta.Caption = "Crea " + nome + " con le Quantità";
  TabSheet4.Caption = "Crea " + nome + " Vuota";
}

// Takes what is on screen, unsaved edits included, as the table to save, copy or resize.
RecTabellaPrezzi TFormTabPrz::TabellaGriglia() const {
  RecTabellaPrezzi t;
  t.Righe = t.Colonne = 0;
  t.Celle.clear();
  t.Dimensiona(JvSg_TabPrz.ColCount, JvSg_TabPrz.RowCount);
  for (int r = 0; r < t.Righe; ++r)
    for (int c = 0; c < t.Colonne; ++c) t.ImpostaCella(c, r, JvSg_TabPrz.Cells(c, r));
  // The order of the boxes decides which title field each text goes to. The same list stands in
  // the loading and pasting methods; a change in one alone would put texts in the wrong boxes when
  // a file is read back.
  const TEdit* box[10] = {&Edit_Annot, &Edit_LarDa, &Edit_LarA, &Edit_LarInc, &Edit_AltDa,
                          &Edit_AltA,  &Edit_AltInc, &Edit_QtaDa, &Edit_QtaA, &Edit_QtaInc};
  for (size_t i = 0; i < 10; ++i) t.Titolo[i] = box[i]->Text;
  return t;
}

// Fills only the grid and the two size boxes. The ten title boxes are left to the callers, which
// is why creating a new table keeps the annotation already typed.
void TFormTabPrz::MostraTabella(const RecTabellaPrezzi& t) {
  JvSg_TabPrz.ColCount = t.Colonne;
  JvSg_TabPrz.RowCount = t.Righe;
  for (int r = 0; r < t.Righe; ++r)
    for (int c = 0; c < t.Colonne; ++c) JvSg_TabPrz.Cells(c, r) = t.Cella(c, r);
  // The heading column is not counted: a table of 12 columns shows 11.
  SpinEdit_Col.Value = std::max(1, t.Colonne - 1);
  SpinEdit_Righe.Value = t.Righe;
  // Fixed rows and columns depend on the counts set above, so this comes after them.
  ImpostaRigheFisse();
  ImpostaLarghezze();
}

// Returns true only when the file was read. An empty path shows a bare two-column table and leaves
// the title boxes alone; an unreadable file fills them from the default quantity table.
bool TFormTabPrz::CaricaTabellaPrezzi(const std::string& file) {
  RecTabellaPrezzi t = TabellaPrezziVuota(2);
  // Shows in no box on either path that ends well or badly at the file: a successful read replaces
  // the whole record, and the default table gets its own copy of the description.
  t.Titolo[0] = TabPrz.DescrizioneTabella;
  if (TestoVuoto(file)) {
    MostraTabella(t);
    return false;
  }
  if (!LeggiFileTabellaPrezzi(file, t)) {
    // No file: the default table of the quantities page, without prices.
    RecTabellaPrezzi d = CreaTabellaQuantita(qoTabPrz::kTitoliPredefiniti[7], qoTabPrz::kTitoliPredefiniti[8], qoTabPrz::kTitoliPredefiniti[9]);
    d.Titolo[0] = TabPrz.DescrizioneTabella;
    t = d;
    TEdit* box[10] = {&Edit_Annot, &Edit_LarDa, &Edit_LarA, &Edit_LarInc, &Edit_AltDa,
                      &Edit_AltA,  &Edit_AltInc, &Edit_QtaDa, &Edit_QtaA, &Edit_QtaInc};
    for (size_t i = 0; i < 10; ++i) box[i]->Text = t.Titolo[i];
    MostraTabella(t);
    return false;
  }
  // Takes the number from SpinEdit1, not from the path, so the box must already hold the number of
  // the file being loaded.
  TabPrz.UltimaTabellaPrezzi = SpinEdit1.Value;
  TEdit* box[10] = {&Edit_Annot, &Edit_LarDa, &Edit_LarA, &Edit_LarInc, &Edit_AltDa,
                    &Edit_AltA,  &Edit_AltInc, &Edit_QtaDa, &Edit_QtaA, &Edit_QtaInc};
  for (size_t i = 0; i < 10; ++i) box[i]->Text = t.Titolo[i];
  MostraTabella(t);
  return true;
}

bool TFormTabPrz::SalvaTabellaPrezzi(const std::string& file) {
  if (TestoVuoto(file)) return false;
  // Saves the table as shown in the grid, and tells the user only when the writing itself fails.
  if (ScriviFileTabellaPrezzi(file, TabellaGriglia())) return true;
  MostraErrore("Impossibile salvare la tabella prezzi nel file \"" + file + "\"");
  return false;
}

// Fixed cells cannot be edited, so the quantity row is released only in edit mode with one of the
// two boxes ticked. A grid needs at least one cell that is not fixed, hence no fixed column with
// one column and no fixed row with one row.
void TFormTabPrz::ImpostaRigheFisse() {
  JvSg_TabPrz.FixedCols = JvSg_TabPrz.ColCount > 1 ? 1 : 0;
  const bool quantita = TabPrz.ModificaOk && (CheckBox_ModQta.Checked || CheckBox_ModManuale.Checked);
  JvSg_TabPrz.FixedRows = quantita || JvSg_TabPrz.RowCount < 2 ? 0 : 1;
}

void TFormTabPrz::ImpostaLarghezze() {
  const int n = std::max(1, static_cast<int>(JvSg_TabPrz.ColCount));
  // Shares the width out after one pixel per column and two more, but never below 60. With 700
  // pixels, 5 columns get 693 / 5 = 138 each, while 12 would get 57 and are raised to 60, wider
  // than the grid.
  const int w = std::max(60, (JvSg_TabPrz.ClientWidth() - n - 2) / n);
  for (int c = 0; c < n; ++c) JvSg_TabPrz.ColWidths(c) = w;
}

void TFormTabPrz::ImpostaModifica(bool modifica) {
  // Set before ImpostaRigheFisse at the end, which reads it to decide whether the quantity row is
  // fixed.
  TabPrz.ModificaOk = modifica;
  if (modifica)
    JvSg_TabPrz.Options = JvSg_TabPrz.Options | goEditing;
  else
    JvSg_TabPrz.Options = JvSg_TabPrz.Options & ~goEditing;
  PageControl1.Visible = modifica;
  for (TControl* c : std::initializer_list<TControl*>{&Button_Azzera, &Button_Copia, &Button_Incolla, &Button_Salva,
                                                      &Button_CancTab, &CheckBox_ModQta})
    c->Visible = modifica;
  Edit_Annot.ReadOnly = !modifica;
  // The button that copies the description into the annotation is offered only when the
  // single-table parameter is set.
  BitBtn5.Visible = modifica && ParametriSys.TabellaPrezziUnicaOk;
  Button_Modifica.Visible = !modifica;
  ImpostaRigheFisse();
}

void TFormTabPrz::FormShow(TObject*) {
  ImpostaLarghezze();
}

// Replaces the grid at once, without asking about unsaved edits.
void TFormTabPrz::Button_CaricaClick(TObject*) { CaricaTabellaPrezzi(PercorsoTabellaPrezzi(SpinEdit1.Value)); }

void TFormTabPrz::Button_SelezionaClick(TObject*) {
  // Numbers above 999999 would all land on table 999999 and overwrite it.
  if (SpinEdit1.Value > 999999) {
    MostraErrore("Il numero della tabella non può superare 999999");
    return;
  }
  // Only marks the choice and closes; ApriTabellaPrezzi does the saving afterwards.
  TabPrz.SelezionaOk = true;
  ModalResult = mrOk;
}

void TFormTabPrz::Button_SalvaClick(TObject*) {
  if (!SalvaTabellaPrezzi(PercorsoTabellaPrezzi(SpinEdit1.Value))) return;
  // With the single-table parameter a successful save also closes the window. SelezionaOk stays
  // false, so the opener still returns 0.
  if (ParametriSys.TabellaPrezziUnicaOk) ModalResult = mrOk;
}

void TFormTabPrz::Button_ModificaClick(TObject*) { ImpostaModifica(true); }

void TFormTabPrz::Button_CreaQtaClick(TObject*) {
  // The prices in the grid are lost, since the new table has only quantities.
  RecTabellaPrezzi t = CreaTabellaQuantita(Edit_QtaDa.Text, Edit_QtaA.Text, Edit_QtaInc.Text);
  MostraTabella(t);
}

void TFormTabPrz::Button_CreaVuotaClick(TObject*) {
  MostraTabella(TabellaPrezziVuota(SpinEdit_Col.Value + 1));
}

void TFormTabPrz::Button_RidimensionaClick(TObject*) {
  RecTabellaPrezzi t = TabellaGriglia();
  // Starts from the grid, so prices in the columns that remain are kept. The row count is always
  // 2; the rows box is hidden when the window opens.
  t.Dimensiona(SpinEdit_Col.Value + 1, 2);
  MostraTabella(t);
}

void TFormTabPrz::CheckBox_ModQtaClick(TObject*) { ImpostaRigheFisse(); }

void TFormTabPrz::Button_AzzeraClick(TObject*) {
  // Starts at row 1 and column 1 to spare the quantities and headings. The stored file is
  // unchanged until the table is saved.
  for (int r = 1; r < JvSg_TabPrz.RowCount; ++r)
    for (int c = 1; c < JvSg_TabPrz.ColCount; ++c) JvSg_TabPrz.Cells(c, r) = "";
}

void TFormTabPrz::Button_CopiaClick(TObject*) {
  // The exchange folder may not exist yet, and the file could not be created without it.
  ForceDirectories(EstraiCartella(PercorsoAppuntiTabellaPrezzi()));
  SalvaTabellaPrezzi(PercorsoAppuntiTabellaPrezzi());
}

void TFormTabPrz::Button_IncollaClick(TObject*) {
  RecTabellaPrezzi t;
  // A failed read leaves grid and boxes as they were. A pasted table is only on screen until it is
  // saved.
  if (!LeggiFileTabellaPrezzi(PercorsoAppuntiTabellaPrezzi(), t)) return;
  TEdit* box[10] = {&Edit_Annot, &Edit_LarDa, &Edit_LarA, &Edit_LarInc, &Edit_AltDa,
                    &Edit_AltA,  &Edit_AltInc, &Edit_QtaDa, &Edit_QtaA, &Edit_QtaInc};
  for (size_t i = 0; i < 10; ++i) box[i]->Text = t.Titolo[i];
  MostraTabella(t);
}

void TFormTabPrz::Button_CancTabClick(TObject*) {
  if (!ChiediSiNo("Confermi la cancellazione della Tabella dall’archivio")) return;
  const std::string f = PercorsoTabellaPrezzi(SpinEdit1.Value);
  // A table never saved has no file, and then the window simply closes. As SelezionaOk is not set,
  // the opener returns 0.
  if (FileExists(f)) DeleteFile(f);
  ModalResult = mrOk;
}

void TFormTabPrz::Button_StampaClick(TObject*) {
  CopiaGrigliaAnteprima(JvSg_TabPrz);
  // The print title uses the window caption, which includes the article description when one was
  // passed.
  StampaDatiGriglia(JvSg_TabPrz, 43, 0, JvSg_TabPrz.ColCount - 1, 0, -1, -1, {}, TabPrz.ColonneStampa,
                    FormattaDataStampa() + std::string(Caption), "");
}

void TFormTabPrz::BitBtn5Click(TObject*) { Edit_Annot.Text = TabPrz.DescrizioneTabella; }

void TFormTabPrz::EditQtaExit(TObject* Sender) {
  // One handler serves several boxes, so the box to rewrite is taken from Sender.
  auto* e = dynamic_cast<TEdit*>(Sender);
  if (e) e->Text = RiformattaNumero(e->Text, qoTabPrz::CodiceQuantita(), true);
}

void TFormTabPrz::EditIncExit(TObject* Sender) {
  auto* e = dynamic_cast<TEdit*>(Sender);
  if (e) e->Text = RiformattaNumero(e->Text, qoTabPrz::kCodiceIncremento, true);
}

// Enter and Tab both check the cell being left. Tab keeps its key for the grid, while Enter is
// consumed and moves to the next cell here.
void TFormTabPrz::JvSg_TabPrzKeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key != VK_RETURN && Key != VK_TAB) return;
  const int r = JvSg_TabPrz.Row, c = JvSg_TabPrz.Col;
  if (r == 0 && c == 0) {
    JvSg_TabPrz.Cells(0, 0) = "Quantità";
    if (JvSg_TabPrz.RowCount > 1) JvSg_TabPrz.Cells(0, 1) = "Prezzo";
  } else {
    // A "+" repeats the cell above. Row 1 is excluded because the row above it holds quantities,
    // not prices.
    if (r >= 2 && JvSg_TabPrz.Cells(c, r) == "+")
      JvSg_TabPrz.Cells(c, r) = std::string(JvSg_TabPrz.Cells(c, r - 1));
    else
      JvSg_TabPrz.Cells(c, r) = TogliControlloESpazi(JvSg_TabPrz.Cells(c, r));
    const std::string v = JvSg_TabPrz.Cells(c, r);
    // Row 0 and column 0 use the quantity format, the other cells the price format; an empty cell
    // is left empty.
    if (!TestoVuoto(v))
      JvSg_TabPrz.Cells(c, r) = ControllaNumero(v, r > 0 && c > 0 ? qoTabPrz::CodicePrezzo() : qoTabPrz::CodiceQuantita());
  }
  if (Key != VK_RETURN) return;
  // Clearing the key keeps the grid from acting on Enter as well.
  Key = 0;
  if (c + 1 < JvSg_TabPrz.ColCount)
    JvSg_TabPrz.Col = c + 1;
  else if (r + 1 < JvSg_TabPrz.RowCount) {
    // At the end of a row the cursor goes to the first cell that is not fixed in the next row; in
    // the last cell of the table it stays put.
    JvSg_TabPrz.Col = JvSg_TabPrz.FixedCols;
    JvSg_TabPrz.Row = r + 1;
  }
}

// The meaning of the result depends on Modo: a price with 2, otherwise the number of the chosen
// table, or 0 when none was chosen.
double ApriTabellaPrezzi(int NumeroTabella, const std::string& Descrizione, int Modo, double Quantita, double) {
  TabPrz.DescrizioneTabella = Descrizione;
  TabPrz.ModificaOk = false;
  TabPrz.SelezionaOk = false;
  TabPrz.TabellaTrovataOk = NumeroTabella > 0;
  if (Modo == 2) {
    if (NumeroTabella <= 0) return 0;
    // No readable file means no table: the caller keeps the list price.
    RecTabellaPrezzi t;
    if (!LeggiFileTabellaPrezzi(PercorsoTabellaPrezzi(NumeroTabella), t)) {
      TabPrz.TabellaTrovataOk = false;
      return 0;
    }
    return CalcolaPrezzoTabella(t, Quantita);
  }
  TFormTabPrz f;
  // A number of 0 or less opens table 1, so the window has a valid number to load.
  f.SpinEdit1.Value = std::clamp(NumeroTabella, 1, 99999999);
  const bool unica = ParametriSys.TabellaPrezziUnicaOk;
  f.TabSheet2_Mis.TabVisible = false;
  f.SpinEdit_Righe.Visible = f.Label_Righe.Visible = false;
  // Choosing a table is offered only with Modo 1 and when several tables are in use.
  f.Button_Seleziona.Visible = Modo == 1 && !unica;
  f.Label_N.Visible = f.SpinEdit1.Visible = f.Button_Carica.Visible = !unica;
  if (!TestoVuoto(Descrizione)) f.Caption = "Tabella Prezzi x Quantità dell'articolo : " + Descrizione;
  f.PageControl1.ActivePage = &f.TabSheet3_Qta;
  f.CaricaTabellaPrezzi(PercorsoTabellaPrezzi(f.SpinEdit1.Value));
  // Called after loading, so the window opens read-only until Modifica is pressed.
  f.ImpostaModifica(false);
  f.ShowModal();
  // Saving and deleting can also close with mrOk, so the flag, not the modal result, shows that
  // Seleziona was pressed.
  if (!TabPrz.SelezionaOk) return 0;
  const int n = std::clamp<int>(f.SpinEdit1.Value, 1, 999999);
  // Selecting also writes the table shown, so choosing a number without a file creates it. If that
  // fails, 0 is returned and no number without a saved table reaches the caller.
  if (!f.SalvaTabellaPrezzi(PercorsoTabellaPrezzi(n))) return 0;
  return n;
}
