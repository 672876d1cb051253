// The year's rewrite against the archives and against failures: what each option changes in a kept
// movement (code replacement, "???" repair, costs, analysis data, lire), another station holding
// the year, and a rewrite killed at any write or cut short by a full disk, after which the year's
// journal is the old one or the new one, whole.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "archive/qoglArch.h"
#include "archive/qoglPnoM.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "shell/qoinizia.h"
#include "support/ArchivioProva.h"
#include "support/Finestre.h"
#include "support/Processi.h"
#include "support/SlotInfoMu.h"
#include "support/TestEnv.h"
#include "warehouse/qoCanPnM.h"

namespace qoCanPnMRiscritturaTest {

using Valori = std::vector<std::string>;

// Items: code, barcode, description, supplier article code, categories 16 to 19, "Costo Ultimo".
qortest::ArchivioProva Articoli() {
  // The values of an Elemento call follow the order of this list, not the field numbers: the ninth
  // one, "8,00" for A1, lands in field 28. Adding a field in the middle shifts the values in
  // CaricaArchivi.
  return qortest::ArchivioProva("ARTICOLI", AArticoli78,
                                {{"Codice Articolo", 10, 1}, {"Codice a Barre", 13, 2}, {"Descrizione", 30, 3},
                                 {"Codice Fornitore", 12, 14}, {"Cat. Merceologica", 4, 16, true},
                                 {"Categoria A", 4, 17, true}, {"Categoria B", 4, 18, true},
                                 {"Categoria C", 4, 19, true}, {"Costo Ultimo", 10, 28, true}});
}
// Clients and suppliers: name, city, province, postal code, zone, code, categories A to C.
qortest::ArchivioProva Controparti(const char* nome, Tarchivio tipo) {
  // Clients and suppliers share one layout, so a name present in both archives gives different
  // categories and city, and the result tells which archive was searched.
  return qortest::ArchivioProva(nome, tipo,
                                {{"Ragione Sociale", 30, 1}, {"Città", 22, 4}, {"Prov.", 2, 5}, {"CAP", 5, 6},
                                 {"Zona", 5, 7}, {"Codice", 8, 8}, {"Categoria A", 4, 22, true},
                                 {"Categoria B", 4, 23, true}, {"Categoria C", 4, 24, true}});
}

// Padded to a field's length: texts taken from the archives come as stored.
std::string Campo(std::string s, size_t n) {
  // A text longer than n is cut to n as well. Campo("Z2", 5) is "Z2" and three spaces, while "TO"
  // or "10100" already fill their fields and are compared without it.
  s.resize(n, ' ');
  return s;
}

// Every field of a movement but its number, to compare a whole movement at once.
std::string Riassunto(const RecMovMag& m) {
  // std::to_string writes six decimals, so amounts are equal here when they agree to that
  // precision, and the last bits of a product such as 10 * 1936.27 do not matter.
  auto n = [](double v) { return std::to_string(v); };
  return m.CodArt + "|" + m.DescrArt + "|" + std::to_string(m.TipoMov) + "|" + m.NumDoc + "|" + m.Nominativo +
         "|q " + n(m.Qta) + "|p " + n(m.Importo) + "|c " + n(m.Costo) + "|cat " + std::to_string(m.CodProd0) + " " +
         std::to_string(m.CodProd1) + " " + std::to_string(m.CodProd2) + " " + std::to_string(m.CodProd3) + "|cli " +
         std::to_string(m.CodCli1) + " " + std::to_string(m.CodCli2) + " " + std::to_string(m.CodCli3) + "|" +
         m.Citta + "|" + m.Prov + "|" + m.Cap + "|" + m.Zona;
}

// Fixture for the option cases and the lock case, and base of the fault tests. The archives are
// loaded by CaricaArchivi and not by SetUp, so a test that does not call it runs the rewrite
// without them.
class RiscritturaTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    // PercorsoPnotaMag takes its folder from here, so this has to be set before a movement is
    // written or a path is asked for.
    Cartelle.CartellaPnotaMag = dati;
  }
  void TearDown() override {
    // The archives put in the globals by CaricaArchivi and the wait window are released before the
    // base class tears down its part.
    LiberaDescrittoriArchivi();
    LiberaFinestraAttesa();
    ArchiviTest::TearDown();
  }
  // The three archives are written to disk first and then loaded into the globals. An ASSERT that
  // fails here leaves this helper only; the calling test goes on.
  void CaricaArchivi() {
    auto articoli = Articoli();
    // A1 can be reached by code, by barcode and by supplier article code. E5 carries "otto" as its
    // cost, which does not read as a number, and XYZ is the target of the code replacements.
    articoli.Elemento({"A1", "8001234567895", "Bulloni M6", "FORN-A1", "7", "1", "2", "3", "8,00"})
        .Elemento({"E5", "", "Costo illeggibile", "", "", "", "", "", "otto"})
        .Elemento({"XYZ", "", "Viti XYZ", "", "", "", "", "", "1,50"});
    ASSERT_TRUE(articoli.Scrivi());
    auto clienti = Controparti("CLIENTI", AClienti7);
    clienti.Elemento({"Ditta Bianchi Srl", "Milano", "MI", "20100", "Z1", "", "11", "12", "13"})
        .Elemento({"Rossi Spa", "Torino", "TO", "10100", "Z2", "C007", "21", "22", "23"});
    ASSERT_TRUE(clienti.Scrivi());
    auto fornitori = Controparti("FORNITORI", AFornitori7);
    fornitori.Elemento({"Bianchi Forniture", "Bari", "BA", "70100", "Z9", "", "31", "32", "33"});
    ASSERT_TRUE(fornitori.Scrivi());
    ArchArticoli = articoli.Carica();
    ArchClienti = clienti.Carica();
    ArchFornitori = fornitori.Carica();
  }
  // Reads from record 1, since record 0 is not a movement, up to the first number that cannot be
  // read. A year that does not open gives an empty list, so callers check the size before they use
  // an element.
  static std::vector<RecMovMag> Leggi() {
    std::vector<RecMovMag> v;
    if (!ApriPnotaMag(2025, true, false)) return v;
    RecMovMag m;
    for (int32_t i = 1; LeggiMovimentoMag(i, m); ++i) v.push_back(m);
    ChiudiPnot(2025);
    return v;
  }
  static std::vector<std::string> Mostrati() {
    std::vector<std::string> v;
    for (auto& r : ModalDriver::ShownOf("TFormDomand")) v.push_back(r.Text);
    return v;
  }
};

// Day, month, year, document and quantity are fixed. The year has to stay 2025, the one the tests
// rewrite and read back.
RecMovMag Mov(uint16_t tipo, const char* codice, const char* descr, const char* nome, double importo, double costo) {
  RecMovMag m;
  m.TipoMov = tipo;
  m.Giorno = 10, m.Mese = 4, m.Anno = 2025;
  m.CodArt = codice;
  m.DescrArt = descr;
  m.NumDoc = "5";
  m.Nominativo = nome;
  m.Qta = 2;
  m.Importo = importo;
  m.Costo = costo;
  return m;
}

TEST_F(RiscritturaTest, WhatEachOptionChangesInAKeptMovement) {
  CaricaArchivi();
  // One row of the table: the movement as written, the options switched on over the defaults, and
  // the edit that turns the first movement into the expected one. An empty `dopo` states that the
  // movement must come back unchanged.
  struct Caso {
    const char* nome;
    std::function<void(OpzioniRiscritturaMag&)> opzioni;
    RecMovMag prima;
    std::function<void(RecMovMag&)> dopo;  // applied to `prima`: the expected movement
    const char* messaggio = nullptr;       // the one message shown, when any
  };
  // The lire rows fix the order of the steps. A zero cost on A1 is first refreshed to 8 and then
  // multiplied, giving 8 * 1936.27 = 15490.16; converting first would leave 0 to convert and a
  // final cost of 8.
  const std::vector<Caso> casi = {
      {"no option: unchanged", [](auto&) {}, Mov(4, "A1", "???", "Rossi Spa", 10, 0), [](auto&) {}},
      {"code replaced, the new item's description",
       [](auto& o) { o.SostituisciCodice = true, o.CodiceDa = "OLD", o.CodiceA = "XYZ"; },
       Mov(4, "OLD", "vecchia", "", 0, 0), [](auto& m) { m.CodArt = "XYZ", m.DescrArt = Campo("Viti XYZ", 30); }},
      {"code replaced, no such item: description emptied",
       [](auto& o) { o.SostituisciCodice = true, o.CodiceDa = "ABC", o.CodiceA = "NUOVO"; },
       Mov(4, "ABC", "vecchia", "", 0, 0), [](auto& m) { m.CodArt = "NUOVO", m.DescrArt = ""; }},
      {"code replaced, description kept when not asked",
       [](auto& o) { o.SostituisciCodice = true, o.CodiceDa = "ABC", o.CodiceA = "XYZ", o.AggiornaDescrizione = false; },
       Mov(4, "ABC", "vecchia", "", 0, 0), [](auto& m) { m.CodArt = "XYZ"; }},
      {"code replaced only on an exact match",
       [](auto& o) { o.SostituisciCodice = true, o.CodiceDa = "ABC", o.CodiceA = "XYZ"; },
       Mov(4, "ABC1", "vecchia", "", 0, 0), [](auto&) {}},
      {"??? on a supplier article code: the item's code and description",
       [](auto& o) { o.RiparaDescrizioni = true; }, Mov(0, "FORN-A1", "???", "", 0, 0),
       [](auto& m) { m.CodArt = "A1", m.DescrArt = Campo("Bulloni M6", 30); }},
      {"??? on a barcode", [](auto& o) { o.RiparaDescrizioni = true; }, Mov(0, "8001234567895", "???", "", 0, 0),
       [](auto& m) { m.CodArt = "A1", m.DescrArt = Campo("Bulloni M6", 30); }},
      {"??? only when the description is exactly that", [](auto& o) { o.RiparaDescrizioni = true; },
       Mov(0, "FORN-A1", "??? vite", "", 0, 0), [](auto&) {}},
      {"??? of an unknown code stays", [](auto& o) { o.RiparaDescrizioni = true; }, Mov(0, "NESSUNO", "???", "", 0, 0),
       [](auto&) {}},
      {"cost of a zero-cost movement from field 28", [](auto& o) { o.AggiornaCosti = true; },
       Mov(4, "A1", "Bulloni", "", 10, 0), [](auto& m) { m.Costo = 8; }},
      {"cost kept when not zero and only zero ones asked", [](auto& o) { o.AggiornaCosti = true; },
       Mov(4, "A1", "Bulloni", "", 10, 5), [](auto&) {}},
      {"every cost refreshed", [](auto& o) { o.AggiornaCosti = true, o.SoloCostoZero = false; },
       Mov(4, "A1", "Bulloni", "", 10, 5), [](auto& m) { m.Costo = 8; }},
      {"cost found through the supplier article code", [](auto& o) { o.AggiornaCosti = true; },
       Mov(0, "FORN-A1", "Bulloni", "", 0, 0), [](auto& m) { m.Costo = 8; }},
      {"an unreadable cost: 0 and reported", [](auto& o) { o.AggiornaCosti = true, o.SoloCostoZero = false; },
       Mov(4, "E5", "Costo illeggibile", "", 10, 5), [](auto& m) { m.Costo = 0; },
       "Errore: Dati numerici errati in: nel Costo di Acquisto dell’anagrafica Articolo"},
      {"analysis: item categories and the client named by its code before /",
       [](auto& o) { o.AggiornaAnalisi = true; }, Mov(4, "A1", "Bulloni", "C007/Rossi", 10, 0),
       [](auto& m) {
         // These are fields 16 to 19 of A1, then the categories of the client with code C007. The
         // text after the slash, "Rossi", is not the full name "Rossi Spa", and the city comes
         // back padded to 22.
         m.CodProd0 = 7, m.CodProd1 = 1, m.CodProd2 = 2, m.CodProd3 = 3;
         m.CodCli1 = 21, m.CodCli2 = 22, m.CodCli3 = 23;
         m.Citta = Campo("Torino", 22), m.Prov = "TO", m.Cap = "10100", m.Zona = Campo("Z2", 5);
       }},
      {"analysis: a client found by a part of its name", [](auto& o) { o.AggiornaAnalisi = true; },
       Mov(3, "NESSUNO", "x", "Bianchi", 10, 0),
       [](auto& m) {
         // "Bianchi" is a part of "Ditta Bianchi Srl" among the clients and of "Bianchi Forniture"
         // among the suppliers; kind 3 takes the client. The item NESSUNO is unknown, so the item
         // categories stay as they were.
         m.CodCli1 = 11, m.CodCli2 = 12, m.CodCli3 = 13;
         m.Citta = Campo("Milano", 22), m.Prov = "MI", m.Cap = "20100", m.Zona = Campo("Z1", 5);
       }},
      {"analysis: a load looks among the suppliers", [](auto& o) { o.AggiornaAnalisi = true, o.AnalisiArticoli = false; },
       Mov(0, "A1", "Bulloni", "Bianchi", 0, 4),
       [](auto& m) {
         // The same "Bianchi" on kind 0 gives the supplier's data. A1 does exist, but with
         // AnalisiArticoli off its categories must not be copied.
         m.CodCli1 = 31, m.CodCli2 = 32, m.CodCli3 = 33;
         m.Citta = Campo("Bari", 22), m.Prov = "BA", m.Cap = "70100", m.Zona = Campo("Z9", 5);
       }},
      {"analysis: items only", [](auto& o) { o.AggiornaAnalisi = true, o.AnalisiControparti = false; },
       Mov(4, "A1", "Bulloni", "Rossi Spa", 10, 0),
       [](auto& m) { m.CodProd0 = 7, m.CodProd1 = 1, m.CodProd2 = 2, m.CodProd3 = 3; }},
      {"lire: sale price and cost", [](auto& o) { o.ConvertiLire = true; }, Mov(4, "A1", "Bulloni", "", 10, 4),
       [](auto& m) { m.Importo = 10 * 1936.27, m.Costo = 4 * 1936.27; }},
      {"lire after the cost refresh", [](auto& o) { o.ConvertiLire = true, o.AggiornaCosti = true; },
       Mov(4, "A1", "Bulloni", "", 1, 0), [](auto& m) { m.Importo = 1936.27, m.Costo = 8 * 1936.27; }},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // Each row needs a journal holding its one movement, so the file left by the row before goes
    // first. On the first pass there may be nothing to delete and the result is not looked at.
    DeleteFile(PercorsoPnotaMag(2025, false));
    // Forgets the dialogs of the earlier rows, or their messages would be counted in the check at
    // the end of this one.
    ModalDriver::Reset();
    RecMovMag m = c.prima;
    ASSERT_TRUE(ScriviMovimentoMag(m, false));
    OpzioniRiscritturaMag o;
    c.opzioni(o);
    // The rewrite reports success even when a row changes nothing, and also when it meets a cost
    // it cannot read.
    ASSERT_TRUE(RiscriviFilePnotaMag(2025, false, o).Riscritto);
    RecMovMag atteso = c.prima;
    c.dopo(atteso);
    const auto v = Leggi();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(Riassunto(v[0]), Riassunto(atteso));
    // Compares the full list of messages, so a row without `messaggio` also fails on a dialog that
    // should not have appeared.
    EXPECT_EQ(Mostrati(), c.messaggio ? std::vector<std::string>{c.messaggio} : std::vector<std::string>{});
  }
}

TEST_F(RiscritturaTest, AYearHeldByAnotherStationIsNeitherRenamedNorWritten) {
  // The network settings describe station 2 of 3 and are in place before CreaRecMultiUt is called.
  Rete.MultiUtenteOk = true;
  Rete.NumeroPostazioni = 3;
  Rete.NumPostazione = 2;
  Rete.PrimaPostazioneOk = false;
  ASSERT_TRUE(CreaRecMultiUt());
  RecMovMag m = Mov(4, "A1", "x", "", 1, 0);
  ASSERT_TRUE(ScriviMovimentoMag(m, false));
  // The second movement is a blank one, which a rewrite drops, and Elimina without conditions
  // below would delete the rest. A rewrite that went ahead in spite of the lock could not leave
  // the same bytes.
  m.CodArt = "";
  ASSERT_TRUE(ScriviMovimentoMag(m, false));
  const std::string prima = qortest::ReadFileBytes(PercorsoPnotaMag(2025, false));
  const auto cartella = ListFolder(dati).size();
  // Slot 65 is filled after the movements are written and the reference bytes are read, so the
  // lock bears on the rewrite alone.
  qortest::ScriviSlotInfoMu(dati + "InfoMu.dat", 65, 10000);
  // The answer is queued before the call because the dialog is modal: the rewrite asks while it
  // runs, and No makes it give up.
  qortest::Script<TFormDomand>([](TFormDomand& d) { d.Button2_no.Click(); });
  OpzioniRiscritturaMag o;
  o.Elimina = true;
  EXPECT_FALSE(RiscriviFilePnotaMag(2025, false, o).Riscritto);
  EXPECT_EQ(qortest::ReadFileBytes(PercorsoPnotaMag(2025, false)), prima);
  EXPECT_FALSE(FileExists(PercorsoPnotaMag(2025, false) + ".SAV"));
  // The same number of entries as before means that no temporary file stayed behind either.
  EXPECT_EQ(ListFolder(dati).size(), cartella);
  EXPECT_EQ(qortest::LeggiSlotInfoMu(dati + "InfoMu.dat", 65), 10000) << "the other station's lock stays";
}

// A year of 5000 movements with blanks, in no date order, more than one block of the writer: the
// rewrite changes nearly every record, so any write cut short shows.
class RiscritturaGuastiTest : public RiscritturaTest {
 protected:
  void SetUp() override {
    RiscritturaTest::SetUp();
    std::string file;
    TRecBuf r(DIM_MOV_MAG);
    RecMovMag m;
    // A default movement fills record 0, so that the movement with NumRec i sits at record i.
    ScriviMovimentoRecord(m, r);
    file += r.Bytes();
    // The remainders spread the cases: kinds 0 to 7, a blank code at each multiple of 13 (384 of
    // them), codes ART0 to ART39, and days running 8, 15, 22, 1 and round again. The records are
    // joined in memory and written in one go.
    for (int i = 1; i <= 5000; ++i) {
      m = Mov(static_cast<uint16_t>(i % 8), "", "descrizione", "Rossi", i, 0);
      m.NumRec = i;
      if (i % 13 != 0) m.CodArt = "ART" + std::to_string(i % 40);
      m.Giorno = static_cast<uint16_t>(1 + (i * 7) % 28);
      m.NumDoc = std::to_string(i % 17);
      ScriviMovimentoRecord(m, r);
      file += r.Bytes();
    }
    ASSERT_TRUE(WriteWholeFile(PercorsoPnotaMag(2025, false), file));
    percorso = PercorsoPnotaMag(2025, false);
    vecchio = qortest::ReadFileBytes(percorso);
    // The new journal, from a rewrite that ran to its end.
    ASSERT_TRUE(CopyFile(percorso, dati + "copia"));
    // The expected bytes come from an undisturbed run with the same options. The tests compare
    // whole files, so the rewrite has to give identical output for identical input.
    ASSERT_TRUE(RiscriviFilePnotaMag(2025, false, Opzioni()).Riscritto);
    nuovo = qortest::ReadFileBytes(percorso);
    // If the two journals were equal, "old or new" would hold whatever happened and the fault
    // tests would prove nothing.
    ASSERT_TRUE(nuovo != vecchio);
    Ripristina();
  }
  // Kind 7 is deleted and ART3 is renamed. The two do not overlap: ART3 comes from i % 40 == 3,
  // whose kind is i % 8 == 3.
  static OpzioniRiscritturaMag Opzioni() {
    OpzioniRiscritturaMag o;
    o.Elimina = true;
    o.ConTipo = true;
    o.Tipo = 7;
    o.SostituisciCodice = true;
    o.CodiceDa = "ART3";
    o.CodiceA = "NUOVO3";
    return o;
  }
  // The starting state: the old journal and nothing else beside it.
  void Ripristina() {
    // The pattern takes the journal, its backup and leftovers of an interrupted run. "copia" does
    // not match it and so survives as the source of the copy.
    for (const auto& f : ListFolder(dati, "PnotaMag*")) DeleteFile(dati + f.Name);
    ASSERT_TRUE(CopyFile(dati + "copia", percorso));
  }
  // What the folder holds of the year besides the journal and its backup: leftovers.
  std::vector<std::string> Avanzi() const {
    std::vector<std::string> v;
    for (const auto& f : ListFolder(dati, "PnotaMag*"))
      if (f.Name != "PnotaMag.a25" && f.Name != "PnotaMag.a25.SAV") v.push_back(f.Name);
    return v;
  }
  std::string percorso, vecchio, nuovo;
};

TEST_F(RiscritturaGuastiTest, KilledAtAnyWriteTheYearIsTheOldJournalOrTheNewOne) {
  int uccisi = 0;
  // The kill point moves one call further on each pass, until n exceeds the calls the rewrite
  // makes and it runs to its end. 400 is only an upper bound for the loop.
  for (int n = 1; n <= 400; ++n) {
    Ripristina();
    // The rewrite runs apart from the test, which outlives the kill and inspects the files it
    // left.
    const bool ucciso = qortest::UccidiAllaChiamata(
        [] { return RiscriviFilePnotaMag(2025, false, Opzioni()).Riscritto ? 0 : 1; }, n);
    const std::string dopo = qortest::ReadFileBytes(percorso);
    EXPECT_TRUE(dopo == vecchio || dopo == nuovo) << "killed at write " << n << ": " << dopo.size() << " bytes";
    if (dopo == nuovo) {
      // Once the new journal is in place its backup is the old one, whole.
      EXPECT_TRUE(qortest::ReadFileBytes(percorso + ".SAV") == vecchio) << n;
    }
    if (!ucciso) {
      EXPECT_TRUE(dopo == nuovo) << "the rewrite that was not killed ends";
      break;
    }
    ++uccisi;
    // The next rewrite, over whatever the killed one left, gives the new journal.
    if (dopo == vecchio) {
      // Done over the leftovers without Ripristina, so a file abandoned by the killed run must not
      // hinder the next one. It is skipped when the new journal is already in place.
      ASSERT_TRUE(RiscriviFilePnotaMag(2025, false, Opzioni()).Riscritto) << n;
      EXPECT_TRUE(qortest::ReadFileBytes(percorso) == nuovo) << n;
    }
  }
  // Without this, a kill that did not take effect would end the loop at the first pass with the
  // test green.
  EXPECT_GE(uccisi, 4) << "the rewrite was killed at its writes";
}

TEST_F(RiscritturaGuastiTest, AFullDiskLeavesTheOldJournalAndNothingBesideIt) {
  // Files may grow to `limite` bytes; the new journal needs nuovo.size().
  const int64_t passo = static_cast<int64_t>(nuovo.size()) / 20 + 1;
  // The step is a twentieth of the size plus one, so it is not zero and at most 20 limits are
  // tried. For 1000000 bytes it is 50001, and the limits run from 0 to 950019, each too small for
  // the new journal.
  for (int64_t limite = 0; limite < static_cast<int64_t>(nuovo.size()); limite += passo) {
    SCOPED_TRACE(limite);
    Ripristina();
    // The size limit is set in the child and ends with it, so the checks and the next Ripristina
    // run without it. Results: 1 failed with the message, 2 failed silently, 3 showed the message
    // but claimed success, 0 succeeded.
    const int esito = qortest::EsitoInFiglio([&] {
      qortest::LimitaDimensioneFile(limite);
      // Drops the dialogs already recorded, so a message found below belongs to this rewrite.
      ModalDriver::Reset();
      const bool riscritto = RiscriviFilePnotaMag(2025, false, Opzioni()).Riscritto;
      for (const auto& r : ModalDriver::ShownOf("TFormDomand"))
        if (r.Text == "Errore: Errore nella riscrittura di " + PercorsoPnotaMag(2025, false)) return riscritto ? 3 : 1;
      return riscritto ? 0 : 2;
    });
    EXPECT_EQ(esito, 1) << "failed, and said so";
    EXPECT_TRUE(qortest::ReadFileBytes(percorso) == vecchio) << "the old journal";
    EXPECT_FALSE(FileExists(percorso + ".SAV")) << "the backup is made only with the new journal";
    EXPECT_EQ(Avanzi(), std::vector<std::string>{});
  }
  // With room enough the same rewrite ends.
  Ripristina();
  // The same child and the same call with a limit of 16777216 bytes. It shows that the failures
  // above come from the limit and not from running in a child.
  EXPECT_EQ(qortest::EsitoInFiglio([] {
              qortest::LimitaDimensioneFile(16 << 20);
              return RiscriviFilePnotaMag(2025, false, Opzioni()).Riscritto ? 0 : 1;
            }),
            0);
  EXPECT_TRUE(qortest::ReadFileBytes(percorso) == nuovo) << "the new journal";
}

}  // namespace qoCanPnMRiscritturaTest
