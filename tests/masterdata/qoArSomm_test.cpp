// The column figures window.
#include "common/qolibNum.h"
#include "masterdata/qoArSomm.h"
#include <cmath>
#include "masterdata/qoArSommForm.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"

namespace {

using ColonnaTest = qortest::QorTest;
constexpr int kFormato = 14;  // quantities: the decimals the value has

TEST_F(ColonnaTest, NumberAndTextColumns) {
  struct Caso {
    bool numerico;
    int n;
    double minimo, massimo, somma;
    double figure[5];  // count, then the four figures; NAN where hidden
    const char* etichetta2;
  } casi[] = {
      {true, 4, -1.5, 10, 12, {4, -1.5, 10, 3, 12}, "Minimo"},
      // No rows: an average of 0, not a division by zero.
      {true, 0, 0, 0, 0, {0, 0, 0, 0, 0}, "Minimo"},
      {true, 1234, 1, 2, 1500, {1234, 1, 2, 1500.0 / 1234, 1500}, "Minimo"},
      // A text column: the count and the greatest length only.
      {false, 3, 17, 0, 0, {3, 17, NAN, NAN, NAN}, "Lung. max"},
  };
  for (const auto& c : casi) {
    std::vector<std::string> testi;
    std::vector<bool> visibili;
    std::string etichetta, titolo;
    ModalDriver::Script("TFormArSomm", [&](TForm& f) {
      auto& w = static_cast<TFormArSomm&>(f);
      titolo = w.Caption;
      etichetta = w.Label2.Caption;
      for (TLabel* l : {&w.StaticText1, &w.StaticText2, &w.StaticText3, &w.StaticText4, &w.StaticText5}) {
        testi.push_back(l->Visible ? std::string(l->Caption) : std::string());
        visibili.push_back(l->Visible);
      }
      EXPECT_EQ(w.Label5.Visible, c.numerico);
      w.BitBtn_Ok.Click();
    });
    MostraCalcoloColonna("Analisi dati campo: Prezzo", kFormato, c.numerico, c.n, c.minimo, c.massimo, c.somma);
    EXPECT_EQ(titolo, "Analisi dati campo: Prezzo");
    EXPECT_EQ(etichetta, c.etichetta2);
    for (int i = 0; i < 5; ++i) {
      const double v = c.figure[i];
      const std::string atteso = std::isnan(v) ? "" : FormattaNumero(i == 0 ? 1 : kFormato, false, v) + " ";
      EXPECT_EQ(testi[static_cast<size_t>(i)], atteso) << c.n << " " << i;
    }
    EXPECT_EQ(testi[0], std::to_string(c.n).size() > 3 ? "1 234 " : std::to_string(c.n) + " ");
  }
}

}  // namespace
