// Shows the eight chart windows on a real display, each first as it opens (3D, value labels) and
// then flat with its legend, closed by a timer, so that QOR_SCREENSHOT_DIR keeps two pictures a
// window (TFormGbar-3d.png, TFormGbar-2d.png, ...).
//   qorvane_mostra_grafici --program-dir PROGRAMMA
#include <string>
#include <type_traits>
#include <vector>

#include "guarda/Guarda.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "statistics/qoGrafici.h"
#include "statistics/qoGraficiForm.h"

namespace {

const char* const kMesi[] = {"Gen", "Feb", "Mar", "Apr", "Mag", "Giu", "Lug", "Ago", "Set", "Ott", "Nov", "Dic"};

void ScriviDati(bool treAnni) {
  std::string t = treAnni ? "Vendite per mese\r\n" : "Vendite 2024 per mese\r\n";
  for (int a = 0; a < (treAnni ? 3 : 1); ++a)
    for (int m = 0; m < 12; ++m) {
      const int valore = 1200 + 350 * ((m * 7 + a * 3) % 9) + 400 * a;
      t += std::string(kMesi[m]) + (treAnni ? "." + std::to_string(2022 + a) : "") + "\r\n" +
           std::to_string(valore) + "\r\n";
    }
  WriteWholeFile(PercorsoDatiGrafico(), t);
}

// Two pictures of the window of class F, then closed.
template <class F>
void Guarda(TTimer& t, const char* nome) {
  int passo = 0;
  t.OnTimer = [&t, nome, passo](TObject*) mutable {
    F* f = guarda::Trova<F>();
    if (!f) return;
    if (passo == 0) {
      guarda::SalvaImmagine(*f, std::string(nome) + "-3d.png");
      f->CheckBox2.Checked = false;
      if constexpr (std::is_base_of_v<TFormGraficoSerie, F>)
        f->CheckBox4.Checked = true;
      else
        f->CheckBox3.Checked = true;
    } else {
      guarda::SalvaImmagine(*f, std::string(nome) + "-2d.png");
      f->ModalResult = mrCancel;
    }
    ++passo;
  };
  t.Interval = 700;
  t.Enabled = true;
}

}  // namespace

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_grafici");
  if (!avvio.Valido()) return 2;
  TTimer t;
  ScriviDati(false);
  Guarda<TFormGbar>(t, "TFormGbar");
  MostraGraficoBarre();
  Guarda<TFormGcir>(t, "TFormGcir");
  MostraGraficoCircolare();
  Guarda<TFormGlin>(t, "TFormGlin");
  MostraGraficoLineare();
  Guarda<TFormGorz>(t, "TFormGorz");
  MostraGraficoOrizzontale();
  Guarda<TFormGvol>(t, "TFormGvol");
  MostraGraficoVolumetrico();
  Guarda<TFormGpun>(t, "TFormGpun");
  MostraGraficoPunti();
  ScriviDati(true);
  Guarda<TFormGtot>(t, "TFormGtot");
  MostraGraficoMultiBarre(12);
  Guarda<TFormGtli>(t, "TFormGtli");
  MostraGraficoMultiLinee(12);
  t.Enabled = false;
  return 0;
}
