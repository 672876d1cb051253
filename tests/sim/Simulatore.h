#pragma once
// A shop's months drawn from a seed: what the shop does, one user action after the other through
// the windows' own routines, and after every action each figure the program keeps checked three
// ways: against the program's own rebuild of it (run on a copy of the data folder), against a
// plain model kept from what the simulator typed and chose, and against the value an operation
// must carry unchanged (a transfer, a collection).
//
// A run is a list of steps. Each step names the elements it uses by the names the simulator gave
// them ("O3" the third order it typed, "I2" the second item whatever its code is now), so a list of
// steps can be cut down and run again from scratch: a step whose element no longer exists after a
// cut is dropped. A failing run is cut down to a short list that still breaks the same invariant.
#include <cstdint>
#include <string>
#include <vector>

namespace qorsim {

// A deterministic generator (SplitMix64): the same seed draws the same steps on every machine.
class Dado {
 public:
  explicit Dado(uint64_t seme) : stato_(seme) {}
  uint64_t Prossimo();
  int Intero(int da, int a);  // from da to a, both included
  bool Moneta(int percento);  // true percento times in 100
  // An index drawn by the weights (their sum above 0).
  size_t Pesato(const std::vector<int>& pesi);
  // One of the values (not empty), each as likely.
  template <class T>
  const T& Uno(const std::vector<T>& v) {
    return v[static_cast<size_t>(Intero(0, static_cast<int>(v.size()) - 1))];
  }

 private:
  uint64_t stato_;
};

// The settings that change what postings do, drawn per seed among the values the program allows.
struct Impostazioni {
  bool impegnato = true;      // "Gestione quantità impegnata"
  bool sommaSconti = false;   // "Sommare gli sconti testata"
  bool eliminaConsegnati = true;  // "Evasione Parziale": "Elimina" (else "Sottrai") the delivered items
  int registratore = 1;       // the till's "Marca / Modello / Funzionamento", kinds 0 to 3
  int provvigioni = 2;  // "Calcolo provvigioni": 0 none, 1 by item, 2 "% sugli agenti", 3 by client
  int inizio = 0;  // the day of December of the first year the run starts on; 0: 7 January
  int magazzini = 1;    // the items archive's "Numero magazzini": 1 or 2
  int anni = 2;  // the years a run may reach: 3 or 4 make the months go by ("mesi") into more turns
  int postazioni = 1;  // 2: a second station works on the same data folder, both in network use
  std::string Testo() const;
};
Impostazioni ImpostazioniDaSeme(uint64_t seme);

// One user action: its operation and its arguments, as the table of a road test takes them.
struct Passo {
  std::string op;
  std::vector<std::string> arg;
  std::string Testo() const;
};

// The first invariant broken: at which step, which invariant (its name, stable across runs), and
// what it says (the figure, the element and both values).
struct Rottura {
  size_t passo = 0;
  std::string invariante;
  std::string testo;
};

// What one run did.
struct Esito {
  std::vector<Passo> passi;     // the steps made (drawn, or given and not dropped)
  bool rotta = false;
  Rottura rottura;              // the first
  std::vector<Rottura> tutte;   // with continua: the first break of every invariant
};

}  // namespace qorsim
