#pragma once
// Ten years of 5,000 sales invoices of 10 lines each, written once per run into a folder of the
// process as a save would leave them (keys, headers, lines), for the benchmarks of the analyses
// that read documents.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "archive/qoDocFile.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "platform/os/QorFile.h"

namespace fattureprova {

constexpr int kPrimoAnno = 2015, kAnni = 10, kFatture = 5000, kRighe = 10, kClienti = 800;

// The invoice files of year anno (DocAttivo's kind and series), written record by record as a save
// would leave them: n invoices of kRighe lines each, to clients and items of the given counts.
inline void ScriviAnno(int anno, int n, int clienti, int articoli) {
  DocAttivo.AnnoLavoro = anno;
  std::string chiavi, testate, righe;
  TRecBuf vuota(DIM_CHIAVE_DOC);
  ScriviChiaveRecord(ChiaveAzzerata(), vuota);
  chiavi.append(vuota.Data(), DIM_CHIAVE_DOC);
  for (int k = 1; k <= n; ++k) {
    const int g = k % 28 + 1, m = k % 12 + 1, c = static_cast<int>((static_cast<int64_t>(k) * 7919) % clienti);
    RecTestataDoc t;
    t.NomeDestinatario = "CLIENTE " + std::to_string(c);
    t.Citta = "CITTA " + std::to_string(c % 50);
    t.GiornoDoc = static_cast<uint16_t>(g), t.MeseDoc = static_cast<uint16_t>(m), t.AnnoDoc = static_cast<uint16_t>(anno);
    t.CodiceDestinatario = c + 1;
    t.Progressivo = t.Progressivo2 = k;
    t.TotaleImponibile = 100 + k % 50;
    t.Stato = 'N';
    TRecBuf bt(DIM_TESTATA_DOC);
    ScriviTestataRecord(t, bt);
    testate.append(bt.Data(), DIM_TESTATA_DOC);
    RecChiaveDoc ch = ChiaveAzzerata();
    ch.RecordTestata = k - 1;
    ch.RecordRiga = (k - 1) * kRighe;
    ch.CodiceDestinatario = c + 1;
    ch.Progressivo = k;
    ch.DataChiave = ChiaveData(g, m, anno);
    ch.Stato = 'N';
    TRecBuf bk(DIM_CHIAVE_DOC);
    ScriviChiaveRecord(ch, bk);
    chiavi.append(bk.Data(), DIM_CHIAVE_DOC);
    for (int i = 0; i < kRighe; ++i) {
      RecDettaglioDoc d;
      d.Riga.Codice = "ART" + std::to_string((k + i) % articoli);
      d.Riga.Descrizione = "Articolo";
      d.Riga.Quantita = 1 + i;
      d.Riga.Prezzo = 2.5 + i;
      d.Riga.CodiceIva = 22;
      d.Riga.CategoriaA = i % 5;
      d.Succ = i + 1 < kRighe ? (k - 1) * kRighe + i + 1 : NESSUN_RECORD;
      d.Progressivo = k;
      d.Stato = 'N';
      TRecBuf bd(DIM_DETTAGLIO_DOC);
      ScriviDettaglioRecord(d, bd);
      righe.append(bd.Data(), DIM_DETTAGLIO_DOC);
    }
  }
  WriteWholeFile(CreaNomeFileDoc("KEY", false), chiavi);
  WriteWholeFile(CreaNomeFileDoc("TST", false), testate);
  WriteWholeFile(CreaNomeFileDoc("DTT", false), righe);
}

// Ten years of them, in a folder of the process.
struct Fatture {
  Fatture() {
    cartella = "/tmp/bench-fatt-" + std::to_string(getpid()) + "/";
    ForceDirectories(cartella);
    Cartelle.CartellaDocumenti = cartella;
    DocAttivo.TipoDocAttivo = 1;
    Bollettari[LeggiIndiceTipoDoc()].BollettarioUnicoOk = true;
    ImpostaBollettario(0);
    for (int a = kPrimoAnno; a < kPrimoAnno + kAnni; ++a) ScriviAnno(a, kFatture, kClienti, 300);
  }
  ~Fatture() { std::filesystem::remove_all(cartella); }
  std::string cartella;
};

inline Fatture& Dati() {
  static Fatture f;
  return f;
}

}  // namespace fattureprova
