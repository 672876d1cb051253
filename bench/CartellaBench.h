#pragma once
// The scratch folder of a benchmark run: "/tmp/bench-<nome>-<pid>/", made on the first call and
// removed with everything in it when the program ends, so repeated runs leave nothing in /tmp.
#include <fcntl.h>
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

// A raw yardstick's forced writes of folder d (ending with "/"), as many as a posting makes: each
// after a name in it changed (a scratch file made, then removed), as a posting's folder forces are.
inline void ForzaCartellaVolte(const std::string& d, int volte) {
  const int cartella = open(d.c_str(), O_RDONLY | O_DIRECTORY);
  for (int i = 0; i < volte; ++i) {
    const std::string nome = d + "metro" + std::to_string(i / 2);
    if (i % 2 == 0)
      close(open(nome.c_str(), O_WRONLY | O_CREAT, 0644));
    else
      unlink(nome.c_str());
    fsync(cartella);
  }
  close(cartella);
}
