// Quick change and deletion of registrations (see qpmoddaa.h).
#include "cashjournal/qpmoddaa.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "archive/qoArcFile.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParUltContab.h"
#include "archive/qoglPnot.h"
#include "archive/qoSchAperte.h"
#include "cashjournal/qoPnotCombo.h"
#include "cashjournal/qpScCMov.h"
#include "cashjournal/qpmoddaaForm.h"
#include "common/HelpHtml.h"
#include "common/qoCartProg.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoUtilGr.h"
#include "common/qolibDate.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"

namespace qpmoddaa {
namespace {

constexpr const char* kEtichettaScheda = "Prima Nota Contabile";
constexpr const char* kFileTabella = "Tab_pModDaa.tmp";
// Line closing the head of the saved table: SalvaTabella writes it before the cells and
// CaricaTabella reads forward until it meets it. Changing it would make tables already saved
// unreadable.
constexpr const char* kMarcatore = "Vx9Ukj";
constexpr int kColonne = 5;
constexpr const char* kTitoli[kColonne] = {"dal cod.", "al cod.", "N.Utilizzato", "Annotazione", "Descrizione codice"};

// The period of the last closing, kept for the run.
struct PeriodoUsato {
  bool Valido = false;
  TDateTime Da = 0, A = 0;
};
PeriodoUsato Periodo;
void AzzeraStatoModDaa() { Periodo = {}; }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoModDaa);

// Groups thousands with dots, working from the right so that earlier insertions do not shift later
// ones: 1234567 becomes 1234.567 and then 1.234.567. The sign is set aside first and does not
// count as a digit.
std::string Migliaia(int n) {
  std::string s = std::to_string(n < 0 ? -n : n);
  for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3) s.insert(static_cast<size_t>(i), ".");
  return n < 0 ? "-" + s : s;
}

// Brings a typed code to the form compared with a movement's code, cut to its first five
// characters. Applica compares texts exactly, so a code not passed through here could miss its
// movements.
std::string Codice5(const std::string& c) { return CopiaTesto(FormattaCodiceMovimento(c, true), 1, 5); }

// One card of the period: its path, the days taken and the name used in the progress window and
// in the list of skipped cards.
struct SchedaPeriodo {
  std::string Percorso;
  int32_t Da = 0, A = 0;  // packed dates, both included
  int Mese = 0, Anno = 0;  // 0 for a single card
  std::string Nome;
};

// Lists the cards a period touches, with the days to take from each. From 15 January to 10 March
// it gives three: 15 to 31 January, 1 to 31 February and 1 to 10 March. The paths follow the
// active account, which callers must set first, and they must also refuse a period that ends
// before it starts.
std::vector<SchedaPeriodo> SchedePeriodo(int g1, int m1, int a1, int g2, int m2, int a2) {
  std::vector<SchedaPeriodo> v;
  const int32_t inizio = CompattaData(g1, m1, a1), fine = CompattaData(g2, m2, a2);
  if (PrimaNota.SchedaUnicaOk) {
    // One entry covers the whole period. Its month 0 tells ModificaRegistrazioniPeriodo not to
    // update monthly balances from it.
    v.push_back({PercorsoScheda(m1, a1), inizio, fine, 0, 0, "scheda unica"});
    return v;
  }
  int mese = m1, anno = a1;
  // Bounded by the dates: one card a month, the first day of the next month past the end stops.
  while (CompattaData(1, mese, anno) <= fine) {
    const int primo = (mese == m1 && anno == a1) ? g1 : 1;
    // 31 serves for shorter months too, because the value is only an upper limit for comparing
    // packed dates and is not used as a calendar day.
    const int ultimo = (mese == m2 && anno == a2) ? g2 : 31;
    v.push_back({PercorsoScheda(mese, anno), CompattaData(primo, mese, anno), CompattaData(ultimo, mese, anno), mese,
                 anno, NomeMese(mese) + " " + std::to_string(anno)});
    AvanzaMese(mese, anno);
  }
  return v;
}

// Changes one movement in memory and says whether its card needs saving; conta goes up with each
// change made. Checking the dates is left to the caller: deletion and conversion act on whatever
// movement they are given.
bool Applica(RecMovPnota& m, AzioneModificaRapida azione, const std::string& da, const std::string& a,
             const std::vector<std::pair<std::string, std::string>>& tabella, int& conta) {
  switch (azione) {
    case AzioneModificaRapida::Codice:
      if (m.Codice != da) return false;
      m.Codice = a;
      ++conta;
      return true;
    case AzioneModificaRapida::Tabella: {
      bool cambiato = false;
      // The rows are applied in order, each to the code left by those before it: with 00010 to
      // 00020 followed by 00020 to 00030, a movement with 00010 ends at 00030. Rows with either
      // code blank are ignored, so a half-filled table does no harm to codes.
      for (const auto& [dal, al] : tabella) {
        if (TestoVuoto(dal) || TestoVuoto(al) || m.Codice != dal) continue;
        m.Codice = CopiaTesto(al, 1, 5);
        ++conta;
        cambiato = true;
      }
      return cambiato;
    }
    case AzioneModificaRapida::Cancella:
      // The movement is blanked, not taken out of the list, because the caller is iterating over
      // that list; the save drops entries with neither code nor annotation.
      m.Importo = 0;
      m.Codice.clear();
      m.Annotazione.clear();
      ++conta;
      return true;
    case AzioneModificaRapida::Converti:
      m.Importo = ConvertiInLire(m.Importo);
      ++conta;
      return true;
  }
  return false;
}

}  // namespace
}  // namespace qpmoddaa

// Works through the cards one at a time: lock, load into PrimaNota, change, save, refresh the
// month's balances, free, unlock. A busy card is reported by name in Saltate and the rest go on,
// so a period can end up partly processed. Nothing is asked here; dates, codes and the
// confirmation are the window's task.
EsitoModificaRapida ModificaRegistrazioniPeriodo(int g1, int m1, int a1, int g2, int m2, int a2,
                                                 AzioneModificaRapida azione, const std::string& daCodice,
                                                 const std::string& aCodice,
                                                 const std::vector<std::pair<std::string, std::string>>& tabella) {
  EsitoModificaRapida esito;
  const std::vector<qpmoddaa::SchedaPeriodo> schede = qpmoddaa::SchedePeriodo(g1, m1, a1, g2, m2, a2);
  const std::string conto = UltPnot.PnotNumeroConto;
  const int totale = static_cast<int>(schede.size());
  int passo = 0;
  for (const qpmoddaa::SchedaPeriodo& s : schede) {
    AggiornaAttesa(s.Nome, ++passo, totale);
    if (!FileExists(s.Percorso)) continue;  // an empty card: nothing to change
    // A card open in a window of this station is as busy as another station's: its save would
    // write back what it shows. In single-user use no lock says so.
    if (SchedaApertaQui(s.Percorso) || !BloccaFileArchivio(s.Percorso, qpmoddaa::kEtichettaScheda)) {
      esito.Saltate.push_back(s.Nome);
      continue;
    }
    CaricaScheda(s.Percorso, true);
    bool cambiato = false;
    for (RecMovPnota& m : PrimaNota.ListaMovPnota) {
      // Both end days are included. The whole card was loaded, so days outside the period are
      // passed over here and written back as they were.
      if (m.DataCompatta < s.Da || m.DataCompatta > s.A) continue;
      if (qpmoddaa::Applica(m, azione, daCodice, aCodice, tabella, esito.Modificate)) cambiato = true;
    }
    // The order of the tests matters: an unchanged card is not rewritten, balances are touched
    // only after a successful save, and a single card, month 0, does not update them.
    if (cambiato && SalvaScheda(s.Percorso) && s.Mese > 0) {
      // The month's totals follow the card: a code turned from receipt into payment moves its
      // amount as much as a deletion or a conversion does.
      double entrate = 0, uscite = 0;
      // Summed over the whole card, not just the days of the period, because the balance is that
      // of the month. If a movement of 100 goes from a receipt code to a payment code, receipts
      // fall by 100 and payments rise by 100.
      for (const RecMovPnota& m : PrimaNota.ListaMovPnota) {
        if (TestoVuoto(m.Codice) && TestoVuoto(m.Annotazione)) continue;  // dropped by the save
        (ControllaCodiceEntrata(m.Codice) ? entrate : uscite) += m.Importo;
      }
      AggiornaSaldiMese(conto, s.Anno, s.Mese, entrate, uscite, false);
    }
    // The loaded card is freed before its lock is given up; the two lines are reached whether or
    // not anything changed, so no lock outlives its turn of the loop.
    LiberaScheda();
    SbloccaFileArchivio(s.Percorso);
  }
  return esito;
}

// ---------------------------------------------------------------------------------------------
// The window

namespace qpmoddaa {
namespace {

using F = TFormpModDaa;
// The two heights of the window. The choices end at 38 + 146 = 184 and with the bottom bar of 44
// need 228, within 270; the table panel ends at 186 + 206 = 392 and with the bar needs 436, within
// 480.
constexpr int kAltoCorto = 270, kAltoTabella = 480;
constexpr DatiFinestra kFinestra{.Nome = "FormpModDaa", .Caption = "Modifica rapida delle registrazioni",
                                 .Larghezza = 840, .Altezza = kAltoTabella, .Posizione = poMainFormCenter};

constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Label1>("Sul Conto", 10, 12, 300, 16),
    Ctrl<&F::ComboBox1>(nullptr, 80, 9, 260, 21).Con([](TComboBox& c) {
      // A fixed list keeps free text out, which matters because AttivaContoScelto hands the text
      // shown to ImpostaContoAttivo as the account.
      c.Style = csDropDownList;
      c.Sorted = true;
    }),
    Ctrl<&F::Label2>("dal", 360, 12, 24, 16),
    Ctrl<&F::DateTimePicker1>(nullptr, 388, 9, 110, 22).Al<&TDateTimePicker::OnChange, &F::Aggiorna>(),
    Ctrl<&F::Label3>(" al ", 504, 12, 24, 16),
    Ctrl<&F::DateTimePicker2>(nullptr, 532, 9, 110, 22).Al<&TDateTimePicker::OnChange, &F::Aggiorna>(),
    Ctrl<&F::PanelScelte>(nullptr, 0, 38, 832, 146),
    Ctrl<&F::RadioButton1>("modifica le registrazioni dal codice", 10, 6, 250, 20).Su<&F::PanelScelte>()
        .Clic<&F::Aggiorna>(),
    Ctrl<&F::Edit1>(nullptr, 264, 5, 70, 22).Su<&F::PanelScelte>().Con([](TEdit& e) { e.CharCase = ecUpperCase; })
        .Al<&TWinControl::OnExit, &F::EditExit>(),
    Ctrl<&F::Button1>("...", 336, 5, 24, 22).Su<&F::PanelScelte>()
        .Suggerisce("Consente di selezionare i codici movimento").Clic<&F::ScegliDa>(),
    Ctrl<&F::Label4>("al codice", 372, 8, 60, 16).Su<&F::PanelScelte>(),
    Ctrl<&F::Edit2>(nullptr, 436, 5, 70, 22).Su<&F::PanelScelte>().Con([](TEdit& e) { e.CharCase = ecUpperCase; })
        .Al<&TWinControl::OnExit, &F::EditExit>(),
    Ctrl<&F::Button2>("...", 508, 5, 24, 22).Su<&F::PanelScelte>()
        .Suggerisce("Consente di selezionare i codici movimento").Clic<&F::ScegliA>(),
    Ctrl<&F::RadioButton2>("Converti", 10, 40, 400, 20).Su<&F::PanelScelte>().Clic<&F::Aggiorna>(),
    Ctrl<&F::RadioButton3>("Cancella le registrazioni", 10, 72, 600, 20).Su<&F::PanelScelte>().Clic<&F::Aggiorna>(),
    Ctrl<&F::RadioButton4>("modifica le registrazioni specificate nella seguente tabella ...", 10, 104, 600, 20)
        .Su<&F::PanelScelte>().Clic<&F::Aggiorna>(),
    Ctrl<&F::PanelTabella>(nullptr, 0, 186, 832, 206),
    Ctrl<&F::StringGrid1>(nullptr, 4, 2, 824, 168).Su<&F::PanelTabella>().Con([](TStringGrid& g) {
      g.ColCount = kColonne;
      // The heading row and 100 for codes; the search and the loading of a saved table enlarge it
      // when needed.
      g.RowCount = 101;
      g.FixedCols = 0;
      g.FixedRows = 1;
      g.Options = g.Options | goEditing;
      // The widths add up to 803 of the grid's 824, which leaves 21 for the lines and the scroll
      // bar.
      const int larghezze[kColonne] = {45, 46, 37, 357, 318};
      for (int c = 0; c < kColonne; ++c) g.ColWidths(c) = larghezze[c];
    }).Al<&TControl::OnDblClick, &F::SelezionaCodici>(),
    Ctrl<&F::Button_Ric>("Ricerca Codici utilizzati", 4, 174, 160, 25).Su<&F::PanelTabella>()
        .Suggerisce("Ricerca tutti i Codici utilizzati sul conto attivo e nel periodo impostato")
        .Clic<&F::RicercaCodiciUtilizzati>(),
    Ctrl<&F::Button_Dec>("Decodifica Codici", 168, 174, 120, 25).Su<&F::PanelTabella>().Clic<&F::DecodificaCodici>(),
    Ctrl<&F::Button_Ord>("Ordina Tabella", 292, 174, 110, 25).Su<&F::PanelTabella>()
        .Suggerisce("Ordina la tabella rispetto alla colonna attiva").Clic<&F::OrdinaTabella>(),
    Ctrl<&F::Button_Azz>("Azzera Tabella", 406, 174, 110, 25).Su<&F::PanelTabella>()
        .Suggerisce("Ripulisce l'intera Tabella").Clic<&F::AzzeraTabella>(),
    Ctrl<&F::Button_Sel>("Seleziona Codici", 520, 174, 120, 25).Su<&F::PanelTabella>()
        .Suggerisce("Consente di selezionare un codice movimento da inserire nella riga attiva")
        .Clic<&F::SelezionaCodici>(),
    Ctrl<&F::CheckBox1>("solo i vecchi codici", 648, 177, 150, 20).Su<&F::PanelTabella>()
        .Suggerisce("Ricerca solo i vecchi codici non più presenti nella lista dei codici movimento"),
    Ctrl<&F::Panel1>().Allinea(alBottom, 44),
    Ctrl<&F::JvGradient1>().Su<&F::Panel1>().Allinea(alClient),
    Ctrl<&F::Label6>(" - ", 10, 14, 440, 16).Su<&F::Panel1>(),
    Ctrl<&F::BitBtn1>("Modifica", 560, 8, 90, 28).Su<&F::Panel1>().Clic<&F::EseguiModificaRapida>(),
    Ctrl<&F::BitBtn2>("Help", 654, 8, 80, 28).Su<&F::Panel1>().Clic<&F::BitBtn2Click>(),
    Ctrl<&F::BitBtn3>("Chiudi", 738, 8, 90, 28).Su<&F::Panel1>().Clic<&F::BitBtn3Click>(),
};

void Intestazioni(TStringGrid& g) {
  for (int c = 0; c < kColonne; ++c) g.Cells(c, 0) = kTitoli[c];
}

// DecodeDate fills year, month, day, while the callers here work in day, month, year; the turn is
// made in this one place.
void Data(TDateTime d, int& g, int& m, int& a) { DecodeDate(d, a, m, g); }
std::string DataBreve(TDateTime d) {
  int g, m, a;
  Data(d, g, m, a);
  return FormattaData(g, m, a);
}

}  // namespace
}  // namespace qpmoddaa

// The titles are written last, once the layout entry has given the grid its five columns.
TFormpModDaa::TFormpModDaa() : TForm("TFormpModDaa") {
  Cornice.Collega(*this, PostoCornice::Conservato);
  Cornice.OnShow = Evento(this, &TFormpModDaa::FormShow);
  DisponiFinestra(*this, qpmoddaa::kFinestra, qpmoddaa::kControlli);
  qpmoddaa::Intestazioni(StringGrid1);
}

void TFormpModDaa::FormShow(TObject*) { Aggiorna(); }

// Derives the visible controls, the height and the captions from the radio buttons and dates, and
// keeps no state of its own. It can therefore be run again after any change: the radio buttons,
// both date pickers, the first showing and ApriModificaRegistrazioni all call it.
void TFormpModDaa::Aggiorna(TObject*) {
  const bool codice = RadioButton1.Checked;
  Label4.Visible = codice;
  Edit1.Visible = codice;
  Edit2.Visible = codice;
  // The chooser buttons also need GruppiOk, set at opening; without it the codes can still be
  // typed.
  Button1.Visible = codice && GruppiOk;
  Button2.Visible = codice && GruppiOk;
  const bool tabella = RadioButton4.Checked;
  PanelTabella.Visible = tabella;
  // The table needs the tall window; without it the short one. The window may open at any stored
  // size (or the main window's), and the new height is laid out at once: the bottom bar follows it.
  if (tabella && Height < qpmoddaa::kAltoTabella) Height = qpmoddaa::kAltoTabella;
  if (!tabella) Height = qpmoddaa::kAltoCorto;
  Realign();
  if (RadioButton3.Checked) {
    // This caption is more than a label: EseguiModificaRapida builds its result from it, adding
    // "ta" or "te" to get "Cancellata" or "Modificate". Another wording here would spoil that
    // message.
    BitBtn1.Caption = "Cancella";
    RadioButton3.Caption = "ATTENZIONE! Cancella TUTTE le registrazioni dal " +
                           qpmoddaa::DataBreve(DateTimePicker1.Date) + " al " +
                           qpmoddaa::DataBreve(DateTimePicker2.Date);
  } else {
    BitBtn1.Caption = "Modifica";
    RadioButton3.Caption = "Cancella le registrazioni";
  }
  ControllaDataMinima(DateTimePicker1.Date);
}

// Serves both code fields, so the sender decides which one is put in the standard form.
void TFormpModDaa::EditExit(TObject* Sender) {
  TEdit& e = Sender == &Edit2 ? Edit2 : Edit1;
  e.Text = FormattaCodiceMovimento(e.Text, true);
}

// With the combo box hidden the account already active stays in force. The change lasts while the
// window is open: ApriModificaRegistrazioni puts the caller's account back.
void TFormpModDaa::AttivaContoScelto() {
  if (ComboBox1.Visible && !std::string(ComboBox1.Text).empty()) ImpostaContoAttivo(ComboBox1.Text);
}

// A row counts as used by its first column, the code to look for; one with only a target code does
// not. An empty table gives 0, the heading row, so loops from 1 to this value do nothing.
int TFormpModDaa::UltimaRigaTabella() const {
  for (int r = StringGrid1.RowCount - 1; r >= 1; --r)
    if (!TestoVuoto(StringGrid1.Cells(0, r))) return r;
  return 0;
}

void TFormpModDaa::EseguiModificaRapida(TObject*) {
  Label6.Caption = "";
  int g1, m1, a1, g2, m2, a2;
  qpmoddaa::Data(DateTimePicker1.Date, g1, m1, a1);
  qpmoddaa::Data(DateTimePicker2.Date, g2, m2, a2);
  // Compares years alone: 2014 to 2024 gives 10 and is not asked, 2013 to 2024 gives 11 and is.
  if (a2 - a1 > 10 && !ChiediSiNo("Confermi elaborazione superiore a 10 anni")) return;
  if (CompattaData(g2, m2, a2) < CompattaData(g1, m1, a1)) {
    MostraErrore("Intervallo errato");
    return;
  }
  // The trimmed codes are shown again in the fields, so the user sees exactly what will be
  // compared. They are required only for the change from one code to another; the other actions
  // ignore them.
  const std::string da = qpmoddaa::Codice5(Edit1.Text), a = qpmoddaa::Codice5(Edit2.Text);
  Edit1.Text = da;
  Edit2.Text = a;
  if (RadioButton1.Checked && (TestoVuoto(da) || TestoVuoto(a))) {
    MostraErrore("Codice errato");
    return;
  }
  // Must come before the confirmation, which names the active account, and before the cards are
  // listed, since their paths depend on it.
  AttivaContoScelto();
  // Deleting cannot be undone, and the period proposed at the year's end spans two years: asked.
  if (RadioButton3.Checked &&
      !ChiediSiNo("Cancellare TUTTE le registrazioni del conto \"" + TogliSpazi(UltPnot.PnotDescrConto) + "\" dal " +
                  qpmoddaa::DataBreve(DateTimePicker1.Date) + " al " + qpmoddaa::DataBreve(DateTimePicker2.Date) +
                  "? Non si potranno recuperare"))
    return;
  // The change of a single code is the default; a different radio button replaces it. The radio
  // buttons exclude one another, so the order of these tests decides nothing.
  AzioneModificaRapida azione = AzioneModificaRapida::Codice;
  if (RadioButton2.Checked) azione = AzioneModificaRapida::Converti;
  if (RadioButton3.Checked) azione = AzioneModificaRapida::Cancella;
  std::vector<std::pair<std::string, std::string>> tabella;
  if (RadioButton4.Checked) {
    azione = AzioneModificaRapida::Tabella;
    // Blank rows in between are passed along as they are, since Applica ignores them.
    for (int r = 1; r <= UltimaRigaTabella(); ++r)
      tabella.emplace_back(StringGrid1.Cells(0, r), StringGrid1.Cells(1, r));
  }
  if (Screen) Screen->SetCursor(crHourGlass);
  ApriFinestraAttesa("Attendere ...", true);
  const EsitoModificaRapida esito = ModificaRegistrazioniPeriodo(g1, m1, a1, g2, m2, a2, azione, da, a, tabella);
  ChiudiAttesa();
  if (Screen) Screen->SetCursor(crDefault);
  // When the code just replaced is the one the window was opened with, the caller gets the new one
  // back and does not go on using the old.
  if (azione == AzioneModificaRapida::Codice && CodiceRicordato == da) CodiceRicordato = a;
  std::string testo;
  if (esito.Modificate == 0) {
    testo = "Nessuna registrazione trovata";
  } else {
    testo = std::string(BitBtn1.Caption) + (esito.Modificate == 1 ? "ta " : "te ") +
            qpmoddaa::Migliaia(esito.Modificate) + " reg.";
  }
  // A card another station held was not touched: say which, so the result does not read as done.
  if (!esito.Saltate.empty()) {
    std::string elenco;
    for (const std::string& s : esito.Saltate) elenco += (elenco.empty() ? "" : ", ") + s;
    testo += "   Schede occupate non elaborate: " + elenco;
  }
  Label6.Caption = testo;
  // A run that skipped cards is logged even if it changed nothing, so the cards left out are on
  // record; one that found nothing and skipped nothing leaves no entry.
  if (esito.Modificate > 0 || !esito.Saltate.empty()) ScriviLogArchivio(5, testo);
}

// Fills the table with the codes found in the period, one row per code with its count and the
// annotation of the first movement met. Rows already there are kept, so target codes entered
// earlier survive a new search. The cards are only read, and no lock is taken.
void TFormpModDaa::RicercaCodiciUtilizzati(TObject*) {
  Label6.Caption = "";
  int g1, m1, a1, g2, m2, a2;
  qpmoddaa::Data(DateTimePicker1.Date, g1, m1, a1);
  qpmoddaa::Data(DateTimePicker2.Date, g2, m2, a2);
  if (a2 - a1 > 10 && !ChiediSiNo("Confermi elaborazione superiore a 10 anni")) return;
  if (CompattaData(g2, m2, a2) < CompattaData(g1, m1, a1)) {
    MostraErrore("Intervallo errato");
    return;
  }
  AttivaContoScelto();
  const bool soloVecchi = CheckBox1.Checked;
  std::vector<std::string> noti;
  if (soloVecchi) {
    CaricaListaCodici(PercorsoCodici(), true);
    // The codes are copied out because the shared list is freed before the cards are read.
    for (const RecCodMov& c : PrimaNota.ListaCodMov) noti.push_back(c.Codice);
    LiberaListaCodici();
  }
  int analizzate = 0, nuovi = 0;
  for (const auto& s : qpmoddaa::SchedePeriodo(g1, m1, a1, g2, m2, a2)) {
    CaricaScheda(s.Percorso, true);
    for (const RecMovPnota& m : PrimaNota.ListaMovPnota) {
      if (m.DataCompatta < s.Da || m.DataCompatta > s.A || TestoVuoto(m.Codice)) continue;
      if (soloVecchi && std::find(noti.begin(), noti.end(), m.Codice) != noti.end()) continue;
      ++analizzate;
      // Stops at the row of this code or, failing that, at the first blank one, where a new code
      // goes. If neither turns up, r equals RowCount and the grid is enlarged by 100 rows so that
      // r is valid.
      int r = 1;
      while (r < StringGrid1.RowCount && !TestoVuoto(StringGrid1.Cells(0, r)) && StringGrid1.Cells(0, r) != m.Codice)
        ++r;
      if (r >= StringGrid1.RowCount) StringGrid1.RowCount = StringGrid1.RowCount + 100;
      if (!TestoVuoto(StringGrid1.Cells(0, r))) {
        bool errore = false;
        // The count goes on from the figure in the cell: "3" becomes "4", and a text that is not a
        // number is taken as 0 and becomes "1".
        const int n = LeggiIntero(TogliSpazi(StringGrid1.Cells(2, r)), errore);
        StringGrid1.Cells(2, r) = std::to_string((errore ? 0 : n) + 1);
      } else {
        StringGrid1.Cells(0, r) = m.Codice;
        StringGrid1.Cells(2, r) = "1";
        StringGrid1.Cells(3, r) = m.Annotazione;
        ++nuovi;
      }
    }
  }
  LiberaScheda();
  std::string testo = analizzate ? "Analizzate " + qpmoddaa::Migliaia(analizzate) + " reg.   " : "";
  if (nuovi == 0) testo += "Nessun nuovo codice trovato";
  else if (nuovi == 1) testo += "Trovato un nuovo codice";
  else testo += "Trovati " + qpmoddaa::Migliaia(nuovi) + " nuovi codici";
  Label6.Caption = testo;
}

// The code list has to be loaded while the descriptions are looked up and is freed afterwards.
// Blank rows are skipped and keep what they show.
void TFormpModDaa::DecodificaCodici(TObject*) {
  CaricaListaCodici(PercorsoCodici(), true);
  for (int r = 1; r <= UltimaRigaTabella(); ++r)
    if (!TestoVuoto(StringGrid1.Cells(0, r))) StringGrid1.Cells(4, r) = TrovaDescrizioneCodice(StringGrid1.Cells(0, r));
  LiberaListaCodici();
}

void TFormpModDaa::OrdinaTabella(TObject*) {
  const int ultima = UltimaRigaTabella();
  if (ultima < 1) return;
  // The current column is held within 0 to 4, the columns of the table. Sorting covers rows 1 to
  // the last used, so the headings stay on top and the blank rows at the bottom.
  const int col = std::clamp(static_cast<int>(StringGrid1.Col), 0, qpmoddaa::kColonne - 1);
  // The times used most first; the texts ascending.
  if (col == 2) OrdinaGriglia(StringGrid1, col, 1, ultima, 2, 1, 0);
  else OrdinaGriglia(StringGrid1, col, 1, ultima, 1, 0, 0);
}

void TFormpModDaa::AzzeraTabella(TObject*) {
  if (!ChiediSiNo("Confermi azzeramento tabella")) return;
  // Starts at row 1 to spare the headings; the number of rows is left as it is.
  for (int r = 1; r < StringGrid1.RowCount; ++r)
    for (int c = 0; c < StringGrid1.ColCount; ++c) StringGrid1.Cells(c, r) = "";
}

// The account is activated first so that the chooser works on the one selected in this window. An
// empty answer means no choice, and the field keeps its code.
void TFormpModDaa::ScegliDa(TObject*) {
  AttivaContoScelto();
  const std::string c = ScegliGruppoCodici(false, false, false);
  if (!c.empty()) Edit1.Text = c;
}

void TFormpModDaa::ScegliA(TObject*) {
  AttivaContoScelto();
  const std::string c = ScegliGruppoCodici(false, false, false);
  if (!c.empty()) Edit2.Text = c;
}

// Fills the target column of the current row; the codes to look for come from typing or from the
// search. Reached from the button and from a double click on the grid.
void TFormpModDaa::SelezionaCodici(TObject*) {
  AttivaContoScelto();
  const std::string c = ScegliGruppoCodici(false, true, false);
  const int r = StringGrid1.Row;
  if (!c.empty() && r >= 1) StringGrid1.Cells(1, r) = c;
}

void TFormpModDaa::BitBtn2Click(TObject*) {
  ApriGuida(Modo == 0 ? "prima_nota\\modifica.html"
                      : Modo == 2 ? "prima_nota\\cancella.html" : "prima_nota\\modifica_cancella.html");
}

void TFormpModDaa::BitBtn3Click(TObject*) { ModalResult = mrCancel; }

// Writes the last used row, the number of columns, 20 blank lines, the marker and then the cells
// by row, headings included. Two used rows make 2 + 20 + 1 + 3 x 5 = 38 lines. CaricaTabella reads
// the same order, so the two must change together.
void TFormpModDaa::SalvaTabella() {
  const int ultima = UltimaRigaTabella();
  ScrittoreRighe w;
  w.Intero(ultima);
  w.Intero(qpmoddaa::kColonne);
  for (int i = 0; i < 20; ++i) w.Riga("");
  w.Riga(qpmoddaa::kMarcatore);
  for (int r = 0; r <= ultima; ++r)
    for (int c = 0; c < qpmoddaa::kColonne; ++c) w.Pulito(StringGrid1.Cells(c, r));
  SalvaFileArchivio(PercorsoProgramma(qpmoddaa::kFileTabella), w.Testo_, "Tab_pModDaa");
}

void TFormpModDaa::CaricaTabella() {
  const std::string percorso = PercorsoProgramma(qpmoddaa::kFileTabella);
  TQorTextFile f;
  if (!FileExists(percorso) || !f.OpenRead(percorso)) return;
  std::string riga;
  bool errore1 = false, errore2 = false;
  f.ReadLine(riga);
  int ultima = LeggiIntero(TogliSpazi(riga), errore1);
  f.ReadLine(riga);
  const int colonne = LeggiIntero(TogliSpazi(riga), errore2);
  // The blank lines are not counted but skipped up to the marker, so their number may change
  // without breaking the reading. The limit of 1000 ends the search in a file that has no marker.
  for (int i = 0; i < 1000 && !f.Eof(); ++i) {
    f.ReadLine(riga);
    if (riga == qpmoddaa::kMarcatore) break;
  }
  // A damaged count reads no rows rather than a guess; the error follows the reading.
  if (errore1 || errore2 || ultima < 0 || colonne < 0 || ultima > 100000 || colonne > 1000) ultima = -1;
  // Leaves free rows below those read. With no rows to read, ultima is -1 and the grid gets 100.
  StringGrid1.RowCount = std::max(ultima, 0) + 100;
  StringGrid1.ClearCells();
  for (int r = 0; r <= ultima && !f.Eof(); ++r)
    for (int c = 0; c < colonne && !f.Eof(); ++c) {
      f.ReadLine(riga);
      // Columns beyond the grid's are read and dropped, so a file written with more of them stays
      // aligned row by row.
      if (c < StringGrid1.ColCount) StringGrid1.Cells(c, r) = riga;
    }
  f.Close();
  // Needed after ClearCells, and it also replaces the headings read from the file, so the titles
  // shown are the program's own.
  qpmoddaa::Intestazioni(StringGrid1);
  if (errore1 || errore2) MostraErrore("Dati numerici errati in: " + percorso);
}

// Opens the window and returns the code the caller should go on with: the one given, or its
// replacement if the user changed it here. Modo 0 offers changes, 2 deletion, and other values
// both. Without the rights the code comes back untouched.
std::string ApriModificaRegistrazioni(const std::string& codice, bool mostraConto, int modo) {
  if (!ControllaAccesso(13, true, true)) return codice;
  TFormpModDaa f;
  TSaveContoAttivo copia;
  // The window may activate another account; this copy lets the last lines put the caller's back.
  SalvaContoAttivo(copia);
  f.Modo = modo;
  f.GruppiOk = ControllaRicercaGruppi();
  f.CodiceRicordato = codice;
  f.Caption = modo == 0   ? "Modifica rapida delle registrazioni"
              : modo == 2 ? "Cancellazione rapida delle registrazioni"
                          : "Modifica / Cancellazione rapida delle registrazioni";
  f.RadioButton1.Visible = modo < 2;
  f.RadioButton3.Visible = modo > 0;
  f.RadioButton4.Visible = f.RadioButton1.Visible;
  f.RadioButton2.Caption = "Convertire in " + TestoValutaLire();
  f.RadioButton2.Visible = OpzioniComuni.ComandiRiservati && f.RadioButton1.Visible;
  // The button checked must be a visible one, because the action is taken from the checked button:
  // in deletion mode that has to be the deletion.
  if (f.RadioButton1.Visible) f.RadioButton1.Checked = true;
  else f.RadioButton3.Checked = true;
  f.ComboBox1.Visible = mostraConto;
  if (mostraConto) {
    CaricaComboConti(f.ComboBox1, false);
    SelezionaContoAttivoCombo(f.ComboBox1);
  } else {
    f.Label1.Caption = "Sul Conto " + UltPnot.PnotDescrConto;
  }
  f.Edit1.Text = codice;
  // The first opening proposes 1 January of the active year, or of the current year if none is
  // active, up to today. With 2023 active on 10 March 2024 the period runs from 01/01/2023 to
  // 10/03/2024.
  if (!qpmoddaa::Periodo.Valido) {
    const int anno = PrimaNota.AnnoAttivo > 0 ? PrimaNota.AnnoAttivo : 0;
    TDateTime oggi = Date();
    int g, m, a;
    DecodeDate(oggi, a, m, g);
    qpmoddaa::Periodo = {true, EncodeDate(anno > 0 ? anno : a, 1, 1), oggi};
  }
  f.DateTimePicker1.Date = qpmoddaa::Periodo.Da;
  f.DateTimePicker2.Date = qpmoddaa::Periodo.A;
  if (f.RadioButton4.Visible) f.CaricaTabella();
  f.Aggiorna();
  f.ShowModal();
  // The dates are remembered however the window was closed, while the table is saved only if its
  // option was the one selected at the end.
  qpmoddaa::Periodo = {true, f.DateTimePicker1.Date, f.DateTimePicker2.Date};
  if (f.RadioButton4.Checked) f.SalvaTabella();
  RipristinaContoAttivo(copia);
  return f.CodiceRicordato;
}
