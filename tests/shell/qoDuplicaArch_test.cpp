// Renaming, duplicating and copying elements between user archives.
#include "shell/qoDuplicaArch.h"

#include <gtest/gtest.h>

#include "archive/qoArcCar.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "archive/qoglEstC.h"
#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"
#include "archive/qoServAnag.h"
#include "archive/qoglArch.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "platform/os/QorFile.h"
#include "shell/qoDuplicaArchForm.h"
#include "support/ArchivioProva.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace qoDuplicaArchTest {
namespace {

using Campi = std::vector<std::pair<std::string, int>>;
// An element: internal code and field values.
using Elemento = std::pair<int32_t, std::vector<std::string>>;

// Each test scripts the window first and then calls ApriDuplicaArchivio, which shows it and runs
// the script. CONTATTI, with three fields and the elements 1, 2 and 3, is the archive in use and
// so the source; the checks read the files left on disk and the messages shown.
class DuplicaArchTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    // ApriRicerca is a replaceable global: its value is kept here and put back in TearDown, so
    // that a search installed by one test does not reach the next.
    ricerca = ApriRicerca;
    ScriviArchivio("CONTATTI", {{"Nome", 12}, {"Telefono", 10}, {"Note", 20}},
                   {{1, {"Bartolomeo", "0612345", "prima"}}, {2, {"Anna", "0698765", "seconda"}}, {3, {"Carlo", "", ""}}});
    // These three companions, with the .A1K and .A1R files, make up the five files that a rename
    // has to move. The _m.Dat one lies in dir, the others in dati.
    qortest::WriteFileBytes(dati + "CONTATTI.NCD", "Nome\r\n");
    qortest::WriteFileBytes(dati + "CONTATTI.DAT", "1\r\n0\r\n");
    qortest::WriteFileBytes(dir + "CONTATTI_m.Dat", "2\r\n");
    ArchPersonale = new RecArchivio;
    ArchPersonale->TipoArc7 = APersonale78;
    // The name goes both into the archive record and into StatoArchivi, and the archive is then
    // loaded under it. A test that needs CONTATTI in use again after a duplication has to repeat
    // both steps.
    ArchPersonale->NOME_ARCH7 = StatoArchivi.NomeArchPersonale = "CONTATTI";
    ASSERT_TRUE(CaricaArchivio(ArchPersonale, "CONTATTI", false, true));
  }
  void TearDown() override {
    ApriRicerca = ricerca;
    ArchiviTest::TearDown();
  }
  // Writes a user archive with the given fields and the internal codes chosen by the caller. The
  // archive number is fixed at 7, which the names of the files belonging to the elements rely on,
  // such as Note_007.key.
  void ScriviArchivio(const std::string& nome, const Campi& campi, const std::vector<Elemento>& elementi) {
    std::vector<qortest::CampoProva> c;
    for (const auto& [n, lungh] : campi) c.push_back({n, lungh, 0, false, 0});
    qortest::ArchivioProva a(nome, APersonale78, c);
    a.CodiceRecordMinimo().NumeroArchivio(7);
    for (const auto& [codice, valori] : elementi) a.ElementoCampi(valori, codice);
    ASSERT_TRUE(a.Scrivi());
  }
  static std::vector<std::string> Messaggi() {
    std::vector<std::string> v;
    for (const auto& r : ModalDriver::ShownOf("TFormDomand")) v.push_back(r.Text);
    return v;
  }
  // The window, scripted: the names typed, the check box, then "OK"; when OK leaves it open,
  // "Annulla".
  void Script(const std::string& origine, const std::string& nuovo, bool casella = false) {
    // The strings are captured by value because the script runs later, when the window opens. An
    // empty origine leaves the source name that the window itself proposes.
    qortest::Script<TFormDuplicaArch>([origine, nuovo, casella](TFormDuplicaArch& f) {
      if (!origine.empty()) f.Edit1.Text = origine;
      f.Edit2.Text = nuovo;
      f.CheckBox1.Checked = casella;
      ASSERT_TRUE(f.BitBtn_Ok.Visible);
      f.BitBtn_OkClick(nullptr);
      // A refused "OK" leaves ModalResult at mrNone; "Annulla" then closes the window, and
      // ApriDuplicaArchivio returns false to the test.
      if (f.ModalResult == mrNone) f.BitBtn_AnnullaClick(nullptr);
    });
  }
  std::vector<std::string> Righe(const std::string& file) { return qortest::ReadLines(file); }
  std::string Byte(const std::string& file) { return qortest::ReadFileBytes(file); }
  TApriRicerca ricerca;
};

TEST_F(DuplicaArchTest, DuplicateWithoutElementsGivesAnEmptyRecordFileAndANewNumber) {
  const std::vector<std::string> struttura = Righe(dati + "CONTATTI.A1K");
  Script("", "Copia");
  ASSERT_TRUE(ApriDuplicaArchivio(kDaDuplica));
  const std::vector<std::string> nuova = Righe(dati + "COPIA.A1K");
  ASSERT_EQ(nuova.size(), struttura.size());
  // Index 2, the third line of the .A1K file, holds the archive number. It is the one line that
  // must differ, or the copy would share the number of its source; fields and widths on the other
  // lines must match.
  for (size_t i = 0; i < nuova.size(); ++i)
    if (i != 2) {
      EXPECT_EQ(nuova[i], struttura[i]) << "riga " << i + 1;
    }
  EXPECT_NE(nuova[2], struttura[2]);
  EXPECT_EQ(FileSize(dati + "COPIA.A1R"), 0);
  EXPECT_EQ(Byte(dati + "COPIA.NCD"), Byte(dati + "CONTATTI.NCD"));
  // The option files are copied, then written again with the new display name.
  EXPECT_TRUE(FileExists(dir + "COPIA_m.Dat"));
  EXPECT_TRUE(FileExists(dati + "COPIA.DAT"));
  // After a duplication the copy is the archive in use. Its file name is in capitals, while the
  // display name keeps the letters as typed.
  EXPECT_EQ(ArchPersonale->NOME_ARCH7, "COPIA");
  EXPECT_EQ(ArchPersonale->DAT.NomeFArchivio7, "Copia");
  // An element added now is written in the new archive's record size.
  RecArchivio a;
  a.NOME_ARCH7 = "COPIA";
  ASSERT_TRUE(CaricaArchivio(&a, "COPIA", false, true));
  // 42 is the sum of the field widths 12 + 10 + 20, so the empty copy must come out with the same
  // record type as the source would.
  EXPECT_EQ(a.TP_ARC, CalcolaTipoRecord(42));
}

TEST_F(DuplicaArchTest, DuplicateWithElementsCopiesTheRecordFile) {
  Script("", "Copia", true);
  ASSERT_TRUE(ApriDuplicaArchivio(kDaDuplica));
  EXPECT_EQ(Byte(dati + "COPIA.A1R"), Byte(dati + "CONTATTI.A1R"));
}

// What the elements own under the archive number (7) goes with them to the copy's number: the
// notes, a photo, a goods-destination table; the statements stay and the copy says so. A copy
// without elements takes none of them.
TEST_F(DuplicaArchTest, DuplicateWithElementsCopiesWhatTheArchiveNumberNames) {
  ForceDirectories(dati + "Dati/d1");
  // The order matters: entry i here is compared with entry i of copie below, which holds the same
  // file under the copy's number.
  const std::vector<std::pair<std::string, std::string>> propri = {
      {"Note_007.key", "chiavi"}, {"Note_007.rec", "testi"}, {"Dati/d1/F007_000000001.jpg", "foto"},
      {"Dm_1_7.tab", "destinazioni"}};
  for (const auto& [f, testo] : propri) qortest::WriteFileBytes(dati + f, testo);
  // A statement file must exist for archive 7, since the message expected below names the
  // statements as left with the source.
  qortest::WriteFileBytes(PercorsoEC(7, "KEY"), "ec");
  // The pass without elements comes first and expects no file and no message; the second expects
  // all four files and one message.
  for (bool elementi : {false, true}) {
    SCOPED_TRACE(elementi);
    ModalDriver::Reset();
    const std::string nome = elementi ? "Copia" : "Vuota";
    Script("CONTATTI", nome, elementi);
    ASSERT_TRUE(ApriDuplicaArchivio(kDaDuplica));
    const int n = std::stoi(Righe(dati + Maiuscolo(nome) + ".A1K")[2]);
    // With the number still 7 the expected names would be those of the source files, and the
    // comparison of contents would prove nothing.
    ASSERT_NE(n, 7);
    // Notes and photos carry the number on three digits, the destinations table carries it plain:
    // for number 8 the names would be Note_008.key, Dati/d1/F008_000000001.jpg and Dm_1_8.tab.
    const std::string n3 = FormattaInteroZeri(n, 3);
    const std::vector<std::string> copie = {"Note_" + n3 + ".key", "Note_" + n3 + ".rec",
                                            "Dati/d1/F" + n3 + "_000000001.jpg", "Dm_1_" + std::to_string(n) + ".tab"};
    for (size_t i = 0; i < copie.size(); ++i) {
      EXPECT_EQ(FileExists(dati + copie[i]), elementi) << copie[i];
      if (elementi) EXPECT_EQ(Byte(dati + copie[i]), propri[i].second) << copie[i];
    }
    EXPECT_FALSE(FileExists(PercorsoEC(n, "KEY")));
    const std::vector<std::string> attesi =
        elementi ? std::vector<std::string>{"Copiati con gli elementi note, foto e destinazioni merce. Non copiati "
                                            "(restano all'archivio di origine): gli estratti conto"}
                 : std::vector<std::string>{};
    EXPECT_EQ(Messaggi(), attesi);
    // The duplication has just made the copy the archive in use, so CONTATTI is set and loaded
    // again before the next pass.
    ArchPersonale->NOME_ARCH7 = StatoArchivi.NomeArchPersonale = "CONTATTI";
    ASSERT_TRUE(CaricaArchivio(ArchPersonale, "CONTATTI", false, true));
  }
}

// The refusals cover a new name equal to the source, a missing source, a name already taken and
// the names of the fixed archives, for both renaming and duplicating where they apply. Each must
// give exactly one message and leave the disk as it was.
TEST_F(DuplicaArchTest, RefusedNamesWriteNothingAndKeepTheWindowOpen) {
  ScriviArchivio("RUBRICA", {{"Nome", 10}}, {{5, {"Piero"}}});
  const std::string rubrica = Byte(dati + "RUBRICA.A1R");
  struct Caso {
    int modo;
    std::string origine, nuovo, messaggio;
  };
  // The names are typed in mixed case on purpose: "contatti" must count as CONTATTI and "rubrica"
  // as RUBRICA. An empty origine stands for the source already shown in the window.
  const Caso casi[] = {
      {kDaDuplica, "", "contatti", "Nuovo Archivio uguale a nome archivio origine"},
      {kDaRinomina, "", "Contatti", "Nuovo Archivio uguale a nome archivio origine"},
      {kDaDuplica, "Manca", "Nuovo", "File origine non trovato"},
      {kDaRinomina, "Manca", "Nuovo", "File origine non trovato"},
      {kDaDuplica, "", "Rubrica", "Esiste già un archivio RUBRICA"},
      {kDaRinomina, "", "rubrica", "Esiste già un archivio RUBRICA"},
      {kDaDuplica, "", "Clienti", "Non è possibile selezionare l'archivio Clienti"},
      {kDaRinomina, "", "FORNITOR", "Non è possibile selezionare l'archivio Fornitor"},
      {kDaRinomina, "Articoli", "Nuovo", "Non è possibile selezionare l'archivio Articoli"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nuovo + " " + std::to_string(c.modo));
    // Clears the messages of the previous case, so that the comparison below sees those of this
    // case alone.
    ModalDriver::Reset();
    Script(c.origine, c.nuovo);
    EXPECT_FALSE(ApriDuplicaArchivio(c.modo));
    EXPECT_EQ(Messaggi(), std::vector<std::string>{"Errore: " + c.messaggio});
  }
  EXPECT_EQ(Byte(dati + "RUBRICA.A1R"), rubrica);
  EXPECT_TRUE(FileExists(dati + "CONTATTI.A1R"));
  EXPECT_FALSE(FileExists(dati + "NUOVO.A1K"));
  EXPECT_EQ(ArchPersonale->NOME_ARCH7, "CONTATTI");
}

TEST_F(DuplicaArchTest, RenameMovesTheFiveFiles) {
  // Read before the rename, because afterwards the file no longer exists under its old name.
  const std::string record = Byte(dati + "CONTATTI.A1R");
  Script("", "Agenda");
  ASSERT_TRUE(ApriDuplicaArchivio(kDaRinomina));
  for (const char* e : {".A1K", ".A1R", ".NCD", ".DAT"}) {
    EXPECT_FALSE(FileExists(dati + "CONTATTI" + e)) << e;
    EXPECT_TRUE(FileExists(dati + "AGENDA" + e)) << e;
  }
  EXPECT_FALSE(FileExists(dir + "CONTATTI_m.Dat"));
  EXPECT_TRUE(FileExists(dir + "AGENDA_m.Dat"));
  EXPECT_EQ(Byte(dati + "AGENDA.A1R"), record);
  EXPECT_EQ(ArchPersonale->NOME_ARCH7, "AGENDA");
  // The archive in use is still loaded after the rename, with its three fields, and needs no new
  // loading by the caller.
  EXPECT_EQ(ArchPersonale->Arita, 3);
}

TEST_F(DuplicaArchTest, ARenameThatCannotMoveAFileMovesNoneAndNamesIt) {
  // A folder where the last file should go stops the move.
  ASSERT_TRUE(ForceDirectories(dir + "AGENDA_m.Dat"));
  Script("", "Agenda");
  EXPECT_FALSE(ApriDuplicaArchivio(kDaRinomina));
  ASSERT_EQ(Messaggi().size(), 1u);
  // A result of 0 from rfind with start position 0 means that the message begins with this text;
  // the file name is looked for separately.
  EXPECT_EQ(Messaggi()[0].rfind("Errore: Impossibile rinominare il file ", 0), 0u);
  EXPECT_NE(Messaggi()[0].find("CONTATTI_m.Dat"), std::string::npos);
  for (const char* e : {".A1K", ".A1R", ".NCD", ".DAT"}) {
    EXPECT_TRUE(FileExists(dati + "CONTATTI" + e)) << e;
    EXPECT_FALSE(FileExists(dati + "AGENDA" + e)) << e;
  }
  EXPECT_TRUE(FileExists(dir + "CONTATTI_m.Dat"));
}

// No script is prepared, because the refusal must come before the window is shown. The two modes
// give two equal messages.
TEST_F(DuplicaArchTest, ClientStationsAreRefused) {
  Rete.MultiUtenteOk = true;
  Rete.NumPostazione = 3;
  for (int modo : {kDaRinomina, kDaDuplica}) EXPECT_FALSE(ApriDuplicaArchivio(modo));
  EXPECT_EQ(Messaggi(), (std::vector<std::string>(2, "Errore: Opzione utilizzabile solo dal Server")));
  EXPECT_TRUE(ModalDriver::ShownOf("TFormDuplicaArch").empty());
}

// Copies elements from CONTATTI into RUBRICA, whose fields differ in order, letter case and width,
// and whose only element already has code 2. The search is replaced by one that answers at once.
class CopiaElementiTest : public DuplicaArchTest {
 protected:
  void SetUp() override {
    DuplicaArchTest::SetUp();
    ScriviArchivio("RUBRICA", {{"TELEFONO", 10}, {"Citta", 10}, {"nome", 5}}, {{2, {"0600", "Roma", "Gino"}}});
    // The search chooses the first two elements.
    ApriRicerca = [](RecArchivio* a, const std::string& titolo, bool, bool, bool, bool, bool, bool) {
      EXPECT_EQ(titolo, LeggiNomeElemento(a) + " da esportare");
      int i = 0;
      // The counter marks the elements with codes 1 and 2 and leaves out the third, Carlo, who
      // must therefore not appear in the destination.
      for (ELEM* e = a->PE; e; e = e->Psucc) e->ValidoSel = i++ < 2;
      a->PElemtr = a->PE;
      return true;
    };
  }
  // The destination's elements as code and trimmed fields.
  std::vector<Elemento> Rubrica() {
    RecArchivio a;
    a.TipoArc7 = APersonale78;
    EXPECT_TRUE(CaricaArchivio(&a, "RUBRICA", false, true));
    std::vector<Elemento> v;
    for (ELEM* e = a.PE; e; e = e->Psucc) {
      std::vector<std::string> campi;
      for (int n = 1; n <= a.Arita; ++n) {
        std::string s;
        EstraiCampoRecordTrim(&a, e->STR_ELEM.s, n, s);
        campi.push_back(s);
      }
      v.emplace_back(e->CodiceInt, campi);
    }
    // The elements are released only after their codes and fields have been copied into v.
    LiberaElementi(&a);
    return v;
  }
};

TEST_F(CopiaElementiTest, FieldsByNameValuesCutAndCodesThatWouldRepeatRenumbered) {
  qortest::Script<TFormDuplicaArch>([](TFormDuplicaArch& f) {
    EXPECT_TRUE(f.Edit1.ReadOnly);
    EXPECT_FALSE(f.Button_sf1.Visible);
    f.Edit2.Text = "Rubrica";
    EXPECT_FALSE(f.BitBtn_Ok.Visible);
    ASSERT_TRUE(f.Button_corr.Visible);
    f.Button_corrClick(nullptr);
    ASSERT_TRUE(f.BitBtn_Ok.Visible);
    auto& g = f.StringGrid1;
    // Rows follow the destination's fields, paired by name without regard to case: TELEFONO finds
    // source field 02, Citta finds none and stays blank, nome finds 01.
    EXPECT_EQ(g.Cells(kDaNomeDest, 1), "TELEFONO (10)");
    EXPECT_EQ(g.Cells(kDaNumOrig, 1), "02");
    EXPECT_EQ(g.Cells(kDaNomeOrig, 1), "Telefono (10)");
    EXPECT_EQ(g.Cells(kDaNumOrig, 2), "");
    EXPECT_EQ(g.Cells(kDaNumOrig, 3), "01");
    EXPECT_EQ(f.StringGrid2.Cells(1, 3), "Note (20)");
    // A typed number shows its field; one that names no field blanks the row.
    g.Row = 2;
    // The key handler is called directly and is given no cell, so the grid's cursor is first put
    // on the cell being typed.
    g.Col = kDaNumOrig;
    g.Cells(kDaNumOrig, 2) = "3";
    uint16_t k = VK_RETURN;
    f.StringGrid1KeyDown(&g, k, {});
    EXPECT_EQ(g.Cells(kDaNumOrig, 2), "03");
    EXPECT_EQ(g.Cells(kDaNomeOrig, 2), "Note (20)");
    g.Cells(kDaNumOrig, 2) = "9";
    f.StringGrid1KeyDown(&g, k, {});
    EXPECT_EQ(g.Cells(kDaNumOrig, 2), "");
    EXPECT_EQ(g.Cells(kDaNomeOrig, 2), "");
    // Field 3 is chosen again after the blanked row, so that "OK" copies Note into Citta.
    g.Cells(kDaNumOrig, 2) = "3";
    f.StringGrid1KeyDown(&g, k, {});
    // Ticked, the box asks to keep the internal codes of the source.
    f.CheckBox1.Checked = true;
    f.BitBtn_OkClick(nullptr);
  });
  ASSERT_TRUE(ApriDuplicaArchivio(kDaCopiaElementi));
  const std::vector<Elemento> r = Rubrica();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0], (Elemento{2, {"0600", "Roma", "Gino"}}));
  // Code 1 is free in RUBRICA and is kept. The values follow the destination's field order, and
  // "Bartolomeo" is cut to the five characters of nome.
  EXPECT_EQ(r[1], (Elemento{1, {"0612345", "prima", "Barto"}}));
  // Code 2 is the destination's already: the copy takes the next one.
  EXPECT_EQ(r[2], (Elemento{3, {"0698765", "seconda", "Anna"}}));
  EXPECT_EQ(Messaggi(), std::vector<std::string>{
                            "1 elemento aveva un codice interno già presente nell'archivio destinazione: gli è "
                            "stato assegnato un nuovo codice"});
  EXPECT_EQ(ArchPersonale->NOME_ARCH7, "CONTATTI");
}

// With the box left unticked even the free code 1 is not kept: the new codes go on from the
// highest one present, 2, giving 3 and 4. No message is due, since no code was asked to be kept.
TEST_F(CopiaElementiTest, WithoutTheSameCodesEveryCopyTakesANewCode) {
  qortest::Script<TFormDuplicaArch>([](TFormDuplicaArch& f) {
    f.Edit2.Text = "RUBRICA";
    f.Button_corrClick(nullptr);
    f.BitBtn_OkClick(nullptr);
  });
  ASSERT_TRUE(ApriDuplicaArchivio(kDaCopiaElementi));
  const std::vector<Elemento> r = Rubrica();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[1].first, 3);
  EXPECT_EQ(r[2].first, 4);
  EXPECT_TRUE(Messaggi().empty());
}

// "OK" appears only once the fields have been paired, which needs the destination loaded; with no
// archive called Manca the grid stays empty and "Annulla" is the way out.
TEST_F(CopiaElementiTest, ADestinationThatCannotBeLoadedNeverShowsOk) {
  qortest::Script<TFormDuplicaArch>([](TFormDuplicaArch& f) {
    f.Edit2.Text = "Manca";
    f.Button_corrClick(nullptr);
    EXPECT_FALSE(f.BitBtn_Ok.Visible);
    EXPECT_EQ(f.StringGrid1.Cells(kDaNomeDest, 1), "");
    f.BitBtn_AnnullaClick(nullptr);
  });
  EXPECT_FALSE(ApriDuplicaArchivio(kDaCopiaElementi));
}

TEST_F(CopiaElementiTest, AnUnconfirmedSearchOpensNothing) {
  // Replaces the search installed by SetUp with one that is not confirmed; the function must then
  // return false before the window is created.
  ApriRicerca = [](RecArchivio*, const std::string&, bool, bool, bool, bool, bool, bool) { return false; };
  EXPECT_FALSE(ApriDuplicaArchivio(kDaCopiaElementi));
  EXPECT_TRUE(ModalDriver::ShownOf("TFormDuplicaArch").empty());
}

}  // namespace
}  // namespace qoDuplicaArchTest
