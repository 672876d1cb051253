/*
 * Runs the start and end of a program that shows windows, and drives those windows by timers.
 * Avvio checks the command line first, and only when it fits creates the backend, installs it
 * globally and sets the program folder; its destructor uninstalls it. The timer helpers then close
 * forms or click a button in them, saving pictures when the environment names a directory.
 */
#include "Guarda.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/qoCartProg.h"
#include "platform/os/Encoding.h"
#include "platform/os/QorFile.h"
#include "platform/qt/QtBackend.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace guarda {

namespace Guarda {

// Never returns an empty list: "a||b" gives "a", "", "b", and an empty string gives one empty
// part, so callers may read element 0.
std::vector<std::string> Dividi(const std::string& s, char separatore) {
  std::vector<std::string> parti;
  size_t inizio = 0;
  while (true) {
    const size_t fine = s.find(separatore, inizio);
    parti.push_back(s.substr(inizio, fine == std::string::npos ? std::string::npos : fine - inizio));
    if (fine == std::string::npos) return parti;
    inizio = fine + 1;
  }
}

// Whether the words after the folder fit the usage's `argomenti` (see Avvio).
bool ArgomentiValidi(const std::vector<std::string>& parole, const std::string& argomenti) {
  if (argomenti.empty()) return parole.empty();
  if (argomenti.front() == '[') {
    // "[--opzione VALORE]" becomes two words: "--opzione 5" fits, "--opzione" alone does not,
    // since the count must match.
    const auto gruppo = Dividi(argomenti.substr(1, argomenti.size() - 2), ' ');
    return parole.empty() || (parole.size() == gruppo.size() && parole[0] == gruppo[0]);
  }
  const auto scelte = Dividi(argomenti, '|');
  return parole.size() == 1 && std::find(scelte.begin(), scelte.end(), parole[0]) != scelte.end();
}

}  // namespace Guarda

Avvio::Avvio(int argc, char** argv, const char* nome, const char* argomenti) {
  for (int i = 3; i < argc; ++i) argomenti_.push_back(argv[i]);
  if (argc < 3 || std::strcmp(argv[1], "--program-dir") != 0 || !Guarda::ArgomentiValidi(argomenti_, argomenti)) {
    std::fprintf(stderr, "Uso: %s --program-dir PROGRAMMA%s%s\n", nome, *argomenti ? " " : "", argomenti);
    return;
  }
  // Qt keeps a reference to the count for as long as the application lives.
  argc_ = argc;
  backend_ = CreaBackendQt(argc_, argv);
  // Amounts are written and read with the program's own separators, never the C library's.
  std::setlocale(LC_NUMERIC, "C");
  SetUiBackend(backend_.get());
  cartella_ = IncludeTrailingPathDelimiter(Utf8ToCp1252(argv[2]));
  ImpostaCartellaProgramma(cartella_);
}

Avvio::~Avvio() {
  // Runs before the members are destroyed, so the global pointer is cleared while the backend
  // still exists.
  if (backend_) SetUiBackend(nullptr);
}

void ChiudiUltimaFinestra(TTimer& timer, int intervallo) {
  timer.Interval = intervallo;
  timer.OnTimer = [](TObject*) {
    const auto& f = Application->ShownForms();
    // With no form shown the tick does nothing and the next one tries again.
    if (!f.empty()) f.back()->ModalResult = mrCancel;
  };
}

const char* CartellaImmagini() { return std::getenv("QOR_SCREENSHOT_DIR"); }

void SalvaImmagine(const TForm& f, const std::string& file) {
  if (const char* d = CartellaImmagini()) SalvaImmagineFinestra(f, std::string(d) + "/" + file);
}

std::unique_ptr<TTimer> FotografaEChiudi(TForm& f, const std::string& file, TButton& bottone, int intervallo) {
  auto t = std::make_unique<TTimer>();
  t->Interval = intervallo;
  TTimer* timer = t.get();
  t->OnTimer = [&f, file, &bottone, timer](TObject*) {
    SalvaImmagine(f, file);
    // Stopped before the click, so a click that runs its own event loop cannot fire this again.
    timer->Enabled = false;
    bottone.Click();
  };
  return t;
}

}  // namespace guarda
