// The counter sale's command table: menus, shortcuts, tool and touch buttons, the grid's popup,
// what each command needs to be shown and enabled, and the commands that live nowhere else.
#include "countersale/qoVenCmd.h"

#include <algorithm>
#include <array>

#include "archive/qoMagazz.h"
#include "archive/qoParSys.h"
#include "archive/qoServMag.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglTot.h"
#include "documents/qofattm3Info.h"
#include "common/HelpHtml.h"
#include "common/qoCalcol.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qoModCol.h"
#include "common/qoNonDisp.h"
#include "common/qoServTab.h"
#include "common/qoTabell.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "countersale/qoRigheBanco.h"
#include "countersale/qoVenAgg.h"
#include "countersale/qoVenDet.h"
#include "countersale/qoVenDetForm.h"
#include "countersale/qoVenIns.h"
#include "countersale/qoVenPrz.h"
#include "countersale/qoVenRiga.h"
#include "masterdata/qoCateg.h"
#include "masterdata/qoinseriOp.h"

namespace qoVenCmd {
namespace {

using F = TFormVenDet;

// The values index both kMenu and the array of created menus in CreaComandiVendita, so a new menu
// goes at the same place in the enum and in kMenu, before NUM_MENU.
enum MenuVendita { mVendita, mArticoli, mAnagrafica, mModifica, mMagazzini, mStrumenti, mHelp, NUM_MENU };
constexpr const char* kMenu[NUM_MENU] = {"&Vendita", "&Articoli", "&Anagrafica", "&Modifica",
                                         "Multi-Magazzino", "&Strumenti", "&Help"};

using Azione = void (*)(F&);

// One command of the table. Membro says which field of the window receives the created menu item;
// Strumento and Tocco name the buttons that follow it, null when there is none. They are pointers
// to members, so one constant table serves whatever window is passed in. A row that is not a
// separator needs both Membro and Esegui, since CreaComandiVendita uses them without a test.
struct RigaComando {
  MenuVendita Menu;
  const char* Voce;  // "-" a separator
  TShortCut Tasto = 0;
  TMenuItem* F::*Membro = nullptr;
  TButton F::*Strumento = nullptr;
  TButton F::*Tocco = nullptr;
  // True for a command that needs at least one filled row: AbilitaComandiVendita then sets its
  // Enabled from the row count.
  bool Righe = false;
  Azione Esegui = nullptr;
  Azione EseguiTocco = nullptr;  // a touch button that acts on its own
};

// Adds the Ctrl flag to a key code; being constexpr, it can be used directly in the table's
// shortcut column.
constexpr TShortCut Ctrl(uint16_t k) { return static_cast<TShortCut>(k | scCtrl); }

// ---- commands that live here

void TabellaDescrizioni(F& f) {
  TStringGrid& g = f.JvSg;
  const int r = g.Row;
  if (r < 1) return;
  const std::string prima = g.Cells(cvDescrizione, r);
  std::string valore = prima;
  ApriTabella("delle descrizioni", "DescDoc.tab", prima, false, true, true, -1, valore);
  // The cell is written only when the table gave back a different text, and the copy is limited to
  // 60 characters.
  if (valore != prima) g.Cells(cvDescrizione, r) = CopiaTesto(valore, 1, 60);
}

// Changes the values of the column the cursor stands in, then brings all that depends on them up
// to date: first the amount of each filled row, then the totals, which need those amounts, and
// last the current row's display.
void ModificaColonna(F& f) {
  TStringGrid& g = f.JvSg;
  const int c = g.Col;
  // The number format handed to the column editor follows the column: quantity, price, VAT and
  // cost each take theirs from the settings, any other column gets 1.
  const int codice = c == cvQuantita ? ParametriSys.FormatoQuantita
                     : c == cvPrezzo ? LeggiDecimaliPrezzo()
                     : c == cvIva    ? OpzioniComuni.FormatoPercentuali
                     : c == cvCosto  ? ParametriSys.FormatoCosti
                                     : 1;
  const int n = ContaRigheVendita(f);
  if (!ModificaColonnaJvGriglia(g, codice, n, {cvCodice, cvDescrizione, cvSconto, cvUnita})) return;
  // One flag goes through all the rows and is reported once after the loop, so several bad rows do
  // not bring up a message each.
  bool errore = false;
  for (int r = 1; r <= n; ++r) CalcolaImportoRigaGriglia(f, r, errore);
  SegnalaDatiErrati(errore, "");
  CalcolaTotaliVendita(f);
  AggiornaRigaCorrente(f);
}

void TrovaDuplicato(F& f) { MostraMessaggio(CercaArticoloDuplicato(f)); }

// Opens the cash journal search for the current row's code and the reference typed in the window.
// On the title row the code is empty and the search is still opened. ApriRicercaPnotaMag is a hook
// that may be unset, in which case the operator is told the function is not available.
void AnalisiPnota(F& f) {
  const TStringGrid& g = f.JvSg;
  const std::string codice = g.Row >= 1 ? TogliSpazi(g.Cells(cvCodice, g.Row)) : std::string();
  if (ApriRicercaPnotaMag)
    ApriRicercaPnotaMag(codice, f.ComboBox_Rif.Text, false);
  else
    FunzioneNonDisponibile();
}

// In the code and the description the result goes after a blank; elsewhere the cell is the
// expression and the result replaces it.
void Calcolatrice(F& f) {
  TStringGrid& g = f.JvSg;
  const int c = g.Col, r = g.Row;
  // With no cell to work on the calculator still opens, but its result is dropped.
  if (r < 1 || c < 1) {
    MostraCalcolatrice("", false);
    return;
  }
  const std::string cella = g.Cells(c, r);
  if (c == cvCodice || c == cvDescrizione) {
    const std::string risultato = MostraCalcolatrice("", true);
    // With "ABC" in the cell and a result of "12" the cell becomes "ABC 12"; a blank result leaves
    // it as it was.
    if (!TestoVuoto(risultato)) g.Cells(c, r) = cella + " " + risultato;
    return;
  }
  const std::string risultato = MostraCalcolatrice(cella, true);
  // The same text back means there is nothing to write or to recalculate.
  if (risultato == cella) return;
  g.Cells(c, r) = risultato;
  // The range relies on the order of the column constants: the columns from quantity to VAT enter
  // the row's amount, so the row is recalculated before the totals that add it up. A change in
  // another column leaves the amounts alone.
  if (c >= cvQuantita && c <= cvIva) {
    bool errore = false;
    CalcolaImportoRigaGriglia(f, r, errore);
    SegnalaDatiErrati(errore, "");
    CalcolaTotaliVendita(f);
  }
}

// The window is not used; the parameter is there so that CategoriaTipo can hand on what the table
// gives it.
void Categoria(F&, int tipo) {
  if (ApriCategorie)
    ApriCategorie(tipo);
  else
    FunzioneNonDisponibile();
}
// The table stores plain function pointers that take only the window, so the category kind is
// fixed at compile time: CategoriaTipo<6> is a function of its own that opens the editor of kind
// 6.
template <int Tipo>
void CategoriaTipo(F& f) {
  Categoria(f, Tipo);
}

// Shared by the menu command and the click on the quantity label. An empty row, the title row or a
// code not found in the archive ends without a message; only an unset service is told to the
// operator.
void QtaDisponibile(F& f) {
  const TStringGrid& g = f.JvSg;
  const std::string codice = g.Row >= 1 ? TogliSpazi(g.Cells(cvCodice, g.Row)) : std::string();
  const ELEM* e = codice.empty() ? nullptr : CercaArticolo(codice, 1);
  if (!e) return;
  if (ServiziInfoDettaglio.MostraQtaDisponibile)
    ServiziInfoDettaglio.MostraQtaDisponibile(e);
  else
    FunzioneNonDisponibile();
}

void Guida(F&) { ApriGuida(ModoVendita ? "vendite\\vendita_dettaglio.html" : "magazzino\\scarica_merce.html"); }

// The table. Separators have a caption "-" and nothing else.
const RigaComando kComandi[] = {
    {mVendita, "Stampa Scontrino", VK_F11, &F::StampaScontrino1, &F::Button_Scontrino, &F::Touch_Scontrino, true,
     [](F& f) { ScontrinoVendita(f, false); }, [](F& f) { ScontrinoVendita(f, true); }},
    {mVendita, "&Stampa", VK_F4, &F::Stampa1, &F::Button_Stampa, nullptr, true, [](F& f) { f.ComandoStampa(); }},
    {mVendita, "Stampa Etichette", 0, &F::Etichette1, &F::Button_Etc, nullptr, true,
     [](F& f) { f.ComandoStampaEtichette(); }},
    {mVendita, "-"},
    {mVendita, "&Aggiorna Magazzino", VK_F8, &F::AggiornaMagazzino1, &F::Button_Aggiorna, &F::Touch_Scarica, true,
     [](F& f) { AggiornaMagazzinoVendita(f); }},
    {mVendita, "Aggiorna ed Esci", 0, &F::AggiornaEsci1, &F::Button_AggEsci, nullptr, true,
     [](F& f) {
       // The window closes only when the warehouse took the sale; a posting refused or given up
       // keeps it open with its lines.
       if (AggiornaMagazzinoVendita(f)) f.Close();
     }},
    {mVendita, "Sospendi", 0, &F::Sospendi1, &F::Button_Sospendi, nullptr, true, [](F& f) { f.ComandoSospendi(); }},
    {mVendita, "-"},
    {mVendita, "Copia tutte le righe su", 0, &F::CopiaSu1, &F::Button_Copia, nullptr, true,
     [](F& f) { f.ComandoCopiaRighe(false); }},
    {mVendita, "Aggiungi tutte le righe su", 0, &F::AggiungiSu1, nullptr, nullptr, true,
     [](F& f) { f.ComandoCopiaRighe(true); }},
    {mVendita, "Incolla da", 0, &F::IncollaDa1, &F::Button_Incolla, nullptr, false, [](F& f) { f.ComandoIncollaRighe(); }},
    {mVendita, "Importa Dati", Ctrl('I'), &F::ImportaDati1, nullptr, nullptr, false, [](F& f) { f.ComandoImportaDati(); }},
    {mVendita, "Parametri Importa Dati", 0, &F::ParametriImporta1, nullptr, nullptr, false,
     [](F& f) { f.ComandoParametriImporta(); }},
    {mVendita, "-"},
    {mVendita, "&Esci", 0, &F::Esci1, &F::Button_Esci, nullptr, false, [](F& f) { f.ComandoEsci(); }},

    {mArticoli, "&Ricerca", VK_F5, &F::Ricerca1, &F::Button_Ricerca, nullptr, false,
     [](F& f) { CercaArticoloVendita(f, false); }},
    {mArticoli, "Ricerca Rapida", Ctrl(VK_F5), &F::RicercaRapida1, &F::Button_Rapida, &F::Touch_Ricerca, false,
     [](F& f) { CercaArticoloVendita(f, true); }},
    {mArticoli, "-"},
    {mArticoli, "&Crea e inserisci", VK_F6, &F::CreaInserisci1, nullptr, nullptr, false,
     [](F& f) { CreaArticoloDigitato(f, ""); }},
    {mArticoli, "Crea con Dati riga", VK_F10, &F::CreaDatiRiga1, nullptr, nullptr, false,
     [](F& f) { CreaArticoloDaRiga(f, f.JvSg.Row, false); }},
    {mArticoli, "Crea tutti in Successione", Ctrl(VK_F6), &F::CreaTuttiSuccessione1, nullptr, nullptr, true,
     [](F& f) { CreaArticoliNuovi(f, false, true); }},
    {mArticoli, "Crea tutti in Modo Automatico", Ctrl(VK_F10), &F::CreaTuttiAutomatico1, nullptr, nullptr, true,
     [](F& f) { CreaArticoliNuovi(f, true, true); }},
    {mArticoli, "-"},
    {mArticoli, "Aggiorna i Dati del dettaglio", Ctrl('D'), &F::AggiornaDati1, nullptr, nullptr, true,
     [](F& f) { AggiornaDatiRighe(f); }},
    {mArticoli, "Scelta Listino", VK_F9, &F::SceltaListino1, nullptr, nullptr, false, [](F& f) { SceltaListinoVendita(f); }},
    {mArticoli, "Aggiorna Prezzi x Quantità", Ctrl('P'), &F::PrezziQuantita1, nullptr, nullptr, true,
     [](F& f) { RiprezzaRigheVendita(f); }},
    {mArticoli, "Tabella Prezzi x Quantità", 0, &F::TabellaPrezzi1, nullptr, nullptr, false,
     [](F& f) { TabellaPrezziVendita(f); }},
    {mArticoli, "-"},
    {mArticoli, "Visualizza Articolo", 0, &F::VisualizzaArticolo1, nullptr, nullptr, false,
     [](F& f) { VisualizzaArticoloVendita(f); }},
    {mArticoli, "Visualizza Quantità Disponibile", 0, &F::QtaDisponibile1, nullptr, nullptr, false, QtaDisponibile},
    {mArticoli, "Visualizza Foto", 0, &F::VisualizzaFoto1, nullptr, nullptr, false, [](F& f) { VisualizzaFotoVendita(f); }},
    {mArticoli, "Catalogo Foto", 0, &F::CatalogoFoto1, nullptr, nullptr, true, [](F& f) { CatalogoFotoVendita(f); }},
    {mArticoli, "Analisi dei Costi", 0, &F::AnalisiCosti1, &F::Button_Costi, nullptr, true,
     [](F& f) { AnalisiCostiVendita(f); }},
    {mArticoli, "-"},
    {mArticoli, "Distinta Base", 0, &F::DistintaBase1, &F::Button_DB, nullptr, false, [](F& f) { DistintaBaseVendita(f); }},
    {mArticoli, "Grafico Esplosione D.B.", 0, &F::GraficoDistinta1, nullptr, nullptr, false,
     [](F& f) { GraficoDistintaVendita(f); }},
    {mArticoli, "Produzione Manuale", VK_F2, &F::ProduzioneManuale1, nullptr, nullptr, false,
     [](F& f) { f.ComandoProduzione(false); }},
    {mArticoli, "Produzione Automatica", Ctrl(VK_F2), &F::ProduzioneAutomatica1, nullptr, nullptr, false,
     [](F& f) { f.ComandoProduzione(true); }},

    {mAnagrafica, "&Nuovo", 0, &F::Nuovo1, nullptr, nullptr, false,
     [](F&) {
       // The archive pointer is tested because this command can be chosen with no item archive
       // open.
       if (ArchArticoli) InserisciElemento(ArchArticoli, false, true, false, false);
     }},
    {mAnagrafica, "&Modifica", 0, &F::ModificaArticoli1, nullptr, nullptr, false,
     [](F&) {
       if (ArchArticoli) ModificaElementi(ArchArticoli, ModoElemModifica);
     }},
    {mAnagrafica, "Visualizza Anagrafica", VK_F7, &F::VisualizzaAnagrafica1, nullptr, nullptr, false,
     [](F& f) { VisualizzaArticoloVendita(f); }},
    {mAnagrafica, "-"},
    {mAnagrafica, "Tipo Artc", 0, &F::TipoArtc1, nullptr, nullptr, false, CategoriaTipo<6>},
    {mAnagrafica, "Cod Artc 1", 0, &F::CodArtc1, nullptr, nullptr, false, CategoriaTipo<3>},
    {mAnagrafica, "Cod Artc 2", 0, &F::CodArtc2, nullptr, nullptr, false, CategoriaTipo<4>},
    {mAnagrafica, "Cod Artc 3", 0, &F::CodArtc3, nullptr, nullptr, false, CategoriaTipo<5>},
    {mAnagrafica, "-"},
    {mAnagrafica, "Cod Cliente 1", 0, &F::CodCliente1, nullptr, nullptr, false, CategoriaTipo<0>},
    {mAnagrafica, "Cod Cliente 2", 0, &F::CodCliente2, nullptr, nullptr, false, CategoriaTipo<1>},
    {mAnagrafica, "Cod Cliente 3", 0, &F::CodCliente3, nullptr, nullptr, false, CategoriaTipo<2>},

    {mModifica, "Assegna il totale uguale a ...", Ctrl('U'), &F::AssegnaTotale1, &F::Button_Tot, nullptr, true,
     [](F& f) { AssegnaTotaleVendita(f); }},
    {mModifica, "Inverti Quantità", 0, &F::InvertiQuantita1, nullptr, nullptr, true, [](F& f) { InvertiQuantitaVendita(f); }},
    {mModifica, "Modifica dati colonna", 0, &F::ModificaColonna1, nullptr, nullptr, true, ModificaColonna},
    {mModifica, "Tabella delle Descrizioni", Ctrl('T'), &F::TabellaDescrizioni1, &F::Button_TabDescr, nullptr, false,
     TabellaDescrizioni},
    {mModifica, "Trova Articolo Duplicato", 0, &F::TrovaDuplicato1, nullptr, nullptr, false, TrovaDuplicato},
    {mModifica, "-"},
    {mModifica, "Cancella riga", 0, &F::CancellaRiga1, &F::Button_Cancella, &F::Touch_CancellaRiga, false,
     [](F& f) { CancellaRigaVendita(f); }},
    {mModifica, "Azzera tutto", 0, &F::AzzeraTutto1, &F::Button_Azzera, &F::Touch_Azzera, false,
     [](F& f) { AzzeraRigheVendita(f, true); }, [](F& f) { AzzeraRigheVendita(f, false); }},
    {mModifica, "-"},
    {mModifica, "Converte gli importi in Lire", 0, &F::ConvertiLire1, nullptr, nullptr, false,
     [](F& f) { ConvertiPrezziVendita(f, true); }},
    {mModifica, "Converte gli importi in Euro", 0, &F::ConvertiEuro1, nullptr, nullptr, false,
     [](F& f) { ConvertiPrezziVendita(f, false); }},

    {mMagazzini, "Scelta Magazzini", Ctrl('M'), &F::SceltaMagazzini1, nullptr, nullptr, true,
     [](F& f) { MagazziniRigheVendita(f, false); }},
    {mMagazzini, "Sposta Merce fra Magazzini", 0, &F::SpostaMerce1, nullptr, nullptr, false,
     [](F& f) { MagazziniRigheVendita(f, true); }},
    {mMagazzini, "Scelta Magazzino Attivo", 0, &F::MagazzinoAttivo1, nullptr, nullptr, false,
     [](F& f) { f.Label_MagClick(nullptr); }},

    {mStrumenti, "&Analisi P. Nota", 0, &F::AnalisiPnota1, &F::Button_Analisi, nullptr, false, AnalisiPnota},
    {mStrumenti, "&Calcolatrice", 0, &F::Calcolatrice1, &F::Button_Calc, nullptr, false, Calcolatrice},
    {mStrumenti, "&Parametri", 0, &F::Parametri1, &F::Button_Parametri, nullptr, false,
     [](F& f) { f.Button_ParametriClick(nullptr); }},

    {mHelp, "Visualizza", 0, &F::Guida1, nullptr, nullptr, false, Guida},
};

// A button that runs a menu item, or does its own work (a touch button that differs).
void Lega(F& f, TButton& b, TMenuItem* voce, Azione propria) {
  // The handler keeps the menu item's pointer and the window's reference, so both must live as
  // long as the button. Going through voce->Click() makes button and menu run the same handler.
  // The table gives a separate action only to the touch buttons for the receipt and for emptying
  // the grid, which pass a different flag from their menu items.
  b.OnClick = [&f, voce, propria](TObject*) {
    if (propria)
      propria(f);
    else
      voce->Click();
  };
  // A hint already set on the button is kept. Otherwise it takes the caption as it is at creation,
  // without the accelerator mark, and does not follow later caption changes.
  if (b.Hint.empty()) b.Hint = StripAccelerator(voce->Caption);
}

// A popup item that runs a menu item of the table.
TMenuItem* Gemella(TPopupMenu& p, TMenuItem* voce) {
  // The caption is copied once, here; SeguiVoci later carries over only Visible and Enabled.
  return p.Items.Add(voce->Caption, [voce](TObject*) { voce->Click(); });
}

}  // namespace
}  // namespace qoVenCmd

// The label answers only when committed quantities are managed; otherwise the click does nothing.
void TFormVenDet::Label_QuantitaClick(TObject*) {
  if (ParametriSys.GestImpegnatoOk) qoVenCmd::QtaDisponibile(*this);
}

// Builds the menus, their buttons and the popup from the table, and stores each created item in
// its field of the window. It must run before MostraComandiVendita, AbilitaComandiVendita and
// AggiornaComandiRiga, which use those fields without testing them. It is meant to run once per
// window, since each run adds the items again.
void CreaComandiVendita(TFormVenDet& f) {
  using namespace qoVenCmd;
  std::array<TMenuItem*, NUM_MENU> menu{};
  for (int m = 0; m < NUM_MENU; ++m) menu[static_cast<size_t>(m)] = f.MainMenu1.Items.Add(kMenu[m]);
  f.Vendita1 = menu[mVendita];
  f.Articoli1 = menu[mArticoli];
  f.Anagrafica1 = menu[mAnagrafica];
  f.Modifica1 = menu[mModifica];
  f.MultiMagazzino1 = menu[mMagazzini];
  f.Strumenti1 = menu[mStrumenti];
  for (const RigaComando& r : kComandi) {
    TMenuItem* padre = menu[static_cast<size_t>(r.Menu)];
    // The comparison is made on a string because Voce is a char pointer. Separators leave the loop
    // here, before their null Membro and Esegui could be used.
    if (std::string(r.Voce) == "-") {
      padre->AddSeparator();
      continue;
    }
    // The action is copied into the handler, while the window is held by reference.
    TMenuItem* v = padre->Add(r.Voce, [&f, esegui = r.Esegui](TObject*) { esegui(f); });
    v->ShortCut = r.Tasto;
    // Fills the window's named field, so the rest of the code can reach the item as f.Stampa1 and
    // the like.
    f.*r.Membro = v;
    // A tool button always runs its menu item; only a touch button may have its own action, and
    // with a null EseguiTocco it too runs the menu item.
    if (r.Strumento) Lega(f, f.*r.Strumento, v, nullptr);
    if (r.Tocco) Lega(f, f.*r.Tocco, v, r.EseguiTocco);
  }
  // The popup: the end-of-typing column, the item, and the line files.
  f.DigitaFino1 = f.PopupMenu1.Items.Add("Digita fino a ...", [&f](TObject*) {
    // The column under the cursor becomes the end of typing, and the titles are written again
    // because the end column carries a mark in its title.
    f.ColonnaFine = f.JvSg.Col;
    f.ScriviTitoli();
  });
  f.VisModAnagrafica1 = f.PopupMenu1.Items.Add("Vis./Mod. Anagrafica", [&f](TObject*) { f.VisualizzaAnagrafica1->Click(); });
  // The twins are made after the table's loop, because they need the menu items it has just
  // stored.
  f.PopupDistinta1 = Gemella(f.PopupMenu1, f.DistintaBase1);
  f.PopupMenu1.Items.AddSeparator();
  f.PopupCopiaSu1 = Gemella(f.PopupMenu1, f.CopiaSu1);
  f.PopupAggiungiSu1 = Gemella(f.PopupMenu1, f.AggiungiSu1);
  f.PopupIncollaDa1 = Gemella(f.PopupMenu1, f.IncollaDa1);
  f.PopupMenu1.OnPopup = Evento(&f, &TFormVenDet::PopupMenu1Popup);
  f.JvSg.PopupMenu = &f.PopupMenu1;
}

namespace qoVenCmd {
namespace {

// The twins of each menu item: tool and touch buttons, popup items.
void SeguiVoci(F& f) {
  // Menu items hold the state and their twins only copy it, so this has to be called after each
  // change to an item's Visible or Enabled. Setting a button directly would last only until the
  // next call.
  for (const RigaComando& r : kComandi) {
    if (!r.Membro) continue;
    const TMenuItem* v = f.*r.Membro;
    // Either button may be missing from a row, so each member pointer is tested before use.
    for (TButton F::*b : {r.Strumento, r.Tocco})
      if (b) {
        (f.*b).Visible = v->Visible;
        (f.*b).Enabled = v->Enabled;
      }
  }
  // These popup items are not in the table, so they are paired with their menu items by hand; a
  // new popup twin needs a pair here as well.
  const std::pair<TMenuItem*, const TMenuItem*> gemelle[] = {{f.VisModAnagrafica1, f.VisualizzaAnagrafica1},
                                                             {f.PopupDistinta1, f.DistintaBase1},
                                                             {f.PopupCopiaSu1, f.CopiaSu1},
                                                             {f.PopupAggiungiSu1, f.AggiungiSu1},
                                                             {f.PopupIncollaDa1, f.IncollaDa1}};
  for (auto [p, v] : gemelle) {
    p->Visible = v->Visible;
    p->Enabled = v->Enabled;
  }
}

// The shown tool buttons of each row stand side by side, the hidden ones leave no gap.
void DisponiStrumenti(F& f) {
  // The order inside each list is the order on screen, from left to right. The last two buttons
  // and the labels of the second row have no entry in the command table, but take their place in
  // the same line.
  const std::initializer_list<TControl*> righe[] = {
      {&f.Button_Scontrino, &f.Button_Stampa, &f.Button_Etc, &f.Button_Aggiorna, &f.Button_AggEsci, &f.Button_Sospendi,
       &f.Button_Copia, &f.Button_Incolla, &f.Button_Cancella, &f.Button_Azzera, &f.Button_TabDescr, &f.Button_Ricerca,
       &f.Button_Rapida},
      {&f.Button_Costi, &f.Button_Analisi, &f.Button_Calc, &f.Button_Tot, &f.Button_DB, &f.Button_Parametri,
       &f.Button_SalvaLargh, &f.Button_DefaultLargh, &f.Label_Mag, &f.Label_Magazzino}};
  for (const auto& riga : righe) {
    // Each row starts again at 8. With a first button 30 wide, the next shown control stands at 8
    // + 30 + 4 = 42; a hidden one between them is skipped without moving x. Controls that are not
    // buttons are followed by 6 instead of 4.
    int x = 8;
    for (TControl* c : riga) {
      if (!c->Visible) continue;
      c->Left = x;
      x += c->Width + (dynamic_cast<TButton*>(c) ? 4 : 6);
    }
  }
}

}  // namespace
}  // namespace qoVenCmd

// Decides which commands are shown, from the sale or unloading mode, the settings and the number
// of warehouses. To be called again when one of these changes. It leaves Enabled alone: that
// belongs to AbilitaComandiVendita.
void MostraComandiVendita(TFormVenDet& f) {
  const bool v = ModoVendita;
  // With no item archive open the quick search is hidden, and the pointer is not followed.
  const bool rapida = ArchArticoli && ArchArticoli->DAT.GestRicercaRapidaOk;
  const bool produzione = !ParametriSys.ProduzioneDisattivaOk;
  const bool multi = NumeroMagazzini() > 1;
  f.StampaScontrino1->Visible = v;  // no receipt for an unloading
  f.RicercaRapida1->Visible = rapida;
  f.AnalisiCosti1->Visible = f.CostiVisibili;
  f.ConvertiLire1->Visible = f.ConvertiEuro1->Visible = ParametriSys.ComandiConversioneOk;
  f.PrezziQuantita1->Visible = f.TabellaPrezzi1->Visible = ParametriSys.TabellaPrezziQtaOk;
  f.ProduzioneManuale1->Visible = f.ProduzioneAutomatica1->Visible = f.GraficoDistinta1->Visible = produzione;
  // Needs both settings: with production switched off the bill of materials is hidden even if it
  // is allowed in documents.
  f.DistintaBase1->Visible = produzione && ParametriSys.DistintaBaseDocOk;
  // Hiding the top menu takes away its three commands at once, so they need no setting of their
  // own.
  f.MultiMagazzino1->Visible = f.Label_Magazzini.Visible = f.Label_Magazzini2.Visible = multi;
  f.SceltaMagazzini1->Caption = multi ? "Scelta Magazzini da Scaricare" : "Scelta Magazzini";
  // The categories' editors carry their kinds' titles.
  const std::pair<TMenuItem*, int> categorie[] = {{f.TipoArtc1, 6},   {f.CodArtc1, 3},    {f.CodArtc2, 4},
                                                   {f.CodArtc3, 5},    {f.CodCliente1, 0}, {f.CodCliente2, 1},
                                                   {f.CodCliente3, 2}};
  // A kind with no title keeps the caption it already has, at first the one from the table, so the
  // menu never shows a blank entry.
  for (auto [voce, tipo] : categorie) {
    const std::string titolo = LeggiTitoloCategoria(tipo);
    if (!TestoVuoto(titolo)) voce->Caption = titolo;
  }
  // The order matters: SeguiVoci first gives the buttons their new visibility, then
  // DisponiStrumenti places only those that are shown.
  qoVenCmd::SeguiVoci(f);
  qoVenCmd::DisponiStrumenti(f);
}

// Returns the number of filled rows it counted, so a caller need not count them again. Commands
// that do not depend on the rows keep the Enabled they had.
int AbilitaComandiVendita(TFormVenDet& f) {
  const int n = ContaRigheVendita(f);
  // The separators have Righe false, so their null Membro is never used here.
  for (const qoVenCmd::RigaComando& r : qoVenCmd::kComandi)
    if (r.Righe) (f.*r.Membro)->Enabled = n > 0;
  qoVenCmd::SeguiVoci(f);
  return n;
}

// To be called when the current row or its content changes: it renames the command that creates an
// item from row r, then refreshes the others. A code "A1" gives the caption Crea "A1".
void AggiornaComandiRiga(TFormVenDet& f, int r) {
  const TStringGrid& g = f.JvSg;
  // On the title row or past the last one the caption and the state of the command stay as they
  // were, but the other commands are refreshed all the same.
  if (r >= 1 && r < g.RowCount) {
    const std::string codice = TogliSpazi(g.Cells(cvCodice, r));
    f.CreaDatiRiga1->Caption = "Crea \"" + codice + "\"";
    // A description alone is enough to create an item, so the command is off only when both cells
    // are blank. Its table row has Righe false, so AbilitaComandiVendita below does not overwrite
    // this choice.
    f.CreaDatiRiga1->Enabled = !codice.empty() || !TestoVuoto(g.Cells(cvDescrizione, r));
  }
  AbilitaComandiVendita(f);
}

// Lists the commands in table order, without the separators. The caption is the table's own, which
// may differ from the one shown after MostraComandiVendita or AggiornaComandiRiga. The buttons are
// pointers into f, valid only while the window lives, and null where a command has none.
std::vector<VoceComando> ComandiVendita(TFormVenDet& f) {
  std::vector<VoceComando> v;
  for (const qoVenCmd::RigaComando& r : qoVenCmd::kComandi)
    if (r.Membro)
      v.push_back({r.Voce, f.*r.Membro, r.Strumento ? &(f.*r.Strumento) : nullptr, r.Tocco ? &(f.*r.Tocco) : nullptr,
                   r.Righe});
  return v;
}

// The menu asks for confirmation (chiedi true), the touch button does not. A refusal returns
// before anything is touched.
void AzzeraRigheVendita(TFormVenDet& f, bool chiedi) {
  if (chiedi && !ConfermaCancellaRighe()) return;
  SvuotaRigheGriglia(f.JvSg, NUM_COLONNE_VENDITA, cvCodice);
  // The last code remembered belongs to the rows just removed, so it is forgotten with them;
  // totals and current row are then worked out on the empty grid.
  f.UltimoCodiceNota.clear();
  CalcolaTotaliVendita(f);
  AggiornaRigaCorrente(f);
}

std::string CercaArticoloDuplicato(const TFormVenDet& f) {
  // The row count limits the search to the filled rows.
  return CercaCodiceDuplicato(f.JvSg, cvCodice, ContaRigheVendita(f));
}

// Runs each time the popup opens, because the cursor may have moved to another column since the
// last time.
void TFormVenDet::PopupMenu1Popup(TObject*) {
  // The caption names the column the cursor stands in (without the end column's mark).
  std::string titolo = static_cast<const TStringGrid&>(JvSg).Cells(JvSg.Col, 0);
  // A title "*Prezzo" gives Digita fino a "Prezzo"; the empty test comes first because titolo[0]
  // is then looked at.
  if (!titolo.empty() && titolo[0] == '*') titolo.erase(0, 1);
  DigitaFino1->Caption = "Digita fino a \"" + titolo + "\"";
}

// Also run by the menu command for the active warehouse, which passes a null sender, so Sender
// must stay unused. The warehouse shown is refreshed only when the choice reports true.
void TFormVenDet::Label_MagClick(TObject*) {
  if (ScegliMagazzinoAttivo()) MostraMagazzino();
}
