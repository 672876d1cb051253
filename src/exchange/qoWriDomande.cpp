// The additional questions window of the letters.
#include <algorithm>

#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoTabell.h"
#include "common/qoUtilGr.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "exchange/qoWriChiavi.h"
#include "exchange/qoWriChiaviForm.h"
#include "platform/ui/Layout.h"

namespace qoWriDomande {
namespace {
// Prepara takes the difference of the two, 300 - 220 = 80 pixels, as the part of the window
// outside the grid, so they must change together.
constexpr int kAltezza = 300, kAltezzaGriglia = 220;
using F = TFormWriDomande;
constexpr DatiFinestra kFinestra{.Caption = "Richieste aggiuntive per la compilazione dei documenti",
                                 .Larghezza = 560, .Altezza = kAltezza, .Posizione = poScreenCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::StringGrid1>(nullptr, 8, 8, 544, kAltezzaGriglia)
        .Ancora(akLeft | akTop | akRight | akBottom)
        .Con([](TStringGrid& g) {
          g.ColCount = 2;
          // Row 0 holds the headings, so question n sits in row n, the same index as in the merge
          // data.
          g.RowCount = MaxDomande + 1;
          g.FixedCols = 0;
          g.LeftCol = 0;
          g.DefaultRowHeight = 21;  // with its line, the 22 pixels a row the height is reckoned with
          g.Options = g.Options | goEditing;
        }),
    Ctrl<&F::BitBtn_ok>("OK", 118, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::BitBtn_okClick>(),
    Ctrl<&F::BitBtn_svuota>("Svuota", 202, 8, kLarghezzaBottone, kAltezzaBottone)
        .Su<&F::Panel1>()
        .Clic<&F::BitBtn_svuotaClick>(),
    Ctrl<&F::BitBtn_dati>("Dati", 286, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::BitBtn_datiClick>(),
    Ctrl<&F::BitBtn_chiudi>("Chiudi", 370, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1>().Nascosta(),
};
}  // namespace
}  // namespace qoWriDomande

TFormWriDomande::TFormWriDomande() : TForm("TFormWriDomande") {
  Cornice.Collega(*this, Panel1, JvGradient1, {.Ok = &BitBtn_ok, .Annulla = &BitBtn_chiudi});
  DisponiFinestra(*this, qoWriDomande::kFinestra, qoWriDomande::kControlli);
  StringGrid1.OnResize = Evento(this, &TFormWriDomande::StringGrid1Resize);
}

void TFormWriDomande::StringGrid1Resize(TObject*) {
  // At the starting width of 544 this leaves 515 pixels, split into 206 and 309.
  const int w = StringGrid1.Width - 29;
  StringGrid1.ColWidths(0) = w * 40 / 100;
  StringGrid1.ColWidths(1) = w * 60 / 100;
}

void TFormWriDomande::Prepara() {
  ImpostaAspettoGriglia(StringGrid1);
  StringGrid1.Cells(0, 0) = "Richiesta";
  StringGrid1.Cells(1, 0) = "Dato";
  for (int n = 1; n <= MaxDomande; ++n) {
    StringGrid1.Cells(0, n) = SostituisciCarattere(DatiUnione.Domande[static_cast<size_t>(n)], '_', ' ');
    StringGrid1.Cells(1, n) = DatiUnione.Risposte[static_cast<size_t>(n)];
  }
  // This comes to 106 + 22 pixels a question: 172 for three, 546 for all twenty. The count is the
  // highest number in use, so gaps in the numbering keep their rows.
  const int altezza = qoWriDomande::kAltezza + 22 * UltimaDomanda() - qoWriDomande::kAltezzaGriglia + 26;
  // With no question or just one the sum (106 or 128) is raised to 132. The inner max keeps the
  // upper bound from falling below the lower one on a very low screen, which std::clamp does not
  // allow.
  SetClientHeight(std::clamp(altezza, 132, std::max(132, Screen->Height - 60)));
  StringGrid1Resize(this);
  ActiveControl = &StringGrid1;
}

void TFormWriDomande::BitBtn_okClick(TObject*) {
  // Answers reach the merge data only here, so leaving the window any other way keeps the old
  // ones. Rows without a question are copied too.
  for (int n = 1; n <= MaxDomande; ++n) DatiUnione.Risposte[static_cast<size_t>(n)] = StringGrid1.Cells(1, n);
  ModalResult = mrOk;
}

void TFormWriDomande::BitBtn_svuotaClick(TObject*) {
  // Only the cells are emptied; the stored answers stay until "OK".
  for (int n = 1; n < StringGrid1.RowCount; ++n) StringGrid1.Cells(1, n) = "";
}

void TFormWriDomande::BitBtn_datiClick(TObject*) {
  const int r = StringGrid1.Row;
  // The heading row has no question to look up.
  if (r < 1) return;
  const std::string domanda = StringGrid1.Cells(0, r);
  std::string valore = StringGrid1.Cells(1, r);
  // The table is named after the question's text, not its number, so the same question finds the
  // same table wherever it stands.
  ApriTabella("D_" + domanda, PulisciNomeFile(domanda) + ".tab", valore, false, true, true, -1, valore);
  StringGrid1.Cells(1, r) = valore;
}

bool ChiediRisposteDomande() {
  TFormWriDomande f;
  // The constructor puts no text in the grid, so this must come before the window is shown.
  f.Prepara();
  return f.ShowModal() == mrOk;
}
