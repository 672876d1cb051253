// The window "Stampa Etichette": the label layout of an archive edited, saved and printed.
#include <algorithm>
#include <array>
#include <cstdint>

#include "archive/qoArcCar.h"
#include "archive/qoArcFile.h"
#include "archive/qoArcStr.h"
#include "archive/qoArcEle.h"
#include "archive/qoDatPwo.h"
#include "archive/qoServAnag.h"
#include "archive/qoglArch.h"
#include "common/HelpHtml.h"
#include "common/qoCalcol.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoScNfil.h"
#include "common/qoServizi.h"
#include "common/qoUtilGr.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "documents/qoSysFatStampa.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "printing/qoAntpSt.h"
#include "printing/qoScAllineam.h"
#include "printing/qoStEtic.h"
#include "printing/qoStEticForm.h"
#include "printing/qoStEticStampa.h"
#include "printing/qoStEticWin.h"

// Holds one grid row as text, written by Button_CopiaClick and taken apart by Button_IncollaClick.
// Being global it outlives the window, which is a local of ApriStampaEtichette, so a row copied
// from one archive's layout can be pasted into another's.
std::string AppuntiEtichette;

namespace qoStEticWin {

// Titles in the order of Colonna, one for each value below kColonne. PreparaGriglia indexes this
// table with the column number, so a column added to the enum needs its title at the same place
// here.
constexpr const char* kTitoli[] = {"N.",     "Campo",  "Lung",  "X",    "Y",    "Carattere",
                                   "Stile",  "Dim",    "Colore", "Allinea", "Disattiva", "H cb",
                                   "X cb",   "Y cb",   "S cb",  "Dis cb", "Prefisso", "Suffisso"};
// The order carries meaning beyond the screen. Copy and paste run from cCampo to cSuf, clearing a
// row starts at cLung so that the name survives, and a double click opens the font dialog from
// cCar on because it tests Col > cY.
enum Colonna : int { cN, cCampo, cLung, cX, cY, cCar, cStile, cDim, cColore, cAllinea, cDis, cH, cXcb, cYcb, cScb,
                     cDiscb, cPre, cSuf, kColonne };
// The pictures plus the photo, which takes the last place. Loops up to this value go through
// Immagine(k), whose table has five groups, so NUM_IMMAGINI_ETIC cannot grow without a new group
// there.
constexpr int kRigheImmagini = NUM_IMMAGINI_ETIC + 1;

using F = TFormStEtic;
constexpr DatiFinestra kFinestra{.Nome = "FormStEtic", .Caption = "Stampa Etichette", .Larghezza = 800,
                                 .Altezza = 560, .Posizione = poScreenCenter};
constexpr int kB = 84, kH = 25;

// Shared set-up of the four item grids. The row number and the titles are fixed cells, out of
// reach of editing; the number of rows and the titles themselves come later, from PreparaGriglia.
template <auto M>
constexpr auto Griglia() {
  return Ctrl<M>().Allinea(alClient).Con([](TStringGrid& g) {
    g.ColCount = kColonne;
    g.FixedCols = 1;
    g.FixedRows = 1;
    g.Options = g.Options | goEditing | goTabs;
  });
}
template <auto M>
constexpr auto Etichetta(const char* caption, int left, int top, int width) {
  return Ctrl<M>(caption, left, top, width, 13);
}

// Besides the positions, this table decides what marks the layout as changed: controls wired to
// CambiatoClick or VisibilitaClick raise Cambiato, while a box with just an OnExit handler, such
// as Edit_PassoX, is reformatted without raising it. A new control that must be saved on printing
// needs one of those two handlers.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Panel1>().Allinea(alBottom, 72),
    Ctrl<&F::Button_Carattere>("Carattere", 8, 6, kB, kH).Su<&F::Panel1>().Clic<&F::Button_CarattereClick>(),
    Ctrl<&F::Button_Cancella>("Cancella riga", 98, 6, kB, kH).Su<&F::Panel1>().Clic<&F::Button_CancellaClick>(),
    Ctrl<&F::Button_Copia>("Copia", 188, 6, kB, kH).Su<&F::Panel1>().Clic<&F::Button_CopiaClick>(),
    Ctrl<&F::Button_Incolla>("Incolla", 278, 6, kB, kH).Su<&F::Panel1>().Clic<&F::Button_IncollaClick>(),
    Ctrl<&F::Button_Allinea>("Allinea", 368, 6, kB, kH).Su<&F::Panel1>().Clic<&F::Button_AllineaClick>(),
    Ctrl<&F::Button_Anteprima>("Anteprima", 8, 38, kB, kH).Su<&F::Panel1>().Clic<&F::Button_AnteprimaClick>(),
    Ctrl<&F::Button_Stampa>("Stampa", 98, 38, kB, kH).Su<&F::Panel1>().Clic<&F::Button_StampaClick>(),
    Ctrl<&F::Button_Importa>("Importa da", 188, 38, kB, kH).Su<&F::Panel1>().Clic<&F::Button_ImportaClick>(),
    Ctrl<&F::Button_Salva>("Salva", 278, 38, kB, kH).Su<&F::Panel1>().Clic<&F::Button_SalvaClick>(),
    Ctrl<&F::Button_Calcolatrice>("Calcolatrice", 368, 38, kB, kH)
        .Su<&F::Panel1>()
        .Clic<&F::Button_CalcolatriceClick>(),
    Ctrl<&F::Button_Help>("Help", 458, 38, kB, kH).Su<&F::Panel1>().Clic<&F::Button_HelpClick>(),
    Ctrl<&F::Button_Chiudi>("Chiudi", 704, 38, kB, kH)
        .Su<&F::Panel1>()
        .Suggerisce("Esce senza salvare")
        .Con([](TButton& b) {
          // Closing this way runs no handler of the form, so PrendiParametriEtichette is not
          // called and what stands in the controls is neither taken into the layout nor written.
          // Cancel = true makes Esc do the same.
          b.ModalResult = mrCancel;
          b.Cancel = true;
        }),
    Ctrl<&F::CheckBox_Chiudi>("Chiudi", 560, 42, 120, 17).Su<&F::Panel1>().Con([](TCheckBox& c) { c.Checked = true; }),

    Ctrl<&F::PageControl1>().Allinea(alClient),
    Ctrl<&F::TabSheet_Stampa>("Stampa"),
    Ctrl<&F::TabSheet_Campi>("Campi"),
    Ctrl<&F::TabSheet_Costanti>("Costanti"),
    Ctrl<&F::TabSheet_Barre>("Cod. a barre"),
    Ctrl<&F::TabSheet_Dimensioni>("Dimensioni"),
    Ctrl<&F::TabSheet_Immagini>("Immagini"),
    Ctrl<&F::TabSheet_Testata>("Testata doc."),
    Ctrl<&F::TabSheet_Riga>("Dettaglio doc."),
    Ctrl<&F::TabSheet_Copie>("N. Copie"),

    // "Stampa"
    Ctrl<&F::GroupBox_Copie>(" Numero di copie etichette ", 8, 8, 420, 128),
    Ctrl<&F::RadioButton_Esatte>("esattamente:", 8, 22, 170, 17).Clic<&F::CambiatoClick>(),
    Ctrl<&F::Edit_Copie>(nullptr, 184, 20, 60, 21).Al<&TEdit::OnChange, &F::CambiatoClick>(),
    Ctrl<&F::RadioButton_Campo>("pari al valore del campo:", 8, 48, 170, 17).Clic<&F::CambiatoClick>(),
    Ctrl<&F::ComboBox_Campo>(nullptr, 184, 46, 228, 21).Al<&TComboBox::OnChange, &F::CambiatoClick>(),
    Ctrl<&F::RadioButton_Quantita>("pari al valore della \"Quantità\" contenuta nel documento", 8, 74, 400, 17)
        .Clic<&F::CambiatoClick>(),
    Ctrl<&F::RadioButton_Colli>("N. colli", 8, 100, 400, 17).Clic<&F::CambiatoClick>(),
    Ctrl<&F::GroupBox_Evidenzia>(" Evidenziare: ", 440, 8, 340, 100),
    Ctrl<&F::CheckBox_Dati>("Lo spazio dei dati", 8, 22, 170, 17),
    Ctrl<&F::CheckBox_Taglio>("Il taglio delle etichette", 8, 46, 170, 17),
    Ctrl<&F::CheckBox_Pagina>("Dimensione utile pagina", 8, 70, 170, 17),
    Ctrl<&F::CheckBox_AncheStampa>("anche in stampa", 190, 22, 140, 17),
    Ctrl<&F::CheckBox_Parziale>("Primo foglio etichette utilizzato in parte", 8, 148, 300, 17)
        .Clic<&F::VisibilitaClick>(),
    Etichetta<&F::Label_Usate>("Numero di etichette già utilizzate", 24, 176, 220),
    Ctrl<&F::Edit_Usate>(nullptr, 250, 172, 60, 21),
    Ctrl<&F::CheckBox_Pausa>("Pausa inserimento fogli:  ogni", 8, 204, 210, 17),
    Ctrl<&F::Edit_Fogli>(nullptr, 222, 202, 40, 21),
    Etichetta<&F::Label_Fogli>("fogli", 268, 206, 40),
    Ctrl<&F::CheckBox_Tronca>("Tronca dati", 8, 232, 200, 17),
    Ctrl<&F::GroupBox_File>(" File parametri etichette ", 8, 262, 420, 56),
    Etichetta<&F::Label_NomeFile>("", 8, 26, 300),
    Ctrl<&F::Button_Cambia>("Cambia ...", 320, 20, 90, kH).Clic<&F::Button_CambiaClick>(),
    Ctrl<&F::Button_Memorizza>("Memorizza", 440, 270, 110, kH)
        .Suggerisce("Memorizza la configurazione dei parametri utilizzati nella finestra")
        .Clic<&F::Button_MemorizzaClick>(),
    Ctrl<&F::Button_CaricaConf>("Carica", 560, 270, 110, kH)
        .Suggerisce("Carica una configurazione precedentemente memorizzata")
        .Clic<&F::Button_CaricaConfClick>(),

    Griglia<&F::StringGrid_Campi>(),
    Griglia<&F::StringGrid_Costanti>(),
    Ctrl<&F::Panel_Testata>().Allinea(alTop, 30),
    Ctrl<&F::CheckBox_NomiTestata>("Stampare anche il nome del campo", 8, 6, 300, 17),
    Griglia<&F::StringGrid_Testata>(),
    Ctrl<&F::Panel_Riga>().Allinea(alTop, 30),
    Ctrl<&F::CheckBox_NomiRiga>("Stampare anche il nome del campo", 8, 6, 300, 17),
    Griglia<&F::StringGrid_Riga>(),

    // "Cod. a barre"
    Ctrl<&F::CheckBox_Ean>("Stampare il codice a barre (EAN13 o EAN8) sull'etichetta", 8, 10, 420, 17),
    Ctrl<&F::GroupBox_CodiceEan>(" come codice utilizzare: ", 8, 34, 420, 76),
    Ctrl<&F::RadioButton_EanCampo>("il valore del campo", 8, 22, 160, 17),
    Ctrl<&F::Edit_CampoEan>(nullptr, 176, 20, 60, 21),
    Ctrl<&F::RadioButton_EanTesto>("il valore", 8, 48, 160, 17),
    Ctrl<&F::Edit_TestoEan>(nullptr, 176, 46, 200, 21),
    Etichetta<&F::Label_EanSx>("Distanza dal bordo sinistro", 8, 124, 240),
    Ctrl<&F::Edit_EanSx>(nullptr, 260, 120, 60, 21),
    Etichetta<&F::Label_EanSu>("Distanza dal bordo superiore", 8, 150, 240),
    Ctrl<&F::Edit_EanSu>(nullptr, 260, 146, 60, 21),
    Etichetta<&F::Label_EanH>("Altezza codice", 8, 176, 240),
    Ctrl<&F::Edit_EanH>(nullptr, 260, 172, 60, 21),
    Ctrl<&F::CheckBox_CifreEan>("Stampare cifre codice a barre", 8, 202, 300, 17),
    Ctrl<&F::GroupBox_Barre>(" Tutti i codici a barre ", 8, 230, 560, 104),
    Etichetta<&F::Label_Modulo>("Spessore modulo nominale", 8, 24, 380),
    Ctrl<&F::Edit_Modulo>(nullptr, 400, 20, 60, 21).Al<&TEdit::OnExit, &F::Edit_NumeroExit>(),
    Etichetta<&F::Label_Riduzione>("% di riduzione modulo: per st. aghi (30), InkJet (15), Laser (0)", 8, 50, 380),
    Ctrl<&F::Edit_Riduzione>(nullptr, 400, 46, 60, 21),
    Etichetta<&F::Label_MaxCar>("Lunghezza max in caratteri del codice a barre", 8, 76, 380),
    Ctrl<&F::Edit_MaxCar>(nullptr, 400, 72, 60, 21),

    // "Dimensioni"
    Ctrl<&F::GroupBox_Misure>(" Esprimere tutte le misure in mm ", 8, 8, 460, 258),
    Etichetta<&F::Label_Larghezza>("Larghezza utile pagina", 8, 24, 200),
    Ctrl<&F::Edit_Larghezza>(nullptr, 220, 20, 70, 21).Al<&TEdit::OnExit, &F::Edit_MisuraExit>(),
    Etichetta<&F::Label_Altezza>("Altezza utile pagina", 8, 50, 200),
    Ctrl<&F::Edit_Altezza>(nullptr, 220, 46, 70, 21).Al<&TEdit::OnExit, &F::Edit_MisuraExit>(),
    Etichetta<&F::Label_Colonne>("Numero di colonne", 8, 76, 200),
    Ctrl<&F::Edit_Colonne>(nullptr, 220, 72, 70, 21)
        .Al<&TEdit::OnChange, &F::CambiatoClick>()
        .Al<&TEdit::OnExit, &F::Edit_ContiExit>(),
    Etichetta<&F::Label_Righe>("Numero di righe per pagina", 8, 102, 200),
    Ctrl<&F::Edit_Righe>(nullptr, 220, 98, 70, 21)
        .Al<&TEdit::OnChange, &F::CambiatoClick>()
        .Al<&TEdit::OnExit, &F::Edit_ContiExit>(),
    Etichetta<&F::Label_SpazioSu>("Spazio iniziale", 8, 128, 200),
    Ctrl<&F::Edit_SpazioSu>(nullptr, 220, 124, 70, 21).Al<&TEdit::OnExit, &F::Edit_NumeroExit>(),
    Etichetta<&F::Label_SpazioSx>("Spazio a sinistra", 8, 154, 200),
    Ctrl<&F::Edit_SpazioSx>(nullptr, 220, 150, 70, 21).Al<&TEdit::OnExit, &F::Edit_NumeroExit>(),
    Etichetta<&F::Label_PassoX>("Larghezza (passo fra) etichette", 8, 180, 200),
    Ctrl<&F::Edit_PassoX>(nullptr, 220, 176, 70, 21).Al<&TEdit::OnExit, &F::Edit_MisuraExit>(),
    Ctrl<&F::Button_CalcolaX>("Calcola", 300, 174, 80, kH)
        .Suggerisce("Calcola la larghezza delle etichette")
        .Clic<&F::Button_CalcolaClick>(),
    Etichetta<&F::Label_PassoY>("Altezza (passo fra) etichette", 8, 206, 200),
    Ctrl<&F::Edit_PassoY>(nullptr, 220, 202, 70, 21).Al<&TEdit::OnExit, &F::Edit_MisuraExit>(),
    Ctrl<&F::Button_CalcolaY>("Calcola", 300, 200, 80, kH)
        .Suggerisce("Calcola l'altezza delle etichette")
        .Clic<&F::Button_CalcolaClick>(),
    Etichetta<&F::Label_Fattore>("Fattore di stampa (0)", 8, 232, 200),
    Ctrl<&F::Edit_Fattore>(nullptr, 220, 228, 70, 21).Al<&TEdit::OnExit, &F::Edit_NumeroExit>(),
    Ctrl<&F::RadioGroup_Allinea>(" Allineamento testo ", 480, 8, 150, 90).Con([](TRadioGroup& g) {
      // The order gives the stored number: AllineamentoDefault is the ItemIndex, 0 for left, 1 for
      // centred, 2 for right.
      for (const char* s : {"a sinistra", "centrato", "a destra"}) g.Items.Add(s);
    }),
    Ctrl<&F::GroupBox_MarginiCol>(" Margine sinistro etichette ", 8, 274, 620, 70),
    Ctrl<&F::StringGrid_MarginiCol>().Allinea(alClient).Con([](TStringGrid& g) {
      // Titles in row 0, the margins to type in row 1. The number of columns follows Edit_Colonne
      // and is set by MostraMargini.
      g.FixedCols = 0;
      g.FixedRows = 1;
      g.RowCount = 2;
      g.Options = g.Options | goEditing | goTabs;
    }),
    Ctrl<&F::GroupBox_MarginiRiga>(" Margine superiore etichette ", 640, 8, 140, 336),
    Ctrl<&F::StringGrid_MarginiRiga>().Allinea(alClient).Con([](TStringGrid& g) {
      // The mirror of the column margins: names in the fixed column 0, values in column 1, and as
      // many rows as Edit_Righe asks for.
      g.FixedCols = 1;
      g.FixedRows = 0;
      g.ColCount = 2;
      g.Options = g.Options | goEditing | goTabs;
    }),

    // "Immagini"
    Ctrl<&F::Immagine1>(" Immagine 1 ", 8, 8, 384, 84),
    Ctrl<&F::Immagine2>(" Immagine 2 ", 400, 8, 384, 84),
    Ctrl<&F::Immagine3>(" Immagine 3 ", 8, 100, 384, 84),
    Ctrl<&F::Immagine4>(" Immagine 4 ", 400, 100, 384, 84),
    Ctrl<&F::GruppoFoto>(" Foto ", 8, 192, 384, 84),
    Ctrl<&F::CheckBox_Stira>("Estendere le immagini o le foto su tutto lo spazio a disposizione", 8, 288, 480, 17),
    Ctrl<&F::CheckBox_Percorso>("Riporta percorso file", 8, 312, 300, 17),

    // "N. Copie"
    Etichetta<&F::Label_Spiega>("E' possibile specificare per ogni articolo il numero di copie di etichette da stampare",
                                8, 8, 600),
    Etichetta<&F::Label_ModoCopie>("", 8, 28, 600),
    Ctrl<&F::StringGrid_Copie>(nullptr, 8, 48, 770, 300).Con([](TStringGrid& g) {
      // Code, description and number of copies. goEditing is left out here and added by
      // CheckBox_ModificaClick, so the numbers cannot be typed over until "Modifica" is ticked.
      g.ColCount = 3;
      g.RowCount = 2;
      g.FixedCols = 0;
    }),
    Ctrl<&F::Button_Ricalcola>("Ricalcola N. copie", 8, 356, 130, kH).Clic<&F::Button_RicalcolaClick>(),
    Ctrl<&F::CheckBox_Modifica>("Modifica", 150, 360, 100, 17).Clic<&F::CheckBox_ModificaClick>(),
};

// The group of one picture, the same in each place; the photo's has no name.
using G = TGruppoImmagineEtic;
// Positions are relative to the group, so one table serves the four pictures and the photo. The
// photo gets the name box and the button too, and AggiornaVisibilita keeps them hidden.
constexpr RigaFinestra<G> kGruppoImmagine[] = {
    Ctrl<&G::Inserire>("Inserire", 8, 20, 80, 17),
    Ctrl<&G::LabelNome>("Nome", 96, 22, 36, 13),
    Ctrl<&G::Nome>(nullptr, 136, 18, 150, 21),
    Ctrl<&G::Sfoglia>("Sfoglia...", 292, 16, 84, 25),
    Ctrl<&G::LabelX1>("da X1", 8, 54, 40, 13),
    Ctrl<&G::X1>(nullptr, 50, 50, 46, 21),
    Ctrl<&G::LabelX2>("a X2", 104, 54, 32, 13),
    Ctrl<&G::X2>(nullptr, 138, 50, 46, 21),
    Ctrl<&G::LabelY1>("da Y1", 196, 54, 40, 13),
    Ctrl<&G::Y1>(nullptr, 238, 50, 46, 21),
    Ctrl<&G::LabelY2>("a Y2", 292, 54, 32, 13),
    Ctrl<&G::Y2>(nullptr, 326, 50, 46, 21),
};

// Intero and Reale write the numbers that LeggiI and LeggiR read back. A change of format on one
// side must be made on the other, or values would shift between showing and saving a layout.
std::string Intero(int n) { return FormattaInteroVuoto(n); }
std::string Reale(double x) { return FormattaNumero(11, true, x); }
// Written as "S" or blank, and read back with TestoSi in LeggiVoce.
std::string Flag(bool b) { return b ? "S" : ""; }
// A blank cell counts as 0, so clearing a cell is a valid way to reset it. The error flag is
// dropped: text that is no number gives whatever LeggiIntero returns for it, with no message from
// here.
int LeggiI(const std::string& t) {
  bool e = false;
  return LeggiIntero(TogliSpazi(t).empty() ? "0" : t, e);
}
// The 11 is the same format argument that Reale passes when writing, so a number is read under the
// rules it was shown with. Blank is 0, as in LeggiI.
double LeggiR(const std::string& t) {
  bool e = false;
  return LeggiNumero(TogliSpazi(t).empty() ? "0" : t, 11, e);
}

// Fills one grid row from a layout item. Column cCampo is left to the caller, because its content
// differs by grid: a field name that does not belong to the layout, or the text of a constant. A
// new member of RecParEtc2 has to be added both here and in LeggiVoce.
void ScriviVoce(TStringGrid& g, int r, const RecParEtc2& v) {
  g.Cells(cLung, r) = Intero(v.Lung1);
  g.Cells(cX, r) = Reale(v.x1);
  g.Cells(cY, r) = Reale(v.y1);
  g.Cells(cCar, r) = v.Cart1;
  g.Cells(cStile, r) = Intero(v.Styl1);
  g.Cells(cDim, r) = Intero(v.Size1);
  g.Cells(cColore, r) = Intero(v.Colr1);
  g.Cells(cAllinea, r) = Intero(v.Alln1);
  g.Cells(cDis, r) = Flag(v.DisParamOk);
  g.Cells(cH, r) = Reale(v.hCodBar);
  g.Cells(cXcb, r) = Reale(v.xCodBar);
  g.Cells(cYcb, r) = Reale(v.yCodBar);
  g.Cells(cScb, r) = Reale(v.sCodBar);
  g.Cells(cDiscb, r) = Flag(v.DisCodBarOk);
  g.Cells(cPre, r) = v.Prefisso;
  g.Cells(cSuf, r) = v.Suffisso;
}

// The reverse of ScriviVoce. It starts from a default record, so a member that has no column here
// goes back to its default whenever the layout is taken from the window.
RecParEtc2 LeggiVoce(const TStringGrid& g, int r) {
  RecParEtc2 v;
  v.Lung1 = LeggiI(g.Cells(cLung, r));
  v.x1 = LeggiR(g.Cells(cX, r));
  v.y1 = LeggiR(g.Cells(cY, r));
  // The font name is trimmed, while Prefisso and Suffisso below are taken as typed: a blank at the
  // end of a prefix may be what parts it from the value.
  v.Cart1 = TogliSpazi(g.Cells(cCar, r));
  v.Styl1 = LeggiI(g.Cells(cStile, r));
  v.Size1 = LeggiI(g.Cells(cDim, r));
  v.Colr1 = LeggiI(g.Cells(cColore, r));
  v.Alln1 = LeggiI(g.Cells(cAllinea, r));
  v.DisParamOk = TestoSi(g.Cells(cDis, r));
  v.hCodBar = LeggiR(g.Cells(cH, r));
  v.xCodBar = LeggiR(g.Cells(cXcb, r));
  v.yCodBar = LeggiR(g.Cells(cYcb, r));
  v.sCodBar = LeggiR(g.Cells(cScb, r));
  v.DisCodBarOk = TestoSi(g.Cells(cDiscb, r));
  v.Prefisso = g.Cells(cPre, r);
  v.Suffisso = g.Cells(cSuf, r);
  return v;
}

// Column widths as parts of the grid's width: the name takes what the others leave.
void LarghezzeColonne(TStringGrid& g) {
  // Takes 24 pixels off the grid's width and never works with less than 200, so a grid not yet
  // laid out still gets usable columns.
  const int w = std::max(200, g.Width - 24);
  auto parte = [w](int percento) { return w * percento / 100; };
  for (int c = 0; c < kColonne; ++c) g.ColWidths(c) = parte(7);
  g.ColWidths(cN) = parte(3);
  g.ColWidths(cCar) = g.ColWidths(cPre) = g.ColWidths(cSuf) = parte(26);
  g.ColWidths(cStile) = g.ColWidths(cDim) = parte(5);
  // The columns from "N." to "Colore" fill the width exactly, and the later ones are reached by
  // scrolling. With a grid 800 wide, w is 776: 23 for the number, four columns of 54, 201 for the
  // font, two of 38, which leaves 260 for the name.
  g.ColWidths(cCampo) = w - parte(3) - 4 * parte(7) - parte(26) - 2 * parte(5);
}

// Row 0 holds the titles, so item n sits in row n and in element n - 1 of the layout's arrays. The
// other loops of the form rely on this.
void PreparaGriglia(TStringGrid& g, int righe) {
  g.RowCount = righe + 1;
  for (int c = 0; c < kColonne; ++c) g.Cells(c, 0) = kTitoli[c];
  for (int r = 1; r <= righe; ++r) g.Cells(cN, r) = std::to_string(r);
}

bool GrigliaVoci(const F& f, const TStringGrid* g) {
  return g == &f.StringGrid_Campi || g == &f.StringGrid_Costanti || g == &f.StringGrid_Testata ||
         g == &f.StringGrid_Riga;
}

}  // namespace qoStEticWin

// Does what depends on neither archive nor layout: controls, titles, fixed names and event
// handlers. The window is not ready to show until Prepara has loaded a layout into it.
TFormStEtic::TFormStEtic() : TForm("TFormStEtic") {
  using namespace qoStEticWin;
  // Has to come first: it sets the number of columns of the grids and creates the pages that the
  // code below fills and connects.
  DisponiFinestra(*this, qoStEticWin::kFinestra, qoStEticWin::kControlli);
  PreparaGriglia(StringGrid_Campi, NUM_CAMPI_ETIC);
  PreparaGriglia(StringGrid_Costanti, NUM_VOCI_ETIC);
  PreparaGriglia(StringGrid_Testata, NUM_VOCI_ETIC);
  PreparaGriglia(StringGrid_Riga, NUM_VOCI_ETIC);
  StringGrid_Costanti.Cells(cCampo, 0) = "Testo";
  // The header and line names are the same for any archive, so they are written once. Those of
  // StringGrid_Campi depend on the archive and are written by Prepara.
  for (int n = 1; n <= NUM_VOCI_ETIC; ++n) {
    StringGrid_Testata.Cells(cCampo, n) = NomeCampoTestataEtic(n);
    StringGrid_Riga.Cells(cCampo, n) = NomeCampoRigaEtic(n);
  }
  for (int k = 1; k <= kRigheImmagini; ++k) {
    Immagine(k).Inserire.OnClick = [this](TObject*) { AggiornaVisibilita(); };  // no change to save
    // Goes through Evento rather than a plain call because Button_SfogliaClick finds the picture
    // by comparing the sender with the button of each group.
    Immagine(k).Sfoglia.OnClick = Evento(this, &TFormStEtic::Button_SfogliaClick);
  }
  StringGrid_Copie.Cells(0, 0) = "Cod. Articolo";
  StringGrid_Copie.Cells(1, 0) = "Descrizione";
  StringGrid_Copie.Cells(2, 0) = "N.copie";
  for (TStringGrid* g : {&StringGrid_Campi, &StringGrid_Costanti, &StringGrid_Testata, &StringGrid_Riga}) {
    g->OnSelectCell = [this](TObject* s, int c, int r, bool& p) { GrigliaSelectCell(s, c, r, p); };
    g->OnKeyDown = [this](TObject* s, uint16_t& k, TShiftState sh) { GrigliaKeyDown(s, k, sh); };
    g->OnDblClick = [this, g](TObject*) {
      // Up to column Y a double click stays with the cell editor; from "Carattere" on it opens the
      // font dialog for the row.
      if (g->Col > cY) Button_CarattereClick(nullptr);
    };
  }
  // Showing a page, by the user or by the code, is what marks the layout changed.
  for (int i = 0; i < PageControl1.PageCount(); ++i)
    PageControl1.Pages(i)->OnShow = [this](TObject* s) { PageControl1Change(s); };
  OnShow = [this](TObject*) { ApplicaColoriFinestra(*this, nullptr, &Panel1); };
}

// Must be called once between construction and ShowModal. Archivio and ModoDocumento are set at
// the start because MostraParametriEtichette reads both, and the visibility of the document
// buttons is settled here because PrendiParametriEtichette ignores a copies rule whose button is
// hidden.
void TFormStEtic::Prepara(RecArchivio* archivio, bool stampa, bool documento, bool testata) {
  Archivio = archivio;
  ModoStampa = stampa;
  ModoDocumento = documento;
  // Opened to edit, the layout counts as changed from the start and is written when taken. Opened
  // to print, it is written only after something has raised the flag.
  Cambiato = !stampa;
  Guida = documento ? "anagrafica\\stampa_etichette_dettagli_doc.html" : "anagrafica\\stampa_etichette.html";
  RadioButton_Quantita.Visible = documento;
  RadioButton_Colli.Visible = documento;
  // Goes through all the rows, not just the archive's fields, so that those past Arita are blank.
  for (int n = 1; n <= NUM_CAMPI_ETIC; ++n)
    StringGrid_Campi.Cells(qoStEticWin::cCampo, n) = archivio && n <= archivio->Arita ? LeggiNomeCampo(archivio, n) : "";
  // The archive's own layout is used when it has a name and its file exists; otherwise the general
  // one, "Articoli" for an item archive and "Clienti" for the rest. The fallback name reaches the
  // archive's data only if the layout is saved later.
  NomeLayout = archivio ? archivio->DAT.NomeFEtichette : "";
  if (TestoVuoto(NomeLayout) || !FileExists(PercorsoParametriEtichette(NomeLayout)))
    NomeLayout = archivio && archivio->TipoArc7 == AArticoli78 ? "Articoli" : "Clienti";
  MostraParametriEtichette(NomeLayout);
  Button_Stampa.Visible = stampa;
  CheckBox_Chiudi.Visible = stampa;
  TabSheet_Copie.TabVisible = documento;
  TabSheet_Riga.TabVisible = documento;
  // Header data needs both conditions: a document print, and a caller that asked for the header
  // page.
  TabSheet_Testata.TabVisible = documento && testata;
  GroupBox_File.Caption = " File parametri etichette " + (archivio ? TrovaNomeTipo(archivio->TipoArc7) : "") + " ";
  // Comes after the layout is loaded, since the numbers follow its copies rule. With "Modifica"
  // ticked the grid holds typed numbers, which a refill would wipe out.
  if (documento && !CheckBox_Modifica.Checked) RiempiCopie();
  Button_Incolla.Enabled = !TestoVuoto(AppuntiEtichette);
  Button_Ricalcola.Visible = false;
  for (TStringGrid* g : {&StringGrid_Campi, &StringGrid_Costanti, &StringGrid_Testata, &StringGrid_Riga})
    qoStEticWin::LarghezzeColonne(*g);
  // Code 12%, copies 24%, and the description takes the rest, so no pixel is lost to rounding.
  // With a grid 770 wide, wc is 746: 89, 179 and 746 - 268 = 478.
  const int wc = std::max(200, StringGrid_Copie.Width - 24);
  StringGrid_Copie.ColWidths(0) = wc * 12 / 100;
  StringGrid_Copie.ColWidths(2) = wc * 24 / 100;
  StringGrid_Copie.ColWidths(1) = wc - wc * 36 / 100;
  PageControl1.ActivePage = &TabSheet_Stampa;
  // Called directly so that the row buttons start hidden even if setting ActivePage raises no
  // OnShow.
  PageControl1Change(nullptr);
  AggiornaVisibilita();
}

// Loads a layout into ParametriEtichette and copies it to the controls; PrendiParametriEtichette
// is the way back. The file read is nome, but the caption shows NomeLayout, the name used for
// saving. The two differ on import, where another file's content is shown under this archive's own
// name.
void TFormStEtic::MostraParametriEtichette(const std::string& nome) {
  using namespace qoStEticWin;
  CaricaParametriEtichette(nome);
  const RecParametriEtichette& p = ParametriEtichette;
  // The rows are about to be rewritten, so the chosen one is forgotten and the row buttons do
  // nothing until a cell is selected again.
  GrigliaAttiva = nullptr;
  RigaAttiva = 0;
  Label_NomeFile.Caption = NomeLayout;
  // Filling Edit_Copie, Edit_Colonne and other boxes can fire CambiatoClick, which raises
  // Cambiato. The value kept here is put back at the end.
  const bool cambiato = Cambiato;
  ComboBox_Campo.Items.Clear();
  const int campi = Archivio ? Archivio->Arita : 0;
  for (int n = 1; n <= campi; ++n)
    ComboBox_Campo.Items.Add(FormattaInteroZero(n) + "  " + LeggiNomeCampo(Archivio, n));
  // List index and field number differ by one: field 3 is index 2. A field the archive does not
  // have gives -1, no choice, which PrendiParametriEtichette stores as 0.
  ComboBox_Campo.ItemIndex = p.CampoCopie >= 1 && p.CampoCopie <= campi ? p.CampoCopie - 1 : -1;
  Edit_Copie.Text = Intero(p.CopieEsatte);
  // ModoCopie is 0 for an exact number, 1 for a field of the archive, 2 for the quantity and 3 for
  // the packages of the document. Outside document mode the last two have no visible button, so 2
  // and 3 are shown as 1, and 1 is what gets taken back.
  if (p.ModoCopie < 1)
    RadioButton_Esatte.Checked = true;
  else if (p.ModoCopie == 1 || !ModoDocumento)
    RadioButton_Campo.Checked = true;
  else if (p.ModoCopie == 2)
    RadioButton_Quantita.Checked = true;
  else
    RadioButton_Colli.Checked = true;
  CheckBox_Ean.Checked = p.StampaEanOk;
  (p.EanCostanteOk ? RadioButton_EanTesto : RadioButton_EanCampo).Checked = true;
  Edit_CampoEan.Text = Intero(p.CampoEan);
  Edit_TestoEan.Text = p.TestoEan;
  Edit_EanSx.Text = Intero(p.EanSinistra);
  Edit_EanSu.Text = Intero(p.EanAlto);
  Edit_EanH.Text = Intero(p.EanAltezzaCodice);
  CheckBox_CifreEan.Checked = p.CifreEanOk;
  Edit_Modulo.Text = qoStEticWin::Reale(p.ModuloNominale);
  Edit_Riduzione.Text = Intero(p.PercRiduzione);
  Edit_MaxCar.Text = Intero(p.MaxCaratteriCodice);
  Edit_Larghezza.Text = qoStEticWin::Reale(p.LarghezzaUtile);
  Edit_Altezza.Text = qoStEticWin::Reale(p.AltezzaUtile);
  Edit_Colonne.Text = Intero(p.NumColonne);
  Edit_Righe.Text = Intero(p.NumRighe);
  Edit_SpazioSu.Text = qoStEticWin::Reale(p.SpazioInizialeFoglio);
  Edit_SpazioSx.Text = qoStEticWin::Reale(p.SpazioSinistraFoglio);
  Edit_PassoX.Text = qoStEticWin::Reale(p.PassoX);
  Edit_PassoY.Text = qoStEticWin::Reale(p.PassoY);
  Edit_Fattore.Text = qoStEticWin::Reale(p.FattoreStampa);
  // Kept within the three choices of the group, so a number out of range in the file still selects
  // one.
  RadioGroup_Allinea.ItemIndex = std::clamp(p.AllineamentoDefault, 0, 2);
  for (int n = 1; n <= NUM_CAMPI_ETIC; ++n) ScriviVoce(StringGrid_Campi, n, p.CampiArchivioEtic[n - 1]);
  for (int n = 1; n <= NUM_VOCI_ETIC; ++n) {
    ScriviVoce(StringGrid_Costanti, n, p.CostantiEtic[n - 1]);
    StringGrid_Costanti.Cells(cCampo, n) = p.TestiCostantiEtic[n - 1];
    ScriviVoce(StringGrid_Testata, n, p.CampiTestataEtic[n - 1]);
    ScriviVoce(StringGrid_Riga, n, p.CampiRigaEtic[n - 1]);
  }
  CheckBox_NomiTestata.Checked = p.NomiTestataOk;
  CheckBox_NomiRiga.Checked = p.NomiRigaOk;
  for (int k = 1; k <= kRigheImmagini; ++k) {
    // The layout keeps the photo in a record of its own, without a name. Wrapping it in a
    // RecImmagineEtic with an empty name lets the rest of the loop treat the five groups alike.
    const bool foto = k == kRigheImmagini;
    const RecImmagineEtic im = foto ? RecImmagineEtic{p.FotoEtic.Inserire, "", p.FotoEtic.x1, p.FotoEtic.x2,
                                                      p.FotoEtic.y1, p.FotoEtic.y2}
                                    : p.ImmaginiEtic[static_cast<size_t>(k - 1)];
    TGruppoImmagineEtic& g = Immagine(k);
    g.Inserire.Checked = im.Inserire;
    g.Nome.Text = im.Nome;
    g.X1.Text = Intero(im.x1);
    g.X2.Text = Intero(im.x2);
    g.Y1.Text = Intero(im.y1);
    g.Y2.Text = Intero(im.y2);
  }
  CheckBox_Stira.Checked = p.StiraImmaginiOk;
  // Has to follow the filling of Edit_Colonne and Edit_Righe, because the number of margins is
  // read from those boxes and not from the layout.
  MostraMargini();
  Cambiato = cambiato;  // filling the controls is no change of the user's
}

// Redraws the two margin grids from ParametriEtichette, sized by the counts now in the boxes. It
// overwrites the cells, so margins typed but not yet stored must be saved by the caller first, as
// Edit_ContiExit does.
void TFormStEtic::MostraMargini() {
  const RecParametriEtichette& p = ParametriEtichette;
  // At least 1, because the grid keeps a column even with no count typed, and at most
  // NUM_MARGINI_ETIC, the limit of the margins the layout holds. Typing 0 gives one column in a
  // group that is then hidden below.
  const int colonne = std::clamp(LeggiInteroOZero(Edit_Colonne.Text), 1, NUM_MARGINI_ETIC);
  const int righe = std::clamp(LeggiInteroOZero(Edit_Righe.Text), 1, NUM_MARGINI_ETIC);
  StringGrid_MarginiCol.ColCount = colonne;
  // Scrolls back to the start, as the column that was leftmost may no longer exist after the count
  // went down.
  StringGrid_MarginiCol.LeftCol = 0;
  for (int c = 0; c < colonne; ++c) {
    StringGrid_MarginiCol.Cells(c, 0) = "col." + std::to_string(c + 1);
    StringGrid_MarginiCol.Cells(c, 1) = FormattaInteroVuoto(p.MarginiColonna[static_cast<size_t>(c)]);
  }
  StringGrid_MarginiRiga.RowCount = righe;
  StringGrid_MarginiRiga.TopRow = 0;
  for (int r = 0; r < righe; ++r) {
    StringGrid_MarginiRiga.Cells(0, r) = "riga " + std::to_string(r + 1);
    StringGrid_MarginiRiga.Cells(1, r) = FormattaInteroVuoto(p.MarginiRiga[static_cast<size_t>(r)]);
  }
  GroupBox_MarginiCol.Visible = LeggiInteroOZero(Edit_Colonne.Text) > 0;
  GroupBox_MarginiRiga.Visible = LeggiInteroOZero(Edit_Righe.Text) > 0;
}

// Takes the controls into ParametriEtichette, which is what the print reads, so preview, print and
// save all begin here. The file is written only when Cambiato is set, but the layout in memory is
// replaced in any case. Cambiato is not cleared, so a later print writes the file again.
void TFormStEtic::PrendiParametriEtichette() {
  using namespace qoStEticWin;
  RecParametriEtichette& p = ParametriEtichette;
  p.CopieEsatte = LeggiI(Edit_Copie.Text);
  // Turns the list index back into a field number, with 0 for no choice.
  p.CampoCopie = ComboBox_Campo.ItemIndex >= 0 ? ComboBox_Campo.ItemIndex + 1 : 0;
  // The document rules count only while their buttons are visible. Otherwise the choice is between
  // exact number and field, so a window opened without a document cannot store 2 or 3.
  if (RadioButton_Colli.Visible && RadioButton_Colli.Checked)
    p.ModoCopie = 3;
  else if (RadioButton_Quantita.Visible && RadioButton_Quantita.Checked)
    p.ModoCopie = 2;
  else
    p.ModoCopie = RadioButton_Esatte.Checked ? 0 : 1;
  p.StampaEanOk = CheckBox_Ean.Checked;
  p.EanCostanteOk = RadioButton_EanTesto.Checked;
  p.CampoEan = LeggiI(Edit_CampoEan.Text);
  p.TestoEan = Edit_TestoEan.Text;
  p.EanSinistra = LeggiI(Edit_EanSx.Text);
  p.EanAlto = LeggiI(Edit_EanSu.Text);
  p.EanAltezzaCodice = LeggiI(Edit_EanH.Text);
  p.CifreEanOk = CheckBox_CifreEan.Checked;
  p.ModuloNominale = LeggiR(Edit_Modulo.Text);
  p.PercRiduzione = LeggiI(Edit_Riduzione.Text);
  p.MaxCaratteriCodice = LeggiI(Edit_MaxCar.Text);
  p.LarghezzaUtile = LeggiR(Edit_Larghezza.Text);
  p.AltezzaUtile = LeggiR(Edit_Altezza.Text);
  p.NumColonne = LeggiI(Edit_Colonne.Text);
  p.NumRighe = LeggiI(Edit_Righe.Text);
  p.SpazioInizialeFoglio = LeggiR(Edit_SpazioSu.Text);
  p.SpazioSinistraFoglio = LeggiR(Edit_SpazioSx.Text);
  p.PassoX = LeggiR(Edit_PassoX.Text);
  p.PassoY = LeggiR(Edit_PassoY.Text);
  p.FattoreStampa = LeggiR(Edit_Fattore.Text);
  // No choice in the group gives ItemIndex -1, stored as 0, to the left.
  p.AllineamentoDefault = std::max(0, static_cast<int>(RadioGroup_Allinea.ItemIndex));
  for (int n = 1; n <= NUM_CAMPI_ETIC; ++n) p.CampiArchivioEtic[n - 1] = LeggiVoce(StringGrid_Campi, n);
  for (int n = 1; n <= NUM_VOCI_ETIC; ++n) {
    p.CostantiEtic[n - 1] = LeggiVoce(StringGrid_Costanti, n);
    // Column cCampo is read back for the constants alone, as their text is part of the layout; in
    // the other three grids it is just the name of the field.
    p.TestiCostantiEtic[n - 1] = StringGrid_Costanti.Cells(cCampo, n);
    p.CampiTestataEtic[n - 1] = LeggiVoce(StringGrid_Testata, n);
    p.CampiRigaEtic[n - 1] = LeggiVoce(StringGrid_Riga, n);
  }
  p.NomiTestataOk = CheckBox_NomiTestata.Checked;
  p.NomiRigaOk = CheckBox_NomiRiga.Checked;
  for (int k = 1; k <= qoStEticWin::kRigheImmagini; ++k) {
    const TGruppoImmagineEtic& g = Immagine(k);
    // Foto tells which record the group belongs to. The values are given by position, both X
    // before both Y, so they have to follow the order of the members in the two records.
    if (g.Foto)
      p.FotoEtic = {g.Inserire.Checked, LeggiI(g.X1.Text), LeggiI(g.X2.Text), LeggiI(g.Y1.Text), LeggiI(g.Y2.Text)};
    else
      p.ImmaginiEtic[static_cast<size_t>(k - 1)] = {g.Inserire.Checked, TogliSpazi(g.Nome.Text), LeggiI(g.X1.Text),
                                                    LeggiI(g.X2.Text), LeggiI(g.Y1.Text), LeggiI(g.Y2.Text)};
  }
  p.StiraImmaginiOk = CheckBox_Stira.Checked;
  // Only the margins on show are stored. Going from 5 columns to 3 leaves margins 4 and 5 in
  // memory, and they come back if the count is raised again.
  for (int c = 0; c < StringGrid_MarginiCol.ColCount; ++c)
    p.MarginiColonna[static_cast<size_t>(c)] = LeggiI(StringGrid_MarginiCol.Cells(c, 1));
  for (int r = 0; r < StringGrid_MarginiRiga.RowCount; ++r)
    p.MarginiRiga[static_cast<size_t>(r)] = LeggiI(StringGrid_MarginiRiga.Cells(1, r));
  if (Cambiato) {
    SalvaParametriEtichette(NomeLayout);
    if (Archivio) {
      // Ties the archive to the layout just written, so Prepara finds it at the next opening. This
      // is also what makes a choice made with "Cambia ..." last.
      Archivio->DAT.NomeFEtichette = NomeLayout;
      SaveDatiArch(Archivio);
    }
  }
  // Runs after the save on purpose of order: the file gets the values as they stand in the window,
  // and what this call alters concerns the layout in memory used by the print.
  ConvertiAllineamentoDefault();
}

// Changes what is visible and touches no value. A hidden box keeps its text, and
// PrendiParametriEtichette still reads the coordinates of a picture that is not to be inserted, so
// ticking "Inserire" again brings them back.
void TFormStEtic::AggiornaVisibilita() {
  Edit_Copie.Visible = RadioButton_Esatte.Checked;
  ComboBox_Campo.Visible = RadioButton_Campo.Checked;
  Label_Usate.Visible = CheckBox_Parziale.Checked;
  Edit_Usate.Visible = CheckBox_Parziale.Checked;
  GroupBox_MarginiCol.Visible = LeggiInteroOZero(Edit_Colonne.Text) > 0;
  GroupBox_MarginiRiga.Visible = LeggiInteroOZero(Edit_Righe.Text) > 0;
  // A picture's name, coordinates and button only while it is to be inserted.
  for (int k = 1; k <= qoStEticWin::kRigheImmagini; ++k) {
    TGruppoImmagineEtic& g = Immagine(k);
    const bool si = g.Inserire.Checked;
    for (TControl* c : std::initializer_list<TControl*>{&g.LabelX1, &g.X1, &g.LabelX2, &g.X2, &g.LabelY1, &g.Y1,
                                                        &g.LabelY2, &g.Y2})
      c->Visible = si;
    // The photo has coordinates but no file to name, so these three stay hidden for it even when
    // it is inserted.
    for (TControl* c : std::initializer_list<TControl*>{&g.LabelNome, &g.Nome, &g.Sfoglia}) c->Visible = si && !g.Foto;
  }
}

// Numbers run from 1 to 5, with 5 for the photo. A number outside is brought to the nearest end,
// so 0 gives the first picture and 9 the photo, and the reference is valid for any k.
TGruppoImmagineEtic& TFormStEtic::Immagine(int k) {
  TGruppoImmagineEtic* g[] = {&Immagine1, &Immagine2, &Immagine3, &Immagine4, &GruppoFoto};
  return *g[std::clamp(k, 1, 5) - 1];
}

// Places its own controls, so the form's table has to give just the caption and position of the
// group. Foto is fixed here and later decides which record the group is saved to.
TGruppoImmagineEtic::TGruppoImmagineEtic(TWinControl* parent, bool foto) : TGroupBox(parent), Foto(foto) {
  DisponiControlli(*this, qoStEticWin::kGruppoImmagine);
}

// Recomputes the grid by the copies rule and replaces whatever numbers were typed in it.
void TFormStEtic::RiempiCopie() {
  const std::vector<RigaCopieEtic> righe = CalcolaCopieRighe();
  // One row for the titles plus one per line, with a minimum of 2 so the grid keeps a row below
  // its titles. Three lines give 4 rows; a document without items gives one blank row.
  StringGrid_Copie.RowCount = std::clamp(static_cast<int>(righe.size()) + 1, 2, 999999);
  for (int r = 1; r < StringGrid_Copie.RowCount; ++r) {
    // True when row r has a line behind it. The blank row of an empty document has none, and is
    // cleared instead of reading past the end of righe.
    const bool c = static_cast<size_t>(r - 1) < righe.size();
    StringGrid_Copie.SetRowCells(r, c ? std::vector<std::string>{righe[r - 1].Codice, righe[r - 1].Descrizione,
                                                                  righe[r - 1].Copie}
                                      : std::vector<std::string>{"", "", ""});
  }
}

namespace qoStEticWin {
// The choices of the window that the print reads besides the layout.
void OpzioniDaFinestra(TFormStEtic& f) {
  // OpzioniEtichette is global and keeps the values of the previous print, so a choice added to
  // the record must be set here too, or an old value would be used.
  RecOpzioniEtichette& o = OpzioniEtichette;
  o.Archivio = f.Archivio;
  o.ModoDocumento = f.ModoDocumento;
  o.PrimoFoglioParziale = f.CheckBox_Parziale.Checked;
  o.EtichetteUsate = LeggiInteroOZero(f.Edit_Usate.Text);
  o.EvidenziaDati = f.CheckBox_Dati.Checked;
  o.EvidenziaTaglio = f.CheckBox_Taglio.Checked;
  o.EvidenziaPagina = f.CheckBox_Pagina.Checked;
  o.AncheInStampa = f.CheckBox_AncheStampa.Checked;
  o.PausaFogli = f.CheckBox_Pausa.Checked;
  o.FogliPausa = LeggiInteroOZero(f.Edit_Fogli.Text);
  o.TroncaDati = f.CheckBox_Tronca.Checked;
  // Typed numbers count only for a document and only with "Modifica" ticked; otherwise the print
  // works out the copies by the rule.
  o.ModificaCopie = f.ModoDocumento && f.CheckBox_Modifica.Checked;
  // Emptied first, or the numbers of an earlier print would stay in front. Entry 0 then matches
  // grid row 1, and the order of the rows must remain that of CalcolaCopieRighe.
  o.CopieGriglia.clear();
  for (int r = 1; r < f.StringGrid_Copie.RowCount; ++r) o.CopieGriglia.push_back(f.StringGrid_Copie.Cells(2, r));
}
}  // namespace qoStEticWin

// The layout and the window's options must both be taken before the run, which reads them from the
// globals. The preview opens even when the run failed, with a title saying the sheet is
// incomplete.
void TFormStEtic::Button_AnteprimaClick(TObject*) {
  PrendiParametriEtichette();
  qoStEticWin::OpzioniDaFinestra(*this);
  const bool completa = EseguiStampaEtichette(true);
  // Read after the run because the run sets the scales and the offset. The preview window receives
  // the same ones the drawing used, together with the sheet spaces.
  const RecStatoEtichette& s = StatoEtichette;
  MostraAnteprimaImmagine(false, completa ? "" : "Anteprima di Stampa - foglio incompleto", s.ScalaX, s.ScalaY,
                          ParametriEtichette.SpazioSinistraFoglio, ParametriEtichette.SpazioInizialeFoglio, s.Offset);
}

void TFormStEtic::Button_StampaClick(TObject*) {
  PrendiParametriEtichette();
  qoStEticWin::OpzioniDaFinestra(*this);
  EseguiStampaEtichette(false);
  // CheckBox_Chiudi starts ticked and can be changed by a loaded configuration. Unticked, the
  // window stays open for another print with the same settings.
  if (CheckBox_Chiudi.Checked) ModalResult = mrOk;
}

void TFormStEtic::Button_SalvaClick(TObject*) {
  // Saving is what the button is for: it writes whatever was changed, tracked or not.
  Cambiato = true;
  PrendiParametriEtichette();
  // Opened to edit, saving ends the work and closes the window. Opened to print, it stays open,
  // since the print may still follow.
  if (!ModoStampa) ModalResult = mrOk;
}

void TFormStEtic::Button_ImportaClick(TObject*) {
  const bool articoli = Archivio && Archivio->TipoArc7 == AArticoli78;
  if (!ChiediNomeFile("Etichette da copiare", "Copia", "", Cartelle.CartellaArchivi, "etc", "",
                      articoli ? "A" : "C", false))
    return;
  // Copies the content of another layout without touching NomeLayout, so a later save writes it to
  // this archive's file and leaves the source as it was.
  MostraParametriEtichette(SceltaFile.NomeFileScelto);
  Label_NomeFile.Caption = NomeLayout;
}

void TFormStEtic::Button_CambiaClick(TObject*) {
  const bool articoli = Archivio && Archivio->TipoArc7 == AArticoli78;
  if (!ChiediNomeFile(GroupBox_File.Caption, "", NomeLayout, Cartelle.CartellaArchivi, "etc", "",
                      articoli ? "A" : "C", false))
    return;
  // Unlike the import, this changes the file the window works on. The name is set before the
  // layout is shown because MostraParametriEtichette takes the caption from NomeLayout.
  NomeLayout = EstraiNomeBase(SceltaFile.NomeFileScelto);
  MostraParametriEtichette(NomeLayout);
  // Without the flag PrendiParametriEtichette would not store the new name in the archive's data,
  // and the choice would be lost with the window.
  Cambiato = true;
}

void TFormStEtic::Button_CalcolatriceClick(TObject*) { MostraCalcolatrice("", false); }
void TFormStEtic::Button_HelpClick(TObject*) { ApriGuida(Guida); }

// Works on the row recorded by GrigliaSelectCell. The cells are written only if the dialog is
// confirmed, and the four of them together, so the font, style, size and colour of a row stay
// consistent.
void TFormStEtic::Button_CarattereClick(TObject*) {
  using namespace qoStEticWin;
  if (!GrigliaAttiva || RigaAttiva < 1) return;
  TStringGrid& g = *GrigliaAttiva;
  const int r = RigaAttiva;
  TFontDialog d;
  // A row with no font name opens the dialog with its own defaults, instead of a size and colour
  // read from blank cells.
  if (!TestoVuoto(g.Cells(cCar, r))) {
    d.Font.Name = TogliSpazi(g.Cells(cCar, r));
    const int s = LeggiInteroOZero(g.Cells(cStile, r));
    // Style codes: 1 bold, 2 italic, 3 both, 4 underlined, anything else plain.
    d.Font.Style = s == 1 ? fsBold : s == 2 ? fsItalic : s == 3 ? (fsBold | fsItalic) : s == 4 ? fsUnderline : 0;
    // Limits what the dialog starts from: a blank size reads as 0 and becomes 6, while 100 becomes
    // 72.
    d.Font.Size = std::clamp(LeggiInteroOZero(g.Cells(cDim, r)), 6, 72);
    d.Font.Color = static_cast<TColor>(LeggiInteroOZero(g.Cells(cColore, r)));
  }
  if (!d.Execute()) return;
  g.Cells(cCar, r) = d.Font.Name;
  // Bold adds 1 and italic 2, so both give 3. Underline has a single code and wins over the
  // others: bold and underlined is stored as 4, and opens again as underlined alone.
  g.Cells(cStile, r) = std::to_string(d.Font.Underline() ? 4 : (d.Font.Bold() ? 1 : 0) + (d.Font.Italic() ? 2 : 0));
  g.Cells(cDim, r) = std::to_string(d.Font.Size);
  // Widened to 64 bits before the limits are applied, so a colour value below 0 becomes 0 and one
  // above the top becomes the top, whatever the width of TColor.
  g.Cells(cColore, r) = std::to_string(std::clamp(static_cast<int64_t>(d.Font.Color), int64_t{0}, int64_t{16777216}));
}

void TFormStEtic::Button_AllineaClick(TObject*) {
  using namespace qoStEticWin;
  if (!GrigliaAttiva || RigaAttiva < 1) return;
  int codice = LeggiInteroOZero(GrigliaAttiva->Cells(cAllinea, RigaAttiva));
  // The chooser receives the row's present code and changes it in place; the cell is rewritten
  // only when it returns true.
  if (ScegliAllineamento(codice, false, true)) GrigliaAttiva->Cells(cAllinea, RigaAttiva) = std::to_string(codice);
}

void TFormStEtic::Button_CancellaClick(TObject*) {
  using namespace qoStEticWin;
  if (!GrigliaAttiva || RigaAttiva < 1) return;
  // In the constants grid column cCampo is the text the user typed, so it is cleared as well. In
  // the others it is the field's name, which must stay.
  const int primo = GrigliaAttiva == &StringGrid_Costanti ? cCampo : cLung;
  for (int c = primo; c < kColonne; ++c) GrigliaAttiva->Cells(c, RigaAttiva) = "";
}

// Puts the cells from cCampo to cSuf one after the other in AppuntiEtichette. The name or text is
// included whatever the grid, so that the paste can count on the same fields in the same order.
void TFormStEtic::Button_CopiaClick(TObject*) {
  using namespace qoStEticWin;
  if (!GrigliaAttiva || RigaAttiva < 1 || RigaAttiva >= 240) return;
  AppuntiEtichette.clear();
  for (int c = cCampo; c < kColonne; ++c) {
    std::string t = GrigliaAttiva->Cells(c, RigaAttiva);
    // A bar inside a cell is turned into a blank before the cells are joined: a prefix typed as
    // A|B is pasted as A B.
    std::replace(t.begin(), t.end(), '|', ' ');
    AppuntiEtichette += FormattaCampoTesto(t);
  }
  Button_Incolla.Enabled = true;
}

void TFormStEtic::Button_IncollaClick(TObject*) {
  using namespace qoStEticWin;
  if (!GrigliaAttiva || RigaAttiva < 1) return;
  // Works on a copy, because EstraiCampo takes the first field off the text it is given. The
  // original stays whole and the same row can be pasted several times.
  std::string t = AppuntiEtichette;
  if (GrigliaAttiva != &StringGrid_Costanti) EstraiCampo(t);  // the name stays the row's own
  // Pasting into the constants starts one column earlier and uses the copied name as text, so a
  // row copied from a field brings that field's name along as the constant.
  const int primo = GrigliaAttiva == &StringGrid_Costanti ? cCampo : cLung;
  for (int c = primo; c < kColonne; ++c) GrigliaAttiva->Cells(c, RigaAttiva) = EstraiCampo(t);
}

// Works out the pitch of the labels, assuming the same space on both sides of the sheet: a width
// of 210 with a space of 6 and 3 columns gives (210 - 12) / 3 = 66. A count of 0 gives a pitch of
// 0 instead of a division by zero.
void TFormStEtic::CalcolaPassoEtichette(bool larghezza) {
  TEdit& misura = larghezza ? Edit_Larghezza : Edit_Altezza;
  TEdit& spazio = larghezza ? Edit_SpazioSx : Edit_SpazioSu;
  TEdit& conto = larghezza ? Edit_Colonne : Edit_Righe;
  const double m = LeggiNumeroAvvisa(misura.Text, 11), s = LeggiNumeroAvvisa(spazio.Text, 11);
  const double n = LeggiNumeroAvvisa(conto.Text, 0);
  const double passo = n != 0 ? (m - 2 * s) / n : 0;
  (larghezza ? Edit_PassoX : Edit_PassoY).Text = FormattaNumero(11, true, passo);
}

void TFormStEtic::Button_CalcolaClick(TObject* sender) { CalcolaPassoEtichette(sender == &Button_CalcolaX); }

// The cast relies on kControlli wiring this handler to edit boxes only; another kind of control
// must not use it.
void TFormStEtic::Edit_NumeroExit(TObject* sender) {
  TEdit& e = *static_cast<TEdit*>(sender);
  e.Text = RiformattaNumero(e.Text, 11, true);
}

void TFormStEtic::Edit_MisuraExit(TObject* sender) {
  Edit_NumeroExit(sender);
  // A pitch left at 0 takes the page divided among the labels.
  auto completa = [](TEdit& passo, const TEdit& misura, const TEdit& conto) {
    const double m = LeggiNumeroOZero(misura.Text, 11);
    const int n = LeggiInteroOZero(conto.Text);
    // Fills a pitch that is 0 and leaves a typed one alone. Unlike CalcolaPassoEtichette it does
    // not take off the sheet spaces: 210 over 3 columns gives 70. The tests on m and n keep out
    // blank boxes and a division by zero.
    if (LeggiNumeroOZero(passo.Text, 11) == 0 && m > 0 && n > 0) passo.Text = FormattaNumero(11, true, m / n);
  };
  completa(Edit_PassoX, Edit_Larghezza, Edit_Colonne);
  completa(Edit_PassoY, Edit_Altezza, Edit_Righe);
}

void TFormStEtic::Edit_ContiExit(TObject*) {
  // The margins shown so far go back first, so a new count keeps them.
  RecParametriEtichette& p = ParametriEtichette;
  // The grid still has its old number of columns here, because MostraMargini has not run yet.
  // Going from 3 columns to 5, the three margins on show are stored and the grid is then rebuilt
  // with five, the last two as the layout in memory has them.
  for (int c = 0; c < StringGrid_MarginiCol.ColCount; ++c)
    p.MarginiColonna[static_cast<size_t>(c)] = LeggiInteroOZero(StringGrid_MarginiCol.Cells(c, 1));
  for (int r = 0; r < StringGrid_MarginiRiga.RowCount; ++r)
    p.MarginiRiga[static_cast<size_t>(r)] = LeggiInteroOZero(StringGrid_MarginiRiga.Cells(1, r));
  MostraMargini();
}

void TFormStEtic::CambiatoClick(TObject*) {
  Cambiato = true;
  AggiornaVisibilita();
}

void TFormStEtic::VisibilitaClick(TObject*) {
  Cambiato = true;
  AggiornaVisibilita();
}

// Also runs from the OnShow of the pages. It shows the row buttons on the four grid pages and
// brings the text of the copies page up to date.
void TFormStEtic::PageControl1Change(TObject*) {
  TTabSheet* p = PageControl1.ActivePage;
  const bool griglia = p == &TabSheet_Campi || p == &TabSheet_Costanti || p == &TabSheet_Testata || p == &TabSheet_Riga;
  // Grid cells have no change event of their own here, so opening a grid page counts as a change.
  // The row buttons rely on it and do not raise the flag themselves.
  if (griglia) Cambiato = true;
  for (TButton* b : {&Button_Carattere, &Button_Cancella, &Button_Copia, &Button_Incolla, &Button_Allinea}) {
    b->Visible = griglia && Cambiato;
    if (b != &Button_Incolla) b->Enabled = GrigliaAttiva != nullptr;
  }
  Button_Incolla.Enabled = GrigliaAttiva != nullptr && !TestoVuoto(AppuntiEtichette);
  // A row chosen on one page must not be altered from another. The row handlers return at once
  // while this is null, until a cell of the new page is selected.
  GrigliaAttiva = nullptr;
  if (p == &TabSheet_Copie) {
    // Tests the rules in the same order as PrendiParametriEtichette, visible document buttons
    // first, so the text names the rule that will be stored.
    if (RadioButton_Colli.Visible && RadioButton_Colli.Checked)
      Label_ModoCopie.Caption = "N. copie etichette pari al \"N. colli\" del documento";
    else if (RadioButton_Quantita.Visible && RadioButton_Quantita.Checked)
      Label_ModoCopie.Caption = "N. copie etichette pari alla \"Quantità\" del documento";
    else if (RadioButton_Campo.Checked)
      Label_ModoCopie.Caption = "N. copie etichette pari al valore del campo \"" + std::string(ComboBox_Campo.Text) + "\"";
    else
      Label_ModoCopie.Caption = "N. copie etichette erattamente pari a " + std::string(Edit_Copie.Text);
  }
}

// Records the grid and row that the buttons act on. The last parameter, which could refuse the
// selection, is left as it came.
void TFormStEtic::GrigliaSelectCell(TObject* sender, int, int row, bool&) {
  GrigliaAttiva = static_cast<TStringGrid*>(sender);
  RigaAttiva = row;
  for (TButton* b : {&Button_Carattere, &Button_Cancella, &Button_Copia, &Button_Allinea}) b->Enabled = true;
  Button_Incolla.Enabled = !TestoVuoto(AppuntiEtichette);
}

// On Enter or Tab a cell holding just "+" takes the value of the cell above: "+" under a font name
// repeats that name. Any other text is cleaned in place. The key itself is not altered, so the
// grid still handles it.
void TFormStEtic::GrigliaKeyDown(TObject* sender, uint16_t& key, TShiftState) {
  if (key != VK_RETURN && key != VK_TAB) return;
  TStringGrid& g = *static_cast<TStringGrid*>(sender);
  const int c = g.Col, r = g.Row;
  // Starts at row 2, since above row 1 there are the titles.
  if (r >= 2 && TogliSpazi(g.Cells(c, r)) == "+")
    g.Cells(c, r) = g.Cells(c, r - 1);
  else
    g.Cells(c, r) = TogliControlloESpazi(g.Cells(c, r));
}

void TFormStEtic::Button_SfogliaClick(TObject* sender) {
  TGruppoImmagineEtic* g = nullptr;
  // Searches the pictures alone; the photo has no file to choose, so its button finds no match and
  // the handler returns.
  for (int k = 1; k <= NUM_IMMAGINI_ETIC; ++k)
    if (sender == &Immagine(k).Sfoglia) g = &Immagine(k);
  if (!g) return;
  TOpenDialog d;
  d.Title = "File Immagine da inserire";
  d.Filter = "File BitMap|*.bmp";
  d.InitialDir = RisolviCartellaImpostata(Cartelle.CartellaArchivi);
  if (!d.Execute()) return;
  std::string nome = AggiungiEstensione(d.FileName, "bmp");
  // With "Riporta percorso file" unticked the folder is dropped, and the layout then holds the
  // bare file name instead of a path tied to one place.
  if (!CheckBox_Percorso.Checked) nome = EstraiNomeFile(nome);
  g->Nome.Text = nome;
}

void TFormStEtic::Button_RicalcolaClick(TObject*) { RiempiCopie(); }

void TFormStEtic::CheckBox_ModificaClick(TObject*) {
  // "Ricalcola N. copie" is offered only while the numbers can be typed, as a way back to the
  // computed ones.
  Button_Ricalcola.Visible = CheckBox_Modifica.Checked;
  if (CheckBox_Modifica.Checked)
    StringGrid_Copie.Options = StringGrid_Copie.Options | goEditing;
  else {
    StringGrid_Copie.Options = StringGrid_Copie.Options & ~goEditing;
    // Leaving "Modifica" discards the typed numbers, so the grid shows again what the print will
    // use, the copies by the rule.
    RiempiCopie();
  }
}

// ---------------------------------------------------------------------------------------------
// Configurations "~18"

void TFormStEtic::SalvaConfigurazioneEtichette(const std::string& file) {
  if (TestoVuoto(file)) return;
  ScrittoreRighe w;
  // The file has one value per line and no names, so CaricaConfigurazioneEtichette must read in
  // exactly this order. The layout goes in by name only; its measures and items stay in their own
  // file.
  w.Pulito(NomeLayout);
  for (const TCheckBox* c : {&CheckBox_Parziale, &CheckBox_Dati, &CheckBox_Taglio, &CheckBox_Pagina, &CheckBox_Pausa,
                             &CheckBox_AncheStampa, &CheckBox_Chiudi})
    w.Flag(c->Checked);
  w.Intero(ComboBox_Campo.ItemIndex);
  for (const TRadioButton* b : {&RadioButton_Esatte, &RadioButton_Campo, &RadioButton_Quantita, &RadioButton_Colli})
    w.Flag(b->Checked);
  w.Intero(LeggiInteroOZero(Edit_Copie.Text));
  w.Intero(LeggiInteroOZero(Edit_Usate.Text));
  w.Intero(LeggiInteroOZero(Edit_Fogli.Text));
  w.Flag(CheckBox_Tronca.Checked);
  // The reader stops after CheckBox_Tronca and does not look at these lines. A new value belongs
  // right after that one, on both sides, so that the earlier lines keep their places.
  for (int i = 0; i < 10; ++i) w.Riga("");
  w.Riga("ScNfilVx9Ukj");
  try {
    ScriviFileArchivio(file, w.Testo_, "SalvaConfigurazioneEtichette");
  } catch (const EInOutError&) {
    // logged by the writer; the old configuration stays whole
  }
}

void TFormStEtic::CaricaConfigurazioneEtichette(const std::string& file) {
  if (TestoVuoto(file)) return;
  TQorTextFile f;
  if (!f.OpenRead(file)) return;
  LettoreRighe l(f);
  NomeLayout = l.Testo();
  // Loads the layout before the other lines are read, because it also sets the copies rule, the
  // field and the number of copies. The values of the configuration must come after to prevail
  // over those of the layout.
  MostraParametriEtichette(NomeLayout);
  // Only "0" means off; any other text on the line, a blank one included, ticks the box.
  auto flag = [&l] { return l.Testo() != "0"; };
  for (TCheckBox* c : {&CheckBox_Parziale, &CheckBox_Dati, &CheckBox_Taglio, &CheckBox_Pagina, &CheckBox_Pausa,
                       &CheckBox_AncheStampa, &CheckBox_Chiudi})
    c->Checked = flag();
  // Brought within the present list, as this archive may have fewer fields than the one open when
  // the configuration was saved.
  ComboBox_Campo.ItemIndex = LimitaIndice(l.Intero(), ComboBox_Campo.Items.Count());
  for (TRadioButton* b : {&RadioButton_Esatte, &RadioButton_Campo, &RadioButton_Quantita, &RadioButton_Colli}) {
    // Read before it is tested, so each button uses up its line whether on or off. Only the ticked
    // one is assigned, and the radio group releases the others by itself.
    const bool v = flag();
    if (v) b->Checked = true;
  }
  Edit_Copie.Text = FormattaIntero(l.Intero());
  Edit_Usate.Text = FormattaIntero(l.Intero());
  Edit_Fogli.Text = FormattaIntero(l.Intero());
  CheckBox_Tronca.Checked = flag();
  f.Close();
  // The reader gathers its errors while the lines are read, and they are reported once, after the
  // file is closed.
  SegnalaDatiErrati(l.Errore, file);
  AggiornaVisibilita();
}

void TFormStEtic::Button_MemorizzaClick(TObject*) {
  std::string nome;
  // Uses the same "~18" kind as Button_CaricaConfClick, so what is stored here can be picked
  // there. A name left blank makes the save return without writing.
  ScegliConfigurazione("", "", "", "~18", "", "", true, false, nome);
  SalvaConfigurazioneEtichette(nome);
}

void TFormStEtic::Button_CaricaConfClick(TObject*) {
  std::string nome;
  ScegliConfigurazione("", "", "", "~18", "", "", false, false, nome);
  CaricaConfigurazioneEtichette(nome);
}

// ---------------------------------------------------------------------------------------------

void ApriStampaEtichette(RecArchivio* archivio, int stampa, int ricerca, int documento, int testata) {
  // The checks go from the cheapest on: an archive, the right to use its module, its data loaded,
  // then the search. The window is not built if one of them fails.
  if (!archivio) return;
  if (!ControllaAccesso(TrovaModuloAnagrafica(archivio->TipoArc7), false, true)) return;
  if (!CaricaArchiviTipo(archivio->TipoArc7)) return;
  // A search makes sense only for a print. ApriRicerca is a hook that may not be set, and without
  // it, or if the search returns false, nothing is opened.
  if (ricerca && stampa) {
    if (!ApriRicerca || !ApriRicerca(archivio, LeggiNomeElemento(archivio) + " da stampare", false, true, false,
                                     false, false, false))
      return;
  }
  if (!stampa) {
    // Opened to edit the layout, no search has chosen anything, so the archive's current element
    // is marked as selected and made the current one for the labels.
    ImpostaValidoSel(archivio->PE, true);
    archivio->PElemtr = archivio->PE;
  }
  CambiaCartellaProgramma();
  // The form lives for this call only, so controls and options start afresh at each opening. What
  // has to last goes to the layout file, a saved configuration or the globals.
  TFormStEtic f;
  f.Prepara(archivio, stampa != 0, documento != 0, testata != 0);
  f.ShowModal();
}

// Connects the window to the document printing services, which reach it through this pointer. It
// has to be called before a document asks for labels.
void RegistraServiziEtichette() { ServiziStampaDoc.ApriStampaEtichette = ApriStampaEtichette; }
