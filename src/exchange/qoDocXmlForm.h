#pragma once
// The e-invoice window "Creazione Documento Elettronico in formato Xml": the controls that the
// FatturaPA writer reads, the parameter files hold and tests reach. Each field's name ends with
// the page's group (1 transmitter, 2 supplier, 3 fiscal representative, 4 to 6 header, V carrier)
// or with the element number of the FatturaPA tables.
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

class TFormDocXml : public TForm {
 public:
  TFormDocXml();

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
  TEdit Ed_Albo2{this}, Ed_Cap2{this}, Ed_CapNr2{this}, Ed_CapRea2{this}, Ed_Cit2{this}, Ed_CitNr2{this};
  TEdit Ed_CodFisc2{this}, Ed_CodFisc3{this}, Ed_CodUf1{this}, Ed_Cogn2{this}, Ed_Cogn3{this};
  TEdit Ed_DataAlbo2{this}, Ed_Email1{this}, Ed_Email2{this}, Ed_Eori2{this}, Ed_Eori3{this};
  TEdit Ed_Fax2{this}, Ed_Ind2{this}, Ed_IndNr2{this}, Ed_IT1{this}, Ed_IT2{this}, Ed_IT3{this};
  TEdit Ed_Naz2{this}, Ed_NazNr2{this}, Ed_Nome2{this}, Ed_Nome3{this}, Ed_NumAlbo2{this};
  TEdit Ed_NumCiv2{this}, Ed_NumCivNr2{this}, Ed_NumInvio1{this}, Ed_NumRea2{this};
  TEdit Ed_Piva1{this}, Ed_Piva2{this}, Ed_Piva3{this}, Ed_Prov2{this}, Ed_ProvAlbo2{this}, Ed_ProvNr2{this};
  TEdit Ed_RagSoc2{this}, Ed_RagSoc3{this}, Ed_RifAmm2{this}, Ed_Tel1{this}, Ed_Tel2{this};
  TEdit Ed_Tit2{this}, Ed_Tit3{this}, Ed_UffRea2{this};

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
  TEdit Ed_IT6{this}, Ed_TitOnor6{this}, Ed_NumEori6{this}, Ed_RifAmm4{this}, Ed_21161{this}, Ed_21162{this};
  TEdit Ed_Arrot{this}, Ed_Causale{this}, Ed_2110{this}, Ed_21111{this}, Ed_21112{this};
  TEdit Ed_21910{this}, Ed_21911{this}, Ed_219121{this}, Ed_219122{this}, Ed_219123{this}, Ed_219124{this};
  TEdit Ed_219125{this}, Ed_219126{this}, Ed_21913d{this}, Ed_21913m{this}, Ed_21913o{this}, Ed_21914{this};
  TEdit Ed_2192{this}, Ed_2193{this}, Ed_2194{this}, Ed_2195{this}, Ed_2196{this}, Ed_2197{this}, Ed_2198{this};
  TEdit Ed_2199d{this}, Ed_2199m{this}, Ed_2199o{this};
  TEdit Ed_CodFiscV{this}, Ed_CognV{this}, Ed_EoriV{this}, Ed_ITV{this}, Ed_NomeV{this}, Ed_PivaV{this};
  TEdit Ed_RagSocV{this}, Ed_TitV{this}, Ed_ProgrFile1{this};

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
};

// The titles of the eight grids (and the row numbers of the payment grid).
void ScriviTitoliGriglieXml(TFormDocXml& f);
