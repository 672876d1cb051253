/*
 * Builds and takes down the program's main window around each test. SetUp must run before
 * ApriPrincipale, which registers the services and makes the table window before the main form's
 * creation handler runs. The remaining helpers seed an archive and type into the detail grid.
 */
#include "support/Percorso.h"

#include "support/ArchivioProva.h"

#include <gtest/gtest.h>

#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoglArch.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoTabell.h"
#include "documents/qofattm3Form.h"
#include "platform/os/Clock.h"
#include "platform/ui/Forms.h"
#include "shell/Qor_Pgm.h"
#include "shell/Qor_PgmForm.h"
#include "shell/qoPgmServizi.h"
#include "shell/qoResidenti.h"
#include "shell/qoinizia.h"

namespace qortest {

void PercorsoTest::SetUp() {
  QorTest::SetUp();
  Avvio.CartellaRisorse = QOR_RESOURCES_DIR "/";
  SetClock(EncodeDate(2026, 5, 4) + EncodeTime(9, 0, 0, 0));
}

void PercorsoTest::TearDown() {
  LiberaFinestreResidenti();
  LiberaDescrittoriArchivi();
  LiberaFinestraAttesa();
  LiberaFinestraTabella();
  RilasciaCopiaUnica();
  // The form belongs to the test that passed it in, so the global pointer is cleared and can't be
  // used after the form is gone.
  Application->MainForm = nullptr;
  QorTest::TearDown();
}

void PercorsoTest::ApriPrincipale(TForm1& principale) {
  RegistraServiziAvvio();
  CreaFinestraTabella();
  principale.FormCreate(&principale);
  CreaFinestreResidenti();
  Application->MainForm = &principale;
  principale.Show();
  // A failed ASSERT leaves only this function; the calling test carries on unless it checks for a
  // fatal failure.
  ASSERT_TRUE(principale.Visible);
  ASSERT_TRUE(ArchClienti && ArchArticoli);
}

void PercorsoTest::AccodaElementi(RecArchivio* a, const std::vector<std::vector<std::pair<int, std::string>>>& elementi) {
  // The name is copied out first, as the reload needs it after the elements have been freed.
  const std::string nome = a->NOME_ARCH7;
  for (const auto& campi : elementi) AggiungiElementoProva(a, campi);
  LiberaElementi(a);
  ASSERT_TRUE(CaricaArchivio(a, nome, false, true));
}

void PercorsoTest::Digita(TFormMfat3& d, int c, int r, const std::string& testo) {
  // The cursor moves first, so that Enter reaches the handler with the edited cell as the current
  // one.
  d.JvSg.Row = r;
  d.JvSg.Col = c;
  d.JvSg.Cells(c, r) = testo;
  uint16_t invio = VK_RETURN;
  d.JvSgKeyDown(&d.JvSg, invio, TShiftState{});
}

}  // namespace qortest
