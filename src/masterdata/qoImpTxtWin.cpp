// The window of the archive import: its controls, the settings they hold, the preview, the data
// grid and the opening routine.
#include <algorithm>

#include "archive/qoArcCar.h"
#include "archive/qoDatPwo.h"
#include "archive/qoServAnag.h"
#include "common/HelpHtml.h"
#include "common/qoCornice.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoLarCol.h"
#include "common/qoMessagg.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "common/qsLegStr.h"
#include "masterdata/qoImpTxtForm.h"
#include "platform/os/QorFile.h"
#include "common/qolibNum.h"
#include "platform/ui/Layout.h"
#include "platform/ui/TitoliGriglia.h"

namespace qoImpTxtWin {
namespace {
// Pairs of a description and its masks, parted by "|"; several masks of one entry are parted by
// ";".
constexpr const char* kFiltroDati = "File Dati|*.txt;*.csv|File testo|*.txt|File csv|*.csv|Tutti i file|*.*";
// The place in this list is the value kept in RecParImp::Delimitatore and in the parameter file,
// so entries must not be reordered; "invio" stands at 11 and must agree with DelimitatoreInvio.
const char* const kDelimitatori[] = {"niente",        ", virgola",   "  tabulazione", "; punto e virgola",
                                     ": due punti",   "  spazio",    "$ dollaro",     "# cancelletto",
                                     "@ chiocciola",  "|  barra",    "* asterisco",   "invio"};
}  // namespace
}  // namespace qoImpTxtWin

namespace qoImpTxtWin {

using F = TFormImpTxt;
constexpr DatiFinestra kFinestra{.Nome = "FormImpTxt", .Caption = "Importa Dati", .Larghezza = 840, .Altezza = 580,
                                 .Posizione = poScreenCenter};
// One row a control: caption, then left, top, width and height within its container. Condivide
// marks two controls laid over the same area, of which AggiornaVisibilita shows one at a time. A
// null caption belongs to a control that has none or gets it at run time.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Label_Descr>(nullptr, 12, 8, 796, 16),
    Ctrl<&F::PageControl1>(nullptr, 8, 30, 824, 500),
    Ctrl<&F::TabParametri>("Parametri"),
    Ctrl<&F::TabCampi>("Campi"),
    Ctrl<&F::TabDati>("Dati"),

    Ctrl<&F::Label_File>("File dati", 8, 10, 100, 16),
    Ctrl<&F::Edit_File>(nullptr, 8, 28, 560, 21).Al<&TEdit::OnChange, &F::CambioImpostazioni>(),
    Ctrl<&F::Button_Scegli>("Scegli ...", 574, 27, 90, 23).Clic<&F::Button_ScegliClick>(),
    // The count of lines, or the number of lines to a record when a record spans several.
    Ctrl<&F::Label_Conta>(nullptr, 8, 54, 400, 16).Condivide<&F::Label_RighePerRecord>(),
    Ctrl<&F::Label_RighePerRecord>("Numero di campi che compongono un record su disco", 8, 54, 320, 16),
    Ctrl<&F::Edit_RighePerRecord>(nullptr, 330, 52, 50, 21).Condivide<&F::Label_Conta>().Con([](TEdit& e) { e.Text = "1"; }),

    Ctrl<&F::RadioGroup_Importare>("Importare:", 8, 80, 180, 62)
        .Con([](TRadioGroup& g) {
          // The order gives the stored value: 0 for the new ones, 1 for all.
          g.Items.Add("solo i nuovi");
          g.Items.Add("tutti");
        })
        .Clic<&F::CambioImpostazioni>(),
    Ctrl<&F::RadioGroup_Chiave>(" Ricerca gli elementi per: ", 196, 80, 180, 82),
    Ctrl<&F::RadioGroup_TipoRiga>(" Tipo di riga ", 384, 80, 180, 62)
        .Con([](TRadioGroup& g) {
          // Index 0 and 1 are the values of TipoRiga that the import and AggiornaVisibilita
          // compare with.
          g.Items.Add("campi delimitati");
          g.Items.Add("campi a lunghezza fissa");
        })
        .Clic<&F::CambioImpostazioni>(),
    Ctrl<&F::RadioGroup_Delimitatore>(" Delimitatore di campo ", 8, 170, 368, 130)
        .Con([](TRadioGroup& g) {
          g.Columns = 3;
          for (const char* d : kDelimitatori) g.Items.Add(d);
        })
        .Clic<&F::CambioImpostazioni>(),
    Ctrl<&F::RadioGroup_Separatore>(" Separatore di testo ", 384, 170, 180, 82)
        .Con([](TRadioGroup& g) {
          // The order must follow Separatore: 0 none, 1 double quote, 2 single quote.
          for (const char* s : {"nessuno", "\"", "'"}) g.Items.Add(s);
        })
        .Clic<&F::CambioImpostazioni>(),

    Ctrl<&F::CheckBox_Conferma>("Chiedere conferma per ogni elemento", 572, 84, 236, 17).Clic<&F::CambioImpostazioni>(),
    Ctrl<&F::CheckBox_Monitora>("Monitorare il risultato", 572, 104, 236, 17).Clic<&F::CambioImpostazioni>(),
    Ctrl<&F::CheckBox_Anteprima>("Anteprima file txt", 572, 124, 236, 17).Clic<&F::CambioImpostazioni>(),
    Ctrl<&F::CheckBox_NomiPrimaRiga>("Nome campi sulla prima riga", 572, 144, 236, 17),
    Ctrl<&F::CheckBox_Salta>("Salta le prime", 572, 164, 110, 17).Clic<&F::CambioImpostazioni>(),
    Ctrl<&F::Edit_Salta>(nullptr, 684, 162, 50, 21),
    Ctrl<&F::CheckBox_Successione>("Importa in successione", 572, 188, 236, 17),
    Ctrl<&F::CheckBox_Primi1000>("Visualizza solo i primi 1000", 572, 208, 236, 17),
    // The METEL price lists: the box when the archive's settings allow them, else the button.
    Ctrl<&F::CheckBox_Metel>("Importazione listini METEL°", 8, 310, 200, 17).Clic<&F::CambioImpostazioni>(),
    Ctrl<&F::Button_Metel>("Listini   METEL°", 8, 306, 120, 23).Condivide<&F::CheckBox_Metel>().Clic<&F::Button_MetelClick>(),
    Ctrl<&F::CheckBox_Moltiplica>("Moltiplicare i prezzi per", 210, 310, 170, 17),
    Ctrl<&F::Edit_Moltiplicatore>(nullptr, 382, 308, 80, 21),
    Ctrl<&F::CheckBox_Divisore>("Divisore prezzi", 470, 310, 120, 17),
    Ctrl<&F::Edit_DivPosizione>(nullptr, 592, 308, 50, 21).Al<&TEdit::OnChange, &F::Edit_DivisoreChange>(),
    Ctrl<&F::Edit_DivLunghezza>(nullptr, 648, 308, 50, 21).Al<&TEdit::OnChange, &F::Edit_DivisoreChange>(),
    Ctrl<&F::CheckBox_Intervallo>("", 8, 340, 320, 17),
    Ctrl<&F::Edit_Dalla>(nullptr, 330, 338, 70, 21),
    Ctrl<&F::Label_Alla>("alla", 406, 341, 30, 16),
    Ctrl<&F::Edit_Alla>(nullptr, 438, 338, 70, 21),
    Ctrl<&F::Edit_Riga>(nullptr, 8, 368, 744, 21).Con([](TEdit& e) { e.ReadOnly = true; }),

    Ctrl<&F::GroupBox_Parametri>(" Parametri ", 8, 396, 744, 70),
    Ctrl<&F::Edit_Parametri>(nullptr, 8, 18, 220, 21).Disabilitata().Al<&TEdit::OnChange, &F::CambioImpostazioni>(),
    Ctrl<&F::Button_Leggi>("Leggi", 234, 17, 70, 23).Clic<&F::Button_LeggiClick>(),
    Ctrl<&F::Button_Salva>("Salva", 310, 17, 70, 23).Clic<&F::Button_SalvaClick>(),
    Ctrl<&F::Button_Modifica>("Modifica", 386, 17, 80, 23).Clic<&F::Button_ModificaClick>(),
    Ctrl<&F::Button_Inizializza>("Inizializza", 472, 17, 80, 23).Clic<&F::Button_InizializzaClick>(),
    Ctrl<&F::CheckBox_Automatico>("Carica e salva i parametri in modo automatico", 8, 46, 300, 17),
    Ctrl<&F::CheckBox_Percorso>("Anche percorso", 320, 46, 150, 17),

    Ctrl<&F::StringGrid1>(nullptr, 4, 4, 470, 460)
        .Con([](TStringGrid& g) {
          // Number and name of the field cannot be edited; the first cell the user can reach is
          // column 2, where StringGrid1KeyDown returns after the end of a row.
          g.FixedCols = 2;
          g.Options = g.Options | goEditing;
        })
        .Al<&TWinControl::OnKeyDown, &F::StringGrid1KeyDown>(),
    Ctrl<&F::RichEdit1>(nullptr, 480, 4, 272, 200).Con([](TRichEdit& r) { r.ReadOnly = true; }),
    Ctrl<&F::StringGrid2>(nullptr, 480, 210, 272, 220).Con([](TStringGrid& g) { g.ColCount = 2; }),
    Ctrl<&F::Button_LeggiNomi>("Leggi", 480, 436, 70, 23).Clic<&F::Button_LeggiNomiClick>(),
    Ctrl<&F::Button_RicavaPos>("Ricava pos.", 556, 436, 90, 23).Clic<&F::Button_RicavaPosClick>(),
    Ctrl<&F::Button_InitTabella>("I", 652, 436, 28, 23)
        .Suggerisce("Inizializza la tabella dei campi")
        .Clic<&F::Button_InitTabellaClick>(),
    Ctrl<&F::Button_InitLunghezze>("L", 684, 436, 28, 23)
        .Suggerisce("Inizializza le Lunghezze e i nomi dei campi")
        .Clic<&F::Button_InitLunghezzeClick>(),

    Ctrl<&F::StringGrid3>(nullptr, 4, 34, 748, 430),
    Ctrl<&F::Button_Visualizza>("Visualizza in tabella", 4, 4, 150, 23).Clic<&F::Button_VisualizzaClick>(),
    Ctrl<&F::Button_Inizio>("Inizio", 160, 4, 70, 23).Clic<&F::Button_InizioClick>(),
    Ctrl<&F::Button_Continua>("Continua", 236, 4, 70, 23).Clic<&F::Button_ContinuaClick>(),

    Ctrl<&F::Button_Importa>("Importa", 8, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::Button_ImportaClick>(),
    // The help page follows the archive, known only when the window opens.
    Ctrl<&F::Button_Help>("Help", 94, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::Button_HelpClick>(),
    Ctrl<&F::Button_Chiudi>("Chiudi", 180, 8, kLarghezzaBottone, kAltezzaBottone),
};

}  // namespace qoImpTxtWin

// Archivio is still null here, so whatever depends on the archive (field table, key choices,
// captions, help page) is left to ApriImportaDati.
TFormImpTxt::TFormImpTxt() : TForm("TFormImpTxt") {
  Cornice.Collega(*this, Panel1, JvGradient1, {.Annulla = &Button_Chiudi});
  DisponiFinestra(*this, qoImpTxtWin::kFinestra, qoImpTxtWin::kControlli);
  OnClose = Evento(this, &TFormImpTxt::FormClose);
}

// NomeParImpRicordato returns a reference, so the assignment itself remembers the name for this
// kind of archive. With the automatic box off an empty name is stored, and the next opening then
// starts with the box off and loads nothing.
void TFormImpTxt::FormClose(TObject*, TCloseAction&) {
  NomeParImpRicordato(Archivio) = CheckBox_Automatico.Checked ? std::string(Edit_Parametri.Text) : "";
}

// Rebuilds the field table from the archive, dropping the positions, flags and constants typed so
// far, and refills the key choices. It runs at opening and again from the button "I".
void TFormImpTxt::InizializzaTabella() {
  RecParImp p;
  p.TipoRiga = RadioGroup_TipoRiga.ItemIndex == 1;
  InizializzaCampiImp(Archivio, p, Importa);
  StringGrid1.ColCount = p.Colonne;
  // Campi holds the headings plus one row a field; at least 2 keeps a row under the headings for
  // an archive without fields.
  StringGrid1.RowCount = std::max<int>(static_cast<int>(p.Campi.size()), 2);
  StringGrid1.ClearCells();
  for (size_t r = 0; r < p.Campi.size(); ++r)
    for (int c = 0; c < p.Colonne; ++c) StringGrid1.Cells(c, static_cast<int>(r)) = p.Campi[r][c];
  // The rows have just been rewritten, so the old list would make Button_ImportaClick ask about
  // changes that no longer stand in the table.
  Cambiate.clear();
  const int w = StringGrid1.ClientWidth();
  // Shares of the grid's width by column. The 0 of column 1 is a placeholder, since the name takes
  // the rest: importing, the others add up to 0.65 and leave it 35%; updating, the first six
  // columns leave it 63%.
  const double frazioni[] = {0.05, 0, 0.06, 0.08, 0.08, 0.1, 0.1, 0.18};
  double resto = 1;
  int usata = 0;
  for (int c = 0; c < p.Colonne; ++c)
    if (c != 1) {
      // A share never cuts the column's title ("Leggi S/N", "Valore da assegnare").
      StringGrid1.ColWidths(c) = std::max(static_cast<int>(w * frazioni[c]), LarghezzaTitolo(StringGrid1, c));
      resto -= frazioni[c];
      usata += StringGrid1.ColWidths(c);
    }
  // The first value guarantees the name its share even when long titles have widened the other
  // columns, in which case the grid grows past its visible width; the second hands it the pixels
  // lost in rounding the shares down.
  StringGrid1.ColWidths(1) = std::max(static_cast<int>(w * resto) - 4, w - usata - 4);
  // The heading and the positions 1 to 150, as many as Button_LeggiNomiClick fills.
  StringGrid2.RowCount = 151;
  StringGrid2.Cells(0, 0) = "Pos.";
  StringGrid2.Cells(1, 0) = "Nome campo";
  // The field names take what the position leaves.
  StringGrid2.ColWidths(1) = std::max(LarghezzaTitolo(StringGrid2, 1), StringGrid2.ClientWidth() - StringGrid2.ColWidths(0) - 4);
  // Needed because the table can be rebuilt while the window is open; without it the choices would
  // be listed twice.
  RadioGroup_Chiave.Items.Clear();
  for (const std::string& s : ScelteChiaveImp(Archivio)) RadioGroup_Chiave.Items.Add(s);
}

// Takes a snapshot of the controls. The handlers work on such copies, so a change made to one
// shows in the window only after MostraParametri or an explicit write to the grid.
RecParImp TFormImpTxt::LeggiParametri() const {
  RecParImp p;
  p.NomeFileDati = Edit_File.Text;
  // No choice gives -1, which becomes the first entry here and in the other groups treated the
  // same way.
  p.Importare = std::max<int>(RadioGroup_Importare.ItemIndex, 0);
  // Left at -1 when nothing is chosen, because RecParImp gives that value a meaning of its own:
  // the second entry.
  p.Chiave = RadioGroup_Chiave.ItemIndex;
  p.TipoRiga = std::max<int>(RadioGroup_TipoRiga.ItemIndex, 0);
  p.Delimitatore = std::max<int>(RadioGroup_Delimitatore.ItemIndex, 0);
  p.Salta = LeggiInteroOZero(Edit_Salta.Text);
  p.RighePerRecord = LeggiInteroOZero(Edit_RighePerRecord.Text);
  p.ConfermaOk = CheckBox_Conferma.Checked;
  p.SaltaOk = CheckBox_Salta.Checked;
  p.AnteprimaOk = CheckBox_Anteprima.Checked;
  p.NomiPrimaRigaOk = CheckBox_NomiPrimaRiga.Checked;
  p.MetelOk = CheckBox_Metel.Checked;
  p.MoltiplicaOk = CheckBox_Moltiplica.Checked;
  p.Moltiplicatore = Edit_Moltiplicatore.Text;
  p.AutomaticoOk = CheckBox_Automatico.Checked;
  p.InSuccessioneOk = CheckBox_Successione.Checked;
  // The group is hidden for fixed-width lines. Its former choice stays in the control but must not
  // reach the run or the saved file, so it counts as none.
  p.Separatore = RadioGroup_Separatore.Visible ? std::max<int>(RadioGroup_Separatore.ItemIndex, 0) : 0;
  p.DivisoreOk = CheckBox_Divisore.Checked;
  p.DivPosizione = Edit_DivPosizione.Text;
  p.DivLunghezza = Edit_DivLunghezza.Text;
  p.Colonne = Importa ? ColonneImporta : ColonneAggiorna;
  // Sized by the grid, headings included, so that Campi[r] is row r of the table and field r of
  // the archive.
  p.Campi.assign(std::max(StringGrid1.RowCount - 0, 1), RigaCampoImp{});
  for (int r = 0; r < StringGrid1.RowCount; ++r)
    for (int c = 0; c < p.Colonne; ++c) p.Campi[r][c] = StringGrid1.Cells(c, r);
  p.IntervalloOk = CheckBox_Intervallo.Checked;
  p.Dalla = LeggiInteroOZero(Edit_Dalla.Text);
  p.Alla = LeggiInteroOZero(Edit_Alla.Text);
  p.MonitoraOk = CheckBox_Monitora.Checked;
  return p;
}

// The reverse of LeggiParametri, with some exceptions: the automatic box, the range of lines and
// the monitor box are not touched and stay as the window has them.
void TFormImpTxt::MostraParametri(const RecParImp& p) {
  Edit_File.Text = p.NomeFileDati;
  RadioGroup_Importare.ItemIndex = p.Importare;
  RadioGroup_Chiave.ItemIndex = p.Chiave;
  RadioGroup_TipoRiga.ItemIndex = p.TipoRiga;
  RadioGroup_Delimitatore.ItemIndex = p.Delimitatore;
  Edit_Salta.Text = std::to_string(p.Salta);
  Edit_RighePerRecord.Text = std::to_string(p.RighePerRecord);
  CheckBox_Conferma.Checked = p.ConfermaOk;
  CheckBox_Salta.Checked = p.SaltaOk;
  CheckBox_Anteprima.Checked = p.AnteprimaOk;
  CheckBox_NomiPrimaRiga.Checked = p.NomiPrimaRigaOk;
  CheckBox_Metel.Checked = p.MetelOk;
  CheckBox_Moltiplica.Checked = p.MoltiplicaOk;
  Edit_Moltiplicatore.Text = p.Moltiplicatore;
  CheckBox_Successione.Checked = p.InSuccessioneOk;
  RadioGroup_Separatore.ItemIndex = p.Separatore;
  CheckBox_Divisore.Checked = p.DivisoreOk;
  Edit_DivPosizione.Text = p.DivPosizione;
  Edit_DivLunghezza.Text = p.DivLunghezza;
  // For fixed-width lines the column holds the character a value starts at, for delimited ones the
  // place of the value in the line.
  StringGrid1.Cells(3, 0) = p.TipoRiga == 1 ? "Da car." : "Posiz.";
  // Starts at row 1 and column 2 because headings, numbers and names belong to the archive as it
  // is now, not to the settings shown. Both limits are checked since p and the grid may differ in
  // size.
  for (int r = 1; r < static_cast<int>(p.Campi.size()) && r < StringGrid1.RowCount; ++r)
    for (int c = 2; c < p.Colonne && c < StringGrid1.ColCount; ++c) StringGrid1.Cells(c, r) = p.Campi[r][c];
  SegnaRighe(p.Cambiate);
  AggiornaVisibilita();
}

// Keeps the list and the marks in the grid in step. Callers pass an empty list once the user has
// accepted the rows or saved them.
void TFormImpTxt::SegnaRighe(const std::vector<RigaCampoCambiata>& cambiate) {
  Cambiate = cambiate;
  SegnaRigheCampi(StringGrid1, cambiate);
}

// Begins from the settings on screen because the reader needs the size and field names of the
// present table to put the saved rows in their place. On failure nothing is shown, so the controls
// keep their values.
bool TFormImpTxt::LoadParImp() {
  RecParImp p = LeggiParametri();
  const std::string percorso = PercorsoParImp(Edit_Parametri.Text);
  // Without the :: the name would mean this method, which takes no arguments.
  if (!::LoadParImp(percorso, p)) return false;
  MostraParametri(p);
  // After MostraParametri, which has just put the name of the data file in Edit_File.
  CaricaAnteprima();
  return true;
}

bool TFormImpTxt::SaveParImp() { return ::SaveParImp(PercorsoParImp(Edit_Parametri.Text), LeggiParametri()); }

// Fills RichEdit1, which is more than a preview: the field names and the data grid are later taken
// from its lines. NumRighe ends as the number of lines, as 0 for a named file not read, or as -1
// without a name.
void TFormImpTxt::CaricaAnteprima() {
  const std::string nome = TogliSpazi(Edit_File.Text);
  RichEdit1.Clear();
  // The preview and the field names of the first line read the file as the import does.
  TFileImport file;
  // The file is read last, so an empty name or an unticked preview costs no reading.
  if (!nome.empty() && CheckBox_Anteprima.Checked && LeggiFileImport(nome, file)) {
    TStringList righe;
    for (const std::string& r : file.Righe) righe.Add(r);
    RichEdit1.Lines.Assign(righe);
    RichEdit1.Hint = " " + nome + " ";
    NumRighe = RichEdit1.Lines.Count();
  } else {
    NumRighe = nome.empty() ? -1 : 0;
  }
  AggiornaVisibilita();
}

// Recomputes the whole state from one snapshot instead of reacting to a single control, so it can
// be called at any time and in any order with other changes.
void TFormImpTxt::AggiornaVisibilita() {
  const RecParImp p = LeggiParametri();
  const bool articoli = Archivio && Archivio->DAT.TipoArchArticoliOk;
  const bool delimitato = p.TipoRiga == 0;
  const bool grande = NumRighe > RigheFileGrande;
  Button_Importa.Visible = TestoNonVuoto(Edit_File.Text);
  Button_Salva.Visible = TestoNonVuoto(Edit_Parametri.Text);
  RadioGroup_Importare.Visible = Importa;
  // Hidden when an import takes all the lines. An update shows it whatever Importare holds, since
  // that group is hidden then.
  RadioGroup_Chiave.Visible = !(Importa && p.Importare == 1);
  RadioGroup_Delimitatore.Visible = RadioGroup_Separatore.Visible = delimitato;
  RichEdit1.Visible = p.AnteprimaOk;
  // The names are cut out of the preview by delimiter, so the list needs delimited lines and a
  // preview that holds some.
  StringGrid2.Visible = delimitato && p.AnteprimaOk && NumRighe > 0;
  const bool invio = delimitato && p.Delimitatore == DelimitatoreInvio;
  Label_RighePerRecord.Visible = Edit_RighePerRecord.Visible = invio;
  Label_Conta.Visible = !invio;
  TabDati.TabVisible = NumRighe > 0;
  CheckBox_Primi1000.Visible = grande;
  // Once hidden the box could no longer be unticked by the user, and the data grid would go on
  // stopping at 1000 records. It has no click handler, so this does not come back here.
  if (!grande && CheckBox_Primi1000.Checked) CheckBox_Primi1000.Checked = false;
  // For an items archive one of the two is shown: the button applies the preset, and unticking the
  // box brings the button back.
  CheckBox_Metel.Visible = articoli && p.MetelOk;
  Button_Metel.Visible = articoli && !p.MetelOk;
  for (TControl* c : std::initializer_list<TControl*>{&CheckBox_Moltiplica, &Edit_Moltiplicatore, &CheckBox_Divisore,
                                                      &Edit_DivPosizione, &Edit_DivLunghezza})
    c->Visible = articoli;
  const bool metel = articoli && p.MetelOk;
  // While the METEL setting is on, the kind of line and the lines to skip cannot be changed by
  // hand; unticking its box leads back here and frees them.
  RadioGroup_TipoRiga.Enabled = CheckBox_Salta.Enabled = Edit_Salta.Enabled = !metel;
  // Elements expected: 1001 lines with 1 skipped and 10 lines a record give 100. A result of 0 or
  // less, as with no file read, leaves the label blank.
  int n = NumRighe;
  if (p.SaltaOk) n -= p.Salta;
  if (invio) n = DividiIntero(n, p.RighePerRecord);
  Label_Conta.Caption = n > 0 ? LeggiNomeElemento(Archivio) + " da leggere " + std::to_string(n) : "";
  Changed();
}

// The sender does not matter, because the state is worked out again as a whole.
void TFormImpTxt::CambioImpostazioni(TObject*) { AggiornaVisibilita(); }

void TFormImpTxt::Edit_DivisoreChange(TObject*) {
  Edit_Moltiplicatore.Text = RiformattaNumero(Edit_Moltiplicatore.Text, 26, true);
}

void TFormImpTxt::Button_ScegliClick(TObject*) {
  OpenDialog1.Title = "Archivio da importare";
  OpenDialog1.Filter = qoImpTxtWin::kFiltroDati;
  if (!OpenDialog1.Execute()) return;
  Edit_File.Text = OpenDialog1.FileName;
  // Asked for here because the change handler of Edit_File updates the visibility without reading
  // the file.
  CaricaAnteprima();
}

// Runs the import or the update with the settings on screen. The run is synchronous: its results
// arrive through the two callbacks before ImportaAggiorna returns.
void TFormImpTxt::Button_ImportaClick(TObject*) {
  // Parameters saved before the archive's fields changed are not run unseen; asked once.
  if (!Cambiate.empty()) {
    if (!ChiediSiNo(DomandaStrutturaCambiata(Cambiate))) return;
    // Forgets the accepted changes, so a further run from the same window does not ask again.
    SegnaRighe({});
  }
  const RecParImp p = LeggiParametri();
  TImportazione imp(Archivio, p, Importa, NumRighe);
  imp.Caption = Caption;
  // The preview box becomes the list of results; it is forced visible below because the preview
  // may be switched off.
  RichEdit1.Clear();
  RichEdit1.Hint = " Risultati ";
  RichEdit1.Visible = true;
  // Both callbacks capture the window, which outlives imp, a local of this method.
  imp.Risultato = [this](const std::string& s) { RichEdit1.Lines.Add(s); };
  imp.Monitor = [this](const std::string& riga, int n) {
    Edit_Riga.Text = riga;
    Label_Conta.Caption = "Lette N. di righe: " + std::to_string(n);
    // Draws at once, since the run does not give control back to the window between lines.
    Repaint();
  };
  imp.ImportaAggiorna();
  // RichEdit1 with the results stands on this page.
  PageControl1.ActivePage = &TabCampi;
  if (CheckBox_Automatico.Checked && TestoNonVuoto(Edit_Parametri.Text)) SaveParImp();
  // Setting ModalResult closes the window; importing in succession leaves it open for the next
  // file.
  if (!CheckBox_Successione.Checked) ModalResult = mrOk;
}

// A failed save keeps the marks, and with them the question before a run.
void TFormImpTxt::Button_SalvaClick(TObject*) {
  // Saved as the table now stands: the rows are where the user left them.
  if (SaveParImp()) SegnaRighe({});
}

void TFormImpTxt::Button_LeggiClick(TObject*) {
  OpenDialog1.Title = "File Parametri";
  OpenDialog1.Filter = "File Parametri|*.fpi";
  if (!OpenDialog1.Execute()) return;
  std::string nome = CambiaEstensione(OpenDialog1.FileName, "fpi");
  // Without "Anche percorso" just the file name is kept, and PercorsoParImp then looks for it in
  // the archives folder: C:\Dati\listino.fpi becomes listino.fpi.
  if (!CheckBox_Percorso.Checked) nome = EstraiNomeFile(nome);
  Edit_Parametri.Text = nome;
  LoadParImp();
}

// Proposes the archive's own name, in lower case with a capital first letter (ARTICOLI would give
// Articoli); PercorsoParImp adds the extension.
void TFormImpTxt::Button_InizializzaClick(TObject*) {
  Edit_Parametri.Text = PrimaMaiuscola(Minuscolo(Archivio ? Archivio->NOME_ARCH7 : ""));
}

// Opens what ApriImportaDati hid and the control table disabled; nothing in the window closes it
// again.
void TFormImpTxt::Button_ModificaClick(TObject*) {
  Edit_Parametri.Enabled = true;
  Button_Leggi.Visible = CheckBox_Automatico.Visible = CheckBox_Percorso.Visible = Button_Inizializza.Visible = true;
  Changed();
}

// The preset works on a copy of the settings, so what it leaves alone comes back to the controls
// as it was.
void TFormImpTxt::Button_MetelClick(TObject*) {
  RecParImp p = LeggiParametri();
  ImpostaListiniMetel(Archivio, p);
  MostraParametri(p);
}

void TFormImpTxt::Button_LeggiNomiClick(TObject*) {
  std::string riga;
  const RecParImp p = LeggiParametri();
  // A record of "invio" spreads its names over several lines; an empty or zero number counts as
  // one.
  const int k = p.Delimitatore == DelimitatoreInvio ? std::max(p.RighePerRecord, 1) : 1;
  // Joined as LeggiRecordImport joins a record, trimmed and with a tab after each line: "Codice"
  // and "Nome" give "Codice", tab, "Nome", tab.
  for (int i = 0; i < k && i < RichEdit1.Lines.Count(); ++i)
    riga += k > 1 ? TogliSpazi(RichEdit1.Lines[i]) + "\t" : RichEdit1.Lines[i];
  const std::vector<std::string> nomi = LeggiNomiCampiRiga(riga, p);
  // Needs nomi to hold 150 entries, one for each position; entry r - 1 is the name at position r.
  for (int r = 1; r <= 150; ++r) {
    StringGrid2.Cells(0, r) = std::to_string(r);
    StringGrid2.Cells(1, r) = nomi[r - 1];
  }
}

void TFormImpTxt::Button_RicavaPosClick(TObject*) {
  // A blank first name is taken as a list not read yet.
  if (TestoVuoto(StringGrid2.Cells(1, 1))) Button_LeggiNomiClick(this);
  std::vector<std::string> nomi;
  for (int r = 1; r <= 150; ++r) nomi.push_back(StringGrid2.Cells(1, r));
  RecParImp p = LeggiParametri();
  RicavaPosizioniCampi(nomi, p);
  // Column 3 alone is written back, so lengths, flags and constants typed by the user stay.
  for (int r = 1; r < static_cast<int>(p.Campi.size()); ++r) StringGrid1.Cells(3, r) = p.Campi[r][3];
}

// Shows what the import would read, getting the values from TImportazione::ValoriRiga without
// starting a run.
void TFormImpTxt::VisualizzaDatiImportati() {
  const RecParImp p = LeggiParametri();
  TImportazione imp(Archivio, p, Importa, NumRighe);
  const int salta = p.SaltaOk ? p.Salta : 0;
  // One row more than the lines left, for the headings: 5000 lines with 10 skipped give 4991 rows,
  // or 1003 when limited to the first 1000.
  int righe = std::max(NumRighe - salta + 1, 2);
  if (CheckBox_Primi1000.Checked) righe = std::min(righe, 1003);
  const int n = Archivio ? Archivio->Arita : 0;
  StringGrid3.ColCount = n + 1;
  StringGrid3.RowCount = righe;
  StringGrid3.ClearCells();
  Edit_Dalla.Text = "1";
  Edit_Alla.Text = std::to_string(righe - 1);
  StringGrid3.Cells(0, 0) = "N.";
  std::vector<std::string> intestazioni;
  // The names are on the first line of the file, so it is read from there even when the skip
  // passes over it, and split like any record.
  if (p.NomiPrimaRigaOk && RichEdit1.Lines.Count() > 0) imp.ValoriRiga(RichEdit1.Lines[0], intestazioni);
  for (int c = 1; c <= n; ++c) {
    // A field neither named by the file nor given both a position and a length in the table keeps
    // this number as its heading.
    std::string h = "Cp-" + std::to_string(c);
    if (p.NomiPrimaRigaOk && c < static_cast<int>(intestazioni.size()))
      h = intestazioni[c];
    else if (LeggiInteroOZero(p.Campi[c][3]) > 0 && LeggiInteroOZero(p.Campi[c][4]) > 0)
      h = TogliSpazi(p.Campi[c][1]);
    StringGrid3.Cells(c, 0) = h;
  }
  std::vector<std::string> valori;
  int r = 1;
  // The records as the import reads them.
  std::vector<std::string> linee;
  linee.reserve(static_cast<size_t>(RichEdit1.Lines.Count()));
  for (int i = 0; i < RichEdit1.Lines.Count(); ++i) linee.push_back(RichEdit1.Lines[i]);
  // The clamp matters because a negative skip would turn into a huge unsigned position.
  // senzaChiusura starts at the number of lines, as the reader expects, and is kept across the
  // calls.
  size_t pos = static_cast<size_t>(std::max(salta, 0)), senzaChiusura = linee.size();
  std::string riga;
  while (LeggiRecordImport(linee, pos, p, riga, &senzaChiusura)) {
    if (CheckBox_Primi1000.Checked && r > 1000) break;
    // When a numeric error stops the display, the row is still written below before the loop ends,
    // so the user sees where it stopped.
    const bool ok = imp.ValoriRiga(riga, valori);
    if (r >= StringGrid3.RowCount) StringGrid3.RowCount = r + 100;
    StringGrid3.Cells(0, r) = std::to_string(r);
    // valori is indexed by field number, so entry 0 is skipped and value c goes under heading c.
    for (int c = 1; c <= n && c < static_cast<int>(valori.size()); ++c) StringGrid3.Cells(c, r) = valori[c];
    ++r;
    if (!ok) break;
  }
  AdattaColonneGriglia(StringGrid3, 0, n, 0, std::min(r, StringGrid3.RowCount - 1), n, false);
}

void TFormImpTxt::Button_VisualizzaClick(TObject*) {
  VisualizzaDatiImportati();
  PageControl1.ActivePage = &TabDati;
  if (CheckBox_Automatico.Checked && TestoNonVuoto(Edit_Parametri.Text)) SaveParImp();
}

void TFormImpTxt::Button_InizioClick(TObject*) { CercaFraseGriglia(true, StringGrid3, 1, 0); }
// Starts one row below the current one, so that the row just found is not found again.
void TFormImpTxt::Button_ContinuaClick(TObject*) { CercaFraseGriglia(false, StringGrid3, StringGrid3.Row + 1, 0); }
void TFormImpTxt::Button_InitTabellaClick(TObject*) { InizializzaTabella(); }

// Milder than the button "I": number, name and field length are renewed from the archive, while
// positions, lengths to read, flags and constants stay.
void TFormImpTxt::Button_InitLunghezzeClick(TObject*) {
  for (int r = 1; Archivio && r <= Archivio->Arita && r < StringGrid1.RowCount; ++r) {
    // The mark of a changed row is carried by the number cell, so it is read from the old text and
    // put into the new one.
    StringGrid1.Cells(0, r) = NumeroRigaCampo(r, RigaCampoSegnata(StringGrid1.Cells(0, r)));
    StringGrid1.Cells(1, r) = Archivio->DatiCampi[r].NomeCampo;
    StringGrid1.Cells(2, r) = std::to_string(Archivio->DatiCampi[r].LunghCampo);
  }
}

void TFormImpTxt::Button_HelpClick(TObject*) { ApriGuida(PaginaAiuto); }

// Tidies the cell when it is left with Return or Tab; other keys pass untouched.
void TFormImpTxt::StringGrid1KeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key != VK_RETURN && Key != VK_TAB) return;
  const int r = StringGrid1.Row, c = StringGrid1.Col;
  std::string v = StringGrid1.Cells(c, r);
  // A lone "+" repeats the cell above. Row 1 is excluded, as the headings lie over it.
  if (r >= 2 && v == "+")
    v = StringGrid1.Cells(c, r - 1);
  else
    v = TogliControlloESpazi(v);
  // The checks by column also apply to a repeated value: position and length must be numbers, and
  // the flags are put in capitals, so "s" becomes "S".
  if (c == 3 || c == 4) v = ControllaNumero(v, 0);
  if (c == 5 || c == 6) v = Maiuscolo(TogliSpazi(v));
  StringGrid1.Cells(c, r) = v;
  if (Key == VK_RETURN) {
    // Return goes to the right, then to the first editable cell of the next row, and stays on the
    // last cell of the table.
    if (c + 1 < StringGrid1.ColCount)
      StringGrid1.Col = c + 1;
    else if (r + 1 < StringGrid1.RowCount) {
      StringGrid1.Row = r + 1;
      StringGrid1.Col = StringGrid1.FixedCols;
    }
    // Marks Return as handled, so the grid does not act on it too; Tab keeps its usual effect.
    Key = 0;
  }
}

// Opens the window after the checks that can stop it: the archive, the access right, then the
// loading of the archives for an import or the choice of elements for an update.
void ApriImportaDati(RecArchivio* archivio, bool importa) {
  if (!archivio) return;
  // The right of the archive written, as the bulk change and the items' import ask it.
  if (!ControllaAccesso(TrovaModuloAnagrafica(archivio->TipoArc7), true, true)) return;
  if (importa) {
    if (!CaricaArchiviTipo(archivio->TipoArc7)) return;
  } else if (!ApriRicerca || !ApriRicerca(archivio, "Elementi su cui effettuare l'aggiornamento", false, true, false,
                                          false, false, false)) {
    return;
  }
  TFormImpTxt f;
  f.Archivio = archivio;
  f.Importa = importa;
  f.RadioGroup_TipoRiga.ItemIndex = 0;
  f.RadioGroup_Delimitatore.ItemIndex = 0;
  f.RadioGroup_Importare.ItemIndex = 0;
  f.RadioGroup_Separatore.ItemIndex = 0;
  f.CheckBox_Anteprima.Checked = true;
  // Comes after Archivio, Importa and the kind of line, which it reads, and before any parameters
  // are loaded, since these are matched against its rows.
  f.InizializzaTabella();
  const std::string nome = LeggiNomeElemento(archivio);
  static const char* const pagine[2][4] = {
      {"archivi2\\aggiorna_dati_articoli.html", "archivi2\\aggiorna_dati_clienti.html",
       "archivi2\\aggiorna_dati_fornitori.html", "archivi2\\aggiorna_dati_personale.html"},
      {"archivi2\\importa_articoli_arc.html", "archivi2\\importa_clienti_arc.html",
       "archivi2\\importa_fornitori_arc.html", "archivi2\\importa_personale_arc.html"}};
  // Items, customers and suppliers have their own column of help pages; any other kind falls to
  // the last one, personnel. The row is chosen by importa, false giving the update pages.
  const int k = archivio->TipoArc7 == AArticoli78 ? 0 : archivio->TipoArc7 == AClienti7 ? 1
                : archivio->TipoArc7 == AFornitori7 ? 2 : 3;
  f.PaginaAiuto = pagine[importa][k];
  if (importa) {
    f.Caption = "Importa Nuovi " + nome;
    f.Label_Descr.Caption = "Consente di importare " + nome + " da un file di testo";
    f.Button_Importa.Caption = "Importa";
    f.CheckBox_Intervallo.Caption = "Per l'importazione utilizza solo le righe dalla";
  } else {
    f.Caption = "Aggiorna Dati " + nome;
    f.Label_Descr.Caption = "Consente di aggiornare i dati degli elementi ricercati leggendoli da un file di testo";
    f.Button_Importa.Caption = "Aggiorna";
    f.CheckBox_Intervallo.Caption = "Per l'aggiornamento utilizza solo le righe dalla";
  }
  f.Edit_Parametri.Text = NomeParImpRicordato(archivio);
  // A remembered name means that the last window on this kind of archive was closed in automatic
  // mode, so the mode comes back with it.
  f.CheckBox_Automatico.Checked = TestoNonVuoto(f.Edit_Parametri.Text);
  // Parameters never saved yet (a new installation's remembered names) open an empty table,
  // which the first import saves under that name; a file that is there but unreadable is told.
  if (f.CheckBox_Automatico.Checked && FileExists(PercorsoParImp(f.Edit_Parametri.Text))) f.LoadParImp();
  f.Button_Leggi.Visible = f.CheckBox_Automatico.Visible = f.CheckBox_Percorso.Visible = f.Button_Inizializza.Visible =
      false;
  f.PageControl1.ActivePage = &f.TabParametri;
  f.OpenDialog1.InitialDir = RisolviCartella(Cartelle.CartellaArchivi);
  // Needed when no parameters were loaded, as nothing else has yet set the visibility for this
  // archive.
  f.AggiornaVisibilita();
  f.ShowModal();
}
