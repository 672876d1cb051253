// The code tables of master-data fields: which field's table opens, the due-date fallback and the
// description of a VAT rate.
#include "archive/qoTabArc.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "archive/qoArcCar.h"
#include "archive/qoglArch.h"
#include "common/qoGlobal.h"
#include "common/qoTabell.h"
#include "common/qoTabellForm.h"
#include "common/qolibNum.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace {

using qortest::JoinLines;
using qortest::WriteFileBytes;

class TabArcTest : public qortest::ArchiviTest {
 protected:
  RecArchivio a;
  void SetUp() override {
    ArchiviTest::SetUp();
    // Physical field 2 plays the VAT field (5), field 3 the due-date code (19); field 1 nothing.
    a.Arita = 3;
    a.DatiCampi[1].NomeCampo = "Codice";
    a.DatiCampi[2].NomeCampo = "Aliquota";
    a.DatiCampi[2].NFTAB = "AliqIva";
    a.DatiCampi[3].NomeCampo = "Pagamento";
    a.DAT.CorrCampiDef[1] = 1;
    a.DAT.CorrCampiDef[CampoDefAliquotaIva] = 2;
    a.DAT.CorrCampiDef[CampoDefCodiceScadenze] = 3;
  }
  void TearDown() override {
    ArchArticoli = nullptr;
    ArchiviTest::TearDown();
  }
  // The caption and file of the table shown next, closed with OK on row 1.
  void Guarda(std::string& caption) {
    qortest::Script<TFormTabell>([&caption](TFormTabell& f) {
      caption = f.Caption;
      f.BitBtn_Ok.Click();
    });
  }
};

TEST_F(TabArcTest, OnlyAFieldOfTheArchiveWithATableHasOne) {
  EXPECT_TRUE(ControllaTabellaCampo(&a, CampoDefAliquotaIva));
  EXPECT_FALSE(ControllaTabellaCampo(&a, 1));                       // no table named
  EXPECT_FALSE(ControllaTabellaCampo(&a, 40));                      // not in the layout
  a.DatiCampi[2].NFTAB = "   ";
  EXPECT_FALSE(ControllaTabellaCampo(&a, CampoDefAliquotaIva));
  a.DatiCampi[2].NFTAB = "AliqIva";
  a.Arita = 1;                                                      // field 2 beyond the layout
  EXPECT_FALSE(ControllaTabellaCampo(&a, CampoDefAliquotaIva));
  EXPECT_FALSE(ControllaTabellaCampo(nullptr, CampoDefAliquotaIva));
}

TEST_F(TabArcTest, FieldTableOpensUnderTheFieldsName) {
  WriteFileBytes(dati + "AliqIva.tab", JoinLines({"22", "Ordinaria"}));
  std::string caption;
  Guarda(caption);
  ApriTabellaCampo(&a, CampoDefAliquotaIva);
  EXPECT_EQ(caption, "Tabella Aliquota");
  EXPECT_EQ(StatoTabella.NomeFileTabella, dati + "AliqIva.tab");
  EXPECT_TRUE(StatoTabella.TabellaConfermata);
  // A field without a table shows nothing.
  ApriTabellaCampo(&a, 1);
  ApriTabellaCampo(&a, 60);
  EXPECT_EQ(ModalDriver::ShownOf("TFormTabell").size(), 1u);
}

TEST_F(TabArcTest, DueDateCodesComeFromTheFieldsTableOrTheInvoiceOne) {
  WriteFileBytes(dati + "ScadFat1.tab", JoinLines({"30", "30 giorni"}));
  WriteFileBytes(dati + "Pagam.tab", JoinLines({"RB60", "Riba 60"}));
  std::string caption, v;
  Guarda(caption);
  ScegliCodiceScadenze("X", &a, v);
  EXPECT_EQ(caption, "Tabella Codice Scadenze");
  EXPECT_EQ(v, "30");
  a.DatiCampi[3].NFTAB = "Pagam";
  Guarda(caption);
  ScegliCodiceScadenze("X", &a, v);
  EXPECT_EQ(v, "RB60");
  EXPECT_TRUE(FinestraTabella().ModoScadenze);
  Guarda(caption);
  ScegliCodiceScadenze("X", nullptr, v);
  EXPECT_EQ(v, "30");
  // A field naming a table that was never made (the default name every field gets) opens the
  // invoice table, not an empty one.
  a.DatiCampi[3].NFTAB = "X_Pagamento";
  Guarda(caption);
  ScegliCodiceScadenze("X", &a, v);
  EXPECT_EQ(v, "30");
  EXPECT_EQ(StatoTabella.NomeFileTabella, dati + "ScadFat1.tab");
}

// A new data folder: each choice a new user meets opens a table with the shipped rows, through
// the field of the shipped archive that names it.
class TabelleDistribuiteTest : public qortest::ArchiviDistribuitiTest {};

TEST_F(TabelleDistribuiteTest, TheShippedArchivesFieldsOpenTheShippedRows) {
  for (auto [a, nome] : {std::pair{ArchClienti, "CLIENTI"}, std::pair{ArchFornitori, "FORNITOR"},
                         std::pair{ArchArticoli, "ARTICOLI"}})
    ASSERT_TRUE(CaricaArchivio(a, nome, false, true)) << nome;
  const std::string iva = FormattaNumero(OpzioniComuni.FormatoPercentuali, false, 22);
  const struct {
    RecArchivio* archivio;
    int campo;
    const char* tabella;  // the table that opens
    const char* codice;   // a row it holds
  } casi[] = {
      {ArchClienti, CampoDefCodiceScadenze, "ScadFat1.tab", "101"},
      {ArchFornitori, CampoDefCodiceScadenze, "ScadFat1.tab", "101"},
      {ArchClienti, ArchClienti->DAT.NcIncPag, "TpIncass.tab", "CONTANTI [CASSA] [E0002]"},
      {ArchFornitori, ArchFornitori->DAT.NcIncPag, "TpPagame.tab", "BONIFICO BANCARIO [BANCA] [U0001]"},
      {ArchArticoli, CampoDefAliquotaIva, "AliqIva.tab", iva.c_str()},
      {ArchArticoli, 4, "UnitaMis.tab", "PZ"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.tabella);
    const std::string tabella = TabellaCampoOppure(c.archivio, c.campo, "");
    EXPECT_EQ(tabella, c.tabella);
    const TabellaCodici t = CaricaTabellaCodici(tabella);
    EXPECT_TRUE(std::any_of(t.Righe.begin(), t.Righe.end(), [&](const auto& r) { return r.first == c.codice; }));
  }
  EXPECT_EQ(LeggiDescrizioneAliquota(22), "Aliquota ordinaria 22%");
  EXPECT_EQ(LeggiDescrizioneAliquota(1000), "N4 esenti art. 10 DPR 633/72");
}

TEST_F(TabArcTest, VatRateDescriptionIsLookedUpByTheFormattedRate) {
  EXPECT_EQ(LeggiDescrizioneAliquota(22), "");  // no items archive
  ArchArticoli = &a;
  const std::string codice = FormattaNumero(OpzioniComuni.FormatoPercentuali, false, 22);
  WriteFileBytes(dati + "AliqIva.tab", JoinLines({codice, "Aliquota 22% // ordinaria", "4", "Ridotta"}));
  EXPECT_EQ(LeggiDescrizioneAliquota(22), "Aliquota 22%");
  EXPECT_EQ(LeggiDescrizioneAliquota(7), "");
  EXPECT_TRUE(ModalDriver::ShownOf("TFormTabell").empty());

  std::string caption;
  Guarda(caption);
  EXPECT_EQ(ScegliCodiceIva("10"), codice);
  EXPECT_EQ(caption, "Tabella Aliquota");
  qortest::Script<TFormTabell>([](TFormTabell& f) { f.BitBtn_Annulla.Click(); });
  EXPECT_EQ(ScegliCodiceIva("10"), "10");
  a.DatiCampi[2].NFTAB.clear();
  EXPECT_EQ(LeggiDescrizioneAliquota(22), "");
  EXPECT_EQ(ScegliCodiceIva("10"), "10");
}

// A rate described while another table is shown (a field's table open over a document): the
// description comes from the VAT table, and the shown table keeps its rows and its file.
TEST_F(TabArcTest, VatRateDescriptionWhileAnotherTableIsShown) {
  ArchArticoli = &a;
  const std::string codice = FormattaNumero(OpzioniComuni.FormatoPercentuali, false, 22);
  WriteFileBytes(dati + "AliqIva.tab", JoinLines({codice, "Aliquota 22%"}));
  WriteFileBytes(dati + "Altro.tab", JoinLines({codice, "Altra cosa"}));
  std::string durante, valore;
  qortest::Script<TFormTabell>([&](TFormTabell& f) {
    durante = LeggiDescrizioneAliquota(22);
    EXPECT_EQ(f.StringGrid1_Vis.Cells(1, 1), "Altra cosa");
    f.BitBtn_Ok.Click();
  });
  ApriTabella("Altro", "Altro", "", false, true, true, -1, valore);
  EXPECT_EQ(durante, "Aliquota 22%");
  EXPECT_EQ(valore, codice);
  EXPECT_EQ(StatoTabella.NomeFileTabella, dati + "Altro.tab");
}

}  // namespace
