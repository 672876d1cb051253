// Posting of purchase documents from the detail window: which postings run by kind, sub-type and
// boxes, what they write (statement, due dates, journal rows), the posting bits, the questions,
// the captions, and the posting settings kept in the header.
#include <filesystem>
#include <map>

#include "archive/qoArcDef.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"
#include "archive/qoParDoc.h"
#include "archive/qoParUltContab.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "archive/qoParSys.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglDataReg.h"
#include "archive/qoglDoc.h"
#include "archive/qoglEstC.h"
#include "archive/qoglFatt.h"
#include "archive/qoglPnot.h"
#include "archive/qoglRighe.h"
#include "archive/qoglScad.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qolibDate.h"
#include "documents/qoContAcq.h"
#include "documents/qoFattm1.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Form.h"
#include "platform/ui/Forms.h"
#include "support/ArchivioProva.h"
#include "documents/DettaglioAcquistoProva.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

using qortest::Rispondi;

namespace {

// The two questions of a supplier's first statement ("Archivio E/C non trovato, Continuo
// aggiornamento" and the two files to create).
void PrimoEstratto() { Rispondi(true, 3); }

std::vector<std::string> Domande() {
  std::vector<std::string> v;
  for (auto& r : ModalDriver::ShownOf("TFormDomand")) v.push_back(r.Text);
  return v;
}

bool Contiene(const std::vector<std::string>& v, const std::string& s) {
  for (const auto& t : v)
    if (t.find(s) != std::string::npos) return true;
  return false;
}

class ContAcqTest : public qortest::ArchiviTest {
 protected:
  std::map<int, RigaFramePnco> righe;

  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = Cartelle.CartellaEstC = Cartelle.CartellaScadenze = Cartelle.CartellaPrimaNota = dati;
    DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile = 2024;
    for (auto [p, tipo, nome] : {std::tuple{&ArchArticoli, AArticoli78, "ARTICOLI"}, {&ArchFornitori, AFornitori7, "FORNITOR"}}) {
      // Field 2 plays the supplier's "Cod. Prima Nota" and the item's stock.
      qortest::ArchivioProva a(nome, tipo, {{"C1", 20, 1, false, 0}, {"C2", 20, 22, false, 0}, {"C3", 20, 0, false, 0}});
      a.CodiceRecord(5).NumeroArchivio(tipo == AFornitori7 ? 2 : 1);
      a.ElementoCampi({tipo == AFornitori7 ? "Verdi" : "A1"});
      *p = a.InMemoria();
    }
    // A stand-in posting frame on the page: the rows come from the fixture.
    qortest::PreparaDettaglioAcquisto(righe);
  }
  void TearDown() override {
    LiberaFinestraDettaglio();
    ArchiviTest::TearDown();
    LiberaFinestraAttesa();
  }
  TFormMfat3& D() { return *FinestraDettaglio(); }
  // Removes what a posting wrote (statements, due dates, journal cards), keeping the archives.
  void Pulisci() {
    for (const auto& e : std::filesystem::directory_iterator(dati)) {
      const std::string n = e.path().filename().string();
      if (n.rfind("ARTICOLI", 0) != 0 && n.rfind("FORNITOR", 0) != 0 && e.is_regular_file())
        std::filesystem::remove(e.path());
    }
  }
  std::string Files() {
    std::string s;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dati)) s += e.path().string().substr(dati.size()) + " ";
    return s;
  }

  // A purchase document of one line, 1000 + 220 VAT, two instalments.
  void Documento(TipoDocumento tipo, int sottoTipo, bool nc, const std::string& numero = "FV/77") {
    DocAttivo.TipoDocAttivo = tipo;
    AzzeraTestata();
    TestataDoc.NomeDestinatario = "Verdi";
    TestataDoc.CodiceDestinatario = 1;
    TestataDoc.GiornoDoc = 10, TestataDoc.MeseDoc = 3, TestataDoc.AnnoDoc = 2024;
    TestataDoc.SottoTipo = static_cast<uint8_t>(sottoTipo);
    TestataDoc.NotaCredito = nc ? 1 : 0;
    TestataDoc.NumeroDocTesto = numero;
    TestataDoc.Progressivo = 4;
    StatoTestata.StatoAggiornamentiDoc = 0;
    ImpostaDettaglioDocumento();
    D().JvSg.Cells(colCodice, 1) = "A1";
    D().JvSg.Cells(colDescrizione, 1) = "Articolo";
    D().JvSg.Cells(colQuantita, 1) = "2";
    D().JvSg.Cells(colPrezzo, 1) = "500";
    D().JvSg.Cells(colIva, 1) = "22";
    D().EditImponibile.Text = "1000,00";
    D().EditIva.Text = "220,00";
    D().EditTotale.Text = "1220,00";
    TStringGrid& rate = D().StringGrid2;
    for (int r = 1; r < rate.RowCount; ++r)
      for (int c = 0; c < rate.ColCount; ++c) rate.Cells(c, r) = "";
    rate.Cells(2, 1) = "10/04/2024", rate.Cells(3, 1) = "600,00", rate.Cells(4, 1) = "P";
    rate.Cells(2, 2) = "10/05/2024", rate.Cells(3, 2) = "620,00", rate.Cells(4, 2) = "";
    rate.Cells(2, 3) = "", rate.Cells(3, 3) = "5,00";  // no date: not posted
    D().SpinEdit5.Value = 7;
    righe[0] = {true, "3", "UPF01"};
    righe[1] = {true, "3", "UPF02"};
    righe[2] = {true, "3", "UPF03"};
    righe[3] = {};
    ContabAcq.Contabilizzato = false;
    CaricaDateDettaglio();
  }
  void Caselle(bool m, bool e, bool p, bool s) {
    D().CheckBox_Mag.Checked = m;
    D().CheckBox_ec.Checked = e;
    D().CheckBox_Pn.Checked = p;
    D().CheckBox_Sc.Checked = s;
    AbilitaContabilizzazione();
  }
  std::vector<RecMovEstC> Estratto() {
    const std::string b = qortest::ReadFileBytes(dati + "EstCon2.ARC");
    std::vector<RecMovEstC> v;
    // The living records: a save cancels the chain it replaces.
    for (size_t i = 0; i + DIM_MOV_ESTC <= b.size(); i += DIM_MOV_ESTC)
      if (RecMovEstC m = DecodificaMovimentoEC(b.substr(i, DIM_MOV_ESTC)); m.Stato != 'A') v.push_back(m);
    return v;
  }
  std::vector<RecGSCA> Scadenze(int registro) {
    ScadenzarioAttivo.CodiceScadenzario = FormattaQuattroCifre(registro);
    std::vector<RecGSCA> v;
    if (!CaricaScadenze()) return v;
    for (RecGSCA* s = ListeScadenze.PrimaScadenza; s; s = s->Psucc) v.push_back(*s);
    return v;
  }
  std::vector<RecMovPnota> Giornale() {
    UltPnot.PnotNumeroConto = "03";
    std::vector<RecMovPnota> v;
    if (CaricaScheda(PercorsoScheda(3, 2024), true) <= 0) return v;
    for (auto& m : PrimaNota.ListaMovPnota) v.push_back(m);
    return v;
  }
};

TEST_F(ContAcqTest, PostingsByKindSubTypeAndBoxes) {
  struct Caso {
    const char* nome;
    TipoDocumento tipo;
    int sottoTipo;
    bool nc;
    int bit;           // bits set after the posting
    size_t estratto;   // statement movements
    size_t scadenze;   // due dates in register 7
    size_t giornale;   // journal rows on account 3
    double segno;
    const char* giacenza;  // the item's stock after the posting (the cases follow each other)
  } casi[] = {
      {"delivery note: warehouse only", 6, 1, false, 1, 0, 0, 0, 1, "2"},
      {"immediate invoice: all four", 5, 3, false, 1 | 2 | 4 | 8, 1, 2, 3, 1, "4"},
      // Its goods came with the delivery note: the journal of the warehouse only, no stock.
      {"deferred invoice: no stock", 5, 2, false, 1 | 2 | 4 | 8, 1, 2, 3, 1, "4"},
      {"credit note: negative amounts", 5, 3, true, 1 | 2 | 4 | 8, 1, 2, 3, -1, "2"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Pulisci();
    Documento(c.tipo, c.sottoTipo, c.nc);
    Caselle(true, true, true, true);
    // The deferred invoice's warning comes first; then the three questions of a first statement
    // (the key file's too: a statement whose key is not written is not posted).
    if (c.sottoTipo == 2) Rispondi(true);
    if (c.estratto) PrimoEstratto();
    ContabilizzaDocAcquisto(false);
    EXPECT_EQ(StatoTestata.StatoAggiornamentiDoc, c.bit);
    EXPECT_EQ(EntrataDoc.PassoDettaglio, PASSO_SALVA);
    std::string giacenza;
    LeggiCampoDefElemento(ArchArticoli, ArchArticoli->PE, 22, giacenza);
    EXPECT_EQ(TogliSpazi(giacenza), c.giacenza);
    EXPECT_TRUE(ContabAcq.Contabilizzato);
    const auto ec = Estratto();
    ASSERT_EQ(ec.size(), c.estratto) << Files() << ::testing::PrintToString(Domande());
    if (!ec.empty()) {
      EXPECT_EQ(ec[0].Descrizione, "V/s FV/77");
      EXPECT_DOUBLE_EQ(c.nc ? ec[0].Dare : ec[0].Avere, 1220);
      EXPECT_DOUBLE_EQ(c.nc ? ec[0].Avere : ec[0].Dare, 0);
    }
    const auto sc = Scadenze(7);
    ASSERT_EQ(sc.size(), c.scadenze);
    if (sc.size() == 2) {
      EXPECT_EQ(sc[0].SG, 10);
      EXPECT_EQ(sc[0].SM, 4);
      EXPECT_DOUBLE_EQ(sc[0].IMPORTO, 600 * c.segno);
      EXPECT_EQ(sc[0].Pagato, 'P');
      EXPECT_EQ(sc[1].Pagato, ' ');
      EXPECT_DOUBLE_EQ(sc[1].IMPORTO, 620 * c.segno);
      EXPECT_EQ(sc[0].TIPOSC.substr(0, 2), "R.");
      EXPECT_NE(sc[1].Annotz.find("2/2 F "), std::string::npos) << sc[1].Annotz;
    }
    const auto pn = Giornale();
    ASSERT_EQ(pn.size(), c.giornale);
    std::map<std::string, double> importi;
    for (auto& m : pn) importi[m.Codice] = m.Importo;
    if (!pn.empty()) {
      EXPECT_DOUBLE_EQ(importi["UPF01"], 1000 * c.segno);
      EXPECT_DOUBLE_EQ(importi["UPF02"], 220 * c.segno);
      EXPECT_DOUBLE_EQ(importi["UPF03"], 1220 * c.segno);
      bool imp = false, iva = false, tot = false;
      for (auto& m : pn) {
        imp |= m.Annotazione.find("(Imp)") != std::string::npos;
        iva |= m.Annotazione.find("***IVA***") != std::string::npos;
        tot |= m.Annotazione.find("(Tot)") != std::string::npos;
      }
      EXPECT_TRUE(imp && iva && tot);
    }
    EXPECT_EQ(ListaRigheDoc.PrimaRigaDoc, nullptr);
  }
}

TEST_F(ContAcqTest, CashBasisVatSkipsTheVatRowAndRegistrationDateDatesTheRows) {
  Documento(5, 3, false);
  ParametriSys.IvaPerCassaOk = true;
  TestataDoc.IvaPerCassa = 1;
  TestataDoc.GiornoRegistrazione = 20, TestataDoc.MeseRegistrazione = 3, TestataDoc.AnnoRegistrazione = 2024;
  CaricaDateDettaglio();
  Caselle(false, false, true, false);
  ContabilizzaDocAcquisto(false);
  const auto pn = Giornale();
  ASSERT_EQ(pn.size(), 2u) << Files();
  for (auto& m : pn) {
    EXPECT_NE(m.Codice, "UPF02");
    EXPECT_EQ(m.Giorno, 20);
  }
  EXPECT_EQ(StatoTestata.StatoAggiornamentiDoc, 4);
}

TEST_F(ContAcqTest, RegistrationDateFallsBackToTheDocumentDate) {
  struct Caso {
    int g, m, a;
    int attesoG, attesoM;
  } casi[] = {{20, 3, 2024, 20, 3}, {0, 3, 2024, 10, 3}, {20, 13, 2024, 10, 3}, {30, 2, 2024, 10, 3}, {29, 2, 0, 29, 2}};
  for (const Caso& c : casi) {
    RecTestataDoc t;
    t.GiornoDoc = 10, t.MeseDoc = 3, t.AnnoDoc = 2024;
    t.GiornoRegistrazione = static_cast<uint8_t>(c.g);
    t.MeseRegistrazione = static_cast<uint8_t>(c.m);
    t.AnnoRegistrazione = static_cast<uint16_t>(c.a);
    int g = 0, m = 0, a = 0;
    LeggiDataRegistrazione(t, g, m, a);
    EXPECT_EQ(g, c.attesoG) << c.g << "/" << c.m;
    EXPECT_EQ(m, c.attesoM) << c.g << "/" << c.m;
    EXPECT_EQ(a, 2024);
  }
}

TEST_F(ContAcqTest, FailedPostingLeavesItsBitAndTheDocumentUnposted) {
  Documento(5, 3, false);
  // A supplier that is not in the archive: the statement cannot be written.
  TestataDoc.CodiceDestinatario = 99;
  Caselle(true, true, false, true);
  ContabilizzaDocAcquisto(false);
  EXPECT_EQ(StatoTestata.StatoAggiornamentiDoc, 1 | 8);
  EXPECT_FALSE(ContabAcq.Contabilizzato);
  EXPECT_TRUE(Contiene(Domande(), "Estratto Conto"));
  EXPECT_FALSE(Contiene(Domande(), "Contabilizzazione effettuata"));
  // A second run posts only what is missing: no second stock load, no second due dates.
  TestataDoc.CodiceDestinatario = 1;
  D().JvSg.Cells(colCodice, 1) = "A1";
  D().JvSg.Cells(colQuantita, 1) = "2";
  PrimoEstratto();
  ContabilizzaDocAcquisto(false);
  EXPECT_EQ(StatoTestata.StatoAggiornamentiDoc, 1 | 2 | 8);
  EXPECT_TRUE(ContabAcq.Contabilizzato);
  EXPECT_EQ(Scadenze(7).size(), 2u);
  EXPECT_EQ(Estratto().size(), 1u);
}

TEST_F(ContAcqTest, AFifthVatRatePostsNothing) {
  Documento(5, 3, false);
  const char* codici[] = {"22", "10", "4", "5", "21"};
  for (int r = 1; r <= 5; ++r) {
    D().JvSg.Cells(colCodice, r) = "A1";
    D().JvSg.Cells(colDescrizione, r) = "Articolo";
    D().JvSg.Cells(colQuantita, r) = "1";
    D().JvSg.Cells(colPrezzo, r) = "100";
    D().JvSg.Cells(colIva, r) = codici[r - 1];
  }
  Caselle(true, true, false, true);
  ContabilizzaDocAcquisto(false);
  EXPECT_EQ(StatoTestata.StatoAggiornamentiDoc, 0) << "nothing posted for a document that cannot be saved";
  EXPECT_FALSE(ContabAcq.Contabilizzato);
  EXPECT_TRUE(Estratto().empty());
  EXPECT_TRUE(Contiene(Domande(), "(riga 5, IVA 21)"));
  EXPECT_EQ(D().JvSg.Row, 5);
}

TEST_F(ContAcqTest, WarehouseButtonMarksStockAndAsksBeforeLoadingAgain) {
  Documento(5, 3, false);
  Caselle(false, true, false, false);
  ContabilizzaDocAcquisto(true);
  EXPECT_EQ(StatoTestata.StatoAggiornamentiDoc, 1);
  EXPECT_FALSE(ContabAcq.Contabilizzato);
  EXPECT_TRUE(Estratto().empty());
  // Loaded already: the question; "No" loads nothing.
  D().JvSg.Cells(colCodice, 1) = "A1";
  D().JvSg.Cells(colQuantita, 1) = "2";
  Rispondi(false);
  ContabilizzaDocAcquisto(true);
  EXPECT_TRUE(Contiene(Domande(), "Documento:\"Verdi\" già scaricato. Confermi nuovo scarico"));
  // The posting then skips the stock without asking.
  ModalDriver::Reset();
  D().JvSg.Cells(colCodice, 1) = "A1";
  D().JvSg.Cells(colQuantita, 1) = "2";
  Caselle(true, true, false, false);
  PrimoEstratto();
  ContabilizzaDocAcquisto(false);
  EXPECT_FALSE(Contiene(Domande(), "già scaricato"));
  EXPECT_EQ(StatoTestata.StatoAggiornamentiDoc, 1 | 2);
  EXPECT_TRUE(ContabAcq.Contabilizzato);
}

TEST_F(ContAcqTest, QuestionsBeforePosting) {
  Documento(5, 3, false);
  Caselle(false, false, true, false);
  righe[1] = {true, "", "UPF02"};
  Rispondi(false);
  ComandoContabilizza();
  EXPECT_TRUE(Contiene(Domande(), "Conti Prima Nota non definiti. Continuo"));
  EXPECT_EQ(StatoTestata.StatoAggiornamentiDoc, 0);
  ModalDriver::Reset();
  D().CheckBox_conf.Checked = true;
  Rispondi(false);
  ComandoContabilizza();
  EXPECT_TRUE(Contiene(Domande(), "Confermi Contabilizzazione"));
  EXPECT_FALSE(Contiene(Domande(), "Conti Prima Nota"));
  EXPECT_EQ(StatoTestata.StatoAggiornamentiDoc, 0);
}

TEST_F(ContAcqTest, CaptionsFollowTheBoxesAndTheKind) {
  Documento(5, 3, false);
  struct Caso {
    bool m, e, p, s;
    const char* testo;
    bool abilitato;
  } casi[] = {{true, true, true, true, "Contabilizza doc. (M/E/P/S)", true},
              {true, false, false, true, "Contabilizza doc. (M/S)", true},
              {false, true, false, false, "Contabilizza doc. (E)", true},
              {false, false, false, false, "Contabilizza doc. ()", false}};
  for (const Caso& c : casi) {
    Caselle(c.m, c.e, c.p, c.s);
    EXPECT_EQ(D().BtnContabilizza.Caption, c.testo);
    EXPECT_EQ(static_cast<bool>(D().BtnContabilizza.Enabled), c.abilitato);
    EXPECT_EQ(static_cast<bool>(D().Contabilizza1->Enabled), c.abilitato);
  }
  EXPECT_EQ(D().GroupBoxTotali.Caption, " Importi da contabilizzare: ");
  EXPECT_TRUE(static_cast<bool>(D().TabSheetPrimaNota.TabVisible) == false);
  ContabAcq.Contabilizzato = true;
  AbilitaContabilizzazione();
  EXPECT_EQ(D().LabelContabilizza.Caption, "Documento già Contabilizzato");
  EXPECT_EQ(D().GroupBoxTotali.Caption, " Importi ");
  EXPECT_FALSE(static_cast<bool>(D().CheckBox_Mag.Enabled));
  EXPECT_FALSE(static_cast<bool>(D().BtnContabilizza.Enabled));
  ContabAcq.Contabilizzato = false;
  Documento(6, 1, false);
  AbilitaContabilizzazione();
  EXPECT_EQ(D().BtnContabilizza.Caption, "Contabilizza Documento");
  EXPECT_EQ(D().CheckBox_Mag.Caption, "Quantità Attuale");
  EXPECT_FALSE(static_cast<bool>(D().CheckBox_ec.Visible));
  // Without the posting frame the journal box stays hidden.
  ServiziFramePnco = RecServiziFramePnco{};
  Documento(5, 3, false);
  AbilitaContabilizzazione();
  EXPECT_FALSE(static_cast<bool>(D().CheckBox_Pn.Visible));
  EXPECT_TRUE(static_cast<bool>(D().CheckBox_Sc.Visible));
}

TEST_F(ContAcqTest, StatementDescription) {
  const std::string lungo(30, 'X');
  struct Caso {
    std::string numero;
    bool nc;
    std::string scadenze, atteso;
  } casi[] = {{"FV/77", false, "", "V/s FV/77"},
              {"", false, "", "V/s Fattura"},
              {" ", true, "", "V/s Nota di Credito"},
              {lungo, false, "", "V/s " + lungo.substr(0, 24)},
              {"12", false, "Euro 10 - 01/02/2024", "V/s 12 [Euro 10 - 01/02/2024]"},
              {"12", true, "Euro 10 - 01/02/2024", "V/s 12"}};
  for (const Caso& c : casi) EXPECT_EQ(DescrizioneMovimentoFornitore(c.numero, c.nc, c.scadenze), c.atteso);
}

TEST_F(ContAcqTest, SettingsTextSplitsOverTwoHeaderFieldsAndReadsBack) {
  ImpostazioniContabili imp;
  imp.Frame = "S|3|UPF01|N|5|UPF02|S|103|UPF0300000|N|||";
  imp.Scadenze = true, imp.PrimaNota = false, imp.EstrattoConto = true, imp.Registro = 17, imp.Magazzino = true;
  const std::string t = ComponiImpostazioniContabili(imp);
  ASSERT_LE(t.size(), 80u);
  Documento(5, 3, false);
  ScriviImpostazioniTestata(t);
  EXPECT_EQ(TestataDoc.NomeDestinazione.size(), 45u);
  EXPECT_EQ(TestataDoc.NomeDestinazione + TestataDoc.IndirizzoDestinazione, t);
  ImpostazioniContabili letto;
  ScomponiImpostazioniContabili(LeggiImpostazioniTestata(), letto);
  EXPECT_EQ(letto.Frame, imp.Frame);
  EXPECT_TRUE(letto.Scadenze && letto.EstrattoConto && letto.Magazzino && !letto.PrimaNota);
  EXPECT_EQ(letto.Registro, 17);
  // Blank fields and a register out of range keep what was there.
  ImpostazioniContabili base;
  base.Registro = 3, base.Magazzino = true;
  ScomponiImpostazioniContabili("| |N|0| |", base);
  EXPECT_EQ(base.Registro, 3);
  EXPECT_TRUE(base.Magazzino);
}

TEST_F(ContAcqTest, SupplierPostingCodeFilledOnlyWhenBlankAndOnlyOnSave) {
  std::string frame = "S|3|UPF01|";
  ServiziFramePnco.FineFrameDatPnco = [&frame](TControl&, std::string&) { return frame; };
  Documento(5, 3, false);
  Caselle(true, false, false, true);
  std::string campo;
  SalvaImpostazioniContabili(false);
  LeggiCampoDefElemento(ArchFornitori, ArchFornitori->PE, 22, campo);
  EXPECT_EQ(TogliSpazi(campo), "");
  SalvaImpostazioniContabili(true);
  LeggiCampoDefElemento(ArchFornitori, ArchFornitori->PE, 22, campo);
  EXPECT_EQ(TogliSpazi(campo), "S|3|UPF01|");
  frame = "N|4|UPF09|";
  SalvaImpostazioniContabili(true);
  LeggiCampoDefElemento(ArchFornitori, ArchFornitori->PE, 22, campo);
  EXPECT_EQ(TogliSpazi(campo), "S|3|UPF01|");
  // The posted invoice's boxes come back from its text at the next opening.
  StatoTestata.StatoAggiornamentiDoc = 1 | 8;
  Caselle(false, true, false, false);
  LeggiImpostazioniContabili();
  EXPECT_TRUE(ContabAcq.Contabilizzato);
  EXPECT_TRUE(static_cast<bool>(D().CheckBox_Mag.Checked));
  EXPECT_TRUE(static_cast<bool>(D().CheckBox_Sc.Checked));
  EXPECT_FALSE(static_cast<bool>(D().CheckBox_ec.Checked));
}

}  // namespace
