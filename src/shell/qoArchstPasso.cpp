// One step of the structure editor: the new layout, and every record rewritten to it.
#include <memory>
#include <vector>

#include "archive/qoArcCar.h"
#include "common/qoServizi.h"
#include "archive/qoArcDef.h"
#include "archive/qoArcEle.h"
#include "archive/qoArcFile.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"
#include "archive/qoglArch.h"
#include "common/qoCartProg.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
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

// Writes the work file from the old records: the code line, then one line per new field.
bool ScriviFileLavoro(RecArchivio* a, const NuovoLayout& n, const std::string& percorso, std::string& errore) {
  const int dimensione = DimensioneRecordArchivio(a->TP_ARC);
  const std::string file = PercorsoFileArchivio(a->NOME_ARCH7, ".A1R");
  TQorFile vecchio;
  if (dimensione == 0 || !vecchio.OpenRead(file, dimensione)) {
    ControllaIoLettura("ApriStrutturaArchivio");
    errore = "Nell'apertura dell'archivio " + a->NOME_ARCH7;
    return false;
  }
  TQorTextFile lavoro;
  if (!lavoro.Create(percorso)) {
    ControllaIoScrittura("ApriStrutturaArchivio");
    errore = "Impossibile creare il file " + percorso;
    return false;
  }
  std::string record(static_cast<size_t>(dimensione), '\0'), testo, campo;
  bool ok = true;
  for (ELEM* e = a->PE; ok && e; e = e->Psucc) {
    if (e->NUM_REC < 0 || !vecchio.ReadAt(e->NUM_REC, record.data())) {
      ControllaIoLettura("ApriStrutturaArchivio");
      errore = "Errore nella lettura dell'archivio " + a->NOME_ARCH7;
      return false;
    }
    testo = TestoRecordArchivio(a->TP_ARC, record);
    ok = lavoro.WriteLine(std::to_string(e->CodiceInt));
    for (int i = 1; ok && i <= n.Arita; ++i) {
      const int o = n.Origine[static_cast<size_t>(i)];
      if (o > 0) EstraiCampoRecord(a, testo, o, campo);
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
bool CostruisciArchivio(RecArchivio* a, const NuovoLayout& n, int tipoRecord, const std::string& percorso,
                        TFileAside& nuovo, std::string& errore) {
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
  for (ELEM* e = a->PE; ok && e; e = e->Psucc) {
    // Each element's lines must be there, under its own code: a cut file rebuilds nothing.
    bool errato = false;
    if (!lavoro.ReadLine(riga) || LeggiIntero(riga, errato) != e->CodiceInt || errato) {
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
    blocco += CodificaRecordArchivio(tipoRecord, e->CodiceInt, 'R', testo);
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

  // The records are held for writing from the first read until both new files are in place.
  if (a->NUM_APRI > 0) {
    MostraErrore("Nell'apertura dell'archivio " + a->NOME_ARCH7);
    return false;
  }
  const int slot = TrovaNumeroBlocco(a);
  if (BloccaArchivio(slot, false)) {
    MostraErrore("Nell'apertura dell'archivio " + a->NOME_ARCH7);
    return false;
  }
  const std::string lavoro = PercorsoFileStruttura();
  std::string errore;
  TFileAside nuovo;
  bool ok = qoArchstPasso::ScriviFileLavoro(a, n, lavoro, errore) &&
            qoArchstPasso::CostruisciArchivio(a, n, tipoRecord, lavoro, nuovo, errore);
  // The structure first (written aside and put in place whole), then the records; when the
  // records cannot follow, the old structure goes back.
  if (ok) {
    MostraAttesa("Salvo i dati");
    ControllaTabelleCampi(n.Campi);
    ok = SAVE_A1K(a->NOME_ARCH7, n.Arita, tipoRecord, a->NUMARCH, n.Campi);
    ChiudiAttesa();
  }
  if (!ok && errore.empty()) {
    nuovo.Discard();
    errore = "Impossibile salvare la struttura dell'archivio " + a->NOME_ARCH7;
    ok = false;
  }
  if (ok && !nuovo.Commit()) {
    ControllaIoScrittura("ApriStrutturaArchivio");
    SAVE_A1K(a->NOME_ARCH7, a->Arita, a->TP_ARC, a->NUMARCH, a->DatiCampi);
    errore = "Impossibile salvare l'archivio " + a->NOME_ARCH7;
    ok = false;
  }
  if (!ok) {
    SbloccaArchivio(slot, false, false);
    CancellaFile(lavoro);
    MostraErrore(errore);
    return false;
  }
  a->Arita = n.Arita;
  a->DatiCampi = n.Campi;
  a->TP_ARC = tipoRecord;
  if (Rete.MultiUtenteOk) SaveCorrispLoc(a);
  StatoStruttura.StrutturaModificata = true;
  // The other stations reload the archive at their next check.
  SbloccaArchivio(slot, true, false);
  CaricaArchivio(a, a->NOME_ARCH7, false, false);
  CancellaFile(lavoro);

  if (predefinito > 0) {
    a->NomeCampiDef[static_cast<size_t>(predefinito)] = TogliSpazi(p.Nome);
    SaveNomeCampiDef(a);
    LoadNomeCampiDef(a);
  }
  return true;
}
