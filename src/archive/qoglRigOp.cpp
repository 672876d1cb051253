/*
 * Works on the global line list ListaRigheDoc: sums and inverts its quantities, merges lines of
 * the same item, and fills it from a text file. The import reads the whole file, then has a
 * TRecordImport cut it into records; each becomes a new line, which CompletaDaArticolo finishes
 * from the items archive when its item is found. The layout number runs through the import helpers
 * and decides which values come from the file and which from the item. Imported lines go after
 * those already in the list, which is not emptied first.
 */
#include "archive/qoglRigOp.h"

#include "common/qoFileImport.h"

#include <vector>

#include "archive/qoArcRec.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"

double TotaleQuantitaRighe() {
  double s = 0;
  for (const RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) s += r->Riga.Quantita;
  return s;
}

void InvertiQuantitaDa(RecRigaDoc* riga) {
  for (RecRigaDoc* r = riga; r; r = r->Psucc) r->Riga.Quantita = -r->Riga.Quantita;
}

void InvertiQuantitaRighe() { InvertiQuantitaDa(ListaRigheDoc.PrimaRigaDoc); }

namespace {
// A code shorter than n is compared whole, so with n = 3 "ABC1" equals "ABC2" while "AB" differs
// from "ABC".
bool CodiciUguali(const std::string& a, const std::string& b, int n) {
  if (n >= 1 && n <= 14) return a.substr(0, static_cast<size_t>(n)) == b.substr(0, static_cast<size_t>(n));
  return a == b;
}
bool StessoPrezzo(const RecRigaLista& a, const RecRigaLista& b) {
  return a.Prezzo == b.Prezzo && a.Sconto1 == b.Sconto1 && a.Sconto2 == b.Sconto2 && a.Sconto3 == b.Sconto3 &&
         a.CodiceIva == b.CodiceIva;
}
}  // namespace

void UnisciRigheUguali(bool stessoPrezzo) {
  const int n = ParametriSys.RaggruppaPrimiCaratteri;
  for (RecRigaDoc* l = ListaRigheDoc.PrimaRigaDoc; l; l = l->Psucc) {
    // Lines without a code never act as the earliest, so they are not merged with one another.
    if (TestoVuoto(l->Riga.Codice)) continue;
    for (RecRigaDoc* m = l->Psucc; m;) {
      // EliminaRiga frees m, so its successor has to be read first.
      RecRigaDoc* dopo = m->Psucc;
      if (CodiciUguali(l->Riga.Codice, m->Riga.Codice, n) && (!stessoPrezzo || StessoPrezzo(l->Riga, m->Riga))) {
        // Quantities 2 and 3 give 5 at the later line's price; with three equal lines the price
        // and discounts of the last one remain.
        l->Riga.Quantita += m->Riga.Quantita;
        l->Riga.Prezzo = m->Riga.Prezzo;
        l->Riga.Sconto1 = m->Riga.Sconto1;
        l->Riga.Sconto2 = m->Riga.Sconto2;
        l->Riga.Sconto3 = m->Riga.Sconto3;
        EliminaRiga(m);
      }
      m = dopo;
    }
  }
}

void LeggiQuantitaColliRiga(const RecRigaDoc* riga, double& primo, double& quantita, double& colli) {
  primo = quantita = colli = 0;
  if (!riga) return;
  quantita = riga->Riga.Quantita;
  colli = riga->Riga.Colli;
}

std::string SvuotaTestoCodice(int) { return ""; }
std::string FormattaUnitaMisura(const std::string& testo) { return testo; }

// ---------------------------------------------------------------------------------------------
// Import

namespace {

std::string TogliVirgolette(const std::string& v) {
  if (v.empty() || (v[0] != '"' && v[0] != '\'')) return v;
  // The first character chooses which quote goes: "A""B" becomes AB, while O'B keeps its quote
  // because it does not start with one.
  const char q = v[0];
  std::string r;
  for (char c : v)
    if (c != q) r += c;
  return r;
}

// The values of one record, handed out in turn.
class TRecordImport {
 public:
  // pos is the caller's own position. A positive layout takes one file line here and splits it;
  // layout 0 takes nothing yet and lets each Prossimo take a line. Either way a record uses up at
  // least one line once its first value is asked for, which is what ends the caller's loop.
  TRecordImport(const std::vector<std::string>& righe, size_t& pos, int layout)
      : righe_(righe), pos_(pos), layout_(layout) {
    if (layout_ > 0) {
      const std::string riga = pos_ < righe_.size() ? righe_[pos_++] : std::string();
      size_t inizio = 0;
      for (;;) {
        // An empty value keeps its place: A;;5 gives "A", "" and "5".
        const size_t p = riga.find(';', inizio);
        valori_.push_back(riga.substr(inizio, p == std::string::npos ? std::string::npos : p - inizio));
        if (p == std::string::npos) break;
        inizio = p + 1;
      }
    }
  }
  // Past the last value, or past the end of the file, the result is empty, which LeggiValore turns
  // into 0 without an error.
  std::string Prossimo() {
    std::string v;
    if (layout_ == 0) {
      if (pos_ < righe_.size()) v = righe_[pos_++];
    } else if (indice_ < valori_.size()) {
      v = valori_[indice_++];
    }
    return TogliVirgolette(v);
  }

 private:
  const std::vector<std::string>& righe_;
  size_t& pos_;
  int layout_;
  std::vector<std::string> valori_;
  size_t indice_ = 0;
};

// errore is raised but never lowered here, so one flag can gather the outcome of a whole file.
double LeggiValore(const std::string& testo, bool& errore) {
  const std::string t = TogliSpazi(testo);
  if (t.empty()) return 0;
  bool e = false;
  const double v = LeggiNumeroEsponente(t, e);
  if (e) errore = true;
  return e ? 0 : v;
}

// Predefined field of the price list argument, 0 for none.
int CampoListino(int listino) {
  if (listino <= 1) return 6;
  // Price lists 2 to 5 give fields 7 to 10, following field 6 of the first.
  if (listino <= 5) return 5 + listino;
  if (listino == 6) return 0;
  if (listino == 7) return 28;
  return 6;
}

// Below layout 3 the file's quantity and price stay; at 3 the price and discounts come from the
// item, and from 4 on the quantity does too. Unit, cost, VAT code and categories are the item's in
// every layout.
void CompletaDaArticolo(RecRigaDoc* r, const ELEM* e, int layout, int listino, double sconto1, int sconto2,
                        int sconto3, int modoSconto, int scontoTipo, bool vendita, bool sommaScontiTestata) {
  RecArchivio* a = ArchArticoli;
  std::string testo;
  RileggiTestoElemento(a, const_cast<ELEM*>(e), testo);
  auto campo = [&](int d) {
    std::string c;
    EstraiCampoDef(a, testo, d, c);
    return c;
  };
  RecRigaLista& l = r->Riga;
  l.UnitaMisura = campo(4).substr(0, 2);
  if (TestoVuoto(l.Descrizione)) l.Descrizione = campo(3).substr(0, 60);
  const std::string codice = campo(1);
  // The line ends up with the item's own code, whatever text the lookup matched; an item whose
  // code field is empty leaves the file's text.
  if (!codice.empty()) l.Codice = codice.substr(0, 15);
  if (layout >= 4) {
    l.Quantita = LeggiNumeroOZero(campo(62), 17);
    if (NumeroZero(l.Quantita)) l.Quantita = ParametriDocumento.QuantitaIniziale;
  }
  bool promozione = false;
  if (layout >= 3) {
    const int n = scontoTipo == 3 ? 6 : CampoListino(listino);
    const std::string prezzo = n > 0 ? campo(n) : std::string();
    if (ParametriSys.PromozioniOk && vendita) {
      l.Prezzo = LeggiNumeroOZero(LeggiPrezzoPromozione(campo(70), prezzo, campo(10)), ParametriSys.FormatoPrezzi);
      // Has to be read straight after the price call. A promotional price excludes the discounts,
      // which then stay as NuovaRiga cleared them.
      promozione = StatoPrezzi.PromozioneApplicata;
    } else
      l.Prezzo = LeggiNumeroOZero(prezzo, 17);
    if (!promozione) {
      double d1 = 0, d2 = 0, d3 = 0;
      const std::string sconti = campo(vendita ? 11 : 61);
      const std::string proprietario = "\"" + l.Descrizione + "\"";
      // With sommaScontiTestata, mode 1 matches no branch and all three discounts become 0.
      if (modoSconto == 1 && !sommaScontiTestata) {
        d1 = sconto1, d2 = sconto2, d3 = sconto3;
      } else if (modoSconto == 2) {
        LeggiScontiTesto(d1, d2, d3, sconti, proprietario);
      } else if (modoSconto == 3) {
        LeggiScontiTesto(d1, d2, d3, EstraiScontoFascia(sconti, listino), proprietario);
      }
      l.Sconto1 = d1;
      // Only the first discount keeps its decimals; the second and third are rounded to whole
      // numbers.
      l.Sconto2 = static_cast<int32_t>(Round(d2));
      l.Sconto3 = static_cast<int32_t>(Round(d3));
    }
  }
  l.Costo = LeggiNumeroOZero(campo(28), 17);
  l.CodiceIva = LeggiNumeroOZero(campo(5), 17);
  l.CategoriaMerc = LeggiInteroOZero(campo(16));
  l.CategoriaA = LeggiInteroOZero(campo(17));
  l.CategoriaB = LeggiInteroOZero(campo(18));
  l.CategoriaC = LeggiInteroOZero(campo(19));
}

}  // namespace

int ImportaRigheDaTesto(const std::string& percorso, int layout, int listino, double sconto1, int sconto2,
                        int sconto3, int modoSconto, int scontoTipo, bool vendita, bool sommaScontiTestata) {
  // A file that cannot be opened imports nothing, silently. One saved in UTF-8 (a byte-order mark
  // first or not) is read as the program keeps text, as every import reads it.
  TFileImport file;
  if (!FileExists(percorso) || !LeggiFileImport(percorso, file)) return 0;
  if (!file.Errore.empty()) {
    MostraErrore(file.Errore + ": nessun dato importato. Correggere il file e ripetere l'importazione.");
    return 0;
  }
  bool errore = false;
  int righe = 0;
  if (layout < 0) layout = 0;
  size_t pos = 0;
  while (pos < file.Righe.size()) {
    RecRigaDoc* r = NuovaRiga();
    TRecordImport rec(file.Righe, pos, layout);
    RecRigaLista& l = r->Riga;
    // The reads follow the order of the values in a record, and the code must be set before the
    // item is looked up. With layout 2, "A1;3;12" gives code A1, quantity 3 and price 12, and
    // leaves the description for the item to fill.
    l.Codice = rec.Prossimo().substr(0, 15);
    if (layout <= 1) l.Descrizione = rec.Prossimo().substr(0, 60);
    if (layout <= 3) l.Quantita = LeggiValore(rec.Prossimo(), errore);
    if (layout <= 2) l.Prezzo = LeggiValore(rec.Prossimo(), errore);
    // A line whose item is not found is still appended and counted, without the archive's data.
    if (const ELEM* e = LeggiArticoloRigaBarcode(r))
      CompletaDaArticolo(r, e, layout, listino, sconto1, sconto2, sconto3, modoSconto, scontoTipo, vendita,
                         sommaScontiTestata);
    AccodaRiga(r);
    ++righe;
  }
  SegnalaDatiErrati(errore, percorso);
  return righe;
}
