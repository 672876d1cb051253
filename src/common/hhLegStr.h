#pragma once
// The name dialog: a name with a help link (mode 1), a new lot code in a chosen coding (mode 2), or
// a lot with its prefix (mode 3).
#include <string>

// The three texts of the last confirmed dialog.
struct RecNomeLink {
  std::string NomeLink;
  std::string TestoLink;
  std::string PrefissoLink;
};
extern RecNomeLink NomiLink;
void AzzeraNomiLink();

// True when confirmed, with the texts in NomiLink. The coding chosen is kept in
// OpzioniLotto.CodificaLotto whether confirmed or not.
bool ChiediNomeLink(const std::string& nome, const std::string& testo2, int modo);
