// The window of the bulk updates and its opening routine (see qoPnMAgg.h).
#include <initializer_list>

#include "common/qoDomandBarra.h"
#include "archive/qoArcEle.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoServAnag.h"
#include "archive/qoglArch.h"
#include "common/HelpHtml.h"
#include "common/qoVisAgg.h"
#include "common/qolibNum.h"
#include "masterdata/qoRicer.h"
#include "platform/ui/Layout.h"
#include "warehouse/qoPnMAggForm.h"

namespace qoPnMAggWin {
namespace {

// Builds and runs the single dialog that serves all three bulk updates, with its kind fixed at
// construction. The opening routine checks access, has the items selected, then shows the window
// with their count. The option buttons decide which inputs are visible, and the confirm button
// gathers the choices into one options structure and passes it to the matching update function.
// Texts, help page and log name come from a table indexed by the kind, while the layout table is
// common to all.
constexpr int kLarghezza = 660, kAiuto = 200;

using F = TFormPnMAgg;
// The caption is provisional, since ImpostaFaccia replaces it during construction. The progress
// bar, the lowest control above the button bar, ends at 208 + 14 = 222, within the 236 reserved.
constexpr DatiFinestra kFinestra{.Nome = "FormPnMAgg", .Caption = "Aggiorna Media delle Vendite",
                                 .Larghezza = kLarghezza, .Altezza = 236 + kAltezzaBarraBottoni,
                                 .Bordo = bsDialog, .Icone = biSystemMenu, .Posizione = poScreenCenter};
// The help pane takes 200 of the 660 width, leaving 460; the widest rows end at 8 + 440 = 448.
// Controls that belong together share a note number, such as the date option and its picker.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Label1>("", 8, 8, 440, 16).ConNota(1).Con([](TLabel& l) {
      l.AutoSize = false;
      l.Font.Style = fsBold;
    }),
    Ctrl<&F::RadioButton1>("alla data del:", 8, 44, 130, 17).ConNota(2).Clic<&F::OpzioneClick>(),
    Ctrl<&F::DateTimePicker1>(nullptr, 142, 42, 110, 21).ConNota(2),
    Ctrl<&F::RadioButton2>("alla data dell'ultima vendita", 8, 70, 300, 17).ConNota(4).Clic<&F::OpzioneClick>(),
    Ctrl<&F::RadioButton3>("utilizza la quantità da inventario", 8, 96, 300, 17).ConNota(5).Clic<&F::OpzioneClick>(),
    Ctrl<&F::RadioButton4>("utilizza:", 8, 122, 90, 17).ConNota(6).Clic<&F::OpzioneClick>(),
    Ctrl<&F::Edit1>("0", 102, 120, 110, 21).ConNota(6),
    Ctrl<&F::Label2>("", 8, 152, 440, 16).ConNota(1).Con([](TLabel& l) { l.AutoSize = false; }),
    Ctrl<&F::CheckBox33>("Ricerca degli Articoli", 8, 180, 300, 17)
        .Suggerisce("Consentire la Ricerca degli Articoli nei comandi del menu Magazzino"),
    Ctrl<&F::ProgressBar1>(nullptr, 8, 208, 440, 14).Nascosta(),
    Ctrl<&F::BitBtn1>("Aggiorna", 8, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::BitBtn1Click>(),
    Ctrl<&F::BitBtn2>("Annulla", 96, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1>(),
    Ctrl<&F::BitBtn3>("Help", 184, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1>(),
    Ctrl<&F::Button_log>("Storico", 272, 8, kLarghezzaBottone, kAltezzaBottone)
        .Su<&F::Panel1>()
        .Clic<&F::Button_logClick>(),
    Ctrl<&F::CheckBox27>("Note di aiuto", 380, 12, 120, 17).Su<&F::Panel1>(),
    Ctrl<&F::Panel_Aiuto>().Allinea(alRight, kAiuto),
    Ctrl<&F::RichEdit1>().Allinea(alClient),
};

struct Faccia {
  const char* Titolo;
  const char* Spiegazione;
  const char* Guida;
  const char* Log;
};
// Indexed by Tipo, so the order must follow the kinds. The log names repeat the kLog constants of
// the update code and have to change together with them, or the history button would open a
// different log from the one written.
constexpr Faccia kFacce[3] = {
    {"Calcola la media delle vendite", "considerando la prima data di vendita e la data sopra scelta.",
     "magazzino\\media_vendite.html", "MediaVend.log"},
    {"Calcola la scorta minima", "moltiplicando la media delle vendite per i giorni di consegna.",
     "magazzino\\scorta_minima.html", "ScortaMin.log"},
    {"Aggiorna la quantità iniziale", "assegnandogli il valore sopra scelto.", "magazzino\\quantita_iniziale.html",
     "QtaIniziale.log"},
};

}  // namespace
}  // namespace qoPnMAggWin


// A kind outside 0 to 2 becomes 0. As Tipo is const, each later lookup in kFacce stays within its
// three entries.
TFormPnMAgg::TFormPnMAgg(int tipo) : TForm("TFormPnMAgg"), Tipo(tipo < 0 || tipo > 2 ? 0 : tipo) {
  const qoPnMAggWin::Faccia& f = qoPnMAggWin::kFacce[Tipo];
  HelpFile = f.Guida;
  Cornice.Collega(*this, Panel1, JvGradient1, {.Annulla = &BitBtn2, .Aiuto = &BitBtn3, .Simboli = false});
  Cornice.PaginaGuida = HelpFile;
  Cornice.OnShow = Evento(this, &TFormPnMAgg::FormShow);
  // The common layout goes first; the note offsets and texts specific to the kind below adjust
  // what it set. For kind 2, note 4 becomes 204.
  DisponiFinestra(*this, qoPnMAggWin::kFinestra, qoPnMAggWin::kControlli);
  // Each kind has its own hundred of help-note pages.
  for (TControl* c : std::initializer_list<TControl*>{&Label1, &Label2, &RadioButton1, &DateTimePicker1, &RadioButton2,
                                                     &RadioButton3, &RadioButton4, &Edit1})
    c->Tag += Tipo * 100;
  NoteAiuto.Collega(*this, Name, RichEdit1, Panel_Aiuto, CheckBox27, UltStampe.MostraPannelloAiuto);
  Label2.Caption = f.Spiegazione;
  DateTimePicker1.Date = Date();
  // The same button means "last sale" for kind 0 and "current quantity" for kind 2, so only its
  // text changes.
  if (Tipo == 2) RadioButton2.Caption = "utilizza la quantità attuale";
  // The default choice is set before ImpostaFaccia, because the visibility of the date picker and
  // the edit box depends on it.
  if (Tipo == 0) RadioButton1.Checked = true;
  if (Tipo == 2) RadioButton2.Checked = true;
  ImpostaFaccia(0);
}

// Below 2 the title uses the singular wording, from 2 the number: 5 gives " dei 5 articoli
// ricercati". The constructor passes 0 as a placeholder until the opening routine supplies the
// real count.
void TFormPnMAgg::ImpostaFaccia(int selezionati) {
  const std::string titolo = qoPnMAggWin::kFacce[Tipo].Titolo;
  Caption = titolo;
  Label1.Caption = titolo + (selezionati < 2 ? std::string(" dell'articolo ricercato")
                                             : " dei " + FormattaNumero(1, false, selezionati) + " articoli ricercati");
  AggiornaOpzioni();
}

// Called again at each option click. The date picker and the edit box appear only while the option
// they belong to is chosen; kind 1 has no options at all.
void TFormPnMAgg::AggiornaOpzioni() {
  RadioButton1.Visible = Tipo == 0;
  RadioButton2.Visible = Tipo != 1;
  RadioButton3.Visible = Tipo == 2;
  RadioButton4.Visible = Tipo == 2;
  DateTimePicker1.Visible = Tipo == 0 && RadioButton1.Checked;
  Edit1.Visible = Tipo == 2 && RadioButton4.Checked;
  Changed();
}

OpzioniAggiornaArticoli TFormPnMAgg::Opzioni() const {
  OpzioniAggiornaArticoli o;
  o.AllaData = RadioButton1.Checked;
  o.Data = DateTimePicker1.Date;
  // RadioButton2 is not tested: when neither of the other two is chosen the source is 0, the
  // current quantity. Only kind 2 uses this value.
  o.Sorgente = RadioButton3.Checked ? 1 : RadioButton4.Checked ? 2 : 0;
  o.Valore = Edit1.Text;
  return o;
}

void TFormPnMAgg::FormShow(TObject*) {
  NoteAiuto.ImpostaSuggerimenti({&Label1, &RadioButton1, &RadioButton2, &RadioButton3, &RadioButton4});
}

void TFormPnMAgg::OpzioneClick(TObject*) { AggiornaOpzioni(); }

void TFormPnMAgg::Button_logClick(TObject*) { MostraStorico(Caption, qoPnMAggWin::kFacce[Tipo].Log); }

void TFormPnMAgg::BitBtn1Click(TObject*) {
  const OpzioniAggiornaArticoli o = Opzioni();
  if (Tipo == 0) CalcolaMediaVendite(o, &ProgressBar1);
  else if (Tipo == 1) CalcolaScortaMinima(&ProgressBar1);
  else AggiornaQuantitaIniziale(o, &ProgressBar1);
  // PerOgniArticolo makes the bar visible and leaves it full, so it is hidden again here.
  ProgressBar1.Visible = false;
  ProgressBar1.Changed();
  ModalResult = mrOk;
}

void AggiornaMediaVendite(int modo) {
  RecArchivio* a = ArchArticoli;
  if (!a) return;
  // Two permissions are needed, the one for the archive's own module and the one for area 12.
  if (!ControllaAccesso(TrovaModuloAnagrafica(a->TipoArc7), true, true) || !ControllaAccesso(12, true, true)) return;
  // The search opens only if SelezionaTuttiArticoli returns false. ApriRicerca is tested before
  // the call, and without it, or when it returns false, no window is shown.
  if (!SelezionaTuttiArticoli() &&
      !(ApriRicerca &&
        ApriRicerca(a, "Articoli su cui effettuare l'aggiornamento", false, true, false, false, false, false)))
    return;
  TFormPnMAgg f(modo);
  // The selection has to be settled by now, because both this count and the update itself go by
  // the ValidoSel marks.
  f.ImpostaFaccia(ContaValidoSel(a->PElemtr));
  f.CheckBox33.Checked = ParametriSys.RicercaArticoliMagOk;
  f.ShowModal();
  // Stored back however the window was closed, so the search setting changes even if no update was
  // run.
  ParametriSys.RicercaArticoliMagOk = f.CheckBox33.Checked;
}
