/*
 * Edits the header of the active document in one window, created on first use and shared by the
 * free routines at the end. MostraTestataDocumento fills the controls from TestataDoc,
 * ApriTestataDocumento runs the window and adds the chosen exit to the caller's step, and
 * LeggiTestataDaFinestra copies the controls back. Within this code a typed value reaches the
 * header only in that last step. The print and posting marks wait in StatoTestata meanwhile,
 * together with the flags saying what changed and whether editing is allowed. Work that belongs to
 * other windows goes through the function slots of ServiziTestata, which are tested before each
 * call.
 */
#include "documents/qoFattm1.h"
#include "common/qoServizi.h"

#include <cmath>
#include <memory>

#include "archive/qoArcEle.h"
#include "archive/qoArcVal.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParDoc.h"
#include "archive/qoParMul.h"
#include "archive/qoParSys.h"
#include "archive/qoTabArc.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglScad.h"
#include "archive/qoglTot.h"
#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qoMessagg.h"
#include "common/qoNonDisp.h"
#include "common/qoServTab.h"
#include "common/qoTabell.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "common/qsLegStr.h"
#include "documents/qoFattm1Form.h"
#include "platform/ui/Layout.h"
#include "documents/qoFtDesc.h"
#include "masterdata/qoCateg.h"

// Shared by the window's handlers and the routines below: the print and posting marks being
// edited, the "changed" flags, the editing permission, and the reference and title texts.
// LeggiTestataDaFinestra takes the two marks from here and not from the check boxes, which can
// only show zero or non-zero.
RecStatoTestata StatoTestata;
// Slots for actions carried out elsewhere. A slot may be empty: the handlers then skip the action,
// tell the user the function is not available, or, for the status marks, fall back to a plain
// on/off switch.
RecServiziTestata ServiziTestata;

namespace qoFattm1 {
namespace {

// Sole owner of the window. After LiberaFinestraTestata the next FinestraTestata builds a new one,
// whose controls hold nothing of the document until Carica runs again.
std::unique_ptr<TFormMfat1> FormMfat1;

// The order is shared with EtichetteCosti(i) and with the '|' separated text kept in the settings,
// so position i must mean the same cost in all three. Reordering here would put stored names on
// the wrong fields.
const char* const EtichetteCostiPredefinite[5] = {"Trasporto", "Spese varie", "Bolli", "Ritenuta Acc.", "Contributi %"};

// The exported-document placeholder recipient (a copy to a kind of the other side).
constexpr int32_t kDestinatarioDaSostituire = 9999993;

// Tests the active document's kind. By the help pages further down, 1 to 4 are the sales invoice,
// delivery note, order and quote, while 5 to 7 are the purchase invoice, purchase delivery note
// and supplier order.
bool TipoIn(std::initializer_list<unsigned> tipi) {
  for (unsigned t : tipi)
    if (DocAttivo.TipoDocAttivo == t) return true;
  return false;
}

std::string NomeTipoDestinatario() { return DocumentoAcquisto() ? "Fornitore" : "Cliente"; }
std::string TitoloDestinatario() { return DocumentoAcquisto() ? "Mittente" : "Destinatario"; }
// Customers or suppliers by the side of the active document. The result is a global pointer, and
// ApriTabellaDomanda tests it for null before looking into it.
RecArchivio* ArchivioDestinatario() { return DocumentoAcquisto() ? ArchFornitori : ArchClienti; }

// An amount and a percentage use different format codes. LeggiTestataDaFinestra and NumeroExit
// must treat a field with the same code Carica used to show it, so moving a field from one format
// to the other means changing all three places.
std::string Importo(double x) { return FormattaNumero(FormatoImporti, false, x); }
std::string Percentuale(double x) { return FormattaNumero(OpzioniComuni.FormatoPercentuali, false, x); }

// The sub-type items of a purchase invoice of sub-type 0 to 3.
bool QuattroVoci(const TRadioGroup& g) { return g.Items.Count() == 4; }

// The header stores the first five letters of the region; the field shows the whole name where
// the province names a region that begins with them, and what is stored otherwise.
std::string RegioneMostrata(const std::string& regione, const std::string& provincia) {
  // Only the stored region is turned to upper case; the name found through the province is
  // compared as it comes. If the lookup gives "LOMBARDIA", a stored "Lomba" becomes "LOMBA",
  // matches its start and the whole name is shown; a stored "TOSCA" does not match and is shown as
  // it is.
  const std::string r = Maiuscolo(TogliSpazi(regione));
  const std::string intera = TrovaRegioneProvincia(TogliSpazi(provincia));
  // An empty region is excluded first, because an empty text matches the start of any name and the
  // province would then fill in a region the header does not have.
  if (!r.empty() && intera.size() > r.size() && intera.compare(0, r.size(), r) == 0) return intera;
  return regione;
}

void ImpostaData(TDateTimePicker& d, int giorno, int mese, int anno) {
  // One missing part is enough to give the zero date, so a half-filled date is not passed to the
  // encoder.
  d.Date = giorno > 0 && mese > 0 && anno > 0 ? CodificaData(giorno, mese, anno) : TDateTime(0);
}

void LeggiDataPicker(const TDateTimePicker& d, int& giorno, int& mese, int& anno) {
  // ScomponiData fills these narrower types by reference; they are widened afterwards so that
  // callers can work with plain int.
  int16_t a = 0;
  uint8_t m = 0, g = 0;
  ScomponiData(a, m, g, d.Date);
  giorno = g;
  mese = m;
  anno = a;
}

std::string TestoData(const TDateTimePicker& d) {
  int g, m, a;
  LeggiDataPicker(d, g, m, a);
  return FormattaData(g, m, a);
}

// The help page of the current kind.
std::string PaginaGuida(const char* const pagine[7]) {
  // Kinds 1 to 7 use entries 0 to 6, so kind 5 opens pagine[4]. A kind outside that range gets the
  // first page instead of reading past the table.
  const unsigned t = DocAttivo.TipoDocAttivo;
  return t >= 1 && t <= 7 ? pagine[t - 1] : pagine[0];
}

using F = TFormMfat1;
constexpr DatiFinestra kFinestra{.Nome = "FormMfat1",
                                 .Caption = "Dati testata documento",
                                 .Larghezza = 792,
                                 .Altezza = 612,
                                 .Bordo = bsSingle,
                                 .Icone = biSystemMenu | biMinimize,
                                 .Posizione = poMainFormCenter,
                                 .AnteprimaTasti = true};
// One row per control: the member, its caption, left, top, width and height, then its limits and
// handlers. The MaxLength values match the lengths LeggiTestataDaFinestra cuts to, except the
// region, which shows up to 25 letters and stores 5. The answers get their limit in Carica, as it
// depends on the settings. The ConNota numbers are the Tag values the shared handlers use: 0 to 2
// for the categories, 1 to 3 for the answer tables. An input without VariatoChange does not mark
// the document as changed by being typed in.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Label_Nome>("Nome doc.", 8, 12, 56, 13),
    Ctrl<&F::Edit1>(nullptr, 66, 8, 150, 21)
        .Con([](TEdit& x) { x.MaxLength = 20; })
        .Al<&TEdit::OnChange, &F::VariatoChange>(),
    Ctrl<&F::SpeedButton_Nome>("...", 218, 8, 21, 21)
        .Suggerisce("Assegna il nome di default al documento")
        .Clic<&F::SpeedButton_NomeClick>(),
    Ctrl<&F::Label_N>("N.", 250, 12, 16, 13),
    Ctrl<&F::Edit2>(nullptr, 268, 8, 84, 21)
        .Con([](TEdit& x) { x.MaxLength = 10; })
        .Al<&TEdit::OnChange, &F::VariatoChange>()
        .Al<&TEdit::OnExit, &F::Edit2Exit>(),
    Ctrl<&F::Label_Data>("data", 362, 12, 26, 13),
    Ctrl<&F::DateTimePicker1>(nullptr, 390, 8, 100, 21).Al<&TDateTimePicker::OnChange, &F::DateTimePicker1Change>(),
    Ctrl<&F::CheckBox5_NcReso>("Nota credito", 500, 10, 130, 17).Clic<&F::CheckBox5_NcResoClick>(),
    Ctrl<&F::Label1>(nullptr, 640, 12, 144, 13).Con([](TLabel& x) { x.Alignment = taRightJustify; }),
    Ctrl<&F::Label_NomeDoc>(nullptr, 8, 40, 250, 16).Con([](TLabel& x) {
      x.Font.Size = 10;
      x.Font.Style = fsBold;
    }),
    Ctrl<&F::RadioGroup1>("Tipo Documento ", 260, 32, 370, 40).Clic<&F::RadioGroup1Click>(),
    Ctrl<&F::CheckBox_Iva>("IVA \"per cassa\"", 640, 34, 144, 17),
    Ctrl<&F::Label18>(nullptr, 640, 56, 144, 13).Con([](TLabel& x) { x.Alignment = taRightJustify; }),
    Ctrl<&F::GroupBox_Dest>(nullptr, 8, 78, 392, 226),
    Ctrl<&F::Edit3>(nullptr, 8, 18, 376, 21)
        .Con([](TEdit& x) { x.MaxLength = 45; })
        .Al<&TEdit::OnChange, &F::VariatoChange>(),
    Ctrl<&F::Edit4>(nullptr, 8, 42, 376, 21)
        .Con([](TEdit& x) { x.MaxLength = 45; })
        .Al<&TEdit::OnChange, &F::VariatoChange>(),
    Ctrl<&F::Label_Ind>("Indirizzo", 8, 70, 56, 13),
    Ctrl<&F::Edit5>(nullptr, 66, 66, 318, 21)
        .Con([](TEdit& x) { x.MaxLength = 35; })
        .Al<&TEdit::OnChange, &F::VariatoChange>(),
    Ctrl<&F::Label_Citta>("Città", 8, 94, 56, 13),
    Ctrl<&F::Edit21>(nullptr, 66, 90, 200, 21)
        .Con([](TEdit& x) {
          x.MaxLength = 35;
          x.CharCase = ecUpperCase;
        })
        .Al<&TEdit::OnChange, &F::VariatoChange>()
        .Al<&TEdit::OnExit, &F::Edit21Exit>(),
    Ctrl<&F::Label_Prov>("Prov.", 274, 94, 32, 13),
    Ctrl<&F::Edit22>(nullptr, 308, 90, 34, 21)
        .Con([](TEdit& x) {
          x.MaxLength = 2;
          x.CharCase = ecUpperCase;
        })
        .Al<&TEdit::OnChange, &F::VariatoChange>(),
    Ctrl<&F::Label_Cap>("CAP", 8, 118, 56, 13),
    Ctrl<&F::Edit6>(nullptr, 66, 114, 60, 21)
        .Con([](TEdit& x) {
          x.MaxLength = 5;
          x.CharCase = ecUpperCase;
        })
        .Al<&TEdit::OnChange, &F::VariatoChange>(),
    Ctrl<&F::Label_Reg>("Reg.", 140, 118, 30, 13),
    Ctrl<&F::Edit23>(nullptr, 172, 114, 212, 21)
        .Con([](TEdit& x) {
          // The whole name shows; the header keeps its first five letters.
          x.MaxLength = 25;
          x.CharCase = ecUpperCase;
        })
        .Al<&TEdit::OnChange, &F::VariatoChange>(),
    Ctrl<&F::Label_Piva>("P.IVA", 8, 142, 56, 13),
    Ctrl<&F::Edit_Piva>(nullptr, 66, 138, 110, 21)
        .Con([](TEdit& x) { x.MaxLength = 11; })
        .Al<&TEdit::OnChange, &F::VariatoChange>()
        .Al<&TEdit::OnExit, &F::Edit_PivaExit>(),
    Ctrl<&F::Label_CF>("Cod.Fiscale", 186, 142, 64, 13),
    Ctrl<&F::Edit_CF>(nullptr, 252, 138, 132, 21)
        .Con([](TEdit& x) { x.MaxLength = 16; })
        .Al<&TEdit::OnChange, &F::VariatoChange>()
        .Al<&TEdit::OnExit, &F::Edit_CFExit>(),
    Ctrl<&F::CheckBox_Mod>(nullptr, 8, 166, 230, 17).Clic<&F::CheckBox_ModClick>(),
    Ctrl<&F::CheckBox4>("Nuovo", 300, 166, 84, 17),
    Ctrl<&F::Button_Cambio>(nullptr, 8, 192, 120, 25).Clic<&F::Button_CambioClick>(),
    Ctrl<&F::Button_Azzera>("Azzera", 134, 192, 80, 25).Clic<&F::Button_AzzeraClick>(),
    Ctrl<&F::Button_Anag>("Visualizza Anagrafica", 220, 192, 164, 25).Clic<&F::Button_AnagClick>(),
    Ctrl<&F::GroupBox_Destinaz>("Destinazione merce", 408, 78, 376, 112),
    Ctrl<&F::Edit7>(nullptr, 8, 18, 360, 21)
        .Con([](TEdit& x) { x.MaxLength = 45; })
        .Al<&TEdit::OnChange, &F::VariatoChange>(),
    Ctrl<&F::Edit8>(nullptr, 8, 42, 360, 21)
        .Con([](TEdit& x) { x.MaxLength = 35; })
        .Al<&TEdit::OnChange, &F::VariatoChange>(),
    Ctrl<&F::Edit9>(nullptr, 8, 66, 300, 21)
        .Con([](TEdit& x) { x.MaxLength = 35; })
        .Al<&TEdit::OnChange, &F::VariatoChange>(),
    Ctrl<&F::Button_Destinaz>("...", 314, 64, 54, 25)
        .Suggerisce("Tabella delle Destinazioni Merce")
        .Clic<&F::Button_DestinazClick>(),
    Ctrl<&F::Panel_Cat>(nullptr, 408, 196, 376, 108).Con([](TPanel& x) { x.BevelOuter = bvLowered; }),
    Ctrl<&F::Label_Analisi>("Analisi dei dati:", 8, 6, 120, 13),
    Ctrl<&F::Label19>(nullptr, 8, 30, 120, 13)
        .ConNota(0)
        .Con([](TLabel& x) { x.Cursor = crHandPoint; })
        .Clic<&F::TitoloCategoriaClick>(),
    Ctrl<&F::ComboBox1>(nullptr, 130, 26, 238, 21)
        .ConNota(0)
        .Al<&TComboBox::OnChange, &F::VariatoChange>()
        .Al<&TComboBox::OnSelect, &F::ComboCategoriaSelect>(),
    Ctrl<&F::Label20>(nullptr, 8, 56, 120, 13)
        .ConNota(1)
        .Con([](TLabel& x) { x.Cursor = crHandPoint; })
        .Clic<&F::TitoloCategoriaClick>(),
    Ctrl<&F::ComboBox2>(nullptr, 130, 52, 238, 21)
        .ConNota(1)
        .Al<&TComboBox::OnChange, &F::VariatoChange>()
        .Al<&TComboBox::OnSelect, &F::ComboCategoriaSelect>(),
    Ctrl<&F::Label21>(nullptr, 8, 82, 120, 13)
        .ConNota(2)
        .Con([](TLabel& x) { x.Cursor = crHandPoint; })
        .Clic<&F::TitoloCategoriaClick>(),
    Ctrl<&F::ComboBox3>(nullptr, 130, 78, 238, 21)
        .ConNota(2)
        .Al<&TComboBox::OnChange, &F::VariatoChange>()
        .Al<&TComboBox::OnSelect, &F::ComboCategoriaSelect>(),
    Ctrl<&F::GroupBox_Dom>(" Dati della testata ", 8, 308, 776, 94),
    Ctrl<&F::Edit24>(nullptr, 8, 16, 150, 21)
        .Con([](TEdit& x) { x.MaxLength = 20; })
        .Al<&TEdit::OnChange, &F::VariatoChange>(),
    Ctrl<&F::Edit10>(nullptr, 162, 16, 570, 21)
        .Al<&TEdit::OnExit, &F::Edit10Exit>()
        .Al<&TEdit::OnChange, &F::VariatoChange>(),
    Ctrl<&F::Button_Tab1>("...", 736, 15, 32, 23)
        .Suggerisce("Visualizza tabella associata al campo")
        .ConNota(1)
        .Clic<&F::Button_TabClick>(),
    Ctrl<&F::Edit25>(nullptr, 8, 40, 150, 21)
        .Con([](TEdit& x) { x.MaxLength = 20; })
        .Al<&TEdit::OnChange, &F::VariatoChange>(),
    Ctrl<&F::Edit11>(nullptr, 162, 40, 570, 21)
        .Al<&TEdit::OnExit, &F::DomandaExit>()
        .Al<&TEdit::OnChange, &F::VariatoChange>(),
    Ctrl<&F::Button_Tab2>("...", 736, 39, 32, 23)
        .Suggerisce("Visualizza tabella associata al campo")
        .ConNota(2)
        .Clic<&F::Button_TabClick>(),
    Ctrl<&F::Edit26>(nullptr, 8, 64, 150, 21)
        .Con([](TEdit& x) { x.MaxLength = 20; })
        .Al<&TEdit::OnChange, &F::VariatoChange>(),
    Ctrl<&F::Edit12>(nullptr, 162, 64, 570, 21)
        .Al<&TEdit::OnExit, &F::DomandaExit>()
        .Al<&TEdit::OnChange, &F::VariatoChange>(),
    Ctrl<&F::Button_Tab3>("...", 736, 63, 32, 23)
        .Suggerisce("Visualizza tabella associata al campo")
        .ConNota(3)
        .Clic<&F::Button_TabClick>(),
    Ctrl<&F::GroupBox_Costi>(" Sconti e spese ", 8, 406, 776, 72),
    Ctrl<&F::Label_sc>("!", 4, 20, 6, 13).Con([](TLabel& x) {
      x.Font.Color = clRed;
      x.Font.Style = fsBold;
    }),
    Ctrl<&F::Label_Forf>("Sconto forfettario", 12, 20, 100, 13),
    Ctrl<&F::Edit30>(nullptr, 114, 16, 80, 21)
        .Con([](TEdit& x) { x.Alignment = taRightJustify; })
        .Al<&TEdit::OnExit, &F::NumeroExit>()
        .Al<&TEdit::OnChange, &F::VariatoChange>(),
    Ctrl<&F::Label_Sconti>("Sconti in %", 204, 20, 64, 13),
    Ctrl<&F::Edit13>(nullptr, 270, 16, 50, 21)
        .Con([](TEdit& x) { x.Alignment = taRightJustify; })
        .Al<&TEdit::OnExit, &F::NumeroExit>()
        .Al<&TEdit::OnChange, &F::VariatoChange>(),
    Ctrl<&F::Edit14>(nullptr, 324, 16, 36, 21)
        .Con([](TEdit& x) { x.Alignment = taRightJustify; })
        .Al<&TEdit::OnExit, &F::NumeroExit>()
        .Al<&TEdit::OnChange, &F::VariatoChange>(),
    Ctrl<&F::Edit15>(nullptr, 364, 16, 36, 21)
        .Con([](TEdit& x) { x.Alignment = taRightJustify; })
        .Al<&TEdit::OnExit, &F::NumeroExit>()
        .Al<&TEdit::OnChange, &F::VariatoChange>(),
    Ctrl<&F::Label_Trasp>("Trasporto", 410, 20, 60, 13)
        .Suggerisce("Doppio clic per personalizzare il dato")
        .Al<&TLabel::OnDblClick, &F::EtichettaCostoDblClick>(),
    Ctrl<&F::Edit16>(nullptr, 472, 16, 70, 21)
        .Suggerisce("Se minore di 0,50 si intende in %")
        .Con([](TEdit& x) { x.Alignment = taRightJustify; })
        .Al<&TEdit::OnExit, &F::NumeroExit>()
        .Al<&TEdit::OnChange, &F::VariatoChange>(),
    Ctrl<&F::Label_IvaTrasp>("iva", 548, 20, 20, 13),
    Ctrl<&F::Edit17>(nullptr, 570, 16, 40, 21)
        .Con([](TEdit& x) { x.Alignment = taRightJustify; })
        .Al<&TEdit::OnExit, &F::NumeroExit>()
        .Al<&TEdit::OnChange, &F::VariatoChange>(),
    Ctrl<&F::Label_Spese>("Spese varie", 12, 48, 100, 13)
        .Suggerisce("Doppio clic per personalizzare il dato")
        .Al<&TLabel::OnDblClick, &F::EtichettaCostoDblClick>(),
    Ctrl<&F::Edit18>(nullptr, 114, 44, 80, 21)
        .Con([](TEdit& x) { x.Alignment = taRightJustify; })
        .Al<&TEdit::OnExit, &F::NumeroExit>()
        .Al<&TEdit::OnChange, &F::VariatoChange>(),
    Ctrl<&F::Label_IvaSpese>("iva", 204, 48, 20, 13),
    Ctrl<&F::Edit19>(nullptr, 226, 44, 40, 21)
        .Con([](TEdit& x) { x.Alignment = taRightJustify; })
        .Al<&TEdit::OnExit, &F::NumeroExit>()
        .Al<&TEdit::OnChange, &F::VariatoChange>(),
    Ctrl<&F::Label_Bolli>("Bolli", 280, 48, 40, 13)
        .Suggerisce("Doppio clic per personalizzare il dato")
        .Al<&TLabel::OnDblClick, &F::EtichettaCostoDblClick>(),
    Ctrl<&F::Edit20>(nullptr, 322, 44, 78, 21)
        .Con([](TEdit& x) { x.Alignment = taRightJustify; })
        .Al<&TEdit::OnExit, &F::NumeroExit>()
        .Al<&TEdit::OnChange, &F::VariatoChange>(),
    Ctrl<&F::Label_Rit>("Ritenuta Acc.", 410, 48, 76, 13)
        .Suggerisce("Doppio clic per personalizzare il dato")
        .Al<&TLabel::OnDblClick, &F::EtichettaCostoDblClick>(),
    Ctrl<&F::Edit28>(nullptr, 488, 44, 54, 21)
        .Con([](TEdit& x) { x.Alignment = taRightJustify; })
        .Al<&TEdit::OnExit, &F::NumeroExit>()
        .Al<&TEdit::OnChange, &F::VariatoChange>(),
    Ctrl<&F::Label_Contr>("Contrib", 620, 20, 76, 13)
        .Suggerisce("Doppio clic per personalizzare il dato")
        .Al<&TLabel::OnDblClick, &F::EtichettaCostoDblClick>(),
    Ctrl<&F::Edit29>(nullptr, 698, 16, 50, 21)
        .Con([](TEdit& x) { x.Alignment = taRightJustify; })
        .Al<&TEdit::OnExit, &F::NumeroExit>()
        .Al<&TEdit::OnChange, &F::VariatoChange>(),
    Ctrl<&F::Label_IvaContr>("iva", 548, 48, 20, 13),
    Ctrl<&F::Edit31>(nullptr, 570, 44, 40, 21)
        .Con([](TEdit& x) { x.Alignment = taRightJustify; })
        .Al<&TEdit::OnExit, &F::NumeroExit>()
        .Al<&TEdit::OnChange, &F::VariatoChange>(),
    Ctrl<&F::Edit_ImPag>(nullptr, 380, 510, 90, 21)
        .Con([](TEdit& x) { x.Alignment = taRightJustify; })
        .Al<&TEdit::OnExit, &F::NumeroExit>()
        .Al<&TEdit::OnChange, &F::VariatoChange>(),
    Ctrl<&F::Label_Scad>("Scadenze", 8, 488, 56, 13),
    Ctrl<&F::Edit27>(nullptr, 66, 484, 50, 21)
        .Suggerisce("Codice Scadenze")
        .Al<&TEdit::OnExit, &F::Edit27Exit>()
        .Al<&TEdit::OnChange, &F::VariatoChange>(),
    Ctrl<&F::Button_Scad>("...", 118, 483, 28, 23).Clic<&F::Button_ScadClick>(),
    Ctrl<&F::Label7>(nullptr, 152, 488, 400, 13),
    Ctrl<&F::Label_Fase>("Fase:", 560, 488, 30, 13),
    Ctrl<&F::Edit32>(nullptr, 592, 484, 40, 21)
        .Al<&TEdit::OnExit, &F::Edit32Exit>()
        .Al<&TEdit::OnChange, &F::VariatoChange>(),
    Ctrl<&F::Button_Fase>("Fase Lav.", 636, 483, 62, 23).Clic<&F::Button_FaseClick>(),
    Ctrl<&F::Label_Fasi>(nullptr, 702, 488, 84, 13)
        .Con([](TLabel& x) { x.Cursor = crHandPoint; })
        .Clic<&F::Button_FaseClick>(),
    Ctrl<&F::Label_Pag>("Pagamento:", 8, 514, 64, 13),
    Ctrl<&F::Edit_TpPag>(nullptr, 74, 510, 300, 21)
        .Con([](TEdit& x) { x.MaxLength = 45; })
        .Al<&TEdit::OnChange, &F::VariatoChange>(),
    Ctrl<&F::Edit_DtPag>(nullptr, 476, 510, 80, 21).Al<&TEdit::OnChange, &F::VariatoChange>(),
    Ctrl<&F::Panel_Stato>(nullptr, 8, 538, 776, 28).Con([](TPanel& x) { x.BevelOuter = bvLowered; }),
    Ctrl<&F::CheckBox1>(nullptr, 8, 5, 17, 17).Clic<&F::CheckBox1Click>(),
    Ctrl<&F::Label_c1>(nullptr, 26, 7, 120, 13).Clic<&F::CheckBox1Click>(),
    Ctrl<&F::CheckBox2>(nullptr, 158, 5, 17, 17).Clic<&F::CheckBox2Click>(),
    Ctrl<&F::Label_c2>(nullptr, 176, 7, 120, 13).Clic<&F::CheckBox2Click>(),
    Ctrl<&F::CheckBox3>(nullptr, 308, 5, 17, 17).Clic<&F::VariatoChange>(),
    Ctrl<&F::Label_c3>(nullptr, 326, 7, 120, 13).Clic<&F::Label_c3Click>(),
    Ctrl<&F::CheckBox_Exp>("Esportato", 458, 5, 80, 17),
    Ctrl<&F::CheckBox6>("Modifica", 544, 5, 76, 17).Clic<&F::CheckBox6Click>(),
    Ctrl<&F::CheckBox_Imp>("Aggiorna Impegnato", 626, 5, 140, 17),
    Ctrl<&F::BitBtn_Testata2>("Testata &2", 8, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::BitBtn_Testata2Click>(),
    Ctrl<&F::BitBtn_Dettaglio>("&Dettaglio", 96, 8, kLarghezzaBottone, kAltezzaBottone)
        .Clic<&F::BitBtn_DettaglioClick>(),
    Ctrl<&F::BitBtn_Salva>("Salva", 184, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::BitBtn_SalvaClick>(),
    Ctrl<&F::BitBtn_Annulla>("Annulla", 272, 8, kLarghezzaBottone, kAltezzaBottone)
        .Con([](TBitBtn& x) { x.Cancel = true; })
        .Clic<&F::BitBtn_AnnullaClick>(),
    Ctrl<&F::BitBtn_Controlla>("Controlla", 528, 8, kLarghezzaBottone, kAltezzaBottone)
        .Suggerisce("Controlla se il documento è già stato inserito")
        .Clic<&F::BitBtn_ControllaClick>(),
    Ctrl<&F::BitBtn_Help>("Help", 704, 8, kLarghezzaBottone, kAltezzaBottone)
        .Con([](TBitBtn& x) { x.Kind = bkHelp; })
        .Clic<&F::BitBtn_HelpClick>(),
};

}  // namespace
}  // namespace qoFattm1

// ---------------------------------------------------------------------------------------------
// The window

TFormMfat1::TFormMfat1() : TForm("TFormMfat1") {
  // The show handler is attached to the frame object, while the close handler goes straight on the
  // window. DisponiFinestra then applies the two tables above to the members.
  Cornice.Collega(*this, Panel1n, JvGradient1);
  Cornice.OnShow = Evento(this, &TFormMfat1::FormShow);
  DisponiFinestra(*this, qoFattm1::kFinestra, qoFattm1::kControlli);
  OnClose = Evento(this, &TFormMfat1::FormClose);
}

std::vector<TEdit*> TFormMfat1::EditTestata() {
  // AggiornaAbilitazione uses this list to make the fields read-only. An edit field added to the
  // window but not here would stay writable on a locked document.
  return {&Edit1,  &Edit2,  &Edit3,  &Edit4,  &Edit5,  &Edit6,  &Edit7,  &Edit8,     &Edit9,   &Edit10,
          &Edit11, &Edit12, &Edit13, &Edit14, &Edit15, &Edit16, &Edit17, &Edit18,    &Edit19,  &Edit20,
          &Edit21, &Edit22, &Edit23, &Edit24, &Edit25, &Edit26, &Edit27, &Edit28,    &Edit29,  &Edit30,
          &Edit31, &Edit32, &Edit_Piva, &Edit_CF, &Edit_TpPag, &Edit_ImPag, &Edit_DtPag};
}

std::vector<TEdit*> TFormMfat1::EditDestinatario() {
  // The fields describing the recipient, a subset of EditTestata. They open only with "Modifica
  // dati", and "Azzera" empties them. The goods destination (Edit7 to Edit9) is not among them and
  // follows the general permission.
  return {&Edit3, &Edit4, &Edit5, &Edit6, &Edit21, &Edit22, &Edit23, &Edit_Piva, &Edit_CF};
}

TLabel* TFormMfat1::EtichetteCosti(int i) {
  // The index follows EtichetteCostiPredefinite. Outside 0 to 4 the result is null; the loops in
  // this code stay within the range and use the pointer without testing it.
  TLabel* l[5] = {&Label_Trasp, &Label_Spese, &Label_Bolli, &Label_Rit, &Label_Contr};
  return i >= 0 && i < 5 ? l[i] : nullptr;
}

void TFormMfat1::LeggiEtichetteCosti() {
  // Works on a copy, since taking the fields out one after another consumes the text and the
  // settings must keep theirs. Sales and purchases have separate names.
  std::string testo = DocumentoVendita() ? ParametriMulti.NomiSpeseVendite : ParametriMulti.NomiSpeseAcquisti;
  for (int i = 0; i < 5; ++i) {
    const std::string parte = EstraiCampo(testo);
    // An empty piece means "standard name". With "Porto||Bolli|" the first caption is "Porto", the
    // second goes back to "Spese varie", the third is "Bolli", and the last two, for which nothing
    // is left, take their standard names.
    EtichetteCosti(i)->Caption = TestoVuoto(parte) ? qoFattm1::EtichetteCostiPredefinite[i] : parte;
  }
}

std::string TFormMfat1::UnisciEtichetteCosti() {
  // The reverse of LeggiEtichetteCosti. The standard captions give "Trasporto|Spese
  // varie|Bolli|Ritenuta Acc.|Contributi %|", with a separator after the last one too.
  // ApriTestataDocumento compares two of these texts to see whether a name really changed.
  std::string testo;
  for (int i = 0; i < 5; ++i) {
    std::string c = EtichetteCosti(i)->Caption;
    // A '|' typed inside a caption would be read back as the end of the field and shift the
    // following names by one place, so it becomes a blank.
    for (char& ch : c)
      if (ch == '|') ch = ' ';
    testo += c + "|";
  }
  return testo;
}

void TFormMfat1::RiempiCategorie() {
  // The lists are rebuilt only when the categories changed since the last filling. Versions up to
  // 1 do not count as proof, so the lists are then refilled on each call. Setting
  // VersioneCategorieCombo to -1 forces a refill, because no version above 1 equals it.
  if (VersioneCategorieCombo == Categorie.VersioneCategorie && Categorie.VersioneCategorie > 1) return;
  VersioneCategorieCombo = Categorie.VersioneCategorie;
  TComboBox* combo[3] = {&ComboBox1, &ComboBox2, &ComboBox3};
  for (int k = 0; k < 3; ++k) {
    combo[k]->Items.Clear();
    // Category numbers are used directly as indexes and start at 1, so entry 0 is not offered.
    // Numbers without a name are skipped, which means that the position in the list is not the
    // category number.
    for (int n = 1; n <= 250; ++n)
      if (TestoNonVuoto(Categorie.Nomi[static_cast<size_t>(k)][static_cast<size_t>(n)]))
        combo[k]->Items.Add(FormattaCategoriaNumeroNome(k, n, 0));
    combo[k]->Changed();
  }
}

void TFormMfat1::ImpostaTipoDocumento() {
  // Rebuilds the choice of sub-type. A purchase invoice of sub-type 0 to 3 gets four items whose
  // index is the sub-type; the others get two items, standing for sub-types 10 and 11.
  // CheckBox5_NcReso must hold its value first, since it changes the wording of the items.
  const bool nc = CheckBox5_NcReso.Checked;
  RadioGroup1.Visible = qoFattm1::TipoIn({1, 5});
  RadioGroup1.Items.Clear();
  if (DocAttivo.TipoDocAttivo == 5 && TestataDoc.SottoTipo <= 3) {
    // LeggiTestataDaFinestra recognises this case by the count of four items. Adding or removing
    // an item here would make it store the wrong sub-type.
    for (const char* s : {"Ordine", "Ddt", nc ? "Differito" : "Fattura Differita", nc ? "Immediato" : "Fattura Immediata"})
      RadioGroup1.Items.Add(s);
    RadioGroup1.Columns = 4;
    // The previous value is put back, not simply true: Carica calls this while the window is still
    // being filled, and the credit note box calls it when filling is over.
    const bool c = Caricata;
    Caricata = false;  // selecting is not the user's choice
    RadioGroup1.ItemIndex = TestataDoc.SottoTipo;
    Caricata = c;
    Label_NomeDoc.Visible = false;
  } else {
    RadioGroup1.Items.Add(nc ? "Differito" : "Fattura Differita");
    RadioGroup1.Items.Add(nc ? "Immediato" : "Fattura Immediata");
    RadioGroup1.Columns = 2;
    const bool c = Caricata;
    Caricata = false;
    // Sub-type 10 selects item 0 and anything else selects item 1. On reading back, 10 is added to
    // the index, so 10 and 11 come back unchanged.
    RadioGroup1.ItemIndex = TestataDoc.SottoTipo == 10 ? 0 : 1;
    Caricata = c;
    Label_NomeDoc.Visible = true;
  }
  RadioGroup1.Changed();
}

void TFormMfat1::AggiornaNomeDocumento() {
  std::string nome;
  // A credit note or return takes its own name first; otherwise the selected item names the
  // document if the group is visible, and the sub-type does so if it is hidden.
  if (CheckBox5_NcReso.Checked)
    nome = LeggiNomeDocumentoReso();
  else if (RadioGroup1.Visible && RadioGroup1.ItemIndex >= 0)
    nome = RadioGroup1.Items[RadioGroup1.ItemIndex];
  else
    nome = LeggiNomeDocumento(TestataDoc.SottoTipo);
  Label_NomeDoc.Caption = nome;
  // The title includes StatoTestata.RiferimentoDocumento as it stands. When the number or date has
  // changed, AggiornaRiferimentoDocumento must run before this method or the title keeps the old
  // reference.
  StatoTestata.TestoTitoloDocumento = nome + " " + StatoTestata.RiferimentoDocumento + " di " + Edit3.Text();
  Caption = "Dati testata " + StatoTestata.TestoTitoloDocumento;
  // Purple marks a credit note or return whatever the sub-type, red the first item (deferred, or
  // "Ordine" among the four), navy the rest.
  TColor colore = CheckBox5_NcReso.Checked ? clPurple : RadioGroup1.ItemIndex == 0 ? clRed : clNavy;
  Label_NomeDoc.Font.Color = colore;
  RadioGroup1.Font.Color = colore;
  // Without this the group would take its font from its parent and lose the colour just given.
  RadioGroup1.ParentFont = false;
  Label_NomeDoc.Changed();
  Changed();
}

void TFormMfat1::AggiornaEtichetteStato() {
  // Builds the wording of the three status marks. The words depend on the kind: box 3, for
  // example, is "Incassata" on a sales invoice and "Pagata" on a purchase invoice. The details in
  // brackets come from the marks in StatoTestata and the colour from the boxes, so both must be
  // current when this runs.
  const unsigned t = DocAttivo.TipoDocAttivo;
  const char* c2 = "Scaricata";
  const char* c3 = "Incassata";
  switch (t) {
    case 2: c2 = "Scaricato"; c3 = "Trasferito"; break;
    case 3:
    case 7: c2 = "Trasferito"; c3 = "Evaso"; break;
    case 4: c2 = "Trasferito"; c3 = "Confermato"; break;
    case 5: c2 = "Contabilizzata"; c3 = "Pagata"; break;
    case 6: c2 = "Caricato"; c3 = "Trasferito"; break;
    default: break;
  }
  CheckBox1.Caption = qoFattm1::TipoIn({1, 5}) ? " Stampata " : "Stampato";
  CheckBox2.Caption = c2;
  CheckBox3.Caption = c3;
  // The box keeps the plain wording; only the label beside it changes for production orders and
  // takes the additions in brackets.
  Label_c1.Caption = OrdiniPerProduzione() ? std::string("In Prod.") : std::string(CheckBox1.Caption);
  const std::string invio = FormattaStatoInvio(StatoTestata.StatoStampaDoc);
  // Added only when there is something to say, so that an unmarked document does not show empty
  // brackets.
  if (!invio.empty()) Label_c1.Caption = Label_c1.Caption + " (" + invio + ")";
  Label_c2.Caption = c2;
  const std::string fasi = FormattaFasiDoc(StatoTestata.StatoAggiornamentiDoc, "");
  if (!fasi.empty()) Label_c2.Caption = Label_c2.Caption + " (" + fasi + ")";
  Label_c3.Caption = c3;
  const std::pair<TCheckBox*, TLabel*> coppie[] = {{&CheckBox1, &Label_c1}, {&CheckBox2, &Label_c2}, {&CheckBox3, &Label_c3}};
  for (auto [b, l] : coppie) {
    // Red shows a mark that is set. The labels are coloured by hand because the caption the user
    // reads is a separate label and not the box's own text.
    l->Font.Color = b->Checked ? clRed : clWindowText;
    l->ParentFont = false;
    l->Changed();
  }
}

void TFormMfat1::AggiornaBolli() {
  const RecParametriDocumento& p = ParametriDocumento;
  // Stamp duty is automatic only if the setting is on, there is something to charge (a rate above
  // 0.01 and below 1000 per thousand, or a fixed addition), and a key phrase is defined.
  const bool automatici = p.BolliAutomatici &&
                          ((p.BolliPermille > 0.01 && p.BolliPermille < 1000) || NumeroNonZero(p.BolliSpesaAggiuntiva)) &&
                          TestoNonVuoto(p.BolliFraseChiave);
  // The phrase is looked for anywhere in the first answer, ignoring case. The test for a non-empty
  // phrase above matters here: an empty phrase would be found in any text and would block the
  // field on each document.
  const bool contiene =
      automatici && Maiuscolo(Edit10.Text).find(Maiuscolo(p.BolliFraseChiave)) != std::string::npos;
  // While the phrase is present the amount is not typed by hand, so the field is disabled and
  // greyed. Removing the phrase from the first answer opens it again at the next call.
  Edit20.Enabled = !contiene;
  Edit20.Color = contiene ? clBtnFace : clWindow;
  Edit20.ParentColor = false;
  Edit20.Changed();
}

void TFormMfat1::AggiornaScadenze() {
  int g, m, a;
  // Date and code come from the controls, so the text follows what the user is typing, but the
  // total is the header's. The date and Edit27 must therefore be filled before Carica calls this.
  qoFattm1::LeggiDataPicker(DateTimePicker1, g, m, a);
  Label7.Caption = FormattaScadenze(g, m, a, LeggiInteroOZero(Edit27.Text), 81, TestataDoc.TotaleDocumento);
  Label7.Changed();
}

void TFormMfat1::AggiornaDescrizioneFase() {
  std::string valore;
  const std::string codice = TogliSpazi(Edit32.Text);
  // Blank and "0" both mean that no phase is set; the description is emptied without opening the
  // table.
  if (TestoVuoto(codice) || codice == "0") {
    Label_Fasi.Caption = "";
  } else {
    // The lookup on the next line is given no table name, so the phase table has to be opened
    // before it.
    ApriTabella("", CreaNomeTabellaFasi(), "", false, false, false, 0, valore);
    TrovaDescrizioneTabella("", codice, "", valore);
    Label_Fasi.Caption = valore;
  }
  Label_Fasi.Changed();
}

void TFormMfat1::AggiornaAbilitazione() {
  // Turns the permission computed by AggiornaModificabilita into enabled, read-only and visible
  // controls. It does not work the permission out itself, so a caller that changed the status
  // boxes must run AggiornaModificabilita first.
  const bool mod = StatoTestata.DocumentoModificabile;
  for (TControl* c : std::initializer_list<TControl*>{&CheckBox5_NcReso, &DateTimePicker1, &Panel_Cat, &Button_Tab1, &Button_Tab2,
                                                      &Button_Tab3, &Button_Scad, &Button_Fase, &Button_Cambio,
                                                      &Button_Azzera, &Button_Destinaz, &SpeedButton_Nome})
    c->Enabled = mod;
  for (TEdit* e : EditTestata()) e->ReadOnly = !mod;
  // Values of IvaPerCassa from 2 up cannot be expressed by a check box, so the box is locked and
  // LeggiTestataDaFinestra leaves such a value alone.
  CheckBox_Iva.Enabled = mod && TestataDoc.IvaPerCassa < 2;
  // Once the second status box is ticked the sub-type stays fixed, even if "Modifica" has unlocked
  // the rest of the document.
  RadioGroup1.Enabled = mod && !CheckBox2.Checked;
  CheckBox_Mod.Caption = "Modifica dati " + qoFattm1::NomeTipoDestinatario();
  CheckBox_Mod.Visible = mod;
  const bool modDest = mod && CheckBox_Mod.Checked;
  Button_Cambio.Visible = modDest;
  Button_Azzera.Visible = CheckBox_Mod.Checked;
  // Must follow the loop over EditTestata, which includes these fields and sets them by the
  // general permission alone. In the opposite order the recipient's data would open without
  // "Modifica dati" being ticked.
  for (TEdit* e : EditDestinatario()) e->ReadOnly = !modDest;
  // A user who may only look cannot unlock the document either.
  CheckBox6.Enabled = !StatoTestata.SoloConsultazione;
  const bool sblocco = CheckBox6.Checked && !StatoTestata.SoloConsultazione;
  // The status marks work the other way round from the other fields: they open only while
  // "Modifica" is ticked, even on a document that is freely editable.
  for (TControl* c : std::initializer_list<TControl*>{&CheckBox1, &CheckBox2, &CheckBox3, &Label_c1, &Label_c2, &Label_c3,
                                                      &CheckBox_Imp, &CheckBox_Exp})
    c->Enabled = sblocco;
  AggiornaBolli();
  // Must come after the general pass. When the settings have the various expenses calculated, the
  // field is not for typing, and FormShow shows the header's amount in it.
  if (ParametriDocumento.CalcoloSpeseVarie != 0) Edit18.Enabled = false;
  Changed();
}

void TFormMfat1::Carica() {
  // Fills the window from TestataDoc. Both flags stay off meanwhile: with Tracciamento on, the
  // assignments below would mark the document as changed and a status box could open its window;
  // with Caricata on, choosing a sub-type would rewrite the document's name. The editing
  // permission is read here, not computed.
  const bool tracciamento = Tracciamento;
  Tracciamento = false;
  Caricata = false;
  const RecTestataDoc& t = TestataDoc;
  const RecParametriDocumento& p = ParametriDocumento;

  RiempiCategorie();

  // The discounts' hint and colour
  std::string suggerimento;
  TColor colore = clWindow;
  // In this mode the percentage is added to the discounts on the lines, so the user is warned
  // three ways: the hint, the highlighted fields and the red "!" label. Otherwise the hint only
  // says which discount the settings apply.
  if (ParametriSys.SommaScontiTestataOk) {
    suggerimento = "Attenzione. Lo sconto in % viene aggiunto a quello del dettaglio";
    colore = ColoriFinestre.ColoreEvidenzia1;
  } else {
    switch (p.TipoScontoDettaglio) {
      case 1: suggerimento = "Sconto della testata"; break;
      case 2: suggerimento = "Sconto degli articoli"; break;
      case 3: suggerimento = "Sconto a fasce"; break;
      case 4:
      case 5: suggerimento = "Sconto sulle quantità"; break;
      default: break;
    }
  }
  Label_sc.Visible = ParametriSys.SommaScontiTestataOk;
  for (TEdit* e : {&Edit13, &Edit14, &Edit15}) {
    e->Hint = suggerimento;
    e->Color = colore;
    // Lets the field keep its own colour instead of the parent's.
    e->ParentColor = false;
  }
  Label_Sconti.Hint = suggerimento;

  // The controls from the header
  StatoTestata.StatoStampaDoc = t.SegniUscita;
  StatoTestata.StatoAggiornamentiDoc = t.Aggiornamenti;
  // Kept aside so that unticking "Nota credito" can bring this name back after it was replaced by
  // the return's name.
  NomeDocumentoSalvato = t.NomeDocumento;
  Edit1.Text = t.NomeDocumento;
  Edit2.Text = LeggiNumeroDocumento();
  qoFattm1::ImpostaData(DateTimePicker1, t.GiornoDoc, t.MeseDoc, t.AnnoDoc);
  CheckBox5_NcReso.Checked = t.NotaCredito != 0;
  CheckBox_Iva.Checked = t.IvaPerCassa != 0;
  Edit3.Text = t.NomeDestinatario;
  Edit4.Text = t.NomeDestinatario2;
  Edit5.Text = t.Indirizzo;
  Edit21.Text = t.Citta;
  Edit22.Text = t.Provincia;
  Edit6.Text = t.Cap;
  Edit23.Text = qoFattm1::RegioneMostrata(t.Regione, t.Provincia);
  Edit_Piva.Text = t.PartitaIva;
  Edit_CF.Text = t.CodiceFiscale;
  Edit7.Text = FiltraTestoDestinazione(t.NomeDestinazione);
  Edit8.Text = FiltraTestoDestinazione(t.IndirizzoDestinazione);
  Edit9.Text = t.CittaDestinazione;
  Edit24.Text = t.Domande[0];
  Edit25.Text = t.Domande[1];
  Edit26.Text = t.Domande[2];
  const int doppia[3] = {32, 31, 30};  // answers 33, 32, 31 continue answers 1, 2, 3
  TEdit* risposte[3] = {&Edit10, &Edit11, &Edit12};
  for (int i = 0; i < 3; ++i) {
    // With double length an answer is stored in two pieces of 45 characters and edited as one of
    // 90. A first answer of 60 characters is Risposte[0] with 45 followed by Risposte[32] with 15.
    risposte[i]->MaxLength = p.DoppiaLunghezza ? 90 : 45;
    risposte[i]->Text = p.DoppiaLunghezza ? t.Risposte[i] + t.Risposte[doppia[i]] : t.Risposte[i];
  }
  Edit30.Text = qoFattm1::Importo(t.ScontoForfettario);
  Edit13.Text = qoFattm1::Percentuale(t.Sconto1);
  // The second and third discounts are whole numbers in the header and are shown without decimals,
  // unlike the first.
  Edit14.Text = std::to_string(t.Sconto2);
  Edit15.Text = std::to_string(t.Sconto3);
  Edit16.Text = qoFattm1::Percentuale(t.SpeseTrasporto);
  Edit17.Text = qoFattm1::Percentuale(t.IvaTrasporto);
  Edit18.Text = qoFattm1::Importo(t.SpeseVarie);
  Edit19.Text = qoFattm1::Percentuale(t.IvaSpeseVarie);
  Edit20.Text = qoFattm1::Importo(t.SpeseBolli);
  Edit28.Text = qoFattm1::Percentuale(t.PercRitenuta);
  Edit29.Text = qoFattm1::Percentuale(t.PercContributo);
  Edit31.Text = qoFattm1::Percentuale(t.IvaContributo);
  Edit27.Text = std::to_string(t.CodiceScadenze);
  Edit_TpPag.Text = t.TestoPagamento;
  Edit_ImPag.Text = qoFattm1::Importo(t.ImportoPagamento);
  // Day 0 means that no payment date is set. It shows as an empty field, which
  // LeggiTestataDaFinestra turns back into zeros.
  Edit_DtPag.Text = t.GiornoPag > 0 ? FormattaData(t.GiornoPag, t.MesePag, t.AnnoPag) : std::string();
  Edit32.Text = std::to_string(t.FaseLavorazione);
  AggiornaDescrizioneFase();
  Label18.Caption = "Ins. da " + LeggiNomeUtente(t.NumeroUtente);
  TComboBox* combo[3] = {&ComboBox1, &ComboBox2, &ComboBox3};
  const int32_t cat[3] = {t.CategoriaA, t.CategoriaB, t.CategoriaC};
  TLabel* titoli[3] = {&Label19, &Label20, &Label21};
  for (int k = 0; k < 3; ++k) {
    combo[k]->Text = FormattaCategoriaNumeroNome(k, cat[k], 0);
    titoli[k]->Caption = LeggiTitoloCategoria(k);
  }
  CheckBox4.Checked = t.NuovoCliente != 0;
  CheckBox3.Checked = t.Incassato != 0;
  CheckBox1.Checked = t.SegniUscita != 0;
  CheckBox2.Checked = t.Aggiornamenti != 0;
  CheckBox_Exp.Checked = t.EsportatoContabilita != 0;
  Label1.Caption = "N. prog. " + std::to_string(t.Progressivo);
  // Placed after the date and the due-date code have been filled, since the text is built from
  // those controls.
  AggiornaScadenze();

  // The contribution's VAT rate when none is set: the first line rate of at least 0.1, else the
  // kind's rate.
  Edit31.Visible = p.GestisciRitenuta && qoFattm1::TipoIn({1, 3, 4, 5});
  if (NumeroZero(t.IvaContributo) && Edit31.Visible) {
    double iva = p.IvaContributi;
    // With line rates of 0, 22 and 10 the field shows 22, the first that reaches 0.1 and not the
    // highest. If all are below that, the rate from the settings remains. The value goes into the
    // control only; the header gets it when the window is read.
    for (int i = 0; i < NUM_SLOT_IVA; ++i)
      if (CalcolaAliquotaEffettiva(t.CodiceIva[i]) >= 0.1) {
        iva = CalcolaAliquotaEffettiva(t.CodiceIva[i]);
        break;
      }
    Edit31.Text = qoFattm1::Percentuale(iva);
  }

  // Needs the credit note box already filled, as the names of the items depend on it.
  ImpostaTipoDocumento();

  // Discounts visible by the recipient's discount mode
  int modo = p.TipoScontoDettaglio;
  // The calculation works on these local copies, so the settings and the header keep their own
  // values; only the resulting mode is used.
  int tipo = static_cast<int>(t.Listino);
  CalcolaModoSconto(modo, tipo);
  const bool sconti = modo == 1 || ParametriSys.SommaScontiTestataOk;
  for (TControl* c : std::initializer_list<TControl*>{&Label_Sconti, &Edit14, &Edit15}) c->Visible = sconti;
  // A lump-sum discount hides the first percentage, so the two are not offered together. On a
  // document that cannot be edited the field is hidden as well.
  Edit13.Visible = sconti && (TestoVuoto(Edit30.Text) || NumeroZero(t.ScontoForfettario)) && StatoTestata.DocumentoModificabile;

  // Captions naming the recipient's kind
  const std::string tipoDest = qoFattm1::NomeTipoDestinatario();
  const std::string titolo = qoFattm1::TitoloDestinatario();
  GroupBox_Dest.Caption = " " + tipoDest + " ";
  Button_Cambio.Caption = "Cambio " + tipoDest;
  Button_Cambio.Hint = "Consente di cambiare il " + tipoDest + " " + titolo + " del documento";
  Button_Azzera.Hint = "Azzera i dati relati relativi al " + tipoDest + " " + titolo + " del documento";
  Button_Anag.Hint = "Visualizza l'anagrafica del " + tipoDest;
  CheckBox_Mod.Caption = "Modifica dati " + tipoDest;
  CheckBox_Mod.Hint = "Consente di modificare i dati relativi al " + tipoDest;

  // Withholding, contribution and the rest by kind and settings
  const bool ritenuta = p.GestisciRitenuta && qoFattm1::TipoIn({1, 3, 4, 5});
  Label_Rit.Visible = Edit28.Visible = ritenuta;
  // The contribution field serves two purposes, so it can show without the withholding when
  // ContributoConaiAttivo holds; its VAT rate follows the withholding alone.
  Label_Contr.Visible = Edit29.Visible = ritenuta || ContributoConaiAttivo();
  Label_IvaContr.Visible = Edit31.Visible = ritenuta;
  CheckBox5_NcReso.Visible = qoFattm1::TipoIn({1, 2, 5, 6});
  CheckBox_Iva.Visible = qoFattm1::TipoIn({1, 5}) && ParametriSys.IvaPerCassaOk;
  CheckBox_Exp.Visible = qoFattm1::TipoIn({1, 5}) && ParametriSys.EsportazioneDocOk && StatoTestata.DocumentoInModifica;
  CheckBox_Imp.Visible = TipoDocImpegnaMerce();
  // Ticked again at each load for the kinds that commit goods. A user's choice to leave it off
  // therefore does not survive a reload of the window.
  CheckBox_Imp.Checked = CheckBox_Imp.Visible;
  Panel_Cat.Visible = GroupBox_Destinaz.Visible = DocumentoConDestinazione();
  // Payment details are shown only for invoices already marked as collected or paid. Ticking box 3
  // later does not bring them up until the window is loaded again.
  const bool pagamento = qoFattm1::TipoIn({1, 5}) && CheckBox3.Checked;
  for (TControl* c : std::initializer_list<TControl*>{&Label_Pag, &Edit_TpPag, &Edit_ImPag, &Edit_DtPag}) c->Visible = pagamento;
  for (TControl* c : std::initializer_list<TControl*>{&Label_Fase, &Edit32, &Button_Fase, &Label_Fasi}) c->Visible = p.GestisciFasi;
  Button_Anag.Visible = StatoTestata.VisualizzaAnagraficaOk;

  // The order matters: the name includes the reference, so the reference is rebuilt before it, and
  // the enabling pass reads the boxes filled above.
  AggiornaEtichetteStato();
  AggiornaRiferimentoDocumento();
  AggiornaNomeDocumento();
  AggiornaAbilitazione();
  Caricata = true;
  // Restored to the value found on entry: a reload while the window is open keeps on recording
  // changes, one made beforehand stays silent.
  Tracciamento = tracciamento;
}

// ---------------------------------------------------------------------------------------------
// Events

void TFormMfat1::FormShow(TObject*) {
  Panel_Cat.Color = RegolaLuminosita(ColoriFinestre.ColoreGradInizio, -6);
  Panel_Cat.ParentColor = false;
  // A document copied to the other side arrives with a placeholder recipient, so the choice of the
  // real one is offered as soon as the window appears. The window is then reloaded to show what
  // the choice put into the header.
  if (TestataDoc.CodiceDestinatario == qoFattm1::kDestinatarioDaSostituire && ServiziTestata.CambiaDestinatario) {
    ServiziTestata.CambiaDestinatario(true);
    Carica();
  }
  if (CheckBox5_NcReso.Visible)
    CheckBox5_NcReso.Caption = LeggiNomeDocumentoReso();
  else
    CheckBox5_NcReso.Checked = false;
  // The field is closed to typing when its amount is calculated, so the figure is taken afresh
  // from the header at each showing.
  if (!Edit18.Enabled) Edit18.Text = qoFattm1::Importo(TestataDoc.SpeseVarie);
}

// The buttons set CodicePasso before closing, so a value other than 0 is the user's choice and
// must be kept.
void TFormMfat1::FormClose(TObject*, TCloseAction&) {
  // The close box leaves the document as "Annulla" does.
  if (CodicePasso == 0) CodicePasso = -10;
}

// Common handler for the input fields. It counts only while Tracciamento is on, which keeps
// fillings made by the program from looking like edits.
void TFormMfat1::VariatoChange(TObject*) {
  if (Tracciamento) StatoTestata.DocumentoVariato = true;
}

// Number and date form the reference, and the reference is part of the title, hence this order.
void TFormMfat1::Edit2Exit(TObject*) {
  AggiornaRiferimentoDocumento();
  AggiornaNomeDocumento();
}

void TFormMfat1::DateTimePicker1Change(TObject*) {
  int g, m, a;
  qoFattm1::LeggiDataPicker(DateTimePicker1, g, m, a);
  // Holidays show in red as a hint only; the date is accepted all the same.
  DateTimePicker1.Font.Color = GiornoFestivo(g, m, a) ? clRed : clWindowText;
  DateTimePicker1.ParentFont = false;
  if (Tracciamento) StatoTestata.DocumentoVariato = true;
  AggiornaRiferimentoDocumento();
  AggiornaNomeDocumento();
  // Set apart from DocumentoVariato and without looking at Tracciamento. ApriTestataDocumento
  // clears it just before showing the window, so changes made during the filling are not counted.
  StatoTestata.DataDocumentoVariata = true;
}

void TFormMfat1::CheckBox5_NcResoClick(TObject*) {
  if (Caricata) {
    // Unticking brings back the name the header had when it was loaded, so a name typed in the
    // meantime is replaced.
    Edit1.Text = CheckBox5_NcReso.Checked ? LeggiNomeDocumentoReso() : NomeDocumentoSalvato;
    // The items are worded differently for a credit note and must be rebuilt before the title
    // takes its name from them.
    ImpostaTipoDocumento();
    AggiornaNomeDocumento();
    if (Tracciamento) StatoTestata.DocumentoVariato = true;
  }
}

void TFormMfat1::RadioGroup1Click(TObject*) {
  if (!Caricata) return;
  // On a purchase invoice the chosen item also becomes the document's name, unless it is a credit
  // note or the settings define a standard name, which then has precedence.
  if (DocAttivo.TipoDocAttivo == 5 && RadioGroup1.Enabled && !CheckBox5_NcReso.Checked &&
      TestoVuoto(ParametriDocumento.NomeDocumento) && RadioGroup1.ItemIndex >= 0)
    Edit1.Text = RadioGroup1.Items[RadioGroup1.ItemIndex];
  AggiornaNomeDocumento();
  if (Tracciamento) StatoTestata.DocumentoVariato = true;
}

void TFormMfat1::CheckBox_ModClick(TObject*) { AggiornaAbilitazione(); }

void TFormMfat1::CheckBox6Click(TObject*) {
  // The permission is recomputed first because the enabling pass only reads it.
  AggiornaModificabilita();
  AggiornaAbilitazione();
}

void TFormMfat1::NumeroExit(TObject* Sender) {
  // Tidies a number when the field is left. The format is picked by field: amounts for the
  // lump-sum discount, the expenses, the stamps and the payment, whole numbers for the second and
  // third discounts, percentages for the rest. These choices must agree with those of
  // LeggiTestataDaFinestra.
  auto* e = dynamic_cast<TEdit*>(Sender);
  if (!e || e->ReadOnly) return;
  int codice = OpzioniComuni.FormatoPercentuali;
  if (e == &Edit30 || e == &Edit18 || e == &Edit20 || e == &Edit_ImPag) codice = FormatoImporti;
  if (e == &Edit14 || e == &Edit15) codice = 0;
  bool errore = false;
  const double x = LeggiNumero(e->Text, codice, errore);
  // The wrong text stays in the field so that the user can correct it; nothing is replaced by
  // zero.
  if (errore) {
    MostraErrore("dati numerici errati");
    return;
  }
  e->Text = codice == 0 ? std::to_string(static_cast<int>(ArrotondaIntero(x))) : RiformattaNumero(e->Text, codice, false);
}

void TFormMfat1::DomandaExit(TObject* Sender) {
  auto* e = dynamic_cast<TEdit*>(Sender);
  if (!e || e->ReadOnly) return;
  // The limit matches the one Carica gives to the field: 90 characters when the answer is stored
  // in two pieces, 45 otherwise.
  const int massimo = ParametriDocumento.DoppiaLunghezza ? 90 : 45;
  const std::string t = TroncaCampo(TogliSpazi(e->Text), massimo);
  // Written back only if trimming or cutting made a difference, so that just passing through the
  // field does not mark the document as changed.
  if (t != e->Text()) e->Text = t;
}

void TFormMfat1::Edit10Exit(TObject* Sender) {
  // The answer is trimmed and cut first, so the stamp phrase is looked for in the text that will
  // really be stored.
  DomandaExit(Sender);
  AggiornaBolli();
}

void TFormMfat1::Edit32Exit(TObject*) {
  // The header keeps the phase in one byte, hence the limits 0 and 255.
  Edit32.Text = RiformattaCifreLimiti(Edit32.Text, 0, 255);
  AggiornaDescrizioneFase();
}

void TFormMfat1::Edit21Exit(TObject*) {
  // The town lookup runs only while the recipient's data are unlocked; otherwise leaving the field
  // would rewrite read-only data.
  if (!CheckBox_Mod.Checked || !ServiziTestata.ScegliComune) return;
  std::string citta, cap, provincia, regione;
  // Town, postcode, province and region are replaced together, and only if a town was chosen. On
  // false the four fields keep what was typed.
  if (ServiziTestata.ScegliComune(Edit21.Text, citta, cap, provincia, regione)) {
    Edit21.Text = citta;
    Edit6.Text = cap;
    Edit22.Text = provincia;
    Edit23.Text = regione;
  }
}

void TFormMfat1::Edit_PivaExit(TObject*) {
  // An invalid number is reported but stays in the field and does not stop the user from going on.
  // An empty field is accepted.
  if (TestoNonVuoto(Edit_Piva.Text) && !ControllaPartitaIva(Edit_Piva.Text)) MostraErrore("Partita IVA errata: " + MotivoPartitaIvaErrata(Edit_Piva.Text));
}

void TFormMfat1::Edit_CFExit(TObject*) {
  // A firm's tax code may be its VAT number.
  if (TestoNonVuoto(Edit_CF.Text) && !ControllaCodiceFiscale(Edit_CF.Text) && !ControllaPartitaIva(Edit_CF.Text))
    MostraErrore("Codice Fiscale errato");
}

void TFormMfat1::Edit27Exit(TObject*) {
  // Leaving the field counts as a change of the due dates, even if the code is the same as before.
  AggiornaScadenze();
  StatoTestata.ScadenzeVariate = true;
}

void TFormMfat1::SpeedButton_NomeClick(TObject*) { Edit1.Text = CopiaTesto(ParametriDocumento.NomeDocumento, 1, 20); }

void TFormMfat1::ApriTabellaDomanda(int q, TEdit& titolo, TEdit& risposta) {
  // q counts the questions from 1, while the settings hold them from 0. The permission is tested
  // here as well, before the table can replace an answer.
  if (!StatoTestata.DocumentoModificabile || q < 1 || q > NUM_DOMANDE_TESTATA) return;
  const RecDatoTestataDoc& dato = ParametriDocumento.DatiTestataDoc[q - 1];
  RecArchivio* archivio = qoFattm1::ArchivioDestinatario();
  std::string tabella = CreaNomeTabellaDoc(q);
  std::string nome = titolo.Text;
  bool scadenze = false;
  const int campo = dato.CampoDato;
  // A question tied to a field of the recipient's archive uses the table of that field in place of
  // the document's own. The range tests stand before the access to DatiCampi, so a field number of
  // 0 or beyond the archive is not used as an index.
  if (archivio && campo >= 1 && campo <= archivio->Arita && campo <= MaxCampiArchivio &&
      TestoNonVuoto(archivio->DatiCampi[static_cast<size_t>(campo)].NFTAB)) {
    const INF_CAMPI& inf = archivio->DatiCampi[static_cast<size_t>(campo)];
    tabella = inf.NFTAB + ".tab";
    // A caption defined in the settings wins; the archive field's name is used only if there is
    // none.
    if (TestoVuoto(dato.DidascaliaDato)) nome = inf.NomeCampo;
    scadenze = ControllaCampoCodScad(archivio, campo);
  }
  if (TestoVuoto(nome)) nome = "Domanda " + FormattaNumeroZero(q);
  // Starts as the present answer, so if the table leaves it untouched the same text is written
  // back.
  std::string valore = risposta.Text;
  ApriTabella(nome, tabella, risposta.Text, scadenze, true, true, -1, valore);
  risposta.Text = valore;
}

void TFormMfat1::Button_TabClick(TObject* Sender) {
  auto* b = dynamic_cast<TButton*>(Sender);
  if (!b) return;
  TEdit* titoli[3] = {&Edit24, &Edit25, &Edit26};
  TEdit* risposte[3] = {&Edit10, &Edit11, &Edit12};
  // The Tag counts the questions from 1 and the arrays from 0: Tag 2 gives Edit25 and Edit11.
  const int q = static_cast<int>(b->Tag);
  if (q >= 1 && q <= 3) ApriTabellaDomanda(q, *titoli[q - 1], *risposte[q - 1]);
  // Only the first answer can contain the stamp phrase, so only that one calls for a new check.
  if (q == 1) AggiornaBolli();
}

void TFormMfat1::Button_ScadClick(TObject*) {
  std::string valore = Edit27.Text;
  ScegliCodiceScadenze(Edit27.Text, qoFattm1::ArchivioDestinatario(), valore);
  Edit27.Text = valore;
  AggiornaScadenze();
  StatoTestata.ScadenzeVariate = true;
}

void TFormMfat1::Button_FaseClick(TObject*) {
  // Label_Fasi shares this handler and, unlike the button, is not disabled on a locked document,
  // so the permission has to be tested here.
  if (!StatoTestata.DocumentoModificabile) return;
  std::string valore = Edit32.Text;
  ApriTabella("Fasi di lavorazione del documento", CreaNomeTabellaFasi(), Edit32.Text, false, true, true, -1, valore);
  // A value picked from the table goes through the same limits as a typed one.
  Edit32.Text = RiformattaCifreLimiti(valore, 0, 255);
  AggiornaDescrizioneFase();
}

void TFormMfat1::Button_DestinazClick(TObject*) {
  if (!StatoTestata.DocumentoModificabile) return;
  if (!ServiziTestata.ScegliDestinazioneMerce) {
    FunzioneNonDisponibile();
    return;
  }
  // On the sales side each recipient has a table of its own, named from its code and the archive
  // number; other documents share one table.
  const std::string tabella =
      DocumentoVendita()
          ? PulisciNomeFile("Dm_" + std::to_string(TestataDoc.CodiceDestinatario) + "_" + LeggiNumeroArchivioDoc()) + ".tab"
          : std::string("DestMerceUtente.tab");
  std::string scelta;
  if (!ServiziTestata.ScegliDestinazioneMerce(tabella, "Tabella delle Destinazioni Merce di " + Edit3.Text(),
                                              Edit7.Text() + "|" + Edit8.Text() + "|" + Edit9.Text() + "|", scelta))
    return;
  // EstraiCampo takes the fields from the front of the text, so these calls must stay in this
  // order: two names or addresses shifted by one place would not be noticed. The cuts at 45, 35
  // and 35 are the lengths of the header fields.
  Edit7.Text = CopiaTesto(EstraiCampo(scelta), 1, 45);
  Edit8.Text = CopiaTesto(EstraiCampo(scelta), 1, 35);
  Edit9.Text = CopiaTesto(EstraiCampo(scelta), 1, 35);
  if (ParametriSys.EsportazioneConadOk) {
    // The fourth field of the choice, read after the other three. It has no control in this window
    // and is handed on through StatoTestata, once for the header and once for the detail.
    const std::string nota = EstraiCampo(scelta);
    StatoTestata.DestinazioneNota = nota;
    StatoTestata.DestinazioneNotaDettaglio = nota;
  }
}

void TFormMfat1::Button_CambioClick(TObject*) {
  if (!ServiziTestata.CambiaDestinatario) {
    FunzioneNonDisponibile();
    return;
  }
  // FormShow passes true for the placeholder recipient, this button passes false. The service
  // works on the header, so the controls are refilled from it afterwards.
  ServiziTestata.CambiaDestinatario(false);
  Carica();
}

void TFormMfat1::Button_AzzeraClick(TObject*) {
  // Empties the controls only, the goods destination included. The recipient's code in TestataDoc
  // does not change, and the header keeps the old texts until the window is read.
  for (TEdit* e : EditDestinatario()) e->Text = "";
  for (TEdit* e : {&Edit7, &Edit8, &Edit9}) e->Text = "";
}

void TFormMfat1::Button_AnagClick(TObject*) {
  if (!ServiziTestata.ApriAnagraficaDestinatario) {
    FunzioneNonDisponibile();
    return;
  }
  ServiziTestata.ApriAnagraficaDestinatario(TestataDoc.CodiceDestinatario);
}

void TFormMfat1::EtichettaCostoDblClick(TObject* Sender) {
  auto* l = dynamic_cast<TLabel*>(Sender);
  if (!l) return;
  // The present caption is both the proposal and the starting value of the result, which is what
  // makes an unchanged text recognisable below.
  std::string testo = l->Caption;
  ChiediStringa("Definizione Nome Campo", "Nome da dare al campo", l->Caption, false, testo);
  // A cancelled dialog gives the caption back unchanged; one confirmed empty gives "[...]", which
  // brings back the standard caption.
  if (testo != l->Caption) {
    // The standard name is found by the label's position: for Label_Bolli, index 2, it is "Bolli".
    if (testo == "[...]" || TestoVuoto(testo))
      for (int i = 0; i < 5; ++i)
        if (EtichetteCosti(i) == l) testo = qoFattm1::EtichetteCostiPredefinite[i];
    l->Caption = testo;
    l->Changed();
    // Only a note that something was renamed. ApriTestataDocumento saves the names after the
    // window closes, whichever button closed it.
    EtichetteVariate = true;
  }
}

void TFormMfat1::TitoloCategoriaClick(TObject* Sender) {
  auto* l = dynamic_cast<TLabel*>(Sender);
  if (!l || !Panel_Cat.Enabled) return;
  if (ApriCategorie) ApriCategorie(static_cast<int>(l->Tag));
  // The version is made invalid so that the lists are rebuilt even if the categories window did
  // not raise its own version number.
  VersioneCategorieCombo = -1;
  RiempiCategorie();
}

void TFormMfat1::ComboCategoriaSelect(TObject* Sender) {
  auto* c = dynamic_cast<TComboBox*>(Sender);
  if (!c) return;
  // Whatever was typed or picked is reduced to its number and written again as number and name.
  // LeggiTestataDaFinestra later gets the number out of the same text by the same conversion.
  const int n = ConvertiNumeroCategoria(TogliSpazi(c->Text));
  c->Text = FormattaCategoriaNumeroNome(static_cast<int>(c->Tag), n, 0);
}

namespace qoFattm1 {
namespace {
// Guards the status boxes against their own assignments.
bool AggiornandoStato = false;
}  // namespace
}  // namespace qoFattm1

// The print marks (box 1) and the postings (box 2) edited in the postings window; a delivery note's
// postings are only on or off, without a window.
void TFormMfat1::CambiaStatoDocumento(TCheckBox& casella, uint8_t& stato, bool aggiornamenti) {
  // Assigning Checked below can call the click handler again; the guard stops that second round.
  // Fillings by Carica are stopped by Tracciamento, and a click on a locked box or its label by
  // Enabled.
  if (qoFattm1::AggiornandoStato || !Tracciamento || !casella.Enabled) return;
  qoFattm1::AggiornandoStato = true;
  // The window edits a copy, and the mark changes only if it is confirmed.
  uint8_t valore = stato;
  if (ServiziTestata.ModificaStatoDocumento && !(aggiornamenti && qoFattm1::TipoIn({2, 6}))) {
    if (ServiziTestata.ModificaStatoDocumento(valore, aggiornamenti)) stato = valore;
  } else {
    // A plain switch that loses detail: a mark of 3 becomes 0, and 0 becomes 1.
    stato = valore ? 0 : 1;
  }
  // The click has already flipped the box, so it is set again from the mark. After a cancelled
  // window it thus goes back to what it showed before. This must happen while the guard is still
  // up.
  casella.Checked = stato != 0;
  qoFattm1::AggiornandoStato = false;
  StatoTestata.DocumentoVariato = true;
  AggiornaEtichetteStato();
  // The posting box can lock or unlock the whole document, so the permission is recomputed before
  // the controls are enabled by it.
  AggiornaModificabilita();
  AggiornaAbilitazione();
}

void TFormMfat1::CheckBox1Click(TObject*) { CambiaStatoDocumento(CheckBox1, StatoTestata.StatoStampaDoc, false); }

void TFormMfat1::CheckBox2Click(TObject*) {
  CambiaStatoDocumento(CheckBox2, StatoTestata.StatoAggiornamentiDoc, true);
}

void TFormMfat1::Label_c3Click(TObject*) {
  // The label stands in for the box and must flip it itself; the click does not reach the box
  // behind it.
  if (!CheckBox3.Enabled) return;
  CheckBox3.Checked = !CheckBox3.Checked;
  AggiornaEtichetteStato();
}

void TFormMfat1::BitBtn_Testata2Click(TObject*) {
  // The exits differ by their step: 1 for the second header page, 2 for the detail, 10 for saving
  // and -10 for leaving. The reference is rebuilt first so that the code running after the window
  // has the current number and date.
  AggiornaRiferimentoDocumento();
  CodicePasso = 1;
  ModalResult = mrOk;
}
void TFormMfat1::BitBtn_DettaglioClick(TObject*) {
  AggiornaRiferimentoDocumento();
  CodicePasso = 2;
  ModalResult = mrOk;
}
void TFormMfat1::BitBtn_SalvaClick(TObject*) {
  AggiornaRiferimentoDocumento();
  CodicePasso = 10;
  ModalResult = mrOk;
}
void TFormMfat1::BitBtn_AnnullaClick(TObject*) {
  CodicePasso = -10;
  ModalResult = mrCancel;
}

void TFormMfat1::BitBtn_ControllaClick(TObject*) {
  MostraAttesa("Controllo i documenti precedentemente inseriti");
  int g, m, a;
  qoFattm1::LeggiDataPicker(DateTimePicker1, g, m, a);
  // Number and date are those in the window, so the check works before anything is saved.
  // Recipient and own progressive number come from the header and the active document. A result of
  // 0 or less means nothing was found; otherwise it is the progressive number of the match.
  const int32_t trovato =
      CercaDocumentoDoppio(TestataDoc.CodiceDestinatario, DocAttivo.NumDocAttivo, g, Edit2.Text, m, a);
  ChiudiAttesa();
  if (trovato <= 0)
    MostraMessaggio("Documento non duplicato");
  else
    MostraErrore("Documento già inserito con il N. progressivo " + std::to_string(trovato));
}

void TFormMfat1::BitBtn_HelpClick(TObject*) {
  static const char* const pagine[7] = {"vendite\\test1_fatture.html", "vendite\\test1_ddt.html",
                                        "vendite\\test1_ordini.html",  "vendite\\test1_preventivi.html",
                                        "acquisti\\test1_fat_ac.html", "acquisti\\test1_ddt_ac.html",
                                        "acquisti\\test1_ord_forn.html"};
  ApriGuida(qoFattm1::PaginaGuida(pagine));
}

// ---------------------------------------------------------------------------------------------
// Routines

TFormMfat1& FinestraTestata() {
  // Routines that go through here create the window if it does not exist. Code that must not
  // create it, such as the reset below, tests the pointer instead.
  if (!qoFattm1::FormMfat1) qoFattm1::FormMfat1 = std::make_unique<TFormMfat1>();
  return *qoFattm1::FormMfat1;
}
void CreaFinestraTestata() { FinestraTestata(); }
void LiberaFinestraTestata() { qoFattm1::FormMfat1.reset(); }

void AggiornaRiferimentoDocumento() {
  TFormMfat1& f = FinestraTestata();
  // Built from the controls and not from the header, so it follows number and date as typed. The
  // title and the exits of the window rely on this text.
  StatoTestata.RiferimentoDocumento =
      f.Edit2.Text() + FormattaSuffissoBollettario() + " del " + qoFattm1::TestoData(f.DateTimePicker1);
}

void AggiornaModificabilita() {
  TFormMfat1& f = FinestraTestata();
  bool mod = true;
  // Setting 0 leaves documents open; 2 locks a document being modified until "Modifica" is ticked,
  // while a new one stays open. With other values a ticked second box locks it, and on delivery
  // notes so does the third. For kind 2 with only box 3 ticked the document is locked; for kind 1
  // with the same ticks it is open.
  switch (ParametriDocumento.ModificaDocumenti) {
    case 0: mod = true; break;
    case 2: mod = !StatoTestata.DocumentoInModifica || f.CheckBox6.Checked; break;
    default:
      mod = (!f.CheckBox2.Checked && !(qoFattm1::TipoIn({2, 6}) && f.CheckBox3.Checked)) || f.CheckBox6.Checked;
      break;
  }
  // A user with viewing rights only is refused here whatever the setting and even with "Modifica"
  // ticked.
  StatoTestata.DocumentoModificabile = mod && !StatoTestata.SoloConsultazione;
}

void MostraTestataDocumento() {
  TFormMfat1& f = FinestraTestata();
  AggiornaModificabilita();
  f.Carica();
}

void MostraTitoliDomande() {
  TFormMfat1& f = FinestraTestata();
  // Refreshes only the three titles, leaving alone the answers being typed. Tracking is suspended
  // so that this does not count as an edit, then put back as it was.
  const bool t = f.Tracciamento;
  f.Tracciamento = false;
  f.Edit24.Text = TestataDoc.Domande[0];
  f.Edit25.Text = TestataDoc.Domande[1];
  f.Edit26.Text = TestataDoc.Domande[2];
  f.Tracciamento = t;
}

void TogliModificaTestata() {
  TFormMfat1& f = FinestraTestata();
  f.CheckBox6.Checked = false;
}

bool AggiornaImpegnatoTestata() {
  TFormMfat1& f = FinestraTestata();
  // A hidden box counts as "no", whatever tick it may still carry from another document.
  return f.CheckBox_Imp.Visible && f.CheckBox_Imp.Checked;
}

void ApriTestataDocumento(int32_t& passo, bool mostraTestata2) {
  TFormMfat1& f = FinestraTestata();
  // Runs the window and adds its exit to passo instead of replacing it: from step 3, "Testata 2"
  // gives 4, "Dettaglio" 5 and "Annulla" -7. The controls must have been filled by
  // MostraTestataDocumento, as only names, captions and visibility are prepared here.
  f.CodicePasso = 0;
  AggiornaRiferimentoDocumento();
  f.AggiornaNomeDocumento();
  f.BitBtn_Testata2.Visible = mostraTestata2;
  // The settings are read before the captions are built from them, and the captions before the
  // joined text is kept for comparison.
  CaricaParametriMulti();
  f.LeggiEtichetteCosti();
  const std::string prima = f.UnisciEtichetteCosti();
  f.EtichetteVariate = false;
  f.Button_Anag.Visible = StatoTestata.VisualizzaAnagraficaOk;
  // Changes are recorded only while the window is open. Turning this on earlier would count the
  // preparation above as the user's edits.
  f.Tracciamento = true;
  StatoTestata.DataDocumentoVariata = false;
  f.ShowModal();
  if (f.CodicePasso == 0) f.CodicePasso = -10;
  const std::string dopo = f.UnisciEtichetteCosti();
  // Both tests are needed: a name changed and then changed back leaves the flag set but the text
  // equal, and the settings file is not written for that.
  if (f.EtichetteVariate && dopo != prima) {
    // Read again before writing, so that settings saved while the window was open are not
    // overwritten with older values; only the names of this side are replaced.
    CaricaParametriMulti();
    (DocumentoVendita() ? ParametriMulti.NomiSpeseVendite : ParametriMulti.NomiSpeseAcquisti) = dopo;
    SalvaParametriMulti();
  }
  f.Tracciamento = false;
  AggiornaModificabilita();
  if (f.CodicePasso != 0) passo += f.CodicePasso;
}

bool LeggiTestataDaFinestra(bool tutti, bool avvisaAnno) {
  TFormMfat1& f = FinestraTestata();
  RecTestataDoc& t = TestataDoc;
  const RecParametriDocumento& p = ParametriDocumento;
  // Cleaning comes before cutting, so the length counts the characters that are really kept. The
  // lengths are those of the header fields.
  auto pulito = [](const std::string& s, int n) { return CopiaTesto(PulisciTesto(s), 1, n); };
  // Without tutti, the names, addresses, questions, answers and categories of the header stay as
  // they are, while payment, date, marks, discounts and expenses are still read. The function
  // returns false if the date had to be moved into the working year.
  if (tutti) {
    t.Progressivo = DocAttivo.NumDocAttivo;
    t.NomeDocumento = pulito(f.Edit1.Text, 20);
    t.NumeroDocTesto = pulito(f.Edit2.Text, 10);
    double numero = 0;
    // At most nine characters are converted, and nine digits fit in 32 bits. A text that is not a
    // number gives 1; the number as typed is kept in NumeroDocTesto.
    t.NumeroDoc = ConvertiTestoNumero(TogliSpazi(CopiaTesto(f.Edit2.Text, 1, 9)), numero, 0)
                      ? static_cast<int32_t>(ArrotondaIntero(numero))
                      : 1;
    t.NomeDestinatario = pulito(f.Edit3.Text, 45);
    t.NomeDestinatario2 = pulito(f.Edit4.Text, 45);
    t.Indirizzo = pulito(f.Edit5.Text, 35);
    t.Cap = pulito(f.Edit6.Text, 5);
    t.PartitaIva = pulito(f.Edit_Piva.Text, 11);
    t.CodiceFiscale = pulito(f.Edit_CF.Text, 16);
    t.NomeDestinazione = pulito(f.Edit7.Text, 45);
    t.IndirizzoDestinazione = pulito(f.Edit8.Text, 35);
    t.CittaDestinazione = pulito(f.Edit9.Text, 35);
    t.Domande[0] = pulito(f.Edit24.Text, 20);
    t.Domande[1] = pulito(f.Edit25.Text, 20);
    t.Domande[2] = pulito(f.Edit26.Text, 20);
    // The same pairing as in Carica; the two must change together or the halves of an answer would
    // be joined wrongly.
    const int doppia[3] = {32, 31, 30};
    TEdit* risposte[3] = {&f.Edit10, &f.Edit11, &f.Edit12};
    for (int i = 0; i < 3; ++i) {
      const std::string r = PulisciTesto(risposte[i]->Text);
      t.Risposte[i] = CopiaTesto(r, 1, 45);
      // Characters 46 to 90 go to the continuation: of 60 characters, 45 stay in the answer and 15
      // go here. With single length the continuation is not touched.
      if (p.DoppiaLunghezza) t.Risposte[doppia[i]] = CopiaTesto(r, 46, 45);
    }
    t.Citta = pulito(f.Edit21.Text, 35);
    t.Provincia = pulito(f.Edit22.Text, 2);
    // The field may show "LOMBARDIA", but the header keeps "LOMBA"; RegioneMostrata completes it
    // again when the window is filled.
    t.Regione = pulito(f.Edit23.Text, 5);
    t.EsportatoContabilita = f.CheckBox_Exp.Checked ? 1 : 0;
    t.NuovoCliente = f.CheckBox4.Checked ? 1 : 0;
    TComboBox* combo[3] = {&f.ComboBox1, &f.ComboBox2, &f.ComboBox3};
    int32_t* cat[3] = {&t.CategoriaA, &t.CategoriaB, &t.CategoriaC};
    for (int k = 0; k < 3; ++k) *cat[k] = ConvertiNumeroCategoria(TogliSpazi(combo[k]->Text));
  }

  // Payment and date
  bool errore = false;
  t.TestoPagamento = pulito(f.Edit_TpPag.Text, 45);
  // The error flag is shared by the numeric readings from here on and reported once at the end. A
  // wrong number does not stop the others from being read.
  t.ImportoPagamento = LeggiNumero(f.Edit_ImPag.Text, FormatoImporti, errore);
  int16_t gp = 0, mp = 0, ap = 0;
  // An empty or unreadable date sets day, month and year to zero together, so the header does not
  // hold half a date.
  if (TestoNonVuoto(f.Edit_DtPag.Text) && LeggiData(f.Edit_DtPag.Text, gp, mp, ap)) {
    t.GiornoPag = static_cast<uint16_t>(gp);
    t.MesePag = static_cast<uint16_t>(mp);
    t.AnnoPag = static_cast<uint16_t>(ap);
  } else {
    t.GiornoPag = t.MesePag = t.AnnoPag = 0;
  }
  int g, m, a;
  qoFattm1::LeggiDataPicker(f.DateTimePicker1, g, m, a);
  bool dataInAnno = true;
  // A document must carry a date in the working year; the check is skipped if no working year is
  // set. avvisaAnno decides only about the message, as the date is corrected either way.
  if (a != DocAttivo.AnnoLavoro && DocAttivo.AnnoLavoro > 0 && a > 0) {
    if (avvisaAnno)
      MostraAttenzione("Attenzione! Anno diverso (Anno contabile " + std::to_string(DocAttivo.AnnoLavoro) +
                       " data doc. " + FormattaData(g, m, a) + ") la data del documento viene modificata.");
    a = DocAttivo.AnnoLavoro;
    // In working year 2023 a date of 29/02/2024 would become a day that does not exist, so it
    // becomes 28/02/2023.
    if (m == 2 && g == 29 && !AnnoBisestile(a)) g = 28;
    // The picker is corrected too, and then the reference and the title in that order, so that
    // window, texts and header agree on the date.
    qoFattm1::ImpostaData(f.DateTimePicker1, g, m, a);
    AggiornaRiferimentoDocumento();
    f.AggiornaNomeDocumento();
    dataInAnno = false;
  }
  t.GiornoDoc = static_cast<uint16_t>(g);
  t.MeseDoc = static_cast<uint16_t>(m);
  t.AnnoDoc = static_cast<uint16_t>(a);

  // If the field is hidden its text was not offered to the user, so the header's code is kept.
  if (f.Edit27.Visible) t.CodiceScadenze = LeggiInteroOZero(f.Edit27.Text);
  t.Aggiornamenti = StatoTestata.StatoAggiornamentiDoc;
  t.SegniUscita = StatoTestata.StatoStampaDoc;
  t.Incassato = f.CheckBox3.Checked ? 1 : 0;
  // A tick left on a hidden box does not count, because the kind then has no credit note.
  t.NotaCredito = f.CheckBox5_NcReso.Visible && f.CheckBox5_NcReso.Checked ? 1 : 0;
  // Values from 2 up are more than a box can tell and are preserved.
  if (f.CheckBox_Iva.Visible && t.IvaPerCassa < 2) t.IvaPerCassa = f.CheckBox_Iva.Checked ? 1 : 0;
  // The reverse of ImpostaTipoDocumento: with four items the index is the sub-type, with two the
  // result is 10 or 11. If nothing is selected or the group is hidden, the sub-type stays as it
  // was.
  if (f.RadioGroup1.Visible && f.RadioGroup1.ItemIndex >= 0)
    t.SottoTipo = static_cast<uint8_t>(qoFattm1::QuattroVoci(f.RadioGroup1) ? f.RadioGroup1.ItemIndex
                                                                            : f.RadioGroup1.ItemIndex + 10);

  t.ScontoForfettario = LeggiNumero(f.Edit30.Text, FormatoImporti, errore);
  t.Sconto1 = LeggiNumero(f.Edit13.Text, OpzioniComuni.FormatoPercentuali, errore);
  t.Sconto2 = static_cast<int32_t>(ArrotondaIntero(LeggiNumero(f.Edit14.Text, 0, errore)));
  t.Sconto3 = static_cast<int32_t>(ArrotondaIntero(LeggiNumero(f.Edit15.Text, 0, errore)));
  t.SpeseTrasporto = LeggiNumero(f.Edit16.Text, OpzioniComuni.FormatoPercentuali, errore);
  t.IvaTrasporto = LeggiNumero(f.Edit17.Text, OpzioniComuni.FormatoPercentuali, errore);
  t.SpeseVarie = LeggiNumero(f.Edit18.Text, FormatoImporti, errore);
  t.IvaSpeseVarie = LeggiNumero(f.Edit19.Text, OpzioniComuni.FormatoPercentuali, errore);
  t.SpeseBolli = LeggiNumero(f.Edit20.Text, FormatoImporti, errore);
  t.PercRitenuta = static_cast<float>(LeggiNumero(f.Edit28.Text, OpzioniComuni.FormatoPercentuali, errore));
  t.PercContributo = static_cast<float>(LeggiNumero(f.Edit29.Text, OpzioniComuni.FormatoPercentuali, errore));
  t.IvaContributo = static_cast<float>(LeggiNumero(f.Edit31.Text, OpzioniComuni.FormatoPercentuali, errore));
  const double fase = LeggiNumero(f.Edit32.Text, 0, errore);
  // Limited before the conversion, because a value outside one byte would not survive it: 300 is
  // stored as 255 and -1 as 0.
  t.FaseLavorazione = static_cast<uint8_t>(fase < 0 ? 0 : fase > 255 ? 255 : ArrotondaIntero(fase));
  SegnalaDatiErrati(errore, "nella testata doc");
  return dataInAnno;
}

void AvvisaDomandeVuote() {
  // Works on the header and not on the controls, so the window must have been read first. A
  // question counts only if its setting asks for the warning, it has a title and the answer is
  // empty. Nothing is corrected or blocked.
  std::string elenco;
  int n = 0;
  for (int q = 0; q < NUM_DOMANDE_TESTATA; ++q)
    if (ParametriDocumento.DatiTestataDoc[q].AvvisaDatoVuoto && TestoNonVuoto(TestataDoc.Domande[q]) &&
        TestoVuoto(TestataDoc.Risposte[q])) {
      elenco += "\"" + TestataDoc.Domande[q] + "\" ";
      ++n;
    }
  // The names are gathered first so that the user gets one message, in the singular or the plural,
  // instead of one per question.
  if (n == 1) MostraAttenzione("Il campo " + elenco + " non è definito");
  if (n > 1) MostraAttenzione("I campi " + elenco + " non sono definiti");
}

void AzzeraStatoTestataFinestra() {
  // Brings the shared state back to its initial values. The service slots are emptied too and must
  // be filled again before the buttons that use them can work. An existing window is kept, with
  // tracking off and its category lists due for a refill.
  StatoTestata = RecStatoTestata{};
  ServiziTestata = RecServiziTestata{};
  if (qoFattm1::FormMfat1) {
    qoFattm1::FormMfat1->Tracciamento = false;
    qoFattm1::FormMfat1->VersioneCategorieCombo = -1;
  }
}

void AzzeraStatoTestateDocumento() {
  AzzeraStatoTestataFinestra();
  AzzeraStatoFtDesc();
}
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraStatoTestateDocumento);
