// Layout data fields: values of the header and line fields of the current document.
#include "printing/qomodpdpCampi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoDatPwo.h"
#include "archive/qoTabArc.h"
#include "archive/qoglScad.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglProd.h"
#include "archive/qoglRigOp.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibParole.h"
#include "common/qolibTxt.h"
#include "masterdata/qoCateg.h"
#include "printing/qomodpdp.h"
#include "printing/qomodpdpDis.h"
#include "printing/qomodpdpBarre.h"

namespace {

// A value that rounds to nothing useful on paper is left blank: zero gives an empty string, other
// values are rounded to the nearest whole number before the cast, which alone would cut the
// decimals off.
std::string Intero(double x) { return NumeroZero(x) ? "" : std::to_string(static_cast<long long>(Round(x))); }

// The three discounts of the line as one multiplier for the price. Field 14 prints (1 - factor) x
// 100, so a factor of 0.9 reads there as 10.
double FattoreScontoRiga(const RecRigaDoc& riga) {
  const RecRigaLista& l = riga.Riga;
  return CalcolaFattoreSconto(l.Sconto1, l.Sconto2, l.Sconto3);
}

// Called for fields 27 to 30, so the default branch stands for 30. The kinds noted beside the
// cases must stay in step with kTipoCategoriaCampo, which names the table the number is looked up
// in.
int CategoriaRiga(const RecRigaLista& l, int n) {
  switch (n) {
    case 27: return l.CategoriaMerc;  // kind 6
    case 28: return l.CategoriaA;     // kind 3
    case 29: return l.CategoriaB;     // kind 4
    default: return l.CategoriaC;     // kind 5
  }
}
// Indexed by field number - 27: field 28 takes entry 1, kind 3, and CategoriaRiga returns
// CategoriaA for it. Reordering one without the other would print names from the wrong category
// table.
constexpr int kTipoCategoriaCampo[4] = {6, 3, 4, 5};

// The items field whose name is the layout's additional detail field.
std::string CampoAggiuntivoRiga(const RecRigaDoc& riga) {
  // A blank name in the layout means there is no additional field, and it must not reach the
  // search, where it would match an archive field without a name.
  const std::string nome = TogliSpazi(ParametriModello.CampoAggiuntivoDettaglio);
  if (nome.empty() || !ArchArticoli) return {};
  // LeggiArticoloRiga wants a modifiable line while the field readers hold a const one, hence the
  // cast.
  ELEM* art = LeggiArticoloRiga(const_cast<RecRigaDoc*>(&riga));
  if (!art) return {};
  // Archive fields count from 1. Names are compared in upper case after TogliSpazi, and the first
  // match wins.
  for (int n = 1; n <= MaxCampiArchivio; ++n) {
    if (Maiuscolo(TogliSpazi(LeggiNomeCampo(ArchArticoli, n))) == Maiuscolo(nome)) {
      std::string v;
      LeggiCampoElementoTrim(ArchArticoli, art, n, v);
      return v;
    }
  }
  return {};
}

}  // namespace

// The unit price in the form the layout wants, with or without VAT, whichever way the document
// stores it. With a VAT factor of 1.22, a stored 100 without VAT prints as 122 on a VAT-inclusive
// layout, and a stored 122 with VAT prints as 100 on the other kind. When document and layout
// agree, the stored price is returned untouched.
double PrezzoRigaStampa(const RecRigaDoc& riga) {
  const RecRigaLista& l = riga.Riga;
  const double fattore = CalcolaFattoreIva(l.CodiceIva);
  // The stored price prints as stored (a narrower price format chosen later must not change the
  // line's amount); only a price the VAT is added to or taken out of is rounded as a price.
  if (ParametriModello.ImportiIvaCompresa) {
    if (!PrezziConIvaDoc()) return ArrotondaNumero(LeggiDecimaliPrezzo(), l.Prezzo * fattore);
  } else if (PrezziConIvaDoc() && fattore != 0) {
    // The test on the factor keeps the division from dividing by zero; with a factor of 0 the
    // stored price is returned.
    return ArrotondaNumero(LeggiDecimaliPrezzo(), l.Prezzo / fattore);
  }
  return l.Prezzo;
}

// The discounted line amount, unrounded apart from what PrezzoRigaStampa rounds. Price 10,
// quantity 3 and discount factor 0.9 give 27; with conIva and a VAT factor of 1.22 they give
// 32.94.
double ImportoRigaStampa(bool conIva, const RecRigaDoc& riga) {
  double a = PrezzoRigaStampa(riga) * riga.Riga.Quantita * FattoreScontoRiga(riga);
  // On a VAT-inclusive layout PrezzoRigaStampa has already put the VAT in the price, so
  // multiplying here again would charge it twice.
  if (conIva && !ParametriModello.ImportiIvaCompresa) a *= CalcolaFattoreIva(riga.Riga.CodiceIva);
  return a;
}

// Replaces the price of a warranty line with the warranty text; fields 5 and 8 pass through here.
// A line is one when its unit of measure equals CodiceGaranzia.
std::string TestoPrezzoRiga(const std::string& testo, const RecRigaDoc& riga) {
  const RecParametriDocumento& p = ParametriDocumento;
  // The unit must not be blank: with a blank CodiceGaranzia, each line without a unit would
  // otherwise print the warranty text instead of its price.
  if (p.GestisciGaranzia && !TogliSpazi(riga.Riga.UnitaMisura).empty() &&
      TogliSpazi(riga.Riga.UnitaMisura) == TogliSpazi(p.CodiceGaranzia))
    return p.TestoGaranzia;
  return testo;
}

// Formats a line amount and keeps the running sum for subtotals. The sum belongs to the caller,
// one for field 7 and another for field 9, so gross and discounted subtotals do not mix. A call
// changes the sum, so it must be made once per printed line, or the sum must be restored as
// RigaAnnotazione does.
std::string AccumulaImportoRiga(double& somma, double importo, const RecRigaDoc& riga) {
  const RecParametriDocumento& p = ParametriDocumento;
  const std::string chiave = Maiuscolo(TogliSpazi(p.CodiceParziali));
  // A blank keyword would be found in every description: it marks no line.
  const bool parziale = p.StampaParziali && !chiave.empty() &&
                        Maiuscolo(riga.Riga.Descrizione).find(chiave) != std::string::npos;
  double stampa = importo;
  // A line with the keyword is a subtotal only if its own amount is zero. After lines of 10 and 20
  // it prints 30 and the sum restarts from 0; a keyword line worth 5 prints 5 and is added like an
  // ordinary one.
  if (parziale && NumeroZero(importo)) {
    stampa = somma;
    somma = 0;
  } else {
    somma += importo;
  }
  return FormattaNumero(LeggiDecimaliImporti(), true, stampa);
}

// The printed form of a category: empty for number 0, the bare number when it has no name or lies
// outside the tables, otherwise as StampaCategorie asks. Category 7 named "Viti" gives "Viti" for
// 1, "7-Viti" for 2 and "7" for other settings.
std::string NomeCategoriaRiga(int tipo, int numero) {
  if (numero == 0) return {};
  const std::string num = std::to_string(numero);
  // This check must come before the lookup, since both values index Categorie.Nomi directly: the
  // kind from 0, the number as it is, up to and including kMaxCategorie.
  if (numero < 1 || numero > kMaxCategorie || tipo < 0 || tipo >= kTipiCategoria) return num;
  const std::string nome = TogliSpazi(Categorie.Nomi[static_cast<size_t>(tipo)][static_cast<size_t>(numero)]);
  if (nome.empty()) return num;
  switch (ParametriModello.StampaCategorie) {
    case 1: return nome;
    case 2: return num + "-" + nome;
    default: return num;
  }
}

// The text of one detail field, empty for a number without a case. It is not a pure reader: fields
// 7 and 9 move the running sums in StatoStampa, and field 2 depends on the line remembered by
// RicordaRigaPrecedente.
std::string ValoreCampoRiga(int n, const RecRigaDoc& riga, bool nonOmaggio) {
  const RecRigaLista& l = riga.Riga;
  const int codPrezzo = LeggiDecimaliPrezzo();
  const int codImporti = LeggiDecimaliImporti();
  const int codPerc = OpzioniComuni.FormatoPercentuali;
  const int codQta = ParametriSys.FormatoQuantita;
  switch (n) {
    case 1: return l.Codice;
    // Ditto marks need both code and description equal to those of the preceding line. A blank
    // description is excluded, so that consecutive empty lines do not fill with quotation marks.
    case 2:
      if (ParametriDocumento.OmettiDescrizioniUguali && !TogliSpazi(l.Descrizione).empty() &&
          l.Codice == StatoStampa.CodicePrecedente && l.Descrizione == StatoStampa.DescrizionePrecedente)
        return "\"   \"   \"";
      return l.Descrizione;
    case 3: return FormattaNumero(codQta, true, l.Quantita);
    case 4: return FormattaUnitaMisura(l.UnitaMisura);
    case 5: return TestoPrezzoRiga(FormattaNumero(codPrezzo, true, PrezzoRigaStampa(riga)), riga);
    case 6: return FormattaAliquotaIva(l.CodiceIva);
    case 7:
      // A gift line leaves before AccumulaImportoRiga, so it prints no amount and does not enter
      // the subtotal; field 9 does the same.
      if (!nonOmaggio) return {};
      return AccumulaImportoRiga(StatoStampa.SommaLordi, PrezzoRigaStampa(riga) * l.Quantita, riga);
    case 8:
      return TestoPrezzoRiga(FormattaNumero(codPrezzo, true, PrezzoRigaStampa(riga) * FattoreScontoRiga(riga)), riga);
    case 9:
      if (!nonOmaggio) return {};
      return AccumulaImportoRiga(StatoStampa.SommaScontati, ImportoRigaStampa(false, riga), riga);
    case 10: return CodificaCostoLettere(l.Quantita);
    case 11: return FormattaNumero(codPerc, true, l.Sconto1);
    case 12: return Intero(l.Sconto2);
    case 13: return Intero(l.Sconto3);
    // The combined effect of the three discounts as one percentage, taken from the factor and not
    // from their sum.
    case 14: return FormattaNumero(codPerc, true, (1 - FattoreScontoRiga(riga)) * 100);
    case 15: return NumeroZero(l.Quantita) ? "" : ImportoInLettere(codQta, 1, l.Quantita);
    case 16: return FormattaNumero(17, true, l.Colli);
    case 17: return FormattaNumero(ParametriSys.FormatoImportiEuro, true, ConvertiInLire(ImportoRigaStampa(false, riga)));
    case 18: return CampoAggiuntivoRiga(riga);
    case 19: return FormattaScontiTesto(l.Sconto2, l.Sconto3, l.Sconto1);
    case 20: return FormattaNumero(codImporti, true, ImportoRigaStampa(true, riga));
    case 27: case 28: case 29: case 30:
      // n is 27 to 30 here, so the index stays within 0 to 3.
      return NomeCategoriaRiga(kTipoCategoriaCampo[n - 27], CategoriaRiga(l, n));
    // The same description as field 2 but without the ditto marks, so an annotation prints in full
    // even when it repeats the preceding one.
    case 31: return l.Descrizione;
    default: return {};
  }
}

// Must run after the line's fields have been taken. If it ran earlier, field 2 would compare the
// line with itself and print ditto marks for its own description.
void RicordaRigaPrecedente(const RecRigaDoc& riga) {
  StatoStampa.CodicePrecedente = riga.Riga.Codice;
  StatoStampa.DescrizionePrecedente = riga.Riga.Descrizione;
}

// The number n of the first well-formed marker [DBn] in a text, upper or lower case, or 0 when
// there is none. "Tubo [db12]" gives 12, and "[DBx] [DB3]" skips the first and gives 3.
int NumeroRigaDistinta(const std::string& testo) {
  const std::string t = Maiuscolo(testo);
  size_t p = t.find("[DB");
  while (p != std::string::npos) {
    size_t q = p + 3;
    // The limit of 100000 in the loop below stops the number before an int can overflow: n reaches
    // 999999 at most. If digits remain, the next character is not "]" and the marker is refused.
    int n = 0;
    while (q < t.size() && std::isdigit(static_cast<unsigned char>(t[q])) && n < 100000) n = n * 10 + (t[q++] - '0');
    // At least one digit and the closing bracket are required, so "[DB]" and an unclosed "[DB4" do
    // not count.
    if (q > p + 3 && q < t.size() && t[q] == ']') return n;
    p = t.find("[DB", p + 1);
  }
  return 0;
}

// The description of the n-th component of the line's item, counted from 1. Empty when n is past
// the end of the list or the component has no item.
std::string DescrizioneComponenteDistinta(RecRigaDoc& riga, int n) {
  if (n < 1) return {};
  // The components are read from the shared list in Distinte, so the line's own list has to be
  // loaded before the walk.
  CaricaDistintaRiga(&riga);
  int i = 1;
  for (RecComponente* c = Distinte.ListaComponenti.PrimoComponente; c; c = c->Psucc, ++i) {
    if (i != n) continue;
    if (!c->Articolo || !ArchArticoli) return {};
    std::string d;
    LeggiCampoDefElemento(ArchArticoli, c->Articolo, 3, d);
    return TogliSpazi(d);
  }
  return {};
}

// Puts a component's description in place of its marker: with "Rame" as second component, "Tubo
// [DB2] mm" becomes "Tubo Rame mm". A text without a marker comes back unchanged, and one
// replacement is made per call.
std::string SostituisciComponenteDistinta(RecRigaDoc& riga, const std::string& testo) {
  const int n = NumeroRigaDistinta(testo);
  if (n == 0) return testo;
  const std::string marcatore = "[DB" + std::to_string(n) + "]";
  const std::string descrizione = DescrizioneComponenteDistinta(riga, n);
  // Without a description the whole text is dropped, not just the marker, and StampaCampoRiga then
  // prints nothing.
  if (descrizione.empty()) return {};
  std::string t = testo;
  // The search runs on upper-case copies and the replacement on the original, which keeps the case
  // of the remaining text. The position is valid in both as long as Maiuscolo keeps the length.
  const size_t p = Maiuscolo(t).find(Maiuscolo(marcatore));
  if (p != std::string::npos) t.replace(p, marcatore.size(), descrizione);
  return t;
}

std::string LegendaCodificaQuantita() {
  // Built from the coding's own table, so the legend cannot drift from what line field 10 prints.
  std::string s = "Codifica quantità:";
  for (int d = 0; d <= 9; ++d) s += " " + std::to_string(d) + "=" + kLettereCosto[d];
  return s + " (art. 1, c. 3, D.P.R. 472/1996)";
}

// The text of one header field of the current document, empty for a number without a case. Field
// 13 reads the page number from StatoStampa, so it must be up to date before the header is
// printed.
std::string ValoreCampoTestata(int n) {
  const RecTestataDoc& t = TestataDoc;
  const RecParametriModello& m = ParametriModello;
  switch (n) {
    case 1: return t.NomeDestinatario;
    case 2: return t.NomeDestinatario2;
    case 3: return t.Indirizzo;
    case 4: {
      // Postcode and its blank at most 6, up to the city at most 41, the whole at most 44.
      std::string s = TogliSpazi(t.Cap) + " ";
      if (s.size() > 6) s.resize(6);
      s += TogliSpazi(t.Citta);
      // Cutting here leaves room for the province: 41 characters, a blank and two letters make the
      // 44 allowed. A long city is shortened and the province survives.
      if (s.size() > 41) s.resize(41);
      s += " " + TogliSpazi(t.Provincia);
      if (s.size() > 44) s.resize(44);
      return s;
    }
    case 5: return DocumentoConDestinazione() ? t.NomeDestinazione : "";
    case 6: return DocumentoConDestinazione() ? t.IndirizzoDestinazione : "";
    case 7: return DocumentoConDestinazione() ? t.CittaDestinazione : "";
    case 8: return t.NomeDocumento;
    case 9: {
      // The number the document is issued with: another series' carries its letter, unless the
      // layout prints the series itself.
      const std::string serie = m.StampaBollettario ? std::string() : SuffissoNumeroEmesso();
      // With a series suffix the bare number is taken, because the suffix is added after the
      // padding; otherwise LeggiNumeroDocumento supplies the text.
      std::string s = serie.empty() ? TogliSpazi(LeggiNumeroDocumento()) : std::to_string(t.NumeroDoc);
      // The zeros go in before suffix, year and prefix, so CifreNumeroDoc counts the number alone:
      // 45 with 5 digits becomes "00045", then "N. 00045/" and the year if both options are on. A
      // longer number is not cut.
      if (m.CifreNumeroDoc > 1 && static_cast<int>(s.size()) < m.CifreNumeroDoc)
        s.insert(0, static_cast<size_t>(m.CifreNumeroDoc) - s.size(), '0');
      s += serie;
      if (m.StampaAnno) s += "/" + std::to_string(t.AnnoDoc);
      if (m.StampaBollettario) s += "/" + std::string(1, LeggiLetteraBollettario());
      if (m.StampaPrefissoN) s = "N. " + s;
      return s;
    }
    case 10: return FormattaData(t.GiornoDoc, t.MeseDoc, t.AnnoDoc);
    case 11: return Intero(t.Progressivo);
    case 12: return LegendaCodificaQuantita();
    case 13: return std::to_string(StatoStampa.NumeroPagina);
    case 14: return "* * * SEGUE * * *";
    case 16: return FormattaNumero(ParametriSys.FormatoImporti, true, t.ScontoForfettario);
    case 17: return FormattaNumero(OpzioniComuni.FormatoPercentuali, true, t.Sconto1);
    case 18: return Intero(t.Sconto2);
    case 19: return Intero(t.Sconto3);
    case 20: return FormattaNumero(ParametriSys.FormatoImporti, true, t.SpeseTrasporto);
    case 21: return FormattaNumero(OpzioniComuni.FormatoPercentuali, true, t.IvaTrasporto);
    case 22: return FormattaNumero(ParametriSys.FormatoImporti, true, t.SpeseVarie);
    case 23: return FormattaNumero(OpzioniComuni.FormatoPercentuali, true, t.IvaSpeseVarie);
    case 24: return FormattaNumero(ParametriSys.FormatoImporti, true, t.SpeseBolli);
    // PercContributo can carry a sign; the paper shows the percentage without it.
    case 25: return FormattaNumero(OpzioniComuni.FormatoPercentuali, true, std::fabs(t.PercContributo));
    case 26: return t.PercRitenuta > 0 ? FormattaNumero(OpzioniComuni.FormatoPercentuali, true, t.PercRitenuta) : "";
    case 15:
      return FormattaScadenze(t.GiornoDoc, t.MeseDoc, t.AnnoDoc, t.CodiceScadenze, 1000, t.TotaleDocumento);
    case 27: return t.PartitaIva;
    case 28: return t.CodiceFiscale;
    case 29:
      return ParametriSys.IvaPerCassaOk && t.IvaPerCassa != 0
                 ? "Operazione con imposta ad esigibilità differita, ex art. 7, DL n. 185/2008"
                 : "";
    case 30: return LeggiNomeUtente(t.NumeroUtente);
    case 31:
      // Here SpeseTrasporto below 0.5 in absolute value is read as a rate: 0.05 prints as 5, while
      // 12 leaves the field blank. Field 20 prints the same member as an amount.
      return std::fabs(t.SpeseTrasporto) < 0.5 && NumeroNonZero(t.SpeseTrasporto)
                 ? FormattaNumero(OpzioniComuni.FormatoPercentuali, true, t.SpeseTrasporto * 100)
                 : "";
    case 32: return t.Cap;
    case 33: return t.Citta;
    case 34: return t.Provincia;
    default: return {};
  }
}

// The default alignment of a header field: 1 for the texts, dates and document numbers, 3 for
// amounts and percentages. A new field must be added here if it is a text.
int AllineamentoCampoTestata(int n) {
  return (n >= 1 && n <= 15) || (n >= 27 && n <= 30) || (n >= 32 && n <= 34) ? 1 : 3;
}
int AllineamentoCampoRiga(int n) {
  return n == 1 || n == 2 || n == 4 || n == 15 || n == 18 || n == 19 || n == 31 ? 1 : 3;
}
// Fields 30 to 33 are the VAT descriptions, the texts among the totals.
int AllineamentoCampoTotali(int n) { return n >= 30 && n <= 33 ? 1 : 3; }


// The answer to header question n, counted from 1; out of range gives an empty text. The two
// halves of a double-length answer are joined with no separator.
std::string ValoreCampoTestata2(int n) {
  if (n < 1 || n > NUM_DOMANDE_TESTATA) return {};
  const RecTestataDoc& t = TestataDoc;
  std::string s = t.Risposte[n - 1];
  // With double length the first three answers continue in the last three (33, 32, 31).
  if (ParametriDocumento.DoppiaLunghezza && n <= 3) s += t.Risposte[NUM_DOMANDE_TESTATA - n];
  return s;
}

// ---------------------------------------------------------------------------------------------
// Totals

namespace {

std::string Importo(double x) { return FormattaNumero(ParametriSys.FormatoImporti, true, x); }
std::string Percentuale(double x) { return FormattaNumero(OpzioniComuni.FormatoPercentuali, true, x); }
// Rounds after converting, so sums built from these values agree with the lire figures printed one
// by one.
double Lire(double euro) { return ArrotondaNumero(ParametriSys.FormatoImportiEuro, ConvertiInLire(euro)); }
std::string TestoLire(double lire) { return FormattaNumero(ParametriSys.FormatoImportiEuro, true, lire); }

double SommaColliDocumento() {
  double s = 0;
  for (const RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) s += r->Riga.Colli;
  return s;
}

}  // namespace

// The VAT in the document total that no slot accounts for, which is the VAT on gifts. A total of
// 32 with slots of 22 and 5 leaves 5. A remainder that NumeroNonZero takes for zero is returned as
// exactly 0.
double IvaOmaggioDocumento() {
  double iva = TestataDoc.TotaleIva;
  for (int i = 1; i <= NUM_SLOT_IVA; ++i) iva -= CalcolaIvaAliquota(i);
  return NumeroNonZero(iva) ? iva : 0;
}

std::string DescrizioneIvaTotali(int slot) {
  if (slot < 1 || slot > NUM_SLOT_IVA) return {};
  const double codice = TestataDoc.CodiceIva[slot - 1];
  if (codice == 0) return {};  // a free slot
  // With this option a description is printed just for the slots without VAT, where the reason for
  // the exemption matters.
  if (ParametriModello.DecodificaSoloEsente && NumeroNonZero(CalcolaIvaAliquota(slot))) return {};
  return LeggiDescrizioneAliquota(codice);
}

// The text of one totals field, empty for a number without a case. Fields 1 to 12 are four groups
// of rate, taxable amount and VAT; when there is VAT on gifts, it takes over the fourth group.
std::string ValoreCampoTotali(int n) {
  const RecTestataDoc& t = TestataDoc;
  const bool omaggio = NumeroNonZero(IvaOmaggioDocumento());
  switch (n) {
    case 1: case 4: case 7: case 10: {
      if (n == 10 && omaggio) return {};
      // Integer division finds the slot: fields 7 and 8 give index 2, from (7 - 1) / 3 and (8 - 2)
      // / 3. Field 9 gives 9 / 3 = 3, because CalcolaIvaAliquota counts slots from 1.
      return FormattaAliquotaIva(t.CodiceIva[(n - 1) / 3]);
    }
    case 2: case 5: case 8: case 11:
      if (n == 11 && omaggio) return "Omaggio";
      return Importo(t.ImponibileIva[(n - 2) / 3]);
    case 3: case 6: case 9: case 12:
      if (n == 12 && omaggio) return Importo(IvaOmaggioDocumento());
      return Importo(CalcolaIvaAliquota(n / 3));
    case 13: return Importo(t.TotaleImponibile);
    case 14: return Importo(t.TotaleIva);
    case 15: return FormattaNumero(ParametriSys.FormatoImporti, false, t.TotaleDocumento);
    case 16: return Importo(t.TotaleSconti);
    case 17: {
      // No base, no cumulative discount (and no division by zero).
      const double base = t.TotaleImponibile + t.TotaleSconti;
      // The discount is measured against the amount before it: taxable 90 and discounts 10 give 10
      // percent.
      return NumeroZero(base) ? "" : Percentuale(t.TotaleSconti / base * 100);
    }
    case 18: return Importo(t.TotaleEsente);
    case 19: return Intero(SommaColliDocumento());
    case 20:
      // The lire total is added up from converted parts, not converted from the euro total. Its
      // taxable and VAT parts are the rounded values of fields 24 and 25, so the printed figures
      // add up.
      return TestoLire(ConvertiInLire(ArrotondaNumero(ParametriSys.FormatoImporti, t.TotaleEsente - t.ImportoRitenuta)) +
                       Lire(t.TotaleImponibile) + Lire(t.TotaleIva));
    // Goods before discounts; field 22 is the same sum without TotaleSconti, that is after them.
    // Stamp charges are taken out of both.
    case 21: return Importo(t.TotaleImponibile + t.TotaleSconti + t.TotaleEsente - t.SpeseBolli + t.TotaleNegativi);
    case 22: return Importo(t.TotaleImponibile + t.TotaleEsente - t.SpeseBolli + t.TotaleNegativi);
    case 23: return Importo(t.TotaleMerce);
    case 24: return TestoLire(Lire(t.TotaleImponibile));
    case 25: return TestoLire(Lire(t.TotaleIva));
    case 26: return Importo(t.ImportoContributo);
    case 27: return Importo(t.ImportoRitenuta);
    // The document total before the withholding, which is added back here.
    case 28: return Importo(t.TotaleDocumento + t.ImportoRitenuta + LeggiContributoDaSottrarre());
    case 29:
      return UltFattSt.FattStNoPesoOk ? "" : FormattaNumero(ParametriSys.FormatoQuantita, true, t.PesoTotale);
    case 30: case 31: case 32: case 33: return DescrizioneIvaTotali(n - 29);
    case 34: return FormattaNumero(ParametriSys.FormatoQuantita, true, SommaQuantitaRighe());
    case 35: return Importo(t.TotaleNegativi);
    default: return {};
  }
}

// ---------------------------------------------------------------------------------------------
// Printing

namespace {

// The header fields that wait for the totals. StampaCampiTestata skips them and StampaCampiTotali
// prints them, both through this test, so a field is neither lost nor printed by both.
bool CampoUltimaPagina(int n) { return (n >= 16 && n <= 26) || n == 31; }

// The copies of the sheet a detail picture goes on: the page, and the second copy when asked.
std::vector<std::pair<double, double>> CopieRiga() {
  // Pairs of x and y offsets. The page itself comes first with 0, 0, so the list is never empty;
  // with both options on it holds three entries.
  std::vector<std::pair<double, double>> copie{{0, 0}};
  if (ParametriModello.StampaDoppiaVert) copie.push_back({0, StatoStampa.MetaAltezza});
  if (ParametriModello.StampaDoppiaOriz) copie.push_back({StatoStampa.MetaLarghezza, 0});
  return copie;
}

// An annotation: a description and nothing else among the active line fields. The values are
// taken with the running sums put back afterwards, so that looking does not add a line twice.
bool RigaAnnotazione(const RecRigaDoc& riga, bool nonOmaggio) {
  // Without the option, or without a description, the line is treated as an ordinary one.
  if (!ParametriModello.DifferenziaAnnotazioni || TogliSpazi(riga.Riga.Descrizione).empty()) return false;
  const double lordi = StatoStampa.SommaLordi, scontati = StatoStampa.SommaScontati;
  // The item code counts even when its field is not active in the layout: a line with a code is
  // not an annotation.
  std::string s = riga.Riga.Codice;
  // Starts at 3 because the code is already in s and field 2 is the description itself. The loop
  // ends at the first value that is not blank.
  for (int n = 3; n <= NUM_VOCI_DETTAGLIO && TogliSpazi(s).empty(); ++n) {
    if (n == VOCE_ANNOTAZIONI_DETTAGLIO || !VoceAttiva(ParametriModello.VociDettaglio[static_cast<size_t>(n - 1)]))
      continue;
    s += ValoreCampoRiga(n, riga, nonOmaggio);
  }
  // Needed because fields 7 and 9 may have been read above: they add to the sums, and a subtotal
  // line would even have reset them before being printed.
  StatoStampa.SommaLordi = lordi;
  StatoStampa.SommaScontati = scontati;
  return TogliSpazi(s).empty();
}

}  // namespace

// The value of item field n as printed. A field that is no category, or a layout with
// StampaCategorie at 0, gives the raw archive text; a category goes through NomeCategoriaRiga, and
// number 0 prints nothing.
std::string ValoreCampoArticolo(const ELEM* articolo, int n) {
  if (!ArchArticoli || !articolo || n < 1 || n > ArchArticoli->Arita) return {};
  std::string testo, v;
  LeggiTestoElemento(ArchArticoli, articolo, testo);
  EstraiCampoRecordTrim(ArchArticoli, testo, n, v);
  const int tipo = TrovaTipoCategoria(ArchArticoli, n);
  if (tipo < 0 || ParametriModello.StampaCategorie <= 0) return v;
  const int numero = ConvertiNumeroCategoria(v);
  if (numero == 0) return {};
  std::string s = NomeCategoriaRiga(tipo, numero);
  // A number without a name says what it is, unless the field's name already stands before it.
  if (numero <= kMaxCategorie && s == std::to_string(numero) && !ParametriModello.NomeCampiArticoli) s = "Cat. " + s;
  return s;
}

void StampaCampoTestata(int n) {
  if (n < 1 || n > NUM_VOCI_TESTATA) return;
  // A copy, because DisParamOk may be changed below and the layout must keep its own setting for
  // later pages.
  RecParDoc2 voce = ParametriModello.VociTestata[static_cast<size_t>(n - 1)];
  // Field 14 prints its text at a page break only (the driver); its barcode goes with the others.
  if (n == 14) voce.DisParamOk = true;
  StampaCampoModello(voce, TogliSpazi(ValoreCampoTestata(n)), TitoloVoceTestata(n), AllineamentoCampoTestata(n));
}

// Prints the header fields of a page and the answers to the header questions, leaving the
// last-page fields to StampaCampiTotali.
void StampaCampiTestata() {
  for (int n = 1; n <= NUM_VOCI_TESTATA; ++n)
    if (!CampoUltimaPagina(n)) StampaCampoTestata(n);
  for (int n = 1; n <= NUM_VOCI_TESTATA2; ++n) {
    const size_t i = static_cast<size_t>(n - 1);
    // With the frames the designer sees which field goes where.
    const std::string valore = CorniciDati.Attive ? ParametriModello.NomiTestata2[i] : ValoreCampoTestata2(n);
    StampaCampoModello(ParametriModello.VociTestata2[i], TogliSpazi(valore), TitoloDomandaTestata(n), 1);
  }
}

// Prints one item of a detail line. Item positions in the layout are relative to the line, so y is
// added: y1 of 1.5 on a line at 120 prints at 121.5. A blank text prints nothing, its barcode
// included.
void StampaCampoRiga(const RecParDoc2& voce, const std::string& testo, const std::string& didascalia, bool marcatori,
                     RecRigaDoc& riga, double y, int allineamentoDefault) {
  std::string t = TogliSpazi(testo);
  // Markers are replaced before the blank test, because the replacement itself can empty the text.
  if (marcatori && !t.empty()) t = TogliSpazi(SostituisciComponenteDistinta(riga, t));
  if (t.empty()) return;
  // The offsets go on a copy; added to the layout's own item they would pile up from line to line.
  RecParDoc2 v = voce;
  v.y1 += y;
  v.y2 += y;
  // The barcode moves with its line too: at a fixed place every line's symbol would overprint.
  v.yCodBar += y;
  StampaCampoModello(v, t, didascalia, allineamentoDefault);
}

// Prints one detail line at y and returns true if it was an annotation, false if it was an
// ordinary line. Both paths end by remembering the line for the ditto marks of the next one.
bool StampaRigaDettaglio(RecRigaDoc& riga, double y, bool campiArticoli) {
  const RecParametriModello& m = ParametriModello;
  const bool nonOmaggio = !RigaOmaggio(riga.Riga.Descrizione);
  if (RigaAnnotazione(riga, nonOmaggio)) {
    const RecParDoc2& v31 = m.VociDettaglio[VOCE_ANNOTAZIONI_DETTAGLIO - 1];
    // The annotation item is in use when the layout gives it a length; otherwise the description
    // item stands in for it.
    if (v31.Lung1 > 0 || v31.Lung2 > 0) {
      StampaCampoRiga(v31, ValoreCampoRiga(VOCE_ANNOTAZIONI_DETTAGLIO, riga, nonOmaggio),
                      TitoloVoceDettaglio(VOCE_ANNOTAZIONI_DETTAGLIO), false, riga, y,
                      AllineamentoCampoRiga(VOCE_ANNOTAZIONI_DETTAGLIO));
    } else {
      // No annotation item: the description on the line's own y.
      RecParDoc2 v2 = m.VociDettaglio[VOCE_DESCRIZIONE_DETTAGLIO - 1];
      // Zeroed on a copy, so that StampaCampoRiga, which adds y, puts the text exactly on the
      // line's y.
      v2.y1 = v2.y2 = 0;
      StampaCampoRiga(v2, ValoreCampoRiga(VOCE_DESCRIZIONE_DETTAGLIO, riga, nonOmaggio),
                      TitoloVoceDettaglio(VOCE_DESCRIZIONE_DETTAGLIO), false, riga, y,
                      AllineamentoCampoRiga(VOCE_DESCRIZIONE_DETTAGLIO));
    }
    LasciaSeparatorePendente(y);
    RicordaRigaPrecedente(riga);
    return true;
  }

  DisegnaSeparatorePendente(y);
  // The value is taken for each field before StampaCampoRiga sees whether it prints. Skipping
  // inactive fields here would also skip the running sums of fields 7 and 9.
  for (int n = 1; n <= NUM_VOCI_DETTAGLIO; ++n) {
    if (n == VOCE_ANNOTAZIONI_DETTAGLIO) continue;
    StampaCampoRiga(m.VociDettaglio[static_cast<size_t>(n - 1)], ValoreCampoRiga(n, riga, nonOmaggio),
                    TitoloVoceDettaglio(n), false, riga, y, AllineamentoCampoRiga(n));
  }
  // The layout's fixed texts are the ones printed with markers on: a [DBn] in them is filled from
  // the line's components, while the document's own values print as they are.
  for (size_t i = 0; i < NUM_VOCI_NOMI_DETTAGLIO; ++i)
    StampaCampoRiga(m.VociNomiDettaglio[i], m.TestiNomiDettaglio[i], "", true, riga, y, 1);

  ELEM* articolo = LeggiArticoloRiga(&riga);
  if (campiArticoli && articolo && ArchArticoli) {
    for (int n = 1; n <= NUM_VOCI_ARTICOLI; ++n) {
      const RecParDoc2& v = m.VociArticoli[static_cast<size_t>(n - 1)];
      // An item field is worth reading if its text is active or its barcode is enabled with a
      // height above zero. A field with neither is skipped.
      if (!VoceAttiva(v) && (v.DisCodBarOk || !(v.hCodBar > 0))) continue;
      const std::string valore = ValoreCampoArticolo(articolo, n);
      const std::string nome = TogliSpazi(LeggiNomeCampo(ArchArticoli, n));
      // The name goes either into the text before the value or to StampaCampoRiga as the caption.
      // An empty value stays empty, so no name is printed alone.
      if (m.NomeCampiArticoli)
        StampaCampoRiga(v, valore.empty() ? "" : nome + ": " + valore, "", false, riga, y, 1);
      else
        StampaCampoRiga(v, valore, NomeCampoArchivio(ArchArticoli, n), false, riga, y, 1);
    }
  }
  for (auto [ox, oy] : CopieRiga()) {
    DisegnaFotoArticoloRiga(ArchArticoli, articolo, ox, oy, y);
    // The two calls take their arguments in different order: the picture wants both copy offsets
    // and then y, the barcode wants y between them.
    DisegnaEanArticoloRiga(ArchArticoli, articolo, ox, y, oy);
  }
  DisegnaSeparatoreRighe(y);
  RicordaRigaPrecedente(riga);
  return false;
}

// Closes the document: first the header fields held back by CampoUltimaPagina, then the totals
// fields.
void StampaCampiTotali() {
  for (int n = 1; n <= NUM_VOCI_TESTATA; ++n)
    if (CampoUltimaPagina(n)) StampaCampoTestata(n);
  // Every value is taken, active or not, from 60 down (field 20 follows 24 and 25).
  for (int n = NUM_VOCI_TOTALI; n >= 1; --n)
    StampaCampoModello(ParametriModello.VociTotali[static_cast<size_t>(n - 1)], TogliSpazi(ValoreCampoTotali(n)),
                       TitoloVoceTotali(n), AllineamentoCampoTotali(n));
}
