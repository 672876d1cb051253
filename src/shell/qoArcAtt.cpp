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
#include "common/qoPosaControlli.h"
#include "masterdata/qoRicer.h"
#include "platform/os/QorFile.h"
#include "shell/qoArcAttForm.h"

namespace qoArcAtt {
namespace {

constexpr int kLarghezza = 700;
constexpr int kAltezza = 520;
constexpr int kModificaObbligatorio = 3;

// A type box: shown when the archive has one of the predefined fields `visibile`, ticked when
// field `mostra` is ticked; a click sets the fields `imposta`.
struct CasellaTipo {
  TCheckBox TFormArcAtt::*casella;
  std::initializer_list<int> visibile;
  int mostra;
  std::initializer_list<int> imposta;
  bool soloClienti;  // the clients archive only
};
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

TFormArcAtt::TFormArcAtt() : TForm("TFormArcAtt") {
  Name = "FormArcAtt";
  Caption = "Personalizzazione Anagrafica";
  Position = poScreenCenter;
  SetClientSize(qoArcAtt::kLarghezza, qoArcAtt::kAltezza);
  OnShow = Evento(this, &TFormArcAtt::FormShow);

  PreparaBarraBottoni(Panel1n, JvGradient1);
  PreparaBottone(BitBtn_Ok, "OK", 8, Evento(this, &TFormArcAtt::BitBtn_OkClick));
  BitBtn_Ok.Kind = bkOK;
  PreparaBottone(BitBtn_Annulla, "Annulla", 96, Evento(this, &TFormArcAtt::BitBtn_AnnullaClick));
  BitBtn_Annulla.Kind = bkCancel;
  BitBtn_Annulla.Cancel = true;
  PreparaBottone(BitBtn_Help, "Help", 184, Evento(this, &TFormArcAtt::BitBtn_HelpClick));
  BitBtn_Help.Kind = bkHelp;

  const int alto = qoArcAtt::kAltezza - kAltezzaBarraBottoni;
  GroupBox1.Caption = " Campi anagrafica da attivare ";
  GroupBox1.SetBounds(8, 8, 300, alto - 40);
  CheckListBox1.Align = alClient;
  CheckListBox1.OnClickCheck = Evento(this, &TFormArcAtt::CheckListBox1ClickCheck);
  Label4.SetBounds(12, alto - 26, 296, 13);

  Label1.SetBounds(320, 10, 370, 16);
  Label1.Font.Size = 11;
  Label1.Font.Style = {fsBold};
  GroupBox_Tip.Caption = " Tipologie ";
  GroupBox_Tip.SetBounds(320, 32, 372, 316);
  PageControl1.Align = alClient;
  TabSheet_Pers.Caption = "Personalizzate";

  auto anagrafica = Evento(this, &TFormArcAtt::AnagraficaClick);
  auto attiva = Evento(this, &TFormArcAtt::AttivaClick);
  auto caselle = Evento(this, &TFormArcAtt::CaselleClick);
  auto tutti = Evento(this, &TFormArcAtt::TuttiClick);
  // ---- "Clienti"
  PosaGruppo(RadioGroup_AnaC, " Anagrafica ", {"Minima", "Media", "Tipica", "Completa"}, 8, 8, 166, 104);
  PosaGruppo(RadioGroup_AttC, " Rendi attivi i campi in ... ", {"entrambi", "anagrafica", "ricerca"}, 184, 8, 170, 86);
  Button_TuttiC.SetBounds(184, 102, 170, 25);
  Label_VisC.Caption = "Visualizzare:";
  Label_VisC.SetBounds(8, 124, 150, 13);
  PosaCasella(CheckBox_Fatt, "Dati Fatturato", 16, 142, 330);
  PosaCasella(CheckBox_AnVC, "Dati Analisi Vendite", 16, 162, 330);
  PosaCasella(CheckBox_Dest, "Destinazione merce", 16, 182, 330);
  // ---- "Articoli"
  PosaGruppo(RadioGroup_AnaA, " Anagrafica ", {"Minima", "Media", "Tipica", "Completa"}, 8, 8, 166, 104);
  PosaGruppo(RadioGroup_AttA, " Rendi attivi i campi in ... ", {"entrambi", "anagrafica", "ricerca"}, 184, 8, 170, 86);
  Button_TuttiA.SetBounds(184, 102, 170, 25);
  Label_GestA.Caption = "Gestire:";
  Label_GestA.SetBounds(8, 124, 150, 13);
  PosaCasella(CheckBox_TgCl, "Taglie/Colori", 16, 142, 160);
  PosaCasella(CheckBox_Provv, "Provvigione Agente", 16, 162, 160);
  PosaCasella(CheckBox_QImp, "Quantità Impegnata", 16, 182, 160);
  PosaCasella(CheckBox_AnVA, "Dati Analisi Vendite", 16, 202, 160);
  PosaGruppo(RadioGroup_Prezzi, " N. Prezzi di Vendita da utilizzare ", {"1", "2", "3", "4", "5"}, 8, 228, 346, 44);
  RadioGroup_Prezzi.Columns = 5;
  for (TRadioGroup* g : {&RadioGroup_AnaC, &RadioGroup_AnaA}) g->OnClick = anagrafica;
  for (TRadioGroup* g : {&RadioGroup_AttC, &RadioGroup_AttA}) g->OnClick = attiva;
  for (TButton* b : {&Button_TuttiC, &Button_TuttiA}) {
    b->Caption = "Attiva tutti";
    b->OnClick = tutti;
  }
  for (TCheckBox* c : {&CheckBox_Fatt, &CheckBox_AnVC, &CheckBox_Dest, &CheckBox_TgCl, &CheckBox_Provv, &CheckBox_QImp,
                       &CheckBox_AnVA})
    c->OnClick = caselle;
  RadioGroup_Prezzi.OnClick = caselle;
  // ---- "Personalizzate"
  GroupBox_Prof.Caption = " Elenco profili ";
  GroupBox_Prof.SetBounds(8, 8, 346, 230);
  ListBox1.Align = alClient;
  ListBox1.OnClick = Evento(this, &TFormArcAtt::ListBox1Click);
  Button_Salva.Caption = "Salva con nome";
  Button_Salva.SetBounds(8, 246, 140, 25);
  Button_Salva.OnClick = Evento(this, &TFormArcAtt::Button_SalvaClick);

  Memo1.SetBounds(320, 356, 372, alto - 364);
  Memo1.ReadOnly = true;
  Memo1.Color = clBtnFace;
  Memo1.Lines.Add("I campi disattivati non vengono cancellati: sono solo nascosti nella finestra "
                  "dell'anagrafica e nella ricerca.");
  Memo1.Lines.Add("I campi obbligatori restano sempre attivi nell'anagrafica.");
}

// ---------------------------------------------------------------------------------------------
// The list and the flags

std::string TFormArcAtt::VoceCampo(int n) const {
  const INF_CAMPI& c = Archivio->DatiCampi[static_cast<size_t>(n)];
  return c.MODIF == qoArcAtt::kModificaObbligatorio ? c.NomeCampo + " (obbligatorio)" : c.NomeCampo;
}

TRadioGroup& TFormArcAtt::GruppoAttiva() { return Articoli ? RadioGroup_AttA : RadioGroup_AttC; }

void TFormArcAtt::Prepara() {
  RecArchivio* a = Archivio;
  Aggiornamento = true;
  CheckListBox1.Clear();
  for (int n = 1; n <= a->Arita; ++n) CheckListBox1.Items.Add(VoceCampo(n));
  const std::string plurale = TrovaNomeTipo(a->TipoArc7);
  TabSheet_Cli.Caption = TabSheet_Art.Caption = plurale;
  TabSheet_Art.TabVisible = Articoli;
  TabSheet_Cli.TabVisible = !Articoli;
  PageControl1.ActivePage = Articoli ? &TabSheet_Art : &TabSheet_Cli;
  const int tp = std::clamp(static_cast<int>(a->DAT.TpAttivaCampi), 0, 2);
  RadioGroup_AttC.ItemIndex = tp;
  RadioGroup_AttA.ItemIndex = tp;
  Aggiornamento = false;
  SpuntaDaFlag();
}

void TFormArcAtt::SpuntaDaFlag() {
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
  if (n >= 1 && n <= CheckListBox1.Items.Count()) CheckListBox1.Checked(n - 1) = spunta;
}

bool TFormArcAtt::CampoDefSpuntato(int d) const {
  const int n = TrovaCampoDef(Archivio, d);
  return n >= 1 && n <= CheckListBox1.Items.Count() && CheckListBox1.Checked(n - 1);
}

void TFormArcAtt::AggiornaCaselle() {
  Aggiornamento = true;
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
      c.Checked = visibile && CampoDefSpuntato(t->mostra);
      qualcuna = qualcuna || visibile;
    }
    return qualcuna;
  };
  Label_GestA.Visible = aggiorna(std::begin(qoArcAtt::kCaselleArticoli), std::end(qoArcAtt::kCaselleArticoli));
  Label_VisC.Visible = aggiorna(std::begin(qoArcAtt::kCaselleClienti), std::end(qoArcAtt::kCaselleClienti));
  int prezzi = -1;
  for (int d = 10; d >= 6 && prezzi < 0; --d)
    if (CampoDefSpuntato(d)) prezzi = d - 6;
  RadioGroup_Prezzi.ItemIndex = prezzi;
  Aggiornamento = false;
}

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
  for (int n = 1; n <= a->Arita && n <= CheckListBox1.Items.Count(); ++n)
    CheckListBox1.Checked(n - 1) = livello >= 3 || a->DatiCampi[static_cast<size_t>(n)].MODIF == qoArcAtt::kModificaObbligatorio;
  if (livello >= 0 && livello < 3) {
    auto spunta = [this](std::initializer_list<int> campi) {
      for (int d : campi) SpuntaCampoDef(d, true);
    };
    if (Articoli) {
      spunta({1, 2, 3, 6, 22, 28, 48, 54});
      if (livello >= 1) spunta({5, 12, 15, 16, 17, 18, 19, 31, 36, 52});
      if (livello >= 2) spunta({4, 14, 23, 24, 37});
      const int prezzi = livello == 0 ? 1 : livello == 1 ? 3 : 5;
      for (int k = 1; k <= 4; ++k)
        if (prezzi >= k + 1) SpuntaCampoDef(6 + k, true);
    } else {
      spunta({1, 2, 3, 4, 5, 6, 9, 10});
      if (livello >= 1) spunta({19, 20, 21});
      if (livello >= 2) spunta({7, 8});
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
  const bool cambiato = tp != a->DAT.TpAttivaCampi;
  a->DAT.TpAttivaCampi = tp;
  for (int v = 0; v <= 1; ++v) {
    if ((v == 0 && tp == 2) || (v == 1 && tp == 1)) continue;
    for (int n = 1; n <= a->Arita && n <= CheckListBox1.Items.Count(); ++n) {
      INF_CAMPI& c = a->DatiCampi[static_cast<size_t>(n)];
      const bool attivo = CheckListBox1.Checked(n - 1) || (v == 0 && c.MODIF == qoArcAtt::kModificaObbligatorio);
      c.CampoAttivoOk_0Ana1Ric_Att[v] = attivo;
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
  if (!righe.LoadFromFile(percorso)) return;
  ProfiloCorrente = EstraiNomeBase(percorso);
  Aggiornamento = true;
  for (int r = 0; r + 1 < righe.Count(); r += 2) {
    const std::string voce = righe[r];
    if (TestoVuoto(voce)) continue;
    const int i = CheckListBox1.Items.IndexOf(voce);
    if (i >= 0) CheckListBox1.Checked(i) = TestoSi(righe[r + 1]);
  }
  Aggiornamento = false;
  AggiornaCaselle();
  AggiornaConteggio();
}

bool TFormArcAtt::ScriviProfilo(const std::string& percorso) const {
  TStringList righe;
  for (int i = 0; i < CheckListBox1.Items.Count(); ++i) {
    righe.Add(CheckListBox1.Items[i]);
    righe.Add(CheckListBox1.Checked(i) ? "S" : "N");
  }
  return righe.SaveToFile(percorso);
}

// ---------------------------------------------------------------------------------------------
// Events

void TFormArcAtt::FormShow(TObject*) { ApplicaColoriFinestra(*this, &JvGradient1, &Panel1n); }

void TFormArcAtt::BitBtn_OkClick(TObject*) {
  if (!SalvaAttivazione()) return;
  Confermato = true;
  ModalResult = mrOk;
}

void TFormArcAtt::BitBtn_AnnullaClick(TObject*) { ModalResult = mrCancel; }
void TFormArcAtt::BitBtn_HelpClick(TObject*) { ApriGuida(PaginaGuida); }

void TFormArcAtt::CheckListBox1ClickCheck(TObject*) {
  AggiornaCaselle();
  AggiornaConteggio();
}

void TFormArcAtt::AnagraficaClick(TObject* Sender) {
  if (Aggiornamento) return;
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
  SpuntaDaFlag();
}

void TFormArcAtt::CaselleClick(TObject*) {
  if (!Aggiornamento) ApplicaCaselle();
}

void TFormArcAtt::TuttiClick(TObject*) {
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
  if (!ControllaAccesso(TrovaModuloAnagrafica(archivio->TipoArc7), false, true)) return;
  TFormArcAtt f;
  f.Archivio = archivio;
  f.Articoli = archivio->DAT.TipoArchArticoliOk || archivio->TipoArc7 == AArticoli78;
  switch (archivio->TipoArc7) {
    case AArticoli78: f.PaginaGuida = "archivi2\\attiva_campi_articoli.html"; break;
    case AClienti7: f.PaginaGuida = "archivi2\\attiva_campi.html"; break;
    case AFornitori7: f.PaginaGuida = "archivi2\\attiva_campi_forn.html"; break;
    default: f.PaginaGuida = "archivi2\\attiva_campi_personale.html";
  }
  f.Estensione = EstensioneProfiloAttivazione(archivio);
  const std::string plurale = TrovaNomeTipo(archivio->TipoArc7);
  f.Label1.Caption = plurale;
  f.Caption = "Personalizzazione Anagrafica " + plurale;
  f.ElencaProfili();
  f.Prepara();
  f.ShowModal();
}
