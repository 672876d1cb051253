// The category summary reached from the summary parameters over invoices on disk: the columns of
// the categories in use, "Altri", VAT taken out of prices that include it, a document without
// lines, the title and the sort.
#include "transfers/qoRpCatM.h"

#include <gtest/gtest.h>

#include "archive/qoParSys.h"
#include "masterdata/qoCateg.h"
#include "support/Finestre.h"
#include "transfers/TrasfProva.h"
#include "transfers/qoRiepDtForm.h"
#include "transfers/qoRiepil.h"
#include "transfers/qoRpCatMForm.h"

namespace {

struct RigaCat {
  int categoria;
  double prezzo;
  double iva = 22;
  std::string descrizione = "Articolo";
};

class RpCatMTest : public qortest::TrasfTest {
 protected:
  void SetUp() override {
    TrasfTest::SetUp();
    DocAttivo.AnnoContabile = DocAttivo.AnnoLavoro = 2024;
    Archivi();
    auto& nomi = Categorie.Nomi[6];
    nomi[1] = "Ferramenta";
    nomi[2] = "Vernici";
    nomi[4] = "Legno";
  }
  static void Fattura(int32_t n, const std::string& nome, const std::vector<RigaCat>& righe,
                      std::function<void(RecTestataDoc&)> testata = {}) {
    DocAttivo.TipoDocAttivo = 1;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = 2024;
    DocAttivo.NumDocAttivo = n;
    AzzeraChiave();
    AzzeraTestata();
    TestataDoc.NomeDestinatario = nome;
    TestataDoc.CodiceDestinatario = ChiaveDoc.CodiceDestinatario = 1;
    TestataDoc.NumeroDoc = n;
    TestataDoc.GiornoDoc = static_cast<uint16_t>(n), TestataDoc.MeseDoc = 3, TestataDoc.AnnoDoc = 2024;
    ChiaveDoc.DataChiave = ChiaveData(n, 3, 2024);
    if (testata) testata(TestataDoc);
    SvuotaRighe();
    for (const RigaCat& c : righe) {
      RecRigaDoc* r = NuovaRiga();
      r->Riga.Codice = "A";
      r->Riga.Descrizione = c.descrizione;
      r->Riga.Quantita = 1;
      r->Riga.Prezzo = c.prezzo;
      r->Riga.CodiceIva = c.iva;
      r->Riga.CategoriaMerc = c.categoria;
      AccodaRiga(r);
    }
    ASSERT_TRUE(SalvaDocumento(true));
    AggiornaUltimoNumero();
  }
  static void Riepilogo(std::function<void(TFormRpCatM&)> ispeziona) {
    qortest::Script<TFormRiepDt>([](TFormRiepDt& f) {
      f.RadioButton_Tutti.Checked = true;
      f.CheckBox_Categoria.Checked = true;
      f.BitBtn_Ok.Click();
    });
    qortest::Script<TFormRpCatM>([=](TFormRpCatM& f) {
      ispeziona(f);
      f.Button_Chiudi.Click();
    });
    ApriRiepilogo(1, 1);
    EXPECT_EQ(StatoRiepilogo.ListaDocumentiRiepilogo, nullptr);
  }
};

TEST_F(RpCatMTest, AmountsGoToTheirCategoryOrToAltri) {
  Fattura(1, "Rossi", {{1, 100}, {0, 50}, {9, 20}, {4, 7}, {1, 10}});
  Fattura(2, "Verdi", {});
  Fattura(3, "Bianchi", {{2, 30}});
  Riepilogo([](TFormRpCatM& f) {
    EXPECT_EQ(f.Caption, "Riepilogo per \"" + LeggiTitoloCategoria(6) + "\"");
    std::vector<std::string> titoli;
    for (int c = 0; c < f.JvSg.ColCount; ++c) titoli.push_back(f.JvSg.Cells(c, 0));
    EXPECT_EQ(titoli, (std::vector<std::string>{"N.", "N.Doc.", "Data Doc.", "Destinatario", "Ferramenta", "Vernici",
                                                "", "Legno", "Altri"}));
    EXPECT_EQ(f.JvSg.Rows(1), (std::vector<std::string>{"1", f.JvSg.Cells(1, 1), "01/03/2024", "Rossi", "110,00", "",
                                                        "", "7,00", "70,00"}));
    EXPECT_EQ(f.JvSg.Rows(2), (std::vector<std::string>{"2", f.JvSg.Cells(1, 2), "02/03/2024", "Verdi", "", "", "", "",
                                                        ""}))
        << "a document without lines";
    EXPECT_EQ(f.JvSg.Cells(5, 3), "30,00");
    EXPECT_EQ(f.UltimaRigaPiena(), 3);
    // Sorted by recipient, then the same column again turns the order round; numbers stay.
    f.JvSg.Col = 3;
    f.JvSgClick(nullptr);
    EXPECT_EQ(f.Button_Ordina.Caption.rfind("Ordina x ", 0), 0u);
    f.Button_Ordina.Click();
    EXPECT_EQ((std::vector<std::string>{f.JvSg.Cells(3, 1), f.JvSg.Cells(3, 2), f.JvSg.Cells(3, 3)}),
              (std::vector<std::string>{"Bianchi", "Rossi", "Verdi"}));
    EXPECT_EQ(f.JvSg.Cells(0, 1), "1");
    f.Button_Ordina.Click();
    EXPECT_EQ(f.JvSg.Cells(3, 1), "Verdi");
    // By amount of "Ferramenta": blank counts 0.
    f.JvSg.Col = 4;
    f.Button_Ordina.Click();
    EXPECT_EQ(f.JvSg.Cells(4, 3), "110,00");
  });
}

TEST_F(RpCatMTest, PricesWithVatCountWithoutIt) {
  ParametriSys.PrezziIvaCompresaOk = true;
  Fattura(1, "Rossi", {{2, 122, 22}});
  Riepilogo([](TFormRpCatM& f) { EXPECT_EQ(f.JvSg.Cells(5, 1), "100,00"); });
}

TEST_F(RpCatMTest, NoCategoryNamedGivesOneColumn) {
  Categorie.Nomi[6] = {};
  Fattura(1, "Rossi", {{1, 5}, {2, 6}});
  Riepilogo([](TFormRpCatM& f) {
    EXPECT_EQ(f.JvSg.ColCount, 6);
    EXPECT_EQ(f.JvSg.Cells(4, 1), "5,00");
    EXPECT_EQ(f.JvSg.Cells(5, 1), "6,00");
    EXPECT_EQ(f.JvSg.Cells(5, 0), "Altri");
  });
}

// One month's sales by category: a credit note counts negative and is marked, a gift line counts
// nothing, the header's discount comes off when it is added to the lines' ones. Invoice 1:
// Ferramenta 100,00, a gift of 20,00, Vernici 40,00; credit note 2: Ferramenta 30,00; invoice 3:
// Ferramenta 200,00 and Vernici 50,00 less 10 % in the header.
TEST_F(RpCatMTest, TheColumnsAreWhatWasSold) {
  ParametriSys.IvaOmaggiOk = true;
  Fattura(1, "Rossi", {{1, 100}, {1, 20, 22, "Omaggio pinza"}, {2, 40}});
  Fattura(2, "Verdi", {{1, 30}}, [](RecTestataDoc& t) { t.NotaCredito = 1; });
  Fattura(3, "Bianchi", {{1, 200}, {2, 50}}, [](RecTestataDoc& t) { t.Sconto1 = 10; });
  struct Caso {
    bool sommaSconti;
    std::vector<std::string> ferramenta, vernici;
  } casi[] = {
      // 100 - 30 + 180 = 250,00; 40 + 45 = 85,00.
      {true, {"100,00", "-30,00", "180,00"}, {"40,00", "", "45,00"}},
      // 100 - 30 + 200 = 270,00; 40 + 50 = 90,00.
      {false, {"100,00", "-30,00", "200,00"}, {"40,00", "", "50,00"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.sommaSconti);
    ParametriSys.SommaScontiTestataOk = c.sommaSconti;
    ModalDriver::Reset();
    Riepilogo([&](TFormRpCatM& f) {
      EXPECT_EQ((std::vector<std::string>{f.JvSg.Cells(4, 1), f.JvSg.Cells(4, 2), f.JvSg.Cells(4, 3)}), c.ferramenta);
      EXPECT_EQ((std::vector<std::string>{f.JvSg.Cells(5, 1), f.JvSg.Cells(5, 2), f.JvSg.Cells(5, 3)}), c.vernici);
      const std::string nota = f.JvSg.Cells(1, 2);
      EXPECT_EQ(nota.rfind("N.", 0), 0u) << nota;
      EXPECT_EQ(std::string(f.JvSg.Cells(1, 1)).rfind("N.", 0), std::string::npos);
      // Sorted by document number, the credit note's mark read past: 1, 2, 3 stay in order.
      f.JvSg.Col = 1;
      f.Button_Ordina.Click();
      EXPECT_EQ((std::vector<std::string>{f.JvSg.Cells(3, 1), f.JvSg.Cells(3, 2), f.JvSg.Cells(3, 3)}),
                (std::vector<std::string>{"Rossi", "Verdi", "Bianchi"}));
    });
  }
}

}  // namespace
