// The detail window's own commands: Enter and the end column, the recipient's VAT on new lines,
// the row commands, the sort, the duplicate check, the lock and the serial-number program.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

#include "archive/qoDatPwo.h"
#include "archive/qoParDoc.h"
#include "archive/qoParMul.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoglRighe.h"
#include "archive/qoParSys.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglFatt.h"
#include "common/qoDomandForm.h"
#include "platform/ui/Menus.h"
#include "common/qsLegStrForm.h"
#include "common/qoModColForm.h"
#include "common/qoNonDisp.h"
#include "common/qoTabell.h"
#include "common/qoTabellForm.h"
#include "documents/qofattm2.h"
#include "masterdata/qoTabPrz.h"
#include "masterdata/qoTabPrzForm.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "documents/qoFtDesc.h"
#include "documents/qoFattm1.h"
#include "documents/qoFattm1Form.h"
#include "documents/qoFtDescForm.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Form.h"
#include "common/qoAntSt.h"
#include "common/qoAntStForm.h"
#include "common/qoColori.h"
#include "common/qoLarCol.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "platform/os/Beep.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace {

using qortest::ReadFileBytes;

// The next question is answered Si (true) or No.
void RispondiDettaglio(bool si) {
  // Queues the answer, so it has to be called before the command that opens the question. The
  // choice is captured by value because the function runs after this one has returned, and exactly
  // one of the two buttons is clicked.
  qortest::Script<TFormDomand>([si](TFormDomand& d) {
    (si ? d.Button1_si : d.Button2_no).Click();
  });
}

// Gives each test an editable sales document in a fresh detail window, with short helpers to fill
// the grid, send a key and read back cells and messages. The tests then call the window's handlers
// or click its items, and check the grid and the global header records that those commands share.
class DettaglioWinTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    DocAttivo.TipoDocAttivo = 1;
    DocAttivo.AnnoLavoro = 2024;
    CreaFinestraDettaglio();
    AzzeraStatoDettaglio();
    // Set after the state is cleared, so that it stands when the test begins. Tests of protected
    // documents switch it off again themselves.
    StatoTestata.DocumentoModificabile = true;
  }
  void TearDown() override {
    LiberaFinestraDettaglio();
    // The header and long-description windows are opened by some tests only; releasing them all
    // here keeps one test's window from being found by the next.
    LiberaFinestraTestata();
    LiberaFinestraDescrizioneLunga();
    ArchiviTest::TearDown();
  }
  static TFormMfat3& F() { return *FinestraDettaglio(); }
  static TStringGrid& G() { return F().JvSg; }
  static const std::string& C(int c, int r) { return static_cast<const TStringGrid&>(G()).Cells(c, r); }
  static const std::string& C2(int c, int r) { return static_cast<const TStringGrid&>(F().StringGrid1dd).Cells(c, r); }
  // Rows of code and description from row 1.
  static void Righe(std::initializer_list<std::pair<const char*, const char*>> righe) {
    G().ClearCells();
    int r = 1;
    for (auto [codice, descrizione] : righe) {
      G().Cells(colNumero, r) = std::to_string(r);
      G().Cells(colCodice, r) = codice;
      G().Cells(colDescrizione, r) = descrizione;
      ++r;
    }
  }
  // Calls the window's key handler directly, so the grid's own handling of the key does not run.
  // What a test sees after this call is the work of the handler alone.
  static void Tasto(uint16_t tasto) { F().JvSgKeyDown(&G(), tasto, TShiftState{}); }
  static void Vai(int c, int r) {
    G().Row = r;
    G().Col = c;
  }
  // Returns rows 1 to n, used or not. Asking for one row more than expected shows that nothing was
  // left or added below.
  static std::vector<std::string> Colonna(int c, int n) {
    std::vector<std::string> v;
    for (int r = 1; r <= n; ++r) v.push_back(C(c, r));
    return v;
  }
  // Returns the texts as shown, including any prefix an error box puts in front; tests of errors
  // therefore look for a piece of the text instead of comparing all of it.
  static std::vector<std::string> Messaggi() {
    std::vector<std::string> v;
    for (auto& r : ModalDriver::ShownOf("TFormDomand")) v.push_back(r.Text);
    return v;
  }
};

// Alt and a letter do one thing: no menu of the bar shows the letter of a button of the bar.
TEST_F(DettaglioWinTest, TheMenuBarAndTheButtonsHaveTheirOwnAltLetters) {
  // Collects the letters of the buttons that have one; AcceleratorOf gives zero for a caption
  // without a letter, which is left out. The menus are then looked up in this string.
  std::string bottoni;
  for (TButton* b : {&F().BtnTestata, &F().BtnTestata2, &F().BtnSalva, &F().BtnStampa, &F().BtnFatturaPA,
                     &F().BtnAnnulla, &F().BtnSeriali})
    if (char a = AcceleratorOf(b->Caption)) bottoni += a;
  // Without a known letter in the list, an empty string would let all the menu checks below pass
  // without testing anything.
  EXPECT_NE(bottoni.find('S'), std::string::npos);
  for (int i = 0; i < F().MainMenu1.Items.Count(); ++i) {
    const TMenuItem& m = *F().MainMenu1.Items.Items(i);
    // A hidden menu cannot answer Alt, so it may share a letter with a button.
    if (!m.Visible) continue;
    const char a = AcceleratorOf(ShownMenuCaption(m));
    SCOPED_TRACE(m.Caption);
    EXPECT_NE(a, 0);
    EXPECT_EQ(bottoni.find(a), std::string::npos);
  }
}

TEST_F(DettaglioWinTest, PlusTakesTheCellAboveAndOtherCellsAreCleaned) {
  // The description of row 3 is a lone "+", which Enter replaces with row 2's "Dado". The change
  // also marks the document as modified, since the text differs from what was typed.
  Righe({{"A1", "Vite"}, {"A2", "Dado"}, {"A3", "+"}});
  Vai(colDescrizione, 3);
  Tasto(VK_RETURN);
  EXPECT_EQ(C(colDescrizione, 3), "Dado");
  EXPECT_TRUE(StatoTestata.DocumentoVariato);
  // On the first row there is nothing above: the "+" stays as typed.
  Righe({{"A1", "+"}});
  Vai(colDescrizione, 1);
  Tasto(VK_RETURN);
  EXPECT_EQ(C(colDescrizione, 1), "+");
  // Blanks before the text and the blank and tab after it are removed when the cell is left, here
  // with Tab, so the tidying does not depend on Enter.
  Righe({{"A1", "  Vite\t "}});
  Vai(colDescrizione, 1);
  Tasto(VK_TAB);
  EXPECT_EQ(C(colDescrizione, 1), "Vite");
}

// Checks where Enter takes the cursor for several end columns, then how the heading shows that
// column. The row and column after the key are stated in full, because a wrap changes both.
TEST_F(DettaglioWinTest, EnterMovesByTheEndColumn) {
  struct Caso {
    int fine, col;
    int rigaDopo, colDopo, bip;
  } casi[] = {
      {7, colIva, 2, colCodice, 0},        // the end column: first column of the next row
      {7, colPrezzo, 1, colImporto, 0},    // before it: one column right
      {7, colCatC + 1, 2, colCodice, 0},   // beyond 13 always wraps
      {1, colCodice, 2, colCodice, 1},     // end column 1 beeps
      {0, colCatC, 1, colCosto, 0},        // "all columns": up to 13, then the next row
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(std::to_string(k.fine) + "/" + std::to_string(k.col));
    // The window takes its end column from the parameters when the document is set up, so the
    // assignment must come before that call.
    ParametriDocumento.ColonnaFineDigitazione = k.fine;
    ImpostaDettaglioDocumento();
    Righe({{"A1", "Vite"}});
    Vai(k.col, 1);
    // The count is cleared just before the key, so that only beeps caused by Enter are compared.
    ResetBeepCount();
    Tasto(VK_RETURN);
    EXPECT_EQ(G().Row, k.rigaDopo);
    EXPECT_EQ(G().Col, k.colDopo);
    EXPECT_EQ(BeepCount(), k.bip);
  }
  // The end column's heading carries the mark, the others do not.
  ParametriDocumento.ColonnaFineDigitazione = 7;
  ImpostaDettaglioDocumento();
  EXPECT_EQ(C(colIva, 0), "*IVA");
  EXPECT_EQ(C(colQuantita, 0), "Quantità");
  Vai(colQuantita, 1);
  // The command moves the end column to the current one: the star appears on the new heading and
  // leaves the old, so there is one mark at a time.
  F().DigitaFino1Click(nullptr);
  EXPECT_EQ(C(colQuantita, 0), "*Quantità");
  EXPECT_EQ(C(colIva, 0), "IVA");
  // Tab leaves the moving to the grid.
  Righe({{"A1", "Vite"}});
  Vai(colQuantita, 1);
  // The handler leaves the column as it is for Tab; since the helper bypasses the grid's own
  // handling, the cursor stays where it was.
  Tasto(VK_TAB);
  EXPECT_EQ(G().Col, colQuantita);
}

TEST_F(DettaglioWinTest, EnterOnTheLastRowMakesRoom) {
  ParametriDocumento.ColonnaFineDigitazione = 7;
  ImpostaDettaglioDocumento();
  // Three rows are the headings and two lines, which makes row 2 the last one. Enter on its end
  // column then needs a row that does not exist yet.
  G().RowCount = 3;
  Righe({{"A1", "Vite"}, {"A2", "Dado"}});
  Vai(colIva, 2);
  Tasto(VK_RETURN);
  EXPECT_EQ(G().Row, 3);
  Vai(colIva, 3);
  Tasto(VK_RETURN);
  EXPECT_EQ(G().Row, 4);
  // The grid must have grown by many rows and not one at a time, and the new rows must already
  // carry their numbers.
  EXPECT_GE(G().RowCount, 150);
  EXPECT_EQ(C(colNumero, 4), "4");
}

// A blank VAT cell is filled on Enter only if the box is ticked and the row has both a description
// and a quantity. The recipient's rate comes first; when it is 0 the default is used, so 10 gives
// 10 and 0 gives 22.
TEST_F(DettaglioWinTest, BlankVatTakesTheRecipientsOrTheDefault) {
  ParametriSys.IvaDefault = 22;
  struct Caso {
    bool iva;
    double destinatario;
    const char* quantita;
    const char* descrizione;
    double attesa;  // -1: left blank
  } casi[] = {
      {true, 10, "2", "Vite", 10},
      {true, 0, "2", "Vite", 22},
      {false, 10, "2", "Vite", -1},
      {true, 10, "", "Vite", -1},
      {true, 10, "2", "", -1},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(std::to_string(k.iva) + " " + k.quantita + "/" + k.descrizione);
    Righe({{"A1", k.descrizione}});
    G().Cells(colQuantita, 1) = k.quantita;
    G().Cells(colPrezzo, 1) = "5";
    F().CheckBoxIva.Checked = k.iva;
    F().IvaDestinatario = k.destinatario;
    Vai(colPrezzo, 1);
    Tasto(VK_RETURN);
    // A negative expectation stands for a blank cell, which has to be checked as text: a 0 written
    // there would be a VAT code, not an absence.
    if (k.attesa < 0) {
      EXPECT_EQ(C(colIva, 1), "");
    } else {
      EXPECT_EQ(LeggiNumeroOZero(C(colIva, 1), 26), k.attesa);
    }
  }
  // No recipient's code and no default: the cell stays blank.
  ParametriSys.IvaDefault = 0;
  Righe({{"A1", "Vite"}});
  G().Cells(colQuantita, 1) = "2";
  F().CheckBoxIva.Checked = true;
  F().IvaDestinatario = 0;
  Vai(colQuantita, 1);
  Tasto(VK_RETURN);
  EXPECT_EQ(C(colIva, 1), "");
}

// The box and the rate start from the opposite of what is expected, so the result can only come
// from the call and not from the window's initial state.
TEST_F(DettaglioWinTest, WithoutTheRecipientFieldTheBoxIsHiddenAndTicked) {
  F().CheckBoxIva.Checked = false;
  F().IvaDestinatario = 7;
  ImpostaIvaDestinatario();
  EXPECT_FALSE(F().CheckBoxIva.Visible);
  EXPECT_TRUE(F().CheckBoxIva.Checked);
  EXPECT_EQ(F().IvaDestinatario, 0);
}

// Packages worked out from the quantity become out of date as soon as a new quantity is typed.
// With the setting at 1 or 2 the cell is emptied; with 0 or 3 the typed "4" has to stay.
TEST_F(DettaglioWinTest, TypingAQuantityClearsDerivedPackages) {
  for (int inizio : {0, 1, 2, 3}) {
    ParametriDocumento.InizioColli = inizio;
    Righe({{"A1", "Vite"}});
    G().Cells(colColli, 1) = "4";
    Vai(colQuantita, 1);
    // A digit and not Enter: the packages are cleared when typing begins, before the new quantity
    // is complete.
    Tasto('5');
    EXPECT_EQ(C(colColli, 1), inizio == 1 || inizio == 2 ? "" : "4") << inizio;
  }
}

// The sort must be stable in both directions. By descending code the two B rows still read b1, b2,
// as they stood before, which sorting upwards and reversing the result would not give.
TEST_F(DettaglioWinTest, SortKeepsEqualKeysInOrder) {
  struct Caso {
    int colonna;
    bool crescente;
    std::vector<std::string> descrizioni;  // after the sort
  } casi[] = {
      {colCodice, true, {"a1", "a2", "b1", "b2", "c1"}},
      {colCodice, false, {"c1", "b1", "b2", "a1", "a2"}},
      {colDescrizione, false, {"c1", "b2", "b1", "a2", "a1"}},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(std::to_string(k.colonna) + (k.crescente ? "+" : "-"));
    Righe({{"B", "b1"}, {"A", "a1"}, {"C", "c1"}, {"A", "a2"}, {"B", "b2"}});
    ASSERT_TRUE(OrdinaRigheDettaglio(k.colonna, k.crescente));
    const std::vector<std::string>& attese = k.descrizioni;
    EXPECT_EQ(Colonna(colDescrizione, 5), attese);
  }
  // By row numbers, compared as numbers (10 after 9), whole rows moving.
  Righe({{"X", "x"}, {"Y", "y"}, {"Z", "z"}});
  // As text "10" would come before "2" and "9"; as numbers the order is 2, 9, 10. The codes are
  // compared too, to show that the whole row moved with its number.
  G().Cells(colNumero, 1) = "10";
  G().Cells(colNumero, 2) = "9";
  G().Cells(colNumero, 3) = "2";
  ASSERT_TRUE(OrdinaRigheDettaglio(colNumero, true));
  EXPECT_EQ(Colonna(colNumero, 3), (std::vector<std::string>{"2", "9", "10"}));
  EXPECT_EQ(Colonna(colCodice, 3), (std::vector<std::string>{"Z", "Y", "X"}));
}

// The codes run downwards from 1499, so an ascending sort would visibly change row 1. The answer
// No must leave that row in place and make the function return false.
TEST_F(DettaglioWinTest, SortOfManyRowsAsksFirst) {
  G().RowCount = 1600;
  for (int r = 1; r <= 1500; ++r) {
    G().Cells(colCodice, r) = std::to_string(1500 - r);
    G().Cells(colDescrizione, r) = "d";
  }
  RispondiDettaglio(false);
  EXPECT_FALSE(OrdinaRigheDettaglio(colCodice, true));
  EXPECT_EQ(C(colCodice, 1), "1499");
  EXPECT_EQ(Messaggi().size(), 1u);
}

// The code returned is the one whose first row comes earliest: A1 repeats in rows 1 and 6, while
// B2 in rows 2 and 5 is the closer pair. Rows without a code are not duplicates of each other.
TEST_F(DettaglioWinTest, DuplicateItemCodes) {
  Righe({{"A1", "x"}, {"B2", "y"}, {"", "z"}, {"", "w"}, {"B2", "v"}, {"A1", "u"}});
  EXPECT_EQ(CercaArticoloDuplicato(), "A1");
  // The command is run once with a duplicate and once without, so that both of its messages are
  // collected and compared in order at the end.
  F().ArticoloDuplicato1Click(nullptr);
  Righe({{"A1", "x"}, {"", "z"}, {"", "w"}, {"B2", "v"}});
  EXPECT_EQ(CercaArticoloDuplicato(), "");
  F().ArticoloDuplicato1Click(nullptr);
  auto m = Messaggi();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_NE(m[0].find("Articolo (A1) duplicato"), std::string::npos);
  EXPECT_EQ(m[1], "Nessun Articolo Duplicato");
}

// Inserting and deleting must shift all the columns of a row together. The quantity "5" is put
// beside B to follow it: down to row 3 after the insertion, back up to row 2 after the deletion.
TEST_F(DettaglioWinTest, RowCommandsMoveWholeRowsAndRenumber) {
  Righe({{"A", "a"}, {"B", "b"}, {"C", "c"}});
  G().Cells(colQuantita, 2) = "5";
  Vai(colCodice, 2);
  F().InserisciRiga1Click(nullptr);
  EXPECT_EQ(Colonna(colCodice, 4), (std::vector<std::string>{"A", "", "B", "C"}));
  EXPECT_EQ(C(colQuantita, 3), "5");
  // The numbers are written again after the shift and do not travel with their rows; otherwise the
  // new row would have none and the sequence would have a gap.
  EXPECT_EQ(Colonna(colNumero, 4), (std::vector<std::string>{"1", "2", "3", "4"}));
  Vai(colCodice, 1);
  F().CancellaRiga1Click(nullptr);
  EXPECT_EQ(Colonna(colCodice, 3), (std::vector<std::string>{"", "B", "C"}));
  EXPECT_EQ(C(colQuantita, 2), "5");
  EXPECT_EQ(C(colNumero, 1), "1");
  EXPECT_EQ(C(colCodice, G().RowCount - 1), "");
  // A protected document keeps its rows.
  StatoTestata.DocumentoModificabile = false;
  F().CancellaRiga1Click(nullptr);
  F().InserisciRiga1Click(nullptr);
  F().AzzeraTutto1Click(nullptr);
  // Three, although row 1 has neither code nor description: an empty row above used ones is
  // counted, as the used part reaches down to C.
  EXPECT_EQ(ContaRigheUsate(), 3);
  // "Azzera tutto" asks first.
  StatoTestata.DocumentoModificabile = true;
  // The refusal is tried first, on the same rows, so the later count of 0 can only come from the
  // confirmed second call.
  RispondiDettaglio(false);
  F().AzzeraTutto1Click(nullptr);
  EXPECT_EQ(ContaRigheUsate(), 3);
  RispondiDettaglio(true);
  F().AzzeraTutto1Click(nullptr);
  EXPECT_EQ(ContaRigheUsate(), 0);
}

TEST_F(DettaglioWinTest, LockedDocumentShowsTheMarkAndUnlocks) {
  TestataDoc.NomeDocumento = "Fattura";
  ParametriDocumento.ModificaDocumenti = 2;
  StatoTestata.DocumentoInModifica = true;
  // The parameters and the state decide whether the document may be changed; AbilitaDettaglio then
  // carries the result to the caption, the menu items and the grid's editing option. A change to
  // the flag alone would not be visible in the window.
  AggiornaModificabilita();
  ASSERT_FALSE(StatoTestata.DocumentoModificabile);
  AbilitaDettaglio();
  EXPECT_EQ(F().Caption, "Dati dettaglio Fattura <<<Doc. Protetto>>>");
  EXPECT_TRUE(F().SbloccaDoc1->Visible);
  EXPECT_TRUE(F().BtnSblocca.Visible);
  EXPECT_FALSE(F().CancellaRiga1->Enabled);
  // Editing is one bit of the grid's options, so it is tested with a mask, leaving the other
  // options out of the check.
  EXPECT_FALSE(G().Options & goEditing);
  F().SbloccaDoc1Click(nullptr);
  EXPECT_TRUE(StatoTestata.DocumentoModificabile);
  EXPECT_EQ(F().Caption, "Dati dettaglio Fattura");
  EXPECT_FALSE(F().SbloccaDoc1->Visible);
  EXPECT_TRUE(F().CancellaRiga1->Enabled);
  EXPECT_TRUE(G().Options & goEditing);
}

// The bar separates the fields, so one inside a code or a number becomes a blank: "A|1" is sent as
// "A 1". An empty field keeps its bar, which leaves four bars in both examples and lets the reader
// find the fields by position.
TEST_F(DettaglioWinTest, SerialProgramTextReplacesBars) {
  EXPECT_EQ(ParametroSeriali(2, "A|1", "15", "01/02/2024"), "2|A 1|15|01/02/2024|");
  EXPECT_EQ(ParametroSeriali(3, "", "1|B", ""), "3||1 B||");
}

// A small script takes the place of the serial-number program and writes down how many arguments
// it received and what they were.
TEST_F(DettaglioWinTest, SerialProgramGetsTheTextAsOneArgumentWithoutAShell) {
  const std::string uscita = dir + "argomenti.txt";
  const std::string programma = dir + "Seriali.EXE";
  {
    FILE* f = fopen(programma.c_str(), "w");
    ASSERT_TRUE(f);
    // The script writes to a temporary name and then renames it, so the loop below can never read
    // a half-written file. The doubled percent sign is for fprintf, which must leave a single one
    // for the script's printf.
    fprintf(f, "#!/bin/sh\nprintf '%%s\\n' \"$#\" \"$@\" > \"%s.tmp\"\nmv \"%s.tmp\" \"%s\"\n", uscita.c_str(),
            uscita.c_str(), uscita.c_str());
    fclose(f);
    // The file has to be executable, or the launch would fail before the argument could be
    // checked.
    chmod(programma.c_str(), 0755);
  }
  // The code holds characters that a shell would interpret. Started directly, the program must
  // receive them unchanged and in a single argument.
  Righe({{"A;touch x $(id)", "Vite"}});
  Vai(colCodice, 1);
  TestataDoc.NumeroDocTesto = "15";
  TestataDoc.GiornoDoc = 1, TestataDoc.MeseDoc = 2, TestataDoc.AnnoDoc = 2024;
  ASSERT_TRUE(AvviaProgrammaSeriali(2));
  std::string letto;
  // The launch does not wait for the program to end, so the file is polled every 20 milliseconds,
  // for about four seconds at most. If it never appears, the text stays empty and the comparison
  // below fails.
  for (int i = 0; i < 200 && (letto = ReadFileBytes(uscita)).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(letto, "1\n2|A;touch x $(id)|15|" + FormattaData(1, 2, 2024) + "|\n");
  EXPECT_TRUE(Messaggi().empty());
}

TEST_F(DettaglioWinTest, MissingSerialProgramIsNamedInTheError) {
  // This test puts no program in its folder, so the launch must return false and show a single
  // message giving the full path that was tried.
  EXPECT_FALSE(AvviaProgrammaSeriali(0));
  auto m = Messaggi();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_NE(m[0].find("Impossibile avviare il programma " + dir + "Seriali.EXE"), std::string::npos) << m[0];
}

// The next file dialog answers with path (empty: cancelled).
void FileScelto(const std::string& classe, const std::string& percorso, std::string* titolo = nullptr) {
  // Both strings are captured by value, since the dialog opens later; titolo is a plain pointer
  // and must still be valid then. The cast is used for save dialogs as well, which works because
  // TSaveDialog derives from TOpenDialog. Returning false is a cancelled dialog.
  ModalDriver::ScriptDialog(classe, [percorso, titolo](TCommonDialog& d) {
    if (titolo) *titolo = d.Title;
    if (percorso.empty()) return false;
    static_cast<TOpenDialog&>(d).FileName = percorso;
    return true;
  });
}

// Follows one list file through four steps: rewritten with the marked row, appended to without
// marks, left alone by a cancelled choice, and pasted back into the grid.
TEST_F(DettaglioWinTest, LineListsCopyMarkedRowsAppendAndPaste) {
  Cartelle.CartellaDocumenti = dati;
  const std::string lista = dati + "righe.Laa";
  Righe({{"A", "uno"}, {"B", "due"}, {"C", "tre"}});
  // Any mark in this column limits the copy to marked rows, so only B is expected in the file.
  G().Cells(colCopia, 2) = "x";
  std::string titolo;
  FileScelto("TSaveDialog", lista, &titolo);
  ASSERT_TRUE(CopiaRigheSuLista(false));
  EXPECT_EQ(titolo, "Salvare su...");
  // Only the marked row, the file rewritten each time.
  FileScelto("TSaveDialog", lista);
  ASSERT_TRUE(CopiaRigheSuLista(false));
  // The document's lines are emptied first, so that the count after loading is the content of the
  // file alone. One line after two copies shows that the second replaced the first.
  SvuotaRighe();
  ASSERT_TRUE(CaricaListaRighe(lista));
  ASSERT_EQ(ContaRighe(), 1);
  EXPECT_EQ(ListaRigheDoc.PrimaRigaDoc->Riga.Codice, "B");
  // Without marks every row, appended.
  G().Cells(colCopia, 2) = "";
  FileScelto("TSaveDialog", lista);
  ASSERT_TRUE(CopiaRigheSuLista(true));
  SvuotaRighe();
  ASSERT_TRUE(CaricaListaRighe(lista));
  // The B written earlier plus the three rows now appended, A, B and C.
  EXPECT_EQ(ContaRighe(), 4);
  // A cancelled choice writes nothing.
  FileScelto("TSaveDialog", "");
  EXPECT_FALSE(CopiaRigheSuLista(false));
  // Pasting appends the file's lines after the typed rows.
  Righe({{"Z", "zeta"}});
  FileScelto("TOpenDialog", lista, &titolo);
  ASSERT_TRUE(IncollaRigheDaLista());
  EXPECT_EQ(titolo, "Incollare da...");
  // The typed Z stays first and the file's four lines follow in their order. The sixth row is read
  // to show that nothing came after them.
  EXPECT_EQ(Colonna(colCodice, 6), (std::vector<std::string>{"Z", "B", "A", "B", "C", ""}));
  EXPECT_TRUE(StatoTestata.DocumentoVariato);
}

// The file has a fixed block of nine lines for each row: code, description, quantity, unit, four
// empty lines and the bill of materials. Empty fields still take a line, so a reader can count in
// nines.
TEST_F(DettaglioWinTest, ProductionHandOverWritesNineLinesPerRow) {
  struct Caso {
    int tipo;
    const char* quantita;
  } casi[] = {{1, "3"}, {5, "-3"}};
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.tipo);
    DocAttivo.TipoDocAttivo = k.tipo;
    // The blanks around the code and the tab inside the description must not reach the file: they
    // give "A1" and "ViteM6". The second row has only a description and still fills nine lines.
    Righe({{" A1 ", "Vite\tM6"}, {"", "Nota"}});
    G().Cells(colQuantita, 1) = "3";
    G().Cells(colUnita, 1) = "PZ";
    G().Cells(colDistinta, 1) = "7K";
    ASSERT_TRUE(ScriviConsegnaProduzione());
    // Both kinds write to the same temporary file, so the second pass also shows that the earlier
    // content is replaced. For the purchase kind 5 the quantity 3 is written as -3.
    EXPECT_EQ(PercorsoDisLavTmp(), dir + "NfDisLav.tmp");
    EXPECT_EQ(ReadFileBytes(PercorsoDisLavTmp()), std::string("A1\r\nViteM6\r\n") + k.quantita +
                                                      "\r\nPZ\r\n\r\n\r\n\r\n\r\n7K\r\n" + "\r\nNota\r\n" +
                                                      "\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
  }
  // Without the production windows the command says so after writing the file.
  DocAttivo.TipoDocAttivo = 1;
  AvviaProduzioneDettaglio(false);
  EXPECT_EQ(Messaggi().size(), 1u);
}

// The long description window confirms with these lines and this length.
void DescrizioneScritta(std::vector<std::string> righe, int lunghezza, std::string* visto = nullptr) {
  // Before typing over it, records the text the window opened with, putting a bar after each line
  // so that the line breaks can be compared as well. The length is set before the OK button, which
  // is what takes both.
  qortest::Script<TFormFtDesc>([righe, lunghezza, visto](TFormFtDesc& d) {
    if (visto) {
      *visto = "";
      for (const std::string& r : d.Memo1.Lines.ToVector()) *visto += r + "|";
    }
    d.Memo1.Clear();
    for (const std::string& r : righe) d.Memo1.Lines.Add(r);
    d.SpinEdit1.Value = lunghezza;
    d.BitBtn_OkClick(&d);
  });
}

// The lines typed in the window are joined into one text and cut again at the chosen length. The
// pieces go first over the rows the text came from, and rows are inserted only for what is left.
TEST_F(DettaglioWinTest, LongDescriptionIsJoinedAndCutAgain) {
  Cartelle.CartellaDocumenti = dati;
  // A single row: further pieces go into new rows inserted below.
  Righe({{"A", "primo"}, {"", ""}, {"B", "dopo"}});
  Vai(colDescrizione, 1);
  std::string visto;
  // Joined, the text is "una vite lunga con dado zincato". Within 20 characters the cut falls
  // after "con", at 18, because adding "dado" would make 23. One row becomes two, so "dopo" moves
  // from row 3 to row 4.
  DescrizioneScritta({"una vite lunga", "con dado zincato"}, 20, &visto);
  DescrizioneLungaRiga();
  EXPECT_EQ(visto, "primo|");
  EXPECT_EQ(Colonna(colDescrizione, 4), (std::vector<std::string>{"una vite lunga con", "dado zincato", "", "dopo"}));
  EXPECT_EQ(C(colCodice, 4), "B");
  EXPECT_EQ(C(colNumero, 4), "4");
  // The new length is kept for the side.
  EXPECT_EQ(ParametriMulti.LargDescrLungaVendite, 20);
  EXPECT_EQ(LunghezzaDescrizioneLunga(), 20);
  // Several rows: the text spans them and the pieces overwrite the following rows.
  Righe({{"A", "aaa"}, {"", "bbb"}, {"", ""}, {"C", "ccc"}});
  Vai(colDescrizione, 1);
  DescrizioneScritta({"uno due tre quattro cinque"}, 15, &visto);
  DescrizioneLungaRiga();
  EXPECT_EQ(visto, "aaa|bbb|");
  EXPECT_EQ(Colonna(colDescrizione, 4), (std::vector<std::string>{"uno due tre", "quattro cinque", "", "ccc"}));
  // Lengths outside 15..60 become 60.
  Vai(colDescrizione, 1);
  DescrizioneScritta({"x"}, 70);
  DescrizioneLungaRiga();
  EXPECT_EQ(ParametriMulti.LargDescrLungaVendite, 60);
  // A purchase kind keeps its own length.
  DocAttivo.TipoDocAttivo = 5;
  Vai(colDescrizione, 1);
  DescrizioneScritta({"x"}, 30);
  DescrizioneLungaRiga();
  EXPECT_EQ(ParametriMulti.LargDescrLungaAcquisti, 30);
  EXPECT_EQ(ParametriMulti.LargDescrLungaVendite, 60);
  // From the descriptions table, without the window.
  DocAttivo.TipoDocAttivo = 1;
  Righe({{"A", "a"}, {"B", "b"}});
  Vai(colDescrizione, 1);
  // (the rows below are not part of a chosen text: "b" moves down)
  const std::string tabella = std::string(70, 'x') + " fine";
  DescrizioneLungaRiga(&tabella);
  EXPECT_EQ(Colonna(colDescrizione, 4), (std::vector<std::string>{std::string(60, 'x'), std::string(10, 'x') + " fine",
                                                                    "b", ""}));
}

// The warning length is lowered to 10, so 11 characters exceed it while the label still counts
// against 60. The beep marks the moment the limit is passed: a second key-up with the same text
// stays silent, and a shorter text takes the colour away.
TEST_F(DettaglioWinTest, LengthLabelTurnsAquaAndBeepsOnlyWhileGrowing) {
  F().LunghezzaRigaLunga = 10;
  Righe({{"A", "12345678901"}});
  Vai(colDescrizione, 1);
  ResetBeepCount();
  uint16_t k = 'x';
  F().JvSgKeyUp(&G(), k, TShiftState{});
  EXPECT_EQ(F().LabelLunghezza.Caption, "Lung. 11/60");
  EXPECT_EQ(F().LabelLunghezza.Color, clAqua);
  EXPECT_EQ(BeepCount(), 1);
  F().JvSgKeyUp(&G(), k, TShiftState{});
  EXPECT_EQ(BeepCount(), 1);
  G().Cells(colDescrizione, 1) = "123";
  F().JvSgKeyUp(&G(), k, TShiftState{});
  EXPECT_NE(F().LabelLunghezza.Color, clAqua);
}

// Follows the registration and accounting dates from the header to the window and back, then the
// warning, the change of document date and a kind that has no dates.
TEST_F(DettaglioWinTest, DatesFollowTheHeaderAndWarnWhenRegistrationPrecedesTheDocument) {
  AzzeraTestata();
  TestataDoc.GiornoDoc = 10, TestataDoc.MeseDoc = 3, TestataDoc.AnnoDoc = 2024;
  TestataDoc.GiornoRegistrazione = 12, TestataDoc.MeseRegistrazione = 3, TestataDoc.AnnoRegistrazione = 2024;
  // An accounting date with day 0 is one not given; the window then proposes the document date, 10
  // March, and not the registration date of the 12th.
  TestataDoc.GiornoCompetenza = 0, TestataDoc.MeseCompetenza = 0, TestataDoc.AnnoCompetenza = 0;
  ImpostaDettaglioDocumento();
  ASSERT_TRUE(F().GroupBoxDate.Visible);
  SvuotaRighe();
  CaricaGrigliaDettaglio();
  EXPECT_EQ(F().DateTimePickerReg.Date, CodificaData(12, 3, 2024));
  EXPECT_EQ(F().DateTimePickerComp.Date, CodificaData(10, 3, 2024));  // no day: the document date
  // Back into the header with the lines.
  F().DateTimePickerComp.Date = CodificaData(1, 4, 2024);
  CopiaGrigliaInRighe(false);
  EXPECT_EQ(TestataDoc.GiornoCompetenza, 1);
  EXPECT_EQ(TestataDoc.MeseCompetenza, 4);
  EXPECT_EQ(TestataDoc.AnnoCompetenza, 2024);
  EXPECT_TRUE(Messaggi().empty());
  // Registration before the document: the warning.
  F().DateTimePickerReg.Date = CodificaData(9, 3, 2024);
  CopiaGrigliaInRighe(false);
  ASSERT_EQ(Messaggi().size(), 1u);
  EXPECT_NE(Messaggi()[0].find("La data di registrazione è precedente alla data del documento"), std::string::npos);
  EXPECT_EQ(TestataDoc.GiornoRegistrazione, 9);
  // A document date changed in the header window moves both, and no warning right after.
  TestataDoc.GiornoDoc = 20;
  // The flag is how the header window tells this one that the document date has changed. It must
  // be cleared once the dates have moved, or a later refresh would overwrite dates the user has
  // set since.
  StatoTestata.DataDocumentoVariata = true;
  AggiornaDateDettaglio();
  EXPECT_FALSE(StatoTestata.DataDocumentoVariata);
  EXPECT_EQ(F().DateTimePickerReg.Date, CodificaData(20, 3, 2024));
  EXPECT_EQ(F().DateTimePickerComp.Date, CodificaData(20, 3, 2024));
  // The buttons take the document date.
  F().DateTimePickerReg.Date = CodificaData(1, 1, 2024);
  F().BtnDataReg.Click();
  EXPECT_EQ(F().DateTimePickerReg.Date, CodificaData(20, 3, 2024));
  // Delivery notes have no dates group and leave the header's alone.
  DocAttivo.TipoDocAttivo = 2;
  ImpostaDettaglioDocumento();
  EXPECT_FALSE(F().GroupBoxDate.Visible);
  // The hidden picker is given another year on purpose: for a delivery note the copy must not take
  // it, so the header stays at 2024.
  F().DateTimePickerReg.Date = CodificaData(1, 1, 2020);
  CopiaGrigliaInRighe(false);
  EXPECT_EQ(TestataDoc.AnnoRegistrazione, 2024);
}

// The page shows the header questions from the fourth on: grid row 0 is question 4, at index 3 of
// the arrays, and the last row in use is n - 4.
TEST_F(DettaglioWinTest, SecondHeaderPageFillsAndReadsBack) {
  AzzeraTestata();
  for (bool doppia : {false, true}) {
    SCOPED_TRACE(doppia);
    ParametriDocumento.DoppiaLunghezza = doppia;  // 30 questions instead of 33
    const int n = ContaDomandeTestata();
    // Fills all the questions the record can hold, including those beyond the kind's number, so
    // that a read or write past the end would show.
    for (int q = 1; q <= NUM_DOMANDE_TESTATA; ++q) {
      TestataDoc.Domande[q - 1] = "D" + std::to_string(q);
      TestataDoc.Risposte[q - 1] = "R" + std::to_string(q);
    }
    TStringGrid& g = F().StringGrid1dd;
    g.Cells(0, 29) = "vecchio";
    CaricaTestata2Dettaglio();
    EXPECT_EQ(g.Cells(0, 0), "D4");
    EXPECT_EQ(g.Cells(1, 0), "R4");
    EXPECT_EQ(g.Cells(1, n - 4), "R" + std::to_string(n));
    if (n < NUM_DOMANDE_TESTATA) EXPECT_EQ(g.Cells(0, n - 3), "");  // beyond the kind's questions: emptied
    // Titles cut to 20 characters, answers to 45.
    g.Cells(0, 1) = std::string(25, 't');
    g.Cells(1, 1) = std::string(50, 'r');
    // This row lies past the kind's last question. Reading the page back must skip it and leave
    // the stored answer as it was.
    if (n < NUM_DOMANDE_TESTATA) g.Cells(1, n - 3) = "oltre";
    LeggiTestata2Dettaglio();
    EXPECT_EQ(TestataDoc.Domande[4], std::string(20, 't'));
    EXPECT_EQ(TestataDoc.Risposte[4], std::string(45, 'r'));
    EXPECT_EQ(TestataDoc.Risposte[n - 1], "R" + std::to_string(n));
    if (n < NUM_DOMANDE_TESTATA) EXPECT_EQ(TestataDoc.Risposte[n], "R" + std::to_string(n + 1));
  }
  // "modifica domande" frees the titles once; "domande di default" takes the kind's.
  ParametriDocumento.DoppiaLunghezza = false;
  CaricaTestata2Dettaglio();
  F().BtnModificaDomandeClick(nullptr);
  // The titles are a fixed column, which a grid does not let the user edit; with no fixed columns
  // they can be typed over. The button is then disabled, having nothing more to free.
  EXPECT_EQ(F().StringGrid1dd.FixedCols, 0);
  EXPECT_FALSE(F().BtnModificaDomande.Enabled);
  // Index 3 is question 4, the first one on the page, so its title is expected in row 0.
  ParametriDocumento.DatiTestataDoc[3].DidascaliaDato = "Vettore";
  F().BtnDomandeDefaultClick(nullptr);
  EXPECT_EQ(C2(0, 0), "Vettore");
  // Enter moves down, not beyond the last row.
  F().StringGrid1dd.Row = 0;
  uint16_t invio = VK_RETURN;
  F().StringGrid1ddKeyDown(nullptr, invio, TShiftState{});
  EXPECT_EQ(F().StringGrid1dd.Row, 1);
  EXPECT_TRUE(StatoTestata.DocumentoVariato);
  // On the last row Enter must stay put, as there is no row to move to.
  F().StringGrid1dd.Row = F().StringGrid1dd.RowCount - 1;
  F().StringGrid1ddKeyDown(nullptr, invio, TShiftState{});
  EXPECT_EQ(F().StringGrid1dd.Row, F().StringGrid1dd.RowCount - 1);
  // The goods-destination note of an export takes the answer of question 6, once.
  ParametriSys.EsportazioneConadOk = true;
  // The note takes the answer of question 6, which is row 2 of the page, and is then emptied. If
  // it stayed, showing the page again would overwrite what the user typed there since.
  StatoTestata.DestinazioneNotaDettaglio = "Magazzino Nord";
  CaricaTestata2Dettaglio();
  EXPECT_EQ(C2(1, 2), "Magazzino Nord");
  EXPECT_EQ(StatoTestata.DestinazioneNotaDettaglio, "");
}

// The two options start with different values and are both reversed, so a box tied to the wrong
// option would be noticed. The new values must be in the record as soon as the boxes change.
TEST_F(DettaglioWinTest, ParametersPageKeepsTheLineEntryOptionsAndCtrlAltLReachesThePersonalList) {
  UltInsRighe.RicercaParteCodiceOk = false;
  UltInsRighe.RicercaQtaPositivaOk = true;
  ImpostaDettaglioDocumento();
  EXPECT_FALSE(F().CheckBoxParteCodice.Checked);
  EXPECT_TRUE(F().CheckBoxQtaPositiva.Checked);
  F().CheckBoxParteCodice.Checked = true;
  F().CheckBoxQtaPositiva.Checked = false;
  EXPECT_TRUE(UltInsRighe.RicercaParteCodiceOk);
  EXPECT_FALSE(UltInsRighe.RicercaQtaPositivaOk);
  // Ctrl+Alt+L reaches the client's personal list (a kind without personal lists opens nothing).
  EXPECT_TRUE(F().MainMenu1.IsShortCut('L', ssCtrl | ssAlt));
  EXPECT_TRUE(Messaggi().empty());
}

// Each kind opens its own page: kinds 1 to 4 are under the sales folder and 5 to 7 under the
// purchases one. The doubled backslashes are single ones in the path.
TEST_F(DettaglioWinTest, HelpPageByKind) {
  const std::pair<TipoDocumento, const char*> casi[] = {
      {static_cast<TipoDocumento>(1), "vendite\\test3_fatture.html"},
      {static_cast<TipoDocumento>(2), "vendite\\test3_ddt.html"},
      {static_cast<TipoDocumento>(3), "vendite\\test3_ordini.html"},
      {static_cast<TipoDocumento>(4), "vendite\\test3_preventivi.html"},
      {static_cast<TipoDocumento>(5), "acquisti\\test3_fat_ac.html"},
      {static_cast<TipoDocumento>(6), "acquisti\\test3_ddt_ac.html"},
      {static_cast<TipoDocumento>(7), "acquisti\\test3_ord_forn.html"}};
  for (auto [tipo, pagina] : casi) EXPECT_EQ(PaginaGuidaDettaglio(tipo), pagina) << static_cast<int>(tipo);
  EXPECT_EQ(F().BtnAiuto.Parent(), &F().PanelPulsanti);
}

TEST_F(DettaglioWinTest, SavedColumnWidthsComeBackAndDefaultsDropThem) {
  F().ImpostaLarghezzeColonne();
  // Measured before anything is saved, so it is the default width. It serves twice: to build a
  // width that cannot be mistaken for it and to recognise the default when it returns.
  const int predefinita = G().ColWidths(colCodice);
  ASSERT_GT(predefinita, 0);
  G().ColWidths(colCodice) = predefinita + 37;
  G().ColWidths(colQuantita) = 55;
  F().SalvaLarghezze1->Click();
  ASSERT_TRUE(FileExists(CreaNomeLarghezzeColonne(kNomeGrigliaDettaglio)));
  // The next showing takes the saved widths, not the shares.
  G().ColWidths(colCodice) = 10;
  G().ColWidths(colQuantita) = 10;
  F().ImpostaLarghezzeColonne();
  EXPECT_EQ(G().ColWidths(colCodice), predefinita + 37);
  EXPECT_EQ(G().ColWidths(colQuantita), 55);
  // "Default Larghezza Colonne" deletes the file and applies the shares again.
  F().DefaultLarghezze1->Click();
  EXPECT_FALSE(FileExists(CreaNomeLarghezzeColonne(kNomeGrigliaDettaglio)));
  EXPECT_EQ(G().ColWidths(colCodice), predefinita);
  // The colour column holds only a mark and keeps a fixed 3 pixels, whatever share the other
  // columns get.
  EXPECT_EQ(G().ColWidths(colColore), 3);
}

// At the sizes a user meets, the part of the grid in view ends between two columns: no heading
// stands cut by its edge ("Col" for "Colli"), and the description keeps room to be read.
TEST_F(DettaglioWinTest, DefaultWidthsEndTheViewBetweenTwoColumns) {
  // The headings must be in place first, because the least width of a column is measured on its
  // heading.
  F().ScriviIntestazioni();
  for (const int larghezza : {420, 560, 633, 700, 780, 900, 1100, 1340}) {
    SCOPED_TRACE(larghezza);
    G().Width = larghezza;
    F().DefaultLarghezze1->Click();
    // The scroll bar takes its part of the grid's width, so the columns have less room than Width
    // says.
    const int vista = larghezza - kBarraGrigliaDettaglio;
    EXPECT_GE(G().ColWidths(colDescrizione), vista * 3 / 10);
    // Walks the columns from the left, adding one pixel after each for the grid line. A column is
    // cut when it starts inside the view and ends beyond it; one that ends exactly at the edge is
    // allowed, and so are those wholly outside.
    int inizio = 0;
    for (int c = 0; c < NUM_COLONNE_DETTAGLIO; ++c) {
      const int fine = inizio + G().ColWidths(c);
      EXPECT_FALSE(inizio < vista && fine > vista) << "la colonna \"" << C(c, 0) << "\" esce dalla vista (" << inizio
                                                   << ".." << fine << " su " << vista << ")";
      inizio = fine + 1;
    }
    EXPECT_GE(G().ColWidths(colColli), F().LarghezzaIntestazione(colColli));
  }
}

// The popup's item is renamed each time the menu opens, so Popup has to be called again after
// every move of the cursor before its caption is read.
TEST_F(DettaglioWinTest, PopupNamesTheCurrentColumnAndMovesTheEndColumn) {
  Righe({{"A", "uno"}});
  ImpostaDettaglioDocumento();
  Vai(colIva, 1);
  F().PopupMenu1.Popup(0, 0);
  EXPECT_EQ(F().PopDigitaFino1->Caption, "Digita fino a \"IVA\"");
  F().PopDigitaFino1->Click();
  EXPECT_EQ(F().ColonnaFine, colIva);
  EXPECT_EQ(C(colIva, 0), "*IVA");
  // The heading that carries the mark is named without it.
  F().PopupMenu1.Popup(0, 0);
  // The heading now reads "*IVA", but the star is a mark and not part of the name, so it must not
  // appear in the menu.
  EXPECT_EQ(F().PopDigitaFino1->Caption, "Digita fino a \"IVA\"");
  Vai(colQuantita, 1);
  F().PopupMenu1.Popup(0, 0);
  EXPECT_EQ(F().PopDigitaFino1->Caption, "Digita fino a \"Quantità\"");
}

// The box itself stays disabled in all cases; only the date can be open to change. That needs a
// purchase invoice of sub-type 2 that is paid, not posted and not protected, and the rows after
// that one each remove a condition.
TEST_F(DettaglioWinTest, PaidBoxShowsTheHeaderFlagAndDate) {
  struct Caso {
    int tipo;
    uint8_t incassato, sottoTipo, aggiornamenti;
    bool modificabile;
    const char* titolo;
    bool dataVisibile, dataAttiva;
  } casi[] = {
      {1, 1, 11, 0, true, "Doc. incassato", true, false},  // sales invoice: shown only
      {1, 0, 11, 0, true, "Doc. incassato", false, false},
      {2, 1, 11, 0, true, "Doc. incassato", false, false},  // delivery notes have no date
      {5, 1, 2, 0, true, "Doc. pagato", true, true},        // purchase invoice sub-type 2, not posted
      {5, 1, 1, 0, true, "Doc. pagato", true, false},
      {5, 1, 3, 1, true, "Doc. pagato", true, false},       // posted
      {5, 1, 2, 0, false, "Doc. pagato", true, false},      // protected
  };
  for (const Caso& c : casi) {
    DocAttivo.TipoDocAttivo = c.tipo;
    TestataDoc = RecTestataDoc{};
    TestataDoc.GiornoDoc = 10, TestataDoc.MeseDoc = 3, TestataDoc.AnnoDoc = 2024;
    TestataDoc.GiornoPag = 20, TestataDoc.MesePag = 4, TestataDoc.AnnoPag = 2024;
    TestataDoc.Incassato = c.incassato;
    TestataDoc.SottoTipo = c.sottoTipo;
    TestataDoc.Aggiornamenti = c.aggiornamenti;
    // Set before the window is prepared, because the date's enabled state is worked out from it.
    StatoTestata.DocumentoModificabile = c.modificabile;
    ImpostaDettaglioDocumento();
    CaricaGrigliaDettaglio();
    // Packs the case into one number for the failure message: kind 5, sub-type 3, posted gives
    // 5031.
    SCOPED_TRACE(c.tipo * 1000 + c.sottoTipo * 10 + c.aggiornamenti);
    EXPECT_EQ(F().CheckBoxPagato.Caption, c.titolo);
    EXPECT_EQ(F().CheckBoxPagato.Checked, c.incassato != 0);
    EXPECT_FALSE(F().CheckBoxPagato.Enabled);
    EXPECT_EQ(F().DateTimePickerPag.Visible, c.dataVisibile);
    EXPECT_EQ(F().LabelPagamento.Visible, c.dataVisibile);
    EXPECT_EQ(F().DateTimePickerPag.Enabled, c.dataAttiva);
    // The date is loaded even when its picker is hidden, so the check applies to the unpaid
    // document and the delivery note too.
    EXPECT_EQ(F().DateTimePickerPag.Date, CodificaData(20, 4, 2024));
  }
}

// Checks the colour and alignment rules as plain functions, without drawing. Amount-like columns
// from quantity to VAT, and the cost, are aligned to the right.
TEST_F(DettaglioWinTest, CellColoursAndAlignment) {
  // Text colour by column; costs hidden are white like the two mark columns.
  const std::tuple<int, bool, TColor> testi[] = {
      {colCodice, false, clNavy},  {colDescrizione, false, clNavy}, {colSconto, false, clRed},
      {colPrezzo, false, clMaroon}, {colQuantita, false, clBlack},  {colColore, false, clWhite},
      {colDistinta, false, clWhite}, {colCosto, false, clBlack},    {colCosto, true, clWhite}};
  for (auto [col, nascosti, colore] : testi) EXPECT_EQ(ColoreTestoDettaglio(col, nascosti), colore) << col;
  for (int c = 1; c < NUM_COLONNE_DETTAGLIO; ++c)
    EXPECT_EQ(ColonnaDettaglioADestra(c), (c >= colQuantita && c <= colIva) || c == colCosto) << c;
  // Even rows lighter, quantity and amount darker, the current row highlighted only by the setting.
  const TColor base = 0x808080;
  EXPECT_EQ(SfondoCellaDettaglio(base, colCodice, 1, false, true), base);
  EXPECT_EQ(SfondoCellaDettaglio(base, colCodice, 2, false, true), RegolaLuminosita(base, 15));
  EXPECT_EQ(SfondoCellaDettaglio(base, colImporto, 1, false, true), RegolaLuminosita(base, -6));
  // Both adjustments apply to an even row's quantity: first 15 lighter for the row, then 6 darker
  // for the column. The order matters to the result, as each step works on the rounded colour of
  // the one before.
  EXPECT_EQ(SfondoCellaDettaglio(base, colQuantita, 2, false, true), RegolaLuminosita(RegolaLuminosita(base, 15), -6));
  EXPECT_EQ(SfondoCellaDettaglio(base, colImporto, 2, true, true), ColoriFinestre.ColoreEvidenzia2);
  // On the current row with the highlight turned off, the cell keeps the plain base colour,
  // without the even-row or amount adjustments.
  EXPECT_EQ(SfondoCellaDettaglio(base, colImporto, 2, true, false), base);
}

TEST_F(DettaglioWinTest, DrawnCellsTakeTheRowMarkAndRightAlignNumbers) {
  Righe({{"A", "uno"}, {"B", "due"}, {"C", "tre"}});
  // The row's colour is kept as a number in the hidden colour column, so drawing has to turn that
  // text back into a colour.
  G().Cells(colColore, 3) = std::to_string(0x00C0FF);
  G().Cells(colQuantita, 3) = "1";
  G().Cells(colCodice, 3) = "C";
  // The cursor is kept on row 1 and the highlight is off, so that row 3 is drawn in its own
  // colours and not in those of the current row.
  Vai(colCodice, 1);
  ParametriSys.EvidenziaRigaAttivaOk = false;
  TBitmap bmp(1400, 400);
  for (int c : {colCodice, colQuantita}) G().PaintCell(bmp.Canvas(), c, 3);
  const TRect q = G().CellRect(colQuantita, 3);
  const TRect k = G().CellRect(colCodice, 3);
  // Background from the row's mark (row 3 is odd: not lightened; quantity darker).
  EXPECT_EQ(bmp.GetPixel(k.Right - 2, k.Bottom - 2), static_cast<TColor>(0x00C0FF));
  EXPECT_EQ(bmp.GetPixel(q.Left + 1, q.Bottom - 2), RegolaLuminosita(0x00C0FF, -6));
  // The quantity's digit lies at the right edge, the code's letter at the left.
  auto inchiostro = [&](const TRect& r, int da, int a, TColor sfondo) {
    for (int x = da; x < a; ++x)
      for (int y = r.Top + 1; y < r.Bottom - 1; ++y)
        if (bmp.GetPixel(x, y) != sfondo) return true;
    return false;
  };
  const TColor sfondoQ = RegolaLuminosita(0x00C0FF, -6);
  EXPECT_TRUE(inchiostro(q, q.Right - 14, q.Right, sfondoQ));
  // The left half must be empty as well: ink near the right edge alone would also be found in a
  // text that filled the cell.
  EXPECT_FALSE(inchiostro(q, q.Left, q.Left + (q.Right - q.Left) / 2, sfondoQ));
  EXPECT_TRUE(inchiostro(k, k.Left, k.Left + 14, 0x00C0FF));
  EXPECT_FALSE(inchiostro(k, k.Right - 14, k.Right, 0x00C0FF));
}

// Prints the draft and reads the preview's text. The labels are given by hand, because the total
// line repeats what the window shows and is not worked out again.
TEST_F(DettaglioWinTest, ProofPrintPutsTheRecipientAboveAndTheTotalsBelowTheLines) {
  TestataDoc.NomeDestinatario = "Rossi Srl";
  TestataDoc.NomeDestinatario2 = "Divisione Nord";
  TestataDoc.Indirizzo = "Via Roma 1";
  TestataDoc.Cap = "20100";
  TestataDoc.Citta = "Milano";
  TestataDoc.Provincia = "MI";
  TestataDoc.NomeDocumento = "Fattura";
  TestataDoc.NumeroDocTesto = "17";
  Righe({{"A1", "Vite"}, {"B2", "Dado"}});
  G().Cells(colCopia, 1) = "ZZCOPIA";  // beyond the last printed column
  F().LabelValImponibile.Caption = "100,00";
  F().LabelValImposta.Caption = "22,00";
  F().LabelValImposta.Visible = true;
  F().LabelValEsente.Caption = "5,00";
  F().LabelValEsente.Visible = false;  // not shown: not in the sum
  F().LabelValTotale.Caption = "122,00";
  // Only visible labels enter the sum. The total is copied from its own label, so it still reads
  // 122,00 when the exempt 5,00 is added to the list below.
  EXPECT_EQ(TestoTotaleBozza(), "Totale: 100,00 + 22,00 = 122,00");
  F().LabelValEsente.Visible = true;
  EXPECT_EQ(TestoTotaleBozza(), "Totale: 100,00 + 22,00 + 5,00 = 122,00");
  std::string testo;
  qortest::Script<TFormAnteprimaSt>([&](TFormAnteprimaSt& a) {
    // The text is taken before the exit button, while the preview window is still open.
    testo = a.Editor.Text();
    a.Button_esci.Click();
  });
  F().StampaBozza1->Click();
  ASSERT_FALSE(testo.empty());
  const std::string rientro = "(" + std::string(45, ' ');
  const size_t titolo = testo.find("Fattura 17");
  const size_t spett = testo.find(rientro + "Spett.le: Rossi Srl");
  const size_t nome2 = testo.find("Divisione Nord");
  const size_t via = testo.find("Via Roma 1");
  const size_t citta = testo.find("20100 Milano (MI)");
  const size_t riga = testo.find("Dado");
  const size_t totale = testo.find("Totale: 100,00 + 22,00 + 5,00 = 122,00");
  // All the texts must be found before their positions are compared: npos is the largest value, so
  // a missing one would satisfy some of the order checks.
  for (size_t p : {titolo, spett, nome2, via, citta, riga, totale}) ASSERT_NE(p, std::string::npos) << testo;
  EXPECT_LT(titolo, spett);
  EXPECT_LT(spett, nome2);
  EXPECT_LT(nome2, via);
  EXPECT_LT(via, citta);
  EXPECT_LT(citta, riga);
  EXPECT_LT(riga, totale);
  EXPECT_EQ(testo.find("ZZCOPIA"), std::string::npos);
  // The notes are the print's own: gone afterwards.
  EXPECT_FALSE(FileExists(CreaNomeFileNote('1')));
  EXPECT_FALSE(FileExists(CreaNomeFileNote('2')));
}

// The two options are stored once for sales and once for purchases. Changing them under kind 1
// must not touch kind 5, and kind 2, another sales kind, must find the changed pair.
TEST_F(DettaglioWinTest, NewItemAndUpperCaseOptionsAreKeptPerSide) {
  // The stored options are put back to their defaults, so the first expectations do not depend on
  // an earlier test.
  UltFattm3 = RecUltimaFattm3{};
  DocAttivo.TipoDocAttivo = 1;
  ImpostaDettaglioDocumento();
  EXPECT_TRUE(F().CheckBoxInserisciNuovo.Checked);
  EXPECT_FALSE(F().CheckBoxMaiuscolo.Checked);
  F().CheckBoxInserisciNuovo.Checked = false;
  F().CheckBoxMaiuscolo.Checked = true;
  // A purchase kind has its own pair, untouched by the sales choice.
  DocAttivo.TipoDocAttivo = 5;
  ImpostaDettaglioDocumento();
  EXPECT_TRUE(F().CheckBoxInserisciNuovo.Checked);
  EXPECT_FALSE(F().CheckBoxMaiuscolo.Checked);
  DocAttivo.TipoDocAttivo = 2;
  ImpostaDettaglioDocumento();
  EXPECT_FALSE(F().CheckBoxInserisciNuovo.Checked);
  EXPECT_TRUE(F().CheckBoxMaiuscolo.Checked);
  // With upper-casing on, the grid shows code and description in capitals.
  Righe({{"ab1", "vite zincata"}});
  // The lower-case rows go into the document and come back through the loading of the grid, which
  // is where the capitals appear. The second round, with the box off, must leave the text as
  // typed.
  CopiaGrigliaInRighe(false);
  CaricaGrigliaDettaglio();
  EXPECT_EQ(C(colCodice, 1), "AB1");
  EXPECT_EQ(C(colDescrizione, 1), "VITE ZINCATA");
  F().CheckBoxMaiuscolo.Checked = false;
  Righe({{"ab1", "vite zincata"}});
  CopiaGrigliaInRighe(false);
  CaricaGrigliaDettaglio();
  EXPECT_EQ(C(colCodice, 1), "ab1");
  EXPECT_EQ(C(colDescrizione, 1), "vite zincata");
}

}  // namespace

namespace {

// Every item of a menu, submenus included.
void VociMenu(TMenuItem& m, std::vector<TMenuItem*>& v) {
  // Adds each item before its own submenu, so the list follows the order of the menu on screen.
  // The pointers belong to the window's menu and are valid only while the window exists.
  for (int i = 0; i < m.Count(); ++i) {
    v.push_back(m.Items(i));
    VociMenu(*m.Items(i), v);
  }
}

std::string SenzaAcceleratore(std::string t) {
  // remove moves the kept characters forward and erase drops the rest; all the ampersands go,
  // wherever they stand in the caption.
  t.erase(std::remove(t.begin(), t.end(), '&'), t.end());
  return t;
}

}  // namespace

// A key given to two items would run only one of them. The test checks the list of expected keys
// against the captions, then looks for repeats among all the items of the menu.
TEST_F(DettaglioWinTest, EachKeyRunsItsOwnCommandOnce) {
  // The price-table commands depend on this option, so it must be on before the window prepares
  // its menu.
  ParametriSys.TabellaPrezziQtaOk = true;
  ImpostaDettaglioDocumento();
  const struct {
    const char* voce;
    TShortCut tasto;
  } attesi[] = {{"Importa Dati", ShortCut('I', scCtrl)},
                {"Salva e Stampa", VK_F4},
                {"Stampa Etichette", VK_F11},
                {"Digita descrizione lunga", VK_F8},
                {"Tabella delle Descrizioni", ShortCut('T', scCtrl)},
                {"Ricerca", VK_F5},
                {"Ricerca Rapida", ShortCut(VK_F5, scCtrl)},
                {"Ricerca Articoli Sottoscorta", ShortCut('S', scCtrl)},
                {"Nuovo + Lotto di Produzione", ShortCut('L', scCtrl)},
                {"Crea e inserisci", VK_F6},
                {"Crea tutti in Successione", ShortCut(VK_F6, scCtrl)},
                {"Crea tutti in Modo Automatico", ShortCut(VK_F10, scCtrl)},
                {"Visualizza Anagrafica", VK_F7},
                {"Raggruppa Articoli", VK_F12},
                {"Aggiorna i Dati del dettaglio", ShortCut('D', scCtrl)},
                {"Apri altro Archivio", ShortCut('A', scCtrl)},
                {"Ricerca su altro Archivio", ShortCut('R', scCtrl)},
                {"Trova", ShortCut('F', scCtrl)},
                {"Trova succ.", VK_F3},
                {"Scelta Listino", VK_F9},
                {"Listino Personale del Cliente", ShortCut('L', scCtrl | scAlt)},
                {"Assegna il totale uguale a ...", ShortCut('U', scCtrl)},
                {"Produzione Manuale", VK_F2},
                {"Produzione Automatica", ShortCut(VK_F2, scCtrl)},
                {"Aggiorna Prezzi x Quantità", ShortCut('P', scCtrl)},
                {"Scelta Magazzini", ShortCut('M', scCtrl)}};
  std::vector<TMenuItem*> voci;
  VociMenu(F().MainMenu1.Items, voci);
  for (const auto& a : attesi) {
    SCOPED_TRACE(a.voce);
    int trovate = 0;
    for (TMenuItem* m : voci)
      if (m->ShortCut == a.tasto) {
        // Counting instead of stopping at the first match catches both a missing key and one given
        // twice.
        ++trovate;
        EXPECT_EQ(SenzaAcceleratore(m->Caption), a.voce);
      }
    EXPECT_EQ(trovate, 1) << "one command per key";
  }
  // No key is given twice, whatever the list above forgot.
  std::set<TShortCut> tasti;
  // insert reports false when the key is already in the set, which makes the second owner of a key
  // fail with its caption. Items with no key have 0 and are skipped, as many share it.
  for (TMenuItem* m : voci)
    if (m->ShortCut != 0) EXPECT_TRUE(tasti.insert(m->ShortCut).second) << m->Caption;
}

// The search ignores case, since "vite" finds "Vite M6", and starts from the current row: the
// first hit is row 1 itself, with the cursor moved to the column where the text is.
TEST_F(DettaglioWinTest, FindAndFindNextWalkTheUsedRows) {
  Righe({{"A1", "Vite M6"}, {"B2", "Dado"}, {"C3", "Vite M8"}});
  Vai(colCodice, 1);
  qortest::Script<TFormLeggiStr>([](TFormLeggiStr& d) {
    d.LabeledEdit1.Text = "vite";
    d.BitBtn1.Click();
  });
  ASSERT_TRUE(F().MainMenu1.IsShortCut('F', ssCtrl));
  EXPECT_EQ(G().Row, 1);
  EXPECT_EQ(G().Col, colDescrizione);
  ASSERT_TRUE(F().MainMenu1.IsShortCut(VK_F3, 0));
  EXPECT_EQ(G().Row, 3);
  EXPECT_EQ(G().Col, colDescrizione);
  // Past the last used row: the cursor goes below them, at the first column.
  F().PopTrovaSucc1->Click();
  // With no further match the cursor lands on row 4, just after the three used rows, where a new
  // line would be typed.
  EXPECT_EQ(G().Row, 4);
  EXPECT_EQ(G().Col, colCodice);
  EXPECT_EQ(ModalDriver::ShownOf("TFormLeggiStr").size(), 1u) << "the next one asks nothing";
}

TEST_F(DettaglioWinTest, ColumnDataChangesTheUsedRowsAndTheAmountsFollow) {
  ImpostaDettaglioDocumento();
  Righe({{"A1", "Vite"}, {"B2", "Dado"}});
  // The headings are needed because the dialog's title quotes the one of the current column.
  F().ScriviIntestazioni();
  for (int r : {1, 2}) {
    G().Cells(colQuantita, r) = "2";
    G().Cells(colPrezzo, r) = "10,00";
    AggiornaImportoRiga(r);
  }
  Vai(colPrezzo, 1);
  std::string gruppo;
  qortest::Script<TFormModCol>([&](TFormModCol& d) {
    gruppo = d.GroupBox1.Caption;
    // The operation is chosen by position in the list, and 2 is the multiplication: 10,00 x 3 =
    // 30,00. With a quantity of 2 the amounts must follow to 60.
    d.ComboBox_Operazione.Select(2);  // "*"
    d.Edit_Numero.Text = "3";
    d.BitBtn1.Click();
  });
  StatoTestata.DocumentoVariato = false;
  F().PopDatiColonna1->Click();
  EXPECT_EQ(gruppo, "Modifica della colonna -> Prezzo vend ");
  EXPECT_EQ(Colonna(colPrezzo, 2), (std::vector<std::string>{"30,00", "30,00"}));
  EXPECT_EQ(LeggiNumeroOZero(C(colImporto, 1), 2), 60);
  EXPECT_EQ(LeggiNumeroOZero(C(colImporto, 2), 2), 60);
  EXPECT_TRUE(StatoTestata.DocumentoVariato);
  EXPECT_EQ(ContaRigheUsate(), 2) << "the rows below stay empty";
  // The formats of the columns.
  EXPECT_EQ(FormatoColonnaDettaglio(colColli), 17);
  EXPECT_EQ(FormatoColonnaDettaglio(colDescrizione), 1);
  // Protected, or with costs hidden in the cost column, nothing is asked.
  StatoTestata.DocumentoModificabile = false;
  AbilitaDettaglio();
  EXPECT_FALSE(F().DatiColonna1->Enabled);
  EXPECT_FALSE(DatiColonnaDettaglio());
  StatoTestata.DocumentoModificabile = true;
  Vai(colCosto, 1);
  // Whether costs may be seen depends on the access rights, so the refusal is checked only when
  // they are hidden. The count below stays at one dialog either way only if none of these attempts
  // opened another.
  if (!ControllaAccessoCosti()) EXPECT_FALSE(DatiColonnaDettaglio());
  EXPECT_EQ(ModalDriver::ShownOf("TFormModCol").size(), 1u);
}

// Rows join only when both the item and the price agree. A1 at 10,00 appears with 2 and 3 and
// becomes one row of 5 at the place of the first; A1 at 9,00 stays apart with its own 5, and B2
// keeps its position between them.
TEST_F(DettaglioWinTest, RegroupMergesTheSameItemAtTheSamePrice) {
  Righe({{"A1", "Vite"}, {"B2", "Dado"}, {"A1", "Vite"}, {"A1", "Vite"}});
  const char* quantita[] = {"2", "1", "3", "5"};
  const char* prezzi[] = {"10,00", "4,00", "10,00", "9,00"};
  for (int r = 1; r <= 4; ++r) {
    G().Cells(colQuantita, r) = quantita[r - 1];
    G().Cells(colPrezzo, r) = prezzi[r - 1];
    G().Cells(colIva, r) = "22";
  }
  StatoTestata.DocumentoVariato = false;
  ASSERT_TRUE(F().MainMenu1.IsShortCut(VK_F12, 0));
  EXPECT_EQ(Colonna(colCodice, 3), (std::vector<std::string>{"A1", "B2", "A1"}));
  EXPECT_EQ(LeggiNumeroOZero(C(colQuantita, 1), ParametriSys.FormatoQuantita), 5);
  EXPECT_EQ(LeggiNumeroOZero(C(colQuantita, 3), ParametriSys.FormatoQuantita), 5) << "another price stays apart";
  EXPECT_EQ(ContaRigheUsate(), 3);
  EXPECT_TRUE(StatoTestata.DocumentoVariato);
}

TEST_F(DettaglioWinTest, DescriptionsTableReplacesTheDescriptionOrCutsALongOne) {
  const std::string lunga(70, 'x');
  // The table is made of pairs of lines, a short text and its longer comment, so these four lines
  // are two entries. The comment box in the table window decides which of the two is taken.
  qortest::WriteFileBytes(Cartelle.CartellaArchivi + "DescDoc.tab", "TRASPORTO\r\nTrasporto a cura del mittente\r\nLUNGA\r\n" +
                                                    std::string("Riga ") + lunga + "\r\n");
  Righe({{"A1", "Vite"}, {"B2", "Dado"}});
  // Queues the choice of an entry for the next time the table opens, and checks by its caption
  // that it is the descriptions table.
  auto scegli = [](int riga, bool commento) {
    qortest::Script<TFormTabell>([riga, commento](TFormTabell& t) {
      EXPECT_NE(t.Caption.find("delle descrizioni"), std::string::npos) << t.Caption;
      t.StringGrid1_Vis.Row = riga;
      t.CheckBox_Commento.Checked = commento;
      t.BitBtn_Ok.Click();
    });
  };
  Vai(colDescrizione, 1);
  scegli(1, false);
  StatoTestata.DocumentoVariato = false;
  ASSERT_TRUE(F().MainMenu1.IsShortCut('T', ssCtrl));
  EXPECT_EQ(C(colDescrizione, 1), "TRASPORTO");
  EXPECT_TRUE(StatoTestata.DocumentoVariato);
  // A text longer than a line is cut into rows inserted below.
  scegli(2, true);
  F().PopTabellaDescrizioni1->Click();
  // "Riga" stands alone because the 70 letters after it do not fit in the same 60 characters. They
  // are then cut into 60 and 10, so one row becomes three and B2 moves from row 2 to row 4.
  EXPECT_EQ(C(colDescrizione, 1), "Riga");
  EXPECT_EQ(C(colDescrizione, 2), lunga.substr(0, 60));
  EXPECT_EQ(C(colDescrizione, 3), lunga.substr(60));
  EXPECT_EQ(C(colCodice, 4), "B2") << "the next item moved down";
  // Protected: nothing is shown.
  StatoTestata.DocumentoModificabile = false;
  EXPECT_FALSE(TabellaDescrizioniRiga());
  // Still two tables, the ones chosen above: on the protected document the command returned before
  // opening a third.
  EXPECT_EQ(ModalDriver::ShownOf("TFormTabell").size(), 2u);
  LiberaFinestraTabella();
}

// The titles are taken again from the parameters while the answers stay. The check covers the
// header record, the page in this window and the header window.
TEST_F(DettaglioWinTest, HeaderQuestionsTakeTheTitlesAgainAndKeepTheAnswers) {
  AzzeraTestata();
  for (int q = 1; q <= 6; ++q) {
    TestataDoc.Domande[q - 1] = "Vecchia " + std::to_string(q);
    TestataDoc.Risposte[q - 1] = "Risposta " + std::to_string(q);
    ParametriDocumento.DatiTestataDoc[q - 1].DidascaliaDato = "Nuova " + std::to_string(q);
  }
  F().TabSheetTestata2.TabVisible = true;
  CaricaTestata2Dettaglio();
  // Typed in the page only and not yet in the header. The command must read the page before it
  // fills it again, or this answer would be lost.
  F().StringGrid1dd.Cells(1, 0) = "Digitata";  // question 4, typed on the page
  RispondiDettaglio(false);
  F().AggiornaDomande1->Click();
  EXPECT_EQ(TestataDoc.Domande[0], "Vecchia 1") << "refused: nothing changes";
  RispondiDettaglio(true);
  StatoTestata.DocumentoVariato = false;
  F().AggiornaDomande1->Click();
  EXPECT_EQ(Messaggi().back(), "Confermi aggiornamento domande testata");
  EXPECT_EQ(TestataDoc.Domande[0], "Nuova 1");
  EXPECT_EQ(TestataDoc.Domande[5], "Nuova 6");
  // Only the first six titles were set in the parameters, so the seventh has nothing to take and
  // becomes empty.
  EXPECT_EQ(TestataDoc.Domande[6], "") << "questions without a title in the parameters lose theirs";
  EXPECT_EQ(C2(0, 0), "Nuova 4");
  EXPECT_EQ(C2(1, 0), "Digitata");
  EXPECT_EQ(TestataDoc.Risposte[0], "Risposta 1");
  EXPECT_EQ(FinestraTestata().Edit24.Text(), "Nuova 1") << "the header window's first titles";
  EXPECT_TRUE(StatoTestata.DocumentoVariato);
  // The second header window is not among those released in TearDown, so it is released here.
  LiberaFinestraTestata2();
}

// Goes through the commands on the recipient and the item, first their names for each side, then
// what they do and whether a protected document turns them off.
TEST_F(DettaglioWinTest, ItemAndRecipientCommands) {
  // Sales and purchases name their recipient.
  ImpostaDettaglioDocumento();
  EXPECT_EQ(F().VisDestinatario1->Caption, "Visualizza Cliente");
  EXPECT_EQ(F().VisDestinatario1->Hint, "Visualizza l'anagrafica del Cliente");
  DocAttivo.TipoDocAttivo = 5;
  ImpostaDettaglioDocumento();
  EXPECT_EQ(F().VisDestinatario1->Caption, "Visualizza Fornitore");
  EXPECT_EQ(F().VisDestinatario1->Hint, "Visualizza l'anagrafica del Fornitore");
  EXPECT_EQ(F().AnalisiCosti1->Hint, "Analizza i costi e l'eventuale aumento degli articoli");
  EXPECT_FALSE(F().TabellaPrezzi1->Visible) << "purchases have no price tables";
  // The recipient opens in the element window.
  int32_t aperto = -1;
  TestataDoc.CodiceDestinatario = 42;
  // The service is replaced by a function that notes the code it was asked to open, so no real
  // window is needed. It refers to a local variable and is therefore removed again a few lines
  // below.
  ServiziTestata.ApriAnagraficaDestinatario = [&](int32_t codice) { aperto = codice; };
  F().VisDestinatario1->Click();
  EXPECT_EQ(aperto, 42);
  ServiziTestata.ApriAnagraficaDestinatario = nullptr;
  // Ctrl+L makes a production batch in the item window (its search chooses nothing here).
  DocAttivo.TipoDocAttivo = 1;
  ImpostaDettaglioDocumento();
  ASSERT_TRUE(F().MainMenu1.IsShortCut('L', ssCtrl));
  // The test only requires that the command exists: none of the messages shown may be the one for
  // a function that is not available.
  for (const std::string& m : Messaggi()) EXPECT_NE(m, kFunzioneNonDisponibile);
  // The other archives only for kinds 3 to 7 with the additional archives on.
  EXPECT_FALSE(F().ApriAltroArchivio1->Visible);
  // The popup's "Crea con i dati riga" keeps its caption; the menu's names the code.
  EXPECT_EQ(F().PopCreaRiga1->Caption, "Crea con i dati riga");
  // "Listino applicato" chooses the list while the document may be changed.
  EXPECT_EQ(F().Info.BtnListino.Caption, "Listino applicato");
  EXPECT_EQ(F().Info.BtnListino.Hint, "Scelta del listino da applicare");
  StatoTestata.DocumentoModificabile = false;
  AbilitaDettaglio();
  EXPECT_FALSE(F().Info.BtnListino.Enabled);
  for (TMenuItem* m : {F().Raggruppa1, F().NuovoLotto1, F().AggiornaDomande1, F().TabellaDescrizioni1})
    EXPECT_FALSE(m->Enabled) << m->Caption;
  // The key of a disabled item is not taken, so the shortcut cannot get round a command that is
  // greyed in the menu.
  EXPECT_FALSE(F().MainMenu1.IsShortCut(VK_F12, 0)) << "a protected document is not regrouped";
}

// The row has a description but no code, so there is no item to open the table for; the window
// must then start from the number of the last table used, 7.
TEST_F(DettaglioWinTest, PriceTableWithoutAnItemOpensTheLastOne) {
  ParametriSys.TabellaPrezziQtaOk = true;
  ImpostaDettaglioDocumento();
  ASSERT_TRUE(F().TabellaPrezzi1->Visible);
  TabPrz.UltimaTabellaPrezzi = 7;
  int numero = 0;
  qortest::Script<TFormTabPrz>([&](TFormTabPrz& f) { numero = f.SpinEdit1.Value; });
  Righe({{"", "Trasporto"}});
  Vai(colCodice, 1);
  F().TabellaPrezzi1->Click();
  EXPECT_EQ(numero, 7);
}

TEST_F(DettaglioWinTest, HeadingsAndTheUnlockButtonAreShownWhole) {
  ParametriDocumento.ColonnaFineDigitazione = 6;
  ImpostaDettaglioDocumento();
  F().ImpostaLarghezzeColonne();
  TCanvas misura;
  // Measured in the font the grid really draws with; another font would give widths that say
  // nothing about what fits.
  misura.Font = G().EffectiveFont();
  for (int c = colCodice; c <= colCopia; ++c) {
    const std::string& titolo = C(c, 0);
    // The cost column is left out when costs are hidden, since it has no need to show its heading.
    if (titolo.empty() || (c == colCosto && !ControllaAccessoCosti())) continue;
    SCOPED_TRACE(titolo);
    EXPECT_GE(G().ColWidths(c), misura.TextWidth(titolo) + 8);
  }
  // "Digita fino a" on a narrow column widens it for its "*".
  Vai(colIva, 1);
  F().DigitaFino1Click(nullptr);
  EXPECT_GE(G().ColWidths(colIva), misura.TextWidth("*IVA") + 8);
  // Every button of the bar within it, none over another, "Sblocca" and the conversion shown.
  F().BtnSblocca.Visible = true;
  for (TControl* b : {static_cast<TControl*>(&F().BtnLire), static_cast<TControl*>(&F().BtnEuro),
                      static_cast<TControl*>(&F().LabelConverti)})
    b->Visible = true;
  std::vector<TControl*> bar = {&F().BtnTestata, &F().BtnTestata2, &F().BtnSalva,   &F().BtnStampa,
                                &F().BtnFatturaPA, &F().BtnAnnulla, &F().BtnAiuto, &F().LabelConverti,
                                &F().BtnLire,      &F().BtnEuro,    &F().BtnSeriali, &F().BtnSblocca};
  const int larghezza = F().ClientWidth();
  for (size_t i = 0; i < bar.size(); ++i) {
    SCOPED_TRACE(bar[i]->Name + " " + std::to_string(i));
    EXPECT_GE(bar[i]->Left, 8);
    EXPECT_LE(bar[i]->Left + bar[i]->Width, larghezza - 8);
    // Two controls do not overlap when one ends at or before the start of the other, on either
    // side. Each pair is compared once, and touching edges are allowed.
    for (size_t j = i + 1; j < bar.size(); ++j)
      EXPECT_TRUE(bar[i]->Left + bar[i]->Width <= bar[j]->Left || bar[j]->Left + bar[j]->Width <= bar[i]->Left) << j;
  }
}
