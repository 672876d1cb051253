// Two stations, one table of the cash journal: every window that writes its table whole (the
// movement codes, the summary sheet, "Lista conti", a table of kinds of payment) holds it from the
// moment it may write it. Station 1 has the window open and adds its row; station 2 opening the
// same window is told the table is busy and does not open on it; once station 1 has saved and
// closed, station 2 opens, adds its own row and saves: both rows are in the file.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "archive/qoglPnot.h"
#include "cashjournal/PrimaNotaProva.h"
#include "cashjournal/qoTabInP.h"
#include "cashjournal/qoTabInPForm.h"
#include "cashjournal/qpCodMov.h"
#include "cashjournal/qpCodMovForm.h"
#include "cashjournal/qpconti.h"
#include "cashjournal/qpcontiForm.h"
#include "cashjournal/qpprnota.h"
#include "cashjournal/qpprnotaForm.h"
#include "common/qoGlobal.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"
#include "support/Finestre.h"
#include "support/Postazioni.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace TabelleStazioni_test {

class TabelleStazioniTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaPrimaNota = Cartelle.CartellaArchivi = Cartelle.CartellaServer = dati;
    pn = std::make_unique<qortest::PrimaNotaProva>(dati);
    pn->Conti({{"C0001", "Cassa"}, {"B0002", "Banca"}});
    pn->Codici("CodCassa.cmv", {{"E0001", "Vendite"}, {"U0001", "Spese"}});
    qortest::WriteFileBytes(dati + "TpIncass.tab", "Contanti [Cassa] [E0001]\r\n\r\n");
    qortest::PrimaNotaProva::Attiva("01", "Cassa", 'C', 3, 2024);
  }
  std::unique_ptr<qortest::PrimaNotaProva> pn;
};

// Opens the window as station chi (1 or 2); once it may write, calls tenuta, adds that station's
// row and saves. True when it was saved.
using Apri = std::function<bool(const std::function<void()>& tenuta, int chi)>;

const char* Nome(int chi) { return chi == 1 ? "Prima" : "Seconda"; }

TEST_F(TabelleStazioniTest, AWindowOpenAtOneStationKeepsTheOtherOffItsTable) {
  struct Caso {
    const char* nome;
    const char* etichetta;  // named in the busy question
    const char* file;
    Apri apri;
    std::vector<std::string> attese;  // in the file at the end
  };
  const Caso casi[] = {
      {"movement codes", "Codici movimenti", "CodCassa.cmv",
       [](const std::function<void()>& tenuta, int chi) {
         qortest::Script<TFormpCodMov>([&](TFormpCodMov& f) {
           tenuta();
           int r = 1;
           while (!TestoVuoto(f.StringGrid1e.Cells(0, r))) ++r;
           f.StringGrid1e.Cells(0, r) = chi == 1 ? "E0002" : "E0003";
           f.StringGrid1e.Cells(1, r) = Nome(chi);
           f.CodiciModificati = true;
           f.BitBtn1.Click();
         });
         return ApriTabellaCodici(false);
       },
       {"E0001\r\nVendite\r\n", "E0002\r\nPrima\r\n", "E0003\r\nSeconda\r\n"}},
      {"summary sheet", "Riepilogo Prima Nota", "PrNota03.24",
       [](const std::function<void()>& tenuta, int chi) {
         bool salvato = false;
         qortest::Script<TFormPrNota>([&](TFormPrNota& f) {
           tenuta();
           const int r = f.UltimaRigaPiena() + 1;
           f.StringGrid1.Cells(1, r) = chi == 1 ? "05" : "06";
           f.StringGrid1.Cells(2, r) = Nome(chi);
           f.Cambiato = true;
           f.ToolButton_Salva.Click();
           salvato = !f.Cambiato;
           f.ToolButton_Annulla.Click();
         });
         ApriRiepilogoPrimaNota();
         return salvato;
       },
       {"05\r\nPrima\r\n", "06\r\nSeconda\r\n"}},
      {"Lista conti", "Lista conti", "Conti.Dat",
       [](const std::function<void()>& tenuta, int chi) {
         qortest::Script<TFormpConti>([&](TFormpConti& f) {
           tenuta();
           f.StringGrid1.Cells(1, chi == 1 ? 2 : 3) = chi == 1 ? "Banca Prima" : "Seconda";
           f.StringGrid1.Cells(2, chi == 1 ? 2 : 3) = "B";
           f.BitBtn_Ok.Click();
         });
         return ModificaListaConti();
       },
       {"C0001\r\nCassa\r\n", "B0002\r\nBanca Prima\r\n", "B0003\r\nSeconda\r\n"}},
      {"table of kinds of payment", "Tabella Tipi di Incassi", "TpIncass.tab",
       [](const std::function<void()>& tenuta, int chi) {
         bool salvato = false;
         qortest::Script<TFormTabInP>([&](TFormTabInP& f) {
           f.BitBtn_Modifica.Click();
           if (!f.Modifica) {
             f.BitBtn_Annulla.Click();
             return;
           }
           tenuta();
           const int r = f.UltimaRiga() + 1;
           f.StringGrid1.Cells(0, r) = Nome(chi);
           f.BitBtn_Ok.Click();
           salvato = f.Confermato;
         });
         std::string testo;
         ScegliTabellaIncassi("Tipi di Incassi", "TpIncass.tab", testo, true, false);
         return salvato;
       },
       {"Contanti [Cassa] [E0001]\r\n", "Prima\r\n", "Seconda\r\n"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    ASSERT_TRUE(qortest::ApriRete(2));
    const std::string aperta = dati + "aperta", chiesto = dati + "chiesto";
    std::fflush(nullptr);
    const pid_t prima = qortest::AvviaPostazione(1, [&] {
      ModalDriver::Reset();
      qortest::Rispondi(true, -1);
      const bool salvato = c.apri(
          [&] {
            qortest::Segnala(aperta);
            qortest::AttendiSegnale(chiesto);  // the other station was told
          },
          1);
      return salvato ? 0 : 1;
    });
    ASSERT_TRUE(qortest::AttendiSegnale(aperta));
    ModalDriver::Reset();
    bool fuori = true, tenuta = false;
    qortest::RispondiOccupato(chiesto, false, fuori);
    EXPECT_FALSE(c.apri([&] { tenuta = true; }, 2));
    EXPECT_FALSE(tenuta) << "opened on a table another station holds";
    bool detto = false;
    for (const std::string& d : qortest::Domande())
      detto |= d.find("Archivio \"" + std::string(c.etichetta) + "\" occupato, riprovare") != std::string::npos;
    EXPECT_TRUE(detto);
    EXPECT_EQ(qortest::EsitoFiglio(prima), 0);
    // Station 1 has saved and closed: station 2 adds its row over the table as it now is.
    ModalDriver::Reset();
    qortest::Rispondi(true, -1);
    EXPECT_TRUE(c.apri([] {}, 2));
    const std::string testo = qortest::ReadFileBytes(dati + c.file);
    for (const std::string& a : c.attese) EXPECT_NE(testo.find(a), std::string::npos) << a << "\n" << testo;
    ModalDriver::Reset();
    qortest::ChiudiRete();
  }
}

}  // namespace TabelleStazioni_test
