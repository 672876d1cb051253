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

// The document files written record by record, as a save would leave them.
struct Fatture {
  Fatture() {
    cartella = "/tmp/bench-fatt-" + std::to_string(getpid()) + "/";
    ForceDirectories(cartella);
    Cartelle.CartellaDocumenti = cartella;
    DocAttivo.TipoDocAttivo = 1;
    Bollettari[LeggiIndiceTipoDoc()].BollettarioUnicoOk = true;
    ImpostaBollettario(0);
    for (int a = kPrimoAnno; a < kPrimoAnno + kAnni; ++a) {
      DocAttivo.AnnoLavoro = a;
      std::string chiavi, testate, righe;
      TRecBuf vuota(DIM_CHIAVE_DOC);
      ScriviChiaveRecord(ChiaveAzzerata(), vuota);
      chiavi.append(vuota.Data(), DIM_CHIAVE_DOC);
      for (int n = 1; n <= kFatture; ++n) {
        const int g = n % 28 + 1, m = n % 12 + 1, c = (n * 7919) % kClienti;
        RecTestataDoc t;
        t.NomeDestinatario = "CLIENTE " + std::to_string(c);
        t.Citta = "CITTA " + std::to_string(c % 50);
        t.GiornoDoc = static_cast<uint16_t>(g), t.MeseDoc = static_cast<uint16_t>(m), t.AnnoDoc = static_cast<uint16_t>(a);
        t.CodiceDestinatario = c + 1;
        t.Progressivo = t.Progressivo2 = n;
        t.TotaleImponibile = 100 + n % 50;
        t.Stato = 'N';
        TRecBuf bt(DIM_TESTATA_DOC);
        ScriviTestataRecord(t, bt);
        testate.append(bt.Data(), DIM_TESTATA_DOC);
        RecChiaveDoc k = ChiaveAzzerata();
        k.RecordTestata = n - 1;
        k.RecordRiga = (n - 1) * kRighe;
        k.CodiceDestinatario = c + 1;
        k.Progressivo = n;
        k.DataChiave = ChiaveData(g, m, a);
        k.Stato = 'N';
        TRecBuf bk(DIM_CHIAVE_DOC);
        ScriviChiaveRecord(k, bk);
        chiavi.append(bk.Data(), DIM_CHIAVE_DOC);
        for (int i = 0; i < kRighe; ++i) {
          RecDettaglioDoc d;
          d.Riga.Codice = "ART" + std::to_string((n + i) % 300);
          d.Riga.Descrizione = "Articolo";
          d.Riga.Quantita = 1 + i;
          d.Riga.Prezzo = 2.5 + i;
          d.Riga.CodiceIva = 22;
          d.Riga.CategoriaA = i % 5;
          d.Succ = i + 1 < kRighe ? (n - 1) * kRighe + i + 1 : NESSUN_RECORD;
          d.Progressivo = n;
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
  }
  ~Fatture() { std::filesystem::remove_all(cartella); }
  std::string cartella;
};

inline Fatture& Dati() {
  static Fatture f;
  return f;
}

}  // namespace fattureprova
