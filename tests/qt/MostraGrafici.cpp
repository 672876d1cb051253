// Shows the eight chart windows on a real display, each first as it opens (3D, value labels) and
// then flat with its legend, closed by a timer, so that QOR_SCREENSHOT_DIR keeps two pictures a
// window (TFormGbar-3d.png, TFormGbar-2d.png, ...); then the cash-journal analysis after an
// analysis of two years of cards, one picture a page (TFormpStat-0.png ... TFormpStat-2.png).
//   qorvane_mostra_grafici --program-dir PROGRAMMA
#include <string>
#include <type_traits>
#include <vector>

#include "archive/qoParUltContab.h"
#include "archive/qoglPnot.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "guarda/Guarda.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "statistics/qoGrafici.h"
#include "statistics/qoGraficiForm.h"
#include "statistics/qopStat.h"
#include "statistics/qopStatForm.h"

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

  // Two years of a cash account's cards.
  Cartelle.CartellaPrimaNota = Cartelle.CartellaDocumenti = avvio.Cartella() + "PN/";
  ForceDirectories(Cartelle.CartellaPrimaNota);
  WriteWholeFile(Cartelle.CartellaPrimaNota + "Conti.Dat", "C0001\r\nCassa\r\nB0002\r\nBanca\r\n");
  UltPnot.PnotNumeroConto = "01";
  UltPnot.PnotDescrConto = "Cassa";
  ImpostaTipoContoAttivo('C');
  for (int a = 2023; a <= 2024; ++a)
    for (int m = 1; m <= 12; ++m) {
      PrimaNota.ListaMovPnota.clear();
      for (int g = 1; g <= 3; ++g)
        PrimaNota.ListaMovPnota.push_back({CompattaData(g * 7, m, a), g * 7, m, a, g == 3 ? "U0001" : "E000" + std::to_string(g),
                                           "x", 300.0 + 90 * ((m * 5 + g + a) % 7), 1});
      SalvaScheda(PercorsoScheda(m, a));
    }
  LiberaScheda();
  int pagina = -1;
  t.OnTimer = [&](TObject*) {
    auto* f = guarda::Trova<TFormpStat>();
    if (!f) return;
    if (pagina < 0) {
      f->DateTimePicker1.Date = CodificaData(1, 1, 2023);
      f->DateTimePicker2.Date = CodificaData(31, 12, 2024);
      f->CheckBox9.Checked = true;
      f->BitBtn3.Click();
    } else {
      guarda::SalvaImmagine(*f, "TFormpStat-" + std::to_string(pagina) + ".png");
    }
    if (++pagina > 2) {
      f->ModalResult = mrCancel;
      return;
    }
    f->PageControl1.ActivePageIndex = pagina;
  };
  ApriAnalisiPrimaNota();
  t.Enabled = false;
  return 0;
}
