#pragma once
// The layout editor "Modifica Parametri" (tests reach its controls through this header). The
// window lives for the whole run; ApriModificaModello (qoModPdP.h) fills it from one layout and
// shows it modally.
#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

// One picture of the layout: " Immagine 1 " .. " Immagine 4 ".
class TGruppoImmagine : public TGroupBox {
 public:
  explicit TGruppoImmagine(TWinControl* parent = nullptr);
  TCheckBox Inserire{this};   // "Inserire"
  TLabel LabelNome{this};     // "Nome"
  TEdit Nome{this};
  TButton Sfoglia{this};      // "Sfoglia..."
  TLabel LabelX1{this};       // "da X1"
  TSpinEdit X1{this};
  TLabel LabelX2{this};       // "a X2 (=0 auto)"
  TSpinEdit X2{this};
  TLabel LabelY1{this};       // "da Y1"
  TSpinEdit Y1{this};
  TLabel LabelY2{this};       // "a Y2 (=0 auto)"
  TSpinEdit Y2{this};
  TCheckBox CentraX{this};    // "Centra" on x
  TCheckBox CentraY{this};    // "Centra" on y
};

class TFormModPdP : public TForm {
 public:
  TFormModPdP();

  TPageControl PageControl1{this};
  TTabSheet TabDimensioni{&PageControl1};  // "Dimensioni"
  TTabSheet TabTestata{&PageControl1};     // "Testata"
  TTabSheet TabTestata2{&PageControl1};    // "Testata 2"
  TTabSheet TabDettaglio{&PageControl1};   // "Dettaglio"
  TTabSheet TabTotali{&PageControl1};      // "Totali"
  TTabSheet TabAnagrafica{&PageControl1};  // "Clienti " or "Fornitori"
  TTabSheet TabCostanti{&PageControl1};    // "Costanti"
  TTabSheet TabSchema{&PageControl1};      // "Schema"
  TTabSheet TabImmagini{&PageControl1};    // "Immagini"
  TTabSheet TabPreferenze{&PageControl1};  // "Preferenze"
  TTabSheet TabNomiDett{&PageControl1};    // "Nomi D."
  TTabSheet TabArticoli{&PageControl1};    // "Articoli D."

  // "Dimensioni": the sheet.
  TLabel LabelAltezza{&TabDimensioni};
  TSpinEdit SpinAltezza{&TabDimensioni};
  TLabel LabelLarghezza{&TabDimensioni};
  TSpinEdit SpinLarghezza{&TabDimensioni};
  TLabel LabelSpazioIniziale{&TabDimensioni};
  TSpinEdit SpinSpazioIniziale{&TabDimensioni};
  TLabel LabelSpazioSx{&TabDimensioni};
  TSpinEdit SpinSpazioSx{&TabDimensioni};
  TLabel LabelYInizio{&TabDimensioni};
  TSpinEdit SpinYInizio{&TabDimensioni};
  TLabel LabelYFine{&TabDimensioni};
  TSpinEdit SpinYFine{&TabDimensioni};
  TLabel LabelPasso{&TabDimensioni};
  TSpinEdit SpinPasso{&TabDimensioni};
  TLabel LabelCampoAgg{&TabDimensioni};
  TComboBox ComboCampoAgg{&TabDimensioni};  // "Campo aggiuntivo dettaglio"
  TCheckBox CheckCornici{&TabDimensioni};   // the renderer's frames
  TGroupBox GruppoCarattere{&TabDimensioni};  // " Utilizza per tutti i dati il seguente carattere ... "
  TEdit EditCarattereComune{&GruppoCarattere};
  TButton ButtonCarattereComune{&GruppoCarattere};  // "Carattere"
  TButton ButtonAssegna{&GruppoCarattere};          // "Assegna"
  // The move/reduce/clear tool.
  TGroupBox GruppoStrumenti{&TabDimensioni};
  TLabel LabelDaX{&GruppoStrumenti};
  TSpinEdit SpinDaX{&GruppoStrumenti};
  TLabel LabelAX{&GruppoStrumenti};
  TSpinEdit SpinAX{&GruppoStrumenti};
  TLabel LabelDaY{&GruppoStrumenti};
  TSpinEdit SpinDaY{&GruppoStrumenti};
  TLabel LabelAY{&GruppoStrumenti};
  TSpinEdit SpinAY{&GruppoStrumenti};
  TCheckBox CheckAsseX{&GruppoStrumenti};  // "X"
  TCheckBox CheckAsseY{&GruppoStrumenti};  // "Y"
  TLabel LabelQuantoX{&GruppoStrumenti};   // "trasla la X di" / "riduci in % di"
  TEdit EditQuantoX{&GruppoStrumenti};
  TLabel LabelQuantoY{&GruppoStrumenti};   // "trasla la Y di"
  TEdit EditQuantoY{&GruppoStrumenti};
  TRadioGroup RadioOperazione{&GruppoStrumenti};  // "Trasla", "Riduci", "Azzera"
  TButton ButtonEsegui{&GruppoStrumenti};
  TLabel LabelSchemaX{&TabDimensioni};   // "Dimensioni Schema: - Orizzontali Min ..."
  TLabel LabelSchemaY{&TabDimensioni};   // "- Verticali Min ..."
  TLabel LabelSegue{&TabDimensioni};     // "Posizione scritta \"Segue\" ..."
  TButton ButtonCentra{&TabDimensioni};  // "Centra lo schema rispetto al foglio"
  TButton ButtonFineDettaglio{&TabDimensioni};
  TLabel LabelNota1{&TabDimensioni};
  TLabel LabelNota2{&TabDimensioni};
  TLabel LabelNota3{&TabDimensioni};

  // The nine grids, each under its heading.
  TLabel Titolo1{&TabTestata};
  TStringGrid StringGrid1{&TabTestata};
  TLabel Titolo2{&TabTestata2};
  TStringGrid StringGrid2{&TabTestata2};
  TLabel Titolo3{&TabDettaglio};
  TStringGrid StringGrid3{&TabDettaglio};
  TLabel Titolo4{&TabTotali};
  TStringGrid StringGrid4{&TabTotali};
  TLabel Titolo5{&TabAnagrafica};
  TStringGrid StringGrid5{&TabAnagrafica};
  TLabel Titolo6{&TabCostanti};
  TStringGrid StringGrid6{&TabCostanti};
  TLabel Titolo7{&TabSchema};
  TStringGrid StringGrid7{&TabSchema};
  TLabel Titolo8{&TabNomiDett};
  TStringGrid StringGrid8{&TabNomiDett};
  TLabel Titolo9{&TabArticoli};
  TStringGrid StringGrid9{&TabArticoli};

  // "Immagini".
  TGruppoImmagine Immagine1{&TabImmagini};
  TGruppoImmagine Immagine2{&TabImmagini};
  TGruppoImmagine Immagine3{&TabImmagini};
  TGruppoImmagine Immagine4{&TabImmagini};
  TCheckBox CheckStretch{&TabImmagini};    // "Stampa con Stretch-Draw"
  TCheckBox CheckPercorso{&TabImmagini};   // "Riporta percorso file"
  TGroupBox GruppoFoto{&TabImmagini};      // " Foto degli Articoli nel dettaglio dei documenti "
  TCheckBox CheckFoto{&GruppoFoto};
  TLabel LabelFotoX1{&GruppoFoto};
  TSpinEdit SpinFotoX1{&GruppoFoto};
  TLabel LabelFotoX2{&GruppoFoto};
  TSpinEdit SpinFotoX2{&GruppoFoto};
  TLabel LabelFotoSopra{&GruppoFoto};
  TSpinEdit SpinFotoSopra{&GruppoFoto};
  TLabel LabelFotoH{&GruppoFoto};
  TSpinEdit SpinFotoH{&GruppoFoto};
  TGroupBox GruppoEan{&TabImmagini};       // " Codice a Barre nel dettaglio dei documenti "
  TCheckBox CheckEan{&GruppoEan};
  TCheckBox CheckEanCifre{&GruppoEan};
  TLabel LabelEanX{&GruppoEan};
  TEdit EditEanX{&GruppoEan};
  TLabel LabelEanSopra{&GruppoEan};
  TEdit EditEanSopra{&GruppoEan};
  TLabel LabelEanH{&GruppoEan};
  TEdit EditEanH{&GruppoEan};
  TLabel LabelEanSpessore{&GruppoEan};
  TEdit EditEanSpessore{&GruppoEan};
  TButton ButtonLogoSx{&TabImmagini};
  TButton ButtonLogoDx{&TabImmagini};
  TButton ButtonFiligrana{&TabImmagini};

  // "Preferenze".
  TLabel LabelCorrezione{&TabPreferenze};
  TSpinEdit SpinCorrezione{&TabPreferenze};
  TLabel LabelAnnotazioni{&TabPreferenze};
  TEdit EditAnnotazioni{&TabPreferenze};
  TCheckBox CheckSeparatrice{&TabPreferenze};
  TLabel LabelSepX1{&TabPreferenze};
  TEdit EditSepX1{&TabPreferenze};
  TLabel LabelSepX2{&TabPreferenze};
  TEdit EditSepX2{&TabPreferenze};
  TLabel LabelSepSotto{&TabPreferenze};
  TEdit EditSepSotto{&TabPreferenze};
  TPanel PanelSepColore{&TabPreferenze};
  TButton ButtonSepDefault{&TabPreferenze};
  TLabel LabelCifre{&TabPreferenze};
  TSpinEdit SpinCifre{&TabPreferenze};
  TCheckBox CheckAnno{&TabPreferenze};
  TCheckBox CheckBollettario{&TabPreferenze};
  TCheckBox CheckPrefissoN{&TabPreferenze};
  TButton ButtonNumeroAnno{&TabPreferenze};  // "Num. doc. = 01/2013"
  TLabel LabelRiduzione{&TabPreferenze};
  TSpinEdit SpinRiduzione{&TabPreferenze};
  TLabel LabelSpessore{&TabPreferenze};
  TEdit EditSpessore{&TabPreferenze};
  TLabel LabelLunghezzaMax{&TabPreferenze};
  TSpinEdit SpinLunghezzaMax{&TabPreferenze};
  TCheckBox CheckRiduci{&TabPreferenze};
  TCheckBox CheckSoloEsente{&TabPreferenze};
  TCheckBox CheckIvaCompresa{&TabPreferenze};
  TCheckBox CheckNomeCampi{&TabPreferenze};
  TRadioGroup RadioCategorie{&TabPreferenze};
  TCheckBox CheckDifferenzia{&TabPreferenze};
  TLabel LabelPassoAnn{&TabPreferenze};
  TSpinEdit SpinPassoAnn{&TabPreferenze};
  TCheckBox CheckColonne{&TabPreferenze};
  TLabel LabelNumColonne{&TabPreferenze};
  TSpinEdit SpinNumColonne{&TabPreferenze};
  TLabel LabelLargColonne{&TabPreferenze};
  TEdit EditLargColonne{&TabPreferenze};
  TRadioGroup RadioDoppia{&TabPreferenze};
  TCheckBox CheckIncollaNomi{&TabPreferenze};  // "Incollare anche i nomi in Testata 2"
  TCheckBox CheckRiservato{&TabPreferenze};    // ValoriRiservati, passed through
  TSpinEdit SpinRiservato1{&TabPreferenze};
  TSpinEdit SpinRiservato2{&TabPreferenze};

  // The bottom bar.
  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn1{&Panel1n};           // "&OK"
  TBitBtn BitBtn2{&Panel1n};           // "&Annulla"
  TButton ButtonImporta{&Panel1n};     // "Importa"
  TButton ButtonCarattere{&Panel1n};   // "Carattere"
  TButton ButtonDisegno{&Panel1n};     // "Disegno"
  TButton ButtonColore{&Panel1n};      // "Colore"
  TButton ButtonAllinea{&Panel1n};     // "Allinea"
  TButton ButtonAttiva{&Panel1n};      // "Attiva": blanks "Disattiva"
  TButton ButtonDisattiva{&Panel1n};   // "Disattiva": writes "S"
  TButton ButtonFilconad{&Panel1n};
  TButton ButtonAgenti{&Panel1n};
  TButton ButtonDuplica{&Panel1n};     // "Duplica riga"
  TButton ButtonCancella{&Panel1n};    // "Cancella riga"
  TButton ButtonCopia{&Panel1n};       // "Copia riga in appunti"
  TButton ButtonAggiungi{&Panel1n};    // "Aggiungi riga in appunti"
  TButton ButtonIncolla{&Panel1n};     // "Incolla da appunti"
  TButton ButtonCalcolatrice{&Panel1n};
  TBitBtn BitBtnAiuto{&Panel1n};       // "?"

  TCorniceDialogo Cornice;

  // Grid g (1..9), nullptr outside.
  TStringGrid* Griglia(int g);
  TTabSheet* PaginaGriglia(int g);
  TGruppoImmagine& Immagine(int k);  // 1..4

  // Handlers.
  void BitBtn1Click(TObject*);
  void ButtonImportaClick(TObject*);
  void ButtonCarattereClick(TObject*);
  void ButtonDisegnoClick(TObject*);
  void ButtonColoreClick(TObject*);
  void ButtonAllineaClick(TObject*);
  void ButtonAttivaClick(TObject*);
  void ButtonDisattivaClick(TObject*);
  void ButtonFilconadClick(TObject*);
  void ButtonAgentiClick(TObject*);
  void ButtonDuplicaClick(TObject*);
  void ButtonCancellaClick(TObject*);
  void ButtonCopiaClick(TObject*);
  void ButtonAggiungiClick(TObject*);
  void ButtonIncollaClick(TObject*);
  void ButtonCalcolatriceClick(TObject*);
  void ButtonCarattereComuneClick(TObject*);
  void ButtonAssegnaClick(TObject*);
  void EditCarattereComuneChange(TObject*);
  void StrumentiClick(TObject*);
  void ButtonEseguiClick(TObject*);
  void ButtonCentraClick(TObject*);
  void ButtonFineDettaglioClick(TObject*);
  void ComboCampoAggChange(TObject*);
  void ImmaginiClick(TObject*);
  void PreferenzeClick(TObject*);
  void SfogliaClick(TObject* sender);
  void ButtonLogoSxClick(TObject*);
  void ButtonLogoDxClick(TObject*);
  void ButtonFiligranaClick(TObject*);
  void ButtonSepDefaultClick(TObject*);
  void PanelSepColoreClick(TObject*);
  void ButtonNumeroAnnoClick(TObject*);
  void EditAnnotazioniDblClick(TObject*);
  void PaginaShow(TObject*);
  void FormShow(TObject*);
  void FormResize(TObject*);

 private:
  void CollegaGriglia(int g);
};
