/*
 * Checks how the settings of a document kind are kept in a text file of 209 lines, how printing
 * layouts are found for the slots, and how the e-mail texts are stored. The active kind and series
 * choose the file; a load fills the global record ParametriDocumento, and where the file is
 * missing it writes one from the defaults. Saving and reading work on that same global record, so
 * the tests change it in place and copy it before comparing. E-mail reading splits its result:
 * subject and body go to the caller's object or controls, while addresses and switches go to the
 * global EmailDoc. The kind must be set before defaults, loads or e-mail texts are asked for,
 * since all of them depend on it.
 */
#include "documents/qoSysFat.h"

#include <map>
#include <string>
#include <vector>

#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoglFatt.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qolibNum.h"
#include "documents/qoSysFatStampa.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"

namespace {

using qortest::ReadFileBytes;
using qortest::SplitLines;
using qortest::WriteFileBytes;

// The tests build paths by plain joining, as in dati + "SysFatA.dat", so the folder strings must
// end with a separator.
class SysFatTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    // Must name the folder the tests look in, or the files written by a load would not be found
    // under dati.
    Cartelle.CartellaDocumenti = dati;
  }
  // Makes a kind active with series 0, whose files end in A. A test that wants another series
  // calls ImpostaBollettario again afterwards, because this resets it.
  void Tipo(int t) {
    DocAttivo.TipoDocAttivo = t;
    ImpostaBollettario(0);
  }
  std::vector<std::string> Righe(const std::string& nome) { return SplitLines(ReadFileBytes(dati + nome)); }
  // The texts of the message boxes shown, without the box's own "Errore: ".
  static std::vector<std::string> Messaggi() {
    std::vector<std::string> m;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The prefix is 8 characters with its blank; texts without it are kept whole.
    for (const auto& r : ModalDriver::ShownOf("TFormDomand"))
      m.push_back(r.Text.rfind("Errore: ", 0) == 0 ? r.Text.substr(8) : r.Text);
    return m;
  }
  void Modello(const std::string& nome) { WriteFileBytes(dati + nome, "File parametri documento per Qor win\r\n"); }
};

// The first load of a kind and series without a file writes the defaults of that kind.
TEST_F(SysFatTest, FirstLoadWritesTheKindsDefaults) {
  // One row for each document kind. The numbers beside the fields are file lines counted from 1,
  // and one field can stand for several lines that share a default.
  struct Caso {
    int tipo;
    const char* file;
    const char* nome;
    const char* modulo1;
    const char* alfanumerico;  // 106
    const char* pdf;           // 120
    const char* aggiorna;      // 135, 140, 141
    const char* magazzino;     // 136
    const char* modifica;      // 205
  } casi[] = {
      {1, "SysFatA.dat", "Fattura", "Fattura Def", "0", "1", "1", "1", "1"},
      {2, "SysDdtA.dat", "Ddt", "DdT Def", "0", "0", "0", "1", "1"},
      {3, "SysOrClA.dat", "Ordine", "Ordine Def", "0", "0", "0", "0", "0"},
      {4, "SysPreA.dat", "Preventivo", "Preventivo Def", "0", "0", "0", "0", "0"},
      {5, "SysFatFoA.dat", "Fattura", "Fattura Def", "1", "1", "1", "1", "1"},
      {6, "SysDdtFoA.dat", "Ddt", "DdT Def", "1", "0", "0", "1", "1"},
      {7, "SysOrFoA.dat", "Ordine", "Ordine Def", "1", "0", "0", "0", "0"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.tipo);
    Tipo(c.tipo);
    // A leftover value, so the name check at the end of the loop passes only if the load really
    // replaced it.
    ParametriDocumento.NomeDocumento = "altro";
    CaricaParametriTipo();
    const std::string testo = ReadFileBytes(dati + c.file);
    const std::vector<std::string> r = SplitLines(testo);
    ASSERT_EQ(r.size(), 209u);
    // Every line ends with CR LF.
    EXPECT_EQ(testo.size(), [&] {
      // Adds two bytes to each line for its ending. A last line without an ending, or one closed
      // by LF alone, would make the sum differ from the file size.
      size_t n = 0;
      for (const auto& s : r) n += s.size() + 2;
      return n;
    }());
    // Keys are file lines counted from 1, hence riga - 1 below. Lines not listed here are not
    // compared, so a changed default elsewhere passes this test.
    const std::map<int, std::string> attese = {
        {1, c.nome},      {2, "0"}, {6, ""},       {7, ""},         {8, "0"},     {105, "0"},
        {106, c.alfanumerico}, {107, "1"}, {108, "1"}, {109, "1"}, {110, "6"},   {111, ""},
        {112, c.modulo1}, {113, "1"},      {115, "Lotto"}, {117, ""},      {120, c.pdf}, {121, ""},
        {123, ""},        {125, ""},       {126, "4"},     {127, ""},      {130, "2"},   {133, ""},
        {134, "1"},       {135, c.aggiorna}, {136, c.magazzino}, {138, "1"}, {140, c.aggiorna},
        {141, c.aggiorna}, {143, "1"},     {148, "**"},    {156, ""},      {158, "2"},   {172, "0"},
        {204, "0"},       {205, c.modifica}, {209, "0"}};
    for (const auto& [riga, valore] : attese) EXPECT_EQ(r[riga - 1], valore) << "riga " << riga;
    // The record holds what the file holds.
    EXPECT_EQ(ParametriDocumento.NomeDocumento, c.nome);
    // A slot holding "-" is still to be searched. With no layout in the folder the search leaves
    // it empty, which also keeps later loads from searching again.
    EXPECT_EQ(ParametriDocumento.Modulo2, "");
  }
  // A missing file is a normal first use, not an error, so no box may appear.
  EXPECT_TRUE(Messaggi().empty());
}

TEST_F(SysFatTest, TheCurrentSeriesNamesTheFile) {
  Tipo(1);
  // Series 2 gives the letter C, as series 0 gives A. The second check shows that the load did not
  // also create the file of series 0.
  ImpostaBollettario(2);
  CaricaParametriTipo();
  EXPECT_TRUE(FileExists(dati + "SysFatC.dat"));
  EXPECT_FALSE(FileExists(dati + "SysFatA.dat"));
}

// Every field with a value of its own: written and read back the record is the same, and the
// file is written again byte for byte.
TEST_F(SysFatTest, WrittenThenReadGivesTheSameRecord) {
  Tipo(1);
  // An alias of the global record, not a copy, because saving takes just a path and writes
  // whatever the global holds.
  RecParametriDocumento& p = ParametriDocumento;
  ImpostaParametriDefault();
  p.NomeDocumento = "Fattura accomp.";
  p.SpeseBolli = 2;
  p.SpeseVarie = 1.25;
  p.SpeseTrasporto = 12345.678901;
  p.IvaSpeseVarie = 22;
  // Values differ by index, so entries written or read in the wrong order would show. The answers
  // begin with blanks to prove that reading does not trim them.
  for (int n = 0; n < NUM_DATI_TESTATA_DOC; ++n) {
    p.DatiTestataDoc[n].DidascaliaDato = "Domanda " + std::to_string(n);
    p.DatiTestataDoc[n].RispostaPredefinita = "  risposta con blanks " + std::to_string(n);
    p.DatiTestataDoc[n].CampoDato = n * 3;
    p.DatiTestataDoc[n].AvvisaDatoVuoto = n % 2 == 1;
  }
  p.IvaTrasporto = 10;
  p.NumeroAlfanumerico = true;
  p.InizializzaNumero = false;
  p.QuantitaIniziale = 0.5;
  p.TipoScontoDettaglio = 5;
  p.ColonnaFineDigitazione = 13;
  // Slots 2 and 3 are given names other than "-", so that reading back starts no search that could
  // change them.
  p.Modulo1 = "Fattura Def";
  p.Modulo2 = "Fattura2";
  p.Modulo3 = "Fatt3";
  p.Modulo4 = "";
  p.Modulo5 = "Cinque";
  p.Modulo6 = "Fat083 Sei";
  p.NumeroCopie = 3;
  p.MostraPrimaFinestra = true;
  p.PrefissoLotto = "Lt.";
  p.InizioColli = 3;
  p.OmettiDescrizioniUguali = true;
  p.CreaPdf = 2;
  p.EvidenziaScontoMerci = true;
  p.MostraTestata2 = true;
  p.ScadenzarioRitenuta = 9999;
  p.GestisciScadRitenuta = true;
  p.ScadenzarioFornitori = 7;
  p.MagazzinoDocumento = 1003;
  p.ModuloPredefinito = 6;
  p.AggiornaEstrattoConto = false;
  p.AggiornaMagazzino = false;
  p.RaggruppaArticoli = true;
  p.RiferimentiTrasferimento = 2;
  p.RigaRiferimenti = 4;
  p.AggiornaScadenzario = false;
  p.AggiornaPrimaNota = false;
  p.NotaDiCredito = true;
  p.DoppiaLunghezza = false;
  p.GestisciRitenuta = true;
  p.PercRitenuta = 20;
  p.PercContributi = 4;
  p.IvaContributi = 22;
  // Reading cuts this code to two characters, so a longer value here would make the comparison
  // fail.
  p.CodiceGaranzia = "GR";
  p.TestoGaranzia = "In garanzia";
  p.CodiceParziali = "PARZ";
  p.GestisciGaranzia = true;
  p.StampaParziali = true;
  p.AggiornaListiniPers = 2;
  p.GestisciListiniPers = 4;
  p.DatiTestata2Trasf = 3;
  p.AggListiniInStampa = true;
  p.GruppiSconto = 1;
  p.ScontoGruppo1 = 1;
  p.ScontoGruppo2 = 2;
  p.ScontoGruppo3 = 3.5;
  p.ScontoGruppo4 = -4;
  p.BolliPermille = 1.5;
  p.BolliSpesaAggiuntiva = 0.25;
  p.BolliFraseChiave = "esente";
  p.BolliAutomatici = true;
  p.PiuRigheDettaglio = true;
  p.RaggruppaDestinatari = true;
  p.SegnalaGiacenza = true;
  p.GestisciLotto = true;
  p.DigitaFinoAColonna = true;
  p.ModificaDocumenti = 2;
  p.StampaModulo6 = true;
  p.Moduli1Differite2Immediate = true;
  p.CalcoloSpeseVarie = 2;
  p.GestisciFasi = true;
  // A real copy: the global is cleared and filled again below, and a reference would end up
  // compared with itself.
  const RecParametriDocumento scritto = p;
  const std::string percorso = dati + "SysFatA.dat";
  ASSERT_TRUE(SalvaParametriDocumento(percorso));
  const std::string byte = ReadFileBytes(percorso);
  const std::vector<std::string> r = SplitLines(byte);
  ASSERT_EQ(r.size(), 209u);
  // Lines that show the forms: reals by code 26, texts with their blanks, reserved lines empty.
  EXPECT_EQ(r[3], FormattaNumero(26, false, 12345.678901));
  // Six decimals are kept, after a comma and not a point. Checking just the tail leaves the form
  // of the whole part to the formatter.
  EXPECT_EQ(r[3].substr(r[3].size() - 7), ",678901");
  EXPECT_EQ(r[5], "Domanda 0");
  EXPECT_EQ(r[6], "  risposta con blanks 0");
  EXPECT_EQ(r[10], "3");
  EXPECT_EQ(r[131], "1003");
  EXPECT_EQ(r[122], "");
  // Signs are kept and whole numbers carry no decimals, while 3.5 on the line before is written as
  // 3,5.
  EXPECT_EQ(r[161], "-4");
  EXPECT_EQ(r[160], "3,5");
  EXPECT_EQ(r[171], "0");
  EXPECT_EQ(r[172], "1");
  // Clears the record first, so that a field the reader skips cannot pass by still holding its old
  // value.
  AzzeraParametriDocumento();
  LeggiParametriDocumento(percorso);
  EXPECT_TRUE(ParametriDocumento == scritto);
  // Saving what was just read must give the same bytes, which shows that the text form loses
  // nothing of these values.
  ASSERT_TRUE(SalvaParametriDocumento(percorso));
  EXPECT_EQ(ReadFileBytes(percorso), byte);
  EXPECT_TRUE(Messaggi().empty());
}

TEST_F(SysFatTest, ABadNumberZeroesOnlyItsFieldAndIsReportedWithThePath) {
  Tipo(1);
  const std::string percorso = dati + "SysFatA.dat";
  // Lets the load produce a complete file, so that just the lines changed below differ from a
  // valid one.
  CaricaParametriTipo();
  std::vector<std::string> r = Righe("SysFatA.dat");
  r[1] = "2,50";        // SpeseBolli
  r[2] = "abc";         // SpeseVarie: bad
  // Digits followed by a letter spoil the whole number; the leading 1 is not used.
  r[107] = "1x";        // QuantitaIniziale: bad
  r[109] = "3";         // ColonnaFineDigitazione
  r[110] = "Fatt3";     // Modulo3: not "-" so no search
  WriteFileBytes(percorso, qortest::JoinLines(r));
  LeggiParametriDocumento(percorso);
  EXPECT_DOUBLE_EQ(ParametriDocumento.SpeseBolli, 2.5);
  EXPECT_DOUBLE_EQ(ParametriDocumento.SpeseVarie, 0);
  // The default of this line is 1, so the 0 shows that a bad number is zeroed and does not fall
  // back to the default.
  EXPECT_DOUBLE_EQ(ParametriDocumento.QuantitaIniziale, 0);
  EXPECT_EQ(ParametriDocumento.ColonnaFineDigitazione, 3);
  EXPECT_EQ(ParametriDocumento.Modulo3, "Fatt3");
  // Two bad numbers give one box: the error is reported for the file, not for each line.
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Dati numerici errati in: " + percorso});
}

TEST_F(SysFatTest, LongTextsAreCutWhenRead) {
  Tipo(1);
  const std::string percorso = dati + "SysFatA.dat";
  CaricaParametriTipo();
  std::vector<std::string> r = Righe("SysFatA.dat");
  // Limits shown here: 20 characters for the name and the captions, 45 for the answers, 2 for the
  // guarantee code. Longer texts lose their tail without a message.
  r[0] = std::string(30, 'N');
  r[5] = std::string(25, 'D');
  r[6] = std::string(50, 'R');
  r[147] = "ABCD";
  r[148] = std::string(300, 'T');  // a whole line of any length
  r[110] = "x";
  WriteFileBytes(percorso, qortest::JoinLines(r));
  LeggiParametriDocumento(percorso);
  EXPECT_EQ(ParametriDocumento.NomeDocumento, std::string(20, 'N'));
  EXPECT_EQ(ParametriDocumento.DatiTestataDoc[0].DidascaliaDato, std::string(20, 'D'));
  EXPECT_EQ(ParametriDocumento.DatiTestataDoc[0].RispostaPredefinita, std::string(45, 'R'));
  EXPECT_EQ(ParametriDocumento.CodiceGaranzia, "AB");
  EXPECT_EQ(ParametriDocumento.TestoGaranzia, std::string(300, 'T'));
}

// A short file keeps the defaults of the lines it lacks.
TEST_F(SysFatTest, AShortFileKeepsTheDefaultsOfTheMissingLines) {
  Tipo(2);
  const std::string percorso = dati + "SysDdtA.dat";
  // Just the first two lines exist. No call here sets defaults beforehand, so the reader has to
  // supply the rest itself.
  WriteFileBytes(percorso, "Bolla\r\n1\r\n");
  LeggiParametriDocumento(percorso);
  EXPECT_EQ(ParametriDocumento.NomeDocumento, "Bolla");
  EXPECT_DOUBLE_EQ(ParametriDocumento.SpeseBolli, 1);
  EXPECT_EQ(ParametriDocumento.ColonnaFineDigitazione, 6);
  // The default is 1 for kind 2 but 0 for kinds 3, 4 and 7, so the defaults taken are those of the
  // active kind.
  EXPECT_EQ(ParametriDocumento.ModificaDocumenti, 1);
  EXPECT_TRUE(Messaggi().empty());
}

// The layout search, one case a row: the files of the documents folder, the slots before, the
// slots after.
TEST_F(SysFatTest, LayoutSearch) {
  // File contents play no part, since every file holds a single x: the search goes by name. Rows
  // also show that the extension matches in any case and is dropped from the slot.
  struct Caso {
    const char* nome;
    // The kind selects names by their beginning: with kind 2, Ddt2 is taken while Fattura2 and
    // Ordine are passed over. Kinds 1 and 5 also look for a standard layout beginning with FAT083,
    // and kind 4 for one with PRE023; kind 2 has none, so FAT083.Pdp leaves its slots empty.
    int tipo;
    std::vector<std::string> file;
    // Both "-" and the name of a missing layout leave a slot open to the search. In the row with
    // Nessuno and fb, Fa goes to slot 2, fb stays as typed and is not offered twice, and the slots
    // left over become empty.
    std::vector<std::string> prima;  // slots 2 to 6
    // Names found by the search get a capital first letter and small letters after it, while a
    // standard layout keeps the case of its file. So FAT083 Standard gives "Fat083 standard" in
    // slot 2 and "FAT083 Standard" in slot 6. For kind 4 the standard goes to slot 2, where P1
    // would come first by name.
    std::vector<std::string> dopo;
    // True in the rows where the search put a layout in slots 2 to 5. Filling slot 6 with the
    // standard or emptying slots does not count: the row of kind 5 does both and expects false.
    bool risultato;
  } casi[] = {
      {"nessun modello", 1, {}, {"-", "-", "-", "-", "-"}, {"", "", "", "", ""}, false},
      {"un modello", 1, {"fattura2.pdp"}, {"-", "-", "-", "-", "-"}, {"Fattura2", "", "", "", ""}, true},
      // Listed by name, case ignored; the kind's own layout (slot 1) is never offered again.
      {"ordine per nome", 1, {"FB.Pdp", "fattura def.PDP", "Fa.pdp"}, {"-", "-", "-", "-", "-"},
       {"Fa", "Fb", "", "", ""}, true},
      {"altre lettere ignorate", 2, {"Fattura2.Pdp", "ddt2.Pdp", "Ordine.Pdp"}, {"-", "-", "-", "-", "-"},
       {"Ddt2", "", "", "", ""}, true},
      // A slot that names a missing layout is searched again; an existing one stays and is not
      // repeated.
      {"slot esistenti", 1, {"Fa.Pdp", "Fb.Pdp"}, {"Nessuno", "fb", "-", "", "-"}, {"Fa", "fb", "", "", ""}, true},
      {"standard fatture", 1, {"FAT083 Standard.Pdp", "Fz.Pdp"}, {"-", "-", "-", "-", "-"},
       {"Fat083 standard", "Fz", "", "", "FAT083 Standard"}, true},
      {"standard acquisti", 5, {"fat083x.pdp"}, {"Fat083x", "x", "x", "x", "x"},
       {"Fat083x", "", "", "", "fat083x"}, false},
      {"standard preventivi", 4, {"PRE023 Base.Pdp", "P1.Pdp"}, {"-", "-", "-", "-", "-"},
       {"PRE023 Base", "Pre023 base", "", "", ""}, true},
      {"ddt senza standard", 2, {"FAT083.Pdp"}, {"-", "-", "-", "-", "-"}, {"", "", "", "", ""}, false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // A new folder for each row, or the layouts of earlier rows would be found again.
    const std::string cartella = qortest::NewTempDir("modelli");
    Cartelle.CartellaDocumenti = cartella;
    for (const auto& f : c.file) WriteFileBytes(cartella + f, "x");
    Tipo(c.tipo);
    // Comes after the kind, because it sets slot 1, whose layout the search must leave out, and
    // before the slots, which it would overwrite.
    ImpostaParametriDefault();
    // Element i is slot i + 2. The pointers lead into the global record, so the same array sets
    // the slots before the search and reads them after it.
    std::string* slot[] = {&ParametriDocumento.Modulo2, &ParametriDocumento.Modulo3, &ParametriDocumento.Modulo4,
                           &ParametriDocumento.Modulo5, &ParametriDocumento.Modulo6};
    for (int i = 0; i < 5; ++i) *slot[i] = c.prima[i];
    EXPECT_EQ(CercaModelliStampa(true), c.risultato);
    std::vector<std::string> dopo;
    for (auto* s : slot) dopo.push_back(*s);
    EXPECT_EQ(dopo, c.dopo);
  }
}

// Once slots 2 and 3 are no longer "-", a load neither searches nor rewrites the file.
TEST_F(SysFatTest, ALoadWithSlotsSetNeitherSearchesNorRewrites) {
  Tipo(1);
  const std::string percorso = dati + "SysFatA.dat";
  CaricaParametriTipo();
  const std::string prima = ReadFileBytes(percorso);
  // This layout would fill slot 2 if a search ran, so the empty slot below proves that none did.
  Modello("Fattura2.Pdp");
  CaricaParametriTipo();
  EXPECT_EQ(ParametriDocumento.Modulo2, "");
  EXPECT_EQ(ReadFileBytes(percorso), prima);
}

TEST_F(SysFatTest, TheFirstLoadTakesSlotOnesCaptions) {
  Tipo(1);
  std::vector<std::string> chiesti;
  // Stands in for the service that reads the field names of a layout. It writes straight into the
  // global record, as the load expects to find the captions there.
  ServiziStampaDoc.CaricaNomiCampiModello = [&](const std::string& nome, const std::string& est) {
    chiesti.push_back(nome + "." + est);
    ParametriDocumento.DatiTestataDoc[0].DidascaliaDato = "Vettore";
  };
  CaricaParametriTipo();
  // Asked once, for slot 1 alone, with name and extension passed separately.
  EXPECT_EQ(chiesti, std::vector<std::string>{"Fattura Def.Pdp"});
  // The caption is already in the file, so the service must be called before the defaults are
  // written.
  EXPECT_EQ(Righe("SysFatA.dat")[5], "Vettore");
}

// A file that cannot be written leaves the old one whole, and the load's write-back reports it
// once in a run.
TEST_F(SysFatTest, AFileThatCannotBeWrittenIsReportedOnce) {
  Tipo(1);
  // A folder in the file's place: nothing can be put there, by any user.
  const std::string percorso = dati + "SysFatA.dat";
  ForceDirectories(percorso);
  CaricaParametriTipo();
  // The file is still missing, so this load tries to write again; the single message below shows
  // that the repeat stays silent.
  CaricaParametriTipo();
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Impossibile salvare il file " + percorso});
  EXPECT_TRUE(DirectoryExists(percorso));
  // Saving returns false when the folder does not exist. It runs after the message check, so that
  // check covers the loads alone.
  EXPECT_FALSE(SalvaParametriDocumento(dati + "manca/SysFatA.dat"));
  // A failed write does not harm the record in memory: the defaults of the kind are still there to
  // work with.
  EXPECT_EQ(ParametriDocumento.NomeDocumento, "Fattura");
}

// ---------------------------------------------------------------------------------------------
// E-mail texts

std::string FileEmail(const std::vector<std::string>& testa, int vuote, bool marcatore,
                      const std::vector<std::string>& corpo, bool chiusura) {
  // Lays out a file as the reader expects it: header lines, filler, marker, body, closing marker.
  // The marker can be left out at either end to try incomplete files.
  std::vector<std::string> r = testa;
  for (int i = 0; i < vuote; ++i) r.push_back("");
  if (marcatore) r.push_back(MarcatoreEmailDoc);
  for (const auto& s : corpo) r.push_back(s);
  if (chiusura) r.push_back(MarcatoreEmailDoc);
  // Text past the closing marker. It must not reach the body, except in the row without a closing
  // marker, where the body runs to the end of the file.
  r.push_back("dopo la chiusura");
  return qortest::JoinLines(r);
}

TEST_F(SysFatTest, EmailTextsAreRead) {
  // The six header lines are subject, copy switch, copy address, blind copy switch, blind copy
  // address and recipient. In the second row " 0" counts as on, because the blank makes it differ
  // from "0".
  struct Caso {
    const char* nome;
    std::string file;
    bool cc, ccn;
    std::vector<std::string> corpo;
  } casi[] = {
      {"ordinario", FileEmail({"Ogg", "1", "a@b.it", "0", "c@d.it", "dest"}, 60, true, {"{\\rtf1", "x}"}, true), true,
       false, {"{\\rtf1", "x}"}},
      // Only an exact "0" is off: an empty line (or anything else) is on.
      {"cc vuoto", FileEmail({"Ogg", "", "", " 0", "", ""}, 60, true, {"b"}, true), true, true, {"b"}},
      {"senza chiusura", FileEmail({"Ogg", "0", "", "0", "", ""}, 2, true, {"b1", "b2"}, false), false, false,
       {"b1", "b2", "dopo la chiusura"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    WriteFileBytes(dir + "RisFatDatiEmail.dat", c.file);
    // Receives the subject and the body; the switches have to be checked in EmailDoc.
    RecTestiEmail t;
    EXPECT_TRUE(LeggiTestiEmail(dir + "RisFatDatiEmail.dat", t));
    EXPECT_EQ(t.Oggetto, "Ogg");
    EXPECT_EQ(EmailDoc.EmailCcAttivo, c.cc);
    EXPECT_EQ(EmailDoc.EmailCcnAttivo, c.ccn);
    EXPECT_EQ(t.RigheCorpo, c.corpo);
    // Set whenever the body came from a file, even for the plain "b"; the built-in default texts
    // leave it false.
    EXPECT_TRUE(t.CorpoRtf);
  }
  WriteFileBytes(dir + "e.dat", FileEmail({"Ogg", "1", "a@b.it", "1", "c@d.it", "dest"}, 0, true, {}, true));
  RecTestiEmail t;
  LeggiTestiEmail(dir + "e.dat", t);
  EXPECT_EQ(EmailDoc.EmailCc, "a@b.it");
  EXPECT_EQ(EmailDoc.EmailCcn, "c@d.it");
  EXPECT_EQ(EmailDoc.EmailDestinatario, "dest");
}

// Without a marker among lines 7 to 1,007 the body starts at line 1,008.
TEST_F(SysFatTest, EmailBodyWithoutMarkerStartsAfterLine1007) {
  std::vector<std::string> r = {"Ogg", "1", "", "1", "", ""};
  for (int n = 7; n <= 1007; ++n) r.push_back("r" + std::to_string(n));
  r.push_back("r1008");
  r.push_back(MarcatoreEmailDoc);
  r.push_back("r1010");
  WriteFileBytes(dir + "e.dat", qortest::JoinLines(r));
  RecTestiEmail t;
  LeggiTestiEmail(dir + "e.dat", t);
  EXPECT_EQ(t.RigheCorpo, std::vector<std::string>{"r1008"});
  // The marker as line 1,007 is still found.
  r[1006] = MarcatoreEmailDoc;
  WriteFileBytes(dir + "e.dat", qortest::JoinLines(r));
  // The same object is used again: each read replaces the body lines and does not add to them.
  LeggiTestiEmail(dir + "e.dat", t);
  EXPECT_EQ(t.RigheCorpo, std::vector<std::string>{"r1008"});
  r[1006] = "x";
  r[1005] = MarcatoreEmailDoc;
  WriteFileBytes(dir + "e.dat", qortest::JoinLines(r));
  LeggiTestiEmail(dir + "e.dat", t);
  EXPECT_EQ(t.RigheCorpo, (std::vector<std::string>{"x", "r1008"}));
}

TEST_F(SysFatTest, MissingEmailFileGivesTheKindsDefaults) {
  // The default body takes its signature and the firm's name from these settings, so they are set
  // before any text is asked for.
  ParametriSys.FirmaLettere1 = "Mario";
  OpzioniComuni.DatiIntestatario[0] = "Ditta Srl";
  struct Caso {
    int tipo;
    const char* oggetto;
    const char* frase;
  } casi[] = {
      {1, "Invio Fattura in Pdf", "Con la presente Le invio in allegato il documento relativo al Suo ultimo acquisto."},
      {2, "Invio Ddt in Pdf", "Con la presente Le invio in allegato il documento relativo al Suo ultimo acquisto."},
      {3, "Invio Ordine in Pdf", "Con la presente Le invio in allegato il documento relativo al Suo ultimo acquisto."},
      {4, "Invio Preventivo in Pdf", "Con la presente Le invio in allegato il Preventivo da Lei richiesto."},
      {5, "Invio Fattura in Pdf",
       "Con la presente Le invio in allegato il riepilogo del documento relativo al nostro ultimo acquisto."},
      {6, "Invio Ddt in Pdf",
       "Con la presente Le invio in allegato il riepilogo del documento relativo al nostro ultimo acquisto."},
      {7, "Invio Ordine in Pdf", "Con la presente Le invio in allegato il nostro ordine di acquisto."},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.tipo);
    Tipo(c.tipo);
    RecTestiEmail t;
    // False means that no file was read, yet the object is filled with usable texts, so a caller
    // may show them either way.
    EXPECT_FALSE(LeggiTestiEmail(CreaNomeDatiEmailDoc(), t));
    EXPECT_EQ(t.Oggetto, c.oggetto);
    EXPECT_FALSE(t.CorpoRtf);
    // The empty lines belong to the text and are compared too.
    const std::vector<std::string> attese = {"Gentile Cliente,", c.frase, "", "Cordiali saluti.", "Mario", "", "", "",
                                             "__________________________", "Ditta Srl", "", "", "", "", "", "", ""};
    EXPECT_EQ(t.RigheCorpo, attese);
  }
  // Replaces the word Preventivo in both the subject and the sentence of kind 4. Set after the
  // loop, whose row for kind 4 expects the usual word.
  OpzioniComuni.TitoloPreventivi = "Offerta";
  Tipo(4);
  RecTestiEmail t;
  LeggiTestiEmail(CreaNomeDatiEmailDoc(), t);
  EXPECT_EQ(t.Oggetto, "Invio Offerta in Pdf");
  EXPECT_EQ(t.RigheCorpo[1], "Con la presente Le invio in allegato il Offerta da Lei richiesto.");
}

TEST_F(SysFatTest, EmailTextsSavedAndReadBackAreEqual) {
  Tipo(1);
  TRichEdit corpo;
  // Accented letters and the euro sign are there to show that they survive the way through the
  // file.
  corpo.Text = "Gentile Cliente,\r\nàèìòù € prova\r\nCordiali saluti.";
  TFont grassetto = corpo.Font;
  grassetto.Style = fsBold;
  corpo.SelStart = 0;
  // Seven characters from the start are the word Gentile, which alone becomes bold.
  corpo.SelLength = 7;
  corpo.SetSelFont(grassetto);
  const std::string percorso = CreaNomeDatiEmailDoc();
  // After the path come subject, copy, blind copy and recipient, then the two switches in the same
  // order as their addresses.
  ASSERT_TRUE(SalvaDatiEmail(percorso, "Oggetto", "cc@x.it", "ccn@x.it", "", true, false, corpo));
  const std::vector<std::string> r = qortest::ReadLines(percorso);
  ASSERT_GE(r.size(), 69u);
  EXPECT_EQ(r[0], "Oggetto");
  EXPECT_EQ(r[1], "1");
  EXPECT_EQ(r[3], "0");
  EXPECT_EQ(r[5], "");
  for (int i = 6; i < 66; ++i) EXPECT_EQ(r[i], "") << i;
  EXPECT_EQ(r[66], MarcatoreEmailDoc);
  EXPECT_EQ(r.back(), MarcatoreEmailDoc);
  EXPECT_EQ(r[67].rfind("{\\rtf", 0), 0u);

  TEdit oggetto;
  TRichEdit letto;
  LeggiDatiEmail(percorso, oggetto, letto);
  EXPECT_EQ(oggetto.Text(), "Oggetto");
  EXPECT_EQ(letto.Text(), corpo.Text());
  // Equal text would not reveal a lost bold, so the paragraphs are compared as well.
  EXPECT_EQ(letto.Paragraphs(), corpo.Paragraphs());
  EXPECT_TRUE(EmailDoc.EmailCcAttivo);
  EXPECT_FALSE(EmailDoc.EmailCcnAttivo);
  EXPECT_EQ(EmailDoc.EmailCc, "cc@x.it");
  // The address is kept although its switch is off, so turning the blind copy on again does not
  // need it typed anew.
  EXPECT_EQ(EmailDoc.EmailCcn, "ccn@x.it");
  // No work file is left in the program folder.
  EXPECT_FALSE(FileExists(dir + "Temp.rtf"));
  EXPECT_FALSE(FileExists(dir + "Temp.txt"));
  // A blank path writes nothing.
  EXPECT_FALSE(SalvaDatiEmail(" ", "x", "", "", "", false, false, corpo));
}

}  // namespace
