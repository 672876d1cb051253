#pragma once
// The document number window (tests reach its controls through this header).
#include <cstdint>
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormNumFat : public TForm {
 public:
  TFormNumFat();

  TLabel Label1{this};           // "Anno "
  TSpinEdit SpinEdit2{this};     // year
  TLabel Label2{this};           // "N. progressivo "
  TSpinEdit SpinEdit1{this};     // progressive number
  TCheckBox CheckBox_Mod{this};  // "cambia N."
  TBitBtn BitBtn3{this};         // "Aggiorna numero progressivo"
  TRadioGroup RadioGroup1{this};  // " Bollettario "
  TButton Button1_def{this};     // "Default"
  TLabel Label4{this};           // "Intestato a:"
  TLabel Label3{this};           // the recipient's name
  TLabel Label_agg{this};        // the warning about postings already made
  TButton JvXPButton1{this};     // "Canc. Agg."
  TCheckBox CheckBox2{this};     // "Effettuare più inserimenti in successione"
  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn1{&Panel1n};     // OK: "Inserisci", "Modifica" or "Visualizza"
  TBitBtn BitBtn4{&Panel1n};     // "Help"
  TBitBtn BitBtn2{&Panel1n};     // "Annulla"

  // The state of one opening.
  bool Modifica = false;            // existing documents are opened
  int32_t NumeroProposto = 0;       // next free number (insert) or last number (modify)
  int32_t DestinatarioAtteso = 0;   // only this recipient's documents may be confirmed; 0 or less any
  bool MultipliConsentiti = false;  // the caller accepts a run of insertions
  std::string PaginaAiuto;
  bool OkPremuto = false;
  bool Pronto = false;              // changes of year or series recompute the proposal
  bool Aggiorna = false;            // the display reads the document under the number

  // Sets NumDocAttivo, AnnoLavoro and the current series from the window; with confirmation a
  // large gap is questioned too. A number above 999999 is always questioned.
  void ImpostaNumeroDaFinestra(bool conferma);
  // Recipient, captions and enabling for the number shown.
  void AggiornaFinestraNumero();
  // The proposal for the year and series shown.
  void RicalcolaNumeroProposto();
  void IniziaFinestraNumero(bool preimpostato);
  void AbilitaCambioNumero();
  void CaricaNomiBollettari();

  void SpinEdit1Change(TObject* Sender);
  void SpinEdit2Change(TObject* Sender);
  void RadioGroup1Click(TObject* Sender);
  void CheckBox_ModClick(TObject* Sender);
  void SpinEditKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void BitBtn1Click(TObject* Sender);
  void BitBtn3Click(TObject* Sender);
  void BitBtn4Click(TObject* Sender);
  void Button1_defClick(TObject* Sender);
  void JvXPButton1Click(TObject* Sender);

  TCorniceDialogo Cornice;

 private:
  bool impostaNumero_ = false;    // the window itself sets the number shown: no refresh, not typed
  bool propostaIntatta_ = false;  // the number shown is the window's proposal for a new document
  void MostraNumero(int32_t numero);
};
