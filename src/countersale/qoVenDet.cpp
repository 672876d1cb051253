// The counter sale window: its opening and closing, the sale's data and the lines between the grid
// and the current line list.
#include "countersale/qoVenDet.h"

#include <algorithm>
#include <memory>

#include "archive/qoArcCar.h"
#include "archive/qoDatPwo.h"
#include "archive/qoDocFile.h"
#include "archive/qoMagazz.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglPnot.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoLarCol.h"
#include "common/qoServizi.h"
#include "common/qoTabell.h"
#include "common/qoUtilGr.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "countersale/qoSysDet.h"
#include "countersale/qoVenCat.h"
#include "countersale/qoVenAgg.h"
#include "countersale/qoVenCmd.h"
#include "countersale/qoVenTouch.h"
#include "countersale/qoVenRiga.h"
#include "countersale/qoVenDetForm.h"
#include "countersale/qoVenIns.h"
#include "countersale/qoVenPrz.h"
#include "countersale/qoVenSosp.h"
#include "countersale/qoVenStampa.h"
#include "documents/qoCelleRiga.h"
#include "documents/qoContAcq.h"
#include "masterdata/qoAggCap.h"
#include "masterdata/qoCateg.h"
#include "masterdata/qoRicer.h"
#include "platform/gfx/Canvas.h"
#include "platform/os/Clock.h"
#include "platform/ui/Layout.h"

// Runs the counter sale as one modal window, and the unloading of unsaleable goods as its second
// mode. ApriVenditaDettaglio checks access, sets up the shared document type and line list, builds
// the form from a table of controls, and after closing stores the preferences and restores the
// shared state. The grid holds what the operator types: RigheDaGriglia rebuilds the line list from
// it and GrigliaDaRighe fills it from the list. ModoVendita selects captions, fields and stored
// defaults, so it has to be set before the window is prepared. The date proposals and the window
// pointer live in Stato.
bool ModoVendita = true;

namespace qoVenDet {
namespace {

// What the window keeps for the run: a date the operator chose (DataScelta), proposed again; the
// date the window proposed for the sale in hand, to tell a chosen date from the day's own.
struct RecStatoVenDet {
  bool DataScelta = false;
  TDateTime Data = 0;
  TDateTime Proposta = 0;
  // Not owned: ApriVenditaDettaglio holds the form in a unique_ptr, sets this pointer after
  // creating it and clears it before destroying it.
  TFormVenDet* Finestra = nullptr;
};
RecStatoVenDet Stato;

// A TDateTime counts days with the time as its fraction, so cutting both to whole numbers compares
// the days alone: 45000.25 and 45000.90 are the same day.
bool StessoGiorno(TDateTime a, TDateTime b) { return static_cast<int64_t>(a) == static_cast<int64_t>(b); }

// A date changed by the operator is kept for the next sales of the run; changed back to the
// clock's day it is no longer a choice, so that a later day is not given the earlier one.
void RicordaDataScelta(const TFormVenDet& f) {
  const TDateTime d = f.DateTimePicker1.Date();
  // An untouched proposal returns early and leaves DataScelta as it stands, so a date chosen
  // earlier and proposed again remains a choice. Say today is the 10th: moving the proposed 10th
  // to the 12th sets DataScelta; the next sale proposes the 12th and keeping it changes nothing;
  // moving it back to the 10th clears the choice.
  if (StessoGiorno(d, Stato.Proposta)) return;
  Stato.DataScelta = !StessoGiorno(d, Date());
  // Written even when the choice has just been cleared; that does no harm because
  // ProponiDataVendita reads Data only while DataScelta is true.
  Stato.Data = d;
}

constexpr const char* kRiferimentoScarico = "Scarico merce invendibile";
constexpr const char* kPrefissoReso = "Reso Merce Cliente - ";
// The last category number read, inclusive: the loop that fills the lists runs from 1 to 250 and
// never reads slot 0 of Categorie.Nomi.
constexpr int kMaxCategorieCliente = 250;

// The grid's columns for the shared row conversions.
constexpr ColonneRiga kColonne{.Codice = cvCodice, .Descrizione = cvDescrizione, .Quantita = cvQuantita,
                               .Sconto = cvSconto, .Prezzo = cvPrezzo, .Importo = cvImporto, .Iva = cvIva,
                               .Unita = cvUnita, .Colli = -1, .CatMerce = cvCatMerce, .CatA = cvCatA,
                               .CatB = cvCatB, .CatC = cvCatC, .Costo = cvCosto, .Distinta = cvDistinta,
                               .Colonne = NUM_COLONNE_VENDITA};

// The default category of list i (kind i) of the mode.
int& CategoriaDefault(int i) {
  // Returns a reference into the stored preferences, so the same function reads the default in
  // CaricaDatiDefault and overwrites it in Button_MemClick. The two modes use separate slots, and
  // an index other than 0 or 1 falls to the third list.
  RecUltimaVenDet& u = UltVenDet;
  if (ModoVendita) return i == 0 ? u.VenDetVal1 : i == 1 ? u.VenDetVal2 : u.VenDetVal3;
  return i == 0 ? u.VenDetVal6 : i == 1 ? u.VenDetVal7 : u.VenDetVal8;
}

// A blank stored description falls back to the built-in text, so the unloading gets a name even
// before the operator has memorised one.
std::string RiferimentoScarico() {
  return TestoVuoto(UltVenDet.VenDetDescrScarico) ? std::string(kRiferimentoScarico) : UltVenDet.VenDetDescrScarico;
}

// Only the unloading has a fallback text; in sale mode the stored name is returned as it is, blank
// included.
std::string NomeDefault() { return ModoVendita ? UltVenDet.VenDetNome : RiferimentoScarico(); }

}  // namespace
}  // namespace qoVenDet

void AzzeraStatoVenditaDettaglio() {
  // Puts back the starting values, so a chosen date is forgotten and FinestraVendita returns null.
  // It destroys no window: the pointer owns nothing.
  qoVenDet::Stato = qoVenDet::RecStatoVenDet{};
  ModoVendita = true;
}
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoVenditaDettaglio);

// Null except while ApriVenditaDettaglio has its window alive, so a caller must test the result
// before using it.
TFormVenDet* FinestraVendita() { return qoVenDet::Stato.Finestra; }
const ColonneRiga& ColonneVendita() { return qoVenDet::kColonne; }

// ---------------------------------------------------------------------------------------------
// Layout

namespace qoVenDet {
namespace {

using F = TFormVenDet;
constexpr int kLarghezza = 1000;
// The command panel takes 66 at the top and the pages take 250 at the bottom; the grid gets what
// remains of the 660, at most 344 before the window's own frame and menu are taken off.
constexpr int kAltezza = 660;

template <auto M>
constexpr RigaControllo<M> Etichetta(const char* caption, int left, int top, int width) {
  // The 4 added to top centres a label 13 high against a field 21 high, (21 - 13) / 2, so a label
  // and its field can be given the same top in the table.
  return Ctrl<M>(caption, left, top + 4, width, 13);
}
template <auto M>
constexpr RigaControllo<M> Casella(const char* caption, int left, int top, int width) {
  return Ctrl<M>(caption, left, top, width, 17);
}
template <auto M>
constexpr RigaControllo<M> Bottone(const char* caption, int left, int width) {
  return Ctrl<M>(caption, left, 8, width, 25);
}
template <auto M>
constexpr RigaControllo<M> ListaCategorie(int left, int top) {
  return Ctrl<M>(nullptr, left, top, 200, 21).Con([](TComboBox& c) {
    // The operator can pick from the list but not type into it, so the text is in the form
    // CategoriaScelta reads the category number back from.
    c.Style = csDropDownList;
    c.DropDownCount = 16;
  });
}
template <auto M>
constexpr RigaControllo<M> Totale(const char* caption, int top) {
  return Ctrl<M>(caption, 12, top, 120, 13);
}
template <auto M>
constexpr RigaControllo<M> ValoreTotale(int top) {
  return Ctrl<M>(nullptr, 140, top, 120, 13).Con([](TLabel& l) {
    // With AutoSize on, the label would shrink to its text and lose the fixed right edge that
    // lines the amounts up in a column.
    l.AutoSize = false;
    l.Alignment = taRightJustify;
  });
}

// Row k of " Analisi Vendite ": its title (a click opens the kind's categories) and its list.
template <auto M>
constexpr RigaControllo<M> TitoloCategoriaArticolo(int k) {
  // Rows are 44 apart with the list 16 below its title: k = 1 puts the title at 64 and the list at
  // 80. The last row, k = 3, ends at 168 + 21 = 189, still inside the group's height of 200.
  return Ctrl<M>(nullptr, 12, 20 + 44 * k, 230, 13).template Clic<&F::Label_CatArtClick>();
}
template <auto M>
constexpr RigaControllo<M> ListaCategoriaArticolo(int k) {
  return Ctrl<M>(nullptr, 12, 36 + 44 * k, 230, 21)
      .Con([](TComboBox& c) {
        c.Style = csDropDownList;
        c.DropDownCount = 16;
      })
      .template Al<&TComboBox::OnSelect, &F::ComboBox_CatArtSelect>();
}

// Price k + 1 of the current item on "Info".
template <auto M>
constexpr RigaControllo<M> PrezzoInfo(int k) {
  // Prices are 100 apart, each 92 wide: k = 0 starts at 60 and k = 4 at 460, ending at 552. A
  // wider label would run into the next price.
  return Ctrl<M>(nullptr, 60 + 100 * k, 32, 92, 13)
      .Con([](TLabel& l) {
        l.AutoSize = false;
        l.Alignment = taRightJustify;
        l.Font.Color = clBlue;
      })
      .Suggerisce("Doppio clic se si vuole utilizzare questo prezzo")
      .template Al<&TControl::OnDblClick, &F::Label_PrezzoDblClick>();
}

// A value in the right-hand column of "Info" (costs and markups).
template <auto M, TColor Colore>
constexpr RigaControllo<M> ValoreInfo(int top) {
  // The column ends at 874 + 110 = 984. The colour is a template argument, which lets costs and
  // markups share this row maker and still look different.
  return Ctrl<M>(nullptr, 874, top, 110, 13).Con([](TLabel& l) {
    l.AutoSize = false;
    l.Font.Color = Colore;
  });
}

// Tool button i of row riga along the top: each runs its menu item (tied when the menus are made).
template <auto M>
constexpr RigaControllo<M> Strumento(const char* caption, int i, int riga) {
  // Buttons are 68 apart and rows 29 apart. Button 12 of the first row ends at 8 + 816 + 64 = 888,
  // short of "Esci" at 928; button 4 of the second row ends at 344, just before "Parametri" at
  // 356. One more button in the second row would overlap it.
  return Ctrl<M>(caption, 8 + 68 * i, 6 + 29 * riga, 64, 25);
}

// Touch button i: three columns in the panel (placed again by the page's width when it shows).
template <auto M>
constexpr RigaControllo<M> BottoneTouch(const char* caption, int i) {
  // The remainder gives the column and the quotient the row: i = 4 is column 1 of row 1, so left
  // 196 and top 104.
  return Ctrl<M>(caption, 4 + 192 * (i % 3), 4 + 100 * (i / 3), 184, 92).Con([](TButton& b) {
    b.Font.Size = 14;
    b.Font.Style = fsBold;
  });
}

// An option box of "Parametri" in its group; nota is the page of its help note.
template <auto M>
constexpr RigaControllo<M> Opzione(const char* caption, int top, int width, int nota) {
  return Ctrl<M>(caption, 10, top, width, 17)
      .ConNota(nota)
      .template Clic<&F::OpzioneClick>()
      .template Al<&TControl::OnMouseMove, &F::OpzioneMouseMove>();
}

// Key i of the keypad: ten columns, two rows; a key may span columns.
template <auto M>
constexpr RigaControllo<M> Tasto(const char* caption, int i, int colonne = 1) {
  // The remainder of ten gives the column and the quotient the row. "Invio" is key 18 over two
  // columns: left 552, top 52, width 132, so it ends at 684 like key 9 above it. The 4 taken off
  // leaves the gap to the next key.
  return Ctrl<M>(caption, 8 + 68 * (i % 10), 8 + 44 * (i / 10), 68 * colonne - 4, 40).Con([](TButton& b) {
    b.Font.Size = 14;
    b.Font.Style = fsBold;
  });
}

// The layout choices of "Stampa": k's choice, and the name with its two buttons in one place.
template <auto M>
constexpr RigaControllo<M> ModuloStampa(const char* caption, int k) {
  return Casella<M>(caption, 12 + 100 * k, 22, 90).template Clic<&F::RadioButton_ModuloClick>();
}
template <auto M>
constexpr RigaControllo<M> NomeModulo() {
  // The position is the same for the three layouts, so their edits lie on top of each other and at
  // most one may be visible; the table marks the second and third as sharing the first one's
  // place.
  return Ctrl<M>(nullptr, 12, 50, 220, 21);
}
template <auto M>
constexpr RigaControllo<M> SfogliaModulo() {
  return Ctrl<M>("Sfoglia ...", 240, 49, 100, 23)
      .Suggerisce("Consente di scegliere un diverso modulo di stampa")
      .template Clic<&F::Button_SfogliaClick>();
}
template <auto M>
constexpr RigaControllo<M> ModificaModulo() {
  return Ctrl<M>("Modifica", 348, 49, 100, 23)
      .Suggerisce("Consente di modificare il modulo di stampa")
      .template Clic<&F::Button_ModificaClick>();
}

// This caption lasts only until ImpostaModo writes the one of the current mode; later ImpostaNome
// and ComboBox_RifChange replace it with the name being typed.
constexpr DatiFinestra kFinestra{.Nome = "FormVenDet", .Caption = "Vendita al Dettaglio", .Larghezza = kLarghezza,
                                 .Altezza = kAltezza, .Posizione = poScreenCenter, .AnteprimaTasti = true};
// Each row names a member of the form, so a new control needs both the member and a row here. Left
// and top count from the control's parent: CheckBox_PrezzoPari at 10, 22 lies inside GroupBox_Usa.
// The tool and touch buttons carry no click handler in the table because they get it from their
// menu item when the commands are made.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Panel_Comandi>().Allinea(alTop, 66),
    Strumento<&F::Button_Scontrino>("Scontrino", 0, 0),
    Strumento<&F::Button_Stampa>("Stampa", 1, 0),
    Strumento<&F::Button_Etc>("Etc", 2, 0),
    Strumento<&F::Button_Aggiorna>("Aggiorna", 3, 0)
        .Suggerisce("Aggiorna il magazzino e la prima nota con le righe della vendita"),
    Strumento<&F::Button_AggEsci>("Agg.Esci", 4, 0),
    Strumento<&F::Button_Sospendi>("Sospendi", 5, 0),
    Strumento<&F::Button_Copia>("Copia", 6, 0),
    Strumento<&F::Button_Incolla>("Incolla", 7, 0),
    Strumento<&F::Button_Cancella>("Cancella", 8, 0),
    Strumento<&F::Button_Azzera>("Azzera", 9, 0),
    Strumento<&F::Button_TabDescr>("Tab", 10, 0),
    Strumento<&F::Button_Ricerca>("Ricerca", 11, 0),
    Strumento<&F::Button_Rapida>("Rapida", 12, 0),
    Strumento<&F::Button_Costi>("Costi", 0, 1),
    Strumento<&F::Button_Analisi>("Analisi", 1, 1),
    Strumento<&F::Button_Calc>("Calc", 2, 1),
    Strumento<&F::Button_Tot>("Tot", 3, 1),
    Strumento<&F::Button_DB>("D.B.", 4, 1),
    Ctrl<&F::Button_Parametri>("&Parametri", 356, 35, 90, 25),
    Ctrl<&F::Button_SalvaLargh>("Salva Largh. Colonne", 452, 35, 140, 25).Clic<&F::Button_SalvaLarghClick>(),
    Ctrl<&F::Button_DefaultLargh>("Default Largh. Colonne", 598, 35, 150, 25).Clic<&F::Button_DefaultLarghClick>(),
    Ctrl<&F::Label_Mag>("Mag.", 760, 41, 30, 13)
        .Suggerisce("Scelta Magazzino Attivo")
        .Clic<&F::Label_MagClick>(),
    Ctrl<&F::Label_Magazzino>(nullptr, 794, 41, 196, 13)
        .Con([](TLabel& l) { l.AutoSize = false; })
        .Clic<&F::Label_MagClick>(),
    Ctrl<&F::Button_Esci>("Esci", 928, 6, 64, 25).Ancora(akTop | akRight),

    Ctrl<&F::PageControl1>().Allinea(alBottom, 250),
    Ctrl<&F::TabSheet_Dati>("Dati "),
    Ctrl<&F::TabSheet_Totali>("Totali"),
    Ctrl<&F::TabSheet_Info>("Info"),
    Ctrl<&F::TabSheet_Pnota>("Prima Nota"),
    Ctrl<&F::TabSheet_Tastierino>("Tastierino"),
    Ctrl<&F::TabSheet_Touch>("Touch-screen"),
    Ctrl<&F::TabSheet_Parametri>("Parametri"),

    // ---- "Dati "
    Etichetta<&F::Label_Rif>("Nome", 8, 8, 44),
    Ctrl<&F::ComboBox_Rif>(nullptr, 56, 8, 300, 21).Al<&TComboBox::OnChange, &F::ComboBox_RifChange>(),
    Ctrl<&F::Button_RicCli>("Ricerca Cliente", 364, 7, 110, 23).Clic<&F::Button_RicCliClick>(),
    Ctrl<&F::Button_RicPers>("Ricerca nell'archivio personalizzato", 480, 7, 220, 23).Clic<&F::Button_RicPersClick>(),
    Ctrl<&F::Button_Tab>("Visualizza tabella associata", 706, 7, 180, 23).Clic<&F::Button_TabClick>(),
    Etichetta<&F::Label_Ind>("Ind.", 8, 36, 44),
    Ctrl<&F::Edit6>(nullptr, 56, 36, 300, 21),
    Etichetta<&F::Label_Citta>("Città", 364, 36, 36),
    Ctrl<&F::Edit1>(nullptr, 404, 36, 200, 21).Al<&TWinControl::OnExit, &F::Edit1Exit>(),
    Etichetta<&F::Label_Cap>("CAP", 612, 36, 30),
    Ctrl<&F::Edit3>(nullptr, 646, 36, 60, 21),
    Etichetta<&F::Label_Prov>("Prov.", 714, 36, 34),
    Ctrl<&F::Edit2>(nullptr, 752, 36, 36, 21),
    Etichetta<&F::Label_Zona>("Zona", 796, 36, 34),
    Ctrl<&F::Edit4>(nullptr, 834, 36, 150, 21),
    Etichetta<&F::Label_Cat1>(nullptr, 8, 64, 100),
    ListaCategorie<&F::ComboBox5>(112, 64),
    Etichetta<&F::Label_Cat2>(nullptr, 320, 64, 100),
    ListaCategorie<&F::ComboBox6>(424, 64),
    Etichetta<&F::Label_Cat3>(nullptr, 632, 64, 100),
    ListaCategorie<&F::ComboBox7>(736, 64),
    Casella<&F::CheckBox1>("Nuovo Cliente", 8, 94, 120),
    Etichetta<&F::Label_Num>("N° ", 140, 92, 24),
    Ctrl<&F::SpinEdit1>(nullptr, 168, 92, 80, 21).Con([](TSpinEdit& s) {
      // The range refuses negative numbers and stops at nine digits, which still fit a 32-bit int.
      s.MinValue = 0;
      s.MaxValue = 999999999;
    }),
    Etichetta<&F::Label_Data>("data", 260, 92, 30),
    Ctrl<&F::DateTimePicker1>(nullptr, 294, 92, 110, 21),
    Ctrl<&F::Button_Mem>("Memorizza dati default", 416, 91, 160, 23)
        .Suggerisce("Memorizza i dati visualizzati come dati di default")
        .Clic<&F::Button_MemClick>(),
    Ctrl<&F::Label_Dati>("Dati del Cliente utilizzati per la prima nota magazzino", 8, 124, 400, 13),
    Ctrl<&F::Panel_Reso>(nullptr, 8, 146, 130, 27),
    Casella<&F::CheckBox_Reso>("Reso Merce", 8, 5, 110).Clic<&F::CheckBox_ResoClick>(),
    Ctrl<&F::Panel_ResoMerce>("> > >   R e s o    M e r c e", 146, 146, 260, 27).Nascosta().Con([](TPanel& p) {
      // White on red makes a return hard to miss. The panel starts hidden, and CheckBox_ResoClick
      // shows and hides it with the box.
      p.Color = clRed;
      p.Font.Color = clWhite;
      p.Font.Style = fsBold;
    }),
    Ctrl<&F::GroupBox_Usa>(" Utilizzare ... ", 600, 118, 384, 98),
    Casella<&F::CheckBox_PrezzoPari>("il prezzo pari a", 10, 22, 150).Clic<&F::CheckBox_UsaClick>(),
    Ctrl<&F::Edit_Prezzo>(nullptr, 170, 20, 90, 21).Al<&TWinControl::OnExit, &F::Edit_PrezzoExit>(),
    Casella<&F::CheckBox_CostoPari>("il costo pari a", 10, 46, 150).Clic<&F::CheckBox_UsaClick>(),
    Ctrl<&F::Edit_Costo>(nullptr, 170, 44, 90, 21).Al<&TWinControl::OnExit, &F::Edit_CostoExit>(),
    Casella<&F::CheckBox_PrezzoCosto>("il prezzo uguale al costo", 10, 70, 220).Clic<&F::CheckBox_UsaClick>(),

    // ---- "Totali"
    Ctrl<&F::GroupBox_Totali>(" Totali ", 8, 8, 280, 160),
    Totale<&F::Label_Imponibile>("Imponibile", 24),
    ValoreTotale<&F::Label_ValImponibile>(24),
    Totale<&F::Label_Iva>("IVA", 48),
    ValoreTotale<&F::Label_ValIva>(48),
    Totale<&F::Label_Esente>("Esente", 72),
    ValoreTotale<&F::Label_ValEsente>(72),
    Totale<&F::Label_ScontoTot>("Sconto", 96),
    ValoreTotale<&F::Label_ValSconto>(96),
    Totale<&F::Label_Totale>("Totale", 120),
    ValoreTotale<&F::Label_ValTotale>(120),
    Ctrl<&F::Label_Lire>(nullptr, 12, 136, 248, 13).Con([](TLabel& l) {
      // Keeps the width of 248 that the right alignment needs, so the text ends at 260, on the
      // same edge as the totals above it (140 + 120).
      l.AutoSize = false;
      l.Alignment = taRightJustify;
    }),
    Ctrl<&F::Button_Inverti>("Inverti Quantità", 300, 16, 130, 25)
        .Suggerisce("Inverte il segno delle quantità")
        .Clic<&F::Button_InvertiClick>(),
    Ctrl<&F::Label_Converti>("Converti", 300, 56, 60, 13),
    Ctrl<&F::Button_Lire>("Lire", 364, 50, 60, 25)
        .Suggerisce("Converte gli importi in Lire")
        .Clic<&F::Button_LireClick>(),
    Ctrl<&F::Button_Listino>("Listino applicato", 300, 90, 140, 25)
        .Clic<&F::Button_ListinoClick>(),
    Ctrl<&F::Label_Listino>(nullptr, 448, 96, 240, 13).Con([](TLabel& l) { l.AutoSize = false; }),
    Ctrl<&F::Button_Euro>("Euro", 430, 50, 60, 25)
        .Suggerisce("Converte gli importi in Euro")
        .Clic<&F::Button_EuroClick>(),
    Ctrl<&F::Label_Magazzini2>(nullptr, 8, 176, 280, 13)
        .Con([](TLabel& l) { l.AutoSize = false; })
        .Suggerisce("Quantità dei magazzini: clic per scegliere i magazzini")
        .Clic<&F::Label_MagazziniClick>(),
    Casella<&F::CheckBox_Foto>("Foto", 300, 130, 60).Clic<&F::CheckBox_FotoClick>(),
    Ctrl<&F::Panel_Foto>(nullptr, 448, 122, 240, 94).Nascosta().Con([](TPanel& p) { p.BevelOuter = bvNone; }),
    Ctrl<&F::FrameVsFt>().Allinea(alClient),
    Ctrl<&F::GroupBox_Analisi>(" Analisi Vendite ", 700, 8, 254, 200),
    TitoloCategoriaArticolo<&F::Label_CatArt1>(0),
    ListaCategoriaArticolo<&F::ComboBox_CatArt1>(0),
    TitoloCategoriaArticolo<&F::Label_CatArt2>(1),
    ListaCategoriaArticolo<&F::ComboBox_CatArt2>(1),
    TitoloCategoriaArticolo<&F::Label_CatArt3>(2),
    ListaCategoriaArticolo<&F::ComboBox_CatArt3>(2),
    TitoloCategoriaArticolo<&F::Label_CatArt4>(3),
    ListaCategoriaArticolo<&F::ComboBox_CatArt4>(3),

    // ---- "Tastierino"
    Tasto<&F::Tasto7>("7", 0).Clic<&F::TastoClick>(),
    Tasto<&F::Tasto8>("8", 1).Clic<&F::TastoClick>(),
    Tasto<&F::Tasto9>("9", 2).Clic<&F::TastoClick>(),
    Tasto<&F::Tasto4>("4", 3).Clic<&F::TastoClick>(),
    Tasto<&F::Tasto5>("5", 4).Clic<&F::TastoClick>(),
    Tasto<&F::Tasto6>("6", 5).Clic<&F::TastoClick>(),
    Tasto<&F::Tasto1>("1", 6).Clic<&F::TastoClick>(),
    Tasto<&F::Tasto2>("2", 7).Clic<&F::TastoClick>(),
    Tasto<&F::Tasto3>("3", 8).Clic<&F::TastoClick>(),
    Tasto<&F::Tasto0>("0", 9).Clic<&F::TastoClick>(),
    Tasto<&F::Tasto000>("000", 10).Clic<&F::TastoClick>(),
    Tasto<&F::TastoVirgola>(",", 11).Clic<&F::TastoClick>(),
    Tasto<&F::TastoPiu>("+", 12).Clic<&F::TastoClick>(),
    Tasto<&F::TastoMeno>("-", 13).Clic<&F::TastoClick>(),
    Tasto<&F::TastoPer>("*", 14).Clic<&F::TastoClick>(),
    Tasto<&F::TastoDiviso>("/", 15).Clic<&F::TastoClick>(),
    Tasto<&F::TastoIndietro>("<-", 16).Suggerisce("Cancella l’ultimo carattere").Clic<&F::TastoIndietroClick>(),
    Tasto<&F::TastoCancella>("C", 17).Suggerisce("Cancella il dato nella cella attiva").Clic<&F::TastoCancellaClick>(),
    Tasto<&F::TastoInvio>("Invio", 18, 2).Clic<&F::TastoInvioClick>(),

    // ---- "Touch-screen": the buttons' places follow the page's width when it shows
    Ctrl<&F::Panel_Touch>(nullptr, 8, 8, 580, 204).Con([](TPanel& p) { p.BevelOuter = bvNone; }),
    BottoneTouch<&F::Touch_Scarica>("Scarica", 0),
    BottoneTouch<&F::Touch_Scontrino>("Scontrino", 1),
    BottoneTouch<&F::Touch_CancellaRiga>("Cancella Riga", 2),
    BottoneTouch<&F::Touch_Azzera>("Azzera", 3),
    BottoneTouch<&F::Touch_Ricerca>("Ricerca", 4),
    Ctrl<&F::Label_TotaleTouch>("Totale", 620, 40, 120, 24).Con([](TLabel& l) {
      l.Font.Size = 14;
      l.Font.Style = fsBold;
    }),
    Ctrl<&F::Label_ValTotaleTouch>(nullptr, 620, 80, 360, 40).Con([](TLabel& l) {
      l.AutoSize = false;
      l.Alignment = taRightJustify;
      l.Font.Size = 24;
      l.Font.Style = fsBold;
      l.Font.Color = clRed;
    }),

    // ---- "Parametri": each box's Tag is the page of its help note
    Ctrl<&F::GroupBox_Digita>(" Nella Digitazione ... ", 8, 4, 380, 62),
    Opzione<&F::CheckBox_InsNuovo>("Inserisci un nuovo articolo se il codice digitato non esiste", 18, 360, 1),
    Opzione<&F::CheckBox_Riporta>("Riporta il codice articolo digitato in inserimento", 38, 360, 2),
    Ctrl<&F::GroupBox_Ricerca>(" Nella Ricerca ... ", 8, 70, 380, 100),
    Opzione<&F::CheckBox_AggQta>("Nella sostituzione di un art. aggiorna Q.tà e Sc.%", 18, 360, 3),
    Opzione<&F::CheckBox_QtaPositiva>("Ricerca solo gli articoli con quantità > 0", 38, 360, 4),
    Opzione<&F::CheckBox_RicDescr>("Consenti la ricerca con parte della descrizione ", 58, 360, 5),
    Opzione<&F::CheckBox_RicCod>("Consenti la ricerca con parte del codice articolo", 78, 360, 6),
    Ctrl<&F::GroupBox_Aggiorna>(" Aggiornare ... ", 396, 4, 330, 166),
    Opzione<&F::CheckBox_Importo>("Quando si modifica l'importo ricalcolare ... ", 18, 310, 7),
    Ctrl<&F::RadioButton_Prezzo>("il Prezzo", 30, 38, 120, 17)
        .ConNota(8)
        .Clic<&F::OpzioneClick>()
        .Al<&TControl::OnMouseMove, &F::OpzioneMouseMove>(),
    Ctrl<&F::RadioButton_Sconto>("lo Sconto", 160, 38, 120, 17)
        .ConNota(9)
        .Clic<&F::OpzioneClick>()
        .Al<&TControl::OnMouseMove, &F::OpzioneMouseMove>(),
    Opzione<&F::CheckBox_QtaAtt>("Il campo Quantità Attuale dell’anagrafica", 62, 310, 10),
    Opzione<&F::CheckBox_Pn>("I conti di Prima Nota Contabile", 86, 310, 11),
    Ctrl<&F::RichEdit_Nota>(nullptr, 734, 8, 250, 162).Con([](TRichEdit& r) { r.ReadOnly = true; }),

    // ---- "Info"
    Ctrl<&F::Label_InfoArticolo>(nullptr, 8, 8, 600, 13).Con([](TLabel& l) {
      // The fixed width lets the article's text change from row to row without moving or resizing
      // the label.
      l.AutoSize = false;
      l.Font.Color = clRed;
    }),
    Ctrl<&F::Label_Prezzi>("Prezzi:", 8, 32, 48, 13),
    PrezzoInfo<&F::Label_Prezzo1>(0),
    PrezzoInfo<&F::Label_Prezzo2>(1),
    PrezzoInfo<&F::Label_Prezzo3>(2),
    PrezzoInfo<&F::Label_Prezzo4>(3),
    PrezzoInfo<&F::Label_Prezzo5>(4),
    Ctrl<&F::Label_Quantita>("Quantità", 8, 56, 60, 13)
        .Suggerisce("Quantità in magazzino")
        .Clic<&F::Label_QuantitaClick>(),
    Ctrl<&F::Label_ValQuantita>(nullptr, 72, 56, 120, 13)
        .Suggerisce("Quantità in magazzino")
        .Clic<&F::Label_QuantitaClick>()
        .Con([](TLabel& l) {
          l.AutoSize = false;
          l.Font.Color = clBlue;
        }),
    Ctrl<&F::Label_Scorta>("Scorta minima ", 200, 56, 84, 13),
    Ctrl<&F::Label_ValScorta>(nullptr, 288, 56, 100, 13).Con([](TLabel& l) {
      l.AutoSize = false;
      l.Font.Color = clBlue;
    }),
    Ctrl<&F::Label_PrezzoVendita>("Prezzo di Vendita", 8, 80, 120, 13).Con([](TLabel& l) { l.AutoSize = false; }),
    Ctrl<&F::Label_ValPrezzoVendita>(nullptr, 132, 80, 140, 13).Con([](TLabel& l) {
      l.AutoSize = false;
      l.Font.Color = clBlue;
    }),
    Ctrl<&F::Label_CostoUltimo>("C. ultimo", 396, 80, 56, 13).Nascosta(),
    Ctrl<&F::Label_ValCostoUltimo>(nullptr, 456, 80, 140, 13).Nascosta().Con([](TLabel& l) {
      l.AutoSize = false;
      l.Font.Color = clNavy;
    }),
    Ctrl<&F::Label_PrezzoScontato>("Prezzo scontato", 8, 104, 120, 13).Nascosta(),
    Ctrl<&F::Label_ValPrezzoScontato>(nullptr, 132, 104, 140, 13).Nascosta().Con([](TLabel& l) {
      l.AutoSize = false;
      l.Font.Color = clBlue;
    }),
    Ctrl<&F::Label_Fornitori>("Fornitori:", 396, 104, 56, 13),
    Ctrl<&F::Label_ValFornitori>(nullptr, 456, 104, 300, 13).Con([](TLabel& l) {
      l.AutoSize = false;
      l.Font.Color = clNavy;
    }),
    Ctrl<&F::Label_PrezzoIva>("Prezzo IVA compresa", 8, 128, 120, 13).Nascosta(),
    Ctrl<&F::Label_ValPrezzoIva>(nullptr, 132, 128, 140, 13).Nascosta().Con([](TLabel& l) { l.AutoSize = false; }),
    Ctrl<&F::Label_ImportoIva>("Importo IVA compresa", 396, 128, 120, 13).Nascosta(),
    Ctrl<&F::Label_ValImportoIva>(nullptr, 520, 128, 140, 13).Nascosta().Con([](TLabel& l) { l.AutoSize = false; }),
    Ctrl<&F::Label_TotaleInfo>("Totale:", 8, 152, 56, 13),
    Ctrl<&F::Label_ValTotaleInfo>(nullptr, 72, 152, 400, 13).Con([](TLabel& l) {
      l.AutoSize = false;
      l.Font.Color = clRed;
    }),
    Ctrl<&F::Label_CostoPenultimo>("C. penult.", 770, 8, 100, 13).Nascosta(),
    ValoreInfo<&F::Label_ValCostoPenultimo, clNavy>(8).Nascosta(),
    Ctrl<&F::Label_CostoTerzultimo>("C. terzult.", 770, 32, 100, 13).Nascosta(),
    ValoreInfo<&F::Label_ValCostoTerzultimo, clNavy>(32).Nascosta(),
    Ctrl<&F::Label_CostoMedio>("C. medio", 770, 56, 100, 13).Nascosta(),
    ValoreInfo<&F::Label_ValCostoMedio, clNavy>(56).Nascosta(),
    Ctrl<&F::Label_RicaricoArticolo>("Ricarico articolo", 770, 80, 100, 13).Nascosta(),
    ValoreInfo<&F::Label_ValRicaricoArticolo, clFuchsia>(80).Nascosta(),
    Ctrl<&F::Label_RicaricoEffettivo>("Ricarico effettivo", 770, 104, 100, 13).Nascosta(),
    ValoreInfo<&F::Label_ValRicaricoEffettivo, clFuchsia>(104).Nascosta(),
    Ctrl<&F::Label_CostoIva>("C.u.+ IVA", 770, 128, 100, 13).Nascosta(),
    ValoreInfo<&F::Label_ValCostoIva, clNavy>(128).Nascosta(),
    Ctrl<&F::Label_CostiIva>("Costi IVA esclusa", 770, 152, 214, 13).Nascosta(),
    Ctrl<&F::Label_ScontoConsigliato>("Sconto consigliato", 8, 176, 120, 13),
    Ctrl<&F::Label_ValScontoConsigliato>(nullptr, 132, 176, 140, 13).Con([](TLabel& l) {
      l.AutoSize = false;
      l.Font.Color = clMaroon;
    }),
    Ctrl<&F::Label_ScontoEffettivo>("Sconto effettivo", 396, 176, 120, 13),
    Ctrl<&F::Label_ValScontoEffettivo>(nullptr, 520, 176, 140, 13).Con([](TLabel& l) {
      l.AutoSize = false;
      l.Font.Color = clMaroon;
    }),
    Ctrl<&F::Label_PrezzoMedio>("Prezzo medio", 8, 200, 120, 13),
    Ctrl<&F::Label_ValPrezzoMedio>(nullptr, 132, 200, 140, 13).Con([](TLabel& l) {
      l.AutoSize = false;
      l.Font.Color = clBlue;
    }),
    Ctrl<&F::Label_Pezzi>(nullptr, 770, 176, 214, 13).Con([](TLabel& l) { l.AutoSize = false; }),
    Ctrl<&F::Label_Magazzini>(nullptr, 770, 200, 214, 13)
        .Con([](TLabel& l) { l.AutoSize = false; })
        .Suggerisce("Quantità dei magazzini: clic per scegliere i magazzini")
        .Clic<&F::Label_MagazziniClick>(),
    Ctrl<&F::Label_Restano>("Restano ", 396, 56, 56, 13).Nascosta(),
    Ctrl<&F::Label_ValRestano>(nullptr, 456, 56, 140, 13).Nascosta().Con([](TLabel& l) { l.AutoSize = false; }),

    // ---- "Stampa": only the chosen layout's name, "Sfoglia ..." and "Modifica" show
    Ctrl<&F::TabSheet_Stampa>("Stampa"),
    Ctrl<&F::GroupBox_Stampa>(" Stampa ", 8, 8, 470, 196),
    ModuloStampa<&F::RadioButton_Modulo1>("Modulo 1", 0),
    ModuloStampa<&F::RadioButton_Modulo2>("Modulo 2", 1),
    ModuloStampa<&F::RadioButton_Modulo3>("Modulo 3", 2),
    NomeModulo<&F::Edit_Modulo1>(),
    NomeModulo<&F::Edit_Modulo2>().Condivide<&F::Edit_Modulo1>(),
    NomeModulo<&F::Edit_Modulo3>().Condivide<&F::Edit_Modulo1>(),
    SfogliaModulo<&F::Button_Sfoglia1>(),
    SfogliaModulo<&F::Button_Sfoglia2>().Condivide<&F::Button_Sfoglia1>(),
    SfogliaModulo<&F::Button_Sfoglia3>().Condivide<&F::Button_Sfoglia1>(),
    ModificaModulo<&F::Button_Modifica1>(),
    ModificaModulo<&F::Button_Modifica2>().Condivide<&F::Button_Modifica1>(),
    ModificaModulo<&F::Button_Modifica3>().Condivide<&F::Button_Modifica1>(),
    Ctrl<&F::Button_Anteprima>("Anteprima", 12, 86, 110, 25).Clic<&F::Button_AnteprimaClick>(),
    Ctrl<&F::Button_StampaModulo>("Stampa", 130, 86, 110, 25).Clic<&F::Button_StampaModuloClick>(),
    Ctrl<&F::Button_Pdf>("-> PDF", 248, 86, 110, 25).Suggerisce("Crea un documento PDF ").Clic<&F::Button_PdfClick>(),
    Casella<&F::CheckBox_AggMag>("Aggiorna il Magazzino durante la stampa", 12, 126, 300)
        .Suggerisce("Indica se aggiornare automaticamente il magazzino quando si effettua la stampa"),
    Casella<&F::CheckBox_StCliente>("St. dati cliente", 12, 154, 150),
    Casella<&F::CheckBox_StModulo>("St. su modulo", 170, 154, 150),

    // ---- the lines
    Ctrl<&F::JvSg>()
        .Allinea(alClient)
        .Con([](TStringGrid& g) {
          g.ColCount = NUM_COLONNE_VENDITA;
          // One heading row plus the free rows; GrigliaDaRighe and AllungaGrigliaVendita change
          // the count afterwards, so nothing may rely on this starting value.
          g.RowCount = 1 + kRigheLibereVendita;
          g.FixedCols = 1;
          g.FixedRows = 1;
          // goEditing lets the operator type straight into the cells, and goTabs makes Tab move
          // between cells instead of leaving the grid. JvSgKeyDown relies on that when it confirms
          // a cell on Tab and leaves the move to the grid.
          g.Options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing | goEditing | goTabs;
        })
        .Al<&TStringGrid::OnKeyDown, &F::JvSgKeyDown>()
        .Al<&TStringGrid::OnSelectCell, &F::JvSgSelectCell>()
        .Al<&TControl::OnDblClick, &F::JvSgDblClick>()
        .Clic<&F::JvSgClick>()
        .Al<&TStringGrid::OnDrawCell, &F::JvSgDrawCell>(),
};

}  // namespace
}  // namespace qoVenDet

TFormVenDet::TFormVenDet() : TForm("TFormVenDet") {
  Menu = &MainMenu1;
  // Places the controls and connects the handlers named in the table before CreaComandiVendita
  // ties the tool and touch buttons to their menu items.
  DisponiFinestra(*this, qoVenDet::kFinestra, qoVenDet::kControlli);
  // Carries the photo frame's box over to the window's own box. Assigning only when the two differ
  // keeps a change from bouncing between them. The lambda captures this, which is sound because
  // the frame is a member and does not outlive the form.
  FrameVsFt.OnVisFoto = [this](TObject*) {
    if (CheckBox_Foto.Checked != FrameVsFt.CheckBox_VisFoto.Checked) CheckBox_Foto.Checked = FrameVsFt.CheckBox_VisFoto.Checked;
  };
  CreaComandiVendita(*this);
  // These pages share one handler, which runs when a page shows, whether the operator picks it or
  // the code makes it active, as ApriVenditaDettaglio does on opening.
  for (TTabSheet* t : {&TabSheet_Dati, &TabSheet_Totali, &TabSheet_Info, &TabSheet_Pnota, &TabSheet_Tastierino,
                       &TabSheet_Touch, &TabSheet_Parametri})
    t->OnShow = Evento(this, &TFormVenDet::PageControl1Change);
  OnCloseQuery = Evento(this, &TFormVenDet::FormCloseQuery);
  OnClose = Evento(this, &TFormVenDet::FormClose);
}

// ---------------------------------------------------------------------------------------------
// The lines between the grid and the line list

namespace qoVenDet {
namespace {

// Only the code and the description decide. A row holding just a quantity of 5 counts as blank, so
// it is neither counted nor passed to the line list; a row with a description and no code is a
// real line.
bool RigaVuota(const TStringGrid& g, int r) {
  return TestoVuoto(g.Cells(cvCodice, r)) && TestoVuoto(g.Cells(cvDescrizione, r));
}

// Row r numbered, every other cell empty.
void SvuotaRiga(TStringGrid& g, int r) {
  // The whole row is replaced in one go, so the narrow columns nobody sees, such as the mark, are
  // emptied together with the visible ones.
  std::vector<std::string> v(NUM_COLONNE_VENDITA);
  v[cvNumero] = std::to_string(r);
  g.SetRowCells(r, v);
}

// The three client-category lists with their kinds' titles and named categories.
std::array<TComboBox*, 3> ListeCategorie(TFormVenDet& f) { return {&f.ComboBox5, &f.ComboBox6, &f.ComboBox7}; }

void CaricaListeCategorie(TFormVenDet& f) {
  CaricaListeCategorieCliente({&f.Label_Cat1, &f.Label_Cat2, &f.Label_Cat3}, {&f.ComboBox5, &f.ComboBox6, &f.ComboBox7});
}

// Gets the number back from the shown text rather than from the position in the list, since the
// list skips nameless categories and its positions do not match the numbers.
int CategoriaScelta(const TComboBox& c) { return ConvertiNumeroCategoria(c.Text); }

}  // namespace
}  // namespace qoVenDet

void CaricaListeCategorieCliente(TLabel* const (&titoli)[3], TComboBox* const (&liste)[3]) {
  // The parameters are arrays of exactly three, so a caller with another number of lists does not
  // compile. Clearing a list also drops its selection, so the caller has to select the categories
  // again afterwards.
  for (int k = 0; k < 3; ++k) {
    titoli[k]->Caption = LeggiTitoloCategoria(k);
    TComboBox& c = *liste[k];
    c.Items.Clear();
    // Categories without a name are left out. If only 1 and 4 have names, category 4 stands at
    // position 1 of the list, so a position must never be taken for a category number.
    for (int n = 1; n <= qoVenDet::kMaxCategorieCliente; ++n)
      if (!TestoVuoto(Categorie.Nomi[static_cast<size_t>(k)][static_cast<size_t>(n)]))
        c.Items.Add(FormattaCategoriaNumeroNome(k, n, 0));
  }
}

int ContaRigheVendita(const TFormVenDet& f) {
  // Walks up from the bottom and returns the last row in use, not the number of filled rows: with
  // rows 1 and 4 filled it gives 4. Callers looping up to it must skip the blank rows between, as
  // RigheDaGriglia does. A grid of blank rows gives 0.
  for (int r = f.JvSg.RowCount - 1; r >= 1; --r)
    if (!qoVenDet::RigaVuota(f.JvSg, r)) return r;
  return 0;
}

void DataVenditaInCorso(TFormVenDet& f) {
  const qoVenDet::RecStatoVenDet& s = qoVenDet::Stato;
  const TDateTime d = f.DateTimePicker1.Date();
  // The date follows the clock only if no date was chosen, the picker still shows the proposal and
  // that day is over. A sale opened on the 10th and still in hand after midnight moves to the
  // 11th; one the operator had set to the 8th stays on the 8th.
  if (s.DataScelta || !qoVenDet::StessoGiorno(d, s.Proposta) || qoVenDet::StessoGiorno(d, Date())) return;
  f.DateTimePicker1.Date = Date();
  // The proposal has to move with the picker. Otherwise the next call would find the two
  // different, take the date for the operator's and stop following the clock.
  qoVenDet::Stato.Proposta = Date();
}

void ProponiDataVendita(TFormVenDet& f, bool nuovaVendita) {
  qoVenDet::RecStatoVenDet& s = qoVenDet::Stato;
  // At a new sale the picker still holds the previous sale's date, so a change made there is
  // recorded before the picker is overwritten. On opening the window the argument is false,
  // because the operator has not touched the date yet.
  if (nuovaVendita) qoVenDet::RicordaDataScelta(f);
  f.DateTimePicker1.Date = s.DataScelta ? s.Data : Date();
  // Read back from the picker, so that later comparisons use the value the control really holds.
  s.Proposta = f.DateTimePicker1.Date();
}

void RigheDaGriglia(TFormVenDet& f, bool soloMarcate) {
  const TStringGrid& g = f.JvSg;
  const int n = ContaRigheVendita(f);
  bool marcate = false;
  // Looks for at least one mark first. If only marked lines are wanted but none is marked, all
  // lines are taken: with rows 1 to 3, a mark on row 2 gives row 2 alone, and no mark gives all
  // three.
  if (soloMarcate)
    for (int r = 1; r <= n && !marcate; ++r) marcate = !TestoVuoto(g.Cells(cvCopia, r));
  // The list is rebuilt from nothing each time, so whatever it held is gone and changes made only
  // in the list do not survive this call.
  SvuotaRighe();
  bool errore = false;
  std::string mancanti;
  for (int r = 1; r <= n; ++r) {
    if (marcate && TestoVuoto(g.Cells(cvCopia, r))) continue;
    if (qoVenDet::RigaVuota(g, r)) continue;
    RecRigaDoc* riga = NuovaRiga();
    // The line is filled from the cells before it joins the list, and only then is its article
    // looked up by the code just read.
    LeggiCelleRiga(g, r, qoVenDet::kColonne, f.CostiVisibili, riga->Riga, errore);
    AccodaRiga(riga);
    // A line with only a description has no article to look up. A line whose code is not found
    // stays in the list all the same; its code is just collected for the message, as "-A1-B2" for
    // two of them.
    if (!TestoVuoto(riga->Riga.Codice) && !LeggiArticoloRiga(riga)) mancanti += "-" + riga->Riga.Codice;
  }
  // Both messages wait until the loop is over, so the operator gets at most one of each kind
  // however many rows are at fault, and the list is already complete.
  SegnalaDatiErrati(errore, "");
  if (!mancanti.empty()) MostraErrore("Articoli non in archivio:[" + mancanti + "]");
}

void GrigliaDaRighe(TFormVenDet& f) {
  TStringGrid& g = f.JvSg;
  // Heading, one row for each line, then the free rows to type in. Every row is blanked and
  // numbered before the lines are written, so no cell of the previous content can remain in a row
  // that is now free.
  g.RowCount = 1 + ContaRighe() + kRigheLibereVendita;
  for (int r = 1; r < g.RowCount; ++r) qoVenDet::SvuotaRiga(g, r);
  int r = 1;
  for (RecRigaDoc* riga = ListaRigheDoc.PrimaRigaDoc; riga; riga = riga->Psucc, ++r) {
    double quantita = 0, prezzo = 0;
    // The quantity and price come back through the last two arguments but are not needed here: the
    // amount cell is written just below from CalcolaImportoRiga, in place of whatever CelleRiga
    // put there.
    std::vector<std::string> v = CelleRiga(riga->Riga, qoVenDet::kColonne, f.CostiVisibili, quantita, prezzo);
    v[cvNumero] = std::to_string(r);
    v[cvImporto] = FormattaNumero(LeggiDecimaliImporti(), true, CalcolaImportoRiga(riga));
    g.SetRowCells(r, v);
  }
  // The cursor goes back to the first code cell with the top of the grid in view, so a caller that
  // wants the operator to stay on a row must restore it.
  g.Row = 1;
  g.Col = cvCodice;
  g.TopRow = 1;
  f.ScriviTitoli();
  // The lists are filled before CaricaDatiDefault selects the default categories in them; in the
  // other order the clearing would lose the selection.
  qoVenDet::CaricaListeCategorie(f);
  CaricaCategorieArticoli(f);
  // Refilling the grid also puts the stored name, address, number and categories back over what
  // the operator typed, so a caller that wants to keep those must write them after this call.
  f.CaricaDatiDefault();
  AggiornaComandiRiga(f, 1);
}

void AllungaGrigliaVendita(TFormVenDet& f, int riga) {
  TStringGrid& g = f.JvSg;
  // Grows the grid once the row comes within 15 of the row count. With 51 rows, row 35 changes
  // nothing and row 36 adds a block. One call adds one block only.
  if (riga < g.RowCount - 15) return;
  const int prima = g.RowCount;
  g.RowCount = prima + kRigheAggiunteVendita;
  // Only the added rows are blanked, which also numbers them; the rows already filled are not
  // touched.
  for (int r = prima; r < g.RowCount; ++r) qoVenDet::SvuotaRiga(g, r);
}

// ---------------------------------------------------------------------------------------------
// Preparing the window

void TFormVenDet::ScriviTitoli() {
  // The order must follow the cv column constants, with one entry per column. Entries left empty
  // here are either written below, because they depend on the settings, or stay without a heading.
  static constexpr const char* kTitoli[NUM_COLONNE_VENDITA] = {
      "", "Codice", "Descrizione", "Quantità", "%Sc", "Prezzo", "", "IVA", "UM", "", "", "", "", "", "Copia", "", ""};
  for (int c = 0; c < NUM_COLONNE_VENDITA; ++c) JvSg.Cells(c, 0) = kTitoli[c];
  JvSg.Cells(cvImporto, 0) = LeggiTitoloImportoIva(PrezziConIva(true));
  // The kinds of category behind four neighbouring columns, starting at cvCatMerce: the first
  // shows kind 6 and the next three kinds 3, 4 and 5. The loop adds k to cvCatMerce, so those
  // columns must stay next to each other and in this order.
  const int tipi[4] = {6, 3, 4, 5};
  for (int k = 0; k < 4; ++k) JvSg.Cells(cvCatMerce + k, 0) = LeggiTitoloCategoria(tipi[k]);
  JvSg.Cells(cvCosto, 0) = CostiVisibili ? "Costo" : "";
  // The star marks the end column. All headings are written afresh above, so calling this again
  // moves the star and never doubles it; a column outside 1 to the last one gets no star. The cast
  // selects the const form of Cells, which gives the text itself.
  if (ColonnaFine >= 1 && ColonnaFine < NUM_COLONNE_VENDITA)
    JvSg.Cells(ColonnaFine, 0) = "*" + std::string(static_cast<const TStringGrid&>(JvSg).Cells(ColonnaFine, 0));
}

void TFormVenDet::ImpostaLarghezzeColonne() {
  // Saved widths win over the computed ones, so the shares below matter only while nothing is
  // saved under this window's name.
  if (CaricaLarghezzeColonne(JvSg, Name)) {
    // Hidden costs stay hidden whatever was saved.
    if (!CostiVisibili) JvSg.ColWidths(cvCosto) = 1;
    return;
  }
  const int w = JvSg.ClientWidth();
  // Shares of the grid's width; the description takes what is left.
  constexpr double kQuote[NUM_COLONNE_VENDITA] = {0.03, 0.12, 0,    0.08, 0.05, 0.08, 0.09, 0.04, 0.04,
                                                  0.12, 0.12, 0.12, 0.12, 0.08, 0.08, 0,    0};
  int usata = 0;
  for (int c = 0; c < NUM_COLONNE_VENDITA; ++c) {
    if (c == cvDescrizione) continue;
    int larghezza = static_cast<int>(Round(kQuote[c] * w));
    // These columns are kept one pixel wide instead of being removed, because the code still uses
    // their cells: the mark, for one, gives the row its colour in JvSgDrawCell.
    if (c == cvMarca || c == cvDistinta || (c == cvCosto && !CostiVisibili)) larghezza = 1;
    JvSg.ColWidths(c) = larghezza;
    // The extra 1 is for the grid line beside each column.
    usata += larghezza + 1;
  }
  // The description never gets less than a fifth of the width. With the present shares that floor
  // decides: at a width of 1000 the other columns already use more than 1000, so the description
  // gets 200 and the grid scrolls sideways.
  JvSg.ColWidths(cvDescrizione) = std::max(w * 2 / 10, w - usata - 2);
}

void TFormVenDet::ImpostaModo() {
  // Needs CostiVisibili and ColonnaFine already set, because ScriviTitoli at the end reads both;
  // ApriVenditaDettaglio assigns them before calling this.
  const bool v = ModoVendita;
  Caption = v ? "Vendita al Dettaglio" : "Scarico Merce Invendibile";
  Label_Rif.Caption = v ? "Nome" : "Rif.";
  ComboBox_Rif.Items.Clear();
  if (v)
    for (const char* s : {"Vendita al Dettaglio", "Scarico Merce", "Reso Merce Cliente"}) ComboBox_Rif.Items.Add(s);
  else
    for (const char* s : {"Scarico Merce Invendibile", "Scarico Merce Deperita", "Scarico per Distruzione Merce",
                          "Scarico Merce", "Scarico Materia Prima"})
      ComboBox_Rif.Items.Add(s);
  Button_Esci.Hint = v ? "Esce dalla fase di vendita" : "Esce dalla fase di scarico merce";
  Button_Sospendi.Hint = v ? "Sospende la fase di vendita per riprenderla successivamente"
                           : "Sospende la fase di scarico per riprenderlo successivamente";
  Label_Dati.Caption =
      v ? "Dati del Cliente utilizzati per la prima nota magazzino" : "Dati utilizzati per la prima nota magazzino";
  // The unloading shows the name, the categories, the number and the date.
  for (TControl* c : std::initializer_list<TControl*>{&Label_Ind, &Edit6, &Label_Citta, &Edit1, &Label_Cap, &Edit3,
                                                      &Label_Prov, &Edit2, &Label_Zona, &Edit4, &CheckBox1,
                                                      &Button_RicCli, &Panel_Reso, &CheckBox_Pn})
    c->Visible = v;
  // The search in the personal archive needs both the sale mode and the additional archives in
  // use.
  Button_RicPers.Visible = v && ArchiviAggiuntiviAttivi();
  Label_Converti.Visible = Button_Lire.Visible = Button_Euro.Visible = ParametriSys.ComandiConversioneOk;
  GroupBox_Usa.Visible = !v;
  MostraComandiVendita(*this);
  // The posting rows: the stored rows are both the rows and their default, as a counter sale.
  if (!FramePnota && ServiziFramePnco.CreaFrameDatPnco) FramePnota = ServiziFramePnco.CreaFrameDatPnco(TabSheet_Pnota);
  // The posting frame comes from a service that may not be installed. Without it FramePnota stays
  // null and its page is kept hidden below. The frame is made once and reused if this runs again.
  if (FramePnota && ServiziFramePnco.InizioFrameDatPnco)
    ServiziFramePnco.InizioFrameDatPnco(*FramePnota, UltVenDet.VenDetVal4, UltVenDet.VenDetVal4, false, true);
  // While Riempimento is up, handlers that test it, such as ComboBox_RifChange and
  // CheckBox_ResoClick, know that the program is filling the fields and not the operator. It must
  // come down again before the operator can type.
  Riempimento = true;
  CheckBox_Pn.Checked = UltVenDet.VenDetContiPnotaOk;
  CheckBox_PrezzoPari.Checked = UltVenDet.VenDetPrezzoPariOk;
  Edit_Prezzo.Text = UltVenDet.VenDetValorePrezzo;
  CheckBox_CostoPari.Checked = UltCostoPari.CostoPariOk;
  Edit_Costo.Text = UltCostoPari.CostoPariValore;
  CheckBox_PrezzoCosto.Checked = UltVenDet.VenDetPrezzoCostoOk;
  Riempimento = false;
  AggiornaVisibilitaUsa();
  // The page needs all three: sale mode, the option ticked and a frame to show. CheckBox_PnClick
  // applies the same rule, so the two must be changed together.
  TabSheet_Pnota.TabVisible = v && CheckBox_Pn.Checked && FramePnota;
  // The keypad and the touch page depend on the quick search setting in the article archive, and
  // stay hidden if that archive is not open.
  TabSheet_Tastierino.TabVisible = TabSheet_Touch.TabVisible = ArchArticoli && ArchArticoli->DAT.GestRicercaRapidaOk;
  CaricaOpzioniVendita(*this);
  // The window's active warehouse.
  ImpostaMagazzinoAttivo(UltVenDet.VenDetVal9);
  // Comes after the active warehouse is set, because the label reads the active one.
  MostraMagazzino();
  ProponiDataVendita(*this, false);
  ScriviTitoli();
  JvSg.Row = 1;
  JvSg.Col = cvCodice;
}

void TFormVenDet::CaricaDatiDefault() {
  const RecUltimaVenDet& u = UltVenDet;
  // Without the flag, setting the name would fire ComboBox_RifChange and replace the window's
  // title as if the operator had typed it.
  Riempimento = true;
  ComboBox_Rif.Text = qoVenDet::NomeDefault();
  // The address fields are hidden in the unloading, so they are neither filled here nor stored by
  // Button_MemClick in that mode.
  if (ModoVendita) {
    Edit6.Text = u.VenDetInd;
    Edit1.Text = u.VenDetCitta;
    Edit3.Text = u.VenDetCap;
    Edit2.Text = u.VenDetProv;
    Edit4.Text = u.VenDetZona;
    CheckBox1.Checked = u.VenDetNuovoClienteOk;
  }
  // Sale and unloading keep separate document numbers, so memorising one does not disturb the
  // other.
  SpinEdit1.Value = ModoVendita ? u.VenDetNumero : u.VenDetNumero2;
  const auto liste = qoVenDet::ListeCategorie(*this);
  for (int k = 0; k < 3; ++k) MostraCategoriaLista(*liste[k], qoVenDet::CategoriaDefault(k));
  Riempimento = false;
}

void TFormVenDet::ImpostaNome(const std::string& nome) {
  ComboBox_Rif.Text = nome;
  // Typing fires the change itself; a name set by a command sets the caption here.
  Caption = " > > >  " + nome;
}

void TFormVenDet::AggiornaVisibilitaUsa() {
  // When the price is taken from the cost, a fixed price has no use, so its box and field
  // disappear. Their values are only hidden: they return when the box is unticked and are stored
  // on closing either way. The fixed cost stays visible.
  const bool pariCosto = CheckBox_PrezzoCosto.Checked;
  CheckBox_PrezzoPari.Visible = Edit_Prezzo.Visible = !pariCosto;
}

void TFormVenDet::MostraMagazzino() {
  // With no warehouses both the caption and the name are blank; with one or more the active one is
  // shown.
  Label_Magazzino.Caption = NumeroMagazzini() > 0 ? FormattaMagazzinoAttivo() : std::string();
  Label_Mag.Visible = NumeroMagazzini() > 0;
}

// ---------------------------------------------------------------------------------------------
// Events

void TFormVenDet::ComboBox_RifChange(TObject*) {
  if (!Riempimento) Caption = " > > >  " + std::string(ComboBox_Rif.Text);
}

void TFormVenDet::Edit1Exit(TObject*) {
  // A blank town asks nothing, and when no town is chosen the four fields stay as typed. After a
  // choice they are copied together from SceltaComune, so town, CAP, province and zone agree.
  if (TestoVuoto(Edit1.Text) || !ScegliComune(Edit1.Text, kModoCap)) return;
  Edit1.Text = SceltaComune.Citta;
  Edit3.Text = SceltaComune.Codice;
  Edit2.Text = SceltaComune.Provincia;
  Edit4.Text = SceltaComune.Regione;
}

void TFormVenDet::CheckBox_ResoClick(TObject*) {
  // The red banner follows the box even while the program is filling the fields; the name and the
  // panel colour change only when the operator clicks.
  Panel_ResoMerce.Visible = CheckBox_Reso.Checked;
  if (Riempimento) return;
  // The name is replaced whatever it was: ticking puts the return prefix, and unticking puts the
  // stored default name, not the one typed before.
  ImpostaNome(CheckBox_Reso.Checked ? std::string(qoVenDet::kPrefissoReso) : UltVenDet.VenDetNome);
  Panel_Reso.Color = CheckBox_Reso.Checked ? clRed : ColoriFinestre.ColoreSfondo;
}

void TFormVenDet::CheckBox_PnClick(TObject*) {
  TabSheet_Pnota.TabVisible = ModoVendita && CheckBox_Pn.Checked && FramePnota;
}

void TFormVenDet::CheckBox_UsaClick(TObject*) { AggiornaVisibilitaUsa(); }

void TFormVenDet::Edit_PrezzoExit(TObject*) {
  // A blank field stays blank instead of turning into a zero. Prices are formatted with the
  // decimals of the amounts, while Edit_CostoExit uses the separate format of the costs.
  if (!TestoVuoto(Edit_Prezzo.Text)) Edit_Prezzo.Text = ControllaNumero(Edit_Prezzo.Text, LeggiDecimaliImporti());
}

void TFormVenDet::Edit_CostoExit(TObject*) {
  if (!TestoVuoto(Edit_Costo.Text)) Edit_Costo.Text = ControllaNumero(Edit_Costo.Text, ParametriSys.FormatoCosti);
}

void TFormVenDet::Button_MemClick(TObject*) {
  RecUltimaVenDet& u = UltVenDet;
  const auto liste = qoVenDet::ListeCategorie(*this);
  // CategoriaDefault returns a reference, so this writes straight into the current mode's three
  // slots.
  for (int k = 0; k < 3; ++k) qoVenDet::CategoriaDefault(k) = qoVenDet::CategoriaScelta(*liste[k]);
  // The mirror of CaricaDatiDefault: a field added to one has to be added to the other, or it
  // would be stored and never shown, or shown and never stored. The date is not among the
  // defaults; Stato keeps it.
  if (ModoVendita) {
    u.VenDetNumero = SpinEdit1.Value;
    u.VenDetCitta = Edit1.Text;
    u.VenDetProv = Edit2.Text;
    u.VenDetCap = Edit3.Text;
    u.VenDetZona = Edit4.Text;
    u.VenDetNome = ComboBox_Rif.Text;
    u.VenDetInd = Edit6.Text;
    u.VenDetNuovoClienteOk = CheckBox1.Checked;
  } else {
    u.VenDetNumero2 = SpinEdit1.Value;
    u.VenDetDescrScarico = ComboBox_Rif.Text;
  }
}

void TFormVenDet::Button_RicCliClick(TObject*) {
  std::string valore = ComboBox_Rif.Text;
  ScegliValoreCampo(1, ArchClienti, ComboBox_Rif.Text, valore);
  // The search starts from the current name, and a value that comes back unchanged skips
  // ImpostaNome, so the title is not rewritten for nothing.
  if (valore != std::string(ComboBox_Rif.Text)) ImpostaNome(valore);
}

void TFormVenDet::Button_RicPersClick(TObject*) {
  std::string valore = ComboBox_Rif.Text;
  ScegliValoreCampo(1, ArchPersonale, ComboBox_Rif.Text, valore);
  if (valore != std::string(ComboBox_Rif.Text)) ImpostaNome(valore);
}

void TFormVenDet::Button_TabClick(TObject*) {
  std::string valore;
  ApriTabella("dei Riferimenti", "VendDett.tab", ComboBox_Rif.Text, false, true, true, -1, valore);
  if (valore != std::string(ComboBox_Rif.Text)) ImpostaNome(valore);
}


void TFormVenDet::Button_ParametriClick(TObject*) {
  ApriParametriDettaglio(true);
  // The window keeps its own copies of the end column and the price list, so they are taken over
  // again after the dialog; the headings are rewritten last, because the star follows ColonnaFine.
  ColonnaFine = ParametriDettaglio.ColonnaFinale;
  NumListino = ListinoCorrente = ParametriDettaglio.NumListino;
  MostraListinoVendita(*this);
  ScriviTitoli();
}

void TFormVenDet::Button_SalvaLarghClick(TObject*) { SaveColJvSg(JvSg, Name); }

void TFormVenDet::Button_DefaultLarghClick(TObject*) {
  // The saved widths must go first: ImpostaLarghezzeColonne would otherwise load them again and
  // never reach the computed ones.
  CancellaLarghezzeColonne(Name);
  ImpostaLarghezzeColonne();
}


void TFormVenDet::Button_InvertiClick(TObject*) { InvertiQuantitaVendita(*this); }
void TFormVenDet::Button_ListinoClick(TObject*) { SceltaListinoVendita(*this); }
void TFormVenDet::Button_LireClick(TObject*) { ConvertiPrezziVendita(*this, true); }
void TFormVenDet::Button_EuroClick(TObject*) { ConvertiPrezziVendita(*this, false); }

void TFormVenDet::FormCloseQuery(TObject*, bool& CanClose) {
  // A suspension keeps the lines aside (or stays open with them); a sale of blank rows has no lines.
  if (SospensioneRichiesta) {
    // A requested suspension decides alone whether the window may close, and returns before the
    // question about leaving without updating.
    CanClose = SospendiVendita(*this);
    return;
  }
  // A window with no lines closes without a question, since the count is tested first and the
  // question is reached only when it is not 0.
  CanClose = ContaRigheVendita(*this) == 0 || ChiediSiNo("Confermi uscita senza aggiornare");
}

void TFormVenDet::FormClose(TObject*, TCloseAction&) {
  LasciaAspettoTouch(*this);
  // Stored only when the box was available; otherwise opening the window with photos switched off
  // would overwrite the earlier choice. The warehouse below follows the same idea and is kept only
  // when there is more than one to choose from.
  if (CheckBox_Foto.Visible) UltVenDet.VenDetFotoOk = CheckBox_Foto.Checked;
  if (NumeroMagazzini() > 1) UltVenDet.VenDetVal9 = LeggiCodiceMagazzinoAttivo();
}

void TFormVenDet::JvSgSelectCell(TObject*, int ACol, int ARow, bool&) {
  if (ACol != cvIva) return;
  // Keeps the row and the VAT text as they were on entering the cell, so the value before typing
  // is still known once the cell has changed. Entering another column leaves the last pair in
  // place.
  RigaIvaEntrata = ARow;
  IvaEntrata = static_cast<const TStringGrid&>(JvSg).Cells(cvIva, ARow);
}

void TFormVenDet::JvSgKeyDown(TObject*, uint16_t& Key, TShiftState) {
  // Enter confirms and moves on by the end column; Tab confirms and lets the grid move.
  if (Key == VK_RETURN) {
    ConfermaCella(*this, true, true);
    // Clearing the key stops the grid from handling Enter as well, since ConfermaCella has already
    // moved the cursor. Tab is not cleared, because there the grid has to make the move.
    Key = 0;
  } else if (Key == VK_TAB) {
    ConfermaCella(*this, false);
  }
}

void TFormVenDet::JvSgDblClick(TObject*) { DoppioClicGriglia(*this); }

void TFormVenDet::JvSgDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
  // Headings, row numbers and the cell being typed keep the grid's own look.
  if (ACol < 1 || ARow < 1 || (State & gdFocused) || !JvSg.Canvas) return;
  TCanvas& cv = *JvSg.Canvas;
  // The one-pixel columns are painted white on white, so their contents do not show as coloured
  // slivers between the visible columns.
  const bool bianca = ACol == cvMarca || ACol == cvDistinta || (ACol == cvCosto && !CostiVisibili);
  TColor sfondo = clWhite;
  if (!bianca) {
    // The active row's highlight, when switched on, takes precedence over the colour of the mark;
    // the mark's colour shows again when the cursor leaves the row.
    if (ARow == JvSg.Row && ParametriSys.EvidenziaRigaAttivaOk)
      sfondo = ColoriFinestre.ColoreEvidenzia2;
    else
      sfondo = ColoreMarcaVendita(JvSg.Cells(cvMarca, ARow), ARow);
    // Applied after the row's colour is known, so quantity and amount stand out as a slightly
    // different shade of it on highlighted and marked rows too.
    if (ACol == cvQuantita || ACol == cvImporto) sfondo = RegolaLuminosita(sfondo, -6);
  }
  TColor testo = clBlack;
  if (ACol == cvCodice || ACol == cvDescrizione) testo = clNavy;
  else if (ACol == cvSconto) testo = clRed;
  else if (ACol == cvPrezzo) testo = clMaroon;
  else if (bianca) testo = clWhite;
  cv.Brush.Color = sfondo;
  cv.Font.Color = testo;
  // The background is filled before the test for an empty text, so a cell whose text has been
  // deleted is wiped as well.
  cv.FillRect(Rect);
  const std::string& t = static_cast<const TStringGrid&>(JvSg).Cells(ACol, ARow);
  if (t.empty()) return;
  // The numeric columns from quantity to VAT, and the cost, are aligned right: with a right edge
  // at 200 and a text 40 wide, drawing starts at 157. The test needs those columns to stay next to
  // each other in the cv order.
  if ((ACol >= cvQuantita && ACol <= cvIva) || ACol == cvCosto)
    cv.TextRect(Rect, Rect.Right - 3 - cv.TextWidth(t), Rect.Top + 2, t);
  else
    cv.TextRect(Rect, Rect.Left + 2, Rect.Top + 2, t);
}

// ---------------------------------------------------------------------------------------------
// Opening

void ApriVenditaDettaglio(bool vendita) {
  // Set before anything else because the form and the stored defaults are chosen by it. It is not
  // put back on closing, so it keeps the mode last asked for.
  ModoVendita = vendita;
  const TipoDocumento tipoPrima = DocAttivo.TipoDocAttivo;
  // Leaves before the document type and the line list are touched, so a refused access or an
  // archive that does not load needs nothing undone.
  if (!ControllaAccesso(7, true, true) || !CaricaArchiviTipo(AArtCli7)) return;
  const bool costi = ControllaAccessoCosti();
  DocAttivo.TipoDocAttivo = kTipoDocBanco;
  // The line list is shared, so lines another document had in it are lost here; it is emptied
  // again after closing.
  SvuotaRighe();
  // The sale family's parameters, in the unloading too.
  CaricaParametriDettaglio(true);
  // Price lists are counted from 1, so a zero or negative stored number becomes 1 before the
  // window copies it.
  if (ParametriDettaglio.NumListino <= 0) ParametriDettaglio.NumListino = 1;
  if (ParametriDettaglio.NumListino == 7) MostraMessaggio("Attenzione viene applicato il Costo Ultimo");

  auto f = std::make_unique<TFormVenDet>();
  qoVenDet::Stato.Finestra = f.get();
  TSaveContoAttivo conto;
  // The active account is saved before the window is used and put back after closing, so work done
  // in the sale does not change it for the caller.
  SalvaContoAttivo(conto);
  // These fields are set before the column widths and ImpostaModo, which read them: the cost
  // column is narrowed and its heading left blank when costs are hidden.
  f->CostiVisibili = costi;
  f->NumListino = ParametriDettaglio.NumListino;
  f->ColonnaFine = ParametriDettaglio.ColonnaFinale;
  f->ImpostaLarghezzeColonne();
  // A mode outside the three known ones (a damaged preference line) recomputes nothing.
  f->ModoCambioImporto = UltVenDet.VenDetModoImporto >= 0 && UltVenDet.VenDetModoImporto <= 2 ? UltVenDet.VenDetModoImporto : 0;
  f->ImpostaModo();
  ColoriEtichetteVendita(*f);
  f->CheckBox_Foto.Visible = ArchArticoli && ArchArticoli->DAT.GestFotoOk;
  if (f->CheckBox_Foto.Visible) f->CheckBox_Foto.Checked = UltVenDet.VenDetFotoOk;
  ListinoCorrente = f->NumListino;
  TotaliVendita = RecTotaliVendita{};
  // The list was emptied above, so this gives a grid of blank numbered rows with the default data,
  // ready for a new sale.
  GrigliaDaRighe(*f);
  f->Panel_Reso.Visible = vendita;
  MostraListinoVendita(*f);
  CalcolaTotaliVendita(*f);
  CaricaOpzioniStampaVendita(*f);
  // Has to follow GrigliaDaRighe, which blanks every row and reloads the defaults and would wipe
  // out whatever a suspended sale puts back.
  RiprendiVenditaSospesa(*f);
  f->PageControl1.ActivePage = UltVenDet.VenDetVal5 ? &f->TabSheet_Info : &f->TabSheet_Totali;
  ImpostaAspettoJvGriglia(f->JvSg);
  RicordaAspettoGriglia(*f);
  // The cashier types (or scans) into the first code cell at once.
  f->JvSg.Col = cvCodice;
  f->JvSg.Row = 1;
  f->ActiveControl = &f->JvSg;
  // Returns only when the window has closed. The form object is still alive then, held by the
  // unique_ptr, so the lines below can read its controls.
  f->ShowModal();

  // What the window leaves for the next sale.
  RecUltimaVenDet& u = UltVenDet;
  u.VenDetVal5 = f->PageControl1.ActivePage() == &f->TabSheet_Info;
  u.VenDetModoImporto = f->ModoCambioImporto;
  // Records a date changed during the last sale, which no later ProponiDataVendita call in this
  // window would pick up.
  qoVenDet::RicordaDataScelta(*f);
  // The frame belongs to the window, so its rows are collected into the stored ones before the
  // form is destroyed.
  if (f->FramePnota && ServiziFramePnco.FineFrameDatPnco) ServiziFramePnco.FineFrameDatPnco(*f->FramePnota, u.VenDetVal4);
  // The posting option is hidden in the unloading, so only a sale may store it; the fixed price
  // and cost options below belong to the unloading alone.
  if (vendita) u.VenDetContiPnotaOk = f->CheckBox_Pn.Checked;
  SalvaOpzioniStampaVendita(*f);
  if (!vendita) {
    u.VenDetPrezzoPariOk = f->CheckBox_PrezzoPari.Checked;
    u.VenDetValorePrezzo = f->Edit_Prezzo.Text;
    UltCostoPari.CostoPariOk = f->CheckBox_CostoPari.Checked;
    UltCostoPari.CostoPariValore = f->Edit_Costo.Text;
    u.VenDetPrezzoCostoOk = f->CheckBox_PrezzoCosto.Checked;
  }
  SalvaParametriDettaglio(true);
  RipristinaContoAttivo(conto);
  // Cleared before the form is destroyed, so that FinestraVendita gives null and not a dead window
  // to code that runs during or after the destruction.
  qoVenDet::Stato.Finestra = nullptr;
  f.reset();
  SvuotaRighe();
  // Gives the caller back the document type it had on entry, which was read before this function
  // changed it.
  DocAttivo.TipoDocAttivo = tipoPrima;
}
