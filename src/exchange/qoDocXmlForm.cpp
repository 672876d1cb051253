/*
 * Builds the e-invoice window from a table. Each constexpr row names a member of the form and
 * gives its caption, place, parent panel, note number and handlers, and the constructor hands the
 * rows to DisponiFinestra in one go. What a row cannot say is done afterwards in a fixed order:
 * labels are moved beside their edits, lists filled, grids sized and titled, shared mouse and key
 * handlers attached, and the panels refreshed last. The later steps rely on the earlier ones,
 * because they find controls by walking the parents that the rows have set. Small helpers do the
 * repeated work, and ScriviTitoliGriglieXml stands outside the private namespace so that the grid
 * headings can be written again later.
 */
#include "exchange/qoDocXmlForm.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "exchange/qoDocXml.h"
#include "platform/ui/Layout.h"

namespace qoDocXmlForm {
namespace {

// The lists named Cbt_ take a typed value (editabile); the others only their items.
void Riempi(TComboBox& c, std::initializer_list<const char*> voci, int predefinita, bool editabile = false) {
  // csDropDownList limits the user to the listed items, while csDropDown also leaves an edit part
  // for a value that is not in the list.
  c.Style = editabile ? csDropDown : csDropDownList;
  // Emptying first makes a second call replace the items instead of adding them twice.
  c.Items.Clear();
  // The order of voci becomes the item index, counted from zero, so moving an entry changes what a
  // stored or preset index means.
  for (const char* v : voci) c.Items.Add(v);
  // Has to follow the loop, since an index can only select an item that is already there. It
  // counts from zero: for Cb_LiqRea2 the value 1 selects the second entry, "LN   Non in
  // Liquidazione".
  c.ItemIndex = predefinita;
}

// Gives a grid its size and its editing behaviour but writes no text; the headings come from
// ScriviTitoliGriglieXml. righe includes the heading row, so 3 means a heading and two rows to
// fill in. fisse must stay below colonne, or no column would be left to edit; the calls here use 0
// of 7, 0 of 1, 0 of 3 and 1 of 22.
void PreparaGriglia(TStringGrid& g, int colonne, int righe, int fisse) {
  g.FixedCols = fisse;
  // Row 0 holds the titles; being fixed, it stays in view while the rows scroll and cannot be
  // edited.
  g.FixedRows = 1;
  g.LeftCol = fisse;  // a grid without a fixed column shows its first column
  g.ColCount = colonne;
  g.RowCount = righe;
  // The two flags are added to the options already set, so those are kept. goEditing lets the user
  // type in a cell, and goTabs makes Tab walk from cell to cell instead of leaving the grid.
  g.Options = g.Options | goEditing | goTabs;
  // Puts the cursor on the first column that can be edited: column 0 in the reference grids,
  // column 1 in the payments grid, whose column 0 carries the row number.
  g.Col = fisse;
}

// Every control under w, depth first.
void PerOgni(TWinControl& w, const std::function<void(TControl&)>& fn) {
  // The walk runs over the parent's own list of children, so fn must not add, remove or reparent
  // controls while it is going on. Work of that kind is done by collecting pointers first, as the
  // constructor does for the labels.
  for (TControl* c : w.Controls()) {
    // The parent is handed to fn before its children. A return inside fn ends the work on that one
    // control and does not keep the walk from going into its children.
    fn(*c);
    // Only a TWinControl can hold children, so the recursion ends at labels and other plain
    // controls. An empty container is harmless: its loop runs zero times.
    if (auto* figlio = dynamic_cast<TWinControl*>(c)) PerOgni(*figlio, fn);
  }
}

// The row's caption goes to the edit's label, which moves to the edit's panel.
void Etichetta(TLabeledEdit& e) {
  // An edit without a caption keeps its label as it is. Since the caption is cleared below, this
  // test also turns a second call for the same edit into a no-op.
  if (e.Caption.empty()) return;
  // The edit must already stand on its final panel, because the label takes the parent the edit
  // has at this moment. That is why the rows are applied before this runs.
  e.EditLabel.SetParent(e.Parent());
  e.EditLabel.Caption = e.Caption;
  // The text now belongs to the label; leaving it in the edit too would keep the same caption in
  // two places and let a repeated call overwrite a label changed since.
  e.Caption.clear();
  // Comes last, when the label has both the parent and the text that its position depends on.
  e.PlaceLabel();
}

// The place in the array is the grid column, shared by the five grids 212 to 216. A new title
// needs the column count in PreparaGriglia and the loop bound 7 in ScriviTitoliGriglieXml changed
// with it.
const char* const kTitoliRiferimenti[] = {"N. linea dett.", "N. documento", "Data", "Id. voce doc.",
                                           "Codice Comm.", "Codice CUP", "Codice CIG"};
const char* const kTitoliDdT[] = {"Numero DdT", "Data DdT", "Numero Linea"};
// Twenty-two titles, indexed by column from 0. "N." is the fixed column with the row number, so
// the data begin at column 1 with "Beneficiario"; "Importo" is column 6 and "IBAN" column 13.
// Inserting a title in the middle shifts the columns after it for whatever code reads the cells by
// number.
const char* const kTitoliPagamenti[] = {
    "N.", "Beneficiario", "Modalità", "Data Rif.", "Giorni", "Data Scadenza", "Importo", "Uf.Postale",
    "Cognome", "Nome", "Cod.Fiscale", "Titolo", "Banca (Istituto Finanziario)",
    "IBAN (International Bank Account Number)", "ABI", "CAB", "BIC", "Sconto Pag. Ant.", "Data Pag. Ant.",
    "Penalità", "Data Pen.", "Codice Pag."};


// The layout. Fields stand in rows of labelled edits (label above); a group's rows start at 40
// under its check box or heading, or at 24 in a group that a check box elsewhere opens.
using F = TFormDocXml;
// Also used as a width for the small square buttons, such as the "..." beside a date, so that they
// match the edit they belong to.
constexpr int kH = 21;  // height of an edit, a list, a small button

// The width follows from the field pages: a 740 wide field panel and a 230 wide help panel make
// 970, which leaves 40 of the 1010 for frames and a scroll bar.
constexpr DatiFinestra kFinestra{.Nome = "FormDocXml", .Caption = "Creazione Documento Elettronico in formato Xml",
                                 .Larghezza = 1010, .Altezza = 650, .Posizione = poMainFormCenter};

// These helpers are macros because the member is a template argument of Ctrl, which a function
// parameter could not carry. The expansion ends in the edit's own row, so a call may be followed
// by .Al<...>() or .Condivide<...>(). Note numbers need not be unique: the date, hour and minute
// edits of "Data Ritiro" carry 2199 alike.
#define QOR_ED(m, cap, x, y, w, pannello, nota) Ctrl<&F::m>(cap, x, y, w, kH).Su<&F::pannello>().ConNota(nota)
// Makes two rows, the label and then the list, so anything chained after the call applies to the
// list. y is the top of the list; the label starts 16 higher and is 13 high. For y = 40 it covers
// 24 to 37, leaving 3 free above the list.
#define QOR_LISTA(lb, cap, m, x, y, w, pannello, nota)                          \
  Ctrl<&F::lb>(cap, x, (y) - 16, w, 13).Su<&F::pannello>(),                     \
      Ctrl<&F::m>(nullptr, x, y, w, kH).Su<&F::pannello>().ConNota(nota)
// For check boxes that share CheckBoxGruppoClick. Boxes that do not need that handler, such as
// CheckBox_Art73 and CheckBox_Fis6, are written as plain Ctrl rows instead.
#define QOR_CASELLA(m, cap, x, y, w, pannello) \
  Ctrl<&F::m>(cap, x, y, w, 17).Su<&F::pannello>().Clic<&F::CheckBoxGruppoClick>()
// Group panels share the left edge 4 and the width 732, ending at 736 inside the 740 wide page
// panel. Within a page they are stacked with a gap of 2: Panel_Trasm is 110 high at 0, so
// Panel_Ced stands at 112, and its height of 95 puts Panel_Anag at 209. A group that changes
// height moves the y of each group below it.
#define QOR_GRUPPO(m, y, h) Ctrl<&F::m>(nullptr, 4, y, 732, h).Con([](TPanel& p) { p.BevelOuter = bvLowered; })
// Three parts in one call: the label's text, an edit 80 wide and a "..." button 2 to its right.
// With x = 8 the button covers 90 to 111, so the next field has to start beyond that, as the hour
// edit at 120 does. The OnExit handler is attached inside the macro, because a chain after the
// call would land on the button. The date buttons share one click handler.
#define QOR_DATA(m, cap, x, y, pannello, nota, bottone)                                          \
  QOR_ED(m, cap, x, y, 80, pannello, nota).Al<&TWinControl::OnExit, &F::EdDataExit>(),          \
      Ctrl<&F::bottone>("...", (x) + 82, y, kH, kH).Su<&F::pannello>().Clic<&F::SpeedButtonDataClick>()
// The reference grids' columns: seven across the grid beside its scroll bar, each wide enough for
// its title ("Codice Comm.", "N. linea dett.") and a date or a code.
constexpr int kColonnaRiferimenti = 97;
// The number n is pasted into six member names (Panel_212, CheckBox_212, Btn_Piu212, Btn_Azz212,
// Lb_Col212, StringGrid_212) and is the grid's note number as well, so a new grid needs members
// named by this pattern. Seven columns of 97 take 679 of the grid's 714, which leaves 35 for lines
// and the scroll bar. The payments grid is written out by hand, since it has extra lists and
// buttons.
#define QOR_GRIGLIA(n, titolo, y)                                                                        \
  QOR_GRUPPO(Panel_##n, y, 124),                                                                         \
      QOR_CASELLA(CheckBox_##n, titolo, 8, 4, 250, Panel_##n),                                           \
      Ctrl<&F::Btn_Piu##n>("+", 270, 2, 25, kH).Su<&F::Panel_##n>().Clic<&F::BtnPiuClick>(),            \
      Ctrl<&F::Btn_Azz##n>("Azzera", 300, 2, 60, kH).Su<&F::Panel_##n>().Clic<&F::BtnAzzClick>(),       \
      Ctrl<&F::Lb_Col##n>("", 372, 4, 350, 13).Su<&F::Panel_##n>(),                                     \
      Ctrl<&F::StringGrid_##n>(nullptr, 8, 28, 714, 90).Su<&F::Panel_##n>().ConNota(n).Con([](TStringGrid& g) { \
        g.DefaultColWidth = kColonnaRiferimenti;                                                          \
      })

// Being constexpr, the table holds nothing but constants; what depends on the document is set
// elsewhere. Positions are relative to the panel named by Su. Controls may overlap on purpose:
// Ed_RagSoc2 and Ed_Nome2 both start at 190, 24, tied by Condivide, as a company has one name and
// a person a name and a surname. Handlers are shared too, so they must tell their sender apart:
// SpeedButton3 and SpeedButton4 both call SpeedButton3Click.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Panel_Bar>().Allinea(alBottom, 44),
    Ctrl<&F::PageControl1>().Allinea(alClient),
    Ctrl<&F::TabMittente>("Mittente"), Ctrl<&F::TabTestata>("Testata"), Ctrl<&F::TabDettaglio>("Dettaglio"),
    Ctrl<&F::TabErrori>("Errori"), Ctrl<&F::TabXml>("Xml"), Ctrl<&F::TabVisualizza>("Visualizza"),
    Ctrl<&F::TabTesto>("Testo"),
    // Help panels and field areas of the three field pages.
    Ctrl<&F::RichEdit_M>().Allinea(alRight, 230).Con([](TRichEdit& r) { r.ReadOnly = true; }),
    Ctrl<&F::RichEdit_T>().Allinea(alRight, 230).Con([](TRichEdit& r) { r.ReadOnly = true; }),
    Ctrl<&F::RichEdit_D>().Allinea(alRight, 230).Con([](TRichEdit& r) { r.ReadOnly = true; }),
    Ctrl<&F::ScrollBox_M>().Allinea(alClient), Ctrl<&F::ScrollBox_T>().Allinea(alClient),
    Ctrl<&F::Panel_M>(nullptr, 0, 0, 740, 300).Con([](TPanel& p) { p.BevelOuter = bvNone; }),
    Ctrl<&F::Panel_T>(nullptr, 0, 0, 740, 300).Con([](TPanel& p) { p.BevelOuter = bvNone; }),
    Ctrl<&F::Panel_D>(nullptr, 0, 0, 740, 100).Con([](TPanel& p) { p.BevelOuter = bvNone; }),

    // ---- "Mittente": transmission data.
    QOR_GRUPPO(Panel_Trasm, 0, 110),
    Ctrl<&F::Lb_Trasm>("Dati Trasmissione", 8, 4, 200, 13).Su<&F::Panel_Trasm>(),
    QOR_ED(Ed_IT1, "Paese", 8, 40, 40, Panel_Trasm, 1111),
    QOR_ED(Ed_Piva1, "Id. Trasmittente", 60, 40, 120, Panel_Trasm, 1112)
        .Al<&TWinControl::OnExit, &F::EdIdFiscaleExit>(),
    QOR_ED(Ed_ProgrFile1, "Progressivo file", 190, 40, 80, Panel_Trasm, 112),
    Ctrl<&F::SpeedButton3>("=", 272, 40, kH, kH).Su<&F::Panel_Trasm>().Clic<&F::SpeedButton3Click>()
        .Suggerisce("Ricalcola il progressivo del file"),
    QOR_ED(Ed_NumInvio1, "N. Invio", 300, 40, 100, Panel_Trasm, 1121),
    Ctrl<&F::SpeedButton4>("=", 402, 40, kH, kH).Su<&F::Panel_Trasm>().Clic<&F::SpeedButton3Click>()
        .Suggerisce("Ricalcola il numero di invio"),
    QOR_ED(Ed_CodUf1, "Codice Ufficio PA", 440, 40, 100, Panel_Trasm, 114),
    QOR_LISTA(Lb_FormTr1, "Formato Trasmissione", Cb_FormTr1, 8, 80, 170, Panel_Trasm, 113),
    QOR_ED(Ed_Tel1, "Telefono", 190, 80, 170, Panel_Trasm, 1151),
    QOR_ED(Ed_Email1, "E-mail", 372, 80, 350, Panel_Trasm, 1152),
    // Supplier.
    QOR_GRUPPO(Panel_Ced, 112, 95),
    Ctrl<&F::Lb_Ced>("Cedente / Prestatore", 8, 4, 200, 13).Su<&F::Panel_Ced>(),
    QOR_ED(Ed_IT2, "Paese", 8, 40, 40, Panel_Ced, 12111),
    QOR_ED(Ed_Piva2, "Partita IVA", 60, 40, 120, Panel_Ced, 12112).Al<&TWinControl::OnExit, &F::EdIdFiscaleExit>(),
    QOR_ED(Ed_CodFisc2, "Codice Fiscale", 190, 40, 170, Panel_Ced, 1212).Al<&TWinControl::OnExit, &F::EdIdFiscaleExit>(),
    QOR_LISTA(Lb_RegFis2, "Regime Fiscale", Cb_RegFis2, 372, 40, 350, Panel_Ced, 1218),
    QOR_CASELLA(CheckBox_1213, "Visualizza Anagrafica", 8, 70, 200, Panel_Ced),
    QOR_CASELLA(CheckBox_1214, "Visualizza Dati aggiuntivi", 372, 70, 250, Panel_Ced),
    QOR_GRUPPO(Panel_Anag, 209, 133),
    QOR_CASELLA(CheckBox_Fis2, "Persona Fisica", 8, 26, 120, Panel_Anag),
    QOR_ED(Ed_RagSoc2, "Denominazione", 190, 24, 350, Panel_Anag, 12131),
    QOR_ED(Ed_Nome2, "Nome", 190, 24, 170, Panel_Anag, 12132).Condivide<&F::Ed_RagSoc2>(),
    QOR_ED(Ed_Cogn2, "Cognome", 372, 24, 170, Panel_Anag, 12133).Condivide<&F::Ed_RagSoc2>(),
    QOR_ED(Ed_Tit2, "Titolo", 554, 24, 80, Panel_Anag, 12134),
    QOR_ED(Ed_Ind2, "Indirizzo", 8, 64, 350, Panel_Anag, 1221),
    QOR_ED(Ed_NumCiv2, "N. Civico", 372, 64, 60, Panel_Anag, 1222),
    QOR_ED(Ed_Cap2, "CAP", 440, 64, 60, Panel_Anag, 1223),
    QOR_ED(Ed_Prov2, "Provincia", 510, 64, 40, Panel_Anag, 1225),
    QOR_ED(Ed_Naz2, "Nazione", 572, 64, 40, Panel_Anag, 1226),
    QOR_ED(Ed_Cit2, "Comune", 8, 104, 350, Panel_Anag, 1224),
    QOR_GRUPPO(Panel_Agg, 344, 93),
    QOR_ED(Ed_Albo2, "Albo Professionale", 8, 24, 170, Panel_Agg, 1214),
    QOR_ED(Ed_ProvAlbo2, "Prov. Albo", 190, 24, 40, Panel_Agg, 1215),
    QOR_ED(Ed_NumAlbo2, "Numero Iscrizione", 250, 24, 110, Panel_Agg, 1216),
    QOR_DATA(Ed_DataAlbo2, "Data Iscrizione", 372, 24, Panel_Agg, 1217, SpeedButton2),
    QOR_ED(Ed_Eori2, "Codice EORI", 554, 24, 150, Panel_Agg, 12135),
    QOR_ED(Ed_RifAmm2, "Riferimento Amministrazione", 8, 64, 170, Panel_Agg, 126),
    QOR_ED(Ed_Tel2, "Telefono", 190, 64, 170, Panel_Agg, 1251),
    QOR_ED(Ed_Fax2, "Fax", 372, 64, 170, Panel_Agg, 1252),
    QOR_ED(Ed_Email2, "E-mail", 554, 64, 170, Panel_Agg, 1253),
    QOR_GRUPPO(Panel_NonRes, 439, 109),
    QOR_CASELLA(CheckBox_NonRes_121, "Il Cedente / Prestatore è non residente", 8, 4, 400, Panel_NonRes),
    QOR_ED(Ed_IndNr2, "Indirizzo", 8, 40, 350, Panel_NonRes, 1231),
    QOR_ED(Ed_NumCivNr2, "N. Civico", 372, 40, 60, Panel_NonRes, 1232),
    QOR_ED(Ed_CapNr2, "CAP", 440, 40, 60, Panel_NonRes, 1233),
    QOR_ED(Ed_ProvNr2, "Provincia", 510, 40, 40, Panel_NonRes, 1235),
    QOR_ED(Ed_NazNr2, "Nazione", 572, 40, 40, Panel_NonRes, 1236),
    QOR_ED(Ed_CitNr2, "Comune", 8, 80, 350, Panel_NonRes, 1234),
    QOR_GRUPPO(Panel_Rea, 550, 69),
    QOR_CASELLA(CheckBox_IscrRea_124, "La Società è iscritta nel registro delle imprese (REA)", 8, 4, 450, Panel_Rea),
    QOR_ED(Ed_UffRea2, "Ufficio (Prov.)", 8, 40, 40, Panel_Rea, 1241),
    QOR_ED(Ed_NumRea2, "Numero REA", 100, 40, 80, Panel_Rea, 1242),
    QOR_ED(Ed_CapRea2, "Capitale Sociale", 190, 40, 100, Panel_Rea, 1243).Al<&TWinControl::OnExit, &F::EdImportoExit>(),
    QOR_LISTA(Lb_SocRea2, "Socio Unico", Cb_SocRea2, 372, 40, 170, Panel_Rea, 1244),
    QOR_LISTA(Lb_LiqRea2, "Stato Liquidazione", Cb_LiqRea2, 554, 40, 170, Panel_Rea, 1245),
    QOR_GRUPPO(Panel_Rappr, 621, 109),
    QOR_CASELLA(CheckBox_RapprIt_13, "Il Cedente / Prestatore si avvale di un rappresentante fiscale in Italia", 8, 4,
                500, Panel_Rappr),
    QOR_ED(Ed_IT3, "Paese", 8, 40, 40, Panel_Rappr, 13111),
    QOR_ED(Ed_Piva3, "Partita IVA", 60, 40, 120, Panel_Rappr, 13112).Al<&TWinControl::OnExit, &F::EdIdFiscaleExit>(),
    QOR_ED(Ed_CodFisc3, "Codice Fiscale", 190, 40, 170, Panel_Rappr, 1312)
        .Al<&TWinControl::OnExit, &F::EdIdFiscaleExit>(),
    QOR_ED(Ed_Eori3, "Codice EORI", 372, 40, 170, Panel_Rappr, 13135),
    QOR_CASELLA(CheckBox_Fis3, "Persona Fisica", 8, 82, 120, Panel_Rappr),
    QOR_ED(Ed_RagSoc3, "Denominazione", 190, 80, 350, Panel_Rappr, 13131),
    QOR_ED(Ed_Nome3, "Nome", 190, 80, 170, Panel_Rappr, 13132).Condivide<&F::Ed_RagSoc3>(),
    QOR_ED(Ed_Cogn3, "Cognome", 372, 80, 170, Panel_Rappr, 13133).Condivide<&F::Ed_RagSoc3>(),
    QOR_ED(Ed_Tit3, "Titolo", 554, 80, 80, Panel_Rappr, 13134),

    // ---- "Testata": customer.
    QOR_GRUPPO(Panel_Cliente, 0, 69),
    Ctrl<&F::Lb_Cliente>("Cessionario / Committente", 8, 4, 200, 13).Su<&F::Panel_Cliente>(),
    QOR_ED(Ed_IT6, "Paese", 8, 40, 40, Panel_Cliente, 14111),
    Ctrl<&F::CheckBox_Fis6>("Persona Fisica", 60, 42, 120, 17).Su<&F::Panel_Cliente>(),
    QOR_ED(Ed_TitOnor6, "Titolo Onorifico", 190, 40, 170, Panel_Cliente, 14134),
    QOR_ED(Ed_NumEori6, "Codice EORI", 372, 40, 170, Panel_Cliente, 14135),
    // General document data.
    QOR_GRUPPO(Panel_DatiDoc, 71, 109),
    Ctrl<&F::Lb_DatiDoc>("Dati Generali Documento", 8, 4, 200, 13).Su<&F::Panel_DatiDoc>(),
    QOR_LISTA(Lb_TipDoc4, "Tipo Documento", Cb_TipDoc4, 8, 40, 170, Panel_DatiDoc, 2111),
    QOR_LISTA(Lb_Divisa4, "Divisa", Cbt_Divisa4, 190, 40, 80, Panel_DatiDoc, 2112),
    QOR_ED(Ed_Arrot, "Arrotondamento", 280, 40, 80, Panel_DatiDoc, 211110).Al<&TWinControl::OnExit, &F::EdImportoExit>(),
    Ctrl<&F::CheckBox_Art73>("Emessa ai sensi dell'art. 73", 372, 42, 250, 17).Su<&F::Panel_DatiDoc>(),
    QOR_ED(Ed_Causale, "Causale", 8, 80, 714, Panel_DatiDoc, 211111),
    // Withholding and welfare fund: shown by the document's amounts.
    QOR_GRUPPO(Panel_Ritenuta, 182, 53),
    QOR_LISTA(Lb_TipRit4, "Tipo Ritenuta", Cb_TipRit4, 8, 24, 250, Panel_Ritenuta, 21151),
    QOR_LISTA(Lb_CasPag4, "Causale Pagamento", Cb_CasPag4, 270, 24, 452, Panel_Ritenuta, 21154),
    QOR_GRUPPO(Panel_Cassa, 237, 53),
    QOR_LISTA(Lb_TpCas4, "Tipo Cassa", Cb_TpCas4, 8, 24, 350, Panel_Cassa, 21171),
    QOR_LISTA(Lb_EsCas4, "Natura", Cb_EsCas4, 372, 24, 200, Panel_Cassa, 21177),
    QOR_ED(Ed_RifAmm4, "Rif. Amministrazione", 580, 24, 142, Panel_Cassa, 21178),
    // Stamp duty.
    QOR_GRUPPO(Panel_Bollo, 292, 69),
    QOR_CASELLA(CheckBox_BolVirt, "Bollo Virtuale", 8, 4, 150, Panel_Bollo),
    QOR_ED(Ed_21161, "Numero Bollo", 8, 40, 120, Panel_Bollo, 21161).Nascosta(),
    QOR_ED(Ed_21162, "Importo Bollo", 190, 40, 100, Panel_Bollo, 21162).Al<&TWinControl::OnExit, &F::EdImportoExit>(),
    // Reference grids.
    QOR_GRIGLIA(212, "Dati Ordine di Acquisto", 363),
    QOR_GRIGLIA(213, "Dati Contratto", 489),
    QOR_GRIGLIA(214, "Dati Convenzione", 615),
    QOR_GRIGLIA(215, "Dati Ricezione", 741),
    QOR_GRIGLIA(216, "Dati Fatture Collegate", 867),
    QOR_GRIGLIA(217, "Dati SAL", 993),
    QOR_GRIGLIA(218, "Dati DdT", 1119),
    // Transport, return address, carrier.
    QOR_GRUPPO(Panel_Trasporto, 1245, 149),
    QOR_CASELLA(CheckBox_219, "Dati Trasporto", 8, 4, 150, Panel_Trasporto),
    QOR_CASELLA(CheckBox_21912, "Dati Reso", 190, 4, 120, Panel_Trasporto),
    QOR_CASELLA(CheckBox_2191, "Dati Vettore", 372, 4, 120, Panel_Trasporto),
    QOR_ED(Ed_2192, "Mezzo Trasporto", 8, 40, 170, Panel_Trasporto, 2192),
    QOR_ED(Ed_2193, "Causale Trasporto", 190, 40, 170, Panel_Trasporto, 2193),
    QOR_ED(Ed_2194, "Numero Colli", 372, 40, 60, Panel_Trasporto, 2194).Al<&TWinControl::OnExit, &F::EdInteroExit>(),
    QOR_ED(Ed_2195, "Descrizione", 440, 40, 282, Panel_Trasporto, 2195),
    QOR_ED(Ed_2196, "Unità Misura Peso", 8, 80, 90, Panel_Trasporto, 2196),
    QOR_ED(Ed_2197, "Peso Lordo", 110, 80, 70, Panel_Trasporto, 2197).Al<&TWinControl::OnExit, &F::EdImportoExit>(),
    QOR_ED(Ed_2198, "Peso Netto", 190, 80, 70, Panel_Trasporto, 2198).Al<&TWinControl::OnExit, &F::EdImportoExit>(),
    QOR_ED(Ed_21911, "Tipo Resa", 270, 80, 60, Panel_Trasporto, 21911),
    QOR_DATA(Ed_21910, "Data Inizio Trasporto", 372, 80, Panel_Trasporto, 21910, SpeedButton_21910),
    QOR_DATA(Ed_2199d, "Data Ritiro", 8, 120, Panel_Trasporto, 2199, SpeedButton_2199),
    QOR_ED(Ed_2199o, "Ora", 120, 120, 30, Panel_Trasporto, 2199).Al<&TWinControl::OnExit, &F::EdInteroExit>(),
    QOR_ED(Ed_2199m, "Min.", 160, 120, 30, Panel_Trasporto, 2199).Al<&TWinControl::OnExit, &F::EdInteroExit>(),
    QOR_DATA(Ed_21913d, "Data Consegna", 372, 120, Panel_Trasporto, 21913, SpeedButton_21913),
    QOR_ED(Ed_21913o, "Ora", 484, 120, 30, Panel_Trasporto, 21913).Al<&TWinControl::OnExit, &F::EdInteroExit>(),
    QOR_ED(Ed_21913m, "Min.", 524, 120, 30, Panel_Trasporto, 21913).Al<&TWinControl::OnExit, &F::EdInteroExit>(),
    QOR_GRUPPO(Panel_Reso, 1396, 93),
    QOR_ED(Ed_219121, "Indirizzo Resa", 8, 24, 350, Panel_Reso, 219121),
    QOR_ED(Ed_219122, "N. Civico", 372, 24, 60, Panel_Reso, 219122),
    QOR_ED(Ed_219123, "CAP", 440, 24, 60, Panel_Reso, 219123),
    QOR_ED(Ed_219125, "Provincia", 510, 24, 40, Panel_Reso, 219125),
    QOR_ED(Ed_219126, "Nazione", 572, 24, 40, Panel_Reso, 219126),
    QOR_ED(Ed_219124, "Comune", 8, 64, 350, Panel_Reso, 219124),
    QOR_GRUPPO(Panel_Vettore, 1491, 93),
    QOR_ED(Ed_ITV, "Paese", 8, 24, 40, Panel_Vettore, 2191111),
    QOR_ED(Ed_PivaV, "Partita IVA", 60, 24, 120, Panel_Vettore, 2191112).Al<&TWinControl::OnExit, &F::EdIdFiscaleExit>(),
    QOR_ED(Ed_CodFiscV, "Codice Fiscale", 190, 24, 170, Panel_Vettore, 219112)
        .Al<&TWinControl::OnExit, &F::EdIdFiscaleExit>(),
    QOR_ED(Ed_EoriV, "Codice EORI", 372, 24, 170, Panel_Vettore, 2191135),
    QOR_ED(Ed_21914, "Licenza Guida", 554, 24, 120, Panel_Vettore, 219114),
    QOR_CASELLA(CheckBox_FisV, "Persona Fisica", 8, 66, 120, Panel_Vettore),
    QOR_ED(Ed_RagSocV, "Denominazione", 190, 64, 350, Panel_Vettore, 2191131),
    QOR_ED(Ed_NomeV, "Nome", 190, 64, 170, Panel_Vettore, 2191132).Condivide<&F::Ed_RagSocV>(),
    QOR_ED(Ed_CognV, "Cognome", 372, 64, 170, Panel_Vettore, 2191133).Condivide<&F::Ed_RagSocV>(),
    QOR_ED(Ed_TitV, "Titolo", 554, 64, 80, Panel_Vettore, 2191134),
    // Reverse charge (first format only) and the main invoice of a haulier.
    QOR_GRUPPO(Panel_Reverse, 1586, 69),
    QOR_CASELLA(CheckBox_2110, "Reverse charge", 8, 4, 150, Panel_Reverse),
    QOR_ED(Ed_2110, "Norma di riferimento", 8, 40, 714, Panel_Reverse, 2110),
    QOR_GRUPPO(Panel_FattPrinc, 1657, 69),
    QOR_CASELLA(CheckBox_2111, "Fattura emessa da un autotrasportatore", 8, 4, 300, Panel_FattPrinc),
    QOR_ED(Ed_21111, "Numero Fattura Principale", 8, 40, 170, Panel_FattPrinc, 21111),
    QOR_DATA(Ed_21112, "Data Fattura Principale", 190, 40, Panel_FattPrinc, 21112, SpeedButton_21112),
    // Payments: the grid shows its heading and four instalments above its scroll bar.
    QOR_GRUPPO(Panel_Pagamenti, 1728, 250),
    QOR_CASELLA(CheckBox_24, "Dati Pagamenti", 8, 4, 150, Panel_Pagamenti),
    QOR_LISTA(Lb_TipoPag6, "Condizioni Pagamento", Cb_TipoPag6, 8, 40, 250, Panel_Pagamenti, 241),
    QOR_LISTA(Lb_CondPag6, "Modalità di Pagamento", Cb_CondPag6, 270, 40, 330, Panel_Pagamenti, 2422),
    Ctrl<&F::SpeedButton_Mp>("»", 602, 40, kH, kH).Su<&F::Panel_Pagamenti>().Clic<&F::SpeedButton_MpClick>()
        .Suggerisce("Riporta la modalità nella riga attiva della tabella"),
    Ctrl<&F::Btn_Piu242>("+", 8, 68, 25, kH).Su<&F::Panel_Pagamenti>().Clic<&F::BtnPiuClick>(),
    Ctrl<&F::Btn_Azz242>("Azzera", 38, 68, 60, kH).Su<&F::Panel_Pagamenti>().Clic<&F::BtnAzzClick>(),
    Ctrl<&F::Btn_Larg242>("Larghezza", 104, 68, 70, kH).Su<&F::Panel_Pagamenti>().Clic<&F::Btn_Larg242Click>(),
    Ctrl<&F::Btn_Imp242>("Importa Scadenze", 180, 68, 120, kH).Su<&F::Panel_Pagamenti>().Clic<&F::Btn_Imp242Click>(),
    Ctrl<&F::Lb_Col242>("", 310, 72, 400, 13).Su<&F::Panel_Pagamenti>(),
    Ctrl<&F::StringGrid_242>(nullptr, 8, 94, 714, 150).Su<&F::Panel_Pagamenti>().ConNota(242),

    // ---- "Dettaglio".
    QOR_CASELLA(CheckBox_CodArt5, "Riportare il codice articolo", 8, 8, 250, Panel_D),
    Ctrl<&F::Lb_TipCod5>("Tipo Codice", 270, 10, 80, 13).Su<&F::Panel_D>(),
    Ctrl<&F::Cbt_TipCod5>(nullptr, 360, 6, 120, kH).Su<&F::Panel_D>().ConNota(22131),
    QOR_LISTA(Lb_EsigIva5, "Esigibilità IVA", Cb_EsigIva5, 8, 64, 300, Panel_D, 22218),

    // ---- "Errori", "Xml", "Visualizza", "Testo".
    Ctrl<&F::Panel_Err>().Allinea(alTop, 33).Su<&F::TabErrori>(),
    Ctrl<&F::Button4>("Stampa Errori", 8, 4, 110, 25).Su<&F::Panel_Err>().Clic<&F::Button4Click>(),
    Ctrl<&F::Button_Spec1>("Visualizza Specifiche Tecniche", 124, 4, 200, 25).Su<&F::Panel_Err>()
        .Clic<&F::ButtonSpecClick>(),
    Ctrl<&F::Memo_Err>().Allinea(alClient).Su<&F::TabErrori>(),
    Ctrl<&F::Panel_Xml>().Allinea(alTop, 33).Su<&F::TabXml>(),
    Ctrl<&F::Button_Leggi>("Leggi Xml", 8, 4, 90, 25).Su<&F::Panel_Xml>().Clic<&F::Button_LeggiClick>(),
    Ctrl<&F::CheckBox5>("Espandi", 110, 8, 80, 17).Su<&F::Panel_Xml>().Clic<&F::CheckBox5Click>(),
    Ctrl<&F::Button7>("Controllo on line", 200, 4, 130, 25).Su<&F::Panel_Xml>().Clic<&F::Button7Click>()
        .Suggerisce("Apre nel browser la pagina di controllo dei file del Sistema di Interscambio"),
    Ctrl<&F::Label_nfXml>("", 340, 10, 400, 13).Su<&F::Panel_Xml>().Nascosta(),
    Ctrl<&F::JvTreeView1>().Allinea(alClient).Su<&F::TabXml>(),
    Ctrl<&F::Panel_Vis>().Allinea(alTop, 33).Su<&F::TabVisualizza>(),
    Ctrl<&F::Button_Vis>("Visualizza", 8, 4, 90, 25).Su<&F::Panel_Vis>().Clic<&F::Button_VisClick>(),
    Ctrl<&F::Label17>("", 110, 10, 280, 13).Su<&F::Panel_Vis>(),
    Ctrl<&F::Label18>("", 400, 10, 340, 13).Su<&F::Panel_Vis>(),
    Ctrl<&F::WebBrowser1>().Allinea(alClient).Su<&F::TabVisualizza>(),
    Ctrl<&F::Panel_Testo>().Allinea(alTop, 33).Su<&F::TabTesto>(),
    Ctrl<&F::Button6>("Stampa ", 8, 4, 90, 25).Su<&F::Panel_Testo>().Clic<&F::Button6Click>(),
    Ctrl<&F::Button_Spec2>("Visualizza Specifiche Tecniche", 104, 4, 200, 25).Su<&F::Panel_Testo>()
        .Clic<&F::ButtonSpecClick>(),
    Ctrl<&F::Memo1>().Allinea(alClient).Su<&F::TabTesto>(),

    // ---- The bar.
    Ctrl<&F::BitBtn1>("Crea doc. Xml", 8, 10, 110, 25).Su<&F::Panel_Bar>().Clic<&F::BitBtn1Click>(),
    Ctrl<&F::JvXPButton1>("Parametri", 124, 10, 80, 25).Su<&F::Panel_Bar>().Clic<&F::JvXPButton1Click>()
        .Suggerisce("Salva i dati comuni a tutti i documenti"),
    Ctrl<&F::JvXPButton3>("Dati Doc.", 210, 10, 80, 25).Su<&F::Panel_Bar>().Clic<&F::JvXPButton3Click>()
        .Suggerisce("Salva i dati di questo documento"),
    Ctrl<&F::JvXPButton2>("Cartella", 296, 10, 80, 25).Su<&F::Panel_Bar>().Clic<&F::JvXPButton2Click>(),
    Ctrl<&F::JvXPButton4>("Calcolatrice", 382, 10, 90, 25).Su<&F::Panel_Bar>().Clic<&F::JvXPButton4Click>(),
    Ctrl<&F::CheckBox_Tutti>("Crea tutti i documenti in modo automatico", 484, 4, 300, 17).Su<&F::Panel_Bar>(),
    Ctrl<&F::CheckBox_Close>("Chiudi dopo la creazione", 484, 23, 300, 17).Su<&F::Panel_Bar>(),
    Ctrl<&F::BitBtn2>("Chiudi", 912, 10, 90, 25).Su<&F::Panel_Bar>().Ancora(akRight | akTop)
        .Clic<&F::BitBtn2Click>(),
};

#undef QOR_ED
#undef QOR_LISTA
#undef QOR_CASELLA
#undef QOR_GRUPPO
#undef QOR_DATA
#undef QOR_GRIGLIA

}  // namespace
}  // namespace qoDocXmlForm

// Leaves the window laid out and filled with starting values that do not depend on a document. The
// steps are not interchangeable: labels need the parents set by the rows, titles need the grids'
// sizes, and the event loops reach only controls that already stand on the three field panels.
TFormDocXml::TFormDocXml() : TForm("TFormDocXml") {
  using qoDocXmlForm::Riempi;
  using F = TFormDocXml;
  // Ties the frame to the form, its button bar and its gradient, and names BitBtn2 ("Chiudi") as
  // the cancel button.
  Cornice.Collega(*this, Panel_Bar, JvGradient1, {.Annulla = &BitBtn2});
  // From here on the controls have the parents, captions and handlers given in their rows; the
  // steps below depend on that.
  DisponiFinestra(*this, qoDocXmlForm::kFinestra, qoDocXmlForm::kControlli);
  // A labelled edit's row gives its label's text; the label stands on the edit's own panel.
  std::vector<TLabeledEdit*> etichettati;
  // The edits are gathered first and changed afterwards, because Etichetta gives the label a new
  // parent and so alters the very lists of children that PerOgni is walking.
  qoDocXmlForm::PerOgni(*this, [&](TControl& c) {
    if (auto* e = dynamic_cast<TLabeledEdit*>(&c)) etichettati.push_back(e);
  });
  // The walk is over, so reparenting the labels can no longer disturb it.
  for (TLabeledEdit* e : etichettati) qoDocXmlForm::Etichetta(*e);

  // FPA12 is the format for public administrations and FPR12 the one for private customers; index
  // 0 starts with the public one.
  Riempi(Cb_FormTr1, {"FPA12", "FPR12"}, 0);
  // Each item opens with its code, then blanks and the meaning. The codes run without gaps, so the
  // index is the code's number less one: RF01 is 0 and RF19 is 18.
  Riempi(Cb_RegFis2,
         {"RF01    Ordinario", "RF02    Contribuenti minimi (art.1, c.96-117, L. 244/07)",
          "RF03    Nuove iniziative produttive (art.13, L. 388/00)",
          "RF04    Agricoltura e attività connesse e pesca (artt.34 e 34-bis, DPR 633/72)",
          "RF05    Vendita sali e tabacchi (art.74, c.1, DPR 633/72)",
          "RF06    Commercio fiammiferi (art.74, c.1, DPR 633/72)", "RF07    Editoria (art.74, c.1, DPR 633/72)",
          "RF08    Gestione servizi telefonia pubblica (art.74, c.1, DPR 633/72)",
          "RF09    Rivendita documenti di trasporto pubblico e di sosta (art.74, c.1, DPR 633/72)",
          "RF10    Intrattenimenti, giochi e altre attività di cui alla tariffa allegata al DPR 640/72 (art.74, c.6, DPR 633/72)",
          "RF11    Agenzie viaggi e turismo (art.74-ter, DPR 633/72)", "RF12    Agriturismo (art.5, c.2, L. 413/91)",
          "RF13    Vendite a domicilio (art.25-bis, c.6, DPR 600/73)",
          "RF14    Rivendita beni usati, oggetti d'arte, d'antiquariato o da collezione (art.36, DL 41/95)",
          "RF15    Agenzie di vendite all'asta di oggetti d'arte, antiquariato o da collezione (art.40-bis, DL 41/95)",
          "RF16    IVA per cassa P.A. (art.6, c.5, DPR 633/72)", "RF17    IVA per cassa (art. 32-bis, DL 83/2012)",
          "RF18    Altro", "RF19    Regime forfettario (art.1, c.54-89, L. 190/2014)"},
         0);
  // The third item has blanks where the others have their code, which lets the user choose no
  // value at all.
  Riempi(Cb_SocRea2, {"SU   Socio Unico", "SM   Più Soci", "       Vuoto"}, 0);
  // Index 1 starts the list at "LN", the state of a company that is not being wound up.
  Riempi(Cb_LiqRea2, {"LS   In Liquidazione", "LN   Non in Liquidazione"}, 1);
  // Starts at index 1, RT02, the withholding for legal persons; RT01 for natural persons is index
  // 0.
  Riempi(Cb_TipRit4, {"RT01  ritenuta persone fisiche", "RT02  ritenuta persone giuridiche"}, 1);
  // The letters skip F, J and K, so an index cannot be worked out from the alphabet: E is 4 but G
  // is 5, L is 8 and Z is 22. To find an entry, compare its first character.
  Riempi(Cb_CasPag4,
         {"A prestazioni di lavoro autonomo rientranti nell'esercizio di arte o professione abituale",
          "B utilizzazione economica, da parte dell'autore o dell'inventore, di opere dell'ingegno, di brevetti industriali e di processi, formule o informazioni",
          "C utili derivanti da contratti di associazione in partecipazione e da contratti di cointeressenza",
          "D utili spettanti ai soci promotori ed ai soci fondatori delle società di capitali",
          "E levata di protesti cambiari da parte dei segretari comunali",
          "G indennità corrisposte per la cessazione di attività sportiva professionale",
          "H indennità corrisposte per la cessazione dei rapporti di agenzia",
          "I indennità corrisposte per la cessazione da funzioni notarili",
          "L utilizzazione economica, da parte di soggetto diverso dall'autore o dall'inventore, di opere dell'ingegno",
          "M prestazioni di lavoro autonomo non esercitate abitualmente",
          "N indennità di trasferta, rimborso forfetario di spese, premi e compensi nell'esercizio diretto di attività sportive dilettantistiche",
          "O prestazioni di lavoro autonomo non esercitate abitualmente con obbligo di iscrizione alla Gestione Separata ENPAPI",
          "P compensi a soggetti non residenti privi di stabile organizzazione per l'uso di attrezzature industriali, commerciali o scientifiche",
          "Q provvigioni corrisposte ad agente o rappresentante di commercio monomandatario",
          "R provvigioni corrisposte ad agente o rappresentante di commercio plurimandatario",
          "S provvigioni corrisposte a commissionario", "T provvigioni corrisposte a mediatore",
          "U provvigioni corrisposte a procacciatore di affari",
          "V provvigioni corrisposte a incaricato per le vendite a domicilio o porta a porta",
          "W corrispettivi per prestazioni relative a contratti d'appalto",
          "X canoni corrisposti nel 2004 da società o enti residenti",
          "Y canoni corrisposti dal 1.01.2005 al 26.07.2005 da società o enti",
          "Z titolo diverso dai precedenti"},
         1);
  // The codes TC01 to TC22 have no gaps, so the index is the number less one; the starting index 1
  // is TC02.
  Riempi(Cb_TpCas4,
         {"TC01    Cassa nazionale previdenza e assistenza avvocati e procuratori legali",
          "TC02    Cassa previdenza dottori commercialisti", "TC03    Cassa previdenza e assistenza geometri",
          "TC04    Cassa nazionale previdenza e assistenza ingegneri e architetti liberi professionisti",
          "TC05    Cassa nazionale del notariato",
          "TC06    Cassa nazionale previdenza e assistenza ragionieri e periti commerciali",
          "TC07    Ente nazionale assistenza agenti e rappresentanti di commercio (ENASARCO)",
          "TC08    Ente nazionale previdenza e assistenza consulenti del lavoro (ENPACL)",
          "TC09    Ente nazionale previdenza e assistenza medici (ENPAM)",
          "TC10    Ente nazionale previdenza e assistenza farmacisti (ENPAF)",
          "TC11    Ente nazionale previdenza e assistenza veterinari (ENPAV)",
          "TC12    Ente nazionale previdenza e assistenza impiegati dell'agricoltura (ENPAIA)",
          "TC13    Fondo previdenza impiegati imprese di spedizione e agenzie marittime",
          "TC14    Istituto nazionale previdenza giornalisti italiani (INPGI)",
          "TC15    Opera nazionale assistenza orfani sanitari italiani (ONAOSI)",
          "TC16    Cassa autonoma assistenza integrativa giornalisti italiani (CASAGIT)",
          "TC17    Ente previdenza periti industriali e periti industriali laureati (EPPI)",
          "TC18    Ente previdenza e assistenza pluricategoriale (EPAP)",
          "TC19    Ente nazionale previdenza e assistenza biologi (ENPAB)",
          "TC20    Ente nazionale previdenza e assistenza professione infermieristica (ENPAPI)",
          "TC21    Ente nazionale previdenza e assistenza psicologi (ENPAP)", "TC22    INPS"},
         1);
  // Index 0 means no exemption and has blanks in place of a code. After it the index follows the
  // code's number only up to N5 at 5; then come N2.1 at 6, N3.1 at 8, N6.1 at 14 and N6.9 at 22.
  // New codes belong at the end, because an entry put in between would make saved indexes point to
  // another nature.
  Riempi(Cb_EsCas4,
         {"        nessuna esenzione", "N1   escluse ex art. 15", "N2   non soggette", "N3   non imponibili",
          "N4   esenti", "N5   regime del margine / IVA non esposta in fattura",
          // The sub-codes of the current format follow, so the indexes saved before stay put.
          "N2.1 non soggette ad IVA ai sensi degli artt. da 7 a 7-septies del DPR 633/72",
          "N2.2 non soggette - altri casi", "N3.1 non imponibili - esportazioni",
          "N3.2 non imponibili - cessioni intracomunitarie", "N3.3 non imponibili - cessioni verso San Marino",
          "N3.4 non imponibili - operazioni assimilate alle cessioni all'esportazione",
          "N3.5 non imponibili - a seguito di dichiarazioni d'intento", "N3.6 non imponibili - altre operazioni",
          "N6.1 inversione contabile - cessione di rottami e altri materiali di recupero",
          "N6.2 inversione contabile - cessione di oro e argento", "N6.3 inversione contabile - subappalto nel settore edile",
          "N6.4 inversione contabile - cessione di fabbricati", "N6.5 inversione contabile - cessione di telefoni cellulari",
          "N6.6 inversione contabile - cessione di prodotti elettronici",
          "N6.7 inversione contabile - prestazioni comparto edile e settori connessi",
          "N6.8 inversione contabile - operazioni settore energetico", "N6.9 inversione contabile - altri casi"},
         0);
  // Typing is allowed here, so a currency outside these four can be entered. Code that reads the
  // field needs its text, as a typed value has no item index.
  Riempi(Cbt_Divisa4, {"EUR", "USD", "GBP", "CZK"}, 0, true);
  // Index is the code's number less one: an invoice, TD01, is 0 and a credit note, TD04, is 3.
  Riempi(Cb_TipDoc4,
         {"TD01    fattura", "TD02    acconto/anticipo su fattura", "TD03    acconto/anticipo su parcella",
          "TD04    nota di credito", "TD05    nota di debito", "TD06    parcella"},
         0);
  // The codes run from MP01 to MP17 without gaps, so the index is again the number less one: cash
  // is 0, a bank transfer (MP05) is 4 and RIBA (MP12) is 11.
  Riempi(Cb_CondPag6,
         {"MP01   contanti", "MP02   assegno", "MP03   assegno circolare", "MP04   contanti presso Tesoreria",
          "MP05   bonifico", "MP06   vaglia cambiario", "MP07   bollettino bancario", "MP08   carta di pagamento",
          "MP09   RID", "MP10   RID utenze", "MP11   RID veloce", "MP12   RIBA", "MP13   MAV",
          "MP14   quietanza erario", "MP15   giroconto su conti di contabilità speciale",
          "MP16   domiciliazione bancaria", "MP17   domiciliazione postale"},
         14);
  // Starts at index 1, TP02, payment in full; instalments are index 0.
  Riempi(Cb_TipoPag6, {"TP01   pagamento a rate", "TP02   pagamento completo", "TP03   anticipo"}, 1);
  // Also open to typed values; it starts at index 3, "SSC".
  Riempi(Cbt_TipCod5, {"TARIC", "CPV", "EAN", "SSC"}, 3, true);
  // The first item begins with blanks instead of a letter, so the starting state declares no
  // particular kind of VAT liability.
  Riempi(Cb_EsigIva5, {"     non definita", "I   IVA ad esigibilità Immediata", "D   IVA ad esigibilità Differita"}, 0);

  // Country edits start Italian; the parameter files change them.
  for (TEdit* e : {&Ed_IT1, &Ed_IT2, &Ed_Naz2, &Ed_NazNr2, &Ed_IT3, &Ed_IT6, &Ed_ITV, &Ed_219126}) e->Text = "IT";

  // Seven columns for the seven reference titles, a heading with two rows to fill in, and no fixed
  // column.
  for (TStringGrid* g : {&StringGrid_212, &StringGrid_213, &StringGrid_214, &StringGrid_215, &StringGrid_216})
    qoDocXmlForm::PreparaGriglia(*g, 7, 3, 0);
  // A single column, the phase reference, whose title is written directly instead of coming from
  // an array.
  qoDocXmlForm::PreparaGriglia(StringGrid_217, 1, 3, 0);
  qoDocXmlForm::PreparaGriglia(StringGrid_218, 3, 3, 0);
  // The one grid with a fixed column, which holds the row numbers. Four rows give the heading and
  // three instalments; the 22 columns have to match kTitoliPagamenti.
  qoDocXmlForm::PreparaGriglia(StringGrid_242, 22, 4, 1);
  // Needs the sizes set just above: it writes up to column 21 and numbers the payment rows up to
  // RowCount.
  ScriviTitoliGriglieXml(*this);

  // The text can be looked at and copied but not changed here, so an edit in this memo cannot be
  // mistaken for a change to the document.
  Memo1.ReadOnly = true;
  // Without wrapping, a line of the text stays one line on the screen however long it is.
  Memo1.WordWrap = false;
  Memo_Err.ReadOnly = true;
  JvTreeView1.ReadOnly = true;
  CheckBox_Close.Visible = false;  // see ApriFinestraDocumentoXml: creating without errors is what counts
  // The choice concerns the documents that follow in a batch, while the window may also be opened
  // for a single one, so it starts hidden.
  CheckBox_Tutti.Visible = false;
  // Takes away the tab's heading; the page and its controls still exist and can be used by code.
  TabVisualizza.TabVisible = false;

  // What every field, grid and help panel does alike.
  for (TRichEdit* r : {&RichEdit_M, &RichEdit_T, &RichEdit_D}) r->OnDblClick = Evento(this, &F::NotaDblClick);
  // The three field pages share one handler, which runs each time one of them comes into view, not
  // just once.
  for (TTabSheet* t : {&TabMittente, &TabTestata, &TabDettaglio}) t->OnShow = Evento(this, &F::PaginaShow);
  for (TWinControl* p : {static_cast<TWinControl*>(&Panel_M), static_cast<TWinControl*>(&Panel_T),
                         static_cast<TWinControl*>(&Panel_D)})
    qoDocXmlForm::PerOgni(*p, [this](TControl& c) {
      // Tested first and left by return, so that a grid gets its own mouse handler and not the one
      // for simple fields assigned below.
      if (auto* g = dynamic_cast<TStringGrid*>(&c)) {
        // With default drawing off the grid no longer paints the contents of its cells;
        // GrigliaDrawCell, attached below, has to do it. Removing that handler alone would leave
        // the cells without text.
        g->DefaultDrawing = false;
        g->OnKeyDown = Evento(this, &F::GrigliaKeyDown);
        g->OnDblClick = Evento(this, &F::GrigliaDblClick);
        g->OnClick = Evento(this, &F::GrigliaClick);
        g->OnDrawCell = Evento(this, &F::GrigliaDrawCell);
        g->OnMouseMove = Evento(this, &F::GrigliaMouseMove);
        return;
      }
      // Panels and labels get no handlers, but the fields on a panel still do: this return leaves
      // the lambda, and PerOgni goes on into the panel's children.
      if (dynamic_cast<TPanel*>(&c) || dynamic_cast<TLabel*>(&c)) return;
      // Reaches what is left, such as edits, lists, check boxes and buttons. A row added to the
      // table on one of these panels is therefore covered without further code.
      c.OnMouseMove = Evento(this, &F::CampoMouseMove);
      // Only labelled edits take the double click; lists and check boxes keep their usual reaction
      // to it.
      if (auto* e = dynamic_cast<TLabeledEdit*>(&c)) e->OnDblClick = Evento(this, &F::EdDblClick);
    });
  // Set on the frame that Collega tied to the form above, not on the form itself.
  Cornice.OnShow = Evento(this, &F::FormShow);
  // Called at the end, when the check boxes, lists and grids are in their starting state and the
  // panels can be brought into line with it.
  AggiornaPannelliXml(*this);
}

// Writes row 0 of the eight grids and the numbers in the first column of the payments grid; the
// cells the user fills in are left alone. Calling it again writes the same text to the same
// places, so it can follow a change in the number of payment rows. The grids must already have
// their columns.
void ScriviTitoliGriglieXml(TFormDocXml& f) {
  // Cells takes the column first and the row second, so (c, 0) runs along the heading. The bound 7
  // is the length of kTitoliRiferimenti; a larger one would read past the array.
  for (TStringGrid* g : {&f.StringGrid_212, &f.StringGrid_213, &f.StringGrid_214, &f.StringGrid_215, &f.StringGrid_216})
    for (int c = 0; c < 7; ++c) g->Cells(c, 0) = qoDocXmlForm::kTitoliRiferimenti[c];
  f.StringGrid_217.Cells(0, 0) = "Riferimento Fase";
  // The bound 3 is both the length of kTitoliDdT and the column count given to this grid.
  for (int c = 0; c < 3; ++c) f.StringGrid_218.Cells(c, 0) = qoDocXmlForm::kTitoliDdT[c];
  // The bound 22 has to change together with kTitoliPagamenti and the grid's column count.
  for (int c = 0; c < 22; ++c) f.StringGrid_242.Cells(c, 0) = qoDocXmlForm::kTitoliPagamenti[c];
  // Row 0 is the heading, so numbering starts at 1 and the number equals the row index: with the
  // starting RowCount of 4 the column reads 1, 2, 3. A grid with nothing but its heading gets no
  // numbers.
  for (int r = 1; r < f.StringGrid_242.RowCount; ++r) f.StringGrid_242.Cells(0, r) = std::to_string(r);
}
