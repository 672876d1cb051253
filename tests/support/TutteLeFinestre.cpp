#include "support/TutteLeFinestre.h"

#include <algorithm>
#include <sstream>
#include <typeinfo>

#include "common/qolibTxt.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"
#include "archive/qoArOrdiForm.h"
#include "archive/qoDatPwoForm.h"
#include "archive/qoPasswoForm.h"
#include "common/HelpHtmlForm.h"
#include "common/hhLegStrForm.h"
#include "common/qoAntStForm.h"
#include "common/qoArroScForm.h"
#include "common/qoCalcInForm.h"
#include "common/qoCalcolForm.h"
#include "common/qoDomandForm.h"
#include "common/qoMessaggForm.h"
#include "common/qoModColForm.h"
#include "common/qoScNfilForm.h"
#include "common/qoTabellForm.h"
#include "common/qoVdMultiForm.h"
#include "common/qoVisAggForm.h"
#include "common/qoVisManForm.h"
#include "common/qoVisMesForm.h"
#include "common/qocalcdtForm.h"
#include "common/qsLegStrForm.h"
#include "documents/qoAnlDttForm.h"
#include "documents/qoCancDcForm.h"
#include "documents/qoDdtCanForm.h"
#include "exchange/qoDocXmlForm.h"
#include "exchange/qoEditorForm.h"
#include "exchange/qoEmailForm.h"
#include "exchange/qoScriviLettForm.h"
#include "exchange/qoWriChiaviForm.h"
#include "documents/qoDttStoForm.h"
#include "documents/qoExpDocForm.h"
#include "documents/qoFattm1Form.h"
#include "documents/qoFtCancForm.h"
#include "documents/qoFtDescForm.h"
#include "documents/qoImpDatForm.h"
#include "documents/qoLegTotForm.h"
#include "documents/qoScaricForm.h"
#include "documents/qoSysFatForm.h"
#include "documents/qobolfatForm.h"
#include "documents/qofattm2Form.h"
#include "documents/qofattm3Form.h"
#include "documents/qonumfatForm.h"
#include "documents/qopAggDetForm.h"
#include "masterdata/qoAggCapForm.h"
#include "masterdata/qoAlberoForm.h"
#include "masterdata/qoArModRForm.h"
#include "masterdata/qoArNoteForm.h"
#include "masterdata/qoArSommForm.h"
#include "masterdata/qoCatImgForm.h"
#include "masterdata/qoCatMultiForm.h"
#include "masterdata/qoCategForm.h"
#include "masterdata/qoCodFisForm.h"
#include "masterdata/qoImpTxtForm.h"
#include "masterdata/qoImportaDatiForm.h"
#include "masterdata/qoInsMisForm.h"
#include "masterdata/qoLiPersForm.h"
#include "masterdata/qoListScForm.h"
#include "masterdata/qoPnMLisForm.h"
#include "masterdata/qoRicerForm.h"
#include "masterdata/qoRsLiPeForm.h"
#include "masterdata/qoTabPrzForm.h"
#include "masterdata/qoTab_D_MForm.h"
#include "masterdata/qoinseriForm.h"
#include "printing/qoAStGrfForm.h"
#include "printing/qoAntpStForm.h"
#include "printing/qoLegPdpForm.h"
#include "printing/qoModPdPForm.h"
#include "printing/qoScAllineamForm.h"
#include "printing/qoAnStParForm.h"
#include "printing/qoAntSt3Form.h"
#include "printing/qoStAnagForm.h"
#include "printing/qoStModuForm.h"
#include "printing/qoStEticForm.h"
#include "archive/qoMagazzForm.h"
#include "warehouse/qoProduzForm.h"
#include "printing/qoScTipoForm.h"
#include "printing/qofattstForm.h"
#include "shell/Qor_PgmForm.h"
#include "shell/qoAboutForm.h"
#include "shell/qoArcAttForm.h"
#include "shell/qoArchDtForm.h"
#include "shell/qoArchNmForm.h"
#include "shell/qoArchstForm.h"
#include "shell/qoCntArcForm.h"
#include "shell/qoCpxPerForm.h"
#include "shell/qoCreaArchForm.h"
#include "shell/qoDatSysForm.h"
#include "shell/qoDirLavForm.h"
#include "shell/qoDuplicaArchForm.h"
#include "shell/qoInvDatForm.h"
#include "shell/qoLogDocForm.h"
#include "shell/qoSavPerForm.h"
#include "shell/qoSysArcForm.h"
#include "shell/qoSysAziForm.h"
#include "shell/qoVisLogForm.h"
#include "warehouse/qoCanPnMForm.h"
#include "warehouse/qoPnMAggForm.h"
#include "warehouse/qoPnMInvForm.h"
#include "warehouse/qoPnMRotForm.h"
#include "warehouse/qoValMagForm.h"
#include "receivables/qoCdScadForm.h"
#include "receivables/qoCreaScForm.h"
#include "receivables/qoIncDocForm.h"
#include "receivables/qoPagDocForm.h"
#include "receivables/qoRicevutaForm.h"
#include "receivables/qoRiBaForm.h"
#include "exchange/qoContabForm.h"
#include "exchange/qoImpDocForm.h"
#include "receivables/qoScScadForm.h"
#include "receivables/qoScadenForm.h"
#include "warehouse/qoPnMmodForm.h"
#include "warehouse/qoPnMqmdForm.h"
#include "warehouse/qoPnMqtaForm.h"
#include "warehouse/qoDisLavForm.h"
#include "warehouse/qoQtaSscForm.h"
#include "warehouse/qoPrCostForm.h"
#include "warehouse/qoRp_QtaForm.h"
#include "warehouse/qoPnMricForm.h"
#include "warehouse/qoPnotaMForm.h"
#include "cashjournal/qpBilancForm.h"
#include "cashjournal/qpricercForm.h"
#include "cashjournal/qpsalmenForm.h"
#include "cashjournal/qpmoddaaForm.h"
#include "cashjournal/qpCodMovForm.h"
#include "cashjournal/qoRicCatForm.h"
#include "cashjournal/qpsaltotForm.h"
#include "cashjournal/qppnpersForm.h"
#include "cashjournal/qpprnotaForm.h"
#include "cashjournal/qpschedaForm.h"
#include "countersale/qoRegCasForm.h"
#include "countersale/qoSysDetForm.h"
#include "countersale/qoCarProForm.h"
#include "countersale/qoVenDetForm.h"
#include "transfers/qoTrasfDForm.h"
#include "transfers/qoTrasfRForm.h"
#include "transfers/qoRiepDtForm.h"
#include "transfers/qoRiepilForm.h"
#include "transfers/qoMergDcForm.h"
#include "transfers/qoRpOrdnForm.h"
#include "transfers/qoRpCatMForm.h"
#include "transfers/qoRpDRicForm.h"
#include "transfers/qoRpDettForm.h"
#include "cashjournal/qpScCMovForm.h"
#include "cashjournal/qpscscheForm.h"
#include "cashjournal/qpcontiForm.h"
#include "cashjournal/qoTabInPForm.h"
#include "cashjournal/qoRegPnoForm.h"
#include "cashjournal/qoTabSchForm.h"
#include "cashjournal/qoTabP_NForm.h"
#include "cashjournal/qpRegMulForm.h"
#include "receivables/qoEstConForm.h"
#include "receivables/qoRpEstCForm.h"
#include "receivables/qoStEstCForm.h"
#include "statistics/qoAnagrStatForm.h"
#include "statistics/qoExpTotForm.h"
#include "statistics/qoGraficiForm.h"
#include "statistics/qopStatForm.h"
#include "statistics/qoStatFattForm.h"
#include "statistics/qoStatMagForm.h"
#include "statistics/qoVarFattForm.h"
#include "statistics/qoVarVendForm.h"

namespace qortest {

#define FINESTRA(T) \
  Finestra { #T, [] { return std::unique_ptr<TForm>(std::make_unique<T>()); } }

const std::vector<Finestra>& TutteLeFinestre() {
  static const std::vector<Finestra> v = {
    FINESTRA(TAboutBox),
    FINESTRA(TFormCanPnM),
    FINESTRA(TFormDisLav),
    FINESTRA(TFormQtaSsc),
    FINESTRA(TFormPrCost),
    FINESTRA(TFormRp_Qta),
    FINESTRA(TFormPnotaM),
    FINESTRA(TFormScheda),
    FINESTRA(TFormpBilanc),
    FINESTRA(TFormpRicerc),
    FINESTRA(TFormpSalMen),
    FINESTRA(TFormpModDaa),
    FINESTRA(TFormpCodMov),
    FINESTRA(TFormRicCat),
    FINESTRA(TFormpSalTot),
    FINESTRA(TFormPnPers),
    FINESTRA(TFormPrNota),
    FINESTRA(TFormScScheda),
    FINESTRA(TFormScConto),
    FINESTRA(TFormpScCmov),
    FINESTRA(TFormpConti),
    FINESTRA(TFormTabInP),
    FINESTRA(TFormRegPnot),
    FINESTRA(TFormTabSch),
    FINESTRA(TFormTabPnota),
    FINESTRA(TFormRegMultipla),
    FINESTRA(TFormPnMric),
    FINESTRA(TFormPnMmod),
    FINESTRA(TFormPnMqta),
    FINESTRA(TFormPnMqmd),
    FINESTRA(TFormMagDef),
    FINESTRA(TFormMagazz),
    FINESTRA(TFormProduz),
    FINESTRA(TForm1),
    FINESTRA(TFormAgg),
    FINESTRA(TFormAggCap),
    FINESTRA(TFormAlbero),
    FINESTRA(TFormAnlDtt),
    FINESTRA(TFormAnteprimaSt),
    FINESTRA(TFormAntpSt),
    FINESTRA(TFormAntStGrf),
    FINESTRA(TFormArModR),
    FINESTRA(TFormArNote),
    FINESTRA(TFormArOrdi),
    FINESTRA(TFormArSomm),
    FINESTRA(TFormArcAtt),
    FINESTRA(TFormArchDt),
    FINESTRA(TFormArchNm),
    FINESTRA(TFormArchst),
    FINESTRA(TFormArroSc),
    FINESTRA(TFormBolFat),
    FINESTRA(TFormCalc),
    FINESTRA(TFormCalcDate),
    FINESTRA(TFormCalcIn),
    FINESTRA(TFormCancDc),
    FINESTRA(TFormCatImg),
    FINESTRA(TFormCatMulti),
    FINESTRA(TFormCateg),
    FINESTRA(TFormCntArc),
    FINESTRA(TFormCodFis),
    FINESTRA(TFormCpxPer),
    FINESTRA(TFormCreaArch),
    FINESTRA(TFormDatSys),
    FINESTRA(TFormDatiPassword),
    FINESTRA(TFormDdtCan),
    FINESTRA(TFormDocXml),
    FINESTRA(TFormWriDomande),
    FINESTRA(TEditorMainForm),
    FINESTRA(TParagraphFormatForm),
    FINESTRA(TFormWriteDoc),
    FINESTRA(TFormEmail),
    FINESTRA(TFormDirLav),
    FINESTRA(TFormDomand),
    FINESTRA(TFormDttSto),
    FINESTRA(TFormDuplicaArch),
    FINESTRA(TFormExpDoc),
    FINESTRA(TFormFattSt),
    FINESTRA(TFormFtCanc),
    FINESTRA(TFormFtDesc),
    FINESTRA(TFormHelpHtml),
    FINESTRA(TFormImpTxt),
    FINESTRA(TFormImportaDati),
    FINESTRA(TFormInsMis),
    FINESTRA(TFormInser),
    FINESTRA(TFormInvDat),
    FINESTRA(TFormLegTot),
    FINESTRA(TFormLeggiNomeLink),
    FINESTRA(TFormLeggiPdp),
    FINESTRA(TFormLeggiStr),
    FINESTRA(TFormLiPers),
    FINESTRA(TFormListSc),
    FINESTRA(TFormLogDoc),
    FINESTRA(TFormMessaggio),
    FINESTRA(TFormMfat1),
    FINESTRA(TFormMfat2),
    FINESTRA(TFormMfat3),
    FINESTRA(TFormModCol),
    FINESTRA(TFormModPdP),
    FINESTRA(TFormNumFat),
    FINESTRA(TFormPassWord),
    FINESTRA(TFormPnMLis),
    FINESTRA(TFormPnMAgg),
    FINESTRA(TFormPnMInv),
    FINESTRA(TFormPnMqIv),
    FINESTRA(TFormPnMRot),
    FINESTRA(TFormValMag),
    FINESTRA(TFormRialMag),
    FINESTRA(TFormRicer),
    FINESTRA(TFormRicevuta),
    FINESTRA(TFormRsLiPe),
    FINESTRA(TFormSavPer),
    FINESTRA(TFormScAllineam),
    FINESTRA(TFormStEtic),
    FINESTRA(TFormStAnag),
    FINESTRA(TFormAnStParametri),
    FINESTRA(TFormAnteprimaSt3),
    FINESTRA(TFormStModu),
    FINESTRA(TFormScNfil),
    FINESTRA(TFormScTipo),
    FINESTRA(TFormScaric),
    FINESTRA(TFormScaden),
    FINESTRA(TFormScScad),
    FINESTRA(TFormCdScad),
    FINESTRA(TFormCreaSc),
    FINESTRA(TFormPagDoc),
    FINESTRA(TFormIncDoc),
    FINESTRA(TFormSysArc),
    FINESTRA(TFormRegCas),
    FINESTRA(TFormSysDet),
    FINESTRA(TFormVenDet),
    FINESTRA(TFormCarPro),
    FINESTRA(TFormSysAzi),
    FINESTRA(TFormSysFat),
    FINESTRA(TFormTabPrz),
    FINESTRA(TFormTab_D_M),
    FINESTRA(TFormTabell),
    FINESTRA(TFormVdMulti),
    FINESTRA(TFormTrasfD),
    FINESTRA(TFormTrasfR),
    FINESTRA(TFormRiepDt),
    FINESTRA(TFormRiepil),
    FINESTRA(TFormMergDoc),
    FINESTRA(TFormRpOrdn),
    FINESTRA(TFormRpCatM),
    FINESTRA(TFormRpDettRic),
    FINESTRA(TFormRiepDett),
    FINESTRA(TFormEstCon),
    FINESTRA(TFormRpEstC),
    FINESTRA(TFormRiba),
    FINESTRA(TFormContab),
    FINESTRA(TFormImpDoc),
    FINESTRA(TFormStEstC),
    FINESTRA(TFormVisLog),
    FINESTRA(TFormVisMan),
    FINESTRA(TFormVisMes),
    FINESTRA(TFormpAggDet),
    FINESTRA(TFormpImpDat),
    FINESTRA(TFormGbar), FINESTRA(TFormGcir), FINESTRA(TFormGlin), FINESTRA(TFormGorz),
    FINESTRA(TFormGvol), FINESTRA(TFormGpun), FINESTRA(TFormGtot), FINESTRA(TFormGtli),
    FINESTRA(TFormpStat),
    FINESTRA(TFormAnagrStat),
    FINESTRA(TFormExpTot),
    FINESTRA(TFormvStatisFatt),
    FINESTRA(TFormvRpVend),
    FINESTRA(TFormvRpFatt),
    FINESTRA(TFormvStatis),
  };
  return v;
}


namespace {

class MisuraCairo : public Misura {
 public:
  int Testo(const TFont& font, const std::string& testo) const override {
    static TBitmap b(4, 4);
    b.Canvas().Font = font;
    return b.Canvas().TextWidth(StripAccelerator(testo));
  }
  int Casella(const TFont& font, const std::string& testo, bool) const override { return Testo(font, testo) + 18; }
  int Bottone(const TControl& c) const override { return Testo(c.EffectiveFont(), c.Caption) + 6; }
};

// Drawn behind the other controls by design: gradients, bevels, shapes, and whatever fills its
// parent without being a windowed control (a background picture).
bool Sfondo(const TControl& c) {
  if (dynamic_cast<const TGradient*>(&c) || dynamic_cast<const TBevel*>(&c) || dynamic_cast<const TShape*>(&c))
    return true;
  return c.Align == alClient && !dynamic_cast<const TWinControl*>(&c);
}

bool Casella(const TControl& c) {
  return dynamic_cast<const TCheckBox*>(&c) || dynamic_cast<const TRadioButton*>(&c);
}

// The room the control needs along its width for its caption: a one-line label that sizes itself
// grows to its text; a check box or radio button needs its box beside the text; a button its
// margins. 0 when the caption asks no room.
int LarghezzaDidascalia(const TControl& c, const Misura& m) {
  if (c.Caption.empty()) return 0;
  if (auto* l = dynamic_cast<const TLabel*>(&c)) return !l->WordWrap ? m.Testo(c.EffectiveFont(), c.Caption) : 0;
  if (Casella(c)) return m.Casella(c.EffectiveFont(), c.Caption, dynamic_cast<const TRadioButton*>(&c) != nullptr);
  if (dynamic_cast<const TButton*>(&c)) return m.Bottone(c);
  return 0;
}

bool EtichettaAutomatica(const TControl& c) {
  auto* l = dynamic_cast<const TLabel*>(&c);
  return l && l->AutoSize && !l->WordWrap;
}

TRect Ingombro(const TControl& c, const Misura& m) {
  TRect r = c.BoundsRect();
  // A one-line label that sizes itself is as wide as its text, whatever its designed width.
  if (EtichettaAutomatica(c) && !c.Caption.empty() && c.Align == alNone) {
    auto* l = static_cast<const TLabel*>(&c);
    const int w = LarghezzaDidascalia(c, m);
    if (l->Alignment == taRightJustify)
      r.Left = r.Right - w;
    else if (l->Alignment == taLeftJustify)
      r.Right = r.Left + w;
  }
  return r;
}

bool Fuori(const TRect& r, const TRect& area) {
  return r.Left < area.Left || r.Top < area.Top || r.Right > area.Right || r.Bottom > area.Bottom;
}

bool Sovrapposti(const TRect& a, const TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

bool Condividono(const TControl& a, const TControl& b) {
  return a.SharesPlaceWith == &b || b.SharesPlaceWith == &a ||
         (a.SharesPlaceWith && a.SharesPlaceWith == b.SharesPlaceWith);
}

std::string NomeDi(const TControl& c) {
  if (!c.Name.empty()) return c.Name;
  std::ostringstream o;
  o << typeid(c).name() << " \"" << c.Caption << "\" (" << c.Left << "," << c.Top << "," << c.Width << "," << c.Height
    << ")";
  return o.str();
}

// A caption wider than its own control shows cut: a check box, a radio button, a button, a label
// that does not size itself or wrap; and a grid's column title wider than its column.
// What one run of the check judges: the measure of the texts, and whether the window is in a
// state of use. There a grid column still at the grid's default width is judged (the window has
// sized its columns by then), and a hidden control is not placed (it shows in another state,
// which may size the window otherwise). As a window first opens, a column at the default width
// is left to the window that sizes it when the data come, and a hidden control is judged where
// it stands.
struct Giudizio {
  const Misura& M;
  bool InUso;
};

void Tagli(const TControl& c, const Giudizio& g, std::vector<std::string>& problemi) {
  const Misura& m = g.M;
  const bool etichetta = dynamic_cast<const TLabel*>(&c) && !EtichettaAutomatica(c) &&
                         !static_cast<const TLabel&>(c).WordWrap;
  if (Casella(c) || dynamic_cast<const TButton*>(&c) || etichetta) {
    const int serve = LarghezzaDidascalia(c, m);
    if (serve > c.Width)
      problemi.push_back(NomeDi(c) + " taglia la didascalia (" + std::to_string(serve) + " > " +
                         std::to_string(c.Width) + ")");
  }
  // A radio group's buttons stand in columns across it, each as wide as its column.
  if (auto* r = dynamic_cast<const TRadioGroup*>(&c)) {
    const int colonna = (c.Width - 10) / std::max(1, r->Columns);
    for (int i = 0; i < r->Items.Count(); ++i) {
      const int serve = m.Casella(c.EffectiveFont(), r->Items[i], true);
      if (serve > colonna)
        problemi.push_back(NomeDi(c) + " taglia la voce \"" + r->Items[i] + "\" (" + std::to_string(serve) + " > " +
                           std::to_string(colonna) + ")");
    }
  }
  if (auto* griglia = dynamic_cast<const TStringGrid*>(&c)) {
    const TStringGrid* gr = griglia;
    const TFont font = gr->EffectiveFont();
    // The titles and the rows a window shows first: what its state put there is what the user
    // reads (a date, an amount, a code). A long list is judged by its first screenful.
    const int righe = std::min(gr->RowCount(), gr->FixedRows + 40);
    for (int r = 0; r < righe; ++r)
      for (int k = 0; k < gr->ColCount(); ++k) {
        const std::string& t = gr->Cells(k, r);
        const int w = gr->ColWidths(k);
        // Drawn two pixels in; a column of a few pixels is hidden on purpose.
        if (t.empty() || w < 10 || (w == gr->DefaultColWidth && !g.InUso)) continue;
        const int serve = MisuraTela().Testo(font, t) + 3;
        if (serve <= w) continue;
        const std::string dove = r < gr->FixedRows ? "il titolo" : "il testo della riga " + std::to_string(r);
        problemi.push_back(NomeDi(c) + " taglia " + dove + " \"" + t + "\" della colonna " + std::to_string(k) + " (" +
                           std::to_string(serve) + " > " + std::to_string(w) + ")");
      }
  }
}


// The rows a grid holds, up to those of a short table, show whole inside it: what lies below its
// bottom, or under the scroll bar of columns that pass its side, is cut off until the user
// scrolls (a table window sized for fewer rows than it holds, the payment rows of an invoice).
// Columns may pass the side: a list of many columns scrolls sideways, each text whole.
void RigheGriglia(const TControl& c, std::vector<std::string>& problemi) {
  // A page of a page control shows in its turn.
  if (!c.Visible && !dynamic_cast<const TTabSheet*>(&c)) return;
  if (auto* w = dynamic_cast<const TWinControl*>(&c))
    for (const TControl* figlio : w->Controls()) RigheGriglia(*figlio, problemi);
  auto* gr = dynamic_cast<const TStringGrid*>(&c);
  if (!gr) return;
  // A row holds data when more than one of its cells does: a numbering column alone is the
  // window's, ready for rows to come. A long list scrolls: its first rows show, as many as a
  // short table holds.
  constexpr int kRigheBrevi = 10;
  const int righe = std::min(gr->RowCount(), gr->FixedRows + kRigheBrevi);
  int ultima = -1;
  for (int r = gr->FixedRows; r < righe; ++r) {
    int piene = 0;
    for (int k = 0; k < gr->ColCount(); ++k)
      if (!TogliSpazi(gr->Cells(k, r)).empty() && gr->ColWidths(k) >= 10) ++piene;
    if (piene >= 2) ultima = r;
  }
  if (ultima < gr->FixedRows) return;
  int larghe = 0, alte = 0;
  for (int k = 0; k < gr->ColCount(); ++k) larghe += gr->ColWidths(k) + 1;
  for (int r = 0; r <= ultima; ++r) alte += gr->RowHeights(r) + 1;
  // The frame, and a scroll bar where the columns pass the side.
  const int bordo = 4, barra = 17;
  const int alto = gr->Height - bordo - (larghe > gr->Width - bordo ? barra : 0);
  if (alte > alto)
    problemi.push_back(NomeDi(c) + " taglia le righe: la riga " + std::to_string(ultima) + " finisce a " +
                       std::to_string(alte) + " su " + std::to_string(alto));
}

void Controlla(const TWinControl& p, const Giudizio& g, std::vector<std::string>& problemi) {
  const Misura& m = g.M;
  // Pages of a page control all stand in its place by design; each page is checked on its own.
  const bool pagine = dynamic_cast<const TPageControl*>(&p) != nullptr;
  // A tool bar that does not wrap cuts its row at its edge: which of its buttons show is the
  // user's choice, made at run time, not the window's layout.
  auto* barra = dynamic_cast<const TToolBar*>(&p);
  // A scroll box scrolls to what stands past its edges (an e-invoice page as its parts open).
  const bool taglia = (barra && !barra->Wrapable) || dynamic_cast<const TScrollBox*>(&p) != nullptr;
  std::vector<const TControl*> visibili;
  const TRect area = p.ClientRect();
  for (const TControl* c : p.Controls()) {
    if (c->Visible && !Sfondo(*c)) visibili.push_back(c);
    // A hidden control shows in some state of the window (a protected document's button): its
    // caption is cut then as now, and so is a place past the side of its parent. (Below the
    // bottom it may stand on purpose: a folded part grows downwards when it opens.)
    if (!c->Visible && !pagine && !Sfondo(*c)) {
      Tagli(*c, g, problemi);
      const TRect r = Ingombro(*c, m);
      if (!taglia && !g.InUso && (r.Left < area.Left || r.Right > area.Right))
        problemi.push_back(NomeDi(*c) + " (nascosto) esce di lato da " + NomeDi(p));
    }
  }
  for (size_t i = 0; i < visibili.size(); ++i) {
    const TControl& a = *visibili[i];
    if (!pagine) {
      Tagli(a, g, problemi);
      const TRect r = Ingombro(a, m);
      if (!taglia && Fuori(r, area))
        problemi.push_back(NomeDi(a) + " esce da " + NomeDi(p));
      for (size_t j = i + 1; j < visibili.size(); ++j) {
        const TControl& b = *visibili[j];
        if (!Condividono(a, b) && Sovrapposti(r, Ingombro(b, m)))
          problemi.push_back(NomeDi(a) + " si sovrappone a " + NomeDi(b));
      }
    }
    if (auto* w = dynamic_cast<const TWinControl*>(&a)) Controlla(*w, g, problemi);
  }
  // Hidden pages too: each is shown in its turn; in a state of use, those whose tab it shows.
  if (pagine)
    for (const TControl* c : p.Controls()) {
      if (c->Visible) continue;
      auto* foglio = dynamic_cast<const TTabSheet*>(c);
      if (g.InUso && foglio && !foglio->TabVisible) continue;
      if (auto* w = dynamic_cast<const TWinControl*>(c)) Controlla(*w, g, problemi);
    }
}

}  // namespace

void ComeAperta(TForm& f) {
  // As the program shows it: laid out at its size before OnShow, and not again after. A window that
  // changes its size in OnShow without laying itself out shows its aligned controls out of place
  // (a bottom bar below its edge), and the check is there to see that.
  f.Realign();
  Fire(f.OnShow, &f);
  Fire(f.OnResize, &f);
}

const Misura& MisuraTela() {
  static const MisuraCairo m;
  return m;
}

std::vector<std::string> ProblemiFinestra(const TForm& f, const Misura& m) {
  std::vector<std::string> problemi;
  Controlla(f, Giudizio{m, false}, problemi);
  return problemi;
}

std::vector<std::string> RigheTagliate(const TForm& f) {
  std::vector<std::string> problemi;
  // The window itself may be hidden: it is checked as it would show.
  for (const TControl* c : f.Controls()) RigheGriglia(*c, problemi);
  return problemi;
}

std::vector<std::string> ProblemiStato(const TForm& f, const Misura& m) {
  std::vector<std::string> problemi;
  Controlla(f, Giudizio{m, true}, problemi);
  return problemi;
}

}  // namespace qortest
