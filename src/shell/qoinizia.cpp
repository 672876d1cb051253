#include "shell/qoinizia.h"

#include <cstdlib>

#include "archive/qoParMul.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "common/qoGlobal.h"
#include "platform/os/QorFile.h"

std::string CartellaProgrammaPredefinita() {
  std::string base;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
    base = x;
  else if (const char* h = std::getenv("HOME"); h && *h)
    base = std::string(h) + "/.local/share";
  else
    base = "/tmp";
  return IncludeTrailingPathDelimiter(base) + "qorvane/";
}

static void CopiaMancanti(const std::string& da, const std::string& a) {
  for (const TFileInfo& f : ListFolder(da, "*", lfAll, false)) {
    std::string s = da + f.Name, d = a + f.Name;
    if (f.IsDir) {
      ForceDirectories(d);
      CopiaMancanti(s + "/", d + "/");
    } else if (!FileExists(d)) {
      CopyFile(s, d, false);
    }
  }
}

bool PreparaCartellaProgramma(const std::string& cartella, const std::string& risorse, std::string& errore) {
  std::string c = IncludeTrailingPathDelimiter(cartella);
  if (!ForceDirectories(c) || !ForceDirectories(c + "Archivi")) {
    errore = "Impossibile creare la cartella del programma \"" + c + "\"";
    return false;
  }
  if (!risorse.empty() && DirectoryExists(risorse)) CopiaMancanti(IncludeTrailingPathDelimiter(risorse), c);
  return true;
}

void CaricaImpostazioniAvvio() {
  CaricaParametriUltima();
  CaricaParametriSys();
  ForceDirectories(LeggiCartellaDati());
  CaricaParametriMulti();
}

void SalvaImpostazioniChiusura() { SalvaParametriUltima(); }
