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

}  // namespace
}  // namespace qortest
