// Keys typed one at a time through Qt, as a user types them, where the caret lives in the real
// widget: a name typed in the search window's list reaches its text box in order, with the caret
// after it, and Enter finds it; a text the program puts in a box leaves the caret at its end, while
// the user's own typing keeps its place.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

#include "archive/qoParSys.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoServAnag.h"
#include "archive/qoglArch.h"
#include "common/qoGlobal.h"
#include "masterdata/qoRicer.h"
#include "masterdata/qoRicerCond.h"
#include "masterdata/qoRicerForm.h"
#include "platform/qt/QtInternal.h"
#include "platform/ui/StdCtrls.h"
#include "support/ArchivioProva.h"
#include "support/TestEnv.h"

namespace Digitazione_test {
namespace {

void Attendi(int ms) { QTest::qWait(ms); }

// One key pressed and released on the widget that has the keyboard, as the keyboard sends it.
void Batti(int tasto, const QString& testo = {}) {
  for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    QKeyEvent e(t, tasto, Qt::NoModifier, testo);
    QApplication::sendEvent(w, &e);
  }
}

// A name typed a key at a time, with the pause of a slow typist between keys.
void Digita(const QString& s, int pausa) {
  for (QChar ch : s) {
    Batti(Qt::Key_A + (ch.toLower().unicode() - 'a'), ch);
    Attendi(pausa);
  }
}

class DigitazioneQt : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = Cartelle.CartellaArchivi = dati;
    ArchArticoli = a = qortest::ArchivioProva("ARTICOLI", AArticoli78, {{"Codice", 6, 1}, {"Descrizione", 20, 3}})
                           .NumeroArchivio(7)
                           .Elemento({"B1", "Bianchi Carlo"})
                           .Elemento({"R1", "Rossi Mario"})
                           .Elemento({"K1", "Kit di montaggio"})
                           .Elemento({"S1", "Sirossi"})
                           .InMemoria();
    // Both fields in the search view, in their order.
    a->AritaAtt2_0Ana1Ric[1] = a->Arita;
    for (int i = 1; i <= a->Arita; ++i)
      a->DatiCampi[i].CorrDaAttANum21_0Ana1Ric[1] = a->DatiCampi[i].CorrDaNumAAtt12_0Ana1Ric[1] = i;
    a->DAT.NumElemRicerca = 1000;
    a->DAT.TipoArchArticoliOk = true;
    ParametriSys.ProduzioneDisattivaOk = true;
    UltRicer.RicerUnFornitoreOk = false;
    CreaFinestraRicerca();
  }
  void TearDown() override {
    LiberaFinestraRicerca();
    AzzeraStatoRicerca();
    ArchiviTest::TearDown();
  }
  std::string Scelto() const {
    std::string c;
    if (a->PElemtr) LeggiCampoElementoTrim(a, a->PElemtr, 1, c);
    return c;
  }

  RecArchivio* a = nullptr;
};

TEST_F(DigitazioneQt, ANameTypedInTheSearchListArrivesInOrderAndEnterFindsIt) {
  const struct {
    const char* nome;
    int pausa;  // ms between keys
    const char* codice;
  } casi[] = {{"Rossi", 20, "R1"}, {"Kit", 400, "K1"}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    // The window the search is opened from, active: the offscreen screen tells a window shown
    // again of its activation only when another had it meanwhile, as a desktop does.
    QWidget chiamante;
    chiamante.show();
    chiamante.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&chiamante));
    TFormRicer& r = FinestraRicerca();
    QString visto;
    int cursore = -1, trovati = -1;
    bool nellaLista = false;
    QTimer::singleShot(50, qApp, [&] {
      QWidget* finestra = qtb::WindowOf(r);
      ASSERT_NE(finestra, nullptr);
      ASSERT_TRUE(QTest::qWaitForWindowActive(finestra));
      Attendi(20);
      r.ComboBox_Campo1.ItemIndex = 2;  // "Descrizione"
      r.ComboBox_Cond1.ItemIndex = CondIniziano;
      r.ComboBox_Testo1.Text = "vecchia ricerca";
      Attendi(20);
      nellaLista = r.ActiveControl == &r.StringGrid1 && QApplication::focusWidget() == qtb::WidgetOf(r.StringGrid1);
      Digita(QString::fromLatin1(c.nome), c.pausa);
      auto* box = qobject_cast<QComboBox*>(qtb::WidgetOf(r.ComboBox_Testo1));
      ASSERT_TRUE(box && box->lineEdit());
      visto = box->lineEdit()->text();
      cursore = box->lineEdit()->cursorPosition();
      Batti(Qt::Key_Return);
      Attendi(20);
      trovati = StatoRicerca.NumTrovati;
      // The list has the keyboard again: Enter there chooses the element found.
      Batti(Qt::Key_Return);
      if (r.ModalResult == mrNone) r.Button_Annulla.Click();
    });
    EXPECT_TRUE(ApriRicerca(a, "Articoli", true, true, false, false, false, false));
    EXPECT_TRUE(nellaLista) << "the window opens with the keyboard in the list";
    EXPECT_EQ(visto.toStdString(), c.nome);
    EXPECT_EQ(cursore, static_cast<int>(std::string(c.nome).size()));
    EXPECT_EQ(std::string(r.ComboBox_Testo1.Text), c.nome);
    EXPECT_EQ(trovati, 1);
    EXPECT_EQ(Scelto(), c.codice);
  }
}

}  // namespace
}  // namespace Digitazione_test
