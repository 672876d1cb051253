/*
 * Edits the personal price list of one customer, or of several in turn, in a grid of code,
 * description, price, discount and date. The entry point locks a customer's list, loads it into a
 * shared linked list, fills the grid from it and shows the window modally. On OK the grid is
 * turned back into the linked list and saved before the lock is released. While the window is open
 * the grid alone holds the edits: search, sorting, file copy and paste and the key handler all
 * work on its cells. A row counts by its code, and the last coded row bounds saving, sorting,
 * printing and copying. Listing which customers have a list, for printing, is a separate path that
 * does not use the window.
 */
#include "masterdata/qoLiPers.h"

#include <algorithm>
#include <set>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoServAnag.h"
#include "archive/qoServMag.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglLiPe.h"
#include "archive/qoglTot.h"
#include "common/HelpHtml.h"
#include "common/qoAntSt.h"
#include "common/qoCalcol.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoNonDisp.h"
#include "common/qoScNfil.h"
#include "common/qoServStampa.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "common/qsLegStr.h"
#include "masterdata/qoCatImg.h"
#include "masterdata/qoLiPersForm.h"
#include "masterdata/qoListSc.h"
#include "masterdata/qoRicer.h"
#include "masterdata/qoinseriOp.h"
#include "platform/gfx/Canvas.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"

namespace qoLiPers {
namespace {

constexpr int kStampaLiPers = 31;
// Blank rows kept below a loaded list for new entries. A list of 12 lines asks for 12 + 300 + 1 =
// 313 grid rows, the last 1 being the heading.
constexpr int kRigheLibereLiPers = 300;
constexpr int kAreaMagazzinoLiPers = 12;
const char* const kTitoloRicercaLiPers = "Il listino personalizzato del Cliente ...";

// Gives an empty text for a null item, an archive that is not loaded or a field the archive lacks,
// so callers can pass the result of a failed lookup straight in and get blanks.
std::string CampoLiPers(const ELEM* articolo, int def) {
  if (!articolo || !ArchArticoli || !EsisteCampoDef(ArchArticoli, def)) return "";
  std::string s;
  LeggiCampoDefElemento(ArchArticoli, articolo, def, s);
  return TogliSpazi(s);
}

// Hands back a reference, not a copy: code that goes on to change the same cell takes its own copy
// of the text first, as the key handler does.
const std::string& CellaLiPers(const TStringGrid& g, int c, int r) { return g.Cells(c, r); }

// Must follow any growth of RowCount or shift of rows, since the number is plain text in the cell
// and does not follow the row's position by itself.
void RinumeraLiPers(TStringGrid& g) {
  for (int r = 1; r < g.RowCount; ++r) g.Cells(lpNumero, r) = std::to_string(r);
}

// Starts at the code column so that the row number stays.
void SvuotaRigaLiPers(TStringGrid& g, int r) {
  for (int c = lpCodice; c < kColonneLiPers; ++c) g.Cells(c, r) = "";
}

// A cell of a ".Lac" line: trimmed and without control characters.
std::string PulisciCellaLac(const std::string& s) { return TogliControlloESpazi(s); }

}  // namespace
}  // namespace qoLiPers


// Searches from the bottom, so gaps between coded rows do not matter. Returns 0 when no row has a
// code, which makes the callers' loops from 1 to the result run zero times. Rows below it holding
// just a description or a price are not counted.
int UltimaRigaCodiceLiPers(const TStringGrid& griglia) {
  for (int r = griglia.RowCount - 1; r >= 1; --r)
    if (!TestoVuoto(griglia.Cells(lpCodice, r))) return r;
  return 0;
}

// Field 21 of the customer holds the list number as text. Missing or unreadable values give 0,
// which PrezzoProposto treats as list 1.
int LeggiListinoCliente(const RecArchivio* archivio, const ELEM* cliente) {
  if (!archivio || !cliente || !EsisteCampoDef(archivio, 21)) return 0;
  std::string s;
  LeggiCampoDefElemento(archivio, cliente, 21, s);
  bool errore = false;
  const int n = LeggiIntero(TogliSpazi(s), errore);
  return errore ? 0 : n;
}

// Writes one cell to a line, in column order from the code on, skipping rows without a code. The
// first failure clears ok, which ends both loops and skips Commit, so a partly written list is not
// committed.
bool ScriviFileLac(const TStringGrid& griglia, const std::string& percorso) {
  TQorTextFile f;
  bool ok = f.CreateAside(percorso);
  for (int r = 1, u = UltimaRigaCodiceLiPers(griglia); ok && r <= u; ++r) {
    if (TestoVuoto(griglia.Cells(lpCodice, r))) continue;
    // Blank cells are written too, as empty lines: the reader finds columns purely by counting
    // lines. For the same reason a line break left inside a cell would shift all that follows,
    // hence the cleaning.
    for (int c = lpCodice; c < kColonneLiPers && ok; ++c) ok = f.WriteLine(qoLiPers::PulisciCellaLac(griglia.Cells(c, r)));
  }
  ok = ok && f.Commit();
  if (!ok) MostraErrore("Impossibile scrivere il file " + percorso);
  return ok;
}

// Appends the file's items below the last coded row, leaving the coded rows as they are. Rows
// already read stay in the grid if a read error comes later; the error is shown and false
// returned.
bool LeggiFileLac(TStringGrid& griglia, const std::string& percorso) {
  TQorTextFile f;
  if (!FileExists(percorso) || !f.OpenRead(percorso)) {
    MostraErrore("Impossibile leggere il file " + percorso);
    return false;
  }
  int r = UltimaRigaCodiceLiPers(griglia) + 1;
  std::string riga;
  int c = lpCodice;
  while (f.ReadLine(riga)) {
    // Room is checked at the start of an item, not for every line. With 301 rows and r = 202 there
    // are 99 left, so the grid grows to 503 and the new rows get their numbers.
    if (c == lpCodice && griglia.RowCount - r < 100) {
      griglia.RowCount = r + 301;
      qoLiPers::RinumeraLiPers(griglia);
    }
    griglia.Cells(c, r) = qoLiPers::PulisciCellaLac(riga);
    // After the last column the next line is the code of the following item, so the position in
    // the file alone decides the cell.
    if (++c == kColonneLiPers) c = lpCodice, ++r;
  }
  // ReadLine ends the loop both at the end of the file and on an error; the error code tells them
  // apart and is taken before the file is closed.
  const bool letto = f.LastError() == 0;
  f.Close();
  if (!letto) MostraErrore("Impossibile leggere il file " + percorso);
  return letto;
}

// ---------------------------------------------------------------------------------------------
// The window

namespace qoLiPers {

using F = TFormLiPers;
constexpr DatiFinestra kFinestra{.Nome = "FormLiPers", .Caption = "Listini Personali", .Larghezza = 900,
                                 .Altezza = 560, .Posizione = poScreenCenter};
// Each entry ties a member of the window to its caption, hint, place and handlers. The table is a
// compile-time constant that knows no window; the constructor applies it to the one being built.
constexpr RigaFinestra<F> kComandi[] = {
    Ctrl<&F::ToolBar1>().Allinea(alTop, 40).Con([](TToolBar& t) {
      t.ShowCaptions = true;
      t.ButtonWidth = 72;
      t.ButtonHeight = 36;
    }),
    Ctrl<&F::ToolButton_Stampa>("Stampa").Suggerisce("Stampa il listino").Clic<&F::StampaClick>(),
    Ctrl<&F::ToolButton_Ricerca>("Ricerca").Suggerisce("Ricerca gli articoli da inserire").Clic<&F::RicercaClick>(),
    Ctrl<&F::ToolButton_CopiaSu>("Copia su")
        .Suggerisce("Copia gli articoli del dettaglio su file")
        .Clic<&F::CopiaSuClick>(),
    Ctrl<&F::ToolButton_IncollaDa>("Incolla da")
        .Suggerisce("Legge da file gli articoli e l'incolla nel dettaglio")
        .Clic<&F::IncollaDaClick>(),
    Ctrl<&F::ToolButton_Cancella>("Cancella").Suggerisce("Cancella i dati sulla riga attiva").Clic<&F::CancellaClick>(),
    Ctrl<&F::ToolButton_Azzera>("Azzera").Suggerisce("Cancella tutte le righe").Clic<&F::AzzeraClick>(),
    Ctrl<&F::ToolButton_InsRiga>("Ins.riga")
        .Suggerisce("Inserisce una riga vuota nella posizione dove è il cursore")
        .Clic<&F::InsRigaClick>(),
    Ctrl<&F::ToolButton_Analisi>("Analisi").Suggerisce("Analisi della prima nota magazzino").Clic<&F::AnalisiClick>(),
    Ctrl<&F::ToolButton_Calcolatrice>("Calcolatr.").Suggerisce("Calcolatrice").Clic<&F::CalcolatriceClick>(),
    Ctrl<&F::ToolButton_Foto>(" Foto ").Suggerisce("Foto dell'articolo").Clic<&F::FotoClick>(),
    Ctrl<&F::ToolButton_Listino>("Listino aplicato")
        .Suggerisce("Sceglie il listino proposto per gli articoli inseriti")
        .Con([](TToolButton& b) { b.Width = 104; })
        .Clic<&F::ListinoApplicatoClick>(),
    // The bar's buttons keep to its right edge (ImpostaLarghezze).
    Ctrl<&F::Panel_Basso>().Allinea(alBottom, 40).Con([](TPanel& p) { p.BevelOuter = bvNone; }),
    Ctrl<&F::BitBtn_OK>("   OK   ").Con([](TBitBtn& b) { b.Kind = bkOK; }).Clic<&F::BitBtn_OKClick>(),
    Ctrl<&F::BitBtn_Annulla>("Annulla")
        .Con([](TBitBtn& b) {
          b.Kind = bkCancel;
          b.Cancel = true;
        })
        .Clic<&F::BitBtn_AnnullaClick>(),
    Ctrl<&F::Panel_Articolo>().Allinea(alRight, 220),
    Ctrl<&F::Button_VisArticolo>("Visualizza articolo", 8, 8 + TFormLiPers::kVociPannello * 22 + 6, 204, 25)
        .Clic<&F::VisualizzaArticoloClick>(),
    Ctrl<&F::StringGrid1>()
        .Allinea(alClient)
        .Con([](TStringGrid& g) {
          g.ColCount = kColonneLiPers;
          g.RowCount = kRigheLibereLiPers + 1;
          g.FixedCols = 1;
          g.FixedRows = 1;
          // StringGrid1DrawCell paints all cells, headings included, so the grid's own drawing is
          // off.
          g.DefaultDrawing = false;
          // goTabs matters to StringGrid1KeyDown, which checks the cell on Tab but leaves the
          // movement to the grid.
          g.Options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing | goEditing | goTabs;
        })
        .Al<&TWinControl::OnKeyDown, &F::StringGrid1KeyDown>()
        .Al<&TStringGrid::OnSelectCell, &F::StringGrid1SelectCell>()
        .Al<&TControl::OnDblClick, &F::StringGrid1DblClick>()
        .Al<&TStringGrid::OnDrawCell, &F::StringGrid1DrawCell>(),
};
// The item panel's captions and values, one pair to a line.
constexpr const char* kEtichette[TFormLiPers::kVociPannello] = {
    "Prezzo 1", "Prezzo 2", "Prezzo 3", "Prezzo 4",    "Prezzo 5", "Listino",  "Medio",     "C. Ultimo",
    "C. Penult.", "C. Terzult.", "C. Medio", "C. Attuale", "U.Misura", "Fornitori:", "Date costi"};
template <size_t I>
constexpr std::array<RigaFinestra<F>, 2> Voce() {
  return {Ctrl<Elemento<&F::Etichette, I>{}>(kEtichette[I], 8, 8 + I * 22, 76, 16),
          Ctrl<Elemento<&F::Valori, I>{}>(nullptr, 88, 8 + I * 22, 124, 16)};
}
// Expands Voce for each index of the sequence, so the panel grows with kVociPannello; kEtichette
// must be kept in the same order as the vp... indexes used by AggiornaPannello.
template <size_t... I>
constexpr auto Voci(std::index_sequence<I...>) {
  return UnisciRighe<F>(Voce<I>()...);
}
constexpr auto kControlli =
    UnisciRighe<F>(std::to_array(kComandi), Voci(std::make_index_sequence<TFormLiPers::kVociPannello>()));

}  // namespace qoLiPers

// Builds the menus by hand and the other controls from the table. Menu items call the same
// handlers as the buttons, so a command behaves alike from either place.
TFormLiPers::TFormLiPers() : TForm("TFormLiPers") {
  Menu = &MainMenu1;
  HelpFile = "magazzino\\listino_personalizzato.html";

  // A shortcut of 0 means none. The returned item is kept in a member, which lets AggiornaPannello
  // enable or disable it later.
  auto voce = [](TMenuItem* padre, const char* testo, TNotifyEvent click, TShortCut sc = 0) {
    TMenuItem* m = padre->Add(testo, std::move(click));
    m->ShortCut = sc;
    return m;
  };
  File1 = MainMenu1.Items.Add("&File");
  SalvaEsci1 = voce(File1, "Salva ed esci", Evento(this, &TFormLiPers::BitBtn_OKClick));
  Stampa1 = voce(File1, "Stampa", Evento(this, &TFormLiPers::StampaClick));
  File1->AddSeparator();
  CopiaSu1 = voce(File1, "Copia su", Evento(this, &TFormLiPers::CopiaSuClick));
  IncollaDa1 = voce(File1, "Incolla da", Evento(this, &TFormLiPers::IncollaDaClick));
  File1->AddSeparator();
  Esci1 = voce(File1, "Esci", Evento(this, &TFormLiPers::BitBtn_AnnullaClick));
  Modifica1 = MainMenu1.Items.Add("&Modifica");
  Ricerca1 = voce(Modifica1, "Ricerca", Evento(this, &TFormLiPers::RicercaClick));
  Cancella1 = voce(Modifica1, "Cancella", Evento(this, &TFormLiPers::CancellaClick));
  Azzera1 = voce(Modifica1, "Azzera", Evento(this, &TFormLiPers::AzzeraClick));
  InsRiga1 = voce(Modifica1, "Ins.riga", Evento(this, &TFormLiPers::InsRigaClick));
  Modifica1->AddSeparator();
  // The last coded row is worked out when the command is chosen, not here, so the search covers
  // rows added in the meantime.
  Trova1 = voce(Modifica1, "Trova", [this](TObject*) { CercaFraseGriglia(true, StringGrid1, 1, UltimaRigaCodiceLiPers(StringGrid1)); },
                ShortCut('F', scCtrl));
  TrovaSucc1 = voce(Modifica1, "Trova succ.",
                    [this](TObject*) { CercaFraseGriglia(false, StringGrid1, 1, UltimaRigaCodiceLiPers(StringGrid1)); },
                    VK_F3);
  OrdinaCodice1 = voce(Modifica1, "Ordina per Codice", [this](TObject*) { OrdinaRighe(lpCodice); });
  OrdinaDescrizione1 = voce(Modifica1, "Ordina per Descrizione", [this](TObject*) { OrdinaRighe(lpDescrizione); });
  Modifica1->AddSeparator();
  Calcolatrice1 = voce(Modifica1, "Calcolatrice", Evento(this, &TFormLiPers::CalcolatriceClick));
  AnalisiPNota1 = voce(Modifica1, "Analisi P. Nota", Evento(this, &TFormLiPers::AnalisiClick));
  VisualizzaArticolo1 = voce(Modifica1, "Visualizza articolo", Evento(this, &TFormLiPers::VisualizzaArticoloClick));
  ListinoApplicato1 = voce(Modifica1, "Listino aplicato", Evento(this, &TFormLiPers::ListinoApplicatoClick));
  Articoli1 = MainMenu1.Items.Add("&Articoli");
  Inserisci1 = voce(Articoli1, "Inserisci", Evento(this, &TFormLiPers::InserisciClick));
  ModificaArticoli1 = voce(Articoli1, "Modifica", Evento(this, &TFormLiPers::ModificaArticoliClick));
  Help1 = MainMenu1.Items.Add("&Help");
  Visualizza1 = voce(Help1, "Visualizza", [](TObject*) { ApriGuida("magazzino\\listino_personalizzato.html"); });

  // Has to come before the headings, the numbering and the widths: it gives the grid its rows and
  // columns and places the panels that ImpostaLarghezze measures.
  DisponiFinestra(*this, qoLiPers::kFinestra, qoLiPers::kControlli);
  const char* titoli[kColonneLiPers] = {"", "Codice", "Descrizione", "Prezzo", "Sconto", "Data"};
  for (int c = 0; c < kColonneLiPers; ++c) StringGrid1.Cells(c, 0) = titoli[c];
  qoLiPers::RinumeraLiPers(StringGrid1);
  OnShow = Evento(this, &TFormLiPers::FormShow);
  OnResize = Evento(this, &TFormLiPers::FormResize);
  ImpostaLarghezze();
}

// Shares the grid's width among the columns by fixed fractions, the description getting what is
// left. For a width of 680 the others take 20, 88, 74, 74 and 74 plus one pixel each, 335 in all,
// and the description 680 - 335 - 20 = 325.
void TFormLiPers::ImpostaLarghezze() {
  const int w = StringGrid1.ClientWidth();
  // The 0 is the description's place; its width is not a fraction.
  const double frazioni[kColonneLiPers] = {0.03, 0.13, 0, 0.11, 0.11, 0.11};
  int usata = 0;
  for (int c = 0; c < kColonneLiPers; ++c)
    if (c != lpDescrizione) {
      StringGrid1.ColWidths(c) = static_cast<int>(w * frazioni[c]);
      usata += StringGrid1.ColWidths(c) + 1;
    }
  // The description takes the rest, short of the vertical scroll bar.
  StringGrid1.ColWidths(lpDescrizione) = std::max(40, w - usata - 20);
  // Placed from the panel's right edge: 10 pixels of margin, and 10 between the two buttons.
  BitBtn_Annulla.SetBounds(Panel_Basso.Width - 100, 8, 90, 25);
  BitBtn_OK.SetBounds(Panel_Basso.Width - 200, 8, 90, 25);
}

// Runs again for each customer, because the same window object is shown repeatedly.
void TFormLiPers::FormShow(TObject*) {
  ImpostaLarghezze();
  AggiornaPannello();
}

void TFormLiPers::FormResize(TObject*) { ImpostaLarghezze(); }

// Price text offered for a newly inserted item, read from the customer's list number. Lists 1 to 5
// are fields 6 to 10, so list 3 reads field 8; list 7 reads field 28, the one the panel shows as
// "C. Ultimo"; list 6 offers nothing. Any other number, 0 included, counts as list 1.
std::string TFormLiPers::PrezzoProposto(const ELEM* articolo) const {
  int listino = ListinoCliente;
  // Comes before the tests for 6 and 7, so this setting overrides those lists too.
  if (ParametriDocumento.TipoScontoDettaglio == 3) listino = 1;
  if (listino == 6) return "";
  if (listino == 7) return qoLiPers::CampoLiPers(articolo, 28);
  if (listino < 1 || listino > 5) listino = 1;
  return qoLiPers::CampoLiPers(articolo, 5 + listino);
}

// Copies the loaded linked list into the grid. The list must have been loaded and ListinoCliente
// set beforehand, as the panel refreshed at the end shows that list's name.
void TFormLiPers::RiempiGriglia() {
  TStringGrid& g = StringGrid1;
  const int righe = ContaRigheListinoPers();
  // The grid grows but does not shrink here, so rows of the customer shown before may lie beyond
  // the new list; that is why the loop below empties all of them.
  if (g.RowCount < righe + qoLiPers::kRigheLibereLiPers + 1) g.RowCount = righe + qoLiPers::kRigheLibereLiPers + 1;
  for (int r = 1; r < g.RowCount; ++r) qoLiPers::SvuotaRigaLiPers(g, r);
  qoLiPers::RinumeraLiPers(g);
  int r = 1;
  for (RigaListinoPers* p = ListiniPers.PrimaRigaListinoPers; p; p = p->Psucc, ++r) {
    const RecListinoPers& d = p->Dati;
    g.Cells(lpCodice, r) = d.Codice;
    // The description is not taken from the price list but looked up by code, and stays blank when
    // the item is not found.
    g.Cells(lpDescrizione, r) = qoLiPers::CampoLiPers(CercaArticolo(d.Codice, 1), 3);
    double prezzo = d.Prezzo;
    g.Cells(lpPrezzo, r) = ArrotondaFormatta(prezzo, ParametriSys.FormatoPrezzi, true);
    // The two whole-number discounts go first and Sconto1, the one kept as a float, last.
    g.Cells(lpSconto, r) = FormattaScontiTesto(d.Sconto2, d.Sconto3, d.Sconto1);
    g.Cells(lpData, r) = FormattaData(d.Giorno, d.Mese, d.Anno);
  }
  g.Row = 1;
  g.Col = lpCodice;
  AggiornaPannello();
}

// Rebuilds the linked list from the grid, in row order. It first tidies the codes, then drops
// duplicates, then adds one line per remaining code. False means that something could not be read;
// the user has been told, and the list is still complete in its number of lines.
bool TFormLiPers::GrigliaInListino() {
  TStringGrid& g = StringGrid1;
  const int ultima = UltimaRigaCodiceLiPers(g);
  for (int r = 1; r <= ultima; ++r) g.Cells(lpCodice, r) = Maiuscolo(TogliSpazi(g.Cells(lpCodice, r)));
  // The last row of a code wins: earlier rows of the same code are emptied.
  std::set<std::string> visti;
  // Going upwards makes the lowest row the first one seen. With the same code in rows 2 and 7, row
  // 7 is kept and row 2 loses its code.
  for (int r = ultima; r >= 1; --r) {
    // Compared in normalised form, so two spellings that normalise alike count as one code.
    const std::string codice = NormalizzaCodiceListinoPers(qoLiPers::CellaLiPers(g, lpCodice, r));
    if (codice.empty()) continue;
    // Blanking the code is enough, since the loop that fills the list skips rows without one.
    if (!visti.insert(codice).second) g.Cells(lpCodice, r) = "";
  }
  // The old lines go just before the new ones are added; from here on the grid is the sole source.
  LiberaListinoPers();
  bool errore = false;
  for (int r = 1; r <= ultima; ++r) {
    const std::string codice = qoLiPers::CellaLiPers(g, lpCodice, r);
    if (TestoVuoto(codice)) continue;
    RigaListinoPers* p = AggiungiRigaListinoPers();
    RecListinoPers& d = p->Dati;
    // The list holds at most 15 characters of a code; the rest is cut.
    d.Codice = codice.substr(0, 15);
    d.Prezzo = LeggiNumero(qoLiPers::CellaLiPers(g, lpPrezzo, r), ParametriSys.FormatoPrezzi, errore);
    double d1 = 0, d2 = 0, d3 = 0;
    LeggiScontiTesto(d1, d2, d3, qoLiPers::CellaLiPers(g, lpSconto, r), codice);
    d.Sconto1 = static_cast<float>(d1);
    // Limited before the cast, because converting a number outside 0 to 255 to a byte is
    // undefined. 300 becomes 255, -5 becomes 0, and 12.7 becomes 12 as the cast drops the
    // fraction.
    d.Sconto2 = static_cast<uint8_t>(std::clamp(d2, 0.0, 255.0));
    d.Sconto3 = static_cast<uint8_t>(std::clamp(d3, 0.0, 255.0));
    // A blank date keeps today's, as a new line gets.
    const std::string data = qoLiPers::CellaLiPers(g, lpData, r);
    if (!TestoVuoto(data)) {
      int16_t gg = 0, mm = 0, aa = 0;
      TDateTime valida;
      // The second test refuses dates that read well but do not exist, such as 31 February. The
      // line then keeps today's date and the error is reported at the end.
      if (LeggiData(data, gg, mm, aa) && TryEncodeDate(aa, mm, gg, valida)) {
        d.Giorno = static_cast<uint16_t>(gg), d.Mese = static_cast<uint16_t>(mm), d.Anno = static_cast<uint16_t>(aa);
      } else {
        errore = true;
      }
    }
  }
  SegnalaDatiErrati(errore, "");
  return !errore;
}

// Shows the item of the given row in the side panel; a negative row means the current one. With no
// code or an unknown one, e is null and the item's values turn blank through CampoLiPers, while
// the customer's list name stays.
void TFormLiPers::AggiornaPannello(int riga) {
  const int r = riga < 0 ? static_cast<int>(StringGrid1.Row) : riga;
  const std::string codice = r >= 1 && r < StringGrid1.RowCount ? TogliSpazi(qoLiPers::CellaLiPers(StringGrid1, lpCodice, r)) : "";
  ELEM* e = codice.empty() ? nullptr : CercaArticolo(codice, 1);
  ArticoloTrovato = e != nullptr;
  // Side effect to keep in mind: the item shown also becomes the archive's current element.
  if (e && ArchArticoli) ArchArticoli->PElemtr = e;
  VisualizzaArticolo1->Enabled = ArticoloTrovato;
  Button_VisArticolo.Visible = ArticoloTrovato;
  ToolButton_Foto.Enabled = ArticoloTrovato;
  // Fields 6 to 10, the same ones PrezzoProposto reads for lists 1 to 5.
  for (int i = 0; i < 5; ++i) Valori[vpPrezzo1 + i].Caption = qoLiPers::CampoLiPers(e, 6 + i);
  Valori[vpListino].Caption = LeggiNomeListino(ListinoCliente, false);
  Valori[vpMedio].Caption = qoLiPers::CampoLiPers(e, 36);
  Valori[vpCUltimo].Caption = qoLiPers::CampoLiPers(e, 28);
  Valori[vpCPenultimo].Caption = qoLiPers::CampoLiPers(e, 29);
  Valori[vpCTerzultimo].Caption = qoLiPers::CampoLiPers(e, 30);
  Valori[vpCMedio].Caption = qoLiPers::CampoLiPers(e, 31);
  Valori[vpCAttuale].Caption = qoLiPers::CampoLiPers(e, 52);
  Valori[vpUnita].Caption = qoLiPers::CampoLiPers(e, 4);
  std::string date;
  for (int d : {24, 25, 26}) {
    const std::string s = qoLiPers::CampoLiPers(e, d);
    if (!s.empty()) date += (date.empty() ? "" : " ") + s;
  }
  Valori[vpDateCosti].Caption = date;
  // Long supplier lists are cut ten characters at a time until they fit.
  std::string fornitori = qoLiPers::CampoLiPers(e, 23);
  // Estimates six pixels to a character, with at least 16 characters: a width of 124 gives 20.
  const size_t stanno = static_cast<size_t>(std::max(Valori[vpFornitori].Width / 6, 16));
  // A pass drops 13 characters and adds three dots. With room for 20, a text of 45 goes to 35, 25
  // and then 15. The test against 15 ensures that the loop ends.
  while (fornitori.size() > 15 && fornitori.size() > stanno) {
    const size_t n = fornitori.size() > 13 ? fornitori.size() - 13 : 0;
    fornitori = fornitori.substr(0, n) + "...";
  }
  Valori[vpFornitori].Caption = fornitori;
}

// Writes the items marked in the archive into the grid from the current row downwards, replacing
// code, description and price of the rows it meets and leaving their discount and date. The
// current row ends on the last one written, which StringGrid1KeyDown relies on.
void TFormLiPers::InserisciArticoliScelti() {
  if (!ArchArticoli) return;
  TStringGrid& g = StringGrid1;
  int r = std::max(static_cast<int>(g.Row), 1);
  int scelti = 0;
  for (const ELEM* e = ArchArticoli->PE; e; e = e->Psucc) scelti += e->ValidoSel;
  // Leaves some free rows after a normal insertion. It adds 101 rows once, so a big selection
  // still needs the check inside the loop: from 301 rows with 500 items at row 1, the grid goes to
  // 402 here and to 503 there.
  if (g.RowCount < scelti + r + 50) {
    g.RowCount = g.RowCount + 101;
    qoLiPers::RinumeraLiPers(g);
  }
  int ultima = -1;
  for (ELEM* e = ArchArticoli->PE; e; e = e->Psucc) {
    if (!e->ValidoSel) continue;
    if (r >= g.RowCount) {
      g.RowCount = g.RowCount + 101;
      qoLiPers::RinumeraLiPers(g);
    }
    g.Cells(lpCodice, r) = qoLiPers::CampoLiPers(e, 1);
    g.Cells(lpDescrizione, r) = qoLiPers::CampoLiPers(e, 3);
    g.Cells(lpPrezzo, r) = PrezzoProposto(e);
    ultima = r++;
  }
  if (ultima >= 1) g.Row = ultima;
  AggiornaPannello();
}

// Sorts a copy of rows 1 to the last coded one and writes it back, so whole rows move together,
// including any uncoded ones in between.
void TFormLiPers::OrdinaRighe(int colonna) {
  TStringGrid& g = StringGrid1;
  const int ultima = UltimaRigaCodiceLiPers(g);
  // Fewer than two rows need no sorting, and stopping here also keeps the copy below from being
  // empty.
  if (ultima < 2 || OrdinamentoRinunciato(ultima)) return;
  Screen->SetCursor(crHourGlass);
  std::vector<std::vector<std::string>> righe;
  righe.reserve(static_cast<size_t>(ultima));
  for (int r = 1; r <= ultima; ++r) righe.push_back(g.Rows(r));
  // Bubbles from the bottom up, each pass ending where the last one swapped: equal rows keep
  // their order.
  size_t limite = 0;
  // scambio ends as the topmost index swapped in the pass; the rows above that pair are final. For
  // A, C, B, D the swap is at 2, so the next pass compares just D with C, swaps nothing and ends.
  // Index 0 is not a possible swap, so 0 can mean none.
  for (;;) {
    size_t scambio = 0;
    for (size_t i = righe.size() - 1; i > limite; --i)
      if (ConfrontaTesti(false, true, righe[i][static_cast<size_t>(colonna)], righe[i - 1][static_cast<size_t>(colonna)])) {
        std::swap(righe[i - 1], righe[i]);
        scambio = i;
      }
    if (scambio == 0) break;
    limite = scambio;
  }
  for (int r = 1; r <= ultima; ++r) {
    g.SetRowCells(r, righe[static_cast<size_t>(r - 1)]);
    // The old numbers travelled with their rows and are written afresh.
    g.Cells(lpNumero, r) = std::to_string(r);
  }
  Screen->SetCursor(crDefault);
  AggiornaPannello();
}

// Saves nothing itself: it sets the result that ApriListinoPersonale reads once the window has
// closed.
void TFormLiPers::BitBtn_OKClick(TObject*) {
  Risultato = true;
  ModalResult = mrOk;
}

// When several customers are being worked through, this also ends the walk, not just the current
// window.
void TFormLiPers::BitBtn_AnnullaClick(TObject*) {
  Risultato = false;
  ModalResult = mrCancel;
}

void TFormLiPers::StampaClick(TObject*) {
  StampaDatiGriglia(StringGrid1, qoLiPers::kStampaLiPers, 0, kColonneLiPers - 1, 0, UltimaRigaCodiceLiPers(StringGrid1), 0,
                    std::set<int>{lpCodice, lpDescrizione}, ColonneStampa, FormattaDataStampa() + Caption, "");
}

// ApriRicerca may be unset, hence the test. When it succeeds, the chosen items are those marked
// ValidoSel in the archive.
void TFormLiPers::RicercaClick(TObject*) {
  if (StringGrid1.Row < 1 || !ArchArticoli || !ApriRicerca) return;
  if (ApriRicerca(ArchArticoli, "Articolo da inserire", false, true, false, false, false, false)) InserisciArticoliScelti();
}

void TFormLiPers::CopiaSuClick(TObject*) {
  if (!ChiediNomeFile("Salvare su...", "Salva", "", Cartelle.CartellaDocumenti, "Lac", "Lista Articoli|*.Lac", "", true))
    return;
  ScriviFileLac(StringGrid1, SceltaFile.NomeFileScelto);
}

void TFormLiPers::IncollaDaClick(TObject*) {
  if (!ChiediNomeFile("Incollare da...", "Incolla", "", Cartelle.CartellaDocumenti, "Lac", "Lista Articoli|*.Lac", "",
                      false))
    return;
  LeggiFileLac(StringGrid1, SceltaFile.NomeFileScelto);
  AggiornaPannello();
}

// Empties the row without closing the gap; rows without a code are skipped on saving.
void TFormLiPers::CancellaClick(TObject*) {
  if (StringGrid1.Row < 1) return;
  qoLiPers::SvuotaRigaLiPers(StringGrid1, StringGrid1.Row);
  AggiornaPannello();
}

void TFormLiPers::AzzeraClick(TObject*) {
  if (!ConfermaCancellaRighe()) return;
  for (int r = 1; r < StringGrid1.RowCount; ++r) qoLiPers::SvuotaRigaLiPers(StringGrid1, r);
  AggiornaPannello();
}

void TFormLiPers::InsRigaClick(TObject*) {
  TStringGrid& g = StringGrid1;
  const int r = g.Row;
  if (r < 1) return;
  // Runs from the bottom so that a row is copied before it is overwritten. The content of the last
  // row drops out.
  for (int q = g.RowCount - 1; q > r; --q) g.SetRowCells(q, g.Rows(q - 1));
  qoLiPers::SvuotaRigaLiPers(g, r);
  // Needed because the shift copied the number column too.
  qoLiPers::RinumeraLiPers(g);
  AggiornaPannello();
}

void TFormLiPers::AnalisiClick(TObject*) {
  if (!ApriRicercaPnotaMag) {
    FunzioneNonDisponibile();
    return;
  }
  const int r = StringGrid1.Row;
  ApriRicercaPnotaMag(r >= 1 ? TogliSpazi(qoLiPers::CellaLiPers(StringGrid1, lpCodice, r)) : "", NomeCliente, false);
}

// Takes the current cell as the starting value and writes the result back to it, in whichever
// column it is.
void TFormLiPers::CalcolatriceClick(TObject*) {
  const int c = StringGrid1.Col, r = StringGrid1.Row;
  if (r < 1 || c < lpCodice) return;
  StringGrid1.Cells(c, r) = MostraCalcolatrice(qoLiPers::CellaLiPers(StringGrid1, c, r), true);
}

void TFormLiPers::FotoClick(TObject*) {
  const int r = StringGrid1.Row;
  if (r >= 1) MostraFotoArticolo(TogliSpazi(qoLiPers::CellaLiPers(StringGrid1, lpCodice, r)));
}

void TFormLiPers::VisualizzaArticoloClick(TObject*) {
  const int r = StringGrid1.Row;
  ELEM* e = r >= 1 ? CercaArticolo(TogliSpazi(qoLiPers::CellaLiPers(StringGrid1, lpCodice, r)), 1) : nullptr;
  if (e) ApriElemento(ArchArticoli, e, 1, false);
}

// Changes the list for items inserted from now on; prices already in the grid stay. The choice
// lasts for this customer, as the next one's own number replaces it.
void TFormLiPers::ListinoApplicatoClick(TObject*) {
  uint8_t aggiorna = 0;
  ScegliListino(aggiorna, ListinoCliente, ParametriDocumento.TipoScontoDettaglio == 3);
  Valori[vpListino].Caption = LeggiNomeListino(ListinoCliente, false);
}

void TFormLiPers::InserisciClick(TObject*) {
  if (ArchArticoli) InserisciElemento(ArchArticoli, false, true, false, false);
}

void TFormLiPers::ModificaArticoliClick(TObject*) {
  if (ArchArticoli) ModificaElementi(ArchArticoli, 0);
  AggiornaPannello();
}

// Passes the row being entered, since the grid's current row is still the old one while this event
// runs.
void TFormLiPers::StringGrid1SelectCell(TObject*, int, int ARow, bool&) { AggiornaPannello(ARow); }

void TFormLiPers::StringGrid1DblClick(TObject* Sender) {
  const int r = StringGrid1.Row;
  if (r >= 1 && TestoVuoto(qoLiPers::CellaLiPers(StringGrid1, lpCodice, r))) RicercaClick(Sender);
}

// Acts on Return and Tab: tidies and checks the cell just left, completes the row from the archive
// where it can, and on Return chooses the next cell.
void TFormLiPers::StringGrid1KeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key != VK_RETURN && Key != VK_TAB) return;
  TStringGrid& g = StringGrid1;
  const int c = g.Col, r = g.Row;
  if (r < 1 || c < lpCodice) return;
  const std::string testo = qoLiPers::CellaLiPers(g, c, r);
  // A lone "+" repeats the cell above. It starts at row 2, because above row 1 there is just the
  // heading.
  if (r >= 2 && TogliSpazi(testo) == "+")
    g.Cells(c, r) = qoLiPers::CellaLiPers(g, c, r - 1);
  else
    g.Cells(c, r) = TogliControlloESpazi(testo);
  const std::string v = qoLiPers::CellaLiPers(g, c, r);
  switch (c) {
    case lpCodice:
      // A blank description marks a row not yet completed. Retyping the code of a completed row
      // therefore starts no search and leaves the description and price alone.
      if (!v.empty() && TestoVuoto(qoLiPers::CellaLiPers(g, lpDescrizione, r)) && ArchArticoli) {
        if (CercaArticoloCodici(v) || CercaArticoloRiga(ArchArticoli, v, true, false)) InserisciArticoliScelti();
      }
      break;
    case lpDescrizione:
      // Searches by description just while the code is blank, so editing the text of a coded row
      // does not replace its item.
      if (!v.empty() && TestoVuoto(qoLiPers::CellaLiPers(g, lpCodice, r)) && ArchArticoli &&
          CercaArticoloRiga(ArchArticoli, v, false, false))
        InserisciArticoliScelti();
      break;
    case lpPrezzo: g.Cells(c, r) = ControllaNumero(v, ParametriSys.FormatoPrezzi); break;
    case lpData: g.Cells(c, r) = ControllaData(v); break;
    default: break;
  }
  // Tab stops here with the key intact, and the grid itself moves on.
  if (Key != VK_RETURN) return;
  // The key is cleared so that the grid does not act on Return as well.
  Key = 0;
  // Read again rather than reusing r: an insertion may have moved the current row to the last item
  // inserted.
  const int riga = g.Row;
  if (c == lpCodice) {
    // Skips the description, which the search has normally filled, and goes to the price.
    g.Col = lpPrezzo;
  } else if (c == kColonneLiPers - 1) {
    // From the last column Return goes to the code of the next row; on the last row it returns to
    // that row's own code.
    if (riga + 1 < g.RowCount) g.Row = riga + 1;
    g.Col = lpCodice;
  } else {
    g.Col = c + 1;
  }
  AggiornaPannello();
}

void TFormLiPers::StringGrid1DrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState) {
  TStringGrid& g = StringGrid1;
  if (!g.Canvas) return;
  TCanvas& cv = *g.Canvas;
  const std::string& t = qoLiPers::CellaLiPers(g, ACol, ARow);
  if (ARow < 1 || ACol < 1) {
    cv.Brush.Color = g.FixedColor;
    cv.Font.Color = clBlack;
    cv.FillRect(Rect);
    cv.TextRect(Rect, Rect.Left + 2, Rect.Top + 2, t);
    return;
  }
  // The background is built in layers: stripes by odd and even row, then the highlight of the
  // active row, then a brightness change of -6 in the price column, which therefore applies to
  // highlighted rows too.
  TColor fondo = ARow % 2 == 1 ? clWhite : ParametriSys.ColoreRigheGriglia;
  if (ParametriSys.EvidenziaRigaAttivaOk && ARow == g.Row) fondo = ColoriFinestre.ColoreEvidenzia1;
  if (ACol == lpPrezzo) fondo = RegolaLuminosita(fondo, -6);
  cv.Brush.Color = fondo;
  cv.Font.Color = ACol <= lpDescrizione ? clNavy : ACol == lpPrezzo ? clMaroon : ACol == lpSconto ? clRed : clBlack;
  // Filled before the test for empty text, so blank cells get their background as well.
  cv.FillRect(Rect);
  if (t.empty()) return;
  // Amounts are right-aligned by measuring the text: with the right edge at 300 and a width of 40
  // it starts at 257.
  if (ACol == lpPrezzo || ACol == lpSconto)
    cv.TextRect(Rect, Rect.Right - 3 - cv.TextWidth(t), Rect.Top + 2, t);
  else
    cv.TextRect(Rect, Rect.Left + 2, Rect.Top + 2, t);
}

// ---------------------------------------------------------------------------------------------
// Entry points

bool ApriListinoPersonale(RecArchivio* archivio, ELEM* elem, bool unoSolo) {
  if (!archivio) return false;
  if (!ControllaAccesso(qoLiPers::kAreaMagazzinoLiPers, true, true) ||
      !ControllaAccesso(TrovaModuloAnagrafica(archivio->TipoArc7), true, true))
    return false;
  if (!unoSolo) {
    // The search leaves the chosen customers marked ValidoSel, which the walk at the end follows.
    if (!ApriRicerca || !ApriRicerca(archivio, qoLiPers::kTitoloRicercaLiPers, false, true, false, false, false, false)) return false;
  } else if (!elem) {
    return false;
  }
  // One window serves all the customers, so whatever belongs to a customer is set again inside
  // mostra.
  TFormLiPers f;
  f.ToolButton_Foto.Visible = ArchArticoli && ArchArticoli->DAT.GestFotoOk;
  bool salvato = false;
  // False when the window was left without OK (the walk stops).
  auto mostra = [&](ELEM* cliente) {
    const std::string blocco = CreaNomeFileElemento("LisPer", archivio->TipoArc7, cliente->CodiceInt);
    // When the lock is not obtained this customer is passed over, and returning true lets the walk
    // go on to the next.
    if (!BloccaFileArchivio(blocco, "Listini Personalizzati")) return true;
    // The list and the customer's list number must both be in place before RiempiGriglia, which
    // reads the first and shows the second.
    CaricaListinoPers(cliente->CodiceInt, true);
    f.ListinoCliente = LeggiListinoCliente(archivio, cliente);
    // Reset at every showing, so closing the window without a button counts as leaving without OK
    // rather than repeating the previous customer's answer.
    f.Risultato = false;
    f.RiempiGriglia();
    std::string nome;
    LeggiCampoDefElemento(archivio, cliente, 1, nome);
    f.NomeCliente = TogliSpazi(nome);
    f.Caption = "Listino Personalizzato di: " + LeggiNomeCitta(archivio, cliente);
    f.ShowModal();
    const bool ok = f.Risultato;
    // The lock is held until the list is written, so no other station loads it in between.
    if (ok) {
      f.GrigliaInListino();
      // Overwritten for each customer shown: the function's result speaks for the last one, and is
      // false if that window was left without OK, even when earlier lists were saved.
      salvato = SalvaListinoPers(cliente->CodiceInt);
    } else {
      salvato = false;
    }
    SbloccaFileArchivio(blocco);
    return ok;
  };
  if (unoSolo) {
    mostra(elem);
  } else {
    for (ELEM* e = archivio->PE; e; e = e->Psucc)
      if (e->ValidoSel && !mostra(e)) break;
  }
  // Frees the working list, which would otherwise still hold the last customer's lines.
  LiberaListinoPers();
  return salvato;
}

// Lets the user choose customers, takes the mark off those without a personal list and passes the
// archive on to the registry print with the marks that remain.
void StampaListiniPersonali(RecArchivio* archivio) {
  if (!archivio || !ApriRicerca) return;
  if (!ApriRicerca(archivio, qoLiPers::kTitoloRicercaLiPers, false, true, false, false, false, false)) return;
  int rimasti = 0;
  for (ELEM* e = archivio->PE; e; e = e->Psucc) {
    // Changes the selection itself, since the marks are what is carried to the print.
    if (e->ValidoSel && !ControllaListinoPers(e->CodiceInt)) e->ValidoSel = false;
    rimasti += e->ValidoSel;
  }
  // Stops with a message when no mark is left, so an empty print is not opened.
  if (rimasti == 0) {
    MostraMessaggio("Non vi sono Listini Personali per i clienti selezionati");
    return;
  }
  if (!ApriStampaAnagrafica) {
    FunzioneNonDisponibile();
    return;
  }
  ApriStampaAnagrafica(archivio, 3);
}
