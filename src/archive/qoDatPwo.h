#pragma once
// Users and access rights: the user table and its file, the checks every window runs before it
// opens or lets the user change data, the hiding of purchase costs and the access log.
#include "common/qoServizi.h"
#include <array>
#include <cstdint>
#include <string>

struct RecArchivio;
enum Tarchivio : uint8_t;

constexpr int NumeroUtentiMax = 100;   // slots 1 to 100
constexpr int NumeroAreeAccesso = 25;  // functional areas 1 to 25
constexpr int NumeroUtenteAmministratore = 99;

// Password of the administrator in a new users file.
inline constexpr const char* PasswordAmministratorePredefinita = "SYSD CIE";

// The users: the table of the users file, index 1 to 100 (index 0 unused), and who is logged in.
struct RecUtenti {
  std::array<std::string, NumeroUtentiMax + 1> LettereAccesso;   // one letter per area
  std::array<std::string, NumeroUtentiMax + 1> NoteUtente;
  std::array<std::string, NumeroUtentiMax + 1> NomeUtente;       // trimmed, upper case
  std::array<std::string, NumeroUtentiMax + 1> PasswordUtente;   // trimmed, upper case
  std::array<std::string, NumeroUtentiMax + 1> AccessiParziali;  // "P01-P03", "BLOC"
  std::array<bool, NumeroUtentiMax + 1> UtenteAbilitato = [] {
    std::array<bool, NumeroUtentiMax + 1> a;
    a.fill(true);
    return a;
  }();
  std::string PasswordAmministratore = PasswordAmministratorePredefinita;
  // The logged-in user's number: 1 to 100, 99 for the administrator, 0 before a login. The name
  // (UtenteAttivo) and the switch of the users file (ControlloAccessiOk) are in common/qoGlobal.h,
  // since the activity logs read them.
  int NumeroUtenteAttivo = 0;
  // The access-control switch of the shared multi-user settings; access control is on when this
  // one or ControlloAccessiOk is set. The reader of those settings sets it.
  bool ControlloAccessiMultiOk = false;
};
extern RecUtenti Utenti;

// The whole state back to the start of a run (tests).
void AzzeraUtenti();

// Area names and the look-ups of the windows.
std::string LeggiNomeAreaAccesso(int area);
int ScegliPerTipoArchivio(Tarchivio tipo, int clienti, int fornitori, int altri, int articoli);
int TrovaModuloAnagrafica(Tarchivio tipo);
int TrovaModuloEstrattoConto(Tarchivio tipo);
int TrovaModuloDocumento(int tipoDocumento);

// The scramble of the users file (the same call scrambles and unscrambles). posizione counts
// from 1 within the text.
char CifraCarattere(char c, int posizione);
std::string CifraTesto(const std::string& testo);

// The users file "QorPkey.dat" of the documents folder.
std::string CreaNomeFileUtenti();
void CaricaUtenti();
void SalvaUtenti();
// Old files lack areas 19 to 25: each takes the letter of a related area.
std::string CompletaLettereAccesso(const std::string& lettere);

// Access letters (followed by 78 blanks) and partial accesses of a user by name.
std::string LeggiLettereAccesso(const std::string& nome);
std::string LeggiAccessiParziali(const std::string& nome);
std::string LeggiNomeUtente(int numero);

// Access control is on (either switch).
bool ControlloAccessiAttivo();
bool ControllaAccesso(int area, bool modifica, bool mostra);
bool ControllaAccessoParziale(int area, bool modifica, bool mostra, const std::string& codice);
bool ControllaAccessoCosti();
bool ControllaBloccoUtente();
// The user may look at the area but not change it ("No modifica"): a window opened to look
// stays open and refuses every change. Asks nothing, shows nothing.
bool AccessoSoloConsultazione(int area);
// The user may change the area, asking nothing ("Protetto" counts as allowed: the password is
// asked when the change is made): for enabling the controls that change it.
bool AccessoModificaPossibile(int area);
// The change of the area allowed as AccessoModificaPossibile says; else the refusal is shown. For a
// posting whose window the user entered already (a "Protetto" area is not asked again).
bool ControllaModificaArea(int area);
// The refusal's text: "Accesso "<area>" non autorizzato".
std::string TestoAccessoNegato(int area);

// Logins.
bool PasswordAmministratoreOk(const std::string& password);
void MostraErroreAccesso(int codice);
bool ControllaUtente(const std::string& nome, const std::string& password, bool mostra);
bool ChiediAccessoUtente(bool pausa);
bool ChiediPasswordUtente();
bool ChiediPasswordAmministratore();

// Purchase-cost fields of items archives.
void DisattivaCampoDef(RecArchivio* archivio, int n);
void NascondiCampiCosti(RecArchivio* archivio);
// The rights of the user just logged in applied to the archives loaded: what the previous user
// could not see is shown again, and what this one may not see is hidden (in memory only).
void ApplicaDirittiCampi();

// The access log "QorLog.dat" of the documents folder.
std::string CreaNomeLogAccessi();
void ScriviLogAccessi(const std::string& testo);
// Opens the access log in the program's log viewer, which the program shell provides.
using TMostraFileLog = void(const std::string& titolo, const std::string& percorso, bool conCancella);
extern Servizio<TMostraFileLog> MostraFileLogHook;
void VisualizzaLogAccessi();
// The administrator's window of users and rights: loads the table, asks the administrator's
// password and shows the window (qoDatPwoWin.cpp).
void ApriControlloAccessi();
