#pragma once
// The help window's unit. For now it holds the store of window places: every resizable window
// remembers its size and place between runs in a small text file of the program folder, named after
// the window ("FormHelpHtml.pos"): width, height, top, left and one extra value, one a line.
#include <cstdint>
#include <string>
#include <vector>

class TForm;

// The main window's width, height, top and left. All 0 until the main window has placed itself at
// start-up; from then on it copies its geometry here whenever it repaints. The store only reads it.
struct RecGeometriaFinestra {
  int32_t Larghezza = 0;
  int32_t Altezza = 0;
  int32_t Alto = 0;
  int32_t Sinistra = 0;
};
extern RecGeometriaFinestra GeometriaPrincipale;
// GeometriaPrincipale back to 0 and the setting below back to off (tests).
void AzzeraPosizioniFinestre();

// The system setting "Aprire tutte le finestre nella finestra principale": while it is on and the
// main window is at least 640 x 480, windows open inside it whatever their files say. The store asks
// it through the reader the system settings install; with none it is off.
using LetturaImpostazione = bool (*)();
void ImpostaLetturaFinestrePrincipale(LetturaImpostazione lettura);
bool FinestreNellaPrincipaleOk();

// "nome.pos" in the program folder.
std::string PercorsoFilePosizione(const std::string& nome);

// Where the window is to stand. The outputs are always set: from the file, kept on the screen; from
// the main window; or the default place. True when the place came from the file or from the
// main-window setting; false when no file could be opened.
bool LeggiPosizioneFinestra(const std::string& nome, int& larghezza, int& altezza, int& alto, int& sinistra);
bool LeggiPosizioneFinestraBis(const std::string& nome, int& larghezza, int& altezza, int& alto, int& sinistra);
// As LeggiPosizioneFinestra, and the fifth line of the file in extra (0 without a file or when the
// main-window setting places the window).
bool LeggiPosizioneStato(const std::string& nome, int& larghezza, int& altezza, int& alto, int& sinistra,
                         int& extra);
// The common body of the three readers.
bool CalcolaPosizioneFinestra(const std::string& nome, int& larghezza, int& altezza, int& alto, int& sinistra,
                              int& extra);

// Saves the place of a closing window, given its place now and the place it was given at opening.
// The file is written only when the window opened at least 300 x 150 and has moved or changed size.
void SalvaPosizioneFinestra(const std::string& nome, int larghezza, int altezza, int alto, int sinistra,
                            int larghezza0, int altezza0, int alto0, int sinistra0);
void SalvaPosizioneStato(const std::string& nome, int larghezza, int altezza, int alto, int sinistra,
                         int larghezza0, int altezza0, int alto0, int sinistra0, int extra);

// Rewrites the window's file with the five values (the main window saves itself so when it closes).
// False when the file could not be written; nothing is reported.
bool ScriviFilePosizione(const std::string& nome, int larghezza, int altezza, int alto, int sinistra, int extra);
// The five lines of the window's file; a line that is not a number, or a missing line, reads 0.
// False, and every output 0, when the file does not open.
bool LeggiFilePosizione(const std::string& nome, int& larghezza, int& altezza, int& alto, int& sinistra,
                        int& extra);

// Makes every resizable form with a name take its place from the store when it is shown and give it
// back when it closes (the placement hooks of the form layer). The program runs it at start-up.
void InstallaPosizioniFinestre();
// A fixed-size window (which the placement store leaves alone) takes its stored place only, kept on
// the screen with its designed size (the dialog frame's PostoCornice::SoloPosto). The form's Name
// names the file.
void LeggiPosizioneDialogo(TForm& f);

// ---------------------------------------------------------------- the help window
// The manual is a set of HTML pages under "Manuale" in the program folder, with the topic index
// "IndiceHelp.txt" there: one topic a line, "number|caption|page", one level per leading tab or
// blank. Pages asked for but missing are logged in "Arg_Help.dat" of the program folder.

// The topic pages by number 1 to 900 and the page shown, while the window is open.
struct RecStatoGuida {
  std::vector<std::string> Link = std::vector<std::string>(901);
  std::string PaginaCorrente;
};
extern RecStatoGuida StatoGuida;
void AzzeraStatoGuida();

// Opens the help window on a page of the manual ("utilita\arrotondamenti": ".html" is added when
// the name has no extension); a blank name opens the start page.
void ApriGuida(const std::string& pagina);
void ApriGuidaIndice();
void ApriFinestraGuida(const std::string& caption, const std::string& nomeIndice, const std::string& pagina);
// In the open window: a page of the manual, or the start page when it is missing (logged).
void ApriPaginaGuida(const std::string& pagina);
void NavigaGuida(const std::string& percorso);
void RegistraPaginaMancante(const std::string& pagina);
