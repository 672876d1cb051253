#include "archive/qoMagazz.h"

#include "archive/qoServAnag.h"
#include "archive/qoglArch.h"
#include "common/qolibTxt.h"
#include "platform/ui/StdCtrls.h"

void LeggiNomeMagazzino(int n, int modo, std::string& nome) {
  nome = TogliSpazi(FormattaCategoria(5, n, modo));
  if (!nome.empty()) return;
  const int base = TrovaCampoDef(ArchArticoli, 22);
  // Without field 22 there is no warehouse field to count from.
  if (base > 0) nome = LeggiNomeCampo(ArchArticoli, base + n);
}

void CaricaComboMagazzini(TComboBox& combo) {
  combo.Clear();
  const int n = ArchArticoli ? ArchArticoli->DAT.NumMagazzini : 0;
  std::string nome;
  for (int i = 1; i <= n; ++i) {
    LeggiNomeMagazzino(i, 1, nome);
    combo.Items.Add(nome);
  }
}
