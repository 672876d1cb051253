// The bill-of-materials tree: quantities per unit of the root, notes, unknown components and the
// depth cap that stops a bill containing itself.
#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglProd.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "masterdata/qoAlbero.h"
#include "masterdata/qoAlberoForm.h"
#include "platform/os/Clock.h"
#include "platform/ui/Forms.h"
#include "support/ArchivioProva.h"
#include "support/TestEnv.h"

namespace {

// The fixture builds an item archive in memory, so each test adds its own items and bills and then
// compares the tree as plain level and text pairs.
class AlberoTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = dati;
    // Replaces the sleep with a no-op so that no test really waits; TearDown puts the default back
    // with nullptr.
    SetSleepHook([](int) {});
    // Items: code (15), description (60).
    ArchArticoli = new RecArchivio;
    RecArchivio& a = *ArchArticoli;
    a.TipoArc7 = AArticoli78;
    a.Arita = 2;
    // Positions are 1-based and the two fields touch: 1 to 15, then 16 to 75. Articolo pads its
    // record to the same 75 characters, so the two must change together.
    a.DatiCampi[1].InizioCampo = 1, a.DatiCampi[1].LunghCampo = 15;
    a.DatiCampi[2].InizioCampo = 16, a.DatiCampi[2].LunghCampo = 60;
    a.DAT.CorrCampiDef[1] = 1, a.DAT.CorrCampiDef[3] = 2;
  }
  void TearDown() override {
    SetSleepHook(nullptr);
    ArchiviTest::TearDown();
  }
  // Both resizes also cut: a code over 15 characters loses its tail instead of pushing the
  // description out of its column.
  ELEM* Articolo(int32_t codice, const std::string& cod, const std::string& descr) {
    std::string t = cod;
    t.resize(15, ' ');
    t += descr;
    t.resize(75, ' ');
    return AccodaElemento(ArchArticoli, nullptr, codice, codice, t);
  }
  struct Comp {
    const char* codice;
    float q, perc;
    const char* um;
    const char* testo;
  };
  // Components are given by item code, not number, so a bill can name an item that was never
  // added, as IGNOTO is below.
  void Distinta(int32_t codice, std::initializer_list<Comp> componenti) {
    std::vector<qortest::ComponenteProva> v;
    for (const auto& c : componenti) v.push_back({c.codice, c.q, c.perc, 0, c.um, c.testo, 1});
    qortest::DistintaProva(codice, v);
  }
  static std::vector<std::pair<int, std::string>> Nodi(const TFormAlbero& f) {
    std::vector<std::pair<int, std::string>> r;
    for (TTreeNode* n : f.TreeView1.Items.AllNodes()) r.emplace_back(n->Level(), n->Text);
    return r;
  }
};

TEST_F(AlberoTest, QuantitiesNotesAndUnknownComponents) {
  ELEM* root = Articolo(1, "TAVOLO", "Tavolo da pranzo");
  Articolo(2, "GAMBA", "Gamba");
  Articolo(3, "VITE", "Vite 4mm");
  // Two screws plus 10 % make 2,2 per leg, and three legs give 6,6. Only the third piece of the
  // text between bars appears as the note.
  Distinta(2, {{"VITE", 2, 10, "NR", "x|y|acciaio"}});
  Distinta(1, {{"GAMBA", 3, 0, "NR", ""}, {"IGNOTO", 1, 0, "PZ", "a|b|"}});
  TFormAlbero f;
  CostruisciAlberoDistinta(f, ArchArticoli, root);
  EXPECT_EQ(f.Caption, "Esplosione distinta base");
  EXPECT_EQ(f.Label1.Caption, "Tavolo da pranzo");
  const std::vector<std::pair<int, std::string>> atteso = {
      {0, "TAVOLO -> Tavolo da pranzo"},
      {1, "GAMBA -> Gamba   {Qtà=3 NR}"},
      // 1.1 x 3 x 2 per unit of the root, with its note.
      {2, "VITE -> Vite 4mm <acciaio>   {Qtà=6,6 NR}"},
      // Unknown: an empty description, no children.
      {1, "IGNOTO ->    {Qtà=1 PZ}"},
  };
  EXPECT_EQ(Nodi(f), atteso);
  EXPECT_EQ(f.TreeView1.Items.AllNodes()[2]->ImageIndex, 2);
  EXPECT_GE(f.Height, 350);
}

TEST_F(AlberoTest, ABillContainingItselfStopsAtTwelveLevels) {
  ELEM* a = Articolo(1, "A", "Primo");
  Articolo(2, "B", "Secondo");
  Distinta(2, {{"A", 1, 0, "NR", ""}});
  // A holds B and B holds A, one child each, so the tree is a single chain with one node per
  // level.
  Distinta(1, {{"B", 1, 0, "NR", ""}});
  TFormAlbero f;
  CostruisciAlberoDistinta(f, ArchArticoli, a);
  const auto nodi = Nodi(f);
  // Must be an ASSERT: back() on an empty vector is undefined.
  ASSERT_EQ(nodi.size(), static_cast<size_t>(kLivelliAlbero));
  EXPECT_EQ(nodi.back().first, kLivelliAlbero - 1);
  // Twelve rows of 25 plus the fixed parts, at least 350 and at most nine tenths of the screen.
  EXPECT_EQ(f.Height, std::min(Screen->Height * 9 / 10, std::max(350, 12 * 25 + f.Panel1n.Height + f.Label1.Height + 28)));
}

TEST_F(AlberoTest, NoElementShowsNothingAndTheWindowOpensForOne) {
  // With no element the opening routine shows no window, whereas the builder called directly
  // leaves one "Vuoto" node.
  MostraAlberoDistinta(ArchArticoli, nullptr);
  EXPECT_TRUE(ModalDriver::ShownOf("TFormAlbero").empty());
  TFormAlbero f;
  CostruisciAlberoDistinta(f, ArchArticoli, nullptr);
  ASSERT_EQ(Nodi(f).size(), 1u);
  EXPECT_EQ(Nodi(f)[0].second, "Vuoto");
  // An item without a bill: its own node only.
  ELEM* e = Articolo(5, "SOLO", "Da solo");
  std::vector<std::string> visti;
  // Registered before the opening call, because the script drives the window while it is open; the
  // node texts are copied out there and checked afterwards.
  ModalDriver::Script("TFormAlbero", [&](TForm& w) {
    auto& t = static_cast<TFormAlbero&>(w);
    for (TTreeNode* n : t.TreeView1.Items.AllNodes()) visti.push_back(n->Text);
    t.CheckBox_Espandi.Checked = false;
    t.BitBtn_Chiudi.Click();
  });
  MostraAlberoDistinta(ArchArticoli, e);
  EXPECT_EQ(visti, std::vector<std::string>{"SOLO -> Da solo"});
}

}  // namespace
