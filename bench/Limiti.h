#pragma once
// The bounds of a benchmark program: the work and its yardstick are measured in the same run, and
// after the table one line per bound gives both figures, their ratio and "met" or "not met". A
// bound on growth compares the work at two sizes the same way. With --benchmark_repetitions the
// median of the repetitions is used; the repetitions of all the benchmarks run interleaved.
//
//   QOR_LIMITE("analisi su 100.000 fatture", "Analisi/100000", "SQLite/100000", 3.0);
//   QOR_BENCH_MAIN();
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace limiti {

struct Limite {
  std::string testo, lavoro, metro;
  double massimo;
};

inline std::vector<Limite>& Elenco() {
  static std::vector<Limite> v;
  return v;
}

// Figures a benchmark times by itself (part of its work, e.g. the last thousand of ten thousand
// files), by name, in seconds, one per repetition; a bound may name them as it names benchmarks,
// and takes their median.
inline std::map<std::string, std::vector<double>>& Figure() {
  static std::map<std::string, std::vector<double>> f;
  return f;
}
inline void Annota(const std::string& nome, double secondi) { Figure()[nome].push_back(secondi); }

inline bool Registra(const char* testo, const char* lavoro, const char* metro, double massimo) {
  Elenco().push_back({testo, lavoro, metro, massimo});
  return true;
}

// The console table as usual, and each run's seconds per iteration kept by name.
class Registro : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> secondi;
  std::map<std::string, bool> mediana;

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.error_occurred || r.iterations <= 0) continue;
      // By function and arguments: "Analisi/100000", whatever the iterations or repetitions.
      const std::string nome = r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args);
      const double s = r.real_accumulated_time / static_cast<double>(r.iterations);
      if (r.run_type == Run::RT_Aggregate) {
        if (r.aggregate_name == "median") secondi[nome] = s, mediana[nome] = true;
      } else if (!mediana[nome]) {
        secondi[nome] = s;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

inline int Principale(int argc, char** argv) {
  // The repetitions of the work, of its yardstick and of its other sizes run in random interleaved
  // order unless told otherwise: a machine that drifts between a fast and a slow state then weighs
  // on both sides of a ratio alike, not on whichever ran in its slow minutes.
  std::vector<char*> argomenti(argv, argv + argc);
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  bool detto = false;
  for (int i = 1; i < argc; ++i)
    detto = detto || std::string(argv[i]).rfind("--benchmark_enable_random_interleaving", 0) == 0;
  if (!detto) argomenti.insert(argomenti.begin() + 1, interleave);
  argc = static_cast<int>(argomenti.size());
  argomenti.push_back(nullptr);
  argv = argomenti.data();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Registro r;
  benchmark::RunSpecifiedBenchmarks(&r);
  for (auto& [nome, secondi] : Figure()) {
    std::sort(secondi.begin(), secondi.end());
    const size_t n = secondi.size();
    r.secondi[nome] = n % 2 ? secondi[n / 2] : (secondi[n / 2 - 1] + secondi[n / 2]) / 2;
  }
  std::printf("\n");
  for (const Limite& l : Elenco()) {
    const auto a = r.secondi.find(l.lavoro), b = r.secondi.find(l.metro);
    if (a == r.secondi.end() || b == r.secondi.end()) continue;  // filtered out of this run
    const double rapporto = a->second / b->second;
    std::printf("LIMITE %s: %.1f ms / %.1f ms = %.2fx (entro %.1fx): %s\n", l.testo.c_str(), a->second * 1e3,
                b->second * 1e3, rapporto, l.massimo, rapporto <= l.massimo ? "met" : "not met");
  }
  benchmark::Shutdown();
  return 0;
}

}  // namespace limiti

#define QOR_LIMITE_CAT2(a, b) a##b
#define QOR_LIMITE_CAT(a, b) QOR_LIMITE_CAT2(a, b)
#define QOR_LIMITE(testo, lavoro, metro, massimo) \
  static const bool QOR_LIMITE_CAT(qor_limite_, __LINE__) = limiti::Registra(testo, lavoro, metro, massimo)
#define QOR_BENCH_MAIN() \
  int main(int argc, char** argv) { return limiti::Principale(argc, argv); }
