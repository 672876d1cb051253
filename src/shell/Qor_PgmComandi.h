#pragma once
// The main window's commands as one table: each row is a menu item's path, the routine it runs
// with its arguments, and the refreshes of the main window that the routine may have made stale.
// A tool button and a side-bar button run the row of their menu item.
//
// Every routine a row calls is reached through a hook named as the routine. The routines the
// program has are there from the start (RoutineComandiProgramma); those of windows still to come stay
// empty until their unit registers them, and their commands answer "Funzione non ancora
// disponibile" and refresh nothing. Tests put fakes in their place.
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
  std::function<void(RecArchivio*, bool preimpostati, bool successione, bool testoPreparato, bool soloVedi)>
      InserisciElemento;
  std::function<void(RecArchivio*, int modo)> ModificaElementi;
  std::function<void(RecArchivio*)> ApriModificaRapida;
  std::function<void(RecArchivio*)> MostraOrdinaArchivio;
  std::function<void(RecArchivio*, bool importa)> ApriImportaDatiArticoli;
  std::function<void()> ApriArchivioContatti;
  std::function<void()> RiapriArchivioContatti;
  std::function<void(RecArchivio*, bool tutti)> ApriDatiCampi;
  std::function<void(RecArchivio*, int)> ApriPersonalizzaAnagrafica;
  std::function<void(RecArchivio*)> ApriCorrispondenzaCampi;
  std::function<void(RecArchivio*, int azione)> ApriStrutturaArchivio;
  std::function<void(RecArchivio*, bool importa)> ApriImportaDati;
  std::function<void(RecArchivio*)> ApriParametriArchivio;
  std::function<bool()> ApriCreaArchivio;
  std::function<bool(int modo)> ApriDuplicaArchivio;
  std::function<void()> CancellaArchivio;
  std::function<void(RecArchivio*, int campo)> ApriTabellaCampo;
  std::function<void(RecArchivio*)> ScegliCodiceScadenze;
  std::function<void(RecArchivio*)> ScegliTabellaCampo;
  std::function<void(int tabella, int modo)> ApriTabellaPrezzi;
  std::function<void(int tipo)> ApriCategorie;
  // Documents.
  std::function<void(uint32_t tipo, int32_t primoPasso, int32_t destinatario, bool modifica, bool saltaNumero,
                     bool preimposta, bool mostraArticolo, bool piuInserimenti)>
      ApriDocumentoDaMenu;
  std::function<void(int tipo, int modo)> ApriStampaDocumenti;
  std::function<void(uint32_t tipo, int modo)> ApriCancellaDocumenti;
  std::function<bool(uint32_t tipo, bool forza)> ScegliBollettario;
  std::function<bool(int tipo)> ApriParametriDocumento;
  // Statements and due dates.
  std::function<void(RecArchivio*)> ApriEstrattoConto;
  std::function<void(int modo, RecArchivio*)> ApriStampaEstrattoConto;
  std::function<void(int archivio)> ApriRegistraMovimento;
  std::function<void(RecArchivio*)> AggiornaDatiEC;
  std::function<void(RecArchivio*)> RiscriviArchivioEC;
  std::function<void()> ApriScadenzari;
  std::function<void(RecArchivio*, int incassi, int, std::string& testo)> ApriTipiPagamento;
  // Warehouse and production.
  std::function<void()> ApriPrimaNotaMagazzino;
  std::function<void(int automatico)> ApriValorizzazioneMagazzino;
  std::function<void()> CalcolaRotazioneMagazzino;
  std::function<void(int, int, int)> ApriMovimentiQta;
  std::function<void(int, int)> CalcolaQtaAttuale;
  std::function<void(int riscrivi, int quantita)> ApriCancellaPnotaMag;
  std::function<void(RecArchivio*, int, int)> ApriListinoPersonale;
  std::function<void(RecArchivio*)> StampaListiniPersonali;
  std::function<void(RecArchivio*, int modifica)> ApriDistintaBase;
  std::function<bool(RecArchivio*, int daDocumento, int automatico)> ApriProduzione;
  std::function<void(RecArchivio*)> StampaDistinteArticoli;
  std::function<bool()> ConvertiDistintaBase;
  std::function<void(RecArchivio*)> AggiornaCostoProduzione;
  std::function<void()> ApriCalcoloListino;
  std::function<void(int modo)> AggiornaMediaVendite;
  std::function<void()> ApriListiniPersonalizzati;
  std::function<bool(int& giorno, int& mese, int& anno)> ChiediDataRiallineamento;
  // Cash journal.
  std::function<bool(int, int)> ScegliSchedaMese;
  std::function<void()> ApriSchedaMensile;
  std::function<void()> ApriRegistrazioneMultipla;
  std::function<void()> MostraBilancio;
  std::function<void()> ApriRicercaPrimaNota;
  std::function<void()> MostraSaldiMensili;
  std::function<void()> MostraSaldiTotali;
  std::function<void()> ApriRiepilogoPrimaNota;
  std::function<void(int)> ApriCodiciMovimento;
  std::function<bool()> ModificaListaConti;
  std::function<void(const std::string& conto, int, int modo, std::string& testo)> ApriModificaRegistrazioni;
  // Utilities.
  std::function<void(bool sistema)> ImportaParametri;
  std::function<void(bool primoAvvio, bool soloAttivita)> ApriDatiAttivita;
  std::function<void()> ApriSalvataggiDati;
  std::function<void()> ApriCopiaDatiPalmare;
  std::function<void()> ApriControlloAccessi;
  std::function<void()> SbloccaArchiviMultiutenza;
  std::function<bool()> RipristinaArchiviSalvati;
  std::function<bool(bool pausa)> ChiediAccessoUtente;
  std::function<void(const std::string& cartella)> EsploraCartella;
  std::function<void(const std::string& caption, int area)> ApriLogArea;
  std::function<bool()> ControllaPasswordLog;
  std::function<void()> MostraRecordDocumenti;
  std::function<void(const std::string& titolo, const std::string& percorso, bool recordDocumenti)> MostraFileLog;
  std::function<void(const std::string& espressione)> MostraCalcolatrice;
  // Help.
  std::function<void(const std::string& nomeFile)> ApriFileShell;
  std::function<void()> ApriVersione;
  std::function<void(const std::string& mancante)> MostraFileInformazioni;
  std::function<void()> ApriInvioAssistenza;
  std::function<void(const std::string& caption, const std::string& file)> MostraTestoRtf;
  std::function<void()> ApriGuidaIndice;
  std::function<void()> MostraFilmati;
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
