// The passes of the inventory computation, the current-quantity recalculation and the carry of
// balances (see qoPnMInv.h).
#include "warehouse/qoPnMInv.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <string_view>
#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "archive/qoArcCar.h"
#include "archive/qoArcDef.h"
#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcVal.h"
#include "archive/qoDocFile.h"
#include "archive/qoParMul.h"
#include "archive/qoParSys.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglPnoM.h"
#include "archive/qoglRegMag.h"
#include "archive/qoglRighe.h"
#include "common/qoCartProg.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoVisAgg.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "documents/qoContAcq.h"
#include "documents/qoSysFat.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"

const char* const kLogCalcoloInventario = "CalcQInv.log";
const char* const kLogSaldiMagazzino = "SaldiMag.log";
const char* const kLogQtaAttuale = "CalcQAtt.log";
const char* const kFileErroriPnMInv = "ErrPnMInv.tmp";

namespace qoPnMInv {
namespace {

// Predefined item fields.
enum : int {
  kCodice = 1, kDescrizione = 3, kUnita = 4, kIva = 5, kCatMerc = 16, kCatA = 17, kCatB = 18, kCatC = 19,
  kQtaIniziale = 21, kQtaAttuale = 22, kCostoUltimo = 28, kCostoMedio = 31, kCaricoQta = 32, kCaricoValore = 33,
  kVendutoQta = 34, kVendutoValore = 35, kPrezzoMedio = 36, kVendutoGiorno = 37, kPrimaVendita = 38,
  kUltimaVendita = 39, kQtaInventario = 40, kCostoInventario = 41,
};

bool CampoValido(const RecArchivio* a, int n) { return a && n >= 1 && n <= a->Arita; }

// A field of a record that is not there reads as empty.
std::string Campo(const RecArchivio* a, const std::string& testo, int n) {
  std::string c;
  if (CampoValido(a, n)) EstraiCampoRecordTrim(a, testo, n, c);
  return c;
}

void ScriviNumero(const RecArchivio* a, std::string& testo, int n, double x, int formato) {
  if (CampoValido(a, n)) ScriviCampo(a, testo, FormattaNumero(formato, true, x), n);
}
void ScriviNumero(const RecArchivio* a, std::string& testo, int n, double x) {
  if (CampoValido(a, n)) ScriviNumero(a, testo, n, x, a->DatiCampi[static_cast<size_t>(n)].ARRNM);
}

// The number of a field; a text that is no number counts 0 and raises the flag.
double Numero(const RecArchivio* a, const std::string& testo, int n, bool& errore) {
  if (!CampoValido(a, n)) return 0;
  double v = 0;
  if (!EstraiValoreCampo(a, v, testo, n)) {
    errore = true;
    return 0;
  }
  return v;
}

// Texts padded or cut to a width, blanks kept (the column heads begin with blanks).
std::string Sx(const std::string& t, size_t n) {
  std::string r = t.substr(0, std::min(t.size(), n));
  r.resize(n, ' ');
  return r;
}
std::string Dx(const std::string& t, size_t n) {
  const std::string s = t.substr(0, std::min(t.size(), n));
  return std::string(n - s.size(), ' ') + s;
}

// The stored fields a pass needs, read in place from a record.
template <class T>
T Le(const char* p) {
  T v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<T>(static_cast<unsigned char>(p[i])) << (8 * i);
  return v;
}
struct Movimento {
  explicit Movimento(const char* p) : v(p), dati(p) {}
  TVistaMovMag v;
  const char* dati;
  int Giorno() const { return Le<uint16_t>(dati + kCampiMovMag[2].Offset); }
  int Mese() const { return Le<uint16_t>(dati + kCampiMovMag[3].Offset); }
  int Anno() const { return Le<uint16_t>(dati + kCampiMovMag[4].Offset); }
  double Sconto() const { return std::bit_cast<double>(Le<uint64_t>(dati + kCampiMovMag[8].Offset)); }
  int32_t Magazzino() const { return static_cast<int32_t>(Le<uint32_t>(dati + kCampiMovMag[11].Offset)); }
};
static_assert(kCampiMovMag[2].Offset == 6 && kCampiMovMag[3].Offset == 8 && kCampiMovMag[4].Offset == 10);
static_assert(kCampiMovMag[8].Offset == 36 && kCampiMovMag[11].Offset == 52);

// The items by code, as the exact code search finds them (trimmed, without case; the first in
// list order wins), built once per run.
class IndiceCodici {
 public:
  explicit IndiceCodici(RecArchivio* a) {
    const int n = TrovaCampoDef(a, kCodice);
    if (!CampoValido(a, n)) return;
    std::string c;
    for (ELEM* e = a->PE; e; e = e->Psucc) {
      LeggiCampoElementoTrim(a, e, n, c);
      if (!c.empty()) mappa_.emplace(Maiuscolo(c), e);
    }
  }
  ELEM* Trova(std::string_view codice) {
    while (!codice.empty() && codice.front() == ' ') codice.remove_prefix(1);
    while (!codice.empty() && codice.back() == ' ') codice.remove_suffix(1);
    if (codice.empty()) return nullptr;
    chiave_.assign(codice);
    for (char& ch : chiave_)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    auto it = mappa_.find(chiave_);
    if (it != mappa_.end()) return it->second;
    // Letters outside ASCII: the program's own upper case.
    if (std::any_of(chiave_.begin(), chiave_.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; })) {
      it = mappa_.find(Maiuscolo(std::string(codice)));
      if (it != mappa_.end()) return it->second;
    }
    return nullptr;
  }

 private:
  std::unordered_map<std::string, ELEM*> mappa_;
  std::string chiave_;
};

// The list of wrong movements as ElencoErroriPnM keeps it, fed with the journal's views.
class ElencoErrori : public ElencoErroriPnM {
 public:
  using ElencoErroriPnM::ElencoErroriPnM;
  void Aggiungi(const Movimento& mv, const char* motivo) {
    RecMovMag m;
    mv.v.Leggi(m);
    ElencoErroriPnM::Aggiungi(m, motivo);
  }
};

// The hourglass and the progress bar of a run, put back however it ends.
class Avanzamento {
 public:
  Avanzamento(TProgressBar* barra, int totale) : barra_(barra) {
    if (Screen) Screen->SetCursor(crHourGlass);
    if (!barra_) return;
    barra_->Min = 0;
    barra_->Max = std::max(totale, 1);
    barra_->Position = 0;
    barra_->Visible = true;
    barra_->Changed();
  }
  ~Avanzamento() {
    if (Screen) Screen->SetCursor(crDefault);
  }
  void Passo() {
    if (barra_) AvanzaBarraProgresso(*barra_, ++passo_);
  }

 private:
  TProgressBar* barra_;
  int passo_ = 0;
};

void AzzeraFigure(ELEM* e) {
  e->QtaAtt = e->TotQta = e->TotCst = 0;
  e->QtaCar = e->ValCar = e->QtaVnd = e->ValVnd = 0;
  e->DtPrimVd = e->DtUltmVd = 0;
}

std::string TestoData(TDateTime d) {
  int a, m, g;
  DecodeDate(d, a, m, g);
  return FormattaData(g, m, a);
}

// The year and the packed end date of a run.
struct Periodo {
  int Anno;
  int32_t Fine;  // the date filter's key
};
Periodo PeriodoDi(const OpzioniInventario& o) {
  if (o.AnnoIntero) return {o.Anno, CompattaData(31, 12, o.Anno)};
  return {AnnoData(o.DataFine), CompattaDaData(o.DataFine)};
}

// "Calcolo: anno 2025 utilizzando "x" "y" aggiornati i campi dei 3/120 articoli ricercati".
std::string RigaLogCalcolo(const OpzioniInventario& o, const Periodo& p, const std::vector<std::string>& voci,
                           const RecArchivio* a) {
  std::string r = "Calcolo:";
  r += o.AnnoIntero ? " anno " + FormattaDueCifre(p.Anno) : " fino al " + TestoData(o.DataFine);
  r += " utilizzando";
  for (const std::string& v : voci) r += " \"" + v + "\"";
  return r + " aggiornati i campi dei " + FormattaArticoliRicercati(a->PE);
}

// Field names with the year or the date; the structure is saved when one changed.
void RinominaCampi(RecArchivio* a, const OpzioniInventario& o, const std::vector<std::pair<int, std::string>>& campi) {
  const std::string suffisso = o.AnnoIntero ? std::to_string(o.Anno) : "al " + TestoData(o.DataFine);
  bool cambiato = false;
  for (const auto& [d, nome] : campi) {
    const int n = TrovaCampoDef(a, d);
    if (!CampoValido(a, n)) continue;
    const std::string nuovo = nome + suffisso;
    if (LeggiNomeCampo(a, n) == nuovo) continue;
    ImpostaNomeCampo(a, n, nuovo);
    cambiato = true;
  }
  if (cambiato) SalvaStrutturaArchivio(a, false, false);
}

// Takes the year off the list of carried years (reread first, so what another station added stays).
void RitiraAnnoRiportato(int anno) {
  CaricaParametriMulti();
  const std::string voce = std::to_string(anno) + "|";
  std::string& l = ParametriMulti.AnniSaldiRiportati;
  for (size_t i = 0; (i = l.find(voce, i)) != std::string::npos; ++i)
    if (i == 0 || l[i - 1] == '|') {
      l.erase(i, voce.size());
      break;
    }
  SalvaParametriMulti();
}

// The movements of a year's file read once, in blocks, each seen in place. False when the file
// cannot be opened.
template <class F>
bool OgniMovimento(int anno, bool quantita, F&& f) {
  TLettorePnotaMag lettore;
  if (!lettore.Apri(anno, quantita)) return false;
  const char* dati = nullptr;
  size_t n = 0;
  while (lettore.Prossimo(dati, n))
    for (size_t i = 0; i < n; ++i) f(Movimento(dati + i * DIM_MOV_MAG));
  return true;
}

// The same, each given with its item (nil when none).
template <class F>
bool PercorriMovimenti(int anno, bool quantita, IndiceCodici& indice, Avanzamento& av, F&& f) {
  return OgniMovimento(anno, quantita, [&](const Movimento& m) {
    f(m, indice.Trova(m.v.CodArt()));
    av.Passo();
  });
}

// Whether a movement's warehouse category is warehouse w of n; w 0: none of them, as a posting
// moves no warehouse for a line whose category is not one.
bool DelMagazzino(int32_t categoria, int w, int n) {
  if (w > 0) return categoria == w;
  return categoria < 1 || categoria > n;
}

// The figures of the selected items from the year's movements: the journal's stock, averages and
// load and sale figures, or (quantita) the plain sum of the current-quantity movements.
void Accumula(RecArchivio* a, const OpzioniInventario& o, const Periodo& p, bool quantita, ElencoErrori& errori,
              Avanzamento& av) {
  for (ELEM* e = a->PElemtr; e; e = e->Psucc)
    if (e->ValidoSel) AzzeraFigure(e);
  const bool prezzoMedio = o.Media == 2;
  const bool perMagazzino = o.Quantita == 3 || o.Quantita == 4;
  IndiceCodici indice(a);
  PercorriMovimenti(p.Anno, quantita, indice, av, [&](const Movimento& m, ELEM* e) {
    if (!e) {
      if (errori.Attivo() && m.v.NumRec() > 0) errori.Aggiungi(m, "nel codice");
      return;
    }
    if (!e->ValidoSel) return;
    const int32_t data = CompattaData(m.Giorno(), m.Mese(), m.Anno());
    if (!o.AnnoIntero && data > p.Fine) return;
    // One warehouse's run counts its own stock only: the average cost and the load and sale
    // figures are the item's, from every warehouse, whichever warehouse is chosen. Warehouse 0
    // is what lines naming no warehouse moved (a number that is not a warehouse moved none).
    const bool altroMagazzino = perMagazzino && !DelMagazzino(m.Magazzino(), o.Magazzino, a->DAT.NumMagazzini);
    if (quantita && altroMagazzino) return;
    const double qta = m.v.Qta();
    if (quantita) {
      if (errori.Attivo()) {
        if (m.Anno() != p.Anno)
          errori.Aggiungi(m, "nella data");
        else if (qta == 0)
          errori.Aggiungi(m, "nella quantità");
      }
      e->QtaAtt += qta;
      return;
    }
    const double prezzo = m.v.Importo(), costo = m.v.Costo();
    if (errori.Attivo()) {
      if (m.Anno() != p.Anno)
        errori.Aggiungi(m, "nella data");
      else if (qta == 0)
        errori.Aggiungi(m, "nella quantità");
      else if (prezzo + costo + m.Sconto() == 0)
        errori.Aggiungi(m, "nel prezzo");
    }
    const int tipo = m.v.TipoMov();
    if (ControllaScarico(tipo)) {
      if (!altroMagazzino) e->QtaAtt -= qta;
      if (prezzoMedio) {
        e->TotQta += qta;
        e->TotCst += qta * prezzo;
      }
      // Sold is what the posting counts as sold: sales to clients, not the parts used in
      // production nor the goods moved to another warehouse.
      if (o.AggiornaAnagrafica && ControllaVendita(tipo)) {
        e->QtaVnd += qta;
        e->ValVnd += qta * prezzo;
        // A line of no quantity (a note's line left at 0) sold nothing: no sale's date, as the
        // posting keeps it.
        if (data > 0 && qta != 0) {
          if (e->DtPrimVd == 0 || data < e->DtPrimVd) e->DtPrimVd = data;
          if (data > e->DtUltmVd) e->DtUltmVd = data;
        }
      }
    } else {
      if (!altroMagazzino) e->QtaAtt += qta;
      if (!prezzoMedio) {
        e->TotQta += qta;
        e->TotCst += qta * costo;
      }
      // Loaded likewise: purchases and loads by hand, not what production or a move brought in.
      if (o.AggiornaAnagrafica && ControllaCarico(tipo)) {
        e->QtaCar += qta;
        e->ValCar += qta * costo;
      }
    }
  });
}

// One warehouse's quantity (items 3 and 4) lives in the fields after "Quantità Attuale" or
// "Quantità Inventario": when they hold something else ("Fornitori", "Costo Medio Inventario")
// the run writes nothing and says which.
bool CampiMagazzinoUtilizzabili(const RecArchivio* a, const OpzioniInventario& o) {
  if ((o.Quantita != 3 && o.Quantita != 4) || a->DAT.NumMagazzini <= 1) return true;
  const int base = o.Quantita == 3 ? kQtaAttuale : kQtaInventario;
  const std::vector<int> errati = CampiMagazzinoNonQuantita(a, a->DAT.NumMagazzini, base);
  if (errati.empty()) return true;
  MostraErrore("I campi dei magazzini dopo \"" + TogliSpazi(LeggiNomeCampoDef(a, base)) + "\" (" +
               NomiCampiMagazzino(a, errati, base) + ") non sono quantità numeriche: nessun campo aggiornato");
  return false;
}

// The delivery notes of a year, dated up to a day, posted to stock and not yet invoiced on that
// day: their goods are in the store ("Quantità Attuale" and its movements) and not yet in the
// journal, which their invoice writes when it comes. A note counts while it is not marked
// invoiced (the mark "Trasferisci nelle Fatture" sets, or the carry's question); a marked note
// counts still when the deferred invoice that names it in its reference lines is dated after the
// day (December's note invoiced in January), or is dated by the day and not yet posted to stock:
// its sale is in no journal until its posting writes it into its own year's, which then asks for
// the carry again. What each moved is read back from the year's
// current-quantity file, where its posting logged every change of stock (kind 0 for a supplier's
// note, 3 for a client's) under the note's number and date.
struct DdtAperto {
  TipoDocumento Tipo = 2;  // 2 the client's note, 6 the supplier's
  int Bollettario = 0;
  int Anno = 0;
  int32_t Numero = 0;      // its progressive
  bool Segnato = false;    // marked invoiced: open by a later invoice
  // Not marked, but named by a deferred invoice posted by the day (one typed by hand): invoiced.
  bool Nominato = false;
  std::string Testo;       // "vendita N. 1 del 20/12/2024 (Cliente 2)"
  // What it moved in the store, by item code (upper case) and warehouse: + in, - out.
  std::map<std::pair<std::string, int32_t>, double> Mosso;
};
struct DdtAperti {
  std::vector<DdtAperto> Note;
  std::vector<std::string> Elenco;
  std::map<std::pair<std::string, int32_t>, double> Quantita;
  // The list and the sums from the notes.
  void Somma() {
    Elenco.clear();
    Quantita.clear();
    for (const DdtAperto& d : Note) {
      Elenco.push_back(d.Testo);
      for (const auto& [chi, q] : d.Mosso) Quantita[chi] += q;
    }
  }
  double Di(const std::string& codice, int32_t magazzino) const {
    double q = 0;
    for (auto it = Quantita.lower_bound({codice, INT32_MIN}); it != Quantita.end() && it->first.first == codice; ++it)
      if (magazzino <= 0 || it->first.second == magazzino) q += it->second;
    return q;
  }
  // What the notes' lines naming none of the n warehouses moved.
  double SenzaMagazzino(const std::string& codice, int n) const {
    double q = 0;
    for (auto it = Quantita.lower_bound({codice, INT32_MIN}); it != Quantita.end() && it->first.first == codice; ++it)
      if (DelMagazzino(it->first.second, 0, n)) q += it->second;
    return q;
  }
};

// The documents of a kind and year in every series (a single-series kind's once), each handed to
// `visita` with its series, number and key, the keys read in one block under the set's shared
// lock; none of a file missing or held at another station. The kind and series are left set to
// the last one looked at.
void VisitaChiaviDocumenti(TipoDocumento tipo, int anno,
                           const std::function<void(int, int32_t, const RecChiaveDoc&)>& visita) {
  std::unordered_set<std::string> visti;
  std::string blocco;
  for (int b = 0; b < NUM_BOLLETTARI; ++b) {
    DocAttivo.TipoDocAttivo = tipo;
    ImpostaBollettario(b);
    DocAttivo.AnnoLavoro = anno;
    const std::string nome = CreaNomeFileDoc("KEY", false);
    if (!visti.insert(nome).second || !FileExists(nome) || BloccaDocumentiLettura()) continue;
    TQorFile f;
    if (f.OpenRead(nome, DIM_CHIAVE_DOC)) {
      const int64_t n = f.Size();
      blocco.clear();
      if (n > 1) {
        blocco.resize(static_cast<size_t>(n - 1) * DIM_CHIAVE_DOC);
        if (!f.ReadAt(1, blocco.data(), n - 1)) blocco.clear();
      }
      TRecBuf r(DIM_CHIAVE_DOC);
      RecChiaveDoc k;
      for (size_t i = 0; i + DIM_CHIAVE_DOC <= blocco.size(); i += DIM_CHIAVE_DOC) {
        std::copy_n(blocco.data() + i, DIM_CHIAVE_DOC, r.Data());
        LeggiChiaveRecord(r, k);
        if (!ChiaveLibera(k)) visita(b, static_cast<int32_t>(i / DIM_CHIAVE_DOC) + 1, k);
      }
      f.Close();
    }
    SbloccaDocumenti();
  }
}

// The keys of the documents `scegli` takes, with their series and numbers.
struct ChiaveSerie {
  int Bollettario;
  int32_t Numero;
  RecChiaveDoc Chiave;
};
std::vector<ChiaveSerie> ChiaviScelte(TipoDocumento tipo, int anno,
                                      const std::function<bool(const RecChiaveDoc&)>& scegli) {
  std::vector<ChiaveSerie> v;
  VisitaChiaviDocumenti(tipo, anno, [&](int b, int32_t n, const RecChiaveDoc& k) {
    if (scegli(k)) v.push_back({b, n, k});
  });
  return v;
}

// A delivery note a deferred invoice names in its reference lines, the invoice dated after the
// day or not yet posted to stock.
struct DdtFatturatoDopo {
  TipoDocumento Tipo;    // of the note
  int32_t Destinatario;  // the invoice's, the note's own
  std::string Nome;      // before " N. ", upper case
  std::string Numero;    // upper case, as written: "01", "01/B", "DF1"
  int32_t Data;          // ChiaveData of the note's date
};

// The notes named by the deferred invoices (sales for kind 2, purchases for kind 6; every series)
// of the recipients given by the notes' kind, from the notes' first year `primo` to the later of
// the next one after `anno` and today's: those dated after `fine`, and those dated by it whose
// stock posting is not made (a transfer's invoice waiting to be posted, or one whose posting was
// cancelled). An invoice whose notes moved no stock (sub-type 11) is left out, as is one made
// with its references in a header answer or none at all: nothing there names its notes whole.
// With entro, the other way: the invoices dated by `fine` and posted to stock, which billed the
// notes they name by then (one typed by hand with its reference line sets no mark on them).
std::vector<DdtFatturatoDopo> DdtFatturatiDopo(int primo, int anno, int32_t fine,
                                              const std::map<TipoDocumento, std::set<int32_t>>& destinatari,
                                              bool entro = false) {
  if (destinatari.empty()) return {};
  std::vector<DdtFatturatoDopo> v;
  // The lines of whatever document is in memory stay as they were.
  const std::vector<RigaConservata> righe = ConservaRighe();
  const RecChiaveDoc chiave = ChiaveDoc;
  const RecTestataDoc testata = TestataDoc;
  for (const auto& [tipoDdt, chi] : destinatari) {
    const TipoDocumento tipo = tipoDdt == 6 ? 5 : 1;
    for (int y = primo; y <= std::max(anno + 1, static_cast<int>(DataOggi.AnnoOggi)); ++y)
      for (const auto& [b, n, k] : ChiaviScelte(tipo, y, [&](const RecChiaveDoc& k) {
             const bool registrata = ControllaBit(k.Aggiornamenti, BIT_MAGAZZINO);
             const bool scelta = entro ? k.DataChiave > 0 && k.DataChiave <= fine && registrata
                                       : k.DataChiave > fine || !registrata;
             return scelta && chi.count(k.CodiceDestinatario) > 0;
           })) {
        DocAttivo.TipoDocAttivo = tipo;
        ImpostaBollettario(b);
        DocAttivo.AnnoLavoro = y;
        DocAttivo.NumDocAttivo = n;
        if (!LeggiDocumento() || TestataDoc.SottoTipo != 10) continue;
        for (const RiferimentoRiga& r : RiferimentiRighe())
          v.push_back({tipoDdt, k.CodiceDestinatario, Maiuscolo(r.Nome), Maiuscolo(r.Numero),
                       ChiaveData(r.Giorno, r.Mese, r.Anno)});
      }
  }
  RimettiRighe(righe);
  ChiaveDoc = chiave;
  TestataDoc = testata;
  return v;
}

// A note posted to stock by the day, found by its key.
struct CandidatoDdt {
  TipoDocumento tipo;
  int bollettario;
  int anno;
  int32_t numero;
  bool fatturato;
  int32_t destinatario, data;
};

// The notes of the candidates of year anno open on the day fine (dopo: the invoices dated after it
// that name notes), added to esito with what each moved, read from that year's current-quantity
// file once.
void CercaDdtApertiAnno(int anno, const std::vector<CandidatoDdt>& candidati,
                        const std::vector<DdtFatturatoDopo>& dopo, const std::vector<DdtFatturatoDopo>& entro,
                        DdtAperti& esito) {
  struct Nota {
    int tipoMov;
    std::vector<std::string> numeri;  // the forms its posting may have written
    int g, m, a;
    size_t indice;                    // in esito.Note
  };
  std::vector<Nota> note;
  const TContestoDocSalvato contesto;
  const RecParametriDocumento parametri = ParametriDocumento;
  for (const TipoDocumento tipo : {TipoDocumento{2}, TipoDocumento{6}}) {
    // A transfer names its notes by the name their kind's settings (first series) give, "DdT"
    // when they give none.
    DocAttivo.TipoDocAttivo = tipo;
    ImpostaBollettario(0);
    LeggiParametriDocumento(CreaNomeFileSysDoc(tipo));
    const std::string nomeTipo = Maiuscolo(TogliSpazi(ParametriDocumento.NomeDocumento));
    int letto = 0;  // the series whose settings are loaded
    for (const CandidatoDdt& c : candidati) {
      if (c.tipo != tipo || c.anno != anno) continue;
      DocAttivo.TipoDocAttivo = tipo;
      ImpostaBollettario(c.bollettario);
      DocAttivo.AnnoLavoro = anno;
      // The posting wrote the number as the series' own settings form it (a supplier's typed
      // text, or the number with its zero), not as whatever window ran last.
      if (c.bollettario != letto) LeggiParametriDocumento(CreaNomeFileSysDoc(tipo));
      letto = c.bollettario;
      DocAttivo.NumDocAttivo = c.numero;
      if (!LeggiTestataDocumento()) continue;
      const RecTestataDoc& t = TestataDoc;
      Nota nota{tipo == 6 ? MovCaricoDifferito : MovVenditaDifferita, {}, t.GiornoDoc, t.MeseDoc, t.AnnoDoc, 0};
      // A note saved under the other setting (the settings changed since) is still found, and
      // named by the form that holds a number.
      std::string numero;
      std::vector<std::string> riferimenti;  // as a transfer names it, with its series or without
      for (const bool alfa : {ParametriDocumento.NumeroAlfanumerico, !ParametriDocumento.NumeroAlfanumerico}) {
        const bool era = ParametriDocumento.NumeroAlfanumerico;
        ParametriDocumento.NumeroAlfanumerico = alfa;
        const std::string forma = FormattaNumeroCompleto();
        const std::string rif = Maiuscolo(TogliTuttiSpazi(LeggiNumeroDocumento()));
        ParametriDocumento.NumeroAlfanumerico = era;
        if (numero.empty()) numero = forma;
        nota.numeri.push_back(Maiuscolo(TogliSpazi(forma.substr(0, std::min<size_t>(forma.size(), 10)))));
        riferimenti.push_back(rif);
        riferimenti.push_back(rif + "/" + LeggiLetteraBollettario());
      }
      const int32_t data = ChiaveData(t.GiornoDoc, t.MeseDoc, t.AnnoDoc);
      const auto nomina = [&](const DdtFatturatoDopo& d) {
        return d.Tipo == tipo && d.Destinatario == ChiaveDoc.CodiceDestinatario && d.Data == data &&
               (d.Nome == nomeTipo || d.Nome == "DDT") &&
               std::find(riferimenti.begin(), riferimenti.end(), d.Numero) != riferimenti.end();
      };
      if (c.fatturato && !std::any_of(dopo.begin(), dopo.end(), nomina)) continue;
      nota.indice = esito.Note.size();
      DdtAperto d;
      d.Tipo = tipo;
      d.Bollettario = c.bollettario;
      d.Anno = anno;
      d.Numero = c.numero;
      d.Segnato = c.fatturato;
      d.Nominato = !c.fatturato && std::any_of(entro.begin(), entro.end(), nomina);
      d.Testo = std::string(tipo == 6 ? "acquisto" : "vendita") + " N. " + numero + " del " +
                FormattaData(t.GiornoDoc, t.MeseDoc, t.AnnoDoc) + " (" + TogliSpazi(t.NomeDestinatario) + ")";
      esito.Note.push_back(std::move(d));
      note.push_back(std::move(nota));
    }
  }
  ParametriDocumento = parametri;
  if (note.empty()) return;
  RecMovMag m;
  OgniMovimento(anno, true, [&](const Movimento& mv) {
    const int tipo = mv.v.TipoMov();
    if (tipo != MovCaricoDifferito && tipo != MovVenditaDifferita) return;
    mv.v.Leggi(m);
    const std::string numero = Maiuscolo(TogliSpazi(m.NumDoc));
    const auto sua = std::find_if(note.begin(), note.end(), [&](const Nota& d) {
      return d.tipoMov == tipo && std::find(d.numeri.begin(), d.numeri.end(), numero) != d.numeri.end() &&
             d.g == m.Giorno && d.m == m.Mese && d.a == m.Anno;
    });
    const std::string codice = Maiuscolo(TogliSpazi(m.CodArt));
    if (sua != note.end() && !codice.empty()) esito.Note[sua->indice].Mosso[{codice, m.CodProd3}] += m.Qta;
  });
}

DdtAperti CercaDdtAperti(int anno, int giorno, int mese) {
  DdtAperti esito;
  const int32_t fine = ChiaveData(giorno, mese, anno);
  // A note of an earlier year still open on the day has its goods in the store and in no year's
  // journal either: every year is looked at while its stock files are there. Each file is read
  // once: the notes' keys of every year first, then the invoices dated after the day for all of
  // them, then the headers and the current-quantity file only of the years with a note to count.
  // The notes not marked invoiced are candidates; the marked ones wait for the later invoices.
  std::vector<CandidatoDdt> candidati, segnati;
  std::vector<int> anni;
  std::map<TipoDocumento, std::set<int32_t>> fatturati;
  // Every look below walks kinds, series, years and numbers: the document in hand is left as it was.
  const TContestoDocSalvato contesto;
  {
    for (int y = anno; y > 0 && (y == anno || FileExists(PercorsoPnotaMag(y, true))); --y) {
      anni.push_back(y);
      for (const TipoDocumento tipo : {TipoDocumento{2}, TipoDocumento{6}})
        VisitaChiaviDocumenti(tipo, y, [&](int b, int32_t n, const RecChiaveDoc& k) {
          if (k.DataChiave <= 0 || k.DataChiave > fine || !ControllaBit(k.Aggiornamenti, BIT_MAGAZZINO)) return;
          (k.Incassato != 0 ? segnati : candidati)
              .push_back({tipo, b, y, n, k.Incassato != 0, k.CodiceDestinatario, k.DataChiave});
          if (k.Incassato != 0) fatturati[tipo].insert(k.CodiceDestinatario);
        });
    }
  }
  const std::vector<DdtFatturatoDopo> dopo = DdtFatturatiDopo(anni.back(), anno, fine, fatturati);
  // The notes nobody marked: a deferred invoice typed by hand may name them by the day.
  std::map<TipoDocumento, std::set<int32_t>> liberi;
  for (const CandidatoDdt& c : candidati)
    if (!c.fatturato) liberi[c.tipo].insert(c.destinatario);
  const std::vector<DdtFatturatoDopo> entro = DdtFatturatiDopo(anni.back(), anno, fine, liberi, true);
  // A marked note is looked at only when a later invoice, or one not posted, names a note of its
  // recipient and date: the others' sales were written by the day.
  if (!dopo.empty()) {
    std::set<std::tuple<TipoDocumento, int32_t, int32_t>> nominati;
    for (const DdtFatturatoDopo& d : dopo) nominati.insert({d.Tipo, d.Destinatario, d.Data});
    for (const CandidatoDdt& c : segnati)
      if (nominati.count({c.tipo, c.destinatario, c.data})) candidati.push_back(c);
  }
  for (const int y : anni)
    if (std::any_of(candidati.begin(), candidati.end(), [y](const CandidatoDdt& c) { return c.anno == y; }))
      CercaDdtApertiAnno(y, candidati, dopo, entro, esito);
  esito.Somma();
  return esito;
}

std::string ElencoDdtAperti(const DdtAperti& d) {
  std::string t;
  for (const std::string& v : d.Elenco) t = UnisciConSeparatore(t, ", ", v);
  return t;
}

// A realignment's own balance movement (kind 2, "DA_RLL").
bool SaldoRiallineamento(const RecMovMag& m) {
  return m.TipoMov == MovCaricoManuale && TogliSpazi(m.NumDoc) == "DA_RLL" &&
         TogliSpazi(m.Nominativo) == "da Riallinea Magazzino";
}

// The opening loads of new items in the journal after a date (net of what a realignment
// cancelled of them), per item code, per day and warehouse, quantity and value; split by whether a
// later realignment's zero (dated on or after their day) already took them in.
struct CaricoDopo {
  double Qta = 0, Valore = 0;
};
using CarichiDopo = std::unordered_map<std::string, std::map<std::pair<int32_t, int32_t>, CaricoDopo>>;
void CarichiInizialiDopo(int anno, int32_t data, CarichiDopo& liberi, CarichiDopo& assorbiti) {
  CarichiDopo tutti;
  int32_t ultimoZero = 0;  // the latest realignment's zero after the date
  RecMovMag m;
  OgniMovimento(anno, false, [&](const Movimento& mv) {
    if (mv.v.TipoMov() != MovCaricoManuale) return;
    const int32_t giorno = CompattaData(mv.Giorno(), mv.Mese(), mv.Anno());
    if (giorno <= data) return;
    mv.v.Leggi(m);
    if (SaldoRiallineamento(m)) ultimoZero = std::max(ultimoZero, giorno);
    const std::string codice = Maiuscolo(TogliSpazi(m.CodArt));
    if (TogliSpazi(m.Nominativo) != kNomeCaricoIniziale || codice.empty()) return;
    CaricoDopo& c = tutti[codice][{giorno, m.CodProd3}];
    c.Qta += m.Qta;
    c.Valore += m.Qta * m.Costo;
  });
  for (const auto& [codice, giorni] : tutti)
    for (const auto& [chiave, c] : giorni) (chiave.first <= ultimoZero ? assorbiti : liberi)[codice][chiave] = c;
}

// What a realignment dated back cancels after its date in the current-quantity file, per item
// code, then per day and warehouse. The changes by hand (kinds 8 to 11: a quantity typed in the
// item window, a quick change, a recalculation) are written there only; the realignment takes the
// stock from the journal, which never had them, so the recalculation would bring them back. (A new
// item's stock, kind 8 there, is also an opening load of the journal, which the realignment
// cancels there too: CarichiInizialiDopo.) The
// movements of an earlier realignment dated later count for what they differ from the journal's,
// so running a realignment again cancels nothing twice.
using RettificheGiorno = std::map<std::pair<int32_t, int32_t>, double>;  // (packed date, warehouse)
std::unordered_map<std::string, RettificheGiorno> RettificheDopo(int anno, int32_t data) {
  std::unordered_map<std::string, RettificheGiorno> r;
  RecMovMag m;
  for (const bool quantita : {true, false})
    OgniMovimento(anno, quantita, [&](const Movimento& mv) {
      const int tipo = mv.v.TipoMov();
      if (tipo != MovCaricoManuale && (!quantita || tipo < MovInsArticolo)) return;
      const int32_t giorno = CompattaData(mv.Giorno(), mv.Mese(), mv.Anno());
      if (giorno <= data) return;
      mv.v.Leggi(m);
      if (tipo == MovCaricoManuale && !SaldoRiallineamento(m)) return;
      const std::string codice = Maiuscolo(TogliSpazi(m.CodArt));
      if (!codice.empty()) r[codice][{giorno, m.CodProd3}] += quantita ? m.Qta : -m.Qta;
    });
  // A new item's stock after the date is also an opening load of the journal: what a later
  // realignment's zero took in of it is the journal's as much as its zero is, and the rest is
  // cancelled in both files (CarichiInizialiDopo), so neither counts here.
  CarichiDopo liberi, assorbiti;
  CarichiInizialiDopo(anno, data, liberi, assorbiti);
  for (const auto& [codice, giorni] : assorbiti)
    for (const auto& [chiave, c] : giorni) r[codice][chiave] -= c.Qta;
  return r;
}


// The years of the notes, as a question or a message names them: "2024", "2023 e 2024".
std::string AnniDdt(const std::vector<const DdtAperto*>& note) {
  std::set<int> anni;
  for (const DdtAperto* d : note) anni.insert(d->Anno);
  std::string t;
  size_t i = 0;
  for (int a : anni) {
    t += (i == 0 ? "" : i + 1 == anni.size() ? " e " : ", ") + std::to_string(a);
    ++i;
  }
  return t;
}

std::vector<const DdtAperto*> PuntatoriNote(const DdtAperti& d) {
  std::vector<const DdtAperto*> v;
  for (const DdtAperto& n : d.Note) v.push_back(&n);
  return v;
}

// The carry's question on the notes it is about to count as open that nobody marked invoiced
// (an invoice typed by hand sets no mark): the user confirms them, or marks those already
// invoiced with the mark a transfer sets (so no later carry counts them again), or stops before
// anything is written. False when stopped.
bool ConfermaDdtAperti(int anno, DdtAperti& ddt) {
  std::vector<size_t> liberi, nominati, restanti;
  for (size_t i = 0; i < ddt.Note.size(); ++i)
    if (!ddt.Note[i].Segnato) {
      liberi.push_back(i);
      (ddt.Note[i].Nominato ? nominati : restanti).push_back(i);
    }
  if (liberi.empty()) return true;
  const std::string chiuso = std::to_string(anno - 1);
  auto elenco = [&](const std::vector<size_t>& quali) {
    std::string t;
    for (size_t i : quali) t = UnisciConSeparatore(t, ", ", ddt.Note[i].Testo);
    return t;
  };
  auto anni = [&](const std::vector<size_t>& quali) {
    std::vector<const DdtAperto*> note;
    for (size_t i : quali) note.push_back(&ddt.Note[i]);
    return AnniDdt(note);
  };
  // "Si", the answer of whoever does not know, is the safe one: a note a deferred invoice of the
  // year names is invoiced, the others still to invoice.
  std::string domanda;
  if (!nominati.empty())
    domanda = "I seguenti DdT del " + anni(nominati) +
              ", movimentati in magazzino e non segnati come fatturati, sono nominati in una fattura differita "
              "registrata entro il 31/12/" + chiuso + ": " + elenco(nominati) +
              ". Vengono segnati come fatturati e non contati. ";
  if (!restanti.empty())
    domanda += "I seguenti DdT del " + anni(restanti) + ", movimentati in magazzino, non sono segnati come fatturati: " +
               elenco(restanti) + ". Vengono contati come ancora da fatturare al 31/12/" + chiuso + ". ";
  const int r = ChiediDomanda(
      "Riporto Saldi Magazzino",
      domanda + "Confermi? (No: indica uno per uno quelli già fatturati; Annulla: nessun saldo riportato, i DdT si "
                "possono segnare come \"Trasferito\" nella loro finestra)",
      false, true);
  if (r == 0) return false;
  std::vector<size_t> fatturati;
  if (r == 1) fatturati = nominati;
  bool tutti = false;
  for (size_t i : r == 1 ? std::vector<size_t>{} : liberi) {
    int risposta = 1;
    if (!tutti)
      risposta = ChiediDomanda("Riporto Saldi Magazzino",
                               "Il DdT " + ddt.Note[i].Testo + " è già stato fatturato entro il 31/12/" + chiuso +
                                   (ddt.Note[i].Nominato ? " (è nominato in una fattura differita)" : "") +
                                   "? (Si: viene segnato come fatturato e non è contato)",
                               true, true);
    if (risposta == 0) return false;
    if (risposta == 3) tutti = true;
    if (risposta != 2) fatturati.push_back(i);
  }
  // The marks written a file set (kind, series and year) at a time, as a transfer writes them.
  std::map<std::tuple<TipoDocumento, int, int>, std::vector<int32_t>> perSet;
  for (size_t i : fatturati) {
    const DdtAperto& d = ddt.Note[i];
    perSet[{d.Tipo, d.Bollettario, d.Anno}].push_back(d.Numero);
  }
  {
    const TContestoDocSalvato contesto;
    for (const auto& [set, numeri] : perSet) {
      DocAttivo.TipoDocAttivo = std::get<0>(set);
      ImpostaBollettario(std::get<1>(set));
      DocAttivo.AnnoLavoro = std::get<2>(set);
      DocAttivo.NumDocAttivo = numeri.front();
      if (!SalvaTestateDocumenti(numeri, [](RecChiaveDoc& k, RecTestataDoc& h) { h.Incassato = k.Incassato = 1; }))
        return false;
    }
  }
  std::vector<DdtAperto> restano;
  for (size_t i = 0; i < ddt.Note.size(); ++i)
    if (std::find(fatturati.begin(), fatturati.end(), i) == fatturati.end()) restano.push_back(std::move(ddt.Note[i]));
  ddt.Note = std::move(restano);
  ddt.Somma();
  return true;
}

}  // namespace

// The carry into one file; ddt, when given, holds the notes open at the end of the year closed,
// found (and, from the window, confirmed) once for both files.
bool RiportaSaldiFileDdt(const OpzioniInventario& o, bool fileQuantita, TProgressBar* barra,
                         std::optional<DdtAperti>* ddtComune);

}  // namespace qoPnMInv


int CampoQuantitaInventario(const RecArchivio* a, int voce, int magazzino) {
  int n = 0;
  switch (voce) {
    case 0: n = TrovaCampoDef(a, qoPnMInv::kQtaInventario); break;
    case 1: n = TrovaCampoDef(a, qoPnMInv::kQtaAttuale); break;
    case 2: n = TrovaCampoDef(a, qoPnMInv::kQtaIniziale); break;
    case 3:
    case 4: {
      const int base = TrovaCampoDef(a, voce == 3 ? qoPnMInv::kQtaAttuale : qoPnMInv::kQtaInventario);
      n = base > 0 ? base + magazzino : 0;
      break;
    }
    default: break;
  }
  return qoPnMInv::CampoValido(a, n) ? n : 0;
}

int CampoMediaInventario(const RecArchivio* a, int voce, bool riporto) {
  const int d = voce == 0 ? qoPnMInv::kCostoInventario : voce == 1 ? qoPnMInv::kCostoMedio : riporto ? qoPnMInv::kCostoUltimo : qoPnMInv::kPrezzoMedio;
  const int n = TrovaCampoDef(a, d);
  return qoPnMInv::CampoValido(a, n) ? n : 0;
}

std::string VoceQuantitaInventario(const RecArchivio* a, int voce, bool riporto, bool conCombo) {
  auto nome = [a](int d) {
    const int n = TrovaCampoDef(a, d);
    const std::string s = qoPnMInv::CampoValido(a, n) ? TogliSpazi(LeggiNomeCampo(a, n)) : "";
    return s.empty() ? std::string("-") : s;
  };
  switch (voce) {
    case 0: return nome(qoPnMInv::kQtaInventario);
    case 1: return nome(qoPnMInv::kQtaAttuale);
    case 2: return nome(qoPnMInv::kQtaIniziale);
    case 3:
      return riporto ? "Q. Attuale dei diversi Magazzini" : conCombo ? "Q. Att..." : "Q. Attuale del Magazzino ...";
    case 4:
      return riporto ? "Q. da Inventario dei diversi Magazzini"
                     : conCombo ? "Q. Inv..." : "Q. da Inventario del Magazzino ...";
    default: return "-";
  }
}

std::string VoceMediaInventario(const RecArchivio* a, int voce, bool riporto) {
  const int d = voce == 0 ? qoPnMInv::kCostoInventario : voce == 1 ? qoPnMInv::kCostoMedio : riporto ? qoPnMInv::kCostoUltimo : qoPnMInv::kPrezzoMedio;
  const int n = TrovaCampoDef(a, d);
  const std::string s = qoPnMInv::CampoValido(a, n) ? TogliSpazi(LeggiNomeCampo(a, n)) : "";
  return s.empty() ? "-" : s;
}

ElencoErroriPnM::ElencoErroriPnM(bool attivo, bool conPrezzo) : attivo_(attivo), prezzo_(conPrezzo) {
  if (!attivo_) return;
  righe_.push_back(FormattaDataStampa() + (prezzo_ ? "REGISTRAZIONI DI PRIMA NOTA ERRATE" : ">>> Movimenti  Errati <<<"));
  righe_.push_back("");
  std::string c = qoPnMInv::Sx("N. PN", 5) + qoPnMInv::Sx("  DATA ", 10) + " " + qoPnMInv::Sx("Codice", 15) + " " + qoPnMInv::Sx("Articolo", 60) + " " + "T" +
                  qoPnMInv::Dx("Quant.", 7) + " ";
  if (prezzo_) c += qoPnMInv::Dx("Prez.Unit", 10) + " ";
  c += qoPnMInv::Sx("DdT/Fat", 10) + " " + " ***ERRORE***";
  righe_.push_back(c);
  righe_.push_back(std::string(137, '_'));
}

void ElencoErroriPnM::Aggiungi(const RecMovMag& m, const char* motivo) {
  std::string r = qoPnMInv::Sx(std::to_string(m.NumRec), 5) + " " + qoPnMInv::Sx(FormattaData(m.Giorno, m.Mese, m.Anno), 10) + " " +
                  qoPnMInv::Sx(m.CodArt, 15) + " " + qoPnMInv::Sx(m.DescrArt, 60) + " " + qoPnMInv::Sx(FormattaInteroVuoto(m.TipoMov), 1) + " " +
                  qoPnMInv::Dx(FormattaNumero(ParametriSys.FormatoQuantita, false, m.Qta), 7) + " ";
  if (prezzo_) r += qoPnMInv::Dx(FormattaNumero(ParametriSys.FormatoImporti, false, LeggiValoreMovimento(m)), 10) + " ";
  r += qoPnMInv::Sx(m.NumDoc, 10) + " " + motivo;
  righe_.push_back(r);
  ++voci_;
}

void ElencoErroriPnM::Mostra(const std::string& caption) const {
  if (!attivo_ || voci_ == 0) return;
  const std::string percorso = CartelleProgramma.CartellaProgramma + kFileErroriPnMInv;
  TQorTextFile f;
  if (!f.Create(percorso)) {
    IOResult();
    return;
  }
  for (const std::string& r : righe_) f.WriteLine(r);
  f.Close();
  IOResult();
  MostraFileTesto(caption, percorso, true, true, true, true);
  DeleteFile(percorso);
}

double VendutoMedioGiornaliero(double venduto, int32_t primaVendita, int32_t dataFine) {
  if (primaVendita <= 0 || dataFine <= 0 || primaVendita > dataFine) return 0;
  // Sales that all fall on the last day span that one day.
  if (primaVendita == dataFine) return venduto;
  const double giorni = std::round(ConvertiDataCompatta(dataFine) - ConvertiDataCompatta(primaVendita));
  return Dividi(venduto, giorni);
}

int FormatoVendutoGiornaliero(double valore, int formatoCampo) {
  const int codice = (valore > 1000 || ParteDecimale(valore) < 0.01) ? 1 : 10;
  return std::max(codice, formatoCampo);
}

void AccumulaMovimentiInventario(const OpzioniInventario& o, bool quantita) {
  if (!ArchArticoli) return;
  qoPnMInv::ElencoErrori errori(false, !quantita);
  qoPnMInv::Avanzamento av(nullptr, 0);
  qoPnMInv::Accumula(ArchArticoli, o, qoPnMInv::PeriodoDi(o), quantita, errori, av);
}

bool CalcolaDatiInventario(const OpzioniInventario& o, bool negato, TProgressBar* barra) {
  RecArchivio* a = ArchArticoli;
  if (!a) return false;
  const int campoQ = CampoQuantitaInventario(a, o.Quantita, o.Magazzino);
  const int campoI = o.QtaIniziale ? TrovaCampoDef(a, qoPnMInv::kQtaIniziale) : campoQ;
  const int campoM = CampoMediaInventario(a, o.Media, false);
  if (!campoQ || !qoPnMInv::CampoValido(a, campoI) || !campoM) {
    MostraErrore("Campo anagrafica articoli non definito");
    return false;
  }
  if (!qoPnMInv::CampiMagazzinoUtilizzabili(a, o)) return false;
  const qoPnMInv::Periodo p = qoPnMInv::PeriodoDi(o);
  // The end of the daily average: today within the current year.
  int32_t fineMedia = p.Fine;
  if (o.AnnoIntero && p.Anno == DataOggi.AnnoOggi)
    fineMedia = CompattaData(DataOggi.GiornoOggi, DataOggi.MeseOggi, DataOggi.AnnoOggi);
  const int32_t movimenti = ContaMovimentiMag(p.Anno, false);
  if (movimenti <= 0 && !ChiediSiNo("Prima nota non trovata. Continuo")) return false;
  qoPnMInv::ElencoErrori errori(o.MostraErrori, true);
  const int selezionati = ContaValidoSel(a->PElemtr);
  qoPnMInv::Avanzamento av(o.Interattivo ? barra : nullptr, movimenti + selezionati);
  qoPnMInv::Accumula(a, o, p, false, errori, av);

  const int campo22 = TrovaCampoDef(a, qoPnMInv::kQtaAttuale);
  const bool registra = o.Interattivo && o.Quantita == 1 && qoPnMInv::CampoValido(a, campo22);
  // The item's running figures (loads, sales, their averages and dates) are today's: a run up to
  // a past date writes the inventory fields only, or the postings since would add to the figures
  // of that date.
  const bool dataPassata =
      !o.AnnoIntero && p.Fine < CompattaData(DataOggi.GiornoOggi, DataOggi.MeseOggi, DataOggi.AnnoOggi);
  const bool anagrafica = o.AggiornaAnagrafica && !dataPassata;
  std::vector<RecMovMag> variazioni;
  const int campoIva = TrovaCampoDef(a, qoPnMInv::kIva);
  const int c37 = TrovaCampoDef(a, qoPnMInv::kVendutoGiorno);
  const int formato37 = qoPnMInv::CampoValido(a, c37) ? a->DatiCampi[static_cast<size_t>(c37)].ARRNM : 0;
  if (!ApriArchivio(a, true, false)) {
    errori.Mostra("Errori in Prima Nota Magazzino");
    return false;
  }
  try {
    std::string testo;
    for (ELEM* e = a->PElemtr; e; e = e->Psucc) {
      if (!e->ValidoSel) continue;
      av.Passo();
      LeggiRecordElemento(a, e, testo);
      if (registra) {
        const int fq = ParametriSys.FormatoQuantita;
        const double prima = LeggiNumeroOZero(qoPnMInv::Campo(a, testo, campo22), fq);
        const double dopo = LeggiNumeroOZero(FormattaNumero(10, true, e->QtaAtt), fq);
        if (NumeroNonZero(dopo - prima))
          variazioni.push_back(MovimentoVariazioneQta(
              MovRicalcolata, DataOggi.GiornoOggi, DataOggi.MeseOggi, DataOggi.AnnoOggi, dopo - prima, prima, dopo,
              qoPnMInv::Campo(a, testo, TrovaCampoDef(a, qoPnMInv::kCodice)), qoPnMInv::Campo(a, testo, TrovaCampoDef(a, qoPnMInv::kDescrizione)),
              qoPnMInv::Campo(a, testo, TrovaCampoDef(a, qoPnMInv::kUnita)), "", "Ricalcolo della Q.tà dalla P.N. Magazzino", 0, 0, 0, 0));
      }
      qoPnMInv::ScriviNumero(a, testo, campoQ, negato ? -e->QtaAtt : e->QtaAtt);
      if (o.QtaIniziale) qoPnMInv::ScriviNumero(a, testo, campoI, e->QtaAtt);
      qoPnMInv::ScriviNumero(a, testo, campoM, Dividi(e->TotCst, e->TotQta));
      if (anagrafica) {
        bool errIva = false;
        const double fattore =
            qoPnMInv::CampoValido(a, campoIva) ? CalcolaFattoreIva(qoPnMInv::Numero(a, testo, campoIva, errIva)) : 1;
        const double fattoreOk = errIva ? 1 : fattore;
        qoPnMInv::ScriviNumero(a, testo, TrovaCampoDef(a, qoPnMInv::kCaricoQta), e->QtaCar);
        qoPnMInv::ScriviNumero(a, testo, TrovaCampoDef(a, qoPnMInv::kCaricoValore), e->ValCar);
        qoPnMInv::ScriviNumero(a, testo, TrovaCampoDef(a, qoPnMInv::kCostoMedio),
                     Dividi(e->ValCar, e->QtaCar) * (ParametriSys.CostiIvaCompresaOk ? fattoreOk : 1));
        qoPnMInv::ScriviNumero(a, testo, TrovaCampoDef(a, qoPnMInv::kVendutoQta), e->QtaVnd);
        qoPnMInv::ScriviNumero(a, testo, TrovaCampoDef(a, qoPnMInv::kVendutoValore), e->ValVnd);
        qoPnMInv::ScriviNumero(a, testo, TrovaCampoDef(a, qoPnMInv::kPrezzoMedio),
                     Dividi(e->ValVnd, e->QtaVnd) * (ParametriSys.PrezziIvaCompresaOk ? fattoreOk : 1));
        int g = 0, m = 0, y = 0;
        if (e->DtPrimVd > 0) ScompattaData(e->DtPrimVd, g, m, y);
        const int c38 = TrovaCampoDef(a, qoPnMInv::kPrimaVendita), c39 = TrovaCampoDef(a, qoPnMInv::kUltimaVendita);
        if (qoPnMInv::CampoValido(a, c38)) ScriviCampo(a, testo, e->DtPrimVd > 0 ? FormattaData(g, m, y) : "", c38);
        if (qoPnMInv::CampoValido(a, c39)) ScriviCampo(a, testo, FormattaDataCompatta(e->DtUltmVd), c39);
        const double giorno = VendutoMedioGiornaliero(e->QtaVnd, e->DtPrimVd, fineMedia);
        qoPnMInv::ScriviNumero(a, testo, c37, giorno, FormatoVendutoGiornaliero(giorno, formato37));
      }
      AggiornaElemento(a, e, testo);
    }
  } catch (...) {
    CHIUDI_ARC_REC(a);
    errori.Mostra("Errori in Prima Nota Magazzino");
    throw;
  }
  CHIUDI_ARC_REC(a);
  if (!variazioni.empty() && ApriPnotaMag(DataOggi.AnnoOggi, false, true)) {
    const bool scritti = AccodaMovimentiMag(variazioni);
    const int codiceIo = scritti ? 0 : IOResult();  // before the close reads it
    ChiudiPnot(DataOggi.AnnoOggi);
    if (!scritti)
      MostraErrore("Variazioni della Quantità Attuale non registrate: il file " +
                   PercorsoPnotaMag(DataOggi.AnnoOggi, true) + " non si può scrivere (Errore IO " +
                   std::to_string(codiceIo) + ")");
  }
  errori.Mostra("Errori in Prima Nota Magazzino");
  // The journal holds a delivery note's goods only once it is invoiced: the notes still open at
  // the period's end are named, their goods being in the store and not in these figures.
  if (o.Interattivo) {
    int g = 31, me = 12, y = p.Anno;
    if (!o.AnnoIntero) ScompattaData(p.Fine, g, me, y);
    const qoPnMInv::DdtAperti ddt = qoPnMInv::CercaDdtAperti(y, g, me);
    if (!ddt.Elenco.empty())
      MostraMessaggio("DdT movimentati in magazzino e non ancora fatturati al " + FormattaData(g, me, y) +
                      ", non contati nella prima nota magazzino: " + qoPnMInv::ElencoDdtAperti(ddt) + ".");
  }
  ScriviLogDoppio(4, kLogCalcoloInventario,
                  qoPnMInv::RigaLogCalcolo(o, p,
                                 {VoceQuantitaInventario(a, o.Quantita, false, true),
                                  VoceMediaInventario(a, o.Media, false)},
                                 a));
  if (o.NomeCampi && o.Quantita == 0) {
    std::vector<std::pair<int, std::string>> campi = {{qoPnMInv::kQtaInventario, "Qtà Inventario "},
                                                      {qoPnMInv::kCostoInventario, "Costo Medio Inv "}};
    if (o.QtaIniziale) campi.push_back({qoPnMInv::kQtaIniziale, "Qtà Iniziale "});
    qoPnMInv::RinominaCampi(a, o, campi);
  }
  if (o.Interattivo)
    MostraMessaggio(o.AggiornaAnagrafica && dataPassata
                        ? "Aggiornamento terminato. Gli altri campi dell'anagrafica non sono stati aggiornati: "
                          "il calcolo è al " + FormattaDataCompatta(p.Fine) +
                          " e quei campi tengono i dati ad oggi"
                        : "Aggiornamento terminato");
  return true;
}

bool RicalcolaQtaDaMovimenti(const OpzioniInventario& o, bool negato, TProgressBar* barra) {
  RecArchivio* a = ArchArticoli;
  if (!a) return false;
  const int campoT = CampoQuantitaInventario(a, o.Quantita, o.Magazzino);
  const int campoI = o.QtaIniziale ? TrovaCampoDef(a, qoPnMInv::kQtaIniziale) : campoT;
  if (!campoT || !qoPnMInv::CampoValido(a, campoI)) {
    MostraErrore("Il campo Quantità dell'anagrafica articoli non è definito");
    return false;
  }
  if (!qoPnMInv::CampiMagazzinoUtilizzabili(a, o)) return false;
  const qoPnMInv::Periodo p = qoPnMInv::PeriodoDi(o);
  const int32_t movimenti = ContaMovimentiMag(p.Anno, true);
  if (movimenti <= 0 && !ChiediSiNo("Movimenti non trovati. Continuo")) return false;
  qoPnMInv::ElencoErrori errori(o.MostraErrori, false);
  const int selezionati = ContaValidoSel(a->PElemtr);
  qoPnMInv::Avanzamento av(o.Interattivo ? barra : nullptr, movimenti + selezionati);
  qoPnMInv::Accumula(a, o, p, true, errori, av);
  if (!ApriArchivio(a, true, false)) return false;
  try {
    std::string testo;
    for (ELEM* e = a->PElemtr; e; e = e->Psucc) {
      if (!e->ValidoSel) continue;
      av.Passo();
      LeggiRecordElemento(a, e, testo);
      qoPnMInv::ScriviNumero(a, testo, campoT, negato ? -e->QtaAtt : e->QtaAtt);
      if (o.QtaIniziale) qoPnMInv::ScriviNumero(a, testo, campoI, e->QtaAtt);
      AggiornaElemento(a, e, testo);
    }
  } catch (...) {
    CHIUDI_ARC_REC(a);
    throw;
  }
  CHIUDI_ARC_REC(a);
  errori.Mostra("Errori nei Movimenti");
  ScriviLogDoppio(8, kLogQtaAttuale,
                  qoPnMInv::RigaLogCalcolo(o, p, {VoceQuantitaInventario(a, o.Quantita, false, true)}, a));
  if (o.NomeCampi && o.Quantita == 0) {
    std::vector<std::pair<int, std::string>> campi = {{qoPnMInv::kQtaInventario, "Qtà Inventario "}};
    if (o.QtaIniziale) campi.push_back({qoPnMInv::kQtaIniziale, "Qtà Iniziale "});
    qoPnMInv::RinominaCampi(a, o, campi);
  }
  if (o.Interattivo) MostraMessaggio("Aggiornamento terminato");
  return true;
}

bool RiportaSaldiFile(const OpzioniInventario& o, bool fileQuantita, TProgressBar* barra) {
  return qoPnMInv::RiportaSaldiFileDdt(o, fileQuantita, barra, nullptr);
}

bool qoPnMInv::RiportaSaldiFileDdt(const OpzioniInventario& o, bool fileQuantita, TProgressBar* barra,
                                   std::optional<DdtAperti>* ddtComune) {
  RecArchivio* a = ArchArticoli;
  if (!a) return false;
  const int anno = o.Anno;
  // The year is listed at once, so another station sees it while this one carries; a carry that
  // then writes nothing takes it off again, or the next attempt would warn of a carry never made.
  bool elencato = false;
  if (!fileQuantita && o.Interattivo) {
    CaricaParametriMulti();
    if (AnnoInElencoRiportati(ParametriMulti.AnniSaldiRiportati, anno)) {
      if (!ChiediSiNo("Attenzione Saldi già riportati. Confermi Riporto Saldi Magazzino")) return false;
    } else {
      ParametriMulti.AnniSaldiRiportati += std::to_string(anno) + "|";
      SalvaParametriMulti();
      elencato = true;
    }
  }
  auto fallito = [&] {
    if (elencato) qoPnMInv::RitiraAnnoRiportato(anno);
    return false;
  };
  const int dq = (o.Quantita == 0 || o.Quantita == 4) ? qoPnMInv::kQtaInventario : (o.Quantita == 2 ? qoPnMInv::kQtaIniziale : qoPnMInv::kQtaAttuale);
  const int campoQ = TrovaCampoDef(a, dq);
  const int campoC = fileQuantita ? campoQ : CampoMediaInventario(a, o.Media, true);
  const int campoCod = TrovaCampoDef(a, qoPnMInv::kCodice), campoDes = TrovaCampoDef(a, qoPnMInv::kDescrizione);
  const std::pair<int, const char*> richiesti[] = {
      {campoQ, "Quantità"}, {campoC, "Costo"}, {campoCod, "Codice"}, {campoDes, "Descrizione"}};
  for (const auto& [n, nome] : richiesti)
    if (!qoPnMInv::CampoValido(a, n)) {
      MostraErrore(std::string("Campo anagrafica articoli") + " \"" + nome + "\"" + " non definito");
      return fallito();
    }
  if (!qoPnMInv::CampiMagazzinoUtilizzabili(a, o)) return fallito();
  const bool perMagazzino = (o.Quantita == 3 || o.Quantita == 4) && a->DAT.NumMagazzini > 1;
  const int giorno = o.Riallineamento ? DataOggi.GiornoOggi : 1, mese = o.Riallineamento ? DataOggi.MeseOggi : 1;
  bool errore = false;
  std::vector<RecMovMag> saldi;
  const int campoUn = TrovaCampoDef(a, qoPnMInv::kUnita);
  const int cA = TrovaCampoDef(a, qoPnMInv::kCatA), cB = TrovaCampoDef(a, qoPnMInv::kCatB), cM = TrovaCampoDef(a, qoPnMInv::kCatMerc),
            cC = TrovaCampoDef(a, qoPnMInv::kCatC);
  auto categoria = [&](const std::string& testo, int n) {
    if (!qoPnMInv::CampoValido(a, n)) return 0;
    return static_cast<int32_t>(Round(LeggiNumero(qoPnMInv::Campo(a, testo, n), 0, errore)));
  };
  auto movimento = [&](const std::string& testo, int g, int me, double qta, double costo,
                       int32_t magazzino) -> RecMovMag& {
    RecMovMag m = MovimentoCaricoManuale(g, me, anno, qta, fileQuantita ? qta : costo, qoPnMInv::Campo(a, testo, campoCod),
                                         qoPnMInv::Campo(a, testo, campoDes), qoPnMInv::Campo(a, testo, campoUn),
                                         o.Riallineamento ? "DA_RLL" : "DA_INV",
                                         o.Riallineamento ? "da Riallinea Magazzino" : "da inventario");
    m.CodProd1 = categoria(testo, cA);
    m.CodProd2 = categoria(testo, cB);
    m.CodProd0 = categoria(testo, cM);
    m.CodProd3 = magazzino > 0 ? magazzino : categoria(testo, cC);
    saldi.push_back(std::move(m));
    return saldi.back();
  };
  // Last year's delivery notes posted to stock and not yet invoiced on 31 December (those invoiced
  // since included): their goods are in the store and not in last year's journal; their invoice
  // writes them into this year's. Whichever quantity is carried, the
  // current-quantity file counts them and the journal does not: the store's quantities ("Quantità
  // Attuale", item 1 or 3) lose them in the journal, the journal's (inventory, initial) gain them
  // in the current-quantity file.
  const bool quantitaNegozio = o.Quantita == 1 || o.Quantita == 3;
  const bool conDdt = !o.Riallineamento && fileQuantita != quantitaNegozio;
  qoPnMInv::DdtAperti ddt;
  if (ddtComune && !o.Riallineamento) {
    // Found before the first file is written, and asked about from the window.
    if (!ddtComune->has_value()) {
      *ddtComune = qoPnMInv::CercaDdtAperti(anno - 1, 31, 12);
      if (o.Interattivo && !qoPnMInv::ConfermaDdtAperti(anno, **ddtComune)) return fallito();
    }
    if (conDdt) ddt = **ddtComune;
  } else if (conDdt) {
    ddt = qoPnMInv::CercaDdtAperti(anno - 1, 31, 12);
  }
  const double segnoDdt = fileQuantita ? 1 : -1;
  // One balance: nothing for zero, nor for a negative quantity unless asked.
  auto saldo = [&](const std::string& testo, const std::string& codice, int campo, double costo, int32_t magazzino) {
    double qta = qoPnMInv::Numero(a, testo, campo, errore);
    if (conDdt) qta += segnoDdt * ddt.Di(codice, magazzino);
    if (NumeroZero(qta) || (qta < 0 && !o.Negative)) return;
    movimento(testo, giorno, mese, qta, costo, magazzino);
  };
  // Per warehouse, what lines naming no warehouse moved is carried too, under no warehouse, so
  // that the carry loses nothing of the item's stock: of the current quantities, "Quantità
  // Attuale" less the warehouses' own; of the inventory, the year before's journal stock under no
  // warehouse, as its inventory was computed.
  const int nMag = a->DAT.NumMagazzini;
  if (perMagazzino && o.Quantita == 4) {
    OpzioniInventario senza;
    senza.Quantita = 4;
    senza.Magazzino = 0;
    senza.AnnoIntero = true;
    senza.Anno = anno - 1;
    AccumulaMovimentiInventario(senza, false);
  }
  auto senzaMagazzino = [&](ELEM* e, const std::string& testo, const std::string& codice, double costo) {
    double qta = 0;
    if (o.Quantita == 4) {
      qta = e->QtaAtt;
    } else {
      qta = qoPnMInv::Numero(a, testo, campoQ, errore);
      for (int i = 1; i <= nMag; ++i)
        if (qoPnMInv::CampoValido(a, campoQ + i)) qta -= qoPnMInv::Numero(a, testo, campoQ + i, errore);
    }
    if (conDdt) qta += segnoDdt * ddt.SenzaMagazzino(codice, nMag);
    if (NumeroZero(qta) || (qta < 0 && !o.Negative)) return;
    movimento(testo, giorno, mese, qta, costo, 0).CodProd3 = 0;
  };
  // A realignment zeroes the current-quantity file at its date and cancels what was changed by
  // hand since, on the day it was changed, so the file follows the journal from that date on.
  std::unordered_map<std::string, qoPnMInv::RettificheGiorno> rettifiche;
  if (fileQuantita && o.Riallineamento) rettifiche = qoPnMInv::RettificheDopo(anno, CompattaData(giorno, mese, anno));
  qoPnMInv::CarichiDopo caricati, assorbiti;
  if (!fileQuantita && o.Riallineamento)
    qoPnMInv::CarichiInizialiDopo(anno, CompattaData(giorno, mese, anno), caricati, assorbiti);
  // In the journal: each such load cancelled on its own day at its own cost, under the opening
  // load's name, so a realignment made again sees it cancelled.
  auto annullaCarichi = [&](const std::string& testo, const std::string& codice) {
    const auto it = caricati.find(codice);
    if (it == caricati.end()) return;
    for (const auto& [chiave, c] : it->second) {
      if (NumeroZero(c.Qta)) continue;
      int g = 0, me = 0, y = 0;
      ScompattaData(chiave.first, g, me, y);
      RecMovMag& m = movimento(testo, g, me, -c.Qta, Dividi(c.Valore, c.Qta), chiave.second);
      m.Anno = static_cast<uint16_t>(y);
      m.CodProd3 = chiave.second;
      m.Nominativo = kNomeCaricoIniziale;
    }
    caricati.erase(it);
  };
  auto rettifica = [&](const std::string& testo, const std::string& codice) {
    const auto it = rettifiche.find(codice);
    if (it == rettifiche.end()) return;
    for (const auto& [chiave, qta] : it->second) {
      if (NumeroZero(qta)) continue;
      int g = 0, me = 0, y = 0;
      ScompattaData(chiave.first, g, me, y);
      RecMovMag& m = movimento(testo, g, me, -qta, 0, chiave.second);
      m.Anno = static_cast<uint16_t>(y);
      m.CodProd3 = chiave.second;  // the warehouse of what it cancels, none for a change by hand
    }
    rettifiche.erase(it);  // an item listed twice cancels once
  };
  if (!ApriPnotaMag(anno, false, fileQuantita)) {
    IOResult();
    MostraErrore("Non si riesce ad accedere all’archivio di prima nota");
    return fallito();
  }
  bool scritti = false;
  int codiceIo = 0;
  std::unordered_set<std::string> riportati;  // the codes of the items carried now
  try {
    qoPnMInv::Avanzamento av(o.Interattivo ? barra : nullptr, ContaValidoSel(a->PElemtr));
    std::string testo;
    for (ELEM* e = a->PElemtr; e; e = e->Psucc) {
      if (!e->ValidoSel) continue;
      av.Passo();
      LeggiTestoElemento(a, e, testo);
      const std::string codice = Maiuscolo(TogliSpazi(qoPnMInv::Campo(a, testo, campoCod).substr(0, 15)));
      riportati.insert(codice);
      const double costo = fileQuantita ? 0 : qoPnMInv::Numero(a, testo, campoC, errore);
      if (perMagazzino) {
        for (int i = 1; i <= nMag; ++i)
          saldo(testo, codice, qoPnMInv::CampoValido(a, campoQ + i) ? campoQ + i : 0, costo, i);
        senzaMagazzino(e, testo, codice, costo);
      } else
        saldo(testo, codice, campoQ, costo, 0);
      rettifica(testo, codice);
      annullaCarichi(testo, codice);
    }
    // A carry made again replaces the earlier carry's own balances of the items carried now
    // (every warehouse's and none's: either way a carry takes the item's whole stock), never
    // adding to them; other items, realignments and users' postings stay.
    std::function<bool(const TVistaMovMag&)> togli;
    if (!o.Riallineamento)
      togli = [&](const TVistaMovMag& v) {
        if (v.TipoMov() != MovCaricoManuale) return false;
        RecMovMag m;
        v.Leggi(m);
        if (TogliSpazi(m.NumDoc) != "DA_INV" || TogliSpazi(m.Nominativo) != "da inventario" || m.Giorno != 1 ||
            m.Mese != 1 || m.Anno != anno)
          return false;
        return riportati.count(Maiuscolo(TogliSpazi(m.CodArt))) > 0;
      };
    scritti = AccodaMovimentiMag(saldi, togli);
    if (!scritti) codiceIo = IOResult();  // before the close reads it
  } catch (...) {
    ChiudiPnot(anno);
    if (elencato) qoPnMInv::RitiraAnnoRiportato(anno);
    throw;
  }
  ChiudiPnot(anno);
  if (!scritti) {
    MostraErrore("Saldi non riportati: il file " + PercorsoPnotaMag(anno, fileQuantita) +
                 " non si può scrivere (Errore IO " + std::to_string(codiceIo) + ") ed è rimasto com'era");
    return fallito();
  }
  if (!fileQuantita) {
    std::string r = "Riporto i Saldi: anno " + std::to_string(anno) + " utilizzando";
    r += " \"" + VoceQuantitaInventario(a, o.Quantita, true, false) + "\"";
    r += " \"" + VoceMediaInventario(a, o.Media, true) + "\"";
    if (errore) r += " >>>Errore nei dati numerici<<<";
    ScriviLogDoppio(4, kLogSaldiMagazzino, r + " dei " + FormattaArticoliRicercati(a->PE));
  }
  if (conDdt && !ddt.Elenco.empty() && o.Interattivo)
    MostraMessaggio("DdT del " + qoPnMInv::AnniDdt(qoPnMInv::PuntatoriNote(ddt)) +
                    " movimentati in magazzino e non ancora fatturati al 31/12/" +
                    std::to_string(anno - 1) + ": " + qoPnMInv::ElencoDdtAperti(ddt) +
                    ". Le loro quantità sono riportate nei movimenti della \"Quantità Attuale\" del " +
                    std::to_string(anno) + " e non nella prima nota magazzino, dove entrano con le loro fatture.");
  SegnalaDatiErrati(errore, "");
  if (fileQuantita && o.Interattivo) MostraMessaggio("Aggiornamento terminato");
  return true;
}

bool RiportaSaldiMagazzino(const OpzioniInventario& o, TProgressBar* barra) {
  std::optional<qoPnMInv::DdtAperti> ddt;
  if (!qoPnMInv::RiportaSaldiFileDdt(o, false, barra, &ddt)) return false;
  return qoPnMInv::RiportaSaldiFileDdt(o, true, barra, &ddt);
}
