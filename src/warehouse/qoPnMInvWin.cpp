// The inventory window, the current-quantity recalculation window and the realignment date
// dialog, with their opening routines (see qoPnMInvWin.h).
#include "warehouse/qoPnMInvWin.h"

#include <initializer_list>

#include "archive/qoArcEle.h"
#include "archive/qoDatPwo.h"
#include "archive/qoMagazz.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoServAnag.h"
#include "archive/qoglArch.h"
#include "common/HelpHtml.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoMessagg.h"
#include "common/qoVisAgg.h"
#include "common/qoUtilGr.h"
#include "common/qoVisMan.h"
#include "common/qolibTxt.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "masterdata/qoRicer.h"
#include "platform/os/Clock.h"
#include "platform/ui/Layout.h"
#include "warehouse/qoPnMInvForm.h"

// Builds three windows from constexpr control tables, turns the state of their controls into an
// OpzioniInventario and hands it to the calculation, carry or recalculation routine. The two
// inventory windows open through routines that first call PreparaArticoli, since what follows
// dereferences ArchArticoli and works on the selected items. Clicks on the options lead to
// AggiornaOpzioni, which decides what is visible; Opzioni then reads visibility back, so the two
// must change together. The realignment and start-up runs use the same entry points but set their
// options in code and show no window. The modal runs report through Eseguito, not through the
// modal result.
const char* const kPassiRiallineamento[5] = {
    "1/5 - Calcolo la \"Quantità Attuale\" dai suoi Movimenti",
    "2/5 - Azzero i Movimenti della \"Quantità Attuale\"",
    "3/5 - Calcolo la quantità esistente in magazzino",
    "4/5 - Azzero la quantità in magazzino",
    "5/5 - Azzero il campo \"Quantità Attuale\" dell'anagrafica Articoli",
};

namespace qoPnMInvWin {
namespace {

// The width holds the control column, 8 + 480 = 488, and the help panel of 206: 694 of the 706
// pixels. The lowest control, the progress bar, ends at 460 + 14 = 474, inside the 480 kept above
// the button bar.
constexpr int kLarghezza = 706, kAiuto = 206, kAltezza = 480 + kAltezzaBarraBottoni;

using F = TFormPnMInv;
// The caption is a starting value: ImpostaFaccia replaces it with the one of the carry or of the
// calculation, and Button_logClick passes that later text on to the history window.
constexpr DatiFinestra kFinestra{.Nome = "FormPnMInv", .Caption = "Inventario di magazzino", .Larghezza = kLarghezza,
                                 .Altezza = kAltezza, .Bordo = bsDialog, .Icone = biSystemMenu,
                                 .Posizione = poScreenCenter};
// The four numbers of a row are left, top, width and height. CheckBox1 and CheckBox6 both sit at
// 8, 336: AggiornaOpzioni shows the first for the calculation and the second for the carry, so
// their visibility conditions must stay opposite.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Label1>("", 8, 8, 480, 16).Con([](TLabel& l) {
      l.AutoSize = false;
      l.Font.Style = fsBold;
    }),
    Ctrl<&F::Label2>("", 8, 28, 480, 16).Con([](TLabel& l) { l.AutoSize = false; }),
    Ctrl<&F::GroupBox1>("", 8, 50, 480, 200).ConNota(1),
    Ctrl<&F::RadioGroup1>("", 8, 18, 232, 150).ConNota(2).Clic<&F::OpzioneClick>().Con([](TRadioGroup& g) {
      // Voci overwrites items that exist and adds none, so the five placeholders are needed for
      // the five quantity choices to get a caption.
      for (int i = 0; i < 5; ++i) g.Items.Add("-");
    }),
    Ctrl<&F::RadioGroup2>("", 248, 18, 224, 100).ConNota(3).Clic<&F::OpzioneClick>().Con([](TRadioGroup& g) {
      // One placeholder for each of the three average choices that AggiornaOpzioni names through
      // VoceMediaInventario.
      for (int i = 0; i < 3; ++i) g.Items.Add("-");
    }),
    Ctrl<&F::ComboBox_mmAtt>(nullptr, 248, 126, 110, 21)
        .Suggerisce("Magazzino su cui si vuole effettuare l'elaborazione")
        .Con([](TComboBox& c) { c.Style = csDropDownList; }),
    Ctrl<&F::ComboBox_mmInv>(nullptr, 362, 126, 110, 21)
        .Suggerisce("Magazzino su cui si vuole effettuare l'elaborazione")
        .Con([](TComboBox& c) { c.Style = csDropDownList; }),
    Ctrl<&F::CheckBox_mod>("Modifica", 8, 176, 100, 17).Clic<&F::OpzioneClick>(),
    Ctrl<&F::CheckBox2>("Analizzare l'intero anno", 8, 258, 300, 17)
        .ConNota(4)
        .Clic<&F::OpzioneClick>()
        .Con([](TCheckBox& c) { c.Checked = true; }),
    Ctrl<&F::Label_Anno>("Anno Prima Nota da analizzare", 8, 283, 190, 16),
    Ctrl<&F::SpinEdit1>(nullptr, 202, 280, 70, 22)
        .ConNota(5)
        .Con([](TSpinEdit& s) { s.MinValue = 1994, s.MaxValue = 2099; })
        .Al<&TSpinEdit::OnChange, &F::SpinEdit1Change>(),
    Ctrl<&F::Label_Data>("Analizzare la Prima Nota dal 1 Gennaio al", 8, 309, 270, 16),
    Ctrl<&F::DateTimePicker1>(nullptr, 282, 306, 110, 21).ConNota(5),
    Ctrl<&F::CheckBox1>("Visualizzare le registrazioni di prima nota errate", 8, 336, 480, 17).ConNota(6),
    Ctrl<&F::CheckBox6>("Riportare anche le quantità negative", 8, 336, 480, 17)
        .ConNota(7)
        .Condivide<&F::CheckBox1>()
        .Con([](TCheckBox& c) { c.Checked = true; }),
    Ctrl<&F::CheckBox_AggAna>("Aggiornare anche gli altri campi dell'anagrafica", 8, 356, 480, 17).ConNota(8),
    Ctrl<&F::CheckBox3>("Calcola Dati Inventario in successione", 8, 376, 480, 17).ConNota(9),
    Ctrl<&F::CheckBox4>("Inserire il risultato anche nella Quantità Iniziale", 8, 396, 480, 17).ConNota(10),
    Ctrl<&F::CheckBox5>("Inserire l’anno nel nome del campo", 8, 416, 480, 17).ConNota(11),
    Ctrl<&F::CheckBox33>("Ricerca degli Articoli", 8, 436, 480, 17)
        .Suggerisce("Consentire la Ricerca degli Articoli nei comandi del menu Magazzino")
        .ConNota(12),
    Ctrl<&F::ProgressBar1>(nullptr, 8, 460, 480, 14).Nascosta(),
    Ctrl<&F::BitBtn1>("Calcola", 8, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::BitBtn1Click>(),
    Ctrl<&F::BitBtn2>("Annulla", 96, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1>(),
    Ctrl<&F::BitBtn3>("Help", 184, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1>(),
    Ctrl<&F::Button_log>("Storico", 272, 8, kLarghezzaBottone, kAltezzaBottone)
        .Su<&F::Panel1>()
        .Clic<&F::Button_logClick>(),
    Ctrl<&F::CheckBox27>("Note di aiuto", 380, 12, 120, 17).Su<&F::Panel1>(),
    Ctrl<&F::Panel_Aiuto>().Allinea(alRight, kAiuto),
    Ctrl<&F::RichEdit_Aiuto>().Allinea(alClient),
};

using Q = TFormPnMqIv;
constexpr DatiFinestra kFinestraQ{.Nome = "FormPnMqIv", .Caption = "Calcola quantità", .Larghezza = kLarghezza,
                                  .Altezza = 440 + kAltezzaBarraBottoni, .Bordo = bsDialog, .Icone = biSystemMenu,
                                  .Posizione = poScreenCenter};
// CheckBox3 and CheckBox4 share the place at 8, 356. AggiornaOpzioni shows the first for choices 3
// and 4 and the second for 0 and 1, so they never overlap; for choice 2 the place stays empty.
constexpr RigaFinestra<Q> kControlliQ[] = {
    Ctrl<&Q::Label1>("", 8, 8, 480, 16).Con([](TLabel& l) {
      l.AutoSize = false;
      l.Font.Style = fsBold;
    }),
    Ctrl<&Q::Label2>("analizzando i movimenti.", 8, 28, 480, 16).Con([](TLabel& l) { l.AutoSize = false; }),
    Ctrl<&Q::GroupBox1>(" Calcolare ... ", 8, 50, 480, 200).ConNota(1),
    Ctrl<&Q::RadioGroup1>(" inserire il risultato del calcolo nella ...", 8, 18, 300, 150)
        .ConNota(2)
        .Clic<&Q::OpzioneClick>()
        .Con([](TRadioGroup& g) {
          // Same five placeholders as in the inventory window; AggiornaOpzioni deletes the last
          // two when there is a single warehouse.
          for (int i = 0; i < 5; ++i) g.Items.Add("-");
        }),
    Ctrl<&Q::ComboBox_mmAtt>(nullptr, 316, 100, 150, 21)
        .Suggerisce("Magazzino su cui si vuole effettuare l'elaborazione")
        .Con([](TComboBox& c) { c.Style = csDropDownList; }),
    Ctrl<&Q::ComboBox_mmInv>(nullptr, 316, 130, 150, 21)
        .Suggerisce("Magazzino su cui si vuole effettuare l'elaborazione")
        .Con([](TComboBox& c) { c.Style = csDropDownList; }),
    Ctrl<&Q::CheckBox_mod>("Modifica", 8, 176, 100, 17).Clic<&Q::OpzioneClick>(),
    Ctrl<&Q::CheckBox2>("Analizzare l'intero anno", 8, 258, 300, 17)
        .ConNota(4)
        .Clic<&Q::OpzioneClick>()
        .Con([](TCheckBox& c) { c.Checked = true; }),
    Ctrl<&Q::Label_Anno>("Anno movimenti da analizzare", 8, 283, 190, 16),
    Ctrl<&Q::SpinEdit1>(nullptr, 202, 280, 70, 22)
        .ConNota(5)
        .Con([](TSpinEdit& s) { s.MinValue = 1994, s.MaxValue = 2099; })
        .Al<&TSpinEdit::OnChange, &Q::SpinEdit1Change>(),
    Ctrl<&Q::Label_Data>("Analizzare i Movimenti dal 1 Gennaio al", 8, 309, 270, 16),
    Ctrl<&Q::DateTimePicker1>(nullptr, 282, 306, 110, 21).ConNota(5),
    Ctrl<&Q::CheckBox1>("Visualizzare i movimenti errati", 8, 336, 480, 17).ConNota(6),
    Ctrl<&Q::CheckBox3>("Calcola Dati Inventario in successione", 8, 356, 480, 17).ConNota(9),
    Ctrl<&Q::CheckBox4>("Inserire il risultato anche nella Quantità Iniziale", 8, 356, 480, 17)
        .ConNota(10)
        .Condivide<&Q::CheckBox3>(),
    Ctrl<&Q::CheckBox5>("Inserire l’anno nel nome del campo", 8, 376, 480, 17).ConNota(11),
    Ctrl<&Q::CheckBox33>("Ricerca degli Articoli", 8, 396, 480, 17)
        .Suggerisce("Consentire la Ricerca degli Articoli nei comandi del menu Magazzino")
        .ConNota(12),
    Ctrl<&Q::ProgressBar1>(nullptr, 8, 420, 480, 14).Nascosta(),
    Ctrl<&Q::BitBtn1>("Calcola", 8, 8, kLarghezzaBottone, kAltezzaBottone).Su<&Q::Panel1>().Clic<&Q::BitBtn1Click>(),
    Ctrl<&Q::BitBtn2>("Annulla", 96, 8, kLarghezzaBottone, kAltezzaBottone).Su<&Q::Panel1>(),
    Ctrl<&Q::BitBtn3>("Help", 184, 8, kLarghezzaBottone, kAltezzaBottone).Su<&Q::Panel1>(),
    Ctrl<&Q::Button_log>("Storico", 272, 8, kLarghezzaBottone, kAltezzaBottone)
        .Su<&Q::Panel1>()
        .Clic<&Q::Button_logClick>(),
    Ctrl<&Q::CheckBox27>("Note di aiuto", 380, 12, 120, 17).Su<&Q::Panel1>(),
    Ctrl<&Q::Panel_Aiuto>().Allinea(alRight, kAiuto),
    Ctrl<&Q::RichEdit_Aiuto>().Allinea(alClient),
};

using R = TFormRialMag;
constexpr DatiFinestra kFinestraR{.Nome = "FormRialMag", .Caption = "Riallinea Magazzino", .Larghezza = 460,
                                  .Altezza = 250 + kAltezzaBarraBottoni, .Bordo = bsDialog, .Icone = biSystemMenu,
                                  .Posizione = poScreenCenter};
// The date picker starts disabled and CheckBox1Click enables it, so the date shown on opening
// cannot be altered without ticking the box first.
constexpr RigaFinestra<R> kControlliR[] = {
    Ctrl<&R::RichEdit1>(nullptr, 8, 8, 444, 150)
        .Con([](TRichEdit& r) {
          r.ReadOnly = true;
          r.Color = clInfoBk;
        })
        .Al<&TControl::OnDblClick, &R::RichEdit1DblClick>(),
    Ctrl<&R::Label1>("Data riallineamento (da riportare nelle registrazioni)", 8, 170, 330, 16),
    Ctrl<&R::DateTimePicker1>(nullptr, 342, 167, 110, 21).Con([](TDateTimePicker& d) { d.Enabled = false; }),
    Ctrl<&R::CheckBox1>("Consenti la modifica della data", 8, 200, 300, 17).Clic<&R::CheckBox1Click>(),
    Ctrl<&R::Button_Avvia>("Avvia Riallineamento", 8, 8, 150, kAltezzaBottone).Su<&R::Panel1>().Con([](TButton& b) {
      // The modal result closes the dialog by itself, without a click handler;
      // ChiediDataRiallineamento takes the date on mrOk and on no other result.
      b.ModalResult = mrOk;
    }),
    Ctrl<&R::Button_Annulla>("&Annulla", 166, 8, kLarghezzaBottone, kAltezzaBottone).Su<&R::Panel1>(),
};

// The item texts of a radio group (a name that is empty shows as "-").
void Voci(TRadioGroup& g, const std::vector<std::string>& voci) {
  // Stops at the shorter of the two lists, so a radio group already cut to three items accepts a
  // longer list of texts without an index out of range.
  for (size_t i = 0; i < voci.size() && i < static_cast<size_t>(g.Items.Count()); ++i)
    g.Items.Put(static_cast<int>(i), voci[i]);
  // The items were replaced one by one behind the control's back, so it is told once at the end
  // that it changed.
  g.Changed();
}

// Both 0 and 1 give the singular text; from 2 upwards the formatted count goes into the plural
// one. The leading space lets the callers append the result directly to their sentence.
std::string Conteggio(int selezionati) {
  return selezionati < 2 ? " dell'articolo ricercato"
                         : " dei " + FormattaNumero(1, false, selezionati) + " articoli ricercati";
}

// Gives 31 December of the year, the end date the windows propose whenever the year changes. The
// year must fit in 16 bits; the spin edits keep it between 1994 and 2099.
TDateTime FineAnno(int anno) { return EncodeDate(static_cast<uint16_t>(anno), 12, 31); }

// Turns the zero-based list position into a warehouse number counted from 1: index 2 is warehouse
// 3. With nothing selected, index -1, it falls back to warehouse 1, which also covers a combo left
// empty.
int MagazzinoDi(const TComboBox& c) { return c.ItemIndex() < 0 ? 1 : c.ItemIndex() + 1; }

// Answers false also when the item archive is not there, so the windows can be laid out as for a
// single warehouse without dereferencing a null pointer.
bool PiuMagazzini() { return ArchArticoli && ArchArticoli->DAT.NumMagazzini > 1; }

}  // namespace
}  // namespace qoPnMInvWin


// ---------------------------------------------------------------------------------------------
// TFormPnMInv

TFormPnMInv::TFormPnMInv(bool riporto) : TForm("TFormPnMInv"), Riporto(riporto) {
  // The same class serves two commands; Riporto is fixed at construction and picks the help page
  // here, then the texts, the visible options and the routine that is run.
  HelpFile = riporto ? "magazzino\\saldi_magazzino.html" : "magazzino\\dati_inventario.html";
  Cornice.Collega(*this, Panel1, JvGradient1, {.Annulla = &BitBtn2, .Aiuto = &BitBtn3, .Simboli = false});
  Cornice.PaginaGuida = HelpFile;
  Cornice.OnShow = Evento(this, &TFormPnMInv::FormShow);
  DisponiFinestra(*this, qoPnMInvWin::kFinestra, qoPnMInvWin::kControlli);
  NoteAiuto.Collega(*this, Name, RichEdit_Aiuto, Panel_Aiuto, CheckBox27, UltStampe.MostraPannelloAiuto);
  // Without the archive the combos stay empty and MagazzinoDi answers 1. When they have items, the
  // first is selected, so that a shown combo always stands on a real warehouse.
  if (ArchArticoli) {
    CaricaComboMagazzini(ComboBox_mmAtt);
    CaricaComboMagazzini(ComboBox_mmInv);
    if (ComboBox_mmAtt.Items.Count() > 0) ComboBox_mmAtt.ItemIndex = 0;
    if (ComboBox_mmInv.Items.Count() > 0) ComboBox_mmInv.ItemIndex = 0;
  }
  SpinEdit1.Value = DataOggi.AnnoOggi;
  // The date is derived from the spin edit, so the year has to be set first.
  DateTimePicker1.Date = qoPnMInvWin::FineAnno(SpinEdit1.Value);
  // The option states are not applied here: the window is ready only after ImpostaFaccia, which
  // ends with AggiornaOpzioni.
  RadioGroup1.ItemIndex = 0;
  RadioGroup2.ItemIndex = 0;
}

// Dresses the window as carry or as calculation, then refreshes the options. The count goes into
// the heading, so it must be taken after the items have been selected.
void TFormPnMInv::ImpostaFaccia(int selezionati) {
  Caption = Riporto ? "Riporta i Saldi del Magazzino" : "Calcola quantità e costo medio";
  Label1.Caption = (Riporto ? "Riporta, nella prima nota, i saldi di magazzino" : "Calcola la quantità e il costo medio") +
                   qoPnMInvWin::Conteggio(selezionati);
  Label2.Caption = Riporto ? "utilizzando i valori contenuti nei campi dell'anagrafica."
                           : "analizzando l'intera prima nota magazzino.";
  GroupBox1.Caption = Riporto ? " Utilizzare ... " : " Calcolare ... ";
  RadioGroup1.Caption =
      Riporto ? " riportare nei saldi la ..." : " inserire il risultato del calcolo nella ...";
  RadioGroup2.Caption = Riporto ? " riportare nei saldi il ..." : " inserire il risultato del calcolo nel ...";
  Label_Anno.Caption = Riporto ? "Anno Prima Nota da aggiornare" : "Anno Prima Nota da analizzare";
  BitBtn1.Caption = Riporto ? "Riporta" : "Calcola";
  // The carry's help notes are the calculation's pages moved on by 100.
  if (Riporto && !NotePortate) {
    // The flag makes the shift happen once per window: page 1 becomes 101, and a second call of
    // ImpostaFaccia without it would give 201.
    NotePortate = true;
    for (TControl* c : std::initializer_list<TControl*>{&GroupBox1, &RadioGroup1, &RadioGroup2, &CheckBox2, &SpinEdit1,
                                                       &DateTimePicker1, &CheckBox1, &CheckBox6, &CheckBox_AggAna,
                                                       &CheckBox3, &CheckBox4, &CheckBox5, &CheckBox33})
      if (c->Tag > 0) c->Tag += 100;
  }
  // Has to come after the shift: it sets the Tag of SpinEdit1 and DateTimePicker1 outright, to 105
  // for the carry, the same value that 5 + 100 gives.
  AggiornaOpzioni();
}

// Recomputes captions, enabling and visibility from the current choices. It can be run any number
// of times, and must be run after any change made in code to the controls it reads.
void TFormPnMInv::AggiornaOpzioni() {
  const RecArchivio* a = ArchArticoli;
  const bool piu = qoPnMInvWin::PiuMagazzini();
  const int q = RadioGroup1.ItemIndex;
  const bool mod = CheckBox_mod.Checked;
  // Items 3 and 4 exist only with several warehouses.
  while (!piu && RadioGroup1.Items.Count() > 3) RadioGroup1.Items.Delete(RadioGroup1.Items.Count() - 1);
  // The combos depend on the number of warehouses, the face and the choice: 3 shows the first and
  // 4 the second. They are set before the captions, because their visibility is passed to
  // VoceQuantitaInventario below.
  ComboBox_mmAtt.Visible = piu && !Riporto && q == 3;
  ComboBox_mmInv.Visible = piu && !Riporto && q == 4;
  std::vector<std::string> voci;
  for (int i = 0; i < RadioGroup1.Items.Count(); ++i)
    voci.push_back(VoceQuantitaInventario(a, i, Riporto, i == 3 ? ComboBox_mmAtt.Visible : ComboBox_mmInv.Visible));
  qoPnMInvWin::Voci(RadioGroup1, voci);
  qoPnMInvWin::Voci(RadioGroup2, {VoceMediaInventario(a, 0, Riporto), VoceMediaInventario(a, 1, Riporto),
                     VoceMediaInventario(a, 2, Riporto)});
  // The destination of the results stays locked until "Modifica" is ticked; the disabled groups
  // still show the choice that will be used.
  RadioGroup1.Enabled = mod;
  RadioGroup2.Enabled = mod;
  ComboBox_mmAtt.Enabled = mod;
  ComboBox_mmInv.Enabled = mod;
  CheckBox_AggAna.Enabled = mod;
  // The carry works on whole years, whatever CheckBox2 holds: that box is hidden for it just
  // below.
  const bool anno = CheckBox2.Checked || Riporto;
  // Proposes 31 December only when passing from year to date. The test on Visible must precede the
  // assignment further down; otherwise each later click on an option would overwrite a date the
  // user typed.
  if (!anno && !DateTimePicker1.Visible) DateTimePicker1.Date = qoPnMInvWin::FineAnno(SpinEdit1.Value);
  // The Tag selects the help note: 5 for the year, 105 for the year in the carry, 13 when the end
  // date is asked instead.
  SpinEdit1.Tag = DateTimePicker1.Tag = anno ? (Riporto ? 105 : 5) : 13;
  CheckBox2.Visible = !Riporto;
  Label_Anno.Visible = anno;
  SpinEdit1.Visible = anno;
  Label_Data.Visible = !anno;
  DateTimePicker1.Visible = !anno;
  CheckBox1.Visible = !Riporto;
  CheckBox_AggAna.Visible = !Riporto;
  CheckBox6.Visible = Riporto;
  // Running in succession is offered for the two per-warehouse choices, where the user may want to
  // repeat the run for another warehouse with the window still open.
  CheckBox3.Visible = !Riporto && (q == 3 || q == 4);
  CheckBox4.Visible = !Riporto && (q == 0 || q == 1);
  CheckBox5.Visible = !Riporto && (q == 0 || q == 2);
  // The period that can be put in the field name is the year for a whole-year run and the end date
  // otherwise, so the caption follows CheckBox2.
  CheckBox5.Caption = CheckBox2.Checked ? "Inserire l’anno nel nome del campo" : "Inserire la data nel nome del campo";
  Changed();
}

// Takes a snapshot of the controls. A hidden check box counts as unticked even if its tick
// survives from an earlier choice, so an option the user cannot see has no effect.
OpzioniInventario TFormPnMInv::Opzioni() const {
  OpzioniInventario o;
  o.Quantita = RadioGroup1.ItemIndex;
  o.Media = RadioGroup2.ItemIndex;
  // Choice 4 reads its own combo and the others read ComboBox_mmAtt. For choices 0 to 2 that combo
  // is hidden and gives the warehouse it last stood on, at first warehouse 1.
  o.Magazzino = o.Quantita == 4 ? qoPnMInvWin::MagazzinoDi(ComboBox_mmInv) : qoPnMInvWin::MagazzinoDi(ComboBox_mmAtt);
  o.AnnoIntero = CheckBox2.Checked || Riporto;
  o.Anno = SpinEdit1.Value;
  // Filled in for whole-year runs too; AnnoIntero tells which of Anno and DataFine delimits the
  // period.
  o.DataFine = DateTimePicker1.Date;
  o.MostraErrori = CheckBox1.Visible && CheckBox1.Checked;
  o.AggiornaAnagrafica = CheckBox_AggAna.Visible && CheckBox_AggAna.Checked;
  o.QtaIniziale = CheckBox4.Visible && CheckBox4.Checked;
  o.NomeCampi = CheckBox5.Visible && CheckBox5.Checked;
  // Read without a visibility test: in the calculation CheckBox6 is hidden and keeps its initial
  // tick, so Negative is true there.
  o.Negative = CheckBox6.Checked;
  o.Interattivo = true;
  return o;
}

void TFormPnMInv::FormShow(TObject*) {
  NoteAiuto.ImpostaSuggerimenti({&GroupBox1, &RadioGroup1, &RadioGroup2, &CheckBox2, &SpinEdit1, &CheckBox1});
}

void TFormPnMInv::OpzioneClick(TObject*) { AggiornaOpzioni(); }

// A new year always moves the end date to its 31 December, so the year and the hidden date never
// disagree after a change; a date typed before is replaced.
void TFormPnMInv::SpinEdit1Change(TObject*) { DateTimePicker1.Date = qoPnMInvWin::FineAnno(SpinEdit1.Value); }

void TFormPnMInv::Button_logClick(TObject*) {
  MostraStorico(Caption, Riporto ? kLogSaldiMagazzino : kLogCalcoloInventario);
}

// Runs the carry or the calculation with the options as they stand and decides whether the window
// closes. Eseguito keeps the outcome of the last run, so in a succession an earlier result is
// overwritten.
void TFormPnMInv::EseguiCalcoloInventario() {
  const OpzioniInventario o = Opzioni();
  // Opzioni has already ignored the hidden boxes; clearing them as well prevents an old tick from
  // coming back when a later choice shows the box again.
  if (!CheckBox_AggAna.Visible) CheckBox_AggAna.Checked = false;
  if (!CheckBox4.Visible) CheckBox4.Checked = false;
  if (!CheckBox5.Visible) CheckBox5.Checked = false;
  Eseguito = Riporto ? RiportaSaldiMagazzino(o, &ProgressBar1) : CalcolaDatiInventario(o, false, &ProgressBar1);
  // The bar is hidden again because the window may stay open for another run.
  ProgressBar1.Visible = false;
  ProgressBar1.Changed();
  const int q = RadioGroup1.ItemIndex;
  // Leaving without a modal result keeps the window open for the next warehouse. This needs the
  // succession box, a per-warehouse choice and more than one warehouse; the carry always goes on
  // to close.
  if (!Riporto && CheckBox3.Checked && (q == 3 || q == 4) && qoPnMInvWin::PiuMagazzini()) return;
  // Closes even when the run failed or was stopped: the caller looks at Eseguito, not at mrOk.
  ModalResult = mrOk;
}

// Asks for confirmation when the calculation targets the current quantity, choices 1 and 3. The
// carry and the other choices start at once; a refusal leaves the window open and Eseguito
// untouched.
void TFormPnMInv::BitBtn1Click(TObject*) {
  const int q = RadioGroup1.ItemIndex;
  if (!Riporto && (q == 1 || q == 3) &&
      !ChiediSiNo("Attenzione. Confermi ricalcolo della Quantità Attuale?\n"
                  "N.B. Assicurarsi prima del ricalcolo che non vi siano\n"
                  "in vendita e in acquisti Fatture Differite da\n"
                  "contabilizzare e i relativi DdT contabilizzati"))
    return;
  EseguiCalcoloInventario();
}

// ---------------------------------------------------------------------------------------------
// TFormPnMqIv

TFormPnMqIv::TFormPnMqIv() : TForm("TFormPnMqIv") {
  HelpFile = "magazzino\\ricalcola_Qta_attuale.html";
  Cornice.Collega(*this, Panel1, JvGradient1, {.Annulla = &BitBtn2, .Aiuto = &BitBtn3, .Simboli = false});
  Cornice.PaginaGuida = HelpFile;
  Cornice.OnShow = Evento(this, &TFormPnMqIv::FormShow);
  DisponiFinestra(*this, qoPnMInvWin::kFinestraQ, qoPnMInvWin::kControlliQ);
  NoteAiuto.Collega(*this, Name, RichEdit_Aiuto, Panel_Aiuto, CheckBox27, UltStampe.MostraPannelloAiuto);
  if (ArchArticoli) {
    CaricaComboMagazzini(ComboBox_mmAtt);
    CaricaComboMagazzini(ComboBox_mmInv);
    if (ComboBox_mmAtt.Items.Count() > 0) ComboBox_mmAtt.ItemIndex = 0;
    if (ComboBox_mmInv.Items.Count() > 0) ComboBox_mmInv.ItemIndex = 0;
  }
  SpinEdit1.Value = DataOggi.AnnoOggi;
  DateTimePicker1.Date = qoPnMInvWin::FineAnno(SpinEdit1.Value);
  // Starts on choice 1, the current quantity, unlike the inventory window, which starts on 0.
  // BitBtn1Click therefore asks for confirmation unless the user picks another destination.
  RadioGroup1.ItemIndex = 1;
}

// Counterpart of the inventory window's method with a single face: only the heading varies, and
// the refresh at the end brings the controls in line before the window is shown.
void TFormPnMqIv::ImpostaFaccia(int selezionati) {
  Label1.Caption = "Calcola la quantità" + qoPnMInvWin::Conteggio(selezionati);
  AggiornaOpzioni();
}

// Follows the inventory window's rules without the carry and the average cost. The two versions
// are separate code, so a change in the meaning of a quantity choice has to be made in both.
void TFormPnMqIv::AggiornaOpzioni() {
  const RecArchivio* a = ArchArticoli;
  const bool piu = qoPnMInvWin::PiuMagazzini();
  const int q = RadioGroup1.ItemIndex;
  const bool mod = CheckBox_mod.Checked;
  while (!piu && RadioGroup1.Items.Count() > 3) RadioGroup1.Items.Delete(RadioGroup1.Items.Count() - 1);
  ComboBox_mmAtt.Visible = piu && q == 3;
  ComboBox_mmInv.Visible = piu && q == 4;
  std::vector<std::string> voci;
  for (int i = 0; i < RadioGroup1.Items.Count(); ++i)
    voci.push_back(VoceQuantitaInventario(a, i, false, i == 3 ? ComboBox_mmAtt.Visible : ComboBox_mmInv.Visible));
  qoPnMInvWin::Voci(RadioGroup1, voci);
  RadioGroup1.Enabled = mod;
  ComboBox_mmAtt.Enabled = mod;
  ComboBox_mmInv.Enabled = mod;
  const bool anno = CheckBox2.Checked;
  // As in the inventory window, the date is reset on the passage from year to date and not on
  // later clicks, which is why it stands before the visibility assignments.
  if (!anno && !DateTimePicker1.Visible) DateTimePicker1.Date = qoPnMInvWin::FineAnno(SpinEdit1.Value);
  SpinEdit1.Tag = DateTimePicker1.Tag = anno ? 5 : 13;
  Label_Anno.Visible = anno;
  SpinEdit1.Visible = anno;
  Label_Data.Visible = !anno;
  DateTimePicker1.Visible = !anno;
  CheckBox3.Visible = q == 3 || q == 4;
  CheckBox4.Visible = q == 0 || q == 1;
  CheckBox5.Visible = q == 0 || q == 2;
  Changed();
}

// Fills in what this window offers. Media, Negative and AggiornaAnagrafica have no control here
// and keep the defaults of OpzioniInventario.
OpzioniInventario TFormPnMqIv::Opzioni() const {
  OpzioniInventario o;
  o.Quantita = RadioGroup1.ItemIndex;
  o.Magazzino = o.Quantita == 4 ? qoPnMInvWin::MagazzinoDi(ComboBox_mmInv) : qoPnMInvWin::MagazzinoDi(ComboBox_mmAtt);
  o.AnnoIntero = CheckBox2.Checked;
  o.Anno = SpinEdit1.Value;
  o.DataFine = DateTimePicker1.Date;
  // No visibility test is needed, since nothing in this window hides CheckBox1.
  o.MostraErrori = CheckBox1.Checked;
  o.QtaIniziale = CheckBox4.Visible && CheckBox4.Checked;
  o.NomeCampi = CheckBox5.Visible && CheckBox5.Checked;
  o.Interattivo = true;
  return o;
}

void TFormPnMqIv::FormShow(TObject*) {
  NoteAiuto.ImpostaSuggerimenti({&GroupBox1, &RadioGroup1, &CheckBox2, &SpinEdit1, &CheckBox1});
}

void TFormPnMqIv::OpzioneClick(TObject*) { AggiornaOpzioni(); }

void TFormPnMqIv::SpinEdit1Change(TObject*) { DateTimePicker1.Date = qoPnMInvWin::FineAnno(SpinEdit1.Value); }

void TFormPnMqIv::Button_logClick(TObject*) { MostraStorico(Caption, kLogQtaAttuale); }

// Confirms, runs and closes like the inventory window. Here the hidden boxes are cleared before
// Opzioni is called in the run's argument; the options come out the same because Opzioni masks
// hidden boxes anyway.
void TFormPnMqIv::BitBtn1Click(TObject*) {
  const int q = RadioGroup1.ItemIndex;
  if ((q == 1 || q == 3) && !ChiediSiNo("Attenzione. Confermi il ricalcolo della Quantità Attuale?")) return;
  if (!CheckBox4.Visible) CheckBox4.Checked = false;
  if (!CheckBox5.Visible) CheckBox5.Checked = false;
  Eseguito = RicalcolaQtaDaMovimenti(Opzioni(), false, &ProgressBar1);
  ProgressBar1.Visible = false;
  ProgressBar1.Changed();
  // With a per-warehouse choice and several warehouses the succession box keeps the window open;
  // Eseguito already holds the result, so leaving with Annulla afterwards still reports it.
  if (CheckBox3.Checked && (q == 3 || q == 4) && qoPnMInvWin::PiuMagazzini()) return;
  ModalResult = mrOk;
}

// ---------------------------------------------------------------------------------------------
// TFormRialMag

TFormRialMag::TFormRialMag() : TForm("TFormRialMag") {
  Cornice.Collega(*this, Panel1, JvGradient1, {.Annulla = &Button_Annulla, .Simboli = false});
  DisponiFinestra(*this, qoPnMInvWin::kFinestraR, qoPnMInvWin::kControlliR);
  // The window's note page 0; without a note file, a short one of its own.
  CaricaNotaAiuto(RichEdit1, true, "FormRialMag", 0);
  // Tests the text actually loaded, blanks removed, so a note page that exists but is empty also
  // gets the built-in explanation.
  if (TogliSpazi(RichEdit1.Lines.Text()).empty())
    RichEdit1.Lines.SetText(
      "Il riallineamento porta a zero la giacenza di tutti gli articoli alla data indicata: ricalcola la "
      "\"Quantità Attuale\" dai suoi movimenti, la azzera con un movimento di riallineamento e fa lo stesso "
      "nella Prima Nota Magazzino.\n"
      "Dopo il riallineamento inserire l'inventario reale con \"Carico Merce da Inventario\" del menu "
      "\"Magazzino\".");
  // Proposes today's date from the system clock, while the realignment's steps read theirs from
  // DataOggi.
  DateTimePicker1.Date = Date();
}

// Changes only whether the picker can be edited. Unticking the box does not restore the original
// date: the one shown is the one returned.
void TFormRialMag::CheckBox1Click(TObject*) {
  DateTimePicker1.Enabled = CheckBox1.Checked;
  DateTimePicker1.Changed();
}

void TFormRialMag::RichEdit1DblClick(TObject*) { MostraNotaAiuto(); }

// ---------------------------------------------------------------------------------------------
// Opening routines

namespace qoPnMInvWin {
namespace {

// Access to the items and the warehouse, then the items to work on.
bool PreparaArticoli(int senzaRicerca) {
  RecArchivio* a = ArchArticoli;
  // This early answer is what lets the opening routines use ArchArticoli without testing it again.
  if (!a) return false;
  // Both accesses are required, and the second is not even checked when the first is refused.
  if (!ControllaAccesso(TrovaModuloAnagrafica(a->TipoArc7), true, true) || !ControllaAccesso(12, true, true))
    return false;
  // The caller has already chosen the items; the selection is kept as it is, and is not checked
  // for being empty.
  if (senzaRicerca) return true;
  if (SelezionaTuttiArticoli()) return true;
  // ApriRicerca is a hook that may be unset, in which case the run is refused. A search closed
  // without a single item selected also stops here, so no run starts on nothing.
  return ApriRicerca &&
         ApriRicerca(a, "Articoli su cui effettuare il calcolo", false, true, false, false, false, false) &&
         ContaValidoSel(a->PElemtr) > 0;
}

// The options of the realignment's steps: the current quantity and the inventory average cost of
// the realignment year up to the realignment date, balances dated on that date. A realignment
// dated back (the day of the count) so zeroes the stock of that day and keeps the movements made
// since: the count loaded afterwards plus those movements is the stock of today.
OpzioniInventario OpzioniRiallineamento() {
  OpzioniInventario o;
  o.Quantita = 1;
  o.Media = 0;
  // Year and end date both come from DataOggi, so the realignment date must be in it before the
  // steps start; ChiediDataRiallineamento only returns the date to its caller.
  o.Anno = DataOggi.AnnoOggi;
  // Makes DataFine the limit. Left true, the steps would take in the movements made after the
  // realignment date, which have to survive.
  o.AnnoIntero = false;
  o.DataFine = EncodeDate(DataOggi.AnnoOggi, DataOggi.MeseOggi, DataOggi.GiornoOggi);
  // These steps run one after the other without a window, so the routines are told not to behave
  // as in an interactive run.
  o.Interattivo = false;
  o.Riallineamento = true;
  return o;
}

// Steps 2/5 to 5/5; the first that does not run to its end stops the rest.
bool PassiRiallineamento() {
  // One set of options is carried through the four steps and modified on the way, so a value set
  // for one step holds for the later ones too, unless it is changed again.
  OpzioniInventario o = OpzioniRiallineamento();
  AggiornaTestoAttesa(kPassiRiallineamento[1]);
  // Negative stocks must be carried as well: an item standing at -3 would otherwise not be brought
  // to zero. The setting also serves the second carry below.
  o.Negative = true;
  if (!RiportaSaldiFile(o, true)) return false;
  AggiornaTestoAttesa(kPassiRiallineamento[2]);
  o.MostraErrori = false;
  o.AggiornaAnagrafica = false;
  // Computes the stock up to the date, which the next carry then brings to zero, so the two cannot
  // be swapped. AggiornaAnagrafica is off because the item's other figures are written in the last
  // step.
  if (!CalcolaDatiInventario(o, true)) return false;
  AggiornaTestoAttesa(kPassiRiallineamento[3]);
  if (!RiportaSaldiFile(o, false)) return false;
  AggiornaTestoAttesa(kPassiRiallineamento[4]);
  // The item's figures from the whole year: zero at the date, plus what moved after it.
  o.AggiornaAnagrafica = true;
  // For example, an item with 12 pieces at the date and 5 loaded later comes out at 5: the zeroing
  // movement cancels the 12, and the whole year brings in the 5.
  o.AnnoIntero = true;
  return CalcolaDatiInventario(o, false);
}

}  // namespace
}  // namespace qoPnMInvWin

// Prepares the items, then takes one of three paths: realignment, start-up carry or window. If
// both flags are given the realignment wins, being tested first.
bool ApriInventarioMagazzino(int riporto, int senzaRicerca, int saldiIniziali, int riallineamento) {
  if (!qoPnMInvWin::PreparaArticoli(senzaRicerca)) return false;
  RecArchivio* a = ArchArticoli;
  TFormPnMInv f(riporto != 0);
  f.ImpostaFaccia(ContaValidoSel(a->PElemtr));
  if (riallineamento) return qoPnMInvWin::PassiRiallineamento();
  if (saldiIniziali) {
    // A fresh set of options rather than the window's: the controls are still at their initial
    // state and the user has not confirmed anything.
    OpzioniInventario o;
    o.Quantita = 1;
    o.Anno = DataOggi.AnnoOggi;
    o.MostraErrori = false;
    o.Negative = true;
    o.Interattivo = false;
    return RiportaSaldiFile(o, true);
  }
  // The two remembered boxes are loaded after ImpostaFaccia and before the window is shown;
  // CheckBox1 shares its setting in UltPnMag with the recalculation window.
  f.CheckBox33.Checked = ParametriSys.RicercaArticoliMagOk;
  f.CheckBox1.Checked = UltPnMag.PnMagErratiOk;
  f.AggiornaOpzioni();
  f.ShowModal();
  // Saved whatever way the window was closed, so a tick changed before pressing Annulla is
  // remembered too.
  ParametriSys.RicercaArticoliMagOk = f.CheckBox33.Checked;
  UltPnMag.PnMagErratiOk = f.CheckBox1.Checked;
  // The result of ShowModal is not used: after a run in succession the user leaves with Annulla,
  // and the work done must still count.
  return f.Eseguito;
}

bool CalcolaQtaAttuale(int senzaRicerca, int automatico) {
  if (!qoPnMInvWin::PreparaArticoli(senzaRicerca)) return false;
  TFormPnMqIv f;
  f.ImpostaFaccia(ContaValidoSel(ArchArticoli->PElemtr));
  // The unattended step takes its options from OpzioniRiallineamento, so it stops at the same date
  // as steps 2 to 5, and the window is built but never shown.
  if (automatico) {
    AggiornaTestoAttesa(kPassiRiallineamento[0]);
    OpzioniInventario o = qoPnMInvWin::OpzioniRiallineamento();
    o.MostraErrori = false;
    return RicalcolaQtaDaMovimenti(o, true);
  }
  f.CheckBox33.Checked = ParametriSys.RicercaArticoliMagOk;
  f.CheckBox1.Checked = UltPnMag.PnMagErratiOk;
  f.AggiornaOpzioni();
  f.ShowModal();
  ParametriSys.RicercaArticoliMagOk = f.CheckBox33.Checked;
  UltPnMag.PnMagErratiOk = f.CheckBox1.Checked;
  return f.Eseguito;
}

bool ChiediDataRiallineamento(int& giorno, int& mese, int& anno) {
  TFormRialMag f;
  // Any way out other than the start button leaves the three output arguments as they were.
  if (f.ShowModal() != mrOk) return false;
  int a, m, g;
  // DecodeDate delivers year, month, day, while the parameters are day, month, year; the local
  // variables keep the two orders apart.
  DecodeDate(f.DateTimePicker1.Date, a, m, g);
  giorno = g, mese = m, anno = a;
  return true;
}
