#include "archive/qoServLett.h"

std::function<void(const std::string&)> ApriEditorLettere;
std::function<void(RecArchivio*)> ApriScriviLettere;
std::function<void(RecArchivio*, int)> ApriEmailElenco;
std::function<void(int, int)> ApriImportaDocumenti;

void AzzeraServiziLettere() {
  ApriEditorLettere = nullptr;
  ApriScriviLettere = nullptr;
  ApriEmailElenco = nullptr;
  ApriImportaDocumenti = nullptr;
}
