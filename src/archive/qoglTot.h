#pragma once
// Document totals, VAT and discounts: the current line list (qoglRighe.h) turned into the totals
// of the current header (TestataDoc): taxable amounts and VAT in four slots by VAT code, exempt
// amounts, discounts, transport, sundry charges and packaging contribution, stamp duty,
// withholding tax and contribution, weight, and the total with its optional one-cent adjustment;
// and the discount texts such as "10+5+2".
//
// A document holds at most four distinct VAT codes. A line of a fifth code is not put in any
// slot: CalcolaTotaliDocumento reports it through its result, and the detail window refuses
// saving and posting while it does ("Il documento contiene più di 4 aliquote IVA diverse").
#include <string>

struct RecRigaDoc;

// Totals. False when the lines carry more than four distinct VAT codes (those lines are left out
// of the slots; the totals are not to be saved).
bool CalcolaTotaliDocumento();
bool CalcolaTotaliRighe(bool applicaSconto1);
void CalcolaRigaTotali(bool omaggio, double codiceIva, double fattoreDoc, double fattoreRiga, double lordo);
void CalcolaTotaliIva();
double CalcolaIvaSlot(int i);
double CalcolaIvaAliquota(int i);
double CalcolaArrotondamentoCentesimo(int modo, double totale, double totaleIva);
int CodificaModoTotali(bool bloccato, bool opzioneCentesimo, bool seconda);
double LeggiContributoDaSottrarre();
extern const char* const kTroppeAliquoteIva;  // "Il documento contiene più di 4 aliquote IVA diverse"

// Lines and prices
bool RigaOmaggio(const std::string& descrizione);
double CalcolaImportoRiga(const RecRigaDoc* riga);
bool PrezziConIva(bool vendita);
bool PrezziConIvaDoc();
void ScorporaIva(bool applica, double& importo, double codiceIva);
int LeggiDecimaliPrezzo();
int LeggiDecimaliImporti();
std::string FormattaAliquotaIva(double aliquota);
std::string LeggiNomeListino(int n, bool numeri);
std::string CalcolaColliDaPezzi(const std::string& quantita, const std::string& pezzi);
std::string CalcolaColliRiga(const std::string& quantita, const std::string& pezziPerConf);

// Discount texts
double CalcolaFattoreSconto(double d1, double d2, double d3);
// "10+5+2" into d1, d2, d3 ("%" ignored; a fourth part and later fold into d1); a part that is
// not a number shows owner + " ha lo sconto errato" and is skipped.
void LeggiScontiTesto(double& d1, double& d2, double& d3, const std::string& testo, const std::string& proprietario);
double CalcolaFattoreScontoTesto(const std::string& proprietario, const std::string& testo);
std::string FormattaScontiTesto(double d2, double d3, double d1);
std::string EstraiScontoFascia(const std::string& testo, int n);
// The price text to use for an item in promotion: the promotion text holds the first and last day
// ("01/03/2025 31/03/2025"); when it is longer than 10 characters, today lies between the two days
// inclusive and the promotional price (FormatoPrezzi) is above 0 and below the normal price, the
// promotional price text, with `applicata` set; otherwise the normal price text.
std::string LeggiPrezzoPromozione(const std::string& promozione, const std::string& normale,
                                  const std::string& promozionale, bool& applicata);
void CalcolaModoSconto(int& modo, int& tipo);
