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
#include "common/qoPosaControlli.h"
#include "documents/qoSceltaCampo.h"
#include "documents/qoSysFat.h"
#include "documents/qobolfat.h"
#include "documents/qoSysFatForm.h"
#include "documents/qoSysFatStampa.h"
#include "platform/ui/Legami.h"
#include "masterdata/qoCateg.h"

namespace qoSysFatWin {
namespace {

constexpr int kLarghezza = 800;
constexpr int kAltezza = 610;

// Number-format codes of the number edits.
int CodiceImporti() { return FormatoImporti; }
int CodicePercentuali() { return OpzioniComuni.FormatoPercentuali; }
int CodiceQuantita() { return ParametriSys.FormatoQuantita; }

void Posa(TControl& c, int l, int t, int w, int h) { c.SetBounds(l, t, w, h); }

void Etichetta(TLabel& l, const std::string& caption, int x, int y, int w = 0) {
  l.Caption = caption;
  l.SetBounds(x, y, w > 0 ? w : static_cast<int>(caption.size()) * 6 + 8, 13);
}

std::string SenzaZero(int codice, double x) { return FormattaNumero(codice, true, x); }

bool TipoFra(int tipo, std::initializer_list<int> tipi) { return std::find(tipi.begin(), tipi.end(), tipo) != tipi.end(); }

using R = RecParametriDocumento;
using FS = TFormSysFat;

// A number written in an edit by its format code, blank for zero; an unreadable one counts as an
// error of the copy (reported once for the window).
template <auto C, auto D, int (*Codice)()>
constexpr LegameControllo<FS, R> LegaNumero() {
  return LegaCon<C, R>([](FS& f, const R& r) { (f.*C).Text = SenzaZero(Codice(), r.*D); },
                       [](const FS& f, R& r) { r.*D = LeggiNumero((f.*C).Text, Codice(), f.NumeriErrati); });
}
// A text kept to the length of its field.
template <auto C, auto D, size_t N>
constexpr LegameControllo<FS, R> LegaTesto() {
  return LegaCon<C, R>([](FS& f, const R& r) { (f.*C).Text = r.*D; },
                       [](const FS& f, R& r) { r.*D = std::string((f.*C).Text()).substr(0, N); });
}
// A radio group kept within its list.
template <auto C, auto D>
constexpr LegameControllo<FS, R> LegaGruppo() {
  return LegaCon<C, R>([](FS& f, const R& r) { (f.*C).ItemIndex = LimitaIndice(r.*D, (f.*C).Items.Count()); },
                       [](const FS& f, R& r) { r.*D = (f.*C).ItemIndex; });
}
// A reserved group: 0 while hidden.
template <auto C, auto D>
constexpr LegameControllo<FS, R> LegaRiservato() {
  return LegaCon<C, R>(
      [](FS& f, const R& r) { (f.*C).ItemIndex = (f.*C).Visible ? LimitaIndice(r.*D, (f.*C).Items.Count()) : 0; },
      [](const FS& f, R& r) { r.*D = (f.*C).ItemIndex; });
}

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
    LegaCon<&FS::CheckBox5, R>([](FS& f, const R& r) { f.CheckBox5.Checked = r.RaggruppaArticoli; },
                               [](const FS& f, R& r) {
                                 r.RaggruppaArticoli = f.CheckBox5.Checked && r.RiferimentiTrasferimento != 1;
                               }),
    Lega<&FS::CheckBox6_sc, &R::AggiornaScadenzario>(),
    Lega<&FS::CheckBox7_pn, &R::AggiornaPrimaNota>(),
    // Filling is not the user's tick: the document name stays as stored.
    LegaCon<&FS::CheckBox8_NcReso, R>(
        [](FS& f, const R& r) {
          f.CheckBox8_NcReso.OnClick = nullptr;
          f.CheckBox8_NcReso.Checked = r.NotaDiCredito;
          f.CheckBox8_NcReso.OnClick = Evento(&f, &FS::CheckBox8_NcResoClick);
        },
        [](const FS& f, R& r) { r.NotaDiCredito = f.CheckBox8_NcReso.Checked; }),
    Lega<&FS::CheckBox9, &R::DoppiaLunghezza>(),
    // A kind without withholding tax never keeps it on, whatever the hidden box says.
    LegaCon<&FS::CheckBox10, R>([](FS& f, const R& r) { f.CheckBox10.Checked = r.GestisciRitenuta; },
                                [](const FS& f, R& r) {
                                  r.GestisciRitenuta = f.CheckBox10.Checked && f.CheckBox10.Visible;
                                }),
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
          const int modulo = r.ModuloPredefinito == 0 ? 3 : std::clamp(r.ModuloPredefinito, 1, 6);
          for (int i = 0; i < 6; ++i) f.RadioButton_Modulo[i].Checked = i + 1 == modulo;
        },
        [](const FS& f, R& r) { r.ModuloPredefinito = f.ModuloSelezionato(); }),
};

}  // namespace
}  // namespace qoSysFatWin

// ---------------------------------------------------------------------------------------------
// Layout

TFormSysFat::TFormSysFat() : TForm("TFormSysFat") {
  Name = "FormSysFat";
  Caption = "Parametri Documento";
  Position = poScreenCenter;
  SetClientSize(qoSysFatWin::kLarghezza, qoSysFatWin::kAltezza);

  PreparaBarraBottoni(Panel1n, JvGradient1);
  PreparaBottone(BitBtn_Ok, "OK", 8, Evento(this, &TFormSysFat::BitBtn_OkClick));
  BitBtn_Ok.Kind = bkOK;
  PreparaBottone(BitBtn_Annulla, "Annulla", 96, Evento(this, &TFormSysFat::BitBtn_AnnullaClick));
  BitBtn_Annulla.Kind = bkCancel;
  BitBtn_Annulla.Cancel = true;
  PreparaBottone(BitBtn_Help, "Help", 184, Evento(this, &TFormSysFat::BitBtn_HelpClick));
  BitBtn_Help.Kind = bkHelp;
  PreparaBottone(BitBtn_Importa, "Importa", 296, Evento(this, &TFormSysFat::BitBtn_ImportaClick));
  BitBtn_Importa.Hint = "Importa i parametri di un altro bollettario";
  PreparaBottone(BitBtn_Ripristina, "Ripristina", 384, Evento(this, &TFormSysFat::BitBtn_RipristinaClick));
  BitBtn_Ripristina.Hint = "Ripristina tutti i parametri di default del programma";
  PosaCasella(CheckBox_Aiuto, "Note di aiuto", 680, 12, 110);
  // The notes stand above the buttons.
  Panel1n.Top = qoSysFatWin::kAltezza;
  Panel_Aiuto.Top = qoSysFatWin::kAltezza - 100;
  Panel_Aiuto.Align = alBottom;
  Panel_Aiuto.Height = 64;
  Panel_Aiuto.BevelOuter = bvLowered;
  RichEdit_Aiuto.Align = alClient;
  RichEdit_Aiuto.ReadOnly = true;
  RichEdit_Aiuto.Color = clInfoBk;

  PageControl1.Align = alClient;
  TabSheet_Vari.Caption = "Vari";
  TabSheet_Vari.Tag = 100;
  TabSheet_Dati.Caption = "Dati";
  TabSheet_Dati.Tag = 200;
  TabSheet_Iniz.Caption = "Inizializzare";
  TabSheet_Iniz.Tag = 300;
  TabSheet_Stampa.Caption = "Stampa";
  TabSheet_Stampa.Tag = 400;
  TabSheet_Email.Caption = "Email";
  PageControl1.OnChange = Evento(this, &TFormSysFat::PageControl1Change);

  auto visibilita = Evento(this, &TFormSysFat::VisibilitaClick);
  auto numero = Evento(this, &TFormSysFat::NumeroExit);
  int nota = 1;
  auto conNota = [&nota](TControl& c) { c.Tag = nota++; };

  // ---- "Vari": left column
  qoSysFatWin::Etichetta(Label1, "Tipo documento", 8, 12, 90);
  qoSysFatWin::Posa(Edit1, 100, 8, 170, 21);
  Edit1.MaxLength = 20;
  conNota(Edit1);
  PosaCasella(CheckBox8_NcReso, "Nota di Credito", 280, 10, 110);
  CheckBox8_NcReso.OnClick = Evento(this, &TFormSysFat::CheckBox8_NcResoClick);
  conNota(CheckBox8_NcReso);
  PosaCasella(CheckBox1, "N. documento di tipo alfanumerico", 8, 38, 380);
  PosaCasella(CheckBox2, "Inizializzare il numero documento durante l'inserimento", 8, 58, 380);
  PosaCasella(CheckBox15, "Nella modifica visualizzare la prima finestra del doc.", 8, 78, 380);
  PosaCasella(CheckBox20, "Visualizzare i dati di \"Testata 2\" nella finestra dettaglio", 8, 98, 380);
  PosaCasella(CheckBox9, "Doppia lunghezza per i tre dati della testata doc.", 8, 118, 380);
  PosaCasella(CheckBox3, "Gestire le fasi di lavorazione del documento", 8, 138, 380);
  for (TControl* c : {static_cast<TControl*>(&CheckBox1), static_cast<TControl*>(&CheckBox2),
                      static_cast<TControl*>(&CheckBox15), static_cast<TControl*>(&CheckBox20),
                      static_cast<TControl*>(&CheckBox9), static_cast<TControl*>(&CheckBox3)})
    conNota(*c);
  PosaGruppo(RadioGroup9, "Modifica dei Documenti", {"Libera", "Bloccata se trasf./scaricati", "Sempre Bloccata"}, 8, 160,
         380, 72);
  conNota(RadioGroup9);
  PosaCasella(CheckBox10, "Gestire la Ritenuta d'acconto in fattura", 8, 242, 380);
  CheckBox10.OnClick = visibilita;
  conNota(CheckBox10);
  qoSysFatWin::Etichetta(Label10, "Ritenuta d'acconto in %", 24, 268, 170);
  qoSysFatWin::Posa(Edit10, 200, 264, 64, 21);
  qoSysFatWin::Etichetta(Label11, "Contributi in %", 24, 294, 170);
  qoSysFatWin::Posa(Edit11, 200, 290, 64, 21);
  qoSysFatWin::Etichetta(Label12, "iva %", 276, 294, 40);
  qoSysFatWin::Posa(Edit12, 316, 290, 56, 21);
  PosaCasella(CheckBox21, "Gestire uno scadenzario per la Ritenuta d'acconto", 24, 318, 360);
  CheckBox21.OnClick = visibilita;
  qoSysFatWin::Etichetta(Label51, "Scadenzario", 40, 346, 70);
  qoSysFatWin::Posa(SpinEdit5, 112, 342, 64, 21);
  SpinEdit5.MinValue = 1;
  SpinEdit5.MaxValue = 9999;
  SpinEdit5.OnChange = Evento(this, &TFormSysFat::SpinEdit5Change);
  qoSysFatWin::Etichetta(Label82, "", 184, 346, 200);
  for (TControl* c : {static_cast<TControl*>(&Edit10), static_cast<TControl*>(&Edit11),
                      static_cast<TControl*>(&Edit12), static_cast<TControl*>(&CheckBox21),
                      static_cast<TControl*>(&SpinEdit5)})
    conNota(*c);

  // ---- "Vari": right column
  PosaGruppo(RadioGroup4, "Trasferimento: riporta riferimenti",
         {"fine dettaglio", "separato per doc.", "sulla riga (testata 2)", "nessuno"}, 400, 8, 250, 92);
  RadioGroup4.OnClick = visibilita;
  conNota(RadioGroup4);
  qoSysFatWin::Posa(SpinEdit2, 660, 58, 56, 21);
  SpinEdit2.MinValue = 1;
  SpinEdit2.MaxValue = 99;
  conNota(SpinEdit2);
  PosaCasella(CheckBox5, "Raggruppare gli articoli uguali nel trasferimento dei documenti", 400, 106, 390);
  conNota(CheckBox5);
  PosaGruppo(RadioGroup7, "Trasferimento: utilizza dati testata 2", {"Default", "Doc. trasferito", "Nessuno", "Decodifica"},
         400, 128, 390, 44, 4);
  conNota(RadioGroup7);
  PosaCasella(CheckBox18, "Raggruppare i destinatari con lo stesso campo Codice nel trasf. doc.", 400, 178, 390);
  conNota(CheckBox18);
  // The automatic stamp duty takes the place of the transfer options (kinds with one or the other).
  GroupBox_bolli.Caption = " Bolli nei documenti ";
  qoSysFatWin::Posa(GroupBox_bolli, 400, 8, 390, 188);
  conNota(GroupBox_bolli);
  PosaCasella(CheckBox_bolli, "Calcolo automatico dei bolli", 10, 18, 250);
  CheckBox_bolli.OnClick = visibilita;
  conNota(CheckBox_bolli);
  qoSysFatWin::Posa(Panel_bolli, 8, 38, 374, 142);
  Panel_bolli.BevelOuter = bvNone;
  qoSysFatWin::Etichetta(Label21, "Valore in permille", 4, 8, 120);
  qoSysFatWin::Posa(Edit21, 130, 4, 70, 21);
  qoSysFatWin::Etichetta(Label22, "Spesa aggiuntiva", 4, 36, 120);
  qoSysFatWin::Posa(Edit22, 130, 32, 70, 21);
  qoSysFatWin::Etichetta(Label23, "Frase chiave che deve contenere la", 4, 64, 360);
  qoSysFatWin::Etichetta(Label24, "prima riga della testata documento per", 4, 78, 360);
  qoSysFatWin::Etichetta(Label25, "attivare il calcolo automatico dei bolli.", 4, 92, 360);
  qoSysFatWin::Posa(Edit23, 4, 112, 360, 21);
  for (TControl* c : {static_cast<TControl*>(&Edit21), static_cast<TControl*>(&Edit22),
                      static_cast<TControl*>(&Edit23)})
    conNota(*c);

  GroupBox_aut.Caption = " Automatismi ";
  qoSysFatWin::Posa(GroupBox_aut, 400, 204, 390, 236);
  PosaCasella(CheckBox11, "Prodotti in garanzia", 10, 20, 250);
  CheckBox11.OnClick = visibilita;
  conNota(CheckBox11);
  qoSysFatWin::Etichetta(Label13, "Quando viene inserito ", 10, 44, 130);
  qoSysFatWin::Posa(Edit13, 142, 40, 30, 21);
  Edit13.MaxLength = 2;
  qoSysFatWin::Etichetta(Label14, "nel campo U.M. ", 178, 44, 110);
  qoSysFatWin::Etichetta(Label15, "del dettaglio documento allora, in stampa al posto ", 10, 66, 370);
  qoSysFatWin::Etichetta(Label19, "del prezzo, viene  stampato:", 10, 82, 200);
  qoSysFatWin::Posa(Edit14, 10, 98, 370, 21);
  conNota(Edit13);
  conNota(Edit14);
  PosaCasella(CheckBox12, "Stampa \"Parziali\" nel dettaglio documento", 10, 128, 300);
  CheckBox12.OnClick = visibilita;
  conNota(CheckBox12);
  qoSysFatWin::Etichetta(Label16, "Se viene inserito un articolo nel dettaglio doc. il cui", 10, 150, 370);
  qoSysFatWin::Etichetta(Label17, "prezzo è zero e il codice contiene", 10, 170, 200);
  qoSysFatWin::Posa(Edit15, 216, 166, 100, 21);
  qoSysFatWin::Etichetta(Label20, "allora viene stampato il totale dei precedenti articoli ", 10, 192, 370);
  conNota(Edit15);

  // ---- "Dati"
  StringGrid1.Align = alClient;
  StringGrid1.ColCount = 5;
  StringGrid1.RowCount = NUM_DATI_TESTATA_DOC + 1;
  StringGrid1.FixedCols = 1;
  StringGrid1.FixedRows = 1;
  StringGrid1.Options = StringGrid1.Options | goColSizing | goEditing;
  StringGrid1.OnClick = Evento(this, &TFormSysFat::StringGrid1Click);
  StringGrid1.OnDblClick = Evento(this, &TFormSysFat::StringGrid1DblClick);
  StringGrid1.OnSelectCell = Evento(this, &TFormSysFat::StringGrid1SelectCell);
  StringGrid1.OnResize = Evento(this, &TFormSysFat::FormResize);
  conNota(StringGrid1);
  Panel_Dati.Align = alBottom;
  Panel_Dati.Height = 40;
  Panel_Dati.BevelOuter = bvNone;
  qoSysFatWin::Etichetta(Label_Avvisa, "Avvisare se vuoto:", 8, 14, 110);
  RadioButton_Si.Caption = "Si";
  RadioButton_Si.SetBounds(122, 12, 40, 17);
  RadioButton_Si.OnClick = Evento(this, &TFormSysFat::RadioButton_SiClick);
  RadioButton_No.Caption = "No";
  RadioButton_No.SetBounds(166, 12, 40, 17);
  RadioButton_No.OnClick = Evento(this, &TFormSysFat::RadioButton_NoClick);
  conNota(RadioButton_Si);
  RadioButton_No.Tag = RadioButton_Si.Tag;
  BitBtn_Campi.Caption = "Campi";
  BitBtn_Campi.SetBounds(300, 8, 90, 25);
  BitBtn_Campi.Hint =
      "Consente di selezionare un campo dell'anagrafica con il cui valore inizializzare il parametro della riga attiva";
  BitBtn_Campi.OnClick = Evento(this, &TFormSysFat::BitBtn_CampiClick);
  BitBtn_Risposte.Caption = "Risposte predefinite";
  BitBtn_Risposte.SetBounds(396, 8, 140, 25);
  BitBtn_Risposte.Hint = "Visualizza la tabella delle risposte predefinite";
  BitBtn_Risposte.OnClick = Evento(this, &TFormSysFat::BitBtn_RisposteClick);
  BitBtn_Tabella.Caption = "Tabella";
  BitBtn_Tabella.SetBounds(542, 8, 90, 25);
  BitBtn_Tabella.Hint = "Visualizza la tabella associata al parametro contenuto nella riga attiva";
  BitBtn_Tabella.OnClick = Evento(this, &TFormSysFat::BitBtn_TabellaClick);
  conNota(BitBtn_Campi);
  conNota(BitBtn_Risposte);
  conNota(BitBtn_Tabella);

  // ---- "Inizializzare"
  qoSysFatWin::Etichetta(Label2, "Spese bolli", 8, 12, 90);
  qoSysFatWin::Posa(Edit2, 100, 8, 90, 21);
  qoSysFatWin::Etichetta(Label3, "Spese varie", 8, 38, 90);
  qoSysFatWin::Posa(Edit3, 100, 34, 90, 21);
  qoSysFatWin::Etichetta(Label4, "iva %", 200, 38, 36);
  qoSysFatWin::Posa(Edit4, 238, 34, 56, 21);
  qoSysFatWin::Etichetta(Label5, "Trasporto", 8, 64, 90);
  qoSysFatWin::Posa(Edit5, 100, 60, 90, 21);
  qoSysFatWin::Etichetta(Label6, "iva %", 200, 64, 36);
  qoSysFatWin::Posa(Edit6, 238, 60, 56, 21);
  qoSysFatWin::Etichetta(Label7, "Quantità", 8, 90, 90);
  qoSysFatWin::Posa(Edit7, 100, 86, 90, 21);
  for (TEdit* e : {&Edit2, &Edit3, &Edit4, &Edit5, &Edit6, &Edit7}) {
    e->Alignment = taRightJustify;
    e->OnExit = numero;
    conNota(*e);
  }
  PosaGruppo(RadioGroup_SpV, "Calcolare Spese Varie o contributo CONAI nei documenti",
         {"no", "si, sulla q.tà", "si, sul peso"}, 8, 114, 380, 40, 3);
  RadioGroup_SpV.OnClick = visibilita;
  conNota(RadioGroup_SpV);
  PosaGruppo(RadioGroup1, "Nel dett. usa sconto",
         {"nessuno", "della testata", "degli articoli", "a fasce", "per quantità su art.", "per quantità fisse"}, 8, 160,
         180, 124);
  RadioGroup1.OnClick = visibilita;
  conNota(RadioGroup1);
  PosaGruppo(RadioGroup8, "Gruppi", {"2", "3", "4"}, 196, 160, 192, 40, 3);
  RadioGroup8.OnClick = Evento(this, &TFormSysFat::RadioGroup8Click);
  conNota(RadioGroup8);
  qoSysFatWin::Etichetta(Label_Sconti, "Sconti per quantità", 196, 206, 160);
  TEdit* sconti[] = {&Edit17, &Edit18, &Edit19, &Edit20};
  for (int i = 0; i < 4; ++i) {
    qoSysFatWin::Etichetta(Label_Gruppo[i], "", 196, 226 + 22 * i, 120);
    qoSysFatWin::Posa(*sconti[i], 320, 222 + 22 * i, 60, 21);
    sconti[i]->Alignment = taRightJustify;
    sconti[i]->OnExit = numero;
    conNota(*sconti[i]);
  }
  PosaGruppo(RadioGroup3, "Inizializzare il campo N. colli con",
         {"niente", "la quantità", "la quantità/pezzi x conf.", "il valore 1"}, 8, 318, 380, 60, 2);
  conNota(RadioGroup3);
  PosaGruppo(RadioGroup2, "Digitare dati fino a", {}, 400, 8, 390, 164, 2);
  conNota(RadioGroup2);
  CheckBox_dig.Caption = "digitare";
  conNota(CheckBox_dig);
  PosaCasella(CheckBox_RigDet, "Aumentare numero di righe iniziali del dettaglio", 400, 178, 390);
  PosaCasella(CheckBox_gmz, "", 400, 198, 390);
  PosaCasella(CheckBox_ltt, "Richiedere ed inserire il lotto    Prefisso:", 400, 218, 260);
  qoSysFatWin::Posa(Edit_ltt, 664, 216, 100, 21);
  conNota(CheckBox_RigDet);
  conNota(CheckBox_gmz);
  conNota(CheckBox_ltt);
  conNota(Edit_ltt);
  Label3_Mm.Caption = "Mag.";
  Label3_Mm.SetBounds(400, 244, 200, 13);
  Label3_Mm.Cursor = crHandPoint;
  Label3_Mm.OnClick = Evento(this, &TFormSysFat::Label3_MmClick);
  conNota(Label3_Mm);
  PosaGruppo(RadioGroup5, "Aggiornare i listini personalizzati",
         {"No", "Solo se esiste un listino per il cliente", "Sempre per tutti i clienti"}, 400, 262, 290, 66);
  RadioGroup5.OnClick = visibilita;
  PosaCasella(CheckBox13, "agg. in stampa", 696, 290, 96);
  PosaGruppo(RadioGroup6, "Gestire i listini personalizzati",
         {"No", "Si visualizzando l'ultimo prezzo e sconto", "Si proponendo l'ultimo prezzo",
          "Si proponendo l'ultimo sconto", "Si proponendo l'ultimo prezzo e sconto"},
         400, 332, 390, 100);
  conNota(RadioGroup5);
  conNota(CheckBox13);
  conNota(RadioGroup6);

  // ---- "Stampa"
  TEdit* moduli[] = {&Edit_1, &Edit_2, &Edit_3, &Edit_4, &Edit_5, &Edit_6};
  for (int i = 0; i < 6; ++i) {
    RadioButton_Modulo[i].Caption = "Modulo " + std::to_string(i + 1);
    RadioButton_Modulo[i].SetBounds(8, 12 + 28 * i, 80, 17);
    RadioButton_Modulo[i].OnClick = Evento(this, &TFormSysFat::RadioButton_ModuloClick);
    qoSysFatWin::Posa(*moduli[i], 92, 10 + 28 * i, 260, 21);
    moduli[i]->OnClick = Evento(this, &TFormSysFat::Edit_ModuloClick);
    conNota(RadioButton_Modulo[i]);
    moduli[i]->Tag = RadioButton_Modulo[i].Tag;
  }
  BitBtn_Sfoglia.Caption = "Sfoglia ...";
  BitBtn_Sfoglia.SetBounds(364, 10, 100, 25);
  BitBtn_Sfoglia.OnClick = Evento(this, &TFormSysFat::BitBtn_SfogliaClick);
  PosaCasella(CheckBox14, "con anteprima", 364, 40, 110);
  BitBtn_Modifica.Caption = "Modifica";
  BitBtn_Modifica.SetBounds(364, 64, 100, 25);
  BitBtn_Modifica.OnClick = Evento(this, &TFormSysFat::BitBtn_ModificaClick);
  conNota(BitBtn_Sfoglia);
  conNota(CheckBox14);
  conNota(BitBtn_Modifica);
  qoSysFatWin::Etichetta(Label_Copie, "N° di copie da stampare", 8, 186, 150);
  qoSysFatWin::Posa(SpinEdit1, 160, 182, 56, 21);
  SpinEdit1.MinValue = 1;
  SpinEdit1.MaxValue = 99;
  conNota(SpinEdit1);
  PosaCasella(CheckBox17,
          "Omettere le descrizioni uguali nel documento (vengono sostituite dalle \" \" \")", 8, 212, 470);
  PosaCasella(CheckBox16, "Evidenziare lo sconto merci nella stampa del dettaglio", 8, 232, 470);
  PosaCasella(CheckBox_St6, "Stampare contemporaneamente il Modulo 6 durante la stampa", 8, 252, 470);
  PosaCasella(CheckBox_1Dif2Imm, "Associare il modulo 1 alle fatture differite ed il  2 alle fatture immediate", 8, 272,
          470);
  for (TControl* c : {static_cast<TControl*>(&CheckBox17), static_cast<TControl*>(&CheckBox16),
                      static_cast<TControl*>(&CheckBox_St6), static_cast<TControl*>(&CheckBox_1Dif2Imm)})
    conNota(*c);
  PosaGruppo(RadioGroup_Pdf, "Creare in modo automatico il pdf dei documenti", {"no", "si", "sempre"}, 8, 298, 380, 40, 3);
  conNota(RadioGroup_Pdf);
  qoSysFatWin::Etichetta(Label9, "", 490, 12, 300);
  PosaCasella(CheckBox3_ec, "Estratto Conto Cliente", 500, 32, 280);
  PosaCasella(CheckBox4_mag, "Magazzino", 500, 52, 280);
  PosaCasella(CheckBox6_sc, "Scadenzario Clienti", 500, 72, 280);
  PosaCasella(CheckBox7_pn, "Prima Nota Contabile", 500, 92, 280);
  for (TControl* c : {static_cast<TControl*>(&CheckBox3_ec), static_cast<TControl*>(&CheckBox4_mag),
                      static_cast<TControl*>(&CheckBox6_sc), static_cast<TControl*>(&CheckBox7_pn)})
    conNota(*c);
  qoSysFatWin::Etichetta(Label_scf, "Scadenzario fornitori", 490, 124, 130);
  qoSysFatWin::Posa(SpinEdit1_scf, 624, 120, 64, 21);
  SpinEdit1_scf.MinValue = 1;
  SpinEdit1_scf.MaxValue = 9999;
  SpinEdit1_scf.OnChange = Evento(this, &TFormSysFat::SpinEdit5Change);
  qoSysFatWin::Etichetta(Label2_scf, "", 490, 148, 300);
  conNota(SpinEdit1_scf);

  // ---- "Email"
  Panel_EmailTesta.Align = alTop;
  Panel_EmailTesta.Height = 92;
  Panel_EmailTesta.BevelOuter = bvNone;
  qoSysFatWin::Etichetta(Label_Oggetto, "Oggetto :", 8, 12, 60);
  qoSysFatWin::Posa(Edit_Oggetto, 72, 8, 600, 21);
  BitBtn_Oggetti.Caption = "...";
  BitBtn_Oggetti.SetBounds(678, 6, 30, 25);
  BitBtn_Oggetti.Hint = "Visualizza tabella degli \"Oggetti\"";
  BitBtn_Oggetti.OnClick = Evento(this, &TFormSysFat::BitBtn_OggettiClick);
  PosaCasella(CheckBox_Cc, "Cc :", 8, 38, 60);
  qoSysFatWin::Posa(Edit_Cc, 72, 36, 636, 21);
  Edit_Cc.OnKeyDown = Evento(this, &TFormSysFat::Edit_CcKeyDown);
  PosaCasella(CheckBox_Ccn, "Ccn :", 8, 64, 60);
  qoSysFatWin::Posa(Edit_Ccn, 72, 62, 636, 21);
  Edit_Ccn.OnKeyDown = Evento(this, &TFormSysFat::Edit_CcnKeyDown);
  Panel_EmailBottoni.Align = alRight;
  Panel_EmailBottoni.Width = 86;
  Panel_EmailBottoni.BevelOuter = bvNone;
  RichEdit1.Align = alClient;
  RichEdit1.ScrollBars = ssVertical;
  BitBtn_Leggi.Caption = "Leggi";
  BitBtn_Leggi.SetBounds(8, 4, 72, 25);
  BitBtn_Leggi.Hint = "Consente di leggere da disco l'oggetto e il testo dell'email precedentemente salvati";
  BitBtn_Leggi.OnClick = Evento(this, &TFormSysFat::BitBtn_LeggiClick);
  BitBtn_Salva.Caption = "Salva";
  BitBtn_Salva.SetBounds(8, 34, 72, 25);
  BitBtn_Salva.Hint = "Consente di salvare su disco l'oggetto e il testo dell'email ";
  BitBtn_Salva.OnClick = Evento(this, &TFormSysFat::BitBtn_SalvaClick);
  for (TControl* c : {static_cast<TControl*>(&Edit_Oggetto), static_cast<TControl*>(&CheckBox_Cc),
                      static_cast<TControl*>(&Edit_Cc), static_cast<TControl*>(&CheckBox_Ccn),
                      static_cast<TControl*>(&Edit_Ccn), static_cast<TControl*>(&RichEdit1)})
    conNota(*c);

  for (TEdit* e : {&Edit10, &Edit11, &Edit12, &Edit21, &Edit22}) {
    e->Alignment = taRightJustify;
    e->OnExit = numero;
  }

  OnShow = Evento(this, &TFormSysFat::FormShow);
  OnResize = Evento(this, &TFormSysFat::FormResize);
  Realign();
}

// ---------------------------------------------------------------------------------------------
// Filling

TEdit* TFormSysFat::EditModulo(int n) {
  TEdit* moduli[] = {&Edit_1, &Edit_2, &Edit_3, &Edit_4, &Edit_5, &Edit_6};
  return n >= 1 && n <= 6 ? moduli[n - 1] : nullptr;
}

int TFormSysFat::ModuloSelezionato() const {
  for (int i = 0; i < 6; ++i)
    if (RadioButton_Modulo[i].Checked) return i + 1;
  return 1;
}

void TFormSysFat::ImpostaColonne() {
  IniziaLarghezzaColonne(StringGrid1.ClientWidth());
  StringGrid1.ColWidths(0) = CalcolaLarghezzaColonna(0.07);
  StringGrid1.ColWidths(1) = CalcolaLarghezzaColonna(0.4);
  StringGrid1.ColWidths(3) = CalcolaLarghezzaColonna(0.12);
  StringGrid1.ColWidths(4) = CalcolaLarghezzaColonna(0.05);
  StringGrid1.ColWidths(2) = std::max(10, CalcolaColonnaResidua());
}

void TFormSysFat::RiempiDidascalie() {
  for (int n = 1; n <= NUM_DATI_TESTATA_DOC; ++n)
    StringGrid1.Cells(1, n) = ParametriDocumento.DatiTestataDoc[n - 1].DidascaliaDato;
}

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

void TFormSysFat::RiempiControlli() {
  const bool vendita = qoSysFatWin::TipoFra(Tipo, {1, 2, 3, 4});

  // The charge captions of the shared settings, each blank one by its default.
  std::string nomi = vendita ? ParametriMulti.NomiSpeseVendite : ParametriMulti.NomiSpeseAcquisti;
  TLabel* etichette[] = {&Label5, &Label3, &Label2, &Label10, &Label11};
  const char* predefiniti[] = {"Trasporto", "Spese varie", "Spese bolli", "Ritenuta d'acconto in %", "Contributi in %"};
  for (int i = 0; i < 5; ++i) etichette[i]->Caption = TestoOPredefinito(EstraiCampo(nomi), predefiniti[i]);

  RadioGroup2.Items.Clear();
  for (const char* v : {"tutti i campi", "Codice", "Descrizione", "Quantità", "Sconto", "Prezzo", "Importo", "IVA",
                        "Unità di misura", "N. colli"})
    RadioGroup2.Items.Add(v);
  for (int tipo : {6, 3, 4, 5}) RadioGroup2.Items.Add(TitoloCategoriaBreve(tipo));
  // "digitare" beside "Descrizione" (item 2, the third row of the first column).
  {
    const int righe = (RadioGroup2.Items.Count() + 1) / 2;
    const int passo = (RadioGroup2.Height - 24) / std::max(1, righe);
    CheckBox_dig.SetBounds(RadioGroup2.Left + RadioGroup2.Width / 2 - 70, RadioGroup2.Top + 18 + 2 * passo, 66, 17);
  }
  CheckBox8_NcReso.Caption = LeggiNomeDocumentoReso();
  CheckBox_gmz.Caption = vendita ? "Segnalare se la giacenza di un articolo è minore di zero"
                                 : "Segnalare se un articolo non è in anagrafica";
  // Only invoices print deferred and immediate on different slots.
  CheckBox_1Dif2Imm.Visible = Tipo == 1;
  // The reserved groups only with the reserved commands, on the sales side.
  RadioGroup5.Visible = RadioGroup6.Visible = vendita && OpzioniComuni.ComandiRiservati;

  RiempiDaLegami(*this, ParametriDocumento, qoSysFatWin::kLegami);

  CheckBox_ltt.Visible = Edit_ltt.Visible = true;
  // One warehouse until the warehouses are managed: the kind's code stays as stored.
  Label3_Mm.Visible = false;

  Caption = "Parametri " + LeggiNomeDocumento(-1);
  RiempiGriglia();
  ColonnaEditabile(StringGrid1.Col);
  AggiornaVisibilita();
  SelezionaModulo();
  AggiornaGruppiSconto();
  AggiornaScadenzari();
  AggiornaRigaDati();
}

const LegameControllo<TFormSysFat, RecParametriDocumento>* TFormSysFat::Legami(size_t& n) {
  n = std::size(qoSysFatWin::kLegami);
  return qoSysFatWin::kLegami;
}

void TFormSysFat::AggiornaVisibilita() {
  const bool fatture = qoSysFatWin::TipoFra(Tipo, {1, 5});
  GroupBox_bolli.Visible = fatture;
  RadioGroup4.Visible = RadioGroup7.Visible = CheckBox18.Visible = !fatture;
  SpinEdit2.Visible = RadioGroup4.Visible && RadioGroup4.ItemIndex == 2;
  CheckBox5.Visible = RadioGroup4.Visible && RadioGroup4.ItemIndex != 1;
  CheckBox4_mag.Visible = CheckBox8_NcReso.Visible = Label9.Visible = qoSysFatWin::TipoFra(Tipo, {1, 2, 5, 6});
  CheckBox3_ec.Visible = CheckBox6_sc.Visible = CheckBox7_pn.Visible = fatture;
  Label_scf.Visible = SpinEdit1_scf.Visible = Label2_scf.Visible = Tipo == 5;
  CheckBox10.Visible = qoSysFatWin::TipoFra(Tipo, {1, 3, 4, 5});
  const bool ritenuta = CheckBox10.Visible && CheckBox10.Checked;
  for (TControl* c : {static_cast<TControl*>(&Edit10), static_cast<TControl*>(&Edit11),
                      static_cast<TControl*>(&Edit12), static_cast<TControl*>(&Label10),
                      static_cast<TControl*>(&Label11), static_cast<TControl*>(&Label12),
                      static_cast<TControl*>(&CheckBox21)})
    c->Visible = ritenuta;
  Label51.Visible = SpinEdit5.Visible = Label82.Visible = Edit10.Visible && CheckBox21.Checked;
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
  const bool fisse = RadioGroup1.ItemIndex == 5;
  RadioGroup8.Visible = Label_Sconti.Visible = fisse;
  CheckBox13.Visible = RadioGroup5.Visible && RadioGroup5.ItemIndex > 0;
  Label9.Caption = qoSysFatWin::TipoFra(Tipo, {5, 6}) ? "Nella contabilizzazione aggiornare:"
                                         : "Durante la stampa del documento aggiornare:";
  AggiornaGruppiSconto();
  Changed();
}

void TFormSysFat::AggiornaGruppiSconto() {
  static const char* const etichette[3][4] = {
      {"meno di 1 conf.", "1 o più conf.", "", ""},
      {"meno di 1/2 conf.", "fra 1/2 e 1 conf.", "1 o più conf.", ""},
      {"meno di 1/3 conf.", "fra 1/3 e 2/3 conf.", "fra 2/3 e 1 conf.", "1 o più conf."}};
  const int g = std::clamp(RadioGroup8.ItemIndex(), 0, 2);
  const int usati = g + 2;
  TEdit* sconti[] = {&Edit17, &Edit18, &Edit19, &Edit20};
  for (int i = 0; i < 4; ++i) {
    Label_Gruppo[i].Caption = etichette[g][i];
    const bool vis = RadioGroup8.Visible && i < usati;
    Label_Gruppo[i].Visible = sconti[i]->Visible = vis;
  }
}

void TFormSysFat::AggiornaScadenzari() {
  if (Label82.Visible) Label82.Caption = LeggiDescrScadenzario(SpinEdit5.Value);
  if (Label2_scf.Visible) Label2_scf.Caption = LeggiDescrScadenzario(SpinEdit1_scf.Value);
}

void TFormSysFat::SelezionaModulo() {
  const int scelto = ModuloSelezionato();
  for (int n = 1; n <= 6; ++n) EditModulo(n)->Color = n == scelto ? ColoriFinestre.ColoreEvidenzia1 : clWindow;
  CaricaNomiCampiModello(EditModulo(scelto)->Text, "Pdp");
  RiempiDidascalie();
}

void TFormSysFat::AggiornaRigaDati() {
  const int r = StringGrid1.Row;
  const bool vis = r >= 1 && TestoNonVuoto(StringGrid1.Cells(1, r));
  Label_Avvisa.Visible = RadioButton_Si.Visible = RadioButton_No.Visible = vis;
  if (!vis) return;
  const bool si = TestoSi(StringGrid1.Cells(4, r));
  RadioButton_Si.OnClick = nullptr;
  RadioButton_No.OnClick = nullptr;
  RadioButton_Si.Checked = si;
  RadioButton_No.Checked = !si;
  RadioButton_Si.OnClick = Evento(this, &TFormSysFat::RadioButton_SiClick);
  RadioButton_No.OnClick = Evento(this, &TFormSysFat::RadioButton_NoClick);
}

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
  SelezionaModulo();
  RecParametriDocumento& p = ParametriDocumento;
  NumeriErrati = false;
  CopiaDaLegami(*this, p, qoSysFatWin::kLegami);
  for (int n = 1; n <= NUM_DATI_TESTATA_DOC; ++n) {
    RecDatoTestataDoc& d = p.DatiTestataDoc[n - 1];
    d.DidascaliaDato = StringGrid1.Cells(1, n)().substr(0, 20);
    d.RispostaPredefinita = StringGrid1.Cells(2, n)().substr(0, 45);
    bool errore = false;
    d.CampoDato = LeggiIntero(StringGrid1.Cells(3, n), errore);
    d.AvvisaDatoVuoto = TestoSi(StringGrid1.Cells(4, n));
  }
  SegnalaDatiErrati(NumeriErrati, "");
}

// ---------------------------------------------------------------------------------------------
// Events

void TFormSysFat::FormShow(TObject*) {
  ApplicaColoriFinestra(*this, &JvGradient1, &Panel1n);
  ImpostaColonne();
}

void TFormSysFat::FormResize(TObject*) { ImpostaColonne(); }

void TFormSysFat::PageControl1Change(TObject*) {
  TTabSheet* pagina = PageControl1.ActivePage;
  PaginaAiuto = PaginaGuida(pagina);
  if (pagina) NoteAiuto.CaricaNota(static_cast<int>(pagina->Tag));
}

void TFormSysFat::BitBtn_OkClick(TObject*) {
  Confermato = true;
  ModalResult = mrOk;
}

void TFormSysFat::BitBtn_AnnullaClick(TObject*) { ModalResult = mrCancel; }

void TFormSysFat::BitBtn_HelpClick(TObject*) { ApriGuida(PaginaAiuto); }

// The parameters of another series of this kind, into the window only: "OK" writes them to this
// series' file. The series being edited stays current whatever happens.
void TFormSysFat::BitBtn_ImportaClick(TObject*) {
  const int attuale = LeggiBollettario();
  if (ScegliBollettario(static_cast<uint32_t>(Tipo), true) &&
      ChiediSiNo(std::string("Confermi importazione dati del bollettario ") + LeggiLetteraBollettario())) {
    LeggiParametriDocumento(CreaNomeFileSysDoc(DocAttivo.TipoDocAttivo));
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
  ImpostaParametriDefault();
  if (ParametriDocumento.Modulo2 == ModuloVuoto && ParametriDocumento.Modulo3 == ModuloVuoto) {
    CercaModelliStampa(true);
    CaricaNomiCampiModello(ParametriDocumento.Modulo1, "Pdp");
  }
  RiempiControlli();
}

void TFormSysFat::BitBtn_SfogliaClick(TObject*) {
  const int n = ModuloSelezionato();
  TEdit* e = EditModulo(n);
  e->Text = ScegliModelloStampa(CheckBox14.Checked, e->Text, std::to_string(n));
  SelezionaModulo();
}

void TFormSysFat::BitBtn_ModificaClick(TObject*) {
  if (ApriModificaModello(EditModulo(ModuloSelezionato())->Text, "Pdp")) SelezionaModulo();
}

void TFormSysFat::RadioButton_ModuloClick(TObject*) { SelezionaModulo(); }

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

void TFormSysFat::StringGrid1SelectCell(TObject*, int ACol, int, bool&) { ColonnaEditabile(ACol); }

void TFormSysFat::StringGrid1Click(TObject*) { AggiornaRigaDati(); }

void TFormSysFat::StringGrid1DblClick(TObject*) {
  if (StringGrid1.Col == 3)
    BitBtn_CampiClick(this);
  else
    BitBtn_RisposteClick(this);
}

void TFormSysFat::RadioButton_SiClick(TObject*) {
  if (StringGrid1.Row >= 1) StringGrid1.Cells(4, StringGrid1.Row) = "S";
}

void TFormSysFat::RadioButton_NoClick(TObject*) {
  if (StringGrid1.Row >= 1) StringGrid1.Cells(4, StringGrid1.Row) = "";
}

std::function<int(RecArchivio* archivio)> ScegliCampoArchivio;

void TFormSysFat::BitBtn_CampiClick(TObject*) {
  if (!ScegliCampoArchivio) {
    FunzioneNonDisponibile();
    return;
  }
  const int r = StringGrid1.Row;
  const int n = ScegliCampoArchivio(Archivio);
  if (r >= 1 && n > 0) StringGrid1.Cells(3, r) = std::to_string(n);
}

void TFormSysFat::BitBtn_RisposteClick(TObject*) {
  const int r = StringGrid1.Row;
  if (r < 1) return;
  std::string valore;
  ApriTabella("Risposte predefinite", "RispDefDoc", StringGrid1.Cells(2, r), false, true, true, -1, valore);
  StringGrid1.Cells(2, r) = valore;
}

void TFormSysFat::BitBtn_TabellaClick(TObject*) {
  const int r = StringGrid1.Row;
  if (r < 1) return;
  const int n = LeggiInteroAvvisa(StringGrid1.Cells(3, r));
  std::string titolo, tabella;
  const int campi = Archivio ? Archivio->Arita : 0;
  if (n < 1 || n > campi) {
    tabella = CreaNomeTabellaDoc(r);
    titolo = StringGrid1.Cells(1, r);
  } else {
    titolo = TestoOPredefinito(StringGrid1.Cells(1, r), LeggiNomeCampo(Archivio, n));
    tabella = Archivio->DatiCampi[n].NFTAB + ".tab";
  }
  if (TestoVuoto(titolo)) titolo = "Domanda " + FormattaInteroZero(r);
  std::string valore;
  ApriTabella(titolo, tabella, StringGrid1.Cells(2, r), Archivio && ControllaCampoCodScad(Archivio, n), false, true, -1, valore);
}

void TFormSysFat::Label3_MmClick(TObject*) {
  // One warehouse until the warehouses are managed.
}

void TFormSysFat::CheckBox8_NcResoClick(TObject*) {
  if (CheckBox8_NcReso.Checked) Edit1.Text = LeggiNomeDocumentoReso();
}

void TFormSysFat::VisibilitaClick(TObject*) {
  AggiornaVisibilita();
  AggiornaScadenzari();
}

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
  LeggiDatiEmail(SceltaFile.NomeFileScelto, Edit_Oggetto, RichEdit1);
}

void TFormSysFat::BitBtn_SalvaClick(TObject*) {
  if (!ChiediNomeFile("Salvare il testo su...", "", "", CartelleProgramma.CartellaProgramma, "Tem",
                      "Testo Email|*.Tem", "", true))
    return;
  const std::string nome = SceltaFile.NomeFileScelto;
  if (!SalvaDatiEmail(nome, Edit_Oggetto.Text, Edit_Cc.Text, Edit_Ccn.Text, "", CheckBox_Cc.Checked,
                      CheckBox_Ccn.Checked, RichEdit1))
    MostraErrore("Impossibile salvare il file " + nome);
}

void TFormSysFat::Edit_CcKeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key >= 48 && Key <= 122) CheckBox_Cc.Checked = true;
}

void TFormSysFat::Edit_CcnKeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key >= 48 && Key <= 122) CheckBox_Ccn.Checked = true;
}

void TFormSysFat::NumeroExit(TObject* Sender) {
  auto* e = dynamic_cast<TEdit*>(static_cast<TControl*>(static_cast<TComponent*>(Sender)));
  if (!e) return;
  int codice = qoSysFatWin::CodicePercentuali();
  if (e == &Edit2 || e == &Edit3 || e == &Edit5 || e == &Edit22) codice = qoSysFatWin::CodiceImporti();
  if (e == &Edit7) codice = qoSysFatWin::CodiceQuantita();
  e->Text = ControllaNumero(e->Text, codice);
}

// ---------------------------------------------------------------------------------------------
// Opening

bool ApriParametriDocumento(int tipo) {
  if (!ControllaAccesso(17, true, true)) return false;
  TFormSysFat f;
  f.Tipo = tipo;
  DocAttivo.TipoDocAttivo = static_cast<TipoDocumento>(tipo);
  f.Archivio = qoSysFatWin::TipoFra(tipo, {5, 6, 7}) ? ArchFornitori : ArchClienti;

  const std::string percorso = CreaNomeFileSysDoc(DocAttivo.TipoDocAttivo);
  LeggiParametriDocumento(percorso);
  const std::string percorsoEmail = CreaNomeDatiEmailDoc();
  LeggiDatiEmail(percorsoEmail, f.Edit_Oggetto, f.RichEdit1);
  f.Edit_Cc.Text = EmailDoc.EmailCc;
  f.Edit_Ccn.Text = EmailDoc.EmailCcn;
  f.CheckBox_Cc.Checked = EmailDoc.EmailCcAttivo;
  f.CheckBox_Ccn.Checked = EmailDoc.EmailCcnAttivo;
  if (qoSysFatWin::TipoFra(tipo, {1, 5})) CaricaCodiciScadenzari();

  f.RiempiControlli();
  f.NoteAiuto.Collega(f, f.Name, f.RichEdit_Aiuto, f.Panel_Aiuto, f.CheckBox_Aiuto, UltStampe.MostraPannelloAiuto);
  f.NoteAiuto.ImpostaSuggerimenti({&f.CheckBox10, &f.CheckBox_bolli, &f.RadioGroup1, &f.RadioGroup2,
                                   &f.RadioGroup9, &f.RadioGroup_Pdf, &f.CheckBox_gmz});
  f.BitBtn_Importa.Visible = !BollettarioUnico();
  f.PageControl1.ActivePage = &f.TabSheet_Stampa;
  f.PaginaAiuto = f.PaginaGuida(&f.TabSheet_Stampa);
  f.AggiornaRigaDati();

  bool esito = false;
  f.ShowModal();
  if (f.Confermato) {
    f.CopiaControlli();
    esito = true;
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
