// Makes the town lists that ship in resources/ from the committed text list tools/comuni/comuni.txt
// (NAME;PROVINCE;CADASTRAL CODE;POSTCODE, "#" lines are comments):
//   genera_comuni comuni.txt CARTELLA
// Capcf02.cap: every town and foreign state (province "EE") with its cadastral code;
// Cap2009.cap: the Italian towns with their general postcode. Records of 56 bytes, sorted by the
// 40-character key as the lookup's binary search compares it (ordinal bytes), then by province.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/qolibTxt.h"
#include "masterdata/qoAggCap.h"
#include "platform/os/Encoding.h"
#include "platform/os/QorFile.h"

namespace {

struct Comune {
  std::string Nome, Provincia, Catastale, Cap;
};

std::vector<std::string> Dividi(const std::string& riga) {
  std::vector<std::string> parti;
  size_t da = 0;
  for (;;) {
    const size_t p = riga.find(';', da);
    parti.push_back(riga.substr(da, p == std::string::npos ? std::string::npos : p - da));
    if (p == std::string::npos) break;
    da = p + 1;
  }
  return parti;
}

bool Scrivi(const std::string& percorso, std::vector<std::pair<std::string, std::string>> righe) {
  std::stable_sort(righe.begin(), righe.end());
  std::string dati;
  for (const auto& r : righe) {
    RecComuneCap rec;
    rec.Testo = r.second;
    dati += ScriviRecordComune(rec);
  }
  return WriteWholeFile(percorso, dati);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "uso: genera_comuni comuni.txt CARTELLA\n");
    return 2;
  }
  TQorTextFile f;
  if (!f.OpenRead(argv[1])) {
    std::fprintf(stderr, "%s: non leggibile\n", argv[1]);
    return 1;
  }
  std::vector<std::pair<std::string, std::string>> cf, cap;
  std::string riga;
  while (f.ReadLine(riga)) {
    if (riga.empty() || riga[0] == '#') continue;
    const auto p = Dividi(Utf8ToCp1252(riga));
    if (p.size() != 4) {
      std::fprintf(stderr, "riga errata: %s\n", riga.c_str());
      return 1;
    }
    const std::string nome = Maiuscolo(p[0]);
    const std::string chiave = ChiaveComune(nome) + p[1];
    cf.emplace_back(chiave, TestoRecordComune(nome, p[1], p[2], ' '));
    if (p[1] != "EE") cap.emplace_back(chiave, TestoRecordComune(nome, p[1], p[3], ' '));
  }
  const std::string c = IncludeTrailingPathDelimiter(argv[2]);
  ForceDirectories(c);
  if (!Scrivi(c + "Capcf02.cap", cf) || !Scrivi(c + "Cap2009.cap", cap)) {
    std::fprintf(stderr, "%s: scrittura non riuscita\n", argv[2]);
    return 1;
  }
  std::printf("%zu comuni e stati esteri, %zu comuni con CAP\n", cf.size(), cap.size());
  return 0;
}
