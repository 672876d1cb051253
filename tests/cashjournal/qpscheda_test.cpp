// The month card: opening (rights, card lock, active account), loading, totals, edit lock,
// leaving, and the save into the card file and the balances, also when the save is killed or
// the disk is full.
#include "cashjournal/qpscheda.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoParUltContab.h"
#include "archive/qoPasswo.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qpschedaForm.h"
#include "cashjournal/qpscscheForm.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoRegistraz.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/Finestre.h"
#include "support/InterruzioneCorrente.h"
#include "support/Postazioni.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace qpscheda_test {

// A movement as its four lines.
std::string Mov(int chiave, const std::string& importo, const std::string& annotazione, const std::string& codice) {
  return std::to_string(chiave) + "\r\n" + importo + "\r\n" + annotazione + "\r\n" + codice + "\r\n";
}
int Data(int g, int m, int a) { return g + 35 * m + 500 * a; }

class SchedaTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaPrimaNota = Cartelle.CartellaDocumenti = dati;
    qortest::WriteFileBytes(dati + "Conti.Dat", "C0001\r\nCassa\r\nN0002\r\nConto unico\r\n");
    Attiva(1, 3, 2024);
  }
  static void Attiva(int conto, int mese, int anno) {
    UltPnot.PnotNumeroConto = conto == 1 ? "01" : "02";
    UltPnot.PnotDescrConto = conto == 1 ? "Cassa" : "Conto unico";
    ImpostaTipoContoAttivo(conto == 1 ? 'C' : 'N');
    PrimaNota.MeseAttivo = mese;
    PrimaNota.AnnoAttivo = anno;
  }
  // Opens the card and works it; the window closes with the close box when the script leaves it
  // open. The result of the opening.
  static bool Apri(const std::function<void(TFormScheda&)>& fn) {
    qortest::Script<TFormScheda>([fn](TFormScheda& f) {
      fn(f);
      if (f.ModalResult == mrNone) f.Close();
    });
    return ApriSchedaMensile();
  }
  static void Riga(TFormScheda& f, int r, const std::vector<std::string>& celle) {
    for (size_t c = 0; c < celle.size(); ++c) f.JvSg.EditCell(static_cast<int>(c), r, celle[c]);
  }
  // What every message and question box showed so far.
  static std::vector<std::string> Mostrati() {
    std::vector<std::string> v;
    for (const auto& r : ModalDriver::Shown())
      if (r.FormClass != "TFormScheda") v.push_back(r.Text);
    return v;
  }
  std::string Scheda() const { return dati + "M0300001.24"; }
  std::vector<std::string> Righe(const std::string& nome) const { return qortest::ReadLines(dati + nome); }
};

TEST_F(SchedaTest, CaptionColumnsAndTheRowsOfALoadedCard) {
  struct Caso {
    int movimenti, righe, cursore;
  } casi[] = {{61, 211, 62}, {60, 151, 61}, {0, 151, 1}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.movimenti);
    std::string testo;
    // Stored out of order: loading sorts by date, then by progressive number.
    for (int i = c.movimenti; i >= 1; --i)
      testo += Mov(Data(1 + i % 28, 3, 2024), "10", "mov " + std::to_string(i), "U0001|" + std::to_string(1000 + i));
    DeleteFile(Scheda());
    if (c.movimenti) qortest::WriteFileBytes(Scheda(), testo);
    int righe = 0, cursore = 0;
    std::string prima, seconda, didascalia, titolo;
    bool apri = false;
    Apri([&](TFormScheda& f) {
      righe = f.JvSg.RowCount, cursore = f.JvSg.Row;
      didascalia = f.Caption;
      titolo = f.JvSg.Cells(csGiorno, 0);
      prima = f.JvSg.Cells(csProgressivo, 1), seconda = f.JvSg.Cells(csProgressivo, 2);
      apri = f.ToolButton_Apri.Enabled;
    });
    EXPECT_EQ(righe, c.righe);
    EXPECT_EQ(cursore, c.cursore);
    EXPECT_EQ(didascalia, "Scheda di Marzo 2024 - Cassa");
    EXPECT_EQ(titolo, "gg");
    EXPECT_TRUE(apri);
    if (c.movimenti >= 56) {
      // Days 1 come from movements 28 and 56: the lower number first.
      EXPECT_EQ(prima, "1028");
      EXPECT_EQ(seconda, "1056");
    }
  }
}

TEST_F(SchedaTest, WithoutTheProgressiveNumberItsColumnLiesBeyondTheRightEdge) {
  for (bool progressivo : {true, false}) {
    SCOPED_TRACE(progressivo);
    UltpScheda.pSchedaVal5 = progressivo;
    Apri([progressivo](TFormScheda& f) {
      int visibili = 0;
      for (int c = csGiorno; c <= csUscite; ++c) visibili += f.JvSg.ColWidths(c) + 1;
      const int tutte = visibili + f.JvSg.ColWidths(csProgressivo) + 1;
      EXPECT_EQ(f.JvSg.ColWidths(csProgressivo) == f.JvSg.ColWidths(csCodice), !progressivo);
      EXPECT_LE((progressivo ? tutte : visibili), f.JvSg.ClientWidth());
      if (!progressivo) {
        EXPECT_GT(tutte, f.JvSg.ClientWidth() - 20);
      }
    });
  }
}

// Opening the card shows both kept choices as they were: showing one writes nothing into the other.
TEST_F(SchedaTest, OpeningKeepsTheColoursAndTheProgressiveNumberChoices) {
  for (bool progressivo : {true, false})
    for (bool colori : {true, false}) {
      SCOPED_TRACE(std::to_string(progressivo) + std::to_string(colori));
      UltpScheda.pSchedaVal5 = progressivo;
      UltEstCon.EstConEvidenziaRigheOk = colori;
      Apri([&](TFormScheda& f) {
        EXPECT_EQ(f.CheckBox7.Checked, progressivo);
        EXPECT_EQ(f.CheckBox_rcol.Checked, colori);
        EXPECT_EQ(UltEstCon.EstConEvidenziaRigheOk, colori);
      });
      EXPECT_EQ(UltEstCon.EstConEvidenziaRigheOk, colori);
    }
}

TEST_F(SchedaTest, ASingleCardAccountShowsDatesAndNoPreviousMonths) {
  qortest::WriteFileBytes(dati + "Msc00002.Unc", Mov(Data(5, 3, 2024), "12.5", "deposito", "E0001|7") +
                                                     Mov(0, "1", "senza data", "U0001|8"));
  Attiva(2, 0, 0);
  Apri([](TFormScheda& f) {
    EXPECT_EQ(std::string(f.Caption), "Scheda - Conto unico");
    EXPECT_EQ(std::string(f.JvSg.Cells(csGiorno, 0)), "data");
    EXPECT_EQ(std::string(f.JvSg.Cells(csGiorno, 1)), "00");
    EXPECT_EQ(std::string(f.JvSg.Cells(csGiorno, 2)), "05/03/2024");
    EXPECT_FALSE(f.ToolButton_Apri.Enabled);
    EXPECT_FALSE(f.Label_EntPrec.Visible);
    EXPECT_FALSE(f.Label_SalTot.Visible);
    EXPECT_EQ(f.EntratePrec, 0);
  });
}

TEST_F(SchedaTest, TotalsUpToTheCursorWithThePreviousMonths) {
  // Balances: January 100 / 30, February 50.255 / 0.
  std::string saldi;
  const double entrate[12] = {100, 50.256}, uscite[12] = {30};
  for (double e : entrate) saldi += std::to_string(e) + "\r\n";
  for (double u : uscite) saldi += std::to_string(u) + "\r\n";
  qortest::WriteFileBytes(dati + "SLD00001.24", saldi);
  qortest::WriteFileBytes(Scheda(), Mov(Data(1, 3, 2024), "10", "a", "E0001|1") + Mov(Data(2, 3, 2024), "4", "b", "U0001|2") +
                                        Mov(Data(3, 3, 2024), "1", "c", "E0001|3") + Mov(Data(4, 3, 2024), "100", "d", "U0001|4"));
  ModalDriver::Reset();
  Apri([](TFormScheda& f) {
    // All four stored movements.
    EXPECT_EQ(std::string(f.Label_EntMese.Caption), "11,00");
    EXPECT_EQ(std::string(f.Label_UscMese.Caption), "104,00");
    EXPECT_EQ(std::string(f.Label_SalMese.Caption), "-93,00");
    EXPECT_EQ(std::string(f.Label_EntPrec.Caption), "150,26");
    EXPECT_EQ(std::string(f.Label_UscPrec.Caption), "30,00");
    EXPECT_EQ(std::string(f.Label_SalPrec.Caption), "120,26");
    EXPECT_EQ(std::string(f.Label_SalTot.Caption), "27,26");
    // A click on row 3: rows 1 to 3.
    f.JvSg.SelectCell(csAnnotazione, 3);
    EXPECT_EQ(std::string(f.Label_EntMese.Caption), "11,00");
    EXPECT_EQ(std::string(f.Label_UscMese.Caption), "4,00");
    EXPECT_EQ(std::string(f.Label_EntTot.Caption), "161,26");
    EXPECT_EQ(std::string(f.Label_pos.Caption), "3/151");
    // A bad amount: one error, counted as 0.
    f.JvSg.EditCell(csEntrate, 1, "1x");
    f.JvSg.SelectCell(csAnnotazione, 2);
    EXPECT_EQ(std::string(f.Label_EntMese.Caption), "");
    f.Cambiato = false;
  });
  std::vector<std::string> errori;
  for (const std::string& d : Mostrati())
    if (d == "Errore: Importo errato") errori.push_back(d);
  EXPECT_EQ(errori.size(), 1u);
}

TEST_F(SchedaTest, EditLockOfABlockedUserAndOfTheLockBox) {
  qortest::WriteFileBytes(Scheda(), Mov(Data(1, 3, 2024), "10", "a", "E0001|1") + Mov(Data(2, 3, 2024), "4", "b", "U0001|2"));
  Utenti.NomeUtente[1] = "MARIO";
  Utenti.LettereAccesso[1] = std::string(NumeroAreeAccesso, 'L');
  Utenti.AccessiParziali[1] = "BLOC";
  Utenti.UtenteAbilitato[1] = true;
  Accesso.ControlloAccessiOk = true;
  Accesso.UtenteAttivo = "MARIO";
  Utenti.NumeroUtenteAttivo = 1;
  Apri([](TFormScheda& f) {
    ASSERT_EQ(f.JvSg.Row, 3);
    f.JvSg.EditCell(csAnnotazione, 3, "nuova");  // after the stored ones: allowed
    EXPECT_EQ(std::string(f.JvSg.Cells(csAnnotazione, 3)), "nuova");
    f.JvSg.SelectCell(csAnnotazione, 2);
    EXPECT_TRUE(f.JvSg.Options & goRowSelect);
    f.JvSg.EditCell(csAnnotazione, 2, "cambiata");
    EXPECT_EQ(std::string(f.JvSg.Cells(csAnnotazione, 2)), "b");
    EXPECT_FALSE(f.ToolButton_Cancella.Enabled);
    EXPECT_TRUE(f.ToolButton_Ok.Enabled);
    f.JvSg.SelectCell(csAnnotazione, 4);
    EXPECT_TRUE(f.JvSg.Options & goEditing);
    // The lock box: nothing edits, and neither OK leaves.
    f.CheckBox4.Checked = true;
    EXPECT_FALSE(f.JvSg.Options & goEditing);
    EXPECT_FALSE(f.ToolButton_Ok.Enabled);
    EXPECT_FALSE(f.BitBtn_OK.Enabled);
    f.CheckBox4.Checked = false;
    EXPECT_TRUE(f.BitBtn_OK.Enabled);
    f.Cambiato = false;
  });
}

// Leaving: the closing question, and the opening's result.
TEST_F(SchedaTest, LeavingAsksAboutAChangedCardEvenUnderTheEditLock) {
  struct Caso {
    const char* nome;
    bool blocco;
    int risposta;      // 1 Si, 2 No, 4 Annulla (then No at the second close)
    bool salvata, file;
  } casi[] = {
      {"si", false, 1, true, true},
      {"no", false, 2, false, false},
      {"annulla resta aperta", false, 4, false, false},
      // Ticked after typing: the edits are not dropped unseen.
      {"blocco, si", true, 1, true, true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    DeleteFile(Scheda());
    ModalDriver::Reset();
    qortest::RispondiBottone(c.risposta);
    if (c.risposta == 4) qortest::Rispondi(false);
    int chiusure = 0;
    const bool r = Apri([&](TFormScheda& f) {
      Riga(f, 1, {"3", "E0001", "Vendita", "5"});
      if (c.blocco) f.CheckBox4.Checked = true;
      f.Close();
      ++chiusure;
      if (f.ModalResult == mrNone) f.Close();  // still open after Annulla
    });
    EXPECT_EQ(r, c.salvata);
    EXPECT_EQ(FileExists(Scheda()), c.file);
    EXPECT_EQ(qortest::Domande().front(), "Salvare le modifiche");
  }
  UltpScheda.pSchedaVal3 = false;  // the lock box is kept between openings
  // Unchanged: nothing asked, nothing saved.
  ModalDriver::Reset();
  EXPECT_FALSE(Apri([](TFormScheda&) {}));
  EXPECT_TRUE(qortest::Domande().empty());
  // " Ok " saves and leaves; "OK" after a conversion asks first.
  EXPECT_TRUE(Apri([](TFormScheda& f) {
    Riga(f, 2, {"4", "U0001", "Spesa", "2"});
    f.ToolButton_Ok.Click();
  }));
  ModalDriver::Reset();
  qortest::Rispondi(false);
  EXPECT_FALSE(Apri([](TFormScheda& f) {
    f.Conversioni = 1;
    f.BitBtn_OK.Click();
    EXPECT_EQ(f.ModalResult, mrNone);
  }));
  EXPECT_EQ(qortest::Domande().front(), "C'è stata una conversione Euro-Lire, vuoi lo stesso salvare");
}

TEST_F(SchedaTest, OpeningNeedsTheRightsAndTheCardLockAndKeepsTheActiveAccount) {
  // Refused: no window.
  Utenti.NomeUtente[1] = "MARIO";
  Utenti.LettereAccesso[1] = std::string(NumeroAreeAccesso, 'N');
  Utenti.UtenteAbilitato[1] = true;
  Accesso.ControlloAccessiOk = true;
  Accesso.UtenteAttivo = "MARIO";
  Utenti.NumeroUtenteAttivo = 1;
  ModalDriver::Reset();
  EXPECT_FALSE(ApriSchedaMensile());
  EXPECT_TRUE(ModalDriver::ShownOf("TFormScheda").empty());
  // The partial access for this account lets it open.
  Utenti.AccessiParziali[1] = "P01";
  EXPECT_FALSE(Apri([](TFormScheda&) {}));
  EXPECT_EQ(ModalDriver::ShownOf("TFormScheda").size(), 1u);
  Accesso.ControlloAccessiOk = false;

  // Held by another station: the busy question, then no window.
  ::Rete.MultiUtenteOk = true;
  ::Rete.NumeroPostazioni = 3;
  ::Rete.NumPostazione = 2;
  ::Rete.PrimaPostazioneOk = false;
  ASSERT_TRUE(CreaRecMultiUt());
  AggiungiFileBloccato(Scheda());
  ModalDriver::Reset();
  qortest::Rispondi(false);
  EXPECT_FALSE(ApriSchedaMensile());
  EXPECT_TRUE(ModalDriver::ShownOf("TFormScheda").empty());
  EXPECT_EQ(qortest::Domande().front(), "Archivio \"Prima Nota Contabile\" occupato, riprovare");
  SbloccaFileArchivio(Scheda());

  // The window holds the lock while open and gives it back; the active account is as before.
  bool tenuto = false;
  Apri([&](TFormScheda&) { tenuto = FileBloccatoQui(Scheda()); });
  EXPECT_TRUE(tenuto);
  EXPECT_FALSE(FileBloccatoQui(Scheda()));
  EXPECT_EQ(UltPnot.PnotNumeroConto, "01");
  EXPECT_EQ(PrimaNota.MeseAttivo, 3);
}

// ---------------------------------------------------------------------------------------------
// Saving

TEST_F(SchedaTest, SaveWritesTheLinesTheTotalsAndTheLog) {
  qortest::WriteFileBytes(dati + "SLD00001.24", "7\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"
                                                "0\r\n9\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n");
  ASSERT_TRUE(Apri([](TFormScheda& f) {
    Riga(f, 1, {"5", "E0001", "Vendita", "1234,5", "99", "1001"});  // column 4 ignored for a receipt
    Riga(f, 2, {"", "", "", "", "7"});                                // only an amount: not a row
    Riga(f, 3, {"6", "U0002", " Affitto ", "", "300", ""});
    f.ToolButton_Ok.Click();
  }));
  EXPECT_EQ(Righe("M0300001.24"),
            (std::vector<std::string>{std::to_string(Data(5, 3, 2024)), " 1.23450000000000E+0003", "Vendita", "E0001|1001",
                                      std::to_string(Data(6, 3, 2024)), " 3.00000000000000E+0002", "Affitto", "U0002|"}));
  CaricaSaldi("01", 2024);
  EXPECT_DOUBLE_EQ(PrimaNota.EntrateMese[3], 1234.5);
  EXPECT_DOUBLE_EQ(PrimaNota.UsciteMese[3], 300);
  EXPECT_DOUBLE_EQ(PrimaNota.EntrateMese[1], 7);  // the other months as stored
  EXPECT_DOUBLE_EQ(PrimaNota.UsciteMese[2], 9);
  const std::vector<std::string> log = qortest::ReadLines(dati + "QOR8_PnCn.dat");
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find("Mod. Scheda di Marzo 2024 - Cassa"), std::string::npos);

  // Loaded and saved unchanged: the same bytes.
  const std::string prima = qortest::ReadFileBytes(Scheda());
  Apri([](TFormScheda& f) { EXPECT_TRUE(SalvaGrigliaScheda(f, false, false)); });
  EXPECT_EQ(qortest::ReadFileBytes(Scheda()), prima);

  // Every row emptied: no file, and that month zero.
  Apri([](TFormScheda& f) {
    for (int r = 1; r <= 3; ++r) Riga(f, r, {"", "", "", "", "", ""});
    f.ToolButton_Ok.Click();
  });
  EXPECT_FALSE(FileExists(Scheda()));
  CaricaSaldi("01", 2024);
  EXPECT_EQ(PrimaNota.EntrateMese[3], 0);
  EXPECT_EQ(PrimaNota.UsciteMese[3], 0);
  EXPECT_DOUBLE_EQ(PrimaNota.EntrateMese[1], 7);
}

TEST_F(SchedaTest, ASingleCardSavesWholeDatesAndTouchesNoBalances) {
  Attiva(2, 0, 0);
  ASSERT_TRUE(Apri([](TFormScheda& f) {
    Riga(f, 1, {"5/3/2024", "E0001", "Deposito", "10"});
    f.ToolButton_Ok.Click();
  }));
  EXPECT_EQ(Righe("Msc00002.Unc").front(), "1012110");
  EXPECT_TRUE(ListFolder(dati, "SLD*").empty());
}

// A row whose date cannot be stored used to go out with key 0 (or day 0): it loaded as "00",
// escaped every period search and still counted in the month. The save now stops on it.
TEST_F(SchedaTest, ARowWithADateThatCannotBeStoredStopsTheSave) {
  struct Caso {
    const char* nome;
    int conto;
    const char* data;
    int mese = 3, anno = 2024;
  } casi[] = {{"giorno 32", 1, "32"}, {"giorno non numero", 1, "ab"}, {"giorno vuoto", 1, ""},
              {"data illeggibile", 2, "31/13/2024"}, {"data non data", 2, "ieri"},
              {"31 febbraio", 1, "31", 2, 2024}, {"30 febbraio", 1, "30", 2, 2024}, {"29 febbraio 2023", 1, "29", 2, 2023},
              {"31 aprile", 1, "31", 4, 2024}, {"31/02 scheda unica", 2, "31/2/2024", 2, 2024},
              {"30/02 scheda unica", 2, "30/02/2024", 2, 2024}, {"29/02/2023 scheda unica", 2, "29/2/2023", 2, 2023}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Attiva(c.conto, c.mese, c.anno);
    ModalDriver::Reset();
    qortest::Rispondi(false);  // the closing question: leave unsaved
    int riga = 0;
    bool cambiato = false;
    const std::string prima = c.conto == 1 ? "2" : "2/" + std::to_string(c.mese) + "/" + std::to_string(c.anno);
    Apri([&](TFormScheda& f) {
      Riga(f, 1, {prima, "E0001", "Prima", "1"});
      Riga(f, 2, {c.data, "E0001", "Errata", "1"});
      f.ToolButton_Ok.Click();
      EXPECT_EQ(f.ModalResult, mrNone);
      riga = f.JvSg.Row;
      cambiato = f.Cambiato;
    });
    EXPECT_EQ(riga, 2);
    EXPECT_TRUE(cambiato);
    EXPECT_EQ(Mostrati().front(), "Errore: data errata alla riga 2");
    EXPECT_TRUE(ListFolder(dati, "M0*").empty());
    EXPECT_FALSE(FileExists(dati + "Msc00002.Unc"));
  }
  // A stored "00" saves as it was read.
  qortest::WriteFileBytes(Scheda(), Mov(Data(0, 3, 2024), " 1.00000000000000E+0000", "giorno zero", "E0001|5"));
  qortest::WriteFileBytes(dati + "Msc00002.Unc", Mov(0, " 1.00000000000000E+0000", "senza data", "E0001|6"));
  for (int conto : {1, 2}) {
    Attiva(conto, 3, 2024);
    const std::string file = conto == 1 ? Scheda() : dati + "Msc00002.Unc";
    const std::string prima = qortest::ReadFileBytes(file);
    Apri([](TFormScheda& f) { EXPECT_TRUE(SalvaGrigliaScheda(f, false, false)); });
    EXPECT_EQ(qortest::ReadFileBytes(file), prima);
  }
}

// A bad amount used to be saved as 0, and the card closed as saved: the save now stops on its row.
TEST_F(SchedaTest, ARowWithABadAmountStopsTheSave) {
  for (const char* importo : {"12,3,4", "1e400", "nan", "-", ",", "1000000000000000000000000000000"}) {
    for (int conto : {1, 2}) {
      SCOPED_TRACE(std::string(importo) + " conto " + std::to_string(conto));
      Attiva(conto, 3, 2024);
      ModalDriver::Reset();
      qortest::Rispondi(false);  // the closing question: leave unsaved
      int riga = 0, colonna = 0;
      Apri([&](TFormScheda& f) {
        Riga(f, 1, {conto == 1 ? "2" : "2/3/2024", "E0001", "Prima", "1"});
        Riga(f, 2, {conto == 1 ? "3" : "3/3/2024", "E0001", "Errata", importo});
        f.ToolButton_Ok.Click();
        EXPECT_EQ(f.ModalResult, mrNone);
        riga = f.JvSg.Row;
        colonna = f.JvSg.Col;
      });
      EXPECT_EQ(riga, 2);
      EXPECT_EQ(colonna, csEntrate);
      ASSERT_FALSE(Mostrati().empty());
      EXPECT_EQ(Mostrati().front(), "Errore: importo errato alla riga 2");
      EXPECT_FALSE(FileExists(Scheda()));
      EXPECT_FALSE(FileExists(dati + "Msc00002.Unc"));
      EXPECT_TRUE(ListFolder(dati, "SLD*").empty());
    }
  }
}

// The card and its month's total are one posting: killed at any write, or cut by a full disk, the
// next start leaves the old card with the old total or the new card with the new total.
TEST_F(SchedaTest, AKilledOrFullDiskSaveKeepsTheOldCard) {
  ASSERT_TRUE(Apri([](TFormScheda& f) {
    Riga(f, 1, {"1", "E0001", "Vecchia", "10"});
    f.ToolButton_Ok.Click();
  }));
  const std::string vecchia = qortest::ReadFileBytes(Scheda());
  auto salva = [] {
    ModalDriver::Reset();
    qortest::Rispondi(false);  // a save that failed: leave unsaved
    return Apri([](TFormScheda& f) {
      for (int r = 1; r <= 40; ++r) Riga(f, r, {"2", "E0001", std::string(200, 'n'), "20"});
      f.ToolButton_Ok.Click();
    }) ? 0 : 1;
  };
  bool ucciso = true;
  int uccisioni = 0;
  for (int n = 1; ucciso && n < 200; ++n) {
    SCOPED_TRACE(n);
    std::fflush(nullptr);
    ucciso = qortest::UccidiAllaChiamata(salva, n);
    uccisioni += ucciso;
    RecuperaRegistrazioniInterrotte();
    const std::string ora = qortest::ReadFileBytes(Scheda());
    CaricaSaldi("01", 2024);
    if (ora == vecchia) {
      EXPECT_DOUBLE_EQ(PrimaNota.EntrateMese[3], 10);
    } else {
      EXPECT_EQ(Righe("M0300001.24").size(), 160u);
      EXPECT_DOUBLE_EQ(PrimaNota.EntrateMese[3], 800) << "the month's total behind the card";
    }
    // Put the old card and its total back for the next round.
    qortest::WriteFileBytes(Scheda(), vecchia);
    AggiornaSaldiMese("01", 2024, 3, 10, 0, false);
  }
  EXPECT_GE(uccisioni, 3);  // the card, the balances and the log were each cut
  EXPECT_FALSE(ucciso);      // and the save then ran to its end
  // A disk with room for the old card only: the save fails and says so.
  std::fflush(nullptr);
  EXPECT_EQ(qortest::EsitoInFiglio([&] {
              qortest::LimitaDimensioneFile(static_cast<int64_t>(vecchia.size()) + 100);
              const int esito = salva();
              return esito == 1 && qortest::ReadFileBytes(Scheda()) == vecchia ? 0 : 2;
            }),
            0);
  EXPECT_EQ(qortest::ReadFileBytes(Scheda()), vecchia);
}

// A power cut at any moment of a card's save: after the next start the card and its month's
// totals are both old or both new, and a save that returned is there.
TEST_F(SchedaTest, APowerCutLeavesTheCardWithItsMonthsTotalsOldOrNew) {
  ASSERT_TRUE(Apri([](TFormScheda& f) {
    Riga(f, 1, {"1", "E0001", "Vecchia", "10"});
    f.ToolButton_Ok.Click();
  }));
  const std::string vecchia = qortest::ReadFileBytes(Scheda());
  std::string nuova = Mov(Data(9, 3, 2024), " 3.50000000000000E+0001", "Affitto", "U0002|");
  for (int r = 6; r >= 1; --r)
    nuova = Mov(Data(r, 3, 2024), " 2.00000000000000E+0001", "Incasso " + std::to_string(r), "E0001|") + nuova;
  // The journal and its folder, the journal's removal; the card and the balances, each written
  // aside and forced; their folder's names once.
  qortest::ProvaVecchioONuovo<std::string>(
      dati, "month card save", 3 + 2 + 1,
      [&] {
        ASSERT_TRUE(Apri([](TFormScheda& f) {
          for (int r = 1; r <= 6; ++r) Riga(f, r, {std::to_string(r), "E0001", "Incasso " + std::to_string(r), "20"});
          Riga(f, 7, {"9", "U0002", "Affitto", "", "35"});
          f.ToolButton_Ok.Click();
        }));
      },
      [&] { return qortest::ReadFileBytes(Scheda()); }, vecchia, nuova,
      [&](bool nuovo, bool) {
        CaricaSaldi("01", 2024);
        EXPECT_DOUBLE_EQ(PrimaNota.EntrateMese[3], nuovo ? 120 : 10) << "the month's total apart from its card";
        EXPECT_DOUBLE_EQ(PrimaNota.UsciteMese[3], nuovo ? 35 : 0);
      });
}

// A station saving March's card while another posts to April of the same account: both rewrite
// the one balances file, each under its lock, so neither total is lost.
TEST_F(SchedaTest, ACardSavedWhileAnotherStationPostsKeepsBothMonthsTotals) {
  ASSERT_TRUE(qortest::ApriRete(2));
  constexpr int kVolte = 40;
  std::fflush(nullptr);
  const pid_t scheda = qortest::AvviaPostazione(2, [&] {
    ModalDriver::Reset();
    qortest::Rispondi(true, -1);  // busy: try again
    for (int i = 1; i <= kVolte; ++i) {
      Attiva(1, 3, 2024);
      const bool salvata = Apri([i](TFormScheda& f) {
        Riga(f, 1, {"1", "E0001", "Incasso", std::to_string(i)});
        f.ToolButton_Ok.Click();
      });
      if (!salvata) return 1;
    }
    return 0;
  });
  const pid_t registrazioni = qortest::AvviaPostazione(3, [&] {
    ModalDriver::Reset();
    qortest::Rispondi(true, -1);
    for (int i = 0; i < kVolte; ++i)
      if (!AggiungiRegistrazione(2, 4, 2024, 1, 2000 + i, "U0001", "Spesa", 1)) return 1;
    return 0;
  });
  EXPECT_EQ(qortest::EsitoFiglio(scheda), 0);
  EXPECT_EQ(qortest::EsitoFiglio(registrazioni), 0);
  CaricaSaldi("01", 2024);
  EXPECT_DOUBLE_EQ(PrimaNota.EntrateMese[3], kVolte);
  EXPECT_DOUBLE_EQ(PrimaNota.UsciteMese[4], kVolte);
}

}  // namespace qpscheda_test

namespace qpscheda_test {

// " Apri " chooses another month and the card window is built again for it; cancelling the chooser
// keeps the card open.
TEST_F(SchedaTest, OpenChoosesAnotherCardAndReopens) {
  qortest::WriteFileBytes(Scheda(), Mov(Data(1, 3, 2024), "10", "a", "E0001|1"));
  std::vector<std::string> didascalie;
  qortest::Script<TFormScScheda>([](TFormScScheda& f) { f.BitBtn2.Click(); });
  qortest::Script<TFormScScheda>([](TFormScScheda& f) {
    EXPECT_TRUE(f.ComboBox1.Visible);
    f.BitBtn_Succ.Click();
    f.BitBtn1.Click();
  });
  qortest::Script<TFormScheda>(
      [&](TFormScheda& f) {
        didascalie.push_back(f.Caption);
        if (didascalie.size() == 1) {
          f.ToolButton_Apri.Click();  // cancelled: the card stays
          EXPECT_EQ(f.ModalResult, mrNone);
          f.ToolButton_Apri.Click();
        } else {
          f.Close();
        }
      },
      2);
  ApriSchedaMensile();
  ASSERT_EQ(didascalie.size(), 2u);
  EXPECT_NE(didascalie[0], didascalie[1]);
  EXPECT_EQ(ModalDriver::PendingScripts(), 0);
}

}  // namespace qpscheda_test

namespace qpscheda_test {

// The totals of a loaded card come from the amounts read, not from its cells: they must be the
// ones reading the cells gives, in every amount format, rounding included; an amount that shows
// as no number falls back to reading the cells and its one error.
TEST_F(SchedaTest, LoadedTotalsAreThoseOfTheCellsInEveryFormat) {
  struct Caso {
    int formato;
    std::vector<std::string> importi;  // alternately receipts and payments
    bool errore;
  };
  const Caso casi[] = {
      {10, {"0.005", "1234.565", "-3.3", "0.1", "0.2", "999999.995"}, false},
      {12, {"10", "4", "1.005", "2.675"}, false},
      {0, {"1500.5", "2499.5", "-0.5", "7"}, false},
      {2, {"1234", "5678", "15", "4"}, false},
      {24, {"0.00005", "1.23456789", "3", "0"}, false},
      {10, {"1E30", "5"}, true},
      {-50, {"1230", "70", "20"}, false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.formato);
    ParametriSys.FormatoImportiPnota = c.formato;
    std::string testo;
    for (size_t i = 0; i < c.importi.size(); ++i)
      testo += Mov(Data(1 + static_cast<int>(i), 3, 2024), c.importi[i], "m", i % 2 ? "U0001|" : "E0001|");
    qortest::WriteFileBytes(Scheda(), testo);
    ModalDriver::Reset();
    std::vector<std::string> caricati, riletti;
    Apri([&](TFormScheda& f) {
      const auto etichette = [&f] {
        std::vector<std::string> v;
        for (TLabel* l : {&f.Label_EntMese, &f.Label_UscMese, &f.Label_SalMese, &f.Label_EntTot, &f.Label_UscTot,
                          &f.Label_SalTot})
          v.push_back(l->Caption);
        return v;
      };
      EXPECT_EQ(f.RigaCorrente, static_cast<int>(c.importi.size()) + 1);
      int errori = 0;
      // The window's own error, or the card reader's report of the row of an amount beyond the
      // bound (read as 0).
      for (const std::string& d : Mostrati())
        errori += d == "Errore: Importo errato" || d.find("l'importo della riga 2 (\"1E30\")") != std::string::npos;
      EXPECT_EQ(errori > 0, c.errore) << "the loading's own error";
      caricati = etichette();
      CalcolaTotaliScheda(f, f.RigaCorrente);
      riletti = etichette();
      f.Cambiato = false;
    });
    EXPECT_EQ(caricati, riletti);
  }
}

}  // namespace qpscheda_test

namespace qpscheda_test {

// Two stations on one card: station 1 has the card window open (it holds the card from opening
// and takes the posting lock to save); station 2 posts a cash movement on the same card. On its
// own the posting waits for the card (answering "riprovare") without holding up station 1's save;
// inside an outer posting (a collection, a print) it does not wait at all and is refused, told.
// Either way both finish well within the time a posting waits for another's lock.
TEST_F(SchedaTest, CardWindowAndACashPostingOnTheSameCardBothFinish) {
  struct Caso {
    bool interna;
    int esitoCassa;
    double entrate;
  };
  for (const Caso& c : {Caso{false, 0, 15}, Caso{true, 1, 10}}) {
    SCOPED_TRACE(c.interna ? "inside an outer posting" : "on its own");
    TearDown();
    SetUp();
    ASSERT_TRUE(qortest::ApriRete(3));
    const std::string aperta = dati + "aperta", attende = dati + "attende";
    const pid_t finestra = qortest::AvviaPostazione(1, [&] {
      bool salvata = false;
      Apri([&](TFormScheda& f) {
        qortest::Segnala(aperta);
        qortest::AttendiSegnale(attende);  // the other station is at the card
        Riga(f, 1, {"5", "E0001", "Vendita", "10", "", "1001"});
        f.ToolButton_Ok.Click();
        salvata = f.ModalResult == mrOk;
      });
      return salvata ? 0 : 1;
    });
    const pid_t cassa = qortest::AvviaPostazione(2, [&] {
      if (!qortest::AttendiSegnale(aperta)) return 2;
      ModalDriver::Reset();
      qortest::Script<TFormDomand>([&](TFormDomand& d) {
            const bool occupato = d.Label1.Caption.find("occupato, riprovare") != std::string::npos;
            qortest::Segnala(attende);
            usleep(20000);
            (occupato ? d.Button1_si : d.Button2_no).Click();
          },
          -1);
      if (!c.interna) return AggiungiRegistrazione(7, 3, 2024, 1, 2002, "E0002", "Incasso", 5) ? 0 : 1;
      TRegistrazione esterna("Incasso");
      const bool ok = esterna.Attiva() && AggiungiRegistrazione(7, 3, 2024, 1, 2002, "E0002", "Incasso", 5);
      if (!ok) {
        esterna.Annulla();
        qortest::Segnala(attende);
      }
      return ok && esterna.Conferma() ? 0 : 1;
    });
    // Stuck stations are killed after 30 seconds (a posting gives up waiting after 60).
    const std::vector<int> esiti = qortest::EsitiEntro({finestra, cassa}, 30000);
    EXPECT_EQ(esiti[0], 0) << "card window";
    EXPECT_EQ(esiti[1], c.esitoCassa) << "cash posting";
    qortest::ChiudiRete();
    ASSERT_EQ(CaricaScheda(Scheda(), true), c.interna ? 1 : 2);
    LiberaScheda();
    CaricaSaldi("01", 2024);
    EXPECT_DOUBLE_EQ(PrimaNota.EntrateMese[3], c.entrate);
  }
}

}  // namespace qpscheda_test
