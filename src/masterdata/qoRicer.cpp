/*
 * Lets the user search one archive and choose elements from it in a resident modal window.
 * ApriRicercaCampo, CercaArticoloRiga and ScegliValoreCampo call InizioUso, prepare the window,
 * may run a first search, show it through MostraRicerca and close with FineUso. The search engine
 * works on the conditions in RicercaCond and reaches back through hooks to fill the grid. The
 * result travels in the archive itself: ValidoGrd flags the elements listed, ValidoSel those
 * chosen, PElemtr one element. ConfermatoOk in StatoRicerca tells a choice from a cancel, and
 * LeggiCondizioni must run before the engine so that it sees what is on screen.
 */
#include "masterdata/qoRicer.h"
#include "common/qoServizi.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_set>

#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoArcFile.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoServAnag.h"
#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoNonDisp.h"
#include "common/qoScNfil.h"
#include "common/qoTabell.h"
#include "common/qoCartProg.h"
#include "common/qoUtilGr.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "common/qsLegStr.h"
#include "platform/ui/Dialogs.h"
#include "masterdata/qoAlbero.h"
#include "masterdata/qoArModR.h"
#include "masterdata/qoArSomm.h"
#include "masterdata/qoCatImg.h"
#include "masterdata/qoCateg.h"
#include "masterdata/qoRicerCond.h"
#include "masterdata/qoRicerForm.h"
#include "platform/gfx/Canvas.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"

// Outlives a single use of the window: the last field per archive kind (CampoPerTipo) and the
// archive whose widths are loaded (ArchLarghezze) carry over to the next opening, until
// AzzeraStatoRicerca replaces the whole record.
RecStatoRicerca StatoRicerca;
// May be unset, so InserisciNuovoDaRicerca tests it before the call and otherwise reports the
// function as not available.
Servizio<void(RecArchivio*, bool, bool, bool, bool)> InserisciElementoRicerca{"InserisciElementoRicerca"};

namespace qoRicer {
// Owned here and null until FinestraRicerca builds it, and again after a reset or a release. The
// engine's hooks test it before each use for that reason.
std::unique_ptr<TFormRicer> FormRicer;

// Counting and confirming accept any non-blank text in column 1 as a mark, but SelezionaDaRiga
// compares with exactly this text, so code that marks rows must write this constant.
constexpr const char* kMarca = "###";
// Background of a marked row while the colours are shown. With the colours off a marked row gets
// its own colour with the brightness shifted instead.
constexpr TColor kColoreMarcata = 0xA6D5FF;
constexpr TColor kColoreScaduta = 0xCCCEFF;
// The right-hand column has one width per page: Button_ParametriClick widens it for the parameters
// and Button_ParametriOkClick brings it back. Buttons and boxes take their width from these, less
// 16 pixels.
constexpr int kLarghezzaComandi = 190;
constexpr int kLarghezzaParametri = 330;

RecStatoRicerca& S() { return StatoRicerca; }
RecArchivio* Arch() { return StatoRicerca.ArchRicerca; }

// The physical field shown at a search position (0 when none).
int CampoPosizione(const RecArchivio* a, int pos) {
  // Range checks come before the array access, so a combo index of -1 or position 0 (all fields)
  // gives 0 and callers can test for "campo > 0". Entry 1 of the mapping pair is the one for the
  // search view.
  if (!a || pos < 1 || pos > MaxCampiArchivio) return 0;
  const int n = a->DatiCampi[pos].CorrDaAttANum21_0Ana1Ric[1];
  return ControllaNumCampo(n, a->Arita) ? n : 0;
}
// The search position of a physical field (0 when it is not active in the search view).
int PosizioneDiCampo(const RecArchivio* a, int campo) {
  // The 0 returned for an unusable field is also the index of the "all fields" entry in the field
  // lists, so callers can pass the result straight to ImpostaPrimaRiga.
  if (!a || !ControllaNumCampo(campo, a->Arita)) return 0;
  const int p = a->DatiCampi[campo].CorrDaNumAAtt12_0Ana1Ric[1];
  return p >= 1 && p <= a->AritaAtt2_0Ana1Ric[1] ? p : 0;
}
// Column 0 holds the row number and column 1 the mark, so search position 1 stands in column 2:
// column 4 shows position 3. The first two columns give 0.
int CampoColonna(const RecArchivio* a, int col) { return col >= 2 ? CampoPosizione(a, col - 1) : 0; }

// Index of the archive kind in CampoPerTipo: clients, suppliers, personnel, items and others.
int IndiceCampoPerTipo(const RecArchivio* a) {
  // Needs a non-null archive: ApriRicercaCampo calls it after InizioUso has accepted the archive.
  // A kind without a case of its own shares slot 3, and so shares its remembered field with the
  // items.
  switch (a->TipoArc7) {
    case AClienti7: return 0;
    case AFornitori7: return 1;
    case APersonale78: return 2;
    default: return 3;
  }
}

bool Blank(const std::string& s) { return TestoVuoto(s); }
// The reference belongs to the grid's cell: use it before the next write to that cell.
const std::string& Cella(const TStringGrid& g, int c, int r) { return g.Cells(c, r); }

void ImpostaCursore(TCursor c) {
  if (Screen) Screen->SetCursor(c);
}

// Publishes the plain opening: no start text and a field definition of 0, which makes
// ApriRicercaCampo start from the field remembered for the archive's kind and run no first search.
void RegistraAgganci() {
  ApriRicerca = [](RecArchivio* a, const std::string& t, bool uno, bool tutti, bool nuovo, bool foto, bool distinta,
                   bool rapida) { return ApriRicercaCampo(a, t, "", uno, tutti, nuovo, foto, distinta, rapida, 0, 0); };
}
}  // namespace qoRicer

// ---------------------------------------------------------------------------------------------
// State and the resident window

void AzzeraStatoRicerca() {
  // The window goes before the state it reads. The next FinestraRicerca builds a new one from the
  // fresh record, panel height included.
  qoRicer::FormRicer.reset();
  StatoRicerca = RecStatoRicerca{};
}
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraStatoRicerca);

// Builds the window on first request. The constructor also installs the engine's hooks, so no
// search should be started before this has run once.
TFormRicer& FinestraRicerca() {
  if (!qoRicer::FormRicer) qoRicer::FormRicer = std::make_unique<TFormRicer>();
  return *qoRicer::FormRicer;
}

// A second call keeps the existing window and only assigns the opening hook again.
void CreaFinestraRicerca() {
  FinestraRicerca();
  qoRicer::RegistraAgganci();
}

// The engine's hooks are emptied before the window is destroyed, so nothing can call into it while
// it goes. A later FinestraRicerca would install those three again, but ApriRicerca comes back
// only through CreaFinestraRicerca.
void LiberaFinestraRicerca() {
  RiempiGrigliaRicerca = nullptr;
  ConfermaRigheTrovate = nullptr;
  AggiornaLineeRicerca = nullptr;
  qoRicer::FormRicer.reset();
  ApriRicerca = nullptr;
}

// Chooses the Italian plural article by how the number is spoken: "gli" before otto, ottanta,
// ottocento and undici, "i" otherwise. So "8" gives "gli 8", "11" gives "gli 11" and "25" gives "i
// 25".
std::string PluraleRicerca(const std::string& t) {
  return (t == "11" || (!t.empty() && t[0] == '8') ? "gli " : "i ") + t;
}

// Takes the field's length as a share of 120 characters on 800 pixels, with a floor of 0.04, that
// is 32 pixels. A field of 30 characters gets 200 pixels; one of 4 would get 27 and is raised to
// 32. A null archive or an invalid field counts as length 0 and gets 32 too.
int LarghezzaColonnaDefault(const RecArchivio* archivio, int campo) {
  const int l = archivio && ControllaNumCampo(campo, archivio->Arita) ? archivio->DatiCampi[campo].LunghCampo : 0;
  return static_cast<int>(Round(std::max(l / 120.0, 0.04) * 800));
}

// ---------------------------------------------------------------------------------------------
// The window's layout

namespace qoRicer {

using F = TFormRicer;
constexpr DatiFinestra kFinestra{.Nome = "FormRicer", .Caption = "Ricerca", .Larghezza = 900, .Altezza = 620,
                                 .Posizione = poScreenCenter};

// One condition line: "+" (lines 2 and 3), field, condition, value and the field's code table.
template <auto Campo, auto Cond, auto Testo, auto Tab>
constexpr std::array<RigaFinestra<F>, 4> RigaCondizione(int y) {
  // The three lines differ in their member pointers and in y alone, so a change made here reaches
  // all of them.
  return {
      Ctrl<Campo>(nullptr, 34, y, 194, 21).Con([](TComboBox& c) {
        c.Style = csDropDownList;
        c.DropDownCount = 20;
      }).template Al<&TComboBox::OnChange, &F::RigaCondizioneChange>(),
      Ctrl<Cond>(nullptr, 232, y, 174, 21).Con([](TComboBox& c) {
        c.Style = csDropDownList;
        // The list opens tall enough for all its conditions, with no scrolling.
        c.DropDownCount = NumCondizioniRicerca;
        for (const char* v : VociCondizioneRicerca) c.Items.Add(v);
        // The item index is the condition code itself: LeggiCondizioni stores it unchanged and the
        // Cond constants are compared with it. The captions in VociCondizioneRicerca must
        // therefore keep the order of those constants.
        c.ItemIndex = CondContengono;
      }).template Al<&TComboBox::OnChange, &F::RigaCondizioneChange>(),
      Ctrl<Testo>(nullptr, 410, y, 214, 21).Con([](TComboBox& c) { c.DropDownCount = 16; })
          .template Al<&TComboBox::OnKeyDown, &F::ComboBox_TestoKeyDown>(),
      Ctrl<Tab>("...", 628, y, 24, 21).Suggerisce("Tabella associata al campo").template Clic<&F::Button_TabClick>(),
  };
}

// A command of the command column and a box or a button of the parameters page.
template <auto B, auto H>
constexpr RigaControllo<B> Comando(const char* caption, int y) {
  // Leaves 8 pixels free on each side: 190 - 16 gives buttons 174 pixels wide.
  return Ctrl<B>(caption, 8, y, kLarghezzaComandi - 16, 25).template Clic<H>();
}
template <auto C>
constexpr RigaControllo<C> Casella(const char* caption, int y, bool valore) {
  // The box is touched only when it must start checked; otherwise it keeps the control's own
  // initial state.
  auto r = Ctrl<C>(caption, 8, y, kLarghezzaParametri - 16, 17);
  return valore ? r.Con([](TCheckBox& c) { c.Checked = true; }) : r;
}

// The condition lines stand 24 pixels apart (32, 56, 80), and each "+" has the y of the line it
// opens. AggiornaRigheCondizione decides which of them show.
constexpr auto kCondizioni = UnisciRighe<F>(
    std::array<RigaFinestra<F>, 6>{
        Ctrl<&F::Panel_Condizioni>().Allinea(alTop).Con([](TPanel& p) { p.BevelOuter = bvNone; }),
        Ctrl<&F::Label_Titolo>(nullptr, 10, 4, 400, 16).Con([](TLabel& l) {
          l.Font.Color = clRed;
          l.Font.Style = fsBold;
        }),
        Ctrl<&F::GroupBox_Seleziona>(nullptr, 4, 20, 672, 106).Ancora(akLeft | akTop | akBottom),
        Ctrl<&F::Label_Campo>("campo", 34, 16, 60, 14).Con([](TLabel& l) { l.Font.Color = clNavy; }),
        Ctrl<&F::Label_Condizione>("condizione", 234, 16, 80, 14).Con([](TLabel& l) { l.Font.Color = clNavy; }),
        Ctrl<&F::Label_Valore>("valore", 410, 16, 60, 14).Con([](TLabel& l) { l.Font.Color = clNavy; }),
    },
    RigaCondizione<&F::ComboBox_Campo1, &F::ComboBox_Cond1, &F::ComboBox_Testo1, &F::Button_Tab1>(32),
    std::array<RigaFinestra<F>, 1>{
        Ctrl<&F::Button_Piu2>("+", 8, 56, 22, 21).Suggerisce("Seconda condizione").Clic<&F::Button_Piu2Click>()},
    RigaCondizione<&F::ComboBox_Campo2, &F::ComboBox_Cond2, &F::ComboBox_Testo2, &F::Button_Tab2>(56),
    std::array<RigaFinestra<F>, 1>{
        Ctrl<&F::Button_Piu3>("+", 8, 80, 22, 21).Suggerisce("Terza condizione").Clic<&F::Button_Piu3Click>()},
    RigaCondizione<&F::ComboBox_Campo3, &F::ComboBox_Cond3, &F::ComboBox_Testo3, &F::Button_Tab3>(80),
    std::array<RigaFinestra<F>, 9>{
        // Shown in line 2's field place while line 2 is off.
        Ctrl<&F::Label_TuttiCampi>("T u t t i    i    c a m p i", 34, 60, 194, 14)
            .Condivide<&F::ComboBox_Campo2>()
            .Con([](TLabel& l) {
              l.Font.Color = clBlue;
              l.Cursor = crHandPoint;
            })
            .Clic<&F::Label_TuttiCampiClick>(),
        Ctrl<&F::Button_Memorizza>("M+", 560, 10, 44, 20)
            .Suggerisce("Memorizza i parametri di ricerca")
            .Clic<&F::Button_MemorizzaClick>(),
        Ctrl<&F::Button_Richiama>("MR", 608, 10, 44, 20)
            .Suggerisce("Carica i parametri di ricerca")
            .Clic<&F::Button_RichiamaClick>(),
        Ctrl<&F::RadioGroup_Attivi>(" Attivo ", 684, 4, 100, 58).Con([](TRadioGroup& g) {
          for (const char* v : {"si", "no", "tutti"}) g.Items.Add(v);
          // Three rows would not fit under the caption: "si" and "no" in one column, "tutti" beside them.
          g.Columns = 2;
          // The item index is stored as the Attivi value and compared with the Attivi constants,
          // so "si", "no", "tutti" must keep this order.
          g.ItemIndex = AttiviSi;
        }),
        Ctrl<&F::RadioGroup_Giacenza>(" Giacenza ", 790, 4, 104, 58).Con([](TRadioGroup& g) {
          g.Items.Add("qualsiasi");
          g.Items.Add("solo > 0");
          // As with the active group, the index is the stored value: 0 for any stock, 1 for stock
          // above zero.
          g.ItemIndex = GiacenzaQualsiasi;
        }),
        Ctrl<&F::CheckBox1>("Seleziona un solo elemento", 684, 66, 210, 17).Clic<&F::CheckBox1Click>(),
        Ctrl<&F::CheckBox_SoloLettere>("Ricerca solo lettere e numeri", 684, 86, 210, 17),
        Ctrl<&F::CheckBox_Originale>("Nella ricerca dei duplicati visualizza anche l'originale", 232, 84, 340, 17)
            .Nascosta(),
        // The command column's pages.
        Ctrl<&F::Panel_Comandi>().Allinea(alRight, kLarghezzaComandi).Con([](TPanel& p) { p.BevelOuter = bvNone; }),
    });

// The commands stand in their designed slots; DisponiComandi closes the gaps of the hidden ones.
// The commands that depend on the archive (groups, quick search, photos) stay hidden until its
// opening shows them.
constexpr auto kComandi = std::array<RigaFinestra<F>, 19>{
    Ctrl<&F::Panel_PagComandi>().Allinea(alClient).Con([](TPanel& p) { p.BevelOuter = bvNone; }),
    Comando<&F::Button_CercaArchivio, &F::Button_CercaArchivioClick>("Ricerca su archivio", 4)
        .Suggerisce("Cerca su tutto l'archivio (F12)"),
    Comando<&F::Button_CercaTabella, &F::Button_CercaTabellaClick>("Ricerca su tabella", 31),
    Comando<&F::Button_VisTutti, &F::Button_VisTuttiClick>("Vis. tutti", 58),
    Comando<&F::Button_Gruppi, &F::Button_GruppiClick>("Gruppi", 91).Nascosta(),
    Comando<&F::Button_DBase, &F::Button_DBaseClick>("D. Base", 118),
    Comando<&F::Button_Rapida, &F::Button_RapidaClick>("Rapida", 145).Nascosta(),
    Comando<&F::Button_Ok, &F::Button_OkClick>("Ok elemento attivo", 178).Con([](TButton& b) {
      b.Font.Style = fsBold;
    }),
    Comando<&F::Button_TuttiTab, &F::Button_TuttiTabClick>("Tutti tab.", 205),
    Comando<&F::Button_TuttoArchivio, &F::Button_TuttoArchivioClick>("Tutto l'archivio", 232),
    Comando<&F::Button_Seleziona, &F::Button_SelezionaClick>("Seleziona", 259),
    Comando<&F::Button_RicPrecedente, &F::Button_RicPrecedenteClick>("Vis. Ric. precedente", 292),
    Comando<&F::Button_RicSuccessiva, &F::Button_RicSuccessivaClick>("Vis. Ric. successiva", 319),
    Comando<&F::Button_Nuovo, &F::Button_NuovoClick>("Nuovo", 352),
    Comando<&F::Button_Grafico, &F::Button_GraficoClick>("Grafico", 379),
    Comando<&F::Button_Catalogo, &F::Button_CatalogoClick>("Catalogo", 406).Nascosta(),
    Comando<&F::Button_InserisciFoto, &F::Button_InserisciFotoClick>("Inserisci Foto", 433).Nascosta(),
    Comando<&F::Button_Parametri, &F::Button_ParametriClick>("Parametri", 466),
    Comando<&F::Button_Annulla, &F::Button_AnnullaClick>("Annulla", 493).Con([](TButton& b) { b.Cancel = true; }),
};

// This page shares the right-hand column with the commands and starts hidden; only one of the two
// is visible at a time.
constexpr auto kParametri = std::array<RigaFinestra<F>, 12>{
    Ctrl<&F::Panel_PagParametri>().Allinea(alClient).Nascosta().Con([](TPanel& p) { p.BevelOuter = bvNone; }),
    Casella<&F::CheckBox_VaiInizio>("Vai all'inizio dopo ogni ricerca", 6, true),
    Casella<&F::CheckBox_Ottimizza>("Ottimizza la larghezza delle colonne ad ogni ricerca", 28, true),
    Casella<&F::CheckBox_VisRisultati>("Visualizza Risultati", 50, true),
    Casella<&F::CheckBox_VisFoto>("Visualizza Foto", 72, false).Clic<&F::CheckBox_VisFotoClick>(),
    Casella<&F::CheckBox_VisColori>("Visualizza Colori", 94, false).Clic<&F::CheckBox_VisColoriClick>(),
    Casella<&F::CheckBox_Gruppi>("Attiva Ricerca per Gruppi", 116, false),
    Ctrl<&F::Button_OttimizzaColonne>("Ottimizza larghezza colonne", 8, 146, 200, 25)
        .Clic<&F::Button_OttimizzaColonneClick>(),
    Ctrl<&F::Button_ColonneDefault>("Larghezza colonne di default", 8, 174, 200, 25)
        .Clic<&F::Button_ColonneDefaultClick>(),
    Ctrl<&F::Button_AnalisiCampo>("Analisi dati campo", 8, 202, 200, 25).Clic<&F::Button_AnalisiCampoClick>(),
    Ctrl<&F::Button_CreaTabella>("Crea tabella ass. al campo", 8, 230, 200, 25).Clic<&F::Button_CreaTabellaClick>(),
    Ctrl<&F::Button_ParametriOk>("OK", 8, 266, 200, 25).Clic<&F::Button_ParametriOkClick>(),
};

constexpr auto kBasso = std::array<RigaFinestra<F>, 12>{
    Ctrl<&F::Panel_Basso>().Allinea(alBottom, 30).Con([](TPanel& p) { p.BevelOuter = bvNone; }),
    Ctrl<&F::Label_Ricercati>("Ricercati e visualizzati in tabella:", 8, 8, 190, 14),
    Ctrl<&F::Label_NumTrovati>(nullptr, 200, 8, 130, 14).Con([](TLabel& l) {
      l.Font.Color = clRed;
      l.Font.Style = fsBold;
    }),
    Ctrl<&F::Label_Selezionati>("Selezionati:", 340, 8, 70, 14),
    Ctrl<&F::Label_NumSelez>(nullptr, 412, 8, 70, 14).Con([](TLabel& l) {
      l.Font.Color = clBlue;
      l.Font.Style = fsBold;
    }),
    Ctrl<&F::Button_Trova>(" Trova ", 500, 3, 64, 24)
        .Suggerisce("Cerca una frase nella tabella")
        .Clic<&F::Button_TrovaClick>(),
    Ctrl<&F::Button_TrovaAncora>(">>", 566, 3, 32, 24)
        .Suggerisce("Continua la ricerca della frase")
        .Clic<&F::Button_TrovaAncoraClick>(),
    Ctrl<&F::Label_Tempo>(nullptr, 810, 8, 80, 14).Ancora(akRight | akTop).Con([](TLabel& l) {
      l.Alignment = taRightJustify;
    }),
    Ctrl<&F::StringGrid1>()
        .Allinea(alClient)
        .Suggerisce("Doppio clic per selezionare l'elemento")
        .Con([](TStringGrid& g) {
          // Only a starting size: PreparaFinestraRicerca sets rows and columns for the archive
          // being opened.
          g.ColCount = 2;
          g.RowCount = 2;
          g.FixedCols = 1;
          g.FixedRows = 1;
          g.DefaultRowHeight = 20;
          // StringGrid1DrawCell paints each cell whole, background included.
          g.DefaultDrawing = false;
          // goRangeSelect makes possible the block of rows that StringGrid1MouseUp toggles, and
          // goColSizing the widths that SalvaLarghezzeColonne keeps. Cell editing is not among the
          // options, so typed characters reach StringGrid1KeyPress.
          g.Options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect | goColSizing |
                      goThumbTracking;
          g.TabStop = true;
        })
        .Al<&TStringGrid::OnDrawCell, &F::StringGrid1DrawCell>()
        .Al<&TStringGrid::OnDblClick, &F::StringGrid1DblClick>()
        .Al<&TStringGrid::OnKeyDown, &F::StringGrid1KeyDown>()
        .Al<&TStringGrid::OnKeyPress, &F::StringGrid1KeyPress>()
        .Al<&TStringGrid::OnMouseDown, &F::StringGrid1MouseDown>()
        .Al<&TStringGrid::OnMouseUp, &F::StringGrid1MouseUp>(),
    // Six handlers fill a row: the click goes in a row of its own.
    Ctrl<&F::StringGrid1>().Clic<&F::StringGrid1Click>(),
    Ctrl<&F::Panel_Foto>(nullptr, 0, 0, 220, 220).Nascosta().Con([](TPanel& p) { p.BevelOuter = bvNone; }),
    Ctrl<&F::FrameVsFt>().Allinea(alClient),
};

constexpr auto kControlli = UnisciRighe<F>(kCondizioni, kComandi, kParametri, kBasso);

}  // namespace qoRicer

TFormRicer::TFormRicer() : TForm("TFormRicer") {
  HelpContext = 26;
  HelpFile = "finestraricerca.html";
  // The conditions panel keeps the height it was last given.
  Panel_Condizioni.Height = StatoRicerca.AltezzaPannello;
  DisponiFinestra(*this, qoRicer::kFinestra, qoRicer::kControlli);
  Righe = {RigaCondizioneRicerca{nullptr, &ComboBox_Campo1, &ComboBox_Cond1, &ComboBox_Testo1, &Button_Tab1},
           RigaCondizioneRicerca{&Button_Piu2, &ComboBox_Campo2, &ComboBox_Cond2, &ComboBox_Testo2, &Button_Tab2},
           RigaCondizioneRicerca{&Button_Piu3, &ComboBox_Campo3, &ComboBox_Cond3, &ComboBox_Testo3, &Button_Tab3}};
  // The photo frame has its own box for the same choice; this carries a change made there to the
  // window's box, and CheckBox_VisFotoClick carries it the other way.
  FrameVsFt.OnVisFoto = [this](TObject*) { CheckBox_VisFoto.Checked = FrameVsFt.CheckBox_VisFoto.Checked; };
  OnShow = Evento(this, &TFormRicer::FormShow);
  OnClose = Evento(this, &TFormRicer::FormClose);

  Menu = &MainMenu1;
  // Menu.
  auto voce = [this](TMenuItem* padre, const std::string& caption, void (TFormRicer::*m)(TObject*), TShortCut sc = 0) {
    // A null method gives an item with no handler. The returned pointer is kept so that later code
    // can hide, disable or tick the item; the menu holds the item itself.
    TMenuItem* it = padre->Add(caption, m ? TNotifyEvent(Evento(this, m)) : TNotifyEvent());
    it->ShortCut = sc;
    return it;
  };
  MenuRicerca = MainMenu1.Items.Add("&Ricerca");
  // Menu items use the same handlers as the buttons, so a handler cannot assume its Sender is a
  // button, and a shortcut can reach it while the button is hidden.
  MenuCercaArchivio = voce(MenuRicerca, "Cerca su tutto l'archivio", &TFormRicer::Button_CercaArchivioClick, VK_F12);
  MenuCercaTabella = voce(MenuRicerca, "Cerca sugli elementi in tabella", &TFormRicer::Button_CercaTabellaClick, VK_F9);
  MenuVisTutto = voce(MenuRicerca, "Vis. tutto l'archivio", &TFormRicer::Button_VisTuttiClick);
  MenuGruppi = voce(MenuRicerca, "Ricerca per Gruppi", &TFormRicer::Button_GruppiClick, VK_F5);
  MenuRicerca->AddSeparator();
  MenuRicPrecedente = voce(MenuRicerca, "Vis. Ric. precedente", &TFormRicer::Button_RicPrecedenteClick, VK_F6);
  MenuRicSuccessiva = voce(MenuRicerca, "Vis. Ric. successiva", &TFormRicer::Button_RicSuccessivaClick, VK_F7);
  MenuScelta = MainMenu1.Items.Add("&Scelta");
  MenuScegliSelezionati = voce(MenuScelta, "Scegli gli elementi selezionati", &TFormRicer::Button_OkClick, VK_F2);
  MenuScegliTabella = voce(MenuScelta, "Scegli tutti gli elementi in tabella", &TFormRicer::Button_TuttiTabClick, VK_F3);
  MenuScegliArchivio = voce(MenuScelta, "Scegli tutto l'archivio", &TFormRicer::Button_TuttoArchivioClick, VK_F4);
  MenuScelta->AddSeparator();
  MenuSeleziona = voce(MenuScelta, "Seleziona / deseleziona", &TFormRicer::Button_SelezionaClick);
  MenuUnoSolo = voce(MenuScelta, "Seleziona uno solo", &TFormRicer::MenuUnoSoloClick, VK_F8);
  MenuNuovo = voce(MenuScelta, "Inserisci nuovo elemento", &TFormRicer::Button_NuovoClick);
  MenuCampo = MainMenu1.Items.Add("&Campo");
  MenuTabella = voce(MenuCampo, "Tabella associata al campo", &TFormRicer::Button_TabClick);
  MenuCreaTabella = voce(MenuCampo, "Crea tabella ass. al campo", &TFormRicer::Button_CreaTabellaClick);
  MenuAnalisi = voce(MenuCampo, "Analisi dati campo", &TFormRicer::Button_AnalisiCampoClick);
  MenuCampo->AddSeparator();
  MenuOttimizza = voce(MenuCampo, "Ottimizza larghezza colonne", &TFormRicer::Button_OttimizzaColonneClick);
  MenuLarghDefault = voce(MenuCampo, "Larghezza colonne di default", &TFormRicer::Button_ColonneDefaultClick);
  MenuCampo->AddSeparator();
  MenuVisFoto = voce(MenuCampo, "Visualizza Foto", &TFormRicer::MenuVisFotoClick);
  MenuHelp = MainMenu1.Items.Add("&Help");
  MenuHelpVisualizza = voce(MenuHelp, "Visualizza", &TFormRicer::MenuHelpVisualizzaClick, VK_F1);

  Realign();

  // The engine reaches the grid and the lines through its hooks.
  RiempiGrigliaRicerca = [](bool conFiltri) {
    if (qoRicer::FormRicer) qoRicer::FormRicer->RiempiGriglia(conFiltri);
  };
  // With true it marks the found rows and turns the marks into ValidoSel flags; with false it
  // clears marks, flags and PElemtr together, so the grid and the list do not disagree.
  ConfermaRigheTrovate = [](bool segna) {
    if (!qoRicer::FormRicer || !qoRicer::Arch()) return;
    TFormRicer& f = *qoRicer::FormRicer;
    if (segna) {
      // NumTrovati can exceed the rows of the grid when results are only counted, so the loop
      // stops at the grid's end as well.
      for (int r = 1; r <= qoRicer::S().NumTrovati && r < f.StringGrid1.RowCount; ++r) f.StringGrid1.Cells(1, r) = qoRicer::kMarca;
      f.ConfermaSelezioneGriglia();
    } else {
      for (int r = 1; r < f.StringGrid1.RowCount; ++r) f.StringGrid1.Cells(1, r) = "";
      ImpostaValidoSel(qoRicer::Arch()->PE, false);
      qoRicer::Arch()->PElemtr = nullptr;
    }
    f.AggiornaEtichetteRicerca();
  };
  AggiornaLineeRicerca = [] {
    if (qoRicer::FormRicer) qoRicer::FormRicer->MostraCondizioni();
  };
}

// The engine's hooks are let go by LiberaFinestraRicerca, not here: a window still alive when the
// process ends (the display gone) is destroyed with the statics, after hooks of other units may
// have been; the hooks themselves look for the window before they use it.
TFormRicer::~TFormRicer() = default;

// ---------------------------------------------------------------------------------------------
// Condition lines

int TFormRicer::PosizioneCampo1() const { return ComboBox_Campo1.ItemIndex; }

void TFormRicer::LeggiCondizioni() {
  CondizioniRicerca& c = RicercaCond.Condizioni;
  for (size_t i = 0; i < 3; ++i) {
    const RigaCondizioneRicerca& r = Righe[i];
    // The field is kept by its caption and not by its position, so a stored search can be matched
    // against another field list. An empty caption means no field chosen, which Cerca refuses on a
    // line in use.
    c.Linee[i].Campo = r.Campo->ItemIndex >= 0 ? r.Campo->Items[r.Campo->ItemIndex] : "";
    // A combo with nothing chosen has index -1, which is stored as condition 0.
    c.Linee[i].Condizione = std::max(0, static_cast<int>(r.Condizione->ItemIndex));
    c.Linee[i].Testo = r.Testo->Text;
  }
  c.SoloLettereNumeri = CheckBox_SoloLettere.Checked;
  c.VisualizzaOriginale = CheckBox_Originale.Checked;
  c.SelezionaUno = CheckBox1.Checked;
  // With no button chosen nothing is filtered out by the active state.
  c.Attivi = RadioGroup_Attivi.ItemIndex >= 0 ? static_cast<int>(RadioGroup_Attivi.ItemIndex) : AttiviTutti;
  c.Giacenza = RadioGroup_Giacenza.ItemIndex >= 0 ? static_cast<int>(RadioGroup_Giacenza.ItemIndex) : GiacenzaQualsiasi;
  RicercaCond.Archivio = qoRicer::Arch();
}

// The reverse of LeggiCondizioni, also called by the engine through AggiornaLineeRicerca after it
// has changed the stored conditions.
void TFormRicer::MostraCondizioni() {
  const CondizioniRicerca& c = RicercaCond.Condizioni;
  for (size_t i = 0; i < 3; ++i) {
    const RigaCondizioneRicerca& r = Righe[i];
    // A caption unknown to this archive gives -1, which leaves the combo with no choice, and Cerca
    // then asks the user for the field.
    r.Campo->ItemIndex = r.Campo->Items.IndexOf(c.Linee[i].Campo);
    r.Condizione->ItemIndex = std::clamp(c.Linee[i].Condizione, 0, NumCondizioniRicerca - 1);
    r.Testo->Text = c.Linee[i].Testo;
  }
  CheckBox_SoloLettere.Checked = c.SoloLettereNumeri;
  CheckBox_Originale.Checked = c.VisualizzaOriginale;
  CheckBox1.Checked = c.SelezionaUno;
  // A damaged parameters file may hold any number: the groups keep to their items.
  RadioGroup_Attivi.ItemIndex = std::clamp(c.Attivi, 0, 2);
  RadioGroup_Giacenza.ItemIndex = std::clamp(c.Giacenza, 0, 1);
  // Comes last because visibility, colours and the searched column are worked out from the values
  // just set.
  AggiornaRigheCondizione();
}

// Both indexes are brought into range: a position of -1 becomes 0 (all fields), and 12 in a list
// of 10 entries becomes 9. The inner max keeps the upper limit from falling below the lower one
// when the list is empty, as std::clamp requires.
void TFormRicer::ImpostaPrimaRiga(int posizione, int condizione, const std::string& testo) {
  ComboBox_Campo1.ItemIndex = std::clamp(posizione, 0, std::max(0, ComboBox_Campo1.Items.Count() - 1));
  ComboBox_Cond1.ItemIndex = std::clamp(condizione, 0, NumCondizioniRicerca - 1);
  ComboBox_Testo1.Text = testo;
  AggiornaRigheCondizione();
}

// Works out from the combos and the two open-line flags what the condition panel shows, and sets
// CampoRicerca and ColonnaRicerca for the rest of the window. Any code that changes a line must
// call it afterwards, or the field commands and the tinted column stay on the old field.
void TFormRicer::AggiornaRigheCondizione() {
  CondizioniRicerca& c = RicercaCond.Condizioni;
  RecArchivio* a = qoRicer::Arch();
  bool negata = false;
  for (size_t i = 0; i < 3; ++i) {
    const RigaCondizioneRicerca& r = Righe[i];
    const bool attiva = i == 0 || (i == 1 && c.SecondaCondizioneOk) || (i == 2 && c.SecondaCondizioneOk && c.TerzaCondizioneOk);
    const int pos = r.Campo->ItemIndex;
    const int campo = qoRicer::CampoPosizione(a, pos);
    // CampoPosizione gives 0 for a null archive, so the first test also protects the access
    // through the pointer.
    r.Tabella->Enabled = campo > 0 && a->DatiCampi[campo].EsisteTabOk;
    r.Condizione->Enabled = pos >= 0;
    // All fields are searched by their whole record text: only "contains" makes sense there.
    if (pos == 0 && r.Condizione->ItemIndex != CondNonContengono && r.Condizione->ItemIndex != CondContengono)
      r.Condizione->ItemIndex = CondContengono;
    // A search for duplicates compares the elements' own values, so the line has no text to enter
    // and its value box and table button are hidden.
    const bool duplicati = r.Condizione->ItemIndex == CondDuplicati || r.Condizione->ItemIndex == CondNonDuplicati;
    r.Campo->Visible = attiva;
    r.Condizione->Visible = attiva;
    r.Testo->Visible = attiva && !duplicati;
    r.Tabella->Visible = attiva && !duplicati;
    if (i == 0) Label_Valore.Visible = !duplicati;
    if (attiva && CondizioneNegata(r.Condizione->ItemIndex)) negata = true;
  }
  if (!c.SecondaCondizioneOk) c.TerzaCondizioneOk = false;
  Button_Piu2.Caption = c.SecondaCondizioneOk ? "-" : "+";
  Button_Piu3.Visible = c.SecondaCondizioneOk;
  Button_Piu3.Caption = c.TerzaCondizioneOk ? "-" : "+";
  // The stored height is for three lines; with fewer the panel takes 107/130 of it. A stored 130
  // gives 107 and a stored 160 gives 132.
  const int altezza = c.TerzaCondizioneOk ? qoRicer::S().AltezzaPannello
                                          : static_cast<int>(Round(qoRicer::S().AltezzaPannello * 107.0 / 130.0));
  // The window is laid out again only when the height changes, as this method runs at every change
  // of a combo.
  if (Panel_Condizioni.Height != altezza) {
    Panel_Condizioni.Height = altezza;
    Realign();
  }
  Label_TuttiCampi.Visible = ComboBox_Cond1.Enabled && !c.SecondaCondizioneOk;
  const bool menuCampo = ComboBox_Testo1.Visible && !c.SecondaCondizioneOk && Label_TuttiCampi.Visible;
  MenuTabella->Visible = menuCampo;
  MenuCreaTabella->Visible = menuCampo;
  MenuAnalisi->Visible = menuCampo;
  // The headings turn red as a warning that at least one open line has a negated condition.
  const TColor colore = negata ? clRed : clNavy;
  for (TLabel* l : {&Label_Campo, &Label_Condizione, &Label_Valore}) l->Font.Color = colore;
  // The duplicates' option matters only while a line looks for duplicates.
  bool dup = false;
  for (const auto& r : Righe)
    if (r.Condizione->Visible && (r.Condizione->ItemIndex == CondDuplicati || r.Condizione->ItemIndex == CondNonDuplicati))
      dup = true;
  CheckBox_Originale.Visible = dup;
  const int pos = PosizioneCampo1();
  // Position 3 gives column 4. With all fields chosen CampoRicerca is 0 and the column is 1, the
  // mark column, which ColoreSfondoCella takes as "no column to tint".
  qoRicer::S().CampoRicerca = qoRicer::CampoPosizione(a, pos);
  qoRicer::S().ColonnaRicerca = pos > 0 ? pos + 1 : 1;
  // The tint of the searched column may have moved.
  StringGrid1.Repaint();
}

// Changes made while an opening is still filling the combos are ignored; MostraRicerca sets the
// flag and brings the lines up to date once.
void TFormRicer::RigaCondizioneChange(TObject*) {
  if (qoRicer::S().FinestraAttivaOk) AggiornaRigheCondizione();
}

void TFormRicer::Button_Piu2Click(TObject*) {
  if (!qoRicer::S().FinestraAttivaOk) return;
  CondizioniRicerca& c = RicercaCond.Condizioni;
  c.SecondaCondizioneOk = !c.SecondaCondizioneOk;
  if (!c.SecondaCondizioneOk) c.TerzaCondizioneOk = false;
  AggiornaRigheCondizione();
}

void TFormRicer::Button_Piu3Click(TObject*) {
  CondizioniRicerca& c = RicercaCond.Condizioni;
  if (!qoRicer::S().FinestraAttivaOk || !c.SecondaCondizioneOk) return;
  c.TerzaCondizioneOk = !c.TerzaCondizioneOk;
  AggiornaRigheCondizione();
}

// The label stands for "all fields", which is entry 0 of the list.
void TFormRicer::Label_TuttiCampiClick(TObject*) {
  ComboBox_Campo1.ItemIndex = 0;
  AggiornaRigheCondizione();
}

void TFormRicer::ComboBox_TestoKeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key != VK_RETURN) return;
  // A zeroed key counts as handled, so Enter starts the search and is not processed further.
  Key = 0;
  Button_CercaArchivioClick(this);
}

// The code table of a line's field, on the line's text; the code chosen becomes the text.
void TFormRicer::Button_TabClick(TObject* Sender) {
  RecArchivio* a = qoRicer::Arch();
  if (!a) return;
  // The menu item works on the first line.
  const bool daMenu = std::none_of(Righe.begin(), Righe.end(), [Sender](const RigaCondizioneRicerca& r) {
    return r.Tabella == Sender;
  });
  for (const RigaCondizioneRicerca& r : Righe) {
    if (daMenu ? &r != &Righe[0] : r.Tabella != Sender) continue;
    const std::string didascalia = r.Campo->ItemIndex >= 0 ? r.Campo->Items[r.Campo->ItemIndex] : "";
    // The field is found through its caption, so the menu item and the three buttons follow the
    // same path.
    const int campo = CampoDaDidascalia(a, didascalia);
    if (campo < 1 || campo > a->Arita) return;
    const INF_CAMPI& def = a->DatiCampi[static_cast<size_t>(campo)];
    std::string valore;
    ApriTabella(def.NomeCampo, TogliSpazi(def.NFTAB) + ".tab", r.Testo->Text, ControllaCampoCodScad(a, campo), true,
                true, TrovaTipoCategoria(a, campo), valore);
    // When the table is closed without confirming, the text of the line stays as it was.
    if (StatoTabella.TabellaConfermata) r.Testo->Text = valore;
    return;
  }
}

// The lines and choices kept under a name, in the program folder, by the archive's kind.
void TFormRicer::Button_MemorizzaClick(TObject*) {
  RecArchivio* a = qoRicer::Arch();
  if (!a) return;
  std::string file;
  ScegliConfigurazione("Memorizza parametri di ricerca", "", CartelleProgramma.CartellaProgramma,
                       EstensioneParametriRicerca(a), "", "", true, false, file);
  // An empty name means that no configuration was chosen, so nothing is written.
  if (file.empty()) return;
  // The stored conditions may be older than the window, so they are refreshed before being
  // written.
  LeggiCondizioni();
  SalvaParametriRicerca(file);
}

void TFormRicer::Button_RichiamaClick(TObject*) {
  RecArchivio* a = qoRicer::Arch();
  if (!a) return;
  std::string file;
  ScegliConfigurazione("Richiama parametri di ricerca", "", CartelleProgramma.CartellaProgramma,
                       EstensioneParametriRicerca(a), "", "", false, false, file);
  if (file.empty()) return;
  // Brings the stored conditions level with the window first, so a value the loading leaves
  // untouched comes back as it stood on screen.
  LeggiCondizioni();
  CaricaParametriRicerca(file);  // shows the lines back through the engine's hook
}

// ---------------------------------------------------------------------------------------------
// Opening

void TFormRicer::PreparaFinestraRicerca(bool completa) {
  // Needs the archive set by InizioUso. A partial opening (completa false) leaves out the old
  // choices, the remembered texts, the active group and the first fill, so its callers clear
  // ValidoSel and fill the grid themselves.
  RecArchivio* a = qoRicer::Arch();
  const bool inversa = a->DAT.RicercaInversaOk;
  // 1. The total.
  const int n = ContaElementi(a->PE);
  qoRicer::S().NumTotale = n;
  qoRicer::S().TestoTotale = " / " + FormattaIntero(n);
  // 2. The initial grid: the whole archive, or its first (last) elements.
  const int quanti = a->DAT.NumElemRicerca;
  int righe;
  if (n < quanti) {
    ImpostaValidoGrd(a->PE, true);
    // Keeps at least 100 numbered rows below the header: 40 elements give 101 rows, 150 give 151.
    righe = std::max(101, n + 1);
  } else {
    // In reverse order the end of the list comes first on screen, so its last elements are the
    // ones to flag.
    if (inversa)
      ImpostaUltimiValidoGrd(a->PE, quanti);
    else
      ImpostaPrimiValidoGrd(a->PE, quanti);
    righe = quanti + 1;
  }
  // Leaves at least one row below the fixed header, even with no elements to list.
  StringGrid1.RowCount = std::max(2, righe);
  CheckBox_VisRisultati.Checked = true;
  // 3.
  if (completa) ImpostaValidoSel(a->PE, false);
  // 4. Columns and headers.
  const int attivi = std::clamp(a->AritaAtt2_0Ana1Ric[1], 0, MaxCampiArchivio);
  StringGrid1.ColCount = 2 + attivi;
  qoRicer::S().ColoreRighe = TrovaColoreArchivio(a->TipoArc7, false);
  StringGrid1.Cells(0, 0) = "N.";
  StringGrid1.Cells(1, 0) = "Selez.";
  for (int p = 1; p <= attivi; ++p) StringGrid1.Cells(p + 1, 0) = a->DatiCampi[qoRicer::CampoPosizione(a, p)].NomeCampo;
  for (int r = 1; r < StringGrid1.RowCount; ++r) StringGrid1.Cells(0, r) = std::to_string(r);
  // The row pointers belong to the previous fill, perhaps of another archive. With the vector
  // empty ColoreRigaRicerca falls back to the base colour until RiempiGriglia runs.
  righe_.clear();
  // 5. The field lists and the widths.
  const std::vector<std::string> campi = ElencoCampiRicerca(a);
  for (const auto& r : Righe) {
    // The chosen index survives the rebuilding of the list. If the new list is shorter it falls
    // back to the last entry: 12 with 10 entries gives 9.
    const int prima = r.Campo->ItemIndex;
    r.Campo->Items.Clear();
    for (const auto& c : campi) r.Campo->Items.Add(c);
    r.Campo->ItemIndex = std::min(prima, r.Campo->Items.Count() - 1);
  }
  // Must follow the setting of ColCount, since it gives a width to each existing column.
  ApplicaLarghezzeColonne();
  // 6. Lines 2 and 3 off and reset.
  CondizioniRicerca& c = RicercaCond.Condizioni;
  c.SecondaCondizioneOk = false;
  c.TerzaCondizioneOk = false;
  for (size_t i = 1; i < 3; ++i) {
    Righe[i].Campo->ItemIndex = 0;
    Righe[i].Condizione->ItemIndex = CondContengono;
    Righe[i].Testo->Text = "";
  }
  // 7. What only the full opening prepares.
  if (completa) {
    RiempiTestiRicordati(a);
    for (const auto& r : Righe) {
      r.Testo->Items.Clear();
      for (const auto& t : RicercaCond.TestiRicordati) r.Testo->Items.Add(t);
    }
    // The chart and the bill of materials make sense for items only, and only while production is
    // enabled in the settings.
    const bool produzione = a->TipoArc7 == AArticoli78 && !ParametriSys.ProduzioneDisattivaOk;
    Button_Grafico.Visible = produzione;
    Button_DBase.Visible = produzione;
    RadioGroup_Attivi.Visible = AttiviVisibile(a);
    RadioGroup_Attivi.Caption = DidascaliaAttivi(a);
    RadioGroup_Attivi.Hint = SuggerimentoAttivi(a);
    RadioGroup_Attivi.ItemIndex = std::clamp(a->DAT.TpRicAttivo, 0, 2);
    // The first fill applies the active and stock filters, so the choices just set must already be
    // in the stored conditions.
    LeggiCondizioni();
    RiempiGriglia(true);
  }
  // 8. The next history step.
  InizioStoricoRicerca();
}

// Sets the captions and also two permissions: the stock filter and the insertion of a new element.
// Must come after InizioUso, because it reads the archive's kind.
void TFormRicer::ImpostaTitoliRicerca(const std::string& titolo, bool giacenza, bool consentiNuovo) {
  RecArchivio* a = qoRicer::Arch();
  RadioGroup_Giacenza.Visible = GiacenzaVisibile(a);
  // "solo > 0" is preselected only when the caller asks for the stock filter and the user left it
  // on the last time.
  RadioGroup_Giacenza.ItemIndex =
      giacenza && UltInsRighe.RicercaQtaPositivaOk ? GiacenzaPositiva : GiacenzaQualsiasi;
  Caption = titolo;
  Label_Titolo.Caption = "Seleziona " + titolo;
  GroupBox_Seleziona.Caption = " " + titolo + " ";
  const std::string sing = TrovaNomeTipoSing(a->TipoArc7);
  CheckBox1.Caption = "Seleziona un solo " + sing;
  MenuUnoSolo->Caption = CheckBox1.Caption;
  // More than appearance: Button_NuovoClick checks this visibility before it accepts the command.
  Button_Nuovo.Visible = consentiNuovo;
  MenuNuovo->Visible = consentiNuovo;
  Button_Nuovo.Hint = "Inserisci un nuovo " + sing;
  // Italian needs an article that fits the noun: "l'" for items, the neutral "l'elemento" for
  // personnel, "il " for the other kinds.
  const std::string det = a->TipoArc7 == AArticoli78    ? "l'" + sing
                          : a->TipoArc7 == APersonale78 ? std::string("l'elemento")
                                                        : "il " + sing;
  StringGrid1.Hint = "Doppio clic per selezionare " + det;
}

// Settles which commands this archive offers. It ends by updating the labels, which also closes
// the gaps left by hidden buttons.
void TFormRicer::PreparaComandiRicerca() {
  RecArchivio* a = qoRicer::Arch();
  // The groups show where the archive has a groups field and a groups file.
  const bool gruppi = a->DAT.iNcCatRic > 0 && a->DAT.iNcCatRic <= a->Arita && ControllaGruppiCategorie &&
                      ControllaGruppiCategorie(a);
  Button_Gruppi.Visible = gruppi;
  CheckBox_Gruppi.Visible = gruppi;
  MenuGruppi->Visible = gruppi;
  CheckBox_Gruppi.Checked = a->DAT.VisCatgRicOk;
  bool storia = false;
  // One element with a non-zero NumPrecRic is enough to offer the previous search, so the walk
  // stops at the first.
  for (const ELEM* e = a->PE; e && !storia; e = e->Psucc) storia = e->NumPrecRic != 0;
  // A new opening has nothing ahead of it in the history; going back is what makes a next search
  // possible.
  RicercaCond.SuccessivaAbilitataOk = false;
  RicercaCond.PrecedenteAbilitataOk = storia;
  const bool foto = a->DAT.GestFotoOk;
  Button_Catalogo.Visible = foto;
  MenuVisFoto->Visible = foto;
  CheckBox_VisFoto.Visible = foto;
  Button_InserisciFoto.Visible = foto && qoRicer::S().ConsentiFotoOk && CheckBox_VisFoto.Checked;
  AggiornaEtichetteRicerca();
}

// Runs at each ShowModal, after the entry routine has prepared the archive, and takes the photo,
// colour, quick search and letters-only options from the archive's settings.
void TFormRicer::FormShow(TObject*) {
  RecArchivio* a = qoRicer::Arch();
  ApplicaColoriFinestra(*this, nullptr, nullptr);
  ImpostaAspettoGriglia(StringGrid1);
  StringGrid1.FixedColor = ColoriFinestre.ColoreFisso;
  if (a) {
    // The photo box starts checked only where the archive handles photos at all.
    CheckBox_VisFoto.Checked = a->DAT.VisFotoRicOk && a->DAT.GestFotoOk;
    CheckBox_VisColori.Checked = a->DAT.VisColrRicOk;
    Button_Rapida.Visible = a->DAT.GestRicercaRapidaOk;
    CheckBox_SoloLettere.Checked = a->DAT.RicSoloLettNumAttOk;
  }
  // The window may have been closed on the parameters page; this brings back the commands page and
  // its width.
  Button_ParametriOkClick(this);
  DisponiComandi();
  if (StringGrid1.CanFocus()) StringGrid1.SetFocus();
}

// Stores the conditions and the options of this use. The archive is still the one being searched,
// since a new one is set only by the next InizioUso.
void TFormRicer::FormClose(TObject*, TCloseAction&) {
  RecArchivio* a = qoRicer::Arch();
  if (!a) return;
  LeggiCondizioni();
  SalvaTestiOpzioniRicerca(CheckBox_VisFoto.Checked, CheckBox_Gruppi.Checked, CheckBox_VisColori.Checked);
  a->DAT.RicSoloLettNumAttOk = CheckBox_SoloLettere.Checked;
  // Must stay after the saving call above, which would otherwise store the photo option as off.
  CheckBox_VisFoto.Checked = false;
}

// ---------------------------------------------------------------------------------------------
// The grid

void TFormRicer::RiempiGriglia(bool conFiltri) {
  // Rebuilds righe_ and the grid from the ValidoGrd flags, so that row r shows righe_[r - 1]. The
  // engine calls it through RiempiGrigliaRicerca after changing the flags.
  RecArchivio* a = qoRicer::Arch();
  if (!a) return;
  qoRicer::ImpostaCursore(crHourGlass);
  // Comes before the rows are gathered, since the rows are chosen by ValidoGrd.
  if (conFiltri) FiltraAttiviGiacenza(a->PE);
  righe_.clear();
  // Elements already gathered save a walk over the whole list. ValidoGrd is tested again because
  // the filter may have changed it since.
  if (RicercaCond.TrovatiOk && RicercaCond.Archivio == a) {
    // A search's own fill: its walk already gathered the found elements.
    for (ELEM* e : RicercaCond.Trovati)
      if (e->ValidoGrd) righe_.push_back(e);
  } else {
    for (ELEM* e = a->PE; e; e = e->Psucc)
      if (e->ValidoGrd) righe_.push_back(e);
  }
  // Row 1 becomes the last listed element. ElementoRigaRicerca and ConfermaSelezioneGriglia mirror
  // the row number in the same way; the three must agree or the wrong element is chosen.
  if (a->DAT.RicercaInversaOk) std::reverse(righe_.begin(), righe_.end());
  const int k = static_cast<int>(righe_.size());
  const int colonne = StringGrid1.ColCount;
  auto intestazioni = [&] {
    StringGrid1.Cells(0, 0) = "N.";
    StringGrid1.Cells(1, 0) = "Selez.";
    for (int c = 2; c < colonne; ++c) StringGrid1.Cells(c, 0) = a->DatiCampi[qoRicer::CampoColonna(a, c)].NomeCampo;
    for (int r = 1; r < StringGrid1.RowCount; ++r) StringGrid1.Cells(0, r) = std::to_string(r);
  };
  auto svuota = [&] {
    // Writes only where there is text, as most cells of a large grid may already be empty.
    for (int r = 1; r < StringGrid1.RowCount; ++r)
      for (int c = 1; c < colonne; ++c)
        if (!qoRicer::Cella(StringGrid1, c, r).empty()) StringGrid1.Cells(c, r) = "";
  };
  if (CheckBox_VisRisultati.Checked) {
    // The grid grows but does not shrink here: a smaller result leaves blank numbered rows below
    // it, and so the rest of the code checks rows against NumTrovati.
    if (StringGrid1.RowCount < k + 1) {
      StringGrid1.RowCount = k + 1;
      intestazioni();
    }
    svuota();
    if (!CheckBox_VaiInizio.Checked) StringGrid1.Row = StringGrid1.RowCount - 1;
    qoRicer::S().NumTrovati = k;
    // The field of each column is looked up once here and not again for each row.
    std::vector<int> campi(static_cast<size_t>(colonne), 0);
    for (int c = 2; c < colonne; ++c) campi[static_cast<size_t>(c)] = qoRicer::CampoColonna(a, c);
    std::string v;
    for (int r = 1; r <= k; ++r) {
      const ELEM* e = righe_[static_cast<size_t>(r - 1)];
      // Elements chosen before this fill keep their mark in their new row.
      if (e->ValidoSel) StringGrid1.Cells(1, r) = qoRicer::kMarca;
      for (int c = 2; c < colonne; ++c) {
        // The same string is reused for all cells, which spares an allocation for each.
        EstraiCampoRecordTrim(a, e->STR_ELEM.s, campi[static_cast<size_t>(c)], v);
        if (!v.empty()) StringGrid1.Cells(c, r) = v;
      }
    }
  } else {
    // The results are counted, not shown.
    StringGrid1.RowCount = 31;
    // Only 30 blank numbered rows remain, so a row number no longer says anything about the
    // elements; the count goes into NumTrovati.
    intestazioni();
    svuota();
    qoRicer::S().NumTrovati = k;
  }
  if (StringGrid1.RowCount > 1) StringGrid1.Row = 1;
  if (CheckBox_VaiInizio.Checked) StringGrid1.Col = StringGrid1.FixedCols;
  StringGrid1.Repaint();
  // Must follow the filling, since the widths are measured on the texts.
  if (CheckBox_Ottimizza.Checked) OttimizzaLarghezzeColonne();
  AggiornaEtichetteRicerca();
  MostraFotoRicerca();
  qoRicer::ImpostaCursore(crDefault);
}

// Shows the active row's photo, or hides the panel when photos or results are switched off or the
// element has none.
void TFormRicer::MostraFotoRicerca() {
  RecArchivio* a = qoRicer::Arch();
  const bool foto = a && a->DAT.GestFotoOk && CheckBox_VisFoto.Checked && CheckBox_VisRisultati.Checked;
  Button_InserisciFoto.Visible = a && a->DAT.GestFotoOk && qoRicer::S().ConsentiFotoOk && CheckBox_VisFoto.Checked;
  if (!foto) {
    Panel_Foto.Visible = false;
    return;
  }
  // Keeps the archive's element pointer as it was: showing a photo chooses nothing.
  ELEM* prima = a->PElemtr;
  // The lookup moves PElemtr as a side effect, which is why the pointer is put back on the next
  // line.
  ELEM* e = ElementoRigaRicerca(StringGrid1.Row);
  a->PElemtr = prima;
  // Over the results near the right edge, but never over the command column: a picture there
  // would hide the buttons.
  int sinistra = ClientWidth() - 60 - Panel_Foto.Width;
  // With a client width of 900 and a photo of 220 the first guess is 620; the command column
  // starts at 710, so 710 - 220 - 24 = 466 wins.
  if (Panel_Comandi.Visible) sinistra = std::min(sinistra, Panel_Comandi.Left - Panel_Foto.Width - 24);
  // Centres the photo vertically; in a window too narrow for it the photo starts at the left edge.
  Panel_Foto.SetBounds(std::max(0, sinistra), (ClientHeight() - Panel_Foto.Height) / 2, Panel_Foto.Width,
                       Panel_Foto.Height);
  FrameVsFt.CheckBox_VisFoto.Checked = true;
  FrameVsFt.LeggiFoto(a, e, true);
  Panel_Foto.Visible = FrameVsFt.FotoVisibile();
  if (Panel_Foto.Visible) Panel_Foto.BringToFront();
}

void TFormRicer::CheckBox_VisFotoClick(TObject*) {
  FrameVsFt.CheckBox_VisFoto.Checked = CheckBox_VisFoto.Checked;
  MostraFotoRicerca();
  // The "Inserisci Foto" button may have appeared or gone, so the commands are stacked again.
  DisponiComandi();
}

void TFormRicer::StringGrid1Click(TObject*) { MostraFotoRicerca(); }

// Counts the marks in the grid and not the ValidoSel flags: until ConfermaSelezioneGriglia runs,
// column 1 is where the user's choice lives.
int TFormRicer::ContaRigheSelezionate() const {
  int s = 0;
  for (int r = 1; r < StringGrid1.RowCount; ++r)
    if (!qoRicer::Blank(StringGrid1.Cells(1, r))) ++s;
  return s;
}

// Brings counts, captions, command visibility and menu state into line with the search state. Call
// it after any change to the marks, to NumTrovati or to the history flags.
void TFormRicer::AggiornaEtichetteRicerca() {
  const RecStatoRicerca& st = qoRicer::S();
  const int s = ContaRigheSelezionate();
  const std::string trovati = FormattaIntero(st.NumTrovati);
  const std::string selez = FormattaIntero(s);
  // With 25 found out of 300 the label reads "25 / 300"; with none found only the total is left.
  Label_NumTrovati.Caption = (st.NumTrovati > 0 ? trovati : std::string()) + st.TestoTotale;
  Label_NumSelez.Caption = s > 0 ? selez : "";
  Label_Selezionati.Visible = s > 0;
  Label_Ricercati.Visible = st.NumTrovati > 0;
  // Pointless when the whole archive is already listed.
  Button_VisTutti.Visible = st.NumTrovati != st.NumTotale;
  Button_TuttiTab.Visible = st.NumTrovati > 1 && st.ConsentiTuttiOk;
  Button_TuttoArchivio.Visible = st.ConsentiTuttiOk;
  if (CheckBox_VisRisultati.Checked) {
    Button_TuttiTab.Caption = "Tutti " + PluraleRicerca(trovati) + " in tabella";
    Label_Ricercati.Caption = "Ricercati e visualizzati in tabella:";
  } else {
    Button_TuttiTab.Caption = "Tutti " + PluraleRicerca(trovati) + " trovati";
    Label_Ricercati.Caption = "Trovati:";
  }
  Button_TuttiTab.Hint = "Seleziona e conferma " + Button_TuttiTab.Caption;
  Button_CercaTabella.Caption = "Ricerca sui " + trovati;
  Button_CercaTabella.Visible = st.NumTrovati > 0;
  if (s == 0) {
    Button_Ok.Caption = "Ok elemento attivo";
    Button_Ok.Hint = "Conferma solo l'elemento attivo";
  } else if (s == 1) {
    Button_Ok.Caption = "Ok elemento selezionato";
    Button_Ok.Hint = "Conferma solo l'elemento selezionato";
  } else {
    Button_Ok.Caption = "Ok " + PluraleRicerca(selez) + " selezionati";
    Button_Ok.Hint = "Conferma solo " + PluraleRicerca(selez) + " elementi selezionati";
  }
  // A blank row below the results is nothing to confirm, so without marks the active row must be
  // one of the found ones.
  Button_Ok.Visible = Label_Selezionati.Visible || (st.NumTrovati > 0 && StringGrid1.Row <= st.NumTrovati);
  Button_RicPrecedente.Enabled = RicercaCond.PrecedenteAbilitataOk;
  Button_RicSuccessiva.Enabled = RicercaCond.SuccessivaAbilitataOk;
  MenuUnoSolo->Checked = CheckBox1.Checked;
  // The menu follows the buttons; the shortcuts of disabled items would otherwise reach commands
  // the window does not offer.
  MenuCercaTabella->Enabled = Button_CercaTabella.Visible;
  MenuScegliTabella->Enabled = Button_TuttiTab.Visible;
  MenuScegliArchivio->Enabled = Button_TuttoArchivio.Visible;
  MenuRicSuccessiva->Enabled = Button_RicSuccessiva.Enabled;
  MenuRicPrecedente->Enabled = Button_RicPrecedente.Enabled;
  MenuScegliSelezionati->Enabled = Button_Ok.Visible;
  Label_Tempo.Caption = RicercaCond.TestoTempo;
  DisponiComandi();
  Changed();
}

void TFormRicer::DisponiComandi() {
  // The visible commands one under the other, a wider gap closing each group.
  auto impila = [](std::initializer_list<std::pair<TControl*, bool>> voci, int y, int spazio) {
    for (auto [c, fineGruppo] : voci) {
      // Hidden controls take no space, so those after them move up. This is why the method must
      // run after each change of visibility.
      if (!c->Visible) continue;
      c->Top = y;
      y += c->Height + spazio + (fineGruppo ? 8 : 0);
    }
  };
  // Starting at 4 with buttons 25 high and 2 apart, the first three stand at 4, 31 and 58; the
  // group gap of 8 then puts the next one at 93.
  impila({{&Button_CercaArchivio, false}, {&Button_CercaTabella, false}, {&Button_VisTutti, true}, {&Button_Gruppi, false},
          {&Button_DBase, false}, {&Button_Rapida, true}, {&Button_Ok, false}, {&Button_TuttiTab, false},
          {&Button_TuttoArchivio, false}, {&Button_Seleziona, true}, {&Button_RicPrecedente, false},
          {&Button_RicSuccessiva, true}, {&Button_Nuovo, false}, {&Button_Grafico, false}, {&Button_Catalogo, false},
          {&Button_InserisciFoto, true}, {&Button_Parametri, false}, {&Button_Annulla, false}},
         4, 2);
  impila({{&CheckBox_VaiInizio, false}, {&CheckBox_Ottimizza, false}, {&CheckBox_VisRisultati, false},
          {&CheckBox_VisFoto, false}, {&CheckBox_VisColori, false}, {&CheckBox_Gruppi, true},
          {&Button_OttimizzaColonne, false}, {&Button_ColonneDefault, false}, {&Button_AnalisiCampo, false},
          {&Button_CreaTabella, true}, {&Button_ParametriOk, false}},
         6, 5);
}

// Finds the element by counting the ValidoGrd flags along the list. It also moves PElemtr to that
// element, or to null for a row outside the results, so callers that only want to look must save
// and restore the pointer.
ELEM* TFormRicer::ElementoRigaRicerca(int riga) {
  RecArchivio* a = qoRicer::Arch();
  if (!a) return nullptr;
  a->PElemtr = nullptr;
  const int k = ContaValidoGrd(a->PE);
  if (riga < 1 || riga > k) return nullptr;
  // With 10 listed elements in reverse order, row 1 is the tenth of the list and row 10 the first.
  const int cercata = a->DAT.RicercaInversaOk ? k + 1 - riga : riga;
  int i = 0;
  for (ELEM* e = a->PE; e; e = e->Psucc)
    if (e->ValidoGrd && ++i == cercata) {
      a->PElemtr = e;
      break;
    }
  return a->PElemtr;
}

// Toggles one row, and is the common path of double click, Enter, Ctrl+click and block selection.
// Rows beyond the results and a window already confirmed are ignored.
void TFormRicer::InvertiSelezioneRiga(int riga) {
  if (qoRicer::S().ConfermatoOk || riga < 1 || riga > qoRicer::S().NumTrovati || riga >= StringGrid1.RowCount) return;
  const bool scelta = qoRicer::Blank(StringGrid1.Cells(1, riga));
  StringGrid1.Cells(1, riga) = scelta ? qoRicer::kMarca : "";
  // With the select-one box on, marking a row is the final choice: it confirms and closes at once.
  // Removing a mark does not close the window.
  if (scelta && CheckBox1.Checked) {
    ConfermaSelezioneGriglia();
    qoRicer::S().ConfermatoOk = true;
    ModalResult = mrOk;
    return;
  }
  AggiornaEtichetteRicerca();
}

// The state of the given row decides for it and all found rows below: if row 3 of 10 is marked,
// rows 3 to 10 lose their mark, otherwise they all get it. A second call on the same row therefore
// undoes the first.
void TFormRicer::SelezionaDaRiga(int riga) {
  if (qoRicer::S().ConfermatoOk || riga < 1 || riga >= StringGrid1.RowCount) return;
  const bool togli = StringGrid1.Cells(1, riga) == qoRicer::kMarca;
  const int ultima = std::min(qoRicer::S().NumTrovati, StringGrid1.RowCount - 1);
  for (int r = riga; r <= ultima; ++r) StringGrid1.Cells(1, r) = togli ? "" : qoRicer::kMarca;
  AggiornaEtichetteRicerca();
}

// Turns the marks in column 1 into ValidoSel flags on the elements. It must run before
// ConfermatoOk is set by a path that chose through the grid, because EsitoRicerca counts the
// flags.
void TFormRicer::ConfermaSelezioneGriglia() {
  RecArchivio* a = qoRicer::Arch();
  if (!a) return;
  a->PElemtr = nullptr;
  // With no marks the active row counts as the choice, provided it holds a result.
  if (ContaRigheSelezionate() == 0 && StringGrid1.Row > 0 && StringGrid1.Row <= qoRicer::S().NumTrovati)
    StringGrid1.Cells(1, StringGrid1.Row) = qoRicer::kMarca;
  // The list is walked in its own order, whatever the order of the rows, so PElemtr is the first
  // chosen element of the list.
  const int k = ContaValidoGrd(a->PE);
  const bool inversa = a->DAT.RicercaInversaOk;
  int i = 0;
  for (ELEM* e = a->PE; e; e = e->Psucc) {
    if (!e->ValidoGrd) {
      // An element no longer listed cannot stay chosen from an earlier search.
      e->ValidoSel = false;
      continue;
    }
    ++i;
    // Same mirroring as in ElementoRigaRicerca: in reverse order the first of 10 elements is read
    // from row 10.
    const int riga = inversa ? k + 1 - i : i;
    e->ValidoSel = riga < StringGrid1.RowCount && !qoRicer::Blank(StringGrid1.Cells(1, riga));
    if (e->ValidoSel && !a->PElemtr) a->PElemtr = e;
  }
}

// Gives the archive's base colour unless colours are on and the element has a usable colour of its
// own or a due date close enough.
TColor TFormRicer::ColoreRigaRicerca(int riga) {
  RecArchivio* a = qoRicer::Arch();
  const TColor base = qoRicer::S().ColoreRighe;
  if (!a || !CheckBox_VisColori.Checked || !CheckBox_VisColori.Visible || riga < 1 ||
      riga > static_cast<int>(righe_.size()))
    return base;
  const ELEM* e = righe_[static_cast<size_t>(riga - 1)];
  int64_t c = 0;
  std::string v;
  if (a->DAT.GestColoreOk && ControllaNumCampo(a->DAT.iNcColSfo, a->Arita)) {
    EstraiCampoRecord(a, e->STR_ELEM.s, a->DAT.iNcColSfo, v);
    // Ten digits at most fit easily in 64 bits, so std::stoll cannot overflow; an empty text would
    // make it throw and is tested first.
    const std::string cifre = EstraiCifre(v).substr(0, 10);
    c = cifre.empty() ? 0 : std::stoll(cifre);
    // 100 or less means no colour of its own, so the due colour may still show.
    if (c <= 100) c = 0;
  }
  // The due date is applied on top of the colour field. Beyond the warning span it clears the
  // element's own colour; within the span, or past, it supplies kColoreScaduta where there is
  // none; without a date the colour stays as it was.
  if (a->DAT.GestScadenzaOk && ControllaNumCampo(a->DAT.iNcScadenza, a->Arita)) {
    EstraiCampoRecord(a, e->STR_ELEM.s, a->DAT.iNcScadenza, v);
    const int32_t data = TestoVuoto(v) ? 0 : CompattaTestoData(v);
    const int32_t oggi = CompattaData(DataOggi.GiornoOggi, DataOggi.MeseOggi, DataOggi.AnnoOggi);
    // An element without a due date is not due.
    if (data == 0 || data > oggi + a->DAT.ggAvvisoScadenza)
      c = data == 0 ? c : 0;
    else if (c == 0)
      c = qoRicer::kColoreScaduta;
  }
  // Only values that fit in 24 bits are taken as a colour; anything else falls back to the base.
  return c > 100 && c <= 0xFFFFFF ? static_cast<TColor>(c) : base;
}

// Builds the background in layers: the row's colour, then either the mark or the tint of the
// searched column, then a brighter shade on even rows. A marked row shows no column tint.
TColor TFormRicer::ColoreSfondoCella(int col, int riga) {
  TColor c = ColoreRigaRicerca(riga);
  if (!qoRicer::Blank(StringGrid1.Cells(1, riga)))
    c = CheckBox_VisColori.Checked && CheckBox_VisColori.Visible ? qoRicer::kColoreMarcata : RegolaLuminosita(c, -90);
  else if (qoRicer::S().ColonnaRicerca > 1 && col == qoRicer::S().ColonnaRicerca)
    c = RegolaLuminosita(c, -14);
  if (riga % 2 == 0) c = RegolaLuminosita(c, 15);
  return c;
}

void TFormRicer::StringGrid1DrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
  // After confirmation the window is closing and the flags have already been settled, so there is
  // nothing worth painting.
  if (qoRicer::S().ConfermatoOk || !StringGrid1.Canvas) return;
  TCanvas& cv = *StringGrid1.Canvas;
  RecArchivio* a = qoRicer::Arch();
  // The order of the tests matters: headers first, then the active row or selected block, whose
  // highlight replaces the mark, due and column colours.
  if (ACol < StringGrid1.FixedCols || ARow < StringGrid1.FixedRows) {
    cv.Brush.Color = StringGrid1.FixedColor;
    cv.Font.Color = clBlack;
  } else if (ARow == StringGrid1.Row || (State & gdSelected)) {
    cv.Brush.Color = clHighlight;
    cv.Font.Color = clHighlightText;
  } else {
    cv.Brush.Color = ColoreSfondoCella(ACol, ARow);
    cv.Font.Color = clBlack;
    if (ACol == 1) {
      cv.Font.Color = clRed;
    } else if (ACol > 1 && a) {
      const int campo = qoRicer::CampoColonna(a, ACol);
      // A field may have its own text colour; 0 or less means the default black.
      if (campo > 0 && a->DatiCampi[campo].Colore > 0) cv.Font.Color = static_cast<TColor>(a->DatiCampi[campo].Colore);
    }
  }
  cv.FillRect(Rect);
  const std::string& t = qoRicer::Cella(StringGrid1, ACol, ARow);
  if (t.empty()) return;
  // Field 0 for the header row keeps captions left-aligned even above numeric columns.
  const int campo = ARow > 0 ? qoRicer::CampoColonna(a, ACol) : 0;
  // Numbers are right-aligned, ending 3 pixels from the cell's edge, so that their digits line up.
  if (campo > 0 && a->DatiCampi[campo].NUMOK == 1)
    cv.TextRect(Rect, Rect.Right - 3 - cv.TextWidth(t), Rect.Top + 3, t);
  else
    cv.TextRect(Rect, Rect.Left + 2, Rect.Top + 3, t);
}

// ---------------------------------------------------------------------------------------------
// Column widths

void TFormRicer::ApplicaLarghezzeColonne() {
  RecArchivio* a = qoRicer::Arch();
  // The stored widths are read again only when the archive differs from the one they were last
  // loaded or saved for.
  if (a->NUMARCH != qoRicer::S().ArchLarghezze) {
    LoadLarghColSG(a->NUMARCH);  // a failed read leaves every width 0: the defaults apply
    qoRicer::S().ArchLarghezze = a->NUMARCH;
  }
  StringGrid1.ColWidths(0) = 44;
  StringGrid1.ColWidths(1) = 40;
  for (int c = 2; c < StringGrid1.ColCount; ++c) {
    const int campo = qoRicer::CampoColonna(a, c);
    // Fields outside the table have no stored width, and a stored 0 means none either; both get
    // the default.
    const int salvata = campo >= 0 && campo < NumLarghColSG ? ColonneSG.LarghColSG[static_cast<size_t>(campo)] : 0;
    StringGrid1.ColWidths(c) = salvata > 0 ? salvata : LarghezzaColonnaDefault(a, campo);
  }
}

// Changes the grid only; the widths are stored when the use of the window ends.
void TFormRicer::LarghezzeColonneDefault() {
  for (int c = 2; c < StringGrid1.ColCount; ++c) StringGrid1.ColWidths(c) = LarghezzaColonnaDefault(qoRicer::Arch(), qoRicer::CampoColonna(qoRicer::Arch(), c));
}

// Sizes each column on its widest text, then stretches all of them if they do not fill the grid.
void TFormRicer::OttimizzaLarghezzeColonne() {
  const int colonne = StringGrid1.ColCount;
  int m = 0;
  // Looks for the last row with text in column 2. When that column is empty m stays 0 and only the
  // headers are measured.
  if (colonne > 2)
    for (int r = StringGrid1.RowCount - 1; r >= 1 && m == 0; --r)
      if (!qoRicer::Blank(StringGrid1.Cells(2, r))) m = r;
  TCanvas misura;
  misura.Font = StringGrid1.EffectiveFont();
  const int cw = StringGrid1.ClientWidth();
  // No column may take more than 80% of the grid. The floor of 9 keeps the limits valid for
  // std::clamp in a very narrow window.
  const int massimo = std::max(9, static_cast<int>(Round(cw * 0.8)));
  std::vector<int> w(static_cast<size_t>(colonne));
  int somma = 0;
  // Only the first 300 rows are measured, which bounds the time on large results; a longer text
  // further down may be cut.
  const int ultima = std::min(m, 300);
  for (int c = 0; c < colonne; ++c) {
    int largo = 1;
    for (int r = 0; r <= ultima; ++r) {
      const std::string& t = qoRicer::Cella(StringGrid1, c, r);
      if (!t.empty()) largo = std::max(largo, misura.TextWidth(t));
    }
    // Adds 7 pixels for the margins around the text.
    w[static_cast<size_t>(c)] = std::clamp(largo + 7, 9, massimo);
    somma += w[static_cast<size_t>(c)];
  }
  // Counts one pixel of grid line per column. Four columns adding up to 396 in a grid of 800 give
  // 800 / 400 = 2, so each width is doubled. The second test excludes a division by zero.
  if (somma + colonne < cw && somma + colonne > 0) {
    const double f = static_cast<double>(cw) / (colonne + somma);
    for (int& x : w) x = static_cast<int>(Round(x * f));
  }
  for (int c = 0; c < colonne; ++c) StringGrid1.ColWidths(c) = w[static_cast<size_t>(c)];
}

// Stores the widths by field number and not by column, so they still fit when the active fields
// change their order.
void TFormRicer::SalvaLarghezzeColonne() {
  RecArchivio* a = qoRicer::Arch();
  if (!a) return;
  double firma = 0;
  // Weighting each width by its column makes the sum react to two columns swapping widths: 44 and
  // 40 give 44 + 80 = 124, the other way round 40 + 88 = 128.
  for (int c = 0; c < StringGrid1.ColCount; ++c) firma += static_cast<double>(StringGrid1.ColWidths(c)) * (c + 1);
  // The same sum as last time means nothing was moved, and the file is not written again.
  if (std::fabs(firma - ColonneSG.ScalaColSG) <= 9e-7) return;
  ColonneSG.ScalaColSG = firma;
  // Fields with no column in the search view get their default, so no width from another archive
  // stays in the table.
  for (int n = 0; n < NumLarghColSG; ++n) ColonneSG.LarghColSG[static_cast<size_t>(n)] = LarghezzaColonnaDefault(a, n);
  for (int c = 2; c < StringGrid1.ColCount; ++c) {
    const int campo = qoRicer::CampoColonna(a, c);
    // The table covers fields 0 to 90: the columns of later fields keep their default width.
    if (campo >= 1 && campo < NumLarghColSG) ColonneSG.LarghColSG[static_cast<size_t>(campo)] = StringGrid1.ColWidths(c);
  }
  SaveLarghColSG(a->NUMARCH);
  // The table in memory now belongs to this archive and need not be read back.
  qoRicer::S().ArchLarghezze = a->NUMARCH;
}

void TFormRicer::Button_OttimizzaColonneClick(TObject*) { OttimizzaLarghezzeColonne(); }

void TFormRicer::Button_ColonneDefaultClick(TObject*) { LarghezzeColonneDefault(); }

// ---------------------------------------------------------------------------------------------
// Searches

void TFormRicer::Cerca(bool suArchivio, bool completa, bool mostraTutti, bool conAggiunte) {
  // Common path of the search commands: reads the window, checks the lines in use, runs the engine
  // and refreshes lists and labels. Nothing happens once a choice is confirmed.
  if (qoRicer::S().ConfermatoOk || !qoRicer::Arch()) return;
  LeggiCondizioni();
  // A line left without its field (a saved search whose field is gone) would find nothing, or
  // everything: the user chooses the field first.
  for (size_t i = 0; !mostraTutti && i < 3; ++i)
    if (LineaRicercaInUso(RicercaCond.Condizioni, i) && RicercaCond.Condizioni.Linee[i].Campo.empty()) {
      MostraErrore("Scegliere il campo della riga " + std::to_string(i + 1) + " della ricerca");
      return;
    }
  EseguiRicerca(suArchivio, completa, mostraTutti, conAggiunte);
  // The remembered texts may have a new first entry.
  if (completa) {
    // Emptying the list may disturb the text being typed, so it is kept aside and put back if it
    // changed.
    const std::string testo = ComboBox_Testo1.Text;
    ComboBox_Testo1.Items.Clear();
    for (const auto& t : RicercaCond.TestiRicordati) ComboBox_Testo1.Items.Add(t);
    if (ComboBox_Testo1.Text != testo) ComboBox_Testo1.Text = testo;
  }
  AggiornaEtichetteRicerca();
  if (StringGrid1.CanFocus()) StringGrid1.SetFocus();
}

// The arguments are, in order: whole archive, complete, show all, with additions. The table search
// differs only in the first.
void TFormRicer::Button_CercaArchivioClick(TObject*) { Cerca(true, true, false, true); }

void TFormRicer::Button_CercaTabellaClick(TObject*) { Cerca(false, true, false, true); }

// Showing everything uses no condition, so the check for a missing field is skipped.
void TFormRicer::Button_VisTuttiClick(TObject*) { Cerca(false, false, true, false); }

void TFormRicer::Button_GruppiClick(TObject*) {
  if (qoRicer::S().ConfermatoOk) return;
  LeggiCondizioni();
  RicercaPerGruppi();
  AggiornaEtichetteRicerca();
}

void TFormRicer::Button_DBaseClick(TObject*) {
  if (qoRicer::S().ConfermatoOk) return;
  LeggiCondizioni();
  SoloConDistinta();
  AggiornaEtichetteRicerca();
}

void TFormRicer::Button_RapidaClick(TObject*) {
  if (qoRicer::S().ConfermatoOk) return;
  LeggiCondizioni();
  // True means the quick search has made the choice by itself, so the window closes as if the user
  // had confirmed.
  if (EseguiRicercaRapida(true)) {
    qoRicer::S().ConfermatoOk = true;
    ModalResult = mrOk;
  }
  AggiornaEtichetteRicerca();
}

void TFormRicer::Button_RicPrecedenteClick(TObject*) {
  // The menu shortcuts arrive here too, so the state of the button is checked as well.
  if (qoRicer::S().ConfermatoOk || !Button_RicPrecedente.Enabled) return;
  LeggiCondizioni();
  PassoStorico(true);
  AggiornaEtichetteRicerca();
}

void TFormRicer::Button_RicSuccessivaClick(TObject*) {
  if (qoRicer::S().ConfermatoOk || !Button_RicSuccessiva.Enabled) return;
  LeggiCondizioni();
  PassoStorico(false);
  AggiornaEtichetteRicerca();
}

// ---------------------------------------------------------------------------------------------
// Choosing

void TFormRicer::Button_OkClick(TObject*) {
  // Confirms the marked rows or, without marks, the active one.
  if (qoRicer::S().ConfermatoOk) return;
  // A single result is taken wherever the active row stands. With the select-one box on, the
  // toggle has already confirmed and closed, so the method must not go on.
  if (qoRicer::S().NumTrovati == 1 && ContaRigheSelezionate() == 0) {
    InvertiSelezioneRiga(1);
    if (qoRicer::S().ConfermatoOk) return;
  }
  ConfermaSelezioneGriglia();
  qoRicer::S().ConfermatoOk = true;
  ModalResult = mrOk;
}

void TFormRicer::Button_TuttiTabClick(TObject*) {
  RecArchivio* a = qoRicer::Arch();
  if (qoRicer::S().ConfermatoOk || !a || !qoRicer::S().ConsentiTuttiOk) return;
  a->PElemtr = nullptr;
  if (qoRicer::S().NumTrovati > 0) {
    for (ELEM* e = a->PE; e; e = e->Psucc) {
      // Copies the flags directly instead of going through the marks, so it also takes results
      // that were counted but not shown in the grid.
      e->ValidoSel = e->ValidoGrd;
      if (e->ValidoSel && !a->PElemtr) a->PElemtr = e;
    }
  } else {
    ImpostaValidoSel(a->PE, true);
    a->PElemtr = a->PE;
  }
  qoRicer::S().ConfermatoOk = true;
  ModalResult = mrOk;
}

void TFormRicer::Button_TuttoArchivioClick(TObject*) {
  RecArchivio* a = qoRicer::Arch();
  if (qoRicer::S().ConfermatoOk || !a || !qoRicer::S().ConsentiTuttiOk) return;
  // Lists and chooses each element at once, whatever the last search found; PElemtr becomes the
  // head of the list.
  ImpostaValidoGrdSel(a->PE, true);
  a->PElemtr = a->PE;
  qoRicer::S().ConfermatoOk = true;
  ModalResult = mrOk;
}

void TFormRicer::Button_SelezionaClick(TObject*) {
  // Starting from row 1 makes the command a switch for the whole result: all marked, or all
  // cleared if row 1 was marked.
  SelezionaDaRiga(1);
  if (StringGrid1.CanFocus()) StringGrid1.SetFocus();
}

void TFormRicer::MenuUnoSoloClick(TObject*) { CheckBox1.Checked = !CheckBox1.Checked; }

void TFormRicer::CheckBox1Click(TObject*) { MenuUnoSolo->Checked = CheckBox1.Checked; }

void TFormRicer::CheckBox_VisColoriClick(TObject*) { StringGrid1.Repaint(); }

// Closes as a cancel and leaves a request: FineUso sees NuovoElementoOk and opens the insertion
// only when the search window is no longer modal.
void TFormRicer::Button_NuovoClick(TObject*) {
  if (qoRicer::S().ConfermatoOk || !Button_Nuovo.Visible) return;
  qoRicer::S().NuovoElementoOk = true;
  ModalResult = mrCancel;
}

void TFormRicer::Button_AnnullaClick(TObject*) { ModalResult = mrCancel; }

void TFormRicer::Button_GraficoClick(TObject*) {
  RecArchivio* a = qoRicer::Arch();
  ELEM* e = ElementoRigaRicerca(StringGrid1.Row);
  MostraAlberoDistinta(a, e);
}

void TFormRicer::Button_CatalogoClick(TObject*) {
  RecArchivio* a = qoRicer::Arch();
  if (qoRicer::S().ConfermatoOk || !a) return;
  // Follows the "go to the start" option: the catalogue begins at the first result or at the
  // active row.
  const int r = CheckBox_VaiInizio.Checked ? 1 : static_cast<int>(StringGrid1.Row);
  const bool nessuna = ContaRigheSelezionate() == 0;
  // The catalogue works on the chosen elements, so with no marks the rows from the starting one
  // down are marked for the moment.
  if (nessuna) SelezionaDaRiga(r);
  ConfermaSelezioneGriglia();
  bool cliccata = false;
  // The catalogue is a service that may not be registered, hence the test before the call.
  if (MostraCatalogoFoto)
    cliccata = MostraCatalogoFoto(a, true);
  else
    FunzioneNonDisponibile();
  if (cliccata) {
    qoRicer::S().ConfermatoOk = true;
    ModalResult = mrOk;
    return;
  }
  // No picture was chosen: the flags set for the catalogue are withdrawn, and so are the temporary
  // marks, through a second toggle from the same row.
  ImpostaValidoSel(a->PE, false);
  a->PElemtr = nullptr;
  if (nessuna) SelezionaDaRiga(r);
}

void TFormRicer::Button_InserisciFotoClick(TObject*) {
  RecArchivio* a = qoRicer::Arch();
  if (!a) return;
  // Adding a photo is not a choice, so the archive's current element is restored after the lookup.
  ELEM* prima = a->PElemtr;
  ELEM* e = ElementoRigaRicerca(StringGrid1.Row);
  a->PElemtr = prima;
  if (!e) return;
  TOpenDialog dialogo;
  const std::string nome = ScegliFileFoto(dialogo, qoRicer::S().CartellaFoto);
  if (nome.empty()) return;
  FrameVsFt.CheckBox_VisFoto.Checked = true;
  // The file is first loaded into the frame only; if it shows no image the method stops before
  // anything is saved to the element.
  FrameVsFt.LeggiFotoDaFile(nome);
  if (!FrameVsFt.FotoVisibile()) {
    MostraAttenzione("Il file " + nome + " non contiene un'immagine valida");
    return;
  }
  FrameVsFt.SalvaFoto(a, e);
  // Reads the photo back through the normal path, so the panel shows what is stored for the
  // element.
  MostraFotoRicerca();
}

void TFormRicer::MenuVisFotoClick(TObject*) {
  RecArchivio* a = qoRicer::Arch();
  if (!a) return;
  ELEM* prima = a->PElemtr;
  ELEM* e = ElementoRigaRicerca(StringGrid1.Row);
  a->PElemtr = prima;
  if (e) MostraFoto(CreaNomeFoto(a, e));
}

void TFormRicer::MenuHelpVisualizzaClick(TObject*) { ApriGuida(HelpFile); }

// Swaps the two pages of the right-hand column and widens it; Realign gives the grid the space
// that is left.
void TFormRicer::Button_ParametriClick(TObject*) {
  Panel_PagComandi.Visible = false;
  Panel_PagParametri.Visible = true;
  Panel_Comandi.Width = qoRicer::kLarghezzaParametri;
  Realign();
}

void TFormRicer::Button_ParametriOkClick(TObject*) {
  Panel_PagParametri.Visible = false;
  Panel_PagComandi.Visible = true;
  Panel_Comandi.Width = qoRicer::kLarghezzaComandi;
  Realign();
}

// ---------------------------------------------------------------------------------------------
// The field of line 1: its code table and its figures

void TFormRicer::Button_CreaTabellaClick(TObject*) {
  // Builds the field's code table from the values now in the grid, not from the whole archive, and
  // replaces the existing file after asking. Works only for a single chosen field that has a table
  // name.
  RecArchivio* a = qoRicer::Arch();
  const int campo = qoRicer::S().CampoRicerca;
  if (!a || campo < 1 || TestoVuoto(a->DatiCampi[campo].NFTAB)) return;
  if (!ChiediSiNo("Confermi riscrittura tabella campo")) return;
  const std::string nome = TogliSpazi(a->DatiCampi[campo].NFTAB);
  // The name comes from the archive's definition and becomes part of a path, so one that is not a
  // plain name in the folder is refused.
  if (!NomeFileInCartella(nome, "tabella del campo")) return;
  const int col = qoRicer::S().ColonnaRicerca;
  int ultima = 0;
  for (int r = StringGrid1.RowCount - 1; r >= 1 && ultima == 0; --r)
    if (!qoRicer::Blank(StringGrid1.Cells(col, r))) ultima = r;
  // A value is written at its last occurrence only: walk upwards keeping what was seen below.
  std::vector<std::string> valori;
  // From top to bottom A, B, A, C is collected upwards as C, A, B and then written reversed as B,
  // A, C.
  std::unordered_set<std::string> sotto;
  for (int r = ultima; r >= 1; --r) {
    const std::string v = TogliControlloESpazi(StringGrid1.Cells(col, r));
    if (v.empty() || !sotto.insert(v).second) continue;
    valori.push_back(v);
  }
  std::string testo;
  // Each value is followed by an empty line.
  for (auto it = valori.rbegin(); it != valori.rend(); ++it) testo += *it + "\r\n\r\n";
  WriteWholeFile(UnisciPercorso(RisolviCartella(Cartelle.CartellaArchivi), nome + ".tab"), testo);
}

void TFormRicer::Button_AnalisiCampoClick(TObject*) {
  RecArchivio* a = qoRicer::Arch();
  const int campo = qoRicer::S().CampoRicerca;
  if (!a || campo < 1) return;
  const INF_CAMPI& f = a->DatiCampi[campo];
  const int col = qoRicer::S().ColonnaRicerca;
  int n = 0;
  // n is the last row with text in the column; blank cells above it are still part of the count.
  for (int r = StringGrid1.RowCount - 1; r >= 1 && n == 0; --r)
    if (!qoRicer::Blank(StringGrid1.Cells(col, r))) n = r;
  const bool numero = f.NUMOK == 1;
  // The opposite starting extremes make the first number read replace both.
  double minimo = 99999999, massimo = -99999999, somma = 0;
  int lunga = 0;
  for (int r = 1; r <= n; ++r) {
    const std::string& t = qoRicer::Cella(StringGrid1, col, r);
    if (numero) {
      const double x = LeggiNumeroOZero(t, f.ARRNM);
      minimo = std::min(minimo, x);
      massimo = std::max(massimo, x);
      somma += x;
    } else {
      // The length is counted in bytes, so an accented letter may count more than once depending
      // on the encoding.
      lunga = std::max(lunga, static_cast<int>(t.size()));
    }
  }
  const std::string titolo = "Analisi dati campo: " + std::string(StringGrid1.Cells(col, 0));
  if (numero) {
    MostraCalcoloColonna(titolo, f.ARRNM, true, n, minimo, massimo, somma);
  } else {
    // For a text field the greatest length travels in the place of the minimum, and the other two
    // figures are unused.
    MostraCalcoloColonna(titolo, 26, false, n, lunga, 0, 0);
  }
}

void TFormRicer::Button_TrovaClick(TObject*) {
  CercaFraseGriglia(true, StringGrid1, 1, qoRicer::S().NumTrovati);
}

void TFormRicer::Button_TrovaAncoraClick(TObject*) {
  CercaFraseGriglia(false, StringGrid1, 1, qoRicer::S().NumTrovati);
}

// ---------------------------------------------------------------------------------------------
// Mouse and keys on the grid

void TFormRicer::StringGrid1DblClick(TObject*) {
  if (qoRicer::S().ConfermatoOk) return;
  InvertiSelezioneRiga(StringGrid1.Row);
}

// Enter toggles the row and moves down, so pressing it repeatedly marks one row after the other.
// If the toggle has confirmed the choice the row stays put.
void TFormRicer::StringGrid1KeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key != VK_RETURN || qoRicer::S().ConfermatoOk) return;
  Key = 0;
  InvertiSelezioneRiga(StringGrid1.Row);
  if (!qoRicer::S().ConfermatoOk && ModalResult == mrNone && StringGrid1.Row + 1 < StringGrid1.RowCount)
    StringGrid1.Row = StringGrid1.Row + 1;
}

void TFormRicer::StringGrid1KeyPress(TObject*, char& Key) {
  const unsigned char k = static_cast<unsigned char>(Key);
  if (k < 32 || k > 122 || !ComboBox_Testo1.Visible) return;
  ComboBox_Testo1.Text = std::string(1, Key);
  if (ComboBox_Testo1.CanFocus()) ComboBox_Testo1.SetFocus();
  Key = 0;
}

void TFormRicer::StringGrid1MouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (qoRicer::S().ConfermatoOk) return;
  int c = 0, r = 0;
  if (!StringGrid1.MouseToCell(X, Y, c, r)) return;
  if (Button == mbRight) {
    ComboBox_Campo1.ItemIndex = c >= 2 ? c - 1 : 0;
    // With Shift or Ctrl held, the cell's text also becomes the value to search for.
    if (Shift & (ssShift | ssCtrl)) ComboBox_Testo1.Text = std::string(StringGrid1.Cells(c, r));
    AggiornaRigheCondizione();
  } else if (Button == mbLeft && (Shift & ssCtrl)) {
    InvertiSelezioneRiga(r);
  }
}

void TFormRicer::StringGrid1MouseUp(TObject*, TMouseButton Button, TShiftState, int, int) {
  if (qoRicer::S().ConfermatoOk || Button != mbLeft) return;
  const TGridRect s = StringGrid1.Selection;
  // Needs at least two rows below the header; a click on one row ends here too and must not toggle
  // it.
  if (s.Top < 1 || s.Bottom - s.Top < 1) return;
  // A block of rows: each is toggled with the select-one box off for the moment.
  const bool uno = CheckBox1.Checked;
  // With the box on, the first toggled row would close the window and the others would be lost.
  // The block is marked first and confirmed as a whole afterwards.
  if (uno) CheckBox1.Checked = false;
  for (int r = s.Top; r <= s.Bottom; ++r) InvertiSelezioneRiga(r);
  if (uno) {
    CheckBox1.Checked = true;
    ConfermaSelezioneGriglia();
    qoRicer::S().ConfermatoOk = true;
    ModalResult = mrOk;
  }
}

// ---------------------------------------------------------------------------------------------
// Entry routines

namespace qoRicer {
// What every entry routine does first; false when the archives could not be loaded.
bool InizioUso(RecArchivio* archivio) {
  // Cleared before any check, so a failed start cannot leave the confirmation of an earlier use
  // behind.
  S().ConfermatoOk = false;
  S().NuovoElementoOk = false;
  if (!archivio || !CaricaArchiviTipo(archivio->TipoArc7)) return false;
  // The archive becomes the current one only after its data are loaded, since the rest of the
  // window reads the list through it.
  S().ArchRicerca = archivio;
  RicercaCond.Archivio = archivio;
  archivio->PElemtr = nullptr;
  return true;
}

// The epilogue of a use of the window: widths, then a new element when asked.
void FineUso(TFormRicer& f) {
  // From here on, changes made to the combos by code no longer trigger an update of the lines.
  S().FinestraAttivaOk = false;
  f.SalvaLarghezzeColonne();
  // Comes after the widths are stored and may still set ConfermatoOk, so callers must ask for the
  // outcome after FineUso and not before.
  if (S().NuovoElementoOk) InserisciNuovoDaRicerca();
}

// A confirmation with no chosen element counts as no result.
bool EsitoRicerca(RecArchivio* archivio) { return S().ConfermatoOk && ContaValidoSel(archivio->PE) > 0; }

// The flag goes first because the line and button handlers ignore events without it. ShowModal
// returns once ModalResult is set.
void MostraRicerca(TFormRicer& f) {
  S().FinestraAttivaOk = true;
  f.AggiornaRigheCondizione();
  f.AggiornaEtichetteRicerca();
  f.ShowModal();
}
}  // namespace qoRicer

bool ApriRicercaCampo(RecArchivio* archivio, const std::string& titolo, const std::string& testo, bool UnoSolo,
                      bool ConsentiTutti, bool ConsentiNuovo, bool ConsentiFoto, bool SoloDistinta,
                      bool RicercaRapida, int campoDef, int condizione) {
  TFormRicer& f = FinestraRicerca();
  if (!qoRicer::InizioUso(archivio)) return false;
  qoRicer::S().ConsentiTuttiOk = ConsentiTutti;
  qoRicer::S().ConsentiFotoOk = ConsentiFoto;
  // The remembered boxes already rule the opening's first fill.
  f.CheckBox_VaiInizio.Checked = UltRicer.RicerVaiInizioOk;
  f.CheckBox_Ottimizza.Checked = UltRicer.RicerOttimizzaColonneOk;
  f.PreparaFinestraRicerca(true);
  f.ImpostaTitoliRicerca(titolo, false, ConsentiNuovo);
  f.CheckBox1.Checked = UnoSolo || UltRicer.RicerUnFornitoreOk;
  const int tipo = qoRicer::IndiceCampoPerTipo(archivio);
  if (campoDef <= 0) {
    // The remembered position may come from a longer field list, so it is checked against the
    // present one and otherwise replaced by all fields.
    const int pos = qoRicer::S().CampoPerTipo[static_cast<size_t>(tipo)];
    f.ComboBox_Campo1.ItemIndex = pos >= 0 && pos < f.ComboBox_Campo1.Items.Count() ? pos : 0;
  } else {
    // A field not active in the search view is searched over all fields.
    f.ImpostaPrimaRiga(qoRicer::PosizioneDiCampo(archivio, TrovaCampoDef(archivio, campoDef)), condizione, testo);
  }
  f.AggiornaRigheCondizione();
  // CodiceCondizione works on the stored conditions, not on the window, so the lines are read
  // before it and shown again after it.
  f.LeggiCondizioni();
  CodiceCondizione();
  f.MostraCondizioni();
  f.PreparaComandiRicerca();
  if (RicercaRapida) {
    f.LeggiCondizioni();
    // No window in this mode: the outcome of the quick search is the outcome of the call.
    if (EseguiRicercaRapida(false)) qoRicer::S().ConfermatoOk = true;
  } else {
    // A caller that names a field gets the search already done when the window appears.
    if (campoDef > 0) {
      f.LeggiCondizioni();
      EseguiRicerca(true, false, false, false);
    }
    bool annullata = false;
    // For a single choice the groups are offered first if the user has enabled them; giving up
    // there ends the whole opening, and no option is stored.
    if (UnoSolo && f.Button_Gruppi.Visible && f.CheckBox_Gruppi.Checked) annullata = !RicercaPerGruppi();
    if (annullata) {
      qoRicer::S().FinestraAttivaOk = false;
      return false;
    }
    if (SoloDistinta && f.Button_DBase.Visible) SoloConDistinta();
    qoRicer::MostraRicerca(f);
  }
  // An empty combo (-1) is remembered as 0, all fields.
  qoRicer::S().CampoPerTipo[static_cast<size_t>(tipo)] = std::max(0, static_cast<int>(f.ComboBox_Campo1.ItemIndex));
  // When the caller imposes a single choice the box does not express the user's preference, so the
  // remembered one is left alone.
  if (!UnoSolo) UltRicer.RicerUnFornitoreOk = f.CheckBox1.Checked;
  UltRicer.RicerVaiInizioOk = f.CheckBox_VaiInizio.Checked;
  UltRicer.RicerOttimizzaColonneOk = f.CheckBox_Ottimizza.Checked;
  qoRicer::FineUso(f);
  return qoRicer::EsitoRicerca(archivio);
}

// Looks up an item by the text given, by one of two fields according to PerCodice. The window
// appears only if something is found; otherwise the result is false and nothing is shown.
bool CercaArticoloRiga(RecArchivio* archivio, const std::string& testo, bool PerCodice, bool FiltroGiacenza) {
  TFormRicer& f = FinestraRicerca();
  if (!qoRicer::InizioUso(archivio)) return false;
  qoRicer::S().ConsentiTuttiOk = true;
  f.PreparaFinestraRicerca(false);
  // The partial preparation leaves earlier choices in place, and they would come back as marks in
  // the grid and be counted as this call's result.
  ImpostaValidoSel(archivio->PE, false);
  f.ImpostaPrimaRiga(qoRicer::PosizioneDiCampo(archivio, TrovaCampoDef(archivio, PerCodice ? 1 : 3)), CondContengono, testo);
  f.ImpostaTitoliRicerca("Articoli", FiltroGiacenza, true);
  f.CheckBox1.Checked = true;
  f.PreparaComandiRicerca();
  // The first search looks at every item, active or not; the user's choice comes back after it.
  const int attivi = f.RadioGroup_Attivi.ItemIndex;
  f.RadioGroup_Attivi.ItemIndex = AttiviTutti;
  f.LeggiCondizioni();
  EseguiRicerca(true, false, false, false);
  f.RadioGroup_Attivi.ItemIndex = attivi;
  bool esito = false;
  if (qoRicer::S().NumTrovati > 0) {
    qoRicer::MostraRicerca(f);
    // Stored only when the caller used the stock filter; in other calls the group was set by code.
    if (FiltroGiacenza) UltInsRighe.RicercaQtaPositivaOk = f.RadioGroup_Giacenza.ItemIndex == GiacenzaPositiva;
    qoRicer::FineUso(f);
    esito = qoRicer::EsitoRicerca(archivio);
  }
  f.ComboBox_Testo1.Text = "";
  return esito;
}

// Returns one field of the element the user chooses. The value starts equal to the given text, so
// a failed start or a cancel leaves the caller with its own input.
void ScegliValoreCampo(int campoDef, RecArchivio* archivio, const std::string& testo, std::string& valore) {
  valore = testo;
  TFormRicer& f = FinestraRicerca();
  if (!qoRicer::InizioUso(archivio)) return;
  qoRicer::S().ConsentiTuttiOk = true;
  f.PreparaFinestraRicerca(false);
  ImpostaValidoSel(archivio->PE, false);
  const int campo = TrovaCampoDef(archivio, campoDef);
  f.ImpostaPrimaRiga(qoRicer::PosizioneDiCampo(archivio, campo), CondContengono, testo);
  f.ImpostaTitoliRicerca(TrovaNomeTipo(archivio->TipoArc7), false, true);
  f.CheckBox1.Checked = true;
  f.PreparaComandiRicerca();
  f.LeggiCondizioni();
  // With a text, or with fewer than 1000 elements, the search runs at once: 999 are listed in
  // full, 1000 are not.
  if (!TestoVuoto(testo) || qoRicer::S().NumTotale < 1000) {
    EseguiRicerca(true, false, false, false);
  } else {
    // A large archive is not listed whole: the opening's first elements are shown, unsearched.
    f.RiempiGriglia(false);
  }
  qoRicer::MostraRicerca(f);
  qoRicer::FineUso(f);
  // FineUso may have added a new element and made it PElemtr, in which case its field is the value
  // returned.
  if (qoRicer::S().ConfermatoOk && archivio->PElemtr) {
    std::string v;
    LeggiCampoElementoTrim(archivio, archivio->PElemtr, campo, v);
    valore = v;
  }
  f.ComboBox_Testo1.Text = "";
}

// Chooses all items with no window at all. False means that nothing was chosen, either because the
// settings ask for a search or because the item archive is not there.
bool SelezionaTuttiArticoli() {
  if (ParametriSys.RicercaArticoliMagOk || !ArchArticoli) return false;
  ImpostaValidoGrdSel(ArchArticoli->PE, true);
  ArchArticoli->PElemtr = ArchArticoli->PE;
  return true;
}

void InserisciNuovoDaRicerca() {
  RecArchivio* a = qoRicer::Arch();
  if (!a) return;
  // Remembered to recognise the new element: if the end of the list is the same after the
  // insertion, the user gave up and nothing is confirmed.
  ELEM* ultimo = TrovaUltimoElemento(a->PE);
  if (!InserisciElementoRicerca) {
    FunzioneNonDisponibile();
    return;
  }
  // One element, not a run of insertions: the caller takes the new element alone.
  InserisciElementoRicerca(a, false, false, false, false);
  ELEM* nuovo = TrovaUltimoElemento(a->PE);
  if (!nuovo || nuovo == ultimo) return;
  // The new element replaces whatever was chosen before. ConfermatoOk then turns the cancel that
  // closed the window into a valid outcome.
  ImpostaValidoSel(a->PE, false);
  nuovo->ValidoSel = true;
  a->PElemtr = nuovo;
  qoRicer::S().ConfermatoOk = true;
}
