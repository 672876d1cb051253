/*
 * Groups warehouse journal movements into the shared result table and lays the outcome out in a
 * grid. EseguiAnalisiMagazzino checks the request first, then reads the year files into
 * StatoAnalisiMag.Lista through CaricaMovimentiMagazzino, and Accumula adds the listed movements
 * to TabellaAnalisi. A listed movement remembers the slot it went to, so code that shifts the
 * table's rows has to shift those slots and the cost sums too. MostraRisultatiMag and
 * ValoriAnniMag work from what the last run left in the list, the table and
 * StatoAnalisiMag.Ultima, so they belong after a successful analysis.
 */
#include "statistics/qoStatMag.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "archive/qoParSys.h"
#include "archive/qoglArtDoc.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoServizi.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "masterdata/qoCateg.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Grids.h"
#include "statistics/qoListaCategorie.h"
#include "statistics/qoVarVend.h"

RecStatoAnalisiMag StatoAnalisiMag;

void AzzeraStatoAnalisiMag() { StatoAnalisiMag = {}; }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoAnalisiMag);

namespace qoStatMag {
namespace {

// Same order as Selezione.Categorie: the index of a group whose list can't be read picks its name
// for the error message.
constexpr const char* kGruppi[7] = {"categoria A dei clienti", "categoria B dei clienti", "categoria C dei clienti",
                                    "categoria A dei prodotti", "categoria B dei prodotti",
                                    "Cat. C o Magazzino", "Cat. Merceologica"};

// Appends the text trimmed and upper-cased (as TogliSpazi and Maiuscolo).
void AccodaMaiuscolo(std::string& k, const std::string& t) {
  // Spaces and control bytes go from both ends; a blank text ends with a equal to b and appends
  // nothing. The unsigned cast matters: as signed chars, accented letters would be negative and be
  // trimmed like blanks.
  size_t a = 0, b = t.size();
  while (a < b && static_cast<unsigned char>(t[a]) <= ' ') ++a;
  while (b > a && static_cast<unsigned char>(t[b - 1]) <= ' ') --b;
  // The upper case of every byte looked up at once: the key is built for each movement read.
  static const std::array<char, 256> maiuscole = [] {
    std::array<char, 256> m{};
    for (int c = 0; c < 256; ++c) m[static_cast<size_t>(c)] = MaiuscoloCarattere(static_cast<char>(c));
    return m;
  }();
  const size_t inizio = k.size();
  k.resize(inizio + (b - a));
  for (size_t i = a; i < b; ++i) k[inizio + i - a] = maiuscole[static_cast<unsigned char>(t[i])];
}

// The client key into k, built in place: one buffer serves the whole reading.
void ChiaveCliente(const RecMovMag& m, std::string& k) {
  k.clear();
  AccodaMaiuscolo(k, m.Nominativo);
  // The separator keeps different pairs apart: "AB" with "C" gives "AB*C", "A" with "BC" gives
  // "A*BC".
  k += '*';
  AccodaMaiuscolo(k, m.Citta);
  // Clients whose keys agree in the first 71 bytes count as one client.
  if (k.size() > 71) k.resize(71);
}

// Category kind and number of the groupings 12 to 18.
void CategoriaRaggruppamento(int g, const RecMovMag& m, int& tipo, int& numero) {
  // The grouping numbers don't follow the category kinds: 12 is the third client category, kind 2,
  // while 13 and 14 are kinds 0 and 1. The default takes 18 and whatever other number arrives.
  switch (g) {
    case 12: tipo = 2, numero = m.CodCli3; break;
    case 13: tipo = 0, numero = m.CodCli1; break;
    case 14: tipo = 1, numero = m.CodCli2; break;
    case 15: tipo = 3, numero = m.CodProd1; break;
    case 16: tipo = 4, numero = m.CodProd2; break;
    case 17: tipo = 5, numero = m.CodProd3; break;
    default: tipo = 6, numero = m.CodProd0; break;
  }
}

// The key text of the text groupings, before trimming and upper-casing: the movement's own
// field, or the category text built into `spazio`.
const std::string& TestoChiave(int g, const RecMovMag& m, bool codice, std::string& spazio) {
  switch (g) {
    case 1: return m.Citta;
    case 2: return m.Prov;
    case 3: return m.Zona;
    case 19: return m.Nominativo;
    case 20: return m.CodArt;
    case 21: return m.DescrArt;
    default: {
      int tipo = 0, n = 0;
      CategoriaRaggruppamento(g, m, tipo, n);
      // A number outside 1 to kMaxCategorie has no name and gives an empty text, which Accumula
      // files under "- ALTRO". The returned reference may point into `spazio`, so it holds only
      // until the next call with the same buffer.
      if (n < 1 || n > kMaxCategorie) spazio.clear();
      else spazio = codice ? FormattaCategoriaNumeroNome(tipo, n, 0) : LeggiNomeCategoria(tipo, n, 1);
      return spazio;
    }
  }
}

// The numbers the category selections and the period slots read, without the texts.
REC_PNOT Numeri(const RecMovMag& m) {
  REC_PNOT r;
  r.PNG = m.Giorno, r.PNM = m.Mese, r.PNA = m.Anno;
  r.PnCodProd1 = m.CodProd1, r.PnCodProd2 = m.CodProd2, r.PnCodProd3 = m.CodProd3, r.PnCodProd0 = m.CodProd0;
  r.PnCodCli1 = m.CodCli1, r.PnCodCli2 = m.CodCli2, r.PnCodCli3 = m.CodCli3;
  r.PnNuovoCli = m.NuovoCli != 0;
  return r;
}

bool FiltriTestoAttivi(const ParametriFatturato& s) {
  for (const FiltroTestoFatturato& f : s.Filtri)
    if (f.Attivo) return true;
  return false;
}

// The slots of the text keys: the labels already in the table (adding to a previous analysis)
// and the first blank slot, so that each movement finds its slot at once.
class IndiceChiavi {
 public:
  IndiceChiavi() {
    // Should two slots carry the same label, emplace keeps the first, so later values go to the
    // lower slot.
    for (int i = 1; i <= MAX_VOCI_ANALISI; ++i) {
      const std::string& e = TabellaAnalisi.Voci[i].Etichetta;
      if (!TestoVuoto(e)) slot_.emplace(e, i);
    }
  }
  // The key's slot, labelled; 0 when every slot is taken by other keys (told once).
  int Slot(const std::string& chiave) {
    // Known keys are found by hash. For a new one libero_ moves forward past labelled slots and
    // doesn't go back, as no slot is freed while grouping, so the whole run scans the table once
    // at most.
    const auto it = slot_.find(chiave);
    if (it != slot_.end()) return it->second;
    while (libero_ <= MAX_VOCI_ANALISI && !TestoVuoto(TabellaAnalisi.Voci[libero_].Etichetta)) ++libero_;
    if (libero_ > MAX_VOCI_ANALISI) {
      AccumulaChiaveAnalisi(chiave, 0);  // the once-only message
      return 0;
    }
    TabellaAnalisi.Voci[libero_].Etichetta = chiave;
    slot_.emplace(chiave, libero_);
    return libero_;
  }

 private:
  std::unordered_map<std::string, int> slot_;
  int libero_ = 1;
};

// AccumulaAnalisiMag.
void Accumula(const ParametriAnalisiMag& p, const std::array<std::vector<int>, 7>& liste) {
  RecStatoAnalisiMag& st = StatoAnalisiMag;
  const int g = p.Raggruppamento;
  const bool periodo = RaggruppamentoPeriodoMag(g);
  const bool ricarico = p.Misura == maRicarico;
  IndiceChiavi indice;
  std::string ultimoGrezzo, spazio;
  int ultimoSlot = 0;
  PerOgniMovimentoMag(st.Lista, [&](RecMovAnalisiMag& n) {
    // Cleared first, so that a movement left out by one of the returns below stays out of the
    // per-year columns as well.
    n.Slot = 0;
    // For the client count the measure value is 1, and only the movement flagged as first of its
    // client key may add it: a client with five movements adds at most 1, not 5.
    if (p.Misura == maClienti && !n.PrimoCliente) return;
    const RecMovMag& m = n.Mov;
    const REC_PNOT r = Numeri(m);
    if (!CategorieAccettano(r, p.Selezione, liste)) return;
    double v = ValoreMisuraMag(m, p.Misura);
    if (p.Sottrai) v = -v;
    int slot;
    if (periodo) {
      slot = SlotPeriodoAnalisi(g, r, p.MeseDa, p.AnnoDa);
      if (slot < 1 || slot > MAX_VOCI_ANALISI) {
        AccumulaPeriodoAnalisi(slot, "", v);  // told once, left out
        return;
      }
      VoceAnalisi& voce = TabellaAnalisi.Voci[slot];
      // The first movement to reach a period names it; periods without movements keep an empty
      // label.
      if (voce.Etichetta.empty()) voce.Etichetta = EtichettaPeriodoAnalisi(g, r, p.Anno4);
      voce.Valore += v;
    } else {
      // Movements of one client follow each other: the same text finds the same slot.
      const std::string& grezzo = TestoChiave(g, m, p.EtichetteCodice, spazio);
      if (p.DivisiPerAnno) {
        // The year span decides how many year columns the grid gets. It is kept for the text
        // groupings alone, since the split is switched off for periods.
        st.AnnoMinimo = std::min<int>(st.AnnoMinimo, m.Anno);
        st.AnnoMassimo = std::max<int>(st.AnnoMassimo, m.Anno);
      }
      // The raw texts are compared, which saves trimming, upper-casing and the lookup.
      // ultimoGrezzo has to be a copy, because `spazio` is rewritten for the next movement. A slot
      // of 0 is not reused: the key is looked up again.
      if (ultimoSlot > 0 && grezzo == ultimoGrezzo) {
        slot = ultimoSlot;
      } else {
        std::string k = TogliSpazi(grezzo);
        k = k.empty() ? "- ALTRO" : Maiuscolo(k);
        slot = indice.Slot(k);
        ultimoGrezzo = grezzo;
        ultimoSlot = slot;
      }
      if (slot == 0) return;
      TabellaAnalisi.Voci[slot].Valore += v;
    }
    n.Slot = slot;
    // A markup can't be added up movement by movement, so revenue goes to the table and cost to
    // Costi, and the ratio is taken when shown. Costs 100 and 200 with revenues 150 and 220 give
    // (370 - 300) x 100 / 300 = 23.33, not the 30 that averaging 50 and 10 would give.
    if (ricarico) {
      st.Costi[slot] += m.Qta * m.Costo;
      st.CostoTotale += m.Qta * m.Costo;
    }
  });
}

// TogliVociInizialiMag: the table's leading empty slots go, the cost sums with them.
void TogliVociIniziali() {
  const int tolte = TogliRigheIniziali();
  if (tolte <= 0) return;
  RecStatoAnalisiMag& st = StatoAnalisiMag;
  st.RigheTolte += tolte;
  // With 2 rows dropped, the cost of slot 3 moves to slot 1 and the last two become 0. Going
  // upwards is required, as each source lies above its target and must be read before it is
  // overwritten.
  for (int i = 1; i <= MAX_VOCI_ANALISI; ++i) st.Costi[i] = i + tolte <= MAX_VOCI_ANALISI ? st.Costi[i + tolte] : 0;
  // The movements follow their rows: slot 5 becomes 3 after 2 dropped rows, and a slot within the
  // dropped ones becomes 0.
  PerOgniMovimentoMag(st.Lista, [&](RecMovAnalisiMag& n) { n.Slot = n.Slot > tolte ? n.Slot - tolte : 0; });
}

}  // namespace
}  // namespace qoStatMag

std::string NomeRaggruppamentoMag(int g, bool acquisti) {
  static const char* const k[] = {"Città", "Provincia", "Zona", "Totali x Mese", "gg Settimana", "Quindicina", "Mese",
                                  "Trimestre", "Semestre", "Anno", "Nuovi/Abituali"};
  // An unknown number is treated as 7, "Mese", the same fallback EseguiAnalisiMagazzino applies.
  if (g < 1 || g > RAGGRUPPAMENTI_MAG) g = 7;
  if (g <= 11) return k[g - 1];
  if (g <= 18) {
    int tipo = 0, n = 0;
    // Only the kind is wanted here, so an empty movement will do.
    qoStatMag::CategoriaRaggruppamento(g, RecMovMag{}, tipo, n);
    return LeggiTitoloCategoria(tipo);
  }
  if (g == 19) return acquisti ? "Fornitori" : "Clienti";
  return g == 20 ? "Cod. Articoli" : "Descr. Articoli";
}

std::string VoceRaggruppamentoMag(int g, bool acquisti) { return FormattaDueCifre(g) + " " + NomeRaggruppamentoMag(g, acquisti); }

bool RaggruppamentoPeriodoMag(int g) { return g >= 4 && g <= 11; }

std::string IntestazioneMisuraMag(int misura) {
  static const char* const k[] = {"Quantità", "Importo", "Costo", "Utile", "% Ricarico", "N. Clienti", "N. vendite"};
  return k[misura >= 0 && misura <= maVendite ? misura : maPrezzo];
}

// Cost 80 and revenue 100 give 20 x 100 / 80 = 25.
double CalcolaRicarico(double costo, double ricavo) { return Dividi((ricavo - costo) * 100, costo); }

bool MovimentoMagIncluso(const RecMovMag& m, const ParametriAnalisiMag& p) {
  // Kinds above 7 have no box and pass; the comparison also keeps the index inside the eight
  // elements of Tipi.
  if (m.TipoMov <= 7 && !p.Tipi[m.TipoMov]) return false;
  return !qoStatMag::FiltriTestoAttivi(p.Selezione) || FiltriTestoAccettano(RecordMovimentoVariazione(m), p.Selezione);
}

double ValoreMisuraMag(const RecMovMag& m, int misura) {
  // Importo and Costo are per unit. Quantity 3, price 10 and cost 6 give amount 30, cost 18 and
  // profit 12. The default also serves the markup, whose revenue is the amount.
  switch (misura) {
    case maQuantita: return m.Qta;
    case maCosto: return m.Qta * m.Costo;
    case maUtile: return (m.Importo - m.Costo) * m.Qta;
    case maClienti:
    case maVendite: return 1;
    default: return m.Qta * m.Importo;
  }
}

void AggiungiMovimentoAnalisiMag(const RecMovMag& m) {
  RecStatoAnalisiMag& st = StatoAnalisiMag;
  ++st.Movimenti;
  if (!NumeroNonZero(m.Qta) && !NumeroNonZero(m.Importo) && !NumeroNonZero(m.Costo)) return;
  static std::string chiave;
  qoStatMag::ChiaveCliente(m, chiave);
  ListaMovimentiMag& l = st.Lista;
  bool primo = false;
  std::vector<int32_t>& posti = l.Posti(chiave, [] { return chiave; }, primo);
  if (primo) ++st.Clienti;
  RecMovAnalisiMag& n = l.Aggiungi(posti);
  n.Mov = m;
  n.PrimoCliente = primo;
}

void CaricaMovimentiMagazzino(const ParametriAnalisiMag& p) {
  RecStatoAnalisiMag& st = StatoAnalisiMag;
  // The counters restart per folder but the list doesn't, so after a second folder Clienti counts
  // the clients that the first one had not already listed.
  st.Movimenti = st.Clienti = 0;
  const ParametriFatturato& s = p.Selezione;
  // The yearly window compares day and month alone: window and movements are both given the year
  // 2000.
  const int32_t per1 = ChiaveData(s.GiornoPer1, s.MesePer1, 2000), per2 = ChiaveData(s.GiornoPer2, s.MesePer2, 2000);
  // One place for every movement of the years, taken at once: growing year by year would move
  // the movements already read and touch fresh memory for each copy.
  int64_t record = 0;
  // File size over record size gives an upper bound, as the filters may drop records; max keeps a
  // negative size from lowering the sum.
  for (int y = p.AnnoDa; y <= p.AnnoA; ++y) record += std::max<int64_t>(0, FileSize(PercorsoPnotaMag(y, false)) / DIM_MOV_MAG);
  st.Lista.Nodi.reserve(st.Lista.Nodi.size() + static_cast<size_t>(record));
  RecMovMag m;
  for (int y = p.AnnoDa; y <= p.AnnoA; ++y) {
    AggiornaTestoAttesa("Elaboro anno " + std::to_string(y) + " - " + Cartelle.CartellaPnotaMag);
    // From 15/3/2022 to 10/2/2024, the 2022 file is read from 15/3 to 31/12, 2023 whole and 2024
    // from 1/1 to 10/2. A movement dated outside its file's year fails these bounds.
    const int32_t basso = y == p.AnnoDa ? ChiaveData(p.GiornoDa, p.MeseDa, y) : ChiaveData(1, 1, y);
    const int32_t alto = y == p.AnnoA ? ChiaveData(p.GiornoA, p.MeseA, y) : ChiaveData(31, 12, y);
    TLettorePnotaMag l;
    if (!l.Apri(y, false)) {
      MostraErrore("File Prima Nota anno " + FormattaDueCifre(y) + " non trovato");
      // A missing year is reported and the remaining years are still read.
      continue;
    }
    const char* dati = nullptr;
    size_t n = 0;
    while (l.Prossimo(dati, n))
      for (size_t i = 0; i < n; ++i) {
        TVistaMovMag(dati + i * DIM_MOV_MAG).Leggi(m);
        if (!MovimentoMagIncluso(m, p)) continue;
        // The yearly window replaces the range bounds: AnnoDa and AnnoA still choose the files,
        // but the days and months of the range no longer count.
        if (s.PerAnno) {
          const int32_t k = ChiaveData(m.Giorno, m.Mese, 2000);
          if (k < per1 || k > per2) continue;
        } else {
          const int32_t k = ChiaveData(m.Giorno, m.Mese, m.Anno);
          if (k < basso || k > alto) continue;
        }
        AggiungiMovimentoAnalisiMag(m);
      }
  }
}

bool EseguiAnalisiMagazzino(const ParametriAnalisiMag& pp) {
  // A copy, because the grouping and the year split may be corrected below; the corrected version
  // is what Ultima keeps for the display.
  ParametriAnalisiMag p = pp;
  if (p.Raggruppamento < 1 || p.Raggruppamento > RAGGRUPPAMENTI_MAG) p.Raggruppamento = 7;
  if (RaggruppamentoPeriodoMag(p.Raggruppamento)) p.DivisiPerAnno = false;
  // The difference is tested, so 2000 to 2030 runs unasked and 2000 to 2031 asks first.
  if (p.AnnoA - p.AnnoDa > 30 && !ChiediSiNo("Confermi elaborazione superiore a 30 anni")) return false;
  if (CompattaData(p.GiornoA, p.MeseA, p.AnnoA) < CompattaData(p.GiornoDa, p.MeseDa, p.AnnoDa)) {
    MostraErrore("Intervallo errato");
    return false;
  }
  // Nothing of the previous reading is grouped again into cleared tables: the grid stays.
  if (p.AnnoA - p.AnnoDa > 100) {
    MostraErrore("data errata");
    return false;
  }
  std::array<std::vector<int>, 7> liste;
  for (int i = 0; i < 7; ++i) {
    // Only mode 2 uses a typed list. All lists are parsed before anything is cleared, so a bad one
    // leaves the previous results in place.
    if (p.Selezione.Categorie[i].Modo != 2) continue;
    std::string errore;
    if (!LeggiListaCategorie(p.Selezione.Categorie[i].Lista, liste[i], errore)) {
      MostraErrore(errore + " (" + qoStatMag::kGruppi[i] + ")");
      return false;
    }
  }
  if (!p.SecondaCartella.empty()) {
    bool trovato = false;
    for (int y = p.AnnoDa; y <= p.AnnoA && !trovato; ++y) {
      const std::string salvata = Cartelle.CartellaPnotaMag;
      // PercorsoPnotaMag builds its path from this global, so the folder is swapped for the test
      // and put back at once. One year found in the range is enough.
      Cartelle.CartellaPnotaMag = p.SecondaCartella;
      trovato = FileExists(PercorsoPnotaMag(y, false));
      Cartelle.CartellaPnotaMag = salvata;
    }
    if (!trovato) {
      MostraErrore("La cartella " + p.SecondaCartella + " non contiene archivi di Prima Nota Magazzino degli anni analizzati");
      return false;
    }
  }
  RecStatoAnalisiMag& st = StatoAnalisiMag;
  MostraAttesa("Inizio Elaborazione");
  // Adding or subtracting builds on the existing table, so its values, costs, year span and count
  // of dropped rows are kept.
  if (!p.Somma && !p.Sottrai) {
    PreparaTabellaAnalisi();
    st.Costi = {};
    st.AnnoMinimo = 30000, st.AnnoMassimo = 0;
    st.RigheTolte = 0;
  }
  TabellaAnalisi.FuoriTabellaSegnalato = false;
  st.CostoTotale = 0;
  st.Lista.Svuota();
  try {
    CaricaMovimentiMagazzino(p);
    if (!p.SecondaCartella.empty()) {
      const std::string salvata = Cartelle.CartellaPnotaMag;
      Cartelle.CartellaPnotaMag = p.SecondaCartella;
      try {
        CaricaMovimentiMagazzino(p);
      } catch (...) {
        // Without this the rest of the program would go on using the second folder after a failed
        // reading.
        Cartelle.CartellaPnotaMag = salvata;
        throw;
      }
      Cartelle.CartellaPnotaMag = salvata;
    }
  } catch (...) {
    ChiudiAttesa();
    throw;
  }
  AggiornaTestoAttesa("Calcolo Dati");
  st.Ultima = p;
  qoStatMag::Accumula(p, liste);
  qoStatMag::TogliVociIniziali();
  DividiValoriAnalisi(p.Dividi, p.Divisore);
  if (p.Raggruppamento == 20) {
    const int ultima = UltimaVoceAnalisi();
    for (int i = 1; i <= ultima; ++i) {
      VoceAnalisi& v = TabellaAnalisi.Voci[i];
      if (TestoVuoto(v.Etichetta)) continue;
      const std::string d = LeggiDescrizioneArticolo(v.Etichetta);
      v.Etichetta += " - " + (TestoVuoto(d) ? std::string("???") : d);
    }
  }
  ChiudiAttesa();
  return true;
}

std::vector<std::vector<double>> ValoriAnniMag() {
  const RecStatoAnalisiMag& st = StatoAnalisiMag;
  // If no year was recorded the span is 0 - 30000 + 1, clamped to 0, and the rows come back
  // without columns. 2021 to 2023 gives 3.
  const int anni = std::clamp(st.AnnoMassimo - st.AnnoMinimo + 1, 0, MAX_ANNI_ANALISI_MAG);
  const int n = UltimaVoceAnalisi();
  // One row more than the slots, so that slot numbers from 1 index it directly; row 0 stays at
  // zero.
  std::vector<std::vector<double>> valori(static_cast<size_t>(n + 1), std::vector<double>(static_cast<size_t>(anni), 0));
  std::vector<std::vector<double>> costi = valori;
  const ParametriAnalisiMag& p = st.Ultima;
  for (const RecMovAnalisiMag& nodo : st.Lista.Nodi) {
    const int a = nodo.Mov.Anno - st.AnnoMinimo;
    if (nodo.Slot < 1 || nodo.Slot > n || a < 0 || a >= anni) continue;
    double v = ValoreMisuraMag(nodo.Mov, p.Misura);
    if (p.Sottrai) v = -v;
    valori[nodo.Slot][a] += v;
    costi[nodo.Slot][a] += nodo.Mov.Qta * nodo.Mov.Costo;
  }
  // Up to here `valori` holds revenue for the markup; it becomes a percentage once all movements
  // are summed.
  if (p.Misura == maRicarico)
    for (int s = 1; s <= n; ++s)
      for (int a = 0; a < anni; ++a) valori[s][a] = CalcolaRicarico(costi[s][a], valori[s][a]);
  return valori;
}

void MostraRisultatiMag(TStringGrid& g, const std::string& intestazione) {
  const RecStatoAnalisiMag& st = StatoAnalisiMag;
  const ParametriAnalisiMag& p = st.Ultima;
  const int n = UltimaVoceAnalisi();
  const bool ricarico = p.Misura == maRicarico;
  // The counts use format 1. The comparison relies on maClienti and maVendite being the last
  // measures of the enum.
  const int codice = p.Misura == maQuantita ? ParametriSys.FormatoQuantita
                     : p.Misura >= maClienti ? 1
                                             : ParametriSys.FormatoImporti;
  const int perc = ParametriSys.FormatoPercentualiNeg;
  const bool perAnno = p.DivisiPerAnno && st.AnnoMassimo >= st.AnnoMinimo;
  const int anni = perAnno ? std::clamp(st.AnnoMassimo - st.AnnoMinimo + 1, 0, MAX_ANNI_ANALISI_MAG) : 0;
  // Heading, n results, the total line and one blank row.
  g.RowCount = n + 3;
  g.ColCount = 5 + anni;
  for (int c = 0; c < g.ColCount; ++c)
    for (int r = 0; r < g.RowCount; ++r) g.Cells(c, r) = "";
  g.Cells(0, 0) = intestazione;
  g.Cells(1, 0) = IntestazioneMisuraMag(p.Misura);
  g.Cells(2, 0) = ricarico ? "" : "%";
  g.Cells(3, 0) = "Grafico";
  g.Cells(4, 0) = "N.";
  double totale = 0;
  for (int i = 1; i <= n; ++i) totale += TabellaAnalisi.Voci[i].Valore;
  const TStringGrid& cg = g;
  for (int r = 1; r <= n; ++r) {
    const VoceAnalisi& v = TabellaAnalisi.Voci[r];
    g.Cells(0, r) = v.Etichetta;
    if (ricarico) {
      g.Cells(1, r) = FormattaNumero(perc, true, CalcolaRicarico(st.Costi[r], v.Valore));
    } else {
      g.Cells(1, r) = FormattaNumero(codice, true, v.Valore);
      g.Cells(2, r) = FormattaNumero(perc, true, Dividi(v.Valore * 100, totale));
    }
    // "No" marks a row whose label and formatted value are both blank.
    g.Cells(3, r) = TestoVuoto(std::string(cg.Cells(0, r)) + std::string(cg.Cells(1, r))) ? "No" : "Si";
    g.Cells(4, r) = FormattaInteroVuoto(r);
  }
  if (anni > 0) {
    const std::vector<std::vector<double>> valori = ValoriAnniMag();
    const int codiceAnni = ricarico ? OpzioniComuni.FormatoPercentuali : codice;
    for (int a = 0; a < anni; ++a) {
      g.Cells(5 + a, 0) = FormattaDueCifre(st.AnnoMinimo + a);
      for (int r = 1; r <= n; ++r) g.Cells(5 + a, r) = FormattaNumero(codiceAnni, true, valori[r][a]);
    }
  }
  const int t = n + 1;
  if (ricarico) {
    g.Cells(0, t) = "-   Ricarico medio";
    // The average comes from the total cost and revenue, not from the mean of the rows.
    g.Cells(1, t) = FormattaNumero(perc, true, CalcolaRicarico(st.CostoTotale, totale));
  } else {
    g.Cells(0, t) = "-   Totale";
    g.Cells(1, t) = FormattaNumero(codice, true, totale);
    g.Cells(2, t) = NumeroNonZero(totale) ? FormattaNumero(perc, true, 100) : "";
  }
  // With no results, row 1 is the total line.
  if (g.RowCount > 1) g.Row = 1;
}

void AdattaColonneAnalisiMag(TStringGrid& g, int larghezzaFinestra) {
  const TStringGrid& cg = g;
  std::vector<int> lunghezze(static_cast<size_t>(g.ColCount), 0);
  int totale = 0;
  for (int c = 0; c < g.ColCount; ++c) {
    for (int r = 0; r < g.RowCount; ++r)
      lunghezze[c] = std::max(lunghezze[c], static_cast<int>(std::string(cg.Cells(c, r)).size()));
    totale += lunghezze[c];
  }
  if (totale < 1) return;
  // The cap lets long tables grow wider than the grid. For a window of 800 it is 120: with lengths
  // adding up to 200 and a client width of 760, a column of 30 gets 760 x 30 / 120 = 190 instead
  // of 114.
  totale = std::min(totale, static_cast<int>(Round(larghezzaFinestra * 120.0 / 800)));
  // A very narrow window can round the cap to 0, which must not reach the division below.
  if (totale < 1) return;
  const int w = g.ClientWidth();
  for (int c = 0; c < g.ColCount; ++c)
    g.ColWidths(c) = static_cast<int>(w * std::max(static_cast<double>(lunghezze[c]) / totale, 0.04));
}
