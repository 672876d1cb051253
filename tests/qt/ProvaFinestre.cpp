// A check of the real windows on a real display, run by the smoke test: the program's start-up with
// a main window, then, once that is painted, a question box and the progress window (driven by a
// long loop that never returns to the event loop). What the screen shows of each is saved in
// CARTELLA next to the windows' own rendering ("schermo-<Classe>.png", "immagine-<Classe>.png");
// the box is answered "Si", the answer printed, and the main window closed by its close box.
//   qorvane_prova_finestre --program-dir PROGRAMMA CARTELLA
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "common/qoDomand.h"
#include "common/qoDomandForm.h"
#include "common/qoMessagg.h"
#include "common/qoMessaggForm.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/Clock.h"
#include "platform/os/Encoding.h"
#include "platform/os/QorFile.h"
#include "platform/qt/QtBackend.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "shell/qoinizia.h"

namespace {

class TForm1 : public TForm {
 public:
  TForm1() : TForm("TForm1") {
    Caption = "Qorvane";
    Position = poScreenCenter;
    SetClientSize(800, 560);
  }
};

class TProvaFinestre {
 public:
  explicit TProvaFinestre(const std::string& cartella) : cartella_(IncludeTrailingPathDelimiter(cartella)) {
    ForceDirectories(cartella_);
    avvio_.Interval = 300;
    avvio_.OnTimer = [this](TObject*) { Esegui(); };
    risposta_.Enabled = false;
    risposta_.Interval = 100;
    risposta_.OnTimer = [this](TObject*) { Rispondi(); };
  }
  bool Riuscita() const { return errori_ == 0; }

 private:
  void Salva(const TForm& f, const std::string& classe) {
    if (!SalvaSchermoFinestra(f, cartella_ + "schermo-" + classe + ".png") ||
        !SalvaImmagineFinestra(f, cartella_ + "immagine-" + classe + ".png")) {
      std::fprintf(stderr, "prova: finestra %s non salvata\n", classe.c_str());
      ++errori_;
    }
  }

  // The automatic screenshot of a form shows that it has been painted.
  bool Dipinta(const std::string& classe) const {
    const char* d = std::getenv("QOR_SCREENSHOT_DIR");
    return !d || !*d || FileExists(IncludeTrailingPathDelimiter(Utf8ToCp1252(d)) + classe + ".png");
  }

  void Esegui() {
    avvio_.Enabled = false;
    if (!Application->MainForm || !Dipinta("TForm1")) {
      avvio_.Enabled = true;  // again at the next tick
      return;
    }
    Salva(*Application->MainForm, "TForm1");

    inizioAttesa_ = TickCount();
    risposta_.Enabled = true;
    int r = ChiediDomanda("Prova", "Questa è una prova delle finestre: la domanda si vede?", false, true);
    std::printf("Risposta: %d\n", r);
    if (r != 1) ++errori_;

    ApriFinestraAttesa("Prova della finestra di attesa", true);
    const int passi = 40;
    for (int i = 0; i <= passi; ++i) {
      AggiornaAttesa("Passo " + std::to_string(i) + " di " + std::to_string(passi), i, passi);
      SleepMs(15);
      if (i == passi / 2) Salva(*FinestraAttesa(), "TFormMessaggio");
    }
    ChiudiAttesa();
    std::fflush(stdout);
    // As the user does: the close box of the main window ends the program.
    ChiudiFinestraDalSistema(*Application->MainForm);
  }

  void Rispondi() {
    TFormDomand* f = nullptr;
    for (TForm* s : Application->ShownForms())
      if (auto* d = dynamic_cast<TFormDomand*>(s)) f = d;
    if (!f) return;
    if (!Dipinta("TFormDomand") && TickCount() - inizioAttesa_ < 5000) return;
    risposta_.Enabled = false;
    Salva(*f, "TFormDomand");
    f->Button1_si.Click();
  }

  std::string cartella_;
  TTimer avvio_;
  TTimer risposta_;
  int64_t inizioAttesa_ = 0;
  int errori_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || std::strcmp(argv[1], "--program-dir") != 0) {
    std::fprintf(stderr, "Uso: qorvane_prova_finestre --program-dir PROGRAMMA CARTELLA\n");
    return 2;
  }
  const std::string programma = Utf8ToCp1252(argv[2]), cartella = Utf8ToCp1252(argv[3]);
  auto backend = CreaBackendQt(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  SetUiBackend(backend.get());
  InstallaGestoreEccezioni();
  Application->Title = "Qorvane";
  std::string errore;
  if (!PreparaCartellaProgramma(programma, Utf8ToCp1252(QOR_RESOURCES_DIR), errore)) {
    std::fprintf(stderr, "prova: %s\n", errore.c_str());
    SetUiBackend(nullptr);
    return 1;
  }
  ImpostaCartellaProgramma(programma);

  auto prova = std::make_unique<TProvaFinestre>(cartella);
  auto principale = std::make_unique<TForm1>();
  Application->MainForm = principale.get();
  Application->Run();

  bool riuscita = prova->Riuscita();
  prova.reset();
  LiberaFinestraAttesa();
  principale.reset();
  SetUiBackend(nullptr);
  return riuscita ? 0 : 3;
}
