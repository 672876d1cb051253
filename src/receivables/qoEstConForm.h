#pragma once
// The account statement window (tests reach its controls through this header). The statement
// lives in the grid JvSg while the window is open; the loaded movement list (StatoEstC.ListaEC) is
// rebuilt from the grid before every use and written back on a confirmed save.
#include <cstdint>
#include <string>

#include <vector>

#include "archive/qoglArch.h"
#include "archive/qoglEstC.h"
#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

// Columns of the statement grids.
enum ColonnaEC {
  ecData,
  ecNumDoc,
  ecOperazione,
  ecDare,
  ecAvere,
  ecSaldo,
  ecRif,
  ecAnno,
  ecBoll,
  ecProgressivo,
  kColonneEC
};

// A row of the grid JvSg as its cells read back: the movement, the first column that does not
// read (-1 none; an empty row has no date), whether an amount does not read, which amounts are
// blank, and whether "Operazione" is not blank (a filled row).
struct RecRigaEC {
  RecMovEstC Mov;
  int8_t Errata = ecData;
  bool ErroreImporti = false;
  bool DareVuoto = true, AvereVuoto = true;
  bool ConOperazione = false;
};

class TFormEstCon : public TForm {
 public:
  TFormEstCon();

  TCorniceDialogo Cornice;

  // Lower pages, below a splitter; the grid pages fill the rest.
  TPageControl PageControl1{this};
  TTabSheet TabSheet_Tot{&PageControl1};    // "Totali"
  TTabSheet TabSheet_Stampa{&PageControl1}; // "Stampa"
  TTabSheet TabSheet_Saldo{&PageControl1};  // "Calcola Saldo"
  TTabSheet TabSheet_Dett{&PageControl1};   // "Dettagli Doc."
  TSplitter Splitter1{this};
  TPageControl PageControl2{this};
  TTabSheet TabSheet_Comp{&PageControl2};  // "Completo"
  TStringGrid JvSg{&TabSheet_Comp};
  TTabSheet TabSheet_Anno{&PageControl2};  // "Suddiviso per anno"
  TPanel Panel_Anno{&TabSheet_Anno};
  TRadioGroup RadioGroup_Anno{&Panel_Anno};      // " Anno ": this year back to 10 years ago, then "Prec."
  TRadioGroup RadioGroup_VisSaldo{&Panel_Anno};  // " Visualizza ... "
  TStringGrid JvSg2{&TabSheet_Anno};

  // "Totali".
  TLabel Label16{&TabSheet_Tot};  // "Complessivo" / "Anno ..."
  TLabel Label_D{&TabSheet_Tot}, Label_A{&TabSheet_Tot}, Label_S{&TabSheet_Tot};  // column headings
  TLabel Label2{&TabSheet_Tot};   // "Parziali"
  TLabel Label3{&TabSheet_Tot}, Label5{&TabSheet_Tot}, Label7{&TabSheet_Tot};  // partial Dare, Avere, Saldo
  TLabel Label1{&TabSheet_Tot};   // "Totali"
  TLabel Label4{&TabSheet_Tot}, Label6{&TabSheet_Tot}, Label8{&TabSheet_Tot};  // total Dare, Avere, Saldo
  TLabel Label_pos{&TabSheet_Tot};
  TSpeedButton JvXPButton_su{&TabSheet_Tot}, JvXPButton_giu{&TabSheet_Tot};
  TSpinEdit SpinEdit_NumR{&TabSheet_Tot};
  TButton Button_trov{&TabSheet_Tot}, Button_succ{&TabSheet_Tot}, Button_Tab{&TabSheet_Tot},
      Button_calc{&TabSheet_Tot};
  TBitBtn BitBtn8{&TabSheet_Tot};  // "Copia"
  TBitBtn BitBtn9{&TabSheet_Tot};  // "Incolla"
  TBitBtn BitBtn4{&TabSheet_Tot};  // "Cancella riga"
  TBitBtn BitBtn5{&TabSheet_Tot};  // "Visualizza doc."
  TBitBtn BitBtn6{&TabSheet_Tot};  // the element ("Cliente" / "Fornitore")
  TCheckBox CheckBox_rcol{&TabSheet_Tot};  // "Evidenzia righe"
  TBitBtn BitBtn1{&TabSheet_Tot};  // OK / "&Salva" / "Avanti" / "Fine"
  TBitBtn BitBtn2{&TabSheet_Tot};  // "Annulla" / "Esci"
  TBitBtn BitBtn3{&TabSheet_Tot};  // help

  // "Stampa".
  TCheckBox CheckBox_Tab{&TabSheet_Stampa};   // "Stampa tabellare"
  TCheckBox CheckBox_Mitt{&TabSheet_Stampa};  // "Mittente"
  TCheckBox CheckBox_Dest{&TabSheet_Stampa};  // "Destinatario alla colonna:"
  TSpinEdit SpinEdit_Col{&TabSheet_Stampa};
  TLabel Label_Righe{&TabSheet_Stampa};       // "Righe vuote iniziali"
  TSpinEdit SpinEdit_Righe{&TabSheet_Stampa};
  TCheckBox CheckBox_Campo{&TabSheet_Stampa}; // "Campo aggiuntivo"
  TComboBox ComboBox_Campo{&TabSheet_Stampa};
  TBitBtn BitBtn7{&TabSheet_Stampa};          // "Stampa"
  TLabel Label_Conv{&TabSheet_Stampa};        // "Converti"
  TSpeedButton SpeedButton3{&TabSheet_Stampa}, SpeedButton2{&TabSheet_Stampa};  // euro, lire
  TBitBtn BitBtn11{&TabSheet_Stampa}, BitBtn12{&TabSheet_Stampa};  // OK, "Annulla"

  // "Calcola Saldo".
  TLabel Label_DataSaldo{&TabSheet_Saldo};  // "Data Saldo"
  TDateTimePicker DateTimePicker_Saldo{&TabSheet_Saldo};
  TCheckBox CheckBox_Saldo{&TabSheet_Saldo};  // "Riporta saldo precedente"
  TRadioGroup RadioGroup_Canc{&TabSheet_Saldo};  // " Cancella le registrazioni "
  TLabel Label_s1{&TabSheet_Saldo}, Label_s2{&TabSheet_Saldo};
  TBitBtn BitBtn10{&TabSheet_Saldo};  // "Calcola e Riporta Saldo" / "Cancella Registrazioni"
  TBitBtn BitBtn16{&TabSheet_Saldo}, BitBtn17{&TabSheet_Saldo};  // OK, "Annulla"

  // "Dettagli Doc.".
  TPanel Panel_Dett{&TabSheet_Dett};
  TCheckBox CheckBox_Tutti{&Panel_Dett};  // "Tutti"
  TCheckBox CheckBox4{&Panel_Dett};       // "solo il " + year
  TSpeedButton SpeedButton_Riv{&Panel_Dett};  // "Rivisualizza"
  TBitBtn BitBtn15{&Panel_Dett};          // "Visualizza doc."
  TBitBtn BitBtn13{&Panel_Dett}, BitBtn14{&Panel_Dett};  // OK, close
  TStringGrid JvSg3{&TabSheet_Dett};

  // State of one opening.
  RecArchivio* Archivio = nullptr;
  ELEM* Elemento = nullptr;
  bool Modificabile = false;
  bool Modificato = false;
  bool Confermato = false;
  bool ModoCompleto = true;
  bool Clienti = true;
  bool MostraElemento = false;   // the element button is offered
  bool SoloStampa = false;
  int Conversioni = 0;           // euro +1, lire -1
  std::string Titolo;            // "Estratto Conto Cliente" / "Estratto Conto Fornitore"
  TColor ColoreRighe = 0;
  std::string PaginaGuida;
  // Document details.
  int32_t DocNumero = 0, DocAnno = 0, DocSerie = 0;
  bool TuttiCaricati = false;
  int AnnoDettagli = 0;
  // The rows 1.. of JvSg as they read back (Valori[r - 1]; at least up to the last filled row),
  // kept from the fill on so that balances, checks and saves of a long statement do not read and
  // parse every cell again. They hold while the grid's change count is ValoriModifiche: the
  // window's own changes of a row move it on and name the row in RigheCambiate, read again when
  // the values are next used; a change made any other way leaves the count behind, and every row
  // is read again.
  std::vector<RecRigaEC> Valori;
  // The turnover the statement's carried lines hold: the rows keep no hidden figure, so it goes
  // back on the first carried line whenever the grid is read back into the list.
  RecFatturatoRiportatoEC Riportato;
  uint64_t ValoriModifiche = UINT64_MAX;
  std::vector<int> RigheCambiate;
  // The first empty row of JvSg2 after the last row the yearly view added, while the grid's change
  // count is still AnnoModifiche (then the rows above it are filled): a long year is filled
  // without searching for each row's place from the top.
  int AnnoRigaLibera = 1;
  uint64_t AnnoModifiche = UINT64_MAX;
  // Yearly totals by age (0 this year ... 10, 11 older): open debit, Dare, Avere.
  double T1[12] = {}, T2[12] = {}, T3[12] = {};

  void FormShow(TObject* Sender);
  void FormResize(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void BitBtn1Click(TObject* Sender);
  void BitBtn2Click(TObject* Sender);
  void BitBtn3Click(TObject* Sender);
  void BitBtn4Click(TObject* Sender);
  void BitBtn5Click(TObject* Sender);
  void BitBtn6Click(TObject* Sender);
  void BitBtn7Click(TObject* Sender);
  void BitBtn8Click(TObject* Sender);
  void BitBtn9Click(TObject* Sender);
  void SpeedButton2Click(TObject* Sender);
  void SpeedButton3Click(TObject* Sender);
  void Button_calcClick(TObject* Sender);
  void Button_trovClick(TObject* Sender);
  void Button_succClick(TObject* Sender);
  void Button_TabClick(TObject* Sender);
  void JvXPButton_suClick(TObject* Sender);
  void JvXPButton_giuClick(TObject* Sender);
  void JvSgClick(TObject* Sender);
  void JvSgDblClick(TObject* Sender);
  void JvSgKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void JvSgSetEditText(TObject* Sender, int ACol, int ARow, const std::string& Value);
  void JvSgDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
  void JvSg3DrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
  void TabSheet_CompShow(TObject* Sender);
  void TabSheet_AnnoShow(TObject* Sender);
  void RadioGroup_AnnoClick(TObject* Sender);
  void RadioGroup_VisSaldoClick(TObject* Sender);
  void JvSg2Click(TObject* Sender);
  void JvSg2DrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
  void BitBtn10Click(TObject* Sender);
  void CheckBox_SaldoClick(TObject* Sender);
  void TabSheet_DettShow(TObject* Sender);
  void CheckBox_TuttiClick(TObject* Sender);
  void SpeedButton_RivClick(TObject* Sender);
  void CheckBox_rcolClick(TObject* Sender);
};
