// List-price calculation: the pass over the chosen items and its window.
#include "masterdata/qoPnMLis.h"

#include <algorithm>

#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcVal.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoServAnag.h"
#include "archive/qoglArch.h"
#include "common/HelpHtml.h"
#include "common/qoCornice.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoVisMan.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "masterdata/qoPnMLisForm.h"
#include "masterdata/qoRicer.h"
#include "platform/ui/Layout.h"

namespace qoPnMLis {
namespace {

// In the order of OriginiListino, because the index chosen in the window is used directly as
// Origine: 0 to 5 are costs, 6 (PrimaOriginePrezzo) to 10 are list prices.
const char* const kOrigini[NumOriginiListino] = {
    "costo ultimo di acquisto", "penultimo costo di acquisto", "terzultimo costo di acquisto", "costo medio storico",
    "costo medio attuale",      "costo medio da inventario",   "prezzo di listino 1",          "prezzo di listino 2",
    "prezzo di listino 3",      "prezzo di listino 4",         "prezzo di listino 5"};
// In the order of MetodoListino: the index chosen in the window is the method.
const char* const kMetodi[] = {"applicando il campo ricarico", "appl. il ricarico %", "dividendo per",
                               "moltiplicando per"};

// Here n indexes DatiCampi directly, so it must be a field position found by TrovaCampoDef, not a
// predefined number.
int FormatoCampo(const RecArchivio* a, int n) { return a->DatiCampi[static_cast<size_t>(n)].ARRNM; }

// An undefined field still yields a caption, "-", so the entries after it keep their index.
std::string NomeVoce(const RecArchivio* a, int d) { return TrovaCampoDef(a, d) > 0 ? LeggiNomeCampoDef(a, d) : "-"; }

}  // namespace
}  // namespace qoPnMLis

// Shows its own error, so callers just stop on false. With MlCampoRicarico the text is ignored and
// valore stays 0, since the mark-up then comes from each item.
bool LeggiValoreMetodoListino(int metodo, const std::string& testo, double& valore) {
  valore = 0;
  if (metodo == MlCampoRicarico) return true;
  // A percentage follows the user's format for percentages, the two factors a fixed one.
  // CasellaExit picks the format in the same way, so the text it rewrites is read here under the
  // same code.
  const int codice = metodo == MlRicarico ? OpzioniComuni.FormatoPercentuali : FormatoFattoreListino;
  const std::string t = TogliSpazi(testo);
  if (!ConvertiTestoNumero(t, valore, codice)) {
    MostraErrore("Valore numerico errato (" + t + ")");
    return false;
  }
  // A value that turns every price into zero would wipe the list of every chosen item.
  if (metodo == MlDividi && NumeroZero(valore)) {
    MostraErrore("Divisore uguale a zero: calcolo non eseguito");
    return false;
  }
  // A mark-up of -100 gives the factor 1 + -100 / 100 = 0, the same as multiplying by 0.
  if ((metodo == MlMoltiplica && NumeroZero(valore)) || (metodo == MlRicarico && NumeroZero(valore + 100))) {
    MostraErrore("Con il valore indicato tutti i prezzi sarebbero azzerati: calcolo non eseguito");
    return false;
  }
  return true;
}

// Checks the choices, the fields and the typed value before it opens the archive, then rewrites
// the target price of each selected item in one walk of the list. Unreadable data in an item sets
// DatiErrati but does not stop the pass, and the result is still true.
bool CalcolaListinoPrezzi(const RecCalcoloListino& c, EsitoCalcoloListino& esito, TProgressBar* barra) {
  // Cleared before the checks, so a refused run does not leave the counts of an earlier one.
  esito = EsitoCalcoloListino{};
  RecArchivio* a = ArchArticoli;
  if (!a || c.Origine < 0 || c.Origine >= NumOriginiListino || c.Destinazione < 0 ||
      c.Destinazione >= NumPrezziListino || c.Metodo < MlCampoRicarico || c.Metodo > MlMoltiplica)
    return false;
  // Predefined numbers are turned into this archive's field positions, which the record calls
  // below need. A Destinazione of 2 is predefined field 6 + 2 = 8, the third list price.
  const int origine = TrovaCampoDef(a, OriginiListino[c.Origine]);
  const int destinazione = TrovaCampoDef(a, 6 + c.Destinazione);
  const int ricarico = c.Metodo == MlCampoRicarico ? TrovaCampoDef(a, CampoRicarico) : 0;
  // The mark-up field has to exist only when the method uses it.
  if (origine <= 0 || destinazione <= 0 || (c.Metodo == MlCampoRicarico && ricarico <= 0)) {
    MostraErrore("Campo archivio non definito");
    return false;
  }
  double valore = 0;
  if (!LeggiValoreMetodoListino(c.Metodo, c.Valore, valore)) return false;
  // A mark-up of 25 becomes 1.25, while a divisor or multiplier is kept as typed. With
  // MlCampoRicarico this is 0 and is replaced for each item in the loop.
  const double fattore = c.Metodo == MlRicarico ? 1 + valore / 100 : valore;

  const bool prezziIva = ParametriSys.PrezziIvaCompresaOk;
  const bool costiIva = ParametriSys.CostiIvaCompresaOk;
  const bool origineprezzo = c.Origine >= PrimaOriginePrezzo;
  // The kind of source decides which setting applies: a list price follows the one for prices, a
  // cost the one for costs.
  const bool togliIva = (prezziIva && origineprezzo) || (costiIva && !origineprezzo);
  const int campoIva = TrovaCampoDef(a, CampoIva);
  const int formato =
      a->DatiCampi[static_cast<size_t>(destinazione)].NUMOK == 1 ? qoPnMLis::FormatoCampo(a, destinazione) : 0;

  const int selezionati = ContaValidoSel(a->PElemtr);
  ScriviLogArchivio(1, "Calcolo listino prezzi - " + LeggiNomeCampo(a, destinazione) + " da " +
                           LeggiNomeCampo(a, origine) + " (articoli: " + std::to_string(selezionati) + ")");
  if (!ApriArchivio(a, true, false)) return false;
  if (Screen) Screen->SetCursor(crHourGlass);
  if (barra) {
    barra->Min = 0;
    // At least 1, so the bar has a range even with no item selected.
    barra->Max = std::max(selezionati, 1);
    barra->Position = 0;
    barra->Visible = true;
    barra->Changed();
  }
  // Shared by the normal end and the exception path: both must close the archive and restore the
  // cursor.
  auto fine = [&] {
    CHIUDI_ARC_REC(a);
    if (Screen) Screen->SetCursor(crDefault);
  };
  std::string testo, campo;
  int passo = 0;
  try {
    // Items not selected are passed over before the bar advances, so its steps match the count
    // that set its maximum.
    for (ELEM* e = a->PElemtr; e; e = e->Psucc) {
      if (!e->ValidoSel) continue;
      if (barra) AvanzaBarraProgresso(*barra, ++passo);
      LeggiRecordElemento(a, e, testo);
      // No source, or one that does not read: the item keeps its price.
      EstraiCampoRecordTrim(a, testo, origine, campo);
      double s = 0;
      // Tested before the number is read, so that a blank source counts as unchanged but does not
      // raise DatiErrati.
      if (TestoVuoto(campo)) {
        ++esito.Invariati;
        continue;
      }
      if (!EstraiValoreCampo(a, s, testo, origine)) {
        esito.DatiErrati = true;
        ++esito.Invariati;
        continue;
      }
      if (NumeroZero(s)) {
        ++esito.Invariati;
        continue;
      }
      // A fresh copy for each item, so the mark-up of one does not carry over to the next.
      double f = fattore;
      if (c.Metodo == MlCampoRicarico) {
        double p = 0;
        if (!EstraiValoreCampo(a, p, testo, ricarico)) esito.DatiErrati = true;
        // A mark-up of 0 or -100 leaves the item's price alone. Neither counter moves, as
        // Invariati counts items whose source value gave nothing to start from.
        if (NumeroZero(p) || NumeroZero(p + 100)) continue;
        f = 1 + p / 100;
      }
      double g = 1;
      // The VAT factor is needed only when one of the settings is on; otherwise g stays 1. A
      // missing or unreadable VAT field is treated as code 0.
      if (prezziIva || costiIva) {
        double codice = 0;
        if (campoIva > 0 && !EstraiValoreCampo(a, codice, testo, campoIva)) {
          esito.DatiErrati = true;
          codice = 0;
        }
        g = CalcolaFattoreIva(codice);
      }
      // VAT comes off before the method is applied and goes back on after it. With both settings
      // on, a cost of 122, g = 1.22 and f = 1.25: 122 / 1.22 = 100, times 1.25 = 125, times 1.22 =
      // 152.50.
      if (togliIva) s = NumeroZero(g) ? 0 : s / g;
      // The division cannot meet a zero f: LeggiValoreMetodoListino has already refused a zero
      // divisor.
      double prezzo = c.Metodo == MlDividi ? s / f : s * f;
      if (prezziIva) prezzo *= g;
      // Changes only the record text in memory, in the target field's format; AggiornaElemento
      // must follow to store it.
      ScriviCampo(a, testo, FormattaNumero(formato, true, prezzo), destinazione);
      AggiornaElemento(a, e, testo);
      ++esito.Aggiornati;
    }
  } catch (...) {
    // Closes and restores, then passes the exception on. Prices stored before it are not rolled
    // back here.
    fine();
    throw;
  }
  // Done before the messages below, so the archive is not held open while the user reads them.
  fine();
  if (barra) {
    barra->Position = barra->Max;
    barra->Changed();
  }
  SegnalaDatiErrati(esito.DatiErrati, "");
  std::string messaggio = "Aggiornamento Prezzi terminato";
  if (esito.Invariati > 0)
    messaggio += "\n" + std::to_string(esito.Invariati) +
                 (esito.Invariati == 1 ? " articolo lasciato invariato" : " articoli lasciati invariati") +
                 ": valore di partenza vuoto o errato";
  MostraMessaggio(messaggio);
  return true;
}

// ---------------------------------------------------------------------------------------------
// The window

namespace qoPnMLis {

using F = TFormPnMLis;
constexpr DatiFinestra kFinestra{.Nome = "FormPnMLis", .Caption = "Calcolo listino prezzi", .Larghezza = 700,
                                 .Altezza = 400, .Bordo = bsDialog, .Icone = biSystemMenu,
                                 .Posizione = poScreenCenter};
// The entries of the three groups are added in index order, which LeggiScelte relies on. The
// captions given here for sources and targets are replaced by CaptionaVoci when the items archive
// is there.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Label_Descrizione>(nullptr, 12, 10, 470, 18).Con([](TLabel& l) {
      l.AutoSize = false;
      l.Font.Style = fsBold;
    }),
    Ctrl<&F::RadioGroup_Origine>(" partendo dal ", 12, 36, 260, 252).ConNota(1).Con([](TRadioGroup& g) {
      for (const char* o : kOrigini) g.Items.Add(o);
    }),
    Ctrl<&F::RadioGroup_Destinazione>(" calcolare il ", 284, 36, 198, 126).ConNota(2).Con([](TRadioGroup& g) {
      for (int i = 1; i <= NumPrezziListino; ++i) g.Items.Add("prezzo di listino " + std::to_string(i));
    }),
    Ctrl<&F::RadioGroup_Metodo>(" metodo ", 284, 168, 198, 100)
        .ConNota(3)
        .Con([](TRadioGroup& g) {
          for (const char* m : kMetodi) g.Items.Add(m);
        })
        .Clic<&F::RadioGroup_MetodoClick>(),
    // One box for each method: only the chosen method's shows.
    Ctrl<&F::Edit_Ricarico>(nullptr, 284, 274, 198, 21).ConNota(4).Al<&TWinControl::OnExit, &F::CasellaExit>(),
    Ctrl<&F::Edit_Divisore>(nullptr, 284, 274, 198, 21)
        .ConNota(5)
        .Condivide<&F::Edit_Ricarico>()
        .Al<&TWinControl::OnExit, &F::CasellaExit>(),
    Ctrl<&F::Edit_Moltiplicatore>(nullptr, 284, 274, 198, 21)
        .ConNota(6)
        .Condivide<&F::Edit_Ricarico>()
        .Al<&TWinControl::OnExit, &F::CasellaExit>(),
    Ctrl<&F::CheckBox_Ricerca>("Ricerca degli Articoli", 12, 300, 260, 17)
        .Suggerisce("Consentire la Ricerca degli Articoli nei comandi del menu Magazzino")
        .ConNota(7),
    Ctrl<&F::ProgressBar1>(nullptr, 12, 330, 470, 14).Nascosta(),
    Ctrl<&F::Button_Calcola>("Calcolare", 8, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::Button_CalcolaClick>(),
    Ctrl<&F::Button_Annulla>("Annulla", 96, 8, kLarghezzaBottone, kAltezzaBottone),
    Ctrl<&F::Button_Help>("Help", 184, 8, kLarghezzaBottone, kAltezzaBottone),
    Ctrl<&F::CheckBox_Aiuto>("Note di aiuto", 300, 12, 120, 17),
    Ctrl<&F::Panel_Aiuto>().Allinea(alRight, 206).Con([](TPanel& p) { p.BevelOuter = bvLowered; }),
    Ctrl<&F::RichEdit_Aiuto>().Allinea(alClient).Con([](TRichEdit& r) {
      r.ReadOnly = true;
      r.Color = clInfoBk;
    }),
    Ctrl<&F::Button_Ingrandisci>("Ingrandisci")
        .Allinea(alBottom, 25)
        .Suggerisce("Visualizza la nota ingrandita")
        .Clic<&F::Button_IngrandisciClick>(),
};

}  // namespace qoPnMLis

TFormPnMLis::TFormPnMLis() : TForm("TFormPnMLis") {
  HelpFile = "magazzino\\prezzo_listino.html";
  // No Ok button is handed over: Button_Calcola has its own handler, which closes the window only
  // after a finished calculation.
  Cornice.Collega(*this, Panel1, JvGradient1, {.Annulla = &Button_Annulla, .Aiuto = &Button_Help});
  Cornice.PaginaGuida = HelpFile;
  Cornice.OnShow = Evento(this, &TFormPnMLis::FormShow);
  DisponiFinestra(*this, qoPnMLis::kFinestra, qoPnMLis::kControlli);
  NoteAiuto.Collega(*this, Name, RichEdit_Aiuto, Panel_Aiuto, CheckBox_Aiuto, UltStampe.MostraPannelloAiuto);
}

void TFormPnMLis::FormShow(TObject*) {
  NoteAiuto.ImpostaSuggerimenti({&RadioGroup_Origine, &RadioGroup_Destinazione, &RadioGroup_Metodo});
}

// Puts the archive's own field names in place of the fixed captions, entry by entry, so the
// indexes keep their meaning. Without an items archive the fixed captions stay.
void TFormPnMLis::CaptionaVoci() {
  const RecArchivio* a = ArchArticoli;
  if (!a) return;
  for (int i = 0; i < NumOriginiListino; ++i) RadioGroup_Origine.Items.Put(i, qoPnMLis::NomeVoce(a, OriginiListino[i]));
  for (int i = 0; i < NumPrezziListino; ++i) RadioGroup_Destinazione.Items.Put(i, qoPnMLis::NomeVoce(a, 6 + i));
  RadioGroup_Origine.Changed();
  RadioGroup_Destinazione.Changed();
}

// The three boxes share one place, so at most one may show; with MlCampoRicarico none does. It
// reads the chosen method, which must therefore be set first.
void TFormPnMLis::AggiornaCaselle() {
  const int m = RadioGroup_Metodo.ItemIndex;
  Edit_Ricarico.Visible = m == MlRicarico;
  Edit_Divisore.Visible = m == MlDividi;
  Edit_Moltiplicatore.Visible = m == MlMoltiplica;
  Changed();
}

// Copies the indexes unchecked, since CalcolaListinoPrezzi refuses those out of range. Valore
// stays empty for MlCampoRicarico, which has no box.
RecCalcoloListino TFormPnMLis::LeggiScelte() const {
  RecCalcoloListino c;
  c.Origine = RadioGroup_Origine.ItemIndex;
  c.Destinazione = RadioGroup_Destinazione.ItemIndex;
  c.Metodo = RadioGroup_Metodo.ItemIndex;
  switch (c.Metodo) {
    case MlRicarico:
      c.Valore = Edit_Ricarico.Text;
      break;
    case MlDividi:
      c.Valore = Edit_Divisore.Text;
      break;
    case MlMoltiplica:
      c.Valore = Edit_Moltiplicatore.Text;
      break;
    default:
      break;
  }
  return c;
}

void TFormPnMLis::RadioGroup_MetodoClick(TObject*) { AggiornaCaselle(); }

// Serves the three boxes; the sender tells which one was left and so which number format its text
// is rewritten in.
void TFormPnMLis::CasellaExit(TObject* sender) {
  auto* e = dynamic_cast<TEdit*>(sender);
  if (!e) return;
  const int codice = e == &Edit_Ricarico ? OpzioniComuni.FormatoPercentuali : FormatoFattoreListino;
  e->Text = RiformattaNumero(e->Text, codice, true);
}

void TFormPnMLis::Button_CalcolaClick(TObject*) {
  // A refused value or a missing field leaves the window open to correct the choice.
  Calcolato = CalcolaListinoPrezzi(LeggiScelte(), UltimoEsito, &ProgressBar1);
  // The pass leaves the bar visible, so it is hidden here whether the calculation finished or was
  // refused.
  ProgressBar1.Visible = false;
  ProgressBar1.Changed();
  if (Calcolato) ModalResult = mrOk;
}

void TFormPnMLis::Button_IngrandisciClick(TObject*) { MostraNotaAiuto(); }

// Runs in a fixed order: access rights, choice of the items, then the window. The selection left
// in the archive's list is what CalcolaListinoPrezzi later walks, so it must be made before the
// window opens.
void ApriCalcoloListino() {
  RecArchivio* a = ArchArticoli;
  if (!a) return;
  if (!ControllaAccesso(TrovaModuloAnagrafica(AArticoli78), true, true) || !ControllaAccesso(12, true, true)) return;
  // The search opens only when SelezionaTuttiArticoli returns false. If ApriRicerca is not set or
  // returns false, the command ends without a message.
  if (!SelezionaTuttiArticoli() && (!ApriRicerca || !ApriRicerca(a, "Articoli su cui effettuare il calcolo", false,
                                                                 true, false, false, false, false)))
    return;
  const int selezionati = ContaValidoSel(a->PElemtr);
  if (selezionati <= 0) {
    // Nothing to compute: the user is told so rather than left without a word.
    MostraMessaggio(!a->PE ? "L'archivio Articoli è vuoto: nessun prezzo è stato calcolato"
                           : "Nessun articolo scelto: nessun prezzo è stato calcolato");
    return;
  }
  TFormPnMLis f;
  f.Label_Descrizione.Caption =
      selezionati == 1 ? "Calcola il prezzo di listino dell'articolo ricercato"
                       : "Calcola il prezzo di listino dei " + std::to_string(selezionati) + " articoli ricercati";
  f.CaptionaVoci();
  f.RadioGroup_Origine.ItemIndex = 0;
  f.RadioGroup_Destinazione.ItemIndex = 0;
  f.RadioGroup_Metodo.ItemIndex = MlCampoRicarico;
  // Called directly so that the boxes match the starting method, whose own box is none.
  f.AggiornaCaselle();
  f.CheckBox_Ricerca.Checked = ParametriSys.RicercaArticoliMagOk;
  f.ShowModal();
  // Kept however the window was closed, so the tick is stored even when no price was calculated.
  ParametriSys.RicercaArticoliMagOk = f.CheckBox_Ricerca.Checked;
}
