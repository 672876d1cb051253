/*
 * Asks for the data folder and the network use of this station, then puts the answers into force.
 * ApriCartellaLavoro fills the form, shows it and goes on only if Button1_siClick has accepted the
 * input. It then sets the folders, writes the network settings if they changed, updates Rete and
 * saves the system parameters. ScegliCartellaDati is the folder picker behind the form's button
 * and can also be called alone.
 */
#include "shell/qoDirLav.h"

#include <algorithm>
#include <string>

#include "archive/qoParLin.h"
#include "archive/qoParSys.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoDomand.h"
#include "common/qolibPath.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "shell/qoDirLavForm.h"
#include "shell/qoinizia.h"

namespace qoDirLav {
namespace {

using F = TFormDirLav;
constexpr const char* kNotaRete =
    "Se più postazioni usano la stessa cartella dei dati, ognuna deve avere l'uso in rete attivo e un codice "
    "diverso: senza, le postazioni non si accorgono del lavoro delle altre e possono annullarne le registrazioni.";
constexpr DatiFinestra kFinestra{.Nome = "FormDirLav", .Caption = "Cartella di Lavoro", .Larghezza = 520,
                                 .Altezza = 232, .Bordo = bsDialog, .Posizione = poScreenCenter};
// The numbers are left, top, width and height. The folder edit starts at 12 and is 360 wide, so it
// ends at 372, 8 short of "Seleziona" at 380.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Label1>(nullptr, 12, 12, 496, 13),
    Ctrl<&F::Label2>("Cartella contenente i Dati", 12, 40, 300, 13),
    Ctrl<&F::Edit1>(nullptr, 12, 58, 360, 21),
    Ctrl<&F::JvXPButton1>("Seleziona", 380, 56, 80, 25).Clic<&F::JvXPButton1Click>(),
    Ctrl<&F::JvXPButton5>("Default", 464, 56, 44, 25)
        .Suggerisce("Riporta il percorso di Default")
        .Clic<&F::JvXPButton5Click>(),
    Ctrl<&F::CheckBox_Rete>("Uso in rete: più postazioni lavorano su questa cartella dei dati", 12, 92, 496, 17)
        .Clic<&F::CheckBox_ReteClick>(),
    Ctrl<&F::Label_Postazioni>("Numero postazioni", 30, 118, 110, 13),
    Ctrl<&F::SpinEdit_Postazioni>(nullptr, 144, 114, 50, 21).Con([](TSpinEdit& s) {
      // 1 must stay allowed, because it is the count recorded when network use is off.
      s.MinValue = 1;
      s.MaxValue = 10;
    }),
    Ctrl<&F::Label_Codice>("Codice di questa postazione", 220, 118, 170, 13),
    Ctrl<&F::SpinEdit_Codice>(nullptr, 394, 114, 50, 21).Con([](TSpinEdit& s) {
      // The same limits are repeated in the clamp of ApriCartellaLavoro; change both together.
      s.MinValue = 1;
      s.MaxValue = 10;
    }),
    Ctrl<&F::Label_NotaRete>(kNotaRete, 12, 144, 496, 40).Con([](TLabel& l) { l.WordWrap = true; }),
    Ctrl<&F::Button1_si>("OK", 340, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::Button1_siClick>(),
    Ctrl<&F::Button4_annulla>("&Annulla", 428, 8, kLarghezzaBottone, kAltezzaBottone),
};

}  // namespace
}  // namespace qoDirLav

TFormDirLav::TFormDirLav() : TForm("TFormDirLav") {
  Cornice.Collega(*this, Panel1, JvGradient1, {.Ok = &Button1_si, .Annulla = &Button4_annulla});
  DisponiFinestra(*this, qoDirLav::kFinestra, qoDirLav::kControlli);
  Label2.FocusControl = &Edit1;
}

void TFormDirLav::JvXPButton1Click(TObject*) {
  // A cancelled choice returns the text passed in, so the edit stays as it was.
  Edit1.Text = ScegliCartellaDati(Edit1.Text, "Cartella contenente i Dati");
}

void TFormDirLav::JvXPButton5Click(TObject*) { Edit1.Text = ".Archivi"; }

void TFormDirLav::CheckBox_ReteClick(TObject*) {
  const bool rete = CheckBox_Rete.Checked;
  Label_Postazioni.Enabled = SpinEdit_Postazioni.Enabled = Label_Codice.Enabled = SpinEdit_Codice.Enabled = rete;
  // Network use means at least two stations.
  if (rete && SpinEdit_Postazioni.Value() < 2) SpinEdit_Postazioni.Value = 2;
}

void TFormDirLav::Button1_siClick(TObject*) {
  // Checked only for network use: code 4 with 3 stations is refused, 3 with 3 accepted. Returning
  // without a ModalResult keeps the window open for correction.
  if (CheckBox_Rete.Checked && SpinEdit_Codice.Value() > SpinEdit_Postazioni.Value()) {
    MostraErrore("Il codice di questa postazione (" + std::to_string(SpinEdit_Codice.Value()) +
                 ") supera il numero delle postazioni (" + std::to_string(SpinEdit_Postazioni.Value()) + ")");
    return;
  }
  Confermato = true;
  ModalResult = mrOk;
}

std::string ScegliCartellaDati(const std::string& attuale, const std::string& titolo) {
  TFolderDialog d;
  d.Title = titolo;
  const std::string inizio = RisolviCartella(attuale.empty() ? CartelleProgramma.CartellaProgramma : attuale);
  // A folder that no longer exists would give the dialog no valid start, so it opens on the
  // program folder.
  d.Directory = DirectoryExists(inizio) ? inizio : CartelleProgramma.CartellaProgramma;
  if (!d.Execute() || d.Directory.empty()) return attuale;
  return IncludeTrailingPathDelimiter(d.Directory);
}

bool ApriCartellaLavoro(const std::string& cartella) {
  TFormDirLav f;
  f.Label1.Caption = "Cartella corrente: " + CartelleProgramma.CartellaProgramma;
  f.Edit1.Text = cartella;
  TImpostazioniRete rete;
  // If the settings can't be read, the values in memory fill the form and become the basis for
  // detecting a change.
  if (!LeggiImpostazioniRete(rete)) rete = {Rete.MultiUtenteOk, Rete.NumeroPostazioni};
  f.SpinEdit_Postazioni.Value = rete.Postazioni;
  f.SpinEdit_Codice.Value = std::clamp(Rete.NumPostazione, 1, 10);
  f.CheckBox_Rete.Checked = rete.Rete;
  // Called directly to set the enabled state at opening. It may also raise a count of 1 to 2,
  // which then counts as a change and is written.
  f.CheckBox_ReteClick(&f.CheckBox_Rete);
  f.ShowModal();
  if (!f.Confermato) return false;
  const std::string t = f.Edit1.Text;
  ImpostaCartelleLavoro(t, t, t, t);
  // The start goes on with what was chosen: nothing of the data folder has been read or locked yet.
  const TImpostazioniRete scelta{f.CheckBox_Rete.Checked, f.CheckBox_Rete.Checked ? f.SpinEdit_Postazioni.Value() : 1};
  // With network use off before and after, a differing count is ignored: 3 stations becoming 1
  // causes no write. A failed write is reported, but the choice still holds for this run.
  if (scelta.Rete != rete.Rete || (scelta.Rete && scelta.Postazioni != rete.Postazioni)) {
    if (!SalvaImpostazioniRete(scelta))
      MostraErrore("Impossibile scrivere le impostazioni di rete nel file " + PercorsoImpostazioniRete());
  }
  Rete.MultiUtenteOk = scelta.Rete;
  Rete.NumeroPostazioni = scelta.Postazioni;
  if (scelta.Rete) Rete.NumPostazione = f.SpinEdit_Codice.Value();
  // Must follow the assignments above, since it combines the new network flag with the new code.
  Rete.PrimaPostazioneOk = Rete.MultiUtenteOk && Rete.NumPostazione == 1;
  SalvaParametriSys();
  return true;
}
