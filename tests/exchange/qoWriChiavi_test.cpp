/*
 * Checks how keys such as {{201*Ragione_Sociale}} become values and how they are made in the first
 * place. The number's hundreds choose the source: 2 for archive fields, 3 for questions put to the
 * user, 4 for date, progressive number and signatures, 8 for the letterhead lines. The data sits
 * in the shared DatiUnione, which the fixture fills and the tests alter before calling. Replacing
 * a whole document first collects its questions, then asks for the answers, and only then changes
 * the text.
 */
#include "exchange/qoWriChiavi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/qoParSys.h"
#include "common/qoGlobal.h"
#include "common/qoTabellForm.h"
#include "common/qsLegStrForm.h"
#include "exchange/qoWriChiaviForm.h"
#include "platform/os/Clock.h"
#include "support/ArchivioProva.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace {

class ChiaviTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    // A fixed day keeps the date of key 401 the same on both sides of a comparison, even around
    // midnight.
    SetClock(EncodeDate(2026, 3, 9));
    // Field 8 was renamed: "Città" now stands at field 3.
    DatiUnione.NomiCampi = "|Ragione Sociale|Indirizzo|Città|Cap|Provincia|Telefono|Fax|Località|";
    // Labels in keys carry underscores, so they are matched with this list. The three field lists
    // must keep the same order, since a position found in one is used in another: "Città" is third
    // here and "Torino" third among the values.
    DatiUnione.NomiCampiSottolineati = "|Ragione_Sociale|Indirizzo|Città|Cap|Provincia|Telefono|Fax|Località|";
    DatiUnione.ValoriCampi = "|Rossi Srl|Via Po 1|Torino|10100|TO|011|012|Borgo|";
    // Codes 403 to 406 read positions 1 to 4: date, Mario, Anna and an empty third signature. Code
    // 407 would be position 5, past the end, and gives nothing.
    DatiUnione.ValoriDati = "|01/02/2026|Mario|Anna||";
    DatiUnione.Progressivo = 7;
  }
  void TearDown() override {
    // The fixed clock would otherwise stay in force for tests outside this fixture.
    ResetClock();
    ArchiviTest::TearDown();
  }
  // Passing no following paragraph means that a key left open can only be cut at the end of its
  // own line.
  static std::string Sostituito(std::string riga) {
    SostituisciChiaviRiga(riga, nullptr);
    return riga;
  }
};

TEST_F(ChiaviTest, KeysOfOneLineAreReplacedByTheirValues) {
  // The letterhead lines count from 0, so 801 reads entry 0 and 808 entry 7, whereas the questions
  // count from 1 and 302 reads entry 2.
  OpzioniComuni.DatiIntestatario[0] = "Studio Bianchi";
  OpzioniComuni.DatiIntestatario[7] = "P.IVA 1";
  DatiUnione.Domande[2] = "Importo";
  DatiUnione.Risposte[2] = "100 euro";
  struct Caso {
    const char* riga;
    std::string atteso;
  } casi[] = {
      {"Spett. {{201*Ragione_Sociale}}", "Spett. Rossi Srl"},
      {"{{208*Città}}", "Torino"},                       // found by its label, not by its number
      {"{{208}}", "Borgo"},                                 // no label: the number
      {"{{401-anything}}", FormattaDataOggi()},             // the separator is not checked
      {"n. {{402*Numero_Progressivo}}", "n. 7"},
      {"{{403*Data}} {{404*Firma_1}} {{405*Firma_2}}", "01/02/2026 Mario Anna"},  // two and more keys
      {"[{{406*Firma_3}}][{{407*}}]", "[][]"},
      {"{{801*Studio_Nome}} {{808*Studio_riga_8}}", "Studio Bianchi P.IVA 1"},
      {"{{302*Importo}}", "100 euro"},
      {"a{{999*x}}b{{abc*y}}c", "abc"},                       // unknown codes give nothing
      {"fine }} e {{201*x}}", "fine }} e {{201*x}}"},         // a "}}" first ends the line
      {"{{201", ""},                                         // a key to the end of the line goes
      {"testo senza chiavi", "testo senza chiavi"},
  };
  for (const Caso& c : casi) {
    EXPECT_EQ(Sostituito(c.riga), c.atteso) << c.riga;
  }
  // Unknown codes and keys left open vanish or stay silently; no case above may raise a message.
  EXPECT_TRUE(qortest::Domande().empty());
}

TEST_F(ChiaviTest, UnknownFieldLabelShowsTheErrorAndUsesTheNumber) {
  // "Comune" is not among the names, so after the message the number decides: 208 means field 8,
  // "Borgo".
  EXPECT_EQ(Sostituito("{{208*Comune}}"), "Borgo");
  ASSERT_EQ(qortest::Domande().size(), 1u);
  EXPECT_NE(qortest::Domande()[0].find("Campo \"Comune\" non trovato"), std::string::npos);
}

TEST_F(ChiaviTest, ValueHoldingAKeyIsReplacedInTurnWithinTheLimit) {
  DatiUnione.ValoriCampi = "|{{202*x}}|fine|";
  // The label x matches no field, so the number picks the value. Field 1 yields {{202*x}}, which
  // is replaced again by field 2.
  EXPECT_EQ(Sostituito("{{201*x}}"), "fine");
  // A value that always holds itself stops after the limit of a line.
  DatiUnione.ValoriCampi = "|{{201*x}}|";
  EXPECT_EQ(Sostituito("{{201*x}}"), "{{201*x}}");
  std::string molte;
  // Five keys more than a line allows: the leftmost ones up to the limit become "b" and the last
  // five stay as typed.
  for (int i = 0; i < MaxSostituzioniRiga + 5; ++i) molte += "{{202*x}}";
  DatiUnione.ValoriCampi = "|a|b|";
  std::string resto;
  for (int i = 0; i < 5; ++i) resto += "{{202*x}}";
  EXPECT_EQ(Sostituito(molte), std::string(MaxSostituzioniRiga, 'b') + resto);
}

TEST_F(ChiaviTest, KeyBrokenOverTwoParagraphsIsRemovedWhole) {
  struct Caso {
    const char* riga;
    const char* seguente;
    const char* riga2;
    const char* seguente2;
  } casi[] = {
      {"Caro {{201*Ragio", "ne_Sociale}} saluti", "Caro ", " saluti"},
      {"Caro {{201*Ragio", "altro {{ e }}", "Caro ", "altro {{ e }}"},  // a "{{" first: kept
      {"Caro {{201*Ragio", "nessuna chiusura", "Caro ", "nessuna chiusura"},
  };
  for (const Caso& c : casi) {
    std::string a = c.riga, b = c.seguente;
    SostituisciChiaviRiga(a, &b);
    // The opening half is always cut from the first paragraph. The second loses its start up to
    // "}}" only if no "{{" comes earlier, so "ne_Sociale}} saluti" keeps " saluti". No value is
    // put in place of a broken key.
    EXPECT_EQ(a, c.riga2) << c.riga << " / " << c.seguente;
    EXPECT_EQ(b, c.seguente2) << c.riga << " / " << c.seguente;
  }
}

TEST_F(ChiaviTest, ReplacementKeepsTheFontsAroundAndOfTheKey) {
  TFont normale, grassetto;
  grassetto.Style = fsBold;
  TRichParagraph p{{"Spett. ", normale}, {"{{201*Ragione_Sociale}}", grassetto}, {", saluti", normale}};
  SostituisciChiaviRiga(p, nullptr);
  // The value takes the font of the key it replaces, and the runs beside it are neither merged nor
  // restyled.
  TRichParagraph atteso{{"Spett. ", normale}, {"Rossi Srl", grassetto}, {", saluti", normale}};
  EXPECT_EQ(p, atteso);
}

TEST_F(ChiaviTest, ProgressiveIsMarkedUsedOnlyByItsKey) {
  EXPECT_EQ(Sostituito("{{401*x}}"), FormattaDataOggi());
  EXPECT_FALSE(DatiUnione.ProgressivoUsato);
  DatiUnione.Progressivo = 0;
  EXPECT_EQ(Sostituito("{{402*x}}"), "");  // 0 shows nothing, and still counts as used
  EXPECT_TRUE(DatiUnione.ProgressivoUsato);
}

TEST_F(ChiaviTest, InsertingKeysAndData) {
  DatiUnione.InserisciChiavi = true;
  EXPECT_EQ(TestoChiave(402), "{{402*Numero_Progressivo}}");
  EXPECT_EQ(TestoChiave(201), "{{201*Ragione_Sociale}}");
  // A code without a name gets three asterisks as its label, after the one that separates it from
  // the number.
  EXPECT_EQ(TestoChiave(999), "{{999****}}");
  DatiUnione.InserisciChiavi = false;
  EXPECT_EQ(TestoChiave(201), "Rossi Srl");
  EXPECT_EQ(TestoChiave(404), "Mario");
}

TEST_F(ChiaviTest, QuestionCodeAsksItsTextAndCancelInsertsNothing) {
  DatiUnione.InserisciChiavi = true;
  std::string visto;
  qortest::Script<TFormLeggiStr>([&](TFormLeggiStr& f) {
    visto = std::string(f.Caption) + "|" + std::string(f.LabeledEdit1.EditLabel.Caption);
    f.LabeledEdit1.Text = "Data di consegna";
    f.BitBtn1.Click();
  });
  // Spaces become underscores in the key, while Domande keeps the text as typed.
  EXPECT_EQ(TestoChiave(301), "{{301*Data_di_consegna}}");
  EXPECT_EQ(visto, "Richieste aggiuntive|Domanda 1");
  EXPECT_EQ(DatiUnione.Domande[1], "Data di consegna");

  qortest::Script<TFormLeggiStr>([](TFormLeggiStr& f) { f.LabeledEdit1.Text = ""; f.BitBtn1.Click(); });
  // An empty text that is confirmed still makes a key, with a placeholder as its label.
  EXPECT_EQ(TestoChiave(303), "{{303*[...]}}");

  qortest::Script<TFormLeggiStr>([](TFormLeggiStr& f) {
    f.LabeledEdit1.Text = "altro";
    f.ModalResult = mrCancel;
  });
  bool annullata = false;
  // Cancelling differs from confirming an empty text: no key is returned, the flag is set, and the
  // typed "altro" is not stored as question 4.
  EXPECT_EQ(TestoChiave(304, &annullata), "");
  EXPECT_TRUE(annullata);
  EXPECT_EQ(DatiUnione.Domande[4], "");
}

TEST_F(ChiaviTest, QuestionsAreCollectedFromTheKeys) {
  // Questions run from 1 to 20, so 321 is ignored, and so is 3x1, which is no number.
  RaccogliDomande({"{{301*Data_consegna}} e {{305*Colore}}", "{{320*Ultima}} {{321*fuori}} {{3x1*no}}"});
  EXPECT_EQ(DatiUnione.Domande[1], "Data_consegna");
  EXPECT_EQ(DatiUnione.Domande[5], "Colore");
  EXPECT_EQ(DatiUnione.Domande[20], "Ultima");
  EXPECT_EQ(UltimaDomanda(), 20);
}

TEST_F(ChiaviTest, QuestionsWindowAnswersOrStopsTheReplacement) {
  std::vector<TRichParagraph> doc{{{"{{301*Data_consegna}}", TFont()}}, {{"{{305*Colore}} {{201*Ragione_Sociale}}", TFont()}}};
  int alto = 0;
  std::string titoli;
  qortest::Script<TFormWriDomande>([&](TFormWriDomande& f) {
    alto = f.ClientHeight();
    const TStringGrid& g = f.StringGrid1;
    // Row n of the grid holds question n, under a title row; the labels are shown with spaces for
    // underscores.
    titoli = g.Cells(0, 0) + "|" + g.Cells(1, 0) + "|" + g.Cells(0, 1) + "|" + g.Cells(0, 5);
    f.StringGrid1.Cells(1, 1) = "domani";
    f.StringGrid1.Cells(1, 5) = "rosso";
    f.BitBtn_ok.Click();
  });
  ASSERT_TRUE(SostituisciChiavi(doc));
  EXPECT_EQ(titoli, "Richiesta|Dato|Data consegna|Colore");
  // Question 5 is the highest in use, so the window makes room for five rows although only two
  // have a question: 300 + 110 - 220 + 26 = 216.
  EXPECT_EQ(alto, 300 + 22 * 5 - 220 + 26);  // sized for five rows
  EXPECT_EQ(doc[0][0].Text, "domani");
  // The answer, the space between the keys and the client's name end up as three separate runs, so
  // they are joined for the comparison.
  EXPECT_EQ(doc[1][0].Text + doc[1][1].Text + doc[1][2].Text, "rosso Rossi Srl");

  // Not confirmed: nothing replaced, the answers kept.
  std::vector<TRichParagraph> doc2{{{"{{301*Data_consegna}}", TFont()}}};
  qortest::Script<TFormWriDomande>([](TFormWriDomande& f) {
    f.StringGrid1.Cells(1, 1) = "dopodomani";
    f.ModalResult = mrCancel;
  });
  EXPECT_FALSE(SostituisciChiavi(doc2));
  EXPECT_EQ(doc2[0][0].Text, "{{301*Data_consegna}}");
  // Grid entries reach Risposte only on confirmation, so the earlier "domani" survives.
  EXPECT_EQ(DatiUnione.Risposte[1], "domani");

  // "Svuota" empties every answer.
  qortest::Script<TFormWriDomande>([](TFormWriDomande& f) {
    f.BitBtn_svuota.Click();
    f.BitBtn_ok.Click();
  });
  EXPECT_TRUE(ChiediRisposteDomande());
  EXPECT_EQ(DatiUnione.Risposte[1], "");
  EXPECT_EQ(DatiUnione.Risposte[5], "");
}

TEST_F(ChiaviTest, DatiOpensTheQuestionsCodeTable) {
  DatiUnione.Domande[2] = "Colore_preferito";
  std::string titolo;
  // The table opens inside the click on BitBtn_dati, so its script has to be queued before the
  // questions window appears.
  qortest::Script<TFormTabell>([&](TFormTabell& t) {
    titolo = t.Caption;
    t.ModalResult = mrCancel;
  });
  qortest::Script<TFormWriDomande>([](TFormWriDomande& f) {
    f.StringGrid1.Row = 2;
    f.BitBtn_dati.Click();
    f.BitBtn_ok.Click();
  });
  EXPECT_TRUE(ChiediRisposteDomande());
  // The selected row picks the question; row 2 gives "D_" followed by its label with spaces.
  EXPECT_EQ(titolo, "Tabella D_Colore preferito");
}

TEST_F(ChiaviTest, NoQuestionsNoWindow) {
  std::vector<TRichParagraph> doc{{{"{{201*Ragione_Sociale}}", TFont()}}};
  EXPECT_TRUE(SostituisciChiavi(doc));  // an unscripted window would be recorded and fail the test
  EXPECT_EQ(doc[0][0].Text, "Rossi Srl");
  EXPECT_TRUE(ModalDriver::Shown().empty());
}

TEST_F(ChiaviTest, MergeDataOfAnElement) {
  qortest::ArchivioProva prova("CLIENTI", AClienti7,
                               {{"Ragione Sociale", 20}, {"Indirizzo sede", 20}, {"Email", 20, 0}});
  prova.Elemento({"Rossi Srl", "Via | Po", "a@x.it"});
  RecArchivio* a = prova.InMemoria();
  a->DAT.iNcEmail = 3;
  ParametriSys.FirmaLettere1 = "Il titolare";
  PreparaDatiUnione(a, a->PE, "09/03/2026", 4);
  EXPECT_EQ(DatiUnione.NomiCampi, "|Ragione Sociale|Indirizzo sede|Email|");
  EXPECT_EQ(DatiUnione.NomiCampiSottolineati, "|Ragione_Sociale|Indirizzo_sede|Email|");
  // A bar inside a value would shift the fields after it, so it becomes a space: "Via | Po" turns
  // into "Via   Po", with three spaces.
  EXPECT_EQ(DatiUnione.ValoriCampi, "|Rossi Srl|Via   Po|a@x.it|");
  // The two signatures not set keep their places as empty entries, so codes 405 and 406 still find
  // the right position.
  EXPECT_EQ(DatiUnione.ValoriDati, "|09/03/2026|Il titolare|||");
  EXPECT_EQ(DatiUnione.Email, "a@x.it");
  EXPECT_EQ(DatiUnione.Progressivo, 4);
  // InMemoria hands the archive over to the test, which has to free it.
  delete a;
}

}  // namespace
