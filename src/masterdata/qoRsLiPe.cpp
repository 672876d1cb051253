// Rebuild of the personalised price lists: the run over the documents and its window.
#include "masterdata/qoRsLiPe.h"

#include <algorithm>
#include <unordered_set>

#include "archive/qoDatPwo.h"
#include "archive/qoDocFile.h"
#include "archive/qoParDoc.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglDoc.h"
#include "archive/qoglLiPe.h"
#include "common/qoCornice.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoNonDisp.h"
#include "masterdata/qoRsLiPeForm.h"
#include "platform/ui/Layout.h"

// CaricaParametriTipo starts empty, so the entry points below test it first and answer with
// FunzioneNonDisponibile while nothing is registered.
RecServiziRsLiPe ServiziRsLiPe;

namespace qoRsLiPe {
namespace {

// Upper bound for the last number of a year; it is far below the int32_t limit, so the ++n that
// ends the loop cannot overflow.
constexpr int32_t kUltimoProgressivo = 99999999;

// The position in this array is the mode itself: ApplicaTipo uses the mode as ItemIndex, so the
// order must stay 0, 1, 2.
const char* const kModi[] = {"No", "Solo se esiste un listino per il cliente", "Sempre per tutti i clienti"};

// The hourglass and the kind's mode, put back however the run ends.
class TGuardiaRun {
 public:
  // Takes the raw parameter, not the value LeggiModoListiniPers normalises, so an unusual value is
  // put back exactly as it was.
  explicit TGuardiaRun(int modo) : modo_(modo) {
    if (Screen) Screen->SetCursor(crHourGlass);
  }
  ~TGuardiaRun() {
    if (Screen) Screen->SetCursor(crDefault);
    ParametriDocumento.AggiornaListiniPers = modo_;
  }
  TGuardiaRun(const TGuardiaRun&) = delete;
  TGuardiaRun& operator=(const TGuardiaRun&) = delete;

 private:
  int modo_;
};

// The internal codes of the clients that have a list now.
std::unordered_set<int32_t> ClientiConListino() {
  // Stays empty both when there is no client archive and when no client has a list; the run treats
  // the two cases alike.
  std::unordered_set<int32_t> codici;
  if (!ArchClienti) return codici;
  for (const ELEM* e = ArchClienti->PE; e; e = e->Psucc)
    if (ControllaListinoPers(e->CodiceInt)) codici.insert(e->CodiceInt);
  return codici;
}

}  // namespace
}  // namespace qoRsLiPe

// The kind goes first because the check for a single series looks at the current kind, and the
// parameters are loaded last because they depend on both. An ItemIndex of -1 is clamped to series
// 0.
void ImpostaTipoRsLiPe(TipoDocumento tipo, int bollettario) {
  DocAttivo.TipoDocAttivo = tipo;
  ImpostaBollettario(BollettarioUnico() ? 0 : std::clamp(bollettario, 0, NUM_BOLLETTARI - 1));
  if (ServiziRsLiPe.CaricaParametriTipo) ServiziRsLiPe.CaricaParametriTipo();
}

int LeggiModoListiniPers() {
  // A value such as 3 or -1 becomes 0, which makes the run refuse and the window hide its button.
  const int m = ParametriDocumento.AggiornaListiniPers;
  return m == 1 || m == 2 ? m : 0;
}

bool AggiornaListiniDaDocumenti(const RecSceltaRsLiPe& s, EsitoRsLiPe& esito, TProgressBar* barra) {
  // Cleared before any return, so a refused run reports zeros and not the figures of the run
  // before.
  esito = EsitoRsLiPe{};
  if (!ServiziRsLiPe.CaricaParametriTipo) {
    FunzioneNonDisponibile();
    return false;
  }
  // Must precede the reading of the mode, since this call loads the parameters the mode comes
  // from.
  ImpostaTipoRsLiPe(s.Tipo, s.Bollettario);
  const int modo = LeggiModoListiniPers();
  if (modo == 0 || s.UltimoAnno < s.PrimoAnno) return false;
  if (barra) {
    barra->Position = 0;
    barra->Visible = true;
    barra->Changed();
  }
  {
    // The inner block ends the guard's life before the closing message, so the cursor and the mode
    // are already back when the user reads it. The value is captured before Azzera can replace it
    // with 2.
    qoRsLiPe::TGuardiaRun guardia(ParametriDocumento.AggiornaListiniPers);
    // Mode 1 keeps to the clients that have a list before anything is cleared.
    std::unordered_set<int32_t> filtro;
    if (modo == 1) {
      filtro = qoRsLiPe::ClientiConListino();
      if (filtro.empty()) {
        // The guard would restore the cursor only at the return, after the message, so it is done
        // by hand here.
        if (Screen) Screen->SetCursor(crDefault);
        MostraMessaggio("Non vi sono Clienti che hanno Listini Personalizzati");
        if (barra) barra->Visible = false;
        return false;
      }
    }
    // Only the parameter becomes 2; modo keeps its value. In mode 1 the filter therefore still
    // limits the run to the clients found earlier, while the update no longer requires a list that
    // has just been deleted.
    if (s.Azzera) {
      // Cleared lists are rebuilt whatever the kind keeps.
      ParametriDocumento.AggiornaListiniPers = 2;
      CancellaListiniPers();
    }
    const bool soloAggiornati = ParametriDocumento.AggListiniInStampa;
    for (int32_t anno = s.PrimoAnno; anno <= s.UltimoAnno; ++anno) {
      DocAttivo.AnnoLavoro = anno;
      // A number that cannot be read leaves 1, so at least the first document is read.
      DocAttivo.NumDocAttivo = 1;
      LeggiProssimoNumero();
      // At least 1 and at most the limit, so a proposed number of 0 still gives one pass of the
      // loop.
      const int32_t ultimo =
          std::clamp(CalcolaNumeroProposto(DocAttivo.NumDocAttivo, true), 1, qoRsLiPe::kUltimoProgressivo);
      if (barra) {
        barra->Max = ultimo + 1;
        barra->Position = 0;
      }
      for (int32_t n = 1; n <= ultimo; ++n) {
        if (barra) AvanzaBarraProgresso(*barra, n);
        DocAttivo.NumDocAttivo = n;
        // Counts numbers tried, not documents found: with numbers 1 to 3 and number 2 free, Letti
        // ends at 3 and Aggiornati at 2 at most.
        ++esito.Letti;
        // A number that fails to read is skipped and the run goes on; the header fields below are
        // used only after this test and the free-key test.
        if (!LeggiDocumento()) continue;
        // A free number holds no document: nobody's list changes for it.
        if (ChiaveLibera(ChiaveDoc)) continue;
        const int32_t cliente = TestataDoc.CodiceDestinatario;
        if (modo == 1 && !filtro.count(cliente)) continue;
        // "agg. in stampa": only documents that were posted count.
        if (soloAggiornati && TestataDoc.Aggiornamenti == 0) continue;
        // Documents arrive by ascending year and, within a year, by ascending number.
        AggiornaListinoPersDoc(cliente, TestataDoc.GiornoDoc, TestataDoc.MeseDoc, TestataDoc.AnnoDoc);
        ++esito.Aggiornati;
      }
    }
  }
  if (barra) {
    // Max was ultimo + 1, so the loop stops one step short and the bar fills only here.
    barra->Position = barra->Max;
    barra->Changed();
  }
  esito.Eseguito = true;
  MostraMessaggio("Fine aggiornamento Listini Personalizzati");
  if (barra) {
    barra->Visible = false;
    barra->Changed();
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// The window

namespace qoRsLiPe {

using F = TFormRsLiPe;
constexpr DatiFinestra kFinestra{.Nome = "FormRsLiPe", .Caption = "Listini Personalizzati", .Larghezza = 520,
                                 .Altezza = 356, .Bordo = bsDialog, .Icone = biSystemMenu,
                                 .Posizione = poScreenCenter};
// Each row ties a member of the form to its caption, bounds and handlers; DisponiFinestra applies
// the table in the constructor.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::RadioGroup_Tipo>(" Esportare il documento nelle ... ", 12, 8, 220, 110).Clic<&F::RadioGroup_TipoClick>(),
    Ctrl<&F::RadioGroup_Bollettario>(" Bollettario ", 244, 8, 264, 110)
        .Con([](TRadioGroup& g) { g.Columns = 2; })
        .Clic<&F::RadioGroup_BollettarioClick>(),
    Ctrl<&F::Label_DaAnno>("a partire dall'anno", 12, 132, 120, 16),
    Ctrl<&F::SpinEdit_DaAnno>(nullptr, 136, 128, 76, 22).Con([](TSpinEdit& s) {
      s.MinValue = 1;
      s.MaxValue = 9999;
    }),
    Ctrl<&F::Label_AAnno>("fino all'anno", 244, 132, 90, 16),
    Ctrl<&F::SpinEdit_AAnno>(nullptr, 338, 128, 76, 22).Con([](TSpinEdit& s) {
      s.MinValue = 1;
      s.MaxValue = 9999;
    }),
    // The mode belongs to the document parameters: shown here, changed there.
    Ctrl<&F::RadioGroup_Modo>(" Aggiornare i listini personalizzati ", 12, 162, 496, 82)
        .Disabilitata()
        .Con([](TRadioGroup& g) {
          for (const char* m : kModi) g.Items.Add(m);
        }),
    Ctrl<&F::CheckBox_Azzera>("Azzerare tutti i Listini prima dell’aggiornamento", 12, 252, 496, 17),
    Ctrl<&F::Label_Avviso>(nullptr, 12, 276, 496, 16).Nascosta().Con([](TLabel& l) {
      l.AutoSize = false;
      l.Font.Color = clRed;
      l.Font.Style = fsBold;
    }),
    Ctrl<&F::ProgressBar1>(nullptr, 12, 298, 496, 14).Nascosta(),
    Ctrl<&F::Button_Aggiorna>("Aggiorna Listini", 8, 8, 120, kAltezzaBottone)
        .Suggerisce("Aggiorna i Listini prendendo in considerazione tutti i prezzi di vendita utilizzati nei "
                    "documenti selezionati.")
        .Clic<&F::Button_AggiornaClick>(),
    Ctrl<&F::Button_Chiudi>("Chiudi", 136, 8, kLarghezzaBottone, kAltezzaBottone),
    Ctrl<&F::Button_Help>("Help", 224, 8, kLarghezzaBottone, kAltezzaBottone).Nascosta(),
};

}  // namespace qoRsLiPe

// The type and series groups are still empty after construction, so Inizia must run before the
// window is shown.
TFormRsLiPe::TFormRsLiPe() : TForm("TFormRsLiPe") {
  Cornice.Collega(*this, Panel1, JvGradient1, {.Annulla = &Button_Chiudi});
  DisponiFinestra(*this, qoRsLiPe::kFinestra, qoRsLiPe::kControlli);
}

// Index 0 to 3 becomes kind 1 to 4; no selection, index -1, falls back to kind 1.
TipoDocumento TFormRsLiPe::TipoScelto() const {
  const int i = RadioGroup_Tipo.ItemIndex;
  return static_cast<TipoDocumento>(i >= 0 && i < NumTipiRsLiPe ? i + 1 : 1);
}

void TFormRsLiPe::Inizia() {
  // Keeps the click handlers quiet while the groups are filled, so a half-filled window never
  // applies a kind.
  riempimento_ = true;
  RadioGroup_Tipo.Items.Clear();
  for (const char* t : {"Fatture Clienti", "DdT Clienti", "Ordini Clienti"}) RadioGroup_Tipo.Items.Add(t);
  RadioGroup_Tipo.Items.Add(LeggiNomePreventivi());
  const TipoDocumento attuale = DocAttivo.TipoDocAttivo;
  // Kind 3 selects index 2; a kind outside 1 to 4 selects index 0.
  RadioGroup_Tipo.ItemIndex = attuale >= 1 && attuale <= NumTipiRsLiPe ? static_cast<int>(attuale) - 1 : 0;
  SpinEdit_DaAnno.Value = DocAttivo.AnnoContabile;
  SpinEdit_AAnno.Value = DocAttivo.AnnoContabile;
  // No choice yields kind 0, so ApplicaTipo is forced to fill the series group the first time.
  tipoMostrato_ = 0;
  riempimento_ = false;
  ApplicaTipo();
}

void TFormRsLiPe::ApplicaTipo() {
  const TipoDocumento tipo = TipoScelto();
  DocAttivo.TipoDocAttivo = tipo;
  // The series are refilled only when the kind changes; doing it on a series click would throw the
  // user's choice back to the default.
  if (tipo != tipoMostrato_) {
    riempimento_ = true;
    RadioGroup_Bollettario.Items.Clear();
    for (int i = 0; i < NUM_BOLLETTARI; ++i) RadioGroup_Bollettario.Items.Add(LeggiNomeBollettario(i));
    RadioGroup_Bollettario.ItemIndex = LeggiBollettarioPredefinito();
    RadioGroup_Bollettario.Visible = !BollettarioUnico();
    riempimento_ = false;
    tipoMostrato_ = tipo;
  }
  ImpostaTipoRsLiPe(tipo, RadioGroup_Bollettario.ItemIndex);
  const int modo = LeggiModoListiniPers();
  RadioGroup_Modo.ItemIndex = modo;
  Button_Aggiorna.Visible = modo != 0;
  // With several series the mode is a matter of the series, otherwise of the kind, and the warning
  // names the right one.
  Label_Avviso.Caption = RadioGroup_Bollettario.Visible
                             ? "In questo bollettario non vengono gestiti i Listini Personalizzati"
                             : "In questi documenti non vengono gestiti i Listini Personalizzati";
  Label_Avviso.Visible = modo == 0;
  Changed();
}

void TFormRsLiPe::RadioGroup_TipoClick(TObject*) {
  if (!riempimento_) ApplicaTipo();
}

void TFormRsLiPe::RadioGroup_BollettarioClick(TObject*) {
  if (!riempimento_) ApplicaTipo();
}

void TFormRsLiPe::Button_AggiornaClick(TObject*) {
  RecSceltaRsLiPe s;
  s.Tipo = TipoScelto();
  s.Bollettario = RadioGroup_Bollettario.ItemIndex;
  s.PrimoAnno = SpinEdit_DaAnno.Value;
  s.UltimoAnno = SpinEdit_AAnno.Value;
  s.Azzera = CheckBox_Azzera.Checked;
  // Leaves before the run starts, so UltimoEsito keeps the previous outcome.
  if (s.UltimoAnno < s.PrimoAnno) return;
  // Unticked after a completed run, so a second run, say delivery notes after invoices, adds to
  // the lists instead of deleting them. A refused run leaves the tick.
  if (AggiornaListiniDaDocumenti(s, UltimoEsito, &ProgressBar1)) CheckBox_Azzera.Checked = false;
}

void ApriListiniPersonalizzati() {
  if (!ServiziRsLiPe.CaricaParametriTipo) {
    FunzioneNonDisponibile();
    return;
  }
  RecContestoDoc contesto;
  SalvaContestoDoc(contesto);
  // The parameters are copied separately from the context because choosing a kind reloads them.
  const RecParametriDocumento parametri = ParametriDocumento;
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  if (ControllaAccesso(12, true, true) && ControllaAccesso(TrovaModuloAnagrafica(AClienti7), true, true)) {
    try {
      TFormRsLiPe f;
      f.Inizia();
      f.ShowModal();
    } catch (...) {
      // The form is already destroyed here; context and parameters are put back before the
      // exception travels on.
      RipristinaContestoDoc(contesto);
      ParametriDocumento = parametri;
      throw;
    }
  }
  // Reached also when access is denied, because AnnoLavoro has already been changed by then.
  RipristinaContestoDoc(contesto);
  ParametriDocumento = parametri;
}
