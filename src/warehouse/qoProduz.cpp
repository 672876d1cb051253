/*
 * Edits a bill of materials in a grid, one component per row, and stores it with an item or as the
 * bill of a single document line. The bill passes through the shared Distinte.ListaComponenti: a
 * run locks the product, loads the list and copies it into cells; from then on the cell text is
 * the working copy. Saving rebuilds the list from the cells, refuses a bill that contains its own
 * product at any level, updates the product's fields and writes the list. Code that may load other
 * bills in between takes the shared list aside and puts it back afterwards.
 */
#include "warehouse/qoProduz.h"

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoArcVal.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoServAnag.h"
#include "archive/qoServMag.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglProd.h"
#include "archive/qoglFatt.h"
#include "archive/qoTestDoc.h"
#include "common/qoAntSt.h"
#include "common/qoCalcol.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoModCol.h"
#include "common/qoNonDisp.h"
#include "common/qoScNfil.h"
#include "common/qoServizi.h"
#include "common/qoTabell.h"
#include "common/qoUtilGr.h"
#include "common/qoVisMan.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "masterdata/qoAlbero.h"
#include "masterdata/qoCatImg.h"
#include "masterdata/qoRicer.h"
#include "masterdata/qoinseriOp.h"
#include "platform/os/QorFile.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Legami.h"
#include "warehouse/qoProduzForm.h"

// Outlives the window: a save with the first update box on leaves the product's cost here as
// formatted text. Each run clears it first, so an empty text means that run computed no cost.
RecStatoProduz StatoProduz;
// Assigning a fresh record puts every field back to its declared default, so a field added later
// is reset without a change here.
void AzzeraStatoProduz() { StatoProduz = RecStatoProduz{}; }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoProduz);

namespace qoProduz {
namespace {

using F = TFormProduz;
constexpr DatiFinestra kFinestra{.Nome = "FormProduz", .Caption = "Distinta Base", .Larghezza = 900, .Altezza = 560,
                                 .Posizione = poMainFormCenter};
// When the window is resized the grid stretches both ways, the product box keeps its width at the
// right edge, and the update box keeps its height at the bottom.
constexpr TAnchors kTutti = akLeft | akTop | akRight | akBottom;
constexpr TAnchors kDestra = akTop | akRight;
constexpr TAnchors kSotto = akLeft | akBottom;
// Positions fit the 900 by 560 size above; the anchors take over after that. BtnCambia, LabelRiga
// and CheckBox4 start hidden and are shown by Prepara, according to the mode or to the size and
// colour setting.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::PanelComandi>(nullptr).Allinea(alTop, 34),
    Ctrl<&F::BtnStampa>("Stampa", 4, 4, 60, 25).Clic<&F::StampaClick>(),
    Ctrl<&F::BtnRicerca>("Ricerca", 67, 4, 60, 25).Clic<&F::RicercaClick>(),
    Ctrl<&F::BtnCambia>("Cambia", 130, 4, 60, 25).Clic<&F::CambiaClick>().Nascosta(),
    Ctrl<&F::BtnCopia>("Copia", 193, 4, 60, 25).Clic<&F::CopiaSuClick>(),
    Ctrl<&F::BtnIncolla>("Incolla", 256, 4, 60, 25).Clic<&F::IncollaDaClick>(),
    Ctrl<&F::BtnCancella>("Cancella", 319, 4, 60, 25).Clic<&F::CancellaRigaClick>(),
    Ctrl<&F::BtnInserisci>("Ins.riga", 382, 4, 60, 25).Clic<&F::InserisciRigaClick>(),
    Ctrl<&F::BtnAzzera>("Azzera", 445, 4, 60, 25).Clic<&F::AzzeraClick>(),
    Ctrl<&F::BtnAnalisi>("Analisi", 508, 4, 60, 25).Clic<&F::AnalisiClick>(),
    Ctrl<&F::BtnGrafico>("Grafico", 571, 4, 60, 25).Clic<&F::GraficoClick>(),
    Ctrl<&F::BtnCosti>("Costi", 634, 4, 60, 25).Clic<&F::CostiClick>(),
    Ctrl<&F::BtnCalcola>("Calcol.", 697, 4, 60, 25).Clic<&F::CalcolaClick>(),
    Ctrl<&F::BtnFoto>("Foto", 760, 4, 60, 25).Clic<&F::FotoClick>(),
    Ctrl<&F::BtnRif>("Rif.", 823, 4, 60, 25).Clic<&F::RiferimentoClick>(),
    Ctrl<&F::LabelRiga>(nullptr, 8, 38, 620, 16).Nascosta().Con([](TLabel& l) {
      l.Font.Color = clRed;
      l.Font.Style = fsBold;
    }),
    // Columns wide enough for their titles and a code, a description, quantities and costs; the
    // description widest, the rest scroll.
    Ctrl<&F::JvSg>(nullptr, 8, 56, 620, 330).Ancora(kTutti).Con([](TStringGrid& g) {
      // One width per column, in column order. They add up to 740 against the grid's 620, so the
      // last columns start out of view. A column added without a width here would get 0 and not be
      // seen. ColCount is set first so that the columns exist when their widths are assigned.
      constexpr int kLarghezze[kColonneDistinta] = {30, 80, 170, 64, 48, 60, 36, 70, 76, 54, 52};
      g.ColCount = kColonneDistinta;
      for (int c = 0; c < kColonneDistinta; ++c) g.ColWidths(c) = kLarghezze[c];
    }),
    Ctrl<&F::GroupBoxProdotto>(" Prodotto Finito ", 636, 56, 256, 64).Ancora(kDestra),
    Ctrl<&F::LabelCosto>("Costo", 10, 18, 60, 16),
    Ctrl<&F::LabelValCosto>(nullptr, 80, 18, 160, 16).Con([](TLabel& l) { l.Font.Style = fsBold; }),
    Ctrl<&F::LabelPeso>("Peso", 10, 38, 60, 16),
    Ctrl<&F::LabelValPeso>(nullptr, 80, 38, 160, 16).Con([](TLabel& l) { l.Font.Style = fsBold; }),
    Ctrl<&F::PageControl1>(nullptr, 636, 126, 256, 384).Ancora(akTop | akRight | akBottom),
    Ctrl<&F::TabSheetInfo>("Info"),
    Ctrl<&F::LabelPrezzi>(nullptr, 4, 4, 240, 15),
    Ctrl<&F::LabelTotale>(nullptr, 4, 19, 240, 15),
    Ctrl<&F::LabelCosti>(nullptr, 4, 34, 240, 15),
    Ctrl<&F::LabelMedi>(nullptr, 4, 49, 240, 15),
    Ctrl<&F::LabelDate>(nullptr, 4, 64, 240, 15),
    Ctrl<&F::LabelQuantita>(nullptr, 4, 79, 240, 15),
    Ctrl<&F::LabelDescrizione>(nullptr, 4, 94, 240, 15).Con([](TLabel& l) { l.Font.Style = fsBold; }),
    Ctrl<&F::LabelFornitori>(nullptr, 4, 109, 240, 15),
    Ctrl<&F::Label_rif>(nullptr, 4, 124, 240, 15).Con([](TLabel& l) { l.Font.Color = clNavy; }),
    Ctrl<&F::Image1>(nullptr, 4, 142, 240, 90).Con([](TImage& i) {
      i.Stretch = true;
      i.Proportional = true;
      i.Center = true;
    }),
    Ctrl<&F::RichEdit1>(nullptr, 4, 236, 240, 96).Con([](TRichEdit& r) { r.ReadOnly = true; }),
    Ctrl<&F::TabSheetOpzioni>("Opzioni"),
    Ctrl<&F::RadioGroupCosto>(" Utilizzare Costo ", 4, 4, 240, 76),
    Ctrl<&F::RadioGroupFino>(" Digitare dati fino a ", 4, 84, 240, 178).Con([](TRadioGroup& g) { g.Columns = 2; }),
    Ctrl<&F::GroupBoxAggiorna>(" Aggiornare ", 8, 390, 620, 120).Ancora(kSotto),
    Ctrl<&F::CheckBox1>("Il Costo Ultimo e Peso del Prodotto Finito", 10, 18, 440, 17),
    Ctrl<&F::CheckBox2>("Il Costo della Materia Prima nella distinta base", 10, 37, 440, 17),
    Ctrl<&F::CheckBox4>("Il Prezzo di vendita del Prodotto Finito (in base al ricarico)", 10, 56, 440, 17).Nascosta(),
    Ctrl<&F::CheckBox5>("Nel cambio colore, tutti gli articoli successivi uguali", 10, 75, 440, 17),
    Ctrl<&F::CheckBox_Ric>("Ricercare quando si preme invio sulla descrizione", 10, 94, 440, 17),
    Ctrl<&F::CheckBox3>("Note di aiuto", 460, 18, 150, 17),
    Ctrl<&F::CheckBox_Foto>("Foto", 460, 37, 150, 17),
    Ctrl<&F::BtnSalva>("Salva", 560, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1n>()
        .Clic<&F::SalvaContinuaClick>(),
    Ctrl<&F::BitBtn1>(" OK ", 680, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1n>().Clic<&F::OkClick>(),
    Ctrl<&F::BitBtn2>("Esci", 790, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1n>(),
};

// Indexed by column number. The titles from cdCodice on are also the choices of "Digitare dati
// fino a", so adding or moving a column shifts those choices and the meaning of the index kept in
// the preferences.
constexpr const char* kTitoli[kColonneDistinta] = {"",     "Codice", "Descrizione", "Quantità",  "%Sfrido", "Formula",
                                                   "U.M.", "Costo Un.", "Costo Tot.", "Peso", "Rif.Doc."};
// " Utilizzare Costo ": "Ultimo", "Medio attuale", "Medio storico".
constexpr int kCampiCosto[] = {28, 52, 31};
// Blank rows kept below the bill for typing. A bill of 12 components gives 12 + 300 + 1 = 313
// rows, the last 1 being the title row.
constexpr int kRigheInPiu = 300;

// The choices of each mode in the preferences; the photo switch is one for both.
using P = RecUltimaProduz;
// The same table serves both directions, filling the controls on opening and copying them back
// after closing. A control left out of one of the two tables would keep what the previous use of
// the window left in it.
constexpr LegameControllo<F, P> kLegamiArticolo[] = {
    Lega<&F::RadioGroupCosto, &P::ProduzVal3>(), Lega<&F::RadioGroupFino, &P::ProduzVal4>(),
    Lega<&F::CheckBox1, &P::ProduzVal1>(),       Lega<&F::CheckBox2, &P::ProduzVal5>(),
    Lega<&F::CheckBox4, &P::ProduzVal6>(),       Lega<&F::CheckBox5, &P::ProduzVal13>(),
    Lega<&F::CheckBox_Ric, &P::ProduzVal2>(),    Lega<&F::CheckBox_Foto, &P::ProduzFotoOk>(),
};
// Same controls as above, bound to other members, so a choice made while editing a document line
// does not alter the one made for items.
constexpr LegameControllo<F, P> kLegamiRiga[] = {
    Lega<&F::RadioGroupCosto, &P::ProduzVal11>(), Lega<&F::RadioGroupFino, &P::ProduzVal12>(),
    Lega<&F::CheckBox1, &P::ProduzVal9>(),        Lega<&F::CheckBox2, &P::ProduzVal8>(),
    Lega<&F::CheckBox4, &P::ProduzVal10>(),       Lega<&F::CheckBox5, &P::ProduzVal14>(),
    Lega<&F::CheckBox_Ric, &P::ProduzVal7>(),     Lega<&F::CheckBox_Foto, &P::ProduzFotoOk>(),
};

int FormatoQuantita() { return ParametriSys.FormatoQuantita; }
int FormatoCosti() { return ParametriSys.FormatoCosti; }
// The format is a shared variable that has to be set before it is read. Callers take it once into
// a local ahead of their row loops instead of calling this for each cell.
int FormatoPesi() {
  ImpostaDecimaliPeso();
  return FormatoPeso;
}

// The number d is a field's definition number. A null item, or an archive that does not define the
// field, gives an empty text, so callers need no test of their own.
std::string CampoTesto(RecArchivio* a, const ELEM* e, int d) {
  std::string s;
  if (e && TrovaCampoDef(a, d) > 0) LeggiCampoDefElemento(a, e, d, s);
  return TogliSpazi(s);
}

// The numeric read wants the field's position in the archive, not its definition number, hence the
// translation through TrovaCampoDef. A null item or an undefined field counts 0.
double CampoValore(RecArchivio* a, const ELEM* e, int d) {
  double v = 0;
  const int n = TrovaCampoDef(a, d);
  if (e && n > 0) LeggiValoreElemento(a, v, e, n);
  return v;
}

// Upper case and trimmed, the form in which component codes are compared with it.
std::string CodiceProdotto(RecArchivio* a, const ELEM* e) { return Maiuscolo(CampoTesto(a, e, 1)); }

std::string PulisciCella(const std::string& s) { return TogliControlloESpazi(s); }

// The proposed name of an item list: code and description with only letters, digits, blanks,
// "-" and "_".
std::string NomeLista(RecArchivio* a, const ELEM* e) {
  std::string t = CampoTesto(a, e, 1) + " " + CampoTesto(a, e, 3), r;
  // The cast is needed because isalnum is undefined for negative char values, which accented
  // letters can be. "AB/12" and "Vite 5,5" give "AB12 Vite 55".
  for (char c : t)
    if (std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '-' || c == '_') r += c;
  return TogliSpazi(r);
}

}  // namespace
}  // namespace qoProduz

// A scrap of 5 gives 1.05, so 100 pieces are costed as 105; 0 leaves the cost as it is.
double FattoreSfrido(double sfrido) { return 1 + sfrido / 100; }

// Looks for the product in the bill now in Distinte.ListaComponenti and in the stored bills of its
// components, down all levels. If A is made of B, B of D and D of A, the walk goes from B to D and
// finds A there. A null product or a missing item archive answers false. The shared list is the
// same before and after the call.
bool DistintaContieneProdotto(const ELEM* prodotto) {
  if (!prodotto || !ArchArticoli) return false;
  const std::string codice = qoProduz::CodiceProdotto(ArchArticoli, prodotto);
  auto stesso = [&](const RecComponente* c) {
    // The code is compared as well because a row whose item was not found has no Articolo to
    // match. An empty product code is left out, or it would match a component with a blank code.
    return c->Articolo == prodotto || (!codice.empty() && Maiuscolo(TogliSpazi(c->Dati.Codice)) == codice);
  };
  // Taken out of the shared variable because each CaricaDistinta below loads into that same
  // variable and would replace the bill being checked.
  TListaComponenti propria = PrendiListaComponenti();
  std::vector<const ELEM*> daVedere;
  bool trovato = false;
  for (RecComponente* c = propria.PrimoComponente; c && !trovato; c = c->Psucc) {
    trovato = stesso(c);
    if (c->Articolo) daVedere.push_back(c->Articolo);
  }
  // The stored bills below the components, each item once.
  std::unordered_set<const ELEM*> visti;
  // Tells which items have a stored bill, so that plain materials are passed over without loading
  // anything.
  TChiaviDistinte chiavi;
  while (!trovato && !daVedere.empty()) {
    const ELEM* e = daVedere.back();
    daVedere.pop_back();
    // Marking the item before expanding it ends the walk even where stored bills already form a
    // circle, and spares a part used by several products a second load.
    if (!visti.insert(e).second || !chiavi.HaDistinta(e->CodiceInt)) continue;
    CaricaDistinta(e->CodiceInt, false);
    // This level is held in a local that is released at the end of the pass. The pointers pushed
    // below refer to archive items, not to the list, so they outlive it.
    TListaComponenti sotto = PrendiListaComponenti();
    for (RecComponente* c = sotto.PrimoComponente; c && !trovato; c = c->Psucc) {
      trovato = stesso(c);
      if (c->Articolo) daVedere.push_back(c->Articolo);
    }
  }
  // Reached whether or not the product was found, since the save writes this very list next.
  Distinte.ListaComponenti = std::move(propria);
  return trovato;
}

// ---------------------------------------------------------------------------------------------
// The window

TFormProduz::TFormProduz() : TForm("TFormProduz") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Ok = &BitBtn1, .Annulla = &BitBtn2, .Simboli = false});
  DisponiFinestra(*this, qoProduz::kFinestra, qoProduz::kControlli);
  // OkClick sets ModalResult itself, and only after a successful save. A button that closed the
  // window on its own would lose a bill that the save refuses.
  BitBtn1.OnClick = Evento(this, &TFormProduz::OkClick);
  for (const char* s : {"Ultimo", "Medio attuale", "Medio storico"}) RadioGroupCosto.Items.Add(s);
  // Starts at cdCodice because column 0 only holds the row number. Choice 0 is therefore the code
  // and choice 2 the quantity.
  for (int c = cdCodice; c < kColonneDistinta; ++c) RadioGroupFino.Items.Add(qoProduz::kTitoli[c]);
  // Starting values only: Prepara loads the preferences of its mode over them before the grid is
  // filled.
  RadioGroupCosto.ItemIndex = 0;
  RadioGroupFino.ItemIndex = 2;
  CheckBox1.Checked = CheckBox2.Checked = CheckBox4.Checked = CheckBox5.Checked = true;
  JvSg.ColCount = kColonneDistinta;
  JvSg.FixedCols = 1;
  JvSg.Options = JvSg.Options | goEditing | goTabs;
  JvSg.OnKeyDown = [this](TObject* s, uint16_t& k, TShiftState sh) { JvSgKeyDown(s, k, sh); };
  JvSg.OnKeyPress = [this](TObject* s, char& k) { JvSgKeyPress(s, k); };
  JvSg.OnDblClick = Evento(this, &TFormProduz::JvSgDblClick);
  // A click may change both row and column; the Info tab follows the row and the help note follows
  // the column.
  JvSg.OnClick = [this](TObject*) { MostraInfoComponente(); };
  // With the default drawing off, JvSgDrawCell paints the fixed cells as well as the others.
  JvSg.DefaultDrawing = false;
  JvSg.OnDrawCell = Evento(this, &TFormProduz::JvSgDrawCell);
  TMenuItem* file = MainMenu1.Items.Add("&File");
  file->Add("Copia su", Evento(this, &TFormProduz::CopiaSuClick));
  file->Add("Aggiungi su", Evento(this, &TFormProduz::AggiungiSuClick));
  file->Add("Incolla da", Evento(this, &TFormProduz::IncollaDaClick));
  file->AddSeparator();
  file->Add("Salva e continua", Evento(this, &TFormProduz::SalvaContinuaClick));
  file->Add("Salva ed esci", Evento(this, &TFormProduz::OkClick));
  file->Add("Annulla", [this](TObject*) { ModalResult = mrCancel; });
  TMenuItem* righe = MainMenu1.Items.Add("&Righe");
  righe->Add("Cancella riga", Evento(this, &TFormProduz::CancellaRigaClick));
  righe->Add("Inserisci riga", Evento(this, &TFormProduz::InserisciRigaClick));
  righe->Add("Azzera", Evento(this, &TFormProduz::AzzeraClick));
  righe->Add("Aggiorna Costi", Evento(this, &TFormProduz::CostiClick));
  righe->Add("Esplosione D.B.", Evento(this, &TFormProduz::GraficoClick));
  righe->Add("Dati colonna", Evento(this, &TFormProduz::DatiColonnaClick));
  righe->Add("Vis. tabella Formula", Evento(this, &TFormProduz::FormulaClick));
  righe->Add("Rif. su Parametri Documento", Evento(this, &TFormProduz::RiferimentoClick));
  righe->Add("Calcolatrice", Evento(this, &TFormProduz::CalcolaClick));
  righe->Add("Analisi P. Nota", Evento(this, &TFormProduz::AnalisiClick));
  TMenuItem* articoli = MainMenu1.Items.Add("&Articoli");
  articoli->Add("Ricerca", Evento(this, &TFormProduz::RicercaClick));
  articoli->Add("Inserisci", [this](TObject*) { InserisciElemento(Archivio, false, true, false, false); });
  articoli->Add("Modifica", [this](TObject*) { ModificaElementi(Archivio, ModoElemModifica); });
  // Kept in a member so that MostraInfoComponente can hide it on a row without a known item. After
  // the item is edited only the Info tab is read again; the cost and weight in the row stay until
  // "Aggiorna Costi".
  MenuMateriaPrima = articoli->Add("Anagrafica Materia Prima", [this](TObject*) {
    const std::string codice = JvSg.Row >= 1 ? TogliSpazi(JvSg.Cells(cdCodice, JvSg.Row)) : std::string();
    if (ELEM* e = codice.empty() ? nullptr : CercaArticolo(codice, 1)) ApriElemento(Archivio, e, ModoElemModifica, false);
    MostraInfoComponente();
  });
  MenuMateriaPrima->ShortCut = VK_F7;
  articoli->Add("Anagrafica Prodotto Finito", [this](TObject*) {
    if (Prodotto) ApriElemento(Archivio, Prodotto, ModoElemModifica, false);
    MostraInfoComponente();
  });
  RichEdit1.OnDblClick = [](TObject*) { MostraNotaAiuto(); };
  // The switches show or hide their part of the Info tab at once.
  CheckBox3.OnClick = CheckBox_Foto.OnClick = [this](TObject*) {
    NotaAiuto.PaginaNotaAiuto = -1;
    MostraInfoComponente();
  };
}

// Sets the window up for one product and one mode. The same form is used for several products in
// turn, so whatever belongs to the previous one is replaced here. It must run before
// CaricaGrigliaDistinta, which uses the archive and the check boxes set here.
void TFormProduz::Prepara(RecArchivio* archivio, ELEM* prodotto, bool modoRiga, int32_t indice) {
  Archivio = archivio;
  Prodotto = prodotto;
  ModoRiga = modoRiga;
  // The sign carries the sharing: -7 means bill 7, shared, and 7 means bill 7 owned by this line.
  // Indice keeps the positive number for loading, and Condivisa later tells the save not to write
  // over it.
  Condivisa = indice < 0;
  Indice = indice < 0 ? -indice : indice;
  Variato = false;
  CheckBox4.Visible = modoRiga;
  CheckBox1.Caption = modoRiga ? "Il Peso del Prodotto Finito e Costo attuale" : "Il Costo Ultimo e Peso del Prodotto Finito";
  LabelRiga.Visible = modoRiga;
  if (modoRiga) {
    const int tipo = DocAttivo.TipoDocAttivo;
    LabelRiga.Caption = tipo == 0   ? "Distinta base utilizzata e legata solo a questa Vendita al dettaglio o Scarico Merce"
                        : tipo == 1 ? "Distinta base utilizzata e legata solo a questa Fornitura"
                                    : "Distinta base utilizzata e legata solo a questo " + LeggiNomeDocumento(TestataDoc.SottoTipo);
  }
  BtnCambia.Visible = ControllaTaglieColori();
  // Has to follow the assignment of ModoRiga, which picks the table of preferences to read.
  LeggiPreferenze();
  PageControl1.ActivePage = &TabSheetInfo;
  NotaAiuto.PaginaNotaAiuto = -1;
  Caption = "Distinta di: " + qoProduz::CampoTesto(archivio, prodotto, 1) + " / " +
            qoProduz::CampoTesto(archivio, prodotto, 3);
}

void TFormProduz::LeggiPreferenze() {
  if (ModoRiga)
    RiempiDaLegami(*this, UltProduz, qoProduz::kLegamiRiga);
  else
    RiempiDaLegami(*this, UltProduz, qoProduz::kLegamiArticolo);
  // The help switch belongs to the print preferences, outside the two tables, so it is copied by
  // hand here and in SalvaPreferenze.
  CheckBox3.Checked = UltStampe.MostraPannelloAiuto;
}

// Called after the window has closed, whether or not the bill was confirmed, so the options are
// remembered even after "Esci".
void TFormProduz::SalvaPreferenze() const {
  if (ModoRiga)
    CopiaDaLegami(*this, UltProduz, qoProduz::kLegamiRiga);
  else
    CopiaDaLegami(*this, UltProduz, qoProduz::kLegamiArticolo);
  UltStampe.MostraPannelloAiuto = CheckBox3.Checked;
}

// Only the code counts: a row with just a description or a quantity is not in use. With codes in
// rows 1, 2 and 5 the answer is 5, so callers must expect blank rows in between. An empty grid
// gives 0, and loops from 1 up to the answer then do nothing.
int TFormProduz::UltimaRigaUsata() const {
  for (int r = JvSg.RowCount - 1; r >= 1; --r)
    if (!TestoVuoto(JvSg.Cells(cdCodice, r))) return r;
  return 0;
}

void TFormProduz::AbilitaComandi() {
  const bool usate = UltimaRigaUsata() > 0;
  BtnCopia.Enabled = BtnCosti.Enabled = usate;
}

// Turns the loaded list into cell text. The caller must have filled Distinte.ListaComponenti and
// called Prepara first.
void TFormProduz::CaricaGrigliaDistinta() {
  TStringGrid& g = JvSg;
  const int n = Distinte.ListaComponenti.Conta();
  g.ClearCells();
  g.RowCount = n + qoProduz::kRigheInPiu + 1;
  for (int c = 0; c < kColonneDistinta; ++c) g.Cells(c, 0) = qoProduz::kTitoli[c];
  for (int r = 1; r < g.RowCount; ++r) g.Cells(0, r) = std::to_string(r);
  int r = 1;
  const int fq = qoProduz::FormatoQuantita(), fc = qoProduz::FormatoCosti(), fp = qoProduz::FormatoPesi();
  for (RecComponente* c = Distinte.ListaComponenti.PrimoComponente; c; c = c->Psucc, ++r) {
    const RecDistinta& d = c->Dati;
    g.Cells(cdCodice, r) = d.Codice;
    // The description is not stored in the bill but read from the item, so a component whose item
    // is not found shows a blank one.
    g.Cells(cdDescrizione, r) = qoProduz::CampoTesto(Archivio, c->Articolo, 3);
    g.Cells(cdQuantita, r) = FormattaNumero(fq, true, d.Quantita);
    g.Cells(cdSfrido, r) = FormattaNumero(OpzioniComuni.FormatoPercentuali, true, d.Sfrido);
    // The record's Descrizione member holds the formula text, here and when the grid is read back,
    // not the item's description.
    g.Cells(cdFormula, r) = d.Descrizione;
    g.Cells(cdUnita, r) = d.UnMis;
    g.Cells(cdCosto, r) = FormattaNumero(fc, true, d.Costo);
    // The weight is not part of the bill either: it comes from the item's field 48 and stays blank
    // without an item, which then adds nothing to the product's weight.
    g.Cells(cdPeso, r) = c->Articolo ? FormattaNumero(fp, true, qoProduz::CampoValore(Archivio, c->Articolo, 48)) : "";
    // Reference 0 stands for none and is shown blank; reading the grid turns a blank back into 0.
    g.Cells(cdRiferimento, r) = d.RifDoc ? std::to_string(d.RifDoc) : "";
  }
  if (g.RowCount > 1) {
    g.Row = 1;
    g.Col = cdCodice;
  }
  // With the second update box on, the items' current costs take the place of the stored ones as
  // soon as the bill is shown.
  if (CheckBox2.Checked) CalcolaTotaliDistinta(true);
  CalcolaTotaliDistinta(false);
  MostraInfoComponente();
  // Comes last: filling the grid, even with refreshed costs, is not an edit, so GraficoClick does
  // not offer to save a bill that was only opened.
  Variato = false;
}

// Writes what depends on the item and leaves scrap, formula and reference alone. The quantity
// becomes 1 only when it is blank, so exchanging a component keeps the quantity already typed. A
// null item changes nothing.
void TFormProduz::RiempiRigaArticolo(int r, ELEM* e) {
  if (!e) return;
  TStringGrid& g = JvSg;
  g.Cells(cdCodice, r) = qoProduz::CampoTesto(Archivio, e, 1);
  g.Cells(cdDescrizione, r) = qoProduz::CampoTesto(Archivio, e, 3);
  // The radio group gives -1 when nothing is chosen; the clamp then takes the first choice,
  // "Ultimo", instead of reading outside the array.
  const int campo = qoProduz::kCampiCosto[std::clamp(static_cast<int>(RadioGroupCosto.ItemIndex), 0, 2)];
  g.Cells(cdCosto, r) = FormattaNumero(qoProduz::FormatoCosti(), true, qoProduz::CampoValore(Archivio, e, campo));
  g.Cells(cdUnita, r) = qoProduz::CampoTesto(Archivio, e, 4);
  g.Cells(cdPeso, r) = FormattaNumero(qoProduz::FormatoPesi(), true, qoProduz::CampoValore(Archivio, e, 48));
  if (TestoVuoto(g.Cells(cdQuantita, r))) g.Cells(cdQuantita, r) = "1";
  CalcolaTotaliDistinta(false);
  AbilitaComandi();
  MostraInfoComponente();
}

// Computes each row's total and the product's cost and weight from the cell text. With aggiorna,
// cost and weight are first read again from the items, which replaces typed figures. A cost of
// 2.50, quantity 4 and scrap 5 give 2.50 x 4 x 1.05 = 10.50; a unit weight of 0.3 adds 4 x 0.3 =
// 1.2, as scrap does not count in the weight.
void TFormProduz::CalcolaTotaliDistinta(bool aggiorna) {
  TStringGrid& g = JvSg;
  const int ultima = UltimaRigaUsata();
  const int fq = qoProduz::FormatoQuantita(), fc = qoProduz::FormatoCosti(), fp = qoProduz::FormatoPesi();
  const int campo = qoProduz::kCampiCosto[std::clamp(static_cast<int>(RadioGroupCosto.ItemIndex), 0, 2)];
  bool errore = false;
  double costo = 0, peso = 0;
  for (int r = 1; r <= ultima; ++r) {
    if (aggiorna) {
      const std::string codice = TogliSpazi(g.Cells(cdCodice, r));
      // A row whose code is blank or not found keeps the cost and weight it shows.
      ELEM* e = codice.empty() || !Archivio ? nullptr : CercaArticolo(codice, 1);
      if (e) {
        // The archive's cursor moves along with the rows; callers cannot count on it staying where
        // it was.
        Archivio->PElemtr = e;
        // Only a warning at this point: the row is still counted, and SalvaDistintaGriglia is what
        // refuses the bill.
        if (e == Prodotto) MostraErrore("Articolo Composto da se stesso");
        g.Cells(cdCosto, r) = FormattaNumero(fc, true, qoProduz::CampoValore(Archivio, e, campo));
        if (TestoVuoto(g.Cells(cdUnita, r))) g.Cells(cdUnita, r) = qoProduz::CampoTesto(Archivio, e, 4);
        g.Cells(cdPeso, r) = FormattaNumero(fp, true, qoProduz::CampoValore(Archivio, e, 48));
      }
    }
    // A blank cell counts 0 without being an error. The errore flag is shared by all rows, so bad
    // figures are reported once after the loop and not cell by cell.
    auto leggi = [&](int c, int formato) {
      const std::string& t = g.Cells(c, r);
      return TestoVuoto(t) ? 0.0 : LeggiNumero(t, formato, errore);
    };
    const double q = leggi(cdQuantita, fq);
    const double s = leggi(cdSfrido, OpzioniComuni.FormatoPercentuali);
    const double c = leggi(cdCosto, fc);
    const double w = leggi(cdPeso, fp);
    const double totale = c * q * FattoreSfrido(s);
    // Derived for display: LeggiGrigliaDistinta does not read this column. The sum below takes the
    // unformatted value, so the rounding of the shown totals does not add up.
    g.Cells(cdTotale, r) = FormattaNumero(fc, true, totale);
    costo += totale;
    peso += q * w;
  }
  // Kept as text because the save writes these same strings into the item's fields and the print
  // puts them in its footer.
  CostoProdotto = FormattaNumero(fc, false, costo);
  PesoProdotto = FormattaNumero(fp, false, peso);
  LabelValCosto.Caption = CostoProdotto;
  LabelValPeso.Caption = PesoProdotto;
  SegnalaDatiErrati(errore, "");
}

// Rebuilds the shared list from the cells, replacing what it held. Rows without a code are
// skipped, so gaps left in the grid are closed in the stored bill.
void TFormProduz::LeggiGrigliaDistinta() {
  const TStringGrid& g = JvSg;
  LiberaDistinta();
  bool errore = false;
  const int fq = qoProduz::FormatoQuantita(), fc = qoProduz::FormatoCosti();
  for (int r = 1, u = UltimaRigaUsata(); r <= u; ++r) {
    const std::string codice = Maiuscolo(TogliSpazi(g.Cells(cdCodice, r)));
    if (codice.empty()) continue;
    auto leggi = [&](int c, int formato) {
      const std::string& t = g.Cells(c, r);
      return TestoVuoto(t) ? 0.0 : LeggiNumero(t, formato, errore);
    };
    RecDistinta d;
    // Texts are cut to the lengths kept in a bill: 15 characters for the code, 60 for the formula,
    // 2 for the unit. The item is looked up below with the full code, not with the cut one.
    d.Codice = codice.substr(0, 15);
    d.Quantita = static_cast<float>(leggi(cdQuantita, fq));
    d.Sfrido = static_cast<float>(leggi(cdSfrido, OpzioniComuni.FormatoPercentuali));
    d.Costo = static_cast<float>(leggi(cdCosto, fc));
    d.Descrizione = TogliSpazi(g.Cells(cdFormula, r)).substr(0, 60);
    d.UnMis = TogliSpazi(g.Cells(cdUnita, r)).substr(0, 2);
    const std::string rif = TogliSpazi(g.Cells(cdRiferimento, r));
    // Limited to 0 to 250 before the cast to one byte: 300 is stored as 250, where the bare cast
    // would turn it into 44, and -5 becomes 0.
    d.RifDoc = static_cast<uint8_t>(std::clamp(rif.empty() ? 0 : LeggiIntero(rif, errore), 0, 250));
    ELEM* e = CercaArticolo(codice, 1);
    const std::string descrizione = TogliSpazi(g.Cells(cdDescrizione, r));
    // The description is tried only when the code finds nothing. The component keeps the typed
    // code either way, and it is added even when no item is found.
    if (!e && !descrizione.empty()) e = CercaArticolo(descrizione, 4);
    Distinte.ListaComponenti.Aggiungi(d, e);
  }
  SegnalaDatiErrati(errore, "");
}

// Saves the grid as it stands and answers whether the bill was written. The window is not closed
// here, so "Salva" and OkClick can share it.
bool TFormProduz::SalvaDistintaGriglia(bool log) {
  LeggiGrigliaDistinta();
  // Checked before anything is written: a refused bill leaves both the item's fields and the
  // stored bill as they were.
  if (DistintaContieneProdotto(Prodotto)) {
    MostraErrore("La distinta base dell'articolo " + qoProduz::CampoTesto(Archivio, Prodotto, 1) +
                 " contiene l'articolo stesso");
    return false;
  }
  Variato = false;
  if (CheckBox1.Checked) {
    // The totals may look the components up again: the list to save is kept aside meanwhile.
    TListaComponenti lista = PrendiListaComponenti();
    CalcolaTotaliDistinta(CheckBox2.Checked);
    Distinte.ListaComponenti = std::move(lista);
    // A bill that belongs to one document line must not change the item's own last cost (28) or
    // its date (24). In that mode the cost is handed over only through StatoProduz, while the
    // weight below is written in both modes.
    if (!ModoRiga) {
      ScriviCampoElemento(Archivio, Prodotto, 28, CostoProdotto);
      ScriviCampoElemento(Archivio, Prodotto, 24, FormattaDataOggi());
    }
    StatoProduz.CostoProdottoDistinta = CostoProdotto;
    ScriviCampoElemento(Archivio, Prodotto, 48, PesoProdotto);
  }
  bool ok = false;
  if (ModoRiga) {
    // A shared bill is saved under NessunaDistinta, which is no real index, so that the shared one
    // is not written over. Clearing Condivisa makes a second "Salva" in the same opening keep the
    // index the first one left.
    if (Condivisa) Indice = NessunaDistinta;
    Condivisa = false;
    ok = SalvaDistintaDbd(Indice, Prodotto->CodiceInt);
  } else {
    // Field 59 tells whether the item is composite: emptying the grid and saving sets it back to
    // "N".
    ScriviCampoElemento(Archivio, Prodotto, 59, Distinte.ListaComponenti.Vuota() ? "N" : "S");
    ok = SalvaDistinta(Prodotto->CodiceInt);
  }
  if (log) ScriviLogArchivio(4, "Mod. " + std::string(Caption));
  return ok;
}

// Remembers that text was typed into the code or description since the last Enter or Tab. Without
// it, JvSgKeyDown could not tell a new code from one merely passed over, and walking through a
// filled row would fetch the item again over the figures corrected there.
void TFormProduz::JvSgKeyPress(TObject*, char& Key) {
  const unsigned char k = static_cast<unsigned char>(Key);
  if (k >= 32 && k <= 127 && (JvSg.Col == cdCodice || JvSg.Col == cdDescrizione)) digitato_ = true;
}

// Enter and Tab confirm the current cell: its text is cleaned, checked and completed by column.
// Enter also moves on to the next cell to fill. Other keys are left to the grid.
void TFormProduz::JvSgKeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key != VK_RETURN && Key != VK_TAB) return;
  TStringGrid& g = JvSg;
  const int c = g.Col, r = g.Row;
  if (r < 1) return;
  Variato = true;
  // "+" copies the cell above; row 1 has none to copy, and the cell is left empty.
  if (TogliSpazi(g.Cells(c, r)) == "+")
    g.Cells(c, r) = r > 1 ? g.Cells(c, r - 1) : std::string();
  else
    g.Cells(c, r) = qoProduz::PulisciCella(g.Cells(c, r));
  // A copy, taken after "+" has been resolved, so a value copied from above is checked like a
  // typed one. RiempiRigaArticolo may rewrite the cell meanwhile without affecting it.
  const std::string testo = g.Cells(c, r);
  // On a text that is no number the cell keeps what was typed, so that it can be corrected after
  // the message. An empty cell stays empty and does not become 0.
  auto riformatta = [&](int formato, bool negativoErrato) {
    if (testo.empty()) return;
    double v = 0;
    if (!ConvertiTestoNumero(testo, v, formato) || (negativoErrato && v < 0)) {
      MostraErrore("Valore numerico errato (" + testo + ")");
      return;
    }
    g.Cells(c, r) = FormattaNumero(formato, true, v);
  };
  switch (c) {
    case cdCodice: {
      const std::string codice = TogliSpazi(testo);
      // The item is fetched only for a row not filled yet or for a code just typed.
      if ((TestoVuoto(g.Cells(cdDescrizione, r)) || digitato_) && !codice.empty()) {
        // Each of the two searches leaves its find in the cursor of its archive, and that is what
        // fills the row. The second is tried only when the first finds nothing.
        if (CercaArticoloCodici(codice))
          RiempiRigaArticolo(r, ArchArticoli->PElemtr);
        else if (Archivio && CercaArticoloRiga(Archivio, codice, true, false))
          RiempiRigaArticolo(r, Archivio->PElemtr);
      }
      break;
    }
    case cdDescrizione:
      // With the box on, Enter searches by description even if the row already has a code; with it
      // off, only a row without a code is searched.
      if ((CheckBox_Ric.Checked || TestoVuoto(g.Cells(cdCodice, r))) && !testo.empty() && Archivio &&
          CercaArticoloRiga(Archivio, testo, false, false))
        RiempiRigaArticolo(r, Archivio->PElemtr);
      break;
    case cdQuantita: riformatta(qoProduz::FormatoQuantita(), false); break;
    // A negative scrap would lower the cost below the components' own.
    case cdSfrido: riformatta(OpzioniComuni.FormatoPercentuali, true); break;
    // The formula drives the quantity: one that converts to a number puts that number in the
    // quantity cell, one that does not is reported and its text copied there. An empty formula
    // leaves the quantity alone.
    case cdFormula: {
      const std::string formula = Maiuscolo(TogliSpazi(testo));
      g.Cells(cdFormula, r) = formula;
      if (!formula.empty()) {
        double v = 0;
        if (ConvertiTestoNumero(formula, v, qoProduz::FormatoQuantita())) {
          g.Cells(cdQuantita, r) = FormattaNumero(qoProduz::FormatoQuantita(), true, v);
        } else {
          MostraErrore("Valore numerico errato (" + formula + ")");
          g.Cells(cdQuantita, r) = formula;
        }
      }
      break;
    }
    case cdCosto: riformatta(qoProduz::FormatoCosti(), false); break;
    case cdPeso: riformatta(qoProduz::FormatoPesi(), false); break;
    case cdRiferimento:
      if (!testo.empty()) g.Cells(c, r) = FormattaInteroVuoto(LeggiInteroAvvisa(testo));
      break;
    default: break;
  }
  digitato_ = false;
  AbilitaComandi();
  // Tab stops here and the grid makes its own move. For Enter the key is cleared, so that the grid
  // does not act on it as well.
  if (Key != VK_RETURN) return;
  Key = 0;
  int dopo = c + 1;
  // The code search fills the description, so Enter goes straight on to the quantity, unless data
  // entry ends at the description or before.
  if (c == cdCodice && ColonnaFinale() > cdDescrizione) dopo = cdQuantita;
  // Only the columns that count in the totals cause a new calculation. The total itself is listed
  // so that a figure typed over it is put back to the computed one.
  if (c == cdQuantita || c == cdSfrido || c == cdFormula || c == cdCosto || c == cdTotale || c == cdPeso)
    CalcolaTotaliDistinta(false);
  // With "Digitare dati fino a" on the quantity, Enter goes from code to quantity and then to the
  // code of the next row. On the last row it stays where it is.
  if (c < ColonnaFinale() && dopo < g.ColCount) {
    g.Col = dopo;
  } else if (r + 1 < g.RowCount) {
    g.Row = r + 1;
    g.Col = cdCodice;
  }
}

// Moves the rows below up by one. The number of rows does not change, and column 0 is skipped
// because the row numbers stay in place.
void TFormProduz::CancellaRigaClick(TObject*) {
  TStringGrid& g = JvSg;
  const int r = g.Row;
  if (r < 1) return;
  for (int i = r; i + 1 < g.RowCount; ++i)
    for (int c = 1; c < kColonneDistinta; ++c) g.Cells(c, i) = g.Cells(c, i + 1);
  // The last row has nothing below it to copy, so without this it would remain as a duplicate of
  // the one above.
  for (int c = 1; c < kColonneDistinta; ++c) g.Cells(c, g.RowCount - 1) = "";
  Variato = true;
  CalcolaTotaliDistinta(false);
  AbilitaComandi();
}

void TFormProduz::InserisciRigaClick(TObject*) {
  TStringGrid& g = JvSg;
  const int r = g.Row;
  if (r < 1) return;
  // Runs from the bottom up so that each row is copied before it is overwritten; going down would
  // repeat the current row to the end. What stood in the last row drops out, which the spare rows
  // normally keep blank.
  for (int i = g.RowCount - 1; i > r; --i)
    for (int c = 1; c < kColonneDistinta; ++c) g.Cells(c, i) = g.Cells(c, i - 1);
  for (int c = 1; c < kColonneDistinta; ++c) g.Cells(c, r) = "";
}

// Empties the cells only. The stored bill stays until the window is saved, and "Esci" still leaves
// it untouched.
void TFormProduz::AzzeraClick(TObject*) {
  if (!ChiediSiNo("Confermi la cancellazione di tutte le righe")) return;
  TStringGrid& g = JvSg;
  for (int r = 1; r < g.RowCount; ++r)
    for (int c = 1; c < kColonneDistinta; ++c) g.Cells(c, r) = "";
  if (g.RowCount > 1) g.Row = 1;
  CalcolaTotaliDistinta(false);
  AbilitaComandi();
}

void TFormProduz::CostiClick(TObject*) {
  CalcolaTotaliDistinta(true);
  Variato = true;
}

// A list file has no header or separators: each component is 10 lines, one per column from code to
// reference. LeggiFileLdb relies on that count.
bool TFormProduz::ScriviFileLdb(const std::string& percorso, bool aggiungi) {
  std::vector<std::string> righe;
  TQorTextFile f;
  // The file is rewritten whole even when adding to it, so the lines it already has are read first
  // and come out ahead of the new ones.
  if (aggiungi && FileExists(percorso) && f.OpenRead(percorso)) {
    std::string riga;
    while (f.ReadLine(riga)) righe.push_back(riga);
    f.Close();
  }
  for (int r = 1, u = UltimaRigaUsata(); r <= u; ++r) {
    if (TestoVuoto(JvSg.Cells(cdCodice, r))) continue;
    // A blank cell still writes its line. Leaving one out would move every later value one column
    // to the left when the list is read.
    for (int c = cdCodice; c <= cdRiferimento; ++c) righe.push_back(qoProduz::PulisciCella(JvSg.Cells(c, r)));
  }
  // Written aside and put in place: a failure leaves the old list whole.
  TQorTextFile w;
  bool ok = w.CreateAside(percorso);
  for (size_t i = 0; ok && i < righe.size(); ++i) ok = w.WriteLine(righe[i]);
  ok = ok && w.Commit();
  if (!ok) MostraErrore("Impossibile scrivere il file " + percorso);
  return ok;
}

// Adds the components of a list file below the rows in use, without replacing any. A missing or
// unreadable file is reported and leaves the grid as it was.
bool TFormProduz::LeggiFileLdb(const std::string& percorso) {
  TQorTextFile f;
  if (!FileExists(percorso) || !f.OpenRead(percorso)) {
    MostraErrore("Impossibile leggere il file " + percorso);
    return false;
  }
  TStringGrid& g = JvSg;
  int r = UltimaRigaUsata() + 1, c = cdCodice;
  std::string riga;
  while (f.ReadLine(riga)) {
    // Tested only at the start of a component. With 313 rows the grid grows by 301 when the paste
    // reaches row 214, where 99 remain, so long lists fit and blank rows are left for typing. The
    // new rows need their numbers in column 0.
    if (c == cdCodice && g.RowCount - r < 100) {
      const int prima = g.RowCount;
      g.RowCount = g.RowCount + 301;
      for (int i = prima; i < g.RowCount; ++i) g.Cells(0, i) = std::to_string(i);
    }
    g.Cells(c, r) = qoProduz::PulisciCella(riga);
    if (++c > cdRiferimento) {
      c = cdCodice;
      ++r;
    }
  }
  // With the second update box on, the costs in the file give way to the items' current ones.
  CalcolaTotaliDistinta(CheckBox2.Checked);
  Variato = true;
  AbilitaComandi();
  return true;
}

void TFormProduz::CopiaSuClick(TObject*) {
  if (!ChiediNomeFile("Salvare su...", "Salva", qoProduz::NomeLista(Archivio, Prodotto), Cartelle.CartellaDocumenti,
                      "Ldb", "Lista Articoli|*.Ldb", "", true))
    return;
  ScriviFileLdb(SceltaFile.NomeFileScelto, false);
}

void TFormProduz::AggiungiSuClick(TObject*) {
  if (!ChiediNomeFile("Salvare su...", "Salva", qoProduz::NomeLista(Archivio, Prodotto), Cartelle.CartellaDocumenti,
                      "Ldb", "Lista Articoli|*.Ldb", "", true))
    return;
  ScriviFileLdb(SceltaFile.NomeFileScelto, true);
}

void TFormProduz::IncollaDaClick(TObject*) {
  if (!ChiediNomeFile("Incollare da...", "Incolla", "", Cartelle.CartellaDocumenti, "Ldb", "Lista Articoli|*.Ldb", "",
                      false))
    return;
  LeggiFileLdb(SceltaFile.NomeFileScelto);
}

void TFormProduz::GraficoClick(TObject*) {
  // The tree receives the archive and the product but not the grid, so edits not yet saved would
  // be missing from it. Answering no shows it without them; a save that fails stops here.
  if (!ModoRiga && Variato && ChiediSiNo("Salvo i dati")) {
    if (!SalvaDistintaGriglia(true)) return;
  }
  MostraAlberoDistinta(Archivio, Prodotto);
}

// Exchanges the component of the current row for another variant, searched by the digits that
// begin its code. A row without a code opens the general item search instead.
void TFormProduz::CambiaClick(TObject*) {
  TStringGrid& g = JvSg;
  const int r = g.Row;
  if (r < 1 || !Archivio) return;
  const std::string vecchio = TogliSpazi(g.Cells(cdCodice, r));
  if (vecchio.empty()) {
    if (ApriRicerca && ApriRicerca(Archivio, "Articolo da inserire", true, false, false, false, false, false))
      RiempiRigaArticolo(r, Archivio->PElemtr);
    return;
  }
  const std::string cifre = EstraiCifreIniziali(vecchio);
  if (cifre.empty()) return;
  if (!CercaArticoloRiga(Archivio, cifre, true, false)) return;
  ELEM* e = Archivio->PElemtr;
  RiempiRigaArticolo(r, e);
  const std::string nuovo = TogliSpazi(g.Cells(cdCodice, r));
  // The remaining rows follow only when the code really changed and CheckBox5 is on. Only rows
  // below the current one that have exactly the old code are changed, each keeping its own
  // quantity.
  if (nuovo.empty() || nuovo == vecchio || !CheckBox5.Checked) return;
  for (int i = r + 1, u = UltimaRigaUsata(); i <= u; ++i)
    if (TogliSpazi(g.Cells(cdCodice, i)) == vecchio) RiempiRigaArticolo(i, e);
}

void TFormProduz::RicercaClick(TObject*) {
  const int r = JvSg.Row;
  // ApriRicerca is a hook that can be unset, so it is tested before the call.
  if (r < 1 || !Archivio || !ApriRicerca) return;
  if (ApriRicerca(Archivio, "Articolo da inserire", true, false, false, false, false, false)) {
    RiempiRigaArticolo(r, Archivio->PElemtr);
    Variato = true;
  }
}

// The formula column opens its table. The code column, or any other cell of a row still without a
// code, opens the item search; elsewhere a double click does nothing.
void TFormProduz::JvSgDblClick(TObject* s) {
  if (JvSg.Row < 1) return;
  if (JvSg.Col == cdFormula)
    FormulaClick(s);
  else if (JvSg.Col == cdCodice || TestoVuoto(JvSg.Cells(cdCodice, JvSg.Row)))
    RicercaClick(s);
}

void TFormProduz::StampaClick(TObject*) {
  CopiaGrigliaAnteprima(JvSg);
  const std::string piede = UnisciConSpazio(TestoVuoto(CostoProdotto) ? "" : "Costo " + CostoProdotto,
                                            TestoVuoto(PesoProdotto) ? "" : "Peso " + PesoProdotto);
  // Stops at the last row in use, leaving the spare rows off the paper. The columns in braces are
  // the text ones.
  StampaDatiGriglia(JvSg, 18, 0, JvSg.ColCount - 1, 0, UltimaRigaUsata(), -1, {cdCodice, cdDescrizione, cdFormula, cdUnita},
                    FlagColonne, FormattaDataStampa() + std::string(Caption), piede);
}

void TFormProduz::CalcolaClick(TObject*) {
  const int c = JvSg.Col, r = JvSg.Row;
  if (r < 1 || c < 1) return;
  JvSg.Cells(c, r) = MostraCalcolatrice(JvSg.Cells(c, r), true);
}

void TFormProduz::RiferimentoClick(TObject*) {
  const int r = JvSg.Row;
  if (r < 1) return;
  std::string v;
  ApriTabella("dei Riferimenti utilizzati nella stampa dei documenti", "TipoPdp.tab", JvSg.Cells(cdRiferimento, r),
              false, true, true, -1, v);
  JvSg.Cells(cdRiferimento, r) = TogliSpazi(v);
}

void TFormProduz::FormulaClick(TObject*) {
  const int r = JvSg.Row;
  if (r < 1) return;
  std::string v;
  ApriTabella("Formule Distinta Base", "ForDbase.tab", JvSg.Cells(cdFormula, r), false, true, true, -1, v);
  JvSg.Cells(cdFormula, r) = TogliSpazi(v);
}

void TFormProduz::DatiColonnaClick(TObject*) {
  const int c = JvSg.Col;
  // Cost and total have no case of their own and fall to the cost format at the end.
  const int formato = c == cdQuantita ? qoProduz::FormatoQuantita()
                      : c == cdSfrido ? OpzioniComuni.FormatoPercentuali
                      : c == cdPeso   ? qoProduz::FormatoPesi()
                      : c == cdRiferimento ? 0
                                           : qoProduz::FormatoCosti();
  if (!ModificaColonnaJvGriglia(JvSg, formato, UltimaRigaUsata(), {cdCodice, cdDescrizione, cdFormula, cdUnita})) return;
  CalcolaTotaliDistinta(true);
  Variato = true;
}

// Refreshes the Info tab for the current row: help note, reference, photo and the item's figures.
// It also enables the photo button and the item's menu entry, and leaves the archive's cursor on
// the item found.
void TFormProduz::MostraInfoComponente() {
  const int r = JvSg.Row;
  RichEdit1.Visible = CheckBox3.Checked;
  CaricaNotaAiuto(RichEdit1, CheckBox3.Checked, "FormProduz", JvSg.Col);
  const std::string codice = r >= 1 ? TogliSpazi(JvSg.Cells(cdCodice, r)) : std::string();
  ELEM* e = codice.empty() || !Archivio ? nullptr : CercaArticolo(codice, 1);
  BtnFoto.Enabled = e != nullptr;
  if (MenuMateriaPrima) MenuMateriaPrima->Visible = e != nullptr;
  // Emptied before the item is tested, or a row without an item would go on showing the previous
  // component's data.
  for (TLabel* l : {&LabelPrezzi, &LabelTotale, &LabelCosti, &LabelMedi, &LabelDate, &LabelQuantita, &LabelDescrizione,
                    &LabelFornitori, &Label_rif})
    l->Caption = "";
  const bool foto = CheckBox_Foto.Checked && Archivio && Archivio->DAT.GestFotoOk;
  Image1.Visible = foto;
  Image1.Picture.reset();
  // The reference's meaning, from the table the document layouts use.
  const std::string rif = r >= 1 ? TogliSpazi(JvSg.Cells(cdRiferimento, r)) : std::string();
  if (!rif.empty() && FileExists(NomeFileTabellaDi("TipoPdp.tab"))) {
    std::string v, descrizione;
    ApriTabella("", "TipoPdp.tab", "", false, false, false, 0, v);
    TrovaDescrizioneTabella("", Maiuscolo(rif), "", descrizione);
    Label_rif.Caption = "Rif. [DB" + rif + "] --> " + descrizione;
  }
  if (!e) {
    // Picture is assigned directly, so the control has to be told; both ways out of this method do
    // it, the emptied picture included.
    Image1.PictureChanged();
    return;
  }
  Archivio->PElemtr = e;
  if (foto) {
    const std::string file = CreaNomeFoto(Archivio, e);
    // Loaded into a separate object and assigned only when the load succeeds, so an unreadable
    // photo leaves the image empty.
    auto picture = std::make_shared<TPicture>();
    if (FileExists(file) && picture->TryLoadFromFile(file)) Image1.Picture = picture;
  }
  Image1.PictureChanged();
  auto t = [&](int d) { return qoProduz::CampoTesto(Archivio, e, d); };
  auto unisci = [](std::initializer_list<std::string> v) {
    std::string s;
    // An empty value becomes "-" so that the others keep their place: 10, nothing and 12 read "10
    // / - / 12".
    for (const std::string& x : v) s = UnisciConSeparatore(s, " / ", x.empty() ? "-" : x);
    return s;
  };
  LabelPrezzi.Caption = "Prezzi: " + unisci({t(6), t(7), t(8), t(9), t(10)});
  LabelTotale.Caption = "Costo Tot.: " + TogliSpazi(JvSg.Cells(cdTotale, r));
  LabelCosti.Caption = "Ultimo / Penult. / Terzult.: " + unisci({t(28), t(29), t(30)});
  LabelMedi.Caption = "Medio storico / attuale: " + unisci({t(31), t(52)});
  LabelDate.Caption = "Date: " + unisci({t(24).substr(0, 10), t(25).substr(0, 10), t(26).substr(0, 10)});
  LabelQuantita.Caption = UnisciConSpazio(t(4), t(22));
  LabelDescrizione.Caption = t(3);
  // Each character is reckoned 6 pixels wide. With a tab of 250 there is room for 180: 45
  // characters shrink to 38, 31 and then 24. The cut removes the previous dots too, so they do not
  // pile up, and the limit of 15 ends the loop on a very narrow tab.
  std::string fornitori = t(23);
  // Shortened ten characters at a time while it does not fit the tab.
  while (fornitori.size() > 15 && static_cast<int>(fornitori.size()) * 6 > TabSheetInfo.Width - 70)
    fornitori = fornitori.substr(0, fornitori.size() - 10) + "...";
  LabelFornitori.Caption = "Fornitori: " + fornitori;
}

// Paints the whole cell, as the grid's own drawing is off. Numbers and row numbers are set against
// the right edge with a 3 pixel margin, texts against the left.
void TFormProduz::JvSgDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
  TCanvas* cv = JvSg.Canvas;
  if (!cv) return;
  const std::string& testo = JvSg.Cells(ACol, ARow);
  const bool destra = ACol == 0 || ACol == cdQuantita || ACol == cdSfrido || ACol == cdCosto || ACol == cdTotale ||
                      ACol == cdPeso || ACol == cdRiferimento;
  if (State & gdFixed) {
    cv->Brush.Color = ColoriFinestre.ColoreFisso;
    cv->Font.Color = clBlack;
  } else {
    cv->Font.Color = ACol == cdCodice || ACol == cdDescrizione ? clNavy
                     : ACol == cdFormula                      ? clRed
                     : ACol == cdCosto                        ? clMaroon
                                                              : clBlack;
    // The order matters: the alternate row colour first, the active row over it, and last the
    // darkening of quantity and formula, which therefore stand out on the active row too.
    TColor sfondo = ARow % 2 ? clWhite : ParametriSys.ColoreRigheGriglia;
    if (ARow == JvSg.Row && ParametriSys.EvidenziaRigaAttivaOk) sfondo = ColoriFinestre.ColoreEvidenzia1;
    if (ACol == cdQuantita || ACol == cdFormula) sfondo = RegolaLuminosita(sfondo, -12);
    cv->Brush.Color = sfondo;
  }
  if (destra)
    cv->TextRect(Rect, Rect.Right - 3 - cv->TextWidth(testo), Rect.Top + 3, testo);
  else
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
}

void TFormProduz::AnalisiClick(TObject*) {
  // The journal search is a hook as well; when it is unset the user is told so instead of the
  // button doing nothing.
  if (!ApriRicercaPnotaMag) {
    FunzioneNonDisponibile();
    return;
  }
  ApriRicercaPnotaMag(JvSg.Row >= 1 ? TogliSpazi(JvSg.Cells(cdCodice, JvSg.Row)) : std::string(), "", false);
}

void TFormProduz::FotoClick(TObject*) {
  const std::string codice = JvSg.Row >= 1 ? TogliSpazi(JvSg.Cells(cdCodice, JvSg.Row)) : std::string();
  if (!codice.empty()) MostraFotoArticolo(codice);
}

void TFormProduz::SalvaContinuaClick(TObject*) { SalvaDistintaGriglia(true); }

void TFormProduz::OkClick(TObject*) {
  // The window stays open on a bill that cannot be saved.
  if (SalvaDistintaGriglia(true)) ModalResult = mrOk;
}

// ---------------------------------------------------------------------------------------------
// Runs

namespace qoProduz {
namespace {

// One product edited under its name lock; true when confirmed with " OK ".
bool ModificaDistintaArticolo(TFormProduz& f, RecArchivio* a, ELEM* prodotto, bool modoRiga, int32_t& indice) {
  // Cleared at once so that a run that is cancelled or finds the product locked does not hand over
  // the cost of an earlier product.
  StatoProduz.CostoProdottoDistinta.clear();
  LiberaDistinta();
  // The lock name is built from the archive type and the item's internal code, so it covers one
  // product: bills of different products can be edited at the same time. If it cannot be taken,
  // nothing is loaded or shown.
  const std::string nome = CreaNomeFileElemento("DisBas", a->TipoArc7, prodotto->CodiceInt);
  if (!BloccaFileArchivio(nome, "Distinta Base")) return false;
  f.Prepara(a, prodotto, modoRiga, indice);
  // Only a real index is loaded: 0 and NessunaDistinta both mean that the line has no bill of its
  // own yet.
  if (modoRiga && f.Indice > 0 && f.Indice < NessunaDistinta) CaricaDistintaDbd(f.Indice);
  // A line without a bill, or with an empty one, starts from the item's standard bill. Dropping
  // the index and the sharing makes the save store it as a new bill of the line, leaving the
  // standard one alone.
  if (!modoRiga || Distinte.ListaComponenti.Vuota()) {
    CaricaDistinta(prodotto->CodiceInt, true);
    f.Condivisa = false;
    f.Indice = NessunaDistinta;
  }
  f.CaricaGrigliaDistinta();
  // " OK " saves before the window closes.
  const bool confermato = f.ShowModal() == mrOk;
  f.SalvaPreferenze();
  SbloccaFileArchivio(nome);
  // The caller's index changes only on confirmation; after a cancel it still names the bill it
  // had.
  if (confermato) indice = f.Indice;
  return confermato;
}

}  // namespace
}  // namespace qoProduz

// Lets the user choose items by a search and edits their bills one after the other in the same
// window.
void ApriDistintaBase(RecArchivio* archivio, bool modifica) {
  if (!archivio) return;
  if (!ControllaAccesso(25, true, true)) return;
  if (!ApriRicerca || !ApriRicerca(archivio, "Distinta Base", false, modifica, modifica, false, false, false)) return;
  ELEM* primo = archivio->PElemtr;
  if (!primo) return;
  // The list is gathered before the first window opens, since editing moves the archive's cursor.
  // The cursor's item comes first and is skipped when the selected codes name it again.
  std::vector<ELEM*> prodotti{primo};
  std::string codici = ElencaCodiciSelezionati(archivio, primo);
  while (!codici.empty()) {
    const std::string codice = TogliSpazi(EstraiParte(codici, '|'));
    ELEM* e = codice.empty() ? nullptr : CercaArticolo(codice, 1);
    if (e && e != primo) prodotti.push_back(e);
  }
  TFormProduz f;
  f.Cornice.PaginaGuida = modifica ? "magazzino\\modifica_distinta_base.html" : "magazzino\\distinta_base.html";
  for (ELEM* e : prodotti) {
    int32_t indice = NessunaDistinta;
    // Leaving one bill without " OK ", or finding its product locked, ends the run: the products
    // after it are not opened.
    if (!qoProduz::ModificaDistintaArticolo(f, archivio, e, false, indice)) break;
  }
  LiberaDistinta();
}

// The index goes in and out: a negative one marks a shared bill, and after a confirmed edit it
// names the bill saved for this line. It stays as it was when the answer is false. The access area
// asked for is 18, while the opening from the items asks for 25.
bool ModificaDistintaRiga(RecArchivio* archivio, ELEM* articolo, int32_t& indice) {
  if (!archivio || !articolo || !ControllaAccesso(18, true, true)) return false;
  TFormProduz f;
  int32_t i = indice;
  const bool ok = qoProduz::ModificaDistintaArticolo(f, archivio, articolo, true, i);
  if (ok) indice = i;
  LiberaDistinta();
  return ok;
}

// Reads the remembered choice, not the open window: while a line is being edited it is still the
// earlier one, because SalvaPreferenze runs after the window closes.
bool DistintaRigaAggiornaCosto() { return UltProduz.ProduzVal9; }
bool DistintaRigaAggiornaPrezzo() { return UltProduz.ProduzVal10; }
