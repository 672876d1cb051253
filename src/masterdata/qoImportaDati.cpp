/*
 * Imports new articles, or updates existing ones, from a text list whose values sit at fixed
 * positions, and keeps the layout of that list in a parameter file. The window, the parameter file
 * and the run exchange one RecParIda, with headings in row 0 of Campi and the archive's fields
 * from row 1. For each line Esegui cuts out the key and looks it up in an index of the archive; an
 * import then inserts the lines not found, while an update changes the items found. What is
 * refused on the way is collected in lists that the window reports at the end.
 */
#include "masterdata/qoImportaDati.h"

#include <algorithm>

#include "archive/qoglRegMag.h"
#include "archive/qoArcCar.h"
#include "archive/qoArcFile.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcVal.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParUlt.h"
#include "archive/qoServAnag.h"
#include "archive/qoTabArc.h"
#include "common/HelpHtml.h"
#include "common/qoCartProg.h"
#include "common/qoCornice.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobLog.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "masterdata/qoImportaDatiForm.h"
#include "masterdata/qoImpTxt.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"

namespace qoImportaDati {
namespace {
// Reserved lines of each field row in the parameter file: nine zeros and then the field's name.
constexpr int kRiservateRiga = 10;
// The smallest size of the closing group of zeros. A saved row of seven columns has 5 + 9 + 1 = 15
// lines, so a row filled with zeros stays below it and is not taken for the closing group.
constexpr size_t kRigheChiusura = 30;
constexpr const char* kFiltroDatiArticoli = "File Dati|*.txt;*.csv|File testo|*.txt|File csv|*.csv|Tutti i file|*.*";

// Writes n reserved zeros and the marker that ends the section; SaltaFine is what passes over them
// when the file is read.
void Zeri(ScrittoreRighe& w, int n) {
  for (int i = 0; i < n; ++i) w.Intero(0);
  w.Riga(FineDatiIda);
}
// Reads on until the marker has been consumed, so the number of reserved lines does not matter to
// the reader. Without a marker it stops at the end of the file, and nothing is left for the
// sections that follow.
void SaltaFine(TQorTextFile& f) {
  std::string s;
  while (f.ReadLine(s))
    if (TogliSpazi(s) == FineDatiIda) return;
}
// Only the first character counts, so "S", "si" and "Sì" all mean yes, while an empty cell or one
// that begins with a space means no.
bool Si(const std::string& s) { return !s.empty() && (s[0] == 'S' || s[0] == 's'); }

// A number of the list written as the field writes its numbers ("12.50" as 12,50), as the
// archive import and the element window store them; a VAT code and any other text as they come.
std::string NelFormatoDelCampo(const RecArchivio* a, int r, const std::string& valore) {
  // The range is tested first because r then indexes DatiCampi. Text that does not read as a
  // number also passes unchanged further down: both runs call NumeriLeggibili before they write,
  // so refusing it is not this function's task.
  if (r < 1 || r > a->Arita || a->DatiCampi[r].NUMOK != 1 || CampoCodiceIva(a, r)) return valore;
  double x = 0;
  if (!ConvertiNumeroSemplice(FiltraAscii(TogliSpazi(valore)), x, 26) || !ValoreLeggibile(26, x)) return valore;
  return FormattaNumero(a->DatiCampi[r].ARRNM, true, x);
}
}  // namespace
}  // namespace qoImportaDati

// Gives p one row for each field plus the headings: an archive of 3 fields makes 4 rows. The cells
// from column 2 on start empty. The name in column 1 is what LeggiParIda later matches against the
// names in the file, so this call has to come before it. A null archive leaves the headings alone.
void InizializzaCampiIda(const RecArchivio* a, RecParIda& p, bool importa) {
  const int n = a ? a->Arita : 0;
  p.Colonne = importa ? ColonneImportaArt : ColonneAggiornaArt;
  p.Campi.assign(n + 1, RigaCampoIda{});
  p.Campi[0] = {"N", "Nome campo", "posiz. DA", "lunghezza", importa ? "leggi S/N" : "aggiorna S/N",
                importa ? "iniz. S/N" : "", importa ? "valore da assegnare" : ""};
  for (int r = 1; r <= n; ++r) {
    p.Campi[r][0] = std::to_string(r);
    p.Campi[r][1] = a->DatiCampi[r].NomeCampo;
  }
}

// The extension is replaced, so a name typed with or without one leads to the same .ida file in
// the program's folder.
std::string PercorsoParIda(const std::string& nome) {
  return PercorsoProgramma(CambiaEstensione(TogliSpazi(nome), "ida"));
}

// Expects p already prepared by InizializzaCampiIda, since it uses the column count and the field
// names found there. Returns false with p untouched when the file does not open. Unreadable
// numbers do not stop the reading: they are reported once at the end and the result is still true.
bool LeggiParIda(const std::string& percorso, RecParIda& p) {
  TQorTextFile f;
  if (!f.OpenRead(percorso)) return false;
  LettoreRighe l(f);
  p.NomeFileDati = TogliSpazi(l.Testo());
  p.Prefisso = TogliSpazi(l.Testo());
  // Clamped because the value becomes the index of the radio group and selects the key field of
  // the run.
  p.Chiave = std::clamp(l.Intero(), 0, 2);
  // Each section has its own reader, so the error of the first is saved here and joined with that
  // of the second below.
  bool errore = l.Errore;
  qoImportaDati::SaltaFine(f);
  LettoreRighe g(f);
  p.PrefissoOk = g.Intero() > 0;
  p.ConfermaOk = g.Intero() > 0;
  p.SaltaOk = g.Intero() > 0;
  p.Salta = g.Intero();
  errore = errore || g.Errore;
  qoImportaDati::SaltaFine(f);
  // The rows as saved, one group of lines to each marker; the last group is the closing one.
  std::vector<std::vector<std::string>> gruppi;
  std::vector<std::string> gruppo;
  std::string s;
  bool aperto = false;
  while (f.ReadLine(s)) {
    if (TogliSpazi(s) == FineDatiIda) {
      gruppi.push_back(std::move(gruppo));
      gruppo.clear();
      aperto = false;
    } else {
      gruppo.push_back(s);
      aperto = true;
    }
  }
  // A last group that lacks its marker is kept as well, so a file cut short still gives the rows
  // it holds.
  if (aperto) gruppi.push_back(std::move(gruppo));
  // Both conditions are needed: the size keeps a short row of zeros, and the content keeps a long
  // group that holds real cells.
  if (!gruppi.empty() && gruppi.back().size() >= qoImportaDati::kRigheChiusura &&
      std::all_of(gruppi.back().begin(), gruppi.back().end(), [](const std::string& x) { return TogliSpazi(x) == "0"; }))
    gruppi.pop_back();
  const size_t celle = static_cast<size_t>(std::max(p.Colonne - 2, 0));
  // Both lists start with an unused element, so that their indexes are row numbers from 1, like
  // those of Campi.
  std::vector<std::string> nomi(1), oggi(1);
  // The name is the last line of a group, but only if the group is longer than its cells;
  // otherwise that last line would be a cell, and the row counts as having no name.
  for (const auto& g2 : gruppi) nomi.push_back(g2.size() > celle ? g2.back() : std::string());
  for (size_t r = 1; r < p.Campi.size(); ++r) oggi.push_back(p.Campi[r][1]);
  const AbbinamentoCampi abb = AbbinaCampiSalvati(oggi, nomi);
  // Takes a saved row from 1 and a grid column from 2, because columns 0 and 1 are not saved: row
  // 1, column 4 is gruppi[0][2]. A row with too few lines gives an empty cell.
  const auto cella = [&](size_t riga, int k) {
    const auto& g2 = gruppi[riga - 1];
    const size_t i = static_cast<size_t>(k - 2);
    return i < g2.size() ? TogliControlloESpazi(g2[i]) : std::string();
  };
  for (size_t r = 1; r < p.Campi.size(); ++r) {
    // The saved row that belongs to today's field r. Zero or less means there is none, and the
    // cells are then blanked so that nothing p held before survives in them.
    const int da = abb.Origine[r];
    for (int k = 2; k < p.Colonne; ++k) p.Campi[r][k] = da > 0 ? cella(static_cast<size_t>(da), k) : std::string();
  }
  // Rows that neither read nor initialise a field change nothing wherever they go.
  p.Cambiate.clear();
  for (const RigaCampoCambiata& c : abb.Cambiate) {
    const size_t r = static_cast<size_t>(c.Riga);
    const bool letto = qoImportaDati::Si(cella(r, 4)) && !cella(r, 2).empty() && !cella(r, 3).empty();
    // Columns 5 and 6 exist only in the import layout. In the update layout the same places hold
    // reserved lines, hence the test on the column count.
    const bool iniz = p.Colonne > 6 && qoImportaDati::Si(cella(r, 5)) && !cella(r, 6).empty();
    if (letto || iniz) p.Cambiate.push_back(c);
  }
  SegnalaDatiErrati(errore, percorso);
  return true;
}

// Writes the sections in the order in which LeggiParIda reads them: file, prefix and key; the
// flags and the lines to skip; one group for each field; the closing zeros. A change to this order
// must be made in both. A failed write is shown to the user and returned as false.
bool SalvaParIda(const std::string& percorso, const RecParIda& p) {
  ScrittoreRighe w;
  w.Pulito(p.NomeFileDati);
  w.Pulito(p.Prefisso);
  w.Intero(p.Chiave);
  qoImportaDati::Zeri(w, 30);
  w.Flag(p.PrefissoOk);
  w.Flag(p.ConfermaOk);
  w.Flag(p.SaltaOk);
  w.Intero(p.Salta);
  qoImportaDati::Zeri(w, 30);
  for (size_t r = 1; r < p.Campi.size(); ++r) {
    for (int k = 2; k < p.Colonne; ++k) w.Pulito(p.Campi[r][k]);
    // The field's name in the last reserved line: the place is the same in both modes, and a
    // later reading finds the row's field again after the archive's fields changed.
    for (int i = 1; i < qoImportaDati::kRiservateRiga; ++i) w.Intero(0);
    const std::string nome = TogliSpazi(p.Campi[r][1]);
    // A field named like the marker is saved without its name, as the name would otherwise end the
    // group early and shift every row after it.
    w.Pulito(nome == FineDatiIda ? std::string() : nome);
    w.Riga(FineDatiIda);
  }
  qoImportaDati::Zeri(w, 30);
  bool ok = false;
  try {
    ok = ScriviFileArchivio(percorso, w.Testo_, "SalvaParIda");
  } catch (const std::exception&) {
    ok = false;
  }
  if (!ok) MostraErrore("Nel salvataggio dei parametri d'importazione (" + percorso + ")");
  return ok;
}

// ---------------------------------------------------------------------------------------------
// The run

TImportaArticoli::TImportaArticoli(RecArchivio* archivio, const RecParIda& p, bool importa)
    : a_(archivio), p_(p), importa_(importa) {
  // The layout may have fewer rows than the archive has fields, or more, so only the rows present
  // in both are used. The flags are also limited to MaxCampiArchivio.
  const int n = std::min<int>(a_->Arita, static_cast<int>(p_.Campi.size()) - 1);
  for (int r = 1; r <= n && r <= MaxCampiArchivio; ++r) {
    const RigaCampoIda& c = p_.Campi[r];
    // A field is read only with a yes and with both position and length filled in; a yes alone has
    // no effect. In the same way, an initial value needs its own yes and a text, and applies only
    // to an import.
    letto_[r] = qoImportaDati::Si(c[4]) && TestoNonVuoto(c[2]) && TestoNonVuoto(c[3]);
    iniz_[r] = importa_ && qoImportaDati::Si(c[5]) && TestoNonVuoto(c[6]);
  }
  // Turns the choice of the radio group into a field definition: 0, the article code, gives 1; 1,
  // the supplier code, gives 14; 2, the barcode, gives 2.
  const int chiaveDef = p_.Chiave == 2 ? 2 : (p_.Chiave == 1 ? 14 : 1);
  CampoChiave = TrovaCampoDef(a_, chiaveDef);
  // The code that is not the key: the supplier code when the search is by article code, otherwise
  // the article code. This is the field that receives the prefix followed by the key.
  CampoAltroCodice = TrovaCampoDef(a_, p_.Chiave == 0 ? 14 : 1);
  CampoDescrizione = TrovaCampoDef(a_, 3);
  if (p_.Chiave == 1) {
    // Every repeated supplier-code field, in order.
    const int passo = std::max(a_->DAT.PasCodFornit, 1);
    for (int k = 0; k < std::max(a_->DAT.NumCodFornit, 1); ++k) {
      const int n2 = TrovaCampoDef(a_, 14 + k * passo);
      if (n2 > 0) campiChiave_.push_back(n2);
    }
  } else if (CampoChiave > 0) {
    campiChiave_.push_back(CampoChiave);
  }
  CreaRigaVuota(testo_, false);
}

// Cuts the value of field r out of the current line, riga_, and trims it. A position or length of
// zero or less gives an empty value. If either is not a number the user is asked: going on clears
// ErroreNumerico and leaves this value empty, while refusing leaves the flag set, which ends the
// loop in Esegui.
std::string TImportaArticoli::ValoreCampo(int r) {
  if (r < 1 || r >= static_cast<int>(p_.Campi.size())) return "";
  bool errore = false;
  const int pos = LeggiIntero(p_.Campi[r][2], errore);
  const int lung = LeggiIntero(p_.Campi[r][3], errore);
  if (errore) {
    ErroreNumerico = true;
    if (ChiediSiNo("Errore nei dati numerici, continuo")) ErroreNumerico = false;
    return "";
  }
  return pos > 0 && lung > 0 ? TogliSpazi(CopiaTesto(riga_, pos, lung)) : "";
}

// Builds one index for each key field, with keys trimmed and in capitals, so that "ab12 " in the
// list finds "AB12" in the archive. Items with an empty key are left out.
void TImportaArticoli::Indicizza() {
  indici_.assign(campiChiave_.size(), {});
  std::string k;
  for (size_t i = 0; i < campiChiave_.size(); ++i)
    for (ELEM* e = a_->PE; e; e = e->Psucc) {
      // An update indexes only the selected items, so a line for any other item finds nothing and
      // is passed over. An import indexes them all, because an item that exists must not be
      // created again even if it is not selected.
      if (!importa_ && !e->ValidoSel) continue;
      LeggiCampoElemento(a_, e, campiChiave_[i], k);
      k = Maiuscolo(TogliSpazi(k));
      if (!k.empty()) indici_[i].emplace(k, e);
    }
  indicizzato_ = true;
}

ELEM* TImportaArticoli::CercaArticoloChiave(const std::string& chiave, bool& trovato) {
  trovato = false;
  const std::string k = Maiuscolo(TogliSpazi(chiave));
  if (k.empty()) return nullptr;
  if (!indicizzato_) Indicizza();
  // The key fields are tried in order, so a match in the first supplier code wins over one in a
  // later repetition.
  for (const auto& indice : indici_) {
    auto it = indice.find(k);
    if (it != indice.end()) {
      trovato = true;
      return it->second;
    }
  }
  return nullptr;
}

// An answer of 1 accepts the line and 0 stops the whole run; any other answer skips this line
// alone. The description shown is the one in the list, not the one in the archive.
bool TImportaArticoli::Conferma() {
  if (!p_.ConfermaOk) return true;
  const int r = ChiediDomanda("", ValoreCampo(CampoDescrizione) + ", confermi", false, true);
  if (r == 1) return true;
  if (r == 0) Stop = true;
  return false;
}

// Writes into testo_ only a value that fits whole. One that does not is reported and the field
// keeps what it had, so nothing is stored cut short. The caller decides whether the record can
// still be used.
bool TImportaArticoli::ScriviValore(int r, const std::string& valore) {
  const std::string v = ValoreDaScrivere(a_, r, qoImportaDati::NelFormatoDelCampo(a_, r, valore));
  if (ValoreEntraNelCampo(a_, r, v)) {
    ScriviCampo(a_, testo_, v, r);
    return true;
  }
  NonEntrati.push_back("Riga " + std::to_string(Contatore) + ": " + MessaggioValoreNonEntra(a_, r, v));
  return false;
}

// Checks the whole line before anything is written and stops at the first bad value. Empty values
// pass, since a field that is not read is empty here too.
bool TImportaArticoli::NumeriLeggibili(const std::vector<std::string>& valori, const std::string& chiave) {
  for (size_t r = 1; r < valori.size() && static_cast<int>(r) <= a_->Arita; ++r) {
    const std::string v = TogliSpazi(valori[r]);
    if (v.empty() || a_->DatiCampi[r].NUMOK != 1) continue;
    double x = 0;
    if (ConvertiNumeroSemplice(FiltraAscii(v), x, 26) && ValoreLeggibile(26, x)) continue;
    // A text stored as a price reads as 0 in every document: the whole line waits for a
    // corrected file.
    NonNumerici.push_back("Riga " + std::to_string(Contatore) + " (" + TogliSpazi(chiave) + "): il valore \"" + v +
                          "\" del campo \"" + a_->DatiCampi[r].NomeCampo + "\" non è un numero");
    return false;
  }
  return true;
}

// Checks the VAT codes in the form in which they would be stored. The first refusal is recorded
// with the element's name and excludes the whole line.
bool TImportaArticoli::IvaAmmessa(const std::vector<std::string>& valori, const std::string& elemento) {
  for (size_t r = 1; r < valori.size() && static_cast<int>(r) <= a_->Arita; ++r) {
    if (!CampoCodiceIva(a_, static_cast<int>(r))) continue;
    const std::string rifiuto = RifiutoIvaElemento(ValoreDaScrivere(a_, static_cast<int>(r), valori[r]), elemento);
    if (rifiuto.empty()) continue;
    IvaRifiutate.push_back("Riga " + std::to_string(Contatore) + ": " + rifiuto);
    return false;
  }
  return true;
}

// Creates an item from the current line. All the values are gathered and checked before the record
// is filled, and the record is complete before it is added to the archive, so a refused line
// leaves no partial item.
void TImportaArticoli::Inserisci(const std::string& chiave) {
  // A line given up half way leaves its values in testo_, so each insertion starts from an empty
  // record.
  CreaRigaVuota(testo_, false);
  const int campi = std::min(static_cast<int>(p_.Campi.size()) - 1, a_->Arita);
  std::vector<std::string> valori(static_cast<size_t>(std::max(campi, 0)) + 1);
  for (int r = 1; r <= campi; ++r) {
    std::string& v = valori[static_cast<size_t>(r)];
    // The prefix rule comes before the other two: with prefix "F-" and key "123" the other code
    // becomes "F-123", even if the layout also reads or initialises that field. Next, a value read
    // from the list wins over an initial one.
    if (importa_ && p_.PrefissoOk && r == CampoAltroCodice)
      v = p_.Prefisso + chiave;
    else if (letto_[r])
      v = ValoreCampo(r);
    else if (iniz_[r])
      v = p_.Campi[r][6];
  }
  if (ErroreNumerico || !NumeriLeggibili(valori, chiave)) return;
  const std::string descrizione = CampoDescrizione > 0 && CampoDescrizione <= campi
                                      ? TogliSpazi(valori[static_cast<size_t>(CampoDescrizione)])
                                      : std::string();
  if (!IvaAmmessa(valori, "articolo " + TogliSpazi(chiave) +
                              (descrizione.empty() ? std::string() : " \"" + descrizione + "\"")))
    return;
  bool codiceLasciato = false;
  for (int r = 1; r <= campi; ++r) {
    const std::string& v = valori[static_cast<size_t>(r)];
    if (!ScriviValore(r, v) && (r == CampoChiave || r == CampoAltroCodice)) {
      codiceLasciato = true;
      // ScriviValore has just added its message, so the last entry is the one that belongs to this
      // code.
      NonEntrati.back() += " L'articolo non è stato creato.";
    }
  }
  // A code that is cut is another item's code, or a blank one.
  if (ErroreNumerico || Stop || codiceLasciato) return;
  std::string codiceArticolo;
  // The article code is taken from the finished record, because it may come from the list, from
  // the prefix or from an initial value, whichever key was used for the search.
  EstraiCampoDef(a_, testo_, 1, codiceArticolo);
  const std::string rifiuto = occupati_.Rifiuta(codiceArticolo);
  if (!rifiuto.empty()) {
    CodiciOccupati.push_back("Riga " + std::to_string(Contatore) + " (" + TogliSpazi(chiave) + "): " + rifiuto);
    return;
  }
  // A stock read for a new item is its opening load, as if typed in its window.
  int32_t codice = CalcolaCodiceInterno(a_);
  const int32_t numRec = AggiungiElementoNuovo(a_, testo_, codice);
  // A negative record number means that the item was not added; the run stops instead of trying
  // the next lines.
  if (numRec < 0) {
    Stop = true;
    return;
  }
  ELEM* e = AccodaElemento(a_, nullptr, codice, numRec, testo_);
  e->ValidoGrd = e->ValidoSel = true;
  e->NREC_FILE1 = e->NREC_FILE2 = 99999999;
  ++Inseriti;
  std::string k;
  // The new item enters the indexes at once, so a later line with the same key finds it and does
  // not create it twice. This reads testo_ and must come before the record is emptied.
  for (size_t i = 0; i < campiChiave_.size(); ++i) {
    EstraiCampoRecord(a_, testo_, campiChiave_[i], k);
    k = Maiuscolo(TogliSpazi(k));
    if (!k.empty()) indici_[i].emplace(k, e);
  }
  CreaRigaVuota(testo_, false);
}

// Changes only the fields that the layout reads. A value that does not fit leaves its field as it
// was and the others are still updated, while a bad number or VAT code leaves out the whole line.
void TImportaArticoli::Aggiorna(ELEM* e, const std::string& chiave) {
  const int campi = std::min(static_cast<int>(p_.Campi.size()) - 1, a_->Arita);
  std::vector<std::string> valori(static_cast<size_t>(std::max(campi, 0)) + 1);
  for (int r = 1; r <= campi; ++r)
    if (letto_[r]) valori[static_cast<size_t>(r)] = ValoreCampo(r);
  if (ErroreNumerico || !NumeriLeggibili(valori, chiave)) return;
  // The record is read again before the values go in, so the fields that the list does not carry
  // are saved with their present content.
  RileggiTestoElemento(a_, e, testo_);
  if (!IvaAmmessa(valori, NomeElementoIva(a_, testo_))) return;
  // The record and its code as they were before the change: the stock log compares the two
  // records, and riporto needs the old code.
  const std::string letto = testo_;
  std::string codice;
  EstraiCampoDef(a_, testo_, 1, codice);
  std::string prima, dopo;
  for (int r = 1; r <= campi; ++r) {
    if (!letto_[r]) continue;
    EstraiCampoRecordTrim(a_, testo_, r, prima);
    if (!ScriviValore(r, valori[static_cast<size_t>(r)])) continue;
    EstraiCampoRecordTrim(a_, testo_, r, dopo);
    // A blank cell blanks the price: the end of the run names it, as it is no update.
    if (a_->DatiCampi[r].NUMOK == 1 && !prima.empty() && dopo.empty())
      Svuotati.push_back("Riga " + std::to_string(Contatore) + " (" + TogliSpazi(chiave) + "): \"" +
                         a_->DatiCampi[r].NomeCampo + "\" " + prima + " -> vuoto");
  }
  // An item found by another key and given a new code: the code is carried where the old one is
  // at work, with the save, or the line is left out.
  TRiportoCodice riporto(a_, e, codice, testo_);
  if (!riporto.Attivo()) {
    Stop = true;
    return;
  }
  if (!riporto.Rifiuto().empty()) {
    CodiciNonRiportati.push_back("Riga " + std::to_string(Contatore) + " (" + TogliSpazi(chiave) + "): " +
                                 riporto.Rifiuto());
    return;
  }
  SalvaElemento(a_, e, testo_);
  // A stock read over the item's is a change of its current quantity, logged as the quick
  // change logs one, so that "Ricalcola Quantità" keeps it.
  RegistraCambioGiacenzaRecord(a_, letto, testo_);
  // Confirmed only after the item is saved. If this fails the run stops and the item is not
  // counted among those updated.
  if (!riporto.Conferma()) {
    Stop = true;
    return;
  }
  ++Aggiornati;
}

// Returns false only if no file is named or the list cannot be read; a run stopped by the user or
// by an error still returns true. Without a key field, or with an empty key, a line is passed
// over.
bool TImportaArticoli::Esegui() {
  if (TestoVuoto(p_.NomeFileDati)) return false;
  // A list saved in UTF-8 is converted before its fixed positions are counted: they count
  // characters, not bytes.
  TFileImport file;
  if (!LeggiFileImport(p_.NomeFileDati, file)) {
    MostraErrore("Nell'apertura del file " + p_.NomeFileDati);
    return false;
  }
  if (!file.Errore.empty()) {
    MostraErrore(file.Errore + ": nessun dato importato. Correggere il file e ripetere l'importazione.");
    return false;
  }
  if (!indicizzato_) Indicizza();
  // The number of lines to skip is also the index of the first one read: 2 skips the lines at 0
  // and 1. A negative number skips none.
  const size_t prima = p_.SaltaOk ? static_cast<size_t>(std::max(p_.Salta, 0)) : 0;
  for (size_t i = prima; !ErroreNumerico && !Stop && i < file.Righe.size(); ++i) {
    const std::string& riga = file.Righe[i];
    riga_ = riga;
    const std::string chiave = CampoChiave > 0 ? ValoreCampo(CampoChiave) : "";
    if (TestoVuoto(chiave)) continue;
    bool trovato = false;
    ELEM* e = CercaArticoloChiave(chiave, trovato);
    // Counts the lines that have a key, including those that change nothing. The "Riga" numbers in
    // the reports are this count, not the position in the file: with 2 lines skipped, the third is
    // Riga 1 if it has a key.
    ++Contatore;
    if (Monitor) Monitor(riga, Contatore);
    if (importa_) {
      // Confirmation is asked after the search, so the user is questioned only about lines that
      // would have an effect.
      if (!trovato && Conferma()) Inserisci(chiave);
    } else if (e && Conferma()) {
      Aggiorna(e, chiave);
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// The window

namespace qoImportaDati {

// The lines left out for a value that is not a number, as the end of the run tells them (and the
// archive log keeps them all).
std::string TestoNonNumerici(const std::vector<std::string>& righe, const std::string& titolo) {
  return TestoRigheLasciate(righe, titolo, "Errori numerici");
}

// The values blanked by an empty cell of the list, every one named (the archive log keeps them too).
std::string TestoSvuotati(const std::vector<std::string>& righe, const std::string& titolo) {
  if (righe.empty()) return {};
  std::string testo = "\nValori cancellati da una cella vuota del file: " + std::to_string(righe.size());
  for (const std::string& r : righe) {
    testo += "\n" + r;
    ScriviLogArchivio(1, titolo + ": " + r);
  }
  return testo;
}

using F = TFormImportaDati;
constexpr DatiFinestra kFinestra{.Nome = "FormImportaDati", .Larghezza = 620, .Altezza = 470,
                                 .Posizione = poScreenCenter};
// Each entry ties a member of the form to its caption, its place and its handlers; DisponiFinestra
// applies them when the form is built.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Label_Descr1>(nullptr, 12, 8, 596, 16),
    Ctrl<&F::Label_Descr2>(nullptr, 12, 26, 596, 16),
    Ctrl<&F::PageControl1>(nullptr, 8, 48, 604, 370),
    Ctrl<&F::TabArchivio>("Archivio"),
    Ctrl<&F::TabCampi>("Campi"),
    Ctrl<&F::Label_File>("File da importare", 8, 12, 150, 16),
    Ctrl<&F::Edit_File>(nullptr, 8, 30, 480, 21).Al<&TEdit::OnChange, &F::Edit_FileChange>(),
    Ctrl<&F::Button_Scegli>("Scegli", 496, 29, 90, 23).Clic<&F::Button_ScegliClick>(),
    Ctrl<&F::Label_Conta>(nullptr, 8, 56, 300, 16),
    Ctrl<&F::CheckBox_Prefisso>("Inizializzare il codice dei nuovi articoli aggiungendo un eventuale prefisso", 8, 80,
                                560, 17)
        .Clic<&F::CheckBox_PrefissoClick>(),
    Ctrl<&F::Label_Prefisso>("eventuale prefisso da aggiungere", 28, 104, 200, 16),
    Ctrl<&F::Edit_Prefisso>(nullptr, 230, 101, 120, 21),
    Ctrl<&F::RadioGroup_Chiave>(" Controlla gli articoli utilizzando ... ", 8, 130, 280, 90)
        .Con([](TRadioGroup& g) {
          // The order of these items is the meaning of Chiave, both in the run and in the saved
          // files, so a new choice can only go at the end, together with the clamp in LeggiParIda
          // and the mapping in TImportaArticoli.
          for (const char* c : {"Codice articolo", "Codice Fornitore", "Codice a Barre"}) g.Items.Add(c);
        }),
    Ctrl<&F::CheckBox_Conferma>("Chiedere conferma per ogni articolo", 300, 138, 290, 17),
    Ctrl<&F::CheckBox_Salta>("Salta le prime", 300, 166, 120, 17),
    Ctrl<&F::Edit_Salta>(nullptr, 420, 164, 50, 21),
    Ctrl<&F::Label_Righe>("righe", 476, 167, 60, 16),
    Ctrl<&F::Edit_Riga>(nullptr, 8, 232, 580, 21).Con([](TEdit& e) { e.ReadOnly = true; }),
    Ctrl<&F::Label_Letta>(nullptr, 8, 258, 300, 16),
    Ctrl<&F::Label_Parametri>("Nome file parametri", 8, 290, 150, 16),
    Ctrl<&F::Edit_Parametri>(nullptr, 8, 308, 300, 21),
    Ctrl<&F::Button_Cambia>("Cambia", 316, 307, 90, 23).Clic<&F::Button_CambiaClick>(),
    Ctrl<&F::Button_Salva>("Salva", 412, 307, 90, 23).Clic<&F::Button_SalvaClick>(),
    Ctrl<&F::StringGrid1>().Allinea(alClient).Con([](TStringGrid& g) {
      // The number and the name of the field stay fixed; the user edits from column 2 on, which
      // are the columns saved.
      g.FixedCols = 2;
      g.Options = g.Options | goEditing;
    }),
    Ctrl<&F::Button_Importa>("Importa", 8, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::Button_ImportaClick>(),
    // The help page follows the command (import or price update), known only when the window opens.
    Ctrl<&F::Button_Help>("Help", 94, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::Button_HelpClick>(),
    Ctrl<&F::Button_Annulla>("Annulla", 180, 8, kLarghezzaBottone, kAltezzaBottone),
};

}  // namespace qoImportaDati

TFormImportaDati::TFormImportaDati() : TForm("TFormImportaDati") {
  Cornice.Collega(*this, Panel1, JvGradient1, {.Annulla = &Button_Annulla});
  DisponiFinestra(*this, qoImportaDati::kFinestra, qoImportaDati::kControlli);
}

// Needs Archivio and Importa already set, since they decide the rows and the columns. At least two
// rows are kept even when the archive has no fields.
void TFormImportaDati::InizializzaTabella() {
  RecParIda p;
  InizializzaCampiIda(Archivio, p, Importa);
  StringGrid1.ColCount = p.Colonne;
  StringGrid1.RowCount = std::max<int>(static_cast<int>(p.Campi.size()), 2);
  for (size_t r = 0; r < p.Campi.size(); ++r)
    for (int c = 0; c < p.Colonne; ++c) StringGrid1.Cells(c, static_cast<int>(r)) = p.Campi[r][c];
  const double f = Importa ? 0.1 : 0.15;
  const int w = StringGrid1.ClientWidth();
  StringGrid1.ColWidths(0) = static_cast<int>(w * 0.06);
  // For an update the shares add up to the full width: 0.06 + 0.49 + 3 x 0.15 = 1.
  StringGrid1.ColWidths(1) = static_cast<int>(w * (f + 0.34));
  for (int c = 2; c <= 4; ++c) StringGrid1.ColWidths(c) = static_cast<int>(w * f);
  if (Importa) {
    StringGrid1.ColWidths(5) = static_cast<int>(w * f);
    StringGrid1.ColWidths(6) = static_cast<int>(w * 3 * f);
  }
}

// The import button appears only once a file is named. The prefix belongs to new items, so an
// update hides it whatever the box says.
void TFormImportaDati::AggiornaVisibilita() {
  Button_Importa.Visible = TestoNonVuoto(Edit_File.Text);
  CheckBox_Prefisso.Visible = Importa;
  Label_Prefisso.Visible = Edit_Prefisso.Visible = Importa && CheckBox_Prefisso.Checked;
  Changed();
}

// Builds a fresh RecParIda from the archive and then copies the window into it. The result
// therefore has the field names and column count that LeggiParIda needs, and is also used as its
// starting point.
RecParIda TFormImportaDati::LeggiParametri() const {
  RecParIda p;
  InizializzaCampiIda(Archivio, p, Importa);
  p.NomeFileDati = Edit_File.Text;
  p.Prefisso = Edit_Prefisso.Text;
  // With no choice made the index is -1, which is taken as the article code.
  p.Chiave = std::max<int>(RadioGroup_Chiave.ItemIndex, 0);
  p.PrefissoOk = CheckBox_Prefisso.Checked;
  p.ConfermaOk = CheckBox_Conferma.Checked;
  p.SaltaOk = CheckBox_Salta.Checked;
  p.Salta = LeggiInteroOZero(Edit_Salta.Text);
  for (size_t r = 1; r < p.Campi.size(); ++r)
    for (int c = 2; c < p.Colonne; ++c) p.Campi[r][c] = StringGrid1.Cells(c, static_cast<int>(r));
  return p;
}

// Copies p into the window except for columns 0 and 1, which keep the archive's present numbers
// and names.
void TFormImportaDati::MostraParametri(const RecParIda& p) {
  Edit_File.Text = p.NomeFileDati;
  Edit_Prefisso.Text = p.Prefisso;
  RadioGroup_Chiave.ItemIndex = p.Chiave;
  CheckBox_Prefisso.Checked = p.PrefissoOk;
  CheckBox_Conferma.Checked = p.ConfermaOk;
  CheckBox_Salta.Checked = p.SaltaOk;
  Edit_Salta.Text = std::to_string(p.Salta);
  for (size_t r = 1; r < p.Campi.size() && static_cast<int>(r) < StringGrid1.RowCount; ++r)
    for (int c = 2; c < p.Colonne; ++c) StringGrid1.Cells(c, static_cast<int>(r)) = p.Campi[r][c];
  SegnaRighe(p.Cambiate);
  AggiornaVisibilita();
}

// Keeps the list as well as marking the grid, because the import asks for confirmation while it is
// not empty. An empty list removes the question.
void TFormImportaDati::SegnaRighe(const std::vector<RigaCampoCambiata>& cambiate) {
  Cambiate = cambiate;
  SegnaRigheCampi(StringGrid1, cambiate);
}

std::string TFormImportaDati::Percorso() const { return PercorsoParIda(Edit_Parametri.Text); }

void TFormImportaDati::Edit_FileChange(TObject*) { AggiornaVisibilita(); }
void TFormImportaDati::CheckBox_PrefissoClick(TObject*) { AggiornaVisibilita(); }

void TFormImportaDati::Button_ScegliClick(TObject*) {
  OpenDialog1.Title = "Archivio da importare";
  OpenDialog1.Filter = qoImportaDati::kFiltroDatiArticoli;
  if (!OpenDialog1.Execute()) return;
  Edit_File.Text = OpenDialog1.FileName;
  TQorTextFile f;
  // Counts every line of the file, including empty ones and those that the user chooses to skip.
  int n = 0;
  if (f.OpenRead(OpenDialog1.FileName)) {
    std::string s;
    while (f.ReadLine(s)) ++n;
  } else {
    ControllaIoLettura("ContaRighe");
  }
  Label_Conta.Caption = "Articoli da leggere " + std::to_string(n);
}

void TFormImportaDati::Button_ImportaClick(TObject*) {
  // A layout saved before the archive's fields changed is not run unseen.
  if (!Cambiate.empty() && !ChiediSiNo(DomandaStrutturaCambiata(Cambiate))) return;
  const RecParIda p = LeggiParametri();
  // The run works on the parameters read here, and the same p is saved afterwards, so the file
  // holds exactly what was run.
  TImportaArticoli imp(Archivio, p, Importa);
  imp.Monitor = [this](const std::string& riga, int n) {
    // Shows the line before any question about it is asked; the repaint makes it visible while the
    // loop is still running.
    Edit_Riga.Text = riga;
    Label_Letta.Caption = "Letta riga N. " + std::to_string(n);
    Repaint();
  };
  imp.Esegui();
  if (!imp.NonEntrati.empty() || !imp.NonNumerici.empty() || !imp.IvaRifiutate.empty() || !imp.Svuotati.empty() ||
      !imp.CodiciOccupati.empty() || !imp.CodiciNonRiportati.empty())
    MostraMessaggio("Operazione Terminata" + TestoValoriNonEntrati(imp.NonEntrati, Caption) +
                    qoImportaDati::TestoNonNumerici(imp.NonNumerici, Caption) +
                    TestoRigheLasciate(imp.IvaRifiutate, Caption, "Codici IVA fuori dalla tabella IVA") +
                    qoImportaDati::TestoSvuotati(imp.Svuotati, Caption) +
                    TestoCodiciOccupati(imp.CodiciOccupati, Caption) +
                    TestoRigheLasciate(imp.CodiciNonRiportati, Caption, kCodiciNonRiportati));
  // Written whether the run ended or was stopped.
  SalvaParIda(Percorso(), p);
  ModalResult = mrOk;
}

void TFormImportaDati::Button_CambiaClick(TObject*) {
  OpenDialog1.Title = "File parametri";
  OpenDialog1.Filter = "File parametri|*.ida";
  if (!OpenDialog1.Execute()) return;
  // Only the bare name is kept, so a later save goes to the program's folder, wherever the file
  // was chosen.
  Edit_Parametri.Text = TogliEstensione(EstraiNomeFile(OpenDialog1.FileName));
  RecParIda p = LeggiParametri();
  // If the file does not open, the window keeps what it shows.
  if (LeggiParIda(OpenDialog1.FileName, p)) MostraParametri(p);
}

void TFormImportaDati::Button_SalvaClick(TObject*) {
  // Saved as the table now stands: the rows are where the user left them.
  if (SalvaParIda(Percorso(), LeggiParametri())) SegnaRighe({});
}

void TFormImportaDati::Button_HelpClick(TObject*) {
  ApriGuida(Importa ? "anagrafica\\importa_articoli.html" : "anagrafica\\aggiorna_prezzi.html");
}

// Opens the window once the user has access and the items are ready: an import loads the archives
// of the same type, while an update first has the user search for the items to change. If either
// step fails or is given up, the window does not open.
void ApriImportaDatiArticoli(RecArchivio* archivio, bool importa) {
  if (!archivio) return;
  if (!ControllaAccesso(3, true, true)) return;
  if (importa) {
    if (!CaricaArchiviTipo(archivio->TipoArc7)) return;
  } else if (!ApriRicerca || !ApriRicerca(archivio, "Articoli su cui effettuare l'aggiornamento", false, true, false,
                                          false, false, false)) {
    return;
  }
  TFormImportaDati f;
  f.Archivio = archivio;
  f.Importa = importa;
  f.Caption = importa ? "Importa Nuovi Articoli" : "Aggiorna Prezzi/Dati Articoli";
  f.Label_Descr1.Caption = importa ? "Consente di importare gli articoli nuovi" : "Consente di aggiornare i prezzi o gli altri dati";
  f.Label_Descr2.Caption = importa ? "(cioè non in archivio) da un file di testo"
                                   : "degli articoli ricercati leggendoli da un file di testo";
  // The order matters from here: the table gets its rows and names, the parameters are read from
  // it, and only then can the saved layout be matched to them.
  f.InizializzaTabella();
  std::string nome = TogliSpazi(UltArchivi.ArImpoParametri);
  if (nome.empty()) nome = "ParamImporta";
  f.Edit_Parametri.Text = nome;
  RecParIda p = f.LeggiParametri();
  if (LeggiParIda(f.Percorso(), p)) f.MostraParametri(p);
  // Without a parameter file nothing has chosen a key yet, so the article code is selected.
  if (f.RadioGroup_Chiave.ItemIndex < 0) f.RadioGroup_Chiave.ItemIndex = 0;
  f.OpenDialog1.InitialDir = PercorsoProgramma("");
  f.PageControl1.ActivePage = &f.TabArchivio;
  f.AggiornaVisibilita();
  f.ShowModal();
  // The name is remembered however the window was closed, and is proposed the next time.
  UltArchivi.ArImpoParametri = f.Edit_Parametri.Text;
}
