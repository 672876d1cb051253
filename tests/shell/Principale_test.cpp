// The main window's captions, status bar, kept choices, menus and geometry, and the working-folder
// window, driven headless.
#include <cctype>
#include <set>

#include "archive/qoParSys.h"
#include "archive/qoPnotServizi.h"
#include "archive/qoglArch.h"
#include "archive/qoglPnot.h"
#include "archive/qoParUlt.h"
#include "common/HelpHtml.h"
#include "common/qoGlobal.h"
#include "common/qoNonDisp.h"
#include "common/qoVdMulti.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "masterdata/qoCateg.h"
#include "platform/gfx/Graphics.h"
#include "platform/os/Process.h"
#include "platform/os/Encoding.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Menus.h"
#include "shell/Qor_Pgm.h"
#include "shell/Qor_PgmForm.h"
#include "shell/Qor_PgmImmagini.h"
#include "shell/qoDirLav.h"
#include "shell/qoDirLavForm.h"
#include "shell/qoinizia.h"
#include "shell/qoPgmServizi.h"
#include "common/qoServTab.h"
#include "common/qsLegStrForm.h"
#include "archive/qoglFatt.h"
#include "archive/qoServAnag.h"
#include "documents/qonumfat.h"
#include "masterdata/qoTabPrz.h"
#include "masterdata/qoTabPrzForm.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace {

class PrincipaleTest : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    UltPgm = RecUltimaPgm{};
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
  ImpostaMenuOrizzontale(true);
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

// The icon pages and the side bar are preferences: line 461 holds the pages, line 448 the side bar
// inverted, so a fresh file shows the side bar alone and the choice survives a restart.
TEST_F(PrincipaleTest, PagesAndSideBarAreKeptInThePreferences) {
  AzzeraParametriUltima();
  EXPECT_FALSE(MenuOrizzontale());
  EXPECT_TRUE(MenuVerticale());
  ASSERT_TRUE(SalvaParametriUltima());
  auto righe = qortest::ReadLines(PercorsoParametriUltima());
  ASSERT_GE(righe.size(), 461u);
  EXPECT_EQ(righe[461 - 1], "0");
  EXPECT_EQ(righe[448 - 1], "1");
  ImpostaMenuOrizzontale(true);
  ImpostaMenuVerticale(false);
  UltPgm.IconeMenu3 = "SNSSSSSSN";
  ASSERT_TRUE(SalvaParametriUltima());
  righe = qortest::ReadLines(PercorsoParametriUltima());
  EXPECT_EQ(righe[461 - 1], "1");
  EXPECT_EQ(righe[448 - 1], "0");
  AzzeraParametriUltima();
  ASSERT_TRUE(CaricaParametriUltima());
  EXPECT_TRUE(MenuOrizzontale());
  EXPECT_FALSE(MenuVerticale());
  // What the window shows of them: pages on, side bar off, the transfer items of the third string.
  TForm1 f;
  f.SetBounds(0, 0, 1024, 768);
  f.AggiornaLayout();
  EXPECT_TRUE(f.PageControl1.Visible);
  EXPECT_FALSE(f.PanelMenuVert.Visible);
  EXPECT_TRUE(f.Voce("Vendite/Preventivi/Trasferisci negli Ordini")->Enabled);
  EXPECT_FALSE(f.Voce("Vendite/Preventivi/Trasferisci nei DdT")->Enabled);
  EXPECT_FALSE(f.Voce("Acquisti/DdT/Trasferisci nelle Fatture")->Enabled);
  // An empty third string enables every transfer item and is kept as sixteen "S".
  UltPgm.IconeMenu3.clear();
  f.AggiornaPannelli();
  EXPECT_TRUE(f.Voce("Vendite/Preventivi/Trasferisci nei DdT")->Enabled);
  EXPECT_EQ(UltPgm.IconeMenu3, std::string(16, 'S'));
}

// A new archive descriptor with some predefined fields: {predefined number, table name}. Handed
// to the archive globals, which own it: the state's reset frees it however the test ends.
RecArchivio* ArchivioFinto(Tarchivio tipo, std::initializer_list<std::pair<int, const char*>> campi) {
  auto* a = new RecArchivio;
  a->TipoArc7 = tipo;
  for (auto [d, tab] : campi) {
    ++a->Arita;
    a->DAT.CorrCampiDef[static_cast<size_t>(d)] = a->Arita;
    a->DatiCampi[static_cast<size_t>(a->Arita)].NomeCampo = "Campo";
    a->DatiCampi[static_cast<size_t>(a->Arita)].NFTAB = tab;
  }
  return a;
}

// Items that only make sense with a field, a code table or a setting show only with it.
TEST_F(PrincipaleTest, MenuItemsShowWithTheFieldsTablesAndSettingsTheyNeed) {
  ArchArticoli = ArchivioFinto(AArticoli78, {{11, "ScVend"}, {16, ""}, {47, ""}});
  ArchClienti = ArchivioFinto(AClienti7, {{21, "Listini"}, {41, ""}});
  ArchFornitori = ArchivioFinto(AFornitori7, {{41, ""}});
  ParametriSys.GestImpegnatoOk = true;
  ParametriSys.AggiornaAnagDaEstC = 2;
  TForm1 f;
  f.AggiornaMenuArchivi();
  const std::pair<const char*, bool> attese[] = {
      // A code table linked to the field.
      {"Archivi/Tabelle/Articoli/Sconti sulle Vendite", true},
      {"Archivi/Tabelle/Articoli/Sconti sugli Acquisti", false},
      {"Archivi/Tabelle/Articoli/Tipo Artc", false},  // the field without a table
      {"Archivi/Tabelle/Clienti/Listino", true},
      {"Archivi/Tabelle/Clienti/Sconti", false},
      {"Archivi/Tabelle/Fornitori/Listino", false},
      {"Archivi/Tabelle/Articoli/Taglia-Misura", false},
      // The statements' figures: the average turnover is field 41 of clients, 31 of suppliers.
      {"E/Conti/Clienti/Aggiorna Dati E/C in Anagrafica", true},
      {"E/Conti/Fornitori/Aggiorna Dati E/C in Anagrafica", false},
      // Committed quantities kept (field 47), incoming ones not (no field 49).
      {"Vendite/Ordini/Ricalcola Quantità Impegnata", true},
      {"Vendite/Ordini/Azzera solo \" \"", true},
      {"Acquisti/Ordini/Ricalcola Quantità in Arrivo", false},
      {"Acquisti/Ordini/Azzera solo \" \"", false},
      // Exports off by default; no remote-assistance program.
      {"Vendite/Fatture/Esporta Dati x Contabilità", false},
      {"Acquisti/Fatture/Esporta Dati x Contabilità", false},
      {"Vendite/Fatture/Crea file Filconad", false},
      {"Help/Avvia Teleassistenza", false}};
  for (auto [voce, visibile] : attese) EXPECT_EQ(f.Voce(voce)->Visible, visibile) << voce;
  EXPECT_EQ(f.Voce("P. nota/Codici Movimento")->ImageIndex, 10);
  // The settings switched on, the assistance program in the Help folder.
  ParametriSys.AggiornaAnagDaEstC = 1;
  ParametriSys.EsportazioneDocOk = true;
  ParametriSys.EsportazioneConadOk = true;
  ParametriSys.GestioneCodiciMovimenti = 1;
  ForceDirectories(ExtractFilePath(CreaPercorsoTeleassistenza()));
  qortest::WriteFileBytes(CreaPercorsoTeleassistenza(), "x");
  f.AggiornaMenuArchivi();
  for (const char* voce : {"E/Conti/Fornitori/Aggiorna Dati E/C in Anagrafica", "Vendite/Fatture/Esporta Dati x Contabilità",
                           "Acquisti/Fatture/Esporta Dati x Contabilità", "Vendite/Fatture/Crea file Filconad",
                           "Help/Avvia Teleassistenza"})
    EXPECT_TRUE(f.Voce(voce)->Visible) << voce;
  // Movement codes as a tree: their item, tool button and side-bar button show the tree.
  EXPECT_EQ(f.Voce("P. nota/Codici Movimento")->ImageIndex, 113);
  EXPECT_EQ(f.Pulsante(6, "Codici")->ImageIndex, 113);
  EXPECT_EQ(f.JvOutlookBar1.Pages[5].Buttons[11].ImageIndex, 113);
  ClearShellOpenRequests();
  f.Voce("Help/Avvia Teleassistenza")->Click();
  ASSERT_EQ(ShellOpenRequests().size(), 1u);
  EXPECT_EQ(ShellOpenRequests()[0], CreaPercorsoTeleassistenza());
}

// The accounts of the cash journal come from the cash journal's own list; without it the box is
// empty and the active account stays as it is.
TEST_F(PrincipaleTest, TheActiveAccountFollowsTheBoxAndASingleCardAccountHasNoMonths) {
  ForceDirectories(ExtractFilePath(PercorsoConti()));
  qortest::WriteFileBytes(PercorsoConti(), qortest::JoinLines({"C0001", "Cassa", "B0002", "Banca", "S0003",
                                                               "Carta prepagata aziendale"}));
  ImpostaMenuOrizzontale(true);
  TForm1 f;
  auto mesi = [&] {
    std::vector<bool> v = {f.Voce("P. nota/Mese att")->Enabled, f.Voce("P. nota/Mese prec")->Enabled,
                           f.Voce("P. nota/Saldi Mensili")->Enabled, f.Pulsante(6, "Mese at")->Enabled,
                           f.Pulsante(6, "Mese pr")->Enabled, f.Pulsante(6, "Saldi")->Enabled};
    for (int i : {4, 3, 9}) v.push_back(f.JvOutlookBar1.Pages[5].Buttons[static_cast<size_t>(i)].Enabled);
    return v;
  };
  // Nothing registered: no accounts, the active one shown as it is kept.
  ServiziPrimaNota = RecServiziPrimaNota{};
  f.CaricaComboConti();
  f.PageControl1.ActivePage = &f.TabSheet6;
  EXPECT_EQ(f.ComboBox1.Items.Count(), 0);
  EXPECT_EQ(f.Voce("P. nota/. . .")->Caption, "Cassa");
  EXPECT_EQ(UltPnot.PnotDescrConto, "Cassa");
  EXPECT_EQ(mesi(), std::vector<bool>(9, true));
  ModalDriver::Reset();
  f.Voce("P. nota/Scegli Conto")->Click();
  EXPECT_EQ(Messaggi(kFunzioneNonDisponibile), 1);
  // The cash journal's list: choosing the single-card account makes it active and takes the
  // month commands away; its caption is cut at 21 characters.
  int caricate = 0;
  ServiziPrimaNota.CaricaComboConti = [&](TComboBox& c, bool numeri) {
    EXPECT_FALSE(numeri);
    ++caricate;
    for (const char* d : {"Banca", "Carta prepagata aziendale", "Cassa"}) c.Items.Add(d);
  };
  f.CaricaComboConti();
  f.ComboBox1.Select(1);
  EXPECT_EQ(UltPnot.PnotDescrConto, "Carta prepagata aziendale");
  EXPECT_EQ(UltPnot.PnotTipoConto, 'S');
  EXPECT_EQ(f.JvOutlookBar1.Pages[5].Buttons[0].Caption, "Carta prepagata azien");
  EXPECT_EQ(mesi(), std::vector<bool>(9, false));
  f.ComboBox1.Select(0);
  EXPECT_EQ(UltPnot.PnotDescrConto, "Banca");
  EXPECT_EQ(mesi(), std::vector<bool>(9, true));
  // The page shown again: the list is read again only in network use.
  f.PageControl1.ActivePage = &f.TabSheet1;
  f.PageControl1.ActivePage = &f.TabSheet6;
  EXPECT_EQ(caricate, 1);
  Rete.MultiUtenteOk = true;
  f.PageControl1.ActivePage = &f.TabSheet1;
  f.PageControl1.ActivePage = &f.TabSheet6;
  EXPECT_EQ(caricate, 2);
  EXPECT_EQ(f.ComboBox1.Text(), "Banca");
  Rete.MultiUtenteOk = false;
  // The chooser of the cash journal: its choice is shown at once.
  ServiziPrimaNota.ScegliContoAttivo = [](int modo) {
    EXPECT_EQ(modo, 1);
    ImpostaContoAttivo("Cassa");
    return true;
  };
  f.JvOutlookBar1.ActivePageIndex = 5;
  f.JvOutlookBar1.ClickButton(1);  // "Scegli Conto"
  EXPECT_EQ(f.JvOutlookBar1.Pages[5].Buttons[0].Caption, "Cassa");
  EXPECT_EQ(f.ComboBox1.Text(), "Cassa");
  ServiziPrimaNota = RecServiziPrimaNota{};
}

// Pixels of a picture that are not fully transparent.
int PuntiVisibili(const TBitmap* b) {
  if (!b) return 0;
  int n = 0;
  for (int y = 0; y < b->Height(); ++y)
    for (int x = 0; x < b->Width(); ++x) n += b->Bits()[y * b->Stride() + x * 4 + 3] != 0;
  return n;
}

// Every command button shows a picture; a side-bar button emptied (a hidden choice) shows none.
TEST_F(PrincipaleTest, EveryCommandButtonHasAPictureAndEmptiedOnesNone) {
  ImpostaMenuOrizzontale(true);
  TForm1 f;
  f.AggiornaPannelli();
  f.AggiornaMenuArchivi();
  for (TImageList* l : {&f.ImageList1, &f.ImageList2}) EXPECT_EQ(l->Count(), kUltimaImmagine + 1);
  EXPECT_EQ(f.ImageList1.Image(38)->Width(), 20);
  EXPECT_EQ(f.ImageList2.Image(38)->Width(), 16);
  for (auto& [chiave, b] : f.Pulsanti) {
    EXPECT_GE(b->ImageIndex, 0) << chiave;
    EXPECT_GT(PuntiVisibili(f.ImageList1.Image(b->ImageIndex)), 20) << chiave;
  }
  for (size_t p = 0; p < f.JvOutlookBar1.Pages.size(); ++p)
    for (size_t i = 0; i < f.JvOutlookBar1.Pages[p].Buttons.size(); ++i) {
      const TOutlookButton& b = f.JvOutlookBar1.Pages[p].Buttons[i];
      const bool titolo = !b.OnClick, conto = p == 5 && i == 0;
      if (b.Caption.empty() || titolo || conto)
        EXPECT_EQ(b.ImageIndex, -1) << p << "/" << i << " " << b.Caption;
      else
        EXPECT_GT(PuntiVisibili(f.ImageList2.Image(b.ImageIndex)), 10) << p << "/" << i << " " << b.Caption;
    }
  // The fourth archive switched off: its buttons stay, empty.
  EXPECT_EQ(f.JvOutlookBar1.Pages[0].Buttons[16].Caption, "");
  EXPECT_EQ(f.JvOutlookBar1.Pages[0].Buttons[16].ImageIndex, -1);
  // Pictures of numbers no command uses are empty.
  EXPECT_EQ(PuntiVisibili(f.ImageList2.Image(100)), 0);
  EXPECT_TRUE(f.BitBtn1.Glyph && !f.BitBtn1.Glyph->Empty());
}

// The background: the user's PNG, tall or short by the panel's height, at its size; the JPEG
// stretched when the PNG is missing or unreadable; loaded again only when the height changed.
TEST_F(PrincipaleTest, TheBackgroundPictureFollowsThePanelsHeightAndFallsBackToTheJpeg) {
  auto scrivi = [&](const std::string& nome, int w, int h) {
    TBitmap b(w, h);
    if (nome.ends_with(".png"))
      b.SaveToPngFile(dir + nome);
    else
      b.SaveToJpegFile(dir + nome);
  };
  scrivi("Qor-1.png", 300, 200);
  scrivi("Qor-3.png", 100, 50);
  scrivi("QOR-1.jpg", 40, 30);
  TForm1 f;
  struct Caso {
    int altezzaFinestra;
    const char* togli;  // a file removed before the resize; "rotto" spoils Qor-3.png
    int larghezza;      // of the picture shown; 0 none
    TForm1::TSfondo tipo;
  } casi[] = {{768, nullptr, 300, TForm1::sfPng},   // the panel higher than 2 x 13 + 472
              {560, nullptr, 100, TForm1::sfPng},   // lower: the short picture
              {560, "Qor-3.png", 100, TForm1::sfPng},  // the same height: nothing read again
              {540, nullptr, 40, TForm1::sfJpeg},
              {530, "rotto", 40, TForm1::sfJpeg},
              {520, "QOR-1.jpg", 0, TForm1::sfNessuno}};
  for (const Caso& c : casi) {
    if (c.togli && std::string(c.togli) == "rotto")
      qortest::WriteFileBytes(dir + "Qor-3.png", "non una figura");
    else if (c.togli)
      DeleteFile(dir + c.togli);
    f.SetBounds(0, 0, 1024, c.altezzaFinestra);
    f.FormResize(nullptr);
    const int larghezza = f.Image1.Picture ? f.Image1.Picture->Width() : 0;
    EXPECT_EQ(larghezza, c.larghezza) << c.altezzaFinestra;
    EXPECT_EQ(f.TipoSfondoCaricato, c.tipo) << c.altezzaFinestra;
    if (c.larghezza) {
      EXPECT_EQ(f.Image1.Stretch, c.tipo == TForm1::sfJpeg) << c.altezzaFinestra;
    }
  }
  EXPECT_TRUE(f.Image1.Visible);
  EXPECT_TRUE(f.ImageLogo.Visible);
}

// Exit button and logo at the panel's margins; a panel not higher than 2.4 logos shows neither
// picture nor logo, and the sibling branding has no logo.
TEST_F(PrincipaleTest, ExitButtonAndLogoKeepTheirMarginsAndALowPanelHidesThePictures) {
  TForm1 f;
  f.SetBounds(0, 0, 1024, 768);
  f.AggiornaLayout();
  f.PosizionaPulsanteFine();
  EXPECT_EQ(f.BitBtn1.Left + f.BitBtn1.Width, f.Panel1.Width - 8);
  EXPECT_EQ(f.BitBtn1.Top + f.BitBtn1.Height, f.Panel1.Height - 8);
  EXPECT_EQ(f.ImageLogo.Left, 8);
  EXPECT_EQ(f.ImageLogo.Top + f.ImageLogo.Height, f.Panel1.Height - 8);
  EXPECT_TRUE(f.ImageLogo.Visible);
  const int soglia = static_cast<int>(Round(2.4 * f.ImageLogo.Height));
  // Shrink the window until the panel is at the threshold, then one pixel higher.
  int h = 768;
  while (f.Panel1.Height > soglia) {
    f.SetBounds(0, 0, 1024, --h);
    f.AggiornaLayout();
  }
  EXPECT_FALSE(f.Image1.Visible);
  EXPECT_FALSE(f.ImageLogo.Visible);
  f.SetBounds(0, 0, 1024, h + 1);
  f.AggiornaLayout();
  EXPECT_TRUE(f.Image1.Visible);
  EXPECT_TRUE(f.ImageLogo.Visible);
  ImpostaMarchio("/opt/tarvo/TARVO.exe");
  f.SetBounds(0, 0, 1024, 768);
  f.FormResize(nullptr);
  EXPECT_FALSE(f.ImageLogo.Visible);
  const int margine = static_cast<int>(Round(f.Image1.Height * 0.05));
  EXPECT_EQ(f.BitBtn1.Left + f.BitBtn1.Width, f.Panel1.Width - margine);
  Prodotto = RecProdotto{};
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
  ImpostaMenuOrizzontale(true);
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
  f.Voce("Vendite/Fatture/Riepilogo")->Click();
  f.Pulsante(2, "Riepilogo", 3)->Click();
  f.JvOutlookBar1.ActivePageIndex = 1;
  f.JvOutlookBar1.ClickButton(21);  // "F A T T U R E" Riepilogo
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
  // The code tables reach the category window through the hook the program registers.
  ASSERT_TRUE(ApriCategorie);
  ModalDriver::Reset();
  ApriCategorie(0);  // the window, or its refusal without the archives: something the user sees
  EXPECT_FALSE(ModalDriver::Shown().empty());
  ApriCategorie = nullptr;
  ServiziAvvio = RecServiziAvvio{};
  ServiziPrimaNota = RecServiziPrimaNota{};
  // Sorting, the fourth archive's files and importing settings run their own routines.
  for (const char* p : {"Anagrafica/Clienti/Ordina", "Anagrafica/Personale/Ordina", "Anagrafica/Personale/Apri",
                        "Archivi/Personale/Apri", "Archivi/Personale/Cancella Archivio",
                        "Utilità/Parametri/Importa .../Dati Sistema", "Utilità/Parametri/Importa .../Personalizzazione",
                        "Utilità/Controllo Accessi", "Anagrafica/Clienti/Modifica", "Anagrafica/Fornitori/Visualizza",
                        "Anagrafica/Articoli/Cancella", "Anagrafica/Personale/Modifica",
                        "Archivi/Tabelle/Clienti/Listino", "Archivi/Tabelle/Fornitori/Scadenze",
                        "Archivi/Tabelle/Articoli/Aliquote IVA", "Archivi/Tabelle/Articoli/Ricarico in %"}) {
    ModalDriver::Reset();
    f.Voce(p)->Click();
    EXPECT_EQ(Messaggi(kFunzioneNonDisponibile), 0) << p;
  }
  // The user archives' windows (on a fourth archive's descriptor; the state reset frees it).
  if (!ArchPersonale) {
    ArchPersonale = new RecArchivio;
    ArchPersonale->TipoArc7 = APersonale78;
    ArchPersonale->NOME_ARCH7 = "CONTATTI";
  }
  const std::pair<const char*, const char*> archivi[] = {
      {"Archivi/Personale/Crea Nuovo Archivio", "TFormCreaArch"},
      {"Archivi/Personale/Rinomina Archivio \"", "TFormDuplicaArch"},
      {"Archivi/Personale/Duplica Archivio \"", "TFormDuplicaArch"}};
  for (auto [p, finestra] : archivi) {
    ModalDriver::Reset();
    f.Voce(p)->Click();
    EXPECT_EQ(ModalDriver::ShownOf(finestra).size(), 1u) << p;
  }
  // The price tables by quantity open on the last table used.
  ModalDriver::Reset();
  TabPrz.UltimaTabellaPrezzi = 7;
  int tabella = 0;
  qortest::Script<TFormTabPrz>([&](TFormTabPrz& w) { tabella = w.SpinEdit1.Value; });
  f.Voce("Archivi/Tabelle/Articoli/Prezzi x Quantità")->Click();
  EXPECT_EQ(ModalDriver::ShownOf("TFormTabPrz").size(), 1u);
  EXPECT_EQ(tabella, 7);
  EXPECT_EQ(Messaggi(kFunzioneNonDisponibile), 0);
  ModalDriver::Reset();
  // No lessons in the program folder: their item is hidden, and does nothing else.
  EXPECT_FALSE(f.Voce("Help/Video Introduttivo")->Visible);
  f.Voce("Help/Video Introduttivo")->Click();
  EXPECT_EQ(Messaggi(kFunzioneNonDisponibile), 0);
}

// The personal lists and their print start from the clients chosen in the search window, from the
// menu item and from its tool button alike.
TEST_F(PrincipaleTest, PersonalListCommandsAskForTheClients) {
  TForm1 f;
  RecArchivio clienti;
  clienti.TipoArc7 = AClienti7;
  RecArchivio* prima = ArchClienti;
  ArchClienti = &clienti;
  std::vector<std::string> titoli;
  ApriRicerca = [&](RecArchivio* a, const std::string& titolo, bool, bool, bool, bool, bool, bool) {
    EXPECT_EQ(a, &clienti);
    titoli.push_back(titolo);
    return false;
  };
  ModalDriver::Reset();
  f.Voce("Magazzino/Listino Personalizzato")->Click();
  ASSERT_NE(f.Pulsante(5, "Listino Pers."), nullptr);
  f.Pulsante(5, "Listino Pers.")->Click();
  f.Voce("Magazzino/Stampa Clienti con Listino P.")->Click();
  EXPECT_EQ(titoli, std::vector<std::string>(3, "Il listino personalizzato del Cliente ..."));
  EXPECT_EQ(Messaggi(kFunzioneNonDisponibile), 0);
  ApriRicerca = nullptr;
  ArchClienti = prima;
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
  qortest::Script<TFormDirLav>([](TFormDirLav& d) {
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
  qortest::Script<TFormDirLav>([](TFormDirLav& d) {
    d.Edit1.Text = "Dati2";
    d.Button1_si.Click();
  });
  EXPECT_TRUE(ApriCartellaLavoro("vecchia"));
  EXPECT_EQ(Cartelle.CartellaServer, "Dati2");
  EXPECT_EQ(Cartelle.CartellaDocDigitali, "Dati2");
  EXPECT_EQ(Cartelle.CartellaScambio, "Dati2");
  EXPECT_TRUE(FileExists(PercorsoProgramma("3Dir_Sys.dat")));
}

// A second installation pointed at another's data folder at the start: network use switched on in
// the same window, with the stations and this one's code; the start goes on with them, and the next
// start reads them. A code beyond the stations is refused and the window stays.
TEST_F(PrincipaleTest, TheWorkingFolderWindowSwitchesNetworkUseOn) {
  qortest::Script<TFormDirLav>([](TFormDirLav& d) {
    EXPECT_FALSE(d.CheckBox_Rete.Checked);
    EXPECT_FALSE(d.SpinEdit_Codice.Enabled);
    EXPECT_NE(d.Label_NotaRete.Caption.find("ognuna deve avere l'uso in rete attivo"), std::string::npos);
    d.Edit1.Text = "/mnt/negozio/Archivi/";
    d.CheckBox_Rete.Checked = true;
    EXPECT_TRUE(d.SpinEdit_Codice.Enabled);
    EXPECT_EQ(d.SpinEdit_Postazioni.Value(), 2);
    d.SpinEdit_Codice.Value = 3;
    d.Button1_si.Click();  // 3 of 2 stations: refused, the window stays
    EXPECT_EQ(d.ModalResult, mrNone);
    d.SpinEdit_Codice.Value = 2;
    d.Button1_si.Click();
  });
  ModalDriver::Script("TFormDomand", [](TForm& f) { f.ModalResult = mrOk; });
  EXPECT_TRUE(ApriCartellaLavoro(".Archivi"));
  ASSERT_EQ(ModalDriver::ShownOf("TFormDomand").size(), 1u);
  EXPECT_EQ(ModalDriver::ShownOf("TFormDomand")[0].Text,
            "Errore: Il codice di questa postazione (3) supera il numero delle postazioni (2)");
  EXPECT_TRUE(Rete.MultiUtenteOk);
  EXPECT_EQ(Rete.NumeroPostazioni, 2);
  EXPECT_EQ(Rete.NumPostazione, 2);
  EXPECT_FALSE(Rete.PrimaPostazioneOk);
  EXPECT_EQ(qortest::ReadLines(PercorsoImpostazioniRete()), (std::vector<std::string>{"1", "2"}));
  // The next start reads the same.
  Rete = {};
  CaricaParametriSys();
  ASSERT_TRUE(CaricaImpostazioniRete());
  CaricaParametriSys();
  EXPECT_TRUE(Rete.MultiUtenteOk);
  EXPECT_EQ(Rete.NumeroPostazioni, 2);
  EXPECT_EQ(Rete.NumPostazione, 2);
  // Left unticked, a single station: nothing written when nothing changed.
  const std::string file = qortest::ReadFileBytes(PercorsoImpostazioniRete());
  qortest::Script<TFormDirLav>([](TFormDirLav& d) {
    EXPECT_TRUE(d.CheckBox_Rete.Checked);
    EXPECT_EQ(d.SpinEdit_Codice.Value(), 2);
    d.Button1_si.Click();
  });
  EXPECT_TRUE(ApriCartellaLavoro(".Archivi"));
  EXPECT_EQ(qortest::ReadFileBytes(PercorsoImpostazioniRete()), file);
  qortest::Script<TFormDirLav>([](TFormDirLav& d) {
    d.CheckBox_Rete.Checked = false;
    d.Button1_si.Click();
  });
  EXPECT_TRUE(ApriCartellaLavoro(".Archivi"));
  EXPECT_FALSE(Rete.MultiUtenteOk);
  EXPECT_EQ(qortest::ReadLines(PercorsoImpostazioniRete()), (std::vector<std::string>{"0", "1"}));
}

}  // namespace

// "Cambio Anno Contabile" sets the accounting and working years; cancelled, the year stays.
TEST_F(PrincipaleTest, ChangingTheAccountingYear) {
  TForm1 f;
  DocAttivo.AnnoContabile = 2026;
  DocAttivo.AnnoLavoro = 2026;
  qortest::Script<TFormLeggiStr>([](TFormLeggiStr& l) {
    EXPECT_EQ(l.Caption, "Anno Contabile su cui si vuole lavorare");
    l.SpinEdit2.Value = 2025;
    l.BitBtn1.Click();
  });
  f.Voce("Vendite/Cambio Anno Contabile")->Click();
  EXPECT_EQ(DocAttivo.AnnoContabile, 2025);
  EXPECT_EQ(DocAttivo.AnnoLavoro, 2025);
  qortest::Script<TFormLeggiStr>([](TFormLeggiStr& l) {
    l.SpinEdit2.Value = 2020;
    l.BitBtn2.Click();
  });
  f.Voce("Acquisti/Cambio Anno Contabile")->Click();
  EXPECT_EQ(DocAttivo.AnnoContabile, 2025);
  EXPECT_EQ(Messaggi(kFunzioneNonDisponibile), 0);
}

namespace {

TEST_F(PrincipaleTest, TheCancellationCommandsOpenTheirWindows) {
  TForm1 f;
  // The series window for every kind that has the command, in the mode of the command.
  for (const char* p : {"Vendite/Preventivi/Cancella/solo i Documenti", "Vendite/Ordini/Cancella/Aggiorna Domande Testata",
                        "Vendite/DdT/Cancella/Controllo dei Documenti", "Vendite/Fatture/Cancella/Aggiorna Dati/Domande",
                        "Acquisti/Ordini/Cancella/solo i Documenti", "Acquisti/Fatture/Cancella/Controllo dei Documenti"}) {
    ModalDriver::Reset();
    ASSERT_NE(f.Voce(p), nullptr) << p;
    f.Voce(p)->Click();
    EXPECT_EQ(ModalDriver::ShownOf("TFormCancDc").size(), 1u) << p;
    EXPECT_EQ(Messaggi(kFunzioneNonDisponibile), 0) << p;
  }
  // The single delivery note or invoice goes through the number window's hooks.
  std::vector<std::string> chiamate;
  const TApriCancellaDocumento fattura = ApriCancellaFattura, ddt = ApriCancellaDdt;
  auto registra = [&chiamate](const char* nome) {
    return [&chiamate, nome](uint32_t tipo, bool preimpostato, bool solo, int, int, int32_t) {
      chiamate.push_back(std::string(nome) + std::to_string(tipo) + (preimpostato ? "p" : "") + (solo ? "s" : ""));
    };
  };
  ApriCancellaFattura = registra("F");
  ApriCancellaDdt = registra("D");
  for (const char* p : {"Vendite/DdT/Cancella/Documenti e Aggiornamenti", "Vendite/Fatture/Cancella/solo gli Aggiornamenti",
                        "Acquisti/DdT/Cancella/solo gli Aggiornamenti", "Acquisti/Fatture/Cancella/Documenti e Aggiornamenti"})
    f.Voce(p)->Click();
  ApriCancellaFattura = fattura;
  ApriCancellaDdt = ddt;
  EXPECT_EQ(chiamate, (std::vector<std::string>{"D2", "F1s", "D6s", "F5"}));
}

// Alt+letter opens a top menu, then a letter reaches each of its items, and a letter each item
// of a submenu: every visible item of every menu with a letter in its caption shows one, its own
// unless every letter of its caption is already taken in that menu.
void ControllaAcceleratori(const TMenuItem& menu, const std::string& percorso) {
  std::vector<const TMenuItem*> voci;
  std::multiset<char> mostrate;
  for (int i = 0; i < menu.Count(); ++i)
    if (const TMenuItem* v = menu.Items(i); v->Visible && !v->IsSeparator()) {
      voci.push_back(v);
      mostrate.insert(AcceleratorOf(ShownMenuCaption(*v)));
    }
  std::set<char> proprietari;
  for (const TMenuItem* v : voci) {
    const std::string testo = StripAccelerator(v->Caption);
    const std::string nome = percorso + "/" + testo;
    const char a = AcceleratorOf(ShownMenuCaption(*v));
    bool lettere = false, libere = false;
    for (char c : testo)
      if (std::isalnum(static_cast<unsigned char>(c))) {
        lettere = true;
        libere = libere || !mostrate.count(UpperCp1252(c));
      }
    if (lettere) EXPECT_NE(a, 0) << nome;
    // A letter is shared only by items that have no other to take, besides its first owner.
    if (a && mostrate.count(a) > 1 && libere)
      EXPECT_TRUE(proprietari.insert(a).second) << nome << ": lettera " << a << " gia' usata nel menu";
    EXPECT_EQ(StripAccelerator(ShownMenuCaption(*v)), testo) << nome;
    ControllaAcceleratori(*v, nome);
  }
}

TEST_F(PrincipaleTest, EveryMenuItemHasItsOwnLetter) {
  TForm1 f;
  f.AggiornaMenuArchivi();
  ControllaAcceleratori(f.MainMenu1.Items, "");
}

}  // namespace
