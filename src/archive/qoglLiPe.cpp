#include "archive/qoglLiPe.h"
#include "common/qoServizi.h"

#include <algorithm>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoCatena.h"
#include "archive/qoParDoc.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoRegistraz.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"

RecStatoListiniPers ListiniPers;

void ScriviListinoPersRecord(const RecListinoPers& l, TRecBuf& r) {
  if (r.Size() != DIM_LISTINO_PERS) r = TRecBuf(DIM_LISTINO_PERS);
  ScriviRecordTabella(l, r, kCampiListinoPers);
}

void LeggiListinoPersRecord(const TRecBuf& r, RecListinoPers& l) { LeggiRecordTabella(r, l, kCampiListinoPers); }

namespace {

// A keyed price-list read warns from the first code that no save could write.
constexpr int64_t SogliaAvvisoChiave = SaltoMassimoChiave;

void DataOggiInRiga(RecListinoPers& l) {
  l.Giorno = static_cast<uint16_t>(DataOggi.GiornoOggi);
  l.Mese = static_cast<uint16_t>(DataOggi.MeseOggi);
  l.Anno = static_cast<uint16_t>(DataOggi.AnnoOggi);
}

// The line part cleared, dated today, free: record 0 of a new file and every freed record.
RecListinoPers RigaLibera() {
  RecListinoPers l;
  DataOggiInRiga(l);
  return l;
}

const FormatoCatena& FormatoListinoPers() {
  static const FormatoCatena formato{
      DIM_LISTINO_PERS, 52, "Archivio Dettagli Listino Personalizzato",
      [](TRecBuf& b) { ScriviListinoPersRecord(RigaLibera(), b); },
      [](TRecBuf& b) {
        RecListinoPers l = RigaLibera();
        l.Succ = b.I32(52);
        ScriviListinoPersRecord(l, b);
      },
      // A line in use names its client; a free record is 'V' and names none.
      [](const TRecBuf& b, int32_t cliente) {
        RecListinoPers l;
        LeggiListinoPersRecord(b, l);
        return l.Stato == 'N' && l.Cliente == cliente;
      },
      [](const TRecBuf& b) {
        RecListinoPers l;
        LeggiListinoPersRecord(b, l);
        return l.Stato == 'V';
      }};
  return formato;
}

int NumeroArchivioClienti() { return ArchClienti ? ArchClienti->NUMARCH : 0; }

void CopiaParteRiga(RecListinoPers& verso, const RecListinoPers& da) {
  verso.Codice = da.Codice;
  verso.Prezzo = da.Prezzo;
  verso.Giorno = da.Giorno;
  verso.Mese = da.Mese;
  verso.Anno = da.Anno;
  verso.Sconto1 = da.Sconto1;
  verso.Sconto2 = da.Sconto2;
  verso.Sconto3 = da.Sconto3;
}

RigaListinoPers* AccodaNodo(const RecListinoPers& dati) {
  auto* r = new RigaListinoPers;
  CopiaParteRiga(r->Dati, dati);
  r->Pprec = ListiniPers.UltimaRigaListinoPers;
  if (ListiniPers.UltimaRigaListinoPers)
    ListiniPers.UltimaRigaListinoPers->Psucc = r;
  else
    ListiniPers.PrimaRigaListinoPers = r;
  ListiniPers.UltimaRigaListinoPers = r;
  return r;
}

void TogliNodo(RigaListinoPers* r) {
  (r->Pprec ? r->Pprec->Psucc : ListiniPers.PrimaRigaListinoPers) = r->Psucc;
  (r->Psucc ? r->Psucc->Pprec : ListiniPers.UltimaRigaListinoPers) = r->Pprec;
  delete r;
}

}  // namespace

void AzzeraStatoListiniPers() {
  LiberaListinoPers();
  ListiniPers = RecStatoListiniPers{};
}
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoListiniPers);

std::string NomeFileListinoPers(const std::string& estensione) {
  return "ARTCL" + std::to_string(NumeroArchivioClienti()) + "." + estensione;
}

std::string PercorsoListinoPers(const std::string& estensione) {
  return UnisciPercorso(Cartelle.CartellaDocumenti, NomeFileListinoPers(estensione));
}

int32_t LeggiKeyListinoPers(const std::string& nomeFile, const std::string& cartella, int32_t codice, bool avvisa) {
  return LeggiChiaveCatena(UnisciPercorso(cartella, nomeFile), codice, avvisa, SogliaAvvisoChiave, "LOAD_KEY_ELEMENTI");
}

bool ScriviKeyListinoPers(const std::string& nomeFile, const std::string& cartella, int32_t codice, int32_t valore) {
  if (codice >= NessunaRigaListino) return false;
  BloccoSlot blocco(SlotListinoPers);
  if (!blocco.Preso) return false;
  return ScriviChiaveCatena(UnisciPercorso(cartella, nomeFile), codice, valore, "Archivio Key Listino Personalizzato",
                            "ScriviKeyListinoPers");
}

bool ControllaListinoPers(int32_t cliente) {
  return LeggiKeyListinoPers(NomeFileListinoPers("KEY"), Cartelle.CartellaDocumenti, cliente, false) <
         NessunaRigaListino;
}

void CancellaListiniPers() {
  CancellaFile(PercorsoListinoPers("KEY"));
  CancellaFile(PercorsoListinoPers("DTT"));
}

void LiberaListinoPers() {
  for (RigaListinoPers* r = ListiniPers.PrimaRigaListinoPers; r;) {
    RigaListinoPers* s = r->Psucc;
    delete r;
    r = s;
  }
  ListiniPers.PrimaRigaListinoPers = ListiniPers.UltimaRigaListinoPers = nullptr;
  ListiniPers.Cliente = NessunaRigaListino;
}

bool ListinoPersDi(int32_t cliente) { return ListiniPers.Cliente != NessunaRigaListino && ListiniPers.Cliente == cliente; }

void AzzeraRigaListinoPers(RigaListinoPers* riga) {
  if (!riga) return;
  RecListinoPers& d = riga->Dati;
  d.Codice.clear();
  d.Prezzo = 0;
  d.Sconto1 = 0;
  d.Sconto2 = d.Sconto3 = 0;
}

RigaListinoPers* AggiungiRigaListinoPers() {
  RecListinoPers d;
  DataOggiInRiga(d);
  RigaListinoPers* r = AccodaNodo(d);
  AzzeraRigaListinoPers(r);
  return r;
}

void TogliRigheVuoteListinoPers() {
  for (RigaListinoPers* r = ListiniPers.PrimaRigaListinoPers; r;) {
    RigaListinoPers* s = r->Psucc;
    if (TestoVuoto(r->Dati.Codice)) TogliNodo(r);
    r = s;
  }
}

int ContaRigheListinoPers() {
  int n = 0;
  for (const RigaListinoPers* r = ListiniPers.PrimaRigaListinoPers; r; r = r->Psucc) ++n;
  return n;
}

void CaricaListinoPers(int32_t cliente, bool avvisa) {
  LiberaListinoPers();
  // The client's, read whole or empty: no other client's lines stay behind it.
  ListiniPers.Cliente = cliente;
  const int32_t primo = LeggiKeyListinoPers(NomeFileListinoPers("KEY"), Cartelle.CartellaDocumenti, cliente, avvisa);
  if (primo >= NessunaRigaListino) return;
  const std::string percorso = PercorsoListinoPers("DTT");
  if (!FileExists(percorso)) return;
  TQorFile f;
  f.OpenRead(percorso, DIM_LISTINO_PERS);
  if (!ControllaIoLettura("CaricaListinoPers") || !f.IsOpen()) return;
  LeggiCatenaRecord(f, FormatoListinoPers(), primo, [&](int32_t, const TRecBuf& b) {
    RecListinoPers l;
    LeggiListinoPersRecord(b, l);
    if (l.Cliente == cliente) AccodaNodo(l);
    return l.Succ < NessunaRigaListino;
  });
  f.Close();
}

bool SalvaListinoPers(int32_t cliente) {
  TogliRigheVuoteListinoPers();
  const std::string nomeKey = NomeFileListinoPers("KEY");
  BloccoSlot blocco(SlotListinoPers);
  if (!blocco.Preso) return false;
  // Read under the slot: the chain written below is the one the key names now.
  const int32_t vecchio = LeggiKeyListinoPers(nomeKey, Cartelle.CartellaDocumenti, cliente, true);
  std::vector<const RigaListinoPers*> nodi;
  for (const RigaListinoPers* r = ListiniPers.PrimaRigaListinoPers; r; r = r->Psucc) nodi.push_back(r);
  if (nodi.empty() && vecchio >= NessunaRigaListino) return true;  // nothing stored, nothing to store
  // A client whose key cannot be written gets no lines: they would be reachable from nowhere.
  // The read above has already said "Codice interno fuori intervallo".
  const std::string percorsoKey = PercorsoListinoPers("KEY");
  if (!nodi.empty() && !ChiaveCatenaScrivibile(percorsoKey, cliente)) return false;
  const std::string percorso = PercorsoListinoPers("DTT");
  // Old lines are written over in place and the key may change with them: one posting, so a kill
  // or a power cut leaves the client's whole old list or the whole new one, never a mixture.
  TRegistrazione reg("Salvataggio del listino personalizzato del cliente " + std::to_string(cliente));
  if (!reg.Attiva()) {
    // Told why by the posting; and what was not saved.
    MostraErrore("Impossibile salvare il listino personalizzato nel file [" + percorso + "]");
    return false;
  }
  TQorFile f;
  if (!ApriFileCatena(f, percorso, DIM_LISTINO_PERS, FormatoListinoPers().EtichettaFile, FormatoListinoPers().Testa))
    return false;
  int32_t primo = vecchio;
  std::string danno;
  bool cambiato = false;
  try {
    cambiato = ScriviCatenaRecord(
        f, FormatoListinoPers(), primo, nodi.size(),
        [&](size_t i, TRecBuf& b) {
          RecListinoPers l;
          LeggiListinoPersRecord(b, l);
          CopiaParteRiga(l, nodi[i]->Dati);
          l.Riservato56 = NessunaRigaListino;
          l.Cliente = cliente;
          l.Stato = 'N';
          ScriviListinoPersRecord(l, b);
        },
        cliente, &danno);
  } catch (const EInOutError& e) {
    // A full disk or a failing read: the posting takes back what was written.
    f.Close();
    reg.Annulla();
    SetIOResult(e.ErrorCode);
    ControllaIoScrittura("SalvaListinoPers");
    MostraErrore("Impossibile salvare il listino personalizzato nel file [" + percorso + "] (errore IO " +
                 std::to_string(e.ErrorCode) + ")");
    return false;
  }
  f.Close();
  const bool scritto = ControllaIoScrittura("SalvaListinoPers");
  // The key under the same hold of slot 56, so that no other station sees the chain without it.
  bool ok = scritto;
  if (cambiato)
    ok = ScriviChiaveCatena(percorsoKey, cliente, primo, "Archivio Key Listino Personalizzato", "ScriviKeyListinoPers") &&
         ok;
  if (!ok) reg.Annulla();
  if (ok && !reg.Conferma()) {
    // Told why and undone by the posting: the stored list is as it was.
    MostraErrore("Impossibile salvare il listino personalizzato nel file [" + percorso + "]");
    ok = false;
  }
  if (!danno.empty())
    MostraErrore("Il file [" + percorso + "] è danneggiato: " + danno + ". " +
                 (ok ? "Il listino del cliente è stato salvato senza toccare le righe danneggiate."
                     : "Il listino del cliente non è stato salvato."));
  return ok;
}

std::string NormalizzaCodiceListinoPers(const std::string& codice) { return Maiuscolo(CopiaTesto(codice, 1, 15)); }

RigaListinoPers* TrovaRigaListinoPers(const std::string& codice) {
  const std::string cercato = NormalizzaCodiceListinoPers(codice);
  for (RigaListinoPers* r = ListiniPers.PrimaRigaListinoPers; r; r = r->Psucc)
    if (NormalizzaCodiceListinoPers(r->Dati.Codice) == cercato) return r;
  return nullptr;
}

namespace {

std::string TestoScontiNodo(const RecListinoPers& d) {
  return FormattaScontiTesto(d.Sconto2, d.Sconto3, static_cast<double>(d.Sconto1));
}

bool ScontiNodo(const RecListinoPers& d) { return NumeroNonZero(d.Sconto1) || d.Sconto2 != 0 || d.Sconto3 != 0; }

std::string PrezzoNodo(RecListinoPers& d) { return ArrotondaFormatta(d.Prezzo, LeggiDecimaliPrezzo(), false); }

// One document line merged into the loaded list; true when the list changed.
bool UnisciRigaDocumento(const RecRigaDoc* riga, int giorno, int mese, int anno) {
  const RecRigaLista& l = riga->Riga;
  if (TestoVuoto(l.Codice) || !NumeroNonZero(l.Prezzo)) return false;
  if (NumeroZero(CalcolaImportoRiga(riga))) return false;  // gift lines, zero quantities
  const uint8_t sconto2 = static_cast<uint8_t>(std::clamp(l.Sconto2, 0, 255));
  const uint8_t sconto3 = static_cast<uint8_t>(std::clamp(l.Sconto3, 0, 255));
  RigaListinoPers* nodo = TrovaRigaListinoPers(l.Codice);
  if (!nodo) {
    nodo = AggiungiRigaListinoPers();
    RecListinoPers& d = nodo->Dati;
    d.Codice = NormalizzaCodiceListinoPers(l.Codice);
    d.Prezzo = l.Prezzo;
    d.Sconto1 = static_cast<float>(l.Sconto1);
    d.Sconto2 = sconto2;
    d.Sconto3 = sconto3;
    d.Giorno = static_cast<uint16_t>(giorno);
    d.Mese = static_cast<uint16_t>(mese);
    d.Anno = static_cast<uint16_t>(anno);
    return true;
  }
  RecListinoPers& d = nodo->Dati;
  // Newer terms than the document's stay.
  if (ChiaveData(d.Giorno, d.Mese, d.Anno) > ChiaveData(giorno, mese, anno)) return false;
  bool cambiato = false;
  if (d.Prezzo != l.Prezzo) d.Prezzo = l.Prezzo, cambiato = true;
  if (static_cast<double>(d.Sconto1) != l.Sconto1) d.Sconto1 = static_cast<float>(l.Sconto1), cambiato = true;
  if (d.Sconto2 != sconto2) d.Sconto2 = sconto2, cambiato = true;
  if (d.Sconto3 != sconto3) d.Sconto3 = sconto3, cambiato = true;
  if (d.Giorno != giorno || d.Mese != mese || d.Anno != anno) {
    d.Giorno = static_cast<uint16_t>(giorno);
    d.Mese = static_cast<uint16_t>(mese);
    d.Anno = static_cast<uint16_t>(anno);
    cambiato = true;
  }
  return cambiato;
}

}  // namespace

void AggiornaListinoPersDoc(int32_t cliente, int giorno, int mese, int anno) {
  const int opzione = ParametriDocumento.AggiornaListiniPers;
  if (opzione != 1 && opzione != 2) return;
  // A credit note (or a return) gives back an amount, it does not agree a price: the client's
  // terms stay those of the sales. Saving and the rebuild both come through here.
  if (TestataDoc.NotaCredito) return;
  const std::string nome = CreaNomeFileElemento("LisPer", AClienti7, cliente);
  if (!BloccaFileArchivio(nome, "Listini Personalizzati")) return;
  CaricaListinoPers(cliente, false);
  if (opzione == 2 || ListiniPers.PrimaRigaListinoPers) {
    bool cambiato = false;
    for (const RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc)
      if (UnisciRigaDocumento(r, giorno, mese, anno)) cambiato = true;
    if (cambiato) SalvaListinoPers(cliente);
  }
  SbloccaFileArchivio(nome);
  LiberaListinoPers();
}

std::string FormattaPrezzoListinoPers(const std::string& codice) {
  RigaListinoPers* r = TrovaRigaListinoPers(codice);
  if (!r) return "";
  RecListinoPers& d = r->Dati;
  std::string testo = PrezzoNodo(d) + " " + FormattaData(d.Giorno, d.Mese, d.Anno);
  if (ScontiNodo(d)) testo += " (" + TestoScontiNodo(d) + ")";
  return testo;
}

std::string LeggiPrezzoListinoPers(const std::string& codice, const std::string& predefinito) {
  RigaListinoPers* r = TrovaRigaListinoPers(codice);
  return r ? PrezzoNodo(r->Dati) : predefinito;
}

std::string LeggiScontiListinoPers(const std::string& codice, const std::string& predefinito) {
  RigaListinoPers* r = TrovaRigaListinoPers(codice);
  return r ? TestoScontiNodo(r->Dati) : predefinito;
}
