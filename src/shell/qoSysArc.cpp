// The window "Parametri Archivio": the options of one master-data archive.
#include "shell/qoSysArc.h"

#include <algorithm>

#include "archive/qoArcCar.h"
#include "archive/qoArcStr.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParUlt.h"
#include "archive/qoServLett.h"
#include "archive/qoglArch.h"
#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoNonDisp.h"
#include "common/qoTabell.h"
#include "common/qoUtilGr.h"
#include "common/qoVisMan.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "common/qoPosaControlli.h"
#include "documents/qoSysFatStampa.h"
#include "platform/ui/Legami.h"
#include "shell/qoSysArcForm.h"

namespace qoSysArc {
namespace {

constexpr int kLarghezza = 640;
constexpr int kAltezza = 560;
constexpr int kColonnaLista = 280;  // left edge of the field lists and numbers of a row

void Lista(TComboBox& c, int x, int y, int w) {
  c.Style = csDropDownList;
  c.DropDownCount = 16;
  c.SetBounds(x, y, w, 21);
}

void Spin(TSpinEdit& s, int x, int y, int minimo, int massimo) {
  s.SetBounds(x, y, 60, 21);
  s.MinValue = minimo;
  s.MaxValue = massimo;
}

void Bottone(TButton& b, const std::string& caption, int x, int y, int w, TNotifyEvent e) {
  b.Caption = caption;
  b.SetBounds(x, y, w, 23);
  b.OnClick = std::move(e);
}

// The list shows the stored field when it is one of the archive's, else its first item.
void SelezionaCampo(TComboBox& c, int campo, int arita) {
  c.ItemIndex = campo >= 1 && campo <= arita ? campo - 1 : (c.Items.Count() > 0 ? 0 : -1);
}

// The field number of the chosen item (items are in field order); 0 for an empty list.
int CampoScelto(const TComboBox& c) { return c.ItemIndex >= 0 ? c.ItemIndex + 1 : 0; }

const char* const kNomiPagineArticoli[5] = {"Prezzi di Vendita", "Costi di Acquisto", "Informazioni", "Quantità",
                                            "Vendita"};
const char* const kNomiPagineClienti[4] = {"Indirizzo", "Riferimenti", "Fatturato", "Pagamento"};

}  // namespace
}  // namespace qoSysArc


std::string VoceListaCampo(const RecArchivio* archivio, int n) {
  return FormattaInteroZero(n) + "  " + LeggiNomeCampo(archivio, n);
}

// ---------------------------------------------------------------------------------------------
// Layout

TFormSysArc::TFormSysArc() : TForm("TFormSysArc") {
  Name = "FormSysArc";
  Caption = "Parametri Archivio";
  Position = poScreenCenter;
  SetClientSize(qoSysArc::kLarghezza, qoSysArc::kAltezza);
  OnShow = Evento(this, &TFormSysArc::FormShow);

  PreparaBarraBottoni(Panel1n, JvGradient1);
  PreparaBottone(BitBtn_Ok, "OK", 8, Evento(this, &TFormSysArc::BitBtn_OkClick));
  BitBtn_Ok.Kind = bkOK;
  PreparaBottone(BitBtn_Annulla, "Annulla", 96, Evento(this, &TFormSysArc::BitBtn_AnnullaClick));
  BitBtn_Annulla.Kind = bkCancel;
  BitBtn_Annulla.Cancel = true;
  PreparaBottone(BitBtn_Help, "Help", 184, Evento(this, &TFormSysArc::BitBtn_HelpClick));
  BitBtn_Help.Kind = bkHelp;
  PreparaBottone(Button_def2, "Ripristina", 296, Evento(this, &TFormSysArc::Button_def2Click));
  Button_def2.Hint = "Ripristina tutti i parametri di default del programma";
  Button_def2.ShowHint = true;
  PosaCasella(CheckBox27, "Note di aiuto", 520, 12, 110);
  // The notes stand above the buttons.
  Panel1n.Top = qoSysArc::kAltezza;
  Panel_Aiuto.Top = qoSysArc::kAltezza - 100;
  Panel_Aiuto.Align = alBottom;
  Panel_Aiuto.Height = 64;
  Panel_Aiuto.BevelOuter = bvLowered;
  Panel_AiutoSx.Align = alLeft;
  Panel_AiutoSx.Width = 44;
  Panel_AiutoSx.BevelOuter = bvNone;
  PosaEtichetta(Label_Help, "Help", 8, 6, 30);
  Label_Help.OnDblClick = Evento(this, &TFormSysArc::Button_IngrClick);
  qoSysArc::Bottone(Button_Ingr, "+", 8, 28, 28, Evento(this, &TFormSysArc::Button_IngrClick));
  Button_Ingr.Hint = "Ingrandisci la nota";
  Button_Ingr.ShowHint = true;
  RichEdit1.Align = alClient;
  RichEdit1.ReadOnly = true;
  RichEdit1.Color = clInfoBk;

  PageControl1.Align = alClient;
  TabSheet1.Caption = "Inserimento";
  TabSheet1.Tag = 100;
  TabSheet2.Caption = "Parametri";
  TabSheet2.Tag = 200;
  TabSheet3.Caption = "Vari";
  TabSheet3.Tag = 300;
  for (TTabSheet* p : {&TabSheet1, &TabSheet2, &TabSheet3}) p->OnShow = Evento(this, &TFormSysArc::PaginaShow);

  auto visibilita = Evento(this, &TFormSysArc::VisibilitaClick);
  int nota = 101;
  auto conNota = [&nota](TControl& c) { c.Tag = nota++; };

  // ---- "Inserimento"
  PosaCasella(CheckBox1, "Controllare campo duplicato durante l'inserimento", 8, 10, 560);
  PosaCasella(CheckBox2, "Controllare campo duplicato a fine inserimento", 8, 30, 560);
  PosaEtichetta(Label1, "Campo da controllare se duplicato ", 24, 56, 250);
  qoSysArc::Lista(ComboBox1, qoSysArc::kColonnaLista, 52, 300);
  PosaCasella(CheckBox3, "Proporre un codice numerico in modo automatico durante l'inserimento", 8, 84, 560);
  PosaEtichetta(Label2, "Campo su cui proporre il codice numerico", 24, 108, 250);
  qoSysArc::Lista(ComboBox2, qoSysArc::kColonnaLista, 104, 300);
  PosaEtichetta(Label3, "Lunghezza in caratteri del codice numerico", 24, 134, 250);
  qoSysArc::Spin(SpinEdit1, qoSysArc::kColonnaLista, 130, 0, 99);
  PosaCasella(CheckBox9, "Proporre un codice a barre in modo automatico durante l'inserimento", 8, 162, 560);
  PosaEtichetta(Label7, "Campo su cui proporre il codice numerico", 24, 186, 250);
  qoSysArc::Lista(ComboBox5, qoSysArc::kColonnaLista, 182, 300);
  PosaEtichetta(Label8, "Progressivo codice a barre (8/13 cifre)", 24, 212, 250);
  Edit1.SetBounds(qoSysArc::kColonnaLista, 208, 130, 21);
  Edit1.MaxLength = 13;
  PosaCasella(CheckBox4, "Controllare la Partita IVA", 8, 242, 560);
  PosaCasella(CheckBox5, "Controllare il Codice Fiscale", 8, 262, 560);
  PosaCasella(CheckBox6, "Introdurre CAP Provincia e Regione in modo automatico", 8, 282, 560);
  // The item boxes stand where the client boxes stand: only one set is ever shown.
  PosaEtichetta(Label11, "N. codice artc. Fornitore da gestire", 8, 246, 250);
  qoSysArc::Spin(SpinEdit4, qoSysArc::kColonnaLista, 242, 1, 100);
  PosaEtichetta(Label12, "passo fra i codici", 360, 246, 110);
  qoSysArc::Spin(SpinEdit5, 480, 242, 1, 30);
  PosaEtichetta(Label13, "N. di campi descrizione utilizzati", 8, 272, 250);
  qoSysArc::Spin(SpinEdit6, qoSysArc::kColonnaLista, 268, 0, 100);
  PosaEtichetta(Label16, "Numero magazzini", 8, 298, 250);
  qoSysArc::Spin(SpinEdit7, qoSysArc::kColonnaLista, 294, 0, 100);
  for (TControl* c : std::initializer_list<TControl*>{&CheckBox1, &CheckBox2, &ComboBox1, &CheckBox3, &ComboBox2,
                                                      &SpinEdit1, &CheckBox9, &ComboBox5, &Edit1, &CheckBox4,
                                                      &CheckBox5, &CheckBox6, &SpinEdit4, &SpinEdit5, &SpinEdit6,
                                                      &SpinEdit7})
    conNota(*c);
  for (TCheckBox* c : {&CheckBox1, &CheckBox2, &CheckBox3, &CheckBox9}) c->OnClick = visibilita;
  SpinEdit4.OnChange = visibilita;

  // ---- "Parametri"
  nota = 201;
  RadioGroup1.Caption = " Tipo di ordinamento dell'archivio  ";
  RadioGroup1.Items.Add("nessuno");
  RadioGroup1.Items.Add("in modo automatico all'avvio del programma");
  RadioGroup1.SetBounds(8, 8, 616, 64);
  RadioGroup1.OnClick = visibilita;
  PosaEtichetta(Label4, "Primo campo rispetto a cui ordinare:", 24, 84, 250);
  qoSysArc::Lista(ComboBox3, qoSysArc::kColonnaLista, 80, 300);
  PosaEtichetta(Label5, "Eventuale secondo campo rispetto a cui ordinare:", 24, 110, 250);
  qoSysArc::Lista(ComboBox4, qoSysArc::kColonnaLista, 106, 300);
  PosaCasella(CheckBox7, "Ordinamento crescente", 24, 134, 300);
  RadioGroup2.Caption = " Visualizzare gli avvisi delle note ";
  for (const char* v : {"No", "Si visualizzando le note", "Si visualizzando un messaggio",
                        "Si confermando la lettura dell'avviso"})
    RadioGroup2.Items.Add(v);
  RadioGroup2.Columns = 2;
  RadioGroup2.SetBounds(8, 162, 616, 64);
  PosaCasella(CheckBox_pg, "Visualizzare i campi su schede aggiuntive", 8, 240, 400);
  CheckBox_pg.OnClick = visibilita;
  qoSysArc::Bottone(Button4, "Default", 536, 236, 88, Evento(this, &TFormSysArc::Button4Click));
  Button4.Hint = "Imposta i raggruppamenti di default";
  Button4.ShowHint = true;
  GroupBox_pg.Caption = " Nome delle schede aggiuntive ";
  GroupBox_pg.SetBounds(8, 262, 616, 150);
  for (size_t i = 0; i < Edit_pg.size(); ++i) {
    const int y = 20 + 25 * static_cast<int>(i);
    Edit_pg[i].SetParent(&GroupBox_pg);
    Edit_pg[i].Name = "Edit_pg" + std::to_string(i + 1);
    Edit_pg[i].SetBounds(12, y, 300, 21);
    CheckBox_pgN[i].SetParent(&GroupBox_pg);
    CheckBox_pgN[i].Name = "CheckBox_pg" + std::to_string(i + 1);
    PosaCasella(CheckBox_pgN[i], "Scheda " + std::to_string(i + 1) + " visibile", 324, y + 2, 200);
  }
  for (TControl* c : std::initializer_list<TControl*>{&RadioGroup1, &ComboBox3, &ComboBox4, &CheckBox7, &RadioGroup2})
    conNota(*c);
  CheckBox_pg.Tag = GroupBox_pg.Tag = Button4.Tag = nota++;

  // ---- "Vari": the left column
  nota = 301;
  GroupBox_Ric.Caption = " Ricerca ";
  GroupBox_Ric.SetBounds(8, 8, 340, 142);
  PosaCasella(CheckBox8, "ordina in senso inverso", 8, 18, 320);
  PosaEtichetta(Label6, "Mostra solo i primi o gli ultimi N. elementi", 8, 44, 250);
  SpinEdit2.SetBounds(266, 40, 66, 21);
  SpinEdit2.MinValue = 0;
  SpinEdit2.MaxValue = 999999;
  PosaCasella(CheckBox_RicA1, "Nella \"Ricerca\" considerare solo le lettere e i numeri", 8, 68, 326);
  PosaCasella(CheckBox10, "Ricerca Rapida", 8, 94, 110);
  CheckBox10.OnClick = visibilita;
  PosaEtichetta(Label17, "caratteri ", 122, 96, 56);
  Edit5.SetBounds(180, 92, 110, 21);
  qoSysArc::Bottone(JvXPButton1, "...", 294, 91, 34, Evento(this, &TFormSysArc::JvXPButton1Click));
  JvXPButton1.Hint = "Visualizza la tabella con la codifica dei caratteri per la ricerca rapida";
  JvXPButton1.ShowHint = true;
  PosaCasella(CheckBox12, "chiedi", 180, 118, 100);
  GroupBox_Et.Caption = " Etichette ";
  GroupBox_Et.SetBounds(8, 156, 340, 50);
  StaticText1.SetBounds(8, 22, 230, 13);
  StaticText1.AutoSize = false;
  qoSysArc::Bottone(Button1, "Modifica", 246, 17, 86, Evento(this, &TFormSysArc::Button1Click));
  qoSysArc::Bottone(Button2, "Modifica Moduli", 8, 214, 164, Evento(this, &TFormSysArc::Button2Click));
  qoSysArc::Bottone(Button3, "Modelli Lettere", 184, 214, 164, Evento(this, &TFormSysArc::Button3Click));
  // ---- "Vari": the right column
  GroupBox_Arc.Caption = " Archivio ";
  GroupBox_Arc.SetBounds(360, 8, 264, 104);
  PosaEtichetta(Label9, "Nome visualizzato", 8, 22, 100);
  Edit2.SetBounds(112, 18, 144, 21);
  Edit3.SetBounds(112, 44, 144, 21);
  Edit3.ReadOnly = true;
  Edit3.Color = clBtnFace;
  PosaEtichetta(Label15, "Nome Elementi", 8, 74, 100);
  Edit4.SetBounds(112, 70, 144, 21);
  GroupBox_Tipo.Caption = " Archivio di tipo ... ";
  GroupBox_Tipo.SetBounds(360, 118, 264, 46);
  RadioButton1.Caption = "Articoli";
  RadioButton1.SetBounds(12, 20, 90, 17);
  RadioButton2.Caption = "Clienti/Fornitori";
  RadioButton2.SetBounds(112, 20, 140, 17);
  RadioButton1.OnClick = RadioButton2.OnClick = visibilita;
  // ---- "Vari": across the page
  PosaCasella(CheckBox_Scad, "Controllo campo scadenza", 8, 250, 200);
  CheckBox_Scad.OnClick = visibilita;
  qoSysArc::Spin(SpinEdit3, 212, 246, 0, 999);
  PosaEtichetta(Label10, "gg prima", 278, 250, 80);
  PosaCasella(CheckBox11, "Gestire le foto degli elementi", 8, 274, 600);
  PosaCasella(CheckBox_Colr, "Gestire il colore dello sfondo nell'anagrafica", 8, 294, 600);
  PosaCasella(CheckBox_VsCm, "Visualizzare il commento nelle righe dell'anagrafica", 8, 314, 600);
  PosaCasella(CheckBox_Email, "Segnalare l’assenza dell’indirizzo Email", 8, 334, 600);
  PosaCasella(CheckBox_cart, "Gestire la cartella dell'elemento in un campo dell'anagrafica ", 8, 354, 600);
  for (TControl* c : std::initializer_list<TControl*>{
           &CheckBox8, &SpinEdit2, &CheckBox_RicA1, &CheckBox10, &Edit5, &CheckBox12, &GroupBox_Et, &Button2,
           &Button3, &Edit2, &Edit4, &GroupBox_Tipo, &CheckBox_Scad, &SpinEdit3, &CheckBox11, &CheckBox_Colr,
           &CheckBox_VsCm, &CheckBox_Email, &CheckBox_cart})
    conNota(*c);
  SpinEdit3.Tag = CheckBox_Scad.Tag;
  Edit3.Tag = Edit2.Tag;
}

// ---------------------------------------------------------------------------------------------
// Filling and copying back

void TFormSysArc::RiempiListeCampi() {
  for (TComboBox* c : {&ComboBox1, &ComboBox2, &ComboBox3, &ComboBox4, &ComboBox5}) {
    c->Items.Clear();
    for (int n = 1; n <= Archivio->Arita; ++n) c->Items.Add(VoceListaCampo(Archivio, n));
  }
}

namespace qoSysArc {
namespace {

using F = TFormSysArc;
using D = REC_DATILOC;

// A list of the archive's fields bound to a field number.
template <auto C, auto M>
constexpr LegameControllo<F, D> LegaCampo() {
  return LegaCon<C, D>([](F& f, const D& d) { SelezionaCampo(f.*C, d.*M, f.Archivio->Arita); },
                       [](const F& f, D& d) { d.*M = CampoScelto(f.*C); });
}
// The name and the visibility of the additional page i (1-based in the record).
template <size_t I>
constexpr LegameControllo<F, D> LegaNomePagina() {
  return LegaCon<&F::GroupBox_pg, D>([](F& f, const D& d) { f.Edit_pg[I].Text = d.NomiPagInsAnag[I + 1]; },
                                     [](const F& f, D& d) { d.NomiPagInsAnag[I + 1] = f.Edit_pg[I].Text; });
}
template <size_t I>
constexpr LegameControllo<F, D> LegaVisibilitaPagina() {
  return LegaCon<&F::GroupBox_pg, D>([](F& f, const D& d) { f.CheckBox_pgN[I].Checked = d.VisPagInsAnagOk[I + 1]; },
                                     [](const F& f, D& d) { d.VisPagInsAnagOk[I + 1] = f.CheckBox_pgN[I].Checked; });
}

// Every option the window edits, in the order of its pages.
constexpr LegameControllo<F, D> kLegami[] = {
    Lega<&F::CheckBox1, &D::ContrDuplInserOk>(),
    Lega<&F::CheckBox2, &D::ContrDuplFinalOk>(),
    LegaCampo<&F::ComboBox1, &D::CAMPO_EL_CONTR>(),
    Lega<&F::CheckBox3, &D::InserCodAutoOk>(),
    LegaCampo<&F::ComboBox2, &D::NUMC_CODICE_AUT>(),
    Lega<&F::SpinEdit1, &D::LUNG_CODICE_AUT>(),
    Lega<&F::CheckBox9, &D::InsCodBarAutoOk>(),
    LegaCampo<&F::ComboBox5, &D::NumCCodBarAuto>(),
    // A code that does not read as a number keeps the one stored (and is reported once).
    LegaCon<&F::Edit1, D>([](F& f, const D& d) { f.Edit1.Text = FormattaNumero(0, true, d.UltimoCodBar); },
                          [](const F& f, D& d) {
                            bool e = false;
                            const double codice = LeggiNumero(TogliSpazi(f.Edit1.Text), 0, e);
                            if (!e) d.UltimoCodBar = codice;
                            f.NumeroErrato = f.NumeroErrato || e;
                          }),
    Lega<&F::CheckBox4, &D::ControllarePivaOk>(),
    Lega<&F::CheckBox5, &D::ControllareCFisOk>(),
    Lega<&F::CheckBox6, &D::AggiornareCapOk>(),
    Lega<&F::SpinEdit4, &D::NumCodFornit>(),
    Lega<&F::SpinEdit5, &D::PasCodFornit>(),
    Lega<&F::SpinEdit6, &D::NumDescrDoc>(),
    Lega<&F::SpinEdit7, &D::NumMagazzini>(),

    Lega<&F::RadioGroup1, &D::TP_ORDINA_AUTO>(),
    LegaCampo<&F::ComboBox3, &D::N1CAMPO_ORDINA>(),
    LegaCampo<&F::ComboBox4, &D::N2CAMPO_ORDINA>(),
    Lega<&F::CheckBox7, &D::ORDINA_CRESCENTE_OK>(),
    Lega<&F::RadioGroup2, &D::TpVisMessNote>(),
    Lega<&F::CheckBox_pg, &D::GestNomiPagInsAnagOk>(),
    LegaNomePagina<0>(), LegaNomePagina<1>(), LegaNomePagina<2>(), LegaNomePagina<3>(), LegaNomePagina<4>(),
    LegaVisibilitaPagina<0>(), LegaVisibilitaPagina<1>(), LegaVisibilitaPagina<2>(), LegaVisibilitaPagina<3>(),
    LegaVisibilitaPagina<4>(),

    Lega<&F::CheckBox8, &D::RicercaInversaOk>(),
    Lega<&F::SpinEdit2, &D::NumElemRicerca>(),
    // The label layout is chosen in its own window: shown here only.
    LegaCon<&F::StaticText1, D>([](F& f, const D& d) { f.StaticText1.Caption = d.NomeFEtichette; },
                                [](const F&, D&) {}),
    Lega<&F::CheckBox_Scad, &D::GestScadenzaOk>(),
    Lega<&F::SpinEdit3, &D::ggAvvisoScadenza>(),
    Lega<&F::CheckBox11, &D::GestFotoOk>(),
    Lega<&F::CheckBox_Colr, &D::GestColoreOk>(),
    Lega<&F::CheckBox_VsCm, &D::VisCommTabAnaOk>(),
    Lega<&F::Edit2, &D::NomeFArchivio7>(),
    Lega<&F::Edit4, &D::NomeElementoArchivio7>(),
    Lega<&F::CheckBox_cart, &D::GestCartInCampoOk>(),
    // The two kinds are one choice.
    LegaCon<&F::RadioButton1, D>(
        [](F& f, const D& d) {
          f.RadioButton1.Checked = d.TipoArchArticoliOk;
          f.RadioButton2.Checked = !d.TipoArchArticoliOk;
        },
        [](const F& f, D& d) { d.TipoArchArticoliOk = f.RadioButton1.Checked; }),
    Lega<&F::CheckBox_RicA1, &D::RicSoloLettNumAttOk>(),
    Lega<&F::CheckBox10, &D::GestireRicercaRapidaOk>(),
    LegaCon<&F::Edit5, D>([](F& f, const D& d) { f.Edit5.Text = d.StrRicercaRapida; },
                          [](const F& f, D& d) { d.StrRicercaRapida = TogliSpazi(f.Edit5.Text); }),
    Lega<&F::CheckBox12, &D::ChiediTabRicRapidaOk>(),
    Lega<&F::CheckBox_Email, &D::SegnErrIndEmailOk>(),
};

}  // namespace
}  // namespace qoSysArc

const LegameControllo<TFormSysArc, REC_DATILOC>* TFormSysArc::Legami(size_t& n) {
  n = std::size(qoSysArc::kLegami);
  return qoSysArc::kLegami;
}

void TFormSysArc::RiempiControlli() {
  Riempimento = true;
  RiempiDaLegami(*this, Archivio->DAT, qoSysArc::kLegami);
  // The archive's file name is not an option: shown read only.
  Edit3.Text = Archivio->NOME_ARCH7;
  Riempimento = false;
  AggiornaVisibilita();
}

void TFormSysArc::CopiaControlli() {
  NumeroErrato = false;
  CopiaDaLegami(*this, Archivio->DAT, qoSysArc::kLegami);
  AggiornaRicercaRapida(Archivio);
  SegnalaDatiErrati(NumeroErrato, "");
}

void TFormSysArc::AggiornaVisibilita() {
  const bool duplicati = CheckBox1.Checked || CheckBox2.Checked;
  Label1.Visible = ComboBox1.Visible = duplicati;
  Label2.Visible = ComboBox2.Visible = Label3.Visible = SpinEdit1.Visible = CheckBox3.Checked;
  Label7.Visible = ComboBox5.Visible = Label8.Visible = Edit1.Visible = CheckBox9.Checked;
  const bool articoli = TipoArticoli();
  CheckBox4.Visible = CheckBox5.Visible = CheckBox6.Visible = !articoli;
  Label11.Visible = SpinEdit4.Visible = articoli;
  Label12.Visible = SpinEdit5.Visible = articoli && SpinEdit4.Value > 1;
  Label13.Visible = SpinEdit6.Visible = Label16.Visible = SpinEdit7.Visible = articoli;

  const bool ordina = RadioGroup1.ItemIndex == 1;
  Label4.Visible = ComboBox3.Visible = Label5.Visible = ComboBox4.Visible = CheckBox7.Visible = ordina;
  GroupBox_pg.Visible = CheckBox_pg.Checked;

  Label10.Visible = SpinEdit3.Visible = CheckBox_Scad.Checked;
  CheckBox_cart.Visible = Archivio && EsisteCampoDef(Archivio, Archivio->DAT.NcPrcCrt);
  GroupBox_Tipo.Visible = Archivio && Archivio->TipoArc7 == APersonale78;
  CheckBox10.Visible = Archivio && Archivio->DAT.EsisteCampoRicercaRapidaOk;
  const bool rapida = CheckBox10.Visible && CheckBox10.Checked;
  Label17.Visible = Edit5.Visible = JvXPButton1.Visible = CheckBox12.Visible = rapida;
}

void TFormSysArc::ScegliPaginaGuida(const TTabSheet* pagina) {
  switch (pagina ? pagina->Tag / 100 : 0) {
    case 1:
      switch (Archivio ? Archivio->TipoArc7 : AClienti7) {
        case AArticoli78: PaginaGuida = "utilita\\parametri\\arch_art_inserimento.html"; break;
        case AFornitori7: PaginaGuida = "utilita\\parametri\\arch_for_inserimento.html"; break;
        case APersonale78: PaginaGuida = "utilita\\parametri\\arch_pers_inserimento.html"; break;
        default: PaginaGuida = "utilita\\parametri\\arch_cli_inserimento.html";
      }
      break;
    case 2: PaginaGuida = "utilita\\parametri\\arch_ordinamento.html"; break;
    default: PaginaGuida = "utilita\\parametri\\arch_vari.html";
  }
}

// ---------------------------------------------------------------------------------------------
// Events

void TFormSysArc::FormShow(TObject*) { ApplicaColoriFinestra(*this, &JvGradient1, &Panel1n); }

void TFormSysArc::PaginaShow(TObject* Sender) {
  auto* pagina = dynamic_cast<TTabSheet*>(static_cast<TComponent*>(Sender));
  ScegliPaginaGuida(pagina);
  if (pagina) NoteAiuto.CaricaNota(static_cast<int>(pagina->Tag));
}

void TFormSysArc::VisibilitaClick(TObject*) {
  if (!Riempimento) AggiornaVisibilita();
}

void TFormSysArc::BitBtn_OkClick(TObject*) {
  Confermato = true;
  ModalResult = mrOk;
}

void TFormSysArc::BitBtn_AnnullaClick(TObject*) { ModalResult = mrCancel; }

void TFormSysArc::BitBtn_HelpClick(TObject*) { ApriGuida(PaginaGuida); }

void TFormSysArc::Button_def2Click(TObject*) {
  if (!ChiediSiNo("Confermi \"Ripristino\" parametri di default")) return;
  // Only the window takes the defaults: "Annulla" puts the options back as they were.
  AzzeraDatiArchMulti(Archivio);
  RiempiControlli();
}

void TFormSysArc::Button_IngrClick(TObject*) {
  MostraNotaAiuto();
  // The enlarged note may have been edited: shown again afresh.
  const int n = NotaAiuto.PaginaNotaAiuto;
  NotaAiuto.PaginaNotaAiuto = -1;
  NoteAiuto.CaricaNota(n);
}

void TFormSysArc::Button1Click(TObject*) {
  if (!ServiziStampaDoc.ApriStampaEtichette) {
    FunzioneNonDisponibile();
    return;
  }
  ServiziStampaDoc.ApriStampaEtichette(Archivio, 1, 1, 0, 0);
  StaticText1.Caption = Archivio->DAT.NomeFEtichette;
}

void TFormSysArc::Button2Click(TObject*) {
  if (!ServiziStampaDoc.ApriStampaModulo) {
    FunzioneNonDisponibile();
    return;
  }
  ServiziStampaDoc.ApriStampaModulo(Archivio, 1, 1);
}

void TFormSysArc::Button3Click(TObject*) {
  if (!ApriScriviLettere) {
    FunzioneNonDisponibile();
    return;
  }
  ApriScriviLettere(Archivio);
}

void TFormSysArc::Button4Click(TObject*) {
  if (TipoArticoli()) {
    for (size_t i = 0; i < Edit_pg.size(); ++i) Edit_pg[i].Text = qoSysArc::kNomiPagineArticoli[i];
  } else {
    for (size_t i = 0; i < 4; ++i) Edit_pg[i].Text = qoSysArc::kNomiPagineClienti[i];
    Edit_pg[4].Text = Archivio->TipoArc7 == AFornitori7 ? "Acquisti" : "Vendita";
  }
  for (TCheckBox& c : CheckBox_pgN) c.Checked = true;
}

void TFormSysArc::JvXPButton1Click(TObject*) {
  std::string valore;
  ScegliFiltroRicercaRapida(Edit5.Text, valore);
  Edit5.Text = valore;
}

// ---------------------------------------------------------------------------------------------
// Opening

void ApriParametriArchivio(RecArchivio* archivio) {
  if (!archivio) return;
  if (!CaricaArchiviTipo(archivio->TipoArc7)) return;
  if (!ControllaAccesso(17, true, true)) return;
  // Only "OK" changes the options: whatever the window did ("Ripristina") is undone otherwise.
  const REC_DATILOC prima = archivio->DAT;
  TFormSysArc f;
  f.Archivio = archivio;
  f.RiempiListeCampi();
  f.Caption = "Parametri Archivio " + TrovaNomeTipo(archivio->TipoArc7);
  f.RiempiControlli();
  f.NoteAiuto.Collega(f, f.Name, f.RichEdit1, f.Panel_Aiuto, f.CheckBox27, UltStampe.MostraPannelloAiuto);
  f.NoteAiuto.ImpostaSuggerimenti(
      {&f.RadioGroup1, &f.RadioGroup2, &f.ComboBox1, &f.ComboBox2, &f.ComboBox3, &f.ComboBox4, &f.ComboBox5});
  f.PageControl1.ActivePage = &f.TabSheet3;
  f.ScegliPaginaGuida(&f.TabSheet3);
  f.ShowModal();
  if (!f.Confermato) {
    archivio->DAT = prima;
    return;
  }
  f.CopiaControlli();
  SalvaDatiArchivio(archivio);
}
