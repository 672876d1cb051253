// The counter sale's commands on its lines as a whole (suspension, line files, import, production
// and printing) and the tab "Stampa"; their work lives in qoVenSosp and qoVenStampa.
#include <string>

#include "archive/qoParSys.h"
#include "countersale/qoVenAgg.h"
#include "countersale/qoVenDet.h"
#include "countersale/qoVenDetForm.h"
#include "countersale/qoVenSosp.h"
#include "countersale/qoVenStampa.h"
#include "documents/qoImpDat.h"
#include "documents/qoSysFatStampa.h"

namespace qoVenDetCmd {
namespace {

// A layout's name with its two buttons.
struct ControlliModulo {
  TEdit* Nome;
  TButton* Sfoglia;
  TButton* Modifica;
};

ControlliModulo Modulo(TFormVenDet& f, int k) {
  switch (k) {
    case 1: return {&f.Edit_Modulo2, &f.Button_Sfoglia2, &f.Button_Modifica2};
    case 2: return {&f.Edit_Modulo3, &f.Button_Sfoglia3, &f.Button_Modifica3};
    default: return {&f.Edit_Modulo1, &f.Button_Sfoglia1, &f.Button_Modifica1};
  }
}

}  // namespace
}  // namespace qoVenDetCmd

void TFormVenDet::ComandoSospendi() {
  SospensioneRichiesta = true;
  Close();
  // A suspension that could not be written leaves the window open, and no request behind.
  SospensioneRichiesta = ModalResult != mrNone;
}

void TFormVenDet::ComandoEsci() {
  SospensioneRichiesta = false;
  Close();
}

void TFormVenDet::ComandoCopiaRighe(bool aggiungi) { CopiaRigheVendita(*this, aggiungi); }
void TFormVenDet::ComandoIncollaRighe() { IncollaRigheVenditaDa(*this); }
void TFormVenDet::ComandoImportaDati() { ImportaRigheVendita(*this); }
void TFormVenDet::ComandoParametriImporta() { ApriParametriImportazione(); }

void TFormVenDet::ComandoProduzione(bool automatica) {
  // Reached by a shortcut too: only while its item is shown (production managed) and enabled. An
  // empty sale hands over no line and still opens production.
  const TMenuItem* voce = automatica ? ProduzioneAutomatica1 : ProduzioneManuale1;
  if (ParametriSys.ProduzioneDisattivaOk || !voce || !voce->Visible || !voce->Enabled) return;
  PassaProduzione(*this, automatica);
}

void TFormVenDet::ComandoStampa() { StampaVendita(*this); }
void TFormVenDet::ComandoStampaEtichette() { StampaEtichetteVendita(*this); }

// ---------------------------------------------------------------------------------------------
// The tab "Stampa"

int TFormVenDet::ModuloScelto() const {
  if (RadioButton_Modulo2.Checked) return 1;
  if (RadioButton_Modulo3.Checked) return 2;
  return 0;
}

std::string TFormVenDet::NomeModulo() const {
  const int k = ModuloScelto();
  return k == 1 ? Edit_Modulo2.Text : k == 2 ? Edit_Modulo3.Text : Edit_Modulo1.Text;
}

void TFormVenDet::MostraModulo() {
  const int scelto = ModuloScelto();
  for (int k = 0; k < 3; ++k) {
    const qoVenDetCmd::ControlliModulo m = qoVenDetCmd::Modulo(*this, k);
    m.Nome->Visible = m.Sfoglia->Visible = m.Modifica->Visible = k == scelto;
  }
}

void TFormVenDet::RadioButton_ModuloClick(TObject*) { MostraModulo(); }

void TFormVenDet::Button_SfogliaClick(TObject* Sender) {
  for (int k = 0; k < 3; ++k) {
    const qoVenDetCmd::ControlliModulo m = qoVenDetCmd::Modulo(*this, k);
    if (Sender == m.Sfoglia) m.Nome->Text = ScegliModelloStampa(true, m.Nome->Text, std::to_string(k + 1));
  }
}

void TFormVenDet::Button_ModificaClick(TObject*) { ApriModificaModello(NomeModulo(), "Pdp"); }

void TFormVenDet::Button_AnteprimaClick(TObject*) { AnteprimaVendita(*this); }

void TFormVenDet::Button_StampaModuloClick(TObject*) {
  // A print that did not go through (dialog cancelled, layout missing) posts nothing.
  if (StampaVenditaModello(*this, false, false) && CheckBox_AggMag.Checked) AggiornaMagazzinoVendita(*this);
}

void TFormVenDet::Button_PdfClick(TObject*) { PdfVendita(*this); }
