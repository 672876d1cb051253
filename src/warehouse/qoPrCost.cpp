#include "warehouse/qoPrCost.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "archive/qoArcVal.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParUltMagaz.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglProd.h"
#include "archive/qoParSys.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoVisMan.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "masterdata/qoRicer.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"
#include "warehouse/qoDisLav.h"
#include "warehouse/qoPrCostForm.h"

namespace qoPrCost {

constexpr int kCampiCosto[] = {28, 52, 31};

int FormatoCosto() { return ParametriSys.FormatoCosti; }
// The weight keeps the decimals of the items' own "Peso" field.
int FormatoPeso(const RecArchivio* a) {
  const int n = TrovaCampoDef(a, 48);
  return n > 0 ? a->DatiCampi[n].ARRNM : 13;
}
std::string Costo(double x) { return FormattaNumero(FormatoCosto(), false, x); }

// A field's number; a text that is no number counts 0 and is noted.
double Numero(const ELEM* art, int campo, bool& errati) {
  const std::string t = TestoCampoArticolo(art, campo);
  double v = 0;
  if (!t.empty() && !ConvertiTestoNumero(t, v, 0)) {
    errati = true;
    return 0;
  }
  return NumeroCampoArticolo(art, campo);
}

// The chosen items in the order their costs are rolled up: a chosen part that has a bill of its
// own comes before the products that use it, so that a product takes the part's new cost and not
// the one it had before the run. The others keep the order of the list.
std::vector<ELEM*> OrdineAggiornamento(RecArchivio* a) {
  std::vector<ELEM*> scelti, ordine;
  for (ELEM* e = a->PElemtr ? a->PElemtr : a->PE; e; e = e->Psucc)
    if (e->ValidoSel) scelti.push_back(e);
  std::set<ELEM*> visti;
  std::function<void(ELEM*, bool)> visita = [&](ELEM* e, bool parte) {
    if (visti.count(e)) return;
    CaricaDistinta(e->CodiceInt, false);
    if (parte && Distinte.ListaComponenti.Vuota()) return;
    visti.insert(e);
    std::vector<ELEM*> parti;
    for (RecComponente* k = Distinte.ListaComponenti.PrimoComponente; k; k = k->Psucc) {
      ELEM* art = CercaArticolo(k->Dati.Codice, 1);
      if (art && TogliSpazi(TestoCampoArticolo(art, 1)) == TogliSpazi(k->Dati.Codice) &&
          std::find(scelti.begin(), scelti.end(), art) != scelti.end())
        parti.push_back(art);
    }
    for (ELEM* p : parti) visita(p, true);
    ordine.push_back(e);
  };
  for (ELEM* e : scelti) visita(e, false);
  LiberaDistinta();
  return ordine;
}

// The item of a component: the one with exactly its code.
ELEM* ArticoloComponente(const std::string& codice) {
  ELEM* art = CercaArticolo(codice, 1);
  return art && TogliSpazi(TestoCampoArticolo(art, 1)) == TogliSpazi(codice) ? art : nullptr;
}

// The cost of a unit of a component by the chosen field: a part made from a bill of its own has no
// cost of its own in it but the one its bill gives by the same field (memo); a field left empty
// keeps the cost the bill stores (nothing is read from it, so no 0 is stored for it).
class TCostiComposti {
 public:
  TCostiComposti(int campo, bool& errati) : campo_(campo), errati_(errati) {}

  double Unitario(const RecDistinta& k) {
    ELEM* art = ArticoloComponente(k.Codice);
    if (!art) return k.Costo;
    if (const std::optional<double> fatto = Composto(art)) return *fatto;
    if (TogliSpazi(TestoCampoArticolo(art, campo_)).empty()) return k.Costo;
    return ArrotondaNumero(FormatoCosto(), Numero(art, campo_, errati_));
  }

  // The cost of a made item from its bill, by the chosen field down the levels; none for an item
  // without a bill (or one met again inside its own).
  std::optional<double> Composto(ELEM* e) {
    if (auto it = fatti_.find(e); it != fatti_.end()) return it->second;
    if (aperti_.count(e)) return std::nullopt;
    CaricaDistinta(e->CodiceInt, false);
    std::vector<RecDistinta> parti;
    for (RecComponente* k = Distinte.ListaComponenti.PrimoComponente; k; k = k->Psucc) parti.push_back(k->Dati);
    if (parti.empty()) {
      fatti_.emplace(e, std::nullopt);
      return std::nullopt;
    }
    aperti_.insert(e);
    double c = 0;
    for (const RecDistinta& k : parti) c += CalcolaFattorePercentuale(k.Sfrido) * (Unitario(k) * k.Quantita);
    aperti_.erase(e);
    const double costo = ArrotondaNumero(FormatoCosto(), c);
    fatti_.emplace(e, costo);
    return costo;
  }

 private:
  int campo_;
  bool& errati_;
  std::map<ELEM*, std::optional<double>> fatti_;
  std::set<ELEM*> aperti_;
};

}  // namespace qoPrCost

std::vector<std::string> AggiornaCostiComposti(RecArchivio* a, const OpzioniCostoProduzione& o) {
  using qoPrCost::Costo;
  std::vector<std::string> righe{"Sono stati aggiornati:"};
  if (!a) return righe;
  const int campoCosto = qoPrCost::kCampiCosto[std::clamp(o.SceltaCosto, 0, 2)];
  bool errati = false;
  qoPrCost::TCostiComposti costi(campoCosto, errati);
  for (ELEM* e : qoPrCost::OrdineAggiornamento(a)) {
    // The made parts' costs first (their bills are read in turn), then this item's own bill.
    if (o.CostoUltimo || o.CostoDistinta) costi.Composto(e);
    CaricaDistinta(e->CodiceInt, true);
    const bool composto = !Distinte.ListaComponenti.Vuota();
    const std::string descrizione = TestoCampoArticolo(e, 3);
    if (composto && (o.CostoUltimo || o.Peso || o.CostoDistinta)) {
      double c = 0, w = 0;
      bool cambiata = false;
      for (RecComponente* k = Distinte.ListaComponenti.PrimoComponente; k; k = k->Psucc) {
        double u = k->Dati.Costo;
        ELEM* art = qoPrCost::ArticoloComponente(k->Dati.Codice);
        if (art && (o.CostoUltimo || o.CostoDistinta)) u = costi.Unitario(k->Dati);
        if (o.CostoDistinta && Costo(u) != Costo(k->Dati.Costo)) {
          righe.push_back("D.base - " + TogliSpazi(k->Dati.Codice) + ": " + Costo(k->Dati.Costo) + " -> " + Costo(u));
          k->Dati.Costo = static_cast<float>(u);
          cambiata = true;
        }
        // A scrap above 100 % counts in full.
        if (o.CostoUltimo) c += CalcolaFattorePercentuale(k->Dati.Sfrido) * (u * k->Dati.Quantita);
        if (o.Peso && art) w += qoPrCost::Numero(art, 48, errati) * k->Dati.Quantita;
      }
      std::string modifica;
      if (o.CostoUltimo && ModificaCampoElemento(a, e, 3, 28, NumeroZero(c) ? "0" : Costo(c), modifica) &&
          !modifica.empty())
        righe.push_back("Costo - " + modifica);
      if (o.Peso && ModificaCampoElemento(a, e, 3, 48, FormattaNumero(qoPrCost::FormatoPeso(a), false, w), modifica) &&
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
  if (errati) MostraErrore("Dati numerici errati");
  return righe;
}

namespace qoPrCost {

using F = TFormPrCost;
constexpr DatiFinestra kFinestra{.Caption = "Aggiornamento Costo di Produzione", .Larghezza = 560, .Altezza = 420,
                                 .Bordo = bsDialog, .Icone = biSystemMenu, .Posizione = poMainFormCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::GroupBox1>(" Aggiornare i seguenti campi: ", 8, 8, 300, 130),
    Ctrl<&F::CheckBox_Cultm>("Costo ultimo", 12, 22, 124, 17).Clic<&F::CheckBoxClick>(),
    Ctrl<&F::Label1>("negli articoli composti ", 140, 23, 150, 16),
    Ctrl<&F::CheckBox_Peso>("Peso", 12, 46, 124, 17).Clic<&F::CheckBoxClick>(),
    Ctrl<&F::Label2>("negli articoli composti ", 140, 47, 150, 16),
    Ctrl<&F::CheckBox_ArtComp>("Articolo Composto", 12, 70, 124, 17).Clic<&F::CheckBoxClick>(),
    Ctrl<&F::Label3>("in tutti gli articoli ricercati", 140, 71, 150, 16),
    Ctrl<&F::CheckBox_CstDb>("Costo", 12, 94, 124, 17).Clic<&F::CheckBoxClick>(),
    Ctrl<&F::Label4>("nella distinta base", 140, 95, 150, 16),
    Ctrl<&F::RadioGroup1>(" Utilizzare il Costo ", 320, 8, 230, 100),
    Ctrl<&F::Label_num>(nullptr, 320, 118, 230, 16),
    Ctrl<&F::CheckBox33>("Consentire la Ricerca degli Articoli", 8, 144, 300, 17),
    Ctrl<&F::RichEdit_help>(nullptr, 8, 168, 544, 204),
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
  RichEdit_help.OnDblClick = Evento(this, &TFormPrCost::RichEdit_helpDblClick);
  CheckBox33.Checked = ParametriSys.RicercaArticoliMagOk;
  CaricaAiuto();
}

// The help text of the help folder, when it is there.
void TFormPrCost::CaricaAiuto() {
  const std::string aiuto = CreaPercorsoHelp("FormPrCost.rtf");
  RichEdit_help.Clear();
  if (!FileExists(aiuto)) return;
  try {
    RichEdit_help.LoadFromFile(aiuto);
  } catch (const std::exception&) {
    RichEdit_help.Clear();
  }
}

// The help opened to read, change or print; the panel shows it again as it was left.
void TFormPrCost::RichEdit_helpDblClick(TObject*) {
  MostraTestoRtf("Help " + Caption, CreaPercorsoHelp("FormPrCost.rtf"), true, false, true);
  CaricaAiuto();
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
  f.CheckBox_Peso.Visible = f.Label2.Visible = TrovaCampoDef(articoli, 48) > 0;
  f.CheckBox_ArtComp.Visible = f.Label3.Visible = TrovaCampoDef(articoli, 59) > 0;
  f.Label_num.Caption = "dei " + std::to_string(n) + " articoli ricercati.";
  f.ShowModal();
  UltProduz.ProduzVal3 = std::max(0, static_cast<int>(f.RadioGroup1.ItemIndex));
  ParametriSys.RicercaArticoliMagOk = f.CheckBox33.Checked;
  LiberaDistinta();
}
