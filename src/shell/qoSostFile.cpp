// Safe replacement of the files of a folder.
#include "shell/qoSostFile.h"

#include <unistd.h>

#include <vector>

#include "common/qoGlobLog.h"
#include "common/qolibPath.h"
#include "platform/os/Encoding.h"
#include "platform/os/QorFile.h"
#include "shell/qoSavPer.h"

namespace {

std::string ConBarra(std::string c) {
  if (!c.empty() && c.back() != '/') c += '/';
  return c;
}

std::vector<std::string> FileDaCopiare(const std::string& cartella, const std::string& maschera) {
  std::vector<std::string> nomi;
  for (const TFileInfo& f : ListFolder(cartella, maschera.empty() ? "*" : maschera, lfFiles))
    if (!EstensioneEsclusa(f.Name)) nomi.push_back(f.Name);
  return nomi;
}

// The names in the folder equal to nome without case.
std::vector<std::string> StessoNome(const std::string& cartella, const std::string& nome) {
  std::vector<std::string> v;
  for (const TFileInfo& f : ListFolder(cartella, "*", lfFiles))
    if (MatchesMask(f.Name, nome, true)) v.push_back(f.Name);
  return v;
}

void CancellaCartella(const std::string& cartella) {
  for (const TFileInfo& f : ListFolder(cartella, "*", lfFiles)) DeleteFile(cartella + f.Name);
  ::rmdir(Cp1252ToUtf8(cartella).c_str());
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
                             const std::string& sicurezza) {
  const std::string o = ConBarra(origine), d = ConBarra(destinazione), s = ConBarra(sicurezza);
  if (!CopiaFileMaschera(d, s, maschera)) return false;
  if (!DirectoryExists(o)) return true;
  const std::vector<std::string> nuovi = FileDaCopiare(o, maschera);
  if (nuovi.empty()) return true;

  // The new files first go whole into a scratch folder on the target's disk.
  const std::string provvisoria = d + "~Sostituzione.tmp/";
  CancellaCartella(provvisoria);
  bool ok = ForceDirectories(provvisoria);
  for (size_t i = 0; ok && i < nuovi.size(); ++i) ok = CopyFile(o + nuovi[i], provvisoria + nuovi[i], true);
  if (!ok) {
    ScriviErroreArchivio("SostituisciFileCartella: copia in " + provvisoria + " Errore IO " + std::to_string(IOResult()));
    CancellaCartella(provvisoria);
    return false;
  }

  // Then each takes its place; what was replaced is remembered to be put back on failure.
  std::vector<std::string> tolti, messi;
  for (const std::string& nome : nuovi) {
    for (const std::string& vecchio : StessoNome(d, nome)) {
      if (!DeleteFile(d + vecchio)) {
        ok = false;
        break;
      }
      tolti.push_back(vecchio);
    }
    if (!ok || !RenameFile(provvisoria + nome, d + nome)) {
      ok = false;
      break;
    }
    messi.push_back(nome);
  }
  if (!ok) {
    ScriviErroreArchivio("SostituisciFileCartella: " + d + " Errore IO " + std::to_string(IOResult()));
    for (const std::string& nome : messi) DeleteFile(d + nome);
    for (const std::string& vecchio : tolti) CopyFile(s + vecchio, d + vecchio, true);
  }
  CancellaCartella(provvisoria);
  return ok;
}
