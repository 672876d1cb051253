/*
 * Runs a modal window for typing a long description on several lines, and separately trims log
 * files that have grown too large. One window instance is created on first use and kept between
 * openings, so the caller opens it, checks the returned flag and then fetches the lines from the
 * same memo. The log part shares only the random generator: a draw decides whether a call does any
 * trimming, and each oversized log is then cut to its second half, with the full text kept in a
 * .BAK file.
 */
#include "documents/qoFtDesc.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <random>

#include "archive/qoDatPwo.h"
#include "archive/qoParUltVendite.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "documents/qoFtDescForm.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"

namespace qoFtDesc {
namespace {

// Holds the typed lines after the window closes; releasing it discards them, and the next access
// builds an empty window.
std::unique_ptr<TFormFtDesc> FormFtDesc;

// Seeded from the clock so that runs differ; SeminaCasoLog replaces the seed when a repeatable
// sequence is wanted.
struct RecCasoLog {
  std::mt19937 Generatore{static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
};
RecCasoLog CasoLog;

constexpr const char* kFiltroTesto = "File di testo|*.txt|Tutti i file|*.*";

using F = TFormFtDesc;
constexpr DatiFinestra kFinestra{.Nome = "FormFtDesc", .Caption = "Inserisci descrizione lunga", .Larghezza = 520,
                                 .Altezza = 330, .Posizione = poMainFormCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Panel_Dati>().Allinea(alTop, 34).Con([](TPanel& p) { p.BevelOuter = bvNone; }),
    Ctrl<&F::Label1>("Linee 0", 8, 10, 90, 13).Suggerisce("Numero di Linee di cui è composto il testo digitato"),
    Ctrl<&F::Label_Lung>("Lunghezza righe doc.", 150, 10, 116, 13),
    Ctrl<&F::SpinEdit1>(nullptr, 270, 6, 60, 22),
    Ctrl<&F::CheckBox1>("Auto", 350, 8, 80, 17)
        .Suggerisce("Consente di aprire automaticamente la finestra per l'inserimento della descrizione su più righe"),
    Ctrl<&F::Memo1>()
        .Allinea(alClient)
        .Con([](TMemo& m) {
          m.ScrollBars = ssVertical;
          m.Font.Name = "Courier New";
          m.Font.Size = 10;
        })
        .Al<&TMemo::OnChange, &F::Memo1Change>(),
    Ctrl<&F::BitBtn_Ok>("OK", 8, 8, kLarghezzaBottone, kAltezzaBottone)
        .Con([](TBitBtn& b) { b.Kind = bkOK; })
        .Clic<&F::BitBtn_OkClick>(),
    Ctrl<&F::BitBtn_Annulla>("Annulla", 96, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::BitBtn_AnnullaClick>(),
    Ctrl<&F::BitBtn_Leggi>("Leggi", 256, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::BitBtn_LeggiClick>(),
    Ctrl<&F::BitBtn_Salva>("Salva", 344, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::BitBtn_SalvaClick>(),
};

}  // namespace
}  // namespace qoFtDesc

// ---------------------------------------------------------------------------------------------
// The window

TFormFtDesc::TFormFtDesc() : TForm("TFormFtDesc") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Annulla = &BitBtn_Annulla});
  Cornice.OnShow = Evento(this, &TFormFtDesc::FormShow);
  DisponiFinestra(*this, qoFtDesc::kFinestra, qoFtDesc::kControlli);
  OpenDialog1.Filter = qoFtDesc::kFiltroTesto;
  SaveDialog1.Filter = qoFtDesc::kFiltroTesto;
  OpenDialog1.InitialDir = SaveDialog1.InitialDir = RisolviCartellaImpostata(Cartelle.CartellaDocumenti);
}

// Colours are applied at show time, not in the constructor, because the window outlives a single
// opening and the colour settings may change in between.
void TFormFtDesc::FormShow(TObject*) {
  Panel_Dati.Color = ColoriFinestre.ColoreSfondo;
  Panel_Dati.ParentColor = false;
}

void TFormFtDesc::Memo1Change(TObject*) {
  Label1.Caption = "Linee " + std::to_string(Memo1.Lines.Count());
  Label1.Changed();
}

void TFormFtDesc::BitBtn_OkClick(TObject*) {
  // ApriDescrizioneLunga reads this flag and not the modal result, so closing the window in any
  // way other than OK counts as a cancel.
  Confermato = true;
  ModalResult = mrOk;
}
void TFormFtDesc::BitBtn_AnnullaClick(TObject*) { ModalResult = mrCancel; }

void TFormFtDesc::BitBtn_LeggiClick(TObject*) {
  OpenDialog1.InitialDir = RisolviCartellaImpostata(Cartelle.CartellaDocumenti);
  if (!OpenDialog1.Execute()) return;
  // Loading goes through a separate list so that a failed read leaves the text already typed in
  // the memo.
  TStringList righe;
  if (!righe.LoadFromFile(OpenDialog1.FileName)) {
    MostraErrore("Impossibile leggere il file " + OpenDialog1.FileName);
    return;
  }
  Memo1.Lines.Assign(righe);
}

void TFormFtDesc::BitBtn_SalvaClick(TObject*) {
  SaveDialog1.InitialDir = RisolviCartellaImpostata(Cartelle.CartellaDocumenti);
  if (!SaveDialog1.Execute()) return;
  std::string nome = SaveDialog1.FileName;
  // A name typed as "nota" becomes "nota.txt", while "nota.log" is kept as it is.
  if (ExtractFileExt(nome).empty()) nome += ".txt";
  if (!Memo1.Lines.SaveToFile(nome)) MostraErrore("Impossibile scrivere il file " + nome);
}

// ---------------------------------------------------------------------------------------------
// Routines

TFormFtDesc& FinestraDescrizioneLunga() {
  if (!qoFtDesc::FormFtDesc) qoFtDesc::FormFtDesc = std::make_unique<TFormFtDesc>();
  return *qoFtDesc::FormFtDesc;
}
void CreaFinestraDescrizioneLunga() { FinestraDescrizioneLunga(); }
void LiberaFinestraDescrizioneLunga() { qoFtDesc::FormFtDesc.reset(); }

// The length is both input and output, and changes only on OK; the "Auto" choice is stored even
// after a cancel.
bool ApriDescrizioneLunga(const std::string& testo, int32_t& lunghezza) {
  TFormFtDesc& f = FinestraDescrizioneLunga();
  f.Confermato = false;
  f.Memo1.Clear();
  if (TestoNonVuoto(testo)) {
    // EstraiCampo takes fields off this working copy, and the loop ends when nothing is left of
    // it.
    std::string resto = testo;
    while (!resto.empty()) f.Memo1.Lines.Add(EstraiCampo(resto));
  }
  // Called directly so that the line count is right even when the text is empty and no line was
  // added.
  f.Memo1Change(&f);
  f.SpinEdit1.Value = lunghezza;
  f.CheckBox1.Checked = UltDocumenti.FtDescAutoOk;
  f.ActiveControl = &f.Memo1;
  f.ShowModal();
  if (f.Confermato) lunghezza = f.SpinEdit1.Value;
  UltDocumenti.FtDescAutoOk = f.CheckBox1.Checked;
  return f.Confermato;
}

// Returns the memo as it stands, confirmed or not, so the result of ApriDescrizioneLunga must be
// checked first.
std::vector<std::string> RigheDescrizioneLunga() { return FinestraDescrizioneLunga().Memo1.Lines.ToVector(); }

void SeminaCasoLog(uint32_t seme) { qoFtDesc::CasoLog.Generatore.seed(seme); }

int NumeroCasualeLog(int n) {
  // The distribution needs a lower bound no greater than the upper one, which n = 0 would break
  // with the range 0 to -1.
  if (n <= 1) return 0;
  return std::uniform_int_distribution<int>(0, n - 1)(qoFtDesc::CasoLog.Generatore);
}

void RiduciLog(const std::string& percorso, double limiteMB) {
  if (!FileExists(percorso)) return;
  const int64_t dimensione = FileSize(percorso);
  // A megabyte here is 1,000,000 bytes, so a limit of 3 leaves files of up to 3,000,000 bytes
  // alone.
  if (dimensione <= static_cast<int64_t>(std::nearbyint(limiteMB * 1000000.0))) return;
  // Count the lines.
  int64_t conta = 0;
  {
    TQorTextFile f;
    if (!f.OpenRead(percorso)) return;
    std::string riga;
    while (f.ReadLine(riga)) ++conta;
    // A read error would give too low a count and a wrong halfway point, so the log is left
    // untouched.
    if (f.LastError() != 0) return;
  }
  const std::string bak = ChangeFileExt(percorso, ".BAK");
  // Must come before the deletion below: for a path already ending in .BAK, both names are the
  // same file and the log itself would be deleted.
  if (bak == percorso) return;
  if (FileExists(bak) && !DeleteFile(bak)) return;
  if (!RenameFile(percorso, bak)) return;
  // The BAK file keeps the whole log; the log keeps the lines after the first half.
  TQorTextFile in;
  if (!in.OpenRead(bak)) return;
  TQorTextFile out;
  if (!out.CreateAside(percorso)) return;
  std::string riga;
  int64_t n = 0;
  const int64_t meta = conta / 2;
  while (in.ReadLine(riga)) {
    ++n;
    if (n > meta && !out.WriteLine(riga)) return;
  }
  // Leaving before Commit, here or on a failed write, still leaves the whole log in the BAK file.
  if (in.LastError() != 0) return;
  out.Commit();
}

void RiduciLogAttivita(int32_t n) { RiduciLog(CreaNomeFileLog(n), 3); }

bool RiduciFileLog() {
  // Draws run from 0 to 299 and only 0 to 9 go on, so about one call in 30 does the work.
  if (NumeroCasualeLog(300) > 9) return false;
  // With several users, only station 1 trims, so that stations don't rename the same logs at once.
  if (Rete.MultiUtenteOk && Rete.NumPostazione != 1) return false;
  RiduciLog(PercorsoLogErrori(), 1);
  for (int n = 1; n <= 8; ++n) RiduciLogAttivita(n);
  RiduciLog(CreaNomeLogAccessi(), 12);
  // True means the checks were passed and the logs examined, not that any of them was shortened.
  return true;
}

void AzzeraStatoFtDesc() {
  // Clears the flag only on an existing window, so a reset doesn't create one.
  if (qoFtDesc::FormFtDesc) qoFtDesc::FormFtDesc->Confermato = false;
}
