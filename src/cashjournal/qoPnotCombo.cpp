/*
 * Fills drop-down lists with the cash-journal accounts and finds items in them again. The items
 * are plain text, so a choice is carried back by parsing the number at the start of an item or by
 * comparing descriptions. The active account in UltPnot is sought by number first and by
 * description otherwise. A search that misses sets ItemIndex to -1, so an earlier selection does
 * not survive it.
 */
#include "cashjournal/qoPnotCombo.h"

#include <string>
#include <vector>

#include "archive/qoPnotServizi.h"
#include "archive/qoParUltContab.h"
#include "archive/qoglPnot.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/ui/StdCtrls.h"

void CaricaComboConti(TComboBox& combo, bool numeri) {
  combo.Items.Clear();
  combo.ItemIndex = -1;
  const std::vector<std::string> conti = DescrizioniConti();
  for (size_t i = 0; i < conti.size(); ++i) {
    if (TestoVuoto(conti[i])) continue;
    // The number is the place in the full list, not in the combo: when the second of three
    // descriptions is blank, the items start with 01 and 03.
    combo.Items.Add(numeri ? FormattaDueCifre(static_cast<int>(i + 1)) + "  " + conti[i] : conti[i]);
  }
  if (combo.Sorted) combo.Items.Sort();
}

void CopiaVociCombo(TComboBox& destinazione, const TComboBox& origine) {
  destinazione.Items.Clear();
  destinazione.ItemIndex = -1;
  for (int i = 0; i < origine.Items.Count(); ++i) destinazione.Items.Add(origine.Items[i]);
  if (destinazione.Sorted) destinazione.Items.Sort();
}

std::string LeggiNumeroVoceConto(const std::string& voce) { return TogliSpazi(CopiaTesto(voce, 1, 3)); }

bool TrovaVoceCombo(const std::string& testo, TComboBox& combo) {
  const std::string cercato = Maiuscolo(testo);
  for (int i = 0; i < combo.Items.Count(); ++i)
    if (Maiuscolo(combo.Items[i]) == cercato) {
      combo.ItemIndex = i;
      return true;
    }
  combo.ItemIndex = -1;
  return false;
}

void SelezionaVoceCombo(TComboBox& combo, const std::string& testo) { TrovaVoceCombo(testo, combo); }

bool SelezionaContoCombo(const std::string& numero, TComboBox& combo) {
  if (!TestoVuoto(numero))
    for (int i = 0; i < combo.Items.Count(); ++i)
      if (LeggiNumeroVoceConto(combo.Items[i]) == numero) {
        combo.ItemIndex = i;
        return true;
      }
  combo.ItemIndex = -1;
  return false;
}

bool SelezionaContoAttivoCombo(TComboBox& combo) {
  bool errore = false;
  const int n = LeggiIntero(TogliSpazi(UltPnot.PnotNumeroConto), errore);
  if (!errore && n > 0 && !ContoNominatoCancellato(n, UltPnot.PnotDescrConto)) {
    std::vector<std::string> voci;
    for (int i = 0; i < combo.Items.Count(); ++i) voci.push_back(combo.Items[i]);
    if (const int i = VoceContoNumero(voci, n); i >= 0) {
      combo.ItemIndex = i;
      // A hit by number stores the item's text, so a later search by description finds the renamed
      // account; the fallback below leaves the stored text alone.
      UltPnot.PnotDescrConto = combo.Items[i];
      return true;
    }
  }
  return TrovaVoceCombo(UltPnot.PnotDescrConto, combo);
}

void RegistraServiziContiPnota() { ServiziPrimaNota.CaricaComboConti = CaricaComboConti; }
