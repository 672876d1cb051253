#pragma once
// The posting frame that documents, the counter sale and the goods loading embed: for each of the
// four movements a posting writes (A "Imponibile", B "Imposta", C "Totale", D "Pagamento") whether
// it is written, on which cash-journal account and with which movement code. The frame posts
// nothing: it edits a coded text its host stores, twelve fields each ended by "|", three per row:
//   S|N enabled (empty reads S) | account number (two digits, its place in "Conti.Dat") | code |
// e.g. "S|04|EIF01|S|05|EIF01|S|06|EIF01|N|01|EVC01|". No field holds "|": a "|" typed in a code
// is written as a blank.
#include <array>
#include <string>

#include "platform/ui/StdCtrls.h"

struct RigaFramePnco;

class TFrameDatPnco : public TPanel {
 public:
  explicit TFrameDatPnco(TWinControl* parent = nullptr);

  TGroupBox GroupBox1{this};  // " Conti e codici di prima nota da movimentare "
  TCheckBox CheckBoxA{&GroupBox1}, CheckBoxB{&GroupBox1}, CheckBoxC{&GroupBox1}, CheckBoxD{&GroupBox1};
  TComboBox ComboBoxA{&GroupBox1}, ComboBoxB{&GroupBox1}, ComboBoxC{&GroupBox1}, ComboBoxD{&GroupBox1};
  TEdit EditA{&GroupBox1}, EditB{&GroupBox1}, EditC{&GroupBox1}, EditD{&GroupBox1};
  TSpeedButton SpeedButtonA{&GroupBox1}, SpeedButtonB{&GroupBox1}, SpeedButtonC{&GroupBox1}, SpeedButtonD{&GroupBox1};
  TLabel LabelA{&GroupBox1}, LabelB{&GroupBox1}, LabelC{&GroupBox1}, LabelD{&GroupBox1};
  TCheckBox CheckBox1{&GroupBox1};  // "Modifica"
  TButton Button1{&GroupBox1};      // "Leggi da Default"
  TButton Button3{&GroupBox1};      // "Salva in default"
  TButton Button_Iniz{&GroupBox1};  // "Inizializza"
  TButton Button2{&GroupBox1};      // "Azzera"
  TLabel Label_H1{&GroupBox1};

  // Called once when the host prepares: the built-in default after the two flags, the caller's
  // default, the account lists, then the rows from the coded text (blank: the default).
  void InizioFrameDatPnco(const std::string& sRegistraz, const std::string& cRegDef, bool AcquistoOk,
                          bool VendDettOk);
  // The coded text of the rows as they stand; the default saved with "Salva in default" (or the
  // one given at the start) goes into sRegisDef when not blank, and is then forgotten.
  std::string FineFrameDatPnco(std::string& sRegisDef);
  // Each row's controls shown when its box is ticked; row D only while its box is itself visible.
  void AbilitaCompPnota();
  // The coded text of the rows.
  std::string LeggiRigheFrame() const;
  // Row 0 (A) to 3 (D) as the posting reads it.
  RigaFramePnco Riga(int i) const;

  void CheckClick(TObject* Sender);
  void ComboClick(TObject* Sender);
  void EditExit(TObject* Sender);
  void EditDblClick(TObject* Sender);
  void ModificaClick(TObject*);
  void LeggiDefaultClick(TObject*);
  void SalvaDefaultClick(TObject*);
  void InizializzaClick(TObject*);
  void AzzeraClick(TObject*);

 private:
  void ImpostaRigheFrame(std::string testo);
  void AggiornaRiga(int i);
  int RigaDi(const TObject* controllo) const;

  std::array<TCheckBox*, 4> check_;
  std::array<TComboBox*, 4> combo_;
  std::array<TEdit*, 4> edit_;
  std::array<TSpeedButton*, 4> bottone_;
  std::array<TLabel*, 4> label_;
};

// The next "|" field of testo (taken off its front) as a flag: "S" or "s" at its start; an empty
// field stands for the default.
bool LeggiCampoSiNo(std::string& testo, bool predefinito);
// The next "|" field as a whole number, 0 when it is none.
int LeggiCampoIntero(std::string& testo);

// The strings every frame shares for the run: the built-in default of the last start and the
// caller's default.
struct RecFrameDatPnco {
  std::string RegistrazioneIniziale;
  std::string RegistrazioneDefault;
};
extern RecFrameDatPnco FramePnco;


// The hosts below the cash journal (the detail window) get their frames through these.
void RegistraServiziFrameDatPnco();
