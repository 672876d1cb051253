// Suspended sales, item lists, import and production hand-over of the counter sale.
#include "countersale/qoVenSosp.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "archive/qoParSys.h"
#include "archive/qoglRigOp.h"
#include "archive/qoglRighe.h"
#include "common/qoCartProg.h"
#include "common/qoDomand.h"
#include "common/qoNonDisp.h"
#include "common/qolibPath.h"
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
#include "platform/os/Crc32.h"
#include "platform/os/FileCalls.h"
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

// A suspended customer return is told by a small file beside the lines: the lines file keeps the
// records any version reads, and a version that knows nothing of returns resumes it as a sale.
// The mark holds the size and CRC-32 of the lines it was written with, so a mark left behind by a
// copy of the program that suspended a sale afterwards does not turn that sale into a return.
std::string FileMarcaReso(const std::string& sospesa) { return FileMarcaResoSospesa(sospesa); }

std::string ImprontaRighe(const std::string& percorso) { return ImprontaRigheSospese(percorso); }

// Whether the suspended lines were a customer return: the mark is there and names these lines.
bool SospesaComeReso(const std::string& sospesa) {
  const std::string marca = FileMarcaReso(sospesa);
  if (!ModoVendita || !FileExists(marca) || FileSize(marca) > 256) return false;
  std::string testo;
  {
    TQorFile file;
    if (!file.OpenRead(marca)) return false;
    testo.resize(static_cast<size_t>(std::max<int64_t>(file.SizeBytes(), 0)));
    if (!testo.empty() && !file.ReadBytes(testo.data(), static_cast<int64_t>(testo.size()))) return false;
  }
  const std::string impronta = ImprontaRighe(sospesa);
  return !impronta.empty() && testo == impronta;
}

void TogliMarcaReso(const std::string& sospesa) {
  const std::string marca = FileMarcaReso(sospesa);
  if (FileExists(marca)) DeleteFile(marca);
}

// A return's lines are written here first, then marked, then put in the lines file's place: a
// program stopped on the way never leaves a return's lines to come back as a sale. The name is
// only ever written for a return.
std::string FileRigheReso(const std::string& sospesa) { return FileRigheResoSospesa(sospesa); }

// The lines on the disk before their name takes the lines file's place: a power cut never leaves
// the name on lines that were not written.
bool ForzaRighe(const std::string& percorso) {
  TQorFile file;
  if (!file.OpenRead(percorso)) return false;
  // EINVAL: a file system without sync, where nothing more can be done.
  const bool forzate = filecalls::ForzaDati(file.Handle()) == 0 || errno == EINVAL;
  file.Close();
  return forzate;
}

// A return whose suspension stopped before its lines took their place: whole lines written aside
// are put there with their mark, to come back as the return they are. Lines not whole stay aside.
void RiprendiResoInterrotto(const std::string& sospesa) {
  const std::string righe = FileRigheReso(sospesa);
  if (!ModoVendita || FileExists(sospesa) || !FileExists(righe)) return;
  const int64_t dimensione = FileSize(righe);
  if (dimensione <= 0 || dimensione % DIM_RIGA_LISTA != 0) return;
  const std::string impronta = ImprontaRighe(righe);
  if (!impronta.empty() && WriteWholeFile(FileMarcaReso(sospesa), impronta)) RenameFile(righe, sospesa);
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
  return qoVenSosp::AccodaRigheGriglia(f, [&nome] { return CaricaListaBanco(nome); });
}

bool RiprendiVenditaSospesa(TFormVenDet& f) {
  const std::string percorso = FileVenditaSospesa();
  qoVenSosp::RiprendiResoInterrotto(percorso);
  // Read before the lines file goes with the resumption.
  const bool reso = qoVenSosp::SospesaComeReso(percorso);
  SvuotaRighe();
  if (!RiprendiListaSospesa(percorso)) {
    SvuotaRighe();
    // A mark without its lines marks nothing; beside an unreadable file it stays with it.
    if (!FileExists(percorso)) qoVenSosp::TogliMarcaReso(percorso);
    return false;
  }
  qoVenSosp::TogliMarcaReso(percorso);
  GrigliaDaRighe(f);
  SvuotaRighe();
  // Ticking gives the return's name and panel, as a click does; the totals follow negative.
  if (reso && f.Panel_Reso.Visible) f.CheckBox_Reso.Checked = true;
  qoVenSosp::DopoRigheEntrate(f);
  return true;
}

bool SospendiVendita(TFormVenDet& f) {
  const std::string percorso = FileVenditaSospesa();
  // Whatever is suspended now, an older mark no longer speaks for it.
  qoVenSosp::TogliMarcaReso(percorso);
  if (ContaRigheVendita(f) == 0) {
    if (FileExists(percorso)) DeleteFile(percorso);
    return true;
  }
  const bool reso = ModoVendita && f.Panel_Reso.Visible && f.CheckBox_Reso.Checked;
  if (reso) {
    // Aside, marked, then in place (RiprendiResoInterrotto takes up a suspension stopped on the way).
    const std::string righe = qoVenSosp::FileRigheReso(percorso);
    if (FileExists(righe)) DeleteFile(righe);
    if (SalvaRigheVendita(f, righe, false) && qoVenSosp::ForzaRighe(righe)) {
      const std::string impronta = qoVenSosp::ImprontaRighe(righe);
      const bool marcato = !impronta.empty() && WriteWholeFile(qoVenSosp::FileMarcaReso(percorso), impronta);
      if (marcato && (!FileExists(percorso) || DeleteFile(percorso)) && RenameFile(righe, percorso)) return true;
      // Lines that would come back as a sale, or not at all, stay in the window instead.
      DeleteFile(righe);
      qoVenSosp::TogliMarcaReso(percorso);
      MostraErrore(marcato ? "Reso non sospeso: le righe non sono state salvate in " + percorso +
                                 ". Le righe restano nella finestra."
                           : "Reso non sospeso: il segno del reso non è stato salvato in " +
                                 qoVenSosp::FileMarcaReso(percorso) + ". Le righe restano nella finestra.");
      return false;
    }
    DeleteFile(righe);
  } else if (SalvaRigheVendita(f, percorso, false)) {
    return true;
  }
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
