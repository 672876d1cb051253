// The schema check the e-invoice tests rely on: it is there, it takes a well-made FPR12 invoice
// with a sub-coded nature, and it refuses what the exchange system refuses.
#include "exchange/SchemaFatturaPA.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/os/QorFile.h"

namespace {

// Only the nature and the recipient code vary; the rest stays fixed, so a refusal can be put down
// to the argument a test changed. The nature goes into both the line and the VAT summary, which
// share the rate 0.00: 10.00 taxable, 0.00 tax. Both arguments are inserted as they are, without
// XML escaping, so they must hold no markup characters.
std::string Fattura(const std::string& natura, const std::string& codiceDestinatario) {
  return std::string(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
             "<p:FatturaElettronica versione=\"FPR12\"\r\n"
             "xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"\r\n"
             "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\"\r\n"
             "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\r\n"
             "  <FatturaElettronicaHeader>\r\n"
             "    <DatiTrasmissione>\r\n"
             "      <IdTrasmittente><IdPaese>IT</IdPaese><IdCodice>12345670017</IdCodice></IdTrasmittente>\r\n"
             "      <ProgressivoInvio>CGWC5</ProgressivoInvio>\r\n"
             "      <FormatoTrasmissione>FPR12</FormatoTrasmissione>\r\n"
             "      <CodiceDestinatario>") +
         codiceDestinatario +
         "</CodiceDestinatario>\r\n"
         "    </DatiTrasmissione>\r\n"
         "    <CedentePrestatore><DatiAnagrafici>\r\n"
         "      <IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>12345670017</IdCodice></IdFiscaleIVA>\r\n"
         "      <Anagrafica><Denominazione>Citta' di Forli &amp; C.</Denominazione></Anagrafica>\r\n"
         "      <RegimeFiscale>RF01</RegimeFiscale></DatiAnagrafici>\r\n"
         "      <Sede><Indirizzo>Via Roma</Indirizzo><CAP>47121</CAP><Comune>Forli</Comune><Nazione>IT</Nazione></Sede>\r\n"
         "    </CedentePrestatore>\r\n"
         "    <CessionarioCommittente><DatiAnagrafici><CodiceFiscale>RSSMRA80A01H501U</CodiceFiscale>\r\n"
         "      <Anagrafica><Nome>Mario</Nome><Cognome>Rossi</Cognome></Anagrafica></DatiAnagrafici>\r\n"
         "      <Sede><Indirizzo>Via Po</Indirizzo><CAP>00100</CAP><Comune>Roma</Comune><Nazione>IT</Nazione></Sede>\r\n"
         "    </CessionarioCommittente>\r\n"
         "  </FatturaElettronicaHeader>\r\n"
         "  <FatturaElettronicaBody>\r\n"
         "    <DatiGenerali><DatiGeneraliDocumento><TipoDocumento>TD01</TipoDocumento><Divisa>EUR</Divisa>\r\n"
         "      <Data>2015-03-05</Data><Numero>12</Numero></DatiGeneraliDocumento></DatiGenerali>\r\n"
         "    <DatiBeniServizi>\r\n"
         "      <DettaglioLinee><NumeroLinea>1</NumeroLinea><Descrizione>Export</Descrizione>\r\n"
         "        <PrezzoUnitario>10.00</PrezzoUnitario><PrezzoTotale>10.00</PrezzoTotale>\r\n"
         "        <AliquotaIVA>0.00</AliquotaIVA><Natura>" +
         natura +
         "</Natura></DettaglioLinee>\r\n"
         "      <DatiRiepilogo><AliquotaIVA>0.00</AliquotaIVA><Natura>" +
         natura +
         "</Natura>\r\n"
         "        <ImponibileImporto>10.00</ImponibileImporto><Imposta>0.00</Imposta>\r\n"
         "        <RiferimentoNormativo>art. 8</RiferimentoNormativo></DatiRiepilogo>\r\n"
         "    </DatiBeniServizi>\r\n"
         "  </FatturaElettronicaBody>\r\n"
         "</p:FatturaElettronica>\r\n";
}

// Checks presence only. An empty file would pass here, while ValidaFatturaPA reports it as
// missing.
TEST(SchemaFatturaPA, IsInstalled) {
  // scripts/setup installs it; without it every e-invoice test must fail, never pass unchecked.
  EXPECT_TRUE(FileExists(qortest::PercorsoSchemaFatturaPA())) << qortest::PercorsoSchemaFatturaPA();
}

TEST(SchemaFatturaPA, TakesAValidInvoiceWithASubCodedNature) {
  // N4 comes from the schema's own list; N3.1 and N6.9 exist only because SchemaDelTest inserts
  // them before the N1 entry. If that entry's text were not found, the insertion would silently do
  // nothing and these two would be refused here.
  for (const char* natura : {"N3.1", "N4", "N6.9"}) {
    const auto errori = qortest::ValidaFatturaPA(Fattura(natura, "0000000"));
    // A missing or unreadable schema also yields an error, so it fails here too. The emptiness
    // check in the message keeps front() from being called on an empty vector.
    EXPECT_TRUE(errori.empty()) << natura << ": " << (errori.empty() ? "" : errori.front());
  }
}

// Any error satisfies these expectations, a missing schema's included, so they carry weight only
// together with the acceptance test above.
TEST(SchemaFatturaPA, RefusesWhatTheExchangeSystemRefuses) {
  // N9 is neither a bare nature nor an added sub-code; the recipient code is the one accepted
  // above.
  EXPECT_FALSE(qortest::ValidaFatturaPA(Fattura("N9", "0000000")).empty());
  // N4 passes above with seven zeros, so the five-character code is the only difference.
  EXPECT_FALSE(qortest::ValidaFatturaPA(Fattura("N4", "00000")).empty());  // 6 or 7 characters
  // The cut falls inside the transmission data, leaving elements open: xmlReadMemory gives no
  // document and the single error comes back before any schema validation.
  EXPECT_FALSE(qortest::ValidaFatturaPA(Fattura("N4", "0000000").substr(0, 400)).empty());
}

}  // namespace
