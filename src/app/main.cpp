// The program's main block: program folder, application title, main window, message loop.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "archive/qoDatPwo.h"
#include "common/HelpHtml.h"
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
// Until the main window's own unit comes, the main form is a plain window with the title.
class TForm1 : public TForm {
 public:
  TForm1() : TForm("TForm1") {
    Caption = "Qorvane";
    Position = poScreenCenter;
    SetClientSize(800, 560);
  }
};

// --prova-finestre CARTELLA: a check of the real windows for the tests. Once the main window is
// up, a question box and then the progress window (driven by a long loop that never returns to
// the event loop) are shown; what the screen shows of each is saved in CARTELLA next to the
// windows' own rendering ("schermo-<Classe>.png", "immagine-<Classe>.png"); the box is answered
// "Si", the answer printed, and the main window closed.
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

void Uso() { std::fprintf(stderr, "Uso: qorvane [--program-dir CARTELLA] [--prova-finestre CARTELLA]\n"); }
}  // namespace

int main(int argc, char** argv) {
  std::string cartella, prova;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--program-dir") == 0 && i + 1 < argc) {
      cartella = argv[++i];
    } else if (std::strcmp(argv[i], "--prova-finestre") == 0 && i + 1 < argc) {
      prova = argv[++i];
    } else if (std::strcmp(argv[i], "--help") == 0) {
      Uso();
      return 0;
    }
  }
  // Names from the command line and the environment are UTF-8; in memory they are Windows-1252.
  const std::string cartellaUtf8 = cartella.empty() ? CartellaProgrammaPredefinita() : cartella;
  cartella = Utf8ToCp1252(cartellaUtf8);

  auto backend = CreaBackendQt(argc, argv);
  // Qt takes the user's locale; numbers in files are read and written with "." whatever it is.
  std::setlocale(LC_NUMERIC, "C");
  SetUiBackend(backend.get());
  InstallaGestoreEccezioni();
  Application->Title = "Qorvane";

  std::string errore;
  if (Cp1252ToUtf8(cartella) != cartellaUtf8) {
    errore = "Il nome della cartella del programma \"" + cartella + "\" contiene caratteri non ammessi";
  }
  if (!errore.empty() || !PreparaCartellaProgramma(cartella, Utf8ToCp1252(QOR_RESOURCES_DIR), errore)) {
    // No program folder yet, so no error log: the box only.
    MostraMessaggioOk("Errore", "Errore: " + errore, false);
    SetUiBackend(nullptr);
    return 1;
  }
  ImpostaCartellaProgramma(cartella);
  InstallaPosizioniFinestre();
  if (!CaricaImpostazioniAvvio()) {
    SetUiBackend(nullptr);
    return 0;
  }
  // With access control on, nobody goes further without a valid user and password.
  if (!ChiediAccessoUtente(false)) {
    SetUiBackend(nullptr);
    return 0;
  }

  std::unique_ptr<TProvaFinestre> provaFinestre;
  if (!prova.empty()) provaFinestre = std::make_unique<TProvaFinestre>(Utf8ToCp1252(prova));

  auto principale = std::make_unique<TForm1>();
  Application->MainForm = principale.get();
  Application->Run();

  SalvaImpostazioniChiusura();
  bool provaRiuscita = !provaFinestre || provaFinestre->Riuscita();
  provaFinestre.reset();
  LiberaFinestraAttesa();
  principale.reset();
  SetUiBackend(nullptr);
  return provaRiuscita ? 0 : 3;
}
