// The counter sale's commands: every row reachable from its menu item, shortcut, tool and touch
// button; the commands that need lines follow the line count; the receipt and the warehouses by
// mode and settings; Ctrl+D, the duplicate finder, "Digita fino a", "Crea \"A1\""; the keypad at
// the touch counter; the touch look given back; the options page kept in the preferences.
#include "countersale/qoVenCmd.h"

#include <map>
#include <memory>
#include <string>

#include "countersale/BancoProva.h"

#include "archive/qoParSys.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoRecBuf.h"
#include "archive/qoServMag.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglPnoM.h"
#include "common/HelpHtmlForm.h"
#include "common/qoCalcolForm.h"
#include "common/qoCartProg.h"
#include "common/qoModColForm.h"
#include "common/qoServTab.h"
#include "common/qoTabellForm.h"
#include "common/qoImpost.h"
#include "common/qoUtilGr.h"
#include "common/qolibNumLeggi.h"
#include "countersale/qoSysDet.h"
#include "countersale/qoVenDet.h"
#include "countersale/qoVenDetForm.h"
#include "countersale/qoVenPrz.h"
#include "countersale/qoVenTouch.h"
#include "documents/qoPrezziRiga.h"
#include "masterdata/qoCateg.h"
#include "documents/qopAggDetForm.h"
#include "masterdata/qoinseri.h"
#include "platform/os/QorFile.h"
#include "support/ArchivioProva.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace qoVenCmd_test {
namespace {

using qortest::Script;

// Shared bench for the command tests. Each test starts with two known items, A1 at price 2 and A2
// at price 3, and the amounts expected further down rest on these prices. A test either runs the
// real modal window through Apri, or builds a TFormVenDet on the stack and drives its controls
// without showing it.
class VenCmdTest : public qortest::BancoTest {
 protected:
  void SetUp() override {
    BancoTest::SetUp();
    qortest::AggiungiElementoProva(ArchArticoli, {{1, "A1"}, {3, "Articolo uno"}, {6, "2"}, {5, "22"}});
    qortest::AggiungiElementoProva(ArchArticoli, {{1, "A2"}, {3, "Articolo due"}, {6, "3"}, {5, "22"}});
  }
  void TearDown() override {
    LiberaFinestraElemento();
    BancoTest::TearDown();
  }
  // The window opened in a mode, worked by fn, then closed with no lines.
  static void Apri(bool vendita, const std::function<void(TFormVenDet&)>& fn) {
    // The script has to be registered before ApriVenditaDettaglio, because that call is modal and
    // control comes back only once the window has a result. fn is captured by value, so the script
    // owns its copy.
    Script<TFormVenDet>([fn](TFormVenDet& f) {
      fn(f);
      // Row 0 holds the column titles, so clearing starts at 1. Only the code and the description
      // are emptied; quantities and amounts stay in the grid.
      for (int r = 1; r < f.JvSg.RowCount(); ++r) f.JvSg.Cells(cvCodice, r) = f.JvSg.Cells(cvDescrizione, r) = "";
      // A result already set by fn is respected. Otherwise mrCancel is what ends the modal loop;
      // without it the call below would not return.
      if (f.ModalResult == mrNone) f.ModalResult = mrCancel;
    });
    ApriVenditaDettaglio(vendita);
  }
  // A code typed into row r's first cell and confirmed as Enter confirms it.
  static void Digita(TFormVenDet& f, int r, const std::string& codice) {
    // The row is selected first because the Enter key works on the grid's current cell, not on the
    // cell just written. Afterwards the cursor may stand elsewhere, so tests select their cell
    // again before the next step.
    f.JvSg.SelectCell(cvCodice, r);
    f.JvSg.Cells(cvCodice, r) = codice;
    f.TastoInvio.Click();
  }
  // Finds a command by its exact menu text, ampersand included, and gives null when there is none.
  // The pointer leads into the caller's vector, so the vector must outlive it and must not grow
  // meanwhile.
  static const VoceComando* Comando(const std::vector<VoceComando>& v, const std::string& menu) {
    for (const VoceComando& c : v)
      if (c.Menu == menu) return &c;
    return nullptr;
  }
};

// The command table as the operator meets it: menu caption, shortcut, tool and touch button.
struct RigaAttesa {
  const char* menu;
  // 0 means that the menu item must have no shortcut: the test compares it with the item's
  // ShortCut and then skips the key press.
  TShortCut tasto;
  // For the tool and the touch button, null is an expectation too: the command must then have no
  // such button at all.
  const char* strumento;
  const char* tocco;
};
// Captions are compared whole, so accents and ampersands must match the menu exactly. The test
// walks this table and not the program's list, so a new command is covered only once it has a row
// here.
const RigaAttesa kAttese[] = {
    {"Importa Dati", ShortCut('I', scCtrl), nullptr, nullptr},
    {"Stampa Scontrino", VK_F11, "Scontrino", "Scontrino"},
    {"&Stampa", VK_F4, "Stampa", nullptr},
    {"Stampa Etichette", 0, "Etc", nullptr},
    {"&Aggiorna Magazzino", VK_F8, "Aggiorna", "Scarica"},
    {"Aggiorna ed Esci", 0, "Agg.Esci", nullptr},
    {"Sospendi", 0, "Sospendi", nullptr},
    {"&Esci", 0, "Esci", nullptr},
    {"Copia tutte le righe su", 0, "Copia", nullptr},
    {"Aggiungi tutte le righe su", 0, nullptr, nullptr},
    {"Incolla da", 0, "Incolla", nullptr},
    {"Cancella riga", 0, "Cancella", "Cancella Riga"},
    {"Azzera tutto", 0, "Azzera", "Azzera"},
    {"Modifica dati colonna", 0, nullptr, nullptr},
    {"Tabella delle Descrizioni", ShortCut('T', scCtrl), "Tab", nullptr},
    {"&Ricerca", VK_F5, "Ricerca", nullptr},
    {"Ricerca Rapida", ShortCut(VK_F5, scCtrl), "Rapida", "Ricerca"},
    {"&Nuovo", 0, nullptr, nullptr},
    {"&Modifica", 0, nullptr, nullptr},
    {"&Crea e inserisci", VK_F6, nullptr, nullptr},
    {"Crea con Dati riga", VK_F10, nullptr, nullptr},
    {"Crea tutti in Successione", ShortCut(VK_F6, scCtrl), nullptr, nullptr},
    {"Crea tutti in Modo Automatico", ShortCut(VK_F10, scCtrl), nullptr, nullptr},
    {"Visualizza Anagrafica", VK_F7, nullptr, nullptr},
    {"Visualizza Articolo", 0, nullptr, nullptr},
    {"Visualizza Foto", 0, nullptr, nullptr},
    {"Catalogo Foto", 0, nullptr, nullptr},
    {"Analisi dei Costi", 0, "Costi", nullptr},
    {"Aggiorna i Dati del dettaglio", ShortCut('D', scCtrl), nullptr, nullptr},
    {"&Analisi P. Nota", 0, "Analisi", nullptr},
    {"&Calcolatrice", 0, "Calc", nullptr},
    {"&Parametri", 0, "&Parametri", nullptr},
    {"Scelta Listino", VK_F9, nullptr, nullptr},
    {"Assegna il totale uguale a ...", ShortCut('U', scCtrl), "Tot", nullptr},
    {"Trova Articolo Duplicato", 0, nullptr, nullptr},
    {"Distinta Base", 0, "D.B.", nullptr},
    {"Grafico Esplosione D.B.", 0, nullptr, nullptr},
    {"Produzione Manuale", VK_F2, nullptr, nullptr},
    {"Produzione Automatica", ShortCut(VK_F2, scCtrl), nullptr, nullptr},
    {"Parametri Importa Dati", 0, nullptr, nullptr},
    {"Inverti Quantità", 0, nullptr, nullptr},
    {"Visualizza Quantità Disponibile", 0, nullptr, nullptr},
    {"Aggiorna Prezzi x Quantità", ShortCut('P', scCtrl), nullptr, nullptr},
    {"Tabella Prezzi x Quantità", 0, nullptr, nullptr},
    {"Scelta Magazzini", ShortCut('M', scCtrl), nullptr, nullptr},
    {"Sposta Merce fra Magazzini", 0, nullptr, nullptr},
    {"Scelta Magazzino Attivo", 0, nullptr, nullptr},
    {"Visualizza", 0, nullptr, nullptr},
};

// Swaps each menu item's handler for a counter, then enters by tool button, touch button and
// shortcut. The counter moves only if the entry ends in the item's current OnClick, and no real
// command runs, so no dialog or archive is involved.
TEST_F(VenCmdTest, EveryRowIsReachedFromItsMenuShortcutToolAndTouchButton) {
  TFormVenDet f;
  const std::vector<VoceComando> comandi = ComandiVendita(f);
  for (const RigaAttesa& a : kAttese) {
    SCOPED_TRACE(a.menu);
    const VoceComando* c = Comando(comandi, a.menu);
    // Stops the test at a missing command, since the lines below dereference the pointer.
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Voce->Caption, a.menu);
    EXPECT_EQ(c->Voce->ShortCut, a.tasto);
    // These two are assertions because the captions are read further down: past this point a
    // button exists exactly when the table has a text for it.
    ASSERT_EQ(c->Strumento != nullptr, a.strumento != nullptr);
    ASSERT_EQ(c->Tocco != nullptr, a.tocco != nullptr);
    // Every way in runs the menu item's one handler.
    int volte = 0;
    // This window has no lines and its settings may hide items, so the item is switched on by
    // force; otherwise a disabled command would swallow the click and the count would stay 0.
    c->Voce->Enabled = c->Voce->Visible = true;
    c->Voce->OnClick = [&volte](TObject*) { ++volte; };
    if (c->Strumento) {
      EXPECT_EQ(c->Strumento->Caption, a.strumento);
      c->Strumento->Enabled = c->Strumento->Visible = true;
      c->Strumento->Click();
      EXPECT_EQ(volte, 1) << "tool button";
    }
    // The touch "Scontrino" prints at once and the touch "Azzera" asks nothing: their own work.
    const bool proprio = std::string(a.menu) == "Stampa Scontrino" || std::string(a.menu) == "Azzera tutto";
    if (c->Tocco) {
      EXPECT_EQ(c->Tocco->Caption, a.tocco);
      if (!proprio) {
        c->Tocco->Enabled = c->Tocco->Visible = true;
        c->Tocco->Click();
        // The count is 2 because the tool button has already added 1. Each row that gets here has
        // both buttons (Aggiorna Magazzino, Cancella riga, Ricerca Rapida); a row with a touch
        // button alone would reach only 1.
        EXPECT_EQ(volte, 2) << "touch button";
      }
    }
    if (a.tasto) {
      volte = 0;
      // The shortcut is split into key and modifier: Ctrl+F5 gives VK_F5 with ssCtrl, plain F8
      // gives VK_F8 with 0. Only Ctrl is translated, so a row using Shift or Alt would need its
      // bit added here.
      const uint8_t shift = (a.tasto & scCtrl) ? ssCtrl : 0;
      EXPECT_TRUE(f.MainMenu1.IsShortCut(a.tasto & 0xFF, shift));
      EXPECT_EQ(volte, 1) << "shortcut";
    }
  }
}

TEST_F(VenCmdTest, CtrlDRefreshesTheLinesAndTheDuplicateFinderHasNoShortcut) {
  Apri(true, [](TFormVenDet& f) {
    Digita(f, 1, "A1");
    f.JvSg.Cells(cvDescrizione, 1) = "Vecchia";
    bool aperta = false;
    // Registered before the key press, because the dialog opens modally inside IsShortCut. Setting
    // the flag from within the dialog is the proof that it opened; cancelling it ends the refresh
    // there.
    Script<TFormpAggDet>([&aperta](TFormpAggDet& d) {
      aperta = true;
      d.ModalResult = mrCancel;
    });
    EXPECT_TRUE(f.MainMenu1.IsShortCut('D', ssCtrl));
    EXPECT_TRUE(aperta) << "Ctrl+D opens the choice of the data to refresh";
    EXPECT_EQ(f.TrovaDuplicato1->ShortCut, 0);
  });
}

TEST_F(VenCmdTest, TheDuplicateFinderNamesTheFirstCodeOnTwoLines) {
  struct Caso {
    std::vector<std::string> codici;
    const char* messaggio;
  };
  // In the second case A2 is the first to repeat when reading down, on rows 2 and 3, yet A1 is
  // expected: the winner is the earliest line that has a twin anywhere below. In the third case
  // the empty codes on rows 2 and 4 must not count as duplicates of each other.
  const Caso casi[] = {
      {{"A1", "A2"}, "Nessun Articolo Duplicato"},
      {{"A1", "A2", "A2", "A1"}, "Articolo (A1) duplicato"},
      {{"A2", "", "A1", "", "A1"}, "Articolo (A1) duplicato"},
      {{}, "Nessun Articolo Duplicato"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.messaggio);
    TFormVenDet f;
    GrigliaDaRighe(f);
    for (size_t i = 0; i < c.codici.size(); ++i) {
      f.JvSg.Cells(cvCodice, static_cast<int>(i) + 1) = c.codici[i];
      // The description gives the rows with an empty code some content, so they are tested as
      // lines without a code and not as blank rows.
      f.JvSg.Cells(cvDescrizione, static_cast<int>(i) + 1) = "riga";
    }
    // The answer must be ready before the click, since the finder reports through a message.
    // Domande keeps the texts shown, and the last one is this case's result.
    qortest::Rispondi(true);
    f.TrovaDuplicato1->Click();
    ASSERT_FALSE(qortest::Domande().empty());
    EXPECT_EQ(qortest::Domande().back(), c.messaggio);
  }
}

TEST_F(VenCmdTest, CommandsThatNeedLinesFollowTheLineCount) {
  Apri(true, [](TFormVenDet& f) {
    const std::vector<VoceComando> comandi = ComandiVendita(f);
    // Checks the commands flagged Righe together with their tool and touch buttons, so that a
    // button left behind when its menu item changes state is caught and named by caption and
    // moment.
    auto controlla = [&](bool attese, const char* quando) {
      for (const VoceComando& c : comandi) {
        if (!c.Righe) continue;
        SCOPED_TRACE(c.Menu + " " + quando);
        EXPECT_EQ(c.Voce->Enabled, attese);
        if (c.Strumento) {
          EXPECT_EQ(c.Strumento->Enabled, attese);
        }
        if (c.Tocco) {
          EXPECT_EQ(c.Tocco->Enabled, attese);
        }
      }
    };
    controlla(false, "empty sale");
    // The tool button of a disabled command does nothing.
    f.Button_Aggiorna.Click();
    // Must run before the first code is typed: the empty list of questions shows that the click on
    // the disabled button went nowhere.
    EXPECT_TRUE(qortest::Domande().empty());
    Digita(f, 1, "A1");
    controlla(true, "a code typed in row 1");
    EXPECT_TRUE(f.PopupCopiaSu1->Enabled);
    // Digita leaves the cursor past the code just confirmed, so row 1 is selected again; the
    // delete command works on the current row.
    f.JvSg.SelectCell(cvCodice, 1);
    f.CancellaRiga1->Click();
    controlla(false, "the line deleted");
    EXPECT_FALSE(f.PopupCopiaSu1->Enabled);
    // A row of blanks is no line.
    f.JvSg.Cells(cvCodice, 3) = "  ";
    f.JvSg.SelectCell(cvCodice, 3);
    f.TastoInvio.Click();
    controlla(false, "a blank code");
  });
}

TEST_F(VenCmdTest, ReceiptInSaleModeOnlyAndWarehousesOnlyWhenSeveral) {
  const std::string manuale = CartelleProgramma.CartellaProgramma + "Manuale/";
  // Both help pages are created before any window opens, so that Guida1 finds a file in either
  // mode and the address shown can be compared with its path.
  for (const char* pagina : {"vendite/vendita_dettaglio.html", "magazzino/scarica_merce.html"}) {
    ForceDirectories(ExtractFilePath(manuale + pagina));
    qortest::WriteFileBytes(manuale + pagina, "<html></html>");
  }
  for (bool vendita : {true, false}) {
    SCOPED_TRACE(vendita);
    Apri(vendita, [vendita, &manuale](TFormVenDet& f) {
      EXPECT_EQ(f.StampaScontrino1->Visible, vendita);
      EXPECT_EQ(f.Button_Scontrino.Visible, vendita);
      EXPECT_EQ(f.Touch_Scontrino.Visible, vendita);
      // What is hidden leaves no gap among the tool and touch buttons.
      EXPECT_EQ(f.Button_Stampa.Left, vendita ? f.Button_Scontrino.Left + f.Button_Scontrino.Width + 4 : 8);
      // The touch page normally shows only with the quick search setting, which this test does not
      // set. It is made visible by hand and activated so that its buttons are laid out before
      // their positions are compared.
      f.TabSheet_Touch.TabVisible = true;
      f.PageControl1.ActivePage = &f.TabSheet_Touch;
      // The touch buttons run in three columns. With the receipt button present, Azzera falls to a
      // lower row than Cancella Riga; with it hidden the buttons close up and Azzera shares that
      // row.
      EXPECT_EQ(f.Touch_CancellaRiga.Top == f.Touch_Azzera.Top, !vendita);
      EXPECT_FALSE(f.MultiMagazzino1->Visible) << "one warehouse";
      EXPECT_FALSE(f.Label_Magazzini.Visible);
      EXPECT_FALSE(f.Label_Magazzini2.Visible);
      EXPECT_EQ(f.SceltaMagazzini1->Caption, "Scelta Magazzini");
      // The help page of the mode.
      std::string visto;
      // The help window is modal as well, so its script comes before the click. The cast to a
      // reference throws if a window of another type is passed in.
      ModalDriver::Script("TFormHelpHtml",
                          [&visto](TForm& h) { visto = dynamic_cast<TFormHelpHtml&>(h).WebBrowser1.LocationURL(); });
      f.Guida1->Click();
      EXPECT_EQ(visto, manuale + (vendita ? "vendite/vendita_dettaglio.html" : "magazzino/scarica_merce.html"));
    });
  }
  // Changed only after the two openings above, which expect the look of a single warehouse. The
  // field belongs to the shared archive, so it is put back to 0 once the window has closed.
  ArchArticoli->DAT.NumMagazzini = 2;
  Apri(true, [](TFormVenDet& f) {
    EXPECT_TRUE(f.MultiMagazzino1->Visible);
    EXPECT_TRUE(f.Label_Magazzini.Visible);
    EXPECT_TRUE(f.Label_Magazzini2.Visible);
    EXPECT_EQ(f.SceltaMagazzini1->Caption, "Scelta Magazzini da Scaricare");
  });
  ArchArticoli->DAT.NumMagazzini = 0;
}

TEST_F(VenCmdTest, ProductionAndQuickSearchShowByTheirSettings) {
  struct Caso {
    bool produzioneSpenta, distintaDoc, rapida;
  };
  // The three cases separate the two conditions on Distinta Base: both met, production switched
  // off while the document setting is on, and production on while the document setting is off.
  // Only the first may show it.
  for (const Caso& c : {Caso{false, true, true}, Caso{true, true, false}, Caso{false, false, false}}) {
    // The trace label is the three flags as digits: 011 for the first case, 110 for the second and
    // 000 for the third.
    SCOPED_TRACE(std::to_string(c.produzioneSpenta) + std::to_string(c.distintaDoc) + std::to_string(c.rapida));
    ParametriSys.ProduzioneDisattivaOk = c.produzioneSpenta;
    ParametriSys.DistintaBaseDocOk = c.distintaDoc;
    ArchArticoli->DAT.GestRicercaRapidaOk = c.rapida;
    Apri(true, [&c](TFormVenDet& f) {
      EXPECT_EQ(f.ProduzioneManuale1->Visible, !c.produzioneSpenta);
      EXPECT_EQ(f.ProduzioneAutomatica1->Visible, !c.produzioneSpenta);
      EXPECT_EQ(f.GraficoDistinta1->Visible, !c.produzioneSpenta);
      EXPECT_EQ(f.DistintaBase1->Visible, !c.produzioneSpenta && c.distintaDoc);
      // The tool button and the popup item are compared with the menu item and not with the
      // settings, so the three must agree whatever rule decides the first.
      EXPECT_EQ(f.Button_DB.Visible, f.DistintaBase1->Visible);
      EXPECT_EQ(f.PopupDistinta1->Visible, f.DistintaBase1->Visible);
      EXPECT_EQ(f.RicercaRapida1->Visible, c.rapida);
      EXPECT_EQ(f.Button_Rapida.Visible, c.rapida);
      EXPECT_EQ(f.TabSheet_Touch.TabVisible, c.rapida);
      EXPECT_EQ(f.TabSheet_Tastierino.TabVisible, c.rapida);
    });
  }
}

TEST_F(VenCmdTest, DigitaFinoAChangesTheEndColumnUntilTheWindowCloses) {
  const int finale = ParametriDettaglio.ColonnaFinale;
  // If the configured end column were already the quantity, choosing it would change nothing and
  // the checks below would pass without proving that the mark moves.
  ASSERT_NE(finale, cvQuantita);
  Apri(true, [finale](TFormVenDet& f) {
    f.JvSg.SelectCell(cvQuantita, 1);
    // Opening the popup is what writes the current column's title into the item, so the cell is
    // selected first.
    f.PopupMenu1.Popup(0, 0);
    EXPECT_EQ(f.DigitaFino1->Caption, "Digita fino a \"Quantità\"");
    f.DigitaFino1->Click();
    EXPECT_EQ(f.ColonnaFine, cvQuantita);
    EXPECT_EQ(f.JvSg.Cells(cvQuantita, 0), "*Quantità");
    // The mark has to leave the old column when it reaches the new one. The title may be empty,
    // and substr from 0 is still valid then.
    EXPECT_NE(std::string(f.JvSg.Cells(finale, 0)).substr(0, 1), "*") << "one column marked";
    // The marked column's caption keeps the plain title.
    f.PopupMenu1.Popup(0, 0);
    EXPECT_EQ(f.DigitaFino1->Caption, "Digita fino a \"Quantità\"");
    // Typing now runs to the quantity before the next row.
    Digita(f, 1, "A1");
    // Enter on the end column closes the line: the cursor goes from the quantity of row 1 to the
    // code of row 2, instead of on to the columns further right.
    f.JvSg.SelectCell(cvQuantita, 1);
    f.TastoInvio.Click();
    EXPECT_EQ(f.JvSg.Row, 2);
    EXPECT_EQ(f.JvSg.Col, cvCodice);
  });
  EXPECT_EQ(ParametriDettaglio.ColonnaFinale, finale) << "the parameters keep their own";
  // A second window starts again from the configured column, which shows that the choice lived in
  // the first window's ColonnaFine and not in the parameters.
  Apri(true, [finale](TFormVenDet& f) { EXPECT_EQ(f.ColonnaFine, finale); });
}

TEST_F(VenCmdTest, CreaNamesTheRowsCode) {
  UltVenDet.VenDetInsNuovoOk = false;  // an unknown code stays as typed
  Apri(true, [](TFormVenDet& f) {
    EXPECT_FALSE(f.CreaDatiRiga1->Enabled) << "an empty sale";
    Digita(f, 1, "ZZ9");
    f.JvSg.SelectCell(cvCodice, 1);
    // SelectCell only moves the cursor here; the click handler is called by hand to bring the Crea
    // item up to date with the new row.
    f.JvSgClick(nullptr);
    EXPECT_EQ(f.CreaDatiRiga1->Caption, "Crea \"ZZ9\"");
    EXPECT_TRUE(f.CreaDatiRiga1->Enabled);
    f.JvSg.SelectCell(cvQuantita, 5);
    f.JvSgClick(nullptr);
    EXPECT_FALSE(f.CreaDatiRiga1->Enabled) << "neither code nor description";
    f.JvSg.Cells(cvDescrizione, 5) = "Solo descrizione";
    f.JvSgClick(nullptr);
    EXPECT_TRUE(f.CreaDatiRiga1->Enabled);
    // A description alone is enough to enable the command, but the caption quotes only the code,
    // hence the empty quotes.
    EXPECT_EQ(f.CreaDatiRiga1->Caption, "Crea \"\"");
  });
}

TEST_F(VenCmdTest, AzzeraAsksFromTheMenuAndNotFromTheTouchButton) {
  Apri(true, [](TFormVenDet& f) {
    Digita(f, 1, "A1");
    Digita(f, 2, "A2");
    // The same question is answered No and then Yes, so the two counts, 2 and 0, differ by the
    // answer alone. Each answer is set before its click.
    qortest::Rispondi(false);
    f.AzzeraTutto1->Click();
    EXPECT_EQ(ContaRigheVendita(f), 2) << "No keeps the lines";
    qortest::Rispondi(true);
    f.Button_Azzera.Click();
    EXPECT_EQ(ContaRigheVendita(f), 0);
    EXPECT_EQ(f.JvSg.Row, 1);
    EXPECT_EQ(f.JvSg.Cells(cvNumero, 2), "2") << "rows numbered again";
    EXPECT_FALSE(f.AggiornaMagazzino1->Enabled);
    // The count is taken before the new line is typed, so the equality below covers both the
    // typing and the touch button: neither may ask anything.
    const size_t domande = qortest::Domande().size();
    Digita(f, 1, "A1");
    f.Touch_Azzera.Click();
    EXPECT_EQ(ContaRigheVendita(f), 0);
    EXPECT_EQ(qortest::Domande().size(), domande) << "the touch button asks nothing";
  });
}

TEST_F(VenCmdTest, QuickColumnChangeAndCalculatorRecomputeTheAmounts) {
  Apri(true, [](TFormVenDet& f) {
    Digita(f, 1, "A1");
    Digita(f, 2, "A2");
    f.JvSg.Cells(cvQuantita, 1) = "2";
    f.JvSg.Cells(cvQuantita, 2) = "3";
    // The quantities were written straight into the cells, bypassing line entry, so the amounts
    // are computed explicitly before the column is changed.
    CalcolaTotaliVendita(f);
    f.JvSg.SelectCell(cvQuantita, 1);
    qortest::Script<TFormModCol>([](TFormModCol& d) {
      d.ComboBox_Operazione.Select(2);  // "*"
      d.Edit_Numero.Text = "3";
      d.BitBtn1.Click();
    });
    f.ModificaColonna1->Click();
    // The operation covers the whole column although the cursor is on row 1: 2 becomes 6 and 3
    // becomes 9. The amounts must follow without another call from the test.
    EXPECT_EQ(LeggiNumeroOZero(f.JvSg.Cells(cvQuantita, 2), ParametriSys.FormatoQuantita), 9);
    EXPECT_EQ(LeggiNumeroOZero(f.JvSg.Cells(cvImporto, 1), ParametriSys.FormatoImportiDoc), 12) << "6 x 2,00";
    EXPECT_EQ(LeggiNumeroOZero(f.JvSg.Cells(cvImporto, 2), ParametriSys.FormatoImportiDoc), 27) << "9 x 3,00";
    // The calculator starts from a number cell and its result replaces it.
    f.JvSg.Cells(cvQuantita, 1) = "2*5";
    f.JvSg.SelectCell(cvQuantita, 1);
    // The cell's text goes into the calculator as an expression, so 2*5 comes back as 10 when
    // confirmed, and the amount becomes 10 x 2 = 20.
    qortest::Script<TFormCalc>([](TFormCalc& c) { c.BitBtn2.Click(); });
    f.Calcolatrice1->Click();
    EXPECT_EQ(f.JvSg.Cells(cvQuantita, 1), "10");
    EXPECT_EQ(LeggiNumeroOZero(f.JvSg.Cells(cvImporto, 1), ParametriSys.FormatoImportiDoc), 20);
  });
}

TEST_F(VenCmdTest, CategoryEditorsAndTheJournalSearchGetTheirKindsAndTheRow) {
  std::vector<int> tipi;
  // The editor and the journal search are replaced by recorders, so no further window opens and
  // the test sees just the arguments passed.
  ApriCategorie = [&tipi](int tipo) { tipi.push_back(tipo); };
  std::vector<std::string> ricerche;
  ApriRicercaPnotaMag = [&ricerche](const std::string& codice, const std::string& nome, bool) {
    ricerche.push_back(codice + "|" + nome);
  };
  Apri(true, [&](TFormVenDet& f) {
    // Pairs each menu item with the kind number it must pass on. The same number selects the title
    // used as its caption, so a swapped pair fails on both checks.
    const std::pair<TMenuItem*, int> voci[] = {{f.TipoArtc1, 6},   {f.CodArtc1, 3},    {f.CodArtc2, 4},
                                               {f.CodArtc3, 5},    {f.CodCliente1, 0}, {f.CodCliente2, 1},
                                               {f.CodCliente3, 2}};
    for (auto [voce, tipo] : voci) {
      SCOPED_TRACE(tipo);
      EXPECT_EQ(voce->Caption, LeggiTitoloCategoria(tipo)) << "captioned by the kind's title";
      voce->Click();
      ASSERT_FALSE(tipi.empty());
      EXPECT_EQ(tipi.back(), tipo);
    }
    Digita(f, 1, "A1");
    f.JvSg.SelectCell(cvQuantita, 1);
    f.Button_Analisi.Click();
    f.JvSg.SelectCell(cvCodice, 3);
    f.AnalisiPnota1->Click();
  });
  // The tool button was pressed on row 1 and the menu item on the empty row 3. The second search
  // therefore carries an empty code but the same name, and the order of the entries is the order
  // of the clicks.
  EXPECT_EQ(ricerche, (std::vector<std::string>{"A1|Vendita al dettaglio", "|Vendita al dettaglio"}));
}

TEST_F(VenCmdTest, CtrlTPicksTheDescriptionFromTheTable) {
  qortest::WriteFileBytes(Cartelle.CartellaArchivi + "DescDoc.tab", "TRASPORTO\r\nTrasporto a cura del mittente\r\n");
  Apri(true, [](TFormVenDet& f) {
    Digita(f, 1, "A1");
    f.JvSg.SelectCell(cvDescrizione, 1);
    Script<TFormTabell>([](TFormTabell& t) {
      EXPECT_NE(t.Caption.find("delle descrizioni"), std::string::npos) << t.Caption;
      // Row 1 of the table gives the first line of the file written above, which replaces the
      // description taken from the item.
      t.StringGrid1_Vis.Row = 1;
      t.BitBtn_Ok.Click();
    });
    EXPECT_TRUE(f.MainMenu1.IsShortCut('T', ssCtrl));
    EXPECT_EQ(f.JvSg.Cells(cvDescrizione, 1), "TRASPORTO");
    // Closed without a choice, the description stays.
    Script<TFormTabell>([](TFormTabell& t) { t.ModalResult = mrCancel; });
    f.Button_TabDescr.Click();
    EXPECT_EQ(f.JvSg.Cells(cvDescrizione, 1), "TRASPORTO");
  });
}

TEST_F(VenCmdTest, KeypadQuantityReplacesDescriptionAppends) {
  TFormVenDet f;
  GrigliaDaRighe(f);
  f.JvSg.Cells(cvQuantita, 1) = "7";
  f.JvSg.SelectCell(cvQuantita, 1);
  // The click makes the next key start a new entry: in a number cell the 5 replaces the old 7, and
  // the 0 is then appended to it, giving 50. In the description below both keys are appended to
  // the text already there.
  f.JvSgClick(nullptr);
  f.Tasto5.Click();
  f.Tasto0.Click();
  EXPECT_EQ(f.JvSg.Cells(cvQuantita, 1), "50");
  f.JvSg.Cells(cvDescrizione, 1) = "Viti ";
  f.JvSg.SelectCell(cvDescrizione, 1);
  f.JvSgClick(nullptr);
  f.Tasto5.Click();
  f.Tasto0.Click();
  EXPECT_EQ(f.JvSg.Cells(cvDescrizione, 1), "Viti 50");
}

TEST_F(VenCmdTest, TheKeysStandInTenColumnsOverThePage) {
  TFormVenDet f;
  // The page is made active before the keys are arranged, since their positions are worked out
  // from its width.
  f.PageControl1.ActivePage = &f.TabSheet_Tastierino;
  DisponiTastierino(f);
  EXPECT_EQ(f.Tasto7.Top, f.Tasto0.Top) << "the first ten keys in one row";
  EXPECT_GT(f.Tasto000.Top, f.Tasto7.Top);
  EXPECT_EQ(f.Tasto000.Left, f.Tasto7.Left);
  // The tenth key must end in the last fifth of the page: at a client width of 500, its right edge
  // lies between 400 and 500.
  EXPECT_GE(f.Tasto0.Left + f.Tasto0.Width, f.TabSheet_Tastierino.ClientWidth() * 8 / 10) << "over the page's width";
  EXPECT_LE(f.Tasto0.Left + f.Tasto0.Width, f.TabSheet_Tastierino.ClientWidth());
}

// The program keeps a window inside its main window: at the main window's first size the sale is
// some pixels narrower than drawn, and "Esci", kept to the right edge, must stay off the tools.
TEST_F(VenCmdTest, EsciStaysOffTheToolsInANarrowerWindow) {
  ParametriSys.ProduzioneDisattivaOk = false;
  ArchArticoli->DAT.GestRicercaRapidaOk = true;  // every tool of the first row shown
  // Width 0 is the window as drawn; the other two take pixels away. Resizing inside the open
  // window lets the anchored Esci move before it is compared with Rapida, the tool it would run
  // into first.
  for (int meno : {0, 22, 40}) {
    Apri(true, [meno](TFormVenDet& f) {
      f.SetBounds(f.Left, f.Top, f.Width - meno, f.Height);
      const TButton& rapida = f.Button_Rapida;
      ASSERT_TRUE(rapida.Visible);
      EXPECT_GE(f.Button_Esci.Left, rapida.Left + rapida.Width) << meno << " pixels narrower";
      EXPECT_LE(f.Button_Esci.Left + f.Button_Esci.Width, f.ClientWidth()) << meno << " pixels narrower";
    });
  }
}

TEST_F(VenCmdTest, AtTheTouchCounterTheKeypadTypesAndInvioGoesToTheNextLine) {
  ArchArticoli->DAT.GestRicercaRapidaOk = true;
  // With the description step off, entry goes from the code to the quantity, so the short path of
  // the touch counter can be followed key by key.
  ParametriDettaglio.DigitaDescrizione = false;
  Apri(true, [](TFormVenDet& f) {
    f.PageControl1.ActivePage = &f.TabSheet_Touch;
    ASSERT_TRUE(f.ModoTouch);
    Digita(f, 1, "A1");  // the code, then the cursor on the quantity
    EXPECT_EQ(f.JvSg.Row, 2) << "touch mode: on to the first free row";
    EXPECT_EQ(f.JvSg.Col, cvCodice);
    EXPECT_EQ(f.PageControl1.ActivePage(), &f.TabSheet_Touch);
    // A click on a number brings the keypad, still in touch mode.
    f.JvSg.SelectCell(cvQuantita, 1);
    f.JvSgClick(nullptr);
    EXPECT_EQ(f.PageControl1.ActivePage(), &f.TabSheet_Tastierino);
    // The keypad page counts as part of touch mode. If the mode were lost when the page changes,
    // the Enter below would not bring the touch page back.
    EXPECT_TRUE(f.ModoTouch);
    f.Tasto3.Click();
    f.TastoInvio.Click();
    // The 3 replaces the quantity instead of extending it, because the click on the cell began a
    // new entry. Enter then goes to row 2, the first free one, and returns to the touch page.
    EXPECT_EQ(f.JvSg.Cells(cvQuantita, 1), "3");
    EXPECT_EQ(f.JvSg.Row, 2);
    EXPECT_EQ(f.PageControl1.ActivePage(), &f.TabSheet_Touch);
    // A click on the code column stays where it is.
    f.JvSg.SelectCell(cvCodice, 2);
    f.JvSgClick(nullptr);
    EXPECT_EQ(f.PageControl1.ActivePage(), &f.TabSheet_Touch);
  });
  ArchArticoli->DAT.GestRicercaRapidaOk = false;
}

TEST_F(VenCmdTest, TheTouchLookIsGivenBackOnAnotherPage) {
  // Height and font step are given values of their own here, so that the return to the normal look
  // can be told apart from the touch constants.
  OpzioniGriglie.AltezzaRigheGriglie = 20;
  OpzioniGriglie.PassoFontGriglie = 2;
  ArchArticoli->DAT.GestRicercaRapidaOk = true;
  Apri(true, [](TFormVenDet& f) {
    const int base = OpzioniGriglie.FontBaseGriglie;
    EXPECT_EQ(f.JvSg.DefaultRowHeight, 20);
    EXPECT_EQ(f.JvSg.Font.Size, base + 2);
    // The page is chosen through SelectPage, so that the change of page itself applies the touch
    // look and, further down, takes it away again.
    f.PageControl1.SelectPage(f.TabSheet_Touch.PageIndex());
    EXPECT_EQ(f.JvSg.DefaultRowHeight, kAltezzaRigaTouch);
    EXPECT_EQ(f.JvSg.Font.Size, base + kPassoFontTouch);
    EXPECT_EQ(OpzioniGriglie.AltezzaRigheGriglie, 20) << "the settings untouched";
    EXPECT_EQ(OpzioniGriglie.PassoFontGriglie, 2);
    // The panel takes 60 per cent of the page, with one pixel of tolerance for rounding: at a
    // width of 755 the target is 453, and 452 to 454 pass.
    EXPECT_GE(f.Panel_Touch.Width, f.TabSheet_Touch.ClientWidth() * 6 / 10 - 1);
    EXPECT_LE(f.Panel_Touch.Width, f.TabSheet_Touch.ClientWidth() * 6 / 10 + 1);
    EXPECT_EQ(f.Touch_Scarica.Top, f.Touch_CancellaRiga.Top) << "three columns";
    EXPECT_GT(f.Touch_Azzera.Top, f.Touch_Scarica.Top);
    f.PageControl1.SelectPage(f.TabSheet_Totali.PageIndex());
    EXPECT_EQ(f.JvSg.DefaultRowHeight, 20);
    EXPECT_EQ(f.JvSg.Font.Size, base + 2);
    EXPECT_FALSE(f.ModoTouch);
  });
  ArchArticoli->DAT.GestRicercaRapidaOk = false;
}

TEST_F(VenCmdTest, TheOptionsAreKeptAndTheStockBoxIsTickedAtEachOpening) {
  struct Caso {
    const char* nome;
    TCheckBox TFormVenDet::*casella;
    bool* valore;
  };
  // Each row ties a check box, through a pointer to member, to the preference it must write. The
  // member pointer is applied to whichever window is open, so one row serves both openings.
  const Caso casi[] = {
      {"InsNuovo", &TFormVenDet::CheckBox_InsNuovo, &UltVenDet.VenDetInsNuovoOk},
      {"Riporta", &TFormVenDet::CheckBox_Riporta, &UltInsRighe.RiportaCodiceOk},
      {"AggQta", &TFormVenDet::CheckBox_AggQta, &UltInsRighe.AggiornaQtaScontoOk},
      {"QtaPositiva", &TFormVenDet::CheckBox_QtaPositiva, &UltInsRighe.RicercaQtaPositivaOk},
      {"RicDescr", &TFormVenDet::CheckBox_RicDescr, &UltInsRighe.RicercaParteDescrOk},
      {"RicCod", &TFormVenDet::CheckBox_RicCod, &UltInsRighe.RicercaParteCodiceOk},
  };
  UltVenDet.VenDetInsNuovoOk = true;  // "Riporta" shows only then
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // The starting value is remembered because the preferences are global: it gives the expected
    // state in both windows and is put back after the case, so the cases do not influence each
    // other.
    const bool prima = *c.valore;
    Apri(true, [&c, prima](TFormVenDet& f) {
      TCheckBox& b = f.*c.casella;
      EXPECT_EQ(b.Checked, prima);
      b.Click();
      EXPECT_EQ(*c.valore, !prima) << "kept as ticked, line entry follows at once";
      EXPECT_TRUE(f.CheckBox_QtaAtt.Checked);
      // The stock box is unticked before closing; only then does finding it ticked in the second
      // window prove that it is set at opening and not remembered.
      f.CheckBox_QtaAtt.Click();
    });
    Apri(true, [&c, prima](TFormVenDet& f) {
      EXPECT_EQ((f.*c.casella).Checked, !prima);
      EXPECT_TRUE(f.CheckBox_QtaAtt.Checked) << "ticked at every opening";
    });
    *c.valore = prima;
  }
}

TEST_F(VenCmdTest, OptionBoxesShowTheirDependentsAndTheAmountMode) {
  // The mode is 0 for no change of amount, 1 for the discount and 2 for the price. Starting from
  // 0, ticking the box selects 2, and the radio button then moves it to 1.
  UltVenDet.VenDetModoImporto = 0;
  Apri(true, [](TFormVenDet& f) {
    f.CheckBox_InsNuovo.Checked = true;
    EXPECT_TRUE(f.CheckBox_Riporta.Visible);
    f.CheckBox_InsNuovo.Click();
    EXPECT_FALSE(f.CheckBox_Riporta.Visible);
    EXPECT_FALSE(f.CheckBox_Importo.Checked);
    EXPECT_FALSE(f.RadioButton_Prezzo.Visible);
    f.CheckBox_Importo.Click();
    EXPECT_TRUE(f.RadioButton_Prezzo.Visible);
    EXPECT_EQ(f.ModoCambioImporto, 2) << "il Prezzo";
    f.RadioButton_Sconto.Click();
    EXPECT_EQ(f.ModoCambioImporto, 1) << "lo Sconto";
  });
  // The choice made in the window has reached the preferences by the time it closes, and any value
  // other than 0 brings the box back ticked at the next opening.
  EXPECT_EQ(UltVenDet.VenDetModoImporto, 1);
  Apri(true, [](TFormVenDet& f) {
    EXPECT_TRUE(f.CheckBox_Importo.Checked);
    EXPECT_TRUE(f.RadioButton_Sconto.Checked);
    EXPECT_TRUE(f.CheckBox_Pn.Visible);
  });
  Apri(false, [](TFormVenDet& f) { EXPECT_FALSE(f.CheckBox_Pn.Visible) << "sale mode only"; });
  UltVenDet.VenDetModoImporto = 0;
}

TEST_F(VenCmdTest, TheBoxUnderTheMouseShowsItsHelpNote) {
  const std::string cartella = CartelleProgramma.CartellaProgramma + "Help/";
  ForceDirectories(cartella);
  qortest::WriteFileBytes(cartella + "FormVenDet03.rtf", "Aggiorna quantità e sconto");
  qortest::WriteFileBytes(cartella + "FormVenDet06.rtf", "Parte del codice");
  OpzioniGriglie.NoteAiutoOk = true;
  Apri(true, [](TFormVenDet& f) {
    for (auto [casella, testo] : {std::pair{&f.CheckBox_AggQta, "Aggiorna quantità e sconto"},
                                  std::pair{&f.CheckBox_RicCod, "Parte del codice"}}) {
      // The mouse handler is fired directly, with no real pointer involved. The note is searched
      // for the text and not compared whole, so extra line ends or formatting do not matter.
      Fire(casella->OnMouseMove, casella, TShiftState{}, 1, 1);
      EXPECT_NE(std::string(f.RichEdit_Nota.Text).find(testo), std::string::npos) << testo;
    }
  });
}

// A new operator at the touch counter: the code and the quantity on the keypad, "Scarica" posts.
// The item's stock follows "Il campo Quantità Attuale dell’anagrafica", ticked at each opening.
TEST_F(VenCmdTest, ASaleTypedOnTheKeypadAloneIsPosted) {
  Cartelle.CartellaPnotaMag = dati;
  UltVenDet.VenDetContiPnotaOk = false;
  ParametriDettaglio.DigitaDescrizione = false;
  ArchArticoli->DAT.GestRicercaRapidaOk = true;
  // The code is made of digits only, so that it can be typed entirely on the keypad. Field 22 is
  // the stock that the test follows, and it starts at 10.
  qortest::AggiungiElementoProva(ArchArticoli, {{1, "770"}, {3, "Chiodi"}, {6, "2"}, {5, "22"}, {22, "10"}});
  for (bool giacenza : {true, false}) {
    SCOPED_TRACE(giacenza);
    // Read again at each pass, because the first sale changes it: with the box ticked 10 becomes
    // 7, and the second pass starts from 7 and must leave it there.
    const double prima = LeggiNumeroOZero(CampoArticolo(CercaArticolo("770", 1), 22), ParametriSys.FormatoQuantita);
    Apri(true, [giacenza](TFormVenDet& f) {
      if (!giacenza) f.CheckBox_QtaAtt.Click();
      f.PageControl1.SelectPage(f.TabSheet_Touch.PageIndex());
      f.JvSg.SelectCell(cvCodice, 1);
      f.JvSgClick(nullptr);
      // The keys spell 770, and Enter looks the item up; the description appearing in the row
      // shows that it was found.
      for (TButton* t : {&f.Tasto7, &f.Tasto7, &f.Tasto0, &f.TastoInvio}) t->Click();
      EXPECT_EQ(f.JvSg.Cells(cvDescrizione, 1), "Chiodi");
      f.JvSg.SelectCell(cvQuantita, 1);
      f.JvSgClick(nullptr);
      ASSERT_EQ(f.PageControl1.ActivePage(), &f.TabSheet_Tastierino);
      for (TButton* t : {&f.Tasto3, &f.TastoInvio}) t->Click();
      ASSERT_EQ(f.PageControl1.ActivePage(), &f.TabSheet_Touch);
      EXPECT_TRUE(f.Touch_Scarica.Enabled);
      f.Touch_Scarica.Click();
      EXPECT_EQ(ContaRigheVendita(f), 0) << "posted: an empty grid for the next sale";
    });
    const std::string b = qortest::ReadFileBytes(PercorsoPnotaMag(2025, false));
    // The newest movement is taken from the end of the file, so the second pass reads its own
    // record and not the first sale's. The size check comes first because the unsigned subtraction
    // below would wrap on a short file.
    ASSERT_GE(b.size(), 2 * DIM_MOV_MAG);
    RecMovMag m;
    LeggiMovimentoRecord(TRecBuf(b.substr(b.size() - DIM_MOV_MAG, DIM_MOV_MAG)), m);
    EXPECT_EQ(m.CodArt, "770");
    // The movement carries the quantity 3 in both passes. The box decides only whether the item's
    // stock is changed, not whether the sale is recorded.
    EXPECT_NEAR(m.Qta, 3, 1e-9);
    const double dopo = LeggiNumeroOZero(CampoArticolo(CercaArticolo("770", 1), 22), ParametriSys.FormatoQuantita);
    EXPECT_NEAR(dopo, giacenza ? prima - 3 : prima, 1e-9) << "the item's stock follows the box";
  }
  ArchArticoli->DAT.GestRicercaRapidaOk = false;
}

}  // namespace
}  // namespace qoVenCmd_test
