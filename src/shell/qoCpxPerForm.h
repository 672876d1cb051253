#pragma once
// The window that exports the data files into a folder or restores them from one (tests reach its
// controls through this header).
#include <array>
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormCpxPer : public TForm {
 public:
  TFormCpxPer();

  TGroupBox GroupBox1{this};  // " Dati da Esportare " / " Dati da Ripristinare "
  TLabel Label_Anagrafica{&GroupBox1}, Label_EstrattoConto{&GroupBox1}, Label_Vendita{&GroupBox1},
      Label_Acquisto{&GroupBox1};
  TCheckBox CheckBox_Articoli{&GroupBox1}, CheckBox_Clienti{&GroupBox1}, CheckBox_Fornitori{&GroupBox1},
      CheckBox_Personale{&GroupBox1};
  TCheckBox CheckBox_ECClienti{&GroupBox1}, CheckBox_ECFornitori{&GroupBox1};
  TCheckBox CheckBox_Preventivi{&GroupBox1}, CheckBox_DdtVendita{&GroupBox1}, CheckBox_FattureVendita{&GroupBox1},
      CheckBox_OrdiniVendita{&GroupBox1};
  TCheckBox CheckBox_OrdiniAcquisto{&GroupBox1}, CheckBox_DdtAcquisto{&GroupBox1},
      CheckBox_FattureAcquisto{&GroupBox1};
  TLabel Label_Anno{&GroupBox1};  // "Anno doc."
  TSpinEdit SpinEdit2{&GroupBox1};
  TLabel Label_Bollettario{&GroupBox1};  // "Bollettario"
  TComboBox ComboBox1{&GroupBox1};        // "Tutti" and the six series

  TGroupBox GroupBox2{this};  // the other folder
  TLabel Label8{&GroupBox2};  // "Origine: " / "Destinazione: " + the data folder
  TEdit Edit_DirPrec{&GroupBox2};
  TButton Button_Seleziona{&GroupBox2};  // "Seleziona"
  TCheckBox CheckBox_Salvataggi{&GroupBox2};  // "Salvataggi:"
  std::array<TLabel, 3> Label_Salva;      // "1", "2", "3": the backup folders (in GroupBox2)
  std::array<TLabel, 3> Label_DataSalva;  // "del " + the folder's last backup

  TGroupBox GroupBox3{this};
  TCheckBox CheckBox_Tutti{&GroupBox3};          // "Ripristina tutti gli archivi"
  TCheckBox CheckBox_EsportaTutti{&GroupBox3};   // "Esporta tutti gli archivi"
  TCheckBox CheckBox_Ottimizza{&GroupBox3};      // "Ottimizzare controllando la data di archiviazione"
  TCheckBox CheckBox13{&GroupBox3};              // anche i "Dati Sistema"
  TLabel Label1{&GroupBox3};                     // the system-data folder's caption
  TEdit Edit_DirSys{&GroupBox3};
  TButton Button_SelezionaSys{&GroupBox3};
  TButton Button_Riporta{&GroupBox3};  // "Riporta lo stesso percorso"
  TLabel Label6{&GroupBox3};           // "Ultima esportazione: " + date and time

  TGroupBox GroupBox4{this};  // " Info "
  TRichEdit RichEdit1{&GroupBox4};

  TCorniceDialogo Cornice;
  TPanel Panel2{this};
  TGradient JvGradient1{&Panel2};
  TBitBtn BitBtn_Copia{&Panel2};    // "Esporta" / "Ripristina"
  TBitBtn BitBtn_Default{&Panel2};  // "Default"
  TBitBtn BitBtn_Help{&Panel2};     // "Help"
  TBitBtn BitBtn_Chiudi{&Panel2};   // "Chiudi"

  bool Ripristino = false;
  // What "Default" keeps: the opening routine stores them into the preferences.
  std::string SceltaCorrente, CartellaCorrente, CartellaSistemaCorrente;
  int Copiati = 0;  // items copied by the run
  std::string ViaDiRitorno;  // a restore's: the folder that holds, whole, the files it replaced
  int SenzaCopia = 0;        // a whole restore's: data files the folder lacked, moved into it too
  std::string NotaViaDiRitorno;  // the note naming that folder, until the user is told of it

  // Sets the window up for export or restore from the preferences.
  void ImpostaCopiaDati(bool ripristino);
  // The 16-character choices string of the boxes.
  std::string LeggiScelte() const;
  void ImpostaScelte(const std::string& scelte);
  bool SceltaDocumenti() const;
  // Enables, shows and hides after every change.
  void AggiornaControlli();
  void EseguiCopiaDati();

  void SceltaClick(TObject* Sender);
  void Label_AnagraficaClick(TObject* Sender);
  void Label_EstrattoContoClick(TObject* Sender);
  void Label_VenditaClick(TObject* Sender);
  void Label_AcquistoClick(TObject* Sender);
  void Button_SelezionaClick(TObject* Sender);
  void Button_SelezionaSysClick(TObject* Sender);
  void Button_RiportaClick(TObject* Sender);
  void Label_SalvaClick(int n);
  void BitBtn_CopiaClick(TObject* Sender);
  void BitBtn_DefaultClick(TObject* Sender);
  void BitBtn_HelpClick(TObject* Sender);
};
