// Collections and payments from the summary of invoices (mode 0), the bank receipts and the
// accounting export (mode 3): what the summary hands to the faked windows and how it updates its
// rows afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/qolibNumLeggi.h"
#include "transfers/RiepilProva.h"

namespace {

using qortest::Doc;
using qortest::RiepilTest;

// Follows collections, payments, bank receipts and the accounting export from the buttons of
// TFormRiepil to the functions held in ServiziRiepilogo, which the tests replace with lambdas. A
// fake records what it receives and, for a collection or an export, also changes the document's
// header on disk; the test then checks that the list shows the change. Documents are saved before
// Riepilogo opens the list, and a fake must be in place before the click meant to reach it. The
// checks run in a callback while the window is open, so some tests raise a flag to prove that it
// ran.
struct Incasso {
  std::string riferimento, numeri, data, nomi, importo, testo, incassato;
  bool modifica, multiplo, diversi, contabilizzato;
};

class RiepilIncTest : public RiepilTest {
 protected:
  // The collection window faked: it records what it was given and registers the collection of
  // the first document it names, leaving that header current.
  void FintoIncasso(bool esito = true) {
    // Seven strings and four booleans go by position, so the order here must match the fields of
    // Incasso: two swapped ones of the same type would still compile. The lambda holds this, hence
    // it must not be called once the fixture is gone.
    ServiziRiepilogo.ApriIncassoDocumento = [this, esito](const std::string& rif, const std::string& numeri,
                                                          const std::string& data, const std::string& nomi,
                                                          const std::string& importo, const std::string& testo,
                                                          const std::string& incassato, bool modifica, bool multiplo,
                                                          bool diversi, bool contabilizzato) {
      chiamate.push_back({rif, numeri, data, nomi, importo, testo, incassato, modifica, multiplo, diversi, contabilizzato});
      // With esito false the call is still recorded, but no header is touched and the list is told
      // that nothing was registered.
      if (!esito) return false;
      // The number is what stands before the first slash: "15/2024-12/2024" gives 15. A single row
      // sends just "1"; find then returns npos and substr takes the whole text.
      DocAttivo.NumDocAttivo = LeggiInteroOZero(rif.substr(0, rif.find('/')));
      // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda must return
      // a bool.
      EXPECT_TRUE(LeggiTestataDocumento());
      TestataDoc.Incassato = 1, TestataDoc.TestoPagamento = "Contanti", TestataDoc.ImportoPagamento = 122;
      TestataDoc.GiornoPag = 18, TestataDoc.MesePag = 3, TestataDoc.AnnoPag = 2024;
      // Written to disk as well as kept in memory, so that a list filled again from the files
      // finds the collection too.
      EXPECT_TRUE(SalvaTestataDocumento());
      return true;
    };
  }
  static void Seleziona(TFormRiepil& f, int riga) {
    // The row is moved first and the handler called after it, as a click would do, so that the
    // handler finds the new row current.
    f.JvSg.Row = riga;
    f.JvSgClick();
  }
  // Makes an edit that marks a header as posted, with a total and optionally as a credit note. The
  // values are captured by copy because the edit runs after this function has returned.
  static std::function<void(RecTestataDoc&)> Scaricato(double totale = 122, bool reso = false) {
    return [=](RecTestataDoc& t) {
      t.Aggiornamenti = 1;
      t.TotaleDocumento = totale;
      t.NotaCredito = reso;
    };
  }
  std::vector<Incasso> chiamate;
};

TEST_F(RiepilIncTest, OneRowRegisteredAndChanged) {
  // Document 1 is left unposted to raise the question; document 2 is posted and must raise none.
  Documenti(1, {{1}, {2, Scaricato()}});
  FintoIncasso();
  bool visto = false;
  Riepilogo(1, 0, [&](TFormRiepil& f) {
    visto = true;
    EXPECT_TRUE(f.TabSheet_IncM.TabVisible);
    EXPECT_TRUE(f.TabSheet_RiBa.TabVisible);
    EXPECT_FALSE(f.TabSheet_Reg.TabVisible);
    ASSERT_TRUE(f.BitBtn_RegIncasso.Visible);
    EXPECT_EQ(std::string(f.BitBtn_RegIncasso.Caption), "Reg. Incasso");
    EXPECT_FALSE(f.BitBtn_ModIncasso.Visible) << "no collection data yet";
    // TColor keeps red in the lowest byte, so this is red, the colour of a row still to be
    // collected.
    EXPECT_EQ(f.ColoreTesto(7, 1), TColor(0x0000FF));
    // Not posted: the question, answered "No", and the collection all the same.
    qortest::Rispondi(false);
    // The answer is queued before the click, as the question is asked and answered while Click
    // runs.
    f.BitBtn_RegIncasso.Click();
    EXPECT_EQ(qortest::Domande().back(), "Documento non ancora scaricato.  Vuoi scaricarlo ora");
    ASSERT_EQ(chiamate.size(), 1u);
    const Incasso& c = chiamate[0];
    // One row is named by its bare number, without the year that gathered documents carry.
    EXPECT_EQ(c.riferimento, "1");
    EXPECT_EQ(c.data, "10/03/2024");
    EXPECT_EQ(c.nomi, "Cliente 1");
    EXPECT_EQ(c.importo, "122,00");
    EXPECT_FALSE(c.modifica || c.multiplo || c.diversi);
    EXPECT_TRUE(c.contabilizzato);
    EXPECT_EQ(std::string(f.JvSg.Cells(5, 1)), "Inc");
    // The collection columns are found from ColIncasso: the text there, the date one to the right.
    EXPECT_EQ(std::string(f.JvSg.Cells(f.ColIncasso, 1)), "Contanti");
    EXPECT_EQ(std::string(f.JvSg.Cells(f.ColIncasso + 1, 1)), "18/03/2024");
    EXPECT_EQ(std::string(f.JvSg.Cells(f.ColIncasso + 3, 1)), "");
    EXPECT_EQ(f.ColoreTesto(7, 1), TColor(clBlack)) << "collected, the row turns black";
    EXPECT_EQ(std::string(f.Label_Fatti.Caption), "Incassati");
    EXPECT_EQ(std::string(f.Label_FattiTot.Caption), "122,00");
    // Now it has collection data: "Modifica Inc." changes it.
    EXPECT_TRUE(f.BitBtn_ModIncasso.Visible);
    f.BitBtn_ModIncasso.Click();
    // The text and amount passed this time are those the fake saved at the first call, so the
    // change starts from the registered collection.
    ASSERT_EQ(chiamate.size(), 2u);
    EXPECT_TRUE(chiamate[1].modifica);
    EXPECT_EQ(chiamate[1].testo, "Contanti");
    EXPECT_EQ(chiamate[1].incassato, "122,00");
    // A posted one asks nothing.
    const size_t domande = qortest::Domande().size();
    Seleziona(f, 2);
    f.BitBtn_RegIncasso.Click();
    EXPECT_EQ(qortest::Domande().size(), domande);
  });
  EXPECT_TRUE(visto);
}

TEST_F(RiepilIncTest, RefusedWithoutChangeRights) {
  Documenti(1, {{1, Scaricato()}});
  FintoIncasso();
  Riepilogo(1, 1, [&](TFormRiepil& f) {
    EXPECT_FALSE(f.BitBtn_RegIncasso.Visible) << "registration is in mode 0 only";
    // The user changes only when the list is already open, so the refusal comes from the
    // registration. The method is called directly because mode 1 hides its button.
    qortest::UtenteConAccesso(8, 'V');
    f.RegistraIncassoRiga(false);
  });
  EXPECT_TRUE(chiamate.empty());
}

// A user who may only look at collections opens the list of invoices, but neither road that
// registers a collection goes on: one document ("Reg. incasso") or several ("Incassa documenti").
TEST_F(RiepilIncTest, NeitherRoadRegistersWithViewRightsOnly) {
  Documenti(1, {{1, Scaricato()}, {2, Scaricato()}});
  // The fake is installed although it must not run: if a refusal failed, its call would appear in
  // chiamate.
  FintoIncasso();
  // Both roads go through the same checks below; the name tells which one failed.
  const std::pair<const char*, std::function<void(TFormRiepil&)>> strade[] = {
      {"one", [](TFormRiepil& f) { f.RegistraIncassoRiga(false); }},
      {"several", [](TFormRiepil& f) {
         f.PageControl2.ActivePage = &f.TabSheet_IncM;
         // Gathering is not refused: both rows go in and the button appears. The refusal is
         // expected at the last click, the one that would register.
         for (int r : {1, 2}) {
           Seleziona(f, r);
           f.BitBtn_AggiungiInc.Click();
         }
         ASSERT_TRUE(f.BitBtn_IncassaDoc.Visible);
         f.BitBtn_IncassaDoc.Click();
       }}};
  for (const auto& [nome, strada] : strade) {
    SCOPED_TRACE(nome);
    // The two roads share one fixture, so calls and messages of the first must not be taken for
    // those of the second.
    chiamate.clear();
    ModalDriver::Reset();
    // Set before the list opens, unlike the test above, because opening it with these rights is
    // part of what is checked.
    qortest::UtenteConAccesso(8, 'N');
    bool aperto = false;
    Riepilogo(1, 0, [&](TFormRiepil& f) {
      aperto = true;
      Seleziona(f, 1);
      strada(f);
    });
    EXPECT_TRUE(aperto) << "looking is allowed";
    EXPECT_TRUE(chiamate.empty());
    EXPECT_EQ(qortest::Domande().back(), "Errore: Accesso \"Incassi e Pagamenti\" non autorizzato");
  }
}

TEST_F(RiepilIncTest, SeveralDocumentsGathered) {
  // Document 15 is a credit note and document 30 belongs to another client; the rest are plain
  // invoices of 122.
  Documenti(1, {{12, Scaricato()}, {15, Scaricato(122, true)}, {20, Scaricato()}, {30, Scaricato(), 2, "ROSSI"}});
  FintoIncasso();
  Riepilogo(1, 0, [&](TFormRiepil& f) {
    f.PageControl2.ActivePage = &f.TabSheet_IncM;
    EXPECT_TRUE(f.CheckBox_Multiplo.Checked);
    EXPECT_FALSE(f.BitBtn_RegIncasso.Enabled);
    EXPECT_FALSE(f.BitBtn_IncassaDoc.Visible) << "nothing gathered";
    // Adding in row order gives "-12/2024", then 15 goes in front of it, then 20 at the end. Every
    // entry starts with its own dash.
    for (int r : {1, 2, 3}) {
      Seleziona(f, r);
      f.BitBtn_AggiungiInc.Click();
    }
    EXPECT_EQ(f.RifIncasso, "-15/2024-12/2024-20/2024") << "credit notes first";
    EXPECT_EQ(std::string(f.Edit_RifInc.Text), f.RifIncasso);
    // This string is not reordered: the credit note stays second here though it is first in
    // RifIncasso, so the two cannot be matched by position.
    const std::string numeri = "-" + std::string(f.JvSg.Cells(3, 1)) + "-" + std::string(f.JvSg.Cells(3, 2)) + "-" +
                               std::string(f.JvSg.Cells(3, 3));
    EXPECT_EQ(f.NumeriIncasso, numeri) << "the numbers as printed, in the order of adding";
    // The credit note counts as negative: 122 - 122 + 122 = 122.
    EXPECT_EQ(std::string(f.Label_ImportoInc.Caption), "122,00");
    EXPECT_EQ(std::string(f.CheckBox_Multiplo.Caption), "Incasso di più documenti di  Cliente 1");
    // Another client without "clienti diversi": a warning, and the document stays.
    Seleziona(f, 4);
    f.BitBtn_AggiungiInc.Click();
    EXPECT_EQ(qortest::Domande().back(), "Attenzione! cliente diverso");
    EXPECT_EQ(f.RifIncasso, "-15/2024-12/2024-20/2024-30/2024");
    // Takes document 30 out again; both strings must return to exactly what they were before it
    // was added.
    f.BitBtn_TogliInc.Click();
    EXPECT_EQ(f.RifIncasso, "-15/2024-12/2024-20/2024");
    EXPECT_EQ(f.NumeriIncasso, numeri);
    ASSERT_TRUE(f.BitBtn_IncassaDoc.Visible);
    f.BitBtn_IncassaDoc.Click();
    ASSERT_EQ(chiamate.size(), 1u);
    const Incasso& c = chiamate[0];
    // The reference loses its leading dash on the way to the window, while the printed numbers
    // keep theirs.
    EXPECT_EQ(c.riferimento, "15/2024-12/2024-20/2024");
    EXPECT_EQ(c.numeri, numeri);
    // Several documents have no single date to pass.
    EXPECT_EQ(c.data, "");
    EXPECT_EQ(c.importo, "122,00");
    EXPECT_TRUE(c.multiplo);
    EXPECT_FALSE(c.diversi);
    EXPECT_TRUE(c.contabilizzato);
    // The fake registers the first document named, the credit note 15, which stands in row 2.
    EXPECT_EQ(std::string(f.JvSg.Cells(5, 2)), "Inc") << "the list is filled again after the collection";
    f.BitBtn_AzzeraInc.Click();
    EXPECT_EQ(f.RifIncasso, "");
    EXPECT_EQ(std::string(f.Label_ImportoInc.Caption), "0,00");
  });
}

TEST_F(RiepilIncTest, SearchGathersWhatTheAmountCovers) {
  Documenti(1, {{1, Scaricato(100)}, {2, Scaricato(200)}, {3, Scaricato(300)}});
  Riepilogo(1, 0, [&](TFormRiepil& f) {
    f.PageControl2.ActivePage = &f.TabSheet_IncM;
    EXPECT_FALSE(f.BitBtn_CercaDoc.Visible);
    f.Edit_Incassato.Text = "250";
    EXPECT_TRUE(f.BitBtn_CercaDoc.Visible);
    Seleziona(f, 1);
    f.BitBtn_CercaDoc.Click();
    // The amount of 250 covers the first 100 and part of the next 200, and a partly covered
    // document is still taken. Nothing is then left for the third, so the total gathered is 300.
    EXPECT_EQ(f.RifIncasso, "-1/2024-2/2024");
    EXPECT_EQ(f.ImportoIncasso, 300);
    // Text that is not a number is accepted in the box and reported only when the search starts.
    f.Edit_Incassato.Text = "abc";
    f.BitBtn_CercaDoc.Click();
    EXPECT_NE(qortest::Domande().back().find("Valore numerico errato (abc)"), std::string::npos);
  });
}

TEST_F(RiepilIncTest, BankReceiptsFromTheSelectedRow) {
  Documenti(1, {{1, Scaricato()}, {2, Scaricato()}});
  std::vector<std::string> ricevute;
  ServiziRiepilogo.ApriRicevuteBancarie = [&](const std::string& r) { ricevute.push_back(r); };
  Riepilogo(1, 0, [&](TFormRiepil& f) {
    f.PageControl2.ActivePage = &f.TabSheet_RiBa;
    EXPECT_FALSE(f.CheckBox_Multiplo.Checked);
    Seleziona(f, 2);
    EXPECT_FALSE(f.BitBtn_CreaRiBa.Visible);
    // Called directly because the button is still hidden; it shows only after this first creation.
    f.CreaRicevuteBancarie();
    // As with collections, the service receives the reference without the leading dash that
    // RifIncasso keeps.
    EXPECT_EQ(ricevute, (std::vector<std::string>{"2/2024"}));
    EXPECT_EQ(f.RifIncasso, "-2/2024");
    EXPECT_TRUE(f.CheckBox_Diversi.Checked);
    EXPECT_TRUE(f.BitBtn_CreaRiBa.Visible);
    // A double click adds the row to the receipts shown.
    Seleziona(f, 1);
    f.JvSgDblClick(nullptr);
    // Document 1 is appended after 2: the order is that of adding, not of the numbers.
    EXPECT_EQ(f.RifRiBa, "-2/2024-1/2024");
  });
}

// "Registra Pagamenti": the same pages in the words of payments, no bank receipts.
TEST_F(RiepilIncTest, PaymentsSpeakOfSuppliers) {
  Documenti(5, {{1, Scaricato()}});
  // Only captions and visible pages are read here, so no payment is made and no fake is needed.
  Riepilogo(5, 0, [&](TFormRiepil& f) {
    EXPECT_TRUE(f.TabSheet_IncM.TabVisible);
    EXPECT_FALSE(f.TabSheet_RiBa.TabVisible);
    EXPECT_EQ(std::string(f.TabSheet_IncM.Caption), "Pagamento multiplo");
    EXPECT_EQ(std::string(f.BitBtn_RegIncasso.Caption), "Reg. Pagam.");
    EXPECT_EQ(std::string(f.BitBtn_ModIncasso.Caption), "Modifica Pag.");
    EXPECT_EQ(std::string(f.CheckBox_Diversi.Caption), "Pagamento relativo a fornitori diversi");
    EXPECT_EQ(std::string(f.CheckBox_Multiplo.Caption), "Pagamento di più documenti per lo stesso fornitore");
    EXPECT_EQ(std::string(f.BitBtn_IncassaDoc.Caption), "Paga i documenti");
    EXPECT_EQ(std::string(f.BitBtn_CercaDoc.Hint), "Cerca i documenti che possono essere coperti dall'Importo pagato");
    EXPECT_EQ(std::string(f.JvSg.Cells(f.ColIncasso, 0)), "Pagamento");
    EXPECT_EQ(std::string(f.Label_Fatti.Caption), "Pagati");
  });
}

TEST_F(RiepilIncTest, ExportShowsTheFlag) {
  // Must be on before the list opens, because the export button is expected as soon as it does.
  ParametriSys.EsportazioneDocOk = true;
  Documenti(1, {{1}, {2}});
  std::vector<std::string> esportati;
  Riepilogo(1, 3, [&](TFormRiepil& f) {
    ASSERT_TRUE(f.BitBtn_Esporta.Visible);
    EXPECT_FALSE(f.BitBtn_RegIncasso.Visible);
    // No export function is installed yet: the click has to end in a message and not in a call to
    // an empty function.
    f.BitBtn_Esporta.Click();
    EXPECT_NE(qortest::Domande().back().find("Funzione non ancora disponibile"), std::string::npos);
    // Installed while the list is open, so the form must look the function up at each export and
    // not keep what it found on opening.
    ServiziRiepilogo.EsportaContabilita = [&](const std::string& n) {
      esportati.push_back(n);
      DocAttivo.NumDocAttivo = LeggiInteroOZero(n);
      EXPECT_TRUE(LeggiTestataDocumento());
      TestataDoc.EsportatoContabilita = 1;
      EXPECT_TRUE(SalvaTestataDocumento());
      return true;
    };
    Seleziona(f, 2);
    // In mode 3 a double click exports the row; on the bank receipts page the same handler adds it
    // to the receipts.
    f.JvSgDblClick(nullptr);
    EXPECT_EQ(std::string(f.JvSg.Cells(5, 2)), "Esp");
    EXPECT_EQ(std::string(f.JvSg.Cells(5, 1)), "");
  });
  // One entry only: the first click, made before the function existed, was not kept for later.
  EXPECT_EQ(esportati, (std::vector<std::string>{"2"}));
}

}  // namespace
