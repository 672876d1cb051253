// The main window's refreshes: captions that follow the archives, categories and settings, the
// panels and kept choices, the status bar, the side bar's look and the window's geometry.
#include <algorithm>

#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoParSys.h"
#include "archive/qoPnotServizi.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglPnot.h"
#include "archive/qoParUlt.h"
#include "archive/qoglArch.h"
#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "common/qoNonDisp.h"
#include "common/qoUtilGr.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "masterdata/qoCateg.h"
#include "platform/gfx/Canvas.h"
#include "platform/os/QorFile.h"
#include "shell/Qor_Pgm.h"
#include "shell/Qor_PgmForm.h"
#include "receivables/qoStEstC.h"
#include "shell/Qor_PgmImmagini.h"
#include "shell/qoPgmServizi.h"
#include "shell/qoSysAzi.h"

// Every refresh here reads shared settings (UltPgm, ParametriSys, Rete, the archive pointers) and
// writes the result straight into menu items, tool buttons, page headers and side-bar buttons, so
// it can be run again after a change of settings. The kept button choices make a round trip:
// LeggiSceltePulsanti turns strings of S and N into menu ticks, the two button refreshes follow
// the ticks, and SalvaSceltePulsanti writes them back. Save before reloading, or ticks changed
// since the last save are lost. On a resize control runs from AggiornaLayout to AggiornaPannelli,
// then to the picture. Header widths are measured from the laid-out buttons, so they come after
// changes of visibility.
bool MenuOrizzontale() { return UltPgm.PgmVal10; }
bool MenuVerticale() { return !UltPgm.PgmVal9; }
void ImpostaMenuOrizzontale(bool mostra) { UltPgm.PgmVal10 = mostra; }
void ImpostaMenuVerticale(bool mostra) { UltPgm.PgmVal9 = !mostra; }

namespace Qor_PgmAgg {
namespace {
// The time of day is dropped, so two files written on the same day give equal text. The status bar
// relies on this to match the update notes with the program.
std::string DataTesto(TDateTime d) {
  int a = 0, m = 0, g = 0;
  DecodeDate(d, a, m, g);
  return FormattaData(g, m, a);
}

// A string without a single 'S' counts as never set: both an empty one and "NNNN" become sixteen
// 'S', while "NNSN" is kept. Switching everything off therefore reads back as everything on.
std::string SceltaCompleta(const std::string& s) {
  return s.find('S') == std::string::npos ? std::string(16, 'S') : s;
}
// Only an explicit 'N' switches an item off. With "SN", item 0 is on, item 1 is off and item 2,
// past the end, is on, so items added to a menu later start visible.
bool Scelta(const std::string& s, size_t i) { return i >= s.size() || s[i] != 'N'; }

// The default serves both an archive that is not loaded and one whose stored name is blank.
std::string NomeArchivio(const RecArchivio* a, const char* predefinito) {
  return a && !TestoVuoto(a->DAT.NomeFArchivio7) ? a->DAT.NomeFArchivio7 : predefinito;
}

// The physical field of a predefined one, when the archive has it.
int CampoPresente(const RecArchivio* a, int predefinito) {
  if (!a) return 0;
  const int n = TrovaCampoDef(a, predefinito);
  // Field numbers start at 1, which leaves 0 free to mean "absent". With Arita at 40, a lookup
  // result of 41 or -1 comes back as 0.
  return n >= 1 && n <= a->Arita ? n : 0;
}

// The archive's field of that predefined number has a code table of its own.
bool CampoConTabella(const RecArchivio* a, int predefinito) {
  const int n = CampoPresente(a, predefinito);
  // The test for n > 0 has to come first: it keeps an absent field from being used as an index
  // into DatiCampi.
  return n > 0 && !TestoVuoto(a->DatiCampi[static_cast<size_t>(n)].NFTAB);
}

// The archive has the field that takes the statements' figures: the average turnover, field 31
// of the suppliers and 41 of any other archive.
bool CampoDatiEC(const RecArchivio* a) {
  return ControllaCampoDatiEC(a);
}
}  // namespace
}  // namespace Qor_PgmAgg

// Only the letters a to z are raised; other bytes, accented letters included, pass unchanged. The
// limit is measured before spacing: "Clienti" becomes "C L I E N T I", while a name of 15 bytes is
// returned in capitals without spaces.
std::string TitoloBarraArchivio(const std::string& lungo) {
  std::string m;
  for (char c : lungo) m += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  if (lungo.size() > 14) return m;
  std::string r;
  for (size_t i = 0; i < m.size(); ++i) r += i ? std::string(" ") + m[i] : std::string(1, m[i]);
  return r;
}

// The user part appears in multi-user mode only; station 2 of 5 adds " - Utente 2-5 " and the
// user's name.
void TForm1::AggiornaTitoloFinestra() {
  std::string t = Prodotto.SiglaProdotto + " " + Prodotto.VersioneProdotto + " - " + Prodotto.TitoloProdotto;
  if (Rete.MultiUtenteOk)
    t += " - Utente " + std::to_string(Rete.NumPostazione) + "-" + std::to_string(Rete.NumeroPostazioni) + " " +
         OpzioniComuni.NomeUtentePostazione;
  Caption = t;
}

void TForm1::AggiornaDidascalieCategorie() {
  // The category titles are rewritten only when their version number has moved since the last
  // pass, which keeps this cheap on each activation of the window. The window title below is
  // refreshed regardless.
  if (VersioneCategorieVista != Categorie.VersioneCategorie) {
    VersioneCategorieVista = Categorie.VersioneCategorie;
    // Each pair ties a menu path to a category type: 0 to 2 are the customer codes, 3 to 5 the
    // article codes and 6 the article type. Each type occurs twice, under "Analisi" and under
    // "Archivi/Tabelle", and both must show the same title.
    const std::pair<const char*, int> voci[] = {
        {"Analisi/Categorie Clienti/Cod Cli 1", 0}, {"Analisi/Categorie Clienti/Cod Cli 2", 1},
        {"Analisi/Categorie Clienti/Cod Cli 3", 2}, {"Analisi/Categorie Articoli/Tipo Artc", 6},
        {"Analisi/Categorie Articoli/Cod Artc 1", 3}, {"Analisi/Categorie Articoli/Cod Artc 2", 4},
        {"Analisi/Categorie Articoli/Cod Artc 3", 5}, {"Archivi/Tabelle/Clienti/Cod Cli 1", 0},
        {"Archivi/Tabelle/Clienti/Cod Cli 2", 1}, {"Archivi/Tabelle/Clienti/Cod Cli 3", 2},
        {"Archivi/Tabelle/Articoli/Tipo Artc", 6}, {"Archivi/Tabelle/Articoli/Cod Artc 1", 3},
        {"Archivi/Tabelle/Articoli/Cod Artc 2", 4}, {"Archivi/Tabelle/Articoli/Cod Artc 3", 5}};
    for (auto [p, tipo] : voci)
      if (TMenuItem* v = Voce(p)) v->Caption = LeggiTitoloCategoria(tipo);
  }
  AggiornaTitoloFinestra();
}

// Names come first, then visibility, then the narrower refreshes, and one repaint of the side bar
// at the end. It reads the archive pointers afresh, so it must run again whenever an archive has
// been reloaded.
void TForm1::AggiornaMenuArchivi() {
  struct A {
    RecArchivio* arc;
    const char* nome;
    // Positions of the archive's buttons in the side bar: its heading on page 0, its heading on
    // page 3 (-1 when it has none there) and its entry on page 7. They are plain indexes, so
    // inserting a side-bar button means adjusting them.
    int pagina0, pagina3, analisi;
  } archivi[] = {{ArchClienti, "Clienti", 0, 0, 3}, {ArchFornitori, "Fornitori", 5, 7, 4}, {ArchArticoli, "Articoli", 10, -1, 5}};
  for (const A& a : archivi) {
    const std::string nome = Qor_PgmAgg::NomeArchivio(a.arc, a.nome);
    // The 30-character form goes to the roomy menus and side-bar headings, the 14-character one to
    // submenus, tool buttons and page headers.
    const std::string lungo = AbbreviaTesto(nome, 30), corto = AbbreviaTesto(nome, 14);
    for (const char* m : {"Anagrafica/", "Archivi/", "Archivi/Tabelle/"})
      if (TMenuItem* v = Voce(m + std::string(a.nome))) v->Caption = lungo;
    if (TMenuItem* v = Voce("Utilità/Parametri/Archivio/" + std::string(a.nome))) v->Caption = corto;
    if (TMenuItem* v = Voce("E/Conti/" + std::string(a.nome))) v->Caption = corto;
    if (TMenuItem* v = Voce("Analisi/Archivio " + std::string(a.nome))) v->Caption = "Archivio " + corto;
    if (TToolButton* b = Pulsante(8, a.nome)) b->Caption = corto;
    // Headings stand five buttons apart, so 0, 5 and 10 give sections 1, 2 and 3. Section 0 is the
    // narrow left margin that AggiornaIntestazioniPagine sizes.
    const int g = a.pagina0 / 5 + 1;
    Intestazioni[0]->Sections[static_cast<size_t>(g)].Text = corto;
    // Page 3 has two groups only: heading 0 maps to section 1 and heading 7 to section 2.
    if (a.pagina3 >= 0) Intestazioni[3]->Sections[static_cast<size_t>(a.pagina3 == 0 ? 1 : 2)].Text = corto;
    JvOutlookBar1.Pages[0].Buttons[static_cast<size_t>(a.pagina0)].Caption = TitoloBarraArchivio(lungo);
    if (a.pagina3 >= 0) JvOutlookBar1.Pages[3].Buttons[static_cast<size_t>(a.pagina3)].Caption = TitoloBarraArchivio(lungo);
    JvOutlookBar1.Pages[7].Buttons[static_cast<size_t>(a.analisi)].Caption = "Archivio " + corto;
  }
  const std::string preventivi = LeggiNomePreventivi();
  if (TMenuItem* v = Voce("Vendite/Preventivi")) v->Caption = preventivi;
  Intestazioni[1]->Sections[1].Text = preventivi;
  if (TMenuItem* v = Voce("Utilità/Parametri/Documenti/Preventivi")) v->Caption = preventivi;
  JvOutlookBar1.Pages[1].Buttons[2].Caption = TitoloBarraArchivio(preventivi);
  // Reserved commands.
  const bool riservati = OpzioniComuni.ComandiRiservati;
  for (const char* p : {"Anagrafica/Articoli/Importa Articoli", "Anagrafica/Articoli/Aggiorna prezzi",
                        "E/Conti/Clienti/Riscrivi/Ottimizza", "E/Conti/Fornitori/Riscrivi/Ottimizza",
                        "Utilità/Log Programma"})
    if (TMenuItem* v = Voce(p)) v->Visible = riservati;
  // The separator is reached by its position, so an item added above it in this menu shifts the
  // index.
  if (TMenuItem* v = Voce("Anagrafica/Articoli")) v->Items(11)->Visible = riservati;  // the separator
  const bool produzione = !ParametriSys.ProduzioneDisattivaOk;
  for (const char* c : {"Ins. D.B.", "Mod. D.B.", "Produzione"})
    if (TToolButton* b = Pulsante(5, c)) b->Visible = produzione;
  // From here on several lookups are used without a null test: these paths must name existing menu
  // items, and renaming an entry means changing its path here as well.
  Voce("Magazzino/Produzione")->Visible = produzione;
  Voce("Magazzino/Produzione/Aggiorna Costi di Produzione")->Visible = produzione;
  // Three conditions must hold together: reserved commands on, production on, and either
  // single-user mode or station 1.
  Voce("Magazzino/Produzione/Trasforma D.B. prec. al 2011")->Visible =
      riservati && produzione && (!Rete.MultiUtenteOk || Rete.NumPostazione == 1);
  // Exports that the settings switch on, the movement codes' picture (a tree or a table) and
  // the remote assistance when its program is there.
  for (const char* p : {"Vendite/Fatture/Esporta Dati x Contabilità", "Acquisti/Fatture/Esporta Dati x Contabilità"})
    Voce(p)->Visible = ParametriSys.EsportazioneDocOk;
  Voce("Vendite/Fatture/Crea file Filconad")->Visible = ParametriSys.EsportazioneConadOk;
  const int codici = ParametriSys.GestioneCodiciMovimenti == 1 ? 113 : 10;
  Voce("P. nota/Codici Movimento")->ImageIndex = codici;
  if (TToolButton* b = Pulsante(6, "Codici")) b->ImageIndex = codici;
  JvOutlookBar1.Pages[5].Buttons[11].ImageIndex = codici;
  Voce("Help/Avvia Teleassistenza")->Visible = FileExists(CreaPercorsoTeleassistenza());
  AggiornaMenuTabelle();
  AggiornaVociEC();
  AggiornaMenuQuartoArchivio();
  AggiornaMenuPostazione();
  // This follows the fourth archive's refresh because it measures the buttons that are left
  // showing; run earlier, it would size the headers for the old set.
  AggiornaIntestazioniPagine();
  // The captions and pictures were written directly into the bar's pages, here and in the calls
  // above, so the bar is told once that they changed.
  JvOutlookBar1.Changed();
}

void TForm1::AggiornaMenuTabelle() {
  struct T {
    const char* voce;
    RecArchivio* arc;
    int campo;
  };
  // Each row gives a menu entry, its archive and the predefined field whose code table it opens.
  // The number depends on the archive: payment terms are field 37 for customers and 29 for
  // suppliers. The array is built on each call, so it holds the current archive pointers even
  // after a reload.
  const T voci[] = {{"Articoli/Sconti sulle Vendite", ArchArticoli, 11},
                    {"Articoli/Sconti sugli Acquisti", ArchArticoli, 61},
                    {"Articoli/Ricarico in %", ArchArticoli, 15},
                    {"Articoli/Tipo Artc", ArchArticoli, 16},
                    {"Articoli/Cod Artc 1", ArchArticoli, 17},
                    {"Articoli/Cod Artc 2", ArchArticoli, 18},
                    {"Articoli/Cod Artc 3", ArchArticoli, 19},
                    {"Clienti/Listino", ArchClienti, 21},
                    {"Clienti/Sconti", ArchClienti, 20},
                    {"Clienti/Condizioni di Pagamento", ArchClienti, 37},
                    {"Clienti/Cod Cli 1", ArchClienti, 22},
                    {"Clienti/Cod Cli 2", ArchClienti, 23},
                    {"Clienti/Cod Cli 3", ArchClienti, 24},
                    {"Fornitori/Listino", ArchFornitori, 21},
                    {"Fornitori/Condizioni di Pagamento", ArchFornitori, 29},
                    {"Fornitori/Sconti", ArchFornitori, 20}};
  // An entry disappears when its archive is not loaded, when the archive lacks the field, or when
  // the field has no table.
  for (const T& t : voci)
    Voce(std::string("Archivi/Tabelle/") + t.voce)->Visible = Qor_PgmAgg::CampoConTabella(t.arc, t.campo);
  const bool taglie = ControllaTaglieColori();
  Voce("Archivi/Tabelle/Articoli/Taglia-Misura")->Visible = taglie;
  Voce("Archivi/Tabelle/Articoli/Colore")->Visible = taglie;
}

void TForm1::AggiornaVociEC() {
  // A setting of 1 shows both entries at once; with any other value each entry depends on its own
  // archive having the field.
  const bool sempre = ParametriSys.AggiornaAnagDaEstC == 1;
  Voce("E/Conti/Clienti/Aggiorna Dati E/C in Anagrafica")->Visible = sempre || Qor_PgmAgg::CampoDatiEC(ArchClienti);
  Voce("E/Conti/Fornitori/Aggiorna Dati E/C in Anagrafica")->Visible = sempre || Qor_PgmAgg::CampoDatiEC(ArchFornitori);
}

// Unlike the three fixed archives, this one can be switched off, so each of its captions is set
// together with its visibility.
void TForm1::AggiornaMenuQuartoArchivio() {
  const bool attivo = ArchiviAggiuntiviAttivi();
  const std::string nome = Qor_PgmAgg::NomeArchivio(ArchPersonale, "Personale");
  const std::string lungo = AbbreviaTesto(nome, 30), corto = AbbreviaTesto(nome, 14);
  for (const char* p : {"Anagrafica/Personale", "Archivi/Personale", "Archivi/Tabelle/Personale"})
    if (TMenuItem* v = Voce(p)) {
      v->Visible = attivo;
      v->Caption = lungo;
    }
  if (TMenuItem* v = Voce("Analisi/Archivio Personale")) {
    v->Visible = attivo;
    v->Caption = "Archivio " + corto;
  }
  if (TMenuItem* v = Voce("Utilità/Parametri/Archivio/Personale")) {
    v->Visible = attivo;
    v->Caption = corto;
  }
  // Several groups on a page repeat the same captions; the last argument picks the group counting
  // from 0, so 3 is the fourth archive's.
  for (const char* c : {"Nuovo", "Modifica", "Visualizza", "Stampa"})
    if (TToolButton* b = Pulsante(1, c, 3)) b->Visible = attivo;
  if (TToolButton* b = Pulsante(1, " Apri ")) b->Visible = attivo;
  if (TToolButton* b = Pulsante(8, "Personale")) {
    b->Visible = attivo;
    b->Caption = corto;
  }
  // The emptied caption goes with the zero width that AggiornaIntestazioniPagine gives this
  // section when its group has no visible button.
  Intestazioni[0]->Sections[4].Text = attivo ? corto : "";
  // Switched off, its side-bar buttons stay but show nothing.
  const char* cap[] = {"Nuovo", "Modifica", "Visualizza", "Stampa", "Apri"};
  ImpostaPulsanteBarra(0, 15, TitoloBarraArchivio(lungo), attivo, -1);
  // Button 16 takes cap[0], "Nuovo", and button 20 takes cap[4], "Apri", so the order of cap must
  // match the side bar. The same caption completes the menu path from which the picture is taken.
  for (int i = 16; i <= 20; ++i)
    ImpostaPulsanteBarra(0, i, cap[i - 16], attivo, ImmagineComando(std::string("Anagrafica/Personale/") + cap[i - 16]));
  ImpostaPulsanteBarra(7, 6, "Archivio " + corto, attivo, ImmagineComando("Analisi/Archivio Personale"));
}

void TForm1::AggiornaMenuPostazione() {
  const bool rete = Rete.MultiUtenteOk;
  // A single-user program counts as the main station, whatever its station number says.
  const bool secondaria = rete && Rete.NumPostazione != 1;
  Voce("Utilità/Sblocca Archivi")->Visible = rete;
  Voce("Utilità/Controllo Archivi")->Visible = !secondaria;
  Voce("Utilità/Metti in Pausa")->Visible = Accesso.ControlloAccessiOk;
  // These commands sort, check or restructure archives that the stations share, so they are left
  // to station 1. They are greyed, not hidden, and come back if the station number changes.
  std::vector<std::string> struttura = {"Anagrafica/Clienti/Ordina", "Anagrafica/Fornitori/Ordina",
                                        "Anagrafica/Articoli/Ordina", "Utilità/Controllo Archivi",
                                        "Archivi/Personale/Crea Nuovo Archivio", "Archivi/Personale/Rinomina Archivio \"",
                                        "Archivi/Personale/Duplica Archivio \"", "Archivi/Personale/Copia Elementi",
                                        "Archivi/Personale/Cancella Archivio", "Utilità/Importa e Ripristina Archivi"};
  for (const char* a : {"Clienti", "Fornitori", "Articoli", "Personale"})
    for (const char* c : {"Lunghezza  \"", "Cancella  \"", "Aggiungi  \"", "Sposta    \""})
      struttura.push_back(std::string("Archivi/") + a + "/" + c);
  for (const std::string& p : struttura)
    if (TMenuItem* v = Voce(p)) v->Enabled = !secondaria;
  // The recounts of committed and incoming quantities, and their companions, where they are kept.
  const bool impegnato = GestioneImpegnato(), inArrivo = GestioneInArrivo();
  Voce("Vendite/Ordini/Ricalcola Quantità Impegnata")->Visible = impegnato;
  Voce("Vendite/Ordini/Azzera solo \" \"")->Visible = impegnato;
  Voce("Acquisti/Ordini/Ricalcola Quantità in Arrivo")->Visible = inArrivo;
  Voce("Acquisti/Ordini/Azzera solo \" \"")->Visible = inArrivo;
}

void TForm1::LeggiSceltePulsanti() {
  UltPgm.IconeMenu1 = Qor_PgmAgg::SceltaCompleta(UltPgm.IconeMenu1);
  UltPgm.IconeMenu2 = Qor_PgmAgg::SceltaCompleta(UltPgm.IconeMenu2);
  // Only an empty string is filled here. Unlike the two choices above, a string made entirely of
  // 'N' is respected, so all the transfers can be switched off.
  if (UltPgm.IconeMenu3.empty()) UltPgm.IconeMenu3 = std::string(16, 'S');
  // Character i belongs to item i of the list. Reordering VociOrizzontali or VociVerticali would
  // hand stored choices to the wrong commands.
  for (size_t i = 0; i < VociOrizzontali.size(); ++i)
    VociOrizzontali[i]->Checked = Qor_PgmAgg::Scelta(UltPgm.IconeMenu1, i);
  for (size_t i = 0; i < VociVerticali.size(); ++i)
    VociVerticali[i]->Checked = Qor_PgmAgg::Scelta(UltPgm.IconeMenu2, i);
  // The position in this list is the position in IconeMenu3: these nine entries use its first nine
  // characters. New transfers belong at the end, or the kept choices shift.
  const char* trasf[] = {"Vendite/Preventivi/Trasferisci negli Ordini", "Vendite/Preventivi/Trasferisci nei DdT",
                         "Vendite/Preventivi/Trasferisci nelle Fatture", "Vendite/Ordini/Trasferisci nei DdT",
                         "Vendite/Ordini/Trasferisci nelle Fatture", "Vendite/DdT/Trasferisci nelle Fatture",
                         "Acquisti/Ordini/Trasferisci nei DdT", "Acquisti/Ordini/Trasferisci nelle Fatture",
                         "Acquisti/DdT/Trasferisci nelle Fatture"};
  for (size_t i = 0; i < std::size(trasf); ++i)
    if (TMenuItem* v = Voce(trasf[i])) v->Enabled = Qor_PgmAgg::Scelta(UltPgm.IconeMenu3, i);
}

// The strings come out as long as the lists, one letter per item. IconeMenu3 is left alone because
// the transfer items carry their choice as enabled or disabled, not as a tick.
void TForm1::SalvaSceltePulsanti() {
  std::string o, v;
  for (TMenuItem* m : VociOrizzontali) o += m->Checked ? 'S' : 'N';
  for (TMenuItem* m : VociVerticali) v += m->Checked ? 'S' : 'N';
  UltPgm.IconeMenu1 = o;
  UltPgm.IconeMenu2 = v;
}

void TForm1::AggiornaPulsantiPagine() {
  // With the icon pages hidden there is nothing to adjust; AggiornaPannelli calls this again when
  // they are switched back on.
  if (!MenuOrizzontale()) return;
  // Makes a set of buttons on the page with this tag follow one tick; the number beside each
  // caption tells apart groups that repeat it.
  auto segue = [&](int tag, const std::vector<std::pair<std::string, int>>& b, size_t voce) {
    for (auto& [c, n] : b)
      if (TToolButton* p = Pulsante(tag, c, n)) p->Visible = VociOrizzontali[voce]->Checked;
  };
  segue(2, {{"Dettaglio", 0}}, 0);
  segue(2, {{"Incassi", 0}}, 1);
  // Ticks 2 to 5 govern the four sales groups in order: g = 2 reads tick 4 and shows or hides all
  // four buttons of the third group.
  for (int g = 0; g < 4; ++g)
    segue(2, {{"Nuovo", g}, {"Modifica", g}, {"Stampa", g}, {"Riepilogo", g}}, static_cast<size_t>(2 + g));
  segue(3, {{"Carico", 0}}, 6);
  segue(3, {{"Pagamento", 0}}, 7);
  segue(3, {{"Nuovo", 0}, {"Modifica", 0}, {"Stampa", 0}, {"Riepilogo", 0}}, 8);
  // The second and third purchase groups have no print button, so only three captions are listed.
  segue(3, {{"Nuovo", 1}, {"Modifica", 1}, {"Riepilogo", 1}}, 9);
  segue(3, {{"Nuovo", 2}, {"Modifica", 2}, {"Riepilogo", 2}}, 10);
  for (TToolBar* b : Barre) b->Realign();
  AggiornaIntestazioniPagine();
}

// Sizes each header section to the button group beneath it, taking the separators as the borders
// between groups.
void TForm1::AggiornaIntestazioniPagine() {
  if (!MenuOrizzontale()) return;
  for (int t = 1; t <= 8; ++t) {
    TToolBar* b = Barre[t - 1];
    THeaderControl* h = Intestazioni[t - 1];
    // The buttons are laid out first, because the left edges read below would otherwise date from
    // before the last change of visibility.
    b->Realign();
    // The separators' left edges and, per group, whether any button shows.
    std::vector<int> sep;
    // Entry k tells whether the group that starts at separator k has a visible button. Each
    // separator opens a group, and buttons standing before the first separator are not counted.
    std::vector<bool> pieno;
    for (TControl* c : b->Controls())
      if (auto* tb = dynamic_cast<TToolButton*>(c)) {
        if (tb->Style == tbsSeparator) {
          sep.push_back(tb->Left);
          pieno.push_back(false);
        } else if (tb->Visible && !pieno.empty()) {
          pieno.back() = true;
        }
      }
    h->Sections[0].Width = t == 6 ? 6 : 4;
    bool nascondi = false;
    // Section s lies between separators s-1 and s: with edges at 4 and 210 its width is 210 - 4 -
    // 1 = 205. The last group therefore needs a closing separator, and sections without a pair of
    // separators keep their width.
    for (size_t s = 1; s < h->Sections.size() && s < sep.size(); ++s) {
      // A group with every button hidden has no width.
      int w = pieno[s - 1] ? sep[s] - sep[s - 1] - 1 : 0;
      if (t == 1 && s == 4 && w <= 0) {  // the fourth archive switched off: its section stays empty
        h->Sections[s].Width = 0;
        continue;
      }
      // On pages 1 to 4, and for the first group of page 5, one empty group hides the whole
      // header, since the captions would no longer match the buttons; 50 is only a width for the
      // section meanwhile. Elsewhere an empty group simply gets zero width.
      if (w <= 0 && (t <= 4 || (t == 5 && s == 1))) {
        w = 50;
        nascondi = true;
      }
      // With production switched off its section shrinks to a sliver, and the header stays
      // visible.
      if (t == 5 && s == 2 && ParametriSys.ProduzioneDisattivaOk) w = 4;
      h->Sections[s].Width = w;
    }
    h->Visible = !nascondi;
    h->Changed();
  }
}

void TForm1::ImpostaPulsanteBarra(int pagina, int pulsante, const std::string& caption, bool abilitato, int immagine) {
  // A page or button outside the bar is ignored, so a caller may address positions that this bar
  // does not have.
  if (pagina < 0 || pagina >= static_cast<int>(JvOutlookBar1.Pages.size())) return;
  auto& bs = JvOutlookBar1.Pages[static_cast<size_t>(pagina)].Buttons;
  if (pulsante < 0 || pulsante >= static_cast<int>(bs.size())) return;
  TOutlookButton& b = bs[static_cast<size_t>(pulsante)];
  // A switched-off button is blanked instead of removed, because the other refreshes address
  // buttons by fixed index. The bar is not notified here: callers do that once, after their last
  // button.
  b.Caption = abilitato ? caption : "";
  b.ImageIndex = abilitato ? immagine : -1;
}

void TForm1::AggiornaBarraVerticale() {
  if (!MenuVerticale()) return;
  // These indexes follow the side bar's own list. It has an extra entry at 7, so from there on
  // they differ from the page list: registering a payment is 8 here and 7 there.
  auto on = [&](size_t i) { return VociVerticali[i]->Checked; };
  ImpostaPulsanteBarra(1, 0, "Vendita al dettaglio", on(0), 47);
  ImpostaPulsanteBarra(1, 1, "Registra Incassi", on(1), 48);
  const std::string titoli[] = {TitoloBarraArchivio(LeggiNomePreventivi()), "O R D I N I", "D  D  T", "F A T T U R E"};
  // One row of pictures for each sales document, in the order of titoli, and one column for each
  // command, in the order of cap.
  const int img[4][4] = {{38, 65, 39, 40}, {44, 67, 45, 46}, {41, 66, 42, 43}, {74, 75, 77, 76}};
  const char* cap[] = {"Nuovo", "Modifica", "Stampa", "Riepilogo"};
  for (int g = 0; g < 4; ++g) {
    // Each group takes five places, a heading and four commands, after the two single buttons. For
    // g = 2 the heading is button 12 and "Nuovo" to "Riepilogo" are 13 to 16.
    const int base = 2 + g * 5;
    ImpostaPulsanteBarra(1, base, titoli[g], on(static_cast<size_t>(2 + g)), -1);
    for (int k = 0; k < 4; ++k) ImpostaPulsanteBarra(1, base + 1 + k, cap[k], on(static_cast<size_t>(2 + g)), img[g][k]);
  }
  ImpostaPulsanteBarra(2, 0, "Carico Manuale", on(6), 22);
  ImpostaPulsanteBarra(2, 1, "Carico da Inventario", on(7), 85);
  ImpostaPulsanteBarra(2, 2, "Registra Pagamento", on(8), 73);
  ImpostaPulsanteBarra(2, 3, "ORDINI FORNITORE", on(9), -1);
  // Supplier orders use the pictures of the sales orders, row 1 of the table.
  for (int k = 0; k < 4; ++k) ImpostaPulsanteBarra(2, 4 + k, cap[k], on(9), img[1][k]);
  ImpostaPulsanteBarra(2, 8, "D D T  ACQUISTI", on(10), -1);
  // The purchase groups have no print command, so these are rows 2 and 3 of the picture table with
  // the print column left out.
  const int ddt[] = {41, 66, 43}, fat[] = {74, 75, 76};
  const char* cap3[] = {"Nuovo", "Modifica", "Riepilogo"};
  for (int k = 0; k < 3; ++k) ImpostaPulsanteBarra(2, 9 + k, cap3[k], on(10), ddt[k]);
  ImpostaPulsanteBarra(2, 12, "FATTURE ACQUISTI", on(11), -1);
  for (int k = 0; k < 3; ++k) ImpostaPulsanteBarra(2, 13 + k, cap3[k], on(11), fat[k]);
  JvOutlookBar1.Changed();
}

void TForm1::AggiornaPannelli() {
  PageControl1.Visible = Bevel1.Visible = MenuOrizzontale();
  Splitter1.Visible = MenuOrizzontale();
  // The side bar needs both the preference and a panel taller than 201 pixels. Panel1 must already
  // have its new height, which is why AggiornaLayout realigns before it calls this.
  PanelMenuVert.Visible = MenuVerticale() && Panel1.Height > 201;
  // One preference governs two tool buttons and two side-bar buttons. They are set before the
  // headers are measured, because hiding one narrows its group.
  const bool regMov = UltPagDoc.PagDocTastoMenuOk;
  for (int n = 0; n < 2; ++n)
    if (TToolButton* b = Pulsante(4, "Reg. mov.", n)) b->Visible = regMov;
  ImpostaPulsanteBarra(3, 6, "Registra Movimento", regMov, 48);
  ImpostaPulsanteBarra(3, 13, "Registra Movimento", regMov, 73);
  // The ticks are loaded first: both button refreshes below read the ticks, not the stored
  // strings.
  LeggiSceltePulsanti();
  AggiornaPulsantiPagine();
  AggiornaIntestazioniPagine();
  AggiornaBarraVerticale();
  if (TMenuItem* v = Voce("Archivi/Tabelle/Articoli/Prezzi x Quantità"))
    v->Visible = ParametriSys.TabellaPrezziQtaOk && !ParametriSys.TabellaPrezziUnicaOk;
  Realign();
}

void TForm1::AggiornaBarraStato() {
  TDateTime data = 0;
  FileAge(Application ? Application->ExeName : std::string(), data);
  // A date still at zero gives an empty text, which also keeps the update notes further down from
  // opening.
  const std::string dataPgm = data > 0 ? Qor_PgmAgg::DataTesto(data) : "";
  const std::string versione = Rete.MultiUtenteOk ? "Multiutente " + std::to_string(Rete.NumeroPostazioni) + " utenti"
                                                  : "Monoutente";
  StatusBar1.Panels.assign(4, TStatusPanel{});
  StatusBar1.Panels[0].Text = " Versione: " + versione + " del " + dataPgm;
  StatusBar1.Panels[1].Text = " Origine: " + CartelleProgramma.CartellaProgramma;
  StatusBar1.Panels[2].Text = " Lavoro: " + Cartelle.CartellaServer;
  StatusBar1.Panels[3].Text = "";
  TCanvas misura;
  // Measuring in the bar's own font makes the widths fit the text as it will be drawn.
  misura.Font = StatusBar1.EffectiveFont();
  int somma = 0;
  for (int i = 0; i < 3; ++i) {
    StatusBar1.Panels[static_cast<size_t>(i)].Width = misura.TextWidth(StatusBar1.Panels[static_cast<size_t>(i)].Text) + 6;
    somma += StatusBar1.Panels[static_cast<size_t>(i)].Width;
  }
  const int resto = StatusBar1.Width - somma;
  if (resto > 15 && StatusBar1.Width > 0) {
    for (int i = 0; i < 3; ++i) {
      int& w = StatusBar1.Panels[static_cast<size_t>(i)].Width;
      // Each panel grows by its share of the whole bar. With a bar of 900 and panels of 100, 200
      // and 300 the spare 300 adds 33, 66 and 100, which leaves about 100 for the empty fourth
      // panel. Multiplying before dividing keeps the integer division from cutting the share to
      // zero.
      w += resto * w / StatusBar1.Width;
    }
  }
  StatusBar1.Changed();
  // The update notes, once per new program date.
  if (!dataPgm.empty() && dataPgm != UltPgm.DataProgrammaVista) {
    const std::string note = PercorsoProgramma(Prodotto.ProdottoPrincipale ? "qoAggior.rtf" : "qoAggiorT.rtf");
    TDateTime dataNote = 0;
    // The notes open only if their file bears the program's own date, so notes left from another
    // date are not shown as new.
    if (FileAge(note, dataNote) && Qor_PgmAgg::DataTesto(dataNote) == dataPgm)
      Chiama(ServiziPrincipale.MostraTestoRtf, note, std::string("Ultimi aggiornamenti"));
    // The date is recorded even when no notes were shown, so they are not looked for again until
    // the program's date changes.
    UltPgm.DataProgrammaVista = dataPgm;
  }
}

void TForm1::AggiornaMesiPrimaNota() {
  const std::string m = NomeMese(DataOggi.MeseOggi), p = NomeMese(MesePrecedente(DataOggi.MeseOggi));
  Voce("P. nota/Mese att")->Caption = "P.N. di " + m;
  Voce("P. nota/Mese prec")->Caption = "P.N. di " + p;
  if (TToolButton* b = Pulsante(6, "Mese at")) b->Hint = "Visualizza la scheda di Prima Nota del mese di " + m;
  if (TToolButton* b = Pulsante(6, "Mese pr")) b->Hint = "Visualizza la scheda di Prima Nota del mese di " + p;
  // The button shows at most seven bytes, so "Settembre" would read "Settemb"; the hint and the
  // side bar carry the full name.
  if (TToolButton* b = Pulsante(6, "Mese at")) b->Caption = m.substr(0, 7);
  if (TToolButton* b = Pulsante(6, "Mese pr")) b->Caption = p.substr(0, 7);
  // Button 4 is the current month and button 3 the previous one; AbilitaComandiMese switches the
  // same two indexes.
  JvOutlookBar1.Pages[5].Buttons[4].Caption = m;
  JvOutlookBar1.Pages[5].Buttons[3].Caption = p;
}

void TForm1::CaricaComboConti() {
  ComboBox1.Items.Clear();
  // Refilling loses the selection. A caller that needs it back must call AggiornaContoAttivo
  // afterwards, as TabSheet6Show does.
  ComboBox1.ItemIndex = -1;
  Chiama(ServiziPrimaNota.CaricaComboConti, ComboBox1, false);
}

void TForm1::MostraContoAttivo(const std::string& conto) {
  // An account missing from the list gives index -1, which leaves the box without a selection
  // while menu and side bar still show its name.
  ComboBox1.ItemIndex = ComboBox1.Items.IndexOf(conto);
  const std::string breve = conto.substr(0, 21);
  Voce("P. nota/. . .")->Caption = breve;
  JvOutlookBar1.Pages[5].Buttons[0].Caption = breve;
  JvOutlookBar1.Changed();
}

// The kept account name is the source, not the box, so the display recovers even after the list
// has been emptied.
void TForm1::AggiornaContoAttivo() { MostraContoAttivo(UltPnot.PnotDescrConto); }

void TForm1::AbilitaComandiMese() {
  // With a single sheet there are no months to choose from, so the month sheets and the monthly
  // balances are disabled in menu, page and side bar alike.
  const bool mesi = !PrimaNota.SchedaUnicaOk;
  for (const char* p : {"P. nota/Mese att", "P. nota/Mese prec", "P. nota/Saldi Mensili"}) Voce(p)->Enabled = mesi;
  for (const char* c : {"Mese at", "Mese pr", "Saldi"})
    if (TToolButton* b = Pulsante(6, c)) b->Enabled = mesi;
  for (int i : {4, 3, 9}) JvOutlookBar1.Pages[5].Buttons[static_cast<size_t>(i)].Enabled = mesi;
  JvOutlookBar1.Changed();
}

void TForm1::AggiornaContoEMesi() {
  AggiornaContoAttivo();
  AbilitaComandiMese();
}

void TForm1::AggiornaMenuEConto() {
  AggiornaMenuArchivi();
  AggiornaContoEMesi();
}

void TForm1::ComboBox1Change(TObject*) {
  if (!ComboBox1.Text().empty()) ImpostaContoAttivo(ComboBox1.Text);
  // The display is taken again from the kept account, which brings the menu entry and the side-bar
  // button into line with the box.
  AggiornaContoAttivo();
  AbilitaComandiMese();
}

void TForm1::ScegliContoClick(TObject*) {
  if (!ServiziPrimaNota.ScegliContoAttivo) {
    FunzioneNonDisponibile();
    return;
  }
  ServiziPrimaNota.ScegliContoAttivo(1);
  AggiornaContoAttivo();
  AbilitaComandiMese();
}

void TForm1::TabSheet6Show(TObject*) {
  ControllaPostazioneDuplicata();
  AggiornaIntestazioniPagine();
  // Other stations may have changed the accounts, so the list is read again in multi-user mode.
  // The order matters: reloading clears the selection, the next call restores it from the kept
  // account, and only then is the box's text used to set the account.
  if (Rete.MultiUtenteOk) CaricaComboConti();
  AggiornaContoAttivo();
  // An empty box (no accounts) leaves the active account as it is.
  if (!ComboBox1.Text().empty()) ImpostaContoAttivo(ComboBox1.Text);
  AbilitaComandiMese();
}

void TForm1::AggiornaLayout() {
  int h = UltPgm.AltezzaPagine;
  // A kept height under 70 is taken as unusable and replaced: 130 for a window up to 720 wide,
  // where the buttons may need more rows, and 90 for a wider one.
  if (h < 70) h = Width <= 720 ? 130 : 90;
  PageControl1.Height = h;
  // The width is shared by nine for the eight tabs, which leaves some slack: a window 923 wide
  // gives 98. Below 80, that is in a window narrower than 760, the 0 lets the tabs size themselves
  // to their captions.
  const int tab = (Width - 40) / 9;
  PageControl1.TabWidth = tab >= 80 ? tab : 0;
  // The panel gets its new height here, and the tests below depend on it. With a logo 100 pixels
  // high the picture needs a panel of more than 240.
  Realign();
  // A low panel shows neither background nor logo; the logo is the own branding's.
  Image1.Visible = Panel1.Height > Round(2.4 * ImageLogo.Height);
  ImageLogo.Visible = Prodotto.ProdottoPrincipale && Image1.Visible;
  AggiornaPannelli();
}

void TForm1::PosizionaPulsanteFine() {
  // The sibling branding uses a twentieth of the picture's height as its margin, so 400 pixels
  // give 20.
  PosaPulsanteFine(Prodotto.ProdottoPrincipale ? 8 : static_cast<int>(Round(Image1.Height * 0.05)));
}

void TForm1::PosaPulsanteFine(int margine) {
  // Places the button in the bottom right corner and the logo in the bottom left, at the same
  // margin. In a panel of 800 by 600, a button of 100 by 36 with margin 8 goes to 692, 556.
  BitBtn1.SetBounds(Panel1.Width - BitBtn1.Width - margine, Panel1.Height - BitBtn1.Height - margine, BitBtn1.Width,
                    BitBtn1.Height);
  ImageLogo.SetBounds(margine, Panel1.Height - ImageLogo.Height - margine, ImageLogo.Width, ImageLogo.Height);
}

void TForm1::AggiornaImmagineSfondo() {
  // The picture depends on height alone, so a resize that changes only the width reads no file.
  // The height is noted before loading, so a failed load is not retried at the same height.
  if (Image1.Height == AltezzaSfondoCaricato) return;
  AltezzaSfondoCaricato = Image1.Height;
  // The own branding has a tall picture and a short one; a PNG stands at its size, centred.
  const std::string png = !Prodotto.ProdottoPrincipale                          ? "Tarvo-2.png"
                          : 2 * Label_Luso.Height + 472 < Image1.Height ? "Qor-1.png"
                                                                              : "Qor-3.png";
  // The PNG is tried first, then the JPEG named after the branding, then no picture. With a label
  // 13 pixels high the taller PNG needs an image height above 498.
  auto foto = std::make_shared<TPicture>();
  const std::string jpg = PercorsoProgramma(Prodotto.SiglaProdotto + "-1.jpg");
  // A file that cannot be read counts as missing.
  if (FileExists(PercorsoProgramma(png)) && foto->TryLoadFromFile(PercorsoProgramma(png))) {
    TipoSfondoCaricato = sfPng;
    Image1.Stretch = false;
  } else if (FileExists(jpg) && foto->TryLoadFromFile(jpg)) {
    TipoSfondoCaricato = sfJpeg;
    // A JPEG is stretched to fill the area, whereas the PNG branch turns stretching off; the flag
    // is set in both because the previous picture may have been of the other kind.
    Image1.Stretch = true;
  } else {
    TipoSfondoCaricato = sfNessuno;
    // The null pointer assigned below removes a picture left from an earlier height.
    foto.reset();
  }
  Image1.Center = true;
  Image1.Picture = foto;
  Image1.Changed();
}

void TForm1::LeggiGeometriaPrincipale() {
  int w = 1024, hh = 768, t = 0, l = 0;
  LeggiPosizioneFinestra(Name, w, hh, t, l);
  // Mind the order: SetBounds takes left and top first, while the stored record holds width,
  // height, top, left.
  SetBounds(l, t, w, hh);
  GeometriaPrincipale = {w, hh, t, l};
}

void TForm1::ApriDatiSistemaPrincipale(int a, int b) {
  // The ticks are stored before the window opens, because LeggiSceltePulsanti below rebuilds them
  // from the strings and would undo any not yet saved.
  SalvaSceltePulsanti();
  Chiama(ServiziAvvio.ApriDatiSistema, a, b);
  if (!ServiziAvvio.ApriDatiSistema) FunzioneNonDisponibile();
  // The window may have changed the menus' choices, the station, the account and the backup's hour.
  LeggiSceltePulsanti();
  AggiornaMenuPostazione();
  AggiornaBarraStato();
  AggiornaPannelli();
  AggiornaMenuArchivi();
  AggiornaContoAttivo();
  // Passing false arms the backup even if its hour is past: with the hour at 18:00 and the time
  // 19:00, it runs at the timer's next tick, within five minutes.
  ArmaSalvataggioOrario(false);
}

void TForm1::ApriDatiAttivitaMenu() {
  SalvaSceltePulsanti();
  // When the routine reports failure nothing is refreshed, and the ticks stay as they were.
  if (!EseguiRoutine(RoutineComandi.ApriDatiAttivita, false, false)) return;
  // Menus, captions and the archives' names may have changed with the kind of business.
  LeggiSceltePulsanti();
  AggiornaDidascalieCategorie();
  AggiornaBarraStato();
  AggiornaPannelli();
  // A change of business installed other archives: they are loaded again.
  if (StatoSysAzi.AttivitaCambiata) {
    // The archives are reloaded before AggiornaMenuArchivi, which takes its captions and the
    // visible table entries from them.
    CaricaArchivio(ArchClienti, "CLIENTI", false, true);
    CaricaArchivio(ArchFornitori, "FORNITOR", false, true);
    CaricaArchivio(ArchArticoli, "ARTICOLI", false, true);
    CaricaArchivio(ArchPersonale, StatoArchivi.NomeArchPersonale, false, false);
  }
  AggiornaMenuArchivi();
}

void TForm1::DoCustomDraw(TObject*, TCanvas& c, TRect r, TBarDrawStage s, int index, bool down, bool& def) {
  auto gradiente = [&](TColor da, TColor a) {
    // System colours are turned into real ones first, since red, green and blue can only be
    // separated from an actual colour value.
    da = ResolveColor(da);
    a = ResolveColor(a);
    const int h = std::max(1, r.Bottom - r.Top);
    // There are at most 255 strips and never more than one per pixel row, so each strip is at
    // least one pixel high. The height was raised to 1 above, which rules out a division by zero.
    const int passi = std::min(255, h);
    for (int i = 0; i < passi; ++i) {
      // Dividing by passi - 1 makes the last strip reach the end colour exactly: from 0 to 200 in
      // five strips gives 0, 50, 100, 150, 200.
      auto mix = [&](int x, int y) { return static_cast<uint8_t>(x + (y - x) * i / std::max(1, passi - 1)); };
      c.Brush.Color = RGB(mix(GetRValue(da), GetRValue(a)), mix(GetGValue(da), GetGValue(a)), mix(GetBValue(da), GetBValue(a)));
      // Each strip ends where the next begins, computed with the same formula, so rounding leaves
      // no gap: at a height of 300, strip 5 covers rows 5 and 6 while most others cover one.
      c.FillRect(Rect(r.Left, r.Top + h * i / passi, r.Right, r.Top + h * (i + 1) / passi));
    }
  };
  const RecColoriFinestre& k = ColoriFinestre;
  switch (s) {
    case bdsBackground:
      gradiente(k.ColoreNavDa, k.ColoreNavA);
      break;
    case bdsPageBody:
      gradiente(k.ColoreCorpoBarraDa, k.ColoreCorpoBarraA);
      break;
    case bdsPageButton: {
      gradiente(k.ColoreBarraDa, k.ColoreBarraA);
      c.Font = JvOutlookBar1.EffectiveFont();
      c.Font.Color = clWhite;
      // A clear brush lets the gradient show behind the caption. It is set back to solid
      // afterwards so that later fills on this canvas still paint.
      c.Brush.Style = bsClear;
      // A pressed heading shifts its text by one pixel right and down.
      TRect t = down ? Rect(r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1) : r;
      c.TextBox(t, JvOutlookBar1.Pages[static_cast<size_t>(index)].Caption, THAlign::Center);
      c.Brush.Style = bsSolid;
      break;
    }
    case bdsButtonFrame:
      c.Brush.Style = bsClear;
      // A pressed button gets a single red frame, otherwise a dark frame with a white one inside
      // it.
      c.Pen.Color = down ? clRed : k.ColoreBarraA;
      c.Rectangle(r);
      if (!down) {
        c.Pen.Color = clWhite;
        c.Rectangle(Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1));
      }
      c.Brush.Style = bsSolid;
      break;
  }
  // Tells the bar not to add its own drawing, for every stage that reaches this handler.
  def = false;
}

void TForm1::FormResize(TObject*) {
  if (Rete.UscitaRete) return;
  AggiornaLayout();
  // The anchors keep the own branding's button and logo in place; the sibling's margin follows
  // the picture's height.
  if (!Prodotto.ProdottoPrincipale) PosizionaPulsanteFine();
  // This comes after the layout, because the choice of picture depends on the height the image has
  // just been given.
  AggiornaImmagineSfondo();
}

void TForm1::FormPaint(TObject*) { GeometriaPrincipale = {Width, Height, Top, Left}; }

void TForm1::StatusBar1DblClick(TObject*) {
  Chiama(ServiziAvvio.ApriDatiSistema, 1, 1);
  if (!ServiziAvvio.ApriDatiSistema) FunzioneNonDisponibile();
  AggiornaBarraStato();
}

void TForm1::JvOutlookBar1PageChange(TObject*) {
  // FormClose stores this index, so the bar opens on the same page next time.
  PaginaBarraMostrata = JvOutlookBar1.ActivePageIndex;
  if (PaginaBarraMostrata == 5) AggiornaContoAttivo();
}

// Works from the ticks as they stand and stores nothing; SalvaSceltePulsanti keeps them later, for
// instance when the window closes.
void TForm1::Vendita1vClick(TObject*) { AggiornaPulsantiPagine(); }

void TForm1::vVenditaClick(TObject*) { AggiornaBarraVerticale(); }
