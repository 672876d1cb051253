#pragma once
// The engine of the search window: the three condition lines, how they select the elements of a
// master-data archive (ValidoGrd), the "Attivi" and "Giacenza" filters, the quick search, the
// search by groups, the items with a bill of materials, the duplicates, the history of the
// searches of an archive (bits in NumPrecRic, one parameters file per step), the named search
// parameter files and the remembered search texts.
//
// The engine does not read the window's controls: the window fills RicercaCond.Condizioni from
// them before each call and shows them back after a parameters file was read
// (AggiornaLineeRicerca). It hands its results back in the archive's element flags.
//
// Search parameters file: a text file, one value per line (booleans "0"/"1", read as true for
// anything but "0"; list choices are item indexes):
//    1 duplicates show the original too      9 text of line 2
//    2 condition of line 2                  10 "Attivi" choice (0 si, 1 no, 2 tutti)
//    3 select one                           11 field of line 2 (its caption)
//    4 "Giacenza" choice (0 any, 1 > 0)     12 field of line 3
//    5 condition of line 1                  13 text of line 3
//    6 field of line 1 (its caption)        14 line 2 on
//    7 text of line 1                       15 line 3 on
//    8 condition of line 3                  16 letters and digits only
// then twenty empty lines and the marker "ScNfilVx9Ukj". Captions and texts are written without
// control characters and trimmed.
#include "common/qoServizi.h"
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "archive/qoglArch.h"

// The first item of every field list: the search runs on the whole record text.
inline constexpr const char* kTuttiICampi = ">>>  Tutti i campi  <<<";
inline constexpr const char* kMarcaParametriRicerca = "ScNfilVx9Ukj";

// The condition list of the three lines, by index; items above 9 are negated.
inline constexpr int NumCondizioniRicerca = 14;
extern const std::array<const char*, NumCondizioniRicerca> VociCondizioneRicerca;
enum : int {
  CondIniziano = 0, CondContengono = 1, CondUguali = 2, CondDiversi = 3, CondMaggiore = 4,
  CondMinore = 5, CondMaggioreUguale = 6, CondMinoreUguale = 7, CondDuplicati = 8, CondLista = 9,
  CondNonIniziano = 10, CondNonContengono = 11, CondNonDuplicati = 12, CondNonLista = 13,
};
// Comparison code of a condition index: 0..9, 100 for "iniziano" with a text beginning with "*".
int CodiceDaIndice(int indice, const std::string& testo);
inline bool CondizioneNegata(int indice) { return indice > 9; }

// Choices of the two filter groups.
enum : int { AttiviSi = 0, AttiviNo = 1, AttiviTutti = 2 };
enum : int { GiacenzaQualsiasi = 0, GiacenzaPositiva = 1 };

// One condition line as the window shows it.
struct LineaRicerca {
  std::string Campo = kTuttiICampi;  // the field list's caption; empty: no field chosen
  int Condizione = CondContengono;   // index in VociCondizioneRicerca
  std::string Testo;
  // As a parameters file read it: the predefined number of the line's field when it was saved (0
  // none, or a file saved before the number was kept), which finds the field again once renamed.
  int CampoDef = 0;
};

// The window's search state: exactly what a parameters file holds.
struct CondizioniRicerca {
  std::array<LineaRicerca, 3> Linee;
  bool SecondaCondizioneOk = false, TerzaCondizioneOk = false;
  bool SoloLettereNumeri = false;     // "Ricerca solo lettere e numeri"
  bool VisualizzaOriginale = false;   // "Nella ricerca dei duplicati visualizza anche l'originale"
  bool SelezionaUno = false;          // the select-one box
  int Attivi = AttiviSi;
  int Giacenza = GiacenzaQualsiasi;
};

// How a value is compared with the pattern.
enum : int { ConfrontoTesto = 0, ConfrontoNumero = 1, ConfrontoData = 2 };

struct RecStatoRicercaCond {
  RecArchivio* Archivio = nullptr;  // the archive being searched; the window sets it at each opening
  CondizioniRicerca Condizioni;
  // The condition being applied.
  int TipoCondizione = 0;
  std::string TestoCercato;
  double ValoreCercato = 0;
  int TipoConfronto = ConfrontoTesto;
  bool MaiuscoloCampiOk = false;
  int CampoRicerca = 0;  // physical field of line 1; 0 for all fields or none
  // History: the step shown, and whether "Vis. Ric. precedente" / "successiva" may be used.
  int32_t MascheraCorrente = 0;
  bool PrecedenteAbilitataOk = false, SuccessivaAbilitataOk = false;
  // The remembered texts as the first text box lists them, newest first.
  std::vector<std::string> TestiRicordati;
  bool TestiModificatiOk = false;
  int NumArchTesti = 0;  // archive whose remembered texts fill the list (0: none yet)
  std::string TestoTempo;  // the elapsed time of the last search, for Label_Tempo
  // The elements with ValidoGrd in list order, as ApplicaCondizione leaves them. Trusted only while
  // TrovatiOk, which EseguiRicerca raises from its condition lines to its history step: the grid
  // fill and the filters then work on these instead of walking the whole archive. The filters
  // keep it exact (FiltraAttiviGiacenza drops the elements it rejects).
  std::vector<ELEM*> Trovati;
  bool TrovatiOk = false;
};
extern RecStatoRicercaCond RicercaCond;
void AzzeraStatoRicercaCond();

// ---------------------------------------------------------------------------------------------
// Hooks. The search window registers the first three; the others are later subsystems'.

// Fills the grid from the elements with ValidoGrd (RicercaCond.Trovati while TrovatiOk); with
// filters it first drops the elements the filters reject (FiltraAttiviGiacenza). It may clear
// ValidoGrd, never set it. Unset: the filters alone run.
extern Servizio<void(bool conFiltri)> RiempiGrigliaRicerca;
// With segna, marks every found row and confirms the marks as the choice (ConfermaSelezioneGriglia);
// without, clears the marks and the choice. Unset: ValidoSel follows ValidoGrd or is cleared.
extern Servizio<void(bool segna)> ConfermaRigheTrovate;
// Shows RicercaCond.Condizioni back on the three lines. Unset: nothing.
extern Servizio<void()> AggiornaLineeRicerca;
// The groups tree of an archive: a group index, -1 for all groups, -3 when cancelled.
// Unset: "Funzione non ancora disponibile" and -3.
extern Servizio<int(int numArch)> ScegliGruppoRicerca;
// The element window's "Gruppi di Ric.": the groups tree of an archive with its select button
// reading "Associa"; true with the chosen group's path ("|7|2|") when a group was chosen.
// Unset: "Funzione non ancora disponibile" and false.
extern Servizio<bool(int numArch, std::string& gruppo)> AssociaGruppoRicerca;
// The photo catalogue of the chosen elements: true when a photo was clicked (only that element is
// then chosen). Unset: "Funzione non ancora disponibile" and false.
extern Servizio<bool(RecArchivio* archivio, bool stampa)> MostraCatalogoFoto;

// ---------------------------------------------------------------------------------------------
// Fields of the condition lines

// kTuttiICampi, then the names of the search-active fields by position.
std::vector<std::string> ElencoCampiRicerca(const RecArchivio* archivio);
// Position of a caption in that list: 0 for kTuttiICampi, -1 when absent or empty.
int PosizioneCampoRicerca(const RecArchivio* archivio, const std::string& campo);
// The physical field of a caption; 0 for all fields or none.
int CampoDaDidascalia(const RecArchivio* archivio, const std::string& campo);
inline bool TuttiICampi(const LineaRicerca& linea) { return linea.Campo == kTuttiICampi; }

// ---------------------------------------------------------------------------------------------
// Searching

// Sets TipoCondizione from line 1; with all fields the condition becomes "che contengono" unless it
// is "che NON contengono" or already "che contengono".
void CodiceCondizione();
// One value against the prepared pattern.
bool ConfrontaValoreRicerca(const std::string& valore);
// One condition (line 1's field and condition, the given text) on the elements.
void ApplicaCondizione(bool SuArchivio, bool Completa, bool MostraTutti, const std::string& testo, bool TuttiCampi);
// One search of the window: line 1, then lines 2 and 3 on its result, the grid, the remembered
// text and the history step.
void EseguiRicerca(bool SuArchivio, bool Completa, bool MostraTutti, bool ConAggiunte);

// The filter groups are shown: "Attivi" when the archive has an active field, "Giacenza" for
// archives of items.
bool AttiviVisibile(const RecArchivio* archivio);
bool GiacenzaVisibile(const RecArchivio* archivio);
// Caption and hint of the "Attivi" group.
std::string DidascaliaAttivi(const RecArchivio* archivio);
std::string SuggerimentoAttivi(const RecArchivio* archivio);
// Whether one element passes the two filters as RicercaCond.Condizioni stands.
bool PassaFiltriRicerca(const RecArchivio* archivio, const ELEM* elem);
// Clears ValidoGrd on every element from primo that the filters reject (from the archive's first
// element while RicercaCond.TrovatiOk: on the found ones, which it keeps exact).
void FiltraAttiviGiacenza(ELEM* primo);

// Quick search: true when the photo catalogue confirmed an element (the window then sets
// ConfermatoOk and, with ChiudiOk, closes).
bool EseguiRicercaRapida(bool ChiudiOk);
// Search by groups: false when the archive has no groups field or the tree was cancelled.
bool RicercaPerGruppi();
// Only the items with a bill of materials.
void SoloConDistinta();

// ---------------------------------------------------------------------------------------------
// History

// "Ric_" + bit + "_" + lock number + ".tmp" in the "Help" folder of the program folder.
std::string NomeFileStorico(const RecArchivio* archivio, int32_t maschera);
// MascheraCorrente one step beyond the last, as every opening of the window sets it.
void InizioStoricoRicerca();
void RegistraRicercaStorico();
void MostraRicercaStorico(int32_t maschera);
void PassoStorico(bool indietro);

// ---------------------------------------------------------------------------------------------
// Parameter files

// Line 1 always; line 2 when switched on, line 3 when both are.
bool LineaRicercaInUso(const CondizioniRicerca& c, size_t linea);
void SalvaParametriRicerca(const std::string& file);
void CaricaParametriRicerca(const std::string& file);
// Extension of the named parameter files of an archive kind: "~12" clients, "~13" suppliers,
// "~15" personnel, "~14" items and any other.
std::string EstensioneParametriRicerca(const RecArchivio* archivio);

// ---------------------------------------------------------------------------------------------
// Remembered texts

// When the archive differs from NumArchTesti: the list becomes the non-blank remembered texts of
// the archive's kind and TestiModificatiOk is cleared.
void RiempiTestiRicordati(const RecArchivio* archivio);
// Line 1's text, when not blank, moves (or is added) to the top of the list.
void AggiungiTestoStorico();
// At closing: the texts go back to the archive kind's 37 when changed; the window's options are
// stored, and the archive options written when anything changed.
void SalvaTestiOpzioniRicerca(bool visFoto, bool visCatg, bool visColr);
