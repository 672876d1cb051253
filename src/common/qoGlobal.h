#pragma once
// Program-wide state shared by every window and the small routines that go with it; the locks
// that several workstations sharing one data folder take on it; the I/O checks, activity logs and
// debug traces. The code is in qoGlobal.cpp, qoGlobMu.cpp (locks) and qoGlobLog.cpp (logs).
#include <array>
#include <string>

#include "platform/gfx/GfxTypes.h"
#include "platform/os/Clock.h"

// =============================================================================================
// Global state. Each variable starts at its start-up value; AzzeraStatoGlobale puts them all back
// (tests). Settings fields are set by the settings readers; they are declared here because the
// common routines read them.

// Workstations and network use.
extern bool MultiUtenteOk;           // several workstations share the data folder; off
extern int NumPostazione;            // this workstation's number (1 = the first); 1
extern bool PrimaPostazioneOk;       // this is workstation 1 in network use; on until the settings say
extern int NumeroPostazioni;         // workstations of the installation, 1 to 10; 1
extern bool UscitaRete;              // the network is given up for this run: locks answer at once; off
extern int TokenSessione;            // last session token written in this station's slot; 0
extern bool NuovaSessioneOk;         // the next session check writes a new token; on
extern double OraControlloSessione;  // time of day (fraction of a day) of the next session check; 0
extern int StatoDataInfoMu;          // 0 not checked, 1 lock file older than today, 2 new or of today
extern int StatoInstallazione;       // 0 not checked, 1 the first-run marker existed, 2 first run

// State of the small routines.
extern int IndiceColore;     // last chart colour index; 0
extern int LarghezzaGriglia;  // column-width allocator: the grid's width; 0
extern int LarghezzaUsata;    // column-width allocator: width handed out so far; 0
extern int FormatoLotto;      // layout of lot codes (0 to 11); 1

// Window colours, applied when a window is shown.
extern TColor ColoreSfondo;
extern TColor ColoreGradInizio;
extern TColor ColoreGradFine;
extern TColor ColorePannello;
extern TColor ColoreFisso;
extern TColor ColoreBarraAttesa;

// Settings fields that the common routines read (system settings "qoSys.dat" unless noted).
extern std::string TitoloPreventivi;        // title that replaces "Preventivo"/"Preventivi"; empty
extern bool DataStampeOk;                   // printed lists carry today's date; on
extern int ConvertiOperazioni;              // letter case of ConvertiMaiuscoleOpzione; 1
extern int FormatoPercentuali;              // number-format code of percentages; 14
extern bool ArchiviPersonalizzabiliOk;      // the additional archives are in use; off
extern std::string NomeUtentePostazione;    // name of this workstation for the logs; empty
extern bool CopieParametriOk;               // "qoSys.dat" itself was found: keep spare copies when saving; off
extern std::array<std::string, 8> DatiIntestatario;  // the holder's heading lines of printed documents
// Users and access control (set by the login).
extern std::string UtenteAttivo;  // the logged-in user; empty
extern bool ControlloAccessiOk;   // access control is on; off

// Working folders. A folder that begins with "." lies under the program folder (RisolviCartella);
// a folder stored with "\" is read with "/". ImpostaCartelleLavoro (archive/qoParLin.h) sets them.
extern std::string CartellaServer;       // the data folder (shared in network use); ".Archivi"
extern std::string CartellaArchivi;      // master-data archives: a copy of CartellaServer
extern std::string CartellaDocumenti;    // documents: a copy of CartellaServer
extern std::string CartellaScadenze;     // due dates: a copy of CartellaServer
extern std::string CartellaPnotaMag;     // warehouse journal: a copy of CartellaServer
extern std::string CartellaEstC;         // account statements: a copy of CartellaServer
extern std::string CartellaPrimaNota;    // cash-journal files; ".Archivi"
extern std::string CartellaDocDigitali;  // digital copies of documents; ".Archivi\DocPdf"
extern std::string CartellaScambio;      // PDF prints and e-invoice files; ".Archivi\Pdf"
extern std::string CartellaRegCassa;     // exchange folder of the cash-register program; empty
extern std::string CartellaSalva1;       // backup folders; ".Salva1", ".Salva2", ".Salva3"
extern std::string CartellaSalva2;
extern std::string CartellaSalva3;

// Every variable above back to its start-up value (tests).
void AzzeraStatoGlobale();
// Only the window colours back to their start-up values.
void AzzeraColoriGlobali();
// A window takes the window colours when it is shown: background, the gradient of its button bar
// and the bar itself (either may be missing).
class TForm;
class TGradient;
class TPanel;
void ApplicaColoriFinestra(TForm& finestra, TGradient* gradiente, TPanel* barra);

// =============================================================================================
// Small routines

// Currency and percentages. 1936.27 lire make one euro.
double ConvertiInLire(double euro);
double ConvertiInEuro(double lire);
std::string TestoValutaLire();
std::string TestoValutaEuro();
// The rate of a VAT code: codes above 100 keep their last two digits (104 -> 4); negative -> 0.
double CalcolaAliquotaEffettiva(double codice);
double CalcolaFattoreIva(double codice);                   // 1 + rate / 100
double CalcolaFattoreIvaTesto(const std::string& codice);  // the same of a typed code
double CalcolaFattorePercentuale(double percentuale);      // 1 + p / 100
// Font colour of an amount: 0 for a blank text, green when 0 or more, red when negative.
TColor ScegliColoreImporto(const std::string& importo);

// Grid column widths: fractions of the client width handed out in turn.
void IniziaLarghezzaColonne(int larghezza);
int CalcolaLarghezzaColonna(double frazione);
int CalcolaColonnaResidua();  // what is left for the last column

// Texts and captions.
std::string LeggiNomePreventivo();
std::string LeggiNomePreventivi();
std::string FormattaDataOggi();
std::string FormattaDataStampa();  // "[" + today + "] " when DataStampeOk, else empty
std::string FormattaVoceOrdina(const std::string& titolo, int massimo);
std::string FormattaVoceOrdinaColonna(const std::string& titolo);
// True (stop) when, from 1500 rows on, the user does not want to wait for the sort.
bool ChiediConfermaOrdinamento(int righe);
std::string ConvertiMaiuscoleOpzione(const std::string& testo);
std::string TroncaAlPiu(const std::string& testo);
bool ControllaFlagSi(const std::string& flags, int indice);  // indice from 0
bool ControllaFiltroSiNo(int scelta, bool flag);
// A real of a settings line; the runtime writes reals with their exponent late in the text.
double LeggiNumeroEsponente(const std::string& testo, bool& errore);

// Paths and folders.
std::string CreaPercorsoHelp(const std::string& nome);
std::string CreaPercorsoNotaHelp(const std::string& base, int n);
std::string CreaPercorsoTeleassistenza();
std::string CreaNomeFileNote(char c);
std::string LeggiCartellaDati();
std::string UnisciCartellaPdf(const std::string& nome);
std::string LeggiCartellaPdf();
bool CreaCartella(const std::string& percorso);
TDateTime LeggiDataFile(const std::string& percorso);  // 0 when nothing matches
std::string TrovaPrimoFile(const std::string& maschera, const std::string& predefinito);

// Other.
TColor ComponiColore(int rosso, int verde, int blu);
TColor ScegliColoreSeguente();
int CalcolaLarghezzaSchermo();
bool ArchiviAggiuntiviAttivi();
std::string CreaCodiceLottoData();
// Waits the given seconds on the program's clock (SleepMs).
void AttendiSecondi(double secondi);

// =============================================================================================
// Multi-user locks (qoGlobMu.cpp). In single-user use nothing here touches a file, except
// CreaRecMultiUt.
//
// Lock file "InfoMu.dat" in CartellaServer: 411 little-endian 32-bit records; record 0 a header,
// records 1 to 410 slots. A slot guarding a file family holds 0 (free), 1 (read lock) or 10000
// (write lock) and is taken only when free. Each read-test-write runs under an fcntl lock of the
// file, so that two stations never take one slot together.

std::string PercorsoInfoMu();
std::string PercorsoFileBloccati();  // "MultiNf.Dat" in CartellaArchivi

// Takes the slot for reading (lettura) or writing. CAREFUL: the result is true when the lock was
// NOT taken ("still locked by someone else"); false when it is held (and always in single-user
// use). A caller that gets true abandons its operation and does not release.
// Workstation 1 may go on with a busy slot ("Sbloccare l'Archivio"): the result is then false but
// the slot is not written; the station remembers the override, and the matching release leaves
// the slot's value alone (it belongs to its holder), posting only the change notices of a write.
bool BloccaArchivio(int slot, bool lettura);
// Releases the slot; notifica posts change notices to the other stations when a write lock is
// released, azzeraAvviso clears this station's own notice of the slot. True when the lock file
// could not be reached.
bool SbloccaArchivio(int slot, bool notifica, bool azzeraAvviso);
// Forgets the overrides of workstation 1 (AzzeraStatoGlobale calls it).
void AzzeraSlotForzati();
// True once after another station posted a change notice for the slot (the notice is cleared).
bool ControllaModificaArchivio(int slot);
// The session check, at most every 300 seconds: true when another running copy holds this
// station's number. The caller passes NuovaSessioneOk.
bool ControllaSessioneUtente(bool& nuovaSessione);
// The worker: op 0 take, 1 release, 2 test-and-clear notice, 3 session check. The result is true
// for "not done" (as BloccaArchivio).
bool GestFileMultiUt(int slot, int operazione, bool valore, bool& flag);
// Debug line "@05 ContrMaxRecMultiUt" for a slot beyond the file; true when it is.
bool ContrMaxRecMultiUt(int slot);
void UtentiCollegati(bool azzera, std::string& lista);
std::string LeggiUtentiCollegati();
void ScollegaUtente();
void AvvisaUtentiCollegati();
bool CreaRecMultiUt();
void ControllaDataInfoMu();
bool PrimoAvvioDelGiorno();
bool ControllaSoloServer();
void ChiediUscitaRete();

// Named locks in "MultiNf.Dat": one name a line, the file-name part upper-cased.
// True when the name is now locked by this station (always in single-user use).
bool BloccaFileArchivio(const std::string& nome, const std::string& etichetta);
void SbloccaFileArchivio(const std::string& nome);
void AzzeraFileBloccati();
// True when the name was free and is now listed; aperto tells whether the list could be read.
bool PrendiFileBloccato(bool& aperto, const std::string& nome);
void AggiungiFileBloccato(const std::string& nome);

// =============================================================================================
// I/O checks, activity logs and debug traces (qoGlobLog.cpp). Logs never stop an operation: a
// log that cannot be written is skipped.

// Read and clear the pending I/O result; on a failure with a label, a line in "ErrDebug.dat".
// ControllaIoScrittura counts "file not found" (2) as success.
bool ControllaIoLettura(const std::string& etichetta);
bool ControllaIoScrittura(const std::string& etichetta);
// Whether a missing file is to be created (mode 2 allows it in network use).
bool ChiediCreaFileVuoto(int modo, const std::string& percorso, const std::string& etichetta, bool silenzioso);

// Date and time that begin a log line, both from the clock: the system's short date, or with
// formatoProgramma the program's own date text (FormattaData), then a blank and the long time.
std::string FormattaDataOraLog(bool formatoProgramma = false);

// Activity logs in CartellaArchivi. Areas: 1 Anag, 2 Vend, 3 EstC, 4 PnMg, 5 PnCn, 6 Scad, 7 RtzM, 8 QtAt.
void ScriviLogArchivio(int area, const std::string& testo);
void ScriviLogDoppio(int area, const std::string& nomeFile, const std::string& testo);
void ScriviLogFile(const std::string& nomeFile, const std::string& testo);
std::string CreaNomeFileLog(int area);
std::string LeggiNomeUtenteLog();
std::string FormattaTipoMovimento(int tipo);

// Traces in the program folder.
std::string CreaNomeLogAvvio();  // "D_Avvio.txt"
void ScriviLogAvvio(const std::string& testo);
std::string CreaNomeErroriArchivio();  // "ErrArch.txt"
void ScriviErroreArchivio(const std::string& testo);
void ScriviLogDebugArchivi(const std::string& testo);  // "ErrDebug3.dat"
void ScriviLogDebug(const std::string& etichetta, int numero);  // "ErrDebug.dat"
void ScriviMessaggioDebug(const std::string& testo);  // "DebugMess.dat" and the error box
