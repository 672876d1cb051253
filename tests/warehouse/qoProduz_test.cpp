// The bill of materials editor over a small items archive and real bill files: typing in the grid,
// the totals, saving into the item or a line's copy, the refusal of a bill that holds its own
// product, the item list files and the name lock held by another station.
#include "platform/ui/Dialogs.h"
#include "warehouse/qoProduz.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "archive/qoArcEle.h"
#include "archive/qoParUltStampe.h"
#include "archive/qoArcRec.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoServAnag.h"
#include "archive/qoServMag.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglProd.h"
#include "common/qoGlobLog.h"
#include "common/qoUtilGr.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/HelpHtml.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "platform/gfx/Graphics.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "support/ArchivioProva.h"
#include "support/Finestre.h"
#include "support/Postazioni.h"
#include "support/Processi.h"
#include "support/TestEnv.h"
#include "warehouse/qoProduzForm.h"

namespace qoProduz_test {

using Valori = std::vector<std::string>;

//                      code    descr        um    qta   ultimo  storico medio  peso   data  composto
const Valori kP = {"P1", "Prodotto",   "PZ", "0",  "",     "",     "",    "",    "",   "N"};
const Valori kV = {"V1", "Vite",       "PZ", "50", "2,00", "3,00", "4,00", "0,10", "",  "N"};
const Valori kD = {"D1", "Dado",       "KG", "50", "1,00", "1,50", "1,20", "0,50", "",  "N"};
const Valori kS = {"S1", "Semilavorato", "PZ", "5", "7,00", "",    "",    "1,00", "",   "N"};

class ProduzTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = dati;
    SetClock(EncodeDate(2026, 5, 4) + EncodeTime(9, 0, 0, 0));
    AggiornaDataOggi();
    qortest::ArchivioProva a("ARTICOLI", AArticoli78,
                             {{"Codice Articolo", 10, 1},
                              {"Descrizione", 20, 3},
                              {"Unita", 2, 4},
                              {"Quantita", 8, 22, true},
                              {"Costo Ultimo", 8, 28, true},
                              {"Costo Storico", 8, 31, true},
                              {"Costo Medio", 8, 52, true},
                              {"Peso", 8, 48, true, 13},
                              {"Data Ultima", 10, 24},
                              {"Composto", 1, 59}});
    for (const Valori* v : {&kP, &kV, &kD, &kS}) a.Elemento(*v);
    ASSERT_TRUE(a.Scrivi());
    ArchArticoli = a.Carica();
    ParametriSys.FormatoCosti = ParametriSys.FormatoQuantita = 12;
  }
  void TearDown() override { ArchiviTest::TearDown(); }

  static bool Mostrato(const std::string& testo) {
    const std::vector<std::string> d = qortest::Domande();
    return std::find(d.begin(), d.end(), testo) != d.end();
  }
  static ELEM* E(const std::string& codice) { return CercaArticolo(codice, 1); }
  static std::string Campo(const std::string& codice, int d) {
    // Read back from the record file, as another window would.
    std::string t, s;
    EXPECT_TRUE(ApriArchivio(ArchArticoli, true, true));
    LeggiAnagrafica(ArchArticoli, E(codice)->NUM_REC, t);
    CHIUDI_ARC_REC(ArchArticoli);
    EstraiCampoDef(ArchArticoli, t, d, s);
    return TogliSpazi(s);
  }
  // A stored bill: code and quantity of each component.
  static void Distinta(const std::string& prodotto, const std::vector<std::pair<std::string, float>>& righe) {
    LiberaDistinta();
    for (const auto& [c, q] : righe) {
      RecDistinta d;
      d.Codice = c;
      d.Quantita = q;
      Distinte.ListaComponenti.Aggiungi(d, E(c));
    }
    ASSERT_TRUE(SalvaDistinta(E(prodotto)->CodiceInt));
    LiberaDistinta();
  }
  static std::vector<std::string> Codici() {
    std::vector<std::string> v;
    for (RecComponente* c = Distinte.ListaComponenti.PrimoComponente; c; c = c->Psucc)
      v.push_back(c->Dati.Codice + " " + FormattaNumero(12, false, c->Dati.Quantita));
    return v;
  }
  static std::vector<std::string> Caricata(const std::string& prodotto) {
    CaricaDistinta(E(prodotto)->CodiceInt, false);
    return Codici();
  }
  // The window on P1 in item mode, its grid filled from the stored bill.
  void Apri(TFormProduz& f, const std::string& prodotto = "P1", bool riga = false) {
    LiberaDistinta();
    if (!riga) CaricaDistinta(E(prodotto)->CodiceInt, false);
    f.Prepara(ArchArticoli, E(prodotto), riga, NessunaDistinta);
    f.CaricaGrigliaDistinta();
  }
  static void Invio(TFormProduz& f, int c, int r, const std::string& testo) {
    f.JvSg.Row = r;
    f.JvSg.Col = c;
    f.JvSg.Cells(c, r) = testo;
    uint16_t k = VK_RETURN;
    f.JvSgKeyDown(nullptr, k, 0);
  }
};

TEST_F(ProduzTest, EnterOnACodeFillsTheRowWithTheChosenCost) {
  struct Caso {
    int scelta;
    const char* costo;
  };
  for (const Caso& c : {Caso{0, "2,00"}, Caso{1, "4,00"}, Caso{2, "3,00"}}) {
    TFormProduz f;
    Apri(f);
    f.RadioGroupCosto.ItemIndex = c.scelta;
    Invio(f, cdCodice, 1, "v1");
    EXPECT_EQ(f.JvSg.Cells(cdDescrizione, 1), "Vite");
    EXPECT_EQ(f.JvSg.Cells(cdCosto, 1), c.costo) << c.scelta;
    EXPECT_EQ(f.JvSg.Cells(cdUnita, 1), "PZ");
    EXPECT_EQ(f.JvSg.Cells(cdPeso, 1), FormattaNumero(13, true, 0.1));
    EXPECT_EQ(f.JvSg.Cells(cdQuantita, 1), "1");
    EXPECT_EQ(f.JvSg.Col, cdQuantita) << "the description is passed over";
    EXPECT_EQ(f.LabelCosti.Caption, "Ultimo / Penult. / Terzult.: 2,00 / - / -");
    EXPECT_EQ(f.LabelMedi.Caption, "Medio storico / attuale: 3,00 / 4,00");
    EXPECT_TRUE(f.BtnFoto.Enabled);
  }
  // A row without an item shows nothing of one.
  TFormProduz f;
  Apri(f);
  f.JvSg.Row = 5;
  f.JvSg.OnClick(nullptr);
  EXPECT_EQ(f.LabelCosti.Caption, "");
  EXPECT_FALSE(f.BtnFoto.Enabled);
}

TEST_F(ProduzTest, TypingRulesOfTheGrid) {
  TFormProduz f;
  Apri(f);
  Invio(f, cdSfrido, 1, "+");
  EXPECT_EQ(f.JvSg.Cells(cdSfrido, 1), "") << "nothing above row 1 to copy";
  Invio(f, cdCodice, 1, "V1");
  Invio(f, cdCodice, 2, "+");
  EXPECT_EQ(f.JvSg.Cells(cdCodice, 2), "V1");
  struct Caso {
    const char* formula;
    const char* quantita;
    bool errore;
  };
  for (const Caso& c : {Caso{"2,5", "2,50", false}, Caso{"abc", "ABC", true}}) {
    Invio(f, cdFormula, 1, c.formula);
    EXPECT_EQ(f.JvSg.Cells(cdQuantita, 1), c.quantita);
    EXPECT_EQ(f.JvSg.Cells(cdFormula, 1), Maiuscolo(c.formula));
    if (c.errore) {
      EXPECT_TRUE(Mostrato("Errore: Valore numerico errato (ABC)"));
    }
  }
  // A negative scrap is refused and the text stays.
  Invio(f, cdSfrido, 1, "-10");
  EXPECT_TRUE(Mostrato("Errore: Valore numerico errato (-10)"));
  EXPECT_EQ(f.JvSg.Cells(cdSfrido, 1), "-10");
  // With " Digitare dati fino a " "Codice", Enter goes to the next row's code.
  f.RadioGroupFino.ItemIndex = 0;
  Invio(f, cdCodice, 3, "");
  EXPECT_EQ(f.JvSg.Row, 4);
  EXPECT_EQ(f.JvSg.Col, cdCodice);
}

// The scrap raises the cost as the posting and the cost update count it: 150 % is 2,5 times.
TEST_F(ProduzTest, TotalsCountTheScrapAsThePostingDoes) {
  TFormProduz f;
  Apri(f);
  struct Riga {
    const char *codice, *quantita, *sfrido, *costo, *peso;
  };
  const Riga righe[] = {{"V1", "2", "150", "10", "0,1"}, {"D1", "4", "", "1", "0,5"}, {"X9", "1", "10", "5", ""}};
  int r = 1;
  for (const Riga& x : righe) {
    f.JvSg.Cells(cdCodice, r) = x.codice;
    f.JvSg.Cells(cdQuantita, r) = x.quantita;
    f.JvSg.Cells(cdSfrido, r) = x.sfrido;
    f.JvSg.Cells(cdCosto, r) = x.costo;
    f.JvSg.Cells(cdPeso, r) = x.peso;
    ++r;
  }
  f.CalcolaTotaliDistinta(false);
  EXPECT_EQ(f.JvSg.Cells(cdTotale, 1), "50,00");  // 10 × 2 × 2,5
  EXPECT_EQ(f.JvSg.Cells(cdTotale, 2), "4,00");
  EXPECT_EQ(f.JvSg.Cells(cdTotale, 3), "5,50");
  EXPECT_EQ(f.LabelValCosto.Caption, "59,50");
  EXPECT_EQ(f.LabelValPeso.Caption, FormattaNumero(13, false, 2.2));
  EXPECT_DOUBLE_EQ(FattoreSfrido(-10), 0.9);
  // With refresh the items' costs come back; the product among its components is reported.
  f.JvSg.Cells(cdCodice, 4) = "P1";
  f.CalcolaTotaliDistinta(true);
  EXPECT_EQ(f.JvSg.Cells(cdCosto, 1), "2,00");
  EXPECT_EQ(qortest::Domande().back(), "Errore: Articolo Composto da se stesso");
}

TEST_F(ProduzTest, SavingWritesTheBillAndTheProductsFields) {
  TFormProduz f;
  Apri(f);
  EXPECT_EQ(f.Caption, "Distinta di: P1 / Prodotto");
  Invio(f, cdCodice, 1, "V1");
  f.JvSg.Cells(cdQuantita, 1) = "3";
  f.JvSg.Cells(cdRiferimento, 1) = "300";
  Invio(f, cdCodice, 2, "D1");
  ASSERT_TRUE(f.SalvaDistintaGriglia(true));
  EXPECT_EQ(Campo("P1", 28), "7,00");  // 3 × 2 + 1 × 1
  EXPECT_EQ(Campo("P1", 24), FormattaDataOggi());
  EXPECT_EQ(Campo("P1", 48), FormattaNumero(13, false, 0.8));
  EXPECT_EQ(Campo("P1", 59), "S");
  EXPECT_EQ(StatoProduz.CostoProdottoDistinta, "7,00");
  EXPECT_EQ(Caricata("P1"), (std::vector<std::string>{"V1 3,00", "D1 1,00"}));
  EXPECT_EQ(Distinte.ListaComponenti.PrimoComponente->Dati.RifDoc, 250);
  EXPECT_NE(qortest::ReadFileBytes(dati + CreaNomeFileLog(4)).find("Mod. Distinta di: P1 / Prodotto"), std::string::npos);
  // An emptied grid: "N" and an empty bill.
  f.JvSg.ClearCells();
  ASSERT_TRUE(f.SalvaDistintaGriglia(false));
  EXPECT_EQ(Campo("P1", 59), "N");
  EXPECT_TRUE(Caricata("P1").empty());
}

// A bill that holds its own product, directly or through another bill, is refused and the window
// stays open; the stored bill is left as it was.
TEST_F(ProduzTest, BillHoldingItsOwnProductIsRefused) {
  Distinta("S1", {{"P1", 1}});
  Distinta("P1", {{"V1", 2}});
  for (const char* componente : {"P1", "S1"}) {
    TFormProduz f;
    Apri(f);
    f.JvSg.Cells(cdCodice, 2) = componente;
    f.JvSg.Cells(cdQuantita, 2) = "1";
    f.ModalResult = mrNone;
    f.OkClick(nullptr);
    EXPECT_NE(f.ModalResult, mrOk) << componente;
    EXPECT_EQ(qortest::Domande().back(), "Errore: La distinta base dell'articolo P1 contiene l'articolo stesso");
    EXPECT_EQ(Caricata("P1"), (std::vector<std::string>{"V1 2,00"})) << componente;
    EXPECT_EQ(Campo("P1", 59), "N");
  }
}

// A line's copy: a shared chain (negative index) is saved as a new chain and the other line keeps
// its own; the item's bill is not touched.
TEST_F(ProduzTest, LineCopiesAndSharedChains) {
  Distinta("P1", {{"V1", 2}});
  int32_t prima = NessunaDistinta;
  qortest::Script<TFormProduz>([](TFormProduz& f) {
    EXPECT_TRUE(f.LabelRiga.Visible);
    EXPECT_TRUE(f.CheckBox4.Visible);
    EXPECT_EQ(f.JvSg.Cells(cdCodice, 1), "V1") << "a new copy starts from the item's bill";
    f.JvSg.Cells(cdQuantita, 1) = "5";
    f.OkClick(nullptr);
  });
  ASSERT_TRUE(ModificaDistintaRiga(ArchArticoli, E("P1"), prima));
  ASSERT_TRUE(CodiceValido(prima));
  EXPECT_EQ(Caricata("P1"), (std::vector<std::string>{"V1 2,00"}));
  EXPECT_EQ(StatoProduz.CostoProdottoDistinta, "10,00");

  int32_t seconda = -prima;  // a line copied from the first one
  qortest::Script<TFormProduz>([](TFormProduz& f) {
    EXPECT_EQ(f.JvSg.Cells(cdQuantita, 1), "5,00");
    f.JvSg.Cells(cdQuantita, 1) = "7";
    f.OkClick(nullptr);
  });
  ASSERT_TRUE(ModificaDistintaRiga(ArchArticoli, E("P1"), seconda));
  EXPECT_GT(seconda, 0);
  EXPECT_NE(seconda, prima);
  CaricaDistintaDbd(prima);
  EXPECT_EQ(Codici(), (std::vector<std::string>{"V1 5,00"}));
  CaricaDistintaDbd(seconda);
  EXPECT_EQ(Codici(), (std::vector<std::string>{"V1 7,00"}));

  // "Esci": not confirmed, the index stays.
  int32_t indice = prima;
  qortest::Script<TFormProduz>([](TFormProduz& f) { f.BitBtn2.Click(); });
  EXPECT_FALSE(ModificaDistintaRiga(ArchArticoli, E("P1"), indice));
  EXPECT_EQ(indice, prima);
}

TEST_F(ProduzTest, ItemListFilesRoundTrip) {
  TFormProduz f;
  Apri(f);
  Invio(f, cdCodice, 1, "V1");
  f.JvSg.Cells(cdFormula, 1) = "A\tB";
  Invio(f, cdCodice, 2, "D1");
  const std::string lista = dati + "lista.Ldb";
  ASSERT_TRUE(f.ScriviFileLdb(lista, false));
  EXPECT_EQ(qortest::ReadLines(lista).size(), 20u);
  EXPECT_EQ(qortest::ReadLines(lista)[4], "AB");
  ASSERT_TRUE(f.ScriviFileLdb(lista, true));
  EXPECT_EQ(qortest::ReadLines(lista).size(), 40u);
  TFormProduz g;
  Apri(g, "S1");
  Invio(g, cdCodice, 1, "D1");
  ASSERT_TRUE(g.LeggiFileLdb(lista));
  EXPECT_EQ(g.UltimaRigaUsata(), 5);
  EXPECT_EQ(g.JvSg.Cells(cdCodice, 2), "V1");
  EXPECT_EQ(g.JvSg.Cells(cdCodice, 5), "D1");
  EXPECT_EQ(g.JvSg.Cells(cdDescrizione, 3), "Dado");
  // Through the menu and the name dialog.
  qortest::Script<TSaveDialog>([&](TSaveDialog& d) { d.FileName = dati + "menu.Ldb"; }, -1);
  f.CopiaSuClick(nullptr);
}

TEST_F(ProduzTest, JournalSearchOnTheRowsItem) {
  std::string cercato = "-";
  ApriRicercaPnotaMag = [&](const std::string& codice, const std::string&, bool) { cercato = codice; };
  TFormProduz f;
  Apri(f);
  Invio(f, cdCodice, 1, "D1");
  f.JvSg.Row = 1;
  f.BtnAnalisi.Click();
  EXPECT_EQ(cercato, "D1");
}

TEST_F(ProduzTest, SearchFillsTheCurrentRow) {
  ApriRicerca = [](RecArchivio* a, const std::string& titolo, bool unoSolo, bool, bool, bool, bool, bool) {
    EXPECT_EQ(titolo, "Articolo da inserire");
    EXPECT_TRUE(unoSolo);
    a->PElemtr = CercaArticolo("D1", 1);
    return true;
  };
  TFormProduz f;
  Apri(f);
  f.JvSg.Row = 2;
  f.JvSg.Col = cdCosto;
  f.JvSgDblClick(nullptr);  // a row without code: any column
  EXPECT_EQ(f.JvSg.Cells(cdCodice, 2), "D1");
  EXPECT_EQ(f.JvSg.Cells(cdQuantita, 2), "1");
  EXPECT_EQ(f.LabelValCosto.Caption, "1,00");
}

// "Aggiungi su" killed at any write, or stopped by a full disk, leaves the list as it was or
// whole with the new rows: never cut.
TEST_F(ProduzTest, ItemListKilledOrOnAFullDiskIsOldOrNew) {
  TFormProduz f;
  Apri(f);
  for (int r = 1; r <= 40; ++r) {
    f.JvSg.Cells(cdCodice, r) = "V1";
    f.JvSg.Cells(cdDescrizione, r) = "Vite " + std::to_string(r);
  }
  const std::string lista = dati + "lista.Ldb";
  ASSERT_TRUE(f.ScriviFileLdb(lista, false));
  const std::string vecchio = qortest::ReadFileBytes(lista);
  int uccisi = 0;
  std::string nuovo;
  for (int n = 1; n <= 50; ++n) {
    ASSERT_TRUE(WriteWholeFile(lista, vecchio));
    const bool ucciso = qortest::UccidiAllaChiamata([&] { return f.ScriviFileLdb(lista, true) ? 0 : 1; }, n);
    const std::string dopo = qortest::ReadFileBytes(lista);
    if (!ucciso) {
      nuovo = dopo;
      break;
    }
    ++uccisi;
    EXPECT_TRUE(dopo == vecchio || dopo.size() == 2 * vecchio.size()) << "killed at write " << n;
  }
  EXPECT_EQ(nuovo.size(), 2 * vecchio.size());
  EXPECT_GE(uccisi, 1);
  // A disk with room for only part of the new list.
  ASSERT_TRUE(WriteWholeFile(lista, vecchio));
  const int esito = qortest::EsitoInFiglio([&] {
    qortest::LimitaDimensioneFile(static_cast<int64_t>(vecchio.size()) + 100);
    return f.ScriviFileLdb(lista, true) ? 0 : 1;
  });
  EXPECT_EQ(esito, 1);
  EXPECT_EQ(qortest::ReadFileBytes(lista), vecchio);
}

TEST_F(ProduzTest, ChangeOnACodeStartingWithALetterDoesNothing) {
  TFormProduz f;
  Apri(f);
  Invio(f, cdCodice, 1, "V1");
  f.JvSg.Row = 1;
  f.CambiaClick(nullptr);
  EXPECT_EQ(f.JvSg.Cells(cdCodice, 1), "V1");
  EXPECT_TRUE(qortest::Domande().empty());
}

// From the main window: the items chosen in the search, one after the other.
TEST_F(ProduzTest, OpenedOnTheItemsOfASearch) {
  ApriRicerca = [](RecArchivio* a, const std::string& titolo, bool, bool, bool, bool, bool, bool) {
    EXPECT_EQ(titolo, "Distinta Base");
    a->PElemtr = CercaArticolo("P1", 1);
    CercaArticolo("S1", 1)->ValidoSel = true;
    return true;
  };
  std::vector<std::string> titoli;
  qortest::Script<TFormProduz>([&](TFormProduz& f) {
    titoli.push_back(f.Caption);
    Invio(f, cdCodice, 1, "D1");
    f.OkClick(nullptr);
  }, 2);
  ApriDistintaBase(ArchArticoli, true);
  EXPECT_EQ(titoli, (std::vector<std::string>{"Distinta di: P1 / Prodotto", "Distinta di: S1 / Semilavorato"}));
  EXPECT_EQ(Caricata("S1"), (std::vector<std::string>{"D1 1,00"}));
  EXPECT_EQ(Caricata("P1"), (std::vector<std::string>{"D1 1,00"}));
}

// Another station holds the product's bill (its name lock "DisBas3" + internal code): the product
// is skipped, the line keeps its chain.
TEST_F(ProduzTest, BillOpenAtAnotherStationIsSkipped) {
  Rete.MultiUtenteOk = true;
  Rete.NumeroPostazioni = 3;
  Rete.NumPostazione = 3;
  Rete.PrimaPostazioneOk = false;
  ASSERT_TRUE(CreaRecMultiUt());
  AzzeraFileBloccati();
  const std::string nome = CreaNomeFileElemento("DisBas", AArticoli78, E("P1")->CodiceInt);
  EXPECT_EQ(nome, "DisBas3" + std::to_string(E("P1")->CodiceInt));
  const qortest::TNomeTenuto tenuto(nome, 2, "Distinta Base");
  ASSERT_TRUE(tenuto.Preso());
  qortest::Rispondi(false);
  int32_t indice = 1234;
  EXPECT_FALSE(ModificaDistintaRiga(ArchArticoli, E("P1"), indice));
  EXPECT_EQ(indice, 1234);
  EXPECT_EQ(qortest::Domande().back(), "Archivio \"Distinta Base\" occupato, riprovare");
}

// The choices of each mode, the photo and help switches and the window's place survive closing the
// window, and the preferences file keeps them at their lines across a restart; each mode keeps its
// own set.
TEST_F(ProduzTest, ChoicesSurviveClosingAndAProgramRestart) {
  InstallaPosizioniFinestre();
  ApriRicerca = [](RecArchivio* a, const std::string&, bool, bool, bool, bool, bool, bool) {
    a->PElemtr = CercaArticolo("P1", 1);
    return true;
  };
  struct Scelte {
    int costo, fino;
    bool c1, c2, c4, c5, ric, foto, aiuto;
  };
  auto leggi = [](const TFormProduz& f) {
    return Scelte{f.RadioGroupCosto.ItemIndex, f.RadioGroupFino.ItemIndex, f.CheckBox1.Checked, f.CheckBox2.Checked,
                  f.CheckBox4.Checked,         f.CheckBox5.Checked,        f.CheckBox_Ric.Checked,
                  f.CheckBox_Foto.Checked,     f.CheckBox3.Checked};
  };
  auto uguali = [](const Scelte& a, const Scelte& b) {
    return a.costo == b.costo && a.fino == b.fino && a.c1 == b.c1 && a.c2 == b.c2 && a.c4 == b.c4 && a.c5 == b.c5 &&
           a.ric == b.ric && a.foto == b.foto && a.aiuto == b.aiuto;
  };
  auto imposta = [](TFormProduz& f, const Scelte& s) {
    f.RadioGroupCosto.ItemIndex = s.costo;
    f.RadioGroupFino.ItemIndex = s.fino;
    f.CheckBox1.Checked = s.c1;
    f.CheckBox2.Checked = s.c2;
    f.CheckBox4.Checked = s.c4;
    f.CheckBox5.Checked = s.c5;
    f.CheckBox_Ric.Checked = s.ric;
    f.CheckBox_Foto.Checked = s.foto;
    f.CheckBox3.Checked = s.aiuto;
  };
  const Scelte articolo{2, 0, false, false, false, false, true, false, false};
  const Scelte riga{1, 9, false, true, false, true, true, false, false};
  const Scelte predefinitaRiga{0, 2, true, true, true, true, false, true, true};
  // Opens the window in one mode; sees what it shows, then leaves it with "Esci" after setting.
  auto apri = [&](bool modoRiga, const Scelte* nuove, Scelte& viste, TRect* posto = nullptr, TRect* sposta = nullptr) {
    qortest::Script<TFormProduz>([&](TFormProduz& f) {
      viste = leggi(f);
      if (posto) *posto = f.BoundsRect();
      if (nuove) imposta(f, *nuove);
      if (sposta) f.SetBounds(sposta->Left, sposta->Top, sposta->Width(), sposta->Height());
      f.BitBtn2.Click();
    });
    int32_t indice = NessunaDistinta;
    if (modoRiga)
      ModificaDistintaRiga(ArchArticoli, E("P1"), indice);
    else
      ApriDistintaBase(ArchArticoli, true);
  };
  Scelte viste{};
  const TRect spostata{40, 30, 40 + 930, 30 + 600};
  apri(false, &articolo, viste, nullptr, const_cast<TRect*>(&spostata));
  apri(true, nullptr, viste);
  EXPECT_TRUE(uguali(viste, Scelte{0, 2, true, true, true, true, false, false, false}))
      << "line mode has its own set; photo and help switches are shared";
  apri(true, &riga, viste);
  TRect posto;
  apri(false, nullptr, viste, &posto);
  EXPECT_TRUE(uguali(viste, articolo)) << "item mode after closing";
  EXPECT_EQ(posto.Left, spostata.Left);
  EXPECT_EQ(posto.Width(), spostata.Width());
  EXPECT_TRUE(DistintaRigaAggiornaCosto() == riga.c1 && DistintaRigaAggiornaPrezzo() == riga.c4);

  // The preferences file: written at the lines it gives these choices (364 to 367, 378, 379 and 435
  // are inverted: "0" is on), read back after a restart.
  ASSERT_TRUE(SalvaParametriUltima());
  const std::vector<std::string> righe = qortest::ReadLines(PercorsoParametriUltima());
  ASSERT_EQ(righe.size(), static_cast<size_t>(NUM_RIGHE_ULTIMA));
  struct Linea {
    int numero;
    const char* testo;
  };
  for (const Linea& l : {Linea{64, "0"}, Linea{66, "1"}, Linea{183, "2"}, Linea{184, "0"}, Linea{185, "0"},
                         Linea{364, "0"}, Linea{365, "0"}, Linea{366, "1"}, Linea{367, "1"}, Linea{368, "1"},
                         Linea{369, "9"}, Linea{378, "1"}, Linea{379, "0"}, Linea{435, "1"}, Linea{190, "0"}})
    EXPECT_EQ(righe[static_cast<size_t>(l.numero - 1)], l.testo) << "line " << l.numero;
  AzzeraParametriUltima();
  apri(true, nullptr, viste);
  EXPECT_TRUE(uguali(viste, predefinitaRiga)) << "defaults before reading";
  ASSERT_TRUE(CaricaParametriUltima());
  apri(true, nullptr, viste);
  EXPECT_TRUE(uguali(viste, riga)) << "line mode after a restart";
  apri(false, nullptr, viste);
  EXPECT_TRUE(uguali(viste, articolo)) << "item mode after a restart";
}

// A preferences file edited by hand with choices out of range: the window keeps within its items.
TEST_F(ProduzTest, ChoicesOutOfRangeAreKeptWithinTheItems) {
  UltProduz.ProduzVal11 = 7;
  UltProduz.ProduzVal12 = -3;
  TFormProduz f;
  Apri(f, "P1", true);
  EXPECT_EQ(f.RadioGroupCosto.ItemIndex, 2);
  EXPECT_EQ(f.RadioGroupFino.ItemIndex, 0);
}

// The Info tab follows the row and the column clicked: the item's data, its photo, the
// reference's meaning from "TipoPdp.tab" and the column's help note, each by its switch.
TEST_F(ProduzTest, InfoTabFollowsTheCurrentRowAndColumn) {
  qortest::WriteFileBytes(dati + "TipoPdp.tab", qortest::JoinLines({"3", "Taglio a misura"}));
  ForceDirectories(dir + "Help");
  const std::string nota = dir + "Help/FormProduz03.rtf";
  qortest::WriteFileBytes(nota, "{\\rtf1 Quantita del componente}");
  ArchArticoli->DAT.GestFotoOk = true;
  const std::string foto = CreaNomeFoto(ArchArticoli, E("V1"));
  ForceDirectories(ExtractFilePath(foto));
  TBitmap(40, 20).SaveToPngFile(foto);

  TFormProduz f;
  Apri(f);
  EXPECT_EQ(f.PageControl1.ActivePage, &f.TabSheetInfo);
  Invio(f, cdCodice, 1, "V1");
  Invio(f, cdQuantita, 1, "2");
  f.JvSg.Cells(cdRiferimento, 1) = "3";
  struct Caso {
    int col, row;
    bool foto, aiuto;
    const char* descrizione;
    const char* rif;
    bool immagine, notaCaricata, articolo;
  };
  const Caso casi[] = {
      {cdQuantita, 1, true, true, "Vite", "Rif. [DB3] --> Taglio a misura", true, true, true},
      {cdQuantita, 1, false, false, "Vite", "Rif. [DB3] --> Taglio a misura", false, false, true},
      {cdCodice, 2, true, true, "", "", false, false, false},
  };
  for (const Caso& c : casi) {
    f.CheckBox_Foto.Checked = c.foto;
    f.CheckBox3.Checked = c.aiuto;
    f.JvSg.Row = c.row;
    f.JvSg.Col = c.col;
    f.JvSg.OnClick(&f.JvSg);
    const std::string quale = std::to_string(c.col) + "," + std::to_string(c.row) + " foto " +
                              std::to_string(c.foto) + " aiuto " + std::to_string(c.aiuto);
    EXPECT_EQ(std::string(f.LabelDescrizione.Caption), c.descrizione) << quale;
    EXPECT_EQ(std::string(f.Label_rif.Caption), c.rif) << quale;
    EXPECT_EQ(f.Image1.Visible && f.Image1.Picture && !f.Image1.Picture->Empty(), c.immagine) << quale;
    EXPECT_EQ(f.RichEdit1.Visible, c.aiuto) << quale;
    EXPECT_EQ(NotaAiuto.FileNotaAiuto == nota, c.notaCaricata) << quale;
    EXPECT_EQ(f.MenuMateriaPrima->Visible, c.articolo) << quale;
    EXPECT_EQ(f.BtnFoto.Enabled, c.articolo) << quale;
  }
  f.JvSg.Row = 1;
  f.JvSg.OnClick(&f.JvSg);
  EXPECT_EQ(std::string(f.LabelQuantita.Caption), "PZ 50");
  EXPECT_EQ(std::string(f.LabelTotale.Caption), "Costo Tot.: 4,00");
  EXPECT_EQ(std::string(f.LabelCosti.Caption), "Ultimo / Penult. / Terzult.: 2,00 / - / -");
  // Without the table the reference has no meaning to show.
  DeleteFile(dati + "TipoPdp.tab");
  f.JvSg.OnClick(&f.JvSg);
  EXPECT_EQ(std::string(f.Label_rif.Caption), "");
}

}  // namespace qoProduz_test
