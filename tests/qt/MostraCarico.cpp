// Shows the goods loading window on a real display, closed by a timer, so that
// QOR_SCREENSHOT_DIR keeps a picture of it with two lines and of its pages: TFormCarPro-<mode>-dati,
// -vari, -totali, -info and -parametri.png.
//   qorvane_mostra_carico --program-dir PROGRAMMA 0|1|2
#include <string>
#include <utility>

#include "archive/qoglArch.h"
#include "cashjournal/qoFrDtPn.h"
#include "common/qoGlobal.h"
#include "countersale/qoCarPro.h"
#include "countersale/qoCarProForm.h"
#include "countersale/qoCarProPrz.h"
#include "documents/qoPrezziRiga.h"
#include "guarda/Guarda.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "support/ArchiviDistribuiti.h"

namespace qoMostraBanco {
// The counter sale's look: an item with every panel field filled.
void ArticoloCompleto(const std::string& codice);
}  // namespace qoMostraBanco

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_carico", "0|1|2");
  if (!avvio.Valido()) return 2;
  const std::string vista = avvio.Argomento(0);
  const std::string dati = avvio.Cartella() + "Archivi/";
  qortest::CopiaArchiviDistribuiti(dati);
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = dati;
  for (auto [p, tipo] : {std::pair{&ArchArticoli, AArticoli78}, {&ArchClienti, AClienti7}, {&ArchFornitori, AFornitori7},
                         {&ArchPersonale, APersonale78}}) {
    *p = new RecArchivio;
    (*p)->TipoArc7 = tipo;
  }
  RegistraServiziFrameDatPnco();
  TTimer chiudi;
  guarda::ChiudiUltimaFinestra(chiudi, 7000);
  TTimer righe;
  int passo = 0;
  righe.Interval = 700;
  righe.OnTimer = [&](TObject*) {
    auto* f = guarda::Trova<TFormCarPro>();
    if (!f) return;
    TStringGrid& g = f->JvSg;
    const std::pair<TTabSheet*, const char*> pagine[] = {{&f->TabSheet_Dati, "dati"},
                                                         {&f->TabSheet_Vari, "vari"},
                                                         {&f->TabSheet_Totali, "totali"},
                                                         {&f->TabSheet_Info, "info"},
                                                         {&f->TabSheet_Parametri, "parametri"}};
    if (passo == 0) {
      // The first line an item of the archive (its panel and categories shown), the second one
      // not there (marked).
      qoMostraBanco::ArticoloCompleto("A001");
      std::string codici[] = {"A001", "B010"};
      std::string descrizioni[] = {"Penne a sfera blu", "Risma carta 80 g"};
      for (int r = 0; r < 2; ++r) {
        g.Cells(ccCodice, r + 1) = codici[r];
        g.Cells(ccDescrizione, r + 1) = descrizioni[r];
        g.Cells(ccQuantita, r + 1) = std::to_string(r + 2);
        g.Cells(ccCosto, r + 1) = "1,50";
        g.Cells(ccIva, r + 1) = "22";
      }
      CalcolaTotaliCarico(*f);
      g.Row = 1;
      AggiornaPannelloCarico(*f);
    } else if (passo >= 1 && passo <= 5) {
      f->PageControl1.ActivePage = pagine[passo - 1].first;
    }
    if (passo >= 2 && passo <= 6)
      guarda::SalvaImmagine(*f, "TFormCarPro-" + vista + "-" + pagine[passo - 2].second + ".png");
    if (passo == 7)
      for (int r = 1; r <= 2; ++r) g.Cells(ccCodice, r) = g.Cells(ccDescrizione, r) = "";
    ++passo;
  };
  ApriCaricoProdotti(vista == "2" ? 2 : vista == "1" ? 1 : 0);
  return 0;
}
