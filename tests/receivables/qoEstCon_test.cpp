// The account statement window over a small clients archive and real statement files: balances,
// editing, moving, copy and paste, conversion, the checks before a save, the record lock between
// two stations, the read-only batch captions, printing and the documents behind the movements.
#include "receivables/qoEstCon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoDocFile.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoServAnag.h"
#include "archive/qoglArch.h"
#include "archive/qoglDoc.h"
#include "archive/qoglEstC.h"
#include "archive/qoglFatt.h"
#include "archive/qoglPnot.h"
#include "common/qoAntSt.h"
#include "common/qoDataOra.h"
#include "common/qoAntStForm.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qoServStampa.h"
#include "common/qoTabell.h"
#include "common/qoTabellForm.h"
#include "common/qoTestoTemp.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "masterdata/qoinseriOp.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "printing/qoAStGrf.h"
#include "receivables/qoEstConForm.h"
#include "support/ArchivioProva.h"
#include "support/DocumentoProva.h"
#include "support/Finestre.h"
#include "support/Postazioni.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace qoEstCon_test {

// One movement as the tests write it. The names cross over in Salva: numDoc is the text that goes
// into Operazione, shown under "N.Doc.", while rif is the number that goes into NumDoc, shown
// under "Rif.".
struct Mov {
  int g, m, a;
  std::string descr;
  double dare, avere;
  std::string numDoc = "";
  int32_t rif = 0;
  int annoDoc = 0;
};

// Every test starts with three clients in memory, no statement files of its own making and a fixed
// clock. Statements are written to disk with Salva, opened without being shown with Apri, and read
// back with Letto. All three pass through the one global list StatoEstC.ListaEC, so each must find
// it in a known state.
class EstConTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    // All three folders are the test's data folder, which is why tests can look for a statement
    // file directly as dati + "EstCon1.ARC".
    Cartelle.CartellaDocumenti = Cartelle.CartellaEstC = Cartelle.CartellaPrimaNota = dati;
    Cartelle.CartellaScambio = dati + "Pdf";
    ForceDirectories(dati + "Pdf");
    // Today is fixed at 4 May 2026: TypingInTheGrid expects a blank date to become "04/05/2026".
    // The clock has to be set before today's date is refreshed on the next line.
    SetClock(EncodeDate(2026, 5, 4) + EncodeTime(9, 0, 0, 0));
    AggiornaDataOggi();
    ParametriSys.AggiornaAnagDaEstC = 0;
    // The same format 12 is passed to FormattaNumero wherever a test builds an expected amount, so
    // the two must change together.
    ParametriSys.FormatoImportiEstC = ParametriSys.FormatoImportiPnota = 12;
    // The next registration number, where the program keeps it.
    qortest::WriteFileBytes(PercorsoNumProgrPNota(), "500\r\n");
    // The counter is loaded only after its file has been written, so the first number handed out
    // in a test is 500.
    LoadNumProgrPNota(true);
    qortest::ArchivioProva c("CLIENTI", AClienti7,
                             {{"Nome", 30, 1}, {"Nome2", 20, 2}, {"Indirizzo", 30, 3}, {"Citta", 20, 4}, {"Prov", 2, 5},
                              {"Cap", 5, 6}, {"Telefono", 15, 0}});
    c.CodiceRecord(5).NumeroArchivio(1);
    // The values follow the order of the field list above. The clients get codes 1, 2 and 3 in the
    // order they are added, and the tests rely on this: E(1) is Rossi, E(2) Bianchi and E(3)
    // Verdi.
    c.ElementoCampi({"Rossi", "", "Via Roma 1", "Milano", "MI", "20100", "02 123"});
    c.ElementoCampi({"Bianchi", "", "Via Po 2", "Torino", "TO", "10100", ""});
    c.ElementoCampi({"Verdi", "", "Via Tevere 3", "Roma", "RM", "00100", ""});
    // The fixture owns this archive and TearDown deletes it. Pointers from E() point into it, so
    // they are good only within one test.
    ArchClienti = c.InMemoria();
  }
  void TearDown() override {
    delete ArchClienti;
    ArchClienti = nullptr;
    ArchiviTest::TearDown();
  }
  static ELEM* E(int32_t codice) { return TrovaElementoCodice(ArchClienti->PE, codice); }
  // Writes a client's whole statement through the program's own save, and leaves the global list
  // empty. It resets the modal driver at both ends, so a test must queue its scripts and answers
  // after calling it. A failed ASSERT in here ends Salva alone, not the calling test.
  static void Salva(int32_t codice, const std::vector<Mov>& movimenti) {
    LiberaEC();
    int32_t p = 0;
    // Numbers run from 1 in list order, so the third movement has Progressivo 3.
    // MovingRowsRenumbers counts on that.
    for (const Mov& x : movimenti) {
      RecMovEstC m;
      m.Giorno = static_cast<uint16_t>(x.g), m.Mese = static_cast<uint16_t>(x.m), m.Anno = static_cast<uint16_t>(x.a);
      m.Descrizione = x.descr;
      m.Operazione = x.numDoc;
      m.Dare = x.dare, m.Avere = x.avere;
      m.NumDoc = x.rif;
      m.AnnoDoc = static_cast<uint16_t>(x.annoDoc);
      m.Progressivo = ++p;
      StatoEstC.ListaEC.push_back(m);
    }
    CaricaChiaviEC(ArchClienti, false, false);
    // Anything queued earlier is dropped first, so the two Yes answers below meet the save's own
    // questions.
    ModalDriver::Reset();
    qortest::Rispondi(true, 2);  // the new statement files
    ASSERT_TRUE(SalvaEC(ArchClienti, E(codice)));
    LiberaEC();
    // An answer the save did not use must not be left to reply to a question in the test itself.
    ModalDriver::Reset();
  }
  // Description, Dare and Avere of the stored statement.
  static std::vector<std::string> Letto(int32_t codice) {
    // The keys and the movements are loaded again, so the result shows what is on disk and not
    // what a window left in memory.
    CaricaChiaviEC(ArchClienti, false, false);
    EXPECT_TRUE(CaricaEC(ArchClienti, E(codice)));
    std::vector<std::string> v;
    // The true argument leaves a zero amount blank: Dare 100 and Avere 0 after "Fattura" read
    // "Fattura 100,00/", and a movement without amounts reads "Nota /".
    for (const RecMovEstC& m : StatoEstC.ListaEC)
      v.push_back(m.Descrizione + " " + FormattaNumero(12, true, m.Dare) + "/" + FormattaNumero(12, true, m.Avere));
    LiberaEC();
    return v;
  }
  // The window on a client's stored statement without showing it, as the opening prepares it.
  static void Apri(TFormEstCon& f, int32_t codice, bool modificabile = true) {
    CaricaChiaviEC(ArchClienti, false, false);
    // A client without a saved statement makes CaricaEC return false. That is accepted as long as
    // the list is empty, so a test can open an empty statement.
    ASSERT_TRUE(CaricaEC(ArchClienti, E(codice)) || StatoEstC.ListaEC.empty());
    f.Archivio = ArchClienti;
    f.Elemento = E(codice);
    f.Clienti = true;
    f.Titolo = "Estratto Conto Cliente";
    f.ColoreRighe = ParametriSys.ColoreRigheGriglia;
    f.Modificabile = modificabile;
    // The form's fields have to be filled before this call, since the form is all it is given.
    PreparaFinestraEC(f);
    ModoCompletoEC(f, true);
  }
  // Acts like a user who types in a cell and presses Enter: the cursor goes to the cell, the text
  // is put there, and the key handler is called directly. After it Row and Col are where the
  // handler moved them, which is what the tests check.
  static void Invio(TFormEstCon& f, int c, int r, const std::string& testo) {
    f.JvSg.Row = r;
    f.JvSg.Col = c;
    f.JvSg.Cells(c, r) = testo;
    uint16_t k = VK_RETURN;
    f.JvSgKeyDown(nullptr, k, 0);
  }
  // Row 0 holds the headings, so the values start at row 1 and entry 0 of the result is the first
  // movement.
  static std::vector<std::string> Colonna(const TFormEstCon& f, int c, int righe) {
    std::vector<std::string> v;
    for (int r = 1; r <= righe; ++r) v.push_back(f.JvSg.Cells(c, r));
    return v;
  }
};

// ---------------------------------------------------------------------------------------------
// Balances

TEST_F(EstConTest, BalancesPartialsAndTotalsBySignSetting) {
  // The two rows without amounts differ on purpose: "Nota" comes while the balance is 100, "Vuota"
  // when it has gone back to zero.
  Salva(1, {{1, 2, 2026, "Fattura", 100, 0}, {2, 2, 2026, "Nota", 0, 0}, {3, 2, 2026, "Incasso", 0, 100},
            {4, 2, 2026, "Vuota", 0, 0}, {5, 2, 2026, "Fattura 2", 50, 0}});
  struct Caso {
    bool avereMenoDare;
    std::vector<std::string> saldi;
    std::string totale;
  };
  // With Dare minus Avere the balance runs 100, 100, 0, 0, 50. Row 3 has an amount and so shows
  // "0,00", while row 4 has none and stays blank. The other setting only turns the signs round.
  const Caso casi[] = {
      {true, {"-100,00", "-100,00", "0,00", "", "-50,00"}, "-50,00"},
      {false, {"100,00", "100,00", "0,00", "", "50,00"}, "50,00"},
  };
  for (const Caso& c : casi) {
    ParametriSys.SaldoAvereMenoDareOk = c.avereMenoDare;
    TFormEstCon f;
    Apri(f, 1);
    // A row without amounts shows the running balance, blank only when it is zero.
    EXPECT_EQ(Colonna(f, ecSaldo, 5), c.saldi) << c.avereMenoDare;
    // The Dare total is 100 + 50 and the Avere total is the single 100. The overall balance equals
    // that of the last row.
    EXPECT_EQ(f.Label4.Caption, "150,00");
    EXPECT_EQ(f.Label6.Caption, "100,00");
    EXPECT_EQ(f.Label8.Caption, c.totale);
    // The cursor below the last filled row: no partials.
    EXPECT_EQ(f.JvSg.Row, 6);
    EXPECT_EQ(f.Label2.Caption, "");
    EXPECT_EQ(f.Label3.Caption, "");
    // Above the last filled row: the partials after that row.
    f.JvSg.Row = 1;
    EXPECT_EQ(f.Label2.Caption, "Parziali");
    // After row 1 only the 100 of Dare has been counted. The Avere partial is still zero and shows
    // as blank, unlike the overall totals, which show "0,00".
    EXPECT_EQ(f.Label3.Caption, "100,00");
    EXPECT_EQ(f.Label5.Caption, "");
    EXPECT_EQ(f.Label7.Caption, c.saldi[0]);
    // On the last filled row they are cleared.
    f.JvSg.Row = 5;
    EXPECT_EQ(f.Label2.Caption, "");
    EXPECT_EQ(f.Label7.Caption, "");
  }
}

// Client 2 has no saved statement, so the grid is the heading row plus 100 blank ones. The cursor
// waits on the first of them, and the position label shows it against the full row count.
TEST_F(EstConTest, AnEmptyStatementAndItsCaption) {
  for (bool scadenze : {false, true}) {
    ParametriSys.ScadenzeInEstrattiOk = scadenze;
    TFormEstCon f;
    Apri(f, 2);
    EXPECT_EQ(f.JvSg.RowCount, 101);
    EXPECT_EQ(f.JvSg.Row, 1);
    EXPECT_EQ(f.JvSg.Col, 0);
    EXPECT_EQ(f.JvSg.Cells(ecOperazione, 0), scadenze ? "Operazione   [Scadenze]" : "Operazione");
    EXPECT_EQ(f.Caption, "Estratto Conto Cliente : Bianchi / Torino");
    EXPECT_EQ(f.Label4.Caption, "0,00");
    EXPECT_EQ(f.Label6.Caption, "0,00");
    EXPECT_EQ(f.Label8.Caption, "0,00");
    EXPECT_EQ(f.Label2.Caption, "");
    EXPECT_EQ(f.Label_pos.Caption, "1/101");
  }
}

// ---------------------------------------------------------------------------------------------
// Editing

TEST_F(EstConTest, TypingInTheGrid) {
  TFormEstCon f;
  Apri(f, 2);
  // "+" stays in row 1 and copies the cell above from row 2 on.
  Invio(f, ecNumDoc, 1, "+");
  // The only thing above row 1 is the heading, so the sign is left as typed.
  EXPECT_EQ(f.JvSg.Cells(ecNumDoc, 1), "+");
  EXPECT_EQ(f.JvSg.Col, ecOperazione);
  Invio(f, ecNumDoc, 1, "12");
  Invio(f, ecNumDoc, 2, "+");
  EXPECT_EQ(f.JvSg.Cells(ecNumDoc, 2), "12");
  // A blank date becomes today's.
  Invio(f, ecData, 1, "");
  EXPECT_EQ(f.JvSg.Cells(ecData, 1), "04/05/2026");
  // A description takes the next number of the shared counter.
  Invio(f, ecOperazione, 1, "Fattura");
  // 500 is the number SetUp wrote in the counter file.
  EXPECT_EQ(f.JvSg.Cells(ecProgressivo, 1), "500");
  EXPECT_TRUE(f.Modificato);
  // Enter from "Dare" goes to "Avere", from "Avere" to column 0 of the next row.
  Invio(f, ecDare, 1, "100");
  EXPECT_EQ(f.JvSg.Cells(ecDare, 1), "100,00");
  EXPECT_EQ(f.JvSg.Col, ecAvere);
  // Only Dare is filled, and the balance comes out negative: here it is Avere minus Dare, 0 - 100.
  EXPECT_EQ(f.Label8.Caption, "-100,00");
  // An empty Avere is accepted and still moves the cursor on to the next row.
  Invio(f, ecAvere, 1, "");
  EXPECT_EQ(f.JvSg.Row, 2);
  EXPECT_EQ(f.JvSg.Col, 0);
  // "Cancella riga" empties the row.
  f.JvSg.Row = 1;
  f.BitBtn4.Click();
  // The loop takes in the balance and the registration number as well, so nothing of the old row
  // may remain.
  for (int c = 0; c < kColonneEC; ++c) EXPECT_EQ(f.JvSg.Cells(c, 1), "") << c;
  EXPECT_EQ(f.Label4.Caption, "0,00");
}

// A double click on "Operazione" opens the descriptions table; the chosen text takes the cell.
TEST_F(EstConTest, DescriptionsTableOnDoubleClick) {
  // The first line of the table is blank, so row 1 in the script below picks the second line,
  // "Bonifico bancario".
  qortest::WriteFileBytes(dati + "DescEC.tab", qortest::JoinLines({"", "Bonifico bancario"}));
  TFormEstCon f;
  Apri(f, 2);
  std::string titolo;
  // The script is queued before the double click because the table is a modal window: the handler
  // runs while OnDblClick is still waiting for it to close.
  qortest::Script<TFormTabell>([&](TFormTabell& t) {
    titolo = t.Caption;
    t.StringGrid1_Vis.Row = 1;
    t.BitBtn_Ok.Click();
  });
  f.JvSg.Row = 1;
  f.JvSg.Col = ecOperazione;
  f.JvSg.OnDblClick(nullptr);
  EXPECT_EQ(titolo, "Tabella delle descrizioni");
  EXPECT_EQ(f.JvSg.Cells(ecOperazione, 1), "Bonifico bancario");
  EXPECT_TRUE(f.Modificato);
  // Read-only the button is off and a double click does nothing.
  TFormEstCon g;
  Apri(g, 2, false);
  // No script is queued for this second form, as no table window is expected to open.
  EXPECT_FALSE(g.Button_Tab.Enabled);
  g.JvSg.Col = ecOperazione;
  g.JvSg.OnDblClick(nullptr);
  EXPECT_EQ(g.JvSg.Cells(ecOperazione, 1), "");
}

// The block to move ends at the cursor row and reaches upwards by the number in SpinEdit_NumR. It
// moves by one place, the cursor goes with it, and the registration numbers stay in row order and
// do not travel with the rows.
TEST_F(EstConTest, MovingRowsRenumbers) {
  Salva(1, {{1, 2, 2026, "Uno", 1, 0}, {2, 2, 2026, "Due", 2, 0}, {3, 2, 2026, "Tre", 3, 0}});
  struct Caso {
    bool su;
    int riga, quante;
    std::vector<std::string> ordine;
    int cursore;
  };
  // In the first case the cursor is on row 2 and three rows are asked for, more than there are
  // above it. In the second, rows 2 and 3 go above "Uno", and the cursor goes from 3 to 2. In the
  // third, rows 1 and 2 go below "Tre", and the cursor goes from 2 to 3.
  const Caso casi[] = {
      {true, 2, 3, {"Due", "Uno", "Tre"}, 1},   // row 1 cannot move: rows 1 and 2 change places
      {true, 3, 2, {"Due", "Tre", "Uno"}, 2},   // two rows up by one
      {false, 2, 2, {"Tre", "Uno", "Due"}, 3},  // rows 1 and 2 down by one
  };
  for (const Caso& c : casi) {
    TFormEstCon f;
    Apri(f, 1);
    f.JvSg.Row = c.riga;
    f.SpinEdit_NumR.Value = c.quante;
    (c.su ? f.JvXPButton_su : f.JvXPButton_giu).Click();
    EXPECT_EQ(Colonna(f, ecOperazione, 3), c.ordine) << c.riga << c.su;
    EXPECT_EQ(f.JvSg.Row, c.cursore) << c.riga << c.su;
    // The numbers are again 1, 2, 3 from the top, whichever movement now sits in each row. The
    // blank row below them gets none.
    EXPECT_EQ(Colonna(f, ecProgressivo, 3), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(f.JvSg.Cells(ecProgressivo, 4), "");
    EXPECT_TRUE(f.Modificato);
  }
  // At row 1 nothing moves up: the button is disabled.
  TFormEstCon f;
  Apri(f, 1);
  f.JvSg.Row = 1;
  EXPECT_FALSE(f.JvXPButton_su.Enabled);
  EXPECT_TRUE(f.JvXPButton_giu.Enabled);
}

TEST_F(EstConTest, CopyThenPasteAppendsAndGrowsTheGrid) {
  std::vector<Mov> tanti;
  for (int i = 1; i <= 95; ++i) tanti.push_back({1, 1, 2026, "M" + std::to_string(i), 1, 0});
  // Only the last movement has an Avere, so finding "2,00" in row 97 proves that the paste reached
  // its end in the right order.
  tanti.back().avere = 2;
  Salva(3, tanti);
  {
    TFormEstCon f;
    Apri(f, 3);
    f.BitBtn8.Click();
  }
  // The clipboard file takes ten lines for each movement: 95 x 10 = 950.
  EXPECT_EQ(qortest::ReadLines(UnisciCartellaPdf(kAppuntiEC)).size(), 950u);
  // Into a statement of 2 rows (a grid of 103): row 93 comes within 10 rows of the end, and the
  // grid grows to 93 + 100.
  Salva(1, {{1, 2, 2026, "Uno", 1, 0}, {2, 2, 2026, "Due", 0, 2}});
  TFormEstCon f;
  Apri(f, 1);
  // One heading, the 2 movements and 100 blank rows.
  EXPECT_EQ(f.JvSg.RowCount, 103);
  f.BitBtn9.Click();
  EXPECT_EQ(f.JvSg.Cells(ecOperazione, 2), "Due");
  EXPECT_EQ(f.JvSg.Cells(ecOperazione, 3), "M1");
  EXPECT_EQ(f.JvSg.Cells(ecOperazione, 97), "M95");
  EXPECT_EQ(f.JvSg.Cells(ecAvere, 97), "2,00");
  EXPECT_EQ(UltimaRigaEC(f.JvSg), 97);
  // One growth is enough: the paste ends at row 97, far from the end of a grid of 193.
  EXPECT_EQ(f.JvSg.RowCount, 193);
  // Dare is 1 from the rows already there plus 95 pasted ones. Avere is the 2 of "Due" plus the 2
  // of the last pasted row.
  EXPECT_EQ(f.Label4.Caption, "96,00");
  EXPECT_EQ(f.Label6.Caption, "4,00");
  EXPECT_TRUE(f.Modificato);
}

// ---------------------------------------------------------------------------------------------
// Closing and saving through the window

TEST_F(EstConTest, ConversionQuestionAndSavingOnOk) {
  ParametriSys.ComandiConversioneOk = true;
  struct Caso {
    // Each entry is one click: true presses SpeedButton3, which converts to euro, and false
    // presses SpeedButton2, which converts back to lire.
    std::vector<bool> euro;  // conversions in order
    bool domanda;
    bool risposta;
    std::string dare;
  };
  // One euro is 1936.27 lire, so that amount converts to exactly 1,00. Going to euro and back
  // leaves nothing to ask about. After a single conversion the question comes: No still saves, but
  // with the amount as it was before, and Yes saves the 1,00.
  const Caso casi[] = {
      {{true, false}, false, true, FormattaNumero(12, false, 1936.27)},
      {{true}, true, false, FormattaNumero(12, false, 1936.27)},
      {{true}, true, true, "1,00"},
  };
  for (const Caso& c : casi) {
    Salva(1, {{1, 2, 2026, "Fattura", 1936.27, 0}});
    // Queued after Salva, which resets the driver, and before EseguiEstrattoConto, inside which
    // the window is shown and the handler runs.
    qortest::Script<TFormEstCon>([&](TFormEstCon& f) {
      for (bool e : c.euro) (e ? f.SpeedButton3 : f.SpeedButton2).Click();
      f.BitBtn1.Click();
    });
    // An answer is queued only when a question is expected. The count of that question further
    // down also proves that the first case asks nothing.
    if (c.domanda) qortest::Rispondi(c.risposta);
    TFormEstCon f;
    CaricaChiaviEC(ArchClienti, false, false);
    ASSERT_TRUE(CaricaEC(ArchClienti, E(1)));
    EXPECT_TRUE(EseguiEstrattoConto(f, ArchClienti, E(1), true, false));
    const std::vector<std::string> d = qortest::Domande();
    EXPECT_EQ(std::count(d.begin(), d.end(), "C'è stata una conversione Euro-Lire, vuoi salvare lo stesso"),
              c.domanda ? 1 : 0);
    EXPECT_EQ(Letto(1), std::vector<std::string>{"Fattura " + c.dare + "/"});
    ModalDriver::Reset();
  }
}

TEST_F(EstConTest, ClosingAChangedStatementAsks) {
  Salva(1, {{1, 2, 2026, "Fattura", 100, 0}});
  // Annulla keeps the window; then No closes without saving; then Si saves and logs.
  struct Caso {
    int bottone;
    bool salvato;
  };
  // The buttons are numbers: 4 is Annulla, 2 is No and 1 is Si. Each round tries 4 first and then
  // its own button, and the case that saves comes last so that its log line is the last one.
  for (const Caso& c : {Caso{2, false}, Caso{1, true}}) {
    bool restaAperta = false;
    qortest::Script<TFormEstCon>([&](TFormEstCon& f) {
      Invio(f, ecOperazione, 1, "Cambiata");
      qortest::RispondiBottone(4);
      f.BitBtn2.Click();
      // A ModalResult still at mrNone means the window did not close.
      restaAperta = f.ModalResult == mrNone && qortest::Domande().back() == "Salvare le modifiche";
      qortest::RispondiBottone(c.bottone);
      f.BitBtn2.Click();
    });
    TFormEstCon f;
    CaricaChiaviEC(ArchClienti, false, false);
    ASSERT_TRUE(CaricaEC(ArchClienti, E(1)));
    // The return value tells whether the statement was saved, so it is false after No.
    EXPECT_EQ(EseguiEstrattoConto(f, ArchClienti, E(1), true, false), c.salvato);
    EXPECT_TRUE(restaAperta);
    EXPECT_EQ(Letto(1), std::vector<std::string>{(c.salvato ? "Cambiata" : "Fattura") + std::string(" 100,00/")});
    ModalDriver::Reset();
  }
  // The log is read after both rounds. Its last line names the operation and the client, and comes
  // from the round that saved.
  const std::vector<std::string> log = qortest::ReadLines(UnisciPercorso(Cartelle.CartellaArchivi, CreaNomeFileLog(3)));
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find("Mod. Estratto Conto Cliente : Rossi / Milano"), std::string::npos);
}

// A cell typed and left by moving to another cell (no Enter) is a change like any other: closing
// asks, and Si saves what was typed.
TEST_F(EstConTest, ACellLeftWithoutEnterIsAChange) {
  Salva(1, {{1, 2, 2026, "Fattura", 100, 0}});
  bool chiesto = false;
  qortest::Script<TFormEstCon>([&](TFormEstCon& f) {
    // EditCell puts the text in as typing does, and the second SelectCell leaves the cell without
    // Enter. No key reaches the handler that Invio uses.
    f.JvSg.SelectCell(ecOperazione, 1);
    f.JvSg.EditCell(ecOperazione, 1, "Digitata");
    f.JvSg.SelectCell(ecDare, 2);
    // The number of questions before the click is kept, so that only a question raised by the
    // closing itself counts.
    const size_t domande = qortest::Domande().size();
    qortest::Rispondi(true);
    f.BitBtn2.Click();
    const std::vector<std::string> d = qortest::Domande();
    chiesto = d.size() > domande && d.back() == "Salvare le modifiche";
  });
  TFormEstCon f;
  CaricaChiaviEC(ArchClienti, false, false);
  ASSERT_TRUE(CaricaEC(ArchClienti, E(1)));
  EXPECT_TRUE(EseguiEstrattoConto(f, ArchClienti, E(1), true, false));
  EXPECT_TRUE(chiesto);
  EXPECT_EQ(Letto(1), std::vector<std::string>{"Digitata 100,00/"});
}

// A date or a number that does not read, typed as a new user might: OK names the row and the
// column, puts the cursor there and writes nothing; the statement on disk stays as it was.
TEST_F(EstConTest, BadInputIsRefusedBeforeAnythingIsWritten) {
  struct Caso {
    int colonna;
    std::string testo;
    std::string messaggio;
  };
  // A blank date is refused here although Enter would have filled in today's: the cell is written
  // directly, so the key handler never sees it and the check before the save has to catch it.
  const Caso casi[] = {
      {ecData, "31/02/2024", "Errore: Data errata alla riga 2: \"31/02/2024\""},
      {ecData, "", "Errore: Data mancante alla riga 2"},
      {ecDare, "12,3a", "Errore: Valore numerico errato alla riga 2, colonna \"Dare\": \"12,3a\""},
      {ecAvere, "abc", "Errore: Valore numerico errato alla riga 2, colonna \"Avere\": \"abc\""},
      {ecRif, "7x", "Errore: Valore numerico errato alla riga 2, colonna \"Rif.\": \"7x\""},
  };
  for (const Caso& c : casi) {
    Salva(1, {{1, 2, 2026, "Fattura", 100, 0}, {2, 2, 2026, "Incasso", 0, 100}});
    // The whole file is kept as bytes, so that even a partial write would show up in the
    // comparison at the end.
    const std::string prima = qortest::ReadFileBytes(dati + "EstCon1.ARC");
    bool aperta = false;
    int riga = 0, colonna = 0;
    qortest::Script<TFormEstCon>([&](TFormEstCon& f) {
      // Row 1 gets a good change while row 2 is wrong. If rows were written before all had been
      // checked, "Cambiata" would reach the disk.
      f.JvSg.Cells(ecOperazione, 1) = "Cambiata";
      f.Modificato = true;
      f.JvSg.Cells(c.colonna, 2) = c.testo;  // typed, not confirmed with Enter
      // The cursor is put away from the bad cell, so that finding it on row 2 afterwards is the
      // work of the check.
      f.JvSg.Row = 1;
      f.BitBtn1.Click();
      aperta = f.ModalResult == mrNone;
      riga = f.JvSg.Row, colonna = f.JvSg.Col;
      // The refused save leaves the window open and changed, so closing it asks whether to save.
      // No is queued so that the good change is dropped too.
      qortest::Rispondi(false);  // closing: do not save
      f.BitBtn2.Click();
    });
    TFormEstCon f;
    CaricaChiaviEC(ArchClienti, false, false);
    ASSERT_TRUE(CaricaEC(ArchClienti, E(1)));
    EXPECT_FALSE(EseguiEstrattoConto(f, ArchClienti, E(1), true, false));
    EXPECT_TRUE(aperta) << c.testo;
    EXPECT_EQ(riga, 2) << c.testo;
    EXPECT_EQ(colonna, c.colonna) << c.testo;
    const std::vector<std::string> d = qortest::Domande();
    EXPECT_NE(std::find(d.begin(), d.end(), c.messaggio), d.end()) << c.messaggio;
    EXPECT_EQ(qortest::ReadFileBytes(dati + "EstCon1.ARC"), prima) << c.testo;
    ModalDriver::Reset();
  }
}

// A statement whose file cannot be read is not opened for editing (saving it would lose it).
TEST_F(EstConTest, AnUnreadableStatementDoesNotOpen) {
  Salva(1, {{1, 2, 2026, "Fattura", 100, 0}});
  std::string arc = qortest::ReadFileBytes(dati + "EstCon1.ARC");
  // Ten bytes are cut off the end, so the file is there but cannot be read in full.
  arc.resize(arc.size() - 10);
  qortest::WriteFileBytes(dati + "EstCon1.ARC", arc);
  int mostrate = 0;
  qortest::Script<TFormEstCon>([&](TFormEstCon&) { ++mostrate; }, -1);
  ApriEstrattoContoElemento(ArchClienti, E(1), true, true);
  EXPECT_EQ(mostrate, 0);
  ASSERT_FALSE(qortest::Domande().empty());
  EXPECT_EQ(qortest::Domande().back(), "Errore: Estratto conto di Rossi / Milano non leggibile");
  // The damaged file must stay byte for byte as it was, and not be replaced by an empty statement.
  EXPECT_EQ(qortest::ReadFileBytes(dati + "EstCon1.ARC"), arc);
  ModalDriver::Reset();
}

// ---------------------------------------------------------------------------------------------
// The values the window keeps of its rows

// Every field of a movement, for comparisons.
std::string Campi(const RecMovEstC& m) {
  // A non-zero amount is written twice, formatted and then raw. Two values that look alike when
  // rounded still differ here: 2.675 gives "d2.675000", and even a tiny -1e-7 leaves a " d" that a
  // true zero would not.
  return std::to_string(m.Giorno) + "/" + std::to_string(m.Mese) + "/" + std::to_string(m.Anno) + " [" + m.Descrizione +
         "] [" + m.Operazione + "] " + FormattaNumero(12, false, m.Dare) + " " + FormattaNumero(12, false, m.Avere) +
         " rif " + std::to_string(m.NumDoc) + " " + std::to_string(m.AnnoDoc) + " " + std::to_string(m.SerieDoc) +
         " prog " + std::to_string(m.Progressivo) + " " + std::to_string(m.Prossimo) + " " +
         std::to_string(m.Proprietario) + " " + m.Stato + (m.Dare == 0 ? "" : " d" + std::to_string(m.Dare)) +
         (m.Avere == 0 ? "" : " a" + std::to_string(m.Avere));
}
// Adds to the movement what the window notes about the row itself, so that two rows with equal
// values but different blank or error marks do not compare equal.
std::string Campi(const RecRigaEC& v) {
  return Campi(v.Mov) + " errata " + std::to_string(v.Errata) + (v.ErroreImporti ? " importi" : "") +
         (v.DareVuoto ? " d-" : "") + (v.AvereVuoto ? " a-" : "") + (v.ConOperazione ? " op" : "");
}

// The values a fill keeps are what reading its cells gives, for stored movements the grid cannot
// show as they are: amounts beyond the shown decimals or no amount at all, dates that are no day,
// blanks around texts, numbers with thousands marks, negative and long ones, series past "F".
TEST_F(EstConTest, TheFillKeepsWhatItsCellsReadBack) {
  auto m = [](int g, int me, int a, std::string d, double dare, double avere, std::string op, int32_t rif, int anno,
              int serie, int32_t prog) {
    RecMovEstC x;
    x.Giorno = static_cast<uint16_t>(g), x.Mese = static_cast<uint16_t>(me), x.Anno = static_cast<uint16_t>(a);
    x.Descrizione = std::move(d), x.Operazione = std::move(op);
    x.Dare = dare, x.Avere = avere;
    x.NumDoc = rif, x.AnnoDoc = static_cast<uint16_t>(anno), x.SerieDoc = static_cast<uint8_t>(serie);
    x.Progressivo = prog;
    return x;
  };
  // The values sit at the edges of their fields: 2147483647 for the numbers, 65535 for the
  // document year, 255 for the series. The two rows without a real description come last on
  // purpose, since the checks below depend on nothing filled coming after them.
  const std::vector<RecMovEstC> movimenti = {
      m(1, 2, 2026, "Fattura", 100, 0, "12", 12, 2026, 0, 1),
      m(1, 2, 2026, "  Spazi attorno  ", 1.005, 0, " 7 ", 1000, 26, 1, 2),
      m(2, 2, 2026, "Arrotondata", 2.675, 0.004, "", 2147483647, 0, 5, 0),
      m(29, 2, 2024, "Bisestile", 0, -0.005, "A-1", -5, 65535, 6, -3),
      m(31, 2, 2026, "Giorno che non c'e'", 0, 1e16, "", 0, 5, 7, 1234567890),
      m(0, 0, 0, "Senza data", 123456.789, 0, "", 999, 2000, 255, 2147483647),
      m(1, 1, 1, std::string(72, 'x'), -1e-7, 5e-7, std::string(15, '9'), 1234567, 9, 2, -2147483647),
      m(3, 2, 2026, "", 10, 0, "", 0, 0, 0, 0),
      m(3, 2, 2026, "   ", 0, 10, "", 0, 0, 0, 0),
  };
  // Both date orders are tried, because the date cell is read back in the order it was written in.
  // The usual order is restored after the loop.
  for (bool giornoPrima : {true, false}) {
    OpzioniDate.DataGiornoPrima = giornoPrima;
    StatoEstC.ListaEC = movimenti;
    TFormEstCon f;
    f.Archivio = ArchClienti;
    f.Elemento = E(1);
    f.Titolo = "Estratto Conto Cliente";
    f.Modificabile = true;
    ModalDriver::Reset();
    PreparaFinestraEC(f);
    // Clears whatever the driver noted while these odd values were put into the grid.
    ModalDriver::Reset();
    ASSERT_EQ(f.Valori.size(), movimenti.size());
    // The cells as the grid shows each movement.
    for (size_t i = 0; i < movimenti.size(); ++i) {
      const RecMovEstC& x = movimenti[i];
      const int r = static_cast<int>(i) + 1;
      // The expected texts follow the grid's columns but leave out the balance. That is why the
      // loop below moves k on only for the columns it compares, and k trails c by one after
      // ecSaldo.
      const std::vector<std::string> attese = {FormattaData(x.Giorno, x.Mese, x.Anno), x.Operazione, x.Descrizione,
                                               FormattaNumero(12, true, x.Dare), FormattaNumero(12, true, x.Avere),
                                               FormattaIntero(x.NumDoc), FormattaDueCifre(x.AnnoDoc),
                                               std::string(1, CalcolaLetteraBollettario(x.SerieDoc)),
                                               x.Progressivo ? std::to_string(x.Progressivo) : ""};
      for (int c = 0, k = 0; c < kColonneEC; ++c)
        if (c != ecSaldo) EXPECT_EQ(f.JvSg.Cells(c, r), attese[static_cast<size_t>(k++)]) << r << "," << c;
    }
    // Values, balances and totals are copied now, because the recalculation below replaces them in
    // the form.
    const std::vector<RecRigaEC> tenuti = f.Valori;
    const std::vector<std::string> saldi = Colonna(f, ecSaldo, static_cast<int>(movimenti.size()));
    const std::string totali = f.Label4.Caption + " " + f.Label6.Caption + " " + f.Label8.Caption;
    // Every cell read again.
    f.ValoriModifiche = UINT64_MAX;
    CalcolaSaldiEC(f, f.JvSg, f.JvSg.Row);
    ModalDriver::Reset();
    // Read again up to the last filled row: the two without a description after it are not.
    ASSERT_EQ(f.Valori.size(), tenuti.size() - 2);
    // The first seven rows must match in every field. The last two are no longer in the form's
    // list, so all that is checked is that the fill had marked them as having no description.
    for (size_t i = 0; i < tenuti.size(); ++i) {
      if (i < f.Valori.size())
        EXPECT_EQ(Campi(f.Valori[i]), Campi(tenuti[i])) << i << " " << giornoPrima;
      else
        EXPECT_FALSE(tenuti[i].ConOperazione) << i;
    }
    // Reading everything again must change neither a balance nor a total. If it did, the figures
    // would depend on whether a row had been kept or read again.
    EXPECT_EQ(Colonna(f, ecSaldo, static_cast<int>(movimenti.size())), saldi) << giornoPrima;
    EXPECT_EQ(f.Label4.Caption + " " + f.Label6.Caption + " " + f.Label8.Caption, totali) << giornoPrima;
  }
  OpzioniDate.DataGiornoPrima = true;
  LiberaEC();
}

// What is saved and the balances after changes of the grid: typed by the user (the window keeps
// the other rows' values), made by the window's own commands, or written some other way (every
// row is read again).
TEST_F(EstConTest, ChangesOfTheGridAreSavedAndBalanced) {
  struct Caso {
    const char* nome;
    std::function<void(TFormEstCon&)> cambia;
    std::vector<std::string> salvato;
    std::string totaleDare;
  };
  // EditCell stands for the user's typing. Writing to Cells directly is the other way in, and one
  // case mixes the two.
  const auto digita = [](TFormEstCon& f, int c, int r, const std::string& t) { f.JvSg.EditCell(c, r, t); };
  // Each Dare total can be followed by hand: 100 + 12,5 is 112,50, the change to 90 gives 90,00,
  // emptying row 1 leaves 0,00, and Enter on 5 gives 105,00. In the second case row 6 leaves rows
  // 4 and 5 blank, and the new movement is still saved right after the third.
  const Caso casi[] = {
      {"typed", [&](TFormEstCon& f) {
         digita(f, ecOperazione, 2, "Incasso parziale");
         digita(f, ecDare, 3, "12,5");
       },
       {"Fattura 100,00/", "Incasso parziale /40,00", "Nota 12,50/"}, "112,50"},
      {"typed below the movements", [&](TFormEstCon& f) {
         digita(f, ecData, 6, "10/02/2026");
         digita(f, ecOperazione, 6, "Nuova");
         digita(f, ecAvere, 6, "7");
       },
       {"Fattura 100,00/", "Incasso /40,00", "Nota /", "Nuova /7,00"}, "100,00"},
      {"written another way", [&](TFormEstCon& f) {
         digita(f, ecOperazione, 2, "Incasso parziale");
         // This write falls between two typed changes. The saved result must hold all three, so
         // the typed texts may not be lost when the rows are read again.
         f.JvSg.Cells(ecDare, 1) = "90";
         digita(f, ecAvere, 3, "1");
       },
       {"Fattura 90,00/", "Incasso parziale /40,00", "Nota /1,00"}, "90,00"},
      {"a row emptied", [&](TFormEstCon& f) {
         f.JvSg.Row = 1;
         f.BitBtn4.Click();
       },
       {"Incasso /40,00", "Nota /"}, "0,00"},
      {"confirmed with Enter", [&](TFormEstCon& f) { Invio(f, ecDare, 2, "5"); },
       {"Fattura 100,00/", "Incasso 5,00/40,00", "Nota /"}, "105,00"},
  };
  for (const Caso& c : casi) {
    Salva(1, {{1, 2, 2026, "Fattura", 100, 0}, {2, 2, 2026, "Incasso", 0, 40}, {3, 2, 2026, "Nota", 0, 0}});
    TFormEstCon f;
    Apri(f, 1);
    c.cambia(f);
    f.Modificato = true;
    // The balances follow the change.
    f.JvSg.Row = 1;
    EXPECT_EQ(f.Label4.Caption, c.totaleDare) << c.nome;
    // The save is called without closing the window, so no question gets in the way. The list is
    // then emptied before Letto loads the file.
    ASSERT_TRUE(SalvaGrigliaEC(f)) << c.nome;
    LiberaEC();
    EXPECT_EQ(Letto(1), c.salvato) << c.nome;
    ModalDriver::Reset();
  }
}

// ---------------------------------------------------------------------------------------------
// Openings

class EstConRete : public EstConTest {
 protected:
  // Sets up a network of three stations in which this process is number 3 and not the first. The
  // settings come before CreaRecMultiUt, and the table of locks is cleared so that each test
  // starts with nothing held.
  void SetUp() override {
    EstConTest::SetUp();
    Rete.MultiUtenteOk = true;
    Rete.NumeroPostazioni = 3;
    Rete.NumPostazione = 3;
    Rete.PrimaPostazioneOk = false;
    ASSERT_TRUE(CreaRecMultiUt());
    AzzeraFileBloccati();
  }
  // Another station (a real process) holds client 1's statement.
  void AltraPostazione() {
    const std::string nome = CreaNomeFileElemento("RecEsC", AClienti7, E(1)->CodiceInt);
    // For client 1 the name is "RecEsC11". It is checked because the other process must hold
    // exactly the name the window will ask for, or the test would pass through without meeting any
    // lock.
    ASSERT_EQ(nome, "RecEsC1" + std::to_string(E(1)->CodiceInt));
    altra = std::make_unique<qortest::TNomeTenuto>(nome, 2, "Estratti Conto");
    // The test may go on only once the other process really has the name.
    ASSERT_TRUE(altra->Preso());
  }
  std::unique_ptr<qortest::TNomeTenuto> altra;  // lives to the test's end
};

TEST_F(EstConRete, FromTheMainWindowEachChosenElementUnderItsLock) {
  Salva(1, {{1, 2, 2026, "Uno", 1, 0}});
  Salva(2, {{1, 2, 2026, "Due", 2, 0}});
  // Takes the place of the search window: it ticks clients 1 and 2, leaves out 3, and returns true
  // as a confirmed choice does.
  ApriRicerca = [](RecArchivio* a, const std::string& titolo, bool, bool, bool, bool, bool, bool) {
    EXPECT_EQ(titolo, "Estratto conto " + LeggiNomeElemento(a));
    for (ELEM* e = a->PE; e; e = e->Psucc) e->ValidoSel = e->CodiceInt != 3;
    return true;
  };
  AltraPostazione();
  std::vector<std::string> titoli;
  qortest::Script<TFormEstCon>([&](TFormEstCon& f) {
    titoli.push_back(f.Caption);
    f.BitBtn1.Click();
  }, -1);
  // After No the walk skips client 1 and goes on to client 2, so a busy statement does not stop
  // the others.
  qortest::Rispondi(false);  // client 1 busy: do not retry
  ApriEstrattoConto(ArchClienti);
  EXPECT_EQ(titoli, std::vector<std::string>{"Estratto Conto Cliente : Bianchi / Torino"});
  EXPECT_EQ(qortest::Domande().front(), "Archivio \"Estratti Conto\" occupato, riprovare");

  // Closing without OK stops the walk.
  AzzeraFileBloccati();
  // With the locks cleared client 1 can open, and it is the first chosen. Closing it with BitBtn2
  // ends the walk, so Bianchi's window must not appear in the list.
  titoli.clear();
  ModalDriver::Reset();
  qortest::Script<TFormEstCon>([&](TFormEstCon& f) {
    titoli.push_back(f.Caption);
    f.BitBtn2.Click();
  }, -1);
  ApriEstrattoConto(ArchClienti);
  EXPECT_EQ(titoli, std::vector<std::string>{"Estratto Conto Cliente : Rossi / Milano"});
  ModalDriver::Reset();
}

TEST_F(EstConRete, TheEditableOpeningForOneElementTakesTheLockToo) {
  Salva(1, {{1, 2, 2026, "Uno", 1, 0}});
  AltraPostazione();
  int mostrate = 0;
  qortest::Script<TFormEstCon>([&](TFormEstCon&) { ++mostrate; }, -1);
  qortest::Rispondi(false);
  ApriEstrattoContoElemento(ArchClienti, E(1), true, true);
  EXPECT_EQ(mostrate, 0);
  ASSERT_FALSE(qortest::Domande().empty());
  EXPECT_EQ(qortest::Domande().back(), "Estratto conto di Rossi / Milano in uso da un'altra postazione");
  // Read-only it opens, without the element button.
  ModalDriver::Reset();
  // The starting values are the opposite of what is expected, so the test also fails if the script
  // never runs.
  bool bottone = true;
  std::string ok;
  qortest::Script<TFormEstCon>([&](TFormEstCon& f) {
    ++mostrate;
    bottone = f.BitBtn6.Visible;
    ok = f.BitBtn1.Caption;
    f.BitBtn1.Click();
  });
  // The other station still holds the statement here: opening it only to look does not need the
  // lock.
  ApriEstrattoContoElemento(ArchClienti, E(1), false, false);
  EXPECT_EQ(mostrate, 1);
  EXPECT_FALSE(bottone);
  EXPECT_EQ(ok, "Fine");
  ModalDriver::Reset();
}

TEST_F(EstConTest, ReadOnlyFromTheBatchAvantiFineEsci) {
  // Clients 1 and 3 are chosen. From client 1 there is another to go to, so OK reads "Avanti" and
  // the exit button shows. Client 3 is the last, so OK reads "Fine" and the exit button is hidden.
  for (ELEM* e = ArchClienti->PE; e; e = e->Psucc) e->ValidoSel = e->CodiceInt != 2;
  struct Caso {
    int32_t codice;
    std::string ok;
    bool esci;
  };
  for (const Caso& c : {Caso{1, "Avanti", true}, Caso{3, "Fine", false}}) {
    std::string ok;
    bool esci = true, modificabile = true;
    qortest::Script<TFormEstCon>([&](TFormEstCon& f) {
      ok = f.BitBtn1.Caption;
      esci = f.BitBtn2.Visible;
      modificabile = (f.JvSg.Options & goEditing) != 0;
      EXPECT_FALSE(f.BitBtn4.Visible);
      f.BitBtn1.Click();
    });
    // The window shows whatever is in the global list, so it is emptied and the batch opens on a
    // statement without rows.
    LiberaEC();
    EXPECT_TRUE(VisualizzaEstrattoConto(ArchClienti, E(c.codice), false));
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(esci, c.esci);
    EXPECT_FALSE(modificabile);
  }
}

TEST_F(EstConTest, TheElementWindowButtonOpensTheStatementReadOnly) {
  Salva(1, {{1, 2, 2026, "Uno", 1, 0}});
  // The hook is a function variable that the element window calls. The test fills it with a
  // read-only opening and then calls it directly, without building that window.
  MostraEstrattoContoElemento = [](RecArchivio* a, ELEM* e) { ApriEstrattoContoElemento(a, e, false, false); };
  bool modificabile = true;
  qortest::Script<TFormEstCon>([&](TFormEstCon& f) {
    modificabile = f.Modificabile;
    EXPECT_EQ(f.JvSg.Cells(ecOperazione, 1), "Uno");
    f.BitBtn1.Click();
  });
  MostraEstrattoContoElemento(ArchClienti, E(1));
  EXPECT_FALSE(modificabile);
}

// ---------------------------------------------------------------------------------------------
// Layout

TEST_F(EstConTest, ColumnWidthsAndLowerPageHeight) {
  TFormEstCon f;
  Apri(f, 1);
  ImpostaLarghezzeEC(f);
  const int w = f.JvSg.ClientWidth() - 22;  // the vertical scroll bar
  // The widths are shares of the space left, cut to whole pixels, hence the tolerance of one.
  EXPECT_NEAR(f.JvSg.ColWidths(ecData), w * 0.09, 1.0);
  EXPECT_NEAR(f.JvSg.ColWidths(ecNumDoc), w * 0.06, 1.0);
  for (int c : {ecDare, ecAvere, ecSaldo}) EXPECT_NEAR(f.JvSg.ColWidths(c), w * 0.12, 1.0);
  for (int c : {ecRif, ecAnno, ecBoll, ecProgressivo}) EXPECT_EQ(f.JvSg.ColWidths(c), 90);
  // The columns up to the balance, each with one pixel of grid line, must fill the visible width.
  // Those after it have a fixed width and lie beyond it.
  int usate = 0;
  for (int c = 0; c <= ecSaldo; ++c) usate += f.JvSg.ColWidths(c) + 1;
  EXPECT_NEAR(usate, w, 2);

  struct Caso {
    int memorizzata, attesa;
  };
  // A stored height that is too small is raised, 115 to 131. One that fits is kept, and one that
  // is too large is cut to the window's height less 150.
  for (const Caso& c : {Caso{115, 131}, Caso{200, 200}, Caso{5000, f.ClientHeight() - 150}}) {
    UltEstCon.EstConVal1 = c.memorizzata;
    int altezza = 0;
    qortest::Script<TFormEstCon>([&](TFormEstCon& g) {
      altezza = g.PageControl1.Height;
      g.BitBtn1.Click();
    });
    TFormEstCon g;
    // With an empty list and nothing changed, OK closes the window without asking anything.
    LiberaEC();
    EseguiEstrattoConto(g, ArchClienti, E(2), true, false);
    EXPECT_EQ(altezza, c.attesa) << c.memorizzata;
  }
}

// ---------------------------------------------------------------------------------------------
// Printing

TEST_F(EstConTest, TablePrintNotesTitleFooterAndPdfName) {
  Salva(1, {{1, 2, 2026, "Fattura", 100, 0}, {3, 2, 2026, "Incasso", 0, 30}});
  OpzioniComuni.DatiIntestatario = {"Ditta Srl", "", "Via Verdi 9", "", "", "", "", ""};
  struct Visto {
    std::vector<std::string> testa, piede;
    ParametriStampaGriglia p;
    int righe = 0;
  } v;
  // Stands in for the printer and keeps what it is given. The note files have to be read in here,
  // because they are deleted as soon as the print returns.
  StampaGriglia = [&](TStringGrid& g, const ParametriStampaGriglia& p, std::string&) {
    v.testa = qortest::ReadLines(CreaNomeFileNote(NoteIntestazione));
    v.piede = qortest::ReadLines(CreaNomeFileNote(NotePiePagina));
    v.p = p;
    v.righe = UltimaRigaEC(g);
  };
  struct Caso {
    bool mittente, destinatario;
    std::vector<std::string> testa;
    std::string titolo;
    int modoTesta;
  };
  // The two blank lines at the top come from SpinEdit_Righe, and the three spaces before the
  // client's lines from SpinEdit_Col. Empty lines of the sender are skipped. When the client's
  // address is printed, the title leaves out the name.
  const Caso casi[] = {
      {false, false, {"", ""}, "Estratto Conto Cliente : Rossi / Milano", 0},
      {true, false, {"", "", "Ditta Srl", "Via Verdi 9", ""}, "Estratto Conto Cliente : Rossi / Milano", 2},
      {false, true, {"", "", "   Rossi", "   Via Roma 1", "   20100 Milano MI", "   Telefono 02 123", ""},
       "Estratto Conto Cliente", 2},
  };
  for (const Caso& c : casi) {
    TFormEstCon f;
    Apri(f, 1);
    f.CheckBox_Mitt.Checked = c.mittente;
    f.CheckBox_Dest.Checked = c.destinatario;
    f.SpinEdit_Righe.Value = 2;
    f.SpinEdit_Col.Value = 3;
    // The extra field belongs to the client's address, so the telephone line appears only in the
    // third case although the box is ticked in all of them.
    f.CheckBox_Campo.Checked = true;
    f.ComboBox_Campo.Text = "Telefono";
    f.CheckBox_Tab.Checked = true;
    f.BitBtn7.Click();
    EXPECT_EQ(v.testa, c.testa);
    EXPECT_EQ(v.piede, (std::vector<std::string>{"", "Totali:     Dare 100,00      Avere 30,00      Saldo -70,00"}));
    EXPECT_EQ(v.p.Titolo, c.titolo);
    EXPECT_EQ(v.p.ModoIntestazione, c.modoTesta);
    EXPECT_EQ(v.p.NomeParametri, "DsEstCon");
    // The caption without ":" and "/", which a file name cannot always hold. The spaces on both
    // sides of each remain, which gives the double ones.
    EXPECT_EQ(v.p.NomePdf, "Estratto Conto Cliente  Rossi  Milano");
    EXPECT_FALSE(v.p.InPdf);
    EXPECT_EQ(v.righe, 2);
    // The note files go once printed.
    EXPECT_FALSE(FileExists(CreaNomeFileNote(NoteIntestazione)));
  }
}

// Without the table print "Stampa" takes the text preview: heading, title, rows and totals.
TEST_F(EstConTest, TheTextPreview) {
  Salva(1, {{1, 2, 2026, "Fattura", 100, 0}, {3, 2, 2026, "Incasso", 0, 30}});
  TFormEstCon f;
  Apri(f, 1);
  f.CheckBox_Mitt.Checked = false;
  f.CheckBox_Dest.Checked = true;
  f.SpinEdit_Col.Value = 2;
  std::string testo;
  qortest::Script<TFormAnteprimaSt>([&](TFormAnteprimaSt& a) {
    // The text is copied while the preview is open, so the checks do not need the window, which is
    // freed before they run.
    testo = a.Editor.Text();
    a.Button_esci.Click();
  });
  f.BitBtn7.Click();
  LiberaFinestraAnteprimaSt();
  for (const char* atteso : {"  Rossi", "  Via Roma 1", "Estratto Conto Cliente", "Fattura", "Incasso", "100,00",
                             "Totali:     Dare 100,00      Avere 30,00      Saldo -70,00"})
    EXPECT_NE(testo.find(atteso), std::string::npos) << atteso << "\n" << testo;
  // The client is already in the heading, so the title must not name it again.
  EXPECT_EQ(testo.find("Estratto Conto Cliente : Rossi"), std::string::npos) << testo;
}

TEST_F(EstConTest, WithoutTheTablePrintAPdfIsNotAvailable) {
  Salva(1, {{1, 2, 2026, "Fattura", 100, 0}});
  CaricaChiaviEC(ArchClienti, false, false);
  ASSERT_TRUE(CaricaEC(ArchClienti, E(1)));
  // The last argument asks for a PDF instead of the window. The call returns true even though no
  // file is made, and only the message tells the user.
  EXPECT_TRUE(VisualizzaEstrattoConto(ArchClienti, E(1), true));
  EXPECT_EQ(qortest::Domande().back(), "Funzione non ancora disponibile");
  ModalDriver::Reset();
}

// The batch's PDF through the real table print: named from the caption, and what it holds read
// back from the file.
TEST_F(EstConTest, APdfMadeByTheBatchReadsBack) {
  RegistraStampaGriglia();
  Salva(1, {{1, 2, 2026, "Fattura numero 7", 100, 0}, {3, 2, 2026, "Incasso", 0, 30}});
  CaricaChiaviEC(ArchClienti, false, false);
  ASSERT_TRUE(CaricaEC(ArchClienti, E(1)));
  // With both address blocks off, the "Rossi" looked for below can only come from the title.
  UltEstCon.EstConMittenteOk = UltEstCon.EstConDestinatarioOk = false;
  ASSERT_TRUE(VisualizzaEstrattoConto(ArchClienti, E(1), true));
  const std::string pdf = dati + "Pdf/Estratto Conto Cliente  Rossi  Milano.pdf";
  ASSERT_TRUE(FileExists(pdf)) << qortest::UscitaComando("ls '" + dati + "Pdf'");
  // With -bbox each word comes out in an element of its own, so the texts looked for are single
  // words and not "Fattura numero 7". The pdftotext command must be installed where the tests run.
  const std::string testo = qortest::UscitaComando("pdftotext -bbox '" + pdf + "' -");
  for (const char* atteso : {"Fattura", "Incasso", "100,00", "30,00", "-70,00", "Totali:", "Rossi"})
    EXPECT_NE(testo.find(atteso), std::string::npos) << atteso;
  EXPECT_FALSE(FileExists(CreaNomeFileNote(NoteIntestazione)));
}

// ---------------------------------------------------------------------------------------------
// Document details

class EstConDocumenti : public EstConTest {
 protected:
  void SetUp() override {
    EstConTest::SetUp();
    DocAttivo.TipoDocAttivo = 1;
    ImpostaBollettario(0);
    // The same two numbers exist in both years, so only the year tells them apart. The article
    // code carries it: "ART2024" shows that the document of 2024 was opened. Number 124 belongs to
    // another client in both years.
    for (int anno : {2024, 2025}) {
      DocAttivo.AnnoLavoro = anno;
      ASSERT_TRUE(qortest::DocumentoProva(123).Destinatario(E(1)->CodiceInt, "Rossi").Data(5, 3, anno)
                      .Riga({"ART" + std::to_string(anno), 2, 10}).Salva());
      ASSERT_TRUE(qortest::DocumentoProva(124).Destinatario(E(2)->CodiceInt, "Bianchi").Data(6, 3, anno)
                      .Riga({"ALTRO", 1, 5}).Salva());
    }
    // No document is saved for 2026, so a match can only come from the year of the movement. It is
    // also the value the last check expects to find again.
    DocAttivo.AnnoLavoro = 2026;
  }
  // Looks through all the cells of the details grid, so it does not depend on the column the code
  // is in. "ALTRO" is collected too, so that another client's document would show up as a failure.
  static std::vector<std::string> Codici(const TFormEstCon& f) {
    std::vector<std::string> v;
    for (int r = 1; r < f.JvSg3.RowCount; ++r)
      for (int c = 0; c < f.JvSg3.ColCount; ++c) {
        const std::string& s = f.JvSg3.Cells(c, r);
        if (s.rfind("ART", 0) == 0 || s == "ALTRO") v.push_back(s);
      }
    return v;
  }
};

TEST_F(EstConDocumenti, TheDocumentsBehindTheMovements) {
  // Row 1 names its document only by the text under "N.Doc.", so the year must come from its date.
  // Rows 3 and 4 carry the number and the year themselves, and both point to the same invoice.
  Salva(1, {{5, 3, 2024, "Fattura", 20, 0, "123"},
            {6, 3, 2024, "Fattura altrui", 5, 0, "124"},
            {5, 3, 2025, "Fattura", 20, 0, "", 123, 2025},
            {7, 3, 2025, "Incasso", 0, 20, "", 123, 2025}});
  TFormEstCon f;
  Apri(f, 1);
  // The details page has to be the active one, as it is the page whose content is checked while
  // the cursor moves.
  f.PageControl1.ActivePage = &f.TabSheet_Dett;
  struct Caso {
    int riga;
    bool senzaRif;
    std::vector<std::string> codici;
  };
  // "Rif." 0 with "N.Doc." 123 dated 2024: document 123 of 2024, series A; another client's shows nothing.
  for (const Caso& c : {Caso{1, true, {"ART2024"}}, Caso{2, false, {}}, Caso{3, false, {"ART2025"}}}) {
    // The cell is changed for one case and then put back, so that "Tutti" below works on the
    // statement as it was saved.
    const std::string rif = f.JvSg.Cells(ecRif, c.riga);
    if (c.senzaRif) f.JvSg.Cells(ecRif, c.riga) = "0";
    f.JvSg.Row = c.riga;
    EXPECT_EQ(Codici(f), c.codici) << c.riga;
    f.JvSg.Cells(ecRif, c.riga) = rif;
  }
  // "Tutti": the two movements of invoice 123 of 2025 show it once; narrowed to one year.
  f.CheckBox_Tutti.Checked = true;
  // Row 2 adds nothing here either, since document 124 is not Rossi's.
  EXPECT_EQ(Codici(f), (std::vector<std::string>{"ART2024", "ART2025"}));
  // The cursor was left on row 3, dated 2025, and the caption names that year.
  f.CheckBox4.Checked = true;
  EXPECT_EQ(f.CheckBox4.Caption, "solo il 2025");
  EXPECT_EQ(Codici(f), (std::vector<std::string>{"ART2025"}));
  EXPECT_EQ(DocAttivo.AnnoLavoro, 2026);  // the caller's document context is back
}

}  // namespace qoEstCon_test
