#pragma once
// The window "Personalizzazione Anagrafica" (tests reach its controls through this header).
#include <string>
#include <vector>

#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

struct RecArchivio;

class TFormArcAtt : public TForm {
 public:
  TFormArcAtt();

  TPanel Panel1n{this};  // the button bar
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn_Ok{&Panel1n};
  TBitBtn BitBtn_Help{&Panel1n};
  TBitBtn BitBtn_Annulla{&Panel1n};

  TGroupBox GroupBox1{this};  // " Campi anagrafica da attivare "
  TCheckListBox CheckListBox1{&GroupBox1};
  TLabel Label4{this};  // the count of ticked entries
  TLabel Label1{this};  // the kind's plural name
  TGroupBox GroupBox_Tip{this};  // " Tipologie "
  TPageControl PageControl1{&GroupBox_Tip};
  TTabSheet TabSheet_Cli{&PageControl1};
  TTabSheet TabSheet_Art{&PageControl1};
  TTabSheet TabSheet_Pers{&PageControl1};  // "Personalizzate"
  TMemo Memo1{this};

  // ---- "Clienti"
  TRadioGroup RadioGroup_AnaC{&TabSheet_Cli};  // " Anagrafica "
  TRadioGroup RadioGroup_AttC{&TabSheet_Cli};  // " Rendi attivi i campi in ... "
  TButton Button_TuttiC{&TabSheet_Cli};
  TLabel Label_VisC{&TabSheet_Cli};  // "Visualizzare:"
  TCheckBox CheckBox_Fatt{&TabSheet_Cli}, CheckBox_AnVC{&TabSheet_Cli}, CheckBox_Dest{&TabSheet_Cli};
  // ---- "Articoli"
  TRadioGroup RadioGroup_AnaA{&TabSheet_Art};
  TRadioGroup RadioGroup_AttA{&TabSheet_Art};
  TButton Button_TuttiA{&TabSheet_Art};
  TLabel Label_GestA{&TabSheet_Art};  // "Gestire:"
  TCheckBox CheckBox_TgCl{&TabSheet_Art}, CheckBox_Provv{&TabSheet_Art}, CheckBox_QImp{&TabSheet_Art},
      CheckBox_AnVA{&TabSheet_Art};
  TRadioGroup RadioGroup_Prezzi{&TabSheet_Art};  // " N. Prezzi di Vendita da utilizzare "
  // ---- "Personalizzate"
  TGroupBox GroupBox_Prof{&TabSheet_Pers};  // " Elenco profili "
  TListBox ListBox1{&GroupBox_Prof};
  TButton Button_Salva{&TabSheet_Pers};  // "Salva con nome"

  RecArchivio* Archivio = nullptr;
  bool Articoli = false;      // the archive is of the items type
  bool Confermato = false;
  bool Aggiornamento = false;  // controls being set by the window: their clicks do nothing
  bool ProssimoTutti = true;   // what "Attiva tutti" does next: tick (true) or untick everything
  TCorniceDialogo Cornice;  // its help page is the archive kind's
  std::string Estensione;        // of the profiles
  std::string ProfiloCorrente;   // base name of the current profile; empty when none
  std::vector<std::string> FileProfili;  // the files behind ListBox1's items

  // Fills the field list and sets the pages, the groups and the ticks for the archive.
  void Prepara();
  // The entry of field n (from 1) as listed.
  std::string VoceCampo(int n) const;
  void ElencaProfili();
  void CaricaProfilo(const std::string& percorso);
  // False when the file could not be written.
  bool ScriviProfilo(const std::string& percorso) const;
  // The " Rendi attivi ... " group of the page shown.
  TRadioGroup& GruppoAttiva();
  // Ticks the list from this station's flags of the view the group chooses.
  void SpuntaDaFlag();
  void AggiornaConteggio();
  // The type boxes and the prices group from the list.
  void AggiornaCaselle();
  // The type boxes and the prices group applied to the list.
  void ApplicaCaselle();
  // Levels 0 "Minima", 1 "Media", 2 "Tipica", 3 "Completa".
  void ApplicaTipologia(int livello);
  // Ticks the entry of predefined field d when the archive has it.
  void SpuntaCampoDef(int d, bool spunta);
  bool CampoDefSpuntato(int d) const;
  // Stores the ticks into the flags and saves; false (nothing done) when the right is refused.
  bool SalvaAttivazione();

  void BitBtn_OkClick(TObject* Sender);
  void CheckListBox1ClickCheck(TObject* Sender);
  void AnagraficaClick(TObject* Sender);
  void AttivaClick(TObject* Sender);
  void CaselleClick(TObject* Sender);
  void TuttiClick(TObject* Sender);
  void ListBox1Click(TObject* Sender);
  void Button_SalvaClick(TObject* Sender);
};
