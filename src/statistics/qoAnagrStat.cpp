// The master-data field analysis (see qoAnagrStat.h).
#include "statistics/qoAnagrStat.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "common/qoMessagg.h"
#include "common/qoTabell.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/ui/Grids.h"

namespace qoAnagrStat {
namespace {

constexpr int kColonne = 5;
constexpr int kRigheMinime = 18;
constexpr int kGruppiSenzaCrescere = 15;
// Elements between two updates of the progress window.
constexpr int kPassoAttesa = 5000;

}  // namespace
}  // namespace qoAnagrStat

int CampoAnalisiScelto(const RecArchivio* a, const std::string& voce) {
  if (!a || TestoVuoto(voce)) return 0;
  const int i = LeggiInteroAvvisa(TogliSpazi(CopiaTesto(voce, 1, 3)));
  if (i < 1 || i > a->AritaAtt2_0Ana1Ric[0] || i >= static_cast<int>(a->DatiCampi.size())) return 0;
  const int f = a->DatiCampi[static_cast<size_t>(i)].CorrDaAttANum21_0Ana1Ric[0];
  return f >= 1 && f <= a->Arita ? f : 0;
}

std::string VoceCampoAnalisi(const RecArchivio* a, int posizione) {
  const int f = a->DatiCampi[static_cast<size_t>(posizione)].CorrDaAttANum21_0Ana1Ric[0];
  const std::string nome = f >= 1 && f <= a->Arita ? a->DatiCampi[static_cast<size_t>(f)].NomeCampo : std::string();
  return FormattaInteroZero(posizione) + "  " + nome;
}

std::string ChiaveCampoAnalisi(const RecArchivio* a, const ELEM* e, const ParametriAnalisiArchivio& p) {
  std::string t;
  LeggiCampoElemento(a, e, p.Campo, t);
  t = TogliSpazi(t);
  if (p.IgnoraMaiuscole) t = Maiuscolo(t);
  switch (p.Taglio) {
    case tcPrimi: return CopiaTesto(t, 1, p.Primi);
    case tcCompresi: return CopiaTesto(t, p.Da, p.A - p.Da + 1);
    default: return t;
  }
}

int CalcolaAnalisiArchivio(RecArchivio* a, const ParametriAnalisiArchivio& p, TStringGrid& g) {
  if (!a) return 0;
  // The reset of the marks counts the chosen elements on the way, so the list is walked once
  // before the grouping (a long list is dear to walk: each element is a miss in the cache).
  int n = 0;
  bool contati = a->PElemtr == nullptr;
  for (ELEM* e = a->PE; e; e = e->Psucc) {
    e->ValidoGrd = e->ValidoSel;
    contati = contati || e == a->PElemtr;
    if (contati && e->ValidoGrd) ++n;
  }
  if (p.Campo < 1 || p.Campo > a->Arita) return 0;
  if (!contati) n = ContaValidoGrd(a->PElemtr);  // a start outside the list: counted on its own
  // One pass: each key's first element stands for its group, the later ones add to its count.
  std::unordered_map<std::string, ELEM*> gruppi;
  gruppi.reserve(1024);
  std::vector<ELEM*> capi;  // the groups in list order, as the rows show them
  int letti = 0;
  double totale = 0;
  const bool attesa = n > qoAnagrStat::kPassoAttesa;
  for (ELEM* e = a->PElemtr; e; e = e->Psucc) {
    if (!e->ValidoGrd) continue;
    if (attesa && ++letti % qoAnagrStat::kPassoAttesa == 0)
      MostraAttesa("Elementi analizzati: " + std::to_string(letti) + " / " + std::to_string(n));
    auto [it, nuovo] = gruppi.try_emplace(ChiaveCampoAnalisi(a, e, p), e);
    totale += 1;
    if (nuovo) {
      e->TotQta = 1;
      e->TotCst = 0;
      capi.push_back(e);
    } else {
      e->ValidoGrd = false;
      it->second->TotQta += 1;
    }
  }
  if (attesa) ChiudiAttesa();
  const int ng = static_cast<int>(gruppi.size());
  g.ColCount = std::max(static_cast<int>(g.ColCount), qoAnagrStat::kColonne);
  g.RowCount = ng > qoAnagrStat::kGruppiSenzaCrescere ? ng + 6 : qoAnagrStat::kRigheMinime;
  for (int r = 1; r < g.RowCount; ++r)
    for (int c = 0; c < g.ColCount; ++c) g.Cells(c, r) = "";
  const bool dividi = p.Dividi && NumeroNonZero(p.Divisore);
  if (dividi) totale /= p.Divisore;
  const INF_CAMPI& campo = a->DatiCampi[static_cast<size_t>(p.Campo)];
  const char* teste[] = {nullptr, "Numero", "%", "Grafico", "N."};
  g.Cells(0, 0) = "Analisi campo: " + campo.NomeCampo;
  for (int c = 1; c < qoAnagrStat::kColonne; ++c) g.Cells(c, 0) = teste[c];
  const bool tabella = TestoNonVuoto(campo.NFTAB);
  if (tabella) {
    std::string nulla;
    ApriTabella("", TogliSpazi(campo.NFTAB) + ".tab", "", false, false, false, 0, nulla);
  }
  const int percentuale = ParametriSys.FormatoPercentualiNeg;
  int r = 0;
  for (ELEM* e : capi) {
    ++r;
    std::string testo;
    LeggiCampoElemento(a, e, p.Campo, testo);
    // The record pads the field to its length: the label is the text as written.
    testo.erase(testo.find_last_not_of(' ') + 1);
    if (tabella) {
      std::string descrizione;
      TrovaDescrizioneTabella(" (", TogliSpazi(testo), ")", descrizione);
      testo += descrizione;
    }
    const double valore = dividi ? e->TotQta / p.Divisore : e->TotQta;
    g.Cells(0, r) = testo;
    g.Cells(1, r) = FormattaNumero(1, true, valore);
    g.Cells(2, r) = FormattaNumero(percentuale, true, Dividi(valore * 100, totale));
    g.Cells(3, r) = TestoVuoto(testo + std::string(g.Cells(1, r))) ? "No" : "Si";
    g.Cells(4, r) = FormattaInteroVuoto(r);
  }
  g.Cells(0, r + 1) = "-   Totale";
  g.Cells(1, r + 1) = FormattaNumero(1, true, totale);
  g.Cells(2, r + 1) = FormattaNumero(percentuale, true, Dividi(totale * 100, totale));
  g.Row = 1;
  return n;
}
