// The window "Ricevute Bancarie": receipts built from the documents, merged, deleted and edited,
// the bank data kept, the printouts, the bank's file from the window and the history line at close.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "common/qoAntStForm.h"
#include "common/qoAntSt.h"
#include "common/qoCartProg.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoMessaggForm.h"
#include "common/qolibDate.h"
#include "common/qoScNfil.h"
#include "common/qoScNfilForm.h"
#include "common/qoVisAggForm.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "receivables/qoRiBa.h"
#include "receivables/qoRiBaCbi.h"
#include "receivables/qoRiBaForm.h"
#include "support/ArchivioProva.h"
#include "support/DocumentoProva.h"
#include "support/Finestre.h"
#include "support/SlotInfoMu.h"
#include "support/TestEnv.h"
#include "support/VerificaCbi.h"

namespace qoRiBa_test {

using Righe = std::vector<std::string>;
const std::string kRisorse = QOR_RESOURCES_DIR;

// A payment code of n monthly instalments from the document date, and one with no due dates.
constexpr int32_t Rate(int n) { return n; }
constexpr int32_t kSenzaScadenze = 300;

class RiBaTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = dati;
    DocAttivo.TipoDocAttivo = 1;
    DocAttivo.AnnoLavoro = 2024;
    SetClock(EncodeDate(2024, 3, 20));
    AggiornaDataOggi();
    for (const char* n : {"RiBaDati.txt", "RiBaDett.txt"}) ASSERT_TRUE(CopyFile(kRisorse + "/" + n, dir + n));
    qortest::ArchivioProva c = Clienti(20);
    for (const char* nome : {"Rossi Mario", "Banca Popolare", "BANCA di Roma", "Bancari Riuniti"})
      c.ElementoCampi({nome, "Srl", "Via Roma 1", "Milano", "MI", "20100", "C001", "Credito Lombardo", "05034",
                       "11101"});
    ArchClienti = c.InMemoria();
  }
  // The clients archive with the fields the receipts take; the town's width as given.
  static qortest::ArchivioProva Clienti(int citta) {
    qortest::ArchivioProva c("CLIENTI", AClienti7,
                             {{"Ragione Sociale", 30, 1},
                              {"Continuazione Rag. Soc.", 30, 2},
                              {"Indirizzo", 30, 3},
                              {"Città", citta, 4},
                              {"Provincia", 2, 5},
                              {"CAP", 5, 6},
                              {"CODICE", 6, 8},
                              {"Banca d'Appoggio", 30, 33},
                              {"Codice ABI", 5, 34},
                              {"Codice CAB", 5, 35},
                              {"Partita IVA", 30, 9},
                              {"Codice Fiscale", 16, 10}});
    c.CodiceRecordMinimo().NumeroArchivio(1);
    return c;
  }
  // Three clients: a long town, accented letters.
  static qortest::ArchivioProva TreClienti() {
    qortest::ArchivioProva c = Clienti(40);
    c.ElementoCampi({"Rossi Mario", "Srl", "Via Roma 1", "Milano", "MI", "20100", "C001", "Credito Lombardo", "05034",
                     "11101"});
    c.ElementoCampi({"Bianchi Luigi", "", "Via Emilia 200", "San Pietro in Vincoli di Ravenna", "RA", "48125", "C002",
                     "Banca di Romagna", "06270", "13100"});
    c.ElementoCampi({"Caff\xE8 M\xFCller", "", "Piazza Libert\xE0 3", "Forl\xEC", "FC", "47121", "C003", "", "05387",
                     "13200"});
    return c;
  }
  void TearDown() override {
    delete ArchClienti;
    ArchClienti = nullptr;
    ResetClock();
    ArchiviTest::TearDown();
  }
  static void Fattura(int32_t n, double totale, int32_t codice, int32_t cliente = 1) {
    qortest::DocumentoProva(n)
        .Destinatario(cliente)
        .NumeroStampato()
        .Data(10, 2, 2024)
        .Testata([=](RecTestataDoc& t) {
          t.TotaleDocumento = totale;
          t.CodiceScadenze = codice;
          t.NomeDocumento = "Fattura";
          t.PartitaIva = "12345670017";
          t.Indirizzo = "Via dei Mille 3";  // the debtor's comes from the clients
        })
        .Salva();
  }
  // Opens the window on the list; fn works it and closes it.
  static void Apri(const std::string& lista, std::function<void(TFormRiba&)> fn) {
    qortest::Script<TFormRiba>([fn](TFormRiba& f) {
      fn(f);
      f.ModalResult = mrCancel;
    });
    ApriRicevuteBancarie(lista);
  }
  static Righe Colonna(const TStringGrid& g, int c, int da, int a) {
    Righe v;
    for (int r = da; r <= a; ++r) v.push_back(g.Cells(c, r));
    return v;
  }
  // The bank data that make a file the bank takes.
  static void DatiBanca(TFormRiba& f) {
    const Righe v{"A1B2C", "03069", "", "", "03069", "01600", "", "", "12345670017", "Ditta Creditrice", "", "",
                  "",      "Ditta Creditrice srl - Milano"};
    for (size_t i = 0; i < v.size(); ++i) f.StringGrid_Dati.Cells(1, static_cast<int>(i) + 1) = v[i];
  }
  static void Digita(TFormRiba& f, int c, int r, const std::string& testo) {
    f.PageControl1.ActivePageIndex = 1;
    f.StringGrid_Dett.Cells(c, r) = testo;
    f.StringGrid_Dett.Col = c;
    f.StringGrid_Dett.Row = r;
    f.StringGrid_Dett.KeyDown(VK_RETURN);
  }
};

// The list "12/2024-15/2024": three instalments of the first document, then the second's one.
TEST_F(RiBaTest, BuildingTheReceiptsOfTwoDocuments) {
  Fattura(12, 100, Rate(3));
  Fattura(15, 50, kSenzaScadenze);
  Apri("12/2024-15/2024", [](TFormRiba& f) {
    EXPECT_EQ(f.Caption, "Ricevute Bancarie");
    EXPECT_EQ(f.PageControl1.ActivePageIndex(), 3) << "the summary first";
    const TStringGrid& d = f.StringGrid_Dett;
    EXPECT_EQ(d.RowCount, 101);
    EXPECT_EQ(f.StringGrid1_st.RowCount, 101);
    EXPECT_EQ(d.ColCount, kColonneRiBa);
    EXPECT_EQ(d.Cells(5, 0), "Descrizione debitore") << "headings from the description file";
    EXPECT_EQ(d.Cells(15, 0), "Indicatori di circuito") << "a column the receipts leave blank keeps its heading";
    EXPECT_EQ(d.Cells(19, 0), "Chiavi di controllo");
    EXPECT_EQ(Colonna(d, 0, 1, 5), (Righe{"1", "2", "3", "4", ""}));
    // The last instalment takes what the others leave: the receipts add up to the document.
    EXPECT_EQ(Colonna(d, 2, 1, 5), (Righe{"3333", "3333", "3334", "5000", ""}));
    EXPECT_EQ(Colonna(d, 1, 1, 4), (Righe{"10/03/2024", "10/04/2024", "10/05/2024", "20/03/2024"}));
    EXPECT_EQ(Colonna(d, 14, 1, 4), (Righe{"122401", "122402", "122403", "152401"}));
    EXPECT_EQ(d.Rows(1), (Righe{"1", "10/03/2024", "3333", "Fattura N.12 del 10/02/2024", "C001", "Rossi Mario Srl",
                                "12345670017", "Via Roma 1", "20100", "Milano MI", "Credito Lombardo", "05034",
                                "11101", " ", "122401", "", "", "", "", ""}));
    EXPECT_EQ(f.Label_Tot.Caption, "Totale 150,00   su 4 RiBa");
    EXPECT_EQ(f.Label5.Caption, "Totale 150,00   su 4 RiBa");
    const TStringGrid& s = f.StringGrid1_st;
    EXPECT_EQ(s.Cells(10, 0), "Banca d'Appoggio");
    EXPECT_EQ(s.Cells(15, 0), "CODICE");
    EXPECT_EQ(s.Rows(3), (Righe{"3", "10/05/2024", "33,34", "Fattura N.12 del 10/02/2024", "Rossi Mario Srl",
                                "Via Roma 1", "20100", "Milano MI", "12345670017", "", "Credito Lombardo", "05034",
                                "11101", "12", "10/02/2024", "C001"}));
    EXPECT_FALSE(f.BitBtn3.Visible) << "Accorpa on the receipts page only";
  });
}

// Zero totals, bad numbers and the bank flag of the debtor's name.
TEST_F(RiBaTest, ZeroTotalsBadNumbersAndBanks) {
  Fattura(16, 0, kSenzaScadenze);
  Fattura(17, 10, kSenzaScadenze, 2);
  Fattura(18, 10, kSenzaScadenze, 3);
  Fattura(19, 10, kSenzaScadenze, 4);
  Apri("16/2024-0/2024-17/2024-18/2024-19/2024", [](TFormRiba& f) {
    const TStringGrid& d = f.StringGrid_Dett;
    EXPECT_EQ(Colonna(d, 0, 1, 4), (Righe{"", "1", "2", "3"})) << "a zero total is not numbered";
    EXPECT_EQ(Colonna(d, 2, 1, 4), (Righe{"", "1000", "1000", "1000"}));
    EXPECT_EQ(Colonna(d, 13, 1, 4), (Righe{" ", "B", "B", " "}));
    EXPECT_EQ(f.Label_Tot.Caption, "Totale 30,00   su 3 RiBa");
  });
  EXPECT_EQ(qortest::Domande(), Righe{"Errore: Numero documento errato "});
}

// A zero total of three instalments: a row for each due date, none with an amount; the next
// document's receipts follow.
TEST_F(RiBaTest, AZeroTotalKeepsItsDueDatesWithoutAmounts) {
  Fattura(20, 0, Rate(3));
  Fattura(21, 10, Rate(2));
  Apri("20/2024-21/2024", [](TFormRiba& f) {
    const TStringGrid& d = f.StringGrid_Dett;
    EXPECT_EQ(Colonna(d, 1, 1, 5), (Righe{"10/03/2024", "10/04/2024", "10/05/2024", "10/03/2024", "10/04/2024"}));
    EXPECT_EQ(Colonna(d, 2, 1, 6), (Righe{"", "", "", "500", "500", ""}));
    EXPECT_EQ(Colonna(d, 14, 1, 5), (Righe{"202401", "202402", "202403", "212401", "212402"}));
    EXPECT_EQ(f.Label_Tot.Caption, "Totale 10,00   su 2 RiBa");
  });
}

// More receipts than the grids' first rows: every one kept, counted and written.
TEST_F(RiBaTest, MoreReceiptsThanTheFirstRowsAreAllKept) {
  std::string lista;
  for (int n = 1; n <= 10; ++n) {
    Fattura(n, 120, Rate(12));
    lista += (n > 1 ? "-" : "") + std::to_string(n) + "/2024";
  }
  Apri(lista, [&](TFormRiba& f) {
    EXPECT_EQ(UltimaRicevutaRiBa(f), 120);
    EXPECT_EQ(f.StringGrid_Dett.Cells(0, 120), "120");
    EXPECT_EQ(f.StringGrid1_st.Cells(4, 120), "Rossi Mario Srl");
    EXPECT_EQ(f.Label_Tot.Caption, "Totale 1 200,00   su 120 RiBa");
  });
}

// A list longer than the grids' first rows, whose later documents have more instalments than the
// first ones: the grids grow to what is read, every receipt kept in order.
TEST_F(RiBaTest, ALongListWhoseInstalmentsChangeKeepsEveryReceipt) {
  std::string lista;
  for (int n = 1; n <= 240; ++n) {
    Fattura(n, 30, Rate(n <= 120 ? 1 : 3));
    lista += (n > 1 ? "-" : "") + std::to_string(n) + "/2024";
  }
  Apri(lista, [&](TFormRiba& f) {
    EXPECT_EQ(UltimaRicevutaRiBa(f), 120 + 360);
    EXPECT_EQ(f.StringGrid_Dett.Cells(14, 120), "1202401");
    EXPECT_EQ(f.StringGrid_Dett.Cells(14, 121), "1212401");
    EXPECT_EQ(f.StringGrid_Dett.Cells(14, 480), "2402403");
    EXPECT_EQ(f.StringGrid1_st.Cells(13, 480), "240");
    EXPECT_GT(f.StringGrid_Dett.RowCount, 480);
    EXPECT_EQ(f.Label_Tot.Caption, "Totale 7 200,00   su 480 RiBa");
  });
  // The last document's header stays in memory as a read of it for the receipts leaves it: the
  // fields they take, the others cleared.
  EXPECT_EQ(TestataDoc.NumeroDoc, 240);
  EXPECT_EQ(TestataDoc.CodiceScadenze, Rate(3));
  EXPECT_EQ(TestataDoc.Indirizzo, "");
}

// A header refused by the lock: no receipt from the one left in memory, and the document named.
TEST_F(RiBaTest, ADocumentWhoseHeaderIsLockedGivesNoReceipts) {
  Fattura(12, 100, Rate(1));
  Fattura(15, 50, Rate(1));
  Rete.MultiUtenteOk = true;
  Rete.NumeroPostazioni = 3;
  Rete.NumPostazione = 2;
  Rete.PrimaPostazioneOk = false;
  ASSERT_TRUE(CreaRecMultiUt());
  qortest::ScriviSlotInfoMu(dati + "InfoMu.dat", CalcolaSlotDocumenti(), 10000);  // another station writes
  Apri("12/2024", [](TFormRiba& f) {
    EXPECT_EQ(UltimaRicevutaRiBa(f), 0);
    EXPECT_EQ(f.Label_Tot.Caption, "Totale 0,00   su 0 RiBa");
  });
  const Righe d = qortest::Domande();
  EXPECT_NE(std::find(d.begin(), d.end(), "Errore: Ri.Ba. non create per il documento N. 12/2024"), d.end());
}

// A long list is read a year at a time under one read lock of the documents, but no other station
// waits on a question or a message: the lock is let go before each, and taken again after.
TEST_F(RiBaTest, NoLockIsHeldWhileTheUserIsAsked) {
  std::string lista;
  for (int n = 1; n <= 70; ++n) {
    Fattura(n, 10, Rate(1), n == 40 ? 99 : 1);  // client 99 is not in the archive
    lista += (n > 1 ? "-" : "") + std::to_string(n) + "/2024" + (n == 20 ? "-0/2024" : "");
  }
  Rete.MultiUtenteOk = true;
  Rete.NumeroPostazioni = 3;
  Rete.NumPostazione = 2;
  Rete.PrimaPostazioneOk = false;
  ASSERT_TRUE(CreaRecMultiUt());
  const std::string infoMu = dati + "InfoMu.dat";
  std::vector<int32_t> lettori;
  qortest::Script<TFormDomand>(
      [&](TFormDomand& d) {
        lettori.push_back(qortest::LeggiSlotInfoMu(infoMu, CalcolaSlotDocumenti()));
        if (d.Button2_no.Visible) d.Button2_no.Click();
        else d.Close();
      },
      2);
  Apri(lista, [&](TFormRiba& f) {
    EXPECT_EQ(UltimaRicevutaRiBa(f), 70);
    EXPECT_EQ(f.StringGrid_Dett.Cells(5, 39), "Rossi Mario Srl");
    EXPECT_EQ(f.StringGrid_Dett.Cells(5, 40), "") << "no client, no debtor";
    EXPECT_EQ(f.StringGrid_Dett.Cells(5, 41), "Rossi Mario Srl") << "read again after the question";
    EXPECT_EQ(f.StringGrid_Dett.Cells(14, 70), "702401");
  });
  EXPECT_EQ(qortest::Domande(), (Righe{"Errore: Numero documento errato ", "Destinatario () non trovato. Ricercare"}));
  EXPECT_EQ(lettori, (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(qortest::LeggiSlotInfoMu(infoMu, CalcolaSlotDocumenti()), 0);
}

// Merging: one debtor, one day; the summary keeps the first figures.
TEST_F(RiBaTest, MergingReceiptsOfOneDebtorDueOnOneDay) {
  Fattura(12, 10, Rate(2));
  Fattura(15, 5.5, Rate(1));
  Fattura(16, 7, Rate(1), 2);
  Apri("12/2024-15/2024-16/2024", [](TFormRiba& f) {
    const TStringGrid& d = f.StringGrid_Dett;
    EXPECT_EQ(Colonna(d, 1, 1, 4), (Righe{"10/03/2024", "10/04/2024", "10/03/2024", "10/03/2024"}));
    f.PageControl1.ActivePageIndex = 1;
    f.PageControl1Change(nullptr);
    ASSERT_TRUE(f.BitBtn3.Visible);
    f.BitBtn3.Click();
    EXPECT_EQ(Colonna(d, 2, 1, 4), (Righe{"1050", "500", "", "700"}));
    EXPECT_EQ(d.Cells(3, 1), "Fattura N.12 del 10/02/2024 Fattura N.15 del 10/02/2024");
    EXPECT_EQ(Colonna(d, 0, 1, 4), (Righe{"1", "2", "", "3"}));
    EXPECT_EQ(d.Rows(3), Righe(kColonneRiBa));
    EXPECT_EQ(f.Label_Tot.Caption, "Totale 22,50   su 3 RiBa");
    EXPECT_EQ(f.Label5.Caption, "Totale 22,50   su 4 RiBa") << "the summary keeps its first figures";
    EXPECT_EQ(f.StringGrid1_st.Cells(2, 3), "5,50");
    // "Cancella" empties the current row; the summary keeps it.
    f.StringGrid_Dett.Row = 2;
    f.BitBtn5.Click();
    EXPECT_EQ(Colonna(d, 0, 1, 4), (Righe{"1", "", "", "2"}));
    EXPECT_EQ(f.StringGrid1_st.Cells(4, 2), "Rossi Mario Srl");
  });
}

TEST_F(RiBaTest, MergingAtOpening) {
  Fattura(12, 10, Rate(1));
  Fattura(15, 5, Rate(1));
  WriteWholeFile(dir + "RiBaCost.drb", "Vers-06-05\r\nSupporto\r\nbanca\r\n0\r\n0\r\n1\r\n");
  Apri("12/2024-15/2024", [](TFormRiba& f) {
    EXPECT_TRUE(f.CheckBox_AccDoc.Checked);
    EXPECT_EQ(Colonna(f.StringGrid_Dett, 2, 1, 2), (Righe{"1500", ""}));
    EXPECT_EQ(f.Label5.Caption, "Totale 15,00   su 1 RiBa") << "the first computation follows the merge";
  });
}

// Editing cells: copies, lengths, obligatory and numeric checks, and the descriptions shown.
TEST_F(RiBaTest, EditingCells) {
  Fattura(12, 100, Rate(3));
  struct Caso {
    const char* nome;
    int colonna, riga;
    std::string testo, atteso;
    Righe messaggi;
    bool noNum = false, noObbl = false;
  } casi[] = {
      {"+ copies the row above", 7, 2, "+", "Via Roma 1", {}},
      {"+ in row 1 stays", 7, 1, "+", "+", {}},
      {"trimmed", 7, 1, "  Via Po 3\t", "Via Po 3", {}},
      {"too long", 7, 1, std::string(31, 'x'), std::string(30, 'x'), {"Errore: Lunghezza errata [" + std::string(31, 'x') + "]"}},
      // Cut, a number would be another one: an amount 10 times smaller.
      {"a number too long stays whole", 2, 1, "12345678901234", "12345678901234",
       {"Errore: Lunghezza errata [12345678901234]: il numero ha più di 13 cifre e non viene accorciato; il file per "
        "la Banca non può essere creato finché non lo si corregge"}},
      {"a postcode too long stays whole", 8, 1, "201000", "201000",
       {"Errore: Lunghezza errata [201000]: il numero ha più di 5 cifre e non viene accorciato; il file per la Banca "
        "non può essere creato finché non lo si corregge"}},
      {"obligatory", 7, 1, "  ", "", {"Errore: Dato Obbligatorio"}},
      {"obligatory, check off", 7, 1, "", "", {}, false, true},
      {"not a number", 8, 1, "12a", "12a", {"Errore: Numero \"12a\" errato"}},
      {"not a number, check off", 8, 1, "12a", "12a", {}, true},
      {"an expression", 2, 1, "3000+333", "3333", {}},
      {"an expression longer than the field gives its value", 2, 1, "1000000+2000000", "3000000", {}},
      {"a postcode keeps its leading zeros", 8, 1, "00184", "00184", {}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Apri("12/2024", [&](TFormRiba& f) {
      f.CheckBox_NoNum.Checked = c.noNum;
      f.CheckBox_NoObbl.Checked = c.noObbl;
      ModalDriver::Reset();
      Digita(f, c.colonna, c.riga, c.testo);
      EXPECT_EQ(f.StringGrid_Dett.Cells(c.colonna, c.riga), c.atteso);
      EXPECT_EQ(qortest::Domande(), c.messaggi);
    });
  }
  // The amount renumbers and totals; a row without amount is not checked.
  Apri("12/2024", [&](TFormRiba& f) {
    Digita(f, 2, 2, "");
    EXPECT_EQ(Colonna(f.StringGrid_Dett, 0, 1, 3), (Righe{"1", "", "2"}));
    EXPECT_EQ(f.Label_Tot.Caption, "Totale 66,67   su 2 RiBa");
    ModalDriver::Reset();
    Digita(f, 8, 2, "abcdefg");
    EXPECT_EQ(qortest::Domande(), Righe{});
    // The description of the current column.
    f.StringGrid_Dett.Col = 8;
    EXPECT_EQ(f.Label_Nome.Caption, "CAP");
    EXPECT_EQ(f.Label_Lung.Caption, "5 car.");
    EXPECT_EQ(f.Label_ObFa.Caption, "Obbligatorio");
    EXPECT_EQ(f.Label_NuAl.Caption, "Numerico");
    EXPECT_EQ(f.Memo_Dett.Lines.Text(), "Codice di avviamento postale del debitore [Rec. 40]\r\n");
    f.StringGrid_Dett.Col = 4;
    EXPECT_EQ(f.Label_ObFa.Caption, "Facoltativo");
    EXPECT_EQ(f.Label_NuAl.Caption, "Alfanumerico");
  });
}

TEST_F(RiBaTest, EditingBankData) {
  Apri("", [&](TFormRiba& f) {
    f.PageControl1.ActivePageIndex = 2;
    TStringGrid& g = f.StringGrid_Dati;
    EXPECT_EQ(g.Cells(0, 0), "Nome Campo");
    EXPECT_EQ(g.Cells(0, 10), "Denominazione creditore");
    g.Cells(1, 4) = "ABC";
    g.Cells(1, 5) = "+";
    g.Col = 1;
    g.Row = 5;
    g.KeyDown(VK_TAB);
    EXPECT_EQ(g.Cells(1, 5), "ABC");
    g.Cells(1, 1) = "+";
    g.Row = 1;
    g.KeyDown(VK_RETURN);
    EXPECT_EQ(g.Cells(1, 1), "+");
    ModalDriver::Reset();
    g.Cells(1, 10) = "Creditore di trenta caratteri.";
    g.Row = 10;
    g.KeyDown(VK_RETURN);
    EXPECT_EQ(g.Cells(1, 10), "Creditore di trenta ");
    EXPECT_EQ(qortest::Domande(), Righe{"Errore: Lunghezza errata [Creditore di trenta caratteri.]"});
    EXPECT_EQ(f.Label_Nome2.Caption, "Denominazione creditore");
    EXPECT_EQ(f.Memo_Dati.Lines.Text(), "Ragione sociale del creditore\r\n");
  });
}

// The descriptions shipped say what the file writer does with each column and row.
TEST_F(RiBaTest, ShippedDescriptionsMatchTheFileWriter) {
  struct File {
    const char* nome;
    int righe, primo;
    RecUsoCampoRiBa (*uso)(int);
  } files[] = {{"RiBaDett.txt", kColonneRiBa + 1, 1, [](int r) { return UsoColonnaRiBa(r - 1); }},
               {"RiBaDati.txt", kRigheBancaRiBa + 1, 1, UsoDatoBancaRiBa}};
  for (const File& x : files) {
    SCOPED_TRACE(x.nome);
    const Righe l = qortest::ReadLines(kRisorse + "/" + x.nome);
    ASSERT_GE(l.size(), 3u);
    const int righe = std::stoi(l[1].substr(0, 4)), colonne = std::stoi(l[2].substr(0, 4));
    EXPECT_EQ(righe, x.righe);
    EXPECT_EQ(colonne, 7);
    ASSERT_EQ(l.size(), 3u + static_cast<size_t>(righe * colonne));
    for (int r = x.primo; r < righe; ++r) {
      auto cella = [&](int c) { return l[3 + static_cast<size_t>(r * colonne + c)]; };
      const RecUsoCampoRiBa u = x.uso(r);
      SCOPED_TRACE(cella(5));
      EXPECT_EQ(cella(1), u.Record);
      EXPECT_EQ(cella(2), std::to_string(u.Lunghezza));
      EXPECT_EQ(cella(3), u.Obbligatorio ? "O" : "F");
      EXPECT_EQ(cella(4), u.Numerico ? "N" : "A");
    }
  }
  // The names the writer reports are the rows' names.
  const Righe dati = qortest::ReadLines(kRisorse + "/RiBaDati.txt");
  for (const auto& [riga, nome] : std::vector<std::pair<int, std::string>>{{1, "Mittente"}, {2, "Ricevente"},
                                                                          {5, "ABI Banca Ricevente"},
                                                                          {10, "Denominazione creditore"},
                                                                          {14, "Descrizione del creditore"}})
    EXPECT_EQ(dati[3 + static_cast<size_t>(riga * 7 + 5)], nome);
}

// The bank-data file: written at close, read at the next opening; a new name keeps the values.
TEST_F(RiBaTest, BankDataFile) {
  Apri("", [&](TFormRiba& f) {
    EXPECT_EQ(f.Edit_Nf.Text, "RiBaCost");
    DatiBanca(f);
    f.Edit_Nsupp.Text = "Supporto 1";
    f.Edit_Nfile.Text = "banca";
    f.CheckBox_NoNum.Checked = true;
    f.PageControl1.ActivePageIndex = 2;
  });
  const Righe l = qortest::ReadLines(dir + "RiBaCost.drb");
  ASSERT_EQ(l.size(), 37u + kRigheBancaRiBa);
  EXPECT_EQ(Righe(l.begin(), l.begin() + 6), (Righe{"Vers-06-05", "Supporto 1", "banca", "0", "1", "0"}));
  EXPECT_EQ(Righe(l.begin() + 6, l.begin() + 36), Righe(30));
  EXPECT_EQ(l[36], "#{@]");
  EXPECT_EQ(l[37], "A1B2C");
  EXPECT_EQ(l[50], "Ditta Creditrice srl - Milano");
  EXPECT_FALSE(UltScadenze.RiBaVal1);
  Apri("", [&](TFormRiba& f) {
    EXPECT_EQ(f.PageControl1.ActivePageIndex(), 3) << "closed on page 2, opens on page 3";
    EXPECT_EQ(f.Edit_Nsupp.Text, "Supporto 1");
    EXPECT_FALSE(f.CheckBox_Nsupp.Checked);
    EXPECT_EQ(f.Edit_Nfile.Text, "banca");
    EXPECT_TRUE(f.CheckBox_NoNum.Checked);
    EXPECT_EQ(f.StringGrid_Dati.Cells(1, 2), "03069");
    EXPECT_TRUE(f.BitBtn_Crea.Visible == false) << "no file from the summary page";
    // "Cambia" to a name without file: the values stay, saved under it.
    qortest::Script<TFormScNfil>([](TFormScNfil& d) {
      d.Edit1.Text = "AltraBanca";
      d.BitBtn_Ok.Click();
    });
    f.BitBtn_LeggiClick(nullptr);
    EXPECT_EQ(f.Edit_Nf.Text, "Altrabanca") << "cleaned as every file name";
    EXPECT_EQ(f.StringGrid_Dati.Cells(1, 2), "03069");
    f.CheckBox_Nsupp.Checked = true;
    f.PageControl1.ActivePageIndex = 1;
  });
  EXPECT_EQ(UltScadenze.RiBaNomeFile, "Altrabanca");
  EXPECT_TRUE(UltScadenze.RiBaVal1);
  const Righe a = qortest::ReadLines(dir + "Altrabanca.drb");
  ASSERT_GT(a.size(), 38u);
  EXPECT_EQ(a[1], "") << "Ins. ore: no support name kept";
  EXPECT_EQ(a[38], "03069");
  Apri("", [&](TFormRiba& f) {
    EXPECT_EQ(f.PageControl1.ActivePageIndex(), 1);
    EXPECT_TRUE(f.CheckBox_Nsupp.Checked);
    EXPECT_EQ(std::string(f.Edit_Nsupp.Text).substr(0, 12), "Creato alle ");
  });
}

// Bank-data files that are empty or cut short change nothing they do not hold.
TEST_F(RiBaTest, EmptyOrShortBankDataFiles) {
  struct Caso {
    const char* nome;
    std::string testo;
    bool oraSupporto;
    std::string valore1;
  } casi[] = {
      {"empty", "", false, ""},
      {"head only", "Vers-06-05\r\nSupp\r\nbanca\r\n", false, ""},
      {"values without marker", "Vers-06-05\r\nSupp\r\nbanca\r\n0\r\n0\r\n0\r\nA1B2C\r\n", false, ""},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    qortest::WriteFileBytes(dir + "RiBaCost.drb", c.testo);
    Apri("", [&](TFormRiba& f) {
      EXPECT_EQ(f.CheckBox_Nsupp.Checked, c.oraSupporto);
      EXPECT_EQ(f.StringGrid_Dati.Cells(1, 1), c.valore1);
      EXPECT_EQ(f.StringGrid_Dati.Cells(0, 1), "Mittente");
    });
    EXPECT_EQ(qortest::Domande(), Righe{});
  }
}

// The bank's file from the window, and the line of the history log at close.
TEST_F(RiBaTest, TheFileFromTheWindowAndTheHistory) {
  Fattura(12, 10, Rate(1));
  Fattura(15, 5.5, Rate(1));
  Apri("12/2024-15/2024", [&](TFormRiba& f) {
    DatiBanca(f);
    f.Edit_Nfile.Text = "banca";
    f.Edit_Nsupp.Text = "Supporto";
    f.PageControl1.ActivePageIndex = 1;
    f.PageControl1Change(nullptr);
    ASSERT_TRUE(f.BitBtn_Crea.Visible);
    f.BitBtn_Crea.Click();
  });
  EXPECT_EQ(qortest::Domande(), Righe{"Creazione file per la Banca terminata"});
  const Righe l = qortest::SplitLines(qortest::ReadFileBytes(dir + "banca.txt"));
  ASSERT_EQ(l.size(), 16u);
  EXPECT_EQ(l[15].substr(52, 15), "000000000001550");
  EXPECT_EQ(l[3].substr(10, 30), "Rossi Mario Srl               ");
  const Righe log = qortest::ReadLines(dati + "StRiBa.log");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("Creato il file delle Ri.Ba. per i documenti (12/2024-15/2024) bollettario A"),
            std::string::npos)
      << log[0];
}

// "Sfoglia ..." names the file (".txt" added) and shows the file button; "Storico" shows the log.
TEST_F(RiBaTest, BrowseAndHistory) {
  Fattura(12, 10, Rate(1));
  ScriviLogFile("StRiBa.log", "Creato il file delle Ri.Ba. per i documenti (1/2024) bollettario A");
  std::string filtro, storico;
  ModalDriver::ScriptDialog("TOpenDialog", [&](TCommonDialog& cd) {
    auto& d = static_cast<TOpenDialog&>(cd);
    filtro = d.Filter;
    d.FileName = dir + "marzo";
    return true;
  });
  qortest::Script<TFormAgg>([&](TFormAgg& a) {
    storico = a.Memo1.Lines.Text();
    a.ModalResult = mrCancel;
  });
  Apri("12/2024", [&](TFormRiba& f) {
    f.PageControl1.ActivePageIndex = 0;
    f.PageControl1Change(nullptr);
    EXPECT_FALSE(f.BitBtn_Crea.Visible) << "no file name yet";
    f.BitBtn2.Click();
    EXPECT_EQ(f.Edit_Nfile.Text, dir + "marzo.txt");
    EXPECT_TRUE(f.BitBtn_Crea.Visible);
    f.Button_log.Click();
  });
  EXPECT_EQ(filtro, "File Dati|*.txt;*.csv|File testo|*.txt|File csv|*.csv|Tutti i file|*.*");
  EXPECT_NE(storico.find("Creato il file delle Ri.Ba. per i documenti (1/2024)"), std::string::npos) << storico;
}

// A file that cannot be created is said, and the close does not log it as created.
TEST_F(RiBaTest, AFileNotCreatedIsNotLogged) {
  Fattura(12, 10, Rate(1));
  Apri("12/2024", [&](TFormRiba& f) {
    DatiBanca(f);
    f.Edit_Nfile.Text = dir + "manca/banca";
    f.Edit_Nsupp.Text = "Supporto";
    f.PageControl1.ActivePageIndex = 1;
    f.PageControl1Change(nullptr);
    f.BitBtn_Crea.Click();
    EXPECT_FALSE(f.FileCreato);
  });
  EXPECT_EQ(qortest::Domande(), Righe{"Errore: Impossibile creare il file per la Banca " + dir + "manca/banca.txt"});
  EXPECT_FALSE(FileExists(dati + "StRiBa.log"));
}

// Printouts 20 and 30: the title with the date and the used rows; the history says it.
TEST_F(RiBaTest, Printouts) {
  Fattura(12, 10, Rate(1));
  struct Caso {
    int pagina;
    const char* cerca;
  } casi[] = {{1, "1000"}, {3, "10,00"}};
  for (const Caso& c : casi) {
    std::string testo;
    qortest::Script<TFormAnteprimaSt>([&](TFormAnteprimaSt& a) {
      testo = a.Editor.Text();
      a.Button_esci.Click();
    });
    Apri("12/2024", [&](TFormRiba& f) {
      f.PageControl1.ActivePageIndex = c.pagina;
      f.PageControl1Change(nullptr);
      ASSERT_TRUE(f.BitBtn4.Visible);
      f.BitBtn4.Click();
    });
    LiberaFinestraAnteprimaSt();
    EXPECT_NE(testo.find("Elenco Ri.Ba. del 20/03/2024"), std::string::npos) << testo;
    EXPECT_NE(testo.find(c.cerca), std::string::npos) << testo;
  }
  const Righe log = qortest::ReadLines(dati + "StRiBa.log");
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].find("Stampato il riepilogo delle Ri.Ba. per i documenti (12/2024) bollettario A"),
            std::string::npos);
}

// Receipts built the way a user builds them, through the window to the file: every file written
// is read back as the bank reads it; a file the bank would refuse is not written, and the one
// error names the receipt and the field of each fault.
TEST_F(RiBaTest, ReceiptsThroughTheWindowToTheBank) {
  delete ArchClienti;
  qortest::ArchivioProva c = TreClienti();
  c.ElementoCampi({"Verdi Anna", "", "Via Po 2", "Torino", "TO", "10121", "C004", "", "00000", "01000"});
  c.ElementoCampi({"Neri Paolo", "", "Via Dante 4", "Bari", "BA", "7012A", "C005", "", "05424", "04000"});
  // The VAT number stored with its country and a blank, which the document header cuts to 11.
  c.ElementoCampi({"Gialli Spa", "", "Via Verdi 9", "Como", "CO", "22100", "C006", "", "05034", "11101",
                   "IT 12345670017"});
  c.ElementoCampi({"Huber Karl", "", "Hauptplatz 1", "Lienz", "", "9900", "C007", "", "05034", "11101", "12345670017"});
  ArchClienti = c.InMemoria();

  struct Caso {
    const char* nome;
    int32_t cliente;
    double totale;
    int32_t pagamento;
    std::string partitaIva, codiceFiscale;
    std::function<void(TFormRiba&)> finestra;
    Righe segnalazioni;  // none: the file is written
    int ricevute = 1;
    std::function<void(const Righe&)> controlla;
    Righe avvisi = {};  // shown while the window is worked, before the file's message
  };
  const auto dati = [](int riga, const std::string& v) {
    return [=](TFormRiba& f) { f.StringGrid_Dati.Cells(1, riga) = v; };
  };
  const std::vector<Caso> casi = {
      {"one invoice, one instalment", 1, 100, Rate(1), "12345670017", "", {}, {}, 1,
       [](const Righe& l) {
         EXPECT_EQ(l[1].substr(33, 13), "0000000010000");
         EXPECT_EQ(l[3].substr(70, 16), "12345670017     ");
       }},
      {"three instalments", 1, 100, Rate(3), "12345670017", "", {}, {}, 3,
       [](const Righe& l) { EXPECT_EQ(l[22].substr(52, 15), "000000000010000"); }},
      {"a person's tax code", 1, 80, Rate(1), "", "RSSMRA80A01F205X", {}, {}, 1,
       [](const Righe& l) { EXPECT_EQ(l[3].substr(70, 16), "RSSMRA80A01F205X"); }},
      {"VAT number with the country", 1, 80, Rate(1), "", "IT12345670017", {}, {}, 1,
       [](const Righe& l) { EXPECT_EQ(l[3].substr(70, 16), "12345670017     "); }},
      {"a long town keeps its province", 2, 50, Rate(1), "12345670017", "", {}, {}, 1,
       [](const Righe& l) { EXPECT_EQ(l[4].substr(45, 25), "San Pietro in Vincoli RA "); }},
      {"accented letters", 3, 50, Rate(2), "12345670017", "", {}, {}, 2,
       [](const Righe& l) {
         EXPECT_EQ(l[3].substr(10, 13), "Caffe' M ller");
         EXPECT_EQ(l[4].substr(10, 18), "Piazza Liberta' 3 ");
         EXPECT_EQ(l[4].substr(45, 10), "Forli' FC ");
       }},
      {"merged at opening", 1, 100, Rate(1), "12345670017", "",
       [](TFormRiba& f) {
         f.CheckBox_AccDoc.Checked = true;
         AccorpaRicevute(f);
       },
       {}, 1},
      {"debtor's VAT number with a wrong check digit", 1, 100, Rate(1), "12345670018", "", {},
       {"Codifica fiscale errata [12345670018]: Partita IVA o Codice fiscale con la cifra di controllo sbagliata "
        "[30] nella Ri.Ba. N. 1 (Rossi Mario Srl)"}},
      {"debtor without tax code", 1, 100, Rate(2), "", "", {},
       {"Codifica fiscale campo obbligatorio [30] nella Ri.Ba. N. 1 (Rossi Mario Srl)",
        "Codifica fiscale campo obbligatorio [30] nella Ri.Ba. N. 2 (Rossi Mario Srl)"}},
      {"creditor's tax code with a wrong check digit", 1, 100, Rate(1), "12345670017", "", dati(9, "12345670010"),
       {"Codifica fiscale del creditore errata [12345670010]"}},
      {"no SIA code", 1, 100, Rate(1), "12345670017", "", dati(1, ""), {"Mittente campo obbligatorio nei Dati Banca"}},
      {"amount typed and not confirmed", 1, 100, Rate(2), "12345670017", "",
       [](TFormRiba& f) { f.StringGrid_Dett.Cells(2, 2) = "12a34"; },
       {"(12a34) sul campo numerico importo [14] nella Ri.Ba. N. 2 (Rossi Mario Srl)"}},
      {"due date emptied", 1, 100, Rate(1), "12345670017", "", [](TFormRiba& f) { f.StringGrid_Dett.Cells(1, 1) = ""; },
       {"Data pagamento errata [] nella Ri.Ba. N. 1 (Rossi Mario Srl)"}},
      {"debtor's ABI of zeros", 4, 100, Rate(1), "12345670017", "", {},
       {"Codice ABI del debitore mancante nella Ri.Ba. N. 1 (Verdi Anna)"}},
      {"a letter in the postcode, numeric checks off", 5, 100, Rate(1), "12345670017", "",
       [](TFormRiba& f) { f.CheckBox_NoNum.Checked = true; },
       {"(7012A) sul campo numerico CAP [40] nella Ri.Ba. N. 1 (Neri Paolo)"}},
      {"the debtor's VAT number from the client, not the header's 11 characters", 6, 100, Rate(1), "IT 12345670", "",
       {}, {}, 1, [](const Righe& l) { EXPECT_EQ(l[3].substr(70, 16), "12345670017     "); }},
      {"a postcode of four digits", 7, 100, Rate(1), "", "", {},
       {"CAP errato [9900]: il CAP ha 5 cifre nella Ri.Ba. N. 1 (Huber Karl)"}},
      {"an amount typed longer than the field", 1, 100, Rate(2), "12345670017", "",
       [](TFormRiba& f) { Digita(f, 2, 2, "12345678901234"); },
       {"Lunghezza errata [12345678901234] sul campo importo [14] nella Ri.Ba. N. 2 (Rossi Mario Srl)"}, 2, {},
       {"Errore: Lunghezza errata [12345678901234]: il numero ha più di 13 cifre e non viene accorciato; il file per "
        "la Banca non può essere creato finché non lo si corregge"}},
  };
  int numero = 30;
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    ++numero;
    qortest::DocumentoProva(numero)
        .Destinatario(k.cliente)
        .NumeroStampato()
        .Data(10, 2, 2024)
        .Testata([&](RecTestataDoc& t) {
          t.TotaleDocumento = k.totale;
          t.CodiceScadenze = k.pagamento;
          t.NomeDocumento = "Fattura";
          t.PartitaIva = k.partitaIva;
          t.CodiceFiscale = k.codiceFiscale;
        })
        .Salva();
    const std::string nome = dir + "caso" + std::to_string(numero);
    ModalDriver::Reset();
    std::string attesa;
    Apri(std::to_string(numero) + "/2024", [&](TFormRiba& f) {
      DatiBanca(f);
      if (k.finestra) k.finestra(f);
      f.Edit_Nfile.Text = nome;
      f.Edit_Nsupp.Text = "Supporto";
      f.PageControl1.ActivePageIndex = 1;
      f.PageControl1Change(nullptr);
      f.BitBtn_Crea.Click();
      EXPECT_EQ(f.FileCreato, k.segnalazioni.empty());
      attesa = FinestraAttesa() ? FinestraAttesa()->LabelMessaggio.Caption : "";
    });
    Righe domande = qortest::Domande();
    ASSERT_EQ(domande.size(), 1u + k.avvisi.size()) << (domande.empty() ? "" : domande[0]);
    EXPECT_EQ(Righe(domande.begin(), domande.begin() + static_cast<std::ptrdiff_t>(k.avvisi.size())), k.avvisi);
    domande.erase(domande.begin(), domande.begin() + static_cast<std::ptrdiff_t>(k.avvisi.size()));
    if (!k.segnalazioni.empty()) {
      EXPECT_FALSE(FileExists(nome + ".txt"));
      EXPECT_EQ(domande[0].rfind("Errore: Il file per la Banca " + nome + ".txt non è stato creato", 0), 0u)
          << domande[0];
      for (const std::string& s : k.segnalazioni) EXPECT_NE(domande[0].find("\n" + s), std::string::npos) << domande[0];
      continue;
    }
    EXPECT_EQ(domande[0], "Creazione file per la Banca terminata");
    EXPECT_EQ(attesa, "Stampa Record EF");
    const std::string byte = qortest::ReadFileBytes(nome + ".txt");
    EXPECT_EQ(qortest::VerificaFileCbiRiBa(byte), Righe{});
    const Righe l = qortest::SplitLines(byte);
    ASSERT_EQ(l.size(), static_cast<size_t>(k.ricevute * 7 + 2));
    if (k.controlla) k.controlla(l);
  }
}

}  // namespace qoRiBa_test

namespace qoRiBa_test {

// The window keeps its receipts compact and reads them for the file where they are: the file it
// writes is, byte for byte, the one the same rows give as plain texts, after merging, deleting and
// editing; and the bank takes it.
TEST_F(RiBaTest, TheWindowsFileIsTheOneItsRowsGive) {
  delete ArchClienti;
  ArchClienti = TreClienti().InMemoria();
  std::string lista;
  // Long enough for the clients to be looked up by code.
  for (int n = 1; n <= 70; ++n) {
    Fattura(n, 100 + n * 7.25, Rate(n % 4 + 1), n % 3 + 1);
    lista += (n > 1 ? "-" : "") + std::to_string(n) + "/2024";
  }
  // The file from the window, then from its rows as plain texts.
  const auto scrivi = [&](TFormRiba& f, const std::string& nome) {
    f.Edit_Nfile.Text = dir + nome;
    f.BitBtn_Crea.Click();
    RecDatiFileRiBa d;
    for (int r = 1; r < f.StringGrid_Dett.RowCount; ++r) d.Righe.push_back(f.StringGrid_Dett.Rows(r));
    for (int r = 1; r <= kRigheBancaRiBa; ++r) d.Banca[static_cast<size_t>(r)] = f.StringGrid_Dati.Cells(1, r);
    d.DataCreazione = "20/03/2024";
    d.NomeSupporto = "Supporto";
    EXPECT_TRUE(ScriviFileRiBa(dir + nome + "-righe.txt", d));
  };
  Apri(lista, [&](TFormRiba& f) {
    DatiBanca(f);
    f.Edit_Nsupp.Text = "Supporto";
    f.Edit_Nfile.Text = "x";
    f.PageControl1.ActivePageIndex = 1;
    f.PageControl1Change(nullptr);
    f.StringGrid_Dett.Row = 4;
    f.BitBtn5.Click();
    Digita(f, 7, 2, "Corso Garibaldi 12");
    Digita(f, 2, 3, "4321");
    Digita(f, 15, 5, "CIRCUITO7");  // a column the receipts leave blank
    scrivi(f, "elenco");
    f.BitBtn3.Click();
    scrivi(f, "accorpate");
  });
  EXPECT_EQ(qortest::Domande(), Righe(4, "Creazione file per la Banca terminata"));
  for (const auto& [nome, ricevute] : {std::pair{"elenco", 174}, {"accorpate", 12}}) {
    SCOPED_TRACE(nome);
    const std::string finestra = qortest::ReadFileBytes(dir + nome + ".txt");
    EXPECT_EQ(qortest::VerificaFileCbiRiBa(finestra), Righe{});
    EXPECT_EQ(finestra.size(), static_cast<size_t>(ricevute * 7 + 2) * 122);
    EXPECT_TRUE(finestra == qortest::ReadFileBytes(dir + nome + "-righe.txt"));
    EXPECT_NE(finestra.find("Corso Garibaldi 12"), std::string::npos);
    EXPECT_NE(finestra.find("CIRCUITO7"), std::string::npos);
    EXPECT_NE(finestra.find("Piazza Liberta' 3"), std::string::npos);
    EXPECT_NE(finestra.find("San Pietro in Vincoli RA"), std::string::npos);
  }
}

}  // namespace qoRiBa_test

namespace qoRiBa_test {

// The bank is asked only what the client still owes: a credit note gives no receipt, a document
// collected in full none, and what was collected on account pays the first instalments. Each
// document left out or reduced is named before the file is written, and the file's total is what
// is owed on the invoices it carries.
TEST_F(RiBaTest, TheBankIsAskedOnlyWhatIsStillOwed) {
  struct Documento {
    int32_t numero;
    double totale;
    int32_t pagamento;
    double incassato;
    bool saldo, notaCredito;
  };
  struct Caso {
    const char* nome;
    std::vector<Documento> documenti;
    Righe importi, scadenze, numeri;  // the receipts' cents, due dates and receipt numbers
    std::string totale;              // the window's total
    const char* efTotale;            // cents in the file's closing record
    Righe avvisi;                    // after "Ri.Ba. solo per quanto è ancora dovuto:"
  };
  const std::vector<Caso> casi = {
      {"an invoice in two instalments, a credit note, one collected in full, one on account",
       {{12, 1000, Rate(2), 0, false, false},
        {13, 200, Rate(1), 0, false, true},
        {14, 600, Rate(1), 600, true, false},
        {15, 500, Rate(1), 200, false, false}},
       {"50000", "50000", "30000"},
       {"10/03/2024", "10/04/2024", "10/03/2024"},
       {"122401", "122402", "152401"},
       "Totale 1 300,00   su 3 RiBa",
       "000000000130000",
       {"Fattura N.13 del 10/02/2024: nota di credito di 200,00, nessuna Ri.Ba. (da rimborsare o da detrarre a mano "
        "dalle Ri.Ba. del cliente)",
        "Fattura N.14 del 10/02/2024: incassato per intero, nessuna Ri.Ba.",
        "Fattura N.15 del 10/02/2024: incassati 200,00 di 500,00, Ri.Ba. per i 300,00 ancora dovuti"}},
      // The first of 2 x 400,00 returned and collected again later: the 400,00 still owed.
      {"a returned instalment presented again",
       {{16, 800, Rate(2), 400, false, false}},
       {"40000"},
       {"10/04/2024"},
       {"162402"},
       "Totale 400,00   su 1 RiBa",
       "000000000040000",
       {"Fattura N.16 del 10/02/2024: incassati 400,00 di 800,00, Ri.Ba. per i 400,00 ancora dovuti"}},
      // 33,33 + 33,33 + 33,34: the 40,00 collected pays the first and 6,67 of the second.
      {"a part payment reaching into the second instalment",
       {{17, 100, Rate(3), 40, false, false}},
       {"2666", "3334"},
       {"10/04/2024", "10/05/2024"},
       {"172402", "172403"},
       "Totale 60,00   su 2 RiBa",
       "000000000006000",
       {"Fattura N.17 del 10/02/2024: incassati 40,00 di 100,00, Ri.Ba. per i 60,00 ancora dovuti"}},
      // Closed "a Saldo" with a rebate: nothing is owed although less was collected.
      {"closed a saldo for less, beside an invoice owed in full",
       {{18, 1000, Rate(1), 950, true, false}, {19, 250, Rate(1), 0, false, false}},
       {"25000"},
       {"10/03/2024"},
       {"192401"},
       "Totale 250,00   su 1 RiBa",
       "000000000025000",
       {"Fattura N.18 del 10/02/2024: incassato per intero, nessuna Ri.Ba."}},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    std::string lista;
    for (const Documento& d : k.documenti) {
      qortest::DocumentoProva(d.numero)
          .Destinatario(1)
          .NumeroStampato()
          .Data(10, 2, 2024)
          .Testata([&](RecTestataDoc& t) {
            t.TotaleDocumento = d.totale;
            t.CodiceScadenze = d.pagamento;
            t.NomeDocumento = "Fattura";
            t.PartitaIva = "12345670017";
            t.ImportoPagamento = d.incassato;
            t.Incassato = d.saldo;
            t.NotaCredito = d.notaCredito;
          })
          .Salva();
      lista += (lista.empty() ? "" : "-") + std::to_string(d.numero) + "/2024";
    }
    const std::string nome = dir + "dovuto" + std::to_string(k.documenti[0].numero);
    ModalDriver::Reset();
    Apri(lista, [&](TFormRiba& f) {
      // Named before anything else is done in the window.
      Righe avvisi = qortest::Domande();
      ASSERT_EQ(avvisi.size(), 1u);
      std::string atteso = "Attenzione: Ri.Ba. solo per quanto è ancora dovuto:";
      for (const std::string& a : k.avvisi) atteso += "\n" + a;
      EXPECT_EQ(avvisi[0], atteso);
      const TStringGrid& d = f.StringGrid_Dett;
      const int n = static_cast<int>(k.importi.size());
      EXPECT_EQ(Colonna(d, 2, 1, n + 1), [&] { Righe v = k.importi; v.push_back(""); return v; }());
      EXPECT_EQ(Colonna(d, 1, 1, n), k.scadenze);
      EXPECT_EQ(Colonna(d, 14, 1, n), k.numeri);
      EXPECT_EQ(f.Label_Tot.Caption, k.totale);
      EXPECT_EQ(f.Label5.Caption, k.totale);
      DatiBanca(f);
      f.Edit_Nfile.Text = nome;
      f.Edit_Nsupp.Text = "Supporto";
      f.PageControl1.ActivePageIndex = 1;
      f.PageControl1Change(nullptr);
      f.BitBtn_Crea.Click();
      EXPECT_TRUE(f.FileCreato);
    });
    const std::string byte = qortest::ReadFileBytes(nome + ".txt");
    EXPECT_EQ(qortest::VerificaFileCbiRiBa(byte), Righe{});
    const Righe l = qortest::SplitLines(byte);
    ASSERT_EQ(l.size(), k.importi.size() * 7 + 2);
    EXPECT_EQ(qortest::ColonneCbi(l.back(), 53, 67), k.efTotale);
  }
}

}  // namespace qoRiBa_test

namespace qoRiBa_test {

// The bank is asked cents that add up to the invoice, whatever the totals' format and "Troncare
// la parte non visualizzata dei decimali" say: each instalment but the last is the total divided
// by their number rounded to the cent, the last the rest (worked by hand below). The window's
// cells and label, and the file's "14" records as the bank reads them.
TEST_F(RiBaTest, InstalmentsInCentsAddUpToTheInvoiceWhateverTheTotalsFormat) {
  struct Caso {
    const char* nome;
    double totale;
    int rate;
    bool tronca;        // "Troncare la parte non visualizzata dei decimali"
    int formatoTotali;  // "Totali Documenti"
    std::vector<int64_t> centesimi;
    const char* etichetta;
  };
  const std::vector<Caso> casi = {
      {"12,20 in three, Troncare off", 12.20, 3, false, 12, {407, 407, 406}, "Totale 12,20   su 3 RiBa"},
      {"12,20 in three, totals with three decimals", 12.20, 3, true, 15, {407, 407, 406}, "Totale 12,200   su 3 RiBa"},
      {"61,00 in three, Troncare off", 61, 3, false, 12, {2033, 2033, 2034}, "Totale 61,00   su 3 RiBa"},
      {"100,00 in three, Troncare off", 100, 3, false, 12, {3333, 3333, 3334}, "Totale 100,00   su 3 RiBa"},
      {"10,00 in six, Troncare off", 10, 6, false, 12, {167, 167, 167, 167, 167, 165}, "Totale 10,00   su 6 RiBa"},
      {"1 234,57 in four, totals with three decimals", 1234.57, 4, false, 15, {30864, 30864, 30864, 30865},
       "Totale 1 234,570   su 4 RiBa"},
  };
  int32_t numero = 60;
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    OpzioniNumeri.ArrotondamentoAttivo = k.tronca;
    ParametriSys.FormatoImporti = k.formatoTotali;
    Fattura(++numero, k.totale, Rate(k.rate));
    Righe celle, attese;
    for (int64_t c : k.centesimi) attese.push_back(std::to_string(c));
    const std::string nome = dir + "cent" + std::to_string(numero);
    ModalDriver::Reset();
    Apri(std::to_string(numero) + "/2024", [&](TFormRiba& f) {
      celle = Colonna(f.StringGrid_Dett, 2, 1, k.rate);
      EXPECT_EQ(f.StringGrid_Dett.Cells(2, k.rate + 1), "");
      EXPECT_EQ(f.Label_Tot.Caption, k.etichetta);
      DatiBanca(f);
      f.Edit_Nfile.Text = nome;
      f.Edit_Nsupp.Text = "Supporto";
      f.PageControl1.ActivePageIndex = 1;
      f.PageControl1Change(nullptr);
      f.BitBtn_Crea.Click();
      EXPECT_TRUE(f.FileCreato);
    });
    EXPECT_EQ(celle, attese);
    const std::string byte = qortest::ReadFileBytes(nome + ".txt");
    EXPECT_EQ(qortest::VerificaFileCbiRiBa(byte), Righe{});
    const Righe l = qortest::SplitLines(byte);
    ASSERT_EQ(l.size(), k.centesimi.size() * 7 + 2);
    int64_t somma = 0;
    for (size_t i = 0; i < k.centesimi.size(); ++i) {
      const std::string& r14 = l[1 + 7 * i];
      ASSERT_EQ(qortest::ColonneCbi(r14, 2, 3), "14");
      EXPECT_EQ(std::stoll(qortest::ColonneCbi(r14, 34, 46)), k.centesimi[i]) << "receipt " << i + 1;
      somma += std::stoll(qortest::ColonneCbi(r14, 34, 46));
    }
    EXPECT_EQ(somma, std::llround(k.totale * 100));
  }
}

}  // namespace qoRiBa_test
