/*
 * Builds the global state that posting tests run on and reads the results back from the files the
 * postings wrote. The fixture's SetUp starts from the base fixture's folder, points the working
 * folders at it, then fills the shared archives and replaces the hooks for movement deletion and
 * printing. The two sum functions parse the files themselves, so they check what reached the disk.
 * All of this is global, so TearDown must release it before the next test.
 */
#include "support/RegistrazioniProva.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "archive/qoArcRec.h"
#include "archive/qoParSys.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglEstC.h"
#include "archive/qoglPnot.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qolibNum.h"
#include "documents/qoFattm1.h"
#include "documents/qofattm2.h"
#include "documents/qofattm3.h"
#include "printing/qofattst.h"
#include "support/ArchivioProva.h"
#include "warehouse/qoCanPnM.h"
#include "platform/os/QorFile.h"
#include "support/TestEnv.h"

namespace qortest {

// File names are appended to dati as they are, so it must end with a separator. A failed copy is
// only recorded here and the flags are still set; SetUp stops on the result.
bool CartelleRegistrazioni(const std::string& dati) {
  Cartelle.CartellaDocumenti = Cartelle.CartellaPnotaMag = Cartelle.CartellaArchivi = Cartelle.CartellaEstC =
      Cartelle.CartellaScadenze = Cartelle.CartellaPrimaNota = dati;
  const bool copiato =
      CopyFile(std::string(QOR_TEST_DATA_DIR) + "/archive/pnot/Conti.Dat", dati + "Conti.Dat");
  EXPECT_TRUE(copiato);
  PrimaNota.SchedaUnicaOk = false;
  ParametriSys.AggiornaContoPnotaOk = false;
  ParametriSys.AggiornaAnagDaEstC = 0;
  ParametriSys.ScadenzeInEstrattiOk = false;
  ParametriSys.RiBaNelleScadenze = false;
  return copiato;
}

std::string SaldoCliente(const std::string& dati, int32_t cliente) {
  const std::string b = ReadFileBytes(dati + "EstCon1.ARC");
  double s = 0;
  // A trailing piece shorter than a record is ignored, and movements in state 'A' don't count.
  for (size_t i = 0; i + DIM_MOV_ESTC <= b.size(); i += DIM_MOV_ESTC) {
    const RecMovEstC m = DecodificaMovimentoEC(b.substr(i, DIM_MOV_ESTC));
    if (m.Stato != 'A' && m.Proprietario == cliente) s += m.Dare - m.Avere;
  }
  return FormattaNumero(12, false, s);
}

std::string SommaScheda(const std::string& dati, int conto, int mese, int anno) {
  char nome[32];
  // Account 1, month 3, year 2026 gives "M0300001.26".
  std::snprintf(nome, sizeof nome, "M%02d%05d.%02d", mese, conto, anno % 100);
  const std::vector<std::string> l = ReadLines(dati + nome);
  double s = 0;
  // A card entry takes four lines with the amount on the second; an incomplete last entry is
  // skipped, and an unreadable amount adds 0.
  for (size_t i = 0; i + 3 < l.size(); i += 4) {
    double x = 0;
    std::sscanf(l[i + 1].c_str(), "%lf", &x);
    s += x;
  }
  return FormattaNumero(12, false, s);
}

void RegistrazioniTest::SetUp() {
  ArchiviTest::SetUp();
  dati_ = dati;
  ASSERT_TRUE(CartelleRegistrazioni(dati));
  DocAttivo.TipoDocAttivo = 1;
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile = anno_;
  ImpostaBollettario(0);
  hook_ = CancellaMovimentiDocMag;
  CancellaMovimentiDocMag = CancellaMovimentiDocumentoMag;
  ArchArticoli = Articoli();
  ArchivioProva c("CLIENTI", AClienti7, {{"Ragione Sociale", 30, 1}});
  c.CodiceRecord(5).NumeroArchivio(1);
  c.ElementoCampi({"Rossi"});
  c.ElementoCampi({"Bianchi"});
  ArchClienti = c.InMemoria();
  ArchFornitori = ArchivioProva("FORNITOR", AFornitori7, {{"Ragione Sociale", 30, 1}}).ElementoCampi({"Verdi"}).InMemoria();
  PassiStampaDoc.StampanteDisponibile = [] { return true; };
  PassiStampaDoc.StampaModello = [](const std::string&) { return true; };
}

void RegistrazioniTest::TearDown() {
  CancellaMovimentiDocMag = hook_;
  LiberaFinestraDettaglio();
  LiberaFinestraTestata();
  LiberaFinestraTestata2();
  LiberaFinestraAttesa();
  LiberaEC();
  // The fixture owns the three archives, so Articoli() must return one allocated with new.
  delete ArchArticoli;
  delete ArchClienti;
  delete ArchFornitori;
  ArchArticoli = ArchClienti = ArchFornitori = nullptr;
  ArchiviTest::TearDown();
}

void RegistrazioniTest::PreparaDettaglio() {
  CreaFinestraDettaglio();
  RecServiziEntrata& s = ServiziEntrata;
  s.ChiediNumeroDocumento = [](bool, bool, bool, const std::string&, int32_t) { return 1; };
  s.ScegliDestinatarioDocumento = [](RecArchivio*, bool&, bool, bool) { return true; };
  s.LeggiTestataDaFinestra = [](bool, bool) { return true; };
  s.AggiornaImpegnatoTestata = [] { return true; };
}

int RegistrazioniTest::Aggiornamenti(int32_t n) {
  // Leaves n as the active document and its header in TestataDoc, replacing what the test had
  // there.
  DocAttivo.NumDocAttivo = n;
  AzzeraChiave();
  AzzeraTestata();
  return LeggiTestataDocumento() ? TestataDoc.Aggiornamenti : -1;
}

}  // namespace qortest
