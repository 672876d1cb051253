// A client's turnover ("Fatturato Complessivo", "Fatturato Precedente" in its record) through every
// road that carries its statement's movements onto one balance line: "Calcola Saldo" of the
// statement window (every registration, or the Dare only; once, twice; with an edit of the grid
// before saving), the batch's deletion up to a date and of a period with the balance carried, a
// compaction, and "Calcola" of the figures again. Each expected figure is worked out by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoArcFileOp.h"
#include "archive/qoArcRec.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoServAnag.h"
#include "archive/qoglArch.h"
#include "archive/qoglEstC.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "receivables/qoEstCon.h"
#include "receivables/qoEstConForm.h"
#include "receivables/qoStEstC.h"
#include "receivables/qoStEstCForm.h"
#include "support/ArchivioProva.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace FatturatoRiportato_test {

struct Mov {
  int g, m, a;
  std::string descr;
  double dare, avere;
  std::string doc;
};

// Rossi, as the issue tells it: invoices of 1 500,00 and 600,00 less a credit note of 100,00 make
// 2 000,00 of turnover in 2025; 1 000,00 collected; 1 000,00 still owed.
const std::vector<Mov> kRossi = {{10, 3, 2025, "Ns Fattura", 1500, 0, "01"},
                                 {20, 6, 2025, "Ns Fattura", 600, 0, "02"},
                                 {30, 6, 2025, "Ns Nota di Credito", 0, 100, "03"},
                                 {15, 7, 2025, "Incasso doc. 01", 0, 1000, "01"}};

class FatturatoRiportatoTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = Cartelle.CartellaEstC = Cartelle.CartellaPrimaNota = dati;
    SetClock(EncodeDate(2026, 5, 4) + EncodeTime(9, 0, 0, 0));
    AggiornaDataOggi();
    // "Si, rif. tutto l'anno precedente": the previous period is the whole of 2025.
    ParametriSys.AggiornaAnagDaEstC = 2;
    ParametriSys.FormatoImportiEstC = 12;
    ParametriSys.SaldoAvereMenoDareOk = true;
    qortest::ArchivioProva c("CLIENTI", AClienti7,
                             {{"Nome", 30, 1}, {"Citta", 20, 4}, {"Fatt.Prec", 15, 11}, {"Fatt.Att", 15, 12},
                              {"Fatt.Compl", 15, 15}});
    c.CodiceRecord(5).NumeroArchivio(1);
    c.ElementoCampi({"Rossi", "Milano"});
    ArchClienti = c.InMemoria();
  }
  void TearDown() override {
    delete ArchClienti;
    ArchClienti = nullptr;
    ArchiviTest::TearDown();
  }
  static ELEM* Rossi() { return TrovaElementoCodice(ArchClienti->PE, 1); }
  static void Salva(const std::vector<Mov>& movimenti) {
    LiberaEC();
    int32_t p = 0;
    for (const Mov& x : movimenti) {
      RecMovEstC m;
      m.Giorno = static_cast<uint16_t>(x.g), m.Mese = static_cast<uint16_t>(x.m), m.Anno = static_cast<uint16_t>(x.a);
      m.Descrizione = x.descr, m.Operazione = x.doc;
      m.Dare = x.dare, m.Avere = x.avere;
      m.Progressivo = ++p;
      StatoEstC.ListaEC.push_back(m);
    }
    CaricaChiaviEC(ArchClienti, false, false);
    ModalDriver::Reset();
    qortest::Rispondi(true, 2);  // the new statement files
    ASSERT_TRUE(SalvaEC(ArchClienti, Rossi()));
    LiberaEC();
    ModalDriver::Reset();
  }
  // A predefined field of Rossi's record as stored.
  static std::string Campo(int d) {
    std::string t;
    int32_t codice = 0;
    char stato = 0;
    ApriArchivio(ArchClienti, false, true);
    LeggiRecordAnagrafica(ArchClienti, Rossi()->NUM_REC, codice, stato, t);
    CHIUDI_ARC_REC(ArchClienti);
    const int n = TrovaCampoDef(ArchClienti, d);
    const INF_CAMPI& c = ArchClienti->DatiCampi[static_cast<size_t>(n)];
    return TogliSpazi(CopiaTesto(t, c.InizioCampo, c.LunghCampo));
  }
  // The statement as stored: date, description, Dare/Avere.
  static std::vector<std::string> Letto() {
    CaricaChiaviEC(ArchClienti, false, false);
    EXPECT_TRUE(CaricaEC(ArchClienti, Rossi()));
    std::vector<std::string> v;
    for (const RecMovEstC& m : StatoEstC.ListaEC)
      v.push_back(FormattaData(m.Giorno, m.Mese, m.Anno) + " " + m.Descrizione + " " + FormattaNumero(12, true, m.Dare) +
                  "/" + FormattaNumero(12, true, m.Avere));
    LiberaEC();
    return v;
  }
  // "Calcola Saldo" of the statement window on that date, every registration (modo 0) or the Dare
  // only (1), the balance carried or not, then "OK".
  static void CalcolaSaldo(int g, int m, int a, int modo, bool riporta) {
    qortest::Script<TFormEstCon>([=](TFormEstCon& f) {
      f.PageControl1.ActivePage = &f.TabSheet_Saldo;
      f.DateTimePicker_Saldo.Date = EncodeDate(a, m, g);
      f.CheckBox_Saldo.Checked = riporta;
      f.RadioGroup_Canc.ItemIndex = modo;
      f.BitBtn10.Click();
      f.BitBtn1.Click();
      if (f.ModalResult == mrNone) f.ModalResult = mrCancel;
    });
    qortest::Rispondi(true, -1);
    ApriEstrattoContoElemento(ArchClienti, Rossi(), true, false);
    ModalDriver::Reset();
  }
  // The statement window opened, the description of row r typed again, "OK".
  static void CorreggiDescrizione(int r, const std::string& testo) {
    qortest::Script<TFormEstCon>([=](TFormEstCon& f) {
      f.JvSg.EditCell(ecOperazione, r, testo);
      f.BitBtn1.Click();
      if (f.ModalResult == mrNone) f.ModalResult = mrCancel;
    });
    qortest::Rispondi(true, -1);
    ApriEstrattoContoElemento(ArchClienti, Rossi(), true, false);
    ModalDriver::Reset();
  }
  // The batch's deletion: everything up to a date, or a period with "riporta saldo precedente".
  static void CancellaFino(int g, int m, int a) {
    Scegli();
    qortest::Script<TFormStEstC>([=](TFormStEstC& f) {
      f.RadioGroup4.ItemIndex = 1;
      f.RadioButton3.Checked = true;
      f.DateTimePicker3.Date = EncodeDate(a, m, g);
      f.BitBtn1.Click();
    });
    qortest::Rispondi(true, -1);
    ApriStampaEstrattoConto(opCancellaEC, ArchClienti);
    ModalDriver::Reset();
  }
  static void CancellaPeriodo(TDateTime da, TDateTime a) {
    Scegli();
    qortest::Script<TFormStEstC>([=](TFormStEstC& f) {
      f.RadioGroup4.ItemIndex = 1;
      f.RadioButton2.Checked = true;
      f.DateTimePicker1.Date = da;
      f.DateTimePicker2.Date = a;
      EXPECT_TRUE(f.CheckBox1.Visible);
      f.CheckBox1.Checked = true;
      f.BitBtn1.Click();
    });
    qortest::Rispondi(true, -1);
    ApriStampaEstrattoConto(opCancellaEC, ArchClienti);
    ModalDriver::Reset();
  }
  // "Calcola" of the figures ("Aggiornare i \"Dati E/C\" di...") for Rossi.
  static void Calcola() {
    Scegli();
    qortest::Rispondi(true, -1);
    AggiornaDatiEC(ArchClienti);
    ModalDriver::Reset();
  }
  static void Scegli() {
    ApriRicerca = [](RecArchivio* a, const std::string&, bool, bool, bool, bool, bool, bool) {
      for (ELEM* e = a->PE; e; e = e->Psucc) e->ValidoSel = e->CodiceInt == 1;
      return true;
    };
  }
  static void Posta(int g, int m, int a, const std::string& descr, double dare, double avere, const std::string& doc) {
    qortest::Rispondi(true, -1);
    ASSERT_TRUE(RegistraMovimentoEC(ArchClienti, Rossi(), g, m, a, descr, doc, dare, avere, 0, 0, 0));
    ModalDriver::Reset();
  }
};

// Each road, its statement after it, and the figures before and after "Calcola" runs again:
// "Fatturato Complessivo" is what the invoices less the credit notes came to, whatever was carried.
TEST_F(FatturatoRiportatoTest, TurnoverStaysThroughEveryCarry) {
  struct Caso {
    const char* nome;
    std::vector<Mov> movimenti;
    std::function<void()> strada;
    std::vector<std::string> estratto;
    std::string precedente, complessivo;
  };
  const Caso casi[] = {
      // 1 500 + 600 - 100 invoiced, 1 000 collected: 1 000 owed on the line, 2 000 of turnover.
      {"Calcola Saldo al 31/12/2025", kRossi, [] { CalcolaSaldo(31, 12, 2025, 0, true); },
       {"31/12/2025 Saldo precedente 1 000,00/"}, "2 000,00", "2 000,00"},
      // Fully collected: the balance nets to zero, the line stays for the turnover it holds.
      {"Calcola Saldo a saldo zero",
       {{5, 5, 2025, "Ns Fattura", 300, 0, "05"}, {5, 6, 2025, "Incasso doc. 05", 0, 300, "05"}},
       [] { CalcolaSaldo(31, 12, 2025, 0, true); }, {"31/12/2025 Saldo precedente /"}, "300,00", "300,00"},
      // Only the Dare carried: the invoices' 2 100 on "Totale Dare"; the credit note's -100 stays
      // with its own movement, the collection too.
      {"Calcola Saldo in dare", kRossi, [] { CalcolaSaldo(31, 12, 2025, 1, true); },
       {"30/06/2025 Ns Nota di Credito /100,00", "15/07/2025 Incasso doc. 01 /1 000,00",
        "31/12/2025 Totale Dare 2 100,00/"},
       "2 000,00", "2 000,00"},
      // A carry of a carry: 2 000 of 2025 and the 500 of January 2026 on one line of 31/01/2026,
      // which spans two years: counted in the total, in neither year.
      {"due riporti", kRossi,
       [this] {
         CalcolaSaldo(31, 12, 2025, 0, true);
         Posta(10, 1, 2026, "Ns Fattura", 500, 0, "07");
         CalcolaSaldo(31, 1, 2026, 0, true);
       },
       {"31/01/2026 Saldo precedente 1 500,00/"}, "", "2 500,00"},
      // The grid read back after an edit: the carried turnover goes back on its line.
      {"riga corretta dopo il riporto", kRossi,
       [this] {
         CalcolaSaldo(31, 12, 2025, 0, true);
         Posta(10, 2, 2026, "Ns Fattura", 500, 0, "08");
         CorreggiDescrizione(2, "Ns Fattura n. 8");
       },
       {"31/12/2025 Saldo precedente 1 000,00/", "10/02/2026 Ns Fattura n. 8 500,00/"}, "2 000,00", "2 500,00"},
      // Registrations deleted without carrying their balance take their turnover with them.
      {"cancella registrazioni", kRossi, [] { CalcolaSaldo(31, 12, 2025, 0, false); }, {}, "", ""},
      // The batch's line carries both totals.
      {"cancellazione fino al 31/12/2025", kRossi, [] { CancellaFino(31, 12, 2025); },
       {"31/12/2025 Saldo precedente 2 100,00/1 100,00"}, "2 000,00", "2 000,00"},
      // The line of a period stands on its first day.
      {"cancellazione del 2025 con riporto", kRossi,
       [] { CancellaPeriodo(EncodeDate(2025, 1, 1), EncodeDate(2025, 12, 31)); },
       {"01/01/2025 Saldo precedente 2 100,00/1 100,00"}, "2 000,00", "2 000,00"},
      {"riporto e compattazione", kRossi,
       [] {
         CalcolaSaldo(31, 12, 2025, 0, true);
         ASSERT_TRUE(CompattaArchivioEC(ArchClienti));
       },
       {"31/12/2025 Saldo precedente 1 000,00/"}, "2 000,00", "2 000,00"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    ASSERT_TRUE(DeleteFile(dati + "EstCon1.ARC") || !FileExists(dati + "EstCon1.ARC"));
    ASSERT_TRUE(DeleteFile(dati + "EstCon1.KEY") || !FileExists(dati + "EstCon1.KEY"));
    Salva(c.movimenti);
    c.strada();
    EXPECT_EQ(Letto(), c.estratto);
    EXPECT_EQ(Campo(15), c.complessivo);
    EXPECT_EQ(Campo(11), c.precedente);
    Calcola();
    EXPECT_EQ(Campo(15), c.complessivo) << "after \"Calcola\"";
    EXPECT_EQ(Campo(11), c.precedente) << "after \"Calcola\"";
  }
}

// The turnover a carried line holds is at bytes 122 to 137 of its record, which earlier versions
// wrote as zeros: their records read as carrying nothing, and the other bytes stay as they were.
TEST_F(FatturatoRiportatoTest, TheCarriedTurnoverHasItsPlaceInTheRecord) {
  RecMovEstC m;
  m.Descrizione = "Saldo precedente";
  m.FatturatoRiportato = 2000;
  m.PrimaDataRiportata = CompattaData(10, 3, 2025);
  m.UltimaDataRiportata = CompattaData(30, 6, 2025);
  const std::string b = CodificaMovimentoEC(m);
  ASSERT_EQ(b.size(), static_cast<size_t>(DIM_MOV_ESTC));
  double f = 0;
  int32_t prima = 0, ultima = 0;
  std::memcpy(&f, b.data() + 122, 8);
  std::memcpy(&prima, b.data() + 130, 4);
  std::memcpy(&ultima, b.data() + 134, 4);
  EXPECT_EQ(f, 2000);
  EXPECT_EQ(prima, 10 + 35 * 3 + 500 * 2025);
  EXPECT_EQ(ultima, 30 + 35 * 6 + 500 * 2025);
  EXPECT_EQ(b.substr(138, 4), std::string(4, '\0'));
  std::string vecchio = b;
  std::fill(vecchio.begin() + 122, vecchio.begin() + 142, '\0');
  const RecMovEstC letto = DecodificaMovimentoEC(vecchio);
  EXPECT_EQ(letto.FatturatoRiportato, 0);
  EXPECT_EQ(letto.PrimaDataRiportata, 0);
  EXPECT_EQ(letto.Descrizione, "Saldo precedente");
}

}  // namespace FatturatoRiportato_test
