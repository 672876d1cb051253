// Two running copies with one station number, each its own process on one data folder: the copy
// whose number was taken is told when it shows one of the main window's pages 3 to 8, however the
// page is reached (a tab, a menu), and is asked for another number; kept, the program closes.
#include <string>

#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "shell/Qor_PgmForm.h"
#include "shell/qoPgmServizi.h"
#include "support/Finestre.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace postazioneduplicata_test {

class PostazioneDuplicataTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    SetClock(EncodeDate(2026, 12, 15) + 0.5);
    Rete.MultiUtenteOk = true;
    Rete.NumeroPostazioni = 2;
    Rete.NumPostazione = 1;
    Rete.PrimaPostazioneOk = true;
    ASSERT_TRUE(CreaRecMultiUt());
    ServiziAvvio = {};
  }
  void TearDown() override {
    Form1 = nullptr;
    ServiziAvvio = {};
    ArchiviTest::TearDown();
  }
  static int Avvisi() {
    int n = 0;
    for (const auto& r : ModalDriver::ShownOf("TFormDomand"))
      n += r.Text.find("Codice identificativo utente duplicato") != std::string::npos;
    return n;
  }
};

TEST_F(PostazioneDuplicataTest, TheCopyWhoseNumberWasTakenIsToldAtItsNextPage) {
  struct Via {
    const char* nome;
    void (*mostra)(TForm1&, TTabSheet&);
  } vie[] = {
      // The menus of the areas show a page by assigning it, as the start does.
      {"menu", [](TForm1& f, TTabSheet& p) { f.PageControl1.ActivePage = &p; }},
      // A click on a tab.
      {"linguetta", [](TForm1& f, TTabSheet& p) { f.PageControl1.SelectPage(p.PageIndex()); }},
  };
  for (const Via& via : vie) {
    SCOPED_TRACE(via.nome);
    ModalDriver::Reset();
    Rete.NuovaSessioneOk = true;
    Rete.OraControlloSessione = 0;
    TForm1 f;
    Form1 = &f;
    bool chiusa = false;
    f.OnClose = [&](TObject*, TCloseAction&) { chiusa = true; };
    int datiSistema = 0;
    ServiziAvvio.ApriDatiSistema = [&](int, int) { ++datiSistema; };  // the number left as it is
    via.mostra(f, f.TabSheet3);  // this copy's first page: its token
    const int32_t mio = Rete.TokenSessione;
    ASSERT_NE(mio, 0);
    // A second copy with the same number starts and shows a page of its own.
    const int esito = qortest::EsitoInFiglio([&] {
      ModalDriver::Reset();
      Rete.NuovaSessioneOk = true;
      Rete.OraControlloSessione = 0;
      TForm1 g;
      Form1 = &g;
      via.mostra(g, g.TabSheet4);
      return Avvisi() == 0 && Rete.TokenSessione != mio ? 0 : 1;
    });
    ASSERT_EQ(esito, 0);
    via.mostra(f, f.TabSheet5);
    EXPECT_EQ(Avvisi(), 1);
    EXPECT_EQ(datiSistema, 1) << "asked for another number";
    EXPECT_TRUE(chiusa) << "the number kept: the program closes";
    Form1 = nullptr;
  }
}

TEST_F(PostazioneDuplicataTest, ACopyAloneWithItsNumberIsNeverTold) {
  TForm1 f;
  Form1 = &f;
  for (TTabSheet* p : {&f.TabSheet3, &f.TabSheet4, &f.TabSheet6, &f.TabSheet8, &f.TabSheet3}) {
    f.PageControl1.ActivePage = p;
    AdvanceClock(301.0 / 86400);
  }
  EXPECT_EQ(Avvisi(), 0);
}

}  // namespace postazioneduplicata_test
