// The About window: what it shows under each branding, its commands, and the start-up preference.
#include <gtest/gtest.h>

#include "archive/qoParUltProgramma.h"
#include "archive/qoglDoc.h"
#include "common/qoGlobal.h"
#include "common/qoVisMes.h"
#include "platform/os/Process.h"
#include "shell/Qor_Pgm.h"
#include "shell/Qor_PgmForm.h"
#include "shell/qoAbout.h"
#include "shell/qoAboutForm.h"
#include "shell/qoPgmServizi.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace {

// Opens the About window under two brandings, follows its links and changes its start-up tick.
// Each test queues its handler with qortest::Script before the call that opens the window, so
// expectations inside a handler run while the window is up and those after the call see what it
// left behind. The fixture records requests to open links, which the tests compare as strings, and
// clears that list before and after each test.
class AboutTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    SetShellOpenRecording(true);
    ClearShellOpenRequests();
  }
  void TearDown() override {
    SetShellOpenRecording(false);
    ClearShellOpenRequests();
    ArchiviTest::TearDown();
  }
};

TEST_F(AboutTest, TheWindowShowsTheProductTheProgramDateAndTheBrandingsPages) {
  std::string data;
  LeggiDataProgramma(data);
  // Guards the comparison below: with an empty date the expected text would shrink to "Aggiornata
  // al " and prove little.
  ASSERT_FALSE(data.empty());
  const struct {
    bool principale;
    const char* nome;
    const char* invito;
    bool corsiOnline;
  } casi[] = {{true, "Q O R   8", "Per aggiornamenti e videocorsi visitate il sito:", true},
              {false, "T A R V O   5", "Per aggiornamenti visitate il sito:", false}};
  for (const auto& c : casi) {
    // An emptied Prodotto has to give the Q O R texts; the other case takes its branding from a
    // program path.
    if (c.principale) Prodotto = {};
    else ImpostaMarchio("/opt/tarvo/Tarvo");
    qortest::Script<TAboutBox>([&c, &data](TAboutBox& f) {
      EXPECT_EQ(f.Caption, "Versione");
      EXPECT_EQ(f.ProductName.Caption, c.nome);
      EXPECT_EQ(f.Version.Caption, "Versione per Linux");
      EXPECT_EQ(f.Comments.Caption, "Aggiornata al " + data);
      EXPECT_EQ(f.Label4.Caption, c.invito);
      EXPECT_EQ(f.BitBtn3.Visible, c.corsiOnline);
      EXPECT_FALSE(f.BitBtn2.Visible);  // no lessons in the program folder
      EXPECT_EQ(f.CheckBox1.Caption, "Mostra questa finestra all'avvio del programma");
      EXPECT_TRUE(f.CheckBox1.Checked);
      EXPECT_FALSE(f.Label_Memoria1.Visible);
      f.Label_MemoriaDblClick(nullptr);  // the label itself is hidden
      EXPECT_TRUE(f.Label_Memoria1.Visible);
      EXPECT_TRUE(f.Label_Memoria2.Visible);
    });
    ApriVersione();
  }
  // One window per case. Without this count a window that failed to open would skip its handler's
  // checks unnoticed.
  EXPECT_EQ(ModalDriver::ShownOf("TAboutBox").size(), 2u);
}

TEST_F(AboutTest, TheMailAndUpdateLinksOpenTheDesktopsPrograms) {
  // The ampersand and the hash have a meaning of their own in a link, so the subject must carry
  // them encoded: & as %26 and # as %23.
  OpzioniComuni.DatiIntestatario[0] = "Rossi & C. #1";
  qortest::Script<TAboutBox>([](TAboutBox& f) {
    f.Label_Email.Click();
    f.Label_acq.Click();
  });
  ApriVersione();
  ASSERT_EQ(ShellOpenRequests().size(), 2u);
  EXPECT_EQ(ShellOpenRequests()[0], "mailto:?subject=Richiesta%20Informazioni%3A%20%22Rossi%20%26%20C.%20%231%22");
  EXPECT_EQ(ShellOpenRequests()[1].rfind("https://", 0), 0u);
  // On a desktop with neither program each says so, with the subject and the address, and the
  // window stays.
  ModalDriver::Reset();
  SetShellOpenAnswer(3);
  qortest::Script<TAboutBox>([](TAboutBox& f) {
    f.Label_Email.Click();
    f.Label_acq.Click();
    EXPECT_EQ(f.ModalResult, mrNone);
  });
  ApriVersione();
  const auto errori = ModalDriver::ShownOf("TFormDomand");
  // The reset before the second run leaves only its errors here, in click order: mail first, then
  // the page.
  ASSERT_EQ(errori.size(), 2u);
  EXPECT_EQ(errori[0].Text,
            "Errore: Impossibile aprire il messaggio di posta: su questo computer non è installato un programma di "
            "posta elettronica.\nL'oggetto del messaggio è: Richiesta Informazioni: \"Rossi & C. #1\"");
  EXPECT_EQ(errori[1].Text,
            "Errore: Impossibile aprire la pagina degli aggiornamenti: su questo computer non è installato un "
            "browser.\nL'indirizzo è:\n" + IndirizzoAggiornamenti());
}

TEST_F(AboutTest, UntickingTheBoxStopsTheWindowAtTheNextStart) {
  qortest::Script<TAboutBox>([](TAboutBox& form) { form.CheckBox1.Checked = false; });
  ApriVersione();
  EXPECT_FALSE(UltPgm.MostraVersioneAvvio);
  // The start-up call and the menu item both reach the window through what the shell registers.
  RegistraServiziAvvio();
  // The first window left the preference false; it is put back so that the start-up call runs with
  // it on.
  UltPgm.MostraVersioneAvvio = true;
  Chiama(ServiziAvvio.ApriVersione);
  TForm1 f;
  f.Voce("Help/Versione")->Click();
  f.ImageLogo.Click();
  // One direct call, the start-up service, the menu item and the logo: 1 + 1 + 1 + 1 = 4.
  EXPECT_EQ(ModalDriver::ShownOf("TAboutBox").size(), 4u);
}

}  // namespace
