// Saving the month card grid to its card file (with the month's balances and the log) or to the
// clipboard file. The lines are those CaricaScheda reads (qoglPnot.h); the card file is written
// whole aside and renamed, so a failed or killed save keeps the old card.
#include <memory>
#include <string>

#include "archive/qoArcFile.h"
#include "archive/qoArcStr.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoParUltContab.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qpscheda.h"
#include "cashjournal/qpschedaForm.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoRegistraz.h"
#include "common/qolibDate.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"

namespace qpschedaSalva {

// The date key of a row; false when the date cannot be stored. A key 0 would load as day "00",
// escape every period search and still count in the month, so such a row stops the save instead
// (only a single card's "00", a movement stored that way, keeps its key 0).
bool ChiaveDataRiga(const TStringGrid& g, int r, int32_t& chiave) {
  const std::string testo = TogliSpazi(g.Cells(csGiorno, r));
  if (PrimaNota.SchedaUnicaOk) {
    if (testo == "00") {
      chiave = 0;
      return true;
    }
    int16_t giorno = 0, mese = 0, anno = 0;
    if (!LeggiData(testo, giorno, mese, anno) || giorno < 1 || mese < 1 || mese > 12 || anno < 1 ||
        giorno > GiorniMese(mese, anno))
      return false;
    chiave = CompattaData(giorno, mese, anno);
    return true;
  }
  bool errore = false;
  const int giorno = testo.empty() ? 0 : LeggiIntero(testo, errore);
  if (testo.empty() || errore || giorno < 0 || giorno > GiorniMese(PrimaNota.MeseAttivo, PrimaNota.AnnoAttivo))
    return false;
  chiave = CompattaData(giorno, PrimaNota.MeseAttivo, PrimaNota.AnnoAttivo);
  return true;
}

std::string Pulita(const std::string& testo) { return TogliSpazi(PulisciTesto(testo)); }

// The amount of row r where its code reads it (receipts for E, payments for the rest), whatever
// way it got only into the other column (a code changed afterwards, a paste): read from its own
// empty column it would be saved as 0. False, told, for an amount under a code of no known kind.
bool ImportoNellaSuaColonna(TStringGrid& g, int r, bool entrata) {
  const TStringGrid& gc = g;
  const int sua = entrata ? csEntrate : csUscite, altra = entrata ? csUscite : csEntrate;
  const bool inSua = TestoNonVuoto(gc.Cells(sua, r)), inAltra = TestoNonVuoto(gc.Cells(altra, r));
  if (!inSua && !inAltra) return true;
  const std::string codice = TogliSpazi(gc.Cells(csCodice, r));
  const char tipo = codice.empty() ? 'U' : codice[0];
  if (tipo != 'E' && tipo != 'U' && tipo != 'X') {
    MostraErrore("codice movimento sconosciuto (" + codice + ") con un importo alla riga " + std::to_string(r));
    g.Col = csCodice;
    g.Row = r;
    return false;
  }
  if (!inSua) {
    g.Cells(sua, r) = std::string(gc.Cells(altra, r));
    g.Cells(altra, r) = "";
  }
  return true;
}

}  // namespace qpschedaSalva

bool SalvaGrigliaScheda(TFormScheda& f, bool appunti, bool soloRiga) {
  TStringGrid& g = f.JvSg;
  const TStringGrid& gc = f.JvSg;
  const int mese = PrimaNota.MeseAttivo, anno = PrimaNota.AnnoAttivo;
  const std::string percorso = appunti ? PercorsoSchedaTmp() : PercorsoScheda(mese, anno);
  const int codice = ParametriSys.FormatoImportiPnota;
  int da = 1, a = UltimaRigaUsata(g);
  if (appunti && soloRiga) da = a = g.Row;

  ScrittoreRighe w;
  double entrate = 0, uscite = 0;
  int scritte = 0;
  for (int r = da; r <= a; ++r) {
    if (TestoVuoto(gc.Cells(csCodice, r)) && TestoVuoto(gc.Cells(csAnnotazione, r))) continue;
    int32_t chiave = 0;
    if (!qpschedaSalva::ChiaveDataRiga(g, r, chiave)) {
      MostraErrore("data errata alla riga " + std::to_string(r));
      g.Col = csGiorno;
      g.Row = r;
      return false;
    }
    const std::string& cod = gc.Cells(csCodice, r);
    const bool entrata = ControllaCodiceEntrata(cod);
    if (!qpschedaSalva::ImportoNellaSuaColonna(g, r, entrata)) return false;
    const std::string& cella = gc.Cells(entrata ? csEntrate : csUscite, r);
    double importo = 0;
    if (TestoNonVuoto(cella)) {
      // A bad amount stops the save: stored as 0 it would change the month's totals unseen.
      bool e = false;
      importo = LeggiNumero(cella, codice, e);
      if (e) {
        MostraErrore("importo errato alla riga " + std::to_string(r));
        g.Col = entrata ? csEntrate : csUscite;
        g.Row = r;
        return false;
      }
    }
    (entrata ? entrate : uscite) += importo;
    std::string c = cod;
    for (char& ch : c)
      if (ch == '|') ch = ' ';
    w.Riga(std::to_string(chiave));
    w.Riga(FormattaRealeEsteso(importo));
    w.Riga(qpschedaSalva::Pulita(gc.Cells(csAnnotazione, r)));
    w.Riga(qpschedaSalva::Pulita(c + "|" + gc.Cells(csProgressivo, r)));
    ++scritte;
  }

  // A card's month total changes with the card: its balances file is locked before the card is
  // written, so a refusal leaves both as they were.
  const bool saldi = !appunti && !PrimaNota.SchedaUnicaOk;
  const std::string conto = UltPnot.PnotNumeroConto;
  const std::string fileSaldi = PercorsoSaldi(conto, anno);
  const bool prendi = saldi && !FileBloccatoQui(fileSaldi);
  // Named locks come before the posting lock, everywhere: a station never waits for a card or
  // a balances file while it holds every other station's postings up.
  if (prendi && !BloccaFileArchivio(fileSaldi, kEtichettaSaldi)) return false;
  // The card and its month total are one posting: a kill or a full disk between them leaves both
  // as they were, or (undone at the next start) both as they were.
  std::unique_ptr<TRegistrazione> reg;
  if (!appunti) {
    reg = std::make_unique<TRegistrazione>("Salvataggio della scheda " + std::string(f.Caption));
    if (!reg->Attiva()) {
      if (prendi) SbloccaFileArchivio(fileSaldi);
      return false;
    }
  }

  bool ok = false;
  if (scritte == 0) {
    // Appending nothing leaves the clipboard as it was; a card or clipboard left empty is no file.
    ok = (appunti && f.CheckBox_Agg.Checked) || !FileExists(percorso) || DeleteFile(percorso);
  } else if (appunti && f.CheckBox_Agg.Checked) {
    TQorTextFile file;
    bool aperto = file.OpenAppend(percorso);
    if (!aperto) aperto = file.Create(percorso);
    ok = aperto && file.Write(w.Testo_);
    if (aperto) ok = file.Close() && ok;
  } else {
    try {
      ok = ScriviFileArchivio(percorso, w.Testo_, "SalvaGrigliaScheda");
    } catch (const EInOutError&) {
      ok = false;
    }
  }
  if (ok && !appunti) {
    if (saldi) ok = AggiornaSaldiMese(conto, anno, mese, entrate, uscite, false);
    ok = ok && reg->Conferma();
    if (ok) {
      ScriviLogArchivio(5, "Mod. " + std::string(f.Caption));
      f.Cambiato = false;
    }
  }
  if (reg && !ok) reg->Annulla();
  if (!ok) MostraErrore("Nel salvataggio scheda");
  if (prendi) SbloccaFileArchivio(fileSaldi);
  return ok;
}
