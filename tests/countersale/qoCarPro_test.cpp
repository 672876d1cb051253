// The goods loading: the window by mode, costs of new lines, totals and the cost warning, the
// posting of the three modes to the warehouse and cash journals (failures keep or name what was
// not posted), suspended loadings one file per mode.
#include "countersale/qoCarPro.h"

#include "countersale/BancoProva.h"
#include "archive/qoTabArc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "archive/qoDatPwo.h"
#include "archive/qoArcVal.h"
#include "archive/qoMagazz.h"
#include "archive/qoParDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglPnot.h"
#include "archive/qoServMag.h"
#include "common/qoServTab.h"
#include "common/qoUtilGr.h"
#include "common/qolibTxt.h"
#include "countersale/qoCarProArt.h"
#include "documents/qofattm3Info.h"
#include "archive/qoArcEle.h"
#include "masterdata/qoCatImg.h"
#include "masterdata/qoRicerCond.h"
#include "masterdata/qoinseri.h"
#include "platform/os/QorFile.h"
#include "archive/qoServAnag.h"
#include "archive/qoMagazzForm.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltVendite.h"
#include "common/qoModColForm.h"
#include "archive/qoRecBuf.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglPnoM.h"
#include "archive/qoglRighe.h"
#include "common/qoCartProg.h"
#include "common/qoTabellForm.h"
#include "common/HelpHtmlForm.h"
#include "common/qoImpost.h"
#include "common/qoScNfil.h"
#include "platform/ui/Dialogs.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "countersale/qoVenPrz.h"
#include "documents/qofattm3.h"
#include "documents/qopAggDetForm.h"
#include "masterdata/qoCateg.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "countersale/qoCarProAgg.h"
#include "countersale/qoCarProForm.h"
#include "countersale/qoCarProPrz.h"
#include "countersale/qoSysDet.h"
#include "documents/qoContAcq.h"
#include "common/qoAntStForm.h"
#include "documents/qoPrezziRiga.h"
#include "documents/qoSysFatStampa.h"
#include "documents/qofattm3.h"
#include "platform/os/QorFile.h"
#include "support/Accessi.h"
#include "support/ArchivioProva.h"
#include "support/Processi.h"
#include "archive/qoDocFile.h"
#include "../platform/gfx/FileSizeLimit.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace qoCarPro_test {
namespace {

using qortest::Domande;
using qortest::Script;

// Fixture for the goods-loading window. It adds two known items and sets the next loading number
// to 12, and most tests drive the window through Apri and fill lines with Riga. Results are
// checked in three places: the warehouse journal (Movimenti), the cash-journal cards
// (ImportoPrimaNota, InPrimaNota) and the texts the window showed (Mostrato). The settings it
// touches are program-wide variables, which is why several tests put them back at their end.
class CarProTest : public qortest::BancoTest {
 protected:
  // The base set-up runs first because dati and ArchArticoli are used right after it. The
  // warehouse journal and the program folder both point at dati, so Movimenti and the suspension
  // files read what this test wrote.
  void SetUp() override {
    BancoTest::SetUp();
    Cartelle.CartellaPnotaMag = dati;
    ImpostaCartellaProgramma(dati);
    // Field 1 is the code, 3 the description, 28 the last cost and 6 the first price. A2 is added
    // without a price, and neither item is given a stock (field 22) or a VAT code (field 5).
    qortest::AggiungiElementoProva(ArchArticoli, {{1, "A1"}, {3, "Articolo uno"}, {28, "1,5"}, {6, "3,00"}});
    qortest::AggiungiElementoProva(ArchArticoli, {{1, "A2"}, {3, "Articolo due"}, {28, "10,00"}});
    // The next loading takes number 12, so its movements carry "C-12" and its cash rows "Carico
    // 12". Cash posting starts switched off; the tests that look at cash rows turn it on before
    // opening the window, together with FrameFinto.
    UltCarPro.CarProVal1 = 12;
    UltCarPro.CarProContiPnotaOk = false;
  }
  void TearDown() override {
    LiberaFinestraElemento();  // the element window is resident: freed before the program ends
    BancoTest::TearDown();
  }
  // Runs one loading from opening to closing. The script is registered first because
  // ApriCaricoProdotti opens a modal window and fn has to run inside it. When the window does not
  // open, for instance for want of access rights, fn does not run either, and a test can see that
  // from a variable fn sets.
  static void Apri(int modo, const std::function<void(TFormCarPro&)>& fn) {
    Script<TFormCarPro>([fn](TFormCarPro& f) {
      fn(f);
      // Emptying code and description leaves no line in the grid, so the window can close without
      // the question about leaving before posting. Whatever a test wants to know about the lines
      // must therefore be read inside fn.
      for (int r = 1; r < f.JvSg.RowCount(); ++r) f.JvSg.Cells(ccCodice, r) = f.JvSg.Cells(ccDescrizione, r) = "";
      // A result already set by a command, such as "Aggiorna" with exit, is kept; the cancel is
      // for a window that fn left open, which would otherwise stay modal.
      if (f.ModalResult == mrNone) f.ModalResult = mrCancel;
    });
    ApriCaricoProdotti(modo);
  }
  // Writes the cells directly, without confirming them, so no item is looked up: a code outside
  // the archive such as X9 is accepted and the description is "Riga X9" instead of the archive's
  // text. An empty code still leaves "Riga " in the description, and the row goes on counting as a
  // line until that cell is emptied too.
  static void Riga(TFormCarPro& f, int r, const std::string& codice, const std::string& quantita,
                   const std::string& costo, const std::string& iva = "22") {
    f.JvSg.Cells(ccCodice, r) = codice;
    f.JvSg.Cells(ccDescrizione, r) = "Riga " + codice;
    f.JvSg.Cells(ccQuantita, r) = quantita;
    f.JvSg.Cells(ccCosto, r) = costo;
    f.JvSg.Cells(ccIva, r) = iva;
    // As a typed cell does: the commands that need lines follow.
    AbilitaComandiCarico(f);
  }
  // Reads back the 2025 warehouse journal as fixed-size records of DIM_MOV_MAG bytes. The first
  // slot is skipped, so a file three records long gives two movements and a file with nothing
  // after the first slot gives an empty vector. Tests that call back() check or know beforehand
  // that something was posted.
  static std::vector<RecMovMag> Movimenti() {
    const std::string b = qortest::ReadFileBytes(PercorsoPnotaMag(2025, false));
    std::vector<RecMovMag> r;
    // The condition asks for a whole record before reading it, so a trailing piece shorter than
    // DIM_MOV_MAG is left out instead of being decoded.
    for (size_t i = DIM_MOV_MAG; i + DIM_MOV_MAG <= b.size(); i += DIM_MOV_MAG) {
      RecMovMag m;
      LeggiMovimentoRecord(TRecBuf(b.substr(i, DIM_MOV_MAG)), m);
      r.push_back(m);
    }
    return r;
  }
  // Looks for a part of the text among the questions and messages recorded so far. They pile up
  // until ModalDriver::Reset, so a test that repeats an operation, or expects a text to be absent,
  // resets first; otherwise an earlier case would answer for the present one.
  static bool Mostrato(const std::string& parte) {
    for (const std::string& d : Domande())
      if (d.find(parte) != std::string::npos) return true;
    return false;
  }
  // The amount of the card movement whose annotation is the text (the line above it), -1 when none.
  double ImportoPrimaNota(const std::string& annotazione) const {
    for (const auto& e : std::filesystem::recursive_directory_iterator(dati)) {
      if (!e.is_regular_file()) continue;
      const std::string nome = e.path().filename().string();
      // Names starting with M are the monthly cards of the accounts, for example "M0500004.25" for
      // account 04 in May. Other files under dati are passed over, so that a matching text
      // elsewhere is not taken for a card row.
      if (nome.empty() || nome[0] != 'M') continue;
      std::vector<std::string> righe;
      std::string riga;
      // Splits the file into lines and drops the carriage returns, so the comparison below is on
      // the bare text. A last line without its newline is not added to the list.
      for (char c : qortest::ReadFileBytes(e.path().string())) {
        if (c == '\n') {
          righe.push_back(riga);
          riga.clear();
        } else if (c != '\r') {
          riga += c;
        }
      }
      // The amount stands on the line before the annotation, hence the start from 1. The
      // annotation must match in full: "Carico 12 ROSSI (Imp)" is not found by "Carico 12". The
      // first match ends the search, so a test should look for a text that a single row carries.
      for (size_t i = 1; i < righe.size(); ++i)
        if (righe[i] == annotazione) return std::stod(righe[i - 1]);
    }
    return -1;
  }
  // Whether some file of the cash-journal folder holds the text.
  bool InPrimaNota(const std::string& testo) const {
    // The search goes through all the files below dati, whatever their names, and accepts a part
    // of the text. That suits the checks that a row was not written: a false result rules the text
    // out of the cards and of the other files at once.
    for (const auto& e : std::filesystem::recursive_directory_iterator(dati))
      if (e.is_regular_file() && qortest::ReadFileBytes(e.path().string()).find(testo) != std::string::npos) return true;
    return false;
  }
};

// The goods loading charges the same VAT codes as the sale: an item that holds 50 (stored before
// codes were checked) makes no row and is named; a "2" typed in a row's VAT cell is refused and
// the cell gets back its 22; a 10 is taken. Totals of 2 x 10,00 at 22 %: 20,00 + 4,40.
TEST_F(CarProTest, AVatCodeOutsideTheTableIsNeverLoaded) {
  // Precondition of the whole test: if 50 were in the VAT table, the item below would be
  // legitimate and the refusal could not be seen.
  ASSERT_FALSE(AliquotaInTabella(50));
  qortest::AggiungiElementoProva(ArchArticoli, {{1, "P50"}, {3, "Penne"}, {28, "10"}, {5, "50"}});
  Apri(0, [&](TFormCarPro& f) {
    // Types one cell and confirms it as the grid does. Row and Col are set before the call because
    // ConfermaCellaCarico is not told which cell to look at and works on the current one. The
    // reset makes the later Mostrato checks speak of this confirmation alone.
    const auto digita = [&](int c, int r, const std::string& testo) {
      ModalDriver::Reset();
      f.JvSg.Row = r;
      f.JvSg.Col = c;
      f.JvSg.Cells(c, r) = testo;
      ConfermaCellaCarico(f);
    };
    digita(ccCodice, 1, "P50");
    EXPECT_EQ(std::string(f.JvSg.Cells(ccCodice, 1)), "");
    EXPECT_EQ(std::string(f.JvSg.Cells(ccIva, 1)), "");
    EXPECT_TRUE(Mostrato("Il codice IVA 50 (articolo P50 \"Penne\") non è nella tabella IVA: la riga non è stata inserita."));
    // Row 1 was left empty by the refused item, so a valid line is put there; its 22 is the value
    // the refused "2" has to give way to.
    Riga(f, 1, "A2", "2", "10", "22");
    digita(ccIva, 1, "2");
    EXPECT_TRUE(Mostrato("Il codice IVA 2 non è nella tabella IVA"));
    EXPECT_EQ(std::string(f.JvSg.Cells(ccIva, 1)), "22");
    // The totals are read without calling CalcolaTotaliCarico here, so they must already be right
    // after a refused cell: 2 x 10,00 = 20,00 and 22 % of it = 4,40, with no trace of the code 2.
    EXPECT_NEAR(f.Totali.TotImponibile, 20, 1e-9);
    EXPECT_NEAR(f.Totali.TotImposta, 4.4, 1e-9);
    digita(ccIva, 1, "10");
    EXPECT_EQ(std::string(f.JvSg.Cells(ccIva, 1)), "10");
    EXPECT_FALSE(Mostrato("non è nella tabella IVA"));
  });
}

TEST_F(CarProTest, EachModeHasItsCaptionsAndListZeroBecomesTheLastCost) {
  struct Caso {
    int modo;
    const char* caption;
    const char* numero;
    const char* nome;
    bool indirizzo;
  };
  // The line parameters go back to their defaults, so that captions and list do not depend on what
  // a former test left in this shared variable.
  ParametriDettaglio = {};
  for (const Caso& c : {Caso{0, "Carico Prodotti", "Carico N.", "Nome", true},
                        Caso{1, "Carico da Inventario", "Inv N.", "Rif.", false},
                        Caso{2, "Sposta Merce fra Magazzini", "Sp. N.", "Rif.", false}}) {
    Apri(c.modo, [&](TFormCarPro& f) {
      EXPECT_EQ(std::string(f.Caption), c.caption);
      EXPECT_EQ(std::string(f.Label_Num.Caption), c.numero);
      EXPECT_EQ(std::string(f.Label_Nome.Caption), c.nome);
      EXPECT_EQ(f.Edit1.Visible, c.indirizzo);
      EXPECT_EQ(f.Button2.Visible, c.indirizzo) << "\"Memorizza dati default\" in mode 0 only";
      EXPECT_EQ(f.TabSheet_Parametri.Caption, std::string("Parametri"));
    });
  }
  // A file whose list is 0 loads with the last cost; another list renames the cost column.
  ASSERT_TRUE(SalvaParametriDettaglio(false));
  // Zero is stored in the parameters file before the window opens. The window is then expected to
  // hold list 7, the number under which the loading offers the last cost (field 28).
  ParametriDettaglio.NumListino = 0;
  ASSERT_TRUE(SalvaParametriDettaglio(false));
  Apri(0, [](TFormCarPro& f) {
    EXPECT_EQ(f.ListinoCarico, 7);
    EXPECT_EQ(std::string(static_cast<const TStringGrid&>(f.JvSg).Cells(ccCosto, 0)), "Costo acqu");
    f.ListinoCarico = 2;
    // Setting ListinoCarico does not by itself rewrite the header row; ScriviTitoli does, and only
    // after it the cost column can be read with its new title.
    f.ScriviTitoli();
    EXPECT_EQ(std::string(static_cast<const TStringGrid&>(f.JvSg).Cells(ccCosto, 0)), "Prezzo acqu");
  });
}

// The loading changes stock: a user who may only look at area 9 (or not even that) gets no window,
// the other areas count for nothing.
TEST_F(CarProTest, TheWindowOpensOnlyWithTheRightToChangeArea9) {
  struct Caso {
    int area;
    char lettera;
    bool apre;
  };
  // N and X on area 9 are expected to keep the window shut, L to open it. The last case denies
  // area 7 instead and must open, which shows that the check looks at area 9 and not at a
  // restriction in general.
  for (const Caso& c : {Caso{9, 'N', false}, Caso{9, 'X', false}, Caso{9, 'L', true}, Caso{7, 'N', true}}) {
    SCOPED_TRACE(std::to_string(c.area) + c.lettera);
    ModalDriver::Reset();
    qortest::UtenteConAccesso(c.area, c.lettera);
    // Set by the script alone, so it tells whether the window really appeared. A refusal must also
    // leave a message, and a window that opens must leave none: both expectations hang on the same
    // flag.
    bool aperta = false;
    Apri(0, [&](TFormCarPro&) { aperta = true; });
    EXPECT_EQ(aperta, c.apre);
    EXPECT_EQ(Messaggi().empty(), c.apre) << "a refusal is told";
  }
}

TEST_F(CarProTest, TheCostOfANewLineFollowsListBandAndConversionFactor) {
  // The item carries every price the cases below can pick: first price 4,00, second 5,00, last
  // cost 1,5, the purchase bands in field 61 and the conversion factor 12 in field 69. As the
  // values all differ, a wrong choice shows in the result.
  ELEM* e = qortest::AggiungiElementoProva(
      ArchArticoli, {{1, "B1"}, {3, "Bande"}, {6, "4,00"}, {7, "5,00"}, {28, "1,5"}, {61, "-2 5 10"}, {69, "12"}});
  Apri(0, [&](TFormCarPro& f) {
    f.ListinoCarico = 7;
    ParametriDettaglio.TipoSconto = 0;
    ASSERT_TRUE(CampoArticoloPresente(69)) << "the shipped items archive has \"Fattore di Conversione\"";
    // With the last argument true the last cost is multiplied by the conversion factor, 1,5 x 12 =
    // 18; with false it stays 1,5. In the band cases below the prices come out as they are, 5,00
    // and 4,00, although the argument is true: the factor is not applied to them.
    EXPECT_EQ(CostoArticolo(f, e, true), FormattaNumero(ParametriSys.FormatoCosti, true, 18));
    EXPECT_EQ(CostoArticolo(f, e, false), "1,5") << "the panel shows the last cost itself";
    // Bands: band 1 names list 2 and gives no discount; band 2 the first price and discount 5.
    ParametriDettaglio.TipoSconto = 3;
    // With discount mode 3 ListinoCarico is the number of a band and not of a price list. In "-2 5
    // 10" band 1 is "-2", so the price comes from list 2 (5,00) without a discount; band 2 is "5",
    // so the first price (4,00) is used with 5 % off.
    f.ListinoCarico = 1;
    EXPECT_EQ(CostoArticolo(f, e, true), "5,00");
    EXPECT_EQ(ScontoInizialeCarico(f, e), "");
    f.ListinoCarico = 2;
    EXPECT_EQ(CostoArticolo(f, e, true), "4,00");
    EXPECT_EQ(ScontoInizialeCarico(f, e), "5");
    ParametriDettaglio.TipoSconto = 0;
    // A typed code fills its row with the cost of the list.
    f.ListinoCarico = 1;
    // The code is typed and confirmed in the current cell, which fills the rest of the row. With
    // list 1 the cost is A1's first price, 3,00, and not its last cost 1,5, which the panel goes
    // on showing beside it.
    f.JvSg.Row = 1;
    f.JvSg.Col = ccCodice;
    f.JvSg.Cells(ccCodice, 1) = "A1";
    ConfermaCellaCarico(f);
    EXPECT_EQ(std::string(f.JvSg.Cells(ccDescrizione, 1)), "Articolo uno");
    EXPECT_EQ(std::string(f.JvSg.Cells(ccCosto, 1)), RiformattaNumero("3", ParametriSys.FormatoCosti, true));
    // The panel: the item's prices and last cost, the list's title.
    EXPECT_EQ(std::string(f.Label_Prezzo1.Caption), "3,00");
    EXPECT_EQ(std::string(f.Label_ValCUltimo.Caption), "1,5");
    EXPECT_EQ(std::string(f.Label_TitoloCosto.Caption), "Prezzo Listino");
    EXPECT_EQ(std::string(f.JvSg.Cells(ccMarca, 1)), "");
    f.JvSg.Cells(ccCodice, 2) = "ZZ";
    f.JvSg.Cells(ccDescrizione, 2) = "Sconosciuto";
    // The panel follows the current row, so Row has to move before the refresh. The same refresh
    // writes the mark column: "3" for a code that is not in the archive, blank for a known one
    // such as A1 above.
    f.JvSg.Row = 2;
    AggiornaPannelloCarico(f);
    EXPECT_EQ(std::string(f.JvSg.Cells(ccMarca, 2)), "3") << "a code not in the archive";
  });
}

TEST_F(CarProTest, TotalsTakeVatOutOfCostsAndTheWarningFollowsTheLastCost) {
  struct Caso {
    bool ivaCompresa;
    const char* costo;
    const char* iva;
    double imponibile, imposta, esente;
  };
  // First case: 122 includes VAT, so 122 / 1,22 = 100 taxable and 22 VAT. Second: 100 without VAT
  // gives the same two figures. Third: with VAT code 0 the 50 goes to the exempt total and the
  // taxable amount stays 0.
  for (const Caso& c : {Caso{true, "122", "22", 100, 22, 0}, Caso{false, "100", "22", 100, 22, 0},
                        Caso{false, "50", "0", 0, 0, 50}}) {
    ParametriSys.CostiIvaCompresaOk = c.ivaCompresa;
    Apri(0, [&](TFormCarPro& f) {
      Riga(f, 1, "A1", "1", c.costo, c.iva);
      CalcolaTotaliCarico(f);
      EXPECT_NEAR(f.Totali.TotImponibile, c.imponibile, 1e-9) << c.costo;
      EXPECT_NEAR(f.Totali.TotImposta, c.imposta, 1e-9) << c.costo;
      EXPECT_NEAR(f.Totali.TotEsente, c.esente, 1e-9) << c.costo;
      // The exempt amount is shown only when there is one, so the label is hidden in the first two
      // cases and visible in the third.
      EXPECT_EQ(f.Label_ValEsente.Visible, c.esente != 0);
    });
  }
  ParametriSys.CostiIvaCompresaOk = false;
  // A cost is flagged when it exceeds the last cost by more than this percentage. V1 is created
  // without field 28, so there is nothing to compare its cost with.
  ParametriSys.PercAumentoCosti = 5;
  qortest::AggiungiElementoProva(ArchArticoli, {{1, "V1"}, {3, "Senza costo"}});
  struct Avviso {
    const char* codice;
    const char* costo;
    bool magenta;
  };
  // A2's last cost is 10: 11 is 10 % up, 10,40 only 4 %; a blank last cost never warns.
  for (const Avviso& a : {Avviso{"A2", "11", true}, Avviso{"A2", "10,40", false}, Avviso{"V1", "11", false}}) {
    Apri(0, [&](TFormCarPro& f) {
      Riga(f, 1, a.codice, "1", a.costo);
      f.JvSg.Row = 1;
      AggiornaPannelloCarico(f);
      EXPECT_EQ(f.Label_Costo.Color == clFuchsia, a.magenta) << a.codice << " " << a.costo;
      EXPECT_EQ(f.Label_TitoloCosto.Color == clFuchsia, a.magenta);
    });
  }
}

// "Assegna il totale uguale a ..." reaches the typed total through the costs, with costs that
// include VAT too, and leaves the operator's amount mode as it was.
TEST_F(CarProTest, AssigningATotalChangesTheCosts) {
  struct Caso {
    bool ivaCompresa;
    const char* iva;
    bool soloRiga;
    double voluto;
    double costo1;  // what line 1 (cost 10) becomes
    double costo2;  // what line 2 (cost 20) becomes
  } casi[] = {
      {false, "0", false, 45, 15, 30},
      {false, "0", true, 40, 20, 20},  // only the current line, line 1
      {true, "22", false, 60, 20, 40},
  };
  for (const Caso& c : casi) {
    ParametriSys.CostiIvaCompresaOk = c.ivaCompresa;
    ImpostaSemeVendita(7);
    int chiamate = 0;
    // Stands in for the dialog that asks for the total. It checks what the command offers, then
    // answers through the reference parameters: the wanted total, whether only the current line
    // changes, and that prices rather than discounts are to move. Returning true means the
    // operator confirmed.
    ServiziEntrata.ChiediTotaleDocumento = [&](const std::string& titolo, const std::string&, double& totale,
                                               bool& solo, bool& prezzo, bool, bool, bool,
                                               const std::string& voce) {
      ++chiamate;
      EXPECT_EQ(titolo, "Assegna Totale");
      EXPECT_EQ(voce, "il Costo") << "a loading changes its costs";
      EXPECT_NEAR(totale, 30, 1e-9) << "the total shown is offered";
      totale = c.voluto;
      solo = c.soloRiga;
      prezzo = true;
      return true;
    };
    Apri(0, [&](TFormCarPro& f) {
      Riga(f, 1, "A1", "1", "10,00", c.iva);
      Riga(f, 2, "A2", "1", "20,00", c.iva);
      f.JvSg.Row = 1;
      // The totals must be up to date before the command, since the dialog is offered the total on
      // show: 30 in all three cases, because with VAT included the lines already sum to 30.
      CalcolaTotaliCarico(f);
      ASSERT_NE(f.AssegnaTotale1, nullptr);
      EXPECT_EQ(f.AssegnaTotale1->ShortCut, ShortCut('U', scCtrl));
      f.AssegnaTotale1->Click();
      const RecTotaliVendita& t = f.Totali;
      // The three totals together make the amount to pay, and half a cent of tolerance allows for
      // the rounding of the costs.
      EXPECT_NEAR(t.TotImponibile + t.TotImposta + t.TotEsente, c.voluto, 0.005) << c.voluto;
      EXPECT_NEAR(LeggiNumeroOZero(f.JvSg.Cells(ccCosto, 1), ParametriSys.FormatoCosti), c.costo1, 0.005) << c.voluto;
      EXPECT_NEAR(LeggiNumeroOZero(f.JvSg.Cells(ccCosto, 2), ParametriSys.FormatoCosti), c.costo2, 0.005) << c.voluto;
      // The answer above chose the cost for this one operation. The box that rules how typed
      // amounts are treated must come out as it went in, unticked.
      EXPECT_FALSE(f.CheckBox_Importo.Checked) << "the amount mode is the operator's";
    });
    EXPECT_EQ(chiamate, 1);
  }
  ParametriSys.CostiIvaCompresaOk = false;
  EXPECT_TRUE(Messaggi().empty());
}

// "Aggiorna i Dati del dettaglio" offers no purchase cost (the price is the cost) and takes again
// only what was ticked, only for codes the archive has.
TEST_F(CarProTest, RefreshingLinesTakesTheChosenDataOfKnownItems) {
  struct Caso {
    std::vector<int> spuntate;  // entries ticked
    const char* descrizione;    // what line 1 (A1, typed "Vecchia" at 9) then shows
    double costo;
  } casi[] = {
      {{2}, "Vecchia", 1.5},  // "Prezzo": the last cost by list 7
      {{0}, "Articolo uno", 9},
      {{0, 2}, "Articolo uno", 1.5},
  };
  for (const Caso& c : casi) {
    std::vector<std::string> voci;
    // Registered before the loading opens and run later, when the command opens its own dialog
    // from within. Each entry is set explicitly, ticked or not, so the result does not depend on
    // what the dialog proposes.
    Script<TFormpAggDet>([&](TFormpAggDet& d) {
      for (int i = 0; i < d.CheckListBox1.Items.Count(); ++i) {
        voci.push_back(d.CheckListBox1.Items[i]);
        d.CheckListBox1.Checked(i) = std::find(c.spuntate.begin(), c.spuntate.end(), i) != c.spuntate.end();
      }
      d.ButtonAggiorna.Click();
    });
    Apri(0, [&](TFormCarPro& f) {
      Riga(f, 1, "A1", "2", "9");
      f.JvSg.Cells(ccDescrizione, 1) = "Vecchia";
      // X9 is not in the archive, so there is nothing to take again for it. Its cost 5 must
      // survive even in the cases where "Prezzo" is ticked.
      Riga(f, 2, "X9", "1", "5");
      ASSERT_NE(f.AggiornaDati1, nullptr);
      EXPECT_EQ(f.AggiornaDati1->ShortCut, ShortCut('D', scCtrl));
      f.AggiornaDati1->Click();
      EXPECT_EQ(f.JvSg.Cells(ccDescrizione, 1), c.descrizione);
      EXPECT_NEAR(LeggiNumeroOZero(f.JvSg.Cells(ccCosto, 1), ParametriSys.FormatoCosti), c.costo, 1e-9);
      // The amount is worked out again from the unchanged quantity 2: 2 x 1,5 = 3 where the cost
      // was taken again, 2 x 9 = 18 where only the description was.
      EXPECT_NEAR(LeggiNumeroOZero(f.JvSg.Cells(ccImporto, 1), ParametriSys.FormatoImporti), 2 * c.costo, 0.005)
          << "the amount follows";
      EXPECT_EQ(f.JvSg.Cells(ccQuantita, 1), "2") << "quantity not ticked";
      EXPECT_NEAR(LeggiNumeroOZero(f.JvSg.Cells(ccCosto, 2), ParametriSys.FormatoCosti), 5, 1e-9)
          << "a code not in the archive keeps its cost";
    });
    // The entries are ticked by position, so their number and order matter to the cases above. The
    // last one being the category title shows that no purchase cost follows it.
    ASSERT_EQ(voci.size(), 10u);
    EXPECT_EQ(voci[2], "Prezzo");
    EXPECT_EQ(voci[9], LeggiTitoloCategoria(5)) << "no \"Costo di Acquisto\"";
  }
}

// Confirming a cell: the quantity takes the purchase discount of its threshold (discount mode 4,
// thresholds in field 42, discounts in field 61); a typed amount changes the discount or the cost
// by the amount mode, and is put back from quantity, cost and discount in any case.
TEST_F(CarProTest, AConfirmedQuantityOrAmountReworksTheLine) {
  qortest::AggiungiElementoProva(ArchArticoli, {{1, "Q1"}, {3, "A soglie"}, {28, "10"}, {42, "5 10"}, {61, "3 7"}});
  struct Caso {
    int modoSconto;  // TipoSconto
    int modoImporto;  // 0 nothing, 1 "lo Sconto", 2 "il Costo"
    int colonna;
    const char* valore;
    const char* sconto, *costo, *importo;
  };
  // Quantity 4 is within the first threshold 5 and takes 3 %: 4 x 10 x 0,97 = 38,80. Quantity 8 is
  // within 10 and takes 7 %: 74,40; 20 keeps the last discount: 186,00. Typing 16 on 2 x 10 gives
  // a 20 % discount (16 of 20), or a cost of 8 (16 / 2), or with the box off goes back to 20,00.
  const Caso casi[] = {
      {4, 0, ccQuantita, "4", "3", "10", "38,80"},
      {4, 0, ccQuantita, "8", "7", "10", "74,40"},
      {4, 0, ccQuantita, "20", "7", "10", "186,00"},  // past the last threshold
      {0, 0, ccQuantita, "8", "", "10", "80,00"},     // another mode leaves the discount
      {0, 1, ccImporto, "16", "20", "10", "16,00"},   // quantity 2
      {0, 2, ccImporto, "16", "", "8", "16,00"},
      {0, 0, ccImporto, "16", "", "10", "20,00"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::to_string(c.modoSconto) + "/" + std::to_string(c.modoImporto) + " " + c.valore);
    Apri(0, [&](TFormCarPro& f) {
      ParametriDettaglio.TipoSconto = c.modoSconto;
      // The mode of the typed amount is spread over three controls: the box switches it on and the
      // radio buttons say whether the discount or the cost absorbs the difference. With the box
      // off neither button is checked.
      f.CheckBox_Importo.Checked = c.modoImporto != 0;
      f.RadioButton_Costo.Checked = c.modoImporto == 2;
      f.RadioButton_Sconto.Checked = c.modoImporto == 1;
      Riga(f, 1, "Q1", "2", "10");
      f.JvSg.Cells(ccDescrizione, 1) = "A soglie";
      // The new value is written after the row is filled and with its cell current, because
      // ConfermaCellaCarico treats the current column as the one just typed: a quantity looks for
      // its threshold, an amount is turned back into discount or cost.
      f.JvSg.Row = 1;
      f.JvSg.Col = c.colonna;
      f.JvSg.Cells(c.colonna, 1) = c.valore;
      ConfermaCellaCarico(f);
      EXPECT_EQ(TogliSpazi(f.JvSg.Cells(ccSconto, 1)), c.sconto);
      EXPECT_NEAR(LeggiNumeroOZero(f.JvSg.Cells(ccCosto, 1), ParametriSys.FormatoCosti),
                  LeggiNumeroOZero(c.costo, ParametriSys.FormatoCosti), 1e-9);
      EXPECT_EQ(TogliSpazi(f.JvSg.Cells(ccImporto, 1)), c.importo);
    });
  }
  ParametriDettaglio.TipoSconto = 0;
}

// The commands that work on lines are enabled only while the loading has one.
TEST_F(CarProTest, LineCommandsFollowTheLineCount) {
  Apri(0, [](TFormCarPro& f) {
    // Gathers the enabled state of ten menu commands and five buttons in a fixed order, so one
    // comparison with fifteen equal values covers them all. A command added to either list needs
    // both counts below changed with it.
    auto abilitati = [&f]() {
      std::vector<bool> v;
      for (TMenuItem* m : {f.AggiornaMagazzino1, f.AggiornaEsci1, f.Stampa1, f.Sospendi1, f.AssegnaTotale1,
                           f.AggiornaDati1, f.CancellaRiga1, f.AzzeraTutto1, f.CopiaSu1, f.InvertiQuantita1})
        v.push_back(m->Enabled);
      for (TButton* b : {&f.Button_Aggiorna, &f.Button_AggEsci, &f.Button_Stampa, &f.Button_Sospendi, &f.Button_Azzera})
        v.push_back(b->Enabled);
      return v;
    };
    const std::vector<bool> tutti(15, true), nessuno(15, false);
    EXPECT_EQ(abilitati(), nessuno) << "an empty loading";
    EXPECT_TRUE(f.Ricerca1->Enabled) << "searching needs no line";
    Riga(f, 3, "A1", "1", "2");
    CalcolaTotaliCarico(f);
    EXPECT_EQ(abilitati(), tutti) << "a line, even below empty rows";
    // Riga writes "Riga " even for an empty code, so the description is emptied on the next line;
    // without that the row would still count and the commands would stay enabled.
    Riga(f, 3, "", "", "", "");
    f.JvSg.Cells(ccDescrizione, 3) = "";
    CalcolaTotaliCarico(f);
    EXPECT_EQ(abilitati(), nessuno) << "the line taken away";
  });
}

// "Modifica dati colonna" changes the current column's numbers and recomputes the amounts;
// "Importa Dati" appends the lines of a text file after the grid's, completed from the items.
TEST_F(CarProTest, ColumnChangeAndImportOfLines) {
  const std::string file = dati + "carico.txt";
  // The file holds just code and quantity, the latter with a decimal comma. Description and cost
  // are missing on purpose of the check: what the grid shows for them after the import can come
  // only from the items.
  qortest::WriteFileBytes(file, "A2;4\r\nA1;2,5\r\n");
  UltDocumenti.ImpDatVal1 = file;
  UltDocumenti.ImpDatVal2 = false;
  UltDocumenti.ImpDatVal3 = 3;  // code; quantity
  Apri(0, [](TFormCarPro& f) {
    Riga(f, 1, "A1", "2", "10", "0");
    Riga(f, 2, "A2", "3", "5", "0");
    CalcolaTotaliCarico(f);
    EXPECT_EQ(LeggiNumeroOZero(f.JvSg.Cells(ccImporto, 1), ParametriSys.FormatoImportiDoc), 20);
    // The command works on the column of the current cell, so the quantity is selected first. The
    // multiplication by 3 touches every line and not only the selected one: 2 becomes 6 and 3
    // becomes 9.
    f.JvSg.SelectCell(ccQuantita, 1);
    qortest::Script<TFormModCol>([&](TFormModCol& d) {
      d.ComboBox_Operazione.Select(2);  // "*"
      d.Edit_Numero.Text = "3";
      d.BitBtn1.Click();
    });
    f.ModificaColonna1->Click();
    EXPECT_EQ(LeggiNumeroOZero(f.JvSg.Cells(ccQuantita, 1), ParametriSys.FormatoQuantita), 6) << "a quantity keeps its decimals, not rounded to hundreds";
    EXPECT_EQ(LeggiNumeroOZero(f.JvSg.Cells(ccQuantita, 2), ParametriSys.FormatoQuantita), 9);
    EXPECT_EQ(LeggiNumeroOZero(f.JvSg.Cells(ccImporto, 1), ParametriSys.FormatoImportiDoc), 60) << "6 x 10";
    EXPECT_EQ(LeggiNumeroOZero(f.JvSg.Cells(ccImporto, 2), ParametriSys.FormatoImportiDoc), 45) << "9 x 5";
    // The text column is left alone.
    f.JvSg.SelectCell(ccDescrizione, 1);
    f.ModificaColonna1->Click();
    EXPECT_EQ(f.JvSg.Cells(ccDescrizione, 1), "Riga A1");

    ASSERT_TRUE(f.ImportaDati1->Enabled);
    // The two existing lines fill rows 1 and 2, so the imported ones land in rows 3 and 4, in the
    // order of the file: A2 with 4, then A1 with 2,5.
    f.ImportaDati1->Click();
    EXPECT_EQ(f.JvSg.Cells(ccCodice, 3), "A2");
    EXPECT_EQ(f.JvSg.Cells(ccDescrizione, 3), "Articolo due");
    EXPECT_EQ(LeggiNumeroOZero(f.JvSg.Cells(ccQuantita, 3), ParametriSys.FormatoQuantita), 4);
    EXPECT_EQ(f.JvSg.Cells(ccCodice, 4), "A1");
    EXPECT_EQ(LeggiNumeroOZero(f.JvSg.Cells(ccQuantita, 4), ParametriSys.FormatoQuantita), 2.5);
    EXPECT_EQ(ContaRigheCarico(f), 4);
  });
}

// "Trova Articolo Duplicato" and "Azzera tutto" on the loading's own grid (its code column and
// its fifteen columns, the copy mark and the row mark among them).
TEST_F(CarProTest, TheDuplicateFinderAndClearAllWorkOnTheLoadingsColumns) {
  Apri(0, [](TFormCarPro& f) {
    Riga(f, 1, "A2", "1", "2");
    Riga(f, 2, "A1", "1", "2");
    // Row 3 is left blank, so the second A1 is separated from the first by an empty row and the
    // finder has to go on past it. A2 in row 1 occurs once and must not be named.
    Riga(f, 4, "A1", "2", "3");
    f.JvSg.Cells(ccCopia, 4) = "x";
    f.JvSg.Cells(ccMarca, 4) = "3";
    CalcolaTotaliCarico(f);
    // The reset leaves only the finder's own message on record, so that back() cannot return an
    // older text.
    ModalDriver::Reset();
    f.TrovaDuplicato1->Click();
    ASSERT_FALSE(Domande().empty());
    EXPECT_EQ(Domande().back(), "Articolo (A1) duplicato");
    qortest::Rispondi(false);
    f.AzzeraTutto1->Click();
    EXPECT_EQ(ContaRigheCarico(f), 4) << "No keeps the lines (the count is the last line's row)";
    qortest::Rispondi(true);
    // The current row is moved to 4, and the data columns of that row hold a copy mark and a row
    // mark too. After the clearing the current row must be 1 again and both marks gone.
    f.JvSg.Row = 4;
    f.AzzeraTutto1->Click();
    EXPECT_EQ(ContaRigheCarico(f), 0);
    // The check starts from column 1 because column 0 holds the row number, which has to survive
    // the clearing, as the "4" below confirms.
    for (int r = 1; r < f.JvSg.RowCount(); ++r)
      for (int c = 1; c < NUM_COLONNE_CARICO; ++c) ASSERT_EQ(f.JvSg.Cells(c, r), "") << r << "," << c;
    EXPECT_EQ(f.JvSg.Cells(ccNumero, 4), "4");
    EXPECT_EQ(f.JvSg.Row, 1);
    EXPECT_EQ(TogliSpazi(f.Edit7.Text), "") << "the totals follow";
    ModalDriver::Reset();
    f.TrovaDuplicato1->Click();
    ASSERT_FALSE(Domande().empty());
    EXPECT_EQ(Domande().back(), "Nessun Articolo Duplicato");
  });
}

// The item labels take the colours of the fields they show: a field with a colour of its own gives
// it to its value and, darker, to its caption; the others keep the defaults (captions black).
TEST_F(CarProTest, TheItemLabelsTakeTheColoursOfTheirFields) {
  const TColor verde = static_cast<TColor>(0x00A000);
  for (int campo : {28, 61, 45, 23, 22}) {
    // TrovaCampoDef gives the position of the field's definition, not its number. The assertion
    // must come before the index is used, since a negative result cast to size_t would point far
    // outside the list.
    const int k = TrovaCampoDef(ArchArticoli, campo);
    ASSERT_GE(k, 0) << campo;
    // Only the last cost (28) and the quantity (22) get a colour of their own; 0 means none for
    // the other three fields, whose labels must then show their default colours.
    ArchArticoli->DatiCampi[static_cast<size_t>(k)].Colore = campo == 28 || campo == 22 ? verde : 0;
  }
  Apri(0, [&](TFormCarPro& f) {
    struct Caso {
      TLabel* etichetta;
      TColor colore;
      const char* nome;
    };
    const Caso casi[] = {
        {&f.Label_ValCUltimo, verde, "last cost, coloured"},
        {&f.Label_CUltimo, RegolaLuminosita(verde, -15), "its caption, darker"},
        {&f.Label_ValQuantita, verde, "quantity, coloured"},
        {&f.Label_ValScCons, clMaroon, "purchase discounts"},
        {&f.Label_ScCons, clBlack, "a caption without a colour"},
        {&f.Label_ValInfo2, clRed, "info"},
        {&f.Label_ValFornitori, clNavy, "suppliers"},
    };
    for (const Caso& c : casi) EXPECT_EQ(c.etichetta->Font.Color, c.colore) << c.nome;
  });
}

// "Help" > "Visualizza" opens the manual's page of the window's mode.
TEST_F(CarProTest, TheHelpOpensThePageOfTheMode) {
  const char* pagine[3] = {"acquisti/carico_prodotti.html", "magazzino/carico_inventario.html",
                           "magazzino/sposta_merce.html"};
  // The pages are created before the help is opened, folders included. The general introduction
  // exists as well, so opening it by mistake would be noticed by the address compared below.
  for (const char* p : pagine) {
    std::filesystem::create_directories(std::filesystem::path(dati + "Manuale/" + p).parent_path());
    ASSERT_TRUE(WriteWholeFile(dati + "Manuale/" + p, "<html></html>"));
  }
  ASSERT_TRUE(WriteWholeFile(dati + "Manuale/introduzione.html", "<html></html>"));
  for (int modo = 0; modo < 3; ++modo) {
    std::string visto;
    Apri(modo, [&](TFormCarPro& f) {
      // The address is read while the help window is open and kept for the check after the loading
      // has closed. Caption and page depend on the same mode number, which is also the index into
      // pagine.
      ModalDriver::Script("TFormHelpHtml", [&](TForm& g) {
        visto = dynamic_cast<TFormHelpHtml&>(g).WebBrowser1.LocationURL();
      });
      f.Guida1->Click();
    });
    EXPECT_EQ(visto, dati + "Manuale/" + pagine[modo]);
  }
}

// The window opens where it was left the last time.
TEST_F(CarProTest, TheWindowKeepsItsPlaceBetweenRuns) {
  TRect prima, dopo;
  Apri(0, [&](TFormCarPro& f) {
    // Guards the test against passing by chance: the window must not already stand where it is
    // about to be moved.
    EXPECT_NE(f.BoundsRect(), Bounds(5, 6, 900, 600));
    f.SetBounds(5, 6, 900, 600);
    // The bounds are read back from the window and not assumed equal to those requested. The
    // second window is opened in another mode, so the remembered place is common to the modes.
    prima = f.BoundsRect();
  });
  Apri(1, [&](TFormCarPro& f) { dopo = f.BoundsRect(); });
  EXPECT_EQ(dopo, prima);
}

// Posting rows A to D all ticked on accounts 04 to 07; the frame lives as long as the test.
void FrameFinto(TPanel& frame) {
  // The frame is the caller's panel, captured by reference: the panel has to outlive the window
  // that uses it, and the services keep pointing at it until they are set again.
  ServiziFramePnco.CreaFrameDatPnco = [&frame](TWinControl&) -> TControl* { return &frame; };
  ServiziFramePnco.InizioFrameDatPnco = [](TControl&, const std::string&, const std::string&, bool, bool) {};
  ServiziFramePnco.FineFrameDatPnco = [](TControl&, std::string&) { return std::string(); };
  // Rows 0 to 3 stand for taxable, VAT, total and payment. Any other index gets a default row, so
  // a caller that asks beyond the fourth receives no account instead of reading past the array.
  ServiziFramePnco.RigaFrameDatPnco = [](TControl&, int riga) {
    const RigaFramePnco righe[] = {{.Attiva = true, .Conto = "04", .Codice = "EIV01"},
                                   {.Attiva = true, .Conto = "05", .Codice = "EIV01"},
                                   {.Attiva = true, .Conto = "06", .Codice = "EIV01"},
                                   {.Attiva = true, .Conto = "07", .Codice = "EV101"}};
    return riga >= 0 && riga < 4 ? righe[riga] : RigaFramePnco{};
  };
}

TEST_F(CarProTest, PostingWritesKindTwoMovementsAndTheCashRowsOfAManualLoading) {
  TPanel frame;
  FrameFinto(frame);
  UltCarPro.CarProContiPnotaOk = true;
  Apri(0, [](TFormCarPro& f) {
    ASSERT_TRUE(f.TabSheet_Pnota.TabVisible);
    f.Edit5.Text = "ROSSI";
    // Taxable 2 x 10 + 1 x 5 = 25 and VAT 5,50, so the computed total is 30,50. The 99,00 typed
    // afterwards differs from it clearly, and the card shows which of the two was posted.
    Riga(f, 1, "A1", "2", "10");
    Riga(f, 2, "X9", "1", "5");
    CalcolaTotaliCarico(f);
    // "tot." changed by hand changes the cash rows, not the stock.
    f.Edit7.Text = "99,00";
    f.Button_Aggiorna.Click();
    // A successful posting empties the grid and moves the number from 12 to 13. Both are read
    // inside the script, because Apri clears the rows itself afterwards.
    EXPECT_EQ(ContaRigheCarico(f), 0);
    EXPECT_EQ(std::string(f.Edit6.Text), "13");
  });
  EXPECT_EQ(UltCarPro.CarProVal1, 13);
  EXPECT_TRUE(Mostrato("Articoli non in archivio:[-X9]"));
  const std::vector<RecMovMag> m = Movimenti();
  // An assertion and not an expectation: the next lines use m[0], which does not exist if nothing
  // was posted.
  ASSERT_FALSE(m.empty());
  EXPECT_EQ(m[0].TipoMov, 2);
  EXPECT_EQ(m[0].NumDoc, "C-12");
  EXPECT_EQ(m[0].CodArt, "A1");
  EXPECT_NEAR(m[0].Qta, 2, 1e-9);
  EXPECT_NEAR(ImportoPrimaNota("Carico 12 ROSSI (Imp)"), 25, 1e-6);
  EXPECT_NEAR(ImportoPrimaNota("Carico 12 ROSSI ***IVA***"), 5.5, 1e-6);
  EXPECT_NEAR(ImportoPrimaNota("Carico 12 ROSSI (Tot)"), 99, 1e-6) << "the total as the operator typed it";
  EXPECT_FALSE(InPrimaNota("Carico 12 ROSSI (Pag)")) << "not paid: no payment row";

  // Paid: the payment row too.
  Apri(0, [](TFormCarPro& f) {
    f.Edit5.Text = "BIANCHI";
    // The payment row is written only with this box ticked. The cost of 10 with 22 % VAT makes
    // 12,20, and the number 13 is the one the previous loading left.
    f.CheckBox5.Checked = true;
    Riga(f, 1, "A1", "1", "10");
    CalcolaTotaliCarico(f);
    f.Button_Aggiorna.Click();
  });
  EXPECT_NEAR(ImportoPrimaNota("Carico 13 BIANCHI (Pag)"), 12.2, 1e-6) << "the total of the loading";

  // An inventory: "I-", nothing to the cash journal though the rows are ticked.
  UltCarPro.CarProVal7 = 4;
  Apri(1, [](TFormCarPro& f) {
    EXPECT_FALSE(f.TabSheet_Pnota.TabVisible);
    Riga(f, 1, "A2", "3", "10");
    f.Button_Aggiorna.Click();
  });
  EXPECT_EQ(Movimenti().back().NumDoc, "I-4");
  EXPECT_EQ(Movimenti().back().TipoMov, 2);
  EXPECT_EQ(UltCarPro.CarProVal7, 5);
  EXPECT_FALSE(InPrimaNota("Carico 4 "));

  // A move without several warehouses posts nothing with "Aggiorna".
  const size_t prima = Movimenti().size();
  Apri(2, [](TFormCarPro& f) {
    EXPECT_TRUE(f.Button_Aggiorna.Visible);
    Riga(f, 1, "A2", "3", "10");
    f.Button_Aggiorna.Click();
    EXPECT_EQ(ContaRigheCarico(f), 1);
  });
  EXPECT_EQ(Movimenti().size(), prima);
}

// Costs converted between Lire and Euro ask before the posting; there and back again asks nothing.
TEST_F(CarProTest, ConvertedCostsAskBeforeThePosting) {
  ParametriSys.ComandiConversioneOk = true;  // the buttons of "Converti: " are shown
  struct Caso {
    bool lire, euro;
    bool si;
    bool chiesto, registrato;
  };
  // One euro is 1936,27 lire, so a cost of 10 becomes 19362,70 and the second conversion brings it
  // back to 10. The question is expected only in the two cases left in lire, and just one of them
  // is answered Yes; lines are posted there and where the cost came back to euro.
  for (const Caso& c : {Caso{true, false, false, true, false}, Caso{true, false, true, true, true},
                        Caso{true, true, false, false, true}}) {
    SCOPED_TRACE(std::string(c.lire ? "L" : "") + (c.euro ? "E" : "") + (c.si ? " si" : " no"));
    ModalDriver::Reset();
    // The journal keeps growing from case to case, so what counts is whether it is longer than
    // before this window, not its length.
    const size_t prima = Movimenti().size();
    Apri(0, [&](TFormCarPro& f) {
      Riga(f, 1, "A1", "1", "10");
      if (c.lire) f.Button_Lire.Click();
      if (c.euro) f.Button_Euro.Click();
      EXPECT_NEAR(LeggiNumeroOZero(f.JvSg.Cells(ccCosto, 1), ParametriSys.FormatoCosti), c.euro ? 10 : 19362.7, 0.01);
      // The answer is prepared only when a question is expected; in the round-trip case none is
      // set and Mostrato checks below that none was asked.
      if (c.chiesto) qortest::Rispondi(c.si);
      f.Button_Aggiorna.Click();
      EXPECT_EQ(ContaRigheCarico(f), c.registrato ? 0 : 1) << "lines kept when not posted";
    });
    EXPECT_EQ(Mostrato("C'è stata una conversione Euro-Lire, confermi Aggiornamento"), c.chiesto);
    EXPECT_EQ(Movimenti().size() > prima, c.registrato);
  }
  ParametriSys.ComandiConversioneOk = false;
}

TEST_F(CarProTest, TheNumberTextIsTypedStationAndEmpty) {
  Apri(0, [](TFormCarPro& f) {
    f.Edit6.Text = "12";
    Rete.NumPostazione = 3;
    Rete.MultiUtenteOk = true;
    // The station number goes in front only while several users work together, giving "3/12". With
    // the setting off the same station 3 is ignored and the text is the bare "12".
    EXPECT_EQ(NumeroCaricoTesto(f), "3/12");
    Rete.MultiUtenteOk = false;
    EXPECT_EQ(NumeroCaricoTesto(f), "12");
    // An empty number: movements without one, and the next number is 1.
    f.Edit6.Text = "";
    Riga(f, 1, "A1", "1", "1");
    f.Button_Aggiorna.Click();
    // An empty number counts as 0, so the one after it is 1 and replaces the 12 of the set-up.
    EXPECT_EQ(std::string(f.Edit6.Text), "1");
  });
  ASSERT_FALSE(Movimenti().empty());
  EXPECT_EQ(Movimenti().back().NumDoc, "");
  EXPECT_EQ(UltCarPro.CarProVal1, 1);
}

TEST_F(CarProTest, AFailedWarehousePostingKeepsLinesAndNumber) {
  // The folder does not exist, so the warehouse journal cannot be written. The window must then
  // keep its line and its number 12, as if the button had not been pressed.
  Cartelle.CartellaPnotaMag = dati + "manca/";
  Apri(0, [this](TFormCarPro& f) {
    Riga(f, 1, "A1", "2", "1,50");
    f.Button_Aggiorna.Click();
    EXPECT_EQ(ContaRigheCarico(f), 1);
    EXPECT_EQ(std::string(f.Edit6.Text), "12");
    EXPECT_TRUE(Mostrato("Carico Prodotti n.12 non registrato"));
    // The folder is put right while the window is open and the same lines are posted by the second
    // click. One movement and number 13 at the end show that the failed attempt neither used up a
    // number nor left a second copy.
    Cartelle.CartellaPnotaMag = dati;
    f.Button_Aggiorna.Click();
    EXPECT_EQ(ContaRigheCarico(f), 0);
  });
  EXPECT_EQ(UltCarPro.CarProVal1, 13);
  EXPECT_EQ(Movimenti().size(), 1u);
}

TEST_F(CarProTest, CashRowsThatFailAreNamedAndTheLoadingStillEnds) {
  TPanel frame;
  FrameFinto(frame);
  UltCarPro.CarProContiPnotaOk = true;
  // Only the cash journal points at a folder that does not exist; the warehouse journal still
  // works. The stock is posted, so the loading ends and the lines go away: keeping them would load
  // the same goods again at the next click.
  Cartelle.CartellaPrimaNota = dati + "manca/";
  Apri(0, [](TFormCarPro& f) {
    Riga(f, 1, "A1", "2", "1,50");
    f.Button_Aggiorna.Click();
    EXPECT_EQ(ContaRigheCarico(f), 0);
    f.Button_Aggiorna.Click();  // nothing left to post twice
  });
  EXPECT_EQ(Movimenti().size(), 1u);
  EXPECT_TRUE(Mostrato("queste righe di Prima Nota non sono state registrate"));
  EXPECT_TRUE(Mostrato("conto 04, codice EIV01"));
  EXPECT_FALSE(Mostrato("conto 07")) << "row D is not posted while the supply is unpaid";
}

TEST_F(CarProTest, IncompleteRowsAskAndNoPostsNothing) {
  TPanel frame;
  FrameFinto(frame);
  // Replaces the rows given by FrameFinto, so it has to come after that call. Row 1 is active
  // without an account and the others are off, which makes it the single reason for the question.
  ServiziFramePnco.RigaFrameDatPnco = [](TControl&, int riga) {
    return riga == 1 ? RigaFramePnco{.Attiva = true, .Conto = "", .Codice = "EIV01"} : RigaFramePnco{};
  };
  UltCarPro.CarProContiPnotaOk = true;
  // The refusal is set before the window opens, since the question comes up inside it. With No the
  // line stays and not even the warehouse movement is written, so the question is asked before any
  // posting.
  qortest::Rispondi(false);
  Apri(0, [](TFormCarPro& f) {
    Riga(f, 1, "A1", "1", "1,50");
    f.Button_Aggiorna.Click();
    EXPECT_EQ(ContaRigheCarico(f), 1);
  });
  EXPECT_TRUE(Mostrato("Conti Prima Nota non definiti. Continuo"));
  EXPECT_TRUE(Movimenti().empty());
}

TEST_F(CarProTest, EachModeSuspendsIntoItsOwnFile) {
  // Mode 0 suspends its lines with only the marked row.
  Apri(0, [](TFormCarPro& f) {
    Riga(f, 1, "A1", "1", "1");
    Riga(f, 2, "A2", "2", "2");
    // With a mark in the copy column just the marked row is written to the file. The last check of
    // the test relies on it: when mode 0 reopens it finds A2 and not A1.
    f.JvSg.Cells(ccCopia, 2) = "x";
    f.Button_Sospendi.Click();
  });
  ASSERT_TRUE(FileExists(PercorsoSospensioneCarico(0)));
  // Mode 1 from its own file; the counter sale's file of nearly the same name stays apart.
  SvuotaRighe();
  // The file of mode 1 is written from the shared list of document lines and not through a window.
  // The list is emptied before, so no older line gets into the file, and after, so the window that
  // opens next finds its line in the file and not in memory.
  RecRigaDoc* r = NuovaRiga();
  r->Riga.Codice = "A1";
  r->Riga.Descrizione = "Inventario";
  r->Riga.Quantita = 7;
  AccodaRiga(r);
  SalvaListaRighe(PercorsoSospensioneCarico(1), false);
  SvuotaRighe();
  const std::string banco = UnisciPercorso(CartelleProgramma.CartellaProgramma, "AppUscSm.tmp");
  // A recognisable content is put in the counter sale's file, and it is read again after mode 2
  // has suspended: unchanged, it proves that the two names do not collide.
  ASSERT_TRUE(WriteWholeFile(banco, "vendita"));
  Apri(1, [](TFormCarPro& f) {
    EXPECT_EQ(ContaRigheCarico(f), 1);
    EXPECT_EQ(std::string(f.JvSg.Cells(ccDescrizione, 1)), "Inventario");
  });
  // Opening mode 1 took the lines up again and removed their file, so they cannot be resumed
  // twice. The file of mode 0 is still waiting and must not be touched by it.
  EXPECT_FALSE(FileExists(PercorsoSospensioneCarico(1)));
  EXPECT_TRUE(FileExists(PercorsoSospensioneCarico(0)));
  Apri(2, [](TFormCarPro& f) {
    Riga(f, 1, "A2", "1", "1");
    f.Button_Sospendi.Click();
  });
  EXPECT_EQ(qortest::ReadFileBytes(banco), "vendita");
  EXPECT_NE(qortest::ReadFileBytes(PercorsoSospensioneCarico(2)), "vendita");
  // Mode 0 again: the marked row alone.
  Apri(0, [](TFormCarPro& f) {
    EXPECT_EQ(ContaRigheCarico(f), 1);
    EXPECT_EQ(std::string(f.JvSg.Cells(ccCodice, 1)), "A2");
  });
}

TEST_F(CarProTest, ThePrintCarriesTheSupplier) {
  Apri(0, [](TFormCarPro& f) {
    f.Edit5.Text = "ROSSI";
    f.Edit3.Text = "20100";
    f.Edit1.Text = "MILANO";
    f.Edit2.Text = "MI";
    f.CheckBox_StFor.Checked = true;
    Riga(f, 1, "A1", "1", "1");
    std::string testo;
    // The preview is scripted before the button is pressed because the click opens it and waits.
    // The text is copied out while the preview exists, then cancel closes it.
    Script<TFormAnteprimaSt>([&testo](TFormAnteprimaSt& a) {
      testo = a.Editor.Text();
      a.ModalResult = mrCancel;
    });
    f.Button_Stampa.Click();
    EXPECT_NE(testo.find("Carico N. 12 del 14/05/2025"), std::string::npos) << testo;
    EXPECT_NE(testo.find("Fornitore: ROSSI"), std::string::npos) << testo;
    // The second line of the supplier is indented by eleven blanks, the length of "Fornitore: ",
    // so that the address starts under the name.
    EXPECT_NE(testo.find(std::string(11, ' ') + "20100 MILANO MI"), std::string::npos) << testo;
    EXPECT_NE(testo.find("Totale: "), std::string::npos);
  });
}

TEST_F(CarProTest, ProductionGetsTheLinesWithTheirQuantitiesNegated) {
  bool manuale = false;
  int chiamate = 0;
  // Stands in for the production window: it notes that it was opened once and in the manual
  // variant. The lines travel through a file, which is read after the loading has closed.
  ServiziEntrata.ApriProduzione = [&](bool m) {
    manuale = m;
    ++chiamate;
    return true;
  };
  Apri(0, [](TFormCarPro& f) {
    Riga(f, 1, "A1", "3", "1");
    Riga(f, 2, "A2", "-2", "1");
    f.ProduzioneManuale1->Click();
  });
  EXPECT_EQ(chiamate, 1);
  EXPECT_TRUE(manuale);
  // Each item gives its code, its description and the quantity with the opposite sign, followed by
  // empty lines up to the next item. Loaded 3 becomes -3 and -2 becomes 2.
  const std::string atteso = "A1\r\nRiga A1\r\n-3\r\n\r\n\r\n\r\n\r\n\r\n\r\nA2\r\nRiga A2\r\n2\r\n";
  const std::string letto = qortest::ReadFileBytes(PercorsoDisLavTmp());
  std::string normale;
  // Carriage returns are taken out of both texts, so the comparison does not depend on the kind of
  // line ending. Only the beginning of the file is compared; what follows the last quantity is
  // left open.
  for (char c : letto)
    if (c != '\r') normale += c;
  std::string voluto;
  for (char c : atteso)
    if (c != '\r') voluto += c;
  EXPECT_EQ(normale.substr(0, voluto.size()), voluto);
}

TEST_F(CarProTest, AMoveConfirmedClosesTheWindowAndNoChangesNothing) {
  // Two warehouses are what makes the move command appear and "Aggiorna" disappear. The value
  // belongs to the shared archive, so it goes back to 0 at the end of the test.
  ArchArticoli->DAT.NumMagazzini = 2;
  // Answered No: the lines stay, the window stays open.
  Apri(2, [](TFormCarPro& f) {
    EXPECT_TRUE(f.Button_Sposta.Visible);
    EXPECT_FALSE(f.Button_Aggiorna.Visible) << "a move posts through the warehouse window only";
    EXPECT_TRUE(f.GroupBox_PrCs.Visible);
    Riga(f, 1, "A1", "1", "1");
    // The warehouse window is scripted inside the loading's own script because the click on
    // "Sposta" opens it as a second modal window on top of the first.
    Script<TFormMagazz>([](TFormMagazz& m) {
      qortest::Rispondi(false);
      m.BitBtn1.Click();
    });
    f.Button_Sposta.Click();
    EXPECT_EQ(ContaRigheCarico(f), 1);
    EXPECT_EQ(f.ModalResult, mrNone);
  });
  EXPECT_TRUE(Mostrato("Confermi spostamento Merce"));
  // Confirmed: the grid empties and the window closes without asking.
  bool chiusa = false;
  // This window is scripted without Apri, so the script itself must empty the rows and give a
  // result when the move did not close the window; otherwise it would stay open. The flag is read
  // by the expectation after the window is gone.
  Script<TFormCarPro>([&chiusa](TFormCarPro& f) {
    Riga(f, 1, "A1", "1", "1");
    Script<TFormMagazz>([](TFormMagazz& m) {
      // The first line leaves warehouse 1 and enters warehouse 2. The two columns are asked of the
      // window itself, since their position is not fixed here.
      m.StringGrid1.Cells(m.ColonnaScarico(), 1) = "1";
      m.StringGrid1.Cells(m.ColonnaCarico(), 1) = "2";
      qortest::Rispondi(true);
      m.BitBtn1.Click();
    });
    f.Button_Sposta.Click();
    chiusa = f.ModalResult != mrNone;
    EXPECT_EQ(ContaRigheCarico(f), chiusa ? 0 : 1);
    if (!chiusa) {
      for (int r = 1; r < f.JvSg.RowCount(); ++r) f.JvSg.Cells(ccCodice, r) = f.JvSg.Cells(ccDescrizione, r) = "";
      f.ModalResult = mrCancel;
    }
  });
  ApriCaricoProdotti(2);
  EXPECT_TRUE(chiusa) << (Domande().empty() ? "" : Domande().back());
  ArchArticoli->DAT.NumMagazzini = 0;
}

TEST_F(CarProTest, TwoItemsTypedByHandRaiseTheirStock) {
  // The starting stock is read and not assumed. The items were added without field 22, and
  // LeggiNumeroOZero turns the blank into 0, so the checks at the end compare against a number in
  // any case.
  const double prima1 = LeggiNumeroOZero(CampoArticolo(CercaArticolo("A1", 1), 22), ParametriSys.FormatoQuantita);
  const double prima2 = LeggiNumeroOZero(CampoArticolo(CercaArticolo("A2", 1), 22), ParametriSys.FormatoQuantita);
  Apri(0, [](TFormCarPro& f) {
    // Typed as a user does: the code, Enter, then the quantity over the default one.
    for (auto [r, codice, quantita] : {std::tuple{1, "A1", "4"}, std::tuple{2, "A2", "5"}}) {
      f.JvSg.Row = r;
      f.JvSg.Col = ccCodice;
      f.JvSg.Cells(ccCodice, r) = codice;
      uint16_t invio = VK_RETURN;
      // The key is passed as a variable, which the handler may change as key handlers of this kind
      // do; it is set to Enter again before the second call. Row and Col are set again as well,
      // because Enter may already have moved the current cell.
      f.JvSgKeyDown(&f.JvSg, invio, {});
      f.JvSg.Row = r;
      f.JvSg.Col = ccQuantita;
      f.JvSg.Cells(ccQuantita, r) = quantita;
      invio = VK_RETURN;
      f.JvSgKeyDown(&f.JvSg, invio, {});
    }
    EXPECT_EQ(std::string(f.JvSg.Cells(ccDescrizione, 2)), "Articolo due");
    EXPECT_EQ(std::string(f.JvSg.Cells(ccCosto, 2)), RiformattaNumero("10", ParametriSys.FormatoCosti, true))
        << "the last cost of the item";
    // Posts the lines and closes the window by itself. The ModalResult is checked inside the
    // script, before Apri would set one, so the value seen here comes from the command.
    f.Button_AggEsci.Click();
    EXPECT_NE(f.ModalResult, mrNone) << "posted and closed without a question";
  });
  EXPECT_NEAR(LeggiNumeroOZero(CampoArticolo(CercaArticolo("A1", 1), 22), ParametriSys.FormatoQuantita), prima1 + 4, 1e-9);
  EXPECT_NEAR(LeggiNumeroOZero(CampoArticolo(CercaArticolo("A2", 1), 22), ParametriSys.FormatoQuantita), prima2 + 5, 1e-9);
  const std::vector<RecMovMag> m = Movimenti();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[1].CodArt, "A2");
  EXPECT_NEAR(m[1].Qta, 5, 1e-9);
  EXPECT_FALSE(Mostrato("Confermi uscita senza aggiornare"));
}

TEST_F(CarProTest, LineFilesCarryTheMarkedRowsAndPasteAfterTheLines) {
  const std::string file = dati + "Carico.Laa";
  OpzioniDialoghi.DialoghiFileWindowsOk = true;
  // One callback serves both dialogs: the save dialog derives from the open dialog, so the cast
  // holds for either. Returning true means that the user confirmed the file name.
  const auto nome = [&file](TCommonDialog& d) {
    dynamic_cast<TOpenDialog&>(d).FileName = file;
    return true;
  };
  Apri(0, [&](TFormCarPro& f) {
    Riga(f, 1, "A1", "1", "1,5");
    Riga(f, 2, "A2", "2", "10");
    f.JvSg.Cells(ccCopia, 2) = "x";
    ModalDriver::ScriptDialog("TSaveDialog", nome);
    f.CopiaSu1->Click();
  });
  ASSERT_TRUE(FileExists(file));
  Apri(0, [&](TFormCarPro& f) {
    // The second window already has an A1 with quantity 7. The pasted line has to go to row 2, and
    // this row must keep its place.
    Riga(f, 1, "A1", "7", "1,5");
    // What the operator typed about the supply stays through the paste.
    f.Edit6.Text = "55";
    f.Edit5.Text = "ROSSI";
    f.Edit1.Text = "MILANO";
    ModalDriver::ScriptDialog("TOpenDialog", nome);
    f.IncollaDa1->Click();
    EXPECT_EQ(std::string(f.Edit6.Text), "55");
    EXPECT_EQ(std::string(f.Edit5.Text), "ROSSI");
    EXPECT_EQ(std::string(f.Edit1.Text), "MILANO");
    EXPECT_EQ(ContaRigheCarico(f), 2);
    EXPECT_EQ(std::string(f.JvSg.Cells(ccCodice, 1)), "A1");
    EXPECT_EQ(std::string(f.JvSg.Cells(ccCodice, 2)), "A2") << "only the marked row was copied, after the line";
    EXPECT_EQ(std::string(f.JvSg.Cells(ccCosto, 2)), RiformattaNumero("10", ParametriSys.FormatoCosti, true));
  });
}

TEST_F(CarProTest, ACodeFromTheOtherArchiveAlsoAmongTheItemsIsTold) {
  // The clients stand in as the other archive: one element coded as an item.
  RecArchivio* const personale = ArchPersonale;
  ArchPersonale = ArchClienti;
  ELEM* altro = qortest::AggiungiElementoProva(ArchClienti, {{1, "A1"}, {3, "Da altro archivio"}});
  RecArchivio* cercato = nullptr;
  // Stands in for the search window: it marks only the foreign element as selected, makes it the
  // current one of the archive it was given and reports a choice. It also notes which archive that
  // was, to be checked after the window closes.
  ApriRicerca = [&](RecArchivio* a, const std::string&, bool, bool, bool, bool, bool, bool) {
    cercato = a;
    for (ELEM* e = a->PE; e; e = e->Psucc) e->ValidoSel = e == altro;
    a->PElemtr = altro;
    return true;
  };
  // The command works on another archive for a while. The pointer is saved here so that the test
  // can check that the shared ArchArticoli points to the items again afterwards.
  RecArchivio* const articoli = ArchArticoli;
  OpzioniComuni.ArchiviPersonalizzabiliOk = false;
  Apri(0, [](TFormCarPro& f) { EXPECT_FALSE(f.RicercaAltro1->Visible) << "only with the additional archives"; });
  OpzioniComuni.ArchiviPersonalizzabiliOk = true;
  Apri(0, [&](TFormCarPro& f) {
    f.JvSg.Row = 1;
    f.RicercaAltro1->Click();
    EXPECT_EQ(std::string(f.JvSg.Cells(ccCodice, 1)), "A1");
  });
  EXPECT_EQ(cercato, ArchClienti);
  EXPECT_EQ(ArchArticoli, articoli) << "the items come back";
  EXPECT_TRUE(Mostrato("Attenzione. Codice Articolo duplicato: \"A1\""));
  ArchPersonale = personale;
}

TEST_F(CarProTest, LabelsTakeTheLinesOfTheGrid) {
  std::vector<std::string> codici;
  // The lines are read at the moment the label window would open, through the shared list of
  // document lines, because that is where the command puts them for printing.
  ServiziStampaDoc.ApriStampaEtichette = [&codici](RecArchivio*, int, int, int, int) {
    for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) codici.push_back(r->Riga.Codice);
  };
  Apri(0, [](TFormCarPro& f) {
    Riga(f, 1, "A1", "1", "1");
    Riga(f, 2, "A2", "1", "1");
    f.Etichette1->Click();
  });
  EXPECT_EQ(codici, (std::vector<std::string>{"A1", "A2"}));
}

TEST_F(CarProTest, ASuspensionThatCannotBeWrittenKeepsTheLines) {
  Apri(0, [](TFormCarPro& f) {
    Riga(f, 1, "A1", "1", "1");
    Riga(f, 2, "A2", "2", "2");
    {
      // The limit lives in its own block: it ends right after the click, so the checks below and
      // the closing of the window run without it. A hundred bytes make the write fail partway, and
      // not even a partial file may remain.
      FileSizeLimit pieno(100);  // two records do not fit
      f.Button_Sospendi.Click();
    }
    EXPECT_EQ(f.ModalResult, mrNone) << "the window stays open";
    EXPECT_EQ(ContaRigheCarico(f), 2);
  });
  EXPECT_TRUE(Mostrato("Carico non sospeso"));
  EXPECT_FALSE(FileExists(PercorsoSospensioneCarico(0)));
}

TEST_F(CarProTest, ASuspensionKilledMidWriteLeavesNoFileOrAWholeOne) {
  const std::string percorso = PercorsoSospensioneCarico(0);
  // The whole suspension as a function that can be run and killed apart. The lines are written
  // anew in each run, so no run depends on how far the one before it came.
  const auto sospendi = [] {
    Apri(0, [](TFormCarPro& f) {
      Riga(f, 1, "A1", "1", "1");
      Riga(f, 2, "A2", "2", "2");
      f.Button_Sospendi.Click();
    });
    return 0;
  };
  bool finito = false;
  // The process is killed at its first call, then at its second and so on, until a run comes to
  // its end without being killed. Every point at which the write can be interrupted is thus tried
  // once, with 400 as a bound against a loop without end.
  for (int n = 1; n <= 400 && !finito; ++n) {
    DeleteFile(percorso);
    finito = !qortest::UccidiAllaChiamata(sospendi, n);
    // A size of -1 means that the file does not exist. The other accepted size is that of two
    // whole records, one per line; anything between would be a half-written suspension that the
    // next opening would try to resume.
    const int64_t dimensione = FileSize(percorso);
    EXPECT_TRUE(dimensione == -1 || dimensione == 2 * DIM_RIGA_LISTA) << "killed at call " << n << ": " << dimensione;
  }
  EXPECT_TRUE(finito) << "the suspension ends within 400 writes";
  EXPECT_EQ(FileSize(percorso), 2 * DIM_RIGA_LISTA);
}

TEST_F(CarProTest, ReworkingCommandsAndStoredDefaults) {
  Apri(0, [](TFormCarPro& f) {
    Riga(f, 1, "A1", "2", "1");
    // Its quantity is 0, so there is nothing to invert and the message must count one quantity,
    // not two.
    Riga(f, 2, "A2", "0", "1");
    f.InvertiQuantita1->Click();
    EXPECT_EQ(std::string(f.JvSg.Cells(ccQuantita, 1)), RiformattaNumero("-2", ParametriSys.FormatoQuantita, true));
    // A price of "Info" double-clicked becomes the current line's cost.
    f.JvSg.Row = 1;
    AggiornaPannelloCarico(f);
    // The double click takes the price from the panel, and the panel shows the current row's item:
    // hence the row and the refresh first. The cost goes from 1 to A1's first price, 3,00.
    f.Label_Prezzo1.DblClick();
    EXPECT_EQ(std::string(f.JvSg.Cells(ccCosto, 1)), RiformattaNumero("3", ParametriSys.FormatoCosti, true));
    // "Memorizza dati default": the next loading starts from them.
    f.Edit5.Text = "FORNITORE SPA";
    f.Edit1.Text = "PISA";
    // The number is stored with the supplier's data, so the next loading starts from 40 instead of
    // 12. Nothing is posted in this test, so no posting has moved it on.
    f.Edit6.Text = "40";
    f.Button2.Click();
  });
  EXPECT_TRUE(Mostrato("Una quantità invertita"));
  EXPECT_EQ(UltCarPro.CarProNome, "FORNITORE SPA");
  EXPECT_EQ(UltCarPro.CarProCitta, "PISA");
  EXPECT_EQ(UltCarPro.CarProVal1, 40);
  Apri(0, [](TFormCarPro& f) {
    EXPECT_EQ(std::string(f.Edit5.Text), "FORNITORE SPA");
    EXPECT_EQ(std::string(f.Edit6.Text), "40");
  });
}

TEST_F(CarProTest, TheWarehousesChosenGoIntoTheLines) {
  ArchArticoli->DAT.NumMagazzini = 2;
  Apri(0, [](TFormCarPro& f) {
    EXPECT_TRUE(f.SceltaMagazzini1->Visible);
    Riga(f, 1, "A1", "1", "1");
    Riga(f, 2, "A2", "1", "1");
    Script<TFormMagazz>([](TFormMagazz& m) {
      // The row of the warehouse window matches the row of the loading, and the number chosen is
      // copied into the line's ccCatC cell: 2 for the first line, 1 for the second.
      m.StringGrid1.Cells(m.ColonnaScarico(), 1) = "2";
      m.StringGrid1.Cells(m.ColonnaScarico(), 2) = "1";
      m.BitBtn1.Click();
    });
    f.SceltaMagazzini1->Click();
    EXPECT_EQ(std::string(f.JvSg.Cells(ccCatC, 1)), "2");
    EXPECT_EQ(std::string(f.JvSg.Cells(ccCatC, 2)), "1");
    EXPECT_EQ(ContaRigheCarico(f), 2) << "a choice posts nothing";
  });
  EXPECT_TRUE(Movimenti().empty());
  ArchArticoli->DAT.NumMagazzini = 0;
}

TEST_F(CarProTest, TheDescriptionsTableFillsTheCurrentRow) {
  qortest::WriteFileBytes(Cartelle.CartellaArchivi + "DescDoc.tab", "TRASPORTO\r\nTrasporto a cura del mittente\r\n");
  Apri(0, [](TFormCarPro& f) {
    Riga(f, 1, "A1", "1", "1");
    f.JvSg.Row = 1;
    Script<TFormTabell>([](TFormTabell& t) {
      EXPECT_NE(t.Caption.find("delle descrizioni"), std::string::npos) << t.Caption;
      // Row 0 holds the headings, so the first description is in row 1. Its name replaces the
      // whole text "Riga A1" that the line had before.
      t.StringGrid1_Vis.Row = 1;
      t.BitBtn_Ok.Click();
    });
    f.TabellaDescrizioni1->Click();
    EXPECT_EQ(std::string(f.JvSg.Cells(ccDescrizione, 1)), "TRASPORTO");
  });
}

}  // namespace
}  // namespace qoCarPro_test

namespace qoCarPro_test {
namespace {

// The fields preset for a new item, by number.
std::map<int, std::string> Preimpostati() {
  // Takes apart three lists that run in parallel, with "|" after each value: fields "1|3|" and
  // values "N1|Riga N1|" give 1 = N1 and 3 = Riga N1. Copies are used because taking a value out
  // shortens the list, and the shared presets must stay intact for the item window.
  std::map<int, std::string> m;
  std::string campi = CampiPreimpostati.Campi, valori = CampiPreimpostati.Valori, offset = CampiPreimpostati.Offset;
  while (!campi.empty()) {
    // One value is taken from all three lists at every turn, even when the entry is then skipped,
    // or the lists would fall out of step. An entry with an offset other than 0 is left out; a
    // blank offset counts as 0.
    const std::string c = EstraiCampo(campi), v = EstraiCampo(valori), k = EstraiCampo(offset);
    if (k.empty() || k == "0") m[std::stoi(c)] = v;
  }
  return m;
}

TEST_F(CarProTest, AnItemCreatedFromALineTakesItsCostByTheListAndThePurchaseDiscount) {
  struct Caso {
    int listino;
    int tipoSconto;
    int campoCosto;
  } casi[] = {
      {7, 0, 28},  // the last cost
      {2, 0, 7},   // "Prezzo 2"
      {6, 0, 6},   // no list: "Prezzo 1"
      {2, 3, 6},   // bands: "Prezzo 1"
  };
  for (const Caso& c : casi) {
    ParametriDettaglio.TipoSconto = c.tipoSconto;
    std::map<int, std::string> campi;
    Apri(0, [&](TFormCarPro& f) {
      ParametriDettaglio.TipoSconto = c.tipoSconto;
      f.ListinoCarico = c.listino;
      Riga(f, 1, "N1", "2", "4,50");
      f.JvSg.Cells(ccSconto, 1) = "10";
      // The command follows the current row, so both states are looked at by moving the row and
      // refreshing the panel: row 2 has nothing to create, row 1 holds an unknown code and gives
      // its name to the caption.
      f.JvSg.Row = 2;
      AggiornaPannelloCarico(f);
      EXPECT_FALSE(f.CreaDatiRiga1->Enabled) << "an empty row creates nothing";
      f.JvSg.Row = 1;
      AggiornaPannelloCarico(f);
      EXPECT_EQ(f.CreaDatiRiga1->Caption, "Crea \"N1\"");
      ASSERT_TRUE(f.CreaDatiRiga1->Enabled);
      EXPECT_EQ(f.CreaDatiRiga1->ShortCut, VK_F10);
      // The presets are read while the item window is open, which is when they are in force; the
      // map outlives the window and is checked afterwards.
      ModalDriver::Script("TFormInser", [&](TForm&) { campi = Preimpostati(); });
      f.CreaDatiRiga1->Click();
    });
    EXPECT_EQ(campi[1], "N1") << c.listino;
    EXPECT_EQ(campi[3], "Riga N1");
    EXPECT_EQ(campi[c.campoCosto], "4,50") << c.listino;
    EXPECT_EQ(campi[61], "10") << "the purchase discounts";
    // Absence is checked with count, since the square brackets of a map would add the missing
    // field and return an empty text. Field 28 may be there only when the list is 7 and the cost
    // itself goes into it.
    EXPECT_EQ(campi.count(11), 0u) << "not the sale discounts";
    if (c.campoCosto != 28) EXPECT_EQ(campi.count(28), 0u) << "no separate cost: " << c.listino;
  }
  ParametriDettaglio.TipoSconto = 0;
}

TEST_F(CarProTest, MissingItemsAreMarkedAndCreatedAllTogether) {
  std::vector<std::map<int, std::string>> mostrati;
  Apri(0, [&](TFormCarPro& f) {
    f.ListinoCarico = 7;
    Riga(f, 1, "N1", "1", "2,00");
    Riga(f, 2, "A1", "1", "1,50");
    Riga(f, 3, "N2", "1", "3,00");
    ASSERT_TRUE(f.CreaTuttiSuccessione1->Enabled);
    EXPECT_EQ(f.CreaTuttiSuccessione1->ShortCut, ShortCut(VK_F6, scCtrl));
    EXPECT_EQ(f.CreaTuttiAutomatico1->ShortCut, ShortCut(VK_F10, scCtrl));
    // Refused: the rows are marked and nothing opens.
    qortest::Rispondi(false);
    f.CreaTuttiSuccessione1->Click();
    const TStringGrid& g = f.JvSg;
    // The three cells are joined to compare them at once: rows 1 and 3 read "New", and row 2,
    // whose item exists, keeps its number 2. The marks appear although the creation was refused.
    EXPECT_EQ(g.Cells(ccNumero, 1) + g.Cells(ccNumero, 2) + g.Cells(ccNumero, 3), "New2New");
    EXPECT_TRUE(ModalDriver::ShownOf("TFormInser").empty());
    // In turn: each new row's item window, preset from its row.
    qortest::Rispondi(true);
    // The script holds for two openings, one for each missing item. The presets are collected in
    // order, which shows that N1 comes before N2 and that the known A1 between them is skipped.
    ModalDriver::Script("TFormInser", [&](TForm&) { mostrati.push_back(Preimpostati()); }, 2);
    f.CreaTuttiSuccessione1->Click();
  });
  EXPECT_TRUE(Mostrato("Confermi la creazione di 2 art."));
  ASSERT_EQ(mostrati.size(), 2u);
  EXPECT_EQ(mostrati[0][1], "N1");
  EXPECT_EQ(mostrati[0][28], "2,00");
  EXPECT_EQ(mostrati[1][1], "N2");
  EXPECT_EQ(mostrati[1][28], "3,00");
}

TEST_F(CarProTest, AutomaticCreationSavesTheMissingItemsWithTheirCost) {
  Apri(0, [&](TFormCarPro& f) {
    f.ListinoCarico = 7;
    Riga(f, 1, "N1", "1", "2,00");
    Riga(f, 2, "A1", "1", "1,50");
    qortest::Rispondi(true);
    f.CreaTuttiAutomatico1->Click();
    EXPECT_TRUE(ModalDriver::ShownOf("TFormInser").empty()) << "silent";
    f.JvSg.Row = 1;
    // The mark is renewed by the refresh of the panel, so the row is made current again after the
    // creation. A blank mark means that the code is now found among the items.
    AggiornaPannelloCarico(f);
    EXPECT_EQ(std::string(f.JvSg.Cells(ccMarca, 1)), "") << "the row's item exists now";
  });
  ELEM* e = CercaArticolo("N1", 1);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(CampoArticolo(e, 3), "Riga N1");
  // Both sides go through the same format, so the stored text may have more or fewer decimals than
  // the expected one.
  EXPECT_EQ(RiformattaNumero(CampoArticolo(e, 28), ParametriSys.FormatoCosti, true),
            RiformattaNumero("2", ParametriSys.FormatoCosti, true));
}

TEST_F(CarProTest, ANewProductionLotFillsTheCurrentRow) {
  ELEM* nuovo = nullptr;
  std::string titolo;
  ApriRicerca = [&](RecArchivio* a, const std::string& t, bool, bool, bool, bool, bool, bool) {
    titolo = t;
    // The item window saves the new lot at the end of the list.
    nuovo = qortest::AggiungiElementoProva(a, {{1, "A1+L7"}, {3, "Articolo uno lotto 7"}, {28, "1,5"}});
    // The search returns without a current element, as when the user saved a new lot and picked
    // nothing. The command must then find the new item by itself, and the row is checked to hold
    // "A1+L7" with its last cost 1,5.
    a->PElemtr = nullptr;
    return true;
  };
  Apri(0, [&](TFormCarPro& f) {
    ASSERT_TRUE(f.NuovoLotto1->Visible);
    EXPECT_EQ(f.NuovoLotto1->ShortCut, ShortCut('L', scCtrl));
    f.JvSg.Row = 1;
    f.NuovoLotto1->Click();
    EXPECT_EQ(titolo, "Articolo precedente lotto");
    EXPECT_EQ(std::string(f.JvSg.Cells(ccCodice, 1)), "A1+L7");
    EXPECT_EQ(std::string(f.JvSg.Cells(ccCosto, 1)), RiformattaNumero("1,5", ParametriSys.FormatoCosti, true));
  });
  ASSERT_NE(nuovo, nullptr);
  // Production switched off: the command is not there.
  ParametriSys.ProduzioneDisattivaOk = true;
  Apri(0, [](TFormCarPro& f) {
    EXPECT_FALSE(f.NuovoLotto1->Visible);
    EXPECT_FALSE(f.GraficoDistinta1->Visible);
  });
  ParametriSys.ProduzioneDisattivaOk = false;
}

TEST_F(CarProTest, PhotoOfTheCurrentItemAndCatalogueOfTheLines) {
  std::vector<std::string> catalogo;
  // Stands in for the catalogue: it walks the archive and notes the items marked as selected. The
  // list therefore comes in the archive's order, and X9, which has no item, cannot be in it.
  MostraCatalogoFoto = [&](RecArchivio* a, bool) {
    for (ELEM* e = a->PE; e; e = e->Psucc)
      if (e->ValidoSel) catalogo.push_back(CampoArticolo(e, 1));
    return false;
  };
  Apri(0, [&](TFormCarPro& f) {
    EXPECT_FALSE(f.CatalogoFoto1->Enabled) << "no lines";
    Riga(f, 1, "A1", "1", "1");
    Riga(f, 2, "X9", "1", "1");
    Riga(f, 3, "A2", "1", "1");
    f.JvSg.Row = 2;
    AggiornaPannelloCarico(f);
    EXPECT_FALSE(f.VisualizzaFoto1->Enabled) << "a code not in the archive";
    f.JvSg.Row = 1;
    AggiornaPannelloCarico(f);
    ASSERT_TRUE(f.VisualizzaFoto1->Enabled);
    f.VisualizzaFoto1->Click();
    f.CatalogoFoto1->Click();
  });
  // The photo window on the line's item.
  ASSERT_EQ(ModalDriver::ShownOf("TFormCatImg").size(), 1u);
  EXPECT_EQ(FotoVisualizzata.NomeFile, CreaNomeFoto(ArchArticoli, CercaArticolo("A1", 1)));
  EXPECT_EQ(catalogo, (std::vector<std::string>{"A1", "A2"}));
}

TEST_F(CarProTest, CategoryEditorsAndTheListsOfTheCurrentLine) {
  std::vector<int> aperti;
  // Stands in for the category editor: it notes the kind opened, gives a new name to its entry 2
  // and raises the version number. The window rebuilds its lists after the change, as the checks
  // on both combo boxes below require.
  ApriCategorie = [&](int tipo) {
    aperti.push_back(tipo);
    Categorie.Nomi[static_cast<size_t>(tipo)][2] = "Nuova " + std::to_string(tipo);
    ++Categorie.VersioneCategorie;
  };
  Apri(0, [&](TFormCarPro& f) {
    const int tipi[4] = {6, 3, 4, 5};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(f.CategorieArticoli1[k]->Caption, LeggiTitoloCategoria(tipi[k])) << k;
    Riga(f, 1, "A1", "1", "1");
    Riga(f, 2, "X9", "1", "1");
    f.JvSg.Row = 2;
    AggiornaPannelloCarico(f);
    EXPECT_FALSE(f.GroupBox_Analisi.Visible) << "no item";
    f.JvSg.Row = 1;
    AggiornaPannelloCarico(f);
    EXPECT_TRUE(f.GroupBox_Analisi.Visible);
    // From the menu (item kinds), the titles of " Analisi Vendite " and the captions of "Vari".
    f.CategorieArticoli1[1]->Click();
    f.Label_CatArt4.Click();
    f.Label55.Click();
    // The second menu entry belongs to kind 3, the fourth category label to kind 5 and the caption
    // of "Vari" to kind 1, in the order of the clicks.
    EXPECT_EQ(aperti, (std::vector<int>{3, 5, 1}));
    // The lists took the new names; choosing one writes the line's category.
    TComboBox& lista = f.ComboBox_CatArt2;
    ASSERT_GT(lista.Items.Count(), 0);
    lista.ItemIndex = lista.Items.Count() - 1;
    // Setting ItemIndex from code does not raise the event that a user's choice raises, so the
    // handler is called by hand. The last entry of the list is the one renamed above, number 2 of
    // kind 3.
    lista.OnSelect(&lista);
    EXPECT_EQ(std::string(f.JvSg.Cells(ccCatA, 1)), FormattaCategoria(3, 2));
    bool trovata = false;
    for (int i = 0; i < f.ComboBox6.Items.Count(); ++i) trovata |= f.ComboBox6.Items[i].find("Nuova 1") != std::string::npos;
    EXPECT_TRUE(trovata) << "the client list of kind 1 was built again";
  });
}

TEST_F(CarProTest, TheOptionUnderTheMouseShowsItsNote) {
  ForceDirectories(dati + "Help");
  // Only the note of page 8 exists. For the other boxes the page number must still be set, while
  // the file name stays empty, so a stale note from the box before would be noticed.
  const std::string nota = dati + "Help/FormCarPro08.rtf";
  qortest::WriteFileBytes(nota, "{\\rtf1 Nuovo articolo}");
  OpzioniGriglie.NoteAiutoOk = true;
  Apri(0, [&](TFormCarPro& f) {
    struct Caso {
      TCheckBox* casella;
      int pagina;
    } casi[] = {{&f.CheckBox_RicCod, 1}, {&f.CheckBox_RicDescr, 2}, {&f.CheckBox_AggQta, 4},
                {&f.CheckBox_InsNuovo, 8}, {&f.CheckBox_Riporta, 9}, {&f.CheckBox_Importo, 13},
                {&f.CheckBox_QtaAtt, 14}, {&f.CheckBox_Pn, 15}, {&f.CheckBox_StFor, 16}};
    // The Tag of each box is the number of its page and ties the box to its file; renumbering one
    // without the other would show the wrong note.
    for (const Caso& c : casi) {
      EXPECT_EQ(c.casella->Tag, c.pagina) << c.casella->Caption;
      c.casella->OnMouseMove(c.casella, TShiftState{}, 1, 1);
      EXPECT_EQ(NotaAiuto.PaginaNotaAiuto, c.pagina);
      EXPECT_EQ(NotaAiuto.FileNotaAiuto, c.pagina == 8 ? nota : std::string()) << c.pagina;
    }
  });
}

TEST_F(CarProTest, TheAmountModeAndTheWarehouseAreKeptForTheNextRun) {
  ArchArticoli->DAT.NumMagazzini = 2;
  Apri(0, [](TFormCarPro& f) {
    f.CheckBox_Importo.Checked = true;
    f.RadioButton_Costo.Checked = true;
    ImpostaMagazzinoAttivo(1001);  // the second, switched off
  });
  EXPECT_EQ(UltCarPro.CarProModoImporto, 2);
  EXPECT_EQ(UltCarPro.CarProMagazzino, 1001);
  // The active warehouse is a shared value, so it is set to 0 before the second opening: the 1001
  // read there must come from what the first window stored. The amount mode is stored as 2 for the
  // cost and goes back to 0 when the box is cleared.
  ImpostaMagazzinoAttivo(0);
  Apri(0, [](TFormCarPro& f) {
    EXPECT_TRUE(f.CheckBox_Importo.Checked);
    EXPECT_TRUE(f.RadioButton_Costo.Checked);
    EXPECT_EQ(LeggiCodiceMagazzinoAttivo(), 1001);
    f.CheckBox_Importo.Checked = false;
  });
  EXPECT_EQ(UltCarPro.CarProModoImporto, 0);
  ArchArticoli->DAT.NumMagazzini = 0;
}

TEST_F(CarProTest, EveryToolRunsItsCommand) {
  std::vector<std::string> ricerche;
  // Notes the title and whether the quick search was asked for; as the expected text has no
  // suffix, the tool must open the full one. Returning false means that nothing was chosen, so the
  // row stays as it is.
  ApriRicerca = [&](RecArchivio*, const std::string& t, bool, bool, bool, bool, bool, bool rapida) {
    ricerche.push_back(t + (rapida ? " (rapida)" : ""));
    return false;
  };
  std::vector<std::string> analisi;
  ApriRicercaPnotaMag = [&](const std::string& codice, const std::string& nome, bool) {
    analisi.push_back(codice + "/" + nome);
  };
  Apri(0, [&](TFormCarPro& f) {
    EXPECT_FALSE(f.Button_Tot.Enabled) << "no lines";
    EXPECT_FALSE(f.Button_Etc.Enabled);
    EXPECT_FALSE(f.Button_Copia.Enabled);
    EXPECT_TRUE(f.Button_Analisi.Visible);
    Riga(f, 1, "A1", "1", "1");
    EXPECT_TRUE(f.Button_Tot.Enabled);
    f.JvSg.Row = 1;
    f.Edit5.Text = "ROSSI";
    f.Button_Analisi.Click();
    f.Button_Ricerca.Click();
    int chiamate = 0;
    // The call is counted and then cancelled with false, so the lines keep their amounts. The
    // counter is a local of the script, which is enough because the button is pressed before the
    // script ends.
    ServiziEntrata.ChiediTotaleDocumento = [&](const std::string&, const std::string&, double&, bool&, bool&, bool,
                                               bool, bool, const std::string&) { return ++chiamate, false; };
    f.Button_Tot.Click();
    EXPECT_EQ(chiamate, 1);
    Script<TFormTabell>([](TFormTabell& t) { t.Close(); });
    f.Button_Tab.Click();
    EXPECT_EQ(ModalDriver::ShownOf("TFormTabell").size(), 1u);
  });
  EXPECT_EQ(analisi, std::vector<std::string>{"A1/ROSSI"});
  EXPECT_EQ(ricerche, std::vector<std::string>{"Articolo da inserire"});
  // Without the journal search the command and its tool are not there.
  ApriRicercaPnotaMag = nullptr;
  Apri(0, [](TFormCarPro& f) {
    EXPECT_FALSE(f.Button_Analisi.Visible);
    EXPECT_FALSE(f.AnalisiPnota1->Visible);
  });
}

}  // namespace
}  // namespace qoCarPro_test

namespace qoCarPro_test {
namespace {

// As a new user: two items typed with their quantities for supplier ROSSI, paid at once, posted
// and closed; then the stock of each item and the month cards of the accounts are looked at.
TEST_F(CarProTest, ANewUserLoadsTwoItemsAndFindsThemInStockAndOnTheMonthCards) {
  TPanel frame;
  FrameFinto(frame);
  UltCarPro.CarProContiPnotaOk = true;
  const double prima1 = LeggiNumeroOZero(CampoArticolo(CercaArticolo("A1", 1), 22), ParametriSys.FormatoQuantita);
  const double prima2 = LeggiNumeroOZero(CampoArticolo(CercaArticolo("A2", 1), 22), ParametriSys.FormatoQuantita);
  std::string totale;
  Apri(0, [&](TFormCarPro& f) {
    f.Edit5.Text = "ROSSI";
    // No cost is typed: confirming the code brings in the last cost, 1,50 for A1 and 10,00 for A2.
    // Enter is sent after the quantity and after the VAT too, since a cell counts as entered only
    // when it is confirmed.
    for (auto [r, codice, quantita] : {std::tuple{1, "A1", "10"}, std::tuple{2, "A2", "3"}}) {
      f.JvSg.Row = r;
      f.JvSg.Col = ccCodice;
      f.JvSg.Cells(ccCodice, r) = codice;
      uint16_t invio = VK_RETURN;
      f.JvSgKeyDown(&f.JvSg, invio, {});
      f.JvSg.Col = ccQuantita;
      f.JvSg.Cells(ccQuantita, r) = quantita;
      invio = VK_RETURN;
      f.JvSgKeyDown(&f.JvSg, invio, {});
      f.JvSg.Col = ccIva;
      f.JvSg.Cells(ccIva, r) = "22";
      invio = VK_RETURN;
      f.JvSgKeyDown(&f.JvSg, invio, {});
    }
    f.CheckBox5.Checked = true;  // "Fornitura pagata"
    // The total is read before the posting, because the posting empties the lines and the totals
    // with them.
    totale = f.Edit7.Text;
    f.Button_AggEsci.Click();
  });
  // 10 at 1,50 and 3 at 10,00 with VAT 22: 45 + 9,90.
  EXPECT_EQ(totale, FormattaNumero(ParametriSys.FormatoImporti, true, 54.9));
  EXPECT_NEAR(LeggiNumeroOZero(CampoArticolo(CercaArticolo("A1", 1), 22), ParametriSys.FormatoQuantita), prima1 + 10, 1e-9);
  EXPECT_NEAR(LeggiNumeroOZero(CampoArticolo(CercaArticolo("A2", 1), 22), ParametriSys.FormatoQuantita), prima2 + 3, 1e-9);
  // The May card of each ticked account: taxable (04), VAT (05), total (06), paid (07).
  struct Caso {
    const char* conto;
    const char* annotazione;
    double importo;
  } casi[] = {{"04", "Carico 12 ROSSI (Imp)", 45},
              {"05", "Carico 12 ROSSI ***IVA***", 9.9},
              {"06", "Carico 12 ROSSI (Tot)", 54.9},
              {"07", "Carico 12 ROSSI (Pag)", 54.9}};
  for (const Caso& c : casi) {
    // The card's name is made of the month, the account and the year: for account 04 it is
    // "M0500004.25". It must load with at least one movement before its rows are searched.
    const std::string scheda = dati + "M05000" + c.conto + ".25";
    ASSERT_GT(CaricaScheda(scheda, true), 0) << scheda;
    bool trovato = false;
    for (const RecMovPnota& m : PrimaNota.ListaMovPnota)
      if (m.Annotazione.find(c.annotazione) != std::string::npos) {
        trovato = true;
        EXPECT_NEAR(m.Importo, c.importo, 1e-9) << c.conto;
        // Day and month are packed into one number to compare them together: 14 x 100 + 5 = 1405,
        // the 14th of May.
        EXPECT_EQ(m.Giorno * 100 + m.Mese, 1405) << c.conto;
      }
    EXPECT_TRUE(trovato) << c.conto << " " << c.annotazione;
  }
  LiberaScheda();
}

}  // namespace
}  // namespace qoCarPro_test

namespace qoCarPro_test {
namespace {

TEST_F(CarProTest, TheLoadingNotesOncePerItemAndAMissingItemByTheLoadingsSwitch) {
  ArchArticoli->DAT.NcNote = 45;  // the items' "Info" field holds their notes
  ArchArticoli->DAT.TpVisMessNote = 2;
  qortest::AggiungiElementoProva(ArchArticoli, {{1, "N1"}, {3, "Con nota"}, {45, "#C fragile"}});
  qortest::AggiungiElementoProva(ArchArticoli, {{1, "N2"}, {3, "Altra"}, {45, "#T da ordinare"}});
  qortest::AggiungiElementoProva(ArchArticoli, {{1, "N3"}, {3, "Vendite"}, {45, "#V solo vendite"}});
  for (bool segnala : {false, true}) {
    ModalDriver::Reset();
    Apri(0, [&](TFormCarPro& f) {
      // The two switches are given opposite values in both runs. If the window looked at the
      // documents' switch instead of its own, the message for X9 would appear in the wrong run.
      ParametriDettaglio.SegnalaGiacenza = segnala;
      // The documents' own switch does not count here.
      ParametriDocumento.SegnalaGiacenza = !segnala;
      // N1 comes twice in a row and the second time is silent. N3 carries a note for sales only,
      // which is not shown here; N2 shows its own, and after it the last N1 shows its note again.
      // That makes two notes for N1 in all, although it is looked at three times.
      for (auto [r, codice] : {std::pair{1, "N1"}, {2, "N1"}, {3, "N3"}, {4, "N2"}, {5, "N1"}, {6, "X9"}}) {
        Riga(f, r, codice, "1", "1");
        f.JvSg.Row = r;
        f.JvSg.Col = ccQuantita;
        AggiornaPannelloCarico(f);
      }
    });
    int fragile = 0, ordinare = 0, vendite = 0, mancante = 0;
    // The window of this run is closed by now and its texts are still on record. Each comparison
    // adds 1 when the text is found, so the counters tell how often a note was shown and not
    // merely that it was.
    for (const std::string& d : Domande()) {
      fragile += d.find("fragile") != std::string::npos;
      ordinare += d.find("da ordinare") != std::string::npos;
      vendite += d.find("solo vendite") != std::string::npos;
      mancante += d.find("L’articolo (X9 Riga X9 ) non è in anagrafica") != std::string::npos;
    }
    EXPECT_EQ(fragile, 2) << "again only after another item's notes";
    EXPECT_EQ(ordinare, 1) << "\"#T\" is for every kind";
    EXPECT_EQ(vendite, 0) << "notes for the sales only";
    EXPECT_EQ(mancante > 0, segnala) << "told at each look at the line, by the loading's own switch";
  }
  ParametriDocumento.SegnalaGiacenza = false;
}

TEST_F(CarProTest, TheStockOfInfoWithTheAvailableQuantity) {
  qortest::AggiungiElementoProva(ArchArticoli, {{1, "Q1"}, {3, "Con giacenza"}, {22, "12"}, {12, "4"}});
  std::vector<std::string> riepiloghi;
  // Both services are replaced: the first gives the text put after the stock, the second notes for
  // which item the summary was opened. With the setting off neither is to be used: the caption is
  // the bare "12" and a click opens nothing.
  ServiziInfoDettaglio.FormattaQtaDisponibile = [](const ELEM*) { return std::string(" (+1 -2 =11)"); };
  ServiziInfoDettaglio.MostraQtaDisponibile = [&](const ELEM* e) { riepiloghi.push_back(CampoArticolo(e, 1)); };
  struct Caso {
    bool gestita;
    const char* codice;
    const char* quantita;
    const char* scorta;
    const char* suggerimento;
    size_t riepiloghi;
  } casi[] = {
      {true, "Q1", "12 (+1 -2 =11)", "4", "Quantità in magazzino e quantità disponibile", 1},
      {false, "Q1", "12", "4", "Quantità in magazzino", 0},
      {false, "A1", "0", "0", "Quantità in magazzino", 0},  // blank fields read 0
  };
  for (const Caso& c : casi) {
    riepiloghi.clear();
    ParametriSys.GestImpegnatoOk = c.gestita;
    Apri(0, [&](TFormCarPro& f) {
      Riga(f, 1, c.codice, "1", "1");
      f.JvSg.Row = 1;
      AggiornaPannelloCarico(f);
      EXPECT_EQ(f.Label_ValQuantita.Caption, c.quantita);
      EXPECT_EQ(f.Label_ValScorta.Caption, c.scorta);
      EXPECT_EQ(f.Label_ValQuantita.Hint, c.suggerimento);
      f.Label_ValQuantita.Click();
    });
    EXPECT_EQ(riepiloghi.size(), c.riepiloghi) << c.codice;
  }
  ParametriSys.GestImpegnatoOk = false;
}

TEST_F(CarProTest, ThePopupSetsTheEndColumnAndADoubleClickSearches) {
  std::vector<std::string> ricerche;
  ApriRicerca = [&](RecArchivio*, const std::string& t, bool, bool, bool, bool, bool, bool) {
    ricerche.push_back(t);
    return false;
  };
  Apri(0, [&](TFormCarPro& f) {
    ASSERT_EQ(f.JvSg.PopupMenu, &f.PopupMenu1);
    f.JvSg.Col = ccQuantita;
    // Opening the popup makes the caption from the current column, so the column is selected
    // first. The end column itself changes only with the click on the command.
    f.PopupMenu1.Popup(0, 0);
    EXPECT_EQ(f.DigitaFino1->Caption, "Digita fino a \"Quantità\"");
    f.DigitaFino1->Click();
    EXPECT_EQ(f.ColonnaFine, ccQuantita);
    EXPECT_EQ(std::string(f.JvSg.Cells(ccQuantita, 0)), "*Quantità");
    // Enter on the quantity now goes to the next row.
    Riga(f, 1, "A1", "1", "1");
    f.JvSg.Row = 1;
    f.JvSg.Col = ccQuantita;
    uint16_t invio = VK_RETURN;
    f.JvSgKeyDown(&f.JvSg, invio, {});
    EXPECT_EQ(f.JvSg.Row, 2);
    EXPECT_EQ(f.JvSg.Col, ccCodice);
    // The caption names the column without its mark.
    f.JvSg.Col = ccQuantita;
    // The header now reads "*Quantità", and the asterisk must not find its way into the caption,
    // which would otherwise differ from the first one.
    f.PopupMenu1.Popup(0, 0);
    EXPECT_EQ(f.DigitaFino1->Caption, "Digita fino a \"Quantità\"");
    // A double click on a row without a code searches the items; on a line it does not.
    f.JvSg.Row = 1;
    f.JvSg.Col = ccDescrizione;
    f.JvSg.OnDblClick(&f.JvSg);
    f.JvSg.Row = 2;
    f.JvSg.OnDblClick(&f.JvSg);
  });
  EXPECT_EQ(ricerche, std::vector<std::string>{"Articolo da inserire"});
}

}  // namespace
}  // namespace qoCarPro_test

namespace qoCarPro_test {
namespace {

TEST_F(CarProTest, ThePhotoOfTheCurrentItemByTheFotoBoxKeptBetweenRuns) {
  ArchArticoli->DAT.GestFotoOk = true;
  UltCarPro.CarProFotoOk = true;
  Apri(0, [](TFormCarPro& f) {
    ASSERT_TRUE(f.CheckBox_Foto.Visible);
    EXPECT_TRUE(f.CheckBox_Foto.Checked);
    Riga(f, 1, "A1", "1", "1");
    Riga(f, 2, "X9", "1", "1");
    f.JvSg.Row = 1;
    AggiornaPannelloCarico(f);
    EXPECT_TRUE(f.Panel_Foto.Visible);
    f.JvSg.Row = 2;
    AggiornaPannelloCarico(f);
    EXPECT_FALSE(f.Panel_Foto.Visible) << "no item, no photo";
    f.JvSg.Row = 1;
    f.CheckBox_Foto.Checked = false;
    // The handler is called by hand after the box is cleared, and the photo must go although the
    // current row still has an item. The choice is stored when the window closes, as the check
    // after it shows.
    f.CheckBox_Foto.OnClick(&f.CheckBox_Foto);
    EXPECT_FALSE(f.Panel_Foto.Visible);
  });
  EXPECT_FALSE(UltCarPro.CarProFotoOk);
  // An archive without photos: no box, no photo, and the kept choice stays.
  ArchArticoli->DAT.GestFotoOk = false;
  // Set to true while the archive has no photos: the hidden box must not overwrite it at closing,
  // or the user's choice would be lost for archives that do have them.
  UltCarPro.CarProFotoOk = true;
  Apri(0, [](TFormCarPro& f) {
    EXPECT_FALSE(f.CheckBox_Foto.Visible);
    Riga(f, 1, "A1", "1", "1");
    f.JvSg.Row = 1;
    AggiornaPannelloCarico(f);
    EXPECT_FALSE(f.Panel_Foto.Visible);
  });
  EXPECT_TRUE(UltCarPro.CarProFotoOk);
}

TEST_F(CarProTest, TheWarehouseQuantitiesOpenTheChoiceOfTheLinesWarehouses) {
  ArchArticoli->DAT.NumMagazzini = 2;
  Apri(0, [](TFormCarPro& f) {
    Riga(f, 1, "A1", "1", "1");
    f.JvSg.Row = 1;
    AggiornaPannelloCarico(f);
    EXPECT_TRUE(f.Label_Magazzini.Visible);
    Script<TFormMagazz>([](TFormMagazz& m) {
      m.StringGrid1.Cells(m.ColonnaScarico(), 1) = "2";
      m.BitBtn1.Click();
    });
    // The quantities per warehouse are a label that also acts as a command: clicking it opens the
    // same choice as the menu and writes the result into the line. Label and menu are there only
    // with more than one warehouse.
    f.Label_Magazzini.Click();
    EXPECT_EQ(std::string(f.JvSg.Cells(ccCatC, 1)), "2");
    EXPECT_TRUE(f.MultiMagazzino1->Visible);
    EXPECT_EQ(f.MainMenu1.Items.Find("Multi-Magazzino"), f.MultiMagazzino1);
  });
  ArchArticoli->DAT.NumMagazzini = 0;
  Apri(0, [](TFormCarPro& f) {
    EXPECT_FALSE(f.Label_Magazzini.Visible);
    EXPECT_FALSE(f.MultiMagazzino1->Visible);
  });
}

}  // namespace
}  // namespace qoCarPro_test

namespace qoCarPro_test {
namespace {

TEST_F(CarProTest, InfoShowsTheLineTheOtherWayRoundForVatAndTheTotalAsASum) {
  struct Caso {
    // The panel shows the line the opposite way from how costs are kept. With 122 including VAT it
    // shows 122 / 1,22 = 100 and 2 x 100 = 200; with 100 without VAT it shows 122 and 244. The
    // last cost with its VAT, 1,5 x 1,22 = 1,83, appears only where prices include VAT and costs
    // do not.
    bool costiIva, prezziIva;
    const char* costo;  // quantity 2, VAT 22
    const char* titoloCosto;
    double altroCosto;
    const char* titoloImporto;
    double altroImporto;
    const char* prezzi;
    bool cuIva;
  } casi[] = {
      {true, false, "122", "Costo IVA esclusa", 100, "Importo IVA esclusa", 200, "esclusa", false},
      {false, true, "100", "Costo IVA compresa", 122, "Importo IVA compresa", 244, "compresa", true},
      {false, false, "100", "Costo IVA compresa", 122, "Importo IVA compresa", 244, "esclusa", false},
  };
  for (const Caso& c : casi) {
    ParametriSys.CostiIvaCompresaOk = c.costiIva;
    ParametriSys.PrezziIvaCompresaOk = c.prezziIva;
    Apri(0, [&](TFormCarPro& f) {
      Riga(f, 1, "A1", "2", c.costo);
      f.JvSg.Row = 1;
      CalcolaTotaliCarico(f);
      AggiornaPannelloCarico(f);
      EXPECT_EQ(f.Label_CostiIva.Caption, c.costiIva ? "Costi IVA compresa" : "Costi IVA esclusa");
      EXPECT_EQ(f.Label_CostoIva.Caption, c.titoloCosto);
      EXPECT_EQ(f.Label_ValCostoIva.Caption, FormattaNumero(ParametriSys.FormatoCosti, false, c.altroCosto));
      EXPECT_EQ(f.Label_ImportoIva.Caption, c.titoloImporto);
      EXPECT_EQ(f.Label_ValImportoIva.Caption, FormattaNumero(ParametriSys.FormatoImportiDoc, false, c.altroImporto));
      EXPECT_EQ(f.Label_PrezziIva.Caption, c.prezzi);
      EXPECT_EQ(f.Label_CuIva.Visible, c.cuIva);
      // The last cost 1,5 with its VAT.
      if (c.cuIva) EXPECT_EQ(f.Label_ValCuIva.Caption, FormattaNumero(ParametriSys.FormatoCosti, false, 1.83));
      // All three cases make the same total, 2 x 122 = 244, whichever way the cost was typed. Only
      // the end of the caption, after the equals sign, is compared.
      const std::string totale = FormattaNumero(ParametriSys.FormatoImporti, false, 244);
      EXPECT_NE(std::string(f.Label_ValTotaleInfo.Caption).find("= " + totale), std::string::npos)
          << f.Label_ValTotaleInfo.Caption;
    });
  }
  ParametriSys.CostiIvaCompresaOk = ParametriSys.PrezziIvaCompresaOk = false;
}

}  // namespace
}  // namespace qoCarPro_test

namespace qoCarPro_test {
namespace {

TEST_F(CarProTest, AnItemWithThreeDescriptionLinesFillsTheNextBlankRows) {
  ArchArticoli->DAT.NumDescrDoc = 3;
  ELEM* d3 = qortest::AggiungiElementoProva(ArchArticoli, {{1, "D3"}, {3, "Viti"}, {28, "1"}});
  const int campo = TrovaCampoDef(ArchArticoli, 3);
  // The second and third description lines are the two fields right after field 3, so the item
  // must have room for both. The assertions stop the test before it writes to a position beyond
  // the last field.
  ASSERT_GT(campo, 0);
  ASSERT_LE(campo + 2, ArchArticoli->Arita);
  ASSERT_TRUE(ScriviCampoElemento(ArchArticoli, d3, campo + 1, "acciaio"));
  ASSERT_TRUE(ScriviCampoElemento(ArchArticoli, d3, campo + 2, "zn"));
  for (const std::string occupata3 : {"", "mia"}) {
    Apri(0, [&](TFormCarPro& f) {
      // The text is put in row 3 before the code is typed in row 1. In the second run "mia" has to
      // stay, and the third line "zn" is dropped, not moved down: row 4 is checked to be empty in
      // both runs.
      f.JvSg.Cells(ccDescrizione, 3) = occupata3;
      f.JvSg.Row = 1;
      f.JvSg.Col = ccCodice;
      f.JvSg.Cells(ccCodice, 1) = "D3";
      ConfermaCellaCarico(f);
      const TStringGrid& g = f.JvSg;
      EXPECT_EQ(g.Cells(ccDescrizione, 1), "Viti");
      EXPECT_EQ(g.Cells(ccDescrizione, 2), "acciaio");
      EXPECT_EQ(g.Cells(ccDescrizione, 3), occupata3.empty() ? "zn" : "mia") << "a filled row is kept";
      EXPECT_EQ(g.Cells(ccCodice, 2), "") << "the description rows have no code";
      EXPECT_EQ(g.Cells(ccDescrizione, 4), "");
    });
  }
  ArchArticoli->DAT.NumDescrDoc = 1;
}

}  // namespace
}  // namespace qoCarPro_test

namespace qoCarPro_test {
namespace {

TEST_F(CarProTest, ANewItemFromWhatWasTypedKeepsTheCodeByTheOption) {
  struct Caso {
    bool riporta;
    const char* campi;  // what the new-element window is preset with
  } casi[] = {{true, "1|"}, {false, ""}};
  for (const Caso& c : casi) {
    // The dash stands for "the item window did not open". In the second case the presets are
    // expected to be empty, and without this starting value an empty text could not be told from a
    // window that was missing.
    std::string campi = "-", valori;
    Apri(0, [&](TFormCarPro& f) {
      // Creating a new item is allowed and the search by code is switched off, so an unknown code
      // leads straight to the item window. The third box decides whether the typed code is carried
      // there as field 1.
      f.CheckBox_InsNuovo.Checked = true;
      f.CheckBox_RicCod.Checked = false;
      f.CheckBox_Riporta.Checked = c.riporta;
      ModalDriver::Script("TFormInser", [&](TForm&) {
        campi = CampiPreimpostati.Campi;
        valori = CampiPreimpostati.Valori;
      });
      f.JvSg.Row = 1;
      f.JvSg.Col = ccCodice;
      f.JvSg.Cells(ccCodice, 1) = "NUOVO7";
      ConfermaCellaCarico(f);
    });
    EXPECT_EQ(campi, c.campi) << c.riporta;
    if (c.riporta) EXPECT_EQ(valori, "NUOVO7|");
  }
  // "&Crea e inserisci" (F6) opens it empty.
  Apri(0, [](TFormCarPro& f) {
    EXPECT_EQ(f.CreaInserisci1->ShortCut, VK_F6);
    f.CreaInserisci1->Click();
  });
  // Two openings come from the cases above and the third from F6, so the command opened the window
  // although no script was waiting for it.
  EXPECT_EQ(ModalDriver::ShownOf("TFormInser").size(), 3u);
}

}  // namespace
}  // namespace qoCarPro_test
