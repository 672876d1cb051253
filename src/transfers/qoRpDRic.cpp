// The criteria of the detailed summary and their dialog (see qoRpDRic.h, qoRpDRicForm.h).
#include "transfers/qoRpDRic.h"

#include <algorithm>

#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "archive/qoParUltStampe.h"
#include "common/qoDomandBarra.h"
#include "common/qoServizi.h"
#include "common/qolibTxt.h"
#include "masterdata/qoRicer.h"
#include "platform/ui/Layout.h"
#include "transfers/qoRpDRicForm.h"

// Keeps the criteria that select document lines for the detailed summary, lets the user edit them
// in a modal dialog and supplies the text comparison that applies them. ChiediCriteriDettaglio
// copies CriteriDettaglio into the controls and, on OK, back again; the caller then reads the
// global. Criteri(i) gives the controls of one criterion by index, so its order must match the
// array of records there. ConfrontaCriterio upper-cases only the value and relies on the stored
// text being upper case already.
RecCriteriDettaglio CriteriDettaglio;

namespace qoRpDRic {

// Goes back to the defaults of the struct, which are not all off: "contiene" is set for
// description and recipient, and the amount filter is 1.
void AzzeraCriteriDettaglio() { CriteriDettaglio = RecCriteriDettaglio{}; }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraCriteriDettaglio);

using F = TFormRpDettRic;
constexpr DatiFinestra kFinestra{.Nome = "FormRpDettRic", .Caption = "Riepilogo Dettaglio Documenti", .Larghezza = 560,
                                 .Altezza = 300, .Bordo = bsDialog, .Icone = biSystemMenu,
                                 .Posizione = poMainFormCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::CheckBox_Codice>("Codice Articolo", 12, 14, 130, 17).Clic<&F::CriterioClick>(),
    Ctrl<&F::Edit_Codice>(nullptr, 146, 12, 180, 21).Al<&TControl::OnDblClick, &F::Button_CodiceClick>(),
    Ctrl<&F::Button_Codice>("...", 330, 11, 26, 23).Suggerisce("Scegli dall'anagrafica").Clic<&F::Button_CodiceClick>(),
    Ctrl<&F::CheckBox_CodIni>("inizia", 366, 14, 70, 17),
    Ctrl<&F::CheckBox_CodCont>("contiene", 440, 14, 90, 17),
    Ctrl<&F::CheckBox_Descr>("Descrizione", 12, 46, 130, 17).Clic<&F::CriterioClick>(),
    Ctrl<&F::Edit_Descr>(nullptr, 146, 44, 180, 21).Al<&TControl::OnDblClick, &F::Button_DescrClick>(),
    Ctrl<&F::Button_Descr>("...", 330, 43, 26, 23).Suggerisce("Scegli dall'anagrafica").Clic<&F::Button_DescrClick>(),
    Ctrl<&F::CheckBox_DescrIni>("inizia", 366, 46, 70, 17),
    Ctrl<&F::CheckBox_DescrCont>("contiene", 440, 46, 90, 17),
    Ctrl<&F::CheckBox_Dest>("Destinatario", 12, 78, 130, 17).Clic<&F::CriterioClick>(),
    Ctrl<&F::Edit_Dest>(nullptr, 146, 76, 180, 21).Al<&TControl::OnDblClick, &F::Button_DestClick>(),
    Ctrl<&F::Button_Dest>("...", 330, 75, 26, 23).Suggerisce("Scegli dall'anagrafica").Clic<&F::Button_DestClick>(),
    Ctrl<&F::CheckBox_DestIni>("inizia", 366, 78, 70, 17),
    Ctrl<&F::CheckBox_DestCont>("contiene", 440, 78, 90, 17),
    Ctrl<&F::CheckBox_Raggruppa>("Raggruppare le quantità degli articoli uguali", 12, 112, 400, 17),
    Ctrl<&F::RadioGroup_Importo>(" Viusualizzare il dettaglio con importo ... ", 12, 140, 536, 48).Con([](TRadioGroup& g) {
      // The order of the items is the meaning of FiltroImporto, since ItemIndex is stored as it
      // is: 0, 1 and 2 must stay in these places.
      g.Items.Add("qualsiasi");
      g.Items.Add("diverso da zero");
      g.Items.Add("uguale a zero");
      g.Columns = 3;
    }),
    Ctrl<&F::BitBtn_Ok>("OK", 176, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1>(),
    Ctrl<&F::BitBtn_Annulla>("Annulla", 300, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1>(),
};

std::string Pulito(const std::string& t) { return Maiuscolo(TogliSpazi(t)); }

// A value of the archive for a criterion's text.
void Scegli(TEdit& testo, RecArchivio* archivio, int campo) {
  std::string valore;
  ScegliValoreCampo(campo, archivio, testo.Text, valore);
  testo.Text = valore;
}

}  // namespace qoRpDRic

TFormRpDettRic::TFormRpDettRic() : TForm("TFormRpDettRic") {
  Cornice.Collega(*this, Panel1, JvGradient1, {.Ok = &BitBtn_Ok, .Annulla = &BitBtn_Annulla});
  DisponiFinestra(*this, qoRpDRic::kFinestra, qoRpDRic::kControlli);
}

// Any index other than 0 or 1 gives the recipient. The pointers lead to members of this form and
// are valid only while it exists.
TFormRpDettRic::Criterio TFormRpDettRic::Criteri(int i) {
  if (i == 0) return {&CheckBox_Codice, &Edit_Codice, &CheckBox_CodIni, &CheckBox_CodCont, &Button_Codice};
  if (i == 1) return {&CheckBox_Descr, &Edit_Descr, &CheckBox_DescrIni, &CheckBox_DescrCont, &Button_Descr};
  return {&CheckBox_Dest, &Edit_Dest, &CheckBox_DestIni, &CheckBox_DestCont, &Button_Dest};
}

void TFormRpDettRic::Mostra() {
  for (int i = 0; i < 3; ++i) {
    Criterio c = Criteri(i);
    const bool v = c.Attivo->Checked;
    // Only visibility changes. A text under an unticked criterion stays in its box and is stored
    // on OK, ready for when the criterion is ticked again.
    c.Testo->Visible = c.Inizia->Visible = c.Contiene->Visible = c.Scegli->Visible = v;
  }
}

void TFormRpDettRic::CriterioClick(TObject*) { Mostra(); }
void TFormRpDettRic::Button_CodiceClick(TObject*) { qoRpDRic::Scegli(Edit_Codice, ArchArticoli, 1); }
void TFormRpDettRic::Button_DescrClick(TObject*) { qoRpDRic::Scegli(Edit_Descr, ArchArticoli, 3); }
void TFormRpDettRic::Button_DestClick(TObject*) {
  // Document types 5 to 7 pick the recipient from the suppliers, the other types from the
  // customers.
  const int tipo = DocAttivo.TipoDocAttivo;
  qoRpDRic::Scegli(Edit_Dest, tipo >= 5 && tipo <= 7 ? ArchFornitori : ArchClienti, 1);
}

// For the criterion "AB" and the value "abc12": with inizia the value is cut to "ab" and matches;
// with contiene it matches as well; with neither, "ABC12" is not equal and fails. With both flags
// the cut comes first, so only the beginning is searched. An empty criterion passes every value if
// either flag is set, otherwise only an empty one.
bool ConfrontaCriterio(const std::string& criterio, const std::string& valore, bool inizia, bool contiene) {
  std::string v = inizia ? valore.substr(0, std::min(valore.size(), criterio.size())) : valore;
  v = Maiuscolo(v);
  if (contiene) return v.find(criterio) != std::string::npos;
  return v == criterio;
}

bool ChiediCriteriDettaglio() {
  RecCriteriDettaglio& k = CriteriDettaglio;
  TFormRpDettRic f;
  // Same order as Criteri: code, description, recipient. Both copy loops pair the two by index.
  RecCriterioDettaglio* criteri[] = {&k.Codice, &k.Descrizione, &k.Destinatario};
  for (int i = 0; i < 3; ++i) {
    TFormRpDettRic::Criterio c = f.Criteri(i);
    c.Attivo->Checked = criteri[i]->Attivo;
    c.Testo->Text = criteri[i]->Testo;
    c.Inizia->Checked = criteri[i]->Inizia;
    c.Contiene->Checked = criteri[i]->Contiene;
  }
  f.CheckBox_Raggruppa.Checked = k.Raggruppa;
  // The amount filter is a preference; the other criteria last for the run.
  k.FiltroImporto = std::clamp(UltRiepil.RiepDettFiltroImporto, 0, 2);
  f.RadioGroup_Importo.ItemIndex = k.FiltroImporto;
  // Matches the visible controls to the ticks just restored, before the dialog appears.
  f.Mostra();
  if (f.ShowModal() != mrOk) return false;
  for (int i = 0; i < 3; ++i) {
    TFormRpDettRic::Criterio c = f.Criteri(i);
    criteri[i]->Attivo = c.Attivo->Checked;
    // Trimmed and upper-cased here because ConfrontaCriterio does neither to the criterion: " ab1
    // " is stored as "AB1".
    criteri[i]->Testo = qoRpDRic::Pulito(c.Testo->Text);
    criteri[i]->Inizia = c.Inizia->Checked;
    criteri[i]->Contiene = c.Contiene->Checked;
  }
  k.Raggruppa = f.CheckBox_Raggruppa.Checked;
  // ItemIndex is -1 when no choice is selected; that becomes 0, no filter on the amount.
  k.FiltroImporto = std::max(0, static_cast<int>(f.RadioGroup_Importo.ItemIndex));
  UltRiepil.RiepDettFiltroImporto = k.FiltroImporto;
  return true;
}
