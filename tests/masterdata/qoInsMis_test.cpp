// Sizes and colours: the variants of an item being entered, over the shipped items archive.
#include <gtest/gtest.h>

#include "common/qolibNum.h"

#include "archive/qoParSys.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoglArch.h"
#include "masterdata/InserProva.h"
#include "masterdata/qoInsMis.h"
#include "masterdata/qoInsMisForm.h"

namespace {

// Tests for the window that turns one template item into its size and colour variants. A test
// prepares the window in list mode (1) or table mode (2), registers a script that types into cells
// and clicks, then calls ApriMisureColori, which runs the script and tells whether the variants
// were confirmed; RigheMisureColori then gives one row of fields per variant. The script has to be
// registered before the window opens, because opening is modal. Settings, last-used values and the
// items archive are globals, so SetUp and TearDown put them back around each test.
class InsMisTest : public qortest::InserProva {
 protected:
  void SetUp() override {
    InserProva::SetUp();
    a = ArchArticoli;
    // TrovaCampoDef gives a field's position in this archive, counted from 1, or a value not above
    // 0 when the field is absent. Rows and the template count from 0, hence the "- 1" wherever
    // these members index them.
    codice = TrovaCampoDef(a, 1);
    descr = TrovaCampoDef(a, 3);
    taglia = TrovaCampoDef(a, 50);
    colore = TrovaCampoDef(a, 51);
    ASSERT_GT(codice, 0);
    ASSERT_GT(taglia, 0);
    ASSERT_GT(colore, 0);
    // Off by default so that variants carry only what a test types; the barcode test turns it on
    // again.
    a->DAT.InsCodBarAutoOk = false;
    // The window writes its character counts back here when it closes, so without this reset one
    // test's counts would become the next one's defaults.
    UltInsMis = RecUltimaInsMis{};
    CreaFinestraMisureColori();
  }
  void TearDown() override {
    // The reverse of SetUp: the window goes first, then its state, then what the base fixture
    // made.
    LiberaFinestraMisureColori();
    AzzeraStatoInsMis();
    InserProva::TearDown();
  }
  // Prepared in a mode with the template code ART1 and description MAGLIA.
  TFormInsMis& Prepara(int modo) {
    ParametriSys.TaglieColoriFacilitato = modo;
    ImpostaMisureColori("", true, a);
    // One entry for each field of the archive; those not set below stay empty.
    std::vector<std::string> modello(static_cast<size_t>(a->Arita));
    modello[static_cast<size_t>(codice - 1)] = "ART1";
    if (descr > 0) modello[static_cast<size_t>(descr - 1)] = "MAGLIA";
    ImpostaModelloMisure(modello);
    // The same window is handed back at each call, so a reference from an earlier Prepara is still
    // good after the mode changes.
    return FinestraMisureColori();
  }
  // Stands in for typing: the cell is made current before the handler is called, since the handler
  // receives only the grid and the key, not the coordinates. The key is Enter unless given.
  static void Tasto(TFormInsMis& f, int c, int r, const std::string& testo, uint16_t tasto = VK_RETURN) {
    TStringGrid& g = f.StringGridk2_Tgl;
    g.Col = c;
    g.Row = r;
    g.Cells(c, r) = testo;
    f.StringGridk2_TglKeyDown(&g, tasto, {});
  }
  // Table mode over sizes S, XL and colours ROSSO, ROSA, BLU (as the code tables would give them).
  static void Tabella(TFormInsMis& f) {
    TStringGrid& g = f.StringGridk2_Tgl;
    g.ColCount = 3;
    g.RowCount = 4;
    f.StringGridk1_Arc.RowCount = 6;
    g.Cells(1, 0) = "S";
    g.Cells(2, 0) = "XL";
    g.Cells(0, 1) = "ROSSO";
    g.Cells(0, 2) = "ROSA";
    g.Cells(0, 3) = "BLU";
  }
  std::string Cod(const std::vector<std::string>& riga) const { return riga[static_cast<size_t>(codice - 1)]; }

  RecArchivio* a = nullptr;
  int codice = 0, descr = 0, taglia = 0, colore = 0;
};

TEST_F(InsMisTest, ActiveOnlyWithTheSettingAndASizeOrColourField) {
  ParametriSys.TaglieColoriFacilitato = 0;
  EXPECT_FALSE(PreparaMisureColori(true, a));
  ParametriSys.TaglieColoriFacilitato = 1;
  EXPECT_FALSE(PreparaMisureColori(false, a));
  EXPECT_TRUE(PreparaMisureColori(true, a));
  EXPECT_TRUE(StatoInsMis.MisureColoriOk);
  // Both fields have to be missing for the refusal; with the size field alone cleared the window
  // still opens, as a later test shows.
  a->DAT.CorrCampiDef[50] = 0;
  a->DAT.CorrCampiDef[51] = 0;
  EXPECT_FALSE(PreparaMisureColori(true, a));
}

TEST_F(InsMisTest, ListModeExtendsCodeAndDescriptionBySizeAndColour) {
  TFormInsMis& f = Prepara(1);
  EXPECT_EQ(f.Caption, "Inserimento Taglie e Colori");
  // A heading row and 100 rows for variants.
  EXPECT_EQ(f.StringGridk2_Tgl.RowCount, 101);
  EXPECT_EQ(f.StringGridk2_Tgl.ColCount, 3 + a->AritaAtt2_0Ana1Ric[0]);
  UltInsMis.InsMisColonna = 9;  // Enter moves right within the first columns
  ModalDriver::Script("TFormInsMis", [&](TForm&) {
    // The blanks around the size are dropped: the code below has "-XL", not "- XL ".
    Tasto(f, 1, 1, " XL ");
    EXPECT_EQ(f.StringGridk2_Tgl.Col, 2);
    Tasto(f, 2, 1, "ROSSO");
    Tasto(f, 1, 2, "S");
    Tasto(f, 2, 2, "BLU");
    // Row 3 takes "S" from row 2, so it becomes ART1-S -VE and its size field holds "S" too.
    Tasto(f, 1, 3, "+");  // copies the cell above
    Tasto(f, 2, 3, "VERDE");
    f.BitBtn_Ok.Click();
  });
  ASSERT_TRUE(ApriMisureColori("", a));
  const auto righe = RigheMisureColori();
  ASSERT_EQ(righe.size(), 3u);
  // Template, "-", size, " -" and the first 2 characters of the colour: ROSSO gives RO. The
  // description takes the colour whole. In list mode a blank precedes the second dash; in table
  // mode there is none.
  EXPECT_EQ(Cod(righe[0]), "ART1-XL -RO");
  EXPECT_EQ(Cod(righe[1]), "ART1-S -BL");
  EXPECT_EQ(Cod(righe[2]), "ART1-S -VE");
  EXPECT_EQ(righe[2][static_cast<size_t>(taglia - 1)], "S");
  EXPECT_EQ(righe[0][static_cast<size_t>(colore - 1)], "ROSSO");
  if (descr > 0) EXPECT_EQ(righe[0][static_cast<size_t>(descr - 1)], "MAGLIA-XL -ROSSO");
}

TEST_F(InsMisTest, TableModeMarksCellsAndBuildsOneItemPerMark) {
  TFormInsMis& f = Prepara(2);
  ModalDriver::Script("TFormInsMis", [&](TForm&) {
    EXPECT_TRUE(f.BitBtn_Tutti.Visible);
    EXPECT_FALSE(f.BitBtn_Misure.Visible);
    Tabella(f);
    Tasto(f, 2, 1, "x");  // a mark
    // The typed "x" is replaced by the variant's own suffix, size XL and the first two letters of
    // ROSSO.
    EXPECT_EQ(f.StringGridk2_Tgl.Cells(2, 1), "XL-RO");
    Tasto(f, 1, 3, "x");
    Tasto(f, 2, 3, "no");  // beginning with N: emptied
    EXPECT_EQ(f.StringGridk2_Tgl.Cells(2, 3), "");
    // A click marks an empty cell and empties a marked one.
    const TRect q = f.StringGridk2_Tgl.CellRect(1, 2), p = f.StringGridk2_Tgl.CellRect(1, 1);
    // S/ROSA is clicked once and stays marked; S/ROSSO is clicked twice and ends empty. The 2
    // pixels keep the point inside the cell.
    f.StringGridk2_TglMouseUp(&f.StringGridk2_Tgl, mbLeft, {}, q.Left + 2, q.Top + 2);
    f.StringGridk2_TglMouseUp(&f.StringGridk2_Tgl, mbLeft, {}, p.Left + 2, p.Top + 2);
    f.StringGridk2_TglMouseUp(&f.StringGridk2_Tgl, mbLeft, {}, p.Left + 2, p.Top + 2);
    f.BitBtn_Ok.Click();
  });
  ASSERT_TRUE(ApriMisureColori("", a));
  const auto righe = RigheMisureColori();
  ASSERT_EQ(righe.size(), 3u);
  // Rows come out in table order from the top, not in the order of marking: XL/ROSSO, S/ROSA,
  // S/BLU. The second code's RO is therefore ROSA's.
  EXPECT_EQ(Cod(righe[0]), "ART1-XL-RO");
  EXPECT_EQ(Cod(righe[1]), "ART1-S-RO");
  EXPECT_EQ(Cod(righe[2]), "ART1-S-BL");
}

// Codes that would be saved cut or twice keep the window open and build nothing.
TEST_F(InsMisTest, OkRefusesLongAndRepeatedCodesInBothModes) {
  struct Caso {
    int modo;
    std::string modello;
    std::string errore;
  };
  // A template filling the whole code field is valid alone, but leaves no room for a suffix, so
  // the first variant is already too long.
  const int lung = a->DatiCampi[static_cast<size_t>(codice)].LunghCampo;
  const Caso casi[] = {
      {1, "ART1", "Attenzione. Codice Articolo duplicato: ART1-XL -RO"},
      {2, "ART1", "Attenzione. Codice Articolo duplicato: ART1-XL-RO"},
      {1, std::string(static_cast<size_t>(lung), 'A'), "Codice articolo troppo lungo"},
      {2, std::string(static_cast<size_t>(lung), 'A'), "Codice articolo troppo lungo"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.errore + " mode " + std::to_string(c.modo));
    ModalDriver::Reset();
    TFormInsMis& f = Prepara(c.modo);
    // Changes the code after Prepara, in the grid holding the template's fields, where column 0 is
    // field 1.
    f.StringGridk1_Arc.Cells(codice - 1, 0) = c.modello;
    bool aperta = false;
    ModalDriver::Script("TFormInsMis", [&](TForm&) {
      if (c.modo == 1) {
        Tasto(f, 1, 1, "XL");
        Tasto(f, 2, 1, "ROSSO");
        Tasto(f, 1, 2, "XL");
        Tasto(f, 2, 2, "ROSA");  // two colour characters: the same code
      } else {
        Tabella(f);
        // XL/ROSSO and XL/ROSA both shorten to XL-RO, the table's counterpart of the repeated code
        // above.
        Tasto(f, 2, 1, "x");
        Tasto(f, 2, 2, "x");
      }
      f.BitBtn_Ok.Click();
      // mrNone means "OK" did not close the window. "Annulla" then ends the modal session, so
      // ApriMisureColori returns false.
      aperta = f.ModalResult == mrNone;
      f.BitBtn_Annulla.Click();
    });
    EXPECT_FALSE(ApriMisureColori("", a));
    EXPECT_TRUE(aperta);
    // In the two length cases both variants are too long, yet the message is expected once.
    EXPECT_EQ(Errori(c.errore), 1);
  }
}

// A description that size and colour make longer than its field is refused at "OK" in both modes:
// saved, it would lose the colour.
TEST_F(InsMisTest, OkRefusesADescriptionLongerThanItsField) {
  ASSERT_GT(descr, 0);
  const size_t lung = static_cast<size_t>(a->DatiCampi[static_cast<size_t>(descr)].LunghCampo);
  for (int modo : {1, 2}) {
    SCOPED_TRACE(modo);
    ModalDriver::Reset();
    UltInsMis = RecUltimaInsMis{};  // the last use kept 1 description character
    TFormInsMis& f = Prepara(modo);
    // Leaves 7 characters free. "-XL -ROSSO" needs 10 and "-XL-ROSSO" 9, so both are refused; with
    // one colour character "-XL -R" needs 6 and "-XL-R" 5, and both fit.
    f.StringGridk1_Arc.Cells(descr - 1, 0) = std::string(lung - 7, 'D');
    bool aperta = false, dopo = false;
    ModalDriver::Script("TFormInsMis", [&](TForm&) {
      if (modo == 1) {
        Tasto(f, 1, 1, "XL");
        Tasto(f, 2, 1, "ROSSO");
      } else {
        Tabella(f);
        Tasto(f, 2, 1, "x");
      }
      f.BitBtn_Ok.Click();
      aperta = f.ModalResult == mrNone;
      // Fewer colour characters in the description fit: "OK" goes through.
      f.Edit_CarDes.Text = "1";
      // The list row is entered again after the count changes; the table's mark is left alone, and
      // "OK" alone has to apply the new count.
      if (modo == 1) Tasto(f, 2, 1, "ROSSO");
      f.BitBtn_Ok.Click();
      dopo = f.ModalResult == mrOk;
    });
    EXPECT_TRUE(ApriMisureColori("", a));
    EXPECT_TRUE(aperta);
    EXPECT_TRUE(dopo);
    // The text ends at "-XL", the last point where both modes agree: the list goes on with "
    // -ROSSO", the table with "-ROSSO".
    EXPECT_EQ(Mostrati("Descrizione articolo troppo lunga: " + std::string(lung - 7, 'D') + "-XL"), 1);
    const auto righe = RigheMisureColori();
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_LE(righe[0][static_cast<size_t>(descr - 1)].size(), lung);
  }
}

// Cells: alternate rows white and the settings' colour; in the list the size column navy and the
// colour column red on a slightly darker ground; in the table marked cells darker, text centred.
TEST_F(InsMisTest, CellsArePaintedByModeColumnAndMark) {
  ParametriSys.ColoreRigheGriglia = 0xE0E0E0;
  const TColor pari = 0xE0E0E0;
  TFormInsMis& f = Prepara(1);
  // The current cell is reported as drawn the standard way, so it is parked at 3,5, away from the
  // other cells compared.
  f.StringGridk2_Tgl.Col = 3;
  f.StringGridk2_Tgl.Row = 5;
  // When "proprio" is true the two colours are not compared.
  struct Caso {
    int c, r;
    bool proprio;
    TColor sfondo, testo;
  };
  const Caso lista[] = {
      {0, 1, true, clWhite, clBlack},  {1, 0, true, clWhite, clBlack},
      {3, 5, true, clWhite, clBlack},  // the current cell
      {1, 1, false, RegolaLuminosita(clWhite, -6), static_cast<TColor>(0x800000)},
      {2, 2, false, RegolaLuminosita(pari, -6), static_cast<TColor>(255)},
      {3, 1, false, clWhite, clBlack},  {4, 2, false, pari, clBlack},
  };
  for (const Caso& k : lista) {
    SCOPED_TRACE(std::to_string(k.c) + "," + std::to_string(k.r));
    // This "a" hides the fixture's archive pointer inside the loop.
    const auto a = f.AspettoCellaMisure(k.c, k.r);
    EXPECT_EQ(a.Proprio, k.proprio);
    if (k.proprio) continue;
    EXPECT_EQ(a.Sfondo, k.sfondo);
    EXPECT_EQ(a.Testo, k.testo);
    EXPECT_FALSE(a.Centrato);
  }
  Prepara(2);
  Tabella(f);
  f.StringGridk2_Tgl.Col = 1;
  f.StringGridk2_Tgl.Row = 3;
  Tasto(f, 2, 2, "x");
  // Tasto made 2,2 current. Moving to 1,3 again lets the marked cell show its own colours instead
  // of the current cell's.
  f.StringGridk2_Tgl.Col = 1;
  f.StringGridk2_Tgl.Row = 3;
  const Caso tabella[] = {
      {1, 1, false, clWhite, clBlack},
      {2, 2, false, RegolaLuminosita(pari, -12), clBlack},  // marked
      {1, 2, false, pari, clBlack},
  };
  for (const Caso& k : tabella) {
    SCOPED_TRACE(std::to_string(k.c) + "," + std::to_string(k.r));
    const auto a = f.AspettoCellaMisure(k.c, k.r);
    EXPECT_FALSE(a.Proprio);
    EXPECT_EQ(a.Sfondo, k.sfondo);
    EXPECT_EQ(a.Testo, k.testo);
    EXPECT_TRUE(a.Centrato);
  }
}

// With tables per category the table-mode window takes the size of its table when it fits on the
// screen; without the setting it keeps its own.
TEST_F(InsMisTest, TableModeWindowFollowsItsTableWithTablesPerCategory) {
  for (bool categoria : {false, true}) {
    SCOPED_TRACE(categoria);
    ParametriSys.TaglieColoriCategoriaOk = categoria;
    TFormInsMis& f = Prepara(2);
    // A known starting size, which the window has to keep when the setting is off.
    f.SetBounds(0, 0, 900, 600);
    int largo = 0, alto = 0, atteso = 0, attesoAlto = 0;
    ModalDriver::Script("TFormInsMis", [&](TForm&) {
      const TStringGrid& g = f.StringGridk2_Tgl;
      // Measured while the window is open, since the grid's columns and rows are settled by then.
      // Each column and row counts one pixel more than its size, and the heading column is left
      // out of the product.
      atteso = (g.ColWidths(1) + 1) * (g.ColCount - 1) + 240;
      attesoAlto = (g.DefaultRowHeight + 1) * g.RowCount + f.Panel1.Height + 81;
      largo = f.Width;
      alto = f.Height;
      f.BitBtn_Annulla.Click();
    });
    ApriMisureColori("", a);
    if (categoria) {
      EXPECT_EQ(largo, atteso);
      EXPECT_EQ(alto, attesoAlto);
    } else {
      EXPECT_EQ(largo, 900);
      EXPECT_EQ(alto, 600);
    }
  }
}

TEST_F(InsMisTest, RepeatingACodeAlreadyInTheArchiveIsRefused) {
  const std::string esistente = "ART1-XL -RO";
  // A blank record with only the code filled in, appended to the archive as an existing item.
  std::string testo(LunghezzaRigaVuota, ' ');
  ScriviCampo(a, testo, esistente, codice);
  AccodaElemento(a, nullptr, 1, 1, testo);
  TFormInsMis& f = Prepara(1);
  // The template makes the variant's code equal to the stored item's.
  ModalDriver::Script("TFormInsMis", [&](TForm&) {
    Tasto(f, 1, 1, "XL");
    Tasto(f, 2, 1, "rosso");  // compared without regard to case
    f.BitBtn_Ok.Click();
    f.BitBtn_Annulla.Click();
  });
  EXPECT_FALSE(ApriMisureColori("", a));
  // The message shows the code as typed, "-ro", though the stored one ends in "-RO".
  EXPECT_EQ(Errori("Attenzione. Codice Articolo duplicato: ART1-XL -ro"), 1);
}

TEST_F(InsMisTest, EachRowGetsItsOwnAutomaticBarcode) {
  a->DAT.InsCodBarAutoOk = true;
  if (a->DAT.NumCCodBarAuto <= 0) a->DAT.NumCCodBarAuto = TrovaCampoDef(a, 2) > 0 ? TrovaCampoDef(a, 2) : 2;
  // The last barcode given out, from which the new ones follow. It has 13 digits, which a double
  // holds exactly.
  a->DAT.UltimoCodBar = 2000000000008.0;
  TFormInsMis& f = Prepara(1);
  ModalDriver::Script("TFormInsMis", [&](TForm&) {
    Tasto(f, 1, 1, "S");
    Tasto(f, 1, 2, "M");
    f.BitBtn_Ok.Click();
  });
  ASSERT_TRUE(ApriMisureColori("", a));
  const auto righe = RigheMisureColori();
  ASSERT_EQ(righe.size(), 2u);
  const std::string e1 = righe[0][static_cast<size_t>(a->DAT.NumCCodBarAuto - 1)];
  const std::string e2 = righe[1][static_cast<size_t>(a->DAT.NumCCodBarAuto - 1)];
  EXPECT_EQ(e1.size(), 13u);
  // Guards against one barcode being drawn for the whole batch and repeated on its rows.
  EXPECT_NE(e1, e2);
  EXPECT_FALSE(e2.empty());
}

TEST_F(InsMisTest, WithoutASizeFieldTheSizeColumnShrinksAndMisureIsHidden) {
  a->DAT.CorrCampiDef[50] = 0;
  TFormInsMis& f = Prepara(1);
  ModalDriver::Script("TFormInsMis", [&](TForm&) {
    EXPECT_FALSE(f.BitBtn_Misure.Visible);
    EXPECT_TRUE(f.BitBtn_Colori.Visible);
    // The size column is narrowed to 3 pixels, not removed, so colours stay in column 2; two fixed
    // columns keep the cursor out of it.
    EXPECT_EQ(f.StringGridk2_Tgl.ColWidths(1), 3);
    EXPECT_EQ(f.StringGridk2_Tgl.FixedCols, 2);
    EXPECT_EQ(f.StringGridk2_Tgl.ColWidths(2), 75);
  });
  EXPECT_FALSE(ApriMisureColori("", a));
}

TEST_F(InsMisTest, ParametersComeFromAndGoBackToThePreferences) {
  UltInsMis.InsMisCarColoreCodice = 0;  // below 1: the default
  UltInsMis.InsMisCarColoreDescr = 5;
  TFormInsMis& f = Prepara(1);
  ModalDriver::Script("TFormInsMis", [&](TForm&) {
    EXPECT_EQ(f.Edit_CarCod.Text(), "2");
    EXPECT_EQ(f.Edit_CarDes.Text(), "5");
    f.Edit_CarCod.Text = "3";
  });
  // The script clicks neither button, so the changed count reaches the preferences without an
  // "OK".
  ApriMisureColori("", a);
  EXPECT_EQ(UltInsMis.InsMisCarColoreCodice, 3);
  EXPECT_EQ(UltInsMis.InsMisCarColoreDescr, 5);
}

// The element window in insert mode offers "Taglie"; three confirmed variants are three new items.
TEST_F(InsMisTest, ElementWindowSavesEachVariantAsANewItem) {
  // Set before the element window opens, which decides then whether its notes button becomes
  // "Taglie".
  ParametriSys.TaglieColoriFacilitato = 1;
  TFormInser& e = Apri(a, ModoElemInserisci);
  ASSERT_TRUE(e.ModoTaglieColori);
  EXPECT_EQ(e.BitBtn_Note.Caption, "Taglie");
  Digita(e, codice, "ART1");
  const int prima = a->NUM_EL_ARCH;
  // The element window uses this same shared window, so the script can type into it directly.
  TFormInsMis& f = FinestraMisureColori();
  ModalDriver::Script("TFormInsMis", [&](TForm&) {
    Tasto(f, 1, 1, "S");
    Tasto(f, 1, 2, "M");
    Tasto(f, 1, 3, "L");
    f.BitBtn_Ok.Click();
  });
  // Opens the sizes window, runs the script and saves the variants before returning.
  e.BitBtn_Note.Click();
  ASSERT_EQ(a->NUM_EL_ARCH, prima + 3);
  std::vector<std::string> codici;
  std::string c;
  for (const ELEM* x = a->PE; x; x = x->Psucc) {
    EstraiCampoRecordTrim(a, x->STR_ELEM.s, codice, c);
    codici.push_back(c);
  }
  // With no colour typed the separator remains, hence "ART1-S -". The list is compared whole, so
  // the archive holds these three items alone, in the order typed.
  EXPECT_EQ(codici, (std::vector<std::string>{"ART1-S -", "ART1-M -", "ART1-L -"}));
}

TEST_F(InsMisTest, ElementWindowKeepsNotesOutsideSizesAndColours) {
  ParametriSys.TaglieColoriFacilitato = 0;
  EXPECT_FALSE(Apri(a, ModoElemInserisci).ModoTaglieColori);
  ParametriSys.TaglieColoriFacilitato = 1;
  // The setting is on here; it is the customers archive that leaves the button to the notes.
  EXPECT_FALSE(Apri(ArchClienti, ModoElemInserisci).ModoTaglieColori);
}

}  // namespace
