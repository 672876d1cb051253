// Transfers of card rows and the card clipboard (see qpschedaTrasf.h).
#include "cashjournal/qpschedaTrasf.h"

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "archive/qoArcFile.h"
#include "archive/qoArcStr.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "cashjournal/qpscheda.h"
#include "cashjournal/qpschedaForm.h"
#include "cashjournal/qpscsche.h"
#include "common/qoDomand.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"

namespace qpschedaTrasf {
namespace {

constexpr const char* kEtichettaScheda = "Prima Nota Contabile";

// A card as a place: its file, account, month and year, and whether it is a single card.
struct Scheda {
  std::string Percorso, Conto;
  int Mese = 0, Anno = 0;
  bool Unica = false;
};

Scheda SchedaAttiva() {
  return {PercorsoScheda(PrimaNota.MeseAttivo, PrimaNota.AnnoAttivo), UltPnot.PnotNumeroConto, PrimaNota.MeseAttivo,
          PrimaNota.AnnoAttivo, PrimaNota.SchedaUnicaOk};
}

std::string PercorsoMovimenti() { return PercorsoSpostamentoScheda() + ".mov"; }

// The whole text of a file, lines ended by CR LF; empty when it does not open.
std::string LeggiTesto(const std::string& percorso) {
  std::string testo;
  TQorTextFile f;
  if (!f.OpenRead(percorso)) return testo;
  std::string riga;
  while (LeggiRigaArchivio(f, riga)) testo += riga + "\r\n";
  f.Close();
  return testo;
}

bool Scrivi(const std::string& percorso, const std::string& testo, const char* etichetta) {
  try {
    return ScriviFileArchivio(percorso, testo, etichetta);
  } catch (const EInOutError&) {
    return false;
  }
}

// A movement told apart from the others of its card.
using Chiave = std::tuple<std::string, int32_t, std::string, long long>;
Chiave ChiaveMovimento(const RecMovPnota& m) {
  return {TogliSpazi(m.Codice), m.Progressivo, TogliSpazi(m.Annotazione), std::llround(m.Importo * 10000)};
}

// The movements of a card file.
std::vector<RecMovPnota> Movimenti(const std::string& percorso) {
  CaricaScheda(percorso, true);
  std::vector<RecMovPnota> v(PrimaNota.ListaMovPnota.begin(), PrimaNota.ListaMovPnota.end());
  LiberaScheda();
  return v;
}

// A month's totals put back from its card as it stands.
void RifaiSaldi(const Scheda& s) {
  if (s.Unica) return;
  double entrate = 0, uscite = 0;
  for (const RecMovPnota& m : Movimenti(s.Percorso)) (ControllaCodiceEntrata(m.Codice) ? entrate : uscite) += m.Importo;
  AggiornaSaldiMese(s.Conto, s.Anno, s.Mese, entrate, uscite, false);
}

std::string RigaScheda(const Scheda& s) {
  return s.Percorso + "\r\n" + s.Conto + "\r\n" + std::to_string(s.Mese) + "\r\n" + std::to_string(s.Anno) + "\r\n" +
         (s.Unica ? "1" : "0") + "\r\n";
}

// The date row r of the card's grid gives a movement on a card of sorgente: the day, and the month
// and year a single card's date cell holds (else the card's own). ErroreData when a single card's
// cell is no date or a month card's day is above 31, ErroreNumero when a month card's day is no
// number (day 0 then).
struct DataRiga {
  int Giorno = 0, Mese = 0, Anno = 0;
  bool ErroreData = false, ErroreNumero = false;
};
DataRiga LeggiDataRiga(const TStringGrid& g, int r, const Scheda& sorgente) {
  DataRiga d{0, sorgente.Mese, sorgente.Anno};
  const std::string cella = TogliSpazi(g.Cells(csGiorno, r));
  if (sorgente.Unica) {
    int16_t gg = 0, mm = 0, aa = 0;
    if (LeggiData(cella, gg, mm, aa))
      d.Giorno = gg, d.Mese = mm, d.Anno = aa;
    else
      d.ErroreData = true;
  } else {
    bool e = false;
    d.Giorno = LeggiIntero(cella, e);
    if (e) d.Giorno = 0, d.ErroreNumero = true;
    if (d.Giorno > 31) d.ErroreData = true;
  }
  return d;
}

// The first row of da..a whose day the month it lands in lacks (31 April, 30 February, 29
// February of a common year, a day above 31 or below 0): written, it would stop the target card's save and
// escape the month's searches. 0 when every day exists there; giorno, mese and anno then name it.
int RigaSenzaGiorno(const TStringGrid& g, int da, int a, const Scheda& sorgente, const Scheda& destinazione,
                    int& giorno, int& mese, int& anno) {
  for (int r = da; r <= a; ++r) {
    if (TestoVuoto(g.Cells(csCodice, r)) && TestoVuoto(g.Cells(csAnnotazione, r))) continue;
    const DataRiga d = LeggiDataRiga(g, r, sorgente);
    if (sorgente.Unica && d.ErroreData) continue;  // no date read: told as before, after the transfer
    mese = destinazione.Unica ? d.Mese : destinazione.Mese;
    anno = destinazione.Unica ? d.Anno : destinazione.Anno;
    giorno = d.Giorno;
    if (mese >= 1 && mese <= 12 && (giorno < 0 || giorno > GiorniMese(mese, anno))) return r;
  }
  return 0;
}

void CancellaNota() {
  if (FileExists(PercorsoSpostamentoScheda())) DeleteFile(PercorsoSpostamentoScheda());
  if (FileExists(PercorsoMovimenti())) DeleteFile(PercorsoMovimenti());
}

}  // namespace
}  // namespace qpschedaTrasf

std::string PercorsoSpostamentoScheda() { return UnisciPercorso(Cartelle.CartellaPrimaNota, "SpostaPn.tmp"); }

void RecuperaSpostamentoScheda() {
  using namespace qpschedaTrasf;
  const std::string nota = PercorsoSpostamentoScheda();
  if (!FileExists(nota)) {
    if (FileExists(PercorsoMovimenti())) DeleteFile(PercorsoMovimenti());  // a note never completed
    return;
  }
  std::vector<std::string> r;
  {
    TQorTextFile f;
    if (!f.OpenRead(nota)) return;
    std::string riga;
    while (LeggiRigaArchivio(f, riga)) r.push_back(riga);
    f.Close();
  }
  if (r.size() < 10) {
    CancellaNota();
    return;
  }
  auto scheda = [&r](size_t i) {
    bool e = false;
    return Scheda{r[i], r[i + 1], LeggiIntero(r[i + 2], e), LeggiIntero(r[i + 3], e), r[i + 4] == "1"};
  };
  const Scheda sorgente = scheda(0), destinazione = scheda(5);
  const std::vector<RecMovPnota> spostati = Movimenti(PercorsoMovimenti());
  std::map<Chiave, int> inDestinazione;
  for (const RecMovPnota& m : Movimenti(destinazione.Percorso)) ++inDestinazione[ChiaveMovimento(m)];
  bool scritta = true;
  {
    std::map<Chiave, int> resto = inDestinazione;
    for (const RecMovPnota& m : spostati)
      if (resto[ChiaveMovimento(m)]-- <= 0) scritta = false;
  }
  if (scritta) {
    // The target holds the moved movements: they leave the source (each once, when still there).
    std::map<Chiave, int> via;
    for (const RecMovPnota& m : spostati) ++via[ChiaveMovimento(m)];
    CaricaScheda(sorgente.Percorso, true);
    for (auto it = PrimaNota.ListaMovPnota.begin(); it != PrimaNota.ListaMovPnota.end();) {
      auto v = via.find(ChiaveMovimento(*it));
      if (v != via.end() && v->second > 0) {
        --v->second;
        it = PrimaNota.ListaMovPnota.erase(it);
      } else {
        ++it;
      }
    }
    const bool ok = SalvaScheda(sorgente.Percorso);
    LiberaScheda();
    if (!ok) return;  // the note stays for the next try
    RifaiSaldi(sorgente);
    RifaiSaldi(destinazione);
  }
  CancellaNota();
}

bool TrasferisciSuScheda(TFormScheda& f, bool sposta, bool soloRiga, const TSaveContoAttivo& proprio) {
  using namespace qpschedaTrasf;
  TStringGrid& g = f.JvSg;
  const TStringGrid& gc = f.JvSg;
  const Scheda destinazione = SchedaAttiva();
  RipristinaContoAttivo(proprio);
  const Scheda sorgente = SchedaAttiva();
  const int codice = ParametriSys.FormatoImportiPnota;

  int da = 1, a = UltimaRigaUsata(g);
  if (soloRiga) da = a = g.Row;
  if (da < 1) da = 1;
  if (a >= g.RowCount) a = g.RowCount - 1;
  {
    int giorno = 0, mese = 0, anno = 0;
    if (const int r = RigaSenzaGiorno(gc, da, a, sorgente, destinazione, giorno, mese, anno)) {
      MostraErrore(std::string("Nessuna riga è stata ") + (sposta ? "spostata" : "copiata") + ": " + NomeMese(mese) +
                   " " + std::to_string(anno) + " non ha il giorno " + std::to_string(giorno) + " (riga " +
                   std::to_string(r) + "). Correggere il giorno e ripetere.");
      return false;
    }
  }
  if (!BloccaFileArchivio(destinazione.Percorso, kEtichettaScheda)) return false;
  ScrittoreRighe w;
  double entrate = 0, uscite = 0;
  bool erroreData = false, erroreNumero = false;
  for (int r = da; r <= a; ++r) {
    if (TestoVuoto(gc.Cells(csCodice, r)) && TestoVuoto(gc.Cells(csAnnotazione, r))) continue;
    const DataRiga d = LeggiDataRiga(gc, r, sorgente);
    const int giorno = d.Giorno, mese = d.Mese, anno = d.Anno;
    erroreData = erroreData || d.ErroreData;
    erroreNumero = erroreNumero || d.ErroreNumero;
    // A month card keeps the day; its month and year are the card's own, as its saver writes them.
    const int32_t chiave =
        destinazione.Unica ? CompattaData(giorno, mese, anno) : CompattaData(giorno, destinazione.Mese, destinazione.Anno);
    const std::string& cod = gc.Cells(csCodice, r);
    const bool entrata = ControllaCodiceEntrata(cod);
    const std::string& importoTesto = gc.Cells(entrata ? csEntrate : csUscite, r);
    double importo = 0;
    if (TestoNonVuoto(importoTesto)) {
      bool e = false;
      importo = LeggiNumero(importoTesto, codice, e);
      if (e) importo = 0, erroreNumero = true;
    }
    (entrata ? entrate : uscite) += importo;
    std::string numero = gc.Cells(csProgressivo, r);
    if (!sposta) {
      const int32_t n = LeggiProssimoProgressivo();
      numero = n > 0 ? std::to_string(n) : std::string();
    }
    w.Riga(std::to_string(chiave));
    w.Riga(FormattaRealeEsteso(importo));
    w.Riga(TogliSpazi(PulisciTesto(gc.Cells(csAnnotazione, r))));
    w.Riga(TogliSpazi(PulisciTesto(SostituisciCarattere(cod, '|', ' ') + "|" + numero)));
  }

  bool ok = true;
  const std::string vecchio = LeggiTesto(destinazione.Percorso);
  if (!w.Testo_.empty()) {
    // The note of the move first: a run killed from here on is finished at the next opening.
    if (sposta) ok = Scrivi(PercorsoMovimenti(), w.Testo_, "SpostaScheda") &&
                     Scrivi(PercorsoSpostamentoScheda(), RigaScheda(sorgente) + RigaScheda(destinazione), "SpostaScheda");
    // The target whole, never a half-appended movement.
    ok = ok && Scrivi(destinazione.Percorso, vecchio + w.Testo_, "TrasferisciRigheScheda");
    if (ok && !destinazione.Unica) AggiornaSaldiMese(destinazione.Conto, destinazione.Anno, destinazione.Mese, entrate, uscite, true);
    if (!ok) {
      CancellaNota();
      MostraErrore("Nel salvataggio scheda");
    }
  }
  SbloccaFileArchivio(destinazione.Percorso);

  if (ok && sposta) {
    std::vector<std::vector<std::string>> tolte;
    for (int r = da; r <= a; ++r) {
      tolte.push_back(g.Rows(r));
      g.SetRowCells(r, {});
    }
    f.Cambiato = true;
    // The source card goes to disk with the move: leaving it unsaved would keep the movements in
    // both cards.
    if (!w.Testo_.empty()) {
      if (SalvaGrigliaScheda(f, false, false)) {
        CancellaNota();
      } else {
        // The target is taken back; when even that fails the note finishes the move later.
        for (int r = da; r <= a; ++r) g.SetRowCells(r, tolte[r - da]);
        if (BloccaFileArchivio(destinazione.Percorso, kEtichettaScheda)) {
          const bool indietro = vecchio.empty() ? DeleteFile(destinazione.Percorso)
                                                : Scrivi(destinazione.Percorso, vecchio, "TrasferisciRigheScheda");
          if (indietro) {
            if (!destinazione.Unica)
              AggiornaSaldiMese(destinazione.Conto, destinazione.Anno, destinazione.Mese, -entrate, -uscite, true);
            CancellaNota();
          }
          SbloccaFileArchivio(destinazione.Percorso);
        }
        ok = false;
      }
    }
  }
  if (erroreData) MostraAttenzione("Data errata");
  SegnalaDatiErrati(erroreNumero, "");
  return ok;
}

bool TrasferisciRigheScheda(TFormScheda& f, bool sposta, bool soloRiga) {
  TSaveContoAttivo proprio;
  SalvaContoAttivo(proprio);
  const std::string verbo = sposta ? "spostare" : "copiare";
  const std::string sorgente = PercorsoScheda(PrimaNota.MeseAttivo, PrimaNota.AnnoAttivo);
  RipristinaContoAttivo(qpscheda::DestinazioneTrasferimento);
  bool ok = false;
  if (ScegliSchedaMese("Scheda su cui " + verbo + " i dati", true)) {
    if (PercorsoScheda(PrimaNota.MeseAttivo, PrimaNota.AnnoAttivo) == sorgente) {
      MostraAttenzione("Non è possibile " + verbo + " i dati sulla stessa scheda di prima nota");
    } else {
      SalvaContoAttivo(qpscheda::DestinazioneTrasferimento);
      ok = TrasferisciSuScheda(f, sposta, soloRiga, proprio);
    }
  }
  RipristinaContoAttivo(proprio);
  AggiornaRigaScheda(f);
  return ok;
}

bool CopiaSchedaAppunti(TFormScheda& f, bool soloRiga, int aggiungi) {
  const bool prima = f.CheckBox_Agg.Checked;
  if (aggiungi >= 0) f.CheckBox_Agg.Checked = aggiungi > 0;
  const bool ok = SalvaGrigliaScheda(f, true, soloRiga);
  f.CheckBox_Agg.Checked = prima;
  return ok;
}

void IncollaSchedaAppunti(TFormScheda& f) {
  CaricaGrigliaScheda(f, true);
  f.Cambiato = true;
}

void AggiungiVociTrasferimento(TFormScheda& f) {
  auto& v = f.PopupMenu1.Items;
  TFormScheda* p = &f;
  v.AddSeparator();
  v.Add("Sposta Riga attiva su …", [p](TObject*) { TrasferisciRigheScheda(*p, true, true); });
  v.Add("Copia Riga attiva su …", [p](TObject*) { TrasferisciRigheScheda(*p, false, true); });
  v.Add("Sposta Tutte le righe su ...", [p](TObject*) { TrasferisciRigheScheda(*p, true, false); });
  v.Add("Copia Tutte le righe su …", [p](TObject*) { TrasferisciRigheScheda(*p, false, false); });
  v.AddSeparator();
  v.Add("Copia la Riga attiva in Appunti", [p](TObject*) { CopiaSchedaAppunti(*p, true, 0); });
  v.Add("Aggiungi la Riga attiva in Appunti", [p](TObject*) { CopiaSchedaAppunti(*p, true, 1); });
  v.Add("Copia Tutte le righe in Appunti", [p](TObject*) { CopiaSchedaAppunti(*p, false, 0); });
  v.Add("Aggiungi Tutte le righe in Appunti", [p](TObject*) { CopiaSchedaAppunti(*p, false, 1); });
  v.Add("Incolla da Appunti", [p](TObject*) { IncollaSchedaAppunti(*p); });
}

void TFormScheda::CopiaClick(TObject*) { CopiaSchedaAppunti(*this, false, -1); }
void TFormScheda::RigaClick(TObject*) { CopiaSchedaAppunti(*this, true, -1); }
void TFormScheda::IncollaClick(TObject*) { IncollaSchedaAppunti(*this); }
