// The check of the windows: every form class, as it opens in its default mode (after OnShow),
// shows no two visible sibling controls overlapping (unless its layout table says they stand in
// one place) and every visible control inside its parent's client area, with room for its caption.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <typeinfo>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Layout.h"
#include "platform/ui/StdCtrls.h"
#include "support/TestEnv.h"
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

namespace Finestre_test {
namespace {

struct Finestra {
  const char* Classe;
  std::function<std::unique_ptr<TForm>()> Crea;
};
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

// Windows found broken by the check and not yet mended. This list must shrink to empty: a window
// leaves it when it is mended or when its layout table says which of its controls share a place
// (the test fails while a mended window is still listed).
const std::set<std::string> kNoteRotte = {
};

// Drawn behind the other controls by design: gradients, bevels, shapes, and whatever fills its
// parent without being a windowed control (a background picture).
bool Sfondo(const TControl& c) {
  if (dynamic_cast<const TGradient*>(&c) || dynamic_cast<const TBevel*>(&c) || dynamic_cast<const TShape*>(&c))
    return true;
  return c.Align == alClient && !dynamic_cast<const TWinControl*>(&c);
}

int LarghezzaTesto(const TControl& c, const std::string& testo) {
  static TBitmap b(4, 4);
  b.Canvas().Font = c.EffectiveFont();
  return b.Canvas().TextWidth(StripAccelerator(testo));
}

// The room the control needs along its width for its caption: a one-line label that sizes itself
// grows to its text; a check box or radio button needs its box beside the text; a button its
// margins. 0 when the caption asks no room.
int LarghezzaDidascalia(const TControl& c) {
  if (c.Caption.empty()) return 0;
  if (auto* l = dynamic_cast<const TLabel*>(&c)) return l->AutoSize && !l->WordWrap ? LarghezzaTesto(c, c.Caption) : 0;
  if (dynamic_cast<const TCheckBox*>(&c) || dynamic_cast<const TRadioButton*>(&c))
    return LarghezzaTesto(c, c.Caption) + 18;
  if (dynamic_cast<const TButton*>(&c)) return LarghezzaTesto(c, c.Caption) + 6;
  return 0;
}

TRect Ingombro(const TControl& c) {
  TRect r = c.BoundsRect();
  // A one-line label that sizes itself is as wide as its text, whatever its designed width.
  if (auto* l = dynamic_cast<const TLabel*>(&c); l && l->AutoSize && !l->WordWrap && !c.Caption.empty() &&
                                                 l->Alignment == taLeftJustify && c.Align == alNone) {
    r.Right = r.Left + LarghezzaDidascalia(c);
    return r;
  }
  r.Right = std::max(r.Right, r.Left + LarghezzaDidascalia(c));
  return r;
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

void Controlla(const TWinControl& p, std::vector<std::string>& problemi) {
  // Pages of a page control all stand in its place by design; each page is checked on its own.
  const bool pagine = dynamic_cast<const TPageControl*>(&p) != nullptr;
  // A tool bar that does not wrap cuts its row at its edge: which of its buttons show is the
  // user's choice, made at run time, not the window's layout.
  auto* barra = dynamic_cast<const TToolBar*>(&p);
  const bool taglia = barra && !barra->Wrapable;
  std::vector<const TControl*> visibili;
  for (const TControl* c : p.Controls())
    if (c->Visible && !Sfondo(*c)) visibili.push_back(c);
  const TRect area = p.ClientRect();
  for (size_t i = 0; i < visibili.size(); ++i) {
    const TControl& a = *visibili[i];
    if (!pagine) {
      const TRect r = Ingombro(a);
      if (!taglia && (r.Left < area.Left || r.Top < area.Top || r.Right > area.Right || r.Bottom > area.Bottom))
        problemi.push_back(NomeDi(a) + " esce da " + NomeDi(p));
      for (size_t j = i + 1; j < visibili.size(); ++j) {
        const TControl& b = *visibili[j];
        if (!Condividono(a, b) && Sovrapposti(r, Ingombro(b)))
          problemi.push_back(NomeDi(a) + " si sovrappone a " + NomeDi(b));
      }
    }
    if (auto* w = dynamic_cast<const TWinControl*>(&a)) Controlla(*w, problemi);
  }
  // Hidden pages too: each is shown in its turn.
  if (pagine)
    for (const TControl* c : p.Controls())
      if (!c->Visible)
        if (auto* w = dynamic_cast<const TWinControl*>(c)) Controlla(*w, problemi);
}

std::vector<std::string> ProblemiFinestra(const TForm& f) {
  std::vector<std::string> problemi;
  Controlla(f, problemi);
  return problemi;
}

class Finestre : public qortest::QorTest {};

TEST_F(Finestre, ElencoCompleto) {
  // Every form class of the program is in the list above.
  std::set<std::string> nelSorgente;
  // A class derived from another form class counts too; a class other forms derive from is a
  // shared base, not a window of its own.
  const std::regex classe(R"(class (T\w+) : public (TForm\w*)\b)");
  std::set<std::string> basi;
  for (const auto& e : std::filesystem::recursive_directory_iterator(QOR_TEST_DATA_DIR "/../../src")) {
    const std::string n = e.path().filename().string();
    if (n.size() < 6 || n.substr(n.size() - 6) != "Form.h") continue;
    std::ifstream in(e.path());
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string s = ss.str();
    for (std::sregex_iterator it(s.begin(), s.end(), classe), fine; it != fine; ++it) {
      nelSorgente.insert((*it)[1]);
      if ((*it)[2] != "TForm") basi.insert((*it)[2]);
    }
  }
  for (const std::string& b : basi) nelSorgente.erase(b);
  std::set<std::string> elencate;
  for (const Finestra& f : TutteLeFinestre()) elencate.insert(f.Classe);
  EXPECT_EQ(nelSorgente, elencate);
}

TEST_F(Finestre, NessunaSovrapposizioneNeUscita) {
  std::vector<std::string> rotte;
  for (const Finestra& d : TutteLeFinestre()) {
    SCOPED_TRACE(d.Classe);
    auto f = d.Crea();
    Fire(f->OnShow, f.get());
    f->Realign();
    const auto problemi = ProblemiFinestra(*f);
    if (!problemi.empty()) rotte.push_back(d.Classe);
    if (kNoteRotte.count(d.Classe)) continue;
    for (const std::string& p : problemi) ADD_FAILURE() << d.Classe << ": " << p;
  }
  // A window mended leaves the list of known offenders.
  for (const std::string& n : kNoteRotte)
    EXPECT_TRUE(std::find(rotte.begin(), rotte.end(), n) != rotte.end()) << n << " non e' piu' rotta: toglierla dall'elenco";
}

// The check itself: a planted overlap, a control out of its parent, a caption wider than its
// box are found; a pair the table says shares a place is not.
class FormProva : public TForm {
 public:
  FormProva() : TForm("TFormProva") {}
  TPanel Pannello{this};
  TCheckBox Casella{&Pannello};
  TEdit Testo{&Pannello};
  TEdit Alternativa{&Pannello};
};
constexpr DatiFinestra kProva{.Larghezza = 300, .Altezza = 200};

TEST_F(Finestre, IlControlloTrovaIGuasti) {
  using F = FormProva;
  struct Caso {
    const char* Nome;
    RigaFinestra<F> Casella, Testo, Alternativa;
    bool Rotta;
  };
  const Caso casi[] = {
      {"in ordine", Ctrl<&F::Casella>("Ok", 8, 8, 100, 17), Ctrl<&F::Testo>(nullptr, 8, 30, 100, 21),
       Ctrl<&F::Alternativa>(nullptr, 8, 60, 100, 21), false},
      {"sovrapposti", Ctrl<&F::Casella>("Ok", 8, 8, 100, 17), Ctrl<&F::Testo>(nullptr, 50, 20, 100, 21),
       Ctrl<&F::Alternativa>(nullptr, 8, 60, 100, 21), true},
      {"fuori dal pannello", Ctrl<&F::Casella>("Ok", 8, 8, 100, 17), Ctrl<&F::Testo>(nullptr, 8, 30, 100, 21),
       Ctrl<&F::Alternativa>(nullptr, 250, 60, 100, 21), true},
      {"didascalia tagliata", Ctrl<&F::Casella>("Una didascalia molto piu' lunga della casella", 8, 8, 60, 17),
       Ctrl<&F::Testo>(nullptr, 8, 30, 100, 21), Ctrl<&F::Alternativa>(nullptr, 8, 60, 100, 21), false},
      {"didascalia sul vicino", Ctrl<&F::Casella>("Una didascalia molto piu' lunga", 8, 8, 60, 17),
       Ctrl<&F::Testo>(nullptr, 80, 8, 100, 21), Ctrl<&F::Alternativa>(nullptr, 8, 60, 100, 21), true},
      {"stesso posto dichiarato", Ctrl<&F::Casella>("Ok", 8, 8, 100, 17), Ctrl<&F::Testo>(nullptr, 8, 30, 100, 21),
       Ctrl<&F::Alternativa>(nullptr, 8, 30, 100, 21).Condivide<&F::Testo>(), false},
      {"stesso posto non dichiarato", Ctrl<&F::Casella>("Ok", 8, 8, 100, 17), Ctrl<&F::Testo>(nullptr, 8, 30, 100, 21),
       Ctrl<&F::Alternativa>(nullptr, 8, 30, 100, 21), true},
      {"nascosto", Ctrl<&F::Casella>("Ok", 8, 8, 100, 17), Ctrl<&F::Testo>(nullptr, 8, 30, 100, 21),
       Ctrl<&F::Alternativa>(nullptr, 8, 30, 100, 21).Nascosta(), false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.Nome);
    F f;
    const RigaFinestra<F> righe[] = {Ctrl<&F::Pannello>(nullptr, 0, 0, 280, 100), c.Casella, c.Testo, c.Alternativa};
    DisponiFinestra(f, kProva, righe);
    // A caption cut by its own box is not an overlap, but must then fit the parent.
    EXPECT_EQ(!ProblemiFinestra(f).empty(), c.Rotta);
  }
}

// A tool bar that does not wrap cuts its row at its edge (the main window's pages): its buttons
// past the edge are the user's choice, not a broken layout; a control of the bar's own parent
// past the parent's edge still is.
class FormBarra : public TForm {
 public:
  FormBarra() : TForm("TFormBarra") {}
  TPanel Pannello{this};
  TToolBar Barra{&Pannello};
  TToolButton Pulsanti[6] = {TToolButton{&Barra}, TToolButton{&Barra}, TToolButton{&Barra},
                             TToolButton{&Barra}, TToolButton{&Barra}, TToolButton{&Barra}};
  TEdit Testo{&Pannello};
};

TEST_F(Finestre, LaBarraCheNonVaACapoTagliaLaRiga) {
  using F = FormBarra;
  for (const bool fuori : {false, true}) {
    SCOPED_TRACE(fuori);
    F f;
    const RigaFinestra<F> righe[] = {
        Ctrl<&F::Pannello>(nullptr, 0, 0, 280, 100),
        Ctrl<&F::Barra>(nullptr, 0, 0, 200, 40).Con([](TToolBar& b) {
          b.Wrapable = false;
          b.ButtonWidth = 56;
          b.ButtonHeight = 36;
        }),
        Ctrl<&F::Testo>(nullptr, fuori ? 250 : 8, 60, 100, 21),
    };
    DisponiFinestra(f, kProva, righe);
    ASSERT_GT(f.Pulsanti[5].Left + f.Pulsanti[5].Width, f.Barra.ClientWidth());
    EXPECT_EQ(!ProblemiFinestra(f).empty(), fuori);
  }
}

}  // namespace
}  // namespace Finestre_test
