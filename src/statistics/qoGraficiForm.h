#pragma once
// The eight chart windows (tests reach their controls through this header). TFormGrafico holds
// what they share: the chart filling the window, the strip of options above the button bar and
// the dialogs. The one-series windows load the hand-over file into Series1; the two windows of
// several series hold ten series and load each file as one or more further series.
#include <array>
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/Chart.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormGrafico : public TForm {
 public:
  TChart Chart1{this};
  TPanel Panel2{this};                  // the options
  TCheckBox CheckBox1{&Panel2};         // "Etichette"
  TRadioButton RadioButton1{&Panel2};   // "%"
  TRadioButton RadioButton2{&Panel2};   // "valore"
  TRadioButton RadioButton3{&Panel2};   // "titolo"
  TCheckBox CheckBox2{&Panel2};         // "3D"
  TCheckBox CheckBox3{&Panel2};         // "Colori" (one series) or "Leggenda" (several)
  TPanel Panel1{this};                  // the buttons
  TGradient JvGradient1{&Panel1};
  TButton Button_SvImm{&Panel1};        // "Immagine"
  TBitBtn BitBtn4{&Panel1};             // "Apri" or "Aggiungi"
  TBitBtn BitBtn3{&Panel1};             // "Salva" or "Azzera"
  TBitBtn BitBtn1{&Panel1};             // "Stampa"
  TBitBtn BitBtn2{&Panel1};             // "Chiudi"
  TPrintDialog PrintDialog1{this};
  TOpenDialog OpenDialog1{this};
  TSaveDialog SaveDialog1{this};

  // "Etichette" and the label mode from the kept preferences (at opening), and back (at closing).
  void LeggiPreferenze();
  void SalvaPreferenze() const;
  // Shows or hides the radio buttons and sets the value labels of the series in use.
  void AggiornaEtichetteGrafico();
  // "Immagine": the chart as drawn, as a ".bmp" file.
  void SalvaImmagineGrafico();
  // "Stampa": the print dialog, then the chart landscape on the chosen printer.
  void StampaGrafico();

  TCorniceDialogo Cornice;

 protected:
  TFormGrafico(const char* classe, const char* caption, bool multi);
  // The series whose labels follow "Etichette": the one series, or those up to the current one.
  virtual int SerieInUso() const { return 0; }
  // A name chosen in a dialog, with the extension put in its place; empty when cancelled.
  std::string ScegliFile(TOpenDialog& d, const char* titolo, const char* filtro, const char* est);

  virtual void Check3Click(TObject*) = 0;
  virtual void BitBtn4Click(TObject*) = 0;
  virtual void BitBtn3Click(TObject*) = 0;
  void EtichetteClick(TObject*) { AggiornaEtichetteGrafico(); }
  void TreDClick(TObject*);
  void ImmagineClick(TObject*) { SalvaImmagineGrafico(); }
  void StampaClick(TObject*) { StampaGrafico(); }

 private:
  friend struct TabelleGrafico;
};

// One series: bars, pie, line, horizontal bars, area or points.
class TFormGraficoSerie : public TFormGrafico {
 public:
  TCheckBox CheckBox4{&Panel2};  // "Leggenda"
  TChartSeries& Series1;

  // Clears the series and loads the hand-over file into it.
  void CaricaDatiGrafico();
  // "Salva": the hand-over file copied to a ".das" file.
  void SalvaDatiGrafico();
  // "Apri": a ".das" file copied over the hand-over file and loaded.
  void ApriDatiGrafico();

 protected:
  TFormGraficoSerie(const char* classe, const char* caption, TChartSeriesKind kind);
  int SerieInUso() const override { return 1; }
  void Check3Click(TObject*) override { CaricaDatiGrafico(); }
  void Check4Click(TObject*);
  void BitBtn4Click(TObject*) override { ApriDatiGrafico(); }
  void BitBtn3Click(TObject*) override { SalvaDatiGrafico(); }

 private:
  friend struct TabelleGrafico;
};

// Ten series, Series1 to Series10, loaded one after the other.
class TFormGraficoMulti : public TFormGrafico {
 public:
  static constexpr int kSerie = 10;
  std::array<TChartSeries*, kSerie> Series{};

  // "Azzera": every series emptied and titled "-"; the chart's title stays.
  void AzzeraSerieGrafico();
  // The next series (after the tenth the first again), emptied.
  void AvanzaSerieGrafico();
  // The hand-over file as further series, n points each (0: the file is one series); the first
  // load of the window also gives the chart its title.
  void CaricaSerieGrafico(int n, bool primo);
  // "Aggiungi": a ".das" file copied over the hand-over file and loaded as one more series.
  void AggiungiDatiGrafico();
  int SerieCorrente() const { return corrente_; }

 protected:
  TFormGraficoMulti(const char* classe, const char* caption, TChartSeriesKind kind, int lunghezzaTitolo);
  int SerieInUso() const override { return corrente_ + 1; }
  void Check3Click(TObject*) override;
  void BitBtn4Click(TObject*) override { AggiungiDatiGrafico(); }
  void BitBtn3Click(TObject*) override { AzzeraSerieGrafico(); }

 private:
  // Bars: plain when a value of the series is negative, else shaded.
  void StileBarre(int serie, bool negativi);
  int corrente_ = -1;
  int lunghezzaTitolo_;
};

class TFormGbar : public TFormGraficoSerie {
 public:
  TFormGbar();
};
class TFormGcir : public TFormGraficoSerie {
 public:
  TFormGcir();
};
class TFormGlin : public TFormGraficoSerie {
 public:
  TFormGlin();
};
class TFormGorz : public TFormGraficoSerie {
 public:
  TFormGorz();
};
class TFormGvol : public TFormGraficoSerie {
 public:
  TFormGvol();
};
class TFormGpun : public TFormGraficoSerie {
 public:
  TFormGpun();
};
class TFormGtot : public TFormGraficoMulti {
 public:
  TFormGtot();
};
class TFormGtli : public TFormGraficoMulti {
 public:
  TFormGtli();
};
