/*
 * Tests the load, save and caption routines of a print layout, which is kept in the global
 * ParametriModello and stored as a text file of 23977 lines, one value per line. ModelloRiempito
 * builds a layout with recognisable values, and the fixture file holds that same layout as saved.
 * The fixture class sets up folders and gives helpers that save a layout or write altered copies
 * of the fixture file, which the tests then load back into the global. Because the routines work
 * on shared globals (ParametriModello, DocAttivo, ModelloAttivo, NomiSpese, ParametriDocumento), a
 * test sets the ones it depends on before calling them.
 */
#include "printing/qomodpdp.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "archive/qoParDoc.h"
#include "archive/qoParMul.h"
#include "archive/qoParSys.h"
#include "archive/qoglFatt.h"
#include "common/qoGlobal.h"
#include "documents/qoSysFatStampa.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"

namespace qomodpdp_test {

using qortest::ReadFileBytes;
using qortest::SplitLines;
using qortest::WriteFileBytes;

const std::string kFixture = std::string(QOR_TEST_DATA_DIR) + "/printing/Modello.Pdp";

// A layout with a distinct value in every member, each a function of where it lives: item n of
// list L has widths and corners L * 1000 + n plus a fraction per field, so a value found on the
// wrong line shows at once. The fixture file is this layout as SalvaModello writes it.
RecParDoc2 VoceRiempita(int lista, int n) {
  // Item 1 of list 1 gets base 1001, so Lung1 is 1001.01 and y2 is 1001.14. Item 240 of list 8
  // gets 8240, and since n stays below 1000 two lists cannot share a base.
  const double base = lista * 1000 + n;
  const std::string sigla = std::to_string(lista) + "." + std::to_string(n);
  RecParDoc2 v;
  v.Lung1 = base + 0.01;
  v.Lung2 = base + 0.02;
  v.Cart1 = "Arial " + sigla;
  v.Cart2 = "Courier New " + sigla;
  // Odd items add 100 to the alignment, so values with two flags packed together are exercised
  // too. Item 1 gives 101 and style 1, which the file stores as the single number 10101; item 2
  // gives 2 and style 2.
  v.Alln1 = (n % 2 ? 100 : 0) + n % 4;
  v.Styl1t = n % 5;
  v.Alln2 = n % 4;
  v.Styl2t = (n + 1) % 5;
  v.Size1 = n;
  v.Size2 = n + 1;
  // The multipliers 7 and 11 keep the two colours of an item apart. The largest value, 8240 * 11 =
  // 90640, is well within int32_t.
  v.Colr1 = static_cast<int32_t>(base) * 7;
  v.Colr2 = static_cast<int32_t>(base) * 11;
  v.x1 = base + 0.11;
  v.x2 = base + 0.12;
  v.y1 = base + 0.13;
  v.y2 = base + 0.14;
  v.xCodBar = base + 0.21;
  v.yCodBar = base + 0.22;
  v.hCodBar = base + 0.23;
  v.sCodBar = base + 0.24;
  // The two switches follow different cycles, so items 1 to 6 already show the four combinations:
  // item 6 has both on, item 2 only the first, item 3 only the second and item 1 neither.
  v.DisCodBarOk = n % 2 == 0;
  v.DisParamOk = n % 3 == 0;
  v.Prefisso = "Pre " + sigla;
  v.Suffisso = "Suf " + sigla;
  return v;
}

// K is deduced from the array, so a list is filled to its own length whatever that is. The index
// is raised by one because items are numbered from 1 in captions and in the file, while the array
// starts at 0.
template <size_t K>
void RiempiLista(std::array<RecParDoc2, K>& lista, int numero) {
  for (size_t i = 0; i < K; ++i) lista[i] = VoceRiempita(numero, static_cast<int>(i) + 1);
}

// The literals in the boundary test are derived from these values, so changing one here means
// regenerating the fixture file and updating that table as well. A member added to the layout
// needs a value here different from its default; otherwise a load that skips it would still
// compare equal.
RecParametriModello ModelloRiempito() {
  RecParametriModello m;
  m.AltezzaFoglio = 2970;
  m.LarghezzaFoglio = 2100;
  m.YInizioDettaglio = 900;
  m.YFineDettaglio = 2400;
  m.PassoDettaglio = 45;
  m.SpazioIniziale = 12;
  m.SpazioSx = -5;
  // The second argument is the thousands digit seen in the file: a real starting with 5 belongs to
  // VociAnagrafica, one starting with 8 to VociArticoli. The numbers must stay distinct or a value
  // read into the wrong list could pass unnoticed.
  RiempiLista(m.VociTestata, 1);
  RiempiLista(m.VociTestata2, 2);
  RiempiLista(m.VociDettaglio, 3);
  RiempiLista(m.VociTotali, 4);
  RiempiLista(m.VociAnagrafica, 5);
  RiempiLista(m.VociCostanti, 6);
  RiempiLista(m.VociNomiDettaglio, 7);
  RiempiLista(m.VociArticoli, 8);
  for (int n = 1; n <= NUM_VOCI_TESTATA2; ++n) m.NomiTestata2[n - 1] = "Domanda " + std::to_string(n);
  for (int n = 1; n <= NUM_VOCI_COSTANTI; ++n) m.TestiCostanti[n - 1] = "Costante " + std::to_string(n);
  for (int n = 1; n <= NUM_VOCI_NOMI_DETTAGLIO; ++n)
    m.TestiNomiDettaglio[n - 1] = "Nome dettaglio " + std::to_string(n);
  for (int n = 1; n <= NUM_FIGURE_MODELLO; ++n) {
    RecFiguraModello& f = m.FigureModello[n - 1];
    // The remainder runs through kinds 0 to 6, where 0 has no name and 1 to 6 are the named figure
    // kinds. Thickness runs from 1 to 4, so figure 1 has thickness 2.
    f.Tipo = n % 7;
    f.ColoreLinea = n * 3;
    f.ColoreRiempimento = n * 5 + 1;
    f.Spessore = n % 4 + 1;
    // Halves, quarters and eighths are exact in binary, so figure 180 has y2 = 180 + 20.125,
    // written as 200,125 with no rounding.
    f.x1 = n + 0.5;
    f.x2 = n + 10.25;
    f.y1 = n + 0.75;
    f.y2 = n + 20.125;
    m.NoteFigure[n - 1] = "Figura " + std::to_string(n);
  }
  for (int k = 1; k <= NUM_IMMAGINI_MODELLO; ++k) {
    RecImmagineModello& im = m.ImmaginiModello[k - 1];
    // Pictures 1 and 3 are inserted, 2 and 4 are centred horizontally, and picture 3 alone is
    // centred vertically. Coordinates carry the picture number in the tens, so y2 of picture 4 is
    // 44.
    im.Inserire = k % 2 == 1;
    im.NomeFile = "Logo " + std::to_string(k) + ".bmp";
    im.x1 = k * 10 + 1;
    im.x2 = k * 10 + 2;
    im.y1 = k * 10 + 3;
    im.y2 = k * 10 + 4;
    im.CentraOrizzontale = k % 2 == 0;
    im.CentraVerticale = k == 3;
  }
  // These differ from the defaults {false, 1, 279}, so the comparison after a load shows whether
  // the three were really read.
  m.ValoriRiservati = {true, 7, 301};
  m.CampoAggiuntivoDettaglio = "Peso netto";
  m.StampaDoppiaVert = true;
  m.StretchDraw = true;
  m.StampaDoppiaOriz = false;
  m.StampaBollettario = true;
  m.ImportiIvaCompresa = true;
  m.Annotazioni = "Fattura accompagnatoria però completa";
  m.FotoArticoli = true;
  m.FotoX1 = 31;
  m.FotoX2 = 32;
  m.FotoSpazioSopra = 33;
  m.FotoAltezza = 34;
  m.NomeCampiArticoli = true;
  m.RigaSeparatrice = true;
  m.SepX1 = 1.5;
  m.SepX2 = 190.25;
  m.SepSpazioSotto = 0.125;
  m.SepColore = 255;
  m.CorrezioneCarattere = -2;
  m.StampaCategorie = 2;
  m.StampaAnno = true;
  m.StampaPrefissoN = true;
  m.CifreNumeroDoc = 5;
  m.EanDettaglio = true;
  m.EanCifre = true;
  m.EanX = 11.5;
  m.EanSopra = 2.25;
  m.EanAltezza = 8.75;
  m.EanSpessore = 0.33;
  m.RiduzioneModulo = 15;
  // False is the opposite of the default here, as it is for DecodificaSoloEsente below. Both flags
  // are stored inverted, so false appears in the file as 1.
  m.RiduciCaratteri = false;
  m.SpessoreModulo = 0.254;
  m.LunghezzaMaxCodice = 24;
  m.PassoAnnotazioni = 4;
  m.DifferenziaAnnotazioni = true;
  m.DettaglioColonne = true;
  m.NumeroColonne = 2;
  m.LarghezzaColonne = 95.5;
  m.DecodificaSoloEsente = false;
  return m;
}

class ModelloTest : public qortest::QorTest {
 protected:
  // The base SetUp runs first because the lines after it build on dir. CartellaDocumenti points at
  // the folder where the tests write their layouts, which lets a layout be found by bare name. The
  // document kind is set to 1 so that captions start from a known state.
  void SetUp() override {
    QorTest::SetUp();
    ForceDirectories(dir + "Dati");
    Cartelle.CartellaDocumenti = dir + "Dati";
    Cartelle.CartellaScambio = dir + "Scambio";
    DocAttivo.TipoDocAttivo = 1;
  }
  // Gives the texts of the message boxes shown since the last ModalDriver::Reset, in order, so a
  // test can check both their wording and their number.
  static std::vector<std::string> Messaggi() {
    std::vector<std::string> testi;
    for (const auto& m : ModalDriver::Shown()) testi.push_back(m.Text);
    return testi;
  }
  // The fixture with line n (from 1) replaced, or cut after n lines.
  std::string ConRiga(int n, const std::string& testo) {
    // The line number counts from 1 like the table of file positions, hence the n - 1 below; n
    // must lie between 1 and the number of lines. The result overwrites Dati/Riga.Pdp, so a path
    // returned earlier then refers to the newer content.
    std::vector<std::string> righe = SplitLines(ReadFileBytes(kFixture));
    righe[static_cast<size_t>(n - 1)] = testo;
    const std::string p = dir + "Dati/Riga.Pdp";
    WriteFileBytes(p, qortest::JoinLines(righe));
    return p;
  }
  // Keeps the first righe lines, as a layout file that ends early. A count above the fixture's
  // length would pad with empty lines instead of cutting, so callers pass a smaller one.
  std::string Tagliato(int righe) {
    std::vector<std::string> r = SplitLines(ReadFileBytes(kFixture));
    r.resize(static_cast<size_t>(righe));
    const std::string p = dir + "Dati/Corto.Pdp";
    WriteFileBytes(p, qortest::JoinLines(r));
    return p;
  }
  // Saves the layout and gives the file's lines.
  std::vector<std::string> Salvato(const RecParametriModello& m) {
    // This replaces the layout in memory, and the file stays in Dati/Salvato.Pdp, which callers
    // load again by that name. The check below is an EXPECT because a gtest ASSERT returns without
    // a value and cannot be used in a function that returns one.
    ParametriModello = m;
    const std::string p = dir + "Dati/Salvato.Pdp";
    EXPECT_TRUE(SalvaModello(p));
    return SplitLines(ReadFileBytes(p));
  }
};

// Regenerates the fixture from ModelloRiempito when QOR_SCRIVI_FIXTURE is set.
TEST_F(ModelloTest, WritesTheFixtureWhenAsked) {
  // The variable's presence is what counts, so even an empty value rewrites the file. The file
  // then comes from the same SalvaModello the other tests exercise, and the literal values in
  // BlockBoundariesHoldTheirValues remain the independent check on the format.
  if (!std::getenv("QOR_SCRIVI_FIXTURE")) GTEST_SKIP() << "QOR_SCRIVI_FIXTURE not set";
  ParametriModello = ModelloRiempito();
  ASSERT_TRUE(SalvaModello(kFixture));
}

// A full round trip: the file is loaded, compared with the layout built in code, saved and
// compared byte for byte. The load comparison catches values put into the wrong member, while the
// byte comparison catches a change in number format, order or line ends that a tolerant reader
// would accept.
TEST_F(ModelloTest, FixtureReadsIntoEveryMemberAndSavesBackTheSameBytes) {
  const std::string fixture = ReadFileBytes(kFixture);
  ASSERT_EQ(SplitLines(fixture).size(), 23977u);
  ASSERT_TRUE(LeggiFileModello(kFixture, false));
  EXPECT_TRUE(Messaggi().empty());
  const RecParametriModello atteso = ModelloRiempito();
  EXPECT_TRUE(ParametriModello == atteso);
  // Spot checks that name the member when the whole comparison fails.
  EXPECT_EQ(ParametriModello.VociTotali[59], atteso.VociTotali[59]);
  EXPECT_EQ(ParametriModello.VociAnagrafica[239], atteso.VociAnagrafica[239]);
  EXPECT_EQ(ParametriModello.ImmaginiModello[3], atteso.ImmaginiModello[3]);
  EXPECT_EQ(ParametriModello.Annotazioni, atteso.Annotazioni);

  const std::string p = dir + "Dati/Copia.Pdp";
  ASSERT_TRUE(SalvaModello(p));
  EXPECT_EQ(ReadFileBytes(p), fixture);
}

TEST_F(ModelloTest, BlockBoundariesHoldTheirValues) {
  // Reals are grouped in thousands as the number format writes them.
  const std::vector<std::string> r = SplitLines(ReadFileBytes(kFixture));
  const struct {
    int riga;
    const char* testo;
  } casi[] = {
      {1, "File parametri documento per Qor win"},
      {2, "2970"},         // AltezzaFoglio
      {8, "-5"},           // SpazioSx
      {9, "1 001,01"},      // header 1 Lung1
      {11, "Arial 1.1"},   // header 1 Cart1
      {13, "10101"},       // header 1 alignment 101, style 1
      {23, "2 001,01"},     // header2 1 Lung1
      {1856, "4 033,14"},   // totals 33 y2
      {1857, "5 001,01"},   // party 1 Lung1
      {4466, "Costante 90"},
      {4467, "1"},         // figure 1 kind
      {4469, "2"},         // figure 1 thickness
      {5726, "200,125"},   // figure 180 y2
      {5727, "1"},         // reserved flag
      {5729, "Logo 1.bmp"},
      {5734, "7"},
      {5735, "301"},
      {5736, "Peso netto"},
      {5737, "Domanda 1"},
      {5769, "Domanda 33"},
      {5770, "6"},         // fill colour of figure 1
      {5949, "901"},       // fill colour of figure 180
      {5950, "1"},         // StampaDoppiaVert
      {5952, "Logo 2.bmp"},
      {5968, "44"},        // picture 4 y2
      {5972, "1"},         // ImportiIvaCompresa
      {5973, "Figura 1"},
      {6152, "Figura 180"},
      {6153, "Fattura accompagnatoria però completa"},
      {6154, "1"},
      {6158, "34"},
      {6159, "Nome dettaglio 1"},
      {6160, "7 001,01"},   // detail name 1 Lung1
      {6174, "8 001,01"},   // item field 1 Lung1
      {8768, "8 090,14"},   // item field 90 y2
      {8771, "1,5"},       // SepX1
      {8775, "-2"},        // CorrezioneCarattere
      {8776, "2"},         // StampaCategorie
      {8777, "5 091,01"},   // party 91 Lung1
      {15226, "8 240,14"},  // item field 240 y2
      {15227, "0"},        // picture 1 centred horizontally
      {15234, "0"},        // picture 4 centred vertically
      {15235, "1 034,01"},  // header 34 Lung1
      {15990, "4 060,14"},  // totals 60 y2
      {15993, "5"},        // CifreNumeroDoc
      {16000, "15"},       // RiduzioneModulo
      {16001, "1"},        // RiduciCaratteri false, inverted
      {16002, "2 001,21"},  // header2 1 xCodBar
      {17117, "1"},        // totals 60 DisParamOk
      {17118, "7 001,21"},  // detail name 1 xCodBar
      {17657, "1"},        // detail name 90 DisParamOk
      {17658, "8 001,21"},  // item field 1 xCodBar
      {17664, "6 001,21"},  // constant 1 xCodBar
      {17670, "5 001,21"},  // party 1 xCodBar
      {21972, "5 240,21"},  // party 240 xCodBar
      {21978, "0,254"},    // SpessoreModulo
      {21979, "24"},       // LunghezzaMaxCodice
      {21980, "Pre 2.1"},
      {21982, "Pre 3.1"},
      {22112, "Pre 1.1"},
      {22351, "Suf 4.60"},
      {22352, "Pre 7.1"},
      {22532, "Pre 8.1"},
      {23971, "Suf 5.240"},
      {23972, "4"},        // PassoAnnotazioni
      {23976, "95,5"},     // LarghezzaColonne
      {23977, "1"},        // DecodificaSoloEsente false, inverted
  };
  // A position past the end makes at() throw, so a file that is too short fails the test instead
  // of reading outside the vector.
  for (const auto& c : casi) EXPECT_EQ(r.at(static_cast<size_t>(c.riga - 1)), c.testo) << "riga " << c.riga;
}

TEST_F(ModelloTest, ValuesAreWrittenInTheirStoredForms) {
  RecParametriModello m;
  // Alignment and style share one number, alignment * 100 + style: 103 and 2 give 10302, 3 and 4
  // give 304. Loading must split them again, and the alignment may itself exceed 99.
  m.VociTestata[0].Alln1 = 103;
  m.VociTestata[0].Styl1t = 2;
  m.VociTestata[0].Alln2 = 3;
  m.VociTestata[0].Styl2t = 4;
  m.VociTestata[0].Lung1 = 12.5;
  m.VociTestata[0].Lung2 = 3;
  // A tiny negative value must keep its sign and six decimals and must not turn into exponent
  // notation, so it is stored as -0,000001.
  m.VociTestata[0].x1 = -0.000001;
  m.VociTestata[0].Cart1 = "  Times New Roman\t";
  // Saving trims the ends and drops the inner tab without putting a space in its place, which is
  // why the words come back joined.
  m.TestiCostanti[0] = "   Più parole\tcon tab";
  m.SpazioSx = -7;
  const std::vector<std::string> r = Salvato(m);
  ASSERT_EQ(r.size(), 23977u);
  EXPECT_EQ(r[8], "12,5");
  EXPECT_EQ(r[9], "3");
  EXPECT_EQ(r[10], "Times New Roman");
  EXPECT_EQ(r[12], "10302");
  EXPECT_EQ(r[13], "304");
  EXPECT_EQ(r[18], "-0,000001");
  EXPECT_EQ(r[7], "-7");
  EXPECT_EQ(r[1856 + 28], "Più parolecon tab");  // text of constant 1
  // The defaults' inverted flags are true, stored as "0".
  EXPECT_EQ(r[16000], "0");
  EXPECT_EQ(r[23976], "0");
  EXPECT_EQ(r[5733], "1");  // ValoriRiservati 1 and 279
  EXPECT_EQ(r[5734], "279");

  CaricaModello(dir + "Dati/Salvato.Pdp");
  const RecParDoc2& v = ParametriModello.VociTestata[0];
  EXPECT_EQ(v.Alln1, 103);
  EXPECT_EQ(v.Styl1t, 2);
  EXPECT_EQ(v.Alln2, 3);
  EXPECT_EQ(v.Styl2t, 4);
  EXPECT_EQ(v.Lung1, 12.5);
  EXPECT_EQ(v.Cart1, "Times New Roman");
  EXPECT_EQ(ParametriModello.TestiCostanti[0], "Più parolecon tab");
  EXPECT_TRUE(ParametriModello.RiduciCaratteri);
  EXPECT_TRUE(ParametriModello.DecodificaSoloEsente);
}

TEST_F(ModelloTest, TextsAreReadTrimmedExceptFontsAffixesAndTheFirstPicture) {
  // The spaces are put straight into the file's lines because SalvaModello trims texts such as
  // font names itself, so a saved layout could not show what the reader does with them.
  std::vector<std::string> r = SplitLines(ReadFileBytes(kFixture));
  r[10] = "  Arial ";          // header 1 Cart1
  r[1856 + 28] = "  Costante ";  // constant 1 text
  r[5728] = " Logo 1.bmp ";    // picture 1 file
  r[5951] = " Logo 2.bmp ";    // picture 2 file
  r[5736] = "\tDomanda ";      // NomiTestata2[1]
  r[6152] = "  Note  ";        // Annotazioni
  r[21979] = " Pre ";          // header2 1 prefix
  const std::string p = dir + "Dati/Spazi.Pdp";
  WriteFileBytes(p, qortest::JoinLines(r));
  CaricaModello(p);
  const RecParametriModello& m = ParametriModello;
  EXPECT_EQ(m.VociTestata[0].Cart1, "  Arial ");
  EXPECT_EQ(m.TestiCostanti[0], "Costante");
  EXPECT_EQ(m.ImmaginiModello[0].NomeFile, " Logo 1.bmp ");
  EXPECT_EQ(m.ImmaginiModello[1].NomeFile, "Logo 2.bmp");
  EXPECT_EQ(m.NomiTestata2[0], "Domanda");
  EXPECT_EQ(m.Annotazioni, "Note");
  EXPECT_EQ(m.VociTestata2[0].Prefisso, " Pre ");
  EXPECT_EQ(LeggiAnnotazioniModello(p), "Note");
}

TEST_F(ModelloTest, AWrongFirstLineKeepsTheDefaults) {
  // The first line must match exactly: the cases are a different letter case, a leading space,
  // another file's title and an empty line. The load still returns true because the file exists,
  // so callers cannot take true to mean the layout was read.
  for (const char* prima : {"file parametri documento per Qor win", " File parametri documento per Qor win",
                            "File etichette per Qor win", ""}) {
    SCOPED_TRACE(prima);
    ModalDriver::Reset();
    const std::string p = ConRiga(1, prima);
    // A value that is not a default is planted first, so the comparison below shows that the load
    // resets the layout rather than leaving the old one in place.
    ParametriModello.SpazioSx = 99;
    EXPECT_TRUE(LeggiFileModello(p, false));
    EXPECT_TRUE(ParametriModello == RecParametriModello{});
    EXPECT_EQ(LeggiAnnotazioniModello(p), "");
    // Two equal messages are expected, one from LeggiFileModello and one from
    // LeggiAnnotazioniModello. The Reset at the top of the loop keeps those of the previous case
    // out of the count.
    EXPECT_EQ(Messaggi(), std::vector<std::string>(2, "Errore: File parametri errato"));
  }
}

// A file that does not exist is told apart from a wrong one by the false result and by the lack of
// a message. The layout in memory still goes back to the defaults, so a caller cannot count on the
// previous one surviving.
TEST_F(ModelloTest, AMissingFileReturnsFalseSilently) {
  ParametriModello.SpazioSx = 99;
  EXPECT_FALSE(LeggiFileModello(dir + "Dati/Manca.Pdp", false));
  EXPECT_TRUE(ParametriModello == RecParametriModello{});
  EXPECT_EQ(LeggiAnnotazioniModello(dir + "Dati/Manca.Pdp"), "");
  EXPECT_TRUE(Messaggi().empty());
}

TEST_F(ModelloTest, NotesOnlyLeaveTheLayoutInMemoryAlone) {
  ParametriModello.SpazioSx = 99;
  ParametriModello.Annotazioni = "vecchie";
  EXPECT_EQ(LeggiAnnotazioniModello(kFixture), "Fattura accompagnatoria però completa");
  EXPECT_EQ(ParametriModello.SpazioSx, 99);
  EXPECT_EQ(LeggiAnnotazioniModello(Tagliato(6152)), "");
  EXPECT_EQ(ParametriModello.SpazioSx, 99);
}

TEST_F(ModelloTest, AFileOfTheFirst6153LinesLoadsWithTheLaterDefaults) {
  // The cut falls right after the notes, so what is stored further on must keep its default: items
  // from 34, prefixes, PassoAnnotazioni and the inverted flags. Reaching the end of the file there
  // is normal and must raise no message.
  RecParametriModello m = ModelloRiempito();
  m.VociDettaglio[30] = RecParDoc2{};  // a layout older than the annotation item
  Salvato(m);
  std::vector<std::string> r = SplitLines(ReadFileBytes(dir + "Dati/Salvato.Pdp"));
  r.resize(6153);
  const std::string p = dir + "Dati/Corto.Pdp";
  WriteFileBytes(p, qortest::JoinLines(r));
  ModalDriver::Reset();

  CaricaModello(p);
  EXPECT_TRUE(Messaggi().empty());
  const RecParametriModello& c = ParametriModello;
  EXPECT_EQ(c.Annotazioni, m.Annotazioni);
  EXPECT_EQ(c.VociTestata[32].Lung1, m.VociTestata[32].Lung1);
  EXPECT_EQ(c.ImmaginiModello[3].NomeFile, "Logo 4.bmp");
  EXPECT_EQ(c.VociTestata[33], RecParDoc2{});  // items 34 on come later in the file
  EXPECT_EQ(c.VociDettaglio[0].Prefisso, "");   // so do the prefixes
  EXPECT_TRUE(c.RiduciCaratteri);
  EXPECT_TRUE(c.DecodificaSoloEsente);
  EXPECT_EQ(c.PassoAnnotazioni, 3);
  // Line item 31 is a copy of item 2 without its offsets.
  RecParDoc2 copia = c.VociDettaglio[1];
  copia.y1 = 0;
  copia.y2 = 0;
  EXPECT_EQ(c.VociDettaglio[30], copia);
  EXPECT_EQ(c.VociDettaglio[30].Cart1, "Arial 3.2");
  // Item 2 must have a real offset, 3002.13 here, or the comparison above would pass even if the
  // copy kept its offsets.
  EXPECT_NE(c.VociDettaglio[1].y1, 0);
}

TEST_F(ModelloTest, AnAnnotationItemWithASizeIsKept) {
  RecParametriModello m = ModelloRiempito();
  // A stored 0 is read back as 3, the default step, so the loaded value cannot be zero here. The
  // item beside it keeps Lung1 at 0, where a copy of item 2 would have brought 3002.01.
  m.PassoAnnotazioni = 0;
  m.VociDettaglio[30] = RecParDoc2{};
  m.VociDettaglio[30].x2 = 4;  // one of the four values set: the item is the layout's own
  Salvato(m);
  CaricaModello(dir + "Dati/Salvato.Pdp");
  EXPECT_EQ(ParametriModello.PassoAnnotazioni, 3);
  EXPECT_EQ(ParametriModello.VociDettaglio[30].x2, 4);
  EXPECT_EQ(ParametriModello.VociDettaglio[30].Lung1, 0);
}

TEST_F(ModelloTest, BadNumbersReadAsZeroAndAreReportedOnce) {
  // Four bad lines of different types give a single message naming the file, and the load goes on:
  // LarghezzaFoglio, right after the first bad line, still reads 2100. PassoAnnotazioni also reads
  // as zero but ends up as 3, since zero is replaced by the default step.
  std::vector<std::string> r = SplitLines(ReadFileBytes(kFixture));
  r[1] = "abc";       // AltezzaFoglio
  r[8] = "1,2,3";     // header 1 Lung1
  r[12] = "x";        // header 1 alignment and style
  r[23971] = "tre";   // PassoAnnotazioni
  const std::string p = dir + "Dati/Errato.Pdp";
  WriteFileBytes(p, qortest::JoinLines(r));
  EXPECT_TRUE(LeggiFileModello(p, false));
  EXPECT_EQ(ParametriModello.AltezzaFoglio, 0);
  EXPECT_EQ(ParametriModello.VociTestata[0].Lung1, 0);
  EXPECT_EQ(ParametriModello.VociTestata[0].Alln1, 0);
  EXPECT_EQ(ParametriModello.VociTestata[0].Styl1t, 0);
  EXPECT_EQ(ParametriModello.PassoAnnotazioni, 3);
  EXPECT_EQ(ParametriModello.LarghezzaFoglio, 2100);
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Errore: Dati numerici errati in: " + p});
}

TEST_F(ModelloTest, DefaultsAndTheSheetHeight) {
  // The layout is filled before the reset, so a member that AzzeraModello forgot would still hold
  // its test value and break the comparison.
  ParametriModello = ModelloRiempito();
  AzzeraModello();
  const RecParametriModello& m = ParametriModello;
  EXPECT_TRUE(m == RecParametriModello{});
  for (const RecFiguraModello& f : m.FigureModello) {
    EXPECT_EQ(f.Spessore, 1);
    EXPECT_EQ(f.Tipo, 0);
  }
  for (const RecImmagineModello& im : m.ImmaginiModello) {
    EXPECT_TRUE(im.CentraOrizzontale && im.CentraVerticale);
    EXPECT_FALSE(im.Inserire);
  }
  EXPECT_EQ(m.ValoriRiservati, (RecValoriRiservati{false, 1, 279}));
  EXPECT_EQ(m.PassoAnnotazioni, 3);
  EXPECT_TRUE(m.RiduciCaratteri && m.DecodificaSoloEsente);
  EXPECT_FALSE(m.StretchDraw || m.FotoArticoli || m.DettaglioColonne);
  EXPECT_EQ(m.VociArticoli[239], RecParDoc2{});
  EXPECT_EQ(m.Annotazioni, "");

  // Heights 0 and 1 count as not set, and the height then follows the width in A4 proportion: 200
  // * 297 / 210 = 282.86, rounded to 283, and 2100 gives 2970. From 2 upwards the height is taken
  // as it is, and a sheet with no width gives 0.
  const struct {
    int larghezza, altezza, attesa;
  } fogli[] = {{200, 0, 283}, {200, 1, 283}, {2100, 0, 2970}, {200, 2, 2}, {200, 300, 300}, {0, 0, 0}};
  for (const auto& f : fogli) {
    RecParametriModello s;
    s.LarghezzaFoglio = f.larghezza;
    s.AltezzaFoglio = f.altezza;
    EXPECT_EQ(AltezzaEffettivaFoglio(s), f.attesa) << f.larghezza << " x " << f.altezza;
  }
}

TEST_F(ModelloTest, BlankFigureNotesTellTheDirectionOfALine) {
  const struct {
    int spessore;
    double x1, x2, y1, y2;
    const char* nota;
    // Equal x values make a vertical line and equal y values a horizontal one, with x tested
    // first, so a line whose ends coincide is called Verticale. A pair of equal zeros does not
    // count as a position, thickness 0 gives no text, and a note already written is kept.
    const char* attesa;
  } casi[] = {
      {1, 10, 10, 5, 90, "", "Verticale"},
      {2, 10, 80, 5, 5, "", "Orizzontale"},
      {1, 10, 10, 5, 5, "", "Verticale"},
      {1, 10, 80, 5, 90, "", ""},
      {0, 10, 10, 5, 90, "", ""},
      {1, 0, 0, 5, 90, "", ""},
      {1, 10, 80, 0, 0, "", ""},
      {1, 10, 10, 5, 90, "Bordo", "Bordo"},
  };
  RecParametriModello m;
  for (size_t i = 0; i < std::size(casi); ++i) {
    RecFiguraModello& f = m.FigureModello[i];
    // Kind 2 is the one named 2-Linea, so the rows describe lines.
    f.Tipo = 2;
    f.Spessore = casi[i].spessore;
    f.x1 = casi[i].x1;
    f.x2 = casi[i].x2;
    f.y1 = casi[i].y1;
    f.y2 = casi[i].y2;
    m.NoteFigure[i] = casi[i].nota;
  }
  Salvato(m);
  CaricaModello(dir + "Dati/Salvato.Pdp");
  for (size_t i = 0; i < std::size(casi); ++i) EXPECT_EQ(ParametriModello.NoteFigure[i], casi[i].attesa) << i;
}

TEST_F(ModelloTest, LayoutsAreFoundWithoutRegardToCase) {
  ParametriModello = ModelloRiempito();
  // The name is saved in one letter case and read in others. On a file system that distinguishes
  // case a plain open would miss it, so both reading and saving have to look up the existing name
  // first.
  ASSERT_TRUE(SalvaModello(dir + "Dati/Fattura Def.Pdp"));
  AzzeraModello();
  EXPECT_TRUE(LeggiFileModello(dir + "Dati/fattura def.pdp", false));
  EXPECT_EQ(ParametriModello.SpazioSx, -5);
  EXPECT_EQ(LeggiAnnotazioniModello(dir + "Dati/FATTURA DEF.PDP"), "Fattura accompagnatoria però completa");
  // A save under another case replaces the file rather than adding a second one.
  ParametriModello.SpazioSx = 4;
  ASSERT_TRUE(SalvaModello(dir + "Dati/fattura DEF.Pdp"));
  EXPECT_EQ(ListFolder(dir + "Dati", "*").size(), 1u);
  CaricaModello(dir + "Dati/Fattura Def.Pdp");
  EXPECT_EQ(ParametriModello.SpazioSx, 4);
}

TEST_F(ModelloTest, AFailedSaveKeepsTheOldFileAndSaysSo) {
  // The folder is missing: the file cannot be created.
  ParametriModello = ModelloRiempito();
  const std::string manca = dir + "Manca/Modello.Pdp";
  EXPECT_FALSE(SalvaModello(manca));
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Errore: Impossibile salvare il file " + manca});
  EXPECT_FALSE(FileExists(manca));

  // A write that fails half way (the file-size limit) leaves the old layout whole.
  ModalDriver::Reset();
  const std::string p = dir + "Dati/Vecchio.Pdp";
  // Only the bytes matter here: the old content is compared as it stands and not loaded, so the
  // first 5000 bytes of the fixture are enough.
  const std::string vecchio = ReadFileBytes(kFixture).substr(0, 5000);
  WriteFileBytes(p, vecchio);
  struct rlimit prima {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &prima), 0);
  // Going over the file-size limit raises SIGXFSZ, which ends the process by default. With the
  // signal ignored the write returns an error instead, and that is the path SalvaModello has to
  // handle.
  sighandler_t segnale = signal(SIGXFSZ, SIG_IGN);
  struct rlimit stretto = prima;
  // The limit lies above the 5000 bytes of the old file and below the size of a full layout, whose
  // 23977 lines exceed it by their line ends alone, so the save starts and then fails. Only the
  // soft limit is lowered, because a process may raise it again up to the hard one.
  stretto.rlim_cur = 20000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &stretto), 0);
  // The result is kept and checked later so that the limit and the signal handler, which apply to
  // the whole process, are put back before the test does anything else.
  const bool salvato = SalvaModello(p);
  setrlimit(RLIMIT_FSIZE, &prima);
  signal(SIGXFSZ, segnale);
  EXPECT_FALSE(salvato);
  EXPECT_EQ(ReadFileBytes(p), vecchio);
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Errore: Impossibile salvare il file " + p});
  EXPECT_EQ(ListFolder(dir + "Dati", "*").size(), 1u);  // nothing left aside
}

TEST_F(ModelloTest, HeaderCaptionsFollowTheLayoutKindAndTheDocumentKind) {
  // These names are chosen to differ from the built-in ones, so the captions that include them
  // show that they come from the settings: kind 4 gives Tipo Offerta, and items 20 to 26 take the
  // charge names.
  OpzioniComuni.TitoloPreventivi = "Offerta";
  NomiSpese.Trasporto = "Porto";
  NomiSpese.SpeseVarie = "Imballo";
  NomiSpese.SpeseBolli = "Bollo";
  NomiSpese.Ritenuta = "Rit.";
  NomiSpese.Contributi = "Cassa";
  ParametriSys.IvaPerCassaOk = true;
  // A dash means the item has no caption for that combination. With layout kind 0 the document
  // kind decides: 1 and 5 speak of Fattura, 2 and 6 of Ddt, 3 and 7 of a plain reference. Layout
  // kinds 1 and 2 have their own shorter lists, where the same number can mean something else:
  // item 5 is Zona in one and the amount in words in the other. Numbers 0, 35 and 60 check the
  // edges.
  const struct {
    int modello;
    TipoDocumento tipo;
    int n;
    const char* titolo;
  } casi[] = {
      {0, 1, 1, "Nome destinatario"},
      {0, 1, 4, "CAP/Città/Pr destinatario"},
      {0, 1, 5, "Nome dest. merce"},
      {0, 6, 7, "Città dest. merce"},
      {0, 5, 5, "-"},  // purchase invoices carry no goods destination
      {0, 5, 7, "-"},
      {0, 1, 8, "Tipo Documento"},
      {0, 4, 8, "Tipo Offerta"},
      {0, 1, 9, "Numero Fattura"},
      {0, 5, 9, "Numero Fattura"},
      {0, 2, 9, "Numero Ddt"},
      {0, 6, 9, "Numero Ddt"},
      {0, 3, 9, "Numero riferimento"},
      {0, 7, 9, "Numero riferimento"},
      {0, 4, 9, "Numero documento trasferito"},
      {0, 1, 10, "Data Fattura"},
      {0, 2, 10, "Data Ddt"},
      {0, 3, 10, "Data"},
      {0, 4, 10, "Data"},
      {0, 1, 18, "Sconro 2 %"},
      {0, 1, 20, "Porto"},
      {0, 1, 22, "Imballo"},
      {0, 1, 24, "Bollo"},
      {0, 1, 25, "Cassa %"},
      {0, 5, 26, "Rit. %"},
      {0, 2, 25, "-"},
      {0, 3, 26, "-"},
      {0, 1, 29, "Annotazione IVA \"per cassa\""},
      {0, 2, 29, "-"},
      {0, 1, 34, "Provincia destinatario"},
      {0, 1, 35, "-"},
      {0, 1, 60, "-"},
      {0, 1, 0, "-"},
      {1, 1, 1, "Nome"},
      {1, 1, 2, "-"},
      {2, 1, 2, "Cont. Nome"},
      {1, 1, 4, "Città"},
      {1, 1, 5, "Zona"},
      {2, 1, 5, "Importo in lettere"},
      {1, 1, 9, "Numero"},
      {2, 1, 10, "Data"},
      {1, 1, 13, "Numero Pagina"},
      {2, 1, 14, "Scritta * * * SEGUE * * *"},
      {1, 1, 8, "-"},
      {2, 1, 20, "-"},
  };
  for (const auto& c : casi) {
    ModelloAttivo.TipoModello = c.modello;
    DocAttivo.TipoDocAttivo = c.tipo;
    EXPECT_EQ(TitoloVoceTestata(c.n), c.titolo) << "modello " << c.modello << " tipo " << c.tipo << " voce " << c.n;
  }
  // Item 29 depends on this setting as well as on the document kind: kind 1 had the caption while
  // it was on and loses it here.
  ParametriSys.IvaPerCassaOk = false;
  ModelloAttivo.TipoModello = 0;
  DocAttivo.TipoDocAttivo = 1;
  EXPECT_EQ(TitoloVoceTestata(29), "-");
}

TEST_F(ModelloTest, LineAndTotalsCaptions) {
  NomiSpese.Ritenuta = "Ritenuta";
  NomiSpese.Contributi = "Enasarco";
  ParametriModello.CampoAggiuntivoDettaglio = "Peso";
  // The flag picks TitoloVoceDettaglio or TitoloVoceTotali. Totals go by VAT rate in groups of
  // three, namely rate, taxable amount and tax: item 5 is the second of group 2, and item 12 the
  // third of group 4. Item 26 takes the Contributi name and 27 the Ritenuta one, the reverse of
  // their order in the header captions.
  const struct {
    int modello;
    bool dettaglio;
    int n;
    const char* titolo;
  } casi[] = {
      {0, true, 1, "Codice Articolo"},
      {0, true, 17, "Importo scontato in Lire"},
      {0, true, 18, "Peso"},
      {0, true, 20, "Importo IVA compresa"},
      {0, true, 21, "-"},
      {0, true, 27, "Cat. Merceologica"},
      {0, true, 28, "Categoria A"},
      {0, true, 29, "Categoria B"},
      {0, true, 30, "Cat. C o Magazzino"},
      {0, true, 31, "Annotazioni nel dettaglio"},
      {0, true, 33, "-"},
      {1, true, 3, "Quantità"},
      {2, true, 2, "Descrizione articolo"},
      {2, true, 1, "-"},
      {2, true, 3, "-"},
      {0, false, 1, "Aliquota IVA 1"},
      {0, false, 5, "Totale imponibile 2"},
      {0, false, 12, "Totale imposta 4"},
      {0, false, 15, "TOTALE documento"},
      {0, false, 20, "TOTALE in Lire"},
      {0, false, 24, "TOTALE imponibile in Lire"},
      {0, false, 25, "TOTALE imposta in Lire"},
      {0, false, 26, "TOTALE Enasarco"},
      {0, false, 27, "TOTALE Ritenuta"},
      {0, false, 30, "Descrizione IVA 1"},
      {0, false, 33, "Descrizione IVA 4"},
      {0, false, 35, "Acconti a detrarre"},
      {0, false, 36, "-"},
      {1, false, 13, "TOTALE imponibile"},
      {1, false, 18, "TOTALE IVA esente"},
      {1, false, 19, "-"},
      {1, false, 20, "TOTALE in Lire"},
      {1, false, 23, "-"},
      {1, false, 25, "TOTALE imposta in Lire"},
      {1, false, 26, "-"},
      {1, false, 1, "-"},
      {2, false, 15, "TOTALE documento"},
      {2, false, 13, "-"},
  };
  for (const auto& c : casi) {
    ModelloAttivo.TipoModello = c.modello;
    EXPECT_EQ(c.dettaglio ? TitoloVoceDettaglio(c.n) : TitoloVoceTotali(c.n), c.titolo)
        << "modello " << c.modello << (c.dettaglio ? " dettaglio " : " totali ") << c.n;
  }
  ModelloAttivo.TipoModello = 0;
  // With the layout's own name empty, item 18 falls back to a generic caption instead of showing a
  // blank.
  ParametriModello.CampoAggiuntivoDettaglio = "";
  EXPECT_EQ(TitoloVoceDettaglio(18), "Campo aggiuntivo dettaglio");
}

TEST_F(ModelloTest, QuestionCaptionsComeFromTheLayoutOrTheKind) {
  for (int n = 1; n <= NUM_DATI_TESTATA_DOC; ++n)
    ParametriDocumento.DatiTestataDoc[n - 1].DidascaliaDato = "Tipo " + std::to_string(n);
  ParametriDocumento.DoppiaLunghezza = true;  // 30 questions in use
  // A name in position 4 does not count when choosing the source, because the first three alone
  // decide. That is why caption 4 is still Tipo 4 below and becomes Vettore once position 3 is
  // filled.
  ParametriModello.NomiTestata2[3] = "Vettore";
  // The first three names blank: the kind's titles up to the questions in use.
  EXPECT_EQ(TitoloDomandaTestata(1), "Tipo 1");
  EXPECT_EQ(TitoloDomandaTestata(4), "Tipo 4");
  EXPECT_EQ(TitoloDomandaTestata(30), "Tipo 30");
  EXPECT_EQ(TitoloDomandaTestata(31), "");
  // Without DoppiaLunghezza the questions in use go up to 33, so the last one has a caption again.
  ParametriDocumento.DoppiaLunghezza = false;
  EXPECT_EQ(TitoloDomandaTestata(33), "Tipo 33");
  // One of the first three named: the layout's names for all.
  ParametriModello.NomiTestata2[2] = "Porto";
  // Once the layout's names are in use a blank one stays blank and is not filled from the document
  // kind. Numbers outside 1 to 33 give a dash, which is different from an empty caption.
  EXPECT_EQ(TitoloDomandaTestata(1), "");
  EXPECT_EQ(TitoloDomandaTestata(3), "Porto");
  EXPECT_EQ(TitoloDomandaTestata(4), "Vettore");
  EXPECT_EQ(TitoloDomandaTestata(0), "-");
  EXPECT_EQ(TitoloDomandaTestata(34), "-");
}

TEST_F(ModelloTest, ChargeNamesComeFromTheSharedSettingsByKind) {
  ForceDirectories(dir + "Dati");
  // Names are separated by bars in the order Trasporto, SpeseVarie, SpeseBolli, Ritenuta,
  // Contributi. Here the second is empty and the fourth only spaces, so both take the built-in
  // name, and Bolli loses its spaces. The purchase text stops after two names, and the remaining
  // three are built-in too.
  ParametriMulti.NomiSpeseVendite = "Porto|| Bolli |  |Cassa prev.|";
  ParametriMulti.NomiSpeseAcquisti = "Nolo|Varie";
  ASSERT_TRUE(SalvaParametriMulti());
  // Clearing the settings in memory forces CaricaNomiSpese to get the names from the file just
  // saved.
  AzzeraParametriMulti();
  const struct {
    TipoDocumento tipo;
    RecNomiSpese attesi;
  } casi[] = {
      {1, {"Porto", "Spese varie", "Bolli", "Ritenuta d'Acc.", "Cassa prev."}},
      {4, {"Porto", "Spese varie", "Bolli", "Ritenuta d'Acc.", "Cassa prev."}},
      {5, {"Nolo", "Varie", "Spese bolli", "Ritenuta d'Acc.", "Contributi"}},
  };
  for (const auto& c : casi) {
    DocAttivo.TipoDocAttivo = c.tipo;
    // The x values would show through if a name were left untouched, so the checks also prove that
    // the five names are rewritten for each kind. Kinds 1 and 4 use the sales names, kind 5 the
    // purchase ones.
    NomiSpese = RecNomiSpese{"x", "x", "x", "x", "x"};
    CaricaNomiSpese();
    EXPECT_EQ(NomiSpese.Trasporto, c.attesi.Trasporto) << c.tipo;
    EXPECT_EQ(NomiSpese.SpeseVarie, c.attesi.SpeseVarie) << c.tipo;
    EXPECT_EQ(NomiSpese.SpeseBolli, c.attesi.SpeseBolli) << c.tipo;
    EXPECT_EQ(NomiSpese.Ritenuta, c.attesi.Ritenuta) << c.tipo;
    EXPECT_EQ(NomiSpese.Contributi, c.attesi.Contributi) << c.tipo;
  }
}

TEST_F(ModelloTest, TheLayoutsQuestionNamesGoIntoTheDocumentParameters) {
  RecParametriModello m;
  m.NomiTestata2[0] = "Aspetto esteriore dei beni";  // 26 characters
  m.NomiTestata2[1] = "Vettore";
  ParametriModello = m;
  ASSERT_TRUE(SalvaModello(dir + "Dati/Fattura Def.Pdp"));
  // The layout is cleared so that the names checked below can only come from the file, which is
  // found from a bare name and extension, again whatever the letter case.
  AzzeraModello();
  for (int n = 1; n <= NUM_DATI_TESTATA_DOC; ++n)
    ParametriDocumento.DatiTestataDoc[n - 1].DidascaliaDato = "Vecchia " + std::to_string(n);

  // Reached as the document windows reach it; a blank name changes nothing.
  RegistraServiziModello();
  CaricaNomiCampiModello("  ", "Pdp");
  EXPECT_EQ(ParametriDocumento.DatiTestataDoc[0].DidascaliaDato, "Vecchia 1");
  CaricaNomiCampiModello("Fattura def", "Pdp");
  // Names are cut to 20 characters, so the 26 of this one end after "de". Question 3 has no name
  // in the layout and loses its old title: once the layout has names they are copied as a set,
  // blanks included.
  EXPECT_EQ(ParametriDocumento.DatiTestataDoc[0].DidascaliaDato, "Aspetto esteriore de");
  EXPECT_EQ(ParametriDocumento.DatiTestataDoc[1].DidascaliaDato, "Vettore");
  EXPECT_EQ(ParametriDocumento.DatiTestataDoc[2].DidascaliaDato, "");
  EXPECT_EQ(ParametriModello.NomiTestata2[1], "Vettore");

  // A layout without names keeps the kind's own titles.
  ParametriModello = RecParametriModello{};
  ASSERT_TRUE(SalvaModello(dir + "Dati/Vuoto.Pdp"));
  ParametriDocumento.DoppiaLunghezza = false;
  // With nothing to copy the kind's titles stay, but the cut to 20 characters still applies to
  // them, so this one ends as "trasport".
  ParametriDocumento.DatiTestataDoc[0].DidascaliaDato = "Causale del trasporto lunga";
  ParametriDocumento.DatiTestataDoc[32].DidascaliaDato = "Ultima";
  CopiaNomiCampiModello("Vuoto", "Pdp");
  EXPECT_EQ(ParametriDocumento.DatiTestataDoc[0].DidascaliaDato, "Causale del trasport");
  EXPECT_EQ(ParametriDocumento.DatiTestataDoc[32].DidascaliaDato, "Ultima");
}

TEST_F(ModelloTest, FigureKindsAndClipboardFiles) {
  // Name and number must convert into each other for the six kinds, because the number in front of
  // the caption is what gets read back.
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(LeggiTipoFigura(NomeTipoFigura(k)), k);
  const struct {
    const char* didascalia;
    // The kind is the digit at the very start. Text after it is ignored, so 6 alone is enough,
    // while a leading space or a missing digit gives 0, meaning no kind.
    int tipo;
  } letture[] = {{"3-Rettangolo arrotondato", 3}, {"Linea", 0}, {"", 0}, {"6", 6}, {" 2-Linea", 0}};
  for (const auto& l : letture) EXPECT_EQ(LeggiTipoFigura(l.didascalia), l.tipo) << l.didascalia;
  EXPECT_EQ(NomeTipoFigura(2), "2-Linea");
  EXPECT_EQ(NomeTipoFigura(6), "6-Rettangolo arrotondato pieno");
  EXPECT_EQ(NomeTipoFigura(0), "");

  const std::string pdf = dir + "Scambio/";
  const struct {
    int griglia;
    const char* nome;
  } file[] = {{GRIGLIA_SCHEMA, "AppModPdpSch.tmp"},   {GRIGLIA_DETTAGLIO, "AppModPdpDet.tmp"},
              {GRIGLIA_NOMI_DETTAGLIO, "AppModPdpDet.tmp"}, {GRIGLIA_ARTICOLI, "AppModPdpDet.tmp"},
              {GRIGLIA_TESTATA, "AppModPdp.tmp"},     {GRIGLIA_TESTATA2, "AppModPdp.tmp"},
              {GRIGLIA_TOTALI, "AppModPdp.tmp"},      {GRIGLIA_ANAGRAFICA, "AppModPdp.tmp"},
              {GRIGLIA_COSTANTI, "AppModPdp.tmp"}};
  for (const auto& f : file) EXPECT_EQ(NomeFileAppunti(f.griglia), pdf + f.nome) << f.griglia;
}

TEST_F(ModelloTest, AnItemIsActiveWhenSizedAndNotSwitchedOff) {
  const struct {
    double lung1, lung2;
    // One width above zero is enough to make an item active, a negative width does not count, and
    // DisParamOk switches the item off even when both widths are set.
    bool disattiva, attiva;
  } casi[] = {{0, 0, false, false}, {5, 0, false, true}, {0, 0.5, false, true}, {5, 5, true, false}, {-1, 0, false, false}};
  for (const auto& c : casi) {
    RecParDoc2 v;
    v.Lung1 = c.lung1;
    v.Lung2 = c.lung2;
    v.DisParamOk = c.disattiva;
    EXPECT_EQ(VoceAttiva(v), c.attiva) << c.lung1 << " " << c.lung2 << " " << c.disattiva;
  }
}

}  // namespace qomodpdp_test
