#pragma once
// The main window's commands as one table: each row is a menu item's path, the routine it runs
// with its arguments, and the refreshes of the main window that the routine may have made stale.
// A tool button and a side-bar button run the row of their menu item.
//
// Every routine a row calls is reached through a hook named as the routine. The routines the
// program has are there from the start (RoutineComandiProgramma); those of windows still to come stay
// empty until their unit registers them, and their commands answer "Funzione non ancora
// disponibile" and refresh nothing. Tests put fakes in their place.
#include "common/qoServizi.h"
#include <cstdint>
#include <functional>
#include <string>

#include "common/qoNonDisp.h"

struct RecArchivio;

// Refreshes after a command, as bits: R1 the active account's caption and the month commands,
// R2 the archive menus and then R1, R3 the archive menus, R4 the category captions, R5 the panels.
enum : unsigned { kR1 = 1, kR2 = 2, kR3 = 4, kR4 = 8, kR5 = 16 };

struct ComandoPrincipale {
  std::string Percorso;          // captions without "&", joined by "/" ("Vendite/Fatture/Esporta")
  std::function<bool()> Esegui;  // false when the routine is not there yet
  unsigned Aggiorna = 0;
};

// Runs a hook with its arguments; when it is not registered answers "Funzione non ancora
// disponibile" and gives false.
template <typename F, typename... A>
bool EseguiRoutine(const F& f, A&&... a) {
  if (!f) {
    FunzioneNonDisponibile();
    return false;
  }
  f(std::forward<A>(a)...);
  return true;
}

struct RecRoutineComandi {
  // Master data, archives and their structure.
  Servizio<void(RecArchivio*, bool preimpostati, bool successione, bool testoPreparato, bool soloVedi)>
      InserisciElemento{"InserisciElemento"};
  Servizio<void(RecArchivio*, int modo)> ModificaElementi{"ModificaElementi"};
  Servizio<void(RecArchivio*)> ApriModificaRapida{"ApriModificaRapida"};
  Servizio<void(RecArchivio*)> MostraOrdinaArchivio{"MostraOrdinaArchivio"};
  Servizio<void(RecArchivio*, bool importa)> ApriImportaDatiArticoli{"ApriImportaDatiArticoli"};
  Servizio<void()> ApriArchivioContatti{"ApriArchivioContatti"};
  Servizio<void()> RiapriArchivioContatti{"RiapriArchivioContatti"};
  Servizio<void(RecArchivio*, bool tutti)> ApriDatiCampi{"ApriDatiCampi"};
  Servizio<void(RecArchivio*, int)> ApriPersonalizzaAnagrafica{"ApriPersonalizzaAnagrafica"};
  Servizio<void(RecArchivio*)> ApriCorrispondenzaCampi{"ApriCorrispondenzaCampi"};
  Servizio<void(RecArchivio*, int azione)> ApriStrutturaArchivio{"ApriStrutturaArchivio"};
  Servizio<void(RecArchivio*, bool importa)> ApriImportaDati{"ApriImportaDati"};
  Servizio<void(RecArchivio*)> ApriParametriArchivio{"ApriParametriArchivio"};
  Servizio<bool()> ApriCreaArchivio{"ApriCreaArchivio"};
  Servizio<bool(int modo)> ApriDuplicaArchivio{"ApriDuplicaArchivio"};
  Servizio<void()> CancellaArchivio{"CancellaArchivio"};
  Servizio<void(RecArchivio*, int campo)> ApriTabellaCampo{"ApriTabellaCampo"};
  Servizio<void(RecArchivio*)> ScegliCodiceScadenze{"ScegliCodiceScadenze"};
  Servizio<void(RecArchivio*)> ScegliTabellaCampo{"ScegliTabellaCampo"};
  Servizio<void(int tabella, int modo)> ApriTabellaPrezzi{"ApriTabellaPrezzi"};
  Servizio<void(int tipo)> ApriCategorie{"ApriCategorie"};
  // Documents.
  Servizio<void(uint32_t tipo, int32_t primoPasso, int32_t destinatario, bool modifica, bool saltaNumero,
                     bool preimposta, bool mostraArticolo, bool piuInserimenti)>
      ApriDocumentoDaMenu{"ApriDocumentoDaMenu"};
  Servizio<void(int tipo, int modo)> ApriStampaDocumenti{"ApriStampaDocumenti"};
  Servizio<void(uint32_t tipo, int modo)> ApriCancellaDocumenti{"ApriCancellaDocumenti"};
  Servizio<bool(uint32_t tipo, bool forza)> ScegliBollettario{"ScegliBollettario"};
  Servizio<bool(int tipo)> ApriParametriDocumento{"ApriParametriDocumento"};
  // Statements and due dates.
  Servizio<void(RecArchivio*)> ApriEstrattoConto{"ApriEstrattoConto"};
  Servizio<void(int modo, RecArchivio*)> ApriStampaEstrattoConto{"ApriStampaEstrattoConto"};
  Servizio<bool(int archivio)> ApriRegistraMovimento{"ApriRegistraMovimento"};  // true: registered
  Servizio<void(RecArchivio*)> AggiornaDatiEC{"AggiornaDatiEC"};
  Servizio<void(RecArchivio*)> RiscriviArchivioEC{"RiscriviArchivioEC"};
  Servizio<void()> ApriScadenzari{"ApriScadenzari"};
  Servizio<void(RecArchivio*, int incassi, int, std::string& testo)> ApriTipiPagamento{"ApriTipiPagamento"};
  // Warehouse and production.
  Servizio<void()> ApriPrimaNotaMagazzino{"ApriPrimaNotaMagazzino"};
  Servizio<void(int automatico)> ApriValorizzazioneMagazzino{"ApriValorizzazioneMagazzino"};
  Servizio<void()> CalcolaRotazioneMagazzino{"CalcolaRotazioneMagazzino"};
  Servizio<void(int, int, int)> ApriMovimentiQta{"ApriMovimentiQta"};
  Servizio<bool(int, int)> CalcolaQtaAttuale{"CalcolaQtaAttuale"};  // true: the run went to its end
  Servizio<void(int riscrivi, int quantita)> ApriCancellaPnotaMag{"ApriCancellaPnotaMag"};
  Servizio<void(RecArchivio*, int, int)> ApriListinoPersonale{"ApriListinoPersonale"};
  Servizio<void(RecArchivio*)> StampaListiniPersonali{"StampaListiniPersonali"};
  Servizio<void(RecArchivio*, int modifica)> ApriDistintaBase{"ApriDistintaBase"};
  Servizio<bool(RecArchivio*, int daDocumento, int automatico)> ApriProduzione{"ApriProduzione"};
  Servizio<void(RecArchivio*)> StampaDistinteArticoli{"StampaDistinteArticoli"};
  Servizio<bool()> ConvertiDistintaBase{"ConvertiDistintaBase"};
  Servizio<void(RecArchivio*)> AggiornaCostoProduzione{"AggiornaCostoProduzione"};
  Servizio<void()> ApriCalcoloListino{"ApriCalcoloListino"};
  Servizio<void(int modo)> AggiornaMediaVendite{"AggiornaMediaVendite"};
  Servizio<void()> ApriListiniPersonalizzati{"ApriListiniPersonalizzati"};
  Servizio<bool(int& giorno, int& mese, int& anno)> ChiediDataRiallineamento{"ChiediDataRiallineamento"};
  // Cash journal.
  Servizio<bool(int, int)> ScegliSchedaMese{"ScegliSchedaMese"};
  Servizio<void()> ApriSchedaMensile{"ApriSchedaMensile"};
  Servizio<void()> ApriRegistrazioneMultipla{"ApriRegistrazioneMultipla"};
  Servizio<void()> MostraBilancio{"MostraBilancio"};
  Servizio<void()> ApriRicercaPrimaNota{"ApriRicercaPrimaNota"};
  Servizio<void()> MostraSaldiMensili{"MostraSaldiMensili"};
  Servizio<void()> MostraSaldiTotali{"MostraSaldiTotali"};
  Servizio<void()> ApriRiepilogoPrimaNota{"ApriRiepilogoPrimaNota"};
  Servizio<void(int)> ApriCodiciMovimento{"ApriCodiciMovimento"};
  Servizio<bool()> ModificaListaConti{"ModificaListaConti"};
  Servizio<void(const std::string& conto, int, int modo, std::string& testo)> ApriModificaRegistrazioni{"ApriModificaRegistrazioni"};
  // Utilities.
  Servizio<void(bool sistema)> ImportaParametri{"ImportaParametri"};
  Servizio<void(bool primoAvvio, bool soloAttivita)> ApriDatiAttivita{"ApriDatiAttivita"};
  Servizio<void()> ApriSalvataggiDati{"ApriSalvataggiDati"};
  Servizio<void()> ApriCopiaDatiPalmare{"ApriCopiaDatiPalmare"};
  Servizio<void()> ApriControlloAccessi{"ApriControlloAccessi"};
  Servizio<void()> SbloccaArchiviMultiutenza{"SbloccaArchiviMultiutenza"};
  Servizio<bool()> RipristinaArchiviSalvati{"RipristinaArchiviSalvati"};
  Servizio<bool(bool pausa)> ChiediAccessoUtente{"ChiediAccessoUtente"};
  Servizio<void(const std::string& cartella)> EsploraCartella{"EsploraCartella"};
  Servizio<void(const std::string& caption, int area)> ApriLogArea{"ApriLogArea"};
  Servizio<bool()> ControllaPasswordLog{"ControllaPasswordLog"};
  Servizio<void()> MostraRecordDocumenti{"MostraRecordDocumenti"};
  Servizio<void(const std::string& titolo, const std::string& percorso, bool recordDocumenti)> MostraFileLog{"MostraFileLog"};
  Servizio<void(const std::string& espressione)> MostraCalcolatrice{"MostraCalcolatrice"};
  // Help.
  Servizio<void(const std::string& nomeFile)> ApriFileShell{"ApriFileShell"};
  Servizio<void()> ApriVersione{"ApriVersione"};
  Servizio<void(const std::string& mancante)> MostraFileInformazioni{"MostraFileInformazioni"};
  Servizio<void()> ApriInvioAssistenza{"ApriInvioAssistenza"};
  Servizio<void(const std::string& caption, const std::string& file)> MostraTestoRtf{"MostraTestoRtf"};
  Servizio<void()> ApriGuidaIndice{"ApriGuidaIndice"};
  Servizio<void()> MostraFilmati{"MostraFilmati"};
};
extern RecRoutineComandi RoutineComandi;

// The routines the program has (the others empty): RoutineComandi starts so, tests go back to it.
RecRoutineComandi RoutineComandiProgramma();

// "Cambio Anno Contabile": the year asked becomes the accounting and working year; a year outside
// 1994 to 2093 is refused with an error and the year stays.
void CambiaAnnoContabile();
// "Riallinea Magazzino": the date asked, the confirmation, the current quantities recomputed and the
// realignment steps of the inventory over every item; false when the warehouse routines are not
// there yet.
bool RiallineaMagazzino();

// The subject of "Scrivi email a Velk srl": "Richiesta Informazioni: " and the first line of the
// company heading in double quotes; and the whole "mailto:" address with an empty recipient,
// percent-encoded (UTF-8) so that "&", "#" and accented letters reach the mail client.
std::string OggettoRichiestaInformazioni();
std::string IndirizzoRichiestaInformazioni();
// Hands that mail to the mail program; false, told with the subject, when it could not be opened.
bool ScriviRichiestaInformazioni();
