#pragma once
// What start-up and shutdown call of the windows and routines that come later: the main window's
// refreshes, the working folder, settings, company data and About windows, the integrity check,
// the categories, the log trimming, the stock valuation and the due dates of the day. Each is
// empty until its unit registers it; an empty one does nothing (and the questions that depend on
// it answer "not done").
#include <functional>
#include <string>

struct RecArchivio;

struct RecServiziAvvio {
  // The main window (refreshes that its own unit provides).
  std::function<void()> AggiornaCaptionCategorie;   // category captions and the window caption
  std::function<void()> AggiornaMenuArchivi;        // archive-dependent captions and menus
  std::function<void()> RipristinaFinestraPrincipale;  // size, place, pages and pictures at show
  std::function<void()> AggiornaPannelliAvvio;      // exit button, accounts, month captions
  std::function<void()> AggiornaPannelli;           // panels, account caption, status bar
  std::function<void()> AggiornaMenuMultiutenza;    // menus that depend on network use
  std::function<void()> MemorizzaSceltePulsanti;    // tool-button choices into the preferences
  std::function<void()> AggiornaDopoComando;        // the refresh after a command's window
  std::function<void()> AggiornaBarraStato;
  std::function<void()> ImpostaContoCombo;          // the combo's account becomes the active one
  // The windows opened at start.
  std::function<void(const std::string& cartella)> ApriCartellaLavoro;
  std::function<void()> ApriVersione;
  std::function<void(int, int)> ApriDatiSistema;
  std::function<void(int, int)> ApriDatiAttivita;
  std::function<void(int, int, int)> ApriScadenzario;
  std::function<void(int, int, int, int)> ApriInventarioMagazzino;
  // Routines of other subsystems.
  std::function<void(int)> ControllaIntegritaArchivi;
  std::function<void()> CaricaCategorie;
  std::function<void()> RiduciFileLog;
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
  std::function<void(int tipo)> ApriEvasioneParziale;          // 3 customer, 7 supplier orders
  std::function<void(int tipo, int modo)> ApriRiepilogo;       // 0 collections/payments, 1 summary,
                                                               // 2 register, 3 accounting export
  std::function<void(int tipo)> ApriRiepilogoArticoli;         // "Merce da Ordinare" for kind 3
  std::function<void(int numero)> ApriTrasferimento;           // the transfer 0 to 15
  std::function<void(int tipo)> AzzeraQuantitaOrdinata;        // kind 3 or 7
  std::function<void(int tipo, int)> RicalcolaQuantitaOrdinata;
};
extern RecServiziTrasferimenti ServiziTrasferimenti;

// The counter sale and the loading of goods, registered by their subsystem.
struct RecServiziBanco {
  std::function<void(int modo)> ApriCaricoProdotti;      // 0 manual, 1 from inventory, 2 between warehouses
  std::function<void(int vendita)> ApriParametriDettaglio;  // 1 retail sale, 0 goods loading
  std::function<void(int vendita)> ApriVenditaDettaglio;    // 1 retail sale, 0 unsaleable goods
};
extern RecServiziBanco ServiziBanco;

// The analyses and charts, registered by their subsystem.
struct RecServiziStatistiche {
  std::function<void(RecArchivio* archivio)> ApriAnalisiArchivio;
  std::function<void(int tipo)> ApriAnalisiFatturato;
  std::function<void()> ApriAnalisiMagazzino;
  std::function<void()> ApriAnalisiPrimaNota;
  std::function<void(int tipo)> ApriVariazioneFatturato;
  std::function<void()> ApriVariazioneVendite;
};
extern RecServiziStatistiche ServiziStatistiche;
