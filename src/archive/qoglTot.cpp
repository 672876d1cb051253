#include "archive/qoglTot.h"

#include <cmath>
#include <vector>

#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoTabArc.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"

const char* const kTroppeAliquoteIva = "Il documento contiene più di 4 aliquote IVA diverse";
const char* const kLettereCosto = "QUADRIGLEV";
RecStatoPrezzi StatoPrezzi;

namespace {
// State of one run of the totals.
double TotaleOmaggi = 0;
// Gifts at code 0 (outside VAT): in the exempt total, as the VAT summary shows them, but, with
// "L'IVA per i prodotti omaggio", not billed, as gifts at a rate are not.
double TotaleOmaggiEsenti = 0;
bool TroppeAliquote = false;
// What each slot gathers in one run: amounts without VAT (the charges, and the lines where prices
// exclude it) and, where prices include VAT, the lines' amounts with it, which are split into
// taxable amount and VAT once per slot (CalcolaTotaliIva), so that the document bills to the cent
// what its prices add up to.
double NettoSlot[NUM_SLOT_IVA] = {};
double ConIvaSlot[NUM_SLOT_IVA] = {};
// The amount CalcolaRigaTotali is adding is a line's with VAT.
bool LordoConIva = false;
// What the last run left out first, for the message that names it.
RecAliquotaEsclusa Esclusa;

// Notes the first amount left out by the call just made (riga 0: a charge of the header).
void NotaEsclusa(int riga, double codiceIva, const char* spesa) {
  if (!TroppeAliquote || Esclusa.Presente) return;
  Esclusa.Presente = true;
  Esclusa.Riga = riga;
  Esclusa.CodiceIva = codiceIva;
  Esclusa.Spesa = spesa ? spesa : "";
}

double Arrotonda(int codice, double x) { return ArrotondaNumero(codice, x); }
}  // namespace

// ---------------------------------------------------------------------------------------------
// Discounts

double CalcolaFattoreSconto(double d1, double d2, double d3) {
  return (1 - d1 / 100) * (1 - d2 / 100) * (1 - d3 / 100);
}

void LeggiScontiTesto(double& d1, double& d2, double& d3, const std::string& testo, const std::string& proprietario) {
  d1 = d2 = d3 = 0;
  std::string t;
  for (char c : testo)
    if (c != '%') t += c;
  if (!TestoNonVuoto(t)) return;
  int parte = 0;
  size_t inizio = 0;
  // Discounts 2 and 3 are stored as whole percentages (other stations read them so): a decimal
  // step in their place is folded into discount 1, so that the amount is what was typed.
  bool secondoNelPrimo = false;
  auto uniscia1 = [&d1](double v) { d1 = (1 - (1 - d1 / 100) * (1 - v / 100)) * 100; };
  for (;;) {
    const size_t fine = t.find('+', inizio);
    const std::string pezzo = TogliSpazi(t.substr(inizio, fine == std::string::npos ? std::string::npos : fine - inizio));
    ++parte;
    if (!pezzo.empty()) {
      double v = 0;
      if (!ConvertiTestoNumero(pezzo, v, OpzioniComuni.FormatoPercentuali)) {
        MostraErrore(proprietario + " ha lo sconto errato");
      } else if (parte == 1) {
        d1 = v;
      } else if (std::fabs(v - static_cast<double>(Round(v))) > 0.000001 && (parte == 2 || parte == 3)) {
        uniscia1(v);
        secondoNelPrimo = secondoNelPrimo || parte == 2;
      } else if (parte == 2) {
        d2 = static_cast<double>(Round(v));
      } else if (parte == 3) {
        // With the second folded into discount 1, the third takes its place, so that it shows.
        (secondoNelPrimo ? d2 : d3) = static_cast<double>(Round(v));
      } else if (parte == 4) {
        d1 = (1 - (1 - d1 / 100) * (1 - d2 / 100) * (1 - d3 / 100) * (1 - v / 100)) * 100;
        d2 = d3 = 0;
      } else {
        uniscia1(v);
      }
    }
    if (fine == std::string::npos) break;
    inizio = fine + 1;
  }
}

double CalcolaFattoreScontoTesto(const std::string& proprietario, const std::string& testo) {
  if (!TestoNonVuoto(testo)) return 1;
  double d1, d2, d3;
  LeggiScontiTesto(d1, d2, d3, testo, proprietario);
  return CalcolaFattoreSconto(d1, d2, d3);
}

std::string FormattaScontiTesto(double d2, double d3, double d1) {
  if (NumeroZero(d1)) return "";
  std::string s = FormattaNumero(OpzioniComuni.FormatoPercentuali, true, d1);
  if (NumeroNonZero(d2)) {
    s += "+" + FormattaNumero(OpzioniComuni.FormatoPercentuali, true, d2);
    if (NumeroNonZero(d3)) s += "+" + FormattaNumero(OpzioniComuni.FormatoPercentuali, true, d3);
  }
  return s;
}

std::vector<std::string> PartiScontoFascia(const std::string& testo) {
  std::string t = testo;
  for (char& c : t)
    if (c == '%') c = ' ';
  std::vector<std::string> parti;
  size_t i = 0;
  while (i < t.size()) {
    while (i < t.size() && t[i] == ' ') ++i;
    size_t j = i;
    while (j < t.size() && t[j] != ' ') ++j;
    if (j > i) parti.push_back(t.substr(i, j - i));
    i = j;
  }
  return parti;
}

std::string EstraiScontoFascia(const std::string& testo, int n) {
  const std::vector<std::string> parti = PartiScontoFascia(testo);
  if (parti.empty()) return "";
  if (n < 1) n = 1;
  return static_cast<size_t>(n) <= parti.size() ? parti[n - 1] : parti.back();
}

void CalcolaModoSconto(int& modo, int& tipo) {
  if (modo != 3) return;
  if (tipo == -1) modo = 1;
  ++tipo;
}

// ---------------------------------------------------------------------------------------------
// Lines and prices

bool RigaOmaggio(const std::string& descrizione) {
  return ParametriSys.IvaOmaggiOk && PosizioneTesto("OMAGGIO", Maiuscolo(descrizione)) > 0;
}

double CalcolaImportoRiga(const RecRigaDoc* riga) {
  const RecRigaLista& r = riga->Riga;
  if (RigaOmaggio(r.Descrizione)) return 0;
  return r.Quantita * r.Prezzo * CalcolaFattoreSconto(r.Sconto1, r.Sconto2, r.Sconto3);
}

bool PrezziConIva(bool vendita) { return vendita ? ParametriSys.PrezziIvaCompresaOk : ParametriSys.CostiIvaCompresaOk; }
bool PrezziConIvaDoc() { return PrezziConIva(DocAttivo.TipoDocAttivo >= 1 && DocAttivo.TipoDocAttivo <= 4); }

void ScorporaIva(bool applica, double& importo, double codiceIva) {
  if (applica) importo = Dividi(importo, CalcolaFattoreIva(codiceIva));
}

RecScorporoIva ScorporaImportoIva(double conIva, double codiceIva) {
  const int fmt = ParametriSys.FormatoImporti;
  RecScorporoIva r;
  r.Imponibile = ArrotondaCodice(fmt, Dividi(conIva, CalcolaFattoreIva(codiceIva)));
  r.Iva = ArrotondaCodice(fmt, ArrotondaCodice(fmt, conIva) - r.Imponibile);
  return r;
}

double NettoRigaTotali(double lordo, double fattoreRiga, double fattoreDoc) {
  return Arrotonda(ParametriSys.FormatoImportiDoc, lordo * fattoreRiga * fattoreDoc);
}

RecScorporoIva CalcolaImponibileIvaCodice(double netto, double conIva, double codiceIva) {
  // A document total, rounded whatever "Troncare" says (see CalcolaTotaliIva).
  const int fmt = ParametriSys.FormatoImporti;
  RecScorporoIva r;
  r.Imponibile = ArrotondaCodice(fmt, netto);
  r.Iva = ArrotondaCodice(fmt, CalcolaAliquotaEffettiva(codiceIva) / 100 * r.Imponibile);
  if (NumeroNonZero(conIva)) {
    const RecScorporoIva s = ScorporaImportoIva(conIva, codiceIva);
    r.Imponibile += s.Imponibile;
    r.Iva += s.Iva;
  }
  return r;
}

int LeggiDecimaliPrezzo() { return DocumentoAcquisto() ? ParametriSys.FormatoCosti : ParametriSys.FormatoPrezzi; }
int LeggiDecimaliImporti() { return ParametriSys.FormatoImportiDoc; }

std::string FormattaAliquotaIva(double aliquota) {
  return aliquota > 0 ? FormattaNumero(OpzioniComuni.FormatoPercentuali, false, aliquota) : "";
}

std::string LeggiNomeListino(int n, bool numeri) {
  if (!numeri) {
    if (n == 6) return "Nessuno";
    if (n == 7) return "Costo Ultimo";
  }
  return n == 0 ? "" : std::to_string(n);
}

std::string CalcolaColliDaPezzi(const std::string& quantita, const std::string& pezzi) {
  if (!TestoNonVuoto(quantita) && !TestoNonVuoto(pezzi)) return "";
  const double q = LeggiNumeroOZero(quantita, ParametriSys.FormatoQuantita);
  const double p = LeggiNumeroOZero(pezzi, ParametriSys.FormatoQuantita);
  double colli = static_cast<double>(Round(Dividi(q, p)));
  if (q - 0.01 > colli * p) colli += 1;
  return FormattaNumero(17, true, colli);
}

std::string CalcolaColliRiga(const std::string& quantita, const std::string& pezziPerConf) {
  switch (ParametriDocumento.InizioColli) {
    case 1: return quantita;
    case 2: return CalcolaColliDaPezzi(quantita, pezziPerConf);
    default: return "1";
  }
}

// ---------------------------------------------------------------------------------------------
// Totals

void CalcolaRigaTotali(bool omaggio, double codiceIva, double fattoreDoc, double fattoreRiga, double lordo) {
  RecTestataDoc& t = TestataDoc;
  if (std::fabs(lordo) < 9e-7) return;
  // Discounts and negative amounts are told without VAT, as the taxable amounts they sit beside.
  const double fattoreIva = LordoConIva ? CalcolaFattoreIva(codiceIva) : 1;
  if (lordo < 0) t.TotaleNegativi += Dividi(std::fabs(lordo), fattoreIva);
  const int fmt = ParametriSys.FormatoImportiDoc;
  t.TotaleSconti += Arrotonda(fmt, Dividi(lordo * (1 - fattoreRiga), fattoreIva));
  if (fattoreDoc != 1) t.TotaleSconti += Arrotonda(fmt, Dividi(lordo * fattoreRiga * (1 - fattoreDoc), fattoreIva));
  const double netto = NettoRigaTotali(lordo, fattoreRiga, fattoreDoc);
  if (codiceIva != 0) {
    int slot = -1;
    for (int i = 0; i < NUM_SLOT_IVA; ++i) {
      if (t.CodiceIva[i] == 0 || t.CodiceIva[i] == codiceIva) {
        slot = i;
        break;
      }
    }
    if (slot < 0) {
      // A fifth rate: taxing it at the fourth slot's rate (or the reverse) would be wrong either
      // way; it is left out and the totals say so.
      TroppeAliquote = true;
      return;
    }
    if (omaggio) TotaleOmaggi += LordoConIva ? Arrotonda(fmt, Dividi(netto, fattoreIva)) : netto;
    t.CodiceIva[slot] = codiceIva;
    (LordoConIva ? ConIvaSlot : NettoSlot)[slot] += netto;
  } else {
    if (omaggio) TotaleOmaggiEsenti += netto;
    t.TotaleEsente += netto;
  }
}

double CalcolaIvaSlot(int i) {
  if (i < 1 || i > NUM_SLOT_IVA) return 0;
  const RecTestataDoc& t = TestataDoc;
  if (t.IvaSlotScorporata) return t.IvaSlot[i - 1];
  return CalcolaImponibileIvaCodice(t.ImponibileIva[i - 1], 0, t.CodiceIva[i - 1]).Iva;
}

double CalcolaIvaAliquota(int i) {
  const double iva = CalcolaIvaSlot(i);
  const RecTestataDoc& t = TestataDoc;
  if (t.ModoTotali != 2 && t.ModoTotali != 3) return iva;
  double somma = 0;
  int massimo = 1;
  for (int k = 1; k <= NUM_SLOT_IVA; ++k) {
    somma += CalcolaIvaSlot(k);
    if (CalcolaIvaSlot(k) > CalcolaIvaSlot(massimo)) massimo = k;
  }
  if (i == massimo && Round((t.TotaleIva - somma) * 100) == 1) return iva + 0.01;
  return iva;
}

double CalcolaArrotondamentoCentesimo(int modo, double totale, double totaleIva) {
  if (modo == 2) return 0.01;
  if (modo == 3 && NumeroNonZero(totaleIva) && Round(ParteDecimale(totale) * 100) == 99) return 0.01;
  return 0;
}

int CodificaModoTotali(bool bloccato, bool opzioneCentesimo, bool seconda) {
  if (bloccato) return 1;
  if (opzioneCentesimo && seconda) return 2;
  if (opzioneCentesimo) return 3;
  return 0;
}

double LeggiContributoDaSottrarre() {
  return TestataDoc.PercContributo < 0 ? TestataDoc.ImportoContributo : 0;
}

void CalcolaTotaliIva() {
  RecTestataDoc& t = TestataDoc;
  // The document's totals are rounded to the totals' format even with "Troncare" off (which keeps
  // its meaning for line amounts): what is stored, posted to the statement and proposed for
  // collection is then the amount every window and print shows.
  const int fmt = ParametriSys.FormatoImporti;
  const auto totale = [fmt](double x) { return ArrotondaCodice(fmt, x); };
  t.IvaSlotScorporata = 0;
  for (int i = 0; i < NUM_SLOT_IVA; ++i) {
    t.ImponibileIva[i] = totale(NettoSlot[i]);
    t.IvaSlot[i] = 0;
    if (NumeroNonZero(ConIvaSlot[i])) t.IvaSlotScorporata = 1;
  }
  if (t.IvaSlotScorporata) {
    for (int i = 0; i < NUM_SLOT_IVA; ++i) {
      const RecScorporoIva s = CalcolaImponibileIvaCodice(NettoSlot[i], ConIvaSlot[i], t.CodiceIva[i]);
      t.IvaSlot[i] = s.Iva;
      t.ImponibileIva[i] = s.Imponibile;
    }
  }
  t.TotaleImponibile = 0;
  t.TotaleIva = 0;
  for (int i = 1; i <= NUM_SLOT_IVA; ++i) {
    t.TotaleImponibile += t.ImponibileIva[i - 1];
    t.TotaleIva += CalcolaIvaSlot(i);
  }
  if (ParametriSys.IvaOmaggiOk) t.TotaleImponibile -= TotaleOmaggi;
  t.TotaleImponibile = totale(t.TotaleImponibile);
  t.TotaleIva = totale(t.TotaleIva);
  t.TotaleEsente = totale(t.TotaleEsente);
  const double omaggiEsenti = ParametriSys.IvaOmaggiOk ? TotaleOmaggiEsenti : 0;
  t.TotaleDocumento = totale(t.TotaleImponibile + t.TotaleIva + t.TotaleEsente - omaggiEsenti - t.ImportoRitenuta -
                             LeggiContributoDaSottrarre());
}

namespace qoglTot {
// The factor of the header's discounts on every line; applicaSconto1 adds discount 1 on its own
// (the flat discount turned into a percentage).
double FattoreScontoTestata(bool applicaSconto1) {
  const RecTestataDoc& t = TestataDoc;
  double f = 1;
  if (ParametriSys.SommaScontiTestataOk)
    f = CalcolaFattoreSconto(NumeroZero(t.ScontoForfettario) ? t.Sconto1 : 0, t.Sconto2, t.Sconto3);
  if (applicaSconto1) f *= 1 - t.Sconto1 / 100;
  return f;
}

// A line's quantity times its price as stored (with VAT where prices include it): they were
// rounded to the formats in force when they were set, and a narrower format chosen later must not
// change what a document already says.
double LordoRiga(const RecRigaLista& l) { return l.Quantita * l.Prezzo; }
}  // namespace qoglTot

double FattoreScontoDocumento() {
  if (TestataDoc.ModoTotali == 1) return 1;
  return qoglTot::FattoreScontoTestata(NumeroNonZero(TestataDoc.ScontoForfettario));
}

RecOmaggiDoc CalcolaOmaggiDocumento() {
  RecOmaggiDoc o;
  if (!ParametriSys.IvaOmaggiOk) return o;
  const double fattoreDoc = FattoreScontoDocumento();
  const int fmt = ParametriSys.FormatoImportiDoc;
  const bool conIva = PrezziConIvaDoc();
  for (const RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) {
    const RecRigaLista& l = r->Riga;
    if (!NumeroNonZero(l.Prezzo) || !RigaOmaggio(l.Descrizione)) continue;
    // As CalcolaRigaTotali takes the line's net amount into its slot and out of the taxable total.
    double netto = NettoRigaTotali(qoglTot::LordoRiga(l), CalcolaFattoreSconto(l.Sconto1, l.Sconto2, l.Sconto3), fattoreDoc);
    if (conIva && l.CodiceIva != 0) netto = Arrotonda(fmt, Dividi(netto, CalcolaFattoreIva(l.CodiceIva)));
    (l.CodiceIva != 0 ? o.Iva : o.Esenti) += netto;
  }
  return o;
}

RecNonAddebitato ValoreNonAddebitatoDocumento() {
  const RecOmaggiDoc o = CalcolaOmaggiDocumento();
  RecNonAddebitato n;
  n.Importo = o.Iva + o.Esenti;
  if (NumeroNonZero(n.Importo)) n.Codice = CodiceEsclusoArt15(CaricaTabellaAliquote());
  return n;
}

bool CalcolaTotaliRighe(bool applicaSconto1) {
  RecTestataDoc& t = TestataDoc;
  if (t.ModoTotali == 1) return true;
  TroppeAliquote = false;
  Esclusa = RecAliquotaEsclusa{};
  const bool contributo = ParametriDocumento.CalcoloSpeseVarie >= 1 && CampoArticoloPresente(53);
  const bool pesi = CampoArticoloPresente(48);
  for (int i = 0; i < NUM_SLOT_IVA; ++i) {
    t.CodiceIva[i] = 0;
    t.ImponibileIva[i] = 0;
    NettoSlot[i] = ConIvaSlot[i] = 0;
  }
  t.TotaleEsente = t.TotaleSconti = t.TotaleMerce = t.ImportoContributo = t.TotaleNegativi = t.ImportoRitenuta = 0;
  t.PesoTotale = 0;
  TotaleOmaggi = 0;
  TotaleOmaggiEsenti = 0;
  if (contributo) t.SpeseVarie = 0;

  const double fattoreDoc = qoglTot::FattoreScontoTestata(applicaSconto1);

  const bool conIva = PrezziConIvaDoc();
  double peso = 0;
  int numeroRiga = 0;
  for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) {
    ++numeroRiga;
    const RecRigaLista& l = r->Riga;
    if (NumeroNonZero(l.Prezzo)) {
      LordoConIva = conIva;
      CalcolaRigaTotali(RigaOmaggio(l.Descrizione), l.CodiceIva, fattoreDoc,
                        CalcolaFattoreSconto(l.Sconto1, l.Sconto2, l.Sconto3), qoglTot::LordoRiga(l));
      LordoConIva = false;
      NotaEsclusa(numeroRiga, l.CodiceIva, nullptr);
    }
    if (pesi || contributo) {
      ELEM* art = LeggiArticoloRiga(r);
      r->Peso = pesi ? LeggiValoreArticolo(art, 48) : 0;
      peso += r->Peso * l.Quantita;
      if (contributo) {
        r->Contributo = LeggiValoreArticolo(art, 53);
        t.SpeseVarie += ParametriDocumento.CalcoloSpeseVarie == 2 ? r->Contributo * l.Quantita * r->Peso
                                                                  : r->Contributo * l.Quantita;
      }
    }
  }
  t.PesoTotale = static_cast<float>(peso);
  if (contributo && t.PercContributo != 0 && ContributoConaiAttivo())
    t.SpeseVarie -= t.SpeseVarie * t.PercContributo / 100;
  CalcolaTotaliIva();
  t.TotaleMerce = t.TotaleImponibile + t.TotaleNegativi;
  if (fattoreDoc != 1) t.TotaleMerce = Dividi(t.TotaleMerce, fattoreDoc);
  if (NumeroNonZero(t.SpeseTrasporto)) {
    const double trasporto =
        std::fabs(t.SpeseTrasporto) >= 0.50 ? t.SpeseTrasporto : t.TotaleImponibile * t.SpeseTrasporto;
    t.TrasportoCalcolato = static_cast<float>(trasporto);
    CalcolaRigaTotali(false, t.IvaTrasporto, 1, 1, trasporto);
    NotaEsclusa(0, t.IvaTrasporto, "spese di trasporto");
  } else {
    t.TrasportoCalcolato = 0;
  }
  CalcolaRigaTotali(false, 0, 1, 1, t.SpeseBolli);  // stamp duty never carries VAT
  CalcolaRigaTotali(false, t.IvaSpeseVarie, 1, 1, t.SpeseVarie);
  NotaEsclusa(0, t.IvaSpeseVarie, "spese varie");
  if (ParametriDocumento.GestisciRitenuta) {
    CalcolaTotaliIva();
    const int fmt = ParametriSys.FormatoImporti;
    if (t.PercRitenuta != 0)
      t.ImportoRitenuta = ArrotondaCodice(fmt, t.PercRitenuta < 0 ? -t.PercRitenuta : t.TotaleImponibile * t.PercRitenuta / 100);
    t.ImportoContributo = ArrotondaCodice(fmt, std::fabs(t.PercContributo) * t.TotaleImponibile / 100);
    if (t.PercContributo > 0) {
      if (t.IvaContributo == 0) t.IvaContributo = static_cast<float>(ParametriSys.IvaDefault);
      CalcolaRigaTotali(false, t.IvaContributo, 1, 1, t.ImportoContributo);
      NotaEsclusa(0, t.IvaContributo, "contributo");
    }
  }
  CalcolaTotaliIva();
  if (t.ModoTotali == 2 || t.ModoTotali == 3) {
    const double c = CalcolaArrotondamentoCentesimo(t.ModoTotali, t.TotaleDocumento, t.TotaleIva);
    t.TotaleIva += c;
    t.TotaleDocumento += c;
  }
  return !TroppeAliquote;
}

bool CalcolaTotaliDocumento() {
  RecTestataDoc& t = TestataDoc;
  const RecParametriDocumento& p = ParametriDocumento;
  if (NumeroNonZero(t.ScontoForfettario)) t.Sconto1 = 0;
  const bool permille = p.BolliPermille > 0.01 && p.BolliPermille < 1000;
  if (p.BolliAutomatici && (NumeroNonZero(p.BolliSpesaAggiuntiva) || permille) && TestoNonVuoto(p.BolliFraseChiave) &&
      PosizioneTesto(Maiuscolo(p.BolliFraseChiave), Maiuscolo(t.Risposte[0])) > 0) {
    if (permille) {
      t.SpeseBolli = 0;
      CalcolaTotaliRighe(false);
      t.SpeseBolli = t.TotaleDocumento * p.BolliPermille / 1000 + p.BolliSpesaAggiuntiva;
    } else {
      t.SpeseBolli = p.BolliSpesaAggiuntiva;
    }
  }
  bool ok = CalcolaTotaliRighe(false);
  if (NumeroNonZero(t.ScontoForfettario)) {
    const double f = t.ScontoForfettario;
    const double totale = t.TotaleDocumento;
    const double obiettivo = totale - f;
    // The discount is spread on the lines as a percentage and each line is rounded, so the total
    // aimed at may be out of reach: the correction then swings round it, wider at each turn. The
    // percentage that came nearest stands (the first of equals), not the last one tried.
    double correzione = 0, migliore = 0, scartoMigliore = -1;
    for (int i = 0; i < 10; ++i) {
      t.Sconto1 = totale == 0 ? 0 : (f - correzione) / totale * 100;
      ok = CalcolaTotaliRighe(true);
      const double scarto = obiettivo - t.TotaleDocumento;
      if (scartoMigliore < 0 || std::fabs(scarto) < scartoMigliore - 0.0005) {
        migliore = t.Sconto1;
        scartoMigliore = std::fabs(scarto);
      }
      correzione += scarto;
      if (std::fabs(scarto) < 0.005) break;
    }
    if (scartoMigliore >= 0.005 && t.Sconto1 != migliore) {
      t.Sconto1 = migliore;
      ok = CalcolaTotaliRighe(true);
    }
  }
  return ok;
}

void RiprendiIvaSlot() {
  RecTestataDoc& t = TestataDoc;
  if (t.IvaSlotScorporata || t.ModoTotali == 1 || !PrezziConIvaDoc()) return;
  const RecTestataDoc letta = t;
  CalcolaTotaliDocumento();
  const RecTestataDoc calcolata = t;
  t = letta;
  if (!calcolata.IvaSlotScorporata || std::fabs(calcolata.TotaleIva - letta.TotaleIva) >= 0.005) return;
  for (int i = 0; i < NUM_SLOT_IVA; ++i)
    if (calcolata.CodiceIva[i] != letta.CodiceIva[i] || std::fabs(calcolata.ImponibileIva[i] - letta.ImponibileIva[i]) >= 0.005)
      return;
  for (int i = 0; i < NUM_SLOT_IVA; ++i) t.IvaSlot[i] = calcolata.IvaSlot[i];
  t.IvaSlotScorporata = 1;
}

// ---------------------------------------------------------------------------------------------
// Promotions and coded costs

std::string LeggiPrezzoPromozione(const std::string& promozione, const std::string& prezzoNormale,
                                  const std::string& prezzoPromozione) {
  StatoPrezzi.PromozioneApplicata = false;
  if (promozione.size() <= 10) return prezzoNormale;
  const int32_t oggi = CompattaData(DataOggi.GiornoOggi, DataOggi.MeseOggi, DataOggi.AnnoOggi);
  if (oggi <= 1000) return prezzoNormale;
  // "dd/mm/yyyy dd/mm/yyyy": the first blank after the first date parts the two.
  const std::string t = TogliSpazi(promozione);
  const size_t spazio = t.find(' ');
  if (spazio == std::string::npos) return prezzoNormale;
  const int32_t dal = CompattaTestoData(t.substr(0, spazio));
  const int32_t al = CompattaTestoData(TogliSpazi(t.substr(spazio + 1)));
  if (oggi < dal || oggi > al) return prezzoNormale;
  const int fmt = ParametriSys.FormatoPrezzi;
  const double normale = LeggiNumeroOZero(prezzoNormale, fmt);
  const double promo = LeggiNumeroOZero(prezzoPromozione, fmt);
  if (promo <= 0.0000005 || promo >= normale) return prezzoNormale;
  StatoPrezzi.PromozioneApplicata = true;
  return prezzoPromozione;
}

std::string CodificaCostoLettere(double costo) {
  std::string s;
  for (char c : FormattaNumero(ParametriSys.FormatoQuantita, false, costo)) {
    if (c == '.') continue;
    s += c >= '0' && c <= '9' ? kLettereCosto[c - '0'] : c;
  }
  return s;
}

void AzzeraStatoTotali() {
  StatoPrezzi = RecStatoPrezzi{};
  TroppeAliquote = false;
  Esclusa = RecAliquotaEsclusa{};
}

RecAliquotaEsclusa AliquotaEsclusa() { return Esclusa; }

std::string TestoAliquotaEsclusa() {
  if (!Esclusa.Presente) return kTroppeAliquoteIva;
  const std::string iva = FormattaNumero(OpzioniComuni.FormatoPercentuali, false, Esclusa.CodiceIva);
  const bool riga = Esclusa.Riga > 0;
  const std::string cosa = riga ? "riga " + std::to_string(Esclusa.Riga) : Esclusa.Spesa;
  return std::string(kTroppeAliquoteIva) + " (" + cosa + ", IVA " + iva +
         "). Un documento ne ammette al massimo 4: non viene salvato né contabilizzato finché non si corregge l'IVA" +
         (riga ? " o si sposta la riga in un altro documento." : ".");
}

