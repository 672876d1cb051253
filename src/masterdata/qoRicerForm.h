#pragma once
// The search window "Ricerca" (tests reach its controls through this header). It lives for the
// whole run: its lists, texts and boxes keep their state from one use to the next, except what the
// entry routines of qoRicer.h reset.
//
// Layout: the conditions panel along the top (three condition lines, the filters, the select-one
// box), the command column on the right (a page of commands and a page of parameters that the
// column widens for), the counts along the bottom and the grid in the rest. The grid holds the
// cells and draws them: column 0 the row number, column 1 "###" on chosen rows, column p + 1 the
// field at search position p.
#include <array>
#include <string>
#include <vector>

#include "archive/qoglArch.h"
#include "masterdata/qoVsFt.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

// One condition line's controls.
struct RigaCondizioneRicerca {
  TButton* Piu = nullptr;  // "+" / "-" (lines 2 and 3)
  TComboBox* Campo = nullptr;
  TComboBox* Condizione = nullptr;
  TComboBox* Testo = nullptr;
  TButton* Tabella = nullptr;
};

class TFormRicer : public TForm {
 public:
  TFormRicer();
  ~TFormRicer() override;

  // The menu.
  TMainMenu MainMenu1{this};
  TMenuItem* MenuRicerca = nullptr;
  TMenuItem* MenuCercaArchivio = nullptr;     // "Cerca su tutto l'archivio" F12
  TMenuItem* MenuCercaTabella = nullptr;      // "Cerca sugli elementi in tabella" F9
  TMenuItem* MenuVisTutto = nullptr;          // "Vis. tutto l'archivio"
  TMenuItem* MenuGruppi = nullptr;            // "Ricerca per Gruppi" F5
  TMenuItem* MenuRicPrecedente = nullptr;     // "Vis. Ric. precedente" F6
  TMenuItem* MenuRicSuccessiva = nullptr;     // "Vis. Ric. successiva" F7
  TMenuItem* MenuScelta = nullptr;
  TMenuItem* MenuScegliSelezionati = nullptr; // "Scegli gli elementi selezionati" F2
  TMenuItem* MenuScegliTabella = nullptr;     // "Scegli tutti gli elementi in tabella" F3
  TMenuItem* MenuScegliArchivio = nullptr;    // "Scegli tutto l'archivio" F4
  TMenuItem* MenuSeleziona = nullptr;         // "Seleziona / deseleziona"
  TMenuItem* MenuUnoSolo = nullptr;           // "Seleziona uno solo" F8
  TMenuItem* MenuNuovo = nullptr;             // "Inserisci nuovo elemento"
  TMenuItem* MenuCampo = nullptr;
  TMenuItem* MenuTabella = nullptr;           // "Tabella associata al campo"
  TMenuItem* MenuCreaTabella = nullptr;       // "Crea tabella ass. al campo"
  TMenuItem* MenuAnalisi = nullptr;           // "Analisi dati campo"
  TMenuItem* MenuOttimizza = nullptr;         // "Ottimizza larghezza colonne"
  TMenuItem* MenuLarghDefault = nullptr;      // "Larghezza colonne di default"
  TMenuItem* MenuVisFoto = nullptr;           // "Visualizza Foto"
  TMenuItem* MenuHelp = nullptr;
  TMenuItem* MenuHelpVisualizza = nullptr;    // "Visualizza"

  // The conditions panel.
  TPanel Panel_Condizioni{this};
  TLabel Label_Titolo{&Panel_Condizioni};  // red: "Seleziona " + title
  TGroupBox GroupBox_Seleziona{&Panel_Condizioni};
  TLabel Label_Campo{&GroupBox_Seleziona};
  TLabel Label_Condizione{&GroupBox_Seleziona};
  TLabel Label_Valore{&GroupBox_Seleziona};
  TComboBox ComboBox_Campo1{&GroupBox_Seleziona}, ComboBox_Cond1{&GroupBox_Seleziona}, ComboBox_Testo1{&GroupBox_Seleziona};
  TButton Button_Tab1{&GroupBox_Seleziona};
  TButton Button_Piu2{&GroupBox_Seleziona};
  TComboBox ComboBox_Campo2{&GroupBox_Seleziona}, ComboBox_Cond2{&GroupBox_Seleziona}, ComboBox_Testo2{&GroupBox_Seleziona};
  TButton Button_Tab2{&GroupBox_Seleziona};
  TButton Button_Piu3{&GroupBox_Seleziona};
  TComboBox ComboBox_Campo3{&GroupBox_Seleziona}, ComboBox_Cond3{&GroupBox_Seleziona}, ComboBox_Testo3{&GroupBox_Seleziona};
  TButton Button_Tab3{&GroupBox_Seleziona};
  TLabel Label_TuttiCampi{&GroupBox_Seleziona};  // "T u t t i    i    c a m p i"
  TButton Button_Memorizza{&GroupBox_Seleziona};  // store the search parameters
  TButton Button_Richiama{&GroupBox_Seleziona};   // load them
  TRadioGroup RadioGroup_Attivi{&Panel_Condizioni};
  TRadioGroup RadioGroup_Giacenza{&Panel_Condizioni};
  TCheckBox CheckBox1{&Panel_Condizioni};  // "Seleziona un solo " + singular
  TCheckBox CheckBox_SoloLettere{&Panel_Condizioni};   // "Ricerca solo lettere e numeri"
  TCheckBox CheckBox_Originale{&Panel_Condizioni};     // duplicates: "... visualizza anche l'originale"

  // The command column: a page of commands and a page of parameters.
  TPanel Panel_Comandi{this};
  TPanel Panel_PagComandi{&Panel_Comandi};
  TButton Button_CercaArchivio{&Panel_PagComandi};  // "Ricerca su archivio"
  TButton Button_CercaTabella{&Panel_PagComandi};   // "Ricerca sui " + found
  TButton Button_VisTutti{&Panel_PagComandi};       // "Vis. tutti"
  TButton Button_Gruppi{&Panel_PagComandi};         // "Gruppi"
  TButton Button_DBase{&Panel_PagComandi};          // "D. Base"
  TButton Button_Rapida{&Panel_PagComandi};         // "Rapida"
  TButton Button_Ok{&Panel_PagComandi};             // "Ok elemento attivo" ...
  TButton Button_TuttiTab{&Panel_PagComandi};       // "Tutti tab." / "Tutti i n in tabella"
  TButton Button_TuttoArchivio{&Panel_PagComandi};  // "Tutto l'archivio"
  TButton Button_Seleziona{&Panel_PagComandi};      // "Seleziona"
  TButton Button_RicPrecedente{&Panel_PagComandi};  // "Vis. Ric. precedente"
  TButton Button_RicSuccessiva{&Panel_PagComandi};  // "Vis. Ric. successiva"
  TButton Button_Nuovo{&Panel_PagComandi};          // "Nuovo"
  TButton Button_Grafico{&Panel_PagComandi};        // "Grafico"
  TButton Button_Catalogo{&Panel_PagComandi};       // "Catalogo"
  TButton Button_InserisciFoto{&Panel_PagComandi};  // "Inserisci Foto"
  TButton Button_Parametri{&Panel_PagComandi};      // "Parametri"
  TButton Button_Annulla{&Panel_PagComandi};        // "Annulla"
  TPanel Panel_PagParametri{&Panel_Comandi};
  TCheckBox CheckBox_VaiInizio{&Panel_PagParametri};     // "Vai all'inizio dopo ogni ricerca"
  TCheckBox CheckBox_Ottimizza{&Panel_PagParametri};     // "Ottimizza la larghezza delle colonne ad ogni ricerca"
  TCheckBox CheckBox_VisRisultati{&Panel_PagParametri};  // "Visualizza Risultati"
  TCheckBox CheckBox_VisFoto{&Panel_PagParametri};       // "Visualizza Foto"
  TCheckBox CheckBox_VisColori{&Panel_PagParametri};     // "Visualizza Colori"
  TCheckBox CheckBox_Gruppi{&Panel_PagParametri};        // "Attiva Ricerca per Gruppi"
  TButton Button_OttimizzaColonne{&Panel_PagParametri};  // "Ottimizza larghezza colonne"
  TButton Button_ColonneDefault{&Panel_PagParametri};    // "Larghezza colonne di default"
  TButton Button_AnalisiCampo{&Panel_PagParametri};      // "Analisi dati campo"
  TButton Button_CreaTabella{&Panel_PagParametri};       // "Crea tabella ass. al campo"
  TButton Button_ParametriOk{&Panel_PagParametri};       // "OK"

  // The counts along the bottom.
  TPanel Panel_Basso{this};
  TLabel Label_Ricercati{&Panel_Basso};    // "Ricercati e visualizzati in tabella:" / "Trovati:"
  TLabel Label_NumTrovati{&Panel_Basso};   // red: found + " / " + total
  TLabel Label_Selezionati{&Panel_Basso};  // "Selezionati:"
  TLabel Label_NumSelez{&Panel_Basso};     // blue: marked rows
  TButton Button_Trova{&Panel_Basso};      // " Trova "
  TButton Button_TrovaAncora{&Panel_Basso};
  TLabel Label_Tempo{&Panel_Basso};

  TStringGrid StringGrid1{this};
  // The photo of the current element; shown only while its frame shows a picture.
  TPanel Panel_Foto{this};
  TFrameVsFt FrameVsFt{&Panel_Foto};

  std::array<RigaCondizioneRicerca, 3> Righe;

  // ---- Routines of the window (the entry routines of qoRicer.h run them).
  // "full" for ApriRicercaCampo, "short" for the other entry routines.
  void PreparaFinestraRicerca(bool completa);
  void ImpostaTitoliRicerca(const std::string& titolo, bool giacenza, bool consentiNuovo);
  void PreparaComandiRicerca();
  // Fills the grid from the elements with ValidoGrd, through the filters when asked.
  void RiempiGriglia(bool conFiltri);
  void AggiornaEtichetteRicerca();
  // Lays the visible commands of both pages one under the other.
  void DisponiComandi();
  // The element of a grid row becomes the archive's PElemtr (nil for none) and is returned.
  ELEM* ElementoRigaRicerca(int riga);
  void InvertiSelezioneRiga(int riga);
  void SelezionaDaRiga(int riga);
  void ConfermaSelezioneGriglia();
  int ContaRigheSelezionate() const;
  // Background of a row (the archive kind's colour, or the element's own colour).
  TColor ColoreRigaRicerca(int riga);
  // Background of a data cell of a row that is not the current one.
  TColor ColoreSfondoCella(int col, int riga);
  // Column widths.
  void ApplicaLarghezzeColonne();
  void LarghezzeColonneDefault();
  void OttimizzaLarghezzeColonne();
  void SalvaLarghezzeColonne();
  // The controls and the search state: one from the other.
  void LeggiCondizioni();
  void MostraCondizioni();
  // Line 1's field, condition and text as the entry routines preset them.
  void ImpostaPrimaRiga(int posizione, int condizione, const std::string& testo);
  // Refreshes the condition lines' controls (enabling, labels, panel height).
  void AggiornaRigheCondizione();
  // Runs one search of the engine with the window's conditions.
  void Cerca(bool suArchivio, bool completa, bool mostraTutti, bool conAggiunte);
  int PosizioneCampo1() const;  // the field position of line 1 (0 all fields, -1 none)

  // ---- Handlers.
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void Button_CercaArchivioClick(TObject* Sender);
  void Button_CercaTabellaClick(TObject* Sender);
  void Button_VisTuttiClick(TObject* Sender);
  void Button_GruppiClick(TObject* Sender);
  void Button_DBaseClick(TObject* Sender);
  void Button_RapidaClick(TObject* Sender);
  void Button_OkClick(TObject* Sender);
  void Button_TuttiTabClick(TObject* Sender);
  void Button_TuttoArchivioClick(TObject* Sender);
  void Button_SelezionaClick(TObject* Sender);
  void Button_RicPrecedenteClick(TObject* Sender);
  void Button_RicSuccessivaClick(TObject* Sender);
  void Button_NuovoClick(TObject* Sender);
  void Button_GraficoClick(TObject* Sender);
  void Button_CatalogoClick(TObject* Sender);
  void Button_InserisciFotoClick(TObject* Sender);
  void Button_ParametriClick(TObject* Sender);
  void Button_ParametriOkClick(TObject* Sender);
  void Button_AnnullaClick(TObject* Sender);
  void Button_Piu2Click(TObject* Sender);
  void Button_Piu3Click(TObject* Sender);
  void Button_TabClick(TObject* Sender);
  void Button_MemorizzaClick(TObject* Sender);
  void Button_RichiamaClick(TObject* Sender);
  void Button_CreaTabellaClick(TObject* Sender);
  void Button_OttimizzaColonneClick(TObject* Sender);
  void Button_ColonneDefaultClick(TObject* Sender);
  void Button_AnalisiCampoClick(TObject* Sender);
  void Button_TrovaClick(TObject* Sender);
  void Button_TrovaAncoraClick(TObject* Sender);
  void Label_TuttiCampiClick(TObject* Sender);
  void MenuUnoSoloClick(TObject* Sender);
  void MenuVisFotoClick(TObject* Sender);
  void CheckBox_VisFotoClick(TObject* Sender);
  void StringGrid1Click(TObject* Sender);
  // The current row's photo in the panel, shown only while it holds a picture.
  void MostraFotoRicerca();
  void MenuHelpVisualizzaClick(TObject* Sender);
  void CheckBox1Click(TObject* Sender);
  void CheckBox_VisColoriClick(TObject* Sender);
  void RigaCondizioneChange(TObject* Sender);
  void ComboBox_TestoKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void StringGrid1DblClick(TObject* Sender);
  void StringGrid1KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void StringGrid1KeyPress(TObject* Sender, char& Key);
  void StringGrid1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void StringGrid1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void StringGrid1DrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);

 private:
  // The elements of the grid's rows as the last fill laid them (row r at index r - 1).
  std::vector<ELEM*> righe_;
  std::string frase_;  // the phrase of " Trova "
};
