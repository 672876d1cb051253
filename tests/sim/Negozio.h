#pragma once
// The simulator's shop (see sim/Simulatore.h): the fixture with its data folder, the plain model,
// the operations and the invariants. The roads are grouped: this file holds the orders, delivery
// notes, invoices, counter sales, recodes and collections; each group in sim/Negozio*.cpp adds its
// own operations, invariants and setup through the hooks declared at the end of the fixture.
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcVal.h"
#include "archive/qoDocFile.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglEstC.h"
#include "archive/qoglFatt.h"
#include "archive/qoglPnoM.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "cashjournal/qoPnotCombo.h"
#include "common/qoCartProg.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qsLegStrForm.h"
#include "archive/qoServAnag.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "countersale/qoVenDet.h"
#include "countersale/qoVenDetForm.h"
#include "countersale/qoVenPrz.h"
#include "documents/qoFattm1.h"
#include "documents/qoFtCanc.h"
#include "documents/qoFtCancForm.h"
#include "documents/qoSysFat.h"
#include "documents/qofattm2.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Form.h"
#include "documents/qonumfat.h"
#include "documents/qonumfatForm.h"
#include "masterdata/qoinseri.h"
#include "masterdata/qoinseriCodice.h"
#include "masterdata/qoinseriForm.h"
#include "masterdata/qoinseriOp.h"
#include "platform/os/Clock.h"
#include "platform/ui/Forms.h"
#include "printing/qofattst.h"
#include "receivables/qoIncDoc.h"
#include "receivables/qoIncDocForm.h"
#include "shell/Qor_Pgm.h"
#include "shell/Qor_PgmComandi.h"
#include "sim/Simulatore.h"
#include "support/ArchivioProva.h"
#include "support/DettaglioProva.h"
#include "support/Finestre.h"
#include "support/Inventario.h"
#include "support/TestEnv.h"
#include "transfers/qoMergDc.h"
#include "transfers/qoMergDcForm.h"
#include "transfers/qoQtaOrd.h"
#include "transfers/qoRiepDt.h"
#include "transfers/qoRiepDtForm.h"
#include "transfers/qoRiepil.h"
#include "transfers/qoRiepilForm.h"
#include "transfers/qoTrasf.h"
#include "warehouse/qoCanPnM.h"
#include "warehouse/qoPnMInvForm.h"
#include "warehouse/qoPnMInvWin.h"
#include "sim/NegozioGruppi.h"
#include "sim/NegozioStazioni.h"

class TFormDatSys;

namespace Simulatore_test {

using qorsim::Dado;
using qorsim::Esito;
using qorsim::Impostazioni;
using qorsim::Passo;
using qorsim::Rottura;

// The run's first year: the clock starts in it and may cross into the next, or the next two
// ("Cambio Anno Contabile").
inline constexpr int kAnno = 2025;
inline constexpr double kTolleranza = 0.005;

// The shop's items: the simulator's name, the first code, description and price.
struct ArticoloIniziale {
  const char *nome, *codice, *descrizione;
  double prezzo;
};
inline constexpr ArticoloIniziale kArticoli[] = {
    {"I1", "A", "VITE INOX", 5}, {"I2", "B", "DADO M6", 2.5}, {"K", "K", "KIT MONTAGGIO", 12}, {"I4", "MON", "MONITOR 24", 100}};
// Clients: the simulator's name, internal code, name, agent code.
struct ClienteIniziale {
  const char* nome;
  int32_t codice;
  const char* ragione;
  const char* agente;
};
inline constexpr ClienteIniziale kClienti[] = {
    {"C1", 1, "Rossi Srl", "AG1"}, {"C2", 2, "Bianchi Spa", "AG2"}, {"C3", 3, "Verdi Snc", ""}};
// The agents, elements of the clients archive: code, internal code, name, percent.
struct AgenteIniziale {
  const char* codice;
  int32_t interno;
  const char* nome;
  double percento;
};
inline constexpr AgenteIniziale kAgenti[] = {{"AG1", 4, "Agente Uno", 5}, {"AG2", 5, "Agente Due", 3}};

inline std::string Importo(double x) { return TogliSpazi(FormattaNumero(12, false, x)); }
inline std::string Numero(double x) {
  std::ostringstream o;
  o << x;
  return o.str();
}
inline bool Uguali(double a, double b) { return std::fabs(a - b) < kTolleranza; }
// The year of the invoice a due date belongs to, from its description ("1/3 F 01 del 20/12/2025
// Rossi Srl"): the kind "E.01" is the invoice's number only.
inline int AnnoScadenza(const std::string& descrizione) {
  const size_t at = descrizione.find(" del ");
  if (at == std::string::npos || at + 15 > descrizione.size()) return 0;
  return LeggiInteroOZero(descrizione.substr(at + 11, 4));
}

// Left out wherever the data folder is compared (percorso: a file's path in the folder): the logs
// that record an attempt by design (the activity logs ".log", the access log "QorLog.dat"), the
// multi-user settings "qouMulti.*", where a window keeps its last choices when it closes, and the
// stations' own bookkeeping in network use (the lock file "InfoMu.dat", the named locks, their
// holders and the runs' files "MultiNf.*"), which every station's window and posting touches.
inline bool FuoriConfronto(const std::string& percorso) {
  const std::string nome = std::filesystem::path(percorso).filename().string();
  const std::string est = nome.size() > 4 ? nome.substr(nome.size() - 4) : "";
  return est == ".log" || est == ".LOG" || nome == "QorLog.dat" || nome.rfind("qouMulti.", 0) == 0 ||
         nome == "InfoMu.dat" || percorso.rfind("MultiNf.", 0) == 0;
}

// --- The plain model: only sums of what the simulator typed or chose. -------------------------

struct RigaModello {
  std::string articolo;  // the simulator's item name
  double quantita = 0;
  double prezzo = 0;
  int magazzino = 0;  // the line's warehouse ("Cat. C o Magazzino"), 0: none named
};
struct OrdineModello {
  int32_t numero = 0;
  int anno = kAnno;  // a document is its year and its number: numbers start again each year
  int serie = 0;     // and its series (0 A, 1 B, 2 C): each series numbers on its own
  std::string cliente;
  std::map<std::string, double> dovuto;  // by item: what the client still waits for
  bool aperto = true;
  std::vector<RigaModello> righe;  // as typed (empty: made by a transfer)
  bool consegnato = false;         // a delivery note took some of it
};
struct PreventivoModello {
  int32_t numero = 0;
  int anno = kAnno;
  std::string cliente;
  std::vector<RigaModello> righe;
  bool trasferito = false;
};
struct DdtModello {
  int32_t numero = 0;
  int anno = kAnno;
  int serie = 0;
  std::string cliente;
  double totale = 0, imponibile = 0;  // as the program showed them when it was saved
  bool fatturato = false;
  std::vector<std::string> ordini;  // the orders it delivers (by name)
  bool scaricato = false;  // posted to stock by its print ("Magazzino"): its invoice is a deferred one
  std::string fattura;     // the invoice that took it (by name), while it is invoiced
};
struct FatturaModello {
  int32_t numero = 0;
  int anno = kAnno;
  int serie = 0;
  std::string cliente;
  double totale = 0, imponibile = 0;
  std::string agente;    // as its header names it
  bool postata = false;  // its warehouse posting done
  bool incassata = false;
  std::vector<RigaModello> righe;
  // A deferred invoice (sub-type 10): its goods left with their delivery notes, so its posting
  // writes the journal and moves no stock.
  bool differita = false;
};
struct Modello {
  std::map<std::string, std::string> codice;  // item name -> its code now
  std::map<std::string, double> giacenza;     // item name -> stock
  std::map<std::string, OrdineModello> ordini;
  std::map<std::string, PreventivoModello> preventivi;
  std::map<std::string, DdtModello> ddt;
  std::map<std::string, FatturaModello> fatture;
  std::map<std::string, double> provvigioni;  // agent code -> owed
  std::vector<RigaModello> sospesa;           // the suspended counter sale
  bool haSospesa = false;
  int prossimoOrdine = 1, prossimoDdt = 1, prossimaFattura = 1, ricodifiche = 0, prossimoPreventivo = 1;
  TDateTime oggi = 0;
  std::vector<int> riporti;  // the years the stock was carried into at the turn
  std::set<std::string> saldiRiportati;  // statements whose last year was closed ("C1/2026")
  std::map<int, std::string> anniVecchi;  // each earlier year's warehouse files as the last carry read them
  // Not the model: what the last rebuilds of the stock and of the committed quantities that agreed
  // were made from (their input files, the codes, the figures kept).
  std::string improntaGiacenze, improntaImpegnate;
  std::vector<Rottura> rotture;  // value-carried checks failed inside the step
  // The step's refusal, or that it finds nothing to do, is what the model expects (a user without
  // the right, no row to change): a step that writes nothing, or an error box, is then no break.
  bool rifiuto = false;
  // Error boxes the model expects of the step (a part of their text): the company's data asked for
  // by the first export to the accountant, the carry a posting into an earlier year asks to redo.
  std::vector<std::string> erroriAttesi;
  // What each group of roads keeps (sim/NegozioGruppi.h).
  ModelloMagazzino mag;
  ModelloConti conti;
  ModelloBanco banco;
  ModelloCopie copie;
  ModelloAnagrafiche anag;
  ModelloMagazzini magaz;
  ModelloEsporta esporta;
  ModelloCorrezioni corr;
  ModelloStrumenti strum;
  ModelloListini listini;
  ModelloPagamenti pagam;
  ModelloCosti costi;
  ModelloStazioni staz;  // the second station and the archives' structure (sim/NegozioStazioni.cpp)
};

// --- The fixture: one program and data folder, rebuilt for every run. -------------------------

class SimulatoreTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Prepara();
  }
  void TearDown() override {
    Libera();
    ArchiviTest::TearDown();
  }

  void Libera() {
    FermaStazioni();
    LiberaFinestraElemento();
    LiberaFinestraDettaglio();
    LiberaFinestraTestata();
    LiberaFinestraTestata2();
    LiberaFinestraAttesa();
    ModalDriver::Reset();
    ResetClock();
  }
  // A fresh run: the whole program state at its start values, a new data folder, the shop.
  void Nuovo() {
    Libera();
    ArchiviTest::TearDown();
    ArchiviTest::SetUp();
    Prepara();
  }

  void Prepara() {
    m = Modello{};
    // A run starts on the day drawn for its seed: in January, or in December so that it meets the
    // year's turn with documents still open.
    m.oggi = (imp.inizio > 0 ? EncodeDate(kAnno, 12, imp.inizio) : EncodeDate(kAnno, 1, 7)) + 9.0 / 24;
    SetClock(m.oggi);
    AggiornaDataOggi();
    Cartelle.CartellaDocumenti = Cartelle.CartellaPnotaMag = Cartelle.CartellaArchivi = Cartelle.CartellaEstC =
        Cartelle.CartellaScadenze = Cartelle.CartellaPrimaNota = Cartelle.CartellaServer = dati;
    DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile = kAnno;
    ImpostaBollettario(0);
    RegistraServiziAvvio();
    ParametriSys.GestImpegnatoOk = imp.impegnato;
    ParametriSys.SommaScontiTestataOk = imp.sommaSconti;
    ParametriSys.RicercaArticoliMagOk = false;
    ParametriSys.CalcoloProvvigioni = 2;  // "% sugli agenti"
    ParametriSys.SaldoAvereMenoDareOk = true;
    ParametriSys.AggiornaContoPnotaOk = false;
    ParametriSys.FormatoImportiEstC = ParametriSys.FormatoImportiPnota = 12;
    UltIncDoc.IncDocScontoAutoOk = false;
    RegistraServiziContiPnota();

    qortest::ArchivioProva a("ARTICOLI", AArticoli78,
                             {{"Codice", 15, 1, false, 14, true},
                              {"Descrizione", 40, 3, false, 14, true},
                              {"Quantità Attuale", 12, 22, true, 14, true},
                              // The stock of warehouses 1 and 2, when the shop has two.
                              {"Magazzino 1", 12, 0, true, 14, true},
                              {"Magazzino 2", 12, 0, true, 14, true},
                              {"Impegnato", 12, 47, true, 14, true},
                              {"In arrivo", 12, 49, true, 14, true},
                              // The shipped items archive has every predefined field; the
                              // commissions' posting looks for this one.
                              {"Provvigione", 6, 8, true, 14, true},
                              // The agent's percent of each item, when commissions go by item.
                              {"Provv. Agente", 6, 43, true, 14, true},
                              // The load and sale figures the postings keep, and what the
                              // inventory's computation writes (per warehouse after 40).
                              {"Costo Medio Storico", 12, 31, true, 14, true},
                              {"Carico Quantità", 12, 32, true, 14, true},
                              {"Carico Valore", 14, 33, true, 14, true},
                              {"Venduto Quantità", 12, 34, true, 14, true},
                              {"Venduto Valore", 14, 35, true, 14, true},
                              {"Prezzo Medio Vendita", 12, 36, true, 14, true},
                              {"Venduto medio giornaliero", 12, 37, true, 14, true},
                              {"Data Prima Vendita", 10, 38, false, 14, true},
                              {"Data Ultima Vendita", 10, 39, false, 14, true},
                              {"Quantità Inventario", 12, 40, true, 14, true},
                              {"Inventario Mag. 1", 12, 0, true, 14, true},
                              {"Inventario Mag. 2", 12, 0, true, 14, true},
                              {"Costo Medio Inventario", 12, 41, true, 14, true},
                              // The price a line typed by its code takes (the first price list).
                              {"Prezzo 1", 9, 6, true, 14, true},
                              // The other price lists a client's record may name, and the item's
                              // price table by quantity (sim/NegozioListini.cpp).
                              {"Prezzo 2", 9, 7, true, 14, true},
                              {"Prezzo 3", 9, 8, true, 14, true},
                              {"Prezzo 4", 9, 9, true, 14, true},
                              {"Prezzo 5", 9, 10, true, 14, true},
                              {"Tabella Prezzi x Quantità", 8, 72, false, 14, true},
                              // Blank: the lines take the document's VAT; the bulk change writes them.
                              {"Codice a Barre", 15, 2, false, 14, true},
                              {"IVA", 4, 5, true, 10, true},
                              // The costs the loads keep: the last two with their dates, and the
                              // running average (sim/NegozioCosti.cpp).
                              {"Costo Ultimo", 12, 28, true, 14, true},
                              {"Data Costo Ultimo", 10, 24, false, 14, true},
                              {"Costo Penultimo", 12, 29, true, 14, true},
                              {"Data Costo Penultimo", 10, 25, false, 14, true},
                              {"Costo Medio Attuale", 12, 52, true, 14, true}});
    a.CodiceRecordMinimo();
    for (const ArticoloIniziale& x : kArticoli) {
      std::vector<std::string> valori(23);
      valori[0] = x.codice, valori[1] = x.descrizione, valori[22] = Importo(x.prezzo);
      a.ElementoCampi(valori);
      m.codice[x.nome] = x.codice;
      m.giacenza[x.nome] = 0;
    }
    ASSERT_TRUE(a.Scrivi());
    ArchArticoli = a.Carica();
    // After the first three: what a RiBa needs of the debtor, the balance the statements keep and
    // the kind of collection each client pays with.
    qortest::ArchivioProva c("CLIENTI", AClienti7,
                             {{"Ragione Sociale", 30, 1}, {"Cod", 10, 8}, {"PAg", 8, 38}, {"Indirizzo", 30, 3},
                              {"Città", 20, 4}, {"Provincia", 2, 5}, {"CAP", 5, 6}, {"Banca d'Appoggio", 30, 33},
                              {"Codice ABI", 5, 34}, {"Codice CAB", 5, 35}, {"Partita IVA", 16, 9},
                              {"Saldo", 14, 14, true, 12, true},
                              // The price list the client's documents apply (sim/NegozioListini.cpp).
                              {"Listino", 2, 21}, {"Tipo Incasso", 60, 40}});
    c.CodiceRecord(7);
    for (const ClienteIniziale& x : kClienti) c.ElementoCampi({x.ragione, "", ""}, x.codice);
    for (const AgenteIniziale& x : kAgenti) c.ElementoCampi({x.nome, x.codice, Numero(x.percento)}, x.interno);
    ASSERT_TRUE(c.Scrivi());
    ArchClienti = c.Carica();
    ArchFornitori = qortest::ArchivioProva("FORNITOR", AFornitori7, {{"Ragione Sociale", 30, 1}})
                        .NumeroArchivio(2)  // its statements apart from the clients'
                        .ElementoCampi({"Fornitore Uno"})
                        .InMemoria();
    for (TipoDocumento tipo : {1, 2, 3, 4}) {
      DocAttivo.TipoDocAttivo = tipo;
      ImpostaBollettario(0);
      CaricaParametriTipo();
      // Delivery notes do not move stock: their invoice does, when it is posted.
      ParametriDocumento.AggiornaMagazzino = false;
      ParametriDocumento.RiferimentiTrasferimento = 0;
      Bollettari[LeggiIndiceTipoDoc()].BollettarioUnicoOk = true;
      ASSERT_TRUE(SalvaParametriDocumento(CreaNomeFileSysDoc(tipo)));
    }
    for (const char* f : {"AppUscVd.tmp", "AppUscSm.tmp"}) std::filesystem::remove(dir + f);

    CreaFinestraDettaglio();
    CreaFinestraElemento();
    RecServiziEntrata& s = ServiziEntrata;
    s.ChiediNumeroDocumento = [this](bool, bool, bool, const std::string&, int32_t) {
      DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;  // a new document: the year the user works in
      ImpostaBollettario(0);
      // The number window proposes what this sets, with or without a last-number file yet.
      LeggiProssimoNumero();
      if (DocAttivo.NumDocAttivo <= 0) return 0;
      numeroNuovo_ = DocAttivo.NumDocAttivo;
      return 1;
    };
    s.ScegliDestinatarioDocumento = [this](RecArchivio*, bool& nuovo, bool, bool) {
      if (ChiaveDoc.CodiceDestinatario < 0) {
        nuovo = true;
        AzzeraTestata();
        RecTestataDoc& t = TestataDoc;
        int g = 0, me = 0, an = 0;
        DecodificaOggi(g, me, an);
        t.CodiceDestinatario = clienteNuovo_;
        t.NomeDestinatario = RagioneCliente(clienteNuovo_);
        t.GiornoDoc = static_cast<uint16_t>(g), t.MeseDoc = static_cast<uint16_t>(me), t.AnnoDoc = static_cast<uint16_t>(an);
        t.NumeroDoc = DocAttivo.NumDocAttivo;
        t.NumeroDocTesto = std::to_string(DocAttivo.NumDocAttivo);
        if (DocAttivo.TipoDocAttivo == 1) t.SottoTipo = 11;
        if (testataNuova_) testataNuova_(t);
        ChiaveDoc.CodiceDestinatario = clienteNuovo_;
        ChiaveDoc.DataChiave = ChiaveData(g, me, an);
      }
      return true;
    };
    s.LeggiTestataDaFinestra = [](bool, bool) { return true; };
    s.AggiornaImpegnatoTestata = [] { return true; };
    PassiStampaDoc.StampanteDisponibile = [] { return true; };
    PassiStampaDoc.StampaModello = [](const std::string&) { return true; };
    PreparaMagazzino();
    PreparaConti();
    PreparaBanco();
    PreparaCopie();
    PreparaAnagrafiche();
    PreparaMagazzini();
    PreparaEsporta();
    PreparaCorrezioni();
    PreparaStrumenti();
    PreparaListini();
    PreparaPagamenti();
    PreparaChiavi();
    PreparaCosti();
    PreparaStruttura();
    PreparaStazioni();
    ModalDriver::Reset();
  }

  // The year's turn as a shop makes it on its first day of the new year: "Cambio Anno Contabile" to
  // the clock's year, then "Riporta Saldi iniziali nel Magazzino" of "Quantità Attuale" into it
  // (the new year's journal and current-quantity file start from the stock as it stands).
  void CambioAnno() {
    const int anno = AnnoOggi();
    qortest::Script<TFormLeggiStr>([anno](TFormLeggiStr& l) {
      l.SpinEdit2.Value = anno;
      l.BitBtn1.Click();
    });
    CambiaAnnoContabile();
    ModalDriver::Reset();
    // Every series of the new year numbers from 1.
    for (TipoDocumento tipo : {1, 2, 3, 4, 5, 6, 7})
      if (const int32_t ultimo = UltimoNumero(tipo); ultimo != 0)
        m.rotture.push_back({0, "cambio anno", "documenti di tipo " + std::to_string(tipo) + " del " + std::to_string(anno) +
                                                   ": il primo numero proposto è " + std::to_string(ultimo + 1) + ", non 1"});
    if (DocAttivo.AnnoContabile != anno || DocAttivo.AnnoLavoro != anno)
      m.rotture.push_back({0, "cambio anno", "\"Cambio Anno Contabile\" a " + std::to_string(anno) + ": anno contabile " +
                                                 std::to_string(DocAttivo.AnnoContabile) + ", di lavoro " +
                                                 std::to_string(DocAttivo.AnnoLavoro)});
    // "Quantità Attuale"; with two warehouses "Q. Attuale dei diversi Magazzini", each warehouse's
    // stock under its number (sim/NegozioMagazzini.cpp).
    RiportaSaldi(anno, imp.magazzini == 2 ? 3 : 1);
    m.riporti.push_back(anno);
    for (int y = kAnno; y < anno; ++y) m.anniVecchi[y] = FileAnno(y);
    if (std::getenv("QOR_SIM_TRACE")) std::fprintf(stderr, "cambio anno: %d\n", anno);
  }
  // "Riporta Saldi iniziali nel Magazzino" into year anno of quantity item voce ("Sì" when the year
  // was carried before); an error it shows breaks the turn.
  void RiportaSaldi(int anno, int voce) {
    qortest::Rispondi(true, -1);
    qortest::RiportaSaldi(anno, voce);
    for (const std::string& d : qortest::Domande())
      if (d.rfind("Errore", 0) == 0)
        m.rotture.push_back({0, "cambio anno", "\"Riporta Saldi\" in " + std::to_string(anno) + ": " + d});
    ModalDriver::Reset();
    DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  }
  // A year's warehouse files: the journal and the current-quantity movements.
  std::string FileAnno(int anno) const {
    return qortest::ReadFileBytes(PercorsoPnotaMag(anno, false)) + "\n" + qortest::ReadFileBytes(PercorsoPnotaMag(anno, true));
  }
  // The first earlier year whose warehouse files changed since the stock was carried out of it (0:
  // none).
  int PrimoAnnoCambiato() {
    if (m.riporti.empty() || m.riporti.back() != AnnoOggi()) return 0;
    for (int y = kAnno; y < AnnoOggi(); ++y)
      if (FileAnno(y) != m.anniVecchi[y]) return y;
    return 0;
  }
  // A posting into an earlier year after the stock was carried (an earlier year's invoice posted or
  // cancelled after the turn) is not in the carry, and the program says so: "ripetere il calcolo
  // dell'inventario e il riporto dei saldi". The user does as it says, within the same step, from
  // the year posted into on: "Calcola Dati per Inventario" of that year into "Quantità Inventario",
  // then "Riporta Saldi iniziali nel Magazzino" of "Quantità Inventario" into the next, "Sì" to
  // carrying again; and so on up to this year (each carry changes the next year's journal).
  void RiportoDiNuovo() {
    const int primo = PrimoAnnoCambiato();
    if (!primo) return;
    const int anno = AnnoOggi();
    for (int y = primo; y < anno; ++y) {
      // "Quantità Inventario"; with two warehouses each warehouse's, carried per warehouse as at
      // the turn ("Q. da Inventario dei diversi Magazzini").
      CalcolaInventario(y, false);
      RiportaSaldi(y + 1, imp.magazzini == 2 ? 4 : 0);
      if (std::getenv("QOR_SIM_TRACE")) std::fprintf(stderr, "riporto di nuovo: %d\n", y + 1);
    }
    for (int y = kAnno; y < anno; ++y) m.anniVecchi[y] = FileAnno(y);
  }
  // The years the run has worked in, from its first to the clock's.
  std::vector<int> Anni() const {
    std::vector<int> v;
    for (int a = kAnno; a <= AnnoOggi(); ++a) v.push_back(a);
    return v;
  }
  // The year's mark of a name the simulator gives a document a transfer made ("F3t", "F3t/26").
  static std::string DiAnno(int anno) { return anno == kAnno ? "" : "/" + std::to_string(anno % 100); }

  // The year of the test clock: the working year of what is typed today.
  int AnnoOggi() const {
    int an = 0, me = 0, g = 0;
    DecodeDate(m.oggi, an, me, g);
    return an;
  }
  static void DecodificaOggi(int& g, int& me, int& an) {
    DecodeDate(Now(), an, me, g);
  }
  static const ClienteIniziale* ClienteCodice(int32_t codice) {
    for (const ClienteIniziale& c : kClienti)
      if (c.codice == codice) return &c;
    return nullptr;
  }
  static std::string RagioneCliente(int32_t codice) {
    const ClienteIniziale* c = ClienteCodice(codice);
    return c ? c->ragione : "";
  }
  static std::string NomeCliente(int32_t codice) {
    const ClienteIniziale* c = ClienteCodice(codice);
    return c ? c->nome : "";
  }
  // The search window, whatever it is opened for, chooses element e alone (the caller keeps and
  // puts back the search it replaces).
  // A new element typed in its window (each predefined field given its value), "Salva": the
  // element the archive gained, or nullptr when none was inserted.
  static ELEM* InserisciDaFinestra(RecArchivio* a, const std::map<int, std::string>& campi) {
    const ELEM* ultimo = TrovaUltimoElemento(a->PE);
    qortest::Script<TFormInser>([&](TFormInser& f) {
      f.CheckBox4.Checked = false;
      for (const auto& [def, valore] : campi) {
        const int r = f.RigaCampo(TrovaCampoDef(a, def));
        if (r < 0) continue;
        f.StringGridk2.Row = r;
        f.StringGridk2.Cells(2, r) = valore;
      }
      f.Modificato = true;
      f.BitBtn1.Click();
      if (f.ModalResult == mrNone) f.ModalResult = mrCancel;
    });
    qortest::Rispondi(true, -1);
    InserisciElemento(a, false, true, false, false);
    ModalDriver::Reset();
    ELEM* e = TrovaUltimoElemento(a->PE);
    return e == ultimo ? nullptr : e;
  }
  static void CercaSolo(ELEM* e) {
    ApriRicerca = [e](RecArchivio* x, const std::string&, bool, bool, bool, bool, bool, bool) {
      for (ELEM* y = x->PE; y; y = y->Psucc) y->ValidoSel = y == e;
      x->PElemtr = e;
      return true;
    };
  }
  static const ClienteIniziale& Cliente(const std::string& nome) {
    for (const ClienteIniziale& c : kClienti)
      if (nome == c.nome) return c;
    return kClienti[0];
  }
  static double PercentoAgente(const std::string& agente) {
    for (const AgenteIniziale& a : kAgenti)
      if (agente == a.codice) return a.percento;
    return 0;
  }
  double PrezzoArticolo(const std::string& nome) const {
    for (const ArticoloIniziale& a : kArticoli)
      if (nome == a.nome) return a.prezzo;
    return 1;
  }
  std::string DescrizioneArticolo(const std::string& nome) const {
    for (const ArticoloIniziale& a : kArticoli)
      if (nome == a.nome) return a.descrizione;
    return "";
  }

  // --- Reading what the program keeps. ---------------------------------------------------------

  static double CampoArticolo(const std::string& codice, int def) {
    ELEM* e = CercaArticolo(codice, 1);
    if (!e || !ApriArchivio(ArchArticoli, true, true)) return NAN;
    std::string t;
    LeggiAnagrafica(ArchArticoli, e->NUM_REC, t);
    CHIUDI_ARC_REC(ArchArticoli);
    double v = 0;
    EstraiValoreCampo(ArchArticoli, v, t, TrovaCampoDef(ArchArticoli, def));
    return v;
  }
  struct Letto {
    bool esiste = false;
    RecTestataDoc testata;
    RecChiaveDoc chiave;
    std::vector<RecRigaLista> righe;
    std::vector<const ELEM*> articoli;  // each line's item, as the program finds it (none: nullptr)
  };
  // Document n of kind tipo of year anno (0: the accounting year the user works in) and series
  // serie; series A is current again afterwards.
  static Letto Leggi(TipoDocumento tipo, int32_t n, int anno = 0, int serie = 0) {
    DocAttivo.TipoDocAttivo = tipo;
    ImpostaBollettario(serie);
    DocAttivo.AnnoLavoro = anno ? anno : DocAttivo.AnnoContabile;
    DocAttivo.NumDocAttivo = n;
    AzzeraChiave();
    AzzeraTestata();
    SvuotaRighe();
    Letto l;
    if (LeggiDocumento()) {
      l.esiste = ChiaveDoc.CodiceDestinatario > 0;
      l.testata = TestataDoc;
      l.chiave = ChiaveDoc;
      for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) {
        l.righe.push_back(r->Riga);
        l.articoli.push_back(LeggiArticoloRiga(r));
      }
      SvuotaRighe();
    }
    ImpostaBollettario(0);
    return l;
  }
  // A series' letter in the names the simulator gives documents ("FB3t"): none for series A.
  static std::string LetteraSerie(int serie) { return serie ? std::string(1, CalcolaLetteraBollettario(serie)) : ""; }
  // The series letters a transfer's step ticks ("AB"), as indices.
  static std::set<int> SerieDa(const std::string& lettere) {
    std::set<int> v;
    for (char c : lettere) v.insert(CalcolaIndiceBollettario(std::string(1, c)));
    if (v.empty()) v.insert(0);
    return v;
  }
  // The last document number of a kind, as the number window would propose the next one less one.
  static int32_t UltimoNumero(TipoDocumento tipo, int serie = 0) {
    DocAttivo.TipoDocAttivo = tipo;
    ImpostaBollettario(serie);
    DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
    LeggiProssimoNumero();
    ImpostaBollettario(0);
    return DocAttivo.NumDocAttivo - 1;
  }
  // An agent's statement balance (credit less debit) as the statement holds it.
  static double SaldoAgente(const AgenteIniziale& a) {
    ELEM* e = TrovaElementoCodice(ArchClienti->PE, a.interno);
    if (!e) return NAN;
    CaricaChiaviEC(ArchClienti, false, false);
    double saldo = 0;
    if (CaricaEC(ArchClienti, e))
      for (const RecMovEstC& r : StatoEstC.ListaEC) saldo += r.Avere - r.Dare;
    LiberaEC();
    return saldo;
  }

  // --- The program's own rebuilds, run in a child process on a copy of the data folder. ----------

  // The child copies the data folder, points every folder at the copy, runs lavoro and writes
  // what leggi gives ("name value" lines) back through a pipe. Nothing of the parent changes.
  std::map<std::string, double> InCopia(const std::function<void()>& lavoro,
                                        const std::function<std::map<std::string, double>()>& leggi) {
    int tubo[2];
    if (pipe(tubo) != 0) return {};
    std::fflush(nullptr);
    const pid_t figlio = fork();
    if (figlio == 0) {
      close(tubo[0]);
      std::string out;
      try {
        const std::string copia = dati.substr(0, dati.size() - 1) + "-copia-" + std::to_string(getpid()) + "/";
        std::filesystem::copy(dati, copia, std::filesystem::copy_options::recursive);
        for (std::string* c : {&Cartelle.CartellaDocumenti, &Cartelle.CartellaPnotaMag, &Cartelle.CartellaArchivi,
                               &Cartelle.CartellaEstC, &Cartelle.CartellaScadenze, &Cartelle.CartellaPrimaNota,
                               &Cartelle.CartellaServer})
          *c = copia;
        ModalDriver::Reset();
        lavoro();
        // Every digit a figure has (a date as yyyymmdd, a value in the thousands).
        std::ostringstream righe;
        righe.precision(15);
        for (const auto& [k, v] : leggi()) righe << k << " " << v << "\n";
        out = righe.str();
        std::filesystem::remove_all(copia);
      } catch (...) {
        out = "";
      }
      const char* p = out.data();
      size_t resto = out.size();
      while (resto > 0) {
        const ssize_t n = write(tubo[1], p, resto);
        if (n <= 0) break;
        p += n, resto -= static_cast<size_t>(n);
      }
      close(tubo[1]);
      _exit(0);
    }
    close(tubo[1]);
    std::string in;
    char buf[4096];
    for (ssize_t n; (n = read(tubo[0], buf, sizeof buf)) > 0;) in.append(buf, static_cast<size_t>(n));
    close(tubo[0]);
    int stato = 0;
    waitpid(figlio, &stato, 0);
    std::map<std::string, double> v;
    std::istringstream s(in);
    std::string k;
    double x;
    while (s >> k >> x) v[k] = x;
    return v;
  }
  // The bytes of every file of the documents of kind tipo of the run's years, by name.
  std::string FileDocumenti(TipoDocumento tipo) {
    std::vector<std::string> prefissi;
    for (int anno : Anni()) {
      DocAttivo.TipoDocAttivo = tipo;
      ImpostaBollettario(0);
      DocAttivo.AnnoLavoro = anno;
      prefissi.push_back(std::filesystem::path(CreaNomeFileDoc("KEY", false)).stem().string());
    }
    DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
    std::set<std::string> nomi;
    for (const auto& e : std::filesystem::directory_iterator(Cartelle.CartellaDocumenti))
      for (const std::string& p : prefissi)
        if (e.path().filename().string().rfind(p, 0) == 0) nomi.insert(e.path().string());
    std::string t;
    for (const std::string& n : nomi) t += n + "\n" + qortest::ReadFileBytes(n) + "\n";
    return t;
  }
  std::map<std::string, double> LeggiCampoTutti(int def) {
    std::map<std::string, double> v;
    for (const auto& [nome, codice] : m.codice) v[nome] = CampoArticolo(codice, def);
    return v;
  }
  // "Ricalcola Quantità" of the clock's year into "Quantità Attuale", every item. The rebuild runs
  // over one year by design: after the turn it reads the stock carried into the new year at the
  // turn and the new year's movements.
  std::map<std::string, double> GiacenzeRicalcolate() {
    const int anno = AnnoOggi();
    return InCopia(
        [anno] {
          qortest::Script<TFormPnMqIv>([anno](TFormPnMqIv& f) {
            f.SpinEdit1.Value = anno;
            f.BitBtn1.Click();
          });
          qortest::Rispondi(true, -1);
          CalcolaQtaAttuale(0, 0);
        },
        [this] { return LeggiCampoTutti(22); });
  }
  // "Ricalcola Quantità Impegnata" on every item, over the orders dated from the first year's 1
  // January to today, the years' turn included (tipo 7: "Ricalcola Quantità in Arrivo", over the
  // supplier orders).
  std::map<std::string, double> ImpegnateRicalcolate(TipoDocumento tipo = 3) {
    const TDateTime oggi = std::floor(m.oggi);
    return InCopia(
        [tipo, oggi] {
          ApriRicerca = [](RecArchivio* a, const std::string&, bool, bool, bool, bool, bool, bool) {
            a->PElemtr = nullptr;
            for (ELEM* e = a->PE; e; e = e->Psucc) {
              e->ValidoSel = true;
              if (!a->PElemtr) a->PElemtr = e;
            }
            return true;
          };
          qortest::Script<TFormRiepDt>([oggi](TFormRiepDt& f) {
            f.RadioButton_DaData.Checked = true;
            f.MostraIntervallo(nullptr);
            f.DateTimePicker1.Date = EncodeDate(kAnno, 1, 1);
            f.DateTimePicker2.Date = oggi;
            f.BitBtn_Ok.Click();
          });
          RicalcolaQuantitaOrdinata(tipo, false);
        },
        [this, tipo] { return LeggiCampoTutti(tipo == 7 ? 49 : 47); });
  }

  // --- The operations. --------------------------------------------------------------------------

  // The lines typed into the detail window's grid from its first row.
  void RigheInDettaglio(TFormMfat3& d, const std::vector<RigaModello>& righe) {
    int r = 1;
    for (const RigaModello& x : righe) {
      d.JvSg.Cells(colCodice, r) = m.codice[x.articolo];
      d.JvSg.Cells(colDescrizione, r) = DescrizioneArticolo(x.articolo);
      d.JvSg.Cells(colQuantita, r) = TogliSpazi(FormattaNumero(14, false, x.quantita));
      d.JvSg.Cells(colPrezzo, r) = Importo(x.prezzo);
      d.JvSg.Cells(colIva, r) = "22";
      if (x.magazzino != 0) d.JvSg.Cells(colCatC, r) = std::to_string(x.magazzino);
      ++r;
    }
    StatoTestata.DocumentoVariato = true;
  }
  // The program's own number window for the documents typed from now on (its answers scripted by
  // the road), the number it gave kept for the road: the hook it replaces, to be put back.
  decltype(RecServiziEntrata::ChiediNumeroDocumento) NumeroDallaFinestra() {
    auto finto = ServiziEntrata.ChiediNumeroDocumento;
    ServiziEntrata.ChiediNumeroDocumento = [this](bool mo, bool pr, bool pi, const std::string& g, int32_t d) {
      if (!ChiediNumeroDocumento(mo, pr, pi, g, d)) return 0;
      numeroNuovo_ = DocAttivo.NumDocAttivo;
      return 1;
    };
    return finto;
  }
  // The number window's answer for the next document: the year and the series chosen there, the
  // number it proposes kept in proposto, "OK" (or, conferma false, "Annulla").
  void NumeroInSerie(int anno, int serie, int32_t& proposto, bool conferma = true) {
    qortest::Script<TFormNumFat>([anno, serie, &proposto, conferma](TFormNumFat& f) {
      f.SpinEdit2.Value = anno;
      f.SpinEdit2Change(nullptr);
      f.RadioGroup1.ItemIndex = serie;
      f.RadioGroup1Click(nullptr);
      proposto = f.SpinEdit1.Value;
      (conferma ? f.BitBtn1 : f.BitBtn2).Click();
      if (f.ModalResult == mrNone) f.ModalResult = conferma ? mrOk : mrCancel;
    });
  }
  // A new document of the kind typed in the detail window for the client, its lines, "Salva". The
  // number the program gave it, 0 when it was not saved.
  // dettaglio: what else the user does in the window before "Salva".
  int32_t Digita(TipoDocumento tipo, const std::string& cliente, const std::vector<RigaModello>& righe,
                 std::function<void(RecTestataDoc&)> testata = {}, std::function<void(TFormMfat3&)> dettaglio = {}) {
    clienteNuovo_ = Cliente(cliente).codice;
    testataNuova_ = std::move(testata);
    numeroNuovo_ = 0;
    DocAttivo.TipoDocAttivo = tipo;
    ModalDriver::Script("TFormMfat3", [this, righe, dettaglio](TForm& f) {
      TFormMfat3& d = dynamic_cast<TFormMfat3&>(f);
      RigheInDettaglio(d, righe);
      if (dettaglio) dettaglio(d);
      d.BtnSalva.Click();
    });
    const bool salvato = ApriDettaglioDocumento(tipo, 3, 0, false, false, false, true, false);
    testataNuova_ = {};
    DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
    return salvato ? numeroNuovo_ : 0;
  }

  // A stored document of kind tipo opened for change in the entry window, at its header (passo 1)
  // or detail (3) window, whose scripts the road has set: whether it was saved. Series A of this
  // year is current again afterwards.
  bool ApriEsistente(TipoDocumento tipo, int serie, int anno, int32_t numero, int passo = 3) {
    DocAttivo.TipoDocAttivo = tipo;
    ImpostaBollettario(serie);
    DocAttivo.AnnoLavoro = anno;
    DocAttivo.NumDocAttivo = numero;
    StatoTestata.DocumentoInModifica = true;
    const bool salvato = ApriDettaglioDocumento(tipo, passo, 0, true, true, false, true, false);
    ModalDriver::Reset();
    DocAttivo.TipoDocAttivo = tipo;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
    return salvato;
  }

  std::vector<RigaModello> RigheCasuali(Dado& d, int massimo) {
    std::vector<RigaModello> v;
    const int n = d.Intero(1, massimo);
    for (int i = 0; i < n; ++i) {
      const ArticoloIniziale& a = kArticoli[d.Intero(0, 3)];
      // Now and then a fractional quantity (goods sold by length or weight), as a shop types it.
      const double q = d.Moneta(15) ? d.Intero(1, 24) / 4.0 : static_cast<double>(d.Intero(1, 6));
      v.push_back({a.nome, q, a.prezzo});
    }
    return v;
  }
  static std::string RigheTesto(const std::vector<RigaModello>& v) {
    std::string t;
    for (const RigaModello& r : v) t += (t.empty() ? "" : ",") + r.articolo + ":" + Numero(r.quantita) + "@" + Numero(r.prezzo);
    return t;
  }
  static std::vector<RigaModello> RigheDaTesto(const std::string& t) {
    std::vector<RigaModello> v;
    std::istringstream s(t);
    std::string pezzo;
    while (std::getline(s, pezzo, ',')) {
      const size_t due = pezzo.find(':'), at = pezzo.find('@');
      if (due == std::string::npos || at == std::string::npos) continue;
      v.push_back({pezzo.substr(0, due), std::stod(pezzo.substr(due + 1, at - due - 1)), std::stod(pezzo.substr(at + 1))});
    }
    return v;
  }

  // Each operation: drawn (its step's arguments from the dice and the model) and run (from the
  // step). Run gives false when the step names an element that does not exist.
  struct Operazione {
    const char* nome;
    int peso;
    std::function<std::optional<Passo>(Dado&)> disegna;
    std::function<bool(const Passo&)> esegui;
    // A save, posting or collection: a step that writes nothing in the data folder is a break.
    bool scrive = true;
  };

  std::vector<Operazione> Operazioni() {
    std::vector<Operazione> v;
    // Days go by, now and then a week or two at once; on the first day of a new year the shop
    // turns its year (CambioAnno). A run spans its first year and the next (and the one after when
    // the seed draws three years).
    const auto passano = [this](const Passo& p) {
      const TDateTime nuovo = m.oggi + std::stoi(p.arg[0]);
      int y = 0, mo = 0, g = 0;
      DecodeDate(nuovo, y, mo, g);
      if (y > kAnno + imp.anni - 1) return true;
      const int prima = AnnoOggi();
      m.oggi = nuovo;
      SetClock(m.oggi);
      AggiornaDataOggi();
      if (AnnoOggi() != prima) CambioAnno();
      return true;
    };
    v.push_back({"giorni", 6,
                 [](Dado& d) { return Passo{"giorni", {std::to_string(d.Moneta(30) ? d.Intero(10, 20) : d.Intero(1, 9))}}; },
                 passano, false});
    // With three years: the months go by, up to a day of this year's December, or from December
    // into the first weeks of the next year (its turn), so that a run of forty steps lives in three
    // years with documents of the first still open in the third.
    v.push_back({"mesi", imp.anni >= 3 ? 20 : 0,
                 [this](Dado& d) -> std::optional<Passo> {
                   if (AnnoOggi() >= kAnno + imp.anni - 1) return std::nullopt;
                   int y = 0, mo = 0, g = 0;
                   DecodeDate(m.oggi, y, mo, g);
                   const TDateTime verso = mo < 12 ? EncodeDate(y, 12, d.Intero(10, 28)) : EncodeDate(y + 1, 1, 1) + d.Intero(0, 40);
                   const int giorni = std::max(1, static_cast<int>(std::floor(verso) - std::floor(m.oggi)));
                   return Passo{"mesi", {std::to_string(giorni)}};
                 },
                 passano, false});
    // A customer order typed.
    v.push_back({"ordine", 10,
                 [this](Dado& d) {
                   return Passo{"ordine", {"O" + std::to_string(m.prossimoOrdine), kClienti[d.Intero(0, 2)].nome,
                                           RigheTesto(RigheCasuali(d, 3))}};
                 },
                 [this](const Passo& p) {
                   ++m.prossimoOrdine;
                   const auto righe = RigheDaTesto(p.arg[2]);
                   const int32_t n = Digita(3, p.arg[1], righe);
                   if (n <= 0) return NonFatto("l'ordine non è stato salvato");
                   OrdineModello o;
                   o.numero = n;
                   o.anno = AnnoOggi();
                   o.cliente = p.arg[1];
                   o.righe = righe;
                   for (const RigaModello& r : righe) o.dovuto[r.articolo] += r.quantita;
                   m.ordini[p.arg[0]] = o;
                   return true;
                 }});
    // A delivery note typed, with a header discount: none, flat ("5") or percent ("10%"). A shop
    // gives a flat discount on goods worth more than it: one above the goods' value makes a
    // negative document, whose e-invoice the program's window refuses ("Valore della percentuale
    // errato").
    v.push_back({"ddt", 8,
                 [this](Dado& d) {
                   const int s = d.Intero(0, 2);
                   const std::string cliente = kClienti[d.Intero(0, 2)].nome;
                   const std::vector<RigaModello> righe = RigheCasuali(d, 2);
                   const bool forfait = s == 1 && Valore(righe) > 10;
                   return Passo{"ddt", {"D" + std::to_string(m.prossimoDdt), cliente, RigheTesto(righe),
                                        s == 2 ? "10%" : forfait ? "5" : "0"}};
                 },
                 [this](const Passo& p) {
                   ++m.prossimoDdt;
                   const std::string sconto = p.arg[3];
                   const int32_t n = Digita(2, p.arg[1], RigheDaTesto(p.arg[2]), [sconto](RecTestataDoc& t) {
                     if (sconto.back() == '%')
                       t.Sconto1 = std::stod(sconto.substr(0, sconto.size() - 1));
                     else
                       t.ScontoForfettario = std::stod(sconto);
                   });
                   if (n <= 0) return NonFatto("il DdT non è stato salvato");
                   DdtModello dd;
                   dd.numero = n;
                   dd.anno = AnnoOggi();
                   dd.cliente = p.arg[1];
                   const Letto l = Leggi(2, n);
                   dd.totale = l.testata.TotaleDocumento;
                   dd.imponibile = l.testata.TotaleImponibile;
                   m.ddt[p.arg[0]] = dd;
                   return true;
                 }});
    // The open orders transferred into delivery notes, grouped by client; "parziale": a partial
    // transfer, one delivered line typed down by some pieces, then "Evasione Parziale" of each
    // order against its note.
    v.push_back({"consegna", 7,
                 [this](Dado& d) -> std::optional<Passo> {
                   std::set<int> serie;
                   for (const auto& [k, o] : m.ordini)
                     if (o.aperto) serie.insert(o.serie);
                   if (serie.empty()) return std::nullopt;
                   const bool parziale = d.Moneta(60);
                   Passo p{"consegna", {"D" + std::to_string(m.prossimoDdt), parziale ? "parziale" : "intera",
                                        std::to_string(d.Intero(0, 3)), std::to_string(d.Intero(1, 3))}};
                   for (const std::string& x : SerieTrasferimento(d, serie)) p.arg.push_back(x);
                   return p;
                 },
                 [this](const Passo& p) { return Consegna(p); }});
    // An open order marked fulfilled with "Ev" in the orders' summary: what it still owed is no
    // longer committed.
    v.push_back({"evaso", 2,
                 [this](Dado& d) -> std::optional<Passo> {
                   std::vector<std::string> aperti;
                   for (const auto& [k, o] : m.ordini)
                     if (o.aperto) aperti.push_back(k);
                   if (aperti.empty()) return std::nullopt;
                   return Passo{"evaso", {aperti[static_cast<size_t>(d.Intero(0, static_cast<int>(aperti.size()) - 1))]}};
                 },
                 [this](const Passo& p) {
                   auto it = m.ordini.find(p.arg[0]);
                   if (it == m.ordini.end() || !it->second.aperto) return false;
                   const int32_t numero = it->second.numero;
                   const int anno = it->second.anno, serie = it->second.serie;
                   qortest::Script<TFormRiepDt>([anno, serie](TFormRiepDt& f) {
                     f.RadioButton_Tutti.Checked = true;
                     f.RadioGroup_Boll.ItemIndex = serie;
                     f.RadioGroup_BollClick(nullptr);
                     f.SpinEdit_Anno.Value = anno;
                     f.BitBtn_Ok.Click();
                   });
                   qortest::Script<TFormRiepil>([numero](TFormRiepil& f) {
                     for (int r = 1; r < f.JvSg.RowCount; ++r)
                       if (LeggiInteroOZero(TogliSpazi(f.JvSg.Cells(1, r))) == numero) {
                         f.JvSg.Row = r;
                         f.JvSgClick();
                         f.BitBtn_Ev.Click();
                         break;
                       }
                     f.BitBtn_Chiudi.Click();
                   });
                   qortest::Rispondi(true, -1);
                   ApriRiepilogo(3, 1);
                   ModalDriver::Reset();
                   DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
                   if (Leggi(3, numero, anno, serie).chiave.Incassato) {
                     it->second.aperto = false;
                     it->second.dovuto.clear();
                   }
                   return true;
                 }});
    // The delivery notes not yet invoiced transferred into invoices, grouped by client.
    v.push_back({"fatturazione", 5,
                 [this](Dado& d) -> std::optional<Passo> {
                   std::set<int> serie;
                   for (const auto& [k, dd] : m.ddt)
                     if (!dd.fatturato) serie.insert(dd.serie);
                   if (serie.empty()) return std::nullopt;
                   Passo p{"fatturazione", {"F" + std::to_string(m.prossimaFattura)}};
                   for (const std::string& x : SerieTrasferimento(d, serie)) p.arg.push_back(x);
                   return p;
                 },
                 [this](const Passo& p) { return Fatturazione(p); }});
    // An invoice typed and posted to the warehouse by "Stampa" with "Magazzino" ticked.
    v.push_back({"fattura", 8,
                 [this](Dado& d) {
                   return Passo{"fattura", {"F" + std::to_string(m.prossimaFattura), kClienti[d.Intero(0, 2)].nome,
                                            RigheTesto(RigheCasuali(d, 3))}};
                 },
                 [this](const Passo& p) {
                   ++m.prossimaFattura;
                   const auto righe = RigheDaTesto(p.arg[2]);
                   const std::string agente = Cliente(p.arg[1]).agente;
                   const int32_t n = Digita(1, p.arg[1], righe, [agente](RecTestataDoc& t) { t.Risposte[3] = agente; });
                   if (n <= 0) return NonFatto("la fattura non è stata salvata");
                   StampaFatturaDigitata(p.arg[0], n, p.arg[1], righe);
                   return true;
                 }});
    // An invoice made by the transfer posted to the warehouse ("Stampa", "Magazzino").
    v.push_back({"stampa", 4,
                 [this](Dado& d) -> std::optional<Passo> {
                   std::vector<std::string> v;
                   for (const auto& [k, f] : m.fatture)
                     if (!f.postata) v.push_back(k);
                   if (v.empty()) return std::nullopt;
                   return Passo{"stampa", {v[static_cast<size_t>(d.Intero(0, static_cast<int>(v.size()) - 1))]}};
                 },
                 [this](const Passo& p) {
                   auto it = m.fatture.find(p.arg[0]);
                   if (it == m.fatture.end() || it->second.postata) return false;
                   // The print of the invoice's own year, last year's too, and its own series.
                   DocAttivo.AnnoLavoro = it->second.anno;
                   DocAttivo.TipoDocAttivo = 1;
                   ImpostaBollettario(it->second.serie);
                   qortest::StampaFatturaMagazzino(it->second.numero);
                   DocAttivo.TipoDocAttivo = 1;
                   ImpostaBollettario(0);
                   DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
                   const Letto l = Leggi(1, it->second.numero, it->second.anno, it->second.serie);
                   if (!(l.testata.Aggiornamenti & 1)) return NonFatto("\"Stampa\" non ha scaricato la fattura dal magazzino");
                   it->second.postata = true;
                   if (!it->second.differita)
                     for (const RigaModello& r : it->second.righe) m.giacenza[r.articolo] -= r.quantita;
                   return true;
                 }});
    // A sale at the counter posted with "Aggiorna".
    v.push_back({"banco", 6,
                 [this](Dado& d) { return Passo{"banco", {RigheTesto(RigheCasuali(d, 2))}}; },
                 [this](const Passo& p) { return Banco(RigheDaTesto(p.arg[0]), false); }});
    // A sale at the counter suspended ("Sospendi"), to be resumed later.
    v.push_back({"sospendi", 3,
                 [this](Dado& d) -> std::optional<Passo> {
                   if (m.haSospesa) return std::nullopt;
                   return Passo{"sospendi", {RigheTesto(RigheCasuali(d, 2))}};
                 },
                 [this](const Passo& p) { return Banco(RigheDaTesto(p.arg[0]), true); }});
    // The suspended sale resumed at the next opening and posted with "Aggiorna".
    v.push_back({"riprendi", 4,
                 [this](Dado&) -> std::optional<Passo> {
                   if (!m.haSospesa) return std::nullopt;
                   return Passo{"riprendi", {}};
                 },
                 [this](const Passo&) {
                   if (!m.haSospesa) return false;
                   return Banco({}, false);
                 }});
    // An item recoded in its window ("Modifica", the code typed, "Salva", "Sì" to carry it).
    v.push_back({"ricodifica", 2,
                 [this](Dado& d) {
                   const ArticoloIniziale& a = kArticoli[d.Intero(0, 3)];
                   return Passo{"ricodifica", {a.nome, std::string(a.codice) + "R" + std::to_string(++m.ricodifiche)}};
                 },
                 [this](const Passo& p) { return Ricodifica(p.arg[0], p.arg[1]); }});
    // Posted invoices collected together from the invoices' summary ("Incassa documenti").
    v.push_back({"incassa", 5,
                 [this](Dado& d) -> std::optional<Passo> {
                   std::vector<std::string> v;
                   // One summary shows one year of one series: the invoices of the earliest year still
                   // open, of one of the series they are in.
                   int anno = 0;
                   for (const auto& [k, f] : m.fatture)
                     if (f.postata && !f.incassata && (anno == 0 || f.anno < anno)) anno = f.anno;
                   std::vector<int> serie;
                   for (const auto& [k, f] : m.fatture)
                     if (f.postata && !f.incassata && f.anno == anno &&
                         std::find(serie.begin(), serie.end(), f.serie) == serie.end())
                       serie.push_back(f.serie);
                   if (serie.empty()) return std::nullopt;
                   std::sort(serie.begin(), serie.end());
                   const int scelta = serie[static_cast<size_t>(d.Intero(0, static_cast<int>(serie.size()) - 1))];
                   for (const auto& [k, f] : m.fatture)
                     if (f.postata && !f.incassata && f.anno == anno && f.serie == scelta) v.push_back(k);
                   if (v.empty()) return std::nullopt;
                   Passo p{"incassa", {}};
                   const int n = d.Intero(1, std::min<int>(3, static_cast<int>(v.size())));
                   std::set<std::string> scelte;
                   while (static_cast<int>(scelte.size()) < n)
                     scelte.insert(v[static_cast<size_t>(d.Intero(0, static_cast<int>(v.size()) - 1))]);
                   p.arg.assign(scelte.begin(), scelte.end());
                   return p;
                 },
                 [this](const Passo& p) { return Incassa(p); }});
    // A quote typed.
    v.push_back({"preventivo", 4,
                 [this](Dado& d) {
                   return Passo{"preventivo", {"P" + std::to_string(m.prossimoPreventivo), kClienti[d.Intero(0, 2)].nome,
                                               RigheTesto(RigheCasuali(d, 3))}};
                 },
                 [this](const Passo& p) {
                   ++m.prossimoPreventivo;
                   const auto righe = RigheDaTesto(p.arg[2]);
                   const int32_t n = Digita(4, p.arg[1], righe);
                   if (n <= 0) return NonFatto("il preventivo non è stato salvato");
                   m.preventivi[p.arg[0]] = {n, AnnoOggi(), p.arg[1], righe, false};
                   return true;
                 }});
    // The quotes not yet transferred made into customer orders.
    v.push_back({"conferma", 3,
                 [this](Dado&) -> std::optional<Passo> {
                   for (const auto& [k, q] : m.preventivi)
                     if (!q.trasferito) return Passo{"conferma", {"O" + std::to_string(m.prossimoOrdine)}};
                   return std::nullopt;
                 },
                 [this](const Passo&) { return Conferma(); }});
    // The open orders made straight into invoices (not yet posted: "stampa" posts them).
    v.push_back({"ordinifattura", 3,
                 [this](Dado& d) -> std::optional<Passo> {
                   std::set<int> serie;
                   for (const auto& [k, o] : m.ordini)
                     if (o.aperto) serie.insert(o.serie);
                   if (serie.empty()) return std::nullopt;
                   Passo p{"ordinifattura", {"F" + std::to_string(m.prossimaFattura)}};
                   for (const std::string& x : SerieTrasferimento(d, serie)) p.arg.push_back(x);
                   return p;
                 },
                 [this](const Passo& p) { return OrdiniInFattura(p); }});
    // An order no note has taken from reopened in the detail window, its first line's quantity
    // typed anew, "Salva".
    v.push_back({"correggi", 3,
                 [this](Dado& d) -> std::optional<Passo> {
                   std::vector<std::string> v;
                   for (const auto& [k, o] : m.ordini)
                     if (o.aperto && !o.consegnato && !o.righe.empty()) v.push_back(k);
                   if (v.empty()) return std::nullopt;
                   return Passo{"correggi", {v[static_cast<size_t>(d.Intero(0, static_cast<int>(v.size()) - 1))],
                                             std::to_string(d.Intero(1, 6))}};
                 },
                 [this](const Passo& p) { return Correggi(p.arg[0], std::stod(p.arg[1])); }});
    // An order corrected and the correction taken back (the same window, the first quantity
    // typed again): every figure the program keeps is as it was, and so is the order.
    v.push_back({"ripristina", 2,
                 [this](Dado& d) -> std::optional<Passo> {
                   std::vector<std::string> v;
                   for (const auto& [k, o] : m.ordini)
                     if (o.aperto && !o.consegnato && !o.righe.empty()) v.push_back(k);
                   if (v.empty()) return std::nullopt;
                   return Passo{"ripristina", {v[static_cast<size_t>(d.Intero(0, static_cast<int>(v.size()) - 1))],
                                               std::to_string(d.Intero(1, 6))}};
                 },
                 [this](const Passo& p) { return Ripristina(p.arg[0], std::stod(p.arg[1])); }});
    // A typed invoice, posted and not collected, deleted through its cancellation window with its
    // warehouse posting ("Cancella Documento").
    v.push_back({"annulla", 3,
                 [this](Dado& d) -> std::optional<Passo> {
                   std::vector<std::string> v;
                   // A deferred invoice, whose notes its deletion opens again, is the transfers' road's.
                   for (const auto& [k, f] : m.fatture)
                     if (f.postata && !f.incassata && k.find('t') == std::string::npos && !f.differita && !IncassoSu(f) &&
                         !SaldoChiusoDopo(f.cliente, f.anno))
                       v.push_back(k);
                   if (v.empty()) return std::nullopt;
                   return Passo{"annulla", {v[static_cast<size_t>(d.Intero(0, static_cast<int>(v.size()) - 1))]}};
                 },
                 [this](const Passo& p) { return Annulla(p.arg[0]); }});
    for (auto gruppo : {&SimulatoreTest::OperazioniMagazzino, &SimulatoreTest::OperazioniConti,
                        &SimulatoreTest::OperazioniBanco, &SimulatoreTest::OperazioniCopie,
                        &SimulatoreTest::OperazioniAnagrafiche,
                        &SimulatoreTest::OperazioniMagazzini,
                        &SimulatoreTest::OperazioniEsporta, &SimulatoreTest::OperazioniCorrezioni,
                        &SimulatoreTest::OperazioniStrumenti, &SimulatoreTest::OperazioniListini,
                        &SimulatoreTest::OperazioniPagamenti, &SimulatoreTest::OperazioniTrasferimenti,
                        &SimulatoreTest::OperazioniChiavi,
                        &SimulatoreTest::OperazioniCosti, &SimulatoreTest::OperazioniRegistro,
                        &SimulatoreTest::OperazioniStruttura, &SimulatoreTest::OperazioniStazioni})
      for (Operazione& o : (this->*gruppo)()) v.push_back(std::move(o));
    return v;
  }

  // A save, posting or collection the step drew that the program did not make (or a transfer that
  // left a source it took unmarked): a break, unless the model expects the refusal. True, as a
  // step that ran.
  bool NonFatto(const std::string& cosa) {
    if (!m.rifiuto) m.rotture.push_back({0, "passo senza effetto", cosa});
    return true;
  }
  // What tells whether a step wrote anything in the data folder: each file's name, size and time
  // (the logs that record an attempt by design and the windows' last choices left out).
  std::string ImprontaDati() const {
    std::string t;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dati, ec); it != std::filesystem::recursive_directory_iterator();
         it.increment(ec)) {
      if (ec) break;
      if (!it->is_regular_file(ec)) continue;
      if (FuoriConfronto(it->path().lexically_relative(dati).string())) continue;
      t += it->path().string() + " " + std::to_string(it->file_size(ec)) + " " +
           std::to_string(it->last_write_time(ec).time_since_epoch().count()) + "\n";
    }
    return t;
  }
  // The error boxes shown so far ("Errore: ..."): the program keeps each in its error log.
  static std::string LogErrori() { return qortest::ReadFileBytes(PercorsoLogErrori()); }

  // --- Operations in full. --------------------------------------------------------------------

  // Invoice n, typed for the client with these lines, posted to the warehouse by "Stampa" with
  // "Magazzino" ticked: into the model as nome.
  void StampaFatturaDigitata(const std::string& nome, int32_t n, const std::string& cliente,
                             const std::vector<RigaModello>& righe) {
    qortest::StampaFatturaMagazzino(n);
    FatturaModello f;
    f.numero = n;
    f.anno = AnnoOggi();
    f.cliente = cliente;
    f.righe = righe;
    const Letto l = Leggi(1, n);
    f.totale = l.testata.TotaleDocumento;
    f.imponibile = l.testata.TotaleImponibile;
    f.agente = TogliSpazi(l.testata.Risposte[3]);
    f.postata = (l.testata.Aggiornamenti & 1) != 0;
    if (f.postata)
      for (const RigaModello& r : righe) m.giacenza[r.articolo] -= r.quantita;
    else
      NonFatto(nome + ": \"Stampa\" non ha scaricato la fattura dal magazzino");
    m.fatture[nome] = f;
  }

  // A transfer of every document of one kind into another (ImpostazioniTrasf.Tipo), dated today;
  // the numbers of the documents made.
  // The sources are the documents of year origine (0: this year) in the series ticked " dai
  // Bollettari ", the documents made are this year's, in the series chosen " al Bollettario ".
  std::vector<int32_t> Trasferisci(int tipoTrasf, TipoDocumento destinazione, bool parziale = false, int origine = 0,
                                   const std::set<int>& sorgenti = {0}, int serie = 0) {
    const int32_t primo = UltimoNumero(destinazione, serie) + 1;
    int g = 0, me = 0, an = 0;
    DecodificaOggi(g, me, an);
    ImpostazioniTrasf = RecImpostazioniTrasf{};
    ImpostazioniTrasf.AnnoOrigine = origine ? origine : DocAttivo.AnnoContabile;
    ImpostazioniTrasf.GiornoNuovo = g, ImpostazioniTrasf.MeseNuovo = me, ImpostazioniTrasf.AnnoNuovo = an;
    ImpostazioniTrasf.Tipo = tipoTrasf;
    ImpostazioniTrasf.DaNumero = 1, ImpostazioniTrasf.ANumero = 99999;
    ImpostazioniTrasf.PrimoNumero = primo;
    ImpostazioniTrasf.Parziale = parziale;
    for (int b = 0; b < NUM_BOLLETTARI; ++b) ImpostazioniTrasf.Bollettari[b] = sorgenti.count(b) > 0;
    ImpostazioniTrasf.BollettarioDestinazione = serie;
    qortest::Rispondi(true, -1);
    EseguiTrasferimento(false);
    ModalDriver::Reset();
    DocAttivo.TipoDocAttivo = destinazione;
    ImpostaBollettario(0);
    std::vector<int32_t> fatti;
    for (int32_t n = primo; n <= UltimoNumero(destinazione, serie); ++n)
      if (Leggi(destinazione, n, 0, serie).esiste) fatti.push_back(n);
    // The numbers a transfer took in a series after the first are the series' own (the number
    // window's model, sim/NegozioAnagrafiche.cpp).
    if (serie != 0 && !fatti.empty()) {
      int32_t& prossimo = m.anag.prossimo[std::to_string(destinazione) + CalcolaLetteraBollettario(serie) +
                                          std::to_string(AnnoOggi())];
      prossimo = std::max(prossimo, fatti.back() + 1);
    }
    return fatti;
  }
  // Lines by item name, as a document holds them: each line's item by its key, the item it was
  // saved with (a closed document's line keeps the code it had before a recode), else by its code.
  std::vector<RigaModello> RigheLette(const Letto& l) {
    std::vector<RigaModello> v;
    for (size_t i = 0; i < l.righe.size(); ++i) {
      const RecRigaLista& r = l.righe[i];
      const ELEM* articolo = i < l.articoli.size() ? l.articoli[i] : nullptr;
      for (const auto& [nome, codice] : m.codice)
        if ((articolo ? articolo == CercaArticolo(codice, 1) : TogliSpazi(r.Codice) == codice) && r.Quantita != 0)
          v.push_back({nome, r.Quantita, r.Prezzo, r.CategoriaC});
    }
    return v;
  }
  // An invoice a transfer made in series serie, into the model as it stands (not yet posted, as a
  // rule).
  const FatturaModello& FatturaFatta(int32_t n, int serie = 0) {
    const Letto l = Leggi(1, n, 0, serie);
    FatturaModello f;
    f.numero = n;
    f.anno = AnnoOggi();
    f.serie = serie;
    f.cliente = NomeCliente(l.testata.CodiceDestinatario);
    f.totale = l.testata.TotaleDocumento;
    f.imponibile = l.testata.TotaleImponibile;
    f.agente = TogliSpazi(l.testata.Risposte[3]);
    f.postata = (l.testata.Aggiornamenti & 1) != 0;
    f.righe = RigheLette(l);
    f.differita = l.testata.SottoTipo == 10;
    return m.fatture["F" + LetteraSerie(serie) + std::to_string(n) + "t" + DiAnno(f.anno)] = f;
  }
  // What lines bill before any discount: the simulator's own sum.
  static double Valore(const std::vector<RigaModello>& righe) {
    double t = 0;
    for (const RigaModello& r : righe) t += r.quantita * r.prezzo;
    return std::round(t * 100) / 100;
  }
  // Per client, what the documents made bill against what the model says they must.
  void ConfrontaValori(const char* invariante, const std::string& cosa, std::map<std::string, double> attesi,
                       std::map<std::string, double> fatti) {
    for (const auto& [cliente, atteso] : attesi)
      if (!Uguali(fatti[cliente], atteso))
        m.rotture.push_back({0, invariante, cosa + " di " + cliente + ": imponibile " + Importo(fatti[cliente]) +
                                                ", il modello " + Importo(atteso)});
    for (const auto& [cliente, fatto] : fatti)
      if (!attesi.count(cliente) && !Uguali(fatto, 0))
        m.rotture.push_back({0, invariante, cosa + " di " + cliente + ": imponibile " + Importo(fatto) + ", il modello 0"});
  }

  // The earliest year of the documents pred takes: a transfer runs on one year's sources, last
  // year's first.
  template <class T, class P>
  static int PrimoAnno(const std::map<std::string, T>& docs, P pred) {
    int anno = 0;
    for (const auto& [k, x] : docs)
      if (pred(x) && (anno == 0 || x.anno < anno)) anno = x.anno;
    return anno;
  }

  bool Conferma() {
    ++m.prossimoOrdine;
    std::map<std::string, double> attesi;
    std::vector<std::string> presi;
    const int origine = PrimoAnno(m.preventivi, [](const PreventivoModello& q) { return !q.trasferito; });
    for (auto& [k, q] : m.preventivi)
      if (!q.trasferito && q.anno == origine) {
        attesi[q.cliente] += Valore(q.righe);
        presi.push_back(k);
      }
    if (presi.empty()) return false;
    std::map<std::string, double> fatti;
    for (int32_t n : Trasferisci(0, 3, false, origine)) {
      const Letto l = Leggi(3, n);
      OrdineModello o;
      o.numero = n;
      o.anno = AnnoOggi();
      o.cliente = NomeCliente(l.testata.CodiceDestinatario);
      fatti[o.cliente] += l.testata.TotaleImponibile;
      o.righe = RigheLette(l);
      for (const RigaModello& r : o.righe) o.dovuto[r.articolo] += r.quantita;
      m.ordini["O" + std::to_string(n) + "p" + DiAnno(o.anno)] = o;
    }
    // A quote or an order the transfer took carries the transfer's mark in its postings' byte.
    for (const std::string& k : presi) {
      m.preventivi[k].trasferito = Leggi(4, m.preventivi[k].numero, origine).chiave.Aggiornamenti != 0;
      if (!m.preventivi[k].trasferito) NonFatto(k + " non è stato trasferito in un ordine");
    }
    ConfrontaValori("valore del trasferimento preventivo -> ordine", "ordini", attesi, fatti);
    return true;
  }

  // The price an order's line of an item was typed or transferred at: an order keeps its prices
  // whatever the item's price list says later.
  double PrezzoOrdine(const OrdineModello& o, const std::string& articolo) const {
    for (const RigaModello& r : o.righe)
      if (r.articolo == articolo) return r.prezzo;
    return PrezzoArticolo(articolo);
  }
  // The series a transfer's step ticks among those its sources are in (each seven times in ten, at
  // least one), and the series of the documents it makes ("A" half the times).
  static std::vector<std::string> SerieTrasferimento(Dado& d, const std::set<int>& presenti) {
    std::string da;
    for (int s : presenti)
      if (d.Moneta(70)) da += CalcolaLetteraBollettario(s);
    if (da.empty()) {
      auto it = presenti.begin();
      std::advance(it, d.Intero(0, static_cast<int>(presenti.size()) - 1));
      da += CalcolaLetteraBollettario(*it);
    }
    const int a = d.Intero(0, 3);
    return {da, std::string(1, CalcolaLetteraBollettario(a < 2 ? 0 : a - 1))};
  }
  // The series of a transfer's step (its arguments from primo on): sources and the target.
  static std::pair<std::set<int>, int> SerieDelPasso(const Passo& p, size_t primo) {
    return {SerieDa(p.arg.size() > primo ? p.arg[primo] : "A"),
            p.arg.size() > primo + 1 ? CalcolaIndiceBollettario(p.arg[primo + 1]) : 0};
  }

  bool OrdiniInFattura(const Passo& p) {
    ++m.prossimaFattura;
    const auto [sorgenti, serie] = SerieDelPasso(p, 1);
    std::map<std::string, double> attesi;
    std::vector<std::string> presi;
    auto prende = [&sorgenti](const OrdineModello& o) { return o.aperto && sorgenti.count(o.serie) > 0; };
    const int origine = PrimoAnno(m.ordini, prende);
    for (auto& [k, o] : m.ordini)
      if (prende(o) && o.anno == origine) {
        for (const auto& [art, q] : o.dovuto) attesi[o.cliente] += q * PrezzoOrdine(o, art);
        presi.push_back(k);
      }
    if (presi.empty()) return false;
    std::map<std::string, double> fatti;
    for (int32_t n : Trasferisci(4, 1, false, origine, sorgenti, serie)) {
      const FatturaModello& f = FatturaFatta(n, serie);
      fatti[f.cliente] += f.imponibile;
    }
    for (const std::string& k : presi) {
      OrdineModello& o = m.ordini[k];
      if (Leggi(3, o.numero, o.anno, o.serie).chiave.Aggiornamenti == 0) {
        NonFatto(k + " non è stato trasferito in una fattura");
        continue;
      }
      o.aperto = false;
      o.dovuto.clear();
    }
    for (auto& [c, v] : attesi) v = std::round(v * 100) / 100;
    ConfrontaValori("valore del trasferimento ordine -> fattura", "fatture", attesi, fatti);
    return true;
  }

  bool Correggi(const std::string& nome, double quantita) {
    auto it = m.ordini.find(nome);
    if (it == m.ordini.end() || !it->second.aperto || it->second.consegnato || it->second.righe.empty()) return false;
    OrdineModello& o = it->second;
    const std::string codice = m.codice[o.righe[0].articolo];
    ModalDriver::Script("TFormMfat3", [&](TForm& f) {
      TFormMfat3& d = dynamic_cast<TFormMfat3&>(f);
      if (TogliSpazi(d.JvSg.Cells(colCodice, 1)) != codice) return;
      d.JvSg.Cells(colQuantita, 1) = TogliSpazi(FormattaNumero(14, false, quantita));
      StatoTestata.DocumentoVariato = true;
      d.BtnSalva.Click();
    });
    DocAttivo.TipoDocAttivo = 3;
    ImpostaBollettario(o.serie);
    DocAttivo.AnnoLavoro = o.anno;  // the order's own year, last year's too, and its own series
    DocAttivo.NumDocAttivo = o.numero;
    StatoTestata.DocumentoInModifica = true;
    const bool salvato = ApriDettaglioDocumento(3, 3, 0, true, true, false, true, false);
    DocAttivo.TipoDocAttivo = 3;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
    if (!salvato) return NonFatto(nome + " corretto non è stato salvato");
    o.dovuto[o.righe[0].articolo] += quantita - o.righe[0].quantita;
    o.righe[0].quantita = quantita;
    return true;
  }

  // What a correction and its reverse must leave as it found: each item's stock and committed
  // quantity, and the order's lines and totals.
  std::string FigureOrdine(const std::string& nome) {
    std::string t;
    for (const auto& [n, c] : m.codice) t += n + " " + Numero(CampoArticolo(c, 22)) + "/" + Numero(CampoArticolo(c, 47)) + "; ";
    const OrdineModello& o = m.ordini[nome];
    const Letto l = Leggi(3, o.numero, o.anno, o.serie);
    t += "totale " + Numero(l.testata.TotaleDocumento) + " imponibile " + Numero(l.testata.TotaleImponibile) + ";";
    for (const RecRigaLista& r : l.righe) t += " " + TogliSpazi(r.Codice) + " " + Numero(r.Quantita) + "@" + Numero(r.Prezzo);
    return t;
  }
  bool Ripristina(const std::string& nome, double quantita) {
    auto it = m.ordini.find(nome);
    if (it == m.ordini.end() || !it->second.aperto || it->second.consegnato || it->second.righe.empty()) return false;
    const double prima = it->second.righe[0].quantita;
    if (quantita == prima) quantita += 1;
    const std::string figure = FigureOrdine(nome);
    Correggi(nome, quantita);
    Correggi(nome, prima);
    const std::string dopo = FigureOrdine(nome);
    if (dopo != figure)
      m.rotture.push_back({0, "correzione e ritorno", nome + " corretto a " + Numero(quantita) + " e riportato a " +
                                                          Numero(prima) + ": prima " + figure + "\ndopo " + dopo});
    return true;
  }

  // The key of a document in the books' model: its year, its series and its number.
  static int32_t Chiave(int anno, int32_t numero, int serie = 0) { return (anno * 10 + serie) * 100000 + numero; }
  static int32_t Chiave(const FatturaModello& f) { return Chiave(f.anno, f.numero, f.serie); }
  // Whether a collection was typed on the invoice.
  bool IncassoSu(const FatturaModello& f) const {
    auto i = m.conti.incassato.find(Chiave(f));
    return i != m.conti.incassato.end() && i->second != 0;
  }
  // Whether the client's statement of year anno was closed and carried into a later year. The
  // invoice's statement movement is then inside the carried balance: its cancellation undoes the
  // stock and due dates, keeps the invoice and its statement posting, and asks the user to correct
  // the carried balance by hand (a road test of its own covers it). A shop does not cancel there.
  bool SaldoChiusoDopo(const std::string& cliente, int anno) const {
    for (int a = anno + 1; a <= AnnoOggi(); ++a)
      if (m.saldiRiportati.count(cliente + "/" + std::to_string(a))) return true;
    return false;
  }
  // Invoice n of kind tipo (1 sales, 5 purchases) of year anno and series serie deleted through its
  // cancellation window with its warehouse posting ("Cancella Documento"): whether it is gone.
  bool CancellaFattura(TipoDocumento tipo, int anno, int32_t numero, int serie = 0) {
    qortest::Script<TFormFtCanc>([](TFormFtCanc& f) {
      f.CheckBox2_mg.Checked = true;
      f.BitBtn1.Click();
    });
    qortest::Rispondi(true, -1);
    ApriFinestraCancellaFattura(tipo, false, true, serie, anno, numero);
    ModalDriver::Reset();
    DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
    return !Leggi(tipo, numero, anno, serie).esiste;
  }
  bool Annulla(const std::string& nome) {
    auto it = m.fatture.find(nome);
    if (it == m.fatture.end() || !it->second.postata || it->second.incassata) return false;
    if (SaldoChiusoDopo(it->second.cliente, it->second.anno)) return false;
    // An invoice something was collected on keeps its collection's rows: not a cancellation a
    // shop makes without first cancelling the collection.
    if (IncassoSu(it->second)) return false;
    const int32_t numero = it->second.numero;
    const int anno = it->second.anno, serie = it->second.serie;
    if (!CancellaFattura(1, anno, numero, serie)) return NonFatto(nome + " non è stata cancellata");
    // An invoice of another series leaves the number window's model; the last one of its series
    // gives its number back, as a deleted last document does.
    m.anag.documenti.erase(nome);
    if (serie != 0) {
      auto p = m.anag.prossimo.find(std::to_string(1) + CalcolaLetteraBollettario(serie) + std::to_string(anno));
      if (p != m.anag.prossimo.end() && p->second == numero + 1) p->second = numero;
    }
    for (const RigaModello& r : it->second.righe) m.giacenza[r.articolo] += r.quantita;
    // The window undoes every posting the invoice made, its statement and due dates too.
    const int32_t n = Chiave(it->second);
    if (m.conti.registrata[n]) m.conti.saldo[it->second.cliente] -= it->second.totale;
    m.conti.registrata.erase(n);
    m.conti.pagate.erase(n);
    m.conti.pagateImporto.erase(n);
    m.fatture.erase(it);
    return true;
  }

  bool Consegna(const Passo& p) {
    ++m.prossimoDdt;
    const bool parziale = p.arg[1] == "parziale";
    const auto [sorgenti, serie] = SerieDelPasso(p, 4);
    std::vector<std::string> aperti;
    auto prende = [&sorgenti](const OrdineModello& o) { return o.aperto && sorgenti.count(o.serie) > 0; };
    const int origine = PrimoAnno(m.ordini, prende);
    for (const auto& [k, o] : m.ordini)
      if (prende(o) && o.anno == origine) aperti.push_back(k);
    if (aperti.empty()) return false;
    // What the orders still owe, at the prices they were typed or transferred at: what the notes
    // must bill, per client, before the user types a line down.
    std::map<std::string, double> attesi;
    for (const std::string& k : aperti)
      for (const auto& [art, q] : m.ordini[k].dovuto) attesi[m.ordini[k].cliente] += q * PrezzoOrdine(m.ordini[k], art);
    for (auto& [c, v] : attesi) v = std::round(v * 100) / 100;
    const std::vector<int32_t> fatte = Trasferisci(3, 2, parziale, origine, sorgenti, serie);
    // The notes made, one per client; which orders each delivers.
    std::map<std::string, int32_t> notaCliente;
    std::map<std::string, double> fatti;
    for (int32_t n : fatte) {
      const Letto l = Leggi(2, n, 0, serie);
      notaCliente[NomeCliente(l.testata.CodiceDestinatario)] = n;
      fatti[NomeCliente(l.testata.CodiceDestinatario)] += l.testata.TotaleImponibile;
    }
    ConfrontaValori("valore del trasferimento ordine -> DdT", "DdT", attesi, fatti);
    if (fatte.empty()) NonFatto("il trasferimento degli ordini non ha fatto alcun DdT");
    // Delivered per order and item: what each note holds, shared out among its orders in their
    // order (the model's own sharing: the pieces of a note are delivered once).
    const int scelta = std::stoi(p.arg[2]), togli = std::stoi(p.arg[3]);
    int k = 0;
    for (const auto& [cliente, n] : notaCliente) {
      std::vector<std::string> suoi;
      for (const std::string& o : aperti)
        if (m.ordini[o].cliente == cliente) suoi.push_back(o);
      // The user types one delivered line down (partial only), as a shop does with what is missing.
      if (parziale && k++ == scelta % static_cast<int>(notaCliente.size())) {
        DocAttivo.TipoDocAttivo = 2;
        ImpostaBollettario(serie);
        DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
        DocAttivo.NumDocAttivo = n;
        AzzeraChiave();
        AzzeraTestata();
        SvuotaRighe();
        LeggiDocumento();
        RecRigaDoc* ultima = nullptr;
        for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc)
          if (r->Riga.Quantita > 0) ultima = r;
        if (ultima) {
          ultima->Riga.Quantita = std::max(0.0, ultima->Riga.Quantita - togli);
          CalcolaTotaliDocumento();
          SalvaDocumento(false);
        }
        SvuotaRighe();
        ImpostaBollettario(0);
      }
      std::map<std::string, double> consegnato;
      for (const RecRigaLista& r : Leggi(2, n, 0, serie).righe)
        for (const auto& [nome, codice] : m.codice)
          if (TogliSpazi(r.Codice) == codice) consegnato[nome] += r.Quantita;
      DdtModello dd;
      dd.numero = n;
      dd.anno = AnnoOggi();
      dd.serie = serie;
      dd.cliente = cliente;
      const Letto nota = Leggi(2, n, 0, serie);
      dd.totale = nota.testata.TotaleDocumento;
      dd.imponibile = nota.testata.TotaleImponibile;
      dd.ordini = suoi;
      m.ddt["D" + LetteraSerie(serie) + std::to_string(n) + "c" + DiAnno(dd.anno)] = dd;
      for (const std::string& o : suoi) {
        OrdineModello& om = m.ordini[o];
        om.consegnato = true;
        if (!parziale) {
          om.aperto = false;
          om.dovuto.clear();
          continue;
        }
        for (auto& [art, q] : om.dovuto) {
          const double preso = std::min(q, std::max(0.0, consegnato[art]));
          q -= preso;
          consegnato[art] -= preso;
        }
        const int annoNota = AnnoOggi();
        qortest::Script<TFormMergDoc>([this, om, n, annoNota, serie](TFormMergDoc& f) {
          f.RadioGroup_Modo.ItemIndex = imp.eliminaConsegnati ? 0 : 1;
          f.RadioGroup_Doc.ItemIndex = 0;
          // Each its own series: an order of series B is not series A's of the same number.
          f.ComboBox_BollOrd.ItemIndex = om.serie;
          f.ComboBox_BollCons.ItemIndex = serie;
          // Last year's order against this year's note: each its own year.
          f.Edit_AnnoOrd.Text = std::to_string(om.anno);
          f.Edit_AnnoCons.Text = std::to_string(annoNota);
          f.Edit_NumOrd.Text = std::to_string(om.numero);
          f.Edit_NumCons.Text = std::to_string(n);
          f.BitBtn_Elimina.Click();
        });
        qortest::Rispondi(true, -1);
        ApriEvasioneParziale(3);
        ModalDriver::Reset();
        bool resta = false;
        for (auto& [art, q] : om.dovuto) resta = resta || q > kTolleranza;
        om.aperto = resta;
      }
    }
    return true;
  }

  bool Fatturazione(const Passo& p) {
    ++m.prossimaFattura;
    const auto [sorgenti, serie] = SerieDelPasso(p, 1);
    std::vector<std::string> note;
    auto prende = [&sorgenti](const DdtModello& dd) { return !dd.fatturato && sorgenti.count(dd.serie) > 0; };
    const int origine = PrimoAnno(m.ddt, prende);
    for (const auto& [k, dd] : m.ddt)
      if (prende(dd) && dd.anno == origine) note.push_back(k);
    if (note.empty()) return false;
    const std::vector<int32_t> fatte = Trasferisci(5, 1, false, origine, sorgenti, serie);
    // The notes this run invoiced (a note may wait for a later run), and what they bill.
    // The taxable amounts carry over unchanged; the VAT does not have to: an invoice's VAT is
    // worked out on its own taxable per rate, not summed from its notes' rounded VAT (a cent apart).
    // A flat header discount is taken off the total with VAT as a percentage spread on the lines,
    // each line rounded: the exact total is not always reachable (two lines of 15,00 and 5,00 less
    // 5 flat at 22 % give 19,39 or 19,41, never 19,40). So each such note may be a cent off what it
    // should bill, and the invoice that sums their discounts a cent more.
    std::map<std::string, double> attese;  // client -> sum of its invoiced notes' taxable amounts
    std::map<std::string, double> totaliNote, totaliFatture;  // and of the totals with VAT
    std::map<std::string, double> tolleranza;
    for (const std::string& k : note) {
      DdtModello& dd = m.ddt[k];
      if (!Leggi(2, dd.numero, dd.anno, dd.serie).chiave.Incassato) {
        NonFatto(k + " non è stato trasferito in una fattura");
        continue;
      }
      dd.fatturato = true;
      attese[dd.cliente] += dd.imponibile;
      totaliNote[dd.cliente] += dd.totale;
      if (Leggi(2, dd.numero, dd.anno, dd.serie).testata.ScontoForfettario != 0)
        tolleranza[dd.cliente] += tolleranza[dd.cliente] == 0 ? 0.02 : 0.01;
    }
    std::map<std::string, double> fatturato;
    // The transfer groups a client's notes, but notes it cannot join (another header discount) get
    // invoices of their own: each note's invoice is the one whose reference lines name it ("Ddt N.
    // 02/A 07/01/2025;"); the client's last invoice when none does.
    std::map<std::string, std::string> fatturaCliente, fatturaNota;
    for (int32_t n : fatte) {
      const FatturaModello& f = FatturaFatta(n, serie);
      fatturato[f.cliente] += f.imponibile;
      totaliFatture[f.cliente] += f.totale;
      const std::string nome = "F" + LetteraSerie(serie) + std::to_string(n) + "t" + DiAnno(f.anno);
      fatturaCliente[f.cliente] = nome;
      for (const RecRigaLista& r : Leggi(1, n, f.anno, serie).righe) {
        if (!TogliSpazi(r.Codice).empty()) continue;
        std::istringstream parole(r.Descrizione);
        for (std::string w; parole >> w;) {
          if (!w.empty() && w.back() == ';') w.pop_back();
          if (w.empty() || !std::isdigit(static_cast<unsigned char>(w[0])) || std::count(w.begin(), w.end(), '/') > 1) continue;
          const size_t barra = w.find('/');
          const int numero = std::atoi(w.substr(0, barra).c_str());
          const std::string lettera = barra == std::string::npos ? "" : w.substr(barra + 1);
          for (const std::string& k : note) {
            const DdtModello& dd = m.ddt[k];
            if (dd.numero == numero && dd.cliente == f.cliente &&
                (lettera.empty() || lettera == std::string(1, CalcolaLetteraBollettario(dd.serie))))
              fatturaNota[k] = nome;
          }
        }
      }
    }
    for (const std::string& k : note)
      if (m.ddt[k].fatturato)
        m.ddt[k].fattura = fatturaNota.count(k) ? fatturaNota[k] : fatturaCliente[m.ddt[k].cliente];
    // Both ways: an invoice made for a client none of whose notes the transfer marked is a break too.
    for (const auto& [cliente, fatto] : fatturato) attese.emplace(cliente, 0.0);
    for (const auto& [cliente, totale] : attese)
      if (std::fabs(fatturato[cliente] - totale) > tolleranza[cliente] + kTolleranza)
        m.rotture.push_back({0, "valore del trasferimento DdT -> fattura",
                             "fatture di " + cliente + ": imponibile " + Importo(fatturato[cliente]) + ", i DdT " +
                                 Importo(totale) + " (totali " + Importo(totaliFatture[cliente]) + " e " +
                                 Importo(totaliNote[cliente]) + ")"});
    return true;
  }

  // A counter sale: the lines typed (none: the suspended sale as it comes back), then "Sospendi"
  // or "Aggiorna".
  bool Banco(const std::vector<RigaModello>& righe, bool sospendi) {
    // The window brings back a suspended sale at its next opening, whatever the cashier opens it for.
    std::vector<RigaModello> tutte = m.haSospesa ? m.sospesa : std::vector<RigaModello>{};
    tutte.insert(tutte.end(), righe.begin(), righe.end());
    bool fatto = false;
    qortest::Script<TFormVenDet>([&](TFormVenDet& f) {
      int r = ContaRigheVendita(f);
      for (const RigaModello& x : righe) {
        ++r;
        f.JvSg.Cells(cvCodice, r) = m.codice[x.articolo];
        f.JvSg.Cells(cvDescrizione, r) = DescrizioneArticolo(x.articolo);
        f.JvSg.Cells(cvQuantita, r) = TogliSpazi(FormattaNumero(14, false, x.quantita));
        f.JvSg.Cells(cvPrezzo, r) = Importo(x.prezzo);
        f.JvSg.Cells(cvIva, r) = "22";
        bool errore = false;
        CalcolaImportoRigaGriglia(f, r, errore);
      }
      CalcolaTotaliVendita(f);
      if (sospendi) {
        f.ComandoSospendi();
        fatto = f.ModalResult != mrNone;
      } else {
        // A posted sale empties the window for the next one.
        f.Button_Aggiorna.Click();
        fatto = ContaRigheVendita(f) == 0;
      }
      if (f.ModalResult != mrNone) return;
      for (int i = 1; i < f.JvSg.RowCount(); ++i) f.JvSg.Cells(cvCodice, i) = f.JvSg.Cells(cvDescrizione, i) = "";
      f.ModalResult = mrCancel;
    });
    qortest::Rispondi(true, -1);
    ApriVenditaDettaglio(true);
    ModalDriver::Reset();
    DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
    if (!fatto) return NonFatto(sospendi ? "la vendita non è stata sospesa" : "la vendita non è stata registrata");
    if (sospendi) {
      m.sospesa = tutte;
      m.haSospesa = true;
    } else {
      for (const RigaModello& x : tutte) m.giacenza[x.articolo] -= x.quantita;
      m.sospesa.clear();
      m.haSospesa = false;
    }
    return true;
  }

  bool Ricodifica(const std::string& nome, const std::string& nuovo) {
    const std::string vecchio = m.codice[nome];
    if (vecchio.empty() || CercaArticolo(nuovo, 1)) return false;
    bool salvato = false;
    qortest::Script<TFormInser>([&](TFormInser& f) {
      const int r = f.RigaCampo(TrovaCampoDef(ArchArticoli, 1));
      if (r < 0) return;
      f.StringGridk2.Row = r;
      f.StringGridk2.Cells(2, r) = nuovo;
      f.BitBtn1.Click();
      if (f.ModalResult == mrNone) {
        f.StringGridk2.Cells(2, r) = vecchio;
        f.BitBtn1.Click();
      } else {
        salvato = true;
      }
    });
    qortest::Rispondi(true, -1);
    const std::vector<std::string> prima = CampiArticolo(vecchio);
    ApriElemento(ArchArticoli, CercaArticolo(vecchio, 1), ModoElemModifica, false);
    ModalDriver::Reset();
    if (!salvato || !CercaArticolo(nuovo, 1)) return NonFatto(nome + " non è stato ricodificato in " + nuovo);
    {
      m.codice[nome] = nuovo;
      // A recode changes no figure but the code.
      const std::vector<std::string> dopo = CampiArticolo(nuovo);
      const int campoCodice = TrovaCampoDef(ArchArticoli, 1);
      for (size_t n = 1; n < std::min(prima.size(), dopo.size()); ++n)
        if (static_cast<int>(n) != campoCodice && prima[n] != dopo[n])
          m.rotture.push_back({0, "ricodifica", nome + " da " + vecchio + " a " + nuovo + ": il campo " + std::to_string(n) +
                                                    " era \"" + prima[n] + "\", ora \"" + dopo[n] + "\""});
    }
    return true;
  }
  // Every field of an item's record as its file holds it (index: the field's number).
  static std::vector<std::string> CampiArticolo(const std::string& codice) {
    std::vector<std::string> v;
    ELEM* e = CercaArticolo(codice, 1);
    if (!e || !ApriArchivio(ArchArticoli, true, true)) return v;
    std::string t;
    LeggiAnagrafica(ArchArticoli, e->NUM_REC, t);
    CHIUDI_ARC_REC(ArchArticoli);
    v.resize(static_cast<size_t>(ArchArticoli->Arita) + 1);
    for (int n = 1; n <= ArchArticoli->Arita; ++n) EstraiCampoRecordTrim(ArchArticoli, t, n, v[static_cast<size_t>(n)]);
    return v;
  }

  bool Incassa(const Passo& p) {
    std::vector<FatturaModello*> scelte;
    for (const std::string& k : p.arg) {
      auto it = m.fatture.find(k);
      if (it == m.fatture.end() || it->second.incassata || !it->second.postata) return false;
      // One summary, one year of one series.
      if (!scelte.empty() && (it->second.anno != scelte[0]->anno || it->second.serie != scelte[0]->serie)) return false;
      scelte.push_back(&it->second);
    }
    if (scelte.empty()) return false;
    const int anno = scelte[0]->anno, serie = scelte[0]->serie;
    double totale = 0;
    std::set<std::string> clienti;
    for (FatturaModello* f : scelte) {
      // What each still owes, as the summary gathers it: one may have been collected in part.
      totale += f->totale - m.conti.incassato[Chiave(*f)];
      clienti.insert(f->cliente);
    }
    qortest::Script<TFormRiepDt>([anno, serie](TFormRiepDt& f) {
      f.RadioButton_Tutti.Checked = true;
      f.RadioGroup_Boll.ItemIndex = serie;
      f.RadioGroup_BollClick(nullptr);
      f.SpinEdit_Anno.Value = anno;
      f.BitBtn_Ok.Click();
    });
    qortest::Script<TFormIncDoc>([&](TFormIncDoc& f) {
      f.CheckBox1.Checked = true;
      if (f.CheckBox2.Visible) f.CheckBox2.Checked = true;
      f.CheckBox3.Checked = false;
      f.CheckBox_pn1.Checked = false;
      f.Edit2.Text = Importo(totale);
      f.Edit2Exit(nullptr);
      f.AggiornaLayout();
      if (std::getenv("QOR_SIM_TRACE"))
        std::fprintf(stderr, "incasso: provvigione %d/%d importo %s\n", f.CheckBox2.Visible ? 1 : 0,
                     f.CheckBox2.Checked ? 1 : 0, std::string(f.Edit2.Text).c_str());
      f.BitBtn1.Click();
    });
    qortest::Script<TFormRiepil>([&](TFormRiepil& f) {
      f.PageControl2.ActivePage = &f.TabSheet_IncM;
      f.CheckBox_Diversi.Checked = clienti.size() > 1;
      for (FatturaModello* x : scelte)
        for (int r = 1; r < f.JvSg.RowCount; ++r)
          if (LeggiInteroOZero(TogliSpazi(f.JvSg.Cells(1, r))) == x->numero) {
            f.JvSg.Row = r;
            f.JvSgClick();
            f.BitBtn_AggiungiInc.Click();
            break;
          }
      if (f.BitBtn_IncassaDoc.Visible) f.BitBtn_IncassaDoc.Click();
      f.BitBtn_Chiudi.Click();
    });
    qortest::Rispondi(true, -1);
    ApriRiepilogo(1, 0);
    ModalDriver::Reset();
    DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
    for (FatturaModello* f : scelte) {
      if (!(Leggi(1, f->numero, f->anno, f->serie).testata.Incassato)) {
        NonFatto("fattura " + std::to_string(f->numero) + " del " + std::to_string(f->anno) + " non incassata");
        continue;
      }
      f->incassata = true;
      // The agent the invoice names earns, by the commission mode drawn, a percentage of what the
      // client pays without VAT (no gifts, transport or charges are drawn here).
      if (!f->agente.empty())
        m.provvigioni[f->agente] += ProvvigioneIncasso(*f, 1);
    }
    return true;
  }

  // The model in one line, for tracing a run.
  std::string Stato() {
    std::string t;
    for (const auto& [nome, q] : m.giacenza) t += nome + "=" + Numero(q) + "/" + Numero(CampoArticolo(m.codice[nome], 22)) + " ";
    t += "imp:";
    for (const auto& [nome, c] : m.codice) t += " " + Numero(CampoArticolo(c, 47));
    t += " ordini " + std::to_string(m.ordini.size()) + " ddt " + std::to_string(m.ddt.size()) + " fatture " +
         std::to_string(m.fatture.size());
    return t;
  }

  // --- The invariants. --------------------------------------------------------------------------

  // Every invariant broken after a step (the first element of each), but those already broken in
  // this run (gia): a run goes on after a break so that one seed can show several faults.
  std::vector<Rottura> Invarianti(const std::set<std::string>& gia = {}) {
    std::vector<Rottura> v;
    for (const Rottura& r : m.rotture) {
      bool presa = gia.count(r.invariante) > 0;
      for (const Rottura& x : v) presa = presa || x.invariante == r.invariante;
      if (!presa) v.push_back(r);
    }
    m.rotture.clear();
    auto controlla = [&](const char* nome, const std::function<std::optional<Rottura>()>& fn) {
      if (gia.count(nome)) return;
      if (auto r = fn()) v.push_back(*r);
    };
    const auto tenute = LeggiCampoTutti(22);
    // A rebuild (a fork and a copy) runs only when what it reads may have changed since the last one
    // that agreed: its input files, the items' codes, the figures kept.
    auto impronta = [this](const std::string& file, const std::map<std::string, double>& tenuti) {
      std::string t = std::to_string(AnnoOggi()) + "\n" + file;
      for (const auto& [nome, q] : tenuti) t += "\n" + m.codice[nome] + "=" + Numero(q);
      return t;
    };
    // The model: stock from the sales and postings made.
    controlla("giacenza (modello)", [&]() -> std::optional<Rottura> {
      for (const auto& [nome, q] : m.giacenza)
        if (!Uguali(tenute.at(nome), q))
          return Rottura{0, "giacenza (modello)",
                         nome + " (" + m.codice[nome] + "): Quantità Attuale " + Numero(tenute.at(nome)) +
                             ", i movimenti fatti danno " + Numero(q)};
      return std::nullopt;
    });
    // The program against itself: "Ricalcola Quantità", with one warehouse or two, before the
    // turn and after it.
    controlla("giacenza (ricalcolo)", [&]() -> std::optional<Rottura> {
      const std::string letto = impronta(qortest::ReadFileBytes(PercorsoPnotaMag(AnnoOggi(), true)), tenute);
      if (letto == m.improntaGiacenze) return std::nullopt;
      const auto ricalcolate = GiacenzeRicalcolate();
      for (const auto& [nome, q] : tenute) {
        auto it = ricalcolate.find(nome);
        if (it == ricalcolate.end())
          return Rottura{0, "giacenza (ricalcolo)", nome + ": il ricalcolo non si è concluso"};
        if (!Uguali(it->second, q))
          return Rottura{0, "giacenza (ricalcolo)",
                         nome + " (" + m.codice[nome] + "): Quantità Attuale " + Numero(q) +
                             ", \"Ricalcola Quantità\" " + Numero(it->second)};
      }
      m.improntaGiacenze = letto;
      return std::nullopt;
    });
    if (imp.impegnato) {
      const auto impegnate = LeggiCampoTutti(47);
      controlla("quantità impegnata (modello)", [&]() -> std::optional<Rottura> {
        std::map<std::string, double> dovuto;
        for (const auto& [k, o] : m.ordini)
          if (o.aperto)
            for (const auto& [art, q] : o.dovuto) dovuto[art] += q;
        // The orders of the other series of a new client (sim/NegozioAnagrafiche.cpp), which no other
        // road delivers, commit as well.
        for (const auto& [k, d] : m.anag.documenti)
          for (const auto& [art, q] : d.ordinato) dovuto[art] += q;
        for (const auto& [nome, q] : impegnate) {
          const double atteso = std::max(0.0, dovuto[nome]);
          if (!Uguali(q, atteso))
            return Rottura{0, "quantità impegnata (modello)",
                           nome + " (" + m.codice[nome] + "): impegnata " + Numero(q) +
                               ", gli ordini aperti devono " + Numero(atteso)};
        }
        return std::nullopt;
      });
      controlla("quantità impegnata (ricalcolo)", [&]() -> std::optional<Rottura> {
        const std::string letto = impronta(FileDocumenti(3), impegnate);
        if (letto == m.improntaImpegnate) return std::nullopt;
        const auto ricalcolo = ImpegnateRicalcolate();
        for (const auto& [nome, q] : impegnate) {
          auto it = ricalcolo.find(nome);
          if (it == ricalcolo.end())
            return Rottura{0, "quantità impegnata (ricalcolo)", nome + ": ricalcolo non concluso"};
          if (!Uguali(it->second, q))
            return Rottura{0, "quantità impegnata (ricalcolo)",
                           nome + " (" + m.codice[nome] + "): impegnata " + Numero(q) +
                               ", \"Ricalcola Quantità Impegnata\" " + Numero(it->second)};
        }
        m.improntaImpegnate = letto;
        return std::nullopt;
      });
    }
    // Each document the model keeps is found in its own year under its number, for its client: a
    // document is its year and its number, numbers starting again each year.
    controlla("documento del suo anno", [&]() -> std::optional<Rottura> {
      auto guarda = [&](TipoDocumento tipo, const std::string& nome, int32_t numero, int anno,
                        const std::string& cliente, int serie) -> std::optional<Rottura> {
        const Letto l = Leggi(tipo, numero, anno, serie);
        if (!l.esiste || NomeCliente(l.testata.CodiceDestinatario) != cliente || l.testata.AnnoDoc % 100 != anno % 100)
          return Rottura{0, "documento del suo anno",
                         nome + " (tipo " + std::to_string(tipo) + " N. " + std::to_string(numero) + LetteraSerie(serie) + " del " +
                             std::to_string(anno) + ", " + cliente + "): " +
                             (l.esiste ? "trovato di " + NomeCliente(l.testata.CodiceDestinatario) + " datato " +
                                             std::to_string(l.testata.AnnoDoc)
                                       : std::string("non trovato"))};
        return std::nullopt;
      };
      // Only the documents still open: the ones the roads may read again.
      for (const auto& [k, o] : m.ordini)
        if (o.aperto)
          if (auto r = guarda(3, k, o.numero, o.anno, o.cliente, o.serie)) return r;
      for (const auto& [k, dd] : m.ddt)
        if (!dd.fatturato)
          if (auto r = guarda(2, k, dd.numero, dd.anno, dd.cliente, dd.serie)) return r;
      for (const auto& [k, f] : m.fatture)
        if (!f.incassata)
          if (auto r = guarda(1, k, f.numero, f.anno, f.cliente, f.serie)) return r;
      DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
      return std::nullopt;
    });
    // A collection moves each collected invoice's commission to its agent: a credit of the agent's
    // (a refund's commission taken back is a debit), so the statement's credit less debit.
    controlla("provvigioni dell'agente", [&]() -> std::optional<Rottura> {
      for (const AgenteIniziale& a : kAgenti) {
        const double saldo = SaldoAgente(a);
        const double atteso = m.provvigioni[a.codice];
        if (!Uguali(saldo, atteso))
          return Rottura{0, "provvigioni dell'agente",
                         std::string(a.codice) + ": estratto conto (avere meno dare) " + Importo(saldo) +
                             ", provvigioni delle fatture incassate " + Importo(atteso)};
      }
      return std::nullopt;
    });
    InvariantiMagazzino(controlla);
    InvariantiConti(controlla);
    InvariantiBanco(controlla);
    InvariantiCopie(controlla);
    InvariantiAnagrafiche(controlla);
    InvariantiMagazzini(controlla);
    InvariantiEsporta(controlla);
    InvariantiCorrezioni(controlla);
    InvariantiStrumenti(controlla);
    InvariantiPagamenti(controlla);
    InvariantiChiavi(controlla);
    InvariantiCosti(controlla);
    InvariantiRegistro(controlla);
    InvariantiStruttura(controlla);
    return v;
  }

  // --- Runs. -----------------------------------------------------------------------------------

  // One run from scratch: drawing `quanti` steps from the seed (dati empty), or the steps given.
  Esito Esegui(uint64_t seme, size_t quanti, const std::vector<Passo>* dati = nullptr, bool continua = false,
              bool controlli = true) {
    std::set<std::string> gia;
    imp = qorsim::ImpostazioniDaSeme(seme);
    Nuovo();
    Esito e;
    Dado d(seme);
    auto ops = Operazioni();
    const size_t n = dati ? dati->size() : quanti;
    for (size_t i = 0; i < n; ++i) {
      Passo p;
      const Operazione* op = nullptr;
      if (dati) {
        p = (*dati)[i];
        for (const Operazione& o : ops)
          if (p.op == o.nome) op = &o;
        if (!op) continue;
      } else {
        std::vector<int> pesi;
        for (const Operazione& o : ops) pesi.push_back(o.peso);
        std::optional<Passo> scelto;
        for (int tentativi = 0; tentativi < 20 && !scelto; ++tentativi) {
          op = &ops[d.Pesato(pesi)];
          if (!AmmessaOra(op->nome)) continue;
          scelto = op->disegna(d);
        }
        if (!scelto) continue;
        p = *scelto;
      }
      m.rifiuto = false;
      m.erroriAttesi.clear();
      m.costi.op = p.op;
      ++m.costi.passo;
      const std::string datiPrima = controlli && op->scrive ? ImprontaDati() : "";
      const size_t erroriPrima = controlli ? LogErrori().size() : 0;
      if (!op->esegui(p)) continue;  // an element the step names no longer exists
      ModalDriver::Reset();
      if (controlli && !m.rifiuto) {
        // A save, posting or collection drawn writes something; an error box breaks the step
        // unless the model expects the refusal.
        if (op->scrive && ImprontaDati() == datiPrima)
          m.rotture.push_back({0, "passo senza effetto", p.Testo() + ": nessun file dei dati è cambiato"});
        // The program asks for the carry again after a posting into a year already carried.
        if (PrimoAnnoCambiato()) m.erroriAttesi.push_back("sono già stati riportati e non comprendono");
        std::istringstream nuovi(LogErrori().substr(std::min(erroriPrima, LogErrori().size())));
        for (std::string riga; std::getline(nuovi, riga);) {
          bool attesa = false;
          for (const std::string& a : m.erroriAttesi) attesa = attesa || riga.find(a) != std::string::npos;
          if (!attesa && !TogliSpazi(riga).empty()) {
            m.rotture.push_back({0, "finestra di errore", p.Testo() + ": " + riga});
            break;
          }
        }
      }
      RiportoDiNuovo();
      e.passi.push_back(p);
      if (std::getenv("QOR_SIM_TRACE")) std::fprintf(stderr, "passo %zu: %s | %s\n", e.passi.size(), p.Testo().c_str(), Stato().c_str());
      if (!controlli) continue;
      for (Rottura r : Invarianti(gia)) {
        r.passo = e.passi.size();
        if (!e.rotta) e.rottura = r;
        e.rotta = true;
        e.tutte.push_back(r);
        gia.insert(r.invariante);
      }
      if (e.rotta && !continua) return e;
    }
    return e;
  }

  // The steps cut down while the same invariant still breaks: chunks of halving size removed.
  std::vector<Passo> Riduci(uint64_t seme, std::vector<Passo> passi, const std::string& invariante) {
    auto rompe = [&](const std::vector<Passo>& prova, std::vector<Passo>& fatti) {
      const Esito e = Esegui(seme, 0, &prova, true);
      for (const Rottura& r : e.tutte)
        if (r.invariante == invariante) {
          fatti.assign(e.passi.begin(), e.passi.begin() + static_cast<long>(r.passo));
          return true;
        }
      return false;
    };
    for (size_t pezzo = std::max<size_t>(1, passi.size() / 2);; pezzo = std::max<size_t>(1, pezzo / 2)) {
      for (size_t inizio = 0; inizio < passi.size();) {
        std::vector<Passo> prova(passi.begin(), passi.begin() + static_cast<long>(inizio));
        prova.insert(prova.end(), passi.begin() + static_cast<long>(std::min(passi.size(), inizio + pezzo)), passi.end());
        std::vector<Passo> fatti;
        if (rompe(prova, fatti))
          passi = fatti;  // what ran, up to the break
        else
          inizio += pezzo;
      }
      if (pezzo == 1) break;
    }
    return passi;
  }

  static std::string Tabella(const std::vector<Passo>& passi) {
    std::string t;
    for (const Passo& p : passi) {
      t += "    {\"" + p.op + "\", {";
      for (size_t i = 0; i < p.arg.size(); ++i) t += (i ? ", \"" : "\"") + p.arg[i] + "\"";
      t += "}},\n";
    }
    return t;
  }

  // Runs a seed through all its steps; each invariant broken is reported at its first step, and
  // (riduci) with the steps cut down to a short list that still breaks it.
  struct Risultato {
    size_t passi = 0;
    std::vector<Rottura> rotture;
    std::string rapporto;
  };
  Risultato Seme(uint64_t seme, size_t quanti, const std::function<bool(const Rottura&)>& riduci) {
    Risultato r;
    const Esito e = Esegui(seme, quanti, nullptr, true);
    r.passi = e.passi.size();
    r.rotture = e.tutte;
    for (const Rottura& x : e.tutte) {
      std::string rapporto = "seme " + std::to_string(seme) + " (" + qorsim::ImpostazioniDaSeme(seme).Testo() + ")\n";
      rapporto += "invariante rotto al passo " + std::to_string(x.passo) + ": " + x.invariante + ": " + x.testo + "\n";
      if (riduci(x)) {
        const std::vector<Passo> corti =
            Riduci(seme, std::vector<Passo>(e.passi.begin(), e.passi.begin() + static_cast<long>(x.passo)), x.invariante);
        const Esito di = Esegui(seme, 0, &corti, true);
        std::string testo;
        for (const Rottura& y : di.tutte)
          if (y.invariante == x.invariante) testo = y.testo;
        rapporto += "ridotto a " + std::to_string(corti.size()) + " passi: " + x.invariante + ": " + testo + "\n";
        rapporto += Tabella(corti);
      }
      r.rapporto += rapporto + "\n";
    }
    return r;
  }

  // The groups of roads (sim/Negozio*.cpp): each adds its operations, checks its invariants (with
  // the same controlla as above) and sets up what it needs at the start of every run.
  using Controlla = std::function<void(const char*, const std::function<std::optional<Rottura>()>&)>;
  std::vector<Operazione> OperazioniMagazzino();
  std::vector<Operazione> OperazioniConti();
  std::vector<Operazione> OperazioniBanco();
  std::vector<Operazione> OperazioniCopie();
  void InvariantiMagazzino(const Controlla& controlla);
  void InvariantiConti(const Controlla& controlla);
  void InvariantiBanco(const Controlla& controlla);
  void InvariantiCopie(const Controlla& controlla);
  void PreparaMagazzino();
  void PreparaConti();
  // What the agent earns as the share quota (1: whole) of invoice f is collected, less what the
  // earlier shares earned: by the commission mode drawn (sim/NegozioConti.cpp).
  double ProvvigioneIncasso(const FatturaModello& f, double quota);
  bool IncassoDocumento(const Passo& p);
  // Several invoices (tipo 1) or purchase invoices (5) collected or paid in one run of the summary.
  bool IncassoMultiplo(TipoDocumento tipo, const Passo& p);
  bool PagamentoDocumento(const Passo& p);  // one purchase invoice paid ("Reg. Pagam.")
  bool ModificaIncasso(TipoDocumento tipo, const Passo& p);  // "Modifica Inc." / "Modifica Pag." (NegozioConti.cpp)
  bool FatturaFornitore(const Passo& p);    // a purchase invoice posted to the supplier's statement
  // The header of a document collected or paid against what was registered on it.
  void ControllaIncasso(TipoDocumento tipo, int32_t numero, int anno, double pagato, bool saldo, int serie = 0);
  // The print pass of a sales invoice or credit note of year anno posting its statement and due
  // dates, and its stock with magazzino: the posting bits its header then holds.
  uint8_t RegistraStampa(int32_t numero, int anno, bool magazzino, int serie = 0);
  // A purchase document typed for the supplier in the detail window, which chiudi closes (posting
  // boxes and "Contabilizza", or "Salva"): its number, 0 when not saved (sim/NegozioMagazzino.cpp).
  int32_t DigitaAcquisto(TipoDocumento tipo, const std::vector<RigaModello>& righe,
                         const std::function<void(TFormMfat3&)>& chiudi, std::function<void(RecTestataDoc&)> testata);
  bool MovimentoLibero(int tipo, const std::string& chi, double importo, bool avere);
  bool RiBa(const Passo& p);
  bool SpostaRigaCassa(const std::string& nome, int verso);
  std::map<std::string, double> Ricalcoli();
  std::vector<std::string> ConEstratto();
  static int32_t CodiceInterno(const std::string& chi);
  void PreparaBanco();
  bool VenditaBanco(const Passo& p);  // a counter sale of sim/NegozioBanco.cpp
  void PreparaCopie();
  std::vector<Operazione> OperazioniAnagrafiche();
  void InvariantiAnagrafiche(const Controlla& controlla);
  void PreparaAnagrafiche();
  int32_t ProssimoNumero(TipoDocumento tipo, int serie);  // as the number window proposes it
  Letto LeggiSerie(TipoDocumento tipo, int serie, int anno, int32_t n);
  std::vector<Operazione> OperazioniMagazzini();  // sim/NegozioMagazzini.cpp
  void InvariantiMagazzini(const Controlla& controlla);
  void PreparaMagazzini();
  // "Calcola Dati per Inventario" as sim/NegozioMagazzini.cpp runs it (altriCampi: "Aggiornare anche
  // gli altri campi").
  void CalcolaInventario(int anno, bool altriCampi = true);
  bool CaricoMerce(int modo, const std::vector<RigaModello>& righe, bool quantitaAttuale);  // the loading window
  void MagazziniInDettaglio(TFormMfat3& d, const std::vector<RigaModello>& righe, const std::string& via);
  std::vector<Operazione> OperazioniEsporta();
  void InvariantiEsporta(const Controlla& controlla);
  void PreparaEsporta();
  bool FatturaPA(const Passo& p);  // an invoice sent as an e-invoice (sim/NegozioEsporta.cpp)
  bool Contabilita();              // the month's invoices to the accountant
  std::vector<std::string> DaContabilizzare() const;
  std::vector<Operazione> OperazioniCorrezioni();  // sim/NegozioCorrezioni.cpp
  void InvariantiCorrezioni(const Controlla& controlla);
  void PreparaCorrezioni();
  std::map<std::string, double> Libri();  // every figure a posting writes, read back
  std::string TotaliMostrati(TFormMfat3& d);
  static std::string TotaliMemorizzati(const Letto& l);
  bool Correggibile(const std::string& nome);
  std::vector<RigaModello> RigheCorreggibili(const std::string& nome);
  bool Correzione(const Passo& p);
  bool CopiaSerie(const Passo& p);
  // Invoice f's copy n in series serie of this year, as its read l holds it, into the model: an
  // ordinary invoice not yet posted, or a credit note (series D) posted at once.
  void CopiaInSerie(const std::string& nome, const FatturaModello& f, int32_t n, int serie, const Letto& l);
  void DatiDiSistema(const std::string& cosa, const std::function<void(TFormDatSys&)>& cambia);
  void PrezziIvaCompresa(bool si);
  bool Decimali(const Passo& p);
  bool IvaCompresa(const Passo& p);
  bool Alfanumerico(const Passo& p);
  void NumeroAlfanumerico(int serie, bool si);
  void CancellaDallaFinestra(int32_t numero, int anno, int serie, bool soloAggiornamenti);
  void RegistraDiNuovo(int32_t numero, int anno, int serie, bool registrata);
  bool Intatto(const std::string& nome, const std::string& come);
  std::vector<std::string> DocumentiDellAnno();
  bool AggiornaDettaglio(const Passo& p);
  bool NuovoDaRiepilogo(const Passo& p);
  bool ListinoPersonale(const Passo& p);
  static bool CancellaElemento(RecArchivio* a, ELEM* e);  // the archive's "Cancella" (sim/NegozioAnagrafiche.cpp)
  std::vector<Operazione> OperazioniStrumenti();  // the program's tools (sim/NegozioStrumenti.cpp)
  void InvariantiStrumenti(const Controlla& controlla);
  void PreparaStrumenti();
  // Price lists 2 to 5, price tables by quantity, the kit sold (sim/NegozioListini.cpp).
  std::vector<Operazione> OperazioniListini();
  void PreparaListini();
  // An element changed in its window (sim/NegozioListini.cpp): "Modifica", what is typed, "Salva".
  bool ModificaElemento(RecArchivio* a, ELEM* e, const std::function<bool(TFormInser&)>& digita);
  bool ModificaCampoElemento(RecArchivio* a, ELEM* e, int def, const std::string& valore);
  int32_t FatturaListino(const std::string& cliente, std::vector<RigaModello>& righe);
  bool FatturaAlListino(const std::string& nome, const std::string& cliente, std::vector<RigaModello> righe);
  bool VenditaTabellata(const std::string& nome, std::vector<RigaModello> righe);
  bool VenditaKit(const Passo& p);
  bool AnnullaKit(const Passo& p);
  // "Importa Nuovi Articoli" (nuovi) or "Aggiorna Prezzi/Dati Articoli" of a fixed-column file,
  // each column (predefined field, first character, length) read, keyed by the item's code; what
  // the windows said (sim/NegozioPagamenti.cpp).
  static std::vector<std::string> ImportaDatiArticoli(const std::string& file, bool nuovi,
                                                      const std::vector<std::tuple<int, int, int>>& colonne);
  std::vector<Operazione> OperazioniPagamenti();  // kinds of payment and cash accounts (sim/NegozioPagamenti.cpp)
  void InvariantiPagamenti(const Controlla& controlla);
  void PreparaPagamenti();
  // Transfers undone, copies into other kinds, notes posted and invoiced by a typed deferred
  // invoice (sim/NegozioTrasferimenti.cpp).
  std::vector<Operazione> OperazioniTrasferimenti();
  bool CancellaTrasferita(const Passo& p);
  bool SalvaSuAltro(const Passo& p);
  bool DdtScaricato(const Passo& p);
  bool FatturaDifferita(const Passo& p);
  // Invoice n of this year, series A, posted to the warehouse by its print, as the model takes it.
  FatturaModello PostaFattura(int32_t numero, const std::string& cliente);
  // A delivery note of this year posted to stock by its print ("Magazzino"): its posting bits.
  uint8_t ScaricaDdt(int32_t numero, int serie = 0);

  // Documents known by their key: the same number in other kinds, a recipient corrected in the
  // header, documents made from others deleted, an invoiced note deleted (sim/NegozioChiavi.cpp).
  struct RegistrazioneChiave {  // one posting these roads made, and what it wrote
    TipoDocumento tipo = 1;
    int serie = 0, anno = 0;
    int32_t numero = 0;
    std::string cliente, nome;
    std::vector<RigaModello> righe;
    double prodotti = 0;                   // kits the posting produced on the fly
    double verso = 1;                      // stock out per piece: a sale 1, a purchase -1, its credit note 1
    std::map<std::string, double> scritto;  // Scritture() after the posting less before it
  };
  struct ModelloChiavi {
    std::map<std::string, RegistrazioneChiave> registrazioni;  // by the document's key
    int32_t fornitore = 0;  // the supplier named as client C1 ("Rossi Srl"): its internal code
    int articoli = 0;       // the items made to be deleted between a posting and its undo ("Y1", ...)
  };
  std::vector<Operazione> OperazioniChiavi();
  void InvariantiChiavi(const Controlla& controlla);
  void PreparaChiavi();
  std::map<std::string, double> Scritture();
  static std::map<std::string, double> Differenza(const std::map<std::string, double>& prima,
                                                  const std::map<std::string, double>& dopo);
  bool PostazioneViva(const RegistrazioneChiave& r);
  void MuoviGiacenza(const std::vector<RigaModello>& righe, double segno, double& prodotti);
  void ControllaAnnullo(const std::string& chi, const std::map<std::string, double>& prima,
                        const std::map<std::string, double>& scritto, bool nulla);
  bool DocumentoChiave(TipoDocumento tipo, const Passo& p);
  bool AnnullaChiave(const Passo& p);
  bool Intestazione(const Passo& p);
  bool TrasferitaECancellata(const Passo& p);
  bool AcquistoChiave(const Passo& p);
  bool ArticoloCancellato(const Passo& p);
  bool AltroLato(const Passo& p);
  bool NotaFatturataCancellata(const Passo& p);
  static std::map<std::string, double> GiacenzeArchivio();  // every item of the archive: code -> stock
  // A sales (1) or purchase (5) invoice deleted, or its postings undone, from its cancellation
  // window: the postings' boxes as "Visualizza" shows them.
  static void CancellaFattura(TipoDocumento tipo, int32_t numero, int anno, int serie, bool soloAggiornamenti);
  // Any kind deleted ("Cancella Documento"), or its postings undone, from its cancellation window.
  static void CancellaDocumento(TipoDocumento tipo, int32_t numero, int anno, int serie, bool soloAggiornamenti = false);
  ModelloChiavi chiavi_;
  // Item costs: purchases in several delivery notes, items typed with their cost, the production
  // cost update, and the costs' replay of the journal (sim/NegozioCosti.cpp).
  std::vector<Operazione> OperazioniCosti();
  void InvariantiCosti(const Controlla& controlla);
  void PreparaCosti();
  // A cost typed by hand for the item (its "Costo Ultimo"; the average left as it was).
  void CostoDigitato(const std::string& articolo, double ultimo);
  // While a setting is on for a stretch of steps, the roads drawn are those whose model follows
  // it (sim/NegozioCosti.cpp).
  bool AmmessaOra(const std::string& operazione) const;
  // Invoices with gift lines, the sales register, and each invoice's VAT rows as the register, the
  // accountant's export and the e-invoice give them (sim/NegozioRegistro.cpp): the rows a source
  // read for invoice numero of year anno (rate -> taxable and VAT).
  std::vector<Operazione> OperazioniRegistro();
  void InvariantiRegistro(const Controlla& controlla);
  void RigheIvaLette(const std::string& fonte, int anno, int32_t numero, const std::vector<std::tuple<double, double, double>>& righe);

  // The archives' structure changed in use and a second station on the same data folder
  // (sim/NegozioStruttura.cpp, sim/NegozioStazioni.cpp).
  // An archive's layout, options and live elements as its files hold them, each value by its
  // field's name.
  struct Disco {
    bool letto = false;
    std::vector<std::string> nomi;                                   // the fields' names in order
    std::map<std::string, std::string> opzioni;                      // option -> the field it names
    std::map<int32_t, std::map<std::string, std::string>> elementi;  // internal code -> name -> value
  };
  static Disco LeggiDisco(char arch);
  static int CampoPerNome(RecArchivio* a, const std::string& nome);
  // The element window shows every field, as a shop's archives do (sim/NegozioAnagrafiche.cpp sets
  // it at the start; a station's load of a changed archive reads it again).
  static void MostraCampi(RecArchivio* a) {
    for (int i = 1; i <= a->Arita; ++i) a->DatiCampi[static_cast<size_t>(i)].CampoAttivoOk_0Ana1Ric_Att[0] = true;
    CalcolaCampiAttivi(a);
  }
  // Where the element does not hold the values by name: empty when it does.
  static std::string DigitatiDiversi(const Disco& d, char arch, int32_t codice, const std::map<std::string, std::string>& campi);
  std::vector<Operazione> OperazioniStruttura();
  void InvariantiStruttura(const Controlla& controlla);
  void PreparaStruttura();
  bool CambiaStruttura(const Passo& p);  // a step of the structure editor
  bool ElementoPerNome(const Passo& p, bool allaPostazione2);
  std::vector<Operazione> OperazioniStazioni();
  void PreparaStazioni();
  void FermaStazioni();
  // A command to the second station and its answer (what it did, what it showed).
  std::vector<std::string> Postazione2Comando(const std::string& comando);
  bool SalvaPostazione2();
  Postazione2 stazione2_;
  friend struct NegozioStazioni::Figlio;  // the second station types by the fields' names too

  Impostazioni imp;
  Modello m;
  int32_t clienteNuovo_ = 1;
  int32_t numeroNuovo_ = 0;
  std::function<void(RecTestataDoc&)> testataNuova_;
};

}  // namespace Simulatore_test
