/*
 * Turns a request for an analysis into totals in the shared result table and then into grid rows.
 * EseguiCalcoloFatturato checks the request, stores what is in force in StatoFatturato, and has
 * the key files read series by series and year by year; a document that passes the key checks
 * becomes one record, or one per usable line, in StatoFatturato.Lista. Text filters act during
 * that reading, category and client-kind selections later, when AccumulaFatturato walks the list
 * into TabellaAnalisi. The steps talk through globals (ChiaveDoc, DocAttivo, ListaRigheDoc,
 * StatoFatturato), so their order matters and the document context is saved and restored around
 * the reading. MostraRisultatiFatturato then fills the grid from the finished table.
 */
#include "statistics/qoStatFatt.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "archive/qoArcEle.h"
#include "archive/qoDocFile.h"
#include "archive/qoParSys.h"
#include "archive/qoServAnag.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoServizi.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "masterdata/qoCateg.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Grids.h"
#include "statistics/qoAnalisi.h"
#include "statistics/qoListaCategorie.h"

// The list's index holds pointers into the list's own key map, so a filled state must not be
// copied: the copy would look keys up in the original.
RecStatoFatturato StatoFatturato;

namespace qoStatFatt {
namespace {

constexpr double kLireEuro = 1936.27;
// After the code of a line whose item is not in the archive.
constexpr const char* kSenzaArticolo = " - ???";

bool Vuoto(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }
int Trimestre(int m) { return m <= 3 ? 1 : m <= 6 ? 2 : m <= 9 ? 3 : 4; }
int Semestre(int m) { return m <= 6 ? 1 : 2; }
std::string Anno(int y, bool anno4) { return anno4 ? std::to_string(y) : FormattaDueCifre(y % 100); }

// Category kinds of groupings 12 to 18 and of the seven selection groups.
constexpr int kTipoRaggruppamento[7] = {2, 0, 1, 3, 4, 5, 6};

int32_t CategoriaGruppo(const REC_PNOT& r, int gruppo) {
  switch (gruppo) {
    case gcClienteA: return r.PnCodCli1;
    case gcClienteB: return r.PnCodCli2;
    case gcClienteC: return r.PnCodCli3;
    case gcArticoloA: return r.PnCodProd1;
    case gcArticoloB: return r.PnCodProd2;
    case gcArticoloC: return r.PnCodProd3;
    default: return r.PnCodProd0;
  }
}

// Category number of groupings 12 to 18.
int32_t CategoriaRaggruppamento(const REC_PNOT& r, int g) {
  // The order is client C, A, B and then the item categories, the same as kTipoRaggruppamento,
  // which supplies the names: change one and the other must follow, or numbers get the names of
  // another kind.
  switch (g) {
    case 12: return r.PnCodCli3;
    case 13: return r.PnCodCli1;
    case 14: return r.PnCodCli2;
    case 15: return r.PnCodProd1;
    case 16: return r.PnCodProd2;
    case 17: return r.PnCodProd3;
    default: return r.PnCodProd0;
  }
}

// The modes are tried in a fixed order: contained, then list, then equality. The filter is just
// trimmed while the field is also upper-cased, so the filter's text has to arrive in upper case.
bool TestoAccetta(const std::string& campo, const std::string& filtro, const ParametriFatturato& p) {
  const std::string f = TogliSpazi(filtro);
  std::string t = TogliSpazi(campo);
  // Cutting the field to the filter's length makes equality a test of the beginning: with filter
  // "ROS" the field "Rossi" becomes "ROS" and matches. An empty filter compared this way equals
  // any field.
  if (p.Parziale && t.size() > f.size()) t.resize(f.size());
  t = Maiuscolo(t);
  // An empty text occurs in nothing: an empty filter with "contenuto" lets nothing pass, and an
  // empty field is in no list.
  bool ok;
  if (p.Contenuto) ok = !f.empty() && t.find(f) != std::string::npos;
  else if (p.RicLista) ok = !t.empty() && f.find(t) != std::string::npos;
  else ok = t == f;
  // Diverso turns the answer round after the empty cases are settled, so an empty filter with
  // "contenuto" then lets everything pass.
  return ok != p.Diverso;
}

// Slots count from 1 at the start month, whatever the start day. From March 2024, January 2025 is
// month slot 1 + 12 - 3 + 1 = 11, quarter slot 1 + 4 - 1 + 1 = 5, and its first half is slot 1 + 2
// + 24 - 6 = 21. Groupings 4 and 5 ignore the start and put the same month or weekday of different
// years together.
int SlotPeriodo(int g, const REC_PNOT& r, int m0, int y0) {
  const int m = r.PNM, y = r.PNA;
  const int h = r.PNG <= 15 ? 1 : 2;
  switch (g) {
    case 4: return m;
    case 5: return GiornoSettimana(r.PNG, m, y);
    case 6: return h + 2 * m + 24 * (y - y0) - 2 * m0;
    case 7: return m + 12 * (y - y0) - m0 + 1;
    case 8: return Trimestre(m) + 4 * y - Trimestre(m0) - 4 * y0 + 1;
    case 9: return Semestre(m) + 2 * y - Semestre(m0) - 2 * y0 + 1;
    case 10: return y - y0 + 1;
    default: return r.PnNuovoCli ? 2 : 1;
  }
}

// Must name the same period that SlotPeriodo numbers, since the first record to reach a slot gives
// it its label. Groupings 4 and 5 carry no year because their slots mix years.
std::string EtichettaPeriodo(int g, const REC_PNOT& r, bool anno4) {
  const int m = r.PNM, y = r.PNA;
  const int h = r.PNG <= 15 ? 1 : 2;
  switch (g) {
    case 4: return NomeMese(m);
    case 5: return NomeGiornoBreve(r.PNG, m, y);
    case 6: return std::to_string(h) + "." + std::to_string(m) + "." + Anno(y, anno4);
    case 7: return (anno4 ? NomeMeseBreve(m) : FormattaDueCifre(m)) + "." + Anno(y, anno4);
    case 8: return std::to_string(Trimestre(m)) + "." + Anno(y, anno4);
    case 9: return std::to_string(Semestre(m)) + "." + Anno(y, anno4);
    case 10: return Anno(y, anno4);
    default: return r.PnNuovoCli ? "Nuovi" : "Abituali";
  }
}

// Not for the period groupings: from 4 to 11 the default branch would index kTipoRaggruppamento
// below its start. Clients and items are keyed by internal code here, and Descrizioni puts the
// names in once the totals are made.
std::string ChiaveTesto(int g, const REC_PNOT& r) {
  switch (g) {
    case 1: return r.PnCitta;
    case 2: return r.PnProv;
    case 3: return r.PnZona;
    case 19: return std::to_string(r.PnCodInt);
    case 20:
      // A line whose item is no longer in the archive (deleted, or recoded after the line was
      // saved without its item) keeps its own code: two such items are two rows, as the
      // warehouse analysis shows an unknown code.
      if (r.PnCodInt == 0 && !TogliSpazi(r.Cod3).empty()) return TogliSpazi(r.Cod3) + kSenzaArticolo;
      return std::to_string(r.PnCodInt);
    default: {
      // The number padded with a blank, a blank and the name; empty outside 1 to 250.
      const int tipo = kTipoRaggruppamento[g - 12], n = CategoriaRaggruppamento(r, g);
      if (n < 1 || n > kMaxCategorie) return "";
      return (n < 10 ? " " : "") + std::to_string(n) + " " + TogliSpazi(Categorie.Nomi[tipo][n]);
    }
  }
}

// The record's selections by category and clients kind.
bool Selezionato(const REC_PNOT& r, const ParametriFatturato& p, const std::array<std::vector<int>, 7>& liste) {
  // A record has to pass all seven groups. Diverso makes a group exclude what it names: with
  // Numero 3, category 3 gives ok true, which passes when Diverso is false and is refused when it
  // is true.
  for (int i = 0; i < 7; ++i) {
    const SelezioneCategoria& s = p.Categorie[i];
    if (s.Modo == 0) continue;
    const int32_t c = CategoriaGruppo(r, i);
    const bool ok = s.Modo == 1 ? c == s.Numero : CategoriaInLista(c, liste[i]);
    if (ok == s.Diverso) return false;
  }
  if (p.TipoClienti == 'N' && !r.PnNuovoCli) return false;
  if (p.TipoClienti == 'A' && r.PnNuovoCli) return false;
  return true;
}

// The header fields of the record.
REC_PNOT DaTestata(const RecTestataDoc& t) {
  // The value, the item texts and the item categories stay at their defaults;
  // AggiungiDocumentoFatturato fills them in when it works on lines.
  REC_PNOT r;
  r.FORCLI = t.NomeDestinatario;
  r.PNG = t.GiornoDoc, r.PNM = t.MeseDoc, r.PNA = t.AnnoDoc;
  r.PnCodCli1 = t.CategoriaA, r.PnCodCli2 = t.CategoriaB, r.PnCodCli3 = t.CategoriaC;
  r.PnCodInt = t.CodiceDestinatario;
  r.PnCitta = t.Citta;
  r.PnProv = t.Provincia;
  r.PnCap = t.Cap;
  r.PnZona = t.Regione;
  r.PnNuovoCli = t.NuovoCliente != 0;
  return r;
}

// Labels of groupings 19 and 20 replaced by the descriptions of their internal codes.
void Descrizioni(int g) {
  if (g != 19 && g != 20) return;
  RecArchivio* a = g == 19 ? ArchClienti : ArchArticoli;
  bool errati = false;
  const int ultima = UltimaVoceAnalisi();
  for (int i = 1; i <= ultima; ++i) {
    VoceAnalisi& v = TabellaAnalisi.Voci[i];
    if (Vuoto(v.Etichetta)) continue;
    const std::string e = TogliSpazi(v.Etichetta);
    // The suffix holds no letters, so it is still recognisable after AccumulaFatturato has
    // upper-cased the key.
    if (g == 20 && e.size() > std::strlen(kSenzaArticolo) &&
        e.compare(e.size() - std::strlen(kSenzaArticolo), std::string::npos, kSenzaArticolo) == 0)
      continue;  // already the code of an item not found
    // Anything else that is not a plain number stays as it is, and one message after the loop
    // covers all such labels.
    if (e.find_first_not_of("0123456789") != std::string::npos) {
      errati = true;
      continue;
    }
    // Nine digits at most (999999999) fit a 32-bit code, so neither the conversion nor the cast
    // below can overflow; longer text counts as 0 and keeps its label.
    const long codice = e.size() > 9 ? 0 : std::stol(e);
    if (codice <= 0 || !a) continue;
    // A client or item no longer in its archive (or without a name) keeps its code: a blank label
    // would end the results before it and take its value out of the total.
    const std::string descrizione = LeggiDescrCodiceInt(a, static_cast<int32_t>(codice));
    if (!Vuoto(descrizione)) v.Etichetta = descrizione;
  }
  if (errati) MostraErrore("Dati numerici errati");
}

}  // namespace
}  // namespace qoStatFatt


void AzzeraStatoFatturato() { StatoFatturato = {}; }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoFatturato);

std::string NomeRaggruppamentoFatturato(int g) {
  static const char* const k[] = {"Città", "Provincia", "Zona", "Totali x Mese", "gg Settimana", "Quindicina", "Mese",
                                  "Trimestre", "Semestre", "Anno", "Nuovi/Abituali"};
  if (g < 1 || g > RAGGRUPPAMENTI_FATTURATO) g = rfMese;
  if (g <= 11) return k[g - 1];
  if (g <= 18) return LeggiTitoloCategoria(qoStatFatt::kTipoRaggruppamento[g - 12]);
  return g == 19 ? "Clienti" : "Articoli";
}

std::string VoceRaggruppamentoFatturato(int g) { return FormattaDueCifre(g) + " " + NomeRaggruppamentoFatturato(g); }

// Up to three digits are taken, so the conversion cannot overflow and "123" is read as 123, which
// falls back to 7, rather than as 12. "07 Mese" gives 7, and text without a leading number gives 0
// and so also 7.
int LeggiRaggruppamentoFatturato(const std::string& voce) {
  const std::string t = TogliSpazi(voce);
  size_t n = 0;
  while (n < t.size() && n < 3 && t[n] >= '0' && t[n] <= '9') ++n;
  const int g = n ? std::stoi(t.substr(0, n)) : 0;
  return g >= 1 && g <= RAGGRUPPAMENTI_FATTURATO ? g : rfMese;
}

// Item categories and item codes exist on the lines alone, so these groupings cannot be made from
// headers.
bool RaggruppamentoSuRighe(int g) { return (g >= 15 && g <= 18) || g == 20; }
bool RaggruppamentoPeriodo(int g) { return g >= 4 && g <= 11; }

// Mirrors the value AggiungiDocumentoFatturato computes: for whole documents any calculation other
// than the total, quantity included, is the taxable amount.
std::string IntestazioneValoreFatturato(int utilizzo, int calcolo) {
  if (utilizzo == ufNumeroDoc) return "Totale N. doc. emessi";
  if (utilizzo == ufDocumento) return calcolo == cfTotale ? "Totale doc." : "Totale imponibile doc.";
  return calcolo == cfTotale ? "Totale dettaglio" : calcolo == cfQuantita ? "Totale quantità dett." : "Totale imponibile dett.";
}

std::string TestoAnnoFatturato(int anno) { return "Elaboro anno " + FormattaDueCifre(anno) + FormattaBollettarioMulti(); }

bool FiltriTestoAccettano(const REC_PNOT& r, const ParametriFatturato& p) {
  // The order is that of CampoFiltroFatturato, which indexes Filtri. Diverso applies filter by
  // filter, so with two active filters a record must differ from both.
  const std::string* campi[6] = {&r.Cod3, &r.Descr3, &r.FORCLI, &r.PnCitta, &r.PnProv, &r.PnZona};
  for (int i = 0; i < 6; ++i)
    if (p.Filtri[i].Attivo && !qoStatFatt::TestoAccetta(*campi[i], p.Filtri[i].Testo, p)) return false;
  return true;
}

int SlotPeriodoAnalisi(int g, const REC_PNOT& r, int m0, int y0) { return qoStatFatt::SlotPeriodo(g, r, m0, y0); }
std::string EtichettaPeriodoAnalisi(int g, const REC_PNOT& r, bool anno4) { return qoStatFatt::EtichettaPeriodo(g, r, anno4); }
// The record carries just the date, so grouping 11 always answers "Abituali" here.
std::string EtichettaDataAnalisi(int g, int giorno, int mese, int anno, bool anno4) {
  REC_PNOT r;
  r.PNG = static_cast<uint16_t>(giorno), r.PNM = static_cast<uint16_t>(mese), r.PNA = static_cast<uint16_t>(anno);
  return qoStatFatt::EtichettaPeriodo(g, r, anno4);
}

REC_PNOT RecordTestataFatturato(const RecTestataDoc& t) { return qoStatFatt::DaTestata(t); }

bool CategorieAccettano(const REC_PNOT& r, const ParametriFatturato& p, const std::array<std::vector<int>, 7>& liste) {
  return qoStatFatt::Selezionato(r, p, liste);
}

// Zero values are dropped unless documents are being counted, where a document worth nothing still
// counts as one.
void InserisciListaCli(REC_PNOT r, bool ancheZero) {
  if (!ancheZero && !NumeroNonZero(r.PnImporto2)) return;
  ListaCli& l = StatoFatturato.Lista;
  // Found by the name and town as read (the name's length first, so no two pairs read alike): the
  // trimmed, upper-cased key is made only for a pair not met before.
  static std::string letto;
  // Without the length, "AB" with town "C" and "A" with town "BC" would both read "ABC" and share
  // one client.
  const uint32_t lunghezza = static_cast<uint32_t>(r.FORCLI.size());
  letto.assign(reinterpret_cast<const char*>(&lunghezza), sizeof lunghezza);
  letto += r.FORCLI;
  letto += r.PnCitta;
  bool primo = false;
  // The key is built from r, so this must come before r is moved into the node. A new spelling
  // that trims and upper-cases to a known key joins that key's places, primo stays false and the
  // client is not counted again.
  std::vector<int32_t>& posti =
      l.Posti(letto, [&r] { return Maiuscolo(TogliSpazi(r.FORCLI) + "*" + TogliSpazi(r.PnCitta)); }, primo);
  if (primo) ++StatoFatturato.Clienti;
  // This reference holds until the next node is added, as the node vector may then move.
  RecListaCli& n = l.Aggiungi(posti);
  n.REC = std::move(r);
  n.PrimoCliOk = primo;
  ++StatoFatturato.Movimenti;
}

// Returns the nodes' memory too, whereas the start of a run just empties the list and keeps its
// room. The counters and the result table are not touched.
void LiberaListaCli() { StatoFatturato.Lista.clear(); }

void AggiungiDocumentoFatturato(const ParametriFatturato& p) {
  const bool soloTestata = p.Utilizzo != ufDettaglio && !RaggruppamentoSuRighe(p.Raggruppamento);
  // Whole documents need only the header fields the record takes; lines read the whole header.
  if (!soloTestata) LeggiRecordTestata(false, false);
  const RecTestataDoc& t = soloTestata ? LeggiRecordTestataAnalisi(false) : TestataDoc;
  REC_PNOT r = qoStatFatt::DaTestata(t);
  const bool nota = t.NotaCredito != 0;
  if (soloTestata) {
    // Anything but the total means taxable plus exempt amount.
    double v = p.Calcolo == cfTotale ? t.TotaleDocumento : t.TotaleImponibile + t.TotaleEsente;
    if (nota) v = -v;
    // The threshold is compared without sign, so credit notes convert like invoices: with a
    // threshold of 10000, -1936270 becomes -1000 while 500 stays as it is.
    if (p.Lire && std::abs(v) >= p.Divisore) v /= qoStatFatt::kLireEuro;
    r.PnImporto2 = v;
    if (FiltriTestoAccettano(r, p)) InserisciListaCli(std::move(r), p.Utilizzo == ufNumeroDoc);
    return;
  }
  std::string errore;
  LeggiRigheDocumento(true, false, false, errore, false);
  // Kept aside because r serves all the lines and its PnCodInt is overwritten on each one.
  const int codiceTestata = r.PnCodInt;
  for (RecRigaDoc* riga = ListaRigheDoc.PrimaRigaDoc; riga; riga = riga->Psucc) {
    const RecRigaLista& l = riga->Riga;
    // Lines without a price and gift lines are left out of quantities as well as amounts.
    if (!NumeroNonZero(l.Prezzo) || RigaOmaggio(l.Descrizione)) continue;
    r.Cod3 = l.Codice;
    r.Descr3 = l.Descrizione;
    double v;
    if (p.Calcolo == cfQuantita) {
      v = l.Quantita;
    } else {
      v = CalcolaImportoRiga(riga);
      const double fattore = CalcolaFattoreIva(l.CodiceIva);
      // Brings a VAT-inclusive amount down to the taxable one, so that the next step works alike
      // for both price kinds. With factor 1.22, 122 inclusive becomes 100, and the total takes it
      // back to 122. A zero factor would divide by zero.
      if (ParametriSys.PrezziIvaCompresaOk && NumeroNonZero(fattore)) v /= fattore;
      if (p.Calcolo == cfTotale) v *= fattore;
    }
    // Quantities on credit notes are subtracted too.
    r.PnImporto2 = nota ? -v : v;
    r.PnCodProd1 = l.CategoriaA, r.PnCodProd2 = l.CategoriaB, r.PnCodProd3 = l.CategoriaC;
    r.PnCodProd0 = l.CategoriaMerc;
    if (p.Raggruppamento == 20) {
      const ELEM* e = LeggiArticoloRiga(riga);
      // Code 0 marks an item not found; ChiaveTesto then groups the line by its own code, if it
      // has one.
      r.PnCodInt = e ? e->CodiceInt : 0;
    } else {
      r.PnCodInt = p.Raggruppamento == 19 ? codiceTestata : 0;
    }
    // Passed as a copy: the next line still needs the header fields in r.
    if (FiltriTestoAccettano(r, p)) InserisciListaCli(r);
  }
  // ListaRigheDoc is shared, so the lines are dropped before another document is read.
  SvuotaRighe();
}

void LeggiAnnoFatturato(const ParametriFatturato& p) {
  for (int y = p.AnnoDa; y <= p.AnnoA; ++y) {
    AggiornaTestoAttesa(TestoAnnoFatturato(y));
    // The first year starts at the start date, the last ends at the end date, and years between
    // are whole: 15/11/2022 to 10/2/2024 reads 15/11 to 31/12, all of 2023, then 1/1 to 10/2.
    const int32_t da = y == p.AnnoDa ? ChiaveData(p.GiornoDa, p.MeseDa, y) : ChiaveData(1, 1, y);
    const int32_t a = y == p.AnnoA ? ChiaveData(p.GiornoA, p.MeseA, y) : ChiaveData(31, 12, y);
    // The yearly window is rebuilt inside each year, so one running from December to January, with
    // its start after its end, lets nothing through.
    const int32_t f1 = ChiaveData(p.GiornoPer1, p.MesePer1, y), f2 = ChiaveData(p.GiornoPer2, p.MesePer2, y);
    // Set before the file name is made, since the call for the name is given no year.
    DocAttivo.AnnoLavoro = y;
    TQorFile f;
    if (!f.OpenRead(CreaNomeFileDoc("KEY", false), DIM_CHIAVE_DOC)) continue;  // no documents that year
    // Record 0 is not a document key; documents are records 1 to alto, and a record's number is
    // the document's number.
    const int64_t alto = f.Size() - 1;
    if (alto < 1) continue;
    // The keys in one read, walked from the last down.
    std::string blocco(static_cast<size_t>(alto) * DIM_CHIAVE_DOC, '\0');
    if (!f.ReadAt(1, blocco.data(), alto)) continue;
    f.Close();
    // Room for one node per key; line analyses may need more. Growing may move the nodes, which is
    // harmless to the index because it keeps places, not node addresses.
    StatoFatturato.Lista.Nodi.reserve(StatoFatturato.Lista.Nodi.size() + static_cast<size_t>(alto));
    TRecBuf b(DIM_CHIAVE_DOC);
    // The list puts the last read first among equal keys, so reading 3, 2, 1 makes a client's
    // documents of a year come out as 1, 2, 3. Later years, read later, come out before earlier
    // ones.
    for (int64_t n = alto; n >= 1; --n) {
      RecChiaveDoc k;
      // The block begins at record 1, hence n - 1.
      std::memcpy(b.Data(), blocco.data() + static_cast<size_t>(n - 1) * DIM_CHIAVE_DOC, DIM_CHIAVE_DOC);
      LeggiChiaveRecord(b, k);
      // All tests on the key come before the document is opened, so a rejected one costs no header
      // or line reading.
      if (k.CodiceDestinatario < 0 || k.Stato == 'A' || k.Stato == 'V') continue;
      if (k.DataChiave < da || k.DataChiave > a) continue;
      if (p.PerAnno && (k.DataChiave < f1 || k.DataChiave > f2)) continue;
      ChiaveDoc = k;
      DocAttivo.NumDocAttivo = static_cast<int32_t>(n);
      AggiungiDocumentoFatturato(p);
    }
  }
}

void RaccogliDocumentiFatturato(const ParametriFatturato& p) {
  StatoFatturato.Clienti = StatoFatturato.Movimenti = 0;
  // The filters are switched off in a copy, leaving the caller's parameters as they were.
  ParametriFatturato q = p;
  // The item filters are hidden while whole documents are analysed.
  if (q.Utilizzo != ufDettaglio && !RaggruppamentoSuRighe(q.Raggruppamento))
    q.Filtri[ffCodice].Attivo = q.Filtri[ffDescrizione].Attivo = false;
  RecContestoDoc contesto;
  SalvaContestoDoc(contesto);
  TPassataDocumenti passata(TPassataDocumenti::Controllo::AIntervalli);
  if (BollettarioUnico()) {
    LeggiAnnoFatturato(q);
  } else {
    // Serie has six places, so NUM_BOLLETTARI must not exceed that. With no series chosen nothing
    // is read and the list stays as it was.
    for (int i = 0; i < NUM_BOLLETTARI; ++i)
      if (q.Serie[i]) {
        ImpostaBollettario(i);
        LeggiAnnoFatturato(q);
      }
  }
  RipristinaContestoDoc(contesto);
}

// Works from StatoFatturato alone, so Ultima, MeseDa and AnnoDa must be set beforehand. It adds to
// the table without emptying it, which is what lets a summed analysis build on the previous one.
void AccumulaFatturato() {
  const ParametriFatturato& p = StatoFatturato.Ultima;
  const int g = p.Raggruppamento;
  std::array<std::vector<int>, 7> liste;
  std::string errore;
  for (int i = 0; i < 7; ++i)
    if (p.Categorie[i].Modo == 2) LeggiListaCategorie(p.Categorie[i].Lista, liste[i], errore);
  const bool conta = p.Utilizzo == ufNumeroDoc;
  // The nodes are numbered in the same walk: one pass over a list that may not fit the caches.
  int32_t numero = 0;
  PerOgniNodo(StatoFatturato.Lista, [&](const std::string&, RecListaCli& n) {
    // Numbered before the selections, so nodes left out of the totals still take a number.
    n.NumProg = ++numero;
    const REC_PNOT& r = n.REC;
    if (!qoStatFatt::Selezionato(r, p, liste)) return;
    if (conta && g != 18 && !n.PrimoDetOk) return;
    // In the count a credit note is one document like any other, not minus one.
    const double v = conta ? 1 : r.PnImporto2;
    if (RaggruppamentoPeriodo(g)) {
      const int slot = qoStatFatt::SlotPeriodo(g, r, StatoFatturato.MeseDa, StatoFatturato.AnnoDa);
      // The bounds must be tested before Voci is indexed with the slot below.
      if (slot < 1 || slot > MAX_VOCI_ANALISI) {
        AccumulaPeriodoAnalisi(slot, "", v);  // told once, left out
        return;
      }
      const VoceAnalisi& voce = TabellaAnalisi.Voci[slot];
      // A label already in the slot is kept: when a summed analysis brings February 2024 to a slot
      // labelled "Feb.2023", the value goes in under "Feb.2023".
      AccumulaPeriodoAnalisi(slot, qoStatFatt::Vuoto(voce.Etichetta) ? qoStatFatt::EtichettaPeriodo(g, r, p.Anno4) : voce.Etichetta, v);
      return;
    }
    // Upper-casing brings "Roma" and "ROMA" into one row; records without a usable key share "-
    // ALTRO".
    std::string k = Maiuscolo(TogliSpazi(qoStatFatt::ChiaveTesto(g, r)));
    if (k.empty()) k = "- ALTRO";
    AccumulaChiaveAnalisi(k, v);
  });
}

// All refusals come before the first change to the state or the table, so a failed request leaves
// the previous result usable. New checks belong above the wait message.
bool EseguiCalcoloFatturato(const ParametriFatturato& pp) {
  ParametriFatturato p = pp;
  if (p.Raggruppamento < 1 || p.Raggruppamento > RAGGRUPPAMENTI_FATTURATO) p.Raggruppamento = rfMese;
  if (RaggruppamentoSuRighe(p.Raggruppamento)) p.Utilizzo = ufDettaglio;
  if (p.AnnoA - p.AnnoDa > 30 && !ChiediSiNo("Confermi elaborazione superiore a 30 anni")) return false;
  if (CompattaData(p.GiornoA, p.MeseA, p.AnnoA) < CompattaData(p.GiornoDa, p.MeseDa, p.AnnoDa)) {
    MostraErrore("Intervallo errato");
    return false;
  }
  // The previous result stays on screen rather than the old list re-grouped as a new one.
  if (p.AnnoA - p.AnnoDa > 100) {
    MostraErrore("data errata");
    return false;
  }
  // When summing, the selections in force are those of the earlier analysis, so those lists are
  // the ones to check.
  const ParametriFatturato& sel = p.Somma ? StatoFatturato.Ultima : p;
  static const char* const kGruppi[7] = {"categoria A dei clienti", "categoria B dei clienti", "categoria C dei clienti",
                                         "categoria A degli articoli", "categoria B degli articoli",
                                         "categoria C degli articoli", "categoria merceologica"};
  for (int i = 0; i < 7; ++i) {
    if (sel.Categorie[i].Modo != 2) continue;
    std::vector<int> n;
    std::string errore;
    if (!LeggiListaCategorie(sel.Categorie[i].Lista, n, errore)) {
      MostraErrore(errore + " (" + kGruppi[i] + ")");
      return false;
    }
  }
  if (!DirectoryExists(RisolviCartellaImpostata(Cartelle.CartellaDocumenti))) {
    MostraErrore("Cartella dei documenti non trovata: " + Cartelle.CartellaDocumenti);
    return false;
  }
  MostraAttesa("Inizio Elaborazione");
  if (!p.Somma) {
    PreparaTabellaAnalisi();
    StatoFatturato.Ultima = p;
    StatoFatturato.RigheTolte = 0;
  } else {
    // The reading follows this analysis; grouping, selections and clients kind stay.
    ParametriFatturato u = p;
    u.Raggruppamento = StatoFatturato.Ultima.Raggruppamento;
    u.Categorie = StatoFatturato.Ultima.Categorie;
    u.TipoClienti = StatoFatturato.Ultima.TipoClienti;
    u.Utilizzo = RaggruppamentoSuRighe(u.Raggruppamento) ? ufDettaglio : p.Utilizzo;
    StatoFatturato.Ultima = u;
    // The reading must use the grouping in force, not the one just requested: a table by item
    // needs lines even when whole documents were asked for.
    p.Raggruppamento = u.Raggruppamento;
    p.Utilizzo = u.Utilizzo;
  }
  // Slots are counted from this start, so it has to be in place before AccumulaFatturato runs.
  StatoFatturato.MeseDa = p.MeseDa;
  StatoFatturato.AnnoDa = p.AnnoDa;
  // Emptied when summing too: earlier values already stand in the table, and keeping their records
  // would count them twice.
  StatoFatturato.Lista.Svuota();
  RaccogliDocumentiFatturato(p);
  AggiornaTestoAttesa("Calcolo Dati");
  AccumulaFatturato();
  StatoFatturato.RigheTolte += TogliRigheIniziali();
  DividiValoriAnalisi(p.Dividi, p.Divisore);
  ChiudiAttesa();
  // Left until the totals are made: rows are gathered by internal code, so two clients with the
  // same name remain two rows.
  qoStatFatt::Descrizioni(StatoFatturato.Ultima.Raggruppamento);
  return true;
}

void MostraRisultatiFatturato(TStringGrid& g, const std::string& nomeRaggruppamento, int utilizzo, int calcolo, bool nulle) {
  g.Cells(0, 0) = nomeRaggruppamento;
  g.Cells(1, 0) = IntestazioneValoreFatturato(utilizzo, calcolo);
  g.Cells(2, 0) = "%";
  g.Cells(3, 0) = "Grafico";
  g.Cells(4, 0) = "N.";
  const int codice = utilizzo == ufNumeroDoc ? 1 : utilizzo == ufDettaglio && calcolo == cfQuantita ? ParametriSys.FormatoQuantita
                                                                                                     : ParametriSys.FormatoImporti;
  RiempiGrigliaAnalisi(g, codice, ParametriSys.FormatoPercentualiNeg);
  if (!nulle) return;
  // Blank rows before the total row go; the rows below move up.
  int totale = 1;
  while (totale < g.RowCount && g.Cells(0, totale) != std::string("-   Totale")) ++totale;
  // Without a total row there is no telling where the results end, so the grid is left as filled.
  if (totale >= g.RowCount) return;
  int scritta = 1;
  for (int r = 1; r < g.RowCount; ++r) {
    // A row goes if both its label and its value are blank; from the total row down nothing is
    // dropped.
    const bool vuota = r < totale && qoStatFatt::Vuoto(g.Cells(0, r)) && qoStatFatt::Vuoto(g.Cells(1, r));
    if (vuota) continue;
    // With "Gen", a blank row, "Mar" and the total in rows 1 to 4, "Mar" moves to row 2 and the
    // total to row 3; row 4 is then cleared below and RowCount does not change.
    if (scritta != r)
      for (int c = 0; c < g.ColCount; ++c) g.Cells(c, scritta) = static_cast<const TStringGrid&>(g).Cells(c, r);
    ++scritta;
  }
  for (int r = scritta; r < g.RowCount; ++r)
    for (int c = 0; c < g.ColCount; ++c) g.Cells(c, r) = "";
}
