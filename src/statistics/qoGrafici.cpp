/*
 * Shows an analysis result as a modal chart and lets the user label, print, save or replace its
 * data. Every load goes through the hand-over file: the window routines read it into a DatiGrafico
 * and copy its points into the chart's series. A file opened by the user is first checked, then
 * copied over the hand-over file and loaded from there, so saving and reloading see the same data.
 * The windows are laid out from constexpr tables, and their label choices travel through UltConti.
 * The entry routines load the data before applying the preferences, because only series already in
 * use receive them.
 */
#include "statistics/qoGrafici.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "archive/qoParUltContab.h"
#include "common/qoCartProg.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/gfx/Graphics.h"
#include "platform/os/Encoding.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"
#include "statistics/qoGraficiForm.h"

namespace qoGrafici {
namespace {

constexpr const char* kFiltroDati = "Analisi|*.das";
constexpr const char* kTitoloDati = "Dati Analisi Statistica";

// An empty string counts as blank too; it serves for single lines as well as for a whole file's
// text.
bool Vuota(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

// The lines of a text file (CR LF or LF); false when it cannot be opened.
bool LeggiRighe(const std::string& percorso, std::vector<std::string>& righe) {
  righe.clear();
  TQorTextFile f;
  if (!f.OpenRead(percorso)) return false;
  std::string riga;
  while (f.ReadLine(riga)) righe.push_back(riga);
  f.Close();
  return true;
}

// The series' title from a label "category.name": the text after the first "." (the whole label
// without one), cut to the window's length.
std::string TitoloDaEtichetta(const std::string& etichetta, int lunghezza) {
  // Only the first dot splits: "Nord.Anno.2020" gives the title "Anno.2020" here and the category
  // "Nord" in CategoriaDaEtichetta. Without a dot both return the whole label.
  const size_t p = etichetta.find('.');
  const std::string t = p == std::string::npos ? etichetta : etichetta.substr(p + 1);
  return t.substr(0, static_cast<size_t>(lunghezza));
}

std::string CategoriaDaEtichetta(const std::string& etichetta) { return etichetta.substr(0, etichetta.find('.')); }

void PrimaRigaTitolo(TChart& c, const std::string& titolo) {
  if (c.Title.Count() == 0)
    c.Title.Add(titolo);
  else
    c.Title.Put(0, titolo);
}

}  // namespace
}  // namespace qoGrafici


// ---------------------------------------------------------------------------------------------
// The hand-over file

std::string PercorsoDatiGrafico() { return PercorsoProgramma("DGrafico.Tmp"); }

double ValoreDatiGrafico(const std::string& riga) {
  double v = 0;
  if (!ConvertiTestoNumero(riga, v, 1)) return 0;
  return v;
}

bool LeggiDatiGrafico(const std::string& percorso, DatiGrafico& d) {
  // Emptied before the file is opened, so a failed read leaves nothing of an earlier one.
  d = {};
  std::vector<std::string> righe;
  if (!qoGrafici::LeggiRighe(percorso, righe)) return false;
  // A file without lines is a valid, empty result; the code below needs at least the title line,
  // both for righe[0] and for the unsigned fine - 1.
  if (righe.empty()) return true;
  d.Titolo = righe[0];
  // Pairs up to the last line that is not blank: trailing empty lines give nothing.
  size_t fine = righe.size();
  while (fine > 1 && qoGrafici::Vuota(righe[fine - 1])) --fine;
  // Room for an unpaired last label: five lines after the title give 5 / 2 + 1 = 3 points.
  d.Punti.reserve((fine - 1) / 2 + 1);
  // Labels sit at the odd indexes 1, 3, 5 and each value just after its label; the bound test
  // keeps a last label without a value from reading past the data.
  for (size_t i = 1; i < fine; i += 2)
    d.Punti.emplace_back(righe[i], i + 1 < fine ? ValoreDatiGrafico(righe[i + 1]) : 0.0);
  return true;
}

// Stricter than LeggiDatiGrafico, which turns a missing or unreadable value into 0: here either
// one refuses the file. The checks run from the coarsest to the finest, so the message names the
// first thing that stops the load.
std::string ControllaDatiAnalisi(const std::string& percorso) {
  // Binary mode hands the control-byte check below the bytes as stored, with no line-end
  // translation.
  std::ifstream in(Cp1252ToUtf8(percorso), std::ios::binary);
  if (!in || !FileExists(percorso)) return "Impossibile aprire il file: " + percorso;
  const std::string testo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return "Impossibile leggere il file: " + percorso;
  if (qoGrafici::Vuota(testo)) return "Il file " + percorso + " è vuoto: nessun dato da caricare";
  // A picture or any other binary file holds control bytes that no saved analysis has.
  for (unsigned char ch : testo)
    if (ch < 0x20 && ch != '\r' && ch != '\n' && ch != '\t')
      return "Il file " + percorso + " non contiene dati di un'analisi";
  std::vector<std::string> righe;
  qoGrafici::LeggiRighe(percorso, righe);
  size_t fine = righe.size();
  while (fine > 1 && qoGrafici::Vuota(righe[fine - 1])) --fine;
  // What follows the title must be whole pairs: with 4 lines left, 3 follow the title and the last
  // label has no value. A title alone passes, with 0 lines after it.
  if ((fine - 1) % 2 != 0) return "Il file " + percorso + " è incompleto: manca il valore dell'ultima voce";
  for (size_t i = 2; i < fine; i += 2) {
    double v = 0;
    if (!ConvertiTestoNumero(righe[i], v, 1))
      return "Il file " + percorso + " non contiene dati di un'analisi: valore errato alla riga " +
             std::to_string(i + 1);
  }
  return {};
}

// ---------------------------------------------------------------------------------------------
// The windows' tables

struct TabelleGrafico {
  using F = TFormGrafico;
  using S = TFormGraficoSerie;
  static constexpr int kLarghezza = 760, kAltezza = 520;
  // Rows shared by both kinds of window. BitBtn4 and BitBtn3 have no caption here because their
  // meaning depends on the window; kUnaSerie or kPiuSerie supplies it. BitBtn2 starts at 760 - 98
  // = 662 and is 90 wide, which leaves a margin of 8 on the right.
  static constexpr RigaFinestra<F> kComuni[] = {
      Ctrl<&F::Panel1>(nullptr, 0, 0, kLarghezza, 41).Allinea(alBottom, 41),
      Ctrl<&F::Panel2>(nullptr, 0, 0, kLarghezza, 30).Allinea(alBottom, 30),
      Ctrl<&F::Chart1>().Allinea(alClient),
      Ctrl<&F::CheckBox1>("Etichette", 8, 7, 74, 17).Clic<&F::EtichetteClick>(),
      Ctrl<&F::RadioButton1>("%", 88, 7, 36, 17).Clic<&F::EtichetteClick>(),
      Ctrl<&F::RadioButton2>("valore", 128, 7, 60, 17).Clic<&F::EtichetteClick>(),
      Ctrl<&F::RadioButton3>("titolo", 192, 7, 56, 17).Clic<&F::EtichetteClick>(),
      Ctrl<&F::CheckBox2>("3D", 270, 7, 44, 17).Con([](TCheckBox& c) { c.Checked = true; }).Clic<&F::TreDClick>(),
      Ctrl<&F::Button_SvImm>("Immagine", 8, 8, 90, 25).Clic<&F::ImmagineClick>(),
      Ctrl<&F::BitBtn4>(nullptr, 104, 8, 90, 25).Clic<&F::BitBtn4Click>(),
      Ctrl<&F::BitBtn3>(nullptr, 200, 8, 90, 25).Clic<&F::BitBtn3Click>(),
      Ctrl<&F::BitBtn1>("Stampa", 296, 8, 90, 25).Clic<&F::StampaClick>(),
      Ctrl<&F::BitBtn2>("Chiudi", kLarghezza - 98, 8, 90, 25).Ancora(akRight | akTop),
  };
  static constexpr RigaFinestra<F> kUnaSerie[] = {
      Ctrl<&F::CheckBox3>("Colori", 320, 7, 62, 17).Con([](TCheckBox& c) { c.Checked = true; }).Clic<&F::Check3Click>(),
      Ctrl<&F::BitBtn4>("Apri"),
      Ctrl<&F::BitBtn3>("Salva"),
  };
  // Kept apart from kUnaSerie because CheckBox4 belongs to TFormGraficoSerie, which is not yet
  // built while the base constructor lays out its tables.
  static constexpr RigaFinestra<S> kLeggenda[] = {
      Ctrl<&S::CheckBox4>("Leggenda", 388, 7, 80, 17).Clic<&S::Check4Click>(),
  };
  static constexpr RigaFinestra<F> kPiuSerie[] = {
      Ctrl<&F::CheckBox3>("Leggenda", 320, 7, 80, 17).Clic<&F::Check3Click>(),
      Ctrl<&F::BitBtn4>("Aggiungi").Suggerisce("Carica i dati di una precedente analisi"),
      Ctrl<&F::BitBtn3>("Azzera").Suggerisce("Annulla gli eventuali grafici visualizzati"),
  };
  static DatiFinestra Finestra(const char* nome, const char* caption) {
    return DatiFinestra{.Nome = nome, .Caption = caption, .Larghezza = kLarghezza, .Altezza = kAltezza,
                        .Posizione = poScreenCenter};
  }
};

// ---------------------------------------------------------------------------------------------
// What the windows share

TFormGrafico::TFormGrafico(const char* classe, const char* caption, bool multi) : TForm(classe) {
  // The window's name (that of its position file) is the class's without the "T".
  const char* nome = classe + 1;
  Cornice.Collega(*this, Panel1, JvGradient1, {.Annulla = &BitBtn2, .Simboli = false}, PostoCornice::Conservato);
  DisponiFinestra(*this, TabelleGrafico::Finestra(nome, caption), TabelleGrafico::kComuni);
  // Applied after kComuni, since these rows complete controls already placed by it.
  if (multi)
    DisponiControlli(*this, TabelleGrafico::kPiuSerie);
  else
    DisponiControlli(*this, TabelleGrafico::kUnaSerie);
  // These start values must agree with the boxes: "3D" starts ticked and "Leggenda" unticked in
  // both kinds of window.
  Chart1.LegendVisible = false;
  Chart1.View3D = true;
  Chart1.GradientVisible = true;
  Chart1.BackWallColor = clWhite;
  RadioButton2.Checked = true;
}

void TFormGrafico::TreDClick(TObject*) {
  Chart1.View3D = CheckBox2.Checked;
  // Lines are drawn thin in 3D (the ribbon shows them) and thick flat.
  for (int i = 0; i < Chart1.SeriesCount(); ++i)
    if (Chart1.Series(i).Kind() == ckLine) Chart1.Series(i).PenWidth = CheckBox2.Checked ? 1 : 3;
}

void TFormGrafico::LeggiPreferenze() {
  // The two chart preferences of "qoultima.dat": labels shown, and what they show.
  CheckBox1.Checked = UltConti.GraficiVal2;
  // Stored codes: 0 value, 1 percent, 2 title. An unknown code falls back to the value;
  // SalvaPreferenze must keep the same numbering.
  switch (UltConti.GraficiVal1) {
    case 1: RadioButton1.Checked = true; break;
    case 2: RadioButton3.Checked = true; break;
    default: RadioButton2.Checked = true; break;
  }
  AggiornaEtichetteGrafico();
}

void TFormGrafico::SalvaPreferenze() const {
  UltConti.GraficiVal2 = CheckBox1.Checked;
  UltConti.GraficiVal1 = RadioButton2.Checked ? 0 : RadioButton1.Checked ? 1 : 2;
}

void TFormGrafico::AggiornaEtichetteGrafico() {
  const bool on = CheckBox1.Checked;
  for (TRadioButton* r : {&RadioButton1, &RadioButton2, &RadioButton3}) r->Visible = on;
  const TSeriesMarksStyle stile = RadioButton1.Checked ? smsPercent : RadioButton3.Checked ? smsLabel : smsValue;
  // SerieInUso is 0 in a window of several series before its first load, so nothing is touched
  // then; with corrente_ at 2 the first three series are set.
  for (int i = 0; i < std::min(SerieInUso(), Chart1.SeriesCount()); ++i) {
    TChartSeries& s = Chart1.Series(i);
    s.MarksVisible = on;
    // The style is left alone while the labels are hidden; ticking the box again comes back here
    // and sets it.
    if (on) s.MarksStyle = stile;
  }
  Chart1.Redraw();
}

std::string TFormGrafico::ScegliFile(TOpenDialog& d, const char* titolo, const char* filtro, const char* est) {
  d.Title = titolo;
  d.Filter = filtro;
  d.InitialDir = EstraiCartella(PercorsoDatiGrafico());
  // Cleared so that the dialog does not start from the name chosen last time.
  d.FileName.clear();
  if (!d.Execute() || TestoVuoto(d.FileName)) return {};
  // The extension is replaced after the dialog has closed, so the name may differ from the one
  // picked; callers that write must ask ConfermaRiscrittura about this returned name.
  return CambiaEstensione(d.FileName, est);
}

void TFormGrafico::SalvaImmagineGrafico() {
  const std::string nome = ScegliFile(SaveDialog1, "Immagine Analisi Statistica", "Immagini|*.bmp", "bmp");
  if (nome.empty() || !ConfermaRiscrittura(nome)) return;
  // The picture goes to a new file that takes the name's place only when whole.
  const std::string nuovo = nome + ".tmp";
  bool ok = false;
  try {
    Chart1.SaveToBitmapFile(nuovo);
    ok = RinominaFile(nuovo, nome);
  } catch (const EInvalidGraphic&) {
    ok = false;
  }
  if (!ok) {
    // Reached after a failed drawing or a failed rename; a picture that already had the name is
    // not lost to a partial one.
    CancellaFile(nuovo);
    MostraErrore("Impossibile scrivere il file: " + nome);
  }
}

void TFormGrafico::StampaGrafico() {
  if (!PrintDialog1.Execute()) return;
  // A printing error ends in a message and the window stays open.
  try {
    Chart1.PrintLandscape(Caption);
  } catch (const std::exception& e) {
    MostraErrore(std::string("Stampa non eseguita: ") + e.what());
  }
}

// ---------------------------------------------------------------------------------------------
// One series

TFormGraficoSerie::TFormGraficoSerie(const char* classe, const char* caption, TChartSeriesKind kind)
    : TFormGrafico(classe, caption, false), Series1(Chart1.AddSeries(kind)) {
  DisponiControlli(*this, TabelleGrafico::kLeggenda);
  Series1.Title = "Series1";
}

void TFormGraficoSerie::Check4Click(TObject*) { Chart1.LegendVisible = CheckBox4.Checked; }

void TFormGraficoSerie::CaricaDatiGrafico() {
  // Emptied before reading: without a readable hand-over file the series stays empty. "Colori"
  // also comes through here, as the colours are given point by point while loading.
  Series1.Clear();
  Series1.MarksVisible = CheckBox1.Checked;
  DatiGrafico d;
  if (!LeggiDatiGrafico(PercorsoDatiGrafico(), d)) return;
  qoGrafici::PrimaRigaTitolo(Chart1, d.Titolo);
  bool negativi = false;
  for (const auto& [etichetta, valore] : d.Punti) {
    const TColor colore = CheckBox3.Checked ? ScegliColoreSeguente() : ComponiColore(255, 0, 0);
    Series1.Add(valore, etichetta, colore);
    negativi = negativi || valore < 0;
  }
  // One negative value is enough for plain bars. The style is set at every load, so a later file
  // without negatives gets the shading back; horizontal bars are not ckBar and keep theirs.
  if (Series1.Kind() == ckBar) Series1.BarStyle = negativi ? bsRectangle : bsRectGradient;
  Chart1.Redraw();
}

void TFormGraficoSerie::SalvaDatiGrafico() {
  const std::string nome = ScegliFile(SaveDialog1, qoGrafici::kTitoloDati, qoGrafici::kFiltroDati, "das");
  if (nome.empty() || !ConfermaRiscrittura(nome)) return;
  if (!FileExists(PercorsoDatiGrafico())) {
    MostraErrore("Nessun dato da salvare: manca il file " + PercorsoDatiGrafico());
    return;
  }
  // The file is copied, not the chart: colours, labels and 3D are not part of what is saved.
  CopiaFileTesto(PercorsoDatiGrafico(), nome);
}

void TFormGraficoSerie::ApriDatiGrafico() {
  const std::string nome = ScegliFile(OpenDialog1, qoGrafici::kTitoloDati, qoGrafici::kFiltroDati, "das");
  if (nome.empty()) return;
  // A file that is no saved analysis leaves the chart and the hand-over file as they are.
  const std::string errore = ControllaDatiAnalisi(nome);
  if (!errore.empty()) {
    MostraErrore(errore);
    return;
  }
  if (!CopiaFileTesto(nome, PercorsoDatiGrafico())) return;
  CaricaDatiGrafico();
}

// ---------------------------------------------------------------------------------------------
// Several series

TFormGraficoMulti::TFormGraficoMulti(const char* classe, const char* caption, TChartSeriesKind kind, int lunghezzaTitolo)
    : TFormGrafico(classe, caption, true), lunghezzaTitolo_(lunghezzaTitolo) {
  const bool linee = kind == ckLine;
  // Colours of the fifth to tenth series, read as fissi[i - 4]; raising kSerie needs as many more
  // entries here.
  const TColor fissi[] = {ComponiColore(255, 128, 0), ComponiColore(0, 128, 192), clFuchsia, clTeal, clNavy, clMaroon};
  for (int i = 0; i < kSerie; ++i) {
    TColor c = TChart::PaletteColor(i);
    if (linee && i == 2) c = clLime;
    if (linee && i == 3) c = clBlue;
    if (i >= 4) c = fissi[i - 4];
    Series[i] = &Chart1.AddSeries(kind, c);
    Series[i]->Title = "Series" + std::to_string(i + 1);
    if (linee) {
      Series[i]->ArrowLength = 20;
    } else {
      // Not grouped: each series at its own shift of the bar width, the first the furthest.
      Series[i]->OffsetPercent = 45 - 5 * i;
      Series[i]->BarStyle = bsRectGradient;
    }
  }
  if (!linee) Chart1.Chart3DPercent = 30;
}

void TFormGraficoMulti::Check3Click(TObject*) { Chart1.LegendVisible = CheckBox3.Checked; }

void TFormGraficoMulti::StileBarre(int serie, bool negativi) {
  if (Series[serie]->Kind() == ckBar) Series[serie]->BarStyle = negativi ? bsRectangle : bsRectGradient;
}

void TFormGraficoMulti::AzzeraSerieGrafico() {
  for (TChartSeries* s : Series) {
    s->Clear();
    s->Title = "-";
  }
  // With -1 the next AvanzaSerieGrafico lands on series 0, and SerieInUso gives 0 until then.
  corrente_ = -1;
  Chart1.Redraw();
}

void TFormGraficoMulti::AvanzaSerieGrafico() {
  // From -1 to 0, and from 9 back to 0, so an eleventh series takes the place of the first. The
  // old title remains until the caller sets a new one.
  corrente_ = (corrente_ + 1) % kSerie;
  Series[corrente_]->Clear();
  Series[corrente_]->MarksVisible = CheckBox1.Checked;
}

void TFormGraficoMulti::CaricaSerieGrafico(int n, bool primo) {
  AvanzaSerieGrafico();
  DatiGrafico d;
  if (!LeggiDatiGrafico(PercorsoDatiGrafico(), d)) return;
  // Files added later for comparison leave the chart's title alone.
  if (corrente_ == 0 && primo) qoGrafici::PrimaRigaTitolo(Chart1, d.Titolo);
  if (n <= 0) Series[corrente_]->Title = d.Titolo.substr(0, static_cast<size_t>(lunghezzaTitolo_));
  int k = 0;
  bool negativi = false;
  for (const auto& [etichetta, valore] : d.Punti) {
    ++k;
    // With n = 3 and 7 pairs, the fourth pair makes k 4: the series is closed, the next one starts
    // and k returns to 1. The seventh pair opens the third series in the same way.
    if (n > 0 && k > n) {
      // Before advancing, because negativi still speaks of the series just completed.
      StileBarre(corrente_, negativi);
      AvanzaSerieGrafico();
      negativi = false;
      Series[corrente_]->Title = qoGrafici::TitoloDaEtichetta(etichetta, lunghezzaTitolo_);
      k = 1;
    } else if (n > 0 && k == 1 && corrente_ == 0) {
      // The first series is entered before the loop, so its title comes from its first pair here
      // and not from the branch above.
      Series[corrente_]->Title = qoGrafici::TitoloDaEtichetta(etichetta, lunghezzaTitolo_);
    }
    TChartSeries& s = *Series[corrente_];
    // With several series the label is only the category, as the part after the dot already names
    // the series.
    s.Add(valore, n > 0 ? qoGrafici::CategoriaDaEtichetta(etichetta) : etichetta, s.SeriesColor);
    negativi = negativi || valore < 0;
  }
  // Continues from the k the loop left: in the case of 7 pairs and n = 3, k is 1 and two "*"
  // points are added.
  for (; n > 0 && k < n; ++k) Series[corrente_]->Add(0, "*", Series[corrente_]->SeriesColor);
  // The last series never meets the change of series inside the loop, so its bar style is set
  // here.
  StileBarre(corrente_, negativi);
  Chart1.Redraw();
}

void TFormGraficoMulti::AggiungiDatiGrafico() {
  const std::string nome = ScegliFile(OpenDialog1, "Dati Analisi da confrontare", qoGrafici::kFiltroDati, "das");
  if (nome.empty()) return;
  const std::string errore = ControllaDatiAnalisi(nome);
  if (!errore.empty()) {
    MostraErrore(errore);
    return;
  }
  if (!CopiaFileTesto(nome, PercorsoDatiGrafico())) return;
  CaricaSerieGrafico(0, false);
  // AvanzaSerieGrafico only shows or hides the labels of the new series; what they display is set
  // here.
  AggiornaEtichetteGrafico();
}

// ---------------------------------------------------------------------------------------------
// The eight windows

TFormGbar::TFormGbar() : TFormGraficoSerie("TFormGbar", "Grafico a barre", ckBar) {
  Series1.BarStyle = bsRectGradient;
}
TFormGcir::TFormGcir() : TFormGraficoSerie("TFormGcir", "Grafico circolare", ckPie) {
  Chart1.AxisVisible = false;
  Chart1.FrameVisible = false;
  Chart1.Elevation = 315;
  Chart1.Rotation = 360;
  Chart1.Perspective = 0;
}
TFormGlin::TFormGlin() : TFormGraficoSerie("TFormGlin", "Grafico Lineare", ckLine) { Series1.PointerVisible = false; }
TFormGorz::TFormGorz() : TFormGraficoSerie("TFormGorz", "Grafico orizzontale", ckHorizBar) {
  // Set once here, since CaricaDatiGrafico changes the style of ckBar series only.
  Series1.BarStyle = bsRectGradient;
  Series1.GradientLeftToRight = true;
}
TFormGvol::TFormGvol() : TFormGraficoSerie("TFormGvol", "Grafico Volumetrico", ckArea) { Series1.PointerVisible = false; }
TFormGpun::TFormGpun() : TFormGraficoSerie("TFormGpun", "Grafico a Punti", ckPoint) { Series1.PointerVisible = true; }
// The last argument caps the series titles: 100 characters for bars, 10 for lines.
TFormGtot::TFormGtot() : TFormGraficoMulti("TFormGtot", "Grafico multi barre", ckBar, 100) {}
TFormGtli::TFormGtli() : TFormGraficoMulti("TFormGtli", "Grafico multi barre", ckLine, 10) {}

// ---------------------------------------------------------------------------------------------
// Entry routines

namespace qoGrafici {
namespace {

template <class F>
void MostraSerie() {
  F f;
  f.CaricaDatiGrafico();
  // After the load, so that the labels reach the loaded series. The choices are saved however the
  // window was closed, as the result of ShowModal is not looked at.
  f.LeggiPreferenze();
  f.ShowModal();
  f.SalvaPreferenze();
}

template <class F>
void MostraMulti(int n) {
  F f;
  // Titles every series "-" first, so those the file does not fill do not keep the names given by
  // the constructor.
  f.AzzeraSerieGrafico();
  f.CaricaSerieGrafico(n, true);
  f.LeggiPreferenze();
  f.ShowModal();
  f.SalvaPreferenze();
}

}  // namespace
}  // namespace qoGrafici

void MostraGraficoBarre() { qoGrafici::MostraSerie<TFormGbar>(); }
void MostraGraficoCircolare() { qoGrafici::MostraSerie<TFormGcir>(); }
void MostraGraficoLineare() { qoGrafici::MostraSerie<TFormGlin>(); }
void MostraGraficoOrizzontale() { qoGrafici::MostraSerie<TFormGorz>(); }
void MostraGraficoVolumetrico() { qoGrafici::MostraSerie<TFormGvol>(); }
void MostraGraficoPunti() { qoGrafici::MostraSerie<TFormGpun>(); }
void MostraGraficoMultiBarre(int n) { qoGrafici::MostraMulti<TFormGtot>(n); }
void MostraGraficoMultiLinee(int n) { qoGrafici::MostraMulti<TFormGtli>(n); }
