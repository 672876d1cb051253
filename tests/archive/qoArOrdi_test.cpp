// The physical sort of an archive and its window.
#include "archive/qoArOrdi.h"

#include <gtest/gtest.h>

#include <vector>

#include "archive/qoArOrdiForm.h"
#include "archive/qoArcCar.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "platform/os/QorFile.h"
#include "support/ArchivioProva.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace {

// Writes a small clients archive to disk, loads it into the global ArchClienti, sorts it and
// checks the order of the linked list, the rewritten file and the messages shown. Crea must run
// before Colonna, since Colonna walks the list that Crea loads. Some tests call OrdinaArchivio
// directly; others go through MostraOrdinaArchivio, with scripted handlers standing in for the
// user. Messaggi reads back the dialog texts, so a test can also prove that nothing was reported.
class ArOrdiTest : public qortest::ArchiviTest {
 protected:
  // CLIENTI.A1K (the clients archive, so that the window's loading finds it): Numero 1..5 (a number), Nome 6..20, Citta 21..30; one record per row.
  void Crea(const std::vector<std::array<std::string, 3>>& righe) {
    qortest::ArchivioProva a("CLIENTI", AClienti7,
                             {{"Numero", 5, 0, true, 0, true}, {"Nome", 15, 0, false, 0, true},
                              {"Citta", 10, 0, false, 0, true}});
    a.CodiceRecord(2).NumeroArchivio(7).PrimoCodice(0);  // codes from 0, as raised when appended
    for (const auto& r : righe) a.Elemento({r[0], r[1], r[2]});
    ASSERT_TRUE(a.Scrivi());
    ArchClienti = new RecArchivio;
    ArchClienti->TipoArc7 = AClienti7;
    ASSERT_TRUE(CaricaArchivio(ArchClienti, "CLIENTI", false, true));
  }
  // Field n of every element, trimmed, in list order.
  std::vector<std::string> Colonna(int n) {
    std::vector<std::string> v;
    for (const ELEM* e = ArchClienti->PE; e; e = e->Psucc) {
      std::string c;
      // Fields count from 1 here, while the combo box entries in the window test count from 0.
      EstraiCampoRecordTrim(ArchClienti, e->STR_ELEM.s, n, c);
      v.push_back(c);
    }
    return v;
  }
  std::vector<std::string> Messaggi() {
    std::vector<std::string> v;
    for (const auto& r : ModalDriver::ShownOf("TFormDomand")) v.push_back(r.Text);
    return v;
  }
};

using V = std::vector<std::string>;

TEST_F(ArOrdiTest, NumbersSortByValueTextsFoldCaseAndTheFileFollowsTheList) {
  Crea({{"10", "beta", "Roma"}, {"9", "Alfa", "Milano"}, {"100", "gamma", "Asti"}, {"2", "Delta", "Roma"}});
  OrdinaArchivio(ArchClienti, 1, 1, true);
  // Compared as plain text the order would be 10, 100, 2, 9, so this result proves that the
  // numeric field is compared by value.
  EXPECT_EQ(Colonna(1), (V{"2", "9", "10", "100"}));
  // The file was rewritten in that order and read again: codes travel with their texts.
  RecArchivio letto;
  ASSERT_TRUE(CaricaArchivio(&letto, "CLIENTI", false, true));
  std::vector<int32_t> codici;
  for (const ELEM* e = letto.PE; e; e = e->Psucc) codici.push_back(e->CodiceInt);
  // Rows received codes 0 to 3 as they were written: 10 has 0, 9 has 1, 100 has 2 and 2 has 3.
  // Sorted by number, that reads 3, 1, 0, 2.
  EXPECT_EQ(codici, (std::vector<int32_t>{3, 1, 0, 2}));

  // Descending with case folding: beta before Alfa; ascending puts Alfa, beta, Delta, gamma.
  OrdinaArchivio(ArchClienti, 2, 2, false);
  // Without folding, capitals sort before small letters and the descending order would be gamma,
  // beta, Delta, Alfa.
  EXPECT_EQ(Colonna(2), (V{"gamma", "Delta", "beta", "Alfa"}));
  OrdinaArchivio(ArchClienti, 2, 2, true);
  EXPECT_EQ(Colonna(2), (V{"Alfa", "beta", "Delta", "gamma"}));
  // Two text fields: town then name.
  OrdinaArchivio(ArchClienti, 3, 2, true);
  // Asti gives gamma and Milano gives Alfa; the two Roma rows tie on the first field, and the name
  // puts beta before Delta.
  EXPECT_EQ(Colonna(2), (V{"gamma", "Alfa", "beta", "Delta"}));
  EXPECT_TRUE(Messaggi().empty());
}

TEST_F(ArOrdiTest, AnArchiveInOrderIsNeitherRewrittenNorReloaded) {
  Crea({{"1", "a", ""}, {"2", "b", ""}, {"3", "c", ""}});
  const std::string file = dati + "CLIENTI.A1R";
  std::string prima = qortest::ReadFileBytes(file);
  ELEM* primo = ArchClienti->PE;
  OrdinaArchivio(ArchClienti, 1, 1, true);
  EXPECT_EQ(ArchClienti->PE, primo);  // not reloaded: the same nodes
  EXPECT_EQ(qortest::ReadFileBytes(file), prima);
  // A rewrite keeps the previous record file as a backup with this kind of extension, so its
  // absence is further evidence that nothing was written.
  EXPECT_FALSE(FileExists(dati + "CLIENTI.Sr0"));
}

TEST_F(ArOrdiTest, ComparisonPadsNumbersAndCutsNothingWhenAsked) {
  // Blanks are trimmed before padding. Equal widths let a text comparison follow the value: 00009
  // comes before 00010.
  EXPECT_EQ(CompletaZeriSinistra(" 9 ", 5, true), "00009");
  // A number longer than the width comes back whole, because cutting digits would change its
  // value.
  EXPECT_EQ(CompletaZeriSinistra("123456", 5, true), "123456");
  EXPECT_EQ(CompletaZeriSinistra(" 9 ", 5, false), " 9 ");
  // The padding stops at 89 characters even though 200 were requested.
  EXPECT_EQ(CompletaZeriSinistra("", 200, true), std::string(89, '0'));
}

TEST_F(ArOrdiTest, MessagesComeOnlyFromTheWindow) {
  RecArchivio vuoto;
  vuoto.Arita = 3;
  OrdinaArchivio(&vuoto, 1, 1, true);
  Crea({{"2", "b", ""}, {"1", "a", ""}});
  // The archive has fields 1 to 3, so 0 and 4 fall just outside either end. Both calls must leave
  // the list as loaded, which the check on Colonna confirms.
  OrdinaArchivio(ArchClienti, 0, 1, true);
  OrdinaArchivio(ArchClienti, 1, 4, true);
  EXPECT_TRUE(Messaggi().empty());
  EXPECT_EQ(Colonna(1), (V{"2", "1"}));
  // The fifth argument turns the silent refusals above into messages.
  OrdinaArchivio(&vuoto, 1, 1, true, true);
  OrdinaArchivio(ArchClienti, 1, 9, true, true);
  EXPECT_EQ(Messaggi(), (V{"Errore: Archivio senza elementi", "Errore: Campi da ordinare non definiti"}));
}

TEST_F(ArOrdiTest, TheWindowListsActiveFieldsSortsByTheChoiceAndReportsTheTime) {
  Crea({{"1", "beta", "Roma"}, {"2", "Alfa", "Asti"}, {"3", "alfa", "Bari"}});
  ArchClienti->DAT.N1CAMPO_ORDINA = 3;
  ArchClienti->DAT.N2CAMPO_ORDINA = 0;  // not a field: position 1
  ArchClienti->DAT.ORDINA_CRESCENTE_OK = true;
  bool visto = false;
  // The handler has to be registered before MostraOrdinaArchivio, which opens the window and lets
  // it run.
  qortest::Script<TFormArOrdi>([&](TFormArOrdi& o) {
    // Without this flag the test could pass with the window never opened, as the expectations
    // inside the handler would simply not run.
    visto = true;
    EXPECT_EQ(o.Caption, "Ordina Archivio");
    ASSERT_EQ(o.ComboBox1.Items.Count(), 3);
    EXPECT_EQ(o.ComboBox1.Items[0], "01  Numero");
    EXPECT_EQ(o.ComboBox1.Text(), "03  Citta");
    EXPECT_EQ(o.ComboBox2.Text(), "01  Numero");
    EXPECT_TRUE(o.CheckBox1.Checked);
    EXPECT_FALSE(o.ProgressBar1.Visible);
    // By name, case kept: capitals first.
    o.ComboBox1.Select(1);
    o.ComboBox2.Select(1);
    o.CheckBox2.Checked = true;
    o.BitBtn1.Click();
  });
  MostraOrdinaArchivio(ArchClienti);
  EXPECT_TRUE(visto);
  // The capital A has a lower character code than the small a, so Alfa precedes alfa when case is
  // kept.
  EXPECT_EQ(Colonna(2), (V{"Alfa", "alfa", "beta"}));
  auto m = Messaggi();
  ASSERT_EQ(m.size(), 1u);
  // Just the beginning is compared, because the elapsed time that follows differs from run to run.
  EXPECT_EQ(m[0].rfind("Ordinamento terminato (", 0), 0u) << m[0];
}

TEST_F(ArOrdiTest, InNetworkUseTheWindowOpensOnlyOnTheServerAfterTheQuestion) {
  Crea({{"2", "b", ""}, {"1", "a", ""}});
  ASSERT_TRUE(CreaRecMultiUt());
  Rete.MultiUtenteOk = true;
  Rete.NumPostazione = 1;
  // Answering no to the question must stop the sort window from opening.
  qortest::Script<TFormDomand>([](TFormDomand& f) { f.Button2_no.Click(); });
  MostraOrdinaArchivio(ArchClienti);
  EXPECT_EQ(Messaggi(), (V{"Attenzione! In questa fase nessun altro utente deve essere collegato al programma. Continuo."}));
  EXPECT_TRUE(ModalDriver::ShownOf("TFormArOrdi").empty());
  // Station 1 was asked the question; station 2 is refused with an error. The earlier message
  // stays in the list, hence the check on the last one.
  Rete.NumPostazione = 2;
  MostraOrdinaArchivio(ArchClienti);
  EXPECT_EQ(Messaggi().back(), "Errore: Opzione utilizzabile solo dal Server");
  EXPECT_TRUE(ModalDriver::ShownOf("TFormArOrdi").empty());
}

}  // namespace
