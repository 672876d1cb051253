// The window "Esporta dati contabili": one invoice proposed as a double-entry registration,
// corrected by the user and appended to the accounting program's files (qoContab.h).
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoParMul.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoTabArc.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/qoCalcol.h"
#include "common/qoCartProg.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoScNfil.h"
#include "common/qoTabell.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "exchange/qoContab.h"
#include "exchange/qoContabForm.h"
#include "exchange/qoFatturaXml.h"
#include "masterdata/qoCateg.h"
#include "platform/os/Clock.h"
#include "platform/ui/Layout.h"

namespace qoContabFin {

using F = TFormContab;

constexpr DatiFinestra kFinestra{.Nome = "FormContab", .Caption = "Esporta dati contabili", .Larghezza = 884,
                                 .Altezza = 640, .Posizione = poMainFormCenter};

// Tops are measured inside the group box, with one row every 21 pixels. The fourth VAT row starts
// at 150 + 3 * 21 = 213 and ends at 233, just above the totals at 236; the seventh movement row
// starts at 60 + 6 * 21 = 186 and ends at 206, within the box height of 214. Changing the step or
// the number of rows means checking both sums.
constexpr int kYIva = 150, kYMov = 60, kPasso = 21;

// The row index is a template argument because Elemento names one item of a form array at compile
// time. Leaving a taxable amount or a tax reformats it and recalculates the totals. The rate box
// has no handler: Registrazione() does not read it, so a rate changed by hand does not reach the
// exported record.
template <size_t I>
constexpr std::array<RigaFinestra<F>, 5> RigaIva() {
  constexpr int y = kYIva + static_cast<int>(I) * kPasso;
  return {Ctrl<Elemento<&F::Imponibile, I>{}>(nullptr, 8, y, 116, 20).template Al<&TWinControl::OnExit, &F::ImportoExit>(),
          Ctrl<Elemento<&F::CodiceIva, I>{}>(nullptr, 128, y, 86, 20)
              .template Al<&TControl::OnDblClick, &F::CodiceIvaDblClick>(),
          Ctrl<Elemento<&F::Imposta, I>{}>(nullptr, 218, y, 116, 20).template Al<&TWinControl::OnExit, &F::ImportoExit>(),
          Ctrl<Elemento<&F::Aliquota, I>{}>(nullptr, 338, y, 66, 20),
          Ctrl<Elemento<&F::DescrizioneIva, I>{}>(nullptr, 408, y, 300, 20)
              .template Al<&TControl::OnDblClick, &F::ContoDblClick>()};
}
template <size_t... I>
constexpr auto RigheIva(std::index_sequence<I...>) {
  return UnisciRighe<F>(RigaIva<I>()...);
}
// Row 0 is for the counterpart, row 1 for VAT and rows 2 to 6 for the five category slots, which
// are rows 3 to 7 as the user counts them. Amounts are taken into account when the field is left,
// unlike accounts.
template <size_t I>
constexpr std::array<RigaFinestra<F>, 5> RigaMovimento() {
  constexpr int y = kYMov + static_cast<int>(I) * kPasso;
  // An account given or taken away changes what the entry's sides weigh, as it is typed.
  return {Ctrl<Elemento<&F::ContoDare, I>{}>(nullptr, 8, y, 116, 20)
              .template Al<&TControl::OnDblClick, &F::ContoDblClick>()
              .template Al<&TEdit::OnChange, &F::ContoChange>(),
          Ctrl<Elemento<&F::ContoAvere, I>{}>(nullptr, 128, y, 116, 20)
              .template Al<&TControl::OnDblClick, &F::ContoDblClick>()
              .template Al<&TEdit::OnChange, &F::ContoChange>(),
          Ctrl<Elemento<&F::DescrizioneConto, I>{}>(nullptr, 248, y, 226, 20)
              .template Al<&TControl::OnDblClick, &F::ContoDblClick>(),
          Ctrl<Elemento<&F::Importo, I>{}>(nullptr, 478, y, 116, 20).template Al<&TWinControl::OnExit, &F::ImportoExit>(),
          Ctrl<Elemento<&F::DescrizioneMovimento, I>{}>(nullptr, 598, y, 262, 20)
              .template Al<&TControl::OnDblClick, &F::ContoDblClick>()};
}
template <size_t... I>
constexpr auto RigheMovimento(std::index_sequence<I...>) {
  return UnisciRighe<F>(RigaMovimento<I>()...);
}

// Edit24, Edit25 and Edit63 have no exit handler because RicalcolaTotaliContabili overwrites them;
// Edit8 and Edit26 are typed amounts and go through ImportoExit like those of the rows.
constexpr RigaFinestra<F> kFissi[] = {
    Ctrl<&F::Panel1>().Allinea(alBottom, 41),
    Ctrl<&F::BitBtn_Esporta>("Esporta", 8, 8, 100, 25).Su<&F::Panel1>().Clic<&F::BitBtn_EsportaClick>(),
    Ctrl<&F::BitBtn_Calc>("Calcolatrice", 660, 8, 100, 25).Su<&F::Panel1>().Clic<&F::BitBtn_CalcClick>(),
    Ctrl<&F::BitBtn_Chiudi>("Chiudi", 770, 8, 100, 25).Su<&F::Panel1>().Clic<&F::BitBtn_ChiudiClick>(),
    Ctrl<&F::PageControl1>().Allinea(alClient),
    Ctrl<&F::TabSheet1>("Dati"),
    Ctrl<&F::TabSheet2>("Parametri"),
    // "Estremi registrazione"
    Ctrl<&F::GroupBox1>("Estremi registrazione", 4, 4, 868, 68).Su<&F::TabSheet1>(),
    Ctrl<&F::Label1>("Causale", 8, 18, 60, 16),
    Ctrl<&F::Edit1>(nullptr, 8, 36, 60, 22).Al<&TControl::OnDblClick, &F::Edit1DblClick>(),
    Ctrl<&F::Edit2>(nullptr, 72, 36, 300, 22),
    Ctrl<&F::Label2>("Data registrazione", 380, 18, 120, 16),
    Ctrl<&F::DateTimePicker1>(nullptr, 380, 36, 120, 22),
    Ctrl<&F::Label3>("Data documento", 506, 18, 110, 16),
    Ctrl<&F::DateTimePicker2>(nullptr, 506, 36, 110, 22),
    Ctrl<&F::Label4>("Num. doc. originale", 622, 18, 120, 16),
    Ctrl<&F::Edit3>(nullptr, 622, 36, 120, 22),
    Ctrl<&F::Label5>("N. protocollo", 748, 18, 110, 16),
    Ctrl<&F::Edit4>(nullptr, 748, 36, 110, 22),
    // " Registro Vendite"
    Ctrl<&F::GroupBox2>(" Registro Vendite", 4, 76, 868, 264).Su<&F::TabSheet1>(),
    Ctrl<&F::Label6>("Codice", 8, 18, 80, 16),
    Ctrl<&F::Edit5>(nullptr, 8, 36, 80, 22),
    Ctrl<&F::Label7>("Nome", 92, 18, 250, 16),
    Ctrl<&F::Edit6>(nullptr, 92, 36, 250, 22),
    Ctrl<&F::Label8>("P.IVA", 346, 18, 120, 16),
    Ctrl<&F::Edit7>(nullptr, 346, 36, 120, 22),
    Ctrl<&F::Label9>("C.F.", 470, 18, 150, 16),
    Ctrl<&F::Edit76>(nullptr, 470, 36, 150, 22),
    Ctrl<&F::Label10>("Tipo soggetto", 626, 18, 230, 16),
    Ctrl<&F::ComboBox1>(nullptr, 626, 36, 232, 22).Con([](TComboBox& c) { c.Style = csDropDownList; }),
    Ctrl<&F::Label11>("Indirizzo", 8, 62, 250, 16),
    Ctrl<&F::Edit72>(nullptr, 8, 80, 250, 22),
    Ctrl<&F::Label12>("Città", 262, 62, 180, 16),
    Ctrl<&F::Edit73>(nullptr, 262, 80, 180, 22),
    Ctrl<&F::Label13>("Prov", 446, 62, 40, 16),
    Ctrl<&F::Edit74>(nullptr, 446, 80, 40, 22),
    Ctrl<&F::Label14>("CAP", 490, 62, 60, 16),
    Ctrl<&F::Edit75>(nullptr, 490, 80, 60, 22),
    Ctrl<&F::Label15>("Registrazione IVA del ", 556, 62, 150, 16),
    Ctrl<&F::DateTimePicker3>(nullptr, 556, 80, 150, 22),
    Ctrl<&F::Label16>("Totale documeto", 712, 62, 146, 16),
    Ctrl<&F::Edit8>(nullptr, 712, 80, 146, 22).Al<&TWinControl::OnExit, &F::ImportoExit>(),
    Ctrl<&F::CheckBox1>("soggetto a ritenuta d'acconto", 8, 108, 250, 17),
    Ctrl<&F::CheckBox2>("soggetto D.L. 335", 262, 108, 200, 17),
    Ctrl<&F::CheckBox3>("soggetto altre forme previdenziali", 466, 108, 300, 17),
    Ctrl<&F::Label17>("Imponibile", 8, 132, 116, 16),
    Ctrl<&F::Label18>("Codice IVA", 128, 132, 86, 16),
    Ctrl<&F::Label19>("Imposta", 218, 132, 116, 16),
    Ctrl<&F::Label20>("Aliquota", 338, 132, 66, 16),
    Ctrl<&F::Label21>("Descrizione codice IVA", 408, 132, 300, 16),
    Ctrl<&F::Edit24>(nullptr, 8, 236, 116, 20),
    Ctrl<&F::Label22>("Totali", 128, 238, 86, 16),
    Ctrl<&F::Edit25>(nullptr, 218, 236, 116, 20),
    Ctrl<&F::Label_Sbil>("Sbilancio registrazione", 408, 238, 150, 16).Con([](TLabel& l) { l.Font.Color = clRed; }),
    Ctrl<&F::Edit63>(nullptr, 562, 236, 116, 20),
    // " Reg. contabile"
    Ctrl<&F::GroupBox3>(" Reg. contabile", 4, 344, 868, 214).Su<&F::TabSheet1>(),
    Ctrl<&F::Label23>("Totale", 8, 20, 50, 16),
    Ctrl<&F::Edit26>(nullptr, 62, 18, 116, 20).Al<&TWinControl::OnExit, &F::ImportoExit>(),
    Ctrl<&F::Label24>("Conto dare", 8, 42, 116, 16),
    Ctrl<&F::Label25>("Conto avere", 128, 42, 116, 16),
    Ctrl<&F::Label26>("Descrizione conto", 248, 42, 226, 16),
    Ctrl<&F::Label27>("Importo", 478, 42, 116, 16),
    Ctrl<&F::Label28>("Descrizione movimento", 598, 42, 262, 16),
    // "Parametri"
    Ctrl<&F::Label29>("Codice Ditta", 16, 20, 200, 16),
    Ctrl<&F::Edit64>(nullptr, 220, 16, 120, 22),
    Ctrl<&F::Label30>("Cod. Fisc. Ditta", 16, 50, 200, 16),
    Ctrl<&F::Edit65>(nullptr, 220, 46, 200, 22).Con([](TEdit& e) { e.CharCase = ecUpperCase; }),
    Ctrl<&F::Label31>("P. IVA Ditta", 16, 80, 200, 16),
    Ctrl<&F::Edit66>(nullptr, 220, 76, 200, 22),
    Ctrl<&F::Label32>("Codice attivita' fiscale (obbligatorio per contabilita' separate art. 36)", 16, 110, 460, 16),
    Ctrl<&F::Edit67>(nullptr, 480, 106, 100, 22),
    Ctrl<&F::CheckBox4>("Collegare i conti alla categoria D degli articoli", 16, 140, 400, 17),
    Ctrl<&F::Label33>("Lunghezza parte fissa mastro 1° conto", 16, 170, 260, 16),
    Ctrl<&F::SpinEdit1>(nullptr, 280, 166, 60, 22).Con([](TSpinEdit& s) {
      // The upper limit is the width of an account in the table file, 30 characters, since this
      // length says how much of the counterpart account is kept as its fixed part.
      s.MinValue = 0;
      s.MaxValue = 30;
    }),
    Ctrl<&F::GroupBox4>(" Cartella dove esportare i dati contabili   ", 16, 204, 640, 84).Su<&F::TabSheet2>(),
    Ctrl<&F::Edit_DirExp>(nullptr, 8, 22, 500, 22),
    Ctrl<&F::Button_Sel>("Seleziona", 516, 21, 100, 25).Clic<&F::Button_SelClick>(),
    Ctrl<&F::Label_Cartella>("", 8, 54, 600, 16),
};

// The fixed controls and both sets of rows become one table that the constructor lays out in a
// single call. The row counts come from the form's own constants, so the generated indices follow
// the size of its arrays.
constexpr auto kControlli = UnisciRighe<F>(std::to_array(kFissi),
                                           RigheIva(std::make_index_sequence<TFormContab::kRigheIva>()),
                                           RigheMovimento(std::make_index_sequence<TFormContab::kRigheMovimento>()));

// The position in this list is what gets exported: ComboBox1.ItemIndex goes into TipoSoggetto as
// it is. A new entry put anywhere but at the end would change the meaning of those after it, and
// of the constructor's default, index 1.
const char* const kTipiSoggetto[] = {"persona fisica", "società", "dogana", "soggetto privato", "soggetto u.e.",
                                     "soggetto art. 17 (San Marino)"};

// Writes amounts in the format that Leggi below reads back, so a value can go through a field and
// return for the totals.
std::string Importo(double x) { return FormattaNumero(ParametriSys.FormatoImporti, true, x); }

// A blank or unreadable text counts as 0 and no message is shown here, because the recalculation
// that calls this also runs while the user is still typing an account.
double Leggi(const std::string& testo) {
  if (TestoVuoto(testo)) return 0;
  bool errore = false;
  const double x = LeggiNumero(TogliSpazi(testo), ParametriSys.FormatoImporti, errore);
  return errore ? 0 : x;
}

// DecodeDate gives the year first, while the record wants day, month, year: 5 March 2024 becomes
// {5, 3, 2024}.
void Data(TDateTime d, int (&out)[3]) {
  int a = 0, m = 0, g = 0;
  DecodeDate(d, a, m, g);
  out[0] = g, out[1] = m, out[2] = a;
}

// The direction's words.
struct Verso {
  // Parola goes into the message for a counterpart that is not found, Prefisso opens the movement
  // description and Didascalia completes the window's caption.
  const char* Parola;
  const char* Prefisso;
  const char* Didascalia;
};
Verso DiVerso(bool vendita) {
  return vendita ? Verso{"Cliente", "Fattura di vendita", "di vendita"}
                 : Verso{"Fornitore", "Fattura di acquisto", "d'acquisto"};
}

// The account column of the counterpart, and that of VAT and categories.
TEdit& ContoControparte(TFormContab& f) { return f.Vendita ? f.ContoDare[0] : f.ContoAvere[0]; }
// A sale of 1.000 plus 220 VAT has 1.220 against Conto dare in row 0, with 220 and 1.000 against
// Conto avere below; a purchase swaps the columns. Filling the window and storing the accounts
// both go through this pair of functions, so an account is read back from the column it was
// proposed in.
TEdit& ContoAltri(TFormContab& f, int riga) { return f.Vendita ? f.ContoAvere[riga] : f.ContoDare[riga]; }

// The VAT code as the accounting program reads it: no thousands mark ("1000", not "1.000").
std::string TestoCodiceIva(double codice) {
  // CompilaDatiContabili tests the result for blank to tell an unused VAT row, so the spaces must
  // go as well as the dots.
  std::string s = FormattaNumero(10, true, codice);
  std::erase_if(s, [](char c) { return c == '.' || c == ' '; });
  return s;
}

// Fills the window from the invoice in memory and the counterpart element. A credit note is a
// credit throughout: every amount of its registration is negative (the record format carries the
// sign), the accounts standing in the columns of an invoice, so that each record of the file, the
// T header included, tells it from an invoice and the accounts remembered per column stay right.
void CompilaDatiContabili(TFormContab& f, const RecArchivio* archivio, const ELEM* e) {
  const RecTestataDoc& t = TestataDoc;
  const int fmt = ParametriSys.FormatoImporti;
  const double segno = t.NotaCredito ? -1 : 1;
  // Reads one field of the client's or supplier's element by number, without spaces; a field that
  // gives nothing stays an empty string.
  auto campo = [&](int n) {
    std::string v;
    LeggiCampoDefElemento(archivio, e, n, v);
    return TogliSpazi(v);
  };
  const std::string nome = campo(1), codice = campo(8), piva = campo(9), cf = campo(10);
  // The lines by category.
  const double fattore =
      ParametriSys.SommaScontiTestataOk ? CalcolaFattoreSconto(t.Sconto1, t.Sconto2, t.Sconto3) : 1.0;
  // Each line enters with the document's sign, reduced by the header discounts when
  // SommaScontiTestataOk is on. These amounts serve as weights: they decide how the revenue is
  // split between categories, and PareggiaSlotCategorie then corrects their sum.
  std::vector<RecRigaCategoria> righe;
  for (const RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) {
    double x = CalcolaImportoRiga(r) * fattore;
    if (PrezziConIva(f.Vendita)) x /= 1 + r->Riga.CodiceIva / 100;
    righe.push_back({r->Riga.CategoriaC, segno * x});
  }
  // The slots are kept on the form because SalvaParametriContabili needs them after the window
  // closes, to know which category the account in each row belongs to.
  f.Slot = RipartisciRighePerCategoria(righe, ParametriMulti.ContiCategoriaDOk);
  // The revenue rows carry what the VAT rows and the exempt total carry besides the lines:
  // transport, sundry charges, flat and header discounts. A gift is no revenue: its value is in
  // the VAT slots (or, at code 0, in the exempt total) but not in what the client pays; its VAT,
  // where charged, stays in the VAT row. Stamp duty has no row of its own and stays out.
  const RecOmaggiDoc omaggi = CalcolaOmaggiDocumento();
  // The gift figures and each taxable amount are rounded singly before adding, as the amounts
  // shown are. With an exempt total of 50, exempt gifts of 10, stamp duty of 2, no other gift
  // figure and taxable amounts of 1.000 and 200, the revenue is 50 - 10 - 2 + 1.000 + 200 = 1.238.
  double ricavi = t.TotaleEsente - ArrotondaNumero(fmt, omaggi.Esenti) - t.SpeseBolli - ArrotondaNumero(fmt, omaggi.Iva);
  for (double imponibile : t.ImponibileIva) ricavi += ArrotondaNumero(fmt, imponibile);
  // The sign must be applied here too, since the slots already carry it. Slots of 600 and 300
  // against a revenue of 930 share the missing 30 two to one and become 620 and 310.
  PareggiaSlotCategorie(f.Slot, segno * ricavi);
  // Dates.
  TDateTime d;
  // A date that does not exist falls back to 1 January 2001, the same default the record has, so
  // the pickers get a valid value.
  if (!TryEncodeDate(t.AnnoDoc, t.MeseDoc, t.GiornoDoc, d)) d = CodificaData(1, 1, 2001);
  // All three dates start from the document's; the user moves the registration and VAT dates when
  // they differ.
  f.DateTimePicker1.Date = f.DateTimePicker2.Date = f.DateTimePicker3.Date = d;
  // The causal code is the one stored at the last use in this direction, with "3" proposed until
  // there is one.
  f.Edit1.Text = TestoVuoto(f.Tabella.Causale) ? std::string("3") : f.Tabella.Causale;
  f.Edit2.Text = std::string(DiVerso(f.Vendita).Prefisso) + " " + nome;
  // The number as issued, with another series' letter; the protocol is a number field.
  f.Edit3.Text = LeggiNumeroEmesso();
  f.Edit4.Text = LeggiNumeroDocumento();
  f.Edit5.Text = codice;
  f.Edit6.Text = nome;
  // What the invoice header holds comes before the archive: the counterpart's own VAT number and,
  // on the next line, tax code are used when the header's are blank.
  f.Edit7.Text = TestoNonVuoto(t.PartitaIva) ? TogliSpazi(t.PartitaIva) : piva;
  f.Edit76.Text = TestoNonVuoto(t.CodiceFiscale) ? TogliSpazi(t.CodiceFiscale) : cf;
  f.Edit72.Text = t.Indirizzo.substr(0, 30);
  f.Edit73.Text = t.Citta.substr(0, 25);
  f.Edit74.Text = t.Provincia;
  f.Edit75.Text = t.Cap;
  f.Edit8.Text = Importo(segno * t.TotaleDocumento);
  std::vector<int> libere;
  for (int i = 0; i < TFormContab::kRigheIva; ++i) {
    const double codiceIva = t.CodiceIva[i];
    const std::string testoCodice = TestoCodiceIva(codiceIva);
    const double aliquota = CalcolaAliquotaEffettiva(codiceIva);
    f.Imponibile[i].Text = Importo(segno * t.ImponibileIva[i]);
    f.Imposta[i].Text = Importo(segno * CalcolaIvaAliquota(i + 1));  // slots from 1
    f.CodiceIva[i].Text = testoCodice;
    // A nature code (100 and above) has no rate.
    f.Aliquota[i].Text = aliquota > 0 ? FormattaNumero(10, true, aliquota) : std::string();
    f.DescrizioneIva[i].Text = TestoVuoto(testoCodice) ? std::string() : LeggiDescrizioneAliquota(codiceIva);
    // A row is free when it has neither a code nor a taxable amount. A row with an amount but a
    // blank code is left alone, or the exempt total would overwrite it.
    if (TestoVuoto(testoCodice) && !NumeroNonZero(t.ImponibileIva[i])) libere.push_back(i);
  }
  // Beside the rates, rows of no VAT in the rows the rates leave free, each at its code: the
  // exempt part, code "0", the whole exempt total as the VAT register lists it, a gift at code 0
  // included, as a gift at a rate stands in its rate's row; and the gifts' value the client does
  // not pay taken off, negative, in a row of its own at the VAT table's code excluded by art. 15
  // (as the e-invoice and the register state it), never inside the code-0 row: with no such code
  // in the table, at code "N1", the nature the law gives it. The VAT rows add up to the
  // document's total. The revenue rows above leave the gifts out.
  f.EsenteSenzaRiga = f.OmaggiSenzaRiga = 0;
  struct SenzaIva {
    bool esente;
    double codice, importo;
  };
  std::vector<SenzaIva> senzaIva;
  const double esente = ArrotondaNumero(fmt, t.TotaleEsente);
  // The exempt part is queued before the gifts, so with a single free row it takes that row and
  // the gifts are left over. With 1.000 at 22, an exempt total of 50 and gifts of 30, the rows
  // hold 1.000, 50 and -30: taxable 1.020, tax 220, total 1.240.
  if (NumeroNonZero(esente)) senzaIva.push_back({true, 0, esente});
  const RecNonAddebitato regalati = ValoreNonAddebitatoDocumento();
  const double nonAddebitati = ArrotondaNumero(fmt, regalati.Importo);
  if (NumeroNonZero(nonAddebitati)) senzaIva.push_back({false, regalati.Codice, -nonAddebitati});
  size_t prossima = 0;
  for (const auto& [esenti, codice, importo] : senzaIva) {
    // With no free row the amount is not dropped: it is kept on the form, signed, and
    // EsportaContabilita tells the user about it before the window opens.
    if (prossima >= libere.size()) {
      (esenti ? f.EsenteSenzaRiga : f.OmaggiSenzaRiga) += segno * importo;
      continue;
    }
    const int riga = libere[prossima++];
    const bool proprio = codice == kCodiceEsclusoArt15Proprio;
    f.Imponibile[riga].Text = Importo(segno * importo);
    f.Imposta[riga].Text = "";
    // The exempt code is written out as "0" rather than formatted, so that this row is not left
    // looking like one without a code.
    f.CodiceIva[riga].Text = esenti ? std::string("0") : proprio ? std::string("N1") : TestoCodiceIva(codice);
    f.Aliquota[riga].Text = "";
    f.DescrizioneIva[riga].Text = proprio ? std::string(kDescrizioneEsclusoArt15) : LeggiDescrizioneAliquota(codice);
  }
  // The registration total starts equal to the document total but is a field of its own, exported
  // separately, and can be corrected alone.
  f.Edit26.Text = f.Edit8.Text;
  // Rows are blanked first because the steps below fill just those that have an amount, and a row
  // without an account is not written.
  for (int r = 0; r < TFormContab::kRigheMovimento; ++r)
    for (TEdit* c : {&f.ContoDare[r], &f.ContoAvere[r], &f.DescrizioneConto[r], &f.Importo[r],
                     &f.DescrizioneMovimento[r]})
      c->Text = "";
  // The account is the fixed part followed by the counterpart's code: "03/" and code "125" give
  // "03/125". SalvaParametriContabili later cuts the fixed part back out of this text.
  ContoControparte(f).Text = (TestoVuoto(f.Tabella.ParteFissa) ? std::string("03/") : f.Tabella.ParteFissa) + codice;
  f.DescrizioneConto[0].Text = nome;
  f.Importo[0].Text = f.Edit26.Text;
  ContoAltri(f, 1).Text = TestoVuoto(f.Tabella.ContoIva) ? std::string("02/10/001") : f.Tabella.ContoIva;
  f.DescrizioneConto[1].Text = TestoVuoto(f.Tabella.DescrizioneIva) ? std::string("Iva Vendite") : f.Tabella.DescrizioneIva;
  // Must run before the next line: Edit25, the sum of the taxes, is filled by this call and then
  // becomes the amount of the VAT movement.
  f.RicalcolaTotaliContabili();
  f.Importo[1].Text = f.Edit25.Text;
  for (int r = 0; r < 2; ++r) f.DescrizioneMovimento[r].Text = f.Edit2.Text;
  for (size_t i = 0; i < 5; ++i) {
    // Slot i always goes to row i + 2, even when an earlier slot is empty and leaves a gap,
    // because SalvaParametriContabili pairs slots and rows by the same offset.
    if (!NumeroNonZero(f.Slot.Importo[i])) continue;
    const int riga = static_cast<int>(i) + 2;
    // Entry 0 of the mapping arrays is unused and the last is 250, so the category is held within
    // that range before it serves as an index.
    const size_t cat = static_cast<size_t>(std::clamp(f.Slot.Categoria[i], 1, kCategorieContabili));
    const bool misto = i == 4 && f.Slot.SlotMisto();
    // Row 7 gathering several categories has no one account: the user gives it.
    ContoAltri(f, riga).Text = misto ? std::string() : f.Tabella.Conto[cat];
    // The stored description is preferred; a category without one shows its own name instead.
    f.DescrizioneConto[riga].Text =
        misto ? std::string()
              : TestoNonVuoto(f.Tabella.Descrizione[cat]) ? f.Tabella.Descrizione[cat]
                                                          : LeggiNomeCategoria(5, static_cast<int>(cat), 1);
    // No sign is applied here: the slot amounts already have it from the lines and the revenue,
    // and a second one would turn a credit note positive.
    f.Importo[riga].Text = Importo(f.Slot.Importo[i]);
    f.DescrizioneMovimento[riga].Text = f.Edit2.Text;
  }
  // Run again now that the movement rows are complete, so that the imbalance shown refers to the
  // whole entry.
  f.RicalcolaTotaliContabili();
  f.Edit64.Text = ParametriMulti.CodiceDittaContab;
  f.Edit65.Text = ParametriMulti.CodFiscDittaContab;
  f.Edit66.Text = ParametriMulti.PIvaDittaContab;
  f.Edit67.Text = ParametriMulti.CodAttivitaContab;
  // The slots above were already split with the stored setting, so ticking or clearing this box in
  // the window counts from the next invoice opened.
  f.CheckBox4.Checked = ParametriMulti.ContiCategoriaDOk;
  f.SpinEdit1.Value = ParametriMulti.LungMastroContab;
  f.Edit_DirExp.Text = UltConti.ContabCartella;
}

// Reads the window's fields after it has closed, whatever the user chose, so accounts and
// parameters corrected there are proposed again even when nothing was exported. Company data goes
// to the shared parameters, the accounts to the table of the current direction.
void SalvaParametriContabili(TFormContab& f) {
  // A full copy with the window's values laid over it lets a single comparison tell whether
  // anything changed; with no change the parameters are not written.
  RecParametriMulti p = ParametriMulti;
  p.CodiceDittaContab = f.Edit64.Text;
  p.CodFiscDittaContab = Maiuscolo(f.Edit65.Text);
  p.PIvaDittaContab = f.Edit66.Text;
  p.CodAttivitaContab = f.Edit67.Text;
  p.ContiCategoriaDOk = f.CheckBox4.Checked;
  p.LungMastroContab = f.SpinEdit1.Value;
  if (!(p == ParametriMulti)) {
    // The parameters are loaded again before saving and just the six fields of this window are
    // replaced, so the other fields are saved as loaded and not as they stood when the window
    // opened. The copy p is what carries the user's values across the reload.
    CaricaParametriMulti();
    ParametriMulti.CodiceDittaContab = p.CodiceDittaContab;
    ParametriMulti.CodFiscDittaContab = p.CodFiscDittaContab;
    ParametriMulti.PIvaDittaContab = p.PIvaDittaContab;
    ParametriMulti.CodAttivitaContab = p.CodAttivitaContab;
    ParametriMulti.ContiCategoriaDOk = p.ContiCategoriaDOk;
    ParametriMulti.LungMastroContab = p.LungMastroContab;
    SalvaParametriMulti();
  }
  RecTabellaConti& t = f.Tabella;
  t.Causale = f.Edit1.Text;
  // Negative lengths are raised to 0 because, converted to size_t, they would become huge and keep
  // the whole account. Length 3 on "03/125" stores "03/"; length 0 stores a blank, and the next
  // invoice proposes "03/" again.
  const int n = std::max(0, static_cast<int>(f.SpinEdit1.Value));
  t.ParteFissa = std::string(ContoControparte(f).Text).substr(0, static_cast<size_t>(n));
  t.ContoIva = ContoAltri(f, 1).Text;
  t.DescrizioneIva = f.DescrizioneConto[1].Text;
  UltConti.ContabCartella = f.Edit_DirExp.Text;
  for (size_t i = 0; i < 5; ++i) {
    // An unused slot holds -1. Without this test the clamp below would turn it into 1 and the
    // blank row would replace the account of category 1.
    if (f.Slot.Categoria[i] <= 0) continue;
    // Row 7 gathering several categories would give the last one the others' account.
    if (i == 4 && f.Slot.SlotMisto()) continue;
    const size_t cat = static_cast<size_t>(std::clamp(f.Slot.Categoria[i], 1, kCategorieContabili));
    // Account and description are cut to the widths they have in the table file, 30 and 50
    // characters.
    t.Conto[cat] = std::string(ContoAltri(f, static_cast<int>(i) + 2).Text).substr(0, 30);
    t.Descrizione[cat] = std::string(f.DescrizioneConto[i + 2].Text).substr(0, 50);
  }
  SalvaTabellaConti(f.Vendita, t);
}

}  // namespace qoContabFin

TFormContab::TFormContab() : TForm("TFormContab") {
  Cornice.Collega(*this, Panel1, JvGradient1, {}, PostoCornice::Conservato);
  DisponiFinestra(*this, qoContabFin::kFinestra, qoContabFin::kControlli);
  for (const char* t : qoContabFin::kTipiSoggetto) ComboBox1.Items.Add(t);
  // The subject type starts on "società"; the items must be in the list before one can be
  // selected.
  ComboBox1.ItemIndex = 1;
}

// Sums what the fields show and not the invoice in memory, so the user's corrections count. It
// runs after an amount is left, when an account changes and twice while the window is being
// filled.
void TFormContab::RicalcolaTotaliContabili() {
  double imponibile = 0, iva = 0;
  for (int i = 0; i < kRigheIva; ++i) {
    imponibile += qoContabFin::Leggi(Imponibile[i].Text);
    iva += qoContabFin::Leggi(Imposta[i].Text);
  }
  Edit24.Text = qoContabFin::Importo(imponibile);
  Edit25.Text = qoContabFin::Importo(iva);
  // The entry's debits against its credits, as "Esporta" weighs them: the VAT rows against the
  // total would show a gift's VAT charged to the client, or a code-0 amount, as an imbalance.
  const RecSaldiRegistrazione saldi = SaldiRegistrazione(Registrazione());
  // The difference is rounded because sums of decimal amounts in binary can leave a tiny
  // remainder, which would otherwise show a balanced entry as unbalanced. A positive value means
  // that debits exceed credits.
  const double sbilancio = ArrotondaNumero(ParametriSys.FormatoImporti, saldi.Dare - saldi.Avere);
  Edit63.Text = FormattaNumero(ParametriSys.FormatoImporti, false, sbilancio);
  // The warning label and its amount are visible just while there is an imbalance.
  Label_Sbil.Visible = Edit63.Visible = NumeroNonZero(sbilancio);
}

void TFormContab::ContoChange(TObject*) { RicalcolaTotaliContabili(); }

// Shared by the amount fields, so the one to reformat is found from Sender. The text is rewritten
// in the amount format before the recalculation reads it back.
void TFormContab::ImportoExit(TObject* Sender) {
  if (auto* e = dynamic_cast<TEdit*>(static_cast<TControl*>(Sender)))
    e->Text = RiformattaNumero(e->Text, ParametriSys.FormatoImporti, true);
  RicalcolaTotaliContabili();
}

// Takes a snapshot of the window with amounts left as text. Both the running balance and the
// export start from it, so the figure shown and the entry written come from the same fields.
RecRegistrazioneContabile TFormContab::Registrazione() const {
  RecRegistrazioneContabile r;
  r.Vendita = Vendita;
  r.CodiceDitta = Edit64.Text;
  r.CodiceFiscaleDitta = Edit65.Text;
  r.PartitaIvaDitta = Edit66.Text;
  r.CodiceAttivita = Edit67.Text;
  r.Causale = Edit1.Text;
  r.DescrizioneMovimento = Edit2.Text;
  r.NumeroDocumento = Edit3.Text;
  r.Protocollo = Edit4.Text;
  qoContabFin::Data(DateTimePicker1.Date, r.DataRegistrazione);
  // The pickers do not follow the record's order: the first is the registration date, the third
  // the VAT date and the second the document date.
  qoContabFin::Data(DateTimePicker3.Date, r.DataIva);
  qoContabFin::Data(DateTimePicker2.Date, r.DataDocumento);
  r.Codice = Edit5.Text;
  r.Nome = Edit6.Text;
  r.PartitaIva = Edit7.Text;
  r.CodiceFiscale = Edit76.Text;
  r.Indirizzo = Edit72.Text;
  r.Citta = Edit73.Text;
  r.Provincia = Edit74.Text;
  r.Cap = Edit75.Text;
  r.TipoSoggetto = ComboBox1.ItemIndex;
  r.Ritenuta = CheckBox1.Checked;
  r.DL335 = CheckBox2.Checked;
  r.AltrePrevidenze = CheckBox3.Checked;
  r.TotaleDocumento = Edit8.Text;
  r.TotaleRegistrazione = Edit26.Text;
  for (int i = 0; i < kRigheIva; ++i)
    r.RigheIva[static_cast<size_t>(i)] = {Imponibile[i].Text, CodiceIva[i].Text, Imposta[i].Text, DescrizioneIva[i].Text};
  for (int i = 0; i < kRigheMovimento; ++i)
    r.Movimenti[static_cast<size_t>(i)] = {ContoDare[i].Text, ContoAvere[i].Text, DescrizioneConto[i].Text,
                                           Importo[i].Text, DescrizioneMovimento[i].Text};
  return r;
}

void TFormContab::BitBtn_EsportaClick(TObject*) {
  const std::string cartella = Edit_DirExp.Text;
  // One snapshot serves for the balance test and for writing, so what the user confirms is what
  // goes into the files.
  const RecRegistrazioneContabile r = Registrazione();
  // An accounting program takes an unbalanced entry as it is: written only when the user says so.
  const RecSaldiRegistrazione saldi = SaldiRegistrazione(r);
  // Debits of 1.220 against credits of 1.200 ask for confirmation with a difference of 20.
  // Answering no returns with the window still open and nothing written.
  if (!saldi.Bilanciata()) {
    const int fmt = ParametriSys.FormatoImporti;
    if (!ChiediSiNo("Registrazione non bilanciata: Dare " + FormattaNumero(fmt, false, saldi.Dare) + ", Avere " +
                    FormattaNumero(fmt, false, saldi.Avere) + " (differenza " +
                    FormattaNumero(fmt, false, saldi.Dare - saldi.Avere) +
                    "). Confermi la registrazione sbilanciata?"))
      return;
  }
  // When the files cannot be written the window stays open and the header is not marked, so the
  // user can change the folder and try again.
  if (!ScriviRegistrazioneContabile(cartella, r)) return;
  // Applies the same rule as the writing, where a blank folder means the program folder, so that
  // the message names the paths really used.
  const std::string dir = TestoVuoto(cartella) ? PercorsoProgramma("") : cartella;
  // The header is read again just before it is marked, so the flag is saved on its stored content.
  // The mark comes after the files: set earlier, a failed write would leave an invoice marked but
  // not exported.
  if (LeggiTestataDocumento()) {
    TestataDoc.EsportatoContabilita = 1;
    SalvaTestataDocumento();
  }
  MostraMessaggio("Documento registrato. Aggiornati: " + UnisciPercorso(dir, "IMPCFMGX.txt") + " e " +
                  UnisciPercorso(dir, "IMPMGX.txt"));
  // EsportaContabilita returns this flag, which is set only past a successful write; ModalResult
  // then closes the window.
  Esportato = true;
  ModalResult = mrOk;
}

namespace qoContabFin {

// "Cnt_" and the table's number in two digits.
std::string NomeTabellaConti(int n) {
  // Sixteen characters hold "Cnt_", the longest int with its sign and the terminator. Number 3
  // gives "Cnt_03".
  char b[16];
  std::snprintf(b, sizeof b, "Cnt_%02d", n);
  return b;
}

// The table's code chosen for the field, written back.
std::string Scegli(TEdit& e, const std::string& titolo, const std::string& tabella) {
  // Starts from the present text, so if the table leaves the value untouched the field keeps what
  // it had.
  std::string valore = e.Text;
  ApriTabella(titolo, tabella, e.Text, false, true, true, -1, valore);
  e.Text = valore;
  return valore;
}

// Finds which row an event came from by comparing addresses, as the edits of a column share one
// handler; -1 when the sender is not in that array.
template <size_t N>
int Indice(const TEdit (&righe)[N], const TObject* s) {
  for (size_t i = 0; i < N; ++i)
    if (&righe[i] == s) return static_cast<int>(i);
  return -1;
}

}  // namespace qoContabFin

void TFormContab::Edit1DblClick(TObject*) { qoContabFin::Scegli(Edit1, "Causali", "CntCausali"); }

void TFormContab::CodiceIvaDblClick(TObject* Sender) {
  const int i = qoContabFin::Indice(CodiceIva, Sender);
  if (i < 0) return;
  const std::string prima = CodiceIva[i].Text;
  const std::string scelto = qoContabFin::Scegli(CodiceIva[i], "Codici IVA", "CntCodIVA");
  // The description is replaced only when the code really changed, so one corrected by hand
  // survives opening the table and choosing the same code.
  if (scelto != prima) {
    std::string descrizione;
    TrovaDescrizioneTabella("", scelto, "", descrizione);
    DescrizioneIva[i].Text = descrizione;
  }
}

// One handler serves five columns. Each entry gives a column's first edit, its number of rows, the
// number of its lookup table ("Cnt_01" to "Cnt_05") and the title; the sender's address picks both
// column and row.
void TFormContab::ContoDblClick(TObject* Sender) {
  struct Gruppo {
    TEdit* Righe;
    int N, Tabella;
    const char* Titolo;
  } gruppi[] = {{ContoDare, kRigheMovimento, 1, "Conto Dare"},
                {ContoAvere, kRigheMovimento, 2, "Conto Avere"},
                {DescrizioneConto, kRigheMovimento, 3, "Descrizione Conto"},
                {DescrizioneMovimento, kRigheMovimento, 4, "Descrizione Movimento"},
                {DescrizioneIva, kRigheIva, 5, "Descrizione Codice IVA"}};
  for (const Gruppo& g : gruppi)
    for (int i = 0; i < g.N; ++i)
      if (&g.Righe[i] == Sender) {
        qoContabFin::Scegli(g.Righe[i], g.Titolo, qoContabFin::NomeTabellaConti(g.Tabella));
        return;
      }
}

void TFormContab::BitBtn_CalcClick(TObject*) { MostraCalcolatrice("", false); }
void TFormContab::BitBtn_ChiudiClick(TObject*) { ModalResult = mrCancel; }

void TFormContab::Button_SelClick(TObject*) {
  std::string cartella;
  ScegliCartella(Edit_DirExp.Text, "Selezionare la cartella da dove esportare i dati", cartella);
  Edit_DirExp.Text = cartella;
}

// Loads the invoice into the shared document state, finds the counterpart, fills the window, shows
// it and then stores its settings. A document that cannot be read or a counterpart not found ends
// it before the window is created, so nothing is stored either.
bool EsportaContabilita(const std::string& progressivo) {
  const bool vendita = DocumentoVendita();
  const qoContabFin::Verso v = qoContabFin::DiVerso(vendita);
  DocAttivo.NumDocAttivo = LeggiInteroAvvisa(progressivo);
  // Fills the header and the list of lines that CompilaDatiContabili reads; the active number must
  // be set first because it says which document to load.
  if (!LeggiDocumento()) return false;
  RecArchivio* archivio = vendita ? ArchClienti : ArchFornitori;
  ELEM* e = archivio ? TrovaElementoCodice(archivio->PE, TestataDoc.CodiceDestinatario) : nullptr;
  if (!e) {
    MostraErrore(std::string(v.Parola) + " non trovato");
    return false;
  }
  archivio->PElemtr = e;
  TFormContab f;
  // Direction and account table must be set before the window is filled: the first chooses the
  // debit and credit columns, the second gives the accounts proposed.
  f.Vendita = vendita;
  f.Tabella = CaricaTabellaConti(vendita);
  f.Label_Cartella.Caption = TestoVuoto(Cartelle.CartellaServer) ? PercorsoProgramma("") : Cartelle.CartellaServer;
  f.Caption = std::string("Esporta i dati contabili della fattura ") + v.Didascalia + " n." + progressivo + "/" +
              std::to_string(DocAttivo.AnnoLavoro);
  qoContabFin::CompilaDatiContabili(f, archivio, e);
  // The leftovers are reported before the window opens, while the user can still enter them; they
  // do not stop the export.
  if (NumeroNonZero(f.EsenteSenzaRiga))
    MostraErrore("Le quattro righe IVA sono occupate dalle aliquote: l'importo esente (codice 0) di " +
                 FormattaNumero(ParametriSys.FormatoImporti, false, f.EsenteSenzaRiga) +
                 " non ha una riga IVA, indicarlo a parte");
  if (NumeroNonZero(f.OmaggiSenzaRiga))
    MostraErrore("Le quattro righe IVA sono occupate dalle aliquote: il valore degli omaggi non addebitato (" +
                 FormattaNumero(ParametriSys.FormatoImporti, false, f.OmaggiSenzaRiga) +
                 ", escluso art. 15) non ha una riga IVA, indicarlo a parte");
  // Categories 5, 8 and 12 gathered in the last slot are listed as "5, 8, 12". Row 7 has an amount
  // but no account, and rows without an account are not written, so the entry stays unbalanced
  // until the user gives one.
  if (f.Slot.SlotMisto()) {
    std::string elenco;
    for (int c : f.Slot.Raccolte) elenco += (elenco.empty() ? "" : ", ") + std::to_string(c);
    MostraErrore("Le categorie " + elenco + " sono raccolte nella riga 7: indicarne il conto");
  }
  // One blank company field out of the four is enough to open the window on the "Parametri" page.
  // It is a reminder and does not prevent exporting.
  const bool mancano = TestoVuoto(f.Edit64.Text) || TestoVuoto(f.Edit65.Text) || TestoVuoto(f.Edit66.Text) ||
                       TestoVuoto(f.Edit67.Text);
  if (mancano) MostraErrore("Inserire i parametri Ditta");
  f.PageControl1.ActivePageIndex = mancano ? 1 : 0;
  f.ShowModal();
  qoContabFin::SalvaParametriContabili(f);
  return f.Esportato;
}
