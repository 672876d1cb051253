// The month card window: opening, loading, totals, edit lock and leaving (see qpscheda.h). Saving
// is in qpschedaSalva.cpp.
#include "cashjournal/qpscheda.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>
#include <utility>

#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoParUltContab.h"
#include "archive/qoglPnot.h"
#include "archive/qoSchAperte.h"
#include "cashjournal/qpScCMov.h"
#include "cashjournal/qpschedaForm.h"
#include "cashjournal/qpschedaTrasf.h"
#include "cashjournal/qpschedaRighe.h"
#include "cashjournal/qpscsche.h"
#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoNonDisp.h"
#include "common/qoServizi.h"
#include "common/qoUtilGr.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Legami.h"
#include "platform/ui/TitoliGriglia.h"

namespace qpscheda {

// The totals page from the sums of the receipts and payments counted.
void MostraTotali(TFormScheda& f, double entrate, double uscite);
// "row/rows" of the cursor.
void MostraPosizione(TFormScheda& f);

using F = TFormScheda;

constexpr DatiFinestra kFinestra{.Nome = "FormScheda", .Caption = "Scheda", .Larghezza = 900, .Altezza = 600,
                                 .Posizione = poScreenCenter, .AnteprimaTasti = true};

constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::ToolBar1>().Allinea(alTop, 40).Con([](TToolBar& t) {
      t.ShowCaptions = true;
      t.ButtonWidth = 54;
      t.ButtonHeight = 36;
    }),
    Ctrl<&F::ToolButton_Apri>(" Apri ").Suggerisce("Consente di aprire una scheda qualsiasi").Clic<&F::ApriClick>(),
    Ctrl<&F::ToolButton_Gruppi>("Codici").Suggerisce("Sceglie il codice dall'albero dei gruppi")
        .Clic<&F::GruppiClick>(),
    Ctrl<&F::ToolButton_Tab>("Tab.").Suggerisce("Tabella delle Registrazioni Standard").Clic<&F::TabClick>(),
    Ctrl<&F::ToolButton_Stampa>("Stampa").Suggerisce("Stampa il contenuto della scheda visualizzata")
        .Clic<&F::StampaClick>(),
    Ctrl<&F::ToolButton_Salva>("Salva").Suggerisce("Salva i dati e continua").Clic<&F::SalvaClick>(),
    Ctrl<&F::ToolButton_Cancella>("Cancella").Suggerisce("Cancella la riga attiva").Clic<&F::CancellaClick>(),
    Ctrl<&F::ToolButton_Calcol>("Calcol.").Suggerisce("Richiama una calcolatrice").Clic<&F::CalcolClick>(),
    Ctrl<&F::ToolButton_Riporta>("Riporta").Suggerisce("Riporta la descrizione del codice nelle annotazioni")
        .Clic<&F::RiportaClick>(),
    Ctrl<&F::ToolButton_Duplica>("Duplica riga").Suggerisce("Duplica la riga attuale nella successiva")
        .Clic<&F::DuplicaClick>(),
    Ctrl<&F::ToolButton_Ordina>("Ordina").Suggerisce("Ordina").Clic<&F::OrdinaClick>(),
    Ctrl<&F::ToolButton_Scelta>("Scelta").Suggerisce("Scegli Codice Movimento").Clic<&F::SceltaClick>(),
    Ctrl<&F::ToolButton_Codici>("Codici").Suggerisce("Inserisci/modifica codici movimento").Clic<&F::CodiciClick>(),
    Ctrl<&F::ToolButton_Copia>("Copia").Suggerisce("Copia negli appunti tutte le registrazioni della scheda").Clic<&F::CopiaClick>(),
    Ctrl<&F::ToolButton_Riga>("Riga").Suggerisce("Copia negli appunti la sola riga attiva").Clic<&F::RigaClick>(),
    Ctrl<&F::ToolButton_Incolla>("Incolla")
        .Suggerisce("Incolla dagli appunti le registrazioni precedentemente salvate").Clic<&F::IncollaClick>(),
    Ctrl<&F::ToolButton_Ok>(" Ok ").Suggerisce("Esce e salva").Clic<&F::OkClick>(),

    Ctrl<&F::PageControl1>().Allinea(alBottom, 150),
    Ctrl<&F::TabSheet_Totali>("  Totali    "),
    Ctrl<&F::TabSheet_Pref>("Preferenze"),
    // Totals.
    Ctrl<&F::Label_Mese>("del mese", 96, 4, 90, 16),
    Ctrl<&F::Label_Prec>("mesi precedenti", 196, 4, 96, 16),
    Ctrl<&F::Label_Tot>("totale", 296, 4, 90, 16),
    Ctrl<&F::Label_Entrate>("Entrate", 8, 22, 60, 16),
    Ctrl<&F::Label_Uscite>("Uscite", 8, 40, 60, 16),
    Ctrl<&F::Bevel_Saldo>(nullptr, 90, 58, 300, 2),
    Ctrl<&F::Label_Saldo>("Saldo", 8, 62, 60, 16),
    Ctrl<&F::Label_EntMese>("", 90, 22, 96, 16).Con([](TLabel& l) { l.Alignment = taRightJustify; }),
    Ctrl<&F::Label_UscMese>("", 90, 40, 96, 16).Con([](TLabel& l) { l.Alignment = taRightJustify; }),
    Ctrl<&F::Label_SalMese>("", 90, 62, 96, 16).Con([](TLabel& l) { l.Alignment = taRightJustify; }),
    Ctrl<&F::Label_EntPrec>("", 192, 22, 96, 16).Con([](TLabel& l) { l.Alignment = taRightJustify; }),
    Ctrl<&F::Label_UscPrec>("", 192, 40, 96, 16).Con([](TLabel& l) { l.Alignment = taRightJustify; }),
    Ctrl<&F::Label_SalPrec>("", 192, 62, 96, 16).Con([](TLabel& l) { l.Alignment = taRightJustify; }),
    Ctrl<&F::Label_EntTot>("", 294, 22, 96, 16).Con([](TLabel& l) { l.Alignment = taRightJustify; }),
    Ctrl<&F::Label_UscTot>("", 294, 40, 96, 16).Con([](TLabel& l) { l.Alignment = taRightJustify; }),
    Ctrl<&F::Label_SalTot>("", 294, 62, 96, 16).Con([](TLabel& l) { l.Alignment = taRightJustify; }),
    Ctrl<&F::Label_CodEnt>("Codici entrate", 410, 4, 100, 16),
    Ctrl<&F::SpeedButton_Gruppi>("...", 586, 0, 24, 19).Suggerisce("Sceglie il codice dall'albero dei gruppi")
        .Clic<&F::GruppiClick>(),
    Ctrl<&F::ComboBox2>(nullptr, 410, 20, 200, 21),
    Ctrl<&F::Label_CodUsc>("Codici uscite", 410, 46, 100, 16),
    Ctrl<&F::ComboBox1>(nullptr, 410, 62, 200, 21),
    Ctrl<&F::CheckBox_Somma>("Somma", 620, 4, 70, 17).Suggerisce("Somma importi riga attiva"),
    Ctrl<&F::Button_PulisciSomma>("Azzera", 692, 2, 44, 18).Suggerisce("Ripulisce casella somma")
        .Clic<&F::PulisciSommaClick>(),
    Ctrl<&F::Edit_Somma>("", 620, 22, 110, 21),
    Ctrl<&F::Button_Pref>("Prefisso", 620, 50, 62, 22).Suggerisce("Inserisce nella riga attiva il prefisso riportato a lato")
        .Clic<&F::PrefClick>(),
    Ctrl<&F::Button_TogliPref>("Togli", 686, 50, 44, 22).Suggerisce("Cancella il prefisso dalla riga attiva")
        .Clic<&F::TogliPrefClick>(),
    Ctrl<&F::SpeedButton_Su>("Su", 740, 4, 34, 22).Suggerisce("Sposta la riga attuale nella posizione precedente")
        .Clic<&F::SuClick>(),
    Ctrl<&F::SpeedButton_Giu>("Giù", 740, 28, 34, 22).Suggerisce("Sposta la riga attuale nella posizione successiva")
        .Clic<&F::GiuClick>(),
    Ctrl<&F::SpinEdit_NumR>(nullptr, 778, 16, 64, 22).Suggerisce("Numero di righe da spostare (precedenti)")
        .Con([](TSpinEdit& s) {
          // At least one row, so a move has somewhere to go.
          s.MinValue = 1;
          s.MaxValue = 99999;
          s.Value = 1;
        }),
    Ctrl<&F::SpeedButton_Cerca>("Cerca", 740, 56, 50, 22)
        .Suggerisce("Consente la ricerca di una frase all'interno della tabella").Clic<&F::CercaClick>(),
    Ctrl<&F::SpeedButton_CercaSucc>("Succ.", 794, 56, 48, 22).Suggerisce("Continua la ricerca della frase all'interno della tabella")
        .Clic<&F::CercaSuccClick>(),
    Ctrl<&F::Label_Posizione>("Posizione", 8, 92, 60, 16),
    Ctrl<&F::Label_pos>("", 70, 92, 110, 16),
    Ctrl<&F::Button_Converti>("Converti", 190, 88, 70, 24),
    Ctrl<&F::Button_Euro>("in Euro", 264, 88, 60, 24).Suggerisce("Converte gli importi in Euro").Clic<&F::EuroClick>(),
    Ctrl<&F::Button_Lire>("in Lire", 328, 88, 60, 24).Suggerisce("Converte gli importi in Lire").Clic<&F::LireClick>(),
    Ctrl<&F::BitBtn_OK>("OK", 600, 88, 75, 25).Clic<&F::BitBtn_OKClick>(),
    Ctrl<&F::BitBtn_Help>("?", 680, 88, 30, 25).Clic<&F::BitBtn_HelpClick>(),
    Ctrl<&F::BitBtn_Annulla>("Annulla", 714, 88, 80, 25).Clic<&F::BitBtn_AnnullaClick>(),
    // Preferences.
    Ctrl<&F::CheckBox1>("Riporta nelle annotazioni le descr. dei codici", 8, 4, 300, 17),
    Ctrl<&F::CheckBox4>("Blocca modifica accidentale della P. Nota", 8, 22, 300, 17).Clic<&F::CheckBox4Click>(),
    Ctrl<&F::CheckBox2>("Stampa i totali nella stampa della P. Nota", 8, 40, 300, 17),
    Ctrl<&F::CheckBox_rcol>("Evidenziare le righe entrate / uscite", 8, 58, 300, 17).Clic<&F::CheckBox7Click>(),
    Ctrl<&F::CheckBox7>("Visualizzare colonna numero progressivo", 8, 76, 300, 17).Clic<&F::CheckBox7Click>(),
    Ctrl<&F::CheckBox8>("Saltare la digitazione dell'Annotazione", 8, 94, 300, 17),
    Ctrl<&F::CheckBox6>("Stampa Tabellare", 320, 4, 200, 17),
    Ctrl<&F::SpinEdit1>(nullptr, 320, 22, 54, 22),
    Ctrl<&F::Label_Sp1>("righe vuote iniziali", 378, 25, 160, 16),
    Ctrl<&F::SpinEdit2>(nullptr, 320, 46, 54, 22).Con([](TSpinEdit& s) { s.MinValue = 1, s.MaxValue = 99; }),
    Ctrl<&F::Label_Sp2>("numero di copie", 378, 49, 160, 16),
    Ctrl<&F::SpinEdit3>(nullptr, 320, 70, 54, 22),
    Ctrl<&F::Label_Sp3>("lunghezza minima della ricevuta", 378, 73, 170, 16),
    Ctrl<&F::CheckBox5>("stampare mittente", 320, 96, 200, 17),
    Ctrl<&F::Label_Pref>("Prefisso annotazione", 560, 4, 130, 16),
    Ctrl<&F::ComboBox_Pref>(nullptr, 560, 20, 130, 21),
    Ctrl<&F::CheckBox_Agg>("Aggiungi senza cancellare gli appunti precedenti", 560, 46, 320, 17),
    Ctrl<&F::SpinEdit4>(nullptr, 560, 68, 54, 22),
    Ctrl<&F::Label_Sp4>("n. di registrazioni da stampare", 618, 71, 200, 16),
    Ctrl<&F::Label_Note>("Note", 700, 4, 40, 16),
    Ctrl<&F::Memo1>(nullptr, 740, 2, 140, 40),
    Ctrl<&F::BitBtn_Ricevuta>("Ricevuta", 560, 94, 110, 24)
        .Suggerisce("Stampa una ricevuta relativa alla riga corrente")
        .Clic<&F::RicevutaClick>(),

    Ctrl<&F::JvSg>().Allinea(alClient).Con([](TStringGrid& g) {
      g.ColCount = kColonneScheda;
      g.RowCount = kRigheScheda;
      // No fixed column: the day in the first column is typed like the other cells.
      g.FixedCols = 0;
      g.FixedRows = 1;
      g.LeftCol = 0;
      g.DefaultDrawing = false;
      g.Options = g.Options | goEditing | goTabs | goColSizing;
    }),
};

// The kept preferences of the card, one slot each (the rest start clear each time).
using P = RecUltimapScheda;
// One table for both directions: Prepara fills the controls from UltpScheda with it and
// SalvaPreferenzeScheda copies them back, so a preference added here is both loaded and kept.
// CheckBox_rcol is missing because its value lives in UltEstCon.
constexpr LegameControllo<F, P> kPreferenze[] = {
    Lega<&F::CheckBox1, &P::pSchedaVal1>(),
    Lega<&F::CheckBox2, &P::pSchedaVal2>(),
    Lega<&F::CheckBox4, &P::pSchedaVal3>(),
    Lega<&F::CheckBox8, &P::pSchedaVal4>(),
    Lega<&F::CheckBox7, &P::pSchedaVal5>(),
    Lega<&F::SpinEdit1, &P::pSchedaVal6>(),
    Lega<&F::SpinEdit3, &P::pSchedaVal7>(),
    Lega<&F::SpinEdit2, &P::pSchedaVal8>(),
    LegaCon<&F::ComboBox_Pref, P>([](F& f, const P& p) { f.ComboBox_Pref.Text = p.pSchedaPrefisso; },
                                  [](const F& f, P& p) { p.pSchedaPrefisso = f.ComboBox_Pref.Text(); }),
    Lega<&F::CheckBox6, &P::pSchedaVal9>(),
    Lega<&F::CheckBox5, &P::pSchedaVal10>(),
};

// In the order of the grid's column constants; Prepara replaces "gg" with "data" on a single card.
constexpr const char* kTitoli[kColonneScheda] = {"gg", "Codice", "Annotazione", "Entrate", "Uscite",
                                                 "N.Progressivo"};

// A row counts as used when it has a code or an annotation; a day, an amount or a progressive
// number alone does not make it used.
bool RigaUsata(const TStringGrid& g, int r) {
  return TestoNonVuoto(g.Cells(csCodice, r)) || TestoNonVuoto(g.Cells(csAnnotazione, r));
}

// Column widths as shares of the grid's width; without the progressive number its column stands
// beyond the right edge.
void ImpostaLarghezze(F& f) {
  const bool unica = PrimaNota.SchedaUnicaOk;
  // Room for the vertical scroll bar, so the shared columns never scroll sideways.
  IniziaLarghezzaColonne(f.JvSg.ClientWidth() - 22);
  // A single card shows the full date here, a month card just the two-digit day.
  f.JvSg.ColWidths(csGiorno) = CalcolaLarghezzaColonna(unica ? 0.10 : 0.03);
  f.JvSg.ColWidths(csCodice) = CalcolaLarghezzaColonna(0.07);
  f.JvSg.ColWidths(csEntrate) = CalcolaLarghezzaColonna(0.15);
  f.JvSg.ColWidths(csUscite) = CalcolaLarghezzaColonna(0.15);
  if (f.CheckBox7.Checked) {
    // The share never cuts the title "N.Progressivo".
    const double titolo = static_cast<double>(LarghezzaTitolo(f.JvSg, csProgressivo)) / std::max(1, f.JvSg.ClientWidth() - 22);
    // With 878 pixels to share and a title 90 wide, the title needs 90 / 878 = 0.1025, which wins
    // over 0.075.
    f.JvSg.ColWidths(csProgressivo) = CalcolaLarghezzaColonna(std::max(0.075, titolo));
  } else {
    // Set without going through CalcolaLarghezzaColonna, so its width is not taken from the shares
    // and the visible columns fill the whole grid.
    f.JvSg.ColWidths(csProgressivo) = f.JvSg.ColWidths(csCodice);
  }
  // Last, because the annotation takes whatever the shares above have left.
  f.JvSg.ColWidths(csAnnotazione) = CalcolaColonnaResidua();
}

// Brings a new window to the state of the active card: controls, preferences, title, rows and
// lock. It runs before the window is shown and expects the active account, month and year to be
// set, and UtenteBloccato too, since loading the rows already works out the row lock.
void Prepara(F& f) {
  const bool unica = PrimaNota.SchedaUnicaOk;
  f.SalvataggioUscita = false;
  // Counts for BitBtn_OKClick, which asks before saving a card whose amounts were converted.
  f.Conversioni = 0;
  for (TControl* c : {static_cast<TControl*>(&f.Button_Converti), static_cast<TControl*>(&f.Button_Euro),
                      static_cast<TControl*>(&f.Button_Lire)})
    c->Visible = ParametriSys.ComandiConversioneOk;
  f.PageControl1.ActivePage = &f.TabSheet_Totali;
  for (int c = 0; c < kColonneScheda; ++c) f.JvSg.Cells(c, 0) = kTitoli[c];
  if (unica) f.JvSg.Cells(csGiorno, 0) = "data";
  f.RigaCorrente = 0;
  // A single card has no other month to open.
  f.ToolButton_Apri.Enabled = !unica;
  // A single card has no previous months, so only one column of totals is left and needs no
  // heading.
  for (TControl* c : {static_cast<TControl*>(&f.Label_Mese), static_cast<TControl*>(&f.Label_Prec),
                      static_cast<TControl*>(&f.Label_Tot), static_cast<TControl*>(&f.Label_EntPrec),
                      static_cast<TControl*>(&f.Label_UscPrec), static_cast<TControl*>(&f.Label_SalPrec),
                      static_cast<TControl*>(&f.Label_EntTot), static_cast<TControl*>(&f.Label_UscTot),
                      static_cast<TControl*>(&f.Label_SalTot), static_cast<TControl*>(&f.Bevel_Saldo)})
    c->Visible = !unica;
  // The colours box first: the progressive-number box's handler takes it into the preferences.
  f.CheckBox_rcol.Checked = UltEstCon.EstConEvidenziaRigheOk;
  RiempiDaLegami(f, UltpScheda, kPreferenze);
  f.CheckBox_Agg.Checked = false;
  f.SpinEdit4.Value = 0;
  f.Memo1.Lines.Clear();
  f.Caption = unica ? "Scheda - " + UltPnot.PnotDescrConto
                    : "Scheda di " + NomeMese(PrimaNota.MeseAttivo) + " " + FormattaDueCifre(PrimaNota.AnnoAttivo) +
                          " - " + UltPnot.PnotDescrConto;
  CaricaComboCodiciScheda(f);
  CaricaGrigliaScheda(f, false);
  // Cleared after the load, so that filling the grid does not count as a change by the user and
  // closing at once asks nothing.
  f.Cambiato = false;
  f.Button_Pref.Enabled = f.Button_TogliPref.Enabled = true;
  AggiornaRigaScheda(f);
  // The groups tree where codes are chosen from it, the table where they are kept as one.
  const int modo = ParametriSys.GestioneCodiciMovimenti;
  // Both groups-tree buttons only where the tree can be used: in the two-ways mode only once the
  // account's code table has its groups file.
  f.ToolButton_Gruppi.Visible = f.SpeedButton_Gruppi.Visible = ControllaRicercaGruppi();
  f.ToolButton_Scelta.Visible = f.ToolButton_Codici.Visible = modo == 0 || modo == 2;
  ImpostaLarghezze(f);
  // At the end, when the lock preference has been read into CheckBox4 and the current row is
  // known.
  ApplicaBloccoModifica(f);
}

// The row-locked flag for the current row; the lock is applied again when it changes.
void AggiornaRigaBloccata(F& f) {
  // For a blocked user only the rows read from the file are closed: with 20 loaded, row 20 is
  // locked and row 21 can be written.
  const bool b = f.UtenteBloccato && f.JvSg.Row <= f.RigheCaricate;
  if (b == f.RigaBloccata) return;
  f.RigaBloccata = b;
  ApplicaBloccoModifica(f);
}

// Leaves after a save that worked.
void EsciSalvando(F& f) {
  // A failed save leaves the window open with its rows as they are.
  if (!SalvaGrigliaScheda(f, false, false)) return;
  // ApriSchedaMensile returns this to its caller, which then knows that the balances may have
  // changed.
  f.SalvataggioUscita = true;
  // Also tells FormCloseQuery not to ask about saving again.
  f.ModalResult = mrOk;
}

}  // namespace qpscheda

// ---------------------------------------------------------------------------------------------
// The window

TFormScheda::TFormScheda() : TForm("TFormScheda") {
  DisponiFinestra(*this, qpscheda::kFinestra, qpscheda::kControlli);
  OnShow = Evento(this, &TFormScheda::FormShow);
  OnCloseQuery = Evento(this, &TFormScheda::FormCloseQuery);
  OnResize = Evento(this, &TFormScheda::FormResize);
  JvSg.OnClick = Evento(this, &TFormScheda::JvSgClick);
  JvSg.OnSetEditText = Evento(this, &TFormScheda::JvSgSetEditText);
  JvSg.OnDrawCell = Evento(this, &TFormScheda::JvSgDrawCell);
  CollegaRighe();
}

// The widths are computed again here because they depend on the client width the window has once
// it is shown; the grid takes the focus so that typing can start in the cell chosen by the load.
void TFormScheda::FormShow(TObject*) {
  Color = ColoriFinestre.ColoreSfondo;
  ComboBox2.Color = ColoreCodiciEntrate;
  ComboBox1.Color = ColoreCodiciUscite;
  ImpostaAspettoJvGriglia(JvSg);
  qpscheda::ImpostaLarghezze(*this);
  JvSg.LeftCol = 0;
  JvSg.SetFocus();
}

// Called for each way of closing, "Annulla" included; a false CanClose keeps the window open.
void TFormScheda::FormCloseQuery(TObject*, bool& CanClose) {
  // Leaving after a save or for another card: the question was answered already.
  if (ModalResult == mrOk || Riapri) return;
  CanClose = ChiediSalvataggioScheda(*this);
}

void TFormScheda::FormResize(TObject*) { qpscheda::ImpostaLarghezze(*this); }

void TFormScheda::ApriClick(TObject*) {
  // The card is left as on closing, then ApriSchedaMensile opens the chosen one.
  if (!ChiediSalvataggioScheda(*this)) return;
  // No card chosen: the present one stays open.
  if (!ScegliSchedaMese("", true)) return;
  // Set before Close, as FormCloseQuery reads it to avoid a second question and ApriSchedaMensile
  // reads it to go round again.
  Riapri = true;
  Close();
}

void TFormScheda::SalvaClick(TObject*) {
  SalvaGrigliaScheda(*this, false, false);
  // The click took the focus to the button; the window stays open, so it goes back to the rows.
  JvSg.SetFocus();
}

void TFormScheda::OkClick(TObject*) { qpscheda::EsciSalvando(*this); }

void TFormScheda::BitBtn_OKClick(TObject*) {
  // A conversion has rewritten the amounts in the grid, and saving would make that permanent.
  if (Conversioni != 0 && !ChiediSiNo("C'è stata una conversione Euro-Lire, vuoi lo stesso salvare")) return;
  qpscheda::EsciSalvando(*this);
}

void TFormScheda::BitBtn_AnnullaClick(TObject*) { Close(); }

void TFormScheda::BitBtn_HelpClick(TObject*) { ApriGuida("prima_nota\\scheda.html"); }

void TFormScheda::CheckBox4Click(TObject*) { ApplicaBloccoModifica(*this); }

// Serves both the progressive-number box and the colours box: one changes the widths, the other
// the text colours, so the handler stores the colour choice, sets the widths and repaints.
void TFormScheda::CheckBox7Click(TObject*) {
  UltEstCon.EstConEvidenziaRigheOk = CheckBox_rcol.Checked;
  qpscheda::ImpostaLarghezze(*this);
  JvSg.Changed();
}

// Called however the card is left, so a preference changed on a card that was not saved is still
// kept.
void SalvaPreferenzeScheda(const TFormScheda& f) {
  CopiaDaLegami(f, UltpScheda, qpscheda::kPreferenze);
  UltEstCon.EstConEvidenziaRigheOk = f.CheckBox_rcol.Checked;
}

void TFormScheda::NonDisponibileClick(TObject*) { MostraMessaggio(kFunzioneNonDisponibile); }

// Brings everything that depends on the cursor up to date: current row, code, totals, row sum,
// lock, sort hint and move buttons. CaricaGrigliaScheda detaches it while it places the cursor.
void TFormScheda::JvSgClick(TObject*) {
  AggiornaRigaScheda(*this);
  SommaRiga();
  qpscheda::AggiornaRigaBloccata(*this);
  const std::string voce = "Ordina per " + TogliSpazi(JvSg.Cells(JvSg.Col, 0));
  ToolButton_Ordina.Hint = voce;
  // Row 1 has only the heading above it, so it cannot move up; the last row cannot move down.
  SpeedButton_Su.Enabled = JvSg.Row > 1;
  SpeedButton_Giu.Enabled = JvSg.Row < JvSg.RowCount - 1;
  JvSg.Changed();
}

// Typing in any cell marks the card as changed, which is what ChiediSalvataggioScheda goes by.
void TFormScheda::JvSgSetEditText(TObject*, int, int, const std::string&) { Cambiato = true; }

void TFormScheda::JvSgDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
  TCanvas* cv = JvSg.Canvas;
  if (!cv) return;
  const std::string& testo = JvSg.Cells(ACol, ARow);
  // Fixed and focused cells are finished here; where both states apply, the fixed colours win.
  if ((State & gdFixed) || (State & gdFocused)) {
    cv->Brush.Color = (State & gdFixed) ? ColoriFinestre.ColoreFisso : clHighlight;
    cv->Font.Color = (State & gdFixed) ? clBlack : clHighlightText;
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
    return;
  }
  if (ACol == csEntrate)
    cv->Font.Color = 0x008000;
  else if (ACol == csUscite)
    cv->Font.Color = 0x0000FF;
  else
    cv->Font.Color = CheckBox_rcol.Checked ? static_cast<TColor>(CalcolaColoreCodice(JvSg.Cells(csCodice, ARow)))
                                           : clBlack;
  TColor sfondo;
  // The highlighted row has one colour across, without the darker shades that the day and amount
  // columns get on the other rows.
  if (ARow == JvSg.Row && ParametriSys.EvidenziaRigaAttivaOk) {
    sfondo = ColoriFinestre.ColoreEvidenzia1;
  } else {
    sfondo = ARow % 2 ? clWhite : ParametriSys.ColoreRigheGriglia;
    if (ACol == csGiorno) sfondo = RegolaLuminosita(sfondo, -12);
    if (ACol == csEntrate || ACol == csUscite) sfondo = RegolaLuminosita(sfondo, -6);
  }
  cv->Brush.Color = sfondo;
  if (ACol == csEntrate || ACol == csUscite || ACol == csProgressivo)
    cv->TextRect(Rect, Rect.Right - 3 - cv->TextWidth(testo), Rect.Top + 3, testo);
  else
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
}

// ---------------------------------------------------------------------------------------------
// Loading, totals, lock, leaving

int UltimaRigaUsata(const TStringGrid& griglia) {
  // Searches upwards from the bottom, so empty rows between used ones do not end it. The 0 for an
  // empty grid lets callers take the result + 1 as the first free row.
  for (int r = griglia.RowCount - 1; r >= 1; --r)
    if (qpscheda::RigaUsata(griglia, r)) return r;
  return 0;
}

// Loads the card of the active month, replacing the grid, or with incolla adds the rows of the
// clipboard card after the last used one. Both read the file into PrimaNota.ListaMovPnota, turn
// each movement into cell texts and free the list; only a full load sets the previous months'
// sums, the cursor and RigheCaricate.
void CaricaGrigliaScheda(TFormScheda& f, bool incolla) {
  TStringGrid& g = f.JvSg;
  const std::string percorso = incolla ? PercorsoSchedaTmp() : PercorsoScheda(PrimaNota.MeseAttivo, PrimaNota.AnnoAttivo);
  const int n = CaricaScheda(percorso, true);
  int prima = 1;
  if (incolla) {
    prima = UltimaRigaUsata(g) + 1;
    // Nothing pasted falls off the end of the grid.
    if (prima + n > g.RowCount) g.RowCount = prima + n + 150;
  } else {
    // Cleared first, as a single card has no previous months and keeps the zeros.
    f.EntratePrec = f.UscitePrec = 0;
    if (!PrimaNota.SchedaUnicaOk) {
      // Must precede the two sums, which add up the months loaded here: for March, January and
      // February.
      CaricaSaldi(UltPnot.PnotNumeroConto, PrimaNota.AnnoAttivo);
      f.EntratePrec = SommaEntrateMesi(PrimaNota.MeseAttivo - 1);
      f.UscitePrec = SommaUsciteMesi(PrimaNota.MeseAttivo - 1);
    }
    // Sorted before the rows are made; pasted rows keep the order of the clipboard file.
    OrdinaScheda();
    // Up to 60 movements fit the grid's starting size; 61 give 211 rows, leaving 150 or so for new
    // ones.
    if (n > 60) g.RowCount = n + 150;
  }
  const int codice = ParametriSys.FormatoImportiPnota;
  // The sums of the amounts as their cells read back, row by row: the totals of a whole load come
  // from them instead of reading thousands of cells again. NaN when a cell is no number.
  double entrate = 0, uscite = 0;
  // The movements are freed once shown: their texts move into the cells.
  auto testi = [codice, &entrate, &uscite](RecMovPnota& m) {
    std::array<std::string, kColonneScheda> t;
    // The day alone is enough on a month card. On a single card a movement without a month also
    // falls back to the two-digit day.
    t[csGiorno] = PrimaNota.SchedaUnicaOk && m.Mese != 0 ? FormattaData(m.Giorno, m.Mese, m.Anno)
                                                         : FormattaDueCifre(m.Giorno);
    // From here on m.Codice is emptied by the move, so the code is read from t below.
    t[csCodice] = std::move(m.Codice);
    t[csAnnotazione] = std::move(m.Annotazione);
    // The amount stands in the one column its code calls for: receipts, payments, neither for a
    // comment.
    const char c = PrimoCarattere(t[csCodice]);  // read trimmed
    // Any code that starts with neither X nor E goes to the payments.
    if (c != 'X') {
      double letto = 0;
      // letto receives the amount as the formatted text reads back, so the sums agree with what
      // CalcolaTotaliScheda would get from the cells.
      t[c == 'E' ? csEntrate : csUscite] = FormattaNumeroLetto(codice, true, m.Importo, letto);
      (c == 'E' ? entrate : uscite) += letto;
    }
    // Plain digits, blank for none.
    if (m.Progressivo != 0) t[csProgressivo] = std::to_string(m.Progressivo);
    return t;
  };
  if (incolla) {
    auto it = PrimaNota.ListaMovPnota.begin();
    // Runs to the end of the grid and not just over the pasted rows: those past the list get empty
    // texts, which clears anything left there.
    for (int r = prima; r < g.RowCount; ++r) {
      const auto t = it != PrimaNota.ListaMovPnota.end() ? testi(*it++) : std::array<std::string, kColonneScheda>{};
      // Compares through the const Cells and writes only the cells that differ.
      for (int c = 0; c < kColonneScheda; ++c)
        if (std::as_const(g).Cells(c, r) != t[c]) g.Cells(c, r) = t[c];
    }
  } else {
    // The whole grid at once, columns moved in: a long card costs no cell-by-cell assignment.
    const int righe = g.RowCount;
    std::vector<std::vector<std::string>> colonne(kColonneScheda, std::vector<std::string>(righe));
    // SetAllCells replaces row 0 too, so the headings are carried over.
    for (int c = 0; c < kColonneScheda; ++c) colonne[c][0] = std::as_const(g).Cells(c, 0);
    int r = 1;
    entrate = uscite = 0;
    for (RecMovPnota& m : PrimaNota.ListaMovPnota) {
      // Keeps the writes inside the column vectors, which are as long as the grid.
      if (r >= righe) break;
      auto t = testi(m);
      for (int c = 0; c < kColonneScheda; ++c) colonne[c][r] = std::move(t[c]);
      ++r;
    }
    g.SetAllCells(std::move(colonne));
  }
  // Only after the rows are made; by then the codes and annotations have been moved out of the
  // list, so nothing may read it any more.
  LiberaScheda();
  if (!incolla) {
    // The cursor to the day of the first free row, also on an empty card: a movement is typed
    // day first, and the grid's own default column is the code's.
    const auto clic = std::move(g.OnClick);
    // Detached so that setting Col and Row does not run JvSgClick, which would go through all the
    // totals for each of the two.
    g.OnClick = nullptr;
    g.Col = csGiorno;
    // With no movements this is row 1, the first under the heading.
    g.Row = n + 1;
    g.OnClick = clic;
    // Marks where the saved rows end; for a blocked user the rows below stay open.
    f.RigheCaricate = n;
  }
  // The short way: the sums gathered while loading cover rows 1 to n, which equals the totals at
  // row n + 1. One unreadable amount makes its sum NaN, and NaN stays through every addition, so
  // testing at the end covers all the rows. In any other case, a paste included, the cells are
  // read again.
  if (!incolla && n > 0 && g.Row == n + 1 && n < g.RowCount && !std::isnan(entrate) && !std::isnan(uscite)) {
    // Set by hand, since this branch does not go through AggiornaRigaScheda.
    f.RigaCorrente = g.Row;
    qpscheda::MostraTotali(f, entrate, uscite);
    qpscheda::MostraPosizione(f);
  } else {
    AggiornaRigaScheda(f);
  }
  // After the cursor and RigheCaricate are set, as the row lock compares the two.
  qpscheda::AggiornaRigaBloccata(f);
}

// Adds the amounts of rows 1 to n. AggiornaRigaScheda passes the cursor's row, so the month's
// totals on show are those up to the cursor: on row 10 the rows below do not count.
void CalcolaTotaliScheda(TFormScheda& f, int n, bool avvisa) {
  const int codice = ParametriSys.FormatoImportiPnota;
  double r = 0, p = 0;
  bool errore = false;
  auto somma = [&](const std::string& testo) {
    // An empty amount is zero and no error; each row normally has at least one.
    if (TestoVuoto(testo)) return 0.0;
    bool e = false;
    const double v = LeggiNumero(testo, codice, e);  // trims it
    errore = errore || e;
    // An unreadable amount counts as zero, and the others are still added up.
    return e ? 0.0 : v;
  };
  for (int i = 1; i <= n && i < f.JvSg.RowCount; ++i) {
    r += somma(f.JvSg.Cells(csEntrate, i));
    p += somma(f.JvSg.Cells(csUscite, i));
  }
  // One message for the whole pass, however many cells are wrong.
  if (errore && avvisa) MostraErrore("Importo errato");
  qpscheda::MostraTotali(f, r, p);
}

void qpscheda::MostraTotali(TFormScheda& f, double r, double p) {
  const int codice = ParametriSys.FormatoImportiPnota;
  // x is a copy, so rounding it for display leaves the caller's value as it was.
  auto mostra = [codice](TLabel& l, double x) { l.Caption = ArrotondaFormatta(x, codice, true); };
  double rArr = r, pArr = p;
  mostra(f.Label_EntMese, rArr);
  mostra(f.Label_UscMese, pArr);
  // Called for its effect on rArr alone; the text it returns is not needed.
  ArrotondaFormatta(rArr, codice, true);
  ArrotondaFormatta(pArr, codice, true);
  mostra(f.Label_SalMese, rArr - pArr);
  // The totals take the previous sums as stored; from then on they are rounded as shown.
  mostra(f.Label_EntTot, r + f.EntratePrec);
  mostra(f.Label_UscTot, p + f.UscitePrec);
  f.Label_EntPrec.Caption = ArrotondaFormatta(f.EntratePrec, codice, true);
  f.Label_UscPrec.Caption = ArrotondaFormatta(f.UscitePrec, codice, true);
  // Comes after both previous sums have been rounded, so it is the difference of the two amounts
  // shown above it.
  mostra(f.Label_SalPrec, f.EntratePrec - f.UscitePrec);
  mostra(f.Label_SalTot, r + f.EntratePrec - p - f.UscitePrec);
}

// Runs after each move of the cursor. The current row is set first because the steps below work on
// it.
void AggiornaRigaScheda(TFormScheda& f) {
  f.RigaCorrente = f.JvSg.Row;
  AggiornaRigaCodice(f);
  CalcolaTotaliScheda(f, f.RigaCorrente);
  // Giving the row a number changes it, so this is left out while either lock is on.
  if (!f.CheckBox4.Checked && !f.RigaBloccata) AssegnaProgressivoRiga(f.JvSg, f.RigaCorrente);
  qpscheda::MostraPosizione(f);
}

void qpscheda::MostraPosizione(TFormScheda& f) {
  // RowCount includes the heading: on the last row of a 211-row grid this shows "210/211".
  f.Label_pos.Caption = std::to_string(f.JvSg.Row) + "/" + std::to_string(static_cast<int>(f.JvSg.RowCount));
}

void ApplicaBloccoModifica(TFormScheda& f) {
  // Either lock is enough: the check box closes the whole card, RigaBloccata just the current row.
  const bool blocco = f.CheckBox4.Checked || f.RigaBloccata;
  TStringGrid& g = f.JvSg;
  if (blocco)
    g.Options = (g.Options & ~goEditing) | goRowSelect;
  else
    g.Options = (g.Options & ~goRowSelect) | goEditing;
  // The casts give the list a single element type; the controls listed all work on the current
  // row.
  for (TControl* c : {static_cast<TControl*>(&f.ComboBox1), static_cast<TControl*>(&f.ComboBox2),
                      static_cast<TControl*>(&f.ToolButton_Cancella), static_cast<TControl*>(&f.ToolButton_Riporta),
                      static_cast<TControl*>(&f.ToolButton_Duplica), static_cast<TControl*>(&f.ToolButton_Tab)})
    c->Enabled = !blocco;
  // These follow the check box alone. Under the row lock they stay enabled, since a blocked user
  // can still add rows below the loaded ones and has to be able to save them.
  f.ToolButton_Ok.Enabled = f.BitBtn_OK.Enabled = !f.CheckBox4.Checked;
  g.Changed();
}

// Returns true when the card may be left: nothing changed, changes saved, or changes given up.
// Both closing and "Apri" go through it.
bool ChiediSalvataggioScheda(TFormScheda& f) {
  // A changed card is asked about even under the edit lock: its changes came before the box was
  // ticked, and leaving must not drop them unseen.
  if (!f.Cambiato) return true;
  switch (ChiediSalvaModifiche()) {
    case 1:
      // A failed save counts as staying, so the changes are not lost.
      if (!SalvaGrigliaScheda(f, false, false)) return false;
      f.SalvataggioUscita = true;
      return true;
    case 2: return true;
    // Any other answer keeps the card open.
    default: return false;
  }
}

// ---------------------------------------------------------------------------------------------
// Opening

namespace qpscheda {
// The last card chosen as the target of a copy or move of rows; the opened card at each opening.
TSaveContoAttivo DestinazioneTrasferimento;
}  // namespace qpscheda
void AzzeraStatoScheda() { qpscheda::DestinazioneTrasferimento = TSaveContoAttivo{}; }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoScheda);

// Opens the active card and, as long as "Apri" picks another one, opens that in a new window. Each
// pass checks the rights, takes the file lock, shows the window and releases the lock. The result
// is about the last card only, and the active account is put back even when a check stops the
// loop.
bool ApriSchedaMensile() {
  RecuperaSpostamentoScheda();
  TSaveContoAttivo copia;
  // "Apri" can change the active card, so the caller's is kept before the loop.
  SalvaContoAttivo(copia);
  SalvaContoAttivo(qpscheda::DestinazioneTrasferimento);
  bool salvata = false;
  for (bool riapri = true; riapri;) {
    riapri = false;
    salvata = false;
    // Asked on each pass, since the card chosen with "Apri" may belong to another account with
    // other rights.
    if (!ControllaAccessoParziale(13, true, true, "P" + EstraiNumeroConto(UltPnot.PnotNumeroConto))) break;
    // A month card of a year its file name cannot tell apart is not opened at all.
    if (!PrimaNota.SchedaUnicaOk && !ControllaAnnoPrimaNota(PrimaNota.AnnoAttivo)) break;
    const bool bloccato = ControllaBloccoUtente();
    auto f = std::make_unique<TFormScheda>();
    // Set before Prepara, whose load of the rows already uses it.
    f->UtenteBloccato = bloccato;
    f->RigaBloccata = false;
    // Kept in a variable: "Apri" changes the active month before the window closes, and a path
    // computed again afterwards would unlock the wrong file.
    const std::string scheda = PercorsoScheda(PrimaNota.MeseAttivo, PrimaNota.AnnoAttivo);
    // If the file cannot be locked no window is shown, and the result stays false.
    if (!BloccaFileArchivio(scheda, "Prima Nota Contabile")) break;
    {
      // The other writers of this station leave the card alone while it is open, lock or not.
      const TSchedaAperta aperta(scheda);
      // The inner block ends the life of aperta before the file is unlocked.
      qpscheda::Prepara(*f);
      f->ShowModal();
    }
    SbloccaFileArchivio(scheda);
    SalvaPreferenzeScheda(*f);
    LiberaListaCodici();
    salvata = f->SalvataggioUscita;
    // Read before f is destroyed at the end of the pass; the next card gets a window of its own
    // with clear flags.
    riapri = f->Riapri;
  }
  RipristinaContoAttivo(copia);
  return salvata;
}
