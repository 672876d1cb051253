/*
 * Lets the user choose a register of due dates and a filter, then shows, modifies or deletes the
 * due dates that match; for a period it skips the dialog and goes through the registers one after
 * another. ApriScadenzarioFiltro checks the access right, prepares the window and takes one of the
 * two paths, and both end in CaricaScadenze, FiltraScadenze and the card. They share
 * ScadenzarioAttivo, the current register, and ListeScadenze, the loaded registers and due dates.
 * The current register must be set before loading, and loading must come before filtering. When
 * the register may change, its file stays locked from before the load until after the save.
 */
#include "receivables/qoScScad.h"

#include <algorithm>
#include <memory>

#include "archive/qoDatPwo.h"
#include "archive/qoParUlt.h"
#include "archive/qoParUltContab.h"
#include "archive/qoglArch.h"
#include "archive/qoglScad.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoServizi.h"
#include "common/qoTabell.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "masterdata/qoRicer.h"
#include "platform/ui/Layout.h"
#include "receivables/qoScScadForm.h"
#include "receivables/qoScaden.h"

namespace qoScScad {
namespace {

// Whether the first viewing with the window has happened in this run: until then every opening
// starts from the last-used register, which the preferences keep between runs.
struct RecStatoScScad {
  bool PrimaVisioneFatta = false;
};
RecStatoScScad Stato;

// The current register becomes the last-used one.
void RicordaUltimo() {
  UltScadenze.ScScadUltimoCodice = ScadenzarioAttivo.CodiceScadenzario;
  UltScadenze.ScScadUltimoArchivio = ScadenzarioAttivo.DescrScadenzario;
}

// Deleting is tested first, so it wins whatever vedi says.
std::string Guida(bool vedi, bool cancella) {
  if (cancella) return "scadenze\\cancella_scadenze.html";
  return vedi ? "scadenze\\ricerca_scadenze.html" : "scadenze\\modifica_scadenze.html";
}

std::string GuidaPeriodo(int periodo) {
  switch (periodo) {
    case 1:
      return "scadenze\\scadenze_odierne.html";
    case 2:
      return "scadenze\\scadenze_settimanali.html";
    case 3:
      return "scadenze\\scadenze_mensili.html";
    default:
      return "scadenze\\in_scadenza.html";
  }
}

// CaricaScadenze takes no argument, so this must run before it to select the register. The code is
// kept as four-digit text, the form CaricaListaRegistri compares with.
void ImpostaCorrente(const CodS& c) {
  ScadenzarioAttivo.CodiceScadenzario = FormattaQuattroCifre(c.Codice);
  ScadenzarioAttivo.DescrScadenzario = c.Descr;
}

int GiorniMeseCorrente() {
  int a = 0, m = 0, g = 0;
  DecodeDate(Date(), a, m, g);
  return GiorniMese(m, a);
}

// Changed is called only when the visibility really changes, so refreshing the options does not
// disturb controls that stay as they are.
void Mostra(TControl& c, bool v) {
  if (c.Visible == v) return;
  c.Visible = v;
  c.Changed();
}

// Falling due, week, month, today: each register in turn, its unpaid due dates between two dates,
// shown in the card while "Avanti" goes on.
void ListePeriodiche(int periodo) {
  const std::string guida = GuidaPeriodo(periodo);
  CaricaCodiciScadenzari();
  const TDateTime oggi = Date();
  bool mostrate = false;
  for (CodS* c = ListeScadenze.PrimoScadenzario; c; c = c->Psucc) {
    // With access control on, a register assigned to another user is passed over. A register whose
    // Utente is 0 is open to everyone.
    if (ControlloAccessiAttivo() && c->Utente > 0 && c->Utente != Utenti.NumeroUtenteAttivo) continue;
    // Periods 4 and 5 are the due-date notices, and only registers with the notice switched on
    // take part. The day, week and month lists ignore that switch.
    if ((periodo == 4 || periodo == 5) && !c->AvvisoOk) continue;
    ImpostaCorrente(*c);
    MostraAttesa("Lettura scadenzario " + c->Descr);
    bool letto = false;
    try {
      // The waiting message has to be closed on both ways out, so an exception closes it before
      // going on to the caller.
      letto = CaricaScadenze();
    } catch (...) {
      ChiudiAttesa();
      throw;
    }
    ChiudiAttesa();
    if (!letto) continue;
    RecFiltroScadenze f;
    f.DaData = true;
    // 2 keeps the unpaid ones, those whose Pagato is not 'P'.
    f.Pagate = 2;
    TDateTime da = oggi, a = oggi;
    switch (periodo) {
      case 2:
        // Both ends count, so today plus 6 makes seven days.
        a = oggi + 6;
        break;
      case 3:
        // As many days as the current month has, counted from today, not up to the month's end: on
        // 10 April, with 30 days, the range runs to 9 May.
        a = oggi + (GiorniMeseCorrente() - 1);
        break;
      case 4:
      case 5:
        // The register sets its own range around today. With ggDopo 5 and ggPrima 10 it goes from
        // five days ago to ten days ahead.
        da = oggi - c->ggDopo;
        a = oggi + c->ggPrima;
        break;
      default:
        break;
    }
    f.DaChiave = ChiaveDaData(da);
    f.AChiave = ChiaveDaData(a);
    // Here the due dates that do not match are taken out of the loaded list, so an empty list
    // afterwards means this register has nothing to show.
    FiltraScadenze(f, false, true);
    if (!ListeScadenze.PrimaScadenza) continue;
    mostrate = true;
    // A false result from the card ends the round, and the remaining registers are not opened.
    if (!ApriSchedaScadenze(false, true, guida)) break;
  }
  // Period 4 stays silent when nothing is found, while the others, 5 included, say so.
  if (!mostrate && periodo != 4) MostraMessaggio("Non vi sono scadenze");
}

using F = TFormScScad;
constexpr DatiFinestra kFinestra{.Nome = "FormScScad", .Caption = "Scelta Scadenzario", .Larghezza = 440,
                                 .Altezza = 330, .Bordo = bsDialog, .Icone = biSystemMenu,
                                 .Posizione = poMainFormCenter};
constexpr int kB = kAltezzaBottone;
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Label1>("Scadenzario:", 12, 14, 70, 13),
    Ctrl<&F::ComboBox1>(nullptr, 86, 10, 240, 21).Al<&TWinControl::OnKeyDown, &F::ComboBox1KeyDown>(),
    Ctrl<&F::BitBtn3>("Default", 334, 8, 90, kB)
        .Suggerisce("Indica se utilizzarlo come scadenzario di default")
        .Clic<&F::BitBtn3Click>(),
    Ctrl<&F::GroupBox1>(" Visualizza: ", 12, 40, 416, 234),
    Ctrl<&F::RadioButton1>("qualsiasi data", 12, 20, 120, 17).Clic<&F::OpzioneClick>(),
    Ctrl<&F::RadioButton2>("da data", 12, 44, 70, 17).Clic<&F::OpzioneClick>(),
    Ctrl<&F::DateTimePicker1>(nullptr, 86, 42, 100, 21),
    Ctrl<&F::CheckBox4>("a data", 196, 44, 60, 17).Clic<&F::OpzioneClick>(),
    Ctrl<&F::DateTimePicker2>(nullptr, 260, 42, 100, 21),
    Ctrl<&F::RadioButton3>("fino alla data del", 12, 72, 120, 17).Clic<&F::OpzioneClick>(),
    Ctrl<&F::DateTimePicker3>(nullptr, 136, 70, 100, 21),
    Ctrl<&F::RadioGroup1>(nullptr, 12, 98, 392, 40).Con([](TRadioGroup& g) {
      g.Columns = 3;
      // The order matters: Filtro passes the chosen position on as Pagate, where 0 is no
      // condition, 1 paid and 2 unpaid.
      for (const char* s : {"tutte", "pagate", "non pagate"}) g.Items.Add(s);
      g.ItemIndex = 0;
    }),
    Ctrl<&F::CheckBox2>("Ricerca tipo:", 12, 150, 100, 17).Clic<&F::OpzioneClick>(),
    Ctrl<&F::Edit1>(nullptr, 116, 148, 140, 21).Al<&TEdit::OnChange, &F::Edit1Change>(),
    Ctrl<&F::JvXPButton3>("...", 260, 147, 24, 23)
        .Suggerisce("Visualizza la tabella con il tipo scadenze")
        .Clic<&F::JvXPButton3Click>(),
    Ctrl<&F::CheckBox3>("diverso", 292, 150, 80, 17),
    Ctrl<&F::CheckBox1>("Ricerca frase:", 12, 184, 100, 17).Clic<&F::OpzioneClick>(),
    Ctrl<&F::Edit2>(nullptr, 116, 182, 200, 21).Al<&TEdit::OnChange, &F::Edit2Change>(),
    Ctrl<&F::JvXPButton2>("Cli", 320, 181, 40, 23).Suggerisce("Ricerca Cliente").Clic<&F::JvXPButton2Click>(),
    Ctrl<&F::JvXPButton1>("For", 364, 181, 40, 23).Suggerisce("Ricerca Fornitore").Clic<&F::JvXPButton1Click>(),
    Ctrl<&F::BitBtn4>("Help", 8, 8, 70, kB),
    Ctrl<&F::BitBtn1>("Visualizza", 236, 8, 94, kB)
        .Con([](TButton& b) { b.Default = true; })
        .Clic<&F::BitBtn1Click>(),
    Ctrl<&F::BitBtn2>("Annulla", 336, 8, 94, kB),
};

}  // namespace
}  // namespace qoScScad

// After a reset the next opening starts again from the last-used register.
void AzzeraStatoScScad() { qoScScad::Stato = {}; }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoScScad);

// Marks each loaded due date through Nascondi3 and, if asked, removes the marked ones from the
// list. The conditions switched on must all hold; with none on, everything matches. When deleting,
// the mark falls on the matches, otherwise on the rest.
void FiltraScadenze(const RecFiltroScadenze& f, bool cancella, bool rimuovi) {
  // The keys are worked out before the loop compares Rd with the limits.
  CalcolaChiaviScadenze();
  // Upper case on both sides makes the comparisons ignore case. An empty phrase is found in any
  // note, so it excludes nothing.
  const std::string tipo = Maiuscolo(TogliSpazi(f.TestoTipo));
  const std::string frase = Maiuscolo(TogliSpazi(f.TestoFrase));
  for (RecGSCA* s = ListeScadenze.PrimaScadenza; s; s = s->Psucc) {
    bool ok = true;
    // Both limits belong to the range.
    if (f.DaData) ok = ok && s->Rd >= f.DaChiave && s->Rd <= f.AChiave;
    if (f.FinoAData) ok = ok && s->Rd <= f.FinoChiave;
    if (f.Pagate == 1) ok = ok && s->Pagato == 'P';
    if (f.Pagate == 2) ok = ok && s->Pagato != 'P';
    // The inner test is true when the types differ. With Diverso off, false == false keeps equal
    // types; with it on, true == true keeps the different ones.
    if (f.Tipo) ok = ok && ((Maiuscolo(TogliSpazi(s->TIPOSC)) != tipo) == f.Diverso);
    if (f.Frase) ok = ok && Maiuscolo(s->Annotz).find(frase) != std::string::npos;
    s->Nascondi3 = cancella ? ok : !ok;
  }
  // With neither flag the due dates are only marked and stay in the list, so saving after a
  // modification does not lose the hidden ones.
  if (!rimuovi && !cancella) return;
  for (RecGSCA* s = ListeScadenze.PrimaScadenza; s;) {
    // The next element is read first, because s must not be used once it has been removed.
    RecGSCA* dopo = s->Psucc;
    if (s->Nascondi3) EliminaScadenza(s);
    s = dopo;
  }
}

TFormScScad::TFormScScad() : TForm("TFormScScad") {
  // The cancel and help buttons are handed to the frame here, which is why the control table gives
  // them no click handler.
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Annulla = &BitBtn2, .Aiuto = &BitBtn4, .Simboli = false});
  DisponiFinestra(*this, qoScScad::kFinestra, qoScScad::kControlli);
}

// Sets up the window for one opening. The register comes first because CaricaListaRegistri selects
// the current one, and the options are set before AggiornaVisibilita reads them.
void TFormScScad::Prepara(bool vedi, bool cancella, int periodo, int pagate) {
  using namespace qoScScad;
  Vedi = vedi;
  Cancella = cancella;
  // No register used yet (a first start): the current one, the default register, stands for it.
  if (TogliSpazi(UltScadenze.ScScadUltimoCodice).empty()) RicordaUltimo();
  if (!Stato.PrimaVisioneFatta) {
    ScadenzarioAttivo.CodiceScadenzario = UltScadenze.ScScadUltimoCodice;
    ScadenzarioAttivo.DescrScadenzario = UltScadenze.ScScadUltimoArchivio;
    // Only a viewing without a period ends this phase. Modifying, deleting and the periodic lists
    // leave the next opening starting from the last-used register.
    if (vedi && periodo == 0) Stato.PrimaVisioneFatta = true;
  }
  if (cancella) {
    GroupBox1.Caption = " Cancella: ";
    BitBtn1.Caption = "Cancella";
    Caption = "Cancella Scadenze";
  } else if (vedi) {
    GroupBox1.Caption = " Visualizza: ";
    BitBtn1.Caption = "Visualizza";
    Caption = "Visualizza Scadenze";
  } else {
    GroupBox1.Caption = " Visualizza: ";
    BitBtn1.Caption = "Modifica";
    Caption = "Scelta Scadenzario";
  }
  const TDateTime oggi = Date();
  int a = 0, m = 0, g = 0;
  DecodeDate(oggi, a, m, g);
  // The range proposed runs from the first of the current month to today.
  DateTimePicker1.Date = EncodeDate(a, m, 1);
  DateTimePicker2.Date = oggi;
  DateTimePicker3.Date = oggi;
  CheckBox1.Checked = false;
  CheckBox2.Checked = false;
  CheckBox3.Checked = false;
  if (periodo != 0) {
    RadioButton2.Checked = true;
    RadioGroup1.ItemIndex = 2;
    CheckBox4.Checked = true;
    DateTimePicker1.Date = oggi;
    if (periodo == 2) DateTimePicker2.Date = oggi + 6;
    if (periodo == 3) DateTimePicker2.Date = oggi + (GiorniMese(m, a) - 1);
  } else {
    RadioButton1.Checked = true;
    // A value outside 0 to 2 is brought to the nearest choice, so one of the three options is
    // always selected.
    RadioGroup1.ItemIndex = std::clamp(pagate, 0, 2);
  }
  AggiornaVisibilita();
  CaricaCodiciScadenzari();
  CaricaListaRegistri();
}

void TFormScScad::CaricaListaRegistri() {
  ComboBox1.Items.Clear();
  // Stays -1, no selection, when the current register is not among the named ones.
  int scelto = -1;
  for (CodS* c = ListeScadenze.PrimoScadenzario; c; c = c->Psucc) {
    if (TogliSpazi(c->Descr).empty()) continue;
    // The count is read before the name is added, so it is the position this register is about to
    // take. Unnamed registers are skipped, and the position in the box can therefore differ from
    // that in the list.
    if (FormattaQuattroCifre(c->Codice) == ScadenzarioAttivo.CodiceScadenzario) scelto = ComboBox1.Items.Count();
    ComboBox1.Items.Add(c->Descr);
  }
  // No register yet: the default one's name is proposed, and OK offers to create it.
  if (ComboBox1.Items.Count() == 0)
    ComboBox1.Text = TestoVuoto(UltScadenze.ScScadArchivio) ? std::string("Clienti") : UltScadenze.ScScadArchivio;
  else
    ComboBox1.ItemIndex = scelto;
}

void TFormScScad::AggiornaVisibilita() {
  using namespace qoScScad;
  Mostra(DateTimePicker1, RadioButton2.Checked);
  Mostra(CheckBox4, RadioButton2.Checked);
  // The end date needs both options: "da data" chosen and "a data" ticked.
  Mostra(DateTimePicker2, RadioButton2.Checked && CheckBox4.Checked);
  Mostra(CheckBox3, CheckBox2.Checked);
  Mostra(DateTimePicker3, RadioButton3.Checked);
}

void TFormScScad::OpzioneClick(TObject*) { AggiornaVisibilita(); }

// Values are copied even when their option is off, because FiltraScadenze looks at the matching
// flag before using them.
RecFiltroScadenze TFormScScad::Filtro() const {
  RecFiltroScadenze f;
  f.DaData = RadioButton2.Checked;
  f.DaChiave = ChiaveDaData(DateTimePicker1.Date);
  // Without an end date the upper limit becomes 99999999, which leaves the range open.
  f.AChiave = CheckBox4.Checked ? ChiaveDaData(DateTimePicker2.Date) : 99999999;
  f.FinoAData = RadioButton3.Checked;
  f.FinoChiave = ChiaveDaData(DateTimePicker3.Date);
  // No selection is -1 and becomes 0, no condition on payment.
  f.Pagate = std::max(0, static_cast<int>(RadioGroup1.ItemIndex));
  f.Tipo = CheckBox2.Checked;
  f.TestoTipo = Edit1.Text;
  f.Diverso = CheckBox3.Checked;
  f.Frase = CheckBox1.Checked;
  f.TestoFrase = Edit2.Text;
  return f;
}

// Finds the register by name, ignoring case. Among equal names the first in the list is returned,
// and an unknown name gives null.
CodS* TFormScScad::RegistroScelto() const {
  const std::string nome = Maiuscolo(std::string(ComboBox1.Text));
  for (CodS* c = ListeScadenze.PrimoScadenzario; c; c = c->Psucc)
    if (Maiuscolo(c->Descr) == nome) return c;
  return nullptr;
}

// Enter on the chosen register confirms it, as a choice from a table does.
void TFormScScad::ComboBox1KeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key != VK_RETURN) return;
  // Clearing the key marks Enter as handled, so it does not go on to act a second time.
  Key = 0;
  BitBtn1.Click();
}

void TFormScScad::BitBtn1Click(TObject*) {
  using namespace qoScScad;
  // A register not yet in the list is offered for creation; declined, the window stays open.
  CodS* c = TrovaOCreaScadenzario(ComboBox1.Text);
  if (!c) return;
  ImpostaCorrente(*c);
  // The list is rebuilt because the register may just have been created. ImpostaCorrente has to
  // come first, since the rebuilt list selects the current register.
  CaricaListaRegistri();
  const std::string percorso = PercorsoScadenzario(ScadenzarioAttivo.CodiceScadenzario);
  // Viewing takes no lock. Modifying and deleting lock before the load, so what is later saved
  // rests on data nobody else has changed in between.
  const bool blocco = Cancella || !Vedi;
  if (blocco && !BloccaFileArchivio(percorso, "Scadenze")) {
    // Without the lock nothing has been loaded or changed, and the window closes as cancelled.
    ModalResult = mrCancel;
    return;
  }
  try {
    if (CaricaScadenze()) {
      // For a deletion the matching due dates leave the loaded list at once, before the question
      // below. For viewing and modifying they stay in it and the others are only marked hidden.
      FiltraScadenze(Filtro(), Cancella, false);
      if (!Cancella) {
        ApriSchedaScadenze(!Vedi, false, Cornice.PaginaGuida);
      } else if (ChiediSiNo("Confermi cancellazione scadenze")) {
        // The register changes only here: answering no skips the save, and the stored due dates
        // remain. The log entry is written only when the save succeeds.
        if (SalvaScadenze())
          ScriviLogArchivio(6, std::string(Caption) + " su " + ScadenzarioAttivo.DescrScadenzario);
      }
    }
  } catch (...) {
    // The lock is released before the exception goes on, otherwise the register would stay locked.
    if (blocco) SbloccaFileArchivio(percorso);
    throw;
  }
  if (blocco) SbloccaFileArchivio(percorso);
  ModalResult = mrOk;
}

void TFormScScad::BitBtn3Click(TObject*) {
  CodS* c = TrovaOCreaScadenzario(ComboBox1.Text);
  if (!c) return;
  CaricaListaRegistri();
  // The default register has its own pair of fields, separate from the last-used one that
  // RicordaUltimo writes. The choice is saved at once and the window stays open.
  UltScadenze.ScScadCodice = FormattaQuattroCifre(c->Codice);
  UltScadenze.ScScadArchivio = c->Descr;
  SalvaParametriUltima();
}

void TFormScScad::JvXPButton3Click(TObject*) {
  std::string valore = Edit1.Text;
  ApriTabella("Tipo Scadenza", "TipoScad", valore, false, true, true, -1, valore);
  Edit1.Text = Maiuscolo(valore);
}

void TFormScScad::JvXPButton2Click(TObject*) {
  std::string valore = Edit2.Text;
  // The value picked from the customers becomes the phrase looked for in the notes. The supplier
  // button does the same with its own archive.
  ScegliValoreCampo(1, ArchClienti, Edit2.Text, valore);
  Edit2.Text = valore;
}

void TFormScScad::JvXPButton1Click(TObject*) {
  std::string valore = Edit2.Text;
  ScegliValoreCampo(1, ArchFornitori, Edit2.Text, valore);
  Edit2.Text = valore;
}

// Typing a type switches its condition on and clearing the box switches it off, so the user need
// not tick it; the phrase box works the same way.
void TFormScScad::Edit1Change(TObject*) { CheckBox2.Checked = !TogliSpazi(Edit1.Text).empty(); }
void TFormScScad::Edit2Change(TObject*) { CheckBox1.Checked = !TogliSpazi(Edit2.Text).empty(); }

void ApriScadenzarioFiltro(bool vedi, bool cancella, int periodo, const std::string& frase, int posizione,
                           int pagate) {
  using namespace qoScScad;
  // Modifying and deleting both change the register: they want the right to modify.
  if (!ControllaAccesso(14, cancella || !vedi, periodo != 4)) return;
  auto f = std::make_unique<TFormScScad>();
  f->Prepara(vedi, cancella, periodo, pagate);
  if (periodo != 0) {
    ListePeriodiche(periodo);
  } else {
    f->Cornice.PaginaGuida = Guida(vedi, cancella);
    f->Edit2.Text = frase;
    // Follows the phrase passed in, so an opening without one starts with this condition off.
    f->CheckBox1.Checked = !TogliSpazi(frase).empty();
    // posizione counts from 1, and 0 keeps the register already selected. Beyond the end it takes
    // the last: 7 with three registers selects index 2.
    if (posizione > 0 && f->ComboBox1.Items.Count() > 0)
      f->ComboBox1.ItemIndex = std::min(posizione, f->ComboBox1.Items.Count()) - 1;
    f->ShowModal();
  }
  // Runs after a cancelled window too, and after the periodic lists it records the register they
  // reached last.
  RicordaUltimo();
}

void ApriScadenzario(bool vedi, bool cancella, int periodo) { ApriScadenzarioFiltro(vedi, cancella, periodo, "", 0, 0); }
