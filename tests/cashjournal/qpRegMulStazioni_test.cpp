// Two real stations registering on several accounts at once, on one data folder: each
// registration locks the cards and balances of its accounts one by one, takes numbers from the
// shared counter and appends to the lists; neither station may wait for ever on the other, and
// every movement must reach its card.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qpRegMul.h"
#include "cashjournal/qpRegMulForm.h"
#include "cashjournal/qpscheda.h"
#include "cashjournal/qpschedaForm.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/Finestre.h"
#include "support/Postazioni.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace qpRegMulStazioni_test {

void AttesaBreve(int ms) { usleep(static_cast<useconds_t>(ms)); }

class RegMulStazioniTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaPrimaNota = Cartelle.CartellaDocumenti = Cartelle.CartellaArchivi = dati;
    std::string conti;
    for (int i = 1; i <= 8; ++i) conti += std::string(i == 2 ? "B" : "C") + "000" + std::to_string(i) + "\r\nConto" + std::to_string(i) + "\r\n";
    qortest::WriteFileBytes(dati + "Conti.Dat", conti);
    qortest::WriteFileBytes(dati + "CodCassa.cmv", "U0001\r\nAcquisti merce\r\nE0001\r\nIncasso\r\n");
    qortest::WriteFileBytes(dati + "CodBanca.cmv", "U0009\r\nBonifico\r\n");
    qortest::WriteFileBytes(dati + "NumPrgPN.dat", "1000\r\n");
    UltPnot.PnotNumeroConto = "01";
    ImpostaTipoContoAttivo('C');
    ParametriSys.ContoIncassiPagamenti = 8;
    ParametriSys.AggiornaContoPnotaOk = true;
    ParametriSys.CodMovPagamenti = "UPF01";
    Rete.MultiUtenteOk = true;
    Rete.NumeroPostazioni = 3;
    Rete.NumPostazione = 3;
    Rete.PrimaPostazioneOk = false;
    ASSERT_TRUE(CreaRecMultiUt());
  }

  // This process becomes station n. A question ("occupato, riprovare") is answered Si after a
  // moment, as a user would, a bounded number of times, then No: a lock that never comes free
  // fails the station instead of hanging.
  static void Postazione(int n) {
    Rete.NumPostazione = n;
    SetSleepHook(AttesaBreve);
    ModalDriver::Reset();
    qortest::Script<TFormDomand>(
        [](TFormDomand& d) {
          static int domande = 0;
          usleep(500);
          (++domande <= 100000 ? d.Button1_si : d.Button2_no).Click();
        },
        -1);
  }

  // One registration on four accounts (three groups, one mirrored onto account 8), the accounts
  // in the order given.
  static bool Registra(const std::vector<std::string>& ordine, int giorno, const std::string& nota) {
    TFormRegMultipla f;
    IniziaRegistrazioneMultipla(f);
    f.RadioGroup1.ItemIndex = 2;
    for (TDateTimePicker* p : {&f.DateTimePickerT1, &f.DateTimePickerD1, &f.DateTimePickerE1})
      p->Date = EncodeDate(2024, 3, giorno);
    f.EditT1.Text = nota;
    f.CheckBox1.Checked = false;
    f.CheckBoxA1.Checked = f.CheckBoxC1.Checked = f.CheckBoxE1.Checked = true;
    f.CheckBoxB1.Checked = f.CheckBoxD1.Checked = false;
    f.CheckBoxPagE1.Checked = true;
    TComboBox* combo[] = {&f.ComboBoxA1, &f.ComboBoxC1, &f.ComboBoxE1};
    TEdit* importo[] = {&f.EditA1, &f.EditC1, &f.EditE1};
    TEdit* codice[] = {&f.EditA2, &f.EditC2, &f.EditE2};
    for (size_t i = 0; i < 3; ++i) {
      for (int k = 0; k < combo[i]->Items.Count(); ++k)
        if (std::string(combo[i]->Items[k]).substr(0, 2) == ordine[i]) {
          combo[i]->ItemIndex = k;
          combo[i]->Text = combo[i]->Items[k];
        }
      importo[i]->Text = "10";
      codice[i]->Text = ordine[i] == "02" ? "U0009" : "U0001";
    }
    return RegistraMultipla(f);
  }
};

TEST_F(RegMulStazioniTest, TwoStationsRegisteringOnTheSameAccountsBothFinishAndLoseNothing) {
  const int giri = 10;
  auto stazione = [&](int n) {
    Postazione(n);
    // The two stations post to the same accounts in opposite orders.
    const std::vector<std::string> ordine = n == 1 ? std::vector<std::string>{"04", "03", "02"}
                                                   : std::vector<std::string>{"02", "03", "04"};
    for (int i = 0; i < giri; ++i)
      if (!Registra(ordine, 1 + i, "S" + std::to_string(n))) return 1;
    for (const std::string& d : qortest::Domande())
      if (d.rfind("Errore", 0) == 0 || d.find("Rete non disponibile") != std::string::npos) return 2;
    return 0;
  };
  // The list as workstation 1 leaves it at start-up, and a data folder where it was never made.
  for (const bool lista : {true, false}) {
    SCOPED_TRACE(lista ? "list reset" : "no list");
    for (const char* f : {"M0300002.24", "M0300003.24", "M0300004.24", "M0300008.24", "MultiNf.Dat", "MultiNf.Sav"})
      DeleteFile(dati + f);
    if (lista) AzzeraFileBloccati();
    const pid_t a = qortest::AvviaFiglio([&] { return stazione(1); });
    const pid_t b = qortest::AvviaFiglio([&] { return stazione(2); });
    EXPECT_EQ(qortest::EsitoFiglio(a), 0);
    EXPECT_EQ(qortest::EsitoFiglio(b), 0);
    // Every movement reached its card: four lines each, two stations, giri registrations.
    for (const char* conto : {"02", "03", "04", "08"}) {
      SCOPED_TRACE(conto);
      EXPECT_EQ(qortest::ReadLines(dati + "M03000" + conto + ".24").size(), static_cast<size_t>(4 * 2 * giri));
    }
    // No number was handed out twice.
    std::set<std::string> numeri;
    for (const std::string& riga : qortest::ReadLines(dati + "M0300004.24"))
      if (riga.find('|') != std::string::npos) numeri.insert(riga.substr(riga.find('|') + 1));
    EXPECT_EQ(numeri.size(), static_cast<size_t>(2 * giri));
    // Every name taken was released.
    std::vector<std::string> righe = qortest::ReadLines(dati + "MultiNf.Dat");
    EXPECT_EQ(righe, lista ? std::vector<std::string>{"INIZIO"} : std::vector<std::string>{});
  }
}

// Cash paid into the bank ("Prelevamenti/Versamenti", 500,00 from Conto1 into the bank Conto2 on
// 10 March 2026) while station 1 has one of the two March cards open in its window, "No" at the
// busy question: neither side is written, both cards and both balances files stay as they were,
// and the error names the busy account as its list shows it and the amount. Control: with both
// cards free both sides are posted: Conto1 March 1.000,00 in and 500,00 out, Conto2 500,00 in.
TEST_F(RegMulStazioniTest, ATransferWithOneCardHeldOnAnotherStationWritesNeitherSide) {
  struct Caso {
    const char* tenuta;  // the account whose card station 1 holds, "" none
    const char* errore;
    double cassa[2], banca[2];  // March receipts and payments after the registration
    size_t righeCassa, righeBanca;
  } casi[] = {
      {"01",
       "Errore: Registrazione non eseguita: la scheda di Marzo 2026 del conto \"01  Conto1\" è in uso, l'importo di "
       "500,00 non è stato registrato. Nessun movimento è stato scritto; i dati restano nella finestra.",
       {1000, 0}, {0, 0}, 4, 0},
      {"02",
       "Errore: Registrazione non eseguita: la scheda di Marzo 2026 del conto \"02  Conto2\" è in uso, l'importo di "
       "500,00 non è stato registrato. Nessun movimento è stato scritto; i dati restano nella finestra.",
       {1000, 0}, {0, 0}, 4, 0},
      {"", nullptr, {1000, 500}, {500, 0}, 8, 4},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(*c.tenuta ? c.tenuta : "none");
    TearDown();
    SetUp();
    qortest::WriteFileBytes(dati + "CodBanca.cmv", "E0009\r\nVersamento contanti\r\n");
    qortest::WriteFileBytes(dati + "M0300001.26", "1013110\r\n1000\r\nIncasso\r\nE0001|900\r\n");
    ASSERT_TRUE(AggiornaSaldiMese("01", 2026, 3, 1000, 0, false));
    AzzeraFileBloccati();
    const std::string cassa = qortest::ReadFileBytes(dati + "M0300001.26");
    const std::string saldiCassa = qortest::ReadFileBytes(PercorsoSaldi("01", 2026));
    const std::string aperta = dati + "aperta", attende = dati + "attende";
    pid_t altra = -1;
    if (*c.tenuta) {
      const std::string conto = c.tenuta;
      altra = qortest::AvviaPostazione(1, [&] {
        ModalDriver::Reset();
        UltPnot.PnotNumeroConto = conto;
        UltPnot.PnotDescrConto = "Conto" + conto.substr(1);
        ImpostaTipoContoAttivo(conto == "02" ? 'B' : 'C');
        PrimaNota.MeseAttivo = 3;
        PrimaNota.AnnoAttivo = 2026;
        bool chiesto = false;
        qortest::Script<TFormScheda>([&](TFormScheda& s) {
          qortest::Segnala(aperta);
          chiesto = qortest::AttendiSegnale(attende);
          s.Close();
        });
        ApriSchedaMensile();
        return chiesto ? 0 : 1;
      });
      ASSERT_TRUE(qortest::AttendiSegnale(aperta));
    }
    ModalDriver::Reset();
    bool fuori = true;
    qortest::RispondiOccupato(attende, false, fuori);
    TFormRegMultipla f;
    IniziaRegistrazioneMultipla(f);
    f.RadioGroup1.ItemIndex = 1;
    for (TDateTimePicker* p : {&f.DateTimePickerT1, &f.DateTimePickerD1, &f.DateTimePickerE1})
      p->Date = EncodeDate(2026, 3, 10);
    f.EditT1.Text = "Versamento";
    f.EditA1.Text = "500";
    f.EditA1.OnExit(&f.EditA1);
    f.EditA2.Text = "U0001";
    f.EditE2.Text = "E0009";
    ASSERT_EQ(std::string(f.ComboBoxA1.Text), "01  Conto1");
    ASSERT_EQ(std::string(f.ComboBoxE1.Text), "02  Conto2");
    ASSERT_EQ(std::string(f.EditE1.Text), "500,00");
    EXPECT_EQ(RegistraMultipla(f), c.errore == nullptr);
    if (altra > 0) EXPECT_EQ(qortest::EsitoFiglio(altra), 0) << "station 1 saw the busy question";
    const std::vector<std::string> d = qortest::Domande();
    if (c.errore) {
      EXPECT_EQ(d.front(), "Archivio \"Prima Nota Contabile\" occupato, riprovare");
      EXPECT_EQ(d.back(), c.errore);
      EXPECT_EQ(qortest::ReadFileBytes(dati + "M0300001.26"), cassa);
      EXPECT_FALSE(FileExists(dati + "M0300002.26"));
      EXPECT_EQ(qortest::ReadFileBytes(PercorsoSaldi("01", 2026)), saldiCassa);
      EXPECT_FALSE(FileExists(PercorsoSaldi("02", 2026)));
      EXPECT_EQ(std::string(f.EditA1.Text), "500,00") << "the window keeps its fields";
    } else {
      EXPECT_EQ(d.back(), "Registrazione effettuata");
    }
    EXPECT_EQ(qortest::ReadLines(dati + "M0300001.26").size(), c.righeCassa);
    EXPECT_EQ(qortest::ReadLines(dati + "M0300002.26").size(), c.righeBanca);
    CaricaSaldi("01", 2026);
    EXPECT_DOUBLE_EQ(PrimaNota.EntrateMese[3], c.cassa[0]);
    EXPECT_DOUBLE_EQ(PrimaNota.UsciteMese[3], c.cassa[1]);
    CaricaSaldi("02", 2026);
    EXPECT_DOUBLE_EQ(PrimaNota.EntrateMese[3], c.banca[0]);
    EXPECT_DOUBLE_EQ(PrimaNota.UsciteMese[3], c.banca[1]);
    DeleteFile(aperta);
    DeleteFile(attende);
  }
}

}  // namespace qpRegMulStazioni_test
