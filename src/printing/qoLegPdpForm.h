#pragma once
// The layout chooser " Elenco Modelli documento" (tests reach its controls through this header).
#include <string>
#include <vector>

#include "common/qoCornice.h"
#include "printing/qoLegPdp.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormLeggiPdp : public TForm {
 public:
  TFormLeggiPdp();

  TPanel Panel1n{this};  // the button bar
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn_Ok{&Panel1n};
  TBitBtn BitBtn_Annulla{&Panel1n};
  TBitBtn BitBtn_Modifica{&Panel1n};  // the layout editor on the current layout
  TBitBtn BitBtn_Cancella{&Panel1n};
  TBitBtn BitBtn_Ingrandisci{&Panel1n};  // large preview
  TBitBtn BitBtn_Riduci{&Panel1n};       // small preview
  TBitBtn BitBtn_Help{&Panel1n};

  TPanel PanelLista{this};  // the list side
  TPanel PanelTipo{&PanelLista};
  TComboBox ComboBox_Tipo{&PanelTipo};  // "Preventivi" .. "Tutti"
  TCheckBox CheckBox_Non{&PanelTipo};   // "Non ..."
  TGroupBox GroupBox_Etichette{&PanelLista};
  TCheckListBox CheckListBox_Etichette{&GroupBox_Etichette};
  TListBox ListBox_Modelli{&PanelLista};  // the display names
  TListBox ListBox_Nomi{&PanelLista};     // hidden: the base names, sorted, in the same order

  TPanel PanelNavigazione{this};  // large preview only
  TBitBtn BitBtn_Precedente{&PanelNavigazione};
  TBitBtn BitBtn_Seleziona{&PanelNavigazione};
  TBitBtn BitBtn_Successivo{&PanelNavigazione};

  TGroupBox GroupBox_Anteprima{this};
  TScrollBox ScrollBox1{&GroupBox_Anteprima};
  TImage Image1{&ScrollBox1};

  TCorniceDialogo Cornice;

  // The names of the documents folder that the kind choice and, unless ricostruisci, the tag
  // filter keep; with ricostruisci every kept name is listed and the tags are offered anew.
  void RiempiElencoModelli(bool ricostruisci);
  // Previews one layout (a base name) with the current document.
  void MostraAnteprimaModello(const std::string& nome);
  void ImpostaAnteprimaGrande();
  void AggiornaCaptionEtichette();
  void DimensionaEtichette();
  void AggiornaNavigazione();
  // The ticks of the offered tags by table entry.
  void LeggiSpunte(bool (&spuntate)[kEtichetteOfferte]) const;

 private:
  std::vector<int> vociEtichette_;  // the table entry of each offered tag

 public:

  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormResize(TObject* Sender);
  void ComboBox_TipoChange(TObject* Sender);
  void EtichetteClick(TObject* Sender);
  void ListBox_ModelliClick(TObject* Sender);
  void ConfermaClick(TObject* Sender);
  void BitBtn_PrecedenteClick(TObject* Sender);
  void BitBtn_SuccessivoClick(TObject* Sender);
  void BitBtn_ModificaClick(TObject* Sender);
  void BitBtn_CancellaClick(TObject* Sender);
  void BitBtn_IngrandisciClick(TObject* Sender);
  void BitBtn_HelpClick(TObject* Sender);

  TRect Apertura;  // the place given at showing, for the place saved at closing
};
