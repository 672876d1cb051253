#include "common/qoMessagg.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "common/qoColori.h"
#include "common/qoMessaggForm.h"
#include "common/qolibNum.h"

namespace {
std::unique_ptr<TFormMessaggio> g_finestra;
bool g_mostrata = false;

int PosizioneBarra(int passo, int totale) {
  double p = std::nearbyint(Dividi(static_cast<double>(passo) * 100.0, totale));
  if (p > 100) p = 100;
  if (p < 0) p = 0;
  return LimitaValore(static_cast<int>(p), 0, 100);
}
}  // namespace

TFormMessaggio::TFormMessaggio() : TForm("TFormMessaggio") {
  Caption = "Messaggio";
  BorderStyle = bsSingle;
  BorderIcons = biSystemMenu;
  Position = poMainFormCenter;
  SetClientSize(340, 112);
  Cursor = crHourGlass;

  LabelTitolo.SetBounds(8, 10, 324, 18);
  LabelTitolo.Alignment = taCenter;
  LabelTitolo.WordWrap = true;
  LabelTitolo.AutoSize = false;
  LabelTitolo.Font.Style = fsBold;
  LabelTitolo.ParentFont = false;
  LabelTitolo.Caption = "Attendere ...";
  LabelMessaggio.SetBounds(8, 34, 324, 54);
  LabelMessaggio.Alignment = taCenter;
  LabelMessaggio.WordWrap = true;
  LabelMessaggio.AutoSize = false;
  ProgressBar1.Align = alBottom;
  ProgressBar1.Height = 16;
  ProgressBar1.Min = 0;
  ProgressBar1.Max = 100;

  TNotifyEvent clic = Evento(this, &TFormMessaggio::FormClick);
  for (TControl* c : std::initializer_list<TControl*>{this, &LabelTitolo, &LabelMessaggio, &ProgressBar1}) {
    c->Cursor = crHourGlass;
    c->OnClick = clic;
  }
  OnShow = Evento(this, &TFormMessaggio::FormShow);
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
  Realign();
}

void TFormMessaggio::FormShow(TObject*) {
  ApplicaColoriFinestra(*this, nullptr, nullptr);
  ProgressBar1.BarColor = ColoriFinestre.ColoreBarraAttesa;
}

void TFormMessaggio::FormClick(TObject*) { ChiudiAttesa(); }

void TFormMessaggio::FormClose(TObject*, TCloseAction&) {
  g_mostrata = false;
  Screen->SetCursor(crDefault);
}

void ApriFinestraAttesa(const std::string& testo, bool conBarra) {
  if (!g_finestra) g_finestra = std::make_unique<TFormMessaggio>();
  TFormMessaggio& f = *g_finestra;
  Screen->SetCursor(crHourGlass);
  f.LabelTitolo.Caption = "Attendere ...";
  f.LabelMessaggio.Caption = testo;
  f.ProgressBar1.Visible = conBarra;
  f.ProgressBar1.Position = 0;
  if (!g_mostrata) f.Show();
  g_mostrata = true;
  f.Changed();
  f.Repaint();
}

void MostraAttesa(const std::string& testo) { ApriFinestraAttesa(testo, false); }

void AggiornaAttesa(const std::string& testo, int passo, int totale) {
  if (!g_mostrata) {
    ApriFinestraAttesa(testo, totale > 0);
    return;
  }
  TFormMessaggio& f = *g_finestra;
  f.LabelMessaggio.Caption = testo;
  if (totale > 0) {
    int p = PosizioneBarra(passo, totale);
    if (p != f.ProgressBar1.Position) f.ProgressBar1.Position = p;
  }
  f.Changed();
  f.Repaint();
}

void AggiornaTestoAttesa(const std::string& testo) { AggiornaAttesa(testo, 0, 0); }

void AvanzaAttesa(int passo, int totale) {
  if (!g_mostrata) {
    ApriFinestraAttesa("", totale > 0);
    return;
  }
  if (totale <= 0) return;
  TFormMessaggio& f = *g_finestra;
  int p = PosizioneBarra(passo, totale);
  // The bar never moves back here.
  if (p > f.ProgressBar1.Position) {
    f.ProgressBar1.Position = p;
    f.ProgressBar1.Changed();
    f.Repaint();
    Application->ProcessMessages();
  }
}

void AvanzaBarraProgresso(TProgressBar& barra, int posizione) {
  const int64_t ampiezza = std::max(barra.Max - barra.Min, 1);
  auto percento = [&](int p) { return (static_cast<int64_t>(p) - barra.Min) * 100 / ampiezza; };
  const int64_t prima = percento(barra.Position);
  barra.Position = LimitaValore(posizione, barra.Min, barra.Max);
  if (percento(barra.Position) == prima) return;
  barra.Changed();
  barra.Repaint();
  if (Application) Application->ProcessMessages();
}

void ChiudiAttesa() {
  if (g_mostrata && g_finestra) g_finestra->Hide();
  Screen->SetCursor(crDefault);
  g_mostrata = false;
  Application->ProcessMessages();
}

void LiberaFinestraAttesa() {
  g_finestra.reset();
  g_mostrata = false;
}

TFormMessaggio* FinestraAttesa() { return g_finestra.get(); }
bool FinestraAttesaMostrata() { return g_mostrata; }
