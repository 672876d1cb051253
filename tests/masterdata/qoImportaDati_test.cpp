// Import of item data: the ".ida" file, the supplier-code keys, the prefix, and the window.
#include "masterdata/qoImportaDati.h"

#include <gtest/gtest.h>

#include "InserProva.h"
#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoParUlt.h"
#include "common/qoCartProg.h"
#include "common/qoDomandForm.h"
#include "common/qolibTxt.h"
#include "masterdata/qoImportaDatiForm.h"
#include "platform/ui/Forms.h"
#include "support/ArchivioProva.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace qortest {
namespace {

class ImportaDatiTest : public InserProva {
 protected:
  static ELEM* Aggiungi(RecArchivio* a, const std::vector<std::pair<int, std::string>>& campi) {
    return AggiungiElementoProva(a, campi);
  }
  static std::string Campo(RecArchivio* a, ELEM* e, int d) {
    std::string s;
    LeggiCampoElementoTrim(a, e, TrovaCampoDef(a, d), s);
    return s;
  }
  static ELEM* Trova(RecArchivio* a, int d, const std::string& v) {
    for (ELEM* e = a->PE; e; e = e->Psucc)
      if (Campo(a, e, d) == v) return e;
    return nullptr;
  }
  RecParIda Parametri(bool importa, int chiave) {
    RecParIda p;
    InizializzaCampiIda(ArchArticoli, p, importa);
    p.Chiave = chiave;
    return p;
  }
  static void Leggi(RecParIda& p, int d, int pos, int lung) {
    const int n = TrovaCampoDef(ArchArticoli, d);
    ASSERT_GT(n, 0);
    p.Campi[n][2] = std::to_string(pos);
    p.Campi[n][3] = std::to_string(lung);
    p.Campi[n][4] = "S";
  }
  std::string Dati(const std::vector<std::string>& righe) {
    WriteFileBytes(dir + "art.txt", JoinLines(righe));
    return dir + "art.txt";
  }
};

TEST_F(ImportaDatiTest, ParameterFileLayoutAndRoundTrip) {
  RecParIda p = Parametri(true, 1);
  p.NomeFileDati = "listino.txt";
  p.Prefisso = "F1-";
  p.PrefissoOk = p.SaltaOk = true;
  p.Salta = 3;
  Leggi(p, 1, 1, 10);
  p.Campi[5][5] = "S";
  p.Campi[5][6] = "22";
  const std::string path = PercorsoParIda("Prova");
  EXPECT_EQ(path, dir + "Prova.ida");
  ASSERT_TRUE(SalvaParIda(path, p));
  const auto l = ReadLines(path);
  const size_t n = p.Campi.size() - 1;
  ASSERT_EQ(l.size(), 69 + n * 16 + 31);
  EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + 3), (std::vector<std::string>{"listino.txt", "F1-", "1"}));
  EXPECT_EQ(l[33], "#Fine#");
  EXPECT_EQ(std::vector<std::string>(l.begin() + 34, l.begin() + 38), (std::vector<std::string>{"1", "0", "1", "3"}));
  EXPECT_EQ(l[68], "#Fine#");
  EXPECT_EQ(l[69 + 16 - 1], "#Fine#");
  EXPECT_EQ(l.back(), "#Fine#");
  RecParIda q = Parametri(true, 0);
  ASSERT_TRUE(LeggiParIda(path, q));
  EXPECT_EQ(q.Campi, p.Campi);
  EXPECT_EQ(std::make_tuple(q.NomeFileDati, q.Prefisso, q.Chiave, q.PrefissoOk, q.SaltaOk, q.Salta),
            std::make_tuple(p.NomeFileDati, p.Prefisso, p.Chiave, true, true, 3));
  // Read into an update table: only columns 2 to 4 of each row.
  RecParIda u = Parametri(false, 0);
  ASSERT_TRUE(LeggiParIda(path, u));
  EXPECT_EQ(u.Campi[5][5], "");
  EXPECT_EQ(u.Campi[TrovaCampoDef(ArchArticoli, 1)][4], "S");
}

TEST_F(ImportaDatiTest, SupplierCodesPrefixAndRepeatedKeys) {
  RecArchivio* a = ArchArticoli;
  a->DAT.NumCodFornit = std::max(a->DAT.NumCodFornit, 2);
  const int passo = std::max(a->DAT.PasCodFornit, 1);
  const int secondo = 14 + passo;
  if (TrovaCampoDef(a, secondo) <= 0) GTEST_SKIP() << "no second supplier-code field";
  Aggiungi(a, {{1, "ESIST"}, {secondo, "F9"}});
  // Import keyed on the supplier code: FORN-9 is found under the second supplier-code field.
  RecParIda p = Parametri(true, 1);
  Leggi(p, 14, 1, 10);
  Leggi(p, 3, 11, 20);
  p.NomeFileDati = Dati({" f9       Esistente", "NUOVO-1   Vite", "          Senza chiave", "nuovo-1   Doppione"});
  TImportaArticoli imp(a, p, true);
  ASSERT_TRUE(imp.Esegui());
  EXPECT_EQ(imp.Inseriti, 1);
  EXPECT_EQ(imp.Contatore, 3);  // the blank key is not counted
  ELEM* e = Trova(a, 3, "Vite");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(Campo(a, e, 14), "NUOVO-1");

  // Keyed on the item code with the prefix: the supplier-code field gets prefix + code.
  RecParIda q = Parametri(true, 0);
  Leggi(q, 1, 1, 10);
  q.PrefissoOk = true;
  q.Prefisso = "AB";
  q.NomeFileDati = Dati({"X100"});
  TImportaArticoli imp2(a, q, true);
  ASSERT_TRUE(imp2.Esegui());
  ELEM* x = Trova(a, 1, "X100");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(Campo(a, x, 14), "ABX100");
}

TEST_F(ImportaDatiTest, UnreadableDataFileAndUnwritableParametersAreReported) {
  RecParIda p = Parametri(true, 0);
  p.NomeFileDati = dir + "manca.txt";
  TImportaArticoli imp(ArchArticoli, p, true);
  EXPECT_FALSE(imp.Esegui());
  EXPECT_EQ(ModalDriver::ShownOf("TFormDomand").back().Text, "Errore: Nell'apertura del file " + dir + "manca.txt");
  EXPECT_FALSE(SalvaParIda(dir + "nessuna/cartella/x.ida", p));
  EXPECT_EQ(ModalDriver::ShownOf("TFormDomand").back().Text,
            "Errore: Nel salvataggio dei parametri d'importazione (" + dir + "nessuna/cartella/x.ida)");
}

TEST_F(ImportaDatiTest, WindowImportsAndAlwaysRewritesTheParameters) {
  const std::string dati = Dati({"W1        Bullone"});
  qortest::Script<TFormImportaDati>([&](TFormImportaDati& w) {
    EXPECT_EQ(w.Caption, "Importa Nuovi Articoli");
    EXPECT_EQ(w.StringGrid1.ColCount, 7);
    EXPECT_EQ(w.StringGrid1.Cells(4, 0), "leggi S/N");
    EXPECT_FALSE(w.Button_Importa.Visible);
    w.Edit_File.Text = dati;
    EXPECT_TRUE(w.Button_Importa.Visible);
    const int c1 = TrovaCampoDef(ArchArticoli, 1), c3 = TrovaCampoDef(ArchArticoli, 3);
    w.StringGrid1.Cells(2, c1) = "1";
    w.StringGrid1.Cells(3, c1) = "10";
    w.StringGrid1.Cells(4, c1) = "S";
    w.StringGrid1.Cells(2, c3) = "11";
    w.StringGrid1.Cells(3, c3) = "20";
    w.StringGrid1.Cells(4, c3) = "s";
    w.Button_Importa.Click();
  });
  ApriImportaDatiArticoli(ArchArticoli, true);
  ELEM* e = Trova(ArchArticoli, 1, "W1");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(Campo(ArchArticoli, e, 3), "Bullone");
  EXPECT_EQ(ReadLines(dir + "ParamImporta.ida")[0], dati);
  EXPECT_EQ(UltArchivi.ArImpoParametri, "ParamImporta");
}

// Values that do not fit their field are left out and listed, never cut: a 16-character code
// (cut, two codes became one and then another item at each run) makes no item; the VAT code is
// written as its digits ("1.000" gives 1000 on a new installation's 4 characters) and left out
// on an archive made before (2 characters), where a cut "10" would be a rate of 10 %.
TEST_F(ImportaDatiTest, AValueThatDoesNotFitIsLeftOutAndACodeThatDoesNotFitMakesNoItem) {
  RecArchivio* a = ArchArticoli;
  const int iva = TrovaCampoDef(a, 5);
  ASSERT_EQ(a->DatiCampi[iva].LunghCampo, 4);
  const int prima = a->NUM_EL_ARCH;
  // Code 1-16, description 17-30, VAT 31-35.
  const auto riga = [](std::string codice, std::string descrizione, const std::string& iva) {
    codice.resize(16, ' ');
    descrizione.resize(14, ' ');
    return codice + descrizione + iva;
  };
  const auto importa = [&](const std::string& suffisso) {
    RecParIda p = Parametri(true, 0);
    Leggi(p, 1, 1, 16);
    Leggi(p, 3, 17, 14);
    Leggi(p, 5, 31, 5);
    p.NomeFileDati = Dati({riga("ABCDEFGHIJKLMNOP", "Sedici" + suffisso, "22"),
                           riga("ABCDEFGHIJKLMNOQ", "Sedici bis" + suffisso, "22"),
                           riga("MON" + suffisso, "Monitor" + suffisso, "1.000"),
                           riga("TAS" + suffisso, "Tastiera" + suffisso, "22"),
                           riga("MOUSE" + suffisso, "Mouse" + suffisso, "200")});
    ModalDriver::Reset();
    auto imp = std::make_unique<TImportaArticoli>(a, p, true);
    EXPECT_TRUE(imp->Esegui());
    return imp;
  };
  for (int giro = 1; giro <= 2; ++giro) {
    SCOPED_TRACE(giro);
    auto imp = importa("");
    EXPECT_EQ(a->NUM_EL_ARCH, prima + 3);
    EXPECT_EQ(Trova(a, 1, "ABCDEFGHIJKLMNO"), nullptr);
    EXPECT_EQ(Trova(a, 1, ""), nullptr);
    EXPECT_EQ(Campo(a, Trova(a, 1, "MON"), 5), "1000");
    EXPECT_EQ(Campo(a, Trova(a, 1, "TAS"), 5), "22");
    EXPECT_EQ(Campo(a, Trova(a, 1, "MOUSE"), 5), "200");
    ASSERT_EQ(imp->NonEntrati.size(), 2u);
    EXPECT_EQ(imp->NonEntrati[0],
              "Riga 1: Il valore \"ABCDEFGHIJKLMNOP\" (16 caratteri) non entra nel campo \"Codice Articolo\", lungo 15 "
              "caratteri: non è stato scritto e il campo mantiene il valore precedente. Il campo si può allargare "
              "nella struttura dell'archivio (Archivi ... Lunghezza Campi). L'articolo non è stato creato.");
    EXPECT_EQ(imp->NonEntrati[1].substr(0, 44), "Riga 2: Il valore \"ABCDEFGHIJKLMNOQ\" (16 car");
  }
  // An archive made before: the VAT code 2 characters wide, the fields after it moved back.
  const int spostamento = 2 - a->DatiCampi[iva].LunghCampo;
  a->DatiCampi[iva].LunghCampo = 2;
  for (int n = iva + 1; n <= a->Arita; ++n) a->DatiCampi[n].InizioCampo += spostamento;
  auto imp = importa("2");
  EXPECT_EQ(a->NUM_EL_ARCH, prima + 6);
  EXPECT_EQ(Campo(a, Trova(a, 1, "MON2"), 5), "");
  EXPECT_EQ(Campo(a, Trova(a, 1, "TAS2"), 5), "22");
  EXPECT_EQ(Campo(a, Trova(a, 1, "MOUSE2"), 5), "");
  ASSERT_EQ(imp->NonEntrati.size(), 4u);
  EXPECT_NE(imp->NonEntrati[2].find("Riga 3: Il valore \"1000\" (4 caratteri) non entra nel campo \"IVA\", lungo 2"),
            std::string::npos) << imp->NonEntrati[2];
  EXPECT_NE(imp->NonEntrati[3].find("Riga 5: Il valore \"200\" (3 caratteri)"), std::string::npos);
}

// The same fixed-width price list saved in the code page, in UTF-8 and in UTF-8 with a byte-order
// mark gives the same items and the same price update: positions count characters, so an
// accented letter before a price does not shift it, and the mark is no part of the first code.
TEST_F(ImportaDatiTest, AUtf8ListGivesTheSameItemsAsTheCodePageOne) {
  RecArchivio* a = ArchArticoli;
  // Code 1-10, description 11-30, "Prezzo 1" 31-39; the code page's bytes, converted below.
  const auto riga = [](std::string codice, std::string descrizione, const std::string& prezzo) {
    codice.resize(10, ' ');
    descrizione.resize(20, ' ');
    return codice + descrizione + prezzo;
  };
  const auto utf8 = [](const std::string& s) {
    std::string u;
    for (unsigned char c : s) {
      if (c == 0x80) u += "\xE2\x82\xAC";
      else if (c >= 0xA0) u += static_cast<char>(0xC0 | (c >> 6)), u += static_cast<char>(0x80 | (c & 0x3F));
      else u += static_cast<char>(c);
    }
    return u;
  };
  const struct {
    const char* caso;
    std::string prima;  // before the lines
    bool utf8;
  } casi[] = {{"code page", "", false}, {"UTF-8", "", true}, {"UTF-8 with the mark", "\xEF\xBB\xBF", true}};
  int k = 0;
  for (const auto& c : casi) {
    SCOPED_TRACE(c.caso);
    const std::string n = std::to_string(++k);
    const std::vector<std::string> righe = {riga("ACC" + n, "Perch\xE8 s\xEC \x80", "99,90"),
                                            riga("CAF" + n, "Caff\xE8 d'orzo", "1.234,50"),
                                            riga("ACC" + n, "Doppione", "5,00")};
    std::string testo = c.prima;
    for (const std::string& r : righe) testo += (c.utf8 ? utf8(r) : r) + "\r\n";
    WriteFileBytes(dir + "listino.txt", testo);
    RecParIda p = Parametri(true, 0);
    Leggi(p, 1, 1, 10);
    Leggi(p, 3, 11, 20);
    Leggi(p, 6, 31, 9);
    p.NomeFileDati = dir + "listino.txt";
    const int prima = a->NUM_EL_ARCH;
    TImportaArticoli imp(a, p, true);
    ASSERT_TRUE(imp.Esegui());
    EXPECT_EQ(a->NUM_EL_ARCH, prima + 2) << "a repeated code is one item";
    ELEM* acc = Trova(a, 1, "ACC" + n);
    ELEM* caf = Trova(a, 1, "CAF" + n);
    ASSERT_NE(acc, nullptr);
    ASSERT_NE(caf, nullptr);
    EXPECT_EQ(Campo(a, acc, 3), "Perch\xE8 s\xEC \x80");
    EXPECT_EQ(Campo(a, acc, 6), "99,90");
    EXPECT_EQ(Campo(a, caf, 3), "Caff\xE8 d'orzo");
    EXPECT_EQ(Campo(a, caf, 6), "1.234,50");
    // "Aggiorna prezzi" of the chosen item from the same kind of file.
    testo = c.prima + (c.utf8 ? utf8(riga("ACC" + n, "Perch\xE8 s\xEC \x80", "109,90")) : riga("ACC" + n, "Perch\xE8 s\xEC \x80", "109,90")) + "\r\n";
    WriteFileBytes(dir + "listino.txt", testo);
    for (ELEM* e = a->PE; e; e = e->Psucc) e->ValidoSel = e == acc;
    RecParIda q = Parametri(false, 0);
    Leggi(q, 1, 1, 10);
    Leggi(q, 6, 31, 9);
    q.NomeFileDati = dir + "listino.txt";
    TImportaArticoli agg(a, q, false);
    ASSERT_TRUE(agg.Esegui());
    EXPECT_EQ(agg.Aggiornati, 1);
    EXPECT_EQ(Campo(a, acc, 6), "109,90");
  }
}

}  // namespace
}  // namespace qortest
