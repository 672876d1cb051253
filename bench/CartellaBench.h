#pragma once
// The scratch folder of a benchmark run: "/tmp/bench-<nome>-<pid>/", made on the first call and
// removed with everything in it when the program ends, so repeated runs leave nothing in /tmp.
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

namespace cartellabench {

struct Cartelle {
  std::set<std::string> fatte;
  ~Cartelle() {
    std::error_code ec;
    for (const std::string& d : fatte) std::filesystem::remove_all(d, ec);
  }
};

inline Cartelle& Elenco() {
  static Cartelle c;
  return c;
}

}  // namespace cartellabench

// The folder (ending with "/") for nome; the same folder on every call with the same nome.
inline std::string CartellaBench(const std::string& nome) {
  const std::string d = "/tmp/bench-" + nome + "-" + std::to_string(getpid()) + "/";
  if (cartellabench::Elenco().fatte.insert(d).second) std::filesystem::create_directories(d);
  return d;
}
