// The statement window's yearly view and balance carry-forward: the year captions and the open
// items of the example of three years, the "Dare e Avere" caption, the carry-forward by side with
// and without the carried line, the line added when no movement was emptied, the labels, the log
// and the refusals before anything is removed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "archive/qoglEstC.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "receivables/qoEstCon.h"
#include "receivables/qoEstConForm.h"
#include "support/ArchivioProva.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace qoEstConAnno_test {

// A movement as the tests write it: date, text and the two amounts. A zero amount comes back from
// the grid as an empty cell, so 100 in Dare and 0 in Avere reads "100,00/".
struct Mov {
  int g, m, a;
  std::string descr;
  double dare, avere;
};

// Each test builds its own window with Apri, which puts the movements in the global list and lets
// the window load them, then works the controls as a user would and reads the grids back as text
// through Righe. The client archive and the clock are shared by the whole fixture.
class EstConAnnoTest : public qortest::ArchiviTest {
 protected:
  // The fixed clock decides what the tests expect: with today at 4 May 2026 the first year caption
  // is 2026 and the proposed Data Saldo is 31/12/2025. AggiornaDataOggi must follow SetClock,
  // since it refreshes the stored date of today from it.
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = Cartelle.CartellaEstC = Cartelle.CartellaPrimaNota = dati;
    SetClock(EncodeDate(2026, 5, 4) + EncodeTime(9, 0, 0, 0));
    AggiornaDataOggi();
    ParametriSys.FormatoImportiEstC = 12;
    // Balances are Avere minus Dare, so an invoice of 100 in Dare shows as -100,00. The signs in
    // the expected rows depend on this setting.
    ParametriSys.SaldoAvereMenoDareOk = true;
    qortest::ArchivioProva c("CLIENTI", AClienti7, {{"Nome", 30, 1}, {"Citta", 20, 4}});
    c.CodiceRecord(5).NumeroArchivio(1);
    // The single client. Both fields turn up later in the log line, as "Rossi / Milano".
    c.ElementoCampi({"Rossi", "Milano"});
    ArchClienti = c.InMemoria();
  }
  // The archive built in SetUp is owned by the fixture through the global pointer. It is deleted
  // and the pointer cleared, so that nothing later can reach the freed archive.
  void TearDown() override {
    delete ArchClienti;
    ArchClienti = nullptr;
    ArchiviTest::TearDown();
  }
  // The window, editable, on these movements (not stored).
  static void Apri(TFormEstCon& f, const std::vector<Mov>& movimenti) {
    // The list is global and some tests open several windows in a row, so it is emptied first;
    // otherwise the movements of the previous case would be loaded again.
    LiberaEC();
    int32_t p = 0;
    for (const Mov& x : movimenti) {
      RecMovEstC m;
      m.Giorno = static_cast<uint16_t>(x.g), m.Mese = static_cast<uint16_t>(x.m), m.Anno = static_cast<uint16_t>(x.a);
      m.Descrizione = x.descr;
      m.Dare = x.dare, m.Avere = x.avere;
      // Numbers run from 1 in the order written, which the tests keep in date order.
      m.Progressivo = ++p;
      StatoEstC.ListaEC.push_back(m);
    }
    // The window has to know its client, side, title and whether it is editable before
    // PreparaFinestraEC works on it.
    f.Archivio = ArchClienti;
    f.Elemento = ArchClienti->PE;
    f.Clienti = true;
    f.Titolo = "Estratto Conto Cliente";
    f.Modificabile = true;
    PreparaFinestraEC(f);
    // View 3 takes both sides of the movements. Tests that need another view change it afterwards,
    // as a user would.
    f.RadioGroup_VisSaldo.ItemIndex = 3;
    ModoCompletoEC(f, true);
    TestiRiportoSaldoEC(f);
  }
  // Reads a grid back as "date text dare/avere = balance", for example "10/01/2025 Fattura 2
  // 50,00/ = -50,00". Row 0 holds the headings, and the first row with an empty description ends
  // the reading, so a movement without a description would hide those after it.
  static std::vector<std::string> Righe(const TStringGrid& g) {
    std::vector<std::string> v;
    for (int r = 1; r < g.RowCount && !g.Cells(ecOperazione, r).empty(); ++r)
      v.push_back(g.Cells(ecData, r) + " " + g.Cells(ecOperazione, r) + " " + g.Cells(ecDare, r) + "/" +
                  g.Cells(ecAvere, r) + " = " + g.Cells(ecSaldo, r));
    return v;
  }
};

// The payment of 120 is spread over the oldest invoices first: 100 settles 2024 and the remaining
// 20 goes to 2025, where 50 - 20 leaves 30 open. Nothing of it is left for 2026, the year it was
// made in.
TEST_F(EstConAnnoTest, OpenItemsOfThreeYears) {
  TFormEstCon f;
  Apri(f, {{10, 1, 2024, "Fattura 1", 100, 0}, {10, 1, 2025, "Fattura 2", 50, 0}, {10, 1, 2026, "Pagamento", 0, 120}});
  f.RadioGroup_VisSaldo.ItemIndex = 0;  // "le Partite Aperte"
  // Showing the year page is what leaves the complete mode and fills the captions from the
  // movements.
  f.PageControl2.ActivePage = &f.TabSheet_Anno;
  EXPECT_FALSE(f.ModoCompleto);
  EXPECT_EQ(f.RadioGroup_Anno.Items[0], "2026 [0]");
  EXPECT_EQ(f.RadioGroup_Anno.Items[1], "2025 [-30,00]");
  EXPECT_EQ(f.RadioGroup_Anno.Items[2], "2024 [0]");
  // A year without movements shows its bare number, while 2024, which has an invoice that is fully
  // paid, shows [0].
  EXPECT_EQ(f.RadioGroup_Anno.Items[3], "2023");
  EXPECT_EQ(f.RadioGroup_Anno.Items[11], "Prec.");
  struct Caso {
    int voce;
    std::vector<std::string> righe;
    std::string etichetta;
  };
  // A payment split over two years is listed under each year it covers, with the part used there
  // as the amount and the full 120,00 kept in its text. Year 2026 has no rows because its one
  // movement was used up by earlier years.
  const Caso casi[] = {
      {0, {}, "Anno 2026"},
      {1,
       {"10/01/2025 Fattura 2 50,00/ = -50,00",
        "10/01/2026 Pagamento (Importo effettivo = 120,00) /20,00 = -30,00"},
       "Anno 2025"},
      {2,
       {"10/01/2024 Fattura 1 100,00/ = -100,00",
        "10/01/2026 Pagamento (Importo effettivo = 120,00) /100,00 = 0,00"},
       "Anno 2024"},
  };
  for (const Caso& c : casi) {
    // Choosing a year refills the second grid and its label at once, without any button.
    f.RadioGroup_Anno.ItemIndex = c.voce;
    EXPECT_EQ(Righe(f.JvSg2), c.righe) << c.voce;
    EXPECT_EQ(f.Label16.Caption, c.etichetta);
  }
  // Read-only: OK is disabled for an editable statement, so are the commands of the complete grid.
  EXPECT_FALSE(f.BitBtn1.Enabled);
  EXPECT_FALSE(f.BitBtn4.Enabled);
  EXPECT_FALSE(f.TabSheet_Saldo.TabVisible);
  // The complete grid is untouched.
  f.PageControl2.ActivePage = &f.TabSheet_Comp;
  EXPECT_TRUE(f.ModoCompleto);
  EXPECT_TRUE(f.BitBtn1.Enabled);
  // The split exists in the yearly view alone: here the payment is still one row with its whole
  // amount.
  EXPECT_EQ(f.JvSg.Cells(ecOperazione, 3), "Pagamento");
  EXPECT_EQ(f.JvSg.Cells(ecAvere, 3), "120,00");
}

// The open items of a supplier owe in Avere and pay in Dare, as a client's the other way round:
// the same figures on the mirrored sides give the same open items, each row once.
TEST_F(EstConAnnoTest, OpenItemsTakeTheStatementsSide) {
  struct Caso {
    bool clienti;
    std::vector<Mov> movimenti;
    std::string voce2026, voce2025;
    std::vector<std::string> righe2026, righe2025;
  };
  // In both cases 700 less 300 leaves 400 open in 2025, and the 300 of 2026 stays untouched. With
  // Avere minus Dare the supplier's figures come out positive and the client's negative.
  const Caso casi[] = {
      {false,
       {{10, 3, 2025, "Fattura 1", 0, 700}, {15, 6, 2025, "Pagamento", 300, 0}, {10, 1, 2026, "Fattura 2", 0, 300}},
       "2026 [300,00]", "2025 [400,00]",
       {"10/01/2026 Fattura 2 /300,00"},
       {"10/03/2025 Fattura 1 /700,00", "15/06/2025 Pagamento 300,00/"}},
      {true,
       {{10, 3, 2025, "Fattura 1", 700, 0}, {15, 6, 2025, "Incasso", 0, 300}, {10, 1, 2026, "Fattura 2", 300, 0}},
       "2026 [-300,00]", "2025 [-400,00]",
       {"10/01/2026 Fattura 2 300,00/"},
       {"10/03/2025 Fattura 1 700,00/", "15/06/2025 Incasso /300,00"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.clienti ? "cliente" : "fornitore");
    TFormEstCon f;
    Apri(f, c.movimenti);
    // Apri always opens a client's statement, so the side is set again here, before the switch to
    // the year page computes the open items.
    f.Clienti = c.clienti;
    f.RadioGroup_VisSaldo.ItemIndex = 0;  // "le Partite Aperte"
    f.PageControl2.ActivePage = &f.TabSheet_Anno;
    EXPECT_EQ(f.RadioGroup_Anno.Items[0], c.voce2026);
    EXPECT_EQ(f.RadioGroup_Anno.Items[1], c.voce2025);
    // Unlike the fixture's Righe, this leaves out the balance column and compares the date, the
    // text and the two sides.
    const auto righe = [&] {
      const TStringGrid& g = f.JvSg2;
      std::vector<std::string> v;
      for (int r = 1; r < g.RowCount && !g.Cells(ecOperazione, r).empty(); ++r)
        v.push_back(g.Cells(ecData, r) + " " + g.Cells(ecOperazione, r) + " " + g.Cells(ecDare, r) + "/" +
                    g.Cells(ecAvere, r));
      return v;
    };
    f.RadioGroup_Anno.ItemIndex = 0;
    EXPECT_EQ(righe(), c.righe2026);
    f.RadioGroup_Anno.ItemIndex = 1;
    EXPECT_EQ(righe(), c.righe2025);
  }
}

TEST_F(EstConAnnoTest, YearCaptionsByView) {
  TFormEstCon f;
  Apri(f, {{10, 1, 2026, "Fattura", 100, 0}, {11, 1, 2026, "Acconto", 0, 40}});
  struct Caso {
    int vista;
    std::string voce;
    std::vector<size_t> righe;
  };
  // View 3 spells out the sum, -100,00+40,00=-60,00, and lists both rows. View 1 keeps the Dare
  // and view 2 the Avere, each with one row and its own total.
  const Caso casi[] = {
      {3, "2026 [-100,00+40,00=-60,00]", {2}},
      {1, "2026 [-100,00]", {1}},
      {2, "2026 [40,00]", {1}},
  };
  f.PageControl2.ActivePage = &f.TabSheet_Anno;
  for (const Caso& c : casi) {
    // The view changes while the year page is already open, so captions and grid must both follow
    // it.
    f.RadioGroup_VisSaldo.ItemIndex = c.vista;
    EXPECT_EQ(f.RadioGroup_Anno.Items[0], c.voce);
    EXPECT_EQ(Righe(f.JvSg2).size(), c.righe[0]) << c.vista;
  }
  f.RadioGroup_VisSaldo.ItemIndex = 3;
  EXPECT_EQ(f.Label8.Caption, "-60,00");
}

TEST_F(EstConAnnoTest, CarryForward) {
  // Up to the date the Dare is 100 + 20 and the Avere 30, so 90 is carried on the Dare side. The
  // movement of January 2026 lies after the date and must survive in each mode.
  const std::vector<Mov> base = {{1, 2, 2025, "Fattura", 100, 0},
                                 {10, 6, 2025, "Incasso", 0, 30},
                                 {31, 12, 2025, "Fattura 2", 20, 0},  // on the Data Saldo: included
                                 {5, 1, 2026, "Dopo", 7, 0}};
  struct Caso {
    const char* nome;
    std::vector<Mov> movimenti;
    int modo;
    bool riporta;
    std::vector<std::string> righe;
  };
  // Mode 0 takes whole movements and carries the net balance; modes 1 and 2 take one side and
  // carry its total. In the "in dare" case 100 + 5 gives 105, the mixed movement stays with its 30
  // in Avere, and the balance runs -105, -75, -82. In the last case the 30 taken from the mixed
  // movement is carried on a new first line, so the balance runs 30, -70, -77.
  const Caso casi[] = {
      {"tutte, riportato", base, 0, true,
       {"31/12/2025 Saldo precedente 90,00/ = -90,00", "05/01/2026 Dopo 7,00/ = -97,00"}},
      {"tutte, senza riporto", base, 0, false, {"05/01/2026 Dopo 7,00/ = -7,00"}},
      {"in dare: a mixed movement keeps its Avere",
       {{1, 2, 2025, "Fattura", 100, 0}, {10, 6, 2025, "Misto", 5, 30}, {5, 1, 2026, "Dopo", 7, 0}}, 1, true,
       {"31/12/2025 Totale Dare 105,00/ = -105,00", "10/06/2025 Misto /30,00 = -75,00",
        "05/01/2026 Dopo 7,00/ = -82,00"}},
      {"balanced up to the date: no line",
       {{1, 2, 2025, "Fattura", 100, 0}, {10, 6, 2025, "Incasso", 0, 100}, {5, 1, 2026, "Dopo", 7, 0}}, 0, true,
       {"05/01/2026 Dopo 7,00/ = -7,00"}},
      // No movement ends with both amounts zero: the balance gets a line of its own.
      {"in avere, nothing emptied",
       {{1, 2, 2025, "Misto", 100, 30}, {5, 1, 2026, "Dopo", 7, 0}}, 2, true,
       {"31/12/2025 Totale Avere /30,00 = 30,00", "01/02/2025 Misto 100,00/ = -70,00",
        "05/01/2026 Dopo 7,00/ = -77,00"}},
  };
  for (const Caso& c : casi) {
    // The command rewrites the grid, so each case starts from a fresh window.
    TFormEstCon f;
    Apri(f, c.movimenti);
    f.RadioGroup_Canc.ItemIndex = c.modo;
    f.CheckBox_Saldo.Checked = c.riporta;
    // The test never sets the date: the expected rows rely on the one the window proposes.
    EXPECT_EQ(f.DateTimePicker_Saldo.Date(), EncodeDate(2025, 12, 31));
    f.BitBtn10.Click();
    EXPECT_EQ(Righe(f.JvSg), c.righe) << c.nome;
    EXPECT_TRUE(f.Modificato);
  }
  // The movements are only in the grid until the statement is saved.
  EXPECT_FALSE(FileExists(PercorsoEC(1, "ARC")));
  // The log's last line belongs to the last case, which is why the text looked for below speaks of
  // "in avere" and of a carried balance.
  const std::vector<std::string> log = qortest::ReadLines(UnisciPercorso(Cartelle.CartellaArchivi, CreaNomeFileLog(3)));
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find("Calcola e Riporta Saldo al 31/12/2025 del'Estratto Conto Cliente : Rossi / Milano -> "
                            "ATTENZIONE. Questo comando cancella tutte le registrazioni \"in avere\" precedenti "
                            "alla \"Data Saldo\" impostata e RIPORTA il saldo corrispondente."),
            std::string::npos)
      << log.back();
}

// The mode decides the first label; the check box decides the second one and the button's caption.
// An empty statement is enough, as none of these texts depends on the movements.
TEST_F(EstConAnnoTest, LabelsOfTheCarryForward) {
  TFormEstCon f;
  Apri(f, {});
  struct Caso {
    bool riporta;
    int modo;
    std::string s1, s2, bottone;
  };
  const Caso casi[] = {
      {true, 0, "ATTENZIONE. Questo comando cancella tutte le registrazioni precedenti",
       "alla \"Data Saldo\" impostata e RIPORTA il saldo corrispondente.", "Calcola e Riporta Saldo"},
      {true, 1, "ATTENZIONE. Questo comando cancella tutte le registrazioni \"in dare\" precedenti",
       "alla \"Data Saldo\" impostata e RIPORTA il saldo corrispondente.", "Calcola e Riporta Saldo"},
      {false, 2, "ATTENZIONE. Questo comando cancella tutte le registrazioni \"in avere\"  precedenti",
       "alla \"Data Saldo\" impostata.", "Cancella Registrazioni"},
  };
  for (const Caso& c : casi) {
    f.CheckBox_Saldo.Checked = c.riporta;
    f.RadioGroup_Canc.ItemIndex = c.modo;
    EXPECT_EQ(f.Label_s1.Caption, c.s1);
    EXPECT_EQ(f.Label_s2.Caption, c.s2);
    EXPECT_EQ(f.BitBtn10.Caption, c.bottone);
  }
}

// Before anything is removed: a value that does not read stops it (its movement would go without
// its balance), and a Data Saldo after today asks first.
TEST_F(EstConAnnoTest, RefusalsBeforeTheCarryForward) {
  {
    TFormEstCon f;
    Apri(f, {{1, 2, 2025, "Fattura", 100, 0}, {5, 1, 2026, "Dopo", 7, 0}});
    // The cell holds two letters O, not zeros, so it does not read as a number.
    f.JvSg.Cells(ecDare, 1) = "1OO";
    f.BitBtn10.Click();
    EXPECT_EQ(f.JvSg.Cells(ecOperazione, 1), "Fattura");
    // The cursor is left on the cell that did not read, so the user can correct it straight away.
    EXPECT_EQ(f.JvSg.Row, 1);
    EXPECT_EQ(f.JvSg.Col, ecDare);
    EXPECT_EQ(qortest::Domande().back(), "Errore: Valore numerico errato alla riga 1, colonna \"Dare\": \"1OO\"");
  }
  for (bool si : {false, true}) {
    TFormEstCon f;
    Apri(f, {{1, 2, 2025, "Fattura", 100, 0}, {5, 1, 2026, "Dopo", 7, 0}});
    f.DateTimePicker_Saldo.Date = EncodeDate(2026, 12, 31);
    // The answer has to be set before the click, because the question is asked while the click is
    // being handled.
    qortest::Rispondi(si);
    f.BitBtn10.Click();
    // With "no" both movements stay. With "yes" the date covers them both, and 100 + 7 becomes a
    // single carried line of 107.
    EXPECT_EQ(Righe(f.JvSg).size(), si ? 1u : 2u);
    if (si) EXPECT_EQ(Righe(f.JvSg)[0], "31/12/2026 Saldo precedente 107,00/ = -107,00");
  }
}

}  // namespace qoEstConAnno_test
