// The summary hub and the document summary window driven headless over documents on disk: what the
// list shows and leaves out, the collection-state filter, the access check and the restored
// context, the row actions, and what closing remembers.
#include "transfers/qoRiepil.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "archive/qoParSys.h"
#include "archive/qoParUltStampe.h"
#include "common/qoLarCol.h"
#include "common/qoTabellForm.h"
#include "documents/qoSysFatStampa.h"
#include "documents/qoFattm1.h"
#include "documents/qofattm2.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Form.h"
#include "support/TestEnv.h"
#include "platform/os/Clock.h"
#include "support/Accessi.h"
#include "support/DocumentoProva.h"
#include "support/Finestre.h"
#include "transfers/TrasfProva.h"
#include "transfers/qoRiepDt.h"
#include "transfers/qoRiepDtForm.h"
#include "transfers/RiepilProva.h"
#include "transfers/qoRiepilForm.h"
#include "archive/qoParSys.h"
#include "common/qoColori.h"
#include "common/qolibNum.h"
#include "documents/qoGrigliaRighe.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"

namespace {

using qortest::Doc;
using qortest::RiepilTest;

// Three invoices cover the cases of a row: an ordinary one still to collect, a credit note whose
// amounts turn negative, and one collected in full.
TEST_F(RiepilTest, RowsShowAmountsSignsAndColours) {
  Documenti(1, {{1},
                {2, [](RecTestataDoc& t) { t.NotaCredito = 1; }},
                {3, [](RecTestataDoc& t) {
                   t.Incassato = 1, t.ImportoPagamento = 122, t.TestoPagamento = "Contanti";
                   t.GiornoPag = 15, t.MesePag = 3, t.AnnoPag = 2024;
                 }}});
  bool visto = false;
  Riepilogo(1, 1, [&](TFormRiepil& f) {
    visto = true;
    // One heading row and 100 more, though there are only three documents; the row count therefore
    // says nothing about how many documents are listed.
    EXPECT_EQ(f.JvSg.RowCount, 101);
    EXPECT_EQ(Numeri(f), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(std::string(f.JvSg.Cells(8, 2)), "-100,00");
    EXPECT_EQ(std::string(f.JvSg.Cells(9, 2)), "-22,00");
    EXPECT_EQ(std::string(f.JvSg.Cells(10, 2)), "-122,00");
    // The collection columns follow the document total in column 10 and are found by offset from
    // ColIncasso: +1 is the date, +2 the amount, +3 what is left to collect. The ASSERT keeps a
    // missing column from turning into wrong indexes.
    ASSERT_GT(f.ColIncasso, 10);
    EXPECT_EQ(std::string(f.JvSg.Cells(f.ColIncasso, 0)), "Incasso");
    EXPECT_EQ(std::string(f.JvSg.Cells(f.ColIncasso + 3, 0)), "da Incassare");
    EXPECT_EQ(std::string(f.JvSg.Cells(f.ColIncasso + 3, 2)), "-122,00");
    EXPECT_EQ(std::string(f.JvSg.Cells(f.ColIncasso + 2, 3)), "122,00") << "a collected amount keeps no sign";
    EXPECT_EQ(std::string(f.JvSg.Cells(f.ColIncasso + 1, 3)), "15/03/2024");
    EXPECT_EQ(std::string(f.JvSg.Cells(f.ColIncasso + 1, 1)), "") << "no collection, no date";
    EXPECT_EQ(std::string(f.JvSg.Cells(5, 3)), "Inc");
    EXPECT_EQ(std::string(f.JvSg.Cells(8, 1)), "100,00");
    // TColor holds blue, green, red from the high byte down, so 0x0000FF is pure red and 0x800000
    // below is navy.
    EXPECT_EQ(f.ColoreTesto(7, 1), TColor(0x0000FF)) << "an invoice still to collect is red";
    EXPECT_EQ(f.ColoreTesto(7, 3), TColor(clBlack));
    EXPECT_EQ(f.ColoreTesto(2, 3), TColor(0x800000));
    EXPECT_EQ(std::string(f.JvSg.Cells(1, 4)), "") << "rows past the documents stay empty";
    EXPECT_NE(std::string(f.Caption).find("Riepilogo"), std::string::npos);
    // The first row's lines show below.
    EXPECT_EQ(f.NumCorrente, 1);
    EXPECT_TRUE(f.BitBtn_Visualizza.Visible);
    // "Dettaglio" draws its lines as the document entry window does: headings, the price maroon and
    // right-aligned, the description navy and left-aligned, the amount's background darker.
    {
      const RecColonneGrigliaRighe& k = ColonneGrigliaRighe;
      TBitmap b(200, 20);
      // The grid is given the bitmap's canvas so that its drawing handler leaves pixels that can
      // be counted.
      f.JvSg2.Canvas = &b.Canvas();
      f.JvSg2.Cells(k.ColPrezzo, 1) = "1";
      f.JvSg2.OnDrawCell(&f.JvSg2, k.ColPrezzo, 1, Rect(0, 0, 200, 20), 0);
      EXPECT_EQ(b.Canvas().Font.Color, TColor(clMaroon));
      // Counts the pixels of the columns from da up to, but not including, a that differ from the
      // background brush, in other words the drawn text. A short "1" aligned right leaves the left
      // half at zero.
      const auto inchiostro = [&](int da, int a) {
        int n = 0;
        for (int x = da; x < a; ++x)
          for (int y = 0; y < 20; ++y) n += b.GetPixel(x, y) != b.Canvas().Brush.Color;
        return n;
      };
      EXPECT_EQ(inchiostro(0, 100), 0) << "a price ends at the right";
      EXPECT_GT(inchiostro(100, 200), 0);
      f.JvSg2.OnDrawCell(&f.JvSg2, k.ColDescrizione, 1, Rect(0, 0, 200, 20), 0);
      EXPECT_EQ(b.Canvas().Font.Color, TColor(clNavy));
      // Row 2 is enough here, as only the background is checked: the colour of the lines with its
      // luminosity lowered by 6.
      f.JvSg2.OnDrawCell(&f.JvSg2, k.ColImporto, 2, Rect(0, 0, 200, 20), 0);
      EXPECT_EQ(b.Canvas().Brush.Color, RegolaLuminosita(ParametriSys.ColoreRigheGriglia, -6));
      // Row 0 with the fixed state is a heading, which takes the window's fixed colour and not
      // that of the lines.
      f.JvSg2.OnDrawCell(&f.JvSg2, 3, 0, Rect(0, 0, 200, 20), gdFixed);
      EXPECT_EQ(b.Canvas().Brush.Color, ColoriFinestre.ColoreFisso);
      // The bitmap ends with this block, so the grid must not keep a pointer to its canvas.
      f.JvSg2.Canvas = nullptr;
      EXPECT_FALSE(f.JvSg2.DefaultDrawing);
    }
    // Row 50 lies beyond the three documents. The column still matters there: 7 offers sorting by
    // name and 8 by taxable amount, even with no document selected.
    f.JvSg.Col = 7;
    f.JvSg.Row = 50;
    f.JvSgClick();
    EXPECT_FALSE(f.BitBtn_Visualizza.Visible) << "an empty row selects no document";
    EXPECT_EQ(std::string(f.SpeedButton_Ordina.Caption), "Ordina x Nome.");
    f.JvSg.Col = 8;
    f.JvSgClick();
    EXPECT_EQ(std::string(f.SpeedButton_Ordina.Caption), "Ordina x Imponi.");
  });
  EXPECT_TRUE(visto);
  EXPECT_EQ(StatoRiepilogo.ListaDocumentiRiepilogo, nullptr) << "the list is emptied on closing";
}

// The builder of a long list's column texts: what a grid reads back is what was written, row by
// row, whatever the growth of the texts on the way (rows empty at first and long later, more rows
// than expected, rows skipped, a row written twice).
TEST(ColonneDiTesto, GridReadsBackWhatWasWritten) {
  // Each case is one way for the texts to outgrow what the builder was told to expect, either in
  // length or in number of rows.
  struct Caso {
    const char* nome;
    size_t attese;                                  // the rows the builder is told to expect
    std::function<std::string(int r)> testo;        // row r's text, rows 1..n
    int righe;
  };
  const Caso casi[] = {
      {"short rows as expected", 500, [](int r) { return std::to_string(r); }, 500},
      {"empty first, long later", 400, [](int r) { return r < 100 ? std::string() : std::string(40 + r % 7, 'x'); }, 400},
      {"more rows than expected", 50, [](int r) { return "riga " + std::to_string(r); }, 700},
      {"every other row skipped", 300, [](int r) { return r % 2 ? std::string() : "p" + std::to_string(r); }, 300},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    TColonneDiTesto t(2, k.attese);
    // Row 0 holds the headings, written before the rows of the list.
    t.Cella(0, 0, "titolo");
    t.Cella(1, 0, "altro");
    for (int r = 1; r <= k.righe; ++r) {
      const std::string testo = k.testo(r);
      // Only even rows with an empty text are left out; odd ones are written as empty. In the
      // second case rows 2 to 98 are thus never written while 1 to 99 hold an empty text, and both
      // must read back empty.
      if (testo.empty() && r % 2 == 0) continue;  // skipped: reads empty
      t.Cella(0, r, testo);
      // Also matters where the first text was empty: row 1 of the second case must stay empty and
      // not become "di nuovo".
      t.Cella(0, r, "di nuovo");  // a second write of a row keeps the first
      // The second column gets only every third row, so the two columns grow at different rates
      // and a mix-up between them would show.
      if (r % 3 == 0) t.Cella(1, r, testo + "|");
    }
    ASSERT_EQ(t.Letta(0, 0), "titolo");
    // Reads back through the builder itself, before anything is handed to a grid.
    ASSERT_EQ(t.Letta(0, k.righe), k.testo(k.righe));
    TStringGrid g;
    g.ColCount = 2;
    // Leaves four rows after the last one written, which must read empty.
    g.RowCount = k.righe + 5;
    t.Consegna(g);
    for (int r = 1; r < g.RowCount; ++r) {
      const std::string atteso = r <= k.righe ? k.testo(r) : std::string();
      ASSERT_EQ(std::string(g.Cells(0, r)), atteso) << "riga " << r;
      // Column 1 has a text only where the row is a multiple of 3 and was not left out. In the
      // second case row 3 reads "|", its own text being empty, while row 6 was skipped and reads
      // empty.
      ASSERT_EQ(std::string(g.Cells(1, r)), r <= k.righe && r % 3 == 0 && !(atteso.empty() && r % 2 == 0) ? atteso + "|" : "")
          << "riga " << r;
    }
    EXPECT_EQ(std::string(g.Cells(1, 0)), "altro");
  }
}

// The list reads keys and headers in blocks and decodes only the fields it shows: each row must be
// what the document's own header, read whole on its own, writes. More documents than one block
// holds, and a header saved again (its record moves to the end of the file, so the walk jumps);
// invoices with withholding columns and delivery notes, with the additional columns shown and
// hidden (each reads other fields of the header).
TEST_F(RiepilTest, RowsReadInBlocksMatchEachHeaderReadAlone) {
  for (const TipoDocumento tipo : {TipoDocumento{1}, TipoDocumento{2}}) {
    SCOPED_TRACE(static_cast<int>(tipo));
    std::vector<Doc> docs;
    // Nearly every field depends on n, so a row filled from a neighbouring record, or a field
    // taken from the wrong place, differs from what its own header gives.
    for (int n = 1; n <= 70; ++n)
      docs.push_back({n, [n](RecTestataDoc& t) {
                        t.NomeDestinazione = "Magazzino " + std::to_string(n);
                        t.IndirizzoDestinazione = "Via Po " + std::to_string(n);
                        t.PartitaIva = "0123456789" + std::to_string(n % 10);
                        t.CodiceFiscale = "CF" + std::to_string(n);
                        t.NomeDocumento = "Fattura";
                        t.SottoTipo = n % 3 == 0 ? 10 : 0;
                        t.Risposte[0] = "R" + std::to_string(n);
                        t.Risposte[32] = "lunga";
                        t.Indirizzo = "Via " + std::to_string(n);
                        t.TotaleImponibile = 100 + n, t.TotaleIva = 22, t.TotaleDocumento = 122 + n;
                        t.ImportoRitenuta = n % 2 ? 20 : 0, t.ImportoContributo = n % 7;
                        t.TestoPagamento = n % 4 == 0 ? "Bonifico" : "";
                        t.ImportoPagamento = n % 4 == 0 ? 50 : 0;
                        t.GiornoPag = 2, t.MesePag = 5, t.AnnoPag = 2024;
                        t.NotaCredito = n % 9 == 0;
                        t.Incassato = n % 4 == 0;
                      },
                      n % 5 + 1, "Cliente " + std::to_string(n % 5 + 1)});
    DocAttivo.TipoDocAttivo = tipo;
    ImpostaBollettario(0);
    CaricaParametriTipo();
    // Switched on for both types, yet only the invoices are expected to have the withholding
    // column.
    ParametriDocumento.GestisciRitenuta = true;
    ASSERT_TRUE(SalvaParametriDocumento(CreaNomeFileSysDoc(tipo)));
    Documenti(tipo, docs);
    // Document 7 saved again with a new amount.
    DocAttivo.TipoDocAttivo = static_cast<int>(tipo);
    DocAttivo.AnnoLavoro = 2024;
    DocAttivo.NumDocAttivo = 7;
    ASSERT_TRUE(LeggiDocumento());
    // VAT stays at 22, so the total becomes 7 + 22 = 29.
    TestataDoc.TotaleImponibile = 7, TestataDoc.TotaleDocumento = 29;
    ASSERT_TRUE(SalvaDocumento(false));
    // Compares two ways of filling the same row: the text the list wrote is kept aside, the
    // document's header is read alone, ScriviRigaRiepilogo writes the row over, and the two must
    // be equal. It can be run again after each change of the columns.
    const auto confronta = [&](TFormRiepil& f) {
      ASSERT_EQ(Numeri(f).size(), 70u);
      EXPECT_EQ(f.ColRitenuta >= 0, tipo == 1);
      for (int r = 1; r <= 70; ++r) {
        // A copy, since the same row is overwritten a few lines below.
        const std::vector<std::string> veloce = f.JvSg.Rows(r);
        DocAttivo.TipoDocAttivo = static_cast<int>(tipo);
        DocAttivo.AnnoLavoro = 2024;
        // The document is identified by the number shown in column 1, not by the position of the
        // row.
        DocAttivo.NumDocAttivo = std::stoi(veloce[1]);
        AzzeraStatoTestata();
        ASSERT_TRUE(LeggiTestataDocumento());
        f.ScriviRigaRiepilogo(r);
        EXPECT_EQ(f.JvSg.Rows(r), veloce) << "riga " << r;
      }
      // Row 7 is still document 7, so the record's move within the file does not change the order
      // of the list.
      EXPECT_EQ(std::string(f.JvSg.Cells(8, 7)), "7,00") << "the header saved again is the one shown";
    };
    // The second pass goes through the text search, where documents are examined before being
    // listed. Each recipient name contains the word, so all 70 rows are expected again.
    for (const char* cercato : {"", "CLIENTE"}) {
      SCOPED_TRACE(cercato);
      bool visto = false;
      Riepilogo(
          tipo, 1,
          [&](TFormRiepil& f) {
            visto = true;
            confronta(f);
            // Hiding and showing the columns is tried only in the pass without a search.
            if (*cercato) return;
            const int colonne = f.JvSg.ColCount;
            f.CheckBox_Nascondi.Checked = true;
            // Ticking the box is followed by an explicit refill. The column count must drop and
            // later return to its first value, with the rows compared in each layout.
            f.RivisualizzaRiepilogo();
            EXPECT_LT(f.JvSg.ColCount, colonne);
            confronta(f);
            f.CheckBox_Nascondi.Checked = false;
            f.RivisualizzaRiepilogo();
            EXPECT_EQ(f.JvSg.ColCount, colonne);
            confronta(f);
          },
          [&](TFormRiepDt& p) {
            p.CheckBox_Testo.Checked = *cercato != 0;
            p.ComboBox_Testo.Text = cercato;
            p.CheckBox_Qualsiasi.Checked = true;
          });
      EXPECT_TRUE(visto);
    }
  }
}

// Two filters set in the period window: the phase, on type 3, and the export state, on invoices in
// the summary opened with 3 as second argument.
TEST_F(RiepilTest, FiltersOfPhaseAndExport) {
  Fasi(3, true);
  Documenti(3, {{1}, {2, [](RecTestataDoc& t) { t.FaseLavorazione = 2; }}, {3, [](RecTestataDoc& t) { t.FaseLavorazione = 1; }}});
  // Phase 0 stands for no filter at all. Document 2 is in phase 2 and document 3 in phase 1, so
  // number and phase cannot be confused.
  struct Caso {
    int fase;
    std::vector<std::string> numeri;
  } casi[] = {{0, {"1", "2", "3"}}, {2, {"2"}}, {1, {"3"}}};
  for (const Caso& c : casi) {
    std::vector<std::string> visti;
    Riepilogo(3, 1, [&](TFormRiepil& f) { visti = Numeri(f); }, [&](TFormRiepDt& f) {
      // Leaves the box unticked, so the filter is off and not set to zero.
      if (c.fase == 0) return;
      f.CheckBox_Fase.Checked = true;
      f.Edit_Fase.Text = std::to_string(c.fase);
    });
    EXPECT_EQ(visti, c.numeri) << "fase " << c.fase;
  }
  ParametriSys.EsportazioneDocOk = true;
  Documenti(1, {{1}, {2, [](RecTestataDoc& t) { t.EsportatoContabilita = 1; }}});
  // Index 2 keeps the documents not yet exported, 1 those already exported and 0 both.
  struct Esp {
    int indice;
    std::vector<std::string> numeri;
  } esp[] = {{2, {"1"}}, {1, {"2"}}, {0, {"1", "2"}}};
  for (const Esp& e : esp) {
    std::vector<std::string> visti, esportati;
    Riepilogo(1, 3, [&](TFormRiepil& f) {
      visti = Numeri(f);
      // In this summary column 5 is headed by the export mark, where the ordinary one shows the
      // collection.
      EXPECT_EQ(std::string(f.JvSg.Cells(5, 0)), "Esp");
    }, [&](TFormRiepDt& f) { f.RadioGroup_Esportati.ItemIndex = e.indice; });
    EXPECT_EQ(visti, e.numeri) << "Esportati " << e.indice;
  }
}

TEST_F(RiepilTest, CollectionStateFilter) {
  // State 2 asks what was still uncollected at the end date, state 1 what was collected within the
  // period, both ending on 31 March. An invoice paid on 15 April was therefore open on that day
  // and is listed by state 2, but falls outside state 1. With state 2 a payment in March excludes
  // the invoice only if the flag is set too.
  struct Caso {
    const char* nome;
    int stato;
    std::string testo;
    double importo;
    int giorno, mese;
    uint8_t flag;
    bool incluso;
  } casi[] = {
      {"collected on 15 April", 2, "Contanti", 122, 15, 4, 1, true},
      {"no collection data", 2, "", 0, 0, 0, 0, true},
      {"collected and flagged on 10 March", 2, "Contanti", 122, 10, 3, 1, false},
      {"collected on 10 March, not flagged", 2, "Contanti", 122, 10, 3, 0, true},
      {"state 1, within the period", 1, "", 50, 10, 3, 1, true},
      {"state 1, after the period", 1, "Bonifico", 0, 15, 4, 1, false},
      {"state 1, no data", 1, "", 0, 10, 3, 0, false},
  };
  for (const Caso& c : casi) {
    DocAttivo.TipoDocAttivo = 1;
    StatoIncassoRiepilogo.StatoIncasso = c.stato;
    // For the uncollected state the period starts in 1980, so in practice only its end date
    // counts.
    StatoIncassoRiepilogo.DataIncassoDa = c.stato == 2 ? ChiaveData(1, 1, 1980) : ChiaveData(1, 3, 2024);
    StatoIncassoRiepilogo.DataIncassoA = ChiaveData(31, 3, 2024);
    // ControllaStatoIncasso takes no argument and reads these globals, so each case starts from an
    // empty header and needs no document on disk.
    TestataDoc = RecTestataDoc{};
    TestataDoc.TestoPagamento = c.testo;
    TestataDoc.ImportoPagamento = c.importo;
    TestataDoc.GiornoPag = static_cast<uint16_t>(c.giorno), TestataDoc.MesePag = static_cast<uint16_t>(c.mese);
    TestataDoc.AnnoPag = c.giorno ? 2024 : 0;
    TestataDoc.Incassato = c.flag;
    EXPECT_EQ(ControllaStatoIncasso(), c.incluso) << c.nome;
    // The same header and state with another document type: the answer is true even for the cases
    // just excluded.
    DocAttivo.TipoDocAttivo = 2;
    EXPECT_TRUE(ControllaStatoIncasso()) << "only invoices are filtered: " << c.nome;
  }
  // Through the windows: "NON incassati" before 31 March.
  Documenti(1, {{1, [](RecTestataDoc& t) { t.TestoPagamento = "Contanti", t.ImportoPagamento = 122, t.Incassato = 1, t.GiornoPag = 15, t.MesePag = 4, t.AnnoPag = 2024; }},
                {2},
                {3, [](RecTestataDoc& t) { t.TestoPagamento = "Contanti", t.ImportoPagamento = 122, t.Incassato = 1, t.GiornoPag = 10, t.MesePag = 3, t.AnnoPag = 2024; }}});
  std::vector<std::string> visti;
  Riepilogo(1, 1, [&](TFormRiepil& f) { visti = Numeri(f); }, [](TFormRiepDt& f) {
    // The choice of state has its own box to tick and its own date, separate from the period of
    // the documents.
    f.CheckBox_Altri.Checked = true;
    f.RadioButton_NonInc.Checked = true;
    f.DateTimePicker4.Date = EncodeDate(2024, 3, 31);
  });
  EXPECT_EQ(visti, (std::vector<std::string>{"1", "2"}));
}

TEST_F(RiepilTest, AccessContextAndCancel) {
  Documenti(1, {{1}});
  // This user is refused the collections, opened with 0, but may open the invoice summary, opened
  // with 1.
  qortest::UtenteConAccesso(8, 'V');
  ApriRiepilogo(1, 0);
  EXPECT_TRUE(ModalDriver::ShownOf("TFormRiepDt").empty()) << "collections need \"Incassi e Pagamenti\"";
  // A context unlike the one the summary works in, to see what is put back afterwards.
  DocAttivo.AnnoLavoro = 2023;
  ImpostaBollettario(2);
  DocAttivo.NumDocAttivo = 7;
  // Set up only now: the refused call above opens no window that could use it.
  qortest::Script<TFormRiepDt>([](TFormRiepDt& f) { f.BitBtn_Annulla.Click(); });
  ApriRiepilogo(1, 1);
  EXPECT_EQ(ModalDriver::ShownOf("TFormRiepDt").size(), 1u) << "invoices are allowed";
  EXPECT_TRUE(ModalDriver::ShownOf("TFormRiepil").empty()) << "cancelling opens nothing";
  // The year is not the 2023 set above. Register and document number come back as they were, while
  // the year goes to the accounting one.
  EXPECT_EQ(DocAttivo.AnnoLavoro, 2024) << "the accounting year";
  EXPECT_EQ(LeggiBollettario(), 2);
  EXPECT_EQ(DocAttivo.NumDocAttivo, 7);
  // A summary over another year leaves the same context.
  Riepilogo(1, 1, [](TFormRiepil&) {}, [](TFormRiepDt& f) {
    // A period from December 2023 to January 2024 makes the summary work through two years before
    // it closes.
    f.RadioButton_DaData.Checked = true;
    f.DateTimePicker1.Date = EncodeDate(2023, 12, 15);
    f.DateTimePicker2.Date = EncodeDate(2024, 1, 15);
  });
  EXPECT_EQ(DocAttivo.AnnoLavoro, 2024);
  EXPECT_EQ(DocAttivo.NumDocAttivo, 7);
  // The starting year of the period is still kept in the summary's own parameters, apart from the
  // active document.
  EXPECT_EQ(ParametriRiepilogo.AnnoDa, 2023);
}

// The first document belongs to a recipient in the archive, the second to code 99, which the
// archive lacks.
TEST_F(RiepilTest, RowActions) {
  Documenti(3, {{1}, {2, {}, 99, "ROSSI"}});
  Riepilogo(3, 1, [](TFormRiepil& f) {
    ASSERT_TRUE(f.BitBtn_Ev.Visible);
    EXPECT_EQ(std::string(f.BitBtn_Ev.Caption), "Ev");
    EXPECT_EQ(std::string(f.JvSg.Cells(5, 1)), "");
    // Marks the order as "Ev" at once, both in the cell and in the colour of the row, which stops
    // being that of an open document.
    f.BitBtn_Ev.Click();
    EXPECT_EQ(std::string(f.JvSg.Cells(5, 1)), "Ev");
    EXPECT_EQ(f.ColoreTesto(7, 1), TColor(clBlack));
    // A recipient missing from the archive.
    f.JvSg.Row = 2;
    // The actions work on the selected document, so after each change of row the click handler is
    // run as a user's click would.
    f.JvSgClick();
    f.BitBtn_Cliente.Click();
    EXPECT_EQ(Ultima().find("\"ROSSI\" non trovato") != std::string::npos, true) << Ultima();
    // The statement: not yet there, then through its service.
    f.JvSg.Row = 1;
    f.JvSgClick();
    // With no service assigned the button only shows a message; once one is set below, the same
    // click calls it.
    f.BitBtn_EConto.Click();
    EXPECT_NE(Ultima().find("Funzione non ancora disponibile"), std::string::npos);
    RecArchivio* archivio = nullptr;
    int codice = 0;
    ServiziRiepilogo.ApriEstrattoContoElemento = [&](RecArchivio* a, ELEM* e, bool m, bool b) {
      archivio = a;
      // -1 tells a missing element from one that has a code.
      codice = e ? e->CodiceInt : -1;
      EXPECT_TRUE(m && b);
    };
    f.BitBtn_EConto.Click();
    EXPECT_EQ(archivio, ArchClienti);
    EXPECT_EQ(codice, 1);
  });
  // The window is closed by now, so the document is made active again and its header read from
  // disk: the mark must have been saved, not only shown.
  DocAttivo.TipoDocAttivo = 3;
  ImpostaBollettario(0);
  DocAttivo.AnnoLavoro = 2024;
  DocAttivo.NumDocAttivo = 1;
  ASSERT_TRUE(LeggiTestataDocumento());
  EXPECT_EQ(TestataDoc.Incassato, 1) << "\"Ev\" is stored";
}

TEST_F(RiepilTest, PhaseTakesCodesUpTo254) {
  Fasi(3, true);
  Documenti(3, {{1}});
  // Set before the file is written, because CreaNomeTabellaFasi takes no argument and the type
  // must already be the active one.
  DocAttivo.TipoDocAttivo = 3;
  qortest::WriteFileBytes(dati + CreaNomeTabellaFasi() + ".tab",
                          qortest::JoinLines({"2", "In lavorazione", "300", "Troppo", "AB", "Lettere", "254", "Ultima"}));
  // The cases share one document and depend on their order. The first stores phase 2; 300 is
  // refused without a message and "AB" with one, and both must leave that 2 in place; 254 is the
  // highest code here and replaces it.
  struct Caso {
    int riga;
    int fase;
    const char* messaggio;
  } casi[] = {{1, 2, ""}, {2, 2, ""}, {3, 2, "Valore numerico errato (AB)"}, {4, 254, ""}};
  for (const Caso& c : casi) {
    Riepilogo(3, 1, [&](TFormRiepil& f) {
      ASSERT_TRUE(f.BitBtn_Fase.Visible);
      // Prepared before the click on the phase button, which opens the table window; the script
      // picks the row and confirms.
      qortest::Script<TFormTabell>([&](TFormTabell& t) {
        t.StringGrid1_Vis.Row = c.riga;
        t.BitBtn_Ok.Click();
      });
      f.BitBtn_Fase.Click();
      // Only the start of the cell is compared, as many characters as the code has, because other
      // text may follow it.
      EXPECT_EQ(std::string(f.JvSg.Cells(4, 1)).substr(0, std::to_string(c.fase).size()), std::to_string(c.fase));
      if (*c.messaggio) EXPECT_NE(Ultima().find(c.messaggio), std::string::npos) << Ultima();
      // Runs the selection again so that the label is written from the phase now stored.
      f.JvSgClick(nullptr);
      ASSERT_TRUE(f.Label_Fase.Visible);
      const std::string atteso = c.fase == 2 ? "Fase: 2 - In lavorazione" : "Fase: 254 - Ultima";
      EXPECT_EQ(std::string(f.Label_Fase.Caption), atteso);
      // Beside the totals line, never left of the bar's middle nor past its end.
      const int barra = f.Panel_Totali.Width;
      EXPECT_GE(f.Label_Fase.Left, barra / 2);
      EXPECT_LT(f.Label_Fase.Left, barra);
      // A short totals line would pull the label to the left and a very long one would push it out
      // of the bar. In both cases it must stay between the middle and 20 pixels from the end.
      for (const char* totali : {"Totali: ", "Totali: una riga di totali lunga quanto la barra intera e oltre, molto oltre"}) {
        f.Label_Totali.Caption = totali;
        f.JvSgClick(nullptr);
        EXPECT_GE(f.Label_Fase.Left, barra / 2) << totali;
        EXPECT_LE(f.Label_Fase.Left, barra - 20) << totali;
      }
    });
    // The phase is checked on disk as well, since a refused code must not be stored either.
    DocAttivo.TipoDocAttivo = 3;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = 2024;
    DocAttivo.NumDocAttivo = 1;
    ASSERT_TRUE(LeggiTestataDocumento());
    EXPECT_EQ(TestataDoc.FaseLavorazione, c.fase) << "riga " << c.riga;
  }
}

// A first summary changes height and widths, and a second one must find them again.
TEST_F(RiepilTest, ClosingRemembersWidthsAndHeight) {
  Documenti(2, {{1}});
  // Automatic widths are off, so that the 123 set by hand is not replaced by a fitted width.
  UltRiepil.RiepilLarghezzaAutoOk = false;
  // Below the minimum on purpose: the panel must open at 150.
  UltRiepil.RiepilVal1 = 10;
  std::string nome;
  int colonneDett = 0;
  Riepilogo(2, 1, [&](TFormRiepil& f) {
    colonneDett = f.JvSg2.ColCount;
    EXPECT_EQ(f.Panel_Basso.Height, 150) << "kept within 150 and the height less 150";
    f.Panel_Basso.Height = 170;
    f.JvSg.ColWidths(7) = 123;
    // The widths are saved under the form's name plus "DT", and those of the lower grid under the
    // same name plus "_Dett".
    nome = f.Name + "DT";
  });
  EXPECT_EQ(UltRiepil.RiepilVal1, 170);
  // New grids that never belonged to the window, so a width of 123 can only come from what was
  // saved.
  TStringGrid g, g2;
  g.ColCount = 20;
  g2.ColCount = colonneDett;
  EXPECT_TRUE(CaricaLarghezzeColonne(g, nome));
  EXPECT_EQ(g.ColWidths(7), 123);
  EXPECT_TRUE(CaricaLarghezzeColonne(g2, nome + "_Dett"));
  // The opposite extreme: the height must be cut to the page's height less 150, but not below 150
  // when the page itself is small.
  UltRiepil.RiepilVal1 = 100000;
  Riepilogo(2, 1, [&](TFormRiepil& f) {
    EXPECT_LE(f.Panel_Basso.Height, std::max(150, f.PageControl1.ClientHeight() - 150));
    EXPECT_EQ(f.JvSg.ColWidths(7), 123) << "the saved widths come back";
    // Ticked while the window is open and read after it closes, since closing is what stores the
    // choice.
    f.CheckBox_Auto.Checked = true;
  });
  EXPECT_TRUE(UltRiepil.RiepilLarghezzaAutoOk);
}

// "Visualizza doc." through the real entry window: a save rewrites the row, a save as a new
// document refills the list; "Stampa doc." rewrites the row from the header the print window
// leaves, or refills when it left another document current.
TEST_F(RiepilTest, ViewAndPrintRewriteTheRow) {
  Documenti(1, {{1}, {2}});
  // The entry window is created once for both cases and freed after the loop, together with the
  // header windows.
  CreaFinestraDettaglio();
  // Replaces the choice of recipient with one that accepts at once and reports no new recipient,
  // so no further window needs an answer.
  ServiziEntrata.ScegliDestinatarioDocumento = [](RecArchivio*, bool& nuovo, bool, bool) {
    nuovo = false;
    return true;
  };
  // The second case builds on the first: the price of 200 saved there is why row 1 still shows
  // 200,00. The "X" in row 2 tells the two outcomes apart, as it survives a rewrite of row 1 but
  // not a refill, which puts 122,00 back.
  struct Caso {
    const char* nome;
    std::function<void(TFormMfat3&)> dettaglio;
    std::string totaleRiga1;   // after the action
    std::string sporcoRiga2;   // what a refill puts back in row 2
  } casi[] = {
      {"save", [](TFormMfat3& d) {
         d.JvSg.Cells(colPrezzo, 1) = "200";
         d.BtnSalva.Click();
       }, "200,00", "X"},
      {"save as new", [](TFormMfat3& d) { d.SalvaNuovo1->Click(); }, "200,00", "122,00"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Riepilogo(1, 1, [&](TFormRiepil& f) {
      f.JvSg.Cells(10, 2) = "X";  // only a refill writes row 2 again
      f.JvSg.Row = 1;
      f.JvSgClick();
      // The script and the answer to a question must both be waiting before the click, which
      // returns only when the entry window has closed.
      qortest::Script<TFormMfat3>(c.dettaglio);
      qortest::Rispondi(true);
      f.BitBtn_Visualizza.Click();
      EXPECT_EQ(std::string(f.JvSg.Cells(10, 1)), c.totaleRiga1);
      EXPECT_EQ(std::string(f.JvSg.Cells(10, 2)), c.sporcoRiga2);
      EXPECT_EQ(DocAttivo.TipoDocAttivo, 1);
    });
    EXPECT_EQ(ModalDriver::ShownOf("TFormMfat3").size(), 1u);
    // Clears the record of windows shown, so the count of one holds for the next case too.
    ModalDriver::Reset();
  }
  LiberaFinestraDettaglio();
  LiberaFinestraTestata();
  LiberaFinestraTestata2();

  // The print is the same in both cases; only the document left current afterwards differs, and
  // that decides between rewriting one row and refilling the list.
  struct Stampa {
    const char* nome;
    int32_t lasciato;  // the progressive number the print window leaves current
    std::string segni1, sporco2;
  } stampe[] = {{"same document", 1, "st", "X"}, {"another one current", 2, "st", "122,00"}};
  for (const Stampa& s : stampe) {
    SCOPED_TRACE(s.nome);
    std::vector<std::tuple<int, int, int>> chiamate;
    // Stands in for the print window: it marks the header as printed, saves it, and then leaves
    // the chosen document number active.
    ServiziStampaDoc.StampaDocumentoNumero = [&](int tipo, int numero, int modo) {
      chiamate.emplace_back(tipo, numero, modo);
      DocAttivo.NumDocAttivo = numero;
      ASSERT_TRUE(LeggiTestataDocumento());
      TestataDoc.SegniUscita = 1;
      ASSERT_TRUE(SalvaTestataDocumento());
      DocAttivo.NumDocAttivo = s.lasciato;
    };
    Riepilogo(1, 1, [&](TFormRiepil& f) {
      f.JvSg.Cells(10, 2) = "X";
      f.JvSg.Row = 1;
      f.JvSgClick();
      f.BitBtn_Stampa.Click();
      // A refill reads the header the key names now, not the one the list was built on.
      EXPECT_EQ(std::string(f.JvSg.Cells(4, 1)), s.segni1);
      EXPECT_EQ(std::string(f.JvSg.Cells(10, 2)), s.sporco2);
    });
    // Exactly one call, for type 1 and number 1, with 1 as the last argument.
    EXPECT_EQ(chiamate, (std::vector<std::tuple<int, int, int>>{{1, 1, 1}}));
    DocAttivo.TipoDocAttivo = 1;
    DocAttivo.NumDocAttivo = 1;
    ASSERT_TRUE(LeggiTestataDocumento());
    // Clears the print mark on disk, so the next case does not find "st" already there.
    TestataDoc.SegniUscita = 0;
    ASSERT_TRUE(SalvaTestataDocumento());
  }
}

// A new size fits the columns when their widths are automatic, and leaves them otherwise.
TEST_F(RiepilTest, ResizeFitsAutomaticWidths) {
  Documenti(2, {{1}});
  for (bool automatico : {false, true}) {
    Riepilogo(2, 1, [&](TFormRiepil& f) {
      // Set before the widths are spoiled, so that a column found wider can owe it only to the new
      // size and not to the ticking of the box.
      f.CheckBox_Auto.Checked = automatico;
      // Three pixels are too narrow for any text, so a fit must widen the column. One column of
      // each grid is tried, as both have to follow.
      f.JvSg.ColWidths(7) = 3;
      f.JvSg2.ColWidths(2) = 3;
      // Position and height stay the same: 40 pixels more in width are enough to set off the
      // resize.
      f.SetBounds(f.Left, f.Top, f.Width + 40, f.Height);
      EXPECT_EQ(f.JvSg.ColWidths(7) > 3, automatico);
      EXPECT_EQ(f.JvSg2.ColWidths(2) > 3, automatico);
    });
  }
}

}  // namespace
