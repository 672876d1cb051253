/*
 * Runs the modal window in which a supplier's posting rows are edited. ImpostaPnotaFornitore loads
 * the coded text into the posting frame, shows the window and asks the frame for the new text. The
 * caller's string is replaced only when SalvaClick has set Salvato. The active account is saved
 * before the frame starts and put back after it has finished, so the window leaves it as it was.
 */
#include "cashjournal/qoRegPno.h"

#include <memory>

#include "archive/qoParUltContab.h"
#include "archive/qoglArch.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qoRegPnoForm.h"
#include "common/qoDomandBarra.h"
#include "common/qoServizi.h"
#include "common/qolibTxt.h"
#include "masterdata/qoArModR.h"
#include "platform/ui/Layout.h"

namespace qoRegPno {
namespace {

// The frame's "Modifica" as the user left it, for the next opening of the run.
bool ModificaRicordata = false;

void AzzeraStatoRegPno() { ModificaRicordata = false; }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoRegPno);

using F = TFormRegPnot;
constexpr DatiFinestra kFinestra{.Caption = "Registrazione di prima nota associate al fornitore", .Larghezza = 588,
                                 .Altezza = 290, .Bordo = bsDialog, .Icone = biSystemMenu,
                                 .Posizione = poMainFormCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Label_Fornitore>(" Fornitore: ", 8, 8, 568, 13).Nascosta(),
    Ctrl<&F::FrameDatPnco1>(nullptr, 8, 26, 572, 196),
    Ctrl<&F::BitBtn_Salva>("&Salva", 180, 8, kLarghezzaBottone, kAltezzaBottone)
        .Su<&F::Panel1n>()
        .Clic<&F::SalvaClick>(),
    Ctrl<&F::BitBtn_Annulla>("&Annulla", 300, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1n>(),
    Ctrl<&F::BitBtn_Help>("&Help", 420, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1n>().Nascosta(),
};

}  // namespace
}  // namespace qoRegPno

TFormRegPnot::TFormRegPnot() : TForm("TFormRegPnot") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Ok = &BitBtn_Salva, .Annulla = &BitBtn_Annulla, .Aiuto = &BitBtn_Help});
  DisponiFinestra(*this, qoRegPno::kFinestra, qoRegPno::kControlli);
}

void TFormRegPnot::SalvaClick(TObject*) {
  // ImpostaPnotaFornitore tests this flag after ShowModal, not ModalResult.
  Salvato = true;
  ModalResult = mrOk;
}

bool ImpostaPnotaFornitore(RecArchivio* archivio, std::string& righe, const std::string& nome) {
  // The null test must come first, since the second test reads the archive. On false no window is
  // created and righe keeps its text.
  if (!archivio || !ControllaNumCampo(archivio->DAT.iNcRegPnot, archivio->Arita)) return false;
  auto f = std::make_unique<TFormRegPnot>();
  TSaveContoAttivo conto;
  SalvaContoAttivo(conto);
  if (!TestoVuoto(nome)) {
    f->Label_Fornitore.Caption = " Fornitore: " + nome;
    f->Label_Fornitore.Visible = true;
  }
  TFrameDatPnco& frame = f->FrameDatPnco1;
  frame.InizioFrameDatPnco(righe, UltConti.RegPnotaDefault, true, false);
  // A supplier's rows post its purchases; the payment is posted when it is made.
  frame.CheckBoxD.Checked = false;
  frame.CheckBoxD.Visible = false;
  frame.CheckBox1.Checked = qoRegPno::ModificaRicordata;
  frame.ModificaClick(f.get());
  frame.AbilitaCompPnota();
  f->ShowModal();
  // Read before Salvato is tested, so the state is remembered after "Annulla" too.
  qoRegPno::ModificaRicordata = frame.CheckBox1.Checked;
  // The frame is closed on both outcomes and before the active account is restored; after
  // "Annulla" the text it returns is dropped.
  const std::string nuove = frame.FineFrameDatPnco(UltConti.RegPnotaDefault);
  RipristinaContoAttivo(conto);
  if (f->Salvato) righe = nuove;
  return f->Salvato;
}

void RegistraServiziPnotaFornitore() { ::ImpostaPnotaFornitoreCampo = ImpostaPnotaFornitore; }
