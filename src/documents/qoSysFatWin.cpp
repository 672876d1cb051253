// The window "Parametri Documento".
#include <algorithm>

#include "archive/qoArcEle.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParDoc.h"
#include "archive/qoParMul.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoParUltStampe.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglScad.h"
#include "common/HelpHtml.h"
#include "common/qoCartProg.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qoNonDisp.h"
#include "common/qoScNfil.h"
#include "common/qoTabell.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "documents/qoSceltaCampo.h"
#include "documents/qoSysFat.h"
#include "documents/qobolfat.h"
#include "documents/qoSysFatForm.h"
#include "documents/qoSysFatStampa.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Legami.h"
#include "masterdata/qoCateg.h"

namespace qoSysFatWin {
namespace {

// The height also serves to stack the bottom panels: the notes get Top 610 - 100 = 510 and the
// button bar Top 610.
constexpr int kLarghezza = 800;
constexpr int kAltezza = 610;

// Number-format codes of the number edits.
int CodiceImporti() { return FormatoImporti; }
// The format codes are functions because the settings are known only at run time, while LegaNumero
// needs something constant as a template argument: the function's address.
int CodicePercentuali() { return OpzioniComuni.FormatoPercentuali; }
int CodiceQuantita() { return ParametriSys.FormatoQuantita; }

// The true flag leaves zero blank, so a charge that is not used shows an empty edit instead of
// "0".
std::string SenzaZero(int codice, double x) { return FormattaNumero(codice, true, x); }

// Kinds are compared by number throughout the window: 1 to 4 are the sales side (invoices,
// delivery notes, orders, estimates, with help letters F, D, O, P) and 5 to 7 the purchase side
// (invoices, delivery notes, orders).
bool TipoFra(int tipo, std::initializer_list<int> tipi) { return std::find(tipi.begin(), tipi.end(), tipo) != tipi.end(); }

using R = RecParametriDocumento;
using FS = TFormSysFat;

// A number written in an edit by its format code, blank for zero; an unreadable one counts as an
// error of the copy (reported once for the window).
template <auto C, auto D, int (*Codice)()>
constexpr LegameControllo<FS, R> LegaNumero() {
  // Both directions ask for the same format code, so a number is read back in the format it was
  // written with. The copy sees the form as const, which is why NumeriErrati, raised by
  // LeggiNumero, has to be mutable.
  return LegaCon<C, R>([](FS& f, const R& r) { (f.*C).Text = SenzaZero(Codice(), r.*D); },
                       [](const FS& f, R& r) { r.*D = LeggiNumero((f.*C).Text, Codice(), f.NumeriErrati); });
}
// A text kept to the length of its field.
template <auto C, auto D, size_t N>
constexpr LegameControllo<FS, R> LegaTesto() {
  // The cut counts chars of the std::string and leaves a shorter or empty text whole: with N = 2,
  // "GAR" is stored as "GA". It holds even where the edit sets no MaxLength.
  return LegaCon<C, R>([](FS& f, const R& r) { (f.*C).Text = r.*D; },
                       [](const FS& f, R& r) { r.*D = std::string((f.*C).Text()).substr(0, N); });
}
// A radio group kept within its list.
template <auto C, auto D>
constexpr LegameControllo<FS, R> LegaGruppo() {
  // The stored index is limited by the number of items in the group, so the items must be there
  // before the filling runs. This matters for RadioGroup2, whose list is built in RiempiControlli.
  return LegaCon<C, R>([](FS& f, const R& r) { (f.*C).ItemIndex = LimitaIndice(r.*D, (f.*C).Items.Count()); },
                       [](const FS& f, R& r) { r.*D = (f.*C).ItemIndex; });
}
// A reserved group: 0 while hidden.
template <auto C, auto D>
constexpr LegameControllo<FS, R> LegaRiservato() {
  // Only the filling looks at Visible, so the group must be shown or hidden before it runs. The 0
  // it sets then goes back with the copy: "OK" on a purchase kind, or without the reserved
  // commands, stores 0 in these fields.
  return LegaCon<C, R>(
      [](FS& f, const R& r) { (f.*C).ItemIndex = (f.*C).Visible ? LimitaIndice(r.*D, (f.*C).Items.Count()) : 0; },
      [](const FS& f, R& r) { r.*D = (f.*C).ItemIndex; });
}

// One row ties a control to its field in both directions, so a new simple parameter needs its
// member in the form, a row in kControlli and a row here. The grid of the header data is not in
// this table: RiempiGriglia fills it and CopiaControlli reads it back. Some rows rely on an
// earlier one, so keep the order when adding.
constexpr LegameControllo<FS, R> kLegami[] = {
    LegaTesto<&FS::Edit1, &R::NomeDocumento, 20>(),
    LegaNumero<&FS::Edit2, &R::SpeseBolli, CodiceImporti>(),
    LegaNumero<&FS::Edit3, &R::SpeseVarie, CodiceImporti>(),
    LegaNumero<&FS::Edit5, &R::SpeseTrasporto, CodiceImporti>(),
    LegaNumero<&FS::Edit22, &R::BolliSpesaAggiuntiva, CodiceImporti>(),
    LegaNumero<&FS::Edit4, &R::IvaSpeseVarie, CodicePercentuali>(),
    LegaNumero<&FS::Edit6, &R::IvaTrasporto, CodicePercentuali>(),
    LegaNumero<&FS::Edit10, &R::PercRitenuta, CodicePercentuali>(),
    LegaNumero<&FS::Edit11, &R::PercContributi, CodicePercentuali>(),
    LegaNumero<&FS::Edit12, &R::IvaContributi, CodicePercentuali>(),
    LegaNumero<&FS::Edit17, &R::ScontoGruppo1, CodicePercentuali>(),
    LegaNumero<&FS::Edit18, &R::ScontoGruppo2, CodicePercentuali>(),
    LegaNumero<&FS::Edit19, &R::ScontoGruppo3, CodicePercentuali>(),
    LegaNumero<&FS::Edit20, &R::ScontoGruppo4, CodicePercentuali>(),
    LegaNumero<&FS::Edit21, &R::BolliPermille, CodicePercentuali>(),
    LegaNumero<&FS::Edit7, &R::QuantitaIniziale, CodiceQuantita>(),
    Lega<&FS::Edit_1, &R::Modulo1>(),
    Lega<&FS::Edit_2, &R::Modulo2>(),
    Lega<&FS::Edit_3, &R::Modulo3>(),
    Lega<&FS::Edit_4, &R::Modulo4>(),
    Lega<&FS::Edit_5, &R::Modulo5>(),
    Lega<&FS::Edit_6, &R::Modulo6>(),
    LegaTesto<&FS::Edit13, &R::CodiceGaranzia, 2>(),
    Lega<&FS::Edit14, &R::TestoGaranzia>(),
    Lega<&FS::Edit15, &R::CodiceParziali>(),
    Lega<&FS::Edit23, &R::BolliFraseChiave>(),
    Lega<&FS::Edit_ltt, &R::PrefissoLotto>(),
    Lega<&FS::SpinEdit1, &R::NumeroCopie>(),
    Lega<&FS::SpinEdit2, &R::RigaRiferimenti>(),
    Lega<&FS::SpinEdit5, &R::ScadenzarioRitenuta>(),
    Lega<&FS::SpinEdit1_scf, &R::ScadenzarioFornitori>(),
    LegaGruppo<&FS::RadioGroup1, &R::TipoScontoDettaglio>(),
    LegaGruppo<&FS::RadioGroup2, &R::ColonnaFineDigitazione>(),
    LegaGruppo<&FS::RadioGroup3, &R::InizioColli>(),
    LegaGruppo<&FS::RadioGroup4, &R::RiferimentiTrasferimento>(),
    LegaRiservato<&FS::RadioGroup5, &R::AggiornaListiniPers>(),
    LegaRiservato<&FS::RadioGroup6, &R::GestisciListiniPers>(),
    LegaGruppo<&FS::RadioGroup7, &R::DatiTestata2Trasf>(),
    LegaGruppo<&FS::RadioGroup8, &R::GruppiSconto>(),
    LegaGruppo<&FS::RadioGroup9, &R::ModificaDocumenti>(),
    LegaGruppo<&FS::RadioGroup_Pdf, &R::CreaPdf>(),
    LegaCon<&FS::RadioGroup_SpV, R>(
        [](FS& f, const R& r) {
          // Unlike the reserved groups, the filling does not test Visible here: whether this group
          // shows depends on the withholding tax box, which AggiornaVisibilita looks at after the
          // bindings have run. The copy does test it and stores 0 for a hidden group.
          f.RadioGroup_SpV.ItemIndex = LimitaIndice(r.CalcoloSpeseVarie, f.RadioGroup_SpV.Items.Count());
        },
        [](const FS& f, R& r) { r.CalcoloSpeseVarie = f.RadioGroup_SpV.Visible ? f.RadioGroup_SpV.ItemIndex() : 0; }),
    Lega<&FS::CheckBox1, &R::NumeroAlfanumerico>(),
    Lega<&FS::CheckBox2, &R::InizializzaNumero>(),
    Lega<&FS::CheckBox3, &R::GestisciFasi>(),
    Lega<&FS::CheckBox3_ec, &R::AggiornaEstrattoConto>(),
    Lega<&FS::CheckBox4_mag, &R::AggiornaMagazzino>(),
    // Merging lines goes with the references by document: never with "separato per doc." (the
    // references' row comes first).
    LegaCon<&FS::CheckBox5, R>(
        [](FS& f, const R& r) { f.CheckBox5.Checked = r.RaggruppaArticoli; },
        [](const FS& f, R& r) { r.RaggruppaArticoli = f.CheckBox5.Checked && r.RiferimentiTrasferimento != 1; }),
    Lega<&FS::CheckBox6_sc, &R::AggiornaScadenzario>(),
    Lega<&FS::CheckBox7_pn, &R::AggiornaPrimaNota>(),
    // Filling is not the user's tick: the document name stays as stored.
    LegaCon<&FS::CheckBox8_NcReso, R>(
        [](FS& f, const R& r) {
          // The row of Edit1 has already run, so a click event raised here would overwrite the
          // name just filled in with that of the return document.
          f.CheckBox8_NcReso.OnClick = nullptr;
          f.CheckBox8_NcReso.Checked = r.NotaDiCredito;
          f.CheckBox8_NcReso.OnClick = Evento(&f, &FS::CheckBox8_NcResoClick);
        },
        [](const FS& f, R& r) { r.NotaDiCredito = f.CheckBox8_NcReso.Checked; }),
    Lega<&FS::CheckBox9, &R::DoppiaLunghezza>(),
    // A kind without withholding tax never keeps it on, whatever the hidden box says.
    LegaCon<&FS::CheckBox10, R>(
        [](FS& f, const R& r) { f.CheckBox10.Checked = r.GestisciRitenuta; },
        [](const FS& f, R& r) { r.GestisciRitenuta = f.CheckBox10.Checked && f.CheckBox10.Visible; }),
    Lega<&FS::CheckBox11, &R::GestisciGaranzia>(),
    Lega<&FS::CheckBox12, &R::StampaParziali>(),
    Lega<&FS::CheckBox13, &R::AggListiniInStampa>(),
    Lega<&FS::CheckBox15, &R::MostraPrimaFinestra>(),
    Lega<&FS::CheckBox16, &R::EvidenziaScontoMerci>(),
    Lega<&FS::CheckBox17, &R::OmettiDescrizioniUguali>(),
    Lega<&FS::CheckBox18, &R::RaggruppaDestinatari>(),
    Lega<&FS::CheckBox20, &R::MostraTestata2>(),
    Lega<&FS::CheckBox21, &R::GestisciScadRitenuta>(),
    Lega<&FS::CheckBox_bolli, &R::BolliAutomatici>(),
    Lega<&FS::CheckBox_RigDet, &R::PiuRigheDettaglio>(),
    Lega<&FS::CheckBox_gmz, &R::SegnalaGiacenza>(),
    Lega<&FS::CheckBox_ltt, &R::GestisciLotto>(),
    Lega<&FS::CheckBox_dig, &R::DigitaFinoAColonna>(),
    Lega<&FS::CheckBox_St6, &R::StampaModulo6>(),
    LegaCon<&FS::CheckBox_1Dif2Imm, R>(
        [](FS& f, const R& r) { f.CheckBox_1Dif2Imm.Checked = f.Tipo == 1 && r.Moduli1Differite2Immediate; },
        [](const FS& f, R& r) { r.Moduli1Differite2Immediate = f.CheckBox_1Dif2Imm.Checked; }),
    // The slot printed by default: one of the six radio buttons (0 reads as 3).
    LegaCon<&FS::TabSheet_Stampa, R>(
        [](FS& f, const R& r) {
          // Values outside the slots are brought to the nearest one: 0 gives 3, 9 gives 6 and -2
          // gives 1. The slot edits are filled by earlier rows, so a click event raised by
          // checking a button already finds the layout names in place.
          const int modulo = r.ModuloPredefinito == 0 ? 3 : std::clamp(r.ModuloPredefinito, 1, 6);
          for (int i = 0; i < 6; ++i) f.RadioButton_Modulo[i].Checked = i + 1 == modulo;
        },
        [](const FS& f, R& r) { r.ModuloPredefinito = f.ModuloSelezionato(); }),
};

using F = TFormSysFat;
// The caption of discount group I, beside its edit.
template <size_t I>
constexpr auto Gruppo() {
  // The captions stand at 226, 248, 270 and 292, four pixels below the top of Edit17 to Edit20,
  // which puts text and edit on one line. They have no text here because AggiornaGruppiSconto
  // writes it for the number of groups chosen.
  return Ctrl<Elemento<&F::Label_Gruppo, I>{}>(nullptr, 196, 226 + 22 * I, 120, 13);
}
// Print slot I: its choice, with the note of its edit.
constexpr const char* kModuli[6] = {"Modulo 1", "Modulo 2", "Modulo 3", "Modulo 4", "Modulo 5", "Modulo 6"};
// The buttons stand at 12, 40, 68, 96, 124 and 152, each two pixels below its edit. Notes 60 to 65
// are the ones given to Edit_1 to Edit_6, so button and edit of a slot show the same help.
template <size_t I>
constexpr auto Modulo() {
  return Ctrl<Elemento<&F::RadioButton_Modulo, I>{}>(kModuli[I], 8, 12 + 28 * I, 80, 17)
      .ConNota(60 + static_cast<int>(I))
      .template Clic<&F::RadioButton_ModuloClick>();
}

constexpr DatiFinestra kFinestra{.Nome = "FormSysFat",
                                 .Caption = "Parametri Documento",
                                 .Larghezza = kLarghezza,
                                 .Altezza = kAltezza,
                                 .Posizione = poScreenCenter};
// Bounds are relative to the parent given in the member's declaration, not to the window: Label21
// at (4, 8) lies inside Panel_bolli. Controls with Allinea take their place from the alignment,
// and values come later from RiempiControlli.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::BitBtn_Ok>("OK", 8, 8, kLarghezzaBottone, kAltezzaBottone)
        .Con([](TBitBtn& b) { b.Kind = bkOK; })
        .Clic<&F::BitBtn_OkClick>(),
    Ctrl<&F::BitBtn_Annulla>("Annulla", 96, 8, kLarghezzaBottone, kAltezzaBottone),
    Ctrl<&F::BitBtn_Help>("Help", 184, 8, kLarghezzaBottone, kAltezzaBottone)
        .Con([](TBitBtn& b) { b.Kind = bkHelp; })
        .Clic<&F::BitBtn_HelpClick>(),
    Ctrl<&F::BitBtn_Importa>("Importa", 296, 8, kLarghezzaBottone, kAltezzaBottone)
        .Suggerisce("Importa i parametri di un altro bollettario")
        .Clic<&F::BitBtn_ImportaClick>(),
    Ctrl<&F::BitBtn_Ripristina>("Ripristina", 384, 8, kLarghezzaBottone, kAltezzaBottone)
        .Suggerisce("Ripristina tutti i parametri di default del programma")
        .Clic<&F::BitBtn_RipristinaClick>(),
    Ctrl<&F::CheckBox_Aiuto>("Note di aiuto", 680, 12, 110, 17),
    // The notes stand above the buttons.
    Ctrl<&F::Panel_Aiuto>().Allinea(alBottom, 64).Con([](TPanel& p) {
      p.Top = kAltezza - 100;
      p.BevelOuter = bvLowered;
    }),
    Ctrl<&F::RichEdit_Aiuto>().Allinea(alClient).Con([](TRichEdit& r) {
      r.ReadOnly = true;
      r.Color = clInfoBk;
    }),
    Ctrl<&F::PageControl1>().Allinea(alClient).Al<&TPageControl::OnChange, &F::PageControl1Change>(),
    Ctrl<&F::TabSheet_Vari>("Vari").ConNota(100),
    Ctrl<&F::TabSheet_Dati>("Dati").ConNota(200),
    Ctrl<&F::TabSheet_Iniz>("Inizializzare").ConNota(300),
    Ctrl<&F::TabSheet_Stampa>("Stampa").ConNota(400),
    Ctrl<&F::TabSheet_Email>("Email"),
    Ctrl<&F::Label1>("Tipo documento", 8, 12, 90, 13),
    Ctrl<&F::Edit1>(nullptr, 100, 8, 170, 21).ConNota(1).Con([](TEdit& x) { x.MaxLength = 20; }),
    Ctrl<&F::CheckBox8_NcReso>("Nota di Credito", 280, 10, 110, 17).ConNota(2).Clic<&F::CheckBox8_NcResoClick>(),
    Ctrl<&F::CheckBox1>("N. documento di tipo alfanumerico", 8, 38, 380, 17).ConNota(3),
    Ctrl<&F::CheckBox2>("Inizializzare il numero documento durante l'inserimento", 8, 58, 380, 17).ConNota(4),
    Ctrl<&F::CheckBox15>("Nella modifica visualizzare la prima finestra del doc.", 8, 78, 380, 17).ConNota(5),
    Ctrl<&F::CheckBox20>("Visualizzare i dati di \"Testata 2\" nella finestra dettaglio", 8, 98, 380, 17).ConNota(6),
    Ctrl<&F::CheckBox9>("Doppia lunghezza per i tre dati della testata doc.", 8, 118, 380, 17).ConNota(7),
    Ctrl<&F::CheckBox3>("Gestire le fasi di lavorazione del documento", 8, 138, 380, 17).ConNota(8),
    Ctrl<&F::RadioGroup9>("Modifica dei Documenti", 8, 160, 380, 72).ConNota(9).Con([](TRadioGroup& g) {
      // In the radio groups of this table the position of an item is the value stored in the
      // parameter file. Reordering items or inserting one in the middle would change the meaning
      // of files already written; a new choice belongs at the end.
      g.Items.Add("Libera");
      g.Items.Add("Bloccata se trasf./scaricati");
      g.Items.Add("Sempre Bloccata");
    }),
    Ctrl<&F::CheckBox10>("Gestire la Ritenuta d'acconto in fattura", 8, 242, 380, 17)
        .ConNota(10)
        .Clic<&F::VisibilitaClick>(),
    Ctrl<&F::Label10>("Ritenuta d'acconto in %", 24, 268, 170, 13),
    Ctrl<&F::Edit10>(nullptr, 200, 264, 64, 21)
        .ConNota(11)
        .Con([](TEdit& x) { x.Alignment = taRightJustify; })
        .Al<&TEdit::OnExit, &F::NumeroExit>(),
    Ctrl<&F::Label11>("Contributi in %", 24, 294, 170, 13),
    Ctrl<&F::Edit11>(nullptr, 200, 290, 64, 21)
        .ConNota(12)
        .Con([](TEdit& x) { x.Alignment = taRightJustify; })
        .Al<&TEdit::OnExit, &F::NumeroExit>(),
    Ctrl<&F::Label12>("iva %", 276, 294, 40, 13),
    Ctrl<&F::Edit12>(nullptr, 316, 290, 56, 21)
        .ConNota(13)
        .Con([](TEdit& x) { x.Alignment = taRightJustify; })
        .Al<&TEdit::OnExit, &F::NumeroExit>(),
    Ctrl<&F::CheckBox21>("Gestire uno scadenzario per la Ritenuta d'acconto", 24, 318, 360, 17)
        .ConNota(14)
        .Clic<&F::VisibilitaClick>(),
    Ctrl<&F::Label51>("Scadenzario", 40, 346, 70, 13),
    Ctrl<&F::SpinEdit5>(nullptr, 112, 342, 64, 21)
        .ConNota(15)
        .Con([](TSpinEdit& x) {
          // The lower bound keeps the schedule number from reaching zero, so numbering starts at
          // 1.
          x.MinValue = 1;
          x.MaxValue = 9999;
        })
        .Al<&TSpinEdit::OnChange, &F::SpinEdit5Change>(),
    Ctrl<&F::Label82>("", 184, 346, 200, 13),
    // The transfer options and the stamp duty stand in one place: a kind has one or the other.
    Ctrl<&F::RadioGroup4>("Trasferimento: riporta riferimenti", 400, 8, 250, 92)
        .Condivide<&F::GroupBox_bolli>()
        .ConNota(16)
        .Con([](TRadioGroup& g) {
          // Positions 1 and 2 are tested by number: 1 excludes the merging of equal articles, both
          // in AggiornaVisibilita and in the row of CheckBox5, and 2 shows the row number in
          // SpinEdit2.
          g.Items.Add("fine dettaglio");
          g.Items.Add("separato per doc.");
          g.Items.Add("sulla riga (testata 2)");
          g.Items.Add("nessuno");
        })
        .Clic<&F::VisibilitaClick>(),
    Ctrl<&F::SpinEdit2>(nullptr, 660, 58, 56, 21).Condivide<&F::GroupBox_bolli>().ConNota(17).Con([](TSpinEdit& x) {
      x.MinValue = 1;
      x.MaxValue = 99;
    }),
    Ctrl<&F::CheckBox5>("Raggruppare gli articoli uguali nel trasferimento dei documenti", 400, 106, 390, 17)
        .Condivide<&F::GroupBox_bolli>()
        .ConNota(18),
    Ctrl<&F::RadioGroup7>("Trasferimento: utilizza dati testata 2", 400, 128, 390, 44)
        .Condivide<&F::GroupBox_bolli>()
        .ConNota(19)
        .Con([](TRadioGroup& g) {
          g.Items.Add("Default");
          g.Items.Add("Doc. trasferito");
          g.Items.Add("Nessuno");
          g.Items.Add("Decodifica");
          g.Columns = 4;
        }),
    Ctrl<&F::CheckBox18>("Raggruppare i destinatari con lo stesso campo Codice nel trasf. doc.", 400, 178, 390, 17)
        .Condivide<&F::GroupBox_bolli>()
        .ConNota(20),
    Ctrl<&F::GroupBox_bolli>(" Bolli nei documenti ", 400, 8, 390, 188).ConNota(21),
    Ctrl<&F::CheckBox_bolli>("Calcolo automatico dei bolli", 10, 18, 250, 17).ConNota(22).Clic<&F::VisibilitaClick>(),
    Ctrl<&F::Panel_bolli>(nullptr, 8, 38, 374, 142).Con([](TPanel& x) { x.BevelOuter = bvNone; }),
    Ctrl<&F::Label21>("Valore in permille", 4, 8, 120, 13),
    Ctrl<&F::Edit21>(nullptr, 130, 4, 70, 21)
        .ConNota(23)
        .Con([](TEdit& x) { x.Alignment = taRightJustify; })
        .Al<&TEdit::OnExit, &F::NumeroExit>(),
    Ctrl<&F::Label22>("Spesa aggiuntiva", 4, 36, 120, 13),
    Ctrl<&F::Edit22>(nullptr, 130, 32, 70, 21)
        .ConNota(24)
        .Con([](TEdit& x) { x.Alignment = taRightJustify; })
        .Al<&TEdit::OnExit, &F::NumeroExit>(),
    Ctrl<&F::Label23>("Frase chiave che deve contenere la", 4, 64, 360, 13),
    Ctrl<&F::Label24>("prima riga della testata documento per", 4, 78, 360, 13),
    Ctrl<&F::Label25>("attivare il calcolo automatico dei bolli.", 4, 92, 360, 13),
    Ctrl<&F::Edit23>(nullptr, 4, 112, 360, 21).ConNota(25),
    Ctrl<&F::GroupBox_aut>(" Automatismi ", 400, 204, 390, 236),
    Ctrl<&F::CheckBox11>("Prodotti in garanzia", 10, 20, 250, 17).ConNota(26).Clic<&F::VisibilitaClick>(),
    Ctrl<&F::Label13>("Quando viene inserito ", 10, 44, 130, 13),
    Ctrl<&F::Edit13>(nullptr, 142, 40, 30, 21).ConNota(27).Con([](TEdit& x) { x.MaxLength = 2; }),
    Ctrl<&F::Label14>("nel campo U.M. ", 178, 44, 110, 13),
    Ctrl<&F::Label15>("del dettaglio documento allora, in stampa al posto ", 10, 66, 370, 13),
    Ctrl<&F::Label19>("del prezzo, viene  stampato:", 10, 82, 200, 13),
    Ctrl<&F::Edit14>(nullptr, 10, 98, 370, 21).ConNota(28),
    Ctrl<&F::CheckBox12>("Stampa \"Parziali\" nel dettaglio documento", 10, 128, 300, 17)
        .ConNota(29)
        .Clic<&F::VisibilitaClick>(),
    Ctrl<&F::Label16>("Se viene inserito un articolo nel dettaglio doc. il cui", 10, 150, 370, 13),
    Ctrl<&F::Label17>("prezzo è zero e il codice contiene", 10, 170, 200, 13),
    Ctrl<&F::Edit15>(nullptr, 216, 166, 100, 21).ConNota(30),
    Ctrl<&F::Label20>("allora viene stampato il totale dei precedenti articoli ", 10, 192, 370, 13),
    Ctrl<&F::StringGrid1>()
        .Allinea(alClient)
        .ConNota(31)
        .Con([](TStringGrid& x) {
          // The columns are row number, caption, default answer, field number and the warning
          // flag. Row 0 holds the headings, so grid row n shows DatiTestataDoc[n - 1].
          x.ColCount = 5;
          x.RowCount = NUM_DATI_TESTATA_DOC + 1;
          x.FixedCols = 1;
          x.FixedRows = 1;
          // Editing is only a starting value: ColonnaEditabile switches it on and off as the
          // current column changes.
          x.Options = x.Options | goColSizing | goEditing;
        })
        .Clic<&F::StringGrid1Click>()
        .Al<&TStringGrid::OnDblClick, &F::StringGrid1DblClick>()
        .Al<&TStringGrid::OnSelectCell, &F::StringGrid1SelectCell>()
        .Al<&TStringGrid::OnResize, &F::FormResize>(),
    Ctrl<&F::Panel_Dati>().Allinea(alBottom, 40).Con([](TPanel& x) { x.BevelOuter = bvNone; }),
    Ctrl<&F::Label_Avvisa>("Avvisare se vuoto:", 8, 14, 110, 13),
    Ctrl<&F::RadioButton_Si>("Si", 122, 12, 40, 17).ConNota(32).Clic<&F::RadioButton_SiClick>(),
    Ctrl<&F::RadioButton_No>("No", 166, 12, 40, 17).ConNota(32).Clic<&F::RadioButton_NoClick>(),
    Ctrl<&F::BitBtn_Campi>("Campi", 300, 8, 90, 25)
        .Suggerisce("Consente di selezionare un campo dell'anagrafica con il cui valore inizializzare il parametro "
                    "della riga attiva")
        .ConNota(33)
        .Clic<&F::BitBtn_CampiClick>(),
    Ctrl<&F::BitBtn_Risposte>("Risposte predefinite", 396, 8, 140, 25)
        .Suggerisce("Visualizza la tabella delle risposte predefinite")
        .ConNota(34)
        .Clic<&F::BitBtn_RisposteClick>(),
    Ctrl<&F::BitBtn_Tabella>("Tabella", 542, 8, 90, 25)
        .Suggerisce("Visualizza la tabella associata al parametro contenuto nella riga attiva")
        .ConNota(35)
        .Clic<&F::BitBtn_TabellaClick>(),
    Ctrl<&F::Label2>("Spese bolli", 8, 12, 90, 13),
    Ctrl<&F::Edit2>(nullptr, 100, 8, 90, 21)
        .ConNota(36)
        .Con([](TEdit& x) { x.Alignment = taRightJustify; })
        .Al<&TEdit::OnExit, &F::NumeroExit>(),
    Ctrl<&F::Label3>("Spese varie", 8, 38, 90, 13),
    Ctrl<&F::Edit3>(nullptr, 100, 34, 90, 21)
        .ConNota(37)
        .Con([](TEdit& x) { x.Alignment = taRightJustify; })
        .Al<&TEdit::OnExit, &F::NumeroExit>(),
    Ctrl<&F::Label4>("iva %", 200, 38, 36, 13),
    Ctrl<&F::Edit4>(nullptr, 238, 34, 56, 21)
        .ConNota(38)
        .Con([](TEdit& x) { x.Alignment = taRightJustify; })
        .Al<&TEdit::OnExit, &F::NumeroExit>(),
    Ctrl<&F::Label5>("Trasporto", 8, 64, 90, 13),
    Ctrl<&F::Edit5>(nullptr, 100, 60, 90, 21)
        .ConNota(39)
        .Con([](TEdit& x) { x.Alignment = taRightJustify; })
        .Al<&TEdit::OnExit, &F::NumeroExit>(),
    Ctrl<&F::Label6>("iva %", 200, 64, 36, 13),
    Ctrl<&F::Edit6>(nullptr, 238, 60, 56, 21)
        .ConNota(40)
        .Con([](TEdit& x) { x.Alignment = taRightJustify; })
        .Al<&TEdit::OnExit, &F::NumeroExit>(),
    Ctrl<&F::Label7>("Quantità", 8, 90, 90, 13),
    Ctrl<&F::Edit7>(nullptr, 100, 86, 90, 21)
        .ConNota(41)
        .Con([](TEdit& x) { x.Alignment = taRightJustify; })
        .Al<&TEdit::OnExit, &F::NumeroExit>(),
    Ctrl<&F::RadioGroup_SpV>("Calcolare Spese Varie o contributo CONAI nei documenti", 8, 114, 380, 40)
        .ConNota(42)
        .Con([](TRadioGroup& g) {
          // Position 0 leaves the fixed amount in Edit3 visible; the two computed choices hide it.
          g.Items.Add("no");
          g.Items.Add("si, sulla q.tà");
          g.Items.Add("si, sul peso");
          g.Columns = 3;
        })
        .Clic<&F::VisibilitaClick>(),
    Ctrl<&F::RadioGroup1>("Nel dett. usa sconto", 8, 160, 180, 124)
        .ConNota(43)
        .Con([](TRadioGroup& g) {
          // Position 5, "per quantità fisse", is the one that brings up RadioGroup8 and the group
          // discounts.
          g.Items.Add("nessuno");
          g.Items.Add("della testata");
          g.Items.Add("degli articoli");
          g.Items.Add("a fasce");
          g.Items.Add("per quantità su art.");
          g.Items.Add("per quantità fisse");
        })
        .Clic<&F::VisibilitaClick>(),
    Ctrl<&F::RadioGroup8>("Gruppi", 196, 160, 192, 40)
        .ConNota(44)
        .Con([](TRadioGroup& g) {
          // The number of groups is the index plus 2, as AggiornaGruppiSconto reckons it.
          g.Items.Add("2");
          g.Items.Add("3");
          g.Items.Add("4");
          g.Columns = 3;
        })
        .Clic<&F::RadioGroup8Click>(),
    Ctrl<&F::Label_Sconti>("Sconti per quantità", 196, 206, 160, 13),
    Ctrl<&F::Edit17>(nullptr, 320, 222, 60, 21)
        .ConNota(45)
        .Con([](TEdit& x) { x.Alignment = taRightJustify; })
        .Al<&TEdit::OnExit, &F::NumeroExit>(),
    Ctrl<&F::Edit18>(nullptr, 320, 244, 60, 21)
        .ConNota(46)
        .Con([](TEdit& x) { x.Alignment = taRightJustify; })
        .Al<&TEdit::OnExit, &F::NumeroExit>(),
    Ctrl<&F::Edit19>(nullptr, 320, 266, 60, 21)
        .ConNota(47)
        .Con([](TEdit& x) { x.Alignment = taRightJustify; })
        .Al<&TEdit::OnExit, &F::NumeroExit>(),
    Ctrl<&F::Edit20>(nullptr, 320, 288, 60, 21)
        .ConNota(48)
        .Con([](TEdit& x) { x.Alignment = taRightJustify; })
        .Al<&TEdit::OnExit, &F::NumeroExit>(),
    Ctrl<&F::RadioGroup3>("Inizializzare il campo N. colli con", 8, 318, 380, 60).ConNota(49).Con([](TRadioGroup& g) {
      g.Items.Add("niente");
      g.Items.Add("la quantità");
      g.Items.Add("la quantità/pezzi x conf.");
      g.Items.Add("il valore 1");
      g.Columns = 2;
    }),
    Ctrl<&F::RadioGroup2>("Digitare dati fino a", 400, 8, 390, 164).ConNota(50).Con([](TRadioGroup& g) {
      // The items are missing on purpose: four of them are category titles read at run time, so
      // RiempiControlli adds the whole list.
      g.Columns = 2;
    }),
    // Beside "Descrizione" inside the group; the filling places it by the group's items.
    Ctrl<&F::CheckBox_dig>("digitare", 125, 58, 66, 17).Su<&F::RadioGroup2>().ConNota(51),
    Ctrl<&F::CheckBox_RigDet>("Aumentare numero di righe iniziali del dettaglio", 400, 178, 390, 17).ConNota(52),
    Ctrl<&F::CheckBox_gmz>("", 400, 198, 390, 17).ConNota(53),
    Ctrl<&F::CheckBox_ltt>("Richiedere ed inserire il lotto    Prefisso:", 400, 218, 260, 17).ConNota(54),
    Ctrl<&F::Edit_ltt>(nullptr, 664, 216, 100, 21).ConNota(55),
    Ctrl<&F::Label3_Mm>("Mag.", 400, 244, 200, 13)
        .ConNota(56)
        .Con([](TLabel& x) { x.Cursor = crHandPoint; })
        .Clic<&F::Label3_MmClick>(),
    Ctrl<&F::RadioGroup5>("Aggiornare i listini personalizzati", 400, 262, 290, 66)
        .ConNota(57)
        .Con([](TRadioGroup& g) {
          // A position above 0 shows CheckBox13, which moves the update to the printing.
          g.Items.Add("No");
          g.Items.Add("Solo se esiste un listino per il cliente");
          g.Items.Add("Sempre per tutti i clienti");
        })
        .Clic<&F::VisibilitaClick>(),
    Ctrl<&F::CheckBox13>("agg. in stampa", 692, 290, 100, 17).ConNota(58),
    Ctrl<&F::RadioGroup6>("Gestire i listini personalizzati", 400, 332, 390, 100).ConNota(59).Con([](TRadioGroup& g) {
      g.Items.Add("No");
      g.Items.Add("Si visualizzando l'ultimo prezzo e sconto");
      g.Items.Add("Si proponendo l'ultimo prezzo");
      g.Items.Add("Si proponendo l'ultimo sconto");
      g.Items.Add("Si proponendo l'ultimo prezzo e sconto");
    }),
    Ctrl<&F::Edit_1>(nullptr, 92, 10, 260, 21).ConNota(60).Clic<&F::Edit_ModuloClick>(),
    Ctrl<&F::Edit_2>(nullptr, 92, 38, 260, 21).ConNota(61).Clic<&F::Edit_ModuloClick>(),
    Ctrl<&F::Edit_3>(nullptr, 92, 66, 260, 21).ConNota(62).Clic<&F::Edit_ModuloClick>(),
    Ctrl<&F::Edit_4>(nullptr, 92, 94, 260, 21).ConNota(63).Clic<&F::Edit_ModuloClick>(),
    Ctrl<&F::Edit_5>(nullptr, 92, 122, 260, 21).ConNota(64).Clic<&F::Edit_ModuloClick>(),
    Ctrl<&F::Edit_6>(nullptr, 92, 150, 260, 21).ConNota(65).Clic<&F::Edit_ModuloClick>(),
    Ctrl<&F::BitBtn_Sfoglia>("Sfoglia ...", 364, 10, 100, 25).ConNota(66).Clic<&F::BitBtn_SfogliaClick>(),
    Ctrl<&F::CheckBox14>("con anteprima", 364, 40, 110, 17).ConNota(67),
    Ctrl<&F::BitBtn_Modifica>("Modifica", 364, 64, 100, 25).ConNota(68).Clic<&F::BitBtn_ModificaClick>(),
    Ctrl<&F::Label_Copie>("N° di copie da stampare", 8, 186, 150, 13),
    Ctrl<&F::SpinEdit1>(nullptr, 160, 182, 56, 21).ConNota(69).Con([](TSpinEdit& x) {
      x.MinValue = 1;
      x.MaxValue = 99;
    }),
    Ctrl<&F::CheckBox17>("Omettere le descrizioni uguali nel documento (vengono sostituite dalle \" \" \")", 8, 212,
                         470, 17)
        .ConNota(70),
    Ctrl<&F::CheckBox16>("Evidenziare lo sconto merci nella stampa del dettaglio", 8, 232, 470, 17).ConNota(71),
    Ctrl<&F::CheckBox_St6>("Stampare contemporaneamente il Modulo 6 durante la stampa", 8, 252, 470, 17).ConNota(72),
    Ctrl<&F::CheckBox_1Dif2Imm>("Associare il modulo 1 alle fatture differite ed il  2 alle fatture immediate", 8, 272,
                                470, 17)
        .ConNota(73),
    Ctrl<&F::RadioGroup_Pdf>("Creare in modo automatico il pdf dei documenti", 8, 298, 380, 40)
        .ConNota(74)
        .Con([](TRadioGroup& g) {
          g.Items.Add("no");
          g.Items.Add("si");
          g.Items.Add("sempre");
          g.Columns = 3;
        }),
    Ctrl<&F::Label9>("", 490, 12, 300, 13),
    Ctrl<&F::CheckBox3_ec>("Estratto Conto Cliente", 500, 32, 280, 17).ConNota(75),
    Ctrl<&F::CheckBox4_mag>("Magazzino", 500, 52, 280, 17).ConNota(76),
    Ctrl<&F::CheckBox6_sc>("Scadenzario Clienti", 500, 72, 280, 17).ConNota(77),
    Ctrl<&F::CheckBox7_pn>("Prima Nota Contabile", 500, 92, 280, 17).ConNota(78),
    Ctrl<&F::Label_scf>("Scadenzario fornitori", 490, 124, 130, 13),
    Ctrl<&F::SpinEdit1_scf>(nullptr, 624, 120, 64, 21)
        .ConNota(79)
        .Con([](TSpinEdit& x) {
          // This edit shares its handler with SpinEdit5, since AggiornaScadenzari refreshes both
          // descriptions in one call.
          x.MinValue = 1;
          x.MaxValue = 9999;
        })
        .Al<&TSpinEdit::OnChange, &F::SpinEdit5Change>(),
    Ctrl<&F::Label2_scf>("", 490, 148, 300, 13),
    Ctrl<&F::Panel_EmailTesta>().Allinea(alTop, 92).Con([](TPanel& x) { x.BevelOuter = bvNone; }),
    Ctrl<&F::Label_Oggetto>("Oggetto :", 8, 12, 60, 13),
    Ctrl<&F::Edit_Oggetto>(nullptr, 72, 8, 600, 21).ConNota(80),
    Ctrl<&F::BitBtn_Oggetti>("...", 678, 6, 30, 25)
        .Suggerisce("Visualizza tabella degli \"Oggetti\"")
        .Clic<&F::BitBtn_OggettiClick>(),
    Ctrl<&F::CheckBox_Cc>("Cc :", 8, 38, 60, 17).ConNota(81),
    Ctrl<&F::Edit_Cc>(nullptr, 72, 36, 636, 21).ConNota(82).Al<&TEdit::OnKeyDown, &F::Edit_CcKeyDown>(),
    Ctrl<&F::CheckBox_Ccn>("Ccn :", 8, 64, 60, 17).ConNota(83),
    Ctrl<&F::Edit_Ccn>(nullptr, 72, 62, 636, 21).ConNota(84).Al<&TEdit::OnKeyDown, &F::Edit_CcnKeyDown>(),
    Ctrl<&F::Panel_EmailBottoni>().Allinea(alRight, 86).Con([](TPanel& x) { x.BevelOuter = bvNone; }),
    Ctrl<&F::RichEdit1>().Allinea(alClient).ConNota(85).Con([](TRichEdit& x) { x.ScrollBars = ssVertical; }),
    Ctrl<&F::BitBtn_Leggi>("Leggi", 8, 4, 72, 25)
        .Suggerisce("Consente di leggere da disco l'oggetto e il testo dell'email precedentemente salvati")
        .Clic<&F::BitBtn_LeggiClick>(),
    Ctrl<&F::BitBtn_Salva>("Salva", 8, 34, 72, 25)
        .Suggerisce("Consente di salvare su disco l'oggetto e il testo dell'email ")
        .Clic<&F::BitBtn_SalvaClick>(),
    Gruppo<0>(), Gruppo<1>(), Gruppo<2>(), Gruppo<3>(),
    Modulo<0>(), Modulo<1>(), Modulo<2>(), Modulo<3>(), Modulo<4>(), Modulo<5>(),
};

}  // namespace
}  // namespace qoSysFatWin

// ---------------------------------------------------------------------------------------------
// Layout

TFormSysFat::TFormSysFat() : TForm("TFormSysFat") {
  // The frame is connected before the tables are applied and gets the button bar, its gradient and
  // the cancel button.
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Annulla = &BitBtn_Annulla});
  // The show event is taken through the frame's own OnShow instead of being set on the form.
  Cornice.OnShow = Evento(this, &TFormSysFat::FormShow);
  // From here on the handlers are connected, so code that sets a control by itself has to reckon
  // with the events this raises. Several methods below detach a handler for that reason.
  DisponiFinestra(*this, qoSysFatWin::kFinestra, qoSysFatWin::kControlli);
  // Larger than the 510 given to the notes panel, so that the bar stays at the very bottom when
  // both are placed along the lower edge.
  Panel1n.Top = qoSysFatWin::kAltezza;
  OnResize = Evento(this, &TFormSysFat::FormResize);
}

// ---------------------------------------------------------------------------------------------
// Filling

TEdit* TFormSysFat::EditModulo(int n) {
  // Slot n is element n - 1: 3 gives Edit_3, while 0 and 7 give nullptr. The methods below use the
  // result without a test, which holds because they pass a loop counter from 1 to 6 or the value
  // of ModuloSelezionato.
  TEdit* moduli[] = {&Edit_1, &Edit_2, &Edit_3, &Edit_4, &Edit_5, &Edit_6};
  return n >= 1 && n <= 6 ? moduli[n - 1] : nullptr;
}

// Takes the first checked button. The closing 1 covers the case where none is checked, so the
// caller gets a valid slot in every case.
int TFormSysFat::ModuloSelezionato() const {
  for (int i = 0; i < 6; ++i)
    if (RadioButton_Modulo[i].Checked) return i + 1;
  return 1;
}

// The fixed columns take 7, 40, 12 and 5 per cent of the grid. The answers in column 2 get what is
// left, about 36 per cent: near 360 of 1000 pixels. Column 2 comes last because the remainder is
// known only after the other widths have been asked for, and the minimum of 10 keeps it from
// vanishing in a very narrow grid.
void TFormSysFat::ImpostaColonne() {
  IniziaLarghezzaColonne(StringGrid1.ClientWidth());
  StringGrid1.ColWidths(0) = CalcolaLarghezzaColonna(0.07);
  StringGrid1.ColWidths(1) = CalcolaLarghezzaColonna(0.4);
  StringGrid1.ColWidths(3) = CalcolaLarghezzaColonna(0.12);
  StringGrid1.ColWidths(4) = CalcolaLarghezzaColonna(0.05);
  StringGrid1.ColWidths(2) = std::max(10, CalcolaColonnaResidua());
}

// Rewrites the caption column alone. Choosing another layout changes the captions, and calling
// RiempiGriglia for that would throw away answers and field numbers typed but not yet copied to
// the record.
void TFormSysFat::RiempiDidascalie() {
  for (int n = 1; n <= NUM_DATI_TESTATA_DOC; ++n)
    StringGrid1.Cells(1, n) = ParametriDocumento.DatiTestataDoc[n - 1].DidascaliaDato;
}

// Replaces every data cell with the record's values, so it belongs to a full filling, not to a
// refresh while the user types. Column 4 has no heading; its flag is written by ConvertiSiSpazio
// and read back with TestoSi.
void TFormSysFat::RiempiGriglia() {
  StringGrid1.Cells(0, 0) = "N.";
  StringGrid1.Cells(1, 0) = "Dati personalizzati";
  StringGrid1.Cells(2, 0) = "Risposte predefinite";
  StringGrid1.Cells(3, 0) = "Campi";
  for (int n = 1; n <= NUM_DATI_TESTATA_DOC; ++n) {
    const RecDatoTestataDoc& d = ParametriDocumento.DatiTestataDoc[n - 1];
    StringGrid1.Cells(0, n) = std::to_string(n);
    StringGrid1.Cells(1, n) = d.DidascaliaDato;
    StringGrid1.Cells(2, n) = d.RispostaPredefinita;
    StringGrid1.Cells(3, n) = std::to_string(d.CampoDato);
    StringGrid1.Cells(4, n) = ConvertiSiSpazio(d.AvvisaDatoVuoto);
  }
}

// Used at opening and again after an import or a restore, so each step must also work on controls
// already filled. The lists and the reserved groups come first, then the bindings, then the calls
// that derive visibility, colours and captions from the values.
void TFormSysFat::RiempiControlli() {
  const bool vendita = qoSysFatWin::TipoFra(Tipo, {1, 2, 3, 4});

  // The charge captions of the shared settings, each blank one by its default.
  std::string nomi = vendita ? ParametriMulti.NomiSpeseVendite : ParametriMulti.NomiSpeseAcquisti;
  // The order must match the order of the captions in the settings text, because each EstraiCampo
  // call takes the next one: transport, other charges, stamps, withholding tax, contributions. The
  // text is consumed on the way, which is why nomi is a copy.
  TLabel* etichette[] = {&Label5, &Label3, &Label2, &Label10, &Label11};
  const char* predefiniti[] = {"Trasporto", "Spese varie", "Spese bolli", "Ritenuta d'acconto in %", "Contributi in %"};
  for (int i = 0; i < 5; ++i) etichette[i]->Caption = TestoOPredefinito(EstraiCampo(nomi), predefiniti[i]);

  // Without the clearing, an import or a restore would append the list a second time. The
  // selection lost here is set again by the bindings further down.
  RadioGroup2.Items.Clear();
  for (const char* v : {"tutti i campi", "Codice", "Descrizione", "Quantità", "Sconto", "Prezzo", "Importo", "IVA",
                        "Unità di misura", "N. colli"})
    RadioGroup2.Items.Add(v);
  // These titles follow the ten fixed items, so index 10 is category 6, 11 is category 3, 12 is
  // category 4 and 13 is category 5. The order is part of the stored value of
  // ColonnaFineDigitazione.
  for (int tipo : {6, 3, 4, 5}) RadioGroup2.Items.Add(TitoloCategoriaBreve(tipo));
  // "digitare" beside "Descrizione" (item 2, the third row of the first column).
  {
    // With 14 items in two columns there are (14 + 1) / 2 = 7 rows, and a height of 164 gives
    // steps of (164 - 24) / 7 = 20. The box lands at top 18 + 2 * 20 = 58 and left 390 / 2 - 70 =
    // 125. A change to the list or the group's size moves it along.
    const int righe = (RadioGroup2.Items.Count() + 1) / 2;
    const int passo = (RadioGroup2.Height - 24) / std::max(1, righe);
    CheckBox_dig.SetBounds(RadioGroup2.Width / 2 - 70, 18 + 2 * passo, 66, 17);
  }
  CheckBox8_NcReso.Caption = LeggiNomeDocumentoReso();
  CheckBox_gmz.Caption = vendita ? "Segnalare se la giacenza di un articolo è minore di zero"
                                 : "Segnalare se un articolo non è in anagrafica";
  // Only invoices print deferred and immediate on different slots.
  CheckBox_1Dif2Imm.Visible = Tipo == 1;
  // The reserved groups only with the reserved commands, on the sales side.
  RadioGroup5.Visible = RadioGroup6.Visible = vendita && OpzioniComuni.ComandiRiservati;

  // Must follow the lists and the reserved groups, because the rows limit indexes by the item
  // count and look at Visible. It must precede the calls below, which read the controls it fills.
  RiempiDaLegami(*this, ParametriDocumento, qoSysFatWin::kLegami);

  CheckBox_ltt.Visible = Edit_ltt.Visible = true;
  // One warehouse until the warehouses are managed: the kind's code stays as stored.
  Label3_Mm.Visible = false;

  Caption = "Parametri " + LeggiNomeDocumento(-1);
  RiempiGriglia();
  ColonnaEditabile(StringGrid1.Col);
  // Comes before AggiornaScadenzari, which writes only to visible labels, and before the discount
  // groups, which follow the visibility of RadioGroup8.
  AggiornaVisibilita();
  // May replace the captions in column 1 with those of the chosen layout, so it runs before
  // AggiornaRigaDati, which tests the caption of the current row.
  SelezionaModulo();
  AggiornaGruppiSconto();
  AggiornaScadenzari();
  AggiornaRigaDati();
}

// Gives access to the table, which is local to this source file. The table has static storage, so
// the pointer stays valid; n receives the number of rows.
const LegameControllo<TFormSysFat, RecParametriDocumento>* TFormSysFat::Legami(size_t& n) {
  n = std::size(qoSysFatWin::kLegami);
  return qoSysFatWin::kLegami;
}

// Nothing is remembered from an earlier call: the state is worked out again from Tipo and the
// controls. The order of the lines matters, since several read a Visible or a flag set just above
// them.
void TFormSysFat::AggiornaVisibilita() {
  // Kinds 1 and 5 get the stamp duty box; the others get the transfer options that occupy the same
  // area.
  const bool fatture = qoSysFatWin::TipoFra(Tipo, {1, 5});
  GroupBox_bolli.Visible = fatture;
  RadioGroup4.Visible = RadioGroup7.Visible = CheckBox18.Visible = !fatture;
  // SpinEdit2 goes with "sulla riga (testata 2)" alone, and CheckBox5 with every choice except
  // "separato per doc.".
  SpinEdit2.Visible = RadioGroup4.Visible && RadioGroup4.ItemIndex == 2;
  CheckBox5.Visible = RadioGroup4.Visible && RadioGroup4.ItemIndex != 1;
  CheckBox4_mag.Visible = CheckBox8_NcReso.Visible = Label9.Visible = qoSysFatWin::TipoFra(Tipo, {1, 2, 5, 6});
  CheckBox3_ec.Visible = CheckBox6_sc.Visible = CheckBox7_pn.Visible = fatture;
  Label_scf.Visible = SpinEdit1_scf.Visible = Label2_scf.Visible = Tipo == 5;
  CheckBox10.Visible = qoSysFatWin::TipoFra(Tipo, {1, 3, 4, 5});
  // The tick alone is not enough: a record can carry it for kind 2, 6 or 7, where the box is
  // hidden, and the rates would then appear without the option they belong to.
  const bool ritenuta = CheckBox10.Visible && CheckBox10.Checked;
  for (TControl* c : {static_cast<TControl*>(&Edit10), static_cast<TControl*>(&Edit11),
                      static_cast<TControl*>(&Edit12), static_cast<TControl*>(&Label10),
                      static_cast<TControl*>(&Label11), static_cast<TControl*>(&Label12),
                      static_cast<TControl*>(&CheckBox21)})
    c->Visible = ritenuta;
  // Edit10.Visible stands here for the result of the loop above, so a schedule for the tax needs
  // both the tax and its own tick.
  Label51.Visible = SpinEdit5.Visible = Label82.Visible = Edit10.Visible && CheckBox21.Checked;
  // Shown only while the withholding fields are hidden and the article archive has the field asked
  // for, so it must come after the loop that sets Edit10.
  RadioGroup_SpV.Visible = !Edit10.Visible && CampoArticoloPresente(53);
  Edit3.Visible = RadioGroup_SpV.ItemIndex == 0;
  for (TControl* c : {static_cast<TControl*>(&Label13), static_cast<TControl*>(&Label14),
                      static_cast<TControl*>(&Label15), static_cast<TControl*>(&Label19),
                      static_cast<TControl*>(&Edit13), static_cast<TControl*>(&Edit14)})
    c->Visible = CheckBox11.Checked;
  for (TControl* c : {static_cast<TControl*>(&Label16), static_cast<TControl*>(&Label17),
                      static_cast<TControl*>(&Label20), static_cast<TControl*>(&Edit15)})
    c->Visible = CheckBox12.Checked;
  Panel_bolli.Visible = CheckBox_bolli.Checked;
  // Position 5 is "per quantità fisse". The group captions and discount edits are not set here;
  // they follow RadioGroup8.Visible in the call to AggiornaGruppiSconto below.
  const bool fisse = RadioGroup1.ItemIndex == 5;
  RadioGroup8.Visible = Label_Sconti.Visible = fisse;
  // RadioGroup5 is shown or hidden by RiempiControlli, not here, so this reads a state fixed at
  // the last filling.
  CheckBox13.Visible = RadioGroup5.Visible && RadioGroup5.ItemIndex > 0;
  Label9.Caption = qoSysFatWin::TipoFra(Tipo, {5, 6}) ? "Nella contabilizzazione aggiornare:"
                                                      : "Durante la stampa del documento aggiornare:";
  AggiornaGruppiSconto();
  Changed();
}

// The index chooses the row of captions and the number of groups. With index 1, the choice "3", g
// is 1 and usati 3: the labels read "meno di 1/2 conf.", "fra 1/2 e 1 conf." and "1 o più conf.",
// and the fourth label and edit are hidden. When RadioGroup8 is hidden, so are all four pairs,
// though their values stay in the edits.
void TFormSysFat::AggiornaGruppiSconto() {
  static const char* const etichette[3][4] = {
      {"meno di 1 conf.", "1 o più conf.", "", ""},
      {"meno di 1/2 conf.", "fra 1/2 e 1 conf.", "1 o più conf.", ""},
      {"meno di 1/3 conf.", "fra 1/3 e 2/3 conf.", "fra 2/3 e 1 conf.", "1 o più conf."}};
  // An index of -1, with no choice made, counts as 0 and so as two groups; the clamp keeps the
  // caption table from being read out of range.
  const int g = std::clamp(RadioGroup8.ItemIndex(), 0, 2);
  const int usati = g + 2;
  TEdit* sconti[] = {&Edit17, &Edit18, &Edit19, &Edit20};
  for (int i = 0; i < 4; ++i) {
    Label_Gruppo[i].Caption = etichette[g][i];
    const bool vis = RadioGroup8.Visible && i < usati;
    Label_Gruppo[i].Visible = sconti[i]->Visible = vis;
  }
}

// A hidden label keeps its old text, so after a change that can reveal one, AggiornaVisibilita has
// to run first, as VisibilitaClick does.
void TFormSysFat::AggiornaScadenzari() {
  if (Label82.Visible) Label82.Caption = LeggiDescrScadenzario(SpinEdit5.Value);
  if (Label2_scf.Visible) Label2_scf.Caption = LeggiDescrScadenzario(SpinEdit1_scf.Value);
}

// Brings everything that depends on the chosen slot up to date: edit colours, captions in
// ParametriDocumento, and column 1 of the grid. The captions go into the global record even before
// "OK"; the reload at the end of ApriParametriDocumento undoes that if the window is cancelled.
// Without a caption service the grid shows again the captions already in the record.
void TFormSysFat::SelezionaModulo() {
  const int scelto = ModuloSelezionato();
  for (int n = 1; n <= 6; ++n) EditModulo(n)->Color = n == scelto ? ColoriFinestre.ColoreEvidenzia1 : clWindow;
  CaricaNomiCampiModello(EditModulo(scelto)->Text, "Pdp");
  RiempiDidascalie();
}

// The yes/no buttons make sense only for a data row with a caption, so they disappear on the
// heading row and on rows the layout leaves unnamed.
void TFormSysFat::AggiornaRigaDati() {
  const int r = StringGrid1.Row;
  const bool vis = r >= 1 && TestoNonVuoto(StringGrid1.Cells(1, r));
  Label_Avvisa.Visible = RadioButton_Si.Visible = RadioButton_No.Visible = vis;
  if (!vis) return;
  const bool si = TestoSi(StringGrid1.Cells(4, r));
  // Both handlers write to column 4. They are detached while the buttons are set to match the row,
  // so that moving through the grid does not change a cell; both must be connected again
  // afterwards.
  RadioButton_Si.OnClick = nullptr;
  RadioButton_No.OnClick = nullptr;
  RadioButton_Si.Checked = si;
  RadioButton_No.Checked = !si;
  RadioButton_Si.OnClick = Evento(this, &TFormSysFat::RadioButton_SiClick);
  RadioButton_No.OnClick = Evento(this, &TFormSysFat::RadioButton_NoClick);
}

// Purchase kinds have a single help page whatever the tab. Sales kinds combine tab and letter:
// kind 2 on "Stampa" gives "utilita\cartella_stampa_D.html". The clamp keeps the letter's index
// inside the array for any other kind number.
std::string TFormSysFat::PaginaGuida(const TTabSheet* pagina) const {
  switch (Tipo) {
    case 5: return "utilita\\par_fatture_ac.html";
    case 6: return "utilita\\par_ddt_ac.html";
    case 7: return "utilita\\par_ordini_ac.html";
    default: break;
  }
  const char* nome = nullptr;
  if (pagina == &TabSheet_Vari) nome = "vari";
  else if (pagina == &TabSheet_Dati) nome = "dati";
  else if (pagina == &TabSheet_Iniz) nome = "inizializzare";
  else if (pagina == &TabSheet_Stampa) nome = "stampa";
  if (!nome) return PaginaAiuto;  // "Email" keeps the page shown before it
  const char lettera[] = {'F', 'D', 'O', 'P'};
  return std::string("utilita\\cartella_") + nome + "_" + lettera[std::clamp(Tipo, 1, 4) - 1] + ".html";
}

// ---------------------------------------------------------------------------------------------
// Copying back

void TFormSysFat::CopiaControlli() {
  // Comes first because the loop below takes the captions from column 1: this way they belong to
  // the slot chosen at the end.
  SelezionaModulo();
  RecParametriDocumento& p = ParametriDocumento;
  // Cleared for each copy, so that the message at the end speaks of this one and not of an earlier
  // one.
  NumeriErrati = false;
  CopiaDaLegami(*this, p, qoSysFatWin::kLegami);
  for (int n = 1; n <= NUM_DATI_TESTATA_DOC; ++n) {
    RecDatoTestataDoc& d = p.DatiTestataDoc[n - 1];
    // The captions keep 20 characters, the length the layout service uses for them, and the
    // answers 45; anything typed beyond that is dropped.
    d.DidascaliaDato = StringGrid1.Cells(1, n)().substr(0, 20);
    d.RispostaPredefinita = StringGrid1.Cells(2, n)().substr(0, 45);
    // This flag is local to the row, so the message at the end of the copy concerns the number
    // edits and not the field numbers of the grid.
    bool errore = false;
    d.CampoDato = LeggiIntero(StringGrid1.Cells(3, n), errore);
    d.AvvisaDatoVuoto = TestoSi(StringGrid1.Cells(4, n));
  }
  // One message covers all the number edits. It does not stop anything: the record is already
  // filled and the opener goes on to save it.
  SegnalaDatiErrati(NumeriErrati, "");
}

// ---------------------------------------------------------------------------------------------
// Events

void TFormSysFat::FormShow(TObject*) { ImpostaColonne(); }

// Also connected to the grid's own OnResize, so the columns follow the grid when it changes width
// without the form doing so, as well as the form.
void TFormSysFat::FormResize(TObject*) { ImpostaColonne(); }

// The new help page is computed from the old one, because PaginaGuida returns PaginaAiuto for the
// "Email" tab. The note number is read from the page's Tag.
void TFormSysFat::PageControl1Change(TObject*) {
  TTabSheet* pagina = PageControl1.ActivePage;
  PaginaAiuto = PaginaGuida(pagina);
  if (pagina) NoteAiuto.CaricaNota(static_cast<int>(pagina->Tag));
}

// Only notes the choice and closes. ApriParametriDocumento copies the controls after ShowModal
// returns, while the form still exists.
void TFormSysFat::BitBtn_OkClick(TObject*) {
  Confermato = true;
  ModalResult = mrOk;
}


void TFormSysFat::BitBtn_HelpClick(TObject*) { ApriGuida(PaginaAiuto); }

// The parameters of another series of this kind, into the window only: "OK" writes them to this
// series' file. The series being edited stays current whatever happens.
void TFormSysFat::BitBtn_ImportaClick(TObject*) {
  // Choosing a series changes the program's current one, so the series being edited is noted first
  // and set again at the end on every path, including a cancelled choice and a "no".
  const int attuale = LeggiBollettario();
  if (ScegliBollettario(static_cast<uint32_t>(Tipo), true) &&
      ChiediSiNo(std::string("Confermi importazione dati del bollettario ") + LeggiLetteraBollettario())) {
    // The values land in the global record and from there in the controls. The file name is built
    // after the choice, so it is that of the other series.
    LeggiParametriDocumento(CreaNomeFileSysDoc(DocAttivo.TipoDocAttivo));
    // E-mail texts are shared by all series of a kind, so this reads the kind's own file again and
    // drops unsaved changes on the "Email" page.
    LeggiDatiEmail(CreaNomeDatiEmailDoc(), Edit_Oggetto, RichEdit1);
    Edit_Cc.Text = EmailDoc.EmailCc;
    Edit_Ccn.Text = EmailDoc.EmailCcn;
    CheckBox_Cc.Checked = EmailDoc.EmailCcAttivo;
    CheckBox_Ccn.Checked = EmailDoc.EmailCcnAttivo;
    RiempiControlli();
  }
  ImpostaBollettario(attuale);
}

void TFormSysFat::BitBtn_RipristinaClick(TObject*) {
  if (!ChiediSiNo("Confermi \"Ripristino\" parametri di default")) return;
  // Changes the record and the controls but not the file: leaving without "OK" brings the stored
  // values back. The e-mail texts are not touched.
  ImpostaParametriDefault();
  // The same condition on which a first load searches for layouts: defaults that leave slots 2 and
  // 3 unassigned. Here the standard layouts are asked for too, and the captions come from the
  // layout of slot 1.
  if (ParametriDocumento.Modulo2 == ModuloVuoto && ParametriDocumento.Modulo3 == ModuloVuoto) {
    CercaModelliStampa(true);
    CaricaNomiCampiModello(ParametriDocumento.Modulo1, "Pdp");
  }
  RiempiControlli();
}

void TFormSysFat::BitBtn_SfogliaClick(TObject*) {
  const int n = ModuloSelezionato();
  TEdit* e = EditModulo(n);
  // The current name comes back when nothing is chosen, so the assignment needs no test. The text
  // of the edit may differ from the record, hence the new loading of captions below.
  e->Text = ScegliModelloStampa(CheckBox14.Checked, e->Text, std::to_string(n));
  SelezionaModulo();
}

void TFormSysFat::BitBtn_ModificaClick(TObject*) {
  // The captions are loaded again only after a save, since an edited layout may have other data
  // fields.
  if (ApriModificaModello(EditModulo(ModuloSelezionato())->Text, "Pdp")) SelezionaModulo();
}

void TFormSysFat::RadioButton_ModuloClick(TObject*) { SelezionaModulo(); }

// Clicking a slot's edit chooses that slot. Only the button is checked here; colours and captions
// follow through the button's own click handler.
void TFormSysFat::Edit_ModuloClick(TObject* Sender) {
  for (int n = 1; n <= 6; ++n)
    if (Sender == EditModulo(n)) RadioButton_Modulo[n - 1].Checked = true;
}

void TFormSysFat::ColonnaEditabile(int col) {
  // The captions come from the layout and the numbers from the rows: only answers and fields are typed.
  if (col == 2 || col == 3)
    StringGrid1.Options = StringGrid1.Options | goEditing;
  else
    StringGrid1.Options = StringGrid1.Options & ~static_cast<TGridOptions>(goEditing);
}

// Uses the column about to be entered, because during this event the grid's Col can still be the
// one being left.
void TFormSysFat::StringGrid1SelectCell(TObject*, int ACol, int, bool&) { ColonnaEditabile(ACol); }

void TFormSysFat::StringGrid1Click(TObject*) { AggiornaRigaDati(); }

// On the field column a double click opens the field chooser; on every other column it opens the
// default answers.
void TFormSysFat::StringGrid1DblClick(TObject*) {
  if (StringGrid1.Col == 3)
    BitBtn_CampiClick(this);
  else
    BitBtn_RisposteClick(this);
}

// The cell is the only place where the answer is kept until CopiaControlli reads it with TestoSi;
// the test for row 1 protects the headings.
void TFormSysFat::RadioButton_SiClick(TObject*) {
  if (StringGrid1.Row >= 1) StringGrid1.Cells(4, StringGrid1.Row) = "S";
}

// "No" is stored as an empty cell, the same form a row without a warning has after filling.
void TFormSysFat::RadioButton_NoClick(TObject*) {
  if (StringGrid1.Row >= 1) StringGrid1.Cells(4, StringGrid1.Row) = "";
}

// Chooser of an archive field, registered from outside so that this window does not depend on it.
// While it is unset the "Campi" button says that the function is not available. A result above 0
// is a field number.
Servizio<int(RecArchivio* archivio)> ScegliCampoArchivio{"ScegliCampoArchivio"};

void TFormSysFat::BitBtn_CampiClick(TObject*) {
  if (!ScegliCampoArchivio) {
    FunzioneNonDisponibile();
    return;
  }
  // The row is taken before the chooser opens, so the number goes to the row the request came
  // from. A result of 0 or less leaves the cell as it was.
  const int r = StringGrid1.Row;
  const int n = ScegliCampoArchivio(Archivio);
  if (r >= 1 && n > 0) StringGrid1.Cells(3, r) = std::to_string(n);
}

void TFormSysFat::BitBtn_RisposteClick(TObject*) {
  // Row 0 holds the headings and cannot receive an answer. Every other row uses one common table,
  // unlike the "Tabella" button, which opens the table of the row's own field.
  const int r = StringGrid1.Row;
  if (r < 1) return;
  std::string valore;
  ApriTabella("Risposte predefinite", "RispDefDoc", StringGrid1.Cells(2, r), false, true, true, -1, valore);
  StringGrid1.Cells(2, r) = valore;
}

// Opens the table that belongs to the row. A valid field number leads to the table of that archive
// field; an empty, zero or too large one leads to the table named after the row. The value
// obtained becomes the default answer in column 2.
void TFormSysFat::BitBtn_TabellaClick(TObject*) {
  const int r = StringGrid1.Row;
  if (r < 1) return;
  const int n = LeggiInteroAvvisa(StringGrid1.Cells(3, r));
  std::string titolo, tabella;
  // Without an archive the count is 0, so any number fails the test below and the branch that
  // dereferences Archivio is not reached.
  const int campi = Archivio ? Archivio->Arita : 0;
  if (n < 1 || n > campi) {
    tabella = CreaNomeTabellaDoc(r);
    titolo = StringGrid1.Cells(1, r);
  } else {
    // The caption of the row has precedence; the name of the archive field fills in when it is
    // blank. DatiCampi is indexed with the field number itself, counted from 1.
    titolo = TestoOPredefinito(StringGrid1.Cells(1, r), LeggiNomeCampo(Archivio, n));
    tabella = Archivio->DatiCampi[n].NFTAB + ".tab";
  }
  // Reached by a row without caption and without a usable field name; the row number then
  // identifies the question.
  if (TestoVuoto(titolo)) titolo = "Domanda " + FormattaInteroZero(r);
  std::string valore;
  ApriTabella(titolo, tabella, StringGrid1.Cells(2, r), Archivio && ControllaCampoCodScad(Archivio, n), false, true, -1, valore);
}

void TFormSysFat::Label3_MmClick(TObject*) {
  // One warehouse until the warehouses are managed.
}

// Works one way only: removing the tick leaves the return document's name for the user to change.
void TFormSysFat::CheckBox8_NcResoClick(TObject*) {
  if (CheckBox8_NcReso.Checked) Edit1.Text = LeggiNomeDocumentoReso();
}

// Visibility goes first, since a description label that has just appeared gets its text only from
// the second call.
void TFormSysFat::VisibilitaClick(TObject*) {
  AggiornaVisibilita();
  AggiornaScadenzari();
}

// The number of groups affects nothing but their captions and edits, so the full visibility pass
// is not needed.
void TFormSysFat::RadioGroup8Click(TObject*) { AggiornaGruppiSconto(); }

void TFormSysFat::SpinEdit5Change(TObject*) { AggiornaScadenzari(); }

void TFormSysFat::BitBtn_OggettiClick(TObject*) {
  std::string valore;
  ScegliOggettoEmail(Edit_Oggetto.Text, valore);
  Edit_Oggetto.Text = valore;
}

void TFormSysFat::BitBtn_LeggiClick(TObject*) {
  if (!ChiediNomeFile("Leggere il testo da ...", "", "", CartelleProgramma.CartellaProgramma, "Tem",
                      "Testo Email|*.Tem", "", false))
    return;
  // Takes the subject and body from the chosen file. The copy addresses read with them stay in
  // EmailDoc and the controls keep theirs. The kind's own e-mail file changes only with "OK".
  LeggiDatiEmail(SceltaFile.NomeFileScelto, Edit_Oggetto, RichEdit1);
}

void TFormSysFat::BitBtn_SalvaClick(TObject*) {
  if (!ChiediNomeFile("Salvare il testo su...", "", "", CartelleProgramma.CartellaProgramma, "Tem",
                      "Testo Email|*.Tem", "", true))
    return;
  // SceltaFile is shared by the file dialogs, so the name is copied for the save and for the
  // message after it.
  const std::string nome = SceltaFile.NomeFileScelto;
  // Writes a separate text file at once, whether or not the window is later confirmed. The copy
  // addresses and their flags go into it, the addressee is empty.
  if (!SalvaDatiEmail(nome, Edit_Oggetto.Text, Edit_Cc.Text, Edit_Ccn.Text, "", CheckBox_Cc.Checked,
                      CheckBox_Ccn.Checked, RichEdit1))
    MostraErrore("Impossibile salvare il file " + nome);
}

void TFormSysFat::Edit_CcKeyDown(TObject*, uint16_t& Key, TShiftState) {
  // Key is a virtual key code: digits are 48 to 57 and letters 65 to 90. Tab (9), Backspace (8),
  // the arrows (37 to 40) and Delete (46) fall outside, so moving or deleting does not tick the
  // box. Clearing the address does not untick it.
  if (Key >= 48 && Key <= 122) CheckBox_Cc.Checked = true;
}

void TFormSysFat::Edit_CcnKeyDown(TObject*, uint16_t& Key, TShiftState) {
  // The same range as for the Cc box, applied to the blind copies.
  if (Key >= 48 && Key <= 122) CheckBox_Ccn.Checked = true;
}

// Rewrites the edit's text in its format when the user leaves it. The format chosen here must
// agree with the edit's row in kLegami, because the copy reads the text with that one: a new
// amount or quantity edit has to be added below, as percentages are the default.
void TFormSysFat::NumeroExit(TObject* Sender) {
  auto* e = dynamic_cast<TEdit*>(static_cast<TControl*>(static_cast<TComponent*>(Sender)));
  if (!e) return;
  int codice = qoSysFatWin::CodicePercentuali();
  // Charges and the extra stamp cost are amounts; the edits for their tax rates, such as Edit4
  // beside Edit3, stay with the percentage format.
  if (e == &Edit2 || e == &Edit3 || e == &Edit5 || e == &Edit22) codice = qoSysFatWin::CodiceImporti();
  if (e == &Edit7) codice = qoSysFatWin::CodiceQuantita();
  e->Text = ControllaNumero(e->Text, codice);
}

// ---------------------------------------------------------------------------------------------
// Opening

bool ApriParametriDocumento(int tipo) {
  // Comes before anything is changed, so a refusal leaves the current kind and the record
  // untouched.
  if (!ControllaAccesso(17, true, true)) return false;
  TFormSysFat f;
  f.Tipo = tipo;
  // Set before the file names are built, because CreaNomeDatiEmailDoc takes no argument and
  // depends on the current kind. The kind stays current after the window closes.
  DocAttivo.TipoDocAttivo = static_cast<TipoDocumento>(tipo);
  f.Archivio = qoSysFatWin::TipoFra(tipo, {5, 6, 7}) ? ArchFornitori : ArchClienti;

  // Both paths are fixed before the window opens. An import changes the current series for a
  // while, but "OK" still writes to the file of the series being edited.
  const std::string percorso = CreaNomeFileSysDoc(DocAttivo.TipoDocAttivo);
  LeggiParametriDocumento(percorso);
  const std::string percorsoEmail = CreaNomeDatiEmailDoc();
  LeggiDatiEmail(percorsoEmail, f.Edit_Oggetto, f.RichEdit1);
  // The subject and body go straight into their controls; the copy data arrives through EmailDoc
  // and has to be moved by hand.
  f.Edit_Cc.Text = EmailDoc.EmailCc;
  f.Edit_Ccn.Text = EmailDoc.EmailCcn;
  f.CheckBox_Cc.Checked = EmailDoc.EmailCcAttivo;
  f.CheckBox_Ccn.Checked = EmailDoc.EmailCcnAttivo;
  // Loaded before the filling, which looks up the schedule descriptions by number.
  if (qoSysFatWin::TipoFra(tipo, {1, 5})) CaricaCodiciScadenzari();

  f.RiempiControlli();
  f.NoteAiuto.Collega(f, f.Name, f.RichEdit_Aiuto, f.Panel_Aiuto, f.CheckBox_Aiuto, UltStampe.MostraPannelloAiuto);
  f.NoteAiuto.ImpostaSuggerimenti({&f.CheckBox10, &f.CheckBox_bolli, &f.RadioGroup1, &f.RadioGroup2,
                                   &f.RadioGroup9, &f.RadioGroup_Pdf, &f.CheckBox_gmz});
  // With a single series there is no other one to import from.
  f.BitBtn_Importa.Visible = !BollettarioUnico();
  f.PageControl1.ActivePage = &f.TabSheet_Stampa;
  // Set directly, so the "Help" button has the right page without relying on a page change event
  // at opening.
  f.PaginaAiuto = f.PaginaGuida(&f.TabSheet_Stampa);
  f.AggiornaRigaDati();

  bool esito = false;
  // The modal result is not used; Confermato tells "OK" apart from every other way of closing.
  f.ShowModal();
  if (f.Confermato) {
    // The form is a local object and outlives ShowModal, so its controls can still be read here.
    f.CopiaControlli();
    esito = true;
    // A failure here does not skip the e-mail texts: both files are tried, each failure is
    // reported by name, and either one makes the result false.
    if (!SalvaParametriDocumento(percorso)) {
      MostraErrore("Impossibile salvare il file " + percorso);
      esito = false;
    }
    if (!SalvaDatiEmail(percorsoEmail, f.Edit_Oggetto.Text, f.Edit_Cc.Text, f.Edit_Ccn.Text, "", f.CheckBox_Cc.Checked,
                        f.CheckBox_Ccn.Checked, f.RichEdit1)) {
      MostraErrore("Impossibile salvare il file " + percorsoEmail);
      esito = false;
    }
  }
  // The record holds what the file holds, whatever the window did.
  LeggiParametriDocumento(percorso);
  return esito;
}
