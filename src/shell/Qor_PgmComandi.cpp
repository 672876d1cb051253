// The main window's table of commands (see Qor_PgmComandi.h).
#include "shell/Qor_PgmComandi.h"

#include <cctype>

#include "archive/qoArOrdi.h"
#include "archive/qoArcEle.h"
#include "archive/qoArcFileOp.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltProgramma.h"
#include "archive/qoPnotServizi.h"
#include "archive/qoServLett.h"
#include "archive/qoServMag.h"
#include "common/qoServStampa.h"
#include "documents/qoSysFatStampa.h"
#include "archive/qoTabArc.h"
#include "archive/qoglArch.h"
#include "archive/qoglEstC.h"
#include "archive/qoglFatt.h"
#include "archive/qoglPnot.h"
#include "archive/qoglProd.h"
#include "common/HelpHtml.h"
#include "common/qoCalcol.h"
#include "common/qoDomand.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoNonDisp.h"
#include "common/qoScNfil.h"
#include "common/qoServTab.h"
#include "common/qoUtilGr.h"
#include "common/qoVdMulti.h"
#include "common/qoVisMan.h"
#include "common/qoVisMes.h"
#include "common/qolibDate.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "common/qsLegStr.h"
#include "documents/qoCancDc.h"
#include "documents/qoSysFat.h"
#include "documents/qobolfat.h"
#include "documents/qofattm3.h"
#include "documents/qonumfat.h"
#include "masterdata/qoArModR.h"
#include "masterdata/qoCateg.h"
#include "masterdata/qoImpTxt.h"
#include "masterdata/qoImportaDati.h"
#include "masterdata/qoLiPers.h"
#include "masterdata/qoPnMLis.h"
#include "masterdata/qoRsLiPe.h"
#include "masterdata/qoTabPrz.h"
#include "masterdata/qoinseriOp.h"
#include "platform/os/Encoding.h"
#include "platform/os/Process.h"
#include "platform/os/QorFile.h"
#include "printing/qoStAnag.h"
#include "printing/qofattst.h"
#include "receivables/qoCdScad.h"
#include "receivables/qoPagDoc.h"
#include "receivables/qoTipiPag.h"
#include "shell/Qor_PgmForm.h"
#include "shell/qoAbout.h"
#include "shell/qoArchDt.h"
#include "shell/qoArchNm.h"
#include "shell/qoArchst.h"
#include "shell/qoInvDat.h"
#include "shell/qoLogDoc.h"
#include "shell/qoPgmServizi.h"
#include "shell/qoArcAtt.h"
#include "shell/qoCpxPer.h"
#include "shell/qoCreaArch.h"
#include "shell/qoDuplicaArch.h"
#include "shell/qoSavPer.h"
#include "shell/qoSysArc.h"
#include "shell/qoSysAzi.h"
#include "shell/qoVisLog.h"
#include "shell/qoinizia.h"
#include "cashjournal/qpRegMul.h"
#include "cashjournal/qpBilanc.h"
#include "cashjournal/qpricerc.h"
#include "cashjournal/qpsalmen.h"
#include "cashjournal/qpsaltot.h"
#include "cashjournal/qpprnota.h"
#include "cashjournal/qpscheda.h"
#include "cashjournal/qpscsche.h"
#include "cashjournal/qpconti.h"
#include "cashjournal/qpmoddaa.h"
#include "cashjournal/qpCodMov.h"
#include "warehouse/qoCanPnMWin.h"
#include "warehouse/qoPnMAgg.h"
#include "warehouse/qoPnMInvWin.h"
#include "warehouse/qoPnMRot.h"
#include "warehouse/qoValMag.h"
#include "warehouse/qoPnMqta.h"
#include "warehouse/qoProduz.h"
#include "warehouse/qoPnotaM.h"
#include "warehouse/qoDisLavWin.h"
#include "warehouse/qoPrCost.h"
#include "receivables/qoEstCon.h"
#include "receivables/qoStEstC.h"

// The menu rows built in CreaTabellaComandi keep references to these three tables and read a
// member only when a command runs. A routine may therefore be put into a table after the rows
// exist, and the rows need no rebuilding. What must not change is the object itself, because the
// rows hold its address.
RecServiziTrasferimenti ServiziTrasferimenti;
RecServiziBanco ServiziBanco;
RecServiziStatistiche ServiziStatistiche;

// Returns a fresh record by value, so the same function serves the first filling and every later
// reset. A hook whose signature equals the program's function is assigned directly. Where the two
// differ, a small lambda converts flags, drops arguments or carries a result back. The leading ::
// picks the global function, which mostly has the same name as the hook.
RecRoutineComandi RoutineComandiProgramma() {
  RecRoutineComandi r;
  r.InserisciElemento = ::InserisciElemento;
  r.ModificaElementi = ::ModificaElementi;
  r.ApriModificaRapida = ::ApriModificaRapida;
  r.MostraOrdinaArchivio = ::MostraOrdinaArchivio;
  r.ApriImportaDatiArticoli = ::ApriImportaDatiArticoli;
  r.ApriArchivioContatti = ::ApriArchivioContatti;
  r.RiapriArchivioContatti = ::RiapriArchivioContatti;
  r.ApriDatiCampi = ::ApriDatiCampi;
  r.ApriCopiaDatiPalmare = ::ApriCopiaDatiPalmare;
  r.RipristinaArchiviSalvati = ::RipristinaArchiviSalvati;
  r.ApriCalcoloListino = ::ApriCalcoloListino;
  // The hook takes its flags as int and the program's function as bool. Comparing with zero turns
  // any non-zero value into true, so 0 gives false and 1 gives true.
  r.ApriProduzione = [](RecArchivio* a, int daDoc, int lancio) { return ::ApriProduzione(a, daDoc != 0, lancio != 0); };
  r.AggiornaCostoProduzione = ::AggiornaCostoProduzione;
  r.ApriListiniPersonalizzati = ::ApriListiniPersonalizzati;
  // The two numbers of the hook are ignored here: the function gets a null pointer and false
  // whatever the caller passes.
  r.ApriListinoPersonale = [](RecArchivio* a, int, int) { ::ApriListinoPersonale(a, nullptr, false); };
  r.StampaListiniPersonali = ::StampaListiniPersonali;
  r.ApriParametriArchivio = ::ApriParametriArchivio;
  r.ApriPersonalizzaAnagrafica = [](RecArchivio* a, int) { ::ApriPersonalizzaAnagrafica(a); };
  r.ApriCreaArchivio = ::ApriCreaArchivio;
  r.ApriDuplicaArchivio = ::ApriDuplicaArchivio;
  r.ApriCorrispondenzaCampi = ::ApriCorrispondenzaCampi;
  r.ApriStrutturaArchivio = ::ApriStrutturaArchivio;
  r.ApriImportaDati = ::ApriImportaDati;
  r.CancellaArchivio = ::CancellaArchivio;
  r.ApriTabellaCampo = ::ApriTabellaCampo;
  // The function hands the chosen code back through a string. From the menu nobody uses that code,
  // so it goes into a local one and is dropped when the lambda ends.
  r.ScegliCodiceScadenze = [](RecArchivio* a) {
    std::string codice;
    ::ScegliCodiceScadenze("", a, codice);
  };
  r.ScegliTabellaCampo = ::ScegliTabellaCampo;
  // The caller gives just the table and the mode; the text and the last two numbers are fixed
  // here.
  r.ApriTabellaPrezzi = [](int tabella, int modo) { ::ApriTabellaPrezzi(tabella, "", modo, 0, 0); };
  r.ApriCategorie = ::ApriFinestraCategorie;
  r.ApriDocumentoDaMenu = ::ApriDocumentoDaMenu;
  r.ApriStampaDocumenti = ::ApriStampaDocumenti;
  r.ApriCancellaDocumenti = ::ApriCancellaDocumenti;
  r.ScegliBollettario = ::ScegliBollettario;
  r.ApriParametriDocumento = ::ApriParametriDocumento;
  r.RiscriviArchivioEC = ::RiscriviArchivioEC;
  r.ApriEstrattoConto = ::ApriEstrattoConto;
  r.ApriStampaEstrattoConto = ::ApriStampaEstrattoConto;
  r.AggiornaDatiEC = ::AggiornaDatiEC;
  r.ConvertiDistintaBase = ::ConvertiDistintaBase;
  r.ApriDistintaBase = [](RecArchivio* a, int modifica) { ::ApriDistintaBase(a, modifica != 0); };
  r.ImportaParametri = ::ImportaParametri;
  r.ApriDatiAttivita = ::ApriDatiAttivita;
  r.ApriSalvataggiDati = ::ApriSalvataggiDati;
  r.ApriControlloAccessi = ::ApriControlloAccessi;
  r.SbloccaArchiviMultiutenza = ::SbloccaArchiviMultiutenza;
  r.ChiediAccessoUtente = ::ChiediAccessoUtente;
  r.EsploraCartella = ::EsploraCartella;
  r.ApriLogArea = ::ApriLogArea;
  r.ApriSchedaMensile = [] { ::ApriSchedaMensile(); };
  r.ApriRegistrazioneMultipla = ::ApriRegistrazioneMultipla;
  r.MostraBilancio = ::MostraBilancio;
  r.ApriRicercaPrimaNota = ::ApriRicercaPrimaNota;
  r.MostraSaldiMensili = ::MostraSaldiMensili;
  r.MostraSaldiTotali = ::MostraSaldiTotali;
  r.ApriRiepilogoPrimaNota = ::ApriRiepilogoPrimaNota;
  // The first number is dropped and an empty text goes in its place; only the account flag reaches
  // the function. The result is passed back because the card command tests it before opening
  // anything.
  r.ScegliSchedaMese = [](int, int conto) { return ::ScegliSchedaMese("", conto != 0); };
  r.ModificaListaConti = ::ModificaListaConti;
  r.ApriCodiciMovimento = [](int conto) { ::ApriCodiciMovimento(conto != 0); };
  // The function returns its text, while the hook delivers it through t. Whatever t held on entry
  // is overwritten and never read.
  r.ApriModificaRegistrazioni = [](const std::string& c, int conto, int modo, std::string& t) { t = ::ApriModificaRegistrazioni(c, conto != 0, modo); };
  r.ControllaPasswordLog = ::ControllaPasswordLog;
  r.MostraRecordDocumenti = ::MostraRecordDocumenti;
  r.MostraFileLog = ::MostraFileLog;
  r.MostraCalcolatrice = [](const std::string& e) { ::MostraCalcolatrice(e, false); };
  r.ApriFileShell = ::ApriFileShell;
  r.ApriVersione = ::ApriVersione;
  r.MostraFileInformazioni = ::MostraFileInformazioni;
  r.ApriInvioAssistenza = ::ApriInvioAssistenza;
  r.MostraTestoRtf = [](const std::string& caption, const std::string& file) {
    ::MostraTestoRtf(caption, file, true, false, false);
  };
  r.ApriGuidaIndice = ::ApriGuidaIndice;
  r.MostraFilmati = ::MostraFilmati;
  r.ApriPrimaNotaMagazzino = ::ApriPrimaNotaMagazzino;
  r.ApriCancellaPnotaMag = ::ApriCancellaPnotaMag;
  r.CalcolaQtaAttuale = ::CalcolaQtaAttuale;
  r.AggiornaMediaVendite = ::AggiornaMediaVendite;
  r.CalcolaRotazioneMagazzino = ::CalcolaRotazioneMagazzino;
  r.ApriValorizzazioneMagazzino = ::ApriValorizzazioneMagazzino;
  r.ChiediDataRiallineamento = ::ChiediDataRiallineamento;
  // All three numbers are ignored: the program's window opens with the same empty texts and false
  // for any call through this hook.
  r.ApriMovimentiQta = [](int, int, int) { ::ApriMovimentiQta("", "", false); };
  r.ApriScadenzari = ::ApriScadenzari;
  r.ApriRegistraMovimento = ::ApriRegistraMovimento;
  // Here t works both ways: its value on entry is passed to the function as the present text, then
  // it is replaced by the text returned.
  r.ApriTipiPagamento = [](RecArchivio* a, int incassi, int scegli, std::string& t) { t = ::ApriTipiPagamento(a, incassi != 0, scegli != 0, t); };
  return r;
}

// The rows hold references to this very object. AzzeraRoutineComandi therefore assigns new
// contents into it and leaves its address alone, so commands already built use the restored
// routines at their next run.
RecRoutineComandi RoutineComandi = RoutineComandiProgramma();
// Emptied with every hook, the routines the program has come back at once.
void AzzeraRoutineComandi() { RoutineComandi = RoutineComandiProgramma(); }
QOR_AZZERAMENTO(kAzzeraServizi, AzzeraRoutineComandi);

// The one source of the subject line, used encoded in the mail address and in plain form in the
// error text, so the two can't differ. If the first holder field is "Ditta", the result is:
// Richiesta Informazioni: "Ditta".
std::string OggettoRichiestaInformazioni() {
  return "Richiesta Informazioni: \"" + TogliSpazi(OpzioniComuni.DatiIntestatario[0]) + "\"";
}

std::string IndirizzoRichiestaInformazioni() {
  // RFC 6068: everything but the unreserved characters is percent-encoded, as UTF-8.
  const std::string utf8 = Cp1252ToUtf8(OggettoRichiestaInformazioni());
  // No recipient stands between the colon and the question mark, so the mail program opens a
  // message with the subject filled in and the address left for the user to write.
  std::string r = "mailto:?subject=";
  static const char* const kEsa = "0123456789ABCDEF";
  // The bytes must be read as unsigned. Accented letters give UTF-8 bytes above 127, which as
  // negative chars would be outside what std::isalnum accepts and would index kEsa below its
  // start.
  for (unsigned char c : utf8)
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      r += static_cast<char>(c);
    } else {
      r += '%';
      // The high four bits give the first hexadecimal digit and the low four the second. For "è"
      // the UTF-8 bytes are C3 and A8: C3 gives 12 and 3, so "%C3", and the whole letter becomes
      // "%C3%A8". A space, 20 in hexadecimal, becomes "%20".
      r += kEsa[c >> 4];
      r += kEsa[c & 15];
    }
  return r;
}

bool ScriviRichiestaInformazioni() {
  // The texts are the pieces of the message for a failed opening. The last one repeats the subject
  // unencoded, so the user can still copy it into a message written by hand. The result goes to
  // the caller; the Help row ignores it.
  return ApriConDesktop(IndirizzoRichiestaInformazioni(),
                        {.Cosa = "il messaggio di posta",
                         .Programma = "un programma di posta elettronica",
                         .Rifiuto = "il programma di posta non l'ha aperto",
                         .Dove = "\nL'oggetto del messaggio è: " + OggettoRichiestaInformazioni()});
}

namespace qor_pgmcomandi {
namespace {

// The four archives: the paths' names and their descriptors (read when the command runs).
struct Archivio {
  // Becomes part of the menu paths, so it must be spelled as in the menu.
  const char* nome;
  // The address of the global pointer, not the pointer's present value. The address never changes,
  // while the descriptor behind it may be replaced during the run, for instance when another
  // Personale archive is opened.
  RecArchivio** a;
};
// The order matters: the E/Conti section takes entries 0 and 1 as the two archives with statements
// of account. An archive added here gets the full set of common rows in every loop over this
// table.
const Archivio kArchivi[] = {
    {"Clienti", &ArchClienti}, {"Fornitori", &ArchFornitori}, {"Articoli", &ArchArticoli}, {"Personale", &ArchPersonale}};

// The seven kinds under their menus.
struct Tipo {
  // Ends with a slash, because the labels are appended to it directly.
  const char* base;
  int tipo;
};
// Numbers 1 to 4 are the sales kinds and 5 to 7 the purchase ones. Purchases have no counterpart
// of the quotation, kind 4. The number is what the routines receive, so it must not be changed to
// suit the menu's order.
const Tipo kTipi[] = {{"Vendite/Preventivi/", 4}, {"Vendite/Ordini/", 3},  {"Vendite/DdT/", 2},  {"Vendite/Fatture/", 1},
                      {"Acquisti/Ordini/", 7},    {"Acquisti/DdT/", 6},    {"Acquisti/Fatture/", 5}};

// True for sales (1) and purchase (5) invoices. It decides the feminine label "Nuova", the kR1
// refresh, the register rows and which deletion routine is used.
bool Fattura(int tipo) { return tipo == 1 || tipo == 5; }

// The due-date registers: view flag, delete flag, period.
struct Scadenzario {
  const char* voce;
  // Passed in this order to ServiziAvvio.ApriScadenzario. In the table below, "Modifica" is the
  // row with both flags at 0, and "Cancella" sets both at once.
  int vedi, cancella, periodo;
};
// The period is a code, not a position: 0 stands in the rows not tied to a period, 1 is today, 2
// the week, 3 the month, and "In ... scadenza" uses 5. Rows can be moved freely as long as each
// keeps its numbers.
const Scadenzario kScadenzari[] = {{"Modifica", 0, 0, 0},     {"Ricerca", 1, 0, 0},  {"Odierne", 1, 0, 1},
                                   {"Settimanali", 1, 0, 2},  {"Mensili", 1, 0, 3},  {"In ... scadenza", 1, 0, 5},
                                   {"Cancella", 1, 1, 0}};

// The transfers by number.
const char* const kTrasferimenti[16] = {
    "Vendite/Preventivi/Trasferisci negli Ordini", "Vendite/Preventivi/Trasferisci nei DdT",
    "Vendite/Preventivi/Trasferisci nelle Fatture", "Vendite/Ordini/Trasferisci nei DdT",
    "Vendite/Ordini/Trasferisci nelle Fatture",     "Vendite/DdT/Trasferisci nelle Fatture",
    "Vendite/Preventivi/Duplica",                   "Vendite/Ordini/Duplica",
    "Vendite/DdT/Duplica",                          "Vendite/Fatture/Duplica",
    "Acquisti/Ordini/Trasferisci nei DdT",          "Acquisti/Ordini/Trasferisci nelle Fatture",
    "Acquisti/DdT/Trasferisci nelle Fatture",       "Acquisti/Ordini/Duplica",
    "Acquisti/DdT/Duplica",                         "Acquisti/Fatture/Duplica"};

}  // namespace
}  // namespace qor_pgmcomandi

// Walks the table in order and compares the whole path, so capitals, accents and repeated spaces
// count. An unknown path gives nullptr. The pointer leads into Comandi and is good only until
// CreaTabellaComandi empties and refills the table.
const ComandoPrincipale* TForm1::Comando(const std::string& percorso) const {
  for (const ComandoPrincipale& c : Comandi)
    if (c.Percorso == percorso) return &c;
  return nullptr;
}

// Runs one row and then the refreshes it asks for. Aggiorna is a set of bits, so a row could ask
// for several; they would run in the order written here, whatever their numeric values. The rows
// built in this table ask for one at most.
void TForm1::EseguiComando(const ComandoPrincipale& c) {
  // An empty routine or a false result ends the command with no refresh. Many rows return true
  // even when the user gave up, so true means that the refreshes may run, not that something was
  // changed.
  if (!c.Esegui || !c.Esegui()) return;
  if (c.Aggiorna & kR3) AggiornaMenuArchivi();
  if (c.Aggiorna & kR2) AggiornaMenuEConto();
  if (c.Aggiorna & kR1) AggiornaContoEMesi();
  if (c.Aggiorna & kR4) AggiornaDidascalieCategorie();
  if (c.Aggiorna & kR5) AggiornaPannelli();
}

// Builds the whole table first and attaches the menu handlers in a last pass. The paths are the
// only link between a row and its menu item, so a path must match the menu letter for letter,
// including the doubled spaces and closing quotes in some labels.
void TForm1::CreaTabellaComandi() {
  using namespace qor_pgmcomandi;
  // These four names refer to global objects. The lambdas that capture them by reference stay
  // valid after this method has returned, which would not hold for a reference to a true local.
  // Those are captured by value.
  RecRoutineComandi& R = RoutineComandi;
  RecServiziTrasferimenti& T = ServiziTrasferimenti;
  RecServiziBanco& B = ServiziBanco;
  RecServiziStatistiche& S = ServiziStatistiche;
  // Makes a second call rebuild the table instead of doubling it.
  Comandi.clear();
  // One row: the menu path, the routine with its arguments, the refreshes.
  auto C = [this](std::string percorso, std::function<bool()> esegui, unsigned aggiorna = 0) {
    Comandi.push_back({std::move(percorso), std::move(esegui), aggiorna});
  };

  // ---- "&Anagrafica" and "A&rchivi": one row per archive.
  for (const Archivio& x : kArchivi) {
    // Copied out of the loop variable so that each lambda carries its own value. The second star,
    // in *a, is resolved inside the lambda, and so at the moment of the click.
    RecArchivio** a = x.a;
    const std::string an = std::string("Anagrafica/") + x.nome + "/", ar = std::string("Archivi/") + x.nome + "/";
    // Compares the addresses of the global variables, not the descriptors. The answer is therefore
    // right even while an archive's pointer is still null.
    const bool personale = a == &ArchPersonale, clifor = a == &ArchClienti || a == &ArchFornitori;
    C(an + "Nuovo", [&R, a] { return EseguiRoutine(R.InserisciElemento, *a, false, true, false, false); });
    // One routine serves three rows by its mode: 0 modifies, 1 shows, 2 deletes.
    C(an + "Modifica", [&R, a] { return EseguiRoutine(R.ModificaElementi, *a, 0); });
    C(an + "Visualizza", [&R, a] { return EseguiRoutine(R.ModificaElementi, *a, 1); });
    C(an + "Cancella", [&R, a] { return EseguiRoutine(R.ModificaElementi, *a, 2); });
    // The comma operator drops whatever StampaAnagrafica gives back and makes the row return true.
    C(an + "Stampa", [a] { return StampaAnagrafica(*a, kStAnagElenco), true; });
    if (a == &ArchArticoli) C(an + "Sottoscorta", [a] { return StampaAnagrafica(*a, kStAnagSottoscorta), true; });
    C(an + "Modifica Rapida", [&R, a] { return EseguiRoutine(R.ApriModificaRapida, *a); });
    C(an + "Ordina", [&R, a] { return EseguiRoutine(R.MostraOrdinaArchivio, *a); });
    C(an + "Etichette", [&R, a] { return EseguiRoutine(ServiziStampaDoc.ApriStampaEtichette, *a, 1, 1, 0, 0); });
    C(an + "Moduli", [&R, a] { return EseguiRoutine(ServiziStampaDoc.ApriStampaModulo, *a, 1, 1); });
    C(an + "Lettere/Documenti", [a] { return EseguiRoutine(ApriScriviLettere, *a, true, true, false, false); });
    // Personale and Articoli get no alert rows. The last argument separates the two: 1 writes to
    // everybody, 0 goes through a search.
    if (clifor) {
      C(an + "Email di ALLERTA a Tutti", [a] { return EseguiRoutine(ApriEmailElenco, *a, 1); });
      C(an + "Email di ALLERTA con Ricerca", [a] { return EseguiRoutine(ApriEmailElenco, *a, 0); });
    }
    C(ar + "Dati      Campi", [&R, a] { return EseguiRoutine(R.ApriDatiCampi, *a, true); });
    C(ar + "Rinomina  \"", [&R, a] { return EseguiRoutine(R.ApriDatiCampi, *a, false); });
    C(ar + "Attiva    \"", [&R, a] { return EseguiRoutine(R.ApriPersonalizzaAnagrafica, *a, 0); });
    // The refreshes depend on the archive, so they are made here and not through a flag. Clienti
    // and Fornitori renew both the E/C items and the "Tabelle" menu, Articoli the "Tabelle" menu
    // alone, Personale neither. If the routine returns false the menus are left as they were.
    C(ar + "Assegna   \"", [this, &R, a, clifor, personale] {
      if (!EseguiRoutine(R.ApriCorrispondenzaCampi, *a)) return false;
      if (clifor) AggiornaVociEC();
      if (!personale) AggiornaMenuTabelle();
      return true;
    });
    const std::pair<const char*, int> passi[] = {
        {"Lunghezza  \"", kStrLunghezza}, {"Cancella  \"", kStrElimina}, {"Aggiungi  \"", kStrAggiungi}, {"Sposta    \"", kStrSposta}};
    // The action is captured by value because passi is a local array, gone long before the first
    // click.
    for (auto [voce, azione] : passi)
      C(ar + voce, [&R, a, azione] { return EseguiRoutine(R.ApriStrutturaArchivio, *a, azione); });
    // Importing and updating share one routine: true imports, false updates what is there.
    C(ar + "Importa", [&R, a] { return EseguiRoutine(R.ApriImportaDati, *a, true); });
    C(ar + "Aggiorna", [&R, a] { return EseguiRoutine(R.ApriImportaDati, *a, false); });
    C(std::string("Utilità/Parametri/Archivio/") + x.nome, [&R, a] { return EseguiRoutine(R.ApriParametriArchivio, *a); },
      kR3);
    C(std::string("Archivi/Tabelle/") + x.nome + "/Scegli ...", [&R, a] { return EseguiRoutine(R.ScegliTabellaCampo, *a); });
  }
  C("Anagrafica/Articoli/Importa Articoli", [&R] { return EseguiRoutine(R.ApriImportaDatiArticoli, ArchArticoli, true); });
  C("Anagrafica/Articoli/Aggiorna prezzi", [&R] { return EseguiRoutine(R.ApriImportaDatiArticoli, ArchArticoli, false); });
  // The same command sits in two menus. Each path needs a row of its own, because a row is bound
  // to one menu item.
  for (const char* p : {"Anagrafica/Personale/Apri", "Archivi/Personale/Apri"})
    C(p, [&R] { return EseguiRoutine(R.ApriArchivioContatti); }, kR3);
  C("Archivi/Personale/Crea Nuovo Archivio", [this, &R] {
    // When the hook is empty the call still goes through EseguiRoutine, so this case takes the
    // same route as in the one-line rows. The direct call below is reached only when there is
    // something to call.
    if (!R.ApriCreaArchivio) return EseguiRoutine(R.ApriCreaArchivio);
    if (!R.ApriCreaArchivio()) return true;
    // The new archive's parameters, fields and predefined fields, then it is opened.
    EseguiRoutine(R.ApriParametriArchivio, ArchPersonale);
    // The results of these steps are not tested, so a window that returns false does not stop the
    // next one. ArchPersonale is read again at each call, so every step works on the descriptor
    // current at that moment.
    EseguiRoutine(R.ApriDatiCampi, ArchPersonale, true);
    EseguiRoutine(R.ApriCorrispondenzaCampi, ArchPersonale);
    // Called here and not through kR3, because a flag would act only after the row has ended, and
    // so after the archive had been reopened.
    AggiornaMenuArchivi();
    EseguiRoutine(R.RiapriArchivioContatti);
    return true;
  });
  const std::pair<const char*, int> duplica[] = {
      {"Archivi/Personale/Rinomina Archivio \"", 1}, {"Archivi/Personale/Duplica Archivio \"", 2}, {"Archivi/Personale/Copia Elementi", 3}};
  for (auto [p, modo] : duplica)
    C(p, [this, &R, modo] {
      if (!R.ApriDuplicaArchivio) return EseguiRoutine(R.ApriDuplicaArchivio, modo);
      // The routine runs in all three modes, since the mode is tested after the call. Modes 1 and
      // 2 give an archive a new name or make a second one, so parameters and menu follow; mode 3
      // copies elements and needs neither.
      if (R.ApriDuplicaArchivio(modo) && modo != 3) {
        EseguiRoutine(R.ApriParametriArchivio, ArchPersonale);
        AggiornaMenuArchivi();
      }
      return true;
    });
  C("Archivi/Personale/Cancella Archivio", [&R] { return EseguiRoutine(R.CancellaArchivio); }, kR3);

  // ---- "Tabelle": code tables of fields by predefined number, due-date codes, payment kinds.
  const struct {
    const char* voce;
    RecArchivio** a;
    // The number belongs to the archive in the same row and can't be carried over to another. The
    // price list is 21 for both Clienti and Fornitori, but payment conditions are 37 for the first
    // and 29 for the second.
    int campo;
  } tabelle[] = {{"Clienti/Listino", &ArchClienti, 21},
                 {"Clienti/Condizioni di Pagamento", &ArchClienti, 37},
                 {"Clienti/Sconti", &ArchClienti, 20},
                 {"Fornitori/Listino", &ArchFornitori, 21},
                 {"Fornitori/Condizioni di Pagamento", &ArchFornitori, 29},
                 {"Fornitori/Sconti", &ArchFornitori, 20},
                 {"Articoli/Aliquote IVA", &ArchArticoli, 5},
                 {"Articoli/Unità di Misura", &ArchArticoli, 4},
                 {"Articoli/Sconti sulle Vendite", &ArchArticoli, 11},
                 {"Articoli/Sconti sugli Acquisti", &ArchArticoli, 61},
                 {"Articoli/Taglia-Misura", &ArchArticoli, 50},
                 {"Articoli/Colore", &ArchArticoli, 51},
                 {"Articoli/Ricarico in %", &ArchArticoli, 15}};
  // The two values are copied into the lambda by name. Capturing t itself by reference would leave
  // the row pointing into a local array that no longer exists at the click.
  for (const auto& t : tabelle)
    C(std::string("Archivi/Tabelle/") + t.voce, [&R, a = t.a, n = t.campo] { return EseguiRoutine(R.ApriTabellaCampo, *a, n); });
  C("Archivi/Tabelle/Clienti/Scadenze", [&R] { return EseguiRoutine(R.ScegliCodiceScadenze, ArchClienti); });
  C("Archivi/Tabelle/Fornitori/Scadenze", [&R] { return EseguiRoutine(R.ScegliCodiceScadenze, ArchFornitori); });
  C("Archivi/Tabelle/Clienti/Incassi", [&R] {
    // The hook wants a string to write into. Opened from the menu, with the choosing flag at 0,
    // its text has no use and is dropped.
    std::string testo;
    return EseguiRoutine(R.ApriTipiPagamento, ArchClienti, 1, 0, testo);
  });
  C("Archivi/Tabelle/Fornitori/Pagamenti", [&R] {
    std::string testo;
    return EseguiRoutine(R.ApriTipiPagamento, ArchFornitori, 0, 0, testo);
  });
  // The table number is read at the click, so the window opens on the value that
  // UltimaTabellaPrezzi has then, not on the one it had when the menu was built.
  C("Archivi/Tabelle/Articoli/Prezzi x Quantità", [&R] { return EseguiRoutine(R.ApriTabellaPrezzi, TabPrz.UltimaTabellaPrezzi, 0); });
  // The categories of clients and items, in "A&nalisi" and their twins in "Tabelle".
  const std::pair<const char*, int> categorie[] = {
      {"Analisi/Categorie Clienti/Cod Cli 1", 0},    {"Analisi/Categorie Clienti/Cod Cli 2", 1},
      {"Analisi/Categorie Clienti/Cod Cli 3", 2},    {"Analisi/Categorie Articoli/Cod Artc 1", 3},
      {"Analisi/Categorie Articoli/Cod Artc 2", 4},  {"Analisi/Categorie Articoli/Cod Artc 3", 5},
      {"Analisi/Categorie Articoli/Tipo Artc", 6},   {"Archivi/Tabelle/Clienti/Cod Cli 1", 0},
      {"Archivi/Tabelle/Clienti/Cod Cli 2", 1},      {"Archivi/Tabelle/Clienti/Cod Cli 3", 2},
      {"Archivi/Tabelle/Articoli/Cod Artc 1", 3},    {"Archivi/Tabelle/Articoli/Cod Artc 2", 4},
      {"Archivi/Tabelle/Articoli/Cod Artc 3", 5},    {"Archivi/Tabelle/Articoli/Tipo Artc", 6}};
  // Each number from 0 to 6 occurs twice, once under "Analisi" and once under "Tabelle", and both
  // rows open the same window. Codes 0 to 2 are the client categories, 3 to 6 the item ones. A
  // category changed in the table must keep its number in both places.
  for (auto [p, tipo] : categorie) C(p, [&R, tipo] { return EseguiRoutine(R.ApriCategorie, tipo); }, kR4);

  // ---- "&Vendite" and "A&cquisti": one row per kind.
  for (const Tipo& k : kTipi) {
    const int tipo = k.tipo;
    const std::string b = k.base;
    // Only invoices, kinds 1 and 5, ask for kR1 after printing, exporting or deleting. For the
    // other kinds the mask is 0 and nothing is refreshed.
    const unsigned r1 = Fattura(tipo) ? static_cast<unsigned>(kR1) : 0u;
    // The same kind as an unsigned number, for the routines that open and delete documents; the
    // printing and summary routines get the signed one.
    const uint32_t t = static_cast<uint32_t>(tipo);
    C(b + (Fattura(tipo) ? "Nuova" : "Nuovo"),
      [&R, t] { return EseguiRoutine(R.ApriDocumentoDaMenu, t, 1, 0, false, false, false, true, true); }, kR2);
    C(b + "Modifica", [&R, t] { return EseguiRoutine(R.ApriDocumentoDaMenu, t, 3, 0, true, false, false, true, false); },
      kR2);
    // The second argument of ApriStampaDocumenti is the purpose: 1 prints and 0 exports. The two
    // rows for invoices alone, further down, use 2 and 3.
    C(b + "Stampa", [&R, tipo] { return EseguiRoutine(R.ApriStampaDocumenti, tipo, 1); }, r1);
    C(b + "Esporta", [&R, tipo] { return EseguiRoutine(R.ApriStampaDocumenti, tipo, 0); }, r1);
    // The second argument of ApriRiepilogo chooses the use of the window: 0 records receipts or
    // payments, 1 is the summary, 2 the register, 3 the export for the accounts. All of them are
    // followed by kR2.
    C(b + "Riepilogo", [&T, tipo] { return EseguiRoutine(T.ApriRiepilogo, tipo, 1); }, kR2);
    C(b + (tipo == 3 ? "Merce da Ordinare" : "Riepilogo Articoli"),
      [&T, tipo] { return EseguiRoutine(T.ApriRiepilogoArticoli, tipo); });
    C(b + "Importa", [tipo] { return EseguiRoutine(ApriImportaDocumenti, tipo, 0); });
    const std::string canc = b + "Cancella/";
    C(canc + "solo i Documenti", [&R, t] { return EseguiRoutine(R.ApriCancellaDocumenti, t, ModoCancellaDoc); });
    C(canc + "Controllo dei Documenti", [&R, t] { return EseguiRoutine(R.ApriCancellaDocumenti, t, ModoControllaDoc); });
    // Kinds 2, 3 and 4, the sales documents other than invoices, get this row. Sales invoices have
    // the different one below, and purchase documents have neither.
    if (tipo >= 2 && tipo <= 4)
      C(canc + "Aggiorna Domande Testata",
        [&R, t] { return EseguiRoutine(R.ApriCancellaDocumenti, t, ModoAggiornaDomande); });
    if (tipo == 1)
      C(canc + "Aggiorna Dati/Domande", [&R, t] { return EseguiRoutine(R.ApriCancellaDocumenti, t, ModoAggiornaScelta); });
    // Delivery notes (2 and 6) and invoices (1 and 5) can also be deleted together with the
    // updates they made, or have only the updates removed. Quotations and orders get neither row.
    // Invoices and delivery notes have separate routines with the same arguments, chosen when the
    // command runs.
    if (tipo == 2 || tipo == 6 || Fattura(tipo))
      for (auto [voce, solo] : {std::pair<const char*, bool>{"Documenti e Aggiornamenti", false}, {"solo gli Aggiornamenti", true}})
        C(canc + voce,
          [t, solo] { return EseguiRoutine(Fattura(static_cast<int>(t)) ? ApriCancellaFattura : ApriCancellaDdt, t, false, solo, 0, 0, 0); },
          r1);
    if (Fattura(tipo)) {
      C(b + (tipo == 1 ? "Registro Vendite" : "Registro Acquisti"), [&T, tipo] { return EseguiRoutine(T.ApriRiepilogo, tipo, 2); },
        kR2);
      C(b + "Esporta Dati x Contabilità", [&T, tipo] { return EseguiRoutine(T.ApriRiepilogo, tipo, 3); }, kR2);
    }
    // Only orders, from clients (3) or to suppliers (7), can be partly fulfilled and keep an
    // ordered quantity on the items. The label says "Impegnata" for the first and "in Arrivo" for
    // the second, while the routine is the same.
    if (tipo == 3 || tipo == 7) {
      C(b + "Evasione Parziale", [&T, tipo] { return EseguiRoutine(T.ApriEvasioneParziale, tipo); });
      C(b + (tipo == 3 ? "Ricalcola Quantità Impegnata" : "Ricalcola Quantità in Arrivo"),
        [&T, tipo] { return EseguiRoutine(T.RicalcolaQuantitaOrdinata, tipo, 0); });
      C(b + "Azzera solo \" \"", [&T, tipo] { return EseguiRoutine(T.AzzeraQuantitaOrdinata, tipo); });
    }
  }
  C("Vendite/Fatture/Crea Fattura PA", [&R] { return EseguiRoutine(R.ApriStampaDocumenti, 1, 3); }, kR1);
  C("Vendite/Fatture/Crea file Filconad", [&R] { return EseguiRoutine(R.ApriStampaDocumenti, 1, 2); }, kR1);
  // The position in kTrasferimenti is the number handed to ApriTrasferimento. Position 5, for
  // example, is the sales delivery note going into invoices. Moving or inserting a path in that
  // array would make the menu items start other transfers.
  for (int n = 0; n < 16; ++n) C(kTrasferimenti[n], [&T, n] { return EseguiRoutine(T.ApriTrasferimento, n); });
  const std::pair<const char*, int> parametriDoc[] = {
      {"Preventivi", 4}, {"Ordini da Clienti", 3}, {"DdT di Vendita", 2}, {"Fatture", 1},
      {"Ordini a Fornitore", 7}, {"DdT di Acquisto", 6}, {"Fatture di Acquisto", 5}};
  // The series is chosen first (the chooser shows even for a single-series kind).
  for (auto [voce, tipo] : parametriDoc)
    C(std::string("Utilità/Parametri/Documenti/") + voce, [&R, tipo] {
      if (!R.ScegliBollettario) return EseguiRoutine(R.ScegliBollettario, static_cast<uint32_t>(tipo), true);
      // Only the kind is passed on; the series chosen is not an argument. The chooser must
      // therefore run first, and if it returns false the parameters are not opened at all.
      if (R.ScegliBollettario(static_cast<uint32_t>(tipo), true)) EseguiRoutine(R.ApriParametriDocumento, tipo);
      return true;
    });
  // ApriVenditaDettaglio serves two menus: 1 is the retail sale, 0 the unloading of goods under
  // "Magazzino".
  C("Vendite/Vendita al Dettaglio", [&B] { return EseguiRoutine(B.ApriVenditaDettaglio, 1); }, kR1);
  C("Vendite/Registra Incassi", [&T] { return EseguiRoutine(T.ApriRiepilogo, 1, 0); }, kR2);
  C("Acquisti/Registra Pagamenti", [&T] { return EseguiRoutine(T.ApriRiepilogo, 5, 0); }, kR2);
  // The argument of ApriCaricoProdotti tells the three loads apart: 0 manual, 1 from the
  // inventory, 2 between warehouses. The last two are under "Magazzino".
  C("Acquisti/Carico Manuale", [&B] { return EseguiRoutine(B.ApriCaricoProdotti, 0); }, kR1);
  // The digital copies of documents, by the prefix of their names.
  const std::pair<const char*, const char*> pdf[] = {
      {"Preventivi", "P"}, {"Ordini", "O"}, {"DdT", "D"}, {"Fatture", "F"}, {"Tutti", ""}};
  for (auto [voce, prefisso] : pdf)
    C(std::string("Vendite/Visualizza doc. in PDF/") + voce, [&R, prefisso] {
      std::string nome;
      ScegliConfigurazione("Copie Documenti in PDF", "", Cartelle.CartellaDocDigitali, "pdf", "", prefisso, false, false,
                           nome);
      // Nothing is opened when no name came back, or when the file is no longer on disk by the
      // time it is chosen.
      if (!nome.empty() && FileExists(nome)) EseguiRoutine(R.ApriFileShell, nome);
      return true;
    });
  for (const char* p : {"Vendite/Cambio Anno Contabile", "Acquisti/Cambio Anno Contabile"})
    C(p, [] {
      CambiaAnnoContabile();
      return true;
    });

  // ---- "&E/Conti".
  for (const Archivio& x : {kArchivi[0], kArchivi[1]}) {
    // The list in the loop holds temporary copies of the two entries, so the lambdas must take
    // this pointer and not x.
    RecArchivio** a = x.a;
    const std::string b = std::string("E/Conti/") + x.nome + "/";
    C(b + "Modifica", [&R, a] { return EseguiRoutine(R.ApriEstrattoConto, *a); });
    // These numbers are modes of one routine and don't follow the menu's order: the search is 1
    // and the printing 0. Note that the mode comes before the archive in the call.
    const std::pair<const char*, int> stampe[] = {{"Ricerca", 1}, {"Stampa", 0}, {"Crea E/C in PDF", 4}, {"Riepilogo", 2}, {"Cancella", 3}};
    for (auto [voce, modo] : stampe) C(b + voce, [&R, a, modo] { return EseguiRoutine(R.ApriStampaEstrattoConto, modo, *a); });
    // The posting routine wants a number for the side, not a descriptor: 1 for clients, 2 for
    // suppliers.
    const int n = a == &ArchClienti ? 1 : 2;
    // Registered or not (closed, or refused and told why by the posting), the panels then follow
    // the window's "Visualizza tasto nel menu principale" choice.
    C(b + "Registra movimento", [&R, n] { return EseguiRoutine(R.ApriRegistraMovimento, n); }, kR5);
    C(b + "Aggiorna Dati E/C in Anagrafica", [&R, a] { return EseguiRoutine(R.AggiornaDatiEC, *a); });
    C(b + "Riscrivi/Ottimizza", [&R, a] { return EseguiRoutine(R.RiscriviArchivioEC, *a); });
  }

  // ---- "&Magazzino".
  C("Magazzino/Visualizza Prima Nota", [&R] { return EseguiRoutine(R.ApriPrimaNotaMagazzino); });
  C("Magazzino/Inventario Manuale", [this, &R] {
    const TMenuItem* v = Voce("Magazzino/Inventario Manuale");
    // The command can also be started by a button that fires this item's handler, so the state of
    // the item has to be checked here too. Hidden or disabled, it does nothing and returns false.
    return v->Visible && v->Enabled ? EseguiRoutine(R.ApriValorizzazioneMagazzino, 0) : false;
  });
  C("Magazzino/Inventario Automatico", [&R] { return EseguiRoutine(R.ApriValorizzazioneMagazzino, 1); });
  C("Magazzino/Rotazione del Magazzino", [&R] { return EseguiRoutine(R.CalcolaRotazioneMagazzino); });
  C("Magazzino/Carica Merce da Inventario", [&B] { return EseguiRoutine(B.ApriCaricoProdotti, 1); }, kR1);
  C("Magazzino/Sposta Merce fra Magazzini", [&B] { return EseguiRoutine(B.ApriCaricoProdotti, 2); }, kR1);
  C("Magazzino/Scarica Merce  . . .", [&B] { return EseguiRoutine(B.ApriVenditaDettaglio, 0); }, kR1);
  C("Magazzino/Ricerca", [&R] { return EseguiRoutine(::ApriRicercaPnotaMag, std::string(), std::string(), false); });
  C("Magazzino/Grafici", [&S] { return EseguiRoutine(S.ApriAnalisiMagazzino); });
  C("Magazzino/Quantità Attuale .../Visualizza / Ricerca", [&R] { return EseguiRoutine(R.ApriMovimentiQta, 0, 0, 0); });
  C("Magazzino/Quantità Attuale .../Ricalcola Quantità ...", [&R] { return EseguiRoutine(R.CalcolaQtaAttuale, 0, 0); });
  // ApriCancellaPnotaMag covers four rows with two flags. The first is 1 to rewrite and 0 to
  // delete; the second is 1 for the movements of the current quantity and 0 for the warehouse
  // journal. So (1, 1) rewrites movements and (0, 0) deletes the journal.
  C("Magazzino/Quantità Attuale .../Riscrivi Movimenti", [&R] { return EseguiRoutine(R.ApriCancellaPnotaMag, 1, 1); });
  C("Magazzino/Quantità Attuale .../Cancella Movimenti", [&R] { return EseguiRoutine(R.ApriCancellaPnotaMag, 0, 1); });
  C("Magazzino/Riscrivi Prima Nota", [&R] { return EseguiRoutine(R.ApriCancellaPnotaMag, 1, 0); });
  C("Magazzino/Cancella Prima Nota", [&R] { return EseguiRoutine(R.ApriCancellaPnotaMag, 0, 0); });
  C("Magazzino/Listino Personalizzato", [&R] { return EseguiRoutine(R.ApriListinoPersonale, ArchClienti, 0, 0); });
  C("Magazzino/Stampa Clienti con Listino P.", [&R] { return EseguiRoutine(R.StampaListiniPersonali, ArchClienti); });
  C("Magazzino/Produzione/Inserisci Distinta Base", [&R] { return EseguiRoutine(R.ApriDistintaBase, ArchArticoli, 0); });
  C("Magazzino/Produzione/Modifica Distinta Base", [&R] { return EseguiRoutine(R.ApriDistintaBase, ArchArticoli, 1); });
  C("Magazzino/Produzione/Produzione Manuale", [&R] { return EseguiRoutine(R.ApriProduzione, ArchArticoli, 0, 0); });
  C("Magazzino/Produzione/Stampa articoli con D. Base", [&R] { return EseguiRoutine(R.StampaDistinteArticoli, ArchArticoli); });
  C("Magazzino/Produzione/Trasforma D.B. prec. al 2011", [&R] {
    // Tested before the question, so the user is not asked to confirm a conversion that can't be
    // started.
    if (!R.ConvertiDistintaBase) return EseguiRoutine(R.ConvertiDistintaBase);
    if (!ChiediSiNo("Confermi la trasformazione delle distinte basi precedenti al 2011")) return true;
    // Cleared only after the user has confirmed, and before the conversion starts. Answering no
    // leaves the flag as it was.
    UltPgm.DistinteDaConvertire = false;
    R.ConvertiDistintaBase();
    MostraMessaggio("Trasformazione terminata");
    return true;
  });
  C("Magazzino/Produzione/Aggiorna Costi di Produzione", [&R] { return EseguiRoutine(R.AggiornaCostoProduzione, ArchArticoli); });
  C("Magazzino/Calcola/Aggiorna/Prezzo di Listino", [&R] { return EseguiRoutine(R.ApriCalcoloListino); });
  const std::pair<const char*, int> medie[] = {{"Media delle Vendite", 0}, {"Scorta Minima", 1}, {"Quantità Iniziale", 2}};
  // Mode 0 is the sales average, 1 the minimum stock, 2 the initial quantity. The slash in
  // "Calcola/Aggiorna" belongs to the path text like the others.
  for (auto [voce, modo] : medie)
    C(std::string("Magazzino/Calcola/Aggiorna/") + voce, [&R, modo] { return EseguiRoutine(R.AggiornaMediaVendite, modo); });
  C("Magazzino/Calcola/Aggiorna/Listino Personalizzato", [&R] { return EseguiRoutine(R.ApriListiniPersonalizzati); });
  C("Magazzino/Calcola/Aggiorna/Inventario/Calcola Dati per Inventario",
    [] { return EseguiRoutine(ServiziAvvio.ApriInventarioMagazzino, 0, 0, 0, 0); });
  C("Magazzino/Calcola/Aggiorna/Inventario/Riporta Saldi iniziali nel Magazzino",
    [] { return EseguiRoutine(ServiziAvvio.ApriInventarioMagazzino, 1, 0, 0, 0); });
  C("Magazzino/Calcola/Aggiorna/Inventario/Riallinea Magazzino", [] { return RiallineaMagazzino(); });

  // ---- "&P. nota".
  for (const char* p : {"P. nota/. . .", "P. nota/Scegli Conto"})
    C(p, [this] {
      // A choice that was not made returns false and leaves the window as it is. Otherwise the
      // account is shown first and then the month commands are set.
      if (!EseguiRoutine(ServiziPrimaNota.ScegliContoAttivo, 1)) return false;
      AggiornaContoAttivo();
      AbilitaComandiMese();
      return true;
    });
  C("P. nota/Apri Scheda di P.N.", [this, &R] {
    if (!R.ApriSchedaMensile) return EseguiRoutine(R.ApriSchedaMensile);
    // With SchedaUnicaOk set there is nothing to choose and the card opens directly. Otherwise the
    // choice must exist and return true. Giving up there still returns true, but neither the
    // account nor the card is touched.
    if (!PrimaNota.SchedaUnicaOk && !(R.ScegliSchedaMese && R.ScegliSchedaMese(0, 1))) return true;
    AggiornaContoAttivo();
    R.ApriSchedaMensile();
    return true;
  });
  // The card of last month or of this month.
  for (bool precedente : {true, false})
    C(precedente ? "P. nota/Mese prec" : "P. nota/Mese att", [&R, precedente] {
      if (!R.ApriSchedaMensile) return EseguiRoutine(R.ApriSchedaMensile);
      int anno = 0, mese = 0, giorno = 0;
      // The date is taken at the click, so a program left open overnight or across the end of a
      // month opens the right card.
      DecodeDate(Date(), anno, mese, giorno);
      if (precedente) {
        mese = MesePrecedente(mese);
        // Going back from January gives month 12, which belongs to the year before: from January
        // 2024 the card is 12 of 2023. From March the month becomes 2 and the year stays.
        if (mese == 12) --anno;
      }
      // ApriSchedaMensile takes no arguments, so month and year reach it through PrimaNota. Both
      // must be set before the call, and they stay set afterwards as the active month.
      PrimaNota.MeseAttivo = mese;
      PrimaNota.AnnoAttivo = anno;
      R.ApriSchedaMensile();
      return true;
    });
  C("P. nota/Registrazioni di P.N.", [this, &R] {
    if (!EseguiRoutine(R.ApriRegistrazioneMultipla)) return false;
    // The window may have moved the active account: the box's account is the active one again.
    Chiama(ServiziAvvio.ImpostaContoCombo);
    return true;
  });
  C("P. nota/Bilancio", [&R] { return EseguiRoutine(R.MostraBilancio); });
  C("P. nota/Grafici", [&S] { return EseguiRoutine(S.ApriAnalisiPrimaNota); });
  C("P. nota/Ricerca", [&R] { return EseguiRoutine(R.ApriRicercaPrimaNota); });
  C("P. nota/Saldi Mensili", [this, &R] {
    if (!EseguiRoutine(R.MostraSaldiMensili)) return false;
    // The window may leave another account active, so the main window shows it again, but only
    // when the routine returned true.
    AggiornaContoAttivo();
    return true;
  });
  C("P. nota/Totali Conti", [&R] { return EseguiRoutine(R.MostraSaldiTotali); });
  C("P. nota/Riepilogo", [&R] { return EseguiRoutine(R.ApriRiepilogoPrimaNota); });
  C("P. nota/Codici Movimento", [&R] { return EseguiRoutine(R.ApriCodiciMovimento, 1); });
  C("P. nota/Conti", [this, &R] {
    if (!R.ModificaListaConti) return EseguiRoutine(R.ModificaListaConti);
    // True means there is a list to show again: the box is refilled first, then the active account
    // is brought up to date on it. On false both keep their contents.
    if (R.ModificaListaConti()) {
      CaricaComboConti();
      AggiornaContoAttivo();
    }
    return true;
  });
  // Mode 0 modifies a range of registrations and mode 2 deletes. The text handed back by the
  // routine has no use from the menu and is dropped.
  for (auto [voce, modo] : {std::pair<const char*, int>{"Modifica da .. a", 0}, {"Cancella", 2}})
    C(std::string("P. nota/") + voce, [&R, modo] {
      std::string testo;
      return EseguiRoutine(R.ApriModificaRegistrazioni, std::string(), 1, modo, testo);
    });

  // ---- "&Scadenze".
  for (const Scadenzario& s : kScadenzari)
    C(std::string("Scadenze/") + s.voce,
      [s] { return EseguiRoutine(ServiziAvvio.ApriScadenzario, s.vedi, s.cancella, s.periodo); });
  C("Scadenze/Scadenzari", [&R] { return EseguiRoutine(R.ApriScadenzari); });

  // ---- "A&nalisi".
  C("Analisi/Prima Nota Contabile", [&S] { return EseguiRoutine(S.ApriAnalisiPrimaNota); });
  C("Analisi/Prima Nota Magazzino", [&S] { return EseguiRoutine(S.ApriAnalisiMagazzino); });
  C("Analisi/Fatture Emesse", [&S] { return EseguiRoutine(S.ApriAnalisiFatturato, 1); });
  // The pointer is copied under its own name because x belongs to the loop; the descriptor is read
  // at the click.
  for (const Archivio& x : kArchivi)
    C(std::string("Analisi/Archivio ") + x.nome, [&S, a = x.a] { return EseguiRoutine(S.ApriAnalisiArchivio, *a); });
  C("Analisi/Variazione Magazzino", [&S] { return EseguiRoutine(S.ApriVariazioneVendite); });
  C("Analisi/Variazione Fatturato", [&S] { return EseguiRoutine(S.ApriVariazioneFatturato, 1); });
  for (const char* p : {"Analisi/Calcolatrice", "Utilità/Calcolatrice"})
    C(p, [&R] { return EseguiRoutine(R.MostraCalcolatrice, std::string()); });

  // ---- "&Utilità".
  C("Utilità/Parametri/Vendita/Vendita al dettaglio", [&B] { return EseguiRoutine(B.ApriParametriDettaglio, 1); });
  C("Utilità/Parametri/Acquisto/Carico prodotti", [&B] { return EseguiRoutine(B.ApriParametriDettaglio, 0); });
  C("Utilità/Parametri/Importa .../Dati Sistema", [&R] { return EseguiRoutine(R.ImportaParametri, true); });
  C("Utilità/Parametri/Importa .../Personalizzazione", [&R] { return EseguiRoutine(R.ImportaParametri, false); });
  C("Utilità/Parametri/Dati Utente", [this] {
    ApriDatiAttivitaMenu();
    return true;
  });
  C("Utilità/Dati Sistema", [this] {
    ApriDatiSistemaPrincipale(0, 1);
    return true;
  });
  C("Utilità/Word Interno", [] { return EseguiRoutine(ApriEditorLettere, std::string()); });
  // The code created is written into a local string and dropped, since nothing in this menu is
  // waiting for it.
  C("Utilità/Codici Scadenze", [] {
    std::string codice;
    return EseguiRoutine(CreaCodiceScadenza, std::string(), true, codice);
  });
  C("Utilità/Salvataggio Dati", [&R] { return EseguiRoutine(R.ApriSalvataggiDati); });
  // The reserved logs of the areas and the documents' records, after the administrator password.
  const std::pair<const char*, int> logAree[] = {{"Anagrafica", 1}, {"Vendite/Acquisti", 2}, {"Estratti Conto", 3},
                                                 {"Quantità  Attuale", 8}, {"Magazzino", 4}, {"Prima Nota", 5},
                                                 {"Scadenze", 6}};
  // The area number selects the log and is not the position in the list: "Quantità  Attuale" comes
  // fourth but is area 8. The caption serves both as the last part of the path and as the title
  // given to the window.
  for (auto [caption, area] : logAree)
    C(std::string("Utilità/Log Programma/") + caption, [&R, caption, area] {
      return EseguiRoutine(R.ApriLogArea, std::string(caption), area);
    });
  C("Utilità/Log Programma/Documenti", [&R] {
    // The conditions are tested from left to right, so the password is asked only when the
    // reserved commands are switched on and the check exists. Any refusal returns false before the
    // records are opened.
    if (!OpzioniComuni.ComandiRiservati || !R.ControllaPasswordLog || !R.ControllaPasswordLog()) return false;
    return EseguiRoutine(R.MostraRecordDocumenti);
  });
  C("Utilità/Lista Errori", [&R] { return EseguiRoutine(R.MostraFileLog, std::string("Lista Errori"), PercorsoLogErrori(), false); });
  C("Utilità/Esporta Archivi", [&R] { return EseguiRoutine(R.ApriCopiaDatiPalmare); });
  C("Utilità/Controllo Accessi", [this, &R] {
    if (!EseguiRoutine(R.ApriControlloAccessi)) return false;
    // The pause makes sense only with access control on. The item therefore follows the setting as
    // the window has just left it, without waiting for a restart.
    Voce("Utilità/Metti in Pausa")->Visible = Accesso.ControlloAccessiOk;
    return true;
  });
  C("Utilità/Sblocca Archivi", [&R] { return EseguiRoutine(R.SbloccaArchiviMultiutenza); });
  C("Utilità/Controllo Archivi", [] {
    // ControllaSoloServer comes first and can stop the command: when it returns true the integrity
    // check is not started.
    if (ControllaSoloServer()) return false;
    return EseguiRoutine(ServiziAvvio.ControllaIntegritaArchivi, 1);
  });
  // A completed restore ends the program: it must be started again on the restored files.
  C("Utilità/Importa e Ripristina Archivi", [this, &R] {
    if (!R.RipristinaArchiviSalvati) return EseguiRoutine(R.RipristinaArchiviSalvati);
    // Close is called only on true; a restore given up or not completed leaves the program
    // running.
    if (R.RipristinaArchiviSalvati()) Close();
    return true;
  });
  C("Utilità/Metti in Pausa", [this] {
    // The handler is called directly, with no sender, since no button or item was pressed.
    MettiInPausaClick(nullptr);
    return true;
  });
  const std::pair<const char*, int> cartelle[] = {
      {"Livello superiore", 0}, {"Programma", 1}, {"Archivi", 2}, {"di Scambio (Pdf)", 3}};
  for (auto [voce, n] : cartelle)
    C(std::string("Utilità/Apri Cartella .../") + voce, [&R, n] {
      // The folder is worked out at each click, so a change of archive or exchange folder is
      // followed. Number 0 is the parent of the program's folder, 1 the program's own, 2 the
      // archives, and 3, the remaining case, the exchange folder.
      const std::string c = n == 0   ? CartellaSuperiore(CartelleProgramma.CartellaProgramma)
                            : n == 1 ? CartelleProgramma.CartellaProgramma
                            : n == 2 ? Cartelle.CartellaArchivi
                                     : Cartelle.CartellaScambio;
      return EseguiRoutine(R.EsploraCartella, c);
    });

  // ---- "&Help".
  C("Help/Avvia Teleassistenza", [&R] {
    // Without the file the command returns false and does nothing.
    if (!FileExists(CreaPercorsoTeleassistenza())) return false;
    return EseguiRoutine(R.ApriFileShell, CreaPercorsoTeleassistenza());
  });
  C("Help/Aggiornamenti online", [this] {
    const bool chiudi = ChiediSiNo("Chiudo il programma per poter effettuare gli aggiornamenti");
    // A page that did not open leaves the program open: the error gives its address.
    if (ApriAggiornamenti() && chiudi) Close();
    return true;
  });
  C("Help/Versione", [&R] {
    MostraAttesa("Versione");
    ChiudiAttesa();
    return EseguiRoutine(R.ApriVersione);
  });
  C("Help/Scrivi email a Velk srl", [] {
    ScriviRichiestaInformazioni();
    return true;
  });
  C("Help/Assistenza Telefonica",
    [&R] { return EseguiRoutine(R.MostraFileInformazioni, std::string("File \"Assistenza Telefonica\" non trovato")); });
  C("Help/Invio Dati in Assistenza", [&R] { return EseguiRoutine(R.ApriInvioAssistenza); });
  C("Help/Elenco Aggiornamenti", [&R] {
    // The main product and the other have separate lists of updates, chosen when the command runs.
    return EseguiRoutine(R.MostraTestoRtf, std::string("Aggiornamenti"),
                         PercorsoProgramma(Prodotto.ProdottoPrincipale ? "qoAggior.rtf" : "qoAggiorT.rtf"));
  });
  C("Help/Manuale", [&R] { return EseguiRoutine(R.ApriGuidaIndice); });
  C("Help/Manuale in PDF", [&R] { return EseguiRoutine(R.ApriFileShell, CreaPercorsoManualePdf()); });
  C("Help/Caratteristiche del programma", [&R] { return EseguiRoutine(R.ApriFileShell, CreaPercorsoCaratteristiche()); });
  // The films are shown only if ControllaFilmati returns true; otherwise the && stops and the row
  // returns false.
  C("Help/Video Introduttivo", [&R] { return ControllaFilmati() && EseguiRoutine(R.MostraFilmati); });
  C("Help/Video Corsi", [] { return EseguiRoutine(ApriVideoCorsi); });

  // Every row on its menu item; the tool and side-bar buttons fire the item's handler.
  for (size_t i = 0; i < Comandi.size(); ++i)
    if (TMenuItem* v = Voce(Comandi[i].Percorso)) v->OnClick = [this, i](TObject*) { EseguiComando(Comandi[i]); };
}

// Changes the accounting year for the whole program. The question starts from the present year,
// and the answer is checked before anything is written, so a refused year leaves both fields as
// they were.
void CambiaAnnoContabile() {
  const int anno = ChiediAnno("Anno Contabile su cui si vuole lavorare", "Anno Contabile", DocAttivo.AnnoContabile);
  // Document files carry the year in two digits: a year outside the century they can tell apart
  // would open another year's files.
  if (anno < kPrimoAnnoDocumenti || anno > kUltimoAnnoDocumenti) {
    MostraErrore("Anno " + std::to_string(anno) + " non valido: l'anno contabile deve essere compreso fra " +
                 std::to_string(kPrimoAnnoDocumenti) + " e " + std::to_string(kUltimoAnnoDocumenti));
    return;
  }
  DocAttivo.AnnoContabile = anno;
  // Set together with the line above, so that after a change the working year and the accounting
  // year agree.
  DocAttivo.AnnoLavoro = anno;
}

// Recalculates the quantities as of a chosen day, then clears them so that the real inventory can
// be entered. It returns false only when one of the routines it needs is absent. Giving up,
// refusing and an interrupted run all return true, as the user has been answered in each case.
bool RiallineaMagazzino() {
  RecRoutineComandi& R = RoutineComandi;
  // All three routines are checked before anything starts, because finding one absent halfway
  // would leave the warehouse half realigned.
  if (!R.ChiediDataRiallineamento || !R.CalcolaQtaAttuale || !ServiziAvvio.ApriInventarioMagazzino) {
    FunzioneNonDisponibile();
    return false;
  }
  int giorno = 0, mese = 0, anno = 0;
  // Fills the three numbers by reference. False ends the command before the confirmation is asked.
  if (!R.ChiediDataRiallineamento(giorno, mese, anno)) return true;
  if (!ChiediSiNo("Confermi il riallineamento del Magazzino con cancellazione della \"Quantità Attuale\" e inserimento "
                  "manuale dell'inventario attuale."))
    return true;
  // The run works as on the chosen day.
  DataOggi.GiornoOggi = static_cast<int16_t>(giorno);
  DataOggi.MeseOggi = static_cast<int16_t>(mese);
  DataOggi.AnnoOggi = static_cast<int16_t>(anno);
  ApriFinestraAttesa("Inizio riallineamento del Magazzino", false);
  // Every item is the search's result, so the steps work on all of them.
  if (ArchArticoli) {
    ImpostaValidoGrdSel(ArchArticoli->PE, true);
    ArchArticoli->PElemtr = ArchArticoli->PE;
  }
  // A step that stops leaves the next ones without the quantities they carry: the run ends there.
  const bool quantita = R.CalcolaQtaAttuale(1, 1);
  // The && keeps the second step from starting when the first has failed. Then saldi is false too,
  // so one test covers both failures, while quantita still tells which step it was.
  const bool saldi = quantita && ServiziAvvio.ApriInventarioMagazzino(0, 1, 0, 1);
  // Runs on success and on failure alike, before any message is shown, so the chosen day does not
  // stay in force while the user reads or after the command ends.
  AggiornaDataOggi();
  ChiudiAttesa();
  if (!saldi) {
    // If quantita is true, the first step was completed and the clearing of the quantities
    // stopped. If it is false, the recalculation itself stopped and the clearing never began.
    MostraErrore(std::string("Il riallineamento del Magazzino si è interrotto: ") +
                 (quantita ? "l'azzeramento delle quantità in magazzino non è stato completato."
                           : "il ricalcolo della \"Quantità Attuale\" non è stato completato."));
    return true;
  }
  MostraMessaggio("Il Magazzino è stato riallineato. Con l'opzione \"Carico Merce da Inventario\" del menu \"Magazzino\", "
                  "inserire l'inventario reale del magazzino.");
  return true;
}
