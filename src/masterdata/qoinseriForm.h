#pragma once
// The element entry window (tests and the element operations reach its controls and its state
// through this header). The window is made once at start-up and lives for the whole run; each
// opening sets the mode, the archive and the current element, then builds the rows from the
// archive's field definitions.
#include <array>
#include <string>
#include <vector>

#include "archive/qoglArch.h"
#include "masterdata/qoVsFt.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

// Where a row of the main grid stands among the pages: page 1 to 5 (0 none) and its row there.
struct RigaPagina {
  int Pagina = 0;
  int Riga = 0;
};

// The state of one use of the window. Reset by assigning a fresh value; the form carries it.
struct RecStatoInser {
  RecArchivio* ArchivioCorrente = nullptr;
  ELEM* ElementoCorrente = nullptr;  // none while inserting
  // Exactly one is set (ImpostaModoFinestra).
  bool ModoInserisci = false, ModoModifica = false, ModoVisualizza = false, ModoCancella = false;
  std::string RecordBuffer;          // the whole record text being built or shown
  bool Modificato = false;           // typed, chosen or computed since the last save
  // The values the window itself put in the fields before the user typed (the element read,
  // presets, automatic codes): leaving with these is no change to save.
  std::vector<std::string> ValoriProposti;
  bool FotoCambiata = false, FotoCancellata = false;
  bool PaginaFotoUltima = false;     // the side page last shown was "Foto" (kept for the run)
  bool Confermato = false;           // left with a confirming command (read by the caller)
  bool Interrompi = false;           // the caller's walk stops after this element
  bool ModoLottoProduzione = false;  // the previous production batch of an item being duplicated
  bool ModoTaglieColori = false;     // inserting items by sizes and colours
  bool ConsentiEC = false;           // the caller lets the statement button show
  int PaginaMostrata = 0;            // 0 "Anagrafica", 1 to 5 Pg1 to Pg5
  bool PagineInUso = false;
  std::vector<RigaPagina> MappaPagine;  // by main-grid row
  int RigaIngresso = -1;             // the row the cursor stood on, and its value on arrival
  std::string ValoreIngresso;
  // Special fields of this opening (physical numbers, -1 when not in use).
  int CampoCitta = -1, CampoPiva = -1, CampoCodFisc = -1, CampoDuplicato = -1, CampoColore = -1;
  int32_t ColoreSfondo = 0;          // from the element's background-colour field (100 or less: none)
  std::string CartellaFoto;          // where the last picture was chosen
  std::string PaginaGuida;           // help page of the mode and archive kind
  int LunghezzaPrecedente = 0;       // of the current value, for the length label's beep
  bool ChiudiAbilitato = true;       // "Chiudi" and "Esci" ("Salva e continua" disables them)
};

class TFormInser : public TForm, public RecStatoInser {
 public:
  TFormInser();

  TMainMenu MainMenu1{this};
  TMenuItem *File1, *Salva1, *SalvaContinua1, *SalvaNuovo1, *DuplicaLotto1, *Esci1;
  TMenuItem *Modifica1, *AzzeraDati1, *VisTabella1, *InfoCampo1, *CopiaAppunti1, *IncollaAppunti1,
      *CodiceBarre1, *NuovoCodice1, *RicercaParola1, *ContinuaRicerca1;
  TMenuItem *Strumenti1, *Calcolatrice1, *CalcolaDate1, *Stampa1, *Note1, *Email1, *WordInterno1, *Lettere1,
      *ApriCartella1, *ContiPnota1, *QtaDisponibile1, *TabPrezzi1, *EstrattoConto1, *GruppoRicerca1,
      *ColoreSfondo1, *ColoreArticolo1;
  TMenuItem *Foto1, *FotoVisibile1, *FotoInserisci1, *FotoCancella1, *FotoIncolla1, *FotoCopia1, *FotoZoom1;
  TMenuItem *Help1, *VisHelp1;

  // Tool bar.
  TToolBar ToolBar1{this};
  TToolButton ToolButton_sav{&ToolBar1};    // "Salva e continua"
  TToolButton ToolButton_InsNu{&ToolBar1};  // "Salva come Nuovo"
  TToolButton ToolButton_InsLot{&ToolBar1}; // "Duplica x Nuovo Lotto"
  TToolButton ToolButton5{&ToolBar1};       // "Azzera dati"
  TToolButton ToolButton9{&ToolBar1};       // "Copia in appunti"
  TToolButton ToolButton10{&ToolBar1};      // "Incolla da appunti"
  TToolButton ToolButton14{&ToolBar1};      // "Assegna Nuovo Codice"
  TToolButton ToolButton12{&ToolBar1};      // barcode / tax code
  TToolButton ToolButton3{&ToolBar1};       // table of the field
  TToolButton ToolButton4{&ToolBar1};       // information on the field
  TToolButton ToolButton13{&ToolBar1};      // notes / sizes and colours
  TToolButton ToolButton_Email{&ToolBar1};
  TToolButton ToolButton15{&ToolBar1};      // letters editor
  TToolButton ToolButton18{&ToolBar1};      // letters and documents
  TToolButton ToolButton20{&ToolBar1};      // "Apri Cartella"
  TToolButton ToolButton22{&ToolBar1};      // "Conti di Prima Nota"
  TToolButton ToolButton6{&ToolBar1};       // available quantity
  TToolButton ToolButton_TabPrz{&ToolBar1}; // "Visualizza Griglia"
  TToolButton ToolButton7{&ToolBar1};       // calculator
  TToolButton ToolButton21{&ToolBar1};      // date calculator
  TToolButton ToolButton19{&ToolBar1};      // print
  TToolButton ToolButton17{&ToolBar1};      // help

  // Quick search beside the tool bar.
  TPanel Panel_Ric{this};
  TComboBox ComboBox_Ric{&Panel_Ric};
  TButton JvXPButton_Ric1{&Panel_Ric};
  TButton JvXPButton_Ric2{&Panel_Ric};

  // Bottom bar.
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TBitBtn BitBtn1{&Panel1};      // "&Salva" / "Ok" / "Cancella"
  TBitBtn BitBtn2{&Panel1};      // "Chiudi"
  TBitBtn BitBtn_Note{&Panel1};  // "Note" / "Taglie"
  TBitBtn BitBtn_EC{&Panel1};    // "E/C"
  TBitBtn BitBtnCatRic{&Panel1}; // "Gruppi di Ric."
  TBitBtn BitBtn_Colr{&Panel1};  // "Colore sfondo"
  TPanel Panel4_Colr{&Panel1};   // "Colore articolo"
  TBitBtn BitBtn_HotLine{&Panel1};
  TBitBtn BitBtn_Scad{&Panel1};
  TBitBtn BitBtn_ScadAss{&Panel1};
  TLabel Label_Crono{&Panel1};
  TCheckBox CheckBox_Hesci{&Panel1};
  TLabel Label1{&Panel1};        // "Restano n" / "Ins.pos. n"
  TLabel Label3{&Panel1};        // "Lung. n/m"
  TCheckBox CheckBox1{&Panel1};  // "Segnala salvataggio"
  TCheckBox CheckBox6{&Panel1};  // "Controlla"
  TCheckBox CheckBox4{&Panel1};  // "Inserisci in successione"
  TCheckBox CheckBox2{&Panel1};  // "Azzera dopo l'inserimento"
  TCheckBox CheckBox_sav{&Panel1};  // "Proteggi"
  TCheckBox CheckBox3{&Panel1};  // "Cancella tutti (n)"
  TCheckBox CheckBox_VsCm{&Panel1};  // "Commenti"

  // Right-hand panel: help and photo.
  TPanel Panel2{this};
  TSplitter Splitter1{this};
  TPageControl PageControl2{&Panel2};
  TTabSheet TabSheet_Help{&PageControl2};
  TTabSheet TabSheet_Foto{&PageControl2};
  TRadioGroup RadioGroup_Help{&TabSheet_Help};
  TLabel Label2_help{&TabSheet_Help};
  TLabel Label2_Tab{&TabSheet_Help};
  TRichEdit RichEdit_Help{&TabSheet_Help};
  TPopupMenu PopupMenu_Help{this};
  TPanel Panel_Foto{&TabSheet_Foto};
  TCheckBox CheckBox_VisFoto{&Panel_Foto};  // "Foto"
  TCheckBox CheckBox_CaricaFotoAuto{&Panel_Foto};
  TButton Button_FotoIns{&Panel_Foto};
  TButton Button_FotoCanc{&Panel_Foto};
  TButton Button_FotoInc{&Panel_Foto};
  TButton Button_FotoCop{&Panel_Foto};
  TButton Button_FotoZoom{&Panel_Foto};
  TFrameVsFt FrameVsFt{&TabSheet_Foto};  // the picture; the window's own box drives it
  TImage& Image_Foto = FrameVsFt.Image_Foto;

  // The value pages.
  TPageControl PageControl1{this};
  TTabSheet TabSheet_Ana{&PageControl1};  // "Anagrafica"
  TTabSheet TabSheet_pg1{&PageControl1};
  TTabSheet TabSheet_pg2{&PageControl1};
  TTabSheet TabSheet_pg3{&PageControl1};
  TTabSheet TabSheet_pg4{&PageControl1};
  TTabSheet TabSheet_pg5{&PageControl1};
  TStringGrid StringGridk2{&TabSheet_Ana};  // one row per active field: position, name, value
  TButton Button_tab{&StringGridk2};        // the table of the current row
  TStringGrid StringGrid_pg1{&TabSheet_pg1};
  TStringGrid StringGrid_pg2{&TabSheet_pg2};
  TStringGrid StringGrid_pg3{&TabSheet_pg3};
  TStringGrid StringGrid_pg4{&TabSheet_pg4};
  TStringGrid StringGrid_pg5{&TabSheet_pg5};
  // Hidden: every physical field (row n-1 is field n); the table cache; the print copy.
  TStringGrid StringGridk1{this};
  TStringGrid StringGrid_Tab{this};
  TStringGrid StringGrid_Ant{this};

  TColorDialog ColorDialog1{this};
  TOpenDialog OpenPictureDialog1{this};

  // The page tabs and grids by page number 1 to 5 (entry 0: "Anagrafica").
  std::array<TTabSheet*, 6> Pagine;
  std::array<TStringGrid*, 6> GrigliePagine;

  // Back to a fresh state (the controls keep what the next opening sets again).
  void AzzeraStato() { static_cast<RecStatoInser&>(*this) = RecStatoInser{}; }

  // ---- operations used by the element operations ----
  void PreparaFinestraElemento(bool mostraEC, bool consentiSuccessione);
  void CostruisciPagine();
  void CaricaCampiGriglie();
  void ApplicaPreimpostati(bool applica);
  // Assembles the record text and saves it; false when nothing was written (a declined question,
  // a failed append).
  bool SalvaDati(bool segnala, bool comeNuovo);
  // The archive's structure was changed by another station since the window read the element:
  // the layout is loaded again and the values typed go into the fields of their names, for the
  // user to look at and save again.
  void RiprendiStrutturaCambiata();
  // Before an item is saved with a changed code: the new code carried where the old is at work
  // (RiportaCodiceArticolo); false when the item is to keep its old code.
  bool RiportaCodiceArticoloFinestra();
  // Deletes the current element. In bulk the caller already holds the record file open for
  // writing, with its exclusive lock, for the whole pass: nothing is deleted when it does not
  // (no element is deleted without that lock), and no log line is written.
  bool CancellaElementoCorrente(bool massa);
  bool ChiediSalvataggio();
  // Every field's value as the grids hold it now; ValoriProposti takes it when typing starts.
  std::vector<std::string> ValoriCampi() const;
  void MostraAvvisoNote();
  // The remembered check boxes and the view settings, after the modal loop.
  void MemorizzaOpzioniFinestra();
  std::string LeggiCampoGriglia(int campo) const;
  void ScriviCampoGriglia(int campo, const std::string& testo);
  void ImpostaCampoDef(int n, int k, const std::string& testo);
  void ApriTabellaCampoCorrente();
  void ScegliDestinazioniElemento();
  void ImpostaColoriElemento();
  void CopiaPagine();
  void AzzeraGriglie();
  void AggiornaPannelloAiuto();
  void AggiornaEtichettaLunghezza();
  void ImpostaBottoniSalva();
  void PosizionaBottoneTabella();
  void DisponiColonne();
  // Field helpers: the physical field of a main-grid row (0 when none) and the row of a field.
  int CampoRiga(int riga) const;
  int RigaCampo(int campo) const;
  int CampoCorrente() const { return CampoRiga(StringGridk2.Row); }
  std::string DescrizioneTabellaCampo(int riga);
  bool SalvaBloccato() const { return !BitBtn1.Enabled || !BitBtn1.Visible; }

  // ---- handlers ----
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void FormResize(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
  void BitBtn2Click(TObject* Sender);
  void ToolButton_savClick(TObject* Sender);
  void ToolButton_InsNuClick(TObject* Sender);
  void ToolButton_InsLotClick(TObject* Sender);
  void ToolButton5Click(TObject* Sender);
  void ToolButton3Click(TObject* Sender);
  void ToolButton4Click(TObject* Sender);
  void ToolButton17Click(TObject* Sender);
  void ToolButton7Click(TObject* Sender);
  void ToolButton21Click(TObject* Sender);
  void ToolButton19Click(TObject* Sender);
  void ToolButton9Click(TObject* Sender);
  void ToolButton10Click(TObject* Sender);
  void ToolButton12Click(TObject* Sender);
  void ToolButton14Click(TObject* Sender);
  void BitBtn_NoteClick(TObject* Sender);
  void ToolButton_EmailClick(TObject* Sender);
  void ToolButton15Click(TObject* Sender);
  void ToolButton18Click(TObject* Sender);
  void ToolButton20Click(TObject* Sender);
  void ToolButton22Click(TObject* Sender);
  void ToolButton6Click(TObject* Sender);
  void ToolButton_TabPrzClick(TObject* Sender);
  void BitBtn_ECClick(TObject* Sender);
  void BitBtnCatRicClick(TObject* Sender);
  // The groups tree in association mode: the chosen group's path into the search-groups field.
  void AssegnaGruppoRicerca();
  void BitBtn_ColrClick(TObject* Sender);
  void Panel4_ColrClick(TObject* Sender);
  void JvXPButton_Ric1Click(TObject* Sender);
  void JvXPButton_Ric2Click(TObject* Sender);
  void ComboBox_RicChange(TObject* Sender);
  void CheckBox4Click(TObject* Sender);
  void CheckBox_savClick(TObject* Sender);
  void CheckBox_VsCmClick(TObject* Sender);
  void CheckBox_VisFotoClick(TObject* Sender);
  // The current element's photo in the frame (hidden without one, or with "Foto" unticked).
  void MostraFotoElemento();
  void RadioGroup_HelpClick(TObject* Sender);
  void PageControl1Change(TObject* Sender);
  void PageControl2Change(TObject* Sender);
  void Button_FotoInsClick(TObject* Sender);
  void Button_FotoCancClick(TObject* Sender);
  void Button_FotoIncClick(TObject* Sender);
  void Button_FotoCopClick(TObject* Sender);
  void Button_FotoZoomClick(TObject* Sender);
  void TagliaHelpClick(TObject* Sender);
  void CopiaHelpClick(TObject* Sender);
  void IncollaHelpClick(TObject* Sender);
  void StringGridk2KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void StringGridk2KeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void StringGridk2SelectCell(TObject* Sender, int ACol, int ARow, bool& CanSelect);
  void StringGridk2Click(TObject* Sender);
  void StringGridk2DblClick(TObject* Sender);
  void StringGridk2Exit(TObject* Sender);
  void StringGridk2SetEditText(TObject* Sender, int ACol, int ARow, const std::string& Value);
  void StringGridDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
  void Splitter1Moved(TObject* Sender);

  // The confirmed save of the Save button, "Salva come Nuovo" and batch duplication.
  void SalvaComeNuovo();
  void DuplicaNuovoLotto();
  void ApriCartellaElemento();
  void ScegliColoreCampo(int campo, TColor corrente);
  void CopiaInAppunti();
  void IncollaDaAppunti();
  void AssegnaNuovoCodice();
  void StampaDatiElemento();
  void TaglieColori();
};

// The window, made by the program's main block after the main window (tests make their own).
extern TFormInser* FormInser;
