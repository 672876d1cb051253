#pragma once
// Scripts of modal windows by their type, and the question box's answers.
//   qortest::Script<TFormLeggiStr>([](TFormLeggiStr& f) { f.Edit1.Text = "x"; f.BitBtn1.Click(); });
//   qortest::Rispondi(true);            // the next question answered "Si"
//   qortest::Rispondi({true, false});   // the next two
//   qortest::Domande();                 // the texts of the questions and messages shown so far
#include <cxxabi.h>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace qortest {

// The window class name a form registers with: its C++ class name.
template <class F>
std::string NomeClasse() {
  int stato = 0;
  std::unique_ptr<char, void (*)(void*)> nome(abi::__cxa_demangle(typeid(F).name(), nullptr, nullptr, &stato),
                                              std::free);
  return stato == 0 ? std::string(nome.get()) : std::string(typeid(F).name());
}

// The next `volte` modal showings of windows of class F (volte < 0: every one) run fn on the
// window. A window of that name but another type fails the test.
template <class F>
void Script(std::function<void(F&)> fn, int volte = 1) {
  ModalDriver::Script(
      NomeClasse<F>(),
      [fn](TForm& f) {
        auto* w = dynamic_cast<F*>(&f);
        ASSERT_NE(w, nullptr) << "finestra " << f.ClassName() << " di un altro tipo";
        fn(*w);
      },
      volte);
}

// The next `volte` questions answered: 1 Si, 2 No, 3 Tutti, 4 Annulla (the question box's
// buttons); a message box is closed.
void RispondiBottone(int bottone, int volte = 1);
inline void Rispondi(bool si, int volte = 1) { RispondiBottone(si ? 1 : 2, volte); }
inline void Rispondi(std::initializer_list<bool> risposte) {
  for (bool si : risposte) Rispondi(si);
}
// A station waiting for a file another station holds: every "occupato, riprovare" is answered Si
// when riprova, else No, and every other question Si; each answer after a mark written to segnale
// (for the other station to see) and a short wait. fuori stays true only while every busy question
// came with no posting open in this process (none was asked under the posting lock).
void RispondiOccupato(const std::string& segnale, bool riprova, bool& fuori);
// What the question and message boxes showed so far, in order.
std::vector<std::string> Domande();

// The next list of files (the program's own file chooser) picks the file of that name, shown by
// its title, and confirms; titolo (when given) gets the chooser's caption.
void ScegliFileInElenco(const std::string& nomeFile, std::string* titolo = nullptr);

// What a user does to type a value into an edit: its text selected and the characters typed over
// it one by one (the edit's OnChange runs at each, as under a keyboard, even when the value typed
// is the text it showed).
void DigitaTesto(TEdit& e, const std::string& testo);

}  // namespace qortest
