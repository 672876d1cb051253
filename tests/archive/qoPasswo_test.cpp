#include "archive/qoPasswo.h"

#include <gtest/gtest.h>

#include "archive/qoPasswoForm.h"
#include "common/qoGlobal.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace {

// Types a text into an edit key by key, as a user would.
void Digita(TEdit& e, const std::string& testo) {
  for (char c : testo) e.KeyPress(c);
}

class PasswoTest : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    AzzeraStatoGlobale();
  }
};

TEST_F(PasswoTest, DialogLooksAsALoginAndReturnsWhatWasTyped) {
  qortest::Script<TFormPassWord>([](TFormPassWord& d) {
    EXPECT_EQ(d.Caption, "Controllo");
    EXPECT_EQ(d.Label1.Caption, "Inserire nome utente e password");
    EXPECT_EQ(d.Label_Nome.Caption, "Nome Utente");
    EXPECT_EQ(d.Label_Password.Caption, "Password");
    EXPECT_EQ(d.CheckBox_Amministratore.Caption, "Amministratore");
    EXPECT_EQ(d.BitBtn_Ok.Caption, "OK");
    EXPECT_EQ(d.BitBtn_Annulla.Caption, "Annulla");
    EXPECT_NE(d.Edit_Password.PasswordChar, 0);
    EXPECT_EQ(d.Edit_Nome.PasswordChar, 0);
    // The proposed name is there, the box unticked, and the password is asked.
    EXPECT_EQ(d.Edit_Nome.Text, "MARIO");
    EXPECT_FALSE(d.CheckBox_Amministratore.Checked);
    EXPECT_TRUE(d.Edit_Nome.Enabled);
    EXPECT_EQ(d.ActiveControl, &d.Edit_Password);
    Digita(d.Edit_Password, "pippo ");
    EXPECT_EQ(d.Edit_Password.Text, "PIPPO ");
    d.Edit_Nome.Clear();
    Digita(d.Edit_Nome, " luì");
    EXPECT_EQ(d.Edit_Nome.Text, " LUÌ");
    d.BitBtn_Ok.Click();
  });
  std::string nome = "mario", password = "vecchia";
  EXPECT_TRUE(ChiediUtentePassword(nome, password));
  EXPECT_EQ(nome, "LUÌ");
  EXPECT_EQ(password, "PIPPO");
}

TEST_F(PasswoTest, CancelLeavesNameAndPasswordAlone) {
  qortest::Script<TFormPassWord>([](TFormPassWord& d) {
    EXPECT_EQ(d.ActiveControl, &d.Edit_Nome);  // nothing proposed: the name comes first
    Digita(d.Edit_Nome, "anna");
    d.BitBtn_Annulla.Click();
  });
  std::string nome, password = "x";
  EXPECT_FALSE(ChiediUtentePassword(nome, password));
  EXPECT_EQ(nome, "");
  EXPECT_EQ(password, "x");
  // The close box is a cancel too.
  EXPECT_FALSE(ChiediUtentePassword(nome, password));
}

TEST_F(PasswoTest, AdministratorBoxFillsAndLocksTheName) {
  qortest::Script<TFormPassWord>([](TFormPassWord& d) {
    d.CheckBox_Amministratore.Click();
    EXPECT_EQ(d.Edit_Nome.Text, "AMMINISTRATORE");
    EXPECT_FALSE(d.Edit_Nome.Enabled);
    d.CheckBox_Amministratore.Click();
    EXPECT_EQ(d.Edit_Nome.Text, "MARIO");
    EXPECT_TRUE(d.Edit_Nome.Enabled);
    d.CheckBox_Amministratore.Click();
    Digita(d.Edit_Password, "segreto");
    d.BitBtn_Ok.Click();
  });
  std::string nome = "MARIO", password;
  EXPECT_TRUE(ChiediUtentePassword(nome, password));
  EXPECT_EQ(nome, "AMMINISTRATORE");
  EXPECT_EQ(password, "SEGRETO");
}

TEST_F(PasswoTest, ProposedAdministratorStartsTickedAndUntickingEmptiesTheName) {
  qortest::Script<TFormPassWord>([](TFormPassWord& d) {
    EXPECT_TRUE(d.CheckBox_Amministratore.Checked);
    EXPECT_EQ(d.Edit_Nome.Text, "AMMINISTRATORE");
    EXPECT_FALSE(d.Edit_Nome.Enabled);
    d.CheckBox_Amministratore.Click();
    EXPECT_EQ(d.Edit_Nome.Text, "");
    EXPECT_TRUE(d.Edit_Nome.Enabled);
    Digita(d.Edit_Nome, "luca");
    d.BitBtn_Ok.Click();
  });
  std::string nome = "AMMINISTRATORE", password;
  EXPECT_TRUE(ChiediUtentePassword(nome, password));
  EXPECT_EQ(nome, "LUCA");
  EXPECT_EQ(password, "");
}

}  // namespace

namespace {
// Tab from "Nome Utente" goes to the password, not to the OK button of the bar: the controls take
// their tab places in the order the dialog puts them on.
TEST_F(PasswoTest, TabGoesFromTheNameToThePassword) {
  std::vector<TWinControl*> visti;
  qortest::Script<TFormPassWord>([&](TFormPassWord& d) {
    ASSERT_EQ(d.ActiveControl, &d.Edit_Nome);  // no name proposed: the name has the focus
    for (int i = 0; i < 4; ++i) {
      d.ActiveControl->KeyDown(VK_TAB);
      visti.push_back(d.ActiveControl);
    }
    EXPECT_EQ(visti, (std::vector<TWinControl*>{&d.Edit_Password, &d.CheckBox_Amministratore, &d.BitBtn_Ok,
                                                &d.BitBtn_Annulla}));
    d.Edit_Nome.SetFocus();
    Digita(d.Edit_Nome, "mario");
    d.Edit_Nome.KeyDown(VK_TAB);
    Digita(*static_cast<TEdit*>(d.ActiveControl), "pippo");
    d.BitBtn_Ok.Click();
  });
  std::string nome, password;
  ASSERT_TRUE(ChiediUtentePassword(nome, password));
  EXPECT_EQ(nome, "MARIO");
  EXPECT_EQ(password, "PIPPO");  // typed after Tab, it reached the password
  EXPECT_EQ(visti.size(), 4u);
}
}  // namespace
