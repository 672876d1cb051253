// A user's road through the clients archive, driven through the main window's own menus on a
// fresh program folder with access control on: login, a new client whose fiscal codes are first
// mistyped then corrected, a change of its address found through the search window, and the close.
// What stays on disk afterwards is checked: the record file, the archive log and the start-up trace.
#include <string>
#include <vector>

#include "archive/qoArcCar.h"
#include "archive/qoArcDef.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"
#include "archive/qoDatPwo.h"
#include "archive/qoPasswoForm.h"
#include "archive/qoglArch.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoTabell.h"
#include "common/qolibDate.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "masterdata/qoRicerForm.h"
#include "masterdata/qoinseriForm.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "shell/Qor_Pgm.h"
#include "shell/Qor_PgmForm.h"
#include "shell/qoPgmServizi.h"
#include "shell/qoResidenti.h"
#include "shell/qoinizia.h"
#include "support/Percorso.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace PercorsoAnagrafica_test {

// The client of the road.
constexpr const char* kNome = "Rossi Mario Srl";
constexpr const char* kIndirizzo = "Via Roma 1";
constexpr const char* kNuovoIndirizzo = "Corso Italia 22";
constexpr const char* kPivaErrata = "01234560018";
constexpr const char* kPiva = "01234560017";
constexpr const char* kCodFiscErrato = "RSSMRA80A01H501X";
constexpr const char* kCodFisc = "RSSMRA80A01H501U";

class PercorsoAnagraficaTest : public qortest::PercorsoTest {
 protected:

  // The users file an administrator left in the data folder: one user with every right, and
  // access control on.
  void PreparaUtenti() {
    ForceDirectories(dir + "Archivi");
    Utenti.NomeUtente[1] = "ANNA";
    Utenti.PasswordUtente[1] = "ROSA";
    Utenti.LettereAccesso[1] = std::string(NumeroAreeAccesso, 'L');
    Accesso.ControlloAccessiOk = true;
    SalvaUtenti();
    ASSERT_TRUE(FileExists(dir + "Archivi/QorPkey.dat"));
    // What the program knows comes from the file alone.
    AzzeraUtenti();
    Accesso.ControlloAccessiOk = false;
  }

  // Error boxes shown with that text.
  static int Errori(const std::string& testo) {
    int n = 0;
    for (const auto& r : ModalDriver::ShownOf("TFormDomand"))
      if (r.Text == "Errore: " + testo) ++n;
    return n;
  }

  // A field's row of the element window, by the field's name.
  static int RigaNome(TFormInser& f, const std::string& nome) {
    for (int r = 0; r < f.StringGridk2.RowCount; ++r) {
      const int campo = f.CampoRiga(r);
      if (campo > 0 && TogliSpazi(LeggiNomeCampo(f.ArchivioCorrente, campo)) == nome) return r;
    }
    return -1;
  }
  // The user clicks the value cell of a row, types the text and presses Enter.
  static void Scrivi(TFormInser& f, int riga, const std::string& testo) {
    ASSERT_GE(riga, 0);
    f.StringGridk2.SelectCell(2, riga);
    f.StringGridk2.EditCell(2, riga, testo);
    f.StringGridk2.KeyDown(VK_RETURN);
  }
  static void ScriviCampo(TFormInser& f, int campoDef, const std::string& testo) {
    const int n = TrovaCampoDef(f.ArchivioCorrente, campoDef);
    ASSERT_GT(n, 0) << campoDef;
    Scrivi(f, f.RigaCampo(n), testo);
  }

  // The start-up trace's labels in order.
  std::vector<std::string> Traccia() const {
    std::vector<std::string> etichette;
    for (const std::string& riga : qortest::ReadLines(dir + "D_Avvio.txt")) {
      const size_t p = riga.find(" - ");
      if (p != std::string::npos) etichette.push_back(riga.substr(p + 3));
    }
    return etichette;
  }
};

TEST_F(PercorsoAnagraficaTest, NewClientWithFiscalChecksThenItsAddressChangedThroughTheSearch) {
  ASSERT_NO_FATAL_FAILURE(PreparaUtenti());

  // The program as its main block builds it.
  RegistraServiziAvvio();
  CreaFinestraTabella();
  TForm1 principale;
  principale.FormCreate(&principale);
  ASSERT_FALSE(Rete.UscitaRete);
  CreaFinestreResidenti();
  Application->MainForm = &principale;

  // The login.
  qortest::Script<TFormPassWord>([](TFormPassWord& d) {
    d.Edit_Nome.Clear();
    for (char c : std::string("anna")) d.Edit_Nome.KeyPress(c);
    for (char c : std::string("rosa")) d.Edit_Password.KeyPress(c);
    d.BitBtn_Ok.Click();
  });
  principale.Show();
  ASSERT_TRUE(principale.Visible);
  EXPECT_TRUE(Accesso.ControlloAccessiOk);
  EXPECT_EQ(Accesso.UtenteAttivo, "ANNA");
  EXPECT_EQ(ModalDriver::ShownOf("TFormPassWord").size(), 1u);
  ASSERT_TRUE(principale.Voce("Anagrafica/Clienti/Nuovo")->Enabled);

  // "Nuovo": the fiscal codes mistyped are refused one by one, then corrected; F2 saves.
  bool inserimentoVisto = false;
  int campoIndirizzo = 0;
  qortest::Script<TFormInser>([&](TFormInser& f) {
    inserimentoVisto = true;
    EXPECT_TRUE(f.ModoInserisci);
    EXPECT_EQ(f.ArchivioCorrente, ArchClienti);
    ScriviCampo(f, 1, kNome);
    const int rigaIndirizzo = RigaNome(f, "Indirizzo");
    ASSERT_GE(rigaIndirizzo, 0);
    campoIndirizzo = f.CampoRiga(rigaIndirizzo);
    Scrivi(f, rigaIndirizzo, kIndirizzo);
    ScriviCampo(f, 9, kPivaErrata);
    EXPECT_EQ(Errori("Partita IVA errata: l'ultima cifra (di controllo) non corrisponde alle altre"), 1);
    ScriviCampo(f, 10, kCodFiscErrato);
    EXPECT_EQ(Errori("Codice Fiscale errato"), 1);
    const size_t errori = ModalDriver::ShownOf("TFormDomand").size();
    ScriviCampo(f, 9, kPiva);
    ScriviCampo(f, 10, kCodFisc);
    EXPECT_EQ(ModalDriver::ShownOf("TFormDomand").size(), errori);  // nothing more to say
    EXPECT_TRUE(f.MainMenu1.IsShortCut(VK_F2, 0));
    // Unless the window stays for the next insertion, the save closes it.
    if (f.CheckBox4.Visible && f.CheckBox4.Checked) {
      EXPECT_EQ(f.ModalResult, mrNone);
      f.BitBtn2.Click();
    } else {
      EXPECT_EQ(f.ModalResult, mrOk);
    }
  });
  principale.Voce("Anagrafica/Clienti/Nuovo")->Click();
  ASSERT_TRUE(inserimentoVisto);
  ASSERT_EQ(ArchClienti->NUM_EL_ARCH, 1);

  // "Modifica": part of the name, "Ricerca su archivio", the client chosen, its address changed.
  bool ricercaVista = false, modificaVista = false;
  qortest::Script<TFormRicer>([&](TFormRicer& r) {
    ricercaVista = true;
    r.ComboBox_Testo1.Text = "Rossi";
    r.Button_CercaArchivio.Click();
    EXPECT_EQ(r.StringGrid1.Cells(2, 1), kNome);
    r.StringGrid1.SelectCell(2, 1);
    r.Button_Ok.Click();
  });
  qortest::Script<TFormInser>([&](TFormInser& f) {
    modificaVista = true;
    EXPECT_TRUE(f.ModoModifica);
    const int riga = RigaNome(f, "Indirizzo");
    ASSERT_GE(riga, 0);
    EXPECT_EQ(f.StringGridk2.Cells(2, riga), kIndirizzo);
    Scrivi(f, riga, kNuovoIndirizzo);
    EXPECT_TRUE(f.MainMenu1.IsShortCut(VK_F2, 0));
    EXPECT_EQ(f.ModalResult, mrOk);
  });
  principale.Voce("Anagrafica/Clienti/Modifica")->Click();
  EXPECT_TRUE(ricercaVista);
  EXPECT_TRUE(modificaVista);

  // The close.
  principale.BitBtn1.Click();
  EXPECT_TRUE(principale.ChiusuraFatta);
  EXPECT_EQ(ModalDriver::PendingScripts(), 0);
  // Nothing was said but the two refusals.
  std::vector<std::string> domande;
  for (const auto& r : ModalDriver::ShownOf("TFormDomand")) domande.push_back(r.Text);
  EXPECT_EQ(domande, (std::vector<std::string>{"Errore: Partita IVA errata: l'ultima cifra (di controllo) non corrisponde alle altre", "Errore: Codice Fiscale errato"}));

  // The record file, read afresh: one live record, the client with its new address and the
  // corrected codes.
  RecArchivio letto;
  letto.TipoArc7 = AClienti7;
  ASSERT_TRUE(CaricaArchivio(&letto, "CLIENTI", false, true));
  EXPECT_EQ(letto.NUM_EL_ARCH, 1);
  LiberaElementi(&letto);
  ASSERT_TRUE(ApriArchivio(&letto, true, true));
  std::vector<std::string> vivi;
  const int32_t record = ContaRecordArchivio(&letto);
  for (int32_t n = 0; n < record; ++n) {
    int32_t codice = 0;
    char stato = 0;
    std::string testo;
    ASSERT_TRUE(LeggiRecordAnagrafica(&letto, n, codice, stato, testo));
    if (stato == 'R') vivi.push_back(testo);
  }
  CHIUDI_ARC_REC(&letto);
  ASSERT_EQ(vivi.size(), 1u) << record << " records";
  auto campo = [&](int n) {
    std::string v;
    EstraiCampoRecordTrim(&letto, vivi[0], n, v);
    return v;
  };
  EXPECT_EQ(campo(TrovaCampoDef(&letto, 1)), kNome);
  EXPECT_EQ(campo(campoIndirizzo), kNuovoIndirizzo);
  EXPECT_EQ(campo(TrovaCampoDef(&letto, 9)), kPiva);
  EXPECT_EQ(campo(TrovaCampoDef(&letto, 10)), kCodFisc);

  // The archive log: the insertion and the change, each under the logged-in user.
  const auto log = qortest::ReadLines(dir + "Archivi/" + CreaNomeFileLog(1));
  ASSERT_EQ(log.size(), 2u);
  const std::string atteseLog[] = {std::string(" -> ") + " - [ANNA] Inserisci Cliente: " + kNome,
                                   std::string(" -> ") + " - [ANNA] Modifica Cliente: " + kNome};
  for (size_t i = 0; i < 2; ++i) {
    ASSERT_GE(log[i].size(), atteseLog[i].size());
    EXPECT_EQ(log[i].substr(log[i].size() - atteseLog[i].size()), atteseLog[i]) << log[i];
  }
  // The access log has the login.
  EXPECT_NE(qortest::ReadFileBytes(CreaNomeLogAccessi()).find("Inizio: ANNA"), std::string::npos);

  // The start-up trace from the creation to the close, nothing missing and nothing twice.
  const std::vector<std::string> traccia = {
      "Create-Inizio", "Create-IniziaDatiProgr", "IniziaDatiProgr", "IniziaDatiGlobali-Inizio",
      "IniziaDatiGlobali-dopo Load", "IniziaDatiGlobali-IniziaArchivio", "IniziaDatiGlobali-Load2",
      "IniziaDatiGlobali-Fine", "Create-Fine", "Show-Inizio", "Show-dopo Controlla Accesso",
      "Show-dopo Controlla Dati", "Show-Fine", "Activate-Inizio", "Activate-Fine", "Close-Inizio", "Close-Fine"};
  EXPECT_EQ(Traccia(), traccia);
}

// The archives a fresh program folder starts with: each with the fields of its own kind and the
// program's default options (the fiscal checks of clients and suppliers, the name controlled for
// duplicates, the automatic codes), as an archive whose options file were missing would have.
TEST_F(PercorsoAnagraficaTest, AFreshProgramFolderStartsWithEachArchivesOwnFieldsAndDefaultOptions) {
  IniziaDatiProgr();
  ASSERT_FALSE(Rete.UscitaRete);
  const struct {
    RecArchivio* a;
    const char* campo1;
    bool articoli;
  } casi[] = {{ArchClienti, "Ragione Sociale", false},
              {ArchFornitori, "Ragione Sociale", false},
              {ArchArticoli, "Codice Articolo", true}};
  for (const auto& c : casi) {
    ASSERT_NE(c.a, nullptr) << c.campo1;
    SCOPED_TRACE(c.a->NOME_ARCH7);
    EXPECT_EQ(c.a->DAT.TipoArchArticoliOk, c.articoli);
    EXPECT_EQ(LeggiNomeCampo(c.a, 1), c.campo1);
    // Every field carries the name of the predefined field it plays.
    for (int d = 1; d <= MaxNomiCampiDef; ++d) {
      const int n = TrovaCampoDef(c.a, d);
      if (n > 0) {
        EXPECT_EQ(LeggiNomeCampo(c.a, n), TrovaNomeDefArchivio(c.a, d)) << d;
      }
    }
    RecArchivio atteso;
    atteso.TipoArc7 = c.a->TipoArc7;
    atteso.DAT.TipoArchArticoliOk = c.articoli;
    AzzeraDatiArchMulti(&atteso);
    const REC_DATILOC& d = c.a->DAT;
    const REC_DATILOC& e = atteso.DAT;
    EXPECT_EQ(d.ControllarePivaOk, !c.articoli);
    EXPECT_EQ(d.ControllareCFisOk, !c.articoli);
    EXPECT_EQ(d.ControllarePivaOk, e.ControllarePivaOk);
    EXPECT_EQ(d.ContrDuplInserOk, e.ContrDuplInserOk);
    EXPECT_EQ(d.ContrDuplFinalOk, e.ContrDuplFinalOk);
    EXPECT_EQ(d.InserCodAutoOk, e.InserCodAutoOk);
    EXPECT_EQ(d.CAMPO_EL_CONTR, e.CAMPO_EL_CONTR);
    EXPECT_EQ(d.NUMC_CODICE_AUT, e.NUMC_CODICE_AUT);
    EXPECT_EQ(d.LUNG_CODICE_AUT, e.LUNG_CODICE_AUT);
    EXPECT_EQ(d.N1CAMPO_ORDINA, e.N1CAMPO_ORDINA);
    EXPECT_EQ(d.UltimoCodBar, e.UltimoCodBar);
    EXPECT_EQ(d.InsCodBarAutoOk, e.InsCodBarAutoOk);
    EXPECT_EQ(d.NumCodFornit, e.NumCodFornit);
  }
}

}  // namespace PercorsoAnagrafica_test
