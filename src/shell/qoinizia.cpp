#include "shell/qoinizia.h"

#include <cstdlib>

#include "archive/qoParMul.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoParLin.h"
#include "common/qoGlobal.h"
#include "common/qoParFile.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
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

std::string PercorsoImpostazioniRete() { return PercorsoProgramma("qoRete.dat"); }

void CaricaImpostazioniRete() {
  MultiUtenteOk = false;
  NumeroPostazioni = 1;
  TQorTextFile f;
  if (!f.OpenRead(PercorsoImpostazioniRete())) {
    IOResult();  // no file: single-user use
    return;
  }
  DatiNumericiErrati = false;
  bool rete = false;
  int postazioni = 1;
  LeggiRigaSi(f, rete);
  LeggiRigaIntero(f, postazioni);
  f.Close();
  IOResult();
  MultiUtenteOk = rete;
  NumeroPostazioni = LimitaValore(postazioni, 1, 10);
  SegnalaDatiNumericiErrati(PercorsoImpostazioniRete());
}

void CaricaImpostazioniAvvio() {
  ControllaFormatoData();
  AggiornaDataOggi();
  bool primoAvvio = !EsisteFileInstallazione();
  CaricaImpostazioniRete();
  CaricaParametriUltima();
  CaricaParametriSys();
  ForceDirectories(LeggiCartellaDati());
  CaricaParametriMulti();
  if (MultiUtenteOk && PrimaPostazioneOk) {
    bool creato = false;
    for (int tentativo = 0; tentativo < 3 && !creato; ++tentativo) creato = CreaRecMultiUt();
    if (creato)
      AzzeraFileBloccati();
    else
      UscitaRete = true;
  }
  if (primoAvvio) {
    SalvaParametriUltima();
    SalvaParametriSys();
    SalvaParametriMulti();
  }
}

void SalvaImpostazioniChiusura() {
  ScollegaUtente();
  ScriviDataFile(PercorsoFileInstallazione());
  SalvaParametriUltima();
}
