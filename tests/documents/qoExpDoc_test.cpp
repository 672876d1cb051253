// The copy-target window over real number files: the kinds offered, the number proposed for the
// chosen kind, year and series, single-series kinds, the year's bounds and what Annulla restores.
#include "documents/qoExpDoc.h"

#include <gtest/gtest.h>

#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "common/qoGlobal.h"
#include "documents/qoExpDocForm.h"
#include "platform/os/Clock.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace {

class ExpDocTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    SetSleepHook([](int) {});
    Cartelle.CartellaDocumenti = dati;
    DocAttivo.TipoDocAttivo = 1;
    DocAttivo.AnnoLavoro = 2024;
    DocAttivo.NumDocAttivo = 3;
  }
  void TearDown() override {
    SetSleepHook(nullptr);
    ArchiviTest::TearDown();
  }
  // The last number of a kind, year and series.
  static void UltimoNumero(TipoDocumento tipo, int32_t anno, int serie, int32_t n) {
    RecContestoDoc c;
    SalvaContestoDoc(c);
    DocAttivo.TipoDocAttivo = tipo;
    DocAttivo.AnnoLavoro = anno;
    ImpostaBollettario(serie);
    DocAttivo.NumDocAttivo = n;
    ScriviUltimoNumero();
    RipristinaContestoDoc(c);
  }
  // The series table of a kind.
  static RecBollettari& Tabella(TipoDocumento tipo) {
    const TipoDocumento prima = DocAttivo.TipoDocAttivo;
    DocAttivo.TipoDocAttivo = tipo;
    RecBollettari& b = Bollettari[LeggiIndiceTipoDoc()];
    DocAttivo.TipoDocAttivo = prima;
    return b;
  }
  static void Finestra(std::function<void(TFormExpDoc&)> fn) {
    qortest::Script<TFormExpDoc>([fn](TFormExpDoc& f) { fn(f); });
  }
};

TEST_F(ExpDocTest, OffersTheSevenKindsInOrderWithTheCurrentOneSelected) {
  DocAttivo.TipoDocAttivo = 6;
  std::vector<std::string> tipi;
  int scelto = -1;
  Finestra([&](TFormExpDoc& f) {
    for (int i = 0; i < f.RadioGroup_Tp12345.Items.Count(); ++i) tipi.push_back(f.RadioGroup_Tp12345.Items[i]);
    scelto = f.RadioGroup_Tp12345.ItemIndex;
    EXPECT_EQ(f.SpinEdit2.Value, 2024);
    f.BitBtn2.Click();
  });
  EXPECT_EQ(ApriEsportaDocumento("guida"), 0);
  EXPECT_EQ(tipi, (std::vector<std::string>{"Fatture Clienti", "DdT Clienti", "Ordini Clienti", LeggiNomePreventivi(),
                                            "Fatture Fornitori", "DdT Fornitori", "Ordini Fornitori"}));
  EXPECT_EQ(scelto, 5);
}

TEST_F(ExpDocTest, ConfirmedChoiceBecomesTheContextWithTheNextNumberThere) {
  UltimoNumero(1, 2024, 0, 14);
  UltimoNumero(5, 2023, 1, 6);
  UltimoNumero(5, 2023, 3, 40);
  Tabella(5).BollettarioPredefinito = 3;
  struct Caso {
    const char* nome;
    std::function<void(TFormExpDoc&)> scegli;
    TipoDocumento tipo;
    int32_t anno;
    int serie;
    int32_t numero;
    const char* etichetta;
  } casi[] = {
      // The same kind, year and series: a duplicate under the next number.
      {"same place", [](TFormExpDoc&) {}, 1, 2024, 0, 15, " con il N. 15"},
      // Another kind proposes that kind's default series.
      {"other kind, its default series", [](TFormExpDoc& f) { f.SpinEdit2.Value = 2023; f.RadioGroup_Tp12345.ItemIndex = 4; },
       5, 2023, 3, 41, " con il N. 41"},
      {"other kind and series", [](TFormExpDoc& f) {
         f.RadioGroup_Tp12345.ItemIndex = 4;
         f.SpinEdit2.Value = 2023;
         f.RadioGroup_boll.ItemIndex = 1;
       }, 5, 2023, 1, 7, " con il N. 07"},
      {"empty series", [](TFormExpDoc& f) { f.RadioGroup_Tp12345.ItemIndex = 2; }, 3, 2024, 0, 1, " con il N. 01"},
  };
  for (auto& c : casi) {
    SCOPED_TRACE(c.nome);
    DocAttivo.TipoDocAttivo = 1;
    DocAttivo.AnnoLavoro = 2024;
    ImpostaBollettario(0);
    std::string etichetta;
    Finestra([&](TFormExpDoc& f) {
      c.scegli(f);
      etichetta = f.Label3.Caption;
      f.BitBtn1.Click();
    });
    EXPECT_EQ(ApriEsportaDocumento(""), 1);
    EXPECT_EQ(etichetta, c.etichetta);
    EXPECT_EQ(DocAttivo.TipoDocAttivo, c.tipo);
    EXPECT_EQ(DocAttivo.AnnoLavoro, c.anno);
    EXPECT_EQ(LeggiBollettario(), c.serie);
    EXPECT_EQ(DocAttivo.NumDocAttivo, c.numero);
  }
}

TEST_F(ExpDocTest, SingleSeriesKindHidesTheSeriesAndUsesA) {
  Tabella(2).BollettarioUnicoOk = true;
  Tabella(2).BollettarioPredefinito = 4;
  UltimoNumero(2, 2024, 0, 8);
  bool visibile = true;
  Finestra([&](TFormExpDoc& f) {
    EXPECT_TRUE(f.RadioGroup_boll.Visible) << "invoices have series";
    f.RadioGroup_Tp12345.ItemIndex = 1;
    visibile = f.RadioGroup_boll.Visible;
    f.BitBtn1.Click();
  });
  EXPECT_EQ(ApriEsportaDocumento(""), 1);
  EXPECT_FALSE(visibile);
  EXPECT_EQ(DocAttivo.TipoDocAttivo, 2u);
  EXPECT_EQ(LeggiBollettario(), 0);
  EXPECT_EQ(DocAttivo.NumDocAttivo, 9);
}

TEST_F(ExpDocTest, AnnullaRestoresKindYearSeriesAndNumberOfEveryKind) {
  ImpostaBollettario(2);
  DocAttivo.NumDocAttivo = 77;
  Tabella(6).BollettarioAttivo = 1;
  Finestra([](TFormExpDoc& f) {
    f.RadioGroup_Tp12345.ItemIndex = 5;
    f.RadioGroup_boll.ItemIndex = 4;
    f.SpinEdit2.Value = 2020;
    f.RadioGroup_Tp12345.ItemIndex = 0;
    f.RadioGroup_boll.ItemIndex = 5;
    f.BitBtn2.Click();
  });
  EXPECT_EQ(ApriEsportaDocumento(""), 0);
  EXPECT_EQ(DocAttivo.TipoDocAttivo, 1u);
  EXPECT_EQ(DocAttivo.AnnoLavoro, 2024);
  EXPECT_EQ(LeggiBollettario(), 2);
  EXPECT_EQ(DocAttivo.NumDocAttivo, 77);
  EXPECT_EQ(Tabella(6).BollettarioAttivo, 1) << "a kind only looked at keeps its series";
  // Closed unscripted: the same.
  EXPECT_EQ(ApriEsportaDocumento(""), 0);
  EXPECT_EQ(DocAttivo.NumDocAttivo, 77);
}

TEST_F(ExpDocTest, YearStaysWithinTheTwoDigitFileNames) {
  for (int anno : {1993, 2094, 2150}) {
    SCOPED_TRACE(anno);
    DocAttivo.AnnoLavoro = 2024;
    Finestra([anno](TFormExpDoc& f) {
      f.SpinEdit2.Value = anno;
      f.BitBtn1.Click();
    });
    EXPECT_EQ(ApriEsportaDocumento(""), 1);
    EXPECT_EQ(DocAttivo.AnnoLavoro, anno < 2000 ? 1994 : 2093);
  }
}

}  // namespace
