#pragma once
// Document totals, VAT and discounts: the current line list (qoglRighe.h) turned into the totals
// of the current header (TestataDoc): taxable amounts and VAT in four slots by VAT code, exempt
// amounts, discounts, transport, sundry charges and packaging contribution, stamp duty,
// withholding tax and contribution, weight, and the total with its optional one-cent adjustment;
// and the discount texts such as "10+5+2".
//
// A document holds at most four distinct VAT codes. A line of a fifth code is not put in any
// slot: CalcolaTotaliDocumento reports it through its result, and the detail window refuses
// saving and posting while it does, naming the first line (or charge) left out and its code
// (TestoAliquotaEsclusa).
#include <string>
#include <vector>

struct RecRigaDoc;

// Totals. False when the lines carry more than four distinct VAT codes (those lines are left out
// of the slots; the totals are not to be saved).
bool CalcolaTotaliDocumento();
bool CalcolaTotaliRighe(bool applicaSconto1);
// The factor by which the totals of the current header (after CalcolaTotaliDocumento) take every
// line's amount down for the header and flat discounts; 1 with totals typed by hand.
double FattoreScontoDocumento();
// The gift lines of the current document as its totals count them: at a VAT code (in the VAT
// slots, out of the taxable total) and at code 0 (in the exempt total, out of the document's
// total). Both 0 when gifts are billed as any other line.
struct RecOmaggiDoc {
  double Iva = 0, Esenti = 0;
};
RecOmaggiDoc CalcolaOmaggiDocumento();
// The gifts' value the client of the current document does not pay (its gift lines, at a rate and
// at code 0, as CalcolaOmaggiDocumento counts them, not rounded) and the VAT code it is taken off
// at, excluded by art. 15: the register, the accountant's export and the e-invoice list it as a
// VAT row of its own, never inside the exempt row at code 0.
struct RecNonAddebitato {
  double Importo = 0;
  double Codice = 0;
};
RecNonAddebitato ValoreNonAddebitatoDocumento();
void CalcolaRigaTotali(bool omaggio, double codiceIva, double fattoreDoc, double fattoreRiga, double lordo);
void CalcolaTotaliIva();
double CalcolaIvaSlot(int i);
// A header that came without each rate's VAT (a document exchange file) while prices include VAT:
// the VAT of its slots taken again from its lines, when they give the header's own slots and VAT
// total; its totals stay as they came.
void RiprendiIvaSlot();
double CalcolaIvaAliquota(int i);
double CalcolaArrotondamentoCentesimo(int modo, double totale, double totaleIva);
int CodificaModoTotali(bool bloccato, bool opzioneCentesimo, bool seconda);
double LeggiContributoDaSottrarre();
extern const char* const kTroppeAliquoteIva;  // "Il documento contiene più di 4 aliquote IVA diverse"
// The first amount the last CalcolaTotaliDocumento left out for a fifth VAT code: a line (its
// position in the list, from 1) or, with Riga 0, a charge of the header named by Spesa.
struct RecAliquotaEsclusa {
  bool Presente = false;
  int Riga = 0;
  double CodiceIva = 0;
  std::string Spesa;
};
RecAliquotaEsclusa AliquotaEsclusa();
// kTroppeAliquoteIva followed by what was left out, its VAT code and what the user can do.
std::string TestoAliquotaEsclusa();

// Lines and prices
bool RigaOmaggio(const std::string& descrizione);
double CalcolaImportoRiga(const RecRigaDoc* riga);
bool PrezziConIva(bool vendita);
bool PrezziConIvaDoc();
void ScorporaIva(bool applica, double& importo, double codiceIva);
// An amount with VAT at a VAT code split into its taxable amount, rounded to the totals' format,
// and its VAT, the rest: what a document or a sale with prices including VAT bills per rate.
struct RecScorporoIva {
  double Imponibile = 0, Iva = 0;
};
RecScorporoIva ScorporaImportoIva(double conIva, double codiceIva);
// One line's net amount as the totals take it into its rate: gross x the line's discounts x the
// document's, rounded to the lines' amount format (with or without VAT, as the gross is).
double NettoRigaTotali(double lordo, double fattoreRiga, double fattoreDoc);
// One VAT code's taxable amount and VAT from what its lines and charges add up to: netto without
// VAT (taxable rounded once, its VAT the rate on that), conIva with VAT (split by
// ScorporaImportoIva). What a document stores per rate and what its window shows.
RecScorporoIva CalcolaImponibileIvaCodice(double netto, double conIva, double codiceIva);
int LeggiDecimaliPrezzo();
int LeggiDecimaliImporti();
std::string FormattaAliquotaIva(double aliquota);
std::string LeggiNomeListino(int n, bool numeri);
std::string CalcolaColliDaPezzi(const std::string& quantita, const std::string& pezzi);
std::string CalcolaColliRiga(const std::string& quantita, const std::string& pezziPerConf);

// The price text of a line: the promotional one when the item's promotion text ("first-day
// last-day") covers today and that price is positive and below the normal one; StatoPrezzi tells
// whether it did.
struct RecStatoPrezzi {
  bool PromozioneApplicata = false;  // the last price read was a promotional one
};
extern RecStatoPrezzi StatoPrezzi;
std::string LeggiPrezzoPromozione(const std::string& promozione, const std::string& prezzoNormale,
                                  const std::string& prezzoPromozione);
// A cost printed in letters (FormatoQuantita, no thousands dots, each digit a letter; the
// decimal comma stays), so that the client reading a layout does not read the cost.
std::string CodificaCostoLettere(double costo);
extern const char* const kLettereCosto;  // the letter of digit d is kLettereCosto[d]
void AzzeraStatoTotali();

// Discount texts
double CalcolaFattoreSconto(double d1, double d2, double d3);
// "10+5+2" into d1, d2, d3 ("%" ignored; a fourth part and later fold into d1); a part that is
// not a number shows owner + " ha lo sconto errato" and is skipped.
void LeggiScontiTesto(double& d1, double& d2, double& d3, const std::string& testo, const std::string& proprietario);
double CalcolaFattoreScontoTesto(const std::string& proprietario, const std::string& testo);
std::string FormattaScontiTesto(double d2, double d3, double d1);
// The blank-separated parts of a band or threshold list, "%" signs taken out.
std::vector<std::string> PartiScontoFascia(const std::string& testo);
std::string EstraiScontoFascia(const std::string& testo, int n);
void CalcolaModoSconto(int& modo, int& tipo);
