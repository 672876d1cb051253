// Undoing an invoice's statement posting after the statement was carried forward at the turn of
// the year: the carried balance is never removed nor changed (also one stored by an earlier version
// with a document's link), a movement that was carried keeps the invoice's statement bit and is
// to be corrected by hand, a movement still there goes; the document match by number, year and
// series; stations of the old and the new year alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "archive/qoglEstC.h"
#include "archive/qoglFatt.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "documents/qoFtCanc.h"
#include "platform/os/Clock.h"
#include "platform/ui/Forms.h"
#include "receivables/qoEstCon.h"
#include "receivables/qoEstConForm.h"
#include "support/ArchivioProva.h"
#include "support/DocumentoProva.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace qoFtCancRiporto_test {

// A statement movement as the print-and-post pass writes it for an invoice, or a collection.
struct Mov {
  int g, m, a;
  std::string descr, numero;
  double dare, avere;
  int32_t num;
  int anno, serie;
};

class FtCancRiportoTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = Cartelle.CartellaEstC = Cartelle.CartellaScadenze = Cartelle.CartellaPrimaNota =
        Cartelle.CartellaPnotaMag = dati;
    ParametriSys.AggiornaAnagDaEstC = 0;
    ParametriSys.FormatoImportiEstC = 12;
    qortest::ArchivioProva c("CLIENTI", AClienti7, {{"Nome", 30, 1}, {"Citta", 20, 4}});
    c.CodiceRecord(5).NumeroArchivio(1);
    c.ElementoCampi({"Rossi", "Milano"});
    ArchClienti = c.InMemoria();
    DocAttivo.TipoDocAttivo = 1;
    ImpostaBollettario(0);
  }
  void TearDown() override {
    LiberaEC();
    delete ArchClienti;
    ArchClienti = nullptr;
    ArchiviTest::TearDown();
  }
  static void Stazione(int anno, int giorno, int mese, int annoOrologio) {
    SetClock(EncodeDate(annoOrologio, mese, giorno) + EncodeTime(9, 0, 0, 0));
    AggiornaDataOggi();
    DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile = anno;
  }
  static void Scrivi(const std::vector<Mov>& movimenti) {
    LiberaEC();
    int32_t p = 0;
    for (const Mov& x : movimenti) {
      RecMovEstC m;
      m.Giorno = static_cast<uint16_t>(x.g), m.Mese = static_cast<uint16_t>(x.m), m.Anno = static_cast<uint16_t>(x.a);
      m.Descrizione = x.descr;
      m.Operazione = x.numero;
      m.Dare = x.dare, m.Avere = x.avere;
      m.NumDoc = x.num, m.AnnoDoc = static_cast<uint16_t>(x.anno), m.SerieDoc = static_cast<uint8_t>(x.serie);
      m.Progressivo = ++p;
      StatoEstC.ListaEC.push_back(m);
    }
    CaricaChiaviEC(ArchClienti, false, false);
    ModalDriver::Reset();
    qortest::Rispondi(true, 2);  // the new statement files
    ASSERT_TRUE(SalvaEC(ArchClienti, ArchClienti->PE));
    LiberaEC();
    ModalDriver::Reset();
  }
  // "Calcola e Riporta Saldo" at 31/12/2025 ("tutte") in the statement window, then OK's save.
  static void Riporta() {
    TFormEstCon f;
    CaricaChiaviEC(ArchClienti, false, false);
    ASSERT_TRUE(CaricaEC(ArchClienti, ArchClienti->PE));
    f.Archivio = ArchClienti;
    f.Elemento = ArchClienti->PE;
    f.Clienti = true;
    f.Titolo = "Estratto Conto Cliente";
    f.Modificabile = true;
    PreparaFinestraEC(f);
    ModoCompletoEC(f, true);
    TestiRiportoSaldoEC(f);
    f.DateTimePicker_Saldo.Date = EncodeDate(2025, 12, 31);
    f.RadioGroup_Canc.ItemIndex = 0;
    f.CheckBox_Saldo.Checked = true;
    f.BitBtn10.Click();
    ASSERT_TRUE(SalvaGrigliaEC(f));
    LiberaEC();
  }
  // The stored statement: description, document link, Dare/Avere.
  static std::vector<std::string> Letto() {
    CaricaChiaviEC(ArchClienti, false, false);
    EXPECT_TRUE(CaricaEC(ArchClienti, ArchClienti->PE));
    std::vector<std::string> v;
    for (const RecMovEstC& m : StatoEstC.ListaEC)
      v.push_back(m.Descrizione + " " + std::to_string(m.NumDoc) + "/" + std::to_string(m.AnnoDoc) + "/" +
                  std::to_string(m.SerieDoc) + " " + FormattaNumero(12, true, m.Dare) + "/" +
                  FormattaNumero(12, true, m.Avere));
    LiberaEC();
    return v;
  }
  // Invoice n of the working year and series, posted to the statement (bit 2) on that date.
  static void Fattura(int32_t n, int serie, int g, int m, int a) {
    ImpostaBollettario(serie);
    ASSERT_TRUE(qortest::DocumentoProva(n)
                    .Destinatario(1, "Rossi")
                    .NumeroStampato()
                    .Data(g, m, a)
                    .Testata([=](RecTestataDoc& t) {
                      t.Aggiornamenti = 0x02;
                      t.SottoTipo = 11;
                      t.Progressivo = n;
                    })
                    .Riga({"", 1, 10})
                    .Salva());
  }
  // "Cancella solo gli aggiornamenti" with "Estratto Conto" ticked; the bits left on the invoice.
  static int Annulla(int32_t n, int serie) {
    ImpostaBollettario(serie);
    ModalDriver::Reset();
    SceltaCancellaFt s;
    s.EstrattoConto = true;
    DocAttivo.NumDocAttivo = n;
    EseguiCancellaFattura(s, true);
    DocAttivo.NumDocAttivo = n;
    AzzeraChiave();
    AzzeraTestata();
    LeggiTestataDocumento();
    return TestataDoc.Aggiornamenti;
  }
};

// Invoices 1-3/2025 of 100, 200, 300, a collection of 100 and invoice 1/2026 of 50: 550 owed.
const std::vector<Mov> kAnno = {
    {10, 3, 2025, "Ns Fattura", "01", 100, 0, 1, 2025, 0},  {10, 6, 2025, "Ns Fattura", "02", 200, 0, 2, 2025, 0},
    {10, 9, 2025, "Ns Fattura", "03", 300, 0, 3, 2025, 0},  {20, 9, 2025, "Incasso", "", 0, 100, 0, 0, 0},
    {10, 1, 2026, "Ns Fattura", "01", 50, 0, 1, 2026, 0},
};

TEST_F(FtCancRiportoTest, UndoingAnInvoiceNeverTakesTheCarriedBalance) {
  const std::string riportato =
      "Errore: Il movimento del documento è compreso nel saldo riportato dell'E/C: correggere a mano il saldo "
      "dell'E/C di \"Rossi\"";
  const std::string fatto = "Cancellazione degli aggiornamenti terminata";
  // Series B's invoice 1/2025 of 70, dated apart so that only the document match can find it.
  const Mov serieB = {11, 3, 2025, "Ns Fattura", "01", 70, 0, 1, 2025, 1};
  // Figures by hand: carried at 31/12/2025, 600 Dare - 100 Avere = "Saldo precedente" 500 Dare
  // (670 - 100 = 570 with series B's 70).
  struct Caso {
    const char* nome;
    bool riporto, conSerieB;
    int annoStazione, annoOrologio;  // the undoing station's working year and clock
    int32_t numero;
    int serie, g, m, a;  // the invoice undone and its date
    std::vector<std::string> atteso;
    int bit;  // the invoice's postings left
    std::string messaggio;
  };
  const std::vector<std::string> riportati = {"Saldo precedente 0/2025/0 500,00/", "Ns Fattura 1/2026/0 50,00/"};
  const std::vector<std::string> tutti = {"Ns Fattura 1/2025/0 100,00/", "Ns Fattura 2/2025/0 200,00/",
                                          "Ns Fattura 3/2025/0 300,00/", "Incasso 0/2025/0 /100,00",
                                          "Ns Fattura 1/2026/0 50,00/"};
  const Caso casi[] = {
      {"carried, old-year station", true, false, 2025, 2025, 1, 0, 10, 3, 2025, riportati, 0x02, riportato},
      {"carried, new-year station", true, false, 2025, 2026, 1, 0, 10, 3, 2025, riportati, 0x02, riportato},
      {"carried, series B carried too", true, true, 2025, 2026, 1, 1, 11, 3, 2025,
       {"Saldo precedente 0/2025/0 570,00/", "Ns Fattura 1/2026/0 50,00/"}, 0x02, riportato},
      {"carried, the new year's invoice goes", true, false, 2026, 2026, 1, 0, 10, 1, 2026,
       {"Saldo precedente 0/2025/0 500,00/"}, 0x00, fatto},
      {"not carried: only the invoice's 100", false, false, 2025, 2026, 1, 0, 10, 3, 2025,
       {"Ns Fattura 2/2025/0 200,00/", "Ns Fattura 3/2025/0 300,00/", "Incasso 0/2025/0 /100,00",
        "Ns Fattura 1/2026/0 50,00/"},
       0x00, fatto},
      {"not carried, series B never posted: series A's invoice stays", false, false, 2025, 2025, 1, 1, 11, 3, 2025,
       tutti, 0x02, "Errore: E/C non trovato"},
      {"not carried, series B: only its 70", false, true, 2025, 2025, 1, 1, 11, 3, 2025, tutti, 0x00, fatto},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Stazione(c.a, 15, 12, c.a);
    Fattura(c.numero, c.serie, c.g, c.m, c.a);
    std::vector<Mov> m = kAnno;
    if (c.conSerieB) m.insert(m.begin() + 1, serieB);
    Stazione(2026, 8, 1, 2026);
    Scrivi(m);
    if (c.riporto) Riporta();
    Stazione(c.annoStazione, 8, 1, c.annoOrologio);
    EXPECT_EQ(Annulla(c.numero, c.serie), c.bit);
    EXPECT_EQ(Letto(), c.atteso);
    const auto d = qortest::Domande();
    std::string tutte;
    for (const std::string& x : d) tutte += x + "|";
    EXPECT_NE(std::find(d.begin(), d.end(), c.messaggio), d.end()) << tutte;
  }
}

TEST_F(FtCancRiportoTest, ABalanceCarriedByAnEarlierVersionKeepsItsDocumentLinkAndStays) {
  // An earlier version left the first emptied movement's link, invoice 1/2025, on the carried line.
  Stazione(2025, 15, 12, 2025);
  Fattura(1, 0, 10, 3, 2025);
  Stazione(2026, 8, 1, 2026);
  Scrivi({{31, 12, 2025, "Saldo precedente", "", 500, 0, 1, 2025, 0}, {10, 1, 2026, "Ns Fattura", "01", 50, 0, 1, 2026, 0}});
  Stazione(2025, 8, 1, 2026);
  EXPECT_EQ(Annulla(1, 0), 0x02);
  EXPECT_EQ(Letto(), (std::vector<std::string>{"Saldo precedente 1/2025/0 500,00/", "Ns Fattura 1/2026/0 50,00/"}));
  const auto d = qortest::Domande();
  ASSERT_FALSE(d.empty());
  EXPECT_EQ(d.front().rfind("Errore: Il movimento del documento è compreso nel saldo riportato", 0), 0u) << d.front();
}

// Invoice 3/2025 of 300,00 carried into the 500,00 balance at 31/12 and collected on 15/01/2026
// with the invoice's own link: undoing it in January finds its movement carried and says so; the
// collection stays (500,00 + 50,00 - 300,00 = 250,00 still owed) and so does the statement bit.
TEST_F(FtCancRiportoTest, ACollectionCarryingTheInvoicesLinkIsNeverTakenForIt) {
  Stazione(2025, 15, 12, 2025);
  Fattura(3, 0, 10, 9, 2025);
  std::vector<Mov> m = kAnno;
  m.push_back({15, 1, 2026, "Inc. doc. 03 del 10/09/2025", "03", 0, 300, 3, 2025, 0});
  Stazione(2026, 20, 1, 2026);
  Scrivi(m);
  Riporta();
  Stazione(2025, 20, 1, 2026);
  EXPECT_EQ(Annulla(3, 0), 0x02);
  EXPECT_EQ(Letto(), (std::vector<std::string>{"Saldo precedente 0/2025/0 500,00/", "Ns Fattura 1/2026/0 50,00/",
                                               "Inc. doc. 03 del 10/09/2025 3/2025/0 /300,00"}));
  const auto d = qortest::Domande();
  ASSERT_FALSE(d.empty());
  EXPECT_EQ(d.front().rfind("Errore: Il movimento del documento è compreso nel saldo riportato", 0), 0u) << d.front();
}

}  // namespace qoFtCancRiporto_test
