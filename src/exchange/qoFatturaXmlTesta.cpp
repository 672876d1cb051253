#include "exchange/qoFatturaXmlTesta.h"

#include <optional>

#include "archive/qoArcVal.h"
#include "archive/qoTestDoc.h"
#include "common/qolibDate.h"
#include "common/qolibTxt.h"
#include "exchange/qoDocXmlForm.h"
#include "exchange/qoFatturaXml.h"
#include "exchange/qoXmlElem.h"

namespace qoFatturaXmlTesta {
namespace {

// The message for an archive field too narrow for what it must hold.
std::string CampoStretto(const std::string& campo, int larghezza, int necessaria, const std::string& valore) {
  const std::string archivio = FinestraFatturaXml.NomeArchivio.empty() ? "Clienti" : FinestraFatturaXml.NomeArchivio;
  return "Il campo \"" + campo + "\" dell'archivio " + archivio + " è largo " + std::to_string(larghezza) +
         " caratteri: il valore (" + valore + ") può essere tagliato. Allargarlo a " + std::to_string(necessaria) +
         " caratteri nella finestra \"Modifica dati campi dell'archivio " + archivio + "\" e riscriverlo nel " +
         (archivio == "Clienti" ? "cliente" : "fornitore");
}

// A number typed in an edit; a blank edit is zero without a message.
double NumeroCampo(const std::string& testo) { return TestoVuoto(testo) ? 0 : LeggiNumeroXml(testo); }

// "Nome" and "Cognome" of a person or "Denominazione" of a company, then title and EORI code.
void ScriviAnagrafica(int rientro, bool personaFisica, const std::string& nome, const std::string& cognome,
                      const std::string& denominazione, const std::string& titolo, const std::string& eori) {
  if (personaFisica) {
    ScriviDatoObbligatorio(rientro, "Nome", nome, 1, 60);
    ScriviDatoObbligatorio(rientro, "Cognome", cognome, 1, 60);
  } else {
    ScriviDatoObbligatorio(rientro, "Denominazione", denominazione, 1, 80);
  }
  ScriviDatoFacoltativo(rientro, "Titolo", titolo, 2, 10);
  ScriviDatoFacoltativo(rientro, "CodEORI", eori, 13, 17);
}

void ScriviIndirizzo(int rientro, const std::string& indirizzo, const std::string& civico, const std::string& cap,
                     const std::string& comune, const std::string& provincia, const std::string& nazione) {
  ScriviDatoObbligatorio(rientro, "Indirizzo", indirizzo, 1, 60);
  ScriviDatoFacoltativo(rientro, "NumeroCivico", civico, 1, 8);
  ScriviDatoObbligatorio(rientro, "CAP", cap, 5, 5);
  ScriviDatoObbligatorio(rientro, "Comune", comune, 1, 60);
  ScriviDatoFacoltativo(rientro, "Provincia", provincia, 2, 2);
  ScriviDatoObbligatorio(rientro, "Nazione", nazione, 2, 2);
}

bool SoloMaiuscoleCifre(const std::string& s) {
  for (unsigned char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) return false;
  return true;
}

// A code kept where the recipient has none of its own: the window's default, or one of the two
// codes the exchange system gives for that, which must fit the recipient as it is now.
bool CodiceNonProprio(const std::string& codice) {
  return codice.empty() || codice == kCodiceUfficioPredefinito || codice == "0000000" || codice == "XXXXXXX";
}

void ScriviIdFiscale(int rientro, const std::string& numero, const std::string& paese, const std::string& codice) {
  ApriBloccoXml(rientro, "<IdFiscaleIVA>", numero);
  ScriviDatoObbligatorio(rientro + 2, "IdPaese", paese, 2, 2);
  ScriviDatoObbligatorio(rientro + 2, "IdCodice", codice, 1, 28);
  ControllaIdFiscale(paese, codice);
  ScriviRigaXml(rientro, "</IdFiscaleIVA>");
}

// The transmitter's and the supplier's data are the same on every invoice: a first invoice
// without them is told where they are typed and how they are kept.
class DatiMittente {
 public:
  DatiMittente() { StatoXml.CodaErrori = kCodaMittente; }
  ~DatiMittente() { StatoXml.CodaErrori.clear(); }
  DatiMittente(const DatiMittente&) = delete;
  DatiMittente& operator=(const DatiMittente&) = delete;
};

void ScriviTrasmissione(TFormDocXml& f) {
  ApriBloccoXml(4, "<DatiTrasmissione>", "1.1");
  std::optional<DatiMittente> mittente(std::in_place);
  ApriBloccoXml(6, "<IdTrasmittente>", "1.1.1");
  ScriviDatoObbligatorio(8, "IdPaese", f.Ed_IT1.Text, 2, 2);
  ScriviDatoObbligatorio(8, "IdCodice", f.Ed_Piva1.Text, 1, 28);
  ControllaIdFiscale(f.Ed_IT1.Text, f.Ed_Piva1.Text);
  ScriviRigaXml(6, "</IdTrasmittente>");
  mittente.reset();
  ScriviDatoObbligatorio(6, "ProgressivoInvio", f.Ed_NumInvio1.Text, 1, 10);
  const std::string formato = FormatoTrasmissioneXml(f);
  ScriviDatoObbligatorio(6, "FormatoTrasmissione", formato, 5, 5);
  const int cifre = formato == "FPA12" ? 6 : 7;
  const std::string codice = CodiceDestinatarioXml(f);
  // Codes are capital letters and digits: anything else (a blank inside, a dash, a letter with
  // an accent) is no code the exchange system knows.
  if (!SoloMaiuscoleCifre(codice))
    AggiungiErroreXml("Il Codice Destinatario (" + codice +
                      ") può contenere solo lettere e cifre: correggerlo nel campo \"Codice Uff. PA\" del cliente");
  ScriviDatoObbligatorio(6, "CodiceDestinatario", codice, cifre, cifre);
  // A private recipient's 7-character code kept in a narrower archive field arrives cut, and then
  // looks like a public office's: whatever the format, the field must be widened.
  const RecFinestraFatturaXml& a = FinestraFatturaXml;
  if (a.LarghezzaCodiceUfficio > 0 && a.LarghezzaCodiceUfficio < kLarghezzaCodiceDestinatario &&
      codice == Maiuscolo(TogliSpazi(a.CodiceUfficioArchivio)) &&
      codice.size() == static_cast<size_t>(a.LarghezzaCodiceUfficio))
    AggiungiErroreXml(CampoStretto("Codice Uff. PA", a.LarghezzaCodiceUfficio, kLarghezzaCodiceDestinatario, codice) +
                      " (il codice destinatario di un privato ha 7 caratteri)");
  if (TestoNonVuoto(f.Ed_Tel1.Text) || TestoNonVuoto(f.Ed_Email1.Text)) {
    DatiMittente contatti;
    ApriBloccoXml(6, "<ContattiTrasmittente>", "1.1.5");
    ScriviDatoFacoltativo(8, "Telefono", f.Ed_Tel1.Text, 5, 12);
    ScriviDatoFacoltativo(8, "Email", f.Ed_Email1.Text, 7, 256);
    ScriviRigaXml(6, "</ContattiTrasmittente>");
  }
  ScriviRigaXml(4, "</DatiTrasmissione>");
}

void ScriviCedente(TFormDocXml& f) {
  DatiMittente mittente;
  ApriBloccoXml(4, "<CedentePrestatore>", "1.2");
  ApriBloccoXml(6, "<DatiAnagrafici>", "1.2.1");
  ScriviIdFiscale(8, "1.2.1.1", f.Ed_IT2.Text, f.Ed_Piva2.Text);
  ControllaIdFiscale(f.Ed_IT2.Text, f.Ed_CodFisc2.Text);
  ScriviDatoFacoltativo(8, "CodiceFiscale", f.Ed_CodFisc2.Text, 11, 16);
  ApriBloccoXml(8, "<Anagrafica>", "1.2.1.3");
  const bool persona = f.CheckBox_Fis2.Checked;
  ControllaNominativo(persona, f.Ed_Nome2, f.Ed_Cogn2, f.Ed_RagSoc2, "del Cedente / Prestatore");
  ScriviAnagrafica(10, persona, f.Ed_Nome2.Text, f.Ed_Cogn2.Text, f.Ed_RagSoc2.Text, f.Ed_Tit2.Text, f.Ed_Eori2.Text);
  ScriviRigaXml(8, "</Anagrafica>");
  ScriviDatoFacoltativo(8, "AlboProfessionale", f.Ed_Albo2.Text, 1, 60);
  ScriviDatoFacoltativo(8, "ProvinciaAlbo", f.Ed_ProvAlbo2.Text, 2, 2);
  ScriviDatoFacoltativo(8, "NumeroIscrizioneAlbo", f.Ed_NumAlbo2.Text, 1, 60);
  ScriviDatoFacoltativo(8, "DataIscrizioneAlbo", FormattaDataXml(f.Ed_DataAlbo2.Text), 10, 10);
  const std::string regime = CodiceVoceXml(f.Cb_RegFis2, 4);
  ScriviDatoObbligatorio(8, "RegimeFiscale", regime, 4, 4);
  // Kept in the list so that saved choices keep their place, but gone from the current format.
  if (regime == "RF03")
    AggiungiErroreXml("Il Regime Fiscale RF03 non è più ammesso dal Sistema di Interscambio: sceglierne un altro");
  ScriviRigaXml(6, "</DatiAnagrafici>");

  ApriBloccoXml(6, "<Sede>", "1.2.2");
  ScriviIndirizzo(8, f.Ed_Ind2.Text, f.Ed_NumCiv2.Text, f.Ed_Cap2.Text, f.Ed_Cit2.Text, f.Ed_Prov2.Text, f.Ed_Naz2.Text);
  ScriviRigaXml(6, "</Sede>");
  if (f.CheckBox_NonRes_121.Checked) {
    ApriBloccoXml(6, "<StabileOrganizzazione>", "1.2.3");
    ScriviIndirizzo(8, f.Ed_IndNr2.Text, f.Ed_NumCivNr2.Text, f.Ed_CapNr2.Text, f.Ed_CitNr2.Text, f.Ed_ProvNr2.Text,
                    f.Ed_NazNr2.Text);
    ScriviRigaXml(6, "</StabileOrganizzazione>");
  }
  if (f.CheckBox_IscrRea_124.Checked) {
    ApriBloccoXml(6, "<IscrizioneREA>", "1.2.4");
    ScriviDatoObbligatorio(8, "Ufficio", f.Ed_UffRea2.Text, 2, 2);
    ScriviDatoObbligatorio(8, "NumeroREA", f.Ed_NumRea2.Text, 1, 20);
    ScriviDatoFacoltativo(8, "CapitaleSociale", FormattaNumeroXml(12, false, NumeroCampo(f.Ed_CapRea2.Text)), 4, 15);
    ScriviDatoFacoltativo(8, "SocioUnico", CodiceVoceXml(f.Cb_SocRea2, 2), 2, 2);
    ScriviDatoObbligatorio(8, "StatoLiquidazione", CodiceVoceXml(f.Cb_LiqRea2, 2), 2, 2);
    ScriviRigaXml(6, "</IscrizioneREA>");
  }
  // Any of the three opens the contacts: an e-mail or a fax typed alone is not dropped.
  if (TestoNonVuoto(f.Ed_Tel2.Text) || TestoNonVuoto(f.Ed_Fax2.Text) || TestoNonVuoto(f.Ed_Email2.Text)) {
    ApriBloccoXml(6, "<Contatti>", "1.2.5");
    ScriviDatoFacoltativo(8, "Telefono", f.Ed_Tel2.Text, 5, 12);
    ScriviDatoFacoltativo(8, "Fax", f.Ed_Fax2.Text, 5, 12);
    ScriviDatoFacoltativo(8, "Email", f.Ed_Email2.Text, 7, 256);
    ScriviRigaXml(6, "</Contatti>");
  }
  ScriviDatoFacoltativo(6, "RiferimentoAmministrazione", f.Ed_RifAmm2.Text, 1, 20);
  ScriviRigaXml(4, "</CedentePrestatore>");
}

void ScriviRappresentante(TFormDocXml& f) {
  if (!f.CheckBox_RapprIt_13.Checked) return;
  DatiMittente mittente;
  ApriBloccoXml(4, "<RappresentanteFiscale>", "1.3");
  ApriBloccoXml(6, "<DatiAnagrafici>", "1.3.1");
  ScriviIdFiscale(8, "1.3.1.1", f.Ed_IT3.Text, f.Ed_Piva3.Text);
  ScriviDatoFacoltativo(8, "CodiceFiscale", f.Ed_CodFisc3.Text, 11, 16);
  ControllaIdFiscale(f.Ed_IT3.Text, f.Ed_CodFisc3.Text);
  ApriBloccoXml(8, "<Anagrafica>", "1.3.1.3");
  const bool persona = f.CheckBox_Fis3.Checked;
  ControllaNominativo(persona, f.Ed_Nome3, f.Ed_Cogn3, f.Ed_RagSoc3,
                      "del Rappresentante fiscale in Italia del Cedente / Prestatore");
  ScriviAnagrafica(10, persona, f.Ed_Nome3.Text, f.Ed_Cogn3.Text, f.Ed_RagSoc3.Text, f.Ed_Tit3.Text, f.Ed_Eori3.Text);
  ScriviRigaXml(8, "</Anagrafica>");
  ScriviRigaXml(6, "</DatiAnagrafici>");
  ScriviRigaXml(4, "</RappresentanteFiscale>");
}

// The customer's VAT number: the header keeps 11 characters, the archive may hold the whole of a
// foreign one; the archive's is taken when it goes on where the header's stops.
std::string PartitaIvaCliente() {
  const std::string testata = TogliSpazi(TestataDoc.PartitaIva);
  const std::string archivio = TogliSpazi(FinestraFatturaXml.PartitaIvaArchivio);
  if (archivio.size() > testata.size() && archivio.compare(0, testata.size(), testata) == 0) return archivio;
  return testata;
}

// A client resident abroad whom no VAT number and no Italian tax code identify (a tourist, a
// distance sale) is identified as the exchange system's guidance for a foreign private person
// gives: "IdFiscaleIVA" with the client's country and its foreign tax number when the record
// holds one under "Codice Fiscale", else the conventional eleven nines; no "CodiceFiscale" (the
// system looks that up among Italian codes). Empty for every other client.
constexpr const char* kIdCodiceEsteroConvenzionale = "99999999999";
std::string IdCodiceEsteroPrivato(const TFormDocXml& f) {
  const std::string nazione = Maiuscolo(TogliSpazi(f.Ed_IT6.Text));
  if (nazione.empty() || nazione == "IT" || TestoNonVuoto(PartitaIvaCliente())) return "";
  const std::string codiceFiscale = Maiuscolo(TogliSpazi(TestataDoc.CodiceFiscale));
  if (codiceFiscale.empty()) return kIdCodiceEsteroConvenzionale;
  if (ControllaCodiceFiscale(codiceFiscale) || ControllaPartitaIva(codiceFiscale)) return "";
  return codiceFiscale;
}

// The country of the customer's "IdFiscaleIVA" as written; empty when it has none.
std::string PaeseIdFiscaleIvaCliente(const TFormDocXml& f) {
  if (!IdCodiceEsteroPrivato(f).empty()) return Maiuscolo(TogliSpazi(f.Ed_IT6.Text));
  const std::string partitaIva = PartitaIvaCliente();
  if (TestoVuoto(partitaIva)) return "";
  std::string paese, codice;
  SeparaIdFiscale(partitaIva, Maiuscolo(TogliSpazi(f.Ed_IT6.Text)), paese, codice);
  return Maiuscolo(paese);
}

void ScriviCessionario(TFormDocXml& f) {
  const RecTestataDoc& t = TestataDoc;
  const std::string nazione = Maiuscolo(TogliSpazi(f.Ed_IT6.Text));
  const bool estero = !nazione.empty() && nazione != "IT";
  ApriBloccoXml(4, "<CessionarioCommittente>", "1.4");
  ApriBloccoXml(6, "<DatiAnagrafici>", "1.4.1");
  const std::string partitaIva = PartitaIvaCliente();
  std::string paese = nazione, idCodice;
  SeparaIdFiscale(partitaIva, nazione, paese, idCodice);
  if (TestoNonVuoto(partitaIva)) {
    ScriviIdFiscale(8, "1.4.1.1", paese, idCodice);
    // A foreign identifier that fills a narrow archive field may have lost its end.
    const RecFinestraFatturaXml& a = FinestraFatturaXml;
    if (paese != "IT" && a.LarghezzaPartitaIva > 0 && a.LarghezzaPartitaIva < kLarghezzaPartitaIvaEstera &&
        partitaIva.size() >= static_cast<size_t>(a.LarghezzaPartitaIva))
      AggiungiErroreXml(CampoStretto("Partita IVA", a.LarghezzaPartitaIva, kLarghezzaPartitaIvaEstera, partitaIva) +
                        " (una partita IVA estera ha fino a 28 caratteri dopo il prefisso del paese)");
  }
  const std::string esteroPrivato = IdCodiceEsteroPrivato(f);
  if (!esteroPrivato.empty()) {
    ScriviIdFiscale(8, "1.4.1.1", nazione, esteroPrivato);
  } else {
    const std::string paeseCodiceFiscale = paese;
    ScriviDatoFacoltativo(8, "CodiceFiscale", t.CodiceFiscale, 11, 16);
    ControllaIdFiscale(paeseCodiceFiscale, t.CodiceFiscale);
    if (TestoVuoto(partitaIva) && TestoVuoto(t.CodiceFiscale))
      AggiungiErroreXml("Codice 00417 - Almeno uno dei campi IdFiscaleIVA e CodiceFiscale del CessionarioCommittente "
                        "deve essere valorizzato.");
  }
  ApriBloccoXml(8, "<Anagrafica>", "1.4.1.3");
  ScriviAnagrafica(10, f.CheckBox_Fis6.Checked, t.NomeDestinatario2, t.NomeDestinatario,
                   TogliSpazi(t.NomeDestinatario + " " + t.NomeDestinatario2), f.Ed_TitOnor6.Text, f.Ed_NumEori6.Text);
  ScriviRigaXml(8, "</Anagrafica>");
  ScriviRigaXml(6, "</DatiAnagrafici>");
  ApriBloccoXml(6, "<Sede>", "1.4.2");
  ScriviDatoObbligatorio(8, "Indirizzo", t.Indirizzo, 1, 60);
  // A foreign address: the Italian postcode "00000" (its own postcode fits no Italian form) and no
  // province.
  ScriviDatoObbligatorio(8, "CAP", estero ? std::string("00000") : std::string(t.Cap), 5, 5);
  ScriviDatoObbligatorio(8, "Comune", t.Citta, 1, 60);
  if (!estero) ScriviDatoFacoltativo(8, "Provincia", t.Provincia, 2, 2);
  ScriviDatoObbligatorio(8, "Nazione", nazione, 2, 2);
  ScriviRigaXml(6, "</Sede>");
  ScriviRigaXml(4, "</CessionarioCommittente>");
}

}  // namespace
}  // namespace qoFatturaXmlTesta

std::string FormatoTrasmissioneXml(const TFormDocXml& f) { return CodiceVoceXml(f.Cb_FormTr1, 5); }

std::string CodiceDestinatarioXml(const TFormDocXml& f) {
  const std::string codice = Maiuscolo(TogliSpazi(f.Ed_CodUf1.Text));
  if (FormatoTrasmissioneXml(f) == "FPR12" && qoFatturaXmlTesta::CodiceNonProprio(codice)) {
    // No code of its own. The exchange system takes "XXXXXXX" only for a recipient identified by
    // a foreign id, a VAT id or a foreign private person's (it delivers nothing then); whoever it
    // knows by an Italian VAT number or fiscal code gets "0000000" (delivered to the recipient's
    // registered address), also when living abroad.
    const std::string paese = qoFatturaXmlTesta::PaeseIdFiscaleIvaCliente(f);
    return !paese.empty() && paese != "IT" ? "XXXXXXX" : "0000000";
  }
  return codice;
}

void ScriviPrologoXml(const TFormDocXml& f) {
  // The declaration is the library's; the root's attributes go one a line.
  ApriRadiceXml("p:FatturaElettronica", {{"versione", PulisciTestoXml(FormatoTrasmissioneXml(f))},
                                         {"xmlns:ds", kNamespaceFirma},
                                         {"xmlns:p", kNamespaceFatturaPA},
                                         {"xmlns:xsi", kNamespaceIstanzaSchema}});
}

void ScriviTestataXml(TFormDocXml& f) {
  ScriviRigaXml(2, "<FatturaElettronicaHeader>");
  qoFatturaXmlTesta::ScriviTrasmissione(f);
  qoFatturaXmlTesta::ScriviCedente(f);
  qoFatturaXmlTesta::ScriviRappresentante(f);
  qoFatturaXmlTesta::ScriviCessionario(f);
  ScriviRigaXml(2, "</FatturaElettronicaHeader>");
}
