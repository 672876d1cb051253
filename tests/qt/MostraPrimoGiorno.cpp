// A new user's first day on a real display, on a fresh copy of the shipped data folder and manual:
// the choices the user meets open the shipped tables (a client's "Codice Scadenze" and "Tipo
// Incasso" with "Tab.", the due-date codes of the invoice header, the VAT codes of a line, the
// kinds of "Incasso Documento" > "Scegli"); the help of three windows opens each window's own page
// (the number window, "Incasso Documento", "Controllo Accessi" entered as the administrator with the
// first password); "Apri Cartella" on a desktop without a file manager says so; the first
// e-invoice, from the invoice's print window, says where the transmitter's and supplier's data go
// and, with them typed and kept, is a file the exchange system takes. By keyboard, as typed key by
// key: the month's cash card, a production line, a VAT code and a collection kind chosen from
// "Cerca ..." with Enter, a client found by a name typed in the search list, a refused VAT number
// typed again; every window closed gives the keyboard back to its opener, and every modal window
// takes it when shown. "Aggiornamenti online" with no browser says so, "Si" or "No", and the
// program stays. Each wait for the X server is bounded and fails with what it waited for. Timers
// work each window as a user would, once it has been shown and activated; each picture is kept
// (QOR_SCREENSHOT_DIR, "primo_<step>.png"). Every miss is a line on stderr and the end status 1.
//   qorvane_mostra_primogiorno --program-dir PROGRAMMA
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QWindow>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include "archive/qoArcRec.h"
#include "archive/qoArcCar.h"
#include "archive/qoDocFile.h"
#include "archive/qoServAnag.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "documents/qoFattm1Dest.h"
#include "documents/qoSysFatStampa.h"
#include "exchange/ControlliSdI.h"
#include "exchange/SchemaFatturaPA.h"
#include "exchange/qoDocXmlForm.h"
#include "exchange/qoFatturaXml.h"
#include "exchange/qoFatturaXmlTesta.h"
#include "exchange/qoParDocXml.h"
#include "exchange/qoXmlElem.h"
#include "printing/qofattstForm.h"
#include "archive/qoArcEle.h"
#include "archive/qoArcVal.h"
#include "archive/qoDatPwo.h"
#include "archive/qoDatPwoForm.h"
#include "archive/qoPasswoForm.h"
#include "archive/qoTabArc.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "cashjournal/qoTabInPForm.h"
#include "cashjournal/qpscheda.h"
#include "cashjournal/qpschedaForm.h"
#include "archive/qoParUltContab.h"
#include "archive/qoglPnot.h"
#include "common/qolibTxt.h"
#include "transfers/qoTrasfD.h"
#include "transfers/qoTrasfDForm.h"
#include "common/HelpHtmlForm.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobal.h"
#include "common/qoTabellForm.h"
#include "common/qoUtilGr.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "platform/qt/QtInternal.h"
#include "documents/qonumfat.h"
#include "documents/qonumfatForm.h"
#include "guarda/Guarda.h"
#include "warehouse/qoDisLavWin.h"
#include "warehouse/qoDisLavForm.h"
#include "common/qoCartProg.h"
#include "masterdata/qoinseri.h"
#include "masterdata/qoinseriForm.h"
#include "masterdata/qoinseriCtrl.h"
#include "masterdata/qoRicer.h"
#include "masterdata/qoRicerForm.h"
#include "platform/os/Process.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "receivables/qoIncDoc.h"
#include "receivables/qoIncDocForm.h"
#include "shell/Qor_Pgm.h"
#include "shell/Qor_PgmForm.h"
#include "common/qoVisMes.h"
#include "support/ArchiviDistribuiti.h"

namespace {

std::vector<std::string> g_errori;
std::string g_passo;  // names the pictures and the misses

void Verifica(bool ok, const std::string& cosa) {
  if (!ok) g_errori.push_back(g_passo + ": " + cosa);
}

// What the timers do with a window of a class, once per window shown.
std::map<std::string, std::function<void(TForm&)>> g_azioni;
std::set<TForm*> g_inCorso;  // worked now (waiting in a window their click opened)

bool Attendi(const std::function<bool()>& fatto, int ms);

void Lavora() {
  const auto& mostrate = Application->ShownForms();
  if (mostrate.empty()) return;
  TForm* f = mostrate.back();
  // A window already closing, or being worked by another timer, is left alone; a resident window
  // shown again is worked again.
  if (f->ModalResult != mrNone || g_inCorso.count(f)) return;
  g_inCorso.insert(f);
  struct Fine {
    TForm* f;
    ~Fine() { g_inCorso.erase(f); }
  } fine{f};
  // A user answers a modal window once it is there, with the keyboard in it: a timer that fires
  // just after the window was shown waits for its activation to come from the X server.
  if (f->Modal()) {
    QWidget* finestra = qtb::WindowOf(*f);
    const bool attiva = Attendi([finestra] { return finestra && QApplication::activeWindow() == finestra; }, 10000);
    if (std::find(mostrate.begin(), mostrate.end(), f) == mostrate.end() || f->ModalResult != mrNone) return;
    Verifica(attiva, f->ClassName() + " \"" + f->Caption + "\" non ha preso la tastiera in 10 s");
  }
  auto a = g_azioni.find(f->ClassName());
  if (a == g_azioni.end()) {
    Verifica(false, "finestra inattesa " + f->ClassName() + " \"" + f->Caption + "\"");
    f->ModalResult = mrCancel;
    return;
  }
  // A help page or a message box over a window keeps that window's picture.
  const std::string sopra = f->ClassName() == "TFormHelpHtml" ? "_help" : f->ClassName() == "TFormDomand" ? "_messaggio" : "";
  guarda::SalvaImmagine(*f, "primo_" + g_passo + sopra + ".png");
  a->second(*f);
}

// The cells of a table's rows, as shown (one column, or all with -1).
std::vector<std::string> Codici(const TStringGrid& g, int colonna) {
  std::vector<std::string> v;
  for (int r = 1; r < g.RowCount; ++r)
    for (int c = 0; c < g.ColCount; ++c)
      if ((colonna < 0 || c == colonna) && !g.Cells(c, r).empty()) v.push_back(g.Cells(c, r));
  return v;
}

bool Contiene(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

// The table window: its title and whether it shows the row the shipped table begins with.
void GuardaTabella(const std::string& titolo, const std::string& codice) {
  g_azioni["TFormTabell"] = [titolo, codice](TForm& f) {
    auto& t = dynamic_cast<TFormTabell&>(f);
    Verifica(t.Caption == titolo, "titolo \"" + t.Caption + "\"");
    const auto codici = Codici(t.StringGrid1_Vis, 0);
    Verifica(Contiene(codici, codice), "la tabella non mostra " + codice + " (" + std::to_string(codici.size()) + " righe)");
    t.BitBtn_Annulla.Click();
  };
}

// The help window: the page it shows once Qt has given it the focus.
void GuardaGuida(const std::string& pagina) {
  g_azioni["TFormHelpHtml"] = [pagina](TForm& f) {
    auto& h = dynamic_cast<TFormHelpHtml&>(f);
    const std::string visto = h.WebBrowser1.LocationURL();
    Verifica(visto.size() >= pagina.size() && visto.compare(visto.size() - pagina.size(), pagina.size(), pagina) == 0,
             "la guida mostra " + visto + " invece di " + pagina);
    f.ModalResult = mrCancel;
  };
}

// Waits, at most `ms` of real time, until `fatto` holds, the windows living meanwhile: each turn
// runs what has come and then sleeps in the event loop until more comes or 10 ms pass (a bare
// processEvents returns at once when nothing is pending, and the X server's answer may be far off
// on a loaded machine).
bool Attendi(const std::function<bool()>& fatto, int ms) {
  QElapsedTimer trascorso;
  trascorso.start();
  while (!fatto()) {
    if (trascorso.elapsed() >= ms) return false;
    QEventLoop giro;
    QTimer::singleShot(10, &giro, &QEventLoop::quit);
    giro.exec();
  }
  return true;
}

// The focused widget is the control's, or inside it (a grid cell's editor).
bool HaFuoco(TWinControl& c) {
  QWidget* w = QApplication::focusWidget();
  QWidget* mio = qtb::WidgetOf(c);
  return w && mio && (w == mio || mio->isAncestorOf(w));
}

constexpr int kAttesaFuocoMs = 10000;
const std::string kInAttesa = " in 10 s";

// The control takes the keyboard as a click on it would give it (a bare X server has no window
// manager to activate a window): the window is activated, the control asked for the focus, and
// the X server's activation waited for, at most kAttesaFuocoMs. False when it never came.
bool DaiFuoco(TForm& f, TWinControl& c) {
  QWidget* finestra = qtb::WindowOf(f);
  QWidget* mio = qtb::WidgetOf(c);
  if (!finestra || !mio) return false;
  // The window is mapped before it can be activated.
  if (!Attendi([finestra] { return finestra->isVisible() && finestra->windowHandle() && finestra->windowHandle()->isExposed(); },
               kAttesaFuocoMs))
    return false;
  finestra->raise();
  finestra->activateWindow();
  return Attendi(
      [&c, mio, finestra] {
        if (HaFuoco(c)) return true;
        if (QApplication::activeWindow() == finestra) mio->setFocus(Qt::MouseFocusReason);
        return HaFuoco(c);
      },
      kAttesaFuocoMs);
}

// The keyboard back in the control, from the program alone (a window closed over it, a message
// answered): waited for as the X server's activation comes, at most kAttesaFuocoMs.
bool FuocoTorna(TWinControl& c) {
  return Attendi([&c] { return HaFuoco(c); }, kAttesaFuocoMs);
}

// What the keyboard sends, each key to the widget that has the focus when it comes (a grid
// cell's editor opens at the first character); "\r" is Enter. False when no widget had it.
bool Digita(const std::string& testo) {
  for (char ch : testo) {
    const Qt::Key tasto = ch == '\r'              ? Qt::Key_Return
                          : ch >= 'a' && ch <= 'z' ? static_cast<Qt::Key>(Qt::Key_A + (ch - 'a'))
                          : ch >= 'A' && ch <= 'Z' ? static_cast<Qt::Key>(Qt::Key_A + (ch - 'A'))
                                                   : static_cast<Qt::Key>(static_cast<unsigned char>(ch));
    const QString t = QString::fromLatin1(&ch, 1);
    QWidget* w = QApplication::focusWidget();
    if (!w) return false;
    QKeyEvent giu(QEvent::KeyPress, tasto, Qt::NoModifier, t);
    QApplication::sendEvent(w, &giu);
    QApplication::processEvents();
    if (QWidget* v = QApplication::focusWidget()) {
      QKeyEvent su(QEvent::KeyRelease, tasto, Qt::NoModifier, t);
      QApplication::sendEvent(v, &su);
    }
    QApplication::processEvents();
  }
  return true;
}

void CopiaCartella(const std::string& da, const std::string& a) {
  std::filesystem::copy(da, a, std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_primogiorno");
  if (!avvio.Valido()) return 2;
  const std::string programma = avvio.Cartella();
  const std::string dati = programma + "Archivi/";
  qortest::CopiaArchiviDistribuiti(dati);
  CopiaCartella(std::string(QOR_RESOURCES_DIR) + "/Manuale", programma + "Manuale");
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = Cartelle.CartellaEstC =
      Cartelle.CartellaScadenze = Cartelle.CartellaPrimaNota = dati;
  AggiornaDataOggi();
  DocAttivo.TipoDocAttivo = 1;
  DocAttivo.AnnoLavoro = DataOggi.AnnoOggi;
  RegistraServiziAvvio();
  for (auto [a, tipo, nome] : {std::tuple{&ArchClienti, AClienti7, "CLIENTI"}, std::tuple{&ArchArticoli, AArticoli78, "ARTICOLI"}}) {
    *a = new RecArchivio;
    (*a)->TipoArc7 = tipo;
    if (!CaricaArchivio(*a, nome, false, true)) return 1;
  }
  // A window that nobody closes must not hold the run: it ends as a miss.
  TTimer guardia;
  guardia.Interval = 150000;
  guardia.OnTimer = [](TObject*) {
    const auto& mostrate = Application->ShownForms();
    std::fprintf(stderr, "%s: bloccato su %s\n", g_passo.c_str(), mostrate.empty() ? "-" : mostrate.back()->ClassName().c_str());
    std::_Exit(1);
  };
  // Three timers: one of them is free while another waits in the window its click opened.
  TTimer timer[3];
  for (TTimer& t : timer) {
    t.Interval = 700;
    t.OnTimer = [](TObject*) { Lavora(); };
  }

  // A client being inserted: "Tab." on "Codice Scadenze", then on "Tipo Incasso"; an item: "Tab." on
  // "IVA" and on "Unità di Misura".
  struct Campo {
    std::string nome, passo;
    std::function<void()> prepara;  // what the table that opens must show
  };
  const auto inserisci = [](RecArchivio* archivio, const std::string& passo, const std::vector<Campo>& campi) {
    CreaFinestraElemento();
    TFormInser& f = *FormInser;
    f.ArchivioCorrente = archivio;
    f.ModoInserisci = true;
    f.CostruisciPagine();
    f.PreparaFinestraElemento(false, true);
    f.CaricaCampiGriglie();
    f.ApplicaPreimpostati(false);
    const auto riga = [&f](const std::string& campo) {
      for (int r = 0; r < f.StringGridk2.RowCount; ++r)
        for (int c = 0; c < f.StringGridk2.ColCount; ++c)
          if (f.StringGridk2.Cells(c, r) == campo) return r;
      return -1;
    };
    g_azioni["TFormInser"] = [&](TForm&) {
      for (const Campo& c : campi) {
        g_passo = c.passo;
        const int r = riga(c.nome);
        Verifica(r >= 0, "manca il campo " + c.nome);
        if (r < 0) continue;
        c.prepara();
        f.StringGridk2.Row = r;
        f.StringGridk2.Col = 2;
        f.ToolButton3.Click();
      }
      f.Modificato = false;
      f.ModalResult = mrCancel;
    };
    g_passo = passo;
    f.ShowModal();
    LiberaFinestraElemento();
  };
  inserisci(ArchClienti, "cliente",
            {{"Codice Scadenze", "cliente_scadenze", [] { GuardaTabella("Tabella Codice Scadenze", "1"); }},
             {"Tipo Incasso", "cliente_incasso", [] {
                g_azioni["TFormTabInP"] = [](TForm& t) {
                  const auto righe = Codici(dynamic_cast<TFormTabInP&>(t).StringGrid1, -1);
                  Verifica(Contiene(righe, "Contanti"), "i tipi di incasso del cliente non sono quelli distribuiti (" +
                                                            std::to_string(righe.size()) + " righe)");
                  dynamic_cast<TFormTabInP&>(t).BitBtn_Annulla.Click();
                };
              }}});
  inserisci(ArchArticoli, "articolo",
            {{"IVA", "articolo_iva",
              [] { GuardaTabella("Tabella IVA", FormattaNumero(OpzioniComuni.FormatoPercentuali, false, 22)); }},
             {"Unità di Misura", "articolo_unita", [] { GuardaTabella("Tabella Unità di Misura", "PZ"); }}});

  // The invoice header's "Scadenze ..." and a line's VAT code.
  g_passo = "testata_scadenze";
  GuardaTabella("Tabella Codice Scadenze", "1");
  std::string valore;
  ScegliCodiceScadenze("", ArchClienti, valore);
  g_passo = "riga_iva";
  GuardaTabella("Tabella IVA", FormattaNumero(OpzioniComuni.FormatoPercentuali, false, 22));
  ScegliCodiceIva("");

  // "Incasso Documento": "Scegli", then "Help".
  g_passo = "incasso";
  g_azioni["TFormTabInP"] = [](TForm& t) {
    const auto righe = Codici(dynamic_cast<TFormTabInP&>(t).StringGrid1, -1);
    Verifica(Contiene(righe, "Bonifico bancario"),
             "\"Scegli\" non mostra i tipi di incasso distribuiti (" + std::to_string(righe.size()) + " righe)");
    dynamic_cast<TFormTabInP&>(t).BitBtn_Annulla.Click();
  };
  GuardaGuida("vendite/incasso_documento.html");
  g_azioni["TFormIncDoc"] = [](TForm& f) {
    auto& i = dynamic_cast<TFormIncDoc&>(f);
    i.Button1.Click();
    i.BitBtn3.Click();
    i.BitBtn2.Click();
  };
  RecArgomentiIncasso a;
  a.Riferimento = a.TestoNumero = "1";
  a.TestoData = "10/02/" + std::to_string(DataOggi.AnnoOggi);
  a.Importo = "122,00";
  a.Nome = "Rossi Mario";
  ApriIncassoDocumento(a);

  // The number window of a new invoice: "Help".
  g_passo = "numero";
  GuardaGuida("vendite/ins_fatture.html");
  g_azioni["TFormNumFat"] = [](TForm& f) {
    auto& n = dynamic_cast<TFormNumFat&>(f);
    n.BitBtn4.Click();
    n.BitBtn2.Click();
  };
  ChiediNumeroDocumento(false, false, false, "vendite\\ins_fatture.html", 0);

  // "Controllo Accessi" the first time: the administrator with the built-in password, then "Help".
  g_passo = "accessi";
  bool entrato = false;
  g_azioni["TFormPassWord"] = [](TForm& f) {
    auto& p = dynamic_cast<TFormPassWord&>(f);
    p.CheckBox_Amministratore.Checked = true;
    p.Edit_Password.Text = "sysd cie";
    p.BitBtn_Ok.Click();
  };
  GuardaGuida("utilita/controlla_accessi.html");
  g_azioni["TFormDatiPassword"] = [&entrato](TForm& f) {
    entrato = true;
    auto& d = dynamic_cast<TFormDatiPassword&>(f);
    d.BitBtn_Help.Click();
    d.BitBtn_Annulla.Click();
  };
  g_azioni["TFormDomand"] = [](TForm& f) {
    Verifica(false, "messaggio \"" + dynamic_cast<TFormDomand&>(f).Label1.Caption + "\"");
    f.ModalResult = mrCancel;
  };
  ApriControlloAccessi();
  Verifica(entrato, "l'amministratore non è entrato con la password iniziale");

  // "Apri Cartella" where the desktop's opener finds no file manager, after seconds.
  g_passo = "cartella";
  const std::string bin = programma + "bin/";
  ForceDirectories(bin);
  // As xdg-open answers on a bare system, after seconds.
  WriteWholeFile(bin + "xdg-open", "#!/bin/sh\n/bin/sleep 2.6\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n");
  std::filesystem::permissions(bin + "xdg-open", std::filesystem::perms::owner_all);
  const char* path = std::getenv("PATH");
  setenv("PATH", (bin + ":" + (path ? path : "")).c_str(), 1);
  SetShellOpenRecording(false);
  bool detto = false;
  g_azioni["TFormDomand"] = [&detto](TForm& f) {
    const std::string testo = dynamic_cast<TFormDomand&>(f).Label1.Caption;
    detto = testo.find("non è installato un programma di gestione dei file") != std::string::npos;
    Verifica(detto, "messaggio \"" + testo + "\"");
    f.ModalResult = mrCancel;
  };
  EsploraCartella(dati);
  Verifica(detto, "nessun messaggio");

  // "Aggiornamenti online" on a desktop without a browser, answered "Si" and then "No": each
  // time the page is told with its address, and the program stays open.
  {
    TForm1 principale;
    for (const bool si : {true, false}) {
      g_passo = si ? "aggiornamenti_si" : "aggiornamenti_no";
      std::vector<std::string> messaggi;
      g_azioni["TFormDomand"] = [&messaggi, si](TForm& f) {
        auto& d = dynamic_cast<TFormDomand&>(f);
        messaggi.push_back(d.Label1.Caption);
        if (messaggi.size() == 1) {
          (si ? d.Button1_si : d.Button2_no).Click();
          g_passo += "_errore";
        } else {
          f.ModalResult = mrCancel;
        }
      };
      principale.Voce("Help/Aggiornamenti online")->Click();
      Verifica(messaggi.size() == 2 && messaggi[0].find("Chiudo il programma") != std::string::npos,
               "la domanda e l'errore non sono stati mostrati (" + std::to_string(messaggi.size()) + " messaggi)");
      if (messaggi.size() == 2)
        Verifica(messaggi[1].find("non è installato un browser") != std::string::npos &&
                     messaggi[1].find(IndirizzoAggiornamenti()) != std::string::npos,
                 "l'errore non dice che manca il browser con l'indirizzo: \"" + messaggi[1] + "\"");
      Verifica(!principale.ChiusuraFatta, "il programma si è chiuso senza aver aperto la pagina");
    }
  }

  // "Produzione Manuale": the cursor in the grid; a code typed on the keyboard and Enter make the
  // line, the cursor on its quantity.
  g_passo = "produzione";
  {
    std::string t;
    CreaRigaVuota(t, false);
    ScriviCampo(ArchArticoli, t, "VITE", TrovaCampoDef(ArchArticoli, 1));
    ScriviCampo(ArchArticoli, t, "Vite a legno 4x40", TrovaCampoDef(ArchArticoli, 3));
    AccodaElemento(ArchArticoli, nullptr, 1, 0, t);
  }
  CartelleProgramma.CartellaProgramma = programma;
  int fase = 0;
  g_azioni["TFormDisLav"] = [&fase](TForm& f) {
    auto& p = dynamic_cast<TFormDisLav&>(f);
    TStringGrid& g = p.StringGrid1;
    if (fase++ == 0) {
      guarda::SalvaImmagine(f, "primo_produzione_apertura.png");
      Verifica(f.ActiveControl == &g && g.Col == 1 && g.Row == 1, "il cursore non è nel codice della prima riga");
      Verifica(DaiFuoco(f, g), "la griglia non ha preso la tastiera" + kInAttesa);
      // The cell's editor opens at the first letter.
      Verifica(Digita("vite\r"), "nessun campo ha il fuoco");
      return;  // looked at again at the next turn
    }
    const std::string codice = g.Cells(1, 1), descrizione = g.Cells(2, 1);
    Verifica(codice == "VITE" && descrizione == "Vite a legno 4x40",
             "la riga non è fatta: \"" + codice + "\" \"" + descrizione + "\"");
    Verifica(g.Row == 1 && g.Col == 3, "il cursore non è sulla quantità");
    guarda::SalvaImmagine(f, "primo_produzione_riga.png");
    p.Button_esci.Click();
  };
  ApriProduzione(ArchArticoli, false, false);
  Verifica(fase == 2, "la finestra non è stata vista due volte");

  for (auto [a, tipo] : {std::pair{&ArchFornitori, AFornitori7}, std::pair{&ArchPersonale, APersonale78}}) {
    *a = new RecArchivio;
    (*a)->TipoArc7 = tipo;
  }

  // The month's cash card, empty on the first day: it opens in the day of row 1, and a movement
  // typed in the card's order (day, code, Enter past the annotation, amount) lands in its cells,
  // the cursor then on the next row's day; " Ok " saves it with no message.
  g_passo = "cassa";
  {
    UltPnot.PnotNumeroConto = "01";
    UltPnot.PnotDescrConto = "Cassa";
    ImpostaTipoContoAttivo('C');
    PrimaNota.MeseAttivo = DataOggi.MeseOggi;
    PrimaNota.AnnoAttivo = DataOggi.AnnoOggi;
    g_azioni["TFormScheda"] = [](TForm& f) {
      auto& s = dynamic_cast<TFormScheda&>(f);
      TStringGrid& g = s.JvSg;
      Verifica(g.Row == 1 && g.Col == csGiorno, "la scheda vuota non si apre nel giorno della prima riga (" +
                                                   std::to_string(g.Col) + ", " + std::to_string(g.Row) + ")");
      Verifica(DaiFuoco(f, g), "la scheda non ha preso la tastiera" + kInAttesa);
      Verifica(Digita("5\r+1\r\r20\r"), "nessun campo ha il fuoco");
      Verifica(g.Cells(csGiorno, 1) == "05" && std::string(g.Cells(csCodice, 1)).rfind("E0001", 0) == 0 &&
                   !TestoVuoto(g.Cells(csEntrate, 1)),
               "il movimento non è nelle sue celle: \"" + std::string(g.Cells(csGiorno, 1)) + "\" \"" +
                   std::string(g.Cells(csCodice, 1)) + "\" \"" + std::string(g.Cells(csEntrate, 1)) + "\"");
      Verifica(g.Row == 2 && g.Col == csGiorno, "dopo l'importo il cursore non è nel giorno della riga seguente");
      guarda::SalvaImmagine(f, "primo_cassa_movimento.png");
      s.ToolButton_Ok.Click();
    };
    g_azioni["TFormDomand"] = [](TForm& f) {
      Verifica(false, "messaggio \"" + dynamic_cast<TFormDomand&>(f).Label1.Caption + "\"");
      f.ModalResult = mrCancel;
    };
    ApriSchedaMensile();
    Verifica(FileExists(PercorsoScheda(DataOggi.MeseOggi, DataOggi.AnnoOggi)), "la scheda non è salvata");
  }

  // A VAT code chosen by keyboard: "minima" typed in "Cerca ..." leaves one row, Enter chooses it.
  g_passo = "tabella_cerca";
  g_azioni["TFormTabell"] = [](TForm& f) {
    auto& t = dynamic_cast<TFormTabell&>(f);
    Verifica(t.ActiveControl == &t.Edit_Filtro, "il cursore non è in \"Cerca ...\"");
    Verifica(DaiFuoco(f, t.Edit_Filtro), "\"Cerca ...\" non ha preso la tastiera" + kInAttesa);
    Verifica(Digita("minima\r"), "nessun campo ha il fuoco");
    if (t.ModalResult == mrNone) {
      Verifica(false, "Invio non ha scelto la riga");
      t.BitBtn_Annulla.Click();
    }
  };
  {
    const std::string scelto = ScegliCodiceIva("");
    Verifica(TogliSpazi(scelto) == "4", "scelto \"" + scelto + "\" invece di 4");
  }

  // A collection kind chosen by keyboard in "Incasso Documento" > "Scegli": "bonifico" typed in
  // "Cerca ..." leaves one row, Enter chooses it and the window closes with it.
  g_passo = "incasso_cerca";
  {
    bool scelto = false;
    g_azioni["TFormTabInP"] = [](TForm& f) {
      auto& t = dynamic_cast<TFormTabInP&>(f);
      Verifica(DaiFuoco(f, t.Edit_Cerca), "\"Cerca ...\" non ha preso la tastiera" + kInAttesa);
      Verifica(Digita("bonifico\r"), "nessun campo ha il fuoco");
      if (t.ModalResult == mrNone) {
        Verifica(false, "Invio non ha scelto il tipo di incasso");
        guarda::SalvaImmagine(f, "primo_incasso_cerca_rimasta.png");
        t.BitBtn_Annulla.Click();
      }
    };
    g_azioni["TFormIncDoc"] = [&scelto](TForm& f) {
      auto& i = dynamic_cast<TFormIncDoc&>(f);
      i.Button1.Click();
      scelto = std::string(i.Edit3.Text).find("Bonifico bancario") != std::string::npos;
      Verifica(scelto, "\"Incassato con\" non è il tipo scelto: \"" + std::string(i.Edit3.Text) + "\"");
      guarda::SalvaImmagine(f, "primo_incasso_cerca_scelto.png");
      i.BitBtn2.Click();
    };
    g_azioni["TFormDomand"] = [](TForm& f) {
      Verifica(false, "messaggio \"" + dynamic_cast<TFormDomand&>(f).Label1.Caption + "\"");
      f.ModalResult = mrCancel;
    };
    ApriIncassoDocumento(a);
  }

  // A client found by name: "Rossi" typed in the search window's list, key by key as a user types
  // it, goes whole to the text searched; Enter then finds the client.
  g_passo = "cliente_cerca";
  {
    std::string t;
    CreaRigaVuota(t, false);
    ScriviCampo(ArchClienti, t, "Rossi Mario", TrovaCampoDef(ArchClienti, 1));
    AccodaElemento(ArchClienti, nullptr, 90001, 0, t);
    CreaFinestraRicerca();
    bool trovato = false;
    g_azioni["TFormRicer"] = [&trovato](TForm& f) {
      auto& r = dynamic_cast<TFormRicer&>(f);
      Verifica(DaiFuoco(f, r.StringGrid1), "l'elenco non ha preso la tastiera" + kInAttesa);
      Verifica(Digita("Rossi"), "nessun campo ha il fuoco");
      Verifica(std::string(r.ComboBox_Testo1.Text) == "Rossi",
               "il testo cercato è \"" + std::string(r.ComboBox_Testo1.Text) + "\" invece di \"Rossi\"");
      Digita("\r");
      for (const std::string& c : Codici(r.StringGrid1, -1)) trovato |= c.rfind("Rossi Mario", 0) == 0;
      Verifica(trovato, "Invio non ha trovato il cliente (" + std::to_string(r.StringGrid1.RowCount - 1) + " righe)");
      guarda::SalvaImmagine(f, "primo_cliente_cerca_trovato.png");
      f.ModalResult = mrCancel;
    };
    ApriRicerca(ArchClienti, "Clienti", true, false, false, false, false, false);
    Verifica(trovato, "la ricerca non ha trovato \"Rossi Mario\"");
    LiberaFinestraRicerca();
  }

  // A refused VAT number in "Inserisci Cliente": after the message the keyboard is back in its
  // cell, and the right number typed there is taken.
  g_passo = "cliente_piva";
  {
    CreaFinestraElemento();
    TFormInser& f = *FormInser;
    // The VAT number checked, as a firm that keeps Italian clients sets it, by the field checks
    // the program's start registers.
    RegistraControlliCampo();
    ArchClienti->DAT.ControllarePivaOk = true;
    f.ArchivioCorrente = ArchClienti;
    f.ModoInserisci = true;
    f.CostruisciPagine();
    f.PreparaFinestraElemento(false, true);
    f.CaricaCampiGriglie();
    f.ApplicaPreimpostati(false);
    int rigaPiva = -1;
    for (int r = 0; r < f.StringGridk2.RowCount && rigaPiva < 0; ++r)
      for (int c = 0; c < 2; ++c)
        if (f.StringGridk2.Cells(c, r) == "Partita IVA") rigaPiva = r;
    std::vector<std::string> messaggi;
    g_azioni["TFormDomand"] = [&messaggi](TForm& d) {
      messaggi.push_back(dynamic_cast<TFormDomand&>(d).Label1.Caption);
      d.ModalResult = mrCancel;
    };
    g_azioni["TFormInser"] = [&](TForm&) {
      Verifica(rigaPiva >= 0, "manca il campo Partita IVA");
      if (rigaPiva < 0) {
        f.ModalResult = mrCancel;
        return;
      }
      TStringGrid& g = f.StringGridk2;
      g.Row = rigaPiva;
      g.Col = 2;
      Verifica(DaiFuoco(f, g), "la griglia non ha preso la tastiera" + kInAttesa);
      Digita("12345678901\r");
      Verifica(messaggi.size() == 1 && messaggi[0].find("Partita IVA errata: ") != std::string::npos,
               "nessun messaggio che dica perché la partita IVA è errata");
      Verifica(FuocoTorna(g) && g.Row == rigaPiva, "dopo l'errore la tastiera non è nella Partita IVA" + kInAttesa);
      guarda::SalvaImmagine(f, "primo_cliente_piva_corretta.png");
      if (HaFuoco(g)) {
        Digita("12345670017\r");
        Verifica(messaggi.size() == 1, "la partita IVA corretta è rifiutata");
        Verifica(TogliSpazi(g.Cells(2, rigaPiva)) == "12345670017", "la partita IVA corretta non è nel suo campo: \"" +
                                                                        std::string(g.Cells(2, rigaPiva)) + "\"");
      }
      f.Modificato = false;
      f.ModalResult = mrCancel;
    };
    f.ShowModal();
    LiberaFinestraElemento();
  }

  // A window that opens "Trasferimento" gets the keyboard back when it closes: what is typed next
  // reaches it.
  g_passo = "trasferimento";
  {
    TForm principale("TFormPrincipaleProva");
    principale.Caption = "Qorvane";
    principale.SetBounds(40, 40, 420, 160);
    TEdit campo{&principale};
    campo.SetBounds(20, 20, 200, 24);
    g_azioni["TFormPrincipaleProva"] = [](TForm&) {};
    TForm* prima = Application->MainForm;
    Application->MainForm = &principale;
    principale.Show();
    Verifica(DaiFuoco(principale, campo), "la finestra principale non ha preso la tastiera" + kInAttesa);
    bool vista = false;
    g_azioni["TFormTrasfD"] = [&vista](TForm& f) {
      vista = true;
      dynamic_cast<TFormTrasfD&>(f).BitBtn2.Click();
    };
    g_azioni["TFormDomand"] = [](TForm& f) {
      Verifica(false, "messaggio \"" + dynamic_cast<TFormDomand&>(f).Label1.Caption + "\"");
      f.ModalResult = mrCancel;
    };
    ApriTrasferimento(0);
    Verifica(vista, "\"Trasferimento\" non si è aperto");
    Verifica(FuocoTorna(campo), "chiuso \"Trasferimento\", la tastiera non è tornata alla finestra" + kInAttesa);
    if (HaFuoco(campo)) {
      Digita("abc");
      Verifica(std::string(campo.Text) == "abc", "i tasti non arrivano alla finestra: \"" + std::string(campo.Text) + "\"");
    }
    principale.Hide();
    Application->MainForm = prima;
  }

  // The first e-invoice: a client with a VAT number, an invoice of two lines saved and printed as
  // the invoice window does on "Stampa"; "Fattura PA" in the print window opens the e-invoice
  // window. The first "Crea doc. Xml" of a new installation, with no transmitter or supplier yet,
  // says on its error page where those data go; typed in the "Mittente" page and kept with
  // "Parametri", the next "Crea doc. Xml" writes a file the exchange system takes.
  g_passo = "fattura";
  {
    std::string t;
    CreaRigaVuota(t, false);
    for (const auto& [campo, valore] :
         std::vector<std::pair<int, std::string>>{{1, "Bianchi Forniture S.r.l."}, {3, "Via Roma 1"}, {4, "Milano"},
                                                  {5, "MI"}, {6, "20121"}, {9, "07654321004"}, {48, "IT"},
                                                  {52, "M5UXCR1"}}) {
      const int n = TrovaCampoDef(ArchClienti, campo);
      Verifica(n > 0, "l'archivio clienti non ha il campo predefinito " + std::to_string(campo));
      if (n > 0) ScriviCampo(ArchClienti, t, valore, n);
    }
    // On disk as the entry window writes it: a later save of the client finds its record by code.
    int32_t codice = 1;
    const int32_t record = AggiungiAnagrafica(ArchClienti, t, codice);
    Verifica(record >= 0, "il cliente non è stato scritto nell'archivio");
    ELEM* cliente = AccodaElemento(ArchClienti, nullptr, codice, record, t);
    DocAttivo.TipoDocAttivo = 1;
    DocAttivo.AnnoLavoro = DataOggi.AnnoOggi;
    DocAttivo.NumDocAttivo = 1;
    AzzeraChiave();
    AzzeraTestata();
    SvuotaRighe();
    // The client chosen in the search window fills the header.
    const TApriRicerca ricerca = ApriRicerca;
    ApriRicerca = [cliente](RecArchivio* a, const std::string&, bool, bool, bool, bool, bool, bool) {
      a->PElemtr = cliente;
      return true;
    };
    bool nuovo = false;
    Verifica(ScegliDestinatarioDocumento(ArchClienti, nuovo, false, true), "il cliente non riempie la testata");
    ApriRicerca = ricerca;
    TestataDoc.NumeroDoc = 1;
    TestataDoc.GiornoDoc = DataOggi.GiornoOggi;
    TestataDoc.MeseDoc = DataOggi.MeseOggi;
    TestataDoc.AnnoDoc = DataOggi.AnnoOggi;
    for (const auto& [descrizione, quantita, prezzo] :
         {std::tuple{"Consulenza tecnica", 2.0, 150.0}, std::tuple{"Trasferta", 1.0, 80.0}}) {
      RecRigaDoc* r = NuovaRiga();
      r->Riga.Descrizione = descrizione;
      r->Riga.Quantita = quantita;
      r->Riga.Prezzo = prezzo;
      r->Riga.CodiceIva = 22;
      AccodaRiga(r);
    }
    Verifica(CalcolaTotaliDocumento() && SalvaDocumento(true), "la fattura non è salvata");
    AggiornaUltimoNumero();
  }
  int xml = 0;
  std::string scritto;
  g_azioni["TFormFattSt"] = [](TForm& f) {
    auto& s = dynamic_cast<TFormFattSt&>(f);
    Verifica(s.Button_Elct.Visible && s.Button_Elct.Enabled, "manca \"Fattura PA\"");
    g_passo = "fattura_xml";
    s.Button_Elct.Click();
    g_passo = "fattura_chiusa";
    s.BitBtn2.Click();
  };
  g_azioni["TFormDocXml"] = [&xml, &scritto](TForm& f) {
    auto& d = dynamic_cast<TFormDocXml&>(f);
    const std::string errori = d.Memo_Err.Lines.Text();
    switch (xml++) {
      case 0:
        d.BitBtn1.Click();
        g_passo = "fattura_xml_errori";
        return;
      case 1:
        // Read as the user reads it: the error page, each line saying where its data go.
        Verifica(d.PageControl1.ActivePage == &d.TabErrori, "la pagina degli errori non è mostrata");
        Verifica(errori.find(kCodaMittente) != std::string::npos,
                 "gli errori non dicono dove si indicano i dati del Mittente:\n" + errori);
        Verifica(errori.find("Modalità di Pagamento") != std::string::npos,
                 "gli errori non chiedono la modalità di pagamento della scadenza:\n" + errori);
        Verifica(errori.find("contiene errori e non va inviato") != std::string::npos,
                 "la pagina degli errori non dice di non inviare il file:\n" + errori);
        // As the error line says: the row of "Dati Pagamenti", the mode in its list, then "»".
        d.PageControl1.ActivePage = &d.TabTestata;
        d.ScrollBox_T.ScrollTo(0, d.Panel_Pagamenti.Top - 200);
        d.StringGrid_242.Row = 1;
        for (int i = 0; i < d.Cb_CondPag6.Items.Count(); ++i)
          if (d.Cb_CondPag6.Items[i].rfind("MP05", 0) == 0) d.Cb_CondPag6.ItemIndex = i;
        d.SpeedButton_Mp.Click();
        g_passo = "fattura_xml_pagamento";
        return;
      case 2:
        Verifica(d.StringGrid_242.Cells(2, 1) == "MP05", "la modalità non è nella riga: \"" +
                                                             std::string(d.StringGrid_242.Cells(2, 1)) + "\"");
        d.PageControl1.ActivePage = &d.TabMittente;
        d.Ed_Piva1.Text = "12345670017";
        d.Ed_Piva2.Text = "12345670017";
        d.Ed_RagSoc2.Text = "Città di Forlì & C. S.n.c.";
        d.Ed_Ind2.Text = "Via Roma 2";
        d.Ed_Cap2.Text = "47121";
        d.Ed_Cit2.Text = "Forlì";
        d.Ed_Prov2.Text = "FC";
        g_passo = "fattura_xml_mittente";
        return;
      case 3:
        d.JvXPButton1.Click();
        Verifica(FileExists(PercorsoParametriXml()), "\"Parametri\" non ha salvato i dati del Mittente");
        d.BitBtn1.Click();
        g_passo = "fattura_xml_creata";
        return;
      default: {
        Verifica(d.PageControl1.ActivePage == &d.TabXml, "la pagina del file non è mostrata:\n" + errori);
        Verifica(NumErroriXml() == 0, "errori dopo i dati del Mittente:\n" + errori);
        const std::string percorso = NomeFileXml(d);
        Verifica(FileExists(percorso), "file non scritto: " + percorso);
        // The first try's file, written with errors under another name, is gone with the good one.
        for (const TFileInfo& i : ListFolder(ExtractFilePath(percorso), "*.xml", lfFiles))
          Verifica(i.Name == ExtractFileName(percorso), "file con errori rimasto nella cartella: " + i.Name);
        std::ifstream file(percorso, std::ios::binary);
        scritto.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        g_passo = "fattura_esportata";
        d.BitBtn2.Click();
      }
    }
  };
  // The writer's warning after the first "Crea doc. Xml", the print window's note at the end.
  bool avvisato = false, esportata = false;
  g_azioni["TFormDomand"] = [&avvisato, &esportata, &xml](TForm& f) {
    const std::string testo = dynamic_cast<TFormDomand&>(f).Label1.Caption;
    if (xml == 1 && testo == "Attenzione: Vi sono degli errori nella creazione del documento in formato Xml")
      avvisato = true;
    else if (testo == "Il documento 1 è stato esportato in formato Xml")
      esportata = true;
    else
      Verifica(false, "messaggio \"" + testo + "\"");
    f.ModalResult = mrCancel;
  };
  // The exchange folder, as the program makes it at start.
  ForceDirectories(LeggiCartellaPdf());
  StampaDocumentoNumero(1, 1, 1);
  Verifica(avvisato, "nessun avviso di errori alla prima creazione");
  Verifica(xml == 5, "la finestra della fattura elettronica non è stata lavorata fino al file");
  Verifica(esportata, "nessun messaggio di fattura esportata");
  // Read as the exchange system reads it: the schema and the controls.
  g_passo = "fattura_file";
  Verifica(!scritto.empty(), "nessun file");
  if (!scritto.empty()) {
    for (const std::string& e : qortest::ValidaFatturaPA(scritto)) Verifica(false, "schema: " + e);
    for (const std::string& e : qortest::ControlliSdI(scritto)) Verifica(false, "controllo: " + e);
    Verifica(scritto.find("<CodiceDestinatario>M5UXCR1</CodiceDestinatario>") != std::string::npos,
             "il destinatario non è quello del cliente");
  }

  // The client's VAT number corrected in the archive after the invoice was made: the invoice's file
  // made again keeps the invoice's, and the window says both, as it opens and on its error page.
  g_passo = "fattura_piva_cambiata";
  {
    ELEM* e = TrovaElementoCodice(ArchClienti->PE, TestataDoc.CodiceDestinatario);
    Verifica(e != nullptr, "il cliente della fattura non è nell'archivio");
    if (e) {
      std::string t;
      LeggiTestoElemento(ArchClienti, e, t);
      ScriviCampo(ArchClienti, t, "03888110404", TrovaCampoDef(ArchClienti, 9));
      SalvaElemento(ArchClienti, e, t);
    }
  }
  bool dettoAprendo = false;
  std::string pagina;
  g_azioni["TFormFattSt"] = [](TForm& f) {
    auto& s = dynamic_cast<TFormFattSt&>(f);
    s.Button_Elct.Click();
    g_passo = "fattura_piva_chiusa";
    s.BitBtn2.Click();
  };
  g_azioni["TFormDomand"] = [&dettoAprendo](TForm& f) {
    const std::string testo = dynamic_cast<TFormDomand&>(f).Label1.Caption;
    if (testo.find("Partita IVA 07654321004 nel documento, 03888110404 nell'archivio") != std::string::npos)
      dettoAprendo = true;
    else if (testo != "Il documento 1 è stato esportato in formato Xml")
      Verifica(false, "messaggio \"" + testo + "\"");
    f.ModalResult = mrCancel;
  };
  bool creata = false;
  g_azioni["TFormDocXml"] = [&pagina, &creata](TForm& f) {
    auto& d = dynamic_cast<TFormDocXml&>(f);
    if (!creata) {
      creata = true;
      d.BitBtn1.Click();
      d.PageControl1.ActivePage = &d.TabErrori;
      pagina = d.Memo_Err.Lines.Text();
      g_passo = "fattura_piva_errori";
      return;  // its picture at the next turn
    }
    g_passo = "fattura_piva_esportata";
    d.BitBtn2.Click();
  };
  StampaDocumentoNumero(1, 1, 1);
  Verifica(dettoAprendo, "la finestra non dice all'apertura che la partita IVA del cliente è cambiata");
  Verifica(pagina.find("Partita IVA 07654321004 nel documento, 03888110404 nell'archivio") != std::string::npos &&
               pagina.find("Nessun errore") != std::string::npos,
           "la pagina degli errori non dice che la partita IVA del cliente è cambiata:\n" + pagina);

  for (auto* a : {&ArchClienti, &ArchArticoli, &ArchFornitori, &ArchPersonale}) {
    if (!*a) continue;
    LiberaElementi(*a);
    delete *a;
    *a = nullptr;
  }
  for (const std::string& e : g_errori) std::fprintf(stderr, "%s\n", e.c_str());
  return g_errori.empty() ? 0 : 1;
}
