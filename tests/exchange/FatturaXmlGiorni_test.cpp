// E-invoices as a user makes them over days: a file is made, then the document is corrected (its
// client changed from a firm to a private person or to a public administration, lines added,
// changed or removed, its due dates changed), the last invoice is deleted and its number given to
// another client, "Parametri" is pressed in the windows of other documents, a batch goes on in
// automatic mode; and the window is opened again on what it kept. After every step each file
// written is read as the exchange system reads it (the schema and the content controls) and
// checked against what the document and its client say at that moment: recipient code, format,
// names, document type, reason, total, payment rows adding up to the total, payment method.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoArcVal.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoServAnag.h"
#include "archive/qoTabArc.h"
#include "archive/qoServLett.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "documents/qoCancDc.h"
#include "documents/qoFattm1Dest.h"
#include "documents/qoPrezziRiga.h"
#include "documents/qoSysFat.h"
#include "exchange/FatturaXmlProva.h"
#include "exchange/qoDocXml.h"
#include "exchange/qoDocXmlForm.h"
#include "exchange/qoDocXmlGriglie.h"
#include "exchange/qoFatturaXml.h"
#include "exchange/qoParDocXml.h"
#include "exchange/qoXmlElem.h"
#include "platform/os/Encoding.h"
#include "platform/os/QorFile.h"
#include "shell/qoinizia.h"
#include "support/ArchivioProva.h"
#include "support/Finestre.h"
#include "support/Postazioni.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace FatturaXmlGiorni {
namespace {

using qortest::ReadFileBytes;

struct Cliente {
  std::vector<std::pair<int, std::string>> campi;  // predefined field, value
  std::string codice;                              // the recipient code its files must carry
  std::string nome;                                // "Denominazione", or "Cognome" of a person
  bool persona = false;
};

enum { Azienda, Privato, Comune, AltraAzienda, AltroPrivato, Trasporti };
const Cliente kClienti[] = {
    {{{1, "Bianchi Forniture S.r.l."}, {3, "Via Roma 1"}, {4, "Milano"}, {5, "MI"}, {6, "20121"}, {9, "07654321004"},
      {48, "IT"}, {52, "M5UXCR1"}},
     "M5UXCR1", "Bianchi Forniture S.r.l."},
    {{{1, "Rossi"}, {2, "Mario"}, {3, "Via Po 3"}, {4, "Torino"}, {5, "TO"}, {6, "10121"}, {10, "RSSMRA80A01H501U"},
      {48, "IT"}, {49, "S"}},
     "0000000", "Rossi", true},
    {{{1, "Comune di Cesena"}, {3, "Piazza del Popolo 10"}, {4, "Cesena"}, {5, "FC"}, {6, "47521"}, {9, "00143280402"},
      {48, "IT"}, {52, "UFABCD"}},
     "UFABCD", "Comune di Cesena"},
    {{{1, "Verdi Impianti S.p.A."}, {3, "Via Emilia 7"}, {4, "Bologna"}, {5, "BO"}, {6, "40121"}, {9, "02481630370"},
      {48, "IT"}, {52, "KRRH6B9"}},
     "KRRH6B9", "Verdi Impianti S.p.A."},
    {{{1, "Neri"}, {2, "Luca"}, {3, "Via Dante 5"}, {4, "Genova"}, {5, "GE"}, {6, "16121"}, {10, "NRELCU85B02D969G"},
      {48, "IT"}, {49, "S"}},
     "0000000", "Neri", true},
    {{{1, "Gialli Trasporti S.r.l."}, {3, "Via Mazzini 9"}, {4, "Ravenna"}, {5, "RA"}, {6, "48121"},
      {9, "02123450401"}, {48, "IT"}, {52, "J5TF8MA"}},
     "J5TF8MA", "Gialli Trasporti S.r.l."},
};

struct Riga {
  std::string descrizione;
  double quantita = 1;
  double prezzo = 0;
  double iva = 22;
};
constexpr double kEsenteArt10 = 1000;  // "N4 esenti art. 10 DPR 633/72" of the shipped VAT table

// What a file must say besides what the document and its client give.
struct Attesa {
  std::string tipo = "TD01";
  std::string causale;       // none when empty
  std::string modalita;      // every payment row's method; any when empty
  bool pulito = true;        // no error line
  std::string codice;        // the recipient code, when not the one kClienti gives
};

// What one creation left: the error page and the file.
struct Esito {
  std::vector<std::string> errori;
  bool nessunErrore = false;
  std::string xml;
  std::vector<std::string> avvisi;  // message boxes shown with the window
  std::vector<std::string> pagina;  // the whole error page
  bool bolloProposto = false;       // "Bollo virtuale" as the window opened
};

// The trimmed lines of a file.
std::vector<std::string> Righe(const std::string& xml) {
  std::vector<std::string> v;
  for (const std::string& l : qortest::SplitLines(Utf8ToCp1252(xml))) v.push_back(TogliSpazi(l));
  return v;
}

// The values of every element tag of a file, in order.
std::vector<std::string> Valori(const std::string& xml, const std::string& tag) {
  std::vector<std::string> v;
  const std::string apre = "<" + tag + ">", chiude = "</" + tag + ">";
  for (const std::string& l : Righe(xml))
    if (l.rfind(apre, 0) == 0 && l.size() >= apre.size() + chiude.size() &&
        l.compare(l.size() - chiude.size(), chiude.size(), chiude) == 0)
      v.push_back(l.substr(apre.size(), l.size() - apre.size() - chiude.size()));
  return v;
}

std::string DueDecimali(double x) {
  char b[64];
  std::snprintf(b, sizeof b, "%.2f", x);
  return b;
}

class GiorniFatturaXmlTest : public qortest::ArchiviDistribuitiTest {
 protected:
  void SetUp() override {
    ArchiviDistribuitiTest::SetUp();
    Cartelle.CartellaDocumenti = dati;
    Cartelle.CartellaScambio = dir + "Pdf";
    ASSERT_TRUE(ForceDirectories(dir + "Pdf"));
    Avvia();
    for (const Cliente& c : kClienti) {
      ELEM* e = qortest::AggiungiElementoProva(ArchClienti, c.campi);
      ASSERT_NE(e, nullptr);
      codici.push_back(e->CodiceInt);
    }
    // The sender, kept with "Parametri" on the first day.
    qortest::SalvaMittenteParametriXml();
  }
  void TearDown() override {
    ApriRicerca = nullptr;
    SvuotaRighe();
    ArchiviDistribuitiTest::TearDown();
  }

  // A start of the program on the folders: settings, the invoices' parameters, the archives.
  void Avvia() {
    RegistraServiziDocXml();
    DocAttivo.TipoDocAttivo = 1;
    DocAttivo.AnnoLavoro = 2025;
    ImpostaParametriDefault();
    ASSERT_TRUE(ScriviFileParametriDocumento(CreaNomeFileSysDoc(1), "prova"));
    ASSERT_TRUE(CaricaArchiviTipo(AArticoli78));
    const int iva = TrovaCampoDef(ArchArticoli, CampoDefAliquotaIva);
    ASSERT_GT(iva, 0);
    ArchArticoli->DatiCampi[iva].NFTAB = "AliqIva";
    ASSERT_TRUE(CaricaArchiviTipo(AClienti7));
  }

  // A later run of the program in a child process: the state of this one forgotten.
  void NuovaEsecuzione() {
    AzzeraStatoProgramma();
    ImpostaCartellaProgramma(dir);
    Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = dati;
    Cartelle.CartellaScambio = dir + "Pdf";
    qortest::NuoviDescrittoriArchivi();
    Avvia();
  }

  // The client chosen in the search window attaches to the document.
  void Scegli(int cliente, bool nuovaTestata) {
    const int32_t codice = codici[cliente];
    ApriRicerca = [codice](RecArchivio* a, const std::string&, bool, bool, bool, bool, bool, bool) {
      CercaDestinatario(a, codice, false);
      return a->PElemtr != nullptr;
    };
    bool nuovo = false;
    ASSERT_TRUE(ScegliDestinatarioDocumento(ArchClienti, nuovo, false, nuovaTestata));
  }

  void Salva(bool nuovo) {
    ASSERT_TRUE(CalcolaTotaliDocumento());
    ASSERT_TRUE(SalvaDocumento(nuovo));
    if (nuovo) AggiornaUltimoNumero();
  }

  // The document as the print window reads it.
  void Apri(int numero) {
    DocAttivo.NumDocAttivo = numero;
    AzzeraChiave();
    AzzeraTestata();
    SvuotaRighe();
    ASSERT_TRUE(LeggiDocumento());
  }

  void NuovaFattura(int numero, int cliente, const std::vector<Riga>& righe, int32_t scadenze = 0, bool nota = false) {
    DocAttivo.NumDocAttivo = numero;
    AzzeraChiave();
    AzzeraTestata();
    SvuotaRighe();
    Scegli(cliente, true);
    TestataDoc.NumeroDoc = numero;
    TestataDoc.GiornoDoc = 15;
    TestataDoc.MeseDoc = 3;
    TestataDoc.AnnoDoc = 2025;
    TestataDoc.CodiceScadenze = scadenze;
    TestataDoc.NotaCredito = nota ? 1 : 0;
    for (const Riga& r : righe) Accoda(r);
    Salva(true);
    Apri(numero);
  }

  void Accoda(const Riga& r) {
    RecRigaDoc* d = NuovaRiga();
    d->Riga.Descrizione = r.descrizione;
    d->Riga.Quantita = r.quantita;
    d->Riga.Prezzo = r.prezzo;
    d->Riga.CodiceIva = r.iva;
    AccodaRiga(d);
  }

  // Corrections of a saved document, as the document windows make them.
  void CambiaCliente(int numero, int cliente) {
    Apri(numero);
    // As the header window's change of recipient: the document's recipient let go, another chosen.
    ChiaveDoc.CodiceDestinatario = -1;
    Scegli(cliente, false);
    Salva(false);
    Apri(numero);
  }
  void CambiaRighe(int numero, const std::function<void()>& cambia) {
    Apri(numero);
    cambia();
    Salva(false);
    Apri(numero);
  }

  // "Crea doc. Xml" in the window of the current document: the user first puts the method scegli
  // on the payment rows that have none (none when empty) and does what finestra says; "Parametri"
  // after when asked.
  Esito Crea(const std::string& scegli, const std::function<void(TFormDocXml&)>& finestra = {},
             bool parametri = false) {
    Esito e;
    // One document from the print window: no batch goes on.
    AzzeraCreaTuttiXml();
    const size_t prima = ModalDriver::Shown().size();
    std::vector<std::string> pagina;
    qortest::Script<TFormDocXml>([&](TFormDocXml& w) {
      e.bolloProposto = w.CheckBox_BolVirt.Checked;
      TStringGrid& g = w.StringGrid_242;
      for (int r = 1; r < g.RowCount && !scegli.empty(); ++r)
        if (TestoNonVuoto(g.Cells(6, r)) && TestoVuoto(g.Cells(2, r))) g.Cells(2, r) = scegli;
      if (finestra) finestra(w);
      w.BitBtn1.Click();
      if (parametri) w.JvXPButton1.Click();
      pagina = w.Memo_Err.Lines.ToVector();
      const std::string p = NomeFileXml(w);
      e.xml = FileExists(p) ? ReadFileBytes(p) : "";
      w.BitBtn2.Click();
    });
    ApriFinestraDocumentoXml(false);
    EXPECT_EQ(ModalDriver::PendingScripts(), 0);
    e.pagina = pagina;
    for (const std::string& l : pagina) {
      const size_t freccia = l.find(" -> ");
      if (freccia != std::string::npos && freccia > 0 && l.find_first_not_of("0123456789") == freccia)
        e.errori.push_back(l);
      if (l.find("Nessun errore") != std::string::npos) e.nessunErrore = true;
    }
    const auto mostrati = ModalDriver::Shown();
    for (size_t i = prima; i < mostrati.size(); ++i)
      if (mostrati[i].FormClass != "TFormDocXml") e.avvisi.push_back(mostrati[i].Text);
    return e;
  }

  // The file of the current document as the print window would name it.
  std::string PercorsoFile() {
    TFormDocXml w;
    w.Ed_IT1.Text = "IT";
    w.Ed_Piva1.Text = "12345670017";
    w.Ed_ProgrFile1.Text = CalcolaProgressivoFile();
    return NomeFileXml(w);
  }

  // Checks a file against the current document, its client (the index in kClienti) and a.
  void Verifica(const Esito& e, int cliente, const Attesa& a) {
    ASSERT_FALSE(e.xml.empty());
    std::string pagina;
    for (const auto& l : e.errori) pagina += l + "\n";
    // As the exchange system reads it: "Nessun errore" only on a file it takes.
    const auto rifiuti = qortest::ControllaComeSdI(e.xml, static_cast<int>(e.errori.size()));
    EXPECT_EQ(e.nessunErrore, e.errori.empty()) << pagina;
    if (a.pulito) {
      EXPECT_TRUE(e.errori.empty()) << pagina;
      EXPECT_TRUE(rifiuti.empty()) << (rifiuti.empty() ? "" : rifiuti.front());
    }
    const Cliente& c = kClienti[cliente];
    auto uno = [&](const std::string& tag) {
      const auto v = Valori(e.xml, tag);
      return v.size() == 1 ? v.front() : "(" + std::to_string(v.size()) + " elementi " + tag + ")";
    };
    const auto testo = Utf8ToCp1252(e.xml);
    const std::string codice = a.codice.empty() ? c.codice : a.codice;
    EXPECT_EQ(uno("CodiceDestinatario"), codice) << testo;
    EXPECT_EQ(uno("FormatoTrasmissione"), codice.size() == 6 ? "FPA12" : "FPR12");
    if (c.persona) {
      EXPECT_EQ(Valori(e.xml, "Cognome"), std::vector<std::string>{c.nome});
    } else {
      const auto nomi = Valori(e.xml, "Denominazione");
      EXPECT_TRUE(nomi.size() == 2 && nomi.back() == c.nome) << testo;
      EXPECT_TRUE(Valori(e.xml, "Cognome").empty()) << testo;
    }
    EXPECT_EQ(uno("TipoDocumento"), a.tipo);
    EXPECT_EQ(Valori(e.xml, "Causale"), a.causale.empty() ? std::vector<std::string>{} : std::vector<std::string>{a.causale});
    const double totale = TestataDoc.TotaleDocumento;
    EXPECT_EQ(uno("ImportoTotaleDocumento"), DueDecimali(totale));
    // The client is asked for the document's total, at its due dates.
    const auto importi = Valori(e.xml, "ImportoPagamento");
    double somma = 0;
    for (const auto& i : importi) somma += std::strtod(i.c_str(), nullptr);
    EXPECT_FALSE(importi.empty()) << testo;
    EXPECT_NEAR(somma, totale, 0.005) << testo;
    EXPECT_EQ(importi.size(), static_cast<size_t>(std::max(1, RateAttese()))) << testo;
    const auto modalita = Valori(e.xml, "ModalitaPagamento");
    if (!a.modalita.empty()) {
      EXPECT_EQ(modalita, std::vector<std::string>(importi.size(), a.modalita)) << testo;
    }
    ++file;
  }

  // The current document's kept data as an earlier version wrote them: the same fields, without
  // what they were kept for.
  void DatiDiVersionePrecedente() {
    TFormDocXml w;
    ASSERT_TRUE(CaricaParametriXml(w, PercorsoDatiDocXml()));
    ASSERT_TRUE(SalvaParametriXml(w, PercorsoDatiDocXml()));
    RecDatiDocXml d;
    ASSERT_TRUE(LeggiDatiDocXml(PercorsoDatiDocXml(), d));
    ASSERT_FALSE(d.Documento);
  }

  // The current document's kept data as the previous version wrote them: what they were kept for,
  // but not the document's identity (line 136 empty).
  void DatiSenzaIdentita() {
    const std::string p = PercorsoDatiDocXml();
    std::vector<std::string> righe = qortest::SplitLines(ReadFileBytes(p));
    ASSERT_GT(righe.size(), 136u);
    ASSERT_EQ(righe[126], "DatiDocumentoXml");
    righe[135].clear();
    qortest::WriteFileBytes(p, qortest::JoinLines(righe));
    RecDatiDocXml d;
    ASSERT_TRUE(LeggiDatiDocXml(p, d));
    ASSERT_TRUE(d.Documento);
    ASSERT_EQ(d.Identita, 0u);
  }

  // The client's recipient code changed as the entry window saves it, at this station.
  void CambiaCodiceCliente(int cliente, const std::string& codice) { CambiaCampiCliente(cliente, {{52, codice}}); }
  // The client's predefined fields changed as the entry window saves them, at this station.
  void CambiaCampiCliente(int cliente, const std::vector<std::pair<int, std::string>>& campi) {
    ELEM* e = TrovaElementoCodice(ArchClienti->PE, codici[cliente]);
    ASSERT_NE(e, nullptr);
    std::string t;
    LeggiTestoElemento(ArchClienti, e, t);
    for (const auto& [n, v] : campi) ScriviCampo(ArchClienti, t, v, TrovaCampoDef(ArchClienti, n));
    SalvaElemento(ArchClienti, e, t);
  }

  // The print window's batch over numeri: the first window creates and ticks "Crea tutti", the
  // others are made unseen. Each file as the exchange system reads it, as Verifica wants it.
  void Lotto(const std::vector<int>& numeri, int cliente, const Attesa& a) {
    AzzeraCreaTuttiXml();
    qortest::Script<TFormDocXml>([](TFormDocXml& w) {
      w.CheckBox_Tutti.Checked = true;
      w.BitBtn1.Click();
      w.BitBtn2.Click();
    });
    for (int n : numeri) {
      SCOPED_TRACE(n);
      Apri(n);
      ApriDocumentoXml(true);
      Esito e;
      e.xml = ReadFileBytes(PercorsoFile());
      for (int k = 0; k < NumErroriXml(); ++k) e.errori.push_back("errore");
      e.nessunErrore = NumErroriXml() == 0;
      Verifica(e, cliente, a);
    }
    EXPECT_EQ(ModalDriver::PendingScripts(), 0);
  }

  // The rows the document's due-date code gives.
  int RateAttese() const { return TestataDoc.CodiceScadenze == 3 ? 3 : 1; }

  std::vector<int32_t> codici;  // the clients' internal codes, as kClienti
  int file = 0;
};

const std::vector<Riga> kUnaRiga = {{"Consulenza tecnica", 2, 150}};

// One invoice corrected again and again: its client changed (firm, private person, public
// administration), lines added, changed and removed, its due dates changed. What the user chose
// for this document and client stays; nothing of an earlier client does.
TEST_F(GiorniFatturaXmlTest, AnInvoiceCorrectedOverDaysDescribesTheDocumentAsItIsNow) {
  NuovaFattura(1, Azienda, kUnaRiga);
  Esito e = Crea("MP05", [](TFormDocXml& w) { w.StringGrid_242.Cells(13, 1) = "IT60X0542811101000000123456"; });
  Verifica(e, Azienda, {.modalita = "MP05"});
  EXPECT_EQ(Valori(e.xml, "IBAN"), std::vector<std::string>{"IT60X0542811101000000123456"});

  // A firm becomes a private person: nothing of the firm's window is used, and the window says so.
  CambiaCliente(1, Privato);
  e = Crea("MP01");
  Verifica(e, Privato, {.modalita = "MP01"});
  EXPECT_TRUE(Valori(e.xml, "IBAN").empty());
  ASSERT_EQ(e.avvisi.size(), 1u);
  EXPECT_NE(e.avvisi.front().find("erano per un altro cliente o un altro documento"), std::string::npos);

  // ... then a public administration; the user writes a reason for this document.
  CambiaCliente(1, Comune);
  e = Crea("MP02", [](TFormDocXml& w) { w.Ed_Causale.Text = "Intervento del 12 marzo"; });
  Verifica(e, Comune, {.causale = "Intervento del 12 marzo", .modalita = "MP02"});

  // Opened again unchanged: everything as kept, nothing to say.
  Apri(1);
  e = Crea("");
  Verifica(e, Comune, {.causale = "Intervento del 12 marzo", .modalita = "MP02"});
  EXPECT_TRUE(e.avvisi.empty());

  // A line added: the rows are made again for the new total, the method and the reason stay.
  CambiaRighe(1, [&] { Accoda({"Trasferta", 1, 80}); });
  e = Crea("");
  Verifica(e, Comune, {.causale = "Intervento del 12 marzo", .modalita = "MP02"});
  ASSERT_EQ(e.avvisi.size(), 1u);
  EXPECT_NE(e.avvisi.front().find("ricalcolati dal documento"), std::string::npos);

  // A price changed and three instalments instead of one.
  CambiaRighe(1, [] {
    ListaRigheDoc.PrimaRigaDoc->Riga.Prezzo = 175.5;
    TestataDoc.CodiceScadenze = 3;
  });
  e = Crea("");
  Verifica(e, Comune, {.causale = "Intervento del 12 marzo", .modalita = "MP02"});

  // A line removed.
  CambiaRighe(1, [] {
    RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc;
    ListaRigheDoc.PrimaRigaDoc = r->Psucc;
    ListaRigheDoc.PrimaRigaDoc->Pprec = nullptr;
    delete r;
  });
  e = Crea("");
  Verifica(e, Comune, {.causale = "Intervento del 12 marzo", .modalita = "MP02"});

  // Back to a firm: the administration's code and reason are gone.
  CambiaCliente(1, AltraAzienda);
  e = Crea("MP08");
  Verifica(e, AltraAzienda, {.modalita = "MP08"});
  EXPECT_EQ(file, 8);
}

// The last invoice is deleted and its number given to another document: nothing the deleted one
// kept reaches the new one's file.
TEST_F(GiorniFatturaXmlTest, ADeletedInvoicesKeptDataNeverReachTheNextOfItsNumber) {
  NuovaFattura(1, Azienda, kUnaRiga);
  Verifica(Crea("MP05"), Azienda, {.modalita = "MP05"});
  NuovaFattura(2, Comune, {{"Manutenzione", 1, 1200}, {"Ricambi", 3, 45.5}}, 3);
  Esito e = Crea("MP08", [](TFormDocXml& w) {
    w.Cb_TipDoc4.ItemIndex = w.Cb_TipDoc4.Items.IndexOf("TD05    nota di debito");
    w.Ed_Causale.Text = "Contratto 7/2025";
  });
  ASSERT_EQ(Valori(e.xml, "TipoDocumento"), std::vector<std::string>{"TD05"});
  Verifica(e, Comune, {.tipo = "TD05", .causale = "Contratto 7/2025", .modalita = "MP08"});

  struct Caso {
    std::string nome;
    int cliente;
    std::vector<Riga> righe;
  };
  const Caso casi[] = {
      {"a un privato", Privato, {{"Riparazione", 1, 80}}},
      {"a un'altra azienda", AltraAzienda, {{"Fornitura", 4, 12.5}}},
      {"allo stesso cliente", AltraAzienda, {{"Fornitura", 1, 12.5}}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    ASSERT_TRUE(CancellaDocumenti(2, 2));
    ASSERT_TRUE(LeggiProssimoNumero());
    ASSERT_EQ(DocAttivo.NumDocAttivo, 2);
    NuovaFattura(2, c.cliente, c.righe);
    e = Crea("MP01");
    Verifica(e, c.cliente, {.modalita = "MP01"});
    // The next opening keeps what was chosen for this one, whatever the user types now.
    Apri(2);
    Verifica(Crea("", [](TFormDocXml& w) { w.Ed_Causale.Text = "Consegna urgente"; }), c.cliente,
             {.causale = "Consegna urgente", .modalita = "MP01"});
  }
}

// "Parametri" pressed in the window of a debit note with its reason, and in a public
// administration's window: the next invoices keep the sender and the payment method, not that
// document's type and reason nor that client's recipient.
TEST_F(GiorniFatturaXmlTest, ParametersKeepTheSenderAndDefaultsNotOneDocument) {
  NuovaFattura(1, Azienda, kUnaRiga);
  Esito e = Crea(
      "MP05",
      [](TFormDocXml& w) {
        w.Cb_TipDoc4.ItemIndex = w.Cb_TipDoc4.Items.IndexOf("TD05    nota di debito");
        w.Ed_Causale.Text = "Interessi di mora";
      },
      true);
  Verifica(e, Azienda, {.tipo = "TD05", .causale = "Interessi di mora", .modalita = "MP05"});

  const struct {
    int cliente;
    bool nota;
    bool parametri;
    const char* tipo;
  } casi[] = {
      {Privato, false, false, "TD01"}, {Comune, false, true, "TD01"}, {AltraAzienda, false, false, "TD01"},
      {Privato, true, true, "TD04"},   {Azienda, false, false, "TD01"}, {Comune, false, false, "TD01"},
  };
  int numero = 1;
  for (const auto& c : casi) {
    ++numero;
    SCOPED_TRACE(numero);
    NuovaFattura(numero, c.cliente, {{"Articolo", 3, 19.9}}, numero % 2 ? 3 : 0, c.nota);
    // The method kept with "Parametri" fills the rows; the user chooses nothing.
    Verifica(Crea("", {}, c.parametri), c.cliente, {.tipo = c.tipo, .modalita = "MP05"});
  }
}

// Kept data written by an earlier version name no client: they are this document's when the
// recipient they keep is what its client gives now, and another document's otherwise.
TEST_F(GiorniFatturaXmlTest, KeptDataOfAnEarlierVersionAreComparedWithTheClient) {
  NuovaFattura(1, Azienda, kUnaRiga);
  Verifica(Crea("MP05", [](TFormDocXml& w) { w.Ed_Causale.Text = "Ordine 5"; }), Azienda,
           {.causale = "Ordine 5", .modalita = "MP05"});
  // The same fields as an earlier version kept them, without what they were kept for.
  auto precedente = [this] { DatiDiVersionePrecedente(); };
  precedente();
  Apri(1);
  Esito e = Crea("");
  Verifica(e, Azienda, {.causale = "Ordine 5", .modalita = "MP05"});
  EXPECT_TRUE(e.avvisi.empty());
  // The document changed since: its rows made again, the method kept.
  precedente();
  CambiaRighe(1, [&] { Accoda({"Trasferta", 1, 80}); });
  e = Crea("");
  Verifica(e, Azienda, {.causale = "Ordine 5", .modalita = "MP05"});
  EXPECT_EQ(e.avvisi.size(), 1u);
  // Another client's code: nothing of it is used.
  precedente();
  CambiaCliente(1, AltraAzienda);
  e = Crea("MP01");
  Verifica(e, AltraAzienda, {.modalita = "MP01"});
  EXPECT_EQ(e.avvisi.size(), 1u);
}

// The print window's batch in automatic mode: the documents the user never sees take the method
// chosen for the batch (in the first window, with "Parametri", or in the document's own kept data);
// with none chosen anywhere their files say so, and never carry a method nobody chose.
TEST_F(GiorniFatturaXmlTest, AnAutomaticBatchTakesTheMethodTheUserChose) {
  struct Caso {
    std::string nome;
    std::string primaFinestra;  // chosen in the first window
    std::string parametri;      // kept with "Parametri" before the batch
    std::string attesa;         // what the unseen documents carry but the third; none: an error line
  };
  const Caso casi[] = {
      {"scelta nella prima finestra", "MP12", "", "MP12"},
      {"scelta nella prima finestra e nei parametri", "MP12", "MP09", "MP12"},
      {"conservata con Parametri", "", "MP09", "MP09"},
      {"mai scelta", "", "", ""},
  };
  const int clienti[] = {Azienda, Privato, Comune, AltraAzienda};
  int base = 0;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    NuovaFattura(base + 1, Azienda, kUnaRiga);
    NuovaFattura(base + 2, Privato, {{"Riparazione", 1, 80}}, 3);
    NuovaFattura(base + 3, Comune, {{"Manutenzione", 1, 1200}});
    NuovaFattura(base + 4, AltraAzienda, {{"Fornitura", 4, 12.5}}, 3);
    // The third was made alone before, with a method of its own.
    Apri(base + 3);
    Verifica(Crea("", [](TFormDocXml& w) { w.StringGrid_242.Cells(2, 1) = "MP03"; }), Comune, {.modalita = "MP03"});
    // The method kept with "Parametri", or the list left at its starting item.
    TFormDocXml p;
    CaricaParametriXml(p, PercorsoParametriXml());
    SvuotaGriglia(p.StringGrid_242);
    const std::string voce = c.parametri.empty() ? "MP15" : c.parametri;
    for (int i = 0; i < p.Cb_CondPag6.Items.Count(); ++i)
      if (p.Cb_CondPag6.Items[i].rfind(voce, 0) == 0) p.Cb_CondPag6.ItemIndex = i;
    ASSERT_EQ(CodiceVoceXml(p.Cb_CondPag6, 4), voce);
    ASSERT_TRUE(SalvaParametriXml(p, PercorsoParametriXml()));
    // The batch, as the print window runs it: the first window, then the others unseen.
    AzzeraCreaTuttiXml();
    const std::string prima = c.primaFinestra;
    qortest::Script<TFormDocXml>([prima](TFormDocXml& w) {
      TStringGrid& g = w.StringGrid_242;
      for (int r = 1; r < g.RowCount; ++r)
        if (TestoNonVuoto(g.Cells(6, r))) g.Cells(2, r) = prima;
      w.CheckBox_Tutti.Checked = true;
      w.BitBtn1.Click();
      w.BitBtn2.Click();
    });
    const size_t finestre = ModalDriver::ShownOf("TFormDocXml").size();
    for (int n = 1; n <= 4; ++n) {
      SCOPED_TRACE(n);
      Apri(base + n);
      ApriDocumentoXml(true);
      if (n == 1) continue;
      Esito e;
      e.xml = ReadFileBytes(PercorsoFile());
      const int errori = NumErroriXml();
      for (int k = 0; k < errori; ++k) e.errori.push_back("errore");
      e.nessunErrore = errori == 0;
      const std::string attesa = n == 3 ? "MP03" : c.attesa;
      Verifica(e, clienti[n - 1], {.modalita = attesa, .pulito = !attesa.empty()});
      if (attesa.empty()) {
        EXPECT_GT(errori, 0);
        EXPECT_TRUE(Valori(e.xml, "ModalitaPagamento").empty()) << Utf8ToCp1252(e.xml);
      }
    }
    EXPECT_EQ(ModalDriver::ShownOf("TFormDocXml").size(), finestre + 1);
    base += 10;
  }
}

// Two runs of the program over the same folders, each a process of its own: what one kept on disk
// is read by the next as by this one.
TEST_F(GiorniFatturaXmlTest, KeptDataReadByALaterRunOfTheProgram) {
  // Each run makes its step and a file; its exit code is the file's number of error lines.
  auto esecuzione = [&](const std::function<void()>& passo, const std::string& scegli) {
    return qortest::EsitoInFiglio([&] {
      NuovaEsecuzione();
      passo();
      Crea(scegli);
      return NumErroriXml();
    });
  };
  struct Passo {
    std::string nome;
    std::function<void()> passo;
    std::string scegli;
    int cliente;
    std::string modalita;
  };
  const Passo passi[] = {
      {"nuova fattura", [&] { NuovaFattura(1, Azienda, kUnaRiga); }, "MP05", Azienda, "MP05"},
      {"una riga in più", [&] { CambiaRighe(1, [&] { Accoda({"Trasferta", 1, 80}); }); }, "", Azienda, "MP05"},
      {"tre rate", [&] { CambiaRighe(1, [] { TestataDoc.CodiceScadenze = 3; }); }, "", Azienda, "MP05"},
      {"un altro cliente", [&] { CambiaCliente(1, Comune); }, "MP02", Comune, "MP02"},
      {"cancellata e rifatta", [&] {
         ASSERT_TRUE(CancellaDocumenti(1, 1));
         NuovaFattura(1, Privato, {{"Riparazione", 1, 80}});
       }, "MP01", Privato, "MP01"},
  };
  for (const Passo& p : passi) {
    SCOPED_TRACE(p.nome);
    ASSERT_EQ(esecuzione(p.passo, p.scegli), 0);
    // This run reads what the other left.
    Apri(1);
    Esito e;
    e.xml = ReadFileBytes(PercorsoFile());
    e.nessunErrore = true;
    Verifica(e, p.cliente, {.modalita = p.modalita});
  }
}

// Two stations on one data folder, each a process of its own. This one runs from before; the other
// changes a client's recipient code in the shared archive and makes its own file with it. This
// station's files, of an earlier invoice made again, of a new one and of a batch (seen and unseen),
// carry the code the archive holds now; a code the user typed in a document's own window stays.
TEST_F(GiorniFatturaXmlTest, ARecipientCodeChangedAtAnotherStationReachesThisStationsFiles) {
  ASSERT_TRUE(qortest::ApriRete(2, 3));
  NuovaFattura(1, Azienda, kUnaRiga);
  Verifica(Crea("MP05"), Azienda, {.modalita = "MP05"});
  NuovaFattura(2, Azienda, {{"Sopralluogo", 1, 60}});
  Verifica(Crea("MP05", [](TFormDocXml& w) { w.Ed_CodUf1.Text = "ABCDEF7"; }), Azienda,
           {.modalita = "MP05", .codice = "ABCDEF7"});
  // The other station: its own memory, loaded as this one's was; its next file takes its change.
  auto altra = [&](const std::string& codice, int numero) {
    const pid_t p = qortest::AvviaPostazione(3, [&] {
      CambiaCodiceCliente(Azienda, codice);
      NuovaFattura(numero, Azienda, {{"Verifica impianto", 2, 45}});
      Verifica(Crea("MP05"), Azienda, {.modalita = "MP05", .codice = codice});
      return ::testing::Test::HasFailure() ? 1 : 0;
    });
    ASSERT_EQ(qortest::EsitoFiglio(p), 0) << codice;
  };
  altra("W7YVJK9", 10);
  // This station, running since before: the earlier invoice made again, a new one.
  Apri(1);
  Verifica(Crea(""), Azienda, {.modalita = "MP05", .codice = "W7YVJK9"});
  NuovaFattura(3, Azienda, {{"Ricambi", 3, 21}});
  Verifica(Crea("MP05"), Azienda, {.modalita = "MP05", .codice = "W7YVJK9"});
  // Changed again: the batch reaches each document with the code of that moment.
  altra("X2LQ8TB", 11);
  Lotto({1, 3}, Azienda, {.modalita = "MP05", .codice = "X2LQ8TB"});
  Apri(2);
  Verifica(Crea(""), Azienda, {.modalita = "MP05", .codice = "ABCDEF7"});
  qortest::ChiudiRete();
}

// "Parametri" pressed in an exempt invoice's window with "Bollo virtuale" ticked: the stamp duty is
// proposed to the next documents that owe it (exempt amounts above the threshold, a stamp-duty
// charge), never to one taxed only. A tick set in a document's own window is written and kept.
TEST_F(GiorniFatturaXmlTest, TheStampDutyKeptWithParametersGoesOnlyWhereItMayBeDue) {
  NuovaFattura(1, Privato, {{"Visita specialistica", 1, 150, kEsenteArt10}});
  Esito e = Crea(
      "MP01",
      [](TFormDocXml& w) {
        w.CheckBox_BolVirt.Checked = true;
        w.Ed_21162.Text = "2,00";
      },
      true);
  Verifica(e, Privato, {.modalita = "MP01"});
  EXPECT_EQ(Valori(e.xml, "ImportoBollo"), std::vector<std::string>{"2.00"});
  const struct {
    const char* nome;
    int cliente;
    std::vector<Riga> righe;
    double bolli;
    bool dovuto;
  } casi[] = {
      {"al 22%", AltraAzienda, {{"Fornitura", 4, 12.5}}, 0, false},
      {"esente", AltroPrivato, {{"Visita di controllo", 1, 80, kEsenteArt10}}, 0, true},
      {"al 22% con una riga esente", Azienda, {{"Fornitura", 1, 50}, {"Visita", 1, 80, kEsenteArt10}}, 0, true},
      {"al 22% con le spese di bollo", Azienda, {{"Fornitura", 1, 100}}, 2, true},
      {"al 22% per un privato", Privato, {{"Riparazione", 1, 80}}, 0, false},
  };
  int numero = 1;
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    NuovaFattura(++numero, c.cliente, c.righe);
    if (c.bolli != 0) CambiaRighe(numero, [&] { TestataDoc.SpeseBolli = c.bolli; });
    e = Crea("");
    Verifica(e, c.cliente, {.modalita = "MP01"});
    EXPECT_EQ(Valori(e.xml, "ImportoBollo"), c.dovuto ? std::vector<std::string>{"2.00"} : std::vector<std::string>{})
        << Utf8ToCp1252(e.xml);
  }
  // The user ticks it in the window of a taxed invoice: written, and again at the next opening.
  Apri(2);
  e = Crea("", [](TFormDocXml& w) { w.CheckBox_BolVirt.Checked = true; });
  Verifica(e, AltraAzienda, {.modalita = "MP01"});
  EXPECT_EQ(Valori(e.xml, "ImportoBollo"), std::vector<std::string>{"2.00"});
  Apri(2);
  EXPECT_EQ(Valori(Crea("").xml, "ImportoBollo"), std::vector<std::string>{"2.00"});
}

// A credit typed as negative lines without the credit-note flag, TD04 chosen in its window: the
// file made again keeps TD04 while the document is unchanged. The flag, set or cleared, decides.
TEST_F(GiorniFatturaXmlTest, ACreditNoteTypeChosenForADocumentStaysWhileItIsUnchanged) {
  NuovaFattura(1, Azienda, {{"Reso merce difettosa", -1, 78}});
  ASSERT_NEAR(TestataDoc.TotaleDocumento, -95.16, 0.001);
  Esito e = Crea("MP05", [](TFormDocXml& w) {
    w.Cb_TipDoc4.ItemIndex = w.Cb_TipDoc4.Items.IndexOf("TD04    nota di credito");
  });
  Verifica(e, Azienda, {.tipo = "TD04", .modalita = "MP05"});
  Apri(1);
  e = Crea("");
  Verifica(e, Azienda, {.tipo = "TD04", .modalita = "MP05"});
  EXPECT_TRUE(e.avvisi.empty());
  // The flag set: a credit note; cleared again: an invoice.
  CambiaRighe(1, [] { TestataDoc.NotaCredito = 1; });
  Verifica(Crea(""), Azienda, {.tipo = "TD04", .modalita = "MP05"});
  CambiaRighe(1, [] { TestataDoc.NotaCredito = 0; });
  Verifica(Crea(""), Azienda, {.tipo = "TD01", .modalita = "MP05"});
  // TD04 chosen again, then a line changed: the document is no longer the one it was chosen for.
  Verifica(Crea("", [](TFormDocXml& w) {
             w.Cb_TipDoc4.ItemIndex = w.Cb_TipDoc4.Items.IndexOf("TD04    nota di credito");
           }),
           Azienda, {.tipo = "TD04", .modalita = "MP05"});
  CambiaRighe(1, [] { ListaRigheDoc.PrimaRigaDoc->Riga.Prezzo = 80; });
  Verifica(Crea(""), Azienda, {.tipo = "TD01", .modalita = "MP05"});
}

// Kept data that outlive their document reach no other: an earlier version's ".ddx" of a private
// person left by that version's deletion, for the next private person given the number; a current
// one that a restore kept (or an earlier station's deletion left) for the next document of that
// client and number, with other lines or the same. Where the document cannot be told (kept data
// without its identity) a changed document takes nothing either; an unchanged one takes them.
TEST_F(GiorniFatturaXmlTest, KeptDataThatOutliveTheirDocumentReachNoOther) {
  auto td05 = [](const std::string& causale) {
    return [causale](TFormDocXml& w) {
      w.Cb_TipDoc4.ItemIndex = w.Cb_TipDoc4.Items.IndexOf("TD05    nota di debito");
      w.Ed_Causale.Text = causale;
    };
  };
  // Deleted by a station that leaves the ".ddx", or restored around it.
  auto cancellaLasciandoIDati = [&](int numero) {
    const std::string ddx = PercorsoDatiDocXml();
    const std::string tenuti = ReadFileBytes(ddx);
    ASSERT_FALSE(tenuti.empty());
    ASSERT_TRUE(CancellaDocumenti(numero, numero));
    qortest::WriteFileBytes(ddx, tenuti);
  };
  auto nonUsati = [](const Esito& e, const std::string& motivo) {
    ASSERT_EQ(e.avvisi.size(), 1u);
    EXPECT_NE(e.avvisi.front().find(motivo), std::string::npos) << e.avvisi.front();
  };

  SCOPED_TRACE("versione precedente, un altro privato");
  NuovaFattura(1, Privato, {{"Riparazione caldaia", 1, 120}});
  Verifica(Crea("MP01", td05("Intervento urgente")), Privato, {.tipo = "TD05", .causale = "Intervento urgente", .modalita = "MP01"});
  DatiDiVersionePrecedente();
  cancellaLasciandoIDati(1);
  NuovaFattura(1, AltroPrivato, {{"Manutenzione", 1, 90}});
  Esito e = Crea("MP05");
  Verifica(e, AltroPrivato, {.modalita = "MP05"});
  nonUsati(e, "versione precedente");

  const struct {
    const char* nome;
    std::vector<Riga> righe;
  } casi[] = {{"altre righe", {{"Fornitura", 4, 12.5}}}, {"le stesse righe", kUnaRiga}};
  int numero = 1;
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    ++numero;
    NuovaFattura(numero, AltraAzienda, kUnaRiga);
    Verifica(Crea("MP08", td05("Contratto 9/2025")), AltraAzienda,
             {.tipo = "TD05", .causale = "Contratto 9/2025", .modalita = "MP08"});
    cancellaLasciandoIDati(numero);
    NuovaFattura(numero, AltraAzienda, c.righe);
    e = Crea("MP01");
    Verifica(e, AltraAzienda, {.modalita = "MP01"});
    nonUsati(e, "erano per un altro cliente o un altro documento");
    // Its own kept data from now on.
    Apri(numero);
    e = Crea("");
    Verifica(e, AltraAzienda, {.modalita = "MP01"});
    EXPECT_TRUE(e.avvisi.empty());
  }

  SCOPED_TRACE("senza identità del documento");
  NuovaFattura(5, Comune, kUnaRiga);
  Verifica(Crea("MP02", td05("Lavori 2025")), Comune, {.tipo = "TD05", .causale = "Lavori 2025", .modalita = "MP02"});
  DatiSenzaIdentita();
  Apri(5);
  Verifica(Crea(""), Comune, {.tipo = "TD05", .causale = "Lavori 2025", .modalita = "MP02"});
  DatiSenzaIdentita();
  CambiaRighe(5, [&] { Accoda({"Trasferta", 1, 80}); });
  e = Crea("MP02");
  Verifica(e, Comune, {.modalita = "MP02"});
  nonUsati(e, "non risultano di questo documento");
}

// "Parametri" pressed in an exempt invoice's window with "Bollo virtuale" ticked and 2,00: the tick
// is proposed only where stamp duty is due, that is where the amounts at 0% with a nature, as the
// file's VAT summaries give them (lines, transport, after discounts), exceed 77.47 euro. A tick the
// user sets again in a document's own window is written and kept.
TEST_F(GiorniFatturaXmlTest, TheStampDutyIsProposedOnlyAboveItsThreshold) {
  NuovaFattura(1, Privato, {{"Visita specialistica", 1, 150, kEsenteArt10}});
  Verifica(Crea(
               "MP01",
               [](TFormDocXml& w) {
                 w.CheckBox_BolVirt.Checked = true;
                 w.Ed_21162.Text = "2,00";
               },
               true),
           Privato, {.modalita = "MP01"});
  const struct {
    const char* nome;
    std::vector<Riga> righe;
    std::function<void()> correggi;  // then, in the saved document
    double esente;                   // what its summaries give at 0% with a nature
    bool bollo;
  } casi[] = {
      {"esente 50.00", {{"Visita di controllo", 1, 50, kEsenteArt10}}, {}, 50, false},
      {"esente 150.00", {{"Visita specialistica", 1, 150, kEsenteArt10}}, {}, 150, true},
      {"100.00 al 22% e 50.00 esente", {{"Fornitura", 1, 100}, {"Visita", 1, 50, kEsenteArt10}}, {}, 50, false},
      {"esente 77.47", {{"Visita", 1, 77.47, kEsenteArt10}}, {}, 77.47, false},
      {"esente 77.48", {{"Visita", 1, 77.48, kEsenteArt10}}, {}, 77.48, true},
      {"due righe esenti da 40.00", {{"Visita", 1, 40, kEsenteArt10}, {"Esame", 1, 40, kEsenteArt10}}, {}, 80, true},
      {"esente 60.00 e trasporto esente 20.00",
       {{"Visita", 1, 60, kEsenteArt10}},
       [] {
         TestataDoc.SpeseTrasporto = 20;
         TestataDoc.IvaTrasporto = kEsenteArt10;
       },
       80, true},
      {"esente 100.00 scontato del 25%", {{"Visita", 1, 100, kEsenteArt10}},
       [] { ListaRigheDoc.PrimaRigaDoc->Riga.Sconto1 = 25; }, 75, false},
  };
  int numero = 1, cinquanta = 0;
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    NuovaFattura(++numero, Privato, c.righe);
    if (c.correggi) CambiaRighe(numero, c.correggi);
    if (std::string(c.nome) == "esente 50.00") cinquanta = numero;
    EXPECT_NEAR(ImportoSoggettoABollo(), c.esente, 0.001);
    const Esito e = Crea("");
    Verifica(e, Privato, {.modalita = "MP01"});
    EXPECT_TRUE(e.nessunErrore);
    EXPECT_EQ(e.bolloProposto, c.bollo);
    EXPECT_EQ(Valori(e.xml, "ImportoBollo"), c.bollo ? std::vector<std::string>{"2.00"} : std::vector<std::string>{})
        << Utf8ToCp1252(e.xml);
    EXPECT_EQ(Valori(e.xml, "BolloVirtuale"), c.bollo ? std::vector<std::string>{"SI"} : std::vector<std::string>{});
  }
  // The user ticks it again in the 50.00 invoice's window: written, and there at the next opening.
  SCOPED_TRACE("spuntato dall'utente");
  Apri(cinquanta);
  Esito e = Crea("", [](TFormDocXml& w) { w.CheckBox_BolVirt.Checked = true; });
  Verifica(e, Privato, {.modalita = "MP01"});
  EXPECT_EQ(Valori(e.xml, "ImportoBollo"), std::vector<std::string>{"2.00"});
  Apri(cinquanta);
  e = Crea("");
  Verifica(e, Privato, {.modalita = "MP01"});
  EXPECT_TRUE(e.bolloProposto);
  EXPECT_EQ(Valori(e.xml, "ImportoBollo"), std::vector<std::string>{"2.00"});
}

// The notice of a VAT number or tax code the client's record no longer holds; empty when none.
std::string AvvisoNumeri(const std::vector<std::string>& righe) {
  for (const std::string& l : righe)
    if (l.find("non ha i dati fiscali che") != std::string::npos) return l;
  return "";
}

// The client's VAT number is corrected in the clients archive (02123450401 to 03888110404, its
// recipient code J5TF8MA to J5TF8MB), then the invoice's file is made again: at this station, at a
// station running from before the other station's correction (the window opened after it, or
// already open), and in a batch right after it. Each file carries the new code and the document's
// VAT number, as the document was issued, and the window's error page (the batch at its end) says
// that the two numbers differ, naming both and the document. A client whose numbers did not
// change gets no notice.
TEST_F(GiorniFatturaXmlTest, AVatNumberTheClientNoLongerHasIsToldWhereverTheFileIsMade) {
  ASSERT_TRUE(qortest::ApriRete(2, 3));
  const std::string vecchia = "02123450401", nuova = "03888110404";
  auto correggi = [&] { CambiaCampiCliente(Trasporti, {{9, nuova}, {52, "J5TF8MB"}}); };
  // The correction made by the other station, a process of its own.
  auto altraPostazione = [&] {
    const pid_t p = qortest::AvviaPostazione(3, [&] {
      correggi();
      return ::testing::Test::HasFailure() ? 1 : 0;
    });
    ASSERT_EQ(qortest::EsitoFiglio(p), 0);
  };
  // The file of the current document, checked; its notice for the client's numbers.
  auto verifica = [&](const Esito& e, int cliente, const std::string& codice) {
    Verifica(e, cliente, {.modalita = "MP05", .codice = codice});
    EXPECT_TRUE(e.nessunErrore);
    const auto id = Valori(e.xml, "IdCodice");
    EXPECT_FALSE(id.empty());
    if (!id.empty()) EXPECT_EQ(id.back(), TogliSpazi(TestataDoc.PartitaIva)) << "the document's own VAT number";
    return AvvisoNumeri(e.pagina);
  };
  auto detto = [&](const std::string& avviso) {
    EXPECT_NE(avviso.find("N." + LeggiNumeroDocumento() + " del 15/03/2025"), std::string::npos) << avviso;
    EXPECT_NE(avviso.find("Partita IVA " + vecchia + " nel documento, " + nuova + " nell'archivio"), std::string::npos)
        << avviso;
    EXPECT_NE(avviso.find("Gialli Trasporti S.r.l."), std::string::npos) << avviso;
    // How: the header's numbers take no typing until the box is ticked.
    EXPECT_NE(avviso.find("dopo aver spuntato \"Modifica dati Cliente\""), std::string::npos) << avviso;
  };
  NuovaFattura(1, Trasporti, kUnaRiga);
  NuovaFattura(2, Trasporti, {{"Trasporto merci", 1, 300}});
  NuovaFattura(3, Azienda, kUnaRiga);

  const struct {
    const char* nome;
    std::function<void()> prima;                   // the correction before the window opens
    std::function<void(TFormDocXml&)> aFinestra;  // ... or while it is open
    const char* codice;                            // the recipient code of the file
  } strade[] = {
      {"a questa postazione", [&] { correggi(); }, {}, "J5TF8MB"},
      {"a un'altra postazione", [&] { altraPostazione(); }, {}, "J5TF8MB"},
      // The window's code was proposed from the client as it opened: the file follows the record,
      // and the window says so before writing it.
      {"a un'altra postazione, a finestra aperta", {}, [&](TFormDocXml&) { altraPostazione(); }, "J5TF8MB"},
  };
  for (const auto& s : strade) {
    SCOPED_TRACE(s.nome);
    // The client as it was: no notice.
    CambiaCampiCliente(Trasporti, {{9, vecchia}, {52, "J5TF8MA"}});
    Apri(1);
    Esito e = Crea("MP05");
    EXPECT_EQ(verifica(e, Trasporti, "J5TF8MA"), "");
    EXPECT_TRUE(e.avvisi.empty());
    if (s.prima) s.prima();
    Apri(1);
    e = Crea("", s.aFinestra);
    const std::string avviso = verifica(e, Trasporti, s.codice);
    detto(avviso);
    // Opened after the correction, the window says it at once too; corrected while it is open,
    // the window says that the recipient code changed, and the numbers on its error page.
    if (s.prima) {
      EXPECT_EQ(e.avvisi.size(), 1u);
      if (!e.avvisi.empty()) EXPECT_NE(e.avvisi.front().find(avviso), std::string::npos) << e.avvisi.front();
    } else {
      ASSERT_EQ(e.avvisi.size(), 1u);
      EXPECT_NE(e.avvisi.front().find("era J5TF8MA, ora è J5TF8MB"), std::string::npos) << e.avvisi.front();
    }
    // Another client's invoice: nothing to say.
    Apri(3);
    e = Crea("MP05");
    EXPECT_EQ(verifica(e, Azienda, ""), "");
    EXPECT_TRUE(e.avvisi.empty());
  }

  SCOPED_TRACE("in un lotto");
  CambiaCampiCliente(Trasporti, {{9, vecchia}, {52, "J5TF8MA"}});
  altraPostazione();
  AzzeraCreaTuttiXml();
  qortest::Script<TFormDocXml>([](TFormDocXml& w) {
    w.CheckBox_Tutti.Checked = true;
    w.BitBtn1.Click();
    w.BitBtn2.Click();
  });
  std::vector<std::string> attesi;
  for (int n : {1, 3, 2}) {
    SCOPED_TRACE(n);
    Apri(n);
    ApriDocumentoXml(true);
    Esito e;
    e.xml = ReadFileBytes(PercorsoFile());
    e.nessunErrore = NumErroriXml() == 0;
    const bool trasporti = n != 3;
    verifica(e, trasporti ? Trasporti : Azienda, trasporti ? "J5TF8MB" : "");
    if (trasporti) attesi.push_back("N." + LeggiNumeroDocumento() + " del ");
  }
  EXPECT_EQ(ModalDriver::PendingScripts(), 0);
  // What the batch shows at its end: one notice for each of the client's two documents.
  const std::vector<std::string> avvisi = AvvisiDocumentiXml();
  ASSERT_EQ(avvisi.size(), 2u);
  for (size_t i = 0; i < avvisi.size(); ++i) {
    EXPECT_NE(avvisi[i].find(attesi[i]), std::string::npos) << avvisi[i];
    EXPECT_NE(avvisi[i].find(vecchia + " nel documento, " + nuova), std::string::npos) << avvisi[i];
  }
  // The next batch starts with none.
  AzzeraCreaTuttiXml();
  EXPECT_TRUE(AvvisiDocumentiXml().empty());
  qortest::ChiudiRete();
}

// A private client's tax code corrected in the archive: the notice names both codes; cleared in the
// archive, it says "nessuno".
TEST_F(GiorniFatturaXmlTest, ATaxCodeTheClientNoLongerHasIsToldToo) {
  NuovaFattura(1, AltroPrivato, {{"Riparazione", 1, 80}});
  const struct {
    const char* nome;
    std::string archivio;
    std::string atteso;  // "" for no notice
  } casi[] = {
      {"corretto", "NRELCU85B02D969H", "Codice Fiscale NRELCU85B02D969G nel documento, NRELCU85B02D969H nell'archivio"},
      {"tolto", "", "Codice Fiscale NRELCU85B02D969G nel documento, nessuno nell'archivio"},
      {"in minuscolo", "nrelcu85b02d969g", ""},
      {"com'era", "NRELCU85B02D969G", ""},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    CambiaCampiCliente(AltroPrivato, {{10, c.archivio}});
    Apri(1);
    const Esito e = Crea("MP01");
    Verifica(e, AltroPrivato, {.modalita = "MP01"});
    const std::string avviso = AvvisoNumeri(e.pagina);
    if (c.atteso.empty())
      EXPECT_EQ(avviso, "");
    else
      EXPECT_NE(avviso.find(c.atteso), std::string::npos) << avviso;
    const auto cf = Valori(e.xml, "CodiceFiscale");
    EXPECT_TRUE(!cf.empty() && cf.back() == "NRELCU85B02D969G") << "the document's own tax code";
  }
}

// The client's recipient code changed by another station, a process of its own, while this
// station's window is open: the file carries what the record holds when it is made ("0000000" for
// none), and the window tells before writing it; a code the user typed in the window stays.
TEST_F(GiorniFatturaXmlTest, ARecipientCodeChangedWhileTheWindowIsOpenIsTheOneTheFileCarries) {
  ASSERT_TRUE(qortest::ApriRete(2, 3));
  NuovaFattura(1, Azienda, kUnaRiga);
  const struct {
    const char* nome;
    std::string archivio;  // the code the other station saves
    std::string scritto;   // typed in this window first; none when empty
    std::string file;      // the code the file carries
    std::string avviso;    // what the window says; nothing when empty
  } casi[] = {
      {"invariato", "M5UXCR1", "", "M5UXCR1", ""},
      {"un nuovo codice", "N8LZ4RW", "", "N8LZ4RW", "era M5UXCR1, ora è N8LZ4RW. Il file riporta N8LZ4RW."},
      {"il codice tolto", "", "", "0000000", "era M5UXCR1, ora è nessuno. Il file riporta 0000000."},
      {"un codice scritto nella finestra", "N8LZ4RW", "D2WQ5HB", "D2WQ5HB",
       "era M5UXCR1, ora è N8LZ4RW. Il file riporta quello scritto nella finestra: D2WQ5HB."},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    CambiaCodiceCliente(Azienda, "M5UXCR1");
    CancellaFile(PercorsoDatiDocXml());
    Apri(1);
    const Esito e = Crea("MP05", [&](TFormDocXml& w) {
      if (!c.scritto.empty()) w.Ed_CodUf1.Text = c.scritto;
      const pid_t p = qortest::AvviaPostazione(3, [&] {
        CambiaCodiceCliente(Azienda, c.archivio);
        return ::testing::Test::HasFailure() ? 1 : 0;
      });
      ASSERT_EQ(qortest::EsitoFiglio(p), 0);
    });
    Verifica(e, Azienda, {.modalita = "MP05", .codice = c.file});
    EXPECT_TRUE(e.nessunErrore);
    if (c.avviso.empty()) {
      EXPECT_TRUE(e.avvisi.empty()) << e.avvisi.front();
      continue;
    }
    ASSERT_EQ(e.avvisi.size(), 1u);
    EXPECT_NE(e.avvisi.front().find("Il codice destinatario di Bianchi Forniture S.r.l. è cambiato nell'archivio "
                                    "Clienti dopo l'apertura della finestra: " + c.avviso),
              std::string::npos)
        << e.avvisi.front();
    // Said on the error page too, and not again at the next opening: the window proposes the code
    // the record holds now.
    bool inPagina = false;
    for (const std::string& l : e.pagina) inPagina |= l.find(c.avviso) != std::string::npos;
    EXPECT_TRUE(inPagina);
    Apri(1);
    const Esito dopo = Crea("");
    Verifica(dopo, Azienda, {.modalita = "MP05", .codice = c.file});
    EXPECT_TRUE(dopo.avvisi.empty()) << dopo.avvisi.front();
  }
  qortest::ChiudiRete();
}

// "Bollo virtuale" proposed by the program follows the amounts of the document as it is whenever
// its file is made; the user's own tick, set or cleared in the window, stays through changes of the
// amounts.
TEST_F(GiorniFatturaXmlTest, AProposedStampFollowsTheAmountsAndTheUsersOwnTickStays) {
  // The stamp duty kept with "Parametri": proposed where it may be owed.
  NuovaFattura(1, Privato, {{"Visita specialistica", 1, 150, kEsenteArt10}});
  Crea("MP01", [](TFormDocXml& w) { w.Ed_21162.Text = "2,00"; w.CheckBox_BolVirt.Checked = true; }, true);
  auto prezzo = [&](int numero, double p) { CambiaRighe(numero, [p] { ListaRigheDoc.PrimaRigaDoc->Riga.Prezzo = p; }); };
  const std::function<void(TFormDocXml&)> nessuno;
  const struct {
    const char* nome;
    double prima;                                   // the exempt amount of the first file
    std::function<void(TFormDocXml&)> finestra;     // what the user does in its window
    double dopo;                                    // the amount it is changed to
    bool bolloPrima, bolloDopo;
  } casi[] = {
      {"proposto, da 150.00 a 50.00", 150, nessuno, 50, true, false},
      {"proposto, da 50.00 a 150.00", 50, nessuno, 150, false, true},
      {"spuntato dall'utente a 50.00, poi 60.00", 50, [](TFormDocXml& w) { w.CheckBox_BolVirt.Checked = true; }, 60,
       true, true},
      {"tolto dall'utente a 150.00, poi 200.00", 150, [](TFormDocXml& w) { w.CheckBox_BolVirt.Checked = false; }, 200,
       false, false},
  };
  int numero = 1;
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    NuovaFattura(++numero, Privato, {{"Visita", 1, c.prima, kEsenteArt10}});
    const auto bollo = [](bool si) { return si ? std::vector<std::string>{"2.00"} : std::vector<std::string>{}; };
    Esito e = Crea("MP01", c.finestra);
    Verifica(e, Privato, {.modalita = "MP01"});
    EXPECT_EQ(Valori(e.xml, "ImportoBollo"), bollo(c.bolloPrima));
    prezzo(numero, c.dopo);
    e = Crea("");
    Verifica(e, Privato, {.modalita = "MP01"});
    EXPECT_EQ(e.bolloProposto, c.bolloDopo);
    EXPECT_EQ(Valori(e.xml, "ImportoBollo"), bollo(c.bolloDopo)) << Utf8ToCp1252(e.xml);
    // The payment rows made again are told; nothing is said of the stamp.
    for (const std::string& a : e.avvisi) EXPECT_EQ(a.find("Bollo"), std::string::npos) << a;
    // And back: the user's tick still stays, the proposal follows again.
    prezzo(numero, c.prima);
    e = Crea("");
    Verifica(e, Privato, {.modalita = "MP01"});
    EXPECT_EQ(Valori(e.xml, "ImportoBollo"), bollo(c.bolloPrima));
  }
}

// A ".ddx" of an earlier version, which cannot say who set "Bollo virtuale", holding the tick for a
// 50.00 exempt invoice: the tick stays (it may be the user's), and the user is told that the
// amounts do not call for it, in the window before the file is made and at the end of a batch,
// naming the document. Kept in the window, it is the user's from then on.
TEST_F(GiorniFatturaXmlTest, AStampTickOfAnEarlierVersionThatTheAmountsDoNotGiveIsTold) {
  NuovaFattura(1, Azienda, {{"Visita specialistica", 1, 150, kEsenteArt10}});
  Crea("MP05", [](TFormDocXml& w) { w.Ed_21162.Text = "2,00"; w.CheckBox_BolVirt.Checked = true; }, true);
  // The file as each layout of an earlier version left it, the tick set.
  const auto senzaOrigine = [&] {
    const std::string p = PercorsoDatiDocXml();
    std::vector<std::string> righe = qortest::SplitLines(ReadFileBytes(p));
    ASSERT_GT(righe.size(), 137u);
    righe[136].clear();
    qortest::WriteFileBytes(p, qortest::JoinLines(righe));
  };
  const struct {
    const char* nome;
    std::function<void()> versione;
  } casi[] = {
      {"senza i dati del documento", [&] { DatiDiVersionePrecedente(); }},
      {"senza l'identità del documento", [&] { senzaOrigine(); DatiSenzaIdentita(); }},
      {"con l'identità del documento", [&] { senzaOrigine(); }},
  };
  std::vector<int> numeri;
  int numero = 1;
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    NuovaFattura(++numero, Azienda, {{"Visita di controllo", 1, 50, kEsenteArt10}});
    numeri.push_back(numero);
    Crea("MP05", [](TFormDocXml& w) { w.CheckBox_BolVirt.Checked = true; });
    c.versione();
    RecDatiDocXml d;
    ASSERT_TRUE(LeggiDatiDocXml(PercorsoDatiDocXml(), d));
    ASSERT_EQ(d.OrigineBollo, 0);
  }
  // A batch over them: each written with its tick, each named at the end.
  Lotto(numeri, Azienda, {.modalita = "MP05"});
  const std::vector<std::string> avvisi = AvvisiDocumentiXml();
  ASSERT_EQ(avvisi.size(), numeri.size() - 1) << "the first is the batch's window";
  for (size_t i = 0; i < avvisi.size(); ++i) {
    Apri(numeri[i + 1]);
    EXPECT_EQ(ImportoSoggettoABollo(), 50);
    EXPECT_NE(avvisi[i].find("Documento N." + LeggiNumeroDocumento() + " del 15/03/2025: \"Bollo Virtuale\" è "
                                                                        "spuntato nei dati salvati da una versione "
                                                                        "precedente"),
              std::string::npos)
        << avvisi[i];
    EXPECT_EQ(Valori(ReadFileBytes(PercorsoFile()), "ImportoBollo"), std::vector<std::string>{"2.00"});
  }
  AzzeraCreaTuttiXml();
  for (size_t i = 0; i < numeri.size(); ++i) {
    SCOPED_TRACE(casi[i].nome);
    Apri(numeri[i]);
    casi[i].versione();
    // In the window: told as it opens and on the error page; the file keeps the tick.
    Esito e = Crea("");
    Verifica(e, Azienda, {.modalita = "MP05"});
    EXPECT_EQ(Valori(e.xml, "ImportoBollo"), std::vector<std::string>{"2.00"});
    ASSERT_EQ(e.avvisi.size(), 1u);
    EXPECT_NE(e.avvisi.front().find("ma gli importi del documento ora non lo richiedono"), std::string::npos)
        << e.avvisi.front();
    // Kept there, it is the user's: no word at the next opening.
    Apri(numeri[i]);
    e = Crea("");
    EXPECT_EQ(Valori(e.xml, "ImportoBollo"), std::vector<std::string>{"2.00"});
    EXPECT_TRUE(e.avvisi.empty()) << e.avvisi.front();
  }
  // The other way: an earlier version's file without the tick on a 150.00 exempt invoice.
  SCOPED_TRACE("senza spunta a 150.00");
  NuovaFattura(++numero, Azienda, {{"Visita specialistica", 1, 150, kEsenteArt10}});
  Crea("MP05", [](TFormDocXml& w) { w.CheckBox_BolVirt.Checked = false; });
  senzaOrigine();
  Apri(numero);
  const Esito e = Crea("");
  Verifica(e, Azienda, {.modalita = "MP05"});
  EXPECT_TRUE(Valori(e.xml, "ImportoBollo").empty());
  ASSERT_EQ(e.avvisi.size(), 1u);
  EXPECT_NE(e.avvisi.front().find("non è spuntato nei dati salvati da una versione precedente del programma, ma gli "
                                  "importi del documento ora lo richiedono"),
            std::string::npos)
      << e.avvisi.front();
}

// Units of measure whose signs the format's unit element cannot hold keep their meaning in the
// file: the schema and the exchange system's controls take it, with no warning.
TEST_F(GiorniFatturaXmlTest, UnitSignsReachTheFileAsTheSameUnits) {
  NuovaFattura(1, Azienda, {{"Posa pavimento", 12.5, 30}, {"Calcestruzzo", 2, 110}, {"Staffe", 10, 3},
                            {"Battiscopa", 4, 5}});
  CambiaRighe(1, [] {
    const char* unita[] = {"m²", "m³", "n°", "ml"};
    int i = 0;
    for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r && i < 4; r = r->Psucc) r->Riga.UnitaMisura = unita[i++];
  });
  const Esito e = Crea("MP05");
  Verifica(e, Azienda, {.modalita = "MP05"});
  EXPECT_TRUE(e.nessunErrore);
  for (const std::string& l : e.pagina) EXPECT_EQ(l.find("Carattere non ammesso"), std::string::npos) << l;
  EXPECT_EQ(Valori(e.xml, "UnitaMisura"), (std::vector<std::string>{"m2", "m3", "nr", "ml"}));
  // 375.00 + 220.00 + 30.00 + 20.00 = 645.00 taxable, 141.90 VAT.
  EXPECT_EQ(Valori(e.xml, "ImponibileImporto"), std::vector<std::string>{"645.00"});
  EXPECT_EQ(Valori(e.xml, "Imposta"), std::vector<std::string>{"141.90"});
}

// On a new installation the items' VAT field holds the exempt code 1000 whole: the line of that
// item gets 1000, as the lines window reads the item's field into its VAT cell and back, and the
// invoice charges no VAT for it (50.00 exempt, nature N4, total 50.00).
TEST_F(GiorniFatturaXmlTest, AnItemsExemptCodeReachesTheLineAndTheInvoiceWhole) {
  const int iva = TrovaCampoDef(ArchArticoli, CampoDefAliquotaIva);
  ASSERT_EQ(ArchArticoli->DatiCampi[iva].LunghCampo, 4);
  ELEM* e = qortest::AggiungiElementoProva(ArchArticoli, {{1, "VIS10"}, {3, "Visita specialistica"}, {5, "1000"}});
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(CampoArticolo(e, CampoDefAliquotaIva), "1000");
  bool errore = false;
  const std::string cella =
      RiformattaNumero(CampoArticolo(e, CampoDefAliquotaIva), OpzioniComuni.FormatoPercentuali, true);
  const double codice = LeggiNumero(cella, OpzioniComuni.FormatoPercentuali, errore);
  ASSERT_FALSE(errore);
  EXPECT_EQ(codice, 1000);
  NuovaFattura(1, Azienda, {{"Visita specialistica", 1, 50, codice}});
  const Esito x = Crea("MP05");
  Verifica(x, Azienda, {.modalita = "MP05"});
  EXPECT_EQ(Valori(x.xml, "AliquotaIVA"), (std::vector<std::string>{"0.00", "0.00"})) << Utf8ToCp1252(x.xml);
  EXPECT_EQ(Valori(x.xml, "Natura"), (std::vector<std::string>{"N4", "N4"}));
  EXPECT_EQ(Valori(x.xml, "Imposta"), std::vector<std::string>{"0.00"});
  EXPECT_EQ(Valori(x.xml, "ImportoTotaleDocumento"), std::vector<std::string>{"50.00"});
}

// The line of the error page that warns of a stamp duty owed and not declared; empty when none.
std::string AvvisoBollo(const Esito& e) {
  for (const std::string& l : e.pagina)
    if (l.find("\"Bollo Virtuale\" non è spuntato, ma gli importi") != std::string::npos) return l;
  return "";
}

// On an installation that kept no stamp duty with "Parametri", an invoice of 100,00 at N4 owes it
// (100,00 > 77,47): the window proposes the tick with 2,00 as it opens, however "Parametri" was
// pressed before; a tick the user clears in the document's window stays cleared, and the file made
// without it gets a warning on its error page (still without errors) and is named at the end of a
// batch. A tick with "Importo Bollo" empty is an error, not a stamp of 0.00.
TEST_F(GiorniFatturaXmlTest, AStampDutyOwedIsProposedWhateverParametersKeptAndItsAbsenceIsTold) {
  const std::vector<Riga> esente = {{"Visita specialistica", 1, 100, kEsenteArt10}};
  const std::vector<Riga> tassata = {{"Fornitura", 1, 100}};
  const auto duePunto = std::vector<std::string>{"2.00"};
  const std::vector<std::string> nessuno;
  int numero = 0;

  SCOPED_TRACE("nuova installazione");
  NuovaFattura(++numero, Privato, esente);
  Esito e = Crea("MP01");
  Verifica(e, Privato, {.modalita = "MP01"});
  EXPECT_TRUE(e.bolloProposto);
  EXPECT_EQ(Valori(e.xml, "BolloVirtuale"), std::vector<std::string>{"SI"});
  EXPECT_EQ(Valori(e.xml, "ImportoBollo"), duePunto);
  EXPECT_EQ(AvvisoBollo(e), "");

  const struct {
    const char* nome;
    std::function<void(TFormDocXml&)> prima;  // in the window where "Parametri" is pressed
    bool tassataPrima;                        // that window is a taxable invoice's
  } parametri[] = {
      {"Parametri su una fattura imponibile", {}, true},
      {"Parametri con la spunta tolta", [](TFormDocXml& w) { w.CheckBox_BolVirt.Checked = false; }, false},
      {"Parametri con importo bollo vuoto", [](TFormDocXml& w) { w.Ed_21162.Text = ""; }, true},
  };
  for (const auto& c : parametri) {
    SCOPED_TRACE(c.nome);
    NuovaFattura(++numero, Privato, c.tassataPrima ? tassata : esente);
    Crea("MP01", c.prima, true);
    NuovaFattura(++numero, Privato, esente);
    e = Crea("");
    Verifica(e, Privato, {.modalita = "MP01"});
    EXPECT_TRUE(e.bolloProposto);
    EXPECT_EQ(Valori(e.xml, "ImportoBollo"), duePunto) << Utf8ToCp1252(e.xml);
    EXPECT_EQ(AvvisoBollo(e), "");
    // A taxable invoice owes none: nothing proposed, nothing said.
    NuovaFattura(++numero, Privato, tassata);
    e = Crea("");
    Verifica(e, Privato, {.modalita = "MP01"});
    EXPECT_FALSE(e.bolloProposto);
    EXPECT_EQ(Valori(e.xml, "ImportoBollo"), nessuno);
    EXPECT_EQ(AvvisoBollo(e), "");
  }

  SCOPED_TRACE("spunta tolta dall'utente");
  NuovaFattura(++numero, Privato, esente);
  const int tolta = numero;
  e = Crea("MP01", [](TFormDocXml& w) { w.CheckBox_BolVirt.Checked = false; });
  Verifica(e, Privato, {.modalita = "MP01"});
  EXPECT_EQ(Valori(e.xml, "ImportoBollo"), nessuno);
  EXPECT_TRUE(e.nessunErrore);
  EXPECT_EQ(AvvisoBollo(e), "Attenzione: Documento N." + LeggiNumeroDocumento() +
                                " del 15/03/2025: \"Bollo Virtuale\" non è spuntato, ma gli importi del documento "
                                "richiedono il bollo (importi esenti e non imponibili oltre 77,47 euro, o spese di "
                                "bollo addebitate al cliente). Il file non dichiara il bollo: se è dovuto, spuntarlo "
                                "e creare di nuovo il file.");
  // Opened again: the user's choice stays, and so does the warning.
  Apri(tolta);
  e = Crea("");
  Verifica(e, Privato, {.modalita = "MP01"});
  EXPECT_FALSE(e.bolloProposto);
  EXPECT_EQ(Valori(e.xml, "ImportoBollo"), nessuno);
  EXPECT_NE(AvvisoBollo(e), "");

  SCOPED_TRACE("spuntata a mano con importo vuoto");
  NuovaFattura(++numero, Privato, tassata);
  for (const char* importo : {"", "0,00"}) {
    e = Crea("MP01", [importo](TFormDocXml& w) {
      w.CheckBox_BolVirt.Checked = true;
      w.Ed_21162.Text = importo;
    });
    Verifica(e, Privato, {.modalita = "MP01", .pulito = false});
    EXPECT_FALSE(e.nessunErrore);
    ASSERT_EQ(e.errori.size(), 1u) << importo;
    EXPECT_NE(e.errori.front().find("\"Bollo Virtuale\" è spuntato ma \"Importo Bollo\" è vuoto o zero"),
              std::string::npos)
        << e.errori.front();
  }

  SCOPED_TRACE("lotto");
  // The batch's first window, then the invoice whose tick the user cleared and a new one that owes
  // the stamp: only the first of the two is named at the end.
  NuovaFattura(++numero, Privato, esente);
  const int nuova = numero;
  AzzeraCreaTuttiXml();
  qortest::Script<TFormDocXml>([](TFormDocXml& w) {
    w.CheckBox_Tutti.Checked = true;
    w.BitBtn1.Click();
    w.BitBtn2.Click();
  });
  for (int n : {1, tolta, nuova}) {
    Apri(n);
    ApriDocumentoXml(true);
    EXPECT_EQ(Valori(ReadFileBytes(PercorsoFile()), "ImportoBollo"), n == tolta ? nessuno : duePunto) << n;
  }
  Apri(tolta);
  const std::vector<std::string> avvisi = AvvisiDocumentiXml();
  ASSERT_EQ(avvisi.size(), 1u);
  EXPECT_EQ(avvisi.front().rfind("Documento N." + LeggiNumeroDocumento() + " del 15/03/2025: \"Bollo Virtuale\" "
                                 "non è spuntato",
                                 0),
            0u)
      << avvisi.front();
}

// Invoice 1 of series A and invoice 1 of series B of one year, and 12 of series C: each file
// carries its own number ("01", "1/B", "12/C"), each passes the schema and the controls, and the
// files are two names apart. The window and its notices name the document as issued.
TEST_F(GiorniFatturaXmlTest, EachSeriesIssuesItsOwnNumbersInTheFiles) {
  const struct {
    int serie, numero;
    const char* emesso;
  } casi[] = {{0, 1, "01"}, {1, 1, "1/B"}, {2, 12, "12/C"}};
  std::vector<std::string> file;
  for (const auto& c : casi) {
    SCOPED_TRACE(c.emesso);
    ImpostaBollettario(c.serie);
    NuovaFattura(c.numero, Azienda, kUnaRiga);
    std::string titolo;
    const Esito e = Crea("MP05", [&](TFormDocXml& w) { titolo = w.Caption; });
    Verifica(e, Azienda, {.modalita = "MP05"});
    EXPECT_EQ(Valori(e.xml, "Numero"), std::vector<std::string>{c.emesso});
    EXPECT_EQ(titolo.rfind(std::string("Creazione Documento Elettronico in formato Xml -> N.") + c.emesso + " del ", 0),
              0u)
        << titolo;
    file.push_back(PercorsoFile());
    EXPECT_EQ(Valori(ReadFileBytes(file.back()), "Numero"), std::vector<std::string>{c.emesso});
  }
  ImpostaBollettario(0);
  EXPECT_NE(file[0], file[1]);
  EXPECT_NE(file[1], file[2]);
}

// A client resident in Austria, a private person with no VAT number and no Italian tax code: the
// file identifies it as the exchange system's guidance gives for a foreign private person
// (IdFiscaleIVA AT / 99999999999, no CodiceFiscale, recipient code "XXXXXXX", postcode "00000",
// no province) and passes the schema and every control with no error. A foreign tax number kept
// in the client's "Codice Fiscale" becomes its IdCodice instead; an Italian tax code of a client
// living abroad stays a CodiceFiscale with "0000000".
TEST_F(GiorniFatturaXmlTest, AForeignPrivateClientIsIdentifiedAsTheGuidanceGives) {
  const struct {
    const char* nome;
    const char* codiceFiscale;
    std::vector<std::string> paese, idCodice, cf;
    const char* codice;
  } casi[] = {
      {"senza codici", "", {"AT"}, {"99999999999"}, {}, "XXXXXXX"},
      {"codice fiscale austriaco", "1234567890", {"AT"}, {"1234567890"}, {}, "XXXXXXX"},
      {"codice fiscale italiano", "RSSMRA80A01H501U", {}, {}, {"RSSMRA80A01H501U"}, "0000000"},
  };
  int numero = 0;
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    std::vector<std::pair<int, std::string>> campi = {{1, "Huber"},     {2, "Franz"},    {3, "Mariahilfer Strasse 12"},
                                                      {4, "Wien"},      {6, "1060"},     {48, "AT"},
                                                      {49, "S"}};
    if (*c.codiceFiscale) campi.push_back({10, c.codiceFiscale});
    ELEM* el = qortest::AggiungiElementoProva(ArchClienti, campi);
    ASSERT_NE(el, nullptr);
    codici.push_back(el->CodiceInt);
    const int cliente = static_cast<int>(codici.size()) - 1;
    DocAttivo.NumDocAttivo = ++numero;
    AzzeraChiave();
    AzzeraTestata();
    SvuotaRighe();
    Scegli(cliente, true);
    TestataDoc.NumeroDoc = numero;
    TestataDoc.GiornoDoc = 15;
    TestataDoc.MeseDoc = 3;
    TestataDoc.AnnoDoc = 2025;
    Accoda({"Borsa in pelle", 1, 150});
    Salva(true);
    Apri(numero);
    const Esito e = Crea("MP01");
    std::string pagina;
    for (const auto& l : e.pagina) pagina += l + "\n";
    EXPECT_TRUE(e.errori.empty()) << pagina;
    EXPECT_TRUE(e.nessunErrore);
    EXPECT_EQ(qortest::ControllaComeSdI(e.xml, 0), std::vector<std::string>{});
    // The header's block of the client: its IdPaese is the second one, after the sender's.
    auto idPaese = Valori(e.xml, "IdPaese");
    auto idCodice = Valori(e.xml, "IdCodice");
    ASSERT_GE(idPaese.size(), 2u);
    idPaese.erase(idPaese.begin(), idPaese.begin() + 2);
    idCodice.erase(idCodice.begin(), idCodice.begin() + 2);
    EXPECT_EQ(idPaese, c.paese) << Utf8ToCp1252(e.xml);
    EXPECT_EQ(idCodice, c.idCodice);
    EXPECT_EQ(Valori(e.xml, "CodiceFiscale"), c.cf);
    EXPECT_EQ(Valori(e.xml, "CodiceDestinatario"), std::vector<std::string>{c.codice});
    EXPECT_EQ(Valori(e.xml, "CAP"), (std::vector<std::string>{"47121", "00000"})) << Utf8ToCp1252(e.xml);
    EXPECT_EQ(Valori(e.xml, "Nazione"), (std::vector<std::string>{"IT", "AT"}));
    EXPECT_EQ(Valori(e.xml, "Cognome"), std::vector<std::string>{"Huber"});
    EXPECT_EQ(Valori(e.xml, "Nome"), std::vector<std::string>{"Franz"});
    EXPECT_EQ(Valori(e.xml, "Numero"), std::vector<std::string>{"0" + std::to_string(numero)});
  }
}

}  // namespace
}  // namespace FatturaXmlGiorni
