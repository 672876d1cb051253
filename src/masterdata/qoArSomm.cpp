/*
 * Shows the figures of one grid column in a small modal window. MostraCalcoloColonna builds the
 * form on the stack, sets its title, has Imposta turn the numbers into text and waits until the
 * window is closed. The tables kFinestra and kControlli hold the layout that the constructor
 * applies, and Imposta then writes the captions that vary.
 */
#include "masterdata/qoArSomm.h"

#include "common/qoCornice.h"
#include "common/qoDomandBarra.h"
#include "common/qolibNum.h"
#include "masterdata/qoArSommForm.h"
#include "platform/ui/Layout.h"

namespace qoArSomm {

using F = TFormArSomm;
constexpr DatiFinestra kFinestra{.Caption = "Calcolo ...", .Larghezza = 330, .Altezza = 214, .Bordo = bsDialog,
                                 .Icone = biSystemMenu, .Posizione = poMainFormCenter};
// A figure: right-aligned on the window colour.
constexpr auto kCifra = [](TLabel& l) {
  // The width must stay fixed: with AutoSize the label would shrink to its text and right
  // alignment would have nothing to align against.
  l.AutoSize = false;
  l.Alignment = taRightJustify;
  l.Transparent = false;
  l.Color = clWindow;
};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::GroupBox1>(" Risultati ", 8, 6, 314, 154),
    Ctrl<&F::Label1>("N. elementi", 12, 22, 80, 15),
    Ctrl<&F::StaticText1>(nullptr, 98, 19, 204, 20).Con(kCifra),
    Ctrl<&F::Label2>("Minimo", 12, 48, 80, 15),
    Ctrl<&F::StaticText2>(nullptr, 98, 45, 204, 20).Con(kCifra),
    Ctrl<&F::Label3>("Massimo", 12, 74, 80, 15),
    Ctrl<&F::StaticText3>(nullptr, 98, 71, 204, 20).Con(kCifra),
    Ctrl<&F::Label4>("Media", 12, 100, 80, 15),
    Ctrl<&F::StaticText4>(nullptr, 98, 97, 204, 20).Con(kCifra),
    Ctrl<&F::Label5>("Somma", 12, 126, 80, 15),
    Ctrl<&F::StaticText5>(nullptr, 98, 123, 204, 20).Con(kCifra),
    // The only button: Esc clicks it too.
    Ctrl<&F::BitBtn_Ok>("OK", 236, 8, kLarghezzaBottone, kAltezzaBottone).Con([](TBitBtn& b) { b.Cancel = true; }),
};

}  // namespace qoArSomm

TFormArSomm::TFormArSomm() : TForm("TFormArSomm") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Ok = &BitBtn_Ok, .Simboli = false});
  DisponiFinestra(*this, qoArSomm::kFinestra, qoArSomm::kControlli);
}

void TFormArSomm::Imposta(int codiceFormato, bool numerico, int conteggio, double minimo, double massimo,
                          double somma) {
  // The count is written with format 1, not with the column's own format. The trailing space keeps
  // the digits off the right edge.
  StaticText1.Caption = FormattaNumero(1, false, conteggio) + " ";
  StaticText2.Caption = FormattaNumero(codiceFormato, false, minimo) + " ";
  // For a text column minimo carries the greatest length, so the same figure gets another caption,
  // and the three pairs that have no meaning for texts are hidden and left unwritten.
  Label2.Caption = numerico ? "Minimo" : "Lung. max";
  for (TLabel* l : {&Label3, &StaticText3, &Label4, &StaticText4, &Label5, &StaticText5}) l->Visible = numerico;
  if (!numerico) return;
  StaticText3.Caption = FormattaNumero(codiceFormato, false, massimo) + " ";
  // No rows: an average of 0.
  StaticText4.Caption = FormattaNumero(codiceFormato, false, Dividi(somma, conteggio)) + " ";
  StaticText5.Caption = FormattaNumero(codiceFormato, false, somma) + " ";
}

void MostraCalcoloColonna(const std::string& titolo, int codiceFormato, bool numerico, int conteggio, double minimo,
                          double massimo, double somma) {
  TFormArSomm f;
  f.Caption = titolo;
  f.Imposta(codiceFormato, numerico, conteggio, minimo, massimo, somma);
  f.ShowModal();
}
