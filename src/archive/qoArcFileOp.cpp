#include "archive/qoArcFileOp.h"

#include "archive/qoArcCar.h"
#include "archive/qoArcFile.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoglArch.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoScNfil.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"

namespace {

// The structure file the user picks in the archives folder (title, button caption, default name);
// empty when nothing was chosen.
std::string ScegliStruttura(const std::string& titolo, const std::string& bottone, const std::string& predefinito) {
  if (!ChiediNomeFile(titolo, bottone, predefinito, Cartelle.CartellaArchivi, "A1K", "", "", false)) return {};
  return SceltaFile.NomeFileScelto;
}

std::string SenzaBarraFinale(std::string c) {
  while (c.size() > 1 && (c.back() == '/' || c.back() == '\\')) c.pop_back();
  return c;
}

// The folder and fixed-archive checks shared by both choices; NAME (upper-cased base name) when
// they pass, empty after their message otherwise.
std::string ControllaScelta(const std::string& scelto) {
  const std::string archivi = RisolviCartella(Cartelle.CartellaArchivi);
  if (Maiuscolo(SenzaBarraFinale(EstraiCartella(scelto))) != Maiuscolo(SenzaBarraFinale(archivi))) {
    MostraErrore("L'archivio deve essere nella cartella: \"" + archivi + "\"");
    return {};
  }
  if (ControllaArchivioFisso(scelto, true)) return {};
  return Maiuscolo(EstraiNomeBase(scelto));
}

}  // namespace

bool CancellaArchivioScelto(const std::string& scelto) {
  if (TestoVuoto(scelto)) return false;
  const std::string nome = ControllaScelta(scelto);
  if (nome.empty()) return false;
  if (!ChiediSiNo("Confermi cancellazione archivio \"" + EstraiNomeBase(scelto) + "\"")) return false;
  if (!FileExists(PercorsoFileArchivio(nome, ".A1K"))) {
    MostraErrore("Archivio non trovato [" + nome + "]");
    return false;
  }
  for (const char* est : {".A1K", ".A1R", ".NCD", ".DAT"}) {
    const std::string p = PercorsoFileArchivio(nome, est);
    if (FileExists(p)) DeleteFile(p);
  }
  const std::string locali = PercorsoFileArchivio(nome, "_m.Dat", true);
  if (FileExists(locali)) DeleteFile(locali);
  MostraMessaggio("Cancellazione archivio \"" + nome + "\" effettuata");
  // The fourth archive is gone: the user chooses another at once.
  if (ArchPersonale && nome == Maiuscolo(ArchPersonale->NOME_ARCH7)) {
    LiberaElementi(ArchPersonale);
    ApriArchivioContatti();
  }
  return true;
}

bool CancellaArchivio() {
  return CancellaArchivioScelto(ScegliStruttura("Archivio da Cancellare", "", ""));
}

bool ApriArchivioContattiScelto(const std::string& scelto) {
  if (TestoVuoto(scelto) || !ArchPersonale) return false;
  const std::string vecchio = ArchPersonale->NOME_ARCH7;
  const std::string nome = ControllaScelta(scelto);
  if (nome.empty()) return false;
  if (!FileExists(PercorsoFileArchivio(nome, ".A1K"))) {
    MostraErrore("Archivio non trovato [" + nome + "]");
    return false;
  }
  LiberaElementi(ArchPersonale);
  StatoArchivi.NomeArchPersonale = nome;
  ArchPersonale->NOME_ARCH7 = nome;
  if (!CaricaArchiviTipo(APersonale78)) {
    StatoArchivi.NomeArchPersonale = vecchio;
    ArchPersonale->NOME_ARCH7 = vecchio;
    LiberaElementi(ArchPersonale);
    CaricaArchivio(ArchPersonale, vecchio, false, true);
    return false;
  }
  return true;
}

bool ApriArchivioContatti() {
  if (!ArchPersonale) return false;
  return ApriArchivioContattiScelto(ScegliStruttura("Archivio da aprire", "Apri", ArchPersonale->NOME_ARCH7));
}

void ImportaParametri(bool sistema) {
  if (!ChiediSiNo(sistema ? "Confermi l’importazione dei Dati di Sistema"
                          : "Confermi l’importazione dei Parametri relativi alla personalizzazione del Programma"))
    return;
  const std::string base = sistema ? "qoSys" : "qoultima";
  TOpenDialog d;
  d.Title = "Copiare da:";
  d.InitialDir = CartelleProgramma.CartellaProgramma;
  d.FileName = base + ".dat";
  d.Filter = "File Parametri|" + base + ".*";
  if (!d.Execute() || TestoVuoto(d.FileName)) return;
  // The readers put their defaults in place before reading: a file that does not read would
  // otherwise be imported as the defaults. Such a file is refused and the program's own settings
  // are read back, so that memory and disk stay as they were.
  TQorTextFile prova;
  bool leggibile = prova.OpenRead(d.FileName);
  if (leggibile) prova.Close();
  if (leggibile) leggibile = sistema ? CaricaParametriSys(d.FileName) : CaricaParametriUltima(d.FileName);
  if (!leggibile) {
    if (sistema)
      CaricaParametriSys();
    else
      CaricaParametriUltima();
    MostraErrore("Impossibile leggere il file dei parametri [" + d.FileName + "]: importazione non effettuata");
    return;
  }
  if (sistema)
    SalvaParametriSys();
  else
    SalvaParametriUltima();
  MostraMessaggio("Importazione effettuata");
}
