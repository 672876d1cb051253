#include "exchange/qoXmlConErrori.h"

#include <cstdint>
#include <cstdlib>
#include <map>

#include "archive/qoArcFile.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "exchange/qoParDocXml.h"
#include "platform/os/BoundedRead.h"
#include "platform/os/Crc32.h"
#include "platform/os/QorFile.h"

namespace qoXmlConErrori {
namespace {

// Bounds of what is read: the notes of a few hundred files, e-invoices as large as a text file.
constexpr int64_t kMassimoNote = 256 * 1024;
constexpr size_t kMassimoRighe = 1000;
constexpr int64_t kMassimoFile = kMaxTextFileBytes;

struct Nota {
  std::string Documento;
  std::string Nome;
  int64_t Dimensione = 0;
  uint32_t Crc = 0;
};

// A whole regular file of at most limite bytes; false when it is missing, of another kind (a
// FIFO would block the read), longer or unreadable.
bool LeggiFile(const std::string& percorso, int64_t limite, std::string& testo) {
  testo.clear();
  return ReadRegularFile(percorso, testo, limite) == TBoundedRead::Done;
}

uint32_t Crc(const std::string& s) { return crc32x::Crc32(0, s.data(), s.size()); }

// The document the writer works on: the name of its kept data without the extension.
std::string DocumentoCorrente() {
  std::string nome = EstraiNomeFile(PercorsoDatiDocXml());
  const size_t punto = nome.rfind('.');
  if (punto != std::string::npos) nome.resize(punto);
  return nome;
}

// A name read from the notes: an e-invoice file inside the exchange folder, nothing else.
bool NomeAccettabile(const std::string& nome) {
  return nome.size() > 4 && Maiuscolo(nome.substr(nome.size() - 4)) == ".XML" &&
         nome.find_first_of("/\\:") == std::string::npos && nome.find("..") == std::string::npos &&
         nome.find_first_of(std::string("\t\r\n\0", 4)) == std::string::npos;
}

std::vector<Nota> LeggiNote() {
  std::vector<Nota> note;
  std::string testo;
  if (!LeggiFile(PercorsoXmlConErrori(), kMassimoNote, testo)) return note;
  size_t inizio = 0;
  while (inizio < testo.size() && note.size() < kMassimoRighe) {
    size_t fine = testo.find('\n', inizio);
    if (fine == std::string::npos) fine = testo.size();
    std::string riga = testo.substr(inizio, fine - inizio);
    inizio = fine + 1;
    if (!riga.empty() && riga.back() == '\r') riga.pop_back();
    std::vector<std::string> campi;
    size_t p = 0;
    for (size_t q; (q = riga.find('\t', p)) != std::string::npos; p = q + 1) campi.push_back(riga.substr(p, q - p));
    campi.push_back(riga.substr(p));
    if (campi.size() != 4 || campi[0].empty() || !NomeAccettabile(campi[1])) continue;
    char* resto = nullptr;
    const long long dimensione = std::strtoll(campi[2].c_str(), &resto, 10);
    if (campi[2].empty() || *resto != '\0' || dimensione < 0) continue;
    const unsigned long long crc = std::strtoull(campi[3].c_str(), &resto, 10);
    if (campi[3].empty() || *resto != '\0' || crc > 0xFFFFFFFFull) continue;
    note.push_back({campi[0], campi[1], static_cast<int64_t>(dimensione), static_cast<uint32_t>(crc)});
  }
  return note;
}

// The notes back to disk, the file gone when none is left. A failure costs only a failed file
// left in the folder, as before the notes existed.
void SalvaNote(const std::vector<Nota>& note) {
  const std::string percorso = PercorsoXmlConErrori();
  if (note.empty()) {
    if (FileExists(percorso) && !DeleteFile(percorso)) IOResult();
    return;
  }
  std::string testo;
  // The newest last; beyond the bound the oldest notes go.
  const size_t primo = note.size() > kMassimoRighe ? note.size() - kMassimoRighe : 0;
  for (size_t i = primo; i < note.size(); ++i)
    testo += note[i].Documento + "\t" + note[i].Nome + "\t" + std::to_string(note[i].Dimensione) + "\t" +
             std::to_string(note[i].Crc) + "\r\n";
  try {
    ScriviFileArchivio(percorso, testo, "XmlConErrori", false);
  } catch (const EInOutError&) {
    // logged by the writer; the old notes are whole
  }
}

// The notes are read, changed and written again by every station: under their named lock, as the
// other shared files, so that two stations writing at once lose no note. Without it nothing is
// changed: a failed file then stays in the folder, as before the notes existed.
class BloccoNote {
 public:
  BloccoNote() : preso_(BloccaFileArchivio(PercorsoXmlConErrori(), "Fatture elettroniche con errori")) {}
  ~BloccoNote() {
    if (preso_) SbloccaFileArchivio(PercorsoXmlConErrori());
  }
  BloccoNote(const BloccoNote&) = delete;
  BloccoNote& operator=(const BloccoNote&) = delete;
  bool Preso() const { return preso_; }

 private:
  bool preso_;
};

}  // namespace
}  // namespace qoXmlConErrori

std::string PercorsoXmlConErrori() { return UnisciPercorso(Cartelle.CartellaDocumenti, "XmlConErrori.dat"); }

void AnnotaXmlConErrori(const std::string& percorso, const std::string& contenuto) {
  using namespace qoXmlConErrori;
  const std::string nome = EstraiNomeFile(percorso);
  if (!NomeAccettabile(nome)) return;
  const BloccoNote blocco;
  if (!blocco.Preso()) return;
  std::vector<Nota> note;
  for (Nota& n : LeggiNote())
    if (n.Nome != nome) note.push_back(std::move(n));
  note.push_back({DocumentoCorrente(), nome, static_cast<int64_t>(contenuto.size()), Crc(contenuto)});
  SalvaNote(note);
}

std::vector<std::string> TogliXmlConErrori(const std::string& percorso) {
  using namespace qoXmlConErrori;
  std::vector<std::string> tolti;
  const std::string nome = EstraiNomeFile(percorso);
  const std::string documento = DocumentoCorrente();
  const BloccoNote blocco;
  if (!blocco.Preso()) return tolti;
  const std::vector<Nota> lette = LeggiNote();
  if (lette.empty()) return tolti;
  std::vector<Nota> note;
  // What each file holds, judged once however many notes name it (the notes may be planted: a
  // thousand naming one large file must not read it a thousand times).
  struct Visto {
    int64_t dimensione = -1;  // -1: gone, or not a file to judge
    bool letto = false;
    uint32_t crc = 0;
  };
  std::map<std::string, Visto> visti;
  for (const Nota& n : lette) {
    if (n.Nome == nome) continue;  // replaced by the good file
    if (n.Documento != documento) {
      note.push_back(n);
      continue;
    }
    const std::string vecchio = UnisciPercorso(LeggiCartellaPdf(), n.Nome);
    auto [v, nuovo] = visti.try_emplace(n.Nome);
    Visto& file = v->second;
    if (nuovo) file.dimensione = FileSize(vecchio);
    // The size first: a file of another size is not read at all.
    if (file.dimensione < 0 || file.dimensione != n.Dimensione) continue;  // gone, or written again
    if (!file.letto) {
      std::string testo;
      file.letto = true;
      if (!LeggiFile(vecchio, kMassimoFile, testo) || static_cast<int64_t>(testo.size()) != file.dimensione) {
        file.dimensione = -1;  // no longer a file to judge
        continue;
      }
      file.crc = Crc(testo);
    }
    if (file.crc != n.Crc) continue;  // written again
    if (DeleteFile(vecchio)) {
      file.dimensione = -1;  // gone now
      tolti.push_back(n.Nome);
    } else {
      IOResult();
      note.push_back(n);  // tried again next time
    }
  }
  if (note.size() != lette.size()) SalvaNote(note);
  return tolti;
}
