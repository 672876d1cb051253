#pragma once
// What start-up and shutdown call of the windows and routines that come later: the main window's
// refreshes, the working folder, settings, company data and About windows, the integrity check,
// the categories, the log trimming, the stock valuation and the due dates of the day. Each is
// empty until its unit registers it; an empty one does nothing (and the questions that depend on
// it answer "not done").
#include <functional>
#include <string>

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
