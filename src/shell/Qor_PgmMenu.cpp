// The main window's commands: the menu tree, the tool bars of the eight pages and the side bar.
// A tool button and a side-bar button run the handler of the menu item of the same command.
#include <cstring>

#include "printing/qofattst.h"
#include "archive/qoTabArc.h"
#include "archive/qoglFatt.h"
#include "common/qsLegStr.h"
#include "archive/qoArOrdi.h"
#include "archive/qoArcFileOp.h"
#include "archive/qoDatPwo.h"
#include "common/HelpHtml.h"
#include "documents/qofattm3.h"
#include "common/qoCalcol.h"
#include "common/qoCartProg.h"
#include "common/qoDomand.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoNonDisp.h"
#include "documents/qoCancDc.h"
#include "documents/qonumfat.h"
#include "common/qoUtilGr.h"
#include "common/qoVdMulti.h"
#include "common/qoVisMan.h"
#include "common/qoVisMes.h"
#include "documents/qobolfat.h"
#include "masterdata/qoArModR.h"
#include "masterdata/qoCateg.h"
#include "masterdata/qoImpTxt.h"
#include "masterdata/qoImportaDati.h"
#include "masterdata/qoTabPrz.h"
#include "masterdata/qoinseriOp.h"
#include "platform/os/QorFile.h"
#include "shell/Qor_Pgm.h"
#include "shell/Qor_PgmForm.h"
#include "shell/qoArchDt.h"
#include "shell/qoArchNm.h"
#include "shell/qoArchst.h"
#include "shell/qoSavPer.h"
#include "shell/qoSysAzi.h"
#include "shell/Qor_PgmImmagini.h"
#include "shell/qoPgmServizi.h"
#include "shell/qoinizia.h"
#include "shell/qoAbout.h"
#include "shell/qoInvDat.h"
#include "shell/qoLogDoc.h"
#include "shell/qoVisLog.h"

namespace {
// One row of the flattened menu tree. A row becomes a child of the nearest earlier row one level
// up, so the first row must be at level 0 and a row may go at most one level deeper than the row
// before it. Going back up by several levels at once is allowed.
struct RigaMenu {
  // 0 is a title on the menu bar; 1 to 3 are nested items. CreaComandi uses the number directly as
  // the length of the chain of ancestors.
  int livello;
  // The text is both caption and key. Without its & marks it becomes one segment of the path by
  // which buttons and handlers find the item, so rewording a row means changing the same words in
  // each path that names it. Moving an & changes no path. A lone "-" is a separator.
  const char* testo;
};
// The menu tree: depth by indentation, "Caption|Ctrl+X" for a shortcut.
const RigaMenu kMenu[] = {
    {0, "&Anagrafica"},
    {1, "Clienti"},
    {2, "Nuovo"},
    {2, "Modifica"},
    {2, "Visualizza"},
    {2, "Cancella"},
    {2, "Stampa"},
    {2, "Modifica Rapida"},
    {2, "Ordina"},
    {2, "Etichette"},
    {2, "Moduli"},
    {2, "Lettere/Documenti"},
    {2, "Email di ALLERTA a Tutti"},
    {2, "Email di ALLERTA con Ricerca"},
    {1, "Fornitori"},
    {2, "Nuovo"},
    {2, "Modifica"},
    {2, "Visualizza"},
    {2, "Cancella"},
    {2, "Stampa"},
    {2, "Modifica Rapida"},
    {2, "Ordina"},
    {2, "Etichette"},
    {2, "Moduli"},
    {2, "Lettere/Documenti"},
    {2, "Email di ALLERTA a Tutti"},
    {2, "Email di ALLERTA con Ricerca"},
    {1, "Articoli"},
    {2, "Nuovo"},
    {2, "Modifica"},
    {2, "Visualizza"},
    {2, "Cancella"},
    {2, "Stampa"},
    {2, "Sottoscorta"},
    {2, "Modifica Rapida"},
    {2, "Ordina"},
    {2, "Etichette"},
    {2, "Moduli"},
    {2, "Lettere/Documenti"},
    {2, "-"},
    {2, "Importa Articoli"},
    {2, "Aggiorna prezzi"},
    {1, "Personale"},
    {2, "Nuovo"},
    {2, "Modifica"},
    {2, "Visualizza"},
    {2, "Cancella"},
    {2, "Stampa"},
    {2, "Modifica Rapida"},
    {2, "Ordina"},
    {2, "Etichette"},
    {2, "Moduli"},
    {2, "Lettere/Documenti"},
    {2, "Apri"},
    {0, "&Vendite"},
    {1, "Vendita al Dettaglio"},
    {1, "Registra Incassi"},
    {1, "-"},
    {1, "Preventivi"},
    {2, "Nuovo"},
    {2, "Modifica"},
    {2, "Stampa"},
    {2, "Riepilogo"},
    {2, "Riepilogo Articoli"},
    {2, "Esporta"},
    {2, "Importa"},
    {2, "Trasferisci negli Ordini"},
    {2, "Trasferisci nei DdT"},
    {2, "Trasferisci nelle Fatture"},
    {2, "Duplica"},
    {2, "Cancella"},
    {3, "solo i Documenti"},
    {3, "Aggiorna Domande Testata"},
    {3, "Controllo dei Documenti"},
    {1, "Ordini"},
    {2, "Nuovo"},
    {2, "Modifica"},
    {2, "Stampa"},
    {2, "Riepilogo"},
    {2, "Merce da Ordinare"},
    {2, "Esporta"},
    {2, "Importa"},
    {2, "Trasferisci nei &DdT"},
    {2, "Trasferisci nelle &Fatture"},
    {2, "Duplica"},
    {2, "Evasione Parziale"},
    {2, "Ricalcola Quantità Impegnata"},
    {2, "Azzera solo \" \""},
    {2, "Cancella"},
    {3, "solo i Documenti"},
    {3, "Aggiorna Domande Testata"},
    {3, "Controllo dei Documenti"},
    {1, "DdT"},
    {2, "Nuovo"},
    {2, "Modifica"},
    {2, "Stampa"},
    {2, "Riepilogo"},
    {2, "Riepilogo Articoli"},
    {2, "Esporta"},
    {2, "Importa"},
    {2, "Trasferisci nelle &Fatture"},
    {2, "Duplica"},
    {2, "Cancella"},
    {3, "Documenti e Aggiornamenti"},
    {3, "solo gli Aggiornamenti"},
    {3, "solo i Documenti"},
    {3, "Aggiorna Domande Testata"},
    {3, "Controllo dei Documenti"},
    {1, "Fatture"},
    {2, "Nuova"},
    {2, "Modifica"},
    {2, "Stampa"},
    {2, "Riepilogo"},
    {2, "Riepilogo Articoli"},
    {2, "Registro Vendite"},
    {2, "Esporta"},
    {2, "Importa"},
    {2, "Esporta Dati x Contabilità"},
    {2, "Crea Fattura PA"},
    {2, "Crea file Filconad"},
    {2, "Duplica"},
    {2, "Cancella"},
    {3, "Documenti e Aggiornamenti"},
    {3, "solo gli Aggiornamenti"},
    {3, "solo i Documenti"},
    {3, "Aggiorna Dati/Domande"},
    {3, "Controllo dei Documenti"},
    {1, "-"},
    {1, "Visualizza doc. in PDF"},
    {2, "Preventivi"},
    {2, "Ordini"},
    {2, "DdT"},
    {2, "Fatture"},
    {2, "Tutti"},
    {1, "Cambio Anno Contabile"},
    {0, "A&cquisti"},
    {1, "Carico Manuale"},
    {1, "Registra Pagamenti"},
    {1, "-"},
    {1, "Ordini"},
    {2, "Nuovo"},
    {2, "Modifica"},
    {2, "Stampa"},
    {2, "Riepilogo"},
    {2, "Riepilogo Articoli"},
    {2, "Esporta"},
    {2, "Importa"},
    {2, "Trasferisci nei &DdT"},
    {2, "Trasferisci nelle &Fatture"},
    {2, "Duplica"},
    {2, "Evasione Parziale"},
    {2, "Ricalcola Quantità in Arrivo"},
    {2, "Azzera solo \" \""},
    {2, "Cancella"},
    {3, "solo i Documenti"},
    {3, "Controllo dei Documenti"},
    {1, "DdT"},
    {2, "Nuovo"},
    {2, "Modifica"},
    {2, "Stampa"},
    {2, "Riepilogo"},
    {2, "Riepilogo Articoli"},
    {2, "Esporta"},
    {2, "Importa"},
    {2, "Trasferisci nelle &Fatture"},
    {2, "Duplica"},
    {2, "Cancella"},
    {3, "Documenti e Aggiornamenti"},
    {3, "solo gli Aggiornamenti"},
    {3, "solo i Documenti"},
    {3, "Controllo dei Documenti"},
    {1, "Fatture"},
    {2, "Nuova"},
    {2, "Modifica"},
    {2, "Stampa"},
    {2, "Riepilogo"},
    {2, "Riepilogo Articoli"},
    {2, "Registro Acquisti"},
    {2, "Esporta"},
    {2, "Importa"},
    {2, "Esporta Dati x Contabilità"},
    {2, "Duplica"},
    {2, "Cancella"},
    {3, "Documenti e Aggiornamenti"},
    {3, "solo gli Aggiornamenti"},
    {3, "solo i Documenti"},
    {3, "Controllo dei Documenti"},
    {1, "-"},
    {1, "Cambio Anno Contabile"},
    {0, "&E/Conti"},
    {1, "Clienti"},
    {2, "Modifica"},
    {2, "Ricerca"},
    {2, "Stampa"},
    {2, "Crea E/C in PDF"},
    {2, "Riepilogo"},
    {2, "Cancella"},
    {2, "Registra movimento"},
    {2, "Aggiorna Dati E/C in Anagrafica"},
    {2, "Riscrivi/Ottimizza"},
    {1, "Fornitori"},
    {2, "Modifica"},
    {2, "Ricerca"},
    {2, "Stampa"},
    {2, "Crea E/C in PDF"},
    {2, "Riepilogo"},
    {2, "Cancella"},
    {2, "Registra movimento"},
    {2, "Aggiorna Dati E/C in Anagrafica"},
    {2, "Riscrivi/Ottimizza"},
    {0, "&Magazzino"},
    {1, "&Visualizza Prima Nota"},
    {1, "&Inventario Manuale"},
    {1, "Inventario Automatico"},
    {1, "Rotazione del Magazzino"},
    {1, "-"},
    {1, "Carica Merce da Inventario"},
    {1, "Sposta Merce fra Magazzini"},
    {1, "Scarica Merce  . . ."},
    {1, "-"},
    {1, "&Ricerca"},
    {1, "&Grafici"},
    {1, "Quantità Attuale ..."},
    {2, "Visualizza / Ricerca"},
    {2, "Ricalcola Quantità ..."},
    {2, "Riscrivi Movimenti"},
    {2, "Cancella Movimenti"},
    {1, "Listino Personalizzato"},
    {1, "Stampa Clienti con Listino P."},
    {1, "Produzione"},
    {2, "Inserisci Distinta Base"},
    {2, "Modifica Distinta Base"},
    {2, "Produzione Manuale"},
    {2, "Stampa articoli con D. Base"},
    {2, "Trasforma D.B. prec. al 2011"},
    {2, "Aggiorna Costi di Produzione"},
    {1, "&Calcola/Aggiorna"},
    {2, "Prezzo di Listino"},
    {2, "Media delle Vendite"},
    {2, "Scorta Minima"},
    {2, "Quantità Iniziale"},
    {2, "Listino Personalizzato"},
    {2, "Inventario"},
    {3, "Calcola Dati per Inventario"},
    {3, "Riporta Saldi iniziali nel Magazzino"},
    {3, "Riallinea Magazzino"},
    {1, "Riscrivi Prima Nota"},
    {1, "Cancella Prima Nota"},
    {0, "&P. nota"},
    {1, ". . ."},
    {1, "&Scegli Conto"},
    {1, "&Apri Scheda di P.N."},
    {1, "Mese prec"},
    {1, "Mese att"},
    {1, "-"},
    {1, "Registrazioni di P.N."},
    {1, "&Bilancio"},
    {1, "&Grafici"},
    {1, "&Ricerca"},
    {1, "Saldi &Mensili"},
    {1, "&Totali Conti"},
    {1, "Ri&epilogo"},
    {1, "-"},
    {1, "Codici Mo&vimento"},
    {1, "&Conti"},
    {1, "Modifica da .. a"},
    {1, "Cancella"},
    {0, "&Scadenze"},
    {1, "&Modifica"},
    {1, "&Ricerca"},
    {1, "&Odierne"},
    {1, "S&ettimanali"},
    {1, "Me&nsili"},
    {1, "In ... scadenza"},
    {1, "&Cancella"},
    {1, "&Scadenzari"},
    {0, "A&nalisi"},
    {1, "&Prima Nota Contabile"},
    {1, "Prima Nota &Magazzino"},
    {1, "Fatture Emesse"},
    {1, "Archivio Clienti"},
    {1, "Archivio Fornitori"},
    {1, "Archivio Articoli"},
    {1, "Archivio Personale"},
    {1, "Variazione Magazzino"},
    {1, "Variazione Fatturato"},
    {1, "-"},
    {1, "Categorie &Clienti"},
    {2, "Cod Cli 1"},
    {2, "Cod Cli 2"},
    {2, "Cod Cli 3"},
    {1, "Categorie &Articoli"},
    {2, "Cod Artc 1"},
    {2, "Cod Artc 2"},
    {2, "Cod Artc 3"},
    {2, "Tipo Artc"},
    {1, "-"},
    {1, "Ca&lcolatrice"},
    {0, "A&rchivi"},
    {1, "Clienti"},
    {2, "Dati      Campi"},
    {2, "Rinomina  \""},
    {2, "Attiva    \""},
    {2, "Assegna   \""},
    {2, "Lunghezza  \""},
    {2, "Cancella  \""},
    {2, "Aggiungi  \""},
    {2, "Sposta    \""},
    {2, "Importa"},
    {2, "Aggiorna"},
    {1, "Fornitori"},
    {2, "Dati      Campi"},
    {2, "Rinomina  \""},
    {2, "Attiva    \""},
    {2, "Assegna   \""},
    {2, "Lunghezza  \""},
    {2, "Cancella  \""},
    {2, "Aggiungi  \""},
    {2, "Sposta    \""},
    {2, "Importa"},
    {2, "Aggiorna"},
    {1, "Articoli"},
    {2, "Dati      Campi"},
    {2, "Rinomina  \""},
    {2, "Attiva    \""},
    {2, "Assegna   \""},
    {2, "Lunghezza  \""},
    {2, "Cancella  \""},
    {2, "Aggiungi  \""},
    {2, "Sposta    \""},
    {2, "Importa"},
    {2, "Aggiorna"},
    {1, "Personale"},
    {2, "Apri"},
    {2, "Dati      Campi"},
    {2, "Rinomina  \""},
    {2, "Attiva    \""},
    {2, "Assegna   \""},
    {2, "Lunghezza  \""},
    {2, "Cancella  \""},
    {2, "Aggiungi  \""},
    {2, "Sposta    \""},
    {2, "Importa"},
    {2, "Aggiorna"},
    {2, "-"},
    {2, "Crea Nuovo Archivio"},
    {2, "Rinomina Archivio \""},
    {2, "Duplica Archivio \""},
    {2, "Copia Elementi"},
    {2, "Cancella Archivio"},
    {1, "Tabelle"},
    {2, "Clienti"},
    {3, "Listino"},
    {3, "Condizioni di Pagamento"},
    {3, "Sconti"},
    {3, "Scadenze"},
    {3, "Incassi"},
    {3, "Cod Cli 1"},
    {3, "Cod Cli 2"},
    {3, "Cod Cli 3"},
    {3, "Scegli ..."},
    {2, "Fornitori"},
    {3, "Listino"},
    {3, "Condizioni di Pagamento"},
    {3, "Sconti"},
    {3, "Scadenze"},
    {3, "Pagamenti"},
    {3, "Scegli ..."},
    {2, "Articoli"},
    {3, "Aliquote IVA"},
    {3, "Unità di Misura"},
    {3, "Sconti sulle Vendite"},
    {3, "Sconti sugli Acquisti"},
    {3, "Taglia-Misura"},
    {3, "Colore"},
    {3, "Ricarico in %"},
    {3, "Tipo Artc"},
    {3, "Cod Artc 1"},
    {3, "Cod Artc 2"},
    {3, "Cod Artc 3"},
    {3, "Prezzi x Quantità"},
    {3, "Scegli ..."},
    {2, "Personale"},
    {3, "Scegli ..."},
    {0, "&Utilità"},
    {1, "&Parametri"},
    {2, "Vendita"},
    {3, "Vendita al dettaglio"},
    {2, "Acquisto"},
    {3, "Carico prodotti"},
    {2, "Archivio"},
    {3, "Clienti"},
    {3, "Fornitori"},
    {3, "Articoli"},
    {3, "Personale"},
    {2, "Documenti"},
    {3, "Preventivi"},
    {3, "Ordini da Clienti"},
    {3, "DdT di Vendita"},
    {3, "Fatture"},
    {3, "Ordini a Fornitore"},
    {3, "DdT di Acquisto"},
    {3, "Fatture di Acquisto"},
    {2, "Importa ..."},
    {3, "Dati Sistema"},
    {3, "Personalizzazione"},
    {2, "Dati Utente"},
    {1, "&Dati Sistema"},
    {1, "-"},
    {1, "Word Interno"},
    {1, "&Codici Scadenze"},
    {1, "Ca&lcolatrice"},
    {1, "&Salvataggio Dati"},
    {1, "-"},
    {1, "Log Programma"},
    {2, "Anagrafica"},
    {2, "Vendite/Acquisti"},
    {2, "Estratti Conto"},
    {2, "Quantità  Attuale"},
    {2, "Magazzino"},
    {2, "Prima Nota"},
    {2, "Scadenze"},
    {2, "Documenti"},
    {1, "Lista Errori"},
    {1, "Esporta Archivi"},
    {1, "Controllo Accessi"},
    {1, "Sblocca Archivi"},
    {1, "Controllo Archivi"},
    {1, "Importa e Ripristina Archivi"},
    {1, "Metti in Pausa"},
    {1, "Apri Cartella ..."},
    {2, "Livello superiore"},
    {2, "Programma"},
    {2, "Archivi"},
    {2, "di Scambio (Pdf)"},
    {0, "&Help"},
    {1, "Avvia Teleassistenza"},
    {1, "Aggiornamenti online"},
    {1, "&Versione"},
    {1, "Scrivi email a Velk srl"},
    {1, "Assistenza Telefonica"},
    {1, "Invio Dati in Assistenza"},
    {1, "Elenco Aggiornamenti"},
    {1, "Manuale|Ctrl+M"},
    {1, "Manuale in PDF"},
    {1, "Caratteristiche del programma"},
    {1, "Video Introduttivo"},
    {1, "Video Corsi"},
};

// Drops the accelerator marks: "Ri&epilogo" gives "Riepilogo". A doubled && stands for a real
// ampersand and leaves one; a single & at the very end is dropped. Used for the path keys and for
// the hints of the tool buttons.
std::string SenzaE(const std::string& s) {
  std::string r;
  // On "&&" the index moves on inside the body, so the second mark is copied once and not read
  // again as the start of another accelerator.
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] != '&') r += s[i];
    else if (i + 1 < s.size() && s[i + 1] == '&') r += s[++i];
  return r;
}

// A button: caption and the menu path of its command (empty for a side-bar heading).
struct Pulsante {
  // The caption may be shortened or spaced freely for the bar it stands on; the path must be
  // spelled exactly as in kMenu, without & marks, or the button finds no menu item.
  std::string caption, percorso;
  // -1 means no picture of its own: the side bar then asks ImmagineComando for the path's picture.
  // A number set here wins on the side bar; the tool bars do not read this field and go by the
  // path alone.
  int immagine = -1;
};
// One block of a page's tool bar. The title becomes a section of the header above, and the buttons
// stand between two separators.
struct Gruppo {
  std::string titolo;
  std::vector<Pulsante> pulsanti;
};

// Builds buttons from pairs of caption and path tail, joining base and tail as they are, so the
// base must end with "/". With base "Magazzino/", the pair {"P.N.Mag.", "Visualizza Prima Nota"}
// gets the path "Magazzino/Visualizza Prima Nota". A tail may itself hold a slash to reach a
// submenu, as "Produzione/Produzione Manuale" does.
std::vector<Pulsante> Serie(const std::string& base, std::vector<std::pair<std::string, std::string>> v) {
  std::vector<Pulsante> b;
  for (auto& [c, p] : v) b.push_back({c, base + p});
  return b;
}

// The common buttons of a document type. The flag nuova changes the path and not the caption,
// because the menu has "Nuova" under Fatture and "Nuovo" under the other documents. The flag
// stampa decides whether the print button is there; leaving it out does not touch the menu item.
std::vector<Pulsante> Documenti(const std::string& base, bool stampa, bool nuova) {
  // For "Vendite/Fatture/" with nuova set, the button still reads "Nuovo" but points to
  // "Vendite/Fatture/Nuova". With the flag wrong the path would match no menu item.
  std::vector<std::pair<std::string, std::string>> v = {{"Nuovo", nuova ? "Nuova" : "Nuovo"}, {"Modifica", "Modifica"}};
  if (stampa) v.push_back({"Stampa", "Stampa"});
  v.push_back({"Riepilogo", "Riepilogo"});
  return Serie(base, v);
}

// The name given is the submenu's caption under Anagrafica and goes straight into the path:
// "Clienti" gives "Anagrafica/Clienti/Nuovo" and so on.
std::vector<Pulsante> Anagrafica(const std::string& a) {
  return Serie("Anagrafica/" + a + "/", {{"Nuovo", "Nuovo"}, {"Modifica", "Modifica"}, {"Visualizza", "Visualizza"},
                                         {"Stampa", "Stampa"}});
}

// The flag lunghi picks the wording only: the side bar has room for "Crea E/C in PDF", the tool
// bar shows "PDF". Both lead to the same paths, so both bars run the same commands. The slash
// inside "E/Conti" does no harm, as paths are compared whole and not split.
std::vector<Pulsante> EConto(const std::string& a, bool lunghi) {
  return Serie("E/Conti/" + a + "/", {{"Modifica", "Modifica"}, {"Ricerca", "Ricerca"}, {"Stampa", "Stampa"},
                                      {lunghi ? "Crea E/C in PDF" : "PDF", "Crea E/C in PDF"},
                                      {"Riepilogo", "Riepilogo"},
                                      {lunghi ? "Registra Movimento" : "Reg. mov.", "Registra movimento"}});
}

// Content of the tool bar for page tag 1 to 8, in display order from left to right. Captions are
// also part of the key under which CreaComandi files each button, so changing one here changes
// what TForm1::Pulsante must be asked for.
std::vector<Gruppo> GruppiPagina(int tag) {
  switch (tag) {
    case 1: {
      std::vector<Gruppo> g = {{"Clienti", Anagrafica("Clienti")}, {"Fornitori", Anagrafica("Fornitori")},
                               {"Articoli", Anagrafica("Articoli")}, {"Personale", Anagrafica("Personale")}};
      // Index 3 is the Personale group, so a group inserted before it would move this button
      // elsewhere. The spaces around " Apri " are part of the caption and hence of the key, which
      // is "1/ Apri ".
      g[3].pulsanti.push_back({" Apri ", "Anagrafica/Personale/Apri"});
      return g;
    }
    case 2:
      // The four document groups repeat the same captions, so "Nuovo" occurs four times on this
      // page. Their order here gives the number by which TForm1::Pulsante tells them apart: 0 for
      // Preventivi, 1 for Ordini, 2 for DdT, 3 for Fatture.
      return {{"Preventivi", Documenti("Vendite/Preventivi/", true, false)},
              {"Ordini da Clienti", Documenti("Vendite/Ordini/", true, false)},
              {"DdT di Vendita", Documenti("Vendite/DdT/", true, false)},
              {"Fatture", Documenti("Vendite/Fatture/", true, true)},
              {"Dettaglio", {{"Dettaglio", "Vendite/Vendita al Dettaglio"}}},
              {"Incassi", {{"Incassi", "Vendite/Registra Incassi"}}}};
    case 3:
      // DdT and Fatture have three buttons here, without Stampa, while the supplier orders have
      // four. Counting repeated captions must allow for this: "Stampa" occurs once on this page,
      // "Nuovo" three times.
      return {{"Ordini a Fornitore", Documenti("Acquisti/Ordini/", true, false)},
              {"DdT  di  Acquisto", Documenti("Acquisti/DdT/", false, false)},
              {"Fatture  di  Acquisto", Documenti("Acquisti/Fatture/", false, true)},
              {"Carico", {{"Carico", "Acquisti/Carico Manuale"}}},
              {"Pagamento", {{"Pagamento", "Acquisti/Registra Pagamenti"}}}};
    case 4:
      return {{"Clienti", EConto("Clienti", false)}, {"Fornitori", EConto("Fornitori", false)}};
    case 5:
      // Two groups with two different bases: the production commands sit one submenu deeper, under
      // "Magazzino/Produzione/".
      return {{"Prima  Nota  Magazzino",
               Serie("Magazzino/", {{"P.N.Mag.", "Visualizza Prima Nota"}, {"Inventario Man.", "Inventario Manuale"},
                                    {"Inventario Aut.", "Inventario Automatico"}, {"Rotazione", "Rotazione del Magazzino"},
                                    {"Ricerca", "Ricerca"}, {"Grafici", "Grafici"},
                                    {"Listino Pers.", "Listino Personalizzato"}})},
              {"Produzione", Serie("Magazzino/Produzione/", {{"Ins. D.B.", "Inserisci Distinta Base"},
                                                             {"Mod. D.B.", "Modifica Distinta Base"},
                                                             {"Produzione", "Produzione Manuale"}})}};
    case 6:
      // CreaComandi looks for the caption "Codici" on this page to place the account box just
      // before that button. Renaming the button without changing the test there would leave the
      // box off the bar and without its change handler.
      return {{"Prima  Nota  Contabile",
               Serie("P. nota/", {{"Apri", "Apri Scheda di P.N."}, {"Mese pr", "Mese prec"}, {"Mese at", "Mese att"},
                                  {"Reg.P.N.", "Registrazioni di P.N."}, {"Bilancio", "Bilancio"}, {"Grafici", "Grafici"},
                                  {"Ricerca", "Ricerca"}, {"Saldi", "Saldi Mensili"}, {"Totali", "Totali Conti"},
                                  {"Codici", "Codici Movimento"}, {"Conti", "Conti"}})}};
    case 7:
      return {{"Scadenze", Serie("Scadenze/", {{"Modifica", "Modifica"}, {"Ricerca", "Ricerca"}, {"Odierne", "Odierne"},
                                               {"Settimanali", "Settimanali"}, {"Mensili", "Mensili"},
                                               {"In ... scadenza", "In ... scadenza"}, {"Scadenzari", "Scadenzari"}})}};
    case 8:
      // The captions are short forms; the path tails carry the full menu names, and the hint shown
      // on the button is taken from the menu item.
      return {{"Analisi  dei  Dati",
               Serie("Analisi/", {{"P. nota", "Prima Nota Contabile"}, {"Magazzino", "Prima Nota Magazzino"},
                                  {"Fatturato", "Fatture Emesse"}, {"Clienti", "Archivio Clienti"},
                                  {"Fornitori", "Archivio Fornitori"}, {"Articoli", "Archivio Articoli"},
                                  {"Personale", "Archivio Personale"}, {"Var. Mag.", "Variazione Magazzino"},
                                  {"Var. Fatt.", "Variazione Fatturato"}})}};
  }
  // A tag outside 1 to 8 yields no groups, which the caller's loop takes as a page without
  // buttons.
  return {};
}

// Puts a heading before the buttons. The heading is a button with an empty path and picture -1,
// and the empty path is what makes the side-bar loop give it neither a picture nor a click
// handler.
std::vector<Pulsante> Con(const std::string& titolo, std::vector<Pulsante> b) {
  b.insert(b.begin(), Pulsante{titolo, ""});
  return b;
}

// Joins the lists in the order given. The elements of an initializer_list are const, so the
// buttons are copied and not moved.
std::vector<Pulsante> Unisci(std::initializer_list<std::vector<Pulsante>> parti) {
  std::vector<Pulsante> r;
  for (auto& p : parti) r.insert(r.end(), p.begin(), p.end());
  return r;
}

// One page of the side bar. Unlike a tool-bar page it has no groups: headings stand in the same
// list as the buttons.
struct PaginaBarra {
  std::string caption;
  std::vector<Pulsante> pulsanti;
};

// The pages must keep the order of the eight areas, because a click on a top menu selects the
// side-bar page by its position in this list. A page added in the middle would shift the ones
// after it against the menus.
std::vector<PaginaBarra> PagineBarra() {
  auto anag = [](const std::string& t, const std::string& a) { return Con(t, Anagrafica(a)); };
  // Built apart from the other three lists because it needs the extra "Apri" at its end. The
  // caption has no spaces here, unlike the one on the tool bar.
  std::vector<Pulsante> personale = anag("PERSONALE", "Personale");
  personale.push_back({"Apri", "Anagrafica/Personale/Apri"});
  // A page may borrow a command of another area: "Carico da Inventario" stands under purchases but
  // its path is in Magazzino. The third value in some entries is a fixed picture number, which the
  // side bar uses in place of the one found by path.
  return {
      {"A n a g r a f i c a",
       Unisci({anag("C L I E N T I", "Clienti"), anag("F O R N I T O R I", "Fornitori"),
               anag("A R T I C O L I", "Articoli"), personale})},
      {"V e n d i t e",
       Unisci({{{"Vendita al dettaglio", "Vendite/Vendita al Dettaglio", 47}, {"Registra Incassi", "Vendite/Registra Incassi", 48}},
               Con("P R E V E N T I V I", Documenti("Vendite/Preventivi/", true, false)),
               Con("O R D I N I", Documenti("Vendite/Ordini/", true, false)),
               Con("D  D  T", Documenti("Vendite/DdT/", true, false)),
               Con("F A T T U R E", Documenti("Vendite/Fatture/", true, true))})},
      {"A c q u i s t i",
       Unisci({{{"Carico Manuale", "Acquisti/Carico Manuale", 22},
                {"Carico da Inventario", "Magazzino/Carica Merce da Inventario", 85},
                {"Registra Pagamento", "Acquisti/Registra Pagamenti", 73}},
               Con("ORDINI FORNITORE", Documenti("Acquisti/Ordini/", true, false)),
               Con("D D T  ACQUISTI", Documenti("Acquisti/DdT/", false, false)),
               Con("FATTURE ACQUISTI", Documenti("Acquisti/Fatture/", false, true))})},
      {"E s t r a t t i   C o n t o",
       Unisci({Con("C L I E N T I", EConto("Clienti", true)), Con("F O R N I T O R I", EConto("Fornitori", true))})},
      {"M a g a z z i n o",
       Serie("Magazzino/", {{"Prima Nota", "Visualizza Prima Nota"}, {"Inventario Manuale", "Inventario Manuale"},
                            {"Inventario Automatico", "Inventario Automatico"},
                            {"Rotazione del Magazzino", "Rotazione del Magazzino"}, {"Ricerca", "Ricerca"},
                            {"Grafici", "Grafici"}, {"Listino Personalizzato", "Listino Personalizzato"},
                            {"Inserisci Distinta Base", "Produzione/Inserisci Distinta Base"},
                            {"Modifica Distinta Base", "Produzione/Modifica Distinta Base"},
                            {"Lancio della Produzione", "Produzione/Produzione Manuale"}})},
      {"P r i m a    N o t a",
       Serie("P. nota/", {{". . .", ". . ."}, {"Scegli Conto", "Scegli Conto"},
                          {"Apri Scheda di P.N.", "Apri Scheda di P.N."}, {"Mese pr", "Mese prec"},
                          {"Mese att", "Mese att"}, {"Registrazioni di P.N.", "Registrazioni di P.N."},
                          {"Bilancio", "Bilancio"}, {"Grafici", "Grafici"}, {"Ricerca", "Ricerca"},
                          {"Saldi Mensili/Trim.", "Saldi Mensili"}, {"Totali Conti", "Totali Conti"},
                          {"Codici Movimento", "Codici Movimento"}, {"Conti", "Conti"}})},
      {"S c a d e n z e",
       Serie("Scadenze/", {{"Modifica", "Modifica"}, {"Ricerca", "Ricerca"}, {"... in Giornata", "Odierne"},
                           {"... in Settimana", "Settimanali"}, {"... nel Mese", "Mensili"},
                           {"In ... Scadenza", "In ... scadenza"}, {"Scadenzari", "Scadenzari"}})},
      {"A n a l i s i  dei  D a t i",
       Serie("Analisi/", {{"Prima Nota Contabile", "Prima Nota Contabile"},
                          {"Prima Nota Magazzino", "Prima Nota Magazzino"}, {"Fatture Emesse", "Fatture Emesse"},
                          {"Archivio Clienti", "Archivio Clienti"}, {"Archivio Fornitori", "Archivio Fornitori"},
                          {"Archivio Articoli", "Archivio Articoli"}, {"Archivio Personale", "Archivio Personale"},
                          {"Variazione Magazzino", "Variazione Magazzino"},
                          {"Variazione Fatturato", "Variazione Fatturato"}, {"Calcolatrice", "Calcolatrice"}})},
  };
}

const char* const kPagine[8] = {"Anagrafica", "Vendite", "Acquisti", "E/Conti", "Magazzino", "P. nota", "Scadenze", "Analisi"};
}  // namespace

// Finds a menu item by its full path without & marks, such as "Vendite/Ordini/Duplica". An unknown
// path gives null and not an error, so a caller that uses the result directly relies on the row
// being in kMenu.
TMenuItem* TForm1::Voce(const std::string& percorso) const {
  auto it = Voci.find(percorso);
  return it == Voci.end() ? nullptr : it->second;
}

// Finds a tool button by page tag and exact caption; n counts from 0 among equal captions, in the
// order the buttons were made. On page 2, "Nuovo" with n = 3 is the one of Fatture. The result is
// null when there are not enough matches.
TToolButton* TForm1::Pulsante(int tag, const std::string& caption, int n) const {
  const std::string chiave = std::to_string(tag) + "/" + caption;
  // n goes down only on a matching key, because && does not evaluate its right side otherwise.
  // Swapping the two tests would count every button passed over.
  for (auto& [k, b] : Pulsanti)
    if (k == chiave && n-- == 0) return b;
  return nullptr;
}

// Builds menus, bars and pop-ups in an order that matters: the items must be in Voci before
// anything looks them up, and default handlers must be set before the real ones. It is meant to
// run once per form, since only the main menu is emptied first; buttons, side-bar pages and pop-up
// entries are appended.
void TForm1::CreaComandi() {
  // The menus, built from the tree; every command that has no window yet answers through one
  // routine.
  std::vector<TMenuItem*> catena;
  // Runs parallel to catena: the two hold the item and the path of each ancestor, indexed by
  // level, and must be cut and extended together.
  std::vector<std::string> percorsi;
  MainMenu1.Items.Clear();
  for (const RigaMenu& r : kMenu) {
    // The row's text is copied because the shortcut part is cut off: "Manuale|Ctrl+M" leaves the
    // caption "Manuale" and the key "Ctrl+M".
    std::string testo = r.testo, tasto;
    if (auto bar = testo.find('|'); bar != std::string::npos) {
      // The key has to be taken out before the caption is shortened, as both come from the same
      // string.
      tasto = testo.substr(bar + 1);
      testo.resize(bar);
    }
    // Cutting to the row's level leaves just its ancestors. After a level 3 row the chain holds
    // four items; a following level 1 row cuts it to one, the top menu, which becomes the parent.
    // A row that skipped a level would instead lengthen the chain with a null parent.
    catena.resize(static_cast<size_t>(r.livello));
    percorsi.resize(static_cast<size_t>(r.livello));
    // An empty chain means a level 0 row, which goes on the menu bar itself.
    TMenuItem* padre = catena.empty() ? &MainMenu1.Items : catena.back();
    TMenuItem* v = padre->Add(testo);
    // Ctrl+M is the one shortcut recognised; another key written after the bar in kMenu is cut
    // from the caption but has no effect until it is handled here.
    if (tasto == "Ctrl+M") v->ShortCut = ShortCut('M', scCtrl);
    // The path uses the caption without & marks: "Trasferisci nei &DdT" under Ordini of Vendite
    // becomes "Vendite/Ordini/Trasferisci nei DdT".
    std::string percorso = (percorsi.empty() ? std::string() : percorsi.back() + "/") + SenzaE(testo);
    // Separators stay out of Voci: several in one menu would share a path such as "Vendite/-", and
    // they have no command to look up.
    if (testo != "-") {
      // Two rows with the same path would leave only the later one reachable, so captions must
      // differ within one submenu.
      Voci[percorso] = v;
      // A default answer for the items below the menu bar. Whether an item has children is not
      // known yet, so submenus get it too and lose it in the pass after this loop.
      if (r.livello > 0) v->OnClick = [](TObject*) { FunzioneNonDisponibile(); };
    }
    // Each row is pushed, even one without children; the next row's cut removes it again if it is
    // not an ancestor.
    catena.push_back(v);
    percorsi.push_back(percorso);
  }
  // Submenus open; they run nothing.
  for (auto& [p, v] : Voci)
    if (v->Count() > 0) v->OnClick = nullptr;

  // These fields are plain shortcuts into Voci. The names must match kMenu with the & marks
  // removed, so "A&cquisti" is asked for as "Acquisti"; several of the pointers are used below
  // without a null test.
  Anagrafica1 = Voce("Anagrafica");
  Vendite1 = Voce("Vendite");
  Acquisti1 = Voce("Acquisti");
  EConti1 = Voce("E/Conti");
  Magazzino1 = Voce("Magazzino");
  PNota1 = Voce("P. nota");
  Scadenze1 = Voce("Scadenze");
  Analisi1 = Voce("Analisi");
  Archivi1 = Voce("Archivi");
  Utilita1 = Voce("Utilità");
  Help1 = Voce("Help");
  VideoIntroduttivo1 = Voce("Help/Video Introduttivo");
  ManualeinPDF1 = Voce("Help/Manuale in PDF");
  Caratteristiche1 = Voce("Help/Caratteristiche del programma");
  // The manual and the feature sheet show when they are in the Help folder.
  ManualeinPDF1->Visible = FileExists(CreaPercorsoManualePdf());
  // Checked once, while the menu is built: a file copied in later shows its item only when the
  // menus are made again.
  Caratteristiche1->Visible = FileExists(CreaPercorsoCaratteristiche());
  // The lessons item shows only when a lesson and the player are there.
  VideoIntroduttivo1->Visible = ControllaFilmati();

  // The top menus of the eight areas show their page and side-bar page.
  TMenuItem* aree[8] = {Anagrafica1, Vendite1, Acquisti1, EConti1, Magazzino1, PNota1, Scadenze1, Analisi1};
  // These handlers must be set after the pass that clears submenus, since the eight top menus have
  // children and would lose them. The index is captured by value because the loop variable is gone
  // when a click arrives.
  for (int i = 0; i < 8; ++i)
    aree[i]->OnClick = [this, i](TObject*) {
      // Page tags count from 1 and side-bar pages from 0, hence i + 1 here and plain i below. For
      // Vendite, i is 1: the page with tag 2 and side-bar page 1.
      PageControl1.ActivePage = PaginaDiTag(i + 1);
      JvOutlookBar1.ActivePageIndex = i;
      PaginaBarraMostrata = i;
      // Index 5 is "P. nota", the page that carries the active account's box.
      if (i == 5) AggiornaContoAttivo();
    };
  // Every command runs its row of the table of commands.
  CreaTabellaComandi();
  // The About window, also from the background picture and the logo.
  auto versione = [this](TObject* s) { Fire(Voce("Help/Versione")->OnClick, s); };
  // The lambda looks up the item's handler at each click and does not copy it now, so it follows
  // whatever handler the item has at that moment.
  Image1.OnDblClick = versione;
  ImageLogo.OnClick = versione;

  // The tool bars of the pages: each group between two separators, its header section above.
  TTabSheet* pagine[] = {&TabSheet1, &TabSheet2, &TabSheet3, &TabSheet4,
                         &TabSheet5, &TabSheet6, &TabSheet7, &TabSheet8};
  // t is the page tag, counted from 1; the arrays of pages, bars and headers count from 0, hence t
  // - 1 throughout.
  for (int t = 1; t <= 8; ++t) {
    // The header takes the top edge and the bar the space left below it, so that the group titles
    // stand over their buttons.
    auto* h = Create<THeaderControl>(pagine[t - 1]);
    h->Align = alTop;
    auto* b = Create<TToolBar>(pagine[t - 1]);
    b->Align = alClient;
    b->ButtonHeight = 36;
    // Magazzino (5) and Analisi (8) get wider buttons, 64 against 56.
    b->ButtonWidth = t == 5 || t == 8 ? 64 : 56;
    b->ShowCaptions = true;
    // Wrapping would move buttons to a second row, where the header sections above would no longer
    // stand over their groups.
    b->Wrapable = false;
    b->Images = &ImageList1;
    Barre[t - 1] = b;
    Intestazioni[t - 1] = h;
    // Creates its button on the current bar. It is called between groups, and the place of a
    // separator follows from when it is made among the other buttons.
    auto separatore = [&] {
      auto* s = Create<TToolButton>(b);
      s->Style = tbsSeparator;
    };
    // One separator before the first group and one after each group: the six groups of page 2 have
    // seven separators.
    separatore();
    for (const Gruppo& g : GruppiPagina(t)) {
      h->Sections.push_back({g.titolo, 50, taCenter});
      // The leading :: is needed because inside TForm1 the name Pulsante means the member function
      // and hides the struct.
      for (const ::Pulsante& p : g.pulsanti) {
        // The test comes before the button is created, so the box is added to the bar ahead of
        // "Codici" and after "Totali".
        if (t == 6 && p.caption == "Codici") {
          // The active account's box stands in the row before the codes.
          ComboBox1.SetParent(b);
          // With this style the user can pick an entry of the list but not type a free text.
          ComboBox1.Style = csDropDownList;
          // A sorted box orders its entries by text, so an entry's index does not tell when it was
          // added.
          ComboBox1.Sorted = true;
          ComboBox1.Width = 160;
          ComboBox1.Hint = "Conto attivo";
          ComboBox1.OnChange = Evento(this, &TForm1::ComboBox1Change);
        }
        auto* tb = Create<TToolButton>(b);
        tb->Caption = p.caption;
        // A command without a picture gives -1, and the button then shows just its caption.
        tb->ImageIndex = ImmagineComando(p.percorso);
        TMenuItem* v = Voce(p.percorso);
        // The hint gives the full name behind a short caption: "Mese pr" shows "Mese prec". When
        // the path is not in the menu, the caption serves as hint.
        tb->Hint = v ? SenzaE(v->Caption) : p.caption;
        tb->MenuItem = v;
        // Filed under page and caption, such as "2/Nuovo". Equal keys are all kept, in order of
        // creation, which is what the count in TForm1::Pulsante relies on.
        Pulsanti.push_back({std::to_string(t) + "/" + p.caption, tb});
      }
      separatore();
    }
    // A narrow blank section goes in front, over the first separator. It shifts the titles by one:
    // group 0 of the page has section 1.
    h->Sections.insert(h->Sections.begin(), THeaderSection{"", 4});
  }

  // The side bar: every button runs its menu item's handler.
  for (const PaginaBarra& pb : PagineBarra()) {
    // Page and buttons are plain values: each is filled completely before it is appended, as a
    // change made to the local afterwards would not reach the stored copy.
    TOutlookPage pg;
    pg.Caption = pb.caption;
    for (const ::Pulsante& p : pb.pulsanti) {
      TOutlookButton ob;
      ob.Caption = p.caption;
      // Three cases: a fixed number is used as it is, so "Registra Incassi" gets 48; a heading has
      // an empty path and keeps -1; any other button gets the picture of its path, which may again
      // be -1.
      ob.ImageIndex = p.immagine >= 0 || p.percorso.empty() ? p.immagine : ImmagineComando(p.percorso);
      if (!p.percorso.empty())
        if (TMenuItem* v = Voce(p.percorso)) ob.OnClick = [v](TObject* s) { Fire(v->OnClick, s); };
      pg.Buttons.push_back(ob);
    }
    JvOutlookBar1.Pages.push_back(pg);
  }
  JvOutlookBar1.Images = &ImageList2;
  JvOutlookBar1.PopupMenu = &PopupMenu_vert;

  // The pop-ups of the kept choices.
  for (const char* c : {"Vendita", "Incassi", "Preventivi", "Ordini", "DdT", "Fatture"}) {
    // The entries of the sales and purchase pop-ups share one handler and one list, and "Ordini",
    // "DdT" and "Fatture" occur in both, so a caption alone does not identify an entry.
    TMenuItem* v = PopupMenu_vend.Items.Add(c, Evento(this, &TForm1::Vendita1vClick));
    v->AutoCheck = true;
    // The position in this list tells the entries apart: the six sales entries take 0 to 5 and the
    // five purchase entries below 6 to 10. Code that uses these numbers depends on the order of
    // both caption lists.
    VociOrizzontali.push_back(v);
  }
  for (const char* c : {"Carico", "Pagamento", "Ordini", "DdT", "Fatture"}) {
    TMenuItem* v = PopupMenu_acqu.Items.Add(c, Evento(this, &TForm1::Vendita1vClick));
    v->AutoCheck = true;
    VociOrizzontali.push_back(v);
  }
  for (const char* c : {"Vendita", "Incassi", "Preventivi", "Ordini", "DdT", "Fatture", "-", "Carico Manuale",
                        "Carico da Inventario", "Registra Pagamento", "Ordini", "DdT", "Fatture"}) {
    TMenuItem* v = PopupMenu_vert.Items.Add(c);
    // The separator gets no handler and no place in VociVerticali, so the numbering runs without a
    // gap: "Fatture" of sales is 5 and "Carico Manuale" is 6, up to 11 for the last "Fatture".
    if (v->IsSeparator()) continue;
    v->OnClick = Evento(this, &TForm1::vVenditaClick);
    v->AutoCheck = true;
    VociVerticali.push_back(v);
  }
  TabSheet2.PopupMenu = &PopupMenu_vend;
  TabSheet3.PopupMenu = &PopupMenu_acqu;
}

// The routine is read from RoutineComandi at the click, so it can be assigned after the menus are
// built.
void TForm1::SbloccaArchiviClick(TObject*) { EseguiRoutine(RoutineComandi.SbloccaArchiviMultiutenza); }

void TForm1::MettiInPausaClick(TObject*) {
  // Tested before the menus are switched off: without a login routine nothing could switch them on
  // again, so the command just reports that it is not available and changes nothing.
  if (!RoutineComandi.ChiediAccessoUtente) {
    FunzioneNonDisponibile();
    return;
  }
  // The main menus go off before the login is asked for, so they stay disabled while it is open.
  // Only an accepted login enables them again; on refusal they are still off when Close is called.
  AbilitaMenuPrincipali(false);
  // A refused login ends the program through the normal close.
  if (RoutineComandi.ChiediAccessoUtente(true))
    AbilitaMenuPrincipali(true);
  else
    Close();
}
