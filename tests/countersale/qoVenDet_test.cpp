// The counter sale window: opening in its two modes, the grid and its titles, the lines between
// the grid and the line list, closing, the sale's data and their defaults, the date of the run and
// the posting rows.
#include "countersale/qoVenDet.h"

#include "countersale/BancoProva.h"

#include <gtest/gtest.h>

#include "archive/qoDatPwo.h"
#include "archive/qoDocFile.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "cashjournal/qoFrDtPn.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "countersale/qoSysDet.h"
#include "countersale/qoVenDetForm.h"
#include "countersale/qoVenPrz.h"
#include "archive/qoArcCar.h"
#include "masterdata/qoCateg.h"
#include "platform/os/Clock.h"
#include "shell/qoinizia.h"
#include "support/ArchivioProva.h"
#include "support/Accessi.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

using qortest::Rispondi;
using qortest::Script;

namespace qoVenDet_test {
namespace {

// Each test starts from the base fixture's archives plus the two items A1 and A2, so codes such as
// B or C are unknown. The helpers cover the two ways the tests work: Apri runs a whole modal
// opening and closing, while Riga and Codici fill and read the grid and the line list of a window
// built directly, without opening it. Riavvia stands for a new start of the program within one
// test.
class VenDetTest : public qortest::BancoTest {
 protected:
  void SetUp() override {
    BancoTest::SetUp();
    // Field 1 is the item's code and field 3 its description, the text the scanning test expects
    // next to the code.
    qortest::AggiungiElementoProva(ArchArticoli, {{1, "A1"}, {3, "Articolo uno"}});
    qortest::AggiungiElementoProva(ArchArticoli, {{1, "A2"}, {3, "Articolo due"}});
  }
  // The window opened in a mode, worked by fn, then closed with no lines.
  static void Apri(bool vendita, const std::function<void(TFormVenDet&)>& fn) {
    // The script must be queued before ApriVenditaDettaglio, because the window is modal and the
    // call returns only once it has closed.
    Script<TFormVenDet>([fn](TFormVenDet& f) {
      fn(f);
      // A function that leaves ModalResult at mrNone would leave the window open, so it is
      // cancelled here; one that closed the window itself keeps its own result.
      if (f.ModalResult == mrNone) f.ModalResult = mrCancel;
    });
    ApriVenditaDettaglio(vendita);
  }
  // A new run: the program's state from its start, the archives loaded again.
  void Riavvia() {
    // The descriptors are released first, since the loop below overwrites the four archive
    // pointers with new ones. The folders are set after the reset and before the load, which needs
    // them to find the test data.
    LiberaDescrittoriArchivi();
    AzzeraStatoProgramma();
    ImpostaCartellaProgramma(dir);
    Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = dati;
    // The first pair is spelled out so that the list has a type to deduce; the other braces
    // convert to it. Each pair holds the address of a global pointer, so the assignment in the
    // loop changes the global itself.
    for (auto [a, t] : {std::pair{&ArchArticoli, AArticoli78}, {&ArchClienti, AClienti7},
                        {&ArchFornitori, AFornitori7}, {&ArchPersonale, APersonale78}}) {
      *a = new RecArchivio;
      (*a)->TipoArc7 = t;
    }
    ASSERT_TRUE(CaricaArchiviTipo(AArtCli7));
  }
  // Writes the cells straight into the grid, without the key handler, so the description is what
  // the test gives and is not looked up from the code. Row 0 holds the titles, so lines start at
  // row 1.
  static void Riga(TFormVenDet& f, int r, const std::string& codice, const std::string& descrizione,
                   const std::string& quantita = "1") {
    f.JvSg.Cells(cvCodice, r) = codice;
    f.JvSg.Cells(cvDescrizione, r) = descrizione;
    f.JvSg.Cells(cvQuantita, r) = quantita;
  }
  // Walks the line list from its head through Psucc, in document order. A line of text without a
  // code appears as an empty string.
  static std::vector<std::string> Codici() {
    std::vector<std::string> v;
    for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) v.push_back(r->Riga.Codice);
    return v;
  }
};

// The same checks run for the sale and for the unloading, with one row of expected values for
// each, so a difference between the modes has to be stated in the table.
TEST_F(VenDetTest, EachModeOpensWithItsCaptionGridAndKind) {
  struct Caso {
    bool vendita;
    std::string titolo, nome, etichetta, dati;
    bool indirizzo, usa;
  } casi[] = {
      {true, "Vendita al Dettaglio", "Vendita al dettaglio", "Nome",
       "Dati del Cliente utilizzati per la prima nota magazzino", true, false},
      {false, "Scarico Merce Invendibile", "Scarico merce invendibile", "Rif.",
       "Dati utilizzati per la prima nota magazzino", false, true},
  };
  for (const Caso& c : casi) {
    // A kind other than the counter's, so that both the change while the window is open and the
    // return to 5 after it can be seen.
    DocAttivo.TipoDocAttivo = 5;
    Apri(c.vendita, [&](TFormVenDet& f) {
      EXPECT_EQ(std::string(f.Caption), c.titolo);
      EXPECT_EQ(DocAttivo.TipoDocAttivo, kTipoDocBanco);
      EXPECT_EQ(ModoVendita, c.vendita);
      EXPECT_EQ(std::string(f.ComboBox_Rif.Text), c.nome);
      EXPECT_EQ(std::string(f.Label_Rif.Caption), c.etichetta);
      EXPECT_EQ(std::string(f.Label_Dati.Caption), c.dati);
      EXPECT_EQ(f.Edit1.Visible, c.indirizzo);
      EXPECT_EQ(f.CheckBox_Reso.Visible && f.Panel_Reso.Visible, c.indirizzo);
      EXPECT_EQ(f.GroupBox_Usa.Visible, c.usa);
      EXPECT_EQ(f.JvSg.ColCount, NUM_COLONNE_VENDITA);
      // One title row plus the free rows: with no lines yet, nothing else adds to the count.
      EXPECT_EQ(f.JvSg.RowCount, 1 + kRigheLibereVendita);
      EXPECT_EQ(f.JvSg.Row, 1);
      EXPECT_EQ(f.JvSg.Cells(cvPrezzo, 0), "*Prezzo") << "the sale's end column is 5";
      EXPECT_EQ(f.JvSg.Cells(cvCodice, 0), "Codice");
      EXPECT_EQ(f.JvSg.Cells(cvCopia, 0), "Copia");
      // Cells takes the column first and then the row: column 0 of row 7 holds the row's own
      // number.
      EXPECT_EQ(f.JvSg.Cells(0, 7), "7");
      EXPECT_EQ(f.PageControl1.ActivePage(), &f.TabSheet_Totali);
    });
    EXPECT_EQ(DocAttivo.TipoDocAttivo, 5) << "the previous kind is back";
  }
  EXPECT_TRUE(Messaggi().empty());
}

// A price list of 0 or below falls back to 1, and 4 is used as it is. 7 is kept too, but the
// operator is warned that the last cost is applied.
TEST_F(VenDetTest, ThePriceListOfTheParametersAndItsWarning) {
  struct Caso {
    int listino, atteso;
    bool avviso;
  } casi[] = {{0, 1, false}, {-3, 1, false}, {4, 4, false}, {7, 7, true}};
  for (const Caso& c : casi) {
    // Clears the messages of the case before, so that the comparison below sees only this
    // opening's.
    ModalDriver::Reset();
    ParametriDettaglio = {};
    ParametriDettaglio.NumListino = c.listino;
    // The star marks the title of the end column: with 3 it moves to the quantity, and the price
    // title goes back to being plain.
    ParametriDettaglio.ColonnaFinale = 3;
    ASSERT_TRUE(SalvaParametriDettaglio(true));
    Apri(false, [&](TFormVenDet& f) {
      EXPECT_EQ(f.NumListino, c.atteso);
      EXPECT_EQ(ListinoCorrente, c.atteso);
      EXPECT_EQ(f.JvSg.Cells(cvQuantita, 0), "*Quantità");
      EXPECT_EQ(f.JvSg.Cells(cvPrezzo, 0), "Prezzo");
    });
    // Compares two truth values: for 7 the list must be exactly this one warning, for 4 it must
    // not be.
    EXPECT_EQ(Messaggi() == std::vector<std::string>{"Attenzione viene applicato il Costo Ultimo"}, c.avviso)
        << c.listino;
  }
}

// Calls the opening directly, with no script queued, because no window should appear. The refusal
// must give one message and leave the active document's kind at 2.
TEST_F(VenDetTest, WithoutTheRightToChangeTheWindowDoesNotOpen) {
  qortest::UtenteConAccesso(7, 'V');
  DocAttivo.TipoDocAttivo = 2;
  ApriVenditaDettaglio(true);
  EXPECT_TRUE(ModalDriver::ShownOf("TFormVenDet").empty());
  EXPECT_EQ(DocAttivo.TipoDocAttivo, 2);
  EXPECT_EQ(Messaggi().size(), 1u);
}

// ------------------------------------------------------------------ lines

RecRigaLista LineaCompleta() {
  // A line with all the fields the grid has to carry. The three discounts differ from one another,
  // and so do the four categories, so a swap within either group breaks the comparison.
  RecRigaLista l;
  l.Codice = "A1";
  l.Descrizione = "Articolo uno";
  l.Quantita = 2.5;
  l.Sconto1 = 10;
  l.Sconto2 = 5;
  l.Sconto3 = 2;
  l.Prezzo = 12.34;
  l.CodiceIva = 22;
  l.UnitaMisura = "PZ";
  l.CategoriaMerc = 3;
  l.CategoriaA = 4;
  l.CategoriaB = 5;
  l.CategoriaC = 6;
  l.Costo = 7.5;
  l.DistintaBase = 123;
  return l;
}

// A round trip from list to grid and back. With costs hidden the cost column has no title and its
// cell does not show the formatted 7.5, yet the line read back must still hold 7.5, so hiding a
// cost must not lose it.
TEST_F(VenDetTest, LinesGoIntoTheGridAndBackWhateverTheCostRights) {
  for (bool costi : {true, false}) {
    TFormVenDet f;
    f.CostiVisibili = costi;
    // The line list is global and outlives the window, so lines of the previous pass would
    // otherwise be added to these.
    SvuotaRighe();
    RecRigaDoc* r = NuovaRiga();
    r->Riga = LineaCompleta();
    AccodaRiga(r);
    RecRigaDoc* r2 = NuovaRiga();
    r2->Riga.Codice = "A2";
    r2->Riga.Quantita = 1;
    AccodaRiga(r2);
    GrigliaDaRighe(f);
    // One title row, the two lines, then the usual free rows for new lines.
    EXPECT_EQ(f.JvSg.RowCount, 1 + 2 + kRigheLibereVendita);
    EXPECT_EQ(f.JvSg.Cells(cvCodice, 1), "A1");
    EXPECT_EQ(f.JvSg.Cells(cvSconto, 1), "10+5+2");
    EXPECT_EQ(f.JvSg.Cells(cvCosto, 0), costi ? "Costo" : "");
    EXPECT_EQ(f.JvSg.Cells(cvCosto, 1) == FormattaNumero(ParametriSys.FormatoCosti, true, 7.5), costi)
        << "hidden costs are coded";
    EXPECT_FALSE(std::string(f.JvSg.Cells(cvDistinta, 1)).empty());
    // Emptied so that the lines checked below can only come from the grid.
    SvuotaRighe();
    RigheDaGriglia(f, false);
    ASSERT_EQ(ContaRighe(), 2);
    RecRigaLista atteso = LineaCompleta();
    atteso.Prezzo = 12.34;
    EXPECT_EQ(ListaRigheDoc.PrimaRigaDoc->Riga, atteso) << "costs " << costi;
    EXPECT_EQ(ListaRigheDoc.PrimaRigaDoc->Psucc->Riga.Codice, "A2");
  }
  EXPECT_TRUE(Messaggi().empty());
}

// The rows marked in the copy column are taken alone only if the flag asks for it and at least one
// is marked. With the flag set and no marks, all the lines are taken; with marks at 1 and 5 but no
// flag, the marks are ignored. The empty code in the expected lists is the text note of row 4.
TEST_F(VenDetTest, MarkedRowsAloneAndBlankRowsSkipped) {
  struct Caso {
    std::vector<int> marcate;
    bool soloMarcate;
    std::vector<std::string> attesi;
  } casi[] = {
      {{}, false, {"A1", "A2", "", "A1"}},
      {{}, true, {"A1", "A2", "", "A1"}},
      {{1, 5}, true, {"A1", "A1"}},
      {{1, 5}, false, {"A1", "A2", "", "A1"}},
  };
  for (const Caso& c : casi) {
    TFormVenDet f;
    GrigliaDaRighe(f);
    Riga(f, 1, "A1", "Uno");
    Riga(f, 2, "A2", "Due");
    Riga(f, 3, "", "", "4");  // a quantity alone: no line
    Riga(f, 4, "", "Nota di testo");
    Riga(f, 5, "A1", "Ancora");
    for (int r : c.marcate) f.JvSg.Cells(cvCopia, r) = "x";
    // The count of 5 includes row 3, although that row gives no line, so it is not the number of
    // lines that RigheDaGriglia makes.
    EXPECT_EQ(ContaRigheVendita(f), 5);
    RigheDaGriglia(f, c.soloMarcate);
    // The test does not empty the list between cases, so an exact match also shows that no line of
    // the case before is left over.
    EXPECT_EQ(Codici(), c.attesi);
  }
  EXPECT_TRUE(Messaggi().empty());
}

// Two bad quantities, x and y, give a single message, and the unknown codes B and C are gathered
// in another, joined as -B-C. Neither error drops a line: rows 1, 2 and 4 give three lines, and
// the blank row 3 gives none.
TEST_F(VenDetTest, MissingItemsAndBadNumbersAreToldOnceEach) {
  TFormVenDet f;
  GrigliaDaRighe(f);
  Riga(f, 1, "B", "Sconosciuto", "x");
  Riga(f, 2, "A1", "Noto", "y");
  Riga(f, 4, "C", "Altro");
  RigheDaGriglia(f, false);
  ASSERT_EQ(Messaggi().size(), 2u);
  EXPECT_NE(Messaggi()[0].find("Dati numerici errati"), std::string::npos);
  EXPECT_NE(Messaggi()[1].find("Articoli non in archivio:[-B-C]"), std::string::npos) << Messaggi()[1];
  EXPECT_EQ(ListaRigheDoc.PrimaRigaDoc->Riga.Quantita, 0) << "a bad number counts as 0";
  EXPECT_EQ(ContaRighe(), 3);
}

TEST_F(VenDetTest, TheGridGrowsNearItsEnd) {
  TFormVenDet f;
  GrigliaDaRighe(f);
  const int righe = f.JvSg.RowCount;
  // Twenty rows from the end is still far enough to leave the grid alone; ten rows from the end
  // makes it grow by one block.
  AllungaGrigliaVendita(f, righe - 20);
  EXPECT_EQ(f.JvSg.RowCount, righe);
  AllungaGrigliaVendita(f, righe - 10);
  EXPECT_EQ(f.JvSg.RowCount, righe + kRigheAggiunteVendita);
  // This row did not exist before, since the last one was righe - 1, so its number shows that
  // added rows are numbered as well.
  EXPECT_EQ(f.JvSg.Cells(0, righe + 3), std::to_string(righe + 3));
}

// ------------------------------------------------------------------ closing

TEST_F(VenDetTest, ClosingAsksOnlyWhenTheSaleHasLines) {
  // A code or a description alone makes a line worth asking about; the quantity of 3 that every
  // case writes does not. A refusal must leave the window open with its lines.
  struct Caso {
    std::string codice, descrizione;
    std::vector<bool> risposte;
    bool chiusa;  // after the first "Esci"
  } casi[] = {
      {"", "", {}, true},
      {"", "", {}, true},  // a quantity alone
      {"A1", "", {false}, false},
      {"", "Testo", {true}, true},
  };
  for (const Caso& c : casi) {
    ModalDriver::Reset();
    bool chiusa = false;
    Script<TFormVenDet>([&](TFormVenDet& f) {
      Riga(f, 2, c.codice, c.descrizione, "3");
      // The answers are queued before the click, because the question is asked and answered inside
      // Click.
      for (bool r : c.risposte) Rispondi(r);
      f.Button_Esci.Click();
      chiusa = f.ModalResult != mrNone;
      // After a refusal the window is still open, so a second exit with a yes is needed for the
      // modal call to return.
      if (!chiusa) {
        EXPECT_EQ(f.JvSg.Cells(cvCodice, 2), c.codice) << "the lines stay";
        Rispondi(true);
        f.Button_Esci.Click();
      }
    });
    ApriVenditaDettaglio(true);
    EXPECT_EQ(chiusa, c.chiusa) << c.codice << c.descrizione;
    // No question without lines, one when the first answer is yes, two when a no is followed by
    // the yes of the second exit.
    EXPECT_EQ(qortest::Domande().size(), c.risposte.empty() ? 0u : c.chiusa ? 1u : 2u);
    if (!c.risposte.empty()) {
      EXPECT_EQ(qortest::Domande()[0], "Confermi uscita senza aggiornare");
    }
  }
}

// ------------------------------------------------------------------ the sale's data

TEST_F(VenDetTest, ReturnOfGoodsSetsTheNameAndTheCaption) {
  // Set before opening, as the window takes its first name from here and goes back to it when the
  // return is unticked.
  UltVenDet.VenDetNome = "Banco";
  Apri(true, [](TFormVenDet& f) {
    EXPECT_EQ(std::string(f.ComboBox_Rif.Text), "Banco");
    f.CheckBox_Reso.Checked = true;
    EXPECT_EQ(std::string(f.ComboBox_Rif.Text), "Reso Merce Cliente - ");
    EXPECT_EQ(std::string(f.Caption), " > > >  Reso Merce Cliente - ");
    f.CheckBox_Reso.Checked = false;
    EXPECT_EQ(std::string(f.ComboBox_Rif.Text), "Banco");
    EXPECT_EQ(std::string(f.Caption), " > > >  Banco");
    // Typing a name changes the caption at once; the arrows stand before the name in place of the
    // title the window opened with.
    f.ComboBox_Rif.Text = "Mario Rossi";
    EXPECT_EQ(std::string(f.Caption), " > > >  Mario Rossi");
  });
}

// The two modes share the same controls but keep their defaults in separate fields: the sale's
// number 17 goes to VenDetNumero and the unloading's 4 to VenDetNumero2. Each mode must store its
// own and leave the other's as they were.
TEST_F(VenDetTest, StoringTheDefaultsKeepsEachModesOwn) {
  Apri(true, [](TFormVenDet& f) {
    f.ComboBox_Rif.Text = "Negozio";
    // The numbers of the edit boxes do not follow the order of the data: Edit6 is the address,
    // Edit1 the city, Edit3 the postal code, Edit2 the province and Edit4 the zone.
    f.Edit6.Text = "Via Roma 1";
    f.Edit1.Text = "Bologna";
    f.Edit3.Text = "40100";
    f.Edit2.Text = "BO";
    f.Edit4.Text = "Nord";
    f.SpinEdit1.Value = 17;
    f.CheckBox1.Checked = false;
    f.Button_Mem.Click();
  });
  // A reference to the global record, not a copy, so the checks after the second opening read the
  // new values.
  const RecUltimaVenDet& u = UltVenDet;
  EXPECT_EQ(u.VenDetNome, "Negozio");
  EXPECT_EQ(u.VenDetInd, "Via Roma 1");
  // Joined into one string to check four fields at once; a value stored in the wrong field changes
  // the order.
  EXPECT_EQ(u.VenDetCitta + u.VenDetCap + u.VenDetProv + u.VenDetZona, "Bologna40100BONord");
  EXPECT_EQ(u.VenDetNumero, 17);
  EXPECT_FALSE(u.VenDetNuovoClienteOk);
  EXPECT_EQ(u.VenDetNumero2, 0);
  // The unloading: its reference and number, the sale's untouched.
  Apri(false, [](TFormVenDet& f) {
    EXPECT_EQ(f.SpinEdit1.Value(), 0);
    f.ComboBox_Rif.Text = "Scarico Merce Deperita";
    f.SpinEdit1.Value = 4;
    f.Button_Mem.Click();
  });
  EXPECT_EQ(u.VenDetDescrScarico, "Scarico Merce Deperita");
  EXPECT_EQ(u.VenDetNumero2, 4);
  EXPECT_EQ(u.VenDetNome, "Negozio");
  EXPECT_EQ(u.VenDetNumero, 17);
  Apri(true, [](TFormVenDet& f) {
    EXPECT_EQ(std::string(f.ComboBox_Rif.Text), "Negozio");
    EXPECT_EQ(std::string(f.Edit1.Text), "Bologna");
    EXPECT_EQ(f.SpinEdit1.Value(), 17);
  });
  // An empty reference reads as the unloading's own.
  UltVenDet.VenDetDescrScarico = "";
  Apri(false, [](TFormVenDet& f) { EXPECT_EQ(std::string(f.ComboBox_Rif.Text), "Scarico merce invendibile"); });
}

// The lists show a two-digit number and the name, but only the number is stored. A stored 2 reads
// as "02 Privati", a 3 without a name as "03", and 0 leaves the box empty.
TEST_F(VenDetTest, ClientCategoriesListTheNamedOnesAndStoreTheirNumbers) {
  Categorie.Nomi[0][2] = "Privati";
  Categorie.Nomi[0][7] = "Aziende";
  Categorie.Titoli[1] = "Zona vendita";
  UltVenDet.VenDetVal1 = 2;
  UltVenDet.VenDetVal2 = 3;
  UltVenDet.VenDetVal3 = 0;
  Apri(true, [](TFormVenDet& f) {
    EXPECT_EQ(std::string(f.Label_Cat2.Caption), "Zona vendita");
    EXPECT_EQ(std::string(f.ComboBox5.Text), "02 Privati");
    EXPECT_EQ(std::string(f.ComboBox6.Text), "03") << "a category without a name shows its number";
    EXPECT_EQ(std::string(f.ComboBox7.Text), "");
    // The index is a place in the list, not a category number: only 2 and 7 have names, so entry 1
    // is "Aziende" and 7 is what gets stored.
    f.ComboBox5.Select(1);
    f.Button_Mem.Click();
  });
  EXPECT_EQ(UltVenDet.VenDetVal1, 7);
  EXPECT_EQ(UltVenDet.VenDetVal2, 3);
  EXPECT_EQ(UltVenDet.VenDetVal3, 0);
  EXPECT_EQ(UltVenDet.VenDetVal6, 0) << "the unloading's own";
}

TEST_F(VenDetTest, TheDateOfTheRunIsProposedAgainAndTodayAfterARestart) {
  Apri(true, [](TFormVenDet& f) {
    EXPECT_EQ(f.DateTimePicker1.Date(), EncodeDate(2025, 5, 14));
    f.DateTimePicker1.Pick(EncodeDate(2025, 5, 2));
  });
  // Opened in the other mode, so the chosen date is shared by the sale and the unloading.
  Apri(false, [](TFormVenDet& f) { EXPECT_EQ(f.DateTimePicker1.Date(), EncodeDate(2025, 5, 2)); });
  // The clock moves before the restart, so the date proposed next can be told apart from both the
  // chosen one and the first day's.
  SetClock(EncodeDate(2025, 5, 15));
  Riavvia();
  Apri(true, [](TFormVenDet& f) { EXPECT_EQ(f.DateTimePicker1.Date(), EncodeDate(2025, 5, 15)); });
}

// The mode passes from the window to the preferences in memory when it closes, and from there to
// disk and back around the restart. The save must come before Riavvia, which resets the memory.
// The case of 0 comes last, so it must overwrite the 2 saved before it rather than pass as a
// default.
TEST_F(VenDetTest, TheAmountChangeModeIsKeptInThePreferencesAcrossARestart) {
  struct Caso {
    int scelto;     // the mode the operator leaves in the window
    int riaperto;   // the mode of the window opened after a restart
  };
  for (const Caso& c : {Caso{1, 1}, Caso{2, 2}, Caso{0, 0}}) {
    SCOPED_TRACE(c.scelto);
    Apri(true, [&](TFormVenDet& f) { f.ModoCambioImporto = c.scelto; });
    ASSERT_TRUE(SalvaParametriUltima());
    Riavvia();
    ASSERT_TRUE(CaricaParametriUltima());
    Apri(false, [&](TFormVenDet& f) { EXPECT_EQ(f.ModoCambioImporto, c.riaperto); });
  }
  // A damaged line recomputes nothing rather than an unknown mode.
  UltVenDet.VenDetModoImporto = 7;
  Apri(true, [](TFormVenDet& f) { EXPECT_EQ(f.ModoCambioImporto, 0); });
}

TEST_F(VenDetTest, ThePostingRowsAreASalesAndTheirDefaultLastsTheWindow) {
  // Registered before the window opens, so that the window can have its cash journal frame.
  RegistraServiziFrameDatPnco();
  std::string conti;
  // Two lines for each of the nine accounts, the code and then the name: "C0001" followed by
  // "Conto 1".
  for (int i = 1; i <= 9; ++i) conti += "C000" + std::to_string(i) + "\r\nConto " + std::to_string(i) + "\r\n";
  qortest::WriteFileBytes(dati + "Conti.Dat", conti);
  UltVenDet.VenDetVal4 = "";
  Apri(true, [](TFormVenDet& f) {
    // A failure here ends only this function; Apri still cancels the window afterwards, so the
    // test does not hang on it.
    ASSERT_NE(f.FramePnota, nullptr);
    EXPECT_TRUE(f.TabSheet_Pnota.TabVisible);
    auto* frame = dynamic_cast<TFrameDatPnco*>(f.FramePnota);
    ASSERT_NE(frame, nullptr);
    // Three fields for each row, the first S or N. Unticking CheckBoxD below turns the last row
    // from S|09|EV101 into N|09|EV101 and leaves the other three alone.
    EXPECT_EQ(frame->LeggiRigheFrame(), "S|04|EIV01|S|05|EIV01|S|06|EIV01|S|09|EV101|") << "a counter sale's rows";
    f.CheckBox_Pn.Checked = false;
    EXPECT_FALSE(f.TabSheet_Pnota.TabVisible);
    f.CheckBox_Pn.Checked = true;
    frame->CheckBoxD.Checked = false;
    frame->CheckBox1.Checked = true;  // "Modifica"
    frame->Button3.Click();  // "Salva in default"
  });
  EXPECT_EQ(UltVenDet.VenDetVal4, "S|04|EIV01|S|05|EIV01|S|06|EIV01|N|09|EV101|");
  EXPECT_TRUE(UltVenDet.VenDetContiPnotaOk);
  Apri(false, [](TFormVenDet& f) {
    EXPECT_FALSE(f.TabSheet_Pnota.TabVisible) << "the unloading posts no cash journal";
    EXPECT_FALSE(f.CheckBox_Pn.Visible);
  });
}

// These choices are kept by closing the window, without pressing Button_Mem. The amounts are
// stored as typed, with the decimal comma, and the cost goes to UltCostoPari, a record apart from
// the rest of the window's defaults.
TEST_F(VenDetTest, TheUnloadingRemembersWhatNewLinesUse) {
  Apri(false, [](TFormVenDet& f) {
    EXPECT_TRUE(f.CheckBox_PrezzoCosto.Checked);
    EXPECT_FALSE(f.Edit_Prezzo.Visible) << "the price follows the cost";
    f.CheckBox_PrezzoCosto.Checked = false;
    EXPECT_TRUE(f.Edit_Prezzo.Visible);
    f.Edit_Prezzo.Text = "2,5";
    f.Edit_Costo.Text = "1,25";
    f.CheckBox_CostoPari.Checked = false;
  });
  EXPECT_FALSE(UltVenDet.VenDetPrezzoCostoOk);
  EXPECT_EQ(UltVenDet.VenDetValorePrezzo, "2,5");
  EXPECT_EQ(UltCostoPari.CostoPariValore, "1,25");
  EXPECT_FALSE(UltCostoPari.CostoPariOk);
}

// Follows the cursor through three scans. The third repeats A1 and must take a row of its own
// rather than add to the first, which leaves the cursor on row 4, back in the code column.
TEST_F(VenDetTest, TheCashierScansIntoTheFirstCodeCellLineAfterLine) {
  Script<TFormVenDet>([](TFormVenDet& f) {
    EXPECT_EQ(f.ActiveControl, &f.JvSg) << "typing goes into the grid, not into a tool button";
    EXPECT_EQ(f.JvSg.Row, 1);
    EXPECT_EQ(f.JvSg.Col, cvCodice);
    // A scanner types the code into the current cell and presses Enter.
    for (const char* codice : {"A1", "A2", "A1"}) {
      // Uses the grid's current cell rather than a fixed row, so each code lands where the Enter
      // before it left the cursor.
      f.JvSg.Cells(f.JvSg.Col, f.JvSg.Row) = codice;
      // Set again on each pass, because a key handler may change the key it receives.
      uint16_t tasto = VK_RETURN;
      f.JvSgKeyDown(&f.JvSg, tasto, TShiftState{});
    }
    EXPECT_EQ(f.JvSg.Cells(cvDescrizione, 1), "Articolo uno");
    EXPECT_EQ(f.JvSg.Cells(cvDescrizione, 2), "Articolo due");
    EXPECT_EQ(f.JvSg.Cells(cvDescrizione, 3), "Articolo uno");
    EXPECT_EQ(f.JvSg.Row, 4);
    EXPECT_EQ(f.JvSg.Col, cvCodice);
    // The scanned lines make the exit ask for confirmation, so the answer has to be ready before
    // the click.
    Rispondi(true);  // "Confermi uscita senza aggiornare"
    f.Button_Esci.Click();
  });
  ApriVenditaDettaglio(true);
}

TEST_F(VenDetTest, TheFotoBoxIsKeptInThePreferencesWhenTheItemsKeepPhotos) {
  // This setting of the item archive decides whether the photo box is shown at all.
  ArchArticoli->DAT.GestFotoOk = true;
  UltVenDet.VenDetFotoOk = true;
  Apri(true, [](TFormVenDet& f) {
    EXPECT_TRUE(f.CheckBox_Foto.Visible);
    EXPECT_TRUE(f.CheckBox_Foto.Checked);
    EXPECT_TRUE(f.FrameVsFt.CheckBox_VisFoto.Checked) << "the photo frame follows the box";
    f.CheckBox_Foto.Checked = false;
  });
  EXPECT_FALSE(UltVenDet.VenDetFotoOk);
  Apri(true, [](TFormVenDet& f) { EXPECT_FALSE(f.CheckBox_Foto.Checked); });
  // Without photos the box is hidden and the kept choice stays as it was.
  ArchArticoli->DAT.GestFotoOk = false;
  // The closing above left this false. It is set back to true so that a hidden box writing its own
  // state on closing would be noticed.
  UltVenDet.VenDetFotoOk = true;
  Apri(true, [](TFormVenDet& f) { EXPECT_FALSE(f.CheckBox_Foto.Visible); });
  EXPECT_TRUE(UltVenDet.VenDetFotoOk);
}

// Panel_ResoMerce is not the Panel_Reso of the opening test: that one is visible in every sale,
// this one only while the return box is ticked.
TEST_F(VenDetTest, TheReturnPanelShowsWhileTheGoodsComeBack) {
  Apri(true, [](TFormVenDet& f) {
    EXPECT_EQ(std::string(f.Panel_ResoMerce.Caption), "> > >   R e s o    M e r c e");
    EXPECT_FALSE(f.Panel_ResoMerce.Visible);
    f.CheckBox_Reso.Checked = true;
    EXPECT_TRUE(f.Panel_ResoMerce.Visible);
    f.CheckBox_Reso.Checked = false;
    EXPECT_FALSE(f.Panel_ResoMerce.Visible);
  });
}

// The page left active at closing is what counts: VenDetVal5 becomes true, and the next sale opens
// on the info page instead of the totals.
TEST_F(VenDetTest, TheInfoPageIsShownAgainWhenItWasLeftOpen) {
  Apri(true, [](TFormVenDet& f) { f.PageControl1.ActivePage = &f.TabSheet_Info; });
  EXPECT_TRUE(UltVenDet.VenDetVal5);
  Apri(true, [](TFormVenDet& f) { EXPECT_EQ(f.PageControl1.ActivePage(), &f.TabSheet_Info); });
}

}  // namespace
}  // namespace qoVenDet_test
