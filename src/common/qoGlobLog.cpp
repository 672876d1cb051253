// I/O checks, the activity logs of each area and the debug traces of the program folder.
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoServizi.h"
#include "common/qolibrer.h"
#include "platform/os/FileJournal.h"
#include "platform/os/QorFile.h"

#include <set>

std::string FormattaDataOraLog(bool formatoProgramma) {
  // Date and time of one reading of the clock, so that a line written at midnight never joins
  // one day's date to the next day's time.
  const TDateTime t = Now();
  if (!formatoProgramma) return FormattaDataOraSistema(t);
  int a, m, g;
  DecodeDate(t, a, m, g);
  return FormattaData(g, m, a) + " " + FormattaOraSistema(t);
}

namespace {

// The refused files of the data folder the user has been told of in this run: each once, however
// often the program meets it.
std::set<std::string> g_rifiutatiDetti;

void AzzeraRifiutatiDetti() { g_rifiutatiDetti.clear(); }

// A file of the data folder the file layer would not open (a link or a FIFO planted in its place):
// the user learns which and why, whatever the caller then says in its own words.
void AvvisaFileRifiutato(int r) {
  const TRefusedFile f = LastRefusedFile();
  if (f.Code != r || f.Path.empty() || !g_rifiutatiDetti.insert(f.Path).second) return;
  MostraErrore("Il file \"" + f.Path + "\" della cartella dei dati " + RefusedFileReason(f.Code) +
               ": il programma non lo usa. Sostituirlo con il file giusto (o eliminarlo, se il programma può "
               "ricrearlo).");
}

bool ControllaIo(const std::string& etichetta, const char* verso, bool nonTrovatoOk) {
  const int r = IOResult();
  if (r == 0 || (nonTrovatoOk && r == ioFileNotFound)) return true;
  if (r == ioThroughLink || r == ioNotRegularFile) AvvisaFileRifiutato(r);
  if (!etichetta.empty()) ScriviLogDebug(std::string("@ ") + verso + " " + etichetta + " Errore IO ", r);
  return false;
}

}  // namespace

QOR_AZZERAMENTO(kAzzeraBase, AzzeraRifiutatiDetti);

bool ControllaIoLettura(const std::string& etichetta) { return ControllaIo(etichetta, "read", false); }

bool ControllaIoScrittura(const std::string& etichetta) { return ControllaIo(etichetta, "write", true); }

bool ChiediCreaFileVuoto(int modo, const std::string& percorso, const std::string& etichetta, bool silenzioso) {
  // In network use a station never creates a shared file on its own unless asked to.
  if (Rete.MultiUtenteOk && modo != 2) return false;
  if (FileExists(percorso)) return false;
  if (silenzioso) return true;
  return ChiediSiNo(etichetta + " vuoto, lo creo?");
}

// ---------------------------------------------------------------------------------------------
// Activity logs

std::string CreaNomeFileLog(int area) {
  static const char* const kParti[] = {"Anag", "Vend", "EstC", "PnMg", "PnCn", "Scad", "RtzM", "QtAt"};
  const std::string parte = area >= 1 && area <= 8 ? kParti[area - 1] : "";
  return PulisciNomeFile(Maiuscolo("qor8")) + "_" + parte + ".dat";
}

std::string LeggiNomeUtenteLog() {
  if (TestoNonVuoto(Accesso.UtenteAttivo)) return Accesso.UtenteAttivo;
  if (TestoNonVuoto(OpzioniComuni.NomeUtentePostazione)) return OpzioniComuni.NomeUtentePostazione;
  return OpzioniComuni.DatiIntestatario[0];
}

void ScriviLogFile(const std::string& nomeFile, const std::string& testo) {
  const std::string percorso = UnisciPercorso(Cartelle.CartellaArchivi, nomeFile);
  TJournalPause fuori;  // every station appends: a posting undone never cuts the log
  TQorTextFile f;
  if (!f.OpenAppend(percorso) && !(!FileExists(percorso) && f.Create(percorso))) {
    return;
  }
  std::string utente;
  if (Rete.MultiUtenteOk) utente = FormattaInteroVuoto(Rete.NumPostazione);
  if (Accesso.ControlloAccessiOk) utente = AggiungiSuffisso(utente, "/") + Accesso.UtenteAttivo;
  if (TestoVuoto(utente)) utente = LeggiNomeUtenteLog();
  if (TestoNonVuoto(utente)) utente = " - [" + utente + "] ";
  f.WriteLine(FormattaDataOraLog() + " -> " + utente + testo);
  f.Close();
}

void ScriviLogArchivio(int area, const std::string& testo) { ScriviLogFile(CreaNomeFileLog(area), testo); }

void ScriviLogDoppio(int area, const std::string& nomeFile, const std::string& testo) {
  ScriviLogFile(nomeFile, testo);
  ScriviLogArchivio(area, testo);
}

std::string FormattaTipoMovimento(int tipo) {
  static const char* const kTipi[] = {"Car-DdT",  "Car-Fat-Imm", "Car-Manuale",  "Vend-DdT",
                                      "Vend-Fat-Imm", "Vend-Manuale", "Prod-Car", "Prod-Scar",
                                      "Ins-Articolo", "Mod-Articolo", "Mod-Rapida", "Ricalcolata"};
  std::string r = FormattaIntero(tipo) + " ";
  if (tipo >= 0 && tipo <= 11) r += kTipi[tipo];
  return r;
}

// ---------------------------------------------------------------------------------------------
// Traces of the program folder

std::string CreaNomeLogAvvio() { return PercorsoProgramma("D_Avvio.txt"); }

void ScriviLogAvvio(const std::string& testo) { ScriviRigaLog(testo, CreaNomeLogAvvio(), true); }

std::string CreaNomeErroriArchivio() { return PercorsoProgramma("ErrArch.txt"); }

void ScriviErroreArchivio(const std::string& testo) {
  ScriviRigaLog(testo, CreaNomeErroriArchivio(), false);
  ScriviLogDebugArchivi(testo);
}

void ScriviLogDebugArchivi(const std::string& testo) {
  ScriviRigaLog(testo, PercorsoProgramma("ErrDebug3.dat"), false);
}

void ScriviLogDebug(const std::string& etichetta, int numero) {
  ScriviRigaLog(etichetta + " = " + FormattaInteroVuoto(numero), PercorsoProgramma("ErrDebug.dat"), true);
}

void ScriviMessaggioDebug(const std::string& testo) {
  ScriviRigaLog(testo, PercorsoProgramma("DebugMess.dat"), true);
  MostraErrore(testo);
}
