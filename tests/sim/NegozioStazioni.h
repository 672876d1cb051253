#pragma once
// What the roads of the second station and of the archives' structure keep in the plain model
// (sim/NegozioStazioni.cpp, sim/NegozioStruttura.cpp).
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Simulatore_test {

// An element whose typed values are followed by the name of their field, whatever its number is now.
struct ElementoDigitato {
  char archivio = 'C';  // 'A' items, 'C' clients
  int32_t codice = 0;   // its internal code: its identity
  std::map<std::string, std::string> campi;  // field name -> the value typed last
};

struct ModelloStazioni {
  // By the simulator's name ("S1" an item, "T2" a client these roads made; "AG1" an agent).
  std::map<std::string, ElementoDigitato> digitati;
  int nuovi = 0;     // elements these roads made (each name's number)
  int aggiunti = 0;  // fields the structure steps added (each name's number)
  // The fields the structure steps added and that are still there, by archive.
  std::map<char, std::vector<std::string>> campiPropri;
  // What each archive's options name, by the field's name ("codice automatico" -> "Codice"):
  // a step renumbers the fields, never what the options mean.
  std::map<char, std::map<std::string, std::string>> opzioni;
  // The window held open at the second station: its kind ("elemento", "conti") and its step's
  // arguments; empty: none.
  std::string aperta;
  std::vector<std::string> apertaArg;
  int contiDati = 0;    // names drawn for the accounts typed at the second station
  int codiciDati = 0;   // movement codes drawn at either station
  // Not the model: the archives' files (names, sizes, times) the last check that agreed read.
  std::string impronta;
};

// The second station: a child process forked at the run's start with the program's state as it
// was then, its own program folder, in network use on the same data folder; driven one command
// at a time over two pipes, so that what it does and when comes from the steps, never from timing.
namespace NegozioStazioni {
struct Figlio;  // the child's side (sim/NegozioStazioni.cpp)
}
struct Postazione2 {
  pid_t pid = -1;
  int verso = -1, da = -1;  // the pipes: commands to it, answers from it
};

}  // namespace Simulatore_test
