// The FatturaPA header: transmission format and recipient code, supplier's contacts and regime,
// customer's identifiers and name.
#include "exchange/qoFatturaXmlTesta.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/qoTestDoc.h"
#include "exchange/FatturaXmlProva.h"
#include "exchange/qoFatturaXml.h"
#include "exchange/qoXmlElem.h"

namespace {

using qortest::FatturaXmlTest;

TEST_F(FatturaXmlTest, RecipientCodeHasSixCharactersForFPA12AndSevenForFPR12) {
  Riga("Consulenza", 1, 100, 22);
  Totali();
  struct Caso {
    int formato;  // item of Cb_FormTr1: 0 FPA12, 1 FPR12
    const char* codice;
    const char* scritto;
    bool errore;
  };
  for (const Caso& c : {Caso{0, "UFABCD", "UFABCD", false}, Caso{0, "999999", "999999", false},
                        Caso{1, "999999", "0000000", false}, Caso{1, "ABC1234", "ABC1234", false},
                        Caso{1, "UFABCD", "UFABCD", true}, Caso{0, "ABC1234", "ABC123", true}}) {
    f.Cb_FormTr1.ItemIndex = c.formato;
    f.Ed_CodUf1.Text = c.codice;
    Crea();
    const std::string formato = c.formato == 0 ? "FPA12" : "FPR12";
    EXPECT_TRUE(Contiene("<CodiceDestinatario>" + std::string(c.scritto) + "</CodiceDestinatario>")) << c.codice;
    EXPECT_NE(xml.find("<p:FatturaElettronica versione=\"" + formato + "\""), std::string::npos);
    EXPECT_TRUE(Contiene("<FormatoTrasmissione>" + formato + "</FormatoTrasmissione>"));
    EXPECT_EQ(!Errori().empty(), c.errore) << c.codice << " " << formato;
  }
}

// The recipient code each kind of recipient needs, as the exchange system checks it (schema and
// controls, 00313 included): capitals, and where the recipient has no code of its own the one
// its identification allows; an error line where no code can reach it.
TEST_F(FatturaXmlTest, EachRecipientGetsTheCodeTheExchangeSystemTakes) {
  Riga("Consulenza", 1, 100, 22);
  Totali();
  struct Caso {
    const char* nome;
    int formato;               // item of Cb_FormTr1: 0 FPA12, 1 FPR12
    const char* codice;        // typed or taken from the client
    const char* paese;         // the customer's country (Ed_IT6)
    const char* partitaIva;    // as the client archive holds it (the header keeps 11 characters)
    const char* codiceFiscale;
    bool persona;
    const char* scritto;       // CodiceDestinatario written
    const char* errore;        // part of the only error line; "" for none
  };
  const Caso casi[] = {
      {"codice scritto in minuscolo", 1, " m5uxcr1 ", "IT", "07654321004", "", false, "M5UXCR1", ""},
      {"ufficio PA in minuscolo", 0, "ufabcd", "IT", "07654321004", "", false, "UFABCD", ""},
      {"privato italiano con solo codice fiscale", 1, "999999", "IT", "", "RSSMRA80A01H501U", true, "0000000", ""},
      {"persona residente all'estero con solo codice fiscale italiano", 1, "999999", "FR", "", "RSSMRA80A01H501U", true,
       "0000000", ""},
      {"persona all'estero col codice XXXXXXX tenuto nel cliente", 1, "XXXXXXX", "FR", "", "RSSMRA80A01H501U", true,
       "0000000", ""},
      {"azienda estera con partita IVA estera", 1, "999999", "FR", "FR40303265045", "", false, "XXXXXXX", ""},
      {"azienda estera col codice 0000000 tenuto nel cliente", 1, "0000000", "DE", "DE123456789", "", false, "XXXXXXX",
       ""},
      {"azienda italiana col codice XXXXXXX tenuto nel cliente", 1, "XXXXXXX", "IT", "07654321004", "", false,
       "0000000", ""},
      {"azienda italiana senza codice", 1, "", "IT", "07654321004", "", false, "0000000", ""},
      {"codice con un trattino", 1, "M5U-CR1", "IT", "07654321004", "", false, "M5U-CR1",
       "Il Codice Destinatario (M5U-CR1) può contenere solo lettere e cifre"},
      // Identified by its foreign tax number, as a foreign private person.
      {"persona all'estero con un codice fiscale non italiano", 1, "999999", "FR", "", "1234567890123", true,
       "XXXXXXX", ""},
      {"persona all'estero senza codici", 1, "999999", "AT", "", "", true, "XXXXXXX", ""},
  };
  RecTestataDoc& t = TestataDoc;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    f.Cb_FormTr1.ItemIndex = c.formato;
    f.Ed_CodUf1.Text = c.codice;
    f.Ed_IT6.Text = c.paese;
    FinestraFatturaXml.PartitaIvaArchivio = c.partitaIva;
    t.PartitaIva = std::string(c.partitaIva).substr(0, 11);
    t.CodiceFiscale = c.codiceFiscale;
    t.NomeDestinatario = c.persona ? "Rossi" : "Rossi & C. S.r.l.";
    t.NomeDestinatario2 = c.persona ? "Mario" : "";
    f.CheckBox_Fis6.Checked = c.persona;
    Crea();  // a file refused without an error line fails here
    EXPECT_TRUE(Contiene("<CodiceDestinatario>" + std::string(c.scritto) + "</CodiceDestinatario>")) << xml;
    const auto errori = Errori();
    if (*c.errore == '\0') {
      EXPECT_TRUE(errori.empty()) << f.Memo_Err.Lines.Text();
    } else {
      ASSERT_EQ(errori.size(), 1u) << f.Memo_Err.Lines.Text();
      EXPECT_NE(errori.front().find(c.errore), std::string::npos) << errori.front();
    }
  }
}

TEST_F(FatturaXmlTest, ANewInvoiceProposesTheFormatItsRecipientNeeds) {
  for (const auto& [codice, formato] : std::vector<std::pair<const char*, const char*>>{
           {"UFABCD", "FPA12"}, {" UFABCD ", "FPA12"}, {"ABC1234", "FPR12"}, {"999999", "FPR12"}, {"", "FPR12"}}) {
    f.Ed_CodUf1.Text = codice;
    ProponiFormatoTrasmissioneXml(f);
    EXPECT_EQ(std::string(f.Cb_FormTr1.Text), formato) << codice;
  }
}

TEST_F(FatturaXmlTest, AnyOfPhoneFaxOrEmailOpensTheSuppliersContacts) {
  Riga("Consulenza", 1, 100, 22);
  Totali();
  f.Ed_Email2.Text = "info@esempio.it";
  f.Ed_Email1.Text = "invio@esempio.it";
  Crea();
  EXPECT_TRUE(Contiene("<Contatti>"));
  EXPECT_TRUE(Contiene("<Email>info@esempio.it</Email>"));
  EXPECT_TRUE(Contiene("<ContattiTrasmittente>"));
  EXPECT_FALSE(Contiene("<Telefono></Telefono>"));

  f.Ed_Email2.Text = "";
  f.Ed_Fax2.Text = "0543123456";
  Crea();
  EXPECT_TRUE(Contiene("<Fax>0543123456</Fax>"));
  f.Ed_Fax2.Text = "";
  f.Ed_Email1.Text = "";
  Crea();
  EXPECT_FALSE(Contiene("<Contatti>"));
  EXPECT_FALSE(Contiene("<ContattiTrasmittente>"));
}

TEST_F(FatturaXmlTest, RegimeRF03KeepsItsPlaceButIsReported) {
  Riga("Consulenza", 1, 100, 22);
  Totali();
  f.Cb_RegFis2.ItemIndex = 2;
  Crea();
  EXPECT_TRUE(Contiene("<RegimeFiscale>RF03</RegimeFiscale>"));
  // RegimeFiscale stands in the supplier's DatiAnagrafici, whose data are typed in the page "Mittente".
  EXPECT_EQ(Errori(), std::vector<std::string>{"1 -> 1.2.1 <DatiAnagrafici> - Il Regime Fiscale RF03 non è più ammesso "
                                               "dal Sistema di Interscambio: sceglierne un altro" +
                                               std::string(kCodaMittente)});
  f.Cb_RegFis2.ItemIndex = 18;
  Crea();
  EXPECT_TRUE(Contiene("<RegimeFiscale>RF19</RegimeFiscale>"));
  EXPECT_TRUE(Errori().empty());
}

TEST_F(FatturaXmlTest, CustomerIdentifiersAndName) {
  Riga("Consulenza", 1, 100, 22);
  Totali();
  RecTestataDoc& t = TestataDoc;

  // Neither VAT number nor fiscal code.
  t.PartitaIva = "";
  t.CodiceFiscale = "";
  Crea();
  EXPECT_EQ(Conta("<IdFiscaleIVA>"), 1);  // the supplier's
  EXPECT_FALSE(Contiene("<CodiceFiscale>"));
  EXPECT_EQ(Errori(), std::vector<std::string>{
                          "1 -> 1.4.1 <DatiAnagrafici> - Codice 00417 - Almeno uno dei campi IdFiscaleIVA e CodiceFiscale del "
                          "CessionarioCommittente deve essere valorizzato."});

  // A person: first name from line 2, surname from line 1.
  t.CodiceFiscale = "RSSMRA80A01H501U";
  t.NomeDestinatario = "Rossi";
  t.NomeDestinatario2 = "Mario";
  f.CheckBox_Fis6.Checked = true;
  Crea();
  EXPECT_TRUE(Contiene("<Nome>Mario</Nome>"));
  EXPECT_TRUE(Contiene("<Cognome>Rossi</Cognome>"));
  EXPECT_TRUE(Contiene("<CodiceFiscale>RSSMRA80A01H501U</CodiceFiscale>"));
  EXPECT_TRUE(Errori().empty());

  // A company: both lines, or line 1 alone.
  f.CheckBox_Fis6.Checked = false;
  t.NomeDestinatario = "Rossi & Figli";
  t.NomeDestinatario2 = "S.n.c.";
  Crea();
  EXPECT_TRUE(Contiene("<Denominazione>Rossi &amp; Figli S.n.c.</Denominazione>"));
  t.NomeDestinatario2 = "";
  Crea();
  EXPECT_TRUE(Contiene("<Denominazione>Rossi &amp; Figli</Denominazione>"));

  // A foreign customer's VAT number is not checked as an Italian one.
  t.PartitaIva = "DE123456789";
  f.Ed_IT6.Text = "DE";
  Crea();
  // The prefix is the country, not part of the code.
  EXPECT_TRUE(Contiene("<IdPaese>DE</IdPaese>"));
  EXPECT_TRUE(Contiene("<IdCodice>123456789</IdCodice>"));
  EXPECT_TRUE(Errori().empty());
}

TEST_F(FatturaXmlTest, SupplierAsPersonWithRegisterRepresentativeAndStableOrganisation) {
  Riga("Consulenza", 1, 100, 22);
  Totali();
  f.CheckBox_Fis2.Checked = true;
  f.Ed_Nome2.Text = "Anna";
  f.Ed_Cogn2.Text = "Bianchi";
  f.Ed_CodFisc2.Text = "RSSMRA80A01H501U";
  f.CheckBox_IscrRea_124.Checked = true;
  f.Ed_UffRea2.Text = "FC";
  f.Ed_NumRea2.Text = "123456";
  f.Cb_SocRea2.ItemIndex = 2;  // "Vuoto": left out
  f.CheckBox_NonRes_121.Checked = true;
  f.Ed_IndNr2.Text = "Via Emilia 3";
  f.Ed_CapNr2.Text = "47121";
  f.Ed_CitNr2.Text = "Forli";
  f.CheckBox_RapprIt_13.Checked = true;
  f.Ed_Piva3.Text = "12345670017";
  f.Ed_RagSoc3.Text = "Rappresentanze S.p.A.";
  Crea();
  EXPECT_TRUE(Errori().empty()) << f.Memo_Err.Lines.Text();
  EXPECT_EQ(std::string(f.Ed_RagSoc2.Text), "");  // the company name of a person is emptied
  for (const char* riga : {"<Nome>Anna</Nome>", "<Cognome>Bianchi</Cognome>", "<CapitaleSociale>0.00</CapitaleSociale>",
                           "<StatoLiquidazione>LN</StatoLiquidazione>", "<StabileOrganizzazione>",
                           "<RappresentanteFiscale>", "<Denominazione>Rappresentanze S.p.A.</Denominazione>"})
    EXPECT_TRUE(Contiene(riga)) << riga;
  EXPECT_FALSE(Contiene("<SocioUnico>"));
}

}  // namespace
