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
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoNonDisp.h"
#include "masterdata/qoRsLiPeForm.h"

RecServiziRsLiPe ServiziRsLiPe;

namespace qoRsLiPe {
namespace {

constexpr int32_t kUltimoProgressivo = 99999999;

const char* const kModi[] = {"No", "Solo se esiste un listino per il cliente", "Sempre per tutti i clienti"};

// The hourglass and the kind's mode, put back however the run ends.
class TGuardiaRun {
 public:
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
  std::unordered_set<int32_t> codici;
  if (!ArchClienti) return codici;
  for (const ELEM* e = ArchClienti->PE; e; e = e->Psucc)
    if (ControllaListinoPers(e->CodiceInt)) codici.insert(e->CodiceInt);
  return codici;
}

}  // namespace
}  // namespace qoRsLiPe

void ImpostaTipoRsLiPe(TipoDocumento tipo, int bollettario) {
  DocAttivo.TipoDocAttivo = tipo;
  ImpostaBollettario(BollettarioUnico() ? 0 : std::clamp(bollettario, 0, NUM_BOLLETTARI - 1));
  if (ServiziRsLiPe.CaricaParametriTipo) ServiziRsLiPe.CaricaParametriTipo();
}

int LeggiModoListiniPers() {
  const int m = ParametriDocumento.AggiornaListiniPers;
  return m == 1 || m == 2 ? m : 0;
}

bool AggiornaListiniDaDocumenti(const RecSceltaRsLiPe& s, EsitoRsLiPe& esito, TProgressBar* barra) {
  esito = EsitoRsLiPe{};
  if (!ServiziRsLiPe.CaricaParametriTipo) {
    FunzioneNonDisponibile();
    return false;
  }
  ImpostaTipoRsLiPe(s.Tipo, s.Bollettario);
  const int modo = LeggiModoListiniPers();
  if (modo == 0 || s.UltimoAnno < s.PrimoAnno) return false;
  if (barra) {
    barra->Position = 0;
    barra->Visible = true;
    barra->Changed();
  }
  {
    qoRsLiPe::TGuardiaRun guardia(ParametriDocumento.AggiornaListiniPers);
    // Mode 1 keeps to the clients that have a list before anything is cleared.
    std::unordered_set<int32_t> filtro;
    if (modo == 1) {
      filtro = qoRsLiPe::ClientiConListino();
      if (filtro.empty()) {
        if (Screen) Screen->SetCursor(crDefault);
        MostraMessaggio("Non vi sono Clienti che hanno Listini Personalizzati");
        if (barra) barra->Visible = false;
        return false;
      }
    }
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
      const int32_t ultimo =
          std::clamp(CalcolaNumeroProposto(DocAttivo.NumDocAttivo, true), 1, qoRsLiPe::kUltimoProgressivo);
      if (barra) {
        barra->Max = ultimo + 1;
        barra->Position = 0;
      }
      for (int32_t n = 1; n <= ultimo; ++n) {
        if (barra) AvanzaBarraProgresso(*barra, n);
        DocAttivo.NumDocAttivo = n;
        ++esito.Letti;
        if (!LeggiDocumento()) continue;
        // A free number holds no document: nobody's list changes for it.
        if (ChiaveLibera(ChiaveDoc)) continue;
        const int32_t cliente = TestataDoc.CodiceDestinatario;
        if (modo == 1 && !filtro.count(cliente)) continue;
        // "agg. in stampa": only documents that were posted count.
        if (soloAggiornati && TestataDoc.Aggiornamenti == 0) continue;
        AggiornaListinoPersDoc(cliente, TestataDoc.GiornoDoc, TestataDoc.MeseDoc, TestataDoc.AnnoDoc);
        ++esito.Aggiornati;
      }
    }
  }
  if (barra) {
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

TFormRsLiPe::TFormRsLiPe() : TForm("TFormRsLiPe") {
  Name = "FormRsLiPe";
  Caption = "Listini Personalizzati";
  BorderStyle = bsDialog;
  BorderIcons = biSystemMenu;
  Position = poScreenCenter;
  SetClientSize(520, 356);

  RadioGroup_Tipo.Caption = " Esportare il documento nelle ... ";
  RadioGroup_Tipo.SetBounds(12, 8, 220, 110);
  RadioGroup_Tipo.OnClick = Evento(this, &TFormRsLiPe::RadioGroup_TipoClick);
  RadioGroup_Bollettario.Caption = " Bollettario ";
  RadioGroup_Bollettario.SetBounds(244, 8, 264, 110);
  RadioGroup_Bollettario.Columns = 2;
  RadioGroup_Bollettario.OnClick = Evento(this, &TFormRsLiPe::RadioGroup_BollettarioClick);

  Label_DaAnno.Caption = "a partire dall'anno";
  Label_DaAnno.SetBounds(12, 132, 120, 16);
  SpinEdit_DaAnno.SetBounds(136, 128, 76, 22);
  SpinEdit_DaAnno.MinValue = 1;
  SpinEdit_DaAnno.MaxValue = 9999;
  Label_AAnno.Caption = "fino all'anno";
  Label_AAnno.SetBounds(244, 132, 90, 16);
  SpinEdit_AAnno.SetBounds(338, 128, 76, 22);
  SpinEdit_AAnno.MinValue = 1;
  SpinEdit_AAnno.MaxValue = 9999;

  RadioGroup_Modo.Caption = " Aggiornare i listini personalizzati ";
  RadioGroup_Modo.SetBounds(12, 162, 496, 82);
  for (const char* m : qoRsLiPe::kModi) RadioGroup_Modo.Items.Add(m);
  // The mode belongs to the document parameters: shown here, changed there.
  RadioGroup_Modo.Enabled = false;

  CheckBox_Azzera.Caption = "Azzerare tutti i Listini prima dell’aggiornamento";
  CheckBox_Azzera.SetBounds(12, 252, 496, 17);
  Label_Avviso.SetBounds(12, 276, 496, 16);
  Label_Avviso.AutoSize = false;
  Label_Avviso.Font.Color = clRed;
  Label_Avviso.Font.Style = fsBold;
  Label_Avviso.ParentFont = false;
  Label_Avviso.Visible = false;
  ProgressBar1.SetBounds(12, 298, 496, 14);
  ProgressBar1.Visible = false;

  PreparaBarraBottoni(Panel1, JvGradient1);
  PreparaBottone(Button_Aggiorna, "Aggiorna Listini", 8, Evento(this, &TFormRsLiPe::Button_AggiornaClick));
  Button_Aggiorna.Width = 120;
  Button_Aggiorna.Hint =
      "Aggiorna i Listini prendendo in considerazione tutti i prezzi di vendita utilizzati nei documenti selezionati.";
  Button_Aggiorna.ShowHint = true;
  PreparaBottone(Button_Chiudi, "Chiudi", 136, Evento(this, &TFormRsLiPe::Button_ChiudiClick));
  Button_Chiudi.Cancel = true;
  PreparaBottone(Button_Help, "Help", 224, nullptr);
  Button_Help.Visible = false;
  OnShow = Evento(this, &TFormRsLiPe::FormShow);
  Realign();
}

void TFormRsLiPe::FormShow(TObject*) { ApplicaColoriFinestra(*this, &JvGradient1, &Panel1); }

TipoDocumento TFormRsLiPe::TipoScelto() const {
  const int i = RadioGroup_Tipo.ItemIndex;
  return static_cast<TipoDocumento>(i >= 0 && i < NumTipiRsLiPe ? i + 1 : 1);
}

void TFormRsLiPe::Inizia() {
  riempimento_ = true;
  RadioGroup_Tipo.Items.Clear();
  for (const char* t : {"Fatture Clienti", "DdT Clienti", "Ordini Clienti"}) RadioGroup_Tipo.Items.Add(t);
  RadioGroup_Tipo.Items.Add(LeggiNomePreventivi());
  const TipoDocumento attuale = DocAttivo.TipoDocAttivo;
  RadioGroup_Tipo.ItemIndex = attuale >= 1 && attuale <= NumTipiRsLiPe ? static_cast<int>(attuale) - 1 : 0;
  SpinEdit_DaAnno.Value = DocAttivo.AnnoContabile;
  SpinEdit_AAnno.Value = DocAttivo.AnnoContabile;
  tipoMostrato_ = 0;
  riempimento_ = false;
  ApplicaTipo();
}

void TFormRsLiPe::ApplicaTipo() {
  const TipoDocumento tipo = TipoScelto();
  DocAttivo.TipoDocAttivo = tipo;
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
  if (s.UltimoAnno < s.PrimoAnno) return;
  if (AggiornaListiniDaDocumenti(s, UltimoEsito, &ProgressBar1)) CheckBox_Azzera.Checked = false;
}

void TFormRsLiPe::Button_ChiudiClick(TObject*) { ModalResult = mrCancel; }

void ApriListiniPersonalizzati() {
  if (!ServiziRsLiPe.CaricaParametriTipo) {
    FunzioneNonDisponibile();
    return;
  }
  RecContestoDoc contesto;
  SalvaContestoDoc(contesto);
  const RecParametriDocumento parametri = ParametriDocumento;
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  if (ControllaAccesso(12, true, true) && ControllaAccesso(TrovaModuloAnagrafica(AClienti7), true, true)) {
    try {
      TFormRsLiPe f;
      f.Inizia();
      f.ShowModal();
    } catch (...) {
      RipristinaContestoDoc(contesto);
      ParametriDocumento = parametri;
      throw;
    }
  }
  RipristinaContestoDoc(contesto);
  ParametriDocumento = parametri;
}
