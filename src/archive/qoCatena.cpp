#include "archive/qoCatena.h"

#include <algorithm>
#include <vector>

#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"

BloccoSlot::BloccoSlot(int slot) : Slot(slot), Preso(!BloccaArchivio(slot, false)) {}

BloccoSlot::~BloccoSlot() {
  if (Preso) SbloccaArchivio(Slot, true, false);
}

bool ApriFileCatena(TQorFile& f, const std::string& percorso, int dimensione, const std::string& etichetta,
                    const std::function<void(TRecBuf&)>& iniziale) {
  int errore = 0;
  for (int tentativo = 0; tentativo < 6; ++tentativo) {
    f.OpenReadWrite(percorso, dimensione);
    errore = IOResult();
    if (errore == ioOk) return true;
  }
  if (!ChiediCreaFileVuoto(errore == ioFileNotFound ? 2 : 0, percorso, etichetta, true)) return false;
  if (f.Create(percorso, dimensione) && iniziale) {
    TRecBuf b(static_cast<size_t>(dimensione));
    iniziale(b);
    if (!f.WriteAt(0, b.Data())) f.Close();
  }
  ControllaIoScrittura(etichetta);
  return f.IsOpen();
}

int64_t ContaChiaviCatena(const std::string& percorso) {
  const int64_t byte = FileSize(percorso);
  return byte < 0 ? 0 : byte / DIM_CHIAVE_CATENA;
}

bool ChiaveCatenaScrivibile(const std::string& percorso, int32_t codice) {
  if (codice >= NessunRecordCatena) return false;
  const int64_t n = std::max(codice, 1);
  return n - ContaChiaviCatena(percorso) < SaltoMassimoChiave;
}

int32_t LeggiChiaveCatena(const std::string& percorso, int32_t codice, bool avvisa, int64_t sogliaAvviso,
                          const std::string& etichettaLog) {
  const int64_t n = std::max(codice, 1);
  auto fuori = [&](int64_t conta) {
    if (avvisa && n - conta >= sogliaAvviso) MostraErrore("Codice interno fuori intervallo");
    return NessunRecordCatena;
  };
  if (!FileExists(percorso)) return fuori(0);
  TQorFile f;
  f.OpenRead(percorso, DIM_CHIAVE_CATENA);
  if (!ControllaIoLettura(etichettaLog) || !f.IsOpen()) return NessunRecordCatena;
  const int64_t conta = f.Size();
  if (n >= conta) return fuori(conta);
  TRecBuf b(DIM_CHIAVE_CATENA);
  if (!f.ReadAt(n, b.Data())) {
    ControllaIoLettura(etichettaLog);
    return NessunRecordCatena;
  }
  return b.I32(0);
}

bool ScriviChiaveCatena(const std::string& percorso, int32_t codice, int32_t valore, const std::string& etichetta,
                        const std::string& etichettaLog) {
  if (!ChiaveCatenaScrivibile(percorso, codice)) {
    if (codice < NessunRecordCatena) MostraErrore("Codice interno fuori intervallo");
    return false;
  }
  TQorFile f;
  if (!ApriFileCatena(f, percorso, DIM_CHIAVE_CATENA, etichetta, nullptr)) return false;
  const int32_t n = std::max(codice, 1);
  const int64_t conta = f.Size();
  if (conta < 0) throw EInOutError(ioFileNotOpen);
  TRecBuf b(DIM_CHIAVE_CATENA);
  b.SetI32(0, NessunRecordCatena);
  // The gap as one block of 99999999.
  if (conta < n) {
    std::string vuoto;
    vuoto.reserve(static_cast<size_t>(n - conta) * DIM_CHIAVE_CATENA);
    for (int64_t i = conta; i < n; ++i) vuoto += b.Bytes();
    f.CheckedWriteAt(conta, vuoto.data(), n - conta);
  }
  b.SetI32(0, valore);
  f.CheckedWriteAt(n, b.Data());
  f.Close();
  return ControllaIoScrittura(etichettaLog);
}

namespace {

struct FileRecord {
  TQorFile& File;
  const FormatoCatena& Formato;
  int64_t Conta() const {
    const int64_t n = File.Size();
    if (n < 0) throw EInOutError(ioFileNotOpen);
    return n;
  }
  bool Dentro(int32_t r) const { return r >= 1 && r < Conta(); }
  TRecBuf Leggi(int32_t n) {
    TRecBuf b(static_cast<size_t>(Formato.Dimensione));
    File.CheckedReadAt(n, b.Data());
    return b;
  }
  void Scrivi(int32_t n, TRecBuf& b) { File.CheckedWriteAt(n, b.Data()); }
  int32_t Succ(const TRecBuf& b) const { return b.I32(static_cast<size_t>(Formato.OffsetSucc)); }
  void ImpostaSucc(TRecBuf& b, int32_t s) const { b.SetI32(static_cast<size_t>(Formato.OffsetSucc), s); }
};

}  // namespace

namespace {

void Annota(std::string* danno, const std::string& testo) {
  if (!danno) return;
  if (!danno->empty()) *danno += "; ";
  *danno += testo;
}

std::string DelCodice(int32_t proprietario) {
  return proprietario < NessunRecordCatena ? " del codice " + std::to_string(proprietario) : "";
}

// The old chain as far as it is whole: records inside the file, each met once and, when the
// format names owners, the owner's own lines. Where it breaks is noted and not followed.
std::vector<int32_t> CatenaIntegra(FileRecord& f, int32_t primo, int32_t proprietario, std::string* danno) {
  std::vector<int32_t> catena;
  if (primo >= NessunRecordCatena) return catena;
  const int64_t conta = f.Conta();
  std::vector<bool> visti(static_cast<size_t>(conta), false);
  const std::string della = "la catena" + DelCodice(proprietario);
  for (int32_t r = primo; r < NessunRecordCatena;) {
    const std::string record = "al record " + std::to_string(r);
    if (!f.Dentro(r)) {
      Annota(danno, della + " porta " + record + ", fuori dal file");
      break;
    }
    if (visti[static_cast<size_t>(r)]) {
      Annota(danno, della + " torna " + record);
      break;
    }
    const TRecBuf b = f.Leggi(r);
    if (f.Formato.DelProprietario && !f.Formato.DelProprietario(b, proprietario)) {
      Annota(danno, della + " porta " + record + ", che non è suo");
      break;
    }
    visti[static_cast<size_t>(r)] = true;
    catena.push_back(r);
    r = f.Succ(b);
  }
  return catena;
}

// A record for a new line: the head of the free list when it is a free record inside the file,
// else the end of the file. Record 0 is rewritten first, so a record is never both free and used.
int32_t PrendiRecordLibero(FileRecord& f, std::string* danno) {
  TRecBuf testa = f.Leggi(0);
  int32_t libero = f.Succ(testa);
  const int64_t conta = f.Conta();
  int32_t dopo = NessunRecordCatena;
  if (f.Dentro(libero)) {
    const TRecBuf b = f.Leggi(libero);
    if (!f.Formato.Libero || f.Formato.Libero(b)) {
      dopo = f.Succ(b);
      if (dopo == libero) dopo = NessunRecordCatena;
    } else {
      Annota(danno, "la lista dei record liberi porta al record " + std::to_string(libero) + ", che è in uso");
      libero = static_cast<int32_t>(conta);
    }
  } else {
    if (libero != NessunRecordCatena)
      Annota(danno, "la lista dei record liberi porta al record " + std::to_string(libero) + ", fuori dal file");
    libero = static_cast<int32_t>(conta);
  }
  f.ImpostaSucc(testa, dopo);
  f.Scrivi(0, testa);
  return libero;
}

}  // namespace

bool ScriviCatenaRecord(TQorFile& file, const FormatoCatena& formato, int32_t& primo, size_t nodi,
                        const std::function<void(size_t, TRecBuf&)>& riempi, int32_t proprietario,
                        std::string* danno) {
  FileRecord f{file, formato};
  const size_t dimensione = static_cast<size_t>(formato.Dimensione);
  // A file without its record 0 (emptied, or cut inside it) gets a fresh one: no record is ever
  // read past the end of the file.
  if (f.Conta() == 0) {
    Annota(danno, "il file non ha il record iniziale");
    TRecBuf testa(dimensione);
    if (formato.Testa) formato.Testa(testa);
    f.Scrivi(0, testa);
  }
  const std::vector<int32_t> vecchi = CatenaIntegra(f, primo, proprietario, danno);

  int32_t nuovo = NessunRecordCatena;
  int32_t prec = NessunRecordCatena;
  for (size_t i = 0; i < nodi; ++i) {
    if (i < vecchi.size()) {
      // The owner's own record, reused in place.
      TRecBuf r = f.Leggi(vecchi[i]);
      riempi(i, r);
      const bool segue = i + 1 < nodi && i + 1 < vecchi.size();
      f.ImpostaSucc(r, segue ? vecchi[i + 1] : NessunRecordCatena);
      f.Scrivi(vecchi[i], r);
      prec = vecchi[i];
      continue;
    }
    const int32_t libero = PrendiRecordLibero(f, danno);
    TRecBuf r(dimensione);
    riempi(i, r);
    f.ImpostaSucc(r, NessunRecordCatena);
    f.Scrivi(libero, r);
    // Linked only once written: a chain never reaches a record that is not whole.
    if (prec < NessunRecordCatena) {
      TRecBuf p = f.Leggi(prec);
      f.ImpostaSucc(p, libero);
      f.Scrivi(prec, p);
    }
    prec = libero;
    if (i == 0) nuovo = libero;
  }
  // What is left of the old chain goes in front of the free list, after the last line it keeps
  // has been cut from it.
  if (nodi < vecchi.size()) {
    TRecBuf testa = f.Leggi(0);
    const int32_t vecchiaTesta = f.Succ(testa);
    for (size_t k = nodi; k < vecchi.size(); ++k) {
      TRecBuf d = f.Leggi(vecchi[k]);
      formato.Libera(d);
      f.ImpostaSucc(d, k + 1 < vecchi.size() ? vecchi[k + 1] : vecchiaTesta);
      f.Scrivi(vecchi[k], d);
    }
    f.ImpostaSucc(testa, vecchi[nodi]);
    f.Scrivi(0, testa);
  }
  // The chain starts elsewhere when it is new, emptied, or its old start was not the owner's.
  const int32_t testaNuova = nodi == 0 ? NessunRecordCatena : (vecchi.empty() ? nuovo : vecchi[0]);
  if (testaNuova == primo) return false;
  primo = testaNuova;
  return true;
}

void LeggiCatenaRecord(TQorFile& file, const FormatoCatena& formato, int32_t primo,
                       const std::function<bool(int32_t, const TRecBuf&)>& visita) {
  FileRecord f{file, formato};
  const int64_t n = f.Conta();
  int64_t r = primo;
  for (int64_t letti = 0; r >= 0 && r < n && letti < n; ++letti) {
    const TRecBuf b = f.Leggi(static_cast<int32_t>(r));
    if (!visita(static_cast<int32_t>(r), b)) break;
    r = f.Succ(b);
  }
}
