// The window "Personalizzazione Anagrafica": the active fields of an archive.
#include "shell/qoArcAtt.h"

#include <algorithm>
#include <initializer_list>

#include "archive/qoArcCar.h"
#include "archive/qoArcStr.h"
#include "archive/qoDatPwo.h"
#include "archive/qoglArch.h"
#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoScNfil.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "masterdata/qoRicer.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"
#include "shell/qoArcAttForm.h"

namespace qoArcAtt {
namespace {

constexpr int kLarghezza = 700;
constexpr int kAltezza = 520;
// Value of MODIF that marks a mandatory field. Such fields get a suffix in the list and are forced
// active in the entry view, both when flags are shown and when they are saved.
constexpr int kModificaObbligatorio = 3;

// A type box: shown when the archive has one of the predefined fields `visibile`, ticked when
// field `mostra` is ticked; a click sets the fields `imposta`.
struct CasellaTipo {
  // A pointer to member, so that the constant tables below name a box without needing a window; it
  // is resolved with this->* at use.
  TCheckBox TFormArcAtt::*casella;
  std::initializer_list<int> visibile;
  int mostra;
  std::initializer_list<int> imposta;
  bool soloClienti;  // the clients archive only
};
// The numbers are predefined field numbers, not list positions; TrovaCampoDef translates them. For
// example CheckBox_AnVA appears if at least one of 16 to 19 exists, shows the tick of 16 alone,
// and sets all four when applied.
const CasellaTipo kCaselleArticoli[] = {
    {&TFormArcAtt::CheckBox_TgCl, {50, 51}, 50, {50, 51}, false},
    {&TFormArcAtt::CheckBox_Provv, {43, 44}, 43, {43, 44}, false},
    {&TFormArcAtt::CheckBox_QImp, {47, 49}, 47, {47, 49}, false},
    {&TFormArcAtt::CheckBox_AnVA, {16, 17, 18, 19}, 16, {16, 17, 18, 19}, false}};
const CasellaTipo kCaselleClienti[] = {
    {&TFormArcAtt::CheckBox_Fatt, {11, 12, 13, 14, 15, 16, 17}, 11, {11, 12, 13, 14, 15, 16, 17}, false},
    {&TFormArcAtt::CheckBox_AnVC, {22, 23, 24}, 22, {22, 23, 24}, true},
    {&TFormArcAtt::CheckBox_Dest, {25, 26, 27}, 25, {25, 26, 27}, true}};

}  // namespace
}  // namespace qoArcAtt


// Goes by TipoArc7 alone, even where the Articoli page is chosen through TipoArchArticoliOk. An
// archive of another kind with NUMARCH 4 gives "pa_4". The pointer is dereferenced unchecked, so
// it must not be null.
std::string EstensioneProfiloAttivazione(const RecArchivio* archivio) {
  switch (archivio->TipoArc7) {
    case AArticoli78: return "paa";
    case AClienti7: return "pac";
    case AFornitori7: return "paf";
    default: return "pa_" + std::to_string(archivio->NUMARCH);
  }
}

// ---------------------------------------------------------------------------------------------
// Layout

namespace qoArcAtt {
namespace {

using F = TFormArcAtt;

constexpr int kAlto = kAltezza - kAltezzaBarraBottoni;  // above the button bar

template <auto M>
constexpr auto Anagrafica() {
  return Ctrl<M>(" Anagrafica ", 8, 8, 166, 104)
      .Con([](TRadioGroup& g) {
        // The position of each caption is the level handed to ApplicaTipologia, 0 to 3, so the
        // order must not change.
        for (const char* v : {"Minima", "Media", "Tipica", "Completa"}) g.Items.Add(v);
      })
      .template Clic<&F::AnagraficaClick>();
}
template <auto M>
constexpr auto Attiva() {
  return Ctrl<M>(" Rendi attivi i campi in ... ", 184, 8, 170, 86)
      .Con([](TRadioGroup& g) {
        // The positions are the values stored in TpAttivaCampi: 0 both views, 1 entry only, 2
        // search only. SpuntaDaFlag and SalvaAttivazione test these numbers.
        for (const char* v : {"entrambi", "anagrafica", "ricerca"}) g.Items.Add(v);
      })
      .template Clic<&F::AttivaClick>();
}
template <auto M>
constexpr auto Tutti() {
  return Ctrl<M>("Attiva tutti", 184, 102, 170, 25).template Clic<&F::TuttiClick>();
}
template <auto M>
constexpr auto Casella(const char* caption, int top, int larghezza) {
  return Ctrl<M>(caption, 16, top, larghezza, 17).template Clic<&F::CaselleClick>();
}

constexpr DatiFinestra kFinestra{.Nome = "FormArcAtt", .Caption = "Personalizzazione Anagrafica",
                                 .Larghezza = kLarghezza, .Altezza = kAltezza, .Posizione = poScreenCenter};
// The Help and Annulla rows have no click handler because the constructor hands those two buttons
// to Cornice.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::BitBtn_Ok>("OK", 8, 8, kLarghezzaBottone, kAltezzaBottone)
        .Con([](TBitBtn& b) { b.Kind = bkOK; })
        .Clic<&F::BitBtn_OkClick>(),
    Ctrl<&F::BitBtn_Help>("Help", 184, 8, kLarghezzaBottone, kAltezzaBottone),
    Ctrl<&F::BitBtn_Annulla>("Annulla", 96, 8, kLarghezzaBottone, kAltezzaBottone),

    Ctrl<&F::GroupBox1>(" Campi anagrafica da attivare ", 8, 8, 300, kAlto - 40),
    Ctrl<&F::CheckListBox1>().Allinea(alClient).Al<&TCheckListBox::OnClickCheck, &F::CheckListBox1ClickCheck>(),
    Ctrl<&F::Label4>(nullptr, 12, kAlto - 26, 296, 13),
    Ctrl<&F::Label1>(nullptr, 320, 10, 370, 16).Con([](TLabel& l) {
      l.Font.Size = 11;
      l.Font.Style = {fsBold};
    }),
    Ctrl<&F::GroupBox_Tip>(" Tipologie ", 320, 32, 372, 316),
    Ctrl<&F::PageControl1>().Allinea(alClient),
    Ctrl<&F::TabSheet_Pers>("Personalizzate"),

    // ---- clients
    Anagrafica<&F::RadioGroup_AnaC>(),
    Attiva<&F::RadioGroup_AttC>(),
    Tutti<&F::Button_TuttiC>(),
    Ctrl<&F::Label_VisC>("Visualizzare:", 8, 124, 150, 13),
    Casella<&F::CheckBox_Fatt>("Dati Fatturato", 142, 330),
    Casella<&F::CheckBox_AnVC>("Dati Analisi Vendite", 162, 330),
    Casella<&F::CheckBox_Dest>("Destinazione merce", 182, 330),
    // ---- items
    Anagrafica<&F::RadioGroup_AnaA>(),
    Attiva<&F::RadioGroup_AttA>(),
    Tutti<&F::Button_TuttiA>(),
    Ctrl<&F::Label_GestA>("Gestire:", 8, 124, 150, 13),
    Casella<&F::CheckBox_TgCl>("Taglie/Colori", 142, 160),
    Casella<&F::CheckBox_Provv>("Provvigione Agente", 162, 160),
    Casella<&F::CheckBox_QImp>("Quantità Impegnata", 182, 160),
    Casella<&F::CheckBox_AnVA>("Dati Analisi Vendite", 202, 160),
    // Its foot on the page's lower edge (the page is 269 high).
    Ctrl<&F::RadioGroup_Prezzi>(" N. Prezzi di Vendita da utilizzare ", 8, 225, 346, 44)
        .Con([](TRadioGroup& g) {
          for (const char* v : {"1", "2", "3", "4", "5"}) g.Items.Add(v);
          g.Columns = 5;
        })
        .Clic<&F::CaselleClick>(),
    // ---- "Personalizzate"
    Ctrl<&F::GroupBox_Prof>(" Elenco profili ", 8, 8, 346, 230),
    Ctrl<&F::ListBox1>().Allinea(alClient).Clic<&F::ListBox1Click>(),
    Ctrl<&F::Button_Salva>("Salva con nome", 8, 244, 140, 25).Clic<&F::Button_SalvaClick>(),

    Ctrl<&F::Memo1>(nullptr, 320, 356, 372, kAlto - 364).Con([](TMemo& m) {
      m.ReadOnly = true;
      m.Color = clBtnFace;
      m.Lines.Add("I campi disattivati non vengono cancellati: sono solo nascosti nella finestra "
                  "dell'anagrafica e nella ricerca.");
      m.Lines.Add("I campi obbligatori restano sempre attivi nell'anagrafica.");
    }),
};

}  // namespace
}  // namespace qoArcAtt

// Only builds the controls. Archivio is still null here, so the caller must set Archivio, Articoli
// and Estensione before it calls ElencaProfili and Prepara.
TFormArcAtt::TFormArcAtt() : TForm("TFormArcAtt") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Annulla = &BitBtn_Annulla, .Aiuto = &BitBtn_Help});
  DisponiFinestra(*this, qoArcAtt::kFinestra, qoArcAtt::kControlli);
}

// ---------------------------------------------------------------------------------------------
// The list and the flags

std::string TFormArcAtt::VoceCampo(int n) const {
  const INF_CAMPI& c = Archivio->DatiCampi[static_cast<size_t>(n)];
  // The suffix is part of the text that profiles store and look up, so changing it would stop the
  // mandatory fields of saved profiles from matching.
  return c.MODIF == qoArcAtt::kModificaObbligatorio ? c.NomeCampo + " (obbligatorio)" : c.NomeCampo;
}

TRadioGroup& TFormArcAtt::GruppoAttiva() { return Articoli ? RadioGroup_AttA : RadioGroup_AttC; }

void TFormArcAtt::Prepara() {
  RecArchivio* a = Archivio;
  Aggiornamento = true;
  CheckListBox1.Clear();
  // Field n always lands at list position n - 1; the rest of the window relies on this offset.
  for (int n = 1; n <= a->Arita; ++n) CheckListBox1.Items.Add(VoceCampo(n));
  const std::string plurale = TrovaNomeTipo(a->TipoArc7);
  TabSheet_Cli.Caption = TabSheet_Art.Caption = plurale;
  TabSheet_Art.TabVisible = Articoli;
  TabSheet_Cli.TabVisible = !Articoli;
  PageControl1.ActivePage = Articoli ? &TabSheet_Art : &TabSheet_Cli;
  // A stored value outside the three choices is pulled to the nearest one, for instance 5 becomes
  // 2.
  const int tp = std::clamp(static_cast<int>(a->DAT.TpAttivaCampi), 0, 2);
  RadioGroup_AttC.ItemIndex = tp;
  RadioGroup_AttA.ItemIndex = tp;
  Aggiornamento = false;
  // Has to come after the groups are set, because it reads the active group to choose the view.
  SpuntaDaFlag();
}

void TFormArcAtt::SpuntaDaFlag() {
  // Index of the flag pair: 0 is the entry view, 1 the search view. With "entrambi" the entry
  // flags are the ones shown, and saving then writes the same ticks to both views.
  const int v = GruppoAttiva().ItemIndex == 2 ? 1 : 0;
  for (int n = 1; n <= Archivio->Arita && n <= CheckListBox1.Items.Count(); ++n) {
    const INF_CAMPI& c = Archivio->DatiCampi[static_cast<size_t>(n)];
    CheckListBox1.Checked(n - 1) = c.CampoAttivoOk_0Ana1Ric_Att[v] || (v == 0 && c.MODIF == qoArcAtt::kModificaObbligatorio);
  }
  AggiornaCaselle();
  AggiornaConteggio();
}

void TFormArcAtt::AggiornaConteggio() {
  int n = 0;
  for (int i = 0; i < CheckListBox1.Items.Count(); ++i) n += CheckListBox1.Checked(i) ? 1 : 0;
  if (n == 0) Label4.Caption = "Attenzione! Nessun campo attivato";
  else if (n == 1) Label4.Caption = "Attivato un solo campo";
  else Label4.Caption = "Attivati " + std::to_string(n) + " campi";
}

void TFormArcAtt::SpuntaCampoDef(int d, bool spunta) {
  const int n = TrovaCampoDef(Archivio, d);
  // A field the archive lacks gives a position outside the list and is skipped, so callers may
  // pass any predefined number without checking first.
  if (n >= 1 && n <= CheckListBox1.Items.Count()) CheckListBox1.Checked(n - 1) = spunta;
}

bool TFormArcAtt::CampoDefSpuntato(int d) const {
  const int n = TrovaCampoDef(Archivio, d);
  return n >= 1 && n <= CheckListBox1.Items.Count() && CheckListBox1.Checked(n - 1);
}

// Derives the boxes from the list, which is the real state. The guard keeps these assignments from
// running CaselleClick, which would write back to the list. It is cleared at the end rather than
// restored, so a caller cannot count on its own guard surviving this call.
void TFormArcAtt::AggiornaCaselle() {
  Aggiornamento = true;
  // Returns whether at least one box of the table is visible; the heading label above the boxes is
  // hidden when none is.
  auto aggiorna = [this](const qoArcAtt::CasellaTipo* inizio, const qoArcAtt::CasellaTipo* fine) {
    bool qualcuna = false;
    for (const qoArcAtt::CasellaTipo* t = inizio; t != fine; ++t) {
      TCheckBox& c = this->*(t->casella);
      bool visibile = !t->soloClienti || Archivio->TipoArc7 == AClienti7;
      if (visibile) {
        visibile = false;
        for (int d : t->visibile) visibile = visibile || EsisteCampoDef(Archivio, d);
      }
      c.Visible = visibile;
      // A hidden box is also unticked, so it cannot keep a tick from an earlier state.
      c.Checked = visibile && CampoDefSpuntato(t->mostra);
      qualcuna = qualcuna || visibile;
    }
    return qualcuna;
  };
  Label_GestA.Visible = aggiorna(std::begin(qoArcAtt::kCaselleArticoli), std::end(qoArcAtt::kCaselleArticoli));
  Label_VisC.Visible = aggiorna(std::begin(qoArcAtt::kCaselleClienti), std::end(qoArcAtt::kCaselleClienti));
  int prezzi = -1;
  // Fields 6 to 10 are the prices, searched from the top so that the highest ticked one decides.
  // With 8 ticked and 9 and 10 not, the index is 2, the choice "3"; with none ticked it stays -1.
  for (int d = 10; d >= 6 && prezzi < 0; --d)
    if (CampoDefSpuntato(d)) prezzi = d - 6;
  RadioGroup_Prezzi.ItemIndex = prezzi;
  Aggiornamento = false;
}

// Applies every visible box of the page, not just the one clicked. A field ticked or unticked by
// hand inside a group is therefore brought back in line with its box when another box is clicked.
void TFormArcAtt::ApplicaCaselle() {
  auto applica = [this](const qoArcAtt::CasellaTipo* inizio, const qoArcAtt::CasellaTipo* fine) {
    for (const qoArcAtt::CasellaTipo* t = inizio; t != fine; ++t) {
      const TCheckBox& c = this->*(t->casella);
      // A box that is not shown belongs to fields the archive has not (or has for other uses).
      if (!c.Visible) continue;
      for (int d : t->imposta) SpuntaCampoDef(d, c.Checked);
    }
  };
  if (Articoli) {
    applica(std::begin(qoArcAtt::kCaselleArticoli), std::end(qoArcAtt::kCaselleArticoli));
    const int prezzi = RadioGroup_Prezzi.ItemIndex;
    // Index 2, the choice "3", ticks 7 and 8 and unticks 9 and 10. Field 6 is left alone, and with
    // no choice (-1) no price field is touched.
    if (prezzi >= 0)
      for (int k = 1; k <= 4; ++k) SpuntaCampoDef(6 + k, prezzi >= k);
  } else {
    applica(std::begin(qoArcAtt::kCaselleClienti), std::end(qoArcAtt::kCaselleClienti));
  }
  AggiornaCaselle();
  AggiornaConteggio();
}

void TFormArcAtt::ApplicaTipologia(int livello) {
  const RecArchivio* a = Archivio;
  // Starts afresh: level 3 ticks everything, lower levels keep only the mandatory fields. Ticks
  // made by hand are lost, and the lists below only add.
  for (int n = 1; n <= a->Arita && n <= CheckListBox1.Items.Count(); ++n)
    CheckListBox1.Checked(n - 1) = livello >= 3 || a->DatiCampi[static_cast<size_t>(n)].MODIF == qoArcAtt::kModificaObbligatorio;
  if (livello >= 0 && livello < 3) {
    auto spunta = [this](std::initializer_list<int> campi) {
      for (int d : campi) SpuntaCampoDef(d, true);
    };
    if (Articoli) {
      spunta({1, 2, 3, 6, 22, 28, 48, 54});
      // The levels are cumulative: level 2 gets the fields of 0 and 1 as well as its own.
      if (livello >= 1) spunta({5, 12, 15, 16, 17, 18, 19, 31, 36, 52});
      if (livello >= 2) spunta({4, 14, 23, 24, 37});
      // Number of prices per level: 1, 3 or 5. The first is field 6, already in the basic list, so
      // level 1 adds 7 and 8 and level 2 adds 7 to 10.
      const int prezzi = livello == 0 ? 1 : livello == 1 ? 3 : 5;
      for (int k = 1; k <= 4; ++k)
        if (prezzi >= k + 1) SpuntaCampoDef(6 + k, true);
    } else {
      spunta({1, 2, 3, 4, 5, 6, 9, 10});
      if (livello >= 1) spunta({19, 20, 21});
      if (livello >= 2) spunta({7, 8});
      // Suppliers and other kinds share the basic numbers but not the groups from 22 to 27.
      if (a->TipoArc7 == AClienti7) {
        if (livello >= 1) spunta({22, 23, 24});
        if (livello >= 2) spunta({25, 26, 27});
      }
    }
  }
  AggiornaCaselle();
  AggiornaConteggio();
}

bool TFormArcAtt::SalvaAttivazione() {
  RecArchivio* a = Archivio;
  // On a single workstation the flags go into the structure file every user of the archive
  // reads: that needs the right to change the archive, not only to look at it.
  if (!Rete.MultiUtenteOk && !ControllaAccesso(TrovaModuloAnagrafica(a->TipoArc7), true, true)) return false;
  const int tp = std::clamp(static_cast<int>(GruppoAttiva().ItemIndex), 0, 2);
  // Compared before the new value is stored, since SaveDatiArch is called further down only if the
  // choice changed.
  const bool cambiato = tp != a->DAT.TpAttivaCampi;
  a->DAT.TpAttivaCampi = tp;
  for (int v = 0; v <= 1; ++v) {
    // A view left out by the choice keeps its old flags: "ricerca" (2) skips the entry view,
    // "anagrafica" (1) skips the search view, and "entrambi" (0) writes both.
    if ((v == 0 && tp == 2) || (v == 1 && tp == 1)) continue;
    for (int n = 1; n <= a->Arita && n <= CheckListBox1.Items.Count(); ++n) {
      INF_CAMPI& c = a->DatiCampi[static_cast<size_t>(n)];
      // An unticked mandatory field is still stored as active for the entry view; for the search
      // view the tick alone counts.
      const bool attivo = CheckListBox1.Checked(n - 1) || (v == 0 && c.MODIF == qoArcAtt::kModificaObbligatorio);
      c.CampoAttivoOk_0Ana1Ric_Att[v] = attivo;
      // The _Def flags are changed only outside network use; in network use just the _Att ones
      // are.
      if (!Rete.MultiUtenteOk) c.CampoAttivoOk_0Ana1Ric_Def[v] = attivo;
    }
  }
  if (cambiato) SaveDatiArch(a);
  CalcolaCampiAttivi(a);
  if (Rete.MultiUtenteOk) SaveCorrispLoc(a);
  else SalvaStrutturaArchivio(a, false, true);
  // The search window builds its columns again at its next opening.
  StatoRicerca.ArchLarghezze = -1;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Profiles

void TFormArcAtt::ElencaProfili() {
  // ListBox1 and FileProfili are emptied and filled together, so the same index gives the title
  // and its full path.
  ListBox1.Clear();
  FileProfili.clear();
  const std::string cartella = IncludeTrailingPathDelimiter(RisolviCartella(Cartelle.CartellaArchivi));
  for (const TFileInfo& f : ListFolder(cartella, "*." + Estensione, lfFiles)) {
    ListBox1.Items.Add(TitoloNomeFile(f.Name));
    FileProfili.push_back(cartella + f.Name);
  }
}

void TFormArcAtt::CaricaProfilo(const std::string& percorso) {
  TStringList righe;
  // An unreadable file leaves the ticks and the current profile name untouched.
  if (!righe.LoadFromFile(percorso)) return;
  ProfiloCorrente = EstraiNomeBase(percorso);
  Aggiornamento = true;
  // Reads pairs of lines; a last line without its partner is ignored.
  for (int r = 0; r + 1 < righe.Count(); r += 2) {
    const std::string voce = righe[r];
    if (TestoVuoto(voce)) continue;
    // Matched by text, not by position, so a profile survives a different field order. Entries
    // unknown to this archive are skipped, and fields the profile does not mention keep their
    // present tick.
    const int i = CheckListBox1.Items.IndexOf(voce);
    if (i >= 0) CheckListBox1.Checked(i) = TestoSi(righe[r + 1]);
  }
  Aggiornamento = false;
  AggiornaCaselle();
  AggiornaConteggio();
}

bool TFormArcAtt::ScriviProfilo(const std::string& percorso) const {
  TStringList righe;
  // Unticked entries are written too, so that loading the profile clears them instead of leaving
  // them as they are.
  for (int i = 0; i < CheckListBox1.Items.Count(); ++i) {
    righe.Add(CheckListBox1.Items[i]);
    righe.Add(CheckListBox1.Checked(i) ? "S" : "N");
  }
  return righe.SaveToFile(percorso);
}

// ---------------------------------------------------------------------------------------------
// Events

void TFormArcAtt::BitBtn_OkClick(TObject*) {
  // On refusal the window stays open with its ticks, because ModalResult is not set.
  if (!SalvaAttivazione()) return;
  Confermato = true;
  ModalResult = mrOk;
}


void TFormArcAtt::CheckListBox1ClickCheck(TObject*) {
  AggiornaCaselle();
  AggiornaConteggio();
}

void TFormArcAtt::AnagraficaClick(TObject* Sender) {
  if (Aggiornamento) return;
  // Each page has its own group with the same handler, so the level is read from the sender rather
  // than from a fixed control.
  const auto* g = dynamic_cast<const TRadioGroup*>(static_cast<TComponent*>(Sender));
  if (g && g->ItemIndex >= 0) ApplicaTipologia(g->ItemIndex);
}

void TFormArcAtt::AttivaClick(TObject* Sender) {
  if (Aggiornamento) return;
  const auto* g = dynamic_cast<const TRadioGroup*>(static_cast<TComponent*>(Sender));
  if (!g) return;
  // Both pages' groups say the same.
  Aggiornamento = true;
  RadioGroup_AttC.ItemIndex = g->ItemIndex;
  RadioGroup_AttA.ItemIndex = g->ItemIndex;
  Aggiornamento = false;
  // Loads the ticks again from the archive's flags for the chosen view, which replaces ticks not
  // yet saved.
  SpuntaDaFlag();
}

void TFormArcAtt::CaselleClick(TObject*) {
  if (!Aggiornamento) ApplicaCaselle();
}

void TFormArcAtt::TuttiClick(TObject*) {
  // Mandatory fields are unticked as well; SalvaAttivazione puts them back for the entry view.
  for (int i = 0; i < CheckListBox1.Items.Count(); ++i) CheckListBox1.Checked(i) = ProssimoTutti;
  ProssimoTutti = !ProssimoTutti;
  Button_TuttiC.Caption = Button_TuttiA.Caption = ProssimoTutti ? "Attiva tutti" : "Disattiva tutti";
  AggiornaCaselle();
  AggiornaConteggio();
}

void TFormArcAtt::ListBox1Click(TObject*) {
  const int i = ListBox1.ItemIndex;
  if (i >= 0 && i < static_cast<int>(FileProfili.size())) CaricaProfilo(FileProfili[static_cast<size_t>(i)]);
}

void TFormArcAtt::Button_SalvaClick(TObject*) {
  const std::string cartella = IncludeTrailingPathDelimiter(RisolviCartella(Cartelle.CartellaArchivi));
  if (!ChiediNomeFile("Salva Personalizzazione Anagrafica", "", ProfiloCorrente, cartella, Estensione,
                      "Personalizzazione |*." + Estensione, "", true))
    return;
  // The extension is set before the existence test, so the question about overwriting concerns the
  // very file that will be written.
  const std::string percorso = ImpostaEstensione(SceltaFile.NomeFileScelto, Estensione);
  if (FileExists(percorso) && !ConfermaRiscrittura(percorso)) return;
  if (!ScriviProfilo(percorso)) {
    MostraErrore("Impossibile salvare il file " + percorso);
    return;
  }
  ProfiloCorrente = EstraiNomeBase(percorso);
  ElencaProfili();
}

// ---------------------------------------------------------------------------------------------
// Opening

void ApriPersonalizzaAnagrafica(RecArchivio* archivio) {
  if (!archivio) return;
  if (!CaricaArchiviTipo(archivio->TipoArc7)) return;
  // Only the right to view is asked for here; SalvaAttivazione asks for the right to modify when
  // it is needed.
  if (!ControllaAccesso(TrovaModuloAnagrafica(archivio->TipoArc7), false, true)) return;
  TFormArcAtt f;
  f.Archivio = archivio;
  f.Articoli = archivio->DAT.TipoArchArticoliOk || archivio->TipoArc7 == AArticoli78;
  switch (archivio->TipoArc7) {
    case AArticoli78: f.Cornice.PaginaGuida = "archivi2\\attiva_campi_articoli.html"; break;
    case AClienti7: f.Cornice.PaginaGuida = "archivi2\\attiva_campi.html"; break;
    case AFornitori7: f.Cornice.PaginaGuida = "archivi2\\attiva_campi_forn.html"; break;
    default: f.Cornice.PaginaGuida = "archivi2\\attiva_campi_personale.html";
  }
  // Must precede ElencaProfili, which uses it as the file filter.
  f.Estensione = EstensioneProfiloAttivazione(archivio);
  const std::string plurale = TrovaNomeTipo(archivio->TipoArc7);
  f.Label1.Caption = plurale;
  f.Caption = "Personalizzazione Anagrafica " + plurale;
  f.ElencaProfili();
  f.Prepara();
  // Nothing is left to do afterwards: saving happens inside the OK handler, before the window
  // closes.
  f.ShowModal();
}
