#pragma once
// The window "Crea Nuovo Archivio" (tests reach its controls here).
#include <string>

#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

struct RecArchivio;

// Columns of the field grid.
enum ColonnaCreaArch { kCaNumero = 0, kCaDescrizione, kCaLungh };

// The model choices of RadioGroup1, in order.
enum SceltaCampiNuovo { kCaNiente = 0, kCaIndirizzo, kCaClienti, kCaAltroArchivio, kCaArticoli, kCaMetel };

class TFormCreaArch : public TForm {
 public:
  TFormCreaArch();

  TPageControl PageControl1{this};
  TTabSheet TabDati{&PageControl1};  // "Dati"
  TGroupBox GroupBox1{&TabDati};     // " Nome Archivio da creare "
  TEdit Edit1{&GroupBox1};
  TButton Button_sf1{&GroupBox1};  // "Sfoglia"
  TRadioGroup RadioGroup1{&TabDati};
  TEdit Edit2{&TabDati};  // the model archive, read only
  TButton Button_sf2{&TabDati};
  TPanel PanelDati{&TabDati};  // the button bar
  TGradient GradDati{&PanelDati};
  TBitBtn BitBtn_Annulla1{&PanelDati};
  TBitBtn BitBtn_Help1{&PanelDati};
  TBitBtn BitBtn_Avanti{&PanelDati};

  TTabSheet TabCampi{&PageControl1};  // "Campi"
  TStringGrid StringGrid1{&TabCampi};
  TLabel Label1{&TabCampi};  // "Lunghezza record: " + total + "/" + max
  TLabel Label2{&TabCampi};  // the record sizes reserved on disk
  TButton Button_canc{&TabCampi};  // deletes the current row
  TPanel PanelCampi{&TabCampi};
  TGradient GradCampi{&PanelCampi};
  TBitBtn BitBtn_Crea{&PanelCampi};
  TBitBtn BitBtn_Annulla2{&PanelCampi};
  TBitBtn BitBtn_Help2{&PanelCampi};
  TBitBtn BitBtn_Indietro{&PanelCampi};

  RecArchivio* Archivio = nullptr;  // the new archive's descriptor
  // Choice and model of the last filling of the grid (-1: never filled).
  int SceltaRiempita = -1;
  std::string ModelloRiempito;

  void DimensionaColonne();
  void AggiornaBottoni();
  void RiempiCampiNuovoArchivio();
  // The total of the counted rows into Label1; false on an unreadable length or above the maximum.
  bool ControllaLunghezzaNuovoArchivio();
  // Rows up to the last one with a description.
  int ContaRigheCampi() const;
  // Writes the new archive from the grid; false when nothing was created.
  bool CreaNuovoArchivio();

  void Edit1Change(TObject* Sender);
  void RadioGroup1Click(TObject* Sender);
  void Button_sf1Click(TObject* Sender);
  void Button_sf2Click(TObject* Sender);
  void BitBtn_AvantiClick(TObject* Sender);
  void BitBtn_IndietroClick(TObject* Sender);
  void BitBtn_AnnullaClick(TObject* Sender);
  void BitBtn_HelpClick(TObject* Sender);
  void BitBtn_CreaClick(TObject* Sender);
  void Button_cancClick(TObject* Sender);
  void TabCampiShow(TObject* Sender);
  void StringGrid1KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
};
