// Rows of the month card copied or moved to another card, the card clipboard and the paste; a
// move killed at any write, or cut by a full disk, never loses nor doubles a movement.
#include "cashjournal/qpschedaTrasf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qpscheda.h"
#include "cashjournal/qpschedaForm.h"
#include "cashjournal/qpscscheForm.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"
#include "support/Finestre.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace qpschedaTrasf_test {

std::string Mov(int g, int m, int a, double importo, const std::string& annotazione, const std::string& codice,
                int numero) {
  return std::to_string(CompattaData(g, m, a)) + "\r\n" + std::to_string(importo) + "\r\n" + annotazione + "\r\n" +
         codice + "|" + std::to_string(numero) + "\r\n";
}

class TrasfSchedaTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaPrimaNota = Cartelle.CartellaDocumenti = Cartelle.CartellaArchivi = dati;
    Cartelle.CartellaScambio = dati + "Pdf";
    ASSERT_TRUE(ForceDirectories(Cartelle.CartellaScambio));
    qortest::WriteFileBytes(dati + "Conti.Dat", "C0001\r\nCassa\r\nC0002\r\nBanca\r\nN0003\r\nUnico\r\n");
    qortest::WriteFileBytes(dati + "CodCassa.cmv", "E0001\r\nVendite\r\nU0003\r\nSpese\r\n");
    // The next registration number, where the program keeps it.
    qortest::WriteFileBytes(PercorsoNumProgrPNota(), "500\r\n");
    LoadNumProgrPNota(true);
    Attiva("01", 'C', 3);
  }
  static void Attiva(const std::string& conto, char tipo, int mese) {
    UltPnot.PnotNumeroConto = conto;
    ImpostaTipoContoAttivo(tipo);
    PrimaNota.MeseAttivo = mese;
    PrimaNota.AnnoAttivo = 2024;
  }
  // Four movements of March on account 01, numbers 11 to 14.
  void Marzo() const {
    std::string t;
    for (int i = 1; i <= 4; ++i)
      t += Mov(i, 3, 2024, 10.0 * i, "riga " + std::to_string(i), i % 2 ? "E0001" : "U0003", 10 + i);
    qortest::WriteFileBytes(dati + "M0300001.24", t);
  }
  // The movements of a card file: day, code, number, amount.
  static std::vector<std::string> Righe(const std::string& percorso) {
    std::vector<std::string> v;
    CaricaScheda(percorso, true);
    for (const RecMovPnota& m : PrimaNota.ListaMovPnota)
      v.push_back(std::to_string(m.Giorno) + " " + TogliSpazi(m.Codice) + " " + std::to_string(m.Progressivo) + " " +
                  std::to_string(static_cast<int>(m.Importo)));
    LiberaScheda();
    return v;
  }
  // The card of account 01 in the grid of a window never shown.
  static void Carica(TFormScheda& f) {
    TSaveContoAttivo s;
    SalvaContoAttivo(s);
    CaricaGrigliaScheda(f, false);
  }
  // Moves (or copies) the rows of the loaded card to April of account 02.
  static bool SuBanca(TFormScheda& f, bool sposta, bool soloRiga) {
    TSaveContoAttivo proprio;
    SalvaContoAttivo(proprio);
    Attiva("02", 'C', 4);
    const bool ok = TrasferisciSuScheda(f, sposta, soloRiga, proprio);
    EXPECT_EQ(UltPnot.PnotNumeroConto, "01");
    return ok;
  }
};

TEST_F(TrasfSchedaTest, CopyingRowFourAddsItToAprilWithANewNumberAndTotals) {
  Marzo();
  TFormScheda f;
  Carica(f);
  f.JvSg.Row = 4;
  ASSERT_TRUE(SuBanca(f, false, true));
  EXPECT_EQ(Righe(dati + "M0400002.24"), (std::vector<std::string>{"4 U0003 500 40"}));
  CaricaSaldi("02", 2024);
  EXPECT_EQ(PrimaNota.UsciteMese[4], 40);
  EXPECT_EQ(PrimaNota.EntrateMese[4], 0);
  // The source card is as it was.
  EXPECT_EQ(Righe(dati + "M0300001.24").size(), 4u);
  EXPECT_FALSE(f.Cambiato);
  // A second copy appends, with the next number.
  f.JvSg.Row = 1;
  ASSERT_TRUE(SuBanca(f, false, true));
  EXPECT_EQ(Righe(dati + "M0400002.24"), (std::vector<std::string>{"4 U0003 500 40", "1 E0001 501 10"}));
  CaricaSaldi("02", 2024);
  EXPECT_EQ(PrimaNota.EntrateMese[4], 10);
}

// The move saves the source card at once: leaving without saving cannot keep the rows in both.
TEST_F(TrasfSchedaTest, MovingAllRowsEmptiesTheSourceCardOnDiskKeepingTheNumbers) {
  Marzo();
  TFormScheda f;
  Carica(f);
  ASSERT_TRUE(SuBanca(f, true, false));
  EXPECT_EQ(Righe(dati + "M0400002.24"),
            (std::vector<std::string>{"1 E0001 11 10", "2 U0003 12 20", "3 E0001 13 30", "4 U0003 14 40"}));
  EXPECT_TRUE(Righe(dati + "M0300001.24").empty());
  EXPECT_EQ(UltimaRigaUsata(f.JvSg), 0);
  EXPECT_FALSE(f.Cambiato);
  CaricaSaldi("01", 2024);
  EXPECT_EQ(PrimaNota.EntrateMese[3], 0);
  CaricaSaldi("02", 2024);
  EXPECT_EQ(PrimaNota.EntrateMese[4], 40);
  EXPECT_EQ(PrimaNota.UsciteMese[4], 60);
  EXPECT_FALSE(FileExists(PercorsoSpostamentoScheda()));
}

TEST_F(TrasfSchedaTest, MovingASingleCardToAMonthCardKeepsTheDays) {
  qortest::WriteFileBytes(dati + "Msc00003.Unc",
                          Mov(5, 1, 2023, 7, "a", "E0001", 21) + Mov(28, 2, 2024, 8, "b", "U0003", 22));
  Attiva("03", 'N', 1);
  TFormScheda f;
  Carica(f);
  ASSERT_EQ(f.JvSg.Cells(csGiorno, 1), "05/01/2023");
  TSaveContoAttivo proprio;
  SalvaContoAttivo(proprio);
  Attiva("01", 'C', 4);
  ASSERT_TRUE(TrasferisciSuScheda(f, true, false, proprio));
  EXPECT_EQ(Righe(dati + "M0400001.24"), (std::vector<std::string>{"5 E0001 21 7", "28 U0003 22 8"}));
  EXPECT_FALSE(FileExists(dati + "Msc00003.Unc"));
}

// The target held by another station: nothing is written and the source rows stay.
TEST_F(TrasfSchedaTest, ARefusedTargetLockWritesNothing) {
  Marzo();
  const std::string marzo = qortest::ReadFileBytes(dati + "M0300001.24");
  TFormScheda f;
  Carica(f);
  ::Rete.MultiUtenteOk = true;
  ::Rete.NumeroPostazioni = 3;
  ::Rete.NumPostazione = 2;
  ::Rete.PrimaPostazioneOk = false;
  ASSERT_TRUE(CreaRecMultiUt());
  AggiungiFileBloccato(dati + "M0400002.24");
  qortest::Rispondi(false);
  EXPECT_FALSE(SuBanca(f, true, false));
  EXPECT_FALSE(FileExists(dati + "M0400002.24"));
  EXPECT_EQ(qortest::ReadFileBytes(dati + "M0300001.24"), marzo);
  EXPECT_EQ(UltimaRigaUsata(f.JvSg), 4);
  EXPECT_FALSE(f.Cambiato);
  EXPECT_FALSE(FileExists(PercorsoSpostamentoScheda()));
  ::Rete.MultiUtenteOk = false;
}

// Killed at every write of a move in turn: after the next opening's recovery each movement is in
// exactly one of the two cards, and the totals follow the cards.
TEST_F(TrasfSchedaTest, AKilledMoveNeverLosesNorDoublesAMovement) {
  Marzo();
  const std::string marzo = qortest::ReadFileBytes(dati + "M0300001.24");
  auto sposta = [this] {
    TFormScheda f;
    Carica(f);
    return SuBanca(f, true, false) ? 0 : 1;
  };
  bool ucciso = true;
  int uccisioni = 0;
  for (int n = 1; ucciso && n < 80; ++n) {
    SCOPED_TRACE(n);
    std::fflush(nullptr);
    ucciso = qortest::UccidiAllaChiamata(sposta, n);
    uccisioni += ucciso;
    RecuperaSpostamentoScheda();
    std::map<int, int> volte;
    for (const auto& p : {dati + "M0300001.24", dati + "M0400002.24"}) {
      CaricaScheda(p, true);
      for (const RecMovPnota& m : PrimaNota.ListaMovPnota) ++volte[m.Progressivo];
      LiberaScheda();
    }
    EXPECT_EQ(volte, (std::map<int, int>{{11, 1}, {12, 1}, {13, 1}, {14, 1}}));
    const bool spostati = Righe(dati + "M0300001.24").empty();
    CaricaSaldi("02", 2024);
    EXPECT_EQ(PrimaNota.UsciteMese[4], spostati ? 60 : 0);
    EXPECT_FALSE(FileExists(PercorsoSpostamentoScheda()));
    // Back to the start for the next round.
    qortest::WriteFileBytes(dati + "M0300001.24", marzo);
    DeleteFile(dati + "M0400002.24");
    DeleteFile(PercorsoSaldi("01", 2024));
    DeleteFile(PercorsoSaldi("02", 2024));
  }
  EXPECT_GE(uccisioni, 4);
  EXPECT_FALSE(ucciso);
}

// A disk that fills at any point of the move: the movements stay in one card each.
TEST_F(TrasfSchedaTest, AFullDiskNeverLosesNorDoublesAMovement) {
  Marzo();
  const std::string marzo = qortest::ReadFileBytes(dati + "M0300001.24");
  for (int64_t limite : {0, 60, 150, 200, 260, 400, 2000}) {
    SCOPED_TRACE(limite);
    std::fflush(nullptr);
    qortest::EsitoInFiglio([&] {
      qortest::LimitaDimensioneFile(limite);
      TFormScheda f;
      Carica(f);
      return SuBanca(f, true, false) ? 0 : 1;
    });
    RecuperaSpostamentoScheda();
    std::map<int, int> volte;
    for (const auto& p : {dati + "M0300001.24", dati + "M0400002.24"}) {
      CaricaScheda(p, true);
      for (const RecMovPnota& m : PrimaNota.ListaMovPnota) ++volte[m.Progressivo];
      LiberaScheda();
    }
    EXPECT_EQ(volte, (std::map<int, int>{{11, 1}, {12, 1}, {13, 1}, {14, 1}}));
    qortest::WriteFileBytes(dati + "M0300001.24", marzo);
    DeleteFile(dati + "M0400002.24");
    DeleteFile(PercorsoSaldi("01", 2024));
    DeleteFile(PercorsoSaldi("02", 2024));
  }
}

// Through the card chooser: the first target is proposed again; the card itself is refused.
TEST_F(TrasfSchedaTest, TheChooserProposesTheLastTargetAndRefusesTheCardItself) {
  Marzo();
  UltPnot.PnotDescrConto = "Cassa";
  SalvaContoAttivo(qpscheda::DestinazioneTrasferimento);
  TFormScheda f;
  Carica(f);
  f.JvSg.Row = 1;
  qortest::Script<TFormScScheda>([](TFormScScheda& d) {
    EXPECT_EQ(std::string(d.Caption), "Scheda su cui copiare i dati");
    EXPECT_EQ(std::string(d.ComboBox1.Text), "Cassa");
    d.ComboBox1.ItemIndex = d.ComboBox1.Items.IndexOf("Banca");
    d.RadioGroup1.ItemIndex = 3;
    d.BitBtn1.Click();
  });
  ASSERT_TRUE(TrasferisciRigheScheda(f, false, true));
  EXPECT_EQ(Righe(dati + "M0400002.24").size(), 1u);
  EXPECT_EQ(UltPnot.PnotNumeroConto, "01");
  EXPECT_EQ(PrimaNota.MeseAttivo, 3);
  qortest::Script<TFormScScheda>([](TFormScScheda& d) {
    EXPECT_EQ(std::string(d.Caption), "Scheda su cui spostare i dati");
    EXPECT_EQ(std::string(d.ComboBox1.Text), "Banca");
    EXPECT_EQ(d.RadioGroup1.ItemIndex, 3);
    d.ComboBox1.ItemIndex = d.ComboBox1.Items.IndexOf("Cassa");
    d.RadioGroup1.ItemIndex = 2;
    d.BitBtn1.Click();
  });
  const std::string marzo = qortest::ReadFileBytes(dati + "M0300001.24");
  EXPECT_FALSE(TrasferisciRigheScheda(f, true, false));
  ASSERT_FALSE(qortest::Domande().empty());
  EXPECT_NE(qortest::Domande().back().find("Non è possibile spostare i dati sulla stessa scheda di prima nota"),
            std::string::npos);
  EXPECT_EQ(qortest::ReadFileBytes(dati + "M0300001.24"), marzo);
  EXPECT_EQ(UltimaRigaUsata(f.JvSg), 4);
  EXPECT_EQ(Righe(dati + "M0400002.24").size(), 1u);
}

TEST_F(TrasfSchedaTest, ClipboardAddCopyAndPaste) {
  Marzo();
  TFormScheda f;
  Carica(f);
  const std::string appunti = PercorsoSchedaTmp();
  f.JvSg.Row = 2;
  ASSERT_TRUE(CopiaSchedaAppunti(f, true, 1));
  ASSERT_TRUE(CopiaSchedaAppunti(f, true, 1));
  EXPECT_EQ(Righe(appunti), (std::vector<std::string>{"2 U0003 12 20", "2 U0003 12 20"}));
  f.JvSg.Row = 3;
  ASSERT_TRUE(CopiaSchedaAppunti(f, true, 0));
  EXPECT_EQ(Righe(appunti), (std::vector<std::string>{"3 E0001 13 30"}));
  EXPECT_FALSE(f.CheckBox_Agg.Checked);  // the box is put back
  // Appending an empty row keeps the clipboard.
  f.JvSg.Row = 20;
  ASSERT_TRUE(CopiaSchedaAppunti(f, true, 1));
  EXPECT_EQ(Righe(appunti).size(), 1u);
  // The tool buttons follow the box.
  f.CheckBox_Agg.Checked = true;
  f.ToolButton_Copia.Click();
  EXPECT_EQ(Righe(appunti).size(), 5u);
  f.CheckBox_Agg.Checked = false;
  f.ToolButton_Copia.Click();
  EXPECT_EQ(Righe(appunti).size(), 4u);

  // Paste: three movements after row 10 fill rows 11 to 13 with their own numbers.
  qortest::WriteFileBytes(appunti, Mov(7, 3, 2024, 1, "x", "E0001", 71) + Mov(8, 3, 2024, 2, "y", "U0003", 72) +
                                       Mov(9, 3, 2024, 3, "z", "E0001", 73));
  TFormScheda g;
  for (int r = 1; r <= 10; ++r) g.JvSg.Cells(csCodice, r) = "E0001";
  g.ToolButton_Incolla.Click();
  EXPECT_EQ(UltimaRigaUsata(g.JvSg), 13);
  std::vector<std::string> numeri;
  for (int r = 11; r <= 13; ++r) numeri.push_back(g.JvSg.Cells(csProgressivo, r));
  EXPECT_EQ(numeri, (std::vector<std::string>{"71", "72", "73"}));
  EXPECT_TRUE(g.Cambiato);
  // A full grid grows to take them all.
  TFormScheda h;
  for (int r = 1; r < h.JvSg.RowCount; ++r) h.JvSg.Cells(csCodice, r) = "E0001";
  const int piena = h.JvSg.RowCount - 1;
  h.ToolButton_Incolla.Click();
  EXPECT_EQ(UltimaRigaUsata(h.JvSg), piena + 3);
}

TEST_F(TrasfSchedaTest, AClipboardThatCannotBeWrittenIsReported) {
  Marzo();
  ASSERT_TRUE(CreateDir(PercorsoSchedaTmp()));
  TFormScheda f;
  Carica(f);
  f.JvSg.Row = 1;
  const size_t prima = qortest::Domande().size();
  EXPECT_FALSE(CopiaSchedaAppunti(f, true, 1));
  ASSERT_GT(qortest::Domande().size(), prima);
  EXPECT_NE(qortest::Domande().back().find("Nel salvataggio scheda"), std::string::npos);
}

}  // namespace qpschedaTrasf_test

namespace qpschedaTrasf_test {

// A row moved or copied into a month that lacks its day (31 April, 30 and 29 February of a common
// year, a single card's 31/03 into April) transfers nothing: the source card as it was, no target
// written, the day and the month named. The controls (30 March into April, 29 into February 2028)
// go through, and the target then opens and saves with the day as a real date. Cards of 2026:
// Cassa January 29 (U0003 40,00) and 30 (U0003 50,00), Cassa March 30 (E0001 100,00) and 31
// (E0001 200,00), the single card 31/03/2026 (E0001 70,00) and 29/02/2028 (E0001 80,00).
class GiornoMancanteTest : public TrasfSchedaTest {
 protected:
  void SetUp() override {
    TrasfSchedaTest::SetUp();
    UltPnot.PnotDescrConto = "Cassa";
    qortest::WriteFileBytes(dati + "M0100001.26", Mov(29, 1, 2026, 40, "gen a", "U0003", 31) +
                                                       Mov(30, 1, 2026, 50, "gen b", "U0003", 32));
    qortest::WriteFileBytes(dati + "M0300001.26", Mov(30, 3, 2026, 100, "mar a", "E0001", 33) +
                                                       Mov(31, 3, 2026, 200, "mar b", "E0001", 34));
    qortest::WriteFileBytes(dati + "Msc00003.Unc", Mov(31, 3, 2026, 70, "unica a", "E0001", 35) +
                                                        Mov(29, 2, 2028, 80, "unica b", "E0001", 36));
  }
  // Source card: "gen", "mar" (Cassa 2026) or "unica".
  static void Sorgente(const std::string& s) {
    if (s == "unica") {
      UltPnot.PnotNumeroConto = "03";
      UltPnot.PnotDescrConto = "Unico";
      ImpostaTipoContoAttivo('N');
      PrimaNota.MeseAttivo = 1;
    } else {
      UltPnot.PnotNumeroConto = "01";
      UltPnot.PnotDescrConto = "Cassa";
      ImpostaTipoContoAttivo('C');
      PrimaNota.MeseAttivo = s == "gen" ? 1 : 3;
    }
    PrimaNota.AnnoAttivo = 2026;
  }
  // The card chooser picks Banca (or Cassa), month and year.
  static void Scegli(const char* conto, int mese, int anno) {
    qortest::Script<TFormScScheda>([=](TFormScScheda& d) {
      d.ComboBox1.ItemIndex = d.ComboBox1.Items.IndexOf(conto);
      d.RadioGroup1.ItemIndex = mese - 1;
      d.SpinEdit1.Value = anno;
      d.BitBtn1.Click();
    });
  }
};

TEST_F(GiornoMancanteTest, ADayTheTargetMonthLacksTransfersNothingAndNamesIt) {
  struct Caso {
    const char* nome;
    const char* sorgente;
    int riga;  // 0: all rows
    bool sposta;
    const char* conto;
    int mese, anno;
    const char* errore;
    const char* scritto = nullptr;  // the day typed into the row's cell before the transfer
  } casi[] = {
      {"31 March moved to April", "mar", 2, true, "Banca", 4, 2026,
       "Nessuna riga è stata spostata: Aprile 2026 non ha il giorno 31 (riga 2)"},
      {"all of March copied to April", "mar", 0, false, "Banca", 4, 2026,
       "Nessuna riga è stata copiata: Aprile 2026 non ha il giorno 31 (riga 2)"},
      {"all of March moved to April", "mar", 0, true, "Banca", 4, 2026,
       "Nessuna riga è stata spostata: Aprile 2026 non ha il giorno 31 (riga 2)"},
      {"30 January copied to February 2026", "gen", 2, false, "Banca", 2, 2026,
       "Nessuna riga è stata copiata: Febbraio 2026 non ha il giorno 30 (riga 2)"},
      {"29 January moved to February 2026", "gen", 1, true, "Banca", 2, 2026,
       "Nessuna riga è stata spostata: Febbraio 2026 non ha il giorno 29 (riga 1)"},
      {"all of January copied to February 2028", "gen", 0, false, "Banca", 2, 2028,
       "Nessuna riga è stata copiata: Febbraio 2028 non ha il giorno 30 (riga 2)"},
      {"single card's 31/03 moved to April", "unica", 1, true, "Cassa", 4, 2026,
       "Nessuna riga è stata spostata: Aprile 2026 non ha il giorno 31 (riga 1)"},
      {"single card's 29/02/2028 copied to February 2026", "unica", 2, false, "Cassa", 2, 2026,
       "Nessuna riga è stata copiata: Febbraio 2026 non ha il giorno 29 (riga 2)"},
      {"day 32 typed in March, moved to May", "mar", 1, true, "Banca", 5, 2026,
       "Nessuna riga è stata spostata: Maggio 2026 non ha il giorno 32 (riga 1)", "32"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    ModalDriver::Reset();
    const std::vector<std::string> file = {"M0100001.26", "M0300001.26", "Msc00003.Unc"};
    std::vector<std::string> prima;
    for (const std::string& n : file) prima.push_back(qortest::ReadFileBytes(dati + n));
    Sorgente(c.sorgente);
    TFormScheda f;
    Carica(f);
    f.JvSg.Row = c.riga == 0 ? 1 : c.riga;
    if (c.scritto) f.JvSg.Cells(csGiorno, c.riga) = c.scritto;
    Scegli(c.conto, c.mese, c.anno);
    EXPECT_FALSE(TrasferisciRigheScheda(f, c.sposta, c.riga != 0));
    const std::vector<std::string> d = qortest::Domande();
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(d.back(), std::string("Errore: ") + c.errore + ". Correggere il giorno e ripetere.");
    EXPECT_EQ(UltimaRigaUsata(f.JvSg), 2) << "the grid keeps its rows";
    EXPECT_FALSE(f.Cambiato);
    for (size_t i = 0; i < file.size(); ++i) EXPECT_EQ(qortest::ReadFileBytes(dati + file[i]), prima[i]) << file[i];
    for (const char* n : {"M0400002.26", "M0200002.26", "M0200002.28", "M0400001.26", "M0200001.26", "M0500002.26"})
      EXPECT_FALSE(FileExists(dati + n)) << n;
    for (const auto& [conto, anno] : std::vector<std::pair<const char*, int>>{{"01", 2026}, {"02", 2026}, {"02", 2028}})
      EXPECT_FALSE(FileExists(PercorsoSaldi(conto, anno))) << conto << " " << anno;
    EXPECT_EQ(qortest::ReadFileBytes(PercorsoNumProgrPNota()), "500\r\n") << "no number taken";
  }
}

// The controls: each day exists in the target month; the target card then opens and saves through
// its window, and keeps the movement on its real date.
TEST_F(GiornoMancanteTest, ADayTheTargetMonthHasIsTransferredAndTheTargetSaves) {
  struct Caso {
    const char* nome;
    const char* sorgente;
    int riga;
    bool sposta;
    const char* conto;
    const char* numeroConto;
    int mese, anno;
    std::vector<std::string> destinazione;  // day code number amount
    std::string chiave;                     // the date key the saved card writes: day + 35 month + 500 year
    double entrate, uscite;                 // of the target month
  } casi[] = {
      {"30 March moved to April", "mar", 1, true, "Banca", "02", 4, 2026, {"30 E0001 33 100"}, "1013170", 100, 0},
      {"29 January copied to February 2028", "gen", 1, false, "Banca", "02", 2, 2028, {"29 U0003 500 40"}, "1014099",
       0, 40},
      {"single card's 29/02/2028 copied to February 2028", "unica", 2, false, "Cassa", "01", 2, 2028,
       {"29 E0001 500 80"}, "1014099", 80, 0},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    ModalDriver::Reset();
    Sorgente(c.sorgente);
    TFormScheda f;
    Carica(f);
    f.JvSg.Row = c.riga;
    Scegli(c.conto, c.mese, c.anno);
    ASSERT_TRUE(TrasferisciRigheScheda(f, c.sposta, true));
    const std::string nome = std::string("M") + FormattaDueCifre(c.mese) + "000" + c.numeroConto + "." +
                             FormattaDueCifre(c.anno % 100);
    EXPECT_EQ(Righe(dati + nome), c.destinazione);
    // The target card opens and saves as it is: every day a real one.
    UltPnot.PnotNumeroConto = c.numeroConto;
    UltPnot.PnotDescrConto = c.conto;
    ImpostaTipoContoAttivo('C');
    PrimaNota.MeseAttivo = c.mese;
    PrimaNota.AnnoAttivo = c.anno;
    qortest::Script<TFormScheda>([](TFormScheda& s) { s.ToolButton_Ok.Click(); });
    EXPECT_TRUE(ApriSchedaMensile());
    for (const std::string& d : qortest::Domande()) EXPECT_EQ(d.find("Errore"), std::string::npos) << d;
    EXPECT_EQ(Righe(dati + nome), c.destinazione);
    const std::vector<std::string> righe = qortest::ReadLines(dati + nome);
    ASSERT_FALSE(righe.empty());
    EXPECT_EQ(righe[0], c.chiave);
    CaricaSaldi(c.numeroConto, c.anno);
    EXPECT_DOUBLE_EQ(PrimaNota.EntrateMese[c.mese], c.entrate);
    EXPECT_DOUBLE_EQ(PrimaNota.UsciteMese[c.mese], c.uscite);
  }
}

}  // namespace qpschedaTrasf_test
