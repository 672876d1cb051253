// The warehouse journal search (see qoPnMric.h): the window, its options and its handlers.
#include "warehouse/qoPnMric.h"

#include <array>
#include <algorithm>
#include <initializer_list>

#include "archive/qoArcCar.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltMagaz.h"
#include "archive/qoglArch.h"
#include "archive/qoglPnoM.h"
#include "common/qoCartProg.h"
#include "common/HelpHtml.h"
#include "common/qoCalcol.h"
#include "common/qoCartProg.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qoLarCol.h"
#include "common/qoScNfil.h"
#include "common/qoTabell.h"
#include "common/qoUtilGr.h"
#include "common/qoVisMan.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "common/qsLegStr.h"
#include "masterdata/qoCateg.h"
#include "masterdata/qoRicer.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/Layout.h"
#include "warehouse/qoPnMmod.h"
#include "warehouse/qoPnMricForm.h"
#include "warehouse/qoPnMFiltriRighe.h"
#include "warehouse/qoPnotaM.h"

// Outlives the window: it keeps the period and the column flags from one opening to the next.
RecStatoPnMric StatoPnMric;

// Assigning a freshly built record brings every field back to its declared default, including
// fields added later.
void AzzeraStatoPnMric() { StatoPnMric = RecStatoPnMric{}; }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoPnMric);

namespace qoPnMric {
namespace {

using F = TFormPnMric;
constexpr DatiFinestra kFinestra{.Nome = "FormPnMric", .Caption = "Prima Nota Magazzino - Ricerca",
                                 .Larghezza = 1000, .Altezza = 640, .Posizione = poMainFormCenter};

// Table row for a check box 17 pixels high whose click runs CheckBox8Click, and so
// ImpostaFiltriRicerca. Use it for boxes whose state decides what else is visible; boxes without
// that effect use Ctrl directly.
template <auto M>
constexpr RigaControllo<M> Casella(const char* c, int l, int t, int w) {
  return Ctrl<M>(c, l, t, w, 17).template Clic<&F::CheckBox8Click>();
}
// Table row for a small totals grid. The column count is a template argument because the lambda
// captures nothing and still needs it. The widths add up to 96 + 58 + 58 = 212 for three columns
// and 332 for four, which fit the 238 and 388 pixels given below.
template <auto M, int Colonne>
constexpr RigaControllo<M> Griglia(int l, int t, int w, int h) {
  return Ctrl<M>(nullptr, l, t, w, h).Con([](TStringGrid& g) {
    g.ColCount = Colonne;
    g.RowCount = 4;
    g.FixedCols = 1;
    g.FixedRows = 1;
    g.DefaultColWidth = 58;
    g.DefaultRowHeight = 16;
    g.ColWidths(0) = 96;
    // Column 3 exists just in the four-column grid, hence the test.
    if (Colonne > 3) g.ColWidths(3) = 120;
  });
}
// Top positions of the three filter lines, 24 pixels apart. They feed both the generated filter
// rows and the position of CheckBox24, so moving a line here moves both.
constexpr int kRigaFiltro[3] = {92, 116, 140};

// Rows that come before the generated filter strip; kDopo holds those that follow it. Several rows
// name the same handler, such as the four quarter labels with Label_t1Click, and the handler then
// tells them apart by Sender.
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
    Ctrl<&F::Button_Mod>("Modifica Reg.", 236, 4, 110, 25).Su<&F::Panel1>().Clic<&F::Button_ModClick>(),
    Ctrl<&F::Button_calc>("Calc", 352, 4, 50, 25)
        .Su<&F::Panel1>()
        .Suggerisce("Visualizza la calcolatrice")
        .Clic<&F::Button_calcClick>(),
    Ctrl<&F::Label_Ris>("", 420, 9, 560, 16).Su<&F::Panel1>(),
    Ctrl<&F::PageControl1>().Allinea(alBottom, 220),
    Ctrl<&F::TabSheet1>("Totali"),
    Ctrl<&F::TabSheet2>("Seleziona"),
    Ctrl<&F::TabSheet3>("Stampa"),
    // "Totali"
    Ctrl<&F::GroupBox1>(" Carico (acquisti) con ... ", 4, 2, 250, 110),
    Griglia<&F::StringGrid_Car, 3>(6, 16, 238, 76),
    Ctrl<&F::GroupBox2>(" Scarico (Vendite) con ... ", 258, 2, 250, 110),
    Griglia<&F::StringGrid_Ven, 3>(6, 16, 238, 76),
    Ctrl<&F::GroupBox3>(" Totali ", 512, 2, 400, 110),
    Griglia<&F::StringGrid_Tot, 4>(6, 16, 388, 76),
    Ctrl<&F::Label_Prod6>("", 6, 92, 190, 14),
    Ctrl<&F::Label_Prod7>("", 200, 92, 190, 14),
    Ctrl<&F::GroupBox4>(" Analisi dei risultati ", 4, 114, 980, 72),
    Ctrl<&F::Label_Utile>("", 6, 14, 560, 16),
    Ctrl<&F::Label_Medio>("", 6, 32, 560, 16),
    Ctrl<&F::Label_Sconto>("", 570, 14, 330, 16),
    Ctrl<&F::Label_Ricarico>("", 570, 32, 150, 16),
    Ctrl<&F::CheckBox29>("Considera l’intervallo relativo alle sole registrazioni ricercate", 6, 50, 460, 17)
        .Con([](TCheckBox& b) { b.Checked = true; }),
    Ctrl<&F::BitBtn3>("Chiudi", 916, 8, 70, 25).Clic<&F::BitBtn1Click>(),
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
    Ctrl<&F::Label3>("Carico/Acquisto", 8, 34, 96, 16).Clic<&F::Label3Click>(),
    Casella<&F::CheckBox_ttAcqu>("tutti", 106, 32, 50),
    Casella<&F::CheckBox2>("fattura differita (0)", 160, 32, 148),
    Casella<&F::CheckBox3>("fattura immed. (1)", 312, 32, 136),
    Casella<&F::CheckBox4>("manuale (2)", 452, 32, 100),
    Casella<&F::CheckBox22>("produzione (6)", 556, 32, 150),
    Ctrl<&F::Label4>("Scarico/Vendita", 8, 58, 96, 16).Clic<&F::Label4Click>(),
    Casella<&F::CheckBox_ttVend>("tutti", 106, 56, 50),
    Casella<&F::CheckBox5>("fattura differita (3)", 160, 56, 148),
    Casella<&F::CheckBox6>("fattura immed. (4)", 312, 56, 136),
    Casella<&F::CheckBox7>("al dettaglio (5)", 452, 56, 100),
    Casella<&F::CheckBox23>("produzione (7)", 556, 56, 150),
    Ctrl<&F::CheckBox_idz>("Solo importi <> 0", 712, 32, 140, 17),
    Ctrl<&F::RadioGroup1>(" Seleziona ", 712, 50, 270, 38).Con([](TRadioGroup& g) { g.Columns = 3; }),
    // The three text filters
});
// CheckBox24 opens this part because it stands level with the third filter line: 140 + 4 = 144
// from the top.
constexpr auto kDopo = std::to_array<RigaFinestra<F>>({
    Ctrl<&F::CheckBox24>("Nota", 910, kRigaFiltro[2] + 4, 60, 17).Nascosta().Clic<&F::CheckBox24Click>(),
    // "Stampa"
    Ctrl<&F::Label_Sel>("Selezionare i dati che si vogliono stampare:", 8, 4, 300, 16),
    Ctrl<&F::CheckListBox1>(nullptr, 8, 22, 300, 146),
    Ctrl<&F::Label_Car>("Carattere di stampa", 324, 8, 120, 16),
    Ctrl<&F::SpinEdit1>(nullptr, 448, 4, 50, 22).Con([](TSpinEdit& s) { s.MinValue = 4, s.MaxValue = 30; }),
    Ctrl<&F::CheckBox20>("Stampa solo le prime", 324, 36, 150, 17),
    Ctrl<&F::SpinEdit4>(nullptr, 478, 34, 70, 22).Con([](TSpinEdit& s) { s.MinValue = 1, s.MaxValue = 99999999; }),
    Ctrl<&F::Label_Righe>("righe", 552, 37, 40, 16),
    Ctrl<&F::Label_Tot>("Totali:", 324, 66, 50, 16),
    Ctrl<&F::CheckBox14>("Quantità", 378, 64, 80, 17),
    Ctrl<&F::CheckBox15>("Importi", 462, 64, 80, 17),
    Ctrl<&F::CheckBox16>("Utile", 546, 64, 70, 17).Con([](TCheckBox& b) { b.Checked = true; }),
    Ctrl<&F::CheckBox31>("Colonne: importo, costo e utile", 324, 90, 230, 17),
    Ctrl<&F::BitBtn4>("Stampa", 324, 130, 80, 25).Clic<&F::BitBtn4Click>(),
    Ctrl<&F::BitBtn5>("Chiudi", 410, 130, 70, 25).Clic<&F::BitBtn1Click>(),
    // The help note and the grid
    Ctrl<&F::RichEdit1>().Allinea(alRight, 160).Al<&TControl::OnDblClick, &F::RichEdit1DblClick>(),
    Ctrl<&F::JvSg>().Allinea(alClient).Con([](TStringGrid& g) {
      // With DefaultDrawing off, the grid relies on JvSgDrawCell to paint its cells. Row 0 is
      // fixed for the titles, and the new options are added to those already set instead of
      // replacing them.
      g.ColCount = ColonneRic;
      g.RowCount = 30;
      g.FixedCols = 0;
      g.FixedRows = 1;
      g.DefaultDrawing = false;
      g.Options = g.Options | goColSizing | goEditing;
    }),
});
// Joins the three parts in one compile-time table, with the filter strip in the middle; the
// constructor lays out the window from it.
constexpr auto kControlli =
    UnisciRighe<F>(kPrima, RigheStrisciaFiltriPnM<F, kRigaFiltro[0], kRigaFiltro[1], kRigaFiltro[2]>(), kDopo);

// Titles of columns 0 to 11, so their order must follow the column constants.
// ImpostaFinestraRicerca reads exactly 12 entries.
constexpr const char* kTitoli[] = {"N. PN",    "Data",         "Codice",         "Descrizione", "Mov",
                                   "Quantità", "UM",           "Prezzo Vendita", "Costo Acquisto",
                                   "Sc%",      "N.doc.",       "Cliente o Fornitore"};
// Titles of the nine columns starting at ColPmCitta, after the seven category columns, whose
// titles come from the category settings.
constexpr const char* kTitoliFine[] = {"Città", "Prov", "CAP", "Zona", "Nuovo", "Importo", "Costo tot.", "Utile",
                                       "Progr.Q.tà"};
// Category kinds of columns 12 to 18.
constexpr int kCategorieColonne[7] = {6, 3, 4, 5, 0, 1, 2};

// A cell holding just blanks counts as empty.
bool Vuota(const TStringGrid& g, int c, int r) { return TogliSpazi(g.Cells(c, r)).empty(); }

int PrimoNumeroCella(const std::string& testo) {
  const std::string t = TogliSpazi(testo);
  size_t i = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
  return i == 0 ? -1 : LeggiInteroOZero(t.substr(0, i));
}


}  // namespace
}  // namespace qoPnMric

// ---------------------------------------------------------------------------------------------
// The window

TFormPnMric::TFormPnMric() : TForm("TFormPnMric") {
  // The table sets up the controls first. The lines after it connect the grid and show events,
  // which the table doesn't name, and then set the starting state.
  DisponiFinestra(*this, qoPnMric::kFinestra, qoPnMric::kControlli);
  JvSg.OnClick = Evento(this, &TFormPnMric::JvSgClick);
  JvSg.OnDrawCell = Evento(this, &TFormPnMric::JvSgDrawCell);
  OnShow = Evento(this, &TFormPnMric::FormShow);
  // With both "tutti" boxes ticked, ImpostaFiltriRicerca hides the boxes of the single kinds.
  CheckBox_ttAcqu.Checked = CheckBox_ttVend.Checked = true;
  PageControl1.ActivePage = &TabSheet2;
  JvSg.LeftCol = 0;
}

// Maps a movement kind to its box. The kind numbers don't follow the box numbers: 5 gives
// CheckBox7, while 6 and 7, the production kinds, give CheckBox22 and CheckBox23. Outside 0 to 7
// the result is null, so a caller with an unchecked kind must test it.
TCheckBox* TFormPnMric::CasellaTipo(int tipo) {
  TCheckBox* c[8] = {&CheckBox2, &CheckBox3, &CheckBox4, &CheckBox5, &CheckBox6, &CheckBox7, &CheckBox22, &CheckBox23};
  return tipo >= 0 && tipo < 8 ? c[tipo] : nullptr;
}
// This and the six lookups below turn a filter index into that filter's control, so that loops can
// treat the three filters alike. Index 0 is the first filter and 1 the second; any other value
// gives the third, with no null result.
TCheckBox* TFormPnMric::CasellaFiltro(int i) { return i == 0 ? &CheckBox10 : i == 1 ? &CheckBox11 : &CheckBox12; }
TComboBox* TFormPnMric::ListaFiltro(int i) { return i == 0 ? &ComboBox1 : i == 1 ? &ComboBox2 : &ComboBox3; }
TEdit* TFormPnMric::TestoFiltro(int i) { return i == 0 ? &Edit1 : i == 1 ? &Edit2 : &Edit3; }
TSpeedButton* TFormPnMric::BottoneFiltro(int i) {
  return i == 0 ? &SpeedButton1 : i == 1 ? &SpeedButton2 : &SpeedButton3;
}
TCheckBox* TFormPnMric::IniziaFiltro(int i) { return i == 0 ? &CheckBox1 : i == 1 ? &CheckBox9 : &CheckBox13; }
TCheckBox* TFormPnMric::ContieneFiltro(int i) { return i == 0 ? &CheckBox17 : i == 1 ? &CheckBox18 : &CheckBox19; }
TCheckBox* TFormPnMric::NonFiltro(int i) { return i == 0 ? &CheckBox26 : i == 1 ? &CheckBox27 : &CheckBox28; }

void TFormPnMric::BitBtn2Click(TObject*) { AvviaRicercaPnotaMag(*this); }

void TFormPnMric::BitBtn8Click(TObject*) { OrdinaGrigliaRicerca(*this); }

void TFormPnMric::BitBtn4Click(TObject*) { StampaRicercaPnotaMag(*this); }

// Setting ModalResult ends the ShowModal call in ApriFinestraRicercaPnotaMag, which then stores
// the period.
void TFormPnMric::BitBtn1Click(TObject*) { ModalResult = mrCancel; }

void TFormPnMric::BitBtn6Click(TObject*) { ApriGuida("magazzino\\ricerca_pnota.html"); }

void TFormPnMric::Button_ModClick(TObject*) { ModificaRegistrazioneRicerca(*this); }

void TFormPnMric::Button_calcClick(TObject*) { MostraCalcolatrice("", false); }

// Searches the listed rows from row 1. The maximum keeps the range at one row at least when
// Trovate is 0.
void TFormPnMric::Button_trovClick(TObject*) { CercaFraseJvGriglia(true, JvSg, 1, std::max(1, Trovate)); }

void TFormPnMric::Button_succClick(TObject*) { CercaFraseJvGriglia(false, JvSg, 1, std::max(1, Trovate)); }

// Saves the present options under a chosen name. A blank name ends the handler before anything is
// written.
void TFormPnMric::JvXPButton5Click(TObject*) {
  std::string file;
  ScegliConfigurazione("Memorizza Configurazione", "", CartelleProgramma.CartellaProgramma, "~02", "", "", true,
                       false, file);
  if (TestoVuoto(file)) return;
  SalvaParametriRicerca(*this, file);
  ImpostaFiltriRicerca(*this);
}

// Loads saved options; a blank name leaves the present ones alone.
void TFormPnMric::JvXPButton6Click(TObject*) {
  std::string file;
  ScegliConfigurazione("Leggi Configurazione", "", CartelleProgramma.CartellaProgramma, "~02", "", "", false, false,
                       file);
  if (TestoVuoto(file)) return;
  CaricaParametriRicerca(*this, file);
  // The loaded ticks and columns decide which controls show, so visibility is worked out again
  // after the load.
  ImpostaFiltriRicerca(*this);
}

// Moves just the start of the period to 1 January of the current year; the end date stays.
void TFormPnMric::Button_inzClick(TObject*) { DateTimePicker1.Date = EncodeDate(DataOggi.AnnoOggi, 1, 1); }

void TFormPnMric::Button_ugClick(TObject*) { DateTimePicker2.Date = DateTimePicker1.Date(); }

// Serves the four quarter labels. A Sender that isn't label 2, 3 or 4 means the first quarter.
void TFormPnMric::Label_t1Click(TObject* Sender) {
  const int q = Sender == &Label_t2 ? 2 : Sender == &Label_t3 ? 3 : Sender == &Label_t4 ? 4 : 1;
  ImpostaTrimestre(DateTimePicker1, DateTimePicker2, q);
}

// Serves the day, month and year labels; anything other than the last two sets today.
void TFormPnMric::Label7_ggClick(TObject* Sender) {
  if (Sender == &Label7_mm)
    ImpostaMeseCorrente(DateTimePicker1, DateTimePicker2);
  else if (Sender == &Label7_aa)
    ImpostaAnnoCorrente(DateTimePicker1, DateTimePicker2);
  else
    ImpostaOggi(DateTimePicker1, DateTimePicker2);
}

// Flips the load kinds as a group, with CheckBox2 deciding for the four. If it is ticked and the
// others aren't, one click clears them all; the next click ticks them all.
void TFormPnMric::Label3Click(TObject*) {
  const bool v = !CheckBox2.Checked;
  for (TCheckBox* c : {&CheckBox2, &CheckBox3, &CheckBox4, &CheckBox22}) c->Checked = v;
}

// The same toggle for the unload kinds, led by CheckBox5.
void TFormPnMric::Label4Click(TObject*) {
  const bool v = !CheckBox5.Checked;
  for (TCheckBox* c : {&CheckBox5, &CheckBox6, &CheckBox7, &CheckBox23}) c->Checked = v;
}

// Shared by every box made with Casella, so it works out the whole visibility again instead of
// looking at Sender.
void TFormPnMric::CheckBox8Click(TObject*) { ImpostaFiltriRicerca(*this); }

// Shows the grouping controls while grouping is on. It is also called directly with a null Sender
// on opening, so it must go on reading the state from CheckBox21 itself.
void TFormPnMric::CheckBox21Click(TObject*) {
  const bool g = CheckBox21.Checked;
  ComboBox4.Visible = CheckBox25.Visible = CheckBox30.Visible = g;
  CheckBox21.Caption = g ? "raggruppa per" : "raggruppa per ...";
}

// Helps fill the text of one filter from existing data. Sender gives the filter, the column chosen
// in its list gives the source: the article archive for code and description, a party archive for
// the name, a code table for a category. For other columns nothing happens.
void TFormPnMric::SpeedButton1Click(TObject* Sender) {
  const int i = Sender == &SpeedButton2 ? 1 : Sender == &SpeedButton3 ? 2 : 0;
  const int c = ColonnaLista(*ListaFiltro(i));
  TEdit& testo = *TestoFiltro(i);
  std::string valore;
  if (c == ColPmCodice || c == ColPmDescr) {
    ScegliValoreCampo(c == ColPmCodice ? 1 : 3, ArchArticoli, testo.Text, valore);
    testo.Text = valore;
  } else if (c == ColPmNome) {
    // The index follows the order in which ImpostaFinestraRicerca adds the entries: 0 customer, 1
    // supplier, 2 "Altro ...". No selection falls back to customers.
    RecArchivio* a = RadioGroup1.ItemIndex == 1 ? ArchFornitori : RadioGroup1.ItemIndex == 2 ? ArchPersonale : ArchClienti;
    ScegliValoreCampo(1, a, testo.Text, valore);
    testo.Text = valore;
  } else if (c >= ColPmCat0 && c < ColPmCitta) {
    // The code table of the field that holds the category.
    static const int kCampi[7] = {16, 17, 18, 19, 22, 23, 24};
    // The first four category columns belong to articles and the other three to customers, in step
    // with the field numbers in kCampi.
    RecArchivio* a = c < ColPmCat0 + 4 ? ArchArticoli : ArchClienti;
    // A null archive gives field 0, which the next test turns away before the archive is used.
    const int campo = a ? TrovaCampoDef(a, kCampi[c - ColPmCat0]) : 0;
    // Fields are numbered from 1 to Arita here, so 0 and values above Arita must not reach
    // DatiCampi.
    if (!a || campo < 1 || campo > a->Arita) return;
    const INF_CAMPI& def = a->DatiCampi[static_cast<size_t>(campo)];
    ApriTabella(def.NomeCampo, TogliSpazi(def.NFTAB) + ".tab", testo.Text, false, true, true,
                TrovaTipoCategoria(a, campo), valore);
    // A table closed without confirming leaves the filter text as it was.
    if (StatoTabella.TabellaConfermata) testo.Text = valore;
  }
}

// Adapts the window to the cell just selected: the sort button names its column, the edit button
// appears if the row can be edited, and the help note follows the column.
void TFormPnMric::JvSgClick(TObject*) {
  const int c = JvSg.Col;
  const std::string titolo = JvSg.Cells(c, 0);
  // The button has room for the first four characters of the title; the hint gets the full one.
  BitBtn8.Caption = FormattaVoceOrdina(titolo.substr(0, 4), 4);
  BitBtn8.Hint = FormattaVoceOrdinaColonna(titolo);
  const int r = JvSg.Row;
  // Editing needs a row that stands for one registration. Grouped results, blank rows and rows
  // with "-" as number don't qualify, because ModificaRegistrazioneRicerca finds the movement by
  // the date and number in these cells.
  Button_Mod.Visible = Trovate > 0 && Button_Mod.Enabled && !CheckBox21.Checked && !qoPnMric::Vuota(JvSg, ColPmData, r) &&
                       !qoPnMric::Vuota(JvSg, ColPmNumero, r) && JvSg.Cells(ColPmNumero, r) != "-";
  CaricaNotaAiuto(RichEdit1, CheckBox24.Checked, "FormPnMric", c);
  JvSg.Changed();
}

// Paints one cell. Fixed and focused cells are finished early; for the rest the column picks the
// text colour, and the row picks the background, which some columns then shift.
void TFormPnMric::JvSgDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
  TCanvas* cv = JvSg.Canvas;
  // Without a canvas there is nothing to paint on.
  if (!cv) return;
  const std::string& testo = JvSg.Cells(ACol, ARow);
  if ((State & gdFixed) || (State & gdFocused)) {
    // The fixed state is tested first, so a cell that is both fixed and focused keeps the title
    // colours.
    cv->Brush.Color = (State & gdFixed) ? ColoriFinestre.ColoreFisso : clHighlight;
    cv->Font.Color = (State & gdFixed) ? clBlack : clHighlightText;
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
    return;
  }
  cv->Font.Color = ACol == ColPmPrezzo ? clNavy : ACol == ColPmCosto ? clMaroon : ACol == ColPmSconto ? clRed : clBlack;
  TColor sfondo;
  if (ARow == JvSg.Row) {
    sfondo = ColoriFinestre.ColoreEvidenzia1;
  } else {
    // The first character of the kind cell separates loads (0, 1, 2, 6) from the rest. A cell
    // beginning with "6" gives a white row, one beginning with "3" the configured row colour, and
    // so does an empty cell.
    const std::string tipo = TogliSpazi(JvSg.Cells(ColPmTipo, ARow)).substr(0, 1);
    const bool carico = tipo == "0" || tipo == "1" || tipo == "2" || tipo == "6";
    sfondo = carico ? clWhite : ParametriSys.ColoreRigheGriglia;
  }
  // Applied after the row colour is chosen, so these columns also stand out on the highlighted
  // row. The two pairs of columns don't overlap, so a cell is shifted once at most.
  if (ACol == ColPmNumero || ACol == ColPmTipo) sfondo = RegolaLuminosita(sfondo, -12);
  if (ACol == ColPmDoc || ACol == ColPmNome) sfondo = RegolaLuminosita(sfondo, -6);
  cv->Brush.Color = sfondo;
  // Numeric columns are aligned right with a margin of 3 pixels: with a right edge of 200 and a
  // text 50 wide, drawing starts at 147.
  const bool destra = ACol == ColPmNumero || ACol == ColPmQta || ACol == ColPmPrezzo || ACol == ColPmCosto ||
                      ACol == ColPmSconto || ACol == ColRicProgr;
  if (destra)
    cv->TextRect(Rect, Rect.Right - 3 - cv->TextWidth(testo), Rect.Top + 3, testo);
  else
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
}

void TFormPnMric::RichEdit1DblClick(TObject*) {
  MostraNotaAiuto();
  // Reset to -1 before the reload, as on opening, so that the page remembered from the note just
  // shown isn't carried over.
  NotaAiuto.PaginaNotaAiuto = -1;
  CaricaNotaAiuto(RichEdit1, CheckBox24.Checked, "FormPnMric", JvSg.Col);
}

void TFormPnMric::CheckBox24Click(TObject*) {
  // The choice is kept in the shared grid options, from which ApriFinestraRicercaPnotaMag takes
  // the state of this box at the next opening.
  OpzioniGriglie.NoteAiutoOk = CheckBox24.Checked;
  RichEdit1.Visible = CheckBox24.Checked;
  CaricaNotaAiuto(RichEdit1, CheckBox24.Checked, "FormPnMric", JvSg.Col);
}

void TFormPnMric::FormShow(TObject*) {
  Color = ColoriFinestre.ColoreSfondo;
  ImpostaAspettoJvGriglia(JvSg);
  // Before a search the list is empty: its titles are all it shows.
  if (Trovate == 0) AllargaColonneAiTitoli(JvSg);
}

// ---------------------------------------------------------------------------------------------
// Opening

void ApriFinestraRicercaPnotaMag(const std::string& codice, const std::string& nome, bool recenti) {
  // Both checks come before the window is built, so a failed archive load or a refused access
  // leaves no trace in the saved state.
  if (!CaricaArchiviTipo(AArticoli78)) return;
  if (!ControllaAccesso(12, false, true)) return;
  TFormPnMric f;
  // The presets must be in place before ImpostaFinestraRicerca, which copies them into the first
  // and third filter and ticks the filters that have a text.
  f.PresetCodice = codice;
  f.PresetNome = nome;
  f.Recenti = recenti;
  ImpostaFinestraRicerca(f);
  // Starts from row 1 to keep the titles just written in row 0.
  for (int r = 1; r < f.JvSg.RowCount; ++r)
    for (int c = 0; c < ColonneRic; ++c) f.JvSg.Cells(c, r) = "";
  PreparaRicerca(f);
  MostraTotaliRicerca(f);
  f.Label_Ris.Visible = false;
  f.BitBtn4.Enabled = false;
  f.CheckBox24.Checked = OpzioniGriglie.NoteAiutoOk;
  f.RichEdit1.Visible = f.CheckBox24.Checked;
  // Called by hand so that the grouping controls match the box before the window appears.
  f.CheckBox21Click(nullptr);
  f.PageControl1.ActivePage = &f.TabSheet2;
  NotaAiuto.PaginaNotaAiuto = -1;
  CaricaNotaAiuto(f.RichEdit1, f.CheckBox24.Checked, "FormPnMric", f.JvSg.Col);
  // Comes after the presets and default ticks, since visibility depends on them.
  ImpostaFiltriRicerca(f);
  f.ShowModal();
  // The form is a local object, so the dates are copied out before it is destroyed; the next
  // opening hands them to PeriodoIniziale.
  StatoPnMric.Da = f.DateTimePicker1.Date;
  StatoPnMric.A = f.DateTimePicker2.Date;
  f.CheckListBox1.Items.Clear();
}

// Fills the window before it is shown. The order matters: categories are loaded first, their names
// then go into the grid titles, and the column lists are filled from those titles.
void ImpostaFinestraRicerca(TFormPnMric& f) {
  using namespace qoPnMric;
  // Version 0 is taken as not loaded yet, so the categories are read here before their titles are
  // needed.
  if (Categorie.VersioneCategorie == 0) CaricaCategorie(true);
  TStringGrid& g = f.JvSg;
  for (int c = 0; c < 12; ++c) g.Cells(c, 0) = kTitoli[c];
  for (int i = 0; i < 7; ++i) g.Cells(ColPmCat0 + i, 0) = LeggiTitoloCategoria(kCategorieColonne[i]);
  for (int i = 0; i < 9; ++i) g.Cells(ColPmCitta + i, 0) = kTitoliFine[i];
  // The last argument differs for each list, so the three filters start on code, document and
  // name. Columns 0 and 1, the number and date, are left out because the form has its own fields
  // for them.
  RiempiListaColonne(f.ComboBox1, g, 2, 27, ColPmCodice);
  RiempiListaColonne(f.ComboBox2, g, 2, 27, ColPmDoc);
  RiempiListaColonne(f.ComboBox3, g, 2, 27, ColPmNome);
  RiempiListaColonne(f.ComboBox4, g, 2, 27, ColPmCodice);
  f.Label7_gg.Caption = " " + FormattaDueCifre(DataOggi.GiornoOggi) + " ";
  f.Label7_mm.Caption = NomeMese(DataOggi.MeseOggi);
  f.Label7_aa.Caption = std::to_string(DataOggi.AnnoOggi);
  f.RadioGroup1.Items.Clear();
  f.RadioGroup1.Items.Add("Cliente");
  f.RadioGroup1.Items.Add("Fornitore");
  // Added last so that customer and supplier keep indexes 0 and 1, which SpeedButton1Click relies
  // on.
  if (ArchiviAggiuntiviAttivi()) f.RadioGroup1.Items.Add("Altro ...");
  f.RadioGroup1.ItemIndex = 0;
  f.Button_Mod.Visible = false;  // until a search lists a registration
  f.SpinEdit1.Value = UltPnMag.PnMagCarattereStampa;
  // The widest range the spin boxes are meant to offer, from 1 to 99999999, which matches the
  // maximum set in the table.
  f.SpinEdit2.Value = 1;
  f.SpinEdit3.Value = 99999999;
  TDateTime da = 0, a = 0;
  PeriodoIniziale(f.Recenti, StatoPnMric.Da, StatoPnMric.A, da, a);
  f.DateTimePicker1.Date = da;
  f.DateTimePicker2.Date = a;
  f.Edit1.Text = f.PresetCodice;
  f.Edit2.Text = "";
  f.Edit3.Text = f.PresetNome;
  // Covers exactly the eight kinds that CasellaTipo maps, so the pointer is never null here.
  for (int t = 0; t < 8; ++t) f.CasellaTipo(t)->Checked = true;
  f.CheckBox8.Checked = false;
  for (int i = 0; i < 3; ++i) f.CasellaFiltro(i)->Checked = false;
  if (!TestoVuoto(f.PresetCodice)) f.CheckBox10.Checked = true;
  if (!TestoVuoto(f.PresetNome)) f.CheckBox12.Checked = true;
  f.CheckBox22.Caption = "Carico da Produzione";
  f.CheckBox23.Caption = "Scarico per Prod.";
  f.CheckBox22.Visible = f.CheckBox23.Visible = true;
  f.CheckListBox1.Items.Clear();
  for (int c = 0; c < ColonneRic; ++c) {
    f.CheckListBox1.Items.Add(g.Cells(c, 0));
    // With no flags stored yet, every column starts ticked; otherwise the stored string decides
    // column by column.
    f.CheckListBox1.Checked(c) = StatoPnMric.FlagColonne.empty() || ControllaFlagSi(StatoPnMric.FlagColonne, c);
  }
}

// Decides what is visible from the present ticks and columns, without changing any tick. It can be
// called at any time, and must be called after code has changed those controls.
void ImpostaFiltriRicerca(TFormPnMric& f) {
  f.SpinEdit2.Visible = f.SpinEdit3.Visible = f.Label5.Visible = f.CheckBox8.Checked;
  bool seleziona = false;
  for (int i = 0; i < 3; ++i) {
    bool casella = true;
    // A later filter is offered once the one before it is ticked, or if it is ticked itself. With
    // just the first ticked, the second appears and the third stays hidden; ticking the second
    // brings up the third.
    if (i > 0) casella = f.CasellaFiltro(i - 1)->Checked || f.CasellaFiltro(i)->Checked;
    // A filter shows only while the one before it is shown.
    if (i > 0 && !f.CasellaFiltro(i - 1)->Visible) casella = false;
    f.CasellaFiltro(i)->Visible = casella;
    // A ticked box that is hidden doesn't count as active.
    const bool attivo = casella && f.CasellaFiltro(i)->Checked;
    f.ListaFiltro(i)->Visible = i == 0 || casella;
    f.TestoFiltro(i)->Visible = f.IniziaFiltro(i)->Visible = f.ContieneFiltro(i)->Visible =
        f.NonFiltro(i)->Visible = attivo;
    const int c = ColonnaLista(*f.ListaFiltro(i));
    // The lookup button appears for the columns that SpeedButton1Click handles. The range test
    // covers name and categories together, so it needs ColPmNome to stay directly before the
    // category columns.
    f.BottoneFiltro(i)->Visible = attivo && (c == ColPmCodice || c == ColPmDescr || (c >= ColPmNome && c < ColPmCitta));
    // The customer or supplier choice matters just to a name filter, so one active filter on that
    // column is enough to show it.
    if (attivo && c == ColPmNome) seleziona = true;
  }
  f.RadioGroup1.Visible = seleziona;
  // While "tutti" is ticked the single kinds are hidden, but their ticks remain and reappear when
  // it is cleared.
  const bool acquisti = !f.CheckBox_ttAcqu.Checked, vendite = !f.CheckBox_ttVend.Checked;
  for (TCheckBox* c : {&f.CheckBox2, &f.CheckBox3, &f.CheckBox4, &f.CheckBox22}) c->Visible = acquisti;
  for (TCheckBox* c : {&f.CheckBox5, &f.CheckBox6, &f.CheckBox7, &f.CheckBox23}) c->Visible = vendite;
}

// ---------------------------------------------------------------------------------------------
// Handlers that edit one registration

void ModificaRegistrazioneRicerca(TFormPnMric& f) {
  TStringGrid& g = f.JvSg;
  const int r = g.Row;
  // Row 0 holds the titles and rows past Trovate hold no result.
  if (r < 1 || r > f.Trovate) return;
  int16_t giorno = 0, mese = 0, anno = 0;
  // The year picks the journal to open, so a date that can't be read or encoded stops here.
  if (!LeggiData(g.Cells(ColPmData, r), giorno, mese, anno) || EncodeDate(anno, mese, giorno) == 0) {
    MostraErrore("Anno di prima nota non corretto");
    return;
  }
  // Dots are removed as thousands separators: "1.234" becomes 1234.
  const int numero = LeggiInteroAvvisa(TogliCarattere('.', TogliSpazi(g.Cells(ColPmNumero, r))));
  if (numero <= 0) {
    MostraErrore("N. di prima nota non corretto");
    return;
  }
  // The movement as stored, before and after the edit: the totals take out what it held and take
  // in what it holds, never the figures as the row shows them rounded.
  auto leggi = [&] {
    // Stays at its default values if the journal can't be opened or the read raises an
    // input/output error. The journal is closed again after that error too, since the handler lets
    // control reach ChiudiPnot.
    RecMovMag m;
    if (ApriPnotaMag(anno, true, false)) {
      try {
        LeggiMovimentoMag(numero, m);
      } catch (const EInOutError&) {
      }
      ChiudiPnot(anno);
    }
    return m;
  };
  const RecMovMag prima = leggi();
  // Leaving without a confirmed edit returns before the totals are touched.
  if (!ApriModificaMovimentoMag(numero, anno)) return;
  // Takes out the old movement by passing its quantity negated, under its old kind. For an edit
  // from 5 to 8 the calls pass -5 and then 8, a net change of 3; if the kind changed too, the old
  // kind loses 5 and the new one gains 8.
  AccumulaTotaliRicerca(prima.TipoMov, -prima.Qta, prima.Importo, prima.Costo, prima.Sconto);
  const RecMovMag m = leggi();
  std::vector<std::string> celle = CelleRigaRicerca(m);
  // The running quantity is copied from the row on screen, because the cells are rebuilt from this
  // movement alone.
  celle[ColRicProgr] = g.Cells(ColRicProgr, r);
  g.SetRowCells(r, celle);
  AccumulaTotaliRicerca(m.TipoMov, m.Qta, m.Importo, m.Costo, m.Sconto);
  MostraTotaliRicerca(f);
}
