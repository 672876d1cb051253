#pragma once
// The window "Riepilogo documenti" (tests reach its controls through this header).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

class TFormRiepil : public TForm {
 public:
  TFormRiepil();

  TPanel Panel1{this};  // the button bar
  TGradient JvGradient1{&Panel1};
  TBitBtn BitBtn_Visualizza{&Panel1};  // "Visualizza doc."
  TBitBtn BitBtn_Stampa{&Panel1};      // "Stampa doc."
  TBitBtn BitBtn_Nuovo{&Panel1};       // "Nuovo doc."
  TBitBtn BitBtn_Cliente{&Panel1};     // "Cliente" / "Fornitore"
  TBitBtn BitBtn_EConto{&Panel1};      // "E/Conto"
  TBitBtn BitBtn_Fase{&Panel1};        // "Fase"
  TBitBtn BitBtn_Ev{&Panel1};          // the state column's heading
  TBitBtn BitBtn_Rivisualizza{&Panel1};  // "Rivisualizza"
  TBitBtn BitBtn_RegIncasso{&Panel1};  // "Reg. incasso"
  TBitBtn BitBtn_ModIncasso{&Panel1};  // "Modifica Inc."
  TBitBtn BitBtn_Esporta{&Panel1};     // "Esporta Dati"
  TSpeedButton SpeedButton_Ordina{&Panel1};    // "Ordina"
  TBitBtn BitBtn_Nascondi{&Panel1};    // "Nascondi riga"
  TBitBtn BitBtn_Raggruppa{&Panel1};   // "Raggruppa"
  TSpeedButton SpeedButton_Trova{&Panel1};     // find
  TSpeedButton SpeedButton_TrovaAncora{&Panel1};  // find next
  TSpeedButton SpeedButton_Calc{&Panel1};      // calculator
  TBitBtn BitBtn_StampaRiep{&Panel1};  // "Stampa Riepilogo"
  TBitBtn BitBtn_Aiuto{&Panel1};
  TBitBtn BitBtn_Chiudi{&Panel1};      // "Chiudi"
  TPageControl PageControl1{this};
  TTabSheet TabSheet_Doc{&PageControl1};   // "Documenti"
  TTabSheet TabSheet_Tot{&PageControl1};   // "Totali"
  TTabSheet TabSheet_Reg{&PageControl1};   // "Registro"
  TStringGrid JvSg3{&TabSheet_Reg};         // the register
  TPanel Panel_Basso{&TabSheet_Doc};       // the lower pages, height remembered
  TPageControl PageControl2{&Panel_Basso};
  TTabSheet TabSheet_Dett{&PageControl2};  // "Dettaglio"
  TStringGrid JvSg2{&TabSheet_Dett};
  TTabSheet TabSheet_IncM{&PageControl2};  // "Incasso multiplo"
  TTabSheet TabSheet_RiBa{&PageControl2};  // "Ricevute Bancarie"
  TPanel Panel_Totali{&TabSheet_Doc};      // the bar under the list
  TLabel Label_Totali{&Panel_Totali};      // "Totali: "
  TLabel Label_Fase{&Panel_Totali};
  TStringGrid JvSg{&TabSheet_Doc};
  TCheckBox CheckBox_Nascondi{&TabSheet_Tot};  // "Nascondi righe aggiuntive"
  TCheckBox CheckBox_Auto{&TabSheet_Tot};      // "Modifica larghezza colonne in modo automatico"
  TButton Button_Imposta{&TabSheet_Tot};       // "Riepiloga solo doc. con imposta <> 0"

  // Page "Totali": done and not-done groups, grand totals, advances, the exempt part, withholding
  // and contributions; the print choices; the period analysis.
  TLabel Label_TitImp{&TabSheet_Tot}, Label_TitIva{&TabSheet_Tot}, Label_TitTot{&TabSheet_Tot};
  TLabel Label_Fatti{&TabSheet_Tot}, Label_FattiImp{&TabSheet_Tot}, Label_FattiIva{&TabSheet_Tot},
      Label_FattiTot{&TabSheet_Tot};
  TLabel Label_NonFatti{&TabSheet_Tot}, Label_NonFattiImp{&TabSheet_Tot}, Label_NonFattiIva{&TabSheet_Tot},
      Label_NonFattiTot{&TabSheet_Tot};
  TBevel Bevel_Totali{&TabSheet_Tot};
  TLabel Label_TotImp{&TabSheet_Tot}, Label_TotIva{&TabSheet_Tot}, Label_TotTot{&TabSheet_Tot};
  TLabel Label_Acconti{&TabSheet_Tot}, Label_AccontiVal{&TabSheet_Tot};
  TLabel Label_Esente{&TabSheet_Tot};
  TLabel Label_Rit{&TabSheet_Tot}, Label_RitFatti{&TabSheet_Tot}, Label_RitNonFatti{&TabSheet_Tot},
      Label_RitTot{&TabSheet_Tot};
  TLabel Label_Contr{&TabSheet_Tot}, Label_ContrFatti{&TabSheet_Tot}, Label_ContrNonFatti{&TabSheet_Tot},
      Label_ContrTot{&TabSheet_Tot};
  TGroupBox GroupBox_Stampare{&TabSheet_Tot};  // " Stampare: "
  TCheckListBox CheckListBox_Colonne{&GroupBox_Stampare};
  TCheckBox CheckBox_StampaTot{&TabSheet_Tot};  // "Stampa Totali"
  TGroupBox GroupBox_Analisi{&TabSheet_Tot};    // " Analisi "
  TRadioGroup RadioGroup_Divisi{&GroupBox_Analisi};  // " divisi per ... "
  TRadioGroup RadioGroup_Valori{&GroupBox_Analisi};  // " valori "
  TBitBtn BitBtn_StampaAnalisi{&GroupBox_Analisi};   // "Stampa Analisi"
  TStringGrid JvSg_Analisi{&GroupBox_Analisi};

  // Page "Registro".
  TGroupBox GroupBox_Registro{&TabSheet_Reg};  // " Parametri Registro "
  TLabel Label_TitoloReg{&GroupBox_Registro};
  TEdit Edit_TitoloReg{&GroupBox_Registro};
  TBitBtn BitBtn_Aggiorna{&GroupBox_Registro};
  TLabel Label_DataReg{&GroupBox_Registro};
  TComboBox ComboBox_DataReg{&GroupBox_Registro};
  TBitBtn BitBtn_StampaReg{&GroupBox_Registro};
  TCheckBox CheckBox_TotaliReg{&GroupBox_Registro};
  TCheckBox CheckBox_TuttiDati{&GroupBox_Registro};
  TCheckBox CheckBox_AutoReg{&GroupBox_Registro};

  // Lower page "Incasso multiplo".
  TCheckBox CheckBox_Multiplo{&TabSheet_IncM};
  TCheckBox CheckBox_Diversi{&TabSheet_IncM};
  TLabel Label_DocInc{&TabSheet_IncM};
  TEdit Edit_RifInc{&TabSheet_IncM};
  TLabel Label_TotDocInc{&TabSheet_IncM}, Label_ImportoInc{&TabSheet_IncM};
  TLabel Label_Incassato{&TabSheet_IncM};
  TEdit Edit_Incassato{&TabSheet_IncM};
  TBitBtn BitBtn_CercaDoc{&TabSheet_IncM}, BitBtn_AzzeraInc{&TabSheet_IncM}, BitBtn_AggiungiInc{&TabSheet_IncM},
      BitBtn_TogliInc{&TabSheet_IncM}, BitBtn_IncassaDoc{&TabSheet_IncM};
  // Lower page "Ricevute Bancarie".
  TLabel Label_DocRiBa{&TabSheet_RiBa};
  TEdit Edit_RifRiBa{&TabSheet_RiBa};
  TLabel Label_TotRiBa{&TabSheet_RiBa}, Label_ImportoRiBa{&TabSheet_RiBa};
  TBitBtn BitBtn_AzzeraRiBa{&TabSheet_RiBa}, BitBtn_AggiungiRiBa{&TabSheet_RiBa}, BitBtn_TogliRiBa{&TabSheet_RiBa},
      BitBtn_CreaRiBa{&TabSheet_RiBa};

  void ImpostaColonne();
  // The last row that holds something in column 1, 2 or 3.
  int UltimaRigaRiepilogo() const;
  // Totals and analysis.
  void MostraAnalisi(const double mesi[3][12]);
  void StampaRiepilogo(TObject* Sender = nullptr);
  void StampaAnalisi(TObject* Sender = nullptr);
  void ImpostaColonneStampa(bool daRicordo);
  std::string FlagColonneStampa() const;
  // Register.
  void CostruisciRegistro();
  void StampaRegistro(TObject* Sender = nullptr);
  void CambioRegistro(TObject* Sender);
  void MostraPagina(TObject* Sender = nullptr);
  // Collections, bank receipts, export.
  void RegistraIncassoRiga(bool modifica);
  bool ChiediScarico(int riga);
  void AggiungiIncasso(TObject* Sender = nullptr);
  void TogliIncasso(TObject* Sender = nullptr);
  void AzzeraIncasso(TObject* Sender = nullptr);
  void CercaDocumentiIncasso(TObject* Sender = nullptr);
  void IncassaDocumenti(TObject* Sender = nullptr);
  void AggiungiRiBa(TObject* Sender = nullptr);
  void TogliRiBa(TObject* Sender = nullptr);
  void AzzeraRiBa(TObject* Sender = nullptr);
  void CreaRicevuteBancarie(TObject* Sender = nullptr);
  void EsportaRiga(TObject* Sender = nullptr);
  void AggiornaEtichetteIncasso();
  void AggiornaPagineBasse(TObject* Sender = nullptr);
  void JvSg3DrawCell(int ACol, int ARow, TRect Rect, TGridDrawState State);
  // The collection buttons by the selected row and the lower page shown.
  void AggiornaBottoniIncasso(bool documento, int riga);
  // Captions and hints of the collection controls, sales or purchases.
  void DidascalieIncasso();
  // Button and label handlers.
  void RegistraIncasso(TObject* Sender = nullptr);
  void ModificaIncasso(TObject* Sender = nullptr);
  void Ordina(TObject* Sender = nullptr);
  void NascondiRiga(TObject* Sender = nullptr);
  void Raggruppa(TObject* Sender = nullptr);
  void Trova(TObject* Sender = nullptr);
  void TrovaAncora(TObject* Sender = nullptr);
  void AggiornaRegistro(TObject* Sender = nullptr);
  void CambioAuto(TObject* Sender = nullptr);
  void UscitaImporto(TObject* Sender = nullptr);
  void MostraTotali(TObject* Sender = nullptr);
  void CambioAnalisi(TObject* Sender = nullptr);
  // List tools.
  void OrdinaRiepilogo(int colonna);
  void NascondiRigaRiepilogo(int riga);
  void RaggruppaRiepilogo(int colonna);
  void NascondiRigheRaggruppate(int ultima);
  void RiempiRiepilogo(bool primaRiga);
  void ScriviRigaRiepilogo(int riga);
  // What the totals take of a row: its amounts as they read back from its cells, its month
  // (0 without a date, -1 for a date that does not read), whether it is done, whether the totals
  // pass over it (no taxable amount nor total) and whether it counts as a listed row (something
  // in column 1, 2 or 3).
  struct ValoriRiga {
    double Imp = 0, Iva = 0, Tot = 0, Rit = 0, Contr = 0, Acconto = 0;
    int Mese = 0;
    bool Fatto = false, Saltata = false, Occupata = false;
  };
  // What a figure kept for a list cell is made text as, when the cell is read.
  enum class Figura : uint8_t { Importo, Progressivo, Numero, Data };
  // The cells of a row from the header in TestataDoc, each handed to cella(column, text) as it is
  // made (the grid's columns only; a cell left empty may be skipped); with valori, the figures the
  // totals take of them, or false when some amount does not read back as a number. A writer that
  // also takes cella(column, figure, Figura) gets the amounts, numbers and dates as figures (and
  // the row number not at all), answers DataLetta(g, m, a): whether the date shows and its month,
  // and gives the texts shown from the header record: Testo(offset, capacity).
  template <class Cella>
  bool ComponiRigaRiepilogo(int riga, Cella&& cella, ValoriRiga* valori = nullptr);
  // Row r's figures read from its cells; errore set when one does not read.
  ValoriRiga ValoriDaCelle(int r, std::string& buffer, bool& errore) const;
  void RivisualizzaRiepilogo(TObject* Sender = nullptr);
  void AggiornaSelezione();
  void CalcolaTotaliRiepilogo();
  // The selected row's document made current; false without a document row.
  bool RigaDocumento(int& riga);

  void JvSgClick(TObject* Sender = nullptr);
  void JvSgDblClick(TObject* Sender);
  void JvSgDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
  void BitBtn_VisualizzaClick(TObject* Sender = nullptr);
  void BitBtn_StampaClick(TObject* Sender = nullptr);
  void BitBtn_NuovoClick(TObject* Sender = nullptr);
  void BitBtn_ClienteClick(TObject* Sender = nullptr);
  void BitBtn_EContoClick(TObject* Sender = nullptr);
  void BitBtn_FaseClick(TObject* Sender = nullptr);
  void BitBtn_EvClick(TObject* Sender = nullptr);
  void CheckBox_AutoClick(TObject* Sender);
  // A new size: the register's columns in mode 2, else both grids when their widths are automatic.
  void AdattaAlleDimensioni();
  void Button_ImpostaClick(TObject* Sender);
  void Chiusura();
  // The text colour of a list cell (red rows for documents still open).
  TColor ColoreTesto(int col, int riga) const;

  int32_t PrimoAnno = 0, UltimoAnno = 0;
  int32_t AnnoCorrente = 0, NumCorrente = 0;  // the document whose lines "Dettaglio" shows
  bool RigheDocumenti = true;
  bool SoloConImposta = false;
  bool NascondiAllaRiempitura = false;
  int ColIncasso = -1;   // first collection column (kinds 1 and 5), -1 none
  int ColRitenuta = -1, ColConai = -1;
  int NumDocumenti = 0;  // the rows that hold documents
  bool RicostruireRegistro = false;
  int RigheRegistro = 0;

  // The totals of the last computation (credit notes count negative, as their cells show).
  struct Totali {
    double ImpFatti = 0, ImpNonFatti = 0, IvaFatti = 0, IvaNonFatti = 0, TotFatti = 0, TotNonFatti = 0;
    double RitFatti = 0, RitNonFatti = 0, ContrFatti = 0, ContrNonFatti = 0, Acconti = 0;
  } Tot;
  // The figures of the rows 1.. as the last fill wrote them, valid while the list's grid counts
  // ValoriModifiche changes: the totals after a fill read no cell again.
  std::vector<ValoriRiga> ValoriRighe;
  uint64_t ValoriModifiche = UINT64_MAX;
  // The register's sums by VAT rate, as many rates as the documents use.
  struct SommaAliquota {
    double Aliquota = 0, Imponibile = 0, Iva = 0;
  };
  std::vector<SommaAliquota> SommeAliquote;
  double EsenteRegistro = 0, RitenutaRegistro = 0, ContributoRegistro = 0;
  int ColRisposteReg = 9;  // the first answer column of the register
  // The order of the documents (year, progressive) as the list showed them at the last sort; empty:
  // the list's own order. Hiding and grouping leave it, so the register stays as it was.
  std::vector<std::pair<int32_t, int32_t>> OrdineRegistro;
  // The gathered documents of "Incasso multiplo" and "Ricevute Bancarie".
  std::string RifIncasso, NumeriIncasso, NomiIncasso;
  double ImportoIncasso = 0;
  std::string RifRiBa, NumeriRiBa;
  double ImportoRiBa = 0;

  TCorniceDialogo Cornice;
};
