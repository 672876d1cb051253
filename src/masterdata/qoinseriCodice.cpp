#include "masterdata/qoinseriCodice.h"

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoArcVal.h"
#include "archive/qoDocFile.h"
#include "archive/qoParDoc.h"
#include "archive/qoRecBuf.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglLiPe.h"
#include "archive/qoglPnoM.h"
#include "archive/qoglRighe.h"
#include "common/qoCartProg.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoRegistraz.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"

ServizioDi<TRiscriviCodiceMag> RiscriviCodiceMag{"RiscriviCodiceMag"};

namespace qoinseriCodice {
namespace {

// The first year whose journal the program may hold, as the conversion of old journals counts.
constexpr int kPrimoAnno = 1994;
// The documents named in the question; the rest are counted.
constexpr size_t kDocumentiNominati = 10;

int UltimoAnno() { return DataOggi.AnnoOggi + 1; }

// The current document, its set and the series of every kind, put back as they were: the item
// window may have been opened from a document window, whose document is in memory.
class TDocumentoConservato {
 public:
  TDocumentoConservato()
      : doc_(DocAttivo), chiave_(ChiaveDoc), testata_(TestataDoc), righe_(ListaRigheDoc), parametri_(ParametriDocumento) {
    std::copy(std::begin(Bollettari), std::end(Bollettari), bollettari_.begin());
    ListaRigheDoc = RecListaRigheDoc{};
  }
  ~TDocumentoConservato() {
    SvuotaRighe();
    ListaRigheDoc = righe_;
    DocAttivo = doc_;
    ChiaveDoc = chiave_;
    TestataDoc = testata_;
    ParametriDocumento = parametri_;
    std::copy(bollettari_.begin(), bollettari_.end(), std::begin(Bollettari));
  }
  TDocumentoConservato(const TDocumentoConservato&) = delete;
  TDocumentoConservato& operator=(const TDocumentoConservato&) = delete;

 private:
  RecDocAttivo doc_;
  RecChiaveDoc chiave_;
  RecTestataDoc testata_;
  RecListaRigheDoc righe_;
  RecParametriDocumento parametri_;
  std::array<RecBollettari, NUM_TABELLE_TIPI_DOC> bollettari_;
};

void Rendi(const RecContestoDoc& d) {
  DocAttivo.TipoDocAttivo = d.Tipo;
  ImpostaBollettario(d.Bollettario);
  DocAttivo.AnnoLavoro = d.Anno;
  DocAttivo.NumDocAttivo = d.Numero;
}

// "Ordini Clienti N. 2/B del 2025" of the current document.
std::string NomeDocumento() {
  return LeggiNomeTipoDoc() + " N. " + std::to_string(DocAttivo.NumDocAttivo) + FormattaSuffissoBollettario() +
         " del " + std::to_string(DocAttivo.AnnoLavoro);
}

// Not closed yet: an order or a quote not transferred, a delivery note not invoiced, an invoice
// whose warehouse posting is not made.
bool DocumentoAperto(TipoDocumento tipo, const RecChiaveDoc& k) {
  switch (tipo) {
    case 1:
    case 5: return (k.Aggiornamenti & 1) == 0;
    case 2:
    case 6: return k.Incassato == 0;
    default: return k.Aggiornamenti == 0;
  }
}

// The line is the item's: its code text is the old code and it is not another item's (a line
// stores the item it was saved with).
// A line of no item now that was saved with one: the item was deleted and the line is its history.
// A line typed with a code no item ever had (saved with none) is no item's.
bool RigaDiArticoloCancellato(RecRigaDoc* r) { return r->ArticoloSalvato != NESSUN_RECORD && !LeggiArticoloRiga(r); }

// A line of the item, or with no item of a deleted one.
bool RigaDellArticolo(RecRigaDoc* r, const std::string& vecchio, const ELEM* articolo) {
  return Maiuscolo(TogliSpazi(r->Riga.Codice)) == Maiuscolo(vecchio) &&
         (articolo ? LeggiArticoloRiga(r) == articolo : RigaDiArticoloCancellato(r));
}

// Whether the year's file holds a movement of the code (compared as the rewrite replaces it:
// the stored text, exactly).
bool AnnoUsaCodice(int anno, bool quantita, const std::string& codice, bool& occupato) {
  if (!FileExists(PercorsoPnotaMag(anno, quantita))) return false;
  TLettorePnotaMag lettore;
  if (!lettore.Apri(anno, quantita)) {
    occupato = true;
    return false;
  }
  try {
    const char* dati = nullptr;
    size_t n = 0;
    while (lettore.Prossimo(dati, n))
      for (size_t i = 0; i < n; ++i)
        if (TVistaMovMag(dati + i * DIM_MOV_MAG).CodArt() == codice) return true;
  } catch (const EInOutError& e) {
    ScriviLogDebug("CercaUsiCodiceArticolo " + PercorsoPnotaMag(anno, quantita), e.ErrorCode);
    occupato = true;
  }
  return false;
}

// Every record of a file, read whole; false when it cannot be opened or read.
bool LeggiRecordFile(const std::string& percorso, int dimensione, std::vector<TRecBuf>& record) {
  record.clear();
  TQorFile f;
  if (!f.OpenRead(percorso, dimensione)) return false;
  try {
    const int64_t totale = std::max<int64_t>(f.Size(), 0);
    std::string dati(static_cast<size_t>(totale * dimensione), '\0');
    if (totale > 0) f.CheckedRead(dati.data(), totale);
    const size_t d = static_cast<size_t>(dimensione);
    for (size_t n = 0; n < static_cast<size_t>(totale); ++n) record.emplace_back(dati.substr(n * d, d));
  } catch (const EInOutError& e) {
    ScriviLogDebug("CercaUsiCodiceArticolo " + percorso, e.ErrorCode);
    return false;
  }
  return true;
}

// The records of the personal lists' lines of the code (read whole; readers take no lock), and
// their owners. False when the file exists and cannot be read.
bool RigheListiniCodice(const std::string& codice, std::vector<int64_t>& record, std::set<int32_t>& clienti) {
  record.clear();
  clienti.clear();
  if (!ArchClienti) return true;
  const std::string percorso = PercorsoListinoPers("DTT");
  if (!FileExists(percorso)) return true;
  const std::string cercato = NormalizzaCodiceListinoPers(codice);
  std::vector<TRecBuf> righe;
  if (!LeggiRecordFile(percorso, DIM_LISTINO_PERS, righe)) return false;
  RecListinoPers l;
  for (size_t n = 1; n < righe.size(); ++n) {
    LeggiListinoPersRecord(righe[n], l);
    if (l.Stato != 'N' || NormalizzaCodiceListinoPers(l.Codice) != cercato) continue;
    record.push_back(static_cast<int64_t>(n));
    clienti.insert(l.Cliente);
  }
  return true;
}

// The keys of the current set (main file); false when it exists and cannot be read.
bool LeggiChiaviSet(std::vector<RecChiaveDoc>& chiavi) {
  chiavi.clear();
  std::vector<TRecBuf> record;
  if (!LeggiRecordFile(CreaNomeFileDoc("KEY", false), DIM_CHIAVE_DOC, record)) return false;
  chiavi.resize(record.size());
  for (size_t n = 0; n < record.size(); ++n) LeggiChiaveRecord(record[n], chiavi[n]);
  return true;
}

// Reads the current document afresh; false when it could not be read (its set busy).
bool LeggiDocumentoCorrente() {
  AzzeraChiave();
  AzzeraTestata();
  SvuotaRighe();
  return LeggiDocumento() && ChiaveDoc.Stato == 'N';
}

// Every open document of every kind, series and year, read in turn as the current document (its
// lines in ListaRigheDoc); occupato gets what could not be read.
void PerOgniDocumentoAperto(const std::function<void(const RecContestoDoc&)>& documento,
                            const std::function<void(const std::string&)>& occupato) {
  for (TipoDocumento tipo = 1; tipo <= 7; ++tipo) {
    DocAttivo.TipoDocAttivo = tipo;
    for (int serie = 0; serie < NUM_BOLLETTARI; ++serie) {
      ImpostaBollettario(serie);
      for (int anno = kPrimoAnno; anno <= UltimoAnno(); ++anno) {
        DocAttivo.AnnoLavoro = anno;
        if (!FileExists(CreaNomeFileDoc("KEY", false))) continue;
        std::vector<RecChiaveDoc> chiavi;
        if (!LeggiChiaviSet(chiavi)) {
          occupato(LeggiNomeTipoDoc() + FormattaSuffissoBollettario() + " del " + std::to_string(anno));
          continue;
        }
        for (size_t n = 1; n < chiavi.size(); ++n) {
          if (ChiaveLibera(chiavi[n]) || !DocumentoAperto(tipo, chiavi[n])) continue;
          DocAttivo.NumDocAttivo = static_cast<int32_t>(n);
          if (!LeggiDocumentoCorrente()) {
            occupato(NomeDocumento());
            continue;
          }
          documento({tipo, anno, serie, static_cast<int32_t>(n)});
          SvuotaRighe();
        }
      }
    }
  }
}

void CercaDocumenti(const std::string& vecchio, const ELEM* articolo, UsiCodiceArticolo& usi) {
  PerOgniDocumentoAperto(
      [&](const RecContestoDoc& d) {
        for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc)
          if (RigaDellArticolo(r, vecchio, articolo)) {
            usi.Documenti.push_back(d);
            break;
          }
      },
      [&](const std::string& nome) { usi.Occupati.push_back(nome); });
}

std::string ElencoAnni(const std::vector<int>& anni) {
  std::string s;
  for (int a : anni) s += (s.empty() ? "" : ", ") + std::to_string(a);
  return s;
}

std::string ElencoTesti(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& t : v) s += (s.empty() ? "" : "; ") + t;
  return s;
}

// Where a code is at work, one line each.
std::string ElencoUsi(const UsiCodiceArticolo& usi) {
  std::string t;
  if (!usi.Anni.empty()) t += "\n- Magazzino (movimenti e quantità attuale) degli anni " + ElencoAnni(usi.Anni);
  if (!usi.Clienti.empty()) t += "\n- Listini personalizzati di " + std::to_string(usi.Clienti.size()) + " clienti";
  if (!usi.Documenti.empty()) {
    std::vector<std::string> nomi;
    for (size_t i = 0; i < usi.Documenti.size() && i < kDocumentiNominati; ++i) {
      Rendi(usi.Documenti[i]);
      nomi.push_back(NomeDocumento());
    }
    if (usi.Documenti.size() > kDocumentiNominati)
      nomi.push_back("altri " + std::to_string(usi.Documenti.size() - kDocumentiNominati));
    t += "\n- Documenti non ancora evasi o registrati: " + ElencoTesti(nomi);
  }
  if (!usi.Sospese.empty()) {
    std::vector<std::string> nomi;
    for (const std::string& p : usi.Sospese) nomi.push_back(EstraiNomeFile(p));
    t += "\n- Vendite, scarichi o carichi sospesi su questa postazione: " + ElencoTesti(nomi);
  }
  return t;
}

// The question's text, naming what will be changed.
std::string TestoDomanda(const std::string& vecchio, const std::string& nuovo, const UsiCodiceArticolo& usi) {
  return "Il codice articolo \"" + vecchio + "\" è usato in:" + ElencoUsi(usi) + "\nSostituire il codice con \"" +
         nuovo + "\" in tutti prima di salvare l'articolo?";
}

// Everything the carry writes, taken before anything changes, and let go at the end.
class TPresi {
 public:
  TPresi() = default;
  TPresi(const TPresi&) = delete;
  TPresi& operator=(const TPresi&) = delete;
  ~TPresi() {
    for (int s : slot_) SbloccaArchivio(s, true, false);
    for (const std::string& n : nomi_) SbloccaFileArchivio(n);
  }
  // A slot for writing (one slot may guard several years); false when another station holds it.
  bool Slot(int slot) {
    if (std::find(slot_.begin(), slot_.end(), slot) != slot_.end()) return true;
    if (BloccaArchivio(slot, false)) return false;
    slot_.push_back(slot);
    return true;
  }
  // The current document's named lock, as its window holds it; false when it is held elsewhere
  // (also by a window of this station, whose copy in memory would be saved over the carry).
  bool Documento() {
    const std::string chiave = CreaChiaveDocumento();
    if (FileBloccatoQui(chiave) || !BloccaFileArchivio(chiave, "Documenti")) return false;
    if (Rete.MultiUtenteOk) nomi_.push_back(chiave);
    return true;
  }

 private:
  std::vector<int> slot_;
  std::vector<std::string> nomi_;
};

// The personal lists' lines of the code renamed in place, under slot 56 (taken by the caller),
// the loaded list too.
bool RinominaListini(const std::string& vecchio, const std::string& nuovo) {
  std::vector<int64_t> record;
  std::set<int32_t> clienti;
  if (!RigheListiniCodice(vecchio, record, clienti)) return false;
  if (!record.empty()) {
    const std::string percorso = PercorsoListinoPers("DTT");
    TQorFile f;
    if (!f.OpenReadWrite(percorso, DIM_LISTINO_PERS)) return false;
    try {
      TRecBuf b(DIM_LISTINO_PERS);
      RecListinoPers l;
      for (int64_t n : record) {
        f.CheckedReadAt(n, b.Bytes().data());
        LeggiListinoPersRecord(b, l);
        l.Codice = NormalizzaCodiceListinoPers(nuovo);
        ScriviListinoPersRecord(l, b);
        f.CheckedWriteAt(n, b.Bytes().data());
      }
    } catch (const EInOutError& e) {
      ScriviLogDebug("RiportaCodiceArticolo " + percorso, e.ErrorCode);
      return false;
    }
    if (!f.Close()) return false;
  }
  if (RigaListinoPers* r = TrovaRigaListinoPers(vecchio)) r->Dati.Codice = NormalizzaCodiceListinoPers(nuovo);
  return true;
}

// One open document read again and saved with its lines of the item renamed.
bool RinominaDocumento(const RecContestoDoc& d, const std::string& vecchio, const std::string& nuovo,
                       const ELEM* articolo) {
  Rendi(d);
  if (!LeggiDocumentoCorrente()) return false;
  // Every line keeps the item it stands for: the save stores it with the line.
  ArticoliSalvatiRighe();
  bool cambiata = false;
  for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc)
    if (RigaDellArticolo(r, vecchio, articolo)) {
      r->Riga.Codice = nuovo.substr(0, 15);
      cambiata = true;
    }
  const bool ok = !cambiata || SalvaDocumento(false);
  SvuotaRighe();
  return ok;
}

// This station's suspended sales live in the program folder, which a posting may not write: inside
// one, their code is carried once it is committed.
struct SospesaDaRiportare {
  std::string Percorso, Vecchio, Nuovo;
};
std::vector<SospesaDaRiportare> SospeseDopoRegistrazione;

}  // namespace
}  // namespace qoinseriCodice

UsiCodiceArticolo CercaUsiCodiceArticolo(const std::string& vecchio, const ELEM* articolo) {
  using namespace qoinseriCodice;
  UsiCodiceArticolo usi;
  const std::string codice = TogliSpazi(vecchio);
  if (codice.empty()) return usi;
  for (int anno = kPrimoAnno; anno <= UltimoAnno(); ++anno) {
    // Both files of the year: the journal, then (unless that was busy) the current quantities.
    bool occupato = false;
    bool usato = AnnoUsaCodice(anno, false, codice, occupato);
    if (!usato && !occupato) usato = AnnoUsaCodice(anno, true, codice, occupato);
    if (usato) usi.Anni.push_back(anno);
    if (occupato) usi.Occupati.push_back("Magazzino " + std::to_string(anno));
  }
  std::vector<int64_t> record;
  std::set<int32_t> clienti;
  if (!RigheListiniCodice(codice, record, clienti)) usi.Occupati.push_back("Listini personalizzati");
  usi.Clienti.assign(clienti.begin(), clienti.end());
  TDocumentoConservato conservato;
  CercaDocumenti(codice, articolo, usi);
  // The suspended lines keep only the code text: this station's are carried with the rest (the
  // other stations' find their item by the description when posted).
  for (const char* nome : kFileSospese) {
    const std::string percorso = PercorsoProgramma(nome);
    if (std::find(usi.Sospese.begin(), usi.Sospese.end(), percorso) != usi.Sospese.end()) continue;
    bool illeggibile = false;
    if (SospesaUsaCodice(percorso, codice, illeggibile)) usi.Sospese.push_back(percorso);
    if (illeggibile) usi.Occupati.push_back(percorso);
  }
  return usi;
}

std::string CodiceArticoloOccupato(const std::string& codiceTesto) {
  using namespace qoinseriCodice;
  const std::string codice = TogliSpazi(codiceTesto);
  // An item's own code is the duplicate control's.
  if (codice.empty() || CercaArticolo(codice, 1)) return {};
  const UsiCodiceArticolo usi = CercaUsiCodiceArticolo(codice, nullptr);
  if (usi.Vuoto()) return {};
  // Naming the documents makes each the current one for a moment.
  TDocumentoConservato conservato;
  return "Il codice articolo \"" + codice + "\" è ancora usato da un articolo cancellato in:" + ElencoUsi(usi) +
         "\nUn nuovo articolo con questo codice ne prenderebbe i movimenti, le quantità e i prezzi: usare un altro "
         "codice.";
}

std::string UsiCodiceCancellato(const std::string& codiceTesto, const ELEM* articolo) {
  using namespace qoinseriCodice;
  const std::string codice = TogliSpazi(codiceTesto);
  if (codice.empty() || !articolo) return {};
  const UsiCodiceArticolo usi = CercaUsiCodiceArticolo(codice, articolo);
  if (usi.Vuoto()) return {};
  // Naming the documents makes each the current one for a moment.
  TDocumentoConservato conservato;
  return "Del codice articolo \"" + codice + "\" restano:" + ElencoUsi(usi) +
         "\nFinché restano, il codice non può essere dato a un nuovo articolo.";
}

std::set<std::string> CodiciArticoloOccupati() {
  using namespace qoinseriCodice;
  std::set<std::string> codici;
  // The journals and current quantities of every year kept.
  for (int anno = kPrimoAnno; anno <= UltimoAnno(); ++anno)
    for (bool quantita : {false, true}) {
      if (!FileExists(PercorsoPnotaMag(anno, quantita))) continue;
      TLettorePnotaMag lettore;
      if (!lettore.Apri(anno, quantita)) continue;
      try {
        const char* dati = nullptr;
        size_t n = 0;
        while (lettore.Prossimo(dati, n))
          for (size_t i = 0; i < n; ++i) codici.insert(TogliSpazi(std::string(TVistaMovMag(dati + i * DIM_MOV_MAG).CodArt())));
      } catch (const EInOutError& e) {
        ScriviLogDebug("CodiciArticoloOccupati " + PercorsoPnotaMag(anno, quantita), e.ErrorCode);
      }
    }
  // The personal lists' lines.
  std::vector<TRecBuf> righe;
  if (ArchClienti && FileExists(PercorsoListinoPers("DTT")) &&
      LeggiRecordFile(PercorsoListinoPers("DTT"), DIM_LISTINO_PERS, righe)) {
    RecListinoPers l;
    for (size_t n = 1; n < righe.size(); ++n) {
      LeggiListinoPersRecord(righe[n], l);
      if (l.Stato == 'N') codici.insert(TogliSpazi(NormalizzaCodiceListinoPers(l.Codice)));
    }
  }
  // The lines of open documents whose item is gone.
  {
    TDocumentoConservato conservato;
    PerOgniDocumentoAperto(
        [&](const RecContestoDoc&) {
          for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc)
            if (RigaDiArticoloCancellato(r)) codici.insert(TogliSpazi(r->Riga.Codice));
        },
        [](const std::string&) {});
  }
  // A live item's code is the duplicate control's.
  for (auto it = codici.begin(); it != codici.end();)
    it = it->empty() || CercaArticolo(*it, 1) ? codici.erase(it) : std::next(it);
  return codici;
}

std::string TCodiciOccupati::Rifiuta(const std::string& codiceTesto) {
  const std::string codice = TogliSpazi(codiceTesto);
  if (codice.empty()) return {};
  if (!codici_) codici_ = CodiciArticoloOccupati();
  if (!codici_->count(codice) && !codici_->count(TogliSpazi(NormalizzaCodiceListinoPers(codice)))) return {};
  return "il codice articolo \"" + codice + "\" è ancora usato da un articolo cancellato (movimenti di magazzino, "
         "listini personalizzati o documenti aperti): l'articolo non è stato creato, il nuovo ne prenderebbe la storia.";
}

bool RiportaCodiceArticolo(const std::string& vecchioTesto, const std::string& nuovoTesto, const ELEM* articolo,
                           std::string* rifiuto) {
  using namespace qoinseriCodice;
  const std::string vecchio = TogliSpazi(vecchioTesto), nuovo = TogliSpazi(nuovoTesto);
  if (rifiuto) rifiuto->clear();
  if (vecchio == nuovo || !articolo) return true;
  const std::string dove = "Codice articolo non modificato (resta \"" + vecchio + "\"): ";
  // The element window shows why at once; a run over many items gathers the reasons.
  auto rifiuta = [&](const std::string& perche) {
    if (rifiuto)
      *rifiuto = perche;
    else
      MostraErrore(dove + perche);
    return false;
  };
  const ELEM* altro = CercaArticolo(nuovo, 1);
  // A run over many items cannot ask the duplicate question of the element window: two items on
  // one code would share every movement from then on.
  if (rifiuto && altro && altro != articolo) return rifiuta("il codice \"" + nuovo + "\" è già di un altro articolo");
  // The history a deleted item left on the new code would become this item's.
  const std::string occupato = CodiceArticoloOccupato(nuovo);
  if (!occupato.empty()) return rifiuta(occupato);
  // An item that had no code has nothing at work under it.
  if (vecchio.empty()) return true;
  const UsiCodiceArticolo usi = CercaUsiCodiceArticolo(vecchio, articolo);
  if (!usi.Occupati.empty()) return rifiuta("in uso su un'altra postazione " + ElencoTesti(usi.Occupati));
  if (usi.Vuoto()) return true;
  // A code left empty would make the movements blank, which the next rewrite drops; another
  // item's code would put this item's history on it.
  if (nuovo.empty()) return rifiuta("il codice è usato nel magazzino, nei listini o nei documenti e non può restare vuoto");
  if (altro && altro != articolo) return rifiuta("il codice \"" + nuovo + "\" è già di un altro articolo");
  TDocumentoConservato conservato;
  if (!rifiuto && !ChiediSiNo(TestoDomanda(vecchio, nuovo, usi))) return false;
  if (!usi.Anni.empty() && !RiscriviCodiceMag) return rifiuta("la riscrittura della prima nota magazzino non è disponibile");
  // Everything taken first: nothing changes unless all of it could be.
  TPresi presi;
  std::vector<std::string> occupati;
  for (int anno : usi.Anni)
    if (!presi.Slot(SlotPnotaMag(anno))) occupati.push_back("Magazzino " + std::to_string(anno));
  if (!usi.Clienti.empty() && !presi.Slot(SlotListinoPers)) occupati.push_back("Listini personalizzati");
  for (const RecContestoDoc& d : usi.Documenti) {
    Rendi(d);
    if (!presi.Documento()) occupati.push_back(NomeDocumento());
  }
  if (!occupati.empty()) return rifiuta("in uso su un'altra postazione " + ElencoTesti(occupati));
  std::string fallito;
  for (int anno : usi.Anni)
    for (bool quantita : {true, false})
      if (fallito.empty() && !RiscriviCodiceMag(anno, quantita, vecchio, nuovo)) fallito = "Magazzino " + std::to_string(anno);
  if (fallito.empty() && !usi.Clienti.empty() && !RinominaListini(vecchio, nuovo)) fallito = "Listini personalizzati";
  for (const RecContestoDoc& d : usi.Documenti)
    if (fallito.empty() && !RinominaDocumento(d, vecchio, nuovo, articolo)) {
      Rendi(d);
      fallito = NomeDocumento();
    }
  for (const std::string& p : usi.Sospese) {
    if (!fallito.empty()) break;
    if (RegistrazioneInCorso())
      qoinseriCodice::SospeseDopoRegistrazione.push_back({p, vecchio, nuovo});
    else if (!RinominaCodiceSospesa(p, vecchio, nuovo))
      fallito = p;
  }
  // What was carried stays carried; the same change made again carries the rest.
  if (!fallito.empty()) return rifiuta("impossibile riportare il nuovo codice in " + fallito);
  ScriviLogArchivio(1, "Codice articolo " + vecchio + " -> " + nuovo + ": anni " + ElencoAnni(usi.Anni) + ", listini " +
                           std::to_string(usi.Clienti.size()) + ", documenti " + std::to_string(usi.Documenti.size()) +
                           ", sospesi " + std::to_string(usi.Sospese.size()));
  return true;
}

std::string RiportaCodiceElemento(RecArchivio* a, const ELEM* e, const std::string& vecchioTesto,
                                  const std::string& testo) {
  if (!a || !e || a != ArchArticoli || a->TipoArc7 != AArticoli78) return {};
  const int campo = TrovaCampoDef(a, 1);
  if (campo < 1) return {};
  std::string nuovo;
  EstraiCampoRecordTrim(a, testo, campo, nuovo);
  const std::string vecchio = TogliSpazi(vecchioTesto);
  std::string rifiuto;
  if (RiportaCodiceArticolo(vecchio, nuovo, e, &rifiuto)) return {};
  return "\"" + vecchio + "\" -> \"" + nuovo + "\": " + rifiuto;
}

TRiportoCodice::TRiportoCodice(RecArchivio* a, const ELEM* e, const std::string& vecchio, const std::string& testo) {
  qoinseriCodice::SospeseDopoRegistrazione.clear();
  if (!a || !e || a != ArchArticoli || a->TipoArc7 != AArticoli78) return;
  std::string nuovo;
  EstraiCampoDef(a, testo, 1, nuovo);
  if (TogliSpazi(nuovo) == TogliSpazi(vecchio)) return;
  registrazione_.emplace("Codice articolo " + TogliSpazi(vecchio) + " -> " + TogliSpazi(nuovo));
  attivo_ = registrazione_->Attiva();
  if (attivo_) rifiuto_ = RiportaCodiceElemento(a, e, vecchio, testo);
}

bool TRiportoCodice::Conferma() {
  std::vector<qoinseriCodice::SospesaDaRiportare> sospese;
  sospese.swap(qoinseriCodice::SospeseDopoRegistrazione);
  if (registrazione_ && !registrazione_->Conferma()) return false;
  std::string falliti;
  for (const auto& x : sospese)
    if (!RinominaCodiceSospesa(x.Percorso, x.Vecchio, x.Nuovo)) falliti += (falliti.empty() ? "" : ", ") + x.Percorso;
  if (!falliti.empty())
    MostraErrore("Codice articolo " + sospese.front().Vecchio + " -> " + sospese.front().Nuovo +
                 ": impossibile riportare il nuovo codice in " + falliti);
  return true;
}
