// The production window's commands: menus, prints, searches, item lists, import, column data,
// the item panel, the warehouses of the lines, the work order's sort and the grids' colours.
#include <algorithm>
#include <cctype>
#include <set>
#include <vector>

#include "archive/qoMagazz.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoParUltMagaz.h"
#include "archive/qoServAnag.h"
#include "archive/qoServMag.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglRigOp.h"
#include "archive/qoglRighe.h"
#include "common/HelpHtml.h"
#include "common/qoAntSt.h"
#include "common/qoCalcol.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoModCol.h"
#include "common/qoNonDisp.h"
#include "common/qoScNfil.h"
#include "common/qoUtilGr.h"
#include "common/qoVisAgg.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "documents/qoImpDat.h"
#include "masterdata/qoAlbero.h"
#include "masterdata/qoCatImg.h"
#include "masterdata/qoCateg.h"
#include "masterdata/qoRicer.h"
#include "masterdata/qoinseriOp.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "platform/os/Clock.h"
#include "warehouse/qoDisLav.h"
#include "warehouse/qoDisLavForm.h"
#include "warehouse/qoDisLavWin.h"

namespace qoDisLavCmd {

std::string Data(const TDateTimePicker& d) {
  int g = 0, m = 0, a = 0;
  DecodeDate(d.Date, a, m, g);
  return FormattaData(g, m, a);
}

// The description of the nearest row at or above r that has one, cleaned for a file name.
std::string NomeProposto(const TStringGrid& g, int r, const std::string& prefisso) {
  std::string descr;
  // The start row is brought into 1 to RowCount - 1, so the title row is not read; if no row has a
  // description, the name is the prefix alone.
  for (int i = std::min(std::max(1, r), g.RowCount - 1); i >= 1 && descr.empty(); --i) descr = TogliSpazi(g.Cells(2, i));
  std::string nome = prefisso + descr;
  // Other characters become spaces, so "Vite 6/8" gives "Vite 6 8". The cast is needed because
  // isalnum is undefined for negative char values.
  for (char& c : nome)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '-' || c == '_')) c = ' ';
  return nome;
}

// Last row with a code, or 0 when there is none, which callers treat as nothing to print or sort.
// Rows without a code above it are still inside the range.
int UltimaRigaCodice(const TStringGrid& g) {
  for (int r = g.RowCount - 1; r >= 1; --r)
    if (TestoNonVuoto(g.Cells(1, r))) return r;
  return 0;
}

// The archive is tested first, so the warehouses are not counted while no item archive is open.
bool PiuMagazzini() { return ArchArticoli && NumeroMagazzini() > 1; }

// Item of the grid's current row, or null for the title row, a closed archive or an empty code;
// callers test the result before using it.
ELEM* ArticoloRiga(const TStringGrid& g) {
  const int r = g.Row;
  if (r < 1 || !ArchArticoli) return nullptr;
  const std::string codice = TogliSpazi(g.Cells(1, r));
  return codice.empty() ? nullptr : CercaArticolo(codice, 1);
}

}  // namespace qoDisLavCmd

// Builds the menus and connects the grids' events. It also sets the pointers MenuDistinta,
// MenuVisualizza, MenuMultiMag and MenuSceltaMag, so MostraInfo checks MenuVisualizza before using
// it.
void TFormDisLav::CreaMenu() {
  Menu = &MainMenu1;
  TMenuItem* file = MainMenu1.Items.Add("&File");
  file->Add("Stampa", Evento(this, &TFormDisLav::StampaClick));
  file->AddSeparator();
  file->Add("Copia su", Evento(this, &TFormDisLav::CopiaSuClick));
  file->Add("Aggiungi su", Evento(this, &TFormDisLav::AggiungiSuClick));
  file->Add("Incolla da", Evento(this, &TFormDisLav::IncollaDaClick));
  file->Add("Importa Dati", Evento(this, &TFormDisLav::ImportaDatiClick))->ShortCut = ShortCut('I', scCtrl);
  file->Add("Parametri Importa Dati", [](TObject*) { ApriParametriImportazione(); });
  file->AddSeparator();
  file->Add("Archivio Storico", Evento(this, &TFormDisLav::StoricoClick));
  file->Add("Sospendi", Evento(this, &TFormDisLav::Button_sospClick));
  file->Add("Esci", Evento(this, &TFormDisLav::Button_esciClick));
  TMenuItem* righe = MainMenu1.Items.Add("&Righe");
  righe->Add("Cancella", Evento(this, &TFormDisLav::Button_cancClick));
  righe->Add("Azzera", Evento(this, &TFormDisLav::Button_azzClick));
  righe->Add("Dati colonna", Evento(this, &TFormDisLav::DatiColonnaClick));
  righe->Add("Analisi P. Nota", Evento(this, &TFormDisLav::AnalisiClick));
  righe->Add("Calcolatrice", Evento(this, &TFormDisLav::CalcClick));
  MenuDistinta = righe->Add("Distinta Base", Evento(this, &TFormDisLav::Button_dbClick));
  righe->Add("Grafico Esplosione D.B.", Evento(this, &TFormDisLav::GraficoClick));
  TMenuItem* prod = MainMenu1.Items.Add("&Produzione");
  prod->Add("Distinta di Lavorazione", Evento(this, &TFormDisLav::Lavorazione))->ShortCut = VK_F8;
  prod->Add("Stampa Etichette", Evento(this, &TFormDisLav::Button_etcClick))->ShortCut = VK_F11;
  // Wrapped in a lambda because the form's LanciaProduzione takes no sender argument.
  prod->Add("Lancio della produzione", [this](TObject*) { LanciaProduzione(); })->ShortCut = VK_F12;
  TMenuItem* art = MainMenu1.Items.Add("&Articoli");
  art->Add("Ricerca", Evento(this, &TFormDisLav::RicercaClick))->ShortCut = VK_F5;
  TMenuItem* rapida = art->Add("Rapida", Evento(this, &TFormDisLav::RapidaClick));
  rapida->ShortCut = ShortCut(VK_F5, scCtrl);
  rapida->Visible = ArchArticoli && ArchArticoli->DAT.GestRicercaRapidaOk;
  // The archive is tested at the click, not when the menu is built, so the entry follows the
  // archive's state at that moment.
  art->Add("Inserisci", [](TObject*) {
    if (ArchArticoli) InserisciElemento(ArchArticoli, false, true, false, false);
  });
  art->Add("Modifica", [](TObject*) {
    if (ArchArticoli) ModificaElementi(ArchArticoli, ModoElemModifica);
  });
  art->Add("Nuovo + Lotto di Prod.", Evento(this, &TFormDisLav::NuovoLottoClick))->ShortCut = ShortCut('L', scCtrl);
  MenuVisualizza = art->Add("Visualizza Articolo", Evento(this, &TFormDisLav::VisualizzaArticoloClick));
  MenuVisualizza->ShortCut = VK_F7;
  MenuMultiMag = MainMenu1.Items.Add("&Multi-Magazzino");
  MenuSceltaMag = MenuMultiMag->Add("Scelta Magazzini da Scaricare", Evento(this, &TFormDisLav::SceltaMagazziniClick));
  MenuSceltaMag->ShortCut = ShortCut('M', scCtrl);
  MenuMultiMag->Add("Sposta Merce fra Magazzini", Evento(this, &TFormDisLav::SpostaMerceClick));
  MenuMultiMag->Add("Scelta Magazzino Attivo", Evento(this, &TFormDisLav::MagazzinoAttivoClick));
  MainMenu1.Items.Add("&Help")->Add("Visualizza", [](TObject*) { ApriGuida("magazzino\\lancio_prod.html"); });
  // Visibility is set here once from the number of warehouses; the warehouse commands test
  // PiuMagazzini again when they run.
  const bool piu = qoDisLavCmd::PiuMagazzini();
  MenuMultiMag->Visible = Label1_Mm.Visible = Label3_Mm.Visible = piu;
  Button_rapida.Visible = rapida->Visible;
  Button_foto.Visible = ArchArticoli && ArchArticoli->DAT.GestFotoOk;
  Label1_Mm.OnClick = Evento(this, &TFormDisLav::SceltaMagazziniClick);
  Label3_Mm.OnClick = Evento(this, &TFormDisLav::MagazzinoAttivoClick);
  StringGrid1.OnClick = [this](TObject*) { MostraInfo(); };
  StringGrid1.OnDblClick = [this](TObject*) {
    // A double click opens the search just on a row whose code is still empty, so an item already
    // entered is not replaced by accident.
    if (StringGrid1.Row >= 1 && !TestoNonVuoto(StringGrid1.Cells(1, StringGrid1.Row))) RicercaClick();
  };
  StringGrid2.OnClick = Evento(this, &TFormDisLav::StringGrid2Click);
  // The three result grids share one painting routine. The lambda copies the pointer g, since the
  // loop variable is gone by the time a cell is drawn.
  for (TStringGrid* g : {&StringGrid2, &StringGrid_espl, &StringGrid_riep}) {
    // Turned off because the handler below paints both background and text of a cell itself.
    g->DefaultDrawing = false;
    g->OnDrawCell = [this, g](TObject*, int c, int r, TRect rc, TGridDrawState st) {
      TCanvas* cv = g->Canvas;
      if (!cv) return;
      // Title cells take the fixed colour; the others take the row's background, so highlighting
      // covers the whole row and not a single cell.
      cv->Brush.Color = (st & gdFixed) ? ColoriFinestre.ColoreFisso : SfondoRiga(*g, r);
      cv->Font.Color = clBlack;
      cv->TextRect(rc, rc.Left + 2, rc.Top + 3, g->Cells(c, r));
    };
  }
}

TColor TFormDisLav::SfondoRiga(const TStringGrid& g, int r) const {
  // The grid is recognised by its address. In StringGrid2 a row stands out when column 6 has text;
  // in StringGrid_espl when column 1 begins with " PF", as rfind with position 0 tests the start
  // alone. Rows of StringGrid_riep are not highlighted.
  const bool evidenzia = (&g == &StringGrid2 && TestoNonVuoto(g.Cells(6, r))) ||
                         (&g == &StringGrid_espl && g.Cells(1, r).rfind(" PF", 0) == 0);
  if (evidenzia) return ColoriFinestre.ColoreEvidenzia1;
  // Without highlighting, odd rows are white and even rows take the configured colour.
  return r % 2 ? clWhite : ParametriSys.ColoreRigheGriglia;
}

// ---------------------------------------------------------------------------------------------
// Prints

void TFormDisLav::StampaClick(TObject*) {
  const int ultima = UltimaRiga();
  if (ultima < 1) return;
  const std::string titolo = std::string(Caption) + " " + std::string(Edit1.Text) + " N. " + "Pd" +
                             FormattaNumero(0, true, SpinEdit1.Value) + "  " + qoDisLavCmd::Data(DateTimePicker1);
  StampaDatiGriglia(StringGrid1, 23, 0, StringGrid1.ColCount - 2, 0, ultima, -1, {1, 2, 4, 5, 6, 7, 8}, FlagStampa,
                    titolo, "");
}

namespace qoDisLavCmd {

// Common title of the three work order prints, so they carry the same heading. It takes text and
// number from Edit2 and SpinEdit2, while StampaClick uses Edit1 and SpinEdit1; the date comes from
// the same picker.
std::string TitoloDistinta(const TFormDisLav& f) {
  return std::string(f.Caption) + " " + std::string(f.Edit2.Text) + " N. " + FormattaNumero(1, true, f.SpinEdit2.Value) +
         "  " + Data(f.DateTimePicker1);
}

}  // namespace qoDisLavCmd

void TFormDisLav::StampaDistintaClick(TObject*) {
  // Bounds the print at the last row with a code, leaving out the empty rows below it.
  const int ultima = qoDisLavCmd::UltimaRigaCodice(StringGrid2);
  if (ultima < 1) return;
  StampaDatiGriglia(StringGrid2, 24, 0, StringGrid2.ColCount - 1, 0, ultima, -1, {1, 2, 7, 8, 9}, FlagStampaDistinta,
                    qoDisLavCmd::TitoloDistinta(*this), "");
}

void TFormDisLav::StampaEsplosioneClick(TObject*) {
  StampaDatiGriglia(StringGrid_espl, 5, 0, StringGrid_espl.ColCount - 1, 0, -1, -1, {1, 2, 3, 5}, FlagStampaEsplosione,
                    qoDisLavCmd::TitoloDistinta(*this), "");
}

void TFormDisLav::StampaRiepilogoClick(TObject*) {
  StampaDatiGriglia(StringGrid_riep, 26, 0, StringGrid_riep.ColCount - 1, 0, -1, -1, {1, 2, 4, 5}, FlagStampaRiepilogo,
                    qoDisLavCmd::TitoloDistinta(*this), "");
}

// ---------------------------------------------------------------------------------------------
// Searches and item commands

void TFormDisLav::RicercaClick(TObject*) {
  const int r = StringGrid1.Row;
  if (r < 1 || !ArchArticoli) return;
  if (!ApriRicerca(ArchArticoli, "Articolo da inserire", true, false, false, false, false, false)) return;
  // The search leaves its choice in PElemtr; when that is null the row keeps its content, but the
  // commands and the info panel are refreshed all the same.
  if (ArchArticoli->PElemtr) RiempiRigaArticolo(r, ArchArticoli->PElemtr);
  AggiornaComandi();
  MostraInfo();
}

// Like RicercaClick with the quick flag set, but after a choice the cursor goes to column 1 of the
// next row, so items can be entered one after another. On the last row it stays where it is.
void TFormDisLav::RapidaClick(TObject*) {
  const int r = StringGrid1.Row;
  if (r < 1 || !ArchArticoli) return;
  if (!ApriRicerca(ArchArticoli, "Articolo da inserire", true, false, false, false, false, true)) return;
  if (!ArchArticoli->PElemtr) return;
  RiempiRigaArticolo(r, ArchArticoli->PElemtr);
  if (r + 1 < StringGrid1.RowCount) StringGrid1.Row = r + 1;
  StringGrid1.Col = 1;
  AggiornaComandi();
}

void TFormDisLav::AnalisiClick(TObject*) {
  // ApriRicercaPnotaMag is tested as a value before it is called: when it is not set, the user is
  // told that the function is not available.
  if (!ApriRicercaPnotaMag) {
    FunzioneNonDisponibile();
    return;
  }
  const int r = StringGrid1.Row;
  ApriRicercaPnotaMag(r >= 1 ? TogliSpazi(StringGrid1.Cells(1, r)) : std::string(), "", false);
}

// The result replaces the content of the current cell. Row 0 and column 0 are refused because they
// hold the titles and the row heads.
void TFormDisLav::CalcClick(TObject*) {
  const int c = StringGrid1.Col, r = StringGrid1.Row;
  if (r < 1 || c < 1) return;
  StringGrid1.Cells(c, r) = MostraCalcolatrice(StringGrid1.Cells(c, r), true);
  AggiornaComandi();
}

void TFormDisLav::FotoClick(TObject*) {
  if (ELEM* e = qoDisLavCmd::ArticoloRiga(StringGrid1)) MostraFotoArticolo(TestoCampoArticolo(e, 1));
}

void TFormDisLav::GraficoClick(TObject*) {
  if (ELEM* e = qoDisLavCmd::ArticoloRiga(StringGrid1)) MostraAlberoDistinta(ArchArticoli, e);
}

// Shows the log to which a completed LanciaProduzione in qoDisLav.cpp adds its line.
void TFormDisLav::StoricoClick(TObject*) { MostraStorico(Caption, "LancProd.log"); }

void TFormDisLav::VisualizzaArticoloClick(TObject*) {
  if (ELEM* e = qoDisLavCmd::ArticoloRiga(StringGrid1)) ApriElemento(ArchArticoli, e, ModoElemVisualizza, false);
  MostraInfo();
}

void TFormDisLav::NuovoLottoClick(TObject*) {
  if (!ArchArticoli || !ControllaProduzioneAttiva()) return;
  // Walks to the end of the archive's linked list; an empty list gives null.
  const auto ultimo = [] {
    ELEM* u = ArchArticoli->PE;
    while (u && u->Psucc) u = u->Psucc;
    return u;
  };
  ELEM* prima = ultimo();
  ModificaElementi(ArchArticoli, ModoElemLotto);
  ELEM* dopo = ultimo();
  // A new lot is recognised by a changed last element, so this relies on new items being appended
  // at the end. The same element, or none, means nothing was created and the row stays as it is.
  if (!dopo || dopo == prima) return;
  // The new lot's item is the one chosen: marks of the search go, it alone is selected.
  for (ELEM* e = ArchArticoli->PE; e; e = e->Psucc) e->ValidoSel = false;
  dopo->ValidoSel = true;
  ArchArticoli->PElemtr = dopo;
  if (StringGrid1.Row >= 1) RiempiRigaArticolo(StringGrid1.Row, dopo);
  AggiornaComandi();
  MostraInfo();
}

// Refreshes the panel for the current row: first the buttons that need an item, then the labels.
void TFormDisLav::MostraInfo() {
  ELEM* e = qoDisLavCmd::ArticoloRiga(StringGrid1);
  if (MenuVisualizza) MenuVisualizza->Enabled = e != nullptr;
  Button_foto.Enabled = Button_grafico.Enabled = e != nullptr;
  // When RiempitaDaLista is set the button keeps the state it already has; otherwise it needs both
  // an item and at least one used row.
  if (!RiempitaDaLista) Button_db.Enabled = e != nullptr && UltimaRiga() > 0;
  // Cleared before the early return, so a row without an item does not go on showing the data of
  // the previous one.
  for (TLabel* l : {&LabelPrezzi, &LabelCosti, &LabelDate, &LabelQuantita, &LabelFornitori, &Label1_Mm}) l->Caption = "";
  if (!e) return;
  // Showing an item also makes it the archive's current one, in the same field where the searches
  // leave their choice.
  ArchArticoli->PElemtr = e;
  const auto t = [&](int d) { return TogliSpazi(TestoCampoArticolo(e, d)); };
  // An empty value is written as "-" so that the others keep their place: "12", "" and "15" read
  // 12 / - / 15.
  const auto unisci = [](std::initializer_list<std::string> v) {
    std::string s;
    for (const std::string& x : v) s = UnisciConSeparatore(s, " / ", x.empty() ? "-" : x);
    return s;
  };
  LabelPrezzi.Caption = "Prezzi: " + unisci({t(6), t(7), t(8), t(9), t(10)}) + "  Medio vendita: " + t(36);
  LabelCosti.Caption = "Costi: " + unisci({t(28), t(29), t(30), t(31), t(52)});
  LabelDate.Caption = "Date: " + unisci({t(24), t(25), t(26)});
  LabelQuantita.Caption = "Quantità attuale: " + t(22);
  std::string fornitori = t(23);
  // Width is estimated at 6 pixels a character. Each pass drops 10 characters and adds 3 dots:
  // with a panel of 380, 300 pixels remain, so a text of 60 characters goes to 53 and then 46. The
  // minimum of 15 keeps substr in range and ends the loop on a very narrow panel.
  while (fornitori.size() > 15 && static_cast<int>(fornitori.size()) * 6 > TabSheet_info.Width - 80)
    fornitori = fornitori.substr(0, fornitori.size() - 10) + "...";
  LabelFornitori.Caption = "Fornitori: " + fornitori;
  if (qoDisLavCmd::PiuMagazzini()) {
    std::string q;
    // The quantities of the single warehouses are read from the fields that follow field 22,
    // warehouse m at position c22 + m, and a position beyond Arita is not read.
    const int c22 = TrovaCampoDef(ArchArticoli, 22);
    for (int m = 1; m <= NumeroMagazzini(); ++m) {
      std::string v;
      if (c22 > 0 && c22 + m <= ArchArticoli->Arita) LeggiCampoElemento(ArchArticoli, e, c22 + m, v);
      // Inner blanks go as well and an empty value counts as 0, so 5, nothing and 12 show as
      // (5/0/12).
      v.erase(std::remove(v.begin(), v.end(), ' '), v.end());
      q += (m > 1 ? "/" : "") + (v.empty() ? std::string("0") : v);
    }
    Label1_Mm.Caption = "(" + q + ")";
  }
}

// ---------------------------------------------------------------------------------------------
// Item lists and import

void TFormDisLav::CopiaSuClick(TObject*) {
  if (UltimaRiga() < 1) return;
  if (!ChiediNomeFile("Salvare su...", "Salva", qoDisLavCmd::NomeProposto(StringGrid1, StringGrid1.Row, "Produzione "),
                      Cartelle.CartellaDocumenti, "Laa", "Lista Articoli|*.Laa", "", true))
    return;
  // The grid is read into the line list after the file name is confirmed, so a cancelled dialog
  // changes nothing; SvuotaRighe then empties the list once it is saved.
  LeggiGrigliaProduzione();
  SalvaListaRighe(SceltaFile.NomeFileScelto, false);
  SvuotaRighe();
}

void TFormDisLav::AggiungiSuClick(TObject*) {
  if (UltimaRiga() < 1) return;
  if (!ChiediNomeFile("Salvare su...", "Salva", qoDisLavCmd::NomeProposto(StringGrid1, StringGrid1.Row, "Produzione "),
                      Cartelle.CartellaDocumenti, "Laa", "Lista Articoli|*.Laa", "", true))
    return;
  LeggiGrigliaProduzione();
  // Same steps as CopiaSuClick, except for the last argument: true here to add to the file, false
  // there.
  SalvaListaRighe(SceltaFile.NomeFileScelto, true);
  SvuotaRighe();
}

// Common path of paste and import. The rows on screen are read into the line list before the file
// is loaded, and the grid is then filled again from that list, so the order of the calls must
// stay.
void TFormDisLav::RiempiDaListaFile(bool importa, const std::string& file) {
  LeggiGrigliaProduzione();
  if (importa)
    ImportaRigheDaTesto(file, LeggiLayoutImportazione(), 1, 0, 0, 0, 0, 0, false, false);
  else
    CaricaListaRighe(file);
  RiempiDaRighe();
  SvuotaRighe();
}

void TFormDisLav::IncollaDaClick(TObject*) {
  if (!ChiediNomeFile("Incollare da...", "Incolla", "", Cartelle.CartellaDocumenti, "Laa", "Lista Articoli|*.Laa", "",
                      false))
    return;
  RiempiDaListaFile(false, SceltaFile.NomeFileScelto);
}

void TFormDisLav::ImportaDatiClick(TObject*) {
  std::string nome;
  // Results other than 1 leave the grid untouched.
  if (ScegliFileImportazione(nome, OpenDialog1) != 1) return;
  RiempiDaListaFile(true, nome);
}

void TFormDisLav::DatiColonnaClick(TObject*) {
  const int c = StringGrid1.Col, ultima = UltimaRiga();
  if (c < 1 || ultima < 1) return;
  // Column 3 is edited with the quantity format, the others with format 0; the commands are
  // refreshed when the edit reports a change.
  if (ModificaColonnaGriglia(StringGrid1, c == 3 ? ParametriSys.FormatoQuantita : 0, ultima, {1, 2})) AggiornaComandi();
}

// ---------------------------------------------------------------------------------------------
// Warehouses

void TFormDisLav::ScegliMagazzini(int modo) {
  // With one warehouse or no used rows there is nothing to choose or move.
  if (!qoDisLavCmd::PiuMagazzini() || UltimaRiga() < 1) return;
  LeggiGrigliaProduzione();
  // Must follow LeggiGrigliaProduzione, since it works on the lines just read from the grid.
  LeggiMagazziniRighe();
  int g = 0, m = 0, a = 0;
  DecodeDate(DateTimePicker1.Date, a, m, g);
  const bool ok = MovimentaMagazzini(modo, SpinEdit1.Value, g, m, a, true, Edit1.Text);
  SvuotaRighe();
  // The lines are emptied before this test, so a cancelled choice leaves none behind. Mode 1 ends
  // here; mode 2 goes on to write the chosen warehouses into the grid.
  if (!ok || modo != 2) return;
  const std::vector<int> scelti = LeggiPassaggioMagazzini();
  const int ultima = UltimaRiga();
  // Element r - 1 belongs to row r, and the shorter of the two lengths rules. With choices 2 and 0
  // over three rows, row 1 shows warehouse 2, row 2 is emptied and row 3 keeps its text.
  for (int r = 1; r <= ultima && r <= static_cast<int>(scelti.size()); ++r) {
    const int w = scelti[static_cast<size_t>(r - 1)];
    StringGrid1.Cells(8, r) = w > 0 ? FormattaCategoriaNumeroNome(5, w, 0) : "";
  }
}

void TFormDisLav::SceltaMagazziniClick(TObject*) { ScegliMagazzini(2); }
void TFormDisLav::SpostaMerceClick(TObject*) { ScegliMagazzini(1); }

void TFormDisLav::MagazzinoAttivoClick(TObject*) {
  // The number of warehouses is tested first, so the choice does not open when there is one; the
  // label changes after a confirmed choice.
  if (!qoDisLavCmd::PiuMagazzini() || !ScegliMagazzinoAttivo()) return;
  Label3_Mm.Caption = FormattaMagazzinoAttivo();
}

// ---------------------------------------------------------------------------------------------
// The work order's sort

void TFormDisLav::StringGrid2Click(TObject*) {
  // The click sorts nothing: it puts the title of the chosen column on the sort box.
  // OrdinaDistinta reads the current column again by itself.
  const int c = StringGrid2.Col;
  if (c < 0 || c >= StringGrid2.ColCount) return;
  const std::string titolo = StringGrid2.Cells(c, 0);
  GroupBox_ord.Caption = FormattaVoceOrdina(titolo, 12);
  GroupBox_ord.Hint = FormattaVoceOrdinaColonna(titolo);
}

void TFormDisLav::OrdinaDistinta(bool crescente) {
  const int c = StringGrid2.Col;
  // Sorting stops at the last row with a code, so the empty rows below stay at the bottom.
  const int ultima = qoDisLavCmd::UltimaRigaCodice(StringGrid2);
  if (c < 0 || c >= StringGrid2.ColCount || ultima < 1) return;
  // These columns are compared as numbers; as text, 10 would come before 9.
  static const std::set<int> numeri = {3, 4, 5, 6, 10};
  OrdinaGriglia(StringGrid2, c, 1, ultima, crescente ? 1 : 3, numeri.count(c) ? 1 : 0, 0);
  // Column 0 shows the position, so it is numbered again from 1 after the rows have moved.
  for (int r = 1; r <= ultima; ++r) StringGrid2.Cells(0, r) = std::to_string(r);
}
