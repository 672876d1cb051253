// The bank's file of RiBa receipts: the records field by field, the reports, what stops the file,
// the text the bank takes, and the file as it survives a kill or a full disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/qoCartProg.h"
#include "common/qoDomand.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "receivables/qoRiBaCbi.h"
#include "support/Finestre.h"
#include "support/Processi.h"
#include "support/TestEnv.h"
#include "support/VerificaCbi.h"

namespace qoRiBaCbi_test {

using Righe = std::vector<std::string>;

// A receipt row as the window builds it.
Righe Ricevuta(const std::string& numero, const std::string& centesimi, const std::string& debitore = "Rossi Mario") {
  // Unset columns stay empty strings, and kColonneRiBa must be at least 17, since a test writes
  // r[16]. Amounts are whole cents written as digits: "1000" means 10.00.
  Righe r(kColonneRiBa);
  r[0] = numero;
  r[1] = "10/03/2024";
  r[2] = centesimi;
  r[3] = "Fattura N.12 del 10/02/2024";
  r[4] = "000123";
  r[5] = debitore;
  // Eleven digits with a right check digit, needed because a wrong one blocks the file. Of the
  // first ten, the odd places give 1+3+5+7+0 = 16; the even ones, doubled and less 9 when above 9,
  // give 4+8+3+0+2 = 17. The sum 33 needs 7 to reach 40, so ...0018 is refused.
  r[6] = "12345670017";
  r[7] = "Via Roma 1";
  r[8] = "20100";
  r[9] = "Milano MI";
  r[10] = "Banca Popolare";
  r[11] = "05034";
  r[12] = "11111";
  r[13] = " ";
  r[14] = "122401";
  return r;
}

// A set of data that passes every check, so a test that changes one field sees the reports of that
// field alone. Entries 2 and 5 of Banca must hold the same ABI: a difference is itself a reason to
// refuse the file.
RecDatiFileRiBa Dati(std::vector<Righe> righe) {
  RecDatiFileRiBa d;
  d.Righe = std::move(righe);
  d.Banca = {"",       "A1B2C", "03069", "", "", "03069", "01600", "", "", "12345670017", "Ditta Creditrice",
             "",       "",      "",      "Ditta Creditrice srl - Milano"};
  d.DataCreazione = "20/03/2024";
  d.NomeSupporto = "Creato alle 10:00";
  return d;
}

// Columns da..a (from 1) of a record.
std::string Colonne(const std::string& record, int da, int a) {
  // Both ends are counted in, so 46 to 52 becomes substr(45, 7). A record shorter than da - 1
  // makes substr throw; one that ends before column a gives a shorter text, which then fails the
  // comparison.
  return record.substr(static_cast<size_t>(da - 1), static_cast<size_t>(a - da + 1));
}

class RiBaCbiTest : public qortest::QorTest {};

// The empty string is the pass; any other text is printed by gtest with the failure.
TEST_F(RiBaCbiTest, TheTablesCoverEveryRecordInOrder) { EXPECT_EQ(ControllaTracciatoRiBa(), ""); }

TEST_F(RiBaCbiTest, TwoReceiptsGiveSixteenRecordsOfExactly120Characters) {
  const std::string percorso = dir + "banca.txt";
  ASSERT_TRUE(ScriviFileRiBa(percorso, Dati({Ricevuta("1", "1000"), Ricevuta("2", "550")})));
  // Comparing the whole list also proves that no other message was shown.
  EXPECT_EQ(qortest::Domande(), Righe{"Creazione file per la Banca terminata"});
  const std::string bytes = qortest::ReadFileBytes(percorso);
  EXPECT_EQ(qortest::VerificaFileCbiRiBa(bytes), Righe{});
  // Each record takes 122 bytes, 120 characters and two of line end. Two receipts give 2 * 7 + 2 =
  // 16 records, hence 1952 bytes.
  ASSERT_EQ(bytes.size(), 16u * 122u);
  const Righe righe = qortest::SplitLines(bytes);
  ASSERT_EQ(righe.size(), 16u);
  // IB opens the file, EF closes it, and each receipt puts the same seven records between them, in
  // this order.
  const Righe tipi{"IB", "14", "20", "30", "40", "50", "51", "70", "14", "20", "30", "40", "50", "51", "70", "EF"};
  for (size_t i = 0; i < righe.size(); ++i) {
    EXPECT_EQ(righe[i].size(), 120u) << i;
    EXPECT_EQ(Colonne(righe[i], 2, 3), tipi[i]) << i;
    // The lower bound also catches bytes from 128 up where char is signed, as they are negative
    // there; where it is unsigned the upper bound does.
    for (char c : righe[i]) EXPECT_TRUE(c >= 32 && c < 127) << i;
  }
  const std::string& ef = righe[15];
  EXPECT_EQ(Colonne(ef, 46, 52), "0000002");
  // 1000 + 550 = 1550 cents, filled with zeros on the left to 15 digits.
  EXPECT_EQ(Colonne(ef, 53, 67), "000000000001550");
  EXPECT_EQ(Colonne(ef, 68, 82), std::string(15, '0'));
  // The count of records takes in IB and EF themselves: 14 + 2.
  EXPECT_EQ(Colonne(ef, 83, 89), "0000016");
  EXPECT_EQ(Colonne(ef, 114, 114), "E");
  EXPECT_EQ(Colonne(righe[0], 4, 8), "A1B2C");
  EXPECT_EQ(Colonne(righe[0], 14, 19), "200324");
  EXPECT_EQ(Colonne(righe[9], 4, 10), "0000002") << "the second receipt's records carry its number";
}

// One receipt, every field that matters, as written.
TEST_F(RiBaCbiTest, TheFieldsOfOneReceipt) {
  Righe r = Ricevuta("1", "123456", "Bianchi Giovanni Battista e Figli Costruzioni");  // 45 characters
  r[16] = "";
  RecDatiFileRiBa d = Dati({r});
  // The description runs over two fields of record 20: the first 24 characters go to columns
  // 11-34, the remaining "tt" to 35-40, filled with blanks.
  d.Banca[14] = "Creditore di trenta caratt";  // 26 characters
  // Numbers are set to the right with zeros in front: these three digits come out as 0000000123 in
  // the ten columns 56-65 of record 51.
  d.Banca[12] = "123";
  const RecEsitoFileRiBa e = ComponiFileRiBa(d);
  EXPECT_EQ(e.Bloccanti, Righe{});
  EXPECT_EQ(qortest::VerificaFileCbiRiBa(e.Record.Testo()), Righe{});
  // One receipt gives 7 + 2 records. The check must stop the test, because the cases below index
  // the records up to 7.
  ASSERT_EQ(e.Record.size(), 9u);
  struct Caso {
    // Place in the file counted from 0, unlike the columns: 0 is IB, 1 to 7 are the receipt's 14,
    // 20, 30, 40, 50, 51 and 70, and 8 is EF.
    size_t record;
    int da, a;
    std::string atteso;
  } casi[] = {
      {1, 4, 10, "0000001"},
      {1, 23, 28, "100324"},
      {1, 29, 33, "30000"},
      {1, 34, 46, "0000000123456"},
      {1, 47, 47, "-"},
      {1, 48, 52, "03069"},
      {1, 70, 74, "05034"},
      {1, 97, 97, "4"},
      {1, 98, 113, "000123          "},
      {1, 120, 120, "E"},
      {2, 11, 34, "Creditore di trenta cara"},
      {2, 35, 40, "tt    "},
      {3, 11, 40, "Bianchi Giovanni Battista e Fi"},
      {3, 41, 55, "gli Costruzioni"},
      {3, 56, 70, std::string(15, ' ')},
      {3, 71, 86, "12345670017     "},
      {4, 41, 45, "20100"},
      {6, 11, 20, "0000122401"},
      {6, 56, 65, "0000000123"},
      {6, 66, 71, "000000"},
      {7, 101, 101, "0"},
  };
  for (const Caso& c : casi)
    EXPECT_EQ(Colonne(e.Record[c.record], c.da, c.a), c.atteso) << "record " << c.record << " " << c.da << "-" << c.a;
}

TEST_F(RiBaCbiTest, RowsWithoutAmountAreNeitherCountedNorWritten) {
  // An empty amount makes the row count as no receipt, so it raises no report either. This differs
  // from an amount of "0", which blocks the file as "Importo nullo".
  const RecEsitoFileRiBa e = ComponiFileRiBa(Dati({Ricevuta("1", "100"), Ricevuta("", ""), Ricevuta("2", "200")}));
  EXPECT_EQ(e.Record.size(), 16u);
  EXPECT_EQ(qortest::VerificaFileCbiRiBa(e.Record.Testo()), Righe{});
  EXPECT_EQ(e.NumeroRicevute, 2);
  EXPECT_EQ(e.TotaleCentesimi, 300);
}

TEST_F(RiBaCbiTest, TotalsBeyondThirtyTwoBitsStayRight) {
  // Three receipts of 10,000,000.00: 3,000,000,000 cents.
  const RecEsitoFileRiBa e = ComponiFileRiBa(
      Dati({Ricevuta("1", "1000000000"), Ricevuta("2", "1000000000"), Ricevuta("3", "1000000000")}));
  EXPECT_EQ(qortest::VerificaFileCbiRiBa(e.Record.Testo()), Righe{});
  // The total is above 2,147,483,647, the largest signed 32-bit value, while each single amount is
  // below it: the sum is what needs the wider type.
  EXPECT_EQ(Colonne(e.Record.back(), 53, 67), "000003000000000");
}

// What the bank would refuse: no file, an earlier one left as it was, one error naming each
// receipt or page and each field, whatever the window's check boxes (they govern cell editing).
TEST_F(RiBaCbiTest, WhatTheBankRefusesIsNotWritten) {
  // Ending of the reports on the second receipt: they name its number and its debtor, taken from
  // columns 0 and 5 of the row. Reports on bank data end with "nei Dati Banca" instead.
  const std::string n2 = " nella Ri.Ba. N. 2 (Rossi Mario)";
  struct Caso {
    const char* nome;
    // A plain function pointer, so the lambdas below cannot capture anything; they change the data
    // they are given.
    void (*cambia)(RecDatiFileRiBa&);
    // Compared as a whole and in order, so an extra, repeated or misplaced report fails the case.
    Righe bloccanti;
  } casi[] = {
      {"empty due date", [](RecDatiFileRiBa& d) { d.Righe[1][1] = ""; }, {"Data pagamento errata []" + n2}},
      {"wrong due date", [](RecDatiFileRiBa& d) { d.Righe[1][1] = "31/02/2024"; },
       {"Data pagamento errata [31/02/2024]" + n2}},
      {"no ABI", [](RecDatiFileRiBa& d) { d.Righe[1][11] = ""; },
       {"Codice ABI campo obbligatorio [14]" + n2}},
      {"zero ABI", [](RecDatiFileRiBa& d) { d.Righe[1][11] = "00000"; }, {"Codice ABI del debitore mancante" + n2}},
      {"zero CAB", [](RecDatiFileRiBa& d) { d.Righe[1][12] = "0"; }, {"Codice CAB del debitore mancante" + n2}},
      {"assuming bank other than the receiving one", [](RecDatiFileRiBa& d) { d.Banca[5] = "03070"; },
       {"ABI Banca Ricevente [03070] diverso dal Ricevente [03069] dei Dati Banca"}},
      {"letter in the postcode", [](RecDatiFileRiBa& d) { d.Righe[1][8] = "A1234"; },
       {"(A1234) sul campo numerico CAP [40]" + n2}},
      {"postcode of four digits", [](RecDatiFileRiBa& d) { d.Righe[1][8] = "1010"; },
       {"CAP errato [1010]: il CAP ha 5 cifre" + n2}},
      {"empty address", [](RecDatiFileRiBa& d) { d.Righe[1][7] = ""; }, {"indirizzo campo obbligatorio [40]" + n2}},
      {"authorisation number of 12 digits", [](RecDatiFileRiBa& d) { d.Banca[12] = "123456789012"; },
       {"Lunghezza errata [123456789012] sul campo Numero autorizzazione nei Dati Banca"}},
      {"amount too long", [](RecDatiFileRiBa& d) { d.Righe[1][2] = "12345678901234"; },
       {"Lunghezza errata [12345678901234] sul campo importo [14]" + n2}},
      {"amount typed and not confirmed", [](RecDatiFileRiBa& d) { d.Righe[1][2] = "12a34"; },
       {"(12a34) sul campo numerico importo [14]" + n2}},
      {"zero amount", [](RecDatiFileRiBa& d) { d.Righe[1][2] = "0"; }, {"Importo nullo [0]" + n2}},
      {"debtor's VAT number with a wrong check digit", [](RecDatiFileRiBa& d) { d.Righe[1][6] = "IT 12345670018"; },
       {"Codifica fiscale errata [12345670018]: Partita IVA o Codice fiscale con la cifra di controllo sbagliata [30]" +
        n2}},
      {"debtor's tax code with a wrong check letter", [](RecDatiFileRiBa& d) { d.Righe[1][6] = "RSSMRA80A01F205Y"; },
       {"Codifica fiscale errata [RSSMRA80A01F205Y]: Partita IVA o Codice fiscale con la cifra di controllo "
        "sbagliata [30]" +
        n2}},
      {"debtor without tax code", [](RecDatiFileRiBa& d) { d.Righe[1][6] = " "; },
       {"Codifica fiscale campo obbligatorio [30]" + n2}},
      {"creditor's tax code with a wrong check digit", [](RecDatiFileRiBa& d) { d.Banca[9] = "12345670010"; },
       {"Codifica fiscale del creditore errata [12345670010]: Partita IVA o Codice fiscale con la cifra di controllo "
        "sbagliata nei Dati Banca"}},
      {"creditor without tax code", [](RecDatiFileRiBa& d) { d.Banca[9] = ""; },
       {"Codifica fiscale del creditore campo obbligatorio nei Dati Banca"}},
      {"no SIA code", [](RecDatiFileRiBa& d) { d.Banca[1] = ""; }, {"Mittente campo obbligatorio nei Dati Banca"}},
      {"SIA code of four characters", [](RecDatiFileRiBa& d) { d.Banca[1] = "A1B2"; },
       {"Codice SIA del Mittente errato [A1B2]: servono 5 lettere o cifre nei Dati Banca"}},
      {"no creditor description, bad authorisation number: once, not per receipt",
       [](RecDatiFileRiBa& d) {
         // Both faults would reach the records of both receipts, yet each is expected once, and
         // without a receipt's name.
         d.Banca[14] = "";
         d.Banca[12] = "12a";
       },
       {"Descrizione del creditore campo obbligatorio nei Dati Banca",
        "(12a) sul campo numerico Numero autorizzazione nei Dati Banca"}},
      {"no support name", [](RecDatiFileRiBa& d) { d.NomeSupporto = ""; },
       {"Nome supporto campo obbligatorio nei Parametri"}},
      {"no receipts", [](RecDatiFileRiBa& d) { d.Righe.clear(); },
       {"Nessuna Ri.Ba. con un importo da inviare alla Banca"}},
      {"the bank data's reports first, then the receipts' checks, then the records'",
       [](RecDatiFileRiBa& d) {
         // The faults are set on receipt 1, receipt 2 and the bank data, but reported in the
         // reverse order. The tax code is checked with the records, after the checks on all the
         // receipts, so receipt 1 comes last. The report quotes the code without its "IT " prefix.
         d.Righe[0][6] = "IT 12345670018";
         d.Righe[1][12] = "0";
         d.Banca[5] = "03070";
       },
       {"ABI Banca Ricevente [03070] diverso dal Ricevente [03069] dei Dati Banca",
        "Codice CAB del debitore mancante" + n2,
        "Codifica fiscale errata [12345670018]: Partita IVA o Codice fiscale con la cifra di controllo sbagliata [30]"
        " nella Ri.Ba. N. 1 (Rossi Mario)"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    const std::string percorso = dir + "banca.txt";
    // Known bytes put there beforehand show, at the end of the case, that a refused file was
    // neither emptied nor replaced.
    qortest::WriteFileBytes(percorso, "vecchio");
    // Built anew for each case, since cambia alters it and a leftover fault would add its report
    // to the next case.
    RecDatiFileRiBa d = Dati({Ricevuta("1", "100"), Ricevuta("2", "200")});
    c.cambia(d);
    EXPECT_EQ(ComponiFileRiBa(d).Bloccanti, c.bloccanti);
    // Clears the messages recorded by the earlier cases, so that the list compared below holds
    // one.
    ModalDriver::Reset();
    EXPECT_FALSE(ScriviFileRiBa(percorso, d));
    // All the reports go into a single message: this heading, then one line for each.
    std::string atteso = "Errore: Il file per la Banca " + percorso + " non è stato creato: correggere i dati segnalati";
    for (const std::string& b : c.bloccanti) atteso += "\n" + b;
    EXPECT_EQ(qortest::Domande(), Righe{atteso});
    EXPECT_EQ(qortest::ReadFileBytes(percorso), "vecchio");
  }
}

// A long list of reports: the message shows thirty and says how many more; the error log has all.
TEST_F(RiBaCbiTest, ALongListOfReportsIsCut) {
  std::vector<Righe> righe;
  // One report for each of 40 receipts: thirty are shown, so 40 - 30 = 10 are left for the closing
  // line.
  for (int i = 1; i <= 40; ++i) {
    righe.push_back(Ricevuta(std::to_string(i), "100"));
    righe.back()[11] = "00000";
  }
  EXPECT_FALSE(ScriviFileRiBa(dir + "banca.txt", Dati(righe)));
  const Righe d = qortest::Domande();
  ASSERT_EQ(d.size(), 1u);
  // Receipt 30's report followed at once by the closing line fixes the place of the cut, not just
  // the number of lines.
  EXPECT_NE(d[0].find("Codice ABI del debitore mancante nella Ri.Ba. N. 30 (Rossi Mario)\n... e altre 10 segnalazioni"),
            std::string::npos);
  EXPECT_NE(qortest::ReadFileBytes(PercorsoLogErrori()).find("Codice ABI del debitore mancante nella Ri.Ba. N. 40"),
            std::string::npos);
}

// Bank data go into every receipt's records; the window's grid, read where it is, gives the same
// as the rows handed over.
TEST_F(RiBaCbiTest, BankDataComeWithEveryReceipt) {
  RecDatiFileRiBa d = Dati({Ricevuta("1", "100"), Ricevuta("2", "200")});
  d.Banca[12] = "12";
  // The prefix and the blank must be dropped: record 50 is expected to hold the bare eleven
  // digits, filled with blanks to 16.
  d.Banca[9] = "IT 12345670017";
  TStringGrid g;
  g.ColCount = kColonneRiBa + 2;
  g.RowCount = 5;  // a blank row after the receipts, as in the window
  // Receipts start at grid row 1, below the heading row 0. Rows 3 and 4 are not filled and must
  // add no records.
  for (int r = 0; r < 2; ++r) g.SetRowCells(r + 1, d.Righe[static_cast<size_t>(r)]);
  // The grid is wider than a receipt row; text in the first column beyond it must not disturb the
  // records.
  g.Cells(kColonneRiBa, 1) = "oltre";
  for (const bool griglia : {false, true}) {
    SCOPED_TRACE(griglia ? "grid" : "rows");
    RecDatiFileRiBa dd = d;
    if (griglia) {
      // Emptied so that the receipts can come from nowhere but the grid. The grid is passed by
      // pointer and must outlive the call.
      dd.Righe.clear();
      dd.Griglia = &g;
    }
    const RecEsitoFileRiBa e = ComponiFileRiBa(dd);
    EXPECT_EQ(e.Bloccanti, Righe{});
    ASSERT_EQ(e.Record.size(), 16u);
    EXPECT_EQ(qortest::VerificaFileCbiRiBa(e.Record.Testo()), Righe{});
    // Record 51 is the sixth of its receipt: place 6 for the first one, 6 + 7 = 13 for the second.
    for (const size_t r : {6u, 13u}) {
      EXPECT_EQ(Colonne(e.Record[r], 2, 3), "51");
      EXPECT_EQ(Colonne(e.Record[r], 56, 65), "0000000012");
      EXPECT_EQ(Colonne(e.Record[r], 21, 40), "Ditta Creditrice    ");
    }
    EXPECT_EQ(Colonne(e.Record[5], 101, 116), "12345670017     ") << "the creditor's code as the debtor's";
    // ABI 03069 and CAB 01600 side by side, in the record 14 that opens each receipt, at places 1
    // and 8.
    EXPECT_EQ(Colonne(e.Record[1], 48, 57), "0306901600");
    EXPECT_EQ(Colonne(e.Record[8], 48, 57), "0306901600");
    EXPECT_EQ(Colonne(e.Record[8], 4, 10), "0000002");
  }
}

// The progress window's texts, in the file's order: the debtor of the first receipt and of every
// hundredth after it.
TEST_F(RiBaCbiTest, ProgressTexts) {
  // 201 is the smallest number that reaches a third debtor's text, after receipts 1 and 101. Those
  // at 101 and 201 have names of their own, so a text sent for a neighbouring receipt would show.
  std::vector<std::vector<std::string>> righe;
  for (int i = 1; i <= 201; ++i)
    righe.push_back(Ricevuta(std::to_string(i), "100", i == 101 ? "Bianchi" : i == 201 ? "Verdi" : "Rossi Mario"));
  Righe testi;
  ComponiFileRiBa(Dati(righe), {}, [&](const std::string& t) { testi.push_back(t); });
  EXPECT_EQ(testi, (Righe{"Stampa Record IB", "Stampa Record di Rossi Mario", "Stampa Record di Bianchi",
                          "Stampa Record di Verdi", "Stampa Record EF"}));
}

// Town and province share 25 columns: a long town is cut, the province kept.
TEST_F(RiBaCbiTest, TownAndProvince) {
  // With a province at the end, the town gets 25 - 3 = 22 characters. "Castelnuovo di Garfagnana"
  // is cut to "Castelnuovo di Garfagn", then " LU" follows. A cut that falls on a blank drops it,
  // so "San Pietro in Vincoli RA" has 24. A last word that is not two letters is no province, and
  // the text is simply cut at 25.
  struct Caso {
    std::string testo, atteso;
  } casi[] = {
      {"Milano MI", "Milano MI"},
      {"San Pietro in Vincoli di Ravenna RA", "San Pietro in Vincoli RA"},
      {"Reggio nell'Emilia e dintorni RE", "Reggio nell'Emilia e d RE"},
      {"Castelnuovo di Garfagnana LU", "Castelnuovo di Garfagn LU"},
      {"Una citta' senza la provincia lunga", "Una citta' senza la provi"},
      {"Sant'Angelo a Fasanella X SA", "Sant'Angelo a Fasanell SA"},
  };
  for (const Caso& c : casi) {
    EXPECT_EQ(ComuneProvinciaRiBa(c.testo), c.atteso) << c.testo;
    EXPECT_LE(ComuneProvinciaRiBa(c.testo).size(), 25u);
    Righe r = Ricevuta("1", "100");
    r[9] = c.testo;
    const RecEsitoFileRiBa e = ComponiFileRiBa(Dati({r}));
    EXPECT_EQ(qortest::VerificaFileCbiRiBa(e.Record.Testo()), Righe{});
    // The subtraction is unsigned: an expected text longer than 25 characters would wrap round to
    // a huge count of blanks.
    EXPECT_EQ(Colonne(e.Record[4], 46, 70), c.atteso + std::string(25 - c.atteso.size(), ' ')) << c.testo;
  }
}

TEST_F(RiBaCbiTest, TextTheBankTakes) {
  // Input has one byte per letter, as in Latin-1. An accented vowel becomes the plain vowel and an
  // apostrophe, so the text grows: five bytes of "Citt\xE0" give six. Other bytes the bank does
  // not take become a blank. The literal "Stra\xDF" is split from "e~1" because the hex escape
  // would otherwise take in the e.
  struct Caso {
    std::string testo, atteso;
  } casi[] = {
      {"Citt\xE0", "Citta'"},
      {"perch\xE9 caff\xE8", "perche' caffe'"},
      {"\xEC\xF2\xF9", "i'o'u'"},
      {"CITT\xC0 \xC8", "CITTA' E'"},
      {"Stra\xDF" "e~1", "Stra e 1"},
      {"a\tb", "a b"},
      {"Via Roma 1", "Via Roma 1"},
  };
  for (const Caso& c : casi) EXPECT_EQ(TestoBancaRiBa(c.testo), c.atteso) << c.testo;
  // Every byte at every place of texts shorter and longer than a word (plain ones are checked
  // eight bytes at a time): whatever the bank does not take is rewritten, a plain text kept.
  for (size_t lungh = 1; lungh <= 19; ++lungh)
    for (size_t p = 0; p < lungh; ++p)
      for (int b = 0; b < 256; ++b) {
        // The filler is a plain letter, from 'b' for length 1 to 't' for length 19, so the byte at
        // p alone decides whether the text must change.
        std::string t(lungh, 'a' + static_cast<char>(lungh % 20));
        t[p] = static_cast<char>(b);
        const std::string r = TestoBancaRiBa(t);
        // The tilde, 126, is printable but still rewritten: the bytes kept are 32 to 125.
        const bool semplice = b >= 32 && b < 126;
        ASSERT_EQ(r == t, semplice) << "byte " << b << " at " << p << " of " << lungh;
        // Being different from the input is not enough: the replacement itself must hold nothing
        // outside 32 to 125.
        ASSERT_TRUE(std::none_of(r.begin(), r.end(), [](char c) {
          return static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) >= 126;
        })) << "byte " << b << " at " << p << " of " << lungh;
      }
  // In the file: the expanded text, cut to the field.
  Righe r = Ricevuta("1", "100");
  // Eight bytes become the nine of "Forli' FC", so two blanks fill the eleven columns read here.
  r[9] = "Forl\xEC FC";
  EXPECT_EQ(Colonne(ComponiFileRiBa(Dati({r})).Record[4], 46, 56), "Forli' FC  ");
}

TEST_F(RiBaCbiTest, DebtorTaxCodes) {
  // Blanks and a leading IT in either case are removed and letters made capital before the check.
  // The cleaned code comes back even when it is not valid, which lets a report quote it. Ten
  // digits fail as much as a wrong check character does.
  struct Caso {
    std::string testo, atteso;
    bool valido;
  } casi[] = {
      {"12345670017", "12345670017", true},
      {"IT 12345670017", "12345670017", true},
      {"it12345670017", "12345670017", true},
      {"0123456789", "0123456789", false},
      {"RSSMRA80A01F205X", "RSSMRA80A01F205X", true},
      {"rss mra 80a01 f205x", "RSSMRA80A01F205X", true},
      {"RSSMRA80A01F205Y", "RSSMRA80A01F205Y", false},
  };
  for (const Caso& c : casi) {
    // Starts as the opposite of the expected value, so a call that left the flag untouched would
    // fail.
    bool valido = !c.valido;
    EXPECT_EQ(CodiceFiscaleRiBa(c.testo, valido), c.atteso) << c.testo;
    EXPECT_EQ(valido, c.valido) << c.testo;
  }
}

TEST_F(RiBaCbiTest, FileNames) {
  // A bare name goes to the program's folder and gets .txt; an extension already given is kept,
  // and so is a full path, which still gets .txt when it has none.
  EXPECT_EQ(PercorsoFileRiBa("banca"), PercorsoProgramma("banca.txt"));
  EXPECT_EQ(PercorsoFileRiBa("banca.cbi"), PercorsoProgramma("banca.cbi"));
  EXPECT_EQ(PercorsoFileRiBa("/tmp/x/banca"), "/tmp/x/banca.txt");
}

TEST_F(RiBaCbiTest, AFileThatCannotBeCreatedIsNamedAndNotCounted) {
  // The folder "manca" is not there and is not made by the call, so the creation itself fails. One
  // message is expected, without the one for a finished file.
  const std::string percorso = dir + "manca/banca.txt";
  EXPECT_FALSE(ScriviFileRiBa(percorso, Dati({Ricevuta("1", "100")})));
  EXPECT_EQ(qortest::Domande(), Righe{"Errore: Impossibile creare il file per la Banca " + percorso});
}

// A kill at any write leaves the old file or the whole new one; a full disk leaves the old one.
TEST_F(RiBaCbiTest, KilledOrOutOfDiskTheFileIsOldOrWhole) {
  const std::string percorso = dir + "banca.txt";
  std::vector<Righe> righe;
  for (int i = 1; i <= 40; ++i) righe.push_back(Ricevuta(std::to_string(i), "100"));
  const RecDatiFileRiBa d = Dati(righe);
  const std::string vecchio = "vecchio file\r\n";
  qortest::WriteFileBytes(percorso, vecchio);
  // An undisturbed run gives the bytes to compare with. This works because the same data must give
  // the same file: creation date and support name come from d, not from the clock.
  ASSERT_TRUE(ScriviFileRiBa(percorso, d));
  const std::string nuovo = qortest::ReadFileBytes(percorso);
  EXPECT_EQ(qortest::VerificaFileCbiRiBa(nuovo), Righe{});
  ASSERT_EQ(nuovo.size(), (40u * 7 + 2) * 122);
  int uccisi = 0;
  for (int n = 1; n <= 200; ++n) {
    // Put back each time, since a kill late in the earlier run may have left the new file in
    // place.
    qortest::WriteFileBytes(percorso, vecchio);
    const bool ucciso = qortest::UccidiAllaChiamata([&] { return ScriviFileRiBa(percorso, d) ? 0 : 1; }, n);
    const std::string dopo = qortest::ReadFileBytes(percorso);
    EXPECT_TRUE(dopo == vecchio || dopo == nuovo) << "killed at call " << n << ": " << dopo.size() << " bytes";
    // The run ended before reaching call n, so larger values of n would kill nothing either; 200
    // is just an upper bound.
    if (!ucciso) break;
    ++uccisi;
  }
  // Without this the loop could end at once and pass with no kill tried.
  EXPECT_GE(uccisi, 2);
  // Each limit is below the 34,404 bytes of the whole file, the last by a single byte, so no run
  // can write it all.
  for (int64_t limite : {int64_t{0}, int64_t{100}, static_cast<int64_t>(nuovo.size()) / 2,
                         static_cast<int64_t>(nuovo.size()) - 1}) {
    SCOPED_TRACE(limite);
    qortest::WriteFileBytes(percorso, vecchio);
    // The size limit is set in a child process so that it does not stay on this one, which still
    // has files to write. The number returned is all that comes back.
    const int esito = qortest::EsitoInFiglio([&] {
      qortest::LimitaDimensioneFile(limite);
      ModalDriver::Reset();
      const bool ok = ScriviFileRiBa(percorso, d);
      // The code tells the outcomes apart: 1 failed with the message, 2 failed without it, 3
      // showed the message but returned true, 0 succeeded.
      for (const auto& r : ModalDriver::ShownOf("TFormDomand"))
        if (r.Text == "Errore: Impossibile creare il file per la Banca " + percorso) return ok ? 3 : 1;
      return ok ? 0 : 2;
    });
    EXPECT_EQ(esito, 1) << "failed, and said so";
    EXPECT_EQ(qortest::ReadFileBytes(percorso), vecchio);
  }
}

}  // namespace qoRiBaCbi_test
