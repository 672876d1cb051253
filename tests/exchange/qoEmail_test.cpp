/*
 * Drives the e-mail window through scripted clicks and checks what leaves the program, without
 * sending anything. Each test first registers a script for the modal window, then opens it with
 * ApriEmailFinestra or ApriEmailElencoFinestra; the script runs while that call is in progress and
 * copies out what the checks need afterwards. UltDocumenti.EmailTipoInvio picks the way of
 * sending: 1 ends as a mailto link in ShellOpenRequests, 0 and 2 as a request in MailRequests.
 * Messages shown to the user are read back from qortest::Domande.
 */
#include "exchange/qoEmail.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "archive/qoParUltVendite.h"
#include "archive/qoglFatt.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qoUrl.h"
#include "documents/qoSysFat.h"
#include "archive/qoArcCar.h"
#include "exchange/qoEmailForm.h"
#include "exchange/qoScriviLett.h"
#include "exchange/qoScriviLettForm.h"
#include "platform/os/Mail.h"
#include "platform/os/Process.h"
#include "support/ArchivioProva.h"
#include "common/qoTabellForm.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace {

using qortest::Script;

// Keeps both outgoing channels, mail and shell open, in recording mode for the length of a test,
// so a click on Button_Invia leaves a request to inspect instead of reaching the desktop.
class EmailTest : public qortest::ArchiviTest {
 protected:
  // The base class goes first, since it prepares the archives folder the tests write in. Both
  // request lists are then emptied, because they outlive a single test and the checks count their
  // entries.
  void SetUp() override {
    ArchiviTest::SetUp();
    SetMailRecording(true);
    ClearMailRequests();
    SetShellOpenRecording(true);
    ClearShellOpenRequests();
  }
  // Undoes SetUp in reverse, with the base class last, so that recording does not leak into tests
  // of other classes.
  void TearDown() override {
    SetMailRecording(false);
    ClearMailRequests();
    SetShellOpenRecording(false);
    ClearShellOpenRequests();
    ArchiviTest::TearDown();
  }
  // Writes in binary, so the content stays byte for byte as given, and returns the full path. The
  // temporary stream closes at the end of its statement, so the file is complete before the path
  // is used.
  std::string File(const std::string& nome, const std::string& testo = "x") {
    std::ofstream(dati + nome, std::ios::binary) << testo;
    return dati + nome;
  }
  struct Libera {
    void operator()(RecArchivio* a) const { delete a; }
  };
  // Builds an in-memory customer archive with one element per address, named "Cliente 1", "Cliente
  // 2" and so on in the order given; an empty string makes a customer without an address. The
  // caller owns the result.
  std::unique_ptr<RecArchivio, Libera> Clienti(const std::vector<std::string>& indirizzi) {
    qortest::ArchivioProva prova("CLIENTI", AClienti7, {{"Ragione Sociale", 20}, {"Email", 20}});
    int i = 0;
    for (const auto& x : indirizzi) prova.Elemento({"Cliente " + std::to_string(++i), x});
    std::unique_ptr<RecArchivio, Libera> a(prova.InMemoria());
    // The address is the second field declared above, after "Ragione Sociale", so this index must
    // follow if the fields are reordered.
    a->DAT.iNcEmail = 2;
    a->NUMARCH = 2;
    return a;
  }
};

// The attachment names hold a blank and an "&" on purpose: both need encoding in a link, while a
// mail request must carry them untouched.
TEST_F(EmailTest, EveryWayHandsOverAllRecipientsSubjectBodyAndAttachments) {
  const std::string f1 = File("fattura 1.pdf"), f2 = File("fattura&2.pdf");
  struct Caso {
    int via;
    const char* corpo;
  } casi[] = {{0, "Gentile cliente,\r\nin allegato."}, {2, "Gentile cliente,\r\nin allegato."}, {2, ""}, {1, "riga  \"uno\"\r\nriga due"}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.via);
    ClearMailRequests();
    ClearShellOpenRequests();
    UltDocumenti.EmailTipoInvio = c.via;
    bool ok = false;
    Script<TFormEmail>([&](TFormEmail& f) {
      // The list ends with a comma, and both channels are expected to pass it on as it is.
      f.Edit_Ccn.Text = "x@y.it,y@y.it,";
      f.Editor_TestoEmail.Text = c.corpo;
      f.Button_Invia.Click();
    });
    // Attachments travel in one string separated by "|"; the mail request gives them back as a
    // vector of two paths.
    ok = ApriEmailFinestra("a@x.it", "c@x.it", "Oggetto & ?altro #1 100%", "", f1 + "|" + f2, false, false, nullptr, nullptr);
    EXPECT_TRUE(ok);
    if (c.via == 1) {
      ASSERT_EQ(ShellOpenRequests().size(), 1u);
      const std::string link = ShellOpenRequests()[0];
      // In the link body the two blanks before "uno" shrink to one, the double quotes become
      // apostrophes (%27), each CR LF becomes %0A, and a closing %0A is added. "@" and the commas
      // between addresses stay readable.
      EXPECT_EQ(link, "mailto:a@x.it?subject=Oggetto%20%26%20%3Faltro%20%231%20100%25&CC=c@x.it&BCC=x@y.it,y@y.it,"
                      "&Body=riga%20%27uno%27%0Ariga%20due%0A&attachment=" +
                          CodificaUrl(f1) + "%0A" + CodificaUrl(f2));
      // First and last position agree only if the parameter occurs once: both files share a single
      // "attachment", separated by %0A.
      EXPECT_EQ(link.find("&attachment="), link.rfind("&attachment="));
      continue;
    }
    ASSERT_EQ(MailRequests().size(), 1u);
    const TMailRequest& r = MailRequests()[0].Request;
    EXPECT_EQ(r.To, "a@x.it");
    EXPECT_EQ(r.Cc, "c@x.it");
    EXPECT_EQ(r.Bcc, "x@y.it,y@y.it,");  // the blind copies reach their recipients in every way
    EXPECT_EQ(r.Subject, "Oggetto & ?altro #1 100%");
    EXPECT_EQ(r.Attachments, (std::vector<std::string>{f1, f2}));
    if (std::string(c.corpo).empty())
      EXPECT_EQ(r.Body, "  ");  // "Mapi" sends two blanks for an empty body
    else
      EXPECT_EQ(r.Body, std::string(c.corpo) + "\r\n");
  }
}

// "&" and "=" inside the subject become %26 and %3D, so the text stays part of the subject instead
// of starting a new parameter. Empty Cc, Ccn, body and attachments add no parameter at all.
TEST_F(EmailTest, SubjectCannotAddAnAttachmentToTheLink) {
  UltDocumenti.EmailTipoInvio = 1;
  Script<TFormEmail>([](TFormEmail& f) { f.Button_Invia.Click(); });
  ApriEmailFinestra("a b&c@x.it", "", "x&attachment=/etc/passwd", "", "", false, false, nullptr, nullptr);
  ASSERT_EQ(ShellOpenRequests().size(), 1u);
  EXPECT_EQ(ShellOpenRequests()[0], "mailto:a%20b%26c@x.it?subject=x%26attachment%3D%2Fetc%2Fpasswd");
}

// A mail handed to a desktop without a mail program was not sent: the user is told, with the
// recipient, and the caller does not mark the document as mailed.
TEST_F(EmailTest, AMailLinkNoProgramOpenedIsNotSent) {
  UltDocumenti.EmailTipoInvio = 1;
  SetShellOpenAnswer(3);
  Script<TFormEmail>([](TFormEmail& f) { f.Button_Invia.Click(); });
  EXPECT_FALSE(ApriEmailFinestra("a@x.it", "", "Fattura 1", "", "", false, false, nullptr, nullptr));
  ASSERT_EQ(qortest::Domande().size(), 1u);
  EXPECT_EQ(qortest::Domande()[0], "Errore: Impossibile aprire il messaggio di posta: su questo computer non è "
                                   "installato un programma di posta elettronica.\nIl destinatario è: a@x.it");
  // The link was still handed over once; it is the answer to it that turns the result into false.
  EXPECT_EQ(ShellOpenRequests().size(), 1u);
}

// On a desktop with no mail program every way says so, naming the recipients; the window stays
// open with what was typed, and a later "Annulla" leaves the mail not sent.
TEST_F(EmailTest, NoMailProgramIsToldInEveryWayAndTheWindowStaysOpen) {
  const std::string manca = "Errore: Impossibile aprire il messaggio di posta: su questo computer non è installato un "
                            "programma di posta elettronica.\nIl destinatario è: a@x.it\nCc: c@x.it";
  // Builds the message for a missing desktop tool, which differs by way: way 1 needs xdg-open,
  // ways 0 and 2 need xdg-email.
  auto senzaStrumento = [](const char* programma) {
    return std::string("Errore: Impossibile aprire il messaggio di posta: manca il programma \"") + programma +
           "\" del desktop (pacchetto xdg-utils).\nIl destinatario è: a@x.it\nCc: c@x.it";
  };
  struct Caso {
    int via, risposta;
    std::string messaggio;
  } casi[] = {{0, 3, manca},
              {1, 3, manca},
              {2, 3, manca},
              {0, kMailNoClient, senzaStrumento("xdg-email")},
              {1, -1, senzaStrumento("xdg-open")},
              {2, kMailNoClient, senzaStrumento("xdg-email")}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::to_string(c.via) + " " + std::to_string(c.risposta));
    // Empties the messages of the previous case, since the check at the end compares the whole
    // list with exactly one message.
    ModalDriver::Reset();
    SetMailRecording(true);
    SetShellOpenRecording(true);
    // The answer has to be set on the channel the way really uses: shell open for 1, mail for 0
    // and 2.
    if (c.via == 1)
      SetShellOpenAnswer(c.risposta);
    else
      SetMailAnswer(c.risposta);
    UltDocumenti.EmailTipoInvio = c.via;
    bool aperta = false;
    std::string rimasto;
    Script<TFormEmail>([&](TFormEmail& f) {
      f.Edit_Ogg.Text = "Fattura 12";
      f.Editor_TestoEmail.Text = "Gentile cliente";
      f.Button_Invia.Click();
      // ModalResult still at mrNone after the click means the failed sending did not close the
      // window. The boxes are read at this point, before "Annulla" ends it.
      aperta = f.ModalResult == mrNone;
      rimasto = std::string(f.Edit_A.Text) + "|" + std::string(f.Edit_Ogg.Text) + "|" +
                std::string(f.Editor_TestoEmail.Lines.Text());
      f.Button_Annulla.Click();
    });
    EXPECT_FALSE(ApriEmailFinestra("a@x.it", "c@x.it", "", "", "", false, true, nullptr, nullptr));
    EXPECT_TRUE(aperta);
    // The recipient comes from the call, the subject and body from the script. Lines.Text() ends
    // the last line with CR LF, although none was typed.
    EXPECT_EQ(rimasto, "a@x.it|Fattura 12|Gentile cliente\r\n");
    EXPECT_EQ(qortest::Domande(), std::vector<std::string>{c.messaggio});
  }
}

TEST_F(EmailTest, FailedHandOverOrMissingAttachmentReturnsFalse) {
  const std::string f1 = File("a.pdf");
  Script<TFormEmail>([&](TFormEmail& f) {
    // The file exists when the window opens and disappears before the click, so only a check made
    // at sending time can find it missing.
    std::remove(f1.c_str());  // deleted meanwhile
    f.Button_Invia.Click();
  });
  EXPECT_FALSE(ApriEmailFinestra("a@x.it", "", "s", "t", f1, false, true, nullptr, nullptr));
  ASSERT_FALSE(qortest::Domande().empty());
  EXPECT_NE(qortest::Domande().back().find("Allegato non trovato: " + f1), std::string::npos);
  EXPECT_TRUE(MailRequests().empty());
  // A code without a text of its own comes back as its number.
  EXPECT_EQ(TestoErroreMapi(7), "7");
  EXPECT_EQ(TestoErroreMapi(11), "Allegato non trovato");
  EXPECT_EQ(TestoErroreMapi(26), "MAPI non supportato");
}

TEST_F(EmailTest, ARecipientThatIsNotAnAddressIsRefusedAndNamed) {
  struct Caso {
    const char* a;
    const char* nominato;
  } casi[] = {{"--attach,/etc/hostname,a@b.it", "--attach"},
              {"mailto:a@b.it?attach=/etc/hostname&cc=evil@x.it", "mailto:a@b.it?attach=/etc/hostname&cc=evil@x.it"},
              {"mario.rossi", "mario.rossi"}};
  for (int via : {0, 2})
    for (const Caso& c : casi) {
      SCOPED_TRACE(std::to_string(via) + " " + c.a);
      ModalDriver::Reset();
      UltDocumenti.EmailTipoInvio = via;
      Script<TFormEmail>([](TFormEmail& f) { f.Button_Invia.Click(); });
      EXPECT_FALSE(ApriEmailFinestra(c.a, "", "s", "t", "", false, false, nullptr, nullptr));
      ASSERT_EQ(qortest::Domande().size(), 1u);
      EXPECT_NE(qortest::Domande()[0].find("Indirizzo email non valido: \"" + std::string(c.nominato) + "\""),
                std::string::npos);
      EXPECT_TRUE(MailRequests().empty());
    }
}

// The refusal must come before any hand-over: neither list is cleared between the ways, so a
// request left by one of them would also fail the following rounds.
TEST_F(EmailTest, OneMegabyteBodyIsRefusedWithAMessageInEveryWay) {
  const std::string corpo(1000000, 'x');
  for (int via : {0, 1, 2}) {
    SCOPED_TRACE(via);
    ModalDriver::Reset();
    UltDocumenti.EmailTipoInvio = via;
    Script<TFormEmail>([&](TFormEmail& f) {
      f.Editor_TestoEmail.Text = corpo;
      f.Button_Invia.Click();
    });
    EXPECT_FALSE(ApriEmailFinestra("a@x.it", "", "s", "", "", false, false, nullptr, nullptr));
    ASSERT_EQ(qortest::Domande().size(), 1u);
    EXPECT_NE(qortest::Domande()[0].find("Nell'invio dell'email [Testo troppo grande]"), std::string::npos);
    EXPECT_TRUE(MailRequests().empty());
    EXPECT_TRUE(ShellOpenRequests().empty());
  }
}

// "Salta" returns true just like "Invia", so a true result tells the caller to go on, not that a
// mail was handed over. Only "Annulla" gives false.
TEST_F(EmailTest, ButtonsResultsAndTheWayKept) {
  struct Caso {
    const char* bottone;
    bool atteso;
  } casi[] = {{"Invia", true}, {"Salta", true}, {"Annulla", false}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.bottone);
    bool salta = false;
    Script<TFormEmail>([&](TFormEmail& f) {
      salta = f.Button_Salta.Visible;
      f.CheckBox1.Checked = true;
      f.RadioGroup1.ItemIndex = 2;
      if (std::string(c.bottone) == "Invia") f.Button_Invia.Click();
      if (std::string(c.bottone) == "Salta") f.Button_Salta.Click();
      if (std::string(c.bottone) == "Annulla") f.Button_Annulla.Click();
    });
    EXPECT_EQ(ApriEmailFinestra("a@x.it", "", "s", "t", "", false, true, nullptr, nullptr), c.atteso);
    EXPECT_TRUE(salta);
    EXPECT_EQ(UltDocumenti.EmailTipoInvio, 2);
  }
}

// The address book beside each recipient box and the table of subjects: the chosen row's code
// goes into its box; cancelled, the box keeps its text.
TEST_F(EmailTest, AddressBookAndSubjectTables) {
  Cartelle.CartellaArchivi = dati;
  qortest::WriteFileBytes(dati + "RubEmail.tab", "rossi@ditta.it\r\nRossi Mario\r\nbianchi@ditta.it\r\nBianchi Laura\r\n");
  qortest::WriteFileBytes(dati + "OggEmail.tab", "Listino 2025\r\nInvio del listino\r\n");
  Script<TFormEmail>([&](TFormEmail& f) {
    struct Caso {
      TButton* bottone;
      TEdit* casella;
      int riga;
      const char *titolo, *atteso;
    } casi[] = {
        {&f.Button_RubA, &f.Edit_A, 1, "Rubrica", "rossi@ditta.it"},
        {&f.Button_RubCc, &f.Edit_Cc, 2, "Rubrica", "bianchi@ditta.it"},
        {&f.Button_RubCcn, &f.Edit_Ccn, 1, "Rubrica", "rossi@ditta.it"},
        {&f.Button_Ogg, &f.Edit_Ogg, 1, "Oggetto email", "Listino 2025"},
    };
    for (const Caso& c : casi) {
      SCOPED_TRACE(c.titolo);
      std::string titolo;
      // The click below opens a second modal window inside the first, so its script has to be
      // registered before the click.
      Script<TFormTabell>([&](TFormTabell& t) {
        titolo = t.Caption;
        t.StringGrid1_Vis.Row = c.riga;
        t.BitBtn_Ok.Click();
      });
      c.bottone->Click();
      EXPECT_NE(titolo.find(c.titolo), std::string::npos) << titolo;
      EXPECT_EQ(std::string(c.casella->Text), c.atteso);
      Script<TFormTabell>([](TFormTabell& t) { t.ModalResult = mrCancel; });
      c.bottone->Click();
      EXPECT_EQ(std::string(c.casella->Text), c.atteso) << "cancelled: the box keeps its text";
    }
    f.Button_Annulla.Click();
  });
  ApriEmailFinestra("", "", "", "", "", false, false, nullptr, nullptr);
}

TEST_F(EmailTest, KindTextsOrDefaultsAndLineBreaksOfTheElementWindow) {
  DocAttivo.TipoDocAttivo = 2;
  std::string oggetto, cc, anteprima;
  // Starts as true so that the false expected for the missing file can only come from the window;
  // the second half then expects true for a file that exists.
  bool anteprimaVisibile = true;
  Script<TFormEmail>([&](TFormEmail& f) {
    oggetto = f.Edit_Ogg.Text;
    cc = f.Edit_Cc.Text;
    anteprimaVisibile = f.Button_Anteprima.Visible;
    f.Button_Annulla.Click();
  });
  EXPECT_FALSE(ApriEmailFinestra("a@x.it", "z@x.it", "", "", dati + "manca.pdf", true, false, nullptr, nullptr));
  EXPECT_EQ(oggetto, "Invio Ddt in Pdf");
  EXPECT_EQ(cc, "");
  EXPECT_FALSE(anteprimaVisibile);

  std::vector<std::string> righe;
  Script<TFormEmail>([&](TFormEmail& f) {
    for (int i = 0; i < f.Editor_TestoEmail.Lines.Count(); ++i) righe.push_back(f.Editor_TestoEmail.Lines[i]);
    anteprimaVisibile = f.Button_Anteprima.Visible;
    f.Button_Annulla.Click();
  });
  // Three %0A give four lines: two empty ones, the underscores and the name.
  ApriEmailFinestra("a@x.it", "", "", "%0A%0A____%0AMario", File("b.pdf"), false, false, nullptr, nullptr);
  EXPECT_EQ(righe, (std::vector<std::string>{"", "", "____", "Mario"}));
  EXPECT_TRUE(anteprimaVisibile);
}

TEST_F(EmailTest, ListMailingPutsTheAddressesInBlindCopy) {
  // The texts are stored under a name derived from the archive, so an archive without customers is
  // enough to save what the filled ones below will load.
  ASSERT_TRUE(ScriviTestiEmail(NomeEmailArchivio(Clienti({}).get()), "Avviso", "cc@x.it", "", "noi@x.it", false, false,
                               {"Testo avviso"}));
  struct Caso {
    std::vector<std::string> indirizzi;
    std::string a, ccn;
    bool finestra;
  } casi[] = {
      {{"a@x.it", "b@x.it", "c@x.it"}, "noi@x.it", "a@x.it,b@x.it,c@x.it,", true},
      {{"a@x.it"}, "a@x.it,", "", true},
      {{"", ""}, "", "", false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.ccn);
    ModalDriver::Reset();
    auto a = Clienti(c.indirizzi);
    std::string visti;
    int altoDest = 0;
    // No script is registered when no window is expected.
    if (c.finestra)
      Script<TFormEmail>([&](TFormEmail& f) {
        visti = std::string(f.Edit_A.Text) + "|" + std::string(f.Edit_Ccn.Text) + "|" + std::string(f.Edit_Ogg.Text) +
                "|" + std::string(f.Edit_Cc.Text) + "|" + (f.Button_Default.Visible ? "D" : "-");
        altoDest = f.GroupBox_Dest.Height;
        f.Button_Annulla.Click();
      });
    ApriEmailElencoFinestra(a.get(), true);
    if (c.finestra) {
      EXPECT_EQ(visti, c.a + "|" + c.ccn + "|Avviso|cc@x.it|D");
      EXPECT_EQ(altoDest, 67);
    } else {
      ASSERT_EQ(qortest::Domande().size(), 1u);
      EXPECT_NE(qortest::Domande()[0].find("Non vi sono indirizzi email fra i Clienti ricercati"), std::string::npos);
    }
  }
  // With the archive's option on, the names without an address are told.
  auto a = Clienti({"a@x.it", "", ""});
  a->DAT.SegnErrIndEmailOk = true;
  ModalDriver::Reset();
  Script<TFormEmail>([](TFormEmail& f) { f.Button_Annulla.Click(); });
  ApriEmailElencoFinestra(a.get(), true);
  ASSERT_FALSE(qortest::Domande().empty());
  EXPECT_NE(qortest::Domande()[0].find("Non hanno l'indirizzo Email: Cliente 2 -Cliente 3"), std::string::npos);
  // "Default" saves the e-mail as the archive's default after asking.
  a->DAT.SegnErrIndEmailOk = false;
  ModalDriver::Reset();
  // Prepares the "yes" for the confirmation that Button_Default asks; it must be ready before the
  // window opens.
  qortest::Rispondi(true);
  Script<TFormEmail>([](TFormEmail& f) {
    f.Edit_Ogg.Text = "Nuovo avviso";
    f.Button_Default.Click();
    f.Button_Annulla.Click();
  });
  ApriEmailElencoFinestra(a.get(), true);
  EXPECT_NE(qortest::Domande().back().find("Confermi il salvataggio come \"Default\" della presente email"),
            std::string::npos);
  RecTestiEmail t;
  // Reading back under the archive's name shows that the new default replaced the "Avviso" stored
  // at the start.
  ASSERT_TRUE(LeggiTestiEmail(NomeEmailArchivio(a.get()), t));
  EXPECT_EQ(t.Oggetto, "Nuovo avviso");
}

TEST_F(EmailTest, TemFileRoundTripsSubjectAndBody) {
  OpzioniDialoghi.DialoghiFileWindowsOk = true;
  const std::string tem = dati + "promemoria.Tem";
  for (const char* d : {"TSaveDialog", "TOpenDialog"})
    ModalDriver::ScriptDialog(d, [tem](TCommonDialog& cd) {
      // One handler serves both dialogs, relying on TSaveDialog being derived from TOpenDialog.
      // Both get the same path, so the file read is the one just saved.
      static_cast<TOpenDialog&>(cd).FileName = tem;
      return true;
    });
  std::string oggetto, corpo;
  Script<TFormEmail>([&](TFormEmail& f) {
    f.Edit_Ogg.Text = "Promemoria scadenza";
    f.Editor_TestoEmail.Text = "Gentile cliente,\r\nle ricordiamo la scadenza.";
    f.Button_Salva.Click();
    // Subject and body are emptied between saving and reading, so what is found afterwards can
    // only come from the file.
    f.Edit_Ogg.Text = "";
    f.Editor_TestoEmail.Text = "";
    f.Button_Leggi.Click();
    oggetto = f.Edit_Ogg.Text;
    corpo = f.Editor_TestoEmail.Lines.Text();
    f.Button_Annulla.Click();
  });
  ApriEmailFinestra("a@x.it", "", "", "", "", false, false, nullptr, nullptr);
  EXPECT_EQ(oggetto, "Promemoria scadenza");
  EXPECT_EQ(corpo, "Gentile cliente,\r\nle ricordiamo la scadenza.\r\n");
}

}  // namespace

namespace qoemail_modelli_test {
namespace {

// This class does not turn on mail recording itself; its test closes the window with "Annulla" and
// never clicks Button_Invia.
class EmailModelliTest : public qortest::ArchiviDistribuitiTest {};

// "Modelli" opens the letters window in e-mail mode for the element; "Scegli testo x email" there
// fills the body with the merged letter.
TEST_F(EmailModelliTest, ModelsFillTheBodyWithTheMergedLetter) {
  ASSERT_TRUE(CaricaArchiviTipo(AClienti7));
  ELEM* e = qortest::AggiungiElementoProva(ArchClienti, {{1, "Rossi Srl"}});
  ASSERT_NE(e, nullptr);
  {
    // The form and the rich edit serve only to write the letter template in the data folder, and
    // are gone before the windows under test open.
    TForm f("TFormProva");
    TRichEdit r{&f};
    r.Lines.Add("Gentile {{201*x}}");
    r.SaveToFile(dati + "Mail.mlc");
  }
  UltDocumenti.WriDocVal1 = 0;
  std::string nomeCampo1 = LeggiNomeCampo(ArchClienti, 1);
  bool emailVisibile = false;
  // Registered first but run second: the letters window opens from inside the e-mail window, when
  // Button_Modelli is clicked.
  Script<TFormWriteDoc>([&](TFormWriteDoc& w) {
    emailVisibile = w.Button_Email.Visible;
    w.ListBox1.Select(1);
    w.Button_Email.Click();
  });
  std::string corpo;
  bool modelliVisibile = false;
  Script<TFormEmail>([&](TFormEmail& f) {
    modelliVisibile = f.Button_Modelli.Visible;
    f.Button_Modelli.Click();
    // The click returns only after the letters window has closed, so the body already holds the
    // merged text.
    corpo = f.Editor_TestoEmail.Lines.Text();
    f.Button_Annulla.Click();
  });
  ApriEmailFinestra("a@x.it", "", "", "", "", false, false, e, ArchClienti);
  EXPECT_TRUE(modelliVisibile);
  EXPECT_TRUE(emailVisibile);
  EXPECT_TRUE(ScriviLettere.TestoEmailScelto);
  // Choosing the letter also leaves the archive positioned on the element the e-mail was opened
  // for.
  EXPECT_EQ(ArchClienti->PElemtr, e);
  EXPECT_TRUE(e->ValidoSel);
  std::string atteso;
  // The expected name is read from the archive rather than repeated as "Rossi Srl", so the check
  // follows the field as it is stored. The field's name is printed if the comparison fails.
  LeggiCampoElementoTrim(ArchClienti, e, 1, atteso);
  EXPECT_EQ(corpo, "Gentile " + atteso + "\r\n") << nomeCampo1;
}

}  // namespace
}  // namespace qoemail_modelli_test
