#pragma once
// The account statement window of a client or supplier: its movements in a grid with the running
// balance, totals and partials; editing, reordering, copy and paste between statements, the
// lire/euro conversion, printing (qoEstConStampa.cpp) and the documents behind the movements.
//
// Opened three ways: from the main window on the elements a search chooses (ApriEstrattoConto,
// editable, each element under its record lock "RecEsC" + kind digit + internal code); for one
// element (ApriEstrattoContoElemento: the element window read-only, the document summaries
// editable, then under the same lock); and read-only from the statement batch, which has loaded
// and filtered the movements itself (VisualizzaEstrattoConto).
//
// The grid is what is saved: the movement list is rebuilt from it before every use. A grid with a
// date or a number that cannot be read is never saved: OK names the row and column, puts the
// cursor on the cell and keeps the window open.
#include <cstdint>
#include <string>
#include <vector>

#include "archive/qoglArch.h"
#include "archive/qoglEstC.h"

class TFormEstCon;
class TStringGrid;

// Files of the window.
constexpr const char* kAppuntiEC = "AppEstC.tmp";   // the statement clipboard, in the PDF folder
constexpr const char* kTabellaDescrEC = "DescEC.tab";
constexpr const char* kParametriStampaEC = "DsEstCon";

// Entries.
void ApriEstrattoConto(RecArchivio* archivio);
void ApriEstrattoContoElemento(RecArchivio* archivio, ELEM* elem, bool modificabile, bool bottoneElemento);
bool VisualizzaEstrattoConto(RecArchivio* archivio, ELEM* elem, bool inPdf);
// Runs the created window for one element whose movements are loaded: printOnly, or whether the
// window ended confirmed.
bool EseguiEstrattoConto(TFormEstCon& f, RecArchivio* archivio, ELEM* elem, bool modificabile, bool soloStampa);

// The window's routines, on the window given.
void PreparaFinestraEC(TFormEstCon& f);
void ImpostaLarghezzeEC(TFormEstCon& f);
void CaricaGrigliaEC(TFormEstCon& f);
void CalcolaSaldiEC(TFormEstCon& f, TStringGrid& griglia, int riga);
// Last row whose "Operazione" is not blank (0 when none).
int UltimaRigaEC(const TStringGrid& griglia);
// The movement list from the filled rows; unreadable values count as zero and are reported.
void LeggiGrigliaEC(TFormEstCon& f, bool ordina, bool segnala = true);
// Every filled row with a description: a date of the calendar, amounts and numbers that read.
// On the first bad cell: the message naming row and column, the cursor on it, false.
bool ControllaGrigliaEC(TFormEstCon& f);
// False, with nothing written, when the grid does not pass the check or the files refuse it.
bool SalvaGrigliaEC(TFormEstCon& f);
void ModoCompletoEC(TFormEstCon& f, bool completo);
void MemorizzaOpzioniEC(TFormEstCon& f);
void AggiornaBottoniDocEC(TFormEstCon& f);
void SalvaInAppuntiEC(TFormEstCon& f);
void CaricaDaAppuntiEC(TFormEstCon& f);
void ConvertiImportiEC(TFormEstCon& f, bool inEuro);
void SpostaRigheEC(TFormEstCon& f, bool su);

// The yearly view and the balance carry-forward (qoEstConAnno.cpp).
constexpr const char* kMarcaCancellaEC = "## da CancEllAre **";
void VistaAnnoEC(TFormEstCon& f);
bool CalcolaTotaliAnnoEC(TFormEstCon& f);
void CaricaGrigliaAnnoEC(TFormEstCon& f);
void AggiungiRigaAnnoEC(TFormEstCon& f, const RecMovEstC& m);
void AnnotaImportoEffettivoEC(RecMovEstC& m, double importo);
void VociAnnoEC(TFormEstCon& f);
void EseguiRiportoSaldoEC(TFormEstCon& f);
// Removes the registrations up to the date (all, or only their Dare (modo 1) or Avere (modo 2));
// with riporta their balance goes on one line dated on that date: the first emptied movement, or
// a new line when none was emptied.
void RiportaSaldoEC(int giorno, int mese, int anno, int modo, bool riporta, bool clienti);
void TestiRiportoSaldoEC(TFormEstCon& f);

// Printing and document details (qoEstConStampa.cpp).
void StampaTabellareEC(TFormEstCon& f, TStringGrid& griglia, bool inPdf);
void StampaTestoEC(TFormEstCon& f, TStringGrid& griglia);
// The heading notes and the footer line of both printouts, and the title line.
std::vector<std::string> NoteIntestazioneEC(TFormEstCon& f);
std::string PiedeEC(const TFormEstCon& f);
std::string TitoloStampaEC(const TFormEstCon& f);
bool CaricaDettagliDocEC(TFormEstCon& f);
void DatiDocumentoRigaEC(TFormEstCon& f, int32_t& numero, int32_t& anno, int32_t& serie);
void MarcaDocumentiEC();
void AggiornaDettagliEC(TFormEstCon& f);
