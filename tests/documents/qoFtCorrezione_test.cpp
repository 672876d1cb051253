// A sales invoice corrected or deleted the way the program offers: posted by the print pass,
// collected through the collection posting, its postings undone ("Cancella solo gli
// aggiornamenti"), its lines changed and posted again, or deleted with its boxes. After each road
// the client's statement, the due dates and their paid marks, the cash rows and the item's stock
// and sold figures are read back from the files and compared with figures worked by hand:
//
//   item A1 "Viti": stock 100, nothing sold yet; every line at 22 % VAT.
//   10 x 10,00 = 100,00 + 22,00 = 122,00      5 x 10,00 = 61,00      4 x 10,00 = 48,80
//   9 x 10,00 = 109,80                         6 x 8,00 = 48,00 + 10,56 = 58,56
//   a collection of 40,67 "in Acconto":  122,00 - 40,67 = 81,33;  61,00 - 40,67 = 20,33;
//   48,80 - 40,67 = 8,13; a deleted invoice leaves the client 40,67 in credit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoRecBuf.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglEstC.h"
#include "archive/qoglFatt.h"
#include "archive/qoglLiPe.h"
#include "archive/qoglPnoM.h"
#include "archive/qoglPnot.h"
#include "archive/qoglRighe.h"
#include "archive/qoglScad.h"
#include "archive/qoglTot.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "documents/qoCancDc.h"
#include "documents/qoFattm1.h"
#include "documents/qoFtCanc.h"
#include "documents/qofattm2.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Form.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "printing/qofattst.h"
#include "receivables/qoRegInc.h"
#include "support/ArchivioProva.h"
#include "support/DocumentoProva.h"
#include "support/Finestre.h"
#include "support/Postazioni.h"
#include "support/Processi.h"
#include "support/RegistrazioniProva.h"
#include "support/TestEnv.h"
#include "warehouse/qoCanPnM.h"

namespace qoftcorrezione_test {

constexpr int kAnno = 2025;

class FtCorrezioneTest : public qortest::RegistrazioniTest {
 protected:
  FtCorrezioneTest() : RegistrazioniTest(kAnno) {}
  // Code, description, stock, sold quantity, value, average price and daily sale, first and last
  // sale.
  static qortest::ArchivioProva ArchivioArticoli() {
    return qortest::ArchivioProva("ARTICOLI", AArticoli78,
                                  {{"Codice", 15, 1},
                                   {"Descrizione", 40, 3},
                                   {"Quantità Attuale", 12, 22, true},
                                   {"Venduto Qta", 12, 34, true},
                                   {"Venduto Valore", 12, 35, true},
                                   {"Prezzo Medio Vendita", 12, 36, true},
                                   {"Venduto medio giornaliero", 12, 37, true},
                                   {"Data Prima Vendita", 10, 38},
                                   {"Data Ultima Vendita", 10, 39}});
  }
  RecArchivio* Articoli() override {
    qortest::ArchivioProva a = ArchivioArticoli();
    a.ElementoCampi({"A1", "Viti", "100", "", "", "", mediaVendita_, primaVendita_, ultimaVendita_});
    return a.InMemoria();
  }

  // Sales invoice n of client (1 Rossi, 2 Bianchi) dated 10/03/2025: one line of A1, quantity x
  // price at 22 %, paid in three instalments (code 2003), its totals computed as the window does.
  static void Fattura(int32_t n, double quantita, double prezzo, int cliente = 1, int serie = 0,
                      std::function<void(RecTestataDoc&)> altro = nullptr) {
    DocAttivo.TipoDocAttivo = 1;
    ImpostaBollettario(serie);
    ASSERT_TRUE(qortest::DocumentoProva(n)
                    .Destinatario(cliente, cliente == 1 ? "Rossi" : "Bianchi")
                    .NumeroStampato()
                    .Data(10, 3, kAnno)
                    .Testata([&](RecTestataDoc& t) {
                      t.SottoTipo = 11;
                      t.Progressivo = n;
                      t.CodiceScadenze = 2003;
                      t.NumeroDocTesto = ConvertiInteroZero(n);
                      if (altro) altro(t);
                    })
                    .Riga({"A1", quantita, prezzo, "Viti", 22})
                    .Salva());
    CalcolaTotaliDocumento();
    ASSERT_TRUE(SalvaTestataDocumento());
  }
  // The print pass on invoice n with the four postings ticked.
  static void Stampa(int32_t n, int serie = 0) {
    DocAttivo.TipoDocAttivo = 1;
    ImpostaBollettario(serie);
    RecScelteStampaDoc& s = StatoFattSt.Scelte;
    s = RecScelteStampaDoc{};
    s.Magazzino = s.EstrattoConto = s.PrimaNota = s.Scadenzario = true;
    s.Righe[0] = {true, "EIF01", "04"};
    s.Righe[1] = {true, "EIF01", "02"};
    s.Righe[2] = {true, "EIF01", "03"};
    s.Singolo = true;
    s.Numero = n;
    qortest::Rispondi(true, 3);  // first statement, due-date register: created
    StampaRegistraDocumenti("m.Pdp", true, false);
    ModalDriver::Reset();
  }
  // The collection window's posting: amount "in Acconto" on day/03 with "Aggiorna estratto conto".
  static void Incassa(int32_t n, const std::string& importo, int giorno) {
    DocAttivo.TipoDocAttivo = 1;
    ImpostaBollettario(0);
    RecIngressiIncasso r;
    r.Clienti = true;
    r.Archivio = ArchClienti;
    r.Edit1 = ConvertiInteroZero(n);
    r.Edit2 = importo;
    r.Edit3 = "Contanti";
    r.Giorno = giorno, r.Mese = 3, r.Anno = kAnno;
    r.RadioButton1 = false;
    r.CheckBox3 = true;
    r.Numero = n;
    r.DataDocumento = "10/03/2025";
    r.NomeChiamante = "Cl: Rossi";
    qortest::Rispondi(true, 3);
    RegistraIncasso(r);
    ModalDriver::Reset();
  }
  // The cancellation with the boxes of the postings the invoice carries (as the window shows
  // them): only the postings, or the invoice too.
  static bool Cancella(int32_t n, bool soloAggiornamenti, int serie = 0,
                       const std::string& righe = "S|EIF01|04|S|EIF01|02|S|EIF01|03") {
    DocAttivo.TipoDocAttivo = 1;
    ImpostaBollettario(serie);
    const int bit = Aggiornamenti(n);
    SceltaCancellaFt s;
    s.Magazzino = bit & 0x01;
    s.EstrattoConto = bit & 0x02;
    s.PrimaNota = bit & 0x04;
    s.Scadenzario = bit & 0x08;
    s.Registrazioni = LeggiDefinizioneRegistrazioni(righe, true);
    DocAttivo.NumDocAttivo = n;
    return EseguiCancellaFattura(s, soloAggiornamenti);
  }
  // The line's quantity (and price) changed and the invoice saved in place, totals computed.
  static void Cambia(int32_t n, double quantita, double prezzo = 10, int serie = 0) {
    DocAttivo.TipoDocAttivo = 1;
    ImpostaBollettario(serie);
    DocAttivo.NumDocAttivo = n;
    AzzeraChiave();
    AzzeraTestata();
    SvuotaRighe();
    ASSERT_TRUE(LeggiDocumento());
    ListaRigheDoc.PrimaRigaDoc->Riga.Quantita = quantita;
    ListaRigheDoc.PrimaRigaDoc->Riga.Prezzo = prezzo;
    CalcolaTotaliDocumento();
    ASSERT_TRUE(SalvaDocumento(false));
  }

 public:
  // "Cancella solo gli aggiornamenti", the change, the print pass again.
  void Correggi(int32_t n, double quantita, double prezzo = 10, int serie = 0) {
    Cancella(n, true, serie);
    ModalDriver::Reset();
    Cambia(n, quantita, prezzo, serie);
    Stampa(n, serie);
  }

 protected:
  // The living statement movements of a client: "description dare/avere".
  static std::vector<std::string> Estratto(int cliente = 1) {
    const std::string b = qortest::ReadFileBytes(dati_ + "EstCon1.ARC");
    std::vector<std::string> v;
    for (size_t i = 0; i + DIM_MOV_ESTC <= b.size(); i += DIM_MOV_ESTC) {
      const RecMovEstC m = DecodificaMovimentoEC(b.substr(i, DIM_MOV_ESTC));
      if (m.Stato == 'A' || m.Proprietario != cliente) continue;
      v.push_back(TogliSpazi(m.Descrizione).substr(0, 10) + " " + FormattaNumero(12, false, m.Dare) + "/" +
                  FormattaNumero(12, false, m.Avere));
    }
    std::sort(v.begin(), v.end());
    return v;
  }
  // Dare - Avere of the client's statement.
  static std::string Saldo(int cliente = 1) { return qortest::SaldoCliente(dati_, cliente); }
  // "amount P" (paid) or "amount -" of each due date of the sales register, in file order.
  static std::vector<std::string> Scadenze() {
    ScadenzarioAttivo.CodiceScadenzario = "0001";
    std::vector<std::string> v;
    if (CaricaScadenze())
      for (const RecGSCA* s = ListeScadenze.PrimaScadenza; s; s = s->Psucc)
        v.push_back(FormattaNumero(12, false, s->IMPORTO) + (s->Pagato == 'P' ? " P" : " -"));
    LiberaScadenze();
    return v;
  }
  // The sum of the March card of an account (04 taxable, 02 VAT, 03 total).
  static std::string Conto(int conto) { return qortest::SommaScheda(dati_, conto, 3, kAnno); }
  // Predefined field n of A1 as its record file holds it.
  static std::string TestoArticolo(int n, const std::string& codice = "A1") {
    std::string t, c;
    const ELEM* e = CercaArticolo(codice, 1);
    if (!e) return "?";
    EXPECT_TRUE(ApriArchivio(ArchArticoli, true, true));
    LeggiAnagrafica(ArchArticoli, e->NUM_REC, t);
    CHIUDI_ARC_REC(ArchArticoli);
    EstraiCampoDef(ArchArticoli, t, n, c);
    return TogliSpazi(c);
  }
  static std::string Articolo(int n) {
    std::string t;
    EXPECT_TRUE(ApriArchivio(ArchArticoli, true, true));
    LeggiAnagrafica(ArchArticoli, ArchArticoli->PE->NUM_REC, t);
    CHIUDI_ARC_REC(ArchArticoli);
    double v = 0;
    EstraiValoreCampo(ArchArticoli, v, t, TrovaCampoDef(ArchArticoli, n));
    return FormattaNumero(12, false, v);
  }
  static bool Detto(const std::string& testo) {
    for (const std::string& d : qortest::Domande())
      if (d.find(testo) != std::string::npos) return true;
    return false;
  }
  static std::string TutteLeDomande() {
    std::string t;
    for (const std::string& d : qortest::Domande()) t += d + " | ";
    return t;
  }

  // The first instalment of the register marked paid, as the due-date card saves it.
  static void PrimaPagata() {
    ScadenzarioAttivo.CodiceScadenzario = "0001";
    ASSERT_TRUE(CaricaScadenze());
    ASSERT_NE(ListeScadenze.PrimaScadenza, nullptr);
    ListeScadenze.PrimaScadenza->Pagato = 'P';
    ASSERT_TRUE(SalvaScadenze());
    LiberaScadenze();
  }
  static std::vector<std::string> DateScadenze() {
    ScadenzarioAttivo.CodiceScadenzario = "0001";
    std::vector<std::string> v;
    if (CaricaScadenze())
      for (const RecGSCA* s = ListeScadenze.PrimaScadenza; s; s = s->Psucc) v.push_back(FormattaData(s->SG, s->SM, s->SA));
    LiberaScadenze();
    return v;
  }

  // Invoice n opened in the detail window, made editable ("Modifica"), its first line's quantity
  // typed and "Salva" pressed; a save sent back to the lines (rifiutato) is left with "Annulla".
  static void Risalva(int32_t n, const std::string& quantita, bool rifiutato = false) {
    DocAttivo.TipoDocAttivo = 1;
    DocAttivo.NumDocAttivo = n;
    StatoTestata.DocumentoInModifica = true;
    ModalDriver::Script("TFormMfat3", [quantita](TForm& f) {
      TFormMfat3& d = dynamic_cast<TFormMfat3&>(f);
      StatoTestata.DocumentoModificabile = true;
      d.JvSg.Cells(colQuantita, 1) = quantita;
      StatoTestata.DocumentoVariato = true;
      d.BtnSalva.Click();
    });
    if (rifiutato)
      ModalDriver::Script("TFormMfat3", [](TForm& f) { dynamic_cast<TFormMfat3&>(f).BtnAnnulla.Click(); });
    ApriDettaglioDocumento(1, 3, 0, true, true, false, true, false);
  }
  static double Quantita(int32_t n) {
    DocAttivo.TipoDocAttivo = 1;
    DocAttivo.NumDocAttivo = n;
    AzzeraChiave();
    AzzeraTestata();
    SvuotaRighe();
    EXPECT_TRUE(LeggiDocumento());
    return ListaRigheDoc.PrimaRigaDoc ? ListaRigheDoc.PrimaRigaDoc->Riga.Quantita : -1;
  }

  // A sale of one A1 in the journal of its year.
  static void VenditaA1(int giorno, int mese, int anno) {
    RecMovMag m;
    AzzeraMovimentoMag(m);
    m.TipoMov = MovVenditaImmediata;
    m.Giorno = static_cast<uint16_t>(giorno), m.Mese = static_cast<uint16_t>(mese), m.Anno = static_cast<uint16_t>(anno);
    m.Qta = 1;
    m.CodArt = "A1";
    ASSERT_TRUE(ScriviMovimentoMag(m, false));
  }

  // A1's first and last sale's dates and its daily sale when the fixture is made.
  static inline std::string primaVendita_, ultimaVendita_, mediaVendita_;
};


// The client pays 40,67 on account; the invoice is then corrected or deleted. The undo takes the
// invoice's own movement, never the collection that carries the invoice's link, whenever it was
// posted: before the print pass, the same day after it, or on a later day.
TEST_F(FtCorrezioneTest, AnInvoicesUndoNeverTakesTheClientsPayment) {
  enum Quando { PrimaDellaStampa, StessoGiorno, GiornoDopo };
  struct Caso {
    const char* nome;
    Quando incasso;
    std::vector<double> correzioni;
    bool cancella;
    std::vector<std::string> estratto;
    std::string saldo;
    std::vector<std::string> scadenze;
    std::string imponibile, iva, totale;  // accounts 04, 02, 03
    std::string giacenza, venduto, valore, medio;
  };
  const Caso casi[] = {
      {"paid before printing, 10 -> 5", PrimaDellaStampa, {5}, false,
       {"Inc. doc.  0,00/40,67", "Ns Fattura 61,00/0,00"}, "20,33", {"20,33 -", "20,33 -", "20,34 -"},
       "50,00", "11,00", "61,00", "95,00", "5,00", "50,00", "10,00"},
      {"paid after the posting, 10 -> 5 -> 4", StessoGiorno, {5, 4}, false,
       {"Inc. doc.  0,00/40,67", "Ns Fattura 48,80/0,00"}, "8,13", {"16,27 -", "16,27 -", "16,26 -"},
       "40,00", "8,80", "48,80", "96,00", "4,00", "40,00", "10,00"},
      {"paid a later day, 10 -> 5, then deleted", GiornoDopo, {5}, true, {"Inc. doc.  0,00/40,67"}, "-40,67", {},
       "0,00", "0,00", "0,00", "100,00", "0,00", "0,00", "0,00"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    Fattura(1, 10, 10);
    if (c.incasso == PrimaDellaStampa) Incassa(1, "40,67", 10);
    Stampa(1);
    EXPECT_EQ(Saldo(), c.incasso == PrimaDellaStampa ? "81,33" : "122,00");
    if (c.incasso != PrimaDellaStampa) Incassa(1, "40,67", c.incasso == StessoGiorno ? 10 : 20);
    for (double q : c.correzioni) Correggi(1, q);
    if (c.cancella) {
      EXPECT_TRUE(Cancella(1, false)) << TutteLeDomande();
    }
    EXPECT_EQ(Estratto(), c.estratto) << TutteLeDomande();
    EXPECT_EQ(Saldo(), c.saldo);
    EXPECT_EQ(Scadenze(), c.scadenze);
    EXPECT_EQ(Conto(4), c.imponibile);
    EXPECT_EQ(Conto(2), c.iva);
    EXPECT_EQ(Conto(3), c.totale);
    EXPECT_EQ(Articolo(22), c.giacenza);
    EXPECT_EQ(Articolo(34), c.venduto);
    EXPECT_EQ(Articolo(35), c.valore);
    EXPECT_EQ(Articolo(36), c.medio);
    EXPECT_FALSE(Detto("non trovat")) << TutteLeDomande();
  }
}

// A/1 of 122,00 and B/1 of 61,00 to the same client on the same day: correcting B/1 (5 -> 4)
// takes B/1's own 61,00 and nothing of A/1's.
TEST_F(FtCorrezioneTest, TwoSeriesSharingANumberKeepTheirOwnMovements) {
  Fattura(1, 10, 10, 1, 0);
  Stampa(1, 0);
  Fattura(1, 5, 10, 1, 1);
  Stampa(1, 1);
  EXPECT_EQ(Saldo(), "183,00");
  Correggi(1, 4, 10, 1);
  EXPECT_EQ(Estratto(), (std::vector<std::string>{"Ns Fattura 122,00/0,00", "Ns Fattura 48,80/0,00"}))
      << TutteLeDomande();
  EXPECT_EQ(Saldo(), "170,80");
  // 10 + 4 pieces sold, 100,00 + 40,00.
  EXPECT_EQ(Articolo(22), "86,00") << TutteLeDomande();
  EXPECT_EQ(Articolo(34), "14,00");
  EXPECT_EQ(Articolo(35), "140,00");
}

// Undone postings take back what the item's sold figures gained, so that they equal those of a
// document typed right; a line's sold value is what the client pays for it.
TEST_F(FtCorrezioneTest, TheItemsSoldFiguresFollowCorrectionsAndWhatTheClientPays) {
  struct Caso {
    const char* nome;
    std::function<void(FtCorrezioneTest&)> strada;
    std::string giacenza, venduto, valore, medio;
  };
  const Caso casi[] = {
      {"posted", [](FtCorrezioneTest&) {}, "90,00", "10,00", "100,00", "10,00"},
      {"deleted", [](FtCorrezioneTest&) { EXPECT_TRUE(Cancella(1, false)); }, "100,00", "0,00", "0,00", "0,00"},
      {"10 x 10,00 corrected to 6 x 8,00", [](FtCorrezioneTest& t) { t.Correggi(1, 6, 8); }, "94,00", "6,00",
       "48,00", "8,00"},
      {"client changed",
       [](FtCorrezioneTest&) {
         Cancella(1, true);
         DocAttivo.NumDocAttivo = 1;
         AzzeraChiave();
         AzzeraTestata();
         SvuotaRighe();
         ASSERT_TRUE(LeggiDocumento());
         ChiaveDoc.CodiceDestinatario = TestataDoc.CodiceDestinatario = 2;
         TestataDoc.NomeDestinatario = "Bianchi";
         ASSERT_TRUE(SalvaDocumento(false));
         Stampa(1);
       },
       "90,00", "10,00", "100,00", "10,00"},
      {"a credit note of 4 posted",
       [](FtCorrezioneTest&) {
         Fattura(2, 4, 10, 1, 0, [](RecTestataDoc& t) { t.NotaCredito = 1; });
         Stampa(2);
       },
       "94,00", "6,00", "60,00", "10,00"},
      {"a credit note of 4 posted, then deleted",
       [](FtCorrezioneTest&) {
         Fattura(2, 4, 10, 1, 0, [](RecTestataDoc& t) { t.NotaCredito = 1; });
         Stampa(2);
         EXPECT_TRUE(Cancella(2, false));
       },
       "90,00", "10,00", "100,00", "10,00"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    Fattura(1, 10, 10);
    Stampa(1);
    c.strada(*this);
    EXPECT_EQ(Articolo(22), c.giacenza) << TutteLeDomande();
    EXPECT_EQ(Articolo(34), c.venduto);
    EXPECT_EQ(Articolo(35), c.valore);
    EXPECT_EQ(Articolo(36), c.medio);
  }
}

// A 10 % header discount: the client pays 90,00 for 10 x 10,00; a gift line of 2 pieces adds
// pieces but no value (100,00 for 12 pieces: 8,33 a piece). The journal's sale amount a piece
// follows the same rule; the undo takes back exactly as much.
// The first and last sale's dates go with the sales a deletion takes away. A1: invoice 1 of 10
// pieces on 10/03/2025, invoice 2 of 4 on 20/03/2025; before them, sales of 2024 from 05/11 to
// 20/12 (the journal of 2024 holds that of 20/12) or none. The daily sale follows as the posting
// writes it: 14 pieces from 10/03 to 20/03 are 1,4 a day (10 days), 16 are 1,6; one day's sale
// divides by 0 days: 0; no sale, blank. Posted the later first (an invoice of 10/03 posted late),
// the dates are the same.
TEST_F(FtCorrezioneTest, ADeletedSaleTakesItsDatesAway) {
  struct Caso {
    const char* nome;
    bool del2024;
    std::vector<int32_t> cancellate;
    int32_t corretta;  // corrected to 6 pieces (0 none)
    const char *prima, *ultima, *giorno;
    bool invertite = false;  // invoice 2 posted before invoice 1
    bool del2026 = false;    // a sale of 15/01/2026 in the next year's journal, the last sale kept
  };
  const Caso casi[] = {
      {"both posted", false, {}, 0, "10/03/2025", "20/03/2025", "1,4"},
      {"both posted, the later first", false, {}, 0, "10/03/2025", "20/03/2025", "1,4", true},
      {"the later deleted", false, {2}, 0, "10/03/2025", "10/03/2025", "0"},
      {"the earlier deleted", false, {1}, 0, "20/03/2025", "20/03/2025", "0"},
      {"both deleted", false, {1, 2}, 0, "", "", ""},
      {"the later corrected", false, {}, 2, "10/03/2025", "20/03/2025", "1,6"},
      {"both deleted, sales of 2024 before", true, {1, 2}, 0, "05/11/2024", "20/12/2024", ""},
      {"the earlier deleted, sales of 2024 before", true, {1}, 0, "05/11/2024", "20/03/2025", ""},
      {"both deleted, a sale of 2026 after", false, {1, 2}, 0, "15/01/2026", "15/01/2026", "0", false, true},
      {"the earlier deleted, a sale of 2026 after", false, {1}, 0, "20/03/2025", "15/01/2026", "", false, true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    primaVendita_ = c.del2024 ? "05/11/2024" : "";
    ultimaVendita_ = c.del2024 ? "20/12/2024" : c.del2026 ? "15/01/2026" : "";
    TearDown();
    SetUp();
    if (c.del2024) VenditaA1(20, 12, 2024);
    if (c.del2026) VenditaA1(15, 1, 2026);
    Fattura(1, 10, 10);
    if (!c.invertite) Stampa(1);
    Fattura(2, 4, 10, 1, 0, [](RecTestataDoc& t) { t.GiornoDoc = 20; });
    Stampa(2);
    if (c.invertite) Stampa(1);
    for (int32_t n : c.cancellate) EXPECT_TRUE(Cancella(n, false)) << TutteLeDomande();
    if (c.corretta) Correggi(c.corretta, 6);
    EXPECT_EQ(TestoArticolo(38), c.prima);
    EXPECT_EQ(TestoArticolo(39), c.ultima);
    if (!c.del2024 && !c.del2026) EXPECT_EQ(TestoArticolo(37), c.giorno);
  }
  primaVendita_ = ultimaVendita_ = "";
}

// The fields hold three decimals; a line of a three-decimal quantity is worth more of them. The
// posting adds the line's value rounded to the field's decimals (half up), and the undo takes
// back the same: invoice 1 (10 x 10,00) leaves 10,000 sold for 100,000; invoice 2 adds
//   1,235 x 2,50 = 3,0875 -> 3,088: 11,235 for 103,088, 103,088 / 11,235 = 9,1756 -> 9,176;
//   2,345 x 1,50 = 3,5175 -> 3,518: 12,345 for 103,518, 103,518 / 12,345 = 8,3854 -> 8,385;
//   0,333 x 0,15 = 0,04995 -> 0,050: 10,333 for 100,050, 100,050 / 10,333 = 9,6826 -> 9,683;
// and its undo (its postings alone, or with the invoice) leaves 10, 100 and 10 (the fields' code
// shows no trailing zeros).
TEST_F(FtCorrezioneTest, AnUndoTakesBackTheSoldValueToTheLastDecimal) {
  struct Caso {
    double quantita, prezzo;
    bool cancella;
    const char *venduto, *valore, *medio;
  };
  const Caso casi[] = {
      {1.235, 2.5, false, "11,235", "103,088", "9,176"},
      {2.345, 1.5, false, "12,345", "103,518", "8,385"},
      {2.345, 1.5, true, "12,345", "103,518", "8,385"},
      {0.333, 0.15, false, "10,333", "100,05", "9,683"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::to_string(c.quantita) + " x " + std::to_string(c.prezzo) + (c.cancella ? ", deleted" : ""));
    TearDown();
    SetUp();
    Fattura(1, 10, 10);
    Stampa(1);
    Fattura(2, c.quantita, c.prezzo);
    Stampa(2);
    EXPECT_EQ(TestoArticolo(34), c.venduto);
    EXPECT_EQ(TestoArticolo(35), c.valore);
    EXPECT_EQ(TestoArticolo(36), c.medio);
    EXPECT_TRUE(Cancella(2, !c.cancella)) << TutteLeDomande();
    EXPECT_EQ(TestoArticolo(34), "10");
    EXPECT_EQ(TestoArticolo(35), "100");
    EXPECT_EQ(TestoArticolo(36), "10");
  }
}

// "Venduto medio giornaliero" as the undo leaves it. A1 sold from 05/11/2024 to 20/12/2024 (the
// journal of 2024 holds the sale of 20/12); its daily sale 0,250 was written by the averages'
// update, not by a posting. Invoice 1 sells 10 on 10/03/2025: 10 over the 125 days from 05/11/2024
// is 0,08. Its undo gives back 0,250, the text the posting found, while the field holds what the
// posting wrote; once invoice 2 (4 on 20/03/2025) has written it since (14 over the 135 days from
// 05/11/2024 to 20/03/2025: 0,1037 -> 0,104), the dates decide: 4 / 135 = 0,0296 -> 0,03. The
// same invoice undone, corrected to 6 and posted again (6 / 125 = 0,048), then undone, gives back
// 0,250 too. (The fields' code shows no trailing zeros.)
TEST_F(FtCorrezioneTest, AnUndoGivesBackTheDailySaleItFound) {
  struct Caso {
    const char* nome;
    bool seconda, corretta;
    const char *dopoRegistrazione, *dopoAnnullamento, *ultima;
    const char* piantato = nullptr;  // the text the movement keeps, changed in the shared journal
  };
  const Caso casi[] = {
      {"posted and undone", false, false, "0,08", "0,250", "20/12/2024"},
      {"corrected, posted and undone", false, true, "0,048", "0,250", "20/12/2024"},
      {"undone after a later sale", true, false, "0,104", "0,03", "20/03/2025"},
      // No figure: never written into the field; the dates decide (nothing sold, 0).
      {"a text that is no figure in the journal", false, false, "0,08", "0", "20/12/2024", "abc"},
  };
  primaVendita_ = "05/11/2024";
  ultimaVendita_ = "20/12/2024";
  mediaVendita_ = "0,250";
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    VenditaA1(20, 12, 2024);
    Fattura(1, 10, 10);
    Stampa(1);
    if (c.corretta) Correggi(1, 6);
    if (c.seconda) {
      Fattura(2, 4, 10, 1, 0, [](RecTestataDoc& t) { t.GiornoDoc = 20; });
      Stampa(2);
    }
    EXPECT_EQ(TestoArticolo(37), c.dopoRegistrazione);
    if (c.piantato) {
      RecMovMag m;
      ASSERT_TRUE(ApriPnotaMag(kAnno, true, false));
      for (int32_t i = 1; LeggiMovimentoMag(i, m); ++i)
        if (m.TipoMov == MovVenditaImmediata && m.Anno == kAnno) break;
      ChiudiPnot(kAnno);
      ASSERT_EQ(m.VendutoGiornoSegnato, 1);
      m.VendutoGiornoPrima = c.piantato;
      ASSERT_TRUE(RiscriviMovimentoMag(m, false));
    }
    EXPECT_TRUE(Cancella(1, true)) << TutteLeDomande();
    EXPECT_EQ(TestoArticolo(37), c.dopoAnnullamento);
    EXPECT_EQ(TestoArticolo(38), "05/11/2024");
    EXPECT_EQ(TestoArticolo(39), c.ultima);
  }
  primaVendita_ = ultimaVendita_ = mediaVendita_ = "";
}

TEST_F(FtCorrezioneTest, ASalesValueIsWhatTheClientPays) {
  struct Caso {
    const char* nome;
    bool sconto, omaggio;
    std::string venduto, valore, medio, totale;
    std::vector<std::string> giornale;  // "quantity amount" of each sale movement
  };
  const Caso casi[] = {
      {"10 % header discount", true, false, "10,00", "90,00", "9,00", "109,80", {"10,00 9,00"}},
      // "L'IVA per i prodotti omaggio": the gift's VAT is billed, 122,00 + 2 x 10,00 x 22 % = 126,40.
      {"a gift line of 2", false, true, "12,00", "100,00", "8,33", "126,40", {"10,00 10,00", "2,00 0,00"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    ParametriSys.SommaScontiTestataOk = true;
    ParametriSys.IvaOmaggiOk = true;
    Fattura(1, 10, 10, 1, 0, [&](RecTestataDoc& t) {
      if (c.sconto) t.Sconto1 = 10;
    });
    if (c.omaggio) {
      RecRigaDoc* r = NuovaRiga();
      r->Riga.Codice = "A1";
      r->Riga.Descrizione = "Viti OMAGGIO";
      r->Riga.Quantita = 2;
      r->Riga.Prezzo = 10;
      r->Riga.CodiceIva = 22;
      AccodaRiga(r);
      CalcolaTotaliDocumento();
      ASSERT_TRUE(SalvaDocumento(false));
    }
    EXPECT_EQ(FormattaNumero(12, false, TestataDoc.TotaleDocumento), c.totale);
    Stampa(1);
    EXPECT_EQ(Articolo(34), c.venduto);
    EXPECT_EQ(Articolo(35), c.valore);
    EXPECT_EQ(Articolo(36), c.medio);
    std::vector<std::string> giornale;
    const std::string b = qortest::ReadFileBytes(PercorsoPnotaMag(kAnno, false));
    for (size_t i = DIM_MOV_MAG; i + DIM_MOV_MAG <= b.size(); i += DIM_MOV_MAG) {
      RecMovMag m;
      LeggiMovimentoRecord(TRecBuf(b.substr(i, DIM_MOV_MAG)), m);
      giornale.push_back(FormattaNumero(12, false, m.Qta) + " " + FormattaNumero(12, false, m.Importo));
    }
    EXPECT_EQ(giornale, c.giornale);
    EXPECT_TRUE(Cancella(1, false)) << TutteLeDomande();
    EXPECT_EQ(Articolo(34), "0,00");
    EXPECT_EQ(Articolo(35), "0,00");
    EXPECT_EQ(Articolo(22), "100,00");
  }
}

// Another station holds the statement, the due-date register or a cash card: the deletion says
// that file is busy (never "not found"), keeps the invoice and its posting's bit, and a later try
// finds everything.
TEST_F(FtCorrezioneTest, ABusyFileIsReportedBusyNotMissing) {
  struct Caso {
    const char* nome;
    std::string archivio;  // as the message names it
    int bit;
    std::string nonTrovato;
  };
  const Caso casi[] = {
      {"statement", "Estratti Conto", 0x02, "E/C non trovato"},
      {"due dates", "Scadenze", 0x08, "Scadenze non trovate"},
      {"cash card", "Prima Nota Contabile", 0x04, "non trovata"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    Fattura(1, 10, 10);
    Stampa(1);
    ASSERT_EQ(Aggiornamenti(1), 0x0F);
    std::string nome;
    if (c.bit == 0x02) {
      nome = CreaNomeFileElemento("RecEsC", ArchClienti->TipoArc7, ArchClienti->PE->CodiceInt);
    } else if (c.bit == 0x08) {
      nome = dati + NomeFileScadenzario(1);
    } else {
      TSaveContoAttivo copia;
      SalvaContoAttivo(copia);
      UltPnot.PnotNumeroConto = "04";
      ImpostaTipoContoAttivo(LeggiTipoContoNumero(4));
      nome = PercorsoScheda(3, kAnno);
      RipristinaContoAttivo(copia);
    }
    ASSERT_TRUE(qortest::ApriRete(3));
    const std::string aperta = dati + "aperta", attende = dati + "attende";
    const pid_t altra = qortest::TieniFile(nome, aperta, attende);
    ASSERT_GT(altra, 0);
    ModalDriver::Reset();
    bool fuori = true;
    qortest::RispondiOccupato(attende, false, fuori);  // "occupato, riprovare": No
    EXPECT_FALSE(Cancella(1, false));
    EXPECT_EQ(qortest::EsitoFiglio(altra), 0);
    EXPECT_TRUE(Detto("Archivio \"" + c.archivio +
                      "\" in uso su un'altra postazione: l'aggiornamento non è stato cancellato, riprovare"))
        << TutteLeDomande();
    EXPECT_FALSE(Detto(c.nonTrovato)) << TutteLeDomande();
    EXPECT_EQ(Aggiornamenti(1), c.bit);  // the invoice stays, with what is left to undo
    EXPECT_EQ(Saldo(), c.bit == 0x02 ? "122,00" : "0,00");
    // Rows B and C went at the first try: only row A is left to undo (the window's own boxes).
    ModalDriver::Reset();
    EXPECT_TRUE(Cancella(1, false, 0, c.bit == 0x04 ? "S|EIF01|04|N|EIF01|02|N|EIF01|03" : "S|EIF01|04|S|EIF01|02|S|EIF01|03"))
        << TutteLeDomande();
    qortest::ChiudiRete();
    EXPECT_EQ(Saldo(), "0,00");
    EXPECT_EQ(Scadenze(), (std::vector<std::string>{}));
    EXPECT_EQ(Conto(4), "0,00");
    EXPECT_EQ(Conto(3), "0,00");
  }
}

// 122,00 in three instalments (40,67 40,67 40,66), the first marked paid. Corrected to 9 pieces
// (109,80): the paid 40,67 stays on its date and 109,80 - 40,67 = 69,13 goes on the two later
// dates (34,57 and 34,56). Refused, nothing of the due dates is undone; a deletion asks too.
TEST_F(FtCorrezioneTest, APaidInstalmentSurvivesACorrection) {
  Fattura(1, 10, 10);
  Stampa(1);
  ASSERT_EQ(Scadenze(), (std::vector<std::string>{"40,67 -", "40,67 -", "40,66 -"}));
  const std::vector<std::string> date = DateScadenze();
  PrimaPagata();

  // No: the due dates and their bit stay, the rest is undone.
  ModalDriver::Reset();
  qortest::Rispondi(false);
  EXPECT_FALSE(Cancella(1, true));
  EXPECT_TRUE(Detto("Il documento ha rate già segnate pagate nello scadenzario: " + date[0] + " 40,67"))
      << TutteLeDomande();
  EXPECT_EQ(Scadenze(), (std::vector<std::string>{"40,67 P", "40,67 -", "40,66 -"}));
  EXPECT_EQ(Aggiornamenti(1), 0x08);
  EXPECT_EQ(Saldo(), "0,00");

  // Yes: the paid one stays, the others go; posted again, only the rest is written.
  ModalDriver::Reset();
  qortest::Rispondi(true);
  EXPECT_TRUE(Cancella(1, true)) << TutteLeDomande();
  EXPECT_EQ(Scadenze(), (std::vector<std::string>{"40,67 P"}));
  EXPECT_EQ(Aggiornamenti(1), 0x00);
  Cambia(1, 9);
  Stampa(1);
  EXPECT_EQ(Scadenze(), (std::vector<std::string>{"40,67 P", "34,57 -", "34,56 -"}));
  EXPECT_EQ(DateScadenze(), date);
  EXPECT_EQ(Saldo(), "109,80");

  // A deletion asks as well; No keeps the invoice and its due dates.
  ModalDriver::Reset();
  qortest::Rispondi(false);
  EXPECT_FALSE(Cancella(1, false));
  EXPECT_EQ(Scadenze(), (std::vector<std::string>{"40,67 P", "34,57 -", "34,56 -"}));
  EXPECT_EQ(Aggiornamenti(1), 0x08);
  ModalDriver::Reset();
  qortest::Rispondi(true);
  EXPECT_TRUE(Cancella(1, false)) << TutteLeDomande();
  EXPECT_EQ(Scadenze(), (std::vector<std::string>{}));
}

// Invoice 1234: the number text the transfer wrote before ("1 234") or writes now ("1234"). The
// posting and its undo name the cash rows the same way; rows an earlier version stored under the
// grouped text are found too, by their amounts.
TEST_F(FtCorrezioneTest, AnInvoiceNumberedAboveAThousandIsUndoneFromTheCashJournal) {
  struct Caso {
    const char* nome;
    std::string testo;   // the stored number text
    bool righeVecchie;   // cash rows written as an earlier version did
    double importoVecchio;
    std::string imponibile, totale;  // accounts 04 and 03 after the deletion
    bool cancellata;
  };
  const Caso casi[] = {
      {"grouped text, posted now", "1 234", false, 0, "0,00", "0,00", true},
      {"plain text, posted now", "1234", false, 0, "0,00", "0,00", true},
      {"rows stored under the grouped text", "1 234", true, 100, "0,00", "0,00", true},
      // Same text, other amounts: another document's rows are never taken.
      {"grouped rows of other amounts", "1 234", true, 60, "60,00", "73,20", false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    Fattura(1234, 10, 10, 1, 0, [&](RecTestataDoc& t) { t.NumeroDocTesto = c.testo; });
    if (c.righeVecchie) {
      const double importi[3] = {c.importoVecchio, c.importoVecchio * 0.22, c.importoVecchio * 1.22};
      const char* note[3] = {"(Imp)", "***IVA***", "(Tot)"};
      for (int i = 0; i < 3; ++i) {
        std::string suffisso;
        const int conto[3] = {4, 2, 3};
        RegistraPrimaNota(10, 3, kAnno, conto[i], "EIF01", std::string("F.1 234 di Rossi ") + note[i],
                          "0" + std::to_string(conto[i]), importi[i], false, false, false, false, suffisso);
      }
      DocAttivo.NumDocAttivo = 1234;
      AzzeraChiave();
      AzzeraTestata();
      ASSERT_TRUE(LeggiTestataDocumento());
      TestataDoc.Aggiornamenti = 0x04;
      ASSERT_TRUE(SalvaTestataDocumento());
    } else {
      Stampa(1234);
      EXPECT_EQ(Conto(3), "122,00");
    }
    ModalDriver::Reset();
    EXPECT_EQ(Cancella(1234, false), c.cancellata) << TutteLeDomande();
    EXPECT_EQ(Conto(4), c.imponibile);
    EXPECT_EQ(Conto(3), c.totale);
    EXPECT_EQ(Detto("non trovata"), !c.cancellata) << TutteLeDomande();
  }
}

// A new document saved over a number another station took moves to the next free number, and
// its number text is that number's plain digits.
TEST_F(FtCorrezioneTest, ANumberMovedToAFreeOneIsWrittenInPlainDigits) {
  ParametriDocumento.InizializzaNumero = true;
  Fattura(1234, 1, 10);
  DocAttivo.NumDocAttivo = 1234;
  AzzeraChiave();
  AzzeraTestata();
  TestataDoc.CodiceDestinatario = ChiaveDoc.CodiceDestinatario = 1;
  TestataDoc.NomeDestinatario = "Rossi";
  ModalDriver::Reset();
  ASSERT_TRUE(SalvaDocumento(true));
  EXPECT_EQ(DocAttivo.NumDocAttivo, 1235);
  EXPECT_EQ(TestataDoc.NumeroDocTesto, "1235");
}

// A posted invoice made editable and its quantity changed (10 -> 6) in the detail window: the save
// names the postings that will not follow and asks; No keeps the stored lines. Lines unchanged, or
// an invoice not posted, save without a word.
TEST_F(FtCorrezioneTest, SavingAPostedInvoiceWithChangedLinesAsksFirst) {
  Fattura(1, 10, 10);
  Stampa(1);
  PreparaDettaglio();
  const std::string domanda =
      "Il documento è già aggiornato (Magazzino, Estratto Conto, Prima Nota Contabile, Scadenzario): questi "
      "aggiornamenti non seguiranno le modifiche alle righe. Per correggerli usare prima \"Cancella solo gli "
      "aggiornamenti\" e poi aggiornare di nuovo. Salvo comunque il documento";
  ModalDriver::Reset();
  qortest::Rispondi(false);
  Risalva(1, "6", true);
  EXPECT_TRUE(Detto(domanda)) << TutteLeDomande();
  EXPECT_EQ(Quantita(1), 10);
  ModalDriver::Reset();
  qortest::Rispondi(true);
  Risalva(1, "6");
  EXPECT_TRUE(Detto(domanda)) << TutteLeDomande();
  EXPECT_EQ(Quantita(1), 6);
  ModalDriver::Reset();
  Risalva(1, "6");
  EXPECT_FALSE(Detto("già aggiornato")) << TutteLeDomande();
  Fattura(2, 10, 10);
  ModalDriver::Reset();
  Risalva(2, "7");
  EXPECT_FALSE(Detto("già aggiornato")) << TutteLeDomande();
  EXPECT_EQ(Quantita(2), 7);
}

// A kind set to feed the clients' personal price lists "agg. in stampa" feeds them when the
// invoice is printed (the save leaves them to the print); without that box the print leaves them
// alone, and a credit note never feeds them. Invoice 1: 6 x 8,00 of A1 for Rossi.
TEST_F(FtCorrezioneTest, APrintFeedsThePersonalPriceListOnlyWhenTheKindSaysSo) {
  struct Caso {
    const char* nome;
    bool inStampa;
    bool nota;
    std::string prezzo;  // A1 in Rossi's list after the print ("" none)
  } casi[] = {
      {"fed at print", true, false, "8,00"},
      {"fed at the save, not at print", false, false, ""},
      {"a credit note printed", true, true, ""},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    DocAttivo.TipoDocAttivo = 1;
    ParametriDocumento.GestisciListiniPers = 1;
    ParametriDocumento.AggiornaListiniPers = 2;
    ParametriDocumento.AggListiniInStampa = c.inStampa;
    ASSERT_TRUE(SalvaParametriDocumento(CreaNomeFileSysDoc(1)));
    Fattura(1, 6, 8, 1, 0, [&](RecTestataDoc& t) { t.NotaCredito = c.nota ? 1 : 0; });
    Stampa(1);
    LiberaListinoPers();
    CaricaListinoPers(1, false);
    EXPECT_EQ(LeggiPrezzoListinoPers("A1", ""), c.prezzo);
    LiberaListinoPers();
  }
}

// A1 is a kit: each one takes 2 of C1 (cost 1,00) and 1 of C2 (cost 3,00). Stock: A1 2, C1 50,
// C2 30. Invoice 1 sells 5 kits at 10,00: the 2 in stock are sold, the other 3 produced on the
// fly (a production load of 3 kits, sold) with their components unloaded (C1 3 x 2 = 6, C2 3 x 1
// = 3). After the posting: A1 2 - 2 + 3 - 3 = 0, C1 44, C2 27, A1 sold 5 for 50. Its undo (its
// postings alone, or with the invoice) takes back every movement it wrote, the production ones
// too: A1 2, C1 50, C2 30, nothing sold, no movement of the invoice left in the journal or in the
// current-quantity file. Posted again, the same as the first time.
class FtKitTest : public FtCorrezioneTest {
 protected:
  RecArchivio* Articoli() override {
    qortest::ArchivioProva a = ArchivioArticoli();
    a.ElementoCampi({"A1", "Kit", "2"});
    a.ElementoCampi({"C1", "Viti", "50"});
    a.ElementoCampi({"C2", "Dadi", "30"});
    return a.InMemoria();
  }
  void SetUp() override {
    FtCorrezioneTest::SetUp();
    qortest::DistintaProva(CercaArticolo("A1", 1)->CodiceInt, {{"C1", 2, 0, 1}, {"C2", 1, 0, 3}});
  }
  // "kind code quantity" of each living movement of the year's journal (or current-quantity file).
  static std::vector<std::string> Movimenti(bool quantita) {
    const std::string b = qortest::ReadFileBytes(PercorsoPnotaMag(kAnno, quantita));
    std::vector<std::string> v;
    for (size_t i = DIM_MOV_MAG; i + DIM_MOV_MAG <= b.size(); i += DIM_MOV_MAG) {
      RecMovMag m;
      LeggiMovimentoRecord(TRecBuf(b.substr(i, DIM_MOV_MAG)), m);
      if (m.Stato != 'A') v.push_back(std::to_string(m.TipoMov) + " " + m.CodArt + " " + FormattaNumero(14, false, m.Qta));
    }
    return v;
  }
  // Stock of A1, C1, C2, then A1's sold quantity and value.
  static std::vector<std::string> Figure() {
    return {TestoArticolo(22, "A1"), TestoArticolo(22, "C1"), TestoArticolo(22, "C2"), TestoArticolo(34),
            TestoArticolo(35)};
  }
};

TEST_F(FtKitTest, AnUndoTakesBackTheKitsProduction) {
  const std::vector<std::string> registrata = {"0", "44", "27", "5", "50"};
  const std::vector<std::string> giornale = {"4 A1 2", "6 A1 3", "4 A1 3", "7 C1 6", "7 C2 3"};
  const std::vector<std::string> quantita = {"4 A1 -2", "6 A1 3", "4 A1 -3", "7 C1 -6", "7 C2 -3"};
  const std::vector<std::string> annullata = {"2", "50", "30", "0", "0"};
  for (bool cancella : {false, true}) {
    SCOPED_TRACE(cancella ? "deleted with its postings" : "its postings undone, posted again");
    TearDown();
    SetUp();
    Fattura(1, 5, 10);
    Stampa(1);
    EXPECT_EQ(Figure(), registrata);
    EXPECT_EQ(Movimenti(false), giornale);
    EXPECT_EQ(Movimenti(true), quantita);
    EXPECT_TRUE(Cancella(1, !cancella)) << TutteLeDomande();
    EXPECT_EQ(Figure(), annullata);
    EXPECT_EQ(Movimenti(false), std::vector<std::string>{});
    EXPECT_EQ(Movimenti(true), std::vector<std::string>{});
    if (cancella) continue;
    Stampa(1);
    EXPECT_EQ(Figure(), registrata);
    EXPECT_EQ(Movimenti(false), giornale);
  }
}

}  // namespace qoftcorrezione_test

namespace qoftcorrezione_test {

// Two warehouses: A1 holds 100, 50 in each (the two fields after "Quantità Attuale").
class FtCorrezioneMagazziniTest : public FtCorrezioneTest {
 protected:
  RecArchivio* Articoli() override {
    qortest::ArchivioProva a("ARTICOLI", AArticoli78,
                             {{"Codice", 15, 1},
                              {"Descrizione", 40, 3},
                              {"Quantità Attuale", 12, 22, true},
                              {"Magazzino 1", 12, 0, true},
                              {"Magazzino 2", 12, 0, true}});
    a.ElementoCampi({"A1", "Viti", "100", "50", "50"});
    RecArchivio* r = a.InMemoria();
    r->DAT.NumMagazzini = 2;
    return r;
  }
  // Invoice n of 10 A1 x 10,00 from warehouse 1, posted by the print pass.
  static void FatturaDalMagazzino1(int32_t n) {
    Fattura(n, 10, 10);
    ASSERT_TRUE(LeggiDocumento());
    ListaRigheDoc.PrimaRigaDoc->Riga.CategoriaC = 1;
    ASSERT_TRUE(CalcolaTotaliDocumento());
    ASSERT_TRUE(SalvaDocumento(false));
    Stampa(n);
  }
  // A1's "Quantità Attuale", warehouse 1 and warehouse 2 as the record file holds them.
  static std::string Giacenze() {
    std::string t, v;
    EXPECT_TRUE(ApriArchivio(ArchArticoli, true, true));
    LeggiAnagrafica(ArchArticoli, ArchArticoli->PE->NUM_REC, t);
    CHIUDI_ARC_REC(ArchArticoli);
    const int campo = TrovaCampoDef(ArchArticoli, 22);
    for (int w = 0; w <= 2; ++w) {
      std::string c;
      EstraiCampoRecord(ArchArticoli, t, campo + w, c);
      v += (w ? "/" : "") + TogliSpazi(c);
    }
    return v;
  }
};

// An invoice of 10 A1 from warehouse 1, posted, then corrected in its detail window the way a
// user does: the first line's quantity typed down to 6 (its warehouse cell left as shown) and a
// line of 4 A1 added with warehouse 2 typed in its cell; "Salvo comunque". Then "Cancella solo
// gli aggiornamenti" and the print pass again, or "Cancella Documento" with its postings. The undo
// gives back what the posting took, from where it took it; the posting again takes what the lines
// say, from where they say. By hand ("Quantità Attuale"/warehouse 1/warehouse 2):
//   start 100/50/50; posted 90/40/50; corrected and saved, nothing moves: 90/40/50;
//   undone 100/50/50; posted again 100-6-4 = 90, 50-6 = 44, 50-4 = 46: 90/44/46;
//   deleted with its postings instead: 100/50/50.
TEST_F(FtCorrezioneMagazziniTest, ACorrectedInvoiceIsUndoneAndPostedAgainFromTheWarehousesItsLinesName) {
  const struct {
    const char* strada;
    bool ripubblica;
    const char* postata;
    const char* corretta;
    const char* annullata;
    const char* fine;
  } casi[] = {
      {"Cancella solo gli aggiornamenti, Stampa", true, "90/40/50", "90/40/50", "100/50/50", "90/44/46"},
      {"Cancella Documento", false, "90/40/50", "90/40/50", "100/50/50", "100/50/50"},
  };
  int32_t n = 0;
  for (const auto& c : casi) {
    SCOPED_TRACE(c.strada);
    ++n;
    ModalDriver::Reset();
    FatturaDalMagazzino1(n);
    EXPECT_EQ(Giacenze(), c.postata);

    PreparaDettaglio();
    DocAttivo.TipoDocAttivo = 1;
    DocAttivo.NumDocAttivo = n;
    StatoTestata.DocumentoInModifica = true;
    std::string mostrato;
    ModalDriver::Script("TFormMfat3", [&mostrato](TForm& f) {
      TFormMfat3& d = dynamic_cast<TFormMfat3&>(f);
      mostrato = TogliSpazi(d.JvSg.Cells(colCatC, 1));
      StatoTestata.DocumentoModificabile = true;
      d.JvSg.Cells(colQuantita, 1) = "6";
      d.JvSg.Cells(colCodice, 2) = "A1";
      d.JvSg.Cells(colDescrizione, 2) = "Viti";
      d.JvSg.Cells(colQuantita, 2) = "4";
      d.JvSg.Cells(colPrezzo, 2) = "10";
      d.JvSg.Cells(colIva, 2) = "22";
      d.JvSg.Cells(colCatC, 2) = "2";
      StatoTestata.DocumentoVariato = true;
      d.BtnSalva.Click();
    });
    qortest::Rispondi(true);  // "Salvo comunque il documento"
    ApriDettaglioDocumento(1, 3, 0, true, true, false, true, false);
    EXPECT_FALSE(mostrato.empty()) << "the stored line's warehouse is shown in its cell";
    ASSERT_EQ(Quantita(n), 6);
    ASSERT_NE(ListaRigheDoc.PrimaRigaDoc->Psucc, nullptr);
    EXPECT_EQ(ListaRigheDoc.PrimaRigaDoc->Riga.CategoriaC, 1);
    EXPECT_EQ(ListaRigheDoc.PrimaRigaDoc->Psucc->Riga.CategoriaC, 2);
    EXPECT_EQ(Giacenze(), c.corretta);

    ModalDriver::Reset();
    EXPECT_TRUE(Cancella(n, c.ripubblica));
    EXPECT_EQ(Giacenze(), c.annullata);
    if (c.ripubblica) {
      Stampa(n);
      EXPECT_EQ(Giacenze(), c.fine);
      // Back to the start for the next road.
      ModalDriver::Reset();
      EXPECT_TRUE(Cancella(n, false));
    }
    EXPECT_EQ(Giacenze(), "100/50/50");
  }
}

// An invoice of 10 A1 from warehouse 1, posted; every line then removed in its detail window and
// the invoice saved anyway ("Salvo comunque"). "Cancella solo gli aggiornamenti" gives back what
// the posting took, read from the journal; the print pass then posts the invoice with no lines:
// nothing to move, no error; undone again, nothing to give back and nothing missing, no error.
// The other road: undone first, then emptied, posted and undone. By hand
// ("Quantità Attuale"/warehouse 1/warehouse 2): start 100/50/50; posted 90/40/50; undone
// 100/50/50; from then on every step leaves 100/50/50; the posting's bit off after each undo and
// on after each posting.
TEST_F(FtCorrezioneMagazziniTest, AnInvoiceLeftWithNoLinesIsUndoneAndPostedAgainWithoutErrors) {
  const struct {
    const char* strada;
    bool primaSvuota;  // the lines removed before the first undo, else after it
  } casi[] = {{"emptied, undone, posted, undone", true}, {"undone, emptied, posted, undone", false}};
  int32_t n = 0;
  for (const auto& c : casi) {
    SCOPED_TRACE(c.strada);
    ++n;
    ModalDriver::Reset();
    FatturaDalMagazzino1(n);
    EXPECT_EQ(Giacenze(), "90/40/50");

    auto svuota = [&] {
      PreparaDettaglio();
      DocAttivo.TipoDocAttivo = 1;
      DocAttivo.NumDocAttivo = n;
      StatoTestata.DocumentoInModifica = true;
      ModalDriver::Script("TFormMfat3", [](TForm& f) {
        TFormMfat3& d = dynamic_cast<TFormMfat3&>(f);
        StatoTestata.DocumentoModificabile = true;
        for (int r = 1; r < d.JvSg.RowCount; ++r)
          for (int k = 1; k < NUM_COLONNE_DETTAGLIO; ++k) d.JvSg.Cells(k, r) = "";
        StatoTestata.DocumentoVariato = true;
        d.BtnSalva.Click();
      });
      ModalDriver::Script("TFormMfat3", [](TForm& f) { dynamic_cast<TFormMfat3&>(f).BtnAnnulla.Click(); });
      qortest::Rispondi(true, -1);  // "Salvo comunque il documento"
      ApriDettaglioDocumento(1, 3, 0, true, true, false, true, false);
      ModalDriver::Reset();
      ASSERT_EQ(Quantita(n), -1) << "no line left";
    };
    auto annulla = [&] {
      EXPECT_TRUE(Cancella(n, true));
      EXPECT_EQ(Aggiornamenti(n) & 0x01, 0);
      EXPECT_EQ(Giacenze(), "100/50/50");
      for (const auto& r : ModalDriver::ShownOf("TFormDomand")) EXPECT_EQ(r.Text.find("non trovat"), std::string::npos) << r.Text;
      ModalDriver::Reset();
    };
    if (c.primaSvuota) svuota();
    annulla();
    if (!c.primaSvuota) svuota();
    Stampa(n);
    EXPECT_EQ(Aggiornamenti(n) & 0x01, 1);
    EXPECT_EQ(Giacenze(), "100/50/50");
    annulla();
    EXPECT_TRUE(Cancella(n, false));
  }
}

}  // namespace qoftcorrezione_test
