#include "warehouse/qoCanPnM.h"

#include <unordered_map>

#include "archive/qoglArch.h"
#include "archive/qoglProd.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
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
