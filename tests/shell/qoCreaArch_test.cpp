// Creating a user archive: names refused, the models, the record length and what is written.
#include "shell/qoCreaArch.h"

#include <gtest/gtest.h>

#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"
#include "archive/qoglArch.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "shell/qoCreaArchForm.h"
#include "support/ArchivioProva.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace qoCreaArchTest {
namespace {

// Each test starts with an archive CONTATTI on disk, loaded as ArchPersonale, the user archive. A
// test then either drives a Finestra by calling its handlers directly, or queues a script and lets
// ApriCreaArchivio open the window itself.
class CreaArchTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    // Must be on before "Sfoglia" is clicked: the test of the fixed names answers a TSaveDialog.
    OpzioniDialoghi.DialoghiFileWindowsOk = true;
    ScriviArchivio("CONTATTI", {{"Nome", 30}, {"Telefono", 20}}, {"Rossi"});
    ArchPersonale = new RecArchivio;
    ArchPersonale->TipoArc7 = APersonale78;
    // The name goes both into the record and into StatoArchivi, so the two agree before the
    // archive is loaded.
    ArchPersonale->NOME_ARCH7 = StatoArchivi.NomeArchPersonale = "CONTATTI";
    ASSERT_TRUE(CaricaArchivio(ArchPersonale, "CONTATTI", false, true));
  }
  // An archive on disk with the fields (name, length) and one record per text.
  void ScriviArchivio(const std::string& nome, const std::vector<std::pair<std::string, int>>& campi,
                      const std::vector<std::string>& testi) {
    std::vector<qortest::CampoProva> c;
    for (const auto& [n, lungh] : campi) c.push_back({n, lungh, 0, false, 0});
    qortest::ArchivioProva a(nome, APersonale78, c);
    a.CodiceRecordMinimo().NumeroArchivio(7);
    for (const std::string& t : testi) a.Testo(t);
    ASSERT_TRUE(a.Scrivi());
  }
  // Texts of the message windows in the order shown, so back() is the latest. They pile up through
  // a test until ModalDriver::Reset, which matters wherever the whole list is compared.
  static std::vector<std::string> Messaggi() {
    std::vector<std::string> v;
    for (const auto& r : ModalDriver::ShownOf("TFormDomand")) v.push_back(r.Text);
    return v;
  }
  // The window as ApriCreaArchivio prepares it.
  struct Finestra {
    TFormCreaArch f;
    std::unique_ptr<RecArchivio> a;
    // The unique_ptr owns the record; the form only points to it. AggiornaBottoni comes last
    // because the buttons depend on the choice just set.
    Finestra() {
      RecArchivio* p = nullptr;
      CreaRecArchivio(p);
      a.reset(p);
      f.Archivio = p;
      f.RadioGroup1.ItemIndex = kCaIndirizzo;
      f.AggiornaBottoni();
    }
    // Description and length of the grid's field rows, from row 1. A row without a description
    // that lies above a named one is included, with an empty first element.
    std::vector<std::pair<std::string, std::string>> Righe() {
      std::vector<std::pair<std::string, std::string>> v;
      for (int r = 1; r <= f.ContaRigheCampi(); ++r)
        v.emplace_back(f.StringGrid1.Cells(kCaDescrizione, r), f.StringGrid1.Cells(kCaLungh, r));
      return v;
    }
  };
};

using Righe = std::vector<std::pair<std::string, std::string>>;

TEST_F(CreaArchTest, FixedNamesAreRefusedInAnyCaseOtherNamesAsTyped) {
  for (const char* nome : {"clienti", "CLIENTI", "Fornitor", "articoli"}) {
    SCOPED_TRACE(nome);
    // A new window for each name, so the state of "Crea" cannot come from the name tried before.
    Finestra w;
    w.f.Edit1.Text = nome;
    w.f.BitBtn_AvantiClick(nullptr);
    EXPECT_FALSE(w.f.BitBtn_Crea.Enabled);
  }
  Finestra w;
  // Begins with a fixed name yet is accepted: a fixed name at the start of a longer one does not
  // count.
  w.f.Edit1.Text = "Clienti 2";
  w.f.BitBtn_AvantiClick(nullptr);
  EXPECT_TRUE(w.f.BitBtn_Crea.Enabled);
  // Nothing was reset since the loop, so this also shows that the four typed names were refused
  // without a message, by leaving "Crea" disabled.
  EXPECT_TRUE(Messaggi().empty());

  // Through "Sfoglia" the fixed archive is named in the message and the edit keeps its text.
  ModalDriver::ScriptDialog("TSaveDialog", [this](TCommonDialog& d) {
    EXPECT_EQ(d.Title, "Nome Nuovo Archivio");
    static_cast<TSaveDialog&>(d).FileName = dati + "clienti.A1K";
    return true;
  });
  w.f.Button_sf1Click(nullptr);
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Errore: Non è possibile selezionare l'archivio Clienti"});
  EXPECT_EQ(w.f.Edit1.Text(), "Clienti 2");
}

TEST_F(CreaArchTest, NextAndCreateNeedANameAndForAnotherArchiveItsModel) {
  Finestra w;
  EXPECT_FALSE(w.f.BitBtn_Avanti.Visible);
  w.f.Edit1.Text = "Rubrica";
  EXPECT_TRUE(w.f.BitBtn_Avanti.Visible);
  EXPECT_FALSE(w.f.Edit2.Visible);
  w.f.RadioGroup1.ItemIndex = kCaAltroArchivio;
  EXPECT_TRUE(w.f.Edit2.Visible);
  // The name is still there, but this choice also needs a model archive, so "Avanti" disappears
  // until Edit2 is filled.
  EXPECT_FALSE(w.f.BitBtn_Avanti.Visible);
  EXPECT_FALSE(w.f.BitBtn_Crea.Visible);
  w.f.Edit2.Text = "CONTATTI";
  EXPECT_TRUE(w.f.BitBtn_Avanti.Visible);
  w.f.BitBtn_AvantiClick(nullptr);
  EXPECT_EQ(w.Righe(), (Righe{{"Nome", "30"}, {"Telefono", "20"}}));
}

TEST_F(CreaArchTest, ModelsFillTheGrid) {
  {
    Finestra w;
    w.f.Edit1.Text = "Rubrica";
    w.f.BitBtn_AvantiClick(nullptr);
    const Righe r = w.Righe();
    ASSERT_EQ(r.size(), 10u);
    EXPECT_EQ(r[0].first, "Ragione Sociale");
    EXPECT_EQ(r[8], (std::pair<std::string, std::string>{"Telefono", "24"}));
    EXPECT_EQ(r[9], (std::pair<std::string, std::string>{"Cellulare", "24"}));
  }
  {
    Finestra w;
    w.f.Edit1.Text = "Listino";
    w.f.RadioGroup1.ItemIndex = kCaMetel;
    w.f.BitBtn_AvantiClick(nullptr);
    std::vector<std::string> nomi;
    for (const auto& [n, l] : w.Righe()) nomi.push_back(n);
    EXPECT_EQ(nomi, (std::vector<std::string>{"Codice Articolo", "Codice a Barre", "Descrizione", "Prezzo 1",
                                              "Pezzi x Confezione", "Unità di Misura", "IVA"}));
  }
  // Expected number of field rows for each model; kCaNiente leaves the grid without fields.
  for (auto [scelta, righe] : {std::pair{kCaClienti, 52u}, std::pair{kCaArticoli, 72u}, std::pair{kCaNiente, 0u}}) {
    Finestra w;
    w.f.Edit1.Text = "Altro";
    w.f.RadioGroup1.ItemIndex = scelta;
    w.f.BitBtn_AvantiClick(nullptr);
    EXPECT_EQ(w.Righe().size(), righe);
  }
}

TEST_F(CreaArchTest, TheTotalCountsRowsUpToTheLastNamedOneAndIsCheckedAgainstTheMaximum) {
  Finestra w;
  w.f.Edit1.Text = "Rubrica";
  w.f.RadioGroup1.ItemIndex = kCaNiente;
  w.f.BitBtn_AvantiClick(nullptr);
  auto& g = w.f.StringGrid1;
  g.Cells(kCaDescrizione, 1) = "Nome", g.Cells(kCaLungh, 1) = "20";
  g.Cells(kCaDescrizione, 2) = "Via", g.Cells(kCaLungh, 2) = "20";
  g.Cells(kCaLungh, 3) = "5";
  g.Cells(kCaDescrizione, 4) = "Note", g.Cells(kCaLungh, 4) = "5";
  g.Cells(kCaLungh, 5) = "40";  // below the last named row: not counted
  // Row 3 has no name but lies above "Note", the last named row, so it counts: 20 + 20 + 5 + 5 =
  // 50. With the 40 of row 5 it would be 90.
  EXPECT_TRUE(w.f.ControllaLunghezzaNuovoArchivio());
  EXPECT_EQ(w.f.Label1.Caption, "Lunghezza record: 50/2 032");

  // Enter in "Lungh." brings the number into 1 .. 99 and counts again.
  g.Row = 1;
  g.Col = kCaLungh;
  g.Cells(kCaLungh, 1) = "250";
  uint16_t k = VK_RETURN;
  w.f.StringGrid1KeyDown(&g, k, {});
  EXPECT_EQ(g.Cells(kCaLungh, 1), "99");
  EXPECT_EQ(w.f.Label1.Caption, "Lunghezza record: 129/2 032");

  // "Cancella Riga" moves the rows below up.
  g.Row = 2;
  w.f.Button_cancClick(nullptr);
  EXPECT_EQ(w.Righe(), (Righe{{"Nome", "99"}, {"", "5"}, {"Note", "5"}}));

  // 21 rows of 99 are 2079: too long, and "Crea" keeps the window open.
  for (int r = 1; r <= 21; ++r) g.Cells(kCaDescrizione, r) = "C" + std::to_string(r), g.Cells(kCaLungh, r) = "99";
  w.f.BitBtn_CreaClick(nullptr);
  EXPECT_EQ(w.f.ModalResult, mrNone);
  EXPECT_EQ(Messaggi().back(), "Errore: Superata la lunghezza max del record");
  EXPECT_EQ(w.f.Label1.Caption, "Lunghezza record: 2 079/2 032");
  // Row 21 is named, so its length is read, and a text that is not a number makes the check fail.
  g.Cells(kCaLungh, 21) = "x";
  EXPECT_FALSE(w.f.ControllaLunghezzaNuovoArchivio());
  EXPECT_EQ(Messaggi().back(), "Errore: Dati numerici errati");
}

TEST_F(CreaArchTest, BackAndForthKeepsTheEditsAChangedChoiceFillsAgain) {
  Finestra w;
  w.f.Edit1.Text = "Rubrica";
  w.f.BitBtn_AvantiClick(nullptr);
  // An edit no model would give: finding it again after "Indietro" and "Avanti" proves that the
  // grid was not refilled. Only the change to kCaMetel below replaces it.
  w.f.StringGrid1.Cells(kCaDescrizione, 1) = "Cognome";
  w.f.BitBtn_IndietroClick(nullptr);
  w.f.BitBtn_AvantiClick(nullptr);
  EXPECT_EQ(w.f.StringGrid1.Cells(kCaDescrizione, 1), "Cognome");
  w.f.BitBtn_IndietroClick(nullptr);
  w.f.RadioGroup1.ItemIndex = kCaMetel;
  w.f.BitBtn_AvantiClick(nullptr);
  EXPECT_EQ(w.f.StringGrid1.Cells(kCaDescrizione, 1), "Codice Articolo");
}

TEST_F(CreaArchTest, CreatingWritesTheArchiveAndMakesItTheFourth) {
  // Queued before ApriCreaArchivio, which opens the window and returns only once it is closed; the
  // checks on the files follow that call.
  qortest::Script<TFormCreaArch>([](TFormCreaArch& f) {
    EXPECT_EQ(f.RadioGroup1.ItemIndex(), kCaIndirizzo);
    EXPECT_EQ(f.Edit2.Text(), "CONTATTI");
    f.Edit1.Text = "Clienti 2";
    f.RadioGroup1.ItemIndex = kCaNiente;
    f.BitBtn_AvantiClick(nullptr);
    auto& g = f.StringGrid1;
    g.Cells(kCaDescrizione, 1) = "Nome", g.Cells(kCaLungh, 1) = "20";
    g.Cells(kCaDescrizione, 2) = "Via", g.Cells(kCaLungh, 2) = "25";
    // Two incomplete rows on purpose: this one has a length but no name and is saved as "...", the
    // next has a name but no length and is saved with length 1.
    g.Cells(kCaLungh, 3) = "5";
    g.Cells(kCaDescrizione, 4) = "Note", g.Cells(kCaLungh, 4) = "";
    f.BitBtn_CreaClick(nullptr);
  });
  ASSERT_TRUE(ApriCreaArchivio());
  int32_t arita = 0, codice = 0, numero = 0;
  TINF_CAMPI c;
  ASSERT_TRUE(LOAD_A1K("Clienti 2", arita, codice, numero, c));
  ASSERT_EQ(arita, 4);
  EXPECT_EQ(c[3].NomeCampo, "...");
  EXPECT_EQ(c[4].LunghCampo, 1);
  // Fields start at 1, so the fourth starts after 20 + 25 + 5 = 50 characters, at 51. Its single
  // character makes the record 51 long, the value given to CalcolaTipoRecord below.
  EXPECT_EQ(c[4].InizioCampo, 51);
  EXPECT_EQ(codice, CalcolaTipoRecord(51));
  EXPECT_GE(numero, 1);
  // The new archive has its record file, but no records yet.
  EXPECT_EQ(FileSize(dati + "Clienti 2.A1R"), 0);
  EXPECT_TRUE(FileExists(dati + "Clienti 2.DAT"));
  EXPECT_EQ(ArchPersonale->NOME_ARCH7, "Clienti 2");
  EXPECT_EQ(ArchPersonale->Arita, 4);
}

TEST_F(CreaArchTest, AnExistingArchiveIsNeverEmptied) {
  const std::string prima = qortest::ReadFileBytes(dati + "CONTATTI.A1R");
  // The second spelling differs from the name on disk only in case and must be refused too; the
  // message repeats the name as typed.
  for (const char* nome : {"CONTATTI", "Contatti"}) {
    SCOPED_TRACE(nome);
    // The message list is compared whole, so the one from the previous round must go.
    ModalDriver::Reset();
    qortest::Script<TFormCreaArch>([nome](TFormCreaArch& f) {
      f.Edit1.Text = nome;
      f.BitBtn_AvantiClick(nullptr);
      f.BitBtn_CreaClick(nullptr);
      EXPECT_EQ(f.ModalResult, mrNone);  // the user may choose another name
      // "Crea" left the window open, so the script has to close it itself; ApriCreaArchivio then
      // returns false.
      f.BitBtn_AnnullaClick(nullptr);
    });
    EXPECT_FALSE(ApriCreaArchivio());
    EXPECT_EQ(Messaggi(), std::vector<std::string>{std::string("Errore: Esiste già un archivio ") + nome});
  }
  EXPECT_EQ(qortest::ReadFileBytes(dati + "CONTATTI.A1R"), prima);
  EXPECT_FALSE(ControllaNomeNuovoArchivio("Articoli"));
  EXPECT_TRUE(ControllaNomeNuovoArchivio("Nuovo"));
}

TEST_F(CreaArchTest, AClientStationIsRefused) {
  Rete.MultiUtenteOk = true;
  // Station 2 of a multi-user setup counts as a client. The refusal comes before any window opens,
  // so no script is queued.
  Rete.NumPostazione = 2;
  EXPECT_FALSE(ApriCreaArchivio());
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Errore: Opzione utilizzabile solo dal Server"});
  EXPECT_TRUE(ModalDriver::ShownOf("TFormCreaArch").empty());
}

}  // namespace
}  // namespace qoCreaArchTest
