// The element entry window: its making, the rows and pages built from the field definitions, the
// split of a record text into the grids and its assembly again, saving and deleting. The commands
// of the tool bar and menus are in qoinseriCmd.cpp.
#include "masterdata/qoinseri.h"
#include "common/qoServizi.h"

#include <algorithm>
#include <memory>

#include "archive/qoglRegMag.h"
#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"
#include "archive/qoArcVal.h"
#include "archive/qoTabArc.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoServAnag.h"
#include "archive/qoglArch.h"
#include "archive/qoglPnoM.h"
#include "archive/qoArcCar.h"
#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoUtilGr.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "masterdata/qoInsMis.h"
#include "masterdata/qoinseriCodice.h"
#include "masterdata/qoinseriForm.h"
#include "platform/os/Beep.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"

// The replaceable checks of the window. Each wrapper below calls its hook when one is registered;
// without it only the checks of the current field and of the row left do something of their own,
// and the others do nothing.
RecControlliInser ControlliInser;
TFormInser* FormInser = nullptr;

namespace qoinseri {
// Owns the window, while FormInser only points to it. CreaFinestraElemento sets both and
// LiberaFinestraElemento clears both.
std::unique_ptr<TFormInser> finestraResidente;

// The guard used before DatiCampi is indexed with a field number: it wants an archive and a number
// that ControllaNumCampo accepts for its Arita. Field numbers start at 1, while the rows of the
// grids start at 0.
bool CampoOk(const RecArchivio* a, int campo) { return a && ControllaNumCampo(campo, a->Arita); }
}  // namespace qoinseri

// ---------------------------------------------------------------------------------------------
// The hooks, with what the window does while none is registered.

void ControllaCampoCorrente(TFormInser& f, bool avanza, bool segnaModificato) {
  // A registered hook replaces the whole check, the flag and the advance included; the lines after
  // this block are only the behaviour without one.
  if (ControlliInser.ControllaCampoCorrente) {
    ControlliInser.ControllaCampoCorrente(f, avanza, segnaModificato);
    return;
  }
  const int r = f.StringGridk2.Row;
  if (r < 0 || r >= f.StringGridk2.RowCount) return;
  const std::string v = TogliSpazi(TogliCaratteriControllo(f.StringGridk2.Cells(2, r)));
  // Written back only when the cleaning changed something, so a value already in order does not
  // touch the cell.
  if (v != f.StringGridk2.Cells(2, r)) f.StringGridk2.Cells(2, r) = v;
  // Raised on request even when the text stayed the same. ChiediSalvataggio also compares the
  // values, so this flag alone does not bring up the question at closing.
  if (segnaModificato) f.Modificato = true;
  if (avanza && r + 1 < f.StringGridk2.RowCount) f.StringGridk2.Row = r + 1;
}

void ControllaUscitaRiga(TFormInser& f) {
  if (ControlliInser.ControllaUscitaRiga) {
    ControlliInser.ControllaUscitaRiga(f);
    return;
  }
  // With no hook there is nothing to check; the current row and its value are just recorded as the
  // new starting point.
  f.RigaIngresso = f.StringGridk2.Row;
  f.ValoreIngresso = f.StringGridk2.Cells(2, f.StringGridk2.Row);
}

void ControllaCampoDaNonInserire(TFormInser& f) {
  if (ControlliInser.ControllaCampoDaNonInserire) ControlliInser.ControllaCampoDaNonInserire(f);
}

void CalcolaFormule(TFormInser& f) {
  if (ControlliInser.CalcolaFormule) ControlliInser.CalcolaFormule(f);
}

void AssegnaCodiciAutomatici(TFormInser& f) {
  if (ControlliInser.AssegnaCodiciAutomatici) ControlliInser.AssegnaCodiciAutomatici(f);
}

void AssegnaCodiceAutomatico(TFormInser& f) {
  if (ControlliInser.AssegnaCodiceAutomatico) ControlliInser.AssegnaCodiceAutomatico(f);
}

void AssegnaCodiceBarre(TFormInser& f, bool scriviOpzioni) {
  if (ControlliInser.AssegnaCodiceBarre) ControlliInser.AssegnaCodiceBarre(f, scriviOpzioni);
}

std::string PercorsoAppuntiAnagrafica() { return RisolviCartella(UnisciCartellaPdf("AppuntiAnagrafica.txt")); }

bool EsistonoAppuntiAnagrafica() { return FileExists(PercorsoAppuntiAnagrafica()); }

void CreaFinestraElemento() {
  // A second call keeps the window already made, so pointers taken from FormInser stay good.
  if (qoinseri::finestraResidente) return;
  qoinseri::finestraResidente = std::make_unique<TFormInser>();
  FormInser = qoinseri::finestraResidente.get();
}

void LiberaFinestraElemento() {
  // The pointer is cleared before the window is destroyed, so code reached during the destruction
  // finds no window through it.
  FormInser = nullptr;
  qoinseri::finestraResidente.reset();
}

void AzzeraStatoInser() {
  if (FormInser) FormInser->AzzeraStato();
}
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraStatoInser);

// ---------------------------------------------------------------------------------------------
// Making the window

namespace qoinseri {
// The item is returned so that the constructor can keep it: PreparaFinestraElemento and
// ImpostaBottoniSalva later hide, rename or disable items through those pointers. With sc at 0 the
// item has no shortcut.
TMenuItem* Voce(TMenuItem* padre, const std::string& caption, TNotifyEvent click, TShortCut sc = 0) {
  TMenuItem* m = padre->Add(caption, std::move(click));
  m->ShortCut = sc;
  return m;
}
}  // namespace qoinseri

namespace qoinseri {

using F = TFormInser;
constexpr DatiFinestra kFinestra{.Nome = "FormInser", .Caption = "Inserisci"};

// The control and its click handler are template arguments, which lets each row be a compile-time
// constant. A button listed without a hint passes a null one on.
template <auto B, auto H>
constexpr RigaControllo<B> Attrezzo(const char* caption, const char* hint = nullptr) {
  return Ctrl<B>(caption).Suggerisce(hint).template Clic<H>();
}
// The buttons of the bottom bar share top 4 and height 25, so a row gives only left edge and
// width: "&Salva" at 6 and 90 wide ends at 96, and "Chiudi" starts at 100.
template <auto B, auto H>
constexpr RigaControllo<B> Bottone(const char* caption, int left, int width) {
  return Ctrl<B>(caption, left, 4, width, 25).template Clic<H>();
}
// The second line of the bottom bar: top 38 plus height 17 ends at 55, inside a bar 62 high.
template <auto C>
constexpr RigaControllo<C> Casella(const char* caption, int left, int width) {
  return Ctrl<C>(caption, left, 38, width, 17);
}
// A grid of values: the position, the field's name and its value (typed into on the first page).
void PreparaGriglia(TStringGrid& g, bool modificabile) {
  g.ColCount = 3;
  g.RowCount = 1;
  g.FixedCols = 1;
  g.FixedRows = 0;
  // Painting is left to StringGridDrawCell, which both the typed grid and the page grids are
  // connected to.
  g.DefaultDrawing = false;
  // The page grids get neither typing nor Tab movement. For the main grid PreparaFinestraElemento
  // later switches goEditing alone, according to the mode.
  g.Options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | (modificabile ? goEditing | goTabs : 0);
  // Tab goes from value to value: the field names are not typed into.
  g.TabStops(1) = false;
}
template <auto P, auto G>
constexpr std::array<RigaFinestra<F>, 2> Pagina(const char* caption) {
  // The sheet comes first, then the grid that fills it. The tab starts hidden, and
  // CostruisciPagine shows it once it knows which fields belong there.
  return {Ctrl<P>(caption).Con([](TTabSheet& t) { t.TabVisible = false; }),
          Ctrl<G>()
              .Allinea(alClient)
              .Con([](TStringGrid& g) { PreparaGriglia(g, false); })
              .template Al<&TStringGrid::OnDrawCell, &F::StringGridDrawCell>()};
}
template <auto G>
constexpr RigaControllo<G> Nascosta(int colonne) {
  auto r = Ctrl<G>().Nascosta().Con([](TStringGrid& g) {
    g.FixedCols = 0;
    g.FixedRows = 0;
  });
  // The lambdas capture nothing, so each column count in use has its own branch. Another number,
  // such as the 0 given for StringGrid_Ant, leaves the grid's own count.
  if (colonne == 1) return r.Con([](TStringGrid& g) { g.ColCount = 1; });
  if (colonne == 2) return r.Con([](TStringGrid& g) { g.ColCount = 2; });
  return r;
}

// Several commands have more than one entry. BitBtn_NoteClick, for instance, serves a tool button
// here, a button of the bottom bar and the F4 menu item, so a change to such a handler reaches
// them all.
constexpr auto kBarre = std::array{
    // Tool bar.
    RigaFinestra<F>(Ctrl<&F::ToolBar1>().Allinea(alTop, 26).Con([](TToolBar& t) {
      t.ShowCaptions = true;
      t.ButtonWidth = 30;
    })),
    RigaFinestra<F>(Attrezzo<&F::ToolButton_sav, &F::ToolButton_savClick>("Sal+", "Salva e continua")),
    RigaFinestra<F>(Attrezzo<&F::ToolButton_InsNu, &F::ToolButton_InsNuClick>("Nuovo")),
    RigaFinestra<F>(Attrezzo<&F::ToolButton_InsLot, &F::ToolButton_InsLotClick>("Lotto")),
    RigaFinestra<F>(Attrezzo<&F::ToolButton5, &F::ToolButton5Click>("Azz.", "Azzera dati")),
    RigaFinestra<F>(Attrezzo<&F::ToolButton9, &F::ToolButton9Click>("Cop.", "Copia in appunti")),
    RigaFinestra<F>(Attrezzo<&F::ToolButton10, &F::ToolButton10Click>("Inc.", "Incolla da appunti")),
    RigaFinestra<F>(Attrezzo<&F::ToolButton14, &F::ToolButton14Click>("Cod.")),
    RigaFinestra<F>(Attrezzo<&F::ToolButton12, &F::ToolButton12Click>("C.B.")),
    RigaFinestra<F>(
        Attrezzo<&F::ToolButton3, &F::ToolButton3Click>("Tab.", "Visualizza tabella associata al campo")),
    RigaFinestra<F>(
        Attrezzo<&F::ToolButton4, &F::ToolButton4Click>("Info", "Per modificare le informazioni sul campo")),
    RigaFinestra<F>(Attrezzo<&F::ToolButton13, &F::BitBtn_NoteClick>("Note", "Visualizza Annotazioni")),
    RigaFinestra<F>(Attrezzo<&F::ToolButton_Email, &F::ToolButton_EmailClick>("Mail", "Componi Email")),
    RigaFinestra<F>(Attrezzo<&F::ToolButton15, &F::ToolButton15Click>("Word", "Apri Word Interno")),
    RigaFinestra<F>(Attrezzo<&F::ToolButton18, &F::ToolButton18Click>("Lett.", "Lettere e Documenti")),
    RigaFinestra<F>(Attrezzo<&F::ToolButton20, &F::ToolButton20Click>("Cart.")),
    RigaFinestra<F>(Attrezzo<&F::ToolButton22, &F::ToolButton22Click>("P.N.", "Conti di Prima Nota")),
    RigaFinestra<F>(Attrezzo<&F::ToolButton6, &F::ToolButton6Click>("Disp.", "Visualizza Quantità Disponibile")),
    RigaFinestra<F>(Attrezzo<&F::ToolButton_TabPrz, &F::ToolButton_TabPrzClick>("Grig.", "Visualizza Griglia")),
    RigaFinestra<F>(Attrezzo<&F::ToolButton7, &F::ToolButton7Click>("Calc", "Calcolatrice")),
    RigaFinestra<F>(Attrezzo<&F::ToolButton21, &F::ToolButton21Click>("Date", "Calcolatrice Date")),
    RigaFinestra<F>(Attrezzo<&F::ToolButton19, &F::ToolButton19Click>("Stam.", "Stampa")),
    RigaFinestra<F>(Attrezzo<&F::ToolButton17, &F::ToolButton17Click>("Help", "Visualizza Help")),
    // Quick search.
    RigaFinestra<F>(Ctrl<&F::Panel_Ric>().Allinea(alTop, 28).Con([](TPanel& p) { p.BevelOuter = bvNone; })),
    RigaFinestra<F>(Ctrl<&F::ComboBox_Ric>(nullptr, 4, 3, 180, 21).Al<&TComboBox::OnChange, &F::ComboBox_RicChange>()),
    RigaFinestra<F>(Ctrl<&F::JvXPButton_Ric1>("Ricerca", 188, 2, 70, 23).Disabilitata().Clic<&F::JvXPButton_Ric1Click>()),
    RigaFinestra<F>(Ctrl<&F::JvXPButton_Ric2>("Continua", 262, 2, 70, 23).Disabilitata().Clic<&F::JvXPButton_Ric2Click>()),
};

// Bottom bar: the buttons on the first line, the check boxes and labels on the second. The boxes
// of one mode (insert, modify, delete) stand where another mode's stand.
constexpr auto kBasso = std::array{
    RigaFinestra<F>(Ctrl<&F::Panel1>().Allinea(alBottom, 62).Con([](TPanel& p) { p.BevelOuter = bvNone; })),
    RigaFinestra<F>(Ctrl<&F::JvGradient1>().Allinea(alClient)),
    RigaFinestra<F>(Bottone<&F::BitBtn1, &F::BitBtn1Click>("&Salva", 6, 90).Suggerisce("Salva le modifiche. Tasto rapido F2")),
    RigaFinestra<F>(Bottone<&F::BitBtn2, &F::BitBtn2Click>("Chiudi", 100, 80).Con([](TBitBtn& b) { b.Cancel = true; })),
    RigaFinestra<F>(Bottone<&F::BitBtn_Note, &F::BitBtn_NoteClick>("Note", 184, 64)),
    RigaFinestra<F>(Bottone<&F::BitBtn_EC, &F::BitBtn_ECClick>("E/C", 252, 48)),
    RigaFinestra<F>(Bottone<&F::BitBtnCatRic, &F::BitBtnCatRicClick>("Gruppi di Ric.", 304, 92)),
    RigaFinestra<F>(Bottone<&F::BitBtn_Colr, &F::BitBtn_ColrClick>("Colore sfondo", 400, 92)),
    RigaFinestra<F>(Ctrl<&F::Panel4_Colr>("Colore articolo", 496, 4, 100, 25).Clic<&F::Panel4_ColrClick>()),
    RigaFinestra<F>(Ctrl<&F::BitBtn_HotLine>().Nascosta()),
    RigaFinestra<F>(Ctrl<&F::BitBtn_Scad>().Nascosta()),
    RigaFinestra<F>(Ctrl<&F::BitBtn_ScadAss>().Nascosta()),
    RigaFinestra<F>(Ctrl<&F::Label_Crono>().Nascosta()),
    RigaFinestra<F>(Ctrl<&F::CheckBox_Hesci>().Nascosta()),
    RigaFinestra<F>(Ctrl<&F::Label1>(nullptr, 604, 9, 100, 13)),
    RigaFinestra<F>(Ctrl<&F::Label3>("Lung. 0/0", 620, 40, 90, 13)),
    RigaFinestra<F>(Casella<&F::CheckBox1>("Segnala salvataggio", 6, 130)),
    RigaFinestra<F>(Casella<&F::CheckBox6>("Controlla", 140, 76).Con([](TCheckBox& c) { c.Checked = true; })),
    RigaFinestra<F>(Casella<&F::CheckBox4>("Inserisci in successione", 220, 150).Clic<&F::CheckBox4Click>()),
    RigaFinestra<F>(Casella<&F::CheckBox2>("Azzera dopo l'inserimento", 374, 160).Condivide<&F::CheckBox3>()),
    RigaFinestra<F>(Casella<&F::CheckBox_sav>("Proteggi", 220, 76).Condivide<&F::CheckBox4>().Clic<&F::CheckBox_savClick>()),
    RigaFinestra<F>(Casella<&F::CheckBox3>("Cancella tutti", 220, 160).Condivide<&F::CheckBox4>()),
    RigaFinestra<F>(Casella<&F::CheckBox_VsCm>("Commenti", 538, 78).Clic<&F::CheckBox_VsCmClick>()),
};

// Right-hand panel: help and photo.
constexpr auto kDestra = std::array{
    RigaFinestra<F>(Ctrl<&F::Panel2>().Allinea(alRight, 280).Con([](TPanel& p) { p.BevelOuter = bvNone; })),
    RigaFinestra<F>(Ctrl<&F::Splitter1>().Allinea(alRight, 4).Con([](TSplitter& s) { s.MinSize = 260; })
                        .Al<&TSplitter::OnMoved, &F::Splitter1Moved>()),
    RigaFinestra<F>(Ctrl<&F::PageControl2>().Allinea(alClient).Al<&TPageControl::OnChange, &F::PageControl2Change>()),
    RigaFinestra<F>(Ctrl<&F::TabSheet_Help>("Help")),
    // The photo page belongs to the photo frame, which is not part of the program yet.
    RigaFinestra<F>(Ctrl<&F::TabSheet_Foto>("Foto").Con([](TTabSheet& t) { t.TabVisible = false; })),
    RigaFinestra<F>(Ctrl<&F::RadioGroup_Help>("  Visualizza: ").Allinea(alTop, 40).Con([](TRadioGroup& g) {
      // The archive keeps the choice as an index into these lines (TpVisHelpIns: 0 "Dato", 1
      // "Help", 2 "Info", 3 "Note"). Reordering them would change the meaning of settings already
      // saved, and a fifth entry would also need the clamp in PreparaFinestraElemento widened.
      g.Items.SetText("Dato\r\nHelp\r\nInfo\r\nNote");
      g.Columns = 4;
    }).Clic<&F::RadioGroup_HelpClick>()),
    RigaFinestra<F>(Ctrl<&F::Label2_help>().Allinea(alTop, 34).Con([](TLabel& l) {
      l.WordWrap = true;
      l.AutoSize = false;
    })),
    RigaFinestra<F>(Ctrl<&F::Label2_Tab>().Allinea(alTop, 30).Con([](TLabel& l) {
      l.WordWrap = true;
      l.AutoSize = false;
      l.Font.Color = clNavy;
    })),
    RigaFinestra<F>(Ctrl<&F::RichEdit_Help>().Allinea(alClient).Con([](TRichEdit& r) { r.ReadOnly = true; })),
    RigaFinestra<F>(Ctrl<&F::Panel_Foto>().Allinea(alTop, 58).Con([](TPanel& p) { p.BevelOuter = bvNone; })),
    RigaFinestra<F>(Ctrl<&F::CheckBox_VisFoto>("Foto", 4, 4, 50, 17).Clic<&F::CheckBox_VisFotoClick>()),
    RigaFinestra<F>(Ctrl<&F::CheckBox_CaricaFotoAuto>("Auto", 58, 4, 50, 17).Nascosta()),
    RigaFinestra<F>(Ctrl<&F::Button_FotoIns>("Inserisci", 4, 28, 59, 23).Clic<&F::Button_FotoInsClick>()),
    RigaFinestra<F>(Ctrl<&F::Button_FotoCanc>("Cancella", 66, 28, 59, 23).Clic<&F::Button_FotoCancClick>()),
    RigaFinestra<F>(Ctrl<&F::Button_FotoInc>("Incolla", 128, 28, 59, 23).Clic<&F::Button_FotoIncClick>()),
    RigaFinestra<F>(Ctrl<&F::Button_FotoCop>("Copia", 190, 28, 40, 23).Clic<&F::Button_FotoCopClick>()),
    RigaFinestra<F>(Ctrl<&F::Button_FotoZoom>("Zoom", 233, 28, 40, 23).Clic<&F::Button_FotoZoomClick>()),
    RigaFinestra<F>(Ctrl<&F::FrameVsFt>().Allinea(alClient)),
};

// The value pages: the first is typed into, the others show the fields of their page.
constexpr auto kPagine = UnisciRighe<F>(
    std::array{
        RigaFinestra<F>(Ctrl<&F::PageControl1>().Allinea(alClient).Al<&TPageControl::OnChange, &F::PageControl1Change>()),
        RigaFinestra<F>(Ctrl<&F::TabSheet_Ana>("Anagrafica")),
    },
    Pagina<&F::TabSheet_pg1, &F::StringGrid_pg1>("Pg1"), Pagina<&F::TabSheet_pg2, &F::StringGrid_pg2>("Pg2"),
    Pagina<&F::TabSheet_pg3, &F::StringGrid_pg3>("Pg3"), Pagina<&F::TabSheet_pg4, &F::StringGrid_pg4>("Pg4"),
    Pagina<&F::TabSheet_pg5, &F::StringGrid_pg5>("Pg5"),
    std::array{
        RigaFinestra<F>(Ctrl<&F::StringGridk2>()
                            .Allinea(alClient)
                            .Con([](TStringGrid& g) { PreparaGriglia(g, true); })
                            .Al<&TStringGrid::OnDrawCell, &F::StringGridDrawCell>()
                            .Al<&TStringGrid::OnKeyDown, &F::StringGridk2KeyDown>()
                            .Al<&TStringGrid::OnKeyUp, &F::StringGridk2KeyUp>()
                            .Al<&TStringGrid::OnSelectCell, &F::StringGridk2SelectCell>()
                            .Al<&TStringGrid::OnClick, &F::StringGridk2Click>()
                            .Al<&TStringGrid::OnDblClick, &F::StringGridk2DblClick>()),
        // Six handlers fill a row: the rest in a row of their own.
        RigaFinestra<F>(Ctrl<&F::StringGridk2>()
                            .Al<&TStringGrid::OnExit, &F::StringGridk2Exit>()
                            .Al<&TStringGrid::OnSetEditText, &F::StringGridk2SetEditText>()),
        RigaFinestra<F>(Ctrl<&F::Button_tab>("...", 0, 0, 20, 18).Nascosta().Clic<&F::ToolButton3Click>()),
        RigaFinestra<F>(Nascosta<&F::StringGridk1>(1)),
        RigaFinestra<F>(Nascosta<&F::StringGrid_Tab>(2)),
        RigaFinestra<F>(Nascosta<&F::StringGrid_Ant>(0)),
    });

constexpr auto kControlli = UnisciRighe<F>(kBarre, kBasso, kDestra, kPagine);

}  // namespace qoinseri

TFormInser::TFormInser() : TForm("TFormInser") {
  HelpContext = 15;
  // The place is kept per archive (form name + "-" + archive number) by the window itself.
  RememberPlacement = false;
  Menu = &MainMenu1;
  // Multiplied before dividing, because 89 / 100 alone is 0 in integers: a screen 1080 high gives
  // 961.
  Height = Screen->Height * 89 / 100;
  Width = 780;
  DisponiFinestra(*this, qoinseri::kFinestra, qoinseri::kControlli);
  // Index 0 is the page typed into, 1 to 5 the extra ones. CostruisciPagine and CopiaPagine use
  // one number for the sheet, its grid and the archive's page settings, so both arrays must keep
  // the same order.
  Pagine = {&TabSheet_Ana, &TabSheet_pg1, &TabSheet_pg2, &TabSheet_pg3, &TabSheet_pg4, &TabSheet_pg5};
  GrigliePagine = {&StringGridk2, &StringGrid_pg1, &StringGrid_pg2, &StringGrid_pg3, &StringGrid_pg4, &StringGrid_pg5};

  // Menus.
  File1 = MainMenu1.Items.Add("&File");
  Salva1 = qoinseri::Voce(File1, "Salva", Evento(this, &TFormInser::BitBtn1Click), VK_F2);
  SalvaContinua1 = qoinseri::Voce(File1, "Salva e continua", Evento(this, &TFormInser::ToolButton_savClick));
  SalvaNuovo1 = qoinseri::Voce(File1, "Salva come Nuovo", Evento(this, &TFormInser::ToolButton_InsNuClick), VK_F12);
  DuplicaLotto1 = qoinseri::Voce(File1, "Duplica x Nuovo Lotto", Evento(this, &TFormInser::ToolButton_InsLotClick));
  File1->AddSeparator();
  Stampa1 = qoinseri::Voce(File1, "Stampa", Evento(this, &TFormInser::ToolButton19Click));
  File1->AddSeparator();
  Esci1 = qoinseri::Voce(File1, "Esci", Evento(this, &TFormInser::BitBtn2Click));
  Modifica1 = MainMenu1.Items.Add("&Modifica");
  AzzeraDati1 = qoinseri::Voce(Modifica1, "Azzera Dati", Evento(this, &TFormInser::ToolButton5Click));
  CopiaAppunti1 = qoinseri::Voce(Modifica1, "Copia in appunti", Evento(this, &TFormInser::ToolButton9Click), VK_F5);
  IncollaAppunti1 = qoinseri::Voce(Modifica1, "Incolla da appunti", Evento(this, &TFormInser::ToolButton10Click), VK_F6);
  NuovoCodice1 = qoinseri::Voce(Modifica1, "Assegna Nuovo Codice", Evento(this, &TFormInser::ToolButton14Click));
  CodiceBarre1 = qoinseri::Voce(Modifica1, "Crea Nuovo Codice a Barre", Evento(this, &TFormInser::ToolButton12Click));
  Modifica1->AddSeparator();
  RicercaParola1 = qoinseri::Voce(Modifica1, "Ricerca Parola", Evento(this, &TFormInser::JvXPButton_Ric1Click),
                        ShortCut('F', scCtrl));
  ContinuaRicerca1 = qoinseri::Voce(Modifica1, "Continua Ricerca", Evento(this, &TFormInser::JvXPButton_Ric2Click), VK_F3);
  Strumenti1 = MainMenu1.Items.Add("S&trumenti");
  VisTabella1 = qoinseri::Voce(Strumenti1, "Visualizza Tabella Associata", Evento(this, &TFormInser::ToolButton3Click), VK_F8);
  InfoCampo1 = qoinseri::Voce(Strumenti1, "Informazioni sul Campo", Evento(this, &TFormInser::ToolButton4Click));
  Note1 = qoinseri::Voce(Strumenti1, "Visualizza Note\t", Evento(this, &TFormInser::BitBtn_NoteClick), VK_F4);
  Calcolatrice1 = qoinseri::Voce(Strumenti1, "Calcolatrice", Evento(this, &TFormInser::ToolButton7Click));
  CalcolaDate1 = qoinseri::Voce(Strumenti1, "Calcolatrice Date", Evento(this, &TFormInser::ToolButton21Click));
  Email1 = qoinseri::Voce(Strumenti1, "Componi Email", Evento(this, &TFormInser::ToolButton_EmailClick), VK_F7);
  WordInterno1 = qoinseri::Voce(Strumenti1, "Apri Word Interno", Evento(this, &TFormInser::ToolButton15Click));
  Lettere1 = qoinseri::Voce(Strumenti1, "Lettere e Documenti", Evento(this, &TFormInser::ToolButton18Click), VK_F9);
  ApriCartella1 = qoinseri::Voce(Strumenti1, "Apri Cartella", Evento(this, &TFormInser::ToolButton20Click));
  ContiPnota1 = qoinseri::Voce(Strumenti1, "Conti di Prima Nota", Evento(this, &TFormInser::ToolButton22Click));
  QtaDisponibile1 = qoinseri::Voce(Strumenti1, "Visualizza Q.tà Disponibile", Evento(this, &TFormInser::ToolButton6Click));
  TabPrezzi1 = qoinseri::Voce(Strumenti1, "Visualizza Griglia", Evento(this, &TFormInser::ToolButton_TabPrzClick));
  EstrattoConto1 = qoinseri::Voce(Strumenti1, "Estratto Conto", Evento(this, &TFormInser::BitBtn_ECClick), VK_F11);
  GruppoRicerca1 = qoinseri::Voce(Strumenti1, "Assegna Gruppo per la Ricerca", Evento(this, &TFormInser::BitBtnCatRicClick));
  ColoreSfondo1 = qoinseri::Voce(Strumenti1, "Definisci Colore Sfondo", Evento(this, &TFormInser::BitBtn_ColrClick));
  ColoreArticolo1 = qoinseri::Voce(Strumenti1, "Definisci Colore Articolo", Evento(this, &TFormInser::Panel4_ColrClick));
  Foto1 = MainMenu1.Items.Add("F&oto");
  FotoVisibile1 = qoinseri::Voce(Foto1, "Foto", [this](TObject*) { CheckBox_VisFoto.Checked = !CheckBox_VisFoto.Checked; });
  FotoInserisci1 = qoinseri::Voce(Foto1, "Inserisci", Evento(this, &TFormInser::Button_FotoInsClick));
  FotoCancella1 = qoinseri::Voce(Foto1, "Cancella", Evento(this, &TFormInser::Button_FotoCancClick));
  FotoIncolla1 = qoinseri::Voce(Foto1, "Incolla", Evento(this, &TFormInser::Button_FotoIncClick));
  FotoCopia1 = qoinseri::Voce(Foto1, "Copia", Evento(this, &TFormInser::Button_FotoCopClick));
  FotoZoom1 = qoinseri::Voce(Foto1, "Zoom", Evento(this, &TFormInser::Button_FotoZoomClick));
  Help1 = MainMenu1.Items.Add("&Help");
  VisHelp1 = qoinseri::Voce(Help1, "Visualizza Help", Evento(this, &TFormInser::ToolButton17Click), VK_F1);

  RichEdit_Help.PopupMenu = &PopupMenu_Help;
  PopupMenu_Help.Items.Add("Taglia", Evento(this, &TFormInser::TagliaHelpClick));
  PopupMenu_Help.Items.Add("Copia", Evento(this, &TFormInser::CopiaHelpClick));
  PopupMenu_Help.Items.Add("Incolla", Evento(this, &TFormInser::IncollaHelpClick));
  // The window has its own CheckBox_VisFoto above the frame; the frame's box would be a second one
  // for the same picture.
  FrameVsFt.CheckBox_VisFoto.Visible = false;
  PageControl2.ActivePage = &TabSheet_Help;
  PageControl1.ActivePage = &TabSheet_Ana;

  OpenPictureDialog1.Filter =
      "All (*.jpg;*.jpeg)|*.jpg;*.jpeg|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg";
  OpenPictureDialog1.InitialDir = RisolviCartella(Cartelle.CartellaArchivi);

  // Connected after the controls, the page arrays and the menus exist, so these handlers do not
  // run on a half-built window.
  OnShow = Evento(this, &TFormInser::FormShow);
  OnClose = Evento(this, &TFormInser::FormClose);
  OnCloseQuery = Evento(this, &TFormInser::FormCloseQuery);
  OnResize = Evento(this, &TFormInser::FormResize);
  Realign();
}

// ---------------------------------------------------------------------------------------------
// Fields of the grids

int TFormInser::CampoRiga(int riga) const {
  // Turns a grid row into a field number through the archive's table of positions, which starts at
  // 1: row 0 reads entry 1. The answer is 0 without an archive, for a negative row, and for a row
  // past the active fields or the size of the table; callers take 0 as "no field".
  const RecArchivio* a = ArchivioCorrente;
  if (!a || riga < 0 || riga + 1 > a->AritaAtt2_0Ana1Ric[0] || riga + 1 > MaxCampiArchivio) return 0;
  return a->DatiCampi[static_cast<size_t>(riga + 1)].CorrDaAttANum21_0Ana1Ric[0];
}

// The way back from CampoRiga: a stored position of 3 gives row 2. A stored 0 gives -1, the same
// answer as an invalid field number, so callers test for r >= 0 before they touch StringGridk2.
int TFormInser::RigaCampo(int campo) const {
  const RecArchivio* a = ArchivioCorrente;
  if (!qoinseri::CampoOk(a, campo)) return -1;
  return a->DatiCampi[static_cast<size_t>(campo)].CorrDaNumAAtt12_0Ana1Ric[0] - 1;
}

// The visible grid comes first because it may hold text typed but not yet copied down. A field
// without a row there is read from the hidden StringGridk1, where field n is in row n - 1.
std::string TFormInser::LeggiCampoGriglia(int campo) const {
  if (!qoinseri::CampoOk(ArchivioCorrente, campo)) return "";
  const int r = RigaCampo(campo);
  if (r >= 0 && r < StringGridk2.RowCount) return TogliSpazi(StringGridk2.Cells(2, r));
  return TogliSpazi(StringGridk1.Cells(0, campo - 1));
}

// Both copies are written, so they agree without waiting for the copy made in SalvaDati. The extra
// pages are not refreshed here: a caller that changes values while they are in use follows with
// CopiaPagine.
void TFormInser::ScriviCampoGriglia(int campo, const std::string& testo) {
  if (!qoinseri::CampoOk(ArchivioCorrente, campo)) return;
  const int r = RigaCampo(campo);
  if (r >= 0 && r < StringGridk2.RowCount) StringGridk2.Cells(2, r) = testo;
  if (campo - 1 < StringGridk1.RowCount) StringGridk1.Cells(0, campo - 1) = testo;
}

// n is a definition number, looked up in the archive, and k an offset from the field found: with
// definition n at field 7, k = 2 writes field 9. The sum is checked again because the offset may
// lead outside the archive. A definition the archive lacks is passed over, and Modificato stays as
// it was.
void TFormInser::ImpostaCampoDef(int n, int k, const std::string& testo) {
  const int campo = TrovaCampoDef(ArchivioCorrente, n);
  if (campo <= 0) return;
  const int c = campo + k;
  if (!qoinseri::CampoOk(ArchivioCorrente, c)) return;
  // Never cut: the save refuses what does not fit, naming the field.
  ScriviCampoGriglia(c, ValoreDaScrivere(ArchivioCorrente, c, TogliSpazi(testo)));
  Modificato = true;
}

// ---------------------------------------------------------------------------------------------
// Pages

void TFormInser::CostruisciPagine() {
  // Shares the active fields out among the five extra pages. MappaPagine records, for each row of
  // the main grid, the page and the row it is shown on, and CopiaPagine copies along that map. A
  // changed field layout therefore needs this method again before any copying.
  RecArchivio* a = ArchivioCorrente;
  const int conteggio = a ? a->AritaAtt2_0Ana1Ric[0] : 0;
  MappaPagine.assign(static_cast<size_t>(std::max(0, conteggio)), RigaPagina{});
  // Six counters so that the page number is the index; entry 0 stays unused.
  int righe[6] = {0, 0, 0, 0, 0, 0};
  int senzaPagina = 0;
  const bool gestite = a && a->DAT.GestNomiPagInsAnagOk;
  if (gestite) {
    for (int pos = 1; pos <= conteggio; ++pos) {
      const int campo = CampoRiga(pos - 1);
      const int pg = qoinseri::CampoOk(a, campo) ? a->DatiCampi[static_cast<size_t>(campo)].NumPgVis : 0;
      if (pg >= 1 && pg <= 5) {
        // Counted first and then used as an index from 0: the first field met for page 2 goes to
        // its row 0, the third to row 2, in the order of the main grid.
        ++righe[pg];
        MappaPagine[static_cast<size_t>(pos - 1)] = RigaPagina{pg, righe[pg] - 1};
      } else {
        ++senzaPagina;
      }
    }
  }
  // The extra pages are in use only if at least one field names a page from 1 to 5. With 12 fields
  // and none assigned, 12 < 12 is false and the main page stands alone.
  PagineInUso = gestite && senzaPagina < conteggio;
  PaginaMostrata = 0;
  for (int p = 1; p <= 5; ++p) {
    // Fields of a page that is switched off are not lost to the user: the main page lists every
    // active field, whatever its page.
    const bool visibile = PagineInUso && a->DAT.VisPagInsAnagOk[static_cast<size_t>(p)] && righe[p] > 0;
    Pagine[p]->TabVisible = visibile;
    // A page without a name keeps its tab's own caption rather than an empty tab.
    const std::string nome = a ? TogliSpazi(a->DAT.NomiPagInsAnag[static_cast<size_t>(p)]) : "";
    Pagine[p]->Caption = nome.empty() ? "Pg" + std::to_string(p) : a->DAT.NomiPagInsAnag[static_cast<size_t>(p)];
    // A page without fields still keeps one row, the minimum that the other grids of the window
    // are given too.
    GrigliePagine[p]->RowCount = std::max(1, righe[p]);
    if (!visibile) GrigliePagine[p]->ClearCells();
  }
  PageControl1.ActivePage = &TabSheet_Ana;
  CopiaPagine();
}

// The copy goes one way, from the main grid to the pages: they only show, and SalvaDati reads
// StringGridk2. The smaller of the two counts is used because the main grid keeps one row even
// when the archive has no active fields and the map is empty.
void TFormInser::CopiaPagine() {
  if (!PagineInUso) return;
  const int n = std::min<int>(StringGridk2.RowCount, static_cast<int>(MappaPagine.size()));
  for (int r = 0; r < n; ++r) {
    const RigaPagina& m = MappaPagine[static_cast<size_t>(r)];
    if (m.Pagina < 1 || m.Pagina > 5) continue;
    TStringGrid& g = *GrigliePagine[m.Pagina];
    if (m.Riga >= g.RowCount) continue;
    for (int c = 0; c < 3; ++c) g.Cells(c, m.Riga) = StringGridk2.Cells(c, r);
  }
}

// ---------------------------------------------------------------------------------------------
// Preparing an opening

void TFormInser::PreparaFinestraElemento(bool mostraEC, bool consentiSuccessione) {
  // Sets the window up for one opening from the mode flags and the archive's settings, so both
  // must be in place before the call. It decides which commands show, which fields get special
  // checks, and writes positions and names in the rows; the values come afterwards, from
  // CaricaCampiGriglie. The window is reused, so visibility is assigned both ways and not only
  // switched on.
  RecArchivio* a = ArchivioCorrente;
  if (!a) return;
  ConsentiEC = mostraEC;
  const bool articoli = a->DAT.TipoArchArticoliOk;
  const bool insMod = ModoInserisci || ModoModifica;
  const Tarchivio tipo = a->TipoArc7;
  // A new item may be entered in all its sizes and colours at once.
  ModoTaglieColori = PreparaMisureColori(ModoInserisci && articoli, a);
  std::string modo = ModoInserisci ? "Inserisci" : ModoModifica ? "Modifica" : ModoVisualizza ? "Visualizza" : "Cancella";
  Caption = modo + " " + TrovaNomeTipoSing(tipo);

  // Save / Ok / Cancella.
  const int selezionati = a->PElemtr && !ModoInserisci ? ContaValidoSel(ElementoCorrente ? ElementoCorrente : a->PE) : 0;
  BitBtn1.Visible = true;
  if (insMod) {
    BitBtn1.Caption = "&Salva";
    BitBtn1.Hint = "Salva le modifiche. Tasto rapido F2";
    Salva1->Caption = "Salva";
  } else if (ModoVisualizza) {
    BitBtn1.Caption = "Ok";
    BitBtn1.Hint = "Visualizza l'elemento successivo. Tasto rapido F2";
    Salva1->Caption = "Ok";
    // When viewing, this button only leads to the next element, so it needs more than one
    // selected.
    BitBtn1.Visible = selezionati > 1;
  } else {
    BitBtn1.Caption = "Cancella";
    BitBtn1.Hint = "Cancella l'elemento visualizzato";
    Salva1->Caption = "Cancella";
  }
  Salva1->Visible = BitBtn1.Visible;
  // The count starts from the current element, or from the first of the archive when there is
  // none, and includes it: with 5 selected the label reads "Restano 4".
  Label1.Visible = selezionati > 1;
  if (!ModoInserisci) Label1.Caption = "Restano " + FormattaIntero(selezionati - 1);
  CheckBox3.Visible = ModoCancella && selezionati > 1;
  CheckBox3.Caption = "Cancella tutti (" + FormattaIntero(selezionati) + ")";
  Label3.Visible = !ModoCancella;
  CheckBox1.Visible = insMod;
  CheckBox6.Visible = insMod;
  CheckBox1.Checked = UltInser.InserVal1;
  CheckBox2.Checked = UltInser.InserVal2;
  // The order of these lines matters: the tick of CheckBox4 depends on its visibility, and the
  // visibility of CheckBox2 on that tick.
  CheckBox4.Visible = ModoInserisci && consentiSuccessione;
  CheckBox4.Checked = CheckBox4.Visible && UltInser.InserVal3;
  CheckBox2.Visible = ModoInserisci && CheckBox4.Checked;
  CheckBox_sav.Visible = ModoModifica;
  // A tick left from an earlier modification is dropped in the other modes. In a new modification
  // this method leaves it, and ImpostaBottoniSalva then starts with saving disabled.
  if (!ModoModifica) CheckBox_sav.Checked = false;
  ToolButton_sav.Visible = ModoModifica;
  SalvaContinua1->Visible = ModoModifica;
  ToolButton_InsNu.Visible = ModoModifica && !ModoLottoProduzione;
  SalvaNuovo1->Visible = ToolButton_InsNu.Visible;
  ToolButton_InsNu.Hint = TrovaNomeTipoSingDet(tipo) + " che si sta modificando viene inserito come nuovo";
  ToolButton_InsLot.Visible = !ParametriSys.ProduzioneDisattivaOk && insMod && articoli;
  DuplicaLotto1->Visible = ToolButton_InsLot.Visible;
  ToolButton_InsLot.Hint = ModoInserisci ? "Inserisce il lotto di produzione"
                                         : "Crea un duplicato dell'articolo per un nuovo lotto di produzione";
  ToolButton5.Visible = insMod;
  AzzeraDati1->Visible = insMod;
  ToolButton10.Visible = insMod;
  IncollaAppunti1->Visible = insMod;
  ToolButton14.Visible = ToolButton5.Visible && a->DAT.InserCodAutoOk;
  NuovoCodice1->Visible = ToolButton14.Visible;
  ToolButton14.Hint = qoinseri::CampoOk(a, a->DAT.NUMC_CODICE_AUT)
                          ? "Assegna il primo codice disponibile al campo \"" +
                                LeggiNomeCampo(a, a->DAT.NUMC_CODICE_AUT) + "\""
                          : "";
  // One button, two commands: a bar code for items, the codice fiscale for the other archives. The
  // first is offered only where values can be changed, the second in every mode.
  if (articoli) {
    ToolButton12.Hint = "Consente di calcolare un nuovo codice a barre interno";
    CodiceBarre1->Caption = "Crea Nuovo Codice a Barre";
    ToolButton12.Visible = ToolButton5.Visible;
  } else {
    ToolButton12.Hint = "Consente di calcolare il codice fiscale";
    CodiceBarre1->Caption = "Calcolo Codice Fiscale";
    ToolButton12.Visible = true;
  }
  CodiceBarre1->Visible = ToolButton12.Visible;
  // While inserting, these controls appear only for the entry of sizes and colours, and their
  // captions and hints change with that role.
  const bool note = !ModoInserisci || ModoTaglieColori;
  BitBtn_Note.Visible = note;
  ToolButton13.Visible = note;
  Note1->Visible = note;
  if (ModoTaglieColori) {
    BitBtn_Note.Caption = "Taglie";
    BitBtn_Note.Hint = "Consente di inserire articoli di diverse Taglie e Colori";
    Note1->Caption = "Taglie e Colori";
  } else {
    BitBtn_Note.Caption = "Note";
    BitBtn_Note.Hint = "Visualizza Annotazioni";
    Note1->Caption = "Visualizza Note\t";
  }
  ToolButton13.Enabled = !(ModoLottoProduzione && ModoTaglieColori);
  ToolButton20.Visible = !ModoInserisci;
  ApriCartella1->Visible = !ModoInserisci;
  ToolButton20.Hint = "Apre la cartella con i file archiviati per " + TrovaNomeTipoSingDet(tipo);
  BitBtn_EC.Visible = !ModoInserisci && tipo != AArticoli78 && tipo != APersonale78 && mostraEC;
  EstrattoConto1->Visible = BitBtn_EC.Visible;
  Panel4_Colr.Visible = articoli && ControllaTaglieColori() && qoinseri::CampoOk(a, a->DAT.iNcColArt);
  ColoreArticolo1->Visible = Panel4_Colr.Visible;
  ToolButton_Email.Visible = !articoli && a->DAT.iNcEmail >= 1;
  Email1->Visible = ToolButton_Email.Visible;
  ToolButton22.Visible = insMod && tipo == AFornitori7 && qoinseri::CampoOk(a, a->DAT.iNcRegPnot);
  ContiPnota1->Visible = ToolButton22.Visible;
  ToolButton6.Visible = ParametriSys.GestImpegnatoOk && articoli && !ModoInserisci;
  QtaDisponibile1->Visible = ToolButton6.Visible;
  const bool foto = a->DAT.GestFotoOk;
  for (TControl* c : std::initializer_list<TControl*>{&Button_FotoIns, &Button_FotoCanc, &Button_FotoInc, &Button_FotoCop})
    c->Visible = insMod;
  for (TMenuItem* m : {FotoInserisci1, FotoCancella1, FotoIncolla1, FotoCopia1}) m->Visible = insMod;
  CheckBox_VisFoto.Visible = foto;
  Foto1->Visible = foto;
  CheckBox_VisFoto.Checked = foto && a->DAT.VisFotoInsOk;
  TabSheet_Foto.TabVisible = foto;
  PageControl2.ActivePage = foto && PaginaFotoUltima ? &TabSheet_Foto : &TabSheet_Help;
  RadioGroup_Help.Visible = !ModoInserisci;
  {
    // The stored index is brought into range before use: a 3 stays 3 when modifying but becomes 1
    // when inserting, and a negative number becomes 0 in both cases.
    int indice = a->DAT.TpVisHelpIns;
    indice = ModoInserisci ? std::clamp(indice, 0, 1) : std::clamp(indice, 0, 3);
    RadioGroup_Help.ItemIndex = indice;
  }
  CheckBox_VsCm.Visible = a->DAT.VisCommTabAnaOk;
  // Both cases need TabellaPrezziQtaOk. Without TabellaPrezziUnicaOk the archive must also have
  // the field iNcTabPrz, and inserting and modifying both qualify; with it only modifying does.
  ToolButton_TabPrz.Visible =
      tipo == AArticoli78 &&
      ((ParametriSys.TabellaPrezziQtaOk && !ParametriSys.TabellaPrezziUnicaOk && insMod &&
        qoinseri::CampoOk(a, a->DAT.iNcTabPrz)) ||
       (ParametriSys.TabellaPrezziQtaOk && ParametriSys.TabellaPrezziUnicaOk && ModoModifica));
  TabPrezzi1->Visible = ToolButton_TabPrz.Visible;
  BitBtn_Colr.Visible = insMod && qoinseri::CampoOk(a, a->DAT.iNcColSfo) && a->DAT.GestColoreOk;
  ColoreSfondo1->Visible = BitBtn_Colr.Visible;
  BitBtnCatRic.Visible = insMod && qoinseri::CampoOk(a, a->DAT.iNcCatRic);
  GruppoRicerca1->Visible = BitBtnCatRic.Visible;
  for (TControl* c : std::initializer_list<TControl*>{&BitBtn_HotLine, &BitBtn_Scad, &BitBtn_ScadAss, &Label_Crono,
                                                      &CheckBox_Hesci})
    c->Visible = false;
  // Only goEditing changes, so the lines and the Tab movement set by PreparaGriglia remain.
  StringGridk2.Options = insMod ? (StringGridk2.Options | goEditing) : (StringGridk2.Options & ~goEditing);

  // Special fields of this opening.
  CampoCitta = CampoPiva = CampoCodFisc = CampoDuplicato = CampoColore = -1;
  // The members just set to -1 mean "no such check in this opening". They are reset in all modes
  // because the previous opening may have been on an archive of another type.
  if (insMod) {
    // TrovaCampoDef signals a missing field with a number not above 0; it becomes -1 here so that
    // these members share one mark for "absent".
    auto fisico = [a](int d) {
      const int c = TrovaCampoDef(a, d);
      return c > 0 ? c : -1;
    };
    if (articoli) {
      CampoColore = fisico(51);
    } else {
      // Definition 4 is followed only when the archive also has definition 5 or 6; by itself it
      // would leave nothing to bring up to date.
      if (a->DAT.AggiornareCapOk && EsisteCampoDef(a, 4) && (EsisteCampoDef(a, 5) || EsisteCampoDef(a, 6)))
        CampoCitta = fisico(4);
      if (a->DAT.ControllarePivaOk) CampoPiva = fisico(9);
      if (a->DAT.ControllareCFisOk) CampoCodFisc = fisico(10);
    }
  }
  // This concerns the check on new elements under ContrDuplInserOk. SalvaDati makes a separate one
  // before adding the record, under ContrDuplFinalOk.
  if (ModoInserisci && a->DAT.ContrDuplInserOk && qoinseri::CampoOk(a, a->DAT.CAMPO_EL_CONTR))
    CampoDuplicato = a->DAT.CAMPO_EL_CONTR;

  // Rows: position and name of every active field.
  const int conteggio = std::max(0, a->AritaAtt2_0Ana1Ric[0]);
  StringGridk2.RowCount = std::max(1, conteggio);
  StringGridk2.ClearCells();
  for (int r = 0; r < conteggio; ++r) {
    const int campo = CampoRiga(r);
    std::string pos = FormattaInteroVuoto(r + 1);
    std::string nome;
    // Marks for the user: " #" after the position of a field with a table, so the third reads "3
    // #", and "* " before the name of the field that SalvaDati tests for empty and duplicate
    // values. A row whose field number is not valid keeps its position and an empty name.
    if (qoinseri::CampoOk(a, campo)) {
      const INF_CAMPI& c = a->DatiCampi[static_cast<size_t>(campo)];
      if (c.EsisteTabOk) pos += " #";
      nome = (campo == a->DAT.CAMPO_EL_CONTR ? "* " : "") + c.NomeCampo;
    }
    StringGridk2.Cells(0, r) = pos;
    StringGridk2.Cells(1, r) = nome;
  }
  // StringGridk1 has a row for each field of the archive, active or not, while StringGrid_Tab
  // follows the active ones, so the two counts can differ.
  StringGridk1.RowCount = std::max(1, a->Arita);
  StringGrid_Tab.RowCount = std::max(1, conteggio);
  StringGrid_Tab.ClearCells();
  ChiudiAbilitato = true;
  ImpostaBottoniSalva();
}

// ---------------------------------------------------------------------------------------------
// Record text to grids

void TFormInser::CaricaCampiGriglie() {
  // Splits RecordBuffer twice: by position into the visible grid and by field number into
  // StringGridk1. The second copy also holds the fields that have no row, which is how SalvaDati
  // can write them back unchanged. PreparaFinestraElemento must have sized the main grid before
  // this.
  RecArchivio* a = ArchivioCorrente;
  if (!a) return;
  std::string v;
  const int conteggio = std::max(0, a->AritaAtt2_0Ana1Ric[0]);
  for (int r = 0; r < conteggio && r < StringGridk2.RowCount; ++r) {
    const int campo = CampoRiga(r);
    EstraiCampoRecordTrim(a, RecordBuffer, campo, v);
    StringGridk2.Cells(2, r) = qoinseri::CampoOk(a, campo) ? v : "";
  }
  StringGridk1.RowCount = std::max(1, a->Arita);
  for (int n = 1; n <= a->Arita; ++n) {
    EstraiCampoRecordTrim(a, RecordBuffer, n, v);
    StringGridk1.Cells(0, n - 1) = v;
  }
  // The colours are worked out from field values read through LeggiCampoGriglia, so both grids
  // have to be filled by this point.
  ImpostaColoriElemento();
  if (ModoInserisci) Label1.Caption = "Ins.pos. " + FormattaIntero(a->NUM_EL_ARCH + 1);
  MostraFotoElemento();
  StringGrid_Tab.ClearCells();
  if (a->DAT.GestFotoOk) {
    Button_FotoInc.Caption = "Incolla";
    Button_FotoInc.Width = 59;
    Button_FotoInc.Hint = "Incolla nella foto l\u2019immagine contenuta negli appunti";
    CheckBox_CaricaFotoAuto.Visible = false;
  }
  CopiaPagine();
  AggiornaEtichettaLunghezza();
}

void TFormInser::ImpostaColoriElemento() {
  RecArchivio* a = ArchivioCorrente;
  if (!a) return;
  const TColor finestra = ColoriFinestre.ColoreSfondo;
  if (qoinseri::CampoOk(a, a->DAT.iNcColArt)) {
    // Only a number above 100 is taken as a colour; anything lower gives the background of the
    // windows. The same limit holds for the element's own background below.
    const int c = std::atoi(LeggiColoreTesto(LeggiCampoGriglia(a->DAT.iNcColArt)).c_str());
    Panel4_Colr.Color = c > 100 ? static_cast<TColor>(c) : finestra;
  }
  int colore = 0;
  ColoreSfondo = 0;
  if (a->DAT.GestColoreOk && qoinseri::CampoOk(a, a->DAT.iNcColSfo)) {
    // Nine digits at most, so the number fits a 32-bit int: 999999999 is below 2147483647.
    const std::string cifre = EstraiCifre(LeggiCampoGriglia(a->DAT.iNcColSfo)).substr(0, 9);
    colore = std::atoi(cifre.c_str());
    if (colore <= 100) colore = 0;
    // Kept before the expiry date is considered, so the member holds the element's own colour and
    // not the one used as a warning.
    ColoreSfondo = colore;
  }
  if (a->DAT.GestScadenzaOk && qoinseri::CampoOk(a, a->DAT.iNcScadenza)) {
    const int32_t oggi = CompattaData(DataOggi.GiornoOggi, DataOggi.MeseOggi, DataOggi.AnnoOggi);
    const int32_t scadenza = CompattaTestoData(LeggiCampoGriglia(a->DAT.iNcScadenza));
    // While the expiry is farther away than the warning span, the grids take the archive's colour
    // even if the element has its own. Within the span the element's colour is used, and
    // ColoreScadenzaVicina steps in only when there is none.
    if (oggi + a->DAT.ggAvvisoScadenza < scadenza)
      colore = 0;
    else if (colore <= 100)
      colore = ColoreScadenzaVicina;
  }
  const TColor griglie = colore > 100 ? static_cast<TColor>(colore) : TrovaColoreArchivio(a->TipoArc7, true);
  for (TStringGrid* g : GrigliePagine) g->Color = griglie;
}

// ---------------------------------------------------------------------------------------------
// Readying for typing

void TFormInser::ApplicaPreimpostati(bool applica) {
  RecArchivio* a = ArchivioCorrente;
  if (applica && a) {
    // EstraiParte takes the first piece off the text it is given, so the loop works on copies and
    // CampiPreimpostati stays whole. The three lists run in parallel: fields "4|9", offsets "0|1"
    // and values "A|B" write A at definition 4 and B one field after definition 9. A missing
    // offset counts as 0.
    std::string campi = CampiPreimpostati.Campi, valori = CampiPreimpostati.Valori,
                offset = CampiPreimpostati.Offset;
    while (!campi.empty()) {
      const int n = std::atoi(EstraiParte(campi, '|').c_str());
      const int k = std::atoi(EstraiParte(offset, '|').c_str());
      const std::string v = EstraiParte(valori, '|');
      if (n > 0) ImpostaCampoDef(n, k, v);
    }
    CopiaPagine();
  }
  ChiudiAbilitato = true;
  BitBtn2.Enabled = true;
  Esci1->Enabled = true;
  PageControl1.ActivePage = &TabSheet_Ana;
  PaginaMostrata = 0;
  if (StringGridk2.RowCount > 0) {
    StringGridk2.TopRow = 0;
    StringGridk2.Col = 2;
    StringGridk2.Row = 0;
  }
  // Typing starts in the first value, not in the quick-search box that comes first in tab order.
  StringGridk2.SetFocus();
  AggiornaPannelloAiuto();
  // Called with both flags off: the first value is checked without moving to the next row and
  // without marking the element as modified.
  ControllaCampoCorrente(*this, false, false);
  PosizionaBottoneTabella();
  ImpostaBottoniSalva();
  // Taken after the preset values and the first check, so both belong to what the window proposes.
  // The presets do raise Modificato, yet closing without typing asks nothing, because the values
  // are equal to these.
  ValoriProposti = ValoriCampi();
}

// Works out the buttons and their menu items from the mode, the "Proteggi" box, the page on show
// and ChiudiAbilitato, so it has to run again after one of them changes. "Salva e continua" also
// wants the main page, PaginaMostrata 0.
void TFormInser::ImpostaBottoniSalva() {
  const bool protetto = ModoModifica && CheckBox_sav.Checked;
  BitBtn1.Enabled = !protetto;
  Salva1->Enabled = !protetto;
  ToolButton_sav.Enabled = BitBtn1.Enabled && PaginaMostrata == 0;
  SalvaContinua1->Enabled = ToolButton_sav.Enabled;
  BitBtn2.Enabled = ChiudiAbilitato;
  Esci1->Enabled = ChiudiAbilitato;
}

// Empties the value column and leaves positions and names, so another element can be typed in
// without preparing the window again. StringGridk1 and StringGrid_Tab are cleared whole.
void TFormInser::AzzeraGriglie() {
  for (int r = 0; r < StringGridk2.RowCount; ++r) StringGridk2.Cells(2, r) = "";
  for (int p = 1; p <= 5; ++p)
    for (int r = 0; r < GrigliePagine[p]->RowCount; ++r) GrigliePagine[p]->Cells(2, r) = "";
  StringGridk1.ClearCells();
  StringGrid_Tab.ClearCells();
}

// ---------------------------------------------------------------------------------------------
// Saving

bool TFormInser::SalvaDati(bool segnala, bool comeNuovo) {
  // The typed rows go down into StringGridk1, the layout and a changed item code are checked, and
  // each value is validated and written into the record text. The text is then merged into the
  // stored element or added as a new one; the photo and the archive's settings come last. False
  // means that the element was not stored.
  RecArchivio* a = ArchivioCorrente;
  if (!a) return false;
  // A save can start while the current cell has not been left, so its value gets the check here,
  // before it is copied.
  ControllaCampoCorrente(*this, false, false);
  const bool magazzino = a->TipoArc7 == AArticoli78;
  std::string qtaPrima, qtaDopo;
  // The quantity before the change has to be taken now, since the loop below writes the new values
  // over RecordBuffer.
  if (ModoModifica && magazzino) {
    EstraiCampoDef(a, RecordBuffer, 22, qtaPrima);
    qtaPrima = TogliSpazi(qtaPrima);
  }
  Modificato = false;
  for (int r = 0; r < StringGridk2.RowCount; ++r) {
    const int campo = CampoRiga(r);
    if (campo <= 0) {
      if (a->AritaAtt2_0Ana1Ric[0] > 0) ScriviLogDebug("@SalvaDati campo", campo);
      continue;
    }
    // The rows follow the positions and StringGridk1 the field numbers: a row 0 that shows field 5
    // goes to row 4.
    if (campo - 1 < StringGridk1.RowCount) StringGridk1.Cells(0, campo - 1) = StringGridk2.Cells(2, r);
  }
  // Never saved in a layout that is no longer the stored one.
  if (StrutturaArchivioCambiata(a)) {
    // The copy just made matters here: the typed values are carried to the new layout from
    // StringGridk1. The save stops so that the user can look them over and save again.
    RiprendiStrutturaCambiata();
    Modificato = true;
    return false;
  }
  // An item recoded: its old code goes on naming it in the journals, the personal lists and the
  // open documents until the new one is carried there; declined or not carried, nothing is saved.
  if (ModoModifica && a == ArchArticoli && a->TipoArc7 == AArticoli78 && ElementoCorrente &&
      !RiportaCodiceArticoloFinestra()) {
    Modificato = true;
    return false;
  }
  // With an empty record as the reference, each field that holds something counts as changed
  // below.
  if (ModoInserisci) RecordBuffer.clear();
  // The fields changed since the record was read: only these are saved as the window holds them.
  std::vector<bool> cambiati(static_cast<size_t>(std::max(a->Arita, 0)) + 1, false);
  std::string letto;
  // All the comparisons are finished before the next loop starts writing into RecordBuffer, which
  // is their reference. The vector is indexed by field number and has one entry more than Arita,
  // with entry 0 unused.
  for (int n = 1; n <= a->Arita; ++n) {
    EstraiCampoRecordTrim(a, RecordBuffer, n, letto);
    cambiati[static_cast<size_t>(n)] = StringGridk1.Cells(0, n - 1) != letto;
  }
  for (int n = 1; n <= a->Arita; ++n) {
    std::string v = FormattaTestoCampo(a, StringGridk1.Cells(0, n - 1), n);
    // A value wider than its field (left by a click elsewhere, a formula) is not cut: the field
    // keeps what the record held, unchanged.
    const bool entra = ValoreEntraNelCampo(a, n, v);
    // The width is tested for each value, the VAT code only where it was changed: a code already
    // in the record that the table no longer admits does not stop a save that concerns other
    // fields.
    if (!entra || (cambiati[static_cast<size_t>(n)] && !CodiceIvaAmmesso(a, n, v))) {
      MostraErrore(entra ? MessaggioIvaFuoriTabella(v) : MessaggioValoreNonEntra(a, n, v));
      // A new element has no earlier value, so the refused one becomes empty. When modifying,
      // RecordBuffer still holds the old value, because field n is written only at the end of its
      // turn. The field is then marked as unchanged, so the merge treats it as not touched here.
      v.clear();
      if (ModoModifica) EstraiCampoRecordTrim(a, RecordBuffer, n, v);
      ScriviCampoGriglia(n, v);
      cambiati[static_cast<size_t>(n)] = false;
    }
    ScriviCampo(a, RecordBuffer, v, n);
  }
  std::string testo = RecordBuffer;
  if (magazzino) {
    EstraiCampoDef(a, testo, 22, qtaDopo);
    qtaDopo = TogliSpazi(qtaDopo);
  }
  // The text is captured by reference, so calls made after SalvaElementoUnito read the merged
  // record and not the one put together above.
  auto campoDef = [a, &testo](int d) {
    std::string v;
    EstraiCampoDef(a, testo, d, v);
    return TogliSpazi(v);
  };
  if (ModoModifica) {
    if (CheckBox1.Checked) SystemBeep();
    // What another station or a posting wrote since the window read the record (a sale's stock,
    // a statement's balance) stays: the fields not changed here are taken as stored at the save.
    std::string memorizzato;
    SalvaElementoUnito(a, ElementoCorrente, testo, cambiati, &memorizzato);
    if (magazzino) {
      // Both quantities are read again after the merge. If the window had read 10 and a sale
      // stored 8 meanwhile, an untouched field gives 8 and 8 and nothing is journalled; 12 typed
      // by the user is recorded as a change from 8 to 12.
      EstraiCampoDef(a, testo, 22, qtaDopo);
      qtaDopo = TogliSpazi(qtaDopo);
      if (!memorizzato.empty()) {
        EstraiCampoDef(a, memorizzato, 22, qtaPrima);
        qtaPrima = TogliSpazi(qtaPrima);
      }
    }
    RecordBuffer = testo;
    // The window shows what was saved.
    for (int n = 1; n <= a->Arita; ++n)
      if (!cambiati[static_cast<size_t>(n)]) {
        EstraiCampoRecordTrim(a, testo, n, letto);
        ScriviCampoGriglia(n, letto);
      }
    CopiaPagine();
    ScriviLogArchivio(1, Caption + ": " + campoDef(1));
    if (magazzino && qtaDopo != qtaPrima)
      RegistraVariazioneQta(9, DataOggi.GiornoOggi, DataOggi.MeseOggi, DataOggi.AnnoOggi, "", qtaPrima, qtaDopo,
                            campoDef(1), campoDef(3), campoDef(4), "", "Modifica Anagrafica");
  } else if (ModoInserisci) {
    // A deleted item's code still at work would hand its history to the new item.
    if (magazzino && a == ArchArticoli) {
      const std::string occupato = CodiceArticoloOccupato(campoDef(1));
      // CodiceArticoloOccupato answers with the message to show, and an empty one means that the
      // code is free. The test comes before anything is added, so a refusal leaves the archive as
      // it was.
      if (!occupato.empty()) {
        MostraErrore(occupato);
        Modificato = true;
        return false;
      }
    }
    const int k = a->DAT.CAMPO_EL_CONTR;
    if (qoinseri::CampoOk(a, k)) {
      std::string valore;
      EstraiCampoRecord(a, testo, k, valore);
      const std::string etichetta = "Campo \"" + a->DatiCampi[static_cast<size_t>(k)].NomeCampo + "\"";
      // An empty value is asked about in any case, a duplicate only under ContrDuplFinalOk, and an
      // empty one is not looked up as a duplicate. Answering no ends the save before the record is
      // added.
      if (TestoVuoto(valore)) {
        if (!ChiediSiNo(etichetta + " vuoto confermi inserimento")) return false;
      } else if (a->DAT.ContrDuplFinalOk && ControllaDuplicato(a, valore)) {
        if (!ChiediSiNo(etichetta + " duplicato confermi inserimento")) return false;
      }
    }
    // An item saved as new from another is a new item: the figures the other's postings kept
    // (loaded and sold, averages, sale dates, inventory, last clients, committed and incoming) are
    // its history, in no journal under the new code, and start anew.
    if (comeNuovo && magazzino && a == ArchArticoli)
      for (int d : {31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 46, 47, 49, 52})
        if (const int n = TrovaCampoDef(a, d); n > 0) ScriviCampo(a, testo, "", n);
    // The stock typed for a new item is its opening load, in the load figures and the journal.
    int32_t codice = CalcolaCodiceInterno(a);
    // The record goes to the file before the element joins the list in memory; a negative number
    // means there is no record, and the list has not been touched.
    const int32_t numRec = AggiungiElementoNuovo(a, testo, codice);
    if (numRec < 0) {
      // The record could not be written (or its posting was undone and told): the element is not
      // made, and the values stay for another try.
      Modificato = true;
      return false;
    }
    ELEM* e = AccodaElemento(a, nullptr, codice, numRec, testo);
    e->ValidoGrd = true;
    e->ValidoSel = true;
    e->NREC_FILE1 = 99999999;
    e->NREC_FILE2 = 99999999;
    // Keeps the highest internal code in step with the element just added; it is only ever raised
    // here.
    if (codice > a->MAX_NUMCOD_EL) a->MAX_NUMCOD_EL = codice;
    ScriviLogArchivio(1, Caption + ": " + campoDef(1));
    RecordBuffer.clear();
    // From here the new element is the current one, which is what gives the photo saved further
    // down its file name.
    ElementoCorrente = e;
    Label1.Caption = "Ins.pos. " + FormattaIntero(a->NUM_EL_ARCH + 1);
    if (segnala) {
      if (CheckBox1.Checked || comeNuovo) SystemBeep();
      if (ParametriSys.SegnalaInserAnagOk || comeNuovo) MostraMessaggio("Inserimento effettuato");
    }
    // The box counts only while it is visible: hidden, it still carries the tick taken from
    // UltInser at the opening.
    if (CheckBox2.Checked && CheckBox2.Visible) AzzeraGriglie();
  }
  // Photo.
  if (FotoCancellata) {
    // Deletion is handled first and also drops the pending change, so a photo deleted after being
    // changed is not written again just below.
    FotoCancellata = false;
    FotoCambiata = false;
    if (ElementoCorrente) DeleteFile(CreaNomeFoto(a, ElementoCorrente));
  }
  if (FotoCambiata) {
    FotoCambiata = false;
    // A hidden picture is not written: what the user does not see is not saved over the old one.
    if (!CheckBox_VisFoto.Checked)
      Image_Foto.Visible = false;
    else if (ElementoCorrente)
      FrameVsFt.SalvaFoto(a, ElementoCorrente);
  }
  if (a->DAT.UltimoCodBar != a->DAT.PrecCodBar) SaveDatiArchMulti(a);
  // What is stored now is what a later change is measured against.
  ValoriProposti = ValoriCampi();
  return true;
}

void TFormInser::RiprendiStrutturaCambiata() {
  // Moves the work in progress onto a layout that another station changed: it sets the old
  // definitions and the typed values aside, reloads the archive, rebuilds pages and rows, loads
  // the stored record and puts the changed values back by field name. It does not save; that is
  // left to the user.
  RecArchivio* a = ArchivioCorrente;
  // The values as the window holds them, in the layout it was built on, and those the user changed.
  auto vecchio = std::make_unique<RecArchivio>();
  // Copied because the reload below replaces the definitions held in the archive. The number of
  // fields and their definitions are what the later match by name starts from.
  vecchio->Arita = a->Arita;
  vecchio->DatiCampi = a->DatiCampi;
  std::string letto;
  std::vector<std::string> digitati(static_cast<size_t>(std::max(a->Arita, 0)) + 1);
  std::vector<bool> cambiati(digitati.size(), false);
  for (int n = 1; n <= a->Arita && n - 1 < StringGridk1.RowCount; ++n) {
    const std::string v = StringGridk1.Cells(0, n - 1);
    digitati[static_cast<size_t>(n)] = v;
    EstraiCampoRecordTrim(a, RecordBuffer, n, letto);
    // When inserting, each value that is not empty is carried over. When modifying, only those
    // that differ from the record read are, so the untouched fields show what the reload finds
    // stored.
    cambiati[static_cast<size_t>(n)] = ModoInserisci ? TestoNonVuoto(v) : v != letto;
  }
  // The reload may rebuild the list of elements, so the pointer is not used across it: the element
  // is looked for again by internal code. With 0, meaning no current element, the search does not
  // run.
  const int32_t codice = ElementoCorrente ? ElementoCorrente->CodiceInt : 0;
  CaricaArchivio(a, a->NOME_ARCH7, false, true);
  LoadDatiArchMulti(a);
  ElementoCorrente = nullptr;
  for (ELEM* e = a->PE; e && codice > 0; e = e->Psucc)
    if (e->CodiceInt == codice) ElementoCorrente = e;
  std::string messaggio = "La struttura dell'archivio " + LeggiNomeArchivio(a) +
                          " è stata modificata da un'altra postazione: i dati digitati sono stati riportati nei "
                          "campi con lo stesso nome. Controllare e salvare di nuovo.";
  if (!ModoInserisci && !ElementoCorrente)
    messaggio = "La struttura dell'archivio " + LeggiNomeArchivio(a) +
                " è stata modificata da un'altra postazione e l'elemento non è più presente: modifica non salvata.";
  CostruisciPagine();
  // The two arguments repeat those of the opening: ConsentiEC was kept then, and while inserting
  // the visibility of CheckBox4 stands for the permission to insert in succession.
  PreparaFinestraElemento(ConsentiEC, CheckBox4.Visible);
  RecordBuffer = ElementoCorrente ? ElementoCorrente->STR_ELEM.s : std::string();
  if (ModoInserisci) RecordBuffer.clear();
  CaricaCampiGriglie();
  // For each new field number the map gives the old number of the field with the same name: a
  // field moved from 5 to 7 has mappa[7] = 5. A field without a counterpart takes nothing, and
  // when the element has disappeared the loop does not run at all.
  const std::vector<int> mappa = CampiPerNome(*a, *vecchio);
  for (int i = 1; i <= a->Arita && (ModoInserisci || ElementoCorrente); ++i) {
    const int j = mappa[static_cast<size_t>(i)];
    if (j > 0 && cambiati[static_cast<size_t>(j)]) ScriviCampoGriglia(i, digitati[static_cast<size_t>(j)]);
  }
  CopiaPagine();
  MostraAttenzione(messaggio);
}

// True lets the save go on: the archive has no code field, the code is unchanged or does not fit,
// or it was carried over. The old code is read from RecordBuffer, so SalvaDati has to call this
// before it writes the new values there.
bool TFormInser::RiportaCodiceArticoloFinestra() {
  RecArchivio* a = ArchivioCorrente;
  const int n = TrovaCampoDef(a, 1);
  if (!qoinseri::CampoOk(a, n) || n - 1 >= StringGridk1.RowCount) return true;
  std::string prima;
  EstraiCampoRecordTrim(a, RecordBuffer, n, prima);
  const std::string dopo = FormattaTestoCampo(a, StringGridk1.Cells(0, n - 1), n);
  // A code that does not fit is not saved (the save keeps the old one): nothing to carry.
  if (TogliSpazi(dopo) == prima || !ValoreEntraNelCampo(a, n, dopo)) return true;
  return RiportaCodiceArticolo(prima, dopo, ElementoCorrente);
}

// ---------------------------------------------------------------------------------------------
// Deleting

bool TFormInser::CancellaElementoCorrente(bool massa) {
  // The record goes first; photo, list and count are touched only after that succeeded, so a
  // failure leaves the element in place, and an exception counts as a failure. Afterwards
  // ElementoCorrente is null and the caller has to choose the next element.
  RecArchivio* a = ArchivioCorrente;
  ELEM* e = ElementoCorrente;
  if (!a || !e) return false;
  if (massa) {
    // A pass over many elements runs under the record file's exclusive lock that the caller took
    // for the whole pass; without it nothing is deleted, so no other station ever writes the
    // file meanwhile.
    if (a->NUM_APRI <= 0) return false;
  } else {
    std::string nome;
    LeggiCampoDefElemento(a, e, 1, nome);
    ScriviLogArchivio(1, Caption + ": " + TogliSpazi(nome));
  }
  // What stays under an item's code is told: its code cannot go to a new item meanwhile.
  std::string restano;
  if (!massa && a == ArchArticoli && a->TipoArc7 == AArticoli78) {
    // The uses are collected while the element still exists and told at the end, only if the
    // deletion succeeded. A pass over many elements skips both steps and so does not stop at each
    // one for a message.
    std::string codice;
    LeggiCampoDefElemento(a, e, 1, codice);
    restano = UsiCodiceCancellato(codice, e);
  }
  bool fatto = false;
  try {
    fatto = CancellaElemento(a, e);
  } catch (const std::exception&) {
    fatto = false;
  }
  if (!fatto) {
    MostraErrore("Cancellazione non riuscita");
    return false;
  }
  // Reached only once the record is gone: a failed deletion keeps its photo.
  DeleteFile(CreaNomeFoto(a, e));
  StaccaElemento(a, e);
  // Detaching takes the element off the list but leaves the object readable. Both marks are
  // lowered so that code still holding the pointer does not take it for a selected element.
  e->ValidoSel = e->ValidoGrd = false;
  if (a->NUM_EL_ARCH > 0) --a->NUM_EL_ARCH;
  ElementoCorrente = nullptr;
  if (!restano.empty()) MostraAttenzione(restano);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Closing

std::vector<std::string> TFormInser::ValoriCampi() const {
  // A flat copy of the values in both grids, made to be compared as a whole: one differing cell or
  // another number of rows is enough to make two copies unequal. The hidden grid is included
  // because ScriviCampoGriglia can change a field that has no visible row.
  std::vector<std::string> v;
  for (int r = 0; r < StringGridk2.RowCount; ++r) v.push_back(StringGridk2.Cells(2, r));
  for (int r = 0; r < StringGridk1.RowCount; ++r) v.push_back(StringGridk1.Cells(0, r));
  return v;
}

bool TFormInser::ChiediSalvataggio() {
  // A field passed with Enter, or a value typed and then typed back, leaves the element as the
  // window proposed it: nothing to ask.
  const bool cambiato = FotoCambiata || (Modificato && ValoriCampi() != ValoriProposti);
  // Viewing and deleting have nothing to save, so they let the window go on without a question.
  if (!cambiato || (!ModoInserisci && !ModoModifica)) return true;
  // 1 saves, 2 goes on without saving, and any other answer stays in the window. The result says
  // whether the caller may go on, and Confermato is raised only after a save that succeeded.
  switch (ChiediSalvaModifiche()) {
    case 1:
      if (!SalvaDati(true, false)) {
        // SalvaDati lowers the flag early on; unless it were raised again after a failure, the
        // next attempt to close could pass without asking.
        Modificato = true;
        return false;
      }
      Confermato = true;
      return true;
    case 2:
      return true;
    default:
      return false;
  }
}

void TFormInser::FormCloseQuery(TObject*, bool& CanClose) {
  // When saving is hidden or disabled, as with "Proteggi" ticked, nothing is asked and CanClose
  // stays as it was received.
  if (BitBtn1.Enabled && BitBtn1.Visible) CanClose = ChiediSalvataggio();
}

void TFormInser::MostraAvvisoNote() {
  // The warning notes of an element belong to the notes window, not part of the program yet.
}

void TFormInser::MemorizzaOpzioniFinestra() {
  RecArchivio* a = ArchivioCorrente;
  UltInser.InserVal1 = CheckBox1.Checked;
  UltInser.InserVal2 = CheckBox2.Checked;
  // PreparaFinestraElemento unticks the box whenever it hides it. Storing that would wipe out the
  // choice made at the last insertion, so only a visible box is remembered.
  if (CheckBox4.Visible) UltInser.InserVal3 = CheckBox4.Checked;
  if (!a) return;
  const int vista = RadioGroup_Help.ItemIndex;
  const bool cambio = CheckBox_VisFoto.Checked || (!ModoInserisci && vista != a->DAT.TpVisHelpIns);
  if (cambio != a->DAT.VisFotoInsOk) {
    // When inserting, the group is hidden and its index limited to 0 or 1, so writing it back
    // would replace a stored 2 or 3.
    if (!ModoInserisci) a->DAT.TpVisHelpIns = vista;
    a->DAT.VisFotoInsOk = CheckBox_VisFoto.Checked;
    SaveDatiArch(a);
  }
}
