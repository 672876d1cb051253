/*
 * The fixture saves documents dated 10 March 2024 under a clock fixed at 20 March, then runs
 * ApriRiepilogo with scripts answering its two windows. A test prepares the disk with Documenti,
 * and with Fasi where phases matter, before calling Riepilogo, whose callback can read the grid
 * through Numeri. The helpers share the global DocAttivo and leave in it the kind they last set.
 */
#pragma once
// Documents of one kind on disk and the summary of them opened through its parameters window, the
// two windows scripted: the fixture of the summary tests.
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include "archive/qoParSys.h"
#include "archive/qoParUltStampe.h"
#include "common/qoLarCol.h"
#include "common/qoTabellForm.h"
#include "documents/qoSysFatStampa.h"
#include "documents/qoFattm1.h"
#include "documents/qofattm2.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Form.h"
#include "support/TestEnv.h"
#include "platform/os/Clock.h"
#include "support/Accessi.h"
#include "support/DocumentoProva.h"
#include "support/Finestre.h"
#include "transfers/TrasfProva.h"
#include "transfers/qoRiepDt.h"
#include "transfers/qoRiepDtForm.h"
#include "transfers/qoRiepilForm.h"
#include "transfers/qoRiepil.h"

namespace qortest {

// One document to save; a test names only the number and whatever differs from the defaults.
struct Doc {
  int32_t numero;
  std::function<void(RecTestataDoc&)> testata = {};
  int32_t cliente = 1;
  std::string nome = "Cliente 1";
};

class RiepilTest : public qortest::TrasfTest {
 protected:
  void SetUp() override {
    TrasfTest::SetUp();
    SetClock(EncodeDate(2024, 3, 20));
    DocAttivo.AnnoContabile = DocAttivo.AnnoLavoro = 2024;
    Archivi();
  }
  void TearDown() override {
    ResetClock();
    TrasfTest::TearDown();
  }
  static void Documenti(TipoDocumento tipo, const std::vector<Doc>& docs) {
    for (const Doc& d : docs) {
      // Kind, register and year are set again for each document, so that none depends on what the
      // previous save left in DocAttivo.
      DocAttivo.TipoDocAttivo = tipo;
      ImpostaBollettario(0);
      DocAttivo.AnnoLavoro = 2024;
      qortest::DocumentoProva p(d.numero);
      p.Destinatario(d.cliente, d.nome).NumeroStampato().Data(10, 3, 2024).Riga({"A", 1, 100});
      p.Testata([](RecTestataDoc& t) {
        t.TotaleImponibile = 100, t.TotaleIva = 22, t.TotaleDocumento = 122;
      });
      // Given after the standard totals (100 + 22 = 122), so a test can put its own in their
      // place.
      if (d.testata) p.Testata(d.testata);
      // A failed assertion leaves only this helper; the calling test goes on.
      ASSERT_TRUE(p.Salva());
    }
    DocAttivo.AnnoLavoro = 2024;
  }
  static void Fasi(TipoDocumento tipo, bool gestite) {
    DocAttivo.TipoDocAttivo = tipo;
    ImpostaBollettario(0);
    // The kind's parameters are loaded first, so that saving changes the phases flag and keeps the
    // others.
    CaricaParametriTipo();
    ParametriDocumento.GestisciFasi = gestite;
    ASSERT_TRUE(SalvaParametriDocumento(CreaNomeFileSysDoc(tipo)));
  }
  // The summary of a kind in a mode with the whole year, the parameters window set by prepara.
  // ispeziona sees the summary window before it closes.
  static void Riepilogo(TipoDocumento tipo, int modo, std::function<void(TFormRiepil&)> ispeziona,
                        std::function<void(TFormRiepDt&)> prepara = {}) {
    // Both scripts must be in place before ApriRiepilogo, which opens the windows. prepara runs
    // after the whole year is chosen and before Ok, so it can still choose otherwise.
    qortest::Script<TFormRiepDt>([prepara](TFormRiepDt& f) {
      f.RadioButton_Tutti.Checked = true;
      if (prepara) prepara(f);
      f.BitBtn_Ok.Click();
    });
    qortest::Script<TFormRiepil>([ispeziona](TFormRiepil& f) {
      ispeziona(f);
      f.BitBtn_Chiudi.Click();
    });
    ApriRiepilogo(tipo, modo);
  }
  static std::vector<std::string> Numeri(const TFormRiepil& f) {
    std::vector<std::string> v;
    // Row 0 is passed over, and so are rows with a blank column 1.
    for (int r = 1; r < f.JvSg.RowCount; ++r)
      if (!std::string(f.JvSg.Cells(1, r)).empty()) v.push_back(f.JvSg.Cells(1, r));
    return v;
  }
  static std::string Ultima() {
    const auto d = qortest::Domande();
    // Empty when nothing was asked, as back() needs at least one element.
    return d.empty() ? "" : d.back();
  }
};

}  // namespace qortest
