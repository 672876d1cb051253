// The stock valuation window and its menu routine (see qoValMagForm.h).
#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoDatPwo.h"
#include "archive/qoMagazz.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoParUltStampe.h"
#include "archive/qoServAnag.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "common/HelpHtml.h"
#include "common/qoCartProg.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoScNfil.h"
#include "common/qoAntSt.h"
#include "common/qoCalcol.h"
#include "common/qoImpost.h"
#include "common/qoServStampa.h"
#include "common/qoTestoTemp.h"
#include "common/qsLegStr.h"
#include "common/qoVisAgg.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibDate.h"
#include "common/qolibTxt.h"
#include "masterdata/qoinseriOp.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"
#include "warehouse/qoPnMInv.h"
#include "warehouse/qoPnMFiltri.h"
#include "warehouse/qoPnMInvWin.h"
#include "warehouse/qoValMagForm.h"

namespace qoValMagWin {
namespace {

using F = TFormValMag;
constexpr DatiFinestra kFinestra{.Nome = "FormValMag", .Caption = "Inventario di Magazzino", .Larghezza = 1000,
                                 .Altezza = 680, .Bordo = bsSizeable, .Posizione = poScreenCenter};
// One entry per control: the member it fills, its caption, then left, top, width and height. The
// buttons name Panel1 as their parent, so their positions are counted inside the panel.
// DisponiFinestra applies the table in the constructor, before any code there touches items or
// ticks.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::RadioGroup1>(" Valorizzazione al costo di acquisto / prezzo di vendita ", 8, 4, 330, 136)
        .Suggerisce("Scegliere il costo o il prezzo per la valorizzazione del magazzino")
        .Con([](TRadioGroup& g) {
          g.Columns = 2;
          // Twelve placeholders, because RiempiScelte replaces the entries by position with Put
          // and adds none to this group.
          for (int i = 0; i < 12; ++i) g.Items.Add("-");
        }),
    Ctrl<&F::RadioGroup2>(" Considerando la ", 346, 4, 200, 136)
        .Suggerisce("Quantità da considerare per la valorizzazione del magazzino")
        .Clic<&F::OpzioneClick>(),
    Ctrl<&F::ComboBox_mmAtt>(nullptr, 552, 84, 90, 21).Con([](TComboBox& c) { c.Style = csDropDownList; }),
    Ctrl<&F::ComboBox_mmInv>(nullptr, 552, 108, 90, 21).Con([](TComboBox& c) { c.Style = csDropDownList; }),
    Ctrl<&F::CheckBox11>("senza gli importi", 8, 146, 160, 17).Clic<&F::OpzioneClick>().Con([](TCheckBox& c) {
      // Starts like OpzioniValorizzazione::SoloQuantita, so a new window values quantities alone
      // until the tick is removed.
      c.Checked = true;
    }),
    Ctrl<&F::RadioGroup3>(" Scegliendo solo gli importi ", 650, 4, 170, 136).Con([](TRadioGroup& g) {
      // The position is the value of OpzioniValorizzazione::Filtro, from 0 to 4. OpzioneClick
      // rewrites these texts in place and relies on the same order.
      for (const char* v : {"maggiori di zero", "diversi da zero", "minori di zero", "uguali a zero", "tutti"})
        g.Items.Add(v);
    }),
    Ctrl<&F::Label3>("Campo aggiuntivo da considerare nell'inventario", 176, 148, 290, 16),
    Ctrl<&F::ComboBox1>(nullptr, 470, 145, 170, 21).Con([](TComboBox& c) { c.Style = csDropDownList; }),
    Ctrl<&F::CheckBox13>("Calcolare i parziali per questo campo", 650, 147, 250, 17),
    Ctrl<&F::CheckBox14>("Visualizzare come \"Codice\" il campo", 8, 174, 240, 17),
    Ctrl<&F::ComboBox2>(nullptr, 252, 171, 170, 21).Con([](TComboBox& c) { c.Style = csDropDownList; }),
    Ctrl<&F::CheckBox_StDt>("Stampa data", 430, 174, 100, 17),
    Ctrl<&F::DateTimePicker1>(nullptr, 534, 171, 106, 21),
    Ctrl<&F::CheckBox9>("Stampa Tabellare", 650, 174, 140, 17).Clic<&F::OpzioneClick>(),
    Ctrl<&F::Label4>("Dimensione carattere", 794, 174, 130, 16),
    Ctrl<&F::SpinEdit1>(nullptr, 928, 171, 50, 22).Con([](TSpinEdit& s) { s.MinValue = 6, s.MaxValue = 20; }),
    Ctrl<&F::CheckBox1>("Numero", 8, 200, 90, 17),
    Ctrl<&F::CheckBox2>("Codice articolo", 100, 200, 130, 17),
    Ctrl<&F::CheckBox3>("Descrizione", 232, 200, 100, 17),
    Ctrl<&F::CheckBox4>("Unità di Misura", 334, 200, 120, 17),
    Ctrl<&F::CheckBox5>("Quantità", 456, 200, 90, 17),
    Ctrl<&F::CheckBox6>("Prezzo unitario", 548, 200, 120, 17),
    Ctrl<&F::CheckBox7>("Importo", 670, 200, 80, 17),
    Ctrl<&F::CheckBox12>("Campo aggiuntivo", 752, 200, 150, 17),
    Ctrl<&F::CheckBox8>("Totale", 904, 200, 80, 17),
    Ctrl<&F::Label1>("", 8, 226, 480, 16).Con([](TLabel& l) { l.AutoSize = false; }),
    Ctrl<&F::Label2>("", 496, 226, 490, 16).Con([](TLabel& l) {
      l.AutoSize = false;
      l.Font.Style = fsBold;
    }),
    Ctrl<&F::JvSg>(nullptr, 8, 248, 984, 380)
        .Al<&TControl::OnClick, &F::JvSgClick>()
        .Al<&TControl::OnDblClick, &F::Button_ArticoloClick>(),
    Ctrl<&F::Button_Calcola>("Calcola", 8, 8, 70, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::Button_CalcolaClick>(),
    Ctrl<&F::Button_Parziali>("solo parziali", 80, 8, 84, kAltezzaBottone)
        .Su<&F::Panel1>()
        .Nascosta()
        .Clic<&F::Button_ParzialiClick>(),
    Ctrl<&F::Button_Salva>("Salva", 166, 8, 56, kAltezzaBottone)
        .Su<&F::Panel1>()
        .Suggerisce("Salva su file l'inventario")
        .Clic<&F::Button_SalvaClick>(),
    Ctrl<&F::Button_Apri>("Apri", 224, 8, 52, kAltezzaBottone)
        .Su<&F::Panel1>()
        .Suggerisce("Legge da file l'inventario")
        .Clic<&F::Button_ApriClick>(),
    Ctrl<&F::Button_Copia>("Copia su", 278, 8, 66, kAltezzaBottone)
        .Su<&F::Panel1>()
        .Suggerisce("Copia su file gli articoli visualizzati per poterli successivamente richiamare da qualsiasi "
                    "documento")
        .Clic<&F::Button_CopiaClick>(),
    Ctrl<&F::Button_Stampa>("Stampa", 346, 8, 60, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::Button_StampaClick>(),
    Ctrl<&F::Button_Ordina>("Ordina", 408, 8, 60, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::Button_OrdinaClick>(),
    Ctrl<&F::Button_AggDati>("Agg. Dati", 470, 8, 70, kAltezzaBottone)
        .Su<&F::Panel1>()
        .Suggerisce("Consente il calcolo della quantità e costo medio dalla P.N. Magazzino")
        .Clic<&F::Button_AggDatiClick>(),
    Ctrl<&F::Button_Articolo>("Articolo", 542, 8, 64, kAltezzaBottone)
        .Su<&F::Panel1>()
        .Suggerisce("Visualizza l'anagrafica articolo")
        .Clic<&F::Button_ArticoloClick>(),
    Ctrl<&F::Button_Cerca>("Cerca", 608, 8, 50, kAltezzaBottone)
        .Su<&F::Panel1>()
        .Suggerisce("Ricerca una frase nella tabella")
        .Clic<&F::Button_CercaClick>(),
    Ctrl<&F::Button_Succ>("Succ.", 660, 8, 46, kAltezzaBottone)
        .Su<&F::Panel1>()
        .Suggerisce("Ricerca successiva")
        .Clic<&F::Button_SuccClick>(),
    Ctrl<&F::Button_Calc>("Calc.", 708, 8, 46, kAltezzaBottone)
        .Su<&F::Panel1>()
        .Suggerisce("Calcolatrice")
        .Clic<&F::Button_CalcClick>(),
    Ctrl<&F::Button_Memorizza>("Memorizza", 756, 8, 66, kAltezzaBottone)
        .Su<&F::Panel1>()
        .Suggerisce("Memorizza la configurazione della finestra")
        .Clic<&F::Button_MemorizzaClick>(),
    Ctrl<&F::Button_Carica>("Carica", 824, 8, 54, kAltezzaBottone)
        .Su<&F::Panel1>()
        .Suggerisce("Carica una configurazione memorizzata")
        .Clic<&F::Button_CaricaClick>(),
    Ctrl<&F::Button_Help>("Help", 880, 8, 52, kAltezzaBottone).Su<&F::Panel1>(),
    Ctrl<&F::Button_Esci>("Esci", 934, 8, 58, kAltezzaBottone).Su<&F::Panel1>(),
};

}  // namespace

// The check boxes of the columns to print, in column order.
std::vector<TCheckBox*> CaselleStampa(TFormValMag& f) {
  // Box i stands for grid column i, and its place here is also its place in FlagStampa; CheckBox12
  // is therefore column 7. With just the number and the description ticked the eight flags read
  // "SNSNNNNN". Column 8, the row's key, has no box.
  return {&f.CheckBox1, &f.CheckBox2, &f.CheckBox3, &f.CheckBox4, &f.CheckBox5, &f.CheckBox6, &f.CheckBox7,
          &f.CheckBox12};
}
// The check boxes of a saved configuration, in the file's order.
std::vector<TCheckBox*> CaselleConfigurazione(TFormValMag& f) {
  // The order is part of the file format: ValoriConfigurazione writes by it and
  // CaricaConfigurazione reads by it. It differs from the order of DatiInventario::Spunte, where
  // CheckBox2 follows CheckBox1, so the two lists cannot be exchanged.
  return {&f.CheckBox_StDt, &f.CheckBox1, &f.CheckBox11, &f.CheckBox12, &f.CheckBox13, &f.CheckBox14, &f.CheckBox2,
          &f.CheckBox3,     &f.CheckBox4, &f.CheckBox5,  &f.CheckBox6,  &f.CheckBox7,  &f.CheckBox8,  &f.CheckBox9};
}
// The cast lets the const callers share the single list above; the pointers handed back are const
// again, so the window cannot be changed through them.
std::vector<const TCheckBox*> CaselleConfigurazione(const TFormValMag& f) {
  std::vector<const TCheckBox*> v;
  for (TCheckBox* c : CaselleConfigurazione(const_cast<TFormValMag&>(f))) v.push_back(c);
  return v;
}

namespace {

bool PiuMagazzini() { return ArchArticoli && ArchArticoli->DAT.NumMagazzini > 1; }

// Warehouses count from 1 and combo entries from 0. With nothing chosen, as when the combos were
// never filled because there is a single warehouse, the answer is warehouse 1.
int Magazzino(const TComboBox& c) { return c.ItemIndex() < 0 ? 1 : c.ItemIndex() + 1; }

}  // namespace
}  // namespace qoValMagWin

// The order matters: the layout creates the placeholder entries that RiempiScelte overwrites, and
// the grid gets its size before AggiornaBottoni reads row 1. The flag automatico just picks the
// help page here; the first valuation is started by ApriValorizzazioneMagazzino once the
// remembered options are in place.
TFormValMag::TFormValMag(bool automatico) : TForm("TFormValMag"), Automatico(automatico) {
  HelpFile = automatico ? "magazzino\\inventario_automatico.html" : "magazzino\\inventario.html";
  Cornice.Collega(*this, Panel1, JvGradient1, {.Annulla = &Button_Esci, .Aiuto = &Button_Help, .Simboli = false},
                  PostoCornice::Conservato);
  Cornice.PaginaGuida = HelpFile;
  DisponiFinestra(*this, qoValMagWin::kFinestra, qoValMagWin::kControlli);
  SpinEdit1.Value = 10;
  DateTimePicker1.Date = Date();
  // CheckBox12 is left out, so the additional field's column is not printed unless asked for.
  for (TCheckBox* c : {&CheckBox1, &CheckBox2, &CheckBox3, &CheckBox4, &CheckBox5, &CheckBox6, &CheckBox7, &CheckBox8})
    c->Checked = true;
  RiempiScelte();
  JvSg.ColCount = kColonneValorizzazione;
  // The headers and one blank row, the smallest grid this window uses; AggiornaBottoni takes a
  // blank row 1 to mean that there is nothing to print or copy.
  JvSg.RowCount = 2;
  AggiornaBottoni();
}

// Fills the choices from the fields of the open item archive. A field that the archive lacks, or
// that has no name, still takes its place as "-", because Opzioni passes the radio positions on as
// codes. Without an archive the groups hold just "-" and the field combos stay empty.
void TFormValMag::RiempiScelte() {
  const RecArchivio* a = ArchArticoli;
  for (int i = 0; i < 12; ++i) {
    const int n = a ? TrovaCampoDef(a, CampoValoreValorizzazione(i)) : 0;
    const std::string nome = n > 0 ? TogliSpazi(LeggiNomeCampo(a, n)) : "";
    RadioGroup1.Items.Put(i, nome.empty() ? "-" : nome);
  }
  if (RadioGroup1.ItemIndex < 0) RadioGroup1.ItemIndex = 0;
  const bool piu = qoValMagWin::PiuMagazzini();
  RadioGroup2.Items.Clear();
  // The predefined quantity fields in the order of OpzioniValorizzazione::Quantita, items 0 to 2.
  for (int d : {21, 22, 40}) {
    const int n = a ? TrovaCampoDef(a, d) : 0;
    const std::string nome = n > 0 ? TogliSpazi(LeggiNomeCampo(a, n)) : "";
    RadioGroup2.Items.Add(nome.empty() ? "-" : nome);
  }
  // Items 3 and 4, the quantities of one warehouse, exist only with more than one warehouse. The
  // group therefore has three or five entries, which is why stored positions are limited when they
  // are loaded.
  if (piu) {
    RadioGroup2.Items.Add("Q. Att...");
    RadioGroup2.Items.Add("Q. Inv...");
    CaricaComboMagazzini(ComboBox_mmAtt);
    CaricaComboMagazzini(ComboBox_mmInv);
    if (ComboBox_mmAtt.Items.Count() > 0) ComboBox_mmAtt.ItemIndex = 0;
    if (ComboBox_mmInv.Items.Count() > 0) ComboBox_mmInv.ItemIndex = 0;
  }
  ComboBox_mmAtt.Visible = piu;
  ComboBox_mmInv.Visible = piu;
  // Field 22, the same default as in OpzioniValorizzazione.
  RadioGroup2.ItemIndex = 1;
  ComboBox1.Items.Clear();
  ComboBox2.Items.Clear();
  if (a)
    for (int n = 1; n <= a->Arita; ++n) {
      const std::string nome = TogliSpazi(LeggiNomeCampo(a, n));
      // Skipping unnamed fields means that a combo position is not a field number: if field 2 has
      // no name, field 3 stands at position 1. The valuation is therefore given the field's name.
      if (nome.empty()) continue;
      ComboBox1.Items.Add(nome);
      ComboBox2.Items.Add(nome);
    }
  // Brings the captions and the visible controls in line with the ticks; the handler ignores its
  // sender, so null is fine.
  OpzioneClick(nullptr);
}

OpzioniValorizzazione TFormValMag::Opzioni() const {
  OpzioniValorizzazione o;
  o.Valore = RadioGroup1.ItemIndex;
  o.Quantita = RadioGroup2.ItemIndex;
  // Each per-warehouse quantity has its own combo: item 4 reads ComboBox_mmInv, item 3
  // ComboBox_mmAtt. For items 0 to 2 the number is filled in too but has no meaning. With item 4
  // and the second entry of ComboBox_mmInv chosen, Magazzino is 2.
  o.Magazzino = o.Quantita == 4 ? qoValMagWin::Magazzino(ComboBox_mmInv) : qoValMagWin::Magazzino(ComboBox_mmAtt);
  o.SoloQuantita = CheckBox11.Checked;
  o.Filtro = RadioGroup3.ItemIndex < 0 ? 0 : RadioGroup3.ItemIndex;
  o.CampoAggiuntivo = ComboBox1.Text;
  o.Parziali = CheckBox13.Checked;
  o.CodiceDaCampo = CheckBox14.Checked;
  o.CampoCodice = ComboBox2.Text;
  return o;
}

namespace qoValMagWin {
namespace {

// Shares of the width; the description takes the rest, the two last columns lie beyond.
void Larghezze(TStringGrid& JvSg) {
  // With the grid's designed width of 984, w is 960 and columns 0, 1, 3, 4, 5 and 6 get 48, 96,
  // 28, 76, 96 and 96. That makes 440, so the description gets 520 and also absorbs what the
  // integer divisions drop. Columns 7 and 8 get 196 each, past the visible width.
  const int w = JvSg.Width - 24;
  // Percentages of w for columns 0 to 6; the 0 marks the description, which the loop skips.
  const int quote[7] = {5, 10, 0, 3, 8, 10, 10};
  int usato = 0;
  for (int c = 0; c < 7; ++c)
    if (quote[c]) {
      JvSg.ColWidths(c) = w * quote[c] / 100;
      usato += w * quote[c] / 100;
    }
  // The minimum keeps the description visible when the window is made very narrow.
  JvSg.ColWidths(2) = std::max(40, w - usato);
  JvSg.ColWidths(7) = JvSg.ColWidths(8) = JvSg.Width / 5;
  JvSg.Changed();
}

}  // namespace
}  // namespace qoValMagWin

// Shows rows that are already text, from an inventory file or from "solo parziali"; a fresh
// valuation goes through MostraTabella instead. An empty list still leaves two rows in the grid,
// both blank.
void TFormValMag::MostraRighe(const RigheGriglia& righe) {
  JvSg.ColCount = kColonneValorizzazione;
  JvSg.RowCount = std::max<int>(2, static_cast<int>(righe.size()));
  JvSg.ClearCells();
  for (size_t r = 0; r < righe.size(); ++r) JvSg.SetRowCells(static_cast<int>(r), righe[r]);
  qoValMagWin::Larghezze(JvSg);
}

// Consumes the table: the text columns are moved into the grid one by one, then what remains, the
// row kinds and figures, moves into a shared object that the numeric columns read. The caller must
// not use the table's rows afterwards.
void TFormValMag::MostraTabella(TabellaValorizzazione&& tabella) {
  JvSg.ColCount = kColonneValorizzazione;
  const int righe = static_cast<int>(tabella.Righe());
  JvSg.RowCount = std::max(2, righe);
  JvSg.ClearCells();
  // Any order would do as long as 8 comes before 1: when both show the same field, column 8 has no
  // store of its own, and moving column 1 out first would leave it nothing to read.
  for (int c : {8, 7, 3, 2, 1}) {
    TabellaValorizzazione::Testi t = tabella.PrendiTesto(c);
    JvSg.SetColText(c, std::move(t.Testo), std::move(t.Fine));
  }
  // The figures stay numbers in the table, which the numeric columns share.
  auto numeri = std::make_shared<const TabellaValorizzazione>(std::move(tabella));
  // Each function holds its own reference to the table, so the figures live as long as the grid
  // keeps one of the four functions, well after this method and its argument are gone. The row
  // passed on counts the headers as row 0, as the table does.
  for (int c : {0, 4, 5, 6})
    JvSg.SetColFunction(c, righe, [numeri, c](int r, std::string& testo) {
      numeri->Cella(static_cast<size_t>(r), c, testo);
    });
  qoValMagWin::Larghezze(JvSg);
}

// Writes what the grid shows now, including a changed row order or the partial totals alone, not
// the last valuation as calculated. Dati(false) supplies the options and labels and leaves Righe
// empty, since the cells come through the callback.
bool TFormValMag::SalvaGriglia(const std::string& percorso) const {
  DatiInventario d = Dati(false);
  return SalvaInventario(percorso, d, static_cast<size_t>(JvSg.RowCount), static_cast<size_t>(JvSg.ColCount),
                         [this](size_t r, size_t c, std::string& testo) {
                           // The callback receives row then column, while the grid takes column
                           // then row.
                           JvSg.ReadCell(static_cast<int>(c), static_cast<int>(r), testo);
                         });
}

void TFormValMag::AggiornaBottoni() {
  // The grid never has fewer than two rows, so the count alone proves nothing: row 1 is taken as
  // blank when both its key and its description are. A partial-total row has "---" as key and so
  // counts as content.
  const bool righe = JvSg.RowCount > 1 && !(TestoVuoto(JvSg.Cells(8, 1)) && TestoVuoto(JvSg.Cells(2, 1)));
  Button_Copia.Visible = righe;
  Button_Stampa.Visible = righe;
  Button_Ordina.Visible = righe;
  const std::string codice = JvSg.Row > 0 ? TogliSpazi(JvSg.Cells(8, JvSg.Row)) : "";
  // The archive is searched last, and just for a real code: a blank row, the header row and a
  // partial-total row drop out before it. A code that no longer finds an item, as may happen with
  // an old inventory file, also hides the button.
  Button_Articolo.Visible = !codice.empty() && codice != "---" && CercaArticolo(codice, 1) != nullptr;
  Panel1.Changed();
}

// Runs the valuation with the options on screen and shows its result. The labels and the
// additional field must be set before the save, because SalvaGriglia reads them back from the
// controls.
void TFormValMag::Calcola(bool ultimo) {
  ImpostaValidoGrd(ArchArticoli ? ArchArticoli->PE : nullptr, false);
  RisultatoValorizzazione r = CalcolaValorizzazione(Opzioni());
  MostraTabella(std::move(r.Righe));
  Label1.Caption = r.Label1;
  Label2.Caption = r.Label2;
  // The valuation reports the field it really used; the combo follows it, so that the choice on
  // screen and in the saved file agrees with column 7.
  if (!r.CampoAggiuntivo.empty() && ComboBox1.Text != r.CampoAggiuntivo)
    ComboBox1.ItemIndex = ComboBox1.Items.IndexOf(r.CampoAggiuntivo);
  if (r.Errori)
    MostraFileTesto("Lista Errori", CartelleProgramma.CartellaProgramma + kFileErroriNumeri, false, true, true, true);
  // False when the automatic window opens, so merely opening it does not replace the last saved
  // inventory.
  if (ultimo) SalvaGriglia(CartelleProgramma.CartellaProgramma + kUltimoInventario);
  Button_Parziali.Visible = CheckBox13.Checked;
  // The new rows are in the valuation's order, so the next sort starts ascending whichever column
  // it uses.
  ColonnaOrdinata = -1;
  AggiornaBottoni();
}

// Takes the window's state out of the controls. With celle the whole grid is copied as text, which
// is costly for a long one; SalvaGriglia avoids that by passing false.
DatiInventario TFormValMag::Dati(bool celle) const {
  DatiInventario d;
  // Read without keeping a string per cell in the grid.
  if (celle) {
    d.Righe.assign(static_cast<size_t>(JvSg.RowCount), std::vector<std::string>(static_cast<size_t>(JvSg.ColCount)));
    for (int r = 0; r < JvSg.RowCount; ++r)
      for (int c = 0; c < JvSg.ColCount; ++c) JvSg.ReadCell(c, r, d.Righe[static_cast<size_t>(r)][static_cast<size_t>(c)]);
  }
  d.Radio[0] = RadioGroup1.ItemIndex, d.Radio[1] = RadioGroup2.ItemIndex, d.Radio[2] = RadioGroup3.ItemIndex;
  d.Carattere = SpinEdit1.Value;
  d.Combo1 = ComboBox1.Text, d.Combo2 = ComboBox2.Text;
  // The cast drops any time of day, as the file keeps whole days.
  d.DataStampa = static_cast<int>(DateTimePicker1.Date);
  // The position in this list is the position in the file, and ImpostaDati must use the same one.
  // There is no CheckBox10, so from there on index and name differ: CheckBox9 is index 9 and
  // CheckBox11 index 10.
  const TCheckBox* c[14] = {&CheckBox_StDt, &CheckBox1, &CheckBox2, &CheckBox3,  &CheckBox4,  &CheckBox5,  &CheckBox6,
                            &CheckBox7,     &CheckBox8, &CheckBox9, &CheckBox11, &CheckBox12, &CheckBox13, &CheckBox14};
  for (int i = 0; i < 14; ++i) d.Spunte[static_cast<size_t>(i)] = c[i]->Checked;
  d.Label2 = Label2.Caption, d.Label1 = Label1.Caption;
  return d;
}

// The reverse of Dati, used after an inventory file is read. It shows the stored rows as they are
// and does not calculate anything.
void TFormValMag::ImpostaDati(const DatiInventario& d) {
  RadioGroup1.ItemIndex = d.Radio[0];
  // A file saved with five quantity choices may be opened where there are three: a stored 4
  // becomes min(4, 2) = 2, the last entry.
  RadioGroup2.ItemIndex = std::min(d.Radio[1], RadioGroup2.Items.Count() - 1);
  RadioGroup3.ItemIndex = d.Radio[2];
  SpinEdit1.Value = d.Carattere;
  // The fields are found again by name, since their positions depend on which fields the open
  // archive names.
  ComboBox1.ItemIndex = ComboBox1.Items.IndexOf(d.Combo1);
  ComboBox2.ItemIndex = ComboBox2.Items.IndexOf(d.Combo2);
  DateTimePicker1.Date = d.DataStampa;
  TCheckBox* c[14] = {&CheckBox_StDt, &CheckBox1, &CheckBox2, &CheckBox3,  &CheckBox4,  &CheckBox5,  &CheckBox6,
                      &CheckBox7,     &CheckBox8, &CheckBox9, &CheckBox11, &CheckBox12, &CheckBox13, &CheckBox14};
  for (int i = 0; i < 14; ++i) c[i]->Checked = d.Spunte[static_cast<size_t>(i)];
  Label2.Caption = d.Label2;
  MostraRighe(d.Righe);
  // The count is the current selection's, not the file's.
  Label1.Caption = "N. Articoli " + std::to_string(ArchArticoli ? ContaValidoSel(ArchArticoli->PElemtr) : 0);
  AggiornaBottoni();
}

std::string TFormValMag::TitoloStampa() const {
  std::string t = "Inventario di Magazzino";
  if (CheckBox_StDt.Checked) {
    int y, m, g;
    // The date comes apart as year, month, day, but FormattaData takes the day first.
    DecodeDate(DateTimePicker1.Date, y, m, g);
    t += " al " + FormattaData(g, m, y);
  }
  return t;
}

// Adapts the window to "senza gli importi" and "Stampa Tabellare". It is the click handler of
// those boxes and of RadioGroup2, and is also called directly after code has set the ticks.
// Without amounts the cost or price choice has no use and is hidden, and the filter's wording
// speaks of quantities.
void TFormValMag::OpzioneClick(TObject*) {
  const bool solo = CheckBox11.Checked;
  RadioGroup1.Visible = !solo;
  RadioGroup3.Caption = solo ? " Scegliendo solo le quantità " : " Scegliendo solo gli importi ";
  const char* voci[5] = {"maggiori di zero", solo ? "diverse da zero" : "diversi da zero", "minori di zero",
                         "uguali a zero", solo ? "tutte" : "tutti"};
  // Only the texts are replaced, at the same positions, so the meaning of the chosen filter does
  // not change.
  for (int i = 0; i < 5 && i < RadioGroup3.Items.Count(); ++i) RadioGroup3.Items.Put(i, voci[i]);
  if (RadioGroup3.ItemIndex < 0) RadioGroup3.ItemIndex = 0;
  // The font size is used by the text print alone; the tabular branch of Button_StampaClick never
  // reads it.
  Label4.Visible = !CheckBox9.Checked;
  SpinEdit1.Visible = !CheckBox9.Checked;
  Changed();
}

void TFormValMag::Button_CalcolaClick(TObject*) { Calcola(true); }

// Goes through a full text copy of the grid, because SoloParziali works on rows of strings. The
// item rows are then gone from the grid, so the button is hidden until Calcola fills it again with
// CheckBox13 ticked.
void TFormValMag::Button_ParzialiClick(TObject*) {
  DatiInventario d = Dati();
  SoloParziali(d.Righe);
  MostraRighe(d.Righe);
  Button_Parziali.Visible = false;
  Panel1.Changed();
}

void TFormValMag::Button_SalvaClick(TObject*) {
  if (!ChiediNomeFile("Salvare su", "Salva", "", CartelleProgramma.CartellaProgramma, "Inv", "Inventario|*.Inv", "",
                      true))
    return;
  SalvaGriglia(SceltaFile.NomeFileScelto);
}

void TFormValMag::Button_ApriClick(TObject*) {
  if (!ChiediNomeFile("Inventario da aprire", "Apri", "", CartelleProgramma.CartellaProgramma, "Inv",
                      "Inventario|*.Inv", "", false))
    return;
  DatiInventario d;
  // A load that fails part way, for instance on bad numbers, still shows the rows it could read.
  // The window is left untouched only when the load failed with no rows at all.
  if (CaricaInventario(SceltaFile.NomeFileScelto, d) || !d.Righe.empty()) ImpostaDati(d);
}

void TFormValMag::Button_CopiaClick(TObject*) {
  if (!ChiediNomeFile("Salvare su:", "Salva", "", CartelleProgramma.CartellaProgramma, "Laa", "Lista Articoli|*.Laa",
                      "", true))
    return;
  CopiaListaArticoli(Dati().Righe, SceltaFile.NomeFileScelto);
}

// Prints the grid in one of two forms, tabular or text preview, and lets the user move between
// them. The engines answer through shared state: StampaTesto.StampaTabellareOk says which form is
// wanted next, and FlagStampa and DimensioneCarattereTesto carry back the columns and the font
// size.
void TFormValMag::Button_StampaClick(TObject*) {
  const std::vector<TCheckBox*> caselle = qoValMagWin::CaselleStampa(*this);
  FlagStampa.clear();
  for (const TCheckBox* c : caselle) FlagStampa += c->Checked ? "S" : "N";
  // The ninth flag is column 8, the row's key, which starts out excluded because no box stands for
  // it.
  FlagStampa += "N";
  UltColonne.ColonneValMag = FlagStampa;
  // Ends as the last row with a key or a description: blank rows at the bottom are cut, those
  // between other rows are printed. It stays 0, the headers alone, when nothing is filled.
  int ultima = 0;
  for (int r = 1; r < JvSg.RowCount; ++r)
    if (!(TestoVuoto(JvSg.Cells(8, r)) && TestoVuoto(JvSg.Cells(2, r)))) ultima = r;
  // The columns printed as text; the others, 0 and 4 to 6, hold figures.
  const std::set<int> testo = {1, 2, 3, 7, 8};
  const std::string totale = CheckBox8.Checked ? Label1.Caption + "   -   " + Label2.Caption : std::string();
  // The flag is shared beyond this window and each turn below overwrites it, so its value is put
  // back after the loop.
  const bool salvato = StampaTesto.StampaTabellareOk;
  // StampaGriglia is a function that may not be set; the text form is then used whatever the tick
  // says.
  bool tabellare = CheckBox9.Checked && static_cast<bool>(StampaGriglia);
  // Each engine offers the other form; the other one runs until a print ends without switching.
  for (int giri = 0; giri < 8; ++giri) {
    // Set before the engine runs, so that a different value afterwards can only be a request to
    // switch.
    StampaTesto.StampaTabellareOk = tabellare;
    if (tabellare) {
      SalvaIntestazioneTemp(0);
      SvuotaTestoTemp();
      AggiungiRigaTemp("");
      if (!totale.empty()) AggiungiRigaTemp(totale);
      SalvaTestoTemp('2');
      CopiaGrigliaAnteprima(JvSg);
      ParametriStampaGriglia p;
      p.UltimaRiga = ultima;
      p.Titolo = TitoloStampa();
      p.NomeParametri = "DsValMag";
      p.ColonneTesto = testo;
      p.ModoIntestazione = 2;
      p.ModoPiede = 2;
      StampaGriglia(JvSg, p, FlagStampa);
    } else {
      DimensioneCarattereTesto = SpinEdit1.Value;
      // The text is built again on each pass because the preview may have changed FlagStampa. The
      // loop ends when MostraAnteprima returns true or the tabular form has been asked for.
      for (bool ancora = true; ancora;) {
        PulisciAnteprima();
        AggiungiRigaAnteprima(TitoloStampa());
        AggiungiRigaAnteprima("");
        AggiungiRigaAnteprima("");
        ScriviGrigliaAnteprima(JvSg, 0, JvSg.ColCount - 1, 0, ultima, 0, testo, FlagStampa);
        AggiungiRigaAnteprima(" ");
        if (!totale.empty()) AggiungiRigaAnteprima(totale);
        ancora = !MostraAnteprima(JvSg, 0, JvSg.ColCount - 1, FlagStampa, true) && !StampaTesto.StampaTabellareOk;
      }
      SpinEdit1.Value = DimensioneCarattereTesto;
    }
    const bool dopo = StampaTesto.StampaTabellareOk && static_cast<bool>(StampaGriglia);
    // Starting tabular, if the engine clears the flag, dopo is false against true and a second
    // turn runs the text form. If that one ends with the flag still false, both agree and the loop
    // stops, leaving CheckBox9 unticked.
    if (dopo == tabellare) break;
    tabellare = dopo;
  }
  StampaTesto.StampaTabellareOk = salvato;
  CheckBox9.Checked = tabellare;
  // The check boxes follow the columns the print left.
  for (size_t i = 0; i < caselle.size(); ++i) caselle[i]->Checked = i >= FlagStampa.size() || FlagStampa[i] != 'N';
  // Stored a second time because the print may have changed the columns;
  // ApriValorizzazioneMagazzino reads it at the next opening.
  UltColonne.ColonneValMag = FlagStampa;
  DeleteFile(CreaNomeFileNote('1'));
  DeleteFile(CreaNomeFileNote('2'));
}

// True starts a new search and false, below, repeats the last one. Both begin at row 1, so the
// headers are not searched.
void TFormValMag::Button_CercaClick(TObject*) { CercaFraseJvGriglia(true, JvSg, 1, std::max(1, JvSg.RowCount - 1)); }
void TFormValMag::Button_SuccClick(TObject*) { CercaFraseJvGriglia(false, JvSg, 1, std::max(1, JvSg.RowCount - 1)); }
void TFormValMag::Button_CalcClick(TObject*) { MostraCalcolatrice("", false); }

// Gives 21 lines: 14 ticks, 2 field combos, the date, 3 radio groups and the font size.
// CaricaConfigurazione reads them by position, so a change here needs the same change there. The
// combos are stored as positions, unlike in the inventory file, which keeps their texts.
std::vector<std::string> TFormValMag::ValoriConfigurazione() const {
  std::vector<std::string> v;
  for (const TCheckBox* c : qoValMagWin::CaselleConfigurazione(*this)) v.push_back(RigaSpunta(c->Checked));
  for (const TComboBox* c : {&ComboBox1, &ComboBox2}) v.push_back(std::to_string(c->ItemIndex()));
  v.push_back(std::to_string(static_cast<int>(DateTimePicker1.Date())));
  for (const TRadioGroup* g : {&RadioGroup1, &RadioGroup2, &RadioGroup3}) v.push_back(std::to_string(g->ItemIndex()));
  v.push_back(std::to_string(SpinEdit1.Value()));
  return v;
}

bool TFormValMag::CaricaConfigurazione(const std::string& file) {
  const std::vector<TCheckBox*> caselle = qoValMagWin::CaselleConfigurazione(*this);
  std::vector<std::string> v;
  // The 7 are the lines after the ticks: 2 combos, 1 date, 3 radio groups and 1 font size. On
  // failure no control has been changed yet.
  if (!CaricaConfigurazioneRighe(file, caselle.size() + 7, v)) return false;
  bool errore = false;
  size_t i = 0;
  for (TCheckBox* c : caselle) c->Checked = LeggiRigaSpunta(v[i++]);
  // The position is limited to the entries present now, as the file may come from an archive with
  // more named fields.
  for (TComboBox* c : {&ComboBox1, &ComboBox2}) c->ItemIndex = LimitaIndice(LeggiRigaIntero(v[i++], errore), c->Items.Count());
  DateTimePicker1.Date = LeggiRigaIntero(v[i++], errore);
  for (TRadioGroup* g : {&RadioGroup1, &RadioGroup2, &RadioGroup3})
    g->ItemIndex = LimitaIndice(LeggiRigaIntero(v[i++], errore), g->Items.Count());
  SpinEdit1.Value = LeggiRigaIntero(v[i++], errore);
  OpzioneClick(nullptr);
  // Bad numbers do not stop the load: they are collected in one flag and reported once, after all
  // the controls are set, and the result is still true.
  SegnalaDatiErrati(errore, file);
  return true;
}

void TFormValMag::Button_MemorizzaClick(TObject*) {
  std::string file;
  ScegliConfigurazione("Memorizza Configurazione", "", CartelleProgramma.CartellaProgramma, "~10", "", "", true, false,
                       file);
  // A blank name means that no configuration was chosen.
  if (TestoVuoto(file)) return;
  SalvaConfigurazioneRighe(file, ValoriConfigurazione(), 60);
}

void TFormValMag::Button_CaricaClick(TObject*) {
  std::string file;
  ScegliConfigurazione("Leggi Configurazione", "", CartelleProgramma.CartellaProgramma, "~10", "", "", false, false,
                       file);
  if (TestoVuoto(file)) return;
  CaricaConfigurazione(file);
}

// Sorts the filled rows by the grid's current column. Partial-total rows are sorted like the
// others, so they do not stay below their groups.
void TFormValMag::Button_OrdinaClick(TObject*) {
  const int c = JvSg.Col;
  // Sorting column 6 twice gives ascending, then descending; moving to column 4 starts ascending
  // again.
  Crescente = c == ColonnaOrdinata ? !Crescente : true;
  ColonnaOrdinata = c;
  int ultima = 0;
  for (int r = 1; r < JvSg.RowCount; ++r)
    if (!(TestoVuoto(JvSg.Cells(8, r)) && TestoVuoto(JvSg.Cells(2, r)))) ultima = r;
  if (ultima < 2) return;
  if (OrdinamentoRinunciato(ultima)) return;
  const bool numerico = c >= 4 && c <= 6;
  // The rows are copied out first, since writing a sorted row into the grid overwrites one that is
  // still needed.
  std::vector<std::vector<std::string>> righe;
  for (int r = 1; r <= ultima; ++r) righe.push_back(JvSg.Rows(r));
  // One half of the pair is the same for all rows, so the other decides: the number for columns 4
  // to 6, the text key for the rest. Compared as text, "10" would come before "9".
  auto chiave = [&](const std::vector<std::string>& r) -> std::pair<double, std::string> {
    const std::string& t = r[static_cast<size_t>(c)];
    if (numerico) return {LeggiNumeroOZero(t, 17), ""};
    return {0, ChiaveOrdinamento(t)};
  };
  // Descending order swaps the operands instead of negating the result, which keeps the comparison
  // strict as the sort requires. Rows with equal keys keep their present order in both directions.
  std::stable_sort(righe.begin(), righe.end(), [&](const auto& a, const auto& b) {
    return Crescente ? chiave(a) < chiave(b) : chiave(b) < chiave(a);
  });
  // The numbering stays where it is.
  for (int r = 1; r <= ultima; ++r) {
    // Row r has not been written yet at this point, so its number is still the one that belongs to
    // the position. A row that moves from third to first place takes the number of the first.
    righe[static_cast<size_t>(r - 1)][0] = JvSg.Cells(0, r);
    JvSg.SetRowCells(r, righe[static_cast<size_t>(r - 1)]);
  }
  JvSg.Changed();
}

// The rows on screen are not refreshed when this returns; they change at the next Calcola.
void TFormValMag::Button_AggDatiClick(TObject*) { ApriInventarioMagazzino(0, 1, 0, 0); }

// Repeats the tests of AggiornaBottoni because a double click on the grid also leads here, whether
// or not the button is visible, and may fall on a header, a blank row or a partial total.
void TFormValMag::Button_ArticoloClick(TObject*) {
  const std::string codice = JvSg.Row > 0 ? TogliSpazi(JvSg.Cells(8, JvSg.Row)) : "";
  if (codice.empty() || codice == "---") return;
  if (ELEM* e = CercaArticolo(codice, 1)) ApriElemento(ArchArticoli, e, 0, false);
}

// The sort button names the clicked column, and the buttons are updated because the item under the
// cursor may have changed.
void TFormValMag::JvSgClick(TObject*) {
  const std::string titolo = JvSg.Cells(JvSg.Col, 0);
  Button_Ordina.Caption = FormattaVoceOrdina(titolo, 4);
  Button_Ordina.Hint = FormattaVoceOrdinaColonna(titolo);
  AggiornaBottoni();
}

void ApriValorizzazioneMagazzino(int automatico) {
  RecArchivio* a = ArchArticoli;
  if (!a || !ControllaAccesso(12, false, true)) return;
  // The automatic way marks the whole item list as selected and makes it the current list, without
  // asking. The manual way needs the search window, and gives up if that is not available or is
  // closed without a choice.
  if (automatico) {
    ImpostaValidoGrdSel(a->PE, true);
    a->PElemtr = a->PE;
  } else if (!ApriRicerca || !ApriRicerca(a, "Articoli da valorizzare", false, true, false, false, false, false)) {
    return;
  }
  TFormValMag f(automatico != 0);
  // The options remembered from the last opening.
  f.SpinEdit1.Value = UltValMag.ValMagVal1;
  // Remembered by name, since a position would depend on the fields the archive names.
  f.ComboBox1.ItemIndex = f.ComboBox1.Items.IndexOf(UltValMag.ValMagVal2);
  f.ComboBox2.ItemIndex = f.ComboBox2.Items.IndexOf(UltValMag.ValMagVal4);
  f.CheckBox14.Checked = UltValMag.ValMagCodiceCampoOk;
  f.CheckBox9.Checked = UltValMag.ValMagTabellareOk;
  f.CheckBox11.Checked = UltValMag.ValMagSenzaImportiOk;
  f.CheckBox_StDt.Checked = UltValMag.ValMagStampaDataOk;
  // An unusable stored position leaves the filter set by the constructor.
  if (UltValMag.ValMagVal3 >= 0 && UltValMag.ValMagVal3 < f.RadioGroup3.Items.Count())
    f.RadioGroup3.ItemIndex = UltValMag.ValMagVal3;
  // The columns printed last time.
  const std::string& colonne = UltColonne.ColonneValMag;
  const std::vector<TCheckBox*> caselle = qoValMagWin::CaselleStampa(f);
  // Anything but 'N' ticks the box. A shorter string, such as an empty one before the first print,
  // leaves the remaining boxes at the constructor's defaults, and the ninth flag has no box to
  // set.
  for (size_t i = 0; i < caselle.size() && i < colonne.size(); ++i) caselle[i]->Checked = colonne[i] != 'N';
  f.OpzioneClick(nullptr);
  // Comes after the remembered options and OpzioneClick, because Calcola reads its options from
  // the controls.
  if (automatico) f.Calcola(false);
  f.ShowModal();
  // Kept however the window was closed. The printed columns are not among these values:
  // Button_StampaClick stores them, so ticks changed without printing are not remembered.
  UltValMag.ValMagVal1 = f.SpinEdit1.Value;
  UltValMag.ValMagVal2 = f.ComboBox1.Text;
  UltValMag.ValMagVal4 = f.ComboBox2.Text;
  UltValMag.ValMagCodiceCampoOk = f.CheckBox14.Checked;
  UltValMag.ValMagTabellareOk = f.CheckBox9.Checked;
  UltValMag.ValMagSenzaImportiOk = f.CheckBox11.Checked;
  UltValMag.ValMagStampaDataOk = f.CheckBox_StDt.Checked;
  UltValMag.ValMagVal3 = f.RadioGroup3.ItemIndex;
}
