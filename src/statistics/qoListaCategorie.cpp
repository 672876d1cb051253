/*
 * Turns a typed list of category numbers into integers and looks a category up in it; one wrong
 * character or overlong number refuses the whole list.
 */
#include "statistics/qoListaCategorie.h"

#include <algorithm>

bool LeggiListaCategorie(const std::string& testo, std::vector<int>& numeri, std::string& errore) {
  numeri.clear();
  errore.clear();
  std::string cifre;
  auto chiudi = [&]() {
    // Repeated separators are harmless: "3,,5" gives 3 and 5.
    if (cifre.empty()) return true;
    // "999" passes, "1000" does not; this also keeps stoi within range.
    if (cifre.size() > 3) return false;
    numeri.push_back(std::stoi(cifre));
    cifre.clear();
    return true;
  };
  for (char c : testo) {
    if (c >= '0' && c <= '9') {
      cifre += c;
      continue;
    }
    if ((c == ' ' || c == ',' || c == ';' || c == '\t') && chiudi()) continue;
    numeri.clear();
    errore = "Elenco di categorie errato (" + testo + "): indicare i numeri separati da spazi, virgole o punti e virgola";
    return false;
  }
  // The last number has no separator after it.
  if (!chiudi()) {
    numeri.clear();
    errore = "Elenco di categorie errato (" + testo + "): indicare i numeri separati da spazi, virgole o punti e virgola";
    return false;
  }
  return true;
}

bool CategoriaInLista(int categoria, const std::vector<int>& numeri) {
  return std::find(numeri.begin(), numeri.end(), categoria) != numeri.end();
}
