// Printing the month card (see qpschedaStampa.h).
#include "cashjournal/qpschedaStampa.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>
#include <string>

#include "archive/qoglPnot.h"
#include "cashjournal/qpscheda.h"
#include "cashjournal/qpschedaForm.h"
#include "common/qoAntSt.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qoServStampa.h"
#include "common/qoTestoTemp.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Grids.h"

namespace qpschedaStampa {
namespace {

// The column choice of the card's printouts, kept for the run.
std::string FlagColonne;

const std::string kRigo = "_______________";

std::string C(const TLabel& l) { return std::string(l.Caption); }

}  // namespace
}  // namespace qpschedaStampa

std::string TitoloStampaScheda(const TFormScheda& f) {
  return std::string(f.Caption) + " - " + OpzioniComuni.DatiIntestatario[0];
}

void ScriviTotaliNoteScheda(const TFormScheda& f) {
  using qpschedaStampa::C;
  SvuotaTestoTemp();
  AggiungiRigaTemp("Totali: " + C(f.Label_Entrate) + " - " + C(f.Label_Uscite) + " = " + C(f.Label_Saldo));
  AggiungiRigaTemp(" ");
  if (PrimaNota.SchedaUnicaOk) {
    AggiungiRigaTemp(C(f.Label_EntMese) + " - " + C(f.Label_UscMese) + " = " + C(f.Label_SalMese));
  } else {
    const TLabel* colonne[3][4] = {{&f.Label_Mese, &f.Label_EntMese, &f.Label_UscMese, &f.Label_SalMese},
                                   {&f.Label_Prec, &f.Label_EntPrec, &f.Label_UscPrec, &f.Label_SalPrec},
                                   {&f.Label_Tot, &f.Label_EntTot, &f.Label_UscTot, &f.Label_SalTot}};
    for (const auto& c : colonne)
      AggiungiRigaTemp(C(*c[0]) + ": " + C(*c[1]) + " - " + C(*c[2]) + " = " + C(*c[3]));
  }
  SalvaTestoTemp(NotePiePagina);
}

void AggiungiTotaliAnteprimaScheda(const TFormScheda& f, int w) {
  using qpschedaStampa::C;
  using qpschedaStampa::kRigo;
  AggiungiRigaAnteprima(" ");
  AggiungiRigaAnteprima("Totali: ");
  auto d = [w](const std::string& t) { return AllineaDestra(t, w); };
  auto s = [w](const std::string& t) { return AllineaSinistra(t, w); };
  if (PrimaNota.SchedaUnicaOk) {
    AggiungiRigaAnteprima("");
    AggiungiRigaAnteprima(s(C(f.Label_Entrate)) + d(C(f.Label_EntMese)));
    AggiungiRigaAnteprima(s(C(f.Label_Uscite)) + d(C(f.Label_UscMese)));
    AggiungiRigaAnteprima(s(" ") + d(kRigo));
    AggiungiRigaAnteprima(s(C(f.Label_Saldo)) + d(C(f.Label_SalMese)));
    return;
  }
  AggiungiRigaAnteprima(s(" ") + d(C(f.Label_Mese)) + d(C(f.Label_Prec)) + d(C(f.Label_Tot)));
  AggiungiRigaAnteprima(s(C(f.Label_Entrate)) + d(C(f.Label_EntMese)) + d(C(f.Label_EntPrec)) + d(C(f.Label_EntTot)));
  AggiungiRigaAnteprima(s(C(f.Label_Uscite)) + d(C(f.Label_UscMese)) + d(C(f.Label_UscPrec)) + d(C(f.Label_UscTot)));
  AggiungiRigaAnteprima(s(" ") + d(kRigo) + d(kRigo) + d(kRigo));
  AggiungiRigaAnteprima(s(C(f.Label_Saldo)) + d(C(f.Label_SalMese)) + d(C(f.Label_SalPrec)) + d(C(f.Label_SalTot)));
}

void StampaSchedaTabellare(TFormScheda& f) {
  ScriviTotaliNoteScheda(f);
  CopiaGrigliaAnteprima(f.JvSg);
  ParametriStampaGriglia p;
  p.UltimaRiga = UltimaRigaUsata(f.JvSg);
  p.UltimaRigaCornice = 0;
  // Heading notes offered when there are some, never ticked; the totals offered always, ticked
  // only with "Stampa i totali nella stampa della P. Nota".
  p.ModoIntestazione = FileExists(CreaNomeFileNote(NoteIntestazione)) ? 1 : 0;
  p.ModoPiede = f.CheckBox2.Checked ? 2 : 1;
  p.Orientamento = -1;
  p.ColonneTesto = {csGiorno, csCodice, csAnnotazione};
  p.NomeParametri = "DsScheda";
  p.Titolo = TitoloStampaScheda(f);
  StampaGriglia(f.JvSg, p, qpschedaStampa::FlagColonne);
}

void StampaSchedaTesto(TFormScheda& f) {
  const int n = UltimaRigaUsata(f.JvSg);
  // Columns 0 to 4: the progressive number is never printed.
  TStringGrid copia;
  copia.ColCount = csProgressivo;
  copia.RowCount = n + 1;
  for (int r = 0; r <= n; ++r) {
    std::vector<std::string> riga = f.JvSg.Rows(r);
    riga.resize(csProgressivo);
    copia.SetRowCells(r, std::move(riga));
  }
  for (int c = 0; c < csProgressivo; ++c) copia.ColWidths(c) = f.JvSg.ColWidths(c);
  for (bool ancora = true; ancora;) {
    CopiaGrigliaAnteprima(copia);
    f.Cursor = crHourGlass;
    PulisciAnteprima();
    AggiungiRigaAnteprima(TitoloStampaScheda(f));
    AggiungiRigaAnteprima("");
    AggiungiRigaAnteprima("");
    ScriviGrigliaAnteprima(copia, csGiorno, csUscite, 0, n, 0, {csGiorno, csCodice, csAnnotazione},
                           qpschedaStampa::FlagColonne);
    // A quarter of the line for each figure, never narrower than the longest caption and a blank.
    if (f.CheckBox2.Checked)
      AggiungiTotaliAnteprimaScheda(f, std::max(16, static_cast<int>(std::lround(Anteprima.CaratteriRiga * 0.24))));
    f.Cursor = crDefault;
    ancora = !MostraAnteprima(copia, csGiorno, csUscite, qpschedaStampa::FlagColonne, true);
  }
}

void StampaScheda(TFormScheda& f) {
  // A blank choice is every column.
  if (TestoVuoto(qpschedaStampa::FlagColonne)) qpschedaStampa::FlagColonne = std::string(kColonneScheda, 'S');
  CalcolaTotaliScheda(f, UltimaRigaUsata(f.JvSg));
  StampaTesto.StampaTabellareOk = f.CheckBox6.Checked;
  for (;;) {
    const bool tabellare = StampaTesto.StampaTabellareOk;
    // Without the table print the card is previewed as text.
    if (tabellare && StampaGriglia)
      StampaSchedaTabellare(f);
    else
      StampaSchedaTesto(f);
    if (StampaTesto.StampaTabellareOk == tabellare || !StampaGriglia) break;
  }
  DeleteFile(CreaNomeFileNote(NoteIntestazione));
  DeleteFile(CreaNomeFileNote(NotePiePagina));
  f.CheckBox6.Checked = StampaTesto.StampaTabellareOk;
  AggiornaRigaScheda(f);
}

void TFormScheda::StampaClick(TObject*) { StampaScheda(*this); }
