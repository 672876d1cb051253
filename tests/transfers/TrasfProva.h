#pragma once
// DdT and invoices on disk for the transfer tests, and what a transfer left there.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "archive/qoDocFile.h"
#include "archive/qoParDoc.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qolibDate.h"
#include "documents/qoSysFat.h"
#include "platform/ui/Forms.h"
#include "support/ArchivioProva.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"
#include "archive/qoArcCar.h"
#include "archive/qoglArch.h"
#include "transfers/qoTrasf.h"

namespace qortest {

struct Fonte {
  int32_t numero;
  int32_t cliente;
  int giorno;
  bool reso = false;
  std::string destinazione = "";
  uint8_t scaricato = 0;
  double prezzo = 10;
  std::string puntoVendita = "";  // answer 6
};

class TrasfTest : public ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = dati;
    DocAttivo.AnnoLavoro = 2024;
    ImpostazioniTrasf = RecImpostazioniTrasf{};
    ImpostazioniTrasf.Tipo = 5;
    ImpostazioniTrasf.AnnoOrigine = 2024;
    ImpostazioniTrasf.GiornoNuovo = 31, ImpostazioniTrasf.MeseNuovo = 3, ImpostazioniTrasf.AnnoNuovo = 2024;
    ImpostazioniTrasf.PrimoNumero = 1;
  }
  void TearDown() override {
    LiberaFinestraAttesa();
    ArchiviTest::TearDown();
  }
  // Items, clients 1 to 9 and suppliers on disk and loaded, as the windows need them.
  static void Archivi() {
    for (auto [p, nome, tipo] : {std::tuple{&ArchArticoli, "ARTICOLI", AArticoli78}, {&ArchClienti, "CLIENTI", AClienti7},
                                 {&ArchFornitori, "FORNITOR", AFornitori7}}) {
      ArchivioProva a(nome, tipo, {{"Codice", 10, 1}, {"Nome", 30, 2}});
      for (int i = 1; i <= 9; ++i) a.Elemento({std::to_string(i), "Cliente " + std::to_string(i)}, i);
      ASSERT_TRUE(a.Scrivi());
      if (!*p) {
        *p = new RecArchivio;
        (*p)->TipoArc7 = tipo;
      }
    }
    ASSERT_TRUE(CaricaArchiviTipo(AArtCliFor7));
  }
  // A DdT (or a document of kind tipo) with two lines.
  static void Documento(const Fonte& f, TipoDocumento tipo = 2) {
    DocAttivo.TipoDocAttivo = tipo;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = 2024;
    DocAttivo.NumDocAttivo = f.numero;
    AzzeraChiave();
    AzzeraTestata();
    TestataDoc.NomeDestinatario = "Cliente " + std::to_string(f.cliente);
    TestataDoc.CodiceDestinatario = f.cliente;
    TestataDoc.PartitaIva = "01234567890";
    TestataDoc.NumeroDoc = f.numero;
    TestataDoc.NumeroDocTesto = std::to_string(f.numero);
    TestataDoc.GiornoDoc = static_cast<uint16_t>(f.giorno), TestataDoc.MeseDoc = 3, TestataDoc.AnnoDoc = 2024;
    TestataDoc.NotaCredito = f.reso;
    TestataDoc.NomeDestinazione = f.destinazione;
    TestataDoc.Aggiornamenti = f.scaricato;
    TestataDoc.Risposte[5] = f.puntoVendita;
    TestataDoc.TotaleImponibile = 40, TestataDoc.TotaleIva = 8.8, TestataDoc.TotaleDocumento = 48.8;
    ChiaveDoc.CodiceDestinatario = f.cliente;
    ChiaveDoc.DataChiave = ChiaveData(f.giorno, 3, 2024);
    ChiaveDoc.Aggiornamenti = f.scaricato;
    SvuotaRighe();
    for (int i = 0; i < 2; ++i) {
      RecRigaDoc* r = NuovaRiga();
      AccodaRiga(r);
      r->Riga.Codice = "A" + std::to_string(f.numero) + "-" + std::to_string(i);
      r->Riga.Descrizione = "Articolo";
      r->Riga.Quantita = 2;
      r->Riga.Prezzo = f.prezzo;
    }
    ASSERT_TRUE(SalvaDocumento(true));
    AggiornaUltimoNumero();
  }
  // Reference mode of the source kind's parameters.
  static void ModoRiferimenti(int modo, TipoDocumento tipo = 2) {
    DocAttivo.TipoDocAttivo = tipo;
    ImpostaBollettario(0);
    CaricaParametriTipo();
    ParametriDocumento.RiferimentiTrasferimento = modo;
    ParametriDocumento.AggiornaMagazzino = false;
    ParametriDocumento.NomeDocumento = "DdT";
    Bollettari[LeggiIndiceTipoDoc()].BollettarioUnicoOk = true;  // DdT in one series: numbers without "/A"
    ASSERT_TRUE(SalvaParametriDocumento(CreaNomeFileSysDoc(tipo)));
  }
  struct Letto {
    bool esiste = false;
    RecTestataDoc testata;
    RecChiaveDoc chiave;
    std::vector<RecRigaLista> righe;
  };
  static Letto Leggi(TipoDocumento tipo, int32_t n) {
    DocAttivo.TipoDocAttivo = tipo;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = 2024;
    DocAttivo.NumDocAttivo = n;
    Letto l;
    if (!LeggiDocumento()) return l;
    l.esiste = ChiaveDoc.CodiceDestinatario > 0;
    l.testata = TestataDoc;
    l.chiave = ChiaveDoc;
    for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) l.righe.push_back(r->Riga);
    return l;
  }
  // The number the window proposes for the next invoice of series A and 2024.
  static int32_t NumeroProposto() {
    DocAttivo.TipoDocAttivo = 1;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = 2024;
    LeggiProssimoNumero();
    return DocAttivo.NumDocAttivo;
  }
  // The invoices of series A and 2024 among numbers 1 to `fino`: numbered from 1 on without a gap
  // (a number in a progressive sequence that no invoice carries is one the firm must account for).
  static void FattureSenzaBuchi(int32_t fino) {
    std::vector<int32_t> numeri, attesi;
    for (int32_t f = 1; f <= fino; ++f)
      if (Leggi(1, f).esiste) numeri.push_back(f);
    for (int32_t f = 1; f <= static_cast<int32_t>(numeri.size()); ++f) attesi.push_back(f);
    EXPECT_EQ(numeri, attesi) << "invoice numbers with a gap";
  }
  static std::vector<std::string> Messaggi() {
    std::vector<std::string> v;
    for (auto& r : ModalDriver::ShownOf("TFormDomand")) v.push_back(r.Text);
    return v;
  }
};

// Runs whose groups share commits: five DdT of four clients (client 1 has two), two groups to a
// batch, so the run makes two commits: clients 1 and 2, then clients 3 and 4.
class TrasfLottiTest : public TrasfTest {
 protected:
  static constexpr int32_t kNote = 5;
  static constexpr int32_t kClienti = 4;
  static int32_t Cliente(int32_t ddt) { return ddt == 4 ? 1 : ddt == 5 ? 4 : ddt; }
  void Note() {
    ModoRiferimenti(0);
    for (int32_t n = 1; n <= kNote; ++n) Documento({n, Cliente(n), 1});
    LimitiLottoTrasf.Gruppi = 2;
  }
  struct Stato {
    std::vector<int> marcate;                 // by DdT
    std::vector<int> fatture;                 // by client: how many invoices
    std::vector<int> righeVere;               // by client: its invoice's lines with a quantity
    int32_t numeroMassimo = 0, ultimoNumero = 0;  // the highest invoice, and the last number kept
  };
  static int32_t UltimoNumero() { return NumeroProposto() - 1; }
  Stato Leggi() {
    Stato s;
    for (int32_t n = 1; n <= kNote; ++n) s.marcate.push_back(TrasfTest::Leggi(2, n).chiave.Incassato != 0);
    s.fatture.assign(kClienti, 0);
    s.righeVere.assign(kClienti, 0);
    for (int32_t f = 1; f <= 3 * kClienti; ++f) {
      const Letto l = TrasfTest::Leggi(1, f);
      if (!l.esiste || l.testata.CodiceDestinatario < 1 || l.testata.CodiceDestinatario > kClienti) continue;
      ++s.fatture[l.testata.CodiceDestinatario - 1];
      for (const RecRigaLista& r : l.righe) s.righeVere[l.testata.CodiceDestinatario - 1] += r.Quantita != 0;
      s.numeroMassimo = f;
    }
    s.ultimoNumero = UltimoNumero();
    return s;
  }
  // Each DdT marked exactly when its client has its one invoice, holding the lines of all its DdT;
  // the batches whole (the second only after the first); the last number never below an invoice's.
  void Coerente(const Stato& s) {
    for (int32_t n = 1; n <= kNote; ++n)
      EXPECT_EQ(s.fatture[Cliente(n) - 1], s.marcate[n - 1]) << "DdT " << n;
    for (int32_t c = 1; c <= kClienti; ++c)
      if (s.fatture[c - 1]) EXPECT_EQ(s.righeVere[c - 1], c == 1 ? 4 : 2) << "client " << c;
    EXPECT_EQ(s.fatture[0], s.fatture[1]) << "the first batch whole";
    EXPECT_EQ(s.fatture[2], s.fatture[3]) << "the second batch whole";
    EXPECT_LE(s.fatture[2], s.fatture[0]) << "the second batch only after the first";
    EXPECT_GE(s.ultimoNumero, s.numeroMassimo) << "a number in use would be proposed again";
  }
  // The run again from the number the window proposes, as the user would: every DdT invoiced
  // exactly once, no invoice written over, the invoices numbered without a gap.
  void DiNuovo() {
    ImpostazioniTrasf.PrimoNumero = UltimoNumero() + 1;
    ModalDriver::Reset();
    qortest::Rispondi(false, -1);
    EseguiTrasferimento(false);
    for (const std::string& m : Messaggi()) EXPECT_EQ(m.find("esiste gi"), std::string::npos) << m;
    const Stato s = Leggi();
    EXPECT_EQ(s.fatture, std::vector<int>(kClienti, 1));
    EXPECT_EQ(s.marcate, std::vector<int>(kNote, 1));
    FattureSenzaBuchi(3 * kClienti);
    EXPECT_EQ(s.ultimoNumero, kClienti) << "the last number is the last invoice's";
  }
};

}  // namespace qortest
