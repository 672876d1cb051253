#pragma once
// The window "Analisi Variazione del Fatturato" (tests reach its controls here).
#include <string>
#include <vector>

#include "statistics/qoVarFatt.h"
#include "statistics/qoVariazForm.h"

class TFormvRpFatt : public TFormVariazione {
 public:
  TFormvRpFatt();

  TRadioGroup RadioGroup2{&TabSheet1};     // " Nei documenti analizzare: "
  TCheckBox CheckBox_vpv{&TabSheet1};      // "Visualizza (Progressivo variazioni)"
  TGroupBox GroupBox_Boll{&TabSheet1};     // " Bollettari da analizzare "
  TCheckListBox CheckListBox_Boll{&GroupBox_Boll};
  TCheckBox CheckBox2{&GroupBox10};        // "Utilizzare la data di competenza"

  // PreparaVariazioneFatturato.
  void PreparaVariazioneFatturato();
  ParametriVariazioneFatt Parametri() const;
  // EseguiVariazioneFatturato.
  void Analizza() override;
  // MemorizzaParametriFatturato.
  void MemorizzaParametriFatturato();
  std::string TitoloAutomatico() const override;

  std::vector<std::string> RigheConfigurazione() const override;
  bool LeggiRigheConfigurazione(const std::vector<std::string>& righe) override;
  const char* EstensioneConfigurazione() const override { return "~01"; }

 protected:
  void OpzioniMisura(OpzioniGrigliaVariazione& o) const override;
  void AggiornaOpzioniProprie() override;

 private:
  friend struct TabelleVarFatt;
  // A series flag takes effect only while the list is shown.
  void ImpostaSerie(int i, bool si);
};
