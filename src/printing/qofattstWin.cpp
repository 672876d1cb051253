// The window "Stampa documento": opening on a kind or one document, the choices, the buttons.
#include <algorithm>
#include <array>

#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoPnotServizi.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglPnot.h"
#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qoMessagg.h"
#include "common/qolibNum.h"
#include "common/qoScNfil.h"
#include "common/qoUtilGr.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "documents/qoFtCanc.h"
#include "documents/qoSysFat.h"
#include "documents/qoSysFatStampa.h"
#include "masterdata/qoinseriOp.h"
#include "printing/qoAntpSt.h"
#include "archive/qoServLett.h"
#include "printing/qofattst.h"
#include "printing/qofattstForm.h"
#include "printing/qofattstUscite.h"
#include "printing/qoFilconad.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"
#include "printing/qomodpdp.h"
#include "printing/qomodpdpDis.h"
#include "printing/qomodpdpStampa.h"

namespace qofattstWin {
namespace {

// Set by StampaDocumentoNumeroFinestra for as long as its form object exists and null at other
// times. AggiornaDatiDocumento, CreaXmlDocumenti and CreaCopiaPdf reach the controls through it,
// so each tests it before use.
TFormFattSt* Finestra = nullptr;

// Indexed directly by the document type, 1 to 7; the blank slot 0 keeps type and index equal.
// BitBtn5Click checks the range before it indexes, so a new type needs both a page here and a
// wider check there.
const char* PagineGuida[8] = {"",
                              "vendite\\stampa_fatture.html",
                              "vendite\\stampa_ddt.html",
                              "vendite\\stampa_ordine.html",
                              "vendite\\stampa_preventivi.html",
                              "acquisti\\stampa_fat_ac.html",
                              "acquisti\\stampa_ddt_ac.html",
                              "acquisti\\stampa_ordine_forn.html"};

// Types 1 to 4 are sales. Any other type counts as a purchase, which decides the "Cliente" or
// "Fornitore" caption and the archive where Button_clClick looks for the recipient.
bool Vendita() { return DocAttivo.TipoDocAttivo >= 1 && DocAttivo.TipoDocAttivo <= 4; }

// The account number of a list item or a kept row: its first three characters, trimmed.
std::string NumeroVoce(const std::string& voce) { return TogliSpazi(voce.substr(0, std::min<size_t>(3, voce.size()))); }

using F = TFormFattSt;

constexpr const char* kModuli[6] = {"Modulo 1", "Modulo 2", "Modulo 3", "Modulo 4", "Modulo 5", "Modulo 6"};
constexpr const char* kRighe[3] = {"Imponibile", "Imposta", "Totale"};

// Row I of "Modulo": its choice and the layout's name.
template <size_t I>
constexpr auto Modulo() {
  // Rows are 30 apart: row 0 at 12, row 5 at 12 + 30 * 5 = 162. The last row ends at 182, just
  // above the tick that kModulo puts at 200, so a seventh row would run into it.
  constexpr int top = 12 + 30 * static_cast<int>(I);
  // The button, the name and the description share ModuloClick, which finds the row from the
  // sender. A click on the name or the description therefore chooses the module too.
  return std::array<RigaFinestra<F>, 3>{
      Ctrl<Elemento<&F::RadioButton_, I>{}>(kModuli[I], 12, top, 80, 20).template Clic<&F::ModuloClick>(),
      Ctrl<Elemento<&F::Edit_, I>{}>(nullptr, 96, top - 2, 200, 22).template Clic<&F::ModuloClick>(),
      Ctrl<Elemento<&F::Label_, I>{}>("", 304, top + 1, 290, 18)
          .Con([](TLabel& l) { l.AutoSize = false; })
          .template Clic<&F::ModuloClick>(),
  };
}
// Posting row I of "Prima Nota": its tick, code and account.
template <size_t I>
constexpr auto RigaPrimaNota() {
  // Rows are 32 apart: 12, 44 and 76. The last one ends at 98, above the "Consenti Modifica" tick
  // that kPrimaNota puts at 120.
  constexpr int top = 12 + 32 * static_cast<int>(I);
  return std::array<RigaFinestra<F>, 5>{
      Ctrl<Elemento<&F::CheckBoxR, I>{}>(kRighe[I], 12, top + 2, 100, 20).template Clic<&F::RigheClick>(),
      Ctrl<Elemento<&F::EditR, I>{}>(nullptr, 116, top, 70, 22)
          .template Al<&TEdit::OnDblClick, &F::CodiceRigaDblClick>()
          .template Al<&TWinControl::OnExit, &F::CodiceRigaExit>(),
      Ctrl<Elemento<&F::ComboBoxR, I>{}>(nullptr, 192, top, 240, 22).template Al<&TComboBox::OnChange, &F::RigheClick>(),
      Ctrl<Elemento<&F::ButtonR, I>{}>("...", 436, top, 24, 22)
          .Suggerisce("Scegli il codice tra quelli del conto")
          .template Clic<&F::ButtonRClick>(),
      Ctrl<Elemento<&F::LabelR, I>{}>("", 466, top + 2, 240, 18).Con([](TLabel& l) { l.AutoSize = false; }),
  };
}
// The bottom bar: its buttons' top and places.
constexpr int kAlto = 8;
// Places along the bar, used by index. Place 0 is shared by "Stampa", "Fattura PA", "Esporta" and
// "Filconad", and place 2 by "-> PDF" and "Apri", so only one button of each group can be shown at
// a time.
constexpr const int* kPosto = F::kPostiBarra;
// A button of the bottom bar.
template <auto M, auto H>
constexpr auto Barra(const char* caption, int left) {
  return Ctrl<M>(caption, left, kAlto, kLarghezzaBottone, kAltezzaBottone)
      .template Su<&F::Panel1>()
      .template Clic<H>();
}

constexpr DatiFinestra kFinestra{.Caption = "Stampa documento", .Larghezza = 730, .Altezza = 420,
                                 .Bordo = bsDialog, .Icone = biSystemMenu, .Posizione = poMainFormCenter};

// A long name or caption is cut at its place instead of running under the next control.
constexpr auto kTaglia = [](TLabel& l) { l.AutoSize = false; };

// The count is part of the type: adding a control here without raising 31 does not compile. The
// same holds for kModulo, kPrimaNota and kBarra, while kUscite counts its own rows.
constexpr std::array<RigaFinestra<F>, 31> kDocumento{
    Ctrl<&F::PageControl1>(nullptr, 4, 4, 722, 360),
    Ctrl<&F::TabDocumento>("Documento"),
    Ctrl<&F::TabModulo>("Modulo").Al<&TTabSheet::OnShow, &F::TabModuloShow>(),
    Ctrl<&F::TabPrimaNota>("Prima Nota"),
    // The left column ends before the series group at 366: the recipient and "Già SCARICATO"
    // share a line, the range's four controls share another.
    Ctrl<&F::Label4>(nullptr, 12, 8, 346, 24).Con(kTaglia).Con([](TLabel& l) {
      l.Font.Size = 14;
      // TColor holds blue, green and red from the high byte down, so this value is red.
      l.Font.Color = 0x0000FF;
    }),
    Ctrl<&F::Label17>(nullptr, 12, 34, 240, 18).Con(kTaglia),
    Ctrl<&F::Label_Agg>("Già SCARICATO", 256, 34, 102, 18).Con(kTaglia).Con([](TLabel& l) { l.Font.Color = 0x0000FF; }),
    Ctrl<&F::RadioButton3>("un solo documento", 12, 62, 140, 20).Clic<&F::SceltaClick>(),
    Ctrl<&F::SpinEdit4>(nullptr, 156, 60, 86, 22).Al<&TSpinEdit::OnChange, &F::NumeroChange>(),
    Ctrl<&F::LabelAnno>("Anno", 248, 62, 36, 18),
    Ctrl<&F::SpinEdit5>(nullptr, 288, 60, 70, 22).Al<&TSpinEdit::OnChange, &F::NumeroChange>(),
    Ctrl<&F::RadioButton4>("più documenti", 12, 90, 106, 20).Clic<&F::SceltaClick>(),
    Ctrl<&F::LabelDa>("da numero", 120, 92, 54, 18),
    Ctrl<&F::SpinEdit1>(nullptr, 176, 90, 72, 22),
    Ctrl<&F::LabelA>("a numero", 252, 92, 46, 18),
    Ctrl<&F::SpinEdit2>(nullptr, 298, 90, 60, 22),
    // One column: the series names are long ("Note di Credito", "con Rit. d'Acconto").
    Ctrl<&F::RadioGroup1>(" Bollettario ", 366, 4, 176, 140).Clic<&F::BollettarioClick>(),
    Ctrl<&F::GroupAgg>("Aggiornare:", 12, 120, 260, 140),
    Ctrl<&F::CheckBox1_Mag>("Magazzino", 10, 18, 200, 20).Clic<&F::TickClick>(),
    Ctrl<&F::CheckBox2_Eco>("Estratto Conto Cliente", 10, 40, 200, 20).Clic<&F::TickClick>(),
    Ctrl<&F::CheckBox4_Sca>("Scadenzario Clienti", 10, 62, 200, 20).Clic<&F::TickClick>(),
    Ctrl<&F::CheckBox5_Pno>("Prima Nota Contabile", 10, 84, 200, 20).Clic<&F::TickClick>(),
    Ctrl<&F::Button4>("±", 214, 18, 36, 22).Clic<&F::Button4Click>(),
    Ctrl<&F::CheckBox13>("Consenti Modifica", 10, 110, 160, 20).Clic<&F::TickClick>(),
    Ctrl<&F::BitBtn6>("Effettua solo aggiornamento", 284, 152, 200, 26).Clic<&F::BitBtn6Click>(),
    Ctrl<&F::Button_SoloMag>("Magazzino", 284, 184, 100, 26)
        .Suggerisce("Scarica solo il Magazzino")
        .Clic<&F::Button_SoloMagClick>(),
    Ctrl<&F::CheckBox10>("Non stampare peso", 12, 270, 160, 20),
    Ctrl<&F::CheckBox14>("Crea anche il PDF", 12, 292, 160, 20),
    Ctrl<&F::CheckBox_St6>("St. anche Modulo 6", 180, 292, 300, 20),
    Ctrl<&F::LabelCopie>("N° di copie", 284, 226, 80, 18),
    Ctrl<&F::SpinEdit3>(nullptr, 368, 224, 60, 22).Con([](TSpinEdit& s) {
      // LeggiScelte applies the same lower limit when it reads the value, so a run has at least
      // one copy.
      s.MinValue = 1;
      s.MaxValue = 99;
    }),
};
constexpr std::array<RigaFinestra<F>, 5> kModulo{
    Ctrl<&F::Button1>("Sfoglia ...", 604, 10, 100, 24).Clic<&F::Button1Click>(),
    Ctrl<&F::BitBtn3>("Modifica", 604, 40, 100, 24).Clic<&F::BitBtn3Click>(),
    Ctrl<&F::Button_def>("Default", 604, 70, 100, 24).Clic<&F::Button_defClick>(),
    Ctrl<&F::CheckBox11>("Utilizza anteprima in Sfoglia...", 12, 200, 300, 20).Con([](TCheckBox& c) {
      c.Checked = true;
    }),
    Ctrl<&F::CheckBox7>("Stampare dimensioni dati (utile solo nella fase di creazione del modulo)", 12, 224, 520, 20),
};
constexpr std::array<RigaFinestra<F>, 7> kPrimaNota{
    Ctrl<&F::CheckBox12>("Consenti Modifica", 12, 120, 160, 20).Clic<&F::CheckBox12Click>(),
    Ctrl<&F::ButtonLeggi>("Leggi da Default", 12, 150, 120, 24).Clic<&F::ButtonLeggiClick>(),
    Ctrl<&F::ButtonSalva>("Salva in default", 140, 150, 120, 24).Clic<&F::ButtonSalvaClick>(),
    Ctrl<&F::ButtonIniz>("Inizializza", 268, 150, 100, 24).Clic<&F::ButtonInizClick>(),
    Ctrl<&F::ButtonAzzera>("Azzera", 376, 150, 80, 24).Clic<&F::ButtonAzzeraClick>(),
    Ctrl<&F::LabelAiuto1>("Le eventuali variazioni apportate sono attive e vengono utilizzate finché non si esce da",
                          12, 186, 530, 18),
    Ctrl<&F::LabelAiuto2>("questa finestra; per renderle definitive bisogna salvarli con il tasto \"Salva in default\"",
                          12, 204, 530, 18),
};
// "Chiudi" keeps the frame's handler (Esc clicks it).
constexpr std::array<RigaFinestra<F>, 7> kBarra{
    Barra<&F::BitBtn1, &F::BitBtn1Click>("Stampa", kPosto[0]),
    Barra<&F::BitBtn8, &F::BitBtn8Click>("Anteprima", kPosto[1]),
    Barra<&F::BitBtn_Pdf, &F::BitBtn_PdfClick>("-> PDF", kPosto[2]),
    Barra<&F::Button_cl, &F::Button_clClick>("Cliente", kPosto[3]),
    Barra<&F::BitBtn5, &F::BitBtn5Click>("?", kPosto[6]),
    Ctrl<&F::BitBtn2>("Chiudi", kPosto[7], kAlto, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1>(),
    Barra<&F::Button_Elct, &F::Button_ElctClick>("Fattura PA", kPosto[0]).Condivide<&F::BitBtn1>().Nascosta(),
};
// The other outputs: "Esporta", "Apri", "Email" and Filconad in the bar, the tabs "Anticipo
// Fatture" and "Filconad" (their behaviour is in qofattstUscite.cpp).
constexpr int kW = kLarghezzaBottone, kH = kAltezzaBottone;
// Several buttons here take a place already used in kBarra and start hidden. Showing one means
// hiding its partner, as with "Apri" and "-> PDF"; "Salva parametri" and "Visualizza Filconad"
// share a place on their tab in the same way.
constexpr auto kUscite = std::to_array<RigaFinestra<F>>({
    Ctrl<&F::Button_Exp>("Esporta", kPosto[0], kAlto, kW, kH).Su<&F::Panel1>().Condivide<&F::BitBtn1>().Nascosta()
        .Clic<&F::Button_ExpClick>(),
    Ctrl<&F::JvXPButton_Fil2>("Filconad", kPosto[0], kAlto, kW, kH).Su<&F::Panel1>().Condivide<&F::BitBtn1>()
        .Nascosta().Clic<&F::FilconadClick>(),
    Ctrl<&F::Button_Apri>("Apri", kPosto[2], kAlto, kW, kH).Su<&F::Panel1>().Condivide<&F::BitBtn_Pdf>().Nascosta()
        .Suggerisce("Apre la Cartella di Scambio dove vengono salvati i documenti esportati").Clic<&F::Button_ApriClick>(),
    Ctrl<&F::Button_Email>("Email", kPosto[4], kAlto, kW, kH).Su<&F::Panel1>().Nascosta()
        .Suggerisce("Invia i documenti per e-mail, in PDF").Clic<&F::Button_EmailClick>(),
    Ctrl<&F::JvXPButton_Fil1>("Crea Filconad", 392, 184, 120, 26).Nascosta().Clic<&F::FilconadClick>(),

    // "Anticipo Fatture"
    Ctrl<&F::TabAnticipo>("Anticipo Fatture").Con([](TTabSheet& t) { t.TabVisible = false; })
        .Al<&TTabSheet::OnShow, &F::TabAnticipoShow>(),
    Ctrl<&F::LabelAntNome>("", 12, 8, 690, 18).Con([](TLabel& l) {
      l.AutoSize = false;
      l.Font.Style = fsBold;
      l.ParentFont = false;
    }),
    Ctrl<&F::LabelAntFattura>("", 12, 30, 300, 18).Con([](TLabel& l) { l.AutoSize = false; }),
    Ctrl<&F::LabelAntTotale>("", 320, 30, 300, 18).Con([](TLabel& l) { l.AutoSize = false; }),
    Ctrl<&F::StringGrid2>(nullptr, 12, 56, 362, 266).Con([](TStringGrid& g) {
      // Two fixed columns leave three to edit, and one fixed row leaves 24 for instalments. At 20
      // pixels a row, 25 rows need about 500, more than the grid's 266, so it scrolls.
      g.ColCount = 5;
      g.RowCount = 25;
      g.FixedCols = 2;
      g.FixedRows = 1;
      // The first cell out of the two fixed columns: the date of the first instalment.
      g.LeftCol = 2;
      g.Col = 2;
      g.Options = g.Options | goEditing | goTabs;
      // The five widths add up to 40 + 44 + 96 + 120 + 40 = 340 of the grid's 362, which leaves
      // room for the vertical scroll bar. Widening a column would bring in a horizontal one.
      g.ColWidths(0) = 40;
      g.ColWidths(1) = 44;
      g.ColWidths(2) = 96;
      g.ColWidths(3) = 120;
      g.ColWidths(4) = 40;
      g.DefaultRowHeight = 20;
    }).Al<&TWinControl::OnKeyDown, &F::StringGrid2KeyDown>().Al<&TStringGrid::OnDrawCell, &F::StringGrid2DrawCell>(),
    Ctrl<&F::LabelAntCodice>("Codice scadenze", 410, 60, 110, 18),
    Ctrl<&F::Edit1>(nullptr, 524, 58, 90, 22),
    Ctrl<&F::SpeedButton3>("...", 618, 58, 24, 22).Suggerisce("Visualizza tabella associata alle scadenze")
        .Clic<&F::SpeedButton3Click>(),
    Ctrl<&F::RadioGroup2>(" Calcolo rate ", 410, 90, 232, 48).Con([](TRadioGroup& g) {
      g.Items.Add("automatico ");
      g.Items.Add("manuale");
      g.Columns = 2;
      g.ItemIndex = 0;
    }).Clic<&F::RadioGroup2Click>(),
    Ctrl<&F::Button3>("Calcola", 410, 146, 100, 26).Nascosta().Clic<&F::Button3Click>(),
    Ctrl<&F::LabelAntScadenzario>("Scadenzario da aggiornare", 410, 184, 232, 18),
    Ctrl<&F::ComboBox1>(nullptr, 410, 204, 232, 22).Con([](TComboBox& c) { c.Style = csDropDownList; }),
    Ctrl<&F::JvXPButton1>("Riporta Scadenze", 410, 240, 140, 28).Clic<&F::JvXPButton1Click>(),
    Ctrl<&F::JvXPButton2>("Visualizza", 556, 240, 86, 28).Clic<&F::JvXPButton2Click>(),

    // "Filconad"
    Ctrl<&F::TabFilconad>("Filconad").Con([](TTabSheet& t) { t.TabVisible = false; })
        .Al<&TTabSheet::OnShow, &F::TabFilconadShow>(),
    Ctrl<&F::CheckBoxFilModifica>("Consenti la modifica dei parametri", 12, 8, 300, 20)
        .Clic<&F::CheckBoxFilModificaClick>(),
    Ctrl<&F::GroupFilconad>(" Parametri Filconad ", 12, 34, 690, 180),
    Ctrl<&F::LabelFilCodice>("Codice Fornitore assegnato dalla GDO ", 12, 26, 260, 18),
    Ctrl<&F::EditFilCodice>(nullptr, 276, 24, 160, 22),
    Ctrl<&F::LabelFilCartella>("Cartella dove memorizzare il file Filconad", 12, 58, 300, 18),
    Ctrl<&F::EditFilCartella>(nullptr, 12, 78, 470, 22),
    Ctrl<&F::ButtonFilSeleziona>("Seleziona", 490, 76, 186, 26).Clic<&F::ButtonFilSelezionaClick>(),
    Ctrl<&F::ButtonFilScambio>("Cartella di Scambio", 490, 106, 186, 26)
        .Suggerisce("Memorizza il file nella Cartella di Scambio").Clic<&F::ButtonFilScambioClick>(),
    Ctrl<&F::LabelFilVariante>("Tipo record", 12, 114, 100, 18),
    Ctrl<&F::EditFilVariante>(nullptr, 116, 112, 50, 22),
    Ctrl<&F::CheckBoxFilUnico>("Filconad unico", 12, 146, 200, 20),
    Ctrl<&F::CheckBoxFilTxt>("Estensione txt", 220, 146, 200, 20),
    Ctrl<&F::ButtonFilSalva>("Salva parametri", 12, 226, 160, 28).Clic<&F::ButtonFilSalvaClick>(),
    Ctrl<&F::ButtonFilVisualizza>("Visualizza Filconad", 12, 226, 160, 28).Condivide<&F::ButtonFilSalva>()
        .Clic<&F::ButtonFilVisualizzaClick>(),
    Ctrl<&F::ButtonFilCancella>("Cancella Filconad", 180, 226, 160, 28).Clic<&F::ButtonFilCancellaClick>(),
    Ctrl<&F::ButtonFilApri>("Apri Cartella", 348, 226, 160, 28).Clic<&F::ButtonFilApriClick>(),
});
// The constructor lays out this joined table and nothing else, so a new table of rows must be
// added here or its controls are never placed.
constexpr auto kControlli = UnisciRighe<F>(kDocumento, Modulo<0>(), Modulo<1>(), Modulo<2>(), Modulo<3>(),
                                           Modulo<4>(), Modulo<5>(), kModulo, RigaPrimaNota<0>(), RigaPrimaNota<1>(),
                                           RigaPrimaNota<2>(), kPrimaNota, kBarra, kUscite);

}  // namespace
}  // namespace qofattstWin

// Builds the controls only. The mode, the account lists, the settings and the first document are
// filled in by StampaDocumentoNumeroFinestra, in the order it needs, before the window is shown.
TFormFattSt::TFormFattSt() : TForm("TFormFattSt") {
  Cornice.Collega(*this, Panel1, JvGradient1, {.Annulla = &BitBtn2, .Simboli = false});
  DisponiFinestra(*this, qofattstWin::kFinestra, qofattstWin::kControlli);
}

// Copies the controls into StatoFattSt.Scelte and the few globals kept outside it; MostraScelte
// goes the other way. The button handlers call it before they use the choices, since what the user
// typed or ticked stays in the controls until then.
void TFormFattSt::LeggiScelte() {
  RecScelteStampaDoc& s = StatoFattSt.Scelte;
  // A hidden tick counts as off. The control keeps its Checked value when the kind or the mode
  // hides it, and without this test a posting the user cannot see would still be made.
  s.Magazzino = CheckBox1_Mag.Visible && CheckBox1_Mag.Checked;
  s.EstrattoConto = CheckBox2_Eco.Visible && CheckBox2_Eco.Checked;
  s.Scadenzario = CheckBox4_Sca.Visible && CheckBox4_Sca.Checked;
  s.PrimaNota = CheckBox5_Pno.Visible && CheckBox5_Pno.Checked;
  s.Singolo = RadioButton3.Checked;
  s.Numero = SpinEdit4.Value, s.Da = SpinEdit1.Value, s.A = SpinEdit2.Value;
  for (int i = 0; i < 6; ++i) {
    s.Moduli[i] = Edit_[i].Text;
    // Modules are numbered from 1 and the rows from 0. If no button is checked, the number already
    // in Scelte stays.
    if (RadioButton_[i].Checked) s.ModuloAttivo = i + 1;
  }
  for (int i = 0; i < 3; ++i) {
    s.Righe[i].Attiva = CheckBoxR[i].Checked;
    s.Righe[i].Codice = TogliSpazi(EditR[i].Text);
    // The whole text of the list item is kept, not just the number; MostraRighe later takes the
    // number from it to find the item again.
    s.Righe[i].Conto = ComboBoxR[i].Text;
  }
  StampaModelloStato.NumeroCopie = std::max(1, static_cast<int>(SpinEdit3.Value));
  // The print driver reads both from their globals; they stay for the run.
  UltFattSt.FattStNoPesoOk = CheckBox10.Checked;
  CorniciDati.Attive = CheckBox7.Checked;
}

// Writes the choices back into the controls. The document numbers and the choice between one
// document and a range are left alone: whoever changes those sets the spin edits itself.
void TFormFattSt::MostraScelte() {
  const RecScelteStampaDoc& s = StatoFattSt.Scelte;
  // Assigning to a control can fire its event. While this flag is set, SceltaClick, NumeroChange,
  // BollettarioClick, TickClick and RigheClick return at once, so half-filled controls are not
  // read back over the choices. Colours and visibility are worked out once, after it is cleared.
  Riempimento = true;
  CheckBox1_Mag.Checked = s.Magazzino;
  CheckBox2_Eco.Checked = s.EstrattoConto;
  CheckBox4_Sca.Checked = s.Scadenzario;
  CheckBox5_Pno.Checked = s.PrimaNota;
  SpinEdit3.Value = StampaModelloStato.NumeroCopie;
  CheckBox10.Checked = UltFattSt.FattStNoPesoOk;
  CheckBox7.Checked = CorniciDati.Attive;
  for (int i = 0; i < 6; ++i) {
    const bool nuovo = Edit_[i].Text != s.Moduli[i];
    Edit_[i].Text = s.Moduli[i];
    // A description is read from its layout file only when the name changed.
    if (nuovo) MostraEtichettaModulo(i);
    RadioButton_[i].Checked = s.ModuloAttivo == i + 1;
  }
  Riempimento = false;
  ColoraModuli();
  AggiornaVisibilita();
}

// Fills the three posting rows from Scelte.Righe. The account lists must be loaded already,
// because each row's account is looked up among the list items.
void TFormFattSt::MostraRighe() {
  Riempimento = true;
  const RecScelteStampaDoc& s = StatoFattSt.Scelte;
  for (int i = 0; i < 3; ++i) {
    CheckBoxR[i].Checked = s.Righe[i].Attiva;
    EditR[i].Text = s.Righe[i].Codice;
    // The list item of the account number, or the number alone when the list lacks it.
    const std::string numero = qofattstWin::NumeroVoce(s.Righe[i].Conto);
    // Items are compared by number, not by text, so a renamed account is still found: "12 Cassa"
    // and "12 Cassa contanti" both give "12". The loop runs to the end, so if two items had the
    // same number the last would be chosen.
    int indice = -1;
    for (int k = 0; k < ComboBoxR[i].Items.Count(); ++k)
      if (!numero.empty() && qofattstWin::NumeroVoce(ComboBoxR[i].Items[k]) == numero) indice = k;
    if (indice >= 0)
      ComboBoxR[i].ItemIndex = indice;
    else
      ComboBoxR[i].Text = s.Righe[i].Conto;
    // A row that is off shows its tick alone. The values stay in the controls and in Scelte, and
    // come back when the row is ticked again.
    EditR[i].Visible = ComboBoxR[i].Visible = ButtonR[i].Visible = LabelR[i].Visible = s.Righe[i].Attiva;
    CheckBoxR[i].Enabled = EditR[i].Enabled = ComboBoxR[i].Enabled = ButtonR[i].Enabled = CheckBox12.Checked;
  }
  Riempimento = false;
  // Done last because the description is read from the account and the code that the loop above
  // has just put in the controls.
  for (int i = 0; i < 3; ++i) MostraDescrizioneRiga(i);
}

// Shows the description of the row's code within its account. Without an account name or a code
// the label stays blank, since a code has a meaning only inside an account.
void TFormFattSt::MostraDescrizioneRiga(int i) {
  LabelR[i].Caption.clear();
  const std::string voce = ComboBoxR[i].Text;
  if (voce.size() <= 2 || TestoVuoto(EditR[i].Text)) return;
  // The text after the first two characters is the account's name: "12 Cassa" gives "Cassa". This
  // changes the active account for the whole program, which is why StampaDocumentoNumeroFinestra
  // saves it before the window opens and restores it afterwards.
  ImpostaContoAttivo(TogliSpazi(voce.substr(2)));
  LabelR[i].Caption = LeggiDescrizioneCodice(EditR[i].Text);
}

// The description comes from the notes inside the layout file, so each call reads from disk;
// callers that only need new colours or visibility do not use it. A blank name or ModuloVuoto
// reads no file and gives an empty note.
void TFormFattSt::MostraEtichettaModulo(int i) {
  const std::string nome = TogliSpazi(Edit_[i].Text);
  std::string nota;
  if (!nome.empty() && nome != ModuloVuoto)
    nota = TogliSpazi(LeggiAnnotazioniModello(
        UnisciPercorso(RisolviCartella(Cartelle.CartellaDocumenti), ImpostaEstensione(nome, "Pdp"))));
  // With modules 1 and 2 tied to the invoice types, their labels say which is which.
  if (i < 2 && ParametriDocumento.Moduli1Differite2Immediate && DocAttivo.TipoDocAttivo == 1) {
    // For sales invoices with the setting on, module 1 with the note "Logo" reads "F.Differita -
    // Logo", and with no note "Modulo Fattura Differita". Module 2 does the same for immediate
    // invoices.
    if (i == 0) nota = nota.empty() ? "Modulo Fattura Differita" : "F.Differita - " + nota;
    else nota = nota.empty() ? "Modulo Fattura Immediata" : "F.Immediata - " + nota;
  }
  Label_[i].Caption = nota;
}

void TFormFattSt::MostraEtichetteModuli() {
  for (int i = 0; i < 6; ++i) MostraEtichettaModulo(i);
  // Needed after the labels, because the caption of the module 6 tick is taken from the sixth
  // label.
  AggiornaVisibilita();
}

void TFormFattSt::ColoraModuli() {
  for (int i = 0; i < 6; ++i) {
    const bool scelto = RadioButton_[i].Checked;
    Edit_[i].Color = scelto ? ColoriFinestre.ColoreEvidenzia1 : clWindow;
    Label_[i].Font.Color = scelto ? clRed : clBlack;
  }
}

// Works out what is shown and enabled from the kind, the mode, the ticks and the user's rights. It
// is called after every change of these, and LeggiScelte depends on it, since that reads a posting
// tick as on only when it is visible.
void TFormFattSt::AggiornaVisibilita() {
  const int tipo = static_cast<int>(DocAttivo.TipoDocAttivo);
  const bool singolo = RadioButton3.Checked;
  const bool stampa = Modo == 1;
  SpinEdit4.Visible = Label17.Visible = Button_cl.Visible = BitBtn8.Visible = singolo;
  LabelDa.Visible = SpinEdit1.Visible = LabelA.Visible = SpinEdit2.Visible = !singolo;
  // Postings belong to mode 1, printing. Type 1 has all four, type 2 has only the stock one under
  // another caption, and the other types have none.
  CheckBox1_Mag.Visible = stampa && (tipo == 1 || tipo == 2);
  CheckBox1_Mag.Caption = tipo == 2 ? "Quantità Attuale" : "Magazzino";
  CheckBox2_Eco.Visible = CheckBox4_Sca.Visible = CheckBox5_Pno.Visible = stampa && tipo == 1;
  TabPrimaNota.TabVisible = stampa && tipo == 1;
  // Reads the visibility set just above, so it has to stay below that line.
  GroupAgg.Visible = Button4.Visible = CheckBox13.Visible = CheckBox1_Mag.Visible;
  const bool enabled = CheckBox13.Checked;
  // A posting the user may not make stays unticked and disabled; its hint names the right missing.
  TCheckBox* const ticks[4] = {&CheckBox1_Mag, &CheckBox2_Eco, &CheckBox5_Pno, &CheckBox4_Sca};
  // The earlier value is kept and put back rather than simply cleared, because this can run while
  // a caller is still filling the controls and needs the flag to stay set.
  const bool riempimento = Riempimento;
  Riempimento = true;
  // The index is also the argument of AreaRegistrazioneNegata: stock, statement of account, cash
  // journal, due dates. The last two are in the opposite order on the screen, and the "visibili"
  // arrays and Button4Click use this same order, so they must be changed together.
  for (int i = 0; i < 4; ++i) {
    const int negata = AreaRegistrazioneNegata(i);
    if (negata != 0) ticks[i]->Checked = false;
    ticks[i]->Enabled = enabled && negata == 0;
    ticks[i]->Hint = negata != 0 ? TestoAccessoNegato(negata) : std::string();
  }
  Riempimento = riempimento;
  // One visibility test is enough for the last three ticks, because they are shown and hidden
  // together above. "Effettua solo aggiornamento" appears only when there is something to post.
  const bool qualche = (CheckBox1_Mag.Visible && CheckBox1_Mag.Checked) ||
                       (CheckBox2_Eco.Visible && (CheckBox2_Eco.Checked || CheckBox4_Sca.Checked || CheckBox5_Pno.Checked));
  BitBtn6.Visible = qualche;
  Button_SoloMag.Visible = (tipo == 1 || tipo == 2) && OpzioniComuni.ComandiRiservati;
  Button_SoloMag.Enabled = AreaRegistrazioneNegata(0) == 0;
  Button_SoloMag.Hint = Button_SoloMag.Enabled ? "Scarica solo il Magazzino" : TestoAccessoNegato(AreaRegistrazioneNegata(0));
  // The label can only be hidden here, never shown. AggiornaDatiDocumento shows it for a document
  // already posted and then calls this method, which hides it again where it does not apply.
  Label_Agg.Visible = Label_Agg.Visible && singolo && stampa && (tipo == 1 || tipo == 2);
  SpinEdit3.Visible = LabelCopie.Visible = CheckBox14.Visible = CheckBox10.Visible = stampa;
  // Module 6 printed as well: only when it is not the active one and has a name.
  int attivo = 1;
  // With no button checked, module 1 counts as the active one.
  for (int i = 0; i < 6; ++i)
    if (RadioButton_[i].Checked) attivo = i + 1;
  const std::string sei = TogliSpazi(Edit_[5].Text);
  CheckBox_St6.Visible = stampa && attivo != 6 && !sei.empty() && sei != ModuloVuoto;
  const std::string descrizione = TogliSpazi(Label_[5].Caption);
  CheckBox_St6.Caption = "St. anche : " + (descrizione.empty() ? sei : descrizione);
  Button_cl.Caption = qofattstWin::Vendita() ? "Cliente" : "Fornitore";
  Button_cl.Hint = qofattstWin::Vendita() ? "Visualizza l'anagrafica del Cliente destinatario del documento"
                                          : "Visualizza l'anagrafica del Fornitore";
  // Runs last, so that what a mode's other outputs show or hide stands over what was set above.
  AggiornaVisibilitaUscite(*this);
}

void TFormFattSt::SceltaClick(TObject*) {
  if (!Riempimento) AggiornaVisibilita();
}
void TFormFattSt::NumeroChange(TObject*) {
  if (!Riempimento) AggiornaDatiDocumento();
}
// Changes the series: sets it, reads the settings again, puts the default choices back and moves
// to the series' last document. Choices made for the previous series are replaced.
void TFormFattSt::BollettarioClick(TObject*) {
  if (Riempimento) return;
  ImpostaBollettario(std::max(0, static_cast<int>(RadioGroup1.ItemIndex)));
  LeggiParametriDocumento(CreaNomeFileSysDoc(DocAttivo.TipoDocAttivo));
  // The layout names have just been read again, so the search for layouts must run once more when
  // the "Modulo" tab is next shown.
  ModelliCercati = false;
  CheckBox_St6.Checked = ParametriDocumento.StampaModulo6;
  const bool visibili[4] = {CheckBox1_Mag.Visible, CheckBox2_Eco.Visible, CheckBox5_Pno.Visible, CheckBox4_Sca.Visible};
  // No document is read yet, so 255 goes where AggiornaDatiDocumento passes the document's own
  // update marks. The visible ticks tell the function which postings apply.
  ImpostaSceltePredefinite(255, visibili);
  MostraScelte();
  // LeggiProssimoNumero leaves its result in DocAttivo.NumDocAttivo, so the current number is set
  // aside here and put back below.
  const int32_t numero = DocAttivo.NumDocAttivo;
  if (LeggiProssimoNumero()) {
    Riempimento = true;
    // The last document is one before the next free number: with 58 next, all three fields show
    // 57. In an empty series the next is 1, the fields get 0, and AggiornaDatiDocumento then reads
    // no document.
    SpinEdit4.Value = SpinEdit1.Value = SpinEdit2.Value = DocAttivo.NumDocAttivo - 1;
    Riempimento = false;
  }
  DocAttivo.NumDocAttivo = numero;
  AggiornaDatiDocumento();
}
void TFormFattSt::Button4Click(TObject*) {
  if (!CheckBox1_Mag.Visible) return;
  // The stock tick decides for all: if it is on, every visible posting goes off, otherwise they
  // all go on. Postings the user has no right to make are skipped, so they stay unticked.
  const bool v = !CheckBox1_Mag.Checked;
  Riempimento = true;
  TCheckBox* const ticks[4] = {&CheckBox1_Mag, &CheckBox2_Eco, &CheckBox5_Pno, &CheckBox4_Sca};
  for (int i = 0; i < 4; ++i)
    if ((i == 0 || ticks[i]->Visible) && AreaRegistrazioneNegata(i) == 0) ticks[i]->Checked = v;
  Riempimento = false;
  AggiornaVisibilita();
}
void TFormFattSt::TickClick(TObject*) {
  if (!Riempimento) AggiornaVisibilita();
}
void TFormFattSt::ModuloClick(TObject* sender) {
  // Checking a row's button unchecks the others, as radio buttons do. A click on the button itself
  // has already done so, and only the colours and visibility remain to be refreshed.
  for (int i = 0; i < 6; ++i)
    if ((sender == &Edit_[i] || sender == &Label_[i]) && !RadioButton_[i].Checked) RadioButton_[i].Checked = true;
  ColoraModuli();
  AggiornaVisibilita();
}
void TFormFattSt::TabModuloShow(TObject*) {
  // The search is made once for each reading of the settings, not each time the tab is shown.
  // BollettarioClick and Button_defClick clear the flag when they read the settings again.
  if (!ModelliCercati) {
    ModelliCercati = true;
    // When the search returns true, the six names now in ParametriDocumento replace those on the
    // screen and in Scelte, and the settings are saved so that the next opening finds them.
    if (CercaModelliStampa(false)) {
      RecParametriDocumento& p = ParametriDocumento;
      const std::string* nomi[6] = {&p.Modulo1, &p.Modulo2, &p.Modulo3, &p.Modulo4, &p.Modulo5, &p.Modulo6};
      Riempimento = true;
      for (int i = 0; i < 6; ++i) Edit_[i].Text = StatoFattSt.Scelte.Moduli[i] = *nomi[i];
      Riempimento = false;
      LeggiScelte();
      // The active module is numbered from 1, so it is held to 1..6 before it becomes an index.
      CaricaNomiCampiModello(StatoFattSt.Scelte.Moduli[std::clamp(StatoFattSt.Scelte.ModuloAttivo, 1, 6) - 1], "Pdp");
      SalvaParametriDocumento(CreaNomeFileSysDoc(DocAttivo.TipoDocAttivo));
    }
  }
  MostraEtichetteModuli();
  ColoraModuli();
}
void TFormFattSt::Button1Click(TObject*) {
  for (int i = 0; i < 6; ++i) {
    if (!RadioButton_[i].Checked) continue;
    // Only the ticked row gets a new name, and its number is passed to the chooser as text.
    Edit_[i].Text = ScegliModelloStampa(CheckBox11.Checked, Edit_[i].Text, std::to_string(i + 1));
    // The chooser showed the layouts with their descriptions; the plain file dialog shows none.
    if (CheckBox11.Checked)
      MostraEtichettaModulo(i);
    else
      Label_[i].Caption.clear();
  }
  AggiornaVisibilita();
}
void TFormFattSt::BitBtn3Click(TObject*) {
  // The editor opens the layout named in Scelte, so a name just typed has to be read from the
  // window first.
  LeggiScelte();
  const RecScelteStampaDoc& s = StatoFattSt.Scelte;
  const int i = std::clamp(s.ModuloAttivo, 1, 6) - 1;
  ApriModificaModello(s.Moduli[i], "Pdp");
  // The editor has its own "frames" option, kept for the run: the window shows what it left.
  CheckBox7.Checked = CorniciDati.Attive;
  // The description is inside the layout file and may have been changed in the editor, even though
  // the name is the same.
  MostraEtichettaModulo(i);
  AggiornaVisibilita();
}
void TFormFattSt::Button_defClick(TObject*) {
  if (Rete.MultiUtenteOk) {
    // Another station may have changed the settings meanwhile: the window's choices go over them.
    LeggiParametriDocumento(CreaNomeFileSysDoc(DocAttivo.TipoDocAttivo));
    ModelliCercati = false;
  }
  // Comes after the settings are read again. Only the layout names, the active module and the
  // number of copies are then written over them, so another station's other settings are saved
  // back as they were found.
  LeggiScelte();
  RecParametriDocumento& p = ParametriDocumento;
  std::string* nomi[6] = {&p.Modulo1, &p.Modulo2, &p.Modulo3, &p.Modulo4, &p.Modulo5, &p.Modulo6};
  for (int i = 0; i < 6; ++i) *nomi[i] = StatoFattSt.Scelte.Moduli[i];
  p.ModuloPredefinito = StatoFattSt.Scelte.ModuloAttivo;
  p.NumeroCopie = SpinEdit3.Value;
  CaricaNomiCampiModello(StatoFattSt.Scelte.Moduli[p.ModuloPredefinito - 1], "Pdp");
  SalvaParametriDocumento(CreaNomeFileSysDoc(DocAttivo.TipoDocAttivo));
}
void TFormFattSt::RigheClick(TObject*) {
  if (Riempimento) return;
  // Reads all the rows and shows them again, so that a row just ticked gets its fields and
  // description. MostraRighe sets ticks and accounts itself, and the test on Riempimento stops
  // that from coming back here.
  LeggiScelte();
  MostraRighe();
}
void TFormFattSt::ScegliCodiceRiga(int i) {
  // The codes of the row's account, when it has one.
  const std::string voce = ComboBoxR[i].Text;
  // The codes belong to an account, so one must be selected in the list; text that matches no item
  // is not enough. The chooser is a service pointer and may be unset.
  if (ComboBoxR[i].ItemIndex < 0 || voce.size() <= 2 || !ServiziPrimaNota.ScegliCodiceMovimento) return;
  ImpostaContoAttivo(TogliSpazi(voce.substr(2)));
  std::string codice, descrizione;
  if (!ServiziPrimaNota.ScegliCodiceMovimento(1, 1, 0, codice, descrizione)) return;
  // Goes to the control only. The code reaches Scelte with the next LeggiScelte, and cancelling
  // the chooser leaves the row as it was.
  EditR[i].Text = codice;
  LabelR[i].Caption = descrizione;
}
void TFormFattSt::CodiceRigaDblClick(TObject* Sender) {
  for (int i = 0; i < 3; ++i)
    if (Sender == &EditR[i]) ScegliCodiceRiga(i);
}
void TFormFattSt::ButtonRClick(TObject* Sender) {
  for (int i = 0; i < 3; ++i)
    if (Sender == &ButtonR[i]) ScegliCodiceRiga(i);
}
void TFormFattSt::CodiceRigaExit(TObject* Sender) {
  // A short code is completed ("E1" -> "E0001", "+12" -> "E0012") and its description shown.
  for (int i = 0; i < 3; ++i) {
    if (Sender != &EditR[i]) continue;
    const std::string codice = FormattaCodiceMovimento(EditR[i].Text, true);
    if (codice != EditR[i].Text) EditR[i].Text = codice;
    MostraDescrizioneRiga(i);
  }
}
// Also called directly when the window opens, with no sender, to hide the buttons and the help
// text and to disable the rows while the tick is off.
void TFormFattSt::CheckBox12Click(TObject*) {
  const bool v = CheckBox12.Checked;
  ButtonLeggi.Visible = ButtonSalva.Visible = ButtonIniz.Visible = ButtonAzzera.Visible = v;
  LabelAiuto1.Visible = LabelAiuto2.Visible = v;
  MostraRighe();
}
// Replaces the rows on the screen with the kept ones; changes not saved are lost. An empty text
// means that none were ever kept, and the initial rows are used, as when the window opens.
void TFormFattSt::ButtonLeggiClick(TObject*) {
  if (UltFattSt.FattStUltimo.empty())
    ImpostaPrimaNotaIniziale(StatoFattSt.Scelte.Righe);
  else
    LeggiTestoPrimaNota(UltFattSt.FattStUltimo, StatoFattSt.Scelte.Righe);
  MostraRighe();
}
void TFormFattSt::ButtonSalvaClick(TObject*) {
  LeggiScelte();
  // The text must stay readable by LeggiTestoPrimaNota. It is also given to invoice cancellation
  // through RegistraServiziFattSt, so a change of format touches both.
  UltFattSt.FattStUltimo = CreaTestoPrimaNota(StatoFattSt.Scelte.Righe);
  // Kept for the next runs too: the preferences are written now, not only at the program's end.
  if (!SalvaParametriUltima()) MostraErrore("Impossibile salvare le impostazioni in " + PercorsoParametriUltima());
}
void TFormFattSt::ButtonInizClick(TObject*) {
  ImpostaPrimaNotaIniziale(StatoFattSt.Scelte.Righe);
  MostraRighe();
}
void TFormFattSt::ButtonAzzeraClick(TObject*) {
  if (!ChiediSiNo("Confermi azzeramento campi")) return;
  // The cleared rows go through the same reader as the kept text, so they take its form. The kept
  // default is not touched until "Salva in default".
  LeggiTestoPrimaNota("S|||S|||S|||", StatoFattSt.Scelte.Righe);
  MostraRighe();
}

namespace qofattstWin {
namespace {
// False when the pass did nothing (no printer, dialog cancelled): then no copy is made either.
bool StampaDocumentiScelti(TFormFattSt& f, bool soloMagazzino) {
  f.LeggiScelte();
  // The choices are read from the window just before the run. A false result skips the PDF copy
  // too, so no file is made for a run that did not take place.
  if (!StampaRegistraDocumenti(NomeModelloAttivo(0), false, soloMagazzino)) return false;
  CreaCopiaPdf();
  return true;
}
}  // namespace
}  // namespace qofattstWin

void TFormFattSt::BitBtn1Click(TObject*) {
  StatoFattSt.VerboAggiorno = false;
  LeggiScelte();
  // The accounts are checked before anything is printed or posted, so that a wrong row stops the
  // whole run and not half of it.
  if (!ControllaContiPrimaNota(StatoFattSt.Scelte)) return;
  const bool fatto = qofattstWin::StampaDocumentiScelti(*this, false);
  // Posting changes the document's marks, so the header is read again: the ticks and "Già
  // SCARICATO" then show the new state. Module 6 follows as a pass of its own, only if the first
  // one was carried out.
  AggiornaDatiDocumento();
  if (fatto && CheckBox_St6.Visible && CheckBox_St6.Checked)
    StampaRegistraDocumenti(NomeModelloAttivo(6), true, false, true);
}
void TFormFattSt::BitBtn6Click(TObject*) {
  StatoFattSt.VerboAggiorno = true;
  LeggiScelte();
  if (!ControllaContiPrimaNota(StatoFattSt.Scelte)) return;
  // Set only after the accounts pass the check, because a failed check leaves the window open and
  // a later print must not find it set. It is cleared at the next opening, which is why the window
  // closes after the run.
  StatoFattSt.SoloAggiornamento = true;
  qofattstWin::StampaDocumentiScelti(*this, false);
  ModalResult = mrOk;
}
// Stock alone is updated, so the cash-journal accounts are not checked as they are in
// BitBtn6Click. The window closes for the same reason as there.
void TFormFattSt::Button_SoloMagClick(TObject*) {
  StatoFattSt.VerboAggiorno = true;
  StatoFattSt.SoloAggiornamento = true;
  qofattstWin::StampaDocumentiScelti(*this, true);
  ModalResult = mrOk;
}
void TFormFattSt::BitBtn8Click(TObject*) {
  LeggiScelte();
  const RecScelteStampaDoc& s = StatoFattSt.Scelte;
  // A preview shows one document: the chosen one, or the first of the range.
  const int32_t numero = s.Singolo ? s.Numero : s.Da;
  if (numero <= 0) return;
  // The document must be loaded before StampaModello, which is given only the layout's name.
  PassiStampaDoc.LeggiDocumentoStampa(numero);
  if (StampaModello(NomeModelloAttivo(0), true, false, true, 0)) {
    const RecParametriModello& m = ParametriModello;
    MostraAnteprimaImmagine(true, TitoloAnteprimaPagine(), StatoStampa.ScalaX, StatoStampa.ScalaY, m.SpazioSx,
                            m.SpazioIniziale, StatoStampa.OffsetDispositivo);
    // The user can ask from the preview to change the layout. The editor then opens on the active
    // module at the point chosen in the picture.
    if (AnteprimaImmagine.ModificaRichiesta)
      ApriModificaModello(s.Moduli[std::clamp(s.ModuloAttivo, 1, 6) - 1], "Pdp", MODELLO_DOCUMENTO,
                          AnteprimaImmagine.PuntoX, AnteprimaImmagine.PuntoY);
  }
  // The Filconad run adds the invoice once its preview closed (the driver told of any layout error).
  if (StatoUscite.AggiungiFilconad) EsportaFilconad(CreaChiaveFilconad(SpinEdit5.Value, numero));
}
void TFormFattSt::BitBtn_PdfClick(TObject*) {
  LeggiScelte();
  // For one document the user is asked for the file name (0); a range gets automatic names in the
  // exchange folder (1), as asking for each would stop the run every time.
  const int destinazione = StatoFattSt.Scelte.Singolo ? 0 : 1;
  CreaPdfDocumenti(NomeModelloAttivo(0), destinazione, 0, false);
  CreaCopiaPdf();
  if (CheckBox_St6.Visible && CheckBox_St6.Checked) CreaPdfDocumenti(NomeModelloAttivo(6), destinazione, 0, true);
  AggiornaDatiDocumento();
}
void TFormFattSt::Button_clClick(TObject*) {
  if (SpinEdit4.Value <= 0) return;
  // LeggiTestataDocumento works on the number in DocAttivo, so that is set first; the recipient's
  // code is then looked up in the clients or the suppliers.
  DocAttivo.NumDocAttivo = SpinEdit4.Value;
  LeggiTestataDocumento();
  RecArchivio* a = qofattstWin::Vendita() ? ArchClienti : ArchFornitori;
  ELEM* e = a ? TrovaElementoCodice(a->PE, TestataDoc.CodiceDestinatario) : nullptr;
  if (e)
    ApriElemento(a, e, 0, false);
  else
    MostraErrore("\"" + TogliSpazi(TestataDoc.NomeDestinatario) + "\" non trovato");
}
void TFormFattSt::BitBtn5Click(TObject*) {
  if (PageControl1.ActivePage == &TabFilconad) return ApriGuida("filconad.html");
  const int t = static_cast<int>(DocAttivo.TipoDocAttivo);
  ApriGuida(t >= 1 && t <= 7 ? qofattstWin::PagineGuida[t] : "");
}

// ---------------------------------------------------------------------------------------------

void AggiornaDatiDocumento() {
  // Also called after postings and PDF runs. With no window open there is nothing to refresh.
  if (!qofattstWin::Finestra) return;
  TFormFattSt& f = *qofattstWin::Finestra;
  f.Label17.Caption.clear();
  f.Label_Agg.Visible = false;
  f.Label4.Caption = LeggiNomeDocumento(TestataDoc.SottoTipo);
  // A range, or a number of zero, has no single header to show: the labels stay cleared and the
  // ticks keep their state. The other outputs are refreshed on this path too.
  if (!f.RadioButton3.Checked || f.SpinEdit4.Value <= 0) return AggiornaVisibilitaUscite(f);
  // Year and number together tell LeggiTestataDocumento which document to read, so both are set
  // before the call.
  DocAttivo.AnnoLavoro = f.SpinEdit5.Value;
  DocAttivo.NumDocAttivo = f.SpinEdit4.Value;
  if (!LeggiTestataDocumento()) return AggiornaVisibilitaUscite(f);
  f.Label17.Caption = TogliSpazi(TestataDoc.NomeDestinatario);
  std::string nome = TogliSpazi(TestataDoc.NomeDocumento);
  // A label takes a single "&" as the mark of a shortcut key and does not draw it. Doubling it
  // shows it: "Vendita & Posa" becomes "Vendita && Posa".
  const size_t amp = nome.find('&');
  if (amp != std::string::npos) nome.insert(amp, "&");
  if (!nome.empty()) f.Label4.Caption = nome;
  const bool visibili[4] = {f.CheckBox1_Mag.Visible, f.CheckBox2_Eco.Visible, f.CheckBox5_Pno.Visible,
                            f.CheckBox4_Sca.Visible};
  // The window's own choices, such as layouts and copies, are saved into Scelte first, because
  // MostraScelte writes them all back. Between the two, the posting ticks take the defaults that
  // follow from what this document has already been posted for.
  f.LeggiScelte();
  ImpostaSceltePredefinite(TestataDoc.Aggiornamenti, visibili);
  f.MostraScelte();
  // Must come before AggiornaVisibilita, which can hide this label but not show it.
  f.Label_Agg.Visible = TestataDoc.Aggiornamenti != 0;
  f.AggiornaVisibilita();
  // With CreaPdf at 2 the tick is set for every document, at 1 only for one without output marks,
  // at 0 for none. A document already sent out therefore gets no second PDF unless the setting is
  // 2.
  if (f.CheckBox14.Visible)
    f.CheckBox14.Checked = TestataDoc.SegniUscita != 0 ? ParametriDocumento.CreaPdf == 2 : ParametriDocumento.CreaPdf >= 1;
}

// Opens the window for one kind of document. A number above 0 opens on that document, otherwise on
// the last one of the default series. Mode 0 exports, 1 prints, 2 is Filconad, 3 and above the
// electronic format. The active document and account are put back at the end, so the caller finds
// them unchanged.
void StampaDocumentoNumeroFinestra(int tipo, int numero, int modo) {
  RecContestoDoc contesto;
  SalvaContestoDoc(contesto);
  // Nothing has been changed yet, so a refusal needs no restoring. After the next line the type is
  // different, and a failed load has to restore the context.
  if (!ControllaAccesso(TrovaModuloDocumento(tipo), false, true)) return;
  DocAttivo.TipoDocAttivo = static_cast<TipoDocumento>(tipo);
  if (!CaricaArchiviTipo(AArtCliFor7)) {
    RipristinaContestoDoc(contesto);
    return;
  }
  // The posting rows change the active account whenever they look up a description or choose a
  // code.
  TSaveContoAttivo conto;
  SalvaContoAttivo(conto);
  {
    // The form has a block of its own so that it is destroyed before the account and the context
    // are restored.
    TFormFattSt f;
    qofattstWin::Finestra = &f;
    f.Modo = modo;
    // May still be set from an earlier run that only updated.
    StatoFattSt.SoloAggiornamento = false;
    f.Riempimento = true;
    // The lists come before MostraRighe, which searches them for each row's account.
    for (int i = 0; i < 3; ++i)
      if (ServiziPrimaNota.CaricaComboConti) ServiziPrimaNota.CaricaComboConti(f.ComboBoxR[i], true);
    LeggiParametriDocumento(CreaNomeFileSysDoc(DocAttivo.TipoDocAttivo));
    // The number comes from a settings file and is later used as an index, so it is held to 1..6.
    StatoFattSt.Scelte.ModuloAttivo = std::clamp(static_cast<int>(ParametriDocumento.ModuloPredefinito), 1, 6);
    f.CheckBox_St6.Checked = ParametriDocumento.StampaModulo6;
    if (UltFattSt.FattStUltimo.empty())
      ImpostaPrimaNotaIniziale(StatoFattSt.Scelte.Righe);
    else
      LeggiTestoPrimaNota(UltFattSt.FattStUltimo, StatoFattSt.Scelte.Righe);
    f.Caption = std::string(modo == 0 ? "Esporta" : modo == 2 ? "Creazione Filconad" : modo >= 3 ? "Documento in formato Elettronico" : "Stampa") +
                " " + LeggiNomeTipoDoc();
    f.RadioGroup1.Visible = !BollettarioUnico();
    for (int i = 0; i < NUM_BOLLETTARI; ++i) f.RadioGroup1.Items.Add(LeggiNomeBollettario(i));
    f.RadioGroup1.ItemIndex = LeggiBollettario();
    f.SpinEdit5.Value = DocAttivo.AnnoLavoro;
    f.RadioButton3.Checked = true;
    f.Riempimento = false;
    // Decides which ticks are visible. The default choices are worked out from that, so it must
    // come first.
    f.AggiornaVisibilita();
    const bool visibili[4] = {f.CheckBox1_Mag.Visible, f.CheckBox2_Eco.Visible, f.CheckBox5_Pno.Visible,
                              f.CheckBox4_Sca.Visible};
    ImpostaSceltePredefinite(255, visibili);
    f.MostraScelte();
    f.MostraRighe();
    f.CheckBox12Click(nullptr);
    f.PageControl1.ActivePage = &f.TabDocumento;
    if (numero > 0) {
      // Each spin edit would otherwise reload the document as it is set. With the flag on, the
      // document is read once, by the call below.
      f.Riempimento = true;
      f.SpinEdit4.Value = f.SpinEdit1.Value = f.SpinEdit2.Value = numero;
      f.Riempimento = false;
      AggiornaDatiDocumento();
    } else {
      f.RadioGroup1.ItemIndex = LeggiBollettarioPredefinito();
      f.BollettarioClick(nullptr);
    }
    PreparaUsciteFattSt(f);
    // Mode 4 makes the files without showing the window. The form is still built, because the run
    // takes its choices from it.
    if (modo == 4) {
      CreaXmlDocumenti();
    } else {
      f.ShowModal();
      // Kept even when the window is closed without printing. It is read here while the form still
      // exists.
      UltFattSt.FattStNoPesoOk = f.CheckBox10.Checked;
    }
    ChiudiUsciteFattSt(f);
    qofattstWin::Finestra = nullptr;
  }
  RipristinaContoAttivo(conto);
  RipristinaContestoDoc(contesto);
}

// Opens on the accounting year, whatever year was in use before. It is set first because the
// window takes its year field from AnnoLavoro.
void ApriStampaDocumenti(int tipo, int modo) {
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  StampaDocumentoNumeroFinestra(tipo, 0, modo);
}

// Writes one PDF for each chosen document. A destinazione of 0 asks for the name, otherwise it is
// automatic. A cartella of 1 uses the digital documents folder; 0 and 2 use the exchange folder,
// where 0 marks the document as output and 2 records the file for e-mail.
void CreaPdfDocumenti(const std::string& modello, int destinazione, int cartella, bool copia) {
  // Cleared before the range is even read, so a run that stops at once does not leave an earlier
  // run's files to be sent.
  StatoUscite.ElencoPdfCreati.clear();
  StatoUscite.PdfPerNumero.clear();
  int32_t primo = 0, ultimo = 0;
  if (LeggiIntervalloDocumenti(primo, ultimo)) return;
  const std::string scelta = RisolviCartellaImpostata(cartella == 1 ? Cartelle.CartellaDocDigitali : Cartelle.CartellaScambio);
  // A range named automatically runs under the progress window.
  const bool avanzamento = destinazione != 0 && primo < ultimo;
  // The loop can be left early by a return. The destructor closes the progress window on those
  // paths as well as at the normal end.
  struct Chiusura {
    bool attiva;
    ~Chiusura() {
      if (attiva) ChiudiAttesa();
    }
  } chiusura{avanzamento};
  for (int32_t n = primo; n <= ultimo; ++n) {
    // Counts the documents already done: for 10 to 14, document 12 shows 2 of 5.
    if (avanzamento) AggiornaAttesa("Creo il PDF del documento " + FormattaIntero(n), n - primo, ultimo - primo + 1);
    PassiStampaDoc.LeggiDocumentoStampa(n);
    const std::string nome = CreaNomeFileStampa(copia);
    std::string percorso;
    if (destinazione == 0) {
      ChiediNomePdf(nome, percorso);
      if (percorso.empty()) return;  // cancelled: the documents before keep their files
    } else {
      // A folder set but never made is made now rather than losing the file.
      if (!ForceDirectories(scelta)) {
        MostraErrore("Impossibile creare la cartella " + scelta);
        return;
      }
      percorso = UnisciPercorso(scelta, nome + ".pdf");
    }
    // The path reaches the print driver through this global and not as an argument, so it must be
    // set for each document before StampaModello.
    StampaModelloStato.NomeFilePdf = percorso;
    // The output bit only for a file that was written.
    if (!StampaModello(modello, false, true, true, 0)) continue;
    // Only a single PDF named by the user is announced; in a range a message for each file would
    // hold up the run.
    if (destinazione == 0 && primo == ultimo) {
      OpzioniGriglie.NomeFileCreato = percorso;
      MostraFileCreato("File " + EstraiNomeFile(percorso) + " creato");
    }
    // The e-mail bit waits for the e-mail itself (InviaEmailDocumenti): a PDF is not a sent mail.
    if (cartella == 2) RegistraPdfCreato(n, percorso);
    if (cartella == 0) {
      // The header is written only when the mark was not there yet, so making the same PDF again
      // does not save the document again.
      bool cambiato = false;
      SegnaUscitaDocumento(2, cambiato);
      if (cambiato) PassiStampaDoc.SalvaTestata();
    }
  }
}

void TFormFattSt::Button_ElctClick(TObject*) { CreaXmlDocumenti(); }

void CreaXmlDocumenti() {
  int32_t primo = 0, ultimo = 0;
  if (LeggiIntervalloDocumenti(primo, ultimo)) return;
  // The e-invoice window is reached through a service pointer. If none was registered, the user is
  // told and nothing is made.
  if (!ApriDocumentoXml) {
    MostraMessaggio("Funzione non ancora disponibile");
    return;
  }
  // A new batch asks again whether to go on unseen.
  if (AzzeraCreaTuttiXml) AzzeraCreaTuttiXml();
  // True only for a real range chosen in the window. It decides on the progress window, on how
  // each document is opened and on which message closes the run.
  const bool intervallo = qofattstWin::Finestra && qofattstWin::Finestra->RadioButton4.Checked && primo < ultimo;
  std::string elenco;
  for (int32_t n = primo; n <= ultimo; ++n) {
    if (intervallo) AggiornaAttesa("Documento " + FormattaIntero(n) + " in formato Xml", n - primo, ultimo - primo + 1);
    PassiStampaDoc.LeggiDocumentoStampa(n);
    // Only documents whose file was made are listed: if 13 of 12 to 14 is given up, the final
    // message shows [12 14].
    if (ApriDocumentoXml(intervallo)) elenco += (elenco.empty() ? "" : " ") + std::to_string(n);
  }
  // Closed before the messages below, so that it does not stay up behind them.
  if (intervallo) ChiudiAttesa();
  // A batch's files are mostly made unseen: what the e-invoice window found to tell of them (a VAT
  // number the client no longer has) is said at the end.
  std::string avvisi;
  if (intervallo && AvvisiDocumentiXml)
    for (const std::string& a : AvvisiDocumentiXml()) avvisi += (avvisi.empty() ? "" : "\n") + a;
  // With no file made there is no success message, but warnings found on the way are still shown.
  if (elenco.empty()) {
    if (!avvisi.empty()) MostraAttenzione(avvisi);
    return;
  }
  if (!intervallo)
    MostraMessaggio("Il documento " + std::to_string(primo) + " è stato esportato in formato Xml");
  else
    MostraMessaggio("I documenti [" + elenco + "] sono stati esportati in formato Xml" +
                    (avvisi.empty() ? std::string() : "\n\n" + avvisi));
}

void CreaCopiaPdf() {
  const TFormFattSt* f = qofattstWin::Finestra;
  if (!f || !f->CheckBox14.Visible || !f->CheckBox14.Checked) return;
  // Automatic name, digital documents folder. With this folder the document gets no output mark
  // and the file is not recorded for e-mail, though the e-mail list is cleared as in every PDF
  // run.
  CreaPdfDocumenti(NomeModelloAttivo(0), 1, 1, false);
}

// Connects this window to code that calls it only through pointers, so it must run before they are
// used. The posting text is read at each call, not copied here, so a later "Salva in default"
// takes effect at once.
void RegistraServiziFattSt() {
  ServiziStampaDoc.StampaDocumentoNumero = StampaDocumentoNumeroFinestra;
  // A sales invoice is cancelled with the cash-journal rows it was posted with on print: the rows
  // kept by "Salva in default" (empty: the initial ones, the cancel window's defaults too).
  LeggiTestoRegistrazioneVendite = [] { return UltFattSt.FattStUltimo; };
}
