#include "warehouse/qoCanPnM.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglChiaviMag.h"
#include "archive/qoglProd.h"
#include "archive/qoglRegMag.h"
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

namespace qoCanPnM {

// The items and counterparts a rewrite looks up, each text looked up once per run: a year's
// journal holds many movements of few items and clients.
class CacheRiscrittura {
 public:
  // The item whose code, barcode or supplier article code is the text.
  const ELEM* Articolo(const std::string& codice) {
    auto [it, nuovo] = articoli_.try_emplace(codice, nullptr);
    if (nuovo && ArchArticoli && CercaArticoloCodici(codice)) it->second = ArchArticoli->PElemtr;
    return it->second;
  }
  // The client (unloads) or supplier of a movement's name: the text before a "/" past the first
  // character as default field 8, else the first element whose field 1 holds the name.
  const ELEM* Controparte(RecArchivio* archivio, const std::string& nome) {
    if (!archivio) return nullptr;
    auto [it, nuovo] = (archivio == ArchClienti ? clienti_ : fornitori_).try_emplace(nome, nullptr);
    if (!nuovo) return it->second;
    const size_t barra = nome.find('/', 1);
    if (barra != std::string::npos) {
      CercaElementoUguale(archivio, nome.substr(0, barra), 8);
      it->second = archivio->PElemtr;
    }
    if (!it->second) {
      CercaElementoContiene(archivio, nome, 1);
      it->second = archivio->PElemtr;
    }
    return it->second;
  }

 private:
  std::unordered_map<std::string, const ELEM*> articoli_, clienti_, fornitori_;
};

int CampoIntero(RecArchivio* archivio, const ELEM* e, int d) {
  std::string testo;
  EstraiCampoDef(archivio, e->STR_ELEM.s, d, testo);
  return LeggiInteroOZero(TogliSpazi(testo));
}

// Whether a kept movement, seen in place, changes in the rewrite (else its bytes are copied).
bool DaTrasformare(const char* p, const OpzioniRiscritturaMag& o) {
  if (o.AggiornaAnalisi || o.ConvertiLire) return true;
  if (o.SostituisciCodice && LeggiTestoMov(p, 91, 15) == o.CodiceDa) return true;
  if (o.RiparaDescrizioni && LeggiTestoMov(p, 190, 72) == "???") return true;
  if (o.AggiornaCosti) {
    double costo;
    std::memcpy(&costo, p + 28, sizeof costo);
    if (!o.SoloCostoZero || NumeroZero(costo)) return true;
  }
  return false;
}

void AggiornaAnalisi(RecMovMag& m, const OpzioniRiscritturaMag& o, CacheRiscrittura& cache);

// The registrations of the other file still to be matched, each taken by the first movement that
// records the same posting.
class Corrispondenze {
 public:
  explicit Corrispondenze(const std::vector<RecMovMag>* v) {
    if (v) voci_.assign(v->begin(), v->end());
  }
  bool Prendi(const RecMovMag& m) {
    for (size_t i = 0; i < voci_.size(); ++i)
      if (StessaRegistrazioneMag(voci_[i], m)) {
        voci_.erase(voci_.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
      }
    return false;
  }

 private:
  std::vector<RecMovMag> voci_;
};

}  // namespace qoCanPnM

bool StessaRegistrazioneMag(const RecMovMag& giornale, const RecMovMag& quantita) {
  // A new item's opening load is kind 2 in the journal and kind 8 among the current quantities.
  const bool caricoIniziale = MovimentoCaricoIniziale(giornale) && quantita.TipoMov == MovInsArticolo &&
                              TogliSpazi(quantita.Nominativo) == kNomeCaricoIniziale;
  if (!caricoIniziale && ConvertiTipoDifferito(giornale.TipoMov, true) != ConvertiTipoDifferito(quantita.TipoMov, true))
    return false;
  if (giornale.Giorno != quantita.Giorno || giornale.Mese != quantita.Mese || giornale.Anno != quantita.Anno)
    return false;
  if (TogliSpazi(giornale.NumDoc) != TogliSpazi(quantita.NumDoc) || TogliSpazi(giornale.CodArt) != TogliSpazi(quantita.CodArt))
    return false;
  const double variazione = ControllaScarico(giornale.TipoMov) ? -giornale.Qta : giornale.Qta;
  return std::fabs(variazione - quantita.Qta) <= 1e-9 * std::max(1.0, std::fabs(variazione));
}

bool FiltraCancellazioneMov(const RecMovMag& m, const OpzioniRiscritturaMag& o) {
  const std::string doc = TogliSpazi(m.NumDoc);
  if (o.Documento) return MovimentoTipoDocumento(m.TipoMov, o.Tipo) && MovimentoDelDocumento(m, m.TipoMov, o.NumDoc, o.Nome);
  if (o.ConTipo && m.TipoMov != o.Tipo) return false;
  if (o.ConData) {
    const int32_t k = ChiaveData(m.Giorno, m.Mese, m.Anno);
    if (k < o.DaChiave || k > o.AChiave) return false;
  }
  if (o.ConNumero && (m.NumRec < o.DaNumero || m.NumRec > o.ANumero)) return false;
  if (o.ConCodice && TogliSpazi(m.CodArt) != TogliSpazi(o.Codice)) return false;
  if (o.ConDocumento && doc != TogliSpazi(o.NumDoc)) return false;
  return true;
}

void AggiornaDatiAnalisiMov(RecMovMag& m, const OpzioniRiscritturaMag& o) {
  qoCanPnM::CacheRiscrittura cache;
  qoCanPnM::AggiornaAnalisi(m, o, cache);
}

namespace qoCanPnM {

void AggiornaAnalisi(RecMovMag& m, const OpzioniRiscritturaMag& o, CacheRiscrittura& cache) {
  if (o.AnalisiArticoli) {
    if (const ELEM* a = cache.Articolo(m.CodArt)) {
      m.CodProd0 = CampoIntero(ArchArticoli, a, 16);
      m.CodProd1 = CampoIntero(ArchArticoli, a, 17);
      m.CodProd2 = CampoIntero(ArchArticoli, a, 18);
      m.CodProd3 = CampoIntero(ArchArticoli, a, 19);
    }
  }
  if (o.AnalisiControparti) {
    RecArchivio* archivio = ControllaScarico(m.TipoMov) ? ArchClienti : ArchFornitori;
    if (const ELEM* e = cache.Controparte(archivio, m.Nominativo)) {
      m.CodCli1 = CampoIntero(archivio, e, 22);
      m.CodCli2 = CampoIntero(archivio, e, 23);
      m.CodCli3 = CampoIntero(archivio, e, 24);
      // As stored: the field's own text, blanks and all.
      const RecArchivio* a = archivio;
      LeggiCampoElemento(a, e, TrovaCampoDef(a, 4), m.Citta);
      LeggiCampoElemento(a, e, TrovaCampoDef(a, 5), m.Prov);
      LeggiCampoElemento(a, e, TrovaCampoDef(a, 6), m.Cap);
      LeggiCampoElemento(a, e, TrovaCampoDef(a, 7), m.Zona);
    }
  }
}

}  // namespace qoCanPnM

EsitoRiscritturaMag RiscriviFilePnotaMag(int anno, bool quantita, const OpzioniRiscritturaMag& o) {
  EsitoRiscritturaMag esito;
  const int slot = SlotPnotaMag(anno);
  if (!o.SlotPreso && BloccaArchivio(slot, false)) return esito;
  auto sblocca = [&] {
    if (!o.SlotPreso) SbloccaArchivio(slot, true, false);
  };
  const std::string percorso = PercorsoPnotaMag(anno, quantita);
  const std::string salvato = percorso + ".SAV";
  const char* etichetta = "CancellaRegistrazioniMag";
  const char* nonTrovate = quantita ? "Movimenti non trovati" : "Registrazioni di prima nota magazzino non trovate";
  // The texts of the conditions and the replacement, trimmed once.
  OpzioniRiscritturaMag op = o;
  op.Codice = TogliSpazi(o.Codice);
  op.NumDoc = TogliSpazi(o.NumDoc);
  op.Nome = Maiuscolo(TogliSpazi(o.Nome));
  op.CodiceDa = TogliSpazi(o.CodiceDa);
  op.CodiceA = TogliSpazi(o.CodiceA).substr(0, 15);
  if (quantita) {
    // In the current-quantity file the two values are the quantities before and after the
    // change: neither costs nor currencies apply to them.
    op.AggiornaCosti = false;
    op.ConvertiLire = false;
  }
  const bool elimina = op.Documento || op.Elimina;
  auto avanza = [&](int64_t fatto, int64_t totale) {
    if (op.Avanzamento) op.Avanzamento(fatto, totale);
  };
  bool ok = false;
  {
    TQorFile in;
    if (!FileExists(percorso) || !in.OpenRead(percorso, DIM_MOV_MAG)) {
      // No file for the year: nothing to rewrite, and the backup of an earlier run stays.
      sblocca();
      if (op.Documento && op.AvvisaNonTrovate) MostraErrore(nonTrovate);
      return esito;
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
      const int64_t fine = std::max<int64_t>(totale, 1) * 3;
      constexpr int64_t kPassoAvanzamento = 4096;
      avanza(0, fine);
      // First pass: what is kept (blanks and deleted registrations go), with its document number.
      struct Tenuto {
        int64_t Record;
        double Numero;
      };
      std::vector<Tenuto> tenuti;
      tenuti.reserve(static_cast<size_t>(std::max<int64_t>(totale, 1)));
      RecMovMag m;
      // The keys of the file's movements: the document's are found by them, and every key kept
      // follows its movement to its new number.
      TChiaviFileMag chiavi;
      if (!chiavi.Carica(anno, quantita, DIM_MOV_MAG)) {
        sblocca();
        MostraErrore("Chiavi dei movimenti non leggibili: " + PercorsoChiaviMag(anno));
        return esito;
      }
      const bool conChiavi = op.Documento && op.Chiave.Valida() && chiavi.HaChiavi(op.Chiave);
      qoCanPnM::Corrispondenze uguali(op.StesseRegistrazioni);
      qoCanPnM::Corrispondenze iniziali(op.CarichiIniziali);
      const bool condizioni = op.ConTipo || op.ConData || op.ConNumero || op.ConCodice || op.ConDocumento;
      for (int64_t n = 1; n < totale; ++n) {
        const char* p = dati + n * DIM_MOV_MAG;
        if (!op.Documento && n % kPassoAvanzamento == 0) avanza(2 * n, fine);
        // Every key is seen against its movement: one whose movement goes goes with it.
        if (!chiavi.Vuoto()) chiavi.Di(static_cast<int32_t>(n), p);
        if (Rifila(LeggiTestoMov(p, 91, 15)).empty()) continue;  // blank registration
        const std::string_view doc = Rifila(LeggiTestoMov(p, 107, 10));
        if (op.Documento) {
          if (MovimentoTipoDocumento(LeggiU16(p, 4), op.Tipo) &&
              (chiavi.Vuoto() ? doc == op.NumDoc && UgualeMaiuscolo(Rifila(LeggiTestoMov(p, 118, 48)), op.Nome)
                              : MovimentoDelDocumentoChiave(chiavi, op.Chiave, conChiavi, op.Tipo,
                                                            static_cast<int32_t>(n), p, op.NumDoc, op.Nome))) {
            ++esito.Eliminate;
            continue;
          }
        } else if (op.StesseRegistrazioni) {
          TVistaMovMag(p).Leggi(m);
          if (uguali.Prendi(m)) {
            ++esito.Eliminate;
            continue;
          }
        } else if (elimina) {
          bool via = true;
          if (condizioni || op.SoloElenco) {
            TVistaMovMag(p).Leggi(m);
            if (condizioni) via = FiltraCancellazioneMov(m, op) || (m.TipoMov == MovInsArticolo && iniziali.Prendi(m));
          }
          if (via) {
            ++esito.Eliminate;
            if (op.SoloElenco) esito.Eliminati.push_back(m);
            continue;
          }
        }
        tenuti.push_back({n, NumeroDocumentoMov(doc.substr(0, std::min<size_t>(doc.size(), 9)))});
      }
      if (op.SoloElenco) {
        sblocca();
        return esito;
      }
      if (op.Documento && esito.Eliminate == 0) {
        // Nothing of the document: the file stays as it is.
        sblocca();
        if (op.AvvisaNonTrovate) MostraErrore(nonTrovate);
        return esito;
      }
      // Within a date, by document number over one divisor for the whole file (the largest
      // number + 1, so that number / divisor stays below 1 and orders as the numbers do); equal
      // keys keep their file order.
      double divisore = 1;
      for (const Tenuto& t : tenuti) divisore = std::max(divisore, t.Numero + 1);
      std::vector<NodoMov> nodi;
      nodi.reserve(tenuti.size());
      for (const Tenuto& t : tenuti) {
        const char* p = dati + t.Record * DIM_MOV_MAG;
        nodi.push_back({ChiaveData(LeggiU16(p, 6), LeggiU16(p, 8), LeggiU16(p, 10)) + t.Numero / divisore, t.Record});
      }
      std::vector<Tenuto>().swap(tenuti);
      std::stable_sort(nodi.begin(), nodi.end(), [](const NodoMov& a, const NodoMov& b) { return a.Chiave < b.Chiave; });
      // The replacement's description, looked up once.
      std::string descrizioneNuova;
      if (op.SostituisciCodice && op.AggiornaDescrizione && ArchArticoli) {
        CercaElementoUguale(ArchArticoli, op.CodiceA, 1);
        if (ArchArticoli->PElemtr) LeggiCampoElemento(ArchArticoli, ArchArticoli->PElemtr, TrovaCampoDef(ArchArticoli, 3), descrizioneNuova);
      }
      qoCanPnM::CacheRiscrittura cache;
      // Written aside in blocks: the year's file changes only once the new one is complete.
      TFileAside nuovo;
      bool scritto = nuovo.Create(percorso);
      TRecBuf r(DIM_MOV_MAG);
      {
        RecMovMag vuoto;
        ScriviMovimentoRecord(vuoto, r);
        scritto = scritto && nuovo.Write(r.Bytes().data(), r.Bytes().size());
      }
      // Copied in new order into a block, changed and renumbered there, and written a block at a
      // time.
      constexpr size_t kRecordBlocco = 4096;
      std::unique_ptr<char[]> blocco(new char[kRecordBlocco * DIM_MOV_MAG]);
      size_t inBlocco = 0;
      int32_t numero = 0;
      std::vector<VoceChiaveMag> chiaviNuove;
      for (size_t i = 0; i < nodi.size() && scritto; ++i) {
        char* q = blocco.get() + inBlocco * DIM_MOV_MAG;
        const char* p = dati + nodi[i].Record * DIM_MOV_MAG;
        if (!op.Documento && qoCanPnM::DaTrasformare(p, op)) {
          TVistaMovMag(p).Leggi(m);
          if (op.SostituisciCodice && m.CodArt == op.CodiceDa) {
            m.CodArt = op.CodiceA;
            if (op.AggiornaDescrizione) m.DescrArt = descrizioneNuova;
          }
          const bool ripara = op.RiparaDescrizioni && m.DescrArt == "???";
          const bool costo = op.AggiornaCosti && (!op.SoloCostoZero || NumeroZero(m.Costo));
          if (ripara || costo) {
            if (const ELEM* a = cache.Articolo(m.CodArt)) {
              if (ripara) {
                EstraiCampoDef(ArchArticoli, a->STR_ELEM.s, 1, m.CodArt);
                LeggiCampoElemento(ArchArticoli, a, TrovaCampoDef(ArchArticoli, 3), m.DescrArt);
              }
              if (costo) {
                std::string testo;
                EstraiCampoDef(ArchArticoli, a->STR_ELEM.s, 28, testo);
                m.Costo = LeggiNumero(testo, ParametriSys.FormatoCosti, esito.CostoErrato);
              }
            }
          }
          if (op.AggiornaAnalisi) qoCanPnM::AggiornaAnalisi(m, op, cache);
          if (op.ConvertiLire) {
            m.Importo = ConvertiInLire(m.Importo);
            m.Costo = ConvertiInLire(m.Costo);
          }
          ScriviMovimentoRecord(m, r);
          std::memcpy(q, r.Bytes().data(), DIM_MOV_MAG);
        } else {
          std::memcpy(q, p, DIM_MOV_MAG);
        }
        ++numero;
        std::memcpy(q, &numero, sizeof numero);
        if (!chiavi.Vuoto())
          if (const VoceChiaveMag* k = chiavi.Di(static_cast<int32_t>(nodi[i].Record), p)) {
            VoceChiaveMag nuova = *k;
            nuova.NumRec = numero;
            nuova.Impronta = ImprontaMovimentoMag(q);
            chiaviNuove.push_back(nuova);
          }
        if (!op.Documento && (i + 1) % kPassoAvanzamento == 0) avanza(2 * totale + static_cast<int64_t>(i), fine);
        if (++inBlocco == kRecordBlocco || i + 1 == nodi.size()) {
          scritto = nuovo.Write(blocco.get(), inBlocco * DIM_MOV_MAG);
          inBlocco = 0;
        }
      }
      if (!scritto) {
        ScriviLogDebug(std::string(etichetta) + " " + percorso, nuovo.LastError());
        nuovo.Discard();
      } else {
        // The file's own backup is replaced only now, as the file itself is. The backup is a second
        // name of the old file, which stays in place until the new one replaces it in one step: a
        // crash at any moment leaves the year with a whole journal.
        CancellaFile(salvato);
        if (!LinkOrCopyFile(percorso, salvato)) {
          ScriviLogDebug(std::string(etichetta) + " " + salvato, 0);
          nuovo.Discard();
        } else if (!nuovo.Commit()) {
          ScriviLogDebug(std::string(etichetta) + " " + percorso, nuovo.LastError());
        } else {
          ok = true;
          // The keys after the file: the other file's as they were, this file's at their new
          // numbers, those that matched nothing left as they were (still named as stale).
          if (!chiavi.Vuoto()) {
            std::vector<VoceChiaveMag> tutte;
            LeggiChiaviMag(anno, tutte);
            std::erase_if(tutte, [&](const VoceChiaveMag& v) { return v.Quantita == quantita; });
            for (const VoceChiaveMag& v : chiavi.NonAbbinate()) tutte.push_back(v);
            tutte.insert(tutte.end(), chiaviNuove.begin(), chiaviNuove.end());
            if (!RiscriviChiaviMag(anno, tutte))
              MostraErrore("Errore nella riscrittura di " + PercorsoChiaviMag(anno));
          }
        }
      }
      if (!op.Documento) avanza(fine, fine);
    } catch (const EInOutError& e) {
      ScriviLogDebug(std::string(etichetta) + " " + percorso, e.ErrorCode);
    }
  }
  sblocca();
  esito.Riscritto = ok;
  // Movements gone or moved to another item change the stock a carry of the next year took.
  if (ok && !quantita && op.AvvisaSaldi && (op.Documento || elimina || op.SostituisciCodice)) AvvisaSaldiRiportati(anno);
  if (!ok) {
    MostraErrore("Errore nella riscrittura di " + percorso);
    esito.CostoErrato = false;
  }
  if (esito.CostoErrato) SegnalaDatiErrati(true, "nel Costo di Acquisto dell’anagrafica Articolo");
  return esito;
}

bool RiscriviCodiceArticoloMag(int anno, bool quantita, const std::string& da, const std::string& a) {
  if (!FileExists(PercorsoPnotaMag(anno, quantita))) return true;
  OpzioniRiscritturaMag o;
  o.SostituisciCodice = true;
  o.CodiceDa = da;
  o.CodiceA = a;
  o.AggiornaDescrizione = false;
  o.SlotPreso = true;
  // Every year is carried alike: the balances carried into the next year move with it.
  o.AvvisaSaldi = false;
  return RiscriviFilePnotaMag(anno, quantita, o).Riscritto;
}

bool CancellaRegistrazioniMag(int anno, int tipo, const std::string& numDoc, const std::string& nome, bool quantita,
                              bool avvisa, const ChiaveDocMag& chiave) {
  OpzioniRiscritturaMag o;
  o.Documento = true;
  o.Chiave = chiave;
  o.AvvisaNonTrovate = avvisa;
  o.Tipo = tipo;
  o.NumDoc = numDoc;
  o.Nome = nome;
  const EsitoRiscritturaMag e = RiscriviFilePnotaMag(anno, quantita, o);
  return e.Riscritto && e.Eliminate > 0;
}

bool CancellaMovimentiDocumentoMag(int anno, int tipo, const std::string& numDoc, const std::string& nome,
                                   bool conQuantita, bool giornaleAtteso, const ChiaveDocMag& chiave) {
  bool ok = true;
  if (conQuantita) ok = CancellaRegistrazioniMag(anno, tipo, numDoc, nome, true, true, chiave);
  return CancellaRegistrazioniMag(anno, tipo, numDoc, nome, false, giornaleAtteso, chiave) && ok;
}
