// The window "Esporta dati contabili": what it proposes for an invoice, the export and the mark on
// the header, the checks at opening, and what closing stores.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "archive/qoParMul.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "archive/qoParDoc.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "exchange/FatturaXmlProva.h"
#include "exchange/qoContab.h"
#include "exchange/qoContabForm.h"
#include "common/qoTabellForm.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/ArchivioProva.h"
#include "support/DocumentoProva.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace qoContabFin_test {

using Righe = std::vector<std::string>;

class ContabFinTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = dati;
    DocAttivo.TipoDocAttivo = 1;
    DocAttivo.AnnoLavoro = 2024;
    ParametriMulti.CodiceDittaContab = "12";
    ParametriMulti.CodFiscDittaContab = "RSSMRA80A01F205X";
    ParametriMulti.PIvaDittaContab = "12345670017";
    ParametriMulti.CodAttivitaContab = "47190";
    ParametriMulti.LungMastroContab = 3;
    UltConti.ContabCartella = dati;
    qortest::ArchivioProva c("CLIENTI", AClienti7,
                             {{"Ragione Sociale", 30, 1}, {"CODICE", 6, 8}, {"Partita IVA", 11, 9}, {"Codice Fiscale", 16, 10}});
    c.CodiceRecordMinimo().NumeroArchivio(1);
    c.ElementoCampi({"Rossi Mario", "C050", "12345670017", ""});
    ArchClienti = c.InMemoria();
    qortest::ArchivioProva fo("FORNITORI", AFornitori7,
                              {{"Ragione Sociale", 30, 1}, {"CODICE", 6, 8}, {"Partita IVA", 11, 9}, {"Codice Fiscale", 16, 10}});
    fo.CodiceRecordMinimo().NumeroArchivio(2);
    fo.ElementoCampi({"Ferri Spa", "F020", "01234560019", ""});
    ArchFornitori = fo.InMemoria();
  }
  void TearDown() override {
    if (articoliPrima) ArchArticoli = *articoliPrima;
    delete ArchClienti;
    ArchClienti = nullptr;
    delete ArchFornitori;
    ArchFornitori = nullptr;
    ArchiviTest::TearDown();
  }
  // The items' VAT field names the VAT table, as an installation's does, and the table holds voci.
  void TabellaIva(const std::vector<std::pair<double, std::string>>& voci) {
    qortest::ArticoliConTabellaIva(articoliIva);
    if (!articoliPrima) articoliPrima = ArchArticoli;
    ArchArticoli = &articoliIva;
    qortest::ScriviTabellaIva(dati, voci);
  }
  RecArchivio articoliIva;
  std::optional<RecArchivio*> articoliPrima;
  // A line of a document of the tables below: description, quantity, price, VAT code, category.
  struct Linea {
    std::string descrizione;
    double quantita, prezzo, iva;
    int categoria = 3;
  };
  // Document `numero` of the current kind for counterpart 1, totalled as the detail window
  // totals it; the total it makes is checked against `totale` (hand-worked).
  static void Documento(int32_t numero, const std::vector<Linea>& linee, const char* totale,
                        std::function<void(RecTestataDoc&)> testata = {}) {
    qortest::DocumentoProva d(numero);
    d.Destinatario(1, "Rossi Mario").NumeroStampato().Data(10, 3, 2024);
    for (const Linea& l : linee) d.Riga({"A", l.quantita, l.prezzo, l.descrizione});
    ASSERT_TRUE(d.Salva());
    size_t i = 0;
    for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc, ++i) {
      r->Riga.CodiceIva = linee[i].iva;
      r->Riga.CategoriaC = linee[i].categoria;
    }
    if (testata) testata(TestataDoc);
    CalcolaTotaliDocumento();
    ASSERT_EQ(TogliSpazi(FormattaNumero(ParametriSys.FormatoImporti, false, TestataDoc.TotaleDocumento)), totale);
    ASSERT_TRUE(SalvaDocumento(false));
  }
  // The records of "IMPMGX.txt" as the accounting program reads them, one text a record:
  //   "T <document total> <registration total> <document total again>"
  //   "M <kind> <account> <D|A> <amount>"
  //   "I <taxable> <VAT code> <VAT>"
  // amounts as written (16 characters, trailing sign).
  Righe Letti() const {
    Righe out;
    for (const std::string& r : qortest::ReadLines(dati + "IMPMGX.txt")) {
      if (r.empty()) continue;
      if (r[0] == 'T') {
        EXPECT_EQ(r.size(), 1010u);
        out.push_back("T " + r.substr(355, 16) + " " + r.substr(371, 16) + " " + r.substr(730, 16));
      } else if (r[0] == 'M') {
        EXPECT_EQ(r.size(), 179u);
        out.push_back("M " + r.substr(1, 1) + " " + TogliSpazi(r.substr(2, 30)) + " " + r.substr(112, 1) + " " +
                      r.substr(113, 16));
      } else if (r[0] == 'I') {
        EXPECT_EQ(r.size(), 150u);
        out.push_back("I " + r.substr(1, 16) + " " + TogliSpazi(r.substr(17, 30)) + " " + r.substr(87, 16));
      }
    }
    return out;
  }
  // Exports document `numero` as proposed, the accounts of category 3 and of the VAT known from
  // an earlier export; `vista` sees the window first. The questions asked are answered yes.
  static void EsportaProposta(int32_t numero, std::function<void(TFormContab&)> vista) {
    ParametriMulti.ContiCategoriaDOk = true;
    const bool vendita = DocumentoVendita();
    RecTabellaConti t;
    t.Conto[3] = vendita ? "04/01" : "05/01";
    t.Descrizione[3] = vendita ? "Ricavi" : "Acquisti";
    ASSERT_TRUE(SalvaTabellaConti(vendita, t));
    qortest::Script<TFormContab>([&](TFormContab& f) {
      vista(f);
      qortest::Rispondi(true);  // "Confermi registrazione su ..."
      f.BitBtn_Esporta.Click();
      if (f.ModalResult == mrNone) f.ModalResult = mrCancel;
    });
    EsportaContabilita(std::to_string(numero));
  }
  // Invoice 12 of client 1 with one line per category given (amount 10 each).
  static void Fattura(const std::vector<int>& categorie, int32_t cliente = 1) {
    qortest::DocumentoProva d(12);
    d.Destinatario(cliente, "Rossi Mario").NumeroStampato().Data(10, 2, 2024).Testata([&](RecTestataDoc& t) {
      t.TotaleDocumento = 12.2 * static_cast<double>(categorie.size());
      t.ImponibileIva[0] = 10.0 * static_cast<double>(categorie.size());
      t.CodiceIva[0] = 22;
    });
    for (size_t i = 0; i < categorie.size(); ++i) d.Riga({"A" + std::to_string(i), 1, 10});
    ASSERT_TRUE(d.Salva());
    int i = 0;
    for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) r->Riga.CategoriaC = categorie[static_cast<size_t>(i++)];
    ASSERT_TRUE(SalvaDocumento(false));
  }
  static bool Esporta(std::function<void(TFormContab&)> fn) {
    qortest::Script<TFormContab>(fn);
    return EsportaContabilita("12");
  }
};

TEST_F(ContabFinTest, ASaleIsProposedExportedAndMarked) {
  Fattura({3});
  const bool esportato = Esporta([](TFormContab& f) {
    EXPECT_EQ(f.Caption, "Esporta i dati contabili della fattura di vendita n.12/2024");
    EXPECT_EQ(f.PageControl1.ActivePageIndex(), 0);
    EXPECT_EQ(f.Edit1.Text, "3");
    EXPECT_EQ(f.Edit2.Text, "Fattura di vendita Rossi Mario");
    EXPECT_EQ(f.Edit3.Text, "12");
    EXPECT_EQ(f.Edit5.Text, "C050");
    EXPECT_EQ(f.Edit7.Text, "12345670017");
    EXPECT_EQ(f.ContoDare[0].Text, "03/C050");
    EXPECT_EQ(f.ContoAvere[0].Text, "");
    EXPECT_EQ(f.ContoAvere[1].Text, "02/10/001");
    EXPECT_EQ(f.DescrizioneConto[1].Text, "Iva Vendite");
    EXPECT_EQ(f.Importo[2].Text, "10,00");
    EXPECT_EQ(f.CodiceIva[0].Text, "22");
    EXPECT_EQ(f.Aliquota[0].Text, "22");
    EXPECT_EQ(f.Imposta[0].Text, "2,20");
    // The revenue row has no account yet: as written, debits 12,20 against credits 2,20.
    EXPECT_TRUE(f.Label_Sbil.Visible);
    EXPECT_EQ(f.Edit63.Text, "10,00");
    f.ContoAvere[2].Text = "04/01";
    EXPECT_FALSE(f.Label_Sbil.Visible) << "12,20 = 10,00 + 2,20";
    qortest::Rispondi(true);
    f.BitBtn_Esporta.Click();
  });
  EXPECT_TRUE(esportato);
  const Righe d = qortest::Domande();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[1], "Documento registrato. Aggiornati: " + dati + "IMPCFMGX.txt e " + dati + "IMPMGX.txt");
  EXPECT_EQ(qortest::ReadLines(dati + "IMPMGX.txt").size(), 5u) << "T, three M, one I";
  DocAttivo.NumDocAttivo = 12;
  ASSERT_TRUE(LeggiTestataDocumento());
  EXPECT_EQ(TestataDoc.EsportatoContabilita, 1);
  // Closing stored the accounts: category 3 and the fixed part of the counterpart's.
  const RecTabellaConti t = CaricaTabellaConti(true);
  EXPECT_EQ(t.Conto[3], "04/01");
  EXPECT_EQ(t.ParteFissa, "03/");
}

// With prices including VAT the accountant gets the VAT the invoice billed: 1 x 10,01 at 22 % is
// 8,20 of revenue and 1,81 of VAT against 10,01 from the client (the rate on 8,20 would give
// 1,80, and the entry would not balance).
TEST_F(ContabFinTest, PricesWithVatGiveTheVatTheInvoiceBilled) {
  ParametriSys.PrezziIvaCompresaOk = true;
  qortest::DocumentoProva d(12);
  d.Destinatario(1, "Rossi Mario").NumeroStampato().Data(10, 2, 2024);
  d.Riga({.codice = "A1", .quantita = 1, .prezzo = 10.01, .descrizione = "A1", .iva = 22});
  ASSERT_TRUE(d.Totali().Salva());
  Esporta([](TFormContab& f) {
    EXPECT_EQ(f.Imponibile[0].Text, "8,20");
    EXPECT_EQ(f.Imposta[0].Text, "1,81");
    EXPECT_EQ(f.Importo[2].Text, "8,20");
    f.ContoAvere[2].Text = "04/01";
    EXPECT_FALSE(f.Label_Sbil.Visible) << "10,01 = 8,20 + 1,81";
    f.ModalResult = mrCancel;
  });
}

// Invoice 12 of series A and invoice 12 of series B of one year go to the accountant as two
// numbers: the document number as issued ("12", "12/B", as the e-invoice's), the protocol the
// number alone in its zero-filled field.
TEST_F(ContabFinTest, TheNumberAsIssuedCarriesItsSeries) {
  const struct {
    int serie;
    const char* numero;
  } casi[] = {{0, "12"}, {1, "12/B"}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.numero);
    ImpostaBollettario(c.serie);
    Fattura({3});
    EXPECT_TRUE(Esporta([&](TFormContab& f) {
      EXPECT_EQ(f.Edit3.Text, c.numero);
      EXPECT_EQ(f.Edit4.Text, "12");
      f.ContoAvere[2].Text = "04/01";
      qortest::Rispondi(true);
      f.BitBtn_Esporta.Click();
    }));
  }
  ImpostaBollettario(0);
  std::vector<std::string> t;
  for (const std::string& r : qortest::ReadLines(dati + "IMPMGX.txt"))
    if (!r.empty() && r[0] == 'T') t.push_back(r);
  ASSERT_EQ(t.size(), 2u);
  // Positions 183 (30 characters) and 243 (5), counted from 1.
  EXPECT_EQ(t[0].substr(182, 30), "12                            ");
  EXPECT_EQ(t[1].substr(182, 30), "12/B                          ");
  EXPECT_EQ(t[0].substr(242, 5), "00012");
  EXPECT_EQ(t[1].substr(242, 5), "00012");
}

TEST_F(ContabFinTest, ACounterpartNotInTheArchiveOpensNothing) {
  Fattura({1}, 7);
  EXPECT_FALSE(EsportaContabilita("12"));
  EXPECT_EQ(qortest::Domande(), Righe{"Errore: Cliente non trovato"});
}

TEST_F(ContabFinTest, MissingCompanyParametersOpenTheirPage) {
  Fattura({1});
  ParametriMulti.CodAttivitaContab = "";
  Esporta([](TFormContab& f) {
    EXPECT_EQ(f.PageControl1.ActivePageIndex(), 1) << "the company parameters first";
    f.BitBtn_Chiudi.Click();
  });
  EXPECT_EQ(qortest::Domande(), Righe{"Errore: Inserire i parametri Ditta"});
}

// Five invoices as the detail window totals them, exported: the M records actually written add up
// debits against credits. Lines: 1 x 100,00 of category 3 and 2 x 50,00 of category 5 at 22 %
// (200,00 taxable, 44,00 VAT), or, for the header discount, three lines of 1 x 10,58 of category 3.
TEST_F(ContabFinTest, TheRegistrationWrittenBalancesOrIsConfirmed) {
  ParametriMulti.ContiCategoriaDOk = true;
  struct Caso {
    const char* nome;
    bool tre;                                   // the three lines of 10,58
    bool sommaSconti;                           // "Sommare gli sconti testata a quelli dettaglio doc."
    std::function<void(RecTestataDoc&)> testata;
    const char* totale;                         // the document total the detail window makes
    std::vector<std::string> categorie;         // rows 3 on, as proposed
    const char* dare;                           // debits and credits of the records written
    const char* avere;
    bool chiesto;                               // unbalanced: asked before writing
  };
  const Caso casi[] = {
      // 210,00 + 46,20; the transport shared 5,00 / 5,00 over the two categories.
      {"trasporto", false, true, [](RecTestataDoc& t) { t.SpeseTrasporto = 10, t.IvaTrasporto = 22; }, "256,20",
       {"105,00", "105,00"}, "256,20", "256,20", false},
      // 244,00 less 12,20 is 5 % off: 190,00 + 41,80.
      {"sconto forfettario", false, false, [](RecTestataDoc& t) { t.ScontoForfettario = 12.2; }, "231,80",
       {"95,00", "95,00"}, "231,80", "231,80", false},
      // Each line 10,58 less 3 % is 10,2626, taken as 10,26: 30,78 + 6,77 (30,78 x 22 % = 6,7716).
      {"sconto testata", true, true, [](RecTestataDoc& t) { t.Sconto1 = 3; }, "37,55", {"30,78"}, "37,55", "37,55",
       false},
      // 200,00 + 44,00 + 2,00 exempt: the stamp duty has no row.
      {"bollo", false, true, [](RecTestataDoc& t) { t.SpeseBolli = 2; }, "246,00", {"100,00", "100,00"}, "246,00",
       "244,00", true},
      // 200,00 + 44,00 less 20 % of 200,00 withheld.
      {"ritenuta", false, true, [](RecTestataDoc& t) { t.PercRitenuta = 20; }, "204,00", {"100,00", "100,00"},
       "204,00", "244,00", true},
  };
  ParametriDocumento.GestisciRitenuta = true;
  int32_t numero = 20;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    ParametriSys.SommaScontiTestataOk = c.sommaSconti;
    qortest::DocumentoProva d(++numero);
    d.Destinatario(1, "Rossi Mario").NumeroStampato().Data(10, 2, 2024);
    if (c.tre)
      for (int i = 0; i < 3; ++i) d.Riga({"B" + std::to_string(i), 1, 10.58});
    else
      d.Riga({"A1", 1, 100}).Riga({"A2", 2, 50});
    ASSERT_TRUE(d.Salva());
    int n = 0;
    for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc, ++n) {
      r->Riga.CodiceIva = 22;
      r->Riga.CategoriaC = c.tre || n == 0 ? 3 : 5;
    }
    c.testata(TestataDoc);
    CalcolaTotaliDocumento();
    ASSERT_EQ(TogliSpazi(FormattaNumero(ParametriSys.FormatoImporti, false, TestataDoc.TotaleDocumento)), c.totale);
    ASSERT_TRUE(SalvaDocumento(false));

    const std::string file = dati + "IMPMGX.txt";
    for (bool conferma : {false, true}) {
      if (!c.chiesto && !conferma) continue;
      DeleteFile(file);
      ModalDriver::Reset();
      std::vector<std::string> proposte;
      qortest::Script<TFormContab>([&](TFormContab& f) {
        for (int r = 2; r < TFormContab::kRigheMovimento; ++r)
          if (TestoNonVuoto(f.Importo[r].Text)) {
            proposte.push_back(f.Importo[r].Text);
            f.ContoAvere[r].Text = "04/0" + std::to_string(r);  // the revenue accounts, as the user gives them
          }
        EXPECT_EQ(f.Label_Sbil.Visible, c.chiesto) << "the VAT register against the total";
        if (c.chiesto) qortest::Rispondi(conferma);
        if (conferma) qortest::Rispondi(true);  // "Confermi registrazione su ..."
        f.BitBtn_Esporta.Click();
        if (f.ModalResult == mrNone) f.ModalResult = mrCancel;
      });
      EsportaContabilita(std::to_string(numero));
      EXPECT_EQ(proposte, c.categorie);
      const Righe domande = qortest::Domande();
      const bool chiesto = !domande.empty() && domande[0].find("Registrazione non bilanciata: Dare ") == 0;
      EXPECT_EQ(chiesto, c.chiesto) << (domande.empty() ? "" : domande[0]);
      if (!conferma) {
        EXPECT_FALSE(FileExists(file)) << "stopped: nothing written";
        continue;
      }
      // The M records as the accounting program reads them: side at 113, amount at 114.
      long long dare = 0, avere = 0;
      for (const std::string& riga : qortest::ReadLines(file)) {
        if (riga.empty() || riga[0] != 'M') continue;
        ASSERT_EQ(riga.size(), 179u);
        const std::string importo = riga.substr(113, 16);
        const long long centesimi = std::stoll(importo.substr(0, 12)) * 100 + std::stoll(importo.substr(13, 2));
        (riga[112] == 'D' ? dare : avere) += importo[15] == '-' ? -centesimi : centesimi;
      }
      auto Testo = [](long long centesimi) {
        return FormattaNumero(ParametriSys.FormatoImporti, false, static_cast<double>(centesimi) / 100);
      };
      EXPECT_EQ(TogliSpazi(Testo(dare)), c.dare);
      EXPECT_EQ(TogliSpazi(Testo(avere)), c.avere);
    }
  }
}

// More than four categories: row 7 gathers them, says so, and stores no account for them.
TEST_F(ContabFinTest, MoreThanFourCategories) {
  Fattura({1, 2, 3, 4, 5, 6});
  RecTabellaConti t;
  t.Conto[6] = "06/06";
  ASSERT_TRUE(SalvaTabellaConti(true, t));
  Esporta([](TFormContab& f) {
    EXPECT_EQ(f.Importo[6].Text, "20,00");
    EXPECT_EQ(f.ContoAvere[6].Text, "") << "no single account for two categories";
    f.ContoAvere[6].Text = "07/99";
    f.BitBtn_Chiudi.Click();
  });
  EXPECT_EQ(qortest::Domande(), Righe{"Errore: Le categorie 5, 6 sono raccolte nella riga 7: indicarne il conto"});
  EXPECT_EQ(CaricaTabellaConti(true).Conto[6], "06/06");
  EXPECT_FALSE(FileExists(dati + "IMPMGX.txt")) << "closing writes no registration";
}

TEST_F(ContabFinTest, CategoryOptionOffGathersAllUnderCategoryOne) {
  ParametriMulti.ContiCategoriaDOk = false;
  Fattura({3, 9});
  Esporta([](TFormContab& f) {
    EXPECT_EQ(f.Importo[2].Text, "20,00");
    EXPECT_EQ(f.Importo[3].Text, "");
    f.ContoAvere[2].Text = "04/01";
    f.SpinEdit1.Value = 0;
    f.BitBtn_Chiudi.Click();
  });
  const RecTabellaConti t = CaricaTabellaConti(true);
  EXPECT_EQ(t.Conto[1], "04/01");
  EXPECT_EQ(t.ParteFissa, "") << "length 0: the default returns next time";
  EXPECT_EQ(ParametriMulti.LungMastroContab, 0);
}

// Double clicks open the code tables; a VAT code chosen brings its description.
TEST_F(ContabFinTest, CodeTables) {
  Fattura({1});
  qortest::WriteFileBytes(dati + "CntCodIVA.tab", qortest::JoinLines({"22", "Iva 22%", "10", "Iva 10%"}));
  qortest::WriteFileBytes(dati + "Cnt_01.tab", qortest::JoinLines({"03/00050", "Clienti"}));
  std::vector<std::string> titoli;
  qortest::Script<TFormTabell>(
      [&](TFormTabell& t) {
        titoli.push_back(t.Caption);
        t.StringGrid1_Vis.Row = titoli.size() == 1 ? 2 : 1;
        t.BitBtn_Ok.Click();
      },
      2);
  Esporta([](TFormContab& f) {
    f.CodiceIva[1].DblClick();
    EXPECT_EQ(f.CodiceIva[1].Text, "10");
    EXPECT_EQ(f.DescrizioneIva[1].Text, "Iva 10%");
    f.ContoDare[3].DblClick();
    EXPECT_EQ(f.ContoDare[3].Text, "03/00050");
    f.BitBtn_Chiudi.Click();
  });
  EXPECT_EQ(titoli, (std::vector<std::string>{"Tabella Codici IVA", "Tabella Conto Dare"}));
}

// A credit note goes to the accountant as a credit: every amount of its T, M and I records
// negative (trailing "-"), the accounts in the columns of an invoice; an invoice of the same figures
// stays as it was. 50,00 at 22 %: VAT 11,00, total 61,00.
TEST_F(ContabFinTest, ACreditNoteIsACreditThroughout) {
  struct Caso {
    const char* nome;
    int tipo;  // 1 sales, 5 purchases
    bool nota;
    const char* totale;       // Edit8 and the counterpart's row as the window shows them
    Righe record;             // IMPMGX.txt, record by record
  };
  const Caso casi[] = {
      {"fattura di vendita", 1, false, "61,00",
       {"T 000000000061,00+ 000000000061,00+ 000000000061,00+", "M C 03/C050 D 000000000061,00+",
        "M G 02/10/001 A 000000000011,00+", "M G 04/01 A 000000000050,00+",
        "I 000000000050,00+ 22 000000000011,00+"}},
      {"nota di credito di vendita", 1, true, "-61,00",
       {"T 000000000061,00- 000000000061,00- 000000000061,00-", "M C 03/C050 D 000000000061,00-",
        "M G 02/10/001 A 000000000011,00-", "M G 04/01 A 000000000050,00-",
        "I 000000000050,00- 22 000000000011,00-"}},
      {"fattura di acquisto", 5, false, "61,00",
       {"T 000000000061,00+ 000000000061,00+ 000000000061,00+", "M F 03/F020 A 000000000061,00+",
        "M G 02/10/001 D 000000000011,00+", "M G 05/01 D 000000000050,00+",
        "I 000000000050,00+ 22 000000000011,00+"}},
      {"nota di credito di acquisto", 5, true, "-61,00",
       {"T 000000000061,00- 000000000061,00- 000000000061,00-", "M F 03/F020 A 000000000061,00-",
        "M G 02/10/001 D 000000000011,00-", "M G 05/01 D 000000000050,00-",
        "I 000000000050,00- 22 000000000011,00-"}},
  };
  int32_t numero = 2;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    DocAttivo.TipoDocAttivo = c.tipo;
    DeleteFile(dati + "IMPMGX.txt");
    ModalDriver::Reset();
    ++numero;
    Documento(numero, {{"Viti", 1, 50, 22}}, "61,00", [&](RecTestataDoc& t) { t.NotaCredito = c.nota; });
    std::string totale, controparte, iva, ricavo, imponibile, imposta;
    bool sbilancio = true;
    EsportaProposta(numero, [&](TFormContab& f) {
      totale = f.Edit8.Text, controparte = f.Importo[0].Text, iva = f.Importo[1].Text, ricavo = f.Importo[2].Text;
      imponibile = f.Imponibile[0].Text, imposta = f.Imposta[0].Text;
      sbilancio = f.Label_Sbil.Visible;
    });
    const std::string meno = c.nota ? "-" : "";
    // The window shows what the file will hold.
    EXPECT_EQ(totale, c.totale);
    EXPECT_EQ(controparte, c.totale);
    EXPECT_EQ(iva, meno + "11,00");
    EXPECT_EQ(ricavo, meno + "50,00");
    EXPECT_EQ(imponibile, meno + "50,00");
    EXPECT_EQ(imposta, meno + "11,00");
    EXPECT_FALSE(sbilancio);
    EXPECT_EQ(Letti(), c.record) << qortest::JoinLines(qortest::Domande());
  }
}

// Gifts and amounts at code 0: the entry balances to the cent and the window shows no imbalance.
// A gift's value is in the VAT row (the base of its VAT, charged to the client) but no revenue; a
// gift at code 0 is neither billed nor revenue; what is billed at code 0 has its VAT line, code
// "0"; the gifts' value the client does not pay is taken off by a VAT line of its own, negative, at
// the code excluded by art. 15 (2200, N1), as the e-invoice states it: the VAT lines add up to the
// invoice's taxable and total. The nature codes 1000 (N4) and 2100 (N2.1) carry no rate and are
// written without a thousands mark.
TEST_F(ContabFinTest, GiftsAndCodeZeroBalance) {
  ParametriSys.IvaOmaggiOk = true;
  TabellaIva({{22, "Aliquota ordinaria"}, {10, "Aliquota ridotta"}, {0, "Esente"},
                                   {1000, "N4 esenti art. 10"}, {2100, "N2.1 non soggette art. 7"},
                                   {2200, "N1 escluse art. 15 DPR 633/72"}});
  ParametriSys.SommaScontiTestataOk = true;
  struct Caso {
    const char* nome;
    std::vector<Linea> linee;
    const char* totale;  // hand-worked
    Righe record;
    std::vector<std::string> aliquote;  // the window's percentage fields of the VAT rows
  };
  const Caso casi[] = {
      // 100,00 + gift 10,00, both at 22 %: VAT 22 % of 110,00 = 24,20; total 100,00 + 24,20;
      // VAT lines 110,00 - 10,00 + 24,20.
      {"omaggio al 22",
       {{"Viti", 1, 100, 22}, {"Omaggio chiave", 1, 10, 22}},
       "124,20",
       {"T 000000000124,20+ 000000000124,20+ 000000000124,20+", "M C 03/C050 D 000000000124,20+",
        "M G 02/10/001 A 000000000024,20+", "M G 04/01 A 000000000100,00+",
        "I 000000000110,00+ 22 000000000024,20+", "I 000000000010,00- 2200 000000000000,00+"},
       {"22", "", "", ""}},
      // The same and a gift of 30,00 at code 0: not billed, no revenue; its VAT line carries it
      // as the register's exempt column does (the 22 % gift stands in the 22 % line the same way).
      {"omaggio al 22 e a codice 0",
       {{"Viti", 1, 100, 22}, {"Omaggio chiave", 1, 10, 22}, {"Omaggio metro", 1, 30, 0}},
       "124,20",
       {"T 000000000124,20+ 000000000124,20+ 000000000124,20+", "M C 03/C050 D 000000000124,20+",
        "M G 02/10/001 A 000000000024,20+", "M G 04/01 A 000000000100,00+",
        "I 000000000110,00+ 22 000000000024,20+", "I 000000000030,00+ 0 000000000000,00+",
        "I 000000000040,00- 2200 000000000000,00+"},
       {"22", "", "", ""}},
      // 100,00 at 22 %, gifts of 10,00 at 22 % and 20,00 at code 0: VAT rows 110,00 / 24,20 and
      // 20,00 at code 0 (the register's exempt 20,00); client 124,20 = VAT 24,20 + revenue 100,00.
      {"omaggio al 22 e 20,00 a codice 0",
       {{"Viti", 1, 100, 22}, {"Omaggio chiave", 1, 10, 22}, {"Omaggio nastro", 1, 20, 0}},
       "124,20",
       {"T 000000000124,20+ 000000000124,20+ 000000000124,20+", "M C 03/C050 D 000000000124,20+",
        "M G 02/10/001 A 000000000024,20+", "M G 04/01 A 000000000100,00+",
        "I 000000000110,00+ 22 000000000024,20+", "I 000000000020,00+ 0 000000000000,00+",
        "I 000000000030,00- 2200 000000000000,00+"},
       {"22", "", "", ""}},
      // 80,00 at code 0 + 30,00 at N4 + 40,00 at N2.1: 150,00, no VAT; code 0 in the first free row.
      {"codice 0 e nature",
       {{"Libro", 1, 80, 0}, {"Servizio", 1, 30, 1000}, {"Trasporto", 1, 40, 2100}},
       "150,00",
       {"T 000000000150,00+ 000000000150,00+ 000000000150,00+", "M C 03/C050 D 000000000150,00+",
        "M G 02/10/001 A 000000000000,00+", "M G 04/01 A 000000000150,00+",
        "I 000000000030,00+ 1000 000000000000,00+", "I 000000000040,00+ 2100 000000000000,00+",
        "I 000000000080,00+ 0 000000000000,00+"},
       {"", "", "", ""}},
      // 100,00 at 22 % less 10 % in the header: 90,00 + 19,80; a gift of 20,00 at 10 % less 10 %:
      // 18,00, VAT 1,80 charged. Total 90,00 + 19,80 + 1,80.
      {"omaggio al 10 con sconto testata",
       {{"Viti", 1, 100, 22}, {"Omaggio colla", 1, 20, 10}},
       "111,60",
       {"T 000000000111,60+ 000000000111,60+ 000000000111,60+", "M C 03/C050 D 000000000111,60+",
        "M G 02/10/001 A 000000000021,60+", "M G 04/01 A 000000000090,00+",
        "I 000000000090,00+ 22 000000000019,80+", "I 000000000018,00+ 10 000000000001,80+",
        "I 000000000018,00- 2200 000000000000,00+"},
       {"22", "10", "", ""}},
  };
  int32_t numero = 40;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    DeleteFile(dati + "IMPMGX.txt");
    ModalDriver::Reset();
    ++numero;
    Documento(numero, c.linee, c.totale,
              [&](RecTestataDoc& t) { t.Sconto1 = std::string(c.nome).find("sconto") != std::string::npos ? 10 : 0; });
    bool sbilancio = true;
    std::vector<std::string> aliquote;
    EsportaProposta(numero, [&](TFormContab& f) {
      sbilancio = f.Label_Sbil.Visible;
      for (const TEdit& e : f.Aliquota) aliquote.push_back(e.Text);
    });
    EXPECT_FALSE(sbilancio) << "a balanced entry shows no imbalance";
    EXPECT_EQ(aliquote, c.aliquote);
    const Righe domande = qortest::Domande();
    ASSERT_FALSE(domande.empty());
    EXPECT_EQ(domande[0].find("Registrazione non bilanciata"), std::string::npos) << domande[0];
    EXPECT_EQ(Letti(), c.record);
  }
}

// A VAT table with no code of nature N1 (as a new installation's): the gifts' value not billed is
// never merged into the exempt row at code 0; it has a row of its own at code "N1", so that each
// invoice's VAT rows list what the register and the e-invoice list, and add up to its total.
TEST_F(ContabFinTest, GiftsNotBilledStandAtN1WithoutAnN1CodeInTheTable) {
  ParametriSys.IvaOmaggiOk = true;
  TabellaIva({{22, "Aliquota ordinaria"}, {0, "Esente"}, {1000, "N4 esenti art. 10"}});
  struct Caso {
    const char* nome;
    std::vector<Linea> linee;
    const char* totale;
    Righe iva;  // the I records, hand-worked
  };
  const Caso casi[] = {
      // 110,00 at 22 % / 24,20, 20,00 exempt, 30,00 not billed: 110 + 24,20 + 20 - 30 = 124,20.
      {"A/4",
       {{"Viti", 1, 100, 22}, {"Omaggio chiave", 1, 10, 22}, {"Omaggio nastro", 1, 20, 0}},
       "124,20",
       {"I 000000000110,00+ 22 000000000024,20+", "I 000000000020,00+ 0 000000000000,00+",
        "I 000000000030,00- N1 000000000000,00+"}},
      // 110,00 at 22 % / 24,20, 10,00 not billed: 124,20.
      {"A/8",
       {{"Viti", 1, 100, 22}, {"Omaggio chiave", 1, 10, 22}},
       "124,20",
       {"I 000000000110,00+ 22 000000000024,20+", "I 000000000010,00- N1 000000000000,00+"}},
  };
  int32_t numero = 70;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    DeleteFile(dati + "IMPMGX.txt");
    ModalDriver::Reset();
    Documento(++numero, c.linee, c.totale);
    std::vector<std::string> descrizioni;
    EsportaProposta(numero, [&](TFormContab& f) {
      for (const TEdit& e : f.DescrizioneIva) descrizioni.push_back(e.Text);
    });
    Righe iva;
    for (const std::string& l : Letti())
      if (l.rfind("I ", 0) == 0) iva.push_back(l);
    EXPECT_EQ(iva, c.iva);
    EXPECT_NE(std::find(descrizioni.begin(), descrizioni.end(), "N1 escluse art. 15 DPR 633/72"), descrizioni.end());
  }
}

// The register lists an invoice's exempt part from its header's exempt total: with a gift at code
// 0 that total holds the gift, and the export's code-0 line above carries the same figure.
TEST_F(ContabFinTest, TheExemptTotalTheRegisterListsHoldsACodeZeroGift) {
  ParametriSys.IvaOmaggiOk = true;
  Documento(60, {{"Viti", 1, 100, 22}, {"Omaggio chiave", 1, 10, 22}, {"Omaggio nastro", 1, 20, 0}}, "124,20");
  DocAttivo.NumDocAttivo = 60;
  ASSERT_TRUE(LeggiTestataDocumento());
  EXPECT_EQ(TogliSpazi(FormattaNumero(ParametriSys.FormatoImporti, false, TestataDoc.TotaleEsente)), "20,00");
}

// Four rates and an amount at code 0: no row is free for it, and the window says so. The window's
// imbalance follows the entry: a revenue row left without its account shows it, and giving the
// account takes it away.
TEST_F(ContabFinTest, NoFreeVatRowIsToldAndTheImbalanceFollowsTheEntry) {
  // 10,00 at 22, 10 and 4 %, 10,00 at N4 (1000), 5,00 at code 0: 40,00 + 3,60 + 5,00.
  Documento(50, {{"A", 1, 10, 22}, {"B", 1, 10, 10}, {"C", 1, 10, 4}, {"D", 1, 10, 1000}, {"E", 1, 5, 0}}, "48,60");
  bool sbilancio = false;
  std::string mostrato;
  qortest::Script<TFormContab>([&](TFormContab& f) {
    EXPECT_TRUE(f.Label_Sbil.Visible) << "the revenue row has no account yet";
    EXPECT_EQ(f.Edit63.Text, "45,00") << "debits 48,60, credits 3,60";
    f.ContoAvere[2].Text = "04/01";
    sbilancio = f.Label_Sbil.Visible;
    mostrato = f.Edit63.Text;
    f.BitBtn_Chiudi.Click();
  });
  EsportaContabilita("50");
  EXPECT_FALSE(sbilancio) << mostrato;
  EXPECT_EQ(qortest::Domande(),
            Righe{"Errore: Le quattro righe IVA sono occupate dalle aliquote: l'importo esente (codice 0) di 5,00 "
                  "non ha una riga IVA, indicarlo a parte"});
}

}  // namespace qoContabFin_test
