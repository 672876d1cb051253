/*
 * Runs the analysis window: the controls are laid out from a table, Parametri turns them into one
 * ParametriAnalisiPnota, and EseguiAnalisiPrimaNota has the totals computed and puts them in the
 * grid JvSg. Sorting, exclusion, charts and printing then work on the grid rows, so they follow
 * what the grid shows at that moment. The dates outlive the window in StatoAnalisiPnota and the
 * label and divisor choices in UltpStat. Configurations save and restore the controls by fixed
 * line numbers. ApriAnalisiPrimaNota opens the window and puts the active account back when it
 * closes.
 */
#include "statistics/qopStatForm.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qpScCMov.h"
#include "common/HelpHtml.h"
#include "common/qoAntSt.h"
#include "common/qoCalcol.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoScNfil.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ComCtrls.h"
#include "statistics/qoAnalisi.h"
#include "statistics/qoGrafici.h"

namespace qopStatForm {
namespace {

// Used by both the saving and the loading dialog, which must agree for a stored configuration to
// be found again.
constexpr const char* kEstensione = "~06";
constexpr const char* kFine = "ScNfilVx9Ukj";

bool VuotoT(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

int GiornoDi(TDateTime d) {
  int16_t a;
  uint8_t m, g;
  ScomponiData(a, m, g, d);
  return g;
}
int MeseDi(TDateTime d) {
  int16_t a;
  uint8_t m, g;
  ScomponiData(a, m, g, d);
  return m;
}
int AnnoDi(TDateTime d) { return AnnoData(d); }

constexpr int kLatoImmagine = 20;
// The values are positions in ImageList1, so the constructor must add the pictures in this order.
enum ImmagineCodici { icElenco, icGruppi };

TBitmap Trasparente() {
  TBitmap b(kLatoImmagine, kLatoImmagine);
  // The clearing uses Stride and not the width, so any padding at the end of the rows is zeroed
  // too.
  std::memset(b.MutableBits(), 0, static_cast<size_t>(b.Stride()) * kLatoImmagine);
  // The bytes were written directly and not through the canvas, so the bitmap has to be told that
  // its content changed.
  b.BitsChanged();
  return b;
}

// The code list: a sheet with its lines of codes.
TBitmap DisegnaElenco() {
  TBitmap b = Trasparente();
  TCanvas& c = b.Canvas();
  c.Pen.Color = 0x404040;
  c.Brush.Style = bsSolid;
  c.Brush.Color = clWhite;
  c.Rectangle(3, 1, 17, 19);
  c.Pen.Color = 0x8B0000;
  for (int y : {5, 9, 13}) {
    c.MoveTo(6, y);
    c.LineTo(14, y);
  }
  return b;
}

// The groups: a root with two branches.
TBitmap DisegnaGruppi() {
  TBitmap b = Trasparente();
  TCanvas& c = b.Canvas();
  c.Pen.Color = 0x404040;
  // The lines are drawn before the boxes: the trunk starts at y 6, under the root, and the two
  // branches end at x 11, where their boxes begin.
  c.MoveTo(5, 6);
  c.LineTo(5, 15);
  c.MoveTo(5, 10);
  c.LineTo(11, 10);
  c.MoveTo(5, 15);
  c.LineTo(11, 15);
  c.Brush.Style = bsSolid;
  c.Brush.Color = 0x00A5FF;
  c.Rectangle(2, 1, 9, 6);
  c.Brush.Color = 0x228B22;
  c.Rectangle(11, 7, 18, 12);
  c.Rectangle(11, 13, 18, 18);
  return b;
}

}  // namespace
}  // namespace qopStatForm

// Layout of the window as data, read by DisponiFinestra in the constructor. A row ties a control
// to its caption and place, sets its starting state through Con and its handler through Clic or
// Al. The rows for the chart toolbar come from the shared RigheBarraGrafici and are joined in
// front.
struct TabellePStat {
  using F = TFormpStat;
  static constexpr auto kControlli = UnisciRighe(
      RigheBarraGrafici<F, &F::StampaClick, &F::OrdinaClick>(),
      std::to_array<RigaFinestra<F>>({
      Ctrl<&F::ToolButton_Codici>("Codici").Suggerisce("Codici movimento").Clic<&F::CodiciClick>(),
      Ctrl<&F::PageControl1>().Allinea(alTop, 236),
      Ctrl<&F::TabSheet1>("  Dati      "),
      Ctrl<&F::TabSheet2>("  Filtri       "),
      Ctrl<&F::TabSheet3>("  Vari       "),
      Ctrl<&F::Label1>("dal", 8, 12, 24, 13),
      Ctrl<&F::DateTimePicker1>(nullptr, 34, 8, 104, 21),
      Ctrl<&F::Label2>("al", 150, 12, 16, 13),
      Ctrl<&F::DateTimePicker2>(nullptr, 170, 8, 104, 21),
      Ctrl<&F::CheckBox13>("Somma ai dati precedenti", 294, 10, 180, 17).Clic<&F::AggiornaVisibilita>(),
      Ctrl<&F::RadioGroup2>(" Raggruppati per ", 8, 36, 236, 128).Con([](TRadioGroup& r) {
        r.Columns = 2;
        // Added in enum order, so ItemIndex is itself the RaggruppamentoPnota value that Parametri
        // passes on.
        for (int k = 0; k <= rpConti; ++k) r.Items.Add(NomeRaggruppamentoPnota(k));
        r.ItemIndex = rpMese;
      }).Clic<&F::AggiornaVisibilita>(),
      Ctrl<&F::RadioGroup1>(" Utilizzare ", 252, 36, 120, 128).Con([](TRadioGroup& r) {
        // The order is that of ValorePnota, because Parametri uses the index as the value kind.
        for (const char* s : {"Entrate", "Uscite", "Saldo ", "Saldo tot."}) r.Items.Add(s);
        r.ItemIndex = 0;
      }).Clic<&F::AggiornaEsclusione>(),
      Ctrl<&F::RadioGroup3>(" Grafico ", 380, 36, 130, 128).Con([](TRadioGroup& r) {
        // The index is cast to ModoGraficoAnalisi, and AggiornaModo tests it by number, so an
        // entry cannot be moved without changing both.
        for (const char* s : {"normale", "valori medi", "cumulativo", "con media", "media ..."}) r.Items.Add(s);
        r.ItemIndex = 0;
      }).Clic<&F::AggiornaModo>(),
      Ctrl<&F::CheckBox14>("Diff.", 518, 48, 60, 17).Suggerisce("Effettua la differenza fra il valore e la media"),
      Ctrl<&F::SpinEdit2>(nullptr, 518, 72, 56, 22)
          .Suggerisce("Indica il numero degli ultimi valori che deve considerare nel calcolo della media")
          .Con([](TSpinEdit& s) {
            // Number of last values for the moving mean; the field is shown just for the fifth
            // chart mode.
            s.MinValue = 1;
            s.MaxValue = 100;
            s.Value = 3;
          }),
      Ctrl<&F::Label3>("Titolo", 8, 176, 40, 13),
      Ctrl<&F::Edit2>(nullptr, 52, 172, 470, 21),
      Ctrl<&F::CheckBox9>("crea ", 530, 174, 60, 17).Suggerisce("Crea il titolo in modo automatico").Clic<&F::CreaTitolo>(),

      Ctrl<&F::GroupBox1>(" Codici ", 8, 4, 300, 150),
      Ctrl<&F::CheckBox2>("utilizza filtro", 10, 20, 110, 17).Clic<&F::AggiornaVisibilita>(),
      Ctrl<&F::Edit1>(nullptr, 10, 42, 90, 21).Suggerisce("* per indicare qualsiasi carattere").Al<&TWinControl::OnExit, &F::SchemaExit>(),
      Ctrl<&F::Button_RicGpp>("...", 104, 42, 24, 21),
      Ctrl<&F::CheckBox3>("diversi", 140, 44, 80, 17),
      Ctrl<&F::CheckBox8>("Ragguppa", 10, 74, 100, 17).Clic<&F::AggiornaVisibilita>(),
      Ctrl<&F::CheckBox1>("1", 10, 100, 34, 17),
      Ctrl<&F::CheckBox4>("2", 48, 100, 34, 17),
      Ctrl<&F::CheckBox5>("3", 86, 100, 34, 17),
      Ctrl<&F::CheckBox6>("4", 124, 100, 34, 17),
      Ctrl<&F::CheckBox7>("5", 162, 100, 34, 17),
      Ctrl<&F::GroupBox2>(" Conto ", 316, 4, 330, 150),
      Ctrl<&F::RadioButton1>("attivo", 10, 20, 64, 17).Con([](TRadioButton& r) { r.Checked = true; }).Clic<&F::AggiornaVisibilita>(),
      Ctrl<&F::RadioButton2>("tutti", 80, 20, 60, 17).Clic<&F::AggiornaVisibilita>(),
      Ctrl<&F::RadioButton3>("selezionati", 146, 20, 100, 17).Clic<&F::AggiornaVisibilita>(),
      Ctrl<&F::Label_Conto>(nullptr, 10, 46, 310, 13),
      Ctrl<&F::CheckListBox1>(nullptr, 10, 42, 310, 100).Condivide<&F::Label_Conto>(),
      Ctrl<&F::CheckBox_Per>("Analizzare, per ogni anno, dal", 8, 166, 200, 17),
      Ctrl<&F::SpinEdit_g1>(nullptr, 212, 164, 44, 22).Con([](TSpinEdit& s) { s.MinValue = 1, s.MaxValue = 31, s.Value = 1; }),
      Ctrl<&F::SpinEdit_m1>(nullptr, 260, 164, 44, 22).Con([](TSpinEdit& s) { s.MinValue = 1, s.MaxValue = 12, s.Value = 1; }),
      Ctrl<&F::Label4>("al", 310, 168, 16, 13),
      Ctrl<&F::SpinEdit_g2>(nullptr, 330, 164, 44, 22).Con([](TSpinEdit& s) { s.MinValue = 1, s.MaxValue = 31; }),
      Ctrl<&F::SpinEdit_m2>(nullptr, 378, 164, 44, 22).Con([](TSpinEdit& s) { s.MinValue = 1, s.MaxValue = 12; }),

      Ctrl<&F::RadioGroup4>(" Utilizzare nei grafici  ", 8, 4, 270, 84).Con([](TRadioGroup& r) {
        // The index goes into ParametriAnalisiPnota::Etichette: 0 leaves codes, 1 and 2 ask for
        // descriptions, and 2 also shows the length field and cuts the chart labels.
        for (const char* s : {"i codici", "le descrizioni intere", "le descrizioni con lunghezza max"}) r.Items.Add(s);
        r.ItemIndex = 2;
      }).Clic<&F::AggiornaVisibilita>(),
      Ctrl<&F::SpinEdit1>(nullptr, 284, 60, 50, 22).Con([](TSpinEdit& s) { s.MinValue = 1, s.MaxValue = 100; }),
      Ctrl<&F::RadioGroup5>(" Ordinare per ... ", 8, 94, 160, 106).Con([](TRadioGroup& r) {
        // The index is cast to OrdineAnalisi; the last entry, "nessuno", is the one that stops the
        // automatic sorting after an analysis.
        for (const char* s : {"descrizione", "valore", "percentuale", "nessuno"}) r.Items.Add(s);
        r.ItemIndex = 3;
      }),
      Ctrl<&F::CheckBox11>("ordinamento crescente", 176, 100, 190, 17),
      Ctrl<&F::CheckBox12>("ordinare le successive analisi", 176, 124, 196, 17),
      Ctrl<&F::BitBtn4>("Ordina", 176, 160, 90, 27).Clic<&F::OrdinaClick>(),
      Ctrl<&F::CheckBox4aa>("Anno a 4 cifre", 346, 6, 130, 17).Con([](TCheckBox& c) { c.Checked = true; }),
      Ctrl<&F::CheckBox10>("Dividere gli importi per il valore", 346, 30, 210, 17),
      Ctrl<&F::Edit3>(nullptr, 560, 28, 80, 21),
      Ctrl<&F::GroupBox_perc>(nullptr, 376, 58, 270, 142),
      Ctrl<&F::RadioButton_Perc>("%", 10, 22, 40, 17).Con([](TRadioButton& r) { r.Checked = true; }).Clic<&F::AggiornaEsclusione>(),
      Ctrl<&F::RadioButton_Imp>("Importi", 56, 22, 70, 17).Clic<&F::AggiornaEsclusione>(),
      Ctrl<&F::Edit_Perc>(nullptr, 134, 20, 70, 21),
      Ctrl<&F::BitBtn_Perc>("Escludi", 10, 52, 90, 27).Clic<&F::EscludiClick>(),
      Ctrl<&F::CheckBox_Escl>("anche nelle successive analisi", 10, 92, 220, 17),

      Ctrl<&F::Panel1>(nullptr, 0, 0, 660, 48).Allinea(alBottom, 48),
      Ctrl<&F::JvSg>().Allinea(alClient).Al<&TControl::OnDblClick, &F::GrigliaDblClick>(),
      Ctrl<&F::BitBtn3>("Elabora", 8, 10, 90, 28).Clic<&F::ElaboraClick>(),
      Ctrl<&F::JvXPButton5>("Memorizza", 104, 10, 80, 28)
          .Suggerisce("Memorizza la configurazione dei parametri utilizzati nella finestra")
          .Clic<&F::MemorizzaClick>(),
      Ctrl<&F::JvXPButton6>("Carica", 188, 10, 70, 28)
          .Suggerisce("Carica una configurazione precedentemente memorizzata")
          .Clic<&F::CaricaClick>(),
      Ctrl<&F::Label5>("Movimenti analizzati:", 268, 8, 120, 13),
      Ctrl<&F::Label_Mov>(nullptr, 392, 8, 70, 13),
      Ctrl<&F::Label_Modo>(nullptr, 268, 26, 200, 13),
      Ctrl<&F::BitBtn_Aiuto>("?", 520, 10, 32, 28),
      Ctrl<&F::BitBtn2>("Chiudi", 560, 10, 90, 28).Ancora(akRight | akTop),
  }));
};

// Builds the window in stages: frame and grid, controls from the table, menus and pictures, then
// the values from the kept state and preferences. The three Aggiorna methods come last because
// they derive visibility, captions and hints from the values just restored.
TFormpStat::TFormpStat() : TForm("TFormpStat") {
  Menu = &MainMenu1;
  Cornice.Collega(*this, Panel1, JvGradient1, {.Annulla = &BitBtn2, .Aiuto = &BitBtn_Aiuto, .Simboli = false},
                  PostoCornice::Conservato);
  Cornice.PaginaGuida = "prima_nota\\grafici.html";
  JvSg.ColCount = 5;
  // One row more than the results can take, for the headings in fixed row 0.
  JvSg.RowCount = RIGHE_GRIGLIA_ANALISI + 1;
  JvSg.FixedRows = 1;
  JvSg.FixedCols = 0;
  JvSg.LeftCol = 0;
  JvSg.Col = 0;
  DisponiFinestra(*this, {.Nome = "FormpStat", .Caption = "Analisi", .Larghezza = 660, .Altezza = 600, .Posizione = poScreenCenter},
                  TabellePStat::kControlli);
  Grafici1 = MainMenu1.Items.Add("&Grafici");
  const char* voci[] = {"a &Barre", "&Circolare", "&Lineare", "&Orizzontale", "&Volumetrico", "a &Punti"};
  // The position in the menu is the chart number given to Grafico; i is captured by value because
  // the handler runs long after the loop has ended.
  for (int i = 0; i < 6; ++i) Grafici1->Add(voci[i], [this, i](TObject*) { Grafico(i); });
  Grafici1->AddSeparator();
  Grafici1->Add("&Multiplo a barre", [this](TObject*) { Grafico(6); });
  Grafici1->Add("M&ultiplo lineare", [this](TObject*) { Grafico(7); });
  Grafici1->AddSeparator();
  Grafici1->Add("&Esci", [this](TObject*) { ModalResult = mrCancel; });
  Utilita1 = MainMenu1.Items.Add("&Utilità");
  Utilita1->Add("&Stampa", [this](TObject*) { Stampa(); });
  Utilita1->Add("&Ordina", [this](TObject*) { Ordina(); });
  Utilita1->Add("&Codici Movimento", [this](TObject* o) { CodiciClick(o); });
  Utilita1->Add("Calcolatrice", [](TObject*) { MostraCalcolatrice("", false); });
  // A group of codes into the pattern: the groups are the active account's own.
  auto gruppo = [this](TObject*) {
    // With "tutti" or "selezionati" no single account supplies the groups, so the button and the
    // double click do nothing.
    if (!RadioButton1.Checked) return;
    const std::string g = ScegliGruppoCodici(false, false, true);
    // A blank answer leaves the pattern already typed as it was.
    if (!qopStatForm::VuotoT(g)) Edit1.Text = g;
  };
  Button_RicGpp.OnClick = gruppo;
  Edit1.OnDblClick = gruppo;
  ImageList1.Width = ImageList1.Height = qopStatForm::kLatoImmagine;
  ImageList1.Add(qopStatForm::DisegnaElenco());
  ImageList1.Add(qopStatForm::DisegnaGruppi());
  ToolBar1.Images = &ImageList1;
  ToolButton_Codici.ImageIndex = ControllaRicercaGruppi() ? qopStatForm::icGruppi : qopStatForm::icElenco;

  // Preparing: headings, dates, accounts, preferences.
  const char* teste[] = {"", "Valore", "%", "Grafico", "N."};
  for (int c = 0; c < 5; ++c) JvSg.Cells(c, 0) = teste[c];
  // The counter grows with every analysis, so after two runs of 50 movements the footer shows 100;
  // opening the window starts it again.
  StatoAnalisiPnota.MovimentiLetti = 0;
  // The whole year is proposed once per run of the program: the active year of the journal, or the
  // current one when none is set. Later openings find the dates that SalvaPreferenze left here.
  if (!StatoAnalisiPnota.DateImpostate) {
    const int anno = PrimaNota.AnnoAttivo > 0 ? PrimaNota.AnnoAttivo : AnnoData(Date());
    StatoAnalisiPnota.DateImpostate = true;
    StatoAnalisiPnota.GiornoDa = 1, StatoAnalisiPnota.MeseDaFin = 1, StatoAnalisiPnota.AnnoDaFin = anno;
    StatoAnalisiPnota.GiornoA = 31, StatoAnalisiPnota.MeseA = 12, StatoAnalisiPnota.AnnoA = anno;
  }
  DateTimePicker1.Date = CodificaData(StatoAnalisiPnota.GiornoDa, StatoAnalisiPnota.MeseDaFin, StatoAnalisiPnota.AnnoDaFin);
  DateTimePicker2.Date = CodificaData(StatoAnalisiPnota.GiornoA, StatoAnalisiPnota.MeseA, StatoAnalisiPnota.AnnoA);
  // Blank descriptions are skipped as in ContiLista, so a row of this list and a position in
  // ContiScelti mean the same account.
  for (const std::string& d : DescrizioniConti())
    if (!qopStatForm::VuotoT(d)) CheckListBox1.Items.Add(d);
  Label_Conto.Caption = UltPnot.PnotDescrConto;
  // The analysis preferences of "qoultima.dat": labels [54], length [56], divide [53], divisor [52].
  RadioGroup4.ItemIndex = std::clamp(UltpStat.pStatVal3, 0, 2);
  SpinEdit1.Value = UltpStat.pStatVal4;
  CheckBox10.Checked = UltpStat.pStatVal2;
  Edit3.Text = FormattaNumero(17, false, UltpStat.pStatVal1);
  // The yearly window ends today by default and starts on 1/1, so on 14 May it compares every year
  // from 1 January to 14 May.
  SpinEdit_g2.Value = qopStatForm::GiornoDi(Date());
  SpinEdit_m2.Value = qopStatForm::MeseDi(Date());
  OnResize = [this](TObject*) { LarghezzeColonneAnalisi(JvSg); };
  Cornice.OnShow = [this](TObject*) { LarghezzeColonneAnalisi(JvSg); };
  // Cells in the analyses' colours: values maroon, "%" navy, "Grafico" red, rows alternating.
  JvSg.OnDrawCell = [this](TObject*, int c, int r, TRect rc, TGridDrawState) {
    // Row 0 holds the headings and is not painted here; without a canvas there is nothing to draw
    // on.
    if (r < 1 || !JvSg.Canvas) return;
    TCanvas& cv = *JvSg.Canvas;
    const AspettoCella a = AspettoCellaAnalisi(c, r, ParametriSys.ColoreRigheGriglia);
    cv.Brush.Color = a.Sfondo;
    cv.Brush.Style = bsSolid;
    cv.FillRect(rc);
    cv.Font.Color = a.Carattere;
    // The cast to const picks the reading overload of Cells, not the one whose result is assigned
    // to when the headings are set.
    const std::string t = static_cast<const TStringGrid&>(JvSg).Cells(c, r);
    // Right-aligned text ends 3 pixels before the cell's edge, so its start depends on the width
    // measured in the current font; other text starts 2 pixels in.
    const int x = a.Destra ? rc.Right - 3 - cv.TextWidth(t) : rc.Left + 2;
    // The background is already filled, so the brush is cleared to let the text be drawn over it
    // without a block of its own.
    cv.Brush.Style = bsClear;
    cv.TextRect(rc, x, rc.Top + 3, t);
  };
  LarghezzeColonneAnalisi(JvSg);
  AggiornaVisibilita();
  AggiornaModo();
  AggiornaEsclusione();
}

// Derives from the ticks and radio buttons which controls can be seen or used. It changes no
// values, so a hidden control keeps its content and Parametri still reads it; the calculation
// ignores it through the flag that hid it.
void TFormpStat::AggiornaVisibilita(TObject*) {
  // Added data is placed by the start date of the analysis already in the table, so the dates are
  // locked while "Somma ai dati precedenti" is ticked.
  DateTimePicker1.Enabled = !CheckBox13.Checked;
  DateTimePicker2.Enabled = !CheckBox13.Checked;
  CheckListBox1.Visible = RadioButton3.Checked;
  Label_Conto.Visible = RadioButton1.Checked;
  const bool codici = RadioGroup2.ItemIndex == rpCodici;
  CheckBox8.Visible = codici;
  // The five positions matter just when grouping by code with merging on, the same two conditions
  // under which EseguiCalcoloAnalisiPnota calls RaggruppaCodici.
  for (TCheckBox* c : {&CheckBox1, &CheckBox4, &CheckBox5, &CheckBox6, &CheckBox7}) c->Visible = codici && CheckBox8.Checked;
  Edit1.Visible = CheckBox2.Checked;
  CheckBox3.Visible = CheckBox2.Checked;
  // Besides the filter being on, the search by groups must be available, the same test that
  // chooses the toolbar picture.
  Button_RicGpp.Visible = CheckBox2.Checked && ControllaRicercaGruppi();
  SpinEdit1.Visible = RadioGroup4.ItemIndex == 2;
}

void TFormpStat::AggiornaModo(TObject*) {
  const int m = RadioGroup3.ItemIndex;
  // "Diff." subtracts a mean, so it is offered for the modes that have one: "valori medi", "con
  // media" and "media ...".
  CheckBox14.Visible = m == 1 || m == 3 || m == 4;
  SpinEdit2.Visible = m == 4;
  // With nothing selected the index is -1, which the clamp turns into the normal mode.
  Label_Modo.Caption = DidascaliaModoGrafico(static_cast<ModoGraficoAnalisi>(std::clamp(m, 0, 4)));
}

void TFormpStat::AggiornaEsclusione(TObject*) {
  // The texts name the value kind and say whether the limit is a percentage or an amount, so this
  // runs on a change of either choice. Escludi passes the group caption on, so it has to be up to
  // date by then.
  const DidascalieEsclusione d = DidascalieEsclusioneAnalisi(RadioButton_Perc.Checked, NomeValorePnota(RadioGroup1.ItemIndex));
  GroupBox_perc.Caption = d.Gruppo;
  CheckBox_Escl.Hint = d.Successive;
  BitBtn_Perc.Hint = d.Escludi;
}

void TFormpStat::CreaTitolo(TObject*) {
  // Without the tick on "crea" a title typed by hand is left alone.
  if (!CheckBox9.Checked) return;
  std::string t = NomeValorePnota(RadioGroup1.ItemIndex);
  // For example "Uscite x Trimestre" followed by the period text. Monthly totals add no grouping
  // name. The period is read from the state, so EseguiAnalisiPrimaNota sets it before calling
  // here.
  if (RadioGroup2.ItemIndex != rpTotaliMese) t += " x " + NomeRaggruppamentoPnota(RadioGroup2.ItemIndex);
  Edit2.Text = TogliSpazi(t + " " + StatoAnalisiPnota.PeriodoAnalisi);
}

void TFormpStat::CodiciClick(TObject*) {
  const std::string c = ScegliCodiceMovimento(false, false, false);
  // The chosen code goes into the pattern just when the filter is on; otherwise the list is opened
  // for consultation alone.
  if (Edit1.Visible && !qopStatForm::VuotoT(c)) Edit1.Text = c;
}

void TFormpStat::SchemaExit(TObject*) { Edit1.Text = FormattaCodiceMovimento(Edit1.Text, false); }

void TFormpStat::GrigliaDblClick(TObject*) { InvertiGraficoAnalisi(JvSg, JvSg.Row); }

// Takes a copy of the controls, so the calculation does not depend on the window. Radio groups
// with no selection, index -1, fall back to grouping by month and to "Entrate".
ParametriAnalisiPnota TFormpStat::Parametri() const {
  ParametriAnalisiPnota p;
  const TDateTime da = DateTimePicker1.Date, a = DateTimePicker2.Date;
  p.GiornoDa = qopStatForm::GiornoDi(da), p.MeseDa = qopStatForm::MeseDi(da), p.AnnoDa = qopStatForm::AnnoDi(da);
  p.GiornoA = qopStatForm::GiornoDi(a), p.MeseA = qopStatForm::MeseDi(a), p.AnnoA = qopStatForm::AnnoDi(a);
  p.Raggruppamento = RadioGroup2.ItemIndex >= 0 ? RadioGroup2.ItemIndex : rpMese;
  p.Valore = std::max(0, static_cast<int>(RadioGroup1.ItemIndex));
  p.Filtro = CheckBox2.Checked;
  // The text is formatted again here because it may have been set without leaving the field, as
  // when a group or a code is picked.
  std::string schema = FormattaCodiceMovimento(Edit1.Text, false).substr(0, 5);
  // A short pattern is filled with asterisks, so "AB" becomes "AB***" and takes the codes starting
  // with AB; blanks would demand a code of exactly two characters. A blank pattern stays blank and
  // filters nothing.
  if (!qopStatForm::VuotoT(schema)) schema.resize(5, '*');
  p.Schema = schema;
  p.Diversi = CheckBox3.Checked;
  p.Raggruppa = CheckBox8.Checked;
  // Positions 1 to 5 are CheckBox1, 4, 5, 6 and 7; CheckBox2 and CheckBox3 belong to the filter.
  p.Posizioni = {CheckBox1.Checked, CheckBox4.Checked, CheckBox5.Checked, CheckBox6.Checked, CheckBox7.Checked};
  p.SceltaConti = RadioButton2.Checked ? 1 : RadioButton3.Checked ? 2 : 0;
  // One entry per row of the list, filled even when the choice is the active account or all of
  // them, where it is not used.
  for (int i = 0; i < CheckListBox1.Items.Count(); ++i) p.ContiScelti.push_back(CheckListBox1.Checked(i));
  p.PerAnno = CheckBox_Per.Checked;
  p.GiornoPer1 = SpinEdit_g1.Value, p.MesePer1 = SpinEdit_m1.Value, p.GiornoPer2 = SpinEdit_g2.Value, p.MesePer2 = SpinEdit_m2.Value;
  p.Anno4 = CheckBox4aa.Checked;
  p.Somma = CheckBox13.Checked;
  p.Etichette = RadioGroup4.ItemIndex;
  p.Dividi = CheckBox10.Checked;
  p.Divisore = LeggiNumeroOZero(Edit3.Text, 17);
  return p;
}

// It can be const because it writes the shared state and not the window. It runs at every analysis
// and again on closing, so changes made without an analysis are kept too.
void TFormpStat::SalvaPreferenze() const {
  UltpStat.pStatVal3 = RadioGroup4.ItemIndex;
  UltpStat.pStatVal4 = SpinEdit1.Value;
  UltpStat.pStatVal2 = CheckBox10.Checked;
  UltpStat.pStatVal1 = LeggiNumeroOZero(Edit3.Text, 17);
  const TDateTime da = DateTimePicker1.Date, a = DateTimePicker2.Date;
  // MeseDaFin and AnnoDaFin hold the dates of the window. MeseDa and AnnoDa of the same state are
  // the slot base of the last analysis and must not be written here, or the periods already in the
  // table would shift.
  StatoAnalisiPnota.GiornoDa = qopStatForm::GiornoDi(da), StatoAnalisiPnota.MeseDaFin = qopStatForm::MeseDi(da);
  StatoAnalisiPnota.AnnoDaFin = qopStatForm::AnnoDi(da);
  StatoAnalisiPnota.GiornoA = qopStatForm::GiornoDi(a), StatoAnalisiPnota.MeseA = qopStatForm::MeseDi(a);
  StatoAnalisiPnota.AnnoA = qopStatForm::AnnoDi(a);
}

// Reads the controls, saves them as preferences, computes, and refills the grid. Sorting and
// exclusion come last because they act on the filled rows. When the calculation refuses, the grid
// and the headings stay as they were.
void TFormpStat::EseguiAnalisiPrimaNota() {
  const ParametriAnalisiPnota p = Parametri();
  const std::string periodo = "dal " + FormattaData(p.GiornoDa, p.MeseDa, p.AnnoDa) + " al " +
                              FormattaData(p.GiornoA, p.MeseA, p.AnnoA);
  // Names the period in the caption while the movements are being read. Reversed dates never reach
  // it, and a range of more than 30 years gets it after the calculation, once the user has
  // confirmed.
  if (p.AnnoA - p.AnnoDa <= 30 && CompattaData(p.GiornoA, p.MeseA, p.AnnoA) >= CompattaData(p.GiornoDa, p.MeseDa, p.AnnoDa)) {
    StatoAnalisiPnota.PeriodoAnalisi = periodo;
    Caption = "Analisi " + periodo;
  }
  SalvaPreferenze();
  if (!EseguiCalcoloAnalisiPnota(p)) return;
  StatoAnalisiPnota.PeriodoAnalisi = periodo;
  Caption = "Analisi " + periodo;
  // Must follow the period text set above, which becomes part of the title.
  CreaTitolo();
  // The heading uses the grouping in the state: with added data this is the one the table was
  // started with, not the one now selected.
  JvSg.Cells(0, 0) = IntestazioneRaggruppamentoPnota(StatoAnalisiPnota.Raggruppamento);
  JvSg.Cells(1, 0) = NomeValorePnota(p.Valore);
  MostraRisultatiAnalisi(JvSg, p.Valore);
  // A count of zero is shown as an empty label.
  Label_Mov.Caption = StatoAnalisiPnota.MovimentiLetti ? std::to_string(StatoAnalisiPnota.MovimentiLetti) : "";
  AggiornaModo();
  if (CheckBox12.Checked && RadioGroup5.ItemIndex != oaNessuno) Ordina();
  if (CheckBox_Escl.Checked) Escludi();
}

void TFormpStat::Ordina() {
  // Brings forward the page with the sorting options, also when the sorting follows an analysis by
  // itself.
  PageControl1.ActivePage = &TabSheet3;
  OrdinaGrigliaAnalisi(JvSg, static_cast<OrdineAnalisi>(std::clamp(static_cast<int>(RadioGroup5.ItemIndex), 0, 3)),
                       CheckBox11.Checked);
}

void TFormpStat::Escludi() { EscludiRigheAnalisi(JvSg, Edit_Perc.Text, RadioButton_Perc.Checked, GroupBox_perc.Caption); }

// Collects the chart points from the grid and not from the table, so the sorting, exclusions and
// "Si" marks seen by the user are respected. Returns what the shared writing routine returns.
bool TFormpStat::ScriviGraficoAnalisi(bool multi) {
  // The count includes the heading row, so below 2 there is no result yet and the analysis is run
  // first.
  if (ContaRigheAnalisi(JvSg) < 2) EseguiAnalisiPrimaNota();
  const int r = ContaRigheAnalisi(JvSg);
  DatiGraficoAnalisi d;
  d.Titolo = Edit2.Text;
  const int kind = StatoAnalisiPnota.Raggruppamento;
  // Cutting concerns codes and accounts, whose labels may be long descriptions; period labels are
  // short and would lose their year.
  const bool taglia = (kind == rpCodici || kind == rpConti) && RadioGroup4.ItemIndex == 2;
  bool tutte = true;
  for (int i = 1; i < r; ++i) {
    // A row not marked "Si" is left out of the chart. One such row is enough to clear tutte, and
    // the dropped leading periods are then not given back, as the points no longer follow the
    // calendar.
    if (JvSg.Cells(3, i) != std::string("Si")) {
      tutte = false;
      continue;
    }
    std::string e = JvSg.Cells(0, i);
    // The maximum with 0 stops a negative length from turning into a huge unsigned one, which
    // would leave the label uncut.
    if (taglia) e = e.substr(0, static_cast<size_t>(std::max(0, static_cast<int>(SpinEdit1.Value))));
    e = TogliSpazi(e);
    // A label that is empty after cutting and trimming is replaced by an asterisk, so no point
    // goes out without a name.
    d.Punti.push_back({e.empty() ? "*" : e, JvSg.Cells(1, i)});
  }
  d.PuntiPerSerie = PuntiPerSerieRaggruppamento(NomeRaggruppamentoPnota(kind));
  // The dropped leading periods pad the first series only when the rows are the analysis's own.
  if (tutte && RadioGroup5.ItemIndex == oaNessuno) d.PeriodiIniziali = PeriodiTolti();
  const OpzioniGraficoAnalisi o{.Modo = static_cast<ModoGraficoAnalisi>(std::clamp(static_cast<int>(RadioGroup3.ItemIndex), 0, 4)),
                                .Diff = CheckBox14.Checked,
                                .Ultimi = SpinEdit2.Value,
                                .Multi = multi};
  // PuntiPerSerieAnalisi uses puntiScritti_ afterwards, so the chart has to be written before that
  // method is asked.
  return ::ScriviGraficoTabella(d, o, puntiScritti_);
}

int TFormpStat::PuntiPerSerieAnalisi() const {
  const int m = RadioGroup3.ItemIndex;
  // In these two modes the points per series are the points written, which puts them all in one
  // series; the calendar length of the grouping applies to the others.
  if (m == mgValoriMedi || m == mgMediaRelativa) return puntiScritti_;
  return PuntiPerSerieRaggruppamento(NomeRaggruppamentoPnota(StatoAnalisiPnota.Raggruppamento));
}

// Numbers 0 to 5 are the single charts in menu order, 6 and 7 the multiple ones by bars and by
// lines. Nothing is shown when writing the data fails, and a single chart passes 0 points per
// series.
void TFormpStat::Grafico(int quale) {
  const bool multi = quale >= 6;
  if (!ScriviGraficoAnalisi(multi)) return;
  MostraGraficoAnalisi(quale, quale >= 6 ? PuntiPerSerieAnalisi() : 0);
}

void TFormpStat::Stampa() {
  const int r = ContaRigheAnalisi(JvSg);
  if (r < 1) return;
  CopiaGrigliaAnteprima(JvSg);
  StampaDatiGriglia(JvSg, 15, 0, 2, 0, r, r - 1, {0}, FlagColonne, FormattaDataStampa() + "Analisi " + std::string(Edit2.Text), "");
}

// ---------------------------------------------------------------------------------------------
// "~06" configurations

bool TFormpStat::SalvaConfigurazione(const std::string& nome) const {
  // The position of a line is the file format, as CaricaConfigurazione finds values by number: 1
  // to 16 flags, 17 account ticks, 18 and 19 dates, 20 to 22 texts, 23 to 25 account choice, 26 to
  // 36 numbers, 37 account numbers. A new value must go after the last one, or configurations
  // already saved would be read wrongly.
  std::vector<std::string> r;
  auto f = [&](bool b) { r.push_back(b ? "1" : "0"); };
  f(CheckBox_Per.Checked), f(CheckBox1.Checked), f(CheckBox10.Checked), f(CheckBox11.Checked), f(CheckBox12.Checked);
  f(CheckBox13.Checked), f(CheckBox14.Checked), f(CheckBox2.Checked), f(CheckBox3.Checked), f(CheckBox4.Checked);
  f(CheckBox4aa.Checked), f(CheckBox5.Checked), f(CheckBox6.Checked), f(CheckBox7.Checked), f(CheckBox8.Checked);
  f(CheckBox9.Checked);
  std::string conti;
  // One letter per account in list order: with three accounts and the second unticked the line is
  // "SNS".
  for (int i = 0; i < CheckListBox1.Items.Count(); ++i) conti += CheckListBox1.Checked(i) ? 'S' : 'N';
  r.push_back(conti);
  // The cast keeps the whole days and drops any time of day, so the date is stored as an integer.
  r.push_back(std::to_string(static_cast<long long>(DateTimePicker1.Date)));
  r.push_back(std::to_string(static_cast<long long>(DateTimePicker2.Date)));
  // A text must fill exactly one line; a line break inside it would move every value that follows.
  r.push_back(PulisciTesto(Edit1.Text));
  r.push_back(PulisciTesto(Edit2.Text));
  r.push_back(PulisciTesto(Edit3.Text));
  f(RadioButton1.Checked), f(RadioButton2.Checked), f(RadioButton3.Checked);
  for (int v : {static_cast<int>(RadioGroup1.ItemIndex), static_cast<int>(RadioGroup2.ItemIndex),
                static_cast<int>(RadioGroup3.ItemIndex), static_cast<int>(RadioGroup4.ItemIndex),
                static_cast<int>(RadioGroup5.ItemIndex), static_cast<int>(SpinEdit_g1.Value),
                static_cast<int>(SpinEdit_g2.Value), static_cast<int>(SpinEdit_m1.Value),
                static_cast<int>(SpinEdit_m2.Value), static_cast<int>(SpinEdit1.Value),
                static_cast<int>(SpinEdit2.Value)})
    r.push_back(std::to_string(v));
  // The accounts by their numbers: a position in the list moves when an account is added. The
  // ticks by position above stay for copies of the program that read them.
  std::vector<std::string> voci;
  std::vector<bool> spunte;
  // The two vectors go in step, entry i of both being row i of the list.
  for (int i = 0; i < CheckListBox1.Items.Count(); ++i) voci.push_back(CheckListBox1.Items[i]), spunte.push_back(CheckListBox1.Checked(i));
  r.push_back(TestoContiSpuntati(voci, spunte));
  return SalvaRigheConfigurazione(nome, std::move(r), 89, qopStatForm::kFine);
}

void TFormpStat::CaricaConfigurazione(const std::string& nome) {
  TStringList l;
  // A file that cannot be read leaves the controls untouched.
  if (!l.LoadFromFile(nome)) return;
  // Lines count from 1 as in the saving order; past the end of a short file the result is empty.
  auto riga = [&](int n) { return n - 1 < l.Count() ? l[n - 1] : std::string(); };
  // Just the exact text "0" means off; anything else, an empty line included, means on.
  auto flag = [&](int n) { return riga(n) != "0"; };
  bool errore = false;
  // A wrong number gives 0 and is remembered in errore. The loading goes on, so one bad line costs
  // one field and a single warning at the end.
  auto numero = [&](int n) {
    double v = 0;
    if (!ConvertiTestoNumero(riga(n), v, 0)) {
      errore = true;
      return 0;
    }
    return static_cast<int>(ArrotondaIntero(v));
  };
  CheckBox_Per.Checked = flag(1), CheckBox1.Checked = flag(2), CheckBox10.Checked = flag(3), CheckBox11.Checked = flag(4);
  CheckBox12.Checked = flag(5), CheckBox13.Checked = flag(6), CheckBox14.Checked = flag(7), CheckBox2.Checked = flag(8);
  CheckBox3.Checked = flag(9), CheckBox4.Checked = flag(10), CheckBox4aa.Checked = flag(11), CheckBox5.Checked = flag(12);
  CheckBox6.Checked = flag(13), CheckBox7.Checked = flag(14), CheckBox8.Checked = flag(15), CheckBox9.Checked = flag(16);
  const std::string conti = riga(17);
  for (int i = 0; i < CheckListBox1.Items.Count(); ++i)
    CheckListBox1.Checked(i) = i < static_cast<int>(conti.size()) && (conti[i] == 'S' || conti[i] == 's');
  DateTimePicker1.Date = numero(18);
  DateTimePicker2.Date = numero(19);
  Edit1.Text = riga(20);
  Edit2.Text = riga(21);
  Edit3.Text = riga(22);
  RadioButton1.Checked = flag(23);
  // The second and third buttons are just switched on when their line asks for it; the group
  // itself clears the others.
  if (flag(24)) RadioButton2.Checked = true;
  if (flag(25)) RadioButton3.Checked = true;
  RadioGroup1.ItemIndex = numero(26);
  RadioGroup2.ItemIndex = numero(27);
  RadioGroup3.ItemIndex = numero(28);
  RadioGroup4.ItemIndex = numero(29);
  RadioGroup5.ItemIndex = numero(30);
  SpinEdit_g1.Value = numero(31);
  SpinEdit_g2.Value = numero(32);
  SpinEdit_m1.Value = numero(33);
  SpinEdit_m2.Value = numero(34);
  SpinEdit1.Value = numero(35);
  SpinEdit2.Value = numero(36);
  // A file that names the accounts by number (line 37) is read so; an older one by position.
  std::vector<int> numeri, mancanti;
  // Numbers stay right when accounts were added since the file was saved. Those no longer in the
  // list are collected in mancanti and named in the warning at the end.
  if (LeggiNumeriConti(riga(37), numeri, &mancanti)) {
    std::vector<std::string> voci;
    for (int i = 0; i < CheckListBox1.Items.Count(); ++i) voci.push_back(CheckListBox1.Items[i]);
    const std::vector<bool> spunte = SpunteContiNumeri(voci, numeri, mancanti);
    for (int i = 0; i < CheckListBox1.Items.Count(); ++i) CheckListBox1.Checked(i) = spunte[static_cast<size_t>(i)];
  }
  // Called once all the values are in, since these rules combine several controls and would
  // otherwise work on a mixture of old and new ones.
  AggiornaVisibilita();
  AggiornaModo();
  AggiornaEsclusione();
  // The warnings wait until the window is complete, so what the user sees behind them is the
  // loaded configuration.
  SegnalaDatiErrati(errore, nome);
  if (!mancanti.empty()) MostraAttenzione(AvvisoContiMancanti(mancanti));
}

void TFormpStat::MemorizzaClick(TObject*) {
  std::string nome;
  // The same dialog serves both buttons: the true after the texts asks for a name to save under,
  // where CaricaClick passes false.
  ScegliConfigurazione("", "", "", qopStatForm::kEstensione, "", "", true, false, nome);
  if (!qopStatForm::VuotoT(nome)) SalvaConfigurazione(nome);
}

void TFormpStat::CaricaClick(TObject*) {
  std::string nome;
  ScegliConfigurazione("", "", "", qopStatForm::kEstensione, "", "", false, false, nome);
  // A blank name means that nothing was chosen, and the controls then stay as they are.
  if (!qopStatForm::VuotoT(nome)) CaricaConfigurazione(nome);
}

void ApriAnalisiPrimaNota() {
  // Both access areas are required; the check stops at the first one refused, before the window or
  // the active account is touched.
  if (!ControllaAccesso(13, false, true) || !ControllaAccesso(15, false, true)) return;
  TSaveContoAttivo copia;
  // The window can change the active account while it is open, so it is saved before the window is
  // built and restored after it is gone.
  SalvaContoAttivo(copia);
  {
    // The block ends the life of the window before the cleaning up below, so nothing of it still
    // uses the movements or the account.
    TFormpStat f;
    f.PageControl1.ActivePage = &f.TabSheet1;
    f.ShowModal();
    // Has to run while the window exists, as it reads the controls; it does so however the window
    // was closed.
    f.SalvaPreferenze();
  }
  // The movements serve just to fill the table, so the list is emptied on closing, while the
  // period, grouping and dates stay for the next opening.
  StatoAnalisiPnota.Movimenti.clear();
  RipristinaContoAttivo(copia);
}
