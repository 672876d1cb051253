#include "exchange/qoFatturaXml.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

#include "archive/qoArcFile.h"
#include "archive/qoArcVal.h"
#include "archive/qoParDoc.h"
#include "archive/qoParMul.h"
#include "archive/qoParSys.h"
#include "archive/qoTabArc.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "common/qoServizi.h"
#include "exchange/qoDocXmlForm.h"
#include "exchange/qoFatturaXmlTesta.h"
#include "exchange/qoParDocXml.h"
#include "exchange/qoXmlConErrori.h"
#include "exchange/qoXmlElem.h"
#include "platform/os/Encoding.h"
#include "platform/os/QorFile.h"

RecFinestraFatturaXml FinestraFatturaXml;

void AzzeraStatoFatturaXml() { FinestraFatturaXml = RecFinestraFatturaXml{}; }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoFatturaXml);

namespace qoFatturaXml {
namespace {

// The VAT table is a file: it is read once per run, at the first code to describe, and each
// code's description is looked up once.
struct RecRunXml {
  std::optional<TabellaCodici> TabellaIva;
  std::map<double, std::string> DescrizioniIva;
};
RecRunXml Run;

std::string DescrizioneIva(double codiceIva) {
  if (codiceIva == kCodiceEsclusoArt15Proprio) return kDescrizioneEsclusoArt15;
  auto it = Run.DescrizioniIva.find(codiceIva);
  if (it == Run.DescrizioniIva.end()) {
    if (!Run.TabellaIva) Run.TabellaIva = CaricaTabellaAliquote();
    it = Run.DescrizioniIva.emplace(codiceIva, TogliSpazi(DescrizioneAliquota(*Run.TabellaIva, codiceIva))).first;
  }
  return it->second;
}

// The stamp duty charged to the client and the gifts' value not billed are excluded from VAT
// (art. 15), at the code the VAT table gives them.
double CodiceEsclusoArt15() {
  if (!Run.TabellaIva) Run.TabellaIva = CaricaTabellaAliquote();
  return ::CodiceEsclusoArt15(*Run.TabellaIva);
}

double NumeroCampo(const std::string& testo) { return TestoVuoto(testo) ? 0 : LeggiNumeroXml(testo); }

std::string Importo(double x, bool vuotoSeZero) { return FormattaNumeroXml(12, vuotoSeZero, x); }

// What a written amount holds, so the sums compare what the file says.
double Letto(const std::string& testo) { return testo.empty() ? 0 : std::strtod(testo.c_str(), nullptr); }

std::string DataGriglia(const TStringGrid& g, int c, int r) { return FormattaDataXml(g.Cells(c, r)); }

// The withholding's rate: as typed, or for a fixed amount (typed as a negative percentage) the rate
// that amount is of the taxable base the totals take a rate on, to the hundredth.
double AliquotaRitenuta() {
  const RecTestataDoc& t = TestataDoc;
  if (t.PercRitenuta >= 0) return t.PercRitenuta;
  const double base = t.TotaleImponibile - (t.PercContributo > 0 ? t.ImportoContributo : 0);
  if (base <= 0) {
    AggiungiErroreXml("La Ritenuta d'acconto di " + Importo(t.ImportoRitenuta, false) +
                      " non ha un imponibile su cui calcolarne l'aliquota");
    return 0;
  }
  return std::round(t.ImportoRitenuta / base * 10000) / 100;
}

// The header's discounts that are there, as the user typed them ("5", "10+5"): zeros left out.
std::string TestoScontiTestata(std::initializer_list<double> sconti) {
  std::string s;
  for (double x : sconti)
    if (NumeroNonZero(x)) s += (s.empty() ? "" : "+") + FormattaNumero(OpzioniComuni.FormatoPercentuali, true, x);
  return s;
}

bool SoloCifre(const std::string& s) {
  if (s.empty()) return false;
  for (unsigned char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

bool SoloLettereCifre(const std::string& s) {
  for (unsigned char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  return true;
}

void ScriviRiferimentiLinea(int rientro, const std::string& cella) {
  const std::string t = cella;
  size_t i = 0;
  while (i < t.size()) {
    while (i < t.size() && t[i] == ' ') ++i;
    size_t j = i;
    while (j < t.size() && t[j] != ' ') ++j;
    if (j > i) {
      const std::string parte = t.substr(i, j - i);
      if (!SoloCifre(parte))
        AggiungiErroreXml("Il dato “Riferimento Numero Linea” nella tabella non è numerico (" + parte + ")");
      ScriviDatoFacoltativo(rientro, "RiferimentoNumeroLinea", parte, 1, 4);
    }
    i = j;
  }
}

void ScriviDocumentiCorrelati(const TStringGrid& g, const std::string& tag, const std::string& numero) {
  for (int r = 1; r < g.RowCount && TestoNonVuoto(g.Cells(1, r)); ++r) {
    ApriBloccoXml(6, "<" + tag + ">", numero);
    ScriviRiferimentiLinea(8, g.Cells(0, r));
    ScriviDatoObbligatorio(8, "IdDocumento", g.Cells(1, r), 1, 20);
    ScriviDatoFacoltativo(8, "Data", DataGriglia(g, 2, r), 10, 10);
    ScriviDatoFacoltativo(8, "NumItem", g.Cells(3, r), 1, 20);
    ScriviDatoFacoltativo(8, "CodiceCommessaConvenzione", g.Cells(4, r), 1, 100);
    ScriviDatoFacoltativo(8, "CodiceCUP", g.Cells(5, r), 1, 15);
    ScriviDatoFacoltativo(8, "CodiceCIG", g.Cells(6, r), 1, 15);
    ScriviRigaXml(6, "</" + tag + ">");
  }
}

void ScriviDatiGeneraliDocumento(TFormDocXml& f) {
  const RecTestataDoc& t = TestataDoc;
  const bool ritenuta = ParametriDocumento.GestisciRitenuta;
  ApriBloccoXml(6, "<DatiGeneraliDocumento>", "2.1.1");
  ScriviDatoObbligatorio(8, "TipoDocumento", CodiceVoceXml(f.Cb_TipDoc4, 4), 4, 4);
  ScriviDatoObbligatorio(8, "Divisa", f.Cbt_Divisa4.Text, 3, 3);
  ScriviDatoObbligatorio(8, "Data", ComponiDataIso(t.GiornoDoc, t.MeseDoc, t.AnnoDoc), 10, 10);
  ScriviDatoObbligatorio(8, "Numero", LeggiNumeroEmesso(), 1, 20);
  if (ritenuta && NumeroNonZero(t.ImportoRitenuta)) {
    ApriBloccoXml(8, "<DatiRitenuta>", "2.1.1.5");
    ScriviDatoObbligatorio(10, "TipoRitenuta", CodiceVoceXml(f.Cb_TipRit4, 4), 4, 4);
    ScriviDatoObbligatorio(10, "ImportoRitenuta", Importo(t.ImportoRitenuta, false), 4, 15);
    ScriviDatoObbligatorio(10, "AliquotaRitenuta", FormattaPercentualeXml(false, AliquotaRitenuta()), 4, 6);
    ScriviDatoObbligatorio(10, "CausalePagamento", CodiceVoceXml(f.Cb_CasPag4, 1), 1, 1);
    ScriviRigaXml(8, "</DatiRitenuta>");
  }
  if (f.CheckBox_BolVirt.Checked) {
    ApriBloccoXml(8, "<DatiBollo>", "2.1.1.6");
    ScriviDatoObbligatorio(10, "BolloVirtuale", "SI", 2, 2);
    const double importoBollo = NumeroCampo(f.Ed_21162.Text);
    ScriviDatoObbligatorio(10, "ImportoBollo", Importo(importoBollo, false), 4, 15);
    // An empty amount would be sent as a stamp duty of 0.00.
    if (!NumeroNonZero(importoBollo))
      AggiungiErroreXml(std::string("\"Bollo Virtuale\" è spuntato ma \"Importo Bollo\" è vuoto o zero: il file "
                                    "dichiarerebbe un bollo di 0.00. Indicare l'importo del bollo (") +
                        kImportoBolloVirtuale + ") o togliere la spunta");
    ScriviRigaXml(8, "</DatiBollo>");
  }
  if (ritenuta && NumeroNonZero(t.ImportoContributo) && t.PercContributo < 0) {
    // Subtracted from the total (a sales agent's fund): the format has no block for it.
    AggiungiErroreXml("Il Contributo Cassa negativo (" + FormattaNumero(OpzioniComuni.FormatoPercentuali, false, t.PercContributo) + "%, " +
                      Importo(-t.ImportoContributo, false) +
                      " sottratto dal totale) non può essere riportato nella fattura elettronica così come è indicato "
                      "nel documento: togliere il contributo dal documento o indicarlo come contributo positivo");
  } else if (ritenuta && NumeroNonZero(t.ImportoContributo)) {
    ApriBloccoXml(8, "<DatiCassaPrevidenziale>", "2.1.1.7");
    ScriviDatoObbligatorio(10, "TipoCassa", CodiceVoceXml(f.Cb_TpCas4, 4), 4, 4);
    ScriviDatoObbligatorio(10, "AlCassa", FormattaPercentualeXml(false, t.PercContributo), 4, 6);
    ScriviDatoObbligatorio(10, "ImportoContributoCassa", Importo(t.ImportoContributo, false), 4, 15);
    ScriviDatoFacoltativo(10, "ImponibileCassa", Importo(Dividi(100 * t.ImportoContributo, t.PercContributo), true), 4,
                          15);
    ScriviDatoObbligatorio(10, "AliquotaIVA", FormattaPercentualeIvaXml(t.IvaContributo), 4, 6);
    // The first four characters hold the sub-code ("N2.1") or the nature and blanks ("N4  ").
    const std::string natura = CodiceVoceXml(f.Cb_EsCas4, 4);
    ScriviDatoFacoltativo(10, "Natura", natura, 2, 4);
    if (NaturaSenzaSottocodice(natura))
      AggiungiErroreXml("La Natura " + natura + " non è più ammessa dal Sistema di Interscambio: scegliere il sottocodice (" +
                        natura + ".1, " + natura + ".2 ...)");
    const bool aliquotaZero = CalcolaAliquotaEffettiva(t.IvaContributo) <= 0;
    if (aliquotaZero && natura.empty())
      AggiungiErroreXml("Codice 00413 - Nel blocco DatiCassaPrevidenziale con AliquotaIVA pari a zero, deve essere "
                        "presente il campo Natura.");
    if (!aliquotaZero && !natura.empty())
      AggiungiErroreXml("Codice 00414 - Nel blocco DatiCassaPrevidenziale con AliquotaIVA diversa da zero, il campo "
                        "Natura non deve essere presente.");
    ScriviDatoFacoltativo(10, "RiferimentoAmministrazione", f.Ed_RifAmm4.Text, 1, 20);
    ScriviRigaXml(8, "</DatiCassaPrevidenziale>");
  }
  if (ParametriSys.SommaScontiTestataOk) {
    ScriviScontoMaggiorazione(8, t.Sconto1, "2.1.1.8");
    ScriviScontoMaggiorazione(8, t.Sconto2, "2.1.1.8");
    ScriviScontoMaggiorazione(8, t.Sconto3, "2.1.1.8");
  }
  ScriviDatoFacoltativo(8, "ImportoTotaleDocumento", Importo(t.TotaleDocumento, true), 4, 15);
  ScriviDatoFacoltativo(8, "Arrotondamento", Importo(NumeroCampo(f.Ed_Arrot.Text), true), 4, 15);
  ScriviDatoFacoltativo(8, "Causale", f.Ed_Causale.Text, 1, 200);
  if (f.CheckBox_Art73.Checked) ScriviDatoFacoltativo(8, "Art73", "SI", 2, 2);
  ScriviRigaXml(6, "</DatiGeneraliDocumento>");
}

void ScriviTrasporto(TFormDocXml& f) {
  if (!f.CheckBox_219.Checked) return;
  ApriBloccoXml(6, "<DatiTrasporto>", "2.1.9");
  if (f.CheckBox_2191.Checked) {
    ApriBloccoXml(8, "<DatiAnagraficiVettore>", "2.1.9.1");
    ApriBloccoXml(10, "<IdFiscaleIVA>", "2.1.9.1.1");
    ScriviDatoObbligatorio(12, "IdPaese", f.Ed_ITV.Text, 2, 2);
    ScriviDatoObbligatorio(12, "IdCodice", f.Ed_PivaV.Text, 1, 28);
    ControllaIdFiscale(f.Ed_ITV.Text, f.Ed_PivaV.Text);
    ScriviRigaXml(10, "</IdFiscaleIVA>");
    ScriviDatoFacoltativo(10, "CodiceFiscale", f.Ed_CodFiscV.Text, 11, 16);
    ControllaIdFiscale(f.Ed_ITV.Text, f.Ed_CodFiscV.Text);
    ApriBloccoXml(10, "<Anagrafica>", "2.1.9.1.3");
    const bool persona = f.CheckBox_FisV.Checked;
    ControllaNominativo(persona, f.Ed_NomeV, f.Ed_CognV, f.Ed_RagSocV, "del Vettore");
    if (persona) {
      ScriviDatoObbligatorio(12, "Nome", f.Ed_NomeV.Text, 1, 60);
      ScriviDatoObbligatorio(12, "Cognome", f.Ed_CognV.Text, 1, 60);
    } else {
      ScriviDatoObbligatorio(12, "Denominazione", f.Ed_RagSocV.Text, 1, 80);
    }
    ScriviDatoFacoltativo(12, "Titolo", f.Ed_TitV.Text, 2, 10);
    ScriviDatoFacoltativo(12, "CodEORI", f.Ed_EoriV.Text, 13, 17);
    ScriviRigaXml(10, "</Anagrafica>");
    ScriviDatoFacoltativo(10, "NumeroLicenzaGuida", f.Ed_21914.Text, 1, 20);
    ScriviRigaXml(8, "</DatiAnagraficiVettore>");
  }
  ScriviDatoFacoltativo(8, "MezzoTrasporto", f.Ed_2192.Text, 1, 80);
  ScriviDatoFacoltativo(8, "CausaleTrasporto", f.Ed_2193.Text, 1, 100);
  ScriviDatoFacoltativo(8, "NumeroColli", FormattaNumeroXml(0, true, NumeroCampo(f.Ed_2194.Text)), 1, 4);
  ScriviDatoFacoltativo(8, "Descrizione", f.Ed_2195.Text, 1, 100);
  ScriviDatoFacoltativo(8, "UnitaMisuraPeso", f.Ed_2196.Text, 1, 10);
  ScriviDatoFacoltativo(8, "PesoLordo", Importo(NumeroCampo(f.Ed_2197.Text), true), 4, 7);
  ScriviDatoFacoltativo(8, "PesoNetto", Importo(NumeroCampo(f.Ed_2198.Text), true), 4, 7);
  ScriviDatoFacoltativo(8, "DataOraRitiro", FormattaDataOraXml(f.Ed_2199d.Text, f.Ed_2199o.Text, f.Ed_2199m.Text), 19,
                        19);
  ScriviDatoObbligatorio(8, "DataInizioTrasporto", FormattaDataXml(f.Ed_21910.Text), 10, 10);
  if (f.CheckBox_21912.Checked) {
    ScriviDatoFacoltativo(8, "TipoResa", f.Ed_21911.Text, 1, 10);
    ApriBloccoXml(8, "<IndirizzoResa>", "2.1.9.12");
    ScriviDatoObbligatorio(10, "Indirizzo", f.Ed_219121.Text, 1, 60);
    ScriviDatoFacoltativo(10, "NumeroCivico", f.Ed_219122.Text, 1, 8);
    ScriviDatoObbligatorio(10, "CAP", f.Ed_219123.Text, 5, 5);
    ScriviDatoObbligatorio(10, "Comune", f.Ed_219124.Text, 1, 60);
    ScriviDatoFacoltativo(10, "Provincia", f.Ed_219125.Text, 2, 2);
    ScriviDatoObbligatorio(10, "Nazione", f.Ed_219126.Text, 2, 2);
    ScriviRigaXml(8, "</IndirizzoResa>");
  }
  ScriviDatoFacoltativo(8, "DataOraConsegna", FormattaDataOraXml(f.Ed_21913d.Text, f.Ed_21913o.Text, f.Ed_21913m.Text),
                        19, 19);
  ScriviRigaXml(6, "</DatiTrasporto>");
}

void ScriviDatiGenerali(TFormDocXml& f) {
  ScriviRigaXml(4, "<DatiGenerali>");
  ScriviDatiGeneraliDocumento(f);
  ScriviBloccoDocumenti(f);
  ScriviTrasporto(f);
  if (f.CheckBox_2111.Checked) {
    ApriBloccoXml(6, "<FatturaPrincipale>", "2.1.11");
    ScriviDatoObbligatorio(8, "NumeroFatturaPrincipale", f.Ed_21111.Text, 1, 20);
    ScriviDatoObbligatorio(8, "DataFatturaPrincipale", FormattaDataXml(f.Ed_21112.Text), 10, 10);
    ScriviRigaXml(6, "</FatturaPrincipale>");
  }
  ScriviRigaXml(4, "</DatiGenerali>");
}

// The lines as written: each one's VAT code (what it carries in the file) and "PrezzoTotale".
struct RigaScritta {
  double Codice = 0;
  double Totale = 0;
  bool FuoriSlot = false;  // not in the header's VAT slots (the stamp duty): its summary counts it
};
struct RecSommeRighe {
  std::vector<RigaScritta> Righe;
  int Numero = 0;  // the last "NumeroLinea"
};

// What the exchange system groups the summaries by: the rate as written and the nature.
using ChiaveRiepilogo = std::pair<std::string, std::string>;
ChiaveRiepilogo Chiave(double codiceIva) {
  std::string resto;
  const bool zero = CalcolaAliquotaEffettiva(codiceIva) <= 0;
  return {FormattaNumeroXml(12, false, CalcolaAliquotaEffettiva(codiceIva)),
          zero ? NaturaDescrizione(DescrizioneIva(codiceIva), resto) : std::string()};
}

// A line's unit price without VAT: where prices include VAT, as it comes out of the price, with
// all its decimals (the file writes as many as its total needs, PrezzoUnitarioXml).
double PrezzoNetto(const RecRigaLista& l) {
  double prezzo = l.Prezzo;
  if (PrezziConIvaDoc()) prezzo = Dividi(prezzo, CalcolaFattoreIva(l.CodiceIva));
  return prezzo;
}

// A line's amount with VAT after its own discounts and the document's factor (prices including
// VAT), as the totals put it in its rate's slot.
double ConIvaRiga(const RecRigaLista& l, double fattoreDoc) {
  return NettoRigaTotali(l.Quantita * l.Prezzo, CalcolaFattoreSconto(l.Sconto1, l.Sconto2, l.Sconto3), fattoreDoc);
}

// A line's "PrezzoTotale": its amount without VAT. Where prices include VAT, the part of its
// amount with VAT that is taxable, split as the totals split each rate.
double TotaleRigaXml(const RecRigaLista& l) {
  if (!PrezziConIvaDoc()) return NettoRigaTotali(l.Quantita * l.Prezzo, CalcolaFattoreSconto(l.Sconto1, l.Sconto2, l.Sconto3), 1);
  return ScorporaImportoIva(ConIvaRiga(l, 1), l.CodiceIva).Imponibile;
}

// The unit price as the file writes it, at the fewest decimals (2 to the 8 the format allows) at
// which it, times the quantity as written and less the discounts written (none when sconti is
// null), gives the line's total to the cent, as the exchange system checks it; empty when no
// number of decimals does.
std::string PrezzoUnitarioXml(double prezzo, double quantita, const RecRigaLista* sconti, double totale) {
  const double q = Letto(FormattaDecimaliXml(quantita));
  for (int decimali = 2; decimali <= 8; ++decimali) {
    const double scala = std::pow(10.0, decimali);
    const std::string testo = FormattaDecimaliXml(std::nearbyint(prezzo * scala) / scala);
    double x = Letto(testo) * q;
    if (sconti)
      for (double sc : {sconti->Sconto1, static_cast<double>(sconti->Sconto2), static_cast<double>(sconti->Sconto3)}) {
        if (NumeroZero(sc)) continue;
        const double p = Letto(FormattaNumeroXml(12, false, std::fabs(sc))) / 100;
        x *= sc >= 0 ? 1 - p : 1 + p;
      }
    if (std::fabs(x - totale) <= 0.005 + 1e-9) return testo;
  }
  return "";
}

// The VAT code a line carries when it has none of its own (a line of description only): the first
// taxed line's, else the first coded line's that has a nature, else code 0.
double CodiceRiferimento() {
  double esente = 0;
  bool trovatoEsente = false;
  for (const RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) {
    const RecRigaLista& l = r->Riga;
    if (TestoVuoto(l.Descrizione) || NumeroZero(l.CodiceIva)) continue;
    if (CalcolaAliquotaEffettiva(l.CodiceIva) > 0) return l.CodiceIva;
    std::string resto;
    if (!trovatoEsente && !NaturaDescrizione(DescrizioneIva(l.CodiceIva), resto).empty()) {
      esente = l.CodiceIva;
      trovatoEsente = true;
    }
  }
  return esente;
}

// "AliquotaIVA", "Ritenuta" and "Natura" of a line.
void ChiudiLinea(double codice, bool ritenuta) {
  ScriviDatoObbligatorio(8, "AliquotaIVA", FormattaPercentualeIvaXml(codice), 4, 6);
  if (ritenuta) ScriviDatoFacoltativo(8, "Ritenuta", "SI", 2, 2);
  std::string riferimento;
  ScriviNatura(riferimento, codice, CalcolaAliquotaEffettiva(codice) <= 0, 8);
}

// A line of the document's own (a charge or a discount of the header): no quantity, its amount as
// unit price and total.
void ScriviLineaDocumento(RecSommeRighe& somme, const std::string& tipo, const std::string& descrizione,
                          double importo, double codice) {
  const std::string totale = FormattaDecimaliXml(importo);
  ApriBloccoXml(6, "<DettaglioLinee>", "2.2.1");
  ScriviDatoObbligatorio(8, "NumeroLinea", std::to_string(++somme.Numero), 1, 4);
  ScriviDatoFacoltativo(8, "TipoCessionePrestazione", tipo, 2, 2);
  ScriviDatoObbligatorio(8, "Descrizione", descrizione, 1, 1000);
  ScriviDatoObbligatorio(8, "PrezzoUnitario", totale, 4, 21);
  ScriviDatoObbligatorio(8, "PrezzoTotale", totale, 4, 21);
  ChiudiLinea(codice, false);
  ScriviRigaXml(6, "</DettaglioLinee>");
  somme.Righe.push_back({codice, Letto(totale)});
}

// Whether the line's discounts, written with two decimals as the format allows, still give its
// total within a cent.
bool ScontiTornano(double prezzo, double quantita, const RecRigaLista& l, double totale) {
  double x = Letto(FormattaDecimaliXml(prezzo)) * Letto(FormattaDecimaliXml(quantita));
  for (double sc : {l.Sconto1, static_cast<double>(l.Sconto2), static_cast<double>(l.Sconto3)}) {
    if (NumeroZero(sc)) continue;
    const double p = Letto(FormattaNumeroXml(12, false, std::fabs(sc))) / 100;
    x *= sc >= 0 ? 1 - p : 1 + p;
  }
  return std::fabs(x - totale) <= 0.005 + 1e-9;
}

// What the file carries of one document line, computed once for the writer and for the summaries
// the stamp duty is weighed on.
struct CalcoloRiga {
  bool Prezzato = false;
  double Fattore = 1;     // the line's three discounts
  double Prezzo = 0;      // unit price without VAT, with the sign of a return
  double Quantita = 0;    // a number of pieces
  std::string PrezzoTotale;
  double Codice = 0;      // the VAT code it carries: a line of description only takes the reference
};
CalcoloRiga CalcolaRiga(const RecRigaDoc& r, double importo, double codiceRiferimento) {
  const RecRigaLista& l = r.Riga;
  CalcoloRiga c;
  c.Prezzato = NumeroNonZero(l.Prezzo);
  // The amount the header's totals put in the line's VAT code: a gift is there at its value
  // (its VAT is charged), so the line carries that value too.
  c.Fattore = CalcolaFattoreSconto(l.Sconto1, l.Sconto2, l.Sconto3);
  c.Prezzo = PrezzoNetto(l);
  c.Quantita = l.Quantita;
  const double totale = c.Prezzato ? TotaleRigaXml(l) : 0;
  // A return (negative quantity): the quantity as a number of pieces, the price with the sign.
  if (c.Quantita < 0) {
    c.Quantita = -c.Quantita;
    c.Prezzo = -c.Prezzo;
  }
  c.PrezzoTotale = FormattaDecimaliXml(totale);
  const bool descrittiva = !c.Prezzato && NumeroZero(importo) && NumeroZero(l.CodiceIva);
  c.Codice = descrittiva ? codiceRiferimento : l.CodiceIva;
  return c;
}

void ScriviRighe(TFormDocXml& f, RecSommeRighe& somme) {
  const RecTestataDoc& t = TestataDoc;
  const bool ritenuta = ParametriDocumento.GestisciRitenuta && NumeroNonZero(t.ImportoRitenuta);
  const bool codiceArticolo = f.CheckBox_CodArt5.Checked;
  const double codiceRiferimento = CodiceRiferimento();

  int numeroRiga = 0;
  for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) {
    const RecRigaLista& l = r->Riga;
    ++numeroRiga;
    if (TestoVuoto(l.Descrizione)) {
      // The format has no line without a description; the totals count it all the same.
      if (NumeroNonZero(l.Prezzo))
        AggiungiErroreXml("La riga " + std::to_string(numeroRiga) +
                          (TestoNonVuoto(l.Codice) ? " (articolo " + TogliSpazi(l.Codice) + ")" : std::string()) +
                          " del documento ha un prezzo ma non ha descrizione: darle una descrizione nel documento");
      continue;
    }
    r->Importo = CalcolaImportoRiga(r);
    const CalcoloRiga c = CalcolaRiga(*r, r->Importo, codiceRiferimento);
    const bool scontato = NumeroNonZero(l.Sconto1) || l.Sconto2 != 0 || l.Sconto3 != 0;
    // Percentages have two decimals in the file: when those would not give the total, the line
    // carries its net unit price and the discount goes into its other data. A unit price taken
    // out of a price with VAT carries the decimals its total needs.
    const bool conIva = PrezziConIvaDoc();
    std::string prezzoUnitario =
        conIva && c.Prezzato ? PrezzoUnitarioXml(c.Prezzo, c.Quantita, scontato ? &l : nullptr, Letto(c.PrezzoTotale))
                             : FormattaDecimaliXml(c.Prezzo);
    const bool nettoRiga = c.Prezzato && scontato &&
                           (conIva ? prezzoUnitario.empty() : !ScontiTornano(c.Prezzo, c.Quantita, l, Letto(c.PrezzoTotale)));
    if (nettoRiga) {
      prezzoUnitario = conIva ? PrezzoUnitarioXml(c.Prezzo * c.Fattore, c.Quantita, nullptr, Letto(c.PrezzoTotale)) : "";
      if (prezzoUnitario.empty()) prezzoUnitario = FormattaDecimaliXml(c.Prezzo * c.Fattore);
    } else if (prezzoUnitario.empty()) {
      prezzoUnitario = FormattaDecimaliXml(c.Prezzo);
    }

    ApriBloccoXml(6, "<DettaglioLinee>", "2.2.1");
    ScriviDatoObbligatorio(8, "NumeroLinea", std::to_string(++somme.Numero), 1, 4);
    if (RigaOmaggio(l.Descrizione) && NumeroZero(Letto(c.PrezzoTotale)))
      ScriviDatoFacoltativo(8, "TipoCessionePrestazione", "SC", 2, 2);
    if (codiceArticolo && TestoNonVuoto(l.Codice)) {
      ApriBloccoXml(8, "<CodiceArticolo>", "2.2.1.3");
      ScriviDatoObbligatorio(10, "CodiceTipo", f.Cbt_TipCod5.Text, 1, 35);
      ScriviDatoObbligatorio(10, "CodiceValore", l.Codice, 1, 35);
      ScriviRigaXml(8, "</CodiceArticolo>");
    }
    ScriviDatoObbligatorio(8, "Descrizione", l.Descrizione, 1, 1000);
    // A priced line always states its quantity, 0 included (absent, it would count as 1).
    if (c.Prezzato || NumeroNonZero(c.Quantita))
      ScriviDatoFacoltativo(8, "Quantita", FormattaDecimaliXml(c.Quantita), 4, 21);
    ScriviDatoFacoltativo(8, "UnitaMisura", l.UnitaMisura, 1, 10);
    ScriviDatoObbligatorio(8, "PrezzoUnitario", prezzoUnitario, 4, 21);
    if (!nettoRiga) {
      ScriviScontoMaggiorazione(8, l.Sconto1, "2.2.1.10");
      ScriviScontoMaggiorazione(8, l.Sconto2, "2.2.1.10");
      ScriviScontoMaggiorazione(8, l.Sconto3, "2.2.1.10");
    }
    ScriviDatoObbligatorio(8, "PrezzoTotale", c.PrezzoTotale, 4, 21);
    ChiudiLinea(c.Codice, ritenuta && NumeroNonZero(l.CodiceIva));
    if (nettoRiga) {
      ApriBloccoXml(8, "<AltriDatiGestionali>", "2.2.1.16");
      ScriviDatoObbligatorio(10, "TipoDato", "SCONTO", 1, 10);
      ScriviDatoFacoltativo(10, "RiferimentoTesto",
                            "Sconto " + FormattaScontiTesto(l.Sconto2, l.Sconto3, l.Sconto1) + "% su prezzo unitario", 1, 60);
      ScriviDatoFacoltativo(10, "RiferimentoNumero", FormattaDecimaliXml(c.Prezzo), 4, 21);
      ScriviRigaXml(8, "</AltriDatiGestionali>");
    }
    ScriviRigaXml(6, "</DettaglioLinee>");
    somme.Righe.push_back({c.Codice, Letto(c.PrezzoTotale)});
  }
}

// The header's charges and discounts, each as its own line at its VAT code, so that every summary
// is the sum of its lines as the exchange system checks it.
struct LineaDocumento {
  std::string Tipo;
  std::string Descrizione;
  double Importo = 0;
  double Codice = 0;
  bool FuoriSlot = false;
  bool OmaggiNonAddebitati = false;  // the gifts' value taken off: no amount the stamp duty weighs
};
std::vector<LineaDocumento> LineeDocumento() {
  std::vector<LineaDocumento> v;
  const RecTestataDoc& t = TestataDoc;
  if (t.ModoTotali == 1) return v;  // totals typed by hand: nothing to take them from
  const int fmt = ParametriSys.FormatoImportiDoc;
  double fattoreDoc = 1;
  if (ParametriSys.SommaScontiTestataOk)
    fattoreDoc = CalcolaFattoreSconto(NumeroZero(t.ScontoForfettario) ? t.Sconto1 : 0, t.Sconto2, t.Sconto3);
  if (NumeroNonZero(t.ScontoForfettario)) fattoreDoc *= 1 - t.Sconto1 / 100;
  if (fattoreDoc != 1) {
    // What the header discount takes from each VAT code, line by line as the totals round it;
    // where prices include VAT, the taxable part of each code's amounts with VAT with the
    // discount less that without it, as the totals split each rate.
    const bool conIva = PrezziConIvaDoc();
    struct PerCodice {
      double Codice = 0, Sconto = 0, ConIvaScontato = 0, ConIva = 0;
    };
    std::vector<PerCodice> perCodice;
    for (const RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) {
      const RecRigaLista& l = r->Riga;
      if (NumeroZero(l.Prezzo)) continue;
      auto it = std::find_if(perCodice.begin(), perCodice.end(), [&](const PerCodice& p) { return p.Codice == l.CodiceIva; });
      if (it == perCodice.end()) it = perCodice.insert(perCodice.end(), PerCodice{l.CodiceIva});
      if (conIva) {
        it->ConIvaScontato += ConIvaRiga(l, fattoreDoc);
        it->ConIva += ConIvaRiga(l, 1);
        continue;
      }
      const double lordo = l.Quantita * PrezzoNetto(l);
      const double fr = CalcolaFattoreSconto(l.Sconto1, l.Sconto2, l.Sconto3);
      it->Sconto += ArrotondaNumero(fmt, lordo * fr * fattoreDoc) - ArrotondaNumero(fmt, lordo * fr);
    }
    if (conIva)
      for (PerCodice& p : perCodice)
        p.Sconto = ScorporaImportoIva(p.ConIvaScontato, p.Codice).Imponibile - ScorporaImportoIva(p.ConIva, p.Codice).Imponibile;
    const std::string testo =
        TestoScontiTestata({t.Sconto1, static_cast<double>(t.Sconto2), static_cast<double>(t.Sconto3)});
    const bool maggiorazione = fattoreDoc > 1;
    const std::string descrizione =
        NumeroNonZero(t.ScontoForfettario) ? "Sconto forfettario"
        : maggiorazione ? "Maggiorazione su documento " + (testo.rfind('-', 0) == 0 ? testo.substr(1) : testo) + "%"
                        : "Sconto su documento " + testo + "%";
    for (const PerCodice& p : perCodice)
      if (std::fabs(p.Sconto) >= 0.005) v.push_back({maggiorazione ? "" : "SC", descrizione, p.Sconto, p.Codice});
  }
  if (NumeroNonZero(t.TrasportoCalcolato))
    v.push_back({"AC", "Spese di trasporto", ArrotondaNumero(fmt, t.TrasportoCalcolato), t.IvaTrasporto});
  if (NumeroNonZero(t.SpeseVarie)) v.push_back({"AC", "Spese varie", ArrotondaNumero(fmt, t.SpeseVarie), t.IvaSpeseVarie});
  if (NumeroNonZero(t.SpeseBolli))
    v.push_back({"AC", "Spese di bollo", ArrotondaNumero(fmt, t.SpeseBolli), CodiceEsclusoArt15(), true});
  // Gifts whose VAT the client pays ("L'IVA per i prodotti omaggio"): each gift line states its
  // value at its rate, the base of the VAT charged; the value the client does not pay is taken off
  // by one line of its own, excluded from VAT (art. 15, nature N1), so that the summaries add up to
  // what the client pays, as the invoice's taxable and total say.
  const RecNonAddebitato omaggi = ValoreNonAddebitatoDocumento();
  const double nonAddebitati = ArrotondaNumero(fmt, omaggi.Importo);
  if (std::fabs(nonAddebitati) >= 0.005)
    v.push_back({"SC", "Valore degli omaggi non addebitato", -nonAddebitati, omaggi.Codice, true, true});
  return v;
}

void ScriviLineeDocumento(RecSommeRighe& somme) {
  for (const LineaDocumento& l : LineeDocumento()) {
    ScriviLineaDocumento(somme, l.Tipo, l.Descrizione, l.Importo, l.Codice);
    somme.Righe.back().FuoriSlot = l.FuoriSlot;
  }
}

// The lines the file carries, as the summaries take them, without writing them; for the stamp duty
// without the gifts' value taken off (it lowers no amount the duty is owed on).
std::vector<RigaScritta> RigheNelFile(bool perBollo) {
  std::vector<RigaScritta> v;
  const double codiceRiferimento = CodiceRiferimento();
  for (const RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) {
    if (TestoVuoto(r->Riga.Descrizione)) continue;
    const CalcoloRiga c = CalcolaRiga(*r, CalcolaImportoRiga(r), codiceRiferimento);
    v.push_back({c.Codice, Letto(c.PrezzoTotale)});
  }
  for (const LineaDocumento& l : LineeDocumento())
    if (!perBollo || !l.OmaggiNonAddebitati) v.push_back({l.Codice, Letto(FormattaDecimaliXml(l.Importo)), l.FuoriSlot});
  return v;
}

// One summary: its rate and nature, the codes it gathers, its amounts.
struct Riepilogo {
  ChiaveRiepilogo Chiave;
  double Codice = 0;  // the first code, which gives nature and reference
  double Imponibile = 0;
  double Imposta = 0;
  double Righe = 0;   // its lines' "PrezzoTotale" and the contribution at its rate
  bool DaTestata = false;
};

// Every rate and nature a line carries has its summary, even at 0.00; the header's slots give the
// amounts of theirs, the lines those of the others (code 0, rates only on lines of 0.00).
std::vector<Riepilogo> CalcolaRiepiloghi(const std::vector<RigaScritta>& righe) {
  const RecTestataDoc& t = TestataDoc;
  std::vector<Riepilogo> riepiloghi;
  auto trova = [&](double codice) -> Riepilogo& {
    const ChiaveRiepilogo k = Chiave(codice);
    for (Riepilogo& r : riepiloghi)
      if (r.Chiave == k) return r;
    riepiloghi.push_back({k, codice});
    return riepiloghi.back();
  };
  std::vector<double> codiciSlot;
  for (int i = 1; i <= NUM_SLOT_IVA; ++i) {
    const double codice = t.CodiceIva[i - 1];
    const bool portato = std::any_of(righe.begin(), righe.end(), [&](const RigaScritta& r) { return r.Codice == codice; });
    if (NumeroZero(codice) || (NumeroZero(t.ImponibileIva[i - 1]) && !portato)) continue;
    Riepilogo& r = trova(codice);
    r.Imponibile += t.ImponibileIva[i - 1];
    r.Imposta += CalcolaIvaAliquota(i);
    r.DaTestata = true;
    codiciSlot.push_back(codice);
  }
  for (const RigaScritta& l : righe) {
    Riepilogo& r = trova(l.Codice);
    r.Righe += l.Totale;
    if (l.FuoriSlot || std::find(codiciSlot.begin(), codiciSlot.end(), l.Codice) == codiciSlot.end())
      r.Imponibile += l.Totale;
  }
  // A contribution taken off the total has no block in the file, so no summary either.
  if (ParametriDocumento.GestisciRitenuta && NumeroNonZero(t.ImportoContributo) && t.PercContributo > 0)
    trova(t.IvaContributo).Righe += t.ImportoContributo;
  for (Riepilogo& r : riepiloghi)
    if (!r.DaTestata) r.Imposta = ArrotondaNumero(ParametriSys.FormatoImporti, r.Imponibile * CalcolaAliquotaEffettiva(r.Codice) / 100);
  return riepiloghi;
}

void ScriviBeniServizi(TFormDocXml& f) {
  const RecTestataDoc& t = TestataDoc;
  ScriviRigaXml(4, "<DatiBeniServizi>");
  RecSommeRighe somme;
  ScriviRighe(f, somme);
  ScriviLineeDocumento(somme);
  // Lines of description alone (a transfer's reference to an order nothing was left of) bill
  // nothing and have no VAT code to take: there is no invoice to send.
  if (std::all_of(somme.Righe.begin(), somme.Righe.end(), [](const RigaScritta& r) { return NumeroZero(r.Codice) && NumeroZero(r.Totale); }))
    AggiungiErroreXml(kNullaDaFatturare);
  std::vector<Riepilogo> riepiloghi = CalcolaRiepiloghi(somme.Righe);
  double totaleRiepiloghi = 0;
  for (Riepilogo& r : riepiloghi) {
    ScriviDatiRiepilogo(r.Imponibile, r.Codice, r.Imposta);
    totaleRiepiloghi += Letto(Importo(r.Imponibile, false)) + Letto(Importo(r.Imposta, false));
    // The exchange system checks each summary against its lines and the contribution at its rate
    // within a euro; what still differs (totals typed by hand, a charge the lines do not show) is
    // reported.
    const double scritto = Letto(Importo(r.Imponibile, false));
    if (std::fabs(scritto - r.Righe) > 1.0 + 1e-9)
      AggiungiErroreXml("Codice 00422 - Il riepilogo con aliquota IVA " + r.Chiave.first +
                        (r.Chiave.second.empty() ? "" : " e natura " + r.Chiave.second) + " ha ImponibileImporto " +
                        Importo(r.Imponibile, false) +
                        " diverso dalla somma dei PrezzoTotale delle righe e del contributo cassa con la stessa aliquota (" +
                        Importo(r.Righe, false) + ")",
                        "2.2.2 <DatiRiepilogo>");
  }
  // The document's total against what the summaries add up to, less the withholding and a
  // contribution taken off the total: a total the lines do not give (a VAT code the totals left
  // out) is not sent as if it were right. The rounding typed in the window is an element of its
  // own beside the total, which stays the document's.
  const bool ritenuta = ParametriDocumento.GestisciRitenuta;
  const double atteso = totaleRiepiloghi - (ritenuta ? Letto(Importo(t.ImportoRitenuta, false)) : 0) -
                        (ritenuta && t.PercContributo < 0 ? Letto(Importo(t.ImportoContributo, false)) : 0);
  const double totale = Letto(Importo(t.TotaleDocumento, false));
  if (std::fabs(totale - atteso) > 0.01 + 1e-9)
    AggiungiErroreXml("ImportoTotaleDocumento " + Importo(totale, false) +
                      " diverso da quanto danno i riepiloghi IVA (imponibili più imposte, meno ritenuta: " +
                      Importo(atteso, false) + "): ricalcolare i totali del documento",
                      "2.1.1 <DatiGeneraliDocumento>");
  ScriviRigaXml(4, "</DatiBeniServizi>");
}

}  // namespace
}  // namespace qoFatturaXml

bool NaturaSenzaSottocodice(const std::string& natura) { return natura == "N2" || natura == "N3" || natura == "N6"; }

double ImportoSoggettoABollo() {
  using namespace qoFatturaXml;
  Run = RecRunXml{};  // the VAT table as it is now
  double somma = 0;
  for (const Riepilogo& r : CalcolaRiepiloghi(RigheNelFile(true)))
    if (!r.Chiave.second.empty()) somma += Letto(Importo(r.Imponibile, false));
  return somma;
}

std::string AvvisoBolloNonDichiarato(const TFormDocXml& f) {
  if (f.CheckBox_BolVirt.Checked || !DocumentoSoggettoABollo()) return "";
  const RecTestataDoc& t = TestataDoc;
  return "Documento N." + LeggiNumeroEmesso() + " del " + FormattaData(t.GiornoDoc, t.MeseDoc, t.AnnoDoc) +
         ": \"Bollo Virtuale\" non è spuntato, ma gli importi del documento richiedono il bollo (importi esenti "
         "e non imponibili oltre 77,47 euro, o spese di bollo addebitate al cliente). Il file non dichiara il "
         "bollo: se è dovuto, spuntarlo e creare di nuovo il file.";
}

bool DocumentoSoggettoABollo() {
  if (NumeroNonZero(TestataDoc.SpeseBolli)) return true;
  // In cents, as the file writes them: 77.47 owes nothing, 77.48 does. A credit note's amounts
  // are negative and weigh the same.
  return std::llround(std::fabs(ImportoSoggettoABollo()) * 100) > std::llround(kSogliaBolloVirtuale * 100);
}

// A VAT code as the user types it: no thousands separator ("2200", "22", "4.5").
std::string TestoCodiceIva(double codiceIva) {
  std::string s = FormattaDecimaliXml(codiceIva);
  if (s.size() > 3 && s.compare(s.size() - 3, 3, ".00") == 0) s.resize(s.size() - 3);
  return s;
}

// Code 0 is no exemption: a line without VAT names its own by its code.
constexpr const char* kSenzaCodiceIva =
    " La riga non ha un codice IVA: indicarvi il codice della sua esenzione, quello la cui descrizione nella tabella "
    "IVA inizia con la Natura (N1 ... N7).";

bool ScriviNatura(std::string& riferimento, double codiceIva, bool scrivi, int rientro) {
  const std::string natura = NaturaDescrizione(qoFatturaXml::DescrizioneIva(codiceIva), riferimento);
  if (natura.empty()) riferimento.clear();
  if (scrivi) ScriviDatoFacoltativo(rientro, "Natura", natura, 2, 4);
  // The rate decides, not the code: an exempt code above 100 has rate 0 and needs its nature.
  const bool aliquotaZero = CalcolaAliquotaEffettiva(codiceIva) <= 0;
  if (aliquotaZero && natura.empty())
    AggiungiErroreXml("Codice 00400 - Sulla riga di dettaglio con aliquota IVA pari a zero deve essere presente il campo "
                      "Natura (non sono ammesse righe solo descrittive)." +
                      (NumeroNonZero(codiceIva) ? " La descrizione del codice IVA " + TestoCodiceIva(codiceIva) +
                                                      " nella tabella IVA deve iniziare con la Natura (N1 ... N7)."
                                                : std::string(kSenzaCodiceIva)));
  if (!aliquotaZero && !natura.empty())
    AggiungiErroreXml("Codice 00401 – Sulla riga di dettaglio con aliquota IVA diversa da zero non deve essere presente "
                      "il campo Natura.");
  if (NaturaSenzaSottocodice(natura))
    AggiungiErroreXml("La Natura " + natura + " non è più ammessa dal Sistema di Interscambio: nella tabella IVA va indicato il sottocodice (" +
                      natura + ".1, " + natura + ".2 ...)");
  if (!natura.empty() && riferimento.empty())
    AggiungiErroreXml("Nella tabella IVA va specificato oltre al codice (N1..N5) anche norma di riferimento della Natura "
                      "dell'esenzione (escluse ex art. 15 ... regime del margine)");
  return !natura.empty();
}

void ScriviScontoMaggiorazione(int rientro, double valore, const std::string& numero) {
  if (NumeroZero(valore)) return;
  ApriBloccoXml(rientro, "<ScontoMaggiorazione>", numero);
  ScriviDatoObbligatorio(rientro + 2, "Tipo", valore >= 0 ? "SC" : "MG", 2, 2);
  ScriviDatoFacoltativo(rientro + 2, "Percentuale", FormattaPercentualeXml(true, std::fabs(valore)), 4, 6);
  ScriviRigaXml(rientro, "</ScontoMaggiorazione>");
}

void ScriviDatiRiepilogo(double imponibile, double codiceIva, double imposta) {
  TFormDocXml& f = *StatoXml.Finestra;
  ApriBloccoXml(6, "<DatiRiepilogo>", "2.2.2");
  ScriviDatoObbligatorio(8, "AliquotaIVA", FormattaPercentualeIvaXml(codiceIva), 4, 6);
  std::string riferimento;
  const bool natura = ScriviNatura(riferimento, codiceIva, CalcolaAliquotaEffettiva(codiceIva) <= 0, 8);
  ScriviDatoObbligatorio(8, "ImponibileImporto", qoFatturaXml::Importo(imponibile, false), 4, 15);
  ScriviDatoObbligatorio(8, "Imposta", qoFatturaXml::Importo(imposta, false), 4, 15);
  ScriviDatoFacoltativo(8, "EsigibilitaIVA", CodiceVoceXml(f.Cb_EsigIva5, 1), 1, 1);
  if (natura && CalcolaAliquotaEffettiva(codiceIva) <= 0)
    ScriviDatoObbligatorio(8, "RiferimentoNormativo", riferimento, 1, 100);
  else
    ScriviDatoFacoltativo(8, "RiferimentoNormativo", riferimento, 1, 100);
  ScriviRigaXml(6, "</DatiRiepilogo>");
}

void ScriviBloccoDocumenti(TFormDocXml& f) {
  using qoFatturaXml::ScriviDocumentiCorrelati;
  if (f.CheckBox_212.Checked) ScriviDocumentiCorrelati(f.StringGrid_212, "DatiOrdineAcquisto", "2.1.2");
  if (f.CheckBox_213.Checked) ScriviDocumentiCorrelati(f.StringGrid_213, "DatiContratto", "2.1.3");
  if (f.CheckBox_214.Checked) ScriviDocumentiCorrelati(f.StringGrid_214, "DatiConvenzione", "2.1.4");
  if (f.CheckBox_215.Checked) ScriviDocumentiCorrelati(f.StringGrid_215, "DatiRicezione", "2.1.5");
  if (f.CheckBox_216.Checked) ScriviDocumentiCorrelati(f.StringGrid_216, "DatiFattureCollegate", "2.1.6");
  if (f.CheckBox_217.Checked) {
    const TStringGrid& g = f.StringGrid_217;
    for (int r = 1; r < g.RowCount && TestoNonVuoto(g.Cells(0, r)); ++r) {
      ApriBloccoXml(6, "<DatiSAL>", "2.1.7");
      ScriviDatoObbligatorio(8, "RiferimentoFase", g.Cells(0, r), 1, 3);
      ScriviRigaXml(6, "</DatiSAL>");
    }
  }
  if (f.CheckBox_218.Checked) {
    const TStringGrid& g = f.StringGrid_218;
    for (int r = 1; r < g.RowCount && TestoNonVuoto(g.Cells(0, r)); ++r) {
      ApriBloccoXml(6, "<DatiDDT>", "2.1.8");
      ScriviDatoObbligatorio(8, "NumeroDDT", g.Cells(0, r), 1, 20);
      ScriviDatoObbligatorio(8, "DataDDT", qoFatturaXml::DataGriglia(g, 1, r), 10, 10);
      qoFatturaXml::ScriviRiferimentiLinea(8, g.Cells(2, r));
      ScriviRigaXml(6, "</DatiDDT>");
    }
  }
}

void ScriviDatiPagamento(TFormDocXml& f) {
  if (!f.CheckBox_24.Checked) return;
  using qoFatturaXml::DataGriglia;
  using qoFatturaXml::Importo;
  using qoFatturaXml::NumeroCampo;
  ApriBloccoXml(4, "<DatiPagamento>", "2.4");
  ScriviDatoObbligatorio(6, "CondizioniPagamento", CodiceVoceXml(f.Cb_TipoPag6, 4), 4, 4);
  const TStringGrid& g = f.StringGrid_242;
  int righe = 0;
  for (int r = 1; r < g.RowCount && TestoNonVuoto(g.Cells(6, r)); ++r) {
    ++righe;
    ApriBloccoXml(6, "<DettaglioPagamento>", "2.4.2");
    ScriviDatoFacoltativo(8, "Beneficiario", g.Cells(1, r), 1, 200);
    if (TestoVuoto(g.Cells(2, r)))
      AggiungiErroreXml("La riga " + std::to_string(r) +
                        " della tabella \"Dati Pagamenti\" non ha la Modalità di Pagamento: selezionare la riga, "
                        "scegliere la modalità nell'elenco \"Modalità di Pagamento\" e premere \"»\" per riportarla "
                        "nella riga");
    else
      ScriviDatoObbligatorio(8, "ModalitaPagamento", g.Cells(2, r), 4, 4);
    ScriviDatoFacoltativo(8, "DataRiferimentoTerminiPagamento", DataGriglia(g, 3, r), 10, 10);
    ScriviDatoFacoltativo(8, "GiorniTerminiPagamento", FormattaNumeroXml(0, true, NumeroCampo(g.Cells(4, r))), 1, 3);
    ScriviDatoFacoltativo(8, "DataScadenzaPagamento", DataGriglia(g, 5, r), 10, 10);
    ScriviDatoObbligatorio(8, "ImportoPagamento", Importo(NumeroCampo(g.Cells(6, r)), false), 4, 15);
    ScriviDatoFacoltativo(8, "CodUfficioPostale", g.Cells(7, r), 1, 20);
    ScriviDatoFacoltativo(8, "CognomeQuietanzante", g.Cells(8, r), 1, 60);
    ScriviDatoFacoltativo(8, "NomeQuietanzante", g.Cells(9, r), 1, 60);
    ScriviDatoFacoltativo(8, "CFQuietanzante", g.Cells(10, r), 16, 16);
    ScriviDatoFacoltativo(8, "TitoloQuietanzante", g.Cells(11, r), 2, 10);
    ScriviDatoFacoltativo(8, "IstitutoFinanziario", g.Cells(12, r), 1, 80);
    ScriviDatoFacoltativo(8, "IBAN", g.Cells(13, r), 15, 34);
    ScriviDatoFacoltativo(8, "ABI", g.Cells(14, r), 5, 5);
    ScriviDatoFacoltativo(8, "CAB", g.Cells(15, r), 5, 5);
    ScriviDatoFacoltativo(8, "BIC", g.Cells(16, r), 8, 11);
    ScriviDatoFacoltativo(8, "ScontoPagamentoAnticipato", FormattaPercentualeXml(true, NumeroCampo(g.Cells(17, r))), 4,
                          15);
    ScriviDatoFacoltativo(8, "DataLimitePagamentoAnticipato", DataGriglia(g, 18, r), 10, 10);
    ScriviDatoFacoltativo(8, "PenalitaPagamentiRitardati", Importo(NumeroCampo(g.Cells(19, r)), true), 4, 15);
    ScriviDatoFacoltativo(8, "DataDecorrenzaPenale", DataGriglia(g, 20, r), 10, 10);
    ScriviDatoFacoltativo(8, "CodicePagamento", g.Cells(21, r), 1, 60);
    ScriviRigaXml(6, "</DettaglioPagamento>");
  }
  // The exchange system wants at least one payment row in the block.
  if (righe == 0) AggiungiErroreXml("Nessuna riga con importo nella tabella \"Dati Pagamenti\"");
  ScriviRigaXml(4, "</DatiPagamento>");
}

std::string CalcolaProgressivoFile() {
  static const char kCifre[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  long long valore = static_cast<long long>(DocAttivo.AnnoLavoro % 59) * 1000000 +
                     static_cast<long long>(LeggiBollettario() % 20) * 50000 + TestataDoc.NumeroDoc;
  if (valore < 0) valore = -valore;
  std::string s;
  for (int i = 0; i < 5; ++i) {
    s += kCifre[valore % 36];
    valore /= 36;
  }
  return s;
}

std::string NomeFileXml(const TFormDocXml& f) {
  const std::string paese = TestoVuoto(f.Ed_IT1.Text) ? "IT" : TogliSpazi(f.Ed_IT1.Text);
  const std::string id = TestoVuoto(f.Ed_Piva1.Text) ? "00000000000" : TogliSpazi(f.Ed_Piva1.Text);
  const std::string progressivo = TestoVuoto(f.Ed_ProgrFile1.Text) ? CalcolaProgressivoFile() : TogliSpazi(f.Ed_ProgrFile1.Text);
  return UnisciPercorso(LeggiCartellaPdf(), PulisciNomeFile(paese + id + "_" + progressivo) + ".xml");
}

void ProponiFormatoTrasmissioneXml(TFormDocXml& f) {
  const std::string codice = TogliSpazi(f.Ed_CodUf1.Text);
  const RecFinestraFatturaXml& a = FinestraFatturaXml;
  const bool daCampoStretto = a.LarghezzaCodiceUfficio > 0 && a.LarghezzaCodiceUfficio < kLarghezzaCodiceDestinatario &&
                              codice == a.CodiceUfficioArchivio;
  if (daCampoStretto && codice.size() == static_cast<size_t>(a.LarghezzaCodiceUfficio)) return;
  const bool ufficioPA = codice.size() == 6 && codice != kCodiceUfficioPredefinito;
  f.Cb_FormTr1.ItemIndex = f.Cb_FormTr1.Items.IndexOf(ufficioPA ? "FPA12" : "FPR12");
}

void CreaDocumentoXml() {
  TFormDocXml* finestra = FinestraFatturaXml.FormDocXml;
  if (!finestra) return;
  TFormDocXml& f = *finestra;
  // Weighed before the run: it computes the summaries with the writer's own state.
  const std::string bolloNonDichiarato = AvvisoBolloNonDichiarato(f);
  qoFatturaXml::Run = qoFatturaXml::RecRunXml{};

  // 1. A fresh run; the caption names the document on the error page.
  IniziaScritturaXml(f);
  CaricaParametriMulti();
  f.Memo1.Lines.Clear();
  f.Memo_Err.Lines.Clear();
  f.Memo_Err.Lines.Add(f.Caption);
  for (const std::string& a : FinestraFatturaXml.AvvisiDatiDoc) f.Memo_Err.Lines.Add(a);
  if (!FinestraFatturaXml.AvvisoNumeriCliente.empty()) f.Memo_Err.Lines.Add(FinestraFatturaXml.AvvisoNumeriCliente);
  if (!bolloNonDichiarato.empty()) f.Memo_Err.Lines.Add("Attenzione: " + bolloNonDichiarato);

  // 2. The recipient missing from its archive; its block is still written from the header.
  if (FinestraFatturaXml.DestinatarioXmlMancante)
    AggiungiErroreXml("Destinatario documento \"" + TestataDoc.NomeDestinatario + "\" non trovato");

  // 3. The file progressive: letters and digits only.
  std::string progressivo;
  for (char c : std::string(f.Ed_ProgrFile1.Text))
    if (c != ' ') progressivo += c;
  f.Ed_ProgrFile1.Text = progressivo;
  if (progressivo.empty())
    AggiungiErroreXml("Manca il \"Progressivo File\" nella scheda Mittente");
  else if (!qoFatturaXml::SoloLettereCifre(progressivo))
    AggiungiErroreXml("Il \"Progressivo File\" può contenere solo lettere e numeri (" + progressivo + ")");

  // 4 to 6. Prolog, header, body.
  ScriviPrologoXml(f);
  ScriviTestataXml(f);
  ScriviRigaXml(2, "<FatturaElettronicaBody>");
  qoFatturaXml::ScriviDatiGenerali(f);
  qoFatturaXml::ScriviBeniServizi(f);
  ScriviDatiPagamento(f);
  ScriviRigaXml(2, "</FatturaElettronicaBody>");
  ScriviRigaXml(0, "</p:FatturaElettronica>");

  // 7. The file, also with errors; a failed write is one more error. A file with errors is noted
  // for its document, and goes once a good one of the document is written.
  ConcludiScritturaXml();
  const std::string percorso = NomeFileXml(f);
  const bool conErrori = NumErroriXml() > 0;
  if (conErrori) AnnotaXmlConErrori(percorso, TestoFileXml(f));
  const bool scritto = SalvaFileXml(f, percorso);
  const std::vector<std::string> tolti = scritto && !conErrori ? TogliXmlConErrori(percorso) : std::vector<std::string>{};

  // 8. The outcome.
  if (NumErroriXml() == 0) {
    for (const std::string& nome : tolti)
      f.Memo_Err.Lines.Add("Eliminato il file con errori " + nome + " creato prima per questo documento");
    f.Memo_Err.Lines.Add("");
    f.Memo_Err.Lines.Add("Nessun errore riscontrato nella creazione del formato elettronico del documento");
  } else {
    if (scritto)
      f.Memo_Err.Lines.Insert(1, "Il file " + EstraiNomeFile(percorso) +
                                     " contiene errori e non va inviato: il Sistema di Interscambio lo scarterebbe. "
                                     "Corretti i dati, \"Crea doc. Xml\" scrive il file giusto ed elimina questo.");
    MostraAttenzione("Vi sono degli errori nella creazione del documento in formato Xml");
  }

  // 9. What was typed for this document, with the document and client it was made for: written
  // whole, but only the invoice is forced to the disk (a second forced file per invoice doubled the
  // time of a batch of e-invoices); a power cut can cost only what the window proposes for this
  // document next time.
  SalvaDatiDocXml(f, FinestraFatturaXml.Proposti, false, OrigineBolloXml(f));
}

char OrigineBolloXml(const TFormDocXml& f) {
  const RecFinestraFatturaXml& d = FinestraFatturaXml;
  if (f.CheckBox_BolVirt.Checked != d.BolloPreparato) return 'U';
  if (d.OrigineBollo == 0 && d.BolloDetto) return 'U';
  return d.OrigineBollo;
}

// The text page is memory text; the file is UTF-8, as its declaration says.
std::string TestoFileXml(const TFormDocXml& f) { return Cp1252ToUtf8(f.Memo1.Lines.Text()); }

bool SalvaFileXml(const TFormDocXml& f, const std::string& percorso) {
  const std::string testo = TestoFileXml(f);
  bool scritto = false;
  try {
    scritto = ScriviFileArchivio(percorso, testo, "SalvaFileXml");
  } catch (const EInOutError&) {
    scritto = false;  // logged by the writer; the old file is whole
  }
  if (!scritto) AggiungiErroreXml("Impossibile scrivere il file " + percorso);
  return scritto;
}
