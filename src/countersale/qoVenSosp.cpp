// Suspended sales, item lists, import and production hand-over of the counter sale.
#include "countersale/qoVenSosp.h"

#include <string>
#include <vector>

#include "archive/qoParSys.h"
#include "archive/qoglRigOp.h"
#include "archive/qoglRighe.h"
#include "common/qoCartProg.h"
#include "common/qoDomand.h"
#include "common/qoNonDisp.h"
#include "common/qolibTxt.h"
#include "countersale/qoRigheBanco.h"
#include "countersale/qoSysDet.h"
#include "countersale/qoVenDet.h"
#include "countersale/qoVenDetForm.h"
#include "countersale/qoVenIns.h"
#include "countersale/qoVenPrz.h"
#include "countersale/qoVenRiga.h"
#include "documents/qoImpDat.h"
#include "documents/qofattm3.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"

namespace qoVenSosp {
namespace {

// After lines came into the grid from a list: amounts, "New" marks, totals and the panels.
void DopoRigheEntrate(TFormVenDet& f) {
  bool errore = false;
  const int n = ContaRigheVendita(f);
  for (int r = 1; r <= n; ++r) CalcolaImportoRigaGriglia(f, r, errore);
  CreaArticoliNuovi(f, true, false);
  CalcolaTotaliVendita(f);
  AggiornaRigaCorrente(f);
}

// The grid's lines, then those read by leggi, back into the grid. False (grid untouched) when
// leggi could not read its file.
template <class Leggi>
bool AccodaRigheGriglia(TFormVenDet& f, Leggi leggi) {
  RigheDaGriglia(f, false);
  const bool ok = leggi();
  if (ok) {
    GrigliaDaRighe(f);
    DopoRigheEntrate(f);
  }
  SvuotaRighe();
  return ok;
}

struct CursoreAttesa {
  CursoreAttesa() {
    if (Screen) Screen->SetCursor(crHourGlass);
  }
  ~CursoreAttesa() {
    if (Screen) Screen->SetCursor(crDefault);
  }
};

}  // namespace
}  // namespace qoVenSosp

std::string FileVenditaSospesa() { return PercorsoProgramma(ModoVendita ? "AppUscVd.tmp" : "AppUscSm.tmp"); }

void RigheDaSalvare(TFormVenDet& f) {
  RigheDaGriglia(f, true);
  MarcaRiferimentiRighe(ParametriSys.DistintaBaseDocOk && ParametriSys.DuplicaDistintaOk);
}

bool SalvaRigheVendita(TFormVenDet& f, const std::string& nome, bool accoda) {
  RigheDaSalvare(f);
  const bool ok = ScriviListaBanco(nome, accoda);
  SvuotaRighe();
  return ok;
}

bool IncollaRigheVendita(TFormVenDet& f, const std::string& nome) {
  return qoVenSosp::AccodaRigheGriglia(f, [&nome] { return CaricaListaRighe(nome); });
}

bool RiprendiVenditaSospesa(TFormVenDet& f) {
  SvuotaRighe();
  if (!RiprendiListaSospesa(FileVenditaSospesa())) {
    SvuotaRighe();
    return false;
  }
  GrigliaDaRighe(f);
  SvuotaRighe();
  qoVenSosp::DopoRigheEntrate(f);
  return true;
}

bool SospendiVendita(TFormVenDet& f) {
  const std::string percorso = FileVenditaSospesa();
  if (ContaRigheVendita(f) == 0) {
    if (FileExists(percorso)) DeleteFile(percorso);
    return true;
  }
  if (SalvaRigheVendita(f, percorso, false)) return true;
  MostraErrore(std::string(ModoVendita ? "Vendita non sospesa" : "Scarico non sospeso") +
               ": le righe non sono state salvate in " + percorso + " e restano nella finestra.");
  return false;
}

void CopiaRigheVendita(TFormVenDet& f, bool accoda) {
  if (ContaRigheVendita(f) == 0) return;
  const std::string nome = ChiediListaArticoli(true);
  if (nome.empty()) return;
  if (!SalvaRigheVendita(f, nome, accoda)) MostraErrore("Righe non salvate in " + nome);
}

void IncollaRigheVenditaDa(TFormVenDet& f) {
  const std::string nome = ChiediListaArticoli(false);
  if (nome.empty()) return;
  if (!IncollaRigheVendita(f, nome)) MostraErrore("Impossibile leggere il file " + nome);
}

void ImportaRigheVendita(TFormVenDet& f) {
  std::string nome;
  if (ScegliFileImportazione(nome, f.OpenDialog1) != 1) return;
  const RecParametriDettaglio& p = ParametriDettaglio;
  qoVenSosp::AccodaRigheGriglia(f, [&] {
    ImportaRigheDaTesto(nome, LeggiLayoutImportazione(), f.NumListino, p.Sconto1, p.Sconto2, p.Sconto3, p.TipoSconto, 0,
                        true, false);
    return true;
  });
}

bool PassaProduzione(TFormVenDet& f, bool automatica) {
  std::vector<std::string> righe;
  {
    qoVenSosp::CursoreAttesa attesa;
    const TStringGrid& g = f.JvSg;
    const int n = ContaRigheVendita(f);
    for (int r = 1; r <= n; ++r) {
      if (TestoVuoto(g.Cells(cvCodice, r)) && TestoVuoto(g.Cells(cvDescrizione, r))) continue;
      for (int c : {cvCodice, cvDescrizione, cvQuantita, cvCatMerce, cvCatA, cvCatB, cvCatC})
        righe.push_back(PulisciTesto(g.Cells(c, r)));
      righe.insert(righe.end(), {"", ""});
    }
    if (!ScriviFileProduzione(righe)) return false;
  }
  if (!ServiziEntrata.ApriProduzione) {
    FunzioneNonDisponibile();
    return true;
  }
  ServiziEntrata.ApriProduzione(!automatica);
  AggiornaRigaCorrente(f);
  return true;
}
