#include "archive/qoDatPwo.h"
#include "common/qoServizi.h"

#include "archive/qoArcStr.h"
#include "archive/qoPasswo.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"

RecUtenti Utenti;
Servizio<TMostraFileLog> MostraFileLogHook{"MostraFileLogHook"};

namespace {

const char* const kSi = "Si Bool";
const char* const kNo = "No Bool";
// Letters beyond the stored ones read as blanks, that is as refused.
const std::string kSpaziLettere(78, ' ');

// The scramble key of the users file. Its characters all lie above 127: combined with a plain
// ASCII character they always give a character above 127, so no letter or digit of a name or a
// password is left as it was (a key character and a text character from the same block of 32
// codes would give a control character, which the scramble leaves unchanged).
constexpr unsigned char kChiave[] = {0xB7, 0xE4, 0xC9, 0xF3, 0xA6, 0xD8, 0xBD, 0xEA, 0xC2, 0xF9, 0xAB, 0xD1, 0xE6};
constexpr int kLunghezzaChiave = sizeof(kChiave);
static_assert(kLunghezzaChiave == 13);

// Areas 19 to 25 came later; an old letters string borrows them from related areas.
struct AreaCollegata {
  int area, da;
};
constexpr AreaCollegata kAreeCollegate[] = {{23, 1}, {22, 17}, {19, 4}, {20, 9}, {21, 9}, {24, 9}, {25, 18}};

// Purchase-cost fields of the items family.
constexpr int kCampiCosti[] = {15, 28, 29, 30, 31, 33, 41, 43, 44, 52, 60, 61};

constexpr int kAreaPrimaNota = 13;
constexpr int kAreaCosti = 24;

void AzzeraTabellaUtenti() {
  // The table only: who is logged in stays.
  RecUtenti nuovo;
  nuovo.NumeroUtenteAttivo = Utenti.NumeroUtenteAttivo;
  nuovo.ControlloAccessiMultiOk = Utenti.ControlloAccessiMultiOk;
  Utenti = std::move(nuovo);
  Accesso.ControlloAccessiOk = false;
}

// The slot of a user name: the first of 1 to 99 with that name, else 100 (not compared).
int TrovaSlotUtente(const std::string& nome) {
  for (int i = 1; i < NumeroUtentiMax; ++i)
    if (Utenti.NomeUtente[i] == nome) return i;
  return NumeroUtentiMax;
}


}  // namespace

void AzzeraUtenti() {
  AzzeraTabellaUtenti();
  Accesso.UtenteAttivo.clear();
  Utenti = RecUtenti{};
  MostraFileLogHook = nullptr;
}
QOR_AZZERAMENTO(kAzzeraStato, AzzeraUtenti);

// ---------------------------------------------------------------------------------------------
// Areas

std::string LeggiNomeAreaAccesso(int area) {
  static const char* const kAree[] = {"",
                                      "Anagrafica Clienti",
                                      "Anagrafica Fornitori",
                                      "Anagrafica Articoli",
                                      nullptr,  // the quotes, named as the user calls them
                                      "DdT Clienti",
                                      "Fatture Clienti",
                                      "Vendite al Dettaglio",
                                      "Incassi e Pagamenti",
                                      "Fatture Fornitori",
                                      "E/C Clienti",
                                      "E/C Fornitori",
                                      "Magazzino",
                                      "Prima Nota",
                                      "Scadenze",
                                      "Analisi Dati",
                                      "Archivi",
                                      "Parametri",
                                      "Produzione",
                                      "Ordini Clienti",
                                      "Ordini Fornitori",
                                      "DdT Fornitori",
                                      "Sblocca Archivi",
                                      "Anagrafica Personalizzata",
                                      "Costi di Acquisto",
                                      "Modifica Distina Base"};
  if (area < 1 || area > NumeroAreeAccesso) return "";
  if (area == 4) return LeggiNomePreventivi();
  return kAree[area];
}

int ScegliPerTipoArchivio(Tarchivio tipo, int clienti, int fornitori, int altri, int articoli) {
  switch (tipo) {
    case AArticoli78: return articoli;
    case AClienti7: return clienti;
    case AFornitori7: return fornitori;
    default: return altri;
  }
}

int TrovaModuloAnagrafica(Tarchivio tipo) { return ScegliPerTipoArchivio(tipo, 1, 2, 23, 3); }

int TrovaModuloEstrattoConto(Tarchivio tipo) { return ScegliPerTipoArchivio(tipo, 10, 11, 23, 3); }

int TrovaModuloDocumento(int tipoDocumento) {
  static const int kModuli[] = {0, 6, 5, 19, 4, 9, 21, 20};
  if (tipoDocumento >= 1 && tipoDocumento <= 7) return kModuli[tipoDocumento];
  return SegnalaTipoNumero(static_cast<TipoDocumento>(tipoDocumento), 4);
}

// ---------------------------------------------------------------------------------------------
// Scramble

char CifraCarattere(char c, int posizione) {
  const unsigned char k = kChiave[(posizione - 1) % kLunghezzaChiave];
  const unsigned char r = static_cast<unsigned char>(c) ^ k;
  // A control character would break the line of the text file: such a character stays as it is,
  // and since it stays below 32 the reverse leaves it alone too.
  return r < 32 ? c : static_cast<char>(r);
}

std::string CifraTesto(const std::string& testo) {
  std::string r = testo;
  for (size_t i = 0; i < r.size(); ++i) r[i] = CifraCarattere(r[i], static_cast<int>(i) + 1);
  return r;
}

// ---------------------------------------------------------------------------------------------
// Users file

std::string CreaNomeFileUtenti() { return UnisciPercorso(Cartelle.CartellaDocumenti, "QorPkey.dat"); }

std::string CompletaLettereAccesso(const std::string& lettere) {
  std::string l = lettere + kSpaziLettere;
  for (const AreaCollegata& a : kAreeCollegate)
    if (l[a.area - 1] == ' ') l[a.area - 1] = l[a.da - 1];
  // Only the padding goes: a blank letter (refused) at the start is area 1's and must stay, or
  // every later area would take its neighbour's letter.
  while (!l.empty() && static_cast<unsigned char>(l.back()) <= ' ') l.pop_back();
  return l;
}

void CaricaUtenti() {
  AzzeraTabellaUtenti();
  TQorTextFile f;
  if (!f.OpenRead(CreaNomeFileUtenti())) {
    ControllaIoLettura("");
    return;
  }
  // A short file keeps the defaults of the lines it lacks.
  std::string riga;
  auto leggi = [&](std::string& valore) {
    if (!f.ReadLine(riga)) return false;
    valore = CifraTesto(riga);
    return true;
  };
  auto leggiFlag = [&](bool& valore) {
    std::string t;
    if (!leggi(t)) return false;
    valore = (t == kSi);
    return true;
  };
  bool ok = true;
  for (int n = 1; ok && n <= NumeroUtentiMax; ++n) {
    ok = leggi(Utenti.LettereAccesso[n]) && leggi(Utenti.NoteUtente[n]) && leggi(Utenti.NomeUtente[n]) && leggi(Utenti.PasswordUtente[n]) &&
         leggi(Utenti.AccessiParziali[n]) && leggiFlag(Utenti.UtenteAbilitato[n]);
  }
  ok = ok && leggi(Utenti.PasswordAmministratore) && leggiFlag(Accesso.ControlloAccessiOk);
  const bool erroreLettura = !ok && f.LastError() != 0;
  f.Close();
  if (!ControllaIoLettura("CaricaUtenti") || erroreLettura) {
    // A file that cannot be read counts as missing.
    AzzeraTabellaUtenti();
    return;
  }
  for (int n = 1; n <= NumeroUtentiMax; ++n) Utenti.LettereAccesso[n] = CompletaLettereAccesso(Utenti.LettereAccesso[n]);
}

void SalvaUtenti() {
  // Written aside under a name of this save's own and put in place only when complete, so that a
  // failed save never leaves a truncated table (whose missing lines would read as defaults) and a
  // station reading meanwhile finds the old table or the new one, never an empty one.
  const std::string nome = CreaNomeFileUtenti();
  TQorTextFile f;
  if (!f.CreateAside(nome)) {
    ControllaIoScrittura("SalvaUtenti");
    return;
  }
  bool ok = true;
  auto scrivi = [&](const std::string& valore) { ok = ok && f.WriteLine(CifraTesto(valore)); };
  for (int n = 1; n <= NumeroUtentiMax; ++n) {
    scrivi(Utenti.LettereAccesso[n]);
    scrivi(Utenti.NoteUtente[n]);
    scrivi(Utenti.NomeUtente[n]);
    scrivi(Utenti.PasswordUtente[n]);
    scrivi(Utenti.AccessiParziali[n]);
    scrivi(Utenti.UtenteAbilitato[n] ? kSi : kNo);
  }
  scrivi(Utenti.PasswordAmministratore);
  scrivi(Accesso.ControlloAccessiOk ? kSi : kNo);
  if (ok)
    f.Commit();
  else
    f.Close();
  ControllaIoScrittura("SalvaUtenti");
}

// ---------------------------------------------------------------------------------------------
// Rights

std::string LeggiLettereAccesso(const std::string& nome) {
  if (TestoVuoto(nome)) return kSpaziLettere;
  return Utenti.LettereAccesso[TrovaSlotUtente(nome)] + kSpaziLettere;
}

std::string LeggiAccessiParziali(const std::string& nome) {
  if (TestoVuoto(nome)) return kSpaziLettere;
  return Utenti.AccessiParziali[TrovaSlotUtente(nome)];
}

std::string LeggiNomeUtente(int numero) {
  if (numero == NumeroUtenteAmministratore) return "Amministratore";
  if (numero >= 1 && numero <= NumeroUtentiMax) return Utenti.NomeUtente[numero];
  return "";
}

bool ControlloAccessiAttivo() { return Accesso.ControlloAccessiOk || Utenti.ControlloAccessiMultiOk; }

std::string TestoAccessoNegato(int area) { return "Accesso \"" + LeggiNomeAreaAccesso(area) + "\" non autorizzato"; }

namespace {
void MostraAccessoNegato(int area) { MostraErrore(TestoAccessoNegato(area)); }
}  // namespace

bool ControllaAccesso(int area, bool modifica, bool mostra) {
  if (!ControlloAccessiAttivo() || Accesso.UtenteAttivo == NomeAmministratore) return true;
  bool ok;
  switch (Carattere(LeggiLettereAccesso(Accesso.UtenteAttivo), area)) {
    case 'L': ok = true; break;
    case 'P': ok = ChiediPasswordUtente(); break;
    case 'N': ok = !modifica; break;
    default: ok = false; break;
  }
  if (!ok && mostra) MostraAccessoNegato(area);
  return ok;
}

bool ControllaAccessoParziale(int area, bool modifica, bool mostra, const std::string& codice) {
  bool ok = ControllaAccesso(kAreaPrimaNota, modifica, false);
  if (!ok && codice.size() > 2) ok = PosizioneTesto(codice, LeggiAccessiParziali(Accesso.UtenteAttivo)) > 0;
  if (!ok && mostra) MostraAccessoNegato(area);
  return ok;
}

bool AccessoSoloConsultazione(int area) {
  if (!ControlloAccessiAttivo() || Accesso.UtenteAttivo == NomeAmministratore) return false;
  return Carattere(LeggiLettereAccesso(Accesso.UtenteAttivo), area) == 'N';
}

bool AccessoModificaPossibile(int area) {
  if (!ControlloAccessiAttivo() || Accesso.UtenteAttivo == NomeAmministratore) return true;
  const char c = Carattere(LeggiLettereAccesso(Accesso.UtenteAttivo), area);
  return c == 'L' || c == 'P';
}

bool ControllaModificaArea(int area) {
  if (AccessoModificaPossibile(area)) return true;
  MostraAccessoNegato(area);
  return false;
}

bool ControllaAccessoCosti() { return ControllaAccesso(kAreaCosti, true, false); }

bool ControllaBloccoUtente() {
  // The administrator has no slot, so no partial accesses that could block it.
  if (!ControlloAccessiAttivo() || Accesso.UtenteAttivo == NomeAmministratore) return false;
  return PosizioneTesto("BLOC", LeggiAccessiParziali(Accesso.UtenteAttivo)) > 0;
}

// ---------------------------------------------------------------------------------------------
// Logins

bool PasswordAmministratoreOk(const std::string& password) {
  // Only the administrator's own password: no code derived from the installation opens the door.
  return password == Utenti.PasswordAmministratore;
}

void MostraErroreAccesso(int codice) {
  switch (codice) {
    case 1: MostraErrore("Nome inesistente"); break;
    case 2: MostraErrore("Password non corretta"); break;
    case 3: MostraErrore("Utente non autorizzato"); break;
    default: break;
  }
}

bool ControllaUtente(const std::string& nome, const std::string& password, bool mostra) {
  Utenti.NumeroUtenteAttivo = 0;
  int codice = 1;
  bool ok = false;
  if (TestoVuoto(nome)) {
    // nothing to look for
  } else if (nome != NomeAmministratore) {
    const int i = TrovaSlotUtente(nome);
    ok = nome == Utenti.NomeUtente[i] && password == Utenti.PasswordUtente[i] && Utenti.UtenteAbilitato[i];
    if (ok) Utenti.NumeroUtenteAttivo = i;
    if (!Utenti.UtenteAbilitato[i])
      codice = 3;
    else if (password != Utenti.PasswordUtente[i])
      codice = 2;
    else if (nome != Utenti.NomeUtente[i])
      codice = 1;
    else
      codice = 0;
  } else {
    ok = PasswordAmministratoreOk(password);
    if (ok) Utenti.NumeroUtenteAttivo = NumeroUtenteAmministratore;
    codice = ok ? 0 : 2;
  }
  if (mostra) MostraErroreAccesso(codice);
  return ok;
}

bool ChiediAccessoUtente(bool pausa) {
  CaricaUtenti();
  if (!ControlloAccessiAttivo() && !pausa) {
    ScriviLogAccessi("Inizio:  " + LeggiNomeUtenteLog());
    return true;
  }
  ChiudiAttesa();
  std::string nome = Accesso.UtenteAttivo;
  StatoArchivi.StatoNascondiCosti = 1;
  for (int giro = 1; giro <= 5; ++giro) {
    std::string password;
    if (!ChiediUtentePassword(nome, password)) return false;
    if (ControllaUtente(nome, password, true)) {
      Accesso.UtenteAttivo = nome;
      // The archives already loaded show what this user may see, from now on.
      ApplicaDirittiCampi();
      ScriviLogAccessi((pausa ? "Pausa: " : "Inizio: ") + nome);
      return true;
    }
    ScriviLogAccessi("ERRORE: " + nome);
  }
  return false;
}

bool ChiediPasswordUtente() {
  if (!ControlloAccessiAttivo()) return true;
  // A confirmation of who is already logged in: the user's number stays as it is.
  const int numero = Utenti.NumeroUtenteAttivo;
  bool ok = false;
  for (;;) {
    std::string nome = Accesso.UtenteAttivo, password;
    if (!ChiediUtentePassword(nome, password)) break;
    if ((nome == Accesso.UtenteAttivo || nome == NomeAmministratore) && ControllaUtente(nome, password, true)) {
      ok = true;
      break;
    }
  }
  Utenti.NumeroUtenteAttivo = numero;
  return ok;
}

bool ChiediPasswordAmministratore() {
  std::string nome = NomeAmministratore, password;
  if (ChiediUtentePassword(nome, password) && nome == NomeAmministratore && PasswordAmministratoreOk(password))
    return true;
  MostraErrore("Accesso consentito al solo Amministratore");
  return false;
}

// ---------------------------------------------------------------------------------------------
// Purchase costs

void DisattivaCampoDef(RecArchivio* archivio, int n) {
  const int f = TrovaCampoDef(archivio, n);
  if (f < 1) return;
  // Off for this session only: no save of the structure writes it so (SAVE_A1K).
  NascondiCampoSessione(archivio->DatiCampi[f]);
}

void ApplicaDirittiCampi() {
  const bool nascondi = !ControllaAccessoCosti();
  for (RecArchivio* a : {ArchArticoli, ArchClienti, ArchFornitori, ArchPersonale}) {
    if (!a || a->Arita < 1) continue;
    for (int i = 1; i <= a->Arita && i <= MaxCampiArchivio; ++i) MostraCampoNascosto(a->DatiCampi[i]);
    if (nascondi && a->DAT.TipoArchArticoliOk)
      for (int n : kCampiCosti) DisattivaCampoDef(a, n);
    CalcolaCampiAttivi(a);
  }
  // The loads to come follow the same user (NascondiCampiCosti).
  StatoArchivi.StatoNascondiCosti = nascondi ? 2 : 0;
}

void NascondiCampiCosti(RecArchivio* archivio) {
  if (StatoArchivi.StatoNascondiCosti <= 0 || archivio == nullptr || !archivio->DAT.TipoArchArticoliOk) return;
  if (ControllaAccessoCosti()) {
    StatoArchivi.StatoNascondiCosti = 0;
    return;
  }
  StatoArchivi.StatoNascondiCosti = 2;
  for (int n : kCampiCosti) DisattivaCampoDef(archivio, n);
  CalcolaCampiAttivi(archivio);
}

// ---------------------------------------------------------------------------------------------
// Access log

std::string CreaNomeLogAccessi() { return UnisciPercorso(Cartelle.CartellaDocumenti, "QorLog.dat"); }

void ScriviLogAccessi(const std::string& testo) {
  ScriviRigaLog(FormattaDataOraLog(true) + " - [" + FormattaInteroVuoto(Rete.NumPostazione) + "] " + testo,
                CreaNomeLogAccessi(), false);
}

void VisualizzaLogAccessi() {
  if (MostraFileLogHook) MostraFileLogHook("File Accessi", CreaNomeLogAccessi(), false);
}
