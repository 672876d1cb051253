#include "shell/qoDirLav.h"

#include "archive/qoParLin.h"
#include "archive/qoParSys.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qolibPath.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "shell/qoDirLavForm.h"

namespace qoDirLav {
namespace {

using F = TFormDirLav;
constexpr DatiFinestra kFinestra{.Nome = "FormDirLav", .Caption = "Cartella di Lavoro", .Larghezza = 520,
                                 .Altezza = 150, .Bordo = bsDialog, .Posizione = poScreenCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Label1>(nullptr, 12, 12, 496, 13),
    Ctrl<&F::Label2>("Cartella contenente i Dati", 12, 40, 300, 13),
    Ctrl<&F::Edit1>(nullptr, 12, 58, 360, 21),
    Ctrl<&F::JvXPButton1>("Seleziona", 380, 56, 80, 25).Clic<&F::JvXPButton1Click>(),
    Ctrl<&F::JvXPButton5>("Default", 464, 56, 44, 25)
        .Suggerisce("Riporta il percorso di Default")
        .Clic<&F::JvXPButton5Click>(),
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
  Edit1.Text = ScegliCartellaDati(Edit1.Text, "Cartella contenente i Dati");
}

void TFormDirLav::JvXPButton5Click(TObject*) { Edit1.Text = ".Archivi"; }

void TFormDirLav::Button1_siClick(TObject*) {
  Confermato = true;
  ModalResult = mrOk;
}

std::string ScegliCartellaDati(const std::string& attuale, const std::string& titolo) {
  TFolderDialog d;
  d.Title = titolo;
  const std::string inizio = RisolviCartella(attuale.empty() ? CartelleProgramma.CartellaProgramma : attuale);
  d.Directory = DirectoryExists(inizio) ? inizio : CartelleProgramma.CartellaProgramma;
  if (!d.Execute() || d.Directory.empty()) return attuale;
  return IncludeTrailingPathDelimiter(d.Directory);
}

bool ApriCartellaLavoro(const std::string& cartella) {
  TFormDirLav f;
  f.Label1.Caption = "Cartella corrente: " + CartelleProgramma.CartellaProgramma;
  f.Edit1.Text = cartella;
  f.ShowModal();
  if (!f.Confermato) return false;
  const std::string t = f.Edit1.Text;
  ImpostaCartelleLavoro(t, t, t, t);
  SalvaParametriSys();
  return true;
}
