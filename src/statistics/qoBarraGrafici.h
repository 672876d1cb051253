#pragma once
// The tool bar every analysis window opens with: the eight chart kinds, "Stampa" and "Ordina". A
// window declares it with QO_BARRA_GRAFICI in its public part (its own last buttons follow on the
// same bar), has Grafico(int kind), and puts RigheBarraGrafici at the head of its layout table.
#include <array>

#include "platform/ui/ComCtrls.h"
#include "platform/ui/Layout.h"

#define QO_BARRA_GRAFICI                                                                                     \
  TToolBar ToolBar1{this};                                                                                   \
  TToolButton ToolButton_Barre{&ToolBar1}, ToolButton_Circolare{&ToolBar1}, ToolButton_Lineare{&ToolBar1}, \
      ToolButton_Orizzontale{&ToolBar1}, ToolButton_Volumetrico{&ToolBar1}, ToolButton_Punti{&ToolBar1},   \
      ToolButton_MultiBarre{&ToolBar1}, ToolButton_MultiLinee{&ToolBar1}, ToolButton_Stampa{&ToolBar1},    \
      ToolButton_Ordina{&ToolBar1};                                                                          \
  template <int Tipo>                                                                                        \
  void GraficoClick(TObject*) {                                                                              \
    Grafico(Tipo);                                                                                           \
  }

// The bar's rows, with the window's own handlers of "Stampa" and "Ordina".
template <class F, auto Stampa, auto Ordina>
constexpr std::array<RigaFinestra<F>, 11> RigheBarraGrafici() {
  return std::to_array<RigaFinestra<F>>({
      Ctrl<&F::ToolBar1>().Allinea(alTop, 40).Con([](TToolBar& t) {
        t.ShowCaptions = true;
        t.ButtonWidth = 56;
        t.ButtonHeight = 36;
      }),
      Ctrl<&F::ToolButton_Barre>("Barre").Suggerisce("Grafico a barre").template Clic<&F::template GraficoClick<0>>(),
      Ctrl<&F::ToolButton_Circolare>("Torta")
          .Suggerisce("Grafico circolare")
          .template Clic<&F::template GraficoClick<1>>(),
      Ctrl<&F::ToolButton_Lineare>("Linee").Suggerisce("Grafico lineare").template Clic<&F::template GraficoClick<2>>(),
      Ctrl<&F::ToolButton_Orizzontale>("Orizz.")
          .Suggerisce("Grafico Orizzontale")
          .template Clic<&F::template GraficoClick<3>>(),
      Ctrl<&F::ToolButton_Volumetrico>("Volume")
          .Suggerisce("Grafico volumetrico")
          .template Clic<&F::template GraficoClick<4>>(),
      Ctrl<&F::ToolButton_Punti>("Punti").Suggerisce("Grafico a punti").template Clic<&F::template GraficoClick<5>>(),
      Ctrl<&F::ToolButton_MultiBarre>("Multi B.")
          .Suggerisce("Grafico multiplo a barre")
          .template Clic<&F::template GraficoClick<6>>(),
      Ctrl<&F::ToolButton_MultiLinee>("Multi L.")
          .Suggerisce("Grafico multiplo lineare")
          .template Clic<&F::template GraficoClick<7>>(),
      Ctrl<&F::ToolButton_Stampa>("Stampa").Suggerisce("Stampa dati analisi").template Clic<Stampa>(),
      Ctrl<&F::ToolButton_Ordina>("Ordina").Suggerisce("Ordina dati").template Clic<Ordina>(),
  });
}
