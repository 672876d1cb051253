// The window of the bulk change: its controls, captions and visibility, and its opening.
#include <array>

#include "archive/qoArcEle.h"
#include "common/qoServizi.h"
#include "archive/qoDatPwo.h"
#include "archive/qoServAnag.h"
#include "common/HelpHtml.h"
#include "common/qoCalcol.h"
#include "common/qoCornice.h"
#include "common/qoDomandBarra.h"
#include "common/qoTabell.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "masterdata/qoArModRForm.h"
#include "masterdata/qoCateg.h"
#include "masterdata/qoRicerCond.h"
#include "common/qolibNum.h"
#include "platform/ui/Layout.h"

namespace qoArModRWin {
namespace {
// The target entry chosen last, per kind index (items, clients, suppliers, personnel), for the run.
struct RecStatoModRapida {
  // Holds the entry's text and not its position, so it still finds the right field when the list
  // of entries differs at the next opening; a text that is no longer listed falls back to the
  // first entry.
  std::array<std::string, 4> UltimaVoce;
};
RecStatoModRapida StatoModRapida;

// Every type other than the three named ones shares slot 3, which keeps the result inside the four
// slots of UltimaVoce. The pointer is read unchecked: ApriModificaRapida has already returned on a
// null archive.
int IndiceKind(const RecArchivio* a) {
  switch (a->TipoArc7) {
    case AArticoli78: return 0;
    case AClienti7: return 1;
    case AFornitori7: return 2;
    default: return 3;
  }
}

// The order is a contract: an entry's position is the radio item, the page index of PageControl1
// and the Tipo that LeggiScelte passes on. Moving an entry means moving its tab and its kParole
// text too.
const char* const kTipi[] = {"Inserire un Valore Costante",
                             "Inserire un Numero, Progressivo, ...",
                             "Inserire un Numero Casuale",
                             "Copiare il contenuto di un Campo in un altro",
                             "Calcolare il contenuto di più Campi",
                             "Sostituisci ... nel Campo ",
                             "Crea Regione dalla Provincia"};
// Runs parallel to kTipi, one phrase per page. ScriviDescrizioni reads positions 0 to 6, so a
// shorter list would be read past its end.
const char* const kParole[] = {"il seguente valore",
                               "un valore progressivo",
                               "un valore causale",
                               " il campo origine opportunamente modificato",
                               "il risultato della seguente formula",
                               "il risultato della sostituzione effettuata",
                               "la sigla della regione di appartenenza."};
}  // namespace
}  // namespace qoArModRWin

void AzzeraStatoModificaRapida() {
  qoArModRWin::StatoModRapida = qoArModRWin::RecStatoModRapida{};
}
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraStatoModificaRapida);

namespace qoArModRWin {

using F = TFormArModR;
template <size_t I>
constexpr auto Descrizione() {
  // All seven captions take the same place, one on each page. They end at 24 from the top and the
  // highest page control starts at 26, so a taller caption would run into the controls below it.
  return Ctrl<Elemento<&F::Descr, I>{}>(nullptr, 8, 8, 596, 16);
}
constexpr auto kSoloElenco = [](TComboBox& c) { c.Style = csDropDownList; };
constexpr DatiFinestra kFinestra{.Nome = "FormArModR", .Caption = "Modifica rapida dell'anagrafica", .Larghezza = 640,
                                 .Altezza = 480, .Posizione = poScreenCenter};
// Each row ties a member of the form to its caption, bounds and handlers; DisponiFinestra applies
// the table in the constructor. A handler must therefore cope with a form whose Archivio is not
// set yet.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Label_Campo>("Campo da modificare", 12, 12, 200, 16),
    Ctrl<&F::ComboBox_Campo>(nullptr, 12, 30, 260, 21)
        .Con([](TComboBox& c) {
          // The user can only pick from the list, so the text is either empty or one of the
          // entries that CampoDaVoce is asked to turn into a field number.
          c.Style = csDropDownList;
          c.DropDownCount = 20;
        })
        .Al<&TComboBox::OnChange, &F::ComboBox_CampoChange>(),
    Ctrl<&F::Label_Anagrafica>("", 12, 56, 200, 16),
    Ctrl<&F::RadioGroup_Tipo>(" Tipo di modifica del campo ", 290, 8, 338, 150)
        .Con([](TRadioGroup& g) {
          // Stops at six on purpose: the seventh type, the region, is added by ApriModificaRapida
          // together with its tab, which starts hidden in this table.
          for (int i = 0; i < 6; ++i) g.Items.Add(kTipi[i]);
        })
        .Clic<&F::RadioGroup_TipoClick>(),
    Ctrl<&F::PageControl1>(nullptr, 12, 166, 616, 230).Al<&TPageControl::OnChange, &F::PageControl1Change>(),
    Ctrl<&F::TabCostante>("Costante"),
    Ctrl<&F::TabProgressivo>("Progressivo"),
    Ctrl<&F::TabCasuale>("Casuale"),
    Ctrl<&F::TabCopia>("Copia"),
    Ctrl<&F::TabCalcola>("Calcola"),
    Ctrl<&F::TabSostituisci>("Sostituisci"),
    Ctrl<&F::TabRegione>("Regione").Con([](TTabSheet& t) { t.TabVisible = false; }),

    Ctrl<&F::Label_Costante>("Valore Costante da inserire nel campo:", 8, 40, 200, 16),
    Ctrl<&F::Edit_Costante>(nullptr, 8, 60, 400, 21),
    Ctrl<&F::Button_Tabella>("...", 412, 59, 26, 23)
        .Suggerisce("Visualizza tabella associata al campo")
        .Clic<&F::Button_TabellaClick>(),

    Ctrl<&F::Label_NumIniziale>("Numero iniziale", 8, 40, 200, 16),
    Ctrl<&F::Edit_NumIniziale>(nullptr, 130, 38, 120, 21).Con([](TEdit& e) { e.Text = "1"; }),
    Ctrl<&F::Label_Incremento>("Incremento", 8, 70, 200, 16),
    Ctrl<&F::Edit_Incremento>(nullptr, 130, 68, 120, 21).Con([](TEdit& e) { e.Text = "1"; }),
    Ctrl<&F::Label_LunghMin>("Lunghezza minima", 8, 100, 200, 16),
    Ctrl<&F::Edit_LunghMin>(nullptr, 130, 98, 60, 21),
    Ctrl<&F::CheckBox_CodInterno>("Codice Interno", 300, 40, 200, 17).Clic<&F::CheckBox_ProgressivoClick>(),
    Ctrl<&F::CheckBox_CodBarre>("Codice a Barre", 300, 70, 200, 17).Clic<&F::CheckBox_ProgressivoClick>(),

    Ctrl<&F::Label_Compreso>("compreso fra i due numeri espressi di seguito", 8, 26, 400, 16),
    Ctrl<&F::Label_DaNumero>("Da numero", 8, 56, 200, 16),
    Ctrl<&F::Edit_DaNumero>(nullptr, 130, 54, 120, 21).Al<&TWinControl::OnExit, &F::Edit_DaNumeroExit>(),
    Ctrl<&F::Label_ANumero>("A numero", 8, 86, 200, 16),
    Ctrl<&F::Edit_ANumero>(nullptr, 130, 84, 120, 21),
    Ctrl<&F::Label_LunghMinCas>("Lunghezza minima", 8, 116, 200, 16),
    Ctrl<&F::Edit_LunghMinCas>(nullptr, 130, 114, 60, 21),

    Ctrl<&F::Label_Origine>("Campo origine:", 8, 34, 200, 16),
    Ctrl<&F::ComboBox_Origine>(nullptr, 8, 52, 250, 21).Con(kSoloElenco),
    Ctrl<&F::RadioGroup_Copia>(" Tipo di copia ", 270, 28, 336, 170)
        .Con([](TRadioGroup& g) {
          g.Columns = 1;
          // The order fixes the copy type, which is the position plus 1: "Copiare Tutto" is 1, the
          // four choices that work on a word are 2 to 5, prefix and suffix is 6.
          // AggiornaVisibilita and LeggiScelte both count this way.
          for (const char* c : {"Copiare Tutto", "Copiare la Prima Parola", "Copiare l'Ultima Parola",
                                "Trasferire la Prima Parola", "Trasferire l'Ultima Parola",
                                "Aggiungere Prefisso e/o Suffisso", "Trasformare in Maiuscolo",
                                "Trasformare in Minuscolo", "Trasformare in Minuscolo (tranne l'iniziale)",
                                "Trasferire solo i numeri", "Decodifica Tabella"})
            g.Items.Add(c);
        })
        .Clic<&F::RadioGroup_CopiaClick>(),
    // The separator (copy of a word) and the prefix (prefix and suffix) take turns in one place.
    Ctrl<&F::Label_Separatore>("Carattere separatore parole", 8, 84, 200, 16).Condivide<&F::Label_Prefisso>(),
    Ctrl<&F::Edit_Separatore>(nullptr, 190, 82, 30, 21).Condivide<&F::Edit_Prefisso>(),
    Ctrl<&F::Label_Prefisso>("Prefisso", 8, 84, 200, 16),
    Ctrl<&F::Edit_Prefisso>(nullptr, 70, 82, 188, 21).Condivide<&F::Label_Separatore>(),
    Ctrl<&F::Label_Suffisso>("Suffisso", 8, 112, 200, 16),
    Ctrl<&F::Edit_Suffisso>(nullptr, 70, 110, 188, 21),
    Ctrl<&F::CheckBox_Spazio>("Inserire spazio", 8, 140, 200, 17),
    Ctrl<&F::CheckBox_TogliSpazi>("Togliere gli spazi dal campo modificato", 8, 170, 258, 17),

    Ctrl<&F::RadioButton_Formula>("Formula:", 8, 36, 90, 17).Clic<&F::RadioButton_CalcolaClick>(),
    Ctrl<&F::Edit_Formula>(nullptr, 100, 34, 470, 21),
    Ctrl<&F::Button_Calcolatrice>("=", 576, 33, 26, 23)
        .Suggerisce("Visualizza la calcolatrice")
        .Clic<&F::Button_CalcolatriceClick>(),
    Ctrl<&F::Label_UsoFormula>("Usare: @nn  ( ) / * - + ^  SQRT SQR SIN COS ARCTAN LN LOG EXP FATT ABS PI POS", 100,
                               60, 500, 16),
    Ctrl<&F::CheckBox_SoloSostituire>("Sostituire solo i campi dell'anagrafica senza calcolare il risultato", 100, 84,
                                      500, 17),
    Ctrl<&F::RadioButton_Lire>("Convertire in Lire", 8, 130, 200, 17).Clic<&F::RadioButton_CalcolaClick>(),

    Ctrl<&F::Label_Ricercare>("Ricercare", 8, 40, 200, 16),
    Ctrl<&F::Edit_Ricercare>(nullptr, 130, 38, 300, 21),
    Ctrl<&F::Label_SostituireCon>("e sostituire con", 8, 70, 200, 16),
    Ctrl<&F::Edit_SostituireCon>(nullptr, 130, 68, 300, 21),

    Ctrl<&F::Label_Regione2>("Questa viene creata in base al contenuto del campo Provincia.", 8, 26, 500, 16),
    Ctrl<&F::Label_Provincia>("Campo contenente la provincia", 8, 56, 200, 16),
    Ctrl<&F::ComboBox_Provincia>(nullptr, 8, 74, 260, 21).Con(kSoloElenco),

    Ctrl<&F::ProgressBar1>(nullptr, 12, 404, 616, 16).Nascosta(),
    // Above the button bar, not under it.
    Ctrl<&F::CheckBox_Successione>("Effettuare più modifiche in successione", 12, 420, 300, 17),
    Ctrl<&F::Button_Modifica>("Modifica", 8, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::Button_ModificaClick>(),
    Ctrl<&F::Button_Chiudi>("Chiudi", 94, 8, kLarghezzaBottone, kAltezzaBottone),
    Ctrl<&F::Button_Help>("Help", 180, 8, kLarghezzaBottone, kAltezzaBottone),
    // What each page does, at the top of the page.
    Descrizione<0>(), Descrizione<1>(), Descrizione<2>(), Descrizione<3>(), Descrizione<4>(), Descrizione<5>(),
    Descrizione<6>(),
};

}  // namespace qoArModRWin

TFormArModR::TFormArModR() : TForm("TFormArModR") {
  // Set before the frame is linked, because PaginaGuida takes its value from it below.
  HelpFile = "anagrafica\\modifica_rapida.html";
  // Chiudi and Help have no click handler in kControlli; they are handed to the frame here as its
  // cancel and help buttons.
  Cornice.Collega(*this, Panel1, JvGradient1, {.Annulla = &Button_Chiudi, .Aiuto = &Button_Help});
  Cornice.PaginaGuida = HelpFile;
  DisponiFinestra(*this, qoArModRWin::kFinestra, qoArModRWin::kControlli);
}

// Rewrites the captions of all seven pages at once, so changing page needs no new text. It depends
// on Archivio, Selezionati and the chosen field, and has to run again when one of them changes.
void TFormArModR::ScriviDescrizioni() {
  // Without an archive, or with a text that is no field, the number stays below 1 and the name
  // stays empty; DatiCampi is then never indexed.
  const int n = Archivio ? CampoDaVoce(Archivio, ComboBox_Campo.Text) : 0;
  const std::string nome = n > 0 ? Archivio->DatiCampi[n].NomeCampo : "";
  for (int i = 0; i < 7; ++i) Descr[i].Caption = DescrizionePaginaModifica(nome, Selezionati, qoArModRWin::kParole[i]);
}

// Works everything out from the current state of the controls and remembers nothing, so the
// handlers can call it in any order and as often as they like.
void TFormArModR::AggiornaVisibilita() {
  // Same numbering as TipoCopia. With no item selected the index is -1, the result 0, and both
  // groups below are hidden.
  const int copia = RadioGroup_Copia.ItemIndex + 1;
  // Separator and prefix share one place, so their conditions must never hold together. Item index
  // 1 gives 2 and shows the separator; item index 5 gives 6 and shows prefix, suffix and the space
  // box.
  Label_Separatore.Visible = Edit_Separatore.Visible = copia >= 2 && copia <= 5;
  Label_Prefisso.Visible = Edit_Prefisso.Visible = Label_Suffisso.Visible = Edit_Suffisso.Visible =
      CheckBox_Spazio.Visible = copia == 6;
  // Either box hides the start number and the increment, but only the bar code also hides the
  // minimum length: an internal code can still be given one. Hidden boxes keep their text, and
  // LeggiScelte reads it all the same.
  const bool barre = CheckBox_CodBarre.Checked, interno = CheckBox_CodInterno.Checked;
  Label_NumIniziale.Visible = Edit_NumIniziale.Visible = Label_Incremento.Visible = Edit_Incremento.Visible =
      !barre && !interno;
  Label_LunghMin.Visible = Edit_LunghMin.Visible = !barre;
  const bool formula = RadioButton_Formula.Checked;
  Edit_Formula.Visible = Label_UsoFormula.Visible = CheckBox_SoloSostituire.Visible = formula;
  // With no field chosen there is nothing to change, so the button that starts the run is not
  // offered.
  Button_Modifica.Visible = !TestoVuoto(ComboBox_Campo.Text);
  Changed();
}

// Radio group and pages drive each other. Both handlers assign only when the other side differs,
// which keeps them from calling each other without end.
void TFormArModR::RadioGroup_TipoClick(TObject*) {
  const int i = RadioGroup_Tipo.ItemIndex;
  if (i >= 0 && i < PageControl1.PageCount() && PageControl1.ActivePageIndex != i) PageControl1.ActivePageIndex = i;
  AggiornaVisibilita();
}

void TFormArModR::PageControl1Change(TObject*) {
  const int i = PageControl1.ActivePageIndex;
  // The upper bound matters for the region page: it exists in every window, but its radio item
  // only where ApriModificaRapida has added it.
  if (RadioGroup_Tipo.ItemIndex != i && i < RadioGroup_Tipo.Items.Count()) RadioGroup_Tipo.ItemIndex = i;
}

void TFormArModR::ComboBox_CampoChange(TObject*) {
  // The captions quote the name of the field, so they go stale as soon as another one is picked.
  ScriviDescrizioni();
  AggiornaVisibilita();
}
void TFormArModR::RadioGroup_CopiaClick(TObject*) { AggiornaVisibilita(); }
void TFormArModR::CheckBox_ProgressivoClick(TObject*) { AggiornaVisibilita(); }
void TFormArModR::RadioButton_CalcolaClick(TObject*) { AggiornaVisibilita(); }

// Proposes an upper limit only while that box counts as zero: leaving the lower box with 10 writes
// 11. An upper number already typed is left alone, even when it is smaller than the lower one.
void TFormArModR::Edit_DaNumeroExit(TObject*) {
  if (NumeroZero(LeggiNumeroOZero(Edit_ANumero.Text, 0)))
    Edit_ANumero.Text = FormattaNumero(0, false, LeggiNumeroOZero(Edit_DaNumero.Text, 0) + 1);
}

// Three sources are tried in order: category groups, the supplier's posting rows, then the plain
// table of the field. The first two return even when nothing was chosen, so the plain table never
// opens on top of them.
void TFormArModR::Button_TabellaClick(TObject*) {
  if (!Archivio) return;
  const int n = CampoDaVoce(Archivio, ComboBox_Campo.Text);
  if (n < 1) return;
  std::string v = Edit_Costante.Text;
  // These functions are hooks that may not be set, hence the test of each one before its call.
  if (n == Archivio->DAT.iNcCatRic && ControllaGruppiCategorie && ControllaGruppiCategorie(Archivio)) {
    if (ScegliGruppoCostante && ScegliGruppoCostante(Archivio, v)) Edit_Costante.Text = v;
    return;
  }
  if (n == Archivio->DAT.iNcRegPnot && ImpostaPnotaFornitoreCampo) {
    // The rows are set from the default, for every element changed: no value and no name given.
    std::string righe;
    if (ImpostaPnotaFornitoreCampo(Archivio, righe, "")) Edit_Costante.Text = righe;
    return;
  }
  // Field numbers start at 1, and the check above has already turned away anything lower.
  const INF_CAMPI& c = Archivio->DatiCampi[n];
  if (TestoVuoto(c.NFTAB)) return;
  // v goes in holding the current text and is written back to the box whatever the outcome.
  ApriTabella(c.NomeCampo, c.NFTAB + ".tab", Edit_Costante.Text, ControllaCampoCodScad(Archivio, n), true, true,
              TrovaTipoCategoria(Archivio, n), v);
  Edit_Costante.Text = v;
}

void TFormArModR::Button_CalcolatriceClick(TObject*) { MostraCalcolatrice("", false); }

// Takes one snapshot of all pages, not only of the active one; Tipo tells which of the values
// count. Numbers travel as the text typed, with no conversion here.
RecModRapida TFormArModR::LeggiScelte() const {
  RecModRapida m;
  m.Tipo = RadioGroup_Tipo.ItemIndex;
  m.Campo = CampoDaVoce(Archivio, ComboBox_Campo.Text);
  // Source and province are looked up only for their own type; for the others they keep the
  // defaults of RecModRapida.
  if (m.Tipo == MrCopia) m.Origine = CampoDaVoce(Archivio, ComboBox_Origine.Text);
  if (m.Tipo == MrRegione) m.Provincia = CampoDaVoce(Archivio, ComboBox_Provincia.Text);
  m.Costante = Edit_Costante.Text;
  m.NumIniziale = Edit_NumIniziale.Text;
  m.Incremento = Edit_Incremento.Text;
  m.LunghMinima = Edit_LunghMin.Text;
  m.CodiceInterno = CheckBox_CodInterno.Checked;
  m.CodiceBarre = CheckBox_CodBarre.Checked;
  m.DaNumero = Edit_DaNumero.Text;
  m.ANumero = Edit_ANumero.Text;
  m.LunghMinimaCasuale = Edit_LunghMinCas.Text;
  m.TipoCopia = RadioGroup_Copia.ItemIndex + 1;
  m.Separatore = Edit_Separatore.Text;
  m.Prefisso = Edit_Prefisso.Text;
  m.Suffisso = Edit_Suffisso.Text;
  m.InserireSpazio = CheckBox_Spazio.Checked;
  m.TogliereSpazi = CheckBox_TogliSpazi.Checked;
  m.FormulaOk = RadioButton_Formula.Checked;
  m.ConvertiLireOk = RadioButton_Lire.Checked;
  m.Formula = Edit_Formula.Text;
  m.SoloSostituire = CheckBox_SoloSostituire.Checked;
  m.Ricercare = Edit_Ricercare.Text;
  m.SostituireCon = Edit_SostituireCon.Text;
  m.Caption = Caption;
  // The index can be -1 when no type is selected, so it is checked before the caption is taken.
  m.CaptionTipo = m.Tipo >= 0 && m.Tipo < RadioGroup_Tipo.Items.Count() ? RadioGroup_Tipo.Items[m.Tipo] : "";
  return m;
}

void TFormArModR::Button_ModificaClick(TObject*) {
  // The choices are frozen before the confirmation, so what is confirmed and what is run are the
  // same record.
  const RecModRapida m = LeggiScelte();
  if (!ConfermaCampoChiave(Archivio, m.Campo)) return;
  ProgressBar1.Visible = true;
  EseguiModificaRapida(Archivio, m, UltimoEsito);
  ProgressBar1.Visible = false;
  // With the box ticked the window stays open, and the next change works on the same archive
  // without a new search.
  if (!CheckBox_Successione.Checked) ModalResult = mrOk;
}


// Nothing is shown until the archive, the access right and the search have all been passed;
// failing one of them returns silently from here. Field lists, starting choices and captions are
// then set before the window is shown.
void ApriModificaRapida(RecArchivio* archivio) {
  if (!archivio) return;
  if (!ControllaAccesso(TrovaModuloAnagrafica(archivio->TipoArc7), true, true)) return;
  if (!ApriRicerca || !ApriRicerca(archivio, LeggiNomeElemento(archivio) + " da modificare rapid.", false, true, false,
                                   false, false, false))
    return;
  TFormArModR f;
  f.Archivio = archivio;
  // Counted after the search, since that is where the user selects the elements; the page captions
  // quote this number.
  f.Selezionati = ContaValidoSel(archivio->PElemtr);
  // One list fills all three boxes, so a position in voci is valid in each of them.
  const std::vector<std::string> voci = ElencoCampiModifica(archivio);
  for (TComboBox* c : {&f.ComboBox_Campo, &f.ComboBox_Origine, &f.ComboBox_Provincia})
    for (const std::string& v : voci) c->Items.Add(v);
  // Radio item and tab are added together: either one alone would break the match between item and
  // page positions.
  if (!archivio->DAT.TipoArchArticoliOk) {
    f.RadioGroup_Tipo.Items.Add(qoArModRWin::kTipi[MrRegione]);
    f.TabRegione.TabVisible = true;
  }
  // A reference into the run-wide state, so the assignment after the window closes lands in the
  // slot of this archive's kind.
  std::string& ultima = qoArModRWin::StatoModRapida.UltimaVoce[qoArModRWin::IndiceKind(archivio)];
  int scelta = 0;
  for (size_t i = 0; i < voci.size(); ++i)
    if (voci[i] == ultima) scelta = static_cast<int>(i);
  // With no entries the boxes keep no selection, and AggiornaVisibilita then hides the Modifica
  // button.
  if (!voci.empty()) {
    f.ComboBox_Campo.ItemIndex = scelta;
    f.ComboBox_Origine.ItemIndex = 0;
    int prov = 0;
    // When the archive has no such field the result is below 1, no entry matches and the first one
    // stays selected.
    const int p = TrovaCampoDef(archivio, 5);
    for (size_t i = 0; i < voci.size(); ++i)
      if (p > 0 && CampoDaVoce(archivio, voci[i]) == p) prov = static_cast<int>(i);
    f.ComboBox_Provincia.ItemIndex = prov;
  }
  f.RadioGroup_Copia.ItemIndex = 0;
  f.RadioButton_Formula.Checked = true;
  const std::string tipo = TrovaNomeTipo(archivio->TipoArc7);
  f.Caption = "Modifica rapida dell'anagrafica " + tipo;
  f.Label_Anagrafica.Caption = "dell'anagrafica " + tipo;
  f.RadioGroup_Tipo.ItemIndex = 0;
  f.PageControl1.ActivePageIndex = 0;
  // Called outright so that captions and visibility are right at the first display, whether or not
  // the assignments above have set off the handlers.
  f.ScriviDescrizioni();
  f.AggiornaVisibilita();
  f.ShowModal();
  // Remembered however the window was closed, so a field picked and then abandoned with Chiudi is
  // proposed again too.
  ultima = f.ComboBox_Campo.Text;
}
