#pragma once
// Hooks and state resets, each listed where it is declared.
//
// A hook (`Servizio`) is a call from a lower unit to a routine that a higher unit registers at
// start (the warehouse's posting for the documents, the cash journal's windows for the main
// window) or that a test replaces with a fake. It is a std::function with a name: every hook
// enters one list when it is made, so
//   - `AzzeraServizi` empties them all (or puts back the default a hook was declared with), and
//     the test support calls it after every test: a hook set by one test is empty in the next;
//   - `ServiziVuoti` names those still empty, which after the program's registrations are the
//     commands that answer "Funzione non ancora disponibile".
// Declared as a member of a hook struct or as a global:
//   Servizio<void(int tipo)> ApriCategorie{"ApriCategorie"};
//
// A unit whose state the tests must find fresh registers its reset once, beside the state:
//   QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoScadenze);
// `AzzeraStatiRegistrati` runs them by phase (settings before the preferences that read them), in
// name order within a phase, so no reset depends on which units a program links.
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class ServizioBase {
 public:
  const char* Nome() const { return nome_; }
  virtual bool Vuoto() const = 0;
  virtual void Svuota() = 0;

 protected:
  explicit ServizioBase(const char* nome);
  // A copy (a struct of hooks kept aside, a hook wrapped in a std::function) is not listed: only
  // the hooks made with their name are.
  ServizioBase(const ServizioBase& altro) : nome_(altro.nome_) {}
  ServizioBase& operator=(const ServizioBase&) { return *this; }  // the name stays
  virtual ~ServizioBase();

 private:
  const char* nome_;
  bool elencato_ = false;
};

template <typename Firma>
class Servizio : public ServizioBase, public std::function<Firma> {
  using Funzione = std::function<Firma>;

 public:
  explicit Servizio(const char* nome) : ServizioBase(nome) {}
  // A hook with a default of its own: emptied, it gets the default back.
  template <typename F>
  Servizio(const char* nome, F predefinito) : ServizioBase(nome), Funzione(predefinito), predefinito_(predefinito) {}
  Servizio(const Servizio&) = default;
  Servizio& operator=(const Servizio& altro) {
    Funzione::operator=(static_cast<const Funzione&>(altro));
    return *this;
  }
  template <typename F>
    requires(!std::is_base_of_v<ServizioBase, std::remove_cvref_t<F>>)
  Servizio& operator=(F&& f) {
    Funzione::operator=(std::forward<F>(f));
    return *this;
  }
  bool Vuoto() const override { return !static_cast<bool>(static_cast<const Funzione&>(*this)); }
  void Svuota() override { Funzione::operator=(predefinito_); }

 private:
  Funzione predefinito_;
};

// The hook of the same call as a std::function type, for calls that have a type name of their own.
template <typename F>
struct FirmaServizio;
template <typename Firma>
struct FirmaServizio<std::function<Firma>> {
  using Tipo = Firma;
};
template <typename F>
using ServizioDi = Servizio<typename FirmaServizio<F>::Tipo>;

// Empties every hook; hooks declared with a default get it back, and the hook structs whose
// defaults a routine sets (registered in phase kAzzeraServizi) are set again.
void AzzeraServizi();
// The names of the hooks that are empty now, sorted, each once.
std::vector<std::string> ServiziVuoti();

// Phases of the state resets.
enum FaseAzzeramento {
  kAzzeraServizi = 0,         // defaults of hook structs: run by AzzeraServizi after emptying
  kAzzeraBase = 10,           // common routines, windows' positions, messages
  kAzzeraParametriSys = 20,   // the system settings: the defaults below read them
  kAzzeraStato = 30,          // the stores and the units' own state
  kAzzeraParametriUltima = 40,  // the preferences: they also set the active user and the series
  kAzzeraDopoPreferenze = 50,  // what reads the preferences' defaults
};

struct Azzeramento {
  Azzeramento(int fase, const char* nome, void (*azzera)());
};
#define QOR_AZZERAMENTO(fase, funzione) \
  static const Azzeramento qorAzzeramento_##funzione { (fase), #funzione, (funzione) }

// Empties the hooks, then runs every registered reset.
void AzzeraStatiRegistrati();
// The names of the registered resets, in the order they run.
std::vector<std::string> AzzeramentiRegistrati();
