#include "shell/qoinizia.h"

#include <cstdlib>

#include "archive/qoArcCar.h"
#include "archive/qoArcStr.h"
#include "archive/qoParMul.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoParLin.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoParFile.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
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

// ---------------------------------------------------------------------------------------------
// The archives of the whole run

void CreaDescrittoreArchivio(RecArchivio*& archivio, Tarchivio tipo, const std::string& nome) {
  archivio = new RecArchivio;
  archivio->TipoArc7 = tipo;
  archivio->NOME_ARCH7 = nome;
  archivio->Arita = 1;
  archivio->AritaAtt2_0Ana1Ric[0] = archivio->AritaAtt2_0Ana1Ric[1] = 1;
  archivio->TP_ARC = 1;
}

namespace {

// The main archives whose layout asks for it are sorted at start-up; the sort is not a change.
void OrdinaArchiviAvvio(std::initializer_list<RecArchivio*> archivi) {
  for (RecArchivio* a : archivi) {
    if (!a || a->DAT.TP_ORDINA_AUTO != 1 || !OrdinaArchivio) continue;
    OrdinaArchivio(a, a->DAT.N1CAMPO_ORDINA, a->DAT.N2CAMPO_ORDINA, a->DAT.ORDINA_CRESCENTE_OK);
    a->DAT.ArchModifOk = false;
  }
}

}  // namespace

void IniziaDatiGlobali() {
  AggiornaDataOggi();
  CreaDescrittoreArchivio(ArchClienti, AClienti7, "CLIENTI");
  CreaDescrittoreArchivio(ArchFornitori, AFornitori7, "FORNITOR");
  CreaDescrittoreArchivio(ArchArticoli, AArticoli78, "ARTICOLI");
  CreaDescrittoreArchivio(ArchPersonale, APersonale78, NomeArchPersonale);
  // Compaction rewrites record numbers: only when no other station can be working yet.
  const bool compatta = !MultiUtenteOk || PrimoAvvioDelGiorno();
  CaricaArchivio(ArchClienti, "CLIENTI", compatta, true);
  CaricaArchivio(ArchFornitori, "FORNITOR", compatta, true);
  CaricaArchivio(ArchArticoli, "ARTICOLI", compatta, true);
  if (compatta) OrdinaArchiviAvvio({ArchClienti, ArchFornitori, ArchArticoli, ArchPersonale});
  for (RecArchivio* a : {ArchClienti, ArchFornitori, ArchArticoli}) ControllaTabelleCampi(a->DatiCampi);
}

void RiapriArchivioContatti() {
  if (!ArchPersonale) return;
  CaricaArchivio(ArchPersonale, NomeArchPersonale, !MultiUtenteOk || PrimaPostazioneOk, true);
  OrdinaArchiviAvvio({ArchPersonale});
}

void TerminaProgramma() {
  LiberaArchivi();
  for (RecArchivio** a : {&ArchArticoli, &ArchClienti, &ArchFornitori, &ArchPersonale}) {
    delete *a;
    *a = nullptr;
  }
  LiberaFinestraAttesa();
}
