#include "shell/qoinizia.h"

#include <cstdlib>

#include "archive/qoDatPwo.h"
#include "archive/qoParLin.h"
#include "archive/qoArOrdi.h"
#include "archive/qoArcCar.h"
#include "archive/qoArcStr.h"
#include "archive/qoParMul.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoglArch.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglScad.h"
#include "archive/qoglEstC.h"
#include "archive/qoglPnot.h"
#include "archive/qoglPnoM.h"
#include "archive/qoglProd.h"
#include "common/HelpHtml.h"
#include "common/qoDomandForm.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoParFile.h"
#include "common/qolibrer.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"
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

static void CopiaMancanti(const std::string& da, const std::string& a) {
  for (const TFileInfo& f : ListFolder(da, "*", lfAll, false)) {
    std::string s = da + f.Name, d = a + f.Name;
    if (f.IsDir) {
      ForceDirectories(d);
      CopiaMancanti(s + "/", d + "/");
    } else if (!FileExists(d)) {
      CopyFile(s, d, false);
    }
  }
}

bool PreparaCartellaProgramma(const std::string& cartella, const std::string& risorse, std::string& errore) {
  std::string c = IncludeTrailingPathDelimiter(cartella);
  if (!ForceDirectories(c) || !ForceDirectories(c + "Archivi")) {
    errore = "Impossibile creare la cartella del programma \"" + c + "\"";
    return false;
  }
  if (!risorse.empty() && DirectoryExists(risorse)) CopiaMancanti(IncludeTrailingPathDelimiter(risorse), c);
  return true;
}

// A line that holds a whole number and nothing else (blanks around it aside).
static bool NumeroIntero(const std::string& riga) {
  const std::string t = TogliSpazi(riga);
  const size_t inizio = !t.empty() && (t[0] == '-' || t[0] == '+') ? 1 : 0;
  return inizio < t.size() && t.find_first_not_of("0123456789", inizio) == std::string::npos;
}

std::string PercorsoImpostazioniRete() { return PercorsoProgramma("qoRete.dat"); }

bool CaricaImpostazioniRete() {
  Rete.MultiUtenteOk = false;
  Rete.NumeroPostazioni = 1;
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
    // Run without locks on a folder other stations may share only when the user says so.
    DatiNumericiErrati = false;
    return ChiediSiNo("Il file delle impostazioni di rete \"" + EstraiNomeFile(percorso) +
                      "\" è danneggiato o illeggibile: il programma lavorerà come postazione singola, senza "
                      "i blocchi della rete. Continuare");
  }
  Rete.MultiUtenteOk = rete;
  Rete.NumeroPostazioni = LimitaValore(postazioni, 1, 10);
  SegnalaDatiNumericiErrati(percorso);
  return true;
}

bool CaricaImpostazioniAvvio() {
  ControllaFormatoData();
  AggiornaDataOggi();
  bool primoAvvio = !EsisteFileInstallazione();
  if (!CaricaImpostazioniRete()) return false;
  CaricaParametriUltima();
  CaricaParametriSys();
  ForceDirectories(LeggiCartellaDati());
  CaricaParametriMulti();
  if (Rete.MultiUtenteOk && Rete.PrimaPostazioneOk) {
    bool creato = false;
    for (int tentativo = 0; tentativo < 3 && !creato; ++tentativo) creato = CreaRecMultiUt();
    if (creato)
      AzzeraFileBloccati();
    else
      Rete.UscitaRete = true;
  }
  // Older register files take the current format, yearly due dates move into this year.
  AggiornaFileScadenzari();
  if (primoAvvio) {
    SalvaParametriUltima();
    SalvaParametriSys();
    SalvaParametriMulti();
  }
  return true;
}

void SalvaImpostazioniChiusura() {
  ScollegaUtente();
  ScriviDataFile(PercorsoFileInstallazione());
  SalvaParametriUltima();
}

void AzzeraStatoProgramma() {
  AzzeraOpzioniLibrer();
  AzzeraStatoGlobale();
  AzzeraSlotForzati();
  AzzeraCartelleProgramma();
  AzzeraPosizioniFinestre();
  RisultatoDomanda = 0;
  DatiNumericiErrati = false;
  // The system settings first: the defaults of the preferences read them.
  AzzeraStatoParametriSys();
  AzzeraStatoParametriMulti();
  AzzeraStatoDocumenti();
  AzzeraStatoPnotaMag();
  AzzeraStatoDistinte();
  AzzeraStatoDocumentiFile();
  AzzeraUtenti();
  AzzeraStatoArchivi();
  AzzeraStatoScadenze();
  // Last: its defaults also set the active user, the fourth archive's name and the single-series
  // choices of the document kinds.
  AzzeraStatoParametriUltima();
  AzzeraStatoPrimaNota();
  AzzeraStatoEstC();
}

// ---------------------------------------------------------------------------------------------
// The archives of the whole run

void CreaDescrittoreArchivio(RecArchivio*& archivio, Tarchivio tipo, const std::string& nome) {
  archivio = new RecArchivio;
  archivio->TipoArc7 = tipo;
  archivio->NOME_ARCH7 = nome;
  archivio->Arita = 1;
  archivio->AritaAtt2_0Ana1Ric[0] = archivio->AritaAtt2_0Ana1Ric[1] = 1;
  archivio->TP_ARC = 1;
}

namespace {

// The main archives whose layout asks for it are sorted at start-up; the sort is not a change.
void OrdinaArchiviAvvio(std::initializer_list<RecArchivio*> archivi) {
  for (RecArchivio* a : archivi) {
    if (!a || a->DAT.TP_ORDINA_AUTO != 1) continue;
    OrdinaArchivio(a, a->DAT.N1CAMPO_ORDINA, a->DAT.N2CAMPO_ORDINA, a->DAT.ORDINA_CRESCENTE_OK);
    a->DAT.ArchModifOk = false;
  }
}

}  // namespace

void IniziaDatiGlobali() {
  AggiornaDataOggi();
  CreaDescrittoreArchivio(ArchClienti, AClienti7, "CLIENTI");
  CreaDescrittoreArchivio(ArchFornitori, AFornitori7, "FORNITOR");
  CreaDescrittoreArchivio(ArchArticoli, AArticoli78, "ARTICOLI");
  CreaDescrittoreArchivio(ArchPersonale, APersonale78, NomeArchPersonale);
  // Compaction rewrites record numbers: only when no other station can be working yet.
  const bool compatta = !Rete.MultiUtenteOk || PrimoAvvioDelGiorno();
  CaricaArchivio(ArchClienti, "CLIENTI", compatta, true);
  CaricaArchivio(ArchFornitori, "FORNITOR", compatta, true);
  CaricaArchivio(ArchArticoli, "ARTICOLI", compatta, true);
  if (compatta) OrdinaArchiviAvvio({ArchClienti, ArchFornitori, ArchArticoli, ArchPersonale});
  for (RecArchivio* a : {ArchClienti, ArchFornitori, ArchArticoli}) ControllaTabelleCampi(a->DatiCampi);
  // Older warehouse journals and bills of materials, once per run, with the items loaded.
  ConvertiPnotaMagAnni();
  ConvertiDistintaBase();
}

void RiapriArchivioContatti() {
  if (!ArchPersonale) return;
  CaricaArchivio(ArchPersonale, NomeArchPersonale, !Rete.MultiUtenteOk || Rete.PrimaPostazioneOk, true);
  OrdinaArchiviAvvio({ArchPersonale});
}

void TerminaProgramma() {
  LiberaArchivi();
  for (RecArchivio** a : {&ArchArticoli, &ArchClienti, &ArchFornitori, &ArchPersonale}) {
    delete *a;
    *a = nullptr;
  }
  LiberaFinestraAttesa();
}
