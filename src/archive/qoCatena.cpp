#include "archive/qoCatena.h"

#include <algorithm>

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

bool ScriviCatenaRecord(TQorFile& file, const FormatoCatena& formato, int32_t& primo, size_t nodi,
                        const std::function<void(size_t, TRecBuf&)>& riempi) {
  FileRecord f{file, formato};
  int32_t cursore = primo;
  int32_t nuovo = NessunRecordCatena;
  bool fresco = cursore >= NessunRecordCatena;
  int32_t daLiberare = nodi == 0 ? cursore : NessunRecordCatena;
  bool cambiato = nodi == 0 && cursore < NessunRecordCatena;
  if (cambiato) nuovo = NessunRecordCatena;
  int32_t prec = NessunRecordCatena;
  for (size_t i = 0; i < nodi; ++i) {
    const bool ultimo = i + 1 == nodi;
    // A record of the old chain past the end of the file (a damaged chain) is not reused.
    if (cursore < NessunRecordCatena && f.Dentro(cursore)) {
      TRecBuf r = f.Leggi(cursore);
      int32_t succ = f.Succ(r);
      riempi(i, r);
      if (ultimo) {
        daLiberare = succ;
        f.ImpostaSucc(r, NessunRecordCatena);
      } else {
        f.ImpostaSucc(r, succ);
      }
      f.Scrivi(cursore, r);
      prec = cursore;
      cursore = succ;
      continue;
    }
    TRecBuf testa = f.Leggi(0);
    int32_t libero = f.Succ(testa);
    const int64_t conta = f.Conta();
    if (libero >= 1 && libero < conta) {
      f.ImpostaSucc(testa, f.Succ(f.Leggi(libero)));
    } else {
      // No free record (or a free list pointing outside the file): append.
      libero = static_cast<int32_t>(conta);
      f.ImpostaSucc(testa, NessunRecordCatena);
    }
    f.Scrivi(0, testa);
    TRecBuf r(static_cast<size_t>(formato.Dimensione));
    riempi(i, r);
    f.ImpostaSucc(r, NessunRecordCatena);
    f.Scrivi(libero, r);
    if (prec < NessunRecordCatena) {
      TRecBuf p = f.Leggi(prec);
      f.ImpostaSucc(p, libero);
      f.Scrivi(prec, p);
    }
    prec = libero;
    if (fresco) {
      nuovo = libero;
      cambiato = true;
      fresco = false;
    }
    cursore = NessunRecordCatena;
  }
  // What is left of the old chain goes in front of the free list; a number outside the file
  // (a damaged chain) is not put there.
  if (daLiberare < NessunRecordCatena && f.Dentro(daLiberare)) {
    TRecBuf testa = f.Leggi(0);
    const int32_t vecchiaTesta = f.Succ(testa);
    const int64_t conta = f.Conta();
    int32_t r = daLiberare;
    for (int64_t passi = 0; r >= 1 && r < conta && passi < conta; ++passi) {
      TRecBuf d = f.Leggi(r);
      const int32_t succ = f.Succ(d);
      formato.Libera(d);
      const bool fine = !(succ >= 1 && succ < conta) || passi + 1 >= conta;
      f.ImpostaSucc(d, fine ? vecchiaTesta : succ);
      f.Scrivi(r, d);
      if (fine) break;
      r = succ;
    }
    f.ImpostaSucc(testa, daLiberare);
    f.Scrivi(0, testa);
  }
  if (cambiato) primo = nuovo;
  return cambiato;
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
