#pragma once
// What start-up and shutdown call of the windows and routines that come later: the main window's
// refreshes, the working folder, settings, company data and About windows, the integrity check,
// the categories, the log trimming, the stock valuation and the due dates of the day. Each is
// empty until its unit registers it; an empty one does nothing (and the questions that depend on
// it answer "not done").
#include "common/qoServizi.h"
#include <functional>
#include <string>

struct RecArchivio;

struct RecServiziAvvio {
  // The main window (refreshes that its own unit provides).
  Servizio<void()> AggiornaCaptionCategorie{"AggiornaCaptionCategorie"};   // category captions and the window caption
  Servizio<void()> AggiornaMenuArchivi{"AggiornaMenuArchivi"};        // archive-dependent captions and menus
  Servizio<void()> RipristinaFinestraPrincipale{"RipristinaFinestraPrincipale"};  // size, place, pages and pictures at show
  Servizio<void()> AggiornaPannelliAvvio{"AggiornaPannelliAvvio"};      // exit button, accounts, month captions
  Servizio<void()> AggiornaPannelli{"AggiornaPannelli"};           // panels, account caption, status bar
  Servizio<void()> AggiornaMenuMultiutenza{"AggiornaMenuMultiutenza"};    // menus that depend on network use
  Servizio<void()> MemorizzaSceltePulsanti{"MemorizzaSceltePulsanti"};    // tool-button choices into the preferences
  Servizio<void()> AggiornaDopoComando{"AggiornaDopoComando"};        // the refresh after a command's window
  Servizio<void()> AggiornaBarraStato{"AggiornaBarraStato"};
  Servizio<void()> ImpostaContoCombo{"ImpostaContoCombo"};          // the combo's account becomes the active one
  // The windows opened at start.
  Servizio<void(const std::string& cartella)> ApriCartellaLavoro{"ApriCartellaLavoro"};
  Servizio<void()> ApriVersione{"ApriVersione"};
  Servizio<void(int, int)> ApriDatiSistema{"ApriDatiSistema"};
  Servizio<void(int, int)> ApriDatiAttivita{"ApriDatiAttivita"};
  Servizio<void(int, int, int)> ApriScadenzario{"ApriScadenzario"};
  Servizio<bool(int, int, int, int)> ApriInventarioMagazzino{"ApriInventarioMagazzino"};  // true: ran to its end
  // Routines of other subsystems.
  Servizio<void(int)> ControllaIntegritaArchivi{"ControllaIntegritaArchivi"};
  Servizio<void()> CaricaCategorie{"CaricaCategorie"};
  Servizio<void()> RiduciFileLog{"RiduciFileLog"};
};
extern RecServiziAvvio ServiziAvvio;

// Runs a registered routine; nothing when it is not there yet.
template <typename F, typename... A>
void Chiama(const F& f, A&&... a) {
  if (f) f(std::forward<A>(a)...);
}

// The document transfers and summaries, registered by their subsystem; unset, their commands
// answer that the function is not available yet.
struct RecServiziTrasferimenti {
  Servizio<void(int tipo)> ApriEvasioneParziale{"ApriEvasioneParziale"};          // 3 customer, 7 supplier orders
  Servizio<void(int tipo, int modo)> ApriRiepilogo{"ApriRiepilogo"};       // 0 collections/payments, 1 summary,
                                                               // 2 register, 3 accounting export
  Servizio<void(int tipo)> ApriRiepilogoArticoli{"ApriRiepilogoArticoli"};         // "Merce da Ordinare" for kind 3
  Servizio<void(int numero)> ApriTrasferimento{"ApriTrasferimento"};           // the transfer 0 to 15
  Servizio<void(int tipo)> AzzeraQuantitaOrdinata{"AzzeraQuantitaOrdinata"};        // kind 3 or 7
  Servizio<void(int tipo, int)> RicalcolaQuantitaOrdinata{"RicalcolaQuantitaOrdinata"};
};
extern RecServiziTrasferimenti ServiziTrasferimenti;

// The counter sale and the loading of goods, registered by their subsystem.
struct RecServiziBanco {
  Servizio<void(int modo)> ApriCaricoProdotti{"ApriCaricoProdotti"};      // 0 manual, 1 from inventory, 2 between warehouses
  Servizio<void(int vendita)> ApriParametriDettaglio{"ApriParametriDettaglio"};  // 1 retail sale, 0 goods loading
  Servizio<void(int vendita)> ApriVenditaDettaglio{"ApriVenditaDettaglio"};    // 1 retail sale, 0 unsaleable goods
};
extern RecServiziBanco ServiziBanco;

// The analyses and charts, registered by their subsystem.
struct RecServiziStatistiche {
  Servizio<void(RecArchivio* archivio)> ApriAnalisiArchivio{"ApriAnalisiArchivio"};
  Servizio<void(int tipo)> ApriAnalisiFatturato{"ApriAnalisiFatturato"};
  Servizio<void()> ApriAnalisiMagazzino{"ApriAnalisiMagazzino"};
  Servizio<void()> ApriAnalisiPrimaNota{"ApriAnalisiPrimaNota"};
  Servizio<void(int tipo)> ApriVariazioneFatturato{"ApriVariazioneFatturato"};
  Servizio<void()> ApriVariazioneVendite{"ApriVariazioneVendite"};
};
extern RecServiziStatistiche ServiziStatistiche;
