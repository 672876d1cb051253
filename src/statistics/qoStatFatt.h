#pragma once
// The turnover analysis: the issued sales invoices of a date range read from the document files
// (keys, headers, lines), filtered, kept in a list ordered by client and town, totalled into the
// result table (qoAnalisi.h) by period, place, new or habitual clients, category, client or item,
// and shown in the result grid of the window "Analisi Fatturato" (qoStatFattForm.h).
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "statistics/qoListaChiavi.h"

class TStringGrid;
struct RecTestataDoc;

// One analysed document, or one document line.
struct REC_PNOT {
  std::string Descr3;  // item description of the line; empty for whole documents
  std::string Cod3;    // item code of the line
  std::string FORCLI;  // the client's name in the header
  uint16_t PNG = 0, PNM = 0, PNA = 0;  // document date
  double PnImporto2 = 0;  // the analysed value, negative for credit notes
  int32_t PnCodProd1 = 0, PnCodProd2 = 0, PnCodProd3 = 0;  // the line's item categories A, B, C
  int32_t PnCodProd0 = 0;                                  // the line's goods category
  int32_t PnCodCli1 = 0, PnCodCli2 = 0, PnCodCli3 = 0;     // the client's categories in the header
  int32_t PnCodInt = 0;
  std::string PnCitta, PnProv, PnCap, PnZona;
  bool PnNuovoCli = false;
};

// A node of the analysed list. The list is ordered by client key (trimmed name "*" trimmed town,
// upper-cased), the newest first among equals (qoListaChiavi.h); walking it gives (key, node).
struct RecListaCli {
  REC_PNOT REC;
  int32_t NumProg = 0;      // place in the list, 1 to n, set by AccumulaFatturato
  bool PrimoCliOk = false;  // no node with the same key was in the list at insertion
  bool PrimoDetOk = true;
};
using ListaCli = ListaPerChiave<RecListaCli>;

// Groupings 1 to 20 ("Raggruppati per:").
constexpr int RAGGRUPPAMENTI_FATTURATO = 20;
constexpr int rfMese = 7;
// "Dettaglio documento", "Totale documento", "N. di doc. emessi".
enum UtilizzoFatturato { ufDettaglio, ufDocumento, ufNumeroDoc };
// "l'imponibile", "il totale", "la quantità".
enum CalcoloFatturato { cfImponibile, cfTotale, cfQuantita };

// One category group: 0 "tutte", 1 "una sola cat. ", 2 "solo le categorie elencate".
struct SelezioneCategoria {
  int Modo = 0;
  int Numero = 0;
  std::string Lista;
  bool Diverso = false;
};
// Client categories A, B, C, item categories A, B, C (or warehouse), goods category.
enum GruppoCategoria { gcClienteA, gcClienteB, gcClienteC, gcArticoloA, gcArticoloB, gcArticoloC, gcMerceologica };

struct FiltroTestoFatturato {
  bool Attivo = false;
  std::string Testo;
};
// "Cod.", "Des. ", "Nome Cliente", "Città", "Provincia", "Zona".
enum CampoFiltroFatturato { ffCodice, ffDescrizione, ffNome, ffCitta, ffProvincia, ffZona };

// What the window's controls ask of one analysis.
struct ParametriFatturato {
  int GiornoDa = 1, MeseDa = 1, AnnoDa = 2000, GiornoA = 31, MeseA = 12, AnnoA = 2000;
  int Raggruppamento = rfMese;
  int Utilizzo = ufDocumento;
  int Calcolo = cfImponibile;
  std::array<SelezioneCategoria, 7> Categorie{};
  char TipoClienti = 'T';  // 'N' new, 'A' habitual, anything else all
  std::array<FiltroTestoFatturato, 6> Filtri{};
  bool Parziale = false, Contenuto = true, RicLista = false, Diverso = false;
  bool PerAnno = false;  // "Analizzare dal"
  int GiornoPer1 = 1, MesePer1 = 1, GiornoPer2 = 31, MesePer2 = 12;
  std::array<bool, 6> Serie{};  // " Bollettari da analizzare " of a kind with several series
  bool Anno4 = true;
  bool Somma = false;
  bool Lire = false;    // "Convertire da Lire a Euro se magg. di"
  bool Dividi = false;  // DividiImportiAnalisi
  double Divisore = 0;  // DivisoreImportiAnalisi, also the Lire threshold
};

// Run-wide state of the analysis.
struct RecStatoFatturato {
  ListaCli Lista;
  int Clienti = 0, Movimenti = 0;  // counters of the last reading
  ParametriFatturato Ultima;       // grouping, selections and clients kind in force
  int MeseDa = 1, AnnoDa = 2000;   // date parts of the last analysis
  int RigheTolte = 0;              // leading empty periods dropped by the analyses since the table was new
  std::string PeriodoAnalisi;      // "dal " + date + " al " + date
  bool DateImpostate = false;      // the window's dates were set this run
  int32_t DataDa = 0, DataA = 0;   // the window's dates (days from 30/12/1899)
};
extern RecStatoFatturato StatoFatturato;

// "Città" ... "Articoli"; 12 to 18 the category titles; outside 1 to 20 as 7.
std::string NomeRaggruppamentoFatturato(int g);
// "07 Mese": the combo item.
std::string VoceRaggruppamentoFatturato(int g);
// The grouping of a combo item's leading number, 7 outside 1 to 20.
int LeggiRaggruppamentoFatturato(const std::string& voce);
// Groupings that always work on document lines (15 to 18 and 20).
bool RaggruppamentoSuRighe(int g);
bool RaggruppamentoPeriodo(int g);  // 4 to 11
// Heading of the value column: "Totale imponibile dett." ... "Totale N. doc. emessi".
std::string IntestazioneValoreFatturato(int utilizzo, int calcolo);
// "Elaboro anno " + year + "/" + series letter for a kind with several series.
std::string TestoAnnoFatturato(int anno);

// Whether the text filters accept the record.
bool FiltriTestoAccettano(const REC_PNOT& r, const ParametriFatturato& p);
// Period groupings 4 to 11 of the analyses: the slot of a record's date against the start month
// m0 and year y0, and the label of that slot ("Mar.2024", "2.3.24", "Nuovi" ...).
int SlotPeriodoAnalisi(int g, const REC_PNOT& r, int m0, int y0);
std::string EtichettaPeriodoAnalisi(int g, const REC_PNOT& r, bool anno4);
// The label of the period of a date (day, month, year).
std::string EtichettaDataAnalisi(int g, int giorno, int mese, int anno, bool anno4);
// The header fields of a document as a record; no line, value 0.
REC_PNOT RecordTestataFatturato(const RecTestataDoc& t);
// Whether the category groups (liste: the numbers of the "solo le categorie elencate" texts, as
// LeggiListaCategorie reads them) and the clients kind select the record.
bool CategorieAccettano(const REC_PNOT& r, const ParametriFatturato& p, const std::array<std::vector<int>, 7>& liste);
// Adds a node when the value is not zero (always in the document-count mode); counts it.
void InserisciListaCli(REC_PNOT r, bool ancheZero = false);
void LiberaListaCli();
// One document of the current set (ChiaveDoc filled, DocAttivo.NumDocAttivo its number).
void AggiungiDocumentoFatturato(const ParametriFatturato& p);
// One series over the years of the range.
void LeggiAnnoFatturato(const ParametriFatturato& p);
// Every series to read; the document context is put back afterwards.
void RaccogliDocumentiFatturato(const ParametriFatturato& p);
// The list into the result table by the grouping and selections in force; the nodes numbered
// (NumProg) in list order on the way.
void AccumulaFatturato();
// The whole run of "Elabora" after the window's own steps. False (with the Italian message shown,
// table and list untouched) on bad dates, a bad category list or a missing documents folder.
bool EseguiCalcoloFatturato(const ParametriFatturato& p);
// The grid from the table; with nulle the blank rows before the total go.
void MostraRisultatiFatturato(TStringGrid& g, const std::string& nomeRaggruppamento, int utilizzo, int calcolo, bool nulle);

// The window "Analisi Fatturato" for the document kind: access areas 6 and 15.
void ApriAnalisiFatturato(int tipo);
