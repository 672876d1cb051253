// E-invoices on the road a user takes: the client written to the clients archive (the shipped one,
// or an older one with narrower fields or without the e-invoice fields), the invoice's header
// filled from the client as the header window does, its lines and totals, the document saved
// (SalvaDocumento) and read back as the print window reads it, the e-invoice window prepared
// (InizializzaFinestraXml) and "Crea doc. Xml". Every file written is read as the exchange system
// reads it: the schema and the content controls. The ordinary invoices come out with no error
// line and no refusal; the others name their fault in an error line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "archive/qoArcCar.h"
#include "archive/qoDocFile.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoServAnag.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "archive/qoTabArc.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "documents/qoFattm1Dest.h"
#include "documents/qoSysFat.h"
#include "exchange/FatturaXmlProva.h"
#include "exchange/qoDocXml.h"
#include "exchange/qoDocXmlForm.h"
#include "exchange/qoFatturaXml.h"
#include "exchange/qoFatturaXmlTesta.h"
#include "exchange/qoParDocXml.h"
#include "exchange/qoXmlConErrori.h"
#include "platform/os/Encoding.h"
#include "platform/os/QorFile.h"
#include "shell/qoinizia.h"
#include "support/ArchiviDistribuiti.h"
#include "support/ArchivioProva.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace {

using qortest::ReadFileBytes;

// The clients archive a case's client is written to.
enum class Archivio {
  Distribuito,      // the shipped one: fields 48 to 52, VAT id 30 wide, office code 7
  Stretto,          // an older one: VAT id 11 wide, office code 6
  SenzaCampiXml,    // an older one without fields 48 to 52
};

struct RigaCaso {
  std::string descrizione;
  double quantita = 1;
  double prezzo = 0;
  double iva = 22;
  double sconto1 = 0;
  int sconto2 = 0;
  int sconto3 = 0;
  std::string unita = "";
  std::string codice = "";
};

struct Caso {
  std::string nome;
  std::vector<std::pair<int, std::string>> cliente;  // predefined field, value
  std::function<void()> impostazioni = [] {};        // settings and document parameters
  std::vector<RigaCaso> righe;
  // The VAT table, where the case wants other codes than a new installation's (code, description).
  std::vector<std::pair<double, std::string>> tabellaIva = {};
  std::function<void(RecTestataDoc&)> testata = [](RecTestataDoc&) {};  // what the user types in the header
  Archivio archivio = Archivio::Distribuito;
  std::function<void(TFormDocXml&)> finestra = [](TFormDocXml&) {};     // what the user types in the window
  std::vector<std::string> errori = {};    // each must be in an error line; none: an ordinary invoice
  std::vector<std::string> presenti = {};  // XML lines (trimmed) the file must hold
  std::vector<std::string> assenti = {};
  bool parametri = false;  // "Parametri" pressed in its window after the file was created
  bool valido = false;     // with error lines, the file must still pass the schema and the controls
  // What the user corrects in the same window after a first "Crea doc. Xml" before pressing it
  // again; the checks above are then of the second file.
  std::function<void(TFormDocXml&)> correzione = nullptr;
};

// The recipient code a case's file must carry: its client's own in capitals; without one,
// "XXXXXXX" for a client identified by a foreign VAT id or living abroad with no VAT number and no
// fiscal code (a foreign private person), "0000000" for anyone else.
std::string CodiceAtteso(const Caso& c) {
  std::string codice, paese, partitaIva, codiceFiscale;
  for (const auto& [campo, valore] : c.cliente) {
    if (campo == 52) codice = Maiuscolo(valore);
    if (campo == 48) paese = Maiuscolo(valore);
    if (campo == 9) partitaIva = Maiuscolo(valore);
    if (campo == 10) codiceFiscale = valore;
  }
  if (c.archivio == Archivio::SenzaCampiXml) codice.clear(), paese.clear();
  if (c.archivio == Archivio::Stretto) codice = codice.substr(0, 6);
  if (!codice.empty() && codice != "0000000" && codice != "XXXXXXX") return codice;
  if (partitaIva.empty()) return !paese.empty() && paese != "IT" && codiceFiscale.empty() ? "XXXXXXX" : "0000000";
  const auto lettera = [](char x) { return x >= 'A' && x <= 'Z'; };
  if (partitaIva.size() > 2 && lettera(partitaIva[0]) && lettera(partitaIva[1])) paese = partitaIva.substr(0, 2);
  return paese.empty() || paese == "IT" ? "0000000" : "XXXXXXX";
}

// A client of Milan with a VAT number, and variants.
std::vector<std::pair<int, std::string>> Azienda(std::vector<std::pair<int, std::string>> altro = {}) {
  std::vector<std::pair<int, std::string>> c = {
      {1, "Bianchi Forniture S.r.l."}, {3, "Via Roma 1"}, {4, "Milano"}, {5, "MI"}, {6, "20121"}, {9, "07654321004"}};
  for (auto& a : altro) {
    bool sostituito = false;
    for (auto& v : c)
      if (v.first == a.first) v.second = a.second, sostituito = true;
    if (!sostituito) c.push_back(a);
  }
  return c;
}

class StradaFatturaXmlTest : public qortest::ArchiviDistribuitiTest {
 protected:
  void SetUp() override {
    ArchiviDistribuitiTest::SetUp();
    Cartelle.CartellaDocumenti = dati;
    Cartelle.CartellaScambio = dir + "Pdf";
    ASSERT_TRUE(ForceDirectories(dir + "Pdf"));
    DocAttivo.TipoDocAttivo = 1;
    DocAttivo.AnnoLavoro = 2025;
    // What the user keeps for every invoice: transmitter and supplier ("Parametri").
    qortest::SalvaMittenteParametriXml();
  }
  void TearDown() override {
    ApriRicerca = nullptr;
    SvuotaRighe();
    ArchiviDistribuitiTest::TearDown();
  }

  // The archives as the case wants them, from the shipped folder each time, with the VAT table a
  // new installation has.
  void PreparaArchivi(Archivio tipo) {
    LiberaDescrittoriArchivi();
    qortest::CopiaArchiviDistribuiti(dati);
    const std::pair<RecArchivio**, Tarchivio> descrittori[] = {
        {&ArchArticoli, AArticoli78}, {&ArchClienti, AClienti7}, {&ArchFornitori, AFornitori7}, {&ArchPersonale, APersonale78}};
    for (auto [a, t] : descrittori) {
      *a = new RecArchivio;
      (*a)->TipoArc7 = t;
    }
    ASSERT_TRUE(CaricaArchiviTipo(AArticoli78));
    // The shipped items archive's VAT field names the shipped table.
    const int iva = TrovaCampoDef(ArchArticoli, CampoDefAliquotaIva);
    ASSERT_GT(iva, 0);
    ASSERT_EQ(ArchArticoli->DatiCampi[iva].NFTAB, "AliqIva");
    if (tipo == Archivio::Distribuito) {
      ASSERT_TRUE(CaricaArchiviTipo(AClienti7));
      return;
    }
    std::vector<qortest::CampoProva> campi = {
        {"Ragione Sociale", 45, 1}, {"Continuazione Rag. Soc.", 45, 2}, {"Indirizzo", 35, 3}, {"Città", 35, 4},
        {"Provincia", 2, 5},        {"CAP", 5, 6},                      {"Partita IVA", 11, 9}, {"Codice Fiscale", 16, 10}};
    if (tipo == Archivio::Stretto) {
      for (const qortest::CampoProva& c :
           std::vector<qortest::CampoProva>{{"Prefisso fiscale paese (IT)", 2, 48}, {"Persona Fisica (S/N)", 1, 49},
                                            {"Titolo Onorifico", 10, 50}, {"Numero codice EORI", 17, 51},
                                            {"Codice Uff. PA", 6, 52}})
        campi.push_back(c);
    }
    qortest::ArchivioProva prova("CLIENTI", AClienti7, campi);
    prova.CodiceRecordMinimo();
    ASSERT_TRUE(prova.Scrivi());
    delete ArchClienti;
    ArchClienti = prova.Carica();
    ASSERT_NE(ArchClienti, nullptr);
  }

  // One case along the road; gives the error lines and the file.
  void Percorri(const Caso& c, int numero) {
    SCOPED_TRACE(c.nome);
    ParametriSys = RecParametriSys{};
    ImpostaParametriDefault();
    c.impostazioni();
    ASSERT_TRUE(ScriviFileParametriDocumento(CreaNomeFileSysDoc(1), "prova"));
    PreparaArchivi(c.archivio);
    if (!c.tabellaIva.empty()) qortest::ScriviTabellaIva(dati, c.tabellaIva);

    // The client, written as the entry window writes it.
    ELEM* cliente = qortest::AggiungiElementoProva(ArchClienti, c.cliente);
    ASSERT_NE(cliente, nullptr);

    // A new invoice: the client chosen in the search window fills the header.
    DocAttivo.NumDocAttivo = numero;
    AzzeraChiave();
    AzzeraTestata();
    SvuotaRighe();
    ApriRicerca = [cliente](RecArchivio* a, const std::string&, bool, bool, bool, bool, bool, bool) {
      a->PElemtr = cliente;
      return true;
    };
    bool nuovo = false;
    ASSERT_TRUE(ScegliDestinatarioDocumento(ArchClienti, nuovo, false, true));
    TestataDoc.NumeroDoc = numero;
    TestataDoc.GiornoDoc = 15;
    TestataDoc.MeseDoc = 3;
    TestataDoc.AnnoDoc = 2025;
    c.testata(TestataDoc);
    for (const RigaCaso& r : c.righe) {
      RecRigaDoc* d = NuovaRiga();
      d->Riga.Descrizione = r.descrizione;
      d->Riga.Quantita = r.quantita;
      d->Riga.Prezzo = r.prezzo;
      d->Riga.CodiceIva = r.iva;
      d->Riga.Sconto1 = r.sconto1;
      d->Riga.Sconto2 = r.sconto2;
      d->Riga.Sconto3 = r.sconto3;
      d->Riga.UnitaMisura = r.unita;
      d->Riga.Codice = r.codice;
      AccodaRiga(d);
    }
    ASSERT_TRUE(CalcolaTotaliDocumento());
    ASSERT_TRUE(SalvaDocumento(true));
    AggiornaUltimoNumero();

    // The print window reads it back and opens the e-invoice window on it.
    AzzeraChiave();
    AzzeraTestata();
    SvuotaRighe();
    ASSERT_TRUE(LeggiDocumento());
    std::vector<std::string> pagina;
    std::string percorso, testo;
    qortest::Script<TFormDocXml>([&](TFormDocXml& w) {
      for (int r = 1; r < w.StringGrid_242.RowCount; ++r)
        if (TestoNonVuoto(w.StringGrid_242.Cells(6, r))) w.StringGrid_242.Cells(2, r) = "MP05";
      c.finestra(w);
      w.BitBtn1.Click();
      primaPagina.clear();
      primoPercorso.clear();
      if (c.correzione) {
        // The first file as the exchange system reads it: refused only with error lines.
        primaPagina = w.Memo_Err.Lines.ToVector();
        primoPercorso = NomeFileXml(w);
        qortest::ControllaComeSdI(FileExists(primoPercorso) ? ReadFileBytes(primoPercorso) : "", NumErroriXml());
        c.correzione(w);
        w.BitBtn1.Click();
      }
      if (c.parametri) w.JvXPButton1.Click();
      pagina = w.Memo_Err.Lines.ToVector();
      percorso = NomeFileXml(w);
      testo = w.Memo1.Lines.Text();
      w.BitBtn2.Click();
    });
    ApriFinestraDocumentoXml(false);
    ASSERT_EQ(ModalDriver::PendingScripts(), 0);

    std::vector<std::string> errori;
    for (const std::string& l : pagina) {
      const size_t freccia = l.find(" -> ");
      if (freccia != std::string::npos && freccia > 0 && l.find_first_not_of("0123456789") == freccia) errori.push_back(l);
    }
    ASSERT_TRUE(FileExists(percorso)) << percorso;
    const std::string xml = ReadFileBytes(percorso);
    // As the exchange system reads it: a refusal without an error line fails here.
    const auto rifiuti = qortest::ControllaComeSdI(xml, static_cast<int>(errori.size()));
    std::string testoErrori;
    for (const auto& e : errori) testoErrori += e + "\n";
    if (c.errori.empty()) {
      EXPECT_TRUE(errori.empty()) << testoErrori;
    }
    if (c.errori.empty() || c.valido) {
      EXPECT_TRUE(rifiuti.empty()) << (rifiuti.empty() ? "" : rifiuti.front());
    }
    ultimiErrori = errori;
    for (const std::string& atteso : c.errori) {
      bool trovato = false;
      for (const auto& e : errori) trovato |= e.find(atteso) != std::string::npos;
      EXPECT_TRUE(trovato) << "manca l'errore: " << atteso << "\n" << testoErrori;
    }
    std::vector<std::string> righe;
    for (const std::string& l : qortest::SplitLines(Utf8ToCp1252(xml))) righe.push_back(TogliSpazi(l));
    auto ha = [&](const std::string& r) { return std::find(righe.begin(), righe.end(), r) != righe.end(); };
    for (const std::string& r : c.presenti) EXPECT_TRUE(ha(r)) << r << "\n" << Utf8ToCp1252(xml);
    for (const std::string& r : c.assenti) EXPECT_FALSE(ha(r)) << r;
    // Delivered to its own client, whatever the windows before it kept.
    EXPECT_TRUE(ha("<CodiceDestinatario>" + CodiceAtteso(c) + "</CodiceDestinatario>"))
        << "destinatario atteso " << CodiceAtteso(c) << "\n" << Utf8ToCp1252(xml);
    // The text page read back shows the letters as stored.
    EXPECT_EQ(testo, Utf8ToCp1252(xml));
    ultimoPercorso = percorso;
    ultimaPagina = pagina;
    ++file;
  }

  // The e-invoice files in the exchange folder.
  std::vector<std::string> FileScambio() const {
    std::vector<std::string> r;
    for (const TFileInfo& i : ListFolder(Cartelle.CartellaScambio, "*.xml", lfFiles)) r.push_back(i.Name);
    std::sort(r.begin(), r.end());
    return r;
  }

  int file = 0;
  std::vector<std::string> ultimiErrori;  // of the last case
  std::string ultimoPercorso;              // its file
  std::vector<std::string> ultimaPagina;   // its error page
  std::vector<std::string> primaPagina;    // a corrected case's first error page and file
  std::string primoPercorso;
};

TEST_F(StradaFatturaXmlTest, InvoicesAsAUserMakesThem) {
  const std::vector<Caso> casi = {
      {.nome = "una aliquota",
       .cliente = Azienda({{48, "IT"}, {52, "M5UXCR1"}}),
       .righe = {{"Consulenza tecnica", 2, 150, 22, 0, 0, 0, "h"}, {"Trasferta", 1, 80, 22}},
       .presenti = {"<FormatoTrasmissione>FPR12</FormatoTrasmissione>", "<CodiceDestinatario>M5UXCR1</CodiceDestinatario>",
                    "<ImponibileImporto>380.00</ImponibileImporto>", "<Imposta>83.60</Imposta>", "<Quantita>2.00</Quantita>"}},
      {.nome = "più aliquote",
       .cliente = Azienda({{48, "IT"}}),
       .righe = {{"Articolo A", 3, 10.5, 22}, {"Libro", 2, 19.9, 4}, {"Pasto", 1, 12.35, 10}},
       .presenti = {"<AliquotaIVA>4.00</AliquotaIVA>", "<AliquotaIVA>10.00</AliquotaIVA>", "<Imposta>6.93</Imposta>"}},
      {.nome = "nature N1 N2.1 N2.2 N3.1",
       .cliente = Azienda(),
       .righe = {{"Spese anticipate", 1, 10, 2200}, {"Servizio estero", 1, 100, 200}, {"Non soggetta", 1, 50, 300},
                 {"Esportazione", 2, 40, 400}},
       .presenti = {"<Natura>N1</Natura>", "<Natura>N2.1</Natura>", "<Natura>N2.2</Natura>", "<Natura>N3.1</Natura>"}},
      {.nome = "nature N3.2 N3.3 N3.4 N3.5",
       .cliente = Azienda(),
       .righe = {{"Intra", 1, 100, 500}, {"San Marino", 1, 100, 600}, {"Assimilata", 1, 100, 700},
                 {"Esportatore abituale", 1, 100, 800}},
       .presenti = {"<Natura>N3.2</Natura>", "<Natura>N3.3</Natura>", "<Natura>N3.4</Natura>", "<Natura>N3.5</Natura>"}},
      {.nome = "nature N3.6 N4 N5 N6.1",
       .cliente = Azienda(),
       .righe = {{"Altra non imponibile", 1, 100, 900}, {"Prestazione sanitaria", 1, 100, 1000},
                 {"Bene usato", 1, 100, 1100}, {"Rottami", 10, 3, 1200, 0, 0, 0, "kg"}},
       .presenti = {"<Natura>N3.6</Natura>", "<Natura>N4</Natura>", "<Natura>N5</Natura>", "<Natura>N6.1</Natura>"}},
      {.nome = "nature N6.2 N6.3 N6.4 N6.5",
       .cliente = Azienda(),
       .righe = {{"Oro", 1, 100, 1300}, {"Subappalto", 1, 100, 1400}, {"Fabbricato", 1, 100, 1500}, {"Cellulari", 1, 100, 1600}},
       .presenti = {"<Natura>N6.2</Natura>", "<Natura>N6.3</Natura>", "<Natura>N6.4</Natura>", "<Natura>N6.5</Natura>"}},
      {.nome = "nature N6.6 N6.7 N6.8 N6.9 e N7 per codice 0",
       .cliente = Azienda(),
       .righe = {{"Console", 1, 100, 1700}, {"Edilizia", 1, 100, 1800}, {"Energia", 1, 100, 1900}, {"Altri", 1, 100, 2000}},
       .presenti = {"<Natura>N6.6</Natura>", "<Natura>N6.7</Natura>", "<Natura>N6.8</Natura>", "<Natura>N6.9</Natura>"}},
      {.nome = "natura N7 e riga a 22",
       .cliente = Azienda(),
       .righe = {{"Vendita a distanza UE", 1, 100, 2100}, {"Imballo", 1, 5, 22}},
       .presenti = {"<Natura>N7</Natura>"}},
      {.nome = "una riga a 0.00 al 4 % accanto al 22 %",
       .cliente = Azienda(),
       .righe = {{"Consulenza", 1, 100, 22}, {"Campione gratuito", 1, 0, 4}},
       .presenti = {"<AliquotaIVA>4.00</AliquotaIVA>", "<ImponibileImporto>0.00</ImponibileImporto>"}},
      {.nome = "quantità con tre decimali",
       .cliente = Azienda(),
       .impostazioni = [] { ParametriSys.FormatoQuantita = 15; },
       .righe = {{"Formaggio", 1.125, 8, 4, 0, 0, 0, "kg"}},
       .presenti = {"<Quantita>1.125</Quantita>", "<PrezzoUnitario>8.00</PrezzoUnitario>", "<PrezzoTotale>9.00</PrezzoTotale>"}},
      {.nome = "sconto di 33,333 %",
       .cliente = Azienda(),
       .righe = {{"Pannello", 10, 100, 22, 33.333}},
       .presenti = {"<TipoDato>SCONTO</TipoDato>", "<PrezzoTotale>666.67</PrezzoTotale>",
                    "<RiferimentoTesto>Sconto 33,333% su prezzo unitario</RiferimentoTesto>"},
       .assenti = {"<Percentuale>33.33</Percentuale>"}},
      {.nome = "sconti a cascata e maggiorazione",
       .cliente = Azienda(),
       .righe = {{"Articolo", 2, 100, 22, 10, 5}, {"Urgente", 1, 50, 22, -10}},
       .presenti = {"<Percentuale>10.00</Percentuale>", "<Percentuale>5.00</Percentuale>", "<Tipo>MG</Tipo>",
                    "<PrezzoTotale>171.00</PrezzoTotale>", "<PrezzoTotale>55.00</PrezzoTotale>"}},
      {.nome = "riga con prezzo e quantità zero",
       .cliente = Azienda(),
       .righe = {{"Consulenza", 1, 100, 22}, {"Ricambio non fornito", 0, 35, 22}},
       .presenti = {"<Quantita>0.00</Quantita>", "<PrezzoUnitario>35.00</PrezzoUnitario>"}},
      {.nome = "reso di quantità -1",
       .cliente = Azienda(),
       .righe = {{"Consulenza", 3, 100, 22}, {"Reso articolo", -1, 40, 22}},
       .presenti = {"<Quantita>1.00</Quantita>", "<PrezzoUnitario>-40.00</PrezzoUnitario>", "<PrezzoTotale>-40.00</PrezzoTotale>",
                    "<ImponibileImporto>260.00</ImponibileImporto>"}},
      {.nome = "solo righe esenti N3.1 e una riga descrittiva",
       .cliente = Azienda(),
       .righe = {{"Esportazione macchinario", 1, 5000, 400}, {"Merce resa franco destino", 0, 0, 0}},
       .presenti = {"<Natura>N3.1</Natura>"},
       .assenti = {"<Natura>N1</Natura>"}},
      // What a transfer leaves of an order whose goods a delivery took: its reference alone.
      {.nome = "solo la riga di riferimento di un trasferimento",
       .cliente = Azienda(),
       .righe = {{"Ordine N.  02/A 24/12/2025;", 0, 0, 0}},
       .errori = {"Il documento non ha righe da fatturare"}},
      {.nome = "codice esente senza natura nella tabella",
       .cliente = Azienda(),
       .righe = {{"Operazione", 1, 100, 2300}},
       .errori = {"Codice 00400", "codice IVA 2300 nella tabella IVA"}},
      {.nome = "riga al 0 % lasciata senza il codice della sua esenzione",
       .cliente = Azienda(),
       .righe = {{"Articolo", 1, 100, 22}, {"Spese anticipate", 1, 10, 0}},
       .errori = {"-> 2.2.1 <DettaglioLinee> - Codice 00400", "La riga non ha un codice IVA"},
       .assenti = {"<Natura>N1</Natura>"}},
      {.nome = "sconto di testata su due aliquote",
       .cliente = Azienda(),
       .impostazioni = [] { ParametriSys.SommaScontiTestataOk = true; },
       .righe = {{"Articolo", 3, 33.33, 22}, {"Libro", 1, 25, 4}},
       .testata = [](RecTestataDoc& t) { t.Sconto1 = 10; },
       .presenti = {"<TipoCessionePrestazione>SC</TipoCessionePrestazione>"}},
      {.nome = "sconto forfettario",
       .cliente = Azienda(),
       .righe = {{"Articolo", 4, 27.5, 22}, {"Altro", 1, 19.99, 10}},
       .testata = [](RecTestataDoc& t) { t.ScontoForfettario = 15; },
       .presenti = {"<Descrizione>Sconto forfettario</Descrizione>"}},
      {.nome = "spese di trasporto",
       .cliente = Azienda(),
       .righe = {{"Articolo", 1, 100, 22}},
       .testata = [](RecTestataDoc& t) { t.SpeseTrasporto = 12.5; t.IvaTrasporto = 22; },
       .presenti = {"<Descrizione>Spese di trasporto</Descrizione>", "<ImponibileImporto>112.50</ImponibileImporto>"}},
      // Gifts whose VAT the client pays: each at its value in its rate (the base of the VAT
      // charged), the value not billed taken off by a line of its own at N1 (excluded, art. 15),
      // so that the summaries add up to the invoice's taxable and total. 100,00 and a gift of
      // 2 x 15,00 at 22 %: 130,00 and 28,60, less 30,00; the client pays 100,00 + 28,60.
      {.nome = "riga omaggio con prezzo",
       .cliente = Azienda(),
       .impostazioni = [] { ParametriSys.IvaOmaggiOk = true; },
       .righe = {{"Articolo", 1, 100, 22}, {"Gadget OMAGGIO", 2, 15, 22}},
       .presenti = {"<PrezzoTotale>30.00</PrezzoTotale>", "<ImponibileImporto>130.00</ImponibileImporto>",
                    "<Imposta>28.60</Imposta>", "<Descrizione>Valore degli omaggi non addebitato</Descrizione>",
                    "<PrezzoTotale>-30.00</PrezzoTotale>", "<Natura>N1</Natura>",
                    "<ImponibileImporto>-30.00</ImponibileImporto>",
                    "<ImportoTotaleDocumento>128.60</ImportoTotaleDocumento>"}},
      // A VAT table with no code of nature N1: the value not billed still has a summary of its own at
      // N1, never joined to code 0. 100,00 and a gift of 10,00 at 22 %: 110,00 and 24,20, less
      // 10,00; the client pays 124,20.
      {.nome = "omaggio senza codice N1 in tabella",
       .cliente = Azienda(),
       .impostazioni = [] { ParametriSys.IvaOmaggiOk = true; },
       .righe = {{"Articolo", 1, 100, 22}, {"Gadget OMAGGIO", 1, 10, 22}},
       .tabellaIva = {{22, "Aliquota ordinaria"}, {0, "Esente"}, {1000, "N4 esenti art. 10"}},
       .presenti = {"<ImponibileImporto>110.00</ImponibileImporto>", "<Imposta>24.20</Imposta>",
                    "<Natura>N1</Natura>", "<ImponibileImporto>-10.00</ImponibileImporto>",
                    "<ImportoTotaleDocumento>124.20</ImportoTotaleDocumento>"}},
      // Only gifts: 2 x 10,00 at 22 % is 20,00 and 4,40; the client pays the VAT alone.
      {.nome = "fattura di soli omaggi",
       .cliente = Azienda(),
       .impostazioni = [] { ParametriSys.IvaOmaggiOk = true; },
       .righe = {{"Campione OMAGGIO", 2, 10, 22}},
       .presenti = {"<ImponibileImporto>20.00</ImponibileImporto>", "<Imposta>4.40</Imposta>",
                    "<ImponibileImporto>-20.00</ImponibileImporto>",
                    "<ImportoTotaleDocumento>4.40</ImportoTotaleDocumento>"}},
      // Prices with VAT: 122,00 and a gift of 12,20 at 22 % are 134,20 with VAT, 110,00 + 24,20;
      // the gift's value 12,20 / 1,22 = 10,00 is not billed: 100,00 + 24,20.
      {.nome = "omaggio a prezzi IVA compresa",
       .cliente = Azienda(),
       .impostazioni = [] { ParametriSys.IvaOmaggiOk = true; ParametriSys.PrezziIvaCompresaOk = true; },
       .righe = {{"Articolo", 1, 122, 22}, {"Gadget OMAGGIO", 1, 12.2, 22}},
       .presenti = {"<PrezzoTotale>10.00</PrezzoTotale>", "<ImponibileImporto>110.00</ImponibileImporto>",
                    "<Imposta>24.20</Imposta>", "<PrezzoTotale>-10.00</PrezzoTotale>",
                    "<ImportoTotaleDocumento>124.20</ImportoTotaleDocumento>"}},
      // A gift exempt (N4) and one at 22 %: 22 % 110,00 and 24,20, N4 20,00, both gifts' 30,00
      // taken off at N1: 100,00 + 24,20.
      {.nome = "omaggio esente e omaggio al 22",
       .cliente = Azienda(),
       .impostazioni = [] { ParametriSys.IvaOmaggiOk = true; },
       .righe = {{"Articolo", 1, 100, 22}, {"Manuale OMAGGIO", 1, 20, 1000}, {"Gadget OMAGGIO", 1, 10, 22}},
       .presenti = {"<ImponibileImporto>110.00</ImponibileImporto>", "<Natura>N4</Natura>",
                    "<ImponibileImporto>20.00</ImponibileImporto>", "<ImponibileImporto>-30.00</ImponibileImporto>",
                    "<ImportoTotaleDocumento>124.20</ImportoTotaleDocumento>"}},
      {.nome = "prezzi IVA compresa",
       .cliente = Azienda(),
       .impostazioni = [] { ParametriSys.PrezziIvaCompresaOk = true; },
       .righe = {{"Articolo", 1, 122, 22}, {"Altro", 3, 9.99, 22}, {"Libro", 1, 10.4, 4}},
       .presenti = {"<PrezzoUnitario>100.00</PrezzoUnitario>"}},
      // Each rate's amounts with VAT split once: 100,00 at 22 % is 81,97 + 18,03 and 9,99 at 10 %
      // 9,08 + 0,91, the invoice 109,99 as the prices add up; each unit price with the decimals
      // that give its line's total (8,197 x 10 = 81,97; 3,027 x 3 = 9,081).
      {.nome = "prezzi IVA compresa, il totale dei prezzi",
       .cliente = Azienda(),
       .impostazioni = [] { ParametriSys.PrezziIvaCompresaOk = true; },
       .righe = {{"A1", 10, 10, 22}, {"B2", 3, 3.33, 10}},
       .presenti = {"<PrezzoUnitario>8.197</PrezzoUnitario>", "<PrezzoTotale>81.97</PrezzoTotale>",
                    "<PrezzoUnitario>3.027</PrezzoUnitario>", "<PrezzoTotale>9.08</PrezzoTotale>",
                    "<ImponibileImporto>81.97</ImponibileImporto>", "<Imposta>18.03</Imposta>",
                    "<ImponibileImporto>9.08</ImponibileImporto>", "<Imposta>0.91</Imposta>",
                    "<ImportoTotaleDocumento>109.99</ImportoTotaleDocumento>"},
       .assenti = {"<PrezzoUnitario>8.20</PrezzoUnitario>", "<ImportoTotaleDocumento>110.04</ImportoTotaleDocumento>"}},
      // 10,01 at 22 %: 8,20 taxable and 1,81 VAT (the rate on 8,20 would give 1,80).
      {.nome = "prezzi IVA compresa, una riga",
       .cliente = Azienda(),
       .impostazioni = [] { ParametriSys.PrezziIvaCompresaOk = true; },
       .righe = {{"A1", 1, 10.01, 22}},
       .presenti = {"<PrezzoUnitario>8.20</PrezzoUnitario>", "<ImponibileImporto>8.20</ImponibileImporto>",
                    "<Imposta>1.81</Imposta>", "<ImportoTotaleDocumento>10.01</ImportoTotaleDocumento>"}},
      // 2 x 12,20 less 10 % is 21,96 with VAT, 18,00 of it taxable (10,00 x 2 less 10 %); less
      // 5 % on the document 20,86 with VAT: 17,10 taxable, 3,76 VAT, so the document's discount
      // line takes 0,90 off.
      {.nome = "prezzi IVA compresa con sconti",
       .cliente = Azienda(),
       .impostazioni = [] { ParametriSys.PrezziIvaCompresaOk = true; ParametriSys.SommaScontiTestataOk = true; },
       .righe = {{"A1", 2, 12.2, 22, 10}},
       .testata = [](RecTestataDoc& t) { t.Sconto1 = 5; },
       .presenti = {"<PrezzoUnitario>10.00</PrezzoUnitario>", "<PrezzoTotale>18.00</PrezzoTotale>",
                    "<PrezzoTotale>-0.90</PrezzoTotale>", "<ImponibileImporto>17.10</ImponibileImporto>",
                    "<Imposta>3.76</Imposta>", "<ImportoTotaleDocumento>20.86</ImportoTotaleDocumento>"}},
      {.nome = "bollo su fattura esente",
       .cliente = Azienda(),
       .righe = {{"Prestazione sanitaria", 1, 200, 1000}},
       .testata = [](RecTestataDoc& t) { t.SpeseBolli = 2; },
       .finestra = [](TFormDocXml& w) { w.CheckBox_BolVirt.Checked = true; w.Ed_21162.Text = "2,00"; },
       .presenti = {"<BolloVirtuale>SI</BolloVirtuale>", "<Descrizione>Spese di bollo</Descrizione>",
                    "<Natura>N1</Natura>", "<RiferimentoNormativo>escluse art. 15 DPR 633/72</RiferimentoNormativo>"}},
      {.nome = "bollo accanto a spese escluse art. 15",
       .cliente = Azienda(),
       .righe = {{"Prestazione sanitaria", 1, 200, 1000}, {"Spese anticipate", 1, 30, 2200}},
       .testata = [](RecTestataDoc& t) { t.SpeseBolli = 2; },
       .finestra = [](TFormDocXml& w) { w.CheckBox_BolVirt.Checked = true; w.Ed_21162.Text = "2,00"; },
       .presenti = {"<ImponibileImporto>32.00</ImponibileImporto>", "<ImportoTotaleDocumento>232.00</ImportoTotaleDocumento>"}},
      {.nome = "ritenuta d'acconto",
       .cliente = Azienda(),
       .impostazioni = [] { ParametriDocumento.GestisciRitenuta = true; ParametriDocumento.PercRitenuta = 20; },
       .righe = {{"Parcella", 1, 1000, 22}},
       .presenti = {"<ImportoRitenuta>200.00</ImportoRitenuta>", "<Ritenuta>SI</Ritenuta>"}},
      {.nome = "ritenuta e cassa previdenziale",
       .cliente = Azienda(),
       .impostazioni =
           [] {
             ParametriDocumento.GestisciRitenuta = true;
             ParametriDocumento.PercRitenuta = 20;
             ParametriDocumento.PercContributi = 4;
             ParametriDocumento.IvaContributi = 22;
           },
       .righe = {{"Parcella", 1, 1000, 22}},
       .presenti = {"<ImportoContributoCassa>40.00</ImportoContributoCassa>", "<ImponibileImporto>1040.00</ImponibileImporto>"}},
      {.nome = "tre rate",
       .cliente = Azienda(),
       .righe = {{"Impianto", 1, 500, 22}},
       .testata = [](RecTestataDoc& t) { t.CodiceScadenze = 3; },
       .presenti = {"<ImportoPagamento>203.33</ImportoPagamento>", "<ImportoPagamento>203.34</ImportoPagamento>"}},
      {.nome = "rate oltre mille con l'ultima diversa",
       .cliente = Azienda(),
       .righe = {{"Impianto", 1, 2500, 22}},
       .testata = [](RecTestataDoc& t) { t.CodiceScadenze = 3; },
       .presenti = {"<ImportoPagamento>1016.67</ImportoPagamento>", "<ImportoPagamento>1016.66</ImportoPagamento>"},
       .assenti = {"<ImportoPagamento>-0.01</ImportoPagamento>"}},
      {.nome = "pubblica amministrazione",
       .cliente = Azienda({{1, "Comune di Cesena"}, {48, "IT"}, {52, "UFABCD"}}),
       .righe = {{"Manutenzione", 1, 1200, 22}},
       .presenti = {"<FormatoTrasmissione>FPA12</FormatoTrasmissione>", "<CodiceDestinatario>UFABCD</CodiceDestinatario>"}},
      {.nome = "privato senza codice destinatario",
       .cliente = Azienda(),
       .righe = {{"Articolo", 1, 10, 22}},
       .presenti = {"<CodiceDestinatario>0000000</CodiceDestinatario>", "<Nazione>IT</Nazione>"}},
      {.nome = "persona fisica",
       .cliente = {{1, "Rossi"}, {2, "Mario"}, {3, "Via Po 3"}, {4, "Torino"}, {5, "TO"}, {6, "10121"},
                   {10, "RSSMRA80A01H501U"}, {49, "S"}, {50, "Dott."}},
       .righe = {{"Riparazione", 1, 80, 22}},
       .presenti = {"<Nome>Mario</Nome>", "<Cognome>Rossi</Cognome>", "<CodiceFiscale>RSSMRA80A01H501U</CodiceFiscale>",
                    "<Titolo>Dott.</Titolo>"}},
      {.nome = "cliente francese",
       .cliente = {{1, "Société Générale d'Équipement"}, {3, "12 rue de la Paix"}, {4, "Paris"}, {6, "75002"},
                   {9, "FR40303265045"}, {48, "FR"}},
       .righe = {{"Fornitura intracomunitaria", 1, 900, 500}},
       .presenti = {"<IdPaese>FR</IdPaese>", "<IdCodice>40303265045</IdCodice>", "<CodiceDestinatario>XXXXXXX</CodiceDestinatario>",
                    "<CAP>00000</CAP>", "<Nazione>FR</Nazione>", "<Denominazione>Société Générale d'Équipement</Denominazione>"}},
      {.nome = "cliente austriaco senza paese e con CAP di quattro cifre",
       .cliente = {{1, "Müller Handels GmbH"}, {3, "Kärntner Straße 5"}, {4, "Wien"}, {5, "W"}, {6, "1010"},
                   {9, "ATU12345678"}},
       .righe = {{"Servizio", 1, 400, 200}},
       .presenti = {"<IdPaese>AT</IdPaese>", "<IdCodice>U12345678</IdCodice>", "<CAP>00000</CAP>",
                    "<Indirizzo>Kärntner Straße 5</Indirizzo>", "<Denominazione>Müller Handels GmbH</Denominazione>"},
       .assenti = {"<Provincia>W</Provincia>"}},
      {.nome = "descrizioni lunghe e lettere accentate",
       .cliente = Azienda({{1, "Caffè Società Cooperativa àèéìòù ÀÈÉÌÒÙ ñç"}}),
       .righe = {{"Perché è così: più caffè, però già pagato, 100% arabica e...", 2, 7.5, 10},
                 {"Prezzo di listino 5€ al kg, temperatura 4°", 1, 5, 10}},
       .presenti = {"<Descrizione>Prezzo di listino 5EUR al kg, temperatura 4°</Descrizione>"}},
      {.nome = "caratteri speciali XML",
       .cliente = Azienda({{1, "Rossi & Figli <Srl>"}}),
       .righe = {{"Cavo \"A\" <3m> & spina ]]> 'tipo B'", 1, 12, 22}},
       .finestra = [](TFormDocXml& w) { w.Ed_Causale.Text = "Ordine n. 5 & 6 <urgente>"; },
       .presenti = {"<Descrizione>Cavo \"A\" &lt;3m&gt; &amp; spina ]]&gt; 'tipo B'</Descrizione>",
                    "<Denominazione>Rossi &amp; Figli &lt;Srl&gt;</Denominazione>"}},
      {.nome = "provincia e codice fiscale scritti in minuscolo",
       .cliente = Azienda({{5, "mi"}, {10, "rssmra80a01h501u"}, {48, "it"}}),
       .righe = {{"Articolo", 1, 10, 22}},
       .presenti = {"<Provincia>MI</Provincia>", "<CodiceFiscale>RSSMRA80A01H501U</CodiceFiscale>", "<Nazione>IT</Nazione>"}},
      {.nome = "archivio senza i campi della fattura elettronica",
       .cliente = Azienda(),
       .righe = {{"Articolo", 2, 10, 22}},
       .archivio = Archivio::SenzaCampiXml,
       .presenti = {"<CodiceDestinatario>0000000</CodiceDestinatario>", "<Nazione>IT</Nazione>"}},
      {.nome = "archivio con codice destinatario a 6 caratteri: privato tagliato",
       .cliente = Azienda({{52, "M5UXCR1"}}),
       .righe = {{"Articolo", 1, 10, 22}},
       .archivio = Archivio::Stretto,
       .errori = {"Il campo \"Codice Uff. PA\" dell'archivio Clienti è largo 6 caratteri", "Allargarlo a 7 caratteri"}},
      {.nome = "archivio con partita IVA a 11 caratteri: estera tagliata",
       .cliente = {{1, "Société X"}, {3, "1 rue Y"}, {4, "Lyon"}, {6, "69001"}, {9, "FR40303265045"}, {48, "FR"}},
       .righe = {{"Fornitura", 1, 100, 500}},
       .archivio = Archivio::Stretto,
       .errori = {"Il campo \"Partita IVA\" dell'archivio Clienti è largo 11 caratteri", "Allargarlo a 30 caratteri"}},
      {.nome = "archivio stretto con un codice di 6 caratteri: cosa sia non si sa, il campo va allargato",
       .cliente = Azienda({{1, "Comune di Forlì"}, {52, "UFABCD"}}),
       .righe = {{"Servizio", 1, 100, 22}},
       .archivio = Archivio::Stretto,
       .finestra = [](TFormDocXml& w) { w.Cb_FormTr1.ItemIndex = w.Cb_FormTr1.Items.IndexOf("FPA12"); },
       .errori = {"Il campo \"Codice Uff. PA\" dell'archivio Clienti è largo 6 caratteri"},
       .presenti = {"<FormatoTrasmissione>FPA12</FormatoTrasmissione>", "<CodiceDestinatario>UFABCD</CodiceDestinatario>"}},
      {.nome = "archivio stretto con un codice più corto del campo",
       .cliente = Azienda({{52, "AB12"}}),
       .righe = {{"Servizio", 1, 100, 22}},
       .archivio = Archivio::Stretto,
       .errori = {"Dimensione minima errata -> CodiceDestinatario (AB12)"}},
      {.nome = "nota di credito",
       .cliente = Azienda(),
       .righe = {{"Reso merce difettosa", 2, 45, 22}},
       .testata = [](RecTestataDoc& t) { t.NotaCredito = 1; },
       .presenti = {"<TipoDocumento>TD04</TipoDocumento>", "<ImponibileImporto>90.00</ImponibileImporto>"}},
      {.nome = "ritenuta di un importo fisso",
       .cliente = Azienda(),
       .impostazioni = [] { ParametriDocumento.GestisciRitenuta = true; },
       .righe = {{"Parcella", 1, 1000, 22}},
       .testata = [](RecTestataDoc& t) { t.PercRitenuta = -150; },
       .presenti = {"<ImportoRitenuta>150.00</ImportoRitenuta>", "<AliquotaRitenuta>15.00</AliquotaRitenuta>",
                    "<ImportoTotaleDocumento>1070.00</ImportoTotaleDocumento>"}},
      {.nome = "contributo negativo da sottrarre al totale",
       .cliente = Azienda(),
       .impostazioni = [] { ParametriDocumento.GestisciRitenuta = true; },
       .righe = {{"Provvigioni", 1, 1000, 22}},
       .testata = [](RecTestataDoc& t) { t.PercContributo = -2; },
       .errori = {"Il Contributo Cassa negativo (-2"},
       .assenti = {"<DatiCassaPrevidenziale>", "<Natura>N4</Natura>"},
       .valido = true},
      {.nome = "riga con prezzo e codice articolo ma senza descrizione",
       .cliente = Azienda(),
       .righe = {{"Articolo", 1, 10, 22}, {"", 1, 5, 22, 0, 0, 0, "", "ART9"}},
       .errori = {"La riga 2 (articolo ART9) del documento ha un prezzo ma non ha descrizione"}},
      {.nome = "IBAN estero di 15 caratteri",
       .cliente = Azienda(),
       .righe = {{"Articolo", 1, 10, 22}},
       .finestra = [](TFormDocXml& w) { w.StringGrid_242.Cells(13, 1) = "NO9386011117947"; },
       .presenti = {"<IBAN>NO9386011117947</IBAN>"}},
      {.nome = "codice destinatario scritto in minuscolo",
       .cliente = Azienda({{48, "IT"}, {52, "m5uxcr1"}}),
       .righe = {{"Articolo", 1, 10, 22}},
       .presenti = {"<CodiceDestinatario>M5UXCR1</CodiceDestinatario>"}},
      {.nome = "persona residente all'estero con solo codice fiscale italiano",
       .cliente = {{1, "Rossi"}, {2, "Mario"}, {3, "12 avenue Jean Médecin"}, {4, "Nice"}, {6, "06000"},
                   {10, "RSSMRA80A01H501U"}, {48, "FR"}, {49, "S"}},
       .righe = {{"Riparazione", 1, 80, 22}},
       .presenti = {"<CodiceDestinatario>0000000</CodiceDestinatario>", "<CodiceFiscale>RSSMRA80A01H501U</CodiceFiscale>",
                    "<Nazione>FR</Nazione>", "<CAP>00000</CAP>"}},
      // Identified as the exchange system's guidance gives for a foreign private person.
      {.nome = "privato estero senza identificativo fiscale",
       .cliente = {{1, "Dupont"}, {2, "Jean"}, {3, "1 rue Y"}, {4, "Lyon"}, {6, "69001"}, {48, "FR"}, {49, "S"}},
       .righe = {{"Articolo", 1, 10, 22}},
       .presenti = {"<IdPaese>FR</IdPaese>", "<IdCodice>99999999999</IdCodice>",
                    "<CodiceDestinatario>XXXXXXX</CodiceDestinatario>", "<Nazione>FR</Nazione>", "<CAP>00000</CAP>"},
       .assenti = {"<CodiceFiscale></CodiceFiscale>"}},
      {.nome = "sconto di testata col primo sconto a zero",
       .cliente = Azienda(),
       .impostazioni = [] { ParametriSys.SommaScontiTestataOk = true; },
       .righe = {{"Articolo", 4, 25, 22}},
       .testata = [](RecTestataDoc& t) { t.Sconto2 = 5; },
       .presenti = {"<Descrizione>Sconto su documento 5%</Descrizione>"}},
  };
  int numero = 0;
  for (const Caso& c : casi) Percorri(c, ++numero);
  EXPECT_GE(file, 30);
}

// The recipient code kept with "Parametri" is that window's client's: clients without a code of
// their own, taken one after the other in every order, with "Parametri" pressed in a different
// window each time, still get their own code or the default of their country.
TEST_F(StradaFatturaXmlTest, EveryInvoiceGoesToItsOwnClientWhateverParametersWereKept) {
  const std::vector<Caso> clienti = {
      {.nome = "privato italiano senza codice", .cliente = Azienda({{48, "IT"}}), .righe = {{"Articolo", 1, 10, 22}}},
      {.nome = "azienda con codice",
       .cliente = Azienda({{1, "Verdi S.p.A."}, {48, "IT"}, {52, "M5UXCR1"}}),
       .righe = {{"Articolo", 1, 20, 22}}},
      {.nome = "pubblica amministrazione",
       .cliente = Azienda({{1, "Comune di Cesena"}, {48, "IT"}, {52, "UFABCD"}}),
       .righe = {{"Manutenzione", 1, 30, 22}}},
      {.nome = "cliente francese senza codice",
       .cliente = {{1, "Société X"}, {3, "1 rue Y"}, {4, "Lyon"}, {6, "69001"}, {9, "FR40303265045"}, {48, "FR"}},
       .righe = {{"Fornitura", 1, 100, 500}}},
  };
  std::vector<size_t> ordine = {0, 1, 2, 3};
  int numero = 0, giro = 0;
  do {
    for (size_t i = 0; i < ordine.size(); ++i) {
      Caso c = clienti[ordine[i]];
      c.parametri = i == static_cast<size_t>(giro) % ordine.size();
      c.nome += " (giro " + std::to_string(giro) + ", posto " + std::to_string(i) + ")";
      Percorri(c, ++numero);
    }
    ++giro;
  } while (std::next_permutation(ordine.begin(), ordine.end()));
  EXPECT_EQ(file, 96);
}

// A credit note's window where "Parametri" was pressed keeps TD04 in the parameters: the invoices
// after it still go out as invoices, and credit notes as credit notes whatever was kept.
TEST_F(StradaFatturaXmlTest, ACreditNoteGoesOutAsOneAndAnInvoiceNeverTakesItsType) {
  Caso nota{.nome = "nota di credito",
            .cliente = Azienda(),
            .righe = {{"Reso", 1, 50, 22}},
            .testata = [](RecTestataDoc& t) { t.NotaCredito = 1; },
            .presenti = {"<TipoDocumento>TD04</TipoDocumento>"},
            .parametri = true};
  Caso fattura{.nome = "fattura",
               .cliente = Azienda(),
               .righe = {{"Articolo", 1, 50, 22}},
               .presenti = {"<TipoDocumento>TD01</TipoDocumento>"},
               .parametri = true};
  int numero = 0;
  for (const Caso* c : {&nota, &fattura, &nota, &nota, &fattura}) Percorri(*c, ++numero);
  EXPECT_EQ(file, 5);
}

// What a new installation's user types in the page "Mittente" after the first try.
void DatiMittente(TFormDocXml& w) {
  w.Ed_Piva1.Text = "12345670017";
  w.Ed_Piva2.Text = "12345670017";
  w.Ed_RagSoc2.Text = "Ditta Nuova S.r.l.";
  w.Ed_Ind2.Text = "Via Roma 2";
  w.Ed_Cap2.Text = "47121";
  w.Ed_Cit2.Text = "Forlì";
  w.Ed_Prov2.Text = "FC";
}

// The first invoice of a new installation: the supplier's data are not there yet, and each error
// line about them says where they are typed and how they are kept; a payment row without its mode
// says how to fill it. Once typed and kept, the next invoice has no error.
TEST_F(StradaFatturaXmlTest, AFirstInvoiceSaysWhereTheSuppliersDataGo) {
  std::remove(Cp1252ToUtf8(PercorsoParametriXml()).c_str());
  Caso prima{.nome = "prima fattura",
             .cliente = Azienda(),
             .righe = {{"Articolo", 1, 10, 22}},
             .finestra = [](TFormDocXml& w) { w.StringGrid_242.Cells(2, 1) = ""; },
             .errori = {std::string("Denominazione") + kCodaMittente,
                        "La riga 1 della tabella \"Dati Pagamenti\" non ha la Modalità di Pagamento: selezionare la "
                        "riga, scegliere la modalità nell'elenco \"Modalità di Pagamento\" e premere \"»\" per "
                        "riportarla nella riga"}};
  Percorri(prima, 1);
  int mittente = 0;
  for (const std::string& e : ultimiErrori) {
    const std::string sezione = e.substr(e.find(" -> ") + 4);
    if (sezione.rfind("1.1.1 ", 0) == 0 || sezione.rfind("1.2", 0) == 0) {
      ++mittente;
      EXPECT_NE(e.find(kCodaMittente), std::string::npos) << e;
    } else {
      EXPECT_EQ(e.find(kCodaMittente), std::string::npos) << e;
    }
  }
  EXPECT_GE(mittente, 5);

  // The user fills the supplier's page and presses "Parametri" in the next window.
  Caso seconda{.nome = "seconda fattura",
               .cliente = Azienda(),
               .righe = {{"Articolo", 1, 10, 22}},
               .finestra = DatiMittente,
               .parametri = true};
  Percorri(seconda, 2);
  Caso terza = prima;
  terza.nome = "terza fattura";
  terza.finestra = [](TFormDocXml&) {};
  terza.errori = {};
  Percorri(terza, 3);
}

// The first try without the transmitter's identifier writes a file named with eleven zeros, a
// name the exchange system accepts, and the error page says not to send it. Once the good file
// of the same document is written (in the same window, or when the document is opened again),
// the failed one goes and only it: another document's failed file stays until that document
// has its own good file.
TEST_F(StradaFatturaXmlTest, AFailedTryLeavesOnlyTheGoodFileOfItsDocument) {
  std::remove(Cp1252ToUtf8(PercorsoParametriXml()).c_str());
  const auto avviso = [](const std::vector<std::string>& pagina, const std::string& nome) {
    return pagina.size() > 1 && pagina[1] == "Il file " + nome +
                                                 " contiene errori e non va inviato: il Sistema di Interscambio lo "
                                                 "scarterebbe. Corretti i dati, \"Crea doc. Xml\" scrive il file "
                                                 "giusto ed elimina questo.";
  };
  const auto eliminato = [](const std::vector<std::string>& pagina, const std::string& nome) {
    return std::count(pagina.begin(), pagina.end(),
                      "Eliminato il file con errori " + nome + " creato prima per questo documento") == 1;
  };

  // Invoice 1: left with its errors.
  Caso lasciata{.nome = "fattura lasciata con errori",
                .cliente = Azienda(),
                .righe = {{"Articolo", 1, 10, 22}},
                .errori = {kCodaMittente}};
  Percorri(lasciata, 1);
  const std::string fileLasciata = ExtractFileName(ultimoPercorso);
  EXPECT_EQ(fileLasciata.rfind("IT00000000000_", 0), 0u) << fileLasciata;
  EXPECT_TRUE(avviso(ultimaPagina, fileLasciata)) << (ultimaPagina.size() > 1 ? ultimaPagina[1] : "");

  // Invoice 2: corrected in the same window and created again; "Parametri" keeps the sender.
  Caso corretta{.nome = "fattura corretta nella stessa finestra",
                .cliente = Azienda(),
                .righe = {{"Articolo", 1, 20, 22}},
                .parametri = true,
                .correzione = DatiMittente};
  Percorri(corretta, 2);
  const std::string primo = ExtractFileName(primoPercorso);
  const std::string buono = ExtractFileName(ultimoPercorso);
  EXPECT_EQ(primo.rfind("IT00000000000_", 0), 0u) << primo;
  EXPECT_EQ(buono.rfind("IT12345670017_", 0), 0u) << buono;
  EXPECT_TRUE(avviso(primaPagina, primo));
  EXPECT_TRUE(eliminato(ultimaPagina, primo));
  EXPECT_FALSE(eliminato(ultimaPagina, fileLasciata));
  EXPECT_EQ(FileScambio(), (std::vector<std::string>{fileLasciata, buono}));

  // Invoice 1 opened again from the print window, its sender's data typed: its failed file goes.
  DocAttivo.NumDocAttivo = 1;
  AzzeraChiave();
  AzzeraTestata();
  SvuotaRighe();
  ASSERT_TRUE(LeggiDocumento());
  std::vector<std::string> pagina;
  std::string rifatto;
  qortest::Script<TFormDocXml>([&](TFormDocXml& w) {
    DatiMittente(w);
    w.StringGrid_242.Cells(2, 1) = "MP05";
    w.BitBtn1.Click();
    pagina = w.Memo_Err.Lines.ToVector();
    rifatto = ExtractFileName(NomeFileXml(w));
    qortest::ControllaComeSdI(ReadFileBytes(NomeFileXml(w)), NumErroriXml());
    w.BitBtn2.Click();
  });
  ApriFinestraDocumentoXml(false);
  ASSERT_EQ(ModalDriver::PendingScripts(), 0);
  EXPECT_TRUE(eliminato(pagina, fileLasciata)) << qortest::JoinLines(pagina);
  EXPECT_EQ(FileScambio(), (std::vector<std::string>{rifatto, buono}));
  // Nothing is left to remove: no notes are kept.
  EXPECT_FALSE(FileExists(PercorsoXmlConErrori()));
}

}  // namespace

namespace {

// The amounts of every element `nome` of the file, in cents, in order.
std::vector<int64_t> CentesimiElementi(const std::string& xml, const std::string& nome) {
  std::vector<int64_t> v;
  const std::string apre = "<" + nome + ">", chiude = "</" + nome + ">";
  for (size_t p = xml.find(apre); p != std::string::npos; p = xml.find(apre, p + 1)) {
    const size_t da = p + apre.size(), a = xml.find(chiude, da);
    if (a == std::string::npos) break;
    v.push_back(std::llround(std::stod(xml.substr(da, a - da)) * 100));
  }
  return v;
}

// The payment rows add up to the document's total whatever "Troncare la parte non visualizzata dei
// decimali" and the totals' format say: each but the last the total divided by their number,
// rounded to the cent, the last the rest. Worked by hand:
//   10,00 at 22 %: 12,20 in three          -> 4,07 + 4,07 + 4,06
//   81,97 at 22 %: VAT 18,0334 -> 18,03, total 100,00 in three -> 33,33 + 33,33 + 33,34
//   163,99 at 22 %: VAT 36,0778 -> 36,08, total 200,07 in two  -> 100,04 + 100,03
TEST_F(StradaFatturaXmlTest, PaymentRowsAddUpToTheDocumentTotal) {
  struct Rate {
    const char* nome;
    double prezzo;
    int32_t codice;
    bool tronca;
    int formatoTotali;
    std::vector<int64_t> righe;  // cents
    int64_t totale;
  };
  const Rate rate[] = {
      {"12,20 in tre, Troncare spento", 10, 3, false, 12, {407, 407, 406}, 1220},
      {"12,20 in tre, totali a tre decimali", 10, 3, true, 15, {407, 407, 406}, 1220},
      {"100,00 in tre, Troncare spento", 81.97, 3, false, 12, {3333, 3333, 3334}, 10000},
      {"200,07 in due, Troncare spento", 163.99, 2, false, 12, {10004, 10003}, 20007},
  };
  int numero = 70;
  for (const Rate& r : rate) {
    SCOPED_TRACE(r.nome);
    const Caso c{.nome = r.nome,
                 .cliente = Azienda(),
                 .impostazioni =
                     [&r] {
                       OpzioniNumeri.ArrotondamentoAttivo = r.tronca;
                       ParametriSys.FormatoImporti = r.formatoTotali;
                     },
                 .righe = {{"Impianto", 1, r.prezzo, 22}},
                 .testata = [&r](RecTestataDoc& t) { t.CodiceScadenze = r.codice; }};
    Percorri(c, ++numero);
    OpzioniNumeri.ArrotondamentoAttivo = true;
    const std::string xml = ReadFileBytes(ultimoPercorso);
    const std::vector<int64_t> pagamenti = CentesimiElementi(xml, "ImportoPagamento");
    EXPECT_EQ(pagamenti, r.righe);
    int64_t somma = 0;
    for (int64_t p : pagamenti) somma += p;
    EXPECT_EQ(somma, r.totale);
    EXPECT_EQ(CentesimiElementi(xml, "ImportoTotaleDocumento"), std::vector<int64_t>{r.totale});
  }
}

}  // namespace
