// The import of documents saved as text by another copy: numbers, dates and recipients of the
// new document, several in succession, and the files that must import nothing.
#include <gtest/gtest.h>

#include "archive/qoglTot.h"

#include <functional>
#include <string>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglDoc.h"
#include "archive/qoglDocTesto.h"
#include "archive/qoglFatt.h"
#include "archive/qoglTot.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qoScNfil.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibDate.h"
#include "documents/qoSysFat.h"
#include "exchange/qoImpDoc.h"
#include "exchange/qoImpDocForm.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "printing/qofattst.h"
#include "printing/qofattstForm.h"
#include "common/qoMessagg.h"
#include "support/ArchivioProva.h"
#include "support/DocumentoProva.h"
#include "masterdata/qoinseriForm.h"
#include "support/Finestre.h"
#include "support/InterruzioneCorrente.h"
#include "support/SlotInfoMu.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace qoImpDoc_test {

using Righe = std::vector<std::string>;

class ImpDocTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = Cartelle.CartellaScambio = dati;
    DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile = 2024;
    OpzioniDialoghi.DialoghiFileWindowsOk = true;
    SetClock(EncodeDate(2024, 5, 20));
    AggiornaDataOggi();
    for (auto [a, tipo, nome] : {std::tuple{&ArchClienti, AClienti7, "CLIENTI"}, {&ArchFornitori, AFornitori7, "FORNITORI"}}) {
      qortest::ArchivioProva c(nome, tipo, {{"Ragione Sociale", 30, 1}, {"Partita IVA", 11, 9}});
      c.CodiceRecordMinimo().NumeroArchivio(1);
      c.ElementoCampi({"Rossi Mario", "12345670017"});
      *a = c.InMemoria();
    }
  }
  void TearDown() override {
    delete ArchClienti;
    delete ArchFornitori;
    ArchClienti = ArchFornitori = nullptr;
    ResetClock();
    ArchiviTest::TearDown();
  }
  // Document 40 of the kind, saved as text in `file`, then left out of the local set (another
  // copy's document).
  std::string Esporta(int tipo, const std::string& nome = "Rossi Mario", const std::string& file = "doc",
                      std::function<void(RecTestataDoc&)> segni = nullptr) {
    DocAttivo.TipoDocAttivo = static_cast<TipoDocumento>(tipo);
    qortest::DocumentoProva(40)
        .Destinatario(1, nome)
        .NumeroStampato()
        .Data(3, 4, 2024)
        .Testata([&](RecTestataDoc& t) {
          t.PartitaIva = nome == "Rossi Mario" ? "12345670017" : "";
          t.CodiceFiscale = nome == "Rossi Mario" ? "" : "BNCLRA80A41F205X";
          t.NumeroDocTesto = "40";
          if (segni) segni(t);
        })
        .Riga({"A1", 2, 10})
        .Salva();
    const std::string p = dati + file + ".ED" + std::to_string(tipo);
    SalvaDocumentoTesto(tipo <= 4 ? ArchClienti : ArchFornitori, p);
    return p;
  }
  // Document 40 of the kind as the other copy sends it: printed and mailed, posted to stock,
  // statement, due dates and cash journal, collected and exported to the accounts there.
  std::string EsportaSegnato(int tipo) {
    return Esporta(tipo, "Rossi Mario", "doc", [](RecTestataDoc& t) {
      t.SegniUscita = 5;
      t.Aggiornamenti = 11;
      t.Incassato = 1;
      t.TestoPagamento = "Contanti";
      t.ImportoPagamento = 24.4;
      t.EsportatoContabilita = 1;
    });
  }
  // The import of one file as the window opens: one document, nothing shown after.
  void ImportaUno(int tipo, const std::string& p) {
    Importa(tipo, {p}, [](TFormImpDoc& f) {
      f.CheckBox2.Checked = false;
      f.CheckBox3.Checked = false;
      f.BitBtn1.Click();
    });
  }
  // Opens the import of the kind; each file of `file` is chosen in turn, fn works the window.
  void Importa(int tipo, const Righe& file, std::function<void(TFormImpDoc&)> fn) {
    for (const std::string& p : file)
      ModalDriver::ScriptDialog("TOpenDialog", [p](TCommonDialog& cd) {
        static_cast<TOpenDialog&>(cd).FileName = p;
        return true;
      });
    qortest::Script<TFormImpDoc>(fn);
    ApriImportaDocumentiTipo(tipo, "");
  }
  static RecTestataDoc Testata(int tipo, int32_t n) {
    DocAttivo.TipoDocAttivo = static_cast<TipoDocumento>(tipo);
    DocAttivo.NumDocAttivo = n;
    EXPECT_TRUE(LeggiTestataDocumento());
    return TestataDoc;
  }
  // Whether the start told that the import of the file was saved as invoice 41.
  static bool Avvisato(const std::string& file) {
    for (const std::string& d : qortest::Domande())
      if (d == "L'importazione del file " + EstraiNomeFile(file) + " era stata salvata come " +
                   LeggiNomeDocumento(0) + " N. 41 prima che il programma si chiudesse: il documento è in archivio, "
                   "non importare di nuovo il file.")
        return true;
    return false;
  }
  static int32_t Prossimo(int tipo) {
    DocAttivo.TipoDocAttivo = static_cast<TipoDocumento>(tipo);
    EXPECT_TRUE(LeggiProssimoNumero());
    return DocAttivo.NumDocAttivo;
  }
};

TEST_F(ImpDocTest, ASalesInvoiceGetsTheNextNumber) {
  const std::string p = Esporta(1);
  Importa(1, {p}, [](TFormImpDoc& f) {
    EXPECT_EQ(f.Caption, "Importa Fatture");
    EXPECT_EQ(f.SpinEdit2.Value, 2024);
    EXPECT_FALSE(f.CheckBox4.Checked) << "archives alike only when the user says so";
    f.CheckBox2.Checked = false;
    f.CheckBox3.Checked = false;
    f.RadioGroup2.ItemIndex = 1;
    f.BitBtn1.Click();
  });
  EXPECT_EQ(qortest::Domande(), Righe{"Fattura N. 41 importato"});
  const RecTestataDoc t = Testata(1, 41);
  EXPECT_EQ(t.NumeroDoc, 41);
  EXPECT_EQ(t.NumeroDocTesto, "41");
  EXPECT_EQ(t.CodiceDestinatario, 1) << "found by VAT number";
  EXPECT_EQ(t.GiornoDoc, 20) << "aggiornare con la data";
}

// With prices including VAT the exchange file carries each rate's taxable amount but not its VAT:
// the imported invoice of 1 x 10,01 at 22 % keeps 8,20 + 1,81 = 10,01 and its rate's VAT is 1,81
// again (the rate on 8,20 would give 1,80).
TEST_F(ImpDocTest, AnInvoiceWithPricesWithVatKeepsItsVatByRate) {
  ParametriSys.PrezziIvaCompresaOk = true;
  DocAttivo.TipoDocAttivo = 1;
  qortest::DocumentoProva(40)
      .Destinatario(1, "Rossi Mario")
      .NumeroStampato()
      .Data(3, 4, 2024)
      .Testata([](RecTestataDoc& t) { t.PartitaIva = "12345670017"; })
      .Riga({.codice = "A1", .quantita = 1, .prezzo = 10.01, .descrizione = "A1", .iva = 22})
      .Totali()
      .Salva();
  const std::string p = dati + "doc.ED1";
  SalvaDocumentoTesto(ArchClienti, p);
  ImportaUno(1, p);
  const RecTestataDoc t = Testata(1, 41);
  EXPECT_NEAR(t.TotaleImponibile, 8.20, 1e-9);
  EXPECT_NEAR(t.TotaleIva, 1.81, 1e-9);
  EXPECT_NEAR(t.TotaleDocumento, 10.01, 1e-9);
  EXPECT_NEAR(CalcolaIvaAliquota(1), 1.81, 1e-9);
}

// The other copy's marks are its own: here the document arrives printed by nobody, posted nowhere,
// not collected and not exported, whatever the kind.
TEST_F(ImpDocTest, ADocumentArrivesWithNoneOfTheOtherCopysMarks) {
  for (int tipo : {1, 2, 3, 5, 7}) {
    SCOPED_TRACE(tipo);
    ModalDriver::Reset();
    const std::string p = EsportaSegnato(tipo);
    {
      // As the file carries them.
      bool mancante = false;
      ASSERT_TRUE(CaricaDocumentoTesto(tipo <= 4 ? ArchClienti : ArchFornitori, mancante, p));
      ASSERT_EQ(TestataDoc.Aggiornamenti, 11);
      ASSERT_EQ(TestataDoc.EsportatoContabilita, 1);
    }
    ImportaUno(tipo, p);
    const RecTestataDoc t = Testata(tipo, 41);
    EXPECT_EQ(t.SegniUscita, 0);
    EXPECT_EQ(t.Aggiornamenti, 0);
    EXPECT_EQ(t.Incassato, 0);
    EXPECT_EQ(t.TestoPagamento, "");
    EXPECT_EQ(t.ImportoPagamento, 0);
    EXPECT_EQ(t.EsportatoContabilita, 0);
    // The key carries the same marks, as the summaries read them.
    EXPECT_EQ(ChiaveDoc.Aggiornamenti, 0);
    EXPECT_EQ(ChiaveDoc.Incassato, 0);
    EXPECT_EQ(ChiaveDoc.SegniUscita, 0);
    // The rest of the document stays the other copy's.
    EXPECT_EQ(t.NomeDestinatario, "Rossi Mario");
    EXPECT_EQ(t.PartitaIva, "12345670017");
  }
}

// The first import into a series or a year with no document yet, or into one whose last-number
// file is gone: the number follows the keys (1 where there are none) and the last number is
// written; the invoice is there under it.
TEST_F(ImpDocTest, TheFirstImportIntoAnEmptySeriesOrYearTakesNumberOne) {
  struct Caso {
    const char* nome;
    int anno;
    int serie;         // 0 "A", 1 "B"
    bool togliNid;     // the series' last-number file removed first
    int32_t numero;    // worked out: keys of A 2024 end at 40, the others hold none
  } casi[] = {
      {"series B of 2024, empty", 2024, 1, false, 1},
      {"series A of 2025, empty", 2025, 0, false, 1},
      {"series A of 2024 without its last number", 2024, 0, true, 41},
  };
  const qortest::TDisco vuoto = qortest::FotografaDisco(dati);
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    qortest::RipristinaDisco(dati, vuoto);
    ModalDriver::Reset();
    const std::string p = Esporta(1);
    DocAttivo.TipoDocAttivo = 1;
    DocAttivo.AnnoLavoro = c.anno;
    ImpostaBollettario(c.serie);
    const std::string nid = CreaNomeFileDoc("NID", false);
    if (c.togliNid) ASSERT_TRUE(DeleteFile(nid));
    ASSERT_FALSE(FileExists(nid));
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = 2024;
    Importa(1, {p}, [&](TFormImpDoc& f) {
      f.CheckBox2.Checked = false;
      f.CheckBox3.Checked = false;
      f.SpinEdit2.Value = c.anno;
      f.RadioGroup1.ItemIndex = c.serie;
      f.BitBtn1.Click();
    });
    EXPECT_EQ(qortest::Domande(), Righe{"Fattura N. " + std::to_string(c.numero) + " importato"});
    DocAttivo.AnnoLavoro = c.anno;
    ImpostaBollettario(c.serie);
    const RecTestataDoc t = Testata(1, c.numero);
    EXPECT_EQ(t.NomeDestinatario, "Rossi Mario");
    EXPECT_EQ(t.NumeroDoc, c.numero);
    EXPECT_EQ(qortest::ReadFileBytes(nid), std::to_string(c.numero) + "\r\n");
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = 2024;
  }
}

// Another station holds the documents: no number can be read, so nothing is saved over whatever
// number was current; the user hears why, and the numbering stays.
TEST_F(ImpDocTest, WithTheDocumentsLockHeldNothingIsImportedAndTheUserIsTold) {
  const std::string p = Esporta(1);
  DocAttivo.TipoDocAttivo = 1;
  const std::string nid = CreaNomeFileDoc("NID", false);
  const std::string primaNid = qortest::ReadFileBytes(nid);
  Rete.MultiUtenteOk = true;
  Rete.NumeroPostazioni = 3;
  Rete.NumPostazione = 2;
  Rete.PrimaPostazioneOk = false;
  ASSERT_TRUE(CreaRecMultiUt());
  qortest::ScriviSlotInfoMu(dati + "InfoMu.dat", CalcolaSlotDocumenti(), 10000);  // another station writes
  // "Archivio occupato, riprovare" is left unanswered: closed, it is a No.
  DocAttivo.NumDocAttivo = 40;  // the number current before the import: must not be written over
  ImportaUno(1, p);
  const Righe d = qortest::Domande();
  ASSERT_FALSE(d.empty());
  EXPECT_NE(d.back().find("il file " + p + " non è stato importato"), std::string::npos) << d.back();
  for (const std::string& x : d) EXPECT_EQ(x.find("importato") == std::string::npos || x == d.back(), true) << x;
  qortest::ScriviSlotInfoMu(dati + "InfoMu.dat", CalcolaSlotDocumenti(), 0);
  ModalDriver::Reset();
  EXPECT_EQ(qortest::ReadFileBytes(nid), primaNid);
  EXPECT_EQ(Prossimo(1), 41);
  const RecTestataDoc t = Testata(1, 40);
  EXPECT_EQ(t.NumeroDocTesto, "40") << "document 40 as it was";
  DocAttivo.NumDocAttivo = 41;
  EXPECT_FALSE(LeggiTestataDocumento() && TestataDoc.Stato == 'N');
}

TEST_F(ImpDocTest, WithoutNumberInitialisationTheNumberIsZero) {
  const std::string p = Esporta(1);
  CaricaParametriTipo();
  ParametriDocumento.InizializzaNumero = false;
  ASSERT_TRUE(SalvaParametriDocumento(CreaNomeFileSysDoc(1)));
  Importa(1, {p}, [](TFormImpDoc& f) {
    f.CheckBox2.Checked = false;
    f.CheckBox3.Checked = false;
    f.BitBtn1.Click();
  });
  const RecTestataDoc t = Testata(1, 41);
  EXPECT_EQ(t.NumeroDoc, 0);
  EXPECT_EQ(t.NumeroDocTesto, "");
}

TEST_F(ImpDocTest, APurchaseKeepsItsNumberAndDate) {
  const std::string p = Esporta(5);
  Importa(5, {p}, [](TFormImpDoc& f) {
    f.CheckBox2.Checked = false;
    f.CheckBox3.Checked = false;
    f.RadioGroup2.ItemIndex = 1;
    f.BitBtn1.Click();
  });
  const RecTestataDoc t = Testata(5, 41);
  EXPECT_EQ(t.NumeroDocTesto, "40");
  EXPECT_EQ(t.GiornoDoc, 3);
}

TEST_F(ImpDocTest, AnUnknownClientRefusedKeepsTheFreeCode) {
  const std::string p = Esporta(1, "Bianchi Laura");
  qortest::Rispondi(false);
  Importa(1, {p}, [](TFormImpDoc& f) {
    f.CheckBox2.Checked = false;
    f.CheckBox3.Checked = false;
    f.BitBtn1.Click();
  });
  const Righe d = qortest::Domande();
  ASSERT_GE(d.size(), 1u);
  EXPECT_EQ(d[0], "Trovato un nuovo Cliente: \"Bianchi Laura\" Vuoi inserirlo");
  EXPECT_EQ(Testata(1, 41).CodiceDestinatario, kDestinatarioLibero);
}

// "Si" to the unknown client: the entry window opens for a new client preset with the
// document's recipient, one at a time; the saved client becomes the document's recipient.
TEST_F(ImpDocTest, AnUnknownClientAcceptedBecomesTheRecipient) {
  const std::string p = Esporta(1, "Bianchi Laura");
  qortest::Rispondi(true);
  bool unoAllaVolta = false;
  qortest::Script<TFormInser>([&](TFormInser& w) {
    EXPECT_TRUE(w.ModoInserisci);
    EXPECT_EQ(w.ArchivioCorrente, ArchClienti);
    unoAllaVolta = !(w.CheckBox4.Visible && w.CheckBox4.Checked);
    w.MainMenu1.IsShortCut(VK_F2, 0);
    if (w.ModalResult == mrNone) w.BitBtn2.Click();
  });
  Importa(1, {p}, [](TFormImpDoc& f) {
    f.CheckBox2.Checked = false;
    f.CheckBox3.Checked = false;
    f.CheckBox4.Checked = false;  // the other copy's archive differs: the header's recipient is preset
    f.BitBtn1.Click();
  });
  const Righe d = qortest::Domande();
  ASSERT_GE(d.size(), 1u);
  EXPECT_EQ(d[0], "Trovato un nuovo Cliente: \"Bianchi Laura\" Vuoi inserirlo");
  EXPECT_TRUE(unoAllaVolta);
  ELEM* ultimo = ArchClienti->PE;
  while (ultimo && ultimo->Psucc) ultimo = ultimo->Psucc;
  ASSERT_NE(ultimo, nullptr);
  ASSERT_NE(ultimo, ArchClienti->PE) << "a second client";
  EXPECT_EQ(Testata(1, 41).CodiceDestinatario, ultimo->CodiceInt);
  EXPECT_NE(ultimo->CodiceInt, kDestinatarioLibero);
  EXPECT_NE(std::string(ultimo->STR_ELEM.s).find("Bianchi Laura"), std::string::npos)
      << "saved with the document's recipient preset";
}

// "Archivi origine e destinazione uguali" ticked, a new client "Beta Snc" sent by a branch whose
// clients archive is laid out as below, answered "Sì" and saved as the entry window opens. The
// branch's record text is taken whole only where this archive reads back every predefined value
// the file gives; otherwise the client is made from the document's data, and the user is told.
TEST_F(ImpDocTest, TheOtherCopysClientRecordIsTakenOnlyWhereThisLayoutReadsItBack) {
  using Campi = std::vector<qortest::CampoProva>;
  const Campi filiale = {{"Ragione Sociale", 30, 1}, {"Indirizzo", 30, 3}, {"Città", 25, 4},
                         {"Provincia", 2, 5}, {"Partita IVA", 11, 9}, {"Zona", 12, 0}};
  struct Caso {
    const char* nome;
    Campi ufficio;
    std::string avviso;  // part of the warning; empty: none, the branch's record taken whole
    // The new client's fields read by name (empty: not in this archive).
    const char *ragione, *indirizzo, *citta, *provincia, *partitaIva, *zona;
  } casi[] = {
      {"same layout", filiale, "", "Beta Snc", "Via Po 3", "Torino", "TO", "09876543217", "Nord"},
      {"Zona added third",
       {{"Ragione Sociale", 30, 1}, {"Indirizzo", 30, 3}, {"Zona", 12, 0}, {"Città", 25, 4}, {"Provincia", 2, 5},
        {"Partita IVA", 11, 9}},
       "il campo \"Città\" si leggerebbe", "Beta Snc", "Via Po 3", "Torino", "TO", "09876543217", ""},
      {"fewer fields", {{"Ragione Sociale", 30, 1}, {"Partita IVA", 11, 9}}, "manca in questo archivio",
       "Beta Snc", nullptr, nullptr, nullptr, "09876543217", nullptr},
      {"name field wider", {{"Ragione Sociale", 40, 1}, {"Indirizzo", 30, 3}, {"Città", 25, 4},
        {"Provincia", 2, 5}, {"Partita IVA", 11, 9}},
       "il campo \"Ragione Sociale\" si leggerebbe \"Beta Snc" + std::string(22, ' ') + "Via Po 3\" invece di \"Beta Snc\"",
       "Beta Snc", "Via Po 3", "Torino", "TO", "09876543217", nullptr},
  };
  const std::string ufficio = Cartelle.CartellaArchivi;
  int n = 0;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    ModalDriver::Reset();
    const std::string cartellaFiliale = qortest::NewTempDir("filiale");
    // The branch: its own data folder, its clients archive, its invoice 40 to Beta Snc sent here.
    const std::string p = dati + "beta" + std::to_string(++n) + ".ED1";
    Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = cartellaFiliale;
    {
      qortest::ArchivioProva a("CLIENTI", AClienti7, filiale);
      a.CodiceRecordMinimo().NumeroArchivio(1).PrimoCodice(7);
      a.ElementoCampi({"Beta Snc", "Via Po 3", "Torino", "TO", "09876543217", "Nord"});
      RecArchivio* clientiFiliale = a.InMemoria();
      DocAttivo.TipoDocAttivo = 1;
      qortest::DocumentoProva(40)
          .Destinatario(7, "Beta Snc")
          .NumeroStampato()
          .Data(3, 4, 2024)
          .Testata([](RecTestataDoc& t) {
            t.Indirizzo = "Via Po 3";
            t.Citta = "Torino";
            t.Provincia = "TO";
            t.PartitaIva = "09876543217";
          })
          .Riga({"A1", 2, 10})
          .Salva();
      SalvaDocumentoTesto(clientiFiliale, p);
      delete clientiFiliale;
    }
    // The office: its own clients archive, laid out as the case says, with Rossi Mario.
    Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = ufficio;
    delete ArchClienti;
    {
      qortest::ArchivioProva a("CLIENTI", AClienti7, c.ufficio);
      a.CodiceRecordMinimo().NumeroArchivio(1);
      std::vector<std::string> rossi(c.ufficio.size());
      rossi[0] = "Rossi Mario";
      a.ElementoCampi(rossi);
      ArchClienti = a.InMemoria();
    }
    qortest::Rispondi(true);
    qortest::Script<TFormInser>([](TFormInser& w) {
      w.MainMenu1.IsShortCut(VK_F2, 0);
      if (w.ModalResult == mrNone) w.BitBtn2.Click();
    });
    Importa(1, {p}, [](TFormImpDoc& f) {
      f.CheckBox2.Checked = false;
      f.CheckBox3.Checked = false;
      f.CheckBox4.Checked = true;
      f.BitBtn1.Click();
    });
    const Righe d = qortest::Domande();
    ASSERT_GE(d.size(), 2u);
    EXPECT_EQ(d[0], "Trovato un nuovo Cliente: \"Beta Snc\" Vuoi inserirlo");
    if (!c.avviso.empty()) {
      EXPECT_EQ(d[1].rfind("Attenzione: Gli archivi di origine e destinazione non hanno la stessa struttura: ", 0), 0u)
          << d[1];
      EXPECT_NE(d[1].find(c.avviso), std::string::npos) << d[1];
      EXPECT_NE(d[1].find("Il nuovo Cliente viene proposto con i dati del documento"), std::string::npos) << d[1];
    } else {
      EXPECT_EQ(d[1].find("struttura"), std::string::npos) << d[1];
    }
    ELEM* nuovo = ArchClienti->PE;
    while (nuovo && nuovo->Psucc) nuovo = nuovo->Psucc;
    ASSERT_TRUE(nuovo && nuovo != ArchClienti->PE) << "a second client";
    auto campo = [&](const std::string& nome) -> std::string {
      for (int k = 1; k <= ArchClienti->Arita; ++k)
        if (LeggiNomeCampo(ArchClienti, k) == nome) {
          std::string v;
          LeggiCampoElementoTrim(ArchClienti, nuovo, k, v);
          return v;
        }
      return "(none)";
    };
    const std::pair<const char*, const char*> attesi[] = {{"Ragione Sociale", c.ragione}, {"Indirizzo", c.indirizzo},
                                                          {"Città", c.citta}, {"Provincia", c.provincia},
                                                          {"Partita IVA", c.partitaIva}, {"Zona", c.zona}};
    for (auto [nome, valore] : attesi) EXPECT_EQ(campo(nome), valore ? valore : "(none)") << nome;
    EXPECT_EQ(Testata(1, n).CodiceDestinatario, nuovo->CodiceInt) << "the office's first invoices";
  }
}

TEST_F(ImpDocTest, TwoFilesInSuccession) {
  const std::string a = Esporta(1), b = dati + "b.ED1";
  ASSERT_TRUE(CopyFile(a, b));
  Importa(1, {a, b}, [](TFormImpDoc& f) {
    f.CheckBox2.Checked = false;
    f.CheckBox3.Checked = true;
    f.BitBtn1.Click();
    f.BitBtn1.Click();
    EXPECT_EQ(f.ModalResult, mrNone) << "the window stays open";
    f.BitBtn2.Click();
  });
  EXPECT_EQ(qortest::Domande(), (Righe{"Fattura N. 41 importato", "Fattura N. 42 importato"}));
}

// An order is new to this copy when imported: its goods are committed here as those of an order
// typed here are (a supplier's order: incoming), each item's lines summed; the other kinds, and
// no committed-quantity management, commit nothing. Items A1 and B2 start at committed 5 and 0,
// incoming 1 and 0; the document: A1 2, A1 1, B2 4.
TEST_F(ImpDocTest, AnImportedOrderCommitsItsGoodsHere) {
  struct Caso {
    int tipo;
    bool gestione;
    double impegnatoA1, impegnatoB2, arrivoA1, arrivoB2;
  };
  const Caso casi[] = {
      {3, true, 8, 4, 1, 0},   // 5 + 2 + 1, 0 + 4
      {7, true, 5, 0, 4, 4},   // 1 + 2 + 1, 0 + 4
      {3, false, 5, 0, 1, 0},
      {1, true, 5, 0, 1, 0},
      {2, true, 5, 0, 1, 0},
  };
  auto campo = [](int32_t codice, int def) {
    std::string v;
    LeggiCampoDefElemento(ArchArticoli, TrovaElementoCodice(ArchArticoli->PE, codice), def, v);
    return LeggiNumeroOZero(v, 26);
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::to_string(c.tipo) + (c.gestione ? " gestione impegnato" : " senza gestione"));
    qortest::ArchivioProva a("ARTICOLI", AArticoli78,
                             {{"Codice", 15, 1, false, 14, true}, {"Impegnato", 12, 47, true, 14, true},
                              {"In arrivo", 12, 49, true, 14, true}});
    a.ElementoCampi({"A1", "5", "1"}).ElementoCampi({"B2", "0", "0"});
    ASSERT_TRUE(a.Scrivi());
    delete ArchArticoli;
    ArchArticoli = a.Carica();
    ParametriSys.GestImpegnatoOk = c.gestione;
    DocAttivo.TipoDocAttivo = static_cast<TipoDocumento>(c.tipo);
    ASSERT_TRUE(qortest::DocumentoProva(40)
                    .Destinatario(1, "Rossi Mario")
                    .NumeroStampato()
                    .Data(3, 4, 2024)
                    .Testata([](RecTestataDoc& t) { t.PartitaIva = "12345670017"; })
                    .Riga({"A1", 2, 10})
                    .Riga({"A1", 1, 10})
                    .Riga({"B2", 4, 3})
                    .Salva());
    const std::string p = dati + "ordine.ED" + std::to_string(c.tipo);
    SalvaDocumentoTesto(c.tipo <= 4 ? ArchClienti : ArchFornitori, p);
    ImportaUno(c.tipo, p);
    EXPECT_EQ(campo(1, 47), c.impegnatoA1);
    EXPECT_EQ(campo(2, 47), c.impegnatoB2);
    EXPECT_EQ(campo(1, 49), c.arrivoA1);
    EXPECT_EQ(campo(2, 49), c.arrivoB2);
  }
  delete ArchArticoli;
  ArchArticoli = nullptr;
}

// The series group only for kinds with several series; the import goes to the series chosen.
TEST_F(ImpDocTest, SeriesGroup) {
  DocAttivo.TipoDocAttivo = 2;
  Bollettari[LeggiIndiceTipoDoc()].BollettarioUnicoOk = true;
  Importa(2, {}, [](TFormImpDoc& f) {
    EXPECT_FALSE(f.RadioGroup1.Visible);
    EXPECT_EQ(f.RadioGroup1.ItemIndex, 0);
    f.BitBtn2.Click();
  });
  DocAttivo.TipoDocAttivo = 1;
  Importa(1, {}, [](TFormImpDoc& f) {
    EXPECT_TRUE(f.RadioGroup1.Visible);
    EXPECT_EQ(f.RadioGroup1.Items.Count(), 6);
    EXPECT_EQ(f.RadioGroup1.Items[0], "Fatture");
    f.BitBtn2.Click();
  });
}

// Files that import nothing: each says so naming the file, and the numbering stays.
TEST_F(ImpDocTest, BadFilesImportNothing) {
  const std::string buono = Esporta(1);
  const std::string testo = qortest::ReadFileBytes(buono);
  struct Caso {
    const char* nome;
    std::string contenuto;
    std::string messaggio;
  } casi[] = {
      {"truncated", testo.substr(0, testo.size() * 9 / 10), "è danneggiato"},
      {"text renamed", "Caro Mario,\r\nti mando il listino.\r\n", "è danneggiato"},
      {"bad number", "", "dati numerici errati"},
  };
  {
    Righe r = qortest::SplitLines(testo);
    r[7] = "diciassette";
    casi[2].contenuto = qortest::JoinLines(r);
  }
  const int32_t prima = Prossimo(1);
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    const std::string p = dati + "rotto.ED1";
    qortest::WriteFileBytes(p, c.contenuto);
    ModalDriver::Reset();
    Importa(1, {p}, [](TFormImpDoc& f) {
      f.CheckBox2.Checked = false;
      f.CheckBox3.Checked = false;
      f.BitBtn1.Click();
    });
    const Righe d = qortest::Domande();
    ASSERT_FALSE(d.empty());
    EXPECT_NE(d.back().find(p), std::string::npos) << d.back();
    EXPECT_NE(d.back().find(c.messaggio), std::string::npos) << d.back();
    EXPECT_EQ(Prossimo(1), prima);
  }
}

// An import killed at each of its file-changing calls, or cut by a full disk at each size: after
// the next start the invoice is there whole in both sets with the number raised, or not at all;
// importing the file again then saves it once in all.
TEST_F(ImpDocTest, AnImportKilledOrOnAFullDiskIsWholeOrAbsentAndImportedOnce) {
  // Number 41: "-" free, "0" whole in both sets, else what is torn; then the next number.
  auto stato = [] {
    DocAttivo.TipoDocAttivo = 1;
    std::string r;
    for (int32_t n : {41, 42}) {
      DocAttivo.NumDocAttivo = n;
      std::string difetto;
      r += !DocumentoIntegro(difetto) ? "torn: " + difetto : ChiaveLibera(ChiaveDoc) ? "-" : "0";
      r += " ";
    }
    return r + std::to_string(Prossimo(1));
  };
  auto importa = [this](const std::string& p) {
    ModalDriver::Reset();
    Importa(1, {p}, [](TFormImpDoc& f) {
      f.CheckBox2.Checked = false;
      f.CheckBox3.Checked = false;
      f.BitBtn1.Click();
    });
    return 0;
  };
  const std::string prima = "- - 41", dopo = "0 - 42";
  const std::string p = Esporta(1);
  ASSERT_EQ(stato(), prima);
  // Each round starts from the same stored files, put back as they were.
  const qortest::TDisco base = qortest::FotografaDisco(dati);
  int uccisi = 0, assenti = 0;
  for (int n = 1; n < 200; ++n) {
    SCOPED_TRACE(n);
    qortest::RipristinaDisco(dati, base);
    ASSERT_EQ(stato(), prima);
    std::fflush(nullptr);
    const bool ucciso = qortest::UccidiAllaChiamata([&] { return importa(p); }, n);
    qortest::ProssimoAvvio();
    const bool avvisato = Avvisato(p);
    const std::string letto = stato();
    EXPECT_TRUE(letto == prima || letto == dopo) << letto;
    // Killed after the commit and before the message: the start says what was saved.
    EXPECT_EQ(avvisato, ucciso && letto == dopo) << ::testing::PrintToString(qortest::Domande());
    // Not there: the user imports the file again.
    if (letto != dopo) {
      ++assenti;
      importa(p);
      for (const std::string& d : qortest::Domande()) EXPECT_EQ(d.find("Documento esistente"), std::string::npos) << d;
    }
    EXPECT_EQ(stato(), dopo) << "imported once";
    if (!ucciso) break;
    ++uccisi;
  }
  EXPECT_GT(uccisi, 5);
  EXPECT_GT(assenti, 0);
  for (int64_t limite = 0; limite <= 16384; limite += 2048) {
    SCOPED_TRACE(limite);
    qortest::RipristinaDisco(dati, base);
    std::fflush(nullptr);
    const int esito = qortest::EsitoInFiglio([&] {
      qortest::LimitaDimensioneFile(limite);
      importa(p);
      for (const std::string& d : qortest::Domande())
        if (d.find("importato") != std::string::npos) return 0;
      return 1;
    });
    qortest::ProssimoAvvio();
    const std::string letto = stato();
    EXPECT_TRUE(letto == prima || letto == dopo) << letto;
    EXPECT_EQ(esito, letto == dopo ? 0 : 1) << "imported, and said so, or not at all";
  }
}

// An import cut by power at each point: after the next start the invoice is there with the raised
// number, or not at all; when the cut came after its commit and before the import returned, the
// start says the file was saved as invoice 41, and never when it is not there.
TEST_F(ImpDocTest, AnImportCutByPowerAfterItsCommitIsToldAtTheNextStart) {
  auto stato = [] {
    DocAttivo.TipoDocAttivo = 1;
    DocAttivo.NumDocAttivo = 41;
    std::string difetto;
    const std::string r = !DocumentoIntegro(difetto) ? "torn: " + difetto : ChiaveLibera(ChiaveDoc) ? "-" : "0";
    return r + " " + std::to_string(Prossimo(1));
  };
  const std::string p = Esporta(1);
  DocAttivo.TipoDocAttivo = 1;
  int avvisati = 0;
  qortest::ProvaVecchioONuovo<std::string>(
      dati, "import of a document", 40,
      [&] {
        ModalDriver::Reset();
        Importa(1, {p}, [](TFormImpDoc& f) {
          f.CheckBox2.Checked = false;
          f.CheckBox3.Checked = false;
          f.BitBtn1.Click();
        });
      },
      std::function<std::string()>(stato), "- 41", "0 42",
      [&](bool nuovo, bool ritornata) {
        const bool avvisato = Avvisato(p);
        if (!nuovo) EXPECT_FALSE(avvisato) << "nothing was saved";
        if (nuovo && !ritornata) EXPECT_TRUE(avvisato) << ::testing::PrintToString(qortest::Domande());
        avvisati += avvisato;
      });
  EXPECT_GT(avvisati, 0);
}

}  // namespace qoImpDoc_test

namespace qoImpDoc_test {

// A branch and an office, each with its own data folder: a branch invoice posted, collected,
// printed and exported there is imported by the office, whose print window then offers it as a
// document of its own, never posted here.
class ImpDocStampaTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    filiale = qortest::NewTempDir("filiale");
    DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile = 2024;
    OpzioniDialoghi.DialoghiFileWindowsOk = true;
    for (const std::string& cartella : {filiale, dati}) {
      Cartella(cartella);
      for (auto [nome, tipo] : {std::pair{"ARTICOLI", AArticoli78}, {"CLIENTI", AClienti7}, {"FORNITOR", AFornitori7}})
        ASSERT_TRUE(qortest::ArchivioProva(nome, tipo, {{"Codice", 10, 0, false, 0}}).CodiceRecord(2).NumeroArchivio(5).Testo("Rossi").Scrivi());
    }
    qortest::NuoviDescrittoriArchivi();
    ArchClienti->NUMARCH = 5;  // as the windows load it: the document files carry its number
  }
  void TearDown() override {
    for (RecArchivio** a : {&ArchArticoli, &ArchClienti, &ArchFornitori, &ArchPersonale}) {
      delete *a;
      *a = nullptr;
    }
    ArchiviTest::TearDown();
    LiberaFinestraAttesa();
  }
  // One copy's data folder in use.
  static void Cartella(const std::string& c) {
    Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = Cartelle.CartellaScambio = c;
  }
  // The print window on invoice n of 2024, as it opens: whether it says "Già SCARICATO", and the
  // four postings ticked.
  static std::string ComeSiApre(int32_t n) {
    AzzeraStatoFattSt();
    std::string r;
    qortest::Script<TFormFattSt>([&](TFormFattSt& f) {
      r = std::string(f.Label_Agg.Visible ? "Già SCARICATO" : "-") + " " + (f.CheckBox1_Mag.Checked ? "M" : "") +
          (f.CheckBox2_Eco.Checked ? "E" : "") + (f.CheckBox4_Sca.Checked ? "S" : "") +
          (f.CheckBox5_Pno.Checked ? "P" : "");
      f.BitBtn2.Click();
    });
    StampaDocumentoNumeroFinestra(1, n, 1);
    return r;
  }
  std::string filiale;
};

TEST_F(ImpDocStampaTest, TheOfficesPrintWindowOffersEveryPostingForAnImportedInvoice) {
  // The branch's invoice 7, posted to stock, statement, due dates and cash journal (15), collected,
  // printed and mailed, exported to the accounts.
  Cartella(filiale);
  DocAttivo.TipoDocAttivo = 1;
  ASSERT_TRUE(qortest::DocumentoProva(7)
                  .Destinatario(2, "Rossi")
                  .NumeroStampato()
                  .Data(3, 4, 2024)
                  .Testata([](RecTestataDoc& t) {
                    t.Aggiornamenti = 15;
                    t.Incassato = 1;
                    t.SegniUscita = 5;
                    t.EsportatoContabilita = 1;
                  })
                  .Riga({"A1", 2, 10})
                  .Salva());
  EXPECT_EQ(ComeSiApre(7), "Già SCARICATO ") << "at the branch";
  DocAttivo.TipoDocAttivo = 1;
  DocAttivo.NumDocAttivo = 7;
  ASSERT_TRUE(LeggiDocumento());
  const std::string p = dati + "Fattura7.ED1";
  SalvaDocumentoTesto(ArchClienti, p);

  // The office: the first invoice of its 2024, its client left free.
  Cartella(dati);
  DocAttivo.TipoDocAttivo = 1;
  ModalDriver::ScriptDialog("TOpenDialog", [p](TCommonDialog& cd) {
    static_cast<TOpenDialog&>(cd).FileName = p;
    return true;
  });
  qortest::Rispondi(false);
  qortest::Script<TFormImpDoc>([](TFormImpDoc& f) {
    f.CheckBox2.Checked = false;
    f.CheckBox3.Checked = false;
    f.BitBtn1.Click();
  });
  ApriImportaDocumentiTipo(1, "");
  ASSERT_EQ(qortest::Domande().back(), "Fattura N. 1 importato");
  EXPECT_EQ(ComeSiApre(1), "- MESP");
}

}  // namespace qoImpDoc_test
