/*
 * Holds the choices for importing document lines from a text file and obtains the name of the
 * file. ApriParametriImportazione copies the stored settings into the window and copies them back
 * only after OK. ScegliFileImportazione later reads the same settings in UltDocumenti to decide
 * between the stored name and a dialog.
 */
#include "documents/qoImpDat.h"

#include "archive/qoParUlt.h"
#include "archive/qoParUltVendite.h"
#include "common/HelpHtml.h"
#include "common/qoCartProg.h"
#include "common/qoDomandBarra.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "documents/qoImpDatForm.h"
#include "platform/ui/Layout.h"
#include "platform/os/Beep.h"

namespace qoImpDat {
namespace {

constexpr const char* kFiltroImportazione = "File Dati|*.txt;*.csv|File testo|*.txt|File csv|*.csv|Tutti i file|*.*";

// The position in this array is the layout number kept in ImpDatVal3, so reordering the entries
// would change the meaning of settings already saved.
const char* const kLayout[kNumeroLayoutImportazione] = {
    "AF (codice CR descrizione CR quantità CR prezzo) CR",
    "CSV (codice; descrizione; quantità; prezzo) CR",
    "CSV (codice; quantità; prezzo) CR",
    "CSV (codice; quantità) CR",
    "CSV (codice) CR",
};

using F = TFormpImpDat;
constexpr DatiFinestra kFinestra{.Caption = "Parametri per l'importazione del dettaglio documento da file di testo",
                                 .Larghezza = 480, .Altezza = 300, .Bordo = bsDialog, .Icone = biSystemMenu,
                                 .Posizione = poScreenCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Label1>("Nome file da importare:", 12, 12, 200, 13),
    Ctrl<&F::Edit1>(nullptr, 12, 30, 360, 21),
    Ctrl<&F::Button1>("Scegli ...", 380, 28, 88, 25).Clic<&F::Button1Click>(),
    Ctrl<&F::CheckBox1>("Richiedere ogni volta il nome del file", 12, 60, 300, 17),
    Ctrl<&F::RadioGroup1>(" Tipo codifica dei dati da importare ", 12, 86, 456, 150).Con([](TRadioGroup& g) {
      // Added in array order, which lets ItemIndex be stored and restored directly as the layout
      // number.
      for (const char* l : kLayout) g.Items.Add(l);
    }),
    Ctrl<&F::BitBtn1>("OK", 96, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::BitBtn1Click>(),
    Ctrl<&F::BitBtn3>("Help", 196, 8, kLarghezzaBottone, kAltezzaBottone)
        .Su<&F::Panel1>()
        .Nascosta()
        .Con([](TBitBtn& b) { b.Kind = bkHelp; }),
    Ctrl<&F::BitBtn2>("Annulla", 296, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1>(),
};

}  // namespace
}  // namespace qoImpDat

// A negative stored value is replaced before LimitaIndice sees it: -1 gives layout 0.
int LeggiLayoutImportazione() { return UltDocumenti.ImpDatVal3 < 0 ? 0 : LimitaIndice(UltDocumenti.ImpDatVal3, kNumeroLayoutImportazione); }

TFormpImpDat::TFormpImpDat() : TForm("TFormpImpDat") {
  Cornice.Collega(*this, Panel1, JvGradient1, {.Ok = &BitBtn1, .Annulla = &BitBtn2});
  DisponiFinestra(*this, qoImpDat::kFinestra, qoImpDat::kControlli);
  Label1.FocusControl = &Edit1;
}

void TFormpImpDat::Button1Click(TObject*) {
  OpenDialog1.InitialDir = CartelleProgramma.CartellaProgramma;
  OpenDialog1.Title = "Nome file di testo da importare";
  OpenDialog1.Filter = qoImpDat::kFiltroImportazione;
  // Starts without a proposed name. If the dialog is cancelled, Edit1 keeps its text.
  OpenDialog1.FileName = "";
  if (OpenDialog1.Execute()) Edit1.Text = OpenDialog1.FileName;
}

void TFormpImpDat::BitBtn1Click(TObject*) {
  // ApriParametriImportazione tests this flag, not the modal result, so a window closed by other
  // means counts as cancelled.
  OkFlag = 1;
  ModalResult = mrOk;
}

void ApriParametriImportazione() {
  TFormpImpDat f;
  f.OkFlag = 0;
  f.Edit1.Text = UltDocumenti.ImpDatVal1;
  f.CheckBox1.Checked = UltDocumenti.ImpDatVal2;
  f.RadioGroup1.ItemIndex = LeggiLayoutImportazione();
  f.ShowModal();
  if (f.OkFlag != 1) return;
  UltDocumenti.ImpDatVal1 = f.Edit1.Text;
  UltDocumenti.ImpDatVal2 = f.CheckBox1.Checked;
  // With no button selected ItemIndex is -1, which is stored as layout 0.
  UltDocumenti.ImpDatVal3 = f.RadioGroup1.ItemIndex < 0 ? 0 : f.RadioGroup1.ItemIndex;
}

uint8_t ScegliFileImportazione(std::string& nomeFile, TOpenDialog& dialogo) {
  // Emptied first, so a cancelled dialog cannot leave the caller's earlier name in place and be
  // taken for a choice.
  nomeFile.clear();
  if (UltDocumenti.ImpDatVal2 || UltDocumenti.ImpDatVal1.empty()) {
    dialogo.InitialDir = CartelleProgramma.CartellaProgramma;
    dialogo.Title = "Importare i dati da:";
    dialogo.Filter = qoImpDat::kFiltroImportazione;
    // Only the name part of the stored path is proposed, since the dialog opens in the program
    // folder.
    dialogo.FileName = EstraiNomeFile(UltDocumenti.ImpDatVal1);
    if (dialogo.Execute()) nomeFile = dialogo.FileName;
  } else {
    nomeFile = UltDocumenti.ImpDatVal1;
  }
  if (nomeFile.empty()) return 0;
  SystemBeep();
  return 1;
}
