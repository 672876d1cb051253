// The due-date card: the rows it shows, the editing keys and buttons, the totals, what saving
// writes (and what it refuses to write), the question on closing, and the printout.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "archive/qoParSys.h"
#include "archive/qoglScad.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoServStampa.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "receivables/qoScaden.h"
#include "receivables/qoScadenForm.h"
#include "support/Finestre.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace qoScaden_test {

using Righe = std::vector<std::string>;
using F = TFormScaden;

class ScadenTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaScadenze = dati;
    SetClock(EncodeDate(2024, 3, 13));  // a Wednesday
    AggiornaDataOggi();
    ScadenzarioAttivo.CodiceScadenzario = "0001";
    ScadenzarioAttivo.DescrScadenzario = "Clienti";
  }
  void TearDown() override {
    ResetClock();
    ArchiviTest::TearDown();
  }
  // Writes register 1 with due dates "dd/mm/yyyy|description|amount|kind|P" and loads it.
  static void Registro(const Righe& righe) {
    LiberaScadenze();
    for (const std::string& r : righe) {
      std::vector<std::string> p;
      size_t a = 0;
      for (size_t b; (b = r.find('|', a)) != std::string::npos; a = b + 1) p.push_back(r.substr(a, b - a));
      p.push_back(r.substr(a));
      p.resize(5);
      auto* s = new RecGSCA;
      int16_t g = 0, m = 0, y = 0;
      LeggiData(p[0], g, m, y);
      s->SG = g, s->SM = m, s->SA = y;
      s->Annotz = p[1];
      s->IMPORTO = p[2].empty() ? 0 : std::stod(p[2]);
      s->TIPOSC = p[3];
      s->Pagato = p[4] == "P" ? 'P' : ' ';
      AccodaScadenza(s);
    }
    ASSERT_TRUE(SalvaScadenze());
    ASSERT_TRUE(CaricaScadenze());
  }
  // The register as stored, "dd/mm/yyyy description amount kind paid".
  static Righe Salvate() {
    Righe v;
    if (!CaricaScadenze()) return {"illeggibile"};
    for (const RecGSCA* s = ListeScadenze.PrimaScadenza; s; s = s->Psucc)
      v.push_back(FormattaData(s->SG, s->SM, s->SA) + " " + s->Annotz + " " + FormattaNumero(12, false, s->IMPORTO) +
                  " " + s->TIPOSC + " " + s->Pagato);
    return v;
  }
  std::string File() const { return dati + "GSCA0001.DAT"; }
  // Opens the card and runs fn on it; fn closes it (or the test fails on a window left open).
  bool Apri(bool modifica, bool avanti, std::function<void(F&)> fn) {
    qortest::Script<F>(fn);
    return ApriSchedaScadenze(modifica, avanti, "scadenze\\modifica_scadenze.html");
  }
  static std::string C(F& f, int c, int r) { return f.JvSg.Cells(c, r); }
  // Types into a cell as a user does: the text, then Enter.
  static void Scrivi(F& f, int c, int r, const std::string& testo) {
    f.JvSg.Row = r;
    f.JvSg.Col = c;
    f.JvSg.Cells(c, r) = testo;
    uint16_t k = VK_RETURN;
    f.JvSgKeyDown(nullptr, k, {});
  }
};

TEST_F(ScadenTest, RowsOfTheShownDueDatesAndAHundredEmpty) {
  Registro({"01/04/2024|Rossi rata 1|100|E.1|", "01/05/2024|Rossi rata 2|100|E.1|", "01/06/2024|Verdi|50|E.2|P"});
  int righe = 0;
  std::string caption, giorno, primaVuota;
  Apri(true, false, [&](F& f) {
    righe = f.JvSg.RowCount;
    caption = f.Caption;
    giorno = f.JvSg.Cells(F::kGiorno, 1);
    primaVuota = std::to_string(f.JvSg.Row) + " " + std::to_string(f.JvSg.Col);
    f.ModalResult = mrCancel;
  });
  EXPECT_EQ(righe, 103);
  EXPECT_EQ(caption, "Scadenzario Clienti");
  EXPECT_EQ(giorno, "Lun");
  EXPECT_EQ(primaVuota, "4 1");  // edit mode starts on the first empty row, at the date
}

TEST_F(ScadenTest, EditingKeysAndButtons) {
  Registro({"01/04/2024|Rossi|100|E.1|", "02/04/2024|Bianchi|200|E.1|", "03/04/2024|Verdi|300|E.1|",
            "04/04/2024|Neri|400|E.1|P"});
  Righe v;
  Apri(true, false, [&](F& f) {
    // A ditto mark copies the row above from row 2 on; on row 1 it stays what it is.
    Scrivi(f, F::kDescrizione, 5, "+");
    v.push_back(C(f, F::kDescrizione, 5));
    Scrivi(f, F::kTipo, 1, "+");
    v.push_back(C(f, F::kTipo, 1));
    // A blank date becomes today, with its weekday.
    Scrivi(f, F::kData, 5, "");
    v.push_back(C(f, F::kGiorno, 5) + " " + C(f, F::kData, 5));
    Scrivi(f, F::kTipo, 5, "rata");
    v.push_back(C(f, F::kTipo, 5));
    Scrivi(f, F::kPagato, 5, "pagata");
    v.push_back(C(f, F::kPagato, 5));
    // "Pagata": P and today's payment date.
    f.JvSg.Row = 2;
    f.BitBtn_Pagata.Click();
    v.push_back(C(f, F::kPagato, 2) + " " + C(f, F::kDataPag, 2));
    // Next year: the date a year on, not paid any more.
    f.JvSg.Row = 4;
    f.SpeedButton1.Click();
    v.push_back(C(f, F::kGiorno, 4) + " " + C(f, F::kData, 4) + " [" + C(f, F::kPagato, 4) + "]");
    f.JvSg.Row = 3;
    f.SpeedButton2.Click();
    v.push_back(C(f, F::kTipo, 3));
    f.JvSg.Row = 1;
    f.BitBtn_Cancella.Click();
    v.push_back("[" + C(f, F::kDescrizione, 1) + C(f, F::kImporto, 1) + "]");
    f.ModalResult = mrCancel;  // changed: asked, and "No"
    qortest::Rispondi(false);
  });
  EXPECT_EQ(v, (Righe{"Neri", "+", "Mer 13/03/2024", "RATA", "P", "P 13/03/2024", "Ven 04/04/2025 []", "ANNUALE", "[]"}));
  EXPECT_EQ(qortest::Domande(), (Righe{"Salvare le modifiche"}));
  EXPECT_EQ(Salvate().size(), 4u);  // "No" wrote nothing
}

TEST_F(ScadenTest, TotalsAndPartialsFollowTheCurrentRow) {
  Registro({"01/04/2024|a|100|E.1|P", "02/04/2024|b|200|E.1|", "03/04/2024|c|300|E.1|P", "04/04/2024|d|400|E.1|",
            "05/04/2024|e|500|E.1|"});
  Righe v;
  Apri(false, false, [&](F& f) {
    auto riga = [&] {
      return f.Label_TotP.Caption + "/" + f.Label_TotN.Caption + "/" + f.Label_TotS.Caption + " | " +
             f.Label_ParP.Caption + "/" + f.Label_ParN.Caption + "/" + f.Label_ParS.Caption;
    };
    f.JvSg.Row = 2;
    f.CalcolaTotali();
    v.push_back(riga());
    f.JvSg.Row = 5;
    f.CalcolaTotali();
    v.push_back(riga());
    f.ModalResult = mrCancel;
  });
  EXPECT_EQ(v, (Righe{"400,00/1 100,00/1 500,00 | 100,00/200,00/300,00", "400,00/1 100,00/1 500,00 | //"}));
}

TEST_F(ScadenTest, SavingDropsBlankDescriptionsAndKeepsHiddenDueDatesAfterTheShown) {
  Registro({"01/04/2024|Rossi|100|E.1|", "02/04/2024|Nascosta|200|E.1|", "03/04/2024|Verdi|300|E.1|"});
  ListeScadenze.PrimaScadenza->Psucc->Nascondi3 = true;  // the caller's filter hid it
  bool salvato = false;
  salvato = Apri(true, false, [&](F& f) {
    EXPECT_EQ(f.JvSg2.RowCount, 4);  // one hidden + 3
    EXPECT_EQ(std::string(f.JvSg.Cells(F::kDescrizione, 2)), "Verdi");
    Scrivi(f, F::kDescrizione, 1, "");  // an amount, no description: dropped
    Scrivi(f, F::kData, 3, "10/03/2024");
    Scrivi(f, F::kDescrizione, 3, "Nuova");
    Scrivi(f, F::kImporto, 3, "12,5");
    f.BitBtn2.Click();
  });
  EXPECT_TRUE(salvato);
  EXPECT_EQ(Salvate(), (Righe{"10/03/2024 Nuova 12,50   ", "02/04/2024 Nascosta 200,00 E.1  ",
                              "03/04/2024 Verdi 300,00 E.1  "}));
  const std::string log = qortest::ReadFileBytes(dati + CreaNomeFileLog(6));
  EXPECT_NE(log.find("Mod. Scadenzario Clienti"), std::string::npos) << log;
}

TEST_F(ScadenTest, BrowsingGoesOnWithoutWriting) {
  Registro({"01/04/2024|Rossi|100|E.1|"});
  const std::string prima = qortest::ReadFileBytes(File());
  std::string bottone, pannello;
  const bool avanti = Apri(false, true, [&](F& f) {
    bottone = f.BitBtn2.Caption;
    pannello = f.Label_Scadenzario.Visible ? std::string(f.Label_Scadenzario.Caption) : "";
    EXPECT_FALSE(f.BitBtn_Pagata.Visible);
    f.BitBtn2.Click();
  });
  EXPECT_TRUE(avanti);
  EXPECT_EQ(bottone, "Avanti");
  EXPECT_EQ(pannello, "Scadenzario: Clienti");
  EXPECT_EQ(qortest::ReadFileBytes(File()), prima);
  // Closing a browsed card ends the run.
  EXPECT_FALSE(Apri(false, true, [](F& f) { f.ModalResult = mrCancel; }));
}

// "Salvare le modifiche" on closing a changed card: Si saves, No leaves, Annulla keeps it open.
TEST_F(ScadenTest, ClosingAChangedCardAsks) {
  struct Caso {
    std::vector<int> risposte;
    bool risultato;
    std::string descrizione;
  };
  for (const Caso& c : {Caso{{1}, true, "Cambiata"}, Caso{{2}, false, "Rossi"}, Caso{{4, 2}, false, "Rossi"}}) {
    Registro({"01/04/2024|Rossi|100|E.1|"});
    int aperta = 0;
    const bool r = Apri(true, false, [&](F& f) {
      Scrivi(f, F::kDescrizione, 1, "Cambiata");
      for (int b : c.risposte) {
        qortest::RispondiBottone(b);
        f.Close();
        if (f.ModalResult == mrNone) ++aperta;
      }
    });
    EXPECT_EQ(r, c.risultato);
    EXPECT_EQ(aperta, c.risposte.size() == 2 ? 1 : 0);
    EXPECT_EQ(Salvate(), (Righe{"01/04/2024 " + c.descrizione + " 100,00 E.1  "}));
  }
}

// A value that cannot be read keeps the card open and writes nothing; the row is named.
TEST_F(ScadenTest, ABadValueIsNamedAndNothingIsWritten) {
  struct Caso {
    int colonna;
    std::string testo;
    std::string messaggio;
  };
  for (const Caso& c : {Caso{F::kImporto, "12x", "Errore: Dati numerici errati in: riga 2, Importo"},
                        Caso{F::kData, "31/02/2024", "Errore: Dati numerici errati in: riga 2, Data"},
                        Caso{F::kDataPag, "ieri", "Errore: Dati numerici errati in: riga 2, Data Pag."}}) {
    Registro({"01/04/2024|Rossi|100|E.1|", "02/04/2024|Verdi|200|E.1|"});
    const std::string prima = qortest::ReadFileBytes(File());
    bool chiusa = true;
    const bool r = Apri(true, false, [&](F& f) {
      f.JvSg.Cells(c.colonna, 2) = c.testo;  // typed without leaving the cell
      f.Modificato = true;
      f.BitBtn2.Click();
      chiusa = f.ModalResult != mrNone;
      EXPECT_EQ(f.JvSg.Row, 2);
      qortest::Rispondi(false);
      f.Close();
    });
    EXPECT_FALSE(chiusa) << c.testo;
    EXPECT_FALSE(r);
    EXPECT_EQ(qortest::ReadFileBytes(File()), prima) << c.testo;
    const Righe d = qortest::Domande();
    EXPECT_NE(std::find(d.begin(), d.end(), c.messaggio), d.end()) << c.testo << ": " << testing::PrintToString(d);
  }
}

// A register that cannot be written (a full disk) keeps the card open with its rows and leaves
// the old file whole.
TEST_F(ScadenTest, AFullDiskKeepsTheCardOpenAndTheOldFile) {
  Righe molte;
  for (int i = 1; i <= 200; ++i) molte.push_back("01/04/2024|Scadenza numero " + std::to_string(i) + "|100|E.1|");
  Registro(molte);
  const std::string prima = qortest::ReadFileBytes(File());
  const int esito = qortest::EsitoInFiglio([&] {
    ModalDriver::Reset();
    qortest::LimitaDimensioneFile(static_cast<int64_t>(prima.size() / 2));
    bool aperta = false;
    qortest::Script<F>([&](F& f) {
      f.JvSg.Cells(F::kDescrizione, 1) = "Cambiata";
      f.Modificato = true;
      f.BitBtn2.Click();
      aperta = f.ModalResult == mrNone && std::string(f.JvSg.Cells(F::kDescrizione, 1)) == "Cambiata";
      qortest::Rispondi(false);
      f.Close();
    });
    const bool r = ApriSchedaScadenze(true, false, "");
    return aperta && !r ? 0 : 1;
  });
  EXPECT_EQ(esito, 0);
  EXPECT_EQ(qortest::ReadFileBytes(File()), prima);
}

// A save killed at any of its writes leaves the old register or the new one, whole.
TEST_F(ScadenTest, AKilledSaveLeavesTheOldOrTheNewRegister) {
  Registro({"01/04/2024|Rossi|100|E.1|", "02/04/2024|Verdi|200|E.1|"});
  const std::string prima = qortest::ReadFileBytes(File());
  std::string dopo;
  bool uccisa = true;
  for (int n = 1; uccisa && n < 40; ++n) {
    qortest::WriteFileBytes(File(), prima);
    uccisa = qortest::UccidiAllaChiamata(
        [&] {
          ModalDriver::Reset();
          if (!CaricaScadenze()) return 1;
          qortest::Script<F>([](F& f) {
            Scrivi(f, F::kDescrizione, 3, "Nuova");
            Scrivi(f, F::kData, 3, "05/04/2024");
            f.BitBtn2.Click();
          });
          ApriSchedaScadenze(true, false, "");
          return 0;
        },
        n);
    const std::string ora = qortest::ReadFileBytes(File());
    if (!uccisa) dopo = ora;
    if (ora != prima && (dopo.empty() || ora != dopo)) {
      // Not the old file: it must read as the new register.
      EXPECT_EQ(Salvate().size(), 3u) << "uccisa alla scrittura " << n;
    }
  }
  EXPECT_FALSE(uccisa);
  EXPECT_EQ(Salvate().size(), 3u);
}

TEST_F(ScadenTest, ThePrintoutCarriesTheTotalsAsNotes) {
  Registro({"01/04/2024|a|100|E.1|P", "02/04/2024|b|200|E.1|"});
  int stampe = 0;
  int ultima = -1;
  Righe note;
  StampaGriglia = [&](TStringGrid&, const ParametriStampaGriglia& p, std::string&) {
    ++stampe;
    ultima = p.UltimaRiga;
    note = qortest::ReadLines(CreaNomeFileNote('2'));
  };
  Apri(false, false, [&](F& f) {
    f.BitBtn_Stampa.Click();
    f.ModalResult = mrCancel;
  });
  EXPECT_EQ(stampe, 1);
  EXPECT_EQ(ultima, 2);
  ASSERT_EQ(note.size(), 4u);
  EXPECT_EQ(note[0], "");
  EXPECT_EQ(note[1], "Totali: ");
  EXPECT_NE(note[2].find("Pagate"), std::string::npos);
  EXPECT_NE(note[2].find("Non pagate"), std::string::npos);
  EXPECT_NE(note[2].find("Sommano"), std::string::npos);
  EXPECT_NE(note[3].find("300,00"), std::string::npos);
  EXPECT_EQ(note[2].size(), note[3].size());  // values right-aligned under their headings
}

}  // namespace qoScaden_test

namespace qoScaden_test {
// The totals stand above the button bar, which keeps the bottom edge.
TEST(ScadenAspetto, TheTotalsStandAboveTheButtonBar) {
  TFormScaden f;
  EXPECT_LT(f.Panel_Totali.Top + f.Panel_Totali.Height, f.Panel1n.Top + 1) << f.Panel_Totali.Top << " " << f.Panel1n.Top;
}
}  // namespace qoScaden_test
