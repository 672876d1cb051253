#pragma once
// The window "Analisi Variazione delle Vendite" / "degli Acquisti" (tests reach its controls here).
#include <string>
#include <vector>

#include "statistics/qoVarVend.h"
#include "statistics/qoVariazForm.h"

class TFormvRpVend : public TFormVariazione {
 public:
  TFormvRpVend();

  TRadioButton RadioButton1{&TabSheet1}, RadioButton2{&TabSheet1};  // "Vendite", "Acquisti"
  TRadioGroup RadioGroup1{&TabSheet1};  // " Utilizzare "
  TGroupBox GroupBox2{&TabSheet1};      // " Selezionare solo: "
  // Kinds 3, 4, 5, 7 (sales) and 0, 1, 2, 6 (purchases), each pair in one place.
  TCheckBox CheckBox15{&GroupBox2}, CheckBox16{&GroupBox2}, CheckBox17{&GroupBox2}, CheckBox5{&GroupBox2};
  TCheckBox CheckBox18{&GroupBox2}, CheckBox19{&GroupBox2}, CheckBox20{&GroupBox2}, CheckBox4{&GroupBox2};

  // PreparaVariazioneVendite.
  void PreparaVariazioneVendite();
  // ImpostaVenditeAcquisti: with spunta the side's kind boxes are ticked and the other's cleared.
  void ImpostaVenditeAcquisti(bool spunta = true);
  ParametriVariazioneVend Parametri() const;
  // EseguiVariazioneVendite.
  void Analizza() override;
  // MemorizzaParametriVendite.
  void MemorizzaParametriVendite();
  std::string TitoloAutomatico() const override;

  std::vector<std::string> RigheConfigurazione() const override;
  bool LeggiRigheConfigurazione(const std::vector<std::string>& righe) override;
  const char* EstensioneConfigurazione() const override { return "~03"; }

 protected:
  void OpzioniMisura(OpzioniGrigliaVariazione& o) const override;

 private:
  friend struct TabelleVarVend;
  std::array<TCheckBox*, 8> CaselleTipi();  // in the order of kinds 3, 4, 5, 7, 0, 1, 2, 6
  void LatoClick(TObject*) { ImpostaVenditeAcquisti(true); }
  int misuraLetta_ = -1;  // the measure of the tables, -1 before any analysis
  bool acquistiLetti_ = false;
};
