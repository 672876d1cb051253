// The structure editor window and its opening routines.
#include "shell/qoArchst.h"

#include <algorithm>

#include "archive/qoArcCar.h"
#include "archive/qoArcDef.h"
#include "archive/qoArcEle.h"
#include "archive/qoDatPwo.h"
#include "archive/qoglArch.h"
#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoTabell.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "masterdata/qoCateg.h"
#include "platform/ui/Layout.h"
#include "shell/qoArchstForm.h"

namespace qoArchst {
namespace {

// Runs one window in five modes: change a field's length, delete, add or move a field, or just
// choose one. ApriStrutturaArchivio checks the request, sets the texts for the mode and fills the
// grid. Clicks on the grid go through ClickRiga into the edit controls, and OK hands their values
// to ApplicaPassoStruttura. In choose mode nothing is applied: the row's number and name are left
// in the shared StatoStruttura, where ScegliNumeroCampo reads them after the window closes. Modo
// and Archivio must be set before the columns are sized or the grid is filled.
constexpr int kLarghezzaSt = 640;
constexpr int kAltezzaSt = 430;
constexpr int kLarghezzaPannello = 330;

struct DatiModo {
  const char* azione;
  const char* etichetta2;
  const char* etichetta4;
  const char* ok;
  const char* pagina;  // the help page's name part
};
// Indexed directly by the mode, so the order must follow the kStr constants; the empty first entry
// fills index 0, which is not a mode. The choose entry has no help page because none is built for
// it.
const DatiModo kModi[] = {
    {"", "", "", "", ""},
    {"Modifica dimensioni di un campo", "Campo", "Lunghezza", "Modifica", "modifica_campi"},
    {"Elimina un campo", "Campo", "Lunghezza", "Elimina", "cancella_campi"},
    {"Aggiungi un campo", "Posizione", "Lunghezza", "Aggiungi", "aggiungi_campi"},
    {"Sposta un campo", "Pos. Iniziale", "Pos. Finale", "Sposta", "sposta_campi"},
    {"Scegli campo", "Campo", "", "Scegli", ""},
};

}  // namespace
}  // namespace qoArchst

namespace qoArchst {
namespace {

using F = TFormArchst;
constexpr auto kGrassetto = [](TLabel& l) { l.Font.Style = fsBold; };
constexpr auto kRosso = [](TLabel& l) { l.Font.Color = clRed; };
constexpr DatiFinestra kFinestra{.Nome = "FormArchst", .Caption = "Modifica Struttura Archivio",
                                 .Larghezza = kLarghezzaSt, .Altezza = kAltezzaSt, .Posizione = poScreenCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::BitBtn1>("OK", 8, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::BitBtn1Click>(),
    Ctrl<&F::BitBtn2>("Help", 96, 8, kLarghezzaBottone, kAltezzaBottone),
    Ctrl<&F::BitBtn3>("Chiudi", 184, 8, kLarghezzaBottone, kAltezzaBottone),

    Ctrl<&F::Panel1>().Allinea(alLeft, kLarghezzaPannello).Con([](TPanel& p) { p.BevelOuter = bvNone; }),
    Ctrl<&F::Label9>("Archivio ", 12, 10, 300, 13).Con(kGrassetto),
    Ctrl<&F::Label1>("", 12, 34, 300, 13).Con(kGrassetto),
    Ctrl<&F::Label2>("Campo", 12, 64, 90, 13),
    Ctrl<&F::SpinEdit1>(nullptr, 104, 60, 60, 22).Al<&TSpinEdit::OnChange, &F::SpinEdit1Change>(),
    Ctrl<&F::Label3>("", 172, 64, 150, 13),
    Ctrl<&F::Label4>("Lunghezza", 12, 94, 90, 13),
    Ctrl<&F::SpinEdit2>(nullptr, 104, 90, 60, 22),
    Ctrl<&F::Label5>("", 172, 94, 150, 13),
    Ctrl<&F::Label6>("Nome campo", 12, 124, 90, 13),
    Ctrl<&F::Edit1>(nullptr, 104, 120, 210, 21),
    Ctrl<&F::GroupBox1>(" Campi gestiti dal programma non ancora definiti ", 8, 150, 312, 52),
    Ctrl<&F::ComboBox3>(nullptr, 8, 20, 262, 21)
        .Con([](TComboBox& c) {
          c.Style = csDropDownList;
          c.Sorted = true;
          c.DropDownCount = 20;
        })
        .Al<&TComboBox::OnChange, &F::ComboBox3Change>(),
    Ctrl<&F::JvXPButton1>("<", 276, 19, 28, 23)
        .Suggerisce("Riporta la lunghezza e il nome del campo predefinito")
        .Clic<&F::JvXPButton1Click>(),
    Ctrl<&F::CheckBox1>("Modifica in successione dell'archivio", 12, 212, 300, 17)
        .Suggerisce("Consente di modificare in successione l'achivio senza uscire dalla presente finestra"),
    Ctrl<&F::Label_h1>("", 12, 244, 310, 13).Con(kRosso),
    Ctrl<&F::Label_h2>("", 12, 260, 310, 13).Con(kRosso),
    Ctrl<&F::Label_h3>("", 12, 276, 310, 13).Con(kRosso),
    Ctrl<&F::Label8>("", 12, 306, 310, 13).Con(kRosso).Al<&TControl::OnDblClick, &F::Label8DblClick>(),
    Ctrl<&F::Label7>("", 12, 332, 310, 13).Con(kGrassetto),

    Ctrl<&F::StringGrid1>()
        .Allinea(alClient)
        .Con([](TStringGrid& g) {
          g.ColCount = 3;
          g.FixedCols = 0;
          g.LeftCol = 0;
          g.DefaultRowHeight = 18;
          g.Options = g.Options | goRowSelect;
        })
        .Clic<&F::StringGrid1Click>()
        .Al<&TControl::OnDblClick, &F::StringGrid1DblClick>(),
};

}  // namespace
}  // namespace qoArchst

TFormArchst::TFormArchst() : TForm("TFormArchst") {
  Cornice.Collega(*this, Panel2, JvGradient1, {.Ok = &BitBtn1, .Annulla = &BitBtn3, .Aiuto = &BitBtn2},
                  PostoCornice::Conservato);
  DisponiFinestra(*this, qoArchst::kFinestra, qoArchst::kControlli);
}

// Number and length 15 % of the grid each (mode 5 keeps the length's own width), the name the rest.
void TFormArchst::DimensionaColonne() {
  // 640 - 330 - 22 leaves 288 pixels: 43 each for number and length and 202 for the name.
  const int w = qoArchst::kLarghezzaSt - qoArchst::kLarghezzaPannello - 22;
  StringGrid1.ColWidths(0) = w * 15 / 100;
  StringGrid1.ColWidths(2) = Modo != kStrScegli ? w * 15 / 100 : StringGrid1.DefaultColWidth;
  StringGrid1.ColWidths(1) = w - StringGrid1.ColWidths(0) - StringGrid1.ColWidths(2);
}

// Also runs again after each step when several changes are made in a row, so it reads the field
// count and lengths afresh from the archive.
void TFormArchst::RiempiGrigliaStruttura() {
  RecArchivio* a = Archivio;
  if (Modo == kStrAggiungi) {
    LoadNomeCampiDef(a);
    ComboBox3.Items.Clear();
    // Offers only the predefined fields that no archive field plays yet, leaving out those without
    // a name. The group is hidden when none is left.
    for (int n = 1; n <= ContaCampiDef(a); ++n)
      if (a->DAT.CorrCampiDef[static_cast<size_t>(n)] <= 0) {
        const std::string nome = TrovaNomeDefArchivio(a, n);
        if (!TogliSpazi(nome).empty()) ComboBox3.Items.Add(nome);
      }
    ComboBox3.Items.Sort();
    GroupBox1.Visible = ComboBox3.Items.Count() > 0;
    if (GroupBox1.Visible) ComboBox3.ItemIndex = 0;
  } else {
    GroupBox1.Visible = false;
  }
  // Add mode has one more row, the place after the last field. With 10 fields the grid has 12 rows
  // including the titles, and choosing row 11 appends.
  StringGrid1.RowCount = a->Arita + 1 + (Modo == kStrAggiungi ? 1 : 0);
  StringGrid1.Cells(0, 0) = "N";
  StringGrid1.Cells(1, 0) = "Nome campo";
  StringGrid1.Cells(2, 0) = "Lung";
  int lunghezza = 0;
  for (int n = 1; n <= a->Arita; ++n) {
    const INF_CAMPI& c = a->DatiCampi[static_cast<size_t>(n)];
    StringGrid1.Cells(0, n) = std::to_string(n);
    StringGrid1.Cells(1, n) = c.NomeCampo;
    StringGrid1.Cells(2, n) = std::to_string(c.LunghCampo);
    // Sum of the field lengths alone; a double click on Label8 shows the record length, which
    // LunghezzaRecordStruttura works out separately.
    lunghezza += c.LunghCampo;
  }
  if (Modo == kStrAggiungi) {
    StringGrid1.Cells(0, a->Arita + 1) = std::to_string(a->Arita + 1);
    StringGrid1.Cells(1, a->Arita + 1) = "";
    StringGrid1.Cells(2, a->Arita + 1) = "";
  }
  if (Modo == kStrLunghezza)
    Label8.Caption = "Lunghezza totale campi = " + std::to_string(lunghezza) + " caratteri (max 2032)";
  const int riga = Modo == kStrAggiungi ? a->Arita + 1 : 1;
  // SpinEdit2 is the length in most modes and the final position when moving. Only choose mode has
  // no use for it.
  Label4.Visible = SpinEdit2.Visible = CheckBox1.Visible = Modo != kStrScegli;
  Label5.Visible = Modo == kStrSposta;
  Label6.Visible = Edit1.Visible = Modo == kStrAggiungi;
  // With no fields and outside add mode, row 1 does not exist; this test and the one in ClickRiga
  // then leave the controls as they are.
  if (riga < StringGrid1.RowCount()) StringGrid1.Row = riga;
  ClickRiga(riga);
}

// Copies a grid row into the controls according to the mode and sets the warning. Rows outside the
// grid and the title row are ignored.
void TFormArchst::ClickRiga(int riga) {
  if (riga < 1 || riga >= StringGrid1.RowCount()) return;
  const std::string nome = StringGrid1.Cells(1, riga);
  if (Modo == kStrSposta) {
    // When moving, the clicks alternate between start and end. If the flag is false while the grid
    // is filled, row 1 becomes the start; a click on row 4 then sets the final position to 4, and
    // the next click sets the start again.
    if (!StatoStruttura.SecondoClicSposta) {
      SpinEdit1.Value = riga;
      Label3.Caption = nome;
    } else {
      SpinEdit2.Value = riga;
      Label5.Caption = nome;
    }
    StatoStruttura.SecondoClicSposta = !StatoStruttura.SecondoClicSposta;
  } else {
    SpinEdit1.Value = riga;
    Label3.Caption = nome;
    // When adding, the length belongs to the new field, so the one of the clicked row is not
    // copied.
    if (Modo == kStrLunghezza || Modo == kStrElimina) {
      bool errore = false;
      SpinEdit2.Value = LeggiIntero(StringGrid1.Cells(2, riga), errore);
    }
  }
  std::string parola;
  if (Modo == kStrElimina) parola = "L'Eliminazione";
  else if (Modo == kStrSposta) parola = "Lo spostamento";
  else if (Modo == kStrAggiungi && riga <= Archivio->Arita) parola = "L'aggiunta";
  if (parola.empty()) {
    Label_h1.Caption = Label_h2.Caption = Label_h3.Caption = "";
  } else {
    Label_h1.Caption = "ATTENZIONE. " + parola + " di un campo comporta la";
    Label_h2.Caption = "ridefinizione di alcuni parametri legati all'anagrafica";
    Label_h3.Caption = "(Es. etichette, moduli, stampa documenti, ecc.).";
  }
}

void TFormArchst::StringGrid1Click(TObject*) { ClickRiga(StringGrid1.Row()); }

void TFormArchst::SpinEdit1Change(TObject*) {
  const int r = SpinEdit1.Value();
  // Follows a typed number to its row; numbers outside the grid are ignored. When ClickRiga itself
  // set the value, the row is already current and nothing more happens.
  if (r >= 1 && r < StringGrid1.RowCount() && r != StringGrid1.Row()) StringGrid1.Row = r;
}

// Fills length and name of the new field from the chosen predefined one. It serves both the list
// and the "<" button, which can take the entry already selected when the window opens.
void TFormArchst::RiportaCampoDef() {
  if (Modo != kStrAggiungi || !GroupBox1.Visible || ComboBox3.ItemIndex() < 0) return;
  const std::string scelto = ComboBox3.Items[ComboBox3.ItemIndex()];
  RecArchivio* a = Archivio;
  // The list is sorted and leaves fields out, so its index is not the predefined number; the
  // number is found again by name among the fields still free.
  for (int n = 1; n <= ContaCampiDef(a); ++n) {
    if (a->DAT.CorrCampiDef[static_cast<size_t>(n)] > 0 || TrovaNomeDefArchivio(a, n) != scelto) continue;
    SpinEdit2.Value = TrovaLunghCampoDef(n, a);
    // Kind of value and format have no control in this window, so they are kept in StatoStruttura.
    TrovaFormatoCampoDef(n, a->TipoArc7, StatoStruttura.TipoValoreDef, StatoStruttura.FormatoDef);
    break;
  }
  Edit1.Text = scelto;
}

void TFormArchst::ComboBox3Change(TObject*) { RiportaCampoDef(); }
void TFormArchst::JvXPButton1Click(TObject*) { RiportaCampoDef(); }

void TFormArchst::Label8DblClick(TObject*) {
  MostraMessaggio("Totale " + std::to_string(LunghezzaRecordStruttura(Archivio)) +
                  " (50-100-130-160-190-220-254-384-508-638-762-892-1016-1524-2032)");
}

// Carries out the mode's action once and logs it. It neither asks for confirmation nor closes the
// window: BitBtn1Click does both.
void TFormArchst::EseguiPassoStruttura() {
  if (Modo == kStrScegli) {
    const int r = StringGrid1.Row();
    if (r >= 1 && r < StringGrid1.RowCount()) {
      // Kept as the text of the number column; ScegliNumeroCampo turns it back into a number.
      StatoStruttura.CampoScelto = StringGrid1.Cells(0, r);
      StatoStruttura.NomeScelto = StringGrid1.Cells(1, r);
    }
  } else {
    Label7.Caption = "* * *   A t t e n d e r e   * * *";
    // The panels are disabled so that no second step can be started from them, and the repaint
    // puts the waiting text on screen before the call below holds up the window.
    Panel1.Enabled = Panel2.Enabled = false;
    Repaint();
    // The second number is a length or a final position depending on the mode, so the mode travels
    // with the values.
    ApplicaPassoStruttura(Archivio, {Modo, SpinEdit1.Value(), SpinEdit2.Value(), Edit1.Text()});
  }
  Label7.Caption = "";
  Panel1.Enabled = Panel2.Enabled = true;
  // Written before any refill, while Label3 still names the field the step was asked for.
  ScriviLogArchivio(1, Label1.Caption + " \"" + Label3.Caption + "\"");
}

void TFormArchst::BitBtn1Click(TObject*) {
  if (Modo == kStrElimina && !ChiediSiNo("Confermi cancellazione campo")) return;
  EseguiPassoStruttura();
  // With the tick the window stays open on the updated structure. A choice closes it in every
  // case.
  if (CheckBox1.Checked() && Modo != kStrScegli) RiempiGrigliaStruttura();
  else ModalResult = mrOk;
}

void TFormArchst::StringGrid1DblClick(TObject* Sender) {
  if (Modo == kStrScegli) BitBtn1Click(Sender);
}


// Opens the window in the given mode and returns when it is closed. A refused request returns
// without showing it.
void ApriStrutturaArchivio(RecArchivio* archivio, int modo) {
  // Cleared before any check, so that a refused or cancelled opening cannot hand back the field
  // chosen the time before.
  StatoStruttura.StrutturaModificata = false;
  StatoStruttura.CampoScelto.clear();
  StatoStruttura.NomeScelto.clear();
  StatoStruttura.Modo = modo;
  if (!archivio || modo < kStrLunghezza || modo > kStrScegli) return;
  // Choosing changes nothing in the structure, so it skips this check and the notice to connected
  // users.
  if (modo != kStrScegli && ControllaSoloServer()) return;
  if (!CaricaArchiviTipo(archivio->TipoArc7)) return;
  if (!ControllaAccesso(16, true, true)) return;
  if (modo != kStrScegli) AvvisaUtentiCollegati();
  {
    TFormArchst f;
    f.Archivio = archivio;
    f.Modo = modo;
    const qoArchst::DatiModo& d = qoArchst::kModi[modo];
    f.Label1.Caption = d.azione;
    f.Label2.Caption = d.etichetta2;
    f.Label4.Caption = d.etichetta4;
    f.BitBtn1.Caption = d.ok;
    f.DimensionaColonne();
    f.RiempiGrigliaStruttura();
    if (modo != kStrScegli) {
      std::string suffisso;
      switch (archivio->TipoArc7) {
        case AArticoli78: suffisso = "_articoli"; break;
        case AClienti7: suffisso = ""; break;
        case AFornitori7: suffisso = "_forn"; break;
        default: suffisso = "_personale";
      }
      // Deleting from the supplier archive, for example, gives
      // "archivi2\cancella_campi_forn.html"; the client pages have no suffix.
      f.Cornice.PaginaGuida = std::string("archivi2\\") + d.pagina + suffisso + ".html";
    }
    const std::string plurale = TrovaNomeTipo(archivio->TipoArc7);
    f.Caption = (modo == kStrScegli ? "Scelta Campo Archivio " : "Modifica Struttura Archivio ") + plurale;
    f.Label9.Caption = "Archivio " + plurale;
    f.ShowModal();
  }
  // Shown after the form is gone, and only if the structure was marked as modified during this
  // opening in multi-user use.
  if (StatoStruttura.StrutturaModificata && Rete.MultiUtenteOk && modo < kStrScegli)
    MostraMessaggio("Attenzione. E' consigliabile riavviare il programma sui client");
}

// Returns the chosen field's number, or 0 when the stored text does not read as a number or is
// negative.
int ScegliNumeroCampo(RecArchivio* archivio) {
  ApriStrutturaArchivio(archivio, kStrScegli);
  bool errore = false;
  const int n = LeggiIntero(StatoStruttura.CampoScelto, errore);
  return errore || n < 0 ? 0 : n;
}

void ScegliTabellaCampo(RecArchivio* archivio) {
  if (!archivio) return;
  const int n = ScegliNumeroCampo(archivio);
  // Drops the 0 of a missing choice and keeps the index within the archive's fields.
  if (n < 1 || n > archivio->Arita) return;
  const INF_CAMPI& c = archivio->DatiCampi[static_cast<size_t>(n)];
  // A field with a blank NFTAB has no table to open; otherwise the file name is that text plus
  // ".tab".
  if (TogliSpazi(c.NFTAB).empty()) return;
  std::string valore;
  ApriTabella(c.NomeCampo, c.NFTAB + ".tab", "", ControllaCampoCodScad(archivio, n), true, true,
              TrovaTipoCategoria(archivio, n), valore);
}
