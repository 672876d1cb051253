#pragma once
// The document detail window (tests reach its controls through this header). Made once at
// start-up and shown by the document entry for every document; it never saves: its buttons leave
// a step code in EntrataDoc.PassoDettaglio and close it.
#include "documents/qoCelleRiga.h"
#include <set>
#include <string>
#include <vector>

#include "archive/qoDocFile.h"

#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "documents/qofattm3InfoForm.h"

// Columns of the lines grid.
enum ColonnaDettaglio : int {
  colNumero = 0, colCodice = 1, colDescrizione = 2, colQuantita = 3, colSconto = 4, colPrezzo = 5,
  colImporto = 6, colIva = 7, colUnita = 8, colColli = 9, colCatMerce = 10, colCatA = 11, colCatB = 12,
  colCatC = 13, colCosto = 14, colCopia = 15, colColore = 16, colDistinta = 17, NUM_COLONNE_DETTAGLIO = 18
};

// What the lines grid's vertical scroll bar and frame take of its width: the columns are laid out
// in what is left, the part the user sees.
constexpr int kBarraGrigliaDettaglio = 18;

// The grid's columns for the row conversions shared with the counter sale.
constexpr ColonneRiga kColonneDettaglio{.Codice = colCodice, .Descrizione = colDescrizione, .Quantita = colQuantita,
                                        .Sconto = colSconto, .Prezzo = colPrezzo, .Importo = colImporto,
                                        .Iva = colIva, .Unita = colUnita, .Colli = colColli,
                                        .CatMerce = colCatMerce, .CatA = colCatA, .CatB = colCatB, .CatC = colCatC,
                                        .Costo = colCosto, .Distinta = colDistinta, .Colonne = NUM_COLONNE_DETTAGLIO};

// "Quando si modifica l'importo ricalcolare ...": 0 only the amount, 1 the discount, 2 the price.
enum OpzioneImporto : int { ricalcolaNulla = 0, ricalcolaSconto = 1, ricalcolaPrezzo = 2 };

class TFormMfat3 : public TForm {
 public:
  TFormMfat3();

  TMainMenu MainMenu1{this};
  TMenuItem *File1, *SalvaEsci1, *SalvaStampa1, *SalvaNuovo1, *SalvaBollettario1, *SalvaAltro1, *AnnullaEsci1;
  TMenuItem *Modifica1, *AssegnaTotale1, *InvertiQuantita1, *ConvertiLire1, *ConvertiEuro1;
  TMenuItem *CancellaRiga1, *InserisciRiga1, *AzzeraTutto1, *ArticoloDuplicato1, *DigitaFino1, *SbloccaDoc1;
  TMenuItem *Righe1, *CopiaRighe1, *AggiungiRighe1, *IncollaDa1, *DescrizioneLunga1, *ProduzioneManuale1,
      *ProduzioneAutomatica1;
  TMenuItem *Articoli1, *ListinoPersonale1, *StampaBozza1;
  // Item commands added by the lines' item unit (qoPrezziRiga).
  TMenuItem *CreaTuttiSuccessione1 = nullptr, *CreaTuttiAutomatico1 = nullptr, *RicercaAltro1 = nullptr,
            *Sottoscorta1 = nullptr, *AggiornaCosti1 = nullptr, *PrezziQuantita1 = nullptr;
  TMenuItem *Seriali1, *SerialiCarica1, *SerialiRicerca1, *SerialiApri1;
  TMenuItem *SalvaLarghezze1, *DefaultLarghezze1;
  // Commands on the rows, the items and the recipient (CollegaComandiDettaglio).
  TMenuItem *Trova1 = nullptr, *TrovaSucc1 = nullptr, *DatiColonna1 = nullptr, *AggiornaDomande1 = nullptr;
  TMenuItem *TabellaDescrizioni1 = nullptr, *Raggruppa1 = nullptr, *TabellaPrezzi1 = nullptr, *AnalisiCosti1 = nullptr;
  TMenuItem *NuovoArticolo1 = nullptr, *ModificaArticoli1 = nullptr, *NuovoLotto1 = nullptr, *ApriAltroArchivio1 = nullptr;
  TMenuItem* VisDestinatario1 = nullptr;  // "Vis. Cliente": "Visualizza " + "Cliente" or "Fornitore"
  TMenuItem *PopTrova1 = nullptr, *PopTrovaSucc1 = nullptr, *PopDatiColonna1 = nullptr, *PopTabellaDescrizioni1 = nullptr,
            *PopCreaRiga1 = nullptr;
  // The grid's popup: "Digita fino a " + the current column's heading.
  TPopupMenu PopupMenu1{this};
  TMenuItem* PopDigitaFino1;

  // Bottom bar: the step buttons.
  TPanel PanelPulsanti{this};
  TGradient JvGradient1{&PanelPulsanti};
  TButton BtnTestata{&PanelPulsanti};
  TButton BtnTestata2{&PanelPulsanti};
  TButton BtnSalva{&PanelPulsanti};
  TButton BtnStampa{&PanelPulsanti};
  TButton BtnFatturaPA{&PanelPulsanti};
  TButton BtnAnnulla{&PanelPulsanti};
  TButton BtnSblocca{&PanelPulsanti};
  TButton BtnAiuto{&PanelPulsanti};
  TButton BtnSeriali{&PanelPulsanti};
  TLabel LabelConverti{&PanelPulsanti};
  TButton BtnLire{&PanelPulsanti};
  TButton BtnEuro{&PanelPulsanti};

  // Right side: the pages.
  TPanel PanelDestro{this};
  TPageControl PageControl1{&PanelDestro};
  TTabSheet TabSheetTotali{&PageControl1};
  TTabSheet TabSheetVari{&PageControl1};
  TTabSheet TabSheetTestata2{&PageControl1};
  TTabSheet TabSheetParametri{&PageControl1};
  TTabSheet TabSheetScadenze{&PageControl1};

  // Page "Scadenze": the instalments of a purchase invoice (qofattm3Scad).
  TGroupBox GroupBoxScadenze{&TabSheetScadenze};  // " Importi scadenze "
  TStringGrid StringGrid2{&GroupBoxScadenze};
  TLabel LabelCodiceScadenze{&GroupBoxScadenze};
  TEdit EditCodiceScadenze{&GroupBoxScadenze};
  TSpeedButton SpeedButton3{&GroupBoxScadenze};
  TRadioGroup RadioGroup2{&GroupBoxScadenze};  // " Calcolo rate ": "automatico ", "manuale"
  TButton Button3{&GroupBoxScadenze};           // "Calcola"
  TLabel LabelScadenzario{&GroupBoxScadenze};
  TSpinEdit SpinEdit5{&GroupBoxScadenze};
  TLabel Label82{&GroupBoxScadenze};

  // Page "Totali": the figures shown.
  TLabel LabelImponibile{&TabSheetTotali}, LabelValImponibile{&TabSheetTotali};
  TLabel LabelImposta{&TabSheetTotali}, LabelValImposta{&TabSheetTotali};
  TLabel LabelEsente{&TabSheetTotali}, LabelValEsente{&TabSheetTotali};
  TLabel LabelRitenuta{&TabSheetTotali};
  TLabel LabelPeso{&TabSheetTotali};
  TLabel LabelTotale{&TabSheetTotali}, LabelValTotale{&TabSheetTotali};
  TLabel LabelSomma{&TabSheetTotali}, LabelValSomma{&TabSheetTotali};
  TLabel LabelSconto{&TabSheetTotali}, LabelValSconto{&TabSheetTotali};
  TCheckBox CheckBoxTotaleCompleto{&TabSheetTotali};
  TLabel LabelLunghezza{&TabSheetTotali};  // "Lung. " + length of the description + "/60"
  // The group of the editable totals.
  TGroupBox GroupBoxTotali{&TabSheetTotali};
  TLabel LabelEditImponibile{&GroupBoxTotali};
  TEdit EditImponibile{&GroupBoxTotali};
  TLabel LabelEditIva{&GroupBoxTotali};
  TEdit EditIva{&GroupBoxTotali};
  TLabel LabelEditTotale{&GroupBoxTotali};
  TEdit EditTotale{&GroupBoxTotali};
  TCheckBox CheckBoxBlocca{&GroupBoxTotali};
  TCheckBox CheckBoxCentesimo{&GroupBoxTotali};
  TLabel LabelBloccato{&GroupBoxTotali};

  // Page "Vari": the sort of the rows and the automatic VAT.
  TGroupBox GroupBoxOrdina{&TabSheetVari};
  TRadioGroup RadioGroupOrdina{&GroupBoxOrdina};  // "Nessuno" (row numbers), "Codice", "Descrizione"
  TCheckBox CheckBoxCrescente{&GroupBoxOrdina};
  TButton BtnOrdina{&GroupBoxOrdina};
  TCheckBox CheckBoxIva{&TabSheetVari};
  // " Date ": registration and competence dates of invoices.
  TGroupBox GroupBoxDate{&TabSheetVari};
  TLabel LabelRegistrazione{&GroupBoxDate};
  TDateTimePicker DateTimePickerReg{&GroupBoxDate};
  TButton BtnDataReg{&GroupBoxDate};
  TLabel LabelCompetenza{&GroupBoxDate};
  TDateTimePicker DateTimePickerComp{&GroupBoxDate};
  TButton BtnDataComp{&GroupBoxDate};
  // "Doc. pagato" / "Doc. incassato": the header's flag and payment date, shown only.
  TCheckBox CheckBoxPagato{&TabSheetVari};
  TLabel LabelPagamento{&TabSheetVari};
  TDateTimePicker DateTimePickerPag{&TabSheetVari};

  // Page "Vari": the postings of a purchase document (their commands: PreparaContabilizzazione).
  TGroupBox GroupBoxAggiorna{&TabSheetVari};  // " Aggiornare: "
  TCheckBox CheckBox_Mag{&GroupBoxAggiorna};
  TCheckBox CheckBox_ec{&GroupBoxAggiorna};
  TCheckBox CheckBox_Pn{&GroupBoxAggiorna};
  TCheckBox CheckBox_Sc{&GroupBoxAggiorna};
  TCheckBox CheckBox_conf{&GroupBoxAggiorna};
  TButton BtnContabilizza{&GroupBoxAggiorna};
  TButton BtnMagazzino{&GroupBoxAggiorna};
  TLabel LabelContabilizza{&TabSheetVari};
  TMenuItem* Contabilizza1 = nullptr;
  // Page "Prima Nota": the posting frame's place (shown once the frame is registered).
  TTabSheet TabSheetPrimaNota{&PageControl1};

  // Page "Testata 2": questions 4 on of the header (row r: question r + 4), when the kind's
  // parameters place the second header here.
  TStringGrid StringGrid1dd{&TabSheetTestata2};
  TButton BtnTabellaDomanda{&TabSheetTestata2};
  TButton BtnModificaDomande{&TabSheetTestata2};
  TButton BtnDomandeDefault{&TabSheetTestata2};

  // Page "Parametri": the amount option.
  TCheckBox CheckBoxRicalcola{&TabSheetParametri};
  TRadioButton RadioButtonSconto{&TabSheetParametri};
  TRadioButton RadioButtonPrezzo{&TabSheetParametri};
  // The line-entry options kept in the preferences.
  TCheckBox CheckBoxParteCodice{&TabSheetParametri};
  TCheckBox CheckBoxAggiornaQta{&TabSheetParametri};
  TCheckBox CheckBoxParteDescrizione{&TabSheetParametri};
  TCheckBox CheckBoxQtaPositiva{&TabSheetParametri};
  TCheckBox CheckBoxRiportaCodice{&TabSheetParametri};
  // Kept apart for sales and for purchase kinds.
  TCheckBox CheckBoxInserisciNuovo{&TabSheetParametri};
  TCheckBox CheckBoxMaiuscolo{&TabSheetParametri};

  // The item information beside the lines (qofattm3Info).
  TInfoDettaglio Info{&PageControl1, &TabSheetTotali};

  // The lines.
  TStringGrid JvSg{this};
  TSaveDialog SaveDialog1{this};
  TOpenDialog OpenDialog1{this};
  // The colours of the window and of its bar on each show.
  TCorniceDialogo Cornice;

  // Set when the last assignment of a total moved one cent onto the VAT.
  bool CentesimoApplicato = false;
  // A refresh of the totals is due (a bad number was met while recomputing).
  bool AggiornamentoRichiesto = false;
  // Rows the grid has beyond the lines.
  int RigheLibere = 101;
  // The lines the grid was filled from, each with the texts its row showed: a row that still
  // shows them is taken back as that stored line, not read again from texts rounded to today's
  // formats (a save with nothing typed writes what was there).
  struct RigaCaricata {
    RecRigaLista Riga;
    std::vector<std::string> Celle;
  };
  std::vector<RigaCaricata> RigheCaricate;
  // The lines of the document as it was read from the files when the window was opened on it.
  std::vector<RecRigaLista> RigheLette;
  // The column after which Enter goes to the next row (its heading carries a "*").
  int ColonnaFine = 6;
  // The recipient's VAT code for new lines (0: the default VAT of the settings).
  double IvaDestinatario = 0;
  // The VAT cell's text when the cursor came to it (its row; -1 none): what a refused code gives
  // way to.
  int RigaIvaEntrata = -1;
  std::string IvaEntrata;
  // Rows whose typed VAT code was refused with nothing to go back to: their blank cell is no
  // exemption the user chose, and the save asks for a code.
  std::set<int> RigheIvaRifiutata;
  // The VAT code a blank VAT cell of a new line gets: the recipient's, else the default VAT.
  double IvaRigaNuova() const;
  // The marks above follow a row deleted (passo -1) or inserted (+1) at r0.
  void SpostaRigheIvaRifiutata(int r0, int passo);
  // The last action inserted an item (Enter from the code then goes to the description).
  bool UltimoInserito = false;
  // Length of the description when the key before was released (a beep only when it grew).
  int UltimaLunghezza = 0;
  // Long-description line length of the kind's side.
  int LunghezzaRigaLunga = 60;
  // The dates followed a document date just changed in the header window (no warning then).
  bool DataDocAppenaVariata = false;

  // Headings of the grid, with the "*" before the end column's.
  void ScriviIntestazioni();

  int OpzioneRicalcolo() const;
  void ImpostaOpzioneRicalcolo(int opzione);
  // The totals-mode boxes and captions by the header's mode and the document's protection.
  void MostraStatoTotali();

  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void AlberoRigaDettaglio();
  void CatalogoRigheDettaglio();
  void BtnTestataClick(TObject* Sender);
  void BtnTestata2Click(TObject* Sender);
  void BtnSalvaClick(TObject* Sender);
  void BtnStampaClick(TObject* Sender);
  void BtnFatturaPAClick(TObject* Sender);
  void BtnAnnullaClick(TObject* Sender);
  void SalvaNuovo1Click(TObject* Sender);
  void SalvaBollettario1Click(TObject* Sender);
  void SalvaAltro1Click(TObject* Sender);
  void CheckBoxBloccaClick(TObject* Sender);
  void CheckBoxCentesimoClick(TObject* Sender);
  void CheckBoxTotaleCompletoClick(TObject* Sender);
  void EditTotaliExit(TObject* Sender);
  void JvSgKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void JvSgSelectCell(TObject* Sender, int ACol, int ARow, bool& CanSelect);
  void JvSgKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void BtnOrdinaClick(TObject* Sender);
  void CancellaRiga1Click(TObject* Sender);
  void InserisciRiga1Click(TObject* Sender);
  void AzzeraTutto1Click(TObject* Sender);
  void ArticoloDuplicato1Click(TObject* Sender);
  void DigitaFino1Click(TObject* Sender);
  void SbloccaDoc1Click(TObject* Sender);
  void BtnDataRegClick(TObject* Sender);
  void BtnTabellaDomandaClick(TObject* Sender);
  void BtnModificaDomandeClick(TObject* Sender);
  void BtnDomandeDefaultClick(TObject* Sender);
  void OpzioniParametriClick(TObject* Sender);
  void StringGrid1ddKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void BtnDataCompClick(TObject* Sender);
  void BtnAiutoClick(TObject* Sender);
  void PopupMenu1Popup(TObject* Sender);
  void SalvaLarghezze1Click(TObject* Sender);
  void DefaultLarghezze1Click(TObject* Sender);
  // Column widths: the saved ones when a width file exists, else the shares of the grid width.
  void ImpostaLarghezzeColonne();
  // The width that shows column c's heading whole (0 for a blank heading).
  int LarghezzaIntestazione(int c) const;
  void JvSgDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
};
