// The window "Dati di Sistema": its pages, filling and copying back, the protected controls, the
// folder choices, the station number, the rounding rows, the menus, the colours and the backups'
// page; and the holder's heading lines.
#include <filesystem>
#include <functional>

#include "archive/qoDatPwo.h"
#include "archive/qoParInt.h"
#include "archive/qoParMul.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoParUltProgramma.h"
#include "archive/qoTestDoc.h"
#include "common/qoArroScForm.h"
#include "common/qoCartProg.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "archive/qoParLin.h"
#include "common/qoParFile.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "shell/Qor_Pgm.h"
#include "shell/qoDatSys.h"
#include "shell/qoDatSysForm.h"
#include "shell/qoinizia.h"
#include "common/qoGlobMu.h"
#include "support/SlotInfoMu.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"
#include "support/GiroLegami.h"

using qortest::Rispondi;

namespace {

class DatSysTest : public qortest::ArchiviTest {
 protected:
  // Opens the window with (solo, complete) and works it with fn.
  bool Apri(std::function<void(TFormDatSys&)> fn, bool solo = false, bool complete = true) {
    qortest::Script<TFormDatSys>([fn](TFormDatSys& f) { fn(f); });
    return ApriDatiSistema(solo, complete);
  }
  static void AccettaMessaggio() {
    ModalDriver::Script("TFormDomand", [](TForm& f) { f.ModalResult = mrOk; });
  }
  // The folder picked in the folder chooser: a file of it.
  static void ScegliCartellaDialogo(const std::string& cartella) {
    ModalDriver::ScriptDialog("TOpenDialog", [cartella](TCommonDialog& d) {
      static_cast<TOpenDialog&>(d).FileName = cartella + "Nome";
      return true;
    });
  }
  // Network use with three stations, this one numbered n, with its lock file.
  void InRete(int n) {
    Rete.MultiUtenteOk = true;
    Rete.NumeroPostazioni = 3;
    Rete.NumPostazione = n;
    ASSERT_TRUE(CreaRecMultiUt());
  }
  static std::vector<std::string> Messaggi() {
    std::vector<std::string> t;
    for (const auto& r : ModalDriver::ShownOf("TFormDomand")) t.push_back(r.Text);
    return t;
  }
};

TEST_F(DatSysTest, EachOpeningShowsItsPagesAndStartsOnTheFirst) {
  struct Caso {
    bool solo, complete;
    std::vector<std::string> pagine;
  };
  const Caso casi[] = {
      {false, true, {"Predefiniti", "Arrotondamenti", "Vari", "Multiutenza", "Salvataggi", "Intestatario",
                     " P.Nota ", "St. Fiscale", "Personalizza", "  Menu  "}},
      {true, true, {"Multiutenza"}},
      {false, false, {"St. Fiscale"}}};
  for (const Caso& c : casi) {
    std::vector<std::string> viste;
    std::string attiva;
    Apri(
        [&](TFormDatSys& f) {
          for (int i = 0; i < f.PageControl1.PageCount(); ++i)
            if (f.PageControl1.Pages(i)->TabVisible) viste.push_back(f.PageControl1.Pages(i)->Caption);
          attiva = f.PageControl1.ActivePage()->Caption;
          f.BitBtn_Annulla.Click();
        },
        c.solo, c.complete);
    EXPECT_EQ(viste, c.pagine) << c.solo << c.complete;
    EXPECT_EQ(attiva, c.pagine.front());
  }
}

TEST_F(DatSysTest, NothingOpensWithoutTheRightOfTheSettings) {
  Accesso.ControlloAccessiOk = true;
  Accesso.UtenteAttivo = "Mario";
  AccettaMessaggio();
  EXPECT_FALSE(ApriDatiSistema(false, true));
  EXPECT_TRUE(ModalDriver::ShownOf("TFormDatSys").empty());
  ASSERT_EQ(Messaggi().size(), 1u);
  EXPECT_NE(Messaggi()[0].find("non autorizzato"), std::string::npos);
}

TEST_F(DatSysTest, ControlsFillFromTheirFieldsAndOkWritesThemBack) {
  ParametriSys.PrezziIvaCompresaOk = true;
  ParametriSys.SalvaOra = 7;
  ParametriSys.ModelloStampanteFiscale = 3;
  OpzioniComuni.TitoloPreventivi = "Offerte";
  Cartelle.CartellaSalva2 = ".Copie";
  ASSERT_TRUE(SalvaParametriSys());
  struct Caso {
    const char* nome;
    std::function<void(TFormDatSys&)> controlla;  // what filling showed
    std::function<void(TFormDatSys&)> cambia;
    std::function<bool()> salvato;
  };
  const Caso casi[] = {
      {"prezzi IVA compresa", [](TFormDatSys& f) { EXPECT_TRUE(f.CheckBox1.Checked); },
       [](TFormDatSys& f) {
         f.CheckBox_AttPar.Checked = true;
         f.CheckBox1.Checked = false;
       },
       [] { return !ParametriSys.PrezziIvaCompresaOk; }},
      {"ora del salvataggio", [](TFormDatSys& f) { EXPECT_EQ(f.SpinEdit3.Value(), 7); },
       [](TFormDatSys& f) { f.SpinEdit3.Value = 21; }, [] { return ParametriSys.SalvaOra == 21; }},
      {"modello", [](TFormDatSys& f) { EXPECT_EQ(f.ComboBox2.ItemIndex(), 3); },
       [](TFormDatSys& f) { f.ComboBox2.Select(0); }, [] { return ParametriSys.ModelloStampanteFiscale == 0; }},
      {"titolo preventivi", [](TFormDatSys& f) { EXPECT_EQ(f.Edit24.Text(), "Offerte"); },
       [](TFormDatSys& f) { f.Edit24.Text = "Proposte"; }, [] { return OpzioniComuni.TitoloPreventivi == "Proposte"; }},
      {"cartella 2 senza spazi", [](TFormDatSys& f) { EXPECT_EQ(f.EditCart[1].Text(), ".Copie"); },
       [](TFormDatSys& f) { f.EditCart[1].Text = "  .Altre  "; },
       [] { return Cartelle.CartellaSalva2 == ".Altre"; }},
      {"separatore migliaia", [](TFormDatSys& f) { EXPECT_TRUE(f.CheckBox4.Checked); },
       [](TFormDatSys& f) { f.CheckBox4.Checked = false; }, [] { return !OpzioniNumeri.MigliaiaConSpazio; }},
      {"duplicare solo con la distinta", [](TFormDatSys& f) { EXPECT_TRUE(f.CheckBox_db_dupl.Checked); },
       [](TFormDatSys& f) {
         f.CheckBox_AttPar.Checked = true;
         f.CheckBox_db.Checked = false;
       },
       [] { return !ParametriSys.DistintaBaseDocOk && !ParametriSys.DuplicaDistintaOk; }},
  };
  for (const Caso& c : casi) {
    ASSERT_TRUE(CaricaParametriSys());
    EXPECT_TRUE(Apri([&](TFormDatSys& f) {
      c.controlla(f);
      c.cambia(f);
      f.BitBtn_Ok.Click();
    })) << c.nome;
    EXPECT_TRUE(c.salvato()) << c.nome;
    // What "OK" wrote is what the file gives back.
    ASSERT_TRUE(CaricaParametriSys());
    EXPECT_TRUE(c.salvato()) << c.nome << " (file)";
    ASSERT_TRUE(SalvaParametriSys());
  }
}

// Every setting control, changed, goes into the settings and comes back in a new window; and
// every row of the binding table is needed for that (the table without any one row loses a
// control). On a network, where every setting shows. The colour boxes change only through the
// colour dialog, and a backup's last date is kept only while its folder shows (both tested below).
TEST_F(DatSysTest, EverySettingControlMakesTheRoundTripAndEveryRowIsNeeded) {
  InRete(1);
  size_t n = 0;
  const auto* legami = TFormDatSys::Legami(n);
  ASSERT_GT(n, 0u);
  // Each pass starts from the same settings.
  const auto parametri = ParametriSys;
  const auto numeri = OpzioniNumeri;
  const auto comuni = OpzioniComuni;
  const auto date = OpzioniDate;
  const auto dialoghi = OpzioniDialoghi;
  const auto griglie = OpzioniGriglie;
  const auto scadenze = UltScadenze;
  const auto programma = UltPgm;
  const auto salva = UltSalva;
  const auto cartelle = Cartelle;
  const auto rete = Rete;
  const bool imposta = ArrotondaImpostaOk;
  // -1: the whole table; k: the table without row k.
  for (int tolta = -1; tolta < static_cast<int>(n); ++tolta) {
    SCOPED_TRACE(tolta);
    ParametriSys = parametri;
    OpzioniNumeri = numeri;
    OpzioniComuni = comuni;
    OpzioniDate = date;
    OpzioniDialoghi = dialoghi;
    OpzioniGriglie = griglie;
    UltScadenze = scadenze;
    UltPgm = programma;
    UltSalva = salva;
    Cartelle = cartelle;
    Rete = rete;
    ArrotondaImpostaOk = imposta;
    TFormDatSys a, b;
    a.RiempiControlli();
    b.RiempiControlli();
    // The account lists need the accounts' archive (tested with the cash journal's page).
    const std::set<const TControl*> altrove = {&a.Panel6,        &a.Panel6f,   &a.DateUltimo[0], &a.DateUltimo[1],
                                               &a.DateUltimo[2], &a.ComboBox1, &a.ComboBox_IVA};
    if (tolta >= 0 && altrove.count(&legami[tolta].Controllo(a))) continue;
    // Not settings: the choices that only show parts of the window, and the journal's number
    // (its own button writes it).
    std::set<const TControl*> escluse = {&a.CheckBox_AttPar, &a.CheckBox_Aiuto, &a.CheckBox_AltreDir, &a.CheckBox_cart,
                                         &a.Edit14};
    escluse.insert(altrove.begin(), altrove.end());
    // Switching production off asks first.
    Rispondi(true);
    const auto persi = qortest::ControlliPersi(
        a, b,
        [&] {
          for (size_t j = 0; j < n; ++j)
            if (static_cast<int>(j) != tolta) legami[j].Copia(a, ParametriSys);
        },
        [&] { b.RiempiControlli(); }, escluse);
    if (tolta < 0)
      EXPECT_EQ(persi, std::vector<std::string>{});
    else
      EXPECT_FALSE(persi.empty());
  }
}

TEST_F(DatSysTest, AnnullaReadsTheFilesAgainAndRipristinaThenAnnullaChangesNothing) {
  ParametriSys.SalvaOra = 9;
  ParametriSys.FormatoPrezzi = 14;
  ASSERT_TRUE(SalvaParametriSys());
  ASSERT_TRUE(SalvaParametriUltima());
  const std::string sys = qortest::ReadFileBytes(PercorsoParametriSys());
  // A change in memory that the file does not hold is dropped by "Annulla".
  ParametriSys.SalvaOra = 18;
  Rispondi(true);
  EXPECT_FALSE(Apri([](TFormDatSys& f) {
    f.CheckBox10.Checked = true;
    ASSERT_TRUE(f.BitBtn_Ripristina.Visible);
    f.BitBtn_Ripristina.Click();
    // The defaults are shown, nothing is written.
    EXPECT_EQ(f.SpinEdit3.Value(), 13);
    EXPECT_EQ(f.CodiciArr[0], 12);
    f.BitBtn_Annulla.Click();
  }));
  const auto domande = Messaggi();
  ASSERT_EQ(domande.size(), 1u);
  EXPECT_EQ(domande[0], "Confermi \"Ripristino\" parametri di default");
  EXPECT_EQ(qortest::ReadFileBytes(PercorsoParametriSys()), sys);
  EXPECT_EQ(ParametriSys.SalvaOra, 9);
  EXPECT_EQ(ParametriSys.FormatoPrezzi, 14);
}

TEST_F(DatSysTest, ProtectedControlsFollowModificaAndStationTwoHidesProduction) {
  Apri([](TFormDatSys& f) {
    std::vector<TControl*> protetti = {&f.CheckBox1,  &f.CheckBox2,       &f.CheckBox_prod, &f.CheckBox_Qimp,
                                       &f.CheckBox3,  &f.CheckBox_db,     &f.CheckBox_db_dupl, &f.CheckBox5,
                                       &f.CheckBox7,  &f.CheckBox28,      &f.CheckBox_TabPrz, &f.CheckBox_TabUnc,
                                       &f.CheckBox32, &f.CheckBox22,      &f.GroupBox_Incassi, &f.CheckBox_iva,
                                       &f.GroupBox_Iva, &f.RadioGroup5,   &f.Edit14,        &f.BitBtn_NumPN};
    EXPECT_FALSE(f.CheckBox_AttPar.Checked);
    for (TControl* c : protetti) EXPECT_FALSE(c->Enabled) << c->Name;
    EXPECT_TRUE(f.CheckBox4.Enabled);
    f.CheckBox_AttPar.Checked = true;
    for (TControl* c : protetti) EXPECT_TRUE(c->Enabled) << c->Name;
    EXPECT_FALSE(f.BitBtn_Ripristina.Visible);
    EXPECT_FALSE(f.CheckBox21.Visible);
    f.CheckBox10.Checked = true;
    EXPECT_TRUE(f.BitBtn_Ripristina.Visible);
    EXPECT_TRUE(f.CheckBox21.Visible);
    EXPECT_TRUE(f.CheckBox_prod.Visible);
    f.BitBtn_Annulla.Click();
  });
  InRete(2);
  ASSERT_TRUE(SalvaParametriSys());
  Apri([](TFormDatSys& f) {
    EXPECT_FALSE(f.CheckBox_prod.Visible);
    EXPECT_FALSE(f.CheckBox_db.Visible);
    EXPECT_FALSE(f.CheckBox_db_dupl.Visible);
    EXPECT_FALSE(f.CheckBox25.Visible);
    EXPECT_EQ(f.Label_DirServer.Caption, "Cartella Server");
    f.BitBtn_Annulla.Click();
  });
}

TEST_F(DatSysTest, AFolderInsideTheProgramFolderIsStoredRelative) {
  const std::string p = CartelleProgramma.CartellaProgramma;
  struct Caso {
    std::string scelta, atteso;
  };
  const Caso casi[] = {{p + "Dati2/", ".Dati2"},
                       {p + "Dati2/Sotto/", ".Dati2/Sotto"},
                       {p, ""},
                       {"/altrove/Dati/", "/altrove/Dati"},
                       // A sibling whose name begins with the program folder's is outside it.
                       {p.substr(0, p.size() - 1) + "2/Dati/", p.substr(0, p.size() - 1) + "2/Dati"}};
  for (const Caso& c : casi) EXPECT_EQ(CartellaSceltaRelativa(c.scelta), c.atteso) << c.scelta;
  // Upper and lower case are one.
  std::string maiuscolo = p;
  for (char& ch : maiuscolo) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_EQ(CartellaSceltaRelativa(maiuscolo + "Dati2/"), ".Dati2");
}

TEST_F(DatSysTest, ANewDataFolderTakesTheOtherFoldersAndReadsItsSharedSettings) {
  const std::string p = CartelleProgramma.CartellaProgramma;
  ForceDirectories(p + "Dati2/DocPdf");
  // The shared settings of the new folder: 30 characters a long description line.
  std::vector<std::string> righe(74, "");
  righe[26] = "30";
  qortest::WriteFileBytes(p + "Dati2/qouMulti.dat", qortest::JoinLines(righe));
  ScegliCartellaDialogo(p + "Dati2/");
  AccettaMessaggio();
  Apri([](TFormDatSys& f) {
    f.BitBtn_SelServer.Click();
    EXPECT_EQ(f.Edit_DirServer.Text(), ".Dati2");
    EXPECT_EQ(f.Edit_DirPnot.Text(), ".Dati2");
    EXPECT_EQ(f.Edit_DirPdf.Text(), ".Dati2/DocPdf");
    EXPECT_EQ(f.Edit_DirStPdf.Text(), ".Dati2");  // no "Pdf" sub-folder
    f.BitBtn_Ok.Click();
  });
  EXPECT_EQ(Cartelle.CartellaServer, ".Dati2");
  EXPECT_EQ(ParametriMulti.LargDescrLungaVendite, 30);
  ASSERT_EQ(Messaggi().size(), 1u);
  EXPECT_EQ(Messaggi()[0], "Uscire e rientrare nel programma per consentire il caricamento dei dati");

  // With the whole path asked for, and the other folders kept apart.
  ScegliCartellaDialogo(p + "Dati2/");
  Apri([&](TFormDatSys& f) {
    f.CheckBox_cart.Checked = true;
    f.CheckBox_AltreDir.Checked = true;
    f.Edit_DirPnot.Text = ".Pn";
    f.BitBtn_SelServer.Click();
    EXPECT_EQ(f.Edit_DirServer.Text(), p + "Dati2");
    EXPECT_EQ(f.Edit_DirPnot.Text(), ".Pn");
    f.BitBtn_Annulla.Click();
  });
}

// A second station given the shared data folder by typing it: on "OK" the cash journal and the
// other folders follow it as after "Seleziona", so that both stations keep one cash journal; not
// with "Altre cartelle ..." ticked, nor when the data folder stays as it was.
TEST_F(DatSysTest, ADataFolderTypedByHandTakesTheOtherFoldersOnOk) {
  const std::string condivisa = qortest::NewTempDir("server");  // the data folder station A uses
  ForceDirectories(condivisa + "DocPdf");
  ForceDirectories(condivisa + "Pdf");
  const std::string server = condivisa.substr(0, condivisa.size() - 1);
  struct Caso {
    const char* nome;
    std::string digitata;
    bool altre;
    // The stored cash-journal, digital-documents and exchange folders after "OK".
    std::string primaNota, digitali, scambio;
  } casi[] = {
      {"typed", server + "  ", false, server, server + "/DocPdf", server + "/Pdf"},
      {"typed with Altre cartelle", server, true, ".Pn", ".Archivi\\DocPdf", ".Archivi\\Pdf"},
      {"unchanged", ".Archivi", false, ".Pn", ".Archivi\\DocPdf", ".Archivi\\Pdf"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    ModalDriver::Reset();
    // Station B as installed, its cash journal kept apart by an earlier choice.
    ImpostaCartelleLavoro(".Archivi", ".Pn", ".Archivi\\DocPdf", ".Archivi\\Pdf");
    ASSERT_TRUE(SalvaCartelleLavoro());
    if (c.digitata != ".Archivi") AccettaMessaggio();
    Apri([&](TFormDatSys& f) {
      f.CheckBox_AltreDir.Checked = c.altre;
      f.Edit_DirServer.Text = c.digitata;
      f.BitBtn_Ok.Click();
    });
    EXPECT_EQ(Cartelle.CartellaServer, TogliSpazi(c.digitata));
    EXPECT_EQ(Cartelle.CartellaPrimaNota, c.primaNota);
    EXPECT_EQ(Cartelle.CartellaDocDigitali, c.digitali);
    EXPECT_EQ(Cartelle.CartellaScambio, c.scambio);
  }
  // Station A chose the folder with "Seleziona", station B typed it: one cash journal for both.
  ImpostaCartelleLavoro(".Archivi", ".Archivi", ".Archivi\\DocPdf", ".Archivi\\Pdf");
  ASSERT_TRUE(SalvaCartelleLavoro());
  ScegliCartellaDialogo(condivisa);
  AccettaMessaggio();
  Apri([](TFormDatSys& f) {
    f.BitBtn_SelServer.Click();
    f.BitBtn_Ok.Click();
  });
  const std::string pnotaA = RisolviCartellaImpostata(Cartelle.CartellaPrimaNota);
  ImpostaCartelleLavoro(".Archivi", ".Archivi", ".Archivi\\DocPdf", ".Archivi\\Pdf");
  ASSERT_TRUE(SalvaCartelleLavoro());
  AccettaMessaggio();
  Apri([&](TFormDatSys& f) {
    f.Edit_DirServer.Text = server;
    f.BitBtn_Ok.Click();
  });
  EXPECT_EQ(RisolviCartellaImpostata(Cartelle.CartellaPrimaNota), pnotaA);
  EXPECT_EQ(pnotaA, server);
}

TEST_F(DatSysTest, TheStationNumberStaysWithinTheStationsAndTheConnectedOnesAreListed) {
  InRete(2);
  qortest::ScriviSlotInfoMu(dati + "InfoMu.dat", 1, 5);
  qortest::ScriviSlotInfoMu(dati + "InfoMu.dat", 3, 7);
  ASSERT_TRUE(SalvaParametriSys());
  EXPECT_NE(LeggiUtentiCollegati().find('3'), std::string::npos);
  EXPECT_EQ(LeggiUtentiCollegati().find('2'), std::string::npos);
  for (int valore : {0, 2, 9}) {
    Apri([&](TFormDatSys& f) {
      EXPECT_EQ(f.Label_Utenti.Caption, "Codici Utenti collegati: " + LeggiUtentiCollegati());
      EXPECT_TRUE(f.SpinEdit4.Enabled);
      f.SpinEdit4.Value = valore;
      f.BitBtn_Ok.Click();
    });
    EXPECT_EQ(Rete.NumPostazione, std::clamp(valore, 1, 3)) << valore;
    EXPECT_EQ(Rete.PrimaPostazioneOk, Rete.NumPostazione == 1);
  }
}

// Network use is switched on where the data folder is chosen, and holds from the next start; the
// page says that stations sharing a data folder need it.
TEST_F(DatSysTest, NetworkUseIsSwitchedOnThePageAndHoldsFromTheNextStart) {
  AccettaMessaggio();
  Apri([](TFormDatSys& f) {
    EXPECT_FALSE(f.CheckBox_Rete.Checked);
    EXPECT_FALSE(f.SpinEdit4.Enabled);
    EXPECT_FALSE(f.SpinEdit_NumPost.Enabled);
    EXPECT_NE(f.Label_NotaRete.Caption.find("devono avere tutte l'uso in rete attivo"), std::string::npos);
    f.CheckBox_Rete.Checked = true;
    EXPECT_TRUE(f.SpinEdit4.Enabled) << "the station's code can be given at once";
    EXPECT_TRUE(f.SpinEdit_NumPost.Enabled);
    f.SpinEdit_NumPost.Value = 3;
    f.SpinEdit4.Value = 3;
    f.BitBtn_Ok.Click();
  });
  EXPECT_EQ(qortest::ReadLines(PercorsoImpostazioniRete()), (std::vector<std::string>{"1", "3"}));
  bool detto = false;
  for (const std::string& m : Messaggi()) detto = detto || m.find("prossimo avvio") != std::string::npos;
  EXPECT_TRUE(detto);
  EXPECT_FALSE(Rete.MultiUtenteOk) << "not in this run";
  EXPECT_EQ(Rete.NumPostazione, 3);
  // The next start.
  ASSERT_TRUE(CaricaImpostazioniRete());
  CaricaParametriSys();
  EXPECT_TRUE(Rete.MultiUtenteOk);
  EXPECT_EQ(Rete.NumeroPostazioni, 3);
  EXPECT_EQ(Rete.NumPostazione, 3);
  ASSERT_TRUE(CreaRecMultiUt());  // the lock file station 1's start makes
  // "Annulla" leaves the file; unticked and confirmed, a single station again.
  const std::string file = qortest::ReadFileBytes(PercorsoImpostazioniRete());
  Apri([](TFormDatSys& f) {
    EXPECT_TRUE(f.CheckBox_Rete.Checked);
    EXPECT_EQ(f.SpinEdit_NumPost.Value(), 3);
    f.CheckBox_Rete.Checked = false;
    f.BitBtn_Annulla.Click();
  });
  EXPECT_EQ(qortest::ReadFileBytes(PercorsoImpostazioniRete()), file);
  AccettaMessaggio();
  Apri([](TFormDatSys& f) {
    f.CheckBox_Rete.Checked = false;
    f.BitBtn_Ok.Click();
  });
  EXPECT_EQ(qortest::ReadLines(PercorsoImpostazioniRete()), (std::vector<std::string>{"0", "1"}));
}

TEST_F(DatSysTest, EachRoundingRowAsksUnderItsOwnCaptionAndKeepsTheCodeAside) {
  std::vector<std::string> titoli;
  ModalDriver::Script(
      "TFormArroSc", [&](TForm& f) { titoli.push_back(f.Caption); }, kRigheArrotondamento);
  Apri([](TFormDatSys& f) {
    EXPECT_EQ(f.LabelArr[7].Caption, "Importi in Lire");
    for (int i = 0; i < kRigheArrotondamento; ++i) (i % 2 ? static_cast<TControl&>(f.EditArr[i]) : static_cast<TControl&>(f.BitBtnArr[i])).Click();
    f.BitBtn_Annulla.Click();
  });
  ASSERT_EQ(titoli.size(), static_cast<size_t>(kRigheArrotondamento));
  EXPECT_EQ(titoli[0], "Arrotondamento: Prezzi di Vendita");
  EXPECT_EQ(titoli[7], "Arrotondamento: Importi in Lire");
  EXPECT_EQ(titoli[10], "Arrotondamento: Percentuali -");

  // A code chosen stays in the window until "OK".
  qortest::Script<TFormArroSc>([](TFormArroSc& a) {
    a.PageControl1.SelectPage(1);
    a.RadioGroup3.ItemIndex = 0;
    a.BitBtn1.Click();
  });
  int inFinestra = 0;
  Apri([&](TFormDatSys& f) {
    f.BitBtnArr[2].Click();
    inFinestra = f.CodiciArr[2];
    EXPECT_NE(inFinestra, 14);
    EXPECT_EQ(ParametriSys.FormatoCosti, 14);
    f.BitBtn_Ok.Click();
  });
  EXPECT_EQ(ParametriSys.FormatoCosti, inFinestra);
}

TEST_F(DatSysTest, MenuTextsShowItemsPastTheirEndAndAreSavedAsSiNo) {
  UltPgm.IconeMenu1 = "SN";  // shorter than the lists
  UltPgm.IconeMenu3 = "NSSSSSN";
  ASSERT_TRUE(SalvaParametriUltima());
  Apri([](TFormDatSys& f) {
    EXPECT_TRUE(f.CheckListMenu[0].Checked(0));
    EXPECT_FALSE(f.CheckListMenu[0].Checked(1));
    for (int k = 2; k < 6; ++k) EXPECT_TRUE(f.CheckListMenu[0].Checked(k)) << k;
    for (int k = 0; k < 5; ++k) EXPECT_TRUE(f.CheckListMenu[1].Checked(k)) << k;
    EXPECT_FALSE(f.CheckListMenu[4].Checked(0));
    EXPECT_FALSE(f.CheckListMenu[5].Checked(0));  // character 7
    f.CheckListMenu[1].ToggleCheck(4);
    f.BitBtn_Ok.Click();
  });
  EXPECT_EQ(UltPgm.IconeMenu1, "SNSSSSSSSSNS");
  EXPECT_EQ(UltPgm.IconeMenu2, std::string(12, 'S'));
  EXPECT_EQ(UltPgm.IconeMenu3, "NSSSSSNSSSSS");
}

TEST_F(DatSysTest, ColourProductionAndBadNumbersAreTold) {
  // A failing colour dialog keeps the colour.
  ModalDriver::ScriptDialog("TColorDialog", [](TCommonDialog&) -> bool { throw std::runtime_error("x"); });
  AccettaMessaggio();
  // "No" to switching production off.
  Rispondi(false);
  AccettaMessaggio();
  Apri([](TFormDatSys& f) {
    const TColor prima = f.Panel6.Color;
    f.Panel6.Click();
    EXPECT_EQ(f.Panel6.Color, prima);
    f.CheckBox_AttPar.Checked = true;
    f.CheckBox_prod.Checked = true;
    EXPECT_FALSE(f.CheckBox_prod.Checked);
    f.StringGrid_Reparti.Cells(1, 2) = "dieci";
    f.StringGrid_Reparti.Cells(1, 3) = "22";
    f.BitBtn_Ok.Click();
  });
  const auto m = Messaggi();
  ASSERT_EQ(m.size(), 3u);
  EXPECT_NE(m[0].find("Colore selezionato errato"), std::string::npos) << m[0];
  EXPECT_EQ(m[1], "Confermi disattivazione modulo produzione");
  EXPECT_NE(m[2].find("Dati numerici errati"), std::string::npos) << m[2];
  EXPECT_EQ(ParametriSys.IvaReparti[1], 0);
  EXPECT_EQ(ParametriSys.IvaReparti[2], 22);
  EXPECT_FALSE(ParametriSys.ProduzioneDisattivaOk);
}

TEST_F(DatSysTest, TheBackupPageShowsGroupsByTheirBoxesAndStoresThePickedDate) {
  UltSalva.SalvaUltimo1 = CompattaData(3, 2, 2026);
  UltSalva.SalvaUltimo2 = 0;
  ASSERT_TRUE(SalvaParametriUltima());
  Apri([](TFormDatSys& f) {
    EXPECT_TRUE(f.GroupBox_Salvare.Visible);
    EXPECT_FALSE(f.SpinEdit3.Visible);
    f.CheckBox20.Checked = true;
    EXPECT_TRUE(f.SpinEdit3.Visible);
    EXPECT_TRUE(f.DateUltimo[0].Visible);
    EXPECT_FALSE(f.DateUltimo[1].Visible);
    EXPECT_EQ(CompattaDaData(f.DateUltimo[0].Date), CompattaData(3, 2, 2026));
    f.CheckBoxCart[2].Checked = false;
    EXPECT_FALSE(f.EditCart[2].Visible);
    EXPECT_FALSE(f.CheckBox_mm.Visible);
    f.DateUltimo[0].Pick(EncodeDate(2026, 3, 1));
    f.CheckBox12.Checked = false;
    EXPECT_FALSE(f.GroupBox_Salvare.Visible);
    EXPECT_FALSE(f.GroupBox_Cartelle.Visible);
    f.CheckBox12.Checked = true;
    f.BitBtn_Ok.Click();
  });
  EXPECT_EQ(UltSalva.SalvaUltimo1, CompattaData(1, 3, 2026));
  EXPECT_EQ(UltSalva.SalvaUltimo2, 0);
  EXPECT_FALSE(ParametriSys.SalvaCartella3Ok);
  EXPECT_TRUE(ParametriSys.SalvaOraOk);
}

TEST_F(DatSysTest, TheHeadingLinesAreSharedThroughTheDataFolder) {
  EXPECT_FALSE(CaricaDatiIntestatario());
  Apri([](TFormDatSys& f) {
    f.EditIntest[0].Text = "Ditta Rossi";
    f.EditIntest[7].Text = "P.IVA 0123";
    f.BitBtn_Ok.Click();
  });
  EXPECT_EQ(qortest::ReadLines(PercorsoDatiIntestatario()),
            (std::vector<std::string>{"Ditta Rossi", "", "", "", "", "", "", "P.IVA 0123"}));
  EXPECT_EQ(PercorsoDatiIntestatario(), dati + "Intestatario.dat");
  OpzioniComuni.DatiIntestatario = {};
  ASSERT_TRUE(CaricaDatiIntestatario());
  EXPECT_EQ(OpzioniComuni.DatiIntestatario[0], "Ditta Rossi");
  EXPECT_EQ(OpzioniComuni.DatiIntestatario[7], "P.IVA 0123");
  // A second save keeps the first as its "Old" copy.
  Apri([](TFormDatSys& f) {
    f.EditIntest[1].Text = "Via Roma 1";
    f.BitBtn_Ok.Click();
  });
  EXPECT_EQ(qortest::ReadLines(PercorsoDatiIntestatario())[1], "Via Roma 1");
  bool vecchia = false;
  for (const auto& e : std::filesystem::directory_iterator(dati))
    if (e.path().filename().string().find("Old") != std::string::npos &&
        e.path().filename().string().find("Intestatario") != std::string::npos)
      vecchia = true;
  EXPECT_TRUE(vecchia);
}

}  // namespace
