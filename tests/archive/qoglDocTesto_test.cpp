/*
 * Tests the text exchange form of a document: a document held in the globals TestataDoc and
 * ListaRigheDoc is saved to a file, then the file is checked line by line, loaded back, or damaged
 * first and then loaded. The file is three blocks of CR LF lines whose characters are swapped in
 * pairs: the header, the recipient, and one group per document line. Righe and Unisci turn such a
 * file into plain lines and back, so a test can change one value and write the file again. The
 * save and load calls work on those globals, so tests refill or clear them between the two steps.
 */
#include "archive/qoglDocTesto.h"

#include <gtest/gtest.h>

#include "archive/qoRecBuf.h"
#include "archive/qoServAnag.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"

namespace qoglDocTesto_test {

const std::string kFixture = std::string(QOR_TEST_DATA_DIR) + "/archive/scambio/";

// The lines of an exchange file as written (CR LF), swapped back.
std::vector<std::string> Righe(const std::string& byte) {
  std::vector<std::string> r;
  size_t da = 0;
  // A file that ends with CR LF leaves the start position equal to the size, so the loop stops
  // without adding an empty last line; the line counts in the tests rely on this.
  while (da < byte.size()) {
    const size_t a = byte.find("\r\n", da);
    // A tail without CR LF is kept as a last line, so a missing final terminator does not hide
    // text.
    if (a == std::string::npos) {
      r.push_back(ScambiaCaratteri(byte.substr(da)));
      break;
    }
    r.push_back(ScambiaCaratteri(byte.substr(da, a - da)));
    da = a + 2;
  }
  return r;
}

std::string Unisci(const std::vector<std::string>& righe) {
  std::string s;
  // The swap is its own inverse, so the function that decodes lines in Righe encodes them here; CR
  // LF is added after the swap and stays readable as a terminator.
  for (const std::string& r : righe) s += ScambiaCaratteri(r) + "\r\n";
  return s;
}

// Gives the tests three clients with different gaps: 5 has both VAT number and tax code, 8 has no
// tax code, 9 has no VAT number. The recipient search cases depend on these gaps.
class DocTestoTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    DataOggi = {20, 5, 2024};
    // Clients: name (30), VAT number (11), tax code (16) as predefined fields 1, 9 and 10.
    ArchClienti = new RecArchivio;
    RecArchivio& a = *ArchClienti;
    a.TipoArc7 = AClienti7;
    a.Arita = 3;
    // Field starts count from 1 and the fields touch: 1 to 30, 31 to 41, 42 to 57. Changing a
    // length here means changing the padding in Cliente too.
    a.DatiCampi[1].InizioCampo = 1, a.DatiCampi[1].LunghCampo = 30;
    a.DatiCampi[2].InizioCampo = 31, a.DatiCampi[2].LunghCampo = 11;
    a.DatiCampi[3].InizioCampo = 42, a.DatiCampi[3].LunghCampo = 16;
    a.DAT.CorrCampiDef[1] = 1, a.DAT.CorrCampiDef[9] = 2, a.DAT.CorrCampiDef[10] = 3;
    Cliente(5, "ROSSI MARIO", "01234567890", "RSSMRA70A01H501U");
    Cliente(8, "BIANCHI SRL", "09876543210", "");
    Cliente(9, "VERDI LUCA", "", "VRDLCU80B02F205X");
    percorso = dati + "doc.ED1";
  }
  static void Cliente(int32_t codice, std::string nome, std::string piva, std::string cf) {
    // The three texts are joined with no separator, so each must have its exact field width;
    // resize pads a short one with blanks and would cut a long one.
    nome.resize(30, ' ');
    piva.resize(11, ' ');
    cf.resize(16, ' ');
    AccodaElemento(ArchClienti, nullptr, codice, codice, nome + piva + cf);
  }
  // A document of client 5 with three lines.
  static void Documento() {
    // Tests call this more than once, so the header and the line list are emptied first; otherwise
    // the three lines would be added to those already there.
    AzzeraTestata();
    SvuotaRighe();
    RecTestataDoc& t = TestataDoc;
    t.NomeDestinatario = "Rossi Mario";
    t.Indirizzo = "Via Roma 1";
    t.Citta = "Torino";
    t.NumeroDoc = 17;
    t.NomeDocumento = "Fattura";
    t.Progressivo = 42;
    t.GiornoDoc = 3, t.MeseDoc = 4, t.AnnoDoc = 2031;
    t.TestoPagamento = "Bonifico 30 gg";
    t.ImportoPagamento = 122;
    t.SpeseTrasporto = 12.5;
    t.TrasportoCalcolato = 0.25f;
    t.Sconto1 = 2.5;
    t.Sconto2 = 3;
    t.ImponibileIva[0] = 100, t.CodiceIva[0] = 22;
    // Base and code share a pair of file lines starting at index 28, so slot 3 lands on 28 + 2 * 3
    // = 34 and 35. Filling slots 0 and 3 shows that the unused slots between them still take up
    // their lines.
    t.ImponibileIva[3] = 7.123456, t.CodiceIva[3] = 104;
    t.TotaleImponibile = 100;
    t.TotaleIva = 22;
    t.TotaleDocumento = 122;
    t.Domande[0] = "Vettore";
    t.Risposte[0] = "Corriere espresso";
    // The last question and answer pair the tests fill: pairs start at index 42, so slot 32 lands
    // on 42 + 2 * 32 = 106 and 107.
    t.Domande[32] = "Note";
    t.Risposte[32] = "Consegna al piano";
    t.CodiceDestinatario = 5;
    t.CodiceScadenze = 1002;
    t.NumeroDocTesto = "17/A";
    t.CategoriaB = 4;
    t.Provincia = "TO";
    t.Cap = "10100";
    t.NuovoCliente = 1;
    t.Listino = 3;
    t.SegniUscita = 5;
    t.Incassato = 1;
    t.Aggiornamenti = 9;
    t.PercRitenuta = -4.5f;
    t.PesoTotale = 12.75f;
    t.SottoTipo = 10;
    t.GiornoRegistrazione = 4, t.MeseRegistrazione = 4, t.AnnoRegistrazione = 2031;
    t.PartitaIva = "01234567890";
    t.CodiceFiscale = "RSSMRA70A01H501U";
    t.ModoTotali = 3;
    t.EsportatoContabilita = 1;
    t.TotaleNegativi = 1.5;
    t.IvaContributo = 22;
    t.FaseLavorazione = 2;
    // The third line has no code, so the round trip also shows that a line with an empty code is
    // kept.
    const char* codici[] = {"VITE", "DADO", ""};
    for (int i = 0; i < 3; ++i) {
      RecRigaDoc* r = NuovaRiga();
      r->Riga.Codice = codici[i];
      r->Riga.Descrizione = std::string("Riga ") + char('1' + i);
      r->Riga.UnitaMisura = "PZ";
      r->Riga.Prezzo = 1.25 * (i + 1);
      r->Riga.Quantita = 10 - i;
      r->Riga.Colli = i;
      r->Riga.Costo = 0.5;
      r->Riga.CodiceIva = 22;
      r->Riga.Sconto1 = 12.5;
      r->Riga.Sconto2 = 5;
      r->Riga.Sconto3 = i;
      r->Riga.CategoriaA = 1, r->Riga.CategoriaB = 2, r->Riga.CategoriaC = 3, r->Riga.CategoriaMerc = 4;
      // A negative value on the second line alone, so a value written into the wrong group would
      // be noticed.
      r->Riga.DistintaBase = i == 1 ? -7 : 0;
      AccodaRiga(r);
    }
  }
  std::string percorso;
};

TEST_F(DocTestoTest, SwappingCharactersInPairs) {
  const std::pair<std::string, std::string> casi[] = {
      {"abcde", "badce"}, {"", ""}, {"a", "a"}, {"ab", "ba"}, {"FineListaSalvaDoc15102012", "iFeniLtsSalaavoD1c1520102"}};
  for (const auto& [testo, atteso] : casi) {
    EXPECT_EQ(ScambiaCaratteri(testo), atteso) << testo;
    EXPECT_EQ(ScambiaCaratteri(ScambiaCaratteri(testo)), testo) << testo;
  }
}

// The file as written: fixed against a fixture, then its blocks line by line.
TEST_F(DocTestoTest, TheFileBlockByBlock) {
  Documento();
  ListaRigheDoc.PrimaRigaDoc->Riga.Descrizione = "Riga\t1";  // the tab is dropped
  SalvaDocumentoTesto(ArchClienti, percorso);
  const std::string byte = qortest::ReadFileBytes(percorso);
  // Comparing all bytes catches a change anywhere in the format; the checks after it tell which
  // value moved.
  EXPECT_EQ(byte, qortest::ReadFileBytes(kFixture + "documento.ED1"));
  const auto r = Righe(byte);
  // 264 + 36 + 141 = 441 lines. This must be an ASSERT, since the fixed indexes below would
  // otherwise run past the end of a shorter file.
  ASSERT_EQ(r.size(), 264u + 36u + 3u * 47u);
  // Block 1: 143 values, 120 empty lines, the marker.
  EXPECT_EQ(r[0], "Rossi Mario");
  EXPECT_EQ(byte.substr(0, 11), "oRss iaMiro");
  EXPECT_EQ(r[7], "17");
  EXPECT_EQ(r[8], "Fattura");
  EXPECT_EQ(r[12], "2031");
  // Decimals are written with a comma and without padding zeros, and whole numbers without
  // decimals, as "100" below.
  EXPECT_EQ(r[20], "12,5");
  EXPECT_EQ(r[21], "0,25");
  EXPECT_EQ(r[26], "3");
  EXPECT_EQ(r[28], "100");
  EXPECT_EQ(r[29], "22");
  EXPECT_EQ(r[34], "7,123456");
  EXPECT_EQ(r[35], "104");
  EXPECT_EQ(r[42], "Vettore");
  EXPECT_EQ(r[43], "Corriere espresso");
  EXPECT_EQ(r[106], "Note");
  EXPECT_EQ(r[107], "Consegna al piano");
  EXPECT_EQ(r[108], "5");
  EXPECT_EQ(r[109], "1002");
  EXPECT_EQ(r[110], "17/A");
  EXPECT_EQ(r[117], "1");
  EXPECT_EQ(r[118], "3");
  EXPECT_EQ(r[119], "5");
  EXPECT_EQ(r[123], "-4,5");
  EXPECT_EQ(r[135], "01234567890");
  EXPECT_EQ(r[142], "2");
  for (size_t i = 143; i < 263; ++i) EXPECT_EQ(r[i], "") << i + 1;
  EXPECT_EQ(r[263], FineBloccoScambio);
  // Block 2: the recipient's 52 predefined fields, the line count, its record, the offsets.
  std::string campi, offset;
  for (int i = 1; i <= 52; ++i) campi += std::to_string(i) + "|", offset += "|";
  EXPECT_EQ(r[264], campi);
  // The first bar closes field 1 and the next seven stand for the empty fields 2 to 8, which puts
  // the VAT number in place 9 and the tax code in place 10.
  EXPECT_EQ(r[265].substr(0, 48), "ROSSI MARIO||||||||01234567890|RSSMRA70A01H501U|");
  EXPECT_EQ(r[266], "3");
  EXPECT_EQ(r[267], "ROSSI MARIO                   01234567890RSSMRA70A01H501U");
  EXPECT_EQ(r[268], offset);
  for (size_t i = 269; i < 299; ++i) EXPECT_EQ(r[i], "") << i + 1;
  EXPECT_EQ(r[299], FineBloccoScambio);
  // Block 3: sixteen values a line, 30 empty lines, the marker.
  const std::vector<std::string> prima = {"VITE", "Riga1", "PZ", "1,25", "10", "0", "0,5", "22",
                                          "12,5", "5",    "0",  "1",  "2", "3", "4", "0"};
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(r[300 + i], prima[i]) << i;
  // Group 2 starts at 300 + 47, and 15 is its sixteenth value, DistintaBase.
  EXPECT_EQ(r[300 + 47 + 15], "-7");
  EXPECT_EQ(r[300 + 46], FineBloccoScambio);
  EXPECT_EQ(r.back(), FineBloccoScambio);
  // The preset queue holds the recipient's fields.
  EXPECT_EQ(CampiPreimpostati.Campi, campi);
}

TEST_F(DocTestoTest, ADocumentWithItsRecipientAndThreeLinesRoundTrips) {
  Documento();
  TestataDoc.Stato = 'A';
  // Header records are compared instead of single members, so one check covers whatever the record
  // stores.
  TRecBuf scritta(DIM_TESTATA_DOC);
  ScriviTestataRecord(TestataDoc, scritta);
  std::vector<RecRigaLista> righe;
  for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) righe.push_back(r->Riga);
  SalvaDocumentoTesto(ArchClienti, percorso);

  // The save also fills the preset queue, so it is cleared here; the checks at the end then see
  // what the load put there.
  AzzeraCampiPreimpostati();
  Documento();
  // A changed name makes a load that leaves the header alone fail. The three lines are in memory
  // again as well, so a load that appended instead of replacing would give six.
  TestataDoc.NomeDestinatario = "altro";
  bool mancante = true;
  ASSERT_TRUE(CaricaDocumentoTesto(ArchClienti, mancante, percorso));
  EXPECT_FALSE(mancante);
  EXPECT_TRUE(ModalDriver::Shown().empty()) << ModalDriver::Shown().back().Text;
  TRecBuf letta(DIM_TESTATA_DOC);
  ScriviTestataRecord(TestataDoc, letta);
  EXPECT_EQ(letta.Bytes(), scritta.Bytes());
  std::vector<RecRigaLista> lette;
  for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) lette.push_back(r->Riga);
  EXPECT_EQ(lette, righe);
  EXPECT_EQ(CampiPreimpostati.TestoElemento, "ROSSI MARIO                   01234567890RSSMRA70A01H501U");
  EXPECT_EQ(CampiPreimpostati.Valori.substr(0, 12), "ROSSI MARIO|");
}

// The recipient by internal code when it agrees with the header, else by VAT number, tax code, name.
TEST_F(DocTestoTest, TheRecipientIsFoundByCodeThenVatNumberTaxCodeAndName) {
  struct Caso {
    const char* Nome;
    int32_t Codice;
    const char* Piva;
    const char* Cf;
    int32_t CodiceAtteso;
    bool Mancante;
  };
  // Each row gives name, code, VAT number and tax code, then the expected code and missing flag.
  // In the third row name and code both fit client 5, but the VAT number belongs to client 8 and
  // decides. When nothing matches, the code from the file, 77, is kept and the flag is set; with
  // -1 nobody is looked up, even though name and VAT number fit client 5.
  const Caso casi[] = {
      {"rossi mario ", 5, "01234567890", "", 5, false},            // by code, case and blanks ignored
      {"Rossi Mario", 77, "09876543210", "", 8, false},             // code unknown: by VAT number
      {"Rossi Mario", 5, "09876543210", "", 8, false},              // code of another: by VAT number
      {"Luca Verdi", 77, "", "VRDLCU80B02F205X", 9, false},         // by tax code
      {"Bianchi Srl", 77, "11111111111", "", 8, true},              // by name, VAT number differs
      {"Verdi Luca", 77, "", "", 9, false},                         // by name alone
      {"Neri Anna", 77, "22222222222", "NRENNA90C03L219Y", 77, true},  // nowhere
      {"Rossi Mario", -1, "01234567890", "", -1, false},           // no recipient
  };
  // The row with code -1 must stay last, because the checks after the loop read the preset queue
  // that it leaves.
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.Nome + std::string(" ") + std::to_string(c.Codice));
    Documento();
    TestataDoc.NomeDestinatario = c.Nome;
    TestataDoc.CodiceDestinatario = c.Codice;
    TestataDoc.PartitaIva = c.Piva;
    TestataDoc.CodiceFiscale = c.Cf;
    SalvaDocumentoTesto(ArchClienti, percorso);
    // Starts as the opposite of the expected value, so a load that never sets the flag fails.
    bool mancante = !c.Mancante;
    ASSERT_TRUE(CaricaDocumentoTesto(ArchClienti, mancante, percorso));
    EXPECT_EQ(TestataDoc.CodiceDestinatario, c.CodiceAtteso);
    EXPECT_EQ(mancante, c.Mancante);
  }
  // Without a recipient the preset lines are empty.
  EXPECT_EQ(CampiPreimpostati.Campi, "");
  EXPECT_EQ(CampiPreimpostati.TestoElemento, "");
}

TEST_F(DocTestoTest, AMissingFileWarns) {
  Documento();
  bool mancante = true;
  EXPECT_FALSE(CaricaDocumentoTesto(ArchClienti, mancante, dati + "manca.ED1"));
  EXPECT_FALSE(mancante);
  ASSERT_FALSE(ModalDriver::Shown().empty());
  EXPECT_EQ(ModalDriver::Shown().back().Text, "Attenzione: File [" + dati + "manca.ED1] non trovato");
  // Even when the file is missing, the document that was in memory is cleared.
  EXPECT_EQ(ListaRigheDoc.PrimaRigaDoc, nullptr);
  EXPECT_EQ(TestataDoc.CodiceDestinatario, -1);
}

// The line count of block 2 is not trusted: a file that ends inside block 3 is damaged, however
// many lines it announces, and nothing half-read is left.
TEST_F(DocTestoTest, AFileCutInsideTheLinesIsDamaged) {
  Documento();
  SalvaDocumentoTesto(ArchClienti, percorso);
  const auto r = Righe(qortest::ReadFileBytes(percorso));
  struct Caso {
    std::string Conteggio;
    size_t Righe;  // lines of the file kept
  };
  // The second row keeps 367 lines, 20 of them in the second group. The third keeps 347, which
  // ends cleanly after one group, so only the announced count of 3 shows that lines are lacking.
  const Caso casi[] = {
      {"2000000000", r.size()},  // a count far beyond the groups present
      {"3", 300 + 47 + 20},      // cut inside the second line's group
      {"3", 300 + 47},           // cut after a whole group
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.Conteggio + " " + std::to_string(c.Righe));
    auto v = std::vector<std::string>(r.begin(), r.begin() + static_cast<long>(c.Righe));
    v[266] = c.Conteggio;
    qortest::WriteFileBytes(percorso, Unisci(v));
    bool mancante = true;
    EXPECT_FALSE(CaricaDocumentoTesto(ArchClienti, mancante, percorso));
    EXPECT_EQ(ModalDriver::Shown().back().Text, "Errore: Il file [" + percorso + "] è danneggiato");
    EXPECT_EQ(ListaRigheDoc.PrimaRigaDoc, nullptr);
    // The header block was whole in these files, yet its number 17 must not remain once the lines
    // prove damaged.
    EXPECT_EQ(TestataDoc.NumeroDoc, 0);
  }
  // A count of fewer lines than the file holds reads those.
  auto v = r;
  v[266] = "2";
  qortest::WriteFileBytes(percorso, Unisci(v));
  bool mancante = true;
  EXPECT_TRUE(CaricaDocumentoTesto(ArchClienti, mancante, percorso));
  EXPECT_EQ(ContaRighe(), 2);
}

TEST_F(DocTestoTest, BadNumbersAreReadAsZeroAndReportedOnce) {
  Documento();
  SalvaDocumentoTesto(ArchClienti, percorso);
  auto r = Righe(qortest::ReadFileBytes(percorso));
  // One bad number in each place: the document number, the transport cost, and the quantity of the
  // first line (index 4 of its group).
  r[7] = "diciassette";
  r[20] = "x";
  r[300 + 4] = "dieci";
  qortest::WriteFileBytes(percorso, Unisci(r));
  // Counting from here leaves out messages shown earlier; three bad values must add exactly one.
  const size_t prima = ModalDriver::Shown().size();
  bool mancante = true;
  EXPECT_TRUE(CaricaDocumentoTesto(ArchClienti, mancante, percorso));
  EXPECT_EQ(TestataDoc.NumeroDoc, 0);
  EXPECT_EQ(TestataDoc.SpeseTrasporto, 0);
  EXPECT_EQ(ListaRigheDoc.PrimaRigaDoc->Riga.Quantita, 0);
  // A text value still arrives, so a bad number neither stops the reading nor shifts the values.
  EXPECT_EQ(TestataDoc.TestoPagamento, "Bonifico 30 gg");
  ASSERT_EQ(ModalDriver::Shown().size(), prima + 1);
  EXPECT_EQ(ModalDriver::Shown().back().Text, "Errore: Dati numerici errati in: " + percorso);
}

}  // namespace qoglDocTesto_test
