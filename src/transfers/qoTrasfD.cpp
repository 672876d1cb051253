/*
 * Gathers the settings for transferring, copying or duplicating documents in a modal window and
 * starts the run. ApriTrasferimento checks access, loads the archives, fills the form through
 * Inizializza and shows it; the two run buttons snapshot the controls into ImpostazioniTrasf with
 * LeggiImpostazioni and then call EseguiTrasferimento. Changes to the controls mostly end in
 * Aggiorna, which derives captions, visibility and enabling from the current state. The global
 * DocAttivo is the context for archive lookups, so the methods that propose or look up numbers
 * save it, point it at another kind, series and year, and restore it before they write to
 * controls. ImpostazioniTrasf.Tipo holds the kind that the handlers use as an index into the
 * tables.
 */
#include "transfers/qoTrasfD.h"

#include <algorithm>
#include <cmath>

#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoServAnag.h"
#include "archive/qoglArch.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoTestDoc.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "documents/qoSysFat.h"
#include "platform/os/Clock.h"
#include "platform/ui/Layout.h"
#include "transfers/qoTrasf.h"
#include "transfers/qoTrasfDForm.h"

namespace qoTrasfD {

using F = TFormTrasfD;
// The caption is just a starting text: Aggiorna replaces it with the word for transfer, copy or
// duplication.
constexpr DatiFinestra kFinestra{.Caption = "Tasferimento", .Larghezza = 566, .Altezza = 472, .Bordo = bsDialog,
                                 .Icone = biSystemMenu, .Posizione = poMainFormCenter};
// The handler bound to a control follows what it influences. The source year, the source series
// and the date switch go to ProponiNumeri; the target series and Label8 go to
// ProponiNumeroDestinazione; switches that affect the look alone go to Aggiorna. RadioGroup1,
// CheckBox3 and CheckBox6_StCodScad have no handler, because nothing on the window depends on them
// and LeggiImpostazioni reads them when a run starts.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Panel1>().Allinea(alBottom, 44),
    Ctrl<&F::Label5>("", 12, 8, 540, 18),
    Ctrl<&F::CheckBox1>("dal numero", 12, 34, 90, 17).Con([](TCheckBox& c) { c.Checked = true; }).Clic<&F::Aggiorna>(),
    Ctrl<&F::SpinEdit1>(nullptr, 106, 32, 90, 22).Con([](TSpinEdit& s) { s.MaxValue = 99999999; s.Value = 1; })
        .Al<&TSpinEdit::OnChange, &F::Aggiorna>(),
    Ctrl<&F::Label2>("al   numero", 204, 36, 70, 16),
    Ctrl<&F::SpinEdit2>(nullptr, 280, 32, 90, 22).Con([](TSpinEdit& s) { s.MaxValue = 99999999; s.Value = 1; })
        .Al<&TSpinEdit::OnChange, &F::Aggiorna>(),
    Ctrl<&F::Label4>("relativi all'anno ", 402, 36, 80, 16),
    Ctrl<&F::SpinEdit4>(nullptr, 484, 32, 70, 22).Con([](TSpinEdit& s) { s.MinValue = 1; s.MaxValue = 99999999; })
        .Al<&TSpinEdit::OnChange, &F::ProponiNumeri>(),
    Ctrl<&F::CheckBox2>("da data", 12, 64, 90, 17).Clic<&F::ProponiNumeri>(),
    Ctrl<&F::DateTimePicker1>(nullptr, 106, 62, 100, 22),
    Ctrl<&F::Label6>("a data", 214, 66, 60, 16),
    Ctrl<&F::DateTimePicker2>(nullptr, 280, 62, 100, 22),
    Ctrl<&F::Button_sel1>("=", 374, 32, 24, 22).Suggerisce("Seleziona un solo documento").Clic<&F::Button_sel1Click>(),
    Ctrl<&F::Label7_gg>("", 412, 66, 30, 16).Suggerisce("Imposta la data odierna").Clic<&F::DataOggi>(),
    Ctrl<&F::Label7_mm>("", 446, 66, 70, 16).Suggerisce("Imposta come intervallo il mese attuale").Clic<&F::DataMese>(),
    Ctrl<&F::Label7_aa>("", 518, 66, 36, 16).Suggerisce("Imposta come intervallo l’anno attuale").Clic<&F::DataAnno>(),
    Ctrl<&F::RadioGroup1>(" Trasferire: ", 12, 94, 130, 84),
    Ctrl<&F::GroupBox1>(" Per ..", 148, 94, 220, 84),
    Ctrl<&F::RadioButton1>("tutti", 8, 18, 130, 17).Con([](TRadioButton& r) { r.Checked = true; }).Clic<&F::Aggiorna>(),
    Ctrl<&F::RadioButton2>("selezionati", 8, 38, 200, 17).Clic<&F::Aggiorna>(),
    Ctrl<&F::Button1>("Seleziona", 142, 16, 70, 22).Clic<&F::Button1Click>(),
    Ctrl<&F::Memo1>(nullptr, 8, 58, 204, 20),
    Ctrl<&F::GroupBox_Da>(" dai Bollettari ", 374, 94, 180, 84),
    Ctrl<&F::CheckBox_b0>("A", 8, 18, 80, 17).Clic<&F::ProponiNumeri>(),
    Ctrl<&F::CheckBox_b1>("B", 92, 18, 80, 17).Clic<&F::ProponiNumeri>(),
    Ctrl<&F::CheckBox_b2>("C", 8, 38, 80, 17).Clic<&F::ProponiNumeri>(),
    Ctrl<&F::CheckBox_b3>("D", 92, 38, 80, 17).Clic<&F::ProponiNumeri>(),
    Ctrl<&F::CheckBox_b4>("E", 8, 58, 80, 17).Clic<&F::ProponiNumeri>(),
    Ctrl<&F::CheckBox_b5>("F", 92, 58, 80, 17).Clic<&F::ProponiNumeri>(),
    Ctrl<&F::RadioGroupA>(" al Bollettario ", 12, 184, 542, 62).Con([](TRadioGroup& r) { r.Columns = 3; })
        .Clic<&F::ProponiNumeroDestinazione>(),
    Ctrl<&F::CheckBox3>("Trasferimento parziale degli Ordini", 12, 252, 270, 17)
        .Suggerisce("Consente di trasferire più volte lo stesso documento"),
    Ctrl<&F::CheckBox4_Raggr>("Raggruppa i documenti per lo stesso ...", 290, 252, 264, 17)
        .Suggerisce("Mette insieme i documenti per ogni singolo Cliente / Fornitore").Clic<&F::Aggiorna>(),
    Ctrl<&F::CheckBox_cp>("Copia integrale del documento", 12, 274, 270, 17)
        .Suggerisce("Effettua una copia integrale di ogni documento selezionato").Clic<&F::Aggiorna>(),
    Ctrl<&F::CheckBox6_StCodScad>("... e con lo stesso Codice Scadenze", 290, 274, 264, 17)
        .Suggerisce("Mette insieme solo i documenti che hanno lo stesso Codice Scadenze"),
    Ctrl<&F::CheckBox5>("Usare solo il tasto Seleziona ...", 12, 296, 270, 17)
        .Suggerisce("Spuntare se, per maggiore sicurezza, si vogliono visualizzare e selezionare i documenti da trasferire")
        .Clic<&F::Aggiorna>(),
    Ctrl<&F::GroupBox2>(" Generare ", 12, 318, 542, 104),
    Ctrl<&F::Label1>("con data", 10, 22, 60, 16),
    Ctrl<&F::DateTimePicker3>(nullptr, 74, 18, 100, 22).Al<&TDateTimePicker::OnChange, &F::DateTimePicker3Change>(),
    Ctrl<&F::Label3>("a partire dal Numero", 186, 22, 130, 16),
    Ctrl<&F::SpinEdit3>(nullptr, 320, 18, 90, 22).Con([](TSpinEdit& s) { s.MaxValue = 99999999; })
        .Al<&TSpinEdit::OnChange, &F::SpinEdit3Change>(),
    Ctrl<&F::CheckBox_Agg>("Aggiungi al doc.", 420, 20, 115, 17)
        .Suggerisce("Aggiunge i documenti da trasferire su un solo documento esistente").Clic<&F::Aggiorna>(),
    Ctrl<&F::Label7>("", 186, 50, 224, 16),
    Ctrl<&F::CheckBox_ModDt>("Consenti modifica", 10, 50, 150, 17)
        .Suggerisce("Se spuntato consente la modifica della data del documento da creare").Clic<&F::Aggiorna>(),
    Ctrl<&F::Label8>("Aggiorna Numero", 420, 50, 110, 16).Clic<&F::ProponiNumeroDestinazione>(),
    Ctrl<&F::Label9>("<<< Attenzione si sta lavorando su anni diversi >>>", 10, 76, 300, 16).Nascosta(),
    Ctrl<&F::CheckBox4>("Controlla se vi sono Prezzi = 0", 320, 76, 215, 17)
        .Suggerisce("Controlla se nel documento generato vi sono righe dettaglio con Prezzo uguale a zero e Quantità diversa da zero"),
    Ctrl<&F::BitBtn4>("Seleziona i documenti da trasferire", 8, 10, 240, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::BitBtn4Click>(),
    Ctrl<&F::BitBtn1>("Trasferisci", 256, 10, 110, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::BitBtn1Click>(),
    Ctrl<&F::BitBtn3>("Help", 384, 10, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1>(),
    Ctrl<&F::BitBtn2>("Annulla", 474, 10, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1>(),
};

// Indexed by the kind of transfer, so the order must match TipiTrasferimento: entries 0 to 5 are
// sales transfers, 6 to 9 sales duplications, 10 to 12 purchase transfers and 13 to 15 purchase
// duplications.
const char* const kGuide[NUM_TIPI_TRASFERIMENTO] = {
    "vendite\\trasferisci_ord.html",       "vendite\\trasferisci_ddt.html",         "vendite\\trasferisci_fatture.html",
    "vendite\\trasferisci_ord_ddt.html",   "vendite\\trasferisci_ord_fat.html",     "vendite\\trasferisci_ddt_fatture.html",
    "vendite\\duplica_preventivi.html",    "vendite\\duplica_ordini.html",          "vendite\\duplica_ddt.html",
    "vendite\\duplica_fatture.html",       "acquisti\\trasferisci_ordforn_ddt.html", "acquisti\\trasferisci_ordforn_fat.html",
    "acquisti\\trasferisci_ddt_ac.html",   "acquisti\\duplica_ord_fornitori.html",  "acquisti\\duplica_ddt_ac.html",
    "acquisti\\duplica_fat_ac.html"};

// A label takes a single '&' as the mark of a shortcut key and does not show it. Doubling it keeps
// the text intact: "A & B" becomes "A && B" and is displayed as "A & B".
std::string Doppia(const std::string& s) {
  std::string r;
  for (char c : s) r += c == '&' ? std::string("&&") : std::string(1, c);
  return r;
}

// Kinds from 10 upwards are purchases and use the suppliers. Button1Click tests the result for
// null before it opens the search.
RecArchivio* Controparte(int tipo) { return tipo >= 10 ? ArchFornitori : ArchClienti; }

// Duplication wins over copy, and copy over transfer. For a kind that ModoDuplicazioneTipo reports
// as a duplication, d is returned whatever copia says.
const char* Parola(int tipo, bool copia, const char* t, const char* c, const char* d) {
  return ModoDuplicazioneTipo(tipo) ? d : copia ? c : t;
}

// Takes day, month, year, while EncodeDate wants year, month, day; LeggiData below does the same
// swap in reverse. Going through this pair keeps a day from landing in a year's place.
void ImpostaData(TDateTimePicker& p, int g, int m, int a) { p.Date = EncodeDate(a, m, g); }
void LeggiData(const TDateTimePicker& p, int& g, int& m, int& a) { DecodeDate(p.Date, a, m, g); }

}  // namespace qoTrasfD

// Sets what is the same for every kind. What depends on the kind comes from Inizializza, which has
// to run before the window is shown.
TFormTrasfD::TFormTrasfD() : TForm("TFormTrasfD") {
  Cornice.Collega(*this, Panel1, JvGradient1, {.Annulla = &BitBtn2, .Aiuto = &BitBtn3, .Simboli = false});
  DisponiFinestra(*this, qoTrasfD::kFinestra, qoTrasfD::kControlli);
  // The order of the items is the code stored in ImpostazioniTrasf.Trasferire: 0 for all, 1 for
  // the transferred, 2 for those not yet transferred. The window starts on 2.
  for (const char* s : {"tutti", "i trasferiti", "i non trasferiti"}) RadioGroup1.Items.Add(s);
  RadioGroup1.ItemIndex = 2;
  // Colours are stored as blue, green, red from the high byte down, so this value is red.
  Label9.Font.Color = 0x0000FF;
}

// The index is clamped, so the result points to a member of the form even for a bad series: -1
// gives CheckBox_b0 and 9 gives CheckBox_b5. The form keeps ownership.
TCheckBox* TFormTrasfD::Bollettario(int i) {
  TCheckBox* b[] = {&CheckBox_b0, &CheckBox_b1, &CheckBox_b2, &CheckBox_b3, &CheckBox_b4, &CheckBox_b5};
  return b[std::clamp(i, 0, 5)];
}

// The kind indexes TipiTrasferimento and kGuide without a check here, so the caller must pass 0 to
// NUM_TIPI_TRASFERIMENTO - 1; ApriTrasferimento clamps it.
void TFormTrasfD::Inizializza(int tipo) {
  using namespace qoTrasfD;
  const int32_t anno = DocAttivo.AnnoLavoro;
  // Stored before any control is changed, because the handlers bound to those controls look the
  // kind up here.
  ImpostazioniTrasf.Tipo = tipo;
  const RecTipoTrasferimento& t = TipiTrasferimento[tipo];
  const bool dup = t.Duplicazione;
  // Series names and the default series are read for the active document kind. That is why the
  // kind is switched to the source for the check boxes, to the destination for RadioGroupA, and
  // back to the source afterwards.
  DocAttivo.TipoDocAttivo = t.Origine;
  for (int i = 0; i < 6; ++i) Bollettario(i)->Caption = LeggiNomeBollettario(i);
  // Must be read while the source kind is active; it is applied further down, when the kind has
  // been to the destination and back.
  const int predOrigine = LeggiBollettarioPredefinito();
  GroupBox_Da.Visible = !BollettarioUnico();
  DocAttivo.TipoDocAttivo = t.Destinazione;
  RadioGroupA.Items.Clear();
  for (int i = 0; i < 6; ++i) RadioGroupA.Items.Add(LeggiNomeBollettario(i));
  RadioGroupA.ItemIndex = LeggiBollettarioPredefinito();
  RadioGroupA.Visible = !BollettarioUnico();
  DocAttivo.TipoDocAttivo = t.Origine;
  // The limits are those of the spin edit itself, so a working year of 0 shows as 1.
  SpinEdit4.Value = std::clamp<int>(anno, 1, 99999999);
  Bollettario(predOrigine)->Checked = true;
  // Source dates: the current month after the 14th (or in January), else the previous month.
  int a, m, g;
  DecodeDate(Now(), a, m, g);
  int ma = m, aa = a;
  // On 10 March the range is the whole of February, on 20 March the whole of March. January is
  // left out of the step back, so the month cannot become 0 and the year needs no change.
  if (!(g > 14 || m == 1)) {
    ma = m - 1;
  }
  ImpostaData(DateTimePicker1, 1, ma, aa);
  // The year is passed along because the length of February depends on it.
  ImpostaData(DateTimePicker2, GiorniMese(ma, aa), ma, aa);
  // New documents: today in the current accounting year, else its 31 December.
  if (DocAttivo.AnnoContabile == a || DocAttivo.AnnoContabile == 0)
    ImpostaData(DateTimePicker3, g, m, a);
  else
    ImpostaData(DateTimePicker3, 31, 12, DocAttivo.AnnoContabile);
  // Partial transfer is offered for kinds 0 to 4, 10 and 11, whose sources are quotes or orders;
  // the next line words the caption to match, quotes up to kind 2 and orders above.
  CheckBox3.Visible = !dup && (tipo <= 4 || tipo == 10 || tipo == 11);
  CheckBox3.Caption = tipo > 2 ? "Trasferimento parziale degli Ordini" : "Trasferimento parziale dei Preventivi";
  RadioGroup1.Visible = !dup;
  CheckBox2.Visible = !dup;
  // Grouping starts on for transfers and off for duplications. Aggiorna shows the whole-copy box
  // just when grouping is off, so this also decides whether that box is there at the start.
  CheckBox4_Raggr.Checked = !dup;
  const std::string singolare = tipo >= 10 ? "Fornitore" : "Cliente", plurale = tipo >= 10 ? "Fornitori" : "Clienti";
  CheckBox4_Raggr.Caption = "Raggruppa i documenti per lo stesso " + singolare;
  // With the group hidden, LeggiImpostazioni treats the run as meant for all recipients, whatever
  // the radio buttons say.
  GroupBox1.Visible = !dup;
  RadioButton1.Caption = "tutti i " + plurale;
  RadioButton2.Caption = "i " + plurale + " selezionati ...";
  Cornice.PaginaGuida = qoTrasfD::kGuide[tipo];
  const auto scegli = [tipo](std::initializer_list<int> tipi) { return std::find(tipi.begin(), tipi.end(), tipo) != tipi.end(); };
  // The last branch takes the kinds not listed, 3, 4, 7, 10, 11 and 13, which start from orders.
  // In the caption below, the remaining kinds 2, 4, 5, 9, 11, 12 and 15 end in invoices.
  GroupBox_Da.Caption = scegli({0, 1, 2, 6})           ? " dal bollett. dei Preventivi "
                        : scegli({5, 8, 12, 14})       ? " dal bollettario dei DdT  "
                        : scegli({9, 15})              ? " dal bollettario delle Fatture"
                                                       : " dal bollettario degli Ordini ";
  RadioGroupA.Caption = scegli({0, 7, 13})             ? " nel bollettario degli Ordini "
                        : scegli({1, 3, 8, 10, 14})    ? " nel bollettario dei DdT "
                        : scegli({6})                  ? " nel bollett. dei Preventivi "
                                                       : " nel bollettario delle Fatture ";
  // The day is padded to two digits: 7 is shown as " 07 ".
  Label7_gg.Caption = " " + std::string(g < 10 ? "0" : "") + std::to_string(g) + " ";
  Label7_mm.Caption = NomeMese(m);
  Label7_aa.Caption = std::to_string(a);
  // The proposals come last because they read the series, dates and year set above. Aperta is
  // still false here, so SpinEdit3Change returns at once and no recipient is looked up yet.
  ProponiNumeri();
  ProponiNumeroDestinazione();
  Aggiorna();
}

// Proposes the source range. With one series and one year it runs from 1 to the number derived
// from the next free one; otherwise it is left wide open.
void TFormTrasfD::ProponiNumeri(TObject*) {
  // The proposals look at other kinds, series and years; the window's context stays as it was.
  RecContestoDoc contesto;
  SalvaContestoDoc(contesto);
  int n = 0;
  for (int i = 0; i < 6; ++i) n += Bollettario(i)->Checked;
  const RecTipoTrasferimento& t = TipiTrasferimento[ImpostazioniTrasf.Tipo];
  int32_t da = 0, a = 0;
  // Each series numbers on its own, so with two or more ticked no single last number exists and
  // the range becomes 1 to 99999999.
  if (n > 1) {
    da = 1, a = 99999999;
  } else {
    int g1, m1, a1, g2, m2, a2;
    qoTrasfD::LeggiData(DateTimePicker1, g1, m1, a1);
    qoTrasfD::LeggiData(DateTimePicker2, g2, m2, a2);
    // The same holds for a date range across two years, such as 1 December to 31 January: the
    // numbers of one year say nothing about those of the other.
    if (CheckBox2.Checked && CheckBox2.Visible && a1 != a2) {
      da = 1, a = 99999999;
    } else {
      // The search starts at 1 because 0 is already the answer both when the first series is
      // ticked and when none is.
      int b = 0;
      for (int i = 1; i < 6; ++i)
        if (Bollettario(i)->Checked) { b = i; break; }
      DocAttivo.TipoDocAttivo = t.Origine;
      ImpostaBollettario(b);
      // With the date filter on, both dates lie in the same year at this point, so the first one
      // gives the year; otherwise the year field does.
      DocAttivo.AnnoLavoro = CheckBox2.Checked && CheckBox2.Visible ? a1 : SpinEdit4.Value;
      // If no next number can be read and the active number is not above 1, both ends stay 0.
      // Aggiorna then disables the run buttons, because it asks for an upper number above 0.
      if (LeggiProssimoNumero() || DocAttivo.NumDocAttivo > 1) {
        da = 1;
        a = std::max(1, CalcolaNumeroProposto(DocAttivo.NumDocAttivo, true));
      }
    }
  }
  // Restored before the spin edits are written, so that handlers they trigger find the window's
  // own context.
  RipristinaContestoDoc(contesto);
  SpinEdit1.Value = da;
  SpinEdit2.Value = a;
  // A whole copy takes its target year from SpinEdit4, and a change of that field arrives here, so
  // the target number has to be proposed again too.
  if (CheckBox_cp.Checked) ProponiNumeroDestinazione();
  Aggiorna();
}

// Finds the next number of the destination series and year, and remembers number and year so that
// DateTimePicker3Change can tell a proposal from a number typed by the user.
void TFormTrasfD::ProponiNumeroDestinazione(TObject*) {
  RecContestoDoc contesto;
  SalvaContestoDoc(contesto);
  int g, m, a;
  qoTrasfD::LeggiData(DateTimePicker3, g, m, a);
  DocAttivo.TipoDocAttivo = TipiTrasferimento[ImpostazioniTrasf.Tipo].Destinazione;
  ImpostaBollettario(std::max(0, static_cast<int>(RadioGroupA.ItemIndex)));
  // A whole copy numbers in the source year; any other run numbers in the year of the new date.
  DocAttivo.AnnoLavoro = CheckBox_cp.Checked ? SpinEdit4.Value : a;
  LeggiProssimoNumero();
  const int32_t numero = DocAttivo.NumDocAttivo;
  // Number and year are taken out of DocAttivo before the restore below overwrites them.
  AnnoProposta = DocAttivo.AnnoLavoro;
  RipristinaContestoDoc(contesto);
  SpinEdit3.Value = numero;
  NumeroProposto = numero;
  // The recipient label depends on series and year as well as on the number, so it is read again
  // even when the proposal comes out equal to the old number.
  SpinEdit3Change(nullptr);
}

void TFormTrasfD::DateTimePicker3Change(TObject*) {
  int g, m, a;
  qoTrasfD::LeggiData(DateTimePicker3, g, m, a);
  // Another year numbers on its own: the proposal of the old one would leave a gap or take a
  // number already used there. A number the user typed stays; its label is read in the new year.
  if (!CheckBox_cp.Checked && a != AnnoProposta && SpinEdit3.Value == NumeroProposto)
    ProponiNumeroDestinazione();
  else
    SpinEdit3Change(nullptr);
  // The new year may switch the warning about differing years on or off.
  Aggiorna();
}

// Derives the look of the whole window from its switches. Where a dependent box is hidden it is
// also unchecked, so that a choice the user can no longer see does not steer the run.
void TFormTrasfD::Aggiorna(TObject*) {
  const int tipo = ImpostazioniTrasf.Tipo;
  const bool dup = ModoDuplicazioneTipo(tipo);
  const bool copia = CheckBox_cp.Checked;
  const char* azione = qoTrasfD::Parola(tipo, copia, "Trasferisci", "Copia", "Duplica");
  Caption = qoTrasfD::Parola(tipo, copia, "Trasferimento", "Copia", "Duplica");
  BitBtn1.Caption = azione;
  BitBtn4.Caption = std::string("Seleziona documenti da ") + qoTrasfD::Parola(tipo, copia, "Trasferire", "Copiare", "Duplicare");
  static const char* titoli[] = {"  -->  Ordini", "  -->  DdT", "  -->  Fatture", "Ordini  -->  Ddt", "Ordini  -->  Fatture",
                                 "DdT  -->  Fatture", "", "Ordini dei Clienti", "Documenti di Trasporto", "Fatture di Vendita",
                                 "Ordini  -->  Ddt", "Ordini  -->  Fatture", "DdT  -->  Fatture", "Ordini a Fornitori",
                                 "Documenti di Trasporto", "Fatture di Acquisto"};
  std::string titolo = titoli[tipo];
  // Kinds 0, 1, 2 and 6 start from quotes, whose name is read at run time, so it is put in front
  // of the fixed text. For kind 6 the fixed text is empty and the name stands alone.
  if (tipo <= 2 || tipo == 6) titolo = LeggiNomePreventivi() + " " + titolo;
  Label5.Caption = std::string(azione) + ":   " + titolo;
  CheckBox_Agg.Visible = !dup && !copia;
  if (!CheckBox_Agg.Visible) CheckBox_Agg.Checked = false;
  Label3.Caption = CheckBox_Agg.Checked ? "aggiungi al Numero" : "a partire dal Numero";
  // Whole copy and grouping exclude each other: merging several documents into one cannot leave
  // each of them as it was.
  CheckBox_cp.Visible = !CheckBox4_Raggr.Checked;
  if (!CheckBox_cp.Visible) CheckBox_cp.Checked = false;
  // The same payment-terms condition refines the grouping, so it needs grouping on, and it is
  // limited to the sales kinds below 10.
  CheckBox6_StCodScad.Visible = CheckBox4_Raggr.Checked && tipo < 10;
  if (!CheckBox6_StCodScad.Visible) CheckBox6_StCodScad.Checked = false;
  // True when the run creates documents with a date of their own, that is, neither a whole copy
  // nor an addition to an existing document.
  const bool data = !CheckBox_cp.Checked && !CheckBox_Agg.Checked;
  Label1.Visible = DateTimePicker3.Visible = CheckBox_ModDt.Visible = data;
  // Date, start number and the add switch stay locked until the user ticks CheckBox_ModDt.
  DateTimePicker3.Enabled = SpinEdit3.Enabled = CheckBox_Agg.Enabled = CheckBox_ModDt.Checked;
  Label8.Visible = CheckBox_ModDt.Checked && data;
  {
    const auto scegli = [tipo](std::initializer_list<int> tipi) { return std::find(tipi.begin(), tipi.end(), tipo) != tipi.end(); };
    const char* cosa = scegli({0, 7})          ? "gli Ordini Clienti "
                       : scegli({1, 3, 8})     ? "i D.d.T. di Vendita"
                       : scegli({6})           ? "i Preventivi "
                       : scegli({10, 14})      ? "i D.d.T. di Acquisto"
                       : scegli({11, 12, 15})  ? "le Fatture di Acquisto "
                       : scegli({13})          ? "gli Ordini Fornitori "
                                               : "le Fatture di Vendita ";
    GroupBox2.Caption = std::string(CheckBox_Agg.Checked ? " Aggiornare " : " Generare ") + cosa;
  }
  RadioGroup1.Caption = qoTrasfD::Parola(tipo, copia, "Trasferire", "Copiare", "Duplica");
  // "Aggiungi al doc." needs one recipient: all of them, or exactly one selected.
  CheckBox_Agg.Visible = CheckBox_Agg.Visible && (RadioButton1.Checked || Selezionati == 1);
  if (!CheckBox_Agg.Visible) CheckBox_Agg.Checked = false;
  Button1.Visible = Memo1.Visible = RadioButton2.Checked;
  const bool numeri = CheckBox1.Checked;
  SpinEdit1.Visible = SpinEdit2.Visible = Label2.Visible = Button_sel1.Visible = numeri;
  // Date range and source year are alternatives: with dates on, the year comes from the first date
  // and SpinEdit4 is hidden.
  const bool date = CheckBox2.Checked && CheckBox2.Visible;
  DateTimePicker1.Visible = DateTimePicker2.Visible = Label6.Visible = date;
  Label7_gg.Visible = Label7_mm.Visible = Label7_aa.Visible = date;
  SpinEdit4.Visible = Label4.Visible = !date;
  // Numbers 5 to 9 give 5 documents; 9 to 5 gives -3, clamped to 0, and disables the buttons. The
  // range 0 to 0 would still count as 1, hence the extra test on the upper number.
  const int quanti = std::clamp(SpinEdit2.Value - SpinEdit1.Value + 1, 0, 99999);
  BitBtn4.Enabled = quanti >= 1 && SpinEdit2.Value > 0;
  // CheckBox5 blocks the direct run and leaves the way through the selection list open.
  BitBtn1.Enabled = BitBtn4.Enabled && !CheckBox5.Checked;
  int g, m, a;
  qoTrasfD::LeggiData(DateTimePicker3, g, m, a);
  Label9.Visible = data && SpinEdit4.Visible && a != SpinEdit4.Value;
}

// Must run right before EseguiTrasferimento, since ImpostazioniTrasf is not kept in step while the
// user edits. Date filter, partial transfer and whole copy count as off when their box is hidden.
void TFormTrasfD::LeggiImpostazioni() {
  RecImpostazioniTrasf& s = ImpostazioniTrasf;
  s.DalNumero = CheckBox1.Checked;
  s.DaNumero = SpinEdit1.Value;
  s.ANumero = SpinEdit2.Value;
  s.DaData = CheckBox2.Checked && CheckBox2.Visible;
  qoTrasfD::LeggiData(DateTimePicker1, s.Giorno1, s.Mese1, s.Anno1);
  qoTrasfD::LeggiData(DateTimePicker2, s.Giorno2, s.Mese2, s.Anno2);
  s.AnnoOrigine = s.DaData ? s.Anno1 : SpinEdit4.Value;
  for (int i = 0; i < 6; ++i) s.Bollettari[i] = Bollettario(i)->Checked;
  // ItemIndex is -1 when nothing is chosen; that becomes 0, the entry for all documents.
  s.Trasferire = std::max(0, static_cast<int>(RadioGroup1.ItemIndex));
  s.TuttiDestinatari = !GroupBox1.Visible || RadioButton1.Checked;
  qoTrasfD::LeggiData(DateTimePicker3, s.GiornoNuovo, s.MeseNuovo, s.AnnoNuovo);
  s.BollettarioDestinazione = std::max(0, static_cast<int>(RadioGroupA.ItemIndex));
  s.PrimoNumero = SpinEdit3.Value;
  s.Aggiungi = CheckBox_Agg.Checked;
  s.ControllaPrezzi = CheckBox4.Checked;
  s.Parziale = CheckBox3.Visible && CheckBox3.Checked;
  s.Raggruppa = CheckBox4_Raggr.Checked;
  s.StessoCodiceScadenze = CheckBox6_StCodScad.Checked;
  s.CopiaIntegrale = CheckBox_cp.Visible && CheckBox_cp.Checked;
  s.TitoloRiga = Label5.Caption;
}

void TFormTrasfD::BitBtn1Click(TObject*) {
  const std::string parola = qoTrasfD::Parola(ImpostazioniTrasf.Tipo, CheckBox_cp.Checked, "il trasferimento", "la copia", "la duplicazione");
  // The question speaks of a single document just when the number filter is on and both ends are
  // equal.
  const bool uno = CheckBox1.Checked && SpinEdit1.Value == SpinEdit2.Value;
  if (!ChiediSiNo("Confermi " + parola + (uno ? " del documento." : " di tutti i documenti."))) return;
  LeggiImpostazioni();
  // A false result leaves ModalResult alone, so the window stays open with its settings.
  if (EseguiTrasferimento(false)) ModalResult = mrOk;
}

// Needs no question first, unlike BitBtn1Click, and passes true to EseguiTrasferimento where that
// one passes false.
void TFormTrasfD::BitBtn4Click(TObject*) {
  LeggiImpostazioni();
  if (EseguiTrasferimento(true)) ModalResult = mrOk;
}

// Narrows the range to its last document: 1 to 57 becomes 57 to 57.
void TFormTrasfD::Button_sel1Click(TObject*) { SpinEdit1.Value = SpinEdit2.Value; }

// Shows who the document at the target number belongs to, which tells the user that the number is
// taken, or which document would be added to. A free number leaves the label empty.
void TFormTrasfD::SpinEdit3Change(TObject*) {
  if (!Aperta) return;
  std::string nome;
  if (SpinEdit3.Value > 0) {
    int g, m, a;
    qoTrasfD::LeggiData(DateTimePicker3, g, m, a);
    // The context is captured by hand, series included, before the lines below move it to the
    // destination.
    const RecContestoDoc prima{DocAttivo.TipoDocAttivo, DocAttivo.AnnoLavoro, LeggiBollettario(), DocAttivo.NumDocAttivo};
    DocAttivo.TipoDocAttivo = TipiTrasferimento[ImpostazioniTrasf.Tipo].Destinazione;
    ImpostaBollettario(std::max(0, static_cast<int>(RadioGroupA.ItemIndex)));
    // The date field is hidden for a whole copy and for an addition, and the source year applies
    // then.
    DocAttivo.AnnoLavoro = DateTimePicker3.Visible ? a : SpinEdit4.Value;
    DocAttivo.NumDocAttivo = SpinEdit3.Value;
    if (LeggiTestataDocumento() && ChiaveDoc.CodiceDestinatario > 0) nome = TestataDoc.NomeDestinatario;
    RipristinaContestoDoc(prima);
  }
  Label7.Caption = qoTrasfD::Doppia(nome);
}

void TFormTrasfD::Button1Click(TObject*) {
  const int tipo = ImpostazioniTrasf.Tipo;
  RecArchivio* a = qoTrasfD::Controparte(tipo);
  const std::string plurale = tipo >= 10 ? "Fornitori" : "Clienti";
  const std::string titolo = plurale + " di cui " +
                             qoTrasfD::Parola(tipo, CheckBox_cp.Checked, "trasferire", "copiare", "duplicare") + " i documenti";
  // Leaving the search without confirming keeps the earlier list and count.
  if (!a || !ApriRicerca(a, titolo, false, true, false, false, false, false)) return;
  Memo1.Lines.Clear();
  Selezionati = 0;
  // Walks the archive's linked list and takes the elements flagged ValidoSel, so list and count
  // always come from the same pass.
  for (ELEM* e = a->PE; e; e = e->Psucc)
    if (e->ValidoSel) {
      Memo1.Lines.Add(LeggiNomeCitta(a, e));
      ++Selezionati;
    }
  // The count decides whether the add switch may be shown.
  Aggiorna();
}

void TFormTrasfD::DataOggi(TObject*) {
  // Now() carries the time as the fraction of a day; floor leaves the bare date, so both ends of
  // the range are equal.
  DateTimePicker1.Date = DateTimePicker2.Date = std::floor(Now());
}

void TFormTrasfD::DataMese(TObject*) {
  int a, m, g;
  DecodeDate(Now(), a, m, g);
  qoTrasfD::ImpostaData(DateTimePicker1, 1, m, a);
  qoTrasfD::ImpostaData(DateTimePicker2, GiorniMese(m, a), m, a);
}

void TFormTrasfD::DataAnno(TObject*) {
  int a, m, g;
  DecodeDate(Now(), a, m, g);
  qoTrasfD::ImpostaData(DateTimePicker1, 1, 1, a);
  qoTrasfD::ImpostaData(DateTimePicker2, 31, 12, a);
}

void ApriTrasferimento(int tipo) {
  tipo = std::clamp(tipo, 0, NUM_TIPI_TRASFERIMENTO - 1);
  // Set before the context is saved, so the restore at the end also leaves the accounting year as
  // the working year.
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  RecContestoDoc contesto;
  SalvaContestoDoc(contesto);
  // A transfer marks its sources and writes documents of the other kind: it changes both.
  if (!ControllaAccesso(TrovaModuloDocumento(static_cast<int>(TipiTrasferimento[tipo].Origine)), true, true) ||
      !ControllaAccesso(TrovaModuloDocumento(static_cast<int>(TipiTrasferimento[tipo].Destinazione)), true, true) ||
      !CaricaArchiviTipo(AArtCliFor7)) {
    RipristinaContestoDoc(contesto);
    return;
  }
  // Loading the archives may move the working year: the window starts in the accounting year.
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  {
    // The inner block destroys the form before the context is restored.
    TFormTrasfD f;
    DocAttivo.TipoDocAttivo = TipiTrasferimento[tipo].Origine;
    CaricaParametriTipo();
    // The remembered choices are set before Inizializza, whose closing Aggiorna reads CheckBox5 to
    // enable the direct run.
    f.CheckBox4.Checked = UltDocumenti.TrasfDPrezziZeroOk;
    f.CheckBox5.Checked = UltDocumenti.TrasfDSoloSelezionaOk;
    f.Inizializza(tipo);
    // Opened after Inizializza, so its proposals cause no lookups; the call below then fills the
    // recipient label once.
    f.Aperta = true;
    f.SpinEdit3Change(nullptr);
    f.ShowModal();
    // Saved however the window was closed, so cancelling a transfer still keeps these two
    // preferences.
    UltDocumenti.TrasfDPrezziZeroOk = f.CheckBox4.Checked;
    UltDocumenti.TrasfDSoloSelezionaOk = f.CheckBox5.Checked;
  }
  RipristinaContestoDoc(contesto);
}
