#include "warehouse/qoCanPnM.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "archive/qoglArch.h"
#include "archive/qoglProd.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"

namespace {

constexpr int kPrimoAnno = 1994;

// The items by code as the search of document lines by code finds them (field 1 upper-cased,
// trailing blanks aside; the first in list order), built once per run of the conversion: an old
// journal holds many movements of few items.
class IndiceArticoli {
 public:
  const ELEM* Trova(const std::string& codice) {
    if (!costruito_) Costruisci();
    const std::string chiave = Maiuscolo(TogliSpazi(codice));
    if (chiave.empty()) return nullptr;
    auto it = indice_.find(chiave);
    return it == indice_.end() ? nullptr : it->second;
  }

 private:
  void Costruisci() {
    costruito_ = true;
    if (!ArchArticoli) return;
    const int campo = TrovaCampoDef(ArchArticoli, 1);
    if (campo < 1) return;
    std::string valore;
    for (const ELEM* e = ArchArticoli->PE; e; e = e->Psucc) {
      EstraiCampoRecord(ArchArticoli, e->STR_ELEM.s, campo, valore);
      size_t fine = valore.size();
      while (fine > 0 && valore[fine - 1] == ' ') --fine;
      indice_.emplace(Maiuscolo(valore.substr(0, fine)), e);
    }
  }
  bool costruito_ = false;
  std::unordered_map<std::string, const ELEM*> indice_;
};

bool Converti(int anno, IndiceArticoli& articoli) {
  const std::string vecchio = NomeFilePnotaMagVecchio(anno, false);
  const std::string nuovo = PercorsoPnotaMag(anno, false);
  if (!FileExists(vecchio) || FileExists(nuovo)) return false;
  const std::string temporaneo = NomeFilePnotaMagVecchio(anno, true);
  TQorFile in, out;
  in.OpenRead(vecchio, DIM_MOV_MAG_VECCHIO);
  if (!ControllaIoLettura("ConvertiPnotaMagAnno") || !in.IsOpen()) return false;
  out.Create(temporaneo, DIM_MOV_MAG);
  if (!ControllaIoScrittura("ConvertiPnotaMagAnno") || !out.IsOpen()) return false;
  MostraAttesa(std::string("Trasformo ") + "Prima Nota" + " Magazzino anno " + FormattaIntero(anno));
  try {
    constexpr int64_t kBlocco = 1024;
    std::string blocco(static_cast<size_t>(kBlocco) * DIM_MOV_MAG_VECCHIO, '\0');
    std::string scritti;
    TRecBuf r(DIM_MOV_MAG);
    RecMovMag m;
    int64_t numero = 0;
    for (;;) {
      const int64_t letti = in.ReadSome(blocco.data(), kBlocco);
      if (letti < 0) throw EInOutError(in.LastError());
      if (letti == 0) break;
      scritti.clear();
      for (int64_t i = 0; i < letti; ++i, ++numero) {
        m = RecMovMag{};
        if (numero == 0) {
          // Record 0 is the journal's initial record, cleared whatever the old one held.
          ScriviMovimentoRecord(m, r);
          scritti += r.Bytes();
          continue;
        }
        LeggiRecordTabella(TRecBuf(blocco.substr(static_cast<size_t>(i) * DIM_MOV_MAG_VECCHIO, DIM_MOV_MAG_VECCHIO)),
                           m, kCampiMovMagVecchio);
        if (const ELEM* a = articoli.Trova(m.CodArt)) {
          EstraiCampoDef(ArchArticoli, a->STR_ELEM.s, 3, m.DescrArt);
          EstraiCampoDef(ArchArticoli, a->STR_ELEM.s, 4, m.UnMis);
        } else {
          m.DescrArt = "???";
          m.UnMis.clear();
        }
        m.Sconto = 0;
        ScriviMovimentoRecord(m, r);
        scritti += r.Bytes();
      }
      out.CheckedWrite(scritti.data(), letti);
    }
  } catch (const EInOutError& e) {
    // That year stays as it was and is tried again at the next start.
    ScriviLogDebug("ConvertiPnotaMagAnno " + FormattaIntero(anno), e.ErrorCode);
    return false;
  }
  in.Close();
  const bool chiuso = out.Close();
  ControllaIoScrittura("ConvertiPnotaMagAnno");
  return chiuso && RenameFile(temporaneo, nuovo);
}

}  // namespace

std::string NomeFilePnotaMagVecchio(int anno, bool temporaneo) {
  return UnisciPercorso(Cartelle.CartellaPnotaMag,
                        std::string("PnotaMag.") + (temporaneo ? "s" : "") + FormattaAnnoBreve(anno));
}

bool ConvertiPnotaMagAnno(int anno) {
  IndiceArticoli articoli;
  return Converti(anno, articoli);
}

void ConvertiPnotaMagAnni() {
  IndiceArticoli articoli;
  for (int anno = DataOggi.AnnoOggi; anno >= kPrimoAnno; --anno) Converti(anno, articoli);
  ChiudiAttesa();
}

namespace {

// Fields of a stored movement read straight from its bytes (offsets of kCampiMovMag).
uint16_t LeggiU16(const char* p, int off) {
  uint16_t v;
  std::memcpy(&v, p + off, sizeof v);
  return v;
}
std::string_view LeggiTestoMov(const char* p, int off, int max) {
  const int n = std::min<int>(static_cast<unsigned char>(p[off]), max);
  return std::string_view(p + off + 1, static_cast<size_t>(n));
}
std::string_view Rifila(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}
bool UgualeMaiuscolo(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (MaiuscoloCarattere(a[i]) != b[i]) return false;
  return true;
}

// The absolute value of the number a document number starts with (its first nine characters),
// 0 when they are not a number. Plain digits, the usual case, are read here; anything else goes
// through the number reader.
double NumeroDocumentoMov(std::string_view testo) {
  if (testo.empty()) return 0;
  size_t i = (testo[0] == '-' || testo[0] == '+') ? 1 : 0;
  double v = 0;
  bool cifre = i < testo.size();
  for (size_t k = i; k < testo.size() && cifre; ++k) {
    if (testo[k] < '0' || testo[k] > '9')
      cifre = false;
    else
      v = v * 10 + (testo[k] - '0');
  }
  if (cifre) return v;
  bool errore = false;
  const double n = LeggiNumero(std::string(testo), 0, errore);
  return errore ? 0 : std::fabs(n);
}

// A kept registration: its sort key and its place in the old file.
struct NodoMov {
  double Chiave;
  int64_t Record;
};

}  // namespace

bool CancellaRegistrazioniMag(int anno, int tipo, const std::string& numDoc, const std::string& nome, bool quantita) {
  const int slot = SlotPnotaMag(anno);
  if (BloccaArchivio(slot, false)) return false;
  const std::string percorso = PercorsoPnotaMag(anno, quantita);
  const std::string salvato = percorso + ".SAV";
  const std::string documento = TogliSpazi(numDoc);
  const std::string nominativo = Maiuscolo(TogliSpazi(nome));
  const char* etichetta = "CancellaRegistrazioniMag";
  int64_t cancellati = 0;
  bool ok = false;
  {
    TQorFile in;
    if (!FileExists(percorso) || !in.OpenRead(percorso, DIM_MOV_MAG)) {
      SbloccaArchivio(slot, true, false);
      if (!FileExists(percorso)) CancellaFile(salvato);
      MostraErrore(quantita ? "Movimenti non trovati" : "Registrazioni di prima nota magazzino non trovate");
      return false;
    }
    try {
      // The whole file: the rewrite writes every kept record again in a new order. It is read in
      // place where the system maps it (no copy into fresh memory), else into a buffer.
      const int64_t totale = in.Size();
      TFileView vista;
      std::unique_ptr<char[]> letti;
      const char* dati = nullptr;
      if (totale > 0 && vista.Map(in) && vista.Bytes() >= totale * DIM_MOV_MAG) {
        dati = vista.Data();
      } else {
        // Not cleared first: the read fills it, and clearing would touch every page twice.
        letti.reset(new char[static_cast<size_t>(std::max<int64_t>(totale, 1)) * DIM_MOV_MAG]);
        if (totale > 0) in.CheckedRead(letti.get(), totale);
        dati = letti.get();
      }
      in.Close();
      // Scanned from the last record down, as the sort key's divisor grows with the scan.
      std::vector<NodoMov> nodi;
      nodi.reserve(static_cast<size_t>(std::max<int64_t>(totale, 1)));
      double divisore = 1;
      for (int64_t n = totale - 1; n >= 1; --n) {
        const char* p = dati + n * DIM_MOV_MAG;
        if (Rifila(LeggiTestoMov(p, 91, 15)).empty()) continue;  // blank registration
        const std::string_view doc = Rifila(LeggiTestoMov(p, 107, 10));
        if (LeggiU16(p, 4) == tipo && doc == documento &&
            UgualeMaiuscolo(Rifila(LeggiTestoMov(p, 118, 48)), nominativo)) {
          ++cancellati;
          continue;
        }
        double numero = NumeroDocumentoMov(doc.substr(0, std::min<size_t>(doc.size(), 9)));
        divisore = std::max(divisore, numero + 1);
        const double chiave = ChiaveData(LeggiU16(p, 6), LeggiU16(p, 8), LeggiU16(p, 10)) + numero / divisore;
        nodi.push_back({chiave, n});
      }
      if (cancellati == 0) {
        // Nothing of the document: the file stays as it is.
        SbloccaArchivio(slot, true, false);
        MostraErrore(quantita ? "Movimenti non trovati" : "Registrazioni di prima nota magazzino non trovate");
        return false;
      }
      // Back into file order, then by key; equal keys keep their file order.
      std::reverse(nodi.begin(), nodi.end());
      std::stable_sort(nodi.begin(), nodi.end(), [](const NodoMov& a, const NodoMov& b) { return a.Chiave < b.Chiave; });
      // Written aside in blocks: the year's file changes only once the new one is complete.
      TFileAside nuovo;
      bool scritto = nuovo.Create(percorso);
      {
        TRecBuf r(DIM_MOV_MAG);
        RecMovMag vuoto;
        ScriviMovimentoRecord(vuoto, r);
        scritto = scritto && nuovo.Write(r.Bytes().data(), r.Bytes().size());
      }
      // Copied in new order into a block, renumbered there, and written a block at a time.
      constexpr size_t kRecordBlocco = 4096;
      std::unique_ptr<char[]> blocco(new char[kRecordBlocco * DIM_MOV_MAG]);
      size_t inBlocco = 0;
      int32_t numero = 0;
      for (size_t i = 0; i < nodi.size() && scritto; ++i) {
        char* r = blocco.get() + inBlocco * DIM_MOV_MAG;
        std::memcpy(r, dati + nodi[i].Record * DIM_MOV_MAG, DIM_MOV_MAG);
        ++numero;
        std::memcpy(r, &numero, sizeof numero);
        if (++inBlocco == kRecordBlocco || i + 1 == nodi.size()) {
          scritto = nuovo.Write(blocco.get(), inBlocco * DIM_MOV_MAG);
          inBlocco = 0;
        }
      }
      if (!scritto) {
        ScriviLogDebug(std::string(etichetta) + " " + percorso, nuovo.LastError());
        nuovo.Discard();
      } else {
        CancellaFile(salvato);
        if (!RenameFile(percorso, salvato)) {
          ScriviLogDebug(std::string(etichetta) + " " + salvato, 0);
          nuovo.Discard();
        } else if (!nuovo.Commit()) {
          ScriviLogDebug(std::string(etichetta) + " " + percorso, nuovo.LastError());
          RenameFile(salvato, percorso);
        } else {
          ok = true;
        }
      }
    } catch (const EInOutError& e) {
      ScriviLogDebug(std::string(etichetta) + " " + percorso, e.ErrorCode);
    }
  }
  SbloccaArchivio(slot, true, false);
  if (!ok) MostraErrore("Errore nella riscrittura di " + percorso);
  return ok;
}

bool CancellaMovimentiDocumentoMag(int anno, int tipo, const std::string& numDoc, const std::string& nome,
                                   bool conQuantita) {
  bool ok = true;
  if (conQuantita) ok = CancellaRegistrazioniMag(anno, tipo, numDoc, nome, true);
  return CancellaRegistrazioniMag(anno, tipo, numDoc, nome, false) && ok;
}
