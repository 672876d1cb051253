#include "archive/qoArcCar.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "archive/qoArcDef.h"
#include "archive/qoArcFile.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"
#include "archive/qoDatPwo.h"
#include "archive/qoRecTab.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/FileJournal.h"
#include "platform/os/FileLock.h"

StatoColonneSG ColonneSG;

namespace {

// Highest progressive number this workstation handed out, by file.
std::map<std::string, int32_t> UltimiNumProg;

// A start of 15000 + n and a length of 100 + n come from older structure files.
void ConvertiStrutturaVecchia(RecArchivio* a) {
  for (int i = 1; i <= a->Arita && i <= MaxCampiArchivio; ++i) {
    INF_CAMPI& c = a->DatiCampi[static_cast<size_t>(i)];
    if (c.InizioCampo >= 15000) c.InizioCampo -= 15000;
    if (c.InizioCampo < 1) c.InizioCampo = 1;
    if (c.LunghCampo > 100) c.LunghCampo %= 100;
  }
}

// Ends the open of the record file, also when the load is left by an exception.
struct ChiusuraCaricamento {
  RecArchivio* a;
  ~ChiusuraCaricamento() { CHIUDI_ARC_REC(a); }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Whole archives

bool CaricaArchivio(RecArchivio* archivio, const std::string& nome, bool compattaOk, bool mostraErrore) {
  if (!archivio) return false;
  archivio->NUM_APRI = 0;
  // The old list's nodes and text buffers are filled again by the records read; whatever the
  // load does not take is freed on the way out, however it ends.
  SvuotaElementi(archivio);
  struct Rilascio {
    RecArchivio* a;
    ~Rilascio() { RilasciaElementiLiberi(a); }
  } rilascio{archivio};
  archivio->DAT.MaskNumPrecRic = 0;
  if (!LOAD_A1K(nome, archivio->Arita, archivio->TP_ARC, archivio->NUMARCH, archivio->DatiCampi)) return false;
  NascondiCampiCosti(archivio);
  archivio->NOME_ARCH7 = nome;
  ConvertiStrutturaVecchia(archivio);
  CalcolaCampiAttivi(archivio);
  if (!ApriArchivio(archivio, mostraErrore, true)) return false;

  archivio->MAX_NUMCOD_EL = 0;
  archivio->MAX_CODICE_DATI = -1;
  int32_t r = 0, g = 0, c = 0;
  {
    ChiusuraCaricamento chiusura{archivio};
    try {
      TLettoreArchivio lettore(archivio);
      ELEM* ultimo = nullptr;
      int32_t codice = 0;
      char stato = 0;
      while (lettore.Prossimo(codice, stato)) {
        archivio->MAX_NUMCOD_EL = std::max(archivio->MAX_NUMCOD_EL, codice);
        if (stato == 'A') {
          ++g;
        } else {
          // Decoded straight into the element's text, in the buffer its node had from the list
          // this load replaces.
          ultimo = AccodaElementoDaLeggere(archivio, ultimo, codice, r);
          lettore.Testo(ultimo->STR_ELEM.s);
          ++c;
        }
        ++r;
      }
    } catch (...) {
      // The list keeps what was read; the file is closed and the lock released on the way out.
      archivio->NUM_EL_ARCH = c;
      throw;
    }
  }
  archivio->NUM_EL_ARCH = c;
  if (archivio->DAT.TipoArchArticoliOk) StatoArchivi.ArchivioArticoliGrandeOk = r >= 1500;
  // More than 70 deleted records and more than one in ten.
  if (compattaOk && (!Rete.MultiUtenteOk || Rete.PrimaPostazioneOk) && g > 70 && static_cast<double>(r) / g < 10)
    RiscriviArchivio(archivio);
  LoadDatiArchMono(archivio);
  LoadNomeCampiDef(archivio);
  return true;
}

bool RiscriviArchivio(RecArchivio* archivio) {
  if (!archivio) return false;
  if (!archivio->PE && !ChiediSiNo("L'archivio non ha elementi; confermi aggiornamento")) return false;
  const std::string nome = archivio->NOME_ARCH7;
  const int dimensione = DimensioneRecordArchivio(archivio->TP_ARC);
  const std::string percorso = PercorsoFileArchivio(nome, ".A1R");
  static std::mt19937 caso{std::random_device{}()};
  const std::string copia = PercorsoFileArchivio(nome, ".Sr" + std::to_string(std::uniform_int_distribution<int>(0, 8)(caso)));
  // The file must not be open here: its handle would go on reading the old file.
  if (archivio->NUM_APRI > 0 || dimensione == 0 || percorso.empty()) {
    MostraErrore("Impossibile salvare l'archivio " + nome);
    return false;
  }
  const int slot = TrovaNumeroBlocco(archivio);
  if (BloccaArchivio(slot, false)) {
    MostraErrore("Impossibile salvare l'archivio " + nome);
    return false;
  }
  bool scritto = false;
  try {
    TQorFile vecchio;
    if (!vecchio.OpenRead(percorso, dimensione)) {
      ControllaIoLettura("RiscriviArchivio");
      MostraErrore("Copia SVR non presente su disco");
      SbloccaArchivio(slot, false, false);
      return false;
    }
    // The new file is written aside; the records keep their numbers until it is in place.
    TFileAside nuovo;
    std::vector<int32_t> numeri;
    std::string blocco, record(static_cast<size_t>(dimensione), '\0');
    bool ok = nuovo.Create(percorso);
    int32_t n = 0;
    for (ELEM* e = archivio->PE; ok && e; e = e->Psucc, ++n) {
      ok = e->NUM_REC >= 0 && vecchio.ReadAt(e->NUM_REC, record.data());
      if (!ok) break;
      blocco += CodificaRecordArchivio(archivio->TP_ARC, e->CodiceInt, 'R', TestoRecordArchivio(archivio->TP_ARC, record));
      numeri.push_back(n);
      if (blocco.size() >= 256 * 1024) {
        ok = nuovo.Write(blocco.data(), blocco.size());
        blocco.clear();
      }
    }
    if (ok && !blocco.empty()) ok = nuovo.Write(blocco.data(), blocco.size());
    vecchio.Close();
    // The old file stays as the backup; the new one replaces it in one step.
    if (ok) ok = CopyFile(percorso, copia, true);
    if (ok) ok = nuovo.Commit();
    if (!ok) {
      nuovo.Discard();
      ControllaIoScrittura("RiscriviArchivio");
      MostraErrore("Impossibile salvare l'archivio " + nome);
    } else {
      size_t i = 0;
      for (ELEM* e = archivio->PE; e; e = e->Psucc) e->NUM_REC = numeri[i++];
      archivio->DAT.ArchModifOk = true;
      scritto = true;
    }
  } catch (...) {
    SbloccaArchivio(slot, false, false);
    throw;
  }
  // The other stations reload: their record numbers are no longer valid.
  SbloccaArchivio(slot, scritto, false);
  return scritto;
}

void LiberaArchivi() {
  for (RecArchivio* a : {ArchArticoli, ArchClienti, ArchFornitori, ArchPersonale}) LiberaElementi(a);
}

namespace {

// The first needed archive that failed to load, or -1.
int CaricaArchiviTipoEsito(Tarchivio tipo, bool liberaPrima) {
  if (liberaPrima) LiberaArchivi();
  const bool articoli = tipo == AArticoli78 || tipo == AArtCli7 || tipo == AArtCliFor7 || tipo == AArtFor7;
  const bool clienti = tipo == AClienti7 || tipo == AArtCli7 || tipo == AArtCliFor7;
  const bool fornitori = tipo == AFornitori7 || tipo == AArtCliFor7 || tipo == AArtFor7;
  const bool personale = tipo == APersonale78;
  struct Voce {
    bool serve;
    RecArchivio* a;
    std::string nome;
    Tarchivio tipo;
  };
  const Voce voci[] = {{articoli, ArchArticoli, "ARTICOLI", AArticoli78},
                       {clienti, ArchClienti, "CLIENTI", AClienti7},
                       {fornitori, ArchFornitori, "FORNITOR", AFornitori7},
                       {personale, ArchPersonale, StatoArchivi.NomeArchPersonale, APersonale78}};
  int fallito = -1;
  for (const Voce& v : voci) {
    if (!v.serve) continue;
    // Both tests run: the notice is cleared even when the list is empty anyway.
    const bool modificato = v.a && ControllaModificaArchivio(TrovaNumeroBlocco(v.a));
    if (v.a && v.a->PE && !modificato) continue;
    if (v.a && CaricaArchivio(v.a, v.nome, false, true)) {
      ControllaTabelleCampi(v.a->DatiCampi);
      continue;
    }
    if (fallito < 0) fallito = v.tipo;
    if (v.tipo == APersonale78) break;
  }
  return fallito;
}

}  // namespace

bool CaricaArchiviTipoInterno(Tarchivio tipo, bool liberaPrima) { return CaricaArchiviTipoEsito(tipo, liberaPrima) >= 0; }

bool CaricaArchiviTipo(Tarchivio tipo) {
  const int fallito = CaricaArchiviTipoEsito(tipo, false);
  if (fallito < 0) return true;
  // For a set of archives the message names the one that failed.
  MostraErrore("Archivio " + TrovaNomeTipo(static_cast<Tarchivio>(fallito)) + " non trovato");
  return false;
}

void SalvaStrutturaArchivio(RecArchivio* archivio, bool ricarica, bool conAttesa) {
  if (!archivio) return;
  // Names and attributes are saved over the layout they were read with, never over another
  // station's step: its fields would take this one's places and names.
  auto disco = std::make_unique<RecArchivio>();
  if (LeggiLayoutSuDisco(archivio->NOME_ARCH7, *disco) && !StessePosizioni(*disco, *archivio)) {
    MostraErrore("La struttura dell'archivio " + LeggiNomeArchivio(archivio) +
                 " è stata modificata da un'altra postazione: modifica non salvata");
    return;
  }
  if (conAttesa) {
    MostraAttesa("Salvo i dati");
    ControllaTabelleCampi(archivio->DatiCampi);
  }
  SAVE_A1K(archivio->NOME_ARCH7, archivio->Arita, archivio->TP_ARC, archivio->NUMARCH, archivio->DatiCampi);
  if (conAttesa) ChiudiAttesa();
  if (ricarica) CaricaArchivio(archivio, archivio->NOME_ARCH7, false, false);
}

// ---------------------------------------------------------------------------------------------
// Check letters

char CalcolaLetteraControllo(const std::string& testo) {
  static constexpr int Dispari[26] = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21, 2, 4, 18,
                                      20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};
  const std::string t = TogliSpazi(testo);
  if (t.empty()) return '*';
  int somma = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    const char ch = t[i];
    int v;
    if (ch >= 'A' && ch <= 'Z')
      v = ch - 'A';
    else if (ch >= '0' && ch <= '9')
      v = ch - '0';
    else if (ch == '-')
      v = -3;
    else
      return '*';
    // Odd positions (1, 3, ...) take the odd table; a "-" keeps its value there too.
    if (i % 2 == 0 && v >= 0) v = Dispari[v];
    somma += v;
  }
  return static_cast<char>('A' + ((somma % 26) + 26) % 26);
}

std::string FormattaCodiceControllo(int32_t numero) {
  if (numero == 0) return {};
  const std::string cifre = std::to_string(numero);
  return std::string(1, CalcolaLetteraControllo(cifre)) + cifre;
}

bool ControllaLetteraControllo(const std::string& codice) {
  const std::string t = TogliSpazi(codice);
  if (t.empty()) return true;
  return t[0] == CalcolaLetteraControllo(CopiaDa(t, 2));
}

int32_t LeggiNumeroControllo(const std::string& codice, bool& errore) {
  const std::string t = TogliSpazi(codice);
  if (t.empty() || !ControllaLetteraControllo(t)) return 0;
  return LeggiIntero(CopiaDa(t, 2), errore);
}

int32_t LeggiNumeroControlloMsg(const std::string& codice) {
  const std::string t = TogliSpazi(codice);
  if (t.empty() || !ControllaLetteraControllo(t)) return 0;
  return LeggiInteroAvvisa(CopiaDa(t, 2));
}

// ---------------------------------------------------------------------------------------------
// Progressive numbers

std::string PercorsoNumProg(const std::string& nome) {
  return UnisciPercorso(Cartelle.CartellaDocumenti, ImpostaEstensione(nome, "dat"));
}

namespace {

bool ScriviNumero(TQorFile& f, int32_t numero) {
  const std::string riga = std::to_string(numero) + "\r\n";
  // Written over the old number, then cut after it: the file never goes through an empty state.
  return f.Seek(0) && f.WriteBytes(riga.data(), static_cast<int64_t>(riga.size())) && f.Truncate() && f.Flush();
}

}  // namespace

bool PrendiNumeroFile(const std::string& percorso, int32_t primo, int32_t& ultimo, int32_t& numero,
                      const std::string& etichettaLettura, const std::string& etichettaScrittura) {
  // A number handed out stays handed out: a posting undone leaves a gap, never a number used twice.
  TJournalPause fuori;
  const bool esisteva = FileExists(percorso);
  TQorFile f;
  bool letto = false;
  if (f.OpenAppend(percorso)) {
    // The whole read-increment-write under the file's lock: two stations never take one number.
    TFileLock blocco(f.Handle());
    std::string contenuto(64, '\0');
    f.Seek(0);
    const int64_t n = f.ReadSome(contenuto.data(), static_cast<int64_t>(contenuto.size()));
    contenuto.resize(n > 0 ? static_cast<size_t>(n) : 0);
    const std::string riga = TogliSpazi(PrimaRiga(contenuto));
    bool errore = false;
    if (!esisteva && riga.empty()) {
      numero = primo;  // a first use
      letto = true;
    } else {
      numero = LeggiIntero(riga, errore);
      letto = !errore && numero >= 1;
      if (!letto) SegnalaDatiErrati(true, percorso);
    }
    // Never below a number this station already handed out.
    int64_t scelto = letto ? numero : int64_t{ultimo} + 1;
    if (scelto <= ultimo) scelto = int64_t{ultimo} + 1;
    // A number whose successor the file could not hold is never handed out (nor one beyond it).
    if (scelto < 1 || scelto > NumeroProgressivoMassimo) {
      numero = 0;
      // Nothing left to hand out: the file keeps what it holds.
      blocco.Unlock();
      f.Close();
      MostraErrore("Numerazione progressiva esaurita in: " + percorso);
      return false;
    }
    numero = ultimo = static_cast<int32_t>(scelto);
    const bool salvato = ScriviNumero(f, numero + 1);
    blocco.Unlock();
    f.Close();
    if (!salvato) {
      ControllaIoScrittura(etichettaScrittura);
      MostraErrore("Impossibile salvare il numero progressivo in " + percorso);
      return false;
    }
    return letto;
  }
  ControllaIoLettura(etichettaLettura);
  SegnalaDatiErrati(true, percorso);
  if (ultimo < 0 || ultimo >= NumeroProgressivoMassimo) {
    numero = 0;
    MostraErrore("Numerazione progressiva esaurita in: " + percorso);
    return false;
  }
  numero = ++ultimo;
  return false;
}

bool ScriviNumeroFile(const std::string& percorso, int32_t numero, const std::string& etichetta) {
  TJournalPause fuori;
  TQorFile f;
  if (!f.OpenAppend(percorso)) {
    ControllaIoScrittura(etichetta);
    return false;
  }
  TFileLock blocco(f.Handle());
  const bool ok = ScriviNumero(f, numero);
  blocco.Unlock();
  f.Close();
  if (!ok) ControllaIoScrittura(etichetta);
  return ok;
}

bool LoadNumProgMulti(int32_t& numero, const std::string& nome) {
  const std::string percorso = PercorsoNumProg(nome);
  return PrendiNumeroFile(percorso, 1, UltimiNumProg[Maiuscolo(percorso)], numero, "LoadNumProgMulti",
                          "SaveNumProgMulti");
}

bool SaveNumProgMulti(int32_t numero, const std::string& nome) {
  return ScriviNumeroFile(PercorsoNumProg(nome), numero, "SaveNumProgMulti");
}

// ---------------------------------------------------------------------------------------------
// Saved column widths of the search grid

namespace {

void LeggiScala(StatoColonneSG& s, const std::string& riga, bool& errore) {
  bool e = false;
  const double x = LeggiNumeroEsponente(TogliSpazi(riga), e);
  if (e) errore = true;
  // Kept as the whole number it stands for.
  s.ScalaColSG = std::isfinite(x) ? std::trunc(x) : 0;
}
std::string ScriviScala(const StatoColonneSG& s) { return FormattaRealeEsteso(s.ScalaColSG); }

constexpr RigaRecord<StatoColonneSG> kRigheLarCol[] = {
    RigheSerie<&StatoColonneSG::LarghColSG>(0, NumLarghColSG - 1, TipoRiga::Intero),  // lines 1 to 91
    RigaPropria<StatoColonneSG>(LeggiScala, ScriviScala),                           // line 92
};
static_assert(ContaRighe(kRigheLarCol) == 92);

}  // namespace

std::string PercorsoLarghColSG(int n) { return PercorsoProgramma("LarCol" + std::to_string(n) + ".DAT"); }

void AzzeraLarghColSG() { ColonneSG = StatoColonneSG{}; }

bool LoadLarghColSG(int n) {
  AzzeraLarghColSG();
  const std::string percorso = PercorsoLarghColSG(n);
  TQorTextFile f;
  f.OpenRead(percorso);
  if (!ControllaIoLettura("LoadLarghColSG") || !f.IsOpen()) return false;
  LettoreRighe r(f);
  try {
    LeggiRigheTabella(r, ColonneSG, kRigheLarCol);
  } catch (...) {
    f.Close();
    throw;
  }
  f.Close();
  SegnalaDatiErrati(r.Errore, percorso);
  return true;
}

void SaveLarghColSG(int n) {
  ScrittoreRighe w;
  ScriviRigheTabella(w, ColonneSG, kRigheLarCol);
  ScriviFileArchivio(PercorsoLarghColSG(n), w.Testo_, "SaveLarghColSG");
}

void AzzeraStatoCaricamento() {
  ColonneSG = StatoColonneSG{};
  UltimiNumProg.clear();
}
