// The groups tree: sibling numbering and the codes it gives, paths, the groups file, the code
// table written from the leaves, the window's results and the master-data hooks.
#include "cashjournal/qoRicCat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "archive/qoParSys.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoglArch.h"
#include "archive/qoglPnot.h"
#include "cashjournal/PrimaNotaProva.h"
#include "cashjournal/qoRicCatForm.h"
#include "cashjournal/qpCodMov.h"
#include "common/qoGlobal.h"
#include "masterdata/qoArModR.h"
#include "masterdata/qoRicerCond.h"
#include "platform/os/QorFile.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace qoRicCat_test {

// Drives the groups window in its two modes: movement codes, kept in the files of the account set
// active here, and search groups of an archive, kept in "CatRc" plus the archive number. The tests
// read the results from the return value, the globals and the files written in dati.
class GruppiTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    pn = std::make_unique<qortest::PrimaNotaProva>(dati);
    pn->Conti({{"C0001", "Cassa"}});
    qortest::PrimaNotaProva::Attiva("01", "Cassa", 'C', 3, 2024);
  }
  // Opens the tree, runs fn on it and gives the result.
  static int Apri(const std::function<void(TFormRicCat&)>& fn, bool anagrafica = false, bool modifica = false,
                  bool passa = false, int archivio = 0) {
    // The script is queued before the opening because the call returns only once the window has
    // closed. The last four arguments of ApriGruppiRicerca are in a different order from the
    // parameters here.
    qortest::Script<TFormRicCat>(fn);
    return ApriGruppiRicerca(archivio, false, passa, anagrafica, modifica);
  }
  // Matches the whole text and gives the first node found, or nullptr. Callers use the result
  // unchecked, so the texts they look for must be present and not repeated in a test's tree.
  static TTreeNode* Nodo(TFormRicCat& f, const std::string& testo) {
    for (TTreeNode* n : f.TreeView1.Items.AllNodes())
      if (n->Text == testo) return n;
    return nullptr;
  }
  // The selected node decides the place: Button_Sotto adds below it, Button_Gruppo beside it.
  // Editing must already be on, because in the search groups a plain selection is a choice and
  // closes the window.
  static void Aggiungi(TFormRicCat& f, const std::string& sotto, const std::string& testo, bool figlio = true) {
    f.TreeView1.Select(Nodo(f, sotto));
    f.Edit1.Text = testo;
    (figlio ? f.Button_Sotto : f.Button_Gruppo).Click();
  }
  // A pointer, so that it can be built in SetUp from dati.
  std::unique_ptr<qortest::PrimaNotaProva> pn;
};

// StateIndex stands for one character of the code: 1 to 9 are the digits and letters start at A =
// 11, so E is 15, U is 31 and V is 32. "Vendite" takes its capital V; "Varie" finds V taken and
// gets 1; "2 Cassa" gets 2, not the 13 of its C.
TEST_F(GruppiTest, SubgroupsAreNumberedAndExportTheirCodes) {
  qortest::WriteFileBytes(dati + "GruppiCodMovDefault.gmv", "15|ENTRATE\r\n31|USCITE\r\n0|COMMENTI\r\n");
  ParametriSys.GestioneCodiciMovimenti = 2;
  const int r = Apri([](TFormRicCat& f) {
    EXPECT_EQ(std::string(f.Caption), "Codici Movimento: Cassa");
    EXPECT_EQ(f.TreeView1.Items.Root(0)->ImageIndex, 0);
    EXPECT_EQ(f.TreeView1.Items.Root(2)->ImageIndex, 2);
    EXPECT_FALSE(f.BitBtn1.Visible) << "editing: no select button";
    EXPECT_TRUE(f.PanelModifica.Visible);
    EXPECT_FALSE(f.TreeView1.ReadOnly);
    for (const char* s : {"Vendite", "Varie", "2 Cassa"}) Aggiungi(f, "ENTRATE", s);
    EXPECT_EQ(Nodo(f, "Vendite")->StateIndex, 32);
    EXPECT_EQ(Nodo(f, "Varie")->StateIndex, 1);
    EXPECT_EQ(Nodo(f, "2 Cassa")->StateIndex, 2);
    Aggiungi(f, "Vendite", "Contanti");
    Aggiungi(f, "COMMENTI", "Nota");
    f.CheckBox_Esporta.Checked = true;
    f.BitBtn_Salva.Click();
  }, false, true);
  EXPECT_EQ(r, -3) << "\"Salva ed Esci\" chooses nothing";
  EXPECT_TRUE(TabellaEsportata);
  // Only leaves give a row, so "Vendite" appears just in the description of its child. The path's
  // characters are filled up to five with zeros and a final 1: E, V, C gives EVC01 and E, 1 gives
  // E1001. "USCITE" has no children and gives U0001 with a blank description; codes under
  // "COMMENTI" start with X.
  EXPECT_EQ(qortest::ReadLines(dati + "CodCassa.cmv"),
            (std::vector<std::string>{"EVC01", "Contanti - Vendite", "E1001", "Varie", "E2001", "2 Cassa", "U0001", "",
                                      "XN001", "Nota"}));
  // One tab for each level, then number and text. "COMMENTI" came from the default tree with 0 and
  // is saved with 13, the C of its name.
  EXPECT_EQ(qortest::ReadFileBytes(dati + "GruppiCodMovCodCassa.gmv"),
            "15|ENTRATE\r\n\t32|Vendite\r\n\t\t13|Contanti\r\n\t1|Varie\r\n\t2|2 Cassa\r\n31|USCITE\r\n13|COMMENTI\r\n"
            "\t24|Nota\r\n");
  EXPECT_EQ(qortest::ReadFileBytes(dati + "GruppiCodMovDefault.gmv"), "15|ENTRATE\r\n31|USCITE\r\n0|COMMENTI\r\n")
      << "the default tree is only read";
}

// A group deleted whose code December's rent still holds (UA001, 800,00): a new group added under
// the same parent never takes that code, even when its name asks for the letter, so the rent is
// never listed under it.
TEST_F(GruppiTest, ANewGroupNeverTakesACodeTheCardsStillHold) {
  ParametriSys.GestioneCodiciMovimenti = 2;
  // The posting is dated 2023 while the active period is in 2024, so codes in use must be looked
  // for beyond the current year.
  pn->Movimenti("01", {{20, 12, 2023, "UA001", 800}});
  // "Spese" holds 2 and no group holds A, so the tree alone would let "Assicurazioni" have 11;
  // only the posting stands in the way.
  qortest::WriteFileBytes(dati + "GruppiCodMovCodCassa.gmv", "15|ENTRATE\r\n31|USCITE\r\n\t2|Spese\r\n");
  Apri([](TFormRicCat& f) {
    Aggiungi(f, "USCITE", "Assicurazioni");
    EXPECT_NE(Nodo(f, "Assicurazioni")->StateIndex, 11) << "A: the code on the cards";
    EXPECT_EQ(Nodo(f, "Assicurazioni")->StateIndex, 1) << "the lowest number free and unused";
    f.CheckBox_Esporta.Checked = true;
    f.BitBtn_Salva.Click();
  }, false, true);
  const auto codici = qortest::ReadLines(dati + "CodCassa.cmv");
  EXPECT_EQ(std::find(codici.begin(), codici.end(), "UA001"), codici.end());
  EXPECT_NE(std::find(codici.begin(), codici.end(), "U1001"), codici.end());
}

TEST_F(GruppiTest, ClashesTooManySiblingsAndTooDeep) {
  TTreeView t;
  t.LoadFromText("ENTRATE\r\n\tA\r\n\tB\r\n");
  t.Items.Root(0)->StateIndex = 15;
  TTreeNode* a = t.Items.Root(0)->Item(0);
  TTreeNode* b = t.Items.Root(0)->Item(1);
  // Both siblings are forced onto 5 to make a clash. The node passed to AssegnaNumeriFratelli
  // keeps its number and the other one is moved.
  a->StateIndex = 5;
  b->StateIndex = 5;
  EsisteFileGruppi(false);
  AssegnaNumeriFratelli(t, b);
  EXPECT_EQ(b->StateIndex, 5) << "the node itself is registered first";
  EXPECT_EQ(a->StateIndex, 11) << "A gets its own letter";
  EXPECT_EQ(qortest::Domande().back(), "Attenzione! Viene cambiato il sottogruppo di A");
  // With A and B this makes 37 siblings, one more than the 36 numbers from 1 up to Z = 36.
  for (int i = 0; i < 35; ++i) t.Items.AddChild(t.Items.Root(0), "vendite varie");
  AssegnaNumeriFratelli(t, t.Items.Root(0)->Item(2));
  EXPECT_EQ(qortest::Domande().back(), "Errore: Troppe voci in questo sottogruppo");
  EXPECT_EQ(t.Items.Root(0)->Item(36)->StateIndex, 0) << "the 37th is left without a number";
  EXPECT_EQ(t.Items.Root(0)->Item(2)->StateIndex, 1) << "lower case only: the lowest free number";

  TTreeNode* n = t.Items.Root(0)->Item(0);
  // Five nested nodes under A. The parent of the last is the fourth, which lies five levels below
  // the root, one more than the four allowed.
  for (int i = 0; i < 5; ++i) {
    n = t.Items.AddChild(n, "L");
    n->StateIndex = 1;
  }
  const size_t prima = qortest::Domande().size();
  // The path runs from the node up to the root: four times 1, then A, then E.
  EXPECT_EQ(PercorsoGruppo(n->Parent()), "1111AE");
  EXPECT_EQ(qortest::Domande().size(), prima + 1);
  EXPECT_EQ(qortest::Domande().back(), "Max quattro livelli di sottogruppi");
  // The path is turned round to start from the root and cut to five characters, so EA1111 becomes
  // EA111 and the deepest level is lost.
  EXPECT_EQ(CompletaCodiceGruppo(PercorsoGruppo(n->Parent())), "EA111");
}

TEST_F(GruppiTest, MasterDataNumbersPathsAndFile) {
  qortest::WriteFileBytes(dati + "CatRc3.dat", "1|Clienti\r\n\t2|Nord\r\n5|Altri\r\n");
  ASSERT_TRUE(EsisteGruppiArchivio(3));
  EXPECT_FALSE(EsisteGruppiArchivio(4));
  const int r = Apri([](TFormRicCat& f) {
    EXPECT_EQ(std::string(f.Caption), "Gruppi per la Ricerca");
    EXPECT_FALSE(f.GroupBox1.Visible);
    EXPECT_EQ(std::string(f.Button_tutti.Caption), "-> Ricerca");
    f.CheckBox1.Checked = true;
    Aggiungi(f, "Nord", "Milano");
    // Search groups are numbered across the whole tree, not among siblings: 1, 2 and 5 are in use
    // and the new one gets 6, after the highest, not the free 3.
    EXPECT_EQ(Nodo(f, "Milano")->StateIndex, 6);
    Aggiungi(f, "Milano", "Centro", false);
    EXPECT_EQ(Nodo(f, "Centro")->StateIndex, 7);
    f.TreeView1.Select(Nodo(f, "Centro"));
    f.BitBtn1.Click();
  }, true, false, true, 3);
  EXPECT_EQ(r, 7);
  // The path goes from the chosen group up to its root. "Centro" was added beside "Milano", so its
  // parent is "Nord", 2, and 6 does not appear.
  EXPECT_EQ(GruppoScelto, "|7|2|1|");
  EXPECT_EQ(qortest::ReadFileBytes(dati + "CatRc3.dat"),
            "1|Clienti\r\n\t2|Nord\r\n\t\t6|Milano\r\n\t\t7|Centro\r\n5|Altri\r\n")
      << "a choice with editing on saves the tree";
  // Without editing a click chooses; the passing button gives -1; Annulla -3 and nothing saved.
  EXPECT_EQ(Apri([](TFormRicCat& f) { f.TreeView1.Select(Nodo(f, "Nord")); }, true, false, true, 3), 2);
  EXPECT_EQ(GruppoScelto, "|2|1|");
  EXPECT_EQ(Apri([](TFormRicCat& f) { f.Button_tutti.Click(); }, true, false, true, 3), -1);
  // The passing button also clears the path left by the previous choice.
  EXPECT_EQ(GruppoScelto, "");
  EXPECT_EQ(Apri([](TFormRicCat& f) {
    f.CheckBox1.Checked = true;
    Aggiungi(f, "Nord", "Perso");
    f.BitBtn2.Click();
  }, true, false, true, 3), -3);
  EXPECT_EQ(qortest::ReadFileBytes(dati + "CatRc3.dat").find("Perso"), std::string::npos);
}

TEST_F(GruppiTest, AnEmptiedTreeDeletesItsFile) {
  struct Caso {
    bool anagrafica;
    const char* file;
    const char* dopo;
  } casi[] = {{true, "CatRc2.dat", "<vuoto>"}, {false, "GruppiCodMovCodCassa.gmv", "DEFAULT"}};
  qortest::WriteFileBytes(dati + "GruppiCodMovDefault.gmv", "0|DEFAULT\r\n");
  for (const Caso& c : casi) {
    qortest::WriteFileBytes(dati + c.file, "1|Uno\r\n\t2|Due\r\n3|Tre\r\n");
    // Two yes answers for three nodes: deleting "Uno" takes its child "Due" with it, so only two
    // confirmations are asked.
    qortest::Rispondi(true, 2);
    Apri([](TFormRicCat& f) {
      for (const char* s : {"Uno", "Tre"}) {
        f.TreeView1.Select(Nodo(f, s));
        f.Button_Cancella.Click();
      }
      EXPECT_EQ(f.TreeView1.Items.Count(), 0);
      f.BitBtn_Salva.Click();
    }, c.anagrafica, true, false, 2);
    EXPECT_EQ(qortest::Domande().back(), "Confermi cancellazione \"Tre\"");
    // The file must go, not stay empty: at the next opening its absence brings back the default
    // tree for the codes, or the "<vuoto>" node for the search groups.
    EXPECT_FALSE(FileExists(dati + c.file)) << c.file;
    Apri([&](TFormRicCat& f) { EXPECT_EQ(f.TreeView1.Items.GetFirstNode()->Text, c.dopo); }, c.anagrafica, false,
         false, 2);
  }
}

TEST_F(GruppiTest, TreeOnlyCodesOpenEditingAndRewriteTheTable) {
  ParametriSys.GestioneCodiciMovimenti = 1;
  qortest::WriteFileBytes(dati + "GruppiCodMovCodCassa.gmv", "15|ENTRATE\r\n\t1|Vendite\r\n");
  qortest::Script<TFormRicCat>([](TFormRicCat& f) {
    EXPECT_TRUE(f.CheckBox1.Checked);
    EXPECT_FALSE(f.BitBtn1.Visible);
    f.BitBtn_Salva.Click();
  });
  EXPECT_FALSE(ApriCodiciMovimento(true)) << "\"Salva ed Esci\" chooses no group";
  // The script never touches CheckBox_Esporta, yet saving rewrites the code table. "ENTRATE" has a
  // child, so E1001 is the only row.
  EXPECT_EQ(qortest::ReadLines(dati + "CodCassa.cmv"), (std::vector<std::string>{"E1001", "Vendite"}));
}

TEST_F(GruppiTest, TheMasterDataHooks) {
  // Has to come before the calls through the global names below, which reach the groups window by
  // way of what is registered here.
  RegistraServiziGruppi();
  qortest::WriteFileBytes(dati + "CatRc1.dat", "1|Clienti\r\n\t4|Nord\r\n");
  RecArchivio a;
  // The archive number picks the file, here "CatRc1.dat".
  a.NUMARCH = 1;
  EXPECT_TRUE(::ControllaGruppiCategorie(&a));
  qortest::Script<TFormRicCat>([](TFormRicCat& f) { f.TreeView1.Select(Nodo(f, "Nord")); });
  std::string v;
  EXPECT_TRUE(::ScegliGruppoCostante(&a, v));
  EXPECT_EQ(v, "|4|1|");
  qortest::Script<TFormRicCat>([](TFormRicCat& f) {
    EXPECT_TRUE(f.Button_tutti.Visible);
    f.TreeView1.Select(Nodo(f, "Nord"));
  });
  EXPECT_EQ(::ScegliGruppoRicerca(1), 4);
  // The element window: "Associa", no passing button; the path of the chosen group.
  qortest::Script<TFormRicCat>([](TFormRicCat& f) {
    EXPECT_EQ(std::string(f.BitBtn1.Caption), "Associa");
    EXPECT_FALSE(f.Button_tutti.Visible);
    f.TreeView1.Select(Nodo(f, "Nord"));
  });
  std::string g;
  EXPECT_TRUE(::AssociaGruppoRicerca(1, g));
  EXPECT_EQ(g, "|4|1|");
  qortest::Script<TFormRicCat>([](TFormRicCat& f) { f.BitBtn2.Click(); });
  g = "prima";
  EXPECT_FALSE(::AssociaGruppoRicerca(1, g)) << "Annulla";
  EXPECT_EQ(g, "prima");
}

// "Espandi" is kept for each mode in the preferences, so it outlives the run.
TEST_F(GruppiTest, ExpandStateIsKeptPerModeInThePreferences) {
  qortest::WriteFileBytes(dati + "CatRc1.dat", "1|Clienti\r\n\t4|Nord\r\n");
  qortest::WriteFileBytes(dati + "GruppiCodMovCodCassa.gmv", "15|ENTRATE\r\n\t1|Vendite\r\n");
  // Both start as true, so that a change to one can be told from a change to the other. The first
  // is for the search groups, the second for the movement codes.
  UltRicer.RicCatVal1 = UltRicer.RicCatVal2 = true;
  Apri([](TFormRicCat& f) {
    EXPECT_TRUE(f.CheckBox_Esp.Checked);
    EXPECT_TRUE(f.TreeView1.Items.GetFirstNode()->Expanded);
    f.CheckBox_Esp.Checked = false;
    f.BitBtn2.Click();
  }, true, false, false, 1);
  // The state is stored even though the window was closed with "Annulla".
  EXPECT_FALSE(UltRicer.RicCatVal1);
  EXPECT_TRUE(UltRicer.RicCatVal2) << "the movement codes keep their own";
  Apri([](TFormRicCat& f) {
    EXPECT_FALSE(f.CheckBox_Esp.Checked);
    EXPECT_FALSE(f.TreeView1.Items.GetFirstNode()->Expanded);
    f.BitBtn2.Click();
  }, true, false, false, 1);
  Apri([](TFormRicCat& f) {
    EXPECT_TRUE(f.CheckBox_Esp.Checked);
    f.BitBtn2.Click();
  });
}

TEST_F(GruppiTest, EachModeKeepsAPlaceOfItsOwn) {
  // The place is stored under the window's name: "S" for the search groups, "N" for the codes.
  std::string nomi[2];
  Apri([&](TFormRicCat& f) {
    nomi[0] = f.Name;
    f.BitBtn2.Click();
  }, true, false, false, 1);
  Apri([&](TFormRicCat& f) {
    nomi[1] = f.Name;
    f.BitBtn2.Click();
  });
  EXPECT_EQ(nomi[0], "FormRicCatS");
  EXPECT_EQ(nomi[1], "FormRicCatN");
}

}  // namespace qoRicCat_test
