#pragma once
// The e-invoice window "Creazione Documento Elettronico in formato Xml": the controls that the
// FatturaPA writer reads, the parameter files hold and tests reach. Each field's name ends with
// the page's group (1 transmitter, 2 supplier, 3 fiscal representative, 4 to 6 header, V carrier)
// or with the element number of the FatturaPA tables.
#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

class TFormDocXml : public TForm {
 public:
  TFormDocXml();

  // The frame: pages above, the button bar below. Declared before the fields so that they outlive
  // them. The three field pages hold a help panel on the right and the groups in a scroll box;
  // each optional group collapses to its check box (AggiornaPannelliXml stacks them).
  TCorniceDialogo Cornice;
  TPanel Panel_Bar{this};
  TGradient JvGradient1{&Panel_Bar};
  TPageControl PageControl1{this};
  TTabSheet TabMittente{&PageControl1}, TabTestata{&PageControl1}, TabDettaglio{&PageControl1};
  TTabSheet TabErrori{&PageControl1}, TabXml{&PageControl1}, TabVisualizza{&PageControl1}, TabTesto{&PageControl1};
  TRichEdit RichEdit_M{&TabMittente}, RichEdit_T{&TabTestata}, RichEdit_D{&TabDettaglio};
  TScrollBox ScrollBox_M{&TabMittente}, ScrollBox_T{&TabTestata};
  TPanel Panel_M{&ScrollBox_M}, Panel_T{&ScrollBox_T}, Panel_D{&TabDettaglio};
  // Groups of the transmitter page, top to bottom.
  TPanel Panel_Trasm{&Panel_M}, Panel_Ced{&Panel_M}, Panel_Anag{&Panel_M}, Panel_Agg{&Panel_M};
  TPanel Panel_NonRes{&Panel_M}, Panel_Rea{&Panel_M}, Panel_Rappr{&Panel_M};
  // Groups of the header page, top to bottom.
  TPanel Panel_Cliente{&Panel_T}, Panel_DatiDoc{&Panel_T}, Panel_Ritenuta{&Panel_T}, Panel_Cassa{&Panel_T};
  TPanel Panel_Bollo{&Panel_T}, Panel_212{&Panel_T}, Panel_213{&Panel_T}, Panel_214{&Panel_T}, Panel_215{&Panel_T};
  TPanel Panel_216{&Panel_T}, Panel_217{&Panel_T}, Panel_218{&Panel_T}, Panel_Trasporto{&Panel_T};
  TPanel Panel_Reso{&Panel_T}, Panel_Vettore{&Panel_T}, Panel_Reverse{&Panel_T}, Panel_FattPrinc{&Panel_T};
  TPanel Panel_Pagamenti{&Panel_T};
  // Page tool rows.
  TPanel Panel_Err{&TabErrori}, Panel_Xml{&TabXml}, Panel_Vis{&TabVisualizza}, Panel_Testo{&TabTesto};

  // Drop-down lists of coded choices: each item begins with its code.
  TComboBox Cb_CasPag4{this};   // withholding payment reason (model 770), one letter
  TComboBox Cb_CondPag6{this};  // payment method MP01..
  TComboBox Cb_EsCas4{this};    // nature of the welfare-fund contribution when exempt
  TComboBox Cb_EsigIva5{this};  // VAT chargeability, one letter
  TComboBox Cb_FormTr1{this};   // transmission format
  TComboBox Cb_LiqRea2{this};   // company in liquidation
  TComboBox Cb_RegFis2{this};   // tax regime RF01..
  TComboBox Cb_SocRea2{this};   // sole partner
  TComboBox Cb_TipDoc4{this};   // document type TD01..
  TComboBox Cb_TipoPag6{this};  // payment condition TP01..
  TComboBox Cb_TipRit4{this};   // withholding type RT01, RT02
  TComboBox Cb_TpCas4{this};    // welfare fund TC01..
  // Editable lists: the text is the value.
  TComboBox Cbt_Divisa4{this};  // currency
  TComboBox Cbt_TipCod5{this};  // kind of item code

  TCheckBox CheckBox_CodArt5{this};      // "Riportare il codice articolo"
  TCheckBox CheckBox_IscrRea_124{this};  // the company is in the register of companies (REA)
  TCheckBox CheckBox_NonRes_121{this};   // the supplier is not resident (stable organisation)
  TCheckBox CheckBox_RapprIt_13{this};   // the supplier has a fiscal representative in Italy
  TCheckBox CheckBox_Fis2{this};         // "Persona Fisica": supplier
  TCheckBox CheckBox_Fis3{this};         // "Persona Fisica": fiscal representative

  // Transmitter (1), supplier (2), stable organisation (Nr2), REA (Rea2), register (Albo2),
  // fiscal representative (3).
  TLabeledEdit Ed_Albo2{this}, Ed_Cap2{this}, Ed_CapNr2{this}, Ed_CapRea2{this}, Ed_Cit2{this}, Ed_CitNr2{this};
  TLabeledEdit Ed_CodFisc2{this}, Ed_CodFisc3{this}, Ed_CodUf1{this}, Ed_Cogn2{this}, Ed_Cogn3{this};
  TLabeledEdit Ed_DataAlbo2{this}, Ed_Email1{this}, Ed_Email2{this}, Ed_Eori2{this}, Ed_Eori3{this};
  TLabeledEdit Ed_Fax2{this}, Ed_Ind2{this}, Ed_IndNr2{this}, Ed_IT1{this}, Ed_IT2{this}, Ed_IT3{this};
  TLabeledEdit Ed_Naz2{this}, Ed_NazNr2{this}, Ed_Nome2{this}, Ed_Nome3{this}, Ed_NumAlbo2{this};
  TLabeledEdit Ed_NumCiv2{this}, Ed_NumCivNr2{this}, Ed_NumInvio1{this}, Ed_NumRea2{this};
  TLabeledEdit Ed_Piva1{this}, Ed_Piva2{this}, Ed_Piva3{this}, Ed_Prov2{this}, Ed_ProvAlbo2{this}, Ed_ProvNr2{this};
  TLabeledEdit Ed_RagSoc2{this}, Ed_RagSoc3{this}, Ed_RifAmm2{this}, Ed_Tel1{this}, Ed_Tel2{this};
  TLabeledEdit Ed_Tit2{this}, Ed_Tit3{this}, Ed_UffRea2{this};

  TCheckBox CheckBox_Fis6{this};     // "Persona Fisica": customer
  TCheckBox CheckBox_Art73{this};    // issued under art. 73
  TCheckBox CheckBox_BolVirt{this};  // "Bollo Virtuale"
  TCheckBox CheckBox_2110{this};     // "Reverse charge"
  TCheckBox CheckBox_2111{this};     // rounding
  TCheckBox CheckBox_212{this};      // "Dati Ordine di Acquisto"
  TCheckBox CheckBox_213{this};      // "Dati Contratto"
  TCheckBox CheckBox_214{this};      // "Dati Convenzione"
  TCheckBox CheckBox_215{this};      // "Dati Ricezione"
  TCheckBox CheckBox_216{this};      // "Dati Fatture Collegate"
  TCheckBox CheckBox_217{this};      // "Dati SAL"
  TCheckBox CheckBox_218{this};      // "Dati DdT"
  TCheckBox CheckBox_219{this};      // "Dati Trasporto"
  TCheckBox CheckBox_2191{this};     // "Dati Vettore"
  TCheckBox CheckBox_21912{this};    // "Dati Reso"
  TCheckBox CheckBox_24{this};       // "Dati Pagamenti"
  TCheckBox CheckBox_FisV{this};     // "Persona Fisica": carrier

  // Customer (6), header (4), transport (219..), main invoice (21161, 21162), carrier (V).
  TLabeledEdit Ed_IT6{this}, Ed_TitOnor6{this}, Ed_NumEori6{this}, Ed_RifAmm4{this}, Ed_21161{this}, Ed_21162{this};
  TLabeledEdit Ed_Arrot{this}, Ed_Causale{this}, Ed_2110{this}, Ed_21111{this}, Ed_21112{this};
  TLabeledEdit Ed_21910{this}, Ed_21911{this}, Ed_219121{this}, Ed_219122{this}, Ed_219123{this}, Ed_219124{this};
  TLabeledEdit Ed_219125{this}, Ed_219126{this}, Ed_21913d{this}, Ed_21913m{this}, Ed_21913o{this}, Ed_21914{this};
  TLabeledEdit Ed_2192{this}, Ed_2193{this}, Ed_2194{this}, Ed_2195{this}, Ed_2196{this}, Ed_2197{this}, Ed_2198{this};
  TLabeledEdit Ed_2199d{this}, Ed_2199m{this}, Ed_2199o{this};
  TLabeledEdit Ed_CodFiscV{this}, Ed_CognV{this}, Ed_EoriV{this}, Ed_ITV{this}, Ed_NomeV{this}, Ed_PivaV{this};
  TLabeledEdit Ed_RagSocV{this}, Ed_TitV{this}, Ed_ProgrFile1{this};

  TCheckBox CheckBox_1213{this};  // "Visualizza Anagrafica"
  TCheckBox CheckBox_1214{this};  // "Visualizza Dati aggiuntivi"

  // Repeatable blocks: row 0 holds the titles.
  TStringGrid StringGrid_212{this};  // "Dati Ordine di Acquisto"
  TStringGrid StringGrid_213{this};  // "Dati Contratto"
  TStringGrid StringGrid_214{this};  // "Dati Convenzione"
  TStringGrid StringGrid_215{this};  // "Dati Ricezione"
  TStringGrid StringGrid_216{this};  // "Dati Fatture Collegate"
  TStringGrid StringGrid_217{this};  // "Dati SAL"
  TStringGrid StringGrid_218{this};  // "Dati DdT"
  TStringGrid StringGrid_242{this};  // "Dati Pagamenti"

  TMemo Memo1{this};     // page "Testo": the XML text, one element a line
  TMemo Memo_Err{this};  // page "Errori": the error lines

  // Titles of the lists and group headings.
  TLabel Lb_Trasm{this}, Lb_Ced{this}, Lb_Cliente{this}, Lb_DatiDoc{this};
  TLabel Lb_FormTr1{this}, Lb_RegFis2{this}, Lb_SocRea2{this}, Lb_LiqRea2{this}, Lb_TipRit4{this};
  TLabel Lb_CasPag4{this}, Lb_TpCas4{this}, Lb_EsCas4{this}, Lb_Divisa4{this}, Lb_TipDoc4{this};
  TLabel Lb_CondPag6{this}, Lb_TipoPag6{this}, Lb_TipCod5{this}, Lb_EsigIva5{this};
  // The column title of the grid's current cell, beside each grid's buttons.
  TLabel Lb_Col212{this}, Lb_Col213{this}, Lb_Col214{this}, Lb_Col215{this}, Lb_Col216{this};
  TLabel Lb_Col217{this}, Lb_Col218{this}, Lb_Col242{this};

  // Date, progressive and payment-method buttons.
  TSpeedButton SpeedButton2{this}, SpeedButton3{this}, SpeedButton4{this}, SpeedButton_21112{this};
  TSpeedButton SpeedButton_21910{this}, SpeedButton_21913{this}, SpeedButton_2199{this}, SpeedButton_Mp{this};
  // Each grid's "+" and clear buttons; the payment grid's width and import buttons.
  TButton Btn_Piu212{this}, Btn_Azz212{this}, Btn_Piu213{this}, Btn_Azz213{this}, Btn_Piu214{this}, Btn_Azz214{this};
  TButton Btn_Piu215{this}, Btn_Azz215{this}, Btn_Piu216{this}, Btn_Azz216{this}, Btn_Piu217{this}, Btn_Azz217{this};
  TButton Btn_Piu218{this}, Btn_Azz218{this}, Btn_Piu242{this}, Btn_Azz242{this}, Btn_Larg242{this}, Btn_Imp242{this};

  // Pages "Errori", "Xml", "Visualizza", "Testo".
  TButton Button4{this};       // "Stampa Errori"
  TButton Button_Spec1{this};  // "Visualizza Specifiche Tecniche" (errors page)
  TButton Button_Leggi{this};  // "Leggi Xml"
  TCheckBox CheckBox5{this};   // "Espandi"
  TButton Button7{this};       // the public checking page of the e-invoice service
  TLabel Label_nfXml{this};    // file name of the tree, hint its path
  TTreeView JvTreeView1{this};
  TButton Button_Vis{this};    // "Visualizza"
  TLabel Label17{this};        // style sheet of the preview, hint its path
  TLabel Label18{this};        // file of the preview, hint its path
  TWebBrowser WebBrowser1{this};
  TButton Button6{this};       // "Stampa "
  TButton Button_Spec2{this};  // "Visualizza Specifiche Tecniche" (text page)

  // The bar.
  TBitBtn BitBtn1{this};       // "Crea doc. Xml"
  TBitBtn BitBtn2{this};       // "Chiudi"
  TButton JvXPButton1{this};   // "Parametri"
  TButton JvXPButton3{this};   // "Dati Doc."
  TButton JvXPButton2{this};   // "Cartella"
  TButton JvXPButton4{this};   // calculator
  TCheckBox CheckBox_Tutti{this};  // "Crea tutti i documenti in modo automatico"
  TCheckBox CheckBox_Close{this};  // "Chiudi dopo la creazione"

  // Handlers (qoDocXml.cpp, qoDocXmlGriglie.cpp, qoDocXmlLettura.cpp).
  void CheckBoxGruppoClick(TObject*);
  void BitBtn1Click(TObject*);
  void BitBtn2Click(TObject*);
  void JvXPButton1Click(TObject*);
  void JvXPButton3Click(TObject*);
  void JvXPButton2Click(TObject*);
  void JvXPButton4Click(TObject*);
  void SpeedButton3Click(TObject*);
  void SpeedButtonDataClick(TObject*);
  void EdImportoExit(TObject*);
  void EdInteroExit(TObject*);
  void EdDataExit(TObject*);
  void EdIdFiscaleExit(TObject*);
  void EdDblClick(TObject*);
  void CampoMouseMove(TObject*, TShiftState, int, int);
  void PaginaShow(TObject*);
  void NotaDblClick(TObject*);
  void GrigliaKeyDown(TObject*, uint16_t&, TShiftState);
  void GrigliaDblClick(TObject*);
  void GrigliaClick(TObject*);
  void GrigliaDrawCell(TObject*, int, int, TRect, TGridDrawState);
  void GrigliaMouseMove(TObject*, TShiftState, int, int);
  void BtnPiuClick(TObject*);
  void BtnAzzClick(TObject*);
  void Btn_Larg242Click(TObject*);
  void Btn_Imp242Click(TObject*);
  void SpeedButton_MpClick(TObject*);
  void Button4Click(TObject*);
  void ButtonSpecClick(TObject*);
  void Button_LeggiClick(TObject*);
  void CheckBox5Click(TObject*);
  void Button7Click(TObject*);
  void Button_VisClick(TObject*);
  void Button6Click(TObject*);
  void FormShow(TObject*);
};

// The titles of the eight grids (and the row numbers of the payment grid).
void ScriviTitoliGriglieXml(TFormDocXml& f);
