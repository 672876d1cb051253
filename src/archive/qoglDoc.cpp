#include "archive/qoglDoc.h"
#include "common/qoServizi.h"

#include <unistd.h>

#include <unordered_set>

#include "archive/qoParDoc.h"
#include "archive/qoServAnag.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"

RecControlliDoc ControlliDoc;

namespace {

constexpr int kTentativi = 6;

// Set by the writers when a file of the set could not be opened or a record not written: the save
// that started it then reports that it wrote nothing reliable.
bool scritturaFallita = false;

std::string EtichettaAnno(const char* etichetta) { return std::string(etichetta) + FormattaAnnoBreve(DocAttivo.AnnoLavoro); }

// Opens a file of the set for reading and writing: six attempts, then the question whether to
// create it empty (a new document creates it without asking). False when it stays closed.
bool ApriScrittura(TQorFile& f, const std::string& est, int dim, bool gemello, const char* etichetta, bool nuovo) {
  const std::string percorso = CreaNomeFileDoc(est, gemello);
  for (int i = 0; i < kTentativi; ++i)
    if (f.OpenReadWrite(percorso, dim)) return true;
  const int codice = f.LastError();
  ControllaIoLettura(percorso);
  if (!ChiediCreaFileVuoto(codice, percorso, EtichettaAnno(etichetta), nuovo)) {
    scritturaFallita = true;
    return false;
  }
  if (f.Create(percorso, dim)) return true;
  ControllaIoScrittura(percorso);
  scritturaFallita = true;
  return false;
}

bool LeggiChiaveA(TQorFile& f, int64_t n, RecChiaveDoc& k) {
  TRecBuf b(DIM_CHIAVE_DOC);
  if (!f.ReadAt(n, b.Data())) return false;
  LeggiChiaveRecord(b, k);
  return true;
}
bool ScriviChiaveA(TQorFile& f, int64_t n, const RecChiaveDoc& k) {
  TRecBuf b(DIM_CHIAVE_DOC);
  ScriviChiaveRecord(k, b);
  return f.WriteAt(n, b.Data());
}
bool LeggiDettaglioA(TQorFile& f, int64_t n, RecDettaglioDoc& d) {
  TRecBuf b(DIM_DETTAGLIO_DOC);
  if (!f.ReadAt(n, b.Data())) return false;
  LeggiDettaglioRecord(b, d);
  return true;
}
bool ScriviDettaglioA(TQorFile& f, int64_t n, const RecDettaglioDoc& d) {
  TRecBuf b(DIM_DETTAGLIO_DOC);
  ScriviDettaglioRecord(d, b);
  return f.WriteAt(n, b.Data());
}

// The first line of a text file as an integer; false when missing or not a number.
bool LeggiPrimoNumero(const std::string& percorso, int32_t& n) {
  TQorTextFile f;
  if (!f.OpenRead(percorso)) {
    ControllaIoLettura("");
    return false;
  }
  std::string riga;
  const bool letta = f.ReadLine(riga);
  f.Close();
  ControllaIoLettura(percorso);
  if (!letta) return false;
  bool errore = false;
  n = LeggiIntero(TogliSpazi(riga), errore);
  return !errore && TestoNonVuoto(riga);
}

// One number as the whole of a text file, written aside.
void ScriviPrimoNumero(const std::string& percorso, int32_t n) {
  WriteWholeFile(percorso, std::to_string(n) + "\r\n");
  ControllaIoScrittura(percorso);
}

// The highest progressive of a used key of the main set, 0 when none.
int32_t UltimoNumeroDaChiavi() {
  TQorFile f;
  if (!f.OpenRead(CreaNomeFileDoc("KEY", false), DIM_CHIAVE_DOC)) {
    ControllaIoLettura("");
    return 0;
  }
  RecChiaveDoc k;
  int32_t ultimo = 0;
  for (int64_t i = f.Size() - 1; i >= 1; --i) {
    if (!LeggiChiaveA(f, i, k)) break;
    if (!ChiaveLibera(k)) {
      ultimo = static_cast<int32_t>(i);
      break;
    }
  }
  f.Close();
  ControllaIoLettura("");
  return ultimo;
}

enum class EsitoNumero { Letto, DaChiavi, Bloccato };

// The last number without taking the lock.
EsitoNumero LeggiUltimoNumero(int32_t& ultimo) {
  const std::string percorso = CreaNomeFileDoc("NID", false);
  if (LeggiPrimoNumero(percorso, ultimo)) return EsitoNumero::Letto;
  // Without a readable last number the keys tell which numbers are taken: a 1 here would hand
  // out a number that is already in use.
  ultimo = UltimoNumeroDaChiavi();
  ScriviLogDebugArchivi(percorso + " non leggibile: ultimo numero preso dal file Key (" + std::to_string(ultimo) + ")");
  return EsitoNumero::DaChiavi;
}

// The key of the twin set that the save of the current document writes through: the twin's own
// record for a document it already holds, otherwise a cleared key, so that header and lines are
// appended there. Every other field follows the main key.
RecChiaveDoc ChiaveGemello(bool nuovo, const RecChiaveDoc& principale) {
  RecChiaveDoc k = principale;
  k.RecordTestata = NESSUN_RECORD;
  k.RecordRiga = NESSUN_RECORD;
  if (nuovo) return k;
  TQorFile f;
  if (f.OpenRead(CreaNomeFileDoc("KEY", true), DIM_CHIAVE_DOC)) {
    RecChiaveDoc g;
    if (DocAttivo.NumDocAttivo < f.Size() && LeggiChiaveA(f, DocAttivo.NumDocAttivo, g) && !ChiaveLibera(g) &&
        g.Progressivo == DocAttivo.NumDocAttivo) {
      k.RecordTestata = g.RecordTestata;
      k.RecordRiga = g.RecordRiga;
    }
    f.Close();
  }
  ControllaIoLettura("");
  return k;
}

// ---------------------------------------------------------------------------------------------
// Writers on a given key

void ScriviTestata(RecChiaveDoc& k, bool nuovo, bool gemello) {
  TQorFile f;
  if (!ApriScrittura(f, "TST", DIM_TESTATA_DOC, gemello, "Archivio testata doc. anno '", nuovo)) return;
  const int64_t n = f.Size();
  if (k.RecordTestata < 0 || k.RecordTestata >= n) {
    k.RecordTestata = static_cast<int32_t>(n);
  } else {
    // A header that belongs to another document is never overwritten: this one goes to the end.
    TRecBuf b(DIM_TESTATA_DOC);
    RecTestataDoc altra;
    if (f.ReadAt(k.RecordTestata, b.Data())) {
      LeggiTestataRecord(b, altra);
      if (altra.Stato == 'N' && altra.Progressivo2 > 0 && DocAttivo.NumDocAttivo > 0 && altra.Progressivo2 != DocAttivo.NumDocAttivo) {
        RegistraLogDocumento(f.Path() + " ERRORE >>> TESTATA DI ALTRO DOC. <<< LETNUMDOC=" + std::to_string(DocAttivo.NumDocAttivo) +
                             " .NumDoc=" + std::to_string(altra.Progressivo2));
        k.RecordTestata = static_cast<int32_t>(n);
      }
    }
  }
  TestataDoc.Stato = 'N';
  TestataDoc.Progressivo = DocAttivo.NumDocAttivo;
  TestataDoc.Progressivo2 = DocAttivo.NumDocAttivo;
  TRecBuf b(DIM_TESTATA_DOC);
  ScriviTestataRecord(TestataDoc, b);
  if (!f.WriteAt(k.RecordTestata, b.Data())) scritturaFallita = true;
  f.Close();
  ControllaIoScrittura(f.Path());
}

bool RigheDiverse(const RecRigaLista& a, const RecRigaLista& b) {
  return a.Codice != b.Codice || a.Descrizione != b.Descrizione || a.UnitaMisura != b.UnitaMisura ||
         a.Quantita != b.Quantita || a.Colli != b.Colli || a.Prezzo != b.Prezzo || a.Costo != b.Costo ||
         a.CodiceIva != b.CodiceIva || a.Sconto1 != b.Sconto1 || a.Sconto2 != b.Sconto2 || a.Sconto3 != b.Sconto3 ||
         a.CategoriaA != b.CategoriaA || a.CategoriaB != b.CategoriaB || a.CategoriaC != b.CategoriaC ||
         a.CategoriaMerc != b.CategoriaMerc;
}

bool ScriviRighe(RecChiaveDoc& k, bool nuovo, bool gemello) {
  if (!ListaRigheDoc.PrimaRigaDoc) {
    const bool aveva = k.RecordRiga != NESSUN_RECORD;
    k.RecordRiga = NESSUN_RECORD;
    return aveva;
  }
  TQorFile f;
  if (!ApriScrittura(f, "DTT", DIM_DETTAGLIO_DOC, gemello, "Archivio dettaglio doc. anno '", nuovo)) return false;
  const int64_t dimensionePrima = f.Size();
  int64_t dimensione = dimensionePrima;
  bool accoda = k.RecordRiga < 0 || k.RecordRiga >= dimensione;
  bool accodato = false;
  int32_t conteggio = 0;
  bool contoLetto = false;
  bool modificate = false;
  int64_t corrente = k.RecordRiga;
  int64_t precedente = NESSUN_RECORD;
  std::unordered_set<int64_t> scritti;  // a chain looping back never overwrites a line of this save
  RecDettaglioDoc d;
  for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) {
    const bool ultima = r->Psucc == nullptr;
    if (!accoda && corrente >= 0 && corrente < dimensione && !scritti.count(corrente)) {
      if (!LeggiDettaglioA(f, corrente, d)) break;
      if (d.Progressivo != DocAttivo.NumDocAttivo && d.Progressivo > 0 && DocAttivo.NumDocAttivo > 0) {
        RegistraLogDocumento(f.Path() + "ERRORE >>> NUM. DOC. DIVERSO <<< LETNUMDOC=" + std::to_string(DocAttivo.NumDocAttivo) +
                             " .NumDoc=" + std::to_string(d.Progressivo));
        accoda = true;
      } else {
        if (RigheDiverse(d.Riga, r->Riga)) modificate = true;
        const int32_t successiva = d.Succ;
        d.Riga = r->Riga;
        d.CodiceArticolo = r->Articolo ? r->Articolo->CodiceInt : NESSUN_RECORD;
        d.Progressivo = DocAttivo.NumDocAttivo;
        d.Stato = 'N';
        if (ultima) {
          if (d.Succ != NESSUN_RECORD) modificate = true;
          d.Succ = NESSUN_RECORD;
        }
        if (!ScriviDettaglioA(f, corrente, d)) {
        scritturaFallita = true;
        break;
      }
        scritti.insert(corrente);
        precedente = corrente;
        corrente = successiva;
        continue;
      }
    }
    accoda = true;
    if (!accodato && !gemello) {
      // The recorded count tells whether the file lost records since the last append.
      LeggiContaRighe(conteggio, false);
      contoLetto = true;
    }
    accodato = true;
    d = RecDettaglioDoc{};
    d.Riga = r->Riga;
    d.Succ = NESSUN_RECORD;
    d.Progressivo = DocAttivo.NumDocAttivo;
    d.CodiceArticolo = r->Articolo ? r->Articolo->CodiceInt : NESSUN_RECORD;
    d.Stato = 'N';
    const int64_t nuovo_rec = dimensione;
    if (!ScriviDettaglioA(f, nuovo_rec, d)) {
        scritturaFallita = true;
        break;
      }
    ++dimensione;
    scritti.insert(nuovo_rec);
    if (precedente != NESSUN_RECORD) {
      RecDettaglioDoc p;
      if (!LeggiDettaglioA(f, precedente, p)) break;
      p.Succ = static_cast<int32_t>(nuovo_rec);
      if (!ScriviDettaglioA(f, precedente, p)) {
        scritturaFallita = true;
        break;
      }
    } else {
      k.RecordRiga = static_cast<int32_t>(nuovo_rec);
    }
    precedente = nuovo_rec;
    modificate = true;
  }
  f.Close();
  ControllaIoScrittura(f.Path());
  if (accodato) {
    if (gemello) {
      ScriviContaRighe(static_cast<int32_t>(dimensione), true);
    } else {
      const bool corto = contoLetto && dimensionePrima < conteggio;
      if (corto) {
        std::string data;
        LeggiDataProgramma(data);
        RegistraLogDocumento(f.Path() + " ERRORE >>> Numero di record su file <<< FileSize=" +
                             std::to_string(dimensionePrima) + " UltmFileSize=" + std::to_string(conteggio) +
                             " LetNumDoc=" + std::to_string(DocAttivo.NumDocAttivo) + " [v." + data + "]");
      }
      if (corto || conteggio < dimensione) ScriviContaRighe(static_cast<int32_t>(dimensione), false);
    }
  }
  return modificate;
}

// Writes the key; spostato tells whether a new document had to move past used keys.
void ScriviChiave(RecChiaveDoc& k, bool nuovo, bool gemello, bool& spostato) {
  spostato = false;
  if (DocAttivo.NumDocAttivo < 1) {
    RegistraLogDocumento("ERRORE >>> NUM. DOC. Minore di Zero <<< LETNUMDOC=" + std::to_string(DocAttivo.NumDocAttivo) +
                         " Testata.NumDoc=" + std::to_string(TestataDoc.Progressivo));
    DocAttivo.NumDocAttivo = nuovo ? 1 : (TestataDoc.Progressivo < 1 ? 1 : TestataDoc.Progressivo);
  }
  k.NumeroDoc = TestataDoc.NumeroDoc;
  k.SegniUscita = TestataDoc.SegniUscita;
  k.Incassato = TestataDoc.Incassato;
  k.Aggiornamenti = TestataDoc.Aggiornamenti;
  k.DataChiave = ChiaveData(TestataDoc.GiornoDoc, TestataDoc.MeseDoc, TestataDoc.AnnoDoc);
  TQorFile f;
  if (!ApriScrittura(f, "KEY", DIM_CHIAVE_DOC, gemello, "Archivio Key doc. anno '", nuovo)) return;
  const int64_t n = f.Size();
  if (n <= DocAttivo.NumDocAttivo) {
    for (int64_t i = n; i < DocAttivo.NumDocAttivo; ++i) {
      RecChiaveDoc vuota = ChiaveAzzerata();
      vuota.Progressivo = static_cast<int32_t>(i);
      if (!ScriviChiaveA(f, i, vuota)) break;
    }
  } else {
    RecChiaveDoc altra;
    if (nuovo && !gemello) {
      // The twin follows the main set's number; only the main set decides it.
      while (DocAttivo.NumDocAttivo < f.Size() && LeggiChiaveA(f, DocAttivo.NumDocAttivo, altra) && !ChiaveLibera(altra)) {
        ++DocAttivo.NumDocAttivo;
        spostato = true;
      }
    }
    if (!gemello && TipoDocInInsieme(TipiDocControlloSequenza) && DocAttivo.NumDocAttivo > 1 && TestataDoc.NumeroDoc > 0 &&
        DocAttivo.NumDocAttivo - 1 < f.Size() && LeggiChiaveA(f, DocAttivo.NumDocAttivo - 1, altra) && !ChiaveLibera(altra)) {
      if (altra.NumeroDoc >= TestataDoc.NumeroDoc)
        MostraAttenzione("Il numero del documento precedente è maggiore rispetto quello del documento attivo.");
      if (altra.DataChiave > k.DataChiave)
        MostraAttenzione("La data del documento precedente è successiva a quella del documento attivo. \r\nDoc. N." +
                         std::to_string(altra.Progressivo) + " del " + FormattaChiaveData(altra.DataChiave) +
                         " - Doc. N." + std::to_string(DocAttivo.NumDocAttivo) + " del >>> " +
                         FormattaChiaveData(k.DataChiave) + " <<<");
    }
  }
  k.Stato = 'N';
  k.Progressivo = DocAttivo.NumDocAttivo;
  if (!ScriviChiaveA(f, DocAttivo.NumDocAttivo, k)) scritturaFallita = true;
  f.Close();
  ControllaIoScrittura(f.Path());
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Reading

void LeggiRecordChiave(bool blocca, bool gemello) {
  AzzeraChiave();
  if (DocAttivo.NumDocAttivo <= 0) DocAttivo.NumDocAttivo = 1;
  if (blocca && BloccaDocumentiLettura()) return;
  TQorFile f;
  if (f.OpenRead(CreaNomeFileDoc("KEY", gemello), DIM_CHIAVE_DOC)) {
    if (DocAttivo.NumDocAttivo < f.Size()) LeggiChiaveA(f, DocAttivo.NumDocAttivo, ChiaveDoc);
    if (ChiaveDoc.Stato == 'A') AzzeraChiave();
    f.Close();
  }
  ControllaIoLettura("");
  SbloccaDocumentiSe(blocca);
}

void LeggiRecordTestata(bool blocca, bool gemello) {
  AzzeraTestata();
  if (ChiaveDoc.RecordTestata < 0 || ChiaveDoc.RecordTestata >= NESSUN_RECORD) return;
  if (blocca && BloccaDocumentiLettura()) return;
  TQorFile f;
  if (f.OpenRead(CreaNomeFileDoc("TST", gemello), DIM_TESTATA_DOC)) {
    TRecBuf b(DIM_TESTATA_DOC);
    if (ChiaveDoc.RecordTestata < f.Size() && f.ReadAt(ChiaveDoc.RecordTestata, b.Data())) LeggiTestataRecord(b, TestataDoc);
    f.Close();
  }
  ControllaIoLettura("");
  SbloccaDocumentiSe(blocca);
}

void LeggiRigheDocumento(bool svuota, bool blocca, bool messaggio, std::string& errore, bool gemello) {
  errore.clear();
  if (svuota) SvuotaRighe();
  if (ChiaveDoc.RecordRiga == NESSUN_RECORD) return;
  if (blocca && BloccaDocumentiLettura()) return;
  TQorFile f;
  const std::string percorso = CreaNomeFileDoc("DTT", gemello);
  // Read and write: a chain running into another document is cut in the file.
  if (!f.OpenReadWrite(percorso, DIM_DETTAGLIO_DOC) && !f.OpenRead(percorso, DIM_DETTAGLIO_DOC)) {
    ControllaIoLettura("");
    SbloccaDocumentiSe(blocca);
    return;
  }
  ++ControlliDoc.DocumentiLetti;
  const int64_t n = f.Size();
  const int32_t prog = ChiaveDoc.Progressivo;
  if (ChiaveDoc.RecordRiga < 0 || ChiaveDoc.RecordRiga >= n) {
    errore = "Doc. " + std::to_string(prog) + " Inizio dettaglio " + std::to_string(ChiaveDoc.RecordRiga) +
             " mentre il Max è " + std::to_string(n - 1);
  } else {
    std::string note;
    int64_t rec = ChiaveDoc.RecordRiga;
    int64_t precedente = -1;
    int64_t passi = 0;
    RecDettaglioDoc d;
    while (rec >= 0 && rec < n && rec < 100000000) {
      if (!LeggiDettaglioA(f, rec, d)) break;
      const bool propria = d.Progressivo == prog || d.Progressivo <= 0 || prog <= 0;
      // More steps than records: the chain loops back on itself and is cut like a foreign line.
      if (!propria || ++passi > n) {
        note = std::to_string(d.Progressivo) + " (dett=" + std::to_string(rec) + ") " + " (Key-Test=" +
               std::to_string(ChiaveDoc.RecordTestata) + ") ";
        if (precedente < 0) {
          ChiaveDoc.RecordRiga = NESSUN_RECORD;
        } else {
          RecDettaglioDoc p;
          if (LeggiDettaglioA(f, precedente, p)) {
            p.Succ = NESSUN_RECORD;
            ScriviDettaglioA(f, precedente, p);
          }
        }
        break;
      }
      RecRigaDoc* r = NuovaRiga();
      r->Riga = d.Riga;
      AccodaRiga(r);
      precedente = rec;
      rec = d.Succ;
    }
    if (!note.empty()) {
      errore = "Testata doc. " + std::to_string(prog) + " dett. " + note;
      if (messaggio) MostraErrore("Nella lettura del dettaglio del documento N. " + std::to_string(prog));
    }
  }
  f.Close();
  ControllaIoLettura(percorso);
  SbloccaDocumentiSe(blocca);
}

bool LeggiDocumento() {
  if (BloccaDocumentiLettura()) {
    MostraErrore("Nella lettura del documento N." + std::to_string(DocAttivo.NumDocAttivo));
    return false;
  }
  CreaCopieDocMancanti();
  std::string errore;
  LeggiRecordChiave(false, false);
  LeggiRecordTestata(false, false);
  LeggiRigheDocumento(true, false, false, errore, false);
  SbloccaDocumenti();
  if (errore.empty() && TestataDoc.Progressivo2 == ChiaveDoc.Progressivo) return true;

  const RecChiaveDoc principale = ChiaveDoc;
  const RecTestataDoc testataPrincipale = TestataDoc;
  LeggiRecordChiave(false, true);
  const RecChiaveDoc gemello = ChiaveDoc;
  if (ChiaveLibera(gemello) || gemello.Progressivo != DocAttivo.NumDocAttivo) {
    // The twin does not hold this document: it has nothing better than the main set, whose
    // reading stays (an empty document here would be saved over the main one).
    ChiaveDoc = principale;
    TestataDoc = testataPrincipale;
    LeggiRigheDocumento(true, false, false, errore, false);
    return true;
  }
  LeggiRecordTestata(false, true);
  LeggiRigheDocumento(true, false, true, errore, true);
  // The key in memory points into the main set, whatever was read from the twin.
  ChiaveDoc.RecordTestata = principale.RecordTestata;
  ChiaveDoc.RecordRiga = principale.RecordRiga;
  if (!errore.empty()) return true;
  // Only a twin whose header belongs to its key can repair the main set.
  if (TestataDoc.Progressivo2 != gemello.Progressivo) return true;
  // The repair appends header and lines to the main set: its own records are what disagreed.
  ChiaveDoc.RecordTestata = NESSUN_RECORD;
  ChiaveDoc.RecordRiga = NESSUN_RECORD;
  bool spostato = false;
  ScriviTestata(ChiaveDoc, false, false);
  ScriviRighe(ChiaveDoc, false, false);
  ScriviChiave(ChiaveDoc, false, false, spostato);
  return true;
}

bool LeggiTestataDocumento() {
  if (BloccaDocumentiLettura()) {
    MostraErrore("Nella lettura del documento N." + std::to_string(DocAttivo.NumDocAttivo));
    return false;
  }
  LeggiRecordChiave(false, false);
  LeggiRecordTestata(false, false);
  SbloccaDocumenti();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Saving

void ScriviTestataDocumento(bool nuovo, bool blocca, bool gemello) {
  if (blocca && BloccaDocumentiScrittura()) return;
  if (gemello) {
    RecChiaveDoc k = ChiaveGemello(nuovo, ChiaveDoc);
    ScriviTestata(k, nuovo, true);
  } else {
    ScriviTestata(ChiaveDoc, nuovo, false);
  }
  SbloccaDocumentiSe(blocca);
}

bool ScriviRigheDocumento(bool nuovo, bool blocca, bool gemello) {
  if (blocca && BloccaDocumentiScrittura()) return false;
  bool modificate;
  if (gemello) {
    RecChiaveDoc k = ChiaveGemello(nuovo, ChiaveDoc);
    modificate = ScriviRighe(k, nuovo, true);
  } else {
    modificate = ScriviRighe(ChiaveDoc, nuovo, false);
  }
  SbloccaDocumentiSe(blocca);
  return modificate;
}

void ScriviChiaveDocumento(bool nuovo, bool blocca, bool gemello) {
  if (blocca && BloccaDocumentiScrittura()) return;
  bool spostato = false;
  if (gemello) {
    RecChiaveDoc k = ChiaveGemello(nuovo, ChiaveDoc);
    ScriviChiave(k, nuovo, true, spostato);
  } else {
    ScriviChiave(ChiaveDoc, nuovo, false, spostato);
  }
  SbloccaDocumentiSe(blocca);
  if (spostato) MostraAttenzione("E' stato modificato il numero doc. in " + std::to_string(DocAttivo.NumDocAttivo));
}

void ScriviStatisticheRighe() {
  if (!ListaRigheDoc.PrimaRigaDoc) return;
  const std::string percorso = CreaNomeFileDoc("DSV", false);
  TQorFile f;
  bool aperto = false;
  for (int i = 0; i < kTentativi && !aperto; ++i) aperto = f.OpenReadWrite(percorso, DIM_DETTAGLIO_DOC);
  if (!aperto) {
    ControllaIoLettura("");
    if (!f.Create(percorso, DIM_DETTAGLIO_DOC)) {
      ControllaIoScrittura(percorso);
      return;
    }
  }
  int64_t n = f.Size();
  const int32_t inizio = static_cast<int32_t>(n < 1 ? 1 : n);
  const int32_t oggi = CompattaData(DataOggi.GiornoOggi, DataOggi.MeseOggi, DataOggi.AnnoOggi);
  std::string blocco;
  TRecBuf b(DIM_DETTAGLIO_DOC);
  for (const RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) {
    RecDettaglioDoc d;
    d.Riga = r->Riga;
    d.Succ = oggi;
    d.Progressivo = DocAttivo.NumDocAttivo;
    d.CodiceArticolo = inizio;
    d.Stato = 'N';
    ScriviDettaglioRecord(d, b);
    blocco += b.Bytes();
  }
  f.WriteAt(n, blocco.data(), static_cast<int64_t>(blocco.size() / DIM_DETTAGLIO_DOC));
  f.Close();
  ControllaIoScrittura(percorso);
}

bool SalvaDocumento(bool nuovo) {
  if (BloccaDocumentiScrittura()) {
    MostraErrore("Nel salvataggio del documento N." + std::to_string(DocAttivo.NumDocAttivo));
    return false;
  }
  // A new document never goes over a used key, in single-user use too.
  if (nuovo && !CercaNumeroLibero(false) && ParametriDocumento.InizializzaNumero) {
    TestataDoc.NumeroDoc = DocAttivo.NumDocAttivo;
    TestataDoc.NumeroDocTesto = FormattaInteroZero(DocAttivo.NumDocAttivo).substr(0, 10);
  }
  CreaCopieDocMancanti();
  // The main set through ChiaveDoc, which keeps its record numbers; the twin through its own key.
  scritturaFallita = false;
  bool spostato = false;
  ScriviTestata(ChiaveDoc, nuovo, false);
  const bool modificate = ScriviRighe(ChiaveDoc, nuovo, false);
  ScriviChiave(ChiaveDoc, nuovo, false, spostato);
  if (scritturaFallita) {
    // The main set did not take the document: the twin is left as it was, so that it still
    // matches what the main set held.
    SbloccaDocumenti();
    return false;
  }
  RecChiaveDoc gemello = ChiaveGemello(nuovo, ChiaveDoc);
  bool spostatoGemello = false;
  ScriviTestata(gemello, nuovo, true);
  ScriviRighe(gemello, nuovo, true);
  ScriviChiave(gemello, nuovo, true, spostatoGemello);
  if (modificate) ScriviStatisticheRighe();
  SbloccaDocumenti();
  if (spostato) MostraAttenzione("E' stato modificato il numero doc. in " + std::to_string(DocAttivo.NumDocAttivo));
  return true;
}

bool SalvaTestataDocumento() {
  if (BloccaDocumentiScrittura()) {
    MostraErrore("Nel salvataggio del documento N." + std::to_string(DocAttivo.NumDocAttivo));
    return false;
  }
  bool spostato = false;
  ScriviTestata(ChiaveDoc, false, false);
  ScriviChiave(ChiaveDoc, false, false, spostato);
  SbloccaDocumenti();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Numbers

bool LeggiProssimoNumero() {
  if (BloccaDocumentiLettura()) return false;
  int32_t ultimo = 0;
  const EsitoNumero esito = LeggiUltimoNumero(ultimo);
  SbloccaDocumenti();
  DocAttivo.NumDocAttivo = (ultimo < 0 ? 0 : ultimo) + 1;
  return esito == EsitoNumero::Letto;
}

void ScriviUltimoNumero() {
  if (BloccaDocumentiScrittura()) return;
  ScriviPrimoNumero(CreaNomeFileDoc("NID", false), DocAttivo.NumDocAttivo < 0 ? 0 : DocAttivo.NumDocAttivo);
  SbloccaDocumenti();
}

void AggiornaUltimoNumero() {
  // Read and write under one exclusive lock: two stations raising the number at once never let
  // the lower one win.
  if (BloccaDocumentiScrittura()) return;
  int32_t ultimo = 0;
  if (LeggiUltimoNumero(ultimo) == EsitoNumero::Letto) {
    if (DocAttivo.NumDocAttivo >= ultimo + 1) ScriviPrimoNumero(CreaNomeFileDoc("NID", false), DocAttivo.NumDocAttivo < 0 ? 0 : DocAttivo.NumDocAttivo);
  } else {
    // No readable last number: the keys (which already hold this document) give it back.
    ScriviPrimoNumero(CreaNomeFileDoc("NID", false), DocAttivo.NumDocAttivo > ultimo ? DocAttivo.NumDocAttivo : ultimo);
  }
  SbloccaDocumenti();
}

int32_t CalcolaNumeroProposto(int32_t n, bool modifica) {
  if (!modifica) return n;
  return n - 1 < 1 ? 1 : n - 1;
}

bool CercaNumeroLibero(bool blocca) {
  if (blocca && BloccaDocumentiLettura()) return true;
  const int32_t vecchio = DocAttivo.NumDocAttivo < 1 ? 1 : DocAttivo.NumDocAttivo;
  TQorFile f;
  if (f.OpenRead(CreaNomeFileDoc("KEY", false), DIM_CHIAVE_DOC)) {
    RecChiaveDoc k;
    if (DocAttivo.NumDocAttivo < 1) DocAttivo.NumDocAttivo = 1;
    while (DocAttivo.NumDocAttivo < f.Size() && LeggiChiaveA(f, DocAttivo.NumDocAttivo, k) && !ChiaveLibera(k)) ++DocAttivo.NumDocAttivo;
    f.Close();
  }
  ControllaIoLettura("");
  SbloccaDocumentiSe(blocca);
  if (DocAttivo.NumDocAttivo == vecchio) return true;
  MostraAttenzione("Documento esistente. E' stato modificato il numero del nuovo documento da " +
                   std::to_string(vecchio) + " a " + std::to_string(DocAttivo.NumDocAttivo));
  return false;
}

void LeggiContaRighe(int32_t& n, bool gemello) {
  n = 0;
  if (!LeggiPrimoNumero(CreaNomeFileDoc("DAT", gemello), n)) n = 0;
}

void ScriviContaRighe(int32_t n, bool gemello) { ScriviPrimoNumero(CreaNomeFileDoc("DAT", gemello), n); }

// ---------------------------------------------------------------------------------------------
// Searching, checking, logging

namespace {

int32_t CercaDocumentoDoppioChiavi(int32_t destinatario, int32_t progressivo, int32_t data, int32_t numero,
                                   bool conNumero) {
  if (BloccaDocumentiLettura()) return 0;
  int32_t trovato = 0;
  TQorFile f;
  if (f.OpenRead(CreaNomeFileDoc("KEY", false), DIM_CHIAVE_DOC)) {
    RecChiaveDoc k;
    const int64_t n = f.Size();
    for (int64_t i = 0; i < n && trovato == 0; ++i) {
      if (!LeggiChiaveA(f, i, k)) break;
      if (ChiaveLibera(k) || k.Progressivo == progressivo) continue;
      if (k.CodiceDestinatario != destinatario || k.DataChiave != data) continue;
      if (conNumero && k.NumeroDoc != numero) continue;
      trovato = k.Progressivo;
    }
    f.Close();
  }
  ControllaIoLettura("");
  SbloccaDocumenti();
  return trovato;
}

int32_t CercaDocumentoDoppioTestate(int32_t destinatario, int32_t progressivo, int giorno, int mese, int anno,
                                    const std::string& numeroTesto) {
  if (BloccaDocumentiLettura()) return 0;
  int32_t trovato = 0;
  TQorFile f;
  if (f.OpenRead(CreaNomeFileDoc("TST", false), DIM_TESTATA_DOC)) {
    TRecBuf b(DIM_TESTATA_DOC);
    RecTestataDoc t;
    const std::string cercato = Maiuscolo(TogliSpazi(numeroTesto));
    const int64_t n = f.Size();
    for (int64_t i = 0; i < n && trovato == 0; ++i) {
      if (!f.ReadAt(i, b.Data())) break;
      LeggiTestataRecord(b, t);
      if (t.Stato == 'A' || t.Stato == 'V' || t.Progressivo2 == progressivo) continue;
      if (t.CodiceDestinatario != destinatario || t.GiornoDoc != giorno || t.MeseDoc != mese || t.AnnoDoc != anno)
        continue;
      if (Maiuscolo(TogliSpazi(t.NumeroDocTesto)) != cercato) continue;
      trovato = t.Progressivo2;
    }
    f.Close();
  }
  ControllaIoLettura("");
  SbloccaDocumenti();
  return trovato;
}

}  // namespace

int32_t CercaDocumentoDoppio(int32_t destinatario, int32_t progressivo, int giorno, const std::string& numeroTesto,
                             int mese, int anno) {
  if (!TipoDocInInsieme(TipiDocNumeroFornitore))
    return CercaDocumentoDoppioChiavi(destinatario, progressivo, ChiaveData(giorno, mese, anno), 0, false);
  if (ParametriDocumento.NumeroAlfanumerico)
    return CercaDocumentoDoppioTestate(destinatario, progressivo, giorno, mese, anno, numeroTesto);
  bool errore = false;
  int numero = LeggiIntero(TogliSpazi(numeroTesto), errore);
  if (errore) numero = 1;
  return CercaDocumentoDoppioChiavi(destinatario, progressivo, ChiaveData(giorno, mese, anno), numero, true);
}

namespace {

// Something stands at the path: a file, or anything else that will not open as one.
bool EsisteVoceDoc(const std::string& percorso) { return FileExists(percorso) || DirectoryExists(percorso); }

// One set (kind, series, year) under the set's shared lock, held by the caller. Files that are
// there but cannot be opened or read are findings: skipping them quietly would let the run end
// saying that nothing was wrong.
void ControllaSetDocumenti(const std::string& dove, const std::string& etichetta, bool& errori) {
  const std::string chiavi = CreaNomeFileDoc("KEY", false);
  TQorFile f;
  if (!f.OpenRead(chiavi, DIM_CHIAVE_DOC)) {
    ControllaIoLettura("");
    ScriviErroreArchivio(dove + " non controllato: impossibile aprire il file " + ExtractFileName(chiavi));
    errori = true;
    return;
  }
  const std::string righe = CreaNomeFileDoc("DTT", false);
  bool righeLeggibili = true;
  if (EsisteVoceDoc(righe)) {
    TQorFile r;
    righeLeggibili = r.OpenRead(righe, DIM_DETTAGLIO_DOC);
    if (righeLeggibili) r.Close();
    ControllaIoLettura("");
    if (!righeLeggibili) {
      ScriviErroreArchivio(dove + " dettaglio non controllato: impossibile aprire il file " + ExtractFileName(righe));
      errori = true;
    }
  }
  const int64_t ultimo = f.Size() - 1;
  TDateTime ultimoAvviso = 0;
  for (int64_t i = 1; i <= ultimo; ++i) {
    RecChiaveDoc k;
    if (!LeggiChiaveA(f, i, k)) {
      ControllaIoLettura("");
      ScriviErroreArchivio(dove + " k=" + std::to_string(i) + " errore di lettura del file " + ExtractFileName(chiavi));
      errori = true;
      break;
    }
    if (k.Stato == 'A' || ChiaveLibera(k)) continue;
    DocAttivo.NumDocAttivo = static_cast<int32_t>(i);
    ChiaveDoc = k;
    LeggiRecordTestata(false, false);
    const std::string doc = dove + " k=" + std::to_string(i);
    if (TestataDoc.Progressivo2 != ChiaveDoc.Progressivo) {
      ++ControlliDoc.ErroriTestata;
      ScriviErroreArchivio(doc + " nella Testata (Key=" + std::to_string(ChiaveDoc.Progressivo) + ") - (Test=" +
                           std::to_string(TestataDoc.Progressivo2) + ")");
      errori = true;
    }
    if (righeLeggibili) {
      std::string errore;
      LeggiRigheDocumento(true, false, false, errore, false);
      if (!errore.empty()) {
        ++ControlliDoc.ErroriDettaglio;
        ScriviErroreArchivio(doc + " " + errore);
        errori = true;
      }
    }
    const TDateTime adesso = Now();
    if (adesso - ultimoAvviso >= 1.0 / 86400) {
      ultimoAvviso = adesso;
      AggiornaTestoAttesa(etichetta + " (" + std::to_string(i) + "/" + std::to_string(ultimo) + ")");
    }
  }
  f.Close();
  ControllaIoLettura("");
}

}  // namespace

void ControllaDocumentiTipo(uint32_t tipo, int32_t primoAnno, int32_t ultimoAnno, bool& errori) {
  DocAttivo.TipoDocAttivo = tipo;
  AggiornaTestoAttesa("Controllo -> " + LeggiNomeTipoDoc());
  int primaSerie = 0, ultimaSerie = NUM_BOLLETTARI - 1;
  if (primoAnno == DataOggi.AnnoOggi && ultimoAnno == DataOggi.AnnoOggi && BollettarioUnico()) {
    primaSerie = ultimaSerie = LeggiBollettario();
  }
  const std::string nome = LeggiNomeTipoDoc();
  for (int serie = primaSerie; serie <= ultimaSerie; ++serie) {
    ImpostaBollettario(serie);
    const std::string lettera(1, LeggiLetteraBollettario());
    for (int32_t anno = primoAnno; anno <= ultimoAnno; ++anno) {
      DocAttivo.AnnoLavoro = anno;
      const int32_t lettiPrima = ControlliDoc.DocumentiLetti;
      const std::string dove = nome + " Anno " + std::to_string(anno) + "/" + lettera;
      // A set without its key file does not exist: nothing to check and nothing to report.
      if (EsisteVoceDoc(CreaNomeFileDoc("KEY", false))) {
        // Other stations may be saving: the set is read under its shared lock, or not at all.
        if (BloccaDocumentiLettura()) {
          ScriviErroreArchivio(dove + " non controllato: archivio occupato da un'altra postazione");
          errori = true;
        } else {
          ControllaSetDocumenti(dove, ControlliDoc.Etichetta + ": Anno " + std::to_string(anno) + "/" + lettera, errori);
          SbloccaDocumenti();
        }
      }
      ControlliDoc.Riepilogo += " - " + nome + " " + std::to_string(anno) + "/" + lettera + "(" +
                                std::to_string(ControlliDoc.DocumentiLetti - lettiPrima) + ") ";
    }
  }
  SvuotaRighe();
}

void RegistraLogDocumento(const std::string& testo) {
  ScriviLogArchivio(2, testo + " [" + LeggiNomeTipoDocCompleto() + " ND=" + FormattaIntero(DocAttivo.NumDocAttivo) +
                           FormattaSuffissoBollettario() + " NF=" + LeggiNumeroDocumento() + " - " +
                           TestataDoc.NomeDestinatario + "]" + FormattaSiglaFileDoc());
}

void LeggiDataProgramma(std::string& testo) {
  testo.clear();
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  if (n <= 0) return;
  TDateTime quando = 0;
  if (FileAge(std::string(buf, static_cast<size_t>(n)), quando)) testo = FormattaDataSistema(quando);
}

void AzzeraStatoDocumentiFile() {
  AzzeraStatoArticoliDoc();
  AzzeraStatoTotali();
  AzzeraStatoServiziAnagrafica();
  AzzeraChiave();
  ControlliDoc = RecControlliDoc{};
  SvuotaRighe();
}
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoDocumentiFile);
