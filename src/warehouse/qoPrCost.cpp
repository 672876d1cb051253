#include "warehouse/qoPrCost.h"

#include <algorithm>

#include "archive/qoArcVal.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParUltMagaz.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglProd.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "masterdata/qoRicer.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"
#include "warehouse/qoDisLav.h"
#include "warehouse/qoPrCostForm.h"

namespace qoPrCost {

constexpr int kCampiCosto[] = {28, 52, 31};
constexpr int kFormatoCosto = 14;

std::string Costo(double x) { return FormattaNumero(kFormatoCosto, false, x); }

}  // namespace qoPrCost

std::vector<std::string> AggiornaCostiComposti(RecArchivio* a, const OpzioniCostoProduzione& o) {
  using qoPrCost::Costo;
  std::vector<std::string> righe{"Sono stati aggiornati:"};
  if (!a) return righe;
  const int campoCosto = qoPrCost::kCampiCosto[std::clamp(o.SceltaCosto, 0, 2)];
  for (ELEM* e = a->PElemtr ? a->PElemtr : a->PE; e; e = e->Psucc) {
    if (!e->ValidoSel) continue;
    CaricaDistinta(e->CodiceInt, true);
    const bool composto = !Distinte.ListaComponenti.Vuota();
    const std::string descrizione = TestoCampoArticolo(e, 3);
    if (composto && (o.CostoUltimo || o.Peso || o.CostoDistinta)) {
      double c = 0, w = 0;
      bool cambiata = false;
      for (RecComponente* k = Distinte.ListaComponenti.PrimoComponente; k; k = k->Psucc) {
        double u = k->Dati.Costo;
        ELEM* art = CercaArticolo(k->Dati.Codice, 1);
        if (art && TogliSpazi(TestoCampoArticolo(art, 1)) != TogliSpazi(k->Dati.Codice)) art = nullptr;
        if (art && (o.CostoUltimo || o.CostoDistinta)) u = ArrotondaNumero(qoPrCost::kFormatoCosto, NumeroCampoArticolo(art, campoCosto));
        if (o.CostoDistinta && Costo(u) != Costo(k->Dati.Costo)) {
          righe.push_back("D.base - " + TogliSpazi(k->Dati.Codice) + ": " + Costo(k->Dati.Costo) + " -> " + Costo(u));
          k->Dati.Costo = static_cast<float>(u);
          cambiata = true;
        }
        // A scrap above 100 % counts in full.
        if (o.CostoUltimo) c += CalcolaFattorePercentuale(k->Dati.Sfrido) * (u * k->Dati.Quantita);
        if (o.Peso && art) w += NumeroCampoArticolo(art, 48) * k->Dati.Quantita;
      }
      std::string modifica;
      if (o.CostoUltimo && ModificaCampoElemento(a, e, 3, 28, NumeroZero(c) ? "0" : Costo(c), modifica) &&
          !modifica.empty())
        righe.push_back("Costo - " + modifica);
      if (o.Peso && ModificaCampoElemento(a, e, 3, 48, FormattaNumero(qoPrCost::kFormatoCosto, false, w), modifica) &&
          !modifica.empty())
        righe.push_back("Peso - " + modifica);
      if (cambiata) SalvaDistinta(e->CodiceInt);
    }
    std::string modifica;
    if (o.Composto && ModificaCampoElemento(a, e, 3, 59, composto ? "S" : "N", modifica) && !modifica.empty())
      righe.push_back("S/N - " + modifica);
    (void)descrizione;
  }
  LiberaDistinta();
  return righe;
}

namespace qoPrCost {

using F = TFormPrCost;
constexpr DatiFinestra kFinestra{.Caption = "Aggiornamento Costo di Produzione", .Larghezza = 560, .Altezza = 420,
                                 .Bordo = bsDialog, .Icone = biSystemMenu, .Posizione = poMainFormCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::GroupBox1>(" Aggiornare i seguenti campi: ", 8, 8, 300, 130),
    Ctrl<&F::CheckBox_Cultm>("Costo ultimo", 12, 22, 276, 17).Clic<&F::CheckBoxClick>(),
    Ctrl<&F::CheckBox_Peso>("Peso", 12, 46, 276, 17).Clic<&F::CheckBoxClick>(),
    Ctrl<&F::CheckBox_ArtComp>("Articolo Composto", 12, 70, 276, 17).Clic<&F::CheckBoxClick>(),
    Ctrl<&F::CheckBox_CstDb>("Costo", 12, 94, 276, 17).Clic<&F::CheckBoxClick>(),
    Ctrl<&F::RadioGroup1>(" Utilizzare il Costo ", 320, 8, 230, 100),
    Ctrl<&F::Label_num>(nullptr, 320, 118, 230, 16),
    Ctrl<&F::RichEdit_help>(nullptr, 8, 146, 544, 226),
    Ctrl<&F::Panel1n>().Allinea(alBottom, 41),
    Ctrl<&F::Button_agg>("Aggiorna", 8, 8, 90, 25).Su<&F::Panel1n>().Clic<&F::Button_aggClick>(),
    Ctrl<&F::Button_chiudi>("Chiudi", 460, 8, 90, 25).Su<&F::Panel1n>().Clic<&F::Button_chiudiClick>(),
};

}  // namespace qoPrCost

TFormPrCost::TFormPrCost() : TForm("TFormPrCost") {
  DisponiFinestra(*this, qoPrCost::kFinestra, qoPrCost::kControlli);
  for (const char* s : {"Ultimo", "Medio attuale", "Medio storico"}) RadioGroup1.Items.Add(s);
  RadioGroup1.ItemIndex = std::clamp(UltProduz.ProduzVal3, 0, 2);
  for (TCheckBox* c : {&CheckBox_Cultm, &CheckBox_Peso, &CheckBox_ArtComp, &CheckBox_CstDb}) c->Checked = true;
  RichEdit_help.ReadOnly = true;
  // The help text of the help folder, when it is there.
  const std::string aiuto = CreaPercorsoHelp("FormPrCost.rtf");
  if (FileExists(aiuto)) {
    try {
      RichEdit_help.LoadFromFile(aiuto);
    } catch (const std::exception&) {
      RichEdit_help.Clear();
    }
  }
}

void TFormPrCost::CheckBoxClick(TObject*) {
  Button_agg.Enabled = CheckBox_Cultm.Checked || CheckBox_Peso.Checked || CheckBox_ArtComp.Checked ||
                       CheckBox_CstDb.Checked;
  RadioGroup1.Visible = CheckBox_Cultm.Checked || CheckBox_CstDb.Checked;
}

void TFormPrCost::Button_aggClick(TObject*) {
  OpzioniCostoProduzione o;
  o.CostoUltimo = CheckBox_Cultm.Checked;
  o.Peso = CheckBox_Peso.Checked && CheckBox_Peso.Visible;
  o.Composto = CheckBox_ArtComp.Checked && CheckBox_ArtComp.Visible;
  o.CostoDistinta = CheckBox_CstDb.Checked;
  o.SceltaCosto = std::max(0, static_cast<int>(RadioGroup1.ItemIndex));
  RichEdit_help.Clear();
  for (const std::string& r : AggiornaCostiComposti(Articoli, o)) RichEdit_help.Lines.Add(r);
  RichEdit_help.Lines.Add("Aggiornamento terminato");
  // One run per opening.
  Button_agg.Visible = false;
  GroupBox1.Enabled = false;
}

void TFormPrCost::Button_chiudiClick(TObject*) { ModalResult = mrCancel; }

void AggiornaCostoProduzione(RecArchivio* articoli) {
  if (!articoli || !ControllaAccesso(18, true, true)) return;
  if (!SelezionaTuttiArticoli() &&
      !ApriRicercaCampo(articoli, "Aggiorna Costo Articoli Composti", "", false, true, false, false, false, false, 0, 0))
    return;
  int n = 0;
  for (ELEM* e = articoli->PE; e; e = e->Psucc)
    if (e->ValidoSel) ++n;
  TFormPrCost f;
  f.Articoli = articoli;
  f.CheckBox_Peso.Visible = TrovaCampoDef(articoli, 48) > 0;
  f.CheckBox_ArtComp.Visible = TrovaCampoDef(articoli, 59) > 0;
  f.Label_num.Caption = "dei " + std::to_string(n) + " articoli ricercati.";
  f.ShowModal();
  UltProduz.ProduzVal3 = std::max(0, static_cast<int>(f.RadioGroup1.ItemIndex));
  LiberaDistinta();
}
