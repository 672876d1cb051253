// The current-quantity movements viewer (see qoPnMqta.h): the window, its options and handlers.
#include "warehouse/qoPnMqta.h"

#include <array>
#include <algorithm>
#include <initializer_list>

#include "archive/qoArcCar.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltMagaz.h"
#include "archive/qoglArch.h"
#include "archive/qoglPnoM.h"
#include "common/HelpHtml.h"
#include "common/qoCalcol.h"
#include "common/qoCartProg.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qoLarCol.h"
#include "common/qoMessagg.h"
#include "common/qoGlobLog.h"
#include "common/qoScNfil.h"
#include "common/qoTabell.h"
#include "common/qoUtilGr.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "common/qsLegStr.h"
#include "masterdata/qoCateg.h"
#include "masterdata/qoRicer.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/Layout.h"
#include "warehouse/qoPnMqmd.h"
#include "warehouse/qoPnMqtaForm.h"
#include "warehouse/qoPnMFiltriRighe.h"

// Searches the current-quantity movements of the years in a period, lists them in a grid and
// totals them by kind. ApriMovimentiQta builds the window, ImpostaFinestraQta gives the starting
// values and ImpostaFiltriQta shows the controls that apply. CercaMovimentiQta then reads the
// choices into f.Cond, passes the records through ControllaMovimentoQta, fills the grid and
// refreshes totals and running quantity. Sorting and editing work on the rows it left, so they
// need a search first. StatoPnMqta outlives the window: period, totals, the dates behind the
// average and the sort order stay in it.
RecStatoPnMqta StatoPnMqta;

void AzzeraStatoPnMqta() { StatoPnMqta = RecStatoPnMqta{}; }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoPnMqta);

namespace qoPnMqta {
namespace {

using F = TFormPnMqta;
constexpr DatiFinestra kFinestra{.Nome = "FormPnMqta", .Caption = "Visualizza i movimenti relativi alla Quantità Attuale",
                                 .Larghezza = 1000, .Altezza = 640, .Posizione = poMainFormCenter};

// Wires the box to CheckBox8Click, which runs ImpostaFiltriQta, so a click at once shows or hides
// what depends on it. The word template is needed because the type returned by Ctrl depends on M.
template <auto M>
constexpr RigaControllo<M> Casella(const char* c, int l, int t, int w) {
  return Ctrl<M>(c, l, t, w, 17).template Clic<&F::CheckBox8Click>();
}
// A two-column grid for the totals: column 0 is fixed for the labels that AggiornaTotaliQta
// writes, column 1 takes the figures. Righe must match the rows written there, 3 or 4; at 16
// pixels each, 4 rows take 64 of the 76 given.
template <auto M, int Righe>
constexpr RigaControllo<M> Griglia(int l, int t, int w, int h) {
  return Ctrl<M>(nullptr, l, t, w, h).Con([](TStringGrid& g) {
    g.ColCount = 2;
    g.RowCount = Righe;
    g.FixedCols = 1;
    g.FixedRows = 0;
    g.DefaultColWidth = 62;
    g.DefaultRowHeight = 16;
    g.ColWidths(0) = 112;
  });
}
constexpr int kRigaFiltro[3] = {104, 128, 152};

constexpr auto kPrima = std::to_array<RigaFinestra<F>>({
    Ctrl<&F::Panel1>().Allinea(alBottom, 34),
    Ctrl<&F::BitBtn8>("Ordina", 8, 4, 90, 25).Su<&F::Panel1>().Clic<&F::BitBtn8Click>(),
    Ctrl<&F::Button_trov>("Trova", 104, 4, 60, 25)
        .Su<&F::Panel1>()
        .Suggerisce("Consente la ricerca di una frase all'interno della tabella")
        .Clic<&F::Button_trovClick>(),
    Ctrl<&F::Button_succ>("Succ.", 168, 4, 60, 25)
        .Su<&F::Panel1>()
        .Suggerisce("Continua la ricerca della frase all'interno della tabella")
        .Clic<&F::Button_succClick>(),
    Ctrl<&F::Button_Mod>("Modifica Mov.", 236, 4, 110, 25).Su<&F::Panel1>().Clic<&F::Button_ModClick>(),
    Ctrl<&F::Button_calc>("Calc", 352, 4, 50, 25)
        .Su<&F::Panel1>()
        .Suggerisce("Visualizza la calcolatrice")
        .Clic<&F::Button_calcClick>(),
    Ctrl<&F::Label_Ris>("", 420, 9, 560, 16).Su<&F::Panel1>(),
    Ctrl<&F::PageControl1>().Allinea(alBottom, 226),
    Ctrl<&F::TabSheet1>("Totali"),
    Ctrl<&F::TabSheet2>("Seleziona"),
    Ctrl<&F::TabSheet3>("Stampa"),
    // "Totali"
    Ctrl<&F::GroupBox1>(" Carico (acquisti) con ... ", 4, 2, 200, 84),
    Griglia<&F::StringGrid_Car, 3>(6, 16, 188, 60),
    Ctrl<&F::GroupBox2>(" Scarico (Vendite) con ... ", 208, 2, 200, 84),
    Griglia<&F::StringGrid_Ven, 3>(6, 16, 188, 60),
    Ctrl<&F::GroupBox5>(" Modifiche articolo ", 412, 2, 200, 100),
    Griglia<&F::StringGrid_Mod, 4>(6, 16, 188, 76),
    Ctrl<&F::GroupBox3>(" Totali ", 616, 2, 200, 100),
    Griglia<&F::StringGrid_Tot, 4>(6, 16, 188, 76),
    Ctrl<&F::BitBtn3>("Chiudi", 904, 8, 76, 25).Clic<&F::BitBtn1Click>(),
    Ctrl<&F::GroupBox4>("", 4, 110, 980, 84),
    Ctrl<&F::Label_Media>("", 6, 12, 640, 16),
    Ctrl<&F::Label_Periodo>("", 6, 32, 640, 16),
    Ctrl<&F::CheckBox29>("Considera l’intervallo relativo alle sole registrazioni ricercate", 6, 54, 460, 17)
        .Con([](TCheckBox& b) { b.Checked = true; }),
    Ctrl<&F::Label_Prod6>("", 660, 12, 300, 16),
    Ctrl<&F::Label_Prod7>("", 660, 32, 300, 16),
    // "Seleziona": the period and the numbers
    Ctrl<&F::Label1>("da data", 8, 6, 46, 16),
    Ctrl<&F::DateTimePicker1>(nullptr, 56, 4, 100, 21),
    Ctrl<&F::Label2>(" a ", 158, 6, 16, 16),
    Ctrl<&F::DateTimePicker2>(nullptr, 176, 4, 100, 21),
    Ctrl<&F::Button_inz>("I", 280, 4, 22, 21).Suggerisce("Imposta l'inizio anno").Clic<&F::Button_inzClick>(),
    Ctrl<&F::Button_ug>("=", 304, 4, 22, 21)
        .Suggerisce("Assegna la seconda data uguale alla prima data")
        .Clic<&F::Button_ugClick>(),
    Ctrl<&F::Label_t1>(" 1 tr", 332, 6, 30, 16).Clic<&F::Label_t1Click>(),
    Ctrl<&F::Label_t2>(" 2 tr", 364, 6, 30, 16).Clic<&F::Label_t1Click>(),
    Ctrl<&F::Label_t3>(" 3 tr", 396, 6, 30, 16).Clic<&F::Label_t1Click>(),
    Ctrl<&F::Label_t4>(" 4 tr", 428, 6, 30, 16).Clic<&F::Label_t1Click>(),
    Ctrl<&F::Label7_gg>("", 464, 6, 28, 16).Clic<&F::Label7_ggClick>(),
    Ctrl<&F::Label7_mm>("", 496, 6, 74, 16).Clic<&F::Label7_ggClick>(),
    Ctrl<&F::Label7_aa>("", 574, 6, 36, 16).Clic<&F::Label7_ggClick>(),
    Casella<&F::CheckBox8>("da numero", 620, 6, 84),
    Ctrl<&F::SpinEdit2>(nullptr, 706, 4, 90, 22).Con([](TSpinEdit& s) { s.MinValue = 0, s.MaxValue = 99999999; }),
    Ctrl<&F::Label5>("a num.", 800, 6, 40, 16),
    Ctrl<&F::SpinEdit3>(nullptr, 842, 4, 90, 22).Con([](TSpinEdit& s) { s.MinValue = 0, s.MaxValue = 99999999; }),
    // The kinds
    Ctrl<&F::Label3>("Carico/Acquisto", 8, 34, 160, 16).Clic<&F::Label3Click>(),
    Casella<&F::CheckBox_ttAcqu>("tutti", 170, 32, 50),
    Casella<&F::CheckBox2>("ddt (0)", 224, 32, 100),
    Casella<&F::CheckBox3>("fattura immediata (1)", 328, 32, 150),
    Casella<&F::CheckBox4>("manuale (2)", 482, 32, 100),
    Casella<&F::CheckBox22>("produzione (6)", 586, 32, 116),
    Ctrl<&F::Label4>("Scarico/Vendita", 8, 58, 160, 16).Clic<&F::Label4Click>(),
    Casella<&F::CheckBox_ttVend>("tutti", 170, 56, 50),
    Casella<&F::CheckBox5>("ddt (3)", 224, 56, 100),
    Casella<&F::CheckBox6>("fattura immediata (4)", 328, 56, 150),
    Casella<&F::CheckBox7>("al dettaglio (5)", 482, 56, 100),
    Casella<&F::CheckBox23>("produzione (7)", 586, 56, 116),
    Ctrl<&F::Label6>("Inserimento/Modifica Articolo", 8, 82, 160, 16).Clic<&F::Label6Click>(),
    Casella<&F::CheckBox35>("tutti", 170, 80, 50),
    Casella<&F::CheckBox24>("inserimento (8)", 224, 80, 100),
    Casella<&F::CheckBox32>("modifica (9)", 328, 80, 150),
    Casella<&F::CheckBox33>("modifica rapida (10)", 482, 80, 130),
    Casella<&F::CheckBox34>("ricalcolo quantità (11)", 616, 80, 160),
    Ctrl<&F::RadioGroup1>(" Seleziona ", 706, 28, 276, 40).Con([](TRadioGroup& g) { g.Columns = 3; }),
    // The three text filters
});
constexpr auto kDopo = std::to_array<RigaFinestra<F>>({
    // "Stampa"
    Ctrl<&F::Label_Sel>("Selezionare i dati che si vogliono stampare:", 8, 4, 300, 16),
    Ctrl<&F::CheckListBox1>(nullptr, 8, 22, 300, 160),
    Ctrl<&F::Label_Car>("Carattere di stampa", 324, 8, 120, 16),
    Ctrl<&F::SpinEdit1>(nullptr, 448, 4, 50, 22).Con([](TSpinEdit& s) { s.MinValue = 4, s.MaxValue = 30; }),
    Ctrl<&F::CheckBox20>("Stampa solo le prime", 324, 36, 150, 17),
    Ctrl<&F::SpinEdit4>(nullptr, 478, 34, 70, 22).Con([](TSpinEdit& s) { s.MinValue = 1, s.MaxValue = 99999999; }),
    Ctrl<&F::Label_Righe>("righe", 552, 37, 40, 16),
    Ctrl<&F::CheckBox14>("Stampare i Totali", 324, 66, 200, 17).Con([](TCheckBox& b) { b.Checked = true; }),
    Ctrl<&F::CheckBox16>("Stampare la Quantità Media Scaricata", 324, 90, 260, 17)
        .Con([](TCheckBox& b) { b.Checked = true; }),
    Ctrl<&F::BitBtn4>("Stampa", 324, 130, 80, 25).Clic<&F::BitBtn4Click>(),
    Ctrl<&F::BitBtn5>("Chiudi", 410, 130, 70, 25).Clic<&F::BitBtn1Click>(),
    Ctrl<&F::JvSg>().Allinea(alClient).Con([](TStringGrid& g) {
      g.ColCount = ColonneQt;
      g.RowCount = 30;
      g.FixedCols = 0;
      g.FixedRows = 1;
      g.DefaultDrawing = false;
      g.Options = g.Options | goColSizing;
    }),
});
constexpr auto kControlli =
    UnisciRighe<F>(kPrima, RigheStrisciaFiltriPnM<F, kRigaFiltro[0], kRigaFiltro[1], kRigaFiltro[2]>(), kDopo);

// Titles by position: the order must follow the ColQt constants, since ImpostaFinestraQta writes
// entry c over column c and CellaMovimento fills the cells by those constants. The four category
// columns come after them, with titles read at run time.
constexpr const char* kTitoli[] = {"N.",  "Data",           "Codice",              "Descrizione",
                                   "Mov", "Quantità",       "UM",                  "N.doc.",
                                   "Cliente o Fornitore", "Da quantità", "A quantità", "Progr.Q.tà"};
// Kinds of category in the order of CodProd0 to CodProd3: column ColQtCat0 + 1 shows CodProd1, a
// category of kind 3. Categoria and the kCampi of SpeedButton1Click follow the same order.
constexpr int kCategorieColonne[4] = {6, 3, 4, 5};

int32_t Categoria(const RecMovMag& m, int i) {
  const int32_t c[4] = {m.CodProd0, m.CodProd1, m.CodProd2, m.CodProd3};
  return c[i];
}

std::string Qta(double x) { return FormattaNumero(ParametriSys.FormatoQuantita, true, x); }

// Gives the text of one grid cell. These records keep the quantity before in Importo and the one
// after in Costo, hence the two sources below. The running quantity stays empty here because it
// depends on the order of the rows: CalcolaProgressivoQta writes it when all are in place. A
// number or category of 0 gives an empty cell.
std::string CellaMovimento(const RecMovMag& m, int c) {
  switch (c) {
    case ColQtNumero: return m.NumRec == 0 ? std::string() : FormattaIntero(m.NumRec);
    case ColQtData: return FormattaData(m.Giorno, m.Mese, m.Anno);
    case ColQtCodice: return TogliSpazi(m.CodArt);
    case ColQtDescr: return TogliSpazi(m.DescrArt);
    case ColQtTipo: return FormattaTipoMovimento(m.TipoMov);
    case ColQtQta: return Qta(m.Qta);
    case ColQtUm: return m.UnMis;
    case ColQtDoc: return m.NumDoc;
    case ColQtNome: return m.Nominativo;
    case ColQtDa: return Qta(m.Importo);
    case ColQtA: return Qta(m.Costo);
    case ColQtProgr: return std::string();
    default:
      if (c >= ColQtCat0 && c < ColonneQt) {
        const int32_t n = Categoria(m, c - ColQtCat0);
        return n == 0 ? std::string() : FormattaCategoria(kCategorieColonne[c - ColQtCat0], n);
      }
      return std::string();
  }
}

// A row under construction, held outside the grid until the final count is known. Qta and Marcata
// matter only when grouping: Qta adds up the group's movements unrounded, and Marcata tells that a
// second movement has already joined, so the cells are starred once.
struct RigaLista {
  std::vector<std::string> Celle;
  double Qta = 0;
  bool Marcata = false;
};

}  // namespace
}  // namespace qoPnMqta


// ---------------------------------------------------------------------------------------------
// The window

TFormPnMqta::TFormPnMqta() : TForm("TFormPnMqta") {
  using namespace qoPnMqta;
  DisponiFinestra(*this, qoPnMqta::kFinestra, qoPnMqta::kControlli);
  JvSg.OnClick = Evento(this, &TFormPnMqta::JvSgClick);
  JvSg.OnDrawCell = Evento(this, &TFormPnMqta::JvSgDrawCell);
  OnShow = Evento(this, &TFormPnMqta::FormShow);
  OnResize = Evento(this, &TFormPnMqta::FormResize);
  CheckBox_ttAcqu.Checked = CheckBox_ttVend.Checked = CheckBox35.Checked = true;
  PageControl1.ActivePage = &TabSheet2;
  JvSg.LeftCol = 0;
}

// Maps a movement kind to its box. The numbering of the boxes does not follow the kinds: kind 5 is
// CheckBox7, kind 6 is CheckBox22, kind 9 is CheckBox32. Outside 0 to 11 it gives null, and the
// callers, which loop from 0 to 11, do not test for it.
TCheckBox* TFormPnMqta::CasellaTipo(int tipo) {
  using namespace qoPnMqta;
  TCheckBox* c[12] = {&CheckBox2,  &CheckBox3,  &CheckBox4,  &CheckBox5,  &CheckBox6,  &CheckBox7,
                      &CheckBox22, &CheckBox23, &CheckBox24, &CheckBox32, &CheckBox33, &CheckBox34};
  return tipo >= 0 && tipo < 12 ? c[tipo] : nullptr;
}
// This and the selectors after it turn a filter number 0, 1 or 2 into its controls, so the filter
// code can loop. Another number gives the third filter's control.
TCheckBox* TFormPnMqta::CasellaFiltro(int i) { return i == 0 ? &CheckBox10 : i == 1 ? &CheckBox11 : &CheckBox12; }
TComboBox* TFormPnMqta::ListaFiltro(int i) { return i == 0 ? &ComboBox1 : i == 1 ? &ComboBox2 : &ComboBox3; }
TEdit* TFormPnMqta::TestoFiltro(int i) { return i == 0 ? &Edit1 : i == 1 ? &Edit2 : &Edit3; }
TSpeedButton* TFormPnMqta::BottoneFiltro(int i) {
  using namespace qoPnMqta;
  return i == 0 ? &SpeedButton1 : i == 1 ? &SpeedButton2 : &SpeedButton3;
}
TCheckBox* TFormPnMqta::IniziaFiltro(int i) { return i == 0 ? &CheckBox1 : i == 1 ? &CheckBox9 : &CheckBox13; }
TCheckBox* TFormPnMqta::ContieneFiltro(int i) { return i == 0 ? &CheckBox17 : i == 1 ? &CheckBox18 : &CheckBox19; }
TCheckBox* TFormPnMqta::NonFiltro(int i) { return i == 0 ? &CheckBox26 : i == 1 ? &CheckBox27 : &CheckBox28; }

// The wait window is closed on both paths: without the catch, an error in the search would leave
// it on screen. The error itself is passed on.
void TFormPnMqta::BitBtn2Click(TObject*) {
  using namespace qoPnMqta;
  MostraAttesa("Ricerca Movimenti");
  try {
    CercaMovimentiQta(*this);
  } catch (...) {
    ChiudiAttesa();
    throw;
  }
  ChiudiAttesa();
  BitBtn4.Enabled = true;
  if (Button_Mod.Enabled) Button_Mod.Enabled = !CheckBox21.Checked;
  Button_Mod.Visible = Trovati > 0 && Button_Mod.Enabled;
  if (JvSg.CanFocus()) JvSg.SetFocus();
  // Rows past 1000 are left out of the fitting, so a long list does not slow the window after each
  // search.
  AdattaColonneGrigliaJv(JvSg, 0, ColonneQt - 1, 0, std::min(JvSg.RowCount - 1, 1000), ColQtDescr, false);
}

void TFormPnMqta::BitBtn8Click(TObject*) { OrdinaMovimentiQta(*this); }
void TFormPnMqta::BitBtn4Click(TObject*) { StampaMovimentiQta(*this); }
void TFormPnMqta::BitBtn1Click(TObject*) { ModalResult = mrCancel; }
void TFormPnMqta::BitBtn6Click(TObject*) { ApriGuida("magazzino\\visualizza_Qta_attuale.html"); }
void TFormPnMqta::Button_ModClick(TObject*) { ModificaMovimentoQtaRiga(*this); }
void TFormPnMqta::Button_calcClick(TObject*) { MostraCalcolatrice("", false); }
// The range ends at the last row found, leaving out the empty padding rows; max keeps it from
// being reversed when nothing was found.
void TFormPnMqta::Button_trovClick(TObject*) { CercaFraseJvGriglia(true, JvSg, 1, std::max(1, Trovati)); }
void TFormPnMqta::Button_succClick(TObject*) { CercaFraseJvGriglia(false, JvSg, 1, std::max(1, Trovati)); }

void TFormPnMqta::JvXPButton5Click(TObject*) {
  using namespace qoPnMqta;
  std::string file;
  ScegliConfigurazione("Memorizza Configurazione", "", CartelleProgramma.CartellaProgramma, "~20", "", "", true,
                       false, file);
  if (TestoVuoto(file)) return;
  SalvaFiltriQta(*this, file);
}

void TFormPnMqta::JvXPButton6Click(TObject*) {
  using namespace qoPnMqta;
  std::string file;
  ScegliConfigurazione("Leggi Configurazione", "", CartelleProgramma.CartellaProgramma, "~20", "", "", false, false,
                       file);
  if (TestoVuoto(file)) return;
  CaricaFiltriQta(*this, file);
  ImpostaFiltriQta(*this);
}

void TFormPnMqta::Button_inzClick(TObject*) { DateTimePicker1.Date = EncodeDate(DataOggi.AnnoOggi, 1, 1); }
void TFormPnMqta::Button_ugClick(TObject*) { DateTimePicker2.Date = DateTimePicker1.Date(); }

void TFormPnMqta::Label_t1Click(TObject* Sender) {
  using namespace qoPnMqta;
  const int q = Sender == &Label_t2 ? 2 : Sender == &Label_t3 ? 3 : Sender == &Label_t4 ? 4 : 1;
  ImpostaTrimestre(DateTimePicker1, DateTimePicker2, q);
}

void TFormPnMqta::Label7_ggClick(TObject* Sender) {
  using namespace qoPnMqta;
  if (Sender == &Label7_mm)
    ImpostaMeseCorrente(DateTimePicker1, DateTimePicker2);
  else if (Sender == &Label7_aa)
    ImpostaAnnoCorrente(DateTimePicker1, DateTimePicker2);
  else
    ImpostaOggi(DateTimePicker1, DateTimePicker2);
}

void TFormPnMqta::Label3Click(TObject*) {
  using namespace qoPnMqta;
  // The first box decides for the whole row: if it is off all four go on, if it is on all four go
  // off, whatever the others show. Label4Click and Label6Click do the same with their rows.
  const bool v = !CheckBox2.Checked;
  for (TCheckBox* c : {&CheckBox2, &CheckBox3, &CheckBox4, &CheckBox22}) c->Checked = v;
}
void TFormPnMqta::Label4Click(TObject*) {
  using namespace qoPnMqta;
  const bool v = !CheckBox5.Checked;
  for (TCheckBox* c : {&CheckBox5, &CheckBox6, &CheckBox7, &CheckBox23}) c->Checked = v;
}
void TFormPnMqta::Label6Click(TObject*) {
  using namespace qoPnMqta;
  const bool v = !CheckBox24.Checked;
  for (TCheckBox* c : {&CheckBox24, &CheckBox32, &CheckBox33, &CheckBox34}) c->Checked = v;
}

void TFormPnMqta::CheckBox8Click(TObject*) { ImpostaFiltriQta(*this); }

void TFormPnMqta::CheckBox21Click(TObject*) { ImpostaFiltriQta(*this); }

// Opens the chooser that suits the column picked in the filter: the articles for code and
// description, the archive selected in RadioGroup1 for the name, the category's table for a
// category. ImpostaFiltriQta shows the button just for these columns, and for the others nothing
// happens here.
void TFormPnMqta::SpeedButton1Click(TObject* Sender) {
  using namespace qoPnMqta;
  const int i = Sender == &SpeedButton2 ? 1 : Sender == &SpeedButton3 ? 2 : 0;
  const int c = ColonnaLista(*ListaFiltro(i));
  TEdit& testo = *TestoFiltro(i);
  std::string valore;
  if (c == ColQtCodice || c == ColQtDescr) {
    ScegliValoreCampo(c == ColQtCodice ? 1 : 3, ArchArticoli, testo.Text, valore);
    testo.Text = valore;
  } else if (c == ColQtNome) {
    RecArchivio* a = RadioGroup1.ItemIndex == 1 ? ArchFornitori : RadioGroup1.ItemIndex == 2 ? ArchPersonale : ArchClienti;
    ScegliValoreCampo(1, a, testo.Text, valore);
    testo.Text = valore;
  } else if (c >= ColQtCat0 && c < ColonneQt) {
    static const int kCampi[4] = {16, 17, 18, 19};
    RecArchivio* a = ArchArticoli;
    const int campo = a ? TrovaCampoDef(a, kCampi[c - ColQtCat0]) : 0;
    // The field number is checked against Arita before it indexes DatiCampi; a missing archive or
    // a field not found ends the handler with the filter unchanged.
    if (!a || campo < 1 || campo > a->Arita) return;
    const INF_CAMPI& def = a->DatiCampi[static_cast<size_t>(campo)];
    ApriTabella(def.NomeCampo, TogliSpazi(def.NFTAB) + ".tab", testo.Text, false, true, true,
                TrovaTipoCategoria(a, campo), valore);
    if (StatoTabella.TabellaConfermata) testo.Text = valore;
  }
}

void TFormPnMqta::JvSgClick(TObject*) {
  using namespace qoPnMqta;
  const int c = JvSg.Col;
  const std::string titolo = JvSg.Cells(c, 0);
  BitBtn8.Caption = FormattaVoceOrdina(titolo.substr(0, 4), 4);
  BitBtn8.Hint = FormattaVoceOrdinaColonna(titolo);
  const int r = JvSg.Row;
  // Editing needs a single real movement under the cursor. Padding rows have no date, a grouped
  // row may stand for several movements and a record number of 0 is shown empty, so in those cases
  // the button is hidden.
  Button_Mod.Visible = Trovati > 0 && Button_Mod.Enabled && !CheckBox21.Checked &&
                       !TestoVuoto(JvSg.Cells(ColQtData, r)) && !TestoVuoto(JvSg.Cells(ColQtNumero, r));
  JvSg.Changed();
}

void TFormPnMqta::JvSgDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
  using namespace qoPnMqta;
  TCanvas* cv = JvSg.Canvas;
  if (!cv) return;
  const std::string& testo = JvSg.Cells(ACol, ARow);
  // Fixed and focused cells are drawn whole here and return, so the row colours below do not cover
  // the titles or the selection.
  if ((State & gdFixed) || (State & gdFocused)) {
    cv->Brush.Color = (State & gdFixed) ? ColoriFinestre.ColoreFisso : clHighlight;
    cv->Font.Color = (State & gdFixed) ? clBlack : clHighlightText;
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
    return;
  }
  cv->Font.Color = ACol == ColQtTipo || ACol == ColQtDa       ? clNavy
                   : ACol == ColQtQta || ACol == ColQtProgr ? clRed
                   : ACol == ColQtA                         ? clMaroon
                                                            : clBlack;
  TColor sfondo;
  if (ARow == JvSg.Row) {
    sfondo = ColoriFinestre.ColoreEvidenzia1;
  } else {
    const std::string tipo = TogliSpazi(JvSg.Cells(ColQtTipo, ARow));
    // The kind is read from the cell's text up to the first space; without a space find gives npos
    // and the whole text is taken. Loads 0, 1, 2 and 6 stay white, the rest takes the configured
    // colour, padding rows included.
    const std::string k = tipo.substr(0, tipo.find(' '));
    const bool carico = k == "0" || k == "1" || k == "2" || k == "6";
    sfondo = carico ? clWhite : ParametriSys.ColoreRigheGriglia;
  }
  if (ACol == ColQtNumero || ACol == ColQtTipo) sfondo = RegolaLuminosita(sfondo, -12);
  if (ACol == ColQtDoc || ACol == ColQtNome) sfondo = RegolaLuminosita(sfondo, -6);
  cv->Brush.Color = sfondo;
  const bool destra = ACol == ColQtNumero || ACol == ColQtQta || ACol >= ColQtDa;
  if (destra)
    cv->TextRect(Rect, Rect.Right - 3 - cv->TextWidth(testo), Rect.Top + 3, testo);
  else
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
}

void TFormPnMqta::FormShow(TObject*) {
  using namespace qoPnMqta;
  Color = ColoriFinestre.ColoreSfondo;
  ImpostaAspettoJvGriglia(JvSg);
  // Before a search the list is empty: its titles are all it shows.
  if (Trovati == 0) AllargaColonneAiTitoli(JvSg);
}

void TFormPnMqta::FormResize(TObject*) {
  using namespace qoPnMqta;
  if (Trovati > 0)
    AdattaColonneGrigliaJv(JvSg, 0, ColonneQt - 1, 0, std::min(JvSg.RowCount - 1, 1000), ColQtDescr, false);
}

// ---------------------------------------------------------------------------------------------
// Opening

void ApriMovimentiQta(const std::string& codice, const std::string& nome, bool recenti) {
  using namespace qoPnMqta;
  if (!ControllaAccesso(12, false, true)) return;
  if (!CaricaArchiviTipo(AArticoli78)) return;
  TFormPnMqta f;
  f.PresetCodice = codice;
  f.PresetNome = nome;
  f.Recenti = recenti;
  // The order matters: ImpostaFinestraQta sets the boxes and presets, and ImpostaFiltriQta derives
  // from them what is visible.
  ImpostaFinestraQta(f);
  ImpostaFiltriQta(f);
  f.BitBtn4.Enabled = false;
  f.ShowModal();
  // The dates are kept however the window was closed, and PeriodoIniziale receives them at the
  // next opening.
  StatoPnMqta.Da = f.DateTimePicker1.Date;
  StatoPnMqta.A = f.DateTimePicker2.Date;
}

void ImpostaFinestraQta(TFormPnMqta& f) {
  using namespace qoPnMqta;
  if (Categorie.VersioneCategorie == 0) CaricaCategorie(true);
  TStringGrid& g = f.JvSg;
  // Titles go in first because the column lists and CheckListBox1 below are filled from the grid.
  for (int c = 0; c < ColQtCat0; ++c) g.Cells(c, 0) = kTitoli[c];
  for (int i = 0; i < 4; ++i) g.Cells(ColQtCat0 + i, 0) = LeggiTitoloCategoria(kCategorieColonne[i]);
  RiempiListaColonne(f.ComboBox1, g, 2, ColonneQt - 1, ColQtCodice);
  RiempiListaColonne(f.ComboBox2, g, 2, ColonneQt - 1, ColQtDoc);
  RiempiListaColonne(f.ComboBox3, g, 2, ColonneQt - 1, ColQtNome);
  RiempiListaColonne(f.ComboBox4, g, 2, ColonneQt - 1, ColQtCodice);
  f.RadioGroup1.Items.Clear();
  f.RadioGroup1.Items.Add("Cliente");
  f.RadioGroup1.Items.Add("Fornitore");
  // Its index, 2, is what SpeedButton1Click tests to choose ArchPersonale, so this entry has to
  // stay third.
  if (ArchiviAggiuntiviAttivi()) f.RadioGroup1.Items.Add("Altro ...");
  f.RadioGroup1.ItemIndex = 0;
  for (int t = 0; t < 12; ++t) f.CasellaTipo(t)->Checked = true;
  f.CheckBox8.Checked = false;
  for (int i = 0; i < 3; ++i) f.CasellaFiltro(i)->Checked = false;
  f.SpinEdit2.Value = 1;
  f.SpinEdit3.Value = 99999999;
  TDateTime da = 0, a = 0;
  PeriodoIniziale(f.Recenti, StatoPnMqta.Da, StatoPnMqta.A, da, a);
  f.DateTimePicker1.Date = da;
  f.DateTimePicker2.Date = a;
  f.Edit1.Text = f.PresetCodice;
  f.Edit2.Text = "";
  f.Edit3.Text = f.PresetNome;
  if (!TestoVuoto(f.PresetCodice)) f.CheckBox10.Checked = true;
  if (!TestoVuoto(f.PresetNome)) f.CheckBox12.Checked = true;
  f.CheckListBox1.Items.Clear();
  for (int c = 0; c < ColonneQt; ++c) {
    f.CheckListBox1.Items.Add(g.Cells(c, 0));
    f.CheckListBox1.Checked(c) = StatoPnMqta.FlagColonne.empty() || ControllaFlagSi(StatoPnMqta.FlagColonne, c);
  }
  f.SpinEdit1.Value = UltPnMag.PnMagCarattereStampa;
  f.Label7_gg.Caption = " " + FormattaDueCifre(DataOggi.GiornoOggi) + " ";
  f.Label7_mm.Caption = NomeMese(DataOggi.MeseOggi);
  f.Label7_aa.Caption = std::to_string(DataOggi.AnnoOggi);
  f.Label_Ris.Caption = "";
  f.Button_Mod.Visible = false;  // until a search lists a movement
  f.PageControl1.ActivePage = &f.TabSheet2;
}

void ImpostaFiltriQta(TFormPnMqta& f) {
  using namespace qoPnMqta;
  f.SpinEdit2.Visible = f.SpinEdit3.Visible = f.Label5.Visible = f.CheckBox8.Checked;
  bool seleziona = false;
  for (int i = 0; i < 3; ++i) {
    bool casella = true;
    // A filter appears when the one before it is visible and either of the two is ticked. With
    // only the first ticked, the second box shows and the third does not. The loop must run
    // upwards, since each step reads the Visible just set for the filter before.
    if (i > 0) casella = f.CasellaFiltro(i - 1)->Visible && (f.CasellaFiltro(i - 1)->Checked || f.CasellaFiltro(i)->Checked);
    f.CasellaFiltro(i)->Visible = casella;
    const bool attivo = casella && f.CasellaFiltro(i)->Checked;
    f.ListaFiltro(i)->Visible = i == 0 || attivo;
    f.TestoFiltro(i)->Visible = f.IniziaFiltro(i)->Visible = f.ContieneFiltro(i)->Visible =
        f.NonFiltro(i)->Visible = attivo;
    const int c = ColonnaLista(*f.ListaFiltro(i));
    f.BottoneFiltro(i)->Visible = attivo && (c == ColQtCodice || c == ColQtDescr || c == ColQtNome || c >= ColQtCat0);
    // The choice among customer, supplier and other matters only to a filter on the name, so the
    // group shows when at least one active filter uses that column.
    if (attivo && c == ColQtNome) seleziona = true;
  }
  f.RadioGroup1.Visible = seleziona;
  for (TCheckBox* c : {&f.CheckBox2, &f.CheckBox3, &f.CheckBox4, &f.CheckBox22}) c->Visible = !f.CheckBox_ttAcqu.Checked;
  for (TCheckBox* c : {&f.CheckBox5, &f.CheckBox6, &f.CheckBox7, &f.CheckBox23}) c->Visible = !f.CheckBox_ttVend.Checked;
  for (TCheckBox* c : {&f.CheckBox24, &f.CheckBox32, &f.CheckBox33, &f.CheckBox34}) c->Visible = !f.CheckBox35.Checked;
  const bool g = f.CheckBox21.Checked;
  f.ComboBox4.Visible = f.CheckBox25.Visible = f.CheckBox30.Visible = g;
  f.CheckBox21.Caption = g ? "raggruppa per" : "raggruppa per ...";
}

// ---------------------------------------------------------------------------------------------
// The search

std::string LeggiColonnaMovimentoQta(const RecMovMag& m, int c) {
  using namespace qoPnMqta;
  // For the filters, kind and category are compared as plain numbers and not with the description
  // the grid shows, and a 0 reads as empty text. Number, date and running quantity give nothing:
  // the first two have conditions of their own, the last is not known yet.
  if (c == ColQtTipo) return m.TipoMov == 0 ? std::string() : FormattaIntero(m.TipoMov);
  if (c >= ColQtCat0 && c < ColonneQt) {
    const int32_t n = Categoria(m, c - ColQtCat0);
    return n == 0 ? std::string() : FormattaIntero(n);
  }
  if (c == ColQtNumero || c == ColQtData || c == ColQtProgr) return std::string();
  return CellaMovimento(m, c);
}

bool ControllaMovimentoQta(TFormPnMqta& f, const RecMovMag& m) {
  using namespace qoPnMqta;
  const CondizioniPnM& c = f.Cond;
  RecStatoPnMqta& s = StatoPnMqta;
  const int32_t k = ChiaveData(m.Giorno, m.Mese, m.Anno);
  const bool nelPeriodo = k >= c.Da.Chiave && k <= c.A.Chiave;
  if (!c.SoloTrovate && nelPeriodo) AggiornaDatePeriodo(m.Giorno, m.Mese, m.Anno, s.Prima, s.Ultima);
  // A kind above 11 has no box, so it is not rejected here; the search adds it to slot 11 of the
  // totals.
  if (m.TipoMov <= 11 && !c.Tipi[m.TipoMov]) return false;
  if (!nelPeriodo) return false;
  if (c.DaNumero && (m.NumRec < c.NumDa || m.NumRec > c.NumA)) return false;
  for (const FiltroTesto& t : c.Filtri)
    if (t.Attivo &&
        !ConfrontaTestoFiltro(LeggiColonnaMovimentoQta(m, t.Colonna), t.Testo, t.Inizia, t.Contiene, t.Non))
      return false;
  if (c.SoloTrovate) AggiornaDatePeriodo(m.Giorno, m.Mese, m.Anno, s.Prima, s.Ultima);
  return true;
}

void CercaMovimentiQta(TFormPnMqta& f) {
  using namespace qoPnMqta;
  // The boxes of the single kinds are hidden while the box for all is on and may still be off;
  // they are ticked here because Tipi is read from them.
  if (f.CheckBox_ttAcqu.Checked)
    for (TCheckBox* c : {&f.CheckBox2, &f.CheckBox3, &f.CheckBox4, &f.CheckBox22}) c->Checked = true;
  if (f.CheckBox_ttVend.Checked)
    for (TCheckBox* c : {&f.CheckBox5, &f.CheckBox6, &f.CheckBox7, &f.CheckBox23}) c->Checked = true;
  if (f.CheckBox35.Checked)
    for (TCheckBox* c : {&f.CheckBox24, &f.CheckBox32, &f.CheckBox33, &f.CheckBox34}) c->Checked = true;
  TStringGrid& g = f.JvSg;
  CondizioniPnM& c = f.Cond;
  c = CondizioniPnM{};
  LeggiFiltriPeriodo(f, c);
  for (int t = 0; t < 12; ++t) c.Tipi[t] = f.CasellaTipo(t)->Checked;
  c.SoloTrovate = f.CheckBox29.Checked;
  c.ColonnaGruppo = f.CheckBox21.Checked ? ColonnaLista(f.ComboBox4) : -1;
  // Column 0, the movement number, is treated as no choice: -1 means a row for each movement.
  if (c.ColonnaGruppo == 0) c.ColonnaGruppo = -1;
  c.Separa = f.CheckBox25.Checked;
  c.Elenca = f.CheckBox30.Checked;
  RecStatoPnMqta& s = StatoPnMqta;
  // The totals live in the global state and would otherwise add to those of the previous search.
  for (double& x : s.TotaliTipoQta) x = 0;
  PreparaDatePeriodo(c.Da, c.A, s.Prima, s.Ultima);

  const int gruppo = c.ColonnaGruppo;
  std::vector<RigaLista> righe;
  TIndiceGruppi indice;
  RecMovMag m;
  // One file is read per year: a period from 1 November 2022 to 31 January 2024 tries 2022, 2023
  // and 2024, and ControllaMovimentoQta drops the days outside. If the end comes before the start
  // the loop does not begin, and a year whose file does not open is skipped.
  for (int anno = c.Da.Anno; anno <= c.A.Anno && c.A.Chiave >= c.Da.Chiave; ++anno) {
    TLettorePnotaMag l;
    if (!l.Apri(anno, true)) continue;
    const char* dati = nullptr;
    size_t n = 0;
    try {
      while (l.Prossimo(dati, n)) {
        for (size_t i = 0; i < n; ++i) {
          TVistaMovMag(dati + i * DIM_MOV_MAG).Leggi(m);
          if (!ControllaMovimentoQta(f, m)) continue;
          s.TotaliTipoQta[std::min<int>(m.TipoMov, 11)] += m.Qta;
          // Sales are stored as negative quantities; subtracting makes slot 12 the positive
          // quantity sold, which the average uses: -5 and -3 give 8.
          if (ControllaVendita(m.TipoMov)) s.TotaliTipoQta[12] -= m.Qta;
          if (gruppo < 0) {
            RigaLista r;
            r.Celle.resize(ColonneQt);
            for (int col = 0; col < ColonneQt; ++col) r.Celle[static_cast<size_t>(col)] = CellaMovimento(m, col);
            righe.push_back(std::move(r));
            continue;
          }
          std::string chiave = Maiuscolo(CellaMovimento(m, gruppo));
          // The kind goes in front of the key to keep, for example, loads and sales of one article
          // in separate groups; the control character marks where the kind ends. Without Separa
          // they fall into one row and their signed quantities offset each other.
          if (c.Separa) chiave = FormattaTipoMovimento(m.TipoMov) + '\x01' + chiave;
          const int r = indice.Trova(chiave);
          if (r < 0) {
            RigaLista nuova;
            nuova.Celle.resize(ColonneQt);
            for (int col = 0; col < ColonneQt; ++col) nuova.Celle[static_cast<size_t>(col)] = CellaMovimento(m, col);
            nuova.Qta = m.Qta;
            righe.push_back(std::move(nuova));
            indice.Aggiungi(chiave, static_cast<int>(righe.size()) - 1);
            continue;
          }
          // The stored quantities are signed already: they add as they are.
          RigaLista& riga = righe[static_cast<size_t>(r)];
          riga.Qta += m.Qta;
          // Before and after belong to a single movement and mean nothing for a sum, so they are
          // emptied from the second one on.
          riga.Celle[ColQtDa] = riga.Celle[ColQtA] = "";
          if (!riga.Marcata) {
            riga.Marcata = true;
            for (int col = 1; col < ColonneQt; ++col) {
              // The loop starts at 1, so column 0 keeps the number of the group's first movement.
              // The grouping column and the kind stay readable, and the quantity is rewritten
              // later from riga.Qta.
              if (col == gruppo || col == ColQtTipo || col == ColQtQta || col == ColQtDa || col == ColQtA) continue;
              std::string& t = riga.Celle[static_cast<size_t>(col)];
              if (c.Elenca) {
                // With Elenca the first movement's text stays and gets a star: Vite becomes Vite*,
                // an empty cell stays empty and one already ending in a star does not get a
                // second. Without it the cell is just a star.
                if (!t.empty() && t.back() != '*') t = TogliSpazi(t) + "*";
              } else {
                t = "*";
              }
            }
          }
        }
      }
    } catch (const EInOutError& e) {
      // A read error ends this year only: the rows already found stay and the next year is read.
      ScriviLogDebug("CercaMovimentiQta", e.ErrorCode);
    }
  }
  const int trovati = static_cast<int>(righe.size());
  // The grid has at least 30 rows and grows by 100, with one row more than those found to hold the
  // titles: 29 movements fit in 30 rows, 30 movements need 130.
  int nRighe = 30;
  while (nRighe <= trovati) nRighe += 100;
  std::vector<std::vector<std::string>> colonne(ColonneQt, std::vector<std::string>(static_cast<size_t>(nRighe)));
  for (int col = 0; col < ColonneQt; ++col) colonne[static_cast<size_t>(col)][0] = g.Cells(col, 0);
  for (int r = 0; r < trovati; ++r) {
    RigaLista& riga = righe[static_cast<size_t>(r)];
    // The group's total replaces the first movement's quantity; the text must be ready before
    // CalcolaProgressivoQta, which reads it from the grid.
    if (gruppo >= 0) riga.Celle[ColQtQta] = Qta(riga.Qta);
    for (int col = 0; col < ColonneQt; ++col)
      colonne[static_cast<size_t>(col)][static_cast<size_t>(r + 1)] = std::move(riga.Celle[static_cast<size_t>(col)]);
  }
  g.SetAllCells(std::move(colonne));
  g.FixedRows = 1;
  f.Trovati = trovati;
  f.Label_Ris.Caption = trovati >= 2   ? "Trovati " + FormattaIntero(trovati) + " mov."
                        : trovati == 1 ? "Trovato un solo movimento"
                                       : "Nessun movimento trovato";
  if (gruppo >= 0) {
    for (int col = 0; col < f.CheckListBox1.Items.Count(); ++col) f.CheckListBox1.Checked(col) = col == gruppo;
    f.CheckBox14.Checked = false;
  }
  AggiornaTotaliQta(f);
  CalcolaProgressivoQta(f);
}

void AggiornaTotaliQta(TFormPnMqta& f) {
  using namespace qoPnMqta;
  // Slots 0 to 11 hold the sum of each kind and slot 12 the quantity sold with its sign turned.
  // The grids take 0 to 2, 3 to 5 and 8 to 11; production, 6 and 7, goes to the two labels.
  const double* t = StatoPnMqta.TotaliTipoQta;
  auto q = [](double x) { return FormattaNumero(ParametriSys.FormatoQuantita, false, x); };
  const char* car[] = {"DdT", "Fatture Immediate", "Manuale"};
  const char* ven[] = {"DdT", "Fatture Immediate", "Vend. al Dettaglio"};
  const char* mod[] = {"Inserimento", "Modifica", "Modifica Rapida", "Ricalcolo in P.N.Mag."};
  for (int i = 0; i < 3; ++i) {
    f.StringGrid_Car.Cells(0, i) = car[i], f.StringGrid_Car.Cells(1, i) = q(t[i]);
    f.StringGrid_Ven.Cells(0, i) = ven[i], f.StringGrid_Ven.Cells(1, i) = q(t[i + 3]);
  }
  for (int i = 0; i < 4; ++i) f.StringGrid_Mod.Cells(0, i) = mod[i], f.StringGrid_Mod.Cells(1, i) = q(t[i + 8]);
  const double carico = t[0] + t[1] + t[2], vendita = t[3] + t[4] + t[5], modifiche = t[8] + t[9] + t[10] + t[11];
  const char* tot[] = {"Carico", "Vendita", "Modifiche", "Sommano"};
  // The stored signs make a plain sum enough: loads 10, sales -4, production 3 and -2 and changes
  // 1 give 8.
  const double val[] = {carico, vendita, modifiche, carico + vendita + t[7] + t[6] + modifiche};
  for (int i = 0; i < 4; ++i) f.StringGrid_Tot.Cells(0, i) = tot[i], f.StringGrid_Tot.Cells(1, i) = q(val[i]);
  f.Label_Prod6.Visible = NumeroNonZero(t[6]);
  f.Label_Prod6.Caption = "Carico da Produzione " + q(t[6]);
  f.Label_Prod7.Visible = NumeroNonZero(t[7]);
  f.Label_Prod7.Caption = "Scarico per Produz. " + q(t[7]);
  const double venduta = t[12];
  // A sum of decimals may miss zero by a hair, so anything up to 9e-7 counts as nothing sold.
  // There is no average then, and the box that governs its period is hidden.
  if (std::abs(venduta) <= 9e-7) {
    f.Label_Media.Caption = "Quantità Media Scaricata = 0";
    f.Label_Periodo.Caption = "";
    f.CheckBox29.Visible = false;
    return;
  }
  const DataPeriodo& p = StatoPnMqta.Prima;
  const DataPeriodo& u = StatoPnMqta.Ultima;
  // The added 1 counts both the first and the last day. With 90 sold in 30 days the label shows 3
  // a day, 21 a week and 90 a month.
  const int giorni = ContaGiorni(p.Giorno, p.Mese, p.Anno, u.Giorno, u.Mese, u.Anno) + 1;
  auto imp = [](double x) { return FormattaNumero(ParametriSys.FormatoImporti, false, x); };
  f.Label_Media.Caption = "Quantità Media Scaricata:      giornaliera " + imp(Dividi(venduta, giorni)) +
                          "      settimanale " + imp(Dividi(7 * venduta, giorni)) + "      mensile " +
                          imp(Dividi(30 * venduta, giorni));
  f.Label_Periodo.Caption = "Nel periodo " + FormattaData(p.Giorno, p.Mese, p.Anno) + "-" +
                            FormattaData(u.Giorno, u.Mese, u.Anno) + " in " + FormattaIntero(giorni) + " gg";
  f.CheckBox29.Visible = true;
}

// Adds up the quantity column from the top, so the result belongs to the present row order and
// must be redone after each fill or sort. Quantities 5, -2 and 4 give 5, 3 and 7. The figures are
// read from the cells, hence with the decimals shown; an empty text counts as 0.
void CalcolaProgressivoQta(TFormPnMqta& f) {
  using namespace qoPnMqta;
  TStringGrid& g = f.JvSg;
  double somma = 0;
  for (int r = 1; r <= f.Trovati; ++r) {
    bool e = false;
    const std::string t = TogliSpazi(g.Cells(ColQtQta, r));
    somma += t.empty() ? 0 : LeggiNumero(t, ParametriSys.FormatoQuantita, e);
    g.Cells(ColQtProgr, r) = Qta(somma);
  }
}

void OrdinaMovimentiQta(TFormPnMqta& f) {
  using namespace qoPnMqta;
  const int n = f.Trovati;
  if (n < 2) return;
  if (OrdinamentoRinunciato(n)) return;
  const int c = f.JvSg.Col;
  // Sorting the same column again turns the direction round, while another column keeps the
  // present one. Both are in StatoPnMqta, so they hold for the next window too.
  if (c == StatoPnMqta.UltimaColonna) StatoPnMqta.Crescente = !StatoPnMqta.Crescente;
  StatoPnMqta.UltimaColonna = c;
  const bool numerico =
      c == ColQtNumero || c == ColQtData || c == ColQtQta || c == ColQtDa || c == ColQtA || c >= ColQtCat0;
  MostraAttesa("Ordino Tabella");
  OrdinaRigheGriglia(f.JvSg, 1, n, c, numerico, StatoPnMqta.Crescente, c == ColQtData);
  CalcolaProgressivoQta(f);
  ChiudiAttesa();
}

void ModificaMovimentoQtaRiga(TFormPnMqta& f) {
  using namespace qoPnMqta;
  TStringGrid& g = f.JvSg;
  const int r = g.Row;
  if (r < 1 || r > f.Trovati) return;
  int16_t giorno = 0, mese = 0, anno = 0;
  // The year in the date cell tells which year's file the movement is in, so a date that does not
  // read stops the edit.
  if (!LeggiData(g.Cells(ColQtData, r), giorno, mese, anno) || EncodeDate(anno, mese, giorno) == 0) {
    MostraErrore("Anno non corretto");
    return;
  }
  bool errore = false;
  // The dots of the thousands are removed before reading: 1.234 becomes 1234. An empty or zero
  // number is refused below.
  const int numero = LeggiIntero(TogliCarattere('.', TogliSpazi(g.Cells(ColQtNumero, r))), errore);
  if (errore || numero <= 0) {
    MostraErrore("Numenro movimento non corretto");
    return;
  }
  ApriModificaMovimentoQta(numero, anno);
}
