#include "shell/qoinizia.h"
#include "shell/qoCpxPer.h"
#include "shell/qoSavPer.h"
#include "common/qoServizi.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>

#include <unistd.h>

#include <vector>

#include "archive/qoDatPwo.h"
#include "platform/os/Memory.h"
#include "platform/os/Encoding.h"
#include "platform/os/FileCase.h"
#include "platform/os/ShareLocks.h"
#include "common/qoImpost.h"
#include "common/qoTabell.h"
#include "common/qoAntSt.h"
#include "common/qoUtilGr.h"
#include "common/qoVisAgg.h"
#include "common/qoModCol.h"
#include "common/qoScNfil.h"
#include "common/qsLegStr.h"
#include "common/hhLegStr.h"
#include "archive/qoParLin.h"
#include "archive/qoArOrdi.h"
#include "archive/qoArcCar.h"
#include "archive/qoArcStr.h"
#include "archive/qoParInt.h"
#include "archive/qoParMul.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoArcFile.h"
#include "archive/qoglArch.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglLiPe.h"
#include "archive/qoglScad.h"
#include "archive/qoglEstC.h"
#include "archive/qoglPnot.h"
#include "archive/qoglPnoM.h"
#include "archive/qoglProd.h"
#include "archive/qoglRegMag.h"
#include "common/HelpHtml.h"
#include "masterdata/qoArModR.h"
#include "masterdata/qoCateg.h"
#include "masterdata/qoSchede.h"
#include "masterdata/qoTabPrz.h"
#include "masterdata/qoArNote.h"
#include "masterdata/qoCatImg.h"
#include "masterdata/qoInsMis.h"
#include "masterdata/qoRicer.h"
#include "masterdata/qoRicerCond.h"
#include "masterdata/qoinseri.h"
#include "printing/qoAntpSt.h"
#include "printing/qomodpdp.h"
#include "printing/qomodpdpBarre.h"
#include "printing/qomodpdpDis.h"
#include "printing/qomodpdpStampa.h"
#include "printing/qofattst.h"
#include "shell/Qor_Pgm.h"
#include "common/qoDomandForm.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoRegistraz.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoParFile.h"
#include "common/qoTestoTemp.h"
#include "common/qolibrer.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "documents/qoFattm1Dest.h"
#include "documents/qonumfat.h"
#include "platform/os/Encoding.h"
#include "platform/os/FileCase.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Info.h"
#include "documents/qoContAcq.h"
#include "documents/qoPrezziRiga.h"
#include "platform/os/QorFile.h"
#include "documents/qoSysFat.h"
#include "documents/qoGrigliaRighe.h"
#include "documents/qoLegTot.h"
#include "shell/qoPgmServizi.h"
#include "shell/qoArchst.h"
#include "shell/qoSysAzi.h"
#include "shell/qoVisLog.h"
#include "documents/qoFattm1.h"
#include "warehouse/qoCanPnM.h"

std::string CartellaProgrammaPredefinita() {
  std::string base;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
    base = x;
  else if (const char* h = std::getenv("HOME"); h && *h)
    base = std::string(h) + "/.local/share";
  else
    base = "/tmp";
  return IncludeTrailingPathDelimiter(base) + "qorvane/";
}

// The shipped files missing from the program folder, folder by folder, into copie.
static void ElencaMancanti(const std::string& da, const std::string& a,
                           std::vector<std::pair<std::string, std::string>>& copie) {
  for (const TFileInfo& f : ListFolder(da, "*", lfAll, false)) {
    std::string s = da + f.Name, d = a + f.Name;
    if (f.IsDir) {
      ForceDirectories(d);
      ElencaMancanti(s + "/", d + "/", copie);
    } else if (!FileExists(d)) {
      copie.emplace_back(s, d);
    }
  }
}

// Forced to the disk together, not file by file: a first start copies hundreds of files.
static void CopiaMancanti(const std::string& da, const std::string& a) {
  std::vector<std::pair<std::string, std::string>> copie;
  ElencaMancanti(da, a, copie);
  CopyMissingFiles(copie);
}

std::string MotivoErroreSistema(int codice) {
  switch (codice) {
    case EACCES:
    case EPERM: return "permesso negato";
    case EROFS: return "disco o cartella di sola lettura";
    case ENOSPC: return "disco pieno";
    case EDQUOT: return "spazio disponibile esaurito";
    case ENOENT: return "percorso inesistente";
    case ENOTDIR: return "una parte del percorso non è una cartella";
    case EEXIST: return "esiste già un file con quel nome";
    case ENAMETOOLONG: return "nome troppo lungo";
    case EIO: return "errore del disco";
    default: return std::string("errore di sistema ") + std::to_string(codice);
  }
}

bool CartellaScrivibile(const std::string& cartella, std::string& motivo) {
  const std::string os = ResolveFileCase(Cp1252ToUtf8(cartella));
  if (::access(os.c_str(), W_OK | X_OK) == 0) return true;
  motivo = MotivoErroreSistema(errno);
  return false;
}

bool CreaCartellaMotivata(const std::string& cartella, std::string& errore) {
  if (ForceDirectories(cartella)) return true;
  std::string c = IncludeTrailingPathDelimiter(cartella), mancante = c;
  // The nearest folder that exists is where it could not be written.
  std::string su = c;
  while (su.size() > 1) {
    su = ExtractFilePath(su.substr(0, su.size() - 1));
    if (su.empty() || DirectoryExists(su)) break;
  }
  std::string motivo;
  if (!su.empty() && DirectoryExists(su) && !CartellaScrivibile(su, motivo))
    errore = "Impossibile creare la cartella del programma \"" + c + "\": la cartella \"" + su +
             "\" non è scrivibile (" + motivo + ")";
  else
    errore = "Impossibile creare la cartella del programma \"" + c + "\": " +
             MotivoErroreSistema(errno ? errno : ENOTDIR);
  return false;
}

bool PreparaCartellaProgramma(const std::string& cartella, const std::string& risorse, std::string& errore) {
  std::string c = IncludeTrailingPathDelimiter(cartella);
  // Before the first run's end the installation marker is not there yet.
  const bool nuova = !FileExists(c + "D_Install.txt");
  if (!CreaCartellaMotivata(c, errore)) return false;
  std::string motivo;
  if (!CartellaScrivibile(c, motivo)) {
    // The program can still show its data; what it would save is lost: the start says so.
    errore = "La cartella del programma \"" + c + "\" non è scrivibile (" + motivo + ")";
    return true;
  }
  if (!CreaCartellaMotivata(c + "Archivi", errore)) return false;
  if (!risorse.empty() && DirectoryExists(risorse)) CopiaMancanti(IncludeTrailingPathDelimiter(risorse), c);
  // A new installation asks for its company data at its first start (the marker is laid once).
  if (nuova) WriteWholeFile(c + "DatiUtente.txt", "Dati utente da inserire\r\n");
  errore.clear();
  return true;
}

// A line that holds a whole number and nothing else (blanks around it aside).
static bool NumeroIntero(const std::string& riga) {
  const std::string t = TogliSpazi(riga);
  const size_t inizio = !t.empty() && (t[0] == '-' || t[0] == '+') ? 1 : 0;
  return inizio < t.size() && t.find_first_not_of("0123456789", inizio) == std::string::npos;
}

std::string PercorsoImpostazioniRete() { return PercorsoProgramma("qoRete.dat"); }

bool LeggiImpostazioniRete(TImpostazioniRete& r) {
  r = {};
  const std::string percorso = PercorsoImpostazioniRete();
  // No file: single-user use (a single station is installed so).
  if (!FileExists(percorso) && !DirectoryExists(percorso)) return true;
  TQorTextFile f;
  f.OpenRead(percorso);
  bool valido = ControllaIoLettura("CaricaImpostazioniRete") && f.IsOpen();
  bool rete = false;
  int postazioni = 1;
  DatiNumericiErrati = false;
  if (valido) {
    // The first line decides the network use: without a number there, the file is damaged.
    std::string riga;
    valido = f.ReadLine(riga) && NumeroIntero(riga);
    if (valido) {
      rete = LeggiIntero(riga, DatiNumericiErrati) > 0;
      valido = !DatiNumericiErrati;
    }
    if (valido) LeggiRigaIntero(f, postazioni);
    valido = valido && f.LastError() == 0;
    f.Close();
  }
  if (!valido) {
    DatiNumericiErrati = false;
    return false;
  }
  r.Rete = rete;
  r.Postazioni = LimitaValore(postazioni, 1, 10);
  return true;
}

bool CaricaImpostazioniRete() {
  Rete.MultiUtenteOk = false;
  Rete.NumeroPostazioni = 1;
  TImpostazioniRete r;
  if (!LeggiImpostazioniRete(r)) {
    // Run without locks on a folder other stations may share only when the user says so.
    return ChiediSiNo("Il file delle impostazioni di rete \"" + EstraiNomeFile(PercorsoImpostazioniRete()) +
                      "\" è danneggiato o illeggibile: il programma lavorerà come postazione singola, senza "
                      "i blocchi della rete. Continuare");
  }
  Rete.MultiUtenteOk = r.Rete;
  Rete.NumeroPostazioni = r.Postazioni;
  SegnalaDatiNumericiErrati(PercorsoImpostazioniRete());
  return true;
}

bool SalvaImpostazioniRete(const TImpostazioniRete& r) {
  const std::string percorso = PercorsoImpostazioniRete();
  TQorTextFile f;
  if (!ApriParametriScrittura(f, false, percorso)) return false;
  const bool ok = ScriviRigaIntero(f, r.Rete ? 1 : 0) && ScriviRigaIntero(f, LimitaValore(r.Postazioni, 1, 10));
  return ChiudiParametriScrittura(f, ok, percorso);
}

void AzzeraStatoProgramma() {
  // Each unit registers the reset of its own state beside it (QOR_AZZERAMENTO), so none is
  // forgotten here; the hooks are emptied first.
  AzzeraStatiRegistrati();
}


// ---------------------------------------------------------------------------------------------
// Start-up

RecAvvio Avvio;

void AzzeraStatoAvvio() {
  Avvio = {};
  ArchClienti = ArchFornitori = ArchArticoli = ArchPersonale = nullptr;
}
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraStatoAvvio);

void CreaDescrittoreArchivio(RecArchivio*& archivio, Tarchivio tipo, const std::string& nome) {
  archivio = new RecArchivio;
  archivio->TipoArc7 = tipo;
  archivio->NOME_ARCH7 = nome;
  archivio->Arita = 1;
  archivio->AritaAtt2_0Ana1Ric[0] = archivio->AritaAtt2_0Ana1Ric[1] = 1;
  archivio->TP_ARC = 1;
}

void OrdinaArchivioAvvio(RecArchivio* archivio) {
  // The sort is not a change of the archive.
  if (!archivio || archivio->DAT.TP_ORDINA_AUTO != 1) return;
  OrdinaArchivio(archivio, archivio->DAT.N1CAMPO_ORDINA, archivio->DAT.N2CAMPO_ORDINA, archivio->DAT.ORDINA_CRESCENTE_OK);
  archivio->DAT.ArchModifOk = false;
}

bool CartellaPlausibile(const std::string& cartella) {
  // A damaged "3Dir_Sys.dat" gives names with control bytes or no name at all: no folder is
  // made of them.
  if (cartella.empty() || cartella.size() > 1000) return false;
  for (unsigned char c : cartella)
    if (c < 32 || c == 127) return false;
  return true;
}

bool MancaArchivioClienti() {
  if (!CartellaPlausibile(Cartelle.CartellaServer) || !CartellaPlausibile(Cartelle.CartellaArchivi)) return true;
  if (TestoVuoto(Cartelle.CartellaServer)) return false;
  const std::string percorso = PercorsoFileArchivio("CLIENTI", ".A1R");
  return percorso.empty() || !FileExists(percorso);
}

// The data folder named so that a damaged name shows as what it is.
static std::string CartellaMostrata(const std::string& cartella) {
  std::string t;
  for (unsigned char c : cartella) t += (c < 32 || c == 127) ? '?' : static_cast<char>(c);
  return t;
}

// The archives folder is where the clients archive is; otherwise the user finds it, takes the
// default one or gives up (false).
static bool ControllaCartellaDati() {
  if (!MancaArchivioClienti()) return true;
  if (ChiediSiNo("Percorso \"" + CartellaMostrata(Cartelle.CartellaServer) + "\" non trovato. Vuoi modificare il percorso"))
    Chiama(ServiziAvvio.ApriCartellaLavoro, Cartelle.CartellaServer);
  if (MancaArchivioClienti()) {
    if (Cartelle.CartellaServer != ".Archivi" && ChiediSiNo("Percorso di Default \".Archivi\""))
      ImpostaCartelleLavoro(".Archivi", ".Archivi", ".Archivi\\DocPdf", ".Archivi\\Pdf");
    else
      Chiama(ServiziAvvio.ApriCartellaLavoro, Cartelle.CartellaServer);
  }
  if (!MancaArchivioClienti()) return true;
  // The program ends here: the user is told why and what to do at the next start.
  std::string cartella = CartellaPlausibile(Cartelle.CartellaServer) ? LeggiCartellaDati() : Cartelle.CartellaServer;
  // A relative folder is looked for from the working folder: named whole.
  if (!cartella.empty() && cartella[0] != '/' && CartellaPlausibile(cartella))
    cartella = IncludeTrailingPathDelimiter(GetCurrentDir()) + cartella;
  MostraErrore("La cartella dei dati \"" + CartellaMostrata(cartella) +
               "\" non contiene gli archivi del programma: il programma termina. Al prossimo avvio collegare "
               "l'unità o la condivisione di rete che contiene i dati, oppure scegliere un'altra cartella, oppure "
               "scegliere la cartella predefinita e ripristinarvi una copia dei dati (Utilità, \"Importa e "
               "Ripristina Archivi\").");
  return false;
}

void IniziaDatiProgr() {
  ScriviLogAvvio("IniziaDatiProgr");
  ControllaFormatoData();
  Rete.UscitaRete = false;
  // The program folder was given by the main block; the shipped files go into it once.
  std::string errore;
  if (!PreparaCartellaProgramma(CartelleProgramma.CartellaProgramma, Avvio.CartellaRisorse, errore)) {
    MostraErrore(errore);
    Rete.UscitaRete = true;
    return;
  }
  if (!errore.empty()) Avvio.AvvisiScrittura.push_back(errore);
  IniziaDatiGlobali();
}

// Workstation 1 of a network frees the locks of earlier runs, keeping those of the stations still
// working; three failures end the run; any station's start takes off the named-lock list the names
// of runs that died, here or elsewhere.
static void CreaBlocchiPostazione() {
  if (!Rete.MultiUtenteOk) return;
  if (Rete.PrimaPostazioneOk) {
    bool creato = false;
    for (int tentativo = 0; tentativo < 3 && !creato && !Rete.UscitaRete; ++tentativo)
      creato = RinnovaBlocchiPrimaPostazione();
    if (!creato) Rete.UscitaRete = true;
  }
  RilasciaBlocchiDiCorseMorte();
}

namespace {

// A large archive's load writes its texts and nodes into memory the process has never touched, and
// a page fault per 4 KiB page costs several times the read of the file itself: the heap is made
// ready beforehand for at most what the archives can take. Below a few megabytes the faults cost
// little. The texts take at most the files' bytes (less, without their trailing blanks); the
// nodes, whose blocks come from the same stretch meanwhile, and the allocator's headers about a
// quarter more.
int64_t MemoriaCaricamento(const std::vector<std::string>& nomi) {
  int64_t byte = 0;
  for (const std::string& n : nomi) {
    const std::string p = PercorsoFileArchivio(n, ".A1R");
    if (!p.empty()) byte += std::max<int64_t>(0, FileSize(p));
  }
  return HeapReserveForArchives(byte);
}

}  // namespace

// Compaction rewrites record numbers: only when no other station can be working yet.
static bool CaricamentoCompleto() { return !Rete.MultiUtenteOk || PrimoAvvioDelGiorno(); }

void IniziaDatiGlobali() {
  if (Rete.UscitaRete) return;
  ScriviLogAvvio("IniziaDatiGlobali-Inizio");
  DocAttivo.TipoDocAttivo = 4;
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  Avvio.PrimoAvvio = !EsisteFileInstallazione();
  // The network installation decides how the settings and the data folder are shared.
  if (!CaricaImpostazioniRete()) {
    Rete.UscitaRete = true;
    return;
  }
  CaricaParametriUltima();
  CaricaParametriSys();
  // No preferences yet: no backup has been made, so the first start makes one.
  if (!ParametriUltimaTrovatiOk) UltSalva = {};
  ScriviLogAvvio("IniziaDatiGlobali-dopo Load");
  if (!ControllaCartellaDati()) {
    Rete.UscitaRete = true;
    return;
  }
  // Stations tell a live posting from a dead one by record locks: a share that keeps them to one
  // host would have them undo each other's postings.
  if (Rete.MultiUtenteOk) {
    std::string dubbio;
    const std::string perche = CheckSharedLocks(ResolveFileCase(Cp1252ToUtf8(LeggiCartellaDati())), &dubbio);
    if (perche.empty() && !dubbio.empty())
      MostraMessaggio("Attenzione: " + dubbio +
                      ". Se non li porta, le postazioni annulleranno le registrazioni le une delle altre. "
                      "Per saperne di più: docs/stores.md.");
    if (!perche.empty()) {
      MostraErrore("L'uso in rete non è possibile: " + perche +
                   ". Le postazioni non vedrebbero le registrazioni in corso delle altre e potrebbero annullarle. "
                   "Montare la condivisione con i blocchi condivisi (NFS senza \"nolock\" né \"local_lock\", CIFS "
                   "senza \"nobrl\") oppure usare il programma su una sola postazione.");
      Rete.UscitaRete = true;
      return;
    }
  }
  std::string motivo;
  if (!CartellaScrivibile(LeggiCartellaDati(), motivo))
    Avvio.AvvisiScrittura.push_back("La cartella dei dati \"" + LeggiCartellaDati() + "\" non è scrivibile (" + motivo + ")");
  CaricaParametriMulti();
  CaricaDatiIntestatario();
  // Postings cut short by a station that died are undone before anything reads the archives.
  RecuperaRegistrazioniInterrotte();
  // A restore cut short after its commit: its way back is finished and named.
  ConcludiRipristiniInterrotti();
  // So is a backup cut short: its folder goes back to its last complete backup.
  RecuperaSalvataggiInterrotti();
  LoadNumProgrPNota(true);
  CreaBlocchiPostazione();

  AggiornaDataOggi();
  DocAttivo.AnnoContabile = DataOggi.AnnoOggi;
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  ProponiMeseAttivo();
  ImpostaBollettario(0);
  CreaDescrittoreArchivio(ArchClienti, AClienti7, "CLIENTI");
  CreaDescrittoreArchivio(ArchFornitori, AFornitori7, "FORNITOR");
  CreaDescrittoreArchivio(ArchArticoli, AArticoli78, "ARTICOLI");
  if (TestoVuoto(StatoArchivi.NomeArchPersonale)) StatoArchivi.NomeArchPersonale = "CONTATTI";
  CreaDescrittoreArchivio(ArchPersonale, APersonale78, StatoArchivi.NomeArchPersonale);
  ScriviLogAvvio("IniziaDatiGlobali-IniziaArchivio");
  if (!Rete.UscitaRete) Chiama(ServiziAvvio.CaricaCategorie);
  if (Rete.UscitaRete) return;

  const bool completo = CaricamentoCompleto();
  {
    THeapReserve memoria(MemoriaCaricamento({"CLIENTI", "FORNITOR", "ARTICOLI", StatoArchivi.NomeArchPersonale}));
    CaricaArchivio(ArchClienti, "CLIENTI", completo, true);
    CaricaArchivio(ArchFornitori, "FORNITOR", completo, true);
    CaricaArchivio(ArchArticoli, "ARTICOLI", completo, true);
    CaricaArchivio(ArchPersonale, StatoArchivi.NomeArchPersonale, completo, false);
  }
  if (completo) {
    for (RecArchivio* a : {ArchClienti, ArchFornitori, ArchArticoli, ArchPersonale}) OrdinaArchivioAvvio(a);
    CaricaChiaviEC(ArchClienti, true, false);
    CaricaChiaviEC(ArchFornitori, true, false);
  }
  for (RecArchivio* a : {ArchClienti, ArchFornitori, ArchArticoli, ArchPersonale}) ControllaTabelleCampi(a->DatiCampi);
  ScriviLogAvvio("IniziaDatiGlobali-Load2");

  const std::string dati = IncludeTrailingPathDelimiter(LeggiCartellaDati());
  if (!DirectoryExists(dati + "Dati") && CreaCartella(dati + "Dati"))
    for (int n = 0; n <= 9; ++n) CreaCartella(dati + "Dati/d" + std::to_string(n));
  if (!DirectoryExists(dati + "File_Archiviati") && CreaCartella(dati + "File_Archiviati"))
    for (const char* s : {"Clienti", "Fornitori", "Articoli"}) CreaCartella(dati + "File_Archiviati/" + s);
  // The digital-documents and exchange folders of the data folder ("DocPdf", "Pdf" by default),
  // so that "Apri Cartella" and the first PDF find them; one set elsewhere (another disk, a
  // server) is left to its owner.
  for (const std::string* c : {&Cartelle.CartellaDocDigitali, &Cartelle.CartellaScambio}) {
    const std::string cartella = IncludeTrailingPathDelimiter(RisolviCartellaImpostata(*c));
    if (cartella.size() > dati.size() && cartella.compare(0, dati.size(), dati) == 0 && !DirectoryExists(cartella))
      CreaCartella(cartella);
  }
  ScriviLogAvvio("IniziaDatiGlobali-Fine");
}

void RiapriArchivioContatti() {
  if (!ArchPersonale) return;
  StatoArchivi.NomeArchPersonale = ArchPersonale->NOME_ARCH7;
  const bool completo = !Rete.MultiUtenteOk || Rete.PrimaPostazioneOk;
  CaricaArchivio(ArchPersonale, StatoArchivi.NomeArchPersonale, completo, false);
  if (completo) OrdinaArchivioAvvio(ArchPersonale);
}

void TerminaProgramma() {
  std::string data;
  LeggiDataProgramma(data);
  ScriviLogAccessi("Fine:  " + LeggiNomeUtenteLog() + " " + Prodotto.SiglaProdotto + Prodotto.VersioneProdotto + "-" + data);
  ScollegaUtente();
  // The marker is written only at the normal close of a first run.
  if (Rete.StatoInstallazione == 2) ScriviDataFile(PercorsoFileInstallazione());
  SalvaParametriUltima();
  // The registration number is written when taken: writing this station's copy back here would
  // lower a number another station has advanced since.
  LiberaDescrittoriArchivi();
  LiberaFinestraAttesa();
}

void LiberaDescrittoriArchivi() {
  if (!ArchArticoli && !ArchClienti && !ArchFornitori && !ArchPersonale) return;
  LiberaArchivi();
  for (RecArchivio** a : {&ArchArticoli, &ArchClienti, &ArchFornitori, &ArchPersonale}) {
    delete *a;
    *a = nullptr;
  }
}

void SbloccaArchiviMultiutenza() {
  if (!ControllaAccesso(22, true, true)) return;
  if (!ChiediSiNo("Confermi sblocco archivi")) return;
  if (CreaRecMultiUt()) {
    AzzeraFileBloccati();
    MostraMessaggio("Archivi multiutenza sbloccati");
  } else {
    MostraErrore("Impossibile sbloccare gli archivi");
    ChiediUscitaRete();
  }
}
