// The window "Produzione": the work list, the work order and the launch.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "archive/qoArcCar.h"
#include "archive/qoDatPwo.h"
#include "archive/qoMagazz.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoParUltMagaz.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/qoCartProg.h"
#include "common/qoNonDisp.h"
#include "common/qoScNfil.h"
#include "documents/qoPrezziRiga.h"
#include "documents/qoSysFatStampa.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "masterdata/qoCateg.h"
#include "platform/gfx/Canvas.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "warehouse/qoDisLav.h"
#include "warehouse/qoDisLavForm.h"
#include "warehouse/qoDisLavWin.h"

// Button_sospClick writes the suspended list here and ApriProduzione reads and deletes it. The
// name is fixed, so there is one suspended list per program folder.
std::string PercorsoSospesoProduzione() { return CartelleProgramma.CartellaProgramma + "AppUscDL.tmp"; }
// Rows handed over by a document, read back by CaricaConsegna as plain text. Writer and reader
// must agree on nine text lines per row, in the order of grid columns 1 to 9.
std::string PercorsoDisLavHandOver() { return CartelleProgramma.CartellaProgramma + "NfDisLav.tmp"; }

// Tells the user when the module is off, so a caller needs no message of its own.
bool ControllaProduzioneAttiva() {
  if (ModuloProduzioneAttivo()) return true;
  MostraAttenzione("Gestione della Produzione non attiva");
  return false;
}

namespace qoDisLavWin {

// Row 0 holds the titles, so 301 rows give 300 lines to type in. CaricaConsegna also uses this
// number as the step by which the grid grows.
constexpr int kRigheIniziali = 301;
// Columns 0 to 9: the row number, eight visible fields and, in column 9, the reference to the
// line's own bill. The width array in the constructor needs one entry for each.
constexpr int kColonne = 10;
constexpr int kAreaProduzione = 18;

using F = TFormDisLav;
constexpr DatiFinestra kFinestra{.Caption = "Produzione", .Larghezza = 900, .Altezza = 660,
                                 .Posizione = poMainFormCenter};
// The work list is typed in, as the other grids of lines: a code and Enter make a line. Its cells
// are all white: the current one is drawn highlighted, so the cursor shows.
constexpr auto kGriglia = [](TStringGrid& g) {
  g.ColCount = kColonne;
  g.RowCount = kRigheIniziali;
  g.FixedCols = 1;
  g.FixedRows = 1;
  g.Options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing | goEditing | goTabs |
              goDrawFocusSelected;
};
// Positions are relative to the parent each control gets in its declaration, which is why Label1
// and Label3 can both sit at 10, 24 in different group boxes. "Distinta" and the three "Aggiorna"
// buttons share one handler, so any of them recalculates the three result tabs together.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::StringGrid1>(nullptr, 0, 0, 900, 260).Con(kGriglia).Al<&TWinControl::OnKeyDown, &F::StringGrid1KeyDown>(),
    Ctrl<&F::PageControl1>(nullptr, 0, 264, 900, 292),
    Ctrl<&F::TabSheet_dati>("Dati"),
    Ctrl<&F::TabSheet_info>("Info"),
    Ctrl<&F::TabSheet_dist>("Distinta"),
    Ctrl<&F::TabSheet_espl>("Esplosione"),
    Ctrl<&F::TabSheet_riep>("Riepilogo"),
    Ctrl<&F::GroupBox1>(" Prima Nota Magazzino ", 8, 8, 420, 80),
    Ctrl<&F::Label1>("Descrizione", 10, 24, 80, 13),
    Ctrl<&F::Edit1>(nullptr, 10, 40, 280, 21),
    Ctrl<&F::Label2>("Numero", 300, 24, 80, 13),
    Ctrl<&F::SpinEdit1>(nullptr, 300, 40, 100, 22),
    Ctrl<&F::GroupBox2>(" Distinta di Lavorazione ", 440, 8, 420, 80),
    Ctrl<&F::Label3>("Descrizione", 10, 24, 80, 13),
    Ctrl<&F::Edit2>(nullptr, 10, 40, 280, 21),
    Ctrl<&F::Label4>("Numero", 300, 24, 80, 13),
    Ctrl<&F::SpinEdit2>(nullptr, 300, 40, 100, 22),
    Ctrl<&F::Label5>("Data", 8, 104, 40, 13),
    Ctrl<&F::DateTimePicker1>(nullptr, 56, 100, 120, 21),
    Ctrl<&F::CheckBox1>("Produrre considerando la Quantità esistente", 8, 10, 500, 17),
    Ctrl<&F::CheckBox_gmz>("Segnalare se la giacenza di un articolo è minore di zero", 8, 34, 500, 17),
    Ctrl<&F::CheckBox_inProd>("Utilizzare \"Stampato\" per indicare \"In Produzione\"", 8, 58, 500, 17),
    Ctrl<&F::Label3_Mm>(nullptr, 520, 10, 360, 16).Suggerisce("Scelta Magazzino Attivo"),
    Ctrl<&F::Label1_Mm>(nullptr, 520, 34, 360, 16).Suggerisce("Scelta Magazzini da Scaricare"),
    Ctrl<&F::LabelPrezzi>(nullptr, 8, 90, 870, 16),
    Ctrl<&F::LabelCosti>(nullptr, 8, 112, 870, 16),
    Ctrl<&F::LabelDate>(nullptr, 8, 134, 870, 16),
    Ctrl<&F::LabelQuantita>(nullptr, 8, 156, 870, 16),
    Ctrl<&F::LabelFornitori>(nullptr, 8, 178, 870, 16),
    Ctrl<&F::StringGrid2>(nullptr, 4, 4, 700, 256).Con([](TStringGrid& g) {
      // The 11 columns must match the titles and the width array in the constructor;
      // CalcolaDistintaLavorazione and CreaListaOrdine address them by number.
      g.ColCount = 11;
      g.RowCount = 2;
    }),
    Ctrl<&F::CheckBox2>("x confezioni", 712, 8, 170, 17).Clic<&F::CheckBox2Click>(),
    Ctrl<&F::CheckBox3>("decimali", 712, 32, 170, 17).Nascosta().Clic<&F::CheckBox2Click>(),
    Ctrl<&F::BitBtn4>("Crea Ordine", 712, 60, 170, 25)
        .Suggerisce("Crea l'elenco degli articoli da ordinare richiamabile dagli ordini con 'Incolla da'")
        .Disabilitata()
        .Clic<&F::BitBtn4Click>(),
    Ctrl<&F::GroupBox_max>(" Max produzione dell'ordine ", 712, 96, 170, 80),
    Ctrl<&F::Label_max>("-", 10, 24, 150, 16),
    Ctrl<&F::Label_sottosc>(nullptr, 10, 48, 150, 16),
    Ctrl<&F::GroupBox_ord>("Ordina", 712, 180, 170, 50),
    Ctrl<&F::Button_ordCre>("Cresc.", 8, 18, 74, 24).Clic<&F::OrdinaCrescente>(),
    Ctrl<&F::Button_ordDec>("Decr.", 88, 18, 74, 24).Clic<&F::OrdinaDecrescente>(),
    Ctrl<&F::Button_stDist>("Stampa", 712, 236, 82, 22).Disabilitata().Clic<&F::StampaDistintaClick>(),
    Ctrl<&F::Button_aggDist>("Aggiorna", 800, 236, 82, 22).Clic<&F::CalcolaDistintaLavorazione>(),
    Ctrl<&F::StringGrid_espl>(nullptr, 4, 4, 880, 230).Con([](TStringGrid& g) {
      g.ColCount = 9;
      g.RowCount = 2;
    }),
    Ctrl<&F::Label_mpEspl>("Materia Prima", 8, 240, 400, 16),
    Ctrl<&F::Label_pfEspl>("Prodotto Finito", 420, 240, 270, 16),
    Ctrl<&F::Button_stEspl>("Stampa", 712, 238, 82, 22).Clic<&F::StampaEsplosioneClick>(),
    Ctrl<&F::Button_aggEspl>("Aggiorna", 800, 238, 82, 22).Clic<&F::CalcolaDistintaLavorazione>(),
    Ctrl<&F::StringGrid_riep>(nullptr, 4, 4, 880, 230).Con([](TStringGrid& g) {
      g.ColCount = 9;
      g.RowCount = 2;
    }),
    Ctrl<&F::Label_mpRiep>("Materia Prima", 8, 240, 400, 16),
    Ctrl<&F::Button_stRiep>("Stampa", 712, 238, 82, 22).Clic<&F::StampaRiepilogoClick>(),
    Ctrl<&F::Button_aggRiep>("Aggiorna", 800, 238, 82, 22).Clic<&F::CalcolaDistintaLavorazione>(),
    Ctrl<&F::Panel1n>().Allinea(alBottom, 74),
    Ctrl<&F::Button_dist>("Distinta", 8, 8, 90, 25).Clic<&F::CalcolaDistintaLavorazione>(),
    Ctrl<&F::Button_lancio>("Lancio", 104, 8, 90, 25).Clic<&F::LanciaProduzione>(),
    Ctrl<&F::Button_etc>("Etc", 200, 8, 90, 25).Clic<&F::Button_etcClick>(),
    Ctrl<&F::Button_db>("D. B.", 296, 8, 90, 25).Clic<&F::Button_dbClick>(),
    Ctrl<&F::Button_canc>("Cancella", 392, 8, 90, 25).Clic<&F::Button_cancClick>(),
    Ctrl<&F::Button_azz>("Azzera", 488, 8, 90, 25).Clic<&F::Button_azzClick>(),
    Ctrl<&F::Button_sosp>("Sospendi", 584, 8, 90, 25).Clic<&F::Button_sospClick>(),
    Ctrl<&F::Button_esci>("Esci", 800, 8, 90, 25).Clic<&F::Button_esciClick>(),
    Ctrl<&F::Button_stampa>("Stampa", 8, 40, 84, 25).Clic<&F::StampaClick>(),
    Ctrl<&F::Button_ric>("Ricerca", 96, 40, 84, 25).Suggerisce("Ricerca articolo (F5)").Clic<&F::RicercaClick>(),
    Ctrl<&F::Button_rapida>("Rapida", 184, 40, 84, 25).Suggerisce("Ricerca rapida (Ctrl+F5)").Clic<&F::RapidaClick>(),
    Ctrl<&F::Button_copia>("Copia", 272, 40, 84, 25).Suggerisce("Copia su").Clic<&F::CopiaSuClick>(),
    Ctrl<&F::Button_incolla>("Incolla", 360, 40, 84, 25).Suggerisce("Incolla da").Clic<&F::IncollaDaClick>(),
    Ctrl<&F::Button_analisi>("Analisi", 448, 40, 84, 25).Suggerisce("Analisi P. Nota").Clic<&F::AnalisiClick>(),
    Ctrl<&F::Button_calc>("Calc", 536, 40, 84, 25).Clic<&F::CalcClick>(),
    Ctrl<&F::Button_foto>(" Foto ", 624, 40, 84, 25).Clic<&F::FotoClick>(),
    Ctrl<&F::Button_grafico>("Grafico", 712, 40, 84, 25).Suggerisce("Grafico Esplosione D.B.").Clic<&F::GraficoClick>(),
    Ctrl<&F::Button_storico>("Storico", 800, 40, 90, 25).Suggerisce("Archivio Storico").Clic<&F::StoricoClick>(),
};

// Fills row 0 from column 0 onwards and leaves later columns alone. The work list passes five
// titles, and its category columns 5 to 8 are set separately because their titles are read at run
// time.
void Intestazioni(TStringGrid& g, std::initializer_list<const char*> titoli) {
  int c = 0;
  for (const char* t : titoli) g.Cells(c++, 0) = t;
}

// Column 0 is plain cell text, so this has to run again whenever rows are added or the cells are
// cleared.
void Numera(TStringGrid& g) {
  for (int r = 1; r < g.RowCount; ++r) g.Cells(0, r) = std::to_string(r);
}

// Writes with the same quantity format that RigaDaGriglia and the key handler use for reading, so
// a cell survives the round trip.
std::string Q(double x) { return FormattaNumero(ParametriSys.FormatoQuantita, true, x); }

// Category 0 means none and gives an empty cell; NumeroCategoria turns the empty or unreadable
// cell back into 0.
std::string Cat(int tipo, int numero) { return numero ? FormattaCategoriaNumeroNome(tipo, numero, 0) : ""; }

int NumeroCategoria(const std::string& testo) {
  int n = 0;
  return LeggiNumeroCategoria(testo, n) ? n : 0;
}

}  // namespace qoDisLavWin

// The controls are laid out from the table first, because the titles and widths below work on
// grids whose column counts are set there. AggiornaComandi comes after CreaMenu, since it looks up
// the menu entries.
TFormDisLav::TFormDisLav() : TForm("TFormDisLav") {
  using namespace qoDisLavWin;
  DisponiFinestra(*this, kFinestra, kControlli);
  Intestazioni(StringGrid1, {"", "Codice", "Articolo da Produrre", "Quantità", "U.M."});
  StringGrid1.Cells(5, 0) = LeggiTitoloCategoria(6);
  StringGrid1.Cells(6, 0) = LeggiTitoloCategoria(3);
  StringGrid1.Cells(7, 0) = LeggiTitoloCategoria(4);
  StringGrid1.Cells(8, 0) = LeggiTitoloCategoria(5);
  int larghezze[] = {34, 110, 270, 80, 40, 85, 85, 85, 85, 3};
  // The category titles are the user's: their columns take them whole, the item column gives up
  // the room.
  TCanvas misura;
  // Measuring with the grid's effective font matters: another font would give widths that cut the
  // titles.
  misura.Font = StringGrid1.EffectiveFont();
  int extra = 0;
  for (int c = 5; c <= 8; ++c) {
    // A column grows only when its title needs it. A title 100 pixels wide needs 110, which is 25
    // more than the default 85, and the item column then drops from 270 to 245.
    const int w = std::max(larghezze[c], misura.TextWidth(StringGrid1.Cells(c, 0)) + 10);
    extra += w - larghezze[c];
    larghezze[c] = w;
  }
  // The item column gives up the extra width but keeps at least 150 pixels, so very long category
  // titles make the grid wider than planned instead of hiding the descriptions.
  larghezze[2] = std::max(150, larghezze[2] - extra);
  for (int c = 0; c < kColonne; ++c) StringGrid1.ColWidths(c) = larghezze[c];
  const int distinta[] = {30, 90, 170, 60, 60, 60, 60, 30, 70, 80, 70};
  for (int c = 0; c < 11; ++c) StringGrid2.ColWidths(c) = distinta[c];
  const int espl[] = {34, 70, 100, 290, 80, 40, 80, 90, 50};
  for (int c = 0; c < 9; ++c) StringGrid_espl.ColWidths(c) = StringGrid_riep.ColWidths(c) = espl[c];
  Numera(StringGrid1);
  Intestazioni(StringGrid2, {"", "Codice", "Descizione", "Esistono", "Servono", "Restano", "Ordinare", "U.M.",
                             "Cod.For.", "Fornitori", "Costo Ultimo"});
  Intestazioni(StringGrid_espl, {"N.", "P.Finito", "Codice", "Descrizione", "Quantità", "UM", "Costo", "Importo", "IVA"});
  Intestazioni(StringGrid_riep, {"N.", "Codice", "Descrizione", "Quantità", "UM", "Rif. PF", "Costo", "Importo", "IVA"});
  // The result tabs stay hidden until CalcolaDistintaLavorazione has something to put in them.
  TabSheet_dist.TabVisible = TabSheet_espl.TabVisible = TabSheet_riep.TabVisible = false;
  CreaMenu();
  AggiornaComandi();
}

// Searches from the bottom, so blank rows in between are inside the range: codes in rows 1 and 4
// give 4. Callers decide whether to skip or keep such gaps. An empty grid gives 0, which makes
// their loops run no times.
int TFormDisLav::UltimaRiga() const {
  for (int r = StringGrid1.RowCount - 1; r >= 1; --r)
    if (TestoNonVuoto(StringGrid1.Cells(1, r))) return r;
  return 0;
}

namespace qoDisLavWin {

// Builds one line record from a grid row. The caller must hand it to the shared list with
// AccodaRiga. Only the quantity reports through errore; a category that can't be read silently
// becomes 0.
RecRigaDoc* RigaDaGriglia(const TStringGrid& g, int r, bool& errore) {
  RecRigaDoc* l = NuovaRiga();
  // Code, description and unit are cut to 15, 60 and 2 characters, the lengths a line record is
  // given here, so longer typed text loses its tail.
  auto taglia = [](const std::string& s, size_t n) { return s.size() > n ? s.substr(0, n) : s; };
  l->Riga.Codice = taglia(TogliSpazi(g.Cells(1, r)), 15);
  l->Riga.Descrizione = taglia(g.Cells(2, r), 60);
  l->Riga.Quantita = LeggiNumero(g.Cells(3, r), ParametriSys.FormatoQuantita, errore);
  l->Riga.UnitaMisura = taglia(g.Cells(4, r), 2);
  l->Riga.CategoriaMerc = NumeroCategoria(g.Cells(5, r));
  l->Riga.CategoriaA = NumeroCategoria(g.Cells(6, r));
  l->Riga.CategoriaB = NumeroCategoria(g.Cells(7, r));
  l->Riga.CategoriaC = NumeroCategoria(g.Cells(8, r));
  // The bill reference has its own error flag, so an unreadable one drops to 0, no bill, without
  // reporting the row as wrong data.
  bool erroreRif = false;
  l->Riga.DistintaBase = TestoNonVuoto(g.Cells(9, r)) ? LeggiNumeroControllo(TogliSpazi(g.Cells(9, r)), erroreRif) : 0;
  if (erroreRif) l->Riga.DistintaBase = 0;
  return l;
}

}  // namespace qoDisLavWin

// Rebuilds the shared line list from the grid, dropping whatever it held, so pointers to earlier
// lines must not be used after this call. Rows without a code are skipped and leave no gap in the
// list.
bool TFormDisLav::LeggiRigheProduzione(bool massimo) {
  SvuotaRighe();
  bool errore = false, quantita = false;
  // The rows with a code are counted beforehand because the maximum-production rule depends on the
  // total, which the second loop would know only at its end.
  int conCodice = 0;
  for (int r = 1; r <= UltimaRiga(); ++r)
    if (TestoNonVuoto(StringGrid1.Cells(1, r))) ++conCodice;
  for (int r = 1; r <= UltimaRiga(); ++r) {
    if (!TestoNonVuoto(StringGrid1.Cells(1, r))) continue;
    RecRigaDoc* l = qoDisLavWin::RigaDaGriglia(StringGrid1, r, errore);
    // Tested on the typed quantity, before stock is taken off. A row of 4 with 10 in stock ends as
    // a line of 0, yet the result is still true and the calculation goes ahead.
    if (NumeroNonZero(l->Riga.Quantita)) quantita = true;
    // For a single article the maximum is counted in pieces of that article, so the typed quantity
    // is replaced by 1 and stock is not deducted. With two or more rows the typed proportions
    // stay, and the maximum refers to the order as a whole.
    if (massimo && conCodice < 2) {
      l->Riga.Quantita = 1;
    } else if (CheckBox1.Checked) {
      const double giacenza = NumeroCampoArticolo(LeggiArticoloRiga(l), 22);
      // Only what stock doesn't cover is produced: 10 asked with 4 in stock leaves 6, and with 12
      // in stock leaves 0. A negative stock of -3 raises the line to 13.
      l->Riga.Quantita = std::max(0.0, l->Riga.Quantita - giacenza);
    }
    AccodaRiga(l);
  }
  SegnalaDatiErrati(errore, "Distinta di lavorazione");
  return quantita;
}

// Reads the grid for saving, not for calculating: quantities stay as typed whatever CheckBox1
// says, and blank rows up to the last code are kept so the list comes back with the same layout.
// VAT code, cost and price have no column here, so they are taken from the item.
void TFormDisLav::LeggiGrigliaProduzione() {
  SvuotaRighe();
  bool errore = false;
  for (int r = 1; r <= UltimaRiga(); ++r) {
    RecRigaDoc* l = qoDisLavWin::RigaDaGriglia(StringGrid1, r, errore);
    if (ELEM* e = LeggiArticoloRiga(l)) {
      l->Riga.CodiceIva = NumeroCampoArticolo(e, 5);
      l->Riga.Costo = NumeroCampoArticolo(e, 28);
      l->Riga.Prezzo = NumeroCampoArticolo(e, 6);
    }
    AccodaRiga(l);
  }
  SegnalaDatiErrati(errore, "Produzione");
}

// The reverse of LeggiGrigliaProduzione: the shared line list replaces the whole grid. The list
// itself is only read and stays filled for the caller.
void TFormDisLav::RiempiDaRighe() {
  using qoDisLavWin::Cat;
  // This empties the title row and the row numbers too, which is why both are written again below.
  StringGrid1.ClearCells();
  int n = 0;
  for (RecRigaDoc* l = ListaRigheDoc.PrimaRigaDoc; l; l = l->Psucc) ++n;
  // Leaves at least 100 free rows under the lines: 250 lines give 351 rows, while 200 or fewer
  // give the initial 301.
  StringGrid1.RowCount = std::max(qoDisLavWin::kRigheIniziali, n + 101);
  qoDisLavWin::Intestazioni(StringGrid1, {"", "Codice", "Articolo da Produrre", "Quantità", "U.M."});
  StringGrid1.Cells(5, 0) = LeggiTitoloCategoria(6);
  StringGrid1.Cells(6, 0) = LeggiTitoloCategoria(3);
  StringGrid1.Cells(7, 0) = LeggiTitoloCategoria(4);
  StringGrid1.Cells(8, 0) = LeggiTitoloCategoria(5);
  qoDisLavWin::Numera(StringGrid1);
  int r = 1;
  for (RecRigaDoc* l = ListaRigheDoc.PrimaRigaDoc; l; l = l->Psucc, ++r) {
    StringGrid1.Cells(1, r) = l->Riga.Codice;
    StringGrid1.Cells(2, r) = l->Riga.Descrizione;
    StringGrid1.Cells(3, r) = qoDisLavWin::Q(l->Riga.Quantita);
    StringGrid1.Cells(4, r) = l->Riga.UnitaMisura;
    StringGrid1.Cells(5, r) = Cat(6, l->Riga.CategoriaMerc);
    StringGrid1.Cells(6, r) = Cat(3, l->Riga.CategoriaA);
    StringGrid1.Cells(7, r) = Cat(4, l->Riga.CategoriaB);
    StringGrid1.Cells(8, r) = Cat(5, l->Riga.CategoriaC);
    // Only a positive reference is shown. RigaDaGriglia reads the empty cell back as 0, so a line
    // without a bill stays without one.
    StringGrid1.Cells(9, r) = l->Riga.DistintaBase > 0 ? FormattaCodiceControllo(l->Riga.DistintaBase) : "";
  }
  // Must be set before AggiornaComandi, which reads it to decide whether "D. B." is visible.
  RiempitaDaLista = true;
  AggiornaComandi();
}

// Brings buttons and menu entries in line with the grid. It has to be called after every change
// that may add the first code or remove the last one.
void TFormDisLav::AggiornaComandi() {
  const bool righe = UltimaRiga() > 0;
  for (TButton* b : {&Button_dist, &Button_lancio, &Button_etc, &Button_db, &Button_canc, &Button_azz, &Button_sosp,
                     &Button_stampa, &Button_copia})
    b->Enabled = righe;
  // A list that came from a document can't be suspended, so the command is hidden here and
  // Button_sospClick refuses it as well.
  Button_sosp.Visible = !DaDocumento;
  // Menus and entries are looked up by their text, and one that isn't found is skipped without
  // notice. A changed caption must be changed here too, or the entry stops following the grid.
  if (TMenuItem* m = MainMenu1.Items.Find("File")) {
    for (const char* v : {"Stampa", "Copia su", "Aggiungi su", "Sospendi"})
      if (TMenuItem* i = m->Find(v)) i->Enabled = righe;
    if (TMenuItem* i = m->Find("Sospendi")) i->Visible = !DaDocumento;
  }
  if (TMenuItem* m = MainMenu1.Items.Find("Righe"))
    for (const char* v : {"Cancella", "Azzera", "Dati colonna", "Distinta Base"})
      if (TMenuItem* i = m->Find(v)) i->Enabled = righe;
  if (TMenuItem* m = MainMenu1.Items.Find("Produzione"))
    for (int i = 0; i < m->Count(); ++i) m->Items(i)->Enabled = righe;
  if (MenuSceltaMag) MenuSceltaMag->Enabled = righe;
  // After a fill from a line list the lines' own bills follow the settings.
  if (RiempitaDaLista) {
    const bool db = ModuloProduzioneAttivo() && ParametriSys.DistintaBaseDocOk;
    Button_db.Visible = db;
    if (MenuDistinta) MenuDistinta->Visible = db;
  }
}

// Fills the three result grids and the maximum production in one pass. It reads the grid twice:
// once with the real quantities for the explosion, then again under the maximum-production rule.
// The shared line list is therefore left with the second reading, and later commands have to read
// the grid afresh.
void TFormDisLav::CalcolaDistintaLavorazione(TObject*) {
  using qoDisLavWin::Q;
  TStringGrid& g = StringGrid2;
  // With no quantity typed, the work order is reduced to one blank row and ordering is switched
  // off. The work-order number isn't advanced.
  if (!LeggiRigheProduzione(false)) {
    g.RowCount = 2;
    for (int c = 0; c < g.ColCount; ++c) g.Cells(c, 1) = "";
    QualcosaDaOrdinare = false;
    BitBtn4.Enabled = false;
    return;
  }
  RecDistintaLavorazione d;
  EsplodiRighe(ListaRigheDoc.PrimaRigaDoc, CheckBox1.Checked, true, d);
  // Codes not found in the item archive have no stock or supplier to compare, so they are listed
  // first with only the quantity needed. These pointers belong to the shared list and are valid
  // only until it is read again further down.
  std::vector<RecRigaDoc*> mancanti;
  for (RecRigaDoc* l = ListaRigheDoc.PrimaRigaDoc; l; l = l->Psucc)
    if (!LeggiArticoloRiga(l)) mancanti.push_back(l);
  // One row for the titles plus one for each entry, but never fewer than 2, because the grid needs
  // a body row under its fixed one. No entries give 2 rows, three entries give 4.
  g.RowCount = std::max<int>(2, static_cast<int>(mancanti.size() + d.Fabbisogni.size()) + 1);
  for (int r = 1; r < g.RowCount; ++r)
    for (int c = 0; c < g.ColCount; ++c) g.Cells(c, r) = "";
  // The counter runs on through both loops, so the numbering continues from the unknown codes to
  // the components and ends one past the last row written.
  int r = 1;
  for (RecRigaDoc* l : mancanti) {
    g.Cells(0, r) = std::to_string(r);
    g.Cells(1, r) = l->Riga.Codice;
    g.Cells(2, r) = l->Riga.Descrizione;
    g.Cells(4, r) = Q(l->Riga.Quantita);
    g.Cells(7, r) = l->Riga.UnitaMisura;
    ++r;
  }
  QualcosaDaOrdinare = false;
  const bool confezioni = CheckBox2.Checked, decimali = CheckBox3.Checked;
  for (const auto& [codice, f] : d.Fabbisogni) {
    // Stock is rounded to the quantity format before the subtraction, so digits beyond those the
    // user sees can't tip a component into shortage.
    const double esistono = ArrotondaNumero(ParametriSys.FormatoQuantita, NumeroCampoArticolo(f.Articolo, 22));
    // Pieces per package; 0 means count in pieces, either because the box is unchecked or because
    // the item has no package size.
    const double pezzi = confezioni ? NumeroCampoArticolo(f.Articolo, 42) : 0;
    const double resto = esistono - f.Quantita;
    g.Cells(0, r) = std::to_string(r);
    g.Cells(1, r) = TestoCampoArticolo(f.Articolo, 1);
    g.Cells(2, r) = TestoCampoArticolo(f.Articolo, 3);
    g.Cells(3, r) = pezzi > 0 ? FormattaConfezioni(esistono, pezzi, decimali) : TestoCampoArticolo(f.Articolo, 22);
    g.Cells(4, r) = FormattaConfezioni(f.Quantita, pezzi, decimali);
    // Each component fills either "Restano" or "Ordinare". With 10 in stock, needing 7 leaves 3,
    // needing exactly 10 leaves 0 with nothing to order, and needing 14 orders 4.
    if (resto >= 0) {
      g.Cells(5, r) = FormattaConfezioni(resto, pezzi, decimali);
    } else {
      g.Cells(6, r) = FormattaConfezioni(-resto, pezzi, decimali);
      QualcosaDaOrdinare = true;
    }
    g.Cells(7, r) = TestoCampoArticolo(f.Articolo, 4);
    g.Cells(8, r) = TestoCampoArticolo(f.Articolo, 14);
    g.Cells(9, r) = TestoCampoArticolo(f.Articolo, 23);
    const double costo = NumeroCampoArticolo(f.Articolo, 28);
    // The cost follows the unit of the quantities: at 2.5 a piece and 12 pieces a package the cell
    // shows 30. CreaListaOrdine relies on this, as it takes quantity and cost from the same row.
    g.Cells(10, r) = pezzi > 0 ? FormattaNumero(LeggiDecimaliPrezzo(), false, costo * pezzi)
                               : TestoCampoArticolo(f.Articolo, 28);
    ++r;
  }
  // The explosion, completed from the items, and its summary.
  double materia = 0, finito = 0;
  // A finished product keeps the description it already has; a component takes the item's. Costs
  // go into two separate totals, so 5 pieces at 2 add 10 either to the finished products or to the
  // raw material.
  for (RecEsplosione& e : d.Esplosione) {
    if (!e.ProdottoFinito) e.Riga.Descrizione = TestoCampoArticolo(e.Articolo, 3);
    e.Riga.CodiceIva = NumeroCampoArticolo(e.Articolo, 5);
    e.Riga.UnitaMisura = TestoCampoArticolo(e.Articolo, 4);
    e.Riga.Costo = NumeroCampoArticolo(e.Articolo, 28);
    (e.ProdottoFinito ? finito : materia) += e.Riga.Costo * e.Riga.Quantita;
  }
  TStringGrid& ge = StringGrid_espl;
  ge.RowCount = std::max<int>(2, static_cast<int>(d.Esplosione.size()) + 1);
  int n = 1;
  for (const RecEsplosione& e : d.Esplosione) {
    ge.Cells(0, n) = std::to_string(n);
    // Components carry the bare number of the product they belong to, and the product's own row
    // has the same number behind an arrow, so the rows can be matched by eye.
    ge.Cells(1, n) = e.ProdottoFinito ? " PF ---> " + std::to_string(e.NumeroProdotto) : std::to_string(e.NumeroProdotto);
    ge.Cells(2, n) = e.Riga.Codice;
    ge.Cells(3, n) = e.Riga.Descrizione;
    ge.Cells(4, n) = Q(e.Riga.Quantita);
    ge.Cells(5, n) = e.Riga.UnitaMisura;
    ge.Cells(6, n) = FormattaNumero(LeggiDecimaliPrezzo(), false, e.Riga.Costo);
    ge.Cells(7, n) = FormattaNumero(LeggiDecimaliImporti(), false, e.Riga.Costo * e.Riga.Quantita);
    ge.Cells(8, n) = FormattaNumero(OpzioniComuni.FormatoPercentuali, false, e.Riga.CodiceIva);
    ++n;
  }
  Label_mpEspl.Caption = "Materia Prima " + FormattaNumero(LeggiDecimaliImporti(), false, materia);
  Label_pfEspl.Caption = "Prodotto Finito " + FormattaNumero(LeggiDecimaliImporti(), false, finito);
  // Taken after the loop that completes the explosion, since the summary rows show the unit, cost
  // and VAT filled in there.
  const std::vector<const RecEsplosione*> riep = RiepilogaEsplosione(d);
  TStringGrid& gr = StringGrid_riep;
  gr.RowCount = std::max<int>(2, static_cast<int>(riep.size()) + 1);
  double totale = 0;
  n = 1;
  for (const RecEsplosione* e : riep) {
    gr.Cells(0, n) = std::to_string(n);
    gr.Cells(1, n) = e->Riga.Codice;
    gr.Cells(2, n) = e->Riga.Descrizione;
    gr.Cells(3, n) = Q(e->Riga.Quantita);
    gr.Cells(4, n) = e->Riga.UnitaMisura;
    gr.Cells(5, n) = e->RifProdotti;
    gr.Cells(6, n) = FormattaNumero(LeggiDecimaliPrezzo(), false, e->Riga.Costo);
    gr.Cells(7, n) = FormattaNumero(LeggiDecimaliImporti(), false, e->Riga.Costo * e->Riga.Quantita);
    gr.Cells(8, n) = FormattaNumero(OpzioniComuni.FormatoPercentuali, false, e->Riga.CodiceIva);
    // Adds unrounded amounts, so the total may differ slightly from the sum of the rounded amounts
    // in the column.
    totale += e->Riga.Costo * e->Riga.Quantita;
    ++n;
  }
  Label_mpRiep.Caption = "Materia Prima " + FormattaNumero(LeggiDecimaliImporti(), false, totale);
  BitBtn4.Enabled = QualcosaDaOrdinare;
  // The counter starts at 1 and moves on with each row written, so more than 1 means there is
  // something to print.
  Button_stDist.Enabled = r > 1;
  // Explains an empty work order: quantities were typed, but stock covers them all and nothing is
  // left to produce.
  if (CheckBox1.Checked && d.Fabbisogni.empty() && mancanti.empty())
    MostraMessaggio("Viene utilizzata la quantità esistente in magazzino");
  // The maximum production: with "Produrre considerando la Quantità esistente" what the stock
  // makes as the work order itself uses it (semi-finished goods on the shelf count), else the
  // components' stock against the bill exploded down to them.
  int conCodice = 0;
  for (int i = 1; i <= UltimaRiga(); ++i)
    if (TestoNonVuoto(StringGrid1.Cells(1, i))) ++conCodice;
  GroupBox_max.Caption = conCodice < 2 ? " Max produzione dell'articolo " : " Max produzione dell'ordine ";
  // Empties and refills the shared list, so everything that needs the real quantities must be
  // finished by now.
  LeggiRigheProduzione(true);
  RecMaxProduzione max;
  if (CheckBox1.Checked) {
    max = CalcolaMaxProduzioneGiacenza(ListaRigheDoc.PrimaRigaDoc);
  } else {
    // A separate result keeps this explosion, made with other options, from mixing with the one
    // shown in the grids.
    RecDistintaLavorazione m;
    EsplodiRighe(ListaRigheDoc.PrimaRigaDoc, false, false, m);
    max = CalcolaMaxProduzione(m);
  }
  Label_max.Caption = max.Testo();
  Label_sottosc.Caption = max.TestoLimitante();
  // Each completed calculation takes the next number, "Aggiorna" included: 7 becomes 8.
  // ApriProduzione stores it when the window closes.
  SpinEdit2.Value = SpinEdit2.Value + 1;
  TabSheet_dist.TabVisible = TabSheet_espl.TabVisible = TabSheet_riep.TabVisible = true;
  // Moves on only from the two input tabs, so "Aggiorna" pressed on the explosion or the summary
  // leaves the user there.
  if (PageControl1.ActivePage == &TabSheet_dati || PageControl1.ActivePage == &TabSheet_info)
    PageControl1.ActivePage = &TabSheet_dist;
}

// Also handles clicks on CheckBox3. It changes only what is visible: the quantities switch between
// pieces and packages at the next calculation.
void TFormDisLav::CheckBox2Click(TObject*) { CheckBox3.Visible = CheckBox2.Checked; }

// Overwrites the row with the item's data, except for a quantity already typed. The item must have
// been found before the call.
void TFormDisLav::RiempiRigaArticolo(int r, const ELEM* e) {
  using qoDisLavWin::Cat;
  const auto numero = [&](int d) { return static_cast<int>(NumeroCampoArticolo(e, d)); };
  StringGrid1.Cells(1, r) = TestoCampoArticolo(e, 1);
  StringGrid1.Cells(2, r) = TestoCampoArticolo(e, 3);
  if (!TestoNonVuoto(StringGrid1.Cells(3, r))) StringGrid1.Cells(3, r) = qoDisLavWin::Q(1);
  StringGrid1.Cells(4, r) = TestoCampoArticolo(e, 4);
  StringGrid1.Cells(5, r) = Cat(6, numero(16));
  StringGrid1.Cells(6, r) = Cat(3, numero(17));
  // The active warehouse index counts from 0 and categories from 1, so index 0 becomes category 1.
  // Without the added 1 the first warehouse would look like no category and leave the cell blank.
  StringGrid1.Cells(7, r) = Cat(4, numero(18));
  // With several warehouses the active one is the line's, else the item's own field.
  StringGrid1.Cells(8, r) = NumeroMagazzini() > 1 && StatoMagazzini.Attivo ? Cat(5, StatoMagazzini.IndiceAttivo + 1)
                                                                           : Cat(5, numero(19));
  // The old reference belonged to the item that was in the row before, so it must not pass to the
  // new one.
  StringGrid1.Cells(9, r) = "";
}

void TFormDisLav::StringGrid1KeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key != VK_RETURN && Key != VK_TAB) return;
  const int r = StringGrid1.Row, c = StringGrid1.Col;
  if (r < 1 || c < 1) return;
  std::string v = TogliSpazi(StringGrid1.Cells(c, r));
  // In row 1 there is only the title above, so a "+" there stays as typed.
  if (r > 1 && v == "+") v = StringGrid1.Cells(c, r - 1);
  StringGrid1.Cells(c, r) = v;
  if (c == 1 && !v.empty()) {
    // The cast to unsigned char is required: toupper is undefined for negative values, which
    // accented letters can give.
    for (char& ch : v) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    StringGrid1.Cells(1, r) = v;
    // An unknown code stays in the cell in capitals and the rest of the row is left alone. It
    // appears later at the top of the work order, among the codes without an item.
    if (ELEM* e = CercaArticolo(v, 1)) RiempiRigaArticolo(r, e);
  } else if (c == 3 && !v.empty()) {
    bool errore = false;
    const double q = LeggiNumero(v, ParametriSys.FormatoQuantita, errore);
    // The wrong text stays in the cell so the user can correct it.
    if (errore) MostraErrore("Valore numerico errato (" + v + ")");
    else StringGrid1.Cells(3, r) = qoDisLavWin::Q(q);
  }
  if (Key == VK_RETURN) {
    // Enter goes from the code or description to the quantity, and from there or beyond to the
    // code of the next row. On the last row the cursor stays where it is.
    if (c < 3) {
      StringGrid1.Col = 3;
    } else if (r + 1 < StringGrid1.RowCount) {
      StringGrid1.Row = r + 1;
      StringGrid1.Col = 1;
    }
    // Clearing the key stops the grid from handling Enter a second time. Tab is left untouched, so
    // the grid itself moves to the next cell.
    Key = 0;
  }
  AggiornaComandi();
}

// Saves the components to order as a list file. The line list is built only after the user has
// confirmed a name, so cancelling changes nothing.
void TFormDisLav::BitBtn4Click(TObject*) {
  if (!QualcosaDaOrdinare) return;
  std::string descr;
  // Looks from the current row upwards for the nearest description, so a cursor on the blank row
  // below the list still gives a useful name.
  for (int r = std::max(1, static_cast<int>(StringGrid1.Row)); r >= 1 && descr.empty(); --r)
    descr = TogliSpazi(StringGrid1.Cells(2, r));
  std::string nome = "Ordine per produrre " + descr;
  // The description goes into a file name, so characters such as a slash become spaces: "Tavolo
  // 80/120" gives "Tavolo 80 120".
  for (char& c : nome)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '-' || c == '_')) c = ' ';
  if (!ChiediNomeFile("Salvare su...", "", nome, Cartelle.CartellaDocumenti, "Laa", "Lista Articoli da Ordinare|*.Laa",
                      "", true))
    return;
  CreaListaOrdine(StringGrid2, CheckBox2.Checked);
  SalvaListaRighe(SceltaFile.NomeFileScelto, false);
  SvuotaRighe();
}

// Turns the displayed work order into lines for an order. It replaces the shared line list and
// leaves it filled; the caller saves and empties it.
void CreaListaOrdine(const TStringGrid& g, bool confezioni) {
  (void)confezioni;  // "Ordinare" is read as shown: packages when the grid shows them
  SvuotaRighe();
  for (int r = 1; r < g.RowCount; ++r) {
    if (!TestoNonVuoto(g.Cells(1, r))) continue;
    const double q = LeggiNumeroOZero(g.Cells(6, r), ParametriSys.FormatoQuantita);
    // A blank "Ordinare" cell reads as 0, so components covered by stock are skipped. So are codes
    // without an item, whose row never gets a value in that column.
    if (q < 0.0001) continue;
    RecRigaDoc* l = NuovaRiga();
    l->Riga.Codice = g.Cells(1, r).substr(0, 15);
    l->Riga.Descrizione = g.Cells(2, r).substr(0, std::min<size_t>(60, g.Cells(2, r).size()));
    l->Riga.Quantita = q;
    l->Riga.UnitaMisura = g.Cells(7, r).substr(0, std::min<size_t>(2, g.Cells(7, r).size()));
    // There is no purchase price in the grid, so the last cost serves as both cost and price, per
    // package when the quantity is in packages.
    l->Riga.Costo = l->Riga.Prezzo = LeggiNumeroOZero(g.Cells(10, r), LeggiDecimaliPrezzo());
    if (ELEM* e = LeggiArticoloRiga(l)) {
      l->Riga.CodiceIva = NumeroCampoArticolo(e, 5);
      l->Riga.CategoriaA = static_cast<int32_t>(NumeroCampoArticolo(e, 17));
      l->Riga.CategoriaB = static_cast<int32_t>(NumeroCampoArticolo(e, 18));
      l->Riga.CategoriaC = static_cast<int32_t>(NumeroCampoArticolo(e, 19));
      l->Riga.CategoriaMerc = static_cast<int32_t>(NumeroCampoArticolo(e, 16));
    }
    l->Riga.DistintaBase = 0;
    AccodaRiga(l);
  }
}

// Reads the grid again instead of using the last work order, so edits made since then count. With
// CheckBox1 checked the lines are launched net of stock.
void TFormDisLav::LanciaProduzione(TObject*) {
  const bool quantita = LeggiRigheProduzione(false);
  if (!quantita || !ListaRigheDoc.PrimaRigaDoc) return;
  ArgLancio a;
  // Points into the shared list, which must stay filled until the launch returns.
  a.PrimaRiga = ListaRigheDoc.PrimaRigaDoc;
  a.Descrizione = Edit1.Text;
  a.Numero = SpinEdit1.Value;
  a.SegnalaGiacenza = CheckBox_gmz.Checked;
  DecodeDate(DateTimePicker1.Date, a.Anno, a.Mese, a.Giorno);
  // The codes are taken from the grid as typed, apart from spaces, so they are not cut to 15
  // characters like those in the lines.
  for (int r = 1; r <= UltimaRiga(); ++r)
    if (TestoNonVuoto(StringGrid1.Cells(1, r))) a.Codici.push_back(TogliSpazi(StringGrid1.Cells(1, r)));
  // The leading colons are needed: without them the name would mean this method, not the free
  // function that does the launch.
  const EsitoLancio e = ::LanciaProduzione(a);
  // The number is copied back whatever the outcome, and ApriProduzione then stores it for the next
  // time.
  SpinEdit1.Value = a.Numero;
  if (e == EsitoLancio::Completato) SvuotaRighe();
}

// The label window works on the current line list, so the grid is read first; with CheckBox1
// checked the quantities are net of stock.
void TFormDisLav::Button_etcClick(TObject*) {
  if (!LeggiRigheProduzione(false)) return;
  // Print mode, no search, the current line list, no header tab.
  if (ServiziStampaDoc.ApriStampaEtichette) ServiziStampaDoc.ApriStampaEtichette(ArchArticoli, 1, 0, 1, 0);
  else FunzioneNonDisponibile();
}

void TFormDisLav::Button_dbClick(TObject*) {
  const int r = StringGrid1.Row;
  if (r < 1 || !CercaArticolo(TogliSpazi(StringGrid1.Cells(1, r)), 1)) return;
  bool errore = false;
  // A row without a reference starts from the marker NessunaDistintaRiga. The same variable brings
  // back the choice, and only values above 0 and below the marker are written to the cell; the
  // others clear it.
  int32_t rif = TestoNonVuoto(StringGrid1.Cells(9, r)) ? LeggiNumeroControllo(TogliSpazi(StringGrid1.Cells(9, r)), errore)
                                                        : NessunaDistintaRiga;
  if (!ServiziPrezziRiga.ModificaDistintaRiga) {
    FunzioneNonDisponibile();
    return;
  }
  // The edit service also returns a cost and flags for using it. This grid has no cost or price
  // column, so they are dropped.
  double costo = 0;
  bool usaCosto = false, usaPrezzo = false;
  if (!ServiziPrezziRiga.ModificaDistintaRiga(r, rif, costo, usaCosto, usaPrezzo)) return;
  StringGrid1.Cells(9, r) = (rif > 0 && rif < NessunaDistintaRiga) ? FormattaCodiceControllo(rif) : "";
}

// Moves each following row up by one and blanks the last. Column 0 is left out, so the row numbers
// stay in sequence.
void TFormDisLav::Button_cancClick(TObject*) {
  const int r = StringGrid1.Row;
  if (r < 1) return;
  for (int i = r; i < StringGrid1.RowCount - 1; ++i)
    for (int c = 1; c < qoDisLavWin::kColonne; ++c) StringGrid1.Cells(c, i) = StringGrid1.Cells(c, i + 1);
  for (int c = 1; c < qoDisLavWin::kColonne; ++c) StringGrid1.Cells(c, StringGrid1.RowCount - 1) = "";
  AggiornaComandi();
}

void TFormDisLav::Button_azzClick(TObject*) {
  if (!ChiediSiNo("Confermi la cancellazione di tutte le righe")) return;
  for (int r = 1; r < StringGrid1.RowCount; ++r)
    for (int c = 1; c < qoDisLavWin::kColonne; ++c) StringGrid1.Cells(c, r) = "";
  StringGrid1.Row = 1;
  AggiornaComandi();
}

// Saves the rows as typed and closes the window; the next opening that doesn't come from a
// document puts them back.
void TFormDisLav::Button_sospClick(TObject*) {
  if (DaDocumento) return;
  LeggiGrigliaProduzione();
  SalvaListaRighe(PercorsoSospesoProduzione(), false);
  ModalResult = mrOk;
}

void TFormDisLav::Button_esciClick(TObject*) { ModalResult = mrCancel; }

namespace qoDisLavWin {

// The rows of the hand-over: nine lines each, columns 1 to 9.
void CaricaConsegna(TFormDisLav& f) {
  TQorTextFile file;
  if (!file.OpenRead(PercorsoDisLavHandOver())) return;
  std::vector<std::string> righe;
  std::string s;
  while (file.ReadLine(s)) righe.push_back(s);
  int r = f.UltimaRiga() + 1;
  // Takes complete groups of nine only: 20 lines give two rows and the last two lines are ignored.
  for (size_t k = 0; k + 9 <= righe.size(); k += 9, ++r) {
    // Grows the grid while 100 rows are still free, so there is room to type after loading. With
    // 301 rows this happens at row 201 and gives 602.
    if (r >= f.StringGrid1.RowCount - 100) f.StringGrid1.RowCount = f.StringGrid1.RowCount + kRigheIniziali;
    for (int c = 1; c <= 9; ++c) f.StringGrid1.Cells(c, r) = righe[k + c - 1];
  }
  // Comes after the loop because rows added on the way have no number yet.
  Numera(f.StringGrid1);
}

}  // namespace qoDisLavWin

// Opens the window, or with lancio launches at once without showing it. The result says whether a
// production was carried out, not how the window was closed.
bool ApriProduzione(RecArchivio* archivio, bool daDocumento, bool lancio) {
  (void)archivio;
  if (!ControllaAccesso(qoDisLavWin::kAreaProduzione, true, true)) return false;
  // Reset first, so the result can't come from an earlier run.
  StatoProduzione.ProduzioneEseguita = false;
  TFormDisLav f;
  f.DaDocumento = daDocumento;
  if (daDocumento) qoDisLavWin::CaricaConsegna(f);
  // The stored settings must be in the controls before the launch branch below, because
  // LanciaProduzione reads description, number and options from them.
  f.Edit1.Text = UltDisLav.DisLavVal1.empty() ? "Produzione" : UltDisLav.DisLavVal1;
  f.Edit2.Text = UltDisLav.DisLavVal2.empty() ? "Distinta di Lavorazione" : UltDisLav.DisLavVal2;
  f.SpinEdit1.Value = UltDisLav.DisLavNumeroPnMag;
  f.SpinEdit2.Value = UltDisLav.DisLavNumero;
  f.CheckBox1.Checked = UltDisLav.DisLavQtaEsistenteOk;
  f.CheckBox_gmz.Checked = UltDisLav.DisLavGiacenzaNegOk;
  f.CheckBox_inProd.Checked = UltDisLav.DisLavStampatoOk;
  f.DateTimePicker1.Date = Date();
  f.PageControl1.ActivePage = &f.TabSheet_info;
  const bool piuMagazzini = archivio && NumeroMagazzini() > 1;
  if (piuMagazzini) {
    ImpostaMagazzinoAttivo(UltDisLav.DisLavVal3);
    f.Label3_Mm.Caption = FormattaMagazzinoAttivo();
  }
  // This only informs: the result isn't used and the window opens either way.
  ControllaProduzioneAttiva();
  if (lancio) {
    f.LanciaProduzione();
  } else {
    // A suspended list is resumed only when the window is opened on its own, so it can't replace
    // rows handed over by a document. The file is deleted once loaded, so the same list isn't
    // resumed twice.
    if (!daDocumento && FileExists(PercorsoSospesoProduzione())) {
      SvuotaRighe();
      CaricaListaRighe(PercorsoSospesoProduzione());
      f.RiempiDaRighe();
      DeleteFile(PercorsoSospesoProduzione());
    }
    f.AggiornaComandi();
    f.MostraInfo();
    // Typing starts in the code of the first free line.
    f.StringGrid1.Col = 1;
    // When the last row is already in use there is no free one, and the cursor stops there.
    f.StringGrid1.Row = std::min(f.UltimaRiga() + 1, f.StringGrid1.RowCount - 1);
    f.ActiveControl = &f.StringGrid1;
    f.ShowModal();
  }
  // The settings are kept however the window was closed, "Esci" included, and after a direct
  // launch too.
  UltDisLav.DisLavVal1 = f.Edit1.Text;
  UltDisLav.DisLavVal2 = f.Edit2.Text;
  UltDisLav.DisLavNumeroPnMag = f.SpinEdit1.Value;
  UltDisLav.DisLavNumero = f.SpinEdit2.Value;
  UltDisLav.DisLavQtaEsistenteOk = f.CheckBox1.Checked;
  UltDisLav.DisLavGiacenzaNegOk = f.CheckBox_gmz.Checked;
  UltDisLav.DisLavStampatoOk = f.CheckBox_inProd.Checked;
  if (piuMagazzini) UltDisLav.DisLavVal3 = LeggiCodiceMagazzinoAttivo();
  // The line list is shared with the rest of the program, so it is left empty for the next user.
  SvuotaRighe();
  return StatoProduzione.ProduzioneEseguita;
}
