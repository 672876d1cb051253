#include "archive/qoArcStr.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>

#include "archive/qoArcDef.h"
#include "archive/qoArcFile.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"

// ---------------------------------------------------------------------------------------------
// Lines shared by every archive text file

bool LeggiRigaArchivio(TQorTextFile& f, std::string& riga) {
  if (f.ReadLine(riga)) return true;
  riga.clear();
  const int errore = f.LastError();
  if (errore != 0) {
    IOResult();
    throw EInOutError(errore);
  }
  return false;
}

void ChiudiFileScritto(TQorTextFile& f, bool scritto, const std::string& etichetta) {
  const bool chiuso = f.Close();
  if (scritto && chiuso) return;
  const int errore = f.LastError() != 0 ? f.LastError() : ioDiskFull;
  ControllaIoScrittura(etichetta);
  throw EInOutError(errore);
}

namespace {

// Reads one value per line; a line past the end of the file reads as an empty text (0, false).
// A line that is not a number sets the file's one error flag.
class LettoreRighe {
 public:
  explicit LettoreRighe(TQorTextFile& f) : f_(f) {}
  std::string Testo() {
    std::string r;
    if (!fine_ && !LeggiRigaArchivio(f_, r)) fine_ = true;
    return r;
  }
  int Intero() { return LeggiIntero(Testo(), Errore); }
  bool Flag() { return Intero() > 0; }
  double Reale() { return LeggiNumeroEsponente(Testo(), Errore); }
  bool Finito() { return fine_ || f_.Eof(); }
  bool Errore = false;

 private:
  TQorTextFile& f_;
  bool fine_ = false;
};

class ScrittoreRighe {
 public:
  explicit ScrittoreRighe(TQorTextFile& f) : f_(f) {}
  void Riga(const std::string& s) { Ok = f_.WriteLine(s) && Ok; }
  void Pulito(const std::string& s) { Riga(PulisciTesto(s)); }
  // A text without the cleaning keeps its blanks but never a line break of its own.
  void Testo(const std::string& s) { Riga(TogliCaratteriControllo(s)); }
  void Intero(int n) { Riga(std::to_string(n)); }
  void Flag(bool b) { Riga(b ? "1" : "0"); }
  bool Ok = true;

 private:
  TQorTextFile& f_;
};

std::string PercorsoArchivi(const std::string& nome, const std::string& est) {
  return UnisciPercorso(CartellaArchivi, nome + est);
}

int LimitaArita(int n) { return n < 1 ? 1 : (n > MaxCampiArchivio ? MaxCampiArchivio : n); }

// Start and length of a field as read: a damaged structure must not set a slice that no record
// text holds (writing a field resizes the text to it). Older files store a start of 15000 + n,
// which the archive load reduces; it stays as read. A number out of range is flagged and kept
// within the record text.
constexpr int kVecchioInizio = 15000;
int32_t LimitaInizioCampo(int32_t n, bool& errore) {
  if ((n >= 1 && n <= LunghezzaRigaVuota) || (n > kVecchioInizio && n <= kVecchioInizio + LunghezzaRigaVuota))
    return n;
  errore = true;
  return n < 1 ? 1 : LunghezzaRigaVuota;
}
int32_t LimitaLunghezzaCampo(int32_t n, bool& errore) {
  if (n >= 0 && n <= LunghezzaRigaVuota) return n;
  errore = true;
  return n < 0 ? 0 : LunghezzaRigaVuota;
}

INF_CAMPI& Campo(TINF_CAMPI& campi, int i) { return campi[static_cast<size_t>(i)]; }
const INF_CAMPI& Campo(const TINF_CAMPI& campi, int i) { return campi[static_cast<size_t>(i)]; }

void ScriviStruttura(ScrittoreRighe& w, int32_t arita, int32_t codiceRecord, int32_t numeroArchivio,
                     const TINF_CAMPI& campi) {
  const int f = std::min<int>(std::max<int>(arita, 0), MaxCampiArchivio);
  w.Intero(0);
  w.Intero(f);
  w.Intero(numeroArchivio);
  w.Intero(codiceRecord);
  for (int i = 1; i <= f; ++i) {
    w.Pulito(Campo(campi, i).NomeCampo);
    w.Intero(Campo(campi, i).InizioCampo);
    w.Intero(Campo(campi, i).LunghCampo);
  }
  for (int i = 1; i <= f; ++i) {
    w.Intero(Campo(campi, i).NUMOK);
    w.Intero(Campo(campi, i).ARRNM);
  }
  for (int i = 1; i <= f; ++i) {
    const INF_CAMPI& c = Campo(campi, i);
    w.Pulito(c.LHELP);
    w.Pulito(c.LFORM);
    w.Pulito(c.NFINF);
    w.Pulito(c.NFTAB);
    w.Intero(c.MODIF);
  }
  for (int i = 1; i <= f; ++i) w.Flag(Campo(campi, i).CampoAttivoOk_0Ana1Ric_Def[0]);
  for (int i = 1; i <= f; ++i) w.Flag(Campo(campi, i).EsisteTabOk);
  for (int i = 1; i <= f; ++i) {
    w.Intero(Campo(campi, i).TpInfo);
    w.Intero(Campo(campi, i).Colore);
    w.Intero(Campo(campi, i).NumPgVis);
  }
  for (int i = 1; i <= f; ++i) w.Flag(Campo(campi, i).CampoAttivoOk_0Ana1Ric_Def[1]);
}

// The backup name for the structure about to be replaced: a free one of NAME.Sk0 to NAME.Sk2,
// else the one that holds the oldest version.
std::string NomeCopiaStruttura(const std::string& nome) {
  std::string scelta;
  TDateTime piuVecchia = 0;
  for (int d = 0; d <= 2; ++d) {
    const std::string p = PercorsoArchivi(nome, ".Sk" + std::to_string(d));
    TDateTime data = 0;
    if (!FileAge(p, data)) return p;
    if (scelta.empty() || data < piuVecchia) {
      scelta = p;
      piuVecchia = data;
    }
  }
  return scelta;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Structure

bool LOAD_A1K(const std::string& nome, int32_t& arita, int32_t& codiceRecord, int32_t& numeroArchivio,
              TINF_CAMPI& campi) {
  const std::string percorso = PercorsoArchivi(nome, ".A1K");
  TQorTextFile f;
  for (int tentativo = 1; tentativo <= 4 && !f.IsOpen(); ++tentativo) {
    f.OpenRead(percorso);
    ControllaIoLettura("LOAD_A1K");
  }
  if (!f.IsOpen()) {
    if (!UscitaRete && ControllaArchivioFisso(nome, false)) MostraErrore("L' archivio " + nome + " non e' su disco");
    return false;
  }
  LettoreRighe r(f);
  try {
    AzzeraDatiCampi(campi);
    r.Testo();
    const int letti = r.Intero();
    arita = LimitaArita(letti);
    if (arita != letti) r.Errore = true;
    numeroArchivio = r.Intero();
    codiceRecord = r.Intero();
    const int n = arita;
    for (int i = 1; i <= n; ++i) {
      INF_CAMPI& c = Campo(campi, i);
      c.NomeCampo = r.Testo();
      if (TestoVuoto(c.NomeCampo)) c.NomeCampo.assign(1, '#');
      c.InizioCampo = LimitaInizioCampo(r.Intero(), r.Errore);
      c.LunghCampo = LimitaLunghezzaCampo(r.Intero(), r.Errore);
    }
    // A file that ends after the names and positions is a complete older structure.
    if (!r.Finito()) {
      for (int i = 1; i <= n; ++i) {
        Campo(campi, i).NUMOK = r.Intero();
        Campo(campi, i).ARRNM = r.Intero();
      }
    }
    for (int i = 1; i <= n; ++i) {
      INF_CAMPI& c = Campo(campi, i);
      c.LHELP = r.Testo();
      c.LFORM = r.Testo();
      c.NFINF = r.Testo();
      c.NFTAB = r.Testo();
      if (TestoVuoto(c.NFTAB)) c.NFTAB = CreaNomeFileCampo(4, c.NomeCampo, "");
      c.MODIF = r.Intero();
    }
    for (int i = 1; i <= n; ++i) Campo(campi, i).CampoAttivoOk_0Ana1Ric_Def[0] = r.Flag();
    for (int i = 1; i <= n; ++i) Campo(campi, i).EsisteTabOk = r.Flag();
    for (int i = 1; i <= n; ++i) {
      INF_CAMPI& c = Campo(campi, i);
      c.TpInfo = r.Intero();
      c.Colore = r.Intero();
      c.NumPgVis = r.Intero();
    }
    bool ricerca = false;
    for (int i = 1; i <= n; ++i) ricerca = (Campo(campi, i).CampoAttivoOk_0Ana1Ric_Def[1] = r.Flag()) || ricerca;
    // A structure without search-view flags gives the search view those of the entry view.
    if (!ricerca)
      for (int i = 1; i <= n; ++i) Campo(campi, i).CampoAttivoOk_0Ana1Ric_Def[1] = Campo(campi, i).CampoAttivoOk_0Ana1Ric_Def[0];
  } catch (...) {
    f.Close();
    IOResult();
    throw;
  }
  f.Close();
  IOResult();
  SegnalaDatiErrati(r.Errore, percorso);
  LoadCorrispLoc(nome, arita, campi);
  return true;
}

bool SAVE_A1K(const std::string& nome, int32_t arita, int32_t codiceRecord, int32_t numeroArchivio,
              const TINF_CAMPI& campi) {
  // The new structure goes to a file of its own first: the old one is replaced only once the new
  // one is complete, so a failed save never loses the layout.
  const std::string percorso = PercorsoArchivi(nome, ".A1K");
  const std::string temporaneo = percorso + ".tmp";
  IOResult();
  TQorTextFile f;
  f.Create(temporaneo);
  if (!f.IsOpen()) {
    ControllaIoScrittura("SAVE_A1K");
    return false;
  }
  ScrittoreRighe w(f);
  ScriviStruttura(w, arita, codiceRecord, numeroArchivio, campi);
  const bool chiuso = f.Close();
  if (!w.Ok || !chiuso) {
    ControllaIoScrittura("SAVE_A1K");
    DeleteFile(temporaneo);
    IOResult();
    return false;
  }
  // Up to three earlier versions stay beside it.
  if (FileExists(percorso)) {
    CopyFile(percorso, NomeCopiaStruttura(nome), true);
    ControllaIoScrittura("SAVE_A1K copia");
  }
  // The new file takes the old one's place in one step.
  errno = 0;
  if (!RinominaFile(temporaneo, percorso)) {
    SetIOResult(IoErrorFromErrno(errno != 0 ? errno : EIO, true));
    ControllaIoScrittura("SAVE_A1K");
    DeleteFile(temporaneo);
    IOResult();
    return false;
  }
  return true;
}

void CalcolaCampiAttivi(RecArchivio* archivio) {
  if (!archivio) return;
  const int arita = std::min(std::max(archivio->Arita, 0), MaxCampiArchivio);
  for (int v = 0; v <= 1; ++v) {
    for (INF_CAMPI& c : archivio->DatiCampi) c.CorrDaNumAAtt12_0Ana1Ric[v] = c.CorrDaAttANum21_0Ana1Ric[v] = 0;
    int j = 0;
    for (int i = 1; i <= arita; ++i) {
      if (!Campo(archivio->DatiCampi, i).CampoAttivoOk_0Ana1Ric_Att[v]) continue;
      ++j;
      Campo(archivio->DatiCampi, i).CorrDaNumAAtt12_0Ana1Ric[v] = j;
      Campo(archivio->DatiCampi, j).CorrDaAttANum21_0Ana1Ric[v] = i;
    }
    if (j == 0) {
      // No active field: every field counts as active in the view.
      for (int i = 1; i <= arita; ++i) {
        INF_CAMPI& c = Campo(archivio->DatiCampi, i);
        c.CorrDaNumAAtt12_0Ana1Ric[v] = c.CorrDaAttANum21_0Ana1Ric[v] = i;
        c.CampoAttivoOk_0Ana1Ric_Att[v] = true;
      }
      archivio->AritaAtt2_0Ana1Ric[v] = archivio->Arita;
    } else {
      archivio->AritaAtt2_0Ana1Ric[v] = j;
    }
  }
}

bool ControllaFileTabella(TINF_CAMPI& campi, int n) {
  if (n < 0 || n > MaxCampiArchivio) return false;
  INF_CAMPI& c = Campo(campi, n);
  c.EsisteTabOk = TestoNonVuoto(c.NFTAB) && FileExists(UnisciPercorso(CartellaArchivi, c.NFTAB + ".tab"));
  return c.EsisteTabOk;
}

void ControllaTabelleCampi(TINF_CAMPI& campi) {
  for (int i = 1; i <= MaxCampiArchivio; ++i) ControllaFileTabella(campi, i);
}

void CompletaNomiFileCampi(RecArchivio* archivio) {
  if (!archivio) return;
  for (INF_CAMPI& c : archivio->DatiCampi) {
    if (TestoVuoto(c.NFTAB)) c.NFTAB = CreaNomeFileCampo(archivio->TipoArc7, c.NomeCampo, c.NFTAB);
    if (TestoVuoto(c.NFINF)) c.NFINF = CreaNomeFileCampo(archivio->TipoArc7, c.NomeCampo, c.NFINF);
  }
}

void AzzeraDatiCampi(TINF_CAMPI& campi) {
  for (INF_CAMPI& c : campi) {
    c = INF_CAMPI{};
    c.CampoAttivoOk_0Ana1Ric_Def[0] = c.CampoAttivoOk_0Ana1Ric_Def[1] = true;
    c.CampoAttivoOk_0Ana1Ric_Att[0] = c.CampoAttivoOk_0Ana1Ric_Att[1] = true;
  }
}

// ---------------------------------------------------------------------------------------------
// Shared options NAME.DAT

void AzzeraDatiArchMulti(RecArchivio* archivio) {
  if (!archivio) return;
  REC_DATILOC& d = archivio->DAT;
  const bool articoli = d.TipoArchArticoliOk;
  d.ControllarePivaOk = d.ControllareCFisOk = d.AggiornareCapOk = !articoli;
  d.ContrDuplInserOk = d.ContrDuplFinalOk = d.InserCodAutoOk = d.ORDINA_CRESCENTE_OK = true;
  d.InsCodBarAutoOk = articoli;
  d.GestScadenzaOk = d.ArchModifOk = false;
  d.ggAvvisoScadenza = 7;
  d.NUMC_CODICE_AUT = articoli ? 1 : 8;
  d.NumCCodBarAuto = articoli ? 2 : 8;
  d.CAMPO_EL_CONTR = 1;
  d.LUNG_CODICE_AUT = 4;
  d.N1CAMPO_ORDINA = d.N2CAMPO_ORDINA = articoli ? 3 : 1;
  d.UltimoCodBar = d.PrecCodBar = 21000000;
  d.TP_ORDINA_AUTO = d.NumMagazzini = 0;
  d.NumCodFornit = d.PasCodFornit = d.NumDescrDoc = d.TpVisMessNote = 1;
  d.NomeFArchivio7.clear();
  d.NomeElementoArchivio7.clear();
  for (auto& s : d.NomiPagInsAnag) s.clear();
}

void SaveDatiArchMulti(RecArchivio* archivio) {
  if (!archivio || UscitaRete) return;
  IOResult();
  TQorTextFile f;
  f.Create(PercorsoArchivi(archivio->NOME_ARCH7, ".DAT"));
  if (!ControllaIoScrittura("SaveDatiArchMulti") || !f.IsOpen()) return;
  REC_DATILOC& d = archivio->DAT;
  ScrittoreRighe w(f);
  w.Flag(d.ControllarePivaOk);
  w.Flag(d.ControllareCFisOk);
  w.Flag(d.ContrDuplInserOk);
  w.Flag(d.InserCodAutoOk);
  w.Intero(d.NUMC_CODICE_AUT);
  w.Intero(d.CAMPO_EL_CONTR);
  w.Intero(d.LUNG_CODICE_AUT);
  w.Intero(d.TP_ORDINA_AUTO);
  w.Flag(d.AggiornareCapOk);
  w.Intero(d.N1CAMPO_ORDINA);
  w.Intero(d.N2CAMPO_ORDINA);
  w.Flag(d.ORDINA_CRESCENTE_OK);
  w.Flag(d.ContrDuplFinalOk);
  w.Intero(d.TpVisMessNote);
  w.Intero(0);
  w.Pulito(d.NomeFArchivio7);
  w.Flag(d.InsCodBarAutoOk);
  w.Intero(d.NumCCodBarAuto);
  w.Riga(FormattaRealeEsteso(d.UltimoCodBar));
  d.PrecCodBar = d.UltimoCodBar;
  w.Flag(d.GestScadenzaOk);
  w.Intero(d.ggAvvisoScadenza);
  w.Intero(d.NumCodFornit);
  w.Intero(d.PasCodFornit);
  w.Intero(d.NumDescrDoc);
  w.Pulito(d.NomeElementoArchivio7);
  for (int k = 1; k <= 5; ++k) w.Testo(d.NomiPagInsAnag[static_cast<size_t>(k)]);
  w.Intero(d.NumMagazzini);
  ChiudiFileScritto(f, w.Ok, "SaveDatiArchMulti");
}

void LoadDatiArchMulti(RecArchivio* archivio) {
  if (!archivio) return;
  AzzeraDatiArchMulti(archivio);
  if (UscitaRete) return;
  REC_DATILOC& d = archivio->DAT;
  TQorTextFile f;
  f.OpenRead(PercorsoArchivi(archivio->NOME_ARCH7, ".DAT"));
  if (ControllaIoLettura("LoadDatiArchMulti") && f.IsOpen()) {
    LettoreRighe r(f);
    d.ControllarePivaOk = r.Flag();
    d.ControllareCFisOk = r.Flag();
    d.ContrDuplInserOk = r.Flag();
    d.InserCodAutoOk = r.Flag();
    d.NUMC_CODICE_AUT = r.Intero();
    d.CAMPO_EL_CONTR = r.Intero();
    d.LUNG_CODICE_AUT = r.Intero();
    d.TP_ORDINA_AUTO = r.Intero();
    d.AggiornareCapOk = r.Flag();
    d.N1CAMPO_ORDINA = r.Intero();
    d.N2CAMPO_ORDINA = r.Intero();
    d.ORDINA_CRESCENTE_OK = r.Flag();
    d.ContrDuplFinalOk = r.Flag();
    d.TpVisMessNote = r.Intero();
    r.Intero();
    d.NomeFArchivio7 = r.Testo();
    d.InsCodBarAutoOk = r.Flag();
    d.NumCCodBarAuto = r.Intero();
    d.UltimoCodBar = d.PrecCodBar = r.Reale();
    d.GestScadenzaOk = r.Flag();
    d.ggAvvisoScadenza = r.Intero();
    d.NumCodFornit = LimitaValore(r.Intero(), 1, 100);
    d.PasCodFornit = LimitaValore(r.Intero(), 1, 30);
    d.NumDescrDoc = LimitaValore(r.Intero(), 0, 100);
    d.NomeElementoArchivio7 = r.Testo();
    for (int k = 1; k <= 5; ++k) d.NomiPagInsAnag[static_cast<size_t>(k)] = r.Testo();
    d.NumMagazzini = LimitaValore(r.Intero(), 0, 100);
    f.Close();
    IOResult();
    SegnalaDatiErrati(r.Errore, archivio->NOME_ARCH7);
  }
  d.NomeFArchivio7 = LeggiNomeArchivio(archivio);
  if (TestoVuoto(d.NomeElementoArchivio7)) d.NomeElementoArchivio7 = d.NomeFArchivio7;
}

// ---------------------------------------------------------------------------------------------
// Workstation options NAME_m.Dat

void AzzeraDatiArchMono(RecArchivio* archivio) {
  if (!archivio) return;
  AzzeraDatiArchMulti(archivio);
  REC_DATILOC& d = archivio->DAT;
  const bool articoli = d.TipoArchArticoliOk;
  d.RicercaInversaOk = false;
  d.NumElemRicerca = 3000;
  d.NomeFEtichette.clear();
  d.GestFotoOk = d.VisFotoInsOk = d.VisFotoRicOk = articoli;
  d.VisColrRicOk = d.VisCatgRicOk = d.GestCartInCampoOk = d.CreatoEC_Ok = false;
  d.ChiediTabRicRapidaOk = d.StCampoAggEstContOk = d.SegnErrIndEmailOk = false;
  d.GestColoreOk = d.VisCommTabAnaOk = d.GestNomiPagInsAnagOk = true;
  for (size_t k = 1; k <= 5; ++k) d.VisPagInsAnagOk[k] = true;
  d.RicSoloLettNumDefOk = d.RicSoloLettNumAttOk = d.GestireRicercaRapidaOk = true;
  d.TpVisHelpIns = 1;
  d.TpRicAttivo = 2;
  for (auto& s : StoriaRicerche[static_cast<size_t>(TrovaIndiceArchivio(archivio->TipoArc7))]) s.clear();
  d.StrRicercaRapida.clear();
  d.CampoAggiuntivoStEstC.clear();
  d.TpAttivaCampi = 0;
  d.TipoArchArticoliOk = ControllaTipoArticoli(0, archivio->TipoArc7);
  AggiornaRicercaRapida(archivio);
}

void SaveDatiArch(RecArchivio* archivio) {
  if (!archivio) return;
  IOResult();
  TQorTextFile f;
  f.Create(PercorsoProgramma(archivio->NOME_ARCH7 + "_m.Dat"));
  if (!ControllaIoScrittura("SaveDatiArch") || !f.IsOpen()) return;
  const REC_DATILOC& d = archivio->DAT;
  const auto& storia = StoriaRicerche[static_cast<size_t>(TrovaIndiceArchivio(archivio->TipoArc7))];
  ScrittoreRighe w(f);
  w.Flag(d.RicercaInversaOk);
  w.Intero(d.NumElemRicerca);
  w.Pulito(d.NomeFEtichette);
  w.Flag(d.GestFotoOk);
  w.Flag(d.VisFotoInsOk);
  w.Flag(d.VisFotoRicOk);
  w.Flag(d.GestColoreOk);
  w.Flag(d.VisColrRicOk);
  w.Intero(d.TpVisHelpIns);
  w.Intero(d.TpRicAttivo);
  for (int k = 1; k <= NumStoriaRicerche; ++k) w.Pulito(storia[static_cast<size_t>(k)]);
  w.Flag(d.VisCatgRicOk);
  w.Flag(d.VisCommTabAnaOk);
  w.Flag(d.GestNomiPagInsAnagOk);
  w.Flag(d.GestCartInCampoOk);
  for (size_t k = 1; k <= 5; ++k) w.Flag(d.VisPagInsAnagOk[k]);
  w.Flag(d.CreatoEC_Ok);
  w.Pulito(d.StrRicercaRapida);
  w.Intero(d.TipoArchArticoliOk ? 1 : 2);
  w.Flag(d.RicSoloLettNumDefOk);
  w.Intero(d.GestireRicercaRapidaOk ? 0 : 1);  // the one inverted flag
  w.Pulito(d.CampoAggiuntivoStEstC);
  w.Flag(d.StCampoAggEstContOk);
  w.Intero(d.TpAttivaCampi);
  w.Flag(d.ChiediTabRicRapidaOk);
  w.Flag(d.SegnErrIndEmailOk);
  ChiudiFileScritto(f, w.Ok, "SaveDatiArch");
}

void LoadDatiArchMono(RecArchivio* archivio) {
  if (!archivio) return;
  AzzeraDatiArchMono(archivio);
  LoadDatiArchMulti(archivio);
  if (UscitaRete) return;
  TQorTextFile f;
  f.OpenRead(PercorsoProgramma(archivio->NOME_ARCH7 + "_m.Dat"));
  if (!ControllaIoLettura("LoadDatiArchMono") || !f.IsOpen()) return;
  REC_DATILOC& d = archivio->DAT;
  auto& storia = StoriaRicerche[static_cast<size_t>(TrovaIndiceArchivio(archivio->TipoArc7))];
  LettoreRighe r(f);
  d.RicercaInversaOk = r.Flag();
  d.NumElemRicerca = r.Intero();
  if (d.NumElemRicerca < 100 || d.NumElemRicerca > 99999999) d.NumElemRicerca = 100;
  d.NomeFEtichette = r.Testo();
  d.GestFotoOk = r.Flag();
  d.VisFotoInsOk = r.Flag();
  d.VisFotoRicOk = r.Flag();
  d.GestColoreOk = r.Flag();
  d.VisColrRicOk = r.Flag();
  d.TpVisHelpIns = r.Intero();
  d.TpRicAttivo = r.Intero();
  if (d.TpRicAttivo == 1) d.TpRicAttivo = 2;
  for (int k = 1; k <= NumStoriaRicerche; ++k) storia[static_cast<size_t>(k)] = r.Testo();
  d.VisCatgRicOk = r.Flag();
  d.VisCommTabAnaOk = r.Flag();
  d.GestNomiPagInsAnagOk = r.Flag();
  d.GestCartInCampoOk = r.Flag();
  for (size_t k = 1; k <= 5; ++k) d.VisPagInsAnagOk[k] = r.Flag();
  d.CreatoEC_Ok = r.Flag();
  d.StrRicercaRapida = r.Testo();
  d.TipoArchArticoliOk = ControllaTipoArticoli(r.Intero(), archivio->TipoArc7);
  d.RicSoloLettNumDefOk = d.RicSoloLettNumAttOk = r.Flag();
  // Inverted: an older file that ends before this line keeps quick search wanted.
  d.GestireRicercaRapidaOk = r.Intero() == 0;
  AggiornaRicercaRapida(archivio);
  d.CampoAggiuntivoStEstC = r.Testo();
  d.StCampoAggEstContOk = r.Flag();
  d.TpAttivaCampi = r.Intero();
  d.ChiediTabRicRapidaOk = r.Flag();
  d.SegnErrIndEmailOk = r.Flag();
  f.Close();
  IOResult();
  SegnalaDatiErrati(r.Errore, archivio->NOME_ARCH7);
}

void SalvaDatiArchivio(RecArchivio* archivio) {
  SaveDatiArchMulti(archivio);
  SaveDatiArch(archivio);
}

// ---------------------------------------------------------------------------------------------
// Active fields of this workstation NAME_c.Dat

void SaveCorrispLoc(RecArchivio* archivio) {
  if (!archivio || !MultiUtenteOk || UscitaRete) return;
  IOResult();
  TQorTextFile f;
  f.Create(PercorsoProgramma(archivio->NOME_ARCH7 + "_c.Dat"));
  if (!ControllaIoScrittura("SaveCorrispLoc") || !f.IsOpen()) return;
  ScrittoreRighe w(f);
  const int arita = std::min(archivio->Arita, MaxCampiArchivio);
  for (int i = 1; i <= arita; ++i) {
    w.Flag(Campo(archivio->DatiCampi, i).CampoAttivoOk_0Ana1Ric_Att[0]);
    w.Flag(Campo(archivio->DatiCampi, i).CampoAttivoOk_0Ana1Ric_Att[1]);
  }
  ChiudiFileScritto(f, w.Ok, "SaveCorrispLoc");
}

void LoadCorrispLoc(const std::string& nome, int32_t arita, TINF_CAMPI& campi) {
  const int n = std::min<int>(arita, MaxCampiArchivio);
  for (int i = 1; i <= n; ++i) {
    INF_CAMPI& c = Campo(campi, i);
    c.CampoAttivoOk_0Ana1Ric_Att[0] = c.CampoAttivoOk_0Ana1Ric_Def[0];
    c.CampoAttivoOk_0Ana1Ric_Att[1] = c.CampoAttivoOk_0Ana1Ric_Def[1];
  }
  if (!MultiUtenteOk || UscitaRete) return;
  TQorTextFile f;
  f.OpenRead(PercorsoProgramma(nome + "_c.Dat"));
  if (!ControllaIoLettura("LoadCorrispLoc") || !f.IsOpen()) return;
  LettoreRighe r(f);
  for (int i = 1; i <= n; ++i) {
    Campo(campi, i).CampoAttivoOk_0Ana1Ric_Att[0] = r.Flag();
    Campo(campi, i).CampoAttivoOk_0Ana1Ric_Att[1] = r.Flag();
  }
  f.Close();
  IOResult();
  SegnalaDatiErrati(r.Errore, nome + "_c.Dat");
}

// ---------------------------------------------------------------------------------------------

void CreaRecArchivio(RecArchivio*& archivio) {
  archivio = new RecArchivio;
  archivio->TipoArc7 = APersonale78;
  AzzeraDatiArchMulti(archivio);
  AzzeraDatiArchMono(archivio);
  AzzeraDatiCampi(archivio->DatiCampi);
}

std::string FormattaRealeEsteso(double x) {
  if (!std::isfinite(x)) x = 0;
  // d.dddddddddddddde[+-]xx from to_chars, which knows no locale (printf would write the user's
  // decimal mark), then the writer's own sign column and four exponent digits.
  char mantissa[40];
  const auto fine =
      std::to_chars(mantissa, mantissa + sizeof mantissa, std::fabs(x), std::chars_format::scientific, 14);
  const std::string m(mantissa, fine.ptr);
  const size_t e = m.find('e');
  int esponente = 0;
  std::from_chars(m.data() + e + 2, m.data() + m.size(), esponente);
  const bool negativo = m[e + 1] == '-';
  std::string cifre = std::to_string(esponente);
  cifre.insert(0, cifre.size() < 4 ? 4 - cifre.size() : 0, '0');
  return std::string(1, x < 0 ? '-' : ' ') + m.substr(0, e) + "E" + (negativo ? '-' : '+') + cifre;
}
