// Import of item data: the ".ida" file, the supplier-code keys, the prefix, and the window.
#include "masterdata/qoImportaDati.h"

#include <gtest/gtest.h>

#include "InserProva.h"
#include "LayoutProva.h"
#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoParUlt.h"
#include "archive/qoTabArc.h"
#include "common/qoCartProg.h"
#include "common/qoDomandForm.h"
#include "common/qolibTxt.h"
#include "masterdata/qoImportaDatiForm.h"
#include "shell/qoArchDtForm.h"
#include "shell/qoArchDt.h"
#include "shell/qoArchst.h"
#include "platform/ui/Forms.h"
#include "support/ArchivioProva.h"
#include "masterdata/qoArModR.h"
#include "masterdata/qoArModRForm.h"
#include "support/ModificaRapida.h"
#include "support/TestEnv.h"
#include "archive/qoglPnoM.h"
#include "common/qoGlobal.h"
#include "masterdata/qoinseriCodice.h"
#include "warehouse/qoCanPnM.h"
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

// "Aggiorna prezzi" keyed on the barcode, the file giving OLD1 (a load of 4 in the journal) a new
// code with its price: the code is carried to the journal, or, taken by another item, the line is
// left out whole (price too) and named.
//   line "8001234567895 ESIST 12,50": refused, OLD1 keeps its code, its load and its price 9,00
//   then "8001234567895 NEW1  12,50": OLD1 -> NEW1, the load now NEW1's, price 12,50
TEST_F(ImportaDatiTest, AnUpdateGivingANewCodeCarriesItToTheJournalOrLeavesTheLineOut) {
  const struct Caso {
    const char* codice;
    const char* dopo;  // OLD1's code after the run
    const char* prezzo;
    std::vector<std::string> nonRiportati;
  } casi[] = {
      {"ESIST", "OLD1", "9,00",
       {"Riga 1 (8001234567895): \"OLD1\" -> \"ESIST\": il codice \"ESIST\" è già di un altro articolo"}},
      {"NEW1", "NEW1", "12,50", {}},
  };
  RecArchivio* a = ArchArticoli;
  if (TrovaCampoDef(a, 2) <= 0 || TrovaCampoDef(a, 6) <= 0) GTEST_SKIP() << "no barcode or price field";
  Cartelle.CartellaPnotaMag = dati;
  DataOggi = {15, 6, 2025};
  RiscriviCodiceMag = RiscriviCodiceArticoloMag;
  Aggiungi(a, {{1, "ESIST"}});
  ELEM* e = Aggiungi(a, {{1, "OLD1"}, {2, "8001234567895"}, {6, "9,00"}});
  RecMovMag m;
  m.TipoMov = MovCaricoManuale;
  m.Giorno = 1, m.Mese = 3, m.Anno = 2025;
  m.Qta = 4;
  m.CodArt = "OLD1";
  ASSERT_TRUE(ScriviMovimentoMag(m, false));
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.codice);
    ModalDriver::Reset();
    RecParIda p = Parametri(false, 2);
    Leggi(p, 2, 1, 13);
    Leggi(p, 1, 15, 6);
    Leggi(p, 6, 21, 10);
    std::string riga = std::string("8001234567895 ") + c.codice;
    riga.resize(20, ' ');
    p.NomeFileDati = Dati({riga + "12,50"});
    ImpostaValidoSel(a->PE, true);  // the items chosen in the search
    TImportaArticoli imp(a, p, false);
    ASSERT_TRUE(imp.Esegui());
    EXPECT_EQ(imp.CodiciNonRiportati, c.nonRiportati);
    EXPECT_EQ(Campo(a, e, 1), c.dopo);
    EXPECT_EQ(Campo(a, e, 6), c.prezzo);
    RecMovMag letto;
    ASSERT_TRUE(ApriPnotaMag(m.Anno, true, false));
    LeggiMovimentoMag(1, letto);
    ChiudiPnot(m.Anno);
    EXPECT_EQ(TogliSpazi(letto.CodArt), c.dopo);
  }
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

// A VAT code the firm's table (22, 10, 5, 4 ...) lacks never gets in: a new item at 50 or 2 is not
// made, an existing item given 50 keeps its 22 and its old price; each line is named, and the
// window's closing message lists them.
TEST_F(ImportaDatiTest, AVatCodeOutsideTheTableWritesNothingOfItsItem) {
  RecArchivio* a = ArchArticoli;
  ASSERT_FALSE(AliquotaInTabella(50));
  ASSERT_FALSE(AliquotaInTabella(2));
  ELEM* vecchio = Aggiungi(a, {{1, "OLD"}, {3, "Vecchio"}, {5, "22"}, {6, "5"}});
  // Code 1-10, description 11-20, VAT 21-25, price 26-33.
  const std::string file = Dati({"P50       Penne     50   10", "P22       Matite    22   10",
                                 "P2        Gomme     2    10", "OLD       Vecchio   50   9"});
  const struct {
    bool importa;
    std::vector<std::string> rifiutate;
  } casi[] = {
      {true,
       {"Riga 1: Il codice IVA 50 (articolo P50 \"Penne\") non è nella tabella IVA",
        "Riga 3: Il codice IVA 2 (articolo P2 \"Gomme\") non è nella tabella IVA"}},
      {false, {"Riga 4: Il codice IVA 50 (articolo OLD \"Vecchio\") non è nella tabella IVA"}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.importa ? "Importa" : "Aggiorna");
    RecParIda p = Parametri(c.importa, 0);
    Leggi(p, 1, 1, 10);
    Leggi(p, 3, 11, 10);
    Leggi(p, 5, 21, 5);
    Leggi(p, 6, 26, 8);
    p.NomeFileDati = file;
    for (ELEM* e = a->PE; e; e = e->Psucc) e->ValidoSel = true;
    TImportaArticoli imp(a, p, c.importa);
    EXPECT_TRUE(imp.Esegui());
    EXPECT_EQ(imp.IvaRifiutate, c.rifiutate);
  }
  EXPECT_EQ(Trova(a, 1, "P50"), nullptr);
  EXPECT_EQ(Trova(a, 1, "P2"), nullptr);
  ASSERT_NE(Trova(a, 1, "P22"), nullptr);
  EXPECT_EQ(Campo(a, Trova(a, 1, "P22"), 5), "22");
  EXPECT_EQ(Campo(a, vecchio, 5), "22");
  EXPECT_EQ(Campo(a, vecchio, 6), "5");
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
    EXPECT_EQ(Campo(a, caf, 6), "1 234,50");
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

// "Aggiorna prezzi" month after month through the window from the saved layout "Listino.ida"
// (code 1-10, "Prezzo 1" 11-20) while the items' fields change. Before, a field "Marca" added at
// position 4 made the next update write the prices into the VAT codes, with no word.
class LayoutSalvatoTest : public ImportaDatiTest, public LayoutProva {
 protected:
  void SetUp() override {
    ImportaDatiTest::SetUp();
    ArticoliLayout();
    UltArchivi.ArImpoParametri = "Listino";
  }

  struct Esito {
    std::vector<int> segnate;  // rows of the table marked when the window opened
    std::vector<std::string> domande;
    bool chiusa = false;
  };
  // One month: the list written, the window opened on the remembered layout, "Importa" clicked
  // with the question (if any) answered si; then the archive read again from its files.
  Esito Mese(const std::vector<std::string>& prezzi, bool si, const std::function<void(TFormImportaDati&)>& prepara = {}) {
    const char* codici[] = {"MON", "LIB", "ESE"};
    std::vector<std::string> righe;
    for (size_t i = 0; i < prezzi.size(); ++i) {
      std::string r = codici[i];
      r.resize(10, ' ');
      righe.push_back(r + prezzi[i]);
    }
    WriteFileBytes(dir + "listino.txt", JoinLines(righe));
    Esito e;
    ModalDriver::Reset();
    qortest::Script<TFormImportaDati>([&](TFormImportaDati& w) {
      if (prepara) prepara(w);
      for (int r = 1; r < w.StringGrid1.RowCount; ++r)
        if (RigaCampoSegnata(w.StringGrid1.Cells(0, r))) e.segnate.push_back(r);
      if (!w.Cambiate.empty()) Rispondi(si);
      w.Button_Importa.Click();
      e.chiusa = w.ModalResult == mrOk;
      if (!e.chiusa) w.ModalResult = mrCancel;
    });
    ApriImportaDatiArticoli(ArchArticoli, false);
    e.domande = Domande();
    EXPECT_TRUE(CaricaArchivio(ArchArticoli, "ARTICOLI", false, true));
    return e;
  }
  // A layout as an earlier version saved it in update mode: the rows given (row: from, length,
  // S/N), the others blank, ten "0" after each row.
  void LayoutPrecedente(const std::string& nome, int righe, const std::map<int, std::array<const char*, 3>>& celle) {
    std::vector<std::string> l = {dir + "listino.txt", "", "0"};
    const auto zeri = [&](int n) {
      for (int i = 0; i < n; ++i) l.push_back("0");
      l.push_back("#Fine#");
    };
    zeri(30);
    for (const char* v : {"0", "0", "0", "0"}) l.push_back(v);
    zeri(30);
    for (int r = 1; r <= righe; ++r) {
      const auto it = celle.find(r);
      for (int k = 0; k < 3; ++k) l.push_back(it == celle.end() ? "" : it->second[static_cast<size_t>(k)]);
      zeri(10);
    }
    zeri(30);
    WriteFileBytes(PercorsoParIda(nome), JoinLines(l));
  }
};

TEST_F(LayoutSalvatoTest, TheUpdateWritesThePricesAfterAFieldIsAddedOrRenamed) {
  const int n = ArchArticoli->Arita;
  // Month 1: the layout made and saved by the run; no question.
  Esito e = Mese({"10,0", "18,5", "55,0"}, true, [&](TFormImportaDati& w) {
    EXPECT_EQ(w.Edit_Parametri.Text, "Listino");
    w.Edit_File.Text = dir + "listino.txt";
    for (const auto& [riga, da, lung] : {std::tuple{1, "1", "10"}, std::tuple{6, "11", "10"}}) {
      w.StringGrid1.Cells(2, riga) = da;
      w.StringGrid1.Cells(3, riga) = lung;
      w.StringGrid1.Cells(4, riga) = "S";
    }
  });
  EXPECT_TRUE(e.domande.empty()) << e.domande[0];
  EXPECT_TRUE(e.chiusa);
  EXPECT_EQ(PrezziEIva(), (std::vector<std::string>{"10,00 / 22", "18,50 / 4", "55,00 / 1000"}));
  // Each row's group: from, length, S/N, nine "0", the field's name, the marker (14 lines).
  const auto l = ReadLines(dir + "Listino.ida");
  ASSERT_EQ(l.size(), 69u + 14u * static_cast<size_t>(n) + 31u);
  const size_t riga6 = 69 + 5 * 14;
  EXPECT_EQ(std::vector<std::string>(l.begin() + riga6, l.begin() + riga6 + 3), (std::vector<std::string>{"11", "10", "S"}));
  for (size_t i = riga6 + 3; i < riga6 + 12; ++i) EXPECT_EQ(l[i], "0");
  EXPECT_EQ(l[riga6 + 12], "Prezzo 1");
  EXPECT_EQ(l[riga6 + 13], "#Fine#");
  EXPECT_EQ(l[69 + 12], "Codice Articolo");

  // "Marca" added at position 4: "Prezzo 1" is field 7, the VAT code field 6.
  AggiungiMarca();
  const std::string domanda = Domanda("\"Prezzo 1\": dalla riga 6 alla riga 7");
  // Month 2 answered No: nothing written, the window stays open.
  e = Mese({"11,0", "19,5", "57,5"}, false);
  EXPECT_EQ(e.segnate, std::vector<int>{7});
  EXPECT_EQ(e.domande, std::vector<std::string>{domanda});
  EXPECT_FALSE(e.chiusa);
  EXPECT_EQ(PrezziEIva(), (std::vector<std::string>{"10,00 / 22", "18,50 / 4", "55,00 / 1000"}));
  // Answered Si: the prices, not the VAT codes.
  e = Mese({"11,0", "19,5", "57,5"}, true);
  EXPECT_EQ(e.domande, std::vector<std::string>{domanda});
  EXPECT_TRUE(e.chiusa);
  EXPECT_EQ(PrezziEIva(), (std::vector<std::string>{"11,00 / 22", "19,50 / 4", "57,50 / 1000"}));
  // The layout the run saved again: no question, no mark.
  e = Mese({"12,0", "20,5", "58,5"}, true);
  EXPECT_TRUE(e.domande.empty()) << e.domande[0];
  EXPECT_TRUE(e.segnate.empty());
  EXPECT_EQ(PrezziEIva(), (std::vector<std::string>{"12,00 / 22", "20,50 / 4", "58,50 / 1000"}));

  // "Prezzo 1" renamed "Prezzo listino" in "Rinomina campi": the row stays on its field, marked.
  qortest::Script<TFormArchDt>([](TFormArchDt& w) {
    w.StringGrid1.Cells(kColNome, 7) = "Prezzo listino";
    w.BitBtn_Ok.Click();
  });
  ApriDatiCampi(ArchArticoli, false);
  ASSERT_EQ(ArchArticoli->DatiCampi[7].NomeCampo, "Prezzo listino");
  e = Mese({"13,0", "21,5", "59,5"}, true);
  EXPECT_EQ(e.segnate, std::vector<int>{7});
  EXPECT_EQ(e.domande,
            std::vector<std::string>{Domanda("\"Prezzo 1\" (riga 7): nessun campo con questo nome, resta sul campo 7 "
                                             "\"Prezzo listino\"")});
  EXPECT_EQ(PrezziEIva(), (std::vector<std::string>{"13,00 / 22", "21,50 / 4", "59,50 / 1000"}));
  e = Mese({"14,0", "22,5", "60,5"}, true);
  EXPECT_TRUE(e.domande.empty()) << e.domande[0];
  EXPECT_EQ(PrezziEIva(), (std::vector<std::string>{"14,00 / 22", "22,50 / 4", "60,50 / 1000"}));
}

// Layouts an earlier version saved (a "0" where the names now go) still read: by position when
// they have a row for every field; with a row fewer the rows that read are marked and asked about.
TEST_F(LayoutSalvatoTest, AnEarlierVersionsLayoutStillReads) {
  const int n = ArchArticoli->Arita;
  const std::map<int, std::array<const char*, 3>> celle = {{1, {"1", "10", "S"}}, {6, {"11", "10", "S"}}};
  LayoutPrecedente("Listino", n, celle);
  Esito e = Mese({"11,0", "19,5", "57,5"}, true);
  EXPECT_TRUE(e.domande.empty()) << e.domande[0];
  EXPECT_TRUE(e.segnate.empty());
  EXPECT_EQ(PrezziEIva(), (std::vector<std::string>{"11,00 / 22", "19,50 / 4", "57,50 / 1000"}));

  // Saved before "Marca" was added: by position "Prezzo 1" would be the VAT code's row.
  AggiungiMarca();
  LayoutPrecedente("Listino", n, celle);
  e = Mese({"12,0", "20,5", "58,5"}, false);
  EXPECT_EQ(e.segnate, (std::vector<int>{1, 6}));
  EXPECT_EQ(e.domande, std::vector<std::string>{Domanda(
                           "Riga 1 (salvata senza il nome del campo), resta sul campo 1 \"Codice Articolo\"\r\n"
                           "Riga 6 (salvata senza il nome del campo), resta sul campo 6 \"IVA\"")});
  EXPECT_EQ(PrezziEIva(), (std::vector<std::string>{"11,00 / 22", "19,50 / 4", "57,50 / 1000"}));
  // The user moves the row to "Prezzo 1" and saves: the layout now has its names.
  e = Mese({"12,0", "20,5", "58,5"}, true, [](TFormImportaDati& w) {
    for (int c = 2; c <= 4; ++c) {
      w.StringGrid1.Cells(c, 7) = w.StringGrid1.Cells(c, 6);
      w.StringGrid1.Cells(c, 6) = "";
    }
    w.Button_Salva.Click();
    EXPECT_EQ(w.StringGrid1.Cells(0, 6), "6");
  });
  EXPECT_TRUE(e.domande.empty()) << e.domande[0];
  EXPECT_EQ(PrezziEIva(), (std::vector<std::string>{"12,00 / 22", "20,50 / 4", "58,50 / 1000"}));
}

// "Aggiorna prezzi" from a list holding prices that are not numbers: such a line writes nothing
// (neither its price nor its description), the others are written as they come, and the end of
// the run names the lines left out. Before, "abc" was stored as the price and read as 0.
TEST_F(LayoutSalvatoTest, APriceThatIsNotANumberLeavesItsLineOutAndIsNamed) {
  const auto riga = [](std::string prezzo, const std::string& descrizione) {
    prezzo.resize(10, ' ');
    return prezzo + descrizione;
  };
  Esito e = Mese({riga("abc", "Monitor nuovo"), riga("19,5", "Libro nuovo"), riga("12x", "Esente nuovo")}, true,
                 [&](TFormImportaDati& w) {
                   w.Edit_File.Text = dir + "listino.txt";
                   for (const auto& [r, da, lung] :
                        {std::tuple{1, "1", "10"}, std::tuple{6, "11", "10"}, std::tuple{3, "21", "20"}}) {
                     w.StringGrid1.Cells(2, r) = da;
                     w.StringGrid1.Cells(3, r) = lung;
                     w.StringGrid1.Cells(4, r) = "S";
                   }
                 });
  EXPECT_TRUE(e.chiusa);
  EXPECT_EQ(PrezziEIva(), (std::vector<std::string>{"10,00 / 22", "19,50 / 4", "55,00 / 1000"}));
  const auto descrizione = [](const char* codice) {
    std::string s;
    for (ELEM* x = ArchArticoli->PE; x; x = x->Psucc) {
      LeggiCampoElementoTrim(ArchArticoli, x, 1, s);
      if (s == codice) {
        LeggiCampoElementoTrim(ArchArticoli, x, TrovaCampoDef(ArchArticoli, 3), s);
        return s;
      }
    }
    return std::string();
  };
  EXPECT_EQ(descrizione("MON"), "Monitor");
  EXPECT_EQ(descrizione("LIB"), "Libro nuovo");
  EXPECT_EQ(descrizione("ESE"), "Esente");
  EXPECT_EQ(e.domande, std::vector<std::string>{
                           "Operazione Terminata\nErrori numerici: 2 righe non importate (nessun dato della riga è "
                           "stato scritto):\nRiga 1 (MON): il valore \"abc\" del campo \"Prezzo 1\" non è un numero\n"
                           "Riga 3 (ESE): il valore \"12x\" del campo \"Prezzo 1\" non è un numero"});

  // The import of new items, the same: no item with a text for a price.
  RecParIda p = Parametri(true, 0);
  Leggi(p, 1, 1, 10);
  Leggi(p, 6, 11, 10);
  p.NomeFileDati = Dati({"NUOVO1    7,25", "NUOVO2    sette"});
  ModalDriver::Reset();
  TImportaArticoli imp(ArchArticoli, p, true);
  EXPECT_TRUE(imp.Esegui());
  EXPECT_EQ(imp.Inseriti, 1);
  ASSERT_NE(Trova(ArchArticoli, 1, "NUOVO1"), nullptr);
  EXPECT_EQ(Campo(ArchArticoli, Trova(ArchArticoli, 1, "NUOVO1"), 6), "7,25");
  EXPECT_EQ(Trova(ArchArticoli, 1, "NUOVO2"), nullptr);
  EXPECT_EQ(imp.NonNumerici,
            std::vector<std::string>{"Riga 2 (NUOVO2): il valore \"sette\" del campo \"Prezzo 1\" non è un numero"});
}


// A supplier's list with decimal points and a blank cell, loaded by "Aggiorna prezzi": the prices
// are stored as the field writes them (as "Importa Dati" and the element window store them), the
// blanked price is named at the end of the run, and the yearly +10 % bulk change then gives
//   MON 12.50 -> 12,50 -> 13,75   LIB 3.5 -> 3,50 -> 3,85   ESE 55,00 -> blank (named) -> blank
TEST_F(LayoutSalvatoTest, PricesWithAPointAreStoredAsTheFieldWritesThemAndABlankedOneIsNamed) {
  Esito e = Mese({"12.50", "3.5", ""}, true, [&](TFormImportaDati& w) {
    w.Edit_File.Text = dir + "listino.txt";
    for (const auto& [riga, da, lung] : {std::tuple{1, "1", "10"}, std::tuple{6, "11", "10"}}) {
      w.StringGrid1.Cells(2, riga) = da;
      w.StringGrid1.Cells(3, riga) = lung;
      w.StringGrid1.Cells(4, riga) = "S";
    }
  });
  EXPECT_TRUE(e.chiusa);
  EXPECT_EQ(PrezziEIva(), (std::vector<std::string>{"12,50 / 22", "3,50 / 4", " / 1000"}));
  EXPECT_EQ(e.domande, std::vector<std::string>{"Operazione Terminata\nValori cancellati da una cella vuota del file: 1\n"
                                                "Riga 3 (ESE): \"Prezzo 1\" 55,00 -> vuoto"});
  for (ELEM* x = ArchArticoli->PE; x; x = x->Psucc) x->ValidoSel = true;
  ModificaDaFinestra(ArchArticoli, 6, MrCalcola, [](TFormArModR& w) {
    w.RadioButton_Formula.Checked = true;
    w.Edit_Formula.Text = "@06*1,1";
  });
  EXPECT_EQ(PrezziEIva(), (std::vector<std::string>{"13,75 / 22", "3,85 / 4", " / 1000"}));
}

}  // namespace
}  // namespace qortest
