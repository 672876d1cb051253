/*
 * Checks the functions that derive everything about the current document from a few globals:
 * names, colours, file names, keys, lock slots and captions. Nearly all inputs travel through
 * shared state (DocAttivo for kind, year and number, Bollettari for the series of each kind,
 * TestataDoc and ParametriDocumento for the header) rather than through arguments, so a test sets
 * the globals first and then calls the readers. The active series is stored in a table chosen by
 * the current kind, which makes the order of kind and series matter. Values set earlier in a test
 * stay in force for its later checks, and the fixture resets them between tests.
 */
#include "archive/qoglFatt.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/ui/Forms.h"
#include "support/SlotInfoMu.h"
#include "support/TestEnv.h"

namespace {

// Gives each test a known start: customers archive number 1, suppliers archive number 2, documents
// folder "Dati" under the test's directory and year 2024. The expected file names below depend on
// these, as in "FT24A1.KEY", where 24 is the year and 1 the customers archive.
class DocTest : public qortest::QorTest {
 protected:
  // The base class goes first because dir is needed for the documents folder. The three resets
  // come before the assignments, which they would otherwise wipe.
  void SetUp() override {
    QorTest::SetUp();
    AzzeraStatoGlobale();
    AzzeraStatoDocumenti();
    AzzeraStatoArchivi();
    ArchClienti = new RecArchivio;
    ArchClienti->NUMARCH = 1;
    ArchFornitori = new RecArchivio;
    ArchFornitori->NUMARCH = 2;
    Cartelle.CartellaDocumenti = dir + "Dati";
    DocAttivo.AnnoLavoro = 2024;
  }
  // Undoes the setup in reverse order, with the base class last, so that no kind, series or
  // archive leaks into the next test through the globals.
  void TearDown() override {
    AzzeraStatoArchivi();
    AzzeraStatoDocumenti();
    AzzeraStatoGlobale();
    QorTest::TearDown();
  }
  // Kind and series of the current document.
  static void Tipo(TipoDocumento tipo, int serie = 0) {
    // The kind must be set before the series: ImpostaBollettario writes into the table of the kind
    // current at that moment, so the opposite order would change another kind's series.
    DocAttivo.TipoDocAttivo = tipo;
    ImpostaBollettario(serie);
  }
  std::string Doc(const std::string& nome) { return dir + "Dati/" + nome; }
};

}  // namespace

TEST_F(DocTest, EveryKindDerivesItsNamesFilesAndLocks) {
  // One row holds all the fixed answers for a kind. Kinds 3 and 4 share the lock base 160, and
  // kind 30 repeats the row of kind 1 in full.
  struct Caso {
    TipoDocumento tipo;
    const char* prefisso;
    char lettera;
    const char* breve;
    const char* nome;
    const char* codice;
    const char* chiave;
    int indice;
    int base;
    const char* sys;
    TColor colore;
  } casi[] = {
      {1, "FT", 'F', "Fatture", "Fatture di Vendita", "RisFat", "KeyFat", 2, 70, "SysFat", 0xFFFFFF},
      {2, "DT", 'D', "DdT", "DdT di Vendita", "RisDdT", "KeyDdT", 1, 100, "SysDdt", 0xE8FFFF},
      {3, "OC", 'O', "Ordini", "Ordini Clienti", "RisOrC", "KeyOrC", 6, 160, "SysOrCl", 0xD3EFE1},
      {4, "PR", 'P', "Preventivi", "Preventivi", "RisPre", "KeyPre", 0, 160, "SysPre", 0xD3EFE1},
      {5, "FF", 'F', "Fatture", "Fatture di Acquisto", "RisDoF", "KeyDoF", 3, 310, "SysFatFo", 0xFBF0E6},
      {6, "DF", 'D', "DdT", "DdT di Acquisto", "RisDFo", "KeyDFo", 4, 340, "SysDdtFo", 0xFBF0E6},
      {7, "OF", 'O', "Ordini", "Ordini Fornitori", "RisOrF", "KeyOrF", 5, 370, "SysOrFo", 0xFBF0E6},
      {30, "FT", 'F', "Fatture", "Fatture di Vendita", "RisFat", "KeyFat", 2, 70, "SysFat", 0xFFFFFF},
  };
  DocAttivo.AnnoLavoro = 2025;  // 2025 mod 3 = 0: the slot of series A is the base
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.tipo);
    Tipo(c.tipo);
    EXPECT_EQ(LeggiPrefissoFileDoc(), c.prefisso);
    EXPECT_EQ(LeggiLetteraTipoDoc(), c.lettera);
    EXPECT_EQ(LeggiNomeBreveTipo(), c.breve);
    EXPECT_EQ(LeggiNomeTipoDoc(), c.nome);
    EXPECT_EQ(LeggiCodiceTipoDoc(), c.codice);
    EXPECT_EQ(LeggiCodiceChiaveTipo(), c.chiave);
    EXPECT_EQ(LeggiIndiceTipoDoc(), c.indice);
    EXPECT_EQ(CalcolaSlotDocumenti(), c.base);
    // Tipo left the series at 0, hence the letter A in the expected name. This function takes the
    // kind as an argument, so the same kind is passed again.
    EXPECT_EQ(CreaNomeFileSysDoc(c.tipo), Doc(std::string(c.sys) + "A.dat"));
    EXPECT_EQ(LeggiColoreTipoDoc(), c.colore);
  }
  // No kind of the table reports anything.
  EXPECT_TRUE(ModalDriver::Shown().empty());
}

// Checks membership of the kind sets, including values that belong to none. Kind 257 is there
// because its low byte is 1: a membership test that cut the kind to eight bits would take it for a
// sales invoice.
TEST_F(DocTest, KindSets) {
  // tipo, vendita, acquisto, destinazione, filtro "|"
  struct Caso {
    TipoDocumento tipo;
    bool vendita, acquisto, destinazione, filtro;
  } casi[] = {
      {0, false, false, false, false}, {1, true, false, true, false},   {2, true, false, true, false},
      {3, true, false, true, false},   {4, true, false, true, false},   {5, false, true, false, false},
      {6, false, true, true, true},    {7, false, true, true, true},    {8, false, false, false, false},
      {30, false, false, false, false}, {256 + 1, false, false, false, false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.tipo);
    DocAttivo.TipoDocAttivo = c.tipo;
    EXPECT_EQ(DocumentoVendita(), c.vendita);
    EXPECT_EQ(DocumentoAcquisto(), c.acquisto);
    EXPECT_EQ(DocumentoConDestinazione(), c.destinazione);
    // Kinds 6 and 7 blank a text that contains "|", while the other kinds return it unchanged. The
    // next check shows that a text without the bar passes for every kind in the table.
    EXPECT_EQ(FiltraTestoDestinazione("Via Roma|2"), c.filtro ? "" : "Via Roma|2");
    EXPECT_EQ(FiltraTestoDestinazione("Via Roma 2"), "Via Roma 2");
    // The choice has only two outcomes, so kinds that are neither sale nor purchase, such as 0, 8
    // and 30, get the second text too.
    EXPECT_EQ(ScegliTestoPerTipo("V", "A"), c.vendita ? "V" : "A");
  }
  DocAttivo.TipoDocAttivo = 5;
  // The sets overlap: kind 5 is both an invoice and a document numbered by the supplier, yet it
  // stays out of the sequence check. Likewise kind 4 below counts among the orders.
  EXPECT_TRUE(TipoDocInInsieme(TipiDocFatture) && TipoDocInInsieme(TipiDocNumeroFornitore));
  EXPECT_FALSE(TipoDocInInsieme(TipiDocControlloSequenza) || TipoDocInInsieme(TipiDocOrdini));
  DocAttivo.TipoDocAttivo = 4;
  EXPECT_TRUE(TipoDocInInsieme(TipiDocOrdini));
  EXPECT_FALSE(TipoDocInInsieme(TipiDocDdt));
}

// Kind 30 uses the series table, names, files and lock slots of kind 1, but DocumentoVendita is
// false for it. Code that must cover both kinds cannot rely on the set test alone.
TEST_F(DocTest, CounterSaleIsASalesInvoiceOutsideTheSets) {
  Tipo(1, 2);
  Bollettari[2].BollettarioPredefinito = 3;
  DocAttivo.TipoDocAttivo = 30;
  // Same series table as kind 1.
  EXPECT_EQ(LeggiBollettario(), 2);
  EXPECT_EQ(LeggiBollettarioPredefinito(), 3);
  EXPECT_EQ(LeggiNomeBollettario(1), "Note di Credito");
  EXPECT_EQ(CreaNomeFileDoc("TST", false), Doc("FT24C1.TST"));
  // Base 70, plus three slots for each series before C, plus the year's remainder: 70 + 6 + 2 =
  // 78.
  EXPECT_EQ(CalcolaSlotDocumenti(), 70 + 3 * 2 + 2024 % 3);
  EXPECT_EQ(LeggiNomeDocumento(0), "Fattura");
  EXPECT_EQ(LeggiNomeDocumentoReso(), "Nota di Credito");
  // Kind 30 has the letter X in place of a digit. The other kinds tried append their number, as in
  // "ED1", and kind 0 gives "ED0".
  EXPECT_EQ(CreaSiglaEsportazione(), "EDX");
  EXPECT_FALSE(DocumentoVendita());
  // Written while kind 30 is active and read back under kind 1, which proves that the two share
  // one table in both directions.
  ImpostaBollettario(4);
  DocAttivo.TipoDocAttivo = 1;
  EXPECT_EQ(LeggiBollettario(), 4);
  EXPECT_EQ(CreaSiglaEsportazione(), "ED1");
  DocAttivo.TipoDocAttivo = 0;
  EXPECT_EQ(CreaSiglaEsportazione(), "ED0");
}

TEST_F(DocTest, QuoteNamesFollowTheUsersTitle) {
  Tipo(4);
  EXPECT_EQ(LeggiNomeDocumento(0), "Preventivo");
  // Once set, the user's title replaces the short, the full and the singular name alike. It is
  // used as typed, so the singular form also reads "Offerte".
  OpzioniComuni.TitoloPreventivi = "Offerte";
  EXPECT_EQ(LeggiNomeBreveTipo(), "Offerte");
  EXPECT_EQ(LeggiNomeTipoDoc(), "Offerte");
  EXPECT_EQ(LeggiNomeDocumento(0), "Offerte");
}

// The singular name takes the sub-type as an argument, while the full name reads it from
// TestataDoc. For kind 5, sub-types 2 and 10 mean deferred and 3 and 11 immediate; sub-type 0
// answers "Ordine" in the singular but "Differita" in the full name.
TEST_F(DocTest, SingularNamesAndSubTypes) {
  struct Caso {
    TipoDocumento tipo;
    int sottoTipo;
    const char* nome;
  } casi[] = {
      {1, 0, "Fattura"},  {2, 0, "Ddt"},     {6, 0, "Ddt"},
      {3, 0, "Ordine"},   {7, 0, "Ordine"},  {5, 0, "Ordine"},
      {5, 1, "Ddt acquisto"}, {5, 2, "Fattura Differita"}, {5, 10, "Fattura Differita"},
      {5, 3, "Fattura Immediata"}, {5, 11, "Fattura Immediata"}, {5, 4, "Fattura"},
  };
  for (const Caso& c : casi) {
    DocAttivo.TipoDocAttivo = c.tipo;
    EXPECT_EQ(LeggiNomeDocumento(c.sottoTipo), c.nome) << c.tipo << " " << c.sottoTipo;
  }
  // The full name of invoices carries the header's sub-type.
  struct Completo {
    TipoDocumento tipo;
    uint8_t sottoTipo;
    const char* nome;
  } completi[] = {
      {1, 11, "Fatture di Vendita Immediata"}, {1, 10, "Fatture di Vendita Differita"},
      {5, 3, "Fatture di Acquisto Immediata"}, {5, 2, "Fatture di Acquisto Differita"},
      {5, 0, "Fatture di Acquisto Differita"}, {2, 11, "DdT di Vendita"},
  };
  for (const Completo& c : completi) {
    DocAttivo.TipoDocAttivo = c.tipo;
    // The row for kind 2 with sub-type 11 shows that a sub-type left in the header adds nothing to
    // the name of a kind that is not an invoice.
    TestataDoc.SottoTipo = c.sottoTipo;
    EXPECT_EQ(LeggiNomeTipoDocCompleto(), c.nome);
  }
  for (TipoDocumento t : {1u, 5u}) {
    DocAttivo.TipoDocAttivo = t;
    EXPECT_EQ(LeggiNomeDocumentoReso(), "Nota di Credito");
  }
  for (TipoDocumento t : {2u, 6u}) {
    DocAttivo.TipoDocAttivo = t;
    EXPECT_EQ(LeggiNomeDocumentoReso(), "DdT di Reso");
  }
  for (TipoDocumento t : {3u, 4u, 7u}) {
    DocAttivo.TipoDocAttivo = t;
    EXPECT_EQ(LeggiNomeDocumentoReso(), "");
  }
  EXPECT_EQ(LeggiTitoloImportoIva(true), "Importo iva c.");
  EXPECT_EQ(LeggiTitoloImportoIva(false), "Importo iva e.");
}

TEST_F(DocTest, SeriesLettersAndIndexes) {
  struct Lettera {
    int n;
    char lettera;
  } lettere[] = {{0, 'A'}, {1, 'B'}, {4, 'E'}, {5, 'F'}, {6, 'A'}, {-1, 'A'}, {99, 'A'}};
  // Indexes 0 to 5 give A to F, and anything outside, negative or too large, falls back to A.
  for (const Lettera& l : lettere) EXPECT_EQ(CalcolaLetteraBollettario(l.n), l.lettera) << l.n;

  // Only the first character counts, in either case. Characters before A give 0 and those after F
  // give 5, unlike an index above 5, which falls back to 0. The byte E0 must count as above F;
  // compared as a signed char it would be negative and give 0.
  struct Indice {
    const char* testo;
    int indice;
  } indici[] = {{"", 0}, {" ", 0}, {"1", 0}, {"A", 0}, {"b", 1}, {"c", 2},   {"Cxx", 2},
                {"F", 5}, {"f", 5}, {"G", 5}, {"Z", 5}, {"z", 5}, {"\xE0", 5}};
  for (const Indice& i : indici) {
    EXPECT_EQ(CalcolaIndiceBollettario(i.testo), i.indice) << i.testo;
    // Normalising a text equals converting it to an index and back, so "Z" becomes "F" and "1"
    // becomes "A".
    EXPECT_EQ(NormalizzaLetteraBollettario(i.testo), std::string(1, CalcolaLetteraBollettario(i.indice)));
  }

  // A series set out of range reads back as series A, whose letter it has; files and lock agree
  // with it.
  Tipo(1, 7);
  // The setter stores the value as given, without a range check. The correction happens on
  // reading, so code that reads the field directly must expect values such as 7.
  EXPECT_EQ(Bollettari[2].BollettarioAttivo, 7);
  EXPECT_EQ(LeggiBollettario(), 0);
  EXPECT_EQ(LeggiLetteraBollettario(), 'A');
  EXPECT_EQ(CreaNomeFileDoc("KEY", false), Doc("FT24A1.KEY"));
  EXPECT_EQ(CalcolaSlotDocumenti(), 70 + 2024 % 3);
  Tipo(1, -3);
  EXPECT_EQ(LeggiBollettario(), 0);
  EXPECT_EQ(LeggiLetteraBollettario(), 'A');
  // The result is the position of the kind's table in Bollettari, not the series just set; here
  // both happen to be 2.
  EXPECT_EQ(ImpostaBollettario(2), 2);  // the kind's table index
}

TEST_F(DocTest, SingleAndMultipleSeriesTexts) {
  // Kind 2 keeps its series data in Bollettari[1], the table changed directly below.
  Tipo(2, 0);
  EXPECT_EQ(FormattaSuffissoBollettario(), "");
  // With several series in use this form shows even series A, while the suffix above and the bare
  // letter below leave A out.
  EXPECT_EQ(FormattaBollettarioMulti(), "/A");
  EXPECT_EQ(LeggiLetteraBollettarioMulti(), "");
  EXPECT_EQ(FormattaNomeBollettarioDoc(), " (bollettario A)");
  Bollettari[1].NomiBollettari[3] = "Magazzino 2";
  Bollettari[1].BollettarioPredefinito = 9;
  ImpostaBollettario(3);
  EXPECT_EQ(FormattaSuffissoBollettario(), "/D");
  EXPECT_EQ(FormattaBollettarioMulti(), "/D");
  EXPECT_EQ(LeggiLetteraBollettarioMulti(), "D");
  EXPECT_EQ(FormattaNomeBollettarioDoc(), " (bollettario Magazzino 2)");
  // A default of 9 is limited to the last series, 5. The active series behaves differently: out of
  // range it reads as 0.
  EXPECT_EQ(LeggiBollettarioPredefinito(), 5);
  EXPECT_FALSE(BollettarioUnico());

  // Single-series use forces the default to 0 and empties the "multi" texts, but leaves the active
  // series at 3. That is why the plain suffix still gives "/D".
  Bollettari[1].BollettarioUnicoOk = true;
  EXPECT_TRUE(BollettarioUnico());
  EXPECT_EQ(LeggiBollettarioPredefinito(), 0);
  EXPECT_EQ(FormattaSuffissoBollettario(), "/D");  // by the current series alone
  EXPECT_EQ(FormattaBollettarioMulti(), "");
  EXPECT_EQ(LeggiLetteraBollettarioMulti(), "");
  EXPECT_EQ(FormattaNomeBollettarioDoc(), "");

  // Names: blank ones are shown by their letter; the sales invoices ship with three names.
  Tipo(1);
  // The literal is split after \x92 because a hex escape takes in every hex digit that follows:
  // joined, the letters "Acc" of "Acconto" would become part of the escape.
  const char* nomi[] = {"Fatture", "Note di Credito", "con Rit. d\x92" "Acconto", "D", "E", "F"};
  for (int n = 0; n < 6; ++n) EXPECT_EQ(LeggiNomeBollettario(n), nomi[n]);
  // A name made only of spaces counts as blank and is replaced by the letter.
  Bollettari[2].NomiBollettari[1] = "   ";
  EXPECT_EQ(LeggiNomeBollettario(1), "B");
  EXPECT_EQ(LeggiNomeBollettario(8), "Fatture");  // out of range: series A, as its letter
  // Resetting the names brings back the preset ones instead of leaving blanks. Kind 7 has no
  // preset names, so its series 0 shows as "A".
  AzzeraNomiBollettari();
  EXPECT_EQ(LeggiNomeBollettario(1), "Note di Credito");
  Tipo(7);
  EXPECT_EQ(LeggiNomeBollettario(0), "A");
}

// Plays a second window that changes kind, year, number and series between saving and restoring.
// The restore must bring back all four, with the series going into the table of the saved kind.
TEST_F(DocTest, ContextIsSavedAndRestored) {
  Tipo(3, 4);
  DocAttivo.AnnoLavoro = 2023;
  DocAttivo.NumDocAttivo = 17;
  RecContestoDoc c;
  SalvaContestoDoc(c);
  EXPECT_EQ(c.Tipo, 3u);
  EXPECT_EQ(c.Anno, 2023);
  EXPECT_EQ(c.Bollettario, 4);
  EXPECT_EQ(c.Numero, 17);
  Tipo(5, 1);
  DocAttivo.AnnoLavoro = 2020;
  DocAttivo.NumDocAttivo = 2;
  ImpostaBollettario(1);
  DocAttivo.TipoDocAttivo = 3;
  ImpostaBollettario(0);  // the other window changed the series of kind 3 as well
  DocAttivo.TipoDocAttivo = 5;
  RipristinaContestoDoc(c);
  EXPECT_EQ(DocAttivo.TipoDocAttivo, 3u);
  EXPECT_EQ(DocAttivo.AnnoLavoro, 2023);
  EXPECT_EQ(DocAttivo.NumDocAttivo, 17);
  // Series 4 has to return to kind 3 although kind 5 was active when the restore began, so the
  // kind must be back in force before the series is written.
  EXPECT_EQ(LeggiBollettario(), 4);
  DocAttivo.TipoDocAttivo = 5;
  EXPECT_EQ(LeggiBollettario(), 1);  // the other kind's series is left alone
}

TEST_F(DocTest, DocumentFileNames) {
  Tipo(1);
  EXPECT_EQ(CreaNomeFileDoc("TST", false), Doc("FT24A1.TST"));
  EXPECT_EQ(CreaNomeFileDoc("TST", true), Doc("FT24A1.TS_"));
  struct Gemello {
    // The twin's extension is the first two characters of the original plus an underscore: "KEY"
    // becomes "KE_", and the two-letter "NI" becomes "NI_" as well.
    const char* est;
    const char* gemello;
  } gemelli[] = {{"KEY", "KE_"}, {"DTT", "DT_"}, {"NID", "NI_"}, {"DAT", "DA_"}, {"NI", "NI_"}};
  for (const Gemello& g : gemelli)
    EXPECT_EQ(CreaNomeFileDoc(g.est, true), Doc(std::string("FT24A1.") + g.gemello)) << g.est;

  // Purchase kinds are named after the suppliers archive.
  Tipo(5, 1);
  // Only the last two digits of the year enter the name, so 2000 gives "00" and 2109 below gives
  // "09"; years a century apart would share a name.
  DocAttivo.AnnoLavoro = 2000;
  EXPECT_EQ(CreaNomeFileDoc("KEY", false), Doc("FF00B2.KEY"));
  // The short form stops at the series letter and omits the archive number.
  EXPECT_EQ(FormattaSiglaFileDoc(), "->FF00B");
  Tipo(6, 5);
  DocAttivo.AnnoLavoro = 2109;
  EXPECT_EQ(CreaNomeFileDoc("DTT", true), Doc("DF09F2.DT_"));
  Tipo(4, 2);
  // The archive number is written in full, not cut to one digit. The year 2109 is still in force
  // from the previous case, hence "09".
  ArchClienti->NUMARCH = 12;
  EXPECT_EQ(CreaNomeFileDoc("TST", false), Doc("PR09C12.TST"));

  // The parameters file takes the kind of the argument and the current kind's series.
  Tipo(1, 1);
  EXPECT_EQ(CreaNomeFileSysDoc(3), Doc("SysOrClB.dat"));
  // This file lies in dir itself, outside "Dati", and its name carries neither year nor series.
  EXPECT_EQ(CreaNomeDatiEmailDoc(), dir + "RisFatDatiEmail.dat");
  EXPECT_EQ(CreaNomeTabellaFasi(), "Fasi_RisFat");
  // The number is padded to two digits, and the series letter follows only when several series are
  // in use and the current one is not A. The two checks below remove one condition each.
  EXPECT_EQ(CreaNomeTabellaDoc(3), "RisFat03B.tab");
  Bollettari[2].BollettarioUnicoOk = true;
  EXPECT_EQ(CreaNomeTabellaDoc(12), "RisFat12.tab");
  ImpostaBollettario(0);
  Bollettari[2].BollettarioUnicoOk = false;
  EXPECT_EQ(CreaNomeTabellaDoc(3), "RisFat03.tab");
}

TEST_F(DocTest, DocumentKeysAndPrintNames) {
  Tipo(1);
  DocAttivo.NumDocAttivo = 15;
  // The key joins the kind's code, the four-digit year, the series letter and the number without
  // padding. The form below is the same without the code.
  EXPECT_EQ(CreaChiaveDocumento(), "KeyFat2024A15");
  EXPECT_EQ(FormattaAnnoSerieNumero(), "2024A15");
  EXPECT_EQ(UnisciNumeriTesto("/", 7, -3), "7/-3");
  Tipo(7, 2);
  DocAttivo.NumDocAttivo = 1234;
  EXPECT_EQ(CreaChiaveDocumento(), "KeyOrF2024C1234");

  Tipo(1, 1);
  TestataDoc.NomeDocumento = "Fattura accompagnat.";
  TestataDoc.NumeroDoc = 7;
  // The client's accented letters stay, plain: the PDF and the mail's attachment are named so.
  TestataDoc.NomeDestinatario = "Caffè Società & C. s.r.l.";
  // Characters such as "." and "&" are dropped without closing the gap, hence the two blanks
  // before "C". A short number is preceded by extra blanks, here four in all before "07".
  EXPECT_EQ(CreaNomeFileStampa(false), "Fattura accompagnat 2024 B    07 Caffe Societa  C srl");
  // The flag adds the series letter after the number, besides the one that follows the year.
  EXPECT_EQ(CreaNomeFileStampa(true), "Fattura accompagnat 2024 B    07-B Caffe Societa  C srl");
  // The text number now replaces the numeric one and loses its slash, which could not stand in a
  // file name. Year 5 is padded to "05".
  ParametriDocumento.NumeroAlfanumerico = true;
  TestataDoc.NumeroDocTesto = "AB/123456";
  DocAttivo.AnnoLavoro = 5;
  EXPECT_EQ(CreaNomeFileStampa(false), "Fattura accompagnat 05 B AB123456 Caffe Societa  C srl");
}

// The slot is the kind's base plus 3 times the series plus the year modulo 3. For kind 1, series 5
// and year 2027 that is 70 + 15 + 2 = 87, so a kind spans 18 slots. Kinds 3 and 4 get the same
// slot for the same series and year.
TEST_F(DocTest, LockSlotsByKindSeriesAndYear) {
  struct Caso {
    TipoDocumento tipo;
    int serie, anno, slot;
  } casi[] = {
      {1, 0, 2025, 70},  {1, 5, 2027, 87},  {2, 0, 2025, 100}, {2, 5, 2027, 117},
      {3, 2, 2026, 167}, {4, 2, 2026, 167}, {5, 0, 2025, 310}, {5, 5, 2027, 327},
      {6, 1, 2024, 345}, {7, 5, 2027, 387}, {30, 1, 2025, 73},
      {1, 0, 2028, 70},  // years three apart share a slot
  };
  for (const Caso& c : casi) {
    Tipo(c.tipo, c.serie);
    DocAttivo.AnnoLavoro = c.anno;
    EXPECT_EQ(CalcolaSlotDocumenti(), c.slot) << c.tipo << " " << c.serie << " " << c.anno;
  }
}

TEST_F(DocTest, LocksTakeTheSlotOnlyInNetworkUse) {
  Cartelle.CartellaServer = dir;
  Tipo(2, 1);
  DocAttivo.AnnoLavoro = 2025;  // slot 103
  // Single-user use: nothing to take and no file touched.
  EXPECT_FALSE(BloccaDocumentiLettura());
  EXPECT_FALSE(BloccaDocumentiScrittura());
  SbloccaDocumenti();
  EXPECT_FALSE(std::filesystem::exists(PercorsoInfoMu()));

  Rete.MultiUtenteOk = true;
  // The multi-user record must exist before the slots can be used, so a failure here ends the
  // test.
  ASSERT_TRUE(CreaRecMultiUt());
  auto slot = [&](int n) { return qortest::LeggiSlotInfoMu(PercorsoInfoMu(), n); };
  ASSERT_FALSE(BloccaDocumentiScrittura());
  // A writer marks the slot with 10000 and a reader with 1. The same release call brings either
  // back to 0.
  EXPECT_EQ(slot(103), 10000);
  SbloccaDocumenti();
  EXPECT_EQ(slot(103), 0);
  ASSERT_FALSE(BloccaDocumentiLettura());
  EXPECT_EQ(slot(103), 1);
  // With false the conditional release does nothing, and the reader's mark stays until the call
  // with true.
  SbloccaDocumentiSe(false);
  EXPECT_EQ(slot(103), 1);
  SbloccaDocumentiSe(true);
  EXPECT_EQ(slot(103), 0);
  // The release posts no change notice to the other stations.
  for (int n = 201; n <= 298; ++n) EXPECT_EQ(slot(n), 0) << n;
}

// A kind outside the table still gets usable answers, and each mismatch is logged. Most answers
// are those of kind 4, but the singular name and the colour are the purchase ones, and the lock
// base 130 belongs to no kind in the table.
TEST_F(DocTest, UnknownKindIsReportedAndAnsweredWithFixedValues) {
  DocAttivo.TipoDocAttivo = 9;
  EXPECT_EQ(LeggiPrefissoFileDoc(), "PR");
  EXPECT_EQ(LeggiLetteraTipoDoc(), 'P');
  EXPECT_EQ(LeggiIndiceTipoDoc(), 0);
  EXPECT_EQ(LeggiCodiceTipoDoc(), "RisPre");
  EXPECT_EQ(LeggiCodiceChiaveTipo(), "KeyPre");
  EXPECT_EQ(LeggiNomeTipoDoc(), "Preventivi");
  EXPECT_EQ(LeggiNomeBreveTipo(), "Preventivi");
  EXPECT_EQ(LeggiNomeDocumento(0), "Doc. di Acquisto");
  EXPECT_EQ(CreaNomeFileSysDoc(9), Doc("SysPreA.dat"));
  EXPECT_EQ(LeggiColoreTipoDoc(), 0xFBF0E6u);
  EXPECT_EQ(LeggiNomeDocumentoReso(), "");
  EXPECT_EQ(CreaSiglaEsportazione(), "ED9");
  ImpostaBollettario(1);
  DocAttivo.AnnoLavoro = 2026;
  // Base 130, plus 3 for series 1, plus 1 for 2026 modulo 3, which makes 134.
  EXPECT_EQ(CalcolaSlotDocumenti(), 130 + 3 + 1);

  // Read only after all the calls above, since they write the lines searched for. The slot's
  // message carries the base 130, not the final 134.
  const std::string log = qortest::ReadFileBytes(PercorsoProgramma("DebugMess.dat"));
  for (const char* riga :
       {"(T3=9 s=PR)", "(T2=9 c=P)", "(T=9 n=0)", "(T3=9 s=RisPre)", "(T3=9 s=KeyPre)", "(T3=9 s=Preventivi)",
        "(T3=9 s=Doc. di Acquisto)", "(T3=9 s=SysPre)", "(T=9 n=130)"})
    EXPECT_NE(log.find(std::string("Attenzione! Il tipo documento non corrisponde ") + riga), std::string::npos)
        << riga;
}

TEST_F(DocTest, DocumentNumberTexts) {
  struct Zero {
    int n;
    const char* testo;
  } zeri[] = {{0, ""}, {1, "01"}, {9, "09"}, {10, "10"}, {12345, "12345"}, {-4, "-4"}};
  // Zero gives an empty text, 1 to 9 get a leading zero, and longer or negative numbers stay as
  // they are.
  for (const Zero& z : zeri) EXPECT_EQ(FormattaNumeroZero(z.n), z.testo) << z.n;

  TestataDoc.NumeroDoc = 7;
  TestataDoc.NumeroDocTesto = "7/bis";
  EXPECT_EQ(LeggiNumeroDocumento(), "07");
  ParametriDocumento.NumeroAlfanumerico = true;
  EXPECT_EQ(LeggiNumeroDocumento(), "7/bis");

  // Number, progressive and series in the captions.
  struct Caso {
    bool alfa;
    const char* testo;
    int numero, progressivo, serie;
    const char* atteso;
  } casi[] = {
      {false, "", 15, 15, 0, "15"},
      {false, "", 15, 15, 1, "15 [B]"},
      {false, "", 15, 16, 0, "15 [16]"},
      {false, "", 15, 16, 2, "15 [C16]"},
      {false, "", 15, 0, 0, "15"},
      {false, "", 15, -2, 5, "15 [F]"},
      {true, "ABCDEFGHIJ", 1, 123, 0, "ABCDEFGHIJ[123]"},    // 10 + 5 characters: no blank
      {true, "ABCDEFGHIJ", 1, 1234, 0, "ABCDEFGHIJ"},        // 10 + 6: the number alone
      {true, "ABCDEFGHI", 1, 123, 0, "ABCDEFGHI [123]"},     // 9 + 5: with the blank
      {true, "ABCDEFGHIJ", 1, 1, 3, "ABCDEFGHIJ [D]"},
      {true, "", 1, 1, 3, "[D]"},
  };
  for (const Caso& c : casi) {
    ParametriDocumento.NumeroAlfanumerico = c.alfa;
    TestataDoc.NumeroDocTesto = c.testo;
    TestataDoc.NumeroDoc = c.numero;
    TestataDoc.Progressivo = c.progressivo;
    ImpostaBollettario(c.serie);
    EXPECT_EQ(FormattaNumeroCompleto(), c.atteso) << c.testo << " " << c.numero << " " << c.progressivo;
  }

  ImpostaBollettario(0);
  // Built from the initial of the name, the number padded to two digits, the series suffix if not
  // A, and the date, with a closing blank. Non-numeric and empty parts are accepted, as the last
  // case shows.
  EXPECT_EQ(FormattaRiferimentoDoc("Fattura", "7", "03/02/2024"), "F.07 di 03/02/2024 ");
  ImpostaBollettario(1);
  EXPECT_EQ(FormattaRiferimentoDoc("Ddt", "123", "03/02/2024"), "D.123/B di 03/02/2024 ");
  EXPECT_EQ(FormattaRiferimentoDoc("", "X", ""), ".X/B di  ");
}

TEST_F(DocTest, HeaderQuestionsInUse) {
  // Double-length answers are on by default: single length first.
  ParametriDocumento.DoppiaLunghezza = false;
  EXPECT_EQ(ContaDomandeTestata(), 33);
  EXPECT_EQ(ContaDomandeDefinite(), 0);
  ParametriDocumento.DatiTestataDoc[4].DidascaliaDato = "Vettore";
  ParametriDocumento.DatiTestataDoc[32].DidascaliaDato = " ";
  // The count is the position of the last caption that is not blank, not how many are filled in: a
  // caption at index 4 alone gives 5, and the single space at index 32 is ignored.
  EXPECT_EQ(ContaDomandeDefinite(), 5);
  ParametriDocumento.DatiTestataDoc[31].DidascaliaDato = "Note";
  EXPECT_EQ(ContaDomandeDefinite(), 32);
  ParametriDocumento.DoppiaLunghezza = true;
  EXPECT_EQ(ContaDomandeTestata(), 30);
  // Double length leaves 30 questions, indexes 0 to 29. The caption at index 31 is no longer
  // looked at, so the count falls back to 5 although the text is still stored.
  EXPECT_EQ(ContaDomandeDefinite(), 5);
}
