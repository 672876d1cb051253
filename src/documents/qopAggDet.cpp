/*
 * Shows a list of entries with check boxes and hands the ticks back as a text with one letter per
 * entry. ScegliDatiDaAggiornare creates the window, fills and ticks the list, runs it modally and
 * reads the answer from the controls once ShowModal has returned. The button handlers never touch
 * the caller's text: they only change the ticks, or set AggiornaPremuto and close. The window is a
 * local object, so nothing is remembered between two calls except what the caller keeps in scelta.
 */
#include "documents/qopAggDet.h"

#include "common/qoDomandBarra.h"
#include "common/qolibTxt.h"
#include "documents/qopAggDetForm.h"
#include "platform/ui/Layout.h"

namespace qopAggDet {
namespace {

using F = TFormpAggDet;
constexpr DatiFinestra kFinestra{.Caption = "Aggiorna Dettaglio", .Larghezza = 340, .Altezza = 372,
                                 .Bordo = bsDialog, .Icone = biSystemMenu, .Posizione = poScreenCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Label1>("Consente di aggiornare i campi delle righe dettaglio ", 12, 10, 316, 13),
    Ctrl<&F::Label2>("con i dati letti dall’anagrafica Articoli", 12, 26, 316, 13),
    Ctrl<&F::GroupBox1>(" Selezionare i campi che si vuole aggiornare ", 12, 48, 316, 232),
    Ctrl<&F::CheckListBox1>().Allinea(alClient),
    Ctrl<&F::ButtonSelTutti>("Seleziona tutti", 12, 290, 150, 25).Clic<&F::ButtonSelTuttiClick>(),
    Ctrl<&F::ButtonDeselTutti>("Deseleziona tutti", 178, 290, 150, 25).Clic<&F::ButtonDeselTuttiClick>(),
    Ctrl<&F::ButtonAggiorna>("Aggiorna", 70, 8, kLarghezzaBottone, kAltezzaBottone)
        .Su<&F::Panel1n>()
        .Clic<&F::ButtonAggiornaClick>(),
    Ctrl<&F::ButtonAnnulla>("Annulla", 190, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1n>(),
};

}  // namespace
}  // namespace qopAggDet

TFormpAggDet::TFormpAggDet() : TForm("TFormpAggDet") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Ok = &ButtonAggiorna, .Annulla = &ButtonAnnulla});
  DisponiFinestra(*this, qopAggDet::kFinestra, qopAggDet::kControlli);
}

void TFormpAggDet::ButtonSelTuttiClick(TObject*) {
  for (int i = 0; i < CheckListBox1.Items.Count(); ++i) CheckListBox1.Checked(i) = true;
}

void TFormpAggDet::ButtonDeselTuttiClick(TObject*) {
  for (int i = 0; i < CheckListBox1.Items.Count(); ++i) CheckListBox1.Checked(i) = false;
}

// ScegliDatiDaAggiornare decides by the flag; ModalResult only ends ShowModal.
void TFormpAggDet::ButtonAggiornaClick(TObject*) {
  AggiornaPremuto = true;
  ModalResult = mrOk;
}

bool ScegliDatiDaAggiornare(const std::string& voci, std::string& scelta) {
  TFormpAggDet f;
  std::string resto = voci;
  // The body runs before the test, so an empty voci still adds its one entry. EstraiCampo has to
  // shorten resto at each pass for the loop to end.
  do {
    f.CheckListBox1.Items.Add(EstraiCampo(resto));
  } while (!resto.empty());
  for (int i = 0; i < f.CheckListBox1.Items.Count(); ++i) {
    // A choice shorter than the list (an empty one too) ticks the entries it does not reach.
    const size_t n = static_cast<size_t>(i);
    f.CheckListBox1.Checked(i) = n >= scelta.size() || scelta[n] == 'S';
  }
  f.ShowModal();
  if (!f.AggiornaPremuto) return false;
  std::string nuova;
  // Letters follow the list order, so a stored scelta fits only a voci with the same order.
  for (int i = 0; i < f.CheckListBox1.Items.Count(); ++i) nuova += ConvertiSiNo(f.CheckListBox1.Checked(i));
  scelta = nuova;
  return true;
}
