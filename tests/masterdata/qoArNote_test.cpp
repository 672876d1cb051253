// Element notes: the pieces and chains of the two files, the summary, the warnings and the window.
#include "archive/qoglArch.h"
#include "common/qoGlobal.h"
#include "common/qoRegistraz.h"
#include "masterdata/qoArNote.h"
#include "masterdata/qoArNoteForm.h"
#include "platform/os/QorFile.h"
#include "support/InterruzioneCorrente.h"
#include "support/DiscoPieno.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace {

class ArNoteTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    a.NUMARCH = 4;
    a.TipoArc7 = AArticoli78;
  }
  RecArchivio a;

  std::vector<RecNota> Record() {
    std::vector<RecNota> v;
    const std::string b = qortest::ReadFileBytes(PercorsoNoteTesto(&a));
    for (size_t i = 0; i + DIM_NOTA <= b.size(); i += DIM_NOTA) {
      RecNota r;
      LeggiRecordTabella(TRecBuf(b.substr(i, DIM_NOTA)), r, kCampiNota);
      v.push_back(r);
    }
    return v;
  }
  int32_t Chiave(int32_t codice) {
    const std::string b = qortest::ReadFileBytes(PercorsoNoteChiave(&a));
    return TRecBuf(b).I32(static_cast<size_t>(codice) * 4);
  }
  bool Mostrato(const std::string& parte) {
    for (auto& r : ModalDriver::Shown())
      if (r.Text.find(parte) != std::string::npos) return true;
    return false;
  }
};

TEST_F(ArNoteTest, LinesAreCutIntoPiecesOf42) {
  const std::string l42(42, 'a'), l43 = std::string(42, 'b') + "c";
  std::string s;
  ASSERT_TRUE(SalvaNoteElemento(&a, 3, {l42, l43, ""}, s));
  const auto r = Record();
  ASSERT_EQ(r.size(), 5u);  // the zero record, one piece, two pieces, the empty line
  EXPECT_EQ(qortest::ReadFileBytes(PercorsoNoteTesto(&a)).substr(0, 50), std::string(50, '\0'));
  EXPECT_EQ(Chiave(3), 1);
  EXPECT_EQ(Chiave(0), 99999999);
  EXPECT_EQ(r[1].Testo, l42);
  EXPECT_EQ(r[1].FineRiga, 1);
  EXPECT_EQ(r[1].Succ, 2);
  EXPECT_EQ(r[2].FineRiga, 0);
  EXPECT_EQ(r[3].Testo, "c");
  EXPECT_EQ(r[3].FineRiga, 1);
  EXPECT_EQ(r[4].Testo, "");
  EXPECT_EQ(r[4].Succ, 99999999);
  EXPECT_EQ(LeggiRigheNote(&a, 3), (std::vector<std::string>{l42, l43, ""}));
}

TEST_F(ArNoteTest, RewritingReusesTheChainAndAppends) {
  std::string s;
  ASSERT_TRUE(SalvaNoteElemento(&a, 2, {"uno", "due", "tre"}, s));
  ASSERT_TRUE(SalvaNoteElemento(&a, 5, {"altro"}, s));  // record 4
  // Fewer lines: the first records, the chain ending early.
  ASSERT_TRUE(SalvaNoteElemento(&a, 2, {"UNO"}, s));
  auto r = Record();
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[1].Testo, "UNO");
  EXPECT_EQ(r[1].Succ, 99999999);
  EXPECT_EQ(LeggiRigheNote(&a, 2), std::vector<std::string>{"UNO"});
  // More lines: the whole old chain (one record), then appended records.
  ASSERT_TRUE(SalvaNoteElemento(&a, 2, {"1", "2", "3"}, s));
  r = Record();
  ASSERT_EQ(r.size(), 7u);
  EXPECT_EQ(r[1].Succ, 5);  // records cut off the chain stay unreachable
  EXPECT_EQ(LeggiRigheNote(&a, 2), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(LeggiRigheNote(&a, 5), std::vector<std::string>{"altro"});
  EXPECT_EQ(Chiave(2), 1);
  // An emptied text removes the notes.
  ASSERT_TRUE(SalvaNoteElemento(&a, 2, {}, s));
  EXPECT_EQ(Chiave(2), 99999999);
  EXPECT_TRUE(LeggiRigheNote(&a, 2).empty());
  EXPECT_EQ(s, "§");
}

// A power cut at any moment of a save of an element's notes (records written over in place, added,
// linked, and the key): the notes read whole old or whole new, another element's never change, and
// a save that returned is there.
TEST_F(ArNoteTest, APowerCutLeavesTheNotesWholeOldOrNew) {
  using Righe = std::vector<std::string>;
  const qortest::CasoRighe casi[] = {
      {"notes that grow", 2, {"uno", "due"}, {"UNO", "DUE", "TRE", std::string(60, 'q')}},
      {"notes that shrink", 2, {"uno", "due", "tre"}, {"solo"}},
      {"an element's first notes: text and key", 3, {}, {"prima", "seconda"}},
  };
  for (const qortest::CasoRighe& c : casi) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    std::string s;
    ASSERT_TRUE(SalvaNoteElemento(&a, 5, {"altro"}, s));
    if (!c.prima.empty()) ASSERT_TRUE(SalvaNoteElemento(&a, c.codice, c.prima, s));
    ASSERT_TRUE(SalvaNoteElemento(&a, 6, {"dopo"}, s));  // the old notes are not at the end
    // The journal and its folder, the journal's removal; the text and the key, changed in place.
    qortest::ProvaVecchioONuovo<Righe>(
        dati, std::string("element notes save, ") + c.nome, 3 + 2,
        [&] { ASSERT_TRUE(SalvaNoteElemento(&a, c.codice, c.dopo, s)); },
        [&] { return LeggiRigheNote(&a, c.codice); }, c.prima, c.dopo,
        [&](bool, bool) {
          EXPECT_EQ(LeggiRigheNote(&a, 5), Righe{"altro"});
          EXPECT_EQ(LeggiRigheNote(&a, 6), Righe{"dopo"});
        });
  }
}

// A disk that fills at each size in turn: the notes are saved, or stay as they were and the user is
// told which file was not saved; nothing escapes as an error.
TEST_F(ArNoteTest, AFullDiskKeepsTheOldNotesAndNamesTheFile) {
  using Righe = std::vector<std::string>;
  const Righe vecchie{"uno", "due"}, nuove{"UNO", "DUE", "TRE", std::string(90, 'q')};
  std::string s;
  ASSERT_TRUE(SalvaNoteElemento(&a, 2, vecchie, s));
  const int rifiutati = qortest::PerOgniDiscoPieno(
      0, 2048, 64,
      [&] {
        std::string t;
        if (SalvaNoteElemento(&a, 2, nuove, t)) return 0;
        return Mostrato("Impossibile salvare le note nel file \"" + PercorsoNoteTesto(&a) + "\"") ? 1 : 2;
      },
      [&](bool salvato) {
        EXPECT_EQ(LeggiRigheNote(&a, 2), salvato ? nuove : vecchie);
        if (salvato) ASSERT_TRUE(SalvaNoteElemento(&a, 2, vecchie, s));
      });
  EXPECT_GT(rifiutati, 2);
}

TEST_F(ArNoteTest, ALoopingChainEnds) {
  std::string s;
  ASSERT_TRUE(SalvaNoteElemento(&a, 1, {"x", "y"}, s));
  // Record 2 points back to record 1.
  TQorFile f;
  ASSERT_TRUE(f.OpenReadWrite(PercorsoNoteTesto(&a), DIM_NOTA));
  RecNota r{1, 0, "y"};
  TRecBuf b(DIM_NOTA);
  ScriviRecordTabella(r, b, kCampiNota);
  f.CheckedWriteAt(2, b.Data());
  f.Close();
  EXPECT_LE(LeggiRigheNote(&a, 1).size(), 3u);
  // Rewriting over the loop ends too.
  ASSERT_TRUE(SalvaNoteElemento(&a, 1, {"a", "b", "c", "d"}, s));
  EXPECT_EQ(LeggiRigheNote(&a, 1), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(ArNoteTest, SummaryAndWarning) {
  EXPECT_EQ(SommarioNote({"  uno ", "due", "tre"}), "§ uno due tre");
  const std::string lunga(60, 'x');
  const std::string s = SommarioNote({lunga, lunga, "oltre"});
  EXPECT_EQ(s, "§ " + lunga + " " + lunga);  // 100 reached: the rest is left out
  EXPECT_EQ(TestoAvvisoNote("§ #A  Pagamento anticipato "), "ATTENZIONE!  Pagamento anticipato");
  EXPECT_EQ(TestoAvvisoNote("§ niente"), "");
}

TEST_F(ArNoteTest, AWarningShowsAsTheArchiveSays) {
  struct Caso {
    int modo;
    const char* finestra;
  };
  const Caso casi[] = {{0, ""}, {1, "TFormArNote"}, {2, "TFormMessagg"}, {3, "TFormMessagg"}};
  for (const Caso& c : casi) {
    ModalDriver::Reset();
    a.DAT.TpVisMessNote = c.modo;
    if (c.modo == 1)
      qortest::Script<TFormArNote>([](TFormArNote& w) {
      EXPECT_TRUE(w.RichEdit1.ReadOnly);
      EXPECT_FALSE(w.BitBtn1.Visible);
      EXPECT_EQ(w.BitBtn2.Caption, "Chiudi");
      EXPECT_TRUE(w.Label1.Visible);
    });
    std::string r;
    MostraNoteElemento("Viti", "§ #A Pagare prima", &a, r, true, 1);
    EXPECT_EQ(r, "§ #A Pagare prima");
    if (c.modo == 0) {
      EXPECT_TRUE(ModalDriver::Shown().empty());
    }
    if (c.modo >= 2) {
      EXPECT_TRUE(Mostrato("ATTENZIONE!  Pagare prima")) << c.modo;
    }
    EXPECT_EQ(ModalDriver::ShownOf("TFormArNote").size(), c.modo == 1 ? 1u : 0u);
  }
}

TEST_F(ArNoteTest, TheWindowSavesAndGivesTheSummary) {
  qortest::Script<TFormArNote>([](TFormArNote& w) {
    EXPECT_EQ(w.Caption, "Note di : Viti");
    EXPECT_FALSE(w.RichEdit1.ReadOnly);
    w.RichEdit1.Text = "prima riga\r\nseconda";
    w.BitBtn1.Click();
  });
  std::string r;
  MostraNoteElemento("Viti", "", &a, r, false, 7);
  EXPECT_EQ(r, "§ prima riga seconda");
  EXPECT_EQ(LeggiRigheNote(&a, 7), (std::vector<std::string>{"prima riga", "seconda"}));
}

TEST_F(ArNoteTest, AFailedSaveKeepsTheWindowAndWritesNothing) {
  // A code far beyond the key file is refused before any record is written.
  qortest::Script<TFormArNote>([](TFormArNote& w) {
    w.RichEdit1.Text = "testo";
    w.BitBtn1.Click();
    EXPECT_EQ(w.ModalResult, mrNone);
    EXPECT_EQ(w.RichEdit1.Lines[0], "testo");
    w.BitBtn2.Click();
  });
  std::string r;
  MostraNoteElemento("Viti", "§ vecchie", &a, r, false, 500000);
  EXPECT_EQ(r, "§ vecchie");
  EXPECT_TRUE(Mostrato("Codice interno fuori intervallo"));
  EXPECT_FALSE(FileExists(PercorsoNoteTesto(&a)));
}

}  // namespace
