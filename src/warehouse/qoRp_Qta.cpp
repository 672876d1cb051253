/*
 * Keeps the quantity texts of one item in the shared RiepilogoQuantita and shows them in two ways.
 * LeggiRiepilogoQuantita must run first for the wanted item; FormattaQtaDisponibile and
 * MostraQtaDisponibile take no item and show whatever was read last. The values are handled as
 * texts throughout, with no arithmetic on them.
 */
#include "warehouse/qoRp_Qta.h"

#include "archive/qoglArch.h"
#include "common/qoCalcol.h"
#include "common/qoServizi.h"
#include "common/qolibTxt.h"
#include "platform/gfx/GfxTypes.h"
#include "platform/ui/Layout.h"
#include "warehouse/qoDisLav.h"
#include "warehouse/qoRp_QtaForm.h"

RecRiepilogoQuantita RiepilogoQuantita;
void AzzeraStatoRiepilogoQuantita() { RiepilogoQuantita = RecRiepilogoQuantita{}; }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoRiepilogoQuantita);

void LeggiRiepilogoQuantita(const ELEM* articolo) {
  RecRiepilogoQuantita& r = RiepilogoQuantita;
  r.Attuale = TestoCampoArticolo(articolo, 22);
  r.InArrivo = TestoCampoArticolo(articolo, 49);
  r.Impegnata = TestoCampoArticolo(articolo, 47);
  r.Disponibile = TestoCampoArticolo(articolo, 68);
  r.Descrizione = TestoCampoArticolo(articolo, 3);
}

// Arrivals "10", committed "4" and available "26" give " (+10-4=26)". The current quantity, 20
// here, is not in the text, so the figures shown do not add up by themselves. An empty arrival or
// committed text still gets its sign.
std::string FormattaQtaDisponibile() {
  const RecRiepilogoQuantita& r = RiepilogoQuantita;
  if (r.Disponibile.empty()) return "";
  const auto segno = [](const std::string& s, const char* s0) { return !s.empty() && s[0] == '-' ? "" : s0; };
  return " (" + std::string(segno(r.InArrivo, "+")) + r.InArrivo + segno(r.Impegnata, "-") + r.Impegnata + "=" +
         r.Disponibile + ")";
}

namespace qoRp_Qta {

using F = TFormRp_Qta;
constexpr DatiFinestra kFinestra{.Caption = "Riepilogo Quantità", .Larghezza = 360, .Altezza = 190,
                                 .Bordo = bsDialog, .Icone = biSystemMenu, .Posizione = poMainFormCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Label_art>(nullptr, 12, 10, 336, 16),
    Ctrl<&F::Label1>(nullptr, 12, 36, 200, 16),
    Ctrl<&F::Label1v>(nullptr, 220, 36, 128, 16),
    Ctrl<&F::Label2>(nullptr, 12, 60, 200, 16),
    Ctrl<&F::Label2v>(nullptr, 220, 60, 128, 16),
    Ctrl<&F::Label3>(nullptr, 12, 84, 200, 16),
    Ctrl<&F::Label3v>(nullptr, 220, 84, 128, 16),
    Ctrl<&F::Label4>(nullptr, 12, 108, 200, 16),
    Ctrl<&F::Label4v>(nullptr, 220, 108, 128, 16),
    Ctrl<&F::Panel1n>().Allinea(alBottom, 41),
    Ctrl<&F::Button_calc>("Calc", 12, 8, 80, 25).Su<&F::Panel1n>().Clic<&F::Button_calcClick>(),
    Ctrl<&F::Button_chiudi>("Chiudi", 268, 8, 80, 25).Su<&F::Panel1n>().Clic<&F::Button_chiudiClick>(),
};

// A darker shade of a colour, for the name beside its value.
TColor Scura(TColor c) {
  // Takes two thirds of each of the three colour bytes, in whole numbers: 255 becomes 170 and 128
  // becomes 85. Bits above the third byte are dropped.
  const auto r = (c & 0xFF) * 2 / 3, g = ((c >> 8) & 0xFF) * 2 / 3, b = ((c >> 16) & 0xFF) * 2 / 3;
  return static_cast<TColor>(r | (g << 8) | (b << 16));
}

}  // namespace qoRp_Qta

TFormRp_Qta::TFormRp_Qta() : TForm("TFormRp_Qta") { DisponiFinestra(*this, qoRp_Qta::kFinestra, qoRp_Qta::kControlli); }

void TFormRp_Qta::Button_calcClick(TObject*) { MostraCalcolatrice("", false); }
// Setting ModalResult is what ends ShowModal.
void TFormRp_Qta::Button_chiudiClick(TObject*) { ModalResult = mrCancel; }

void MostraQtaDisponibile() {
  const RecRiepilogoQuantita& r = RiepilogoQuantita;
  TFormRp_Qta f;
  f.Label_art.Caption = "Articolo: " + r.Descrizione;
  // Holds references to the labels and to the shared texts, so it must not outlive the window.
  struct Coppia {
    TLabel& nome;
    TLabel& valore;
    int campo;
    const std::string& testo;
    TColor colore;
  };
  const Coppia coppie[] = {
      {f.Label1, f.Label1v, 22, r.Attuale, clNavy},
      {f.Label2, f.Label2v, 47, r.Impegnata, clMaroon},
      {f.Label3, f.Label3v, 49, r.InArrivo, clBlue},
      {f.Label4, f.Label4v, 68, r.Disponibile, clRed},
  };
  for (const Coppia& c : coppie) {
    // Without the archive the names stay blank, but the values read earlier are still shown.
    c.nome.Caption = ArchArticoli ? LeggiNomeCampoDef(ArchArticoli, c.campo) : "";
    c.valore.Caption = c.testo;
    c.valore.Font.Color = c.colore;
    c.nome.Font.Color = qoRp_Qta::Scura(c.colore);
  }
  f.ShowModal();
}
