// The goods loading's item commands: creation, production lot, item card, photos, categories,
// warehouse-journal search and calculator.
#include "countersale/qoCarProArt.h"

#include <array>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoArcFileOp.h"
#include "archive/qoArcRec.h"
#include "archive/qoMagazz.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoParSys.h"
#include "archive/qoServMag.h"
#include "archive/qoTabArc.h"
#include "documents/qoImpDat.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "common/qoCalcol.h"
#include "common/qoGlobal.h"
#include "common/qoNonDisp.h"
#include "common/qoServTab.h"
#include "common/qoUtilGr.h"
#include "common/qolibTxt.h"
#include "countersale/qoCarPro.h"
#include "countersale/qoCarProAgg.h"
#include "countersale/qoCarProForm.h"
#include "countersale/qoCarProPrz.h"
#include "countersale/qoSysDet.h"
#include "countersale/qoVenCat.h"
#include "countersale/qoVenDet.h"
#include "countersale/qoVenIns.h"
#include "countersale/qoVenRiga.h"
#include "documents/qoCelleRiga.h"
#include "documents/qoPrezziRiga.h"
#include "documents/qofattm3Info.h"
#include "masterdata/qoAlbero.h"
#include "masterdata/qoCatImg.h"
#include "masterdata/qoCateg.h"
#include "masterdata/qoinseriOp.h"
#include "platform/ui/Menus.h"

namespace qoCarProArt {
namespace {

// The TipoSconto value that CreaArticoloDaRigaCarico turns into the second argument of
// CampoPrezzoCreazione; with 3 that argument is true, with any other value false.
constexpr int kModoFasce = 3;

// Null means there is no item to work on: the cursor is on the title row 0, no archive is open,
// the code cell is blank or the search finds nothing. Callers test for it before going on.
ELEM* ArticoloCorrente(const TFormCarPro& f) {
  const int r = f.JvSg.Row;
  if (r < 1 || !ArchArticoli) return nullptr;
  const std::string codice = TogliSpazi(f.JvSg.Cells(ccCodice, r));
  return codice.empty() ? nullptr : CercaArticolo(codice, 1);
}

// The new item alone is chosen and fills the current row.
void InserisciNuovo(TFormCarPro& f, ELEM* nuovo) {
  // Earlier choices are cleared first, because InserisciArticoliSceltiCarico is told no item: it
  // works from what is marked in the archive, and a leftover mark would bring its item in too. The
  // pointer must not be null; both callers check it.
  ImpostaValidoSel(ArchArticoli->PE, false);
  nuovo->ValidoSel = true;
  ArchArticoli->PElemtr = nuovo;
  InserisciArticoliSceltiCarico(f);
  // The marks go away again, so the next insertion does not meet this item as still chosen.
  ImpostaValidoSel(ArchArticoli->PE, false);
}

void Ricalcola(TFormCarPro& f) {
  CalcolaTotaliCarico(f);
  AggiornaPannelloCarico(f);
}

// The position in the array is the client category kind, 0 to 2, in the same order as Label54 to
// Label56.
std::array<TComboBox*, 3> ListeCliente(TFormCarPro& f) { return {&f.ComboBox5, &f.ComboBox6, &f.ComboBox7}; }

}  // namespace
}  // namespace qoCarProArt

// The typed text reaches the new-element window only with "Riporta" ticked; otherwise the window
// starts with an empty code. When the creation returns false the grid is left as it was.
void CreaEInserisciCarico(TFormCarPro& f, const std::string& testo) {
  const std::string codice = f.CheckBox_Riporta.Checked ? TogliSpazi(testo) : std::string();
  if (CreaArticoloCodice(codice)) InserisciArticoliSceltiCarico(f);
}

// Row r is not checked here: the menu passes the cursor's row and relies on
// AggiornaComandiArticoloCarico having disabled the command on a row without code and description,
// while the bulk command passes only rows found by SegnaArticoliNuovi.
void CreaArticoloDaRigaCarico(TFormCarPro& f, int r, bool silenzioso) {
  const int campoCosto = CampoPrezzoCreazione(f.ListinoCarico, ParametriDettaglio.TipoSconto == qoCarProArt::kModoFasce);
  // The loading has no cost column of its own: its cost is the row's cost of column 5.
  CreaArticoloDaCelle(f.JvSg, r, ColonneCarico(), campoCosto, 61, true, silenzioso);
  // This runs for each created row, so a bulk run that creates 3 items recalculates 3 times here
  // and once more at the end of CreaArticoliMancantiCarico.
  qoCarProArt::Ricalcola(f);
}

// With crea false the rows are only marked and nothing is created; silenzioso matters only when
// creating, where it is handed on for each row.
void CreaArticoliMancantiCarico(TFormCarPro& f, bool silenzioso, bool crea) {
  if (!ArchArticoli) return;
  const std::vector<int> nuove = SegnaArticoliNuovi(f.JvSg, ContaRigheCarico(f), ColonneCarico());
  if (crea)
    CreaArticoliNuoviRighe(f.JvSg, nuove, [&f, silenzioso](int r) { CreaArticoloDaRigaCarico(f, r, silenzioso); });
  // Needed even though each creation recalculates by itself: with crea false, or when no row is
  // created, this is the only refresh.
  qoCarProArt::Ricalcola(f);
}

void NuovoLottoCarico(TFormCarPro& f) {
  if (ELEM* nuovo = CreaLottoProduzione()) qoCarProArt::InserisciNuovo(f, nuovo);
}

// Index k means the same thing in the titles, in the lists, in CategorieArticoli1 and in kTipi of
// MostraComandiArticoliCarico, so the order of these members must change in all of them together.
CategorieRiga CategorieCarico(TFormCarPro& f) {
  return {{&f.Label_CatArt1, &f.Label_CatArt2, &f.Label_CatArt3, &f.Label_CatArt4},
          {&f.ComboBox_CatArt1, &f.ComboBox_CatArt2, &f.ComboBox_CatArt3, &f.ComboBox_CatArt4},
          f.JvSg,
          f.VersioneCategorieViste};
}

void ModificaCategorieArticoliCarico(TFormCarPro& f, int k) {
  if (!ApriCategorie) {
    FunzioneNonDisponibile();
    return;
  }
  // Only a reported change rewrites the grid titles and the menu captions, which
  // MostraComandiArticoliCarico reads again from the category titles.
  if (ModificaCategorieArticoli(CategorieCarico(f), k)) {
    f.ScriviTitoli();
    MostraComandiArticoliCarico(f);
  }
}

// The same k selects the kind to edit, so anything outside 0 to 2 is refused before the editor
// opens.
void ModificaCategorieClienteCarico(TFormCarPro& f, int k) {
  if (k < 0 || k > 2) return;
  if (!ApriCategorie) {
    FunzioneNonDisponibile();
    return;
  }
  // The editor's outcome is read from the version counter: if it was 4 before and is still 4
  // afterwards, nothing changed and the lists are left alone; at 5 they are rebuilt.
  const int versione = Categorie.VersioneCategorie;
  ApriCategorie(k);
  if (Categorie.VersioneCategorie == versione) return;
  // The lists are built again and keep what they showed.
  const auto liste = qoCarProArt::ListeCliente(f);
  // All three choices are kept, though only kind k was edited, because the reload below covers all
  // three lists. They are kept as numbers, not as text, so a renamed category can still be found
  // again.
  int scelte[3];
  for (size_t i = 0; i < 3; ++i) scelte[i] = ConvertiNumeroCategoria(liste[i]->Text);
  CaricaListeCategorieCliente({&f.Label54, &f.Label55, &f.Label56}, {&f.ComboBox5, &f.ComboBox6, &f.ComboBox7});
  for (size_t i = 0; i < 3; ++i) MostraCategoriaLista(*liste[i], scelte[i]);
}

// ---------------------------------------------------------------------------------------------
// The menus

namespace qoCarProArt {
namespace {

// The code is copied before the card opens and the item is searched again afterwards, so the old
// pointer is not used once the archive may have changed. If the old code is no longer found, the
// row keeps its cells.
void VisualizzaArticolo(TFormCarPro& f) {
  ELEM* e = ArticoloCorrente(f);
  if (!e) return;
  const int r = f.JvSg.Row;
  const std::string codice = TogliSpazi(f.JvSg.Cells(ccCodice, r));
  // The saved item may have a new cost or description: the row takes it again.
  if (ApriElemento(ArchArticoli, e, ModoElemModifica, false))
    if (ELEM* dopo = CercaArticolo(codice, 1)) InserisciNuovo(f, dopo);
  // The cursor goes back to the starting row in case the insertion moved it; the totals and panel
  // are then refreshed, even when the card was closed without saving.
  f.JvSg.Row = r;
  Ricalcola(f);
}

// The item is looked up only to make sure it exists; the photo window itself works from the code.
void VisualizzaFoto(TFormCarPro& f) {
  if (!ArticoloCorrente(f)) return;
  MostraFotoArticolo(TogliSpazi(f.JvSg.Cells(ccCodice, f.JvSg.Row)));
}

// The setting is tested here as well as in the menu's visibility, because a click on
// Label_Quantita arrives by the same way. Without an item or the setting nothing happens; a
// missing display function is told to the operator.
void QuantitaDisponibile(TFormCarPro& f) {
  const ELEM* e = ArticoloCorrente(f);
  if (!e || !ParametriSys.GestImpegnatoOk) return;
  if (ServiziInfoDettaglio.MostraQtaDisponibile)
    ServiziInfoDettaglio.MostraQtaDisponibile(e);
  else
    FunzioneNonDisponibile();
}

// The code is taken from the cell without looking it up, so the search also opens for a code that
// is not in the archive, or with an empty one from the title row. The second argument is the name
// in "Dati".
void AnalisiPnota(TFormCarPro& f) {
  if (!ApriRicercaPnotaMag) {
    FunzioneNonDisponibile();
    return;
  }
  const int r = f.JvSg.Row;
  ApriRicercaPnotaMag(r >= 1 ? TogliSpazi(f.JvSg.Cells(ccCodice, r)) : std::string(), TogliSpazi(f.Edit5.Text), false);
}

}  // namespace
}  // namespace qoCarProArt

// Articoli1, Modifica1, MultiMagazzino1 and Carico1 must already exist. This must run before
// MostraComandiArticoliCarico and AggiornaComandiArticoloCarico, which use most of the items made
// here without testing them for null.
void AggiungiComandiArticoliCarico(TFormCarPro& f) {
  TFormCarPro* p = &f;
  TMenuItem* a = f.Articoli1;
  a->AddSeparator();
  f.CreaInserisci1 = a->Add("&Crea e inserisci", [p](TObject*) { CreaEInserisciCarico(*p, ""); });
  f.CreaInserisci1->ShortCut = VK_F6;
  // The row is read when the command is chosen, not when the menu is built, so it follows the
  // cursor.
  f.CreaDatiRiga1 = a->Add("Crea con Dati riga", [p](TObject*) { CreaArticoloDaRigaCarico(*p, p->JvSg.Row, false); });
  f.CreaDatiRiga1->ShortCut = VK_F10;
  f.CreaTuttiSuccessione1 =
      a->Add("Crea tutti in Successione", [p](TObject*) { CreaArticoliMancantiCarico(*p, false, true); });
  f.CreaTuttiSuccessione1->ShortCut = ShortCut(VK_F6, scCtrl);
  // Differs from "Crea tutti in Successione" only in the silenzioso argument.
  f.CreaTuttiAutomatico1 =
      a->Add("Crea tutti in Modo Automatico", [p](TObject*) { CreaArticoliMancantiCarico(*p, true, true); });
  f.CreaTuttiAutomatico1->ShortCut = ShortCut(VK_F10, scCtrl);
  f.NuovoLotto1 = a->Add("Nuovo + Lotto di Produzione", [p](TObject*) { NuovoLottoCarico(*p); });
  f.NuovoLotto1->ShortCut = ShortCut('L', scCtrl);
  a->AddSeparator();
  f.VisualizzaArticolo1 = a->Add("Visualizza Articolo", [p](TObject*) { qoCarProArt::VisualizzaArticolo(*p); });
  f.VisualizzaArticolo1->ShortCut = VK_F7;
  f.VisualizzaAnagrafica1 =
      f.Modifica1->Add("Visualizza Anagrafica", [p](TObject*) { qoCarProArt::VisualizzaArticolo(*p); });
  f.VisualizzaFoto1 = a->Add("Visualizza Foto", [p](TObject*) { qoCarProArt::VisualizzaFoto(*p); });
  f.CatalogoFoto1 = a->Add("Catalogo Foto", [p](TObject*) {
    CatalogoFotoRighe(p->JvSg, ContaRigheCarico(*p), ccCodice);
  });
  f.GraficoDistinta1 = a->Add("Grafico Esplosione D.B.", [p](TObject*) {
    if (ELEM* e = qoCarProArt::ArticoloCorrente(*p)) MostraAlberoDistinta(ArchArticoli, e);
  });
  f.QtaDisponibile1 =
      a->Add("Visualizza Quantità Disponibile", [p](TObject*) { qoCarProArt::QuantitaDisponibile(*p); });
  f.ApriAltro1 = a->Add("Apri altro Archivio", [](TObject*) { ApriArchivioContatti(); });
  f.AnalisiPnota1 = a->Add("&Analisi P. Nota", [p](TObject*) { qoCarProArt::AnalisiPnota(*p); });
  f.Calcolatrice1 = a->Add("&Calcolatrice", [](TObject*) { MostraCalcolatrice("", false); });
  // The warehouse label is rewritten only when the choice returns true. Label_MagazzinoClick
  // triggers this same item, so both ways behave alike.
  f.MagazzinoAttivo1 = f.MultiMagazzino1->Add("Scelta Magazzino Attivo", [p](TObject*) {
    if (ScegliMagazzinoAttivo()) p->MostraMagazzino();
  });

  f.ParametriImporta1 = f.Carico1->Add("Parametri Importa Dati", [](TObject*) { ApriParametriImportazione(); });

  // The grid's popup: the current item's card, and the column typing stops at.
  f.VisModAnagrafica1 = f.PopupMenu1.Items.Add("Vis./Mod. Anagrafica", [p](TObject*) { qoCarProArt::VisualizzaArticolo(*p); });
  // Columns before the code are refused as an end of typing. The titles are written again because
  // the end column is marked there with an asterisk.
  f.DigitaFino1 = f.PopupMenu1.Items.Add("Digita fino a ...", [p](TObject*) {
    if (p->JvSg.Col < ccCodice) return;
    p->ColonnaFine = p->JvSg.Col;
    p->ScriviTitoli();
  });
  f.PopupMenu1.OnPopup = [p](TObject*) {
    // The title without the end-of-typing mark.
    std::string titolo = static_cast<const TStringGrid&>(p->JvSg).Cells(p->JvSg.Col, 0);
    // A title shown as "*Codice" gives the caption "Digita fino a "Codice"".
    if (!titolo.empty() && titolo[0] == '*') titolo.erase(0, 1);
    p->DigitaFino1->Caption = "Digita fino a \"" + titolo + "\"";
  };
  f.JvSg.PopupMenu = &f.PopupMenu1;

  // The category editors of the lines' item kinds, named after them.
  f.Categorie1 = f.MainMenu1.Items.Add("Categorie");
  // These captions are provisional: MostraComandiArticoliCarico replaces them with the archive's
  // category titles.
  static constexpr const char* kVoci[4] = {"Tipo Artc", "Cod Artc 1", "Cod Artc 2", "Cod Artc 3"};
  // k is captured by value, so each item keeps its own index; a reference would point to a loop
  // variable that no longer exists when the item is clicked.
  for (int k = 0; k < 4; ++k)
    f.CategorieArticoli1[k] = f.Categorie1->Add(kVoci[k], [p, k](TObject*) { ModificaCategorieArticoliCarico(*p, k); });
}

void MostraFotoCarico(TFormCarPro& f) {
  f.CheckBox_Foto.Visible = ArchArticoli && ArchArticoli->DAT.GestFotoOk;
  // The handler is detached while the saved tick is restored, so that setting it does not run
  // CheckBox_FotoClick; the panel is refreshed once, at the end.
  f.CheckBox_Foto.OnClick = nullptr;
  f.CheckBox_Foto.Checked = UltCarPro.CarProFotoOk;
  f.CheckBox_Foto.OnClick = Evento(&f, &TFormCarPro::CheckBox_FotoClick);
  // The window's box and the frame's box mirror each other, this handler in one direction and
  // CheckBox_FotoClick in the other. Both write only when the values differ, which stops them from
  // calling each other endlessly.
  f.FrameVsFt.OnVisFoto = [p = &f](TObject*) {
    if (p->CheckBox_Foto.Checked != p->FrameVsFt.CheckBox_VisFoto.Checked)
      p->CheckBox_Foto.Checked = p->FrameVsFt.CheckBox_VisFoto.Checked;
  };
  AggiornaPannelloCarico(f);
}

void MostraComandiArticoliCarico(TFormCarPro& f) {
  // The category kinds in the order of the menu items and lists: item 0 shows the title of kind 6,
  // items 1 to 3 those of kinds 3 to 5.
  static constexpr int kTipi[4] = {6, 3, 4, 5};
  for (int k = 0; k < 4; ++k)
    if (f.CategorieArticoli1[k]) f.CategorieArticoli1[k]->Caption = LeggiTitoloCategoria(kTipi[k]);
  const bool produzione = !ParametriSys.ProduzioneDisattivaOk;
  f.NuovoLotto1->Visible = f.GraficoDistinta1->Visible = produzione;
  const bool rapida = ArchArticoli && ArchArticoli->DAT.GestRicercaRapidaOk;
  f.Button_Rapida.Visible = rapida;
  const bool altri = ArchiviAggiuntiviAttivi();
  f.Button_Altro.Visible = f.ApriAltro1->Visible = altri;
  // The command shows only if the search function has been set, the same condition AnalisiPnota
  // tests before calling it.
  const bool analisi = static_cast<bool>(ApriRicercaPnotaMag);
  f.Button_Analisi.Visible = f.AnalisiPnota1->Visible = analisi;
  f.MultiMagazzino1->Visible = f.MagazzinoAttivo1->Visible = NumeroMagazzini() > 1;
  f.QtaDisponibile1->Visible = ParametriSys.GestImpegnatoOk;
}

// Row r and item e are separate on purpose: a row may hold text while its item is not in the
// archive, and then it can be created but not viewed.
void AggiornaComandiArticoloCarico(TFormCarPro& f, int r, const ELEM* e) {
  const std::string codice = r >= 1 ? TogliSpazi(f.JvSg.Cells(ccCodice, r)) : std::string();
  // A description alone is enough to create an item; the caption then reads "Crea """ with nothing
  // between the quotes.
  const bool riga = r >= 1 && (!codice.empty() || !TestoVuoto(f.JvSg.Cells(ccDescrizione, r)));
  f.CreaDatiRiga1->Caption = "Crea \"" + codice + "\"";
  f.CreaDatiRiga1->Enabled = riga;
  for (TMenuItem* m : {f.VisualizzaArticolo1, f.VisualizzaAnagrafica1, f.VisualizzaFoto1, f.GraficoDistinta1,
                       f.QtaDisponibile1, f.VisModAnagrafica1})
    m->Enabled = e != nullptr;
  f.GroupBox_Analisi.Visible = e != nullptr;
  // The photo beside the totals, with an item and "Foto" ticked.
  ELEM* foto = f.CheckBox_Foto.Visible && f.CheckBox_Foto.Checked ? const_cast<ELEM*>(e) : nullptr;
  f.Panel_Foto.Visible = foto != nullptr;
  if (foto) {
    // The frame's box is ticked before the photo is read. The window's box is already ticked at
    // this point, so the mirroring handler finds them equal and changes nothing.
    f.FrameVsFt.CheckBox_VisFoto.Checked = true;
    f.FrameVsFt.LeggiFoto(ArchArticoli, foto, true);
  }
  f.Label_Magazzini.Visible = NumeroMagazzini() > 1;
  f.Label_Magazzini.Caption = e && NumeroMagazzini() > 1 ? TestoMagazziniArticolo(e) : std::string();
  const CategorieRiga categorie = CategorieCarico(f);
  // VersioneCategorieViste starts at -1, so lists never built count as out of date. On a
  // difference the lists, titles and menu captions are all renewed; otherwise only the current
  // row's categories are shown.
  if (f.VersioneCategorieViste != Categorie.VersioneCategorie) {
    CaricaCategorieArticoli(categorie);
    f.ScriviTitoli();
    MostraComandiArticoliCarico(f);
  } else {
    MostraCategorieRiga(categorie);
  }
}

// The clicked label is recognised by its address, and its position gives k; a sender that is not
// among the four does nothing.
void TFormCarPro::Label_CatArtClick(TObject* Sender) {
  const CategorieRiga c = CategorieCarico(*this);
  for (size_t k = 0; k < 4; ++k)
    if (Sender == c.Titoli[k]) ModificaCategorieArticoliCarico(*this, static_cast<int>(k));
}

void TFormCarPro::ComboBox_CatArtSelect(TObject* Sender) {
  const CategorieRiga c = CategorieCarico(*this);
  for (size_t k = 0; k < 4; ++k)
    if (Sender == c.Liste[k]) ScegliCategoriaRiga(c, static_cast<int>(k));
}

void TFormCarPro::Label_CatCliClick(TObject* Sender) {
  const std::array<TLabel*, 3> titoli{&Label54, &Label55, &Label56};
  for (size_t k = 0; k < 3; ++k)
    if (Sender == titoli[k]) ModificaCategorieClienteCarico(*this, static_cast<int>(k));
}

// In the VAT column the cell takes the chosen code and the totals follow, since they depend on it.
// In any other column the search opens only when the row has no code, so a filled row is not
// replaced by a double click.
void TFormCarPro::JvSgDblClick(TObject*) {
  const int c = JvSg.Col, r = JvSg.Row;
  if (r < 1) return;
  if (c == ccIva) {
    JvSg.Cells(ccIva, r) = ScegliCodiceIva(JvSg.Cells(ccIva, r));
    CalcolaTotaliCarico(*this);
    return;
  }
  if (TestoVuoto(JvSg.Cells(ccCodice, r))) CercaArticoloCarico(*this, ArchArticoli && ArchArticoli->DAT.GestRicercaRapidaOk);
}

void TFormCarPro::Label_QuantitaClick(TObject*) { qoCarProArt::QuantitaDisponibile(*this); }

void TFormCarPro::CheckBox_FotoClick(TObject*) {
  // The comparison ends the exchange with OnVisFoto: when the change came from the frame the two
  // boxes already agree, and only the panel is refreshed.
  if (FrameVsFt.CheckBox_VisFoto.Checked != CheckBox_Foto.Checked) FrameVsFt.CheckBox_VisFoto.Checked = CheckBox_Foto.Checked;
  AggiornaPannelloCarico(*this);
}

void TFormCarPro::Label_MagazzinoClick(TObject*) { MagazzinoAttivo1->Click(); }

// In mode 2, or with no lines, the click does nothing; otherwise it opens the choice of
// warehouses, not the move between them.
void TFormCarPro::Label_MagazziniClick(TObject*) {
  if (ModoCarico != 2 && ContaRigheCarico(*this) > 0) MagazziniCarico(*this, false);
}

// A control whose Tag is 0 has no note, and the one on display stays.
void TFormCarPro::OpzioneMouseMove(TObject* Sender, TShiftState, int, int) {
  // The note of the option under the mouse: its Tag is the note's page.
  if (auto* c = dynamic_cast<TControl*>(Sender); c && c->Tag > 0)
    CaricaNotaAiuto(RichEdit1p, true, "FormCarPro", static_cast<int>(c->Tag));
}
