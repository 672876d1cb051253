// The program's start on the Qt backend, from a prepared program folder to the main window created,
// shown and painted once, against an empty QMainWindow shown and painted. The folders hold the
// shipped archives with the clients archive grown to 10,000 or 100,000 clients, or the shipped one
// (empty). Run under QT_QPA_PLATFORM=offscreen.
// BM_Processo*: what the user waits for, a new process per round (this program started again with
// --figlio-avvio or --figlio-vuota), timed from its start to the moment it says through a pipe that
// its window has been painted. BM_Avvio*/BM_FinestraVuota: the same in this process, the toolkit
// already up, where a profile sees the start's own work.
// Bounds: the start with 100,000 clients within 3x the empty window's process; 10x the clients
// (10,000 to 100,000) within 3x the time.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "Limiti.h"
#include "archive/qoArcRec.h"
#include "archive/qoParUlt.h"
#include "archive/qoglArch.h"
#include "common/HelpHtml.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qolibPath.h"
#include "exchange/qoEditor.h"
#include "platform/os/Encoding.h"
#include "platform/os/QorFile.h"
#include "platform/os/SingleInstance.h"
#include "platform/qt/QtBackend.h"
#include "platform/ui/Forms.h"
#include "shell/Qor_Pgm.h"
#include "shell/Qor_PgmForm.h"
#include "shell/qoPgmServizi.h"
#include "shell/qoResidenti.h"
#include "shell/qoinizia.h"

namespace {

constexpr int kClienti = 100000;

// The top-level windows that have had a paint event since the last Azzera.
class Vernici : public QObject {
 public:
  std::set<QWidget*> dipinte;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint && o->isWidgetType()) dipinte.insert(static_cast<QWidget*>(o)->window());
    return false;
  }
};
Vernici* g_vernici = nullptr;

// Modal windows closed by the timer: the preparing start answers the first start's company data
// window so; a measured start that opens one is no start the user just waits through.
int g_modaliChiuse = 0;

// Events processed until a visible top-level window titled so (or the given one) has been painted.
void AttendiPittura(QWidget* finestra, const QString& titolo) {
  for (int giri = 0; giri < 100000; ++giri) {
    QApplication::processEvents(QEventLoop::AllEvents);
    for (QWidget* w : g_vernici->dipinte)
      if (w->isVisible() && (w == finestra || (!finestra && w->windowTitle() == titolo))) return;
  }
  std::fprintf(stderr, "finestra mai dipinta\n");
  std::abort();
}

// What the program's main block sets up before its main window: the Qt backend, the numbers'
// locale, the exceptions' handler, the title; and the watch on paints.
struct Ambiente {
  std::unique_ptr<TUiBackend> backend;
  Vernici vernici;
  Ambiente(int& argc, char** argv) : backend(CreaBackendQt(argc, argv)) {
    std::setlocale(LC_NUMERIC, "C");
    SetUiBackend(backend.get());
    InstallaGestoreEccezioni();
    Application->Title = "Qorvane";
    g_vernici = &vernici;
    qApp->installEventFilter(&vernici);
  }
  ~Ambiente() {
    qApp->removeEventFilter(&vernici);
    g_vernici = nullptr;
    SetUiBackend(nullptr);
  }
};

// A start of the program as its main block runs it: the services, the main window's creation
// (which runs the start-up), the resident windows and the letters editor, the window shown and
// painted.
struct Avviato {
  std::unique_ptr<TForm1> principale;
};

void Avvia(const std::string& cartella, Avviato& a) {
  AzzeraStatoProgramma();
  ImpostaCartellaProgramma(cartella);
  Avvio.CartellaRisorse = Utf8ToCp1252(QOR_RESOURCES_DIR "/");
  InstallaPosizioniFinestre();
  g_vernici->dipinte.clear();
  RegistraServiziAvvio();
  a.principale = std::make_unique<TForm1>();
  a.principale->FormCreate(a.principale.get());
  CreaFinestreResidenti();
  CreaEditorLettere();
  Application->MainForm = a.principale.get();
  a.principale->Show();
  AttendiPittura(nullptr, QString::fromUtf8(Cp1252ToUtf8(a.principale->Caption)));
}

// The close as the program does it, and what the start loaded freed.
void Chiudi(Avviato& a) {
  if (a.principale && !a.principale->ChiusuraFatta && !Rete.UscitaRete) {
    TCloseAction azione = caHide;
    a.principale->FormClose(a.principale.get(), azione);
  }
  LiberaEditorLettere();
  LiberaFinestreResidenti();
  LiberaDescrittoriArchivi();
  LiberaFinestraAttesa();
  Application->MainForm = nullptr;
  a.principale.reset();
  RilasciaCopiaUnica();
  QApplication::processEvents();
}

// A program folder whose clients archive holds `clienti` clients (0: the shipped archive),
// prepared by a first start (which writes the installation's files) and its close.
std::string Cartella(int clienti, std::string c = {}) {
  static std::map<int, std::string> cartelle;
  auto it = cartelle.find(clienti);
  if (it != cartelle.end()) return it->second;
  if (c.empty()) c = "/tmp/bench-avvio-" + std::to_string(getpid()) + "/" + std::to_string(clienti) + "/";
  std::filesystem::create_directories(c);
  QTimer chiudi;
  QObject::connect(&chiudi, &QTimer::timeout, [] {
    if (QWidget* m = QApplication::activeModalWidget()) m->close();
  });
  chiudi.start(100);
  Avviato a;
  Avvia(c, a);
  if (clienti > 0) {
    RecArchivio* arc = ArchClienti;
    ApriArchivio(arc, true, false);
    // The shipped structure: field 1 the company name, 4 the city, 10 the VAT number.
    std::string vuoto;
    CreaRigaVuota(vuoto, true);
    for (int32_t i = 1; i <= clienti; ++i) {
      std::string t = vuoto;
      ScriviCampo(arc, t, "Cliente numero " + std::to_string(i), 1);
      ScriviCampo(arc, t, i % 2 ? "Roma" : "Milano", 4);
      ScriviCampo(arc, t, std::to_string(10000000000LL + i), 10);
      int32_t codice = 0;
      AccodaAnagrafica(arc, t, codice, true);
    }
    CHIUDI_ARC_REC(arc);
  }
  // The user's choice that the About window not open at every start (it waits for a click).
  UltPgm.MostraVersioneAvvio = false;
  Chiudi(a);
  // The second start is what every later one is (the first of an installation skips checks).
  Avvia(c, a);
  Chiudi(a);
  return cartelle[clienti] = c;
}

void BM_AvvioProgramma(benchmark::State& state) {
  const std::string c = Cartella(static_cast<int>(state.range(0)));
  QTimer chiudi;
  QObject::connect(&chiudi, &QTimer::timeout, [] {
    if (QWidget* m = QApplication::activeModalWidget()) m->close(), ++g_modaliChiuse;
  });
  chiudi.start(1000);
  for (auto _ : state) {
    Avviato a;
    Avvia(c, a);
    state.PauseTiming();
    Chiudi(a);
    state.ResumeTiming();
  }
  if (g_modaliChiuse) state.SkipWithError("l'avvio ha aperto una finestra modale");
}
BENCHMARK(BM_AvvioProgramma)->Arg(0)->Arg(kClienti / 10)->Arg(kClienti)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FinestraVuota(benchmark::State& state) {
  for (auto _ : state) {
    g_vernici->dipinte.clear();
    auto w = std::make_unique<QMainWindow>();
    w->setWindowTitle(QStringLiteral("Vuota"));
    w->resize(800, 600);
    w->show();
    AttendiPittura(w.get(), {});
    state.PauseTiming();
    w.reset();
    QApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FinestraVuota)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---------------------------------------------------------------------------------------------
// A process per round

// Runs this program with the option and the folder, the pipe's write end as its descriptor 3;
// back when it has written its byte (the window painted). The child's end is waited for untimed.
void Figlio(benchmark::State& state, const char* opzione, const std::string& cartella) {
  for (auto _ : state) {
    int tubo[2];
    if (pipe(tubo) != 0) std::abort();
    const pid_t pid = fork();
    if (pid == 0) {
      dup2(tubo[1], 3);
      execl("/proc/self/exe", "bench_shell_startup", opzione, cartella.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(tubo[1]);
    char c = 0;
    const ssize_t n = read(tubo[0], &c, 1);
    state.PauseTiming();
    close(tubo[0]);
    int esito = 0;
    waitpid(pid, &esito, 0);
    if (n != 1 || !WIFEXITED(esito) || WEXITSTATUS(esito) != 0)
      state.SkipWithError("il processo non ha dipinto la finestra");
    state.ResumeTiming();
  }
}

void BM_ProcessoAvvio(benchmark::State& state) {
  const std::string c = Cartella(static_cast<int>(state.range(0)));
  Figlio(state, "--figlio-avvio", c);
}
BENCHMARK(BM_ProcessoAvvio)->Arg(0)->Arg(kClienti / 10)->Arg(kClienti)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProcessoFinestraVuota(benchmark::State& state) { Figlio(state, "--figlio-vuota", ""); }
BENCHMARK(BM_ProcessoFinestraVuota)->Unit(benchmark::kMillisecond)->UseRealTime();

// The clients' record file read whole into a fresh buffer by a new process: what the start's
// clients cost at the least, beside what they add to the start.
void BM_ProcessoLetturaGrezza(benchmark::State& state) {
  Figlio(state, "--figlio-lettura", Cartella(static_cast<int>(state.range(0))) + "Archivi/CLIENTI.A1R");
}
BENCHMARK(BM_ProcessoLetturaGrezza)->Arg(kClienti)->Unit(benchmark::kMillisecond)->UseRealTime();

// The child: the program's main block up to the main window painted, an empty QMainWindow, or
// the clients' file read; then a byte on descriptor 3 and out at once, without the close or any
// tear-down (the folder stays as prepared).
[[noreturn]] void Dipinta() {
  const char c = 1;
  _exit(write(3, &c, 1) == 1 ? 0 : 3);
}

int Processo(int argc, char** argv, const char* opzione, const std::string& cartella) {
  if (std::strcmp(opzione, "--figlio-lettura") == 0) {
    const int fd = open(cartella.c_str(), O_RDONLY);
    const size_t dim = fd < 0 ? 0 : static_cast<size_t>(lseek(fd, 0, SEEK_END));
    std::unique_ptr<char[]> buf(new char[dim]);
    size_t letti = 0;
    for (ssize_t n; letti < dim && (n = pread(fd, buf.get() + letti, dim - letti, static_cast<off_t>(letti))) > 0;)
      letti += static_cast<size_t>(n);
    if (fd < 0 || letti != dim) _exit(4);
    Dipinta();
  }
  if (std::strcmp(opzione, "--figlio-vuota") == 0) {
    QApplication app(argc, argv);
    Vernici vernici;
    g_vernici = &vernici;
    app.installEventFilter(&vernici);
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Vuota"));
    w.resize(800, 600);
    w.show();
    AttendiPittura(&w, {});
    Dipinta();
  }
  Ambiente ambiente(argc, argv);
  Avviato a;
  Avvia(cartella, a);
  Dipinta();
}

QOR_LIMITE("avvio con 100.000 clienti, contro una QMainWindow vuota", "BM_ProcessoAvvio/100000",
           "BM_ProcessoFinestraVuota", 3.0);
QOR_LIMITE("avvio con dati vuoti, contro una QMainWindow vuota", "BM_ProcessoAvvio/0", "BM_ProcessoFinestraVuota",
           3.0);
QOR_LIMITE("avvio da 10.000 a 100.000 clienti", "BM_ProcessoAvvio/100000", "BM_ProcessoAvvio/10000", 3.0);
QOR_LIMITE("avvio nello stesso processo con 100.000 clienti, contro dati vuoti", "BM_AvvioProgramma/100000",
           "BM_AvvioProgramma/0", 3.0);

}  // namespace

int main(int argc, char** argv) {
  // --prepara CARTELLA N: only the folder with N clients, kept, to profile a start on it
  // (--figlio-avvio CARTELLA 3>/dev/null).
  const bool prepara = argc == 4 && std::strcmp(argv[1], "--prepara") == 0;
  if (argc == 3 && std::strncmp(argv[1], "--figlio-", 9) == 0) {
    int n = 1;
    return Processo(n, argv, argv[1], argv[2]);
  }
  int esito = 0;
  {
    Ambiente ambiente(argc, argv);
    esito = prepara ? (Cartella(std::atoi(argv[3]), IncludeTrailingPathDelimiter(argv[2])), 0)
                    : limiti::Principale(argc, argv);
  }
  if (!prepara) std::filesystem::remove_all("/tmp/bench-avvio-" + std::to_string(getpid()));
  return esito;
}
