#include "exchange/qoAliqNatura.h"

#include <sys/stat.h>

#include <set>
#include <string>
#include <vector>

#include "archive/qoArcFile.h"
#include "archive/qoTabArc.h"
#include "archive/qoglArch.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoTabell.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "exchange/qoFatturaXml.h"
#include "platform/os/BoundedRead.h"
#include "platform/os/Encoding.h"
#include "platform/os/QorFile.h"

namespace qoAliqNatura {
namespace {

// A code table is a few hundred rows at most.
constexpr int64_t kMassimoTabella = 1 << 20;

// The lines of the table file, without their ends; false when it is not a regular file of its own
// (a link would have the rewrite replace it by a file), or too long, or unreadable.
bool LeggiRighe(const std::string& file, std::vector<std::string>& righe) {
  righe.clear();
  struct stat st {};
  if (::lstat(Cp1252ToUtf8(file).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  std::string testo;
  if (ReadRegularFile(file, testo, kMassimoTabella) != TBoundedRead::Done) return false;
  size_t inizio = 0;
  while (inizio < testo.size()) {
    size_t fine = testo.find('\n', inizio);
    if (fine == std::string::npos) fine = testo.size();
    std::string r = testo.substr(inizio, fine - inizio);
    if (!r.empty() && r.back() == '\r') r.pop_back();
    righe.push_back(std::move(r));
    inizio = fine + 1;
  }
  return true;
}

// The line (from 0) of code 0's text, or -1. Codes and texts alternate, as the table window
// writes them.
int RigaAliquotaZero(const std::vector<std::string>& righe) {
  for (size_t i = 0; i + 1 < righe.size(); i += 2)
    if (MaiuscoloPulito(righe[i]) == "0") return static_cast<int>(i) + 1;
  return -1;
}

// Whether an earlier start asked already: its marker, looked at as every file of the data folder
// (never through a link, never a FIFO), so that a marker planted so is named and does not stand
// for an answer.
bool Risposto(const std::string& segno) {
  if (!FileExists(segno)) return false;
  TQorFile f;
  const bool aperto = f.OpenRead(segno);
  if (aperto) f.Close();
  ControllaIoLettura("ProponiAliquoteNatura");
  return aperto;
}

}  // namespace
}  // namespace qoAliqNatura

std::string PercorsoAliquoteNaturaProposte() {
  return UnisciPercorso(Cartelle.CartellaArchivi, "AliqIvaNatura.dat");
}

bool AliquotaZeroPrecedente(const std::string& file) {
  std::vector<std::string> righe;
  if (!qoAliqNatura::LeggiRighe(file, righe)) return false;
  const int r = qoAliqNatura::RigaAliquotaZero(righe);
  return r >= 0 && TogliSpazi(righe[r]) == kAliquotaZeroPrecedente;
}

bool AggiornaAliquoteNatura(const std::string& file) {
  std::vector<std::string> righe;
  if (!qoAliqNatura::LeggiRighe(file, righe)) {
    MostraErrore("Impossibile leggere la tabella delle aliquote IVA " + file);
    return false;
  }
  // Changed since it was read for the question (another station, the user): left as it is now.
  const int zero = qoAliqNatura::RigaAliquotaZero(righe);
  if (zero < 0 || TogliSpazi(righe[zero]) != kAliquotaZeroPrecedente) return true;
  righe[zero] = kAliquotaZeroNuova;
  // A table left with an odd line ends with a code without text: it gets an empty one, so that
  // the rows added stay code then text.
  if (righe.size() % 2 != 0) righe.emplace_back();
  std::set<std::string> codici;
  bool esclusa = false;
  for (size_t i = 0; i + 1 < righe.size(); i += 2) {
    const std::string codice = MaiuscoloPulito(righe[i]);
    codici.insert(codice);
    bool errore = false;
    const double x = LeggiNumero(codice, OpzioniComuni.FormatoPercentuali, errore);
    std::string resto;
    if (!errore && CalcolaAliquotaEffettiva(x) <= 0 && NaturaDescrizione(righe[i + 1], resto) == "N1") esclusa = true;
  }
  if (!esclusa) {
    // Hundreds carry no rate of their own: 2 200 is 0 %, as 2 100 (N7) of the shipped table.
    for (int n = 2200; n < 10000; n += 100) {
      const std::string codice = MaiuscoloPulito(FormattaNumero(OpzioniComuni.FormatoPercentuali, false, n));
      if (codici.count(codice)) continue;
      righe.push_back(codice);
      righe.emplace_back(kAliquotaZeroPrecedente);
      break;
    }
  }
  std::string testo;
  for (const std::string& r : righe) testo += r + "\r\n";
  return SalvaFileArchivio(file, testo, "AggiornaAliquoteNatura");
}

void ProponiAliquoteNatura() {
  const std::string file = NomeFileTabellaDi(TabellaCampoOppure(ArchArticoli, CampoDefAliquotaIva, "AliqIva.tab"));
  const std::string segno = PercorsoAliquoteNaturaProposte();
  if (file.empty() || qoAliqNatura::Risposto(segno) || !AliquotaZeroPrecedente(file)) return;
  // Short: the question box does not grow with its text.
  const bool si = ChiediSiNo("Il codice 0 della tabella IVA è ancora \"" + std::string(kAliquotaZeroPrecedente) +
                             "\": le righe al codice 0 vanno nella fattura elettronica come escluse (Natura N1).\n"
                             "Aggiornare la tabella (codice 0 senza natura, N1 su un codice proprio)?");
  // Asked once: a "No" stands (the table can be changed by hand at any time); a rewrite that failed
  // is offered again at the next start.
  if (si && !AggiornaAliquoteNatura(file)) return;
  SalvaFileArchivio(segno, std::string(si ? "Si" : "No") + "\r\n", "ProponiAliquoteNatura");
  if (si) MostraMessaggio("Tabella delle aliquote IVA aggiornata");
}
