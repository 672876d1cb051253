// The counter-sale and loading parameters: their two files and the window that edits a set.
#include "countersale/qoSysDet.h"

#include <algorithm>
#include <initializer_list>
#include <type_traits>

#include "archive/qoDatPwo.h"
#include "archive/qoParLin.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltStampe.h"
#include "archive/qoRecTab.h"
#include "common/HelpHtml.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoParFile.h"
#include "common/qoServizi.h"
#include "common/qoUtilGr.h"
#include "common/qoVisMan.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "countersale/qoSysDetForm.h"
#include "masterdata/qoCateg.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"

// Moves one shared parameter record between a twelve-line text file and the controls of an editing
// window. Two tables drive the copying: kRighe ties fields to file lines, kLegami ties the same
// fields to controls. Opening the window loads the family's file, adapts the form to the family,
// fills the controls and shows it; OK copies the controls back and rewrites the file. The record
// is global, so loading one family replaces the values of the other.
RecParametriDettaglio ParametriDettaglio;

namespace qoSysDet {
namespace {

using P = RecParametriDettaglio;
// The file's twelve lines, in stored order.
constexpr RigaRecord<Globali> kRighe[] = {
    Riga<&ParametriDettaglio, &P::QtaIniziale>(),   Riga<&ParametriDettaglio, &P::TipoSconto>(),
    Riga<&ParametriDettaglio, &P::ColonnaFinale>(), Riga<&ParametriDettaglio, &P::Sconto1>(),
    Riga<&ParametriDettaglio, &P::Sconto2>(),       Riga<&ParametriDettaglio, &P::Sconto3>(),
    Riga<&ParametriDettaglio, &P::NumListino>(),    Riga<&ParametriDettaglio, &P::LunghMinStampa>(),
    Riga<&ParametriDettaglio, &P::NumCopie>(),      Riga<&ParametriDettaglio, &P::RigheIniziali>(),
    Riga<&ParametriDettaglio, &P::SegnalaGiacenza>(), Riga<&ParametriDettaglio, &P::DigitaDescrizione>(),
};
// The file carries no field names, so a value is known only by its position. This catches a row
// added or dropped, but not two rows swapped, which would change the meaning of files already
// saved.
static_assert(ContaRighe(kRighe) == 12);

}  // namespace
}  // namespace qoSysDet

void AzzeraStatoParametriDettaglio() { ParametriDettaglio = RecParametriDettaglio{}; }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoParametriDettaglio);

std::string NomeFileParametri(bool vendita) { return vendita ? "DtSysDet.dat" : "DtSysCar.dat"; }

std::string PercorsoParametriDettaglio(bool vendita) {
  return UnisciPercorso(Cartelle.CartellaDocumenti, NomeFileParametri(vendita));
}

// The record's own initialisers are the sale's defaults, and the loading changes two of them. End
// column 5 is "Prezzo" and 6 is "Importo" in the list built by Prepara.
void ImpostaDefaultDettaglio(bool vendita) {
  ParametriDettaglio = RecParametriDettaglio{};
  if (!vendita) {
    ParametriDettaglio.NumListino = 7;
    ParametriDettaglio.ColonnaFinale = 6;
  }
}

bool CaricaParametriDettaglio(bool vendita) {
  // Defaults go in first, so a family without a file gets a usable set and nothing remains from
  // the family loaded before.
  ImpostaDefaultDettaglio(vendita);
  TQorTextFile f;
  if (!f.OpenRead(PercorsoParametriDettaglio(vendita))) return false;
  // The flag is global: cleared here so that an earlier error is not reported for this file, and
  // again after the report so that this one does not reach the next reader.
  DatiNumericiErrati = false;
  LettoreParametri l(f);
  Globali g;
  LeggiRigheTabella(l, g, qoSysDet::kRighe, true);
  f.Close();
  SegnalaDatiErrati(DatiNumericiErrati, "");
  DatiNumericiErrati = false;
  return true;
}

bool SalvaParametriDettaglio(bool vendita) {
  const std::string percorso = PercorsoParametriDettaglio(vendita);
  TQorTextFile f;
  // Opening, writing and closing all feed one result. The close is also given the writer's state,
  // and is skipped when the open failed.
  bool ok = ApriParametriScrittura(f, false, percorso);
  if (ok) {
    ScrittoreParametri w(f);
    ScriviRigheTabella(w, Globali{}, qoSysDet::kRighe);
    ok = ChiudiParametriScrittura(f, w.Ok, percorso);
  }
  // The parameters would be lost unseen: the user is told, and the old file stays whole.
  if (!ok) MostraErrore("Impossibile salvare i parametri nel file " + percorso);
  return ok;
}

// ---------------------------------------------------------------------------------------------
// The window

namespace qoSysDet {
namespace {

constexpr int kLarghezza = 620;
constexpr int kAltezza = 440;
// Labels start at 8 and are 236 wide, so they end at 244, just short of the fields at 250.
constexpr int kColonnaSpin = 250;

using F = TFormSysDet;
// Takes the same top as the field beside it: the 4 pixels centre a 13-pixel label on a 21-pixel
// field, so row 164 puts the label at 168.
template <auto M>
constexpr RigaControllo<M> Etichetta(const char* caption, int top, int width = 236) {
  return Ctrl<M>(caption, 8, top + 4, width, 13);
}
// Massimo is a template argument so that the lambda can use it without a capture. The minimum is 0
// for the number of copies too; the text print takes that as one copy.
template <auto M, int Massimo>
constexpr RigaControllo<M> Numero(int top, int nota) {
  return Ctrl<M>(nullptr, kColonnaSpin, top, 60, 21).ConNota(nota).Con([](TSpinEdit& s) {
    s.MinValue = 0;
    s.MaxValue = Massimo;
  });
}

constexpr DatiFinestra kFinestra{.Nome = "FormSysDet", .Caption = "Parametri Vendita al Dettaglio",
                                 .Larghezza = kLarghezza, .Altezza = kAltezza, .Bordo = bsDialog,
                                 .Icone = biSystemMenu, .Posizione = poScreenCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::BitBtn_Ok>("OK", 8, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::BitBtn_OkClick>(),
    Ctrl<&F::BitBtn_Annulla>("Annulla", 96, 8, kLarghezzaBottone, kAltezzaBottone),
    Ctrl<&F::BitBtn_Help>("Help", 184, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::BitBtn_HelpClick>(),
    Ctrl<&F::Button_def2>("Ripristina", 296, 8, kLarghezzaBottone, kAltezzaBottone)
        .Suggerisce("Ripristina tutti i parametri di default del programma")
        .Clic<&F::Button_def2Click>(),
    Ctrl<&F::CheckBox27>("Note di aiuto", 500, 12, 110, 17),
    Ctrl<&F::Panel1n>().Con([](TPanel& p) { p.Top = kAltezza; }),
    Ctrl<&F::Panel_Aiuto>().Allinea(alBottom, 64).Con([](TPanel& p) { p.Top = kAltezza - 100; }),
    Ctrl<&F::Panel_AiutoSx>().Allinea(alLeft, 44).Con([](TPanel& p) { p.BevelOuter = bvNone; }),
    Ctrl<&F::Label_Help>("Help", 8, 6, 30, 13).Al<&TControl::OnDblClick, &F::Button_IngrClick>(),
    Ctrl<&F::Button_Ingr>("+", 8, 28, 28, 23).Suggerisce("Ingrandisci la nota").Clic<&F::Button_IngrClick>(),
    Ctrl<&F::RichEdit1>().Allinea(alClient),
    Ctrl<&F::Panel2>().Allinea(alClient).Con([](TPanel& p) { p.BevelOuter = bvNone; }),

    // ---- the left column
    Etichetta<&F::Label4>("Inizializzare Quantità con il valore", 10),
    Ctrl<&F::Edit4>(nullptr, kColonnaSpin, 10, 80, 21).ConNota(101).Al<&TWinControl::OnExit, &F::EditQuantitaExit>(),
    Ctrl<&F::RadioGroup1>(" Utilizza sconto ", 8, 40, 200, 112).ConNota(102).Con([](TRadioGroup& g) {
      // The position of an item is the TipoSconto value stored in the file, with "fisso" at 1, so
      // new choices can only go at the end without changing saved sets.
      for (const char* v : {"nessuno", "fisso", "degli articoli", "a fasce", "per quantità su ogni articolo"})
        g.Items.Add(v);
    }),
    // The fixed discount stands on the line of "fisso".
    Ctrl<&F::Edit1>(nullptr, 214, 76, 56, 21).ConNota(103).Al<&TWinControl::OnExit, &F::EditPercentualeExit>(),
    Ctrl<&F::Edit2>(nullptr, 274, 76, 40, 21).ConNota(103).Al<&TWinControl::OnExit, &F::EditInteroExit>(),
    Ctrl<&F::Edit3>(nullptr, 318, 76, 40, 21).ConNota(103).Al<&TWinControl::OnExit, &F::EditInteroExit>(),
    Etichetta<&F::Label1>("Utilizzare Listino N. ", 164),
    Numero<&F::SpinEdit1, 7>(164, 106),
    Etichetta<&F::Label2>("Lunghezza minima modulo di stampa", 192),
    Numero<&F::SpinEdit2, 999>(192, 107),
    Etichetta<&F::Label3>("Numero di copie da stampare", 220),
    Numero<&F::SpinEdit3, 99>(220, 108),
    Etichetta<&F::Label5>("Spazio vuoto iniziale", 248),
    Numero<&F::SpinEdit4, 99>(248, 109),
    Ctrl<&F::CheckBox_gmz>("Segnalare se la giacenza di un articolo è minore di zero", 8, 280, 360, 17).ConNota(110),
    // ---- the right column: the items are filled on opening.
    Ctrl<&F::RadioGroup2>(" Digitare dati fino a ", 376, 8, 150, 256).ConNota(104),
    Ctrl<&F::CheckBox_dig>("digitare", 530, 62, 80, 17).ConNota(105),
};

using D = RecParametriDettaglio;
// A whole number in an edit, blank for zero.
template <auto C, auto M, int Codice>
constexpr LegameControllo<F, D> LegaFisso() {
  return LegaCon<C, D>([](F& f, const D& d) { (f.*C).Text = FormattaNumero(Codice, true, d.*M); },
                       [](const F& f, D& d) {
                         bool e = false;
                         // decltype of d.*M is a reference, which has to be stripped to name the
                         // field's own type for the cast.
                         d.*M = static_cast<std::remove_reference_t<decltype(d.*M)>>(
                             TestoVuoto((f.*C).Text) ? 0 : LeggiIntero(TogliSpazi((f.*C).Text), e));
                         // The form arrives const but holds the error flag, hence the cast. The
                         // flag is only added to, so a good number read later cannot hide a bad
                         // one.
                         const_cast<F&>(f).NumeroErrato |= e;
                       });
}

// A real in an edit with its format code, blank for zero.
int FormatoQta() { return ParametriSys.FormatoQuantita; }
int FormatoPerc() { return OpzioniComuni.FormatoPercentuali; }

// The format is passed as a function because the table is built at compile time while the formats
// are run-time settings; it is looked up at each fill and each read.
template <auto C, auto M, int (*Formato)()>
constexpr LegameControllo<F, D> LegaReale() {
  return LegaCon<C, D>([](F& f, const D& d) { (f.*C).Text = FormattaNumero(Formato(), true, d.*M); },
                       [](const F& f, D& d) {
                         bool e = false;
                         d.*M = LeggiNumero((f.*C).Text, Formato(), e);
                         const_cast<F&>(f).NumeroErrato |= e;
                       });
}

// Row order is free here, unlike in kRighe, since nothing is stored by position. A new parameter
// needs a row in both tables, or it is saved without being editable.
constexpr LegameControllo<F, D> kLegami[] = {
    LegaReale<&F::Edit4, &D::QtaIniziale, FormatoQta>(),
    Lega<&F::RadioGroup1, &D::TipoSconto>(),
    Lega<&F::RadioGroup2, &D::ColonnaFinale>(),
    LegaReale<&F::Edit1, &D::Sconto1, FormatoPerc>(),
    LegaFisso<&F::Edit2, &D::Sconto2, 0>(),
    LegaFisso<&F::Edit3, &D::Sconto3, 0>(),
    Lega<&F::SpinEdit1, &D::NumListino>(),
    Lega<&F::SpinEdit2, &D::LunghMinStampa>(),
    Lega<&F::SpinEdit3, &D::NumCopie>(),
    Lega<&F::SpinEdit4, &D::RigheIniziali>(),
    Lega<&F::CheckBox_gmz, &D::SegnalaGiacenza>(),
    Lega<&F::CheckBox_dig, &D::DigitaDescrizione>(),
};

}  // namespace
}  // namespace qoSysDet

TFormSysDet::TFormSysDet() : TForm("TFormSysDet") {
  // The cancel button has no click handler in kControlli; it is handed to the frame here.
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Annulla = &BitBtn_Annulla, .Aiuto = &BitBtn_Help});
  DisponiFinestra(*this, qoSysDet::kFinestra, qoSysDet::kControlli);
}

const LegameControllo<TFormSysDet, RecParametriDettaglio>* TFormSysDet::Legami(size_t& n) {
  n = std::size(qoSysDet::kLegami);
  return qoSysDet::kLegami;
}

// Must run before RiempiControlli, because the end-column choices are created here and the stored
// column needs its item to exist. Repeating it for the same family does no harm: the list is
// rebuilt from empty, and a note number moved from 101 to 201 is outside the range tested.
void TFormSysDet::Prepara(bool vendita) {
  Vendita = vendita;
  Caption = vendita ? "Parametri Vendita al Dettaglio" : "Parametri Carico Prodotti";
  CheckBox_gmz.Caption = vendita ? "Segnalare se la giacenza di un articolo è minore di zero"
                                 : "Segnalare se un articolo non è in anagrafica";
  Cornice.PaginaGuida =
      vendita ? "utilita\\parametri_vendite_dett.html" : "utilita\\parametri_carico_prod.html";
  // The item index is the grid column: the fixed columns, then the four category columns.
  RadioGroup2.Items.Clear();
  for (const char* v : {"tutti i campi", "Codice", "Descrizione", "Quantità", "Sconto", "Prezzo", "Importo", "IVA",
                        "Unità di misura", "N. colli"})
    RadioGroup2.Items.Add(v);
  // These follow the ten items above, so type 6 becomes column 10 and types 3, 4 and 5 become 11,
  // 12 and 13. The order must match the grid's columns.
  for (int tipo : {6, 3, 4, 5}) RadioGroup2.Items.Add(TitoloCategoriaBreve(tipo));
  // The sale family has its own notes, a hundred pages on.
  if (vendita)
    for (TControl* c : std::initializer_list<TControl*>{&Edit4, &RadioGroup1, &Edit1, &Edit2, &Edit3, &RadioGroup2,
                                                        &CheckBox_dig, &SpinEdit1, &SpinEdit2, &SpinEdit3,
                                                        &SpinEdit4, &CheckBox_gmz})
      if (c->Tag >= 101 && c->Tag <= 110) c->Tag = c->Tag + 100;
}

void TFormSysDet::RiempiControlli() { RiempiDaLegami(*this, ParametriDettaglio, qoSysDet::kLegami); }

void TFormSysDet::CopiaControlli() {
  // Cleared first because the links only ever set it; the single report comes after the last
  // control has been read.
  NumeroErrato = false;
  CopiaDaLegami(*this, ParametriDettaglio, qoSysDet::kLegami);
  SegnalaDatiErrati(NumeroErrato, "");
}

void TFormSysDet::BitBtn_OkClick(TObject*) {
  // Read and saved here, so that a file that cannot be written keeps the window open.
  CopiaControlli();
  // Leaving before ModalResult is set keeps the window open, with the typed values still in the
  // controls and already in the record.
  if (!SalvaParametriDettaglio(Vendita)) return;
  Confermato = true;
  ModalResult = mrOk;
}

void TFormSysDet::BitBtn_HelpClick(TObject*) { ApriGuida(Cornice.PaginaGuida); }

void TFormSysDet::Button_def2Click(TObject*) {
  if (!ChiediSiNo("Confermi \"Ripristino\" parametri di default")) return;
  // The record takes the defaults now; the file only when the window is confirmed.
  ImpostaDefaultDettaglio(Vendita);
  // Without this refill the controls would keep the old values, and OK would copy them back over
  // the defaults.
  RiempiControlli();
}

void TFormSysDet::Button_IngrClick(TObject*) {
  MostraNotaAiuto();
  // The page number is kept aside because the next line overwrites it with -1, so that the page
  // then asked for differs from the current one.
  const int n = NotaAiuto.PaginaNotaAiuto;
  NotaAiuto.PaginaNotaAiuto = -1;
  NoteAiuto.CaricaNota(n);
}

void TFormSysDet::EditPercentualeExit(TObject* Sender) {
  auto* e = dynamic_cast<TEdit*>(static_cast<TComponent*>(Sender));
  // A blank edit stays blank, which is how these fields show zero. A sender that is not a TEdit is
  // ignored.
  if (e && !TestoVuoto(e->Text)) e->Text = ControllaNumero(e->Text, OpzioniComuni.FormatoPercentuali);
}

void TFormSysDet::EditQuantitaExit(TObject* Sender) {
  auto* e = dynamic_cast<TEdit*>(static_cast<TComponent*>(Sender));
  if (e && !TestoVuoto(e->Text)) e->Text = ControllaNumero(e->Text, ParametriSys.FormatoQuantita);
}

// Serves the second and third parts of the discount, with the same format code 0 that their links
// use to show them.
void TFormSysDet::EditInteroExit(TObject* Sender) {
  auto* e = dynamic_cast<TEdit*>(static_cast<TComponent*>(Sender));
  if (e && !TestoVuoto(e->Text)) e->Text = ControllaNumero(e->Text, 0);
}

void ApriParametriDettaglio(bool vendita) {
  // Checked before the load, so a refused user leaves the shared record untouched.
  if (!ControllaAccesso(17, true, true)) return;
  TFormSysDet f;
  CaricaParametriDettaglio(vendita);
  f.Prepara(vendita);
  f.RiempiControlli();
  // Linked after Prepara, when the controls already carry the note numbers of the family being
  // edited.
  f.NoteAiuto.Collega(f, f.Name, f.RichEdit1, f.Panel_Aiuto, f.CheckBox27, UltStampe.MostraPannelloAiuto);
  f.NoteAiuto.ImpostaSuggerimenti({&f.RadioGroup1, &f.RadioGroup2});
  f.ShowModal();
}
