#pragma once
// Program-wide state shared by every window and the small routines that go with it. The locks
// between workstations are in qoGlobMu.h, the I/O checks and logs in qoGlobLog.h.
#include <array>
#include <string>

#include "platform/gfx/GfxTypes.h"
#include "platform/os/Clock.h"

// =============================================================================================
// Global state, in groups. Each field starts at its start-up value (its initialiser);
// AzzeraStatoGlobale puts them all back. Settings fields are set by the settings readers; they are
// declared here because the common routines read them.

// Workstations and network use.
struct RecRete {
  bool MultiUtenteOk = false;         // several workstations share the data folder
  int NumPostazione = 1;              // this workstation's number (1 = the first)
  bool PrimaPostazioneOk = true;      // this is workstation 1 in network use; on until the settings say
  int NumeroPostazioni = 1;           // workstations of the installation, 1 to 10
  // The program is to end (a second copy, no data folder, no lock record, the user leaving after a
  // network failure): a one-way switch that start-up steps, the main window and the locks test.
  bool UscitaRete = false;
  int TokenSessione = 0;              // last session token written in this station's slot
  bool NuovaSessioneOk = true;        // the next session check writes a new token
  double OraControlloSessione = 0;    // time of day (fraction of a day) of the next session check
  int StatoDataInfoMu = 0;            // 0 not checked, 1 lock file older than today, 2 new or of today
  int StatoInstallazione = 0;         // 0 not checked, 1 the first-run marker existed, 2 first run
};
extern RecRete Rete;

// State of the small routines.
struct RecStatoRoutine {
  int IndiceColore = 0;      // last chart colour index
  int LarghezzaGriglia = 0;  // column-width allocator: the grid's width
  int LarghezzaUsata = 0;    // column-width allocator: width handed out so far
  int FormatoLotto = 1;      // layout of lot codes (0 to 11)
};
extern RecStatoRoutine StatoRoutine;

// Settings fields that the common routines read (system settings "qoSys.dat" unless noted).
struct RecOpzioniComuni {
  std::string TitoloPreventivi;          // title that replaces "Preventivo"/"Preventivi"
  bool DataStampeOk = true;              // printed lists carry today's date
  int ConvertiOperazioni = 1;            // letter case of ConvertiMaiuscoleOpzione
  int FormatoPercentuali = 14;           // number-format code of percentages
  bool ArchiviPersonalizzabiliOk = false;  // the additional archives are in use
  std::string NomeUtentePostazione;      // name of this workstation for the logs
  bool CopieParametriOk = false;         // "qoSys.dat" itself was found: keep spare copies when saving
  std::array<std::string, 8> DatiIntestatario;  // the holder's heading lines of printed documents
  bool ComandiRiservati = false;         // "Attiva tutti i comandi riservati del programma" (not stored)
};
extern RecOpzioniComuni OpzioniComuni;

// Users and access control (set by the login).
struct RecAccesso {
  std::string UtenteAttivo;         // the logged-in user
  bool ControlloAccessiOk = false;  // access control is on
};
extern RecAccesso Accesso;

// Working folders. A folder that begins with "." lies under the program folder (RisolviCartella);
// a folder stored with "\" is read with "/". ImpostaCartelleLavoro (archive/qoParLin.h) sets them.
struct RecCartelle {
  std::string CartellaServer = ".Archivi";       // the data folder (shared in network use)
  std::string CartellaArchivi = ".Archivi";      // master-data archives: a copy of CartellaServer
  std::string CartellaDocumenti = ".Archivi";    // documents: a copy of CartellaServer
  std::string CartellaScadenze = ".Archivi";     // due dates: a copy of CartellaServer
  std::string CartellaPnotaMag = ".Archivi";     // warehouse journal: a copy of CartellaServer
  std::string CartellaEstC = ".Archivi";         // account statements: a copy of CartellaServer
  std::string CartellaPrimaNota = ".Archivi";    // cash-journal files
  std::string CartellaDocDigitali = ".Archivi\\DocPdf";  // digital copies of documents
  std::string CartellaScambio = ".Archivi\\Pdf";  // PDF prints and e-invoice files
  std::string CartellaRegCassa;                  // exchange folder of the cash-register program
  std::string CartellaSalva1 = ".Salva1";        // backup folders
  std::string CartellaSalva2 = ".Salva2";
  std::string CartellaSalva3 = ".Salva3";
};
extern RecCartelle Cartelle;

// The program's identity: its own branding, or the sibling branding Tarvo chosen by the program
// file's name (set once by the main window's creation).
struct RecProdotto {
  bool ProdottoPrincipale = true;     // the own branding
  std::string SiglaProdotto = "QOR";  // short name for logs and captions
  std::string VersioneProdotto = "8";
  std::string TitoloProdotto = "Qorvane";
  std::string FileIconaProdotto = "Qor_v.bmp";
};
extern RecProdotto Prodotto;

// Every group above back to its start-up value, with the window colours (qoColori.h). The units
// above that read this state (the locks of qoGlobMu.h, the logs of qoGlobLog.h) keep their own
// state and reset it themselves; AzzeraStatoProgramma calls them all.
void AzzeraStatoGlobale();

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
// True when, from 1500 rows on, the user answers No to the wait: the caller then leaves the list as it is.
bool OrdinamentoRinunciato(int righe);
std::string ConvertiMaiuscoleOpzione(const std::string& testo);
std::string TroncaAlPiu(const std::string& testo);
bool ControllaFlagSi(const std::string& flags, int indice);  // indice from 0
bool ControllaFiltroSiNo(int scelta, bool flag);
// A real of a settings line; the runtime writes reals with their exponent late in the text.
double LeggiNumeroEsponente(const std::string& testo, bool& errore);
// A real in the runtime's own form: "." as the decimal mark, with or without an exponent; any
// other text sets errore and gives 0.
double LeggiRealePunto(const std::string& testo, bool& errore);
// A real in the runtime's exponent form with `decimali` digits after the point and a four-digit
// exponent, e.g. " 1.23450000000000E+0003" for 14 (the sign column holds "-" or a blank).
std::string FormattaRealeEsponente(double x, int decimali);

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
