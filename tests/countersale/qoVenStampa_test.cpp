// Printing a counter sale: the text print's copies, blank lines and client, the layout print's
// header by byte position, which print posts and which never does, the preview's and the PDF's
// names, labels, and the tab "Stampa" with its remembered choices.
#include "countersale/qoVenStampa.h"

#include "countersale/BancoProva.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "archive/qoParSys.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoRecBuf.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglPnoM.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/qoAntStForm.h"
#include "common/qoCartProg.h"
#include "common/qoImpost.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "countersale/qoSysDet.h"
#include "countersale/qoVenDet.h"
#include "countersale/qoVenDetForm.h"
#include "documents/qoSysFatStampa.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "printing/qoAntpSt.h"
#include "printing/qoAntpStForm.h"
#include "printing/qomodpdpCampi.h"
#include "printing/qomodpdpStampa.h"
#include "support/ArchiviDistribuiti.h"
#include "support/ArchivioProva.h"
#include "support/Finestre.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace qoVenStampa_test {
namespace {

using qortest::Domande;
using qortest::Script;

// The margin the preview puts before a line. Only one is taken off, so deeper indentation, such as
// the nine blanks before the client's address, can still be checked.
const std::string kMargine = "  ";

// Runs the sale window through scripts and looks at a print from several sides: the text the
// preview receives, the document header filled for the layout, the files written, and the growth
// of the stock movement file. SetUp prepares the remembered client and number before any window
// opens, since the window takes them over from there.
class VenStampaTest : public qortest::BancoTest {
 protected:
  void SetUp() override {
    BancoTest::SetUp();
    ImpostaCartellaProgramma(dati);
    // The movement file is looked for in the test's own folder, where MovimentiScritti measures
    // it.
    Cartelle.CartellaPnotaMag = dati;
    for (const char* c : {"A1", "A2"})
      qortest::AggiungiElementoProva(ArchArticoli, {{1, c}, {3, std::string("Articolo ") + c}});
    UltVenDet.VenDetNumero = 12;
    UltVenDet.VenDetContiPnotaOk = false;
    UltVenDet.VenDetNome = "ROSSI MARIO";
    UltVenDet.VenDetInd = "VIA ROMA 1";
    UltVenDet.VenDetCap = "20100";
    UltVenDet.VenDetCitta = "MILANO";
    UltVenDet.VenDetProv = "MI";
    UltVenDet.VenDetZona = "NORD";
  }
  // The first module's layout as a new installation has it.
  void ModuloDisponibile() {
    // A failed ASSERT in a helper leaves only the helper; the test itself goes on.
    ASSERT_TRUE(CopyFile(qortest::CartellaArchiviDistribuiti() + "Buono1.Pdp", dati + "Buono1.Pdp"));
  }
  // The rows are blanked whatever fn did, even after a suspension. That loses nothing, because the
  // suspension has already written its file: the keypad sale at the end comes back with its line.
  static void Apri(const std::function<void(TFormVenDet&)>& fn) {
    Script<TFormVenDet>([fn](TFormVenDet& f) {
      fn(f);
      for (int r = 1; r < f.JvSg.RowCount(); ++r) f.JvSg.Cells(cvCodice, r) = f.JvSg.Cells(cvDescrizione, r) = "";
      if (f.ModalResult == mrNone) f.ModalResult = mrCancel;
    });
    ApriVenditaDettaglio(true);
  }
  // Odd rows get A1 and even rows A2, so three rows give A1, A2, A1. Each line is worth 10,00 at
  // 22%, which the VAT test builds on.
  static void Righe(TFormVenDet& f, int n) {
    for (int r = 1; r <= n; ++r) {
      f.JvSg.Cells(cvCodice, r) = r % 2 ? "A1" : "A2";
      f.JvSg.Cells(cvDescrizione, r) = "Riga " + std::to_string(r);
      f.JvSg.Cells(cvQuantita, r) = "1";
      f.JvSg.Cells(cvPrezzo, r) = "10,00";
      f.JvSg.Cells(cvIva, r) = "22";
    }
  }
  // The text print as the preview got it, one text a line (the preview's margin and trailing blanks
  // taken off; its texts are in the printer's single-byte code).
  static std::vector<std::string> TestoStampato(TFormVenDet& f) {
    std::string testo;
    // The preview is modal, so its script must be in place before the print starts; the text is
    // copied out while the window still exists.
    Script<TFormAnteprimaSt>([&testo](TFormAnteprimaSt& a) {
      testo = a.Editor.Text();
      a.ModalResult = mrCancel;
    });
    StampaVenditaTesto(f);
    std::vector<std::string> righe = RigheTesto(testo);
    for (std::string& r : righe) {
      // Trailing blanks go first, so a line holding only the margin becomes empty and has no
      // margin left to remove. For example "    A1  " becomes "    A1" and then "  A1".
      const size_t fine = r.find_last_not_of(' ');
      r = fine == std::string::npos ? "" : r.substr(0, fine + 1);
      if (r.rfind(kMargine, 0) == 0) r.erase(0, kMargine.size());
    }
    return righe;
  }
  static size_t Conta(const std::vector<std::string>& v, const std::string& inizio) {
    size_t n = 0;
    // Searching backwards from position 0 can match only at the very start, so this counts the
    // lines beginning with the text.
    for (const std::string& s : v) n += s.rfind(inizio, 0) == 0;
    return n;
  }
  // Counts the movements from the file's size, leaving out one leading record: a file of two
  // records holds one movement. The guard keeps a smaller file from giving a negative count, which
  // would turn into a huge unsigned number. The year is fixed at 2025, so only sales dated in that
  // year are seen.
  static size_t MovimentiScritti() {
    const int64_t d = FileSize(PercorsoPnotaMag(2025, false));
    return d <= DIM_MOV_MAG ? 0 : static_cast<size_t>(d / DIM_MOV_MAG - 1);
  }
};

TEST_F(VenStampaTest, TheTextPrintBeginsWithItsBlankLinesAndSeparatesTheCopies) {
  Apri([](TFormVenDet& f) {
    ParametriDettaglio.NumCopie = 2;
    ParametriDettaglio.RigheIniziali = 3;
    f.CheckBox_StCliente.Checked = false;
    Righe(f, 2);
    const std::vector<std::string> t = TestoStampato(f);
    // The checks below read up to t[5] one by one; the order is three blank lines, title, blank
    // line, heading.
    ASSERT_GE(t.size(), 5u);
    EXPECT_EQ(t[0], "");
    EXPECT_EQ(t[1], "");
    EXPECT_EQ(t[2], "");
    EXPECT_EQ(t[3], std::string(f.Caption));
    EXPECT_EQ(t[4], "");
    // The degree sign is one byte here, as in the printer's code, and the blank after it also ends
    // the hex escape.
    EXPECT_EQ(t[5], "N\xB0  12 del 14/05/2025 - ROSSI MARIO - MILANO");
    EXPECT_EQ(Conta(t, "N\xB0  12"), 2u) << "two copies";
    size_t totale = 0;
    while (totale < t.size() && t[totale].rfind("Totale: ", 0) != 0) ++totale;
    // Guards the reads up to seven lines past the first copy's total.
    ASSERT_LT(totale + 7, t.size());
    EXPECT_EQ(t[totale], "Totale: " + std::string(f.Label_ValTotale.Caption));
    for (size_t k = 1; k <= 6; ++k) EXPECT_EQ(t[totale + k], "") << k;
    // The six blank lines are all that stands between the copies; the three initial lines are not
    // added to them.
    EXPECT_EQ(t[totale + 7], std::string(f.Caption)) << "the second copy after six blank lines";
    EXPECT_EQ(Conta(t, "Cliente: "), 0u);
  });
}

TEST_F(VenStampaTest, ShortSalesAreFilledUpToTheMinimumLengthAndTheClientIsAsked) {
  struct Caso {
    int righe;
    bool cliente;
    // With a minimum of 10, four lines leave 10 - 4 = 6 blank ones to add; twelve are already past
    // it, so none is added.
    size_t vuote;
  } casi[] = {{4, true, 6}, {12, false, 0}};
  for (const Caso& c : casi) {
    Apri([&c](TFormVenDet& f) {
      ParametriDettaglio.LunghMinStampa = 10;
      f.CheckBox_StCliente.Checked = c.cliente;
      Righe(f, c.righe);
      const std::vector<std::string> t = TestoStampato(f);
      size_t totale = 0;
      while (totale < t.size() && t[totale].rfind("Totale: ", 0) != 0) ++totale;
      ASSERT_LT(totale, t.size());
      ASSERT_GE(totale, 1u);
      EXPECT_NE(t[totale - 1].find("___"), std::string::npos) << "a ruler above the total";
      EXPECT_EQ(t[totale - 1].find_first_not_of(" _"), std::string::npos);
      size_t vuote = 0;
      // Starts at the ruler and walks up, counting the empty lines directly above it; i > 0 stops
      // the walk at the top of the print.
      for (size_t i = totale - 1; i > 0 && t[i - 1].empty(); --i) ++vuote;
      EXPECT_EQ(vuote, c.vuote) << c.righe << " lines";
      EXPECT_EQ(Conta(t, "Cliente: ROSSI MARIO"), c.cliente ? 1u : 0u);
      // Nine blanks are the length of "Cliente: ", so the address stands under the name.
      EXPECT_EQ(Conta(t, std::string(9, ' ') + "20100 MILANO MI"), c.cliente ? 1u : 0u);
      EXPECT_EQ(t[totale], "Totale: " + std::string(f.Label_ValTotale.Caption));
    });
  }
}

TEST_F(VenStampaTest, TheTextPrintWritesTheColumnsItsFlagsChoose) {
  // Three flags are given where the full set has six, and the columns without one are not printed:
  // the price must not appear in any line.
  UltVenDet.VenDetColonneStampa = "NSS";  // code and description only
  Apri([](TFormVenDet& f) {
    Righe(f, 1);
    const std::vector<std::string> t = TestoStampato(f);
    // Conta looks at the start of the line, so this also shows that no column is printed before
    // the code.
    EXPECT_EQ(Conta(t, "A1"), 1u);
    for (const std::string& r : t) EXPECT_EQ(r.find("10,00"), std::string::npos) << r;
    f.ColonneStampa = "SSSSSS";
  });
  EXPECT_EQ(UltVenDet.VenDetColonneStampa, "SSSSSS") << "kept for the next sale";
}

TEST_F(VenStampaTest, TheLayoutPrintFillsTheHeaderAtItsPositions) {
  Apri([](TFormVenDet& f) {
    Righe(f, 2);
    // Differs from the address in SetUp, so the header must be filled from the window's field and
    // not from the remembered client.
    f.Edit6.Text = "VIA VERDI 2";
    StampaVenditaModello(f, true, false);
    // The global header is written out as its record, so that each value can be read at its byte
    // offset, with text fields given as offset and width.
    TRecBuf b(DIM_TESTATA_DOC);
    ScriviTestataRecord(TestataDoc, b);
    EXPECT_EQ(b.Str(0, 45), "ROSSI MARIO");
    EXPECT_EQ(b.Str(138, 35), "VIA VERDI 2");
    // Postal code, town and province are joined into a single field.
    EXPECT_EQ(b.Str(174, 35), "20100 MILANO MI");
    EXPECT_EQ(b.Str(92, 45), "NORD");
    EXPECT_EQ(b.I32(282), 12);
    // The number is in the header twice, as a 32-bit integer and as text, and the two must agree.
    EXPECT_EQ(b.Str(2807, 10), "12");
    EXPECT_EQ(b.U16(313), 14);
    EXPECT_EQ(b.U16(315), 5);
    EXPECT_EQ(b.U16(317), 2025);
    EXPECT_GT(b.F64(548), 0);
    // The amount at 572 must be the sum of the other three; the tolerance allows for binary
    // fractions.
    EXPECT_NEAR(b.F64(572), b.F64(548) + b.F64(556) + b.F64(444), 1e-9);
    EXPECT_EQ(ContaRighe(), 0) << "the line list is given back empty";
  });
}

// The form's VAT summary reads the header's slots: each VAT code of the sale with its taxable
// amount, and no VAT left over to be printed as a gift's; the totals as the tab shows them.
TEST_F(VenStampaTest, TheLayoutPrintGivesTheFormItsVatSummary) {
  Apri([](TFormVenDet& f) {
    Righe(f, 3);
    f.JvSg.Cells(cvPrezzo, 1) = "1,99";
    f.JvSg.Cells(cvQuantita, 1) = "3";  // 5,97 at 22%: VAT 1,3134 shown 1,31
    f.JvSg.Cells(cvIva, 2) = "10";
    StampaVenditaModello(f, true, false);
    const RecTestataDoc& t = TestataDoc;
    EXPECT_EQ(t.CodiceIva[0], 22);
    // Rows 1 and 3 share the rate and so the slot: 5,97 + 10,00 = 15,97. Row 2 is alone at 10%.
    EXPECT_NEAR(t.ImponibileIva[0], 15.97, 1e-9);
    EXPECT_EQ(t.CodiceIva[1], 10);
    EXPECT_NEAR(t.ImponibileIva[1], 10, 1e-9);
    // A zero code marks the first unused slot.
    EXPECT_EQ(t.CodiceIva[2], 0);
    // 22% of 15,97 is 3,5134, rounded to 3,51; with 1,00 for the 10% slot that gives 4,51.
    EXPECT_NEAR(t.TotaleIva, 4.51, 1e-9);
    EXPECT_EQ(FormattaNumero(ParametriSys.FormatoImporti, false, t.TotaleDocumento),
              std::string(f.Label_ValTotale.Caption));
    EXPECT_EQ(IvaOmaggioDocumento(), 0);
    EXPECT_NE(ValoreCampoTotali(11), "Omaggio");
    EXPECT_EQ(ValoreCampoTotali(1), FormattaAliquotaIva(22));
    // Fields 3 and 6 show the VAT of the first and second slot, the two parts of the 4,51 above.
    EXPECT_EQ(ValoreCampoTotali(3), "3,51");
    EXPECT_EQ(ValoreCampoTotali(6), "1,00");
  });
}

TEST_F(VenStampaTest, OnlyTheTabsPrintPostsAndOnlyAfterAPrint) {
  // tab chooses which button prints, aggiorna ticks the stock update, conferma is the print
  // dialog's answer, and modulo says whether the layout file exists. Posting needs all of them and
  // a layout name, so only the second case posts; each other case takes away one condition.
  struct Caso {
    const char* nome;
    bool tab, aggiorna, conferma, modulo;
    const char* nomeModulo;
    bool registrata;
  } casi[] = {
      {"\"&Stampa\" on the layout", false, true, true, true, "Buono1", false},
      {"the tab's \"Stampa\", ticked", true, true, true, true, "Buono1", true},
      {"the tab's \"Stampa\", not ticked", true, false, true, true, "Buono1", false},
      {"print dialog cancelled", true, true, false, true, "Buono1", false},
      {"layout missing", true, true, true, false, "Buono1", false},
      {"no layout named", true, true, true, true, " ", false},
  };
  for (const Caso& c : casi) {
    // Removed before every case, since the copy made for an earlier one would hide the missing
    // layout.
    DeleteFile(dati + "Buono1.Pdp");
    if (c.modulo) ModuloDisponibile();
    // The cases share one movement file, so a posting is seen as growth and not as an absolute
    // count.
    const size_t prima = MovimentiScritti();
    ModalDriver::Reset();
    Apri([&c](TFormVenDet& f) {
      f.Edit_Modulo1.Text = c.nomeModulo;
      f.CheckBox_StModulo.Checked = true;
      f.CheckBox_AggMag.Checked = c.aggiorna;
      Righe(f, 2);
      ModalDriver::ScriptDialog("TPrintDialog", [&c](TCommonDialog&) { return c.conferma; });
      if (c.tab)
        f.Button_StampaModulo.Click();
      else
        f.ComandoStampa();
    });
    // The dialog appears once even when the layout is missing or not named: those cases stop only
    // after the user has confirmed.
    EXPECT_EQ(ModalDriver::ShownOf("TPrintDialog").size(), 1u) << c.nome;
    EXPECT_EQ(MovimentiScritti() > prima, c.registrata) << c.nome;
  }
  EXPECT_TRUE(Mostrato("File parametri documento non definito"));
}

TEST_F(VenStampaTest, PreviewAndPdfAreNamedAfterTheSale) {
  ModuloDisponibile();
  OpzioniDialoghi.DialoghiFileWindowsOk = true;
  std::string proposto;
  const std::string pdf = dati + "buono.pdf";
  Apri([&](TFormVenDet& f) {
    Righe(f, 2);
    // Moved to another year so that the preview's name shows where its "24" comes from: the sale's
    // date, not the current day.
    f.DateTimePicker1.Date = EncodeDate(2024, 3, 9);
    ModalDriver::Reset();
    f.Button_Anteprima.Click();
    EXPECT_EQ(StampaModelloStato.NomeDocAnteprima, "Buono 12-24");
    EXPECT_EQ(ModalDriver::ShownOf("TFormAntpSt").size(), 1u);
    // "Modifica Modulo" in the preview: the layout editor on the chosen module at the point clicked.
    std::string modificato;
    int x = 0, y = 0;
    ServiziStampaDoc.ApriModificaModello = [&](const std::string& nome, const std::string& estensione, int, int px,
                                               int py) {
      modificato = nome + "." + estensione;
      x = px;
      y = py;
      return false;
    };
    Script<TFormAntpSt>([](TFormAntpSt& a) {
      ASSERT_NE(a.ModificaModulo1, nullptr);
      a.ModificaModulo1->Click();
      // The point is set after the click and still reaches the editor as 40 and 7, so the editor
      // does not open within the click itself.
      AnteprimaImmagine.PuntoX = 40;
      AnteprimaImmagine.PuntoY = 7;
      if (a.ModalResult == mrNone) a.ModalResult = mrCancel;
    });
    f.Button_Anteprima.Click();
    EXPECT_EQ(modificato, "Buono1.Pdp");
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 7);
    ModalDriver::ScriptDialog("TSaveDialog", [&](TCommonDialog& cd) {
      auto& d = dynamic_cast<TSaveDialog&>(cd);
      // The proposed name must be read before the next line replaces it with the test's path.
      proposto = d.FileName;
      d.FileName = pdf;
      return true;
    });
    EXPECT_EQ(NomePdfVendita(f), "N. 12 ROSSI MARIO");
    f.Button_Pdf.Click();
  });
  // The dialog shows the proposal as a file name may read.
  EXPECT_EQ(proposto, "N 12 ROSSI MARIO");
  EXPECT_TRUE(FileExists(pdf));
  // back() on an empty list is undefined, so the test must stop here if no question was asked.
  ASSERT_FALSE(Domande().empty());
  EXPECT_NE(Domande().back().find("buono.pdf"), std::string::npos) << Domande().back();
}

TEST_F(VenStampaTest, LabelsTakeTheSalesLines) {
  std::vector<std::string> codici;
  // Walks the global document line list while the label print is being asked for, and copies the
  // codes out of it.
  ServiziStampaDoc.ApriStampaEtichette = [&codici](RecArchivio*, int, int, int, int) {
    for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) codici.push_back(r->Riga.Codice);
  };
  Apri([](TFormVenDet& f) {
    Righe(f, 3);
    f.ComandoStampaEtichette();
  });
  // One entry per sale line, in order; the repeated A1 is not merged.
  EXPECT_EQ(codici, (std::vector<std::string>{"A1", "A2", "A1"}));
}

TEST_F(VenStampaTest, TheTabShowsTheChosenLayoutAndRemembersItsChoices) {
  // The remembered choice counts from 0, the buttons from 1: 1 ticks RadioButton_Modulo2, and the
  // third button is stored as 2. The chooser is given the button's number, "3".
  UltVenDet.VenDetModulo = 1;
  UltVenDet.VenDetBuono2 = "Secondo";
  UltVenDet.VenDetAggMagOk = true;
  UltVenDet.VenDetSuModuloOk = false;
  std::string numero;
  ServiziStampaDoc.ScegliModelloStampa = [&numero](bool, const std::string&, const std::string& n) {
    numero = n;
    return std::string("Terzo");
  };
  Apri([](TFormVenDet& f) {
    EXPECT_TRUE(f.RadioButton_Modulo2.Checked);
    EXPECT_EQ(std::string(f.Edit_Modulo2.Text), "Secondo");
    EXPECT_TRUE(f.Edit_Modulo2.Visible && f.Button_Sfoglia2.Visible && f.Button_Modifica2.Visible);
    EXPECT_FALSE(f.Edit_Modulo1.Visible || f.Button_Sfoglia1.Visible || f.Edit_Modulo3.Visible);
    EXPECT_TRUE(f.CheckBox_AggMag.Checked);
    EXPECT_FALSE(f.CheckBox_StModulo.Checked);
    // Ticking the button from code is enough to swap the visible name field, and Button_Sfoglia3
    // then fills the third name.
    f.RadioButton_Modulo3.Checked = true;
    EXPECT_TRUE(f.Edit_Modulo3.Visible);
    EXPECT_FALSE(f.Edit_Modulo2.Visible);
    f.Button_Sfoglia3.Click();
    EXPECT_EQ(f.NomeModulo(), "Terzo");
    f.CheckBox_StModulo.Checked = true;
  });
  EXPECT_EQ(numero, "3");
  // The choices are kept although Apri closes the window with a cancel.
  EXPECT_EQ(UltVenDet.VenDetModulo, 2);
  EXPECT_EQ(UltVenDet.VenDetBuono3, "Terzo");
  EXPECT_EQ(UltVenDet.VenDetBuono2, "Secondo");
  EXPECT_TRUE(UltVenDet.VenDetSuModuloOk);
}

// As a new user would: a sale typed on the keypad alone, suspended, resumed, made a PDF and
// posted from the tab "Stampa".
TEST_F(VenStampaTest, AKeypadSaleSuspendedResumedPrintedToPdfAndPosted) {
  qortest::AggiungiElementoProva(ArchArticoli, {{1, "770"}, {3, "Penna rossa"}, {6, "2,00"}, {5, "22"}});
  ModuloDisponibile();
  OpzioniDialoghi.DialoghiFileWindowsOk = true;
  const std::string pdf = dati + "vendita.pdf";
  Apri([](TFormVenDet& f) {
    ParametriDettaglio.DigitaDescrizione = false;
    f.JvSg.SelectCell(cvCodice, 1);
    // The selected cell receives the keys: 7, 7, 0 spell the code 770, and the enter key completes
    // the line from the archive, which is where the description comes from.
    for (TButton* t : {&f.Tasto7, &f.Tasto7, &f.Tasto0, &f.TastoInvio}) t->Click();
    ASSERT_EQ(f.JvSg.Cells(cvDescrizione, 1), "Penna rossa");
    f.JvSg.SelectCell(cvQuantita, 1);
    for (TButton* t : {&f.Tasto3, &f.TastoInvio}) t->Click();
    EXPECT_EQ(f.JvSg.Cells(cvQuantita, 1), "3");
    f.ComandoSospendi();
  });
  Apri([&pdf](TFormVenDet& f) {
    ASSERT_EQ(ContaRigheVendita(f), 1);
    EXPECT_EQ(f.JvSg.Cells(cvQuantita, 1), "3");
    ModalDriver::ScriptDialog("TSaveDialog", [&pdf](TCommonDialog& d) {
      dynamic_cast<TSaveDialog&>(d).FileName = pdf;
      return true;
    });
    f.Button_Pdf.Click();
    // Checked before the real print, so that the one movement found at the end can come only from
    // that print.
    EXPECT_EQ(MovimentiScritti(), 0u) << "a PDF posts nothing";
    f.CheckBox_AggMag.Checked = true;
    ModalDriver::ScriptDialog("TPrintDialog", [](TCommonDialog&) { return true; });
    f.Button_StampaModulo.Click();
    // Checked inside the script, before Apri blanks the rows itself; afterwards it would prove
    // nothing.
    EXPECT_EQ(ContaRigheVendita(f), 0) << "posted: an empty grid for the next sale";
  });
  ASSERT_TRUE(FileExists(pdf));
  // Needs the pdftotext command on the machine; the text is read back from the finished PDF, not
  // from the program's own data.
  const std::string testo = qortest::UscitaComando("pdftotext -layout '" + pdf + "' -");
  for (const char* atteso : {"Vendita al banco", "ROSSI MARIO", "Penna rossa"})
    EXPECT_NE(testo.find(atteso), std::string::npos) << atteso << " in:\n" << testo;
  // The one line of the sale gives one movement.
  EXPECT_EQ(MovimentiScritti(), 1u);
  EXPECT_FALSE(FileExists(PercorsoProgramma("AppUscVd.tmp")));
}

}  // namespace
}  // namespace qoVenStampa_test
