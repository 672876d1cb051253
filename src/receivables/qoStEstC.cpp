// The statement batch window (see qoStEstC.h).
#include "receivables/qoStEstC.h"

#include <iterator>
#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "archive/qoArcEle.h"
#include "archive/qoArcFile.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoServAnag.h"
#include "archive/qoglArch.h"
#include "archive/qoglEstC.h"
#include "archive/qoglFatt.h"
#include "common/HelpHtml.h"
#include "common/qoCartProg.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoScNfil.h"
#include "common/qoServizi.h"
#include "common/qoVisAgg.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/gfx/PdfDocument.h"
#include "platform/gfx/Printers.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"
#include "receivables/qoEstCon.h"
#include "receivables/qoRpEstC.h"
#include "receivables/qoStEstCForm.h"
#include "receivables/qoStEstCPag.h"

// Data1 to Data3, DateIniziate and Modo outlive the window and carry the last choices into its
// next showing. Emessi, Cancellati and Saltati belong to one batch: ElaboraEstrattiConto resets
// them at its start and reports from them at its end.
RecStatoStEstC StatoStEstC;

namespace qoStEstC {

void AzzeraStato() { StatoStEstC = RecStatoStEstC{}; }

// The captions and pages of each operation.
struct Operazione {
  const char* caption;
  const char* gruppo;
  // Null for the summary and the deletion, where PreparaStampaEC falls back to kAperteForm.
  const char* aperte;  // nullptr: as in the form
  const char* bottone;
  const char* tutte;
  const char* seleziona;
  const char* guidaClienti;
  const char* guidaFornitori;
  const char* verbo;  // nullptr: no progress window
};
constexpr const char* kAperteForm = "Stampa solo le partite aperte";
// The row is picked by the window's Operazione, the same number that is compared with opStampaEC,
// opCancellaEC and the others, so the order of the rows must agree with those constants.
constexpr Operazione kOperazioni[5] = {
    {"Stampa Estratto Conto", " Stampa operazioni: ", "Stampa solo le partite aperte", "Stampa",
     "Stampa tutte le operazioni", "Seleziona le operazioni da stampare", "estratti_conto\\stampa_ec_clienti.html",
     "estratti_conto\\stampa_ec_fornitori.html", "Stampo"},
    {"Visualizza Estratto Conto", " Visualizza operazioni: ", "Visualizza solo le partite aperte", "Visualizza",
     "Visualizza tutte le operazioni", "Seleziona le operazioni da visualizzare",
     "estratti_conto\\ricerca_ec_clienti.html", "estratti_conto\\ricerca_ec_fornitori.html", nullptr},
    {"Riepilogo Estratti Conto", " Riepiloga le operazioni: ", nullptr, "Riepilogo", "Riepilogo di tutte le operazioni",
     "Seleziona le operazioni da riepilogare", "estratti_conto\\riepilogo_ec_clienti.html",
     "estratti_conto\\riepilogo_ec_fornitori.html", "Elaboro"},
    {"Cancella Estratti Conto", " Cancella operazioni: ", nullptr, "Cancella", "Cancella tutte le operazioni",
     "Seleziona le operazioni da cancellare", "estratti_conto\\cancella_ec_clienti.html",
     "estratti_conto\\cancella_ec_fornitori.html", "Cancello"},
    {"Crea Estratto Conto in PDF", " Seleziona operazioni: ", "Utilizza solo le partite aperte", "Crea",
     "Utilizza tutte le operazioni", "Seleziona le operazioni", "estratti_conto\\crea_ec_pdf_c.html",
     "estratti_conto\\crea_ec_pdf_f.html", "Stampo"},
};

// An operation number outside 0 to 4 gets the first or the last row instead of reading past the
// table.
const Operazione& Op(int i) { return kOperazioni[std::clamp(i, 0, 4)]; }

// A null archive counts as customers.
bool Fornitori(const RecArchivio* a) { return a && a->TipoArc7 == AFornitori7; }

// Uses the same FormatoImportiEstC with which LeggiImporto reads the text back; changing one
// format without the other would break the round trip through the edits.
std::string Importo(double x) { return FormattaNumero(ParametriSys.FormatoImportiEstC, false, x); }

// The amount of an edit; a bad number is reported and counts as zero.
double LeggiImporto(const TEdit& e, bool& errore) {
  // The errore flag is raised here but not cleared, so one flag can gather the outcome of several
  // edits in a row. A blank edit is a plain zero, not an error.
  const std::string t = TogliSpazi(e.Text());
  if (t.empty()) return 0;
  bool err = false;
  const double x = LeggiNumero(t, ParametriSys.FormatoImportiEstC, err);
  if (err) errore = true;
  return err ? 0 : x;
}

// Run when an amount edit loses the focus. A blank stays blank, and a bad number is reported and
// left as typed so that the user can correct it.
void RiformattaImporto(TEdit& e) {
  const std::string t = TogliSpazi(e.Text());
  if (t.empty()) return;
  bool err = false;
  const double x = LeggiNumero(t, ParametriSys.FormatoImportiEstC, err);
  if (err) {
    SegnalaDatiErrati(true, "");
    return;
  }
  e.Text = FormattaNumero(ParametriSys.FormatoImportiEstC, true, x);
}

// Splits a date into day, month and year, in that order, while DecodeDate fills year first. A zero
// or negative date gives 0, 0, 0 and is not passed to DecodeDate.
void Data(double d, int& g, int& m, int& a) {
  if (d <= 0) {
    g = m = a = 0;
    return;
  }
  DecodeDate(d, a, m, g);
}

double Oggi() { return EncodeDate(DataOggi.AnnoOggi, DataOggi.MeseOggi, DataOggi.GiornoOggi); }

// A folder the PDF files can be written into: a probe file made and removed.
bool CartellaScrivibile(const std::string& cartella) {
  if (TestoVuoto(cartella) || !DirectoryExists(cartella)) return false;
  // The check for an empty text above must come first, because back() on an empty string is
  // undefined. The slash is added just when missing: "/pdf" and "/pdf/" both give a probe directly
  // inside the folder.
  const std::string prova = cartella + (cartella.back() == '/' ? "" : "/") + ".qorvane_prova_scrittura";
  TQorFile f;
  if (!f.Create(prova)) return false;
  f.Close();
  DeleteFile(prova);
  return true;
}

using F = TFormStEstC;
constexpr DatiFinestra kFinestra{.Nome = "FormStEstC", .Caption = "Stampa Estratto Conto", .Larghezza = 768,
                                 .Altezza = 452, .Bordo = bsDialog, .Icone = biSystemMenu,
                                 .Posizione = poMainFormCenter};

// Shares its name with the function that splits a date; the explicit member argument, as in
// Data<&F::DateTimePicker1>(110, 60), selects this one. It fixes the size at 100 by 21, so the
// table gives just the position.
template <auto M>
constexpr RigaControllo<M> Data(int l, int t) {
  return Ctrl<M>(nullptr, l, t, 100, 21);
}

// The four numbers are left, top, width and height, counted inside the control named by Su when
// there is one. The right column starts at 476 and is 276 wide, so it ends at 752, level with
// RadioGroup4 (8 + 744). Captions that depend on the operation are replaced by PreparaStampaEC.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::RadioGroup4>("", 8, 6, 744, 42)
        .Con([](TRadioGroup& g) {
          g.Columns = 2;
          g.Items.Add("Stampa tutte le operazioni");
          g.Items.Add("Seleziona le operazioni da stampare");
          g.ItemIndex = 0;
        })
        .Clic<&F::RadioGroup4Click>(),
    Ctrl<&F::GroupBox1>(" Stampa operazioni: ", 8, 54, 460, 316),
    Ctrl<&F::RadioButton1>("intero  Estratto Conto", 10, 20, 200, 17)
        .Su<&F::GroupBox1>()
        .Con([](TRadioButton& b) { b.Checked = true; })
        .Clic<&F::RadioButton1Click>(),
    Ctrl<&F::RadioButton1b>("alla data odierna ", 10, 40, 200, 17).Su<&F::GroupBox1>().Clic<&F::RadioButton1Click>(),
    Ctrl<&F::RadioButton2>("da data ...", 10, 62, 96, 17).Su<&F::GroupBox1>().Clic<&F::RadioButton1Click>(),
    Data<&F::DateTimePicker1>(110, 60).Su<&F::GroupBox1>(),
    Ctrl<&F::Label1>("a data", 216, 63, 40, 16).Su<&F::GroupBox1>(),
    Data<&F::DateTimePicker2>(260, 60).Su<&F::GroupBox1>(),
    Ctrl<&F::RadioButton3>("fino alla data ...", 10, 88, 120, 17).Su<&F::GroupBox1>().Clic<&F::RadioButton1Click>(),
    Data<&F::DateTimePicker3>(134, 86).Su<&F::GroupBox1>(),
    Ctrl<&F::CheckBox1>("riporta saldo precedente", 260, 88, 190, 17).Su<&F::GroupBox1>(),
    Ctrl<&F::RadioGroup3>(" movimenti ... ", 10, 114, 220, 64)
        .Su<&F::GroupBox1>()
        .Con([](TRadioGroup& g) {
          // The position of an item is its meaning: LeggiSceltaEC casts the index to Lato, and
          // index 3 ("con descr.") is what makes Edit3 appear. Reordering the texts would change
          // the selection.
          g.Columns = 2;
          for (const char* s : {"tutti", "in Dare", "in Avere", "con descr."}) g.Items.Add(s);
          g.ItemIndex = 0;
        })
        .Clic<&F::RadioButton1Click>(),
    Ctrl<&F::Label_descr>("descrizione da ricercare", 240, 120, 200, 16).Su<&F::GroupBox1>(),
    Ctrl<&F::Edit3>(nullptr, 240, 138, 210, 21).Su<&F::GroupBox1>().Con([](TEdit& e) { e.CharCase = ecUpperCase; }),
    Ctrl<&F::GroupBox_Boll>(" Bollettari da considerare ", 10, 184, 220, 124).Su<&F::GroupBox1>(),
    Ctrl<&F::CheckBox_boll>("Tutti", 8, 18, 80, 17)
        .Su<&F::GroupBox_Boll>()
        .Con([](TCheckBox& b) { b.Checked = true; })
        .Clic<&F::RadioButton1Click>(),
    Ctrl<&F::CheckListBox_Boll>(nullptr, 8, 38, 204, 80).Su<&F::GroupBox_Boll>(),
    Ctrl<&F::CheckBox2>("Stampa solo le partite aperte", 240, 186, 214, 17)
        .Su<&F::GroupBox1>()
        .Clic<&F::CheckBox2Click>(),
    Ctrl<&F::CheckBox_saldo>("Ridistribuire l'eventuale saldo finale", 240, 208, 214, 17).Su<&F::GroupBox1>(),
    Ctrl<&F::Label_ab>("Max abbuono da considerare", 240, 234, 150, 16).Su<&F::GroupBox1>(),
    Ctrl<&F::Edit4>(nullptr, 392, 231, 60, 21).Su<&F::GroupBox1>().Al<&TWinControl::OnExit, &F::Edit4Exit>(),
    Ctrl<&F::RadioGroup1>(" Considera solo gli estratti conto:  ", 476, 54, 276, 168)
        .Con([](TRadioGroup& g) {
          // The index is cast to Filtro and also drives the visibility: 3 shows Edit1, 4 shows
          // Edit2, while 1, 2, 5 and 6 show the tolerance in Edit4. Saved configurations store the
          // index too, so the order must stay.
          for (const char* s : {"tutti", "a saldo", "non a saldo", "con saldo minore di ...",
                                "con saldo Maggiore di ...", "movimentati", "non movimentati"})
            g.Items.Add(s);
          g.ItemIndex = 0;
        })
        .Clic<&F::RadioGroup1Click>(),
    Ctrl<&F::Edit1>(nullptr, 476, 228, 130, 21)
        .Suggerisce("con saldo minore di ...")
        .Al<&TWinControl::OnExit, &F::Edit1Exit>(),
    Ctrl<&F::Edit2>(nullptr, 622, 228, 130, 21)
        .Suggerisce("con saldo Maggiore di ...")
        .Al<&TWinControl::OnExit, &F::Edit2Exit>(),
    Ctrl<&F::CheckBox3>("Stampa più E/C sulla stessa pagina", 476, 260, 276, 17),
    Ctrl<&F::CheckBox4>("Visualizza anche le singole operazioni degli E/C", 476, 284, 276, 17)
        .Clic<&F::RadioButton1Click>(),
    Ctrl<&F::Label3>("* * * Cancella e/c * * *", 476, 312, 276, 16).Con([](TLabel& l) {
      l.Font.Color = clRed;
      l.Font.Style = fsBold;
      l.ParentFont = false;
    }),
    Ctrl<&F::Label2>("", 476, 340, 20, 16).Nascosta().Con([](TLabel& l) {
      l.Font.Name = "Courier New";
      l.ParentFont = false;
    }),
    Ctrl<&F::Panel1n>().Allinea(alBottom, 41),
    Ctrl<&F::JvXPButton5>("Memorizza", 8, 8, 100, kAltezzaBottone)
        .Su<&F::Panel1n>()
        .Suggerisce("Memorizza la configurazione")
        .Clic<&F::JvXPButton5Click>(),
    Ctrl<&F::JvXPButton6>("Carica", 114, 8, 100, kAltezzaBottone)
        .Su<&F::Panel1n>()
        .Suggerisce("Carica una configurazione memorizzata")
        .Clic<&F::JvXPButton6Click>(),
    Ctrl<&F::BitBtn1>("Stampa", 480, 8, 92, kAltezzaBottone).Su<&F::Panel1n>().Clic<&F::BitBtn1Click>(),
    Ctrl<&F::BitBtn2>("Annulla", 578, 8, 92, kAltezzaBottone).Su<&F::Panel1n>().Clic<&F::BitBtn2Click>(),
    Ctrl<&F::BitBtn3>("?", 676, 8, 76, kAltezzaBottone).Su<&F::Panel1n>().Clic<&F::BitBtn3Click>(),
};

// One element of the batch under its statement lock, when it deletes.
class BloccoEC {
 public:
  // With prendi false nothing is locked and Rifiutato() is false, so the batch can create one for
  // each element whatever the operation. With prendi true, exactly one of preso_ and rifiutato_
  // ends up true.
  BloccoEC(const RecArchivio* a, const ELEM* e, bool prendi)
      : nome_(CreaNomeFileElemento("RecEsC", a->TipoArc7, e->CodiceInt)) {
    preso_ = prendi && BloccaFileArchivio(nome_, "Estratti Conto");
    rifiutato_ = prendi && !preso_;
  }
  // Releases the lock at the end of each turn of the batch loop, including the turns left early by
  // continue. A refused lock is not released, since it belongs to someone else.
  ~BloccoEC() {
    if (preso_) SbloccaFileArchivio(nome_);
  }
  // A copy would release the same lock a second time.
  BloccoEC(const BloccoEC&) = delete;
  BloccoEC& operator=(const BloccoEC&) = delete;
  bool Rifiutato() const { return rifiutato_; }

 private:
  // Kept for the destructor, which must unlock under the very name that was locked.
  std::string nome_;
  bool preso_ = false, rifiutato_ = false;
};

// The statement of an element: an element without one has an empty list; false when it exists
// and cannot be read (reported by the reader).
bool CaricaElemento(RecArchivio* a, ELEM* e) {
  // Without a statements file the list in memory is emptied, otherwise the movements of an element
  // loaded before could pass for those of this one.
  if (!FileMovimentiECPresente(a)) {
    LiberaEC();
    return true;
  }
  return CaricaEC(a, e);
}

// Each entry brings its own line break in front, so the list can follow directly after the heading
// in the closing message.
std::string ElencoSaltati() {
  std::string t;
  for (const std::string& s : StatoStEstC.Saltati) t += "\r\n" + s;
  return t;
}

std::string Riga(bool v) { return v ? "1" : "0"; }
// Writes the whole day number and drops the time of day: 45000.75 becomes "45000", which
// CaricaConfigurazioneEC can read back as an integer.
std::string RigaData(double d) { return std::to_string(static_cast<long long>(std::floor(d))); }

}  // namespace qoStEstC

void AzzeraStatoStEstC() { qoStEstC::AzzeraStato(); }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoStEstC);

// ---------------------------------------------------------------------------------------------
// The window

TFormStEstC::TFormStEstC() : TForm("TFormStEstC") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Annulla = &BitBtn2});
  DisponiFinestra(*this, qoStEstC::kFinestra, qoStEstC::kControlli);
  OnShow = Evento(this, &TFormStEstC::FormShow);
  PrintDialog1.Title = "Stampa Estratto Conto";
}

// The sign of the stored amount is ignored and zero becomes one cent: -5 gives 5, 0 gives 0.01. It
// reads UltStEstC, not the edit, so LeggiOpzioniStampaEC must have run for a newly typed value to
// count.
double TolleranzaSaldoEC() {
  const double x = std::fabs(UltStEstC.StEstCVal3);
  return x != 0 ? x : 0.01;
}

// With a single receipt book the group is hidden and the list stays empty, so LeggiSceltaEC and
// SalvaConfigurazioneEC find no entries to copy. Otherwise six books are listed and just the
// current one is ticked.
void ListaBollettariEC(TFormStEstC& f) {
  f.GroupBox_Boll.Visible = !BollettarioUnico();
  f.CheckListBox_Boll.Items.Clear();
  if (!f.GroupBox_Boll.Visible) return;
  for (int i = 0; i < 6; ++i) f.CheckListBox_Boll.Items.Add(LeggiNomeBollettario(i));
  const int corrente = LeggiBollettario();
  for (int i = 0; i < 6; ++i) f.CheckListBox_Boll.Checked(i) = i == corrente;
}

// Fills the window from the last used options, the texts of the operation and the remembered
// dates. Archivio, Operazione, PiuElementi and the index of RadioGroup4 must be set before the
// call, because the captions, the help page and the visibility are derived from them.
void PreparaStampaEC(TFormStEstC& f) {
  using namespace qoStEstC;
  const bool fornitori = Fornitori(f.Archivio);
  DocAttivo.TipoDocAttivo = fornitori ? 5 : 1;
  const Operazione& o = Op(f.Operazione);
  f.PaginaGuida = fornitori ? o.guidaFornitori : o.guidaClienti;
  ListaBollettariEC(f);
  // The two balance limits start from one cent rather than zero. StEstCVal3 may stay zero, because
  // TolleranzaSaldoEC makes the same substitution when it is read.
  if (UltStEstC.StEstCVal1 == 0) UltStEstC.StEstCVal1 = 0.01;
  if (UltStEstC.StEstCVal2 == 0) UltStEstC.StEstCVal2 = 0.01;
  f.Edit1.Text = Importo(UltStEstC.StEstCVal1);
  f.Edit2.Text = Importo(UltStEstC.StEstCVal2);
  f.Edit4.Text = Importo(UltStEstC.StEstCVal3);
  f.CheckBox1.Checked = UltStEstC.StEstCSaldoPrecOk;
  f.CheckBox2.Checked = UltStEstC.StEstCPartiteAperteOk;
  f.CheckBox_saldo.Checked = UltStEstC.StEstCRidistribuisciOk;
  f.CheckBox3.Checked = UltStEstC.StEstCPiuPerPaginaOk;
  f.Caption = o.caption;
  f.GroupBox1.Caption = o.gruppo;
  f.CheckBox2.Caption = o.aperte ? o.aperte : kAperteForm;
  f.BitBtn1.Caption = o.bottone;
  // The index is put aside while the two captions are replaced, since emptying the list can drop
  // the choice.
  const int modo = f.RadioGroup4.ItemIndex;
  f.RadioGroup4.Items.Clear();
  f.RadioGroup4.Items.Add(o.tutte);
  f.RadioGroup4.Items.Add(o.seleziona);
  f.RadioGroup4.ItemIndex = modo;
  // Just the first opening proposes 1 January of this year to today; later ones find the dates
  // that ApriStampaEstrattoConto stored when the window closed.
  if (!StatoStEstC.DateIniziate) {
    StatoStEstC.DateIniziate = true;
    StatoStEstC.Data1 = EncodeDate(DataOggi.AnnoOggi, 1, 1);
    StatoStEstC.Data2 = StatoStEstC.Data3 = Oggi();
  }
  f.DateTimePicker1.Date = StatoStEstC.Data1;
  f.DateTimePicker2.Date = StatoStEstC.Data2;
  f.DateTimePicker3.Date = StatoStEstC.Data3;
  // The order matters: the second call reads CheckBox2.Visible, which the first one sets.
  VisibilitaStampaEC(f);
  VisibilitaSaldoStampaEC(f, true);
}

// Visibility is more than appearance here: LeggiSceltaEC and the batch ignore several ticks when
// their box is hidden. A change to these conditions therefore also changes what is processed.
void VisibilitaStampaEC(TFormStEstC& f) {
  const bool sel = f.ModoSelezione();
  const int op = f.Operazione;
  f.CheckListBox_Boll.Visible = !f.CheckBox_boll.Checked;
  f.GroupBox1.Visible = sel;
  const bool daData = f.RadioButton2.Checked;
  f.DateTimePicker1.Visible = f.DateTimePicker2.Visible = f.Label1.Visible = daData;
  f.CheckBox1.Visible = daData && op != opRiepilogoEC;
  f.DateTimePicker3.Visible = f.RadioButton3.Checked;
  f.Label_descr.Visible = f.Edit3.Visible = f.RadioGroup3.ItemIndex == 3;
  f.RadioGroup1.Visible = sel && f.PiuElementi && op != opCancellaEC;
  // LeggiSceltaEC reads this index without looking at visibility, so a filter chosen earlier must
  // go back to "tutti" when the group does not apply.
  if (op == opCancellaEC || !f.PiuElementi) f.RadioGroup1.ItemIndex = 0;
  const int lato = f.RadioGroup3.ItemIndex;
  const bool conOperazione = op == opStampaEC || op == opVisualizzaEC || op == opPdfEC ||
                             (op == opRiepilogoEC && f.CheckBox4.Checked);
  // Offered for "tutti" and "con descr.", not for Dare or Avere alone. The summary has it just
  // when CheckBox4 asks for the single operations as well.
  f.CheckBox2.Visible = sel && (lato == 0 || lato == 3) && conOperazione;
  f.CheckBox_saldo.Visible = f.CheckBox2.Visible && f.CheckBox2.Checked;
  f.CheckBox3.Visible = sel && op == opStampaEC;
  f.CheckBox4.Visible = sel && op == opRiepilogoEC;
  f.Label3.Visible = op == opCancellaEC;
}

// Run it after VisibilitaStampaEC, whose result for CheckBox2 it builds on. The aggiusta flag
// allows it to change the balance filter too, not just to show and hide controls.
void VisibilitaSaldoStampaEC(TFormStEstC& f, bool aggiusta) {
  const bool sel = f.ModoSelezione();
  f.CheckBox_saldo.Visible = sel && f.CheckBox2.Visible && f.CheckBox2.Checked;
  const int filtro = f.RadioGroup1.ItemIndex;
  const bool conTolleranza = filtro == 1 || filtro == 2 || filtro == 5 || filtro == 6;
  f.Label_ab.Visible = f.Edit4.Visible = sel && (f.CheckBox_saldo.Visible || conTolleranza);
  f.Edit1.Visible = sel && filtro == 3;
  f.Edit2.Visible = sel && filtro == 4;
  // When the redistribution is offered, "tutti" is moved to "non a saldo" (index 2). Callers pass
  // false after a click on the filter itself or after loading a configuration, so that an explicit
  // "tutti" is not overwritten. Edit4 is already visible at this point because CheckBox_saldo is.
  if (aggiusta && f.CheckBox_saldo.Visible && f.RadioGroup1.Visible && f.RadioGroup1.ItemIndex == 0)
    f.RadioGroup1.ItemIndex = 2;
}

// Copies the window into UltStEstC, from which the next opening is filled. It has to run before
// LeggiSceltaEC, which takes the limits and the tolerance from there and not from the edits. The
// three amounts share one error flag, so bad values give a single report.
bool LeggiOpzioniStampaEC(TFormStEstC& f) {
  bool errore = false;
  UltStEstC.StEstCVal1 = qoStEstC::LeggiImporto(f.Edit1, errore);
  UltStEstC.StEstCVal2 = qoStEstC::LeggiImporto(f.Edit2, errore);
  UltStEstC.StEstCVal3 = qoStEstC::LeggiImporto(f.Edit4, errore);
  SegnalaDatiErrati(errore, "");
  UltStEstC.StEstCSaldoPrecOk = f.CheckBox1.Checked;
  UltStEstC.StEstCPartiteAperteOk = f.CheckBox2.Checked;
  UltStEstC.StEstCRidistribuisciOk = f.CheckBox_saldo.Checked;
  UltStEstC.StEstCPiuPerPaginaOk = f.CheckBox3.Checked;
  return !errore;
}

// Turns the controls into a plain record, so that the selection functions need not know the
// window. It depends on up-to-date visibility as well as on the values of the controls.
RecSceltaEC LeggiSceltaEC(const TFormStEstC& f) {
  using qoStEstC::Data;
  RecSceltaEC s;
  // With none of these three checked, which is the case of RadioButton1 and the whole statement,
  // Periodo keeps the default of RecSceltaEC.
  if (f.RadioButton1b.Checked)
    s.Periodo = RecSceltaEC::kOdierna;
  else if (f.RadioButton2.Checked)
    s.Periodo = RecSceltaEC::kDaData;
  else if (f.RadioButton3.Checked)
    s.Periodo = RecSceltaEC::kFino;
  Data(f.DateTimePicker1.Date, s.DaG, s.DaM, s.DaA);
  Data(f.DateTimePicker2.Date, s.AG, s.AM, s.AA);
  Data(f.DateTimePicker3.Date, s.FinoG, s.FinoM, s.FinoA);
  // A deletion of everything up to a date (or up to today) always carries what it deletes: the
  // statement's balance is what the client owes before and after.
  const bool finoA = s.Periodo == RecSceltaEC::kFino || s.Periodo == RecSceltaEC::kOdierna;
  // For kFino and kOdierna CheckBox1 is hidden, yet a deletion still carries the balance. For a
  // deletion between two dates the box is visible and its tick decides.
  s.RiportaSaldo = (f.CheckBox1.Visible && f.CheckBox1.Checked) || (f.Operazione == opCancellaEC && finoA);
  // A group with no choice has index -1, which the clamp turns into 0, "tutti".
  s.Lato = static_cast<decltype(s.Lato)>(std::clamp(static_cast<int>(f.RadioGroup3.ItemIndex), 0, 3));
  s.Testo = Maiuscolo(f.Edit3.Text());
  s.SerieDisponibili = f.GroupBox_Boll.Visible;
  s.TutteSerie = f.CheckBox_boll.Checked;
  // The list is empty when there is a single receipt book, hence the second limit; Serie then
  // keeps its defaults and SerieDisponibili is false.
  for (int i = 0; i < 6 && i < f.CheckListBox_Boll.Items.Count(); ++i) s.Serie[static_cast<size_t>(i)] = f.CheckListBox_Boll.Checked(i);
  s.Ridistribuisci = f.CheckBox_saldo.Visible && f.CheckBox_saldo.Checked;
  s.Filtro = static_cast<decltype(s.Filtro)>(std::clamp(static_cast<int>(f.RadioGroup1.ItemIndex), 0, 6));
  s.Minore = std::fabs(UltStEstC.StEstCVal1);
  s.Maggiore = UltStEstC.StEstCVal2;
  s.Tolleranza = TolleranzaSaldoEC();
  s.Clienti = !qoStEstC::Fornitori(f.Archivio);
  s.FatturatoClienti = ArchivioClientiEC(f.Archivio);
  return s;
}

void TFormStEstC::RadioButton1Click(TObject*) { VisibilitaStampaEC(*this); }
// CheckBox2 decides whether the redistribution is offered, so the filter may be moved here as
// well, unlike in RadioGroup1Click.
void TFormStEstC::CheckBox2Click(TObject*) {
  VisibilitaStampaEC(*this);
  VisibilitaSaldoStampaEC(*this, true);
}
void TFormStEstC::RadioGroup1Click(TObject*) { VisibilitaSaldoStampaEC(*this, false); }
void TFormStEstC::RadioGroup4Click(TObject*) {
  VisibilitaStampaEC(*this);
  VisibilitaSaldoStampaEC(*this, true);
}
void TFormStEstC::Edit1Exit(TObject*) { qoStEstC::RiformattaImporto(Edit1); }
void TFormStEstC::Edit2Exit(TObject*) { qoStEstC::RiformattaImporto(Edit2); }
void TFormStEstC::Edit4Exit(TObject*) { qoStEstC::RiformattaImporto(Edit4); }
void TFormStEstC::BitBtn2Click(TObject*) { ModalResult = mrCancel; }
void TFormStEstC::BitBtn3Click(TObject*) { ApriGuida(PaginaGuida); }
void TFormStEstC::FormShow(TObject*) {}

void TFormStEstC::BitBtn1Click(TObject*) {
  if (RadioGroup4.ItemIndex == 0) {
    // All operations: whatever a selection set before counts no more.
    RadioButton1.Checked = true;
    // The selection controls are hidden in this mode but keep their values, and the batch would
    // still read some of them, such as the indexes of the two groups.
    RadioGroup3.ItemIndex = 0;
    RadioGroup1.ItemIndex = 0;
    CheckBox2.Checked = false;
    CheckBox_saldo.Checked = false;
    CheckBox3.Checked = false;
    VisibilitaStampaEC(*this);
  }
  // Disabled during the batch so that a second click cannot start another one.
  BitBtn1.Enabled = false;
  // The options go first: ElaboraEstrattiConto builds its selection from the values stored by this
  // call.
  LeggiOpzioniStampaEC(*this);
  ElaboraEstrattiConto(*this);
  BitBtn1.Enabled = true;
  ModalResult = mrOk;
}

// An empty name means that no file was chosen, and nothing is written.
void TFormStEstC::JvXPButton5Click(TObject*) {
  std::string file;
  ScegliConfigurazione("Memorizza Configurazione", "", CartelleProgramma.CartellaProgramma, kEstensioneConfigEC, "",
                       "", true, false, file);
  if (!TestoVuoto(file)) SalvaConfigurazioneEC(*this, file);
}

void TFormStEstC::JvXPButton6Click(TObject*) {
  std::string file;
  ScegliConfigurazione("Leggi Configurazione", "", CartelleProgramma.CartellaProgramma, kEstensioneConfigEC, "", "",
                       false, false, file);
  if (!TestoVuoto(file)) CaricaConfigurazioneEC(*this, file);
}

// ---------------------------------------------------------------------------------------------
// Saved configurations

bool SalvaConfigurazioneEC(const TFormStEstC& f, const std::string& file) {
  using qoStEstC::Riga;
  using qoStEstC::RigaData;
  std::string serie;
  // One letter for each book in list order: with just the second of six ticked the text is
  // "NSNNNN". With a single receipt book it is empty.
  for (int i = 0; i < f.CheckListBox_Boll.Items.Count(); ++i) serie += f.CheckListBox_Boll.Checked(i) ? "S" : "N";
  // The position in this array is the file format: CaricaConfigurazioneEC reads the twenty values
  // by line number, so inserting or moving one would shift the meaning of those after it. The last
  // two, RadioButton3 and its date, stand apart from the other period values for this reason.
  // CheckBox4 is not stored.
  const std::string righe[] = {
      Riga(f.CheckBox_boll.Checked),  Riga(f.CheckBox_saldo.Checked), Riga(f.CheckBox1.Checked),
      Riga(f.CheckBox2.Checked),      Riga(f.CheckBox3.Checked),      serie,
      RigaData(f.DateTimePicker1.Date), RigaData(f.DateTimePicker2.Date), TogliControlloESpazi(f.Edit1.Text()),
      TogliControlloESpazi(f.Edit2.Text()), TogliControlloESpazi(f.Edit3.Text()), TogliControlloESpazi(f.Edit4.Text()),
      Riga(f.RadioButton1.Checked),   Riga(f.RadioButton1b.Checked),  Riga(f.RadioButton2.Checked),
      std::to_string(f.RadioGroup1.ItemIndex), std::to_string(f.RadioGroup3.ItemIndex),
      std::to_string(f.RadioGroup4.ItemIndex), Riga(f.RadioButton3.Checked), RigaData(f.DateTimePicker3.Date)};
  return SalvaConfigurazioneRighe(file, std::vector<std::string>(std::begin(righe), std::end(righe)), 60);
}

// The file is read completely and checked before the first control is touched, so an unreadable or
// foreign file leaves the window as it was.
bool CaricaConfigurazioneEC(TFormStEstC& f, const std::string& file) {
  TQorTextFile t;
  if (!t.OpenRead(file)) {
    ControllaIoLettura("CaricaConfigurazioneEC");
    return false;
  }
  std::vector<std::string> r;
  bool marcatore = false;
  try {
    std::string riga;
    // Lines are gathered up to the marker, which shows that the file was written to its end; what
    // follows it is not read.
    while (LeggiRigaArchivio(t, riga)) {
      if (riga == MarcatoreConfigurazione) {
        marcatore = true;
        break;
      }
      r.push_back(riga);
    }
  } catch (const std::exception&) {
    ControllaIoLettura("CaricaConfigurazioneEC");
    return false;
  }
  t.Close();
  // A file of another window (or a cut one) would set the controls from values of another meaning.
  if (!marcatore || r.size() < 20) {
    MostraErrore("File di configurazione non valido: " + file);
    return false;
  }
  bool errore = false;
  auto b = [&](int i) { return r[static_cast<size_t>(i - 1)] != "0"; };
  // A bad number counts as zero and raises errore, but loading goes on; the caller learns of it
  // from the report and the false result.
  auto n = [&](int i) {
    bool e = false;
    const int x = LeggiIntero(TogliSpazi(r[static_cast<size_t>(i - 1)]), e);
    if (e) errore = true;
    return e ? 0 : x;
  };
  // Zero, a negative value or a bad number leaves the picker on its present date.
  auto data = [&](int i, TDateTimePicker& p) {
    const int x = n(i);
    if (x > 0) p.Date = x;
  };
  // Keeps an index from the file within the items that exist: 9 in a group of seven becomes 6, and
  // -1 becomes 0.
  auto indice = [](TRadioGroup& g, int i) { g.ItemIndex = std::clamp(i, 0, std::max(0, g.Items.Count() - 1)); };
  f.CheckBox_boll.Checked = b(1);
  f.CheckBox_saldo.Checked = b(2);
  f.CheckBox1.Checked = b(3);
  f.CheckBox2.Checked = b(4);
  f.CheckBox3.Checked = b(5);
  const std::string& serie = r[5];
  // A text shorter than the list leaves the remaining books unticked, and surplus letters are
  // ignored.
  for (int i = 0; i < f.CheckListBox_Boll.Items.Count(); ++i)
    f.CheckListBox_Boll.Checked(i) =
        i < static_cast<int>(serie.size()) && (serie[static_cast<size_t>(i)] == 'S' || serie[static_cast<size_t>(i)] == 's');
  data(7, f.DateTimePicker1);
  data(8, f.DateTimePicker2);
  f.Edit1.Text = r[8];
  f.Edit2.Text = r[9];
  f.Edit3.Text = r[10];
  f.Edit4.Text = r[11];
  // Radio buttons are just switched on, since checking one unchecks the others of its group; a "0"
  // in the file needs no action.
  if (b(13)) f.RadioButton1.Checked = true;
  if (b(14)) f.RadioButton1b.Checked = true;
  if (b(15)) f.RadioButton2.Checked = true;
  indice(f.RadioGroup1, n(16));
  indice(f.RadioGroup3, n(17));
  indice(f.RadioGroup4, n(18));
  if (b(19)) f.RadioButton3.Checked = true;
  data(20, f.DateTimePicker3);
  // Comes after all the values, because the visibility is worked out from them. It may still reset
  // the balance filter to "tutti" when one element is selected or the operation is a deletion.
  VisibilitaStampaEC(f);
  VisibilitaSaldoStampaEC(f, false);
  SegnalaDatiErrati(errore, file);
  return !errore;
}

// ---------------------------------------------------------------------------------------------
// The batch

void ElaboraEstrattiConto(TFormStEstC& f) {
  using namespace qoStEstC;
  // Questions and checks come first, so a refusal leaves the statements untouched. Then each
  // selected element goes through the same steps: lock if deleting, load, select, work out open
  // items, filter, output or save, free. The loaded statement is shared by these functions, so one
  // element must be freed before the next is loaded.
  RecArchivio* a = f.Archivio;
  if (!a) return;
  const int op = f.Operazione;
  StatoSelezioneEC.Rimossi = 0;
  StatoRiepilogoEC.Numerazione = 0;
  StatoStEstC.Emessi = StatoStEstC.Cancellati = 0;
  StatoStEstC.Saltati.clear();
  const char* verbo = Op(op).verbo;
  const std::string progresso = std::string(verbo ? verbo : "") + " Estratto Conto - ";
  // Errors left by an earlier run are removed, so that the file shown at the end speaks of this
  // batch.
  DeleteFile(CreaNomeErroriArchivio());
  const int n = ContaValidoSel(a->PE);
  // One or two statements are printed without asking; the question starts from three, and the PDF
  // files follow the same rule.
  if (op == opStampaEC && n > 2 && !ChiediSiNo("Confermi la stampa di " + std::to_string(n) + " E/C")) return;
  if (op == opPdfEC && n > 2 && !ChiediSiNo("Confermi la creazione di " + std::to_string(n) + " E/C in PDF")) return;
  // AggiungiRiepilogoEC adds to the summary element by element, so it must start empty.
  if (op == opRiepilogoEC) LiberaRiepilogoEC();
  if (op == opStampaEC) {
    if (!f.PrintDialog1.Execute()) return;
    if (!f.PrintDialog1.PrinterName.empty()) {
      // A name not found in the list leaves the current printer selected.
      const auto& nomi = Printer().Printers();
      const auto i = std::find(nomi.begin(), nomi.end(), f.PrintDialog1.PrinterName);
      if (i != nomi.end()) Printer().SetPrinterIndex(static_cast<int>(i - nomi.begin()));
    }
    Printer().Copies = std::max(1, f.PrintDialog1.Copies);
  }
  if (op == opCancellaEC && !ChiediSiNo("Confermi Cancellazione E/C")) return;
  if (op == opPdfEC) {
    const std::string cartella = LeggiCartellaPdf();
    // Tried once before the loop, so that an unusable folder is reported one time instead of for
    // every statement.
    if (!CartellaScrivibile(cartella)) {
      MostraErrore("Impossibile scrivere nella cartella dei PDF: " + cartella);
      return;
    }
  }
  // Viewing opens a window for each statement, so it runs without the progress window; its row in
  // kOperazioni has no verb for the same reason.
  const bool attesa = op != opVisualizzaEC;
  if (attesa) ApriFinestraAttesa(progresso, true);
  // One printer job for the whole batch when the statements share pages, or go to a file: a job
  // per statement would write the file anew each time.
  std::unique_ptr<TPrinterText> uscita;
  StatoStampaEC = RecStatoStampaEC{};
  StatoStampaEC.FileStampa = f.PrintDialog1.PrintFileName;
  if (op == opStampaEC && (f.CheckBox3.Checked || !StatoStampaEC.FileStampa.empty())) {
    uscita = std::make_unique<TPrinterText>();
    ImpostaCarattereStampaEC(*uscita);
    try {
      if (!StatoStampaEC.FileStampa.empty()) Printer().OutputFile = StatoStampaEC.FileStampa;
      uscita->Open(StatoStampaEC.Titolo);
      // This pointer does not own the job, which belongs to uscita in this function. StatoStampaEC
      // must be reset before uscita is destroyed, as is done after the loop and on a failed start.
      StatoStampaEC.Uscita = uscita.get();
      StatoStampaEC.PiuPerPagina = f.CheckBox3.Checked;
    } catch (const std::exception& e) {
      if (attesa) ChiudiAttesa();
      MostraErrore(std::string("Stampa non avviata: ") + e.what());
      StatoStampaEC = RecStatoStampaEC{};
      return;
    }
  }
  CaricaChiaviEC(a, op == opCancellaEC && !Rete.MultiUtenteOk, false);
  // The statements read one after another from files kept open.
  TPassataEC passata;
  // The closing date handed to StampaPaginaEC: today's day and month with year 0, unless a period
  // is chosen. For "da data" it is the second picker, the end of the range, and not the first.
  int g = DataOggi.GiornoOggi, m = DataOggi.MeseOggi, anno = 0;
  if (f.RadioButton2.Checked)
    Data(f.DateTimePicker2.Date, g, m, anno);
  else if (f.RadioButton3.Checked)
    Data(f.DateTimePicker3.Date, g, m, anno);
  // Read once before the loop, so the same choice applies to every statement of the batch.
  const RecSceltaEC scelta = LeggiSceltaEC(f);
  const bool aperte = f.CheckBox2.Visible && f.CheckBox2.Checked;
  const bool singole = f.CheckBox4.Visible && f.CheckBox4.Checked;
  int ordinale = 0;
  for (ELEM* e = a->PE; e; e = e->Psucc) {
    if (!e->ValidoSel) continue;
    // Counts the selected elements alone, in step with n, so that the progress text ends at n/n
    // when the loop runs through.
    ++ordinale;
    if (attesa) AggiornaTestoAttesa(progresso + std::to_string(ordinale) + "/" + std::to_string(n));
    const std::string nome = LeggiNomeCitta(a, e);
    // Lives until the end of this turn, so that in a deletion the same lock covers the reading,
    // the selection and the saving. Another station cannot change the statement in between under
    // that lock.
    BloccoEC blocco(a, e, op == opCancellaEC);
    if (blocco.Rifiutato()) {
      StatoStEstC.Saltati.push_back(nome + " (in uso da un'altra postazione)");
      continue;
    }
    // An unreadable statement must not go on as an empty one: a deletion would then save over what
    // is stored.
    if (!CaricaElemento(a, e)) {
      StatoStEstC.Saltati.push_back(nome + " (estratto conto illeggibile)");
      LiberaEC();
      continue;
    }
    // Rimossi runs on through the whole batch, so its value before this element is needed to tell
    // how many operations this one removes, and to take them back if it is not saved.
    const int rimossiPrima = StatoSelezioneEC.Rimossi;
    SelezionaMovimentiEC(scelta, op);
    if (op != opCancellaEC && aperte) CalcolaPartiteAperteEC(scelta);
    double dare = 0, avere = 0;
    // A statement refused by the filter is neither output nor saved, so its removals are taken out
    // of the count again. Dare and avere come back filled for the summary.
    if (!FiltraEstrattoConto(scelta, op == opRiepilogoEC, dare, avere)) {
      StatoSelezioneEC.Rimossi = rimossiPrima;
      LiberaEC();
      continue;
    }
    // Just the viewer can set it to false, which ends the batch after the current statement has
    // been freed.
    bool avanti = true;
    switch (op) {
      case opStampaEC: StampaPaginaEC(a, e, g, m, anno); break;
      case opRiepilogoEC: AggiungiRiepilogoEC(a, e, singole, dare, avere); break;
      case opCancellaEC: {
        bool salvato = false;
        try {
          salvato = SalvaEC(a, e);
        } catch (const std::exception&) {
          salvato = false;  // reported by the file layer; the stored chain is still the old one
        }
        // Removals count as deleted once the save has succeeded: with 4 before this element and 7
        // after, 3 are added. On failure the total returns to 4 and the element is listed among
        // the skipped ones.
        if (salvato) {
          StatoStEstC.Cancellati += StatoSelezioneEC.Rimossi - rimossiPrima;
        } else {
          StatoStEstC.Saltati.push_back(nome + " (non salvato)");
          StatoSelezioneEC.Rimossi = rimossiPrima;
        }
        break;
      }
      case opVisualizzaEC: avanti = VisualizzaEstrattoConto(a, e, false); break;
      case opPdfEC: VisualizzaEstrattoConto(a, e, true); break;
    }
    ++StatoStEstC.Emessi;
    LiberaEC();
    if (!avanti) break;
  }
  // The shared job ends here, after the last statement. A failure on closing is reported and not
  // passed on, so that the cleanup below still runs and the wait window closes.
  if (uscita) {
    try {
      uscita->Close();
    } catch (const std::exception& ex) {
      MostraErrore(std::string("Stampa non riuscita: ") + ex.what());
    }
  }
  // Drops the pointer to the shared job before uscita goes out of scope.
  StatoStampaEC = RecStatoStampaEC{};
  if (attesa) {
    AggiornaTestoAttesa("Fine");
    ChiudiAttesa();
  }
  if (OpzioniComuni.ComandiRiservati && FileExists(CreaNomeErroriArchivio()))
    MostraFileTesto("Dati Errati", CreaNomeErroriArchivio(), false, true, true, false);
  // Opened after the loop, when the rows of all the elements have been gathered.
  if (op == opRiepilogoEC) ApriRiepilogoEstrattiConto(f.PaginaGuida, singole);
  if (op == opCancellaEC) {
    const int c = StatoStEstC.Cancellati;
    MostraMessaggio(c == 0   ? std::string("Nessuna operazione cancellata")
                    : c == 1 ? std::string("Una sola operazione cancellata")
                             : std::to_string(c) + " operazioni cancellate");
  }
  if (op == opPdfEC) MostraMessaggio("Creati " + std::to_string(StatoStEstC.Emessi) + " E/C in PDF");
  if (!StatoStEstC.Saltati.empty())
    MostraMessaggio("Estratti conto non elaborati:" + ElencoSaltati());
}

// ---------------------------------------------------------------------------------------------
// Entries

void ApriStampaEstrattoConto(int operazione, RecArchivio* archivio) {
  if (!archivio) return;
  if (!ControllaAccesso(TrovaModuloEstrattoConto(archivio->TipoArc7), operazione == opCancellaEC, true)) return;
  TFormStEstC f;
  f.Operazione = std::clamp(operazione, 0, 4);
  f.Archivio = archivio;
  // ApriRicerca is a hook that may be unset, so it is tested before the call. An unset hook and a
  // search that returns false both end here without showing the window.
  if (!ApriRicerca ||
      !ApriRicerca(archivio, "Estratto conto " + LeggiNomeElemento(archivio), false, true, false, false, false, false))
    return;
  // Set before PreparaStampaEC, which keeps this index while it rebuilds the captions and derives
  // the visibility from it.
  f.RadioGroup4.ItemIndex = StatoStEstC.Modo;
  // Counted after the search, which lets the user choose the elements. With a single one the
  // balance filter is not offered.
  f.PiuElementi = ContaValidoSel(archivio->PE) > 1;
  PreparaStampaEC(f);
  VisibilitaStampaEC(f);
  VisibilitaSaldoStampaEC(f, true);
  f.ShowModal();
  // The dates and the mode are remembered however the window was closed, including with "Annulla".
  StatoStEstC.Data1 = f.DateTimePicker1.Date;
  StatoStEstC.Data2 = f.DateTimePicker2.Date;
  StatoStEstC.Data3 = f.DateTimePicker3.Date;
  StatoStEstC.Modo = std::max(0, static_cast<int>(f.RadioGroup4.ItemIndex));
}

bool ControllaCampoDatiEC(const RecArchivio* archivio) {
  if (!archivio) return false;
  // The field is looked up under 31 for suppliers and 41 otherwise. The position found must lie
  // between 1 and Arita; anything outside means that the archive has no such field.
  const int n = TrovaCampoDef(archivio, qoStEstC::Fornitori(archivio) ? 31 : 41);
  return n >= 1 && n <= archivio->Arita;
}

// Recalculates the stored figures of the chosen elements from their statements, with the same load
// and free cycle as the batch but without filters or a window of options.
void AggiornaDatiEC(RecArchivio* archivio) {
  if (!archivio) return;
  if (!ControllaAccesso(TrovaModuloEstrattoConto(archivio->TipoArc7), false, true)) return;
  if (!ApriRicerca ||
      !ApriRicerca(archivio, "Aggiornare i \"Dati E/C\" di...", false, true, false, false, false, false))
    return;
  const int n = ContaValidoSel(archivio->PE);
  if (!ChiediSiNo("Confermi aggiornamento \"Dati E/C\" di " + std::to_string(n) + " " + LeggiNomeArchivio(archivio)))
    return;
  ApriFinestraAttesa("Elaboro ", true);
  CaricaChiaviEC(archivio, false, false);
  TPassataEC passata;
  int i = 0;
  for (ELEM* e = archivio->PE; e; e = e->Psucc) {
    if (!e->ValidoSel) continue;
    AggiornaTestoAttesa("Elaboro " + std::to_string(++i) + "/" + std::to_string(n));
    // An unreadable statement would write wrong figures: that element keeps its own.
    if (qoStEstC::CaricaElemento(archivio, e)) AggiornaCampiEC(archivio, e);
    // Also runs after a failed load, so that nothing of this statement is left for the next
    // element.
    LiberaEC();
  }
  ChiudiAttesa();
}
