// A shop that changes its settings after months of work. The decimals of quantities and prices:
// documents
// issued with three decimals are opened and saved again, reprinted and transferred with two, then
// three again, and what the files hold never changes. The settings are changed in the settings
// window ("Arrotondamenti": "Prezzi di Vendita" and "Quantità"), the documents opened in the detail
// window and left with "Salva ed Esci", the DdT transferred by the transfer run.
//
// Every document has the same three lines at 22 % VAT, worked by hand:
//   Mortadella  0,735 x 10,00  =  7,35
//   Olio        2,5   x  7,125 = 17,8125 -> 17,81
//   Pane        3     x  1,50  =  4,50
//   taxable 29,66   VAT 29,66 x 22 % = 6,5252 -> 6,53   total 36,19
// (rounded in place to two decimals they would become 0,74 x 10 = 7,40 and 2,5 x 7,13 = 17,83:
// taxable 29,73, VAT 6,54, total 36,27).
// The VAT table: a code it does not hold is refused where it is typed on a line, while a document
// stored with such a code opens and saves as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/qoParSys.h"
#include "archive/qoTabArc.h"
#include "archive/qoglTot.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "common/qoArroScForm.h"
#include "documents/qoFattm1.h"
#include "documents/qofattm2.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Form.h"
#include "printing/qomodpdpCampi.h"
#include "shell/qoDatSys.h"
#include "shell/qoDatSysForm.h"
#include "platform/os/QorFile.h"
#include "support/Finestre.h"
#include "transfers/TrasfProva.h"

namespace percorsoimpostazioni_test {

struct Riga {
  const char* descrizione;
  double quantita, prezzo;
  double importo;  // by hand
};
constexpr Riga kRighe[] = {{"Mortadella", 0.735, 10, 7.35}, {"Olio", 2.5, 7.125, 17.81}, {"Pane", 3, 1.5, 4.50}};
constexpr double kImponibile = 29.66, kIva = 6.53, kTotale = 36.19;

// The documents of the road: the posted invoice, the unposted one and a DdT are reopened and
// saved; a second DdT nobody reopens is transferred into invoice 3.
struct Doc {
  TipoDocumento tipo;
  int32_t numero;
  bool registrato;
  const char* nome;
};
constexpr Doc kRiaperti[] = {{1, 1, true, "posted invoice"}, {1, 2, false, "invoice"}, {2, 1, false, "DdT"}};
constexpr Doc kTrasferito{2, 2, false, "transferred DdT"};
constexpr int32_t kFatturaTrasferita = 3;

class PercorsoImpostazioniTest : public qortest::TrasfTest {
 protected:
  void SetUp() override {
    TrasfTest::SetUp();
    Archivi();
    ModoRiferimenti(0);
    CreaFinestraDettaglio();
    // The number and the recipient as the windows would give them; the header window's own
    // marks decide whether the document may change.
    RecServiziEntrata& s = ServiziEntrata;
    s.ChiediNumeroDocumento = [](bool, bool, bool, const std::string&, int32_t) { return 1; };
    s.ScegliDestinatarioDocumento = [](RecArchivio*, bool&, bool, bool) { return true; };
    s.LeggiTestataDaFinestra = [](bool, bool) { return true; };
    s.AggiornaImpegnatoTestata = [] { return false; };
  }
  void TearDown() override {
    LiberaFinestraDettaglio();
    LiberaFinestraTestata();
    LiberaFinestraTestata2();
    TrasfTest::TearDown();
  }

  // "Prezzi di Vendita" and "Quantità" set to `cifre` decimals, always shown, in the settings window.
  static void Decimali(int cifre) {
    ModalDriver::Script(
        "TFormArroSc",
        [cifre](TForm& f) {
          TFormArroSc& a = dynamic_cast<TFormArroSc&>(f);
          a.PageControl1.SelectPage(1);
          a.RadioGroup3.ItemIndex = cifre - 1;  // "1", "2", "3"...
          a.RadioGroup4.ItemIndex = 2;          // "sempre"
          a.BitBtn1.Click();
        },
        2);
    qortest::Script<TFormDatSys>([](TFormDatSys& f) {
      f.BitBtnArr[0].Click();  // "Prezzi di Vendita"
      f.BitBtnArr[8].Click();  // "Quantità"
      f.BitBtn_Ok.Click();
    });
    ApriDatiSistema(false, true);
    const int codice = cifre == 2 ? 12 : 15;
    ASSERT_EQ(ParametriSys.FormatoPrezzi, codice);
    ASSERT_EQ(ParametriSys.FormatoQuantita, codice);
  }

  // A document typed and saved with the three lines, its totals by the formats in force.
  static void Emetti(const Doc& d) {
    DocAttivo.TipoDocAttivo = d.tipo;
    ImpostaBollettario(0);
    CaricaParametriTipo();
    DocAttivo.AnnoLavoro = 2024;
    DocAttivo.NumDocAttivo = d.numero;
    AzzeraChiave();
    AzzeraTestata();
    TestataDoc.NomeDestinatario = "Cliente 1";
    TestataDoc.CodiceDestinatario = 1;
    TestataDoc.NumeroDoc = d.numero;
    TestataDoc.GiornoDoc = 10, TestataDoc.MeseDoc = 3, TestataDoc.AnnoDoc = 2024;
    TestataDoc.Aggiornamenti = d.registrato ? 1 : 0;
    ChiaveDoc.CodiceDestinatario = 1;
    ChiaveDoc.DataChiave = ChiaveData(10, 3, 2024);
    ChiaveDoc.Aggiornamenti = TestataDoc.Aggiornamenti;
    SvuotaRighe();
    for (const Riga& r : kRighe) {
      RecRigaDoc* n = NuovaRiga();
      n->Riga.Descrizione = r.descrizione;
      n->Riga.Quantita = r.quantita;
      n->Riga.Prezzo = r.prezzo;
      n->Riga.CodiceIva = 22;
      AccodaRiga(n);
    }
    CalcolaTotaliDocumento();
    ASSERT_TRUE(SalvaDocumento(true));
    AggiornaUltimoNumero();
  }

  // "Modifica", nothing typed, "Salva ed Esci".
  static void RiapriESalva(const Doc& d) {
    DocAttivo.TipoDocAttivo = d.tipo;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = 2024;
    DocAttivo.NumDocAttivo = d.numero;
    StatoTestata.DocumentoInModifica = true;
    bool protetto = false;
    qortest::Script<TFormMfat3>([&](TFormMfat3& f) {
      protetto = !StatoTestata.DocumentoModificabile;
      f.SalvaEsci1->Click();
    });
    ApriDettaglioDocumento(d.tipo, 3, 0, true, true, false, true, false);
    EXPECT_EQ(ModalDriver::PendingScripts(), 0);
    EXPECT_EQ(protetto, d.registrato) << d.nome;
  }

  // Lines and totals as the files hold them.
  static void ComeEmesso(TipoDocumento tipo, int32_t numero, const char* nome) {
    SCOPED_TRACE(nome);
    const Letto l = Leggi(tipo, numero);
    ASSERT_TRUE(l.esiste);
    // The goods lines (a transfer may put a reference line before them).
    std::vector<RecRigaLista> merce;
    for (const RecRigaLista& r : l.righe)
      if (r.Prezzo != 0) merce.push_back(r);
    ASSERT_EQ(merce.size(), std::size(kRighe));
    for (size_t i = 0; i < merce.size(); ++i) {
      EXPECT_EQ(merce[i].Quantita, kRighe[i].quantita) << kRighe[i].descrizione;
      EXPECT_EQ(merce[i].Prezzo, kRighe[i].prezzo) << kRighe[i].descrizione;
    }
    EXPECT_NEAR(l.testata.TotaleImponibile, kImponibile, 1e-9);
    EXPECT_NEAR(l.testata.TotaleIva, kIva, 1e-9);
    EXPECT_NEAR(l.testata.TotaleDocumento, kTotale, 1e-9);
  }

  // Invoice n of Cliente 1 stored with one line of 1 x 10,00 at the VAT code, its totals computed.
  static void SalvaFatturaUnaRiga(int32_t n, const char* codice, const char* descrizione, double iva) {
    DocAttivo.TipoDocAttivo = 1;
    ImpostaBollettario(0);
    CaricaParametriTipo();
    DocAttivo.NumDocAttivo = n;
    AzzeraChiave();
    AzzeraTestata();
    TestataDoc.NomeDestinatario = "Cliente 1";
    TestataDoc.CodiceDestinatario = ChiaveDoc.CodiceDestinatario = 1;
    TestataDoc.NumeroDoc = n;
    TestataDoc.GiornoDoc = 10, TestataDoc.MeseDoc = 3, TestataDoc.AnnoDoc = 2024;
    ChiaveDoc.DataChiave = ChiaveData(10, 3, 2024);
    SvuotaRighe();
    RecRigaDoc* r = NuovaRiga();
    r->Riga.Codice = codice;
    r->Riga.Descrizione = descrizione;
    r->Riga.Quantita = 1;
    r->Riga.Prezzo = 10;
    r->Riga.CodiceIva = iva;
    AccodaRiga(r);
    CalcolaTotaliDocumento();
    ASSERT_TRUE(SalvaDocumento(true));
    AggiornaUltimoNumero();
  }

  // The line amounts the print takes and the totals of a recomputation, with the lines loaded.
  static void Ristampa(TipoDocumento tipo, int32_t numero, const char* nome) {
    SCOPED_TRACE(nome);
    ASSERT_TRUE(Leggi(tipo, numero).esiste);
    int i = 0;
    for (const RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc, ++i)
      EXPECT_EQ(FormattaNumero(12, false, ImportoRigaStampa(false, *r)),
                FormattaNumero(12, false, kRighe[i].importo));
    CalcolaTotaliDocumento();
    EXPECT_NEAR(TestataDoc.TotaleImponibile, kImponibile, 1e-9);
    EXPECT_NEAR(TestataDoc.TotaleDocumento, kTotale, 1e-9);
    EXPECT_EQ(ListaRigheDoc.PrimaRigaDoc->Riga.Quantita, 0.735) << "the totals rounded a line in place";
  }
};

TEST_F(PercorsoImpostazioniTest, DecimalsNarrowedAndWidenedAgainNeverRewriteWhatWasIssued) {
  Decimali(3);
  for (const Doc& d : kRiaperti) Emetti(d);
  Emetti(kTrasferito);
  for (const Doc& d : kRiaperti) ComeEmesso(d.tipo, d.numero, d.nome);

  Decimali(2);
  for (const Doc& d : kRiaperti) {
    RiapriESalva(d);
    ComeEmesso(d.tipo, d.numero, d.nome);
    Ristampa(d.tipo, d.numero, d.nome);
  }
  // The DdT nobody reopened becomes an invoice of what was delivered.
  ImpostazioniTrasf.PrimoNumero = kFatturaTrasferita;
  ImpostazioniTrasf.DaNumero = ImpostazioniTrasf.ANumero = kTrasferito.numero;
  ModalDriver::Reset();
  qortest::Rispondi(false, -1);
  ASSERT_TRUE(EseguiTrasferimento(false));
  ComeEmesso(1, kFatturaTrasferita, "invoice of the DdT");

  Decimali(3);
  for (const Doc& d : kRiaperti) {
    RiapriESalva(d);
    ComeEmesso(d.tipo, d.numero, d.nome);
  }
  ComeEmesso(1, kFatturaTrasferita, "invoice of the DdT");
}

// A row the user changes keeps the stored values of the cells left as they were shown: a new
// description does not round the quantity 0,735 shown as 0,74.
TEST_F(PercorsoImpostazioniTest, AChangedRowKeepsTheStoredValuesOfItsUntouchedCells) {
  Decimali(3);
  const Doc fattura{1, 2, false, "invoice"};
  Emetti(fattura);
  Decimali(2);
  DocAttivo.TipoDocAttivo = 1;
  ImpostaBollettario(0);
  DocAttivo.NumDocAttivo = 2;
  StatoTestata.DocumentoInModifica = true;
  std::string mostrata;
  qortest::Script<TFormMfat3>([&](TFormMfat3& f) {
    mostrata = f.JvSg.Cells(colQuantita, 1);
    f.JvSg.Cells(colDescrizione, 1) = "Mortadella Bologna";
    StatoTestata.DocumentoVariato = true;
    f.SalvaEsci1->Click();
  });
  ApriDettaglioDocumento(1, 3, 0, true, true, false, true, false);
  EXPECT_EQ(mostrata, "0,74");
  const Letto l = Leggi(1, 2);
  ASSERT_EQ(l.righe.size(), 3u);
  EXPECT_EQ(TogliSpazi(l.righe[0].Descrizione), "Mortadella Bologna");
  EXPECT_EQ(l.righe[0].Quantita, 0.735);
  EXPECT_EQ(l.righe[1].Prezzo, 7.125);
  EXPECT_NEAR(l.testata.TotaleDocumento, kTotale, 1e-9);
}

// The VAT table is the items' VAT field's ("AliqIva": 22, 10, 5, 4, 0, 200...). A line typed with
// code 50 is refused on Enter with the code named and on save ("Salva ed Esci" keeps the window
// open, nothing written); a document stored with code 50 before (an import, an older version) still
// opens and saves with it: taxable 10,00, VAT 5,00, total 15,00.
TEST_F(PercorsoImpostazioniTest, AVatCodeNotInTheTableIsRefusedOnTypedLinesOnly) {
  ASSERT_TRUE(CopyFile(std::string(QOR_RESOURCES_DIR) + "/Archivi/AliqIva.tab", dati + "AliqIva.tab"));
  delete ArchArticoli;
  ArchArticoli = qortest::ArchivioProva("ARTICOLI", AArticoli78, {{"Codice", 10, 1}, {"Aliquota IVA", 5, 5}}).Carica();
  ASSERT_NE(ArchArticoli, nullptr);
  ArchArticoli->DatiCampi[static_cast<size_t>(TrovaCampoDef(ArchArticoli, CampoDefAliquotaIva))].NFTAB = "AliqIva";
  ASSERT_FALSE(AliquotaInTabella(50));
  ASSERT_TRUE(AliquotaInTabella(22));
  const std::string messaggio =
      "Errore: Il codice IVA 50 non è nella tabella IVA: non è stato scritto. Sceglierne uno della tabella o "
      "aggiungerlo prima alla tabella.";

  // Stored with code 50 by an earlier version: opened and saved as it is.
  DocAttivo.TipoDocAttivo = 1;
  SalvaFatturaUnaRiga(5, "", "Vecchia", 50);
  ModalDriver::Reset();
  RiapriESalva({1, 5, false, "stored with 50"});
  EXPECT_TRUE(qortest::Domande().empty());
  Letto l = Leggi(1, 5);
  ASSERT_EQ(l.righe.size(), 1u);
  EXPECT_EQ(l.righe[0].CodiceIva, 50);
  EXPECT_NEAR(l.testata.TotaleImponibile, 10, 1e-9);
  EXPECT_NEAR(l.testata.TotaleIva, 5, 1e-9);
  EXPECT_NEAR(l.testata.TotaleDocumento, 15, 1e-9);

  // Typed: refused on Enter (the cell emptied, the cursor kept on it), then on save.
  ModalDriver::Reset();
  DocAttivo.NumDocAttivo = 5;
  StatoTestata.DocumentoInModifica = true;
  std::string dopoInvio, riaperta;
  int colonna = 0, riga = 0;
  qortest::Script<TFormMfat3>([&](TFormMfat3& f) {
    f.JvSg.Cells(colDescrizione, 2) = "Nuova";
    f.JvSg.Cells(colQuantita, 2) = "1";
    f.JvSg.Cells(colPrezzo, 2) = "10";
    f.JvSg.Cells(colIva, 2) = "50";
    f.JvSg.Row = 2;
    f.JvSg.Col = colIva;
    uint16_t invio = VK_RETURN;
    f.JvSgKeyDown(nullptr, invio, TShiftState{});
    dopoInvio = f.JvSg.Cells(colIva, 2);
    colonna = f.JvSg.Col;
    // Typed again and left without Enter: the save refuses it.
    f.JvSg.Cells(colIva, 2) = "50";
    StatoTestata.DocumentoVariato = true;
    f.SalvaEsci1->Click();
  });
  // Back on the lines, the cursor on the refused code; corrected and saved.
  qortest::Script<TFormMfat3>([&](TFormMfat3& f) {
    riaperta = f.JvSg.Cells(colIva, 2);
    riga = f.JvSg.Row;
    f.JvSg.Cells(colIva, 2) = "22";
    f.SalvaEsci1->Click();
  });
  ApriDettaglioDocumento(1, 3, 0, true, true, false, true, false);
  EXPECT_EQ(ModalDriver::PendingScripts(), 0);
  EXPECT_EQ(dopoInvio, "");
  EXPECT_EQ(colonna, colIva);
  EXPECT_EQ(riaperta, "50") << "the lines come back as typed";
  EXPECT_EQ(riga, 2);
  EXPECT_EQ(qortest::Domande(), (std::vector<std::string>{messaggio, messaggio + " Documento non salvato."}));
  l = Leggi(1, 5);
  ASSERT_EQ(l.righe.size(), 2u);
  EXPECT_EQ(l.righe[0].CodiceIva, 50);
  EXPECT_EQ(l.righe[1].CodiceIva, 22);
  // 10 at 50 % and 10 at 22 %: taxable 20,00, VAT 5,00 + 2,20 = 7,20, total 27,20.
  EXPECT_NEAR(l.testata.TotaleDocumento, 27.20, 1e-9);
}

// "Prezzi di vendita IVA compresa" switched on in the settings window after a quote of
// 100,00 + 22,00 = 122,00 was issued (one line 1 x 100,00 at 22 %): opened with "Modifica" and
// left with "Salva" or "Salva ed Esci", nothing typed, the file still holds 100,00 / 22,00 /
// 122,00 and the line's price 100,00 (recomputed with the new setting it would read 100,00
// VAT included: 81,97 + 18,03).
TEST_F(PercorsoImpostazioniTest, VatIncludedPricesSwitchedOnNeverRewriteAnUntouchedDocument) {
  struct Caso {
    const char* nome;
    bool esci;  // "Salva ed Esci", else "Salva"
  };
  const Caso casi[] = {{"Salva ed Esci", true}, {"Salva", false}};
  int32_t numero = 0;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    ParametriSys.PrezziIvaCompresaOk = false;
    DocAttivo.TipoDocAttivo = 4;
    ImpostaBollettario(0);
    CaricaParametriTipo();
    DocAttivo.AnnoLavoro = 2024;
    DocAttivo.NumDocAttivo = ++numero;
    AzzeraChiave();
    AzzeraTestata();
    TestataDoc.NomeDestinatario = "Cliente 1";
    TestataDoc.CodiceDestinatario = ChiaveDoc.CodiceDestinatario = 1;
    TestataDoc.NumeroDoc = numero;
    TestataDoc.GiornoDoc = 10, TestataDoc.MeseDoc = 3, TestataDoc.AnnoDoc = 2024;
    ChiaveDoc.DataChiave = ChiaveData(10, 3, 2024);
    SvuotaRighe();
    RecRigaDoc* n = NuovaRiga();
    n->Riga.Descrizione = "Mortadella";
    n->Riga.Quantita = 1;
    n->Riga.Prezzo = 100;
    n->Riga.CodiceIva = 22;
    AccodaRiga(n);
    CalcolaTotaliDocumento();
    ASSERT_TRUE(SalvaDocumento(true));
    AggiornaUltimoNumero();

    qortest::Script<TFormDatSys>([](TFormDatSys& f) {
      f.CheckBox1.Checked = true;  // "Prezzi di vendita IVA compresa"
      f.BitBtn_Ok.Click();
    });
    ApriDatiSistema(false, true);
    ASSERT_TRUE(ParametriSys.PrezziIvaCompresaOk);

    DocAttivo.NumDocAttivo = numero;
    StatoTestata.DocumentoInModifica = true;
    qortest::Script<TFormMfat3>([&c](TFormMfat3& f) {
      if (c.esci)
        f.SalvaEsci1->Click();
      else
        f.BtnSalva.Click();
    });
    ApriDettaglioDocumento(4, 3, 0, true, true, false, true, false);
    ModalDriver::Reset();
    const Letto l = Leggi(4, numero);
    ASSERT_TRUE(l.esiste);
    ASSERT_EQ(l.righe.size(), 1u);
    EXPECT_EQ(l.righe[0].Prezzo, 100);
    EXPECT_EQ(FormattaNumero(12, false, l.testata.TotaleImponibile), "100,00");
    EXPECT_EQ(FormattaNumero(12, false, l.testata.TotaleIva), "22,00");
    EXPECT_EQ(FormattaNumero(12, false, l.testata.TotaleDocumento), "122,00");
    // Nor does the VAT each rate keeps for prints, registers and the e-invoice follow the switch.
    EXPECT_EQ(l.testata.IvaSlotScorporata, 0);
    EXPECT_EQ(l.testata.IvaSlot[0], 0);
  }
}

// A "50" typed over a line's VAT code is refused on Enter and the cell gets back what it held
// (22, or the recipient's 10 on a new line): "Salva ed Esci" stores 10,00 + 2,20 = 12,20 (or
// 10,00 + 1,00). With nothing to go back to (no recipient code, no default VAT) the blank cell is
// no exemption the user chose: the save names the row, also after a row was inserted above it;
// a 0 typed then saves exempt, 10,00.
TEST_F(PercorsoImpostazioniTest, ARefusedVatCellGetsBackItsCodeAndNeverSavesAsExempt) {
  ASSERT_TRUE(CopyFile(std::string(QOR_RESOURCES_DIR) + "/Archivi/AliqIva.tab", dati + "AliqIva.tab"));
  delete ArchArticoli;
  ArchArticoli = qortest::ArchivioProva("ARTICOLI", AArticoli78, {{"Codice", 10, 1}, {"Aliquota IVA", 5, 5}}).Carica();
  ASSERT_NE(ArchArticoli, nullptr);
  ArchArticoli->DatiCampi[static_cast<size_t>(TrovaCampoDef(ArchArticoli, CampoDefAliquotaIva))].NFTAB = "AliqIva";
  const struct {
    const char* nome;
    const char* prima;      // the VAT cell when the cursor comes to it
    double destinatario;    // the recipient's VAT code for new lines (0 none)
    const char* dopoInvio;  // the cell after "50" and Enter
    bool rifiutato;         // the save names the row; "0" is typed then
    double iva, totale;
    bool inserita = false;  // a row inserted above it before the save
  } casi[] = {
      {"line at 22", "22", 0, "22", false, 22, 12.20},
      {"new line of a client at 10", "", 10, "10", false, 10, 11.00},
      {"nothing to go back to", "", 0, "", true, 0, 10.00},
      {"nothing to go back to, a row inserted above", "", 0, "", true, 0, 10.00, true},
  };
  int32_t numero = 10;
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    ModalDriver::Reset();
    DocAttivo.AnnoLavoro = 2024;
    SalvaFatturaUnaRiga(++numero, "X1", "Nuova", 22);
    StatoTestata.DocumentoInModifica = true;
    std::string dopoInvio;
    const int riga = c.inserita ? 2 : 1;
    const std::string rifiuto =
        "Errore: Riga " + std::to_string(riga) + ": il codice IVA digitato non è nella tabella IVA e la riga non ne ha un altro. Indicare il "
        "codice IVA della riga (0 se è esente). Documento non salvato.";
    qortest::Script<TFormMfat3>([&](TFormMfat3& f) {
      f.IvaDestinatario = c.destinatario;
      f.JvSg.Cells(colIva, 1) = c.prima;
      f.JvSg.Row = 1;
      f.JvSg.Col = colIva;
      f.JvSg.Cells(colIva, 1) = "50";
      uint16_t invio = VK_RETURN;
      f.JvSgKeyDown(nullptr, invio, TShiftState{});
      dopoInvio = f.JvSg.Cells(colIva, 1);
      if (c.inserita) f.InserisciRiga1Click(nullptr);
      StatoTestata.DocumentoVariato = true;
      f.SalvaEsci1->Click();
    });
    if (c.rifiutato)
      qortest::Script<TFormMfat3>([&](TFormMfat3& f) {
        f.JvSg.Row = riga;
        f.JvSg.Col = colIva;
        f.JvSg.Cells(colIva, riga) = "0";
        uint16_t invio = VK_RETURN;
        f.JvSgKeyDown(nullptr, invio, TShiftState{});
        f.SalvaEsci1->Click();
      });
    ApriDettaglioDocumento(1, 3, 0, true, true, false, true, false);
    EXPECT_EQ(ModalDriver::PendingScripts(), 0);
    EXPECT_EQ(dopoInvio, c.dopoInvio);
    const std::string messaggio =
        "Errore: Il codice IVA 50 non è nella tabella IVA: non è stato scritto. Sceglierne uno della tabella o "
        "aggiungerlo prima alla tabella.";
    const std::vector<std::string> attese =
        c.rifiutato ? std::vector<std::string>{messaggio, rifiuto} : std::vector<std::string>{messaggio};
    EXPECT_EQ(qortest::Domande(), attese);
    const Letto l = Leggi(1, numero);
    ASSERT_EQ(l.righe.size(), c.inserita ? 2u : 1u) << "the inserted row is kept empty";
    EXPECT_EQ(TogliSpazi(l.righe.back().Descrizione), "Nuova");
    EXPECT_EQ(l.righe.back().CodiceIva, c.iva);
    EXPECT_NEAR(l.testata.TotaleDocumento, c.totale, 1e-9);
  }
}

}  // namespace percorsoimpostazioni_test
