/*
 * Shows a text file in a modal window, with printing and editing where the caller asks for them.
 * MostraFileTesto loads the lines into the memo, sets buttons, font and scroll bars, and after
 * ShowModal writes the text back if it was editable and confirmed. The confirmation travels
 * through the shared Visualizzatori.TestoAggOk, set by the OK button. MostraStorico uses the same
 * window for reading and printing alone.
 */
#include "common/qoVisAgg.h"
#include "common/qoServizi.h"

#include <exception>

#include "platform/ui/Layout.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qoVisAggForm.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/gfx/Printers.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"

RecVisualizzatori Visualizzatori;

void AzzeraVisualizzatori() { Visualizzatori = {}; }
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraVisualizzatori);

// False stands both for a cancelled dialog and for a failed print; only the failure shows a
// message.
bool StampaRigheTesto(const TStringList& righe, const TFont& font, const std::string& titolo) {
  TPrintDialog dialogo;
  if (!dialogo.Execute()) return false;
  Screen->SetCursor(crHourGlass);
  bool ok = true;
  // Errors of the printer arrive as exceptions. stampa lives inside the block, so it is already
  // destroyed when the message appears.
  try {
    TPrinterText stampa;
    stampa.Font = font;
    stampa.Open(titolo);
    for (int i = 0; i < righe.Count(); ++i) stampa.WriteLine(righe[i]);
    stampa.Close();
  } catch (const std::exception& e) {
    ok = false;
    // The hourglass goes before the message box, which waits for the user; the reset after the
    // block serves the normal path.
    Screen->SetCursor(crDefault);
    MostraErrore(e.what());
  }
  Screen->SetCursor(crDefault);
  return ok;
}

namespace qoVisAgg {
namespace {

using F = TFormAgg;
constexpr DatiFinestra kFinestra{.Nome = "FormAgg", .Caption = "Aggiornamenti", .Larghezza = 640, .Altezza = 460,
                                 .Icone = biSystemMenu | biMaximize, .Posizione = poMainFormCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::BitBtn2>("OK", 8, 8, kLarghezzaBottone, kAltezzaBottone)
        .Su<&F::Panel1>()
        .Con([](TBitBtn& b) { b.Kind = bkOK; })
        .Clic<&F::BitBtn2Click>(),
    Ctrl<&F::BitBtn4>("Stampa", 8 + kLarghezzaBottone + 8, 8, kLarghezzaBottone, kAltezzaBottone)
        .Su<&F::Panel1>()
        .Clic<&F::BitBtn4Click>(),
    Ctrl<&F::BitBtn1>("Chiudi", 640 - kLarghezzaBottone - 8, 8, kLarghezzaBottone, kAltezzaBottone)
        .Su<&F::Panel1>()
        .Ancora(akRight | akBottom)
        .Con([](TBitBtn& b) { b.Kind = bkClose; }),
    Ctrl<&F::Memo1>().Allinea(alClient).Con([](TMemo& m) {
      // A fixed-width font is the starting state; MostraFileTesto replaces it when fontFisso is
      // false.
      m.Font.Name = "Courier New";
      m.Font.Size = 10;
      m.ParentFont = false;
      m.ScrollBars = ssVertical;
      m.WordWrap = true;
    }),
};

}  // namespace
}  // namespace qoVisAgg

TFormAgg::TFormAgg() : TForm("TFormAgg") {
  Cornice.Collega(*this, Panel1, JvGradient1, {.Annulla = &BitBtn1});
  DisponiFinestra(*this, qoVisAgg::kFinestra, qoVisAgg::kControlli);
}

void TFormAgg::BitBtn2Click(TObject*) {
  // MostraFileTesto reads this flag, not the result of ShowModal, to decide whether to write the
  // file.
  Visualizzatori.TestoAggOk = true;
  ModalResult = mrOk;
}

void TFormAgg::BitBtn4Click(TObject*) {
  // Works on a copy, so the print size does not alter the memo on screen.
  TFont f = Memo1.EffectiveFont();
  f.Size = DimensioneCarattereTesto;
  StampaRigheTesto(Memo1.Lines, f, Caption);
}

void MostraFileTesto(const std::string& caption, const std::string& percorso, bool modificabile, bool conStampa,
                     bool fontFisso, bool dueBarre) {
  TFormAgg f;
  // Cleared before the window opens, or an OK given in an earlier window would count for this one.
  Visualizzatori.TestoAggOk = false;
  f.Caption = caption;
  f.Memo1.Clear();
  TQorTextFile file;
  if (file.OpenRead(percorso)) {
    std::string riga;
    while (file.ReadLine(riga)) f.Memo1.Lines.Add(riga);
    file.Close();
  } else {
    // A file that cannot be opened leaves the caption as the only line, so the window is not
    // blank.
    f.Memo1.Lines.Add(caption);
  }
  if (!fontFisso) {
    f.Memo1.Font = f.BitBtn1.EffectiveFont();
  }
  f.BitBtn2.Visible = modificabile;
  f.BitBtn4.Visible = conStampa;
  if (dueBarre) {
    // Long lines need the horizontal bar only when they are not wrapped, so the two settings
    // change together.
    f.Memo1.ScrollBars = ssBoth;
    f.Memo1.WordWrap = false;
  }
  f.Memo1.ReadOnly = !modificabile;
  f.ActiveControl = &f.Memo1;
  f.ShowModal();
  if (!modificabile || !Visualizzatori.TestoAggOk) return;
  // Written aside: a file that cannot be rewritten keeps its old text.
  TQorTextFile out;
  // If the new copy cannot be created, the edit is dropped without a message.
  if (!out.CreateAside(percorso)) return;
  bool ok = true;
  // The first failed write ends the loop and skips Commit, so a partial text does not replace the
  // old one; Close runs either way. TogliDoppiSpazi is applied to each line, so what is saved can
  // differ from what was typed.
  for (int i = 0; i < f.Memo1.Lines.Count() && ok; ++i) ok = out.WriteLine(TogliDoppiSpazi(f.Memo1.Lines[i]));
  if (ok) out.Commit();
  out.Close();
}

void MostraStorico(const std::string& titolo, const std::string& nomeFile) {
  // A blank name opens no window. Otherwise the file is read-only, can be printed, takes the
  // button's font and has both scroll bars.
  if (TestoVuoto(nomeFile)) return;
  MostraFileTesto("Storico \"" + TogliAmpersand(titolo) + "\"", UnisciPercorso(Cartelle.CartellaArchivi, nomeFile),
                  false, true, false, true);
}
