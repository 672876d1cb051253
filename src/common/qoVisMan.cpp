/*
 * Runs the rich-text window as one modal call: MostraTestoRtf clears the shared save flag, builds
 * a TFormVisMan, loads the file into its editor, sets which buttons are visible and waits in
 * ShowModal. The save handler writes the editor back to FileRtf and raises the flag, which the
 * caller can read once the call returns. Zoom and print are free functions on a TRichEdit because
 * the information window in qoVisMes.cpp drives its own editor through them too.
 */
#include "common/qoVisMan.h"

#include <exception>

#include "common/qoCartProg.h"
#include "platform/ui/Layout.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoUtilGr.h"
#include "common/qoVisAgg.h"
#include "common/qoVisManForm.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"

void IngrandisciTesto(TRichEdit& editor) { editor.Zoom = editor.Zoom + 20; }

void RiduciTesto(TRichEdit& editor) {
  // From 100 the steps go 80, 60, 40 and then stop, since 40 is no longer above the limit; the
  // guard keeps repeated clicks from driving the zoom down to zero.
  if (editor.Zoom > 40) editor.Zoom = editor.Zoom - 20;
}

void StampaTestoRtf(TRichEdit& editor, const std::string& titolo) {
  TPrintDialog dialogo;
  if (!dialogo.Execute()) return;
  try {
    editor.Print(titolo);
  } catch (const std::exception& e) {
    MostraErrore(e.what());
  }
}

std::string PercorsoManualeRtf() {
  return PercorsoProgramma(Prodotto.ProdottoPrincipale ? "Manuale.rtf" : "ManualeT.rtf");
}

namespace qoVisMan {
namespace {

using F = TFormVisMan;
constexpr int kBottone = kLarghezzaBottone, kH = kAltezzaBottone;
constexpr DatiFinestra kFinestra{.Nome = "FormVisMan", .Caption = "Manuale programma", .Larghezza = 640,
                                 .Altezza = 480, .Posizione = poMainFormCenter};
// "Chiudi" starts at 640 - kBottone - 8, which leaves 8 pixels to the right edge, so this 640 has
// to follow Larghezza in kFinestra.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::BitBtn2>("Stampa", 8, 8, kBottone, kH).Su<&F::Panel1>().Clic<&F::BitBtn2Click>(),
    Ctrl<&F::BitBtn3>(" Word", 95, 8, kBottone, kH)
        .Su<&F::Panel1>()
        .Suggerisce("Apre il manuale del programma con il programma di videoscrittura")
        .Clic<&F::BitBtn3Click>(),
    Ctrl<&F::Button_Ridc>("-", 188, 8, 30, kH).Su<&F::Panel1>().Suggerisce("Zoom -").Clic<&F::Button_RidcClick>(),
    Ctrl<&F::Button_Ingr>("+", 222, 8, 30, kH).Su<&F::Panel1>().Suggerisce("Zoom +").Clic<&F::Button_IngrClick>(),
    Ctrl<&F::Button_sav>("Salva", 264, 8, kBottone, kH)
        .Su<&F::Panel1>()
        .Suggerisce("Salva eventuali variazioni effettuate")
        .Clic<&F::Button_savClick>(),
    Ctrl<&F::BitBtn1>("Chiudi", 640 - kBottone - 8, 8, kBottone, kH)
        .Su<&F::Panel1>()
        .Ancora(akRight | akBottom)
        .Con([](TBitBtn& b) { b.Kind = bkClose; }),
    Ctrl<&F::NuovoRichEdit>().Allinea(alClient).Con([](TRichEdit& e) {
      e.ScrollBars = ssVertical;
      e.Font.Name = "Arial";
      e.Font.Size = 10;
    }),
};

}  // namespace
}  // namespace qoVisMan

TFormVisMan::TFormVisMan() : TForm("TFormVisMan") {
  Cornice.Collega(*this, Panel1, JvGradient1, {.Annulla = &BitBtn1});
  DisponiFinestra(*this, qoVisMan::kFinestra, qoVisMan::kControlli);
  // A successful load replaces this line; with a missing file it is what the window shows.
  // Modified is cleared afterwards so that the placeholder does not count as a change by the user.
  NuovoRichEdit.Lines.Add("Manuale Programma non trovato.");
  NuovoRichEdit.Modified = false;
}

void TFormVisMan::BitBtn2Click(TObject*) { StampaTestoRtf(NuovoRichEdit, Caption); }

void TFormVisMan::BitBtn3Click(TObject*) {
  // The desktop's word processor takes the manual; when it cannot, the window stays with the
  // manual in it.
  const std::string manuale = PercorsoManualeRtf();
  // Closing with mrCancel leaves TestoRtfSalvato false, so the caller sees no save.
  if (ApriConDesktop(manuale, {.Cosa = "il manuale",
                               .Programma = "un programma di videoscrittura",
                               .Rifiuto = "il programma di videoscrittura non l'ha aperto",
                               .Dove = "\nIl file è:\n" + manuale}))
    ModalResult = mrCancel;
}

void TFormVisMan::Button_RidcClick(TObject*) { RiduciTesto(NuovoRichEdit); }
void TFormVisMan::Button_IngrClick(TObject*) { IngrandisciTesto(NuovoRichEdit); }

void TFormVisMan::Button_savClick(TObject*) {
  // A text that could not be written is said so and the window stays, with the changes in it.
  try {
    NuovoRichEdit.SaveToFile(FileRtf);
  } catch (const std::exception& e) {
    MostraErrore(e.what());
    return;
  }
  // Reached only when SaveToFile did not throw, so the flag never announces a text that was not
  // written.
  Visualizzatori.TestoRtfSalvato = true;
  ModalResult = mrOk;
}


void MostraTestoRtf(const std::string& caption, const std::string& percorso, bool conStampa, bool conWord,
                    bool modificabile) {
  // The flag is global and outlives the window; clearing it first keeps a save made in an earlier
  // call from being taken for one made in this call.
  Visualizzatori.TestoRtfSalvato = false;
  TFormVisMan f;
  f.FileRtf = percorso;
  if (TestoNonVuoto(caption)) f.Caption = caption;
  if (FileExists(percorso)) {
    try {
      f.NuovoRichEdit.LoadFromFile(percorso);
    } catch (const std::exception& e) {
      MostraErrore(e.what());
    }
  } else {
    MostraErrore(percorso + " non trovato");
  }
  f.BitBtn2.Visible = conStampa;
  f.BitBtn3.Visible = conWord;
  f.Button_sav.Visible = modificabile;
  // The same parameter drives ReadOnly and the save button, so an editor that accepts changes also
  // offers a way to keep them.
  f.NuovoRichEdit.ReadOnly = !modificabile;
  f.ActiveControl = &f.NuovoRichEdit;
  f.ShowModal();
}

void MostraNotaAiuto() {
  if (NotaAiuto.FileNotaAiuto.empty()) return;
  MostraTestoRtf("Help", NotaAiuto.FileNotaAiuto, true, false, true);
}
