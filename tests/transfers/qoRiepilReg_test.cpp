// The VAT register of the summary window (mode 2): rows by rate, credit notes, the date choice, the
// totals by rate with no limit on the number of rates, "Auto", the list's order, the printout and
// the shared settings it keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/qoParMul.h"
#include "archive/qoParSys.h"
#include "archive/qoglDoc.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/qoAntSt.h"
#include "common/qoAntStForm.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "support/Processi.h"
#include "transfers/RiepilProva.h"

namespace {

using qortest::RiepilTest;

class RiepilRegTest : public RiepilTest {
 protected:
  void TearDown() override {
    LiberaFinestraAnteprimaSt();
    RiepilTest::TearDown();
  }
  static std::vector<std::string> Riga(const TStringGrid& g, int r, int colonne = 9) {
    std::vector<std::string> v;
    for (int c = 0; c < colonne; ++c) v.push_back(g.Cells(c, r));
    return v;
  }
  // The row whose column 2 reads testo, -1 when none.
  static int Trova(const TStringGrid& g, const std::string& testo) {
    for (int r = 1; r < g.RowCount; ++r)
      if (std::string(g.Cells(2, r)) == testo) return r;
    return -1;
  }
  static std::function<void(RecTestataDoc&)> Aliquote(std::vector<std::pair<double, double>> slot, double esente = 0) {
    return [=](RecTestataDoc& t) {
      for (int i = 0; i < NUM_SLOT_IVA; ++i) t.CodiceIva[i] = t.ImponibileIva[i] = 0;
      for (size_t i = 0; i < slot.size(); ++i) {
        t.CodiceIva[i] = slot[i].first;
        t.ImponibileIva[i] = slot[i].second;
      }
      t.TotaleEsente = esente;
      t.GiornoRegistrazione = 0, t.MeseRegistrazione = 0, t.AnnoRegistrazione = 0;
    };
  }
};

TEST_F(RiepilRegTest, RowsByRateCreditNotesAndTotals) {
  Documenti(1, {{1, Aliquote({{22, 100}, {10, 50}})},
                {2, Aliquote({}, 80)},
                {3, [&](RecTestataDoc& t) {
                   Aliquote({{22, 100}})(t);
                   t.NotaCredito = 1;
                   t.GiornoRegistrazione = 12, t.MeseRegistrazione = 3, t.AnnoRegistrazione = 2024;
                 }}});
  bool visto = false;
  Riepilogo(1, 2, [&](TFormRiepil& f) {
    visto = true;
    EXPECT_EQ(f.PageControl1.ActivePage, &f.TabSheet_Reg);
    EXPECT_FALSE(f.TabSheet_Doc.TabVisible);
    EXPECT_FALSE(f.TabSheet_Tot.TabVisible);
    const TStringGrid& g = f.JvSg3;
    EXPECT_EQ(Riga(g, 0), (std::vector<std::string>{"Data Reg", "Tipo Doc", "Ragione Sociale", "N.Prot", "N.Doc",
                                                    "Data Doc", "%IVA", "Imponibile", "Imposta"}));
    EXPECT_EQ(Riga(g, 1), (std::vector<std::string>{"10/03/2024", "Fattura", "Cliente 1", "1", "01", "10/03/2024",
                                                    FormattaAliquotaIva(22), "100,00", "22,00"}));
    EXPECT_EQ(Riga(g, 2), (std::vector<std::string>{"", "", "", "", "", "", FormattaAliquotaIva(10), "50,00", "5,00"}))
        << "only the first row of a document carries its data";
    EXPECT_EQ(Riga(g, 3)[6], "") << "an exempt-only invoice: one row with no rate";
    EXPECT_EQ(Riga(g, 3)[7], "80,00");
    EXPECT_EQ(Riga(g, 4)[1], "Nota credito");
    EXPECT_EQ(Riga(g, 4)[7], "-100,00");
    EXPECT_EQ(Riga(g, 4)[8], "-22,00");
    const int totali = Trova(g, "--- TOTALI ---");
    ASSERT_EQ(totali, 5);
    EXPECT_EQ(std::string(g.Cells(0, totali)), "---");
    EXPECT_EQ(Riga(g, 6)[6], FormattaAliquotaIva(22));
    EXPECT_EQ(Riga(g, 6)[7], "") << "the credit note takes the 22% off";
    EXPECT_EQ(Riga(g, 7)[6], FormattaAliquotaIva(10));
    EXPECT_EQ(Riga(g, 7)[7], "50,00");
    const int esente = Trova(g, "Esente");
    ASSERT_GT(esente, 0);
    EXPECT_EQ(std::string(g.Cells(6, esente)), "0");
    EXPECT_EQ(std::string(g.Cells(7, esente)), "80,00");
    // The registration date: the documents without one show none.
    f.ComboBox_DataReg.Select(1);
    EXPECT_EQ(std::string(g.Cells(0, 1)), "");
    EXPECT_EQ(std::string(g.Cells(0, 4)), "12/03/2024");
    // Without "Auto" the register waits for "Aggiorna".
    f.CheckBox_AutoReg.Click();
    EXPECT_FALSE(f.CheckBox_AutoReg.Checked);
    EXPECT_TRUE(f.BitBtn_Aggiorna.Visible);
    f.ComboBox_DataReg.Select(0);
    EXPECT_EQ(std::string(g.Cells(0, 1)), "");
    f.BitBtn_Aggiorna.Click();
    EXPECT_EQ(std::string(g.Cells(0, 1)), "10/03/2024");
    // Without "Totali" the documents only.
    f.CheckBox_TotaliReg.Checked = false;
    f.BitBtn_Aggiorna.Click();
    EXPECT_EQ(Trova(g, "--- TOTALI ---"), -1);
    f.Edit_TitoloReg.Text = "Registro IVA 2024";
  });
  EXPECT_TRUE(visto);
  // Closing keeps the side's choices in the shared settings, over what the file holds.
  ParametriMulti = RecParametriMulti{};
  ASSERT_TRUE(CaricaParametriMulti());
  EXPECT_EQ(ParametriMulti.RiepTestoVendite, "Registro IVA 2024");
  EXPECT_EQ(ParametriMulti.RiepDataVendite, 0);
}

// The purchase register offers the competence date too, and keeps its own settings.
TEST_F(RiepilRegTest, PurchasesByCompetenceDate) {
  Documenti(5, {{1, [](RecTestataDoc& t) {
                   Aliquote({{22, 100}})(t);
                   t.GiornoCompetenza = 28, t.MeseCompetenza = 2, t.AnnoCompetenza = 2024;
                 }}});
  Riepilogo(5, 2, [&](TFormRiepil& f) {
    ASSERT_EQ(f.ComboBox_DataReg.Items.Count(), 3);
    EXPECT_EQ(f.ComboBox_DataReg.Items.Strings(2), "Data Competenza");
    EXPECT_EQ(std::string(f.Edit_TitoloReg.Text), "Registro Acquisti");
    f.ComboBox_DataReg.Select(2);
    EXPECT_EQ(std::string(f.JvSg3.Cells(0, 1)), "28/02/2024");
  });
  ParametriMulti = RecParametriMulti{};
  ASSERT_TRUE(CaricaParametriMulti());
  EXPECT_EQ(ParametriMulti.RiepDataAcquisti, 2);
  EXPECT_EQ(ParametriMulti.RiepDataVendite, 0);
}

// More rates than the twenty slots of old: each keeps its own sums.
TEST_F(RiepilRegTest, EveryRateKeepsItsOwnTotals) {
  std::vector<qortest::Doc> docs;
  for (int i = 1; i <= 22; ++i) docs.push_back({i, Aliquote({{static_cast<double>(i), 100}})});
  Documenti(1, docs);
  Riepilogo(1, 2, [&](TFormRiepil& f) {
    const TStringGrid& g = f.JvSg3;
    const int totali = Trova(g, "--- TOTALI ---");
    ASSERT_EQ(totali, 23);
    for (int i = 1; i <= 22; ++i) {
      EXPECT_EQ(std::string(g.Cells(6, totali + i)), FormattaAliquotaIva(i)) << i;
      EXPECT_EQ(std::string(g.Cells(7, totali + i)), "100,00") << i;
    }
  });
}

// With prices including VAT the register lists each rate's VAT as the invoice billed it: 1 x 10,01
// at 22 % is 8,20 + 1,81 (the rate on 8,20 would give 1,80); 10 x 10,00 at 22 % and 3 x 3,33 at
// 10 % are 81,97 + 18,03 and 9,08 + 0,91.
TEST_F(RiepilRegTest, PricesWithVatListTheVatTheInvoiceBilled) {
  ParametriSys.PrezziIvaCompresaOk = true;
  DocAttivo.TipoDocAttivo = 1;
  ImpostaBollettario(0);
  const std::vector<std::vector<qortest::RigaDocProva>> fatture = {
      {{.codice = "A1", .quantita = 1, .prezzo = 10.01, .descrizione = "A1", .iva = 22}},
      {{.codice = "A1", .quantita = 10, .prezzo = 10, .descrizione = "A1", .iva = 22},
       {.codice = "B2", .quantita = 3, .prezzo = 3.33, .descrizione = "B2", .iva = 10}}};
  int32_t n = 0;
  for (const auto& righe : fatture) {
    qortest::DocumentoProva p(++n);
    p.Destinatario(1, "Cliente 1").NumeroStampato().Data(10, 3, 2024);
    for (const auto& r : righe) p.Riga(r);
    ASSERT_TRUE(p.Totali().Salva());
  }
  Riepilogo(1, 2, [&](TFormRiepil& f) {
    const TStringGrid& g = f.JvSg3;
    EXPECT_EQ(Riga(g, 1)[7], "8,20");
    EXPECT_EQ(Riga(g, 1)[8], "1,81");
    EXPECT_EQ(Riga(g, 2)[7], "81,97");
    EXPECT_EQ(Riga(g, 2)[8], "18,03");
    EXPECT_EQ(Riga(g, 3)[7], "9,08");
    EXPECT_EQ(Riga(g, 3)[8], "0,91");
  });
}

// The register lists the included documents in the list's order, after a sort too; hiding a row
// changes nothing in it.
TEST_F(RiepilRegTest, FollowsTheListOrderAndIgnoresHiding) {
  Documenti(1, {{1, [](RecTestataDoc& t) { Aliquote({{22, 10}})(t), t.TotaleDocumento = 12.2; }},
                {2, [](RecTestataDoc& t) { Aliquote({{22, 30}})(t), t.TotaleDocumento = 36.6; }},
                {3, [](RecTestataDoc& t) { Aliquote({{22, 20}})(t), t.TotaleDocumento = 24.4; }}});
  Riepilogo(1, 2, [&](TFormRiepil& f) {
    auto numeri = [&] {
      std::vector<std::string> v;
      for (int r = 1; r <= 3; ++r) v.push_back(f.JvSg3.Cells(3, r));
      return v;
    };
    EXPECT_EQ(numeri(), (std::vector<std::string>{"1", "2", "3"}));
    f.OrdinaRiepilogo(10);
    f.CostruisciRegistro();
    EXPECT_EQ(numeri(), (std::vector<std::string>{"2", "3", "1"}));
    f.NascondiRigaRiepilogo(1);
    f.CostruisciRegistro();
    EXPECT_EQ(numeri(), (std::vector<std::string>{"2", "3", "1"}));
  });
}

// "Vis. tutti i dati": withholding and contribution columns and one column per question; "Altri
// Totali" sums them, an answer column only when every answer reads as a number.
TEST_F(RiepilRegTest, AllDataAndOtherTotals) {
  DocAttivo.TipoDocAttivo = 1;
  ImpostaBollettario(0);
  CaricaParametriTipo();
  ParametriDocumento.GestisciRitenuta = true;
  ParametriDocumento.DatiTestataDoc[0].DidascaliaDato = "Colli";
  ParametriDocumento.DatiTestataDoc[1].DidascaliaDato = "Vettore";
  ASSERT_TRUE(SalvaParametriDocumento(CreaNomeFileSysDoc(1)));
  Documenti(1, {{1, [](RecTestataDoc& t) {
                   Aliquote({{22, 100}})(t);
                   t.ImportoRitenuta = 20, t.Risposte[0] = "3", t.Risposte[1] = "BRT";
                   t.Risposte[31] = " sud";  // a long second answer goes on in answer 32
                 }},
                {2, [](RecTestataDoc& t) {
                   Aliquote({{22, 100}})(t);
                   t.ImportoContributo = 4, t.Risposte[0] = "2", t.Risposte[1] = "5";
                 }}});
  UltRiepil.RiepilTuttiDatiOk = true;
  Riepilogo(1, 2, [&](TFormRiepil& f) {
    const TStringGrid& g = f.JvSg3;
    ASSERT_EQ(g.ColCount, 13);
    EXPECT_EQ(Riga(g, 0, 13)[9], "Rit.Acc.");
    EXPECT_EQ(Riga(g, 0, 13)[11], "Colli");
    EXPECT_EQ(Riga(g, 0, 13)[12], "Vettore");
    EXPECT_EQ(Riga(g, 1, 13)[9], "20,00");
    EXPECT_EQ(Riga(g, 1, 13)[12], "BRT sud");
    EXPECT_EQ(Riga(g, 2, 13)[12], "5") << "the next document's answer goes on with nothing of the first's";
    const int altri = Trova(g, "Altri Totali");
    ASSERT_GT(altri, 0);
    EXPECT_EQ(std::string(g.Cells(9, altri)), "20,00");
    EXPECT_EQ(std::string(g.Cells(10, altri)), "4,00");
    EXPECT_EQ(std::string(g.Cells(11, altri)), "5,00");
    EXPECT_EQ(std::string(g.Cells(12, altri)), "") << "\"BRT\" is no number";
    // Without it, nine columns.
    f.CheckBox_TuttiDati.Click();
    EXPECT_EQ(g.ColCount, 9);
    EXPECT_EQ(Trova(g, "Altri Totali"), -1);
  });
  EXPECT_FALSE(UltRiepil.RiepilTuttiDatiOk) << "remembered";
}

// The register decodes only the header fields it shows or totals: each document's rows must be
// those its header, read whole on its own, gives. Rates, exempt parts, credit notes, the one-cent
// adjustment of the total VAT (which moves the largest rate's VAT), registration dates,
// withholding, contributions and answers, over more documents than a walk asks for ahead.
TEST_F(RiepilRegTest, RowsMatchEachHeaderReadWhole) {
  DocAttivo.TipoDocAttivo = 1;
  ImpostaBollettario(0);
  CaricaParametriTipo();
  ParametriDocumento.GestisciRitenuta = true;
  ParametriDocumento.DatiTestataDoc[0].DidascaliaDato = "Colli";
  ASSERT_TRUE(SalvaParametriDocumento(CreaNomeFileSysDoc(1)));
  std::vector<qortest::Doc> docs;
  for (int n = 1; n <= 40; ++n)
    docs.push_back({n, [n](RecTestataDoc& t) {
                      Aliquote(n % 4 == 0 ? std::vector<std::pair<double, double>>{}
                                          : std::vector<std::pair<double, double>>{{22, 100.0 + n}, {10, n % 3 ? 0.0 : 33.33}},
                               n % 5 == 0 ? 12.5 : 0)(t);
                      t.NotaCredito = n % 7 == 0;
                      if (n % 3 == 0) t.GiornoRegistrazione = 11, t.MeseRegistrazione = 4, t.AnnoRegistrazione = 2024;
                      // One cent more than the rates' VAT: the largest rate shows it.
                      t.ModoTotali = n % 2 ? 2 : 0;
                      t.TotaleIva = (100.0 + n) * 0.22 + (n % 3 ? 0 : 3.33) + 0.01;
                      t.ImportoRitenuta = n % 2 ? 20 : 0, t.ImportoContributo = n % 6;
                      t.Risposte[0] = std::to_string(n % 9);
                      t.Indirizzo = "Via " + std::to_string(n);
                    },
                    n % 5 + 1, "Cliente " + std::to_string(n % 5 + 1)});
  Documenti(1, docs);
  UltRiepil.RiepilTuttiDatiOk = true;
  ParametriMulti.RiepDataVendite = 1;
  ASSERT_TRUE(SalvaParametriMulti());
  bool visto = false;
  Riepilogo(1, 2, [&](TFormRiepil& f) {
    visto = true;
    const TStringGrid& g = f.JvSg3;
    ASSERT_EQ(g.ColCount, 12);
    ASSERT_EQ(f.ComboBox_DataReg.ItemIndex, 1);
    std::vector<std::vector<std::string>> attese;
    const auto importo = [](double x) { return FormattaNumero(FormatoImporti, true, x); };
    for (int n = 1; n <= 40; ++n) {
      DocAttivo.TipoDocAttivo = 1;
      DocAttivo.AnnoLavoro = 2024;
      DocAttivo.NumDocAttivo = n;
      AzzeraStatoTestata();
      ASSERT_TRUE(LeggiTestataDocumento());
      const RecTestataDoc& t = TestataDoc;
      const double segno = t.NotaCredito ? -1 : 1;
      bool prima = true;
      const auto riga = [&](double aliquota, double imponibile, double iva) {
        std::vector<std::string> r(12);
        if (prima) {
          r[0] = t.AnnoRegistrazione ? FormattaData(t.GiornoRegistrazione, t.MeseRegistrazione, t.AnnoRegistrazione) : "";
          r[1] = t.NotaCredito ? "Nota credito" : "Fattura";
          r[2] = t.NomeDestinatario;
          r[3] = std::to_string(n);
          r[4] = LeggiNumeroDocumento();
          r[5] = FormattaData(t.GiornoDoc, t.MeseDoc, t.AnnoDoc);
          r[9] = importo(segno * t.ImportoRitenuta);
          r[10] = importo(segno * t.ImportoContributo);
          r[11] = t.Risposte[0];
        }
        if (aliquota != 0) r[6] = FormattaAliquotaIva(aliquota);
        r[7] = importo(imponibile);
        r[8] = importo(iva);
        attese.push_back(r);
        prima = false;
      };
      for (int i = 0; i < NUM_SLOT_IVA; ++i)
        if (t.CodiceIva[i] != 0 || t.ImponibileIva[i] != 0)
          riga(t.CodiceIva[i], segno * t.ImponibileIva[i], segno * CalcolaIvaAliquota(i + 1));
      if (t.TotaleEsente != 0 || prima) riga(0, segno * t.TotaleEsente, 0);
    }
    for (size_t k = 0; k < attese.size(); ++k) EXPECT_EQ(Riga(g, static_cast<int>(k) + 1, 12), attese[k]) << "riga " << k + 1;
    EXPECT_EQ(std::string(g.Cells(2, static_cast<int>(attese.size()) + 1)), "--- TOTALI ---");
    EXPECT_EQ(std::string(g.Cells(8, 1)), "22,23") << "the one-cent adjustment reached the register";
  });
  EXPECT_TRUE(visto);
}

// Another station saves the shared settings while the register is open: what it wrote survives
// this station's closing, but for the three choices of this side.
TEST_F(RiepilRegTest, AnotherStationsSettingsSurviveTheClosing) {
  Documenti(1, {{1, Aliquote({{22, 100}})}});
  ParametriMulti = RecParametriMulti{};
  ParametriMulti.RiepTestoVendite = "Vecchio titolo";
  ASSERT_TRUE(SalvaParametriMulti());
  Riepilogo(1, 2, [&](TFormRiepil& f) {
    EXPECT_EQ(std::string(f.Edit_TitoloReg.Text), "Vecchio titolo");
    const int esito = qortest::EsitoInFiglio([] {
      CaricaParametriMulti();
      ParametriMulti.RiepTestoAcquisti = "Acquisti dell'altra stazione";
      ParametriMulti.RiepTestoVendite = "Titolo dell'altra stazione";
      ParametriMulti.GiornoGennaio = 15;
      return SalvaParametriMulti() ? 0 : 1;
    });
    ASSERT_EQ(esito, 0);
    f.Edit_TitoloReg.Text = "Registro IVA";
    f.ComboBox_DataReg.Select(1);
  });
  ParametriMulti = RecParametriMulti{};
  ASSERT_TRUE(CaricaParametriMulti());
  EXPECT_EQ(ParametriMulti.RiepTestoAcquisti, "Acquisti dell'altra stazione");
  EXPECT_EQ(ParametriMulti.GiornoGennaio, 15);
  EXPECT_EQ(ParametriMulti.RiepTestoVendite, "Registro IVA") << "this side's title is this station's";
  EXPECT_EQ(ParametriMulti.RiepDataVendite, 1);
}

// A register longer than the rows counted at the fill (the documents changed since) grows to
// hold every row; the rows read back and print as they were written, the totals after them.
TEST_F(RiepilRegTest, ALongerRegisterGrowsAndPrintsEveryRow) {
  std::vector<qortest::Doc> docs;
  for (int n = 1; n <= 40; ++n) docs.push_back({n, Aliquote({{22, 100.0 + n}, {10, 1}}), n, "Cliente " + std::to_string(n)});
  Documenti(1, docs);
  std::string testo;
  qortest::Script<TFormAnteprimaSt>([&](TFormAnteprimaSt& a) {
    testo = a.Editor.Text();
    a.Button_esci.Click();
  });
  Riepilogo(1, 2, [&](TFormRiepil& f) {
    const TStringGrid& g = f.JvSg3;
    EXPECT_EQ(f.RigheRegistro, 80);
    const int contate = g.RowCount;
    f.RigheRegistro = 0;
    f.CostruisciRegistro();
    EXPECT_GT(g.RowCount, 84);
    EXPECT_NE(g.RowCount, contate);
    for (int n = 1; n <= 40; ++n) {
      const int r = 2 * n - 1;
      EXPECT_EQ(Riga(g, r)[2], "Cliente " + std::to_string(n)) << r;
      EXPECT_EQ(Riga(g, r)[7], FormattaNumero(FormatoImporti, true, 100.0 + n)) << r;
      EXPECT_EQ(Riga(g, r + 1), (std::vector<std::string>{"", "", "", "", "", "", FormattaAliquotaIva(10), "1,00", "0,10"}));
    }
    ASSERT_EQ(Trova(g, "--- TOTALI ---"), 81);
    EXPECT_EQ(std::string(g.Cells(7, 82)), FormattaNumero(FormatoImporti, true, 4820));
    EXPECT_EQ(std::string(g.Cells(7, 83)), "40,00");
    f.BitBtn_StampaReg.Click();
  });
  for (const std::string& atteso :
       {std::string("Cliente 1 "), std::string("Cliente 40"), std::string("140,00"),
        FormattaNumero(FormatoImporti, true, 4820), std::string("--- TOTALI ---")})
    EXPECT_NE(testo.find(atteso), std::string::npos) << atteso << "\n" << testo;
  EXPECT_LT(testo.find("Cliente 40"), testo.find("--- TOTALI ---"));
}

TEST_F(RiepilRegTest, PrintedWithItsTitle) {
  Documenti(1, {{1, Aliquote({{22, 100}})}});
  std::string testo;
  int stampa = 0;
  qortest::Script<TFormAnteprimaSt>([&](TFormAnteprimaSt& a) {
    testo = a.Editor.Text();
    stampa = Anteprima.NumeroStampa;
    a.Button_esci.Click();
  });
  Riepilogo(1, 2, [&](TFormRiepil& f) {
    EXPECT_EQ(std::string(f.Edit_TitoloReg.Text), "Registro Vendite");
    f.BitBtn_StampaReg.Click();
  });
  EXPECT_EQ(stampa, 22);
  EXPECT_NE(testo.find("Registro Vendite"), std::string::npos) << testo;
  EXPECT_NE(testo.find("--- TOTALI ---"), std::string::npos) << testo;
  EXPECT_NE(testo.find("Cliente 1"), std::string::npos) << testo;
}

// A purchase invoice of `anno` with its VAT slots (code, taxable), registration and competence
// dates (day, month, year; zeros for none).
struct Acquisto {
  int anno;
  int32_t numero;
  int giorno, mese;
  std::vector<std::pair<double, double>> slot;
  int registrazione[3] = {0, 0, 0};
  int competenza[3] = {0, 0, 0};
};

void SalvaAcquisti(const std::vector<Acquisto>& docs) {
  for (const Acquisto& a : docs) {
    DocAttivo.TipoDocAttivo = 5;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = a.anno;
    qortest::DocumentoProva p(a.numero);
    p.Destinatario(1, "Fornitore " + std::to_string(a.anno) + "/" + std::to_string(a.numero))
        .NumeroStampato()
        .Data(a.giorno, a.mese, a.anno)
        .Riga({"A", 1, 100});
    p.Testata([&](RecTestataDoc& t) {
      for (int i = 0; i < NUM_SLOT_IVA; ++i) t.CodiceIva[i] = t.ImponibileIva[i] = 0;
      for (size_t i = 0; i < a.slot.size(); ++i) t.CodiceIva[i] = a.slot[i].first, t.ImponibileIva[i] = a.slot[i].second;
      t.TotaleEsente = 0;
      t.GiornoRegistrazione = static_cast<uint8_t>(a.registrazione[0]);
      t.MeseRegistrazione = static_cast<uint8_t>(a.registrazione[1]);
      t.AnnoRegistrazione = static_cast<uint16_t>(a.registrazione[2]);
      t.GiornoCompetenza = static_cast<uint8_t>(a.competenza[0]);
      t.MeseCompetenza = static_cast<uint8_t>(a.competenza[1]);
      t.AnnoCompetenza = static_cast<uint16_t>(a.competenza[2]);
    });
    ASSERT_TRUE(p.Salva());
  }
  DocAttivo.AnnoLavoro = 2024;
}

// The documents of a register as "date of column 0 | name | document date | taxable | VAT" of each
// document's first row, then the totals as "rate | taxable | VAT".
std::vector<std::string> Registro(const TStringGrid& g) {
  std::vector<std::string> v;
  bool totali = false;
  for (int r = 1; r < g.RowCount; ++r) {
    const std::string nome = g.Cells(2, r);
    if (nome == "--- TOTALI ---") {
      totali = true;
      v.push_back(nome);
      continue;
    }
    const bool cifre = !std::string(g.Cells(6, r)).empty() || !std::string(g.Cells(7, r)).empty();
    if (totali && (!nome.empty() || cifre))
      v.push_back(std::string(g.Cells(6, r)) + " | " + g.Cells(7, r) + " | " + g.Cells(8, r));
    else if (!totali && !std::string(g.Cells(3, r)).empty())
      v.push_back(std::string(g.Cells(0, r)) + " | " + nome + " | " + g.Cells(5, r) + " | " + g.Cells(7, r) + " | " +
                  g.Cells(8, r));
  }
  return v;
}

// March's purchase register by the date chosen: by registration date it holds the invoices
// registered in March, a December invoice of the year before among them, and not one dated in
// March but registered in April; a document without a registration date goes by its own date and
// shows none. By competence date the same by that date; by document date as the list was made.
TEST_F(RiepilRegTest, APeriodByRegistrationOrCompetenceDate) {
  ParametriMulti.RiepDataAcquisti = 0;
  ASSERT_TRUE(SalvaParametriMulti());
  SalvaAcquisti({
      {2023, 1, 20, 12, {{22, 100}}, {5, 3, 2024}},
      {2024, 1, 10, 2, {{22, 70}}, {20, 2, 2024}},
      {2024, 2, 28, 2, {{22, 50}}, {5, 3, 2024}},
      {2024, 3, 10, 3, {{22, 150}}, {12, 3, 2024}, {29, 2, 2024}},
      {2024, 4, 25, 3, {{22, 200}}, {3, 4, 2024}},
      {2024, 5, 20, 3, {{10, 10}}},
  });
  struct Caso {
    int scelta;
    std::vector<std::string> righe;
  };
  const Caso casi[] = {
      {1,
       {"05/03/2024 | Fornitore 2023/1 | 20/12/2023 | 100,00 | 22,00",
        "05/03/2024 | Fornitore 2024/2 | 28/02/2024 | 50,00 | 11,00",
        "12/03/2024 | Fornitore 2024/3 | 10/03/2024 | 150,00 | 33,00",
        " | Fornitore 2024/5 | 20/03/2024 | 10,00 | 1,00", "--- TOTALI ---", "22 | 300,00 | 66,00",
        "10 | 10,00 | 1,00"}},
      {2,
       {" | Fornitore 2024/4 | 25/03/2024 | 200,00 | 44,00", " | Fornitore 2024/5 | 20/03/2024 | 10,00 | 1,00",
        "--- TOTALI ---", "22 | 200,00 | 44,00", "10 | 10,00 | 1,00"}},
      {0,
       {"10/03/2024 | Fornitore 2024/3 | 10/03/2024 | 150,00 | 33,00",
        "25/03/2024 | Fornitore 2024/4 | 25/03/2024 | 200,00 | 44,00",
        "20/03/2024 | Fornitore 2024/5 | 20/03/2024 | 10,00 | 1,00", "--- TOTALI ---", "22 | 350,00 | 77,00",
        "10 | 10,00 | 1,00"}},
  };
  Riepilogo(
      5, 2,
      [&](TFormRiepil& f) {
        for (const Caso& c : casi) {
          SCOPED_TRACE(c.scelta);
          f.ComboBox_DataReg.Select(c.scelta);
          EXPECT_EQ(Registro(f.JvSg3), c.righe);
        }
      },
      [](TFormRiepDt& f) {
        f.RadioButton_DaData.Checked = true;
        f.DateTimePicker1.Date = EncodeDate(2024, 3, 1);
        f.DateTimePicker2.Date = EncodeDate(2024, 3, 31);
      });
  EXPECT_EQ(DocAttivo.AnnoLavoro, 2024);
}

// The other totals add what their columns show: a credit note's withholding and contribution
// come off. Invoice: withholding 40,00, contribution 10,00; credit note: 20,00 and 4,00.
TEST_F(RiepilRegTest, OtherTotalsAddTheColumnsAsShown) {
  DocAttivo.TipoDocAttivo = 1;
  ImpostaBollettario(0);
  CaricaParametriTipo();
  ParametriDocumento.GestisciRitenuta = true;
  ASSERT_TRUE(SalvaParametriDocumento(CreaNomeFileSysDoc(1)));
  Documenti(1, {{1, [](RecTestataDoc& t) {
                   Aliquote({{22, 200}})(t);
                   t.ImportoRitenuta = 40, t.ImportoContributo = 10;
                 }},
                {2, [](RecTestataDoc& t) {
                   Aliquote({{22, 100}})(t);
                   t.ImportoRitenuta = 20, t.ImportoContributo = 4, t.NotaCredito = 1;
                 }}});
  UltRiepil.RiepilTuttiDatiOk = true;
  Riepilogo(1, 2, [&](TFormRiepil& f) {
    const TStringGrid& g = f.JvSg3;
    EXPECT_EQ((std::vector<std::string>{g.Cells(9, 1), g.Cells(10, 1), g.Cells(9, 2), g.Cells(10, 2)}),
              (std::vector<std::string>{"40,00", "10,00", "-20,00", "-4,00"}));
    const int altri = Trova(g, "Altri Totali");
    ASSERT_GT(altri, 0);
    EXPECT_EQ(std::string(g.Cells(9, altri)), "20,00");
    EXPECT_EQ(std::string(g.Cells(10, altri)), "6,00");
  });
}

// Codes above 100: one with a rate (122, 22 %) shows the rate, a nature code (1000, N4) none, as
// code 0; each keeps its totals row.
TEST_F(RiepilRegTest, CodesAboveOneHundredShowTheirRate) {
  Documenti(1, {{1, Aliquote({{122, 100}, {1000, 30}}, 80)}, {2, Aliquote({{22, 50}})}});
  Riepilogo(1, 2, [&](TFormRiepil& f) {
    EXPECT_EQ(Registro(f.JvSg3),
              (std::vector<std::string>{"10/03/2024 | Cliente 1 | 10/03/2024 | 100,00 | 22,00",
                                        "10/03/2024 | Cliente 1 | 10/03/2024 | 50,00 | 11,00", "--- TOTALI ---",
                                        "22 | 100,00 | 22,00", " | 30,00 | ", "22 | 50,00 | 11,00",
                                        "0 | 80,00 | "}));
    EXPECT_EQ((std::vector<std::string>{f.JvSg3.Cells(6, 1), f.JvSg3.Cells(6, 2), f.JvSg3.Cells(6, 3)}),
              (std::vector<std::string>{"22", "", ""}))
        << "122, 1000 and the exempt part";
  });
}

}  // namespace

namespace {

// Gift invoices with "IVA omaggi" on: the register lists each gift's value in its rate's row (or
// the exempt row at code 0) and the value the client does not pay taken off in a row of its own,
// at "N1" where the VAT table has no code of that nature, never merged into the exempt row: each
// invoice's rows add up to its total, as the accountant's export and the e-invoice list them.
TEST_F(RiepilRegTest, GiftsNotBilledHaveARowOfTheirOwn) {
  ParametriSys.IvaOmaggiOk = true;
  struct Linea {
    const char* descrizione;
    double prezzo, iva;
  };
  struct Caso {
    int32_t numero;
    std::vector<Linea> linee;
    const char* totale;
  };
  const Caso casi[] = {
      {4, {{"Viti", 100, 22}, {"Omaggio chiave", 10, 22}, {"Omaggio nastro", 20, 0}}, "124,20"},
      {8, {{"Viti", 100, 22}, {"Omaggio chiave", 10, 22}}, "124,20"},
  };
  for (const Caso& c : casi) {
    DocAttivo.TipoDocAttivo = 1;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = 2024;
    qortest::DocumentoProva p(c.numero);
    p.Destinatario(1, "Cliente 1").NumeroStampato().Data(10, 3, 2024);
    for (const Linea& l : c.linee) p.Riga({"A", 1, l.prezzo, l.descrizione});
    ASSERT_TRUE(p.Salva());
    size_t i = 0;
    for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc, ++i) r->Riga.CodiceIva = c.linee[i].iva;
    CalcolaTotaliDocumento();
    ASSERT_EQ(TogliSpazi(FormattaNumero(ParametriSys.FormatoImporti, false, TestataDoc.TotaleDocumento)), c.totale);
    ASSERT_TRUE(SalvaDocumento(false));
  }
  using V = std::vector<std::string>;
  const std::string a22 = FormattaAliquotaIva(22);
  // Hand-worked: A/4 110,00 + 24,20 + 20,00 - 30,00 = 124,20; A/8 110,00 + 24,20 - 10,00 = 124,20.
  const std::vector<V> attese = {{a22, "110,00", "24,20"}, {"", "20,00", ""}, {"N1", "-30,00", ""},
                                 {a22, "110,00", "24,20"}, {"N1", "-10,00", ""}};
  bool visto = false;
  Riepilogo(1, 2, [&](TFormRiepil& f) {
    visto = true;
    const TStringGrid& g = f.JvSg3;
    for (size_t r = 0; r < attese.size(); ++r) {
      SCOPED_TRACE(r + 1);
      const V riga = Riga(g, static_cast<int>(r) + 1);
      EXPECT_EQ(V(riga.begin() + 6, riga.end()), attese[r]);
    }
    EXPECT_EQ(std::string(g.Cells(4, 1)), "04");
    EXPECT_EQ(std::string(g.Cells(4, 4)), "08");
    const int n1 = Trova(g, "N1 escluse art. 15 DPR 633/72");
    ASSERT_GT(n1, 0);
    EXPECT_EQ(std::string(g.Cells(7, n1)), "-40,00");
    const int esente = Trova(g, "Esente");
    ASSERT_GT(esente, 0);
    EXPECT_EQ(std::string(g.Cells(7, esente)), "20,00");
  });
  EXPECT_TRUE(visto);
}

}  // namespace
