/*
 * Reads the documents year by year from their key files, turns each into one or more movement
 * records and adds the accepted ones to the variation table by year and month.
 * EseguiLetturaVariazioneFatturato drives the run: it loads the category lists, clears the tables,
 * reads the chosen series and divides the result. The reading works through the global document
 * context, so that context is saved first and restored afterwards. The counters in
 * StatoVariazioneFatt are filled on the way and turned into the footer text later.
 */
#include "statistics/qoVarFatt.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "archive/qoDocFile.h"
#include "archive/qoParSys.h"
#include "archive/qoRecBuf.h"
#include "archive/qoTestDoc.h"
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
#include "platform/os/QorFile.h"
#include "statistics/qoListaCategorie.h"
#include "statistics/qoVariaz.h"

RecStatoVariazioneFatt StatoVariazioneFatt;
RecSessioneVariazioneFatt SessioneVariazioneFatt;

// Assigning {} restores the member initialisers rather than plain zeros: the session goes back to
// 2008-2011, Codice 12 and twenty 'S' flags.
void AzzeraStatoVariazioneFatt() {
  StatoVariazioneFatt = {};
  SessioneVariazioneFatt = {};
}
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoVariazioneFatt);

namespace qoVarFatt {
namespace {

constexpr double kLireEuro = 1936.27;

// Indexed like Selezione.Categorie and the loaded lists, so the order must match theirs; the names
// complete the error message for a list that cannot be read.
constexpr const char* kGruppi[7] = {"categoria 1 dei clienti", "categoria 2 dei clienti", "categoria 3 dei clienti",
                                    "categoria 1 dei prodotti", "categoria 2 dei prodotti",
                                    "categoria 3 dei prodotti", "categoria 4 dei prodotti"};

void Accumula(const REC_PNOT& r, const ParametriVariazioneFatt& p, const std::array<std::vector<int>, 7>& liste) {
  // Counted before the filters, so a record rejected for its text, category or zero amount still
  // shows as examined. When lines are read the unit is the line, not the document.
  ++StatoVariazioneFatt.Esaminati;
  if (!FiltriTestoAccettano(r, p.Selezione)) return;
  // AccumulaRecordVariazione.
  if (!NumeroNonZero(r.PnImporto2) || !CategorieAccettano(r, p.Selezione, liste)) return;
  // The range travels with the record because, with the competence date, LeggiSerie lets through
  // documents whose month may fall outside it. Only a record the table accepts counts as used.
  if (AccumulaVariazione(r.PNA, r.PNM, p.AnnoDa, p.AnnoA, r.PnImporto2)) ++StatoVariazioneFatt.Usati;
}

// One series over the years.
void LeggiSerie(const ParametriVariazioneFatt& p, bool righe, const std::array<std::vector<int>, 7>& liste) {
  const ParametriFatturato& s = p.Selezione;
  // With the competence date a document of the year before may accrue in the first year.
  for (int y = p.Competenza ? p.AnnoDa - 1 : p.AnnoDa; y <= p.AnnoA; ++y) {
    AggiornaTestoAttesa("Elaboro anno " + std::to_string(y) + FormattaBollettarioMulti());
    // Must precede CreaNomeFileDoc, which receives no year and can only take it from the document
    // context.
    DocAttivo.AnnoLavoro = y;
    TQorFile f;
    if (!f.OpenRead(CreaNomeFileDoc("KEY", false), DIM_CHIAVE_DOC)) continue;  // no documents that year
    // Sizes and positions are in records, and record 0 is not a document. With Size 101, alto is
    // 100 and records 1 to 100 are read in one go; a file holding just record 0 is skipped.
    const int64_t alto = f.Size() - 1;
    if (alto < 1) continue;
    std::string blocco(static_cast<size_t>(alto) * DIM_CHIAVE_DOC, '\0');
    if (!f.ReadAt(1, blocco.data(), alto)) continue;
    f.Close();
    const int32_t da = ChiaveData(1, 1, y), a = ChiaveData(31, 12, y);
    const int32_t f1 = ChiaveData(s.GiornoPer1, s.MesePer1, y), f2 = ChiaveData(s.GiornoPer2, s.MesePer2, y);
    TRecBuf b(DIM_CHIAVE_DOC);
    // Goes from the last record back to the first. The block starts at record 1, hence n - 1:
    // record 1 lies at offset 0.
    for (int64_t n = alto; n >= 1; --n) {
      RecChiaveDoc k;
      std::memcpy(b.Data(), blocco.data() + static_cast<size_t>(n - 1) * DIM_CHIAVE_DOC, DIM_CHIAVE_DOC);
      LeggiChiaveRecord(b, k);
      if (k.CodiceDestinatario < 0 || k.Stato == 'A' || k.Stato == 'V') continue;
      // With the competence date the key date cannot decide, since the accrual month is known only
      // once the header is read.
      if (!p.Competenza && (k.DataChiave < da || k.DataChiave > a)) continue;
      if (s.PerAnno && (k.DataChiave < f1 || k.DataChiave > f2)) continue;
      // The header and line readers work on the current document, so key and record number must be
      // set before they are called.
      ChiaveDoc = k;
      DocAttivo.NumDocAttivo = static_cast<int32_t>(n);
      // Without lines only the header fields the record takes are read.
      if (righe) LeggiRecordTestata(false, false);
      ElaboraDocumentoVariazione(righe ? TestataDoc : LeggiRecordTestataAnalisi(false), p, righe, liste);
    }
  }
}

}  // namespace
}  // namespace qoVarFatt

std::string NomeMisuraVariazioneFatt(int misura) {
  // An index out of range falls back to the first name.
  static const char* const k[] = {"l'imponibile", "il totale", "la quantità", "il margine lordo"};
  return k[misura >= 0 && misura < MISURE_VARIAZIONE_FATT ? misura : 0];
}

int CodiceMisuraVariazioneFatt(int misura) {
  return misura == mfQuantita ? ParametriSys.FormatoQuantita : ParametriSys.FormatoImporti;
}

std::string TitoloTotaleVariazioneFatt(int misura) {
  switch (misura) {
    case mfTotale: return "Totale Fatturato";
    case mfQuantita: return "Quantità Totale";
    case mfMargine: return "Margine Lordo Totale";
    default: return "Totale Imponibile";
  }
}

bool RichiedeRigheDettaglio(const ParametriVariazioneFatt& p) {
  const ParametriFatturato& s = p.Selezione;
  if (s.Filtri[ffCodice].Attivo || s.Filtri[ffDescrizione].Attivo) return true;
  if (p.Misura == mfQuantita || p.Misura == mfMargine) return true;
  // Relies on the product groups having consecutive indexes from gcArticoloA to gcMerceologica.
  // Their categories are stored on the lines, so a header total could not be split by them.
  for (int i = gcArticoloA; i <= gcMerceologica; ++i)
    if (s.Categorie[i].Modo != 0) return true;
  return false;
}

void ElaboraDocumentoVariazione(const RecTestataDoc& t, const ParametriVariazioneFatt& p, bool righe,
                                const std::array<std::vector<int>, 7>& liste) {
  REC_PNOT r = RecordTestataFatturato(t);
  // The competence date replaces the document date only when its month and year are filled in. An
  // invoice of December 2010 with competence in January 2011 is added to month 1 of 2011.
  if (p.Competenza && t.MeseCompetenza >= 1 && t.AnnoCompetenza > 0) {
    r.PNG = t.GiornoCompetenza, r.PNM = t.MeseCompetenza, r.PNA = t.AnnoCompetenza;
  }
  const bool nota = t.NotaCredito != 0;
  if (!righe) {
    double v = p.Misura == mfTotale ? t.TotaleDocumento : t.TotaleImponibile + t.TotaleEsente;
    if (nota) v = -v;
    // Only amounts that reach the threshold are converted. With Divisore 1000, 193627 becomes 100
    // while 500 stays 500.
    if (p.Selezione.Lire && std::abs(v) >= p.Selezione.Divisore) v /= qoVarFatt::kLireEuro;
    r.PnImporto2 = v;
    qoVarFatt::Accumula(r, p, liste);
    return;
  }
  std::string errore;
  LeggiRigheDocumento(true, false, false, errore, false);
  for (RecRigaDoc* riga = ListaRigheDoc.PrimaRigaDoc; riga; riga = riga->Psucc) {
    const RecRigaLista& l = riga->Riga;
    // Lines without a price and gifts are not turnover: left out of every measure.
    if (!NumeroNonZero(l.Prezzo) || RigaOmaggio(l.Descrizione)) continue;
    // The same record is reused for all lines: the header fields stay and only the item fields and
    // the amount are overwritten.
    r.Cod3 = l.Codice;
    r.Descr3 = l.Descrizione;
    r.PnCodProd1 = l.CategoriaA, r.PnCodProd2 = l.CategoriaB, r.PnCodProd3 = l.CategoriaC;
    r.PnCodProd0 = l.CategoriaMerc;
    double v;
    if (p.Misura == mfQuantita) {
      v = l.Quantita;
    } else {
      v = CalcolaImportoRiga(riga);
      const double fattore = CalcolaFattoreIva(l.CodiceIva);
      // Brings a VAT-inclusive amount back to net, skipping a zero factor that would divide by
      // zero. With factor 1.22, 122 becomes 100; the total measure multiplies it back to 122, and
      // the margin with quantity 2 and cost 30 gives 40.
      if (ParametriSys.PrezziIvaCompresaOk && NumeroNonZero(fattore)) v /= fattore;
      if (p.Misura == mfTotale) v *= fattore;
      else if (p.Misura == mfMargine) v -= l.Quantita * l.Costo;
    }
    // The sign is turned after the cost has been taken off, so a credit note reverses the whole
    // margin.
    r.PnImporto2 = nota ? -v : v;
    qoVarFatt::Accumula(r, p, liste);
  }
  SvuotaRighe();
}

bool EseguiLetturaVariazioneFatturato(const ParametriVariazioneFatt& p) {
  if (!ControllaAnniVariazione(p.AnnoDa, p.AnnoA)) return false;
  const ParametriFatturato& s = p.Selezione;
  std::array<std::vector<int>, 7> liste;
  for (int i = 0; i < 7; ++i) {
    // Only mode 2 uses a list file; the other modes leave their list empty. A list that fails
    // stops the run before the tables are cleared, so the previous analysis survives.
    if (s.Categorie[i].Modo != 2) continue;
    std::string errore;
    if (!LeggiListaCategorie(s.Categorie[i].Lista, liste[i], errore)) {
      MostraErrore(errore + " (" + qoVarFatt::kGruppi[i] + ")");
      return false;
    }
  }
  MostraAttesa("Inizio Elaborazione");
  AzzeraTabelleVariazione();
  RecStatoVariazioneFatt& st = StatoVariazioneFatt;
  st = {};
  st.Righe = RichiedeRigheDettaglio(p);
  RecContestoDoc contesto;
  SalvaContestoDoc(contesto);
  TPassataDocumenti passata(TPassataDocumenti::Controllo::AIntervalli);
  // With a single series there is nothing to choose, and the Serie flags are not consulted.
  if (BollettarioUnico()) {
    qoVarFatt::LeggiSerie(p, st.Righe, liste);
  } else {
    for (int i = 0; i < NUM_BOLLETTARI; ++i)
      if (s.Serie[i]) {
        ImpostaBollettario(i);
        qoVarFatt::LeggiSerie(p, st.Righe, liste);
      }
  }
  RipristinaContestoDoc(contesto);
  AggiornaTestoAttesa("Calcolo Dati");
  // The number of years includes both ends, 4 for 2008-2011, and leaves out the extra year read
  // for the competence date.
  DividiTabelleVariazione(s.Dividi, s.Divisore, p.AnnoA - p.AnnoDa + 1, false);
  ChiudiAttesa();
  return true;
}

void PiedeVariazioneFatt(std::string& etichetta, std::string& conteggi) {
  const RecStatoVariazioneFatt& st = StatoVariazioneFatt;
  // With nothing used both texts are emptied, even if records were examined. Otherwise 12 used out
  // of 30 gives "12/30".
  if (st.Usati == 0) {
    etichetta.clear();
    conteggi.clear();
    return;
  }
  etichetta = st.Righe ? "Righe dettaglio utilizzate:" : "Documenti utilizzati:";
  conteggi = FormattaInteroVuoto(st.Usati) + "/" + FormattaInteroVuoto(st.Esaminati);
}
