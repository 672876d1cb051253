// The item summary window and its entry (see qoRpOrdn.h, qoRpOrdnForm.h).
#include "transfers/qoRpOrdn.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "archive/qoArcCar.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoParUltStampe.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoAntSt.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoLarCol.h"
#include "common/qoMessagg.h"
#include "common/qoScNfil.h"
#include "common/qoUtilGr.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibParole.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "common/qsLegStr.h"
#include "platform/gfx/Canvas.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"
#include "transfers/qoRiepDt.h"
#include "transfers/qoRpOrdnForm.h"

namespace qoRpOrdn {

// The lowest row count given to the grid, heading row included. A longer table makes the grid grow
// when it is filled.
constexpr int kRigheMinime = 100;
// Besides being shown, this text in column 2 is how a total row is recognised, both in the table
// being built and in the grid. A totals-only table replaces it with the item's description, so
// code working on the grid must check SoloTotaliCostruito first.
constexpr const char* kSommano = "Sommano";
constexpr const char* kMarca = "*#§";  // a supplier not yet given its list

using F = TFormRpOrdn;
constexpr DatiFinestra kFinestra{.Nome = "FormRpOrdn", .Caption = "Riepilogo Articoli", .Larghezza = 980,
                                 .Altezza = 640, .Bordo = bsSizeable, .Posizione = poMainFormCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::GroupBox_Par>(" Parametri : ", 8, 4, 560, 92),
    Ctrl<&F::CheckBox_Tutte>("Visualizza tutte le Q.tà", 10, 18, 190, 17)
        .Suggerisce("Indica se vanno visualizzate anche le colonne relative alle quantità impegnate, ordinate e "
                    "disponibile")
        .Clic<&F::CheckBox_TutteClick>(),
    Ctrl<&F::CheckBox_MenoArrivo>("Sottrai la Q.tà in Arrivo", 10, 40, 190, 17).Clic<&F::ParametroClick>(),
    Ctrl<&F::CheckBox_Scorta>("Aggiungi la Scorta Minima", 10, 62, 190, 17).Clic<&F::ParametroClick>(),
    Ctrl<&F::Label_Moltiplicatore>("moltiplicatore", 206, 63, 90, 16),
    Ctrl<&F::Edit_Moltiplicatore>(nullptr, 300, 60, 60, 21).Al<&TEdit::OnExit, &F::Edit_MoltiplicatoreExit>(),
    Ctrl<&F::CheckBox_SoloTotali>("Visualizza solo i totali", 370, 18, 180, 17).Clic<&F::ParametroClick>(),
    Ctrl<&F::CheckBox_SoloDaOrdinare>("Vis. solo articoli da ordinare", 370, 40, 180, 17).Clic<&F::ParametroClick>(),
    Ctrl<&F::GroupBox_Copia>(" Copia su file ... ", 576, 4, 250, 92),
    Ctrl<&F::CheckBox_PerFornitore>("suddivisi per Fornitore", 10, 18, 170, 17).Clic<&F::CheckBox_PerFornitoreClick>(),
    Ctrl<&F::CheckBox_SenzaConferma>("senza conferma", 10, 40, 170, 17),
    Ctrl<&F::Button_Copia>("Copia ", 10, 60, 90, kAltezzaBottone).Clic<&F::Button_CopiaClick>(),
    Ctrl<&F::GroupBox_Ordina>(" Ordina ", 834, 4, 138, 92).Ancora(akTop | akRight),
    Ctrl<&F::Button_Cresc>("Crescente", 10, 20, 118, kAltezzaBottone)
        .Suggerisce("Ordinamento Crescente")
        .Clic<&F::Button_CrescClick>(),
    Ctrl<&F::Button_Decr>("Decrescente", 10, 54, 118, kAltezzaBottone)
        .Suggerisce("Ordinamento Decrescente")
        .Clic<&F::Button_DecrClick>(),
    Ctrl<&F::Panel1>().Allinea(alBottom, 41),
    Ctrl<&F::Button_Ricalcola>("Ricalcola", 8, 8, 90, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::Button_RicalcolaClick>(),
    Ctrl<&F::Button_Stampa>("Stampa", 106, 8, 90, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::Button_StampaClick>(),
    Ctrl<&F::Button_Trova>("Trova", 204, 8, 70, kAltezzaBottone)
        .Su<&F::Panel1>()
        .Suggerisce("Cerca una frase nel riepilogo")
        .Clic<&F::Button_TrovaClick>(),
    Ctrl<&F::Button_TrovaAncora>("Ancora", 282, 8, 70, kAltezzaBottone)
        .Su<&F::Panel1>()
        .Suggerisce("Continua la ricerca")
        .Clic<&F::Button_TrovaAncoraClick>(),
    Ctrl<&F::Button_Chiudi>("Chiudi", 880, 8, 90, kAltezzaBottone).Su<&F::Panel1>().Ancora(akTop | akRight),
    Ctrl<&F::JvSg>(nullptr, 8, 102, 964, 490)
        .Ancora(akLeft | akTop | akRight | akBottom)
        .Con([](TStringGrid& g) {
          // No fixed column, one fixed heading row. With the default drawing off, what a cell
          // shows comes from JvSgDrawCell, which finds the headings by gdFixed.
          g.FixedCols = 0;
          g.FixedRows = 1;
          g.DefaultDrawing = false;
        })
        .Clic<&F::JvSgClick>()
        .Al<&TStringGrid::OnDrawCell, &F::JvSgDrawCell>(),
};

// Quantities live in the table as text. This and Numero use the same format from the system
// parameters, so what one writes the other reads back.
std::string Quantita(double x) { return FormattaNumero(ParametriSys.FormatoQuantita, true, x); }
double Numero(const std::string& t) {
  double v = 0;
  ConvertiTestoNumero(TogliSpazi(t), v, ParametriSys.FormatoQuantita);
  return v;
}
// True just for the total rows of a detailed table. In a totals-only table the mark has been
// overwritten and this returns false.
bool Totale(const TStringGrid& g, int r) { return TogliSpazi(g.Cells(2, r)) == kSommano; }

// An item's predefined number field; a value that does not read as a number counts 0 and is noted.
double ValoreArticolo(const ELEM* e, int d, bool& errore) {
  // A field that is not defined in the archive gives 0 quietly, as does a null item; neither
  // counts as an error.
  const int n = TrovaCampoDef(ArchArticoli, d);
  if (!e || n <= 0) return 0;
  double v = 0;
  if (!LeggiValoreElemento(ArchArticoli, v, e, n)) {
    // The flag is set here but never cleared, so one variable can gather the outcome of many calls
    // and lead to a single message at the end.
    errore = true;
    return 0;
  }
  return v;
}
// Empty when the item is null or the field is not defined, otherwise the field's text trimmed.
std::string TestoArticolo(const ELEM* e, int d) {
  std::string t;
  if (e && TrovaCampoDef(ArchArticoli, d) > 0) LeggiCampoDefElemento(ArchArticoli, e, d, t);
  return TogliSpazi(t);
}

}  // namespace qoRpOrdn

TFormRpOrdn::TFormRpOrdn() : TForm("TFormRpOrdn") {
  Cornice.Collega(*this, Panel1, JvGradient1, {.Annulla = &Button_Chiudi, .Simboli = false}, PostoCornice::Conservato);
  DisponiFinestra(*this, qoRpOrdn::kFinestra, qoRpOrdn::kControlli);
}

// A multiplier of 0 counts as 1, so ticking the minimum stock box has an effect even with no
// factor given.
double TFormRpOrdn::Moltiplicatore() const {
  const double m = qoRpOrdn::Numero(Edit_Moltiplicatore.Text);
  return m == 0 ? 1 : m;
}

// Settles which boxes exist for this document type and archive, then their ticks, then the
// columns, then the rows; each step reads what the previous one left. The list is borrowed, not
// copied: "Ricalcola" walks it again, so it must live as long as the window.
void TFormRpOrdn::Prepara(int tipo, const RecListaDoc* lista) {
  Tipo = tipo;
  Lista = lista;
  Caption = (tipo == 3 ? "Merce da Ordinare (" : "Riepilogo Articoli (") + LeggiNomeTipoDoc() + ")";
  const bool ordiniPreventivi = tipo == 3 || tipo == 4;
  const bool impegnato = ParametriSys.GestImpegnatoOk;
  // The boxes follow the archive: without the predefined field that a calculation reads, its box
  // stays hidden, and a hidden box is never ticked from the preferences below.
  CheckBox_Scorta.Visible = ordiniPreventivi && EsisteCampoDef(ArchArticoli, 12);
  CheckBox_MenoArrivo.Visible = impegnato && ordiniPreventivi && EsisteCampoDef(ArchArticoli, 49);
  CheckBox_Tutte.Visible = impegnato && (ordiniPreventivi || tipo == 7) && EsisteCampoDef(ArchArticoli, 47) &&
                           EsisteCampoDef(ArchArticoli, 49);
  Button_Ricalcola.Caption = ordiniPreventivi ? "Ricalcola" : "Visualizza";
  const RecUltimaRpOrdn& u = UltRpOrdn;
  CheckBox_Tutte.Checked = CheckBox_Tutte.Visible && u.RpOrdnVal1;
  CheckBox_MenoArrivo.Checked = CheckBox_MenoArrivo.Visible && u.RpOrdnVal2;
  CheckBox_Scorta.Checked = CheckBox_Scorta.Visible && u.RpOrdnVal3;
  CheckBox_SoloTotali.Checked = u.RpOrdnSoloTotaliOk;
  CheckBox_SoloDaOrdinare.Checked = u.RpOrdnDaOrdinareOk;
  CheckBox_PerFornitore.Checked = u.RpOrdnPerFornitoreOk;
  CheckBox_SenzaConferma.Checked = u.RpOrdnSenzaConfermaOk;
  Edit_Moltiplicatore.Text = FormattaNumero(17, false, u.RpOrdnVal4);
  // Raised only after the ticks are in place, because ApplicaVisibilita judges them by
  // ColDaOrdinare, which the next call sets. Run earlier, it could clear preferences that are
  // valid for this type.
  Preparato = true;
  ImpostaColonneRiepilogoArticoli();
  CostruisciRiepilogoArticoli();
}

// Copies the boxes back to the shared preferences; the caller runs it once the window has closed.
void TFormRpOrdn::SalvaPreferenze() const {
  // A box hidden at closing leaves its preference as it was.
  RecUltimaRpOrdn& u = UltRpOrdn;
  if (CheckBox_Tutte.Visible) u.RpOrdnVal1 = CheckBox_Tutte.Checked;
  if (CheckBox_MenoArrivo.Visible) u.RpOrdnVal2 = CheckBox_MenoArrivo.Checked;
  if (CheckBox_Scorta.Visible) u.RpOrdnVal3 = CheckBox_Scorta.Checked;
  if (CheckBox_SoloTotali.Visible) u.RpOrdnSoloTotaliOk = CheckBox_SoloTotali.Checked;
  if (CheckBox_SoloDaOrdinare.Visible) u.RpOrdnDaOrdinareOk = CheckBox_SoloDaOrdinare.Checked;
  if (CheckBox_PerFornitore.Visible) u.RpOrdnPerFornitoreOk = CheckBox_PerFornitore.Checked;
  if (CheckBox_SenzaConferma.Visible) u.RpOrdnSenzaConfermaOk = CheckBox_SenzaConferma.Checked;
  // Saved whether or not the box is visible, and as typed: a 0 stays 0 here, since the change to 1
  // belongs to Moltiplicatore.
  u.RpOrdnVal4 = qoRpOrdn::Numero(Edit_Moltiplicatore.Text);
}

// Brings the boxes into line with one another and with the columns now in the grid. It hides and
// unticks but does not rebuild the rows, which wait for "Ricalcola".
void TFormRpOrdn::ApplicaVisibilita() {
  auto mostra = [](TCheckBox& c, bool v) {
    c.Visible = v;
    // Unticked as well as hidden, so an option out of sight cannot go on acting on the table or
    // the copy. The test avoids a needless assignment, so a click handler that calls back here
    // finds nothing left to change.
    if (!v && c.Checked) c.Checked = false;
  };
  const bool tutte = CheckBox_Tutte.Visible && CheckBox_Tutte.Checked;
  // Arrivals can be subtracted only while their column exists, and that needs CheckBox_Tutte. This
  // box is disabled rather than hidden, so at closing its cleared state is the one saved.
  CheckBox_MenoArrivo.Enabled = tutte;
  if (!tutte && CheckBox_MenoArrivo.Checked) CheckBox_MenoArrivo.Checked = false;
  Edit_Moltiplicatore.Visible = Label_Moltiplicatore.Visible = CheckBox_Scorta.Visible && CheckBox_Scorta.Checked;
  // Taken from the columns last laid out, not from the document type, so
  // ImpostaColonneRiepilogoArticoli must have run before.
  const bool daOrdinare = ColDaOrdinare > 0;
  GroupBox_Copia.Visible = Button_Copia.Visible = daOrdinare;
  mostra(CheckBox_PerFornitore, daOrdinare);
  // Must follow the line above, which may just have hidden or unticked CheckBox_PerFornitore.
  mostra(CheckBox_SenzaConferma, CheckBox_PerFornitore.Visible && CheckBox_PerFornitore.Checked);
  mostra(CheckBox_SoloDaOrdinare, CheckBox_SoloTotali.Checked && daOrdinare);
}

// Lays out the columns and headings and empties the grid. CostruisciRiepilogoArticoli must follow,
// as it relies on NumColonne, the Col... positions and the headings written here.
void TFormRpOrdn::ImpostaColonneRiepilogoArticoli() {
  int n = 0;
  for (const RecListaDoc* d = Lista; d; d = d->Psucc) ++n;
  const bool tutte = CheckBox_Tutte.Visible && CheckBox_Tutte.Checked;
  // 0 means "no such column". It can serve as the mark because position 0 belongs to the row
  // numbers, so these fields are tested before they are used as an index.
  ColDaOrdinare = ColImpegnata = ColInArrivo = ColDisponibile = ColFornitore = 0;
  // Positions 0 to 10 are the same for every type; the optional ones follow without gaps. Type 3
  // with CheckBox_Tutte ticked gets 11 to order, 12 committed, 13 arriving, 14 available, 15
  // supplier, so 16 columns; type 7 without it gets the supplier at 11, so 12; type 5 stops at 11
  // columns.
  int c = 11;
  if (Tipo == 3 || Tipo == 4) ColDaOrdinare = c++;
  if (tutte && (Tipo == 3 || Tipo == 4 || Tipo == 7)) {
    ColImpegnata = c++;
    ColInArrivo = c++;
    ColDisponibile = c++;
  }
  if (Tipo != 5 && Tipo != 6) ColFornitore = c++;
  NumColonne = c;
  JvSg.ClearCells();
  JvSg.ColCount = NumColonne;
  JvSg.RowCount = std::max(qoRpOrdn::kRigheMinime, n + 1);
  const bool soloTotali = CheckBox_SoloTotali.Checked;
  const char* titoli[] = {"N.P.", "Cod.Art.", "Descrizione", "Progr.", "N.Doc", "Data Doc",
                          DocumentoVendita() ? "Cliente" : "Fornitore", "U.M.", "Q.tà Doc", "Sc. Min", "in Magaz."};
  // Columns 3 to 6 describe a single document line. A total leaves them blank, so in a totals-only
  // table their headings are blank too.
  for (int i = 0; i < 11; ++i) JvSg.Cells(i, 0) = (soloTotali && i >= 3 && i <= 6) ? "" : titoli[i];
  // Absent columns hold 0 and are skipped below, otherwise their titles would overwrite "N.P.".
  for (auto [col, titolo] : {std::pair{ColDaOrdinare, "da Ordinare"}, {ColImpegnata, "Impegnata"},
                             {ColInArrivo, "in Arrivo"}, {ColDisponibile, "Disponibile"}, {ColFornitore, "Fornitore"}})
    if (col > 0 && col < JvSg.ColCount) JvSg.Cells(col, 0) = titolo;
  ApplicaVisibilita();
  // The rows about to be built are not ordered by a column the user chose.
  ColonnaOrdinata = -1;
}

// Works on a table of text rows in memory and hands it to the grid in one go at the end. It can be
// run again on the same list; ImpostaColonneRiepilogoArticoli has to come first each time.
void TFormRpOrdn::CostruisciRiepilogoArticoli() {
  using Riga = std::vector<std::string>;
  const int nc = NumColonne;
  // 1. A row for every coded line of every document.
  std::vector<Riga> righe;
  int passo = 0, totale = 0;
  for (const RecListaDoc* d = Lista; d; d = d->Psucc) ++totale;
  // Reading the documents moves the global active document, so its context is taken before the
  // loop and put back after it.
  const RecContestoDoc prima = [] {
    RecContestoDoc c;
    SalvaContestoDoc(c);
    return c;
  }();
  TPassataDocumenti passata;
  for (const RecListaDoc* d = Lista; d; d = d->Psucc) {
    DocAttivo.AnnoLavoro = d->Anno;
    DocAttivo.NumDocAttivo = d->Progressivo;
    AggiornaAttesa("Elaborazione documenti: " + std::to_string(d->Anno) + " N. " + std::to_string(d->Progressivo),
                   ++passo, totale);
    // A document that cannot be read adds no rows, and the pass goes on with the next.
    if (!LeggiDocumento()) continue;
    const std::string numero = LeggiNumeroDocumento();
    const std::string data = FormattaData(TestataDoc.GiornoDoc, TestataDoc.MeseDoc, TestataDoc.AnnoDoc);
    for (const RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) {
      // Lines without an item code have nothing to be grouped by and stay out.
      if (TestoVuoto(r->Riga.Codice)) continue;
      Riga x(static_cast<size_t>(nc));
      // Trimmed and in upper case because this text is the grouping key: " ab1" and "AB1" end up
      // under one total.
      x[1] = Maiuscolo(TogliSpazi(r->Riga.Codice));
      x[2] = r->Riga.Descrizione;
      x[3] = std::to_string(d->Progressivo);
      x[4] = numero;
      x[5] = data;
      x[6] = TestataDoc.NomeDestinatario;
      // The sums later read this text back, so a total adds the quantities as displayed.
      x[8] = qoRpOrdn::Quantita(r->Riga.Quantita);
      righe.push_back(std::move(x));
    }
  }
  // The lines of the last document read are dropped before the earlier context returns.
  SvuotaRighe();
  RipristinaContestoDoc(prima);
  // 2. By code, one stable sort.
  std::stable_sort(righe.begin(), righe.end(), [](const Riga& a, const Riga& b) { return a[1] < b[1]; });
  // 3-5. Numbered, then a total row and an empty row after each code.
  bool errore = false;
  // ColInArrivo is checked too: the box may be ticked only together with a column that shows what
  // is being subtracted.
  const bool sottraiArrivo = CheckBox_MenoArrivo.Visible && CheckBox_MenoArrivo.Checked && ColInArrivo > 0;
  const bool scorta = CheckBox_Scorta.Visible && CheckBox_Scorta.Checked;
  const double moltiplicatore = Moltiplicatore();
  std::vector<Riga> tabella;
  tabella.reserve(righe.size() * 2 + 1);
  // An empty row stands in for the headings, so an index in this table is also the row number in
  // the grid.
  tabella.push_back(Riga(static_cast<size_t>(nc)));
  // Ends a group with its total row and an empty row. The total's code cell stays empty: whoever
  // needs the code and description takes them from the row just above, so nothing may be inserted
  // between a group's last line and its total.
  auto chiudi = [&](const std::string& codice, double somma) {
    Riga t(static_cast<size_t>(nc));
    t[2] = qoRpOrdn::kSommano;
    t[8] = qoRpOrdn::Quantita(somma);
    // An item missing from the archive still gets its total. Stock, arrivals and minimum then
    // count 0, so the whole sum is to be ordered.
    const ELEM* e = CercaArticolo(codice, 1);
    double giacenza = 0, arrivo = 0, minima = 0;
    if (e) {
      giacenza = qoRpOrdn::ValoreArticolo(e, 22, errore);
      minima = qoRpOrdn::ValoreArticolo(e, 12, errore);
      arrivo = qoRpOrdn::ValoreArticolo(e, 49, errore);
      t[7] = qoRpOrdn::TestoArticolo(e, 4);
      t[9] = qoRpOrdn::Quantita(minima);
      t[10] = qoRpOrdn::Quantita(giacenza);
      // The tests on the column numbers matter: a 0 used as an index would write over the row
      // number.
      if (ColImpegnata) t[static_cast<size_t>(ColImpegnata)] = qoRpOrdn::Quantita(qoRpOrdn::ValoreArticolo(e, 47, errore));
      if (ColInArrivo) t[static_cast<size_t>(ColInArrivo)] = qoRpOrdn::Quantita(arrivo);
      if (ColDisponibile)
        t[static_cast<size_t>(ColDisponibile)] = qoRpOrdn::Quantita(qoRpOrdn::ValoreArticolo(e, 68, errore));
      if (ColFornitore) t[static_cast<size_t>(ColFornitore)] = qoRpOrdn::TestoArticolo(e, 23);
    }
    if (ColDaOrdinare) {
      // With 30 on the documents, 12 in stock, 5 arriving and a minimum of 4 with multiplier 2,
      // the result is 30 - 12 - 5 + 8 = 21. The two optional terms count only when their boxes are
      // ticked.
      double daOrdinare = somma - giacenza;
      if (sottraiArrivo) daOrdinare -= arrivo;
      if (scorta) daOrdinare += minima * moltiplicatore;
      // When nothing is missing the cell stays blank rather than showing 0; the filter on items to
      // order tests for that blank.
      if (daOrdinare > 0) t[static_cast<size_t>(ColDaOrdinare)] = qoRpOrdn::Quantita(daOrdinare);
    }
    tabella.push_back(std::move(t));
    tabella.push_back(Riga(static_cast<size_t>(nc)));
  };
  double somma = 0;
  std::string codice;
  // The rows are sorted by code, so a change of code closes a group. Lines A 2, A 3, B 4 give: 1
  // A, 2 A, total 5, empty, 3 B, total 4, empty.
  for (size_t i = 0; i < righe.size(); ++i) {
    // Numbered before the totals are put in, so the count covers document lines and the total rows
    // have no number.
    righe[i][0] = std::to_string(i + 1);
    if (i > 0 && righe[i][1] != codice) {
      chiudi(codice, somma);
      somma = 0;
    }
    // Kept in a variable of its own because the row is moved away just below and the next turn
    // could not read it there.
    codice = righe[i][1];
    somma += qoRpOrdn::Numero(righe[i][8]);
    tabella.push_back(std::move(righe[i]));
  }
  // The last group has no change of code to close it. With no rows there is no group, and the
  // table keeps only its heading row.
  if (!righe.empty()) chiudi(codice, somma);
  // 6. Only the totals: each kept total takes the code and description of the row above it.
  SoloTotaliCostruito = CheckBox_SoloTotali.Checked;
  if (SoloTotaliCostruito) {
    // The column is tested as well: with ColDaOrdinare at 0 the filter would read the row number
    // instead.
    const bool soloDaOrdinare = CheckBox_SoloDaOrdinare.Visible && CheckBox_SoloDaOrdinare.Checked && ColDaOrdinare;
    std::vector<Riga> totali;
    totali.push_back(std::move(tabella[0]));
    for (size_t i = 1; i < tabella.size(); ++i) {
      if (tabella[i][2] != qoRpOrdn::kSommano) continue;
      if (soloDaOrdinare && TestoVuoto(tabella[i][static_cast<size_t>(ColDaOrdinare)])) continue;
      // Only total rows are moved out, so the line above, read next for code and description, is
      // still whole.
      Riga t = std::move(tabella[i]);
      t[1] = tabella[i - 1][1];
      t[2] = tabella[i - 1][2];
      totali.push_back(std::move(t));
    }
    tabella = std::move(totali);
    // 7. By supplier when the lists go one per supplier.
    if (GroupBox_Copia.Visible && CheckBox_PerFornitore.Checked && ColFornitore)
      std::stable_sort(tabella.begin() + 1, tabella.end(), [this](const Riga& a, const Riga& b) {
        // The sort starts after the heading row and ignores case and outer blanks. Items without a
        // supplier come first, and being stable it keeps the code order within a supplier.
        return Maiuscolo(TogliSpazi(a[static_cast<size_t>(ColFornitore)])) <
               Maiuscolo(TogliSpazi(b[static_cast<size_t>(ColFornitore)]));
      });
    // The totals had no number, and some may have been left out or moved, so they are counted
    // afresh from 1.
    for (size_t i = 1; i < tabella.size(); ++i) tabella[i][0] = std::to_string(i);
  }
  // Sorting is offered for totals only: in a detailed table it would part the totals from the
  // lines above them.
  GroupBox_Ordina.Visible = SoloTotaliCostruito;
  // Into the grid, the headings kept, at least the rows the columns asked for.
  std::vector<std::vector<std::string>> colonne(static_cast<size_t>(nc));
  const size_t nr = std::max(tabella.size(), static_cast<size_t>(JvSg.RowCount));
  for (int c = 0; c < nc; ++c) {
    // The grid takes its cells by column, so the table is turned round here. Row 0 comes from the
    // headings already in the grid, and short tables are filled out with empty rows.
    auto& col = colonne[static_cast<size_t>(c)];
    col.resize(nr);
    col[0] = JvSg.Cells(c, 0);
    for (size_t r = 1; r < tabella.size(); ++r) col[r] = std::move(tabella[r][static_cast<size_t>(c)]);
  }
  JvSg.SetAllCells(std::move(colonne));
  JvSg.LeftCol = 0;  // no fixed column: the numbers are the first one shown
  // 8. Columns fitted; bad item numbers said once.
  AdattaColonneJvRiempi(JvSg, 0, nc - 1, 0, std::max(UltimaRigaPiena(), 1), 2, false, 0);
  SegnalaDatiErrati(errore, "In anagrafica Articoli");
}

// Scans from the bottom. A total row has no code but is found by its mark in column 2; the empty
// rows after the groups are passed over. Returns 0 when there is nothing under the headings.
int TFormRpOrdn::UltimaRigaPiena() const {
  for (int r = JvSg.RowCount - 1; r >= 1; --r)
    if (!TestoVuoto(JvSg.Cells(1, r)) || !TestoVuoto(JvSg.Cells(2, r)) || !TestoVuoto(JvSg.Cells(3, r))) return r;
  return 0;
}

// Sorts what is in the grid without reading the documents again. A position list is sorted on keys
// taken from the column, then the rows are moved once.
void TFormRpOrdn::OrdinaRiepilogoArticoli(int colonna, bool crescente) {
  const int ultima = UltimaRigaPiena();
  if (ultima < 1 || colonna < 0 || colonna >= JvSg.ColCount) return;
  if (OrdinamentoRinunciato(JvSg.RowCount)) return;
  MostraAttesa("Ordino Tabella");
  const bool data = colonna == 5;
  // The document number in column 4 is compared as text. From 11 on the columns are quantities,
  // except the supplier's.
  const bool numerica = data || colonna == 0 || colonna == 3 || colonna == 8 || colonna == 9 || colonna == 10 ||
                        (colonna >= 11 && colonna != ColFornitore);
  // One stable sort of the rows (dates compared as packed digits); column 0 keeps its numbers.
  // Numbers that do not read (blank cells) count 0, so the order is one and the same throughout.
  std::vector<double> valori;
  std::vector<std::string> testi;
  std::vector<int> ordine;
  for (int r = 1; r <= ultima; ++r) {
    const std::string& t = JvSg.Cells(colonna, r);
    if (data) {
      valori.push_back(CompattaTestoData(t));
    } else if (numerica) {
      bool errore = false;
      const double v = LeggiNumero(t, 17, errore);
      valori.push_back(errore ? 0 : v);
    } else {
      testi.push_back(ChiaveOrdinamento(t));
    }
    // Positions count from 0 at grid row 1, the same index as in the key lists, of which only one
    // is filled.
    ordine.push_back(r - 1);
  }
  std::stable_sort(ordine.begin(), ordine.end(), [&](int a, int b) {
    const size_t i = static_cast<size_t>(a), j = static_cast<size_t>(b);
    // Descending order uses > rather than reversing the result, so rows with equal keys keep their
    // present order both ways.
    if (numerica) return crescente ? valori[i] < valori[j] : valori[i] > valori[j];
    return crescente ? testi[i] < testi[j] : testi[i] > testi[j];
  });
  // The numbers are set aside and written back after the move, so they still run downwards from 1,
  // even when column 0 itself is sorted in descending order.
  std::vector<std::string> numeri;
  for (int r = 1; r <= ultima; ++r) numeri.push_back(JvSg.Cells(0, r));
  JvSg.MoveRows(1, ordine);
  for (int r = 1; r <= ultima; ++r) JvSg.Cells(0, r) = numeri[static_cast<size_t>(r - 1)];
  ChiudiAttesa();
  ColonnaOrdinata = colonna;
}

// Turns the quantities to order in the grid into item list files, one in all or one per supplier.
// It works from the table as last built, and uses the global document lines as its workspace,
// emptying them before the first list and after each one.
void TFormRpOrdn::CopiaMerceDaOrdinare() {
  if (!ColDaOrdinare) return;
  const int ultima = UltimaRigaPiena();
  // The state of the table as built, not the box, which may have been clicked since without a
  // recalculation.
  const bool totali = SoloTotaliCostruito;
  const bool perFornitore = CheckBox_PerFornitore.Visible && CheckBox_PerFornitore.Checked && ColFornitore;
  const bool senzaConferma = CheckBox_SenzaConferma.Visible && CheckBox_SenzaConferma.Checked;
  std::vector<int> considerate;
  // In a detailed table the quantity to order is found on the total rows alone, so the others are
  // left out.
  for (int r = 1; r <= ultima; ++r)
    if (totali || qoRpOrdn::Totale(JvSg, r)) considerate.push_back(r);
  // One pass per supplier (trimmed, upper case), in the order they are first met; else one pass.
  std::vector<std::vector<int>> passate;
  if (perFornitore) {
    // Maps a supplier to its place in passate. Suppliers X, Y, X on rows 1, 2, 3 give two passes,
    // X with rows 1 and 3, then Y with row 2; the map's own alphabetical order is not used.
    std::map<std::string, size_t> indice;
    for (int r : considerate) {
      const std::string f = Maiuscolo(TogliSpazi(JvSg.Cells(ColFornitore, r)));
      auto [it, nuovo] = indice.emplace(f, passate.size());
      if (nuovo) passate.emplace_back();
      passate[it->second].push_back(r);
    }
  } else {
    passate.push_back(considerate);
  }
  bool errore = false;
  int liste = 0, fallite = 0;
  SvuotaRighe();
  for (const std::vector<int>& passata : passate) {
    std::string fornitore;
    for (int r : passata) {
      const double q = qoRpOrdn::Numero(JvSg.Cells(ColDaOrdinare, r));
      if (NumeroZero(q)) continue;
      // In a detailed table the code and description are on the line above the total, while
      // quantity, unit and supplier are on the total row itself.
      const int origine = totali ? r : r - 1;
      RecRigaDoc* l = NuovaRiga();
      l->Riga.Codice = TogliSpazi(JvSg.Cells(1, origine));
      l->Riga.Descrizione = JvSg.Cells(2, origine);
      l->Riga.Quantita = q;
      l->Riga.UnitaMisura = JvSg.Cells(7, r);
      // A successful search leaves the item found in ArchArticoli->PElemtr, which must be read
      // before another search moves it.
      if (CercaArticoloCodici(l->Riga.Codice)) {
        const ELEM* e = ArchArticoli->PElemtr;
        l->Riga.CodiceIva = qoRpOrdn::ValoreArticolo(e, 5, errore);
        l->Riga.Costo = l->Riga.Prezzo = qoRpOrdn::ValoreArticolo(e, 28, errore);
        l->Riga.CategoriaA = static_cast<int32_t>(Round(qoRpOrdn::ValoreArticolo(e, 17, errore)));
        l->Riga.CategoriaB = static_cast<int32_t>(Round(qoRpOrdn::ValoreArticolo(e, 18, errore)));
        l->Riga.CategoriaC = static_cast<int32_t>(Round(qoRpOrdn::ValoreArticolo(e, 19, errore)));
        l->Riga.CategoriaMerc = static_cast<int32_t>(Round(qoRpOrdn::ValoreArticolo(e, 16, errore)));
      } else {
        // Items not in the archive are still listed, with the default VAT code and whatever cost,
        // price and categories a new line starts with.
        l->Riga.CodiceIva = ParametriSys.IvaDefault;
      }
      l->Importo = l->Riga.Prezzo * q;
      AccodaRiga(l);
      // Used for the file name. In a supplier's pass the rows share one supplier apart from case
      // and blanks, so the first copied line is enough.
      if (fornitore.empty()) fornitore = TogliSpazi(JvSg.Cells(ColFornitore ? ColFornitore : 1, r));
    }
    // A pass in which no row had a quantity to order makes no file.
    if (!ListaRigheDoc.PrimaRigaDoc) continue;
    std::string nome = "Merce da ordinare " + TimbroDataOggi();
    // Items without a supplier get the plain name (no name ending in " a ").
    if (perFornitore && !fornitore.empty()) nome += " a " + fornitore;
    nome = MaiuscoleIniziali(PulisciNomeFile(nome));
    std::string file;
    if (senzaConferma) {
      file = UnisciPercorso(Cartelle.CartellaDocumenti, nome + ".Laa");
      // Records the chosen name where the dialog would have left it.
      SceltaFile.NomeFileScelto = file;
    } else if (ChiediNomeFile("Salvare su:", "", nome, Cartelle.CartellaDocumenti, "Laa", "Lista Articoli|*.Laa", "",
                              true)) {
      file = SceltaFile.NomeFileScelto;
    }
    if (!file.empty()) {
      // Counted only when written whole (a failed write is reported by the writer).
      SalvaListaRighe(file, false);
      // Success is judged by size: the file must hold exactly one fixed-length record per line, so
      // 3 lines need 3 * DIM_RIGA_LISTA bytes. The lines must therefore still be in memory at this
      // point.
      if (FileSize(file) == static_cast<int64_t>(ContaRighe()) * DIM_RIGA_LISTA) {
        ++liste;
      } else {
        ++fallite;
        MostraErrore("Nella creazione del file " + file);
      }
    }
    // Without this the next supplier's list would also contain these lines.
    SvuotaRighe();
  }
  const std::string quotato = "\"Merce da Ordinare\"";
  if (liste == 0 && fallite == 0)
    MostraMessaggio("Non vi sono articoli da ordinare");
  else if (senzaConferma && liste > 0)
    MostraMessaggio(liste == 1 ? "La lista " + quotato + " è stata creata"
                               : "Sono state create " + FormattaIntero(liste) + " liste della " + quotato);
  SegnalaDatiErrati(errore, "In anagrafica Articoli");
}

// The boxes set from the preferences wait for the columns before they hide one another.
void TFormRpOrdn::ParametroClick(TObject*) {
  if (Preparato) ApplicaVisibilita();
}
void TFormRpOrdn::CheckBox_TutteClick(TObject*) {
  if (Preparato) ApplicaVisibilita();
}
void TFormRpOrdn::CheckBox_PerFornitoreClick(TObject*) {
  if (!Preparato) return;
  ApplicaVisibilita();
  // A click shows the choice of the totals-only list whenever there is a quantity to order.
  if (ColDaOrdinare) CheckBox_SoloDaOrdinare.Visible = true;
}
void TFormRpOrdn::Edit_MoltiplicatoreExit(TObject*) {
  Edit_Moltiplicatore.Text = RiformattaNumero(Edit_Moltiplicatore.Text, 17, false);
}

// The point where changed boxes take effect on the rows. The columns come first because the boxes
// decide which ones exist.
void TFormRpOrdn::Button_RicalcolaClick(TObject*) {
  ApriFinestraAttesa("Elaborazione documenti", true);
  try {
    ImpostaColonneRiepilogoArticoli();
    CostruisciRiepilogoArticoli();
  } catch (...) {
    // The wait window is closed on the failing path too, then the exception goes on to the caller.
    ChiudiAttesa();
    throw;
  }
  ChiudiAttesa();
}

void TFormRpOrdn::Button_CopiaClick(TObject*) { CopiaMerceDaOrdinare(); }
void TFormRpOrdn::Button_CrescClick(TObject*) { OrdinaRiepilogoArticoli(JvSg.Col, true); }
void TFormRpOrdn::Button_DecrClick(TObject*) { OrdinaRiepilogoArticoli(JvSg.Col, false); }

void TFormRpOrdn::Button_StampaClick(TObject*) {
  CopiaGrigliaAnteprima(JvSg);
  // The columns handed to the print as text. The supplier's place varies and is added only when
  // present, as a 0 would bring in the row numbers.
  std::set<int> testo = {1, 2, 4, 5, 6, 7};
  if (ColFornitore) testo.insert(ColFornitore);
  StampaDatiGriglia(JvSg, 44, 0, JvSg.ColCount - 1, 0, UltimaRigaPiena(), UltimaRigaPiena(), testo,
                    UltColonne.ColonneRpOrdn, FormattaDataStampa() + Caption, "");
}

void TFormRpOrdn::Button_TrovaClick(TObject*) { CercaFraseJvGriglia(true, JvSg, 1, UltimaRigaPiena()); }
void TFormRpOrdn::Button_TrovaAncoraClick(TObject*) { CercaFraseJvGriglia(false, JvSg, 1, UltimaRigaPiena()); }

// Names the sort box after the selected column, the same JvSg.Col that the two sort buttons use.
void TFormRpOrdn::JvSgClick(TObject*) {
  const std::string titolo = JvSg.Cells(JvSg.Col, 0);
  GroupBox_Ordina.Caption = "Ordina x " + FormattaVoceOrdina(titolo, 12);
  GroupBox_Ordina.Hint = FormattaVoceOrdinaColonna(titolo);
}

void TFormRpOrdn::JvSgDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
  TCanvas* cv = JvSg.Canvas;
  if (!cv) return;
  const std::string& testo = JvSg.Cells(ACol, ARow);
  // Heading cells are finished here, so the colours below concern data rows only.
  if (State & gdFixed) {
    cv->Brush.Color = ColoriFinestre.ColoreFisso;
    cv->Font.Color = clBlack;
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
    return;
  }
  // Recognised by the mark, so rows of a totals-only table are drawn like ordinary ones.
  const bool totale = qoRpOrdn::Totale(JvSg, ARow);
  if (ACol == 1 || (ColDaOrdinare && ACol == ColDaOrdinare))
    cv->Font.Color = clRed;
  else if (totale)
    cv->Font.Color = clBlue;
  else
    cv->Font.Color = ACol == 6 ? clNavy : ACol == 2 ? clMaroon : clBlack;
  // The selected row takes the highlight, otherwise odd rows are white and even rows take the
  // configured colour. The tints below shift this base, with a total row taking precedence over
  // the column tints.
  TColor sfondo = ARow == JvSg.Row ? ColoriFinestre.ColoreEvidenzia1
                                   : (ARow % 2 == 1 ? clWhite : ParametriSys.ColoreRigheGriglia);
  if (totale)
    sfondo = RegolaLuminosita(sfondo, -12);
  else if (ACol > 0 && (ACol == ColImpegnata || ACol == ColInArrivo || ACol == ColDisponibile))
    sfondo = RegolaLuminosita(sfondo, -6);
  else if (ColDaOrdinare && ACol == ColDaOrdinare)
    sfondo = RegolaLuminosita(sfondo, 12);
  cv->Brush.Color = sfondo;
  // Document sequence and quantities are aligned right; a supplier at 11 or beyond is text and
  // stays left.
  const bool destra = ACol == 3 || (ACol >= 8 && ACol != ColFornitore);
  if (destra)
    cv->TextRect(Rect, Rect.Right - 3 - cv->TextWidth(testo), Rect.Top + 3, testo);
  else
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
}

// Checks access, loads the archives, asks for the criteria, builds the list and shows the window.
// Giving up at any of the first steps returns without touching the preferences.
void ApriRiepilogoArticoli(int tipo) {
  if (!ControllaAccesso(TrovaModuloDocumento(tipo), false, true)) return;
  // Comes before the context is saved, so it is not among the changes undone on leaving.
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  RecContestoDoc contesto;
  SalvaContestoDoc(contesto);
  DocAttivo.TipoDocAttivo = tipo;
  RecListaDoc* lista = nullptr;
  // Its destructor runs on every way out, exceptions included. It holds references, so it frees
  // the list as it stands at that moment, even though it is still null when this is set up.
  struct Fine {
    RecListaDoc*& lista;
    RecContestoDoc& contesto;
    ~Fine() {
      SvuotaListaDocumenti(lista);
      RipristinaContestoDoc(contesto);
    }
  };
  // Declared before the form on purpose: locals are destroyed in reverse order, so the window,
  // which points into the list, goes first.
  Fine fine{lista, contesto};
  if (!CaricaArchiviTipo(AArticoli78)) return;
  RecParametriRiepilogo& p = ParametriRiepilogo;
  if (!ApriDatiRiepilogo(p, 5)) return;
  ApriFinestraAttesa("Elaborazione documenti", true);
  TFormRpOrdn f;
  try {
    CreaListaDocumenti(lista, p.NumDa, p.NumA, p.DataDa, p.DataA, p.FiltroStampati, p.FiltroStato, p.FiltroScaricati,
                       p.AnnoDa, p.AnnoA, false);
    AggiornaTestoAttesa("Creo Lista");
    f.Prepara(tipo, lista);
  } catch (...) {
    ChiudiAttesa();
    throw;
  }
  // Closed before the modal window opens; the rows are already built by then.
  ChiudiAttesa();
  f.ActiveControl = &f.JvSg;
  f.ShowModal();
  // Runs after the window closes, while its controls still exist, and whichever way it was closed.
  f.SalvaPreferenze();
}
