// One step of the structure editor: the new layout, and every record rewritten to it.
#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "archive/qoArcCar.h"
#include "common/qoServizi.h"
#include "archive/qoArcDef.h"
#include "archive/qoArcEle.h"
#include "archive/qoArcFile.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"
#include "archive/qoParDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglArch.h"
#include "common/qoCartProg.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoRegistraz.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"
#include "shell/qoArchst.h"

StatoArchst StatoStruttura;
void AzzeraStatoArchst() { StatoStruttura = StatoArchst{}; }
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraStatoArchst);

int LunghezzaRecordStruttura(const RecArchivio* a) {
  if (!a || a->Arita < 1) return 0;
  const INF_CAMPI& c = a->DatiCampi[static_cast<size_t>(a->Arita)];
  return c.InizioCampo + c.LunghCampo - 1;
}

std::string PercorsoFileStruttura() { return UnisciPercorso(CartelleProgramma.CartellaProgramma, "FILE_SYS.TMP"); }

namespace qoArchstPasso {
namespace {

// The new layout: for each new field the old field it comes from (0 for the added one).
struct NuovoLayout {
  int Arita = 0;
  std::vector<int> Origine;  // [1..Arita]
  TINF_CAMPI Campi{};
};

bool CalcolaLayout(const RecArchivio* a, const PassoStruttura& p, NuovoLayout& n) {
  const int A = a->Arita;
  const int L = LunghezzaRecordStruttura(a);
  std::vector<int> ordine;  // old field numbers in the new order, 0 the added one
  for (int i = 1; i <= A; ++i) ordine.push_back(i);
  int lunghezza = 0;
  switch (p.Modo) {
    case kStrLunghezza: {
      const int f = std::min(p.Campo, A);
      if (f < 1) return false;
      const int spazio =
          std::min(kMaxLunghRecord - L + a->DatiCampi[static_cast<size_t>(f)].LunghCampo, kMaxLunghCampo);
      lunghezza = std::clamp(p.Valore, 1, std::max(1, spazio));
      n.Campi = a->DatiCampi;
      n.Campi[static_cast<size_t>(f)].LunghCampo = lunghezza;
      break;
    }
    case kStrElimina: {
      if (A == 1) {
        MostraErrore("Esiste un solo campo");
        return false;
      }
      const int f = std::min(p.Campo, A);
      if (f < 1) return false;
      ordine.erase(ordine.begin() + (f - 1));
      break;
    }
    case kStrAggiungi: {
      if (A >= kMaxCampiStruttura) {
        MostraErrore("Raggiunto il max numero di campi");
        return false;
      }
      if (L >= kMaxLunghRecord) {
        MostraErrore("Raggiunta la lunghezza max del record");
        return false;
      }
      const int pos = std::min(p.Campo, A + 1);
      if (pos < 1) return false;
      if (const std::string rifiuto = RifiutoNomeCampo(a, 0, p.Nome); !rifiuto.empty()) {
        MostraErrore(rifiuto);
        return false;
      }
      lunghezza = std::clamp(p.Valore, 1, std::min(kMaxLunghRecord - L, kMaxLunghCampo));
      ordine.insert(ordine.begin() + (pos - 1), 0);
      break;
    }
    case kStrSposta: {
      const int f = std::min(p.Campo, A);
      int t = p.Valore;
      if (f < 1 || t < 1 || f == t) return false;
      t = std::min(t, A);
      if (f == t) return false;
      ordine.erase(ordine.begin() + (f - 1));
      ordine.insert(ordine.begin() + (t - 1), f);
      break;
    }
    default: return false;
  }
  n.Arita = static_cast<int>(ordine.size());
  n.Origine.assign(1, 0);
  n.Origine.insert(n.Origine.end(), ordine.begin(), ordine.end());
  if (p.Modo != kStrLunghezza) {
    // Slots beyond the field count are always clear.
    n.Campi = TINF_CAMPI{};
    for (int i = 1; i <= n.Arita; ++i) {
      const int o = n.Origine[static_cast<size_t>(i)];
      if (o > 0) {
        n.Campi[static_cast<size_t>(i)] = a->DatiCampi[static_cast<size_t>(o)];
        continue;
      }
      // The added field keeps the place in the info view, colour and page of the slot it takes.
      INF_CAMPI& c = n.Campi[static_cast<size_t>(i)];
      if (i <= A) {
        const INF_CAMPI& prima = a->DatiCampi[static_cast<size_t>(i)];
        c.TpInfo = prima.TpInfo;
        c.Colore = prima.Colore;
        c.NumPgVis = prima.NumPgVis;
      }
      const std::string nome = TogliSpazi(p.Nome).empty() ? std::string("-") : p.Nome;
      c.NomeCampo = nome;
      c.LunghCampo = lunghezza;
      c.NUMOK = StatoStruttura.TipoValoreDef;
      c.ARRNM = StatoStruttura.FormatoDef;
      c.LHELP = nome;
      c.NFINF = CreaNomeFileCampo(a->TipoArc7, nome, "");
      c.NFTAB = CreaNomeFileCampo(a->TipoArc7, nome, "");
      for (int v = 0; v < 2; ++v) c.CampoAttivoOk_0Ana1Ric_Def[v] = c.CampoAttivoOk_0Ana1Ric_Att[v] = true;
    }
  }
  int inizio = 1;
  for (int i = 1; i <= n.Arita; ++i) {
    n.Campi[static_cast<size_t>(i)].InizioCampo = inizio;
    inizio += n.Campi[static_cast<size_t>(i)].LunghCampo;
  }
  return true;
}

std::string ValorePulito(const std::string& v) { return TogliSpazi(TogliCaratteriControllo(v)); }

// One valid record of the archive as it stands on the disk.
struct RecordLetto {
  int32_t codice = 0;
  std::string testo;
};

// The valid records read again from the disk (under the archive's lock): an element another
// station added, changed or deleted since the list was loaded is taken as it is now. They come in
// the order of the list in memory (which may have been sorted), those it lacks after them in file
// order.
bool RileggiRecord(RecArchivio* a, std::vector<RecordLetto>& record, std::string& errore) {
  const int dimensione = DimensioneRecordArchivio(a->TP_ARC);
  TQorFile f;
  if (dimensione == 0 || !f.OpenRead(PercorsoFileArchivio(a->NOME_ARCH7, ".A1R"), dimensione)) {
    ControllaIoLettura("ApriStrutturaArchivio");
    errore = "Nell'apertura dell'archivio " + a->NOME_ARCH7;
    return false;
  }
  std::unordered_map<int32_t, size_t> posto;
  size_t n = 0;
  for (const ELEM* e = a->PE; e; e = e->Psucc) posto.emplace(e->CodiceInt, n++);
  std::vector<std::pair<size_t, RecordLetto>> letti;
  const int64_t conta = f.Size();
  std::string buf(static_cast<size_t>(dimensione), '\0');
  for (int64_t r = 0; r < conta; ++r) {
    if (!f.ReadAt(r, buf.data())) {
      ControllaIoLettura("ApriStrutturaArchivio");
      errore = "Errore nella lettura dell'archivio " + a->NOME_ARCH7;
      return false;
    }
    if (buf[4] != 'R') continue;
    int32_t codice = 0;
    std::memcpy(&codice, buf.data(), sizeof codice);
    const auto it = posto.find(codice);
    letti.push_back({it != posto.end() ? it->second : n, {codice, TestoRecordArchivio(a->TP_ARC, buf)}});
  }
  f.Close();
  std::stable_sort(letti.begin(), letti.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  record.clear();
  record.reserve(letti.size());
  for (auto& l : letti) record.push_back(std::move(l.second));
  return true;
}

// Writes the work file from the old records: the code line, then one line per new field.
bool ScriviFileLavoro(RecArchivio* a, const NuovoLayout& n, const std::vector<RecordLetto>& record,
                      const std::string& percorso, std::string& errore) {
  TQorTextFile lavoro;
  if (!lavoro.Create(percorso)) {
    ControllaIoScrittura("ApriStrutturaArchivio");
    errore = "Impossibile creare il file " + percorso;
    return false;
  }
  std::string campo;
  bool ok = true;
  for (size_t k = 0; ok && k < record.size(); ++k) {
    ok = lavoro.WriteLine(std::to_string(record[k].codice));
    for (int i = 1; ok && i <= n.Arita; ++i) {
      const int o = n.Origine[static_cast<size_t>(i)];
      if (o > 0) EstraiCampoRecord(a, record[k].testo, o, campo);
      ok = lavoro.WriteLine(o > 0 ? ValorePulito(campo) : std::string(" "));
    }
  }
  if (!lavoro.Close() || !ok) {
    ControllaIoScrittura("ApriStrutturaArchivio");
    errore = "Errore nella scrittura del file " + percorso;
    return false;
  }
  return true;
}

// Builds the new record file aside from the work file; it is put in place by the caller.
bool CostruisciArchivio(RecArchivio* a, const NuovoLayout& n, int tipoRecord, const std::vector<RecordLetto>& record,
                        const std::string& percorso, TFileAside& nuovo, std::string& errore) {
  TQorTextFile lavoro;
  if (!lavoro.OpenRead(percorso)) {
    ControllaIoLettura("ApriStrutturaArchivio");
    errore = "File FILE_SYS.TMP non presente su disco";
    return false;
  }
  auto schema = std::make_unique<RecArchivio>();
  schema->Arita = n.Arita;
  schema->DatiCampi = n.Campi;
  const std::string file = PercorsoFileArchivio(a->NOME_ARCH7, ".A1R");
  if (!nuovo.Create(file)) {
    errore = "Impossibile salvare l'archivio " + a->NOME_ARCH7;
    return false;
  }
  std::string riga, testo, blocco;
  bool ok = true;
  for (size_t k = 0; ok && k < record.size(); ++k) {
    const int32_t codice = record[k].codice;
    // Each element's lines must be there, under its own code: a cut file rebuilds nothing.
    bool errato = false;
    if (!lavoro.ReadLine(riga) || LeggiIntero(riga, errato) != codice || errato) {
      errore = "File FILE_SYS.TMP non completo";
      ok = false;
      break;
    }
    CreaRigaVuota(testo, true);
    for (int i = 1; i <= n.Arita; ++i) {
      if (!lavoro.ReadLine(riga)) {
        errore = "File FILE_SYS.TMP non completo";
        ok = false;
        break;
      }
      ScriviCampo(schema.get(), testo, riga, i);
    }
    if (!ok) break;
    blocco += CodificaRecordArchivio(tipoRecord, codice, 'R', testo);
    if (blocco.size() >= 256 * 1024) {
      ok = nuovo.Write(blocco.data(), blocco.size());
      blocco.clear();
      if (!ok) errore = "Impossibile salvare l'archivio " + a->NOME_ARCH7;
    }
  }
  if (ok && !blocco.empty() && !nuovo.Write(blocco.data(), blocco.size())) {
    errore = "Impossibile salvare l'archivio " + a->NOME_ARCH7;
    ok = false;
  }
  lavoro.Close();
  if (!ok) {
    ControllaIoScrittura("ApriStrutturaArchivio");
    nuovo.Discard();
  }
  return ok;
}

// Old field number -> new one, 0 for the field the step deleted.
std::vector<int> NuoviNumeri(int aritaVecchia, const NuovoLayout& n) {
  std::vector<int> r(static_cast<size_t>(std::max(aritaVecchia, 0)) + 1, 0);
  for (int i = 1; i <= n.Arita; ++i)
    if (const int o = n.Origine[static_cast<size_t>(i)]; o > 0 && o <= aritaVecchia) r[static_cast<size_t>(o)] = i;
  return r;
}

int Rinumera(const std::vector<int>& nuovi, int campo) {
  return campo >= 1 && static_cast<size_t>(campo) < nuovi.size() ? nuovi[static_cast<size_t>(campo)] : campo;
}

// The shared options that name a field by its number follow it: the duplicate check, the
// automatic code, the automatic barcode and the two automatic-sort fields. Read again under the
// step's lock, so that what another station set meanwhile stays.
bool RinumeraOpzioni(RecArchivio* a, const std::vector<int>& nuovi) {
  LoadDatiArchMulti(a);
  REC_DATILOC& d = a->DAT;
  for (int32_t* campo : {&d.CAMPO_EL_CONTR, &d.NUMC_CODICE_AUT, &d.NumCCodBarAuto, &d.N1CAMPO_ORDINA, &d.N2CAMPO_ORDINA})
    *campo = Rinumera(nuovi, *campo);
  return SaveDatiArchMulti(a);
}

// The header questions of the document settings that fill their answer from a field of the
// recipient (CampoDato): the sales kinds' from the clients archive, the purchase kinds' from the
// suppliers', every series of each.
bool RinumeraDomandeDocumenti(const RecArchivio* a, const std::vector<int>& nuovi) {
  const bool clienti = a->TipoArc7 == AClienti7 && ArchClienti && ArchClienti->NOME_ARCH7 == a->NOME_ARCH7;
  const bool fornitori = a->TipoArc7 == AFornitori7 && ArchFornitori && ArchFornitori->NOME_ARCH7 == a->NOME_ARCH7;
  if (!clienti && !fornitori) return true;
  const RecParametriDocumento corrente = ParametriDocumento;
  bool ok = true;
  for (TipoDocumento tipo = clienti ? 1 : 5; tipo <= (clienti ? 4u : 7u); ++tipo) {
    // "SysFat" + series letter + ".dat": the kind's files of every series.
    const std::string unoSolo = ExtractFileName(CreaNomeFileSysDoc(tipo));
    if (unoSolo.size() < 6) continue;
    const std::string maschera = unoSolo.substr(0, unoSolo.size() - 5) + "?.dat";
    for (const TFileInfo& file : ListFolder(Cartelle.CartellaDocumenti, maschera, lfFiles)) {
      const std::string percorso = UnisciPercorso(Cartelle.CartellaDocumenti, file.Name);
      AzzeraParametriDocumento();
      bool errato = false;
      if (!LeggiFileParametriDocumento(percorso, errato)) continue;
      bool cambiato = false;
      for (RecDatoTestataDoc& dato : ParametriDocumento.DatiTestataDoc) {
        const int nuovo = Rinumera(nuovi, dato.CampoDato);
        cambiato = cambiato || nuovo != dato.CampoDato;
        dato.CampoDato = nuovo;
      }
      if (cambiato && !ScriviFileParametriDocumento(percorso, "ApriStrutturaArchivio")) ok = false;
    }
  }
  ParametriDocumento = corrente;
  return ok;
}

}  // namespace
}  // namespace qoArchstPasso

bool ApplicaPassoStruttura(RecArchivio* a, const PassoStruttura& p) {
  if (!a || p.Modo < kStrLunghezza || p.Modo > kStrSposta) return false;
  qoArchstPasso::NuovoLayout n;
  if (!qoArchstPasso::CalcolaLayout(a, p, n)) return false;
  const int nuovaL = n.Arita > 0 ? n.Campi[static_cast<size_t>(n.Arita)].InizioCampo +
                                       n.Campi[static_cast<size_t>(n.Arita)].LunghCampo - 1
                                 : 0;
  const int tipoRecord = CalcolaTipoRecord(nuovaL);
  // A field added under the name of a predefined field that has no field yet becomes that field
  // (looked up before the step: after it the name may already match).
  int predefinito = 0;
  if (p.Modo == kStrAggiungi) {
    const std::string nome = MaiuscoloPulito(TogliSpazi(p.Nome));
    LoadNomeCampiDef(a);
    for (int d = 1; d <= ContaCampiDef(a) && !nome.empty() && !predefinito; ++d)
      if (a->DAT.CorrCampiDef[static_cast<size_t>(d)] <= 0 && MaiuscoloPulito(TrovaNomeDefArchivio(a, d)) == nome)
        predefinito = d;
  }

  // The records are held for writing from the first read until the new files are in place.
  const std::string nomeArchivio = a->NOME_ARCH7;
  if (a->NUM_APRI > 0) {
    MostraErrore("Nell'apertura dell'archivio " + nomeArchivio);
    return false;
  }
  const int slot = TrovaNumeroBlocco(a);
  if (BloccaArchivio(slot, false)) {
    MostraErrore("Nell'apertura dell'archivio " + nomeArchivio);
    return false;
  }
  const std::string lavoro = PercorsoFileStruttura();
  std::string errore;
  auto fallito = [&]() {
    SbloccaArchivio(slot, false, false);
    CancellaFile(lavoro);
    if (!errore.empty()) MostraErrore(errore);
    return false;
  };
  // Under the lock the structure and the records are read again: the step works on what is
  // stored now, not on the list loaded when the window opened.
  {
    auto disco = std::make_unique<RecArchivio>();
    if (!LeggiLayoutSuDisco(nomeArchivio, *disco)) {
      errore = "Nell'apertura dell'archivio " + nomeArchivio;
      return fallito();
    }
    if (!StessoLayout(*disco, *a)) {
      errore = "La struttura dell'archivio " + nomeArchivio +
               " è stata modificata nel frattempo da un'altra postazione: ripetere l'operazione";
      return fallito();
    }
  }
  std::vector<qoArchstPasso::RecordLetto> record;
  if (!qoArchstPasso::RileggiRecord(a, record, errore) ||
      !qoArchstPasso::ScriviFileLavoro(a, n, record, lavoro, errore))
    return fallito();

  // The new structure, the new records and the names of the predefined fields take the old
  // ones' place together, as one posting: a kill, a full disk or a power cut leaves the archive
  // whole as it was (the next start tells the user the step was undone) or whole as it is now.
  bool ok = false;
  {
    TRegistrazione reg("Modifica della struttura dell'archivio " + nomeArchivio);
    if (!reg.Attiva()) return fallito();
    TFileAside nuovo;
    ok = qoArchstPasso::CostruisciArchivio(a, n, tipoRecord, record, lavoro, nuovo, errore);
    if (ok) {
      MostraAttesa("Salvo i dati");
      ControllaTabelleCampi(n.Campi);
      ok = SAVE_A1K(nomeArchivio, n.Arita, tipoRecord, a->NUMARCH, n.Campi);
      ChiudiAttesa();
      if (!ok) errore = "Impossibile salvare la struttura dell'archivio " + nomeArchivio;
    }
    if (ok && !nuovo.Commit()) {
      ControllaIoScrittura("ApriStrutturaArchivio");
      errore = "Impossibile salvare l'archivio " + nomeArchivio;
      ok = false;
    }
    // What names a field by its number follows it to its new number, in the same posting.
    const std::vector<int> nuovi = qoArchstPasso::NuoviNumeri(a->Arita, n);
    const REC_DATILOC opzioniPrima = a->DAT;
    if (ok && !(qoArchstPasso::RinumeraOpzioni(a, nuovi) && qoArchstPasso::RinumeraDomandeDocumenti(a, nuovi))) {
      errore = "Impossibile salvare le opzioni dell'archivio " + nomeArchivio;
      ok = false;
    }
    const std::string nomeDef = predefinito > 0 ? a->NomeCampiDef[static_cast<size_t>(predefinito)] : std::string();
    if (ok && predefinito > 0) {
      a->NomeCampiDef[static_cast<size_t>(predefinito)] = TogliSpazi(p.Nome);
      SaveNomeCampiDef(a);
    }
    // A failed commit has told the user that nothing changed.
    if (!ok || !reg.Conferma()) {
      if (!ok) {
        nuovo.Discard();
        reg.Annulla();
      }
      if (predefinito > 0) a->NomeCampiDef[static_cast<size_t>(predefinito)] = nomeDef;
      a->DAT = opzioniPrima;
      return fallito();
    }
  }
  a->Arita = n.Arita;
  a->DatiCampi = n.Campi;
  a->TP_ARC = tipoRecord;
  if (Rete.MultiUtenteOk) SaveCorrispLoc(a);
  StatoStruttura.StrutturaModificata = true;
  // The other stations reload the archive at their next check.
  SbloccaArchivio(slot, true, false);
  CaricaArchivio(a, nomeArchivio, false, false);
  CancellaFile(lavoro);
  return ok;
}
