// The video lessons: where they are looked for, the chooser and the desktop's player.
#include "common/qoVdMulti.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "common/qoVdMultiForm.h"
#include "common/qolibPath.h"
#include "platform/gfx/Graphics.h"
#include "platform/os/Process.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace {

// A program folder with its video folder, a PATH that holds (or not) an xdg-open, and the
// desktop's opener recorded instead of run.
class VdMultiTest : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    const char* p = std::getenv("PATH");
    pathPrima_ = p ? p : "";
    bin_ = qortest::NewTempDir("bin");
    setenv("PATH", bin_.c_str(), 1);
    SetShellOpenRecording(true);
    ClearShellOpenRequests();
    mkdir((dir + "Film").c_str(), 0755);
  }
  void TearDown() override {
    setenv("PATH", pathPrima_.c_str(), 1);
    SetShellOpenRecording(false);
    ClearShellOpenRequests();
    QorTest::TearDown();
  }
  void ConLettore() {
    qortest::WriteFileBytes(bin_ + "xdg-open", "#!/bin/sh\nexit 0\n");
    chmod((bin_ + "xdg-open").c_str(), 0755);
  }
  void Lezione(int i) { qortest::WriteFileBytes(dir + "Film/" + Filmati[i].File, "avi"); }
  std::vector<std::string> Errori() {
    std::vector<std::string> v;
    for (const auto& r : ModalDriver::ShownOf("TFormDomand")) v.push_back(r.Text);
    return v;
  }
  std::string pathPrima_, bin_;
};

TEST_F(VdMultiTest, LessonsNeedTheOpenerAndOneFileInTheVideoFolder) {
  EXPECT_EQ(CartellaFilmati(), dir + "Film");
  EXPECT_FALSE(ControllaFilmati());
  Lezione(3);
  EXPECT_FALSE(ControllaFilmati());  // no xdg-open on the path
  ConLettore();
  EXPECT_TRUE(ControllaFilmati());
  EXPECT_TRUE(EsisteFilmato("fatturazione.avi"));
  EXPECT_FALSE(EsisteFilmato("inventario.avi"));
  EXPECT_FALSE(EsisteFilmato(""));
  // Nothing installed: no window, nothing played.
  MostraFilmati();
  EXPECT_TRUE(ModalDriver::ShownOf("TFormVdMulti").empty());
}

TEST_F(VdMultiTest, FewerThanTwoLessonsPlayTheFirstAtOnce) {
  ConLettore();
  Lezione(7);
  MostraFilmati();
  EXPECT_TRUE(ModalDriver::ShownOf("TFormVdMulti").empty());
  EXPECT_EQ(ShellOpenRequests(), std::vector<std::string>{dir + "Film/inventario.avi"});
}

TEST_F(VdMultiTest, TheChooserMarksMissingLessonsAndPlaysTheChosenOne) {
  ConLettore();
  Lezione(2);
  Lezione(5);
  qortest::Script<TFormVdMulti>([](TFormVdMulti& f) {
    EXPECT_EQ(f.Caption, "Filmati Qor");
    EXPECT_EQ(f.ComboBoxEx1.Items.Count(), kNumeroFilmati);
    EXPECT_EQ(f.ComboBoxEx1.Items[0], "* Non disponibile ...");
    EXPECT_EQ(f.ComboBoxEx1.Items[2], "Trasferisci i Preventivi");
    EXPECT_EQ(f.ComboBoxEx1.ItemIndex, 2);
    EXPECT_TRUE(f.Label5.Visible);
    EXPECT_FALSE(f.Button_VideoCorsi.Visible);  // nobody opens the on-line courses
    f.ComboBoxEx1.Select(5);
    f.BitBtn1.Click();
    f.ComboBoxEx1.Select(0);  // missing: nothing is played
    f.BitBtn1.Click();
    f.BitBtn2.Click();
  });
  MostraFilmati();
  EXPECT_EQ(ModalDriver::PendingScripts(), 0);
  EXPECT_EQ(ShellOpenRequests(), std::vector<std::string>{dir + "Film/registra_pagamenti.avi"});
}

TEST_F(VdMultiTest, AllLessonsHideTheNoteAndTheOnlineCoursesButtonCallsItsHook) {
  ConLettore();
  for (int i = 0; i < kNumeroFilmati; ++i) Lezione(i);
  int aperti = 0;
  ApriVideoCorsi = [&aperti] { ++aperti; };
  qortest::Script<TFormVdMulti>([](TFormVdMulti& f) {
    EXPECT_FALSE(f.Label5.Visible);
    EXPECT_EQ(f.ComboBoxEx1.ItemIndex, 0);
    EXPECT_TRUE(f.Button_VideoCorsi.Visible);
    f.Button_VideoCorsi.Click();
    f.BitBtn2.Click();
  });
  MostraFilmati();
  EXPECT_EQ(aperti, 1);
}

// The shipped pictures, as a new program folder gets them.
TEST_F(VdMultiTest, AvailableLessonsShowTheirPictureMissingOnesNone) {
  ConLettore();
  for (int i = 0; i < kNumeroFilmati; ++i)
    qortest::WriteFileBytes(dir + "Film/" + ImmagineFilmato(i),
                            qortest::ReadFileBytes(std::string(QOR_RESOURCES_DIR) + "/Film/" + ImmagineFilmato(i)));
  for (int i : {1, 4, 10}) Lezione(i);
  // Lesson 4's picture is damaged: the lesson keeps its caption and still plays.
  qortest::WriteFileBytes(dir + "Film/" + ImmagineFilmato(4), "\x89PNG rotto");
  TFormVdMulti f;
  f.Prepara();
  ASSERT_EQ(f.ComboBoxEx1.Items.Count(), kNumeroFilmati);
  for (int i = 0; i < kNumeroFilmati; ++i) {
    SCOPED_TRACE(i);
    auto p = f.ComboBoxEx1.ItemPicture(i);
    if (i == 1 || i == 10) {
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->Width(), 48);
      EXPECT_EQ(p->Height(), 32);
      EXPECT_EQ(f.ComboBoxEx1.Items[i], Filmati[i].Didascalia);
    } else {
      EXPECT_EQ(p, nullptr);
      EXPECT_EQ(f.ComboBoxEx1.Items[i], i == 4 ? Filmati[4].Didascalia : "* Non disponibile ...");
    }
  }
  // Each lesson has a picture of its own.
  const std::string a = qortest::ReadFileBytes(dir + "Film/" + ImmagineFilmato(1));
  EXPECT_NE(a, qortest::ReadFileBytes(dir + "Film/" + ImmagineFilmato(10)));
  EXPECT_EQ(ImmagineFilmato(0), "Lezione01.png");
  EXPECT_EQ(ImmagineFilmato(10), "Lezione11.png");

  // Prepared again with fewer lessons, no picture of the earlier ones stays behind.
  unlink((dir + "Film/" + Filmati[10].File).c_str());
  f.Prepara();
  EXPECT_NE(f.ComboBoxEx1.ItemPicture(1), nullptr);
  EXPECT_EQ(f.ComboBoxEx1.ItemPicture(10), nullptr);
  EXPECT_EQ(f.ComboBoxEx1.Items[10], "* Non disponibile ...");
}

TEST_F(VdMultiTest, APlayerThatCannotStartIsReported) {
  Lezione(0);
  MostraFilmato("operazioni_preliminari.avi", 804, 605);  // no xdg-open on the path
  ASSERT_EQ(Errori().size(), 1u);
  EXPECT_NE(Errori()[0].find("Impossibile avviare il lettore video per il file " + dir + "Film/operazioni_preliminari.avi"),
            std::string::npos);
  EXPECT_TRUE(ShellOpenRequests().empty());
  // A lesson that is not there plays nothing and says nothing.
  ConLettore();
  MostraFilmato("saldi.avi", 806, 605);
  EXPECT_EQ(Errori().size(), 1u);
  EXPECT_TRUE(ShellOpenRequests().empty());
  // A desktop with no video player says so only when asked: the user learns it, with the file.
  SetShellOpenAnswer(3);
  MostraFilmato("operazioni_preliminari.avi", 804, 605);
  ASSERT_EQ(Errori().size(), 2u);
  EXPECT_EQ(Errori()[1], "Errore: Impossibile aprire il filmato: su questo computer non è installato un lettore "
                         "video.\nIl file è:\n" + dir + "Film/operazioni_preliminari.avi");
}

}  // namespace
