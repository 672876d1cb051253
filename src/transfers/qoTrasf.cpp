#include "transfers/qoTrasf.h"

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>

#include "archive/qoArcEle.h"
#include "archive/qoArcVal.h"
#include "archive/qoDocFile.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglProd.h"
#include "archive/qoglRigOp.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/qoRegistraz.h"
#include "common/qoDomand.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoServizi.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "documents/qoLegamiDoc.h"
#include "documents/qoSysFat.h"
#include "platform/os/QorFile.h"
#include "transfers/qoMergDc.h"

// kind: source, target, duplicate, prefix, flag A, bits B, quantity, sign, subtype
const RecTipoTrasferimento TipiTrasferimento[NUM_TIPI_TRASFERIMENTO] = {
    {4, 3, false, "Prev.", false, 1, 1, +1, -1},  // quote -> customer order
    {4, 2, false, "Prev.", false, 2, 0, 0, -1},   // quote -> DdT
    {4, 1, false, "Prev.", false, 4, 0, 0, 11},   // quote -> invoice
    {3, 2, false, "Ord.", false, 2, 1, -1, -1},   // customer order -> DdT
    {3, 1, false, "Ord.", false, 4, 1, -1, 11},   // customer order -> invoice
    {2, 1, false, SiglaRiferimentiDdt, true, 0, 0, 0, 0},  // DdT -> invoice
    {4, 4, true, "", false, 0, 0, 0, -1},
    {3, 3, true, "", false, 0, 1, +1, -1},
    {2, 2, true, "", false, 0, 0, 0, -1},
    {1, 1, true, "", false, 0, 0, 0, -1},
    {7, 6, false, "Ord.", false, 2, 2, -1, -1},   // supplier order -> purchase DdT
    {7, 5, false, "Ord.", false, 4, 2, -1, 11},   // supplier order -> purchase invoice
    {6, 5, false, SiglaRiferimentiDdt, true, 0, 0, 0, 0},  // purchase DdT -> purchase invoice
    {7, 7, true, "", false, 0, 2, +1, -1},
    {6, 6, true, "", false, 0, 0, 0, -1},
    {5, 5, true, "", false, 0, 0, 0, -1},
};

RecDocDaTrasferire* ListaDocDaTrasferire = nullptr;
RecImpostazioniTrasf ImpostazioniTrasf;
RecEsitoTrasf EsitoTrasf;
RecLimitiLottoTrasf LimitiLottoTrasf;

void SvuotaListaDocDaTrasferire() {
  while (ListaDocDaTrasferire) {
    RecDocDaTrasferire* p = ListaDocDaTrasferire;
    ListaDocDaTrasferire = p->Psucc;
    delete p;
  }
}

namespace qoTrasf {

void AzzeraStatoTrasf() {
  SvuotaListaDocDaTrasferire();
  ImpostazioniTrasf = RecImpostazioniTrasf{};
  EsitoTrasf = RecEsitoTrasf{};
  LimitiLottoTrasf = RecLimitiLottoTrasf{};
}

const RecTipoTrasferimento& Tipo() {
  return TipiTrasferimento[std::clamp(ImpostazioniTrasf.Tipo, 0, NUM_TIPI_TRASFERIMENTO - 1)];
}

RecArchivio* ArchivioControparte() { return ImpostazioniTrasf.Tipo >= 10 ? ArchFornitori : ArchClienti; }

// The source kind's options of the run, taken when the candidates are searched.
struct RecOpzioniOrigine {
  int Riferimenti = 3;
  int RigaRiferimenti = 1;
  int DatiTestata2 = 1;
  bool Unisci = false;
  bool Magazzino = false;
  std::string Prefisso;
};
RecOpzioniOrigine Opzioni;

void Rendi(TipoDocumento tipo, int bollettario, int32_t anno, int32_t numero) {
  DocAttivo.TipoDocAttivo = tipo;
  ImpostaBollettario(bollettario);
  DocAttivo.AnnoLavoro = anno;
  DocAttivo.NumDocAttivo = numero;
}


void AccodaRighe(std::vector<RecRigaDoc*>& righe) {
  for (RecRigaDoc* r : righe) AccodaRiga(r);
  righe.clear();
}

std::string Troncato(const std::string& s, size_t n) { return s.size() > n ? s.substr(0, n) : s; }

// Whether a source counts as transferred for the state filter: a DdT by its invoiced flag, an
// order or quote by its transfer bits. An order marked fulfilled ("Ev") waits for nothing more:
// transferring it again would deliver or bill what the shop already gave up.
bool GiaTrasferito(const RecTipoTrasferimento& t, uint8_t faseA, uint8_t fasiB) {
  if (t.Origine == 2 || t.Origine == 6) return faseA != 0;
  return fasiB != 0 || ((t.Origine == 3 || t.Origine == 7) && faseA != 0);
}

QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoTrasf);

}  // namespace qoTrasf


bool ModoDuplicazioneTipo(int tipo) { return TipiTrasferimento[std::clamp(tipo, 0, 15)].Duplicazione; }

AzioneTrasf LeggiAzioneTrasf() {
  if (ModoDuplicazioneTipo(ImpostazioniTrasf.Tipo)) return AzioneTrasf::Duplicazione;
  return ImpostazioniTrasf.CopiaIntegrale ? AzioneTrasf::Copia : AzioneTrasf::Trasferimento;
}

bool PiuBollettariOrigine() {
  return std::count(std::begin(ImpostazioniTrasf.Bollettari), std::end(ImpostazioniTrasf.Bollettari), true) > 1;
}

int32_t ChiaveGruppoDestinatario(int32_t codice) {
  if (!ParametriDocumento.RaggruppaDestinatari) return codice;
  RecArchivio* a = qoTrasf::ArchivioControparte();
  ELEM* e = a ? TrovaElementoCodice(a->PE, codice) : nullptr;
  if (!e) return codice;
  std::string campo;
  LeggiCampoDefElemento(a, e, 8, campo);
  campo = TogliSpazi(campo);
  if (campo.empty() || campo.size() > 9 || !std::all_of(campo.begin(), campo.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 0;
  return std::stoi(campo);
}

void AggiornaImpegnatoTrasferimento() {
  const RecTipoTrasferimento& t = qoTrasf::Tipo();
  if (t.Quantita == 1 && GestioneImpegnato()) AggiornaQuantitaImpegnata(47, t.Segno);
  if (t.Quantita == 2 && GestioneInArrivo()) AggiornaQuantitaImpegnata(49, t.Segno);
}

void AggiungiRigheRiferimento(bool tutte, std::string& testo, std::vector<RecRigaDoc*>* lista) {
  do {
    if (testo.empty()) return;
    std::string riga;
    if (testo.size() <= 60) {
      riga = testo;
      testo.clear();
    } else {
      // Up to and including the last blank of the first 60 characters; a run of 60 characters
      // without a blank is cut at 60 so the cutting always moves on.
      const size_t blank = testo.rfind(' ', 59);
      const size_t n = blank == std::string::npos ? 60 : blank + 1;
      riga = testo.substr(0, n);
      testo.erase(0, n);
    }
    RecRigaDoc* r = NuovaRiga();
    AzzeraRiga(r);
    r->Riga.Descrizione = riga;
    r->Riga.Quantita = 0;
    r->Riga.CodiceIva = 0;
    r->Riga.Sconto1 = 0;
    if (lista)
      lista->push_back(r);
    else
      AccodaRiga(r);
  } while (tutte);
}

void AggiungiRiferimento(std::string& testo, const std::string& numero, const std::string& data) {
  const size_t p = testo.find(data);
  if (p != std::string::npos)
    testo.insert(p, numero + " ");
  else
    testo += " " + numero + " " + data + ";";
}

void DecodificaDomandeTestata() {
  RecArchivio* a = qoTrasf::ArchivioControparte();
  ELEM* e = a ? TrovaElementoCodice(a->PE, TestataDoc.CodiceDestinatario) : nullptr;
  if (!e) return;
  std::string testo;
  LeggiTestoElemento(a, e, testo);
  const int n = std::min(ContaDomandeTestata(), NUM_DATI_TESTATA_DOC);
  for (int i = 0; i < n; ++i) {
    const RecDatoTestataDoc& d = ParametriDocumento.DatiTestataDoc[i];
    std::string v;
    if (d.CampoDato > 0) EstraiCampoRecord(a, testo, d.CampoDato, v);
    v = TogliSpazi(v);
    if (v.empty()) v = SostituisciDataOra(d.RispostaPredefinita);
    if (v.empty()) continue;
    TestataDoc.Risposte[i] = qoTrasf::Troncato(v, 45);
    if (i < 3 && ParametriDocumento.DoppiaLunghezza && v.size() > 45) TestataDoc.Risposte[32 - i] = qoTrasf::Troncato(v.substr(45), 45);
  }
}

int CercaDocumentiDaTrasferire() {
  const RecImpostazioniTrasf& s = ImpostazioniTrasf;
  const RecTipoTrasferimento& t = qoTrasf::Tipo();
  SvuotaListaDocDaTrasferire();
  SvuotaRighe();
  qoTrasf::Rendi(t.Origine, 0, DocAttivo.AnnoLavoro, 0);
  CaricaParametriTipo();
  qoTrasf::Opzioni = qoTrasf::RecOpzioniOrigine{};
  qoTrasf::Opzioni.Magazzino = ParametriDocumento.AggiornaMagazzino;
  if (!t.Duplicazione) {
    qoTrasf::Opzioni.Riferimenti = ParametriDocumento.RiferimentiTrasferimento;
    qoTrasf::Opzioni.RigaRiferimenti = ParametriDocumento.RigaRiferimenti;
    qoTrasf::Opzioni.DatiTestata2 = ParametriDocumento.DatiTestata2Trasf;
    qoTrasf::Opzioni.Unisci = ParametriDocumento.RaggruppaArticoli;
  }
  qoTrasf::Opzioni.Prefisso = NomeRiferimenti(ParametriDocumento.NomeDocumento, t.Prefisso) + " N. ";

  const int32_t daChiave = s.DaData ? ChiaveData(s.Giorno1, s.Mese1, s.Anno1) : 0;
  const int32_t aChiave = s.DaData ? ChiaveData(s.Giorno2, s.Mese2, s.Anno2) : 99999999;
  const int32_t da = s.DalNumero ? s.DaNumero : 1, a = s.DalNumero ? s.ANumero : 99999999;
  const int32_t primoAnno = s.DaData ? s.Anno1 : s.AnnoOrigine, ultimoAnno = s.DaData ? s.Anno2 : s.AnnoOrigine;
  std::vector<int> serie;
  if (PiuBollettariOrigine()) {
    for (int b = 5; b >= 0; --b)
      if (s.Bollettari[b]) serie.push_back(b);
  } else {
    int b = 0;
    for (int i = 1; i < NUM_BOLLETTARI; ++i)
      if (s.Bollettari[i]) { b = i; break; }
    serie.push_back(b);
  }
  int trovati = 0;
  for (int b : serie) {
    for (int32_t anno = ultimoAnno; anno >= primoAnno; --anno) {
      qoTrasf::Rendi(t.Origine, b, anno, 0);
      if (BloccaDocumentiLettura()) continue;
      TQorFile f;
      if (f.OpenRead(CreaNomeFileDoc("KEY", false), DIM_CHIAVE_DOC)) {
        const int64_t alto = std::min<int64_t>(f.Size() - 1, a), basso = std::max<int32_t>(da, 1);
        // The keys of the range in one read, walked from the top.
        std::string blocco;
        if (alto >= basso) {
          blocco.assign(static_cast<size_t>(alto - basso + 1) * DIM_CHIAVE_DOC, '\0');
          if (!f.ReadAt(basso, blocco.data(), alto - basso + 1)) blocco.clear();
        }
        for (int64_t n = blocco.empty() ? basso - 1 : alto; n >= basso; --n) {
          RecChiaveDoc k;
          LeggiChiaveRecord(TRecBuf(blocco.substr(static_cast<size_t>(n - basso) * DIM_CHIAVE_DOC, DIM_CHIAVE_DOC)), k);
          if (k.CodiceDestinatario < 0 || k.Stato == 'A' || k.Stato == 'V') continue;
          if (k.DataChiave < daChiave || k.DataChiave > aChiave) continue;
          if (!t.Duplicazione && s.Trasferire != 0) {
            if (qoTrasf::GiaTrasferito(t, k.Incassato, k.Aggiornamenti) != (s.Trasferire == 1)) continue;
          }
          if (!s.TuttiDestinatari && !ControllaValidoSel(qoTrasf::ArchivioControparte() ? qoTrasf::ArchivioControparte()->PE : nullptr,
                                                         k.CodiceDestinatario))
            continue;
          auto* p = new RecDocDaTrasferire;
          p->NumDoc = static_cast<int32_t>(n);
          p->Bollettario = b;
          p->Anno = anno;
          p->ChiaveGruppo = ChiaveGruppoDestinatario(k.CodiceDestinatario);
          p->Selezionato = true;
          p->Psucc = ListaDocDaTrasferire;
          ListaDocDaTrasferire = p;
          ++trovati;
          if (trovati % 256 == 0) AvanzaAttesa(trovati, 0);
        }
        f.Close();
      }
      SbloccaDocumenti();
    }
  }
  return trovati;
}

namespace qoTrasf {

// The target's settings as last loaded from their file, and the file as it was then.
struct RecParametriLetti {
  std::string Percorso;
  TFileStamp Stampa;
  RecParametriDocumento Parametri;
  std::string PrefissoLotto;
  bool Letti = false;
};

struct RecStatoRun {
  int32_t Ultimo = 0;
  std::vector<std::string> PrezziZero;
  RecParametriLetti Destinazione;
};

// Target kind, series and year current, the target's parameters loaded, the next number taken.
// The parameters are read from their file again only when it changed since the run last read it:
// opening, reading and parsing it for every document made was most of what preparing one cost.
void PreparaDestinazione(RecStatoRun& run) {
  const RecImpostazioniTrasf& s = ImpostazioniTrasf;
  const bool dataNascosta = s.CopiaIntegrale || s.Aggiungi;
  Rendi(Tipo().Destinazione, s.BollettarioDestinazione, dataNascosta ? s.AnnoOrigine : s.AnnoNuovo, 0);
  RecParametriLetti& letti = run.Destinazione;
  const std::string percorso = CreaNomeFileSysDoc(DocAttivo.TipoDocAttivo);
  TFileStamp stampa;
  if (letti.Letti && letti.Percorso == percorso && FileStamp(percorso, stampa) && stampa == letti.Stampa) {
    ParametriDocumento = letti.Parametri;
    OpzioniLotto.PrefissoLotto = letti.PrefissoLotto;
  } else {
    LeggiParametriDocumento(percorso);
    // Taken after the load, which may have written the file (a first load completes it).
    letti.Letti = FileStamp(percorso, letti.Stampa);
    letti.Percorso = percorso;
    letti.Parametri = ParametriDocumento;
    letti.PrefissoLotto = OpzioniLotto.PrefissoLotto;
  }
  run.Ultimo += 1;
  DocAttivo.NumDocAttivo = run.Ultimo;
}

// The document locks of the sources from their marks until the commit that puts the marks on the
// disk: a print or a document window holding a source writes its header back from what it read,
// and would take the mark away. The run holds the posting lock here, so it does not wait for them
// (a station waiting for the posting lock may hold one): a source held elsewhere fails its group,
// which is dropped and told.
class TBlocchiOrigini {
 public:
  TBlocchiOrigini() = default;
  TBlocchiOrigini(const TBlocchiOrigini&) = delete;
  TBlocchiOrigini& operator=(const TBlocchiOrigini&) = delete;
  ~TBlocchiOrigini() { Lascia(); }
  void Lascia() {
    for (const std::string& c : presi_) SbloccaFileArchivio(c);
    presi_.clear();
  }
  // The document DocAttivo names; false, told, when another station holds it.
  bool Prendi() {
    const std::string chiave = CreaChiaveDocumento();
    if (FileBloccatoQui(chiave)) return true;
    bool aperto = false;
    if (!PrendiFileBloccato(aperto, chiave)) {
      MostraErrore("Documento N. " + std::to_string(DocAttivo.NumDocAttivo) +
                   " in uso su un'altra postazione: i documenti del suo gruppo non sono stati trasferiti");
      return false;
    }
    if (Rete.MultiUtenteOk) presi_.push_back(chiave);
    return true;
  }

 private:
  std::vector<std::string> presi_;
};

// Writes the mark of the kind on the sources of one saved document, and the link to it: their keys
// and headers only, one pass per file set (series and year). False when a set could not be
// written, or a source is held by another station (held from here until the batch's commit puts
// the marks on the disk).
bool MarcaOrigini(const std::vector<RecDocDaTrasferire*>& presi, TBlocchiOrigini& blocchi,
                  const RecContestoDoc& successore, uint32_t identita) {
  const RecTipoTrasferimento& t = Tipo();
  std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>> perSet;
  for (const RecDocDaTrasferire* d : presi) {
    Rendi(t.Origine, d->Bollettario, d->Anno, d->NumDoc);
    if (!blocchi.Prendi()) return false;
    perSet[{d->Bollettario, d->Anno}].push_back(d->NumDoc);
  }
  bool ok = true;
  for (const auto& [set, numeri] : perSet) {
    Rendi(t.Origine, set.first, set.second, numeri.front());
    ok = SalvaTestateDocumenti(numeri, [&](RecChiaveDoc& k, RecTestataDoc& h) {
      if (t.MarcaFaseA) {
        h.Incassato = k.Incassato = 1;
      } else {
        h.Aggiornamenti = k.Aggiornamenti = t.FaseB;
      }
      h.SuccessoreTipo = static_cast<uint8_t>(successore.Tipo);
      h.SuccessoreBollettario = static_cast<uint8_t>(successore.Bollettario);
      h.SuccessoreAnno = static_cast<uint16_t>(successore.Anno);
      h.SuccessoreNumero = successore.Numero;
      h.SuccessoreIdentita = identita;
    }) && ok;
  }
  return ok;
}

// A source already carries what the run looks for (as the search judged it): false when another
// station has transferred it since.
bool AncoraDaTrasferire() {
  const RecImpostazioniTrasf& s = ImpostazioniTrasf;
  const RecTipoTrasferimento& t = Tipo();
  if (t.Duplicazione || s.Trasferire == 0) return true;
  return qoTrasf::GiaTrasferito(t, TestataDoc.Incassato, TestataDoc.Aggiornamenti) == (s.Trasferire == 1);
}

std::string ElencoNumeri(const std::vector<int32_t>& v) {
  std::string s;
  for (int32_t n : v) s = UnisciConSeparatore(s, ", ", FormattaInteroVuoto(n));
  return s;
}

// After a save: the numbers' bookkeeping (a multi-user save may have moved to a free number).
void DopoSalvataggio(RecStatoRun& run) {
  if (DocAttivo.NumDocAttivo > run.Ultimo) {
    if (EsitoTrasf.Primo == run.Ultimo) EsitoTrasf.Primo = DocAttivo.NumDocAttivo;
    run.Ultimo = DocAttivo.NumDocAttivo;
  }
}

bool PrezzoZero() { return ImpostazioniTrasf.ControllaPrezzi && RigaSenzaPrezzo(); }

// A document saved in the open batch, told as generated once the batch is committed.
struct RecGenerato {
  RecContestoDoc doc;
  RecTestataDoc testata;  // for the warning about a client without a VAT number
  std::vector<int32_t> origini;
  bool prezzoZero = false;
};

// Groups committed together: one posting (its journal and forced writes) for several generated
// documents, each group a part of it that is kept whole or dropped alone (a failed check, a fifth
// VAT code, a busy source), so a kill or a power cut keeps or loses whole batches and never half a
// group. The batch is committed when it reaches the bounds below, so the changes it keeps in
// memory, its journal and the time it holds the posting lock stay small.
class TLotto {
 public:
  TLotto(RecStatoRun& run, std::string descrizione) : run_(run), descrizione_(std::move(descrizione)) {}
  ~TLotto() { Chiudi(); }
  TLotto(const TLotto&) = delete;
  TLotto& operator=(const TLotto&) = delete;

  // The posting open, started when none is: false when it cannot start (the user was told).
  bool Apri() {
    if (reg_) return true;
    ultimoPrima_ = run_.Ultimo;
    reg_ = std::make_unique<TRegistrazione>(descrizione_);
    if (!reg_->Attiva()) {
      reg_.reset();
      return false;
    }
    // The sources are read with their files kept open for the batch (not one open per read), and
    // only under the posting lock: what another station wrote before it is seen.
    passata_ = std::make_unique<TPassataDocumenti>();
    return true;
  }
  TBlocchiOrigini& Blocchi() { return blocchi_; }
  // The current document (DocAttivo, TestataDoc) was saved by a part that was kept.
  void Generato(std::vector<int32_t> origini, bool prezzoZero) {
    attesa_.push_back({{DocAttivo.TipoDocAttivo, DocAttivo.AnnoLavoro, LeggiBollettario(), DocAttivo.NumDocAttivo},
                       TestataDoc, std::move(origini), prezzoZero});
    if (static_cast<int>(attesa_.size()) >= LimitiLottoTrasf.Gruppi ||
        ByteRegistrazioneInCorso() >= LimitiLottoTrasf.Byte)
      Chiudi();
  }
  // Commits the batch: its documents are generated, or (the commit failed, and said so) none.
  void Chiudi() {
    if (!reg_) return;
    // The last number of the target goes with the batch's documents: after a kill or a power cut
    // it is never below a number a committed batch used, so a new run never proposes it again.
    std::map<std::tuple<TipoDocumento, int, int32_t>, int32_t> ultimi;
    for (const RecGenerato& g : attesa_) {
      int32_t& u = ultimi[{g.doc.Tipo, g.doc.Bollettario, g.doc.Anno}];
      u = std::max(u, g.doc.Numero);
    }
    for (const auto& [contesto, numero] : ultimi) {
      Rendi(std::get<0>(contesto), std::get<1>(contesto), std::get<2>(contesto), numero);
      AggiornaUltimoNumero();
    }
    passata_.reset();
    const bool ok = reg_->Conferma();
    reg_.reset();
    blocchi_.Lascia();
    // An undone batch made no document: its numbers go to the groups after it, so the invoices of
    // a series and year run without gaps.
    if (!ok) run_.Ultimo = ultimoPrima_;
    for (const RecGenerato& g : attesa_) {
      if (!ok) {
        EsitoTrasf.NonTrasferiti.insert(EsitoTrasf.NonTrasferiti.end(), g.origini.begin(), g.origini.end());
        continue;
      }
      EsitoTrasf.Generati.push_back(g.doc.Numero);
      if (g.prezzoZero) run_.PrezziZero.push_back(FormattaInteroVuoto(g.doc.Numero));
      Rendi(g.doc.Tipo, g.doc.Bollettario, g.doc.Anno, g.doc.Numero);
      TestataDoc = g.testata;
      AvvisaClienteSenzaPartitaIva();
    }
    attesa_.clear();
  }

 private:
  RecStatoRun& run_;
  std::string descrizione_;
  std::unique_ptr<TRegistrazione> reg_;
  std::unique_ptr<TPassataDocumenti> passata_;
  TBlocchiOrigini blocchi_;
  std::vector<RecGenerato> attesa_;
  int32_t ultimoPrima_ = 0;  // the run's last number when the batch began
};

std::string Parola(bool maiuscola) {
  switch (LeggiAzioneTrasf()) {
    case AzioneTrasf::Duplicazione: return maiuscola ? "La duplicazione" : "la duplicazione";
    case AzioneTrasf::Copia: return maiuscola ? "La copia" : "la copia";
    default: return maiuscola ? "Il trasferimento" : "il trasferimento";
  }
}

void AvvisaNonTrasferiti() {
  if (EsitoTrasf.NonTrasferiti.empty()) return;
  const std::string testo = "I seguenti documenti NON sono stati trasferiti (registrazione annullata per intero, "
                            "nessun documento generato per essi): " + ElencoNumeri(EsitoTrasf.NonTrasferiti);
  MostraErrore(testo);
  RegistraLogDocumento(ImpostazioniTrasf.TitoloRiga + " - " + testo);
}

bool ConcludiTrasferimento(RecStatoRun& run) {
  SvuotaListaDocDaTrasferire();
  EsitoTrasf.Ultimo = run.Ultimo;
  EsitoTrasf.PrezziZero.clear();
  for (const std::string& n : run.PrezziZero) EsitoTrasf.PrezziZero = UnisciConSeparatore(EsitoTrasf.PrezziZero, " - ", n);
  if (!EsitoTrasf.GiaTrasferiti.empty())
    MostraAttenzione("I seguenti documenti sono stati trasferiti da un'altra postazione durante l'operazione e non "
                     "sono stati trasferiti di nuovo: " + ElencoNumeri(EsitoTrasf.GiaTrasferiti));
  AvvisaNonTrasferiti();
  if (EsitoTrasf.Generati.empty()) return false;
  // Only documents saved count: a group whose save failed is not reported as generated.
  const int32_t primo = *std::min_element(EsitoTrasf.Generati.begin(), EsitoTrasf.Generati.end());
  const int32_t ultimo = *std::max_element(EsitoTrasf.Generati.begin(), EsitoTrasf.Generati.end());
  Rendi(Tipo().Destinazione, ImpostazioniTrasf.BollettarioDestinazione, DocAttivo.AnnoLavoro, ultimo);
  AggiornaUltimoNumero();
  if (!run.PrezziZero.empty())
    MostraAttenzione("I seguenti documenti generati hanno almeno un articolo con Prezzo uguale a zero : " + EsitoTrasf.PrezziZero);
  const std::string testo = Parola(true) + " ha generato " +
                            (primo == ultimo ? "il doc. " + FormattaInteroVuoto(primo)
                                             : "i doc. dal " + FormattaInteroVuoto(primo) + " al " + FormattaInteroVuoto(ultimo)) +
                            (EsitoTrasf.NonTrasferiti.empty()
                                 ? std::string()
                                 : "; non trasferiti i doc. " + ElencoNumeri(EsitoTrasf.NonTrasferiti));
  MostraMessaggio(testo);
  RegistraLogDocumento(ImpostazioniTrasf.TitoloRiga + " - " + testo);
  return true;
}

bool CopiaIntegrale(RecStatoRun& run) {
  TLotto lotto(run, Parola(true) + " di documenti: " + ImpostazioniTrasf.TitoloRiga);
  for (RecDocDaTrasferire* d = ListaDocDaTrasferire; d; d = d->Psucc) {
    if (!d->Selezionato) continue;
    d->Selezionato = false;
    Rendi(Tipo().Origine, d->Bollettario, d->Anno, d->NumDoc);
    if (!lotto.Apri()) break;
    TParteRegistrazione parte;
    if (!LeggiDocumento()) continue;
    // The copy keeps the source's header but not what was done with the source: printed, posted,
    // collected or exported, a copy offered "Già SCARICATO" would never be posted.
    AzzeraSegniTestata(TestataDoc);
    const int32_t ultimoPrima = run.Ultimo;
    PreparaDestinazione(run);
    // A copy moves quantities like the duplicate it is, once it is saved.
    ChiaveDoc.RecordTestata = NESSUN_RECORD;
    ChiaveDoc.RecordRiga = NESSUN_RECORD;
    MarcaRiferimentiRighe(true);
    DuplicaDistinteRighe();
    const bool zero = PrezzoZero();
    if (parte.Attiva() && SalvaDocumento(true)) {
      AggiornaImpegnatoTrasferimento();
      if (parte.Tieni()) {
        DopoSalvataggio(run);
        lotto.Generato({d->NumDoc}, zero);
      } else {
        EsitoTrasf.NonTrasferiti.push_back(d->NumDoc);
        run.Ultimo = ultimoPrima;  // the number goes to the next document
      }
    } else {
      parte.Scarta();
      EsitoTrasf.NonTrasferiti.push_back(d->NumDoc);
      run.Ultimo = ultimoPrima;
    }
    SvuotaRighe();
  }
  lotto.Chiudi();
  return ConcludiTrasferimento(run);
}

// The subtype messages of invoices from DdT.
void AvvisoSottoTipo(bool misti, const std::string& nome) {
  const std::string w = ScegliTestoPerTipo("scaricati", "contabilizzati");
  const std::string v = ScegliTestoPerTipo("scaricare", "contabilizzare");
  const std::string inizio = Troncato("Attenzione, per \"" + nome, 62) + "\"";
  if (misti)
    MostraMessaggio(inizio + " vi sono Ddt " + w + " e Ddt non " + w + ". Viene generata una Fattura Differita quindi " + v +
                    " successivamente i DdT non " + w + ".");
  else
    MostraMessaggio(inizio + " vi sono Ddt non " + w + ". Viene generata una Fattura Differita quindi " + v +
                    " successivamente i DdT o modificare la fattura da Differita a Immediata.");
}

// The user stopped the run at a question: the group asked about is dropped, the documents made
// before it stay (their batch is committed), and no summary is shown.
bool Interrompi(TParteRegistrazione& parte, TLotto& lotto) {
  parte.Scarta();
  lotto.Chiudi();
  AvvisaNonTrasferiti();
  SvuotaRighe();
  SvuotaListaDocDaTrasferire();
  return false;
}

}  // namespace qoTrasf

bool EseguiTrasferimento(bool selezione) {
  const RecImpostazioniTrasf& s = ImpostazioniTrasf;
  const RecTipoTrasferimento& t = qoTrasf::Tipo();
  EsitoTrasf = RecEsitoTrasf{};
  qoTrasf::RecStatoRun run;
  if (s.TuttiDestinatari && qoTrasf::ArchivioControparte()) ImpostaValidoSel(qoTrasf::ArchivioControparte()->PE, true);
  EsitoTrasf.Primo = s.PrimoNumero;
  run.Ultimo = s.PrimoNumero - 1;

  ApriFinestraAttesa("Ricerca documenti...", false);
  CercaDocumentiDaTrasferire();
  LiberaFinestraAttesa();
  bool qualcuno = false;
  for (RecDocDaTrasferire* d = ListaDocDaTrasferire; d; d = d->Psucc) qualcuno = qualcuno || d->Selezionato;
  if (!qualcuno) {
    MostraErrore("Nessun documento trovato");
    return false;
  }
  if (selezione) {
    const AzioneTrasf az = LeggiAzioneTrasf();
    const std::string parola = az == AzioneTrasf::Duplicazione ? "duplicare" : az == AzioneTrasf::Copia ? "copiare" : "trasferire";
    const std::string pulsante = az == AzioneTrasf::Duplicazione ? "Duplica" : az == AzioneTrasf::Copia ? "Copia" : "Trasferisci";
    ApriDocumentiDaTrasferire("Documenti da " + parola, pulsante, "", s.Tipo, !t.Duplicazione);
    qualcuno = false;
    for (RecDocDaTrasferire* d = ListaDocDaTrasferire; d; d = d->Psucc) qualcuno = qualcuno || d->Selezionato;
    if (!qualcuno) {
      SvuotaListaDocDaTrasferire();
      return true;
    }
  }
  if (s.CopiaIntegrale && !t.Duplicazione) return CopiaIntegrale(run);
  if (s.CopiaIntegrale && t.Duplicazione) return CopiaIntegrale(run);

  const bool marca = !t.Duplicazione && !s.Parziale;
  const bool sottoTipoDdt = t.SottoTipo == 0;
  // Each batch is a pass over the same files: the blocks' memory serves them all.
  TMemoriaPassate memoria;
  // Each group is a part of the batch's posting, from the rereading of its sources to their marks.
  qoTrasf::TLotto lotto(run, qoTrasf::Parola(true) + " di documenti: " + s.TitoloRiga);
  // Once a group's key is fixed the walk goes from one candidate of that key to the next (the
  // others are passed over anyway), and each walk starts at the first candidate still selected
  // (those before it are done): a run's walks stay linear in its candidates.
  {
    std::unordered_map<int32_t, RecDocDaTrasferire*> ultimo;
    for (RecDocDaTrasferire* d = ListaDocDaTrasferire; d; d = d->Psucc) {
      d->PsuccGruppo = nullptr;
      auto [it, nuovo] = ultimo.try_emplace(d->ChiaveGruppo, d);
      if (!nuovo) it->second->PsuccGruppo = d, it->second = d;
    }
  }
  RecDocDaTrasferire* inizio = ListaDocDaTrasferire;
  for (;;) {
    // 1. A new group.
    double trasporto = 0, varie = 0, bolli = 0, ivaTrasporto = 0, ivaVarie = 0;
    // The group's header discounts: flat ones summed, percentages shared by all its sources.
    double scontoForfettario = 0, sconto1 = 0;
    int32_t sconto2 = 0, sconto3 = 0;
    bool scontiFissati = false;
    bool gruppoFissato = false, scadenzeFissate = false, destinazioneFissata = false;
    int32_t gruppo = 0, codiceScadenze = 0;
    std::string destNome, destRiga1, destRiga2;
    bool destinazioneComune = false;
    bool scaricati = false, nonScaricati = false;
    std::string riferimento = qoTrasf::Opzioni.Prefisso;
    std::vector<RecRigaDoc*> sospese;
    std::string risposte[NUM_DOMANDE_TESTATA];
    std::vector<RecDocDaTrasferire*> presi;
    SvuotaRighe();
    if (!lotto.Apri()) break;
    TParteRegistrazione parte;
    if (!parte.Attiva()) break;
    // 2. The sources of the group.
    while (inizio && !inizio->Selezionato) inizio = inizio->Psucc;
    for (RecDocDaTrasferire* d = inizio; d; d = gruppoFissato ? d->PsuccGruppo : d->Psucc) {
      if (!d->Selezionato) continue;
      if (!gruppoFissato) {
        gruppo = d->ChiaveGruppo;
        gruppoFissato = true;
      } else if (d->ChiaveGruppo != gruppo) {
        continue;
      }
      qoTrasf::Rendi(t.Origine, d->Bollettario, d->Anno, d->NumDoc);
      if (!LeggiTestataDocumento()) {
        d->Selezionato = false;
        continue;
      }
      if (!qoTrasf::AncoraDaTrasferire()) {
        d->Selezionato = false;
        EsitoTrasf.GiaTrasferiti.push_back(d->NumDoc);
        if (presi.empty()) gruppoFissato = false;  // the next source starts the group
        continue;
      }
      if (!scadenzeFissate) {
        codiceScadenze = TestataDoc.CodiceScadenze;
        scadenzeFissate = true;
      } else if (s.StessoCodiceScadenze && TestataDoc.CodiceScadenze != codiceScadenze) {
        continue;
      }
      // A percentage on the header discounts every line of its document: sources with another
      // percentage wait for a group of their own, so that grouping never changes what they bill.
      // A flat discount sets the first percentage itself (the totals work it out).
      {
        const RecTestataDoc& h = TestataDoc;
        const double p1 = NumeroZero(h.ScontoForfettario) ? h.Sconto1 : 0;
        if (!scontiFissati) {
          sconto1 = p1, sconto2 = h.Sconto2, sconto3 = h.Sconto3;
          scontiFissati = true;
        } else if (!NumeroZero(p1 - sconto1) || h.Sconto2 != sconto2 || h.Sconto3 != sconto3) {
          continue;
        }
        // A returned note's flat discount lessens what it gives back.
        const bool resoSconto = h.NotaCredito != 0 && (s.Tipo == 5 || s.Tipo == 12);
        scontoForfettario += resoSconto ? -h.ScontoForfettario : h.ScontoForfettario;
      }
      // a. charges
      trasporto += TestataDoc.SpeseTrasporto;
      varie += TestataDoc.SpeseVarie;
      bolli += TestataDoc.SpeseBolli;
      if (ivaTrasporto == 0) ivaTrasporto = TestataDoc.IvaTrasporto;
      if (ivaVarie == 0) ivaVarie = TestataDoc.IvaSpeseVarie;
      // b. common destination
      if (s.Raggruppa) {
        std::string n, r1, r2;
        if (s.Tipo == 10 || s.Tipo == 11) {
          RecArchivio* a = qoTrasf::ArchivioControparte();
          ELEM* e = a ? TrovaElementoCodice(a->PE, TestataDoc.CodiceDestinatario) : nullptr;
          std::string campo;
          if (e) LeggiCampoDefElemento(a, e, 22, campo);
          n = TogliSpazi(qoTrasf::Troncato(campo, 45));
          r1 = campo.size() > 45 ? TogliSpazi(campo.substr(45)) : "";
        } else {
          n = TogliSpazi(TestataDoc.NomeDestinazione);
          r1 = TogliSpazi(TestataDoc.IndirizzoDestinazione);
          r2 = TogliSpazi(TestataDoc.CittaDestinazione);
        }
        if (!destinazioneFissata) {
          destNome = n, destRiga1 = r1, destRiga2 = r2;
          destinazioneFissata = destinazioneComune = true;
        } else if (n != destNome || r1 != destRiga1 || r2 != destRiga2) {
          destNome.clear(), destRiga1.clear(), destRiga2.clear();
        }
      }
      // c. posted marks
      if (TestataDoc.Aggiornamenti != 0)
        scaricati = true;
      else
        nonScaricati = true;
      // d. answers
      if (qoTrasf::Opzioni.DatiTestata2 == 1)
        for (int i = 0; i < NUM_DOMANDE_TESTATA; ++i) risposte[i] = TestataDoc.Risposte[i];
      // e. the reference item
      const std::string numero = NumeroRiferimentoOrigine();
      const std::string data = FormattaData(TestataDoc.GiornoDoc, TestataDoc.MeseDoc, TestataDoc.AnnoDoc);
      const bool reso = TestataDoc.NotaCredito != 0 && (s.Tipo == 5 || s.Tipo == 12);
      std::string errore;
      RecRigaDoc* ultimaPrima = presi.empty() ? nullptr : ListaRigheDoc.UltimaRigaDoc;
      if (reso) InvertiQuantitaRighe();
      if (qoTrasf::Opzioni.Riferimenti == 1) {
        // f. a reference line before each source's lines
        std::string rif = qoTrasf::Opzioni.Prefisso + numero + " del " + data + ";";
        if (reso) rif += " (Reso)";
        // With the FILCONAD export the sales point (answer 6) goes with each DdT's reference.
        if (s.Tipo == 5 && ParametriSys.EsportazioneConadOk && TestoNonVuoto(TestataDoc.Risposte[5]))
          rif += " PV " + TestataDoc.Risposte[5];
        AggiungiRigheRiferimento(true, rif, nullptr);
        LeggiRigheDocumento(false, false, true, errore, false);
      } else {
        // g. the lines, the reference text growing
        LeggiRigheDocumento(presi.empty(), false, true, errore, false);
        if (qoTrasf::Opzioni.Riferimenti == 0 || qoTrasf::Opzioni.Riferimenti == 2) {
          AggiungiRiferimento(riferimento, numero, data);
          while (qoTrasf::Opzioni.Riferimenti == 0 && riferimento.size() > 940) AggiungiRigheRiferimento(false, riferimento, &sospese);
        }
      }
      // h. a return's lines arrive negated
      if (reso) InvertiQuantitaRighe();
      // An order's parts already delivered and subtracted ("Evasione Parziale") offset its lines:
      // the new document carries what is still owed, not the order's returns beside its pieces.
      if (!t.Duplicazione && (t.Origine == 3 || t.Origine == 7))
        NettaRigheOrdine(ultimaPrima ? ultimaPrima->Psucc : ListaRigheDoc.PrimaRigaDoc);
      // i. the mark waits for the save. j.
      d->Selezionato = false;
      presi.push_back(d);
      if (!s.Raggruppa) break;
    }
    if (presi.empty()) break;
    RecTestataDoc testata = TestataDoc;
    const bool ultimoScaricato = testata.Aggiornamenti != 0;
    // 3. references at the end of the detail
    if (qoTrasf::Opzioni.Riferimenti == 0) {
      AggiungiRigheRiferimento(true, riferimento, &sospese);
      qoTrasf::AccodaRighe(sospese);
    }
    // Orders whose every piece was delivered already (subtracted by "Evasione Parziale") leave
    // nothing to deliver or bill: no document holding their reference lines alone is made, and
    // they stay as they are.
    if (!t.Duplicazione && (t.Origine == 3 || t.Origine == 7)) {
      bool articoli = false;
      for (const RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r && !articoli; r = r->Psucc)
        articoli = TestoNonVuoto(r->Riga.Codice) && NumeroNonZero(r->Riga.Quantita);
      if (!articoli) {
        std::vector<int32_t> origini;
        for (const RecDocDaTrasferire* d : presi) origini.push_back(d->NumDoc);
        MostraMessaggio("Gli ordini N. " + qoTrasf::ElencoNumeri(origini) +
                        " non hanno più nulla da consegnare: nessun documento generato per essi");
        parte.Scarta();
        SvuotaRighe();
        while (inizio && !inizio->Selezionato) inizio = inizio->Psucc;
        if (!inizio) break;
        continue;
      }
    }
    // 4. A number belongs to the group that uses it: a group dropped below gives it back.
    const int32_t ultimoPrima = run.Ultimo;
    PreparaDestinazione(run);
    const RecChiaveDoc chiave = ChiaveDoc;
    LeggiRecordChiave(false, false);
    const bool esiste = ChiaveDoc.CodiceDestinatario > 0;
    bool nuovo = true, fineRun = false;
    // Kept by value to move quantities once the save went through.
    std::vector<RigaConservata> raccolte = ConservaRighe();
    if (s.Aggiungi && esiste && ChiaveDoc.CodiceDestinatario == chiave.CodiceDestinatario) {
      // 5. onto the existing document of the same recipient
      LeggiRecordTestata(false, false);
      std::string errore;
      LeggiRigheDocumento(false, false, true, errore, false);
      nuovo = false;
      fineRun = true;
    } else {
      if (s.Aggiungi && esiste) {
        // Another recipient's document is replaced only when the user says so.
        if (!ChiediSiNo("Documento n." + FormattaInteroZero(DocAttivo.NumDocAttivo) +
                        " con destinatario diverso, verrà sovrascritto il documento. Continuo"))
          return qoTrasf::Interrompi(parte, lotto);
      } else if (s.Aggiungi) {
        MostraErrore("Documento n." + FormattaInteroZero(DocAttivo.NumDocAttivo) + " inesistente, verrà creato un nuovo documento");
      } else if (esiste) {
        // 6. the existence question
        if (!ChiediSiNo("Il documento n." + FormattaInteroZero(DocAttivo.NumDocAttivo) + " esiste già, " +
                        (Rete.MultiUtenteOk ? "ne verrà creato uno nuovo" : "verrà sovrascritto") + ". Continuo"))
          return qoTrasf::Interrompi(parte, lotto);
      }
      // Overwriting keeps the number: the save writes over the existing key; otherwise a new one.
      nuovo = !esiste || Rete.MultiUtenteOk;
      const RecChiaveDoc esistente = ChiaveDoc;
      ChiaveDoc = chiave;
      if (!nuovo) ChiaveDoc = esistente;
      // 7. the new header
      TestataDoc = testata;
      TestataDoc.Progressivo = DocAttivo.NumDocAttivo;
      TestataDoc.NomeDocumento = ParametriDocumento.NomeDocumento;
      TestataDoc.GiornoDoc = static_cast<uint16_t>(s.GiornoNuovo);
      TestataDoc.MeseDoc = static_cast<uint16_t>(s.MeseNuovo);
      TestataDoc.AnnoDoc = static_cast<uint16_t>(s.AnnoNuovo);
      TestataDoc.GiornoRegistrazione = TestataDoc.GiornoCompetenza = static_cast<uint8_t>(s.GiornoNuovo);
      TestataDoc.MeseRegistrazione = TestataDoc.MeseCompetenza = static_cast<uint8_t>(s.MeseNuovo);
      TestataDoc.AnnoRegistrazione = TestataDoc.AnnoCompetenza = static_cast<uint16_t>(s.AnnoNuovo);
      if (ParametriDocumento.InizializzaNumero) {
        TestataDoc.NumeroDoc = DocAttivo.NumDocAttivo;
        TestataDoc.NumeroDocTesto = qoTrasf::Troncato(ConvertiInteroZero(DocAttivo.NumDocAttivo), 10);
      } else {
        TestataDoc.NumeroDoc = 0;
        TestataDoc.NumeroDocTesto.clear();
      }
      // The source's exported mark too: a duplicated invoice has not been sent to the accounts yet.
      AzzeraSegniTestata(TestataDoc);
      // A credit-note (or return-note) series makes credit notes of what it receives.
      TestataDoc.NotaCredito = ParametriDocumento.NotaDiCredito ? 1 : 0;
      TestataDoc.GiornoPag = TestataDoc.MesePag = TestataDoc.AnnoPag = 0;
      TestataDoc.FaseLavorazione = 0;
      TestataDoc.SpeseTrasporto = trasporto;
      TestataDoc.SpeseVarie = varie;
      TestataDoc.SpeseBolli = bolli;
      TestataDoc.ScontoForfettario = scontoForfettario;
      TestataDoc.Sconto1 = NumeroZero(scontoForfettario) ? sconto1 : 0;
      TestataDoc.Sconto2 = sconto2;
      TestataDoc.Sconto3 = sconto3;
      TestataDoc.IvaTrasporto = ivaTrasporto;
      TestataDoc.IvaSpeseVarie = ivaVarie;
      if (t.SottoTipo > 0) TestataDoc.SottoTipo = static_cast<uint8_t>(t.SottoTipo);
      for (int i = 0; i < NUM_DOMANDE_TESTATA; ++i) {
        TestataDoc.Domande[i] = ParametriDocumento.DatiTestataDoc[i].DidascaliaDato;
        switch (qoTrasf::Opzioni.DatiTestata2) {
          case 1: TestataDoc.Risposte[i] = risposte[i]; break;
          case 2: TestataDoc.Risposte[i].clear(); break;
          default: TestataDoc.Risposte[i] = ParametriDocumento.DatiTestataDoc[i].RispostaPredefinita; break;
        }
      }
      if (qoTrasf::Opzioni.DatiTestata2 == 3) DecodificaDomandeTestata();
      if (!t.Duplicazione && qoTrasf::Opzioni.Riferimenti == 2 && qoTrasf::Opzioni.RigaRiferimenti >= 1 && qoTrasf::Opzioni.RigaRiferimenti <= 32)
        TestataDoc.Risposte[qoTrasf::Opzioni.RigaRiferimenti - 1] = qoTrasf::Troncato(riferimento, 45);
      if (s.Raggruppa && destinazioneComune) {
        TestataDoc.NomeDestinazione = destNome;
        TestataDoc.IndirizzoDestinazione = destRiga1;
        TestataDoc.CittaDestinazione = destRiga2;
      }
      if (nuovo) {
        ChiaveDoc.RecordTestata = NESSUN_RECORD;
        ChiaveDoc.RecordRiga = NESSUN_RECORD;
      }
      MarcaRiferimentiRighe(true);
      DuplicaDistinteRighe();
      // 8. invoices from DdT
      if (sottoTipoDdt) {
        TestataDoc.SottoTipo = ultimoScaricato ? 10 : 11;
        if (scaricati && nonScaricati) {
          TestataDoc.SottoTipo = 10;
          qoTrasf::AvvisoSottoTipo(true, TestataDoc.NomeDestinatario);
        } else if (qoTrasf::Opzioni.Magazzino && nonScaricati) {
          TestataDoc.SottoTipo = 10;
          qoTrasf::AvvisoSottoTipo(false, TestataDoc.NomeDestinatario);
        }
      }
    }
    // 9.
    if (qoTrasf::Opzioni.Unisci) UnisciRigheUguali(true);
    // A fifth VAT code leaves its lines out of the totals: the group is refused, as the detail
    // window refuses the code, and its sources stay as they were.
    const bool totali = CalcolaTotaliDocumento();
    if (!totali) {
      std::vector<int32_t> origini;
      for (const RecDocDaTrasferire* d : presi) origini.push_back(d->NumDoc);
      MostraErrore("Il documento per " + TogliSpazi(TestataDoc.NomeDestinatario) + " (da " + qoTrasf::ElencoNumeri(origini) +
                   ") non è stato generato: " + TestoAliquotaEsclusa());
    }
    if (s.StessoCodiceScadenze) TestataDoc.CodiceScadenze = codiceScadenze;
    // 10., 11.
    const bool zero = totali && qoTrasf::PrezzoZero();
    bool fatto = totali && SalvaDocumento(nuovo);
    std::vector<int32_t> origini;
    for (const RecDocDaTrasferire* d : presi) origini.push_back(d->NumDoc);
    if (fatto) {
      const RecContestoDoc bersaglio{DocAttivo.TipoDocAttivo, DocAttivo.AnnoLavoro, LeggiBollettario(), DocAttivo.NumDocAttivo};
      const RecTestataDoc salvata = TestataDoc;
      // Only now the sources are marked and the gathered lines move the quantities.
      RimettiRighe(raccolte);
      // A partial transfer leaves the orders open: what they commit (or expect) goes with the
      // fulfilment ("Evasione Parziale"), which nets the delivered part off.
      if (!s.Parziale) AggiornaImpegnatoTrasferimento();
      SvuotaRighe();
      if (marca) fatto = qoTrasf::MarcaOrigini(presi, lotto.Blocchi(), bersaglio, salvata.IdentitaDoc);
      fatto = fatto && parte.Tieni();
      qoTrasf::Rendi(bersaglio.Tipo, bersaglio.Bollettario, bersaglio.Anno, bersaglio.Numero);
      TestataDoc = salvata;
      if (fatto) {
        DopoSalvataggio(run);
        lotto.Generato(std::move(origini), zero);
      }
    }
    if (!fatto) {
      parte.Scarta();
      EsitoTrasf.NonTrasferiti.insert(EsitoTrasf.NonTrasferiti.end(), origini.begin(), origini.end());
      run.Ultimo = ultimoPrima;
    }
    SvuotaRighe();
    if (fineRun) break;
    while (inizio && !inizio->Selezionato) inizio = inizio->Psucc;
    if (!inizio) break;
  }
  lotto.Chiudi();
  return ConcludiTrasferimento(run);
}
