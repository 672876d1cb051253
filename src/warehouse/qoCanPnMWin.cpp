// The journal delete and rewrite window (see qoCanPnMWin.h).
#include "warehouse/qoCanPnMWin.h"

#include <algorithm>
#include <initializer_list>
#include <memory>

#include "archive/qoDatPwo.h"
#include "archive/qoglArch.h"
#include "archive/qoglPnoM.h"
#include "archive/qoglRegMag.h"
#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "masterdata/qoRicer.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"
#include "warehouse/qoCanPnM.h"
#include "warehouse/qoCanPnMForm.h"

// Runs one reusable modal window that either deletes a year's warehouse journal or
// current-quantity file, or rewrites both after dropping, deleting or changing registrations. This
// shared state holds the mode, the file and the last year and dates; ApriCancellaPnotaMag sets it
// before the window is filled, laid out and described, in that order. The controls themselves hold
// the options until Opzioni copies them for the rewrite. BitBtn1Click then runs the deletion or
// the rewrite, and each of them asks for confirmation and takes the year's slot where its case
// needs it.
RecStatoCanPnM StatoCanPnM;

namespace qoCanPnMWin {
namespace {

// Owned here and built on first use by FinestraCanPnM. Since the same window serves every opening,
// ticks and texts stay in its controls from one opening to the next unless they are reset.
std::unique_ptr<TFormCanPnM> Finestra;


// The position in this list is the movement kind itself: RadioGroup2 shows the texts in this order
// and Opzioni passes its ItemIndex on as Tipo. Picking the sixth entry gives 5, retail sale, so
// entries must not be reordered or inserted in the middle.
constexpr const char* kTipi[] = {
    "carico con fattura differita (0)", "carico con fattura immediata (1)", "carico manuale/inventario (2)",
    "vendita con fattura differita (3)", "vendita con fattura immediata (4)", "vendita al dettaglio (5)",
    "carico da produzione (6)",         "scarico da produzione (7)"};

// Heights of the three bands from top to bottom, 80 + 330 + 41 = 451 in all. The middle one is the
// options page, and hiding it takes exactly its 330 off the window.
constexpr int kAltezzaTesta = 80, kAltezzaOpzioni = 330, kAltezzaBarra = 41;

using F = TFormCanPnM;
constexpr DatiFinestra kFinestra{.Nome = "FormCanPnM", .Caption = "Riscrivi Prima Nota", .Larghezza = 650,
                                 .Altezza = kAltezzaTesta + kAltezzaOpzioni + kAltezzaBarra, .Bordo = bsDialog,
                                 .Icone = biSystemMenu, .Posizione = poMainFormCenter};
// Label1 and Label2 start empty because DescriviCanPnM writes them, and the caption of CheckBox8
// is replaced by InizializzaCanPnM. The boxes ticked here have no click handler: a handler run
// while the table is applied would ask for the window before it exists. The backslashes in the
// question marks keep them from being read as a trigraph.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Label1>("", 8, 8, 630, 16),
    Ctrl<&F::Label2>("", 8, 28, 630, 16),
    Ctrl<&F::Label_Anno>("Anno", 8, 54, 30, 16),
    Ctrl<&F::SpinEdit1>(nullptr, 44, 50, 70, 22)
        .Con([](TSpinEdit& s) { s.MinValue = 1994, s.MaxValue = 2099; })
        .Al<&TSpinEdit::OnChange, &F::SpinEdit1Change>(),
    Ctrl<&F::ProgressBar1>(nullptr, 130, 52, 508, 18).Nascosta(),
    Ctrl<&F::Panel_Opzioni>(nullptr, 0, kAltezzaTesta, 650, kAltezzaOpzioni)
        .Con([](TPanel& p) { p.BevelOuter = bvNone; }),
    Ctrl<&F::CheckBox4>("Elimina anche le registrazioni (utilizzando AND)", 8, 4, 400, 17).Clic<&F::OpzioneClick>(),
    Ctrl<&F::CheckBox1>("con tipo movimento:", 24, 28, 200, 17).Clic<&F::OpzioneClick>(),
    Ctrl<&F::RadioGroup2>("", 24, 48, 250, 160).Clic<&F::OpzioneClick>(),
    Ctrl<&F::CheckBox2>("da data", 290, 28, 72, 17).Clic<&F::OpzioneClick>(),
    Ctrl<&F::DateTimePicker1>(nullptr, 364, 26, 100, 21),
    Ctrl<&F::Label_AData>("a data", 470, 29, 40, 16),
    Ctrl<&F::DateTimePicker2>(nullptr, 512, 26, 100, 21),
    Ctrl<&F::SpeedButton_ug>("=", 616, 26, 22, 21)
        .Suggerisce("Rende uguale la seconda data")
        .Clic<&F::SpeedButton_ugClick>(),
    Ctrl<&F::CheckBox11>("da numero", 290, 56, 86, 17).Clic<&F::OpzioneClick>(),
    Ctrl<&F::SpinEdit2>(nullptr, 378, 54, 86, 22).Con([](TSpinEdit& s) { s.MinValue = 0, s.MaxValue = 99999999; }),
    Ctrl<&F::Label_ANumero>("a numero", 470, 57, 56, 16),
    Ctrl<&F::SpinEdit3>(nullptr, 528, 54, 86, 22).Con([](TSpinEdit& s) {
      s.MinValue = 0, s.MaxValue = 99999999;
      // Same upper limit as the default of ANumero, so a user who only fills in the first number
      // selects from there up to 9999999.
      s.Value = 9999999;
    }),
    Ctrl<&F::CheckBox3>("con codice articolo", 290, 86, 140, 17).Clic<&F::OpzioneClick>(),
    Ctrl<&F::Edit1>("", 432, 84, 156, 21).Con([](TEdit& e) { e.MaxLength = 15; }),
    Ctrl<&F::SpeedButton1>("...", 592, 84, 22, 21).Clic<&F::SpeedButton1Click>(),
    Ctrl<&F::CheckBox6>("con N. doc.", 290, 114, 140, 17).Clic<&F::OpzioneClick>(),
    Ctrl<&F::Edit4>("", 432, 112, 100, 21).Con([](TEdit& e) { e.MaxLength = 10; }),
    Ctrl<&F::CheckBox5>("Modifica il codice articolo delle registrazioni da", 8, 218, 300, 17)
        .Clic<&F::OpzioneClick>(),
    Ctrl<&F::Edit2>("", 310, 216, 128, 21).Con([](TEdit& e) { e.MaxLength = 15; }),
    Ctrl<&F::SpeedButton2>("...", 440, 216, 22, 21).Clic<&F::SpeedButton2Click>(),
    Ctrl<&F::Label_A>("a ", 468, 219, 14, 16),
    Ctrl<&F::Edit3>("", 484, 216, 128, 21).Con([](TEdit& e) { e.MaxLength = 15; }),
    Ctrl<&F::SpeedButton3>("...", 614, 216, 22, 21).Clic<&F::SpeedButton3Click>(),
    Ctrl<&F::CheckBox9>("Aggiorna anche la descrizione", 24, 242, 250, 17)
        .Con([](TCheckBox& c) { c.Checked = true; }),
    Ctrl<&F::CheckBox10>("Aggiorna le descrizioni articolo vuote (?\?\?) utilizzando i codici articolo fornitori", 8,
                         264, 600, 17)
        .Clic<&F::OpzioneClick>(),
    Ctrl<&F::CheckBox_AggCst>("Aggiorna i costi di acquisto", 8, 286, 200, 17).Clic<&F::OpzioneClick>(),
    Ctrl<&F::CheckBox_CstZero>("solo delle registrazioni con costo = 0", 214, 286, 280, 17)
        .Con([](TCheckBox& c) { c.Checked = true; }),
    Ctrl<&F::CheckBox7>("Aggiorna Dati Analisi Vendite", 8, 308, 200, 17).Clic<&F::OpzioneClick>(),
    Ctrl<&F::CheckBox1av>("Articoli", 214, 308, 80, 17).Con([](TCheckBox& c) { c.Checked = true; }),
    Ctrl<&F::CheckBox2av>("Clienti/Fornitori", 300, 308, 130, 17).Con([](TCheckBox& c) { c.Checked = true; }),
    Ctrl<&F::CheckBox8>("Converti in Lire", 450, 308, 180, 17).Clic<&F::OpzioneClick>(),
    Ctrl<&F::BitBtn1>("Riscrivi", 8, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1n>().Clic<&F::BitBtn1Click>(),
    Ctrl<&F::BitBtn2>("Annulla", 96, 8, kLarghezzaBottone, kAltezzaBottone)
        .Su<&F::Panel1n>()
        .Clic<&F::BitBtn2Click>()
        .Con([](TBitBtn& b) { b.Cancel = true; }),
    Ctrl<&F::BitBtn3>("Help", 560, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1n>().Clic<&F::BitBtn3Click>(),
};

// "Prima Nota Magazzino" or the current-quantity movements, as the captions name the file.
std::string ParoleFile() {
  return StatoCanPnM.Quantita ? "i Movimenti relativi alla Quantità Attuale" : "Prima Nota Magazzino";
}

// DecodeDate gives year, month, day while ChiaveData takes day, month, year, so the order is
// turned round here. The key lets the rewrite compare dates as plain integers.
int32_t ChiaveDi(TDateTime d) {
  int a, m, g;
  DecodeDate(d, a, m, g);
  return ChiaveData(g, m, a);
}

}  // namespace
}  // namespace qoCanPnMWin

// Window and state are reset together because the kind list is filled only while Iniziato is
// false: a new window with the old state would get no kinds.
void AzzeraStatoCanPnM() {
  qoCanPnMWin::Finestra.reset();
  StatoCanPnM = RecStatoCanPnM{};
}
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoCanPnM);

TFormCanPnM::TFormCanPnM() : TForm("TFormCanPnM") {
  PreparaBarraBottoni(Panel1n, JvGradient1);
  DisponiFinestra(*this, qoCanPnMWin::kFinestra, qoCanPnMWin::kControlli);
  // Read once the layout is applied and before ImpostaFinestraCanPnM can shrink the window; every
  // later height is worked out from this value, so repeated opening never shrinks it further.
  AltezzaProgettata = ClientHeight();
  OnShow = Evento(this, &TFormCanPnM::FormShow);
}

void TFormCanPnM::FormShow(TObject*) { ApplicaColoriFinestra(*this, &JvGradient1, &Panel1n); }

// Fields not set here, such as document mode, SlotPreso and SoloElenco, keep the defaults of the
// structure; EseguiRiscritturaPnotaMag sets the ones it needs on its own copies.
OpzioniRiscritturaMag TFormCanPnM::Opzioni() const {
  OpzioniRiscritturaMag o;
  o.Elimina = CheckBox4.Checked;
  o.ConTipo = CheckBox1.Checked;
  // With no kind chosen this is -1, which matches none of the kinds 0 to 7.
  o.Tipo = RadioGroup2.ItemIndex;
  o.ConData = CheckBox2.Checked;
  // Without the date tick the keys span 0 to 99999999, so dates left in the hidden pickers have no
  // effect. The number limits below are copied as they are, and ConNumero alone tells whether they
  // count.
  o.DaChiave = o.ConData ? qoCanPnMWin::ChiaveDi(DateTimePicker1.Date) : 0;
  o.AChiave = o.ConData ? qoCanPnMWin::ChiaveDi(DateTimePicker2.Date) : 99999999;
  o.ConNumero = CheckBox11.Checked;
  o.DaNumero = SpinEdit2.Value;
  o.ANumero = SpinEdit3.Value;
  o.ConCodice = CheckBox3.Checked;
  o.Codice = Edit1.Text;
  o.ConDocumento = CheckBox6.Checked;
  o.NumDoc = Edit4.Text;
  o.SostituisciCodice = CheckBox5.Checked;
  o.CodiceDa = Edit2.Text;
  o.CodiceA = Edit3.Text;
  o.AggiornaDescrizione = CheckBox9.Checked;
  o.RiparaDescrizioni = CheckBox10.Checked;
  o.AggiornaCosti = CheckBox_AggCst.Checked;
  o.SoloCostoZero = CheckBox_CstZero.Checked;
  o.AggiornaAnalisi = CheckBox7.Checked;
  o.AnalisiArticoli = CheckBox1av.Checked;
  o.AnalisiControparti = CheckBox2av.Checked;
  o.ConvertiLire = CheckBox8.Checked;
  return o;
}

// Any click recomputes the whole layout from the current ticks, so no handler has to know which
// box changed.
void TFormCanPnM::OpzioneClick(TObject*) { ImpostaFinestraCanPnM(); }

void TFormCanPnM::SpinEdit1Change(TObject*) { DescriviCanPnM(); }

void TFormCanPnM::SpeedButton_ugClick(TObject*) { DateTimePicker2.Date = DateTimePicker1.Date(); }

namespace qoCanPnMWin {
namespace {
void CercaArticolo(TEdit& e) {
  std::string valore;
  ScegliValoreCampo(1, ArchArticoli, e.Text, valore);
  // An empty result leaves the code already typed in the box as it was.
  if (!valore.empty()) e.Text = valore;
}
}  // namespace
}  // namespace qoCanPnMWin

void TFormCanPnM::SpeedButton1Click(TObject*) { qoCanPnMWin::CercaArticolo(Edit1); }
void TFormCanPnM::SpeedButton2Click(TObject*) { qoCanPnMWin::CercaArticolo(Edit2); }
void TFormCanPnM::SpeedButton3Click(TObject*) { qoCanPnMWin::CercaArticolo(Edit3); }

void TFormCanPnM::BitBtn1Click(TObject*) {
  StatoCanPnM.Anno = SpinEdit1.Value;
  if (StatoCanPnM.Riscrittura)
    EseguiRiscritturaPnotaMag();
  else
    CancellaFilePnotaMag();
  // Logged also when the deletion was not confirmed.
  ScriviLogArchivio(4, Caption + " Anno" + std::to_string(SpinEdit1.Value));
  ModalResult = mrOk;
}

void TFormCanPnM::BitBtn2Click(TObject*) { ModalResult = mrCancel; }

void TFormCanPnM::BitBtn3Click(TObject*) {
  const RecStatoCanPnM& s = StatoCanPnM;
  if (s.Riscrittura)
    ApriGuida(s.Quantita ? "magazzino\\riscrivi_movimenti_Qta_attuale.html" : "magazzino\\riscrivi_prima_nota.html");
  else
    ApriGuida(s.Quantita ? "magazzino\\cancella_movimenti_Qta_attuale.html" : "magazzino\\cancella_prima_nota.html");
}

// ---------------------------------------------------------------------------------------------
// Routines

TFormCanPnM& FinestraCanPnM() {
  // The pointer is set only after the constructor has returned. Code run during construction must
  // therefore not come back through this function, or it would find no window and start building
  // another.
  if (!qoCanPnMWin::Finestra) qoCanPnMWin::Finestra = std::make_unique<TFormCanPnM>();
  return *qoCanPnMWin::Finestra;
}
void CreaFinestraCanPnM() { FinestraCanPnM(); }
void LiberaFinestraCanPnM() { qoCanPnMWin::Finestra.reset(); }

void InizializzaCanPnM() {
  TFormCanPnM& f = FinestraCanPnM();
  RecStatoCanPnM& s = StatoCanPnM;
  // Done once per state: later openings find the year and dates that ApriCancellaPnotaMag saved
  // when the window last closed. The first time both dates are 1 January of the current year.
  if (!s.Iniziato) {
    s.Iniziato = true;
    s.Anno = DataOggi.AnnoOggi;
    s.Data1 = s.Data2 = EncodeDate(s.Anno, 1, 1);
    f.RadioGroup2.Items.Clear();
    for (const char* t : qoCanPnMWin::kTipi) f.RadioGroup2.Items.Add(t);
  }
  f.SpinEdit1.Value = s.Anno;
  f.DateTimePicker1.Date = s.Data1;
  f.DateTimePicker2.Date = s.Data2;
  f.CheckBox8.Caption = "Converti in " + TestoValutaLire();
  // Unticked at each opening, because the conversion multiplies the stored amounts and a second
  // run would multiply them again: 10.00 becomes 19362.70, then far more. It also means the box
  // cannot be on while the next line hides it.
  f.CheckBox8.Checked = false;
  f.CheckBox8.Visible = OpzioniComuni.ComandiRiservati;
}

void ImpostaFinestraCanPnM() {
  TFormCanPnM& f = FinestraCanPnM();
  const RecStatoCanPnM& s = StatoCanPnM;
  // Only the journal rewrite offers options; deletion and the current-quantity rewrite use the
  // short window.
  const bool opzioni = s.Riscrittura && !s.Quantita;
  f.Panel_Opzioni.Visible = opzioni;
  f.SetClientHeight(opzioni ? f.AltezzaProgettata : f.AltezzaProgettata - f.Panel_Opzioni.Height);
  f.Caption = std::string(s.Riscrittura ? "Riscrivi " : "Cancella ") + qoCanPnMWin::ParoleFile();
  f.BitBtn1.Caption = s.Riscrittura ? "Riscrivi" : "Cancella";
  const bool elimina = f.CheckBox4.Checked;
  // The conditions are greyed but keep their ticks when deletion is switched off, so whoever uses
  // them must test Elimina as well.
  for (TCheckBox* c : {&f.CheckBox1, &f.CheckBox2, &f.CheckBox11, &f.CheckBox3, &f.CheckBox6}) c->Enabled = elimina;
  f.RadioGroup2.Visible = f.CheckBox1.Checked;
  for (TControl* c : std::initializer_list<TControl*>{&f.DateTimePicker1, &f.Label_AData, &f.DateTimePicker2,
                                                      &f.SpeedButton_ug})
    c->Visible = f.CheckBox2.Checked;
  for (TControl* c : std::initializer_list<TControl*>{&f.SpinEdit2, &f.Label_ANumero, &f.SpinEdit3})
    c->Visible = f.CheckBox11.Checked;
  f.Edit1.Visible = f.SpeedButton1.Visible = f.CheckBox3.Checked;
  f.Edit4.Visible = f.CheckBox6.Checked;
  // Replacing a code and repairing descriptions exclude each other: ticking one hides the other,
  // so the user has to untick the first before reaching the second.
  f.CheckBox5.Visible = !f.CheckBox10.Checked;
  f.CheckBox10.Visible = !f.CheckBox5.Checked;
  const bool sostituisci = f.CheckBox5.Checked;
  for (TControl* c : std::initializer_list<TControl*>{&f.Edit2, &f.Edit3, &f.CheckBox9, &f.SpeedButton2,
                                                      &f.SpeedButton3, &f.Label_A})
    c->Visible = sostituisci;
  f.CheckBox_CstZero.Visible = f.CheckBox_AggCst.Checked;
  f.CheckBox1av.Visible = f.CheckBox2av.Visible = f.CheckBox7.Checked;
}

void DescriviCanPnM() {
  TFormCanPnM& f = FinestraCanPnM();
  const RecStatoCanPnM& s = StatoCanPnM;
  // Taken from the control and not from the state, which still holds the earlier year while the
  // user is changing it.
  const std::string anno = std::to_string(f.SpinEdit1.Value);
  if (s.Riscrittura) {
    // Cleared because the reused window may still show the deletion text of an earlier opening.
    f.Label1.Caption = "";
    f.Label2.Caption = std::string("Consente la riscrittura di ") +
                       (s.Quantita ? "tutti i movimenti relativi alla Quantità Attuale" : "tutta la Prima Nota Magazzino") +
                       " del " + anno + " eliminando le righe vuote";
  } else {
    f.Label1.Caption = std::string("Cancella ") + (s.Quantita ? "tutti i Movimenti" : "tutta la Prima Nota") + " del " + anno;
    f.Label2.Caption = std::string("ATTENZIONE! Cancella ") +
                       (s.Quantita ? "tutti i movimenti relativi alla Quantità Attuale" : "tutte le registrazioni della Prima Nota") +
                       " del " + anno;
  }
}

void AzzeraOpzioniCanPnM(int anno) {
  TFormCanPnM& f = FinestraCanPnM();
  f.SpinEdit1.Value = anno;
  f.RadioGroup2.ItemIndex = -1;
  for (TCheckBox* c : {&f.CheckBox1, &f.CheckBox2, &f.CheckBox3, &f.CheckBox4, &f.CheckBox5, &f.CheckBox6,
                       &f.CheckBox7, &f.CheckBox8, &f.CheckBox11})
    c->Checked = false;
  for (TEdit* e : {&f.Edit1, &f.Edit2, &f.Edit3, &f.Edit4}) e->Text = "";
  // Called directly so that the texts are right even when the year set above was already the one
  // shown.
  DescriviCanPnM();
}

void ApriCancellaPnotaMag(int modo, int file) {
  // The window deletes or rewrites a whole year of the warehouse: the warehouse right with change.
  if (!ControllaAccesso(12, true, true)) return;
  TFormCanPnM& f = FinestraCanPnM();
  RecStatoCanPnM& s = StatoCanPnM;
  // Mode 1 rewrites and any other value deletes; file 1 is the current-quantity file and any other
  // value the journal. Both flags must be set before the calls below, which choose the layout and
  // texts by them.
  s.Riscrittura = modo == 1;
  s.Quantita = file == 1;
  f.ProgressBar1.Visible = false;
  InizializzaCanPnM();
  // The options page is hidden in this case, yet Opzioni still reads its controls. Without the
  // reset, deletion conditions left from an earlier journal rewrite would act unseen.
  if (s.Riscrittura && s.Quantita) AzzeraOpzioniCanPnM(s.Anno);
  ImpostaFinestraCanPnM();
  DescriviCanPnM();
  f.ShowModal();
  // Kept after a cancel too, so the next opening proposes the same year and dates.
  s.Anno = f.SpinEdit1.Value;
  s.Data1 = f.DateTimePicker1.Date;
  s.Data2 = f.DateTimePicker2.Date;
}

bool CancellaFilePnotaMag() {
  TFormCanPnM& f = FinestraCanPnM();
  const RecStatoCanPnM& s = StatoCanPnM;
  if (!ChiediSiNo(std::string("Confermi la cancellazione ") + (s.Quantita ? "dei Movimenti" : "della Prima Nota")))
    return false;
  const int anno = f.SpinEdit1.Value;
  // Under the year's slot, as every writer of the file: a station writing it now keeps it.
  const int slot = SlotPnotaMag(anno);
  // True means the slot was not obtained, so the function leaves before touching the file.
  if (BloccaArchivio(slot, false)) return false;
  CancellaPnotaMag(anno, s.Quantita);
  SbloccaArchivio(slot, true, false);
  MostraMessaggio("Cancellazione effettuata");
  return true;
}

bool EseguiRiscritturaPnotaMag() {
  TFormCanPnM& f = FinestraCanPnM();
  RecStatoCanPnM& s = StatoCanPnM;
  // Zeroed before the question below, so a refused run does not leave the count of the previous
  // one.
  s.Eliminate = 0;
  const int anno = f.SpinEdit1.Value;
  OpzioniRiscritturaMag o = f.Opzioni();
  const bool condizioni = o.ConTipo || o.ConData || o.ConNumero || o.ConCodice || o.ConDocumento;
  // Deleting with no condition empties the year from both files: asked once, before either.
  if (o.Elimina && !condizioni &&
      !ChiediSiNo("Confermi l'eliminazione di tutte le registrazioni dell'anno " + std::to_string(anno)))
    return false;
  if (Screen) Screen->SetCursor(crHourGlass);
  f.ProgressBar1.Min = 0;
  f.ProgressBar1.Position = 0;
  f.ProgressBar1.Visible = true;
  o.Avanzamento = [&f](int64_t fatto, int64_t totale) {
    // The total is three times the records and 64 bits wide, while the bar takes an int; both
    // values are capped at 1 << 30, or 1073741824. The maximum is set at each call because only
    // the rewrite knows the total.
    f.ProgressBar1.Max = static_cast<int>(std::min<int64_t>(totale, 1 << 30));
    f.ProgressBar1.Position = static_cast<int>(std::min<int64_t>(fatto, 1 << 30));
    f.ProgressBar1.Changed();
    if (Application) Application->ProcessMessages();
  };
  bool ok = true;
  // Record numbers are the journal's own: the current-quantity file, which also holds changes by
  // hand, numbers its records apart. By number, it loses the same registrations the journal
  // loses, found by what they record; the whole run holds the year's slot, so that nothing is
  // posted between the reading of the journal and the two rewrites.
  OpzioniRiscritturaMag oq = o;
  // Declared outside the branches because oq keeps a pointer to it: it must live, unchanged, until
  // both rewrites are done.
  std::vector<RecMovMag> delGiornale;
  const int slot = SlotPnotaMag(anno);
  const bool perNumero = o.Elimina && o.ConNumero;
  if (perNumero) {
    if (BloccaArchivio(slot, false)) {
      f.ProgressBar1.Visible = false;
      if (Screen) Screen->SetCursor(crDefault);
      return false;
    }
    // Both copies need the flag, as oq was copied before it was set. Without it the rewrites would
    // try to take the slot this run already holds.
    o.SlotPreso = oq.SlotPreso = true;
    OpzioniRiscritturaMag elenco = o;
    // A dry pass that writes nothing and only returns what would be deleted. It has no progress
    // callback, so the bar moves only for the real rewrites.
    elenco.SoloElenco = true;
    elenco.Avanzamento = nullptr;
    delGiornale = RiscriviFilePnotaMag(anno, false, elenco).Eliminati;
    oq.StesseRegistrazioni = &delGiornale;
  } else if (o.Elimina) {
    // By date, kind, code or document each file is cut by the conditions, and a new item's
    // opening load, kind 2 in the journal, takes its kind 8 here.
    OpzioniRiscritturaMag elenco = o;
    elenco.SoloElenco = true;
    elenco.Avanzamento = nullptr;
    // The loop reads a member of the returned temporary directly, which keeps the whole result
    // alive until the loop ends.
    for (const RecMovMag& m : RiscriviFilePnotaMag(anno, false, elenco).Eliminati)
      if (MovimentoCaricoIniziale(m)) delGiornale.push_back(m);
    oq.CarichiIniziali = &delGiornale;
  }
  // The journal goes last and the list taken from it is already complete, so each file is
  // rewritten once. Both are always tried, even if the first fails.
  for (bool quantita : {true, false}) {
    const EsitoRiscritturaMag e = RiscriviFilePnotaMag(anno, quantita, quantita ? oq : o);
    // Adds up both files: 3 journal registrations deleted with their 3 twins are reported as 6.
    s.Eliminate += e.Eliminate;
    s.Trovato = s.Trovato || e.Eliminate > 0;
    // A file that was not rewritten counts as a failure only if it exists; a year lacking one of
    // the two files still succeeds.
    ok = ok && (e.Riscritto || !FileExists(PercorsoPnotaMag(anno, quantita)));
  }
  // Only the run by number took the slot here; in the other cases each rewrite takes and releases
  // it by itself.
  if (perNumero) SbloccaArchivio(slot, true, false);
  f.ProgressBar1.Visible = false;
  if (Screen) Screen->SetCursor(crDefault);
  if (s.Eliminate > 0)
    MostraMessaggio("Riscrittura terminata (eliminate " + FormattaIntero(static_cast<int>(s.Eliminate)) + " reg.)");
  else
    MostraMessaggio("Riscrittura terminata");
  return ok;
}

// Rewrites the journal alone without showing the window, whose controls only serve to supply the
// options. The result is true only when the new file is in place, so a year with no journal gives
// false.
bool RiscriviPnotaMagAnno(int anno) {
  TFormCanPnM& f = FinestraCanPnM();
  StatoCanPnM.Riscrittura = true;
  StatoCanPnM.Quantita = false;
  InizializzaCanPnM();
  // Must follow InizializzaCanPnM, which puts the remembered year back into the control.
  AzzeraOpzioniCanPnM(anno);
  return RiscriviFilePnotaMag(anno, false, f.Opzioni()).Riscritto;
}
