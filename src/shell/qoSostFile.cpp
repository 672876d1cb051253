// Safe replacement of the files of a folder.
#include "shell/qoSostFile.h"

#include <vector>

#include "common/qoGlobLog.h"
#include "common/qoRegistraz.h"
#include "common/qolibPath.h"
#include "platform/os/FileJournal.h"
#include "platform/os/QorFile.h"
#include "shell/qoSavPer.h"

namespace {

std::string ConBarra(std::string c) {
  if (!c.empty() && c.back() != '/') c += '/';
  return c;
}

std::vector<std::string> FileDaCopiare(const std::string& cartella, const std::string& maschera) {
  std::vector<std::string> nomi;
  // The lock files are held by the replacement's own posting and by other stations: a copy of one
  // (from a backup) is no data, and putting a new file in its place would let another station's
  // posting or save start.
  for (const TFileInfo& f : ListFolder(cartella, maschera.empty() ? "*" : maschera, lfFiles))
    if (!EstensioneEsclusa(f.Name) && !FileBloccoDati(f.Name)) nomi.push_back(f.Name);
  return nomi;
}

// The names in the folder equal to nome without case.
std::vector<std::string> StessoNome(const std::string& cartella, const std::string& nome) {
  std::vector<std::string> v;
  for (const TFileInfo& f : ListFolder(cartella, "*", lfFiles))
    if (MatchesMask(f.Name, nome, true)) v.push_back(f.Name);
  return v;
}

}  // namespace

bool CopiaFileMaschera(const std::string& origine, const std::string& destinazione, const std::string& maschera) {
  const std::string o = ConBarra(origine), d = ConBarra(destinazione);
  if (!ForceDirectories(d)) {
    ScriviErroreArchivio("CopiaFileMaschera: cartella non creata " + d);
    return false;
  }
  for (const std::string& nome : FileDaCopiare(o, maschera))
    if (!CopyFile(o + nome, d + nome, true)) {
      ScriviErroreArchivio("CopiaFileMaschera: " + o + nome + " Errore IO " + std::to_string(IOResult()));
      return false;
    }
  return true;
}

bool SostituisciFileCartella(const std::string& origine, const std::string& destinazione, const std::string& maschera,
                             const std::string& sicurezza, const std::string& descrizione) {
  const std::string o = ConBarra(origine), d = ConBarra(destinazione), s = ConBarra(sicurezza);
  {
    // The safety copy holds the files as they are on the disk, whatever an open posting changed.
    TJournalPause fuori;
    if (!CopiaFileMaschera(d, s, maschera)) return false;
  }
  if (!DirectoryExists(o)) return true;
  const std::vector<std::string> nuovi = FileDaCopiare(o, maschera);
  if (nuovi.empty()) return true;

  TRegistrazione reg(descrizione);
  if (!reg.Attiva()) return false;
  for (const std::string& nome : nuovi) {
    bool ok = true;
    for (const std::string& vecchio : StessoNome(d, nome))
      if (vecchio != nome) ok = ok && DeleteFile(d + vecchio);
    if (!ok || !CopyFile(o + nome, d + nome, true)) {
      ScriviErroreArchivio("SostituisciFileCartella: " + d + nome + " Errore IO " + std::to_string(IOResult()));
      reg.Annulla();
      return false;
    }
  }
  return reg.Conferma();
}
