/*
 * Checks the question and message box with no user at the screen. A test first queues a script for
 * the next TFormDomand, then calls the function that opens the box; the script runs while the box
 * is open, looks at its controls and clicks one. The script must be queued before the call,
 * because the call returns only when the box has closed. What the box leaves behind is checked
 * afterwards: the returned answer or RisultatoDomanda, the boxes recorded by ModalDriver, the beep
 * count and the log files in the test folder. A box with no script left closes by itself and
 * answers 0.
 */
#include <cstdio>

#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobal.h"
#include "platform/os/Beep.h"
#include "platform/os/Clock.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

using qortest::QorTest;

namespace qoDomand_test {
TFormDomand& Domand(TForm& f) { return dynamic_cast<TFormDomand&>(f); }

// Answers the next box by clicking one of its buttons (0 = close box).
void Rispondi(int bottone) {
  // The number is captured by value because the script runs later, when this function has already
  // returned.
  qortest::Script<TFormDomand>([bottone](TFormDomand& d) {
    // The null in front makes the button number its own index; 0 goes to Close() and is never
    // looked up here.
    TButton* b[] = {nullptr, &d.Button1_si, &d.Button2_no, &d.Button3_tutti, &d.Button4_annulla};
    if (bottone == 0)
      d.Close();
    else
      b[bottone]->Click();
  });
}

class DomandTest : public QorTest {};

TEST_F(DomandTest, ButtonsCloseUpByWhatIsShown) {
  // With all four buttons the lefts are 28, 114, 200 and 286: steps of 86, a width of 81 and a gap
  // of 5. With three, No moves to 162 and the last one shown stands at 286.
  struct Caso {
    bool tutti, annulla;
    int no, tuttiLeft;
  } casi[] = {{false, false, 286, 200}, {false, true, 162, 200}, {true, false, 162, 286}, {true, true, 114, 200}};
  for (auto c : casi) {
    qortest::Script<TFormDomand>([c](TFormDomand& d) {
      EXPECT_EQ(d.Button1_si.Left, 28);
      EXPECT_EQ(d.Button2_no.Left, c.no) << c.tutti << c.annulla;
      EXPECT_EQ(d.Button3_tutti.Visible, c.tutti);
      // The place of a hidden third button is not checked, so the 200 in the rows without it has
      // no effect.
      if (c.tutti) {
        EXPECT_EQ(d.Button3_tutti.Left, c.tuttiLeft);
      }
      EXPECT_EQ(d.Button4_annulla.Visible, c.annulla);
      // This holds when the button is hidden too: in the third row Button3_tutti takes the same
      // place, 286.
      EXPECT_EQ(d.Button4_annulla.Left, 286);
      for (TButton* b : {&d.Button1_si, &d.Button2_no, &d.Button3_tutti, &d.Button4_annulla}) {
        EXPECT_EQ(b->Top, 8);
        EXPECT_EQ(b->Width, 81);
        EXPECT_EQ(b->Height, 25);
      }
      EXPECT_TRUE(d.Image1_pi.Visible);
      EXPECT_FALSE(d.Image_Ok.Visible || d.Image_fr.Visible || d.Image_Er.Visible);
      EXPECT_FALSE(d.CheckBox1.Visible);
      EXPECT_TRUE(d.Button1_si.Enabled);
      EXPECT_EQ(d.Button1_si.Caption, "&Si");
      d.Button2_no.Click();
    });
    // Each script clicks No, so the answer is 2 whatever other buttons are shown.
    EXPECT_EQ(ChiediDomanda("Titolo", "Procedo?", c.tutti, c.annulla), 2);
  }
  auto r = ModalDriver::ShownOf("TFormDomand");
  // One box for each of the four cases; the assertion also stops the test before r[0] is read from
  // an empty list.
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].Caption, "Titolo");
  EXPECT_EQ(r[0].Text, "Procedo?");
}

TEST_F(DomandTest, AnswersOfEachButtonAndTheCloseBox) {
  // The fourth button and the close box both give 0, so a caller cannot tell one from the other.
  struct Caso {
    int bottone, atteso;
  } casi[] = {{1, 1}, {2, 2}, {3, 3}, {4, 0}, {0, 0}};
  for (auto c : casi) {
    Rispondi(c.bottone);
    EXPECT_EQ(ChiediDomanda("", "Domanda", true, true), c.atteso) << c.bottone;
  }
  Rispondi(0);
  // The yes/no form reduces the answer to a bool: the close box counts as No.
  EXPECT_FALSE(ChiediSiNo("Continuo?"));
  Rispondi(1);
  EXPECT_TRUE(ChiediSiNo("Continuo?"));
  // Unanswered: closed like the close box.
  EXPECT_EQ(ChiediDomanda("", "Nessuno risponde", false, true), 0);
  // Not scripted means that every answer queued above was used by its own box, with none left over
  // for this one.
  EXPECT_FALSE(ModalDriver::Shown().back().Scripted);
}

TEST_F(DomandTest, SaveChangesAndDeleteRowsQuestions) {
  qortest::Script<TFormDomand>([](TFormDomand& d) {
    EXPECT_EQ(d.Label1.Caption, "Salvare le modifiche");
    EXPECT_EQ(d.Button2_no.Left, 162);
    EXPECT_TRUE(d.Button4_annulla.Visible);
    EXPECT_EQ(d.Button4_annulla.Left, 286);
    EXPECT_FALSE(d.Button3_tutti.Visible);
    d.Button4_annulla.Click();
  });
  // Giving up returns 0, which a caller can tell from the 2 of "No".
  EXPECT_EQ(ChiediSalvaModifiche(), 0);
  Rispondi(1);
  EXPECT_TRUE(ConfermaCancellaRighe());
  EXPECT_EQ(ModalDriver::Shown().back().Text, "Confermi la cancellazione di tutte le righe");
}

TEST_F(DomandTest, ConfirmOverwriteAsksOnlyForAnExistingFile) {
  std::string f = dir + "esiste.txt";
  // The file does not exist yet, so the answer is yes with no box opened; this must come before
  // the file is written below.
  EXPECT_TRUE(ConfermaRiscrittura(f));
  EXPECT_TRUE(ModalDriver::Shown().empty());
  qortest::WriteFileBytes(f, "x");
  Rispondi(2);
  EXPECT_FALSE(ConfermaRiscrittura(f));
  EXPECT_EQ(ModalDriver::Shown().back().Text, "Confermi riscrittura " + f);
}

// The words in the text choose the picture, whatever their case. The error word wins over the
// warning word ("Attenzione! errore" gives 3), and it counts even in a sentence that denies it
// ("Nessun errore trovato" gives 3).
TEST_F(DomandTest, MessagePictureFollowsTheText) {
  struct Caso {
    const char* testo;
    int immagine;  // 1 information, 2 warning, 3 error
  } casi[] = {{"Operazione completata", 1},
              {"Nessun errore trovato", 3},
              {"ERRORE grave", 3},
              {"Prestare attenzione", 2},
              {"Attenzione! errore", 3}};
  for (auto c : casi) {
    qortest::Script<TFormDomand>([c](TFormDomand& d) {
      // The order makes the case's number an index; 0 is the question picture, which no message
      // here expects.
      TImage* im[] = {&d.Image1_pi, &d.Image_Ok, &d.Image_fr, &d.Image_Er};
      for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(im[i]->Visible, i == c.immagine) << c.testo << " " << i;
        // The four pictures share one place, (392 - 48) / 2 = 172, so two visible at once would
        // cover each other.
        EXPECT_EQ(im[i]->Left, (392 - 48) / 2);
      }
      EXPECT_EQ(d.Button1_si.Caption, "&Ok");
      EXPECT_EQ(d.Button1_si.Left, (392 - 81) / 2);
      EXPECT_FALSE(d.Button2_no.Visible || d.Button3_tutti.Visible || d.Button4_annulla.Visible);
      EXPECT_FALSE(d.CheckBox1.Visible);
      EXPECT_TRUE(d.Button1_si.Enabled);
      d.Button1_si.Click();
    });
    MostraMessaggio(c.testo);
  }
  // Even the messages with the error picture are silent; the beep belongs to MostraErrore and
  // MostraAttenzione, tested below.
  EXPECT_EQ(BeepCount(), 0);
}

// A message listing many lines (documents, faults) grows to show them all; a short one keeps the
// box's own size.
TEST_F(DomandTest, AMessageOfManyLinesIsShownWhole) {
  struct Caso {
    const char* nome;
    int righe;
    int larghezza, altezza, etichetta, ok;
  };
  // The box is 408 x 264 with its borders (392 inside). 12 lines of 17 pixels: 204 for the text
  // where 88 fit, so 116 more (264 + 116 = 380); 640 wide (624 inside), Ok centred at (624 - 81) / 2.
  const Caso casi[] = {{"short", 1, 408, 264, 88, (392 - 81) / 2}, {"five lines", 5, 408, 264, 88, (392 - 81) / 2},
                       {"twelve lines", 12, 640, 380, 204, (624 - 81) / 2}};
  // Five lines need 5 x 17 = 85 pixels and still fit in 88, so that row keeps the box's own size.
  for (const Caso& c : casi) {
    std::string testo = "Intestazione";
    // The heading is the first line, so counting starts at 1: twelve lines are the heading and
    // eleven documents.
    for (int i = 1; i < c.righe; ++i) testo += "\nDocumento N." + std::to_string(i);
    int larghezza = 0, altezza = 0, etichetta = 0, ok = 0;
    // Capturing by reference works here because the box opens and closes inside the call below,
    // while these variables still exist. They start at 0, so a script that did not run fails the
    // checks.
    qortest::Script<TFormDomand>([&](TFormDomand& d) {
      larghezza = d.Width, altezza = d.Height, etichetta = d.Label1.Height, ok = d.Button1_si.Left;
      d.Button1_si.Click();
    });
    MostraMessaggio(testo);
    EXPECT_EQ(larghezza, c.larghezza) << c.nome;
    EXPECT_EQ(altezza, c.altezza) << c.nome;
    EXPECT_EQ(etichetta, c.etichetta) << c.nome;
    EXPECT_EQ(ok, c.ok) << c.nome;
  }
}

// A question grows as a message does, so that what "No" and "Annulla" do is never cut off (the
// carry's question names every note): the same sizes as the message of twelve lines, the buttons
// moved together to the middle, (624 - 392) / 2 = 116 to the right; a short question as it was.
TEST_F(DomandTest, AQuestionOfManyLinesIsShownWhole) {
  struct Caso {
    const char* nome;
    int righe;
    int larghezza, altezza, si, no, annulla;
  };
  // The second row is the first moved by 116: 28 + 116 = 144, 162 + 116 = 278, 286 + 116 = 402.
  // The gaps between the buttons stay the same.
  const Caso casi[] = {{"short", 1, 408, 264, 28, 162, 286}, {"twelve lines", 12, 640, 380, 144, 278, 402}};
  for (const Caso& c : casi) {
    std::string testo = "Domanda";
    for (int i = 1; i < c.righe; ++i) testo += "\nDdT N." + std::to_string(i);
    int larghezza = 0, altezza = 0, si = 0, no = 0, annulla = 0;
    qortest::Script<TFormDomand>([&](TFormDomand& d) {
      larghezza = d.Width, altezza = d.Height;
      si = d.Button1_si.Left, no = d.Button2_no.Left, annulla = d.Button4_annulla.Left;
      d.Button2_no.Click();
    });
    EXPECT_EQ(ChiediDomanda("Riporto", testo, false, true), 2) << c.nome;
    EXPECT_EQ(larghezza, c.larghezza) << c.nome;
    EXPECT_EQ(altezza, c.altezza) << c.nome;
    EXPECT_EQ(si, c.si) << c.nome;
    EXPECT_EQ(no, c.no) << c.nome;
    EXPECT_EQ(annulla, c.annulla) << c.nome;
  }
}

TEST_F(DomandTest, OkStaysDisabledUntilTheMessageIsMarkedRead) {
  qortest::Script<TFormDomand>([](TFormDomand& d) {
    EXPECT_TRUE(d.CheckBox1.Visible);
    EXPECT_EQ(d.CheckBox1.Caption, "Messaggio letto");
    EXPECT_FALSE(d.CheckBox1.Checked);
    EXPECT_FALSE(d.Button1_si.Enabled);
    d.Button1_si.Click();  // a disabled button does nothing
    // Still mrNone: the click gave no result, so the box has not been answered.
    EXPECT_EQ(d.ModalResult, mrNone);
    d.CheckBox1.Click();
    EXPECT_TRUE(d.Button1_si.Enabled);
    // Taking the mark away disables Ok again, so the state follows the box and not just its first
    // click.
    d.CheckBox1.Click();
    EXPECT_FALSE(d.Button1_si.Enabled);
    d.CheckBox1.Click();
    d.Button1_si.Click();
    EXPECT_NE(d.ModalResult, mrNone);
  });
  MostraMessaggioOk("Avviso", "Leggere con cura", true);
  // The answer is read from the global RisultatoDomanda, since the call's own result is not used
  // here.
  EXPECT_EQ(RisultatoDomanda, 1);
  // The close box still closes it.
  MostraMessaggioOk("Avviso", "Leggere con cura", true);
  // The only script was used by the first box, so this one closes unanswered although unmarked,
  // and its 0 replaces the earlier 1.
  EXPECT_EQ(RisultatoDomanda, 0);
}

TEST_F(DomandTest, ErrorBeepsShowsAndLogsADatedLine) {
  // A fixed clock lets the log be compared byte for byte, with the zeros in front: 9, 5, 3 is
  // written 09:05:03.
  SetClock(EncodeDate(2026, 3, 7) + EncodeTime(9, 5, 3, 0));
  std::string log = dir + "ErrorNumGlobal.tmp";
  EXPECT_EQ(PercorsoLogErrori(), log);
  MostraErrore("Archivio occupato");
  EXPECT_EQ(BeepCount(), 1);
  auto r = ModalDriver::Shown().back();
  EXPECT_EQ(r.Caption, "Errore");
  EXPECT_EQ(r.Text, "Errore: Archivio occupato");
  // The log keeps the bare text; the "Errore: " in front is only in the box.
  EXPECT_EQ(qortest::ReadFileBytes(log), "07/03/2026 09:05:03 - Archivio occupato\r\n");
  MostraAttenzione("Disco quasi pieno");
  EXPECT_EQ(BeepCount(), 2);
  EXPECT_EQ(ModalDriver::Shown().back().Text, "Attenzione: Disco quasi pieno");
  EXPECT_EQ(ModalDriver::Shown().back().Caption, "");
  MostraErrore("Secondo");
  // The whole file is compared, which also proves that the warning in between beeped and was shown
  // but left no line.
  EXPECT_EQ(qortest::ReadFileBytes(log),
            "07/03/2026 09:05:03 - Archivio occupato\r\n07/03/2026 09:05:03 - Secondo\r\n");
}

TEST_F(DomandTest, LogLinesWithAndWithoutTimeAndAnUnwritableLog) {
  ScriviRigaLog("riga semplice", dir + "a.log", false);
  ScriviRigaLog("con ora", dir + "a.log", true);
  std::string t = qortest::ReadFileBytes(dir + "a.log");
  const std::string prima = "riga semplice\r\n";
  ASSERT_EQ(t.substr(0, prima.size()), prima);
  // "gg/mm/aaaa hh:nn:ss - con ora"
  std::string seconda = t.substr(prima.size());
  int g, m, a, h, n, sec;
  char testo[16] = {};
  // Seven fields must be read. The text stops at the carriage return and takes at most 15
  // characters, leaving room in testo for the closing zero.
  ASSERT_EQ(std::sscanf(seconda.c_str(), "%2d/%2d/%4d %2d:%2d:%2d - %15[^\r]", &g, &m, &a, &h, &n, &sec, testo), 7) << t;
  EXPECT_STREQ(testo, "con ora");
  // %2d accepts one digit as well, so the length is what proves that the fields are padded with
  // zeros. The clock is not set here, so only the form of the time can be checked.
  EXPECT_EQ(seconda.size(), std::string("01/01/2026 00:00:00 - con ora\r\n").size());
  ScriviRigaLog("perso", dir + "manca/cartella/x.log", true);  // silently skipped
  SUCCEED();
}

TEST_F(DomandTest, ExceptionInAClickHandlerBecomesAnErrorBox) {
  TForm f("TFormProva");
  TButton b(&f);
  int dopo = 0;
  b.OnClick = [](TObject*) { throw std::runtime_error("Valore numerico errato (x)"); };
  TButton b2(&f);
  b2.OnClick = [&](TObject*) { ++dopo; };
  ModalDriver::Script("TFormProva", [&](TForm&) {
    // The exception must not leave this call, or the second click would not run and dopo would
    // stay 0. The error box has no script and closes by itself within the click.
    b.Click();
    b2.Click();  // the form is still working after the error
  });
  // The script closes nothing and sets no result; the form then ends as cancelled.
  EXPECT_EQ(f.ShowModal(), mrCancel);
  EXPECT_EQ(dopo, 1);
  auto errori = ModalDriver::ShownOf("TFormDomand");
  ASSERT_EQ(errori.size(), 1u);
  EXPECT_EQ(errori[0].Text, "Errore: Valore numerico errato (x)");
  EXPECT_NE(qortest::ReadFileBytes(dir + "ErrorNumGlobal.tmp").find(" - Valore numerico errato (x)\r\n"), std::string::npos);
}

TEST_F(DomandTest, TakesTheWindowColoursWhenShown) {
  // The four colours share no byte, so one put in another's place would show. They are set before
  // the box opens because it takes them when shown.
  ColoriFinestre.ColoreSfondo = 0x010203;
  ColoriFinestre.ColoreGradInizio = 0x040506;
  ColoriFinestre.ColoreGradFine = 0x070809;
  ColoriFinestre.ColorePannello = 0x0A0B0C;
  qortest::Script<TFormDomand>([](TFormDomand& d) {
    EXPECT_EQ(d.Color, 0x010203u);
    EXPECT_EQ(d.JvGradient1.StartColor, 0x040506u);
    EXPECT_EQ(d.JvGradient1.EndColor, 0x070809u);
    EXPECT_EQ(d.Panel1n.EffectiveColor(), 0x0A0B0Cu);
    EXPECT_EQ(d.Label1.EffectiveFont().Size, 10);
  });
  MostraMessaggio("Colori");
}

}  // namespace qoDomand_test
