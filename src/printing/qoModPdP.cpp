/*
 * Runs the window in which a print layout is edited, and the tools that shift, shrink, clear or
 * preset its values. Two tables place the controls, and the constructor adds the handlers that
 * depend on a grid or picture number. Opening loads a layout into the one resident window, shows
 * it modally and reports whether it was saved. The layout is edited in cells and fields; the shift
 * and shrink tool reads them into ParametriModello, changes that record and shows it again, while
 * the smaller tools write to the controls directly. The tools reach the window through FormModPdP
 * and share StatoModPdP, so the window must exist before they run.
 */
#include "printing/qoModPdP.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "archive/qoArcCar.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "common/HelpHtml.h"
#include "common/qoCalcol.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoServizi.h"
#include "common/qoTabell.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "documents/qoSysFatStampa.h"
#include "platform/gfx/Canvas.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"
#include "printing/qoModPdPForm.h"
#include "printing/qomodpdp.h"
#include "printing/qomodpdpDis.h"

// Borrowed pointer to the window that Finestra owns. It is null before CreaFinestraModPdP and
// after LiberaFinestraModPdP, and the tools below use it without a test.
TFormModPdP* FormModPdP = nullptr;
// Outlives one showing of the window: the open layout, the selected cell, the horizontal limits
// used by the presets, and whether the last editing was saved.
RecStatoModPdP StatoModPdP;

namespace qoModPdP {
namespace {

std::unique_ptr<TFormModPdP> Finestra;

void AzzeraStatoModPdP() { StatoModPdP = RecStatoModPdP{}; }

using F = TFormModPdP;
// Shared heights: kBot for the buttons, kSpin for the one-line input fields and the colour panel
// beside them.
constexpr int kBot = 25;
constexpr int kSpin = 22;

constexpr DatiFinestra kFinestra{.Nome = "FormModPdP", .Caption = "Modifica Parametri", .Larghezza = 1000,
                                 .Altezza = 640, .Posizione = poScreenCenter};

// The four numbers are left, top, width and height inside the parent, so they start again in every
// page and group box. A label sits 4 below the top of its field (12 against 8) to line the texts
// up. "a X" and "a Y" start at 999 because TraslaRiduciModello refuses a zone whose upper limit is
// 0. "Attiva" and "Disattiva" are both placed at 662, 8 and start hidden, so showing the two
// together would make them overlap.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Panel1n>().Allinea(alBottom, 72),
    Ctrl<&F::PageControl1>().Allinea(alClient),
    Ctrl<&F::TabDimensioni>("Dimensioni"),
    Ctrl<&F::TabTestata>("Testata"),
    Ctrl<&F::TabTestata2>("Testata 2"),
    Ctrl<&F::TabDettaglio>("Dettaglio"),
    Ctrl<&F::TabTotali>("Totali"),
    Ctrl<&F::TabAnagrafica>("Clienti "),
    Ctrl<&F::TabCostanti>("Costanti"),
    Ctrl<&F::TabSchema>("Schema"),
    Ctrl<&F::TabImmagini>("Immagini"),
    Ctrl<&F::TabPreferenze>("Preferenze"),
    Ctrl<&F::TabNomiDett>("Nomi D."),
    Ctrl<&F::TabArticoli>("Articoli D."),

    // "Dimensioni"
    Ctrl<&F::LabelAltezza>("Altezza foglio", 8, 12, 230, 17),
    Ctrl<&F::SpinAltezza>(nullptr, 244, 8, 80, kSpin),
    Ctrl<&F::LabelLarghezza>("Larghezza foglio", 8, 40, 230, 17),
    Ctrl<&F::SpinLarghezza>(nullptr, 244, 36, 80, kSpin),
    Ctrl<&F::LabelSpazioIniziale>("Spazio iniziale", 8, 68, 230, 17),
    Ctrl<&F::SpinSpazioIniziale>(nullptr, 244, 64, 80, kSpin),
    Ctrl<&F::LabelSpazioSx>("Spazio a sx", 8, 96, 230, 17),
    Ctrl<&F::SpinSpazioSx>(nullptr, 244, 92, 80, kSpin),
    Ctrl<&F::LabelYInizio>("Y inizio dettaglio", 8, 124, 230, 17),
    Ctrl<&F::SpinYInizio>(nullptr, 244, 120, 80, kSpin),
    Ctrl<&F::LabelYFine>("Y fine dettaglio", 8, 152, 230, 17),
    Ctrl<&F::SpinYFine>(nullptr, 244, 148, 80, kSpin),
    Ctrl<&F::LabelPasso>("Passo fra due righe del dettaglio", 8, 180, 230, 17),
    Ctrl<&F::SpinPasso>(nullptr, 244, 176, 80, kSpin),
    Ctrl<&F::LabelCampoAgg>("Campo aggiuntivo dettaglio", 8, 212, 230, 17),
    Ctrl<&F::ComboCampoAgg>(nullptr, 244, 208, 220, kSpin)
        .Con([](TComboBox& c) { c.Style = csDropDownList; })
        .Al<&TComboBox::OnChange, &F::ComboCampoAggChange>(),
    Ctrl<&F::CheckCornici>("Stampare rettangolo intorno ai dati (utile per vedere la lunghezza effettiva dei dati "
                           "durante la creazione del modello)",
                           8, 240, 900, 17),
    Ctrl<&F::GruppoCarattere>(" Utilizza per tutti i dati il seguente carattere ... ", 8, 266, 440, 56),
    Ctrl<&F::EditCarattereComune>(nullptr, 8, 22, 200, kSpin)
        .Al<&TEdit::OnChange, &F::EditCarattereComuneChange>(),
    Ctrl<&F::ButtonCarattereComune>("Carattere", 216, 20, 100, kBot).Clic<&F::ButtonCarattereComuneClick>(),
    Ctrl<&F::ButtonAssegna>("Assegna", 324, 20, 100, kBot).Nascosta().Clic<&F::ButtonAssegnaClick>(),
    Ctrl<&F::GruppoStrumenti>("", 480, 8, 500, 220),
    Ctrl<&F::LabelDaX>("da X", 8, 24, 40, 17),
    Ctrl<&F::SpinDaX>(nullptr, 52, 20, 70, kSpin),
    Ctrl<&F::LabelAX>("a X", 130, 24, 30, 17),
    Ctrl<&F::SpinAX>(nullptr, 164, 20, 70, kSpin).Con([](TSpinEdit& s) { s.Value = 999; }),
    Ctrl<&F::LabelDaY>("da Y", 8, 54, 40, 17),
    Ctrl<&F::SpinDaY>(nullptr, 52, 50, 70, kSpin),
    Ctrl<&F::LabelAY>("a Y", 130, 54, 30, 17),
    Ctrl<&F::SpinAY>(nullptr, 164, 50, 70, kSpin).Con([](TSpinEdit& s) { s.Value = 999; }),
    Ctrl<&F::CheckAsseX>("X", 250, 22, 40, 17).Clic<&F::StrumentiClick>(),
    Ctrl<&F::CheckAsseY>("Y", 250, 52, 40, 17).Clic<&F::StrumentiClick>(),
    Ctrl<&F::LabelQuantoX>("trasla la X di", 8, 88, 110, 17),
    Ctrl<&F::EditQuantoX>(nullptr, 124, 84, 70, kSpin),
    Ctrl<&F::LabelQuantoY>("trasla la Y di", 210, 88, 110, 17),
    Ctrl<&F::EditQuantoY>(nullptr, 326, 84, 70, kSpin),
    Ctrl<&F::RadioOperazione>("", 8, 116, 300, 90)
        .Con([](TRadioGroup& g) {
          // The position of an item is its meaning: 0 shifts, 1 reduces, 2 clears.
          // AggiornaStrumentiSchema and TraslaRiduciModello compare ItemIndex with these numbers,
          // so reordering the captions would run the wrong operation. Starting at 0 agrees with
          // the first caption of ButtonEsegui, "Trasla".
          g.Items.Add("Trasla");
          g.Items.Add("Riduci");
          g.Items.Add("Azzera");
          g.ItemIndex = 0;
        })
        .Clic<&F::StrumentiClick>(),
    Ctrl<&F::ButtonEsegui>("Trasla", 320, 150, 100, kBot).Clic<&F::ButtonEseguiClick>(),
    Ctrl<&F::LabelSchemaX>("", 8, 334, 900, 17),
    Ctrl<&F::LabelSchemaY>("", 8, 354, 900, 17),
    Ctrl<&F::LabelSegue>("", 8, 374, 900, 17),
    Ctrl<&F::ButtonCentra>("Centra lo schema rispetto al foglio", 8, 400, 300, kBot).Clic<&F::ButtonCentraClick>(),
    Ctrl<&F::ButtonFineDettaglio>("Imposta la fine del dettaglio al limite della scritta “Segue”", 316, 400, 420, kBot)
        .Clic<&F::ButtonFineDettaglioClick>(),
    Ctrl<&F::LabelNota1>("Attenzione: Le coordinate devono essere tutte espresse in millimetri o in decimi di millimetro, ",
                         8, 436, 960, 17),
    Ctrl<&F::LabelNota2>("le X indicano la distanza dal lato sinistro fino al punto iniziale dove deve essere stampato il dato,",
                         8, 456, 960, 17),
    Ctrl<&F::LabelNota3>("le Y indicano la distanza dal lato superiore fino al centro dello spazio dove deve essere stampato il dato.",
                         8, 476, 960, 17),

    // The grids.
    Ctrl<&F::Titolo1>("Informazioni della testata del documento").Allinea(alTop, 20),
    Ctrl<&F::StringGrid1>().Allinea(alClient),
    Ctrl<&F::Titolo2>("Informazioni aggiuntive della testata del documento").Allinea(alTop, 20),
    Ctrl<&F::StringGrid2>().Allinea(alClient),
    Ctrl<&F::Titolo3>("Dati relativi al dettaglio documenti").Allinea(alTop, 20),
    Ctrl<&F::StringGrid3>().Allinea(alClient),
    Ctrl<&F::Titolo4>("Totali relativi al documento").Allinea(alTop, 20),
    Ctrl<&F::StringGrid4>().Allinea(alClient),
    Ctrl<&F::Titolo5>("Campi dell'anagrafica Clienti  da stampare nel documento").Allinea(alTop, 20),
    Ctrl<&F::StringGrid5>().Allinea(alClient),
    Ctrl<&F::Titolo6>("Dati costanti da stampare nel documento").Allinea(alTop, 20),
    Ctrl<&F::StringGrid6>().Allinea(alClient),
    Ctrl<&F::Titolo7>("Linee e rettangoli che servono per creare lo schema del documento").Allinea(alTop, 20),
    Ctrl<&F::StringGrid7>().Allinea(alClient),
    Ctrl<&F::Titolo8>("Nomi dei campi da stampare nel dettaglio dei documenti").Allinea(alTop, 20),
    Ctrl<&F::StringGrid8>().Allinea(alClient),
    Ctrl<&F::Titolo9>("Dati Articoli da stampare nel dettaglio dei documenti").Allinea(alTop, 20),
    Ctrl<&F::StringGrid9>().Allinea(alClient),

    // "Immagini"
    Ctrl<&F::Immagine1>(" Immagine 1 ", 8, 8, 484, 112),
    Ctrl<&F::Immagine2>(" Immagine 2 ", 500, 8, 484, 112),
    Ctrl<&F::Immagine3>(" Immagine 3 ", 8, 126, 484, 112),
    Ctrl<&F::Immagine4>(" Immagine 4 ", 500, 126, 484, 112),
    Ctrl<&F::CheckStretch>("Stampa con Stretch-Draw", 8, 248, 200, 17),
    Ctrl<&F::CheckPercorso>("Riporta percorso file", 220, 248, 200, 17),
    Ctrl<&F::GruppoFoto>(" Foto degli Articoli nel dettaglio dei documenti ", 8, 272, 484, 112),
    Ctrl<&F::CheckFoto>("Inserire", 8, 20, 80, 17).Clic<&F::ImmaginiClick>(),
    Ctrl<&F::LabelFotoX1>("da X1", 8, 52, 40, 17),
    Ctrl<&F::SpinFotoX1>(nullptr, 50, 48, 64, kSpin),
    Ctrl<&F::LabelFotoX2>("a X2 (=0 auto)", 122, 52, 96, 17),
    Ctrl<&F::SpinFotoX2>(nullptr, 222, 48, 64, kSpin),
    Ctrl<&F::LabelFotoSopra>("spazio sopra", 8, 82, 80, 17),
    Ctrl<&F::SpinFotoSopra>(nullptr, 90, 78, 64, kSpin),
    Ctrl<&F::LabelFotoH>("a H (=0 auto)", 162, 82, 96, 17),
    Ctrl<&F::SpinFotoH>(nullptr, 262, 78, 64, kSpin),
    Ctrl<&F::GruppoEan>(" Codice a Barre nel dettaglio dei documenti ", 500, 272, 484, 112),
    Ctrl<&F::CheckEan>("Inserire", 8, 20, 80, 17).Clic<&F::ImmaginiClick>(),
    Ctrl<&F::CheckEanCifre>("Stampare le cifre", 100, 20, 160, 17),
    Ctrl<&F::LabelEanX>("X", 8, 52, 20, 17),
    Ctrl<&F::EditEanX>(nullptr, 30, 48, 64, kSpin),
    Ctrl<&F::LabelEanSopra>("Sopra", 104, 52, 50, 17),
    Ctrl<&F::EditEanSopra>(nullptr, 156, 48, 64, kSpin),
    Ctrl<&F::LabelEanH>("H", 8, 82, 20, 17),
    Ctrl<&F::EditEanH>(nullptr, 30, 78, 64, kSpin),
    Ctrl<&F::LabelEanSpessore>("Spessore", 104, 82, 60, 17),
    Ctrl<&F::EditEanSpessore>(nullptr, 166, 78, 64, kSpin),
    Ctrl<&F::ButtonLogoSx>("Imposta i dati di default del logo in alto a sinistra", 8, 394, 420, kBot)
        .Clic<&F::ButtonLogoSxClick>(),
    Ctrl<&F::ButtonLogoDx>("Imposta i dati di default del logo in alto a DESTRA", 8, 424, 420, kBot)
        .Clic<&F::ButtonLogoDxClick>(),
    Ctrl<&F::ButtonFiligrana>("Imposta i dati di Default per l’effetto filigrana", 8, 454, 420, kBot)
        .Clic<&F::ButtonFiligranaClick>(),

    // "Preferenze"
    Ctrl<&F::LabelCorrezione>("Aumento/Riduzione del carattere utilizzato nella stampa", 8, 12, 330, 17),
    Ctrl<&F::SpinCorrezione>(nullptr, 344, 8, 60, kSpin),
    Ctrl<&F::LabelAnnotazioni>("Annotazioni", 8, 40, 80, 17),
    Ctrl<&F::EditAnnotazioni>(nullptr, 92, 36, 312, kSpin).Al<&TControl::OnDblClick, &F::EditAnnotazioniDblClick>(),
    Ctrl<&F::CheckSeparatrice>("Inserire una Riga separatrice nel dettaglio", 8, 68, 330, 17).Clic<&F::PreferenzeClick>(),
    Ctrl<&F::LabelSepX1>("da X1", 24, 96, 40, 17),
    Ctrl<&F::EditSepX1>(nullptr, 66, 92, 60, kSpin),
    Ctrl<&F::LabelSepX2>("a X2", 134, 96, 30, 17),
    Ctrl<&F::EditSepX2>(nullptr, 166, 92, 60, kSpin),
    Ctrl<&F::LabelSepSotto>("spazio sotto", 234, 96, 76, 17),
    Ctrl<&F::EditSepSotto>(nullptr, 312, 92, 60, kSpin),
    Ctrl<&F::PanelSepColore>("", 380, 92, 24, kSpin).Clic<&F::PanelSepColoreClick>(),
    Ctrl<&F::ButtonSepDefault>("Imposta i parametri di default per la riga separatrice", 24, 120, 380, kBot)
        .Clic<&F::ButtonSepDefaultClick>(),
    Ctrl<&F::LabelCifre>("Numero di cifre minimo del numero documento", 8, 156, 330, 17),
    Ctrl<&F::SpinCifre>(nullptr, 344, 152, 60, kSpin),
    Ctrl<&F::CheckAnno>("Stampare l’anno (/2013 /2014...) dopo il numero documento", 8, 184, 400, 17),
    Ctrl<&F::CheckBollettario>("Stampare bollettario (/A /B...) dopo il numero documento", 8, 206, 400, 17),
    Ctrl<&F::CheckPrefissoN>("Stampare \"N.\"  d’avanti al numero documento", 8, 228, 400, 17),
    Ctrl<&F::ButtonNumeroAnno>("Num. doc. = 01/2013", 8, 252, 160, kBot).Clic<&F::ButtonNumeroAnnoClick>(),
    Ctrl<&F::LabelRiduzione>("Riduzione modulo codice a barre in %", 8, 288, 330, 17),
    Ctrl<&F::SpinRiduzione>(nullptr, 344, 284, 60, kSpin),
    Ctrl<&F::LabelSpessore>("Spessore modulo codice a barre", 8, 316, 330, 17),
    Ctrl<&F::EditSpessore>(nullptr, 344, 312, 60, kSpin),
    Ctrl<&F::LabelLunghezzaMax>("Lunghezza max in caratteri del codice a barre", 8, 344, 330, 17),
    Ctrl<&F::SpinLunghezzaMax>(nullptr, 344, 340, 60, kSpin),
    Ctrl<&F::CheckRiduci>("Ridurre i caratteri in modo automatico", 440, 8, 400, 17),
    Ctrl<&F::CheckSoloEsente>("Decodificare solo l’IVA esente", 440, 30, 400, 17),
    Ctrl<&F::CheckIvaCompresa>("Importi IVA compresa nel dettaglio", 440, 52, 400, 17),
    Ctrl<&F::CheckNomeCampi>("Campi articoli preceduti dal nome", 440, 74, 400, 17),
    Ctrl<&F::RadioCategorie>(" Categorie Articoli :  stampare ... ", 440, 98, 440, 44).Con([](TRadioGroup& g) {
      // A radio group reports its choice by position, so these captions cannot be reordered
      // without changing what a given index means. Three columns keep the three items on one row.
      g.Items.Add("Numero");
      g.Items.Add("Descrizione");
      g.Items.Add("Numero e Descrizione");
      g.Columns = 3;
    }),
    Ctrl<&F::CheckDifferenzia>("Differenziare le annotazioni inserite nel dettaglio", 440, 150, 330, 17)
        .Clic<&F::PreferenzeClick>(),
    Ctrl<&F::LabelPassoAnn>("Passo", 780, 150, 40, 17),
    Ctrl<&F::SpinPassoAnn>(nullptr, 824, 146, 60, kSpin),
    Ctrl<&F::CheckColonne>("Dettaglio su più colonne", 440, 180, 196, 17).Clic<&F::PreferenzeClick>(),
    Ctrl<&F::LabelNumColonne>("N. colonne", 644, 180, 70, 17),
    Ctrl<&F::SpinNumColonne>(nullptr, 716, 176, 50, kSpin),
    Ctrl<&F::LabelLargColonne>("Larghezza", 774, 180, 60, 17),
    Ctrl<&F::EditLargColonne>(nullptr, 836, 176, 60, kSpin),
    Ctrl<&F::RadioDoppia>(" Stampa doppia sullo stesso foglio ", 440, 208, 440, 44).Con([](TRadioGroup& g) {
      g.Items.Add("No");
      g.Items.Add("2 vert.");
      g.Items.Add("2 oriz.");
      g.Columns = 3;
    }),
    Ctrl<&F::CheckIncollaNomi>("Incollare anche i nomi in Testata 2", 440, 262, 400, 17),
    Ctrl<&F::CheckRiservato>("Valori riservati", 440, 290, 150, 17),
    Ctrl<&F::SpinRiservato1>(nullptr, 600, 286, 60, kSpin),
    Ctrl<&F::SpinRiservato2>(nullptr, 668, 286, 60, kSpin),

    // The bottom bar.
    Ctrl<&F::BitBtn1>("&OK", 8, 8, kLarghezzaBottone, kBot).Clic<&F::BitBtn1Click>(),
    Ctrl<&F::BitBtn2>("&Annulla", 95, 8, kLarghezzaBottone, kBot),
    Ctrl<&F::ButtonImporta>("Importa", 182, 8, 90, kBot).Clic<&F::ButtonImportaClick>(),
    Ctrl<&F::ButtonCarattere>("Carattere", 278, 8, 90, kBot).Disabilitata().Clic<&F::ButtonCarattereClick>(),
    Ctrl<&F::ButtonDisegno>("Disegno", 374, 8, 90, kBot).Disabilitata().Clic<&F::ButtonDisegnoClick>(),
    Ctrl<&F::ButtonColore>("Colore", 470, 8, 90, kBot).Disabilitata().Clic<&F::ButtonColoreClick>(),
    Ctrl<&F::ButtonAllinea>("Allinea", 566, 8, 90, kBot).Disabilitata().Clic<&F::ButtonAllineaClick>(),
    Ctrl<&F::ButtonAttiva>("Attiva", 662, 8, 90, kBot).Nascosta().Clic<&F::ButtonAttivaClick>(),
    Ctrl<&F::ButtonDisattiva>("Disattiva", 662, 8, 90, kBot)
        .Nascosta()
        .Condivide<&F::ButtonAttiva>()
        .Clic<&F::ButtonDisattivaClick>(),
    Ctrl<&F::ButtonFilconad>("Filconad", 758, 8, 90, kBot).Disabilitata().Clic<&F::ButtonFilconadClick>(),
    Ctrl<&F::ButtonAgenti>("Agenti", 8, 40, 80, kBot).Disabilitata().Clic<&F::ButtonAgentiClick>(),
    Ctrl<&F::ButtonDuplica>("Duplica riga", 94, 40, 100, kBot).Disabilitata().Clic<&F::ButtonDuplicaClick>(),
    Ctrl<&F::ButtonCancella>("Cancella riga", 200, 40, 100, kBot).Disabilitata().Clic<&F::ButtonCancellaClick>(),
    Ctrl<&F::ButtonCopia>("Copia riga in appunti", 306, 40, 150, kBot).Disabilitata().Clic<&F::ButtonCopiaClick>(),
    Ctrl<&F::ButtonAggiungi>("Aggiungi riga in appunti", 462, 40, 160, kBot).Disabilitata().Clic<&F::ButtonAggiungiClick>(),
    Ctrl<&F::ButtonIncolla>("Incolla da appunti", 628, 40, 130, kBot).Disabilitata().Clic<&F::ButtonIncollaClick>(),
    Ctrl<&F::ButtonCalcolatrice>("Calcolatrice", 764, 40, 100, kBot).Clic<&F::ButtonCalcolatriceClick>(),
    Ctrl<&F::BitBtnAiuto>("?", 870, 40, 40, kBot),
};

}  // namespace
}  // namespace qoModPdP

namespace qoModPdP {
namespace {

// The group of one picture of the layout, the same in each of the four places.
using G = TGruppoImmagine;
// Positions are relative to the group box of 484 by 112: the widest row ends at 374 + 96 = 470 and
// the lowest at 78 + 22 = 100. No handler is set here, because the clicks are handled by the
// window, whose constructor connects them group by group.
constexpr RigaFinestra<G> kGruppoImmagine[] = {
    Ctrl<&G::Inserire>("Inserire", 8, 20, 80, 17),
    Ctrl<&G::LabelNome>("Nome", 96, 22, 36, 17),
    Ctrl<&G::Nome>(nullptr, 136, 18, 230, 22),
    Ctrl<&G::Sfoglia>("Sfoglia...", 374, 16, 96, 25),
    Ctrl<&G::LabelX1>("da X1", 8, 52, 40, 17),
    Ctrl<&G::X1>(nullptr, 50, 48, 64, 22),
    Ctrl<&G::LabelX2>("a X2 (=0 auto)", 122, 52, 96, 17),
    Ctrl<&G::X2>(nullptr, 222, 48, 64, 22),
    Ctrl<&G::CentraX>("Centra", 300, 50, 80, 17),
    Ctrl<&G::LabelY1>("da Y1", 8, 82, 40, 17),
    Ctrl<&G::Y1>(nullptr, 50, 78, 64, 22),
    Ctrl<&G::LabelY2>("a Y2 (=0 auto)", 122, 82, 96, 17),
    Ctrl<&G::Y2>(nullptr, 222, 78, 64, 22),
    Ctrl<&G::CentraY>("Centra", 300, 80, 80, 17),
};

}  // namespace
}  // namespace qoModPdP

// The child controls are members and so already exist when this body runs; the shared table only
// has to place them. Where the box itself goes is decided by kControlli.
TGruppoImmagine::TGruppoImmagine(TWinControl* parent) : TGroupBox(parent) {
  DisponiControlli(*this, qoModPdP::kGruppoImmagine);
}

// The tables come before the loops: they cover what differs from control to control, the loops
// what repeats over grids, pictures and pages. A new grid or picture therefore needs a table row,
// an entry in Griglia or Immagine and a wider loop bound.
TFormModPdP::TFormModPdP() : TForm("TFormModPdP") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Ok = &BitBtn1, .Annulla = &BitBtn2, .Aiuto = &BitBtnAiuto});
  Cornice.PaginaGuida = "vendite\\stampa_ddt.html";
  Cornice.OnShow = Evento(this, &TFormModPdP::FormShow);
  DisponiFinestra(*this, qoModPdP::kFinestra, qoModPdP::kControlli);
  // "OK" closes only after a save that succeeded (BitBtn1Click).
  BitBtn1.ModalResult = mrNone;
  // Grid numbers start at 1, as in Griglia and PaginaGriglia; 0 stands for no grid.
  for (int g = 1; g <= 9; ++g) CollegaGriglia(g);
  for (int k = 1; k <= 4; ++k) {
    // The four groups share both handlers. SfogliaClick finds its group by comparing the sender
    // with the buttons, so a group left out of this loop would have a dead button.
    Immagine(k).Inserire.OnClick = Evento(this, &TFormModPdP::ImmaginiClick);
    Immagine(k).Sfoglia.OnClick = Evento(this, &TFormModPdP::SfogliaClick);
  }
  // Pages without a grid are connected too, so that moving to one of them also drops the cell
  // selected on the page before.
  for (int i = 0; i < PageControl1.PageCount(); ++i)
    PageControl1.Pages(i)->OnShow = Evento(this, &TFormModPdP::PaginaShow);
  OnResize = Evento(this, &TFormModPdP::FormResize);
}

// Gives the grid for a number from 1 to 9, and null outside that range. The order must stay in
// step with PaginaGriglia, and with the GRIGLIA_ constants that callers pass in.
TStringGrid* TFormModPdP::Griglia(int g) {
  TStringGrid* griglie[] = {&StringGrid1, &StringGrid2, &StringGrid3, &StringGrid4, &StringGrid5,
                            &StringGrid6, &StringGrid7, &StringGrid8, &StringGrid9};
  return g >= 1 && g <= 9 ? griglie[g - 1] : nullptr;
}
// The grid number is not the position of the page: grid 8 lies on TabNomiDett, which stands
// eleventh among the pages in the control table, after pages that hold no grid.
TTabSheet* TFormModPdP::PaginaGriglia(int g) {
  TTabSheet* pagine[] = {&TabTestata, &TabTestata2, &TabDettaglio, &TabTotali, &TabAnagrafica,
                         &TabCostanti, &TabSchema, &TabNomiDett, &TabArticoli};
  return g >= 1 && g <= 9 ? pagine[g - 1] : nullptr;
}
// Returns a reference, so it has no way to report a bad number; it clamps instead. 0 gives the
// first group and 7 the fourth.
TGruppoImmagine& TFormModPdP::Immagine(int k) {
  TGruppoImmagine* im[] = {&Immagine1, &Immagine2, &Immagine3, &Immagine4};
  return *im[std::clamp(k, 1, 4) - 1];
}

namespace qoModPdP {
namespace {

// Text colour of a cell by its column heading: X dark red, Y dark blue, L red.
TColor ColoreTestoColonnaModello(const std::string& intestazione) {
  // The first match wins, so a heading with both X and L takes the X colour, and the search is
  // case-sensitive. The numbers hold blue in the high byte and red in the low one: 128 is half
  // red, 8388608 (0x800000) half blue, 255 full red.
  if (intestazione.find('X') != std::string::npos) return static_cast<TColor>(128);
  if (intestazione.find('Y') != std::string::npos) return static_cast<TColor>(8388608);
  if (intestazione.find('L') != std::string::npos) return static_cast<TColor>(255);
  return clBlack;
}
// Tells text columns from number columns by a fragment found anywhere in the heading. The answer
// decides both the background shade and the side the text is aligned to, so a new text column
// needs a heading that contains one of these words.
bool ColonnaTesto(const std::string& h) {
  for (const char* t : {"Campo", "Carat", "Note", "Disegno", "Prefisso", "Suffisso"})
    if (h.find(t) != std::string::npos) return true;
  return false;
}
// Odd rows start from white and even rows from a light grey, and the brightness change is applied
// on top, so the banding remains in the adjusted columns. Column 1 is tested first and gets -6
// whatever its heading; number columns get -12.
TColor ColoreSfondoCellaModello(int riga, int colonna, const std::string& intestazione) {
  TColor c = riga % 2 ? clWhite : static_cast<TColor>(0xEEEEEE);
  if (colonna == 1) return RegolaLuminosita(c, -6);
  if (!ColonnaTesto(intestazione)) return RegolaLuminosita(c, -12);
  return c;
}

}  // namespace
}  // namespace qoModPdP

// Connects one grid. The handlers keep g by value, since the parameter is gone when they run, and
// refer to the grid itself, which is a member of the window and lives as long as they do.
void TFormModPdP::CollegaGriglia(int g) {
  TStringGrid& s = *Griglia(g);
  s.Options = s.Options | goEditing | goTabs;
  s.DefaultRowHeight = 18;
  // With DefaultDrawing off the grid paints no cell by itself, so OnDrawCell has to fill the
  // background and write the text of fixed cells as well as editable ones.
  s.DefaultDrawing = false;
  // The event gives column then row, while SelezionaCellaModello takes row then column; the swap
  // is intended. The bool is left as it came, so the move to the cell is not refused.
  s.OnSelectCell = [g](TObject*, int c, int r, bool&) { SelezionaCellaModello(r, c, g); };
  s.OnKeyDown = [g, &s](TObject*, uint16_t& key, TShiftState) {
    // Col and Row still name the cell being left. The key is not cleared, so the grid goes on to
    // handle it, and the last argument tells Enter from Tab.
    if (key == VK_TAB || key == VK_RETURN) NormalizzaCellaGriglia(g, s.Col, s.Row, key == VK_RETURN);
  };
  s.OnDblClick = [g, &s](TObject*) {
    // In the drawing grid the note column holds the kind of figure, picked from a table instead of
    // the general cell dialog. The return keeps that dialog from opening as well.
    if (g == GRIGLIA_SCHEMA && s.Col == COLF_NOTE) {
      std::string nota;
      ApriTabella("Tipo Figura", "TpFigura.tab", s.Cells(COLF_NOTE, s.Row), false, true, true, -1, nota);
      s.Cells(COLF_NOTE, s.Row) = nota;
      return;
    }
    ApriDialogoCella();
  };
  s.OnDrawCell = [&s](TObject*, int c, int r, TRect rect, TGridDrawState stato) {
    if (!s.Canvas) return;
    TCanvas& cv = *s.Canvas;
    // The heading in row 0 drives the look of its whole column, so renaming a heading can change
    // the colours and the alignment below it.
    const std::string h = s.Cells(c, 0);
    const std::string& t = s.Cells(c, r);
    // Headings and row labels are finished here, before the selection colours, so they look the
    // same whether or not they are selected.
    if ((stato & gdFixed) || r == 0 || c == 0) {
      cv.Brush.Color = s.FixedColor;
      cv.FillRect(rect);
      cv.Font.Color = clBlack;
      cv.TextOut(rect.Left + 2, rect.Top + 3, t);
      return;
    }
    // Selection overrides both the banding and the heading colours. Background and text switch on
    // the same test, since a highlight behind dark red or dark blue text would be hard to read.
    cv.Brush.Color = (stato & gdSelected) ? clHighlight : qoModPdP::ColoreSfondoCellaModello(r, c, h);
    cv.FillRect(rect);
    cv.Font.Color = (stato & gdSelected) ? clHighlightText : qoModPdP::ColoreTestoColonnaModello(h);
    // Text starts at the left edge, while numbers end 3 pixels before the right one so that their
    // digits line up: with the edge at 100 and a text 24 wide, drawing starts at 73.
    if (qoModPdP::ColonnaTesto(h))
      cv.TextOut(rect.Left + 2, rect.Top + 3, t);
    else
      cv.TextOut(rect.Right - 3 - cv.TextWidth(t), rect.Top + 3, t);
  };
}

// The editor's routines work on the resident window; another copy (a layout check) only shows.
void TFormModPdP::FormShow(TObject*) {
  if (FormModPdP == this) AdattaColonneEditor();
}
void TFormModPdP::FormResize(TObject*) {
  if (FormModPdP == this) AdattaColonneEditor();
}
// Grid 0 is none of the nine grids, so this call asks for no selected cell when a page comes up.
void TFormModPdP::PaginaShow(TObject*) { SelezionaCellaModello(0, 0, 0); }

void TFormModPdP::BitBtn1Click(TObject*) {
  // Saved first: on bad numbers the window stays open with the place to mend selected.
  if (!SalvaModelloDaEditor(StatoModPdP.Percorso)) return;
  // Salvato is what ApriModificaModelloFinestra returns, and setting ModalResult ends ShowModal. A
  // save that fails leaves both untouched, so the window stays open and a later "Annulla" still
  // counts as not saved.
  StatoModPdP.Salvato = true;
  ModalResult = mrOk;
}
// Most of the handlers from here on only forward to free functions, which work on FormModPdP and
// not on the window that sent the event.
void TFormModPdP::ButtonImportaClick(TObject*) { ImportaModelloInEditor(); }
void TFormModPdP::ButtonCarattereClick(TObject*) { ScegliCarattereVoce(); }
void TFormModPdP::ButtonDisegnoClick(TObject*) { ScegliTipoFiguraVoce(); }
void TFormModPdP::ButtonColoreClick(TObject*) { ScegliColoreVoce(); }
void TFormModPdP::ButtonAllineaClick(TObject*) { ScegliAllineamentoVoce(); }
void TFormModPdP::ButtonAttivaClick(TObject*) {
  // The copy pins row, column and grid for both calls, even if the first one changes the shared
  // state. An empty COL_DISATTIVA cell means the row is active; selecting the same cell again lets
  // the window follow the new value.
  const RecStatoModPdP s = StatoModPdP;
  ScriviCellaGriglia(s.Riga, COL_DISATTIVA, s.Griglia, "");
  SelezionaCellaModello(s.Riga, s.Colonna, s.Griglia);
}
void TFormModPdP::ButtonDisattivaClick(TObject*) {
  const RecStatoModPdP s = StatoModPdP;
  // "S" marks the row as switched off while its other cells keep their contents, so
  // ButtonAttivaClick can bring it back by clearing this one cell.
  ScriviCellaGriglia(s.Riga, COL_DISATTIVA, s.Griglia, "S");
  SelezionaCellaModello(s.Riga, s.Colonna, s.Griglia);
}
void TFormModPdP::ButtonFilconadClick(TObject*) { ImpostaNomiCodiciGdo(); }
void TFormModPdP::ButtonAgentiClick(TObject*) { ImpostaNomiAgenti(); }
void TFormModPdP::ButtonDuplicaClick(TObject*) { DuplicaRigaCorrente(); }
void TFormModPdP::ButtonCancellaClick(TObject*) { CancellaRigaCorrente(); }
void TFormModPdP::ButtonCopiaClick(TObject*) { CopiaRigaInAppunti(false); }
void TFormModPdP::ButtonAggiungiClick(TObject*) { CopiaRigaInAppunti(true); }
void TFormModPdP::ButtonIncollaClick(TObject*) { IncollaRigheDaAppunti(); }
void TFormModPdP::ButtonCalcolatriceClick(TObject*) { MostraCalcolatrice("", false); }
void TFormModPdP::ButtonCarattereComuneClick(TObject*) {
  TFontDialog d;
  // The dialog starts from the font already named in the field, if there is one. Only the name is
  // taken back; a size or style picked in the dialog is dropped.
  if (!TestoVuoto(EditCarattereComune.Text)) d.Font.Name = EditCarattereComune.Text;
  if (d.Execute()) EditCarattereComune.Text = d.Font.Name;
}
// Keeps "Assegna" out of reach while the name is blank, because AssegnaCaratteri does not check it
// and would write the blank over the fonts in the grids. The button starts hidden for the same
// reason.
void TFormModPdP::EditCarattereComuneChange(TObject*) { ButtonAssegna.Visible = !TestoVuoto(EditCarattereComune.Text); }
void TFormModPdP::ButtonAssegnaClick(TObject*) { AssegnaCaratteri(); }
void TFormModPdP::StrumentiClick(TObject*) { AggiornaStrumentiSchema(); }
void TFormModPdP::ButtonEseguiClick(TObject*) { TraslaRiduciModello(); }
void TFormModPdP::ButtonCentraClick(TObject*) { CentraSchema(); }
void TFormModPdP::ButtonFineDettaglioClick(TObject*) { ImpostaFineDettaglio(); }
void TFormModPdP::ComboCampoAggChange(TObject*) { AggiornaCampoAggiuntivo(); }
void TFormModPdP::ImmaginiClick(TObject*) { AggiornaImmaginiVisibili(); }
void TFormModPdP::PreferenzeClick(TObject*) { AggiornaPreferenzeVisibili(); }
// One handler for four buttons: the loop finds the group whose button sent the click. Cancelling
// the dialog leaves the group unchanged.
void TFormModPdP::SfogliaClick(TObject* sender) {
  for (int k = 1; k <= 4; ++k) {
    TGruppoImmagine& g = Immagine(k);
    if (sender != &g.Sfoglia) continue;
    TOpenDialog d;
    d.Title = "File Immagine da inserire";
    d.Filter = "File BitMap|*.bmp";
    d.InitialDir = RisolviCartella(Cartelle.CartellaDocumenti);
    if (!d.Execute() || d.FileName.empty()) return;
    std::string nome = d.FileName;
    // A name typed without an extension gets one, "logo" becoming "logo.bmp". The next line keeps
    // the folder only when CheckPercorso is ticked, so the tick has to be set before browsing to
    // have an effect.
    if (ExtractFileExt(nome).empty()) nome += ".bmp";
    g.Nome.Text = CheckPercorso.Checked ? nome : ExtractFileName(nome);
  }
}
void TFormModPdP::ButtonLogoSxClick(TObject*) { ImpostaImmagineDefault(1); }
void TFormModPdP::ButtonLogoDxClick(TObject*) { ImpostaImmagineDefault(2); }
void TFormModPdP::ButtonFiligranaClick(TObject*) { ImpostaImmagineDefault(3); }
void TFormModPdP::ButtonSepDefaultClick(TObject*) { ImpostaSeparatoreDefault(); }
void TFormModPdP::PanelSepColoreClick(TObject*) {
  // ScegliColore changes its argument in place, so it works on a copy, and the panel takes the new
  // colour only when the call returns true.
  int colore = static_cast<int>(PanelSepColore.Color);
  if (ScegliColore(colore)) PanelSepColore.Color = static_cast<TColor>(colore);
}
void TFormModPdP::ButtonNumeroAnnoClick(TObject*) { ImpostaNumeroConAnno(); }
void TFormModPdP::EditAnnotazioniDblClick(TObject*) {
  // The hint holds the first word of the layout's name, put there at opening. A double click
  // copies it as a ready-made note, but only into a blank field, so a note already written is not
  // lost.
  if (TestoVuoto(EditAnnotazioni.Text)) EditAnnotazioni.Text = std::string(EditAnnotazioni.Hint);
}

// ---------------------------------------------------------------------------------------------
// Tools

void AggiornaStrumentiSchema() {
  // Fits the tool's fields to the chosen operation and the ticked axes. It has to run after a
  // change of either, and at opening, because the resident window keeps the choices of the last
  // time.
  TFormModPdP& f = *FormModPdP;
  const int op = f.RadioOperazione.ItemIndex;
  const bool azzera = op == 2;
  f.CheckAsseX.Visible = !azzera;
  f.CheckAsseY.Visible = !azzera;
  // A separate Y amount exists only for shifting. Reducing takes one percentage for both axes and
  // reads it from the X field, which is why that field appears as soon as either axis is ticked.
  f.LabelQuantoY.Visible = op == 0 && f.CheckAsseY.Checked;
  f.EditQuantoY.Visible = f.LabelQuantoY.Visible;
  f.LabelQuantoX.Visible = !azzera && (f.CheckAsseX.Checked || f.CheckAsseY.Checked);
  f.EditQuantoX.Visible = f.LabelQuantoX.Visible;
  f.LabelQuantoX.Caption = op == 1 ? "riduci in % di" : "trasla la X di";
  static const char* const kAzioni[] = {"Trasla", "Riduci", "Azzera"};
  // The clamp covers a group with nothing chosen: an ItemIndex of -1 shows "Trasla" instead of
  // reading before the array.
  f.ButtonEsegui.Caption = kAzioni[std::clamp(op, 0, 2)];
  // Clearing works on the zone alone. The other two need at least one axis, or there would be
  // nothing to do.
  f.ButtonEsegui.Enabled = azzera || f.CheckAsseX.Checked || f.CheckAsseY.Checked;
}

namespace qoModPdP {
namespace {

// A rectangle of the sheet with its borders included: with limits 0 and 999 a point at exactly 999
// is inside. It also contains the point 0, 0 when it starts there, so the functions below test for
// zero on their own.
struct Zona {
  double daX, aX, daY, aY;
  bool Contiene(double x, double y) const { return daX <= x && x <= aX && daY <= y && y <= aY; }
};

// Moves one point. Both coordinates must lie in the zone, even when only one axis is moved. A
// coordinate of 0 stays 0, so an empty entry is not given a position. With dx = 5 and only X
// ticked, 20, 30 becomes 25, 30.
void Trasla(double& x, double& y, const Zona& z, bool asseX, bool asseY, double dx, double dy) {
  if (!z.Contiene(x, y)) return;
  if (asseX && NumeroNonZero(x)) x += dx;
  if (asseY && NumeroNonZero(y)) y += dy;
}

// Scales a position together with its length and character size. These two follow the X axis only:
// reducing Y alone, or an entry whose x is 0, leaves them as they are.
void RiduciParte(double& x, double& y, double& lung, int32_t& size, const Zona& z, bool asseX, bool asseY,
                 double fattore) {
  if (!z.Contiene(x, y)) return;
  if (asseX && NumeroNonZero(x)) {
    x *= fattore;
    lung *= fattore;
    // The size shrinks with the square root of the factor, less than the width does. With a factor
    // of 0.81, a length of 100 becomes 81 while size 10 becomes sqrt(100 * 0.81) = 9.
    size = static_cast<int32_t>(Round(std::sqrt(static_cast<double>(size) * size * fattore)));
  }
  if (asseY && NumeroNonZero(y)) y *= fattore;
}
// The same rule as RiduciParte for points with no length or character size of their own: bar code
// positions and the ends of figures.
void RiduciPunto(double& x, double& y, const Zona& z, bool asseX, bool asseY, double fattore) {
  if (!z.Contiene(x, y)) return;
  if (asseX && NumeroNonZero(x)) x *= fattore;
  if (asseY && NumeroNonZero(y)) y *= fattore;
}
// For measures kept as whole numbers: 297 at 0.9 gives 267.3 and is stored as 267. The fraction is
// lost, so reducing twice can differ from one reduction by the combined factor.
int Scala(int v, double fattore) { return static_cast<int>(Round(v * fattore)); }

// The array length is deduced, so lists of different sizes can go through the same action. Entries
// are passed by reference and changed in place.
template <size_t N>
void OgniVoce(std::array<RecParDoc2, N>& lista, const auto& azione) {
  for (RecParDoc2& v : lista) azione(v);
}

}  // namespace
}  // namespace qoModPdP

// Applies the chosen tool to the part of the layout inside the zone. The input is checked first,
// then the window is read into ParametriModello, the record is changed, and the window is filled
// from it again. A refused value or a failed reading returns before the tool has changed anything.
void TraslaRiduciModello() {
  using namespace qoModPdP;
  TFormModPdP& f = *FormModPdP;
  const int op = f.RadioOperazione.ItemIndex;
  const Zona z{static_cast<double>(f.SpinDaX.Value), static_cast<double>(f.SpinAX.Value),
               static_cast<double>(f.SpinDaY.Value), static_cast<double>(f.SpinAY.Value)};
  const bool asseX = f.CheckAsseX.Checked, asseY = f.CheckAsseY.Checked;
  const double dx = LeggiNumeroOZero(f.EditQuantoX.Text, 11);
  // Outside shifting, dy repeats the single amount in the X field. Without this, a reduction of 10
  // with only Y ticked would fail the quantoOk test below.
  const double dy = op == 0 ? LeggiNumeroOZero(f.EditQuantoY.Text, 11) : dx;
  // Refuses reversed limits such as 40 to 20, and a zone whose upper limit is 0. A single line or
  // column, with equal limits above 0, is accepted.
  const bool zonaOk = z.daX <= z.aX && z.aX > 0 && z.daY <= z.aY && z.aY > 0;
  // One ticked axis with an amount other than zero is enough, so a shift of 0 in X and 5 in Y
  // passes. Clearing needs no amount.
  const bool quantoOk = op == 2 || (asseX && NumeroNonZero(dx)) || (asseY && NumeroNonZero(dy));
  if (!zonaOk || !quantoOk) {
    MostraErrore("Valori impostati non corretti");
    return;
  }
  // The window's edits are taken first, so that the tool works on what the user sees.
  if (!LeggiModelloDaEditor(StatoModPdP.Percorso)) return;
  RecParametriModello& m = ParametriModello;
  // Names the six lists that share the entry type, once for the three operations. A list missing
  // here would be skipped by all of them. Figures have another type and get their own loop each
  // time.
  auto perOgniLista = [&](const auto& azione) {
    OgniVoce(m.VociTestata, azione);
    OgniVoce(m.VociTotali, azione);
    OgniVoce(m.VociTestata2, azione);
    OgniVoce(m.VociDettaglio, azione);
    OgniVoce(m.VociAnagrafica, azione);
    OgniVoce(m.VociCostanti, azione);
  };
  if (op == 2) {
    perOgniLista([&](RecParDoc2& v) {
      // One position inside the zone is enough to empty the whole entry, including its other
      // position and its bar code data.
      if (z.Contiene(v.x1, v.y1) || z.Contiene(v.x2, v.y2)) v = RecParDoc2{};
    });
    for (RecFiguraModello& fg : m.FigureModello)
      if (z.Contiene(fg.x1, fg.y1) || z.Contiene(fg.x2, fg.y2)) fg = RecFiguraModello{};
  } else if (op == 0) {
    perOgniLista([&](RecParDoc2& v) {
      // The three positions of an entry are tested one by one, so one that lies outside the zone
      // stays put while the others move.
      Trasla(v.x1, v.y1, z, asseX, asseY, dx, dy);
      Trasla(v.x2, v.y2, z, asseX, asseY, dx, dy);
      Trasla(v.xCodBar, v.yCodBar, z, asseX, asseY, dx, dy);
    });
    for (RecFiguraModello& fg : m.FigureModello) {
      // The two ends are also tested separately: a line with one end in the zone is stretched or
      // tilted, not moved as a whole. To move a figure intact, the zone must hold both ends.
      Trasla(fg.x1, fg.y1, z, asseX, asseY, dx, dy);
      Trasla(fg.x2, fg.y2, z, asseX, asseY, dx, dy);
    }
  } else {
    // The amount is a percentage to take off: 10 gives 0.9. A negative one enlarges, -10 giving
    // 1.1.
    const double k = 1 - dx / 100;
    perOgniLista([&](RecParDoc2& v) {
      RiduciParte(v.x1, v.y1, v.Lung1, v.Size1, z, asseX, asseY, k);
      RiduciParte(v.x2, v.y2, v.Lung2, v.Size2, z, asseX, asseY, k);
      RiduciPunto(v.xCodBar, v.yCodBar, z, asseX, asseY, k);
    });
    for (RecFiguraModello& fg : m.FigureModello) {
      RiduciPunto(fg.x1, fg.y1, z, asseX, asseY, k);
      RiduciPunto(fg.x2, fg.y2, z, asseX, asseY, k);
    }
    // The sheet itself, its left margin and the pictures shrink only when the zone spans the full
    // width, from 1 or less to at least the sheet's width. A sheet of 210 reduced by 10 with zone
    // 0 to 999 becomes 189; with a zone ending at 150 it stays 210.
    if (asseX && z.daX <= 1 && z.aX >= m.LarghezzaFoglio) {
      m.LarghezzaFoglio = Scala(m.LarghezzaFoglio, k);
      m.SpazioSx = Scala(m.SpazioSx, k);
      for (RecImmagineModello& im : m.ImmaginiModello) {
        im.x1 = Scala(im.x1, k);
        im.x2 = Scala(im.x2, k);
      }
      m.ValoriRiservati.Valore1 = Scala(m.ValoriRiservati.Valore1, k);
    }
    // The same rule for the height, measured through AltezzaEffettivaFoglio while the
    // AltezzaFoglio field is what gets scaled. These are whole numbers, so a small reduction may
    // not show in the row step: 4 at 0.9 is 3.6 and stays 4, at 0.8 it becomes 3.
    if (asseY && z.daY <= 1 && z.aY >= AltezzaEffettivaFoglio(m)) {
      m.AltezzaFoglio = Scala(m.AltezzaFoglio, k);
      m.SpazioIniziale = Scala(m.SpazioIniziale, k);
      m.YInizioDettaglio = Scala(m.YInizioDettaglio, k);
      m.YFineDettaglio = Scala(m.YFineDettaglio, k);
      m.PassoDettaglio = Scala(m.PassoDettaglio, k);
      for (RecImmagineModello& im : m.ImmaginiModello) {
        im.y1 = Scala(im.y1, k);
        im.y2 = Scala(im.y2, k);
      }
      m.ValoriRiservati.Valore2 = Scala(m.ValoriRiservati.Valore2, k);
    }
  }
  // The window must show the changed record: the next reading takes its values from the controls,
  // and stale ones would undo the operation.
  MostraModelloInEditor();
  MostraMessaggio("Operazione terminata");
}

void AssegnaCaratteri() {
  TFormModPdP& f = *FormModPdP;
  const std::string nome = f.EditCarattereComune.Text;
  // Relies on the grid constants being consecutive from the header to the constants. The grids
  // beyond that range are not touched.
  for (int g = GRIGLIA_TESTATA; g <= GRIGLIA_COSTANTI; ++g) {
    TStringGrid& s = *f.Griglia(g);
    // Row 0 holds the headings. In the other rows a font cell is replaced only if it already names
    // a font, so blank ones stay blank.
    for (int r = 1; r < s.RowCount; ++r)
      for (int c : {static_cast<int>(COL_CARATTERE1), static_cast<int>(COL_CARATTERE2)})
        if (!TestoVuoto(std::as_const(s).Cells(c, r))) s.Cells(c, r) = nome;
  }
  MostraMessaggio("Operazione (Assegna caratteri) terminata");
}

// Lets the document number print with its "N." and the year as one text. Where a constant "N."
// stands to the left of the number on the same line, the number field is widened to cover its
// place and the prefix option replaces the constant.
void ImpostaNumeroConAnno() {
  TFormModPdP& f = *FormModPdP;
  TStringGrid& cost = f.StringGrid6;
  TStringGrid& test = f.StringGrid1;
  // Unticked first, then ticked again only if the merge below succeeds, so a tick left from before
  // does not survive when no suitable "N." is found.
  f.CheckPrefissoN.Checked = false;
  for (int r = 1; r < cost.RowCount; ++r) {
    // The text must be exactly "N.". The break at the end of the loop body means only the first
    // such row is considered, even when its position does not fit.
    if (std::as_const(cost).Cells(COL_CAMPO, r) != "N.") continue;
    const double cx = LeggiNumeroOZero(cost.Cells(COL_X1, r), 11), cy = LeggiNumeroOZero(cost.Cells(COL_Y1, r), 11);
    const double nx = LeggiNumeroOZero(test.Cells(COL_X1, 9), 11), ny = LeggiNumeroOZero(test.Cells(COL_Y1, 9), 11);
    const double nl = LeggiNumeroOZero(test.Cells(COL_L1, 9), 11);
    if (nx > cx && !DifferiscePiuDi(ny, cy, 0.001)) {
      cost.Cells(COL_L1, r) = "";
      // The new length reaches from the start of "N." to the old end of the number. With "N." at
      // 10 and the number at 18 with length 20, it is 18 - 10 + 20 = 28 and the new X is 10, so
      // the right edge stays at 38.
      test.Cells(COL_L1, 9) = FormattaNumero(11, true, nx - cx + nl);
      test.Cells(COL_X1, 9) = FormattaNumero(11, true, cx);
      f.CheckPrefissoN.Checked = true;
    }
    break;
  }
  // Year and digit count are set whether or not an "N." was merged.
  f.CheckAnno.Checked = true;
  f.SpinCifre.Value = 0;
}

void ImpostaFineDettaglio() {
  TFormModPdP& f = *FormModPdP;
  // Row 14 of the header grid is the "Segue" text that the button's caption refers to. The detail
  // ends 1 below its Y, rounded because the field takes whole numbers: 250.4 gives 251.
  const double y = LeggiNumeroOZero(f.StringGrid1.Cells(COL_Y1, 14), 11);
  f.SpinYFine.Value = static_cast<int>(Round(y + 1));
  // The text is also brought in line with the detail, 1 to the right of the X in row 2 of the
  // detail grid: 12 there gives 13 here.
  f.StringGrid1.Cells(COL_X1, 14) = FormattaNumero(11, true, LeggiNumeroOZero(f.StringGrid3.Cells(COL_X1, 2), 11) + 1);
}

void ImpostaNomiCodiciGdo() {
  // These names have fixed rows in the "Testata 2" grid: 6 and 7 here, 4 and 5 in
  // ImpostaNomiAgenti, so the two buttons do not overwrite each other.
  ScriviCellaGriglia(6, COL_CAMPO, GRIGLIA_TESTATA2, "Codice Punto Vendita");
  ScriviCellaGriglia(7, COL_CAMPO, GRIGLIA_TESTATA2, "Codice GDO");
}
void ImpostaNomiAgenti() {
  ScriviCellaGriglia(4, COL_CAMPO, GRIGLIA_TESTATA2, "Agente");
  ScriviCellaGriglia(5, COL_CAMPO, GRIGLIA_TESTATA2, "Sub-Agente");
}

// Fills a picture group with a preset: 1 for a logo in the left half, 2 for one in the right half,
// 3 for a watermark behind the detail. Presets 1 and 2 both use the first group, so the later
// choice replaces the earlier; the watermark has the second group to itself.
void ImpostaImmagineDefault(int quale) {
  TFormModPdP& f = *FormModPdP;
  const double m = StatoModPdP.MinX, M = StatoModPdP.MaxX;
  auto metti = [](TGruppoImmagine& g, const char* nome, double x1, double x2, int y1, int y2, bool centraY) {
    g.Inserire.Checked = true;
    g.Nome.Text = nome;
    g.X1.Value = static_cast<int>(Round(x1));
    g.X2.Value = static_cast<int>(Round(x2));
    g.Y1.Value = y1;
    g.Y2.Value = y2;
    g.CentraX.Checked = true;
    g.CentraY.Checked = centraY;
  };
  // With limits 10 and 200 the middle is 105, so the left logo spans 10 to 105 and the right one
  // 105 to 200. Passing the present state of CentraY keeps it, since metti assigns that box in
  // each case.
  if (quale == 1) metti(f.Immagine1, "Logo1.bmp", m, m + (M - m) / 2, 1, 42, f.Immagine1.CentraY.Checked);
  if (quale == 2) metti(f.Immagine1, "Logo1.bmp", m + (M - m) / 2, M, 1, 42, f.Immagine1.CentraY.Checked);
  // The height comes from the detail limits as they stand in the window now. If these are changed
  // afterwards, the preset has to be applied again. With limits 10 and 200 the width runs from 16
  // to 194.
  if (quale == 3) metti(f.Immagine2, "Logo1-f.bmp", m + 6, M - 6, f.SpinYInizio.Value + 3, f.SpinYFine.Value + 6, true);
  AggiornaImmaginiVisibili();
}

void ImpostaSeparatoreDefault() {
  TFormModPdP& f = *FormModPdP;
  // 8421504 is 0x808080, a medium grey. The line is set 1 inside the limits at both ends, so 10
  // and 200 give 11 and 199.
  f.PanelSepColore.Color = static_cast<TColor>(8421504);
  f.EditSepX1.Text = FormattaNumero(11, true, StatoModPdP.MinX + 1);
  f.EditSepX2.Text = FormattaNumero(11, true, StatoModPdP.MaxX - 1);
  f.EditSepSotto.Text = FormattaNumero(11, true, 1.2);
}

// ---------------------------------------------------------------------------------------------
// Opening

bool ApriModificaModelloFinestra(const std::string& nome, const std::string& estensione, int tipoModello, int x, int y) {
  // Opens the editor on one layout and returns true only if it was saved. A point x, y other than
  // zero selects the entry printed there. The active document type may be replaced while the
  // window is open and is put back at the end.
  RecStatoModPdP& s = StatoModPdP;
  const TipoDocumento tipoPrima = DocAttivo.TipoDocAttivo;
  s.TipoModello = tipoModello;
  s.Salvato = false;
  ModelloAttivo.TipoModello = tipoModello;
  // Leaves before the document type is replaced, so there is nothing to restore on this path.
  if (!CaricaArchiviTipo(AArtCliFor7)) return false;
  if (!FormModPdP) CreaFinestraModPdP();
  TFormModPdP& f = *FormModPdP;
  // Layouts that are not for documents are edited under type 1, whatever document is active. This
  // has to come before the lines below, which derive the stored type and PercorsoSysDoc from it.
  if (tipoModello != MODELLO_DOCUMENTO) DocAttivo.TipoDocAttivo = static_cast<TipoDocumento>(1);
  s.TipoDocumento = static_cast<int>(DocAttivo.TipoDocAttivo);
  CaricaNomiSpese();
  s.Percorso = UnisciPercorso(Cartelle.CartellaDocumenti, ImpostaEstensione(TogliSpazi(nome), estensione));
  s.PercorsoSysDoc = CreaNomeFileSysDoc(DocAttivo.TipoDocAttivo);
  // The loading comes before the two refreshes, because which fields are visible depends on the
  // ticks it brings in.
  CaricaModelloInEditor(s.Percorso);
  AggiornaImmaginiVisibili();
  AggiornaPreferenzeVisibili();
  // The window is reused, so all four tabs are set at each opening. A document shows them all, a
  // till receipt (MODELLO_SCONTRINO) lacks "Testata 2" and the customer page, and MODELLO_RICEVUTA
  // lacks "Testata 2" and the two detail pages at the end.
  f.TabTestata2.TabVisible = tipoModello == MODELLO_DOCUMENTO;
  f.TabAnagrafica.TabVisible = tipoModello != MODELLO_SCONTRINO;
  f.TabNomiDett.TabVisible = tipoModello != MODELLO_RICEVUTA;
  f.TabArticoli.TabVisible = tipoModello != MODELLO_RICEVUTA;
  const std::string base = EstraiNomeBase(s.Percorso);
  f.Caption = "Modifica File Parametri " + base;
  f.EditAnnotazioni.Hint = PrimaParola(base);
  // The frames option is a setting of the run and not taken from the layout here: it is copied in
  // before showing and back out afterwards, even when the user cancels.
  f.CheckCornici.Checked = CorniciDati.Attive;
  f.ButtonFilconad.Visible = ParametriSys.EsportazioneConadOk;
  f.ButtonAgenti.Visible = ParametriSys.CalcoloProvvigioni > 0;
  AggiornaStrumentiSchema();
  f.PageControl1.ActivePage = &f.TabDimensioni;
  // Comes after the first page is chosen, so that a page picked for the entry at the point is not
  // replaced. Both coordinates must differ from zero, 0 standing for no point.
  if (x != 0 && y != 0) TrovaVoceAlPunto(x, y);
  // The resident window may still carry the mrOk of its last closing.
  f.ModalResult = mrNone;
  f.ShowModal();
  CorniciDati.Attive = f.CheckCornici.Checked;
  DocAttivo.TipoDocAttivo = tipoPrima;
  return s.Salvato;
}

// Safe to call again: an existing window is kept. FormModPdP is set once construction is complete,
// so until then a resize finds it different from this and skips AdattaColonneEditor.
void CreaFinestraModPdP() {
  if (qoModPdP::Finestra) return;
  qoModPdP::Finestra = std::make_unique<TFormModPdP>();
  FormModPdP = qoModPdP::Finestra.get();
}

void LiberaFinestraModPdP() {
  // Cleared before the window is destroyed, so an event raised during destruction does not take it
  // for the resident one.
  FormModPdP = nullptr;
  qoModPdP::Finestra.reset();
}

// Other modules open the editor through this service entry, so it must be registered before the
// first of them asks for it.
void RegistraServiziModPdP() { ServiziStampaDoc.ApriModificaModello = ApriModificaModelloFinestra; }

namespace qoModPdP {
namespace {
void AzzeraStatoEditor() { AzzeraStatoModPdP(); }
// Resets the state record only; the window itself is released by LiberaFinestraModPdP.
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoEditor);
}  // namespace
}  // namespace qoModPdP
