// The goods loading window: its opening and closing by mode, the loading's data, suspended
// loadings and the lines between the grid and the current line list.
#include "countersale/qoCarPro.h"

#include <algorithm>
#include <array>
#include <functional>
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
#include "common/HelpHtml.h"
#include "common/qoCartProg.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoLarCol.h"
#include "common/qoModCol.h"
#include "common/qoNonDisp.h"
#include "common/qoScNfil.h"
#include "common/qoServizi.h"
#include "common/qoTabell.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "countersale/qoCarProAgg.h"
#include "countersale/qoCarProArt.h"
#include "countersale/qoCarProForm.h"
#include "countersale/qoCarProPrz.h"
#include "countersale/qoRigheBanco.h"
#include "countersale/qoSysDet.h"
#include "countersale/qoVenCat.h"
#include "countersale/qoVenDet.h"
#include "countersale/qoVenPrz.h"
#include "documents/qofattm3Info.h"
#include "documents/qoCelleRiga.h"
#include "documents/qoContAcq.h"
#include "documents/qoImpDat.h"
#include "documents/qoSysFatStampa.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglRigOp.h"
#include "masterdata/qoCateg.h"
#include "masterdata/qoRicer.h"
#include "masterdata/qoinseriOp.h"
#include "platform/gfx/Canvas.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"

// Which job the window does: 0 loads goods from a supplier, 1 loads an inventory, 2 moves goods
// between warehouses. ApriCaricoProdotti clamps it to that range, since captions and help pages
// sit in arrays of three.
int ModoCarico = 0;

namespace qoCarPro {
namespace {

struct RecStatoCarPro {
  // Does not own the form: ApriCaricoProdotti holds it, publishes the pointer here and sets it
  // back to null before the form is destroyed.
  TFormCarPro* Finestra = nullptr;
  bool RiportaCodice = true;  // "Riporta il codice articolo digitato in inserimento", for the run
};
RecStatoCarPro Stato;


// Ties the fields of a line to the grid's columns, for reading and for writing. Prezzo is the cost
// column here, because the price of a loaded line is what the goods cost; Colli, Costo and
// Distinta have no column.
constexpr ColonneRiga kColonne{.Codice = ccCodice, .Descrizione = ccDescrizione, .Quantita = ccQuantita,
                               .Sconto = ccSconto, .Prezzo = ccCosto, .Importo = ccImporto, .Iva = ccIva,
                               .Unita = ccUnita, .Colli = -1, .CatMerce = ccCatMerce, .CatA = ccCatA,
                               .CatB = ccCatB, .CatC = ccCatC, .Costo = -1, .Distinta = -1,
                               .Colonne = NUM_COLONNE_CARICO, .FormatoPrezzo = -1};

// The table is fixed at compile time while the cost format is a setting, so the format is put in
// at each call and a changed setting takes effect at the next one.
ColonneRiga Colonne() {
  ColonneRiga c = kColonne;
  c.FormatoPrezzo = ParametriSys.FormatoCosti;
  return c;
}

// The mode's stored number.
int& NumeroModo(int modo) {
  // Modes 0, 1 and 2 keep separate numbers, in CarProVal1, CarProVal7 and CarProVal12. The result
  // is a reference, so assigning to it changes the stored value.
  RecUltimaCarPro& u = UltCarPro;
  return modo == 0 ? u.CarProVal1 : modo == 1 ? u.CarProVal7 : u.CarProVal12;
}

// The default category of list k (client kinds 0, 1, 2) of modes 0 and 1.
int& CategoriaDefault(int k) {
  RecUltimaCarPro& u = UltCarPro;
  // For example mode 1 with k = 2 gives CarProVal10. Mode 2 falls to the set of mode 0, but its
  // category box stays hidden.
  if (ModoCarico == 1) return k == 0 ? u.CarProVal8 : k == 1 ? u.CarProVal9 : u.CarProVal10;
  return k == 0 ? u.CarProVal2 : k == 1 ? u.CarProVal3 : u.CarProVal4;
}

// Only code and description decide: a row holding just a quantity or a cost counts as blank, is
// not counted by ContaRigheCarico at the end of the grid and never reaches the line list.
bool RigaVuota(const TStringGrid& g, int r) {
  return TestoVuoto(g.Cells(ccCodice, r)) && TestoVuoto(g.Cells(ccDescrizione, r));
}

// Writes the whole row at once, so marks, categories and a "New" in the number column go too, and
// the row gets its own number back: row 7 shows 7.
void SvuotaRiga(TStringGrid& g, int r) {
  std::vector<std::string> v(NUM_COLONNE_CARICO);
  v[ccNumero] = std::to_string(r);
  g.SetRowCells(r, v);
}

// The order must match k of CategoriaDefault, since loading and storing the defaults walk both
// together.
std::array<TComboBox*, 3> ListeCategorie(TFormCarPro& f) { return {&f.ComboBox5, &f.ComboBox6, &f.ComboBox7}; }

void CaricaListeCategorie(TFormCarPro& f) {
  CaricaListeCategorieCliente({&f.Label54, &f.Label55, &f.Label56}, {&f.ComboBox5, &f.ComboBox6, &f.ComboBox7});
}

}  // namespace
}  // namespace qoCarPro

void AzzeraStatoCaricoProdotti() {
  qoCarPro::Stato = qoCarPro::RecStatoCarPro{};
  ModoCarico = 0;
}
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoCaricoProdotti);

// Null while no loading window is open.
TFormCarPro* FinestraCarico() { return qoCarPro::Stato.Finestra; }

ColonneRiga ColonneCarico() { return qoCarPro::Colonne(); }

std::string PercorsoSospensioneCarico(int modo) {
  // One file per mode, so a suspended inventory cannot overwrite a suspended supplier loading. A
  // mode out of range takes the nearest name: 5 gives the one of mode 2.
  static constexpr const char* kNomi[3] = {"AppUscCp.tmp", "AppUscIv.tmp", "AppUscSM.tmp"};
  return UnisciPercorso(CartelleProgramma.CartellaProgramma, kNomi[std::clamp(modo, 0, 2)]);
}

// ---------------------------------------------------------------------------------------------
// Layout

namespace qoCarPro {
namespace {

using F = TFormCarPro;
constexpr int kLarghezza = 1000;
constexpr int kAltezza = 660;

template <auto M>
constexpr RigaControllo<M> Etichetta(const char* caption, int left, int top, int width) {
  // Lowers the label by 4 pixels to centre it on an edit of the same top: at 26 the edit spans 26
  // to 47, the label 30 to 43.
  return Ctrl<M>(caption, left, top + 4, width, 13);
}
template <auto M>
constexpr RigaControllo<M> Casella(const char* caption, int left, int top, int width) {
  return Ctrl<M>(caption, left, top, width, 17);
}
// A tool of the command bar: row 0 the loading as a whole, row 1 the lines and items.
template <auto M>
constexpr RigaControllo<M> Bottone(const char* caption, int left, int width, int riga = 0) {
  return Ctrl<M>(caption, left, 6 + 30 * riga, width, 25);
}
template <auto M>
constexpr RigaControllo<M> Totale(const char* caption, int top) {
  return Ctrl<M>(caption, 12, top, 120, 13);
}
template <auto M>
constexpr RigaControllo<M> ValoreTotale(int top) {
  return Ctrl<M>(nullptr, 140, top, 120, 13).Con([](TLabel& l) {
    // With automatic size the label would shrink to its text; a fixed width is what lets the
    // figures line up on the right edge.
    l.AutoSize = false;
    l.Alignment = taRightJustify;
  });
}
template <auto M>
constexpr RigaControllo<M> ListaCategorie(int top) {
  return Ctrl<M>(nullptr, 160, top, 220, 21).Con([](TComboBox& c) {
    c.Style = csDropDownList;
    c.DropDownCount = 16;
  });
}
// Row k of " Analisi Vendite ": the kind's title (a click opens its categories) and its list.
template <auto M>
constexpr RigaControllo<M> TitoloCategoria(int k) {
  // Each kind takes 42 pixels: for k = 3 the title stands at 150 and its list, placed by
  // ListaArticolo, at 164 to 185, still inside the 196 of the group box.
  return Ctrl<M>(nullptr, 10, 24 + 42 * k, 234, 13)
      .Con([](TLabel& l) {
        l.AutoSize = false;
        l.Cursor = crHandPoint;
      })
      .Suggerisce("Clic per modificare le categorie")
      .template Clic<&F::Label_CatArtClick>();
}
template <auto M>
constexpr RigaControllo<M> ListaArticolo(int k) {
  return Ctrl<M>(nullptr, 10, 38 + 42 * k, 234, 21)
      .Con([](TComboBox& c) {
        c.Style = csDropDownList;
        c.DropDownCount = 16;
      })
      .template Al<&TComboBox::OnSelect, &F::ComboBox_CatArtSelect>();
}
// An option of "Parametri" with its help note.
template <auto M>
constexpr RigaControllo<M> Opzione(const char* caption, int left, int top, int width, int nota) {
  return Ctrl<M>(caption, left, top, width, 17).ConNota(nota).template Al<&TControl::OnMouseMove, &F::OpzioneMouseMove>();
}

template <auto M>
constexpr RigaControllo<M> PrezzoInfo(int k) {
  // Five prices at steps of 100 pixels; the last spans 460 to 552 and stops short of the label at
  // 560. Label_PrezzoDblClick reads the caption back as a number, so no other text belongs in it.
  return Ctrl<M>(nullptr, 60 + 100 * k, 32, 92, 13)
      .Con([](TLabel& l) {
        l.AutoSize = false;
        l.Alignment = taRightJustify;
        l.Font.Color = clBlue;
      })
      .Suggerisce("Doppio clic se si vuole utilizzare questo prezzo")
      .template Al<&TControl::OnDblClick, &F::Label_PrezzoDblClick>();
}
template <auto M>
constexpr RigaControllo<M> ValoreInfo(int left, int top, int width) {
  return Ctrl<M>(nullptr, left, top, width, 13).Con([](TLabel& l) {
    l.AutoSize = false;
    l.Font.Color = clBlue;
  });
}

constexpr DatiFinestra kFinestra{.Nome = "FormCarPro", .Caption = "Carico Prodotti", .Larghezza = kLarghezza,
                                 .Altezza = kAltezza, .Posizione = poScreenCenter, .AnteprimaTasti = true};
// Gives the window's starting layout: what depends on mode, warehouses or settings is shown or
// hidden later by AggiornaVisibilita. Tools with no click here, such as Button_Etc, get theirs at
// the end of the constructor from a menu item.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Panel_Comandi>().Allinea(alTop, 66),
    // Tools that come and go by the settings stand last in their row, so no hole opens among the
    // others; "Sposta" takes the place of "Aggiorna", which a move between warehouses hides.
    Bottone<&F::Button_Aggiorna>("Aggiorna", 8, 70).Suggerisce("Aggiorna il magazzino").Clic<&F::Button_AggiornaClick>(),
    Bottone<&F::Button_Sposta>("Sposta", 8, 70).Condivide<&F::Button_Aggiorna>().Clic<&F::Button_SpostaClick>(),
    Bottone<&F::Button_AggEsci>("Agg.Esci", 82, 70).Clic<&F::Button_AggEsciClick>(),
    Bottone<&F::Button_Stampa>("Stampa", 156, 62).Clic<&F::Button_StampaClick>(),
    Bottone<&F::Button_Etc>("Etc", 222, 44).Suggerisce("Stampa Etichette"),
    Bottone<&F::Button_Sospendi>("Sospendi", 270, 70).Clic<&F::Button_SospendiClick>(),
    Bottone<&F::Button_Copia>("Copia", 344, 56).Suggerisce("Copia tutte le righe su"),
    Bottone<&F::Button_Incolla>("Incolla", 404, 60).Suggerisce("Incolla da"),
    Bottone<&F::Button_Parametri>("&Parametri", 468, 74).Clic<&F::Button_ParametriClick>(),
    Bottone<&F::Button_SalvaLargh>("Salva Largh. Colonne", 546, 130).Clic<&F::Button_SalvaLarghClick>(),
    Bottone<&F::Button_DefaultLargh>("Default Largh. Colonne", 680, 140).Clic<&F::Button_DefaultLarghClick>(),
    Bottone<&F::Button_Esci>(" Esci ", 928, 64).Ancora(akTop | akRight).Clic<&F::Button_EsciClick>(),
    Bottone<&F::Button_Cancella>("Cancella", 8, 66, 1).Clic<&F::Button_CancellaClick>(),
    Bottone<&F::Button_Azzera>("Azzera", 78, 62, 1).Clic<&F::Button_AzzeraClick>(),
    Bottone<&F::Button_Tab>("Tab", 144, 44, 1).Suggerisce("Tabella delle Descrizioni"),
    Bottone<&F::Button_Ricerca>("Ricerca", 192, 62, 1).Suggerisce("Ricerca articoli"),
    Bottone<&F::Button_Tot>("Tot", 258, 44, 1).Suggerisce("Assegna il totale uguale a ..."),
    Bottone<&F::Button_Calc>("Calc", 306, 48, 1).Suggerisce("Calcolatrice"),
    Bottone<&F::Button_Rapida>("Rapida", 358, 60, 1).Suggerisce("Ricerca Rapida"),
    Bottone<&F::Button_Altro>("Altro", 422, 52, 1).Suggerisce("Ricerca su altro Archivio"),
    Bottone<&F::Button_Analisi>("Analisi", 478, 60, 1).Suggerisce("Analisi P. Nota"),
    Ctrl<&F::Label_Magazzino>(nullptr, 612, 42, 300, 13)
        .Con([](TLabel& l) { l.AutoSize = false; })
        .Suggerisce("Scelta Magazzino Attivo")
        .Clic<&F::Label_MagazzinoClick>(),

    Ctrl<&F::PageControl1>().Allinea(alBottom, 250),
    Ctrl<&F::TabSheet_Dati>("Dati"),
    Ctrl<&F::TabSheet_Vari>("Vari"),
    Ctrl<&F::TabSheet_Totali>("Totali"),
    Ctrl<&F::TabSheet_Info>("Info"),
    Ctrl<&F::TabSheet_Pnota>("Prima Nota"),
    Ctrl<&F::TabSheet_Parametri>("Parametri"),

    // ---- "Dati"
    Ctrl<&F::Label_Dati>("Dati del Fornitore utilizzati per la prima nota magazzino", 8, 6, 420, 13)
        .Con([](TLabel& l) { l.AutoSize = false; }),
    Etichetta<&F::Label_Num>("Carico N.", 8, 26, 60),
    Ctrl<&F::Edit6>(nullptr, 72, 26, 80, 21),
    Etichetta<&F::Label_Del>("del", 160, 26, 24),
    Ctrl<&F::DateTimePicker1>(nullptr, 188, 26, 110, 21),
    Etichetta<&F::Label_Nome>("Nome", 8, 54, 60),
    Ctrl<&F::Edit5>(nullptr, 72, 54, 300, 21),
    Ctrl<&F::Button_Ric>("Ric.", 378, 53, 44, 23).Suggerisce("Consente la ricerca del Fornitore").Clic<&F::Button_RicClick>(),
    Casella<&F::CheckBox_AggFor>("Agg.", 428, 56, 50)
        .Suggerisce("Indica se aggiunge il Fornitore ricercato o sostituirlo"),
    Ctrl<&F::JvXPButton1>("Tab", 482, 53, 40, 23).Suggerisce("Visualizza tabella associata").Clic<&F::JvXPButton1Click>(),
    Etichetta<&F::Label_Citta>("Città", 8, 82, 60),
    Ctrl<&F::Edit1>(nullptr, 72, 82, 200, 21).Con([](TEdit& e) { e.CharCase = ecUpperCase; }),
    Etichetta<&F::Label_Prov>("Prov.", 280, 82, 34),
    Ctrl<&F::Edit2>(nullptr, 318, 82, 40, 21).Con([](TEdit& e) { e.CharCase = ecUpperCase; }),
    Etichetta<&F::Label_Cap>("CAP", 366, 82, 30),
    Ctrl<&F::Edit3>(nullptr, 400, 82, 60, 21).Con([](TEdit& e) { e.CharCase = ecUpperCase; }),
    Etichetta<&F::Label_Zona>("Zona", 8, 110, 60),
    Ctrl<&F::Edit4>(nullptr, 72, 110, 200, 21).Con([](TEdit& e) { e.CharCase = ecUpperCase; }),
    Casella<&F::CheckBox1>("Nuovo", 280, 112, 70),
    Casella<&F::CheckBox5>("Fornitura pagata", 8, 142, 130).Clic<&F::CheckBoxVisibilitaClick>(),
    Etichetta<&F::Label_InData>("in data", 144, 140, 44),
    Ctrl<&F::DateTimePicker2>(nullptr, 192, 140, 110, 21),
    Ctrl<&F::Button2>("Memorizza dati default", 8, 172, 160, 23).Clic<&F::Button2Click>(),
    Ctrl<&F::GroupBox4>(" Totali ", 540, 6, 200, 100),
    Etichetta<&F::Label_Imp>("imp.", 10, 18, 30),
    Ctrl<&F::Edit12>(nullptr, 44, 18, 140, 21).Al<&TWinControl::OnExit, &F::EditTotaleExit>(),
    Etichetta<&F::Label_Iva>("iva", 10, 44, 30),
    Ctrl<&F::Edit13>(nullptr, 44, 44, 140, 21).Al<&TWinControl::OnExit, &F::EditTotaleExit>(),
    Etichetta<&F::Label_Tot>("tot.", 10, 70, 30),
    Ctrl<&F::Edit7>(nullptr, 44, 70, 140, 21).Al<&TWinControl::OnExit, &F::EditTotaleExit>(),
    Ctrl<&F::GroupBox_PrCs>(" Utilizzare ... ", 760, 6, 220, 60),
    Casella<&F::CheckBox_Cs>("il costo pari a", 10, 24, 110),
    Ctrl<&F::Edit_Cs>(nullptr, 124, 22, 80, 21).Al<&TWinControl::OnExit, &F::Edit_CsExit>(),

    // ---- "Vari"
    Etichetta<&F::Label_Converti>("Converti: ", 8, 8, 60),
    Ctrl<&F::Button_Lire>("Lire", 72, 8, 60, 25).Suggerisce("Converte gli importi in Lire").Clic<&F::Button_LireClick>(),
    Ctrl<&F::Button_Euro>("Euro", 138, 8, 60, 25).Suggerisce("Converte gli importi in Euro").Clic<&F::Button_EuroClick>(),
    Ctrl<&F::GroupBox_Cat>(" Servono solo per la Prima Nota Mag.", 8, 44, 400, 110),
    Etichetta<&F::Label54>(nullptr, 10, 20, 140).Clic<&F::Label_CatCliClick>(),
    ListaCategorie<&F::ComboBox5>(20),
    Etichetta<&F::Label55>(nullptr, 10, 48, 140).Clic<&F::Label_CatCliClick>(),
    ListaCategorie<&F::ComboBox6>(48),
    Etichetta<&F::Label56>(nullptr, 10, 76, 140).Clic<&F::Label_CatCliClick>(),
    ListaCategorie<&F::ComboBox7>(76),

    // ---- "Totali"
    Ctrl<&F::GroupBox_Totali>(" Totali ", 8, 8, 280, 160),
    Totale<&F::Label_Imponibile>("Imponibile", 24),
    ValoreTotale<&F::Label_ValImponibile>(24),
    Totale<&F::Label_Imposta>("Imposta", 48),
    ValoreTotale<&F::Label_ValImposta>(48),
    Totale<&F::Label_Esente>("Esente", 72),
    ValoreTotale<&F::Label_ValEsente>(72),
    Totale<&F::Label_ScontoTot>("Sconto", 96),
    ValoreTotale<&F::Label_ValSconto>(96),
    // The total stands out, as in the counter sale.
    Totale<&F::Label_Totale>("Totale", 120).Con([](TLabel& l) {
      l.Font.Color = clRed;
      l.Font.Style = fsBold;
      l.ParentFont = false;
    }),
    ValoreTotale<&F::Label_ValTotale>(120).Con([](TLabel& l) {
      l.Font.Color = clRed;
      l.Font.Style = fsBold;
      l.ParentFont = false;
    }),
    Ctrl<&F::Label_Lire>(nullptr, 12, 140, 248, 13).Con([](TLabel& l) {
      l.AutoSize = false;
      l.Alignment = taRightJustify;
    }),
    Ctrl<&F::Button_Listino>("Listino applicato", 300, 16, 140, 25).Clic<&F::Button_ListinoClick>(),
    Ctrl<&F::Label_Listino>(nullptr, 448, 22, 240, 13).Con([](TLabel& l) { l.AutoSize = false; }),
    Casella<&F::CheckBox_Foto>("Foto", 300, 52, 60).Clic<&F::CheckBox_FotoClick>(),
    Ctrl<&F::Panel_Foto>(nullptr, 440, 44, 254, 168).Nascosta().Con([](TPanel& p) { p.BevelOuter = bvNone; }),
    Ctrl<&F::FrameVsFt>().Allinea(alClient),
    Ctrl<&F::Label_Magazzini>(nullptr, 12, 180, 276, 13)
        .Con([](TLabel& l) { l.AutoSize = false; })
        .Suggerisce("Quantità dei magazzini: clic per scegliere i magazzini")
        .Clic<&F::Label_MagazziniClick>(),
    Ctrl<&F::GroupBox_Analisi>(" Analisi Vendite ", 700, 4, 254, 196).Nascosta(),
    TitoloCategoria<&F::Label_CatArt1>(0),
    ListaArticolo<&F::ComboBox_CatArt1>(0),
    TitoloCategoria<&F::Label_CatArt2>(1),
    ListaArticolo<&F::ComboBox_CatArt2>(1),
    TitoloCategoria<&F::Label_CatArt3>(2),
    ListaArticolo<&F::ComboBox_CatArt3>(2),
    TitoloCategoria<&F::Label_CatArt4>(3),
    ListaArticolo<&F::ComboBox_CatArt4>(3),

    // ---- "Info"
    Ctrl<&F::Label_InfoArticolo>(nullptr, 8, 8, 600, 13).Con([](TLabel& l) { l.AutoSize = false; }),
    Ctrl<&F::Label_CostiIva>("Costi IVA esclusa", 620, 8, 150, 13).Con([](TLabel& l) { l.AutoSize = false; }),
    Ctrl<&F::Label_TotaleInfo>("Totale:", 780, 8, 48, 13),
    ValoreInfo<&F::Label_ValTotaleInfo>(830, 8, 160),
    Ctrl<&F::Label_PrezziIva>("esclusa", 560, 32, 60, 13).Con([](TLabel& l) { l.AutoSize = false; }),
    Ctrl<&F::Label_CuIva>("C.u. + IVA", 640, 32, 70, 13).Nascosta(),
    ValoreInfo<&F::Label_ValCuIva>(714, 32, 100).Nascosta(),
    Ctrl<&F::Label_CostoIva>("Costo IVA compresa", 460, 56, 120, 13).Con([](TLabel& l) { l.AutoSize = false; }),
    ValoreInfo<&F::Label_ValCostoIva>(584, 56, 90),
    Ctrl<&F::Label_ImportoIva>("Importo IVA compresa", 690, 56, 130, 13).Con([](TLabel& l) { l.AutoSize = false; }),
    ValoreInfo<&F::Label_ValImportoIva>(824, 56, 100),
    Ctrl<&F::Label_Prezzi>("Prezzi:", 8, 32, 48, 13),
    PrezzoInfo<&F::Label_Prezzo1>(0),
    PrezzoInfo<&F::Label_Prezzo2>(1),
    PrezzoInfo<&F::Label_Prezzo3>(2),
    PrezzoInfo<&F::Label_Prezzo4>(3),
    PrezzoInfo<&F::Label_Prezzo5>(4),
    Ctrl<&F::Label_TitoloCosto>("Costo Ultimo", 8, 56, 110, 13).Con([](TLabel& l) { l.AutoSize = false; }),
    ValoreInfo<&F::Label_Costo>(122, 56, 100),
    Ctrl<&F::Label10>("Costo scontato", 240, 56, 100, 13).Nascosta(),
    ValoreInfo<&F::Label12>(344, 56, 100).Nascosta(),
    Ctrl<&F::Label_CUltimo>("C. ultimo", 8, 80, 110, 13),
    ValoreInfo<&F::Label_ValCUltimo>(122, 80, 180),
    Ctrl<&F::Label_CPenult>("C. penult.", 320, 80, 90, 13),
    ValoreInfo<&F::Label_ValCPenult>(414, 80, 170),
    Ctrl<&F::Label_CTerzult>("C. terzult.", 590, 80, 70, 13),
    ValoreInfo<&F::Label_ValCTerzult>(664, 80, 180),
    Ctrl<&F::Label_CMedio>("C. medio", 8, 128, 110, 13),
    ValoreInfo<&F::Label_ValCMedio>(122, 128, 180),
    Ctrl<&F::Label_PMedio>("Prezzo medio", 320, 128, 90, 13),
    ValoreInfo<&F::Label_ValPMedio>(414, 128, 170),
    Ctrl<&F::Label_Ricarico>("Ricarico articolo", 590, 128, 100, 13),
    ValoreInfo<&F::Label_ValRicarico>(694, 128, 150),
    Ctrl<&F::Label_ScCons>("Sconto consigliato", 8, 152, 110, 13),
    ValoreInfo<&F::Label_ValScCons>(122, 152, 180),
    Ctrl<&F::Label_ScEff>("Sconto effettivo", 320, 152, 90, 13),
    ValoreInfo<&F::Label_ValScEff>(414, 152, 170),
    Ctrl<&F::Label_Info1>(nullptr, 8, 176, 110, 13).Con([](TLabel& l) { l.AutoSize = false; }),
    ValoreInfo<&F::Label_ValInfo1>(122, 176, 180),
    Ctrl<&F::Label_Info2>(nullptr, 320, 176, 90, 13).Con([](TLabel& l) { l.AutoSize = false; }),
    ValoreInfo<&F::Label_ValInfo2>(414, 176, 430),
    Ctrl<&F::Label_Fornitori>("Fornitori:", 8, 200, 110, 13),
    ValoreInfo<&F::Label_ValFornitori>(122, 200, 720),
    Ctrl<&F::Label_Quantita>("Quantità", 8, 104, 110, 13)
        .Suggerisce("Quantità in magazzino")
        .Clic<&F::Label_QuantitaClick>(),
    ValoreInfo<&F::Label_ValQuantita>(122, 104, 250)
        .Suggerisce("Quantità in magazzino")
        .Clic<&F::Label_QuantitaClick>(),
    Ctrl<&F::Label_Scorta>("Scorta minima", 380, 104, 84, 13),
    ValoreInfo<&F::Label_ValScorta>(468, 104, 100),

    // ---- "Parametri"
    Ctrl<&F::GroupBox_Ricerca>(" Nella Ricerca ... ", 8, 8, 320, 100),
    Opzione<&F::CheckBox_AggQta>("Nella sostituzione di un art. aggiorna Q.tà e Sc.%", 10, 20, 300, 4),
    Opzione<&F::CheckBox_RicDescr>("Consenti la ricerca con parte della descrizione ", 10, 44, 300, 2),
    Opzione<&F::CheckBox_RicCod>("Consenti la ricerca con parte del codice articolo", 10, 68, 300, 1),
    Ctrl<&F::GroupBox_Digita>(" Nella Digitazione ... ", 336, 8, 330, 100),
    Opzione<&F::CheckBox_StFor>("Nella stampa riportare anche i dati del Fornitore", 10, 20, 310, 16),
    Opzione<&F::CheckBox_InsNuovo>("Inserisci un nuovo articolo se il codice digitato non esiste", 10, 44, 310, 8)
        .Clic<&F::CheckBoxVisibilitaClick>(),
    Opzione<&F::CheckBox_Riporta>("Riporta il codice articolo digitato in inserimento", 26, 68, 294, 9),
    Ctrl<&F::GroupBox_Aggiorna>(" Aggiornare ... ", 674, 8, 310, 130),
    Opzione<&F::CheckBox_Pn>("I conti di Prima Nota Contabile", 10, 20, 290, 15).Clic<&F::CheckBoxVisibilitaClick>(),
    Opzione<&F::CheckBox_QtaAtt>("Il campo Quantità Attuale dell’anagrafica", 10, 44, 290, 14),
    Opzione<&F::CheckBox_Importo>("Quando si modifica l'importo ricalcolare ... ", 10, 68, 290, 13)
        .Clic<&F::CheckBoxVisibilitaClick>(),
    Ctrl<&F::RadioButton_Sconto>("lo Sconto", 26, 92, 100, 17),
    Ctrl<&F::RadioButton_Costo>("il Costo", 136, 92, 100, 17),
    Ctrl<&F::RichEdit1p>(nullptr, 8, 116, 658, 96).Con([](TRichEdit& e) {
      e.ReadOnly = true;
      e.Color = clInfoBk;
    }),

    // ---- the lines
    Ctrl<&F::JvSg>()
        .Allinea(alClient)
        .Con([](TStringGrid& g) {
          g.ColCount = NUM_COLONNE_CARICO;
          g.RowCount = 1 + kRigheLibereCarico;
          g.FixedCols = 1;
          g.FixedRows = 1;
          // No row selection: Enter moves cell by cell and the current column picks what is
          // changed. goTabs keeps Tab inside the grid, where JvSgKeyDown confirms the cell.
          g.Options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing | goEditing | goTabs;
        })
        .Al<&TStringGrid::OnKeyDown, &F::JvSgKeyDown>()
        .Al<&TStringGrid::OnSelectCell, &F::JvSgSelectCell>()
        .Al<&TControl::OnDblClick, &F::JvSgDblClick>()
        .Clic<&F::JvSgClick>()
        .Al<&TStringGrid::OnDrawCell, &F::JvSgDrawCell>(),
};

}  // namespace
}  // namespace qoCarPro

// Builds in a fixed order: the controls from the layout table, then the menus, then the tools that
// run menu items and so need the items to exist. Commands found both on the bar and in a menu
// share one handler, so either way leads to the same code.
TFormCarPro::TFormCarPro() : TForm("TFormCarPro") {
  Cornice.Collega(*this, PostoCornice::Centrato, false);
  Menu = &MainMenu1;
  DisponiFinestra(*this, qoCarPro::kFinestra, qoCarPro::kControlli);
  Carico1 = MainMenu1.Items.Add("&Carico");
  AggiornaMagazzino1 = Carico1->Add("&Aggiorna Magazzino", Evento(this, &TFormCarPro::Button_AggiornaClick));
  AggiornaEsci1 = Carico1->Add("Aggiorna ed Esci", Evento(this, &TFormCarPro::Button_AggEsciClick));
  // The warehouse commands have a menu of their own, shown only with several warehouses.
  MultiMagazzino1 = MainMenu1.Items.Add("Multi-Magazzino");
  Sposta1 = MultiMagazzino1->Add("Sposta Merce fra Magazzini", Evento(this, &TFormCarPro::Button_SpostaClick));
  SceltaMagazzini1 = MultiMagazzino1->Add("Scelta Magazzini da Caricare", [this](TObject*) { MagazziniCarico(*this, false); });
  SceltaMagazzini1->ShortCut = ShortCut('M', scCtrl);
  Stampa1 = Carico1->Add("&Stampa", Evento(this, &TFormCarPro::Button_StampaClick));
  Stampa1->ShortCut = VK_F4;
  Etichette1 = Carico1->Add("Stampa Etichette", [this](TObject*) { StampaEtichetteCarico(*this); });
  Etichette1->ShortCut = VK_F11;
  Sospendi1 = Carico1->Add("Sospendi", Evento(this, &TFormCarPro::Button_SospendiClick));
  Esci1 = Carico1->Add("&Esci", Evento(this, &TFormCarPro::Button_EsciClick));
  Carico1->AddSeparator();
  CopiaSu1 = Carico1->Add("Copia tutte le righe su", [this](TObject*) { SalvaRigheCarico(*this, false); });
  AggiungiSu1 = Carico1->Add("Aggiungi tutte le righe su", [this](TObject*) { SalvaRigheCarico(*this, true); });
  IncollaDa1 = Carico1->Add("Incolla da", [this](TObject*) { IncollaRigheCarico(*this); });
  ImportaDati1 = Carico1->Add("Importa Dati", [this](TObject*) { ImportaRigheCarico(*this); });
  ImportaDati1->ShortCut = ShortCut('I', scCtrl);
  Articoli1 = MainMenu1.Items.Add("&Articoli");
  Ricerca1 = Articoli1->Add("&Ricerca", [this](TObject*) { CercaArticoloCarico(*this, false); });
  Ricerca1->ShortCut = VK_F5;
  RicercaRapida1 = Articoli1->Add("Ricerca Rapida", [this](TObject*) { CercaArticoloCarico(*this, true); });
  RicercaRapida1->ShortCut = ShortCut(VK_F5, scCtrl);
  RicercaAltro1 = Articoli1->Add("Ricerca su altro Archivio", [this](TObject*) { CercaAltroArchivioCarico(*this); });
  Nuovo1 = Articoli1->Add("&Nuovo", [](TObject*) { InserisciElemento(ArchArticoli, false, true, false, false); });
  ModificaArticoli1 = Articoli1->Add("&Modifica", [](TObject*) { ModificaElementi(ArchArticoli, 0); });
  Articoli1->AddSeparator();
  ProduzioneManuale1 = Articoli1->Add("Produzione Manuale", [this](TObject*) { ConsegnaProduzioneCarico(*this, false); });
  ProduzioneManuale1->ShortCut = VK_F2;
  ProduzioneAutomatica1 =
      Articoli1->Add("Produzione Automatica", [this](TObject*) { ConsegnaProduzioneCarico(*this, true); });
  ProduzioneAutomatica1->ShortCut = ShortCut(VK_F2, scCtrl);
  AggiornaDati1 = Articoli1->Add("Aggiorna i Dati del dettaglio", [this](TObject*) { AggiornaDatiCarico(*this); });
  AggiornaDati1->ShortCut = ShortCut('D', scCtrl);
  Modifica1 = MainMenu1.Items.Add("&Modifica");
  CancellaRiga1 = Modifica1->Add("Cancella riga", Evento(this, &TFormCarPro::Button_CancellaClick));
  AzzeraTutto1 = Modifica1->Add("Azzera tutto", Evento(this, &TFormCarPro::Button_AzzeraClick));
  InvertiQuantita1 = Modifica1->Add("Inverti Quantità", [this](TObject*) {
    bool errore = false;
    const int invertite = InvertiQuantitaCelle(JvSg, ContaRigheCarico(*this), errore);
    // Totals first, then the reports, so the figures behind a message are already the new ones.
    // errore collects trouble over all the lines and is reported once.
    CalcolaTotaliCarico(*this);
    SegnalaDatiErrati(errore, "");
    MostraQuantitaInvertite(invertite);
  });
  ModificaColonna1 = Modifica1->Add("Modifica dati colonna", [this](TObject*) {
    const int c = JvSg.Col;
    // The settings' formats of quantities, costs and percentages: the bare codes 3, 5 and 7 would
    // round every quantity to hundreds and costs to whole euros.
    const int codice = c == ccQuantita                 ? ParametriSys.FormatoQuantita
                       : c == ccCosto                  ? ParametriSys.FormatoCosti
                       : c == ccSconto || c == ccIva   ? OpzioniComuni.FormatoPercentuali
                                                       : 1;
    if (!ModificaColonnaJvGriglia(JvSg, codice, ContaRigheCarico(*this),
                                  {ccCodice, ccDescrizione, ccSconto, ccUnita, ccCatMerce, ccCatA, ccCatB, ccCatC, ccCopia}))
      return;
    CalcolaTotaliCarico(*this);
    AggiornaPannelloCarico(*this);
  });
  TabellaDescrizioni1 = Modifica1->Add("Tabella delle Descrizioni", [this](TObject*) {
    const int r = JvSg.Row;
    if (r < 1) return;
    std::string valore;
    ApriTabella("delle descrizioni", "DescDoc.tab", JvSg.Cells(ccDescrizione, r), false, true, true, -1, valore);
    // At most the first 60 characters go into the cell; an empty choice leaves the description as
    // it was.
    if (!valore.empty()) JvSg.Cells(ccDescrizione, r) = CopiaTesto(valore, 1, 60);
  });
  TabellaDescrizioni1->ShortCut = ShortCut('T', scCtrl);
  SceltaListino1 = Modifica1->Add("Scelta Listino", Evento(this, &TFormCarPro::Button_ListinoClick));
  AssegnaTotale1 = Modifica1->Add("Assegna il totale uguale a ...", [this](TObject*) { AssegnaTotaleCarico(*this); });
  AssegnaTotale1->ShortCut = ShortCut('U', scCtrl);
  SceltaListino1->ShortCut = VK_F9;
  TrovaDuplicato1 = Modifica1->Add("Trova Articolo Duplicato", [this](TObject*) {
    MostraMessaggio(CercaCodiceDuplicato(JvSg, ccCodice, ContaRigheCarico(*this)));
  });
  // Must come before the table below, which copies the menu pointers as they are now: an item
  // created later would leave its tool with an old pointer.
  AggiungiComandiArticoliCarico(*this);
  // The tools run their menu items (whose enabling they share).
  const std::pair<TButton*, TMenuItem*> strumenti[] = {
      {&Button_Etc, Etichette1},       {&Button_Copia, CopiaSu1},        {&Button_Incolla, IncollaDa1},
      {&Button_Tab, TabellaDescrizioni1}, {&Button_Ricerca, Ricerca1},   {&Button_Rapida, RicercaRapida1},
      {&Button_Altro, RicercaAltro1},  {&Button_Tot, AssegnaTotale1},    {&Button_Analisi, AnalisiPnota1},
      {&Button_Calc, Calcolatrice1}};
  for (const auto& [b, m] : strumenti) b->OnClick = [m](TObject*) { m->Click(); };
  Guida1 = MainMenu1.Items.Add("&Help")->Add("Visualizza", [](TObject*) {
    static constexpr const char* kPagine[3] = {"acquisti\\carico_prodotti.html", "magazzino\\carico_inventario.html",
                                               "magazzino\\sposta_merce.html"};
    // The mode is read at the click, not when the menu is built.
    ApriGuida(kPagine[std::clamp(ModoCarico, 0, 2)]);
  });
  // Esci, Agg.Esci, Sospendi and Sposta all end in Close, whose outcome this handler decides.
  OnCloseQuery = Evento(this, &TFormCarPro::FormCloseQuery);
}

// ---------------------------------------------------------------------------------------------
// The lines between the grid and the line list

int ContaRigheCarico(const TFormCarPro& f) {
  // Goes up from the bottom and gives the number of the last filled row, not how many are filled:
  // rows 1, 2 and 5 give 5, an empty grid 0. Loops up to this number must therefore expect blank
  // rows in between.
  for (int r = f.JvSg.RowCount - 1; r >= 1; --r)
    if (!qoCarPro::RigaVuota(f.JvSg, r)) return r;
  return 0;
}

void AbilitaComandiCarico(TFormCarPro& f) {
  const bool righe = ContaRigheCarico(f) > 0;
  // An item here may be null, hence the test; the tools below are members and always exist. Both
  // lists belong together: a command left out of the first would still run from its shortcut, such
  // as F4 for Stampa1, with no lines.
  for (TMenuItem* m : {f.CopiaSu1, f.AggiungiSu1, f.Sospendi1, f.AssegnaTotale1, f.Etichette1, f.Stampa1,
                       f.AggiornaMagazzino1, f.AggiornaEsci1, f.InvertiQuantita1, f.ModificaColonna1,
                       f.SceltaMagazzini1, f.Sposta1, f.CancellaRiga1, f.AzzeraTutto1, f.ProduzioneManuale1,
                       f.ProduzioneAutomatica1, f.AggiornaDati1, f.CatalogoFoto1, f.CreaTuttiSuccessione1,
                       f.CreaTuttiAutomatico1})
    if (m) m->Enabled = righe;
  for (TButton* b : {&f.Button_Aggiorna, &f.Button_AggEsci, &f.Button_Sposta, &f.Button_Stampa, &f.Button_Cancella,
                     &f.Button_Azzera, &f.Button_Sospendi, &f.Button_Etc, &f.Button_Copia, &f.Button_Tot})
    b->Enabled = righe;
}

// Rebuilds the shared line list from the grid. With soloMarcate, rows marked in ccCopia are taken
// alone, but only if there is at least one mark: of four rows with a mark on the third one line
// goes out, with no mark all four. The grid is not changed, and the caller empties the list once
// it has used it.
void RigheDaGrigliaCarico(TFormCarPro& f, bool soloMarcate) {
  const TStringGrid& g = f.JvSg;
  const int n = ContaRigheCarico(f);
  bool marcate = false;
  if (soloMarcate)
    for (int r = 1; r <= n && !marcate; ++r) marcate = !TestoVuoto(g.Cells(ccCopia, r));
  // Lines are appended below, so what an earlier use left must go first.
  SvuotaRighe();
  bool errore = false;
  std::string mancanti;
  const ColonneRiga colonne = qoCarPro::Colonne();
  for (int r = 1; r <= n; ++r) {
    if (marcate && TestoVuoto(g.Cells(ccCopia, r))) continue;
    // Blank rows drop out here and the list closes the gap: rows 1, 2 and 5 become three lines in
    // a row.
    if (qoCarPro::RigaVuota(g, r)) continue;
    RecRigaDoc* riga = NuovaRiga();
    LeggiCelleRiga(g, r, colonne, true, riga->Riga, errore);
    // The cost has no column of its own: it is the typed price after the three discounts, so a
    // price of 10 with a factor of 0.8 costs 8.
    riga->Riga.Costo = riga->Riga.Prezzo * CalcolaFattoreSconto(riga->Riga.Sconto1, riga->Riga.Sconto2, riga->Riga.Sconto3);
    AccodaRiga(riga);
    // An unknown code does not drop the line. The codes are gathered and shown in one message
    // after the loop: A1 and B2 appear as [-A1-B2].
    if (!TestoVuoto(riga->Riga.Codice) && !LeggiArticoloRiga(riga)) mancanti += "-" + riga->Riga.Codice;
  }
  if (!mancanti.empty()) MostraErrore("Articoli non in archivio:[" + mancanti + "]");
  SegnalaDatiErrati(errore, "");
}

// The way back: the shared list fills the grid and stays as it is, for the caller to empty. Rows
// are blanked first, so nothing of the old content shows below the new lines. With datiDefault
// false the number, name and address fields keep what the user typed.
void GrigliaDaRigheCarico(TFormCarPro& f, bool datiDefault) {
  TStringGrid& g = f.JvSg;
  g.RowCount = 1 + ContaRighe() + kRigheLibereCarico;
  for (int r = 1; r < g.RowCount; ++r) qoCarPro::SvuotaRiga(g, r);
  const ColonneRiga colonne = qoCarPro::Colonne();
  int r = 1;
  for (RecRigaDoc* riga = ListaRigheDoc.PrimaRigaDoc; riga; riga = riga->Psucc, ++r) {
    // Keeps at least one row below the line being written. With 121 rows and r = 120 the grid goes
    // to 220, and the new rows 121 to 219 are blanked and numbered.
    if (r >= g.RowCount - 1) {
      const int prima = g.RowCount;
      g.RowCount = r + 100;
      for (int k = prima; k < g.RowCount; ++k) qoCarPro::SvuotaRiga(g, k);
    }
    double quantita = 0, prezzo = 0;
    std::vector<std::string> v = CelleRiga(riga->Riga, colonne, true, quantita, prezzo);
    // These two cells do not come from the line as read: the number is the place in the list, the
    // amount is calculated afresh.
    v[ccNumero] = std::to_string(r);
    v[ccImporto] = FormattaNumero(LeggiDecimaliImporti(), true, CalcolaImportoRiga(riga));
    g.SetRowCells(r, v);
  }
  g.Row = 1;
  g.Col = ccCodice;
  g.TopRow = 1;
  f.ScriviTitoli();
  // The category lists are loaded before CaricaDatiDefault, which selects the stored category in
  // each of them.
  qoCarPro::CaricaListeCategorie(f);
  if (datiDefault) f.CaricaDatiDefault();
  f.AggiornaVisibilita();
}

void AllungaGrigliaCarico(TFormCarPro& f, int riga) {
  TStringGrid& g = f.JvSg;
  // Works ahead of the end: with 50 rows, row 34 changes nothing and row 35 already lengthens the
  // grid. kRigheAggiunteCarico must be more than 15, or the new count would not exceed the old
  // one.
  if (riga < g.RowCount - 15) return;
  const int prima = g.RowCount;
  g.RowCount = riga + kRigheAggiunteCarico;
  for (int r = prima; r < g.RowCount; ++r) qoCarPro::SvuotaRiga(g, r);
}

namespace qoCarPro {
namespace {

// The grid's lines, then those read by leggi, back into the grid after them.
void AccodaRigheGriglia(TFormCarPro& f, const std::function<void()>& leggi) {
  // All rows, marks ignored, because the grid is then rewritten from the list and rows left out
  // would be lost. leggi must only append: emptying the list would drop the lines just read. The
  // false given to GrigliaDaRigheCarico keeps the number and supplier data already typed.
  RigheDaGrigliaCarico(f, false);
  leggi();
  GrigliaDaRigheCarico(f, false);
  SvuotaRighe();
  CalcolaTotaliCarico(f);
  AggiornaPannelloCarico(f);
}

}  // namespace
}  // namespace qoCarPro

void StampaEtichetteCarico(TFormCarPro& f) {
  StampaEtichetteBanco([&f] { RigheDaGrigliaCarico(f, false); });
}

void SalvaRigheCarico(TFormCarPro& f, bool accoda) {
  if (ContaRigheCarico(f) == 0) return;
  const std::string nome = ChiediListaArticoli(true);
  if (nome.empty()) return;
  // With marks only the marked rows are saved, without marks all of them. The grid still holds the
  // lines, so the list can be emptied after writing.
  RigheDaGrigliaCarico(f, true);
  ScriviListaBanco(nome, accoda);
  SvuotaRighe();
}

void IncollaRigheCarico(TFormCarPro& f) {
  const std::string nome = ChiediListaArticoli(false);
  if (nome.empty()) return;
  qoCarPro::AccodaRigheGriglia(f, [&nome] { CaricaListaBanco(nome); });
}

void ImportaRigheCarico(TFormCarPro& f) {
  std::string nome;
  // Any answer but 1 ends here, before the grid is touched.
  if (ScegliFileImportazione(nome, f.OpenDialog1) != 1) return;
  const RecParametriDettaglio& p = ParametriDettaglio;
  qoCarPro::AccodaRigheGriglia(f, [&] {
    ImportaRigheDaTesto(nome, LeggiLayoutImportazione(), f.ListinoCarico, p.Sconto1, p.Sconto2, p.Sconto3, p.TipoSconto,
                        0, false, false);
  });
}

// ---------------------------------------------------------------------------------------------
// Preparing the window

void TFormCarPro::ScriviTitoli() {
  static constexpr const char* kTitoli[NUM_COLONNE_CARICO] = {
      "", "Codice", "Descrizione", "Quantità", "%Sc", "Costo acqu", "", "IVA", "UM", "", "", "", "", "Copia", ""};
  // Rewriting every title also removes the star of an earlier final column: when ColonnaFine goes
  // from 3 to 5, "*Quantità" becomes "Quantità" again and column 5 gets the star.
  for (int c = 0; c < NUM_COLONNE_CARICO; ++c) JvSg.Cells(c, 0) = kTitoli[c];
  // Only list 7 keeps the cost title; with any other the column is named as a price.
  if (ListinoCarico != 7) JvSg.Cells(ccCosto, 0) = "Prezzo acqu";
  JvSg.Cells(ccImporto, 0) = LeggiTitoloImportoIva(ParametriSys.CostiIvaCompresaOk);
  const int tipi[4] = {6, 3, 4, 5};
  // The kinds 6, 3, 4 and 5 go to four columns side by side from ccCatMerce, so those columns must
  // stay adjacent and in this order.
  for (int k = 0; k < 4; ++k) JvSg.Cells(ccCatMerce + k, 0) = LeggiTitoloCategoria(tipi[k]);
  if (ColonnaFine >= 1 && ColonnaFine < NUM_COLONNE_CARICO)
    JvSg.Cells(ColonnaFine, 0) = "*" + std::string(static_cast<const TStringGrid&>(JvSg).Cells(ColonnaFine, 0));
}

void TFormCarPro::ImpostaLarghezzeColonne() {
  // Saved widths win and end the matter; the shares below serve only when there are none.
  if (CaricaLarghezzeColonne(JvSg, Name)) return;
  const int w = JvSg.ClientWidth();
  constexpr double kQuote[NUM_COLONNE_CARICO] = {0.03, 0.12, 0,    0.08, 0.05, 0.08, 0.09, 0.04,
                                                 0.04, 0.12, 0.12, 0.12, 0.12, 0.09, 0};
  int usata = 0;
  for (int c = 0; c < NUM_COLONNE_CARICO; ++c) {
    if (c == ccDescrizione) continue;
    const int larghezza = c == ccMarca ? 3 : static_cast<int>(Round(kQuote[c] * w));
    JvSg.ColWidths(c) = larghezza;
    // One pixel more per column for the grid line.
    usata += larghezza + 1;
  }
  // The description takes what is left, but no less than a fifth. The shares add up to 1.10
  // without it, so here the fifth applies: a grid 1000 pixels wide gives it 200 and scrolls
  // sideways.
  JvSg.ColWidths(ccDescrizione) = std::max(w * 2 / 10, w - usata - 2);
}

void TFormCarPro::CaricaDatiDefault() {
  const RecUltimaCarPro& u = UltCarPro;
  // Raised while code fills the controls, so that CheckBoxVisibilitaClick does not take a value
  // set here for a click of the user.
  Riempimento = true;
  Edit6.Text = FormattaInteroVuoto(qoCarPro::NumeroModo(ModoCarico));
  // Only a supplier loading starts from the stored name; the other two modes get a fixed
  // reference.
  Edit5.Text = ModoCarico == 0 ? u.CarProNome : ModoCarico == 1 ? "da inventario" : "Sposta Merce fra Magazzini";
  Edit1.Text = u.CarProCitta;
  Edit2.Text = u.CarProProv;
  Edit3.Text = u.CarProCap;
  Edit4.Text = u.CarProZona;
  CheckBox1.Checked = u.CarProNuovoOk;
  const auto liste = qoCarPro::ListeCategorie(*this);
  for (int k = 0; k < 3; ++k) MostraCategoriaLista(*liste[k], qoCarPro::CategoriaDefault(k));
  Riempimento = false;
}

// Sets each visibility anew from the mode, the warehouses, the settings and the boxes, without
// relying on the previous state, so it can be called again after any change.
void TFormCarPro::AggiornaVisibilita() {
  const int m = ModoCarico;
  const bool multi = NumeroMagazzini() > 1;
  for (TControl* c : std::initializer_list<TControl*>{&Label_Citta, &Edit1, &Label_Prov, &Edit2, &Label_Cap, &Edit3,
                                                      &Label_Zona, &Edit4, &CheckBox1, &CheckBox5, &GroupBox4,
                                                      &Button2, &CheckBox_StFor, &CheckBox_Pn})
    c->Visible = m == 0;
  Label_InData.Visible = DateTimePicker2.Visible = m == 0 && CheckBox5.Checked;
  GroupBox_PrCs.Visible = m == 2 && multi;
  // Moving goods with several warehouses is the one case without the update commands, whose place
  // Sposta takes. With a single warehouse mode 2 still has them.
  const bool posta = !(m == 2 && multi);
  Button_Aggiorna.Visible = Button_AggEsci.Visible = posta;
  AggiornaMagazzino1->Visible = AggiornaEsci1->Visible = posta;
  Button_Sposta.Visible = m == 2 && multi;
  // The menu item, unlike the button, is there in every mode, which is why Button_SpostaClick also
  // handles modes other than 2.
  Sposta1->Visible = multi;
  SceltaMagazzini1->Visible = multi && m != 2;
  Label_Magazzino.Visible = multi;
  RicercaAltro1->Visible = ArchiviAggiuntiviAttivi();
  ProduzioneManuale1->Visible = ProduzioneAutomatica1->Visible = !ParametriSys.ProduzioneDisattivaOk;
  RicercaRapida1->Visible = ArchArticoli && ArchArticoli->DAT.GestRicercaRapidaOk;
  MostraComandiArticoliCarico(*this);
  GroupBox_Cat.Visible = m != 2;
  Label_Converti.Visible = Button_Lire.Visible = Button_Euro.Visible = ParametriSys.ComandiConversioneOk;
  // The frame may be missing when no service creates one; the page then stays hidden even with the
  // box ticked.
  const bool pnota = m == 0 && CheckBox_Pn.Checked && FramePnota;
  TabSheet_Pnota.TabVisible = pnota;
  if (FramePnota && ServiziFramePnco.AbilitaFrameDatPnco) ServiziFramePnco.AbilitaFrameDatPnco(*FramePnota, true);
  CheckBox_Riporta.Visible = CheckBox_InsNuovo.Checked;
  RadioButton_Sconto.Visible = RadioButton_Costo.Visible = CheckBox_Importo.Checked;
  // The current quantity is the user's choice only when loading an inventory into a field that exists.
  const int campo = ArchArticoli ? TrovaCampoDef(ArchArticoli, 22) : 0;
  CheckBox_QtaAtt.Visible = m == 1 && campo > 0;
  // Where the choice is not offered the box is ticked, so the setting reads as yes. Where it is,
  // the caption carries the field's name from the archive.
  if (CheckBox_QtaAtt.Visible)
    CheckBox_QtaAtt.Caption = "Il campo " + ArchArticoli->DatiCampi[static_cast<size_t>(campo)].NomeCampo + " dell’anagrafica";
  else
    CheckBox_QtaAtt.Checked = true;
}

void TFormCarPro::MostraMagazzino() {
  Label_Magazzino.Caption = NumeroMagazzini() > 1 ? "Mag. " + FormattaMagazzinoAttivo() : std::string();
}

namespace qoCarPro {
namespace {

// The controls by mode (before the window is shown).
void PreparaModoCarico(TFormCarPro& f) {
  const int m = ModoCarico;
  f.UltimoCodiceNota.clear();
  static constexpr const char* kCaption[3] = {"Carico Prodotti", "Carico da Inventario", "Sposta Merce fra Magazzini"};
  static constexpr const char* kNumero[3] = {"Carico N.", "Inv N.", "Sp. N."};
  f.Caption = kCaption[m];
  f.Label_Num.Caption = kNumero[m];
  f.Label_Nome.Caption = m == 0 ? "Nome" : "Rif.";
  f.Label_Dati.Caption = m == 0 ? "Dati del Fornitore utilizzati per la prima nota magazzino"
                                 : "Dati utilizzati per la prima nota magazzino";
  // Ticking CheckBox_Pn or CheckBox5 from code could otherwise run AggiornaVisibilita with half
  // the controls set.
  f.Riempimento = true;
  // Printing the supplier belongs to mode 0: elsewhere the box starts clear, and
  // ApriCaricoProdotti stores it only from mode 0, so an inventory cannot wipe the user's choice.
  f.CheckBox_StFor.Checked = m == 0 && UltCarPro.CarProVal5;
  f.CheckBox_Pn.Checked = UltCarPro.CarProContiPnotaOk;
  f.CheckBox_AggQta.Checked = UltInsRighe.AggiornaQtaScontoOk;
  f.CheckBox_RicDescr.Checked = UltInsRighe.RicercaParteDescrOk;
  f.CheckBox_RicCod.Checked = UltInsRighe.RicercaParteCodiceOk;
  f.CheckBox_InsNuovo.Checked = UltCarPro.CarProInsNuovoOk;
  f.CheckBox_Riporta.Checked = Stato.RiportaCodice;
  f.CheckBox_QtaAtt.Checked = true;
  // 1 recalculates the discount, 2 the cost, any other value neither. With 0 the box is clear but
  // the discount button is chosen, ready for when the box is ticked.
  const int modoImporto = UltCarPro.CarProModoImporto;
  f.CheckBox_Importo.Checked = modoImporto == 1 || modoImporto == 2;
  f.RadioButton_Sconto.Checked = modoImporto != 2;
  f.RadioButton_Costo.Checked = modoImporto == 2;
  f.CheckBox_Cs.Checked = UltCostoPari.CostoPariOk;
  f.Edit_Cs.Text = UltCostoPari.CostoPariValore;
  f.CheckBox5.Checked = false;
  f.Riempimento = false;
  if (!f.FramePnota && ServiziFramePnco.CreaFrameDatPnco) f.FramePnota = ServiziFramePnco.CreaFrameDatPnco(f.TabSheet_Pnota);
  if (f.FramePnota && ServiziFramePnco.InizioFrameDatPnco)
    ServiziFramePnco.InizioFrameDatPnco(*f.FramePnota, UltCarPro.CarProVal6, UltCarPro.CarProVal6, true, false);
  f.DateTimePicker1.Date = Date();
  // Copied from the first picker rather than asked of the clock again, so the two dates agree even
  // at midnight.
  f.DateTimePicker2.Date = f.DateTimePicker1.Date();
  if (NumeroMagazzini() > 1) ImpostaMagazzinoAttivo(UltCarPro.CarProMagazzino);
  f.MostraMagazzino();
  f.ScriviTitoli();
  f.JvSg.Row = 1;
  f.JvSg.Col = ccCodice;
}

// A suspended loading of the mode back into the grid; its file is deleted.
void RiprendiSospeso(TFormCarPro& f) {
  const std::string percorso = PercorsoSospensioneCarico(ModoCarico);
  SvuotaRighe();
  if (!RiprendiListaSospesa(percorso)) return;
  GrigliaDaRigheCarico(f);
  SvuotaRighe();
  // Codes missing from the archive are marked "New".
  const int n = ContaRigheCarico(f);
  // Marked only now, because GrigliaDaRigheCarico writes the row numbers in the same column.
  for (int r = 1; r <= n; ++r) {
    const std::string codice = TogliSpazi(f.JvSg.Cells(ccCodice, r));
    if (!codice.empty() && !CercaArticolo(codice, 1)) f.JvSg.Cells(ccNumero, r) = "New";
  }
}

}  // namespace
}  // namespace qoCarPro

// ---------------------------------------------------------------------------------------------
// Events

void TFormCarPro::CheckBoxVisibilitaClick(TObject*) {
  if (!Riempimento) AggiornaVisibilita();
}

void TFormCarPro::EditTotaleExit(TObject* Sender) {
  // One handler serves the three total edits, so the sender tells which to reformat; anything that
  // is not an edit is ignored.
  auto* e = dynamic_cast<TEdit*>(Sender);
  if (e) e->Text = RiformattaNumero(e->Text, ParametriSys.FormatoImporti, true);
}

void TFormCarPro::Edit_CsExit(TObject*) { Edit_Cs.Text = RiformattaNumero(Edit_Cs.Text, ParametriSys.FormatoCosti, true); }

void TFormCarPro::Button_RicClick(TObject*) {
  std::string valore = Edit5.Text;
  ScegliValoreCampo(1, ArchFornitori, Edit5.Text, valore);
  if (valore == std::string(Edit5.Text)) return;
  // With the box ticked and ABC in the field, choosing XYZ gives "ABC / XYZ"; with the box clear
  // or the field blank, XYZ alone.
  if (CheckBox_AggFor.Checked && !TestoVuoto(Edit5.Text))
    Edit5.Text = std::string(Edit5.Text) + " / " + valore;
  else
    Edit5.Text = valore;
}

void TFormCarPro::JvXPButton1Click(TObject*) {
  std::string valore;
  ApriTabella("dei Riferimenti", "CarProd.tab", Edit5.Text, false, true, true, -1, valore);
  if (!valore.empty()) Edit5.Text = valore;
}

void TFormCarPro::Button2Click(TObject*) {
  RecUltimaCarPro& u = UltCarPro;
  u.CarProVal1 = LeggiInteroOZero(TogliSpazi(Edit6.Text));
  u.CarProNome = Edit5.Text;
  u.CarProCitta = Edit1.Text;
  u.CarProProv = Edit2.Text;
  u.CarProCap = Edit3.Text;
  u.CarProZona = Edit4.Text;
  u.CarProNuovoOk = CheckBox1.Checked;
  const auto liste = qoCarPro::ListeCategorie(*this);
  for (int k = 0; k < 3; ++k) qoCarPro::CategoriaDefault(k) = ConvertiNumeroCategoria(liste[k]->Text);
}

void TFormCarPro::Button_AggiornaClick(TObject*) {
  if (ControllaContiPnotaCarico(*this)) RegistraCarico(*this);
  AggiornaVisibilita();
}

void TFormCarPro::Button_AggEsciClick(TObject*) {
  if (!ControllaContiPnotaCarico(*this)) return;
  RegistraCarico(*this);
  // A posting that failed keeps its lines: closing then asks as usual.
  Close();
}

void TFormCarPro::Button_SpostaClick(TObject*) {
  if (!MagazziniCarico(*this, true)) return;
  if (ModoCarico == 2) {
    // The move is done: an empty list blanks the grid, so FormCloseQuery finds no lines and closes
    // without asking. In the other modes the window stays open.
    SvuotaRighe();
    GrigliaDaRigheCarico(*this);
    Close();
  } else {
    AggiornaPannelloCarico(*this);
  }
}

void TFormCarPro::Button_StampaClick(TObject*) { StampaCarico(*this); }

void TFormCarPro::Button_CancellaClick(TObject*) {
  const int r = JvSg.Row;
  if (r < 1) return;
  // Blanks the row but does not remove it, so the rows below keep their places; the gap is skipped
  // when the list is built. Column 0 is left alone for the row number.
  for (int c = 1; c < NUM_COLONNE_CARICO; ++c) JvSg.Cells(c, r) = "";
  UltimoCodiceNota.clear();
  CalcolaTotaliCarico(*this);
  AggiornaPannelloCarico(*this);
  AggiornaVisibilita();
}

void TFormCarPro::Button_AzzeraClick(TObject*) {
  if (!ConfermaCancellaRighe()) return;
  SvuotaRigheGriglia(JvSg, NUM_COLONNE_CARICO, ccCodice);
  CalcolaTotaliCarico(*this);
  AggiornaPannelloCarico(*this);
  AggiornaVisibilita();
}

void TFormCarPro::Button_SospendiClick(TObject*) {
  // FormCloseQuery reads this flag to save the lines instead of asking.
  SospensioneRichiesta = true;
  Close();
  // mrNone means the closing was refused: the flag drops, and the next ordinary exit asks again.
  SospensioneRichiesta = ModalResult != mrNone;
}

void TFormCarPro::Button_ParametriClick(TObject*) {
  ApriParametriDettaglio(false);
  ColonnaFine = ParametriDettaglio.ColonnaFinale;
  // Zero or less means no list chosen and becomes 7, the same rule as at opening. Titles are
  // rewritten last because both the star and the cost title depend on what was just read.
  ListinoCarico = ParametriDettaglio.NumListino <= 0 ? 7 : ParametriDettaglio.NumListino;
  MostraListinoCarico(*this);
  ScriviTitoli();
}

void TFormCarPro::Button_SalvaLarghClick(TObject*) { SaveColJvSg(JvSg, Name); }

void TFormCarPro::Button_DefaultLarghClick(TObject*) {
  // The saved widths must go first, or ImpostaLarghezzeColonne would load them again.
  CancellaLarghezzeColonne(Name);
  ImpostaLarghezzeColonne();
}

void TFormCarPro::Button_EsciClick(TObject*) {
  SospensioneRichiesta = false;
  Close();
}

void TFormCarPro::Button_LireClick(TObject*) {
  bool errore = false;
  ConvertiPrezziCelle(JvSg, ContaRigheCarico(*this), ParametriSys.FormatoCosti, true, errore);
  // Counts conversions with a sign: Lire takes one away and Euro adds one, so one of each leaves
  // the counter where it was.
  --Totali.ConversioniLire;
  SegnalaDatiErrati(errore, "");
  CalcolaTotaliCarico(*this);
}

void TFormCarPro::Button_EuroClick(TObject*) {
  bool errore = false;
  ConvertiPrezziCelle(JvSg, ContaRigheCarico(*this), ParametriSys.FormatoCosti, false, errore);
  ++Totali.ConversioniLire;
  SegnalaDatiErrati(errore, "");
  CalcolaTotaliCarico(*this);
}

void TFormCarPro::Button_ListinoClick(TObject*) { SceltaListinoCarico(*this); }

void TFormCarPro::Label_PrezzoDblClick(TObject* Sender) {
  auto* l = dynamic_cast<TLabel*>(Sender);
  const int r = JvSg.Row;
  // Row 0 holds titles, and a row without a description is not yet a line that can take a price.
  if (!l || r < 1 || TestoVuoto(JvSg.Cells(ccDescrizione, r))) return;
  JvSg.Cells(ccCosto, r) = RiformattaNumero(l->Caption, ParametriSys.FormatoCosti, true);
  CalcolaTotaliCarico(*this);
  AggiornaPannelloCarico(*this);
}

void TFormCarPro::FormCloseQuery(TObject*, bool& CanClose) {
  // Three ways out: no lines, close freely; suspension asked, save and close only if the file was
  // written; otherwise ask the user.
  const std::string percorso = PercorsoSospensioneCarico(ModoCarico);
  if (ContaRigheCarico(*this) == 0) {
    // An empty suspension deletes the mode's older file, so its lines do not come back at the next
    // opening.
    if (SospensioneRichiesta) DeleteFile(percorso);
    CanClose = true;
    return;
  }
  if (SospensioneRichiesta) {
    RigheDaGrigliaCarico(*this, true);
    MarcaRiferimentiRighe(false);
    // Lines not in the file whole (a full disk, a line the file cannot hold) stay in the window.
    CanClose = ScriviListaBanco(percorso, false);
    SvuotaRighe();
    if (!CanClose) {
      // Without this the next exit would try to suspend again instead of asking.
      SospensioneRichiesta = false;
      MostraErrore("Carico non sospeso: le righe non sono state salvate in " + percorso + " e restano nella finestra.");
    }
    return;
  }
  CanClose = ChiediSiNo("Confermi uscita senza aggiornare");
}

void TFormCarPro::JvSgSelectCell(TObject*, int ACol, int ARow, bool&) {
  // Keeps the VAT text and its row as they were on entering the cell, before any typing. The
  // permission argument is left untouched, so the move goes on.
  if (ACol != ccIva) return;
  RigaIvaEntrata = ARow;
  IvaEntrata = static_cast<const TStringGrid&>(JvSg).Cells(ccIva, ARow);
}

void TFormCarPro::JvSgKeyDown(TObject*, uint16_t& Key, TShiftState) {
  // Both keys confirm the cell, but only Enter is handled to the end: it moves the current cell
  // and is cleared, so that the grid does not act on it too. Tab is left for the grid to move.
  if (Key == VK_RETURN || Key == VK_TAB) {
    ConfermaCellaCarico(*this);
    if (Key == VK_RETURN) {
      // With ColonnaFine 5, Enter in column 5 of row 3 goes to the code of row 4; with no final
      // column the row runs on to ccMarca.
      const int ultima = ColonnaFine > 0 ? ColonnaFine : ccMarca;
      if (JvSg.Col >= ultima) {
        // Lengthened before the move, so that the next row exists when Row is set to it.
        AllungaGrigliaCarico(*this, JvSg.Row + 1);
        JvSg.Row = JvSg.Row + 1;
        JvSg.Col = ccCodice;
      } else {
        JvSg.Col = JvSg.Col + 1;
      }
      Key = 0;
    }
    AggiornaVisibilita();
  }
}

void TFormCarPro::JvSgClick(TObject*) { AggiornaPannelloCarico(*this); }

void TFormCarPro::JvSgDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
  // Titles, row numbers and the focused cell are left to the grid's own drawing.
  if (ACol < 1 || ARow < 1 || (State & gdFocused) || !JvSg.Canvas) return;
  TCanvas& cv = *JvSg.Canvas;
  TColor sfondo = clWhite;
  // The active row's colour, when the setting is on, wins over the colour of the row's mark.
  if (ARow == JvSg.Row && ParametriSys.EvidenziaRigaAttivaOk)
    sfondo = ColoriFinestre.ColoreEvidenzia2;
  else
    sfondo = ColoreMarcaRiga(JvSg.Cells(ccMarca, ARow), ARow, ParametriSys.ColoreRigheGriglia);
  // Applied on top of either colour, so the two columns stand apart in the active row as well.
  if (ACol == ccQuantita || ACol == ccImporto) sfondo = RegolaLuminosita(sfondo, -6);
  TColor testo = clBlack;
  if (ACol == ccCodice || ACol == ccDescrizione) testo = clNavy;
  else if (ACol == ccSconto) testo = clRed;
  else if (ACol == ccCosto) testo = clMaroon;
  cv.Brush.Color = sfondo;
  cv.Font.Color = testo;
  // Filled before the empty-text return below, so blank cells get their background as well.
  cv.FillRect(Rect);
  const std::string& t = static_cast<const TStringGrid&>(JvSg).Cells(ACol, ARow);
  if (t.empty()) return;
  // Figures are set against the right edge: a cell ending at 300 with text 40 wide starts it at
  // 257. The range test relies on the columns from quantity to VAT being side by side.
  if (ACol >= ccQuantita && ACol <= ccIva)
    cv.TextRect(Rect, Rect.Right - 3 - cv.TextWidth(t), Rect.Top + 3, t);
  else
    cv.TextRect(Rect, Rect.Left + 2, Rect.Top + 3, t);
}

// ---------------------------------------------------------------------------------------------
// Opening

void ApriCaricoProdotti(int modo) {
  // Set before anything else, since the steps below read the mode from the global. A value of 7
  // becomes 2.
  ModoCarico = std::clamp(modo, 0, 2);
  if (!ControllaAccesso(9, true, true) || !CaricaArchiviTipo(AArtFor7)) return;
  // The first filling of the grid reads this list, which must be empty for a blank start.
  SvuotaRighe();
  CaricaParametriDettaglio(false);
  if (ParametriDettaglio.NumListino <= 0) ParametriDettaglio.NumListino = 7;

  auto f = std::make_unique<TFormCarPro>();
  // Published before the setup calls, so code that asks FinestraCarico during them gets this form.
  qoCarPro::Stato.Finestra = f.get();
  TSaveContoAttivo conto;
  // The account active now is put back after the window closes, whatever the loading selects
  // meanwhile.
  SalvaContoAttivo(conto);
  f->ListinoCarico = ParametriDettaglio.NumListino;
  f->ColonnaFine = ParametriDettaglio.ColonnaFinale;
  f->ImpostaLarghezzeColonne();
  qoCarPro::PreparaModoCarico(*f);
  ColoriEtichetteCarico(*f);
  // With the list empty this makes blank rows, titles, category lists and default data; only then
  // can RiprendiSospeso lay suspended lines over them. Totals and panel follow, because they read
  // the finished grid.
  GrigliaDaRigheCarico(*f);
  qoCarPro::RiprendiSospeso(*f);
  MostraListinoCarico(*f);
  CalcolaTotaliCarico(*f);
  AggiornaPannelloCarico(*f);
  f->AggiornaVisibilita();
  // Only Info is remembered: after closing on any other page the next loading opens on Totali.
  f->PageControl1.ActivePage = UltCarPro.CarProVal11 ? &f->TabSheet_Info : &f->TabSheet_Totali;
  MostraFotoCarico(*f);
  f->ShowModal();

  // What the window leaves for the next loading.
  RecUltimaCarPro& u = UltCarPro;
  u.CarProVal11 = f->PageControl1.ActivePage() == &f->TabSheet_Info;
  UltInsRighe.AggiornaQtaScontoOk = f->CheckBox_AggQta.Checked;
  UltInsRighe.RicercaParteDescrOk = f->CheckBox_RicDescr.Checked;
  UltInsRighe.RicercaParteCodiceOk = f->CheckBox_RicCod.Checked;
  u.CarProInsNuovoOk = f->CheckBox_InsNuovo.Checked;
  qoCarPro::Stato.RiportaCodice = f->CheckBox_Riporta.Checked;
  // The reverse of the reading in PreparaModoCarico: 0 for a clear box, 2 for cost, 1 for
  // discount.
  u.CarProModoImporto = !f->CheckBox_Importo.Checked ? 0 : f->RadioButton_Costo.Checked ? 2 : 1;
  // A hidden box says nothing about the user's wish, so the stored value stays.
  if (f->CheckBox_Foto.Visible) u.CarProFotoOk = f->CheckBox_Foto.Checked;
  // These boxes are hidden in the other modes, whose values must not replace the choice made for
  // supplier loadings.
  if (ModoCarico == 0) {
    u.CarProVal5 = f->CheckBox_StFor.Checked;
    u.CarProContiPnotaOk = f->CheckBox_Pn.Checked;
  }
  if (f->FramePnota && ServiziFramePnco.FineFrameDatPnco) {
    std::string predefinito = u.CarProVal6;
    u.CarProVal6 = ServiziFramePnco.FineFrameDatPnco(*f->FramePnota, predefinito);
  }
  // The fixed cost is offered only for moves between several warehouses, so only then is it
  // stored.
  if (f->GroupBox_PrCs.Visible) {
    UltCostoPari.CostoPariOk = f->CheckBox_Cs.Checked;
    UltCostoPari.CostoPariValore = f->Edit_Cs.Text;
  }
  if (NumeroMagazzini() > 1) u.CarProMagazzino = LeggiCodiceMagazzinoAttivo();
  SalvaParametriDettaglio(false);
  RipristinaContoAttivo(conto);
  // Cleared before the form goes, so FinestraCarico cannot return a destroyed window.
  qoCarPro::Stato.Finestra = nullptr;
  f.reset();
  // The list outlives the window, so its lines are dropped here.
  SvuotaRighe();
}
