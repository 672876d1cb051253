// The main window's captions, status bar, kept choices, menus and geometry, and the working-folder
// window, driven headless.
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "common/HelpHtml.h"
#include "common/qoGlobal.h"
#include "common/qoNonDisp.h"
#include "common/qoVdMulti.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "masterdata/qoCateg.h"
#include "platform/os/Process.h"
#include "platform/os/QorFile.h"
#include "shell/Qor_Pgm.h"
#include "shell/Qor_PgmForm.h"
#include "shell/qoDirLav.h"
#include "shell/qoDirLavForm.h"
#include "shell/qoPgmServizi.h"
#include "support/TestEnv.h"

namespace {

class PrincipaleTest : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    AzzeraStatoMenuPrincipale();
    UltPgm = RecUltimaPgm{};
  }
  void TearDown() override {
    AzzeraStatoMenuPrincipale();
    QorTest::TearDown();
  }
  static int Messaggi(const std::string& testo) {
    int n = 0;
    for (auto& r : ModalDriver::Shown())
      if (r.Text.find(testo) != std::string::npos) ++n;
    return n;
  }
};

TEST_F(PrincipaleTest, CaptionAndStatusBarFollowNetworkUse) {
  TForm1 f;
  EXPECT_EQ(f.ClientWidth(), 923);
  EXPECT_EQ(f.ClientHeight(), 743);
  f.AggiornaDidascalieCategorie();
  EXPECT_EQ(f.Caption, "QOR 8 - Qorvane");
  Rete.MultiUtenteOk = true;
  Rete.NumPostazione = 2;
  Rete.NumeroPostazioni = 3;
  OpzioniComuni.NomeUtentePostazione = "CASSA";
  f.AggiornaDidascalieCategorie();
  EXPECT_EQ(f.Caption, "QOR 8 - Qorvane - Utente 2-3 CASSA");
  f.StatusBar1.Width = 0;
  f.AggiornaBarraStato();
  std::vector<int> base;
  for (auto& p : f.StatusBar1.Panels) base.push_back(p.Width);
  f.StatusBar1.Width = 2000;
  f.AggiornaBarraStato();
  ASSERT_EQ(f.StatusBar1.Panels.size(), 4u);
  EXPECT_EQ(f.StatusBar1.Panels[0].Text.rfind(" Versione: Multiutente 3 utenti del ", 0), 0u);
  EXPECT_EQ(f.StatusBar1.Panels[1].Text, " Origine: " + CartelleProgramma.CartellaProgramma);
  EXPECT_EQ(f.StatusBar1.Panels[2].Text, " Lavoro: " + Cartelle.CartellaServer);
  EXPECT_EQ(f.StatusBar1.Panels[3].Text, "");
  // The rest of a wide bar is shared among the three panels.
  const int resto = 2000 - base[0] - base[1] - base[2];
  for (int i = 0; i < 3; ++i) EXPECT_EQ(f.StatusBar1.Panels[i].Width, base[i] + resto * base[i] / 2000) << i;
  // Station 2: the integrity check hidden, the structure items disabled, unlocking shown.
  f.AggiornaMenuPostazione();
  EXPECT_FALSE(f.Voce("Utilità/Controllo Archivi")->Visible);
  EXPECT_FALSE(f.Voce("Archivi/Clienti/Lunghezza  \"")->Enabled);
  EXPECT_TRUE(f.Voce("Utilità/Sblocca Archivi")->Visible);
  EXPECT_FALSE(f.Voce("Utilità/Metti in Pausa")->Visible);
  Rete.NumPostazione = 1;
  Accesso.ControlloAccessiOk = true;
  f.AggiornaMenuPostazione();
  EXPECT_TRUE(f.Voce("Utilità/Controllo Archivi")->Visible);
  EXPECT_TRUE(f.Voce("Archivi/Clienti/Lunghezza  \"")->Enabled);
  EXPECT_TRUE(f.Voce("Utilità/Metti in Pausa")->Visible);
}

TEST_F(PrincipaleTest, ArchiveHeadingsOfTheSideBar) {
  const std::pair<const char*, const char*> casi[] = {
      {"Clienti", "C L I E N T I"},
      {"Clienti e Contatti", "CLIENTI E CONTATTI"},
      {"Nome di un archivio davvero troppo lungo per starci", "NOME DI UN ARCHIVIO DAVVERO ..."}};
  for (auto [nome, atteso] : casi) EXPECT_EQ(TitoloBarraArchivio(AbbreviaTesto(nome, 30)), atteso) << nome;
}

TEST_F(PrincipaleTest, KeptChoicesComeBackWhenAllAreOffAndHideTheirButtons) {
  MenuPrincipale.MenuOrizzontale = true;
  TForm1 f;
  UltPgm.IconeMenu1 = "NNNNNNNNNNN";
  f.LeggiSceltePulsanti();
  EXPECT_EQ(UltPgm.IconeMenu1, std::string(16, 'S'));
  for (TMenuItem* v : f.VociOrizzontali) EXPECT_TRUE(v->Checked);
  // Hiding every quote button hides the "Vendite" header.
  f.AggiornaPannelli();
  EXPECT_TRUE(f.Intestazioni[1]->Visible);
  f.VociOrizzontali[2]->Click();
  EXPECT_FALSE(f.VociOrizzontali[2]->Checked);
  EXPECT_FALSE(f.Pulsante(2, "Nuovo", 0)->Visible);
  EXPECT_FALSE(f.Intestazioni[1]->Visible);
  f.SalvaSceltePulsanti();
  EXPECT_EQ(UltPgm.IconeMenu1, "SSNSSSSSSSS");
}

TEST_F(PrincipaleTest, PanelsFollowTheSettingsAndTheHeightOfThePicture) {
  TForm1 f;
  f.SetBounds(0, 0, 1024, 768);
  f.AggiornaLayout();
  EXPECT_FALSE(f.PageControl1.Visible);
  EXPECT_EQ(f.PageControl1.Height, 90);   // wider than 720
  EXPECT_EQ(f.PageControl1.TabWidth, (1024 - 40) / 9);
  EXPECT_TRUE(f.PanelMenuVert.Visible);
  EXPECT_EQ(f.PanelMenuVert.Width, 192);
  f.SetBounds(0, 0, 700, 280);
  f.AggiornaLayout();
  ASSERT_LE(f.Panel1.Height, 201);
  EXPECT_FALSE(f.PanelMenuVert.Visible);
  UltPgm.AltezzaPagine = 150;
  MenuPrincipale.MenuOrizzontale = true;
  f.AggiornaLayout();
  EXPECT_TRUE(f.PageControl1.Visible);
  EXPECT_EQ(f.PageControl1.Height, 150);
}

TEST_F(PrincipaleTest, CommandsRunTheirHandlersOrSayTheyAreNotThereYet) {
  TForm1 f;
  // A top menu shows its page and side-bar page.
  f.Voce("Scadenze")->Click();
  EXPECT_EQ(f.PageControl1.ActivePage->Tag, 7);
  EXPECT_EQ(f.JvOutlookBar1.ActivePageIndex, 6);
  // The menu item, its tool button and its side-bar button run the same command.
  ModalDriver::Reset();
  f.Voce("Vendite/Fatture/Nuova")->Click();
  f.Pulsante(2, "Nuovo", 3)->Click();
  f.JvOutlookBar1.ActivePageIndex = 1;
  f.JvOutlookBar1.ClickButton(18);  // "F A T T U R E" Nuovo
  EXPECT_EQ(Messaggi(kFunzioneNonDisponibile), 3);
  EXPECT_EQ(f.Voce("Help/Manuale")->ShortCut, ShortCut('M', scCtrl));
  // The calculator is there: both its items open it.
  ModalDriver::Reset();
  f.Voce("Analisi/Calcolatrice")->Click();
  f.Voce("Utilità/Calcolatrice")->Click();
  EXPECT_EQ(ModalDriver::ShownOf("TFormCalc").size(), 2u);
  EXPECT_EQ(Messaggi(kFunzioneNonDisponibile), 0);
  // "Video Corsi" opens the maker's page in the browser once the program has registered it.
  RegistraServiziAvvio();
  ClearShellOpenRequests();
  f.Voce("Help/Video Corsi")->Click();
  ASSERT_EQ(ShellOpenRequests().size(), 1u);
  EXPECT_EQ(ShellOpenRequests()[0].rfind("https://", 0), 0u);
  ApriVideoCorsi = nullptr;
  ServiziAvvio = RecServiziAvvio{};
  // Sorting, the fourth archive's files and importing settings run their own routines.
  for (const char* p : {"Anagrafica/Clienti/Ordina", "Anagrafica/Personale/Ordina", "Anagrafica/Personale/Apri",
                        "Archivi/Personale/Apri", "Archivi/Personale/Cancella Archivio",
                        "Utilità/Parametri/Importa .../Dati Sistema", "Utilità/Parametri/Importa .../Personalizzazione",
                        "Utilità/Controllo Accessi"}) {
    ModalDriver::Reset();
    f.Voce(p)->Click();
    EXPECT_EQ(Messaggi(kFunzioneNonDisponibile), 0) << p;
  }
  ModalDriver::Reset();
  // No lessons in the program folder: their item is hidden, and does nothing else.
  EXPECT_FALSE(f.Voce("Help/Video Introduttivo")->Visible);
  f.Voce("Help/Video Introduttivo")->Click();
  EXPECT_EQ(Messaggi(kFunzioneNonDisponibile), 0);
}

TEST_F(PrincipaleTest, GeometryIsReadFromThePositionFileAndKeptAtEveryRepaint) {
  TForm1 f;
  f.LeggiGeometriaPrincipale();
  // No position file: the default place, kept on the screen.
  EXPECT_GT(f.Width, 900);
  EXPECT_GT(f.Height, 600);
  EXPECT_EQ(GeometriaPrincipale.Larghezza, f.Width);
  EXPECT_EQ(GeometriaPrincipale.Altezza, f.Height);
  f.SetBounds(10, 20, 900, 700);
  f.Paint();
  EXPECT_EQ(GeometriaPrincipale.Larghezza, 900);
  EXPECT_EQ(GeometriaPrincipale.Alto, 20);
  EXPECT_EQ(GeometriaPrincipale.Sinistra, 10);
}

TEST_F(PrincipaleTest, WorkingFolderOkSetsAllFourFoldersAndCancelWritesNothing) {
  ModalDriver::Script("TFormDirLav", [](TForm& f) {
    auto& d = dynamic_cast<TFormDirLav&>(f);
    EXPECT_EQ(d.Label1.Caption, "Cartella corrente: " + CartelleProgramma.CartellaProgramma);
    EXPECT_EQ(d.Edit1.Text, "vecchia");
    d.JvXPButton5.Click();
    EXPECT_EQ(d.Edit1.Text, ".Archivi");
    d.Edit1.Text = "Dati2";
    d.Button4_annulla.Click();
  });
  const std::string prima = Cartelle.CartellaServer;
  EXPECT_FALSE(ApriCartellaLavoro("vecchia"));
  EXPECT_EQ(Cartelle.CartellaServer, prima);
  EXPECT_FALSE(FileExists(PercorsoProgramma("3Dir_Sys.dat")));
  ModalDriver::Script("TFormDirLav", [](TForm& f) {
    auto& d = dynamic_cast<TFormDirLav&>(f);
    d.Edit1.Text = "Dati2";
    d.Button1_si.Click();
  });
  EXPECT_TRUE(ApriCartellaLavoro("vecchia"));
  EXPECT_EQ(Cartelle.CartellaServer, "Dati2");
  EXPECT_EQ(Cartelle.CartellaDocDigitali, "Dati2");
  EXPECT_EQ(Cartelle.CartellaScambio, "Dati2");
  EXPECT_TRUE(FileExists(PercorsoProgramma("3Dir_Sys.dat")));
}

}  // namespace
