// What every look program (qorvane_mostra_*) does around the windows it shows: reads
// "--program-dir PROGRAMMA" and its own words, starts the Qt backend, sets the program folder,
// closes the windows by a timer and takes the backend down at the end.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"

class TButton;
class TUiBackend;

namespace guarda {

class Avvio {
 public:
  // `nome` and `argomenti` make the usage line ("Uso: nome --program-dir PROGRAMMA argomenti"),
  // and `argomenti` says what may follow the folder: nothing (""), one word out of "a|b|c", or
  // an optional group "[--opzione VALORE]" (absent, or all its words with the first as written).
  // When the command line does not fit, Valido() is false and the usage line has been printed:
  // the program returns 2, before any window exists.
  Avvio(int argc, char** argv, const char* nome, const char* argomenti = "");
  ~Avvio();
  Avvio(const Avvio&) = delete;
  Avvio& operator=(const Avvio&) = delete;

  bool Valido() const { return backend_ != nullptr; }
  // The program folder (Cp1252, with its final separator).
  const std::string& Cartella() const { return cartella_; }
  // The i-th word after the folder (from 0); empty when absent.
  std::string Argomento(size_t i) const { return i < argomenti_.size() ? argomenti_[i] : std::string(); }
  size_t NumeroArgomenti() const { return argomenti_.size(); }

 private:
  int argc_ = 0;
  std::unique_ptr<TUiBackend> backend_;
  std::string cartella_;
  std::vector<std::string> argomenti_;
};

// The shown form of class F (the active one first), or nullptr.
template <typename F>
F* Trova() {
  if (auto* f = dynamic_cast<F*>(Screen->ActiveForm())) return f;
  for (TForm* s : Application->ShownForms())
    if (auto* f = dynamic_cast<F*>(s)) return f;
  return nullptr;
}

// A timer that, every `intervallo` ms, closes the last window shown (ModalResult = mrCancel).
void ChiudiUltimaFinestra(TTimer& timer, int intervallo = 1500);

// QOR_SCREENSHOT_DIR, or nullptr when pictures are not kept.
const char* CartellaImmagini();
// Saves the form's picture as DIR/file when pictures are kept.
void SalvaImmagine(const TForm& f, const std::string& file);

// A timer that, `intervallo` ms after the form is shown, saves its picture as `file` (when
// pictures are kept) and clicks `bottone`, once. Keep it alive until the form is closed.
std::unique_ptr<TTimer> FotografaEChiudi(TForm& f, const std::string& file, TButton& bottone, int intervallo = 700);

}  // namespace guarda
