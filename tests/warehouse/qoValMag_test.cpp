// The stock valuation: which items enter, their figures and groups, the error list, and the
// inventory file written, read back, killed halfway and cut short by a full disk.
#include "warehouse/qoValMag.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "archive/qoglRighe.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"
#include "support/ArchivioProva.h"
#include "support/Finestre.h"
#include "support/Processi.h"
#include "support/TestEnv.h"
#include "archive/qoServAnag.h"
#include "warehouse/qoValMagForm.h"
#include "archive/qoParUltStampe.h"
#include "common/qoAntSt.h"
#include "common/qoAntStForm.h"
#include "common/qoImpost.h"
#include "warehouse/qoPnMFiltri.h"
#include "common/qoServStampa.h"

namespace qoValMag_test {
namespace {

using Valori = std::vector<std::string>;
// Codice, Descrizione, UM, Qta Attuale, Q Mag 1, Q Mag 2, Costo Ultimo, Prezzo 1, No Inv, Gruppo
enum Pos { kCod, kDes, kUm, kAtt, kMag1, kMag2, kCosto, kPrezzo, kNoInv, kGruppo };

class ValMagTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    ImpostaCartellaProgramma(dati);
    ParametriSys.FormatoQuantita = 14;
    ParametriSys.FormatoCosti = 14;
    ParametriSys.FormatoImporti = 12;
  }
  void TearDown() override {
    delete ArchArticoli;
    ArchArticoli = nullptr;
    ArchiviTest::TearDown();
  }
  void Carica(const std::vector<Valori>& elementi, int lunghezzaNoInv = 1) {
    qortest::ArchivioProva a("ARTICOLI", AArticoli78,
                             {{"Codice", 10, 1},
                              {"Descrizione", 20, 3},
                              {"UM", 2, 4},
                              {"Quantità Attuale", 10, 22, true},
                              {"Q Mag 1", 10, 0, true},
                              {"Q Mag 2", 10, 0, true},
                              {"Costo Ultimo", 10, 28, true},
                              {"Prezzo 1", 10, 6, true},
                              {"No Inventario", lunghezzaNoInv, 20},
                              {"Gruppo", 6, 0}});
    for (const Valori& v : elementi) a.Elemento(v);
    ASSERT_TRUE(a.Scrivi());
    delete ArchArticoli;
    ArchArticoli = a.Carica();
    ImpostaValidoGrdSel(ArchArticoli->PE, true);
    ArchArticoli->PElemtr = ArchArticoli->PE;
  }
  static Valori Art(const std::string& cod, const std::string& qta, const std::string& costo,
                    const std::string& gruppo = "", const std::string& noInv = "") {
    Valori v(10);
    v[kCod] = cod, v[kDes] = "descr " + cod, v[kUm] = "pz", v[kAtt] = qta, v[kCosto] = costo;
    v[kGruppo] = gruppo, v[kNoInv] = noInv;
    return v;
  }
  static OpzioniValorizzazione Costi() {
    OpzioniValorizzazione o;
    o.SoloQuantita = false;
    o.Filtro = 4;
    o.CampoAggiuntivo = "Gruppo";
    return o;
  }
  static std::vector<std::string> Colonna(const RigheGriglia& r, int c) {
    std::vector<std::string> v;
    for (size_t i = 1; i < r.size(); ++i) v.push_back(r[i][static_cast<size_t>(c)]);
    return v;
  }
  static std::vector<std::string> Colonna(const RisultatoValorizzazione& r, int c) { return Colonna(r.Righe.Griglia(), c); }
};

TEST_F(ValMagTest, WhichItemsEnter) {
  // A one-character "No Inventario" holding "1" leaves the item out; a longer one holding "1 " does not.
  Carica({Art("A", "2", "3"), Art("B", "4", "5", "", "1")}, 1);
  EXPECT_EQ(Colonna(CalcolaValorizzazione(Costi()), 8), std::vector<std::string>({"A"}));
  Carica({Art("A", "2", "3"), Art("B", "4", "5", "", "1")}, 2);
  EXPECT_EQ(Colonna(CalcolaValorizzazione(Costi()), 8), std::vector<std::string>({"A", "B"}));

  // Only the selected items; more of them than the archive counted at its load (items added
  // since) all find their rows.
  Carica({Art("A", "2", "3"), Art("B", "4", "5"), Art("C", "1", "1"), Art("D", "1", "2")});
  ArchArticoli->PE->Psucc->ValidoSel = false;
  ArchArticoli->NUM_EL_ARCH = 1;
  {
    const RisultatoValorizzazione r = CalcolaValorizzazione(Costi());
    EXPECT_EQ(Colonna(r, 8), std::vector<std::string>({"A", "C", "D"}));
    EXPECT_EQ(Colonna(r, 2), std::vector<std::string>({"descr A", "descr C", "descr D"}));
    EXPECT_EQ(r.Label2, "Totale 9,00");
  }

  // Quantities only, "diverse da zero".
  Carica({Art("A", "2", "3"), Art("B", "0", "5"), Art("C", "-1", "5")});
  OpzioniValorizzazione o;
  o.SoloQuantita = true;
  o.Filtro = 1;
  RisultatoValorizzazione r = CalcolaValorizzazione(o);
  EXPECT_EQ(Colonna(r, 8), std::vector<std::string>({"A", "C"}));
  EXPECT_EQ(r.Label2, "Quantità Totale 1");
  EXPECT_EQ(r.Righe.Cella(1, 5), "");
  EXPECT_EQ(r.Righe.Cella(1, 6), "");
  // The other filters on the value.
  const std::pair<int, std::vector<std::string>> filtri[] = {
      {0, {"A"}}, {2, {"C"}}, {3, {"B"}}, {4, {"A", "B", "C"}}};
  for (const auto& [f, attesi] : filtri) {
    o.Filtro = f;
    EXPECT_EQ(Colonna(CalcolaValorizzazione(o), 8), attesi) << "filter " << f;
  }
}

TEST_F(ValMagTest, TotalIsQuantityTimesLastCost) {
  Carica({Art("A", "2", "3,5"), Art("B", "4", "1,25")});
  const RisultatoValorizzazione r = CalcolaValorizzazione(Costi());
  EXPECT_DOUBLE_EQ(r.TotaleImporto, 2 * 3.5 + 4 * 1.25);
  EXPECT_EQ(r.Label2, "Totale 12,00");
  EXPECT_EQ(r.Label1, "N. Articoli 2   -   Quantità 6");
  EXPECT_EQ(r.Righe.Cella(0, 5), "Costo Unitario");
  EXPECT_EQ(r.Righe.Cella(1, 6), "7,00");
  EXPECT_EQ(r.Righe.Cella(0, 7), "Gruppo");
  EXPECT_FALSE(r.Errori);
}

TEST_F(ValMagTest, GroupsWithPartialTotals) {
  Carica({Art("X", "1", "1", "a"), Art("Y", "2", "1", "b"), Art("Z", "3", "1", "a")});
  OpzioniValorizzazione o = Costi();
  o.Parziali = true;
  RisultatoValorizzazione r = CalcolaValorizzazione(o);
  EXPECT_EQ(Colonna(r, 8), std::vector<std::string>({"X", "Z", "---", "Y", "---"}));
  EXPECT_EQ(r.Righe.Cella(3, 2), "--- a ---");
  EXPECT_EQ(r.Righe.Cella(3, 4), "4");
  EXPECT_EQ(r.Righe.Cella(5, 2), "--- b ---");
  RigheGriglia g = r.Righe.Griglia();
  SoloParziali(g);
  EXPECT_EQ(Colonna(g, 2), std::vector<std::string>({"--- a ---", "--- b ---", "", "", ""}));
}

// The figures, kept as numbers, become text where they are shown: in the result, in the window's
// grid and in "Ultimo.Inv" alike, rounded half away from zero, thousands spaced, zero as an empty
// cell; a partial-total row has no unit value.
TEST_F(ValMagTest, FiguresBecomeTheSameTextInGridAndFile) {
  Carica({Art("A", "2", "3,5", "g1"), Art("B", "-1,5", "2,25", "g2"), Art("C", "1234,5", "2", "g1"),
          Art("D", "4", "0", "g2")});
  const Valori testata = {"N.", "Codice", "Descrizione", "Um", "Quantità", "Costo Unitario", "Imp. Totale", "Gruppo",
                          "Codice Articolo"};
  const std::vector<Valori> attese = {
      testata,
      {"1", "A", "descr A", "pz", "2", "3,5", "7,00", "g1", "A"},
      {"2", "B", "descr B", "pz", "-1,5", "2,25", "-3,38", "g2", "B"},
      {"3", "C", "descr C", "pz", "1 234,5", "2", "2 469,00", "g1", "C"},
      {"4", "D", "descr D", "pz", "4", "", "", "g2", "D"}};
  EXPECT_EQ(CalcolaValorizzazione(Costi()).Righe.Griglia(), attese);

  // Grouped: each group's total after its items, with neither unit value nor code.
  OpzioniValorizzazione o = Costi();
  o.Parziali = true;
  EXPECT_EQ(CalcolaValorizzazione(o).Righe.Griglia(),
            (std::vector<Valori>{testata,
                                 {"1", "A", "descr A", "pz", "2", "3,5", "7,00", "g1", "A"},
                                 {"2", "C", "descr C", "pz", "1 234,5", "2", "2 469,00", "g1", "C"},
                                 {"3", "---", "--- g1 ---", "---", "1 236,5", "", "2 476,00", "g1", "---"},
                                 {"4", "B", "descr B", "pz", "-1,5", "2,25", "-3,38", "g2", "B"},
                                 {"5", "D", "descr D", "pz", "4", "", "", "g2", "D"},
                                 {"6", "---", "--- g2 ---", "---", "2,5", "", "-3,38", "g2", "---"}}));
  // Quantities only: no unit value and no amount, on item and total rows.
  o.SoloQuantita = true;
  const RigheGriglia solo = CalcolaValorizzazione(o).Righe.Griglia();
  EXPECT_EQ(solo[3], (Valori{"3", "---", "--- g1 ---", "---", "1 236,5", "", "", "g1", "---"}));
  EXPECT_EQ(solo[2], (Valori{"2", "C", "descr C", "pz", "1 234,5", "", "", "g1", "C"}));
  // Nothing kept: one empty row under the headers.
  o.Filtro = 3;
  EXPECT_EQ(CalcolaValorizzazione(o).Righe.Griglia().back(), Valori(9));
  // Another field as "Codice": column 1 shows it, column 8 still the item's code.
  o = Costi();
  o.CodiceDaCampo = true;
  o.CampoCodice = "Descrizione";
  const RigheGriglia altro = CalcolaValorizzazione(o).Righe.Griglia();
  EXPECT_EQ(altro[0][1], "Descrizione");
  EXPECT_EQ(altro[2][1], "descr B");
  EXPECT_EQ(altro[2][8], "B");

  // The window: the grid shows the same texts, and "Ultimo.Inv" holds them cell by cell.
  TFormValMag f;
  f.RiempiScelte();
  f.CheckBox11.Checked = false;
  f.RadioGroup3.ItemIndex = 4;
  f.ComboBox1.ItemIndex = f.ComboBox1.Items.IndexOf("Gruppo");
  f.OpzioneClick(nullptr);
  f.Calcola(true);
  ASSERT_EQ(f.JvSg.RowCount, 5);
  for (int r = 0; r < 5; ++r) EXPECT_EQ(f.JvSg.Rows(r), attese[static_cast<size_t>(r)]) << "row " << r;
  const std::vector<std::string> l = qortest::ReadLines(dati + kUltimoInventario);
  ASSERT_EQ(l.size(), 87u + 5u * 9u);
  for (size_t r = 0; r < 5; ++r)
    EXPECT_EQ(std::vector<std::string>(l.begin() + 87 + static_cast<long>(r * 9), l.begin() + 87 + static_cast<long>(r * 9 + 9)),
              attese[r])
        << "row " << r;
  // Sorted by the amount, the figures travel with their rows; the numbering stays.
  f.JvSg.Col = 6;
  f.Button_OrdinaClick(nullptr);
  EXPECT_EQ(f.JvSg.Cells(8, 1), "B");
  EXPECT_EQ(f.JvSg.Cells(6, 1), "-3,38");
  EXPECT_EQ(f.JvSg.Cells(0, 1), "1");
  EXPECT_EQ(f.JvSg.Cells(8, 2), "D");
  EXPECT_EQ(f.JvSg.Cells(6, 4), "2 469,00");
  ASSERT_TRUE(f.SalvaGriglia(dati + "ordinato.Inv"));
  const std::vector<std::string> o2 = qortest::ReadLines(dati + "ordinato.Inv");
  ASSERT_EQ(o2.size(), 87u + 5u * 9u);
  EXPECT_EQ(o2[87 + 9 * 1 + 6], "-3,38");
  EXPECT_EQ(o2[87 + 9 * 4 + 4], "1 234,5");
}

TEST_F(ValMagTest, QuantityOfTheSecondWarehouse) {
  Valori v = Art("A", "9", "2");
  v[kMag1] = "1", v[kMag2] = "5";
  Carica({v});
  ArchArticoli->DAT.NumMagazzini = 2;
  OpzioniValorizzazione o = Costi();
  o.Quantita = 3;
  o.Magazzino = 2;
  EXPECT_EQ(CalcolaValorizzazione(o).TotaleQuantita, 5);
}

TEST_F(ValMagTest, BadNumbersListed) {
  Carica({Art("A", "2", "tre"), Art("B", "1", "1")});
  const RisultatoValorizzazione r = CalcolaValorizzazione(Costi());
  EXPECT_TRUE(r.Errori);
  EXPECT_EQ(r.TotaleImporto, 1);
  const std::vector<std::string> l = qortest::ReadLines(dati + kFileErroriNumeri);
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0], "- Valore numerico errato sul campo \"Costo Ultimo\" dell'Articolo > A / descr A");
  // The next run starts a fresh list.
  Carica({Art("B", "1", "1")});
  EXPECT_FALSE(CalcolaValorizzazione(Costi()).Errori);
  EXPECT_FALSE(FileExists(dati + kFileErroriNumeri));
}

TEST_F(ValMagTest, CopiedAsAnItemList) {
  Valori v = Art("A", "2", "3");
  v[kPrezzo] = "9";
  Carica({v});
  ParametriSys.IvaDefault = 22;
  OpzioniValorizzazione o = Costi();
  o.Valore = 7;  // "Prezzo 1"
  o.Parziali = true;
  RisultatoValorizzazione r = CalcolaValorizzazione(o);
  RigheGriglia g = r.Righe.Griglia();
  g.push_back({"3", "Z", "fuori archivio", "kg", "1,5", "2", "3", "", "Z"});
  const std::string p = dati + "lista.Laa";
  ASSERT_TRUE(CopiaListaArticoli(g, p));
  EXPECT_EQ(ContaRighe(), 0) << "the list is emptied again";
  ASSERT_TRUE(CaricaListaRighe(p));
  ASSERT_EQ(ContaRighe(), 2) << "the partial-total row is left out";
  const RecRigaLista& a = ListaRigheDoc.PrimaRigaDoc->Riga;
  EXPECT_EQ(a.Codice, "A");
  EXPECT_EQ(a.Quantita, 2);
  EXPECT_EQ(a.Prezzo, 9);
  EXPECT_EQ(a.Costo, 3) << "Costo Ultimo of the item";
  const RecRigaLista& z = ListaRigheDoc.UltimaRigaDoc->Riga;
  EXPECT_EQ(z.Quantita, 1.5);
  EXPECT_EQ(z.CodiceIva, 22) << "an unknown code takes the default rate";
  SvuotaRighe();
}

TEST_F(ValMagTest, WindowFromTheMenu) {
  Carica({Art("A", "2", "3,5"), Art("B", "4", "1,25", "", "1")}, 2);
  // "Inventario Manuale": the items searched, then "Calcola" with the amounts.
  ApriRicerca = [](RecArchivio* ar, const std::string& titolo, bool, bool, bool, bool, bool, bool) {
    EXPECT_EQ(titolo, "Articoli da valorizzare");
    ar->PElemtr = ar->PE;
    return true;
  };
  qortest::Script<TFormValMag>([this](TFormValMag& f) {
    EXPECT_EQ(f.Caption, "Inventario di Magazzino");
    EXPECT_FALSE(f.Button_Stampa.Visible);
    EXPECT_EQ(f.RadioGroup1.Items[0], "Costo Ultimo");
    EXPECT_EQ(f.RadioGroup2.ItemIndex, 1);
    f.CheckBox11.Checked = false;
    EXPECT_TRUE(f.RadioGroup1.Visible);
    f.RadioGroup3.ItemIndex = 4;
    f.Button_Calcola.Click();
    EXPECT_EQ(f.Label2.Caption, "Totale 12,00");
    EXPECT_TRUE(f.Button_Stampa.Visible);
    EXPECT_TRUE(FileExists(dati + kUltimoInventario)) << "after Calcola";
    // A second "Ordina" on the quantity column reverses the order; the numbering stays.
    f.JvSg.Col = 4;
    f.Button_Ordina.Click();
    f.Button_Ordina.Click();
    EXPECT_EQ(f.JvSg.Cells(8, 1), "B");
    EXPECT_EQ(f.JvSg.Cells(0, 1), "1");
    EXPECT_EQ(f.TitoloStampa(), "Inventario di Magazzino");
    f.CheckBox_StDt.Checked = true;
    f.DateTimePicker1.Date = EncodeDate(2025, 12, 31);
    EXPECT_EQ(f.TitoloStampa(), "Inventario di Magazzino al 31/12/2025");
    f.Button_Esci.Click();
  });
  ApriValorizzazioneMagazzino(0);
  // "Inventario Automatico" values at once with the options remembered, without writing
  // "Ultimo.Inv".
  DeleteFile(dati + kUltimoInventario);
  qortest::Script<TFormValMag>([this](TFormValMag& f) {
    EXPECT_FALSE(f.CheckBox11.Checked);
    EXPECT_TRUE(f.CheckBox_StDt.Checked);
    EXPECT_EQ(f.Label2.Caption, "Totale 12,00");
    EXPECT_FALSE(FileExists(dati + kUltimoInventario));
    f.Button_Esci.Click();
  });
  ApriValorizzazioneMagazzino(1);
}

DatiInventario Esempio() {
  DatiInventario d;
  d.Righe = {{"N.", "Codice", "Descrizione"}, {"1", "A", "vite\t 3 mm "}, {"2", "B", ""}};
  d.Radio[0] = 6, d.Radio[1] = 2, d.Radio[2] = 4;
  d.Carattere = 9;
  d.Combo1 = "Gruppo", d.Combo2 = "Codice";
  d.DataStampa = 45000;
  d.Spunte[0] = d.Spunte[5] = d.Spunte[13] = true;
  d.Label2 = "Totale 12,00", d.Label1 = "N. Articoli 2";
  return d;
}

TEST_F(ValMagTest, InventoryFileRoundTrip) {
  const std::string p = dati + "prova.Inv";
  ASSERT_TRUE(SalvaInventario(p, Esempio()));
  const std::vector<std::string> l = qortest::ReadLines(p);
  ASSERT_EQ(l.size(), 87u + 9u);
  EXPECT_EQ(l[0], "Vers2009");
  EXPECT_EQ(l[1], "3");
  EXPECT_EQ(l[2], "3");
  EXPECT_EQ(l[3], "6");
  EXPECT_EQ(l[10], "1");
  EXPECT_EQ(l[24], "Totale 12,00");
  EXPECT_EQ(l[26], "");
  EXPECT_EQ(l[86], "Vx9Ukj");
  EXPECT_EQ(l[87], "N.");
  EXPECT_EQ(l[92], "vite 3 mm") << "cleaned and trimmed";
  DatiInventario d;
  ASSERT_TRUE(CaricaInventario(p, d));
  EXPECT_EQ(d.Righe.size(), 3u);
  EXPECT_EQ(d.Righe[1][2], "vite 3 mm");
  EXPECT_EQ(d.Radio[0], 6);
  EXPECT_EQ(d.Radio[2], 4);
  EXPECT_EQ(d.Carattere, 9);
  EXPECT_EQ(d.Combo1, "Gruppo");
  EXPECT_EQ(d.DataStampa, 45000);
  EXPECT_TRUE(d.Spunte[0] && d.Spunte[5] && d.Spunte[13]);
  EXPECT_FALSE(d.Spunte[1]);
  EXPECT_EQ(d.Label1, "N. Articoli 2");
}

TEST_F(ValMagTest, InventoryFileOfAnotherKind) {
  const std::string p = dati + "altro.Inv";
  ASSERT_TRUE(WriteWholeFile(p, "Vers2008\r\n3\r\n"));
  DatiInventario d;
  d.Combo1 = "prima";
  EXPECT_FALSE(CaricaInventario(p, d));
  EXPECT_EQ(qortest::Domande().back(), "Errore: File non corretto");
  EXPECT_EQ(d.Combo1, "prima") << "nothing more read";
  // A count that is not a number.
  ASSERT_TRUE(WriteWholeFile(p, "Vers2009\r\nmolte\r\n3\r\n"));
  EXPECT_FALSE(CaricaInventario(p, d));
  EXPECT_NE(qortest::Domande().back().find("Dati numerici errati"), std::string::npos);
}

TEST_F(ValMagTest, InventoryFileSaveKilledOrDiskFull) {
  const std::string p = dati + "Ultimo.Inv";
  DatiInventario vecchio = Esempio();
  vecchio.Label1 = "vecchio";
  ASSERT_TRUE(SalvaInventario(p, vecchio));
  const std::vector<std::string> prima = qortest::ReadLines(p);
  DatiInventario nuovo = Esempio();
  nuovo.Righe.assign(400, std::vector<std::string>(9, std::string(40, 'x')));
  // Killed at every file-changing call in turn: the old file or the whole new one, never a part.
  for (int n = 1; n < 40; ++n) {
    const bool ucciso = qortest::UccidiAllaChiamata([&] { return SalvaInventario(p, nuovo) ? 0 : 1; }, n);
    const std::vector<std::string> dopo = qortest::ReadLines(p);
    if (dopo != prima) EXPECT_EQ(dopo.size(), 87u + 400u * 9u) << "call " << n;
    if (!ucciso) break;
  }
  ASSERT_TRUE(SalvaInventario(p, vecchio));
  // A full disk: the save fails and the old file stays.
  EXPECT_EQ(qortest::EsitoInFiglio([&] {
              qortest::LimitaDimensioneFile(4000);
              return SalvaInventario(p, nuovo) ? 0 : 7;
            }),
            7);
  EXPECT_EQ(qortest::ReadLines(p), prima);
}

// "Stampa": the table print with the column flags, which go to the preferences; when the table
// print passes to the text form the text preview runs, and "Stampa Tabellare" ends on the kind
// last used.
TEST_F(ValMagTest, PrintPassesBetweenTableAndText) {
  Carica({Art("A", "2", "3,5"), Art("B", "4", "1,25")});
  TFormValMag f;
  f.RiempiScelte();
  f.CheckBox11.Checked = false;
  f.OpzioneClick(nullptr);
  f.Calcola(false);
  f.CheckBox3.Checked = false;  // no description
  f.CheckBox8.Checked = true;   // totals in the footer
  f.CheckBox9.Checked = true;
  int tabelle = 0;
  std::string piede;
  StampaGriglia = [&](TStringGrid&, const ParametriStampaGriglia& p, std::string& colonne) {
    ++tabelle;
    EXPECT_EQ(p.NomeParametri, "DsValMag");
    EXPECT_EQ(colonne, "SSNSSSSNN");
    EXPECT_EQ(p.ModoPiede, 2);
    piede = qortest::ReadFileBytes(CreaNomeFileNote('2'));
    StampaTesto.StampaTabellareOk = false;  // "Testo -> Word" chosen for the next print
  };
  std::string testo;
  qortest::Script<TFormAnteprimaSt>([&](TFormAnteprimaSt& a) {
    testo = a.Editor.Text;
    a.Close();
  });
  f.Button_StampaClick(nullptr);
  EXPECT_EQ(tabelle, 1);
  EXPECT_NE(piede.find("   -   Totale 12,00"), std::string::npos) << piede;
  EXPECT_NE(testo.find("Inventario di Magazzino"), std::string::npos) << testo;
  EXPECT_NE(testo.find("Totale 12,00"), std::string::npos) << testo;
  EXPECT_EQ(testo.find("descr A"), std::string::npos) << testo;  // the column left out
  EXPECT_FALSE(f.CheckBox9.Checked);
  EXPECT_EQ(UltColonne.ColonneValMag, "SSNSSSSNN");
  EXPECT_FALSE(FileExists(CreaNomeFileNote('1')));
  EXPECT_FALSE(FileExists(CreaNomeFileNote('2')));
}

// "Memorizza" and "Carica": the "~10" file holds the options one a line, 60 empty lines and the
// marker, and reads back into the window.
TEST_F(ValMagTest, SavedConfigurationRoundTrip) {
  Carica({Art("A", "2", "3,5")});
  TFormValMag f;
  f.RiempiScelte();
  f.CheckBox_StDt.Checked = true;
  f.CheckBox2.Checked = false;
  f.CheckBox13.Checked = true;
  f.ComboBox1.ItemIndex = 1;
  f.RadioGroup3.ItemIndex = 2;
  f.SpinEdit1.Value = 12;
  f.DateTimePicker1.Date = EncodeDate(2025, 6, 30);
  const std::string file = dir + "Prova.~10";
  // What "Memorizza" writes once the file is named.
  ASSERT_TRUE(SalvaConfigurazioneRighe(file, f.ValoriConfigurazione(), 60));
  const std::vector<std::string> righe = qortest::ReadLines(file);
  ASSERT_EQ(righe.size(), 14u + 7u + 60u + 1u);
  EXPECT_EQ(righe[0], "1");  // "Stampa data"
  EXPECT_EQ(righe[6], "0");  // CheckBox2
  EXPECT_EQ(righe[14], "1");  // ComboBox1
  EXPECT_EQ(righe[16], std::to_string(static_cast<int>(EncodeDate(2025, 6, 30))));
  EXPECT_EQ(righe[19], "2");  // RadioGroup3
  EXPECT_EQ(righe[20], "12");
  EXPECT_EQ(righe.back(), "ScNfilVx9Ukj");
  TFormValMag g;
  g.RiempiScelte();
  ASSERT_TRUE(g.CaricaConfigurazione(file));
  EXPECT_TRUE(g.CheckBox_StDt.Checked);
  EXPECT_FALSE(g.CheckBox2.Checked);
  EXPECT_TRUE(g.CheckBox13.Checked);
  EXPECT_EQ(g.ComboBox1.ItemIndex, 1);
  EXPECT_EQ(g.RadioGroup3.ItemIndex, 2);
  EXPECT_EQ(g.SpinEdit1.Value, 12);
  EXPECT_EQ(static_cast<int>(g.DateTimePicker1.Date()), static_cast<int>(EncodeDate(2025, 6, 30)));
}

}  // namespace
}  // namespace qoValMag_test
