#pragma once
// The window that renames, duplicates or copies elements between archives (tests reach its
// controls here).
#include <memory>
#include <string>

#include "platform/ui/ComCtrls.h"
#include "shell/qoDuplicaArch.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

struct RecArchivio;

// Columns of the correspondence grid: destination field number and name, origin name and number.
enum ColonnaDuplicaArch { kDaNumDest = 0, kDaNomeDest, kDaNomeOrig, kDaNumOrig };

class TFormDuplicaArch : public TForm {
 public:
  TFormDuplicaArch();
  ~TFormDuplicaArch() override;

  TPanel Panel1n{this};  // the button bar
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn_Ok{&Panel1n};
  TBitBtn BitBtn_Annulla{&Panel1n};
  TBitBtn BitBtn_Help{&Panel1n};
  TButton Button_corr{&Panel1n};  // "Corrispondenza fra i campi"

  TPageControl PageControl1{this};
  TTabSheet TabArchivi{&PageControl1};  // "Rinomina", "Duplica" or "Archivi"
  TLabel StaticText1{&TabArchivi};
  TGroupBox GroupBox1{&TabArchivi};
  TEdit Edit1{&GroupBox1};
  TButton Button_sf1{&GroupBox1};
  TGroupBox GroupBox2{&TabArchivi};
  TEdit Edit2{&GroupBox2};
  TButton Button_sf2{&GroupBox2};
  TCheckBox CheckBox1{&TabArchivi};
  TTabSheet TabCampi{&PageControl1};  // "Campi"
  TGroupBox GroupBox3{&TabCampi};     // " Corrispondenza Campi "
  TStringGrid StringGrid1{&GroupBox3};
  TGroupBox GroupBox4{&TabCampi};  // " Campi Archivio Origine "
  TStringGrid StringGrid2{&GroupBox4};

  int Modo = kDaDuplica;
  std::string PaginaGuida;
  // The archive the fourth archive becomes after "OK".
  std::string NomeRisultato;
  // Mode 3: the destination archive, loaded when the correspondence is built.
  std::unique_ptr<RecArchivio> Destinazione;
  bool CorrispondenzaPronta = false;

  void ImpostaModo(int modo);
  void AggiornaBottoni();
  void RiempiCorrispondenza();
  // Row r shows the origin field its number names, or blanks both cells.
  void AggiornaRigaCorrispondenza(int r);

  bool RinominaArchivio();
  bool DuplicaArchivio();
  bool EsportaElementi();

  void NomeChange(TObject* Sender);
  void Button_sf1Click(TObject* Sender);
  void Button_sf2Click(TObject* Sender);
  void Button_corrClick(TObject* Sender);
  void BitBtn_OkClick(TObject* Sender);
  void BitBtn_AnnullaClick(TObject* Sender);
  void BitBtn_HelpClick(TObject* Sender);
  void TabCampiShow(TObject* Sender);
  void StringGrid1KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void StringGrid1Click(TObject* Sender);

};
