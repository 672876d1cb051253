// The window of the master-data field analysis (see qoAnagrStatForm.h).
#include "statistics/qoAnagrStatForm.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoServAnag.h"
#include "archive/qoglArch.h"
#include "common/qoAntSt.h"
#include "common/qoCalcol.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoScNfil.h"
#include "common/qoServizi.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/gfx/Canvas.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"
#include "statistics/qoAnalisi.h"
#include "statistics/qoGrafici.h"

namespace qoAnagrStatForm {
namespace {

// Both ScegliConfigurazione calls pass this, so saving and loading offer the same kind of file.
constexpr const char* kEstensione = "~05";
// Closing line of a saved configuration, after the settings and the blank lines.
// CaricaConfigurazione reads lines by position and stops at the eighteenth, so it does not reach
// this one.
constexpr const char* kFine = "ScNfilVx9Ukj";

// The help page of the archive last analysed (kept when an archive of another kind comes).
std::string PaginaGuida;
// Clears the remembered page, so after a reset an archive kind without a page of its own has none
// to inherit.
void AzzeraStatoAnagrStat() { PaginaGuida.clear(); }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoAnagrStat);

// The entry chosen in the field list, empty when none.
std::string VoceScelta(const TComboBox& c) {
  // ItemIndex is -1 while nothing is chosen, so the range is tested before the list is read.
  const int i = c.ItemIndex;
  return i >= 0 && i < c.Items.Count() ? c.Items[i] : std::string();
}

// A null result tells ApriAnalisiArchivio to leave the remembered page alone.
const char* PaginaArchivio(int tipo) {
  switch (tipo) {
    case AArticoli78: return "analisi\\analisi_arch_articoli.html";
    case AClienti7: return "analisi\\analisi_arch_clienti.html";
    case AFornitori7: return "analisi\\analisi_arch_fornitori.html";
    case APersonale78: return "analisi\\analisi_arch_personale.html";
    default: return nullptr;
  }
}

}  // namespace
}  // namespace qoAnagrStatForm

// The window's controls as one constant table, which the constructor hands to DisponiFinestra. The
// form declares this struct a friend because the rows name its private click handlers.
struct TabelleAnagrStat {
  using F = TFormAnagrStat;
  // The shared toolbar rows come first and are given this form's print and sort handlers; the rows
  // of this window follow.
  static constexpr auto kControlli = UnisciRighe(
      RigheBarraGrafici<F, &F::StampaClick, &F::OrdinaClick>(),
      std::to_array<RigaFinestra<F>>({
      Ctrl<&F::ToolButton_Esci>("Esci").Suggerisce("Chiude la finestra").Clic<&F::EsciClick>(),
      Ctrl<&F::PageControl1>().Allinea(alTop, 214),
      Ctrl<&F::TabSheet1>("  Dati      "),
      Ctrl<&F::TabSheet2>("Filtri"),
      Ctrl<&F::TabSheet3>("  Vari       "),
      Ctrl<&F::Label1>("Campo da analizzare:", 8, 12, 130, 13),
      Ctrl<&F::ComboBox1>(nullptr, 140, 8, 300, 21).Con([](TComboBox& c) { c.Style = csDropDownList; }),
      Ctrl<&F::RadioGroup3>(" Grafico ", 8, 38, 130, 108).Con([](TRadioGroup& r) {
        // The order of the entries matters: the index is cast to ModoGraficoAnalisi, and
        // AggiornaModo also tests it as 1, 3 and 4.
        for (const char* s : {"normale", "valori medi", "cumulativo", "con media", "media ..."}) r.Items.Add(s);
        r.ItemIndex = 0;
      }).Clic<&F::AggiornaModo>(),
      Ctrl<&F::CheckBox14>("Diff.", 146, 50, 60, 17).Suggerisce("Effettua la differenza fra il valore e la media"),
      Ctrl<&F::SpinEdit2>(nullptr, 146, 74, 56, 22)
          .Suggerisce("Indica il numero degli ultimi valori che deve considerare nel calcolo della media")
          .Con([](TSpinEdit& s) {
            // The same range, 1 to 100, is imposed again by ScriviSerieAnalisi, which sizes its
            // buffer with this number.
            s.MinValue = 1;
            s.MaxValue = 100;
            s.Value = 3;
          }),
      Ctrl<&F::Label2>("Titolo", 8, 156, 40, 13),
      Ctrl<&F::Edit2>(nullptr, 52, 152, 470, 21),
      Ctrl<&F::CheckBox9>("crea ", 530, 154, 60, 17)
          .Suggerisce("Crea il titolo in modo automatico")
          .Con([](TCheckBox& c) { c.Checked = true; })
          .Clic<&F::CreaTitolo>(),

      Ctrl<&F::RadioGroup1>(" Controllare nel campo da analizzare ", 8, 4, 260, 100).Con([](TRadioGroup& r) {
        // Entries follow TaglioCampoAnalisi: 0 is tcTutto, 1 tcPrimi, 2 tcCompresi. Parametri
        // passes the index on unchanged.
        for (const char* s : {"Tutto", "Solo i primi caratteri ", "Solo i caratteri compresi fra:"}) r.Items.Add(s);
        // No entry is selected at first; Parametri turns the -1 into tcTutto.
        r.ItemIndex = -1;
      }),
      Ctrl<&F::SpinEdit3>(nullptr, 276, 44, 50, 22).Con([](TSpinEdit& s) { s.MinValue = 0, s.MaxValue = 999; }),
      Ctrl<&F::SpinEdit4>(nullptr, 276, 72, 50, 22).Con([](TSpinEdit& s) { s.MinValue = 0, s.MaxValue = 999; }),
      Ctrl<&F::Label5>("e", 332, 76, 10, 13),
      Ctrl<&F::SpinEdit5>(nullptr, 346, 72, 50, 22).Con([](TSpinEdit& s) { s.MinValue = 0, s.MaxValue = 999; }),
      Ctrl<&F::CheckBox3>("Trascurare Maiuscolo/Minuscolo del campo", 8, 116, 300, 17),

      Ctrl<&F::CheckBox1>("Utilizza nei grafici un numero max di caratteri", 8, 8, 290, 17),
      Ctrl<&F::SpinEdit1>(nullptr, 300, 6, 50, 22).Con([](TSpinEdit& s) { s.MinValue = 0, s.MaxValue = 100; }),
      Ctrl<&F::CheckBox10>("Dividere i risultati per il valore", 8, 34, 230, 17),
      Ctrl<&F::Edit3>(nullptr, 240, 32, 80, 21).Al<&TWinControl::OnExit, &F::NumeroExit>(),
      Ctrl<&F::RadioGroup5>(" Ordinare per ... ", 8, 60, 160, 106).Con([](TRadioGroup& r) {
        // The index is cast to OrdineAnalisi in Ordina, so an entry moved here would sort by
        // another column.
        for (const char* s : {"descrizione", "valore", "percentuale", "nessuno"}) r.Items.Add(s);
        r.ItemIndex = 3;
      }),
      Ctrl<&F::CheckBox11>("ordinamento crescente", 176, 66, 190, 17),
      Ctrl<&F::CheckBox12>("ordinare le successive analisi", 176, 90, 196, 17),
      Ctrl<&F::BitBtn4>("Ordina", 176, 126, 90, 27).Clic<&F::OrdinaClick>(),
      Ctrl<&F::GroupBox_perc>(nullptr, 376, 4, 270, 150),
      Ctrl<&F::RadioButton_Perc>("%", 10, 22, 40, 17).Con([](TRadioButton& r) { r.Checked = true; }).Clic<&F::AggiornaEsclusione>(),
      Ctrl<&F::RadioButton_Imp>("Importi", 56, 22, 70, 17).Clic<&F::AggiornaEsclusione>(),
      Ctrl<&F::Edit_Perc>(nullptr, 134, 20, 70, 21).Al<&TWinControl::OnExit, &F::NumeroExit>(),
      Ctrl<&F::BitBtn_Perc>("Escludi", 10, 52, 90, 27).Clic<&F::EscludiClick>(),
      Ctrl<&F::CheckBox_Escl>("anche nelle successive analisi", 10, 92, 220, 17),

      Ctrl<&F::Panel1>(nullptr, 0, 0, 660, 48).Allinea(alBottom, 48),
      Ctrl<&F::StringGrid1>().Allinea(alClient).Al<&TControl::OnDblClick, &F::GrigliaDblClick>(),
      Ctrl<&F::BitBtn3>("Elabora", 8, 10, 90, 28).Clic<&F::ElaboraClick>(),
      Ctrl<&F::JvXPButton6>("Carica", 104, 10, 70, 28)
          .Suggerisce("Carica una configurazione precedentemente memorizzata")
          .Clic<&F::CaricaClick>(),
      Ctrl<&F::Label13>("Elementi analizzati:", 182, 8, 150, 13),
      Ctrl<&F::Label4>(nullptr, 336, 8, 70, 13),
      Ctrl<&F::Label3>(nullptr, 182, 26, 220, 13),
      Ctrl<&F::BitBtn1>("?", 410, 10, 32, 28),
      Ctrl<&F::JvXPButton5>("Memorizza", 448, 10, 90, 28)
          .Suggerisce("Memorizza la configurazione dei parametri utilizzati nella finestra")
          .Clic<&F::MemorizzaClick>(),
      Ctrl<&F::BitBtn2>("Chiudi", 560, 10, 90, 28).Ancora(akRight | akTop),
  }));
};

// Links the frame, shapes the grid, lays out the controls from the table, builds the menus and
// only then fills in the field list and the stored preferences. The closing calls bring captions
// and visibility in line with those values.
TFormAnagrStat::TFormAnagrStat(RecArchivio* archivio) : TForm("TFormAnagrStat"), Archivio(archivio) {
  Menu = &MainMenu1;
  Cornice.Collega(*this, Panel1, JvGradient1, {.Annulla = &BitBtn2, .Aiuto = &BitBtn1, .Simboli = false},
                  PostoCornice::Conservato);
  // The page is read here, once, which is why ApriAnalisiArchivio sets it before it creates the
  // window.
  Cornice.PaginaGuida = qoAnagrStatForm::PaginaGuida;
  StringGrid1.ColCount = 5;
  StringGrid1.RowCount = 18;
  StringGrid1.FixedRows = 1;
  StringGrid1.FixedCols = 0;
  StringGrid1.LeftCol = 0;
  StringGrid1.Col = 0;
  StringGrid1.Options = StringGrid1.Options | goEditing;
  DisponiFinestra(*this, {.Nome = "FormAnagrStat", .Caption = "Analisi", .Larghezza = 660, .Altezza = 560,
                          .Posizione = poScreenCenter},
                  TabelleAnagrStat::kControlli);
  Grafici1 = MainMenu1.Items.Add("&Grafici");
  Grafici1->Add("Elabora", [this](TObject*) { EseguiAnalisiArchivio(); });
  Grafici1->AddSeparator();
  const char* voci[] = {"a &Barre", "&Circolare", "&Lineare", "&Orizzontale", "&Volumetrico", "a &Punti"};
  // Each entry captures its own copy of i, so "a &Barre" calls Grafico(0) and "a &Punti"
  // Grafico(5). The multiple charts below continue with 6 and 7.
  for (int i = 0; i < 6; ++i) Grafici1->Add(voci[i], [this, i](TObject*) { Grafico(i); });
  Grafici1->AddSeparator();
  Grafici1->Add("&Multiplo a barre", [this](TObject*) { Grafico(6); });
  Grafici1->Add("M&ultiplo lineare", [this](TObject*) { Grafico(7); });
  Grafici1->AddSeparator();
  Grafici1->Add("&Esci", [this](TObject*) { ModalResult = mrCancel; });
  Utilita1 = MainMenu1.Items.Add("&Utilità");
  Utilita1->Add("&Stampa", [this](TObject*) { Stampa(); });
  Utilita1->Add("&Ordina", [this](TObject*) { Ordina(); });
  Utilita1->Add("Calcolatrice", [](TObject*) { MostraCalcolatrice("", false); });

  // Preparing: the field list, headings, preferences.
  if (Archivio)
    for (int i = 1; i <= Archivio->AritaAtt2_0Ana1Ric[0] && i < static_cast<int>(Archivio->DatiCampi.size()); ++i)
      ComboBox1.Items.Add(VoceCampoAnalisi(Archivio, i));
  // No field is preselected, and until one is chosen "Elabora" leaves the grid as it is.
  ComboBox1.ItemIndex = -1;
  const char* teste[] = {"", "Valore", "%", "Grafico", "N."};
  for (int c = 0; c < 5; ++c) StringGrid1.Cells(c, 0) = teste[c];
  // These three preferences are shared through UltpStat; SalvaPreferenze writes the same three
  // back.
  SpinEdit1.Value = UltpStat.pStatVal4;
  CheckBox10.Checked = UltpStat.pStatVal2;
  Edit3.Text = FormattaNumero(10, true, UltpStat.pStatVal1);
  // Column widths are shares of the grid's client width, so they are worked out again on every
  // resize and when the window is shown.
  OnResize = [this](TObject*) { LarghezzeColonneAnalisi(StringGrid1); };
  Cornice.OnShow = [this](TObject*) { LarghezzeColonneAnalisi(StringGrid1); };
  // Paints the result cells itself: background, then text, with the colours and alignment given by
  // AspettoCellaAnalisi. Row 0, the headings, is left alone.
  StringGrid1.OnDrawCell = [this](TObject*, int c, int r, TRect rc, TGridDrawState) {
    if (r < 1 || !StringGrid1.Canvas) return;
    TCanvas& cv = *StringGrid1.Canvas;
    const AspettoCella a = AspettoCellaAnalisi(c, r, ParametriSys.ColoreRigheGriglia);
    cv.Brush.Color = a.Sfondo;
    cv.Brush.Style = bsSolid;
    cv.FillRect(rc);
    cv.Font.Color = a.Carattere;
    const std::string t = static_cast<const TStringGrid&>(StringGrid1).Cells(c, r);
    // Right-aligned text ends 3 pixels before the edge: with rc.Right 200 and a text 40 wide, x is
    // 157.
    const int x = a.Destra ? rc.Right - 3 - cv.TextWidth(t) : rc.Left + 2;
    // The background is already painted, so the text is drawn with a clear brush over it.
    cv.Brush.Style = bsClear;
    cv.TextRect(rc, x, rc.Top + 3, t);
  };
  LarghezzeColonneAnalisi(StringGrid1);
  AggiornaModo();
  AggiornaEsclusione();
  AggiornaEtichette();
}

// The caption names the archive's elements only once an analysis has run; before that the generic
// text of the table stays.
void TFormAnagrStat::AggiornaEtichette() {
  if (Elaborato && Archivio) Label13.Caption = LeggiNomeElemento(Archivio) + " analizzati";
  Label4.Caption = FormattaInteroVuoto(Analizzati);
  AggiornaModo();
}

// Shows "Diff." only for the modes that work with a mean, and the number of values only for the
// last one.
void TFormAnagrStat::AggiornaModo(TObject*) {
  const int m = RadioGroup3.ItemIndex;
  CheckBox14.Visible = m == 1 || m == 3 || m == 4;
  SpinEdit2.Visible = m == 4;
  // With no mode selected the index is -1, and the clamp makes it 0 before the cast.
  Label3.Caption = DidascaliaModoGrafico(static_cast<ModoGraficoAnalisi>(std::clamp(m, 0, 4)));
}

// Rewrites the texts that depend on whether the threshold is a percentage or an amount. The group
// caption is more than decoration: Escludi passes it on as the name shown when a number is wrong.
void TFormAnagrStat::AggiornaEsclusione(TObject*) {
  const DidascalieEsclusione d = DidascalieEsclusioneAnalisi(RadioButton_Perc.Checked, "il Valore");
  GroupBox_perc.Caption = d.Gruppo;
  CheckBox_Escl.Hint = d.Successive;
  BitBtn_Perc.Hint = d.Escludi;
}

// While "crea " is ticked the title is rebuilt at each analysis, replacing what was typed. A field
// named "Zona" gives "Analisi campo: Zona"; without a field the title is emptied.
void TFormAnagrStat::CreaTitolo(TObject*) {
  if (!CheckBox9.Checked) return;
  const int f = CampoAnalisiScelto(Archivio, qoAnagrStatForm::VoceScelta(ComboBox1));
  // Testing f > 0 also protects the access to DatiCampi, since 0 means no field.
  Edit2.Text = f > 0 ? "Analisi campo: " + Archivio->DatiCampi[static_cast<size_t>(f)].NomeCampo : std::string();
}

// Shared by the divisor and the threshold boxes; the sender tells which of the two has just been
// left.
void TFormAnagrStat::NumeroExit(TObject* s) {
  if (auto* e = dynamic_cast<TEdit*>(s)) e->Text = RiformattaNumero(e->Text, 17, true);
}

void TFormAnagrStat::GrigliaDblClick(TObject*) { InvertiGraficoAnalisi(StringGrid1, StringGrid1.Row); }

// The division settings come from UltpStat and not from the controls, so SalvaPreferenze has to
// run first, as EseguiAnalisiArchivio does. Otherwise the previous divisor would be used.
ParametriAnalisiArchivio TFormAnagrStat::Parametri() const {
  ParametriAnalisiArchivio p;
  p.Campo = CampoAnalisiScelto(Archivio, qoAnagrStatForm::VoceScelta(ComboBox1));
  p.Taglio = std::max(0, static_cast<int>(RadioGroup1.ItemIndex));
  p.Primi = SpinEdit3.Value;
  p.Da = SpinEdit4.Value;
  p.A = SpinEdit5.Value;
  p.IgnoraMaiuscole = CheckBox3.Checked;
  p.Dividi = UltpStat.pStatVal2;
  p.Divisore = UltpStat.pStatVal1;
  return p;
}

// Const for the form, yet it changes the global UltpStat, from which Parametri and the next window
// read.
void TFormAnagrStat::SalvaPreferenze() const {
  UltpStat.pStatVal4 = SpinEdit1.Value;
  UltpStat.pStatVal2 = CheckBox10.Checked;
  // An empty box stores 0 as the divisor.
  double divisore = 0;
  // A word where the divisor stands: "Valore numerico errato" and no division.
  if (TestoNonVuoto(Edit3.Text)) divisore = LeggiNumeroAvvisa(Edit3.Text, 10);
  UltpStat.pStatVal1 = divisore;
}

// Preferences are stored before the parameters are gathered because Parametri reads them back.
// Sorting and exclusion follow only when their "successive analisi" boxes are ticked.
void TFormAnagrStat::EseguiAnalisiArchivio() {
  SalvaPreferenze();
  CreaTitolo();
  Cursor = crHourGlass;
  const ParametriAnalisiArchivio p = Parametri();
  // Without a field the grid, the count and Elaborato keep what the last analysis left.
  if (p.Campo > 0) {
    Analizzati = CalcolaAnalisiArchivio(Archivio, p, StringGrid1);
    Elaborato = true;
  }
  Cursor = crDefault;
  AggiornaEtichette();
  // Nothing new was computed, so the old rows are neither sorted nor marked again.
  if (p.Campo <= 0) return;
  // Ordina also brings the "Vari" page to the front, so an analysis with automatic sorting ends on
  // that page.
  if (CheckBox12.Checked && RadioGroup5.ItemIndex != oaNessuno) Ordina();
  if (CheckBox_Escl.Checked) Escludi();
}

void TFormAnagrStat::Ordina() {
  PageControl1.ActivePage = &TabSheet3;
  // The clamp turns a missing selection, -1, into 0, the first entry, before the cast.
  OrdinaGrigliaAnalisi(StringGrid1, static_cast<OrdineAnalisi>(std::clamp(static_cast<int>(RadioGroup5.ItemIndex), 0, 3)),
                       CheckBox11.Checked);
}

// Every data row is marked afresh, so marks changed by double-click are lost.
void TFormAnagrStat::Escludi() {
  EscludiRigheAnalisi(StringGrid1, Edit_Perc.Text, RadioButton_Perc.Checked, GroupBox_perc.Caption);
}

// Turns the rows marked "Si" into chart points and writes them to the data file. False means that
// no point was written or that writing failed.
bool TFormAnagrStat::ScriviGraficoArchivio(bool multi) {
  // A filled grid has at least one result and the total. Fewer than two rows means there is
  // nothing to chart yet, so the analysis is run first and the rows are counted again.
  if (ContaRigheAnalisi(StringGrid1) < 2) EseguiAnalisiArchivio();
  const int r = ContaRigheAnalisi(StringGrid1);
  DatiGraficoAnalisi d;
  d.Titolo = Edit2.Text;
  // Row r is the total, which must not become a point, so the loop ends before it.
  for (int i = 1; i < r; ++i) {
    if (StringGrid1.Cells(3, i) != std::string("Si")) continue;
    std::string e = StringGrid1.Cells(0, i);
    // Unticked, "Utilizza nei grafici un numero max di caratteri" charts the whole label.
    if (CheckBox1.Checked) e = e.substr(0, static_cast<size_t>(std::max(0, static_cast<int>(SpinEdit1.Value))));
    // Done after the cut, which can end on a blank. A label left empty is charted as "*", so its
    // line in the data file is not blank.
    e = TogliSpazi(e);
    d.Punti.push_back({e.empty() ? "*" : e, StringGrid1.Cells(1, i)});
  }
  // The groups are not periods of a year, so there is no fixed number of points per series.
  d.PuntiPerSerie = 0;
  const OpzioniGraficoAnalisi o{.Modo = static_cast<ModoGraficoAnalisi>(std::clamp(static_cast<int>(RadioGroup3.ItemIndex), 0, 4)),
                                .Diff = CheckBox14.Checked,
                                .Ultimi = SpinEdit2.Value,
                                .Multi = multi};
  // puntiScritti_ comes back as the points per series: the 0 set above, or the number of points
  // when the raw values were written as a series of their own.
  return ::ScriviGraficoTabella(d, o, puntiScritti_);
}

// Meaningful only after ScriviGraficoArchivio, which sets puntiScritti_. The two modes are those
// in which ScriviGraficoTabella can write a separate raw series.
int TFormAnagrStat::PuntiPerSerieArchivio() const {
  const int m = RadioGroup3.ItemIndex;
  return m == mgValoriMedi || m == mgMediaRelativa ? puntiScritti_ : 0;
}

// The data file is written first and the chart opens only if that succeeded. Charts 6 and 7 show
// several series and need the points per series; the others get 0.
void TFormAnagrStat::Grafico(int quale) {
  if (!ScriviGraficoArchivio(quale >= 6)) return;
  MostraGraficoAnalisi(quale, quale >= 6 ? PuntiPerSerieArchivio() : 0);
}

void TFormAnagrStat::Stampa() {
  const int r = ContaRigheAnalisi(StringGrid1);
  // An empty grid prints nothing. Otherwise r is the last filled row, the total after an analysis,
  // and r - 1 the last result.
  if (r < 1) return;
  StampaDatiGriglia(StringGrid1, 16, 0, 2, 0, r, r - 1, {0}, FlagColonne,
                    FormattaDataStampa() + "Analisi " + std::string(Edit2.Text),
                    std::string(Label13.Caption) + "  " + std::string(Label4.Caption));
}

// ---------------------------------------------------------------------------------------------
// "~05" configurations

bool TFormAnagrStat::SalvaConfigurazione(const std::string& nome) const {
  // The order of the lines is the file format: 1 to 7 the check boxes, 8 the field, 9 the title,
  // 10 the divisor, 11 to 18 the numbers. CaricaConfigurazione reads by these positions, so a line
  // inserted in between would shift the files already saved. The exclusion settings are not
  // stored.
  std::vector<std::string> r;
  for (const TCheckBox* c : {&CheckBox1, &CheckBox10, &CheckBox11, &CheckBox12, &CheckBox14, &CheckBox3, &CheckBox9})
    r.push_back(c->Checked ? "1" : "0");
  // The field is stored as its position in the list, so what it selects depends on the archive
  // open when the file is loaded.
  r.push_back(std::to_string(ComboBox1.ItemIndex));
  r.push_back(PulisciTesto(Edit2.Text));
  r.push_back(PulisciTesto(Edit3.Text));
  for (int v : {static_cast<int>(RadioGroup1.ItemIndex), static_cast<int>(RadioGroup3.ItemIndex),
                static_cast<int>(RadioGroup5.ItemIndex), static_cast<int>(SpinEdit1.Value),
                static_cast<int>(SpinEdit2.Value), static_cast<int>(SpinEdit3.Value),
                static_cast<int>(SpinEdit4.Value), static_cast<int>(SpinEdit5.Value)})
    r.push_back(std::to_string(v));
  // Ninety blank lines and the closing line follow the 18 settings, 109 lines in all.
  return SalvaRigheConfigurazione(nome, std::move(r), 90, qoAnagrStatForm::kFine);
}

// Reads the lines by the positions SalvaConfigurazione gave them. A file that cannot be loaded
// leaves the window unchanged, with no message from here.
void TFormAnagrStat::CaricaConfigurazione(const std::string& nome) {
  TStringList l;
  if (!l.LoadFromFile(nome)) return;
  // Lines are counted from 1, and one past the end of a short file reads as empty.
  auto riga = [&](int n) { return n - 1 < l.Count() ? l[n - 1] : std::string(); };
  // Whatever is not "0" counts as ticked, a missing line included.
  auto flag = [&](int n) { return riga(n) != "0"; };
  bool errore = false;
  // A line that is not a number becomes 0 and is remembered in errore; the remaining lines are
  // still loaded.
  auto numero = [&](int n) {
    double v = 0;
    if (!ConvertiTestoNumero(riga(n), v, 0)) {
      errore = true;
      return 0;
    }
    return static_cast<int>(ArrotondaIntero(v));
  };
  CheckBox1.Checked = flag(1), CheckBox10.Checked = flag(2), CheckBox11.Checked = flag(3);
  CheckBox12.Checked = flag(4), CheckBox14.Checked = flag(5), CheckBox3.Checked = flag(6), CheckBox9.Checked = flag(7);
  // The file may come from an archive with a longer list, so the index is checked against the
  // entries present now.
  ComboBox1.ItemIndex = LimitaIndice(numero(8), ComboBox1.Items.Count());
  Edit2.Text = riga(9);
  Edit3.Text = riga(10);
  RadioGroup1.ItemIndex = numero(11);
  RadioGroup3.ItemIndex = numero(12);
  RadioGroup5.ItemIndex = numero(13);
  SpinEdit1.Value = numero(14);
  SpinEdit2.Value = numero(15);
  SpinEdit3.Value = numero(16);
  SpinEdit4.Value = numero(17);
  SpinEdit5.Value = numero(18);
  // The loaded chart mode decides which controls are visible.
  AggiornaModo();
  // One report at the end covers all the wrong numbers.
  SegnalaDatiErrati(errore, nome);
}

void TFormAnagrStat::MemorizzaClick(TObject*) {
  std::string nome;
  ScegliConfigurazione("", "", "", qoAnagrStatForm::kEstensione, "", "", true, false, nome);
  // An empty name means no file was chosen, and nothing is written.
  if (TestoNonVuoto(nome)) SalvaConfigurazione(nome);
}

void TFormAnagrStat::CaricaClick(TObject*) {
  std::string nome;
  ScegliConfigurazione("", "", "", qoAnagrStatForm::kEstensione, "", "", false, false, nome);
  if (TestoNonVuoto(nome)) CaricaConfigurazione(nome);
}

// Opens the analysis in a fixed order: help page, access, choice of the elements, window. If
// access is refused or the search gives no go-ahead, no window is created.
void ApriAnalisiArchivio(RecArchivio* archivio) {
  if (!archivio) return;
  if (const char* pagina = qoAnagrStatForm::PaginaArchivio(archivio->TipoArc7)) qoAnagrStatForm::PaginaGuida = pagina;
  // The archive's own area is checked only after area 15 has been granted.
  if (!ControllaAccesso(15, false, true) ||
      !ControllaAccesso(TrovaModuloAnagrafica(static_cast<Tarchivio>(archivio->TipoArc7)), false, true))
    return;
  // ApriRicerca is a hook that may be unset, so it is tested before the call.
  if (!ApriRicerca || !ApriRicerca(archivio, LeggiNomeElemento(archivio) + " da analizzare", false, true, false,
                                   false, false, false))
    return;
  TFormAnagrStat f(archivio);
  f.PageControl1.ActivePage = &f.TabSheet1;
  f.ShowModal();
  // The preferences are stored on closing too, even if no analysis was run; the controls still
  // exist because f is a local object.
  f.SalvaPreferenze();
}
