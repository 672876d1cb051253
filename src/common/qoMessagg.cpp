/*
 * Shows a single wait window with a message and an optional progress bar. The window is created at
 * the first opening, hidden rather than destroyed on closing, and reused until
 * LiberaFinestraAttesa. The update routines open it themselves when the shared flag says it is not
 * shown, so a window the user closes during a long job comes back at the next update. The
 * hourglass cursor is set on opening and taken away on closing.
 */
#include "common/qoMessagg.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "common/qoColori.h"
#include "common/qoMessaggForm.h"
#include "common/qolibNum.h"
#include "platform/ui/Layout.h"

namespace qoMessagg {
namespace {
std::unique_ptr<TFormMessaggio> g_finestra;
// True only while g_finestra holds a window: the update routines test this flag alone and then use
// the pointer unchecked.
bool g_mostrata = false;

// Callers pass a totale above zero. Step 30 of 120 gives 25; 150 of 120 gives 125, cut to 100. The
// cut is made on the double because converting a value outside the int range is undefined.
int PosizioneBarra(int passo, int totale) {
  double p = std::nearbyint(Dividi(static_cast<double>(passo) * 100.0, totale));
  if (p > 100) p = 100;
  if (p < 0) p = 0;
  return LimitaValore(static_cast<int>(p), 0, 100);
}

using F = TFormMessaggio;
constexpr DatiFinestra kFinestra{.Caption = "Messaggio", .Larghezza = 340, .Altezza = 112, .Bordo = bsSingle,
                                 .Icone = biSystemMenu, .Posizione = poMainFormCenter};
constexpr auto kTestoCentrato = [](TLabel& l) {
  l.Alignment = taCenter;
  l.WordWrap = true;
  l.AutoSize = false;
  l.Cursor = crHourGlass;
};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::LabelTitolo>("Attendere ...", 8, 10, 324, 18)
        .Con(kTestoCentrato)
        .Con([](TLabel& l) {
          l.Font.Style = fsBold;
          l.ParentFont = false;
        })
        .Clic<&F::FormClick>(),
    Ctrl<&F::LabelMessaggio>(nullptr, 8, 34, 324, 54).Con(kTestoCentrato).Clic<&F::FormClick>(),
    Ctrl<&F::ProgressBar1>()
        .Allinea(alBottom, 16)
        .Con([](TProgressBar& b) {
          b.Min = 0;
          b.Max = 100;
          b.Cursor = crHourGlass;
        })
        .Clic<&F::FormClick>(),
};

}  // namespace
}  // namespace qoMessagg

TFormMessaggio::TFormMessaggio() : TForm("TFormMessaggio") {
  DisponiFinestra(*this, qoMessagg::kFinestra, qoMessagg::kControlli);
  // A click anywhere on the window closes it.
  Cursor = crHourGlass;
  OnClick = Evento(this, &TFormMessaggio::FormClick);
  OnShow = Evento(this, &TFormMessaggio::FormShow);
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

void TFormMessaggio::FormShow(TObject*) {
  ApplicaColoriFinestra(*this, nullptr, nullptr);
  ProgressBar1.BarColor = ColoriFinestre.ColoreBarraAttesa;
}

void TFormMessaggio::FormClick(TObject*) { ChiudiAttesa(); }

// Closing from the title bar does not pass through ChiudiAttesa, so the flag and the cursor are
// put back here too.
void TFormMessaggio::FormClose(TObject*, TCloseAction&) {
  qoMessagg::g_mostrata = false;
  Screen->SetCursor(crDefault);
}

void ApriFinestraAttesa(const std::string& testo, bool conBarra) {
  if (!qoMessagg::g_finestra) qoMessagg::g_finestra = std::make_unique<TFormMessaggio>();
  TFormMessaggio& f = *qoMessagg::g_finestra;
  Screen->SetCursor(crHourGlass);
  f.LabelTitolo.Caption = "Attendere ...";
  f.LabelMessaggio.Caption = testo;
  f.ProgressBar1.Visible = conBarra;
  f.ProgressBar1.Position = 0;
  // Calling this again while the window is open replaces the text and returns the bar to 0 without
  // a second Show.
  if (!qoMessagg::g_mostrata) f.Show();
  qoMessagg::g_mostrata = true;
  f.Changed();
  f.Repaint();
}

void MostraAttesa(const std::string& testo) { ApriFinestraAttesa(testo, false); }

// With totale at 0 or less only the text changes and the bar stays where it was. Unlike
// AvanzaAttesa, this may move the bar back.
void AggiornaAttesa(const std::string& testo, int passo, int totale) {
  if (!qoMessagg::g_mostrata) {
    ApriFinestraAttesa(testo, totale > 0);
    return;
  }
  TFormMessaggio& f = *qoMessagg::g_finestra;
  f.LabelMessaggio.Caption = testo;
  if (totale > 0) {
    int p = qoMessagg::PosizioneBarra(passo, totale);
    if (p != f.ProgressBar1.Position) f.ProgressBar1.Position = p;
  }
  f.Changed();
  f.Repaint();
}

void AggiornaTestoAttesa(const std::string& testo) { AggiornaAttesa(testo, 0, 0); }

void AvanzaAttesa(int passo, int totale) {
  if (!qoMessagg::g_mostrata) {
    ApriFinestraAttesa("", totale > 0);
    return;
  }
  if (totale <= 0) return;
  TFormMessaggio& f = *qoMessagg::g_finestra;
  int p = qoMessagg::PosizioneBarra(passo, totale);
  // The bar never moves back here.
  if (p > f.ProgressBar1.Position) {
    f.ProgressBar1.Position = p;
    f.ProgressBar1.Changed();
    f.Repaint();
    // A pending click can run here and close the window, so g_mostrata may be false on return.
    Application->ProcessMessages();
  }
}

// Repaints only when the whole percentage changes: from 0 to 5000, moving from 120 to 149 stays at
// 2 and draws nothing, while 150 gives 3. The position is stored either way. The 64-bit product
// avoids overflow on large ranges, and the minimum of 1 avoids division by zero.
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
  if (qoMessagg::g_mostrata && qoMessagg::g_finestra) qoMessagg::g_finestra->Hide();
  Screen->SetCursor(crDefault);
  qoMessagg::g_mostrata = false;
  Application->ProcessMessages();
}

void LiberaFinestraAttesa() {
  qoMessagg::g_finestra.reset();
  // Must be cleared with the window, or the next AggiornaAttesa would use a null pointer.
  qoMessagg::g_mostrata = false;
}

// Null before the first opening and after LiberaFinestraAttesa; the window stays owned here, so
// callers must not delete it.
TFormMessaggio* FinestraAttesa() { return qoMessagg::g_finestra.get(); }
bool FinestraAttesaMostrata() { return qoMessagg::g_mostrata; }
