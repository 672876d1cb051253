// The main window's table of commands: every menu item, tool button and side-bar button runs its
// routine with its arguments and refreshes, with fakes in place of every routine.
#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <type_traits>

#include "archive/qoDatPwo.h"
#include "archive/qoPnotServizi.h"
#include "archive/qoServLett.h"
#include "archive/qoServMag.h"
#include "common/qoServStampa.h"
#include "documents/qoSysFatStampa.h"
#include "archive/qoServAnag.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "archive/qoParUlt.h"
#include "common/qoCartProg.h"
#include "common/qoDomand.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobal.h"
#include "common/qoVisMes.h"
#include "common/qolibPath.h"
#include "masterdata/qoTabPrz.h"
#include "common/qoNonDisp.h"
#include "common/qoScNfilForm.h"
#include "common/qoServTab.h"
#include "common/qoVdMulti.h"
#include "common/qsLegStrForm.h"
#include "documents/qonumfat.h"
#include "platform/os/Process.h"
#include "platform/os/QorFile.h"
#include "shell/Qor_Pgm.h"
#include "shell/Qor_PgmComandi.h"
#include "shell/Qor_PgmForm.h"
#include "shell/qoPgmServizi.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace qor_pgmcomandi_test {
namespace {

// Log of the faked calls in the order they ran, one entry per call. Tests empty it just before a
// click, so what it holds afterwards belongs to that click alone.
std::vector<std::string> Chiamate;
// The key is the name handed to Finto, which can differ from the routine's own: the print hook
// answers under "StampaAnagrafica". The default of true stands for a routine that went through, so
// a test sets an entry only for a refusal or to make its choice plain.
std::map<std::string, bool> Risposte;  // what a faked routine with a result answers (true when unset)

RecArchivio Cli, For, Art, Per;

// Any other pointer, null included, prints as "?", so a command that passes the wrong archive
// gives a text mismatch and the pointer is not followed.
std::string Testo(RecArchivio* a) {
  return a == &Cli ? "Cli" : a == &For ? "For" : a == &Art ? "Art" : a == &Per ? "Per" : "?";
}
// The added quotes keep an empty string visible as "" in the log. Quotes inside the text are not
// escaped, which is why the expected line for the telephone help has quotes within quotes.
std::string Testo(const std::string& s) { return "\"" + s + "\""; }
// Flags and numbers share one form: true prints as 1, false as 0, and a fraction is cut off by the
// cast. The three overloads must stay above Finto, because for numbers and std::string the
// template finds only overloads declared before it. An argument that none of them accepts stops
// the build.
template <typename N>
std::enable_if_t<std::is_arithmetic_v<N>, std::string> Testo(N n) {
  return std::to_string(static_cast<long long>(n));
}

// A fake that records "Nome(arg,arg)" and answers Risposte[Nome].
template <typename R, typename... A>
void Finto(std::function<R(A...)>& f, const std::string& nome) {
  // The name is captured by value because the stored function outlives the caller's string. The
  // log and the answers are namespace variables and need no capture.
  f = [nome](A... a) -> R {
    // Collects the arguments with commas and no blanks, so (&Cli, 0, 1, 0, 0) becomes
    // "Cli,0,1,0,0". An empty s marks the first argument; this works because no Testo overload
    // returns an empty text, not even for an empty string.
    std::string s;
    ((s += (s.empty() ? "" : ",") + Testo(a)), ...);
    // Recorded before the answer is looked up, so a routine that answers false still appears in
    // the log.
    Chiamate.push_back(nome + "(" + s + ")");
    // Void routines end here; the others need a result. The lookup happens at each call, so a test
    // can change the answer between two clicks on the same window.
    if constexpr (!std::is_void_v<R>) {
      auto it = Risposte.find(nome);
      return it == Risposte.end() || it->second;
    }
  };
}

// Joins the calls with single blanks into the form used by the expected rows: two calls read "A(1)
// B(2)", and no call at all gives an empty string.
std::string Unisci(const std::vector<std::string>& v) {
  std::string r;
  for (const std::string& s : v) r += (r.empty() ? "" : " ") + s;
  return r;
}

class ComandiTest : public qortest::QorTest {
 protected:
  // The two deletion hooks as they were before the test. Tests overwrite them with fakes or null,
  // and TearDown puts these copies back.
  TApriCancellaDocumento fattura, ddt;
  void SetUp() override {
    QorTest::SetUp();
    // The program's last-used state is global. A fresh record keeps flags such as
    // DistinteDaConvertire, which one test sets, from reaching another.
    UltPgm = RecUltimaPgm{};
    fattura = ApriCancellaFattura;
    ddt = ApriCancellaDdt;
    Chiamate.clear();
    Risposte.clear();
    ArchClienti = &Cli;
    ArchFornitori = &For;
    ArchArticoli = &Art;
    ArchPersonale = &Per;
  }
  void TearDown() override {
    ArchClienti = ArchFornitori = ArchArticoli = ArchPersonale = nullptr;
    ApriCancellaFattura = fattura;
    ApriCancellaDdt = ddt;
    QorTest::TearDown();
  }
  // Every routine the commands reach, faked.
  static void FingiTutto() {
    // Short names for the structures keep the list below readable. They are references, so the
    // fakes go into the global tables themselves and not into copies.
    RecRoutineComandi& r = RoutineComandi;
// Takes the logged name from the member itself: QF(r, ApriCategorie) becomes
// Finto(r.ApriCategorie, "ApriCategorie"). A renamed member therefore breaks the build here, and
// its new name must also go into the expected rows.
#define QF(s, x) Finto(s.x, #x)
    QF(r, InserisciElemento); QF(r, ModificaElementi); QF(r, ApriModificaRapida);
    QF(r, MostraOrdinaArchivio); QF(r, ApriImportaDatiArticoli);
    QF(r, ApriArchivioContatti); QF(r, RiapriArchivioContatti); QF(r, ApriDatiCampi); QF(r, ApriPersonalizzaAnagrafica);
    QF(r, ApriCorrispondenzaCampi); QF(r, ApriStrutturaArchivio); QF(r, ApriImportaDati); QF(r, ApriParametriArchivio);
    QF(r, ApriCreaArchivio); QF(r, ApriDuplicaArchivio); QF(r, CancellaArchivio); QF(r, ApriTabellaCampo);
    QF(r, ScegliCodiceScadenze); QF(r, ScegliTabellaCampo); QF(r, ApriTabellaPrezzi); QF(r, ApriCategorie);
    QF(r, ApriDocumentoDaMenu); QF(r, ApriStampaDocumenti); QF(r, ApriCancellaDocumenti); QF(r, ScegliBollettario);
    QF(r, ApriParametriDocumento); QF(r, ApriEstrattoConto); QF(r, ApriStampaEstrattoConto); QF(r, ApriRegistraMovimento);
    QF(r, AggiornaDatiEC); QF(r, RiscriviArchivioEC); QF(r, ApriScadenzari); QF(r, ApriTipiPagamento);
    QF(r, ApriPrimaNotaMagazzino); QF(r, ApriValorizzazioneMagazzino); QF(r, CalcolaRotazioneMagazzino);
    QF(r, ApriMovimentiQta); QF(r, CalcolaQtaAttuale); QF(r, ApriCancellaPnotaMag);
    QF(r, ApriListinoPersonale); QF(r, StampaListiniPersonali); QF(r, ApriDistintaBase); QF(r, ApriProduzione);
    QF(r, StampaDistinteArticoli); QF(r, ConvertiDistintaBase); QF(r, AggiornaCostoProduzione); QF(r, ApriCalcoloListino);
    QF(r, AggiornaMediaVendite); QF(r, ApriListiniPersonalizzati); QF(r, ChiediDataRiallineamento);
    QF(r, ScegliSchedaMese); QF(r, ApriSchedaMensile); QF(r, ApriRegistrazioneMultipla); QF(r, MostraBilancio);
    QF(r, ApriRicercaPrimaNota); QF(r, MostraSaldiMensili); QF(r, MostraSaldiTotali); QF(r, ApriRiepilogoPrimaNota);
    QF(r, ApriCodiciMovimento); QF(r, ModificaListaConti); QF(r, ApriModificaRegistrazioni); QF(r, ImportaParametri);
    QF(r, ApriDatiAttivita); QF(r, ApriSalvataggiDati); QF(r, ApriCopiaDatiPalmare); QF(r, ApriControlloAccessi);
    QF(r, SbloccaArchiviMultiutenza); QF(r, RipristinaArchiviSalvati); QF(r, ChiediAccessoUtente); QF(r, EsploraCartella);
    QF(r, ApriLogArea); QF(r, ControllaPasswordLog); QF(r, MostraRecordDocumenti); QF(r, MostraFileLog);
    QF(r, MostraCalcolatrice); QF(r, ApriFileShell); QF(r, ApriVersione); QF(r, MostraFileInformazioni);
    QF(r, ApriInvioAssistenza); QF(r, MostraTestoRtf); QF(r, ApriGuidaIndice); QF(r, MostraFilmati);
    // The log holds only the routine's name, without the structure it came from, so ApriRiepilogo
    // appears the same way whichever table it is registered in. Two faked routines with equal
    // names could not be told apart.
    RecServiziTrasferimenti& t = ServiziTrasferimenti;
    QF(t, ApriEvasioneParziale); QF(t, ApriRiepilogo); QF(t, ApriRiepilogoArticoli); QF(t, ApriTrasferimento);
    QF(t, AzzeraQuantitaOrdinata); QF(t, RicalcolaQuantitaOrdinata);
    QF(ServiziBanco, ApriCaricoProdotti); QF(ServiziBanco, ApriParametriDettaglio); QF(ServiziBanco, ApriVenditaDettaglio);
    RecServiziStatistiche& s = ServiziStatistiche;
    QF(s, ApriAnalisiArchivio); QF(s, ApriAnalisiFatturato); QF(s, ApriAnalisiMagazzino); QF(s, ApriAnalisiPrimaNota);
    QF(s, ApriVariazioneFatturato); QF(s, ApriVariazioneVendite);
    QF(ServiziAvvio, ApriScadenzario); QF(ServiziAvvio, ApriInventarioMagazzino); QF(ServiziAvvio, ControllaIntegritaArchivi);
    QF(ServiziAvvio, ApriDatiSistema); QF(ServiziPrimaNota, ScegliContoAttivo);
#undef QF
    // Hooks that are free variables, or whose logged name is written by hand, skip the macro. The
    // text given here is what the expected rows and Risposte must use, as with "StampaAnagrafica",
    // which drops the first part of the hook's name.
    Finto(ApriScriviLettere, "ApriScriviLettere");
    Finto(::ApriStampaAnagrafica, "StampaAnagrafica");
    Finto(::ApriRicerca, "ApriRicerca");
    Finto(ServiziStampaDoc.ApriStampaEtichette, "ApriStampaEtichette");
    Finto(ServiziStampaDoc.ApriStampaModulo, "ApriStampaModulo");
    Finto(::ApriRicercaPnotaMag, "ApriRicercaPnotaMag");
    Finto(ApriEmailElenco, "ApriEmailElenco");
    Finto(ApriImportaDocumenti, "ApriImportaDocumenti");
    Finto(ApriEditorLettere, "ApriEditorLettere");
    Finto(CreaCodiceScadenza, "CreaCodiceScadenza");
    Finto(ApriVideoCorsi, "ApriVideoCorsi");
    // Written by hand instead of through Finto: the kind and the two flags are recorded, while the
    // closing ",0,0,0" is fixed text. A row on this routine therefore compares the kind and the
    // flags.
    ApriCancellaFattura = [](uint32_t t, bool p, bool s, int, int, int32_t) {
      Chiamate.push_back("ApriCancellaFattura(" + Testo(t) + "," + Testo(p) + "," + Testo(s) + ",0,0,0)");
    };
    ApriCancellaDdt = [](uint32_t t, bool p, bool s, int, int, int32_t) {
      Chiamate.push_back("ApriCancellaDdt(" + Testo(t) + "," + Testo(p) + "," + Testo(s) + ",0,0,0)");
    };
  }
  // Number of boxes since the last ModalDriver::Reset whose text contains the "not available"
  // message, with or without other words around it.
  static int NonDisponibili() {
    int n = 0;
    // The comparison yields a bool, which adds 1 for a match and 0 otherwise.
    for (auto& r : ModalDriver::Shown()) n += r.Text.find(kFunzioneNonDisponibile) != std::string::npos;
    return n;
  }
};

// One command and what it must do: its menu path, the calls in the joined form of Unisci, and the
// refresh set of its table row. Rows written with two values get no refresh. Empty calls mean that
// no faked routine may run, though the command may still show a dialog.
struct Atteso {
  std::string voce, chiamate;
  unsigned aggiorna = 0;
};

// What each command runs, after the tables of the main window's commands.
std::vector<Atteso> Attesi() {
  // Built afresh at each call because some rows contain paths read from the program's folder
  // settings, which must already be in place when the list is made.
  std::vector<Atteso> v;
  const std::string cartella = CartelleProgramma.CartellaProgramma;
  const std::pair<const char*, const char*> archivi[] = {{"Clienti", "Cli"}, {"Fornitori", "For"}, {"Articoli", "Art"}, {"Personale", "Per"}};
  for (auto [nome, a] : archivi) {
    const std::string an = std::string("Anagrafica/") + nome + "/", ar = std::string("Archivi/") + nome + "/", x = a;
    v.push_back({an + "Nuovo", "InserisciElemento(" + x + ",0,1,0,0)"});
    // One routine serves three items, told apart by the second argument alone: 0 for Modifica, 1
    // for Visualizza and 2 for Cancella. Swapping two of them would open the archive in the wrong
    // mode while still calling the right routine.
    v.push_back({an + "Modifica", "ModificaElementi(" + x + ",0)"});
    v.push_back({an + "Visualizza", "ModificaElementi(" + x + ",1)"});
    v.push_back({an + "Cancella", "ModificaElementi(" + x + ",2)"});
    // The print asks for the elements first; the fake archives are all named "Articoli".
    v.push_back({an + "Stampa", "ApriRicerca(" + x + ",\"Articoli da stampare\",0,1,0,0,0,0) StampaAnagrafica(" + x + ",0)"});
    v.push_back({an + "Modifica Rapida", "ApriModificaRapida(" + x + ")"});
    v.push_back({an + "Ordina", "MostraOrdinaArchivio(" + x + ")"});
    v.push_back({an + "Etichette", "ApriStampaEtichette(" + x + ",1,1,0,0)"});
    v.push_back({an + "Moduli", "ApriStampaModulo(" + x + ",1,1)"});
    v.push_back({an + "Lettere/Documenti", "ApriScriviLettere(" + x + ",1,1,0,0)"});
    // Only customers and suppliers have the alert mails. The flag is 1 when the mail goes to
    // everyone and 0 when a search comes first.
    if (x == "Cli" || x == "For") {
      v.push_back({an + "Email di ALLERTA a Tutti", "ApriEmailElenco(" + x + ",1)"});
      v.push_back({an + "Email di ALLERTA con Ricerca", "ApriEmailElenco(" + x + ",0)"});
    }
    // The runs of blanks and the lone quote are part of the captions. The paths must match the
    // menu character by character, because the closing check looks up each menu path in the set
    // built from these rows.
    v.push_back({ar + "Dati      Campi", "ApriDatiCampi(" + x + ",1)"});
    v.push_back({ar + "Rinomina  \"", "ApriDatiCampi(" + x + ",0)"});
    v.push_back({ar + "Attiva    \"", "ApriPersonalizzaAnagrafica(" + x + ",0)"});
    v.push_back({ar + "Assegna   \"", "ApriCorrispondenzaCampi(" + x + ")"});
    // The four structure items share one routine, and the second argument picks the change: 1
    // length, 2 delete, 3 add, 4 move.
    v.push_back({ar + "Lunghezza  \"", "ApriStrutturaArchivio(" + x + ",1)"});
    v.push_back({ar + "Cancella  \"", "ApriStrutturaArchivio(" + x + ",2)"});
    v.push_back({ar + "Aggiungi  \"", "ApriStrutturaArchivio(" + x + ",3)"});
    v.push_back({ar + "Sposta    \"", "ApriStrutturaArchivio(" + x + ",4)"});
    // Import and update are the same routine, with 1 for Importa and 0 for Aggiorna.
    v.push_back({ar + "Importa", "ApriImportaDati(" + x + ",1)"});
    v.push_back({ar + "Aggiorna", "ApriImportaDati(" + x + ",0)"});
    // The only row of this loop with a refresh; the others leave the window as it is.
    v.push_back({std::string("Utilità/Parametri/Archivio/") + nome, "ApriParametriArchivio(" + x + ")", kR3});
    v.push_back({std::string("Archivi/Tabelle/") + nome + "/Scegli ...", "ScegliTabellaCampo(" + x + ")"});
    v.push_back({"Analisi/Archivio " + std::string(nome), "ApriAnalisiArchivio(" + x + ")"});
  }
  // Under stock: the fake items have no minimum-stock field, so the list does not open.
  v.push_back({"Anagrafica/Articoli/Sottoscorta", "ApriRicerca(Art,\"Articoli da stampare\",0,1,0,0,0,0)"});
  v.push_back({"Anagrafica/Articoli/Importa Articoli", "ApriImportaDatiArticoli(Art,1)"});
  v.push_back({"Anagrafica/Articoli/Aggiorna prezzi", "ApriImportaDatiArticoli(Art,0)"});
  v.push_back({"Anagrafica/Personale/Apri", "ApriArchivioContatti()", kR3});
  v.push_back({"Archivi/Personale/Apri", "ApriArchivioContatti()", kR3});
  // Five routines from one click, compared as one string, so their order counts as well as their
  // arguments: the archive is created, then its parameters, fields and matches are set, and only
  // then is it opened again.
  v.push_back({"Archivi/Personale/Crea Nuovo Archivio",
               "ApriCreaArchivio() ApriParametriArchivio(Per) ApriDatiCampi(Per,1) ApriCorrispondenzaCampi(Per) "
               "RiapriArchivioContatti()"});
  // The first argument is the mode: 1 renames, 2 duplicates, 3 copies elements. Renaming and
  // duplicating go on to the archive's parameters, while copying stops after its one call.
  v.push_back({"Archivi/Personale/Rinomina Archivio \"", "ApriDuplicaArchivio(1) ApriParametriArchivio(Per)"});
  v.push_back({"Archivi/Personale/Duplica Archivio \"", "ApriDuplicaArchivio(2) ApriParametriArchivio(Per)"});
  v.push_back({"Archivi/Personale/Copia Elementi", "ApriDuplicaArchivio(3)"});
  v.push_back({"Archivi/Personale/Cancella Archivio", "CancellaArchivio()", kR3});
  // The number belongs to the archive beside it, not to the caption: the payment terms are 37 for
  // customers and 29 for suppliers, while price list and discount use 21 and 20 for both.
  const std::tuple<const char*, const char*, int> tabelle[] = {
      {"Clienti/Listino", "Cli", 21}, {"Clienti/Condizioni di Pagamento", "Cli", 37}, {"Clienti/Sconti", "Cli", 20},
      {"Fornitori/Listino", "For", 21}, {"Fornitori/Condizioni di Pagamento", "For", 29}, {"Fornitori/Sconti", "For", 20},
      {"Articoli/Aliquote IVA", "Art", 5}, {"Articoli/Unità di Misura", "Art", 4}, {"Articoli/Sconti sulle Vendite", "Art", 11},
      {"Articoli/Sconti sugli Acquisti", "Art", 61}, {"Articoli/Taglia-Misura", "Art", 50}, {"Articoli/Colore", "Art", 51},
      {"Articoli/Ricarico in %", "Art", 15}};
  for (auto [voce, a, n] : tabelle)
    v.push_back({std::string("Archivi/Tabelle/") + voce, "ApriTabellaCampo(" + std::string(a) + "," + std::to_string(n) + ")"});
  v.push_back({"Archivi/Tabelle/Clienti/Scadenze", "ScegliCodiceScadenze(Cli)"});
  v.push_back({"Archivi/Tabelle/Fornitori/Scadenze", "ScegliCodiceScadenze(For)"});
  // The second argument follows the side: 1 for the customers' receipts, 0 for the suppliers'
  // payments.
  v.push_back({"Archivi/Tabelle/Clienti/Incassi", "ApriTipiPagamento(Cli,1,0,\"\")"});
  v.push_back({"Archivi/Tabelle/Fornitori/Pagamenti", "ApriTipiPagamento(For,0,0,\"\")"});
  // The 7 is the last price table used, which the menu test stores in TabPrz before clicking.
  // Change one and the other must follow.
  v.push_back({"Archivi/Tabelle/Articoli/Prezzi x Quantità", "ApriTabellaPrezzi(7,0)"});
  // One numbering runs through both groups: 0 to 2 are the customer codes, 3 to 5 the article
  // codes and 6 the article type.
  const std::pair<const char*, int> categorie[] = {
      {"Categorie Clienti/Cod Cli 1", 0}, {"Categorie Clienti/Cod Cli 2", 1}, {"Categorie Clienti/Cod Cli 3", 2},
      {"Categorie Articoli/Cod Artc 1", 3}, {"Categorie Articoli/Cod Artc 2", 4}, {"Categorie Articoli/Cod Artc 3", 5},
      {"Categorie Articoli/Tipo Artc", 6}};
  for (auto [voce, k] : categorie) v.push_back({std::string("Analisi/") + voce, "ApriCategorie(" + std::to_string(k) + ")", kR4});
  // The same seven categories under the tables menu, with shorter group names. Each must carry the
  // same number and refresh as its counterpart above, so that both paths open the same category.
  const std::pair<const char*, int> gemelle[] = {{"Clienti/Cod Cli 1", 0}, {"Clienti/Cod Cli 2", 1}, {"Clienti/Cod Cli 3", 2},
                                                 {"Articoli/Cod Artc 1", 3}, {"Articoli/Cod Artc 2", 4},
                                                 {"Articoli/Cod Artc 3", 5}, {"Articoli/Tipo Artc", 6}};
  for (auto [voce, k] : gemelle)
    v.push_back({std::string("Archivi/Tabelle/") + voce, "ApriCategorie(" + std::to_string(k) + ")", kR4});

  // Documents, by kind.
  const std::pair<const char*, int> tipi[] = {{"Vendite/Preventivi/", 4}, {"Vendite/Ordini/", 3}, {"Vendite/DdT/", 2},
                                              {"Vendite/Fatture/", 1},    {"Acquisti/Ordini/", 7}, {"Acquisti/DdT/", 6},
                                              {"Acquisti/Fatture/", 5}};
  for (auto [base, tipo] : tipi) {
    const std::string b = base, k = std::to_string(tipo);
    const bool fattura = tipo == 1 || tipo == 5;
    // Printing, exporting and the deletions that touch updates refresh the window for invoices
    // only; for the other kinds the same items carry no refresh.
    const unsigned r1 = fattura ? static_cast<unsigned>(kR1) : 0u;
    // The caption follows the gender of the noun: "Nuova" for the two invoice kinds, "Nuovo" for
    // the rest. For a sales invoice the call reads ApriDocumentoDaMenu(1,1,0,0,0,0,1,1).
    v.push_back({b + (fattura ? "Nuova" : "Nuovo"), "ApriDocumentoDaMenu(" + k + ",1,0,0,0,0,1,1)", kR2});
    v.push_back({b + "Modifica", "ApriDocumentoDaMenu(" + k + ",3,0,1,0,0,1,0)", kR2});
    v.push_back({b + "Stampa", "ApriStampaDocumenti(" + k + ",1)", r1});
    v.push_back({b + "Esporta", "ApriStampaDocumenti(" + k + ",0)", r1});
    // The second argument chooses the use of the summary: 1 here, 2 for the register, 3 for the
    // accounting export, and 0 for recording receipts or payments further down.
    v.push_back({b + "Riepilogo", "ApriRiepilogo(" + k + ",1)", kR2});
    // Kind 3 gives this item another caption, but the routine and its argument stay the same.
    v.push_back({b + (tipo == 3 ? "Merce da Ordinare" : "Riepilogo Articoli"), "ApriRiepilogoArticoli(" + k + ")"});
    v.push_back({b + "Importa", "ApriImportaDocumenti(" + k + ",0)"});
    // The second argument separates the deletions: 0 removes only the documents and 3 checks them.
    // The value 1 is kept for kinds 2 to 4, and 2 for the sales invoice item after the loop.
    v.push_back({b + "Cancella/solo i Documenti", "ApriCancellaDocumenti(" + k + ",0)"});
    v.push_back({b + "Cancella/Controllo dei Documenti", "ApriCancellaDocumenti(" + k + ",3)"});
    if (tipo >= 2 && tipo <= 4) v.push_back({b + "Cancella/Aggiorna Domande Testata", "ApriCancellaDocumenti(" + k + ",1)"});
    // Only DdT and invoices offer deletions that also deal with the updates, and each goes to its
    // own hook. Kind 6, for example, expects ApriCancellaDdt(6,0,0,0,0,0) for the documents and
    // ApriCancellaDdt(6,0,1,0,0,0) for the updates alone.
    if (tipo == 2 || tipo == 6 || fattura) {
      const std::string r = fattura ? "ApriCancellaFattura(" : "ApriCancellaDdt(";
      v.push_back({b + "Cancella/Documenti e Aggiornamenti", r + k + ",0,0,0,0,0)", r1});
      v.push_back({b + "Cancella/solo gli Aggiornamenti", r + k + ",0,1,0,0,0)", r1});
    }
    if (fattura) {
      v.push_back({b + (tipo == 1 ? "Registro Vendite" : "Registro Acquisti"), "ApriRiepilogo(" + k + ",2)", kR2});
      v.push_back({b + "Esporta Dati x Contabilità", "ApriRiepilogo(" + k + ",3)", kR2});
    }
    // Orders, sales and purchase alike, can be partly fulfilled and have their ordered quantities
    // recomputed or zeroed. The caption speaks of committed stock for kind 3 and of incoming stock
    // for kind 7.
    if (tipo == 3 || tipo == 7) {
      v.push_back({b + "Evasione Parziale", "ApriEvasioneParziale(" + k + ")"});
      v.push_back({b + (tipo == 3 ? "Ricalcola Quantità Impegnata" : "Ricalcola Quantità in Arrivo"),
                   "RicalcolaQuantitaOrdinata(" + k + ",0)"});
      v.push_back({b + "Azzera solo \" \"", "AzzeraQuantitaOrdinata(" + k + ")"});
    }
  }
  // These three belong to sales invoices alone, so they stay outside the loop over the kinds.
  v.push_back({"Vendite/Fatture/Cancella/Aggiorna Dati/Domande", "ApriCancellaDocumenti(1,2)"});
  v.push_back({"Vendite/Fatture/Crea Fattura PA", "ApriStampaDocumenti(1,3)", kR1});
  v.push_back({"Vendite/Fatture/Crea file Filconad", "ApriStampaDocumenti(1,2)", kR1});
  // The position in this array is the argument the command must pass: 0 to 5 are sales transfers,
  // 6 to 9 sales duplicates, 10 to 12 purchase transfers and 13 to 15 purchase duplicates. A path
  // inserted in the middle would shift all the numbers after it.
  const char* trasferimenti[16] = {
      "Vendite/Preventivi/Trasferisci negli Ordini", "Vendite/Preventivi/Trasferisci nei DdT",
      "Vendite/Preventivi/Trasferisci nelle Fatture", "Vendite/Ordini/Trasferisci nei DdT",
      "Vendite/Ordini/Trasferisci nelle Fatture", "Vendite/DdT/Trasferisci nelle Fatture", "Vendite/Preventivi/Duplica",
      "Vendite/Ordini/Duplica", "Vendite/DdT/Duplica", "Vendite/Fatture/Duplica", "Acquisti/Ordini/Trasferisci nei DdT",
      "Acquisti/Ordini/Trasferisci nelle Fatture", "Acquisti/DdT/Trasferisci nelle Fatture", "Acquisti/Ordini/Duplica",
      "Acquisti/DdT/Duplica", "Acquisti/Fatture/Duplica"};
  for (int n = 0; n < 16; ++n) v.push_back({trasferimenti[n], "ApriTrasferimento(" + std::to_string(n) + ")"});
  const std::pair<const char*, int> parametri[] = {{"Preventivi", 4}, {"Ordini da Clienti", 3}, {"DdT di Vendita", 2},
                                                   {"Fatture", 1}, {"Ordini a Fornitore", 7}, {"DdT di Acquisto", 6},
                                                   {"Fatture di Acquisto", 5}};
  // Two calls are expected, the choice of the number series and then the parameters, both with the
  // same kind: Fatture gives "ScegliBollettario(1,1) ApriParametriDocumento(1)".
  for (auto [voce, tipo] : parametri)
    v.push_back({std::string("Utilità/Parametri/Documenti/") + voce,
                 "ScegliBollettario(" + std::to_string(tipo) + ",1) ApriParametriDocumento(" + std::to_string(tipo) + ")"});
  v.push_back({"Vendite/Vendita al Dettaglio", "ApriVenditaDettaglio(1)", kR1});
  // Receipts and payments are the summary opened with 0, on sales invoices (1) and purchase
  // invoices (5).
  v.push_back({"Vendite/Registra Incassi", "ApriRiepilogo(1,0)", kR2});
  v.push_back({"Acquisti/Registra Pagamenti", "ApriRiepilogo(5,0)", kR2});
  v.push_back({"Acquisti/Carico Manuale", "ApriCaricoProdotti(0)", kR1});
  for (const char* voce : {"Preventivi", "Ordini", "DdT", "Fatture", "Tutti"})
    v.push_back({std::string("Vendite/Visualizza doc. in PDF/") + voce, ""});  // the file chooser, cancelled
  // The year dialog is not among the fakes, so nothing is logged here. A test of its own covers
  // the values it accepts.
  v.push_back({"Vendite/Cambio Anno Contabile", ""});
  v.push_back({"Acquisti/Cambio Anno Contabile", ""});

  // Statements.
  for (auto [nome, a] : {std::pair<const char*, const char*>{"Clienti", "Cli"}, {"Fornitori", "For"}}) {
    const std::string b = std::string("E/Conti/") + nome + "/", x = a;
    v.push_back({b + "Modifica", "ApriEstrattoConto(" + x + ")"});
    // One routine covers five items by its first argument: 1 searches, 0 prints, 4 writes the PDF,
    // 2 summarises and 3 deletes.
    v.push_back({b + "Ricerca", "ApriStampaEstrattoConto(1," + x + ")"});
    v.push_back({b + "Stampa", "ApriStampaEstrattoConto(0," + x + ")"});
    v.push_back({b + "Crea E/C in PDF", "ApriStampaEstrattoConto(4," + x + ")"});
    v.push_back({b + "Riepilogo", "ApriStampaEstrattoConto(2," + x + ")"});
    v.push_back({b + "Cancella", "ApriStampaEstrattoConto(3," + x + ")"});
    // Here the side is passed as a number, 1 for customers and 2 for suppliers, where the other
    // statement rows pass the archive.
    v.push_back({b + "Registra movimento", std::string("ApriRegistraMovimento(") + (x == "Cli" ? "1" : "2") + ")", kR5});
    v.push_back({b + "Aggiorna Dati E/C in Anagrafica", "AggiornaDatiEC(" + x + ")"});
    v.push_back({b + "Riscrivi/Ottimizza", "RiscriviArchivioEC(" + x + ")"});
  }

  // Warehouse.
  const std::vector<Atteso> magazzino = {
      {"Visualizza Prima Nota", "ApriPrimaNotaMagazzino()"},
      {"Inventario Manuale", "ApriValorizzazioneMagazzino(0)"},
      {"Inventario Automatico", "ApriValorizzazioneMagazzino(1)"},
      {"Rotazione del Magazzino", "CalcolaRotazioneMagazzino()"},
      {"Carica Merce da Inventario", "ApriCaricoProdotti(1)", kR1},
      {"Sposta Merce fra Magazzini", "ApriCaricoProdotti(2)", kR1},
      {"Scarica Merce  . . .", "ApriVenditaDettaglio(0)", kR1},
      {"Ricerca", "ApriRicercaPnotaMag(\"\",\"\",0)"},
      {"Grafici", "ApriAnalisiMagazzino()"},
      {"Quantità Attuale .../Visualizza / Ricerca", "ApriMovimentiQta(0,0,0)"},
      {"Quantità Attuale .../Ricalcola Quantità ...", "CalcolaQtaAttuale(0,0)"},
      {"Quantità Attuale .../Riscrivi Movimenti", "ApriCancellaPnotaMag(1,1)"},
      {"Quantità Attuale .../Cancella Movimenti", "ApriCancellaPnotaMag(0,1)"},
      {"Listino Personalizzato", "ApriListinoPersonale(Cli,0,0)"},
      {"Stampa Clienti con Listino P.", "StampaListiniPersonali(Cli)"},
      {"Produzione/Inserisci Distinta Base", "ApriDistintaBase(Art,0)"},
      {"Produzione/Modifica Distinta Base", "ApriDistintaBase(Art,1)"},
      {"Produzione/Produzione Manuale", "ApriProduzione(Art,0,0)"},
      {"Produzione/Stampa articoli con D. Base", "StampaDistinteArticoli(Art)"},
      {"Produzione/Trasforma D.B. prec. al 2011", ""},  // the question, answered No
      {"Produzione/Aggiorna Costi di Produzione", "AggiornaCostoProduzione(Art)"},
      {"Calcola/Aggiorna/Prezzo di Listino", "ApriCalcoloListino()"},
      {"Calcola/Aggiorna/Media delle Vendite", "AggiornaMediaVendite(0)"},
      {"Calcola/Aggiorna/Scorta Minima", "AggiornaMediaVendite(1)"},
      {"Calcola/Aggiorna/Quantità Iniziale", "AggiornaMediaVendite(2)"},
      {"Calcola/Aggiorna/Listino Personalizzato", "ApriListiniPersonalizzati()"},
      {"Calcola/Aggiorna/Inventario/Calcola Dati per Inventario", "ApriInventarioMagazzino(0,0,0,0)"},
      {"Calcola/Aggiorna/Inventario/Riporta Saldi iniziali nel Magazzino", "ApriInventarioMagazzino(1,0,0,0)"},
      {"Calcola/Aggiorna/Inventario/Riallinea Magazzino", "ChiediDataRiallineamento(0,0,0)"},  // then No
      {"Riscrivi Prima Nota", "ApriCancellaPnotaMag(1,0)"},
      {"Cancella Prima Nota", "ApriCancellaPnotaMag(0,0)"}};
  // The warehouse rows are written without their menu name, which is added here: "Ricerca" becomes
  // "Magazzino/Ricerca". The refresh is copied too, since the three goods-movement rows have one.
  for (const Atteso& a : magazzino) v.push_back({"Magazzino/" + a.voce, a.chiamate, a.aggiorna});

  // Cash journal, due dates, analyses.
  const std::vector<Atteso> altri = {
      {"P. nota/. . .", "ScegliContoAttivo(1)"},
      {"P. nota/Scegli Conto", "ScegliContoAttivo(1)"},
      {"P. nota/Apri Scheda di P.N.", "ScegliSchedaMese(0,1) ApriSchedaMensile()"},
      {"P. nota/Mese prec", "ApriSchedaMensile()"},
      {"P. nota/Mese att", "ApriSchedaMensile()"},
      {"P. nota/Registrazioni di P.N.", "ApriRegistrazioneMultipla()"},
      {"P. nota/Bilancio", "MostraBilancio()"},
      {"P. nota/Grafici", "ApriAnalisiPrimaNota()"},
      {"P. nota/Ricerca", "ApriRicercaPrimaNota()"},
      {"P. nota/Saldi Mensili", "MostraSaldiMensili()"},
      {"P. nota/Totali Conti", "MostraSaldiTotali()"},
      {"P. nota/Riepilogo", "ApriRiepilogoPrimaNota()"},
      {"P. nota/Codici Movimento", "ApriCodiciMovimento(1)"},
      {"P. nota/Conti", "ModificaListaConti()"},
      {"P. nota/Modifica da .. a", "ApriModificaRegistrazioni(\"\",1,0,\"\")"},
      {"P. nota/Cancella", "ApriModificaRegistrazioni(\"\",1,2,\"\")"},
      {"Scadenze/Modifica", "ApriScadenzario(0,0,0)"},
      {"Scadenze/Ricerca", "ApriScadenzario(1,0,0)"},
      {"Scadenze/Odierne", "ApriScadenzario(1,0,1)"},
      {"Scadenze/Settimanali", "ApriScadenzario(1,0,2)"},
      {"Scadenze/Mensili", "ApriScadenzario(1,0,3)"},
      {"Scadenze/In ... scadenza", "ApriScadenzario(1,0,5)"},
      {"Scadenze/Cancella", "ApriScadenzario(1,1,0)"},
      {"Scadenze/Scadenzari", "ApriScadenzari()"},
      {"Analisi/Prima Nota Contabile", "ApriAnalisiPrimaNota()"},
      {"Analisi/Prima Nota Magazzino", "ApriAnalisiMagazzino()"},
      {"Analisi/Fatture Emesse", "ApriAnalisiFatturato(1)"},
      {"Analisi/Variazione Magazzino", "ApriVariazioneVendite()"},
      {"Analisi/Variazione Fatturato", "ApriVariazioneFatturato(1)"},
      {"Analisi/Calcolatrice", "MostraCalcolatrice(\"\")"},
      // Utilities.
      {"Utilità/Calcolatrice", "MostraCalcolatrice(\"\")"},
      {"Utilità/Parametri/Vendita/Vendita al dettaglio", "ApriParametriDettaglio(1)"},
      {"Utilità/Parametri/Acquisto/Carico prodotti", "ApriParametriDettaglio(0)"},
      {"Utilità/Parametri/Importa .../Dati Sistema", "ImportaParametri(1)"},
      {"Utilità/Parametri/Importa .../Personalizzazione", "ImportaParametri(0)"},
      {"Utilità/Parametri/Dati Utente", "ApriDatiAttivita(0,0)"},
      {"Utilità/Dati Sistema", "ApriDatiSistema(0,1)"},
      {"Utilità/Word Interno", "ApriEditorLettere(\"\")"},
      {"Utilità/Codici Scadenze", "CreaCodiceScadenza(\"\",1,\"\")"},
      {"Utilità/Salvataggio Dati", "ApriSalvataggiDati()"},
      {"Utilità/Log Programma/Anagrafica", "ApriLogArea(\"Anagrafica\",1)"},
      {"Utilità/Log Programma/Vendite/Acquisti", "ApriLogArea(\"Vendite/Acquisti\",2)"},
      {"Utilità/Log Programma/Estratti Conto", "ApriLogArea(\"Estratti Conto\",3)"},
      {"Utilità/Log Programma/Quantità  Attuale", "ApriLogArea(\"Quantità  Attuale\",8)"},
      {"Utilità/Log Programma/Magazzino", "ApriLogArea(\"Magazzino\",4)"},
      {"Utilità/Log Programma/Prima Nota", "ApriLogArea(\"Prima Nota\",5)"},
      {"Utilità/Log Programma/Scadenze", "ApriLogArea(\"Scadenze\",6)"},
      {"Utilità/Log Programma/Documenti", "ControllaPasswordLog() MostraRecordDocumenti()"},
      {"Utilità/Lista Errori", "MostraFileLog(\"Lista Errori\",\"" + PercorsoLogErrori() + "\",0)"},
      {"Utilità/Esporta Archivi", "ApriCopiaDatiPalmare()"},
      {"Utilità/Controllo Accessi", "ApriControlloAccessi()"},
      {"Utilità/Sblocca Archivi", "SbloccaArchiviMultiutenza()"},
      {"Utilità/Controllo Archivi", "ControllaIntegritaArchivi(1)"},
      {"Utilità/Importa e Ripristina Archivi", "RipristinaArchiviSalvati()"},  // answered false: the program goes on
      {"Utilità/Metti in Pausa", "ChiediAccessoUtente(1)"},
      {"Utilità/Apri Cartella .../Livello superiore", "EsploraCartella(\"" + CartellaSuperiore(cartella) + "\")"},
      {"Utilità/Apri Cartella .../Programma", "EsploraCartella(\"" + cartella + "\")"},
      {"Utilità/Apri Cartella .../Archivi", "EsploraCartella(\"" + Cartelle.CartellaArchivi + "\")"},
      {"Utilità/Apri Cartella .../di Scambio (Pdf)", "EsploraCartella(\"" + Cartelle.CartellaScambio + "\")"},
      // Help.
      {"Help/Avvia Teleassistenza", "ApriFileShell(\"" + CreaPercorsoTeleassistenza() + "\")"},
      {"Help/Aggiornamenti online", ""},  // the question and the browser
      {"Help/Versione", "ApriVersione()"},
      {"Help/Scrivi email a Velk srl", ""},  // the mail client
      {"Help/Assistenza Telefonica", "MostraFileInformazioni(\"File \"Assistenza Telefonica\" non trovato\")"},
      {"Help/Invio Dati in Assistenza", "ApriInvioAssistenza()"},
      {"Help/Elenco Aggiornamenti", "MostraTestoRtf(\"Aggiornamenti\",\"" + PercorsoProgramma("qoAggior.rtf") + "\")"},
      {"Help/Manuale", "ApriGuidaIndice()"},
      {"Help/Manuale in PDF", "ApriFileShell(\"" + CreaPercorsoManualePdf() + "\")"},
      {"Help/Caratteristiche del programma", "ApriFileShell(\"" + CreaPercorsoCaratteristiche() + "\")"},
      {"Help/Video Introduttivo", ""},  // no lessons installed
      {"Help/Video Corsi", "ApriVideoCorsi()"}};
  // These rows already hold full paths and need no prefix.
  v.insert(v.end(), altri.begin(), altri.end());
  return v;
}

// Alt with a letter opens one item of a menu: no two items of the same menu (nor two menus of
// the bar) mark the same letter.
TEST_F(ComandiTest, NoTwoItemsOfAMenuShareTheirAccelerator) {
  TForm1 f;
  ASSERT_NE(f.Menu, nullptr);
  // A std::function rather than a plain lambda variable, because the check calls itself for each
  // submenu.
  std::function<void(TMenuItem&, const std::string&)> controlla = [&](TMenuItem& padre, const std::string& dove) {
    // A new map for each menu, so a letter may be used again in another menu or submenu.
    std::map<char, std::string> lettere;
    for (int i = 0; i < padre.Count(); ++i) {
      TMenuItem& v = *padre.Items(i);
      const std::string& c = v.Caption;
      // Stopping one short of the end means that a marker always has a character after it. A
      // closing "&" marks nothing, and an empty caption is passed over.
      for (size_t k = 0; k + 1 < c.size(); ++k) {
        if (c[k] != '&') continue;
        // A doubled "&" is a literal ampersand, not a marker. In "A&&B &C" both characters are
        // skipped and the search goes on to find "c".
        if (c[k + 1] == '&') {
          ++k;
          continue;
        }
        // Compared in lower case, since Alt with a letter takes no account of case. The cast to
        // unsigned char is needed because tolower is undefined for negative values, which bytes of
        // accented letters can be.
        const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c[k + 1])));
        // When the letter is already taken, emplace leaves the first caption in place, so the
        // message can name both items.
        auto [it, nuova] = lettere.emplace(l, c);
        EXPECT_TRUE(nuova) << dove << ": \"" << it->second << "\" e \"" << c << "\"";
        // Only the first marker of a caption counts.
        break;
      }
      // Done for every item, whether or not its caption marks a letter. The path grows on the way
      // down, so that a failure tells which menu it was found in.
      controlla(v, dove + "/" + StripAccelerator(c));
    }
  };
  // The bar goes through the same check as any other menu, which covers its top-level entries.
  controlla(f.Menu->Items, "barra");
}

TEST_F(ComandiTest, EveryMenuItemRunsItsRoutineWithItsArgumentsAndRefreshes) {
  OpzioniComuni.ComandiRiservati = true;
  TabPrz.UltimaTabellaPrezzi = 7;
  // The remote assistance row expects the program to be opened, so a file is put at its path
  // before the clicks and removed at the end of the test.
  ForceDirectories(ExtractFilePath(CreaPercorsoTeleassistenza()));
  qortest::WriteFileBytes(CreaPercorsoTeleassistenza(), "x");
  FingiTutto();
  // A true answer would close the program, while the loop still has to click the remaining items
  // on this same window.
  Risposte["RipristinaArchiviSalvati"] = false;
  TForm1 f;
  std::set<std::string> viste;
  for (const Atteso& a : Attesi()) {
    // Remembers the paths tried, for the comparison with the real menus after the loop.
    viste.insert(a.voce);
    TMenuItem* v = f.Voce(a.voce);
    // Stops the test when the item is not found, since the pointer is used further on.
    ASSERT_NE(v, nullptr) << a.voce;
    const ComandoPrincipale* c = f.Comando(a.voce);
    ASSERT_NE(c, nullptr) << a.voce;
    // Compares the refresh set written in the command table. That a refresh really takes place is
    // checked by a later test.
    EXPECT_EQ(c->Aggiorna, a.aggiorna) << a.voce;
    Chiamate.clear();
    ModalDriver::Reset();
    v->OnClick(v);  // hidden or disabled items too: what they show is the menus' business
    EXPECT_EQ(Unisci(Chiamate), a.chiamate) << a.voce;
    // Needed above all for the rows with no calls: without it, a command that showed only the "not
    // available" box would look the same as one that rightly ran no fake.
    EXPECT_EQ(NonDisponibili(), 0) << a.voce;
  }
  EXPECT_FALSE(f.ChiusuraFatta);
  // Every command of the menus is in the table, and nothing else is.
  for (auto& [percorso, v] : f.Voci)
    if (percorso.find('/') != std::string::npos && v->Count() == 0) {
      // Reached only by items that have a parent menu and no children. A new menu item without a
      // row in Attesi fails here.
      EXPECT_TRUE(viste.count(percorso)) << percorso;
      EXPECT_NE(f.Comando(percorso), nullptr) << percorso;
    }
  // Each expected path was found among the commands above, so a command that no row mentions makes
  // the two sizes differ.
  EXPECT_EQ(f.Comandi.size(), viste.size());
  DeleteFile(CreaPercorsoTeleassistenza());
}

// The tool buttons and the side-bar buttons run what their menu item runs.
TEST_F(ComandiTest, ToolAndSideBarButtonsRunTheirMenuItemsCommand) {
  OpzioniComuni.ComandiRiservati = true;
  FingiTutto();
  ImpostaMenuOrizzontale(true);
  TForm1 f;
  f.AggiornaPannelli();
  // Runs one click on an empty log and returns its calls, so that a menu item and its button can
  // be compared as two separate runs.
  auto esegui = [](const std::function<void()>& clic) {
    Chiamate.clear();
    clic();
    return Unisci(Chiamate);
  };
  int provati = 0;
  for (auto& [chiave, b] : f.Pulsanti) {
    ASSERT_NE(b->MenuItem, nullptr) << chiave;
    // Buttons that follow settings, and those of the fourth archive, off here.
    if (!b->Visible || !b->Enabled || !b->MenuItem->Visible || !b->MenuItem->Enabled) continue;
    // The expected text comes from clicking the menu item, not from a table: this test proves that
    // the two agree, while the menu test proves that the item itself is right.
    const std::string atteso = esegui([v = b->MenuItem] { v->OnClick(v); });
    // Leaves out commands on the fourth archive, recognised by "Per" as the first argument or by
    // the call that opens the contacts.
    if (atteso.find("(Per") != std::string::npos || atteso == "ApriArchivioContatti()") continue;
    EXPECT_EQ(esegui([b = b] { b->Click(); }), atteso) << chiave;
    // Two empty logs would compare equal, so a pair that does nothing must fail on its own.
    EXPECT_FALSE(atteso.empty()) << chiave;
    ++provati;
  }
  // Guards against passing without testing anything: if the settings hid or disabled most buttons,
  // the loop would skip them without a word.
  EXPECT_GT(provati, 60);
  // The side bar: its buttons against the commands of the same pages.
  const std::pair<int, std::vector<std::pair<int, std::string>>> barra[] = {
      {0, {{1, "InserisciElemento(Cli,0,1,0,0)"}, {8, "ModificaElementi(For,1)"}, {13, "ModificaElementi(Art,1)"}}},
      {1, {{0, "ApriVenditaDettaglio(1)"}, {1, "ApriRiepilogo(1,0)"}, {21, "ApriRiepilogo(1,1)"}}},
      {2, {{1, "ApriCaricoProdotti(1)"}, {2, "ApriRiepilogo(5,0)"}}},
      {6, {{2, "ApriScadenzario(1,0,1)"}, {6, "ApriScadenzari()"}}},
      {7, {{2, "ApriAnalisiFatturato(1)"}, {9, "MostraCalcolatrice(\"\")"}}}};
  for (const auto& [pagina, pulsanti] : barra) {
    // A button is clicked by its index alone, so its page must be made active first. On page 6,
    // for example, button 2 must run ApriScadenzario(1,0,1), today's due dates.
    f.JvOutlookBar1.ActivePageIndex = pagina;
    for (const auto& [i, atteso] : pulsanti)
      EXPECT_EQ(esegui([&] { f.JvOutlookBar1.ClickButton(i); }), atteso) << pagina << "/" << i;
  }
}

// Nothing registered: each command whose routine is missing shows the one "not yet" box and
// nothing else, and refreshes nothing.
TEST_F(ComandiTest, UnregisteredCommandsShowOnlyTheNotYetBox) {
  // An empty record leaves each routine in this table unset. The two deletion hooks live outside
  // it and are cleared separately; TearDown restores them.
  RoutineComandi = RecRoutineComandi{};
  ApriCancellaFattura = ApriCancellaDdt = nullptr;
  TForm1 f;
  // Commands that work without any routine, or that show nothing when they have nothing to do.
  const std::set<std::string> propri = {
      "Vendite/Cambio Anno Contabile", "Acquisti/Cambio Anno Contabile", "Help/Aggiornamenti online",
      "Help/Scrivi email a Velk srl", "Help/Avvia Teleassistenza", "Help/Video Introduttivo",
      "Utilità/Log Programma/Documenti"};
  // Goes through the window's own table instead of Attesi, so a newly added command is covered
  // without any change here.
  for (const ComandoPrincipale& c : f.Comandi) {
    if (propri.count(c.Percorso) || c.Percorso.find("Visualizza doc. in PDF") != std::string::npos) continue;
    ModalDriver::Reset();
    // A marker value: a refresh would write the real title over it, so finding it unchanged after
    // the click shows that none took place.
    f.Caption = "prima";
    f.Voce(c.Percorso)->OnClick(nullptr);
    // Exactly one box, and the test stops otherwise because the next check reads the first entry.
    ASSERT_EQ(ModalDriver::Shown().size(), 1u) << c.Percorso;
    EXPECT_EQ(ModalDriver::Shown()[0].Text, kFunzioneNonDisponibile) << c.Percorso;
    EXPECT_EQ(f.Caption, "prima") << c.Percorso;  // no refresh
  }
  EXPECT_FALSE(f.ChiusuraFatta);
}

// A routine that ran refreshes what its row names: the categories' captions after a category.
TEST_F(ComandiTest, ARoutineThatRanRefreshesTheWindow) {
  FingiTutto();
  TForm1 f;
  // The marker must be gone after the click. The category rows carry a refresh, and the real title
  // in its place is the visible sign that it ran.
  f.Caption = "prima";
  f.Voce("Analisi/Categorie Clienti/Cod Cli 2")->Click();
  EXPECT_EQ(Unisci(Chiamate), "ApriCategorie(1)");
  EXPECT_EQ(f.Caption, "QOR 8 - Qorvane");
}

// A completed restore and a refused login after the pause end the program through the normal
// close; a restore that was cancelled leaves it running.
TEST_F(ComandiTest, ACompletedRestoreAndARefusedLoginCloseTheProgram) {
  FingiTutto();
  ArchClienti = ArchFornitori = ArchArticoli = ArchPersonale = nullptr;  // the close frees them
  {
    // Each half has its own window, because the first one ends up closed and its ChiusuraFatta
    // could no longer show what the pause does.
    TForm1 f;
    Risposte["RipristinaArchiviSalvati"] = false;
    f.Voce("Utilità/Importa e Ripristina Archivi")->Click();
    EXPECT_FALSE(f.ChiusuraFatta);
    // The fake reads its answer at call time, so this second click on the same window takes the
    // other path.
    Risposte["RipristinaArchiviSalvati"] = true;
    f.Voce("Utilità/Importa e Ripristina Archivi")->Click();
    EXPECT_TRUE(f.ChiusuraFatta);
  }
  {
    TForm1 f;
    Risposte["ChiediAccessoUtente"] = true;
    f.Voce("Utilità/Metti in Pausa")->Click();
    EXPECT_FALSE(f.ChiusuraFatta);
    // After an accepted login the window must be usable again, not merely still open.
    EXPECT_TRUE(f.Voce("Vendite")->Enabled);
    Risposte["ChiediAccessoUtente"] = false;
    f.Voce("Utilità/Metti in Pausa")->Click();
    EXPECT_TRUE(f.ChiusuraFatta);
  }
}

// The mail to the maker: an empty recipient and the subject with the heading in double quotes,
// every character outside letters, digits and "-._~" percent-encoded as UTF-8.
TEST_F(ComandiTest, TheMailSubjectCarriesTheHeadingPercentEncoded) {
  // The blanks at both ends must go, while "&" and "#" must survive: unencoded, they would split
  // or cut the subject inside the address. The accented letter takes two bytes in UTF-8 and tests
  // the encoding byte by byte.
  OpzioniComuni.DatiIntestatario[0] = "  Rossi & Figli #2 Società ";
  EXPECT_EQ(OggettoRichiestaInformazioni(), "Richiesta Informazioni: \"Rossi & Figli #2 Società\"");
  TForm1 f;
  ClearShellOpenRequests();
  f.Voce("Help/Scrivi email a Velk srl")->Click();
  // A single request, checked before its text is read.
  ASSERT_EQ(ShellOpenRequests().size(), 1u);
  // Blanks become %20, the colon %3A and the quotes %22. The final "à" is the bytes C3 A0 and so
  // gives %C3%A0.
  EXPECT_EQ(ShellOpenRequests()[0],
            "mailto:?subject=Richiesta%20Informazioni%3A%20%22Rossi%20%26%20Figli%20%232%20Societ%C3%A0%22");
}

// "Aggiornamenti online": the maker's page in the browser; the program closes when the user said Si
// and the page opened. A page the desktop could not open is told with its address, and the
// program stays open whatever the answer: closed, it would leave the user with neither.
TEST_F(ComandiTest, OnlineUpdatesCloseOnYesOnlyOnceThePageOpened) {
  const std::string indirizzo = IndirizzoAggiornamenti();
  // Searching backwards from position 0 can match only at the very start, so this checks that the
  // address begins with https.
  ASSERT_EQ(indirizzo.rfind("https://", 0), 0u);
  const std::string inizio = "Errore: Impossibile aprire la pagina degli aggiornamenti: ";
  const std::string dove = "\nL'indirizzo è:\n" + indirizzo;
  // Each case pairs the user's answer with the result of opening the page. Only Yes together with
  // result 0 closes the program. Results 3, 4 and -1 each bring their own reason in the error
  // text, which always ends with the address.
  struct Caso {
    bool si;
    int desktop;  // xdg-open's answer
    bool chiude;
    std::string errore;
  } casi[] = {
      {false, 0, false, ""},
      {true, 0, true, ""},
      {false, 3, false, inizio + "su questo computer non è installato un browser." + dove},
      {true, 3, false, inizio + "su questo computer non è installato un browser." + dove},
      {true, 4, false, inizio + "il browser non l'ha aperta." + dove},
      {true, -1, false, inizio + "manca il programma \"xdg-open\" del desktop (pacchetto xdg-utils)." + dove},
  };
  for (const Caso& c : casi) {
    // Names the case in a failure message: "1 3" is the answer Yes with result 3.
    SCOPED_TRACE(std::to_string(c.si) + " " + std::to_string(c.desktop));
    ArchClienti = ArchFornitori = ArchArticoli = ArchPersonale = nullptr;  // the close frees them
    ModalDriver::Reset();
    ClearShellOpenRequests();
    // Set before the click, because the command asks the desktop while it runs.
    SetShellOpenAnswer(c.desktop);
    TForm1 f;
    qortest::Script<TFormDomand>([&c](TFormDomand& d) { (c.si ? d.Button1_si : d.Button2_no).Click(); });
    f.Voce("Help/Aggiornamenti online")->Click();
    // The page is requested once in each case, even when the answer is No: the answer decides
    // about closing, not about opening.
    EXPECT_EQ(ShellOpenRequests(), std::vector<std::string>{indirizzo});
    EXPECT_EQ(f.ChiusuraFatta, c.chiude);
    std::vector<std::string> testi;
    for (const auto& r : ModalDriver::ShownOf("TFormDomand")) testi.push_back(r.Text);
    // The question alone when the page opened, the question and the error when it did not. The
    // count is checked first because the second text is read below.
    ASSERT_EQ(testi.size(), c.errore.empty() ? 1u : 2u);
    EXPECT_NE(testi[0].find("Chiudo il programma per poter effettuare gli aggiornamenti"), std::string::npos);
    if (!c.errore.empty()) {
      EXPECT_EQ(testi[1], c.errore);
    }
  }
}

// Document files carry the year in two digits: "Cambio Anno Contabile" keeps it within 1994 to
// 2093 and refuses any other year with an error, the year unchanged.
TEST_F(ComandiTest, TheAccountingYearStaysWithinTheCenturyOfTheFiles) {
  TForm1 f;
  // A valid starting year in both fields. The refused cases must find it untouched, and the
  // accepted ones must change both fields together.
  DocAttivo.AnnoContabile = DocAttivo.AnnoLavoro = 2026;
  // The year typed and the year expected afterwards, at both edges of the range: 1993 and 2094 lie
  // one step outside, 1994 and 2093 are the last ones allowed. The refused years come first
  // because they expect the starting 2026, which an accepted year replaces.
  const std::pair<int, int> casi[] = {{1993, 2026}, {2094, 2026}, {1994, 1994}, {2093, 2093}};
  for (auto [anno, atteso] : casi) {
    ModalDriver::Reset();
    qortest::Script<TFormLeggiStr>([anno = anno](TFormLeggiStr& l) {
      // The limits of the control are widened before the value is set, so that an out-of-range
      // year gets past it and meets the command's own check.
      l.SpinEdit2.MinValue = 0;
      l.SpinEdit2.MaxValue = 9999;
      l.SpinEdit2.Value = anno;
      l.BitBtn1.Click();
    });
    f.Voce("Acquisti/Cambio Anno Contabile")->Click();
    EXPECT_EQ(DocAttivo.AnnoContabile, atteso) << anno;
    EXPECT_EQ(DocAttivo.AnnoLavoro, atteso) << anno;
    bool errore = false;
    for (auto& r : ModalDriver::Shown()) errore |= r.Text.find("non valido") != std::string::npos;
    // The error must appear exactly when the year was refused, that is, when the expected year
    // differs from the typed one.
    EXPECT_EQ(errore, anno != atteso) << anno;
  }
}

}  // namespace
}  // namespace qor_pgmcomandi_test

namespace qor_pgmcomandi_test {
namespace {

// The integrity check runs from the server station only; a client station is told so.
TEST_F(ComandiTest, TheIntegrityCheckRunsOnlyFromTheServer) {
  FingiTutto();
  TForm1 f;
  // A multi-user setup seen from station 2, a client; further down the same window becomes station
  // 1, the server.
  Rete.MultiUtenteOk = true;
  Rete.NumPostazione = 2;
  ModalDriver::Reset();
  f.Voce("Utilità/Controllo Archivi")->OnClick(nullptr);
  EXPECT_TRUE(Chiamate.empty());
  ASSERT_EQ(ModalDriver::Shown().size(), 1u);
  EXPECT_NE(ModalDriver::Shown()[0].Text.find("Opzione utilizzabile solo dal Server"), std::string::npos);
  // The setting changes while the window is open, so the command must read the station at each
  // click and not once at the start.
  Rete.NumPostazione = 1;
  f.Voce("Utilità/Controllo Archivi")->OnClick(nullptr);
  EXPECT_EQ(Unisci(Chiamate), "ControllaIntegritaArchivi(1)");
  // The network record is global and is put back to its defaults for the tests that follow.
  Rete = RecRete{};
}

}  // namespace
}  // namespace qor_pgmcomandi_test

namespace qor_pgmcomandi_test {
namespace {

// "Visualizza doc. in PDF": the chooser lists the copies of the kind by their name's prefix and the
// chosen one opens with the desktop.
TEST_F(ComandiTest, ThePdfCopiesOfAKindAreChosenAndOpened) {
  FingiTutto();
  const std::string cartella = RisolviCartella(Cartelle.CartellaDocDigitali);
  ForceDirectories(cartella);
  // Two copies with the invoice prefix and one with another. The P file must stay out of the list
  // when the invoice item is chosen.
  for (const char* n : {"F0001.pdf", "F0002.pdf", "P0001.pdf"}) qortest::WriteFileBytes(UnisciPercorso(cartella, n), "%PDF");
  TForm1 f;
  std::vector<std::string> voci;
  qortest::Script<TFormScNfil>([&voci](TFormScNfil& s) {
    EXPECT_EQ(s.Caption, "Copie Documenti in PDF");
    // Copied out because the dialog is gone by the time the list is compared. The entries are the
    // file names without folder or extension.
    voci = s.ListBox1.Items.ToVector();
    // Takes the second entry, so that a command which simply opened the first file would fail.
    s.ListBox1.Select(1);
    s.BitBtn_Ok.Click();
  });
  f.Voce("Vendite/Visualizza doc. in PDF/Fatture")->OnClick(nullptr);
  EXPECT_EQ(voci, (std::vector<std::string>{"F0001", "F0002"}));
  ASSERT_EQ(Chiamate.size(), 1u);
  // Looks only for the file name, since the folder in front of it depends on the test environment.
  EXPECT_NE(Chiamate[0].find("F0002.pdf"), std::string::npos) << Chiamate[0];
  // Cancelled: nothing opens.
  Chiamate.clear();
  f.Voce("Vendite/Visualizza doc. in PDF/Tutti")->OnClick(nullptr);
  EXPECT_TRUE(Chiamate.empty());
}

}  // namespace
}  // namespace qor_pgmcomandi_test

namespace qor_pgmcomandi_test {
namespace {

// The two warehouse commands that ask first: on Si they run their steps and say so.
TEST_F(ComandiTest, RealignmentAndBillConversionRunTheirStepsOnYes) {
  FingiTutto();
  TForm1 f;
  // Four boxes are answered: each of the two commands asks its question and then reports that it
  // has finished.
  qortest::Script<TFormDomand>([](TFormDomand& d) { d.Button1_si.Click(); }, 4);
  f.Voce("Magazzino/Calcola/Aggiorna/Inventario/Riallinea Magazzino")->OnClick(nullptr);
  // After the date come the recalculation and then the inventory, with other flags than their own
  // menu items pass: CalcolaQtaAttuale has 1,1 here and 0,0 there. The order is part of the check.
  EXPECT_EQ(Unisci(Chiamate), "ChiediDataRiallineamento(0,0,0) CalcolaQtaAttuale(1,1) ApriInventarioMagazzino(0,1,0,1)");
  // Marks bills of materials as waiting for conversion. The finished command must clear the flag,
  // which is checked after the click.
  UltPgm.DistinteDaConvertire = true;
  Chiamate.clear();
  f.Voce("Magazzino/Produzione/Trasforma D.B. prec. al 2011")->OnClick(nullptr);
  EXPECT_EQ(Unisci(Chiamate), "ConvertiDistintaBase()");
  EXPECT_FALSE(UltPgm.DistinteDaConvertire);
  std::vector<std::string> testi;
  for (auto& r : ModalDriver::Shown()) testi.push_back(r.Text);
  // The boxes are not reset between the two commands, so they count through: 0 and 1 belong to the
  // realignment, 2 and 3 to the conversion, each time the question and then the closing message.
  ASSERT_EQ(testi.size(), 4u);
  EXPECT_NE(testi[1].find("Il Magazzino è stato riallineato."), std::string::npos) << testi[1];
  EXPECT_NE(testi[3].find("Trasformazione terminata"), std::string::npos) << testi[3];
}

}  // namespace
}  // namespace qor_pgmcomandi_test
