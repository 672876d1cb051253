/*
 * Runs the modal window that asks for the range and filters of a document summary and turns the
 * answers into the parameters the caller works with. ApriDatiRiepilogo builds the form,
 * Inizializza fits it to the current document kind and the requested mode, and LeggiUscite reads
 * the controls once OK was pressed. In between, the handlers keep two things up to date:
 * MostraIntervallo the range controls, AggiornaOpzioni the filters that exclude one another. The
 * form works directly on DocAttivo and the current series, so the kind must be set before it
 * opens, and a year or series picked in it stays current afterwards. Visibility carries meaning
 * here: LeggiUscite ignores several choices whose controls are hidden.
 */
#include "transfers/qoRiepDt.h"

#include <algorithm>
#include <cmath>

#include "archive/qoArcFile.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltStampe.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "documents/qoSysFat.h"
#include "common/qoGlobal.h"
#include "common/qoGlobLog.h"
#include "common/qoScNfil.h"
#include "common/qoServizi.h"
#include "common/qoTabell.h"
#include "common/qoUtilGr.h"
#include "common/qolibDate.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "masterdata/qoRicer.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"
#include "transfers/qoRiepDtForm.h"

// Shared with the callers: RicalcolaQuantitaOrdinata passes it to ApriDatiRiepilogo and then
// builds its document lists from it. After a cancel its years and its three flags have already
// been rewritten, while the other fields keep their earlier values.
RecParametriRiepilogo ParametriRiepilogo;
// Filled by LeggiUscite next to the parameter record, because the collection state and its dates
// are not among the outputs of ApriDatiRiepilogo.
RecStatoIncassoRiepilogo StatoIncassoRiepilogo;

namespace qoRiepDt {

// What the window keeps for the whole run.
struct RecStatoRiepDt {
  std::string NomiCercati;           // the names typed in the text filter, "|"-separated
  int32_t AnnoDefault = -1, TipoDefault = -1, SerieDefault = -1;  // key of the last range defaults
  std::string PaginaGuida;
};
// Outlives each form, so the names typed in one run of the window are offered again in the next.
// For the same reason Inizializza must reset the defaults key, which would otherwise still
// describe an earlier form.
RecStatoRiepDt Stato;

// Assigning fresh records puts every member back to its initial value; the defaults key returns to
// -1, so the next CalcolaDefault computes the range again.
void AzzeraStatoRiepDt() {
  Stato = RecStatoRiepDt{};
  ParametriRiepilogo = RecParametriRiepilogo{};
  StatoIncassoRiepilogo = RecStatoIncassoRiepilogo{};
}
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoRiepDt);

using F = TFormRiepDt;
constexpr DatiFinestra kFinestra{.Nome = "FormRiepDt", .Caption = "Dati Riepilogo", .Larghezza = 660, .Altezza = 470,
                                 .Bordo = bsDialog, .Icone = biSystemMenu, .Posizione = poMainFormCenter};
// CheckBox_Altri and RadioButton_Inc share one place on purpose, as AggiornaOpzioni shows at most
// one of them. The links for 10 to 300 documents and for the quarters have no click handler here:
// the constructor attaches it together with their number.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Panel1>().Allinea(alBottom, 44),
    Ctrl<&F::Label_Doc>("Documenti:", 12, 10, 300, 16),
    Ctrl<&F::Label_Anno>("anno", 400, 10, 40, 16),
    Ctrl<&F::SpinEdit_Anno>(nullptr, 444, 6, 80, 22).Con([](TSpinEdit& s) { s.MinValue = 0; s.MaxValue = 9999; })
        .Al<&TSpinEdit::OnChange, &F::SpinEdit_AnnoChange>(),
    Ctrl<&F::Panel_Intervallo>(nullptr, 12, 34, 80, 76).Con([](TPanel& p) { p.BevelOuter = bvNone; }),
    Ctrl<&F::RadioButton_Tutti>("tutti", 0, 0, 76, 17).Clic<&F::MostraIntervallo>(),
    Ctrl<&F::RadioButton_DaN>("da N.", 0, 28, 76, 17).Con([](TRadioButton& r) { r.Checked = true; })
        .Clic<&F::MostraIntervallo>(),
    Ctrl<&F::RadioButton_DaData>("da data", 0, 56, 76, 17).Clic<&F::MostraIntervallo>(),
    Ctrl<&F::SpinEdit_Da>(nullptr, 96, 58, 90, 22).Con([](TSpinEdit& s) { s.MinValue = 1; s.MaxValue = 99999999; s.Value = 1; })
        .Al<&TSpinEdit::OnChange, &F::MostraIntervallo>(),
    Ctrl<&F::Button_Uno>("1", 188, 58, 22, 22).Suggerisce("Inserisce il valore 1 nel campo “da N.”").Clic<&F::Button_UnoClick>(),
    Ctrl<&F::Label_AN>("a N.", 216, 62, 30, 16),
    Ctrl<&F::SpinEdit_A>(nullptr, 248, 58, 90, 22).Con([](TSpinEdit& s) { s.MinValue = 1; s.MaxValue = 99999999; s.Value = 1; })
        .Al<&TSpinEdit::OnChange, &F::MostraIntervallo>(),
    Ctrl<&F::Label_10>(" 10 ", 346, 62, 28, 16).Suggerisce("Ultimi 10 documenti"),
    Ctrl<&F::Label_30>(" 30 ", 378, 62, 28, 16).Suggerisce("Ultimi 30 documenti"),
    Ctrl<&F::Label_100>(" 100 ", 410, 62, 34, 16).Suggerisce("Ultimi 100 documenti"),
    Ctrl<&F::Label_300>(" 300 ", 448, 62, 34, 16).Suggerisce("Ultimi 300 documenti"),
    Ctrl<&F::DateTimePicker1>(nullptr, 96, 86, 100, 22),
    Ctrl<&F::Label_AData>("a data", 200, 90, 40, 16),
    Ctrl<&F::DateTimePicker2>(nullptr, 244, 86, 100, 22),
    Ctrl<&F::Label_Oggi>("", 350, 90, 26, 16).Suggerisce("Imposta la data odierna").Clic<&F::DataOggi>(),
    Ctrl<&F::Label_Mese>("", 380, 90, 80, 16).Suggerisce("Imposta come intervallo il mese attuale").Clic<&F::DataMese>(),
    Ctrl<&F::Label_AnnoData>("", 464, 90, 40, 16).Suggerisce("Imposta come intervallo l’anno attuale").Clic<&F::DataAnno>(),
    Ctrl<&F::Label_T1>(" 1 tr", 96, 112, 34, 16).Suggerisce("Primo trimestre"),
    Ctrl<&F::Label_T2>(" 2 tr", 134, 112, 34, 16).Suggerisce("Secondo trimestre"),
    Ctrl<&F::Label_T3>(" 3 tr", 172, 112, 34, 16).Suggerisce("Terzo trimestre"),
    Ctrl<&F::Label_T4>(" 4 tr", 210, 112, 34, 16).Suggerisce("Quarto trimestre"),
    Ctrl<&F::RadioGroup_Stampati>(" Stampati ", 12, 134, 110, 80),
    Ctrl<&F::RadioGroup_Incassati>(" Incassati ", 128, 134, 110, 80).Clic<&F::AggiornaOpzioni>(),
    Ctrl<&F::RadioGroup_Scaricati>(" Scaricati ", 244, 134, 110, 80),
    // Two columns of series names as long as "con Rit. d'Acconto".
    Ctrl<&F::RadioGroup_Boll>(" Bollettario ", 360, 134, 288, 80).Con([](TRadioGroup& r) { r.Columns = 2; })
        .Clic<&F::RadioGroup_BollClick>(),
    Ctrl<&F::CheckBox_Modifica>("Consenti Modifica", 12, 224, 140, 17).Clic<&F::AggiornaOpzioni>(),
    Ctrl<&F::CheckBox_Fase>("Fase", 160, 224, 50, 17).Clic<&F::AggiornaOpzioni>(),
    Ctrl<&F::Edit_Fase>(nullptr, 212, 222, 50, 22).Al<&TEdit::OnExit, &F::Edit_FaseExit>(),
    Ctrl<&F::Button_Fase>("...", 264, 222, 24, 22).Suggerisce("Visualizza la tabella delle Fasi di Lavorazione")
        .Clic<&F::Button_FaseClick>(),
    Ctrl<&F::Label_Fase>("", 292, 226, 288, 16),
    Ctrl<&F::RadioGroup_Esportati>(" Esportati ", 12, 248, 200, 40).Con([](TRadioGroup& r) { r.Columns = 3; }),
    Ctrl<&F::Button_Default>("Salva in default", 220, 256, 120, 26).Clic<&F::Button_DefaultClick>(),
    Ctrl<&F::CheckBox_Dettaglio>("Elenca anche il dettaglio dei documenti", 12, 294, 280, 17)
        .Clic<&F::CheckBox_DettaglioClick>(),
    Ctrl<&F::CheckBox_Categoria>("Riepilogo x Cat. Merceologica", 300, 294, 280, 17)
        .Clic<&F::CheckBox_CategoriaClick>(),
    Ctrl<&F::GroupBox_Sel>("Seleziona i documenti ... ", 12, 318, 636, 98),
    Ctrl<&F::CheckBox_Testo>("che contengono:", 8, 20, 110, 17).Clic<&F::MostraIntervallo>(),
    Ctrl<&F::ComboBox_Testo>(nullptr, 120, 18, 296, 22).Al<&TComboBox::OnChange, &F::ComboBox_TestoChange>(),
    Ctrl<&F::Button_Cerca>("...", 420, 18, 24, 22).Suggerisce("Ricerca Cliente").Clic<&F::Button_CercaClick>(),
    Ctrl<&F::CheckBox_Qualsiasi>("su qualsiasi dato", 450, 20, 112, 17),
    Ctrl<&F::CheckBox_Altri>("Altri ...", 8, 48, 110, 17).Clic<&F::AggiornaOpzioni>(),
    Ctrl<&F::RadioButton_Inc>("Incassati", 8, 48, 110, 17).Condivide<&F::CheckBox_Altri>().Clic<&F::AggiornaOpzioni>(),
    Ctrl<&F::RadioButton_NonInc>("NON incassati", 8, 72, 110, 17).Clic<&F::AggiornaOpzioni>(),
    Ctrl<&F::Label_Dal>("nel periodo dal ", 120, 50, 100, 16),
    Ctrl<&F::DateTimePicker3>(nullptr, 224, 46, 100, 22),
    Ctrl<&F::Label_Al>(" al", 330, 50, 60, 16),
    Ctrl<&F::DateTimePicker4>(nullptr, 394, 46, 100, 22),
    Ctrl<&F::Button_Memorizza>("Memorizza", 8, 10, 90, kAltezzaBottone).Su<&F::Panel1>()
        .Suggerisce("Memorizza le impostazioni in un file di configurazione").Clic<&F::Button_MemorizzaClick>(),
    Ctrl<&F::Button_Carica>("Carica", 104, 10, 90, kAltezzaBottone).Su<&F::Panel1>()
        .Suggerisce("Carica le impostazioni da un file di configurazione").Clic<&F::Button_CaricaClick>(),
    Ctrl<&F::BitBtn_Ok>("OK", 300, 10, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::BitBtn_OkClick>(),
    Ctrl<&F::BitBtn_Annulla>("Annulla", 392, 10, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1>(),
    Ctrl<&F::BitBtn_Aiuto>("?", 484, 10, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1>(),
};

TDateTime Giorno(int anno, int mese, int giorno) { return EncodeDate(anno, mese, giorno); }

// The picker's date as the integer key used for range comparisons. DecodeDate yields year, month,
// day while ChiaveData takes day, month, year, so the arguments are turned round.
int32_t Chiave(const TDateTimePicker& p) {
  int a = 0, m = 0, g = 0;
  DecodeDate(p.Date, a, m, g);
  return ChiaveData(g, m, a);
}

int AnnoDi(const TDateTimePicker& p) {
  int a = 0, m = 0, g = 0;
  DecodeDate(p.Date, a, m, g);
  return a;
}

// Drops the time of day, so a picker holding 45000.75 is saved as 45000, and CaricaConfigurazione
// can assign that number straight back as a date.
int NumeroGiorno(const TDateTimePicker& p) { return static_cast<int>(std::floor(p.Date)); }

// Kinds 1 to 4 deal with customers; the others are treated as purchases, which decides the
// wording, the archive searched and the hint of the search button.
bool Vendita(int tipo) { return tipo >= 1 && tipo <= 4; }

}  // namespace qoRiepDt

TFormRiepDt::TFormRiepDt() : TForm("TFormRiepDt") {
  using namespace qoRiepDt;
  Cornice.Collega(*this, Panel1, JvGradient1, {.Ok = &BitBtn_Ok, .Annulla = &BitBtn_Annulla, .Aiuto = &BitBtn_Aiuto});
  DisponiFinestra(*this, kFinestra, kControlli);
  // The position is the filter value itself: 0 takes all documents, 1 those with the property, 2
  // those without it. LeggiUscite passes the index on and Inizializza presets by it, so the order
  // of the three words must not change.
  for (TRadioGroup* g : {&RadioGroup_Stampati, &RadioGroup_Incassati, &RadioGroup_Scaricati, &RadioGroup_Esportati}) {
    for (const char* s : {"tutti", "Si", "No"}) g->Items.Add(s);
    g->ItemIndex = 0;
  }
  // Enter in the text box confirms the window; the key is set to 0 so that it is not processed a
  // second time.
  ComboBox_Testo.OnKeyPress = [this](TObject*, char& k) {
    if (k == '\r') {
      k = 0;
      BitBtn_OkClick(nullptr);
    }
  };
  // A double click clears a collection choice.
  RadioButton_Inc.OnDblClick = [this](TObject*) { RadioButton_Inc.Checked = false; AggiornaOpzioni(); };
  RadioButton_NonInc.OnDblClick = [this](TObject*) { RadioButton_NonInc.Checked = false; AggiornaOpzioni(); };
  const std::pair<TLabel*, int> collegamenti[] = {{&Label_10, 10}, {&Label_30, 30}, {&Label_100, 100}, {&Label_300, 300}};
  // The number is captured by value because the handler runs long after this loop has ended.
  for (auto [l, n] : collegamenti) l->OnClick = [this, n = n](TObject*) { Collegamento(n); };
  TLabel* trimestri[] = {&Label_T1, &Label_T2, &Label_T3, &Label_T4};
  for (int t = 0; t < 4; ++t) trimestri[t]->OnClick = [this, t](TObject*) { Trimestre(t + 1); };
}

// Prepares a new form for the current document kind. The order matters: mode and kind come first
// because the handlers read them, then the series, then the range that depends on it, then the
// presets, and AggiornaOpzioni once these are in place.
void TFormRiepDt::Inizializza(int modo) {
  using namespace qoRiepDt;
  const int tipo = DocAttivo.TipoDocAttivo;
  // The mode selects the use of the window: 0 collections or payments, 1 the plain summary, 2 the
  // sales or purchase register, 3 the data export, 4 the recalculation of ordered quantities, 5
  // the summary of items.
  Modo = modo;
  Fattura = tipo == 1 || tipo == 5;
  CheckBox_Modifica.Checked = false;  // the groups' set-up ran the options in the default mode
  // The new form's controls still hold their initial values. Without this reset, CalcolaDefault
  // would return at once for the same year, kind and series as last time and leave the range
  // unset.
  Stato.AnnoDefault = Stato.TipoDefault = Stato.SerieDefault = -1;
  RadioGroup_Boll.Items.Clear();
  // One entry for each series in number order, so that ItemIndex can be used directly as the
  // series number.
  for (int i = 0; i < NUM_BOLLETTARI; ++i) RadioGroup_Boll.Items.Add(LeggiNomeBollettario(i));
  RadioGroup_Stampati.Caption = OrdiniPerProduzione() ? " In Prod. " : Fattura ? " Stampate " : " Stampati ";
  // Both tables are indexed by document kind; entry 0 is a filler because kinds start at 1.
  static const char* const kStato[] = {"", " Incassate ", " Trasf-Fatt ", " Evasi ", " Confermati ", " Pagate ",
                                       " Trasf-Fatt ", " Evasi "};
  static const char* const kScaricati[] = {"", " Scaricate ", " Scaricati ", " Trasferiti ", " Trasferiti ",
                                           " Contabilizzate ", " Caricati ", " Trasferiti "};
  if (tipo >= 1 && tipo <= 7) {
    RadioGroup_Incassati.Caption = kStato[tipo];
    RadioGroup_Scaricati.Caption = kScaricati[tipo];
  }
  const int serie = LeggiBollettarioPredefinito();
  Label_Doc.Caption = LeggiNomeBreveTipo();
  // Made current before the defaults are computed, since CalcolaDefault asks for the next number
  // of the current series.
  ImpostaBollettario(serie);
  RadioGroup_Boll.ItemIndex = serie;
  CalcolaDefault();
  CaricaParametriTipo();
  MostraIntervallo();
  RadioGroup_Boll.Visible = !BollettarioUnico();
  Button_Default.Visible = modo == 0;
  Caption = TitoloRiepilogo(modo, false);
  // In order: printed, state, transferred; 2 means "No". Collections thus start from unpaid
  // documents, the quantity recalculation from orders not transferred, and the item summary of
  // customer orders from those neither fulfilled nor transferred.
  int presets[3] = {0, 0, 0};
  if (modo == 0) presets[1] = 2;
  if (modo == 4) presets[2] = 2;
  if (modo == 5 && tipo == 3) presets[1] = presets[2] = 2;
  RadioGroup_Stampati.ItemIndex = presets[0];
  RadioGroup_Incassati.ItemIndex = presets[1];
  RadioGroup_Scaricati.ItemIndex = presets[2];
  if (modo == 3) RadioGroup_Esportati.ItemIndex = 2;
  // Brings back what Button_DefaultClick stored: kind of range 1 is all, 2 from a number, 3 from a
  // date. With another value, the numeric range just computed stays.
  if (modo == 0) {
    const bool vendite = tipo != 5;
    Button_Default.Hint = vendite ? "Salva le impostazioni e li ripropone per i prossimi incassi"
                                  : "Salva le impostazioni e li ripropone per i prossimi pagamenti";
    // Purchase invoices keep their own pair of values, so the default for payments does not
    // disturb the one for collections.
    const int genere = vendite ? UltRiepil.RiepDtVal3 : UltRiepil.RiepDtVal4;
    const int valore = vendite ? UltRiepil.RiepDtVal1 : UltRiepil.RiepDtVal2;
    if (genere == 1) {
      RadioButton_Tutti.Checked = true;
    } else if (genere == 2) {
      RadioButton_DaN.Checked = true;
      // Only the start is restored; the end stays the computed last number, so documents added
      // since the default was saved are included.
      SpinEdit_Da.Value = valore;
    } else if (genere == 3) {
      int g = 0, m = 0, a = 0;
      ScompattaData(valore, g, m, a);
      TDateTime d = 0;
      // A stored value that is not a real date is ignored, leaving both the range choice and the
      // picker as they were.
      if (TryEncodeDate(a, m, g, d)) {
        RadioButton_DaData.Checked = true;
        DateTimePicker1.Date = d;
      }
    }
  }
  // The text filter is never offered to a register.
  CheckBox_Testo.Visible = ComboBox_Testo.Visible = modo != 2;
  // Needed after the presets and after the visibility of the text filter, because the options are
  // derived from both.
  AggiornaOpzioni();
  CheckBox_Qualsiasi.Checked = UltRiepil.RiepDtQualsiasiDatoOk;
  // Help page.
  static const char* const kGuide1[] = {"", "vendite\\riepilogo_fatture.html", "vendite\\riepilogo_ddt.html",
                                        "vendite\\riepilogo_ordine.html", "vendite\\riepilogo_preventivi.html",
                                        "acquisti\\riepilogo_fat_ac.html", "acquisti\\riepilogo_ddt_ac.html",
                                        "acquisti\\riepilogo_ordine_forn.html"};
  const bool acquisto = tipo >= 5 && tipo <= 7;
  switch (modo) {
    case 0: Stato.PaginaGuida = acquisto ? "acquisti\\registra_pagamenti.html" : "vendite\\registra_incassi.html"; break;
    case 1: Stato.PaginaGuida = tipo >= 1 && tipo <= 7 ? kGuide1[tipo] : ""; break;
    case 2: Stato.PaginaGuida = acquisto ? "acquisti\\registro_acquisti.html" : "vendite\\registro_vendite.html"; break;
    case 4: Stato.PaginaGuida = acquisto ? "acquisti\\ricalcola_quantita_arrivo.html" : "vendite\\ricalcola_quantita.html"; break;
    default: Stato.PaginaGuida.clear();
  }
  Cornice.PaginaGuida = Stato.PaginaGuida;
  RadioButton_Inc.Caption = Vendita(tipo) ? "Incassati" : "Pagati";
  RadioButton_NonInc.Caption = Vendita(tipo) ? "NON incassati" : "NON pagati";
  Button_Cerca.Hint = Vendita(tipo) ? "Ricerca Cliente" : "Ricerca Fornitore";
  int a = 0, m = 0, g = 0;
  DecodeDate(Now(), a, m, g);
  Label_Oggi.Caption = " " + std::string(g < 10 ? "0" : "") + std::to_string(g) + " ";
  Label_Mese.Caption = NomeMese(m);
  Label_AnnoData.Caption = std::to_string(a);
  // Offers the names that LeggiUscite collected in earlier runs, and only where the selection box
  // is shown.
  if (GroupBox_Sel.Visible) CaricaVociCombo(ComboBox_Testo, Stato.NomiCercati);
}

// Proposes the number and date range for the current year, kind and series. It works only when one
// of the three has changed, so the handlers may call it freely without wiping out a range the user
// has typed.
void TFormRiepDt::CalcolaDefault() {
  using qoRiepDt::Stato;
  const int32_t anno = DocAttivo.AnnoLavoro;
  const int32_t tipo = DocAttivo.TipoDocAttivo, serie = LeggiBollettario();
  if (anno == Stato.AnnoDefault && tipo == Stato.TipoDefault && serie == Stato.SerieDefault) return;
  // Stored before the controls are set: assigning SpinEdit_Anno below can call this method again
  // through its change handler, and the matching key ends that inner call at once.
  Stato.AnnoDefault = anno, Stato.TipoDefault = tipo, Stato.SerieDefault = serie;
  // LeggiProssimoNumero leaves its result in NumDocAttivo, so the document number in use is set
  // aside here and put back right after the result is read.
  const int32_t corrente = DocAttivo.NumDocAttivo;
  LeggiProssimoNumero();
  // The clamp keeps the number within the limits of the spin controls, so a proposal of 0 becomes
  // 1.
  const int32_t ultimo = std::clamp(CalcolaNumeroProposto(DocAttivo.NumDocAttivo, true), 1, 99999999);
  DocAttivo.NumDocAttivo = corrente;
  SpinEdit_A.Value = ultimo;
  int32_t primo = 1;
  const int n = ParametriSys.NumDocRiepilogo;
  // Limits the plain and item summaries to the latest n documents. With a last number of 250 and n
  // = 100 the range starts at 151; with a last number of 40 the result of -59 is raised to 1. A
  // text search is not shortened this way.
  if (n > 0 && (Modo == 1 || Modo == 5) && !CheckBox_Testo.Checked) primo = std::clamp(ultimo - n + 1, 1, ultimo);
  SpinEdit_Da.Value = primo;
  SpinEdit_Anno.Value = anno;
  // The year changes with each digit typed, so passing values such as 20 or 202 must not reach the
  // date encoding; the pickers then keep their dates.
  if (anno >= 1900 && anno <= 2400) {
    int a = 0, m = 0, g = 0;
    DecodeDate(Now(), a, m, g);
    // The range runs from the first of today's month, moved into the working year, to the end of
    // that year. With working year 2023 and a clock in May, it is 1 May to 31 December 2023.
    DateTimePicker1.Date = DateTimePicker3.Date = qoRiepDt::Giorno(anno, m, 1);
    DateTimePicker2.Date = DateTimePicker4.Date = qoRiepDt::Giorno(anno, 12, 31);
  }
}

// Shows only the controls of the chosen kind of range. The year is hidden for a date range because
// LeggiUscite then takes the years from the two pickers.
void TFormRiepDt::MostraIntervallo(TObject*) {
  const bool data = RadioButton_DaData.Checked, numeri = RadioButton_DaN.Checked;
  SpinEdit_Anno.Visible = Label_Anno.Visible = !data;
  SpinEdit_Da.Visible = SpinEdit_A.Visible = Label_AN.Visible = numeri;
  Button_Uno.Visible = numeri && SpinEdit_Da.Value != 1;
  for (TControl* c : std::initializer_list<TControl*>{&DateTimePicker1, &Label_AData, &DateTimePicker2, &Label_Oggi,
                                                     &Label_Mese, &Label_AnnoData, &Label_T1, &Label_T2, &Label_T3,
                                                     &Label_T4})
    c->Visible = data;
  // A shortcut appears only when the last number reaches its count: with 45 as the last number,
  // the links for 10 and 30 are offered and those for 100 and 300 are not.
  const int ultimo = SpinEdit_A.Value;
  Label_10.Visible = numeri && ultimo >= 10;
  Label_30.Visible = numeri && ultimo >= 30;
  Label_100.Visible = numeri && ultimo >= 100;
  Label_300.Visible = numeri && ultimo >= 300;
  CheckBox_Qualsiasi.Visible = CheckBox_Testo.Visible && CheckBox_Testo.Checked;
}

// Derives the visibility and state of the filters from the mode and the boxes ticked. It runs
// after nearly every change, so it must give the same result when repeated on an unchanged form.
void TFormRiepDt::AggiornaOpzioni(TObject*) {
  static bool inCorso = false;  // resetting a group fires its click again
  if (inCorso) return;
  inCorso = true;
  const bool altriPossibili = Fattura && Modo == 1 && !CheckBox_Dettaglio.Checked && !CheckBox_Categoria.Checked;
  // Read before the visibility is changed below. A collection choice already made prevails over
  // the group: if the group is then moved to "Si", the choice stays and the group goes back to
  // "tutti".
  const bool sceltaPrima = (RadioButton_Inc.Visible && RadioButton_Inc.Checked) ||
                           (RadioButton_NonInc.Visible && RadioButton_NonInc.Checked);
  const bool gruppoTutti = RadioGroup_Incassati.ItemIndex <= 0 || sceltaPrima;
  CheckBox_Altri.Visible = altriPossibili && !CheckBox_Altri.Checked && gruppoTutti;
  // Once "Altri ..." is ticked, the two buttons take its place, still only for invoices in the
  // plain summary without detail or category.
  RadioButton_Inc.Visible = RadioButton_NonInc.Visible = altriPossibili && CheckBox_Altri.Checked && gruppoTutti;
  const bool inc = RadioButton_Inc.Visible && RadioButton_Inc.Checked;
  const bool nonInc = RadioButton_NonInc.Visible && RadioButton_NonInc.Checked;
  const bool scelta = inc || nonInc;
  Label_Dal.Visible = DateTimePicker3.Visible = inc;
  Label_Al.Visible = DateTimePicker4.Visible = scelta;
  // For uncollected invoices only the end date counts, so the start picker is hidden and the label
  // says "prima del".
  Label_Al.Caption = nonInc ? "prima del" : " al";
  RadioGroup_Incassati.Visible = !scelta;
  // The group and the two buttons filter on the same state; resetting the hidden group keeps
  // LeggiUscite from passing on both conditions.
  if (scelta) RadioGroup_Incassati.ItemIndex = 0;
  CheckBox_Dettaglio.Visible = CheckBox_Categoria.Visible = Modo == 1 && !scelta;
  RadioGroup_Esportati.Visible = Modo == 3 && ParametriSys.EsportazioneDocOk;
  CheckBox_Modifica.Visible = Modo == 0;
  // Only mode 0 locks the three groups until the user allows changes. Elsewhere the hidden box is
  // ticked so that the next lines leave them enabled.
  if (!CheckBox_Modifica.Visible) CheckBox_Modifica.Checked = true;
  for (TRadioGroup* g : {&RadioGroup_Stampati, &RadioGroup_Incassati, &RadioGroup_Scaricati})
    g->Enabled = CheckBox_Modifica.Checked;
  GroupBox_Sel.Visible = Modo != 2 && Modo != 4 && Modo != 5 && !(CheckBox_Categoria.Visible && CheckBox_Categoria.Checked);
  // The phase and the exported filter return through the same field, FaseOEsportati, so the phase
  // is offered only while the exported group is hidden.
  CheckBox_Fase.Visible = ParametriDocumento.GestisciFasi && !CheckBox_Modifica.Visible && !RadioGroup_Esportati.Visible &&
                          GroupBox_Sel.Visible;
  if (!CheckBox_Fase.Visible) CheckBox_Fase.Checked = false;
  Edit_Fase.Visible = Button_Fase.Visible = Label_Fase.Visible = CheckBox_Fase.Visible && CheckBox_Fase.Checked;
  CheckBox_Qualsiasi.Visible = CheckBox_Testo.Visible && CheckBox_Testo.Checked;
  // The flag is static and cleared only here: a return added above this point would leave it set
  // and stop all later updates, even in windows opened afterwards.
  inCorso = false;
}

void TFormRiepDt::SpinEdit_AnnoChange(TObject*) {
  // The year goes into DocAttivo first because CalcolaDefault reads it from there; 0 is ignored
  // and the working year stays.
  if (SpinEdit_Anno.Value > 0) DocAttivo.AnnoLavoro = SpinEdit_Anno.Value;
  CalcolaDefault();
  MostraIntervallo();
}

void TFormRiepDt::RadioGroup_BollClick(TObject*) {
  if (RadioGroup_Boll.ItemIndex < 0) return;
  // The series must be current before the calls below, since the last number of the range belongs
  // to it.
  ImpostaBollettario(RadioGroup_Boll.ItemIndex);
  CalcolaDefault();
  CaricaParametriTipo();
  MostraIntervallo();
  AggiornaOpzioni();
}

void TFormRiepDt::ComboBox_TestoChange(TObject*) {
  const bool pieno = !TestoVuoto(ComboBox_Testo.Text);
  // Acts only when the text turns from blank to filled or back. The first letter ticks the box and
  // moves the start to 1; further letters leave alone a start number the user has changed
  // meanwhile.
  if (CheckBox_Testo.Checked != pieno) {
    CheckBox_Testo.Checked = pieno;
    // A name is sought over the whole year.
    if (pieno) SpinEdit_Da.Value = 1;
  }
  MostraIntervallo();
}

void TFormRiepDt::Button_UnoClick(TObject*) { SpinEdit_Da.Value = 1; }

void TFormRiepDt::Collegamento(int n) { SpinEdit_Da.Value = std::max(SpinEdit_A.Value - n, 1); }

// Sets the pickers to a quarter of the year shown in the first one. For t = 3 the first month is 3
// * 2 + 1 = 7, giving 1 July to 30 September; GiorniMese supplies the last day.
void TFormRiepDt::Trimestre(int t) {
  const int anno = qoRiepDt::AnnoDi(DateTimePicker1);
  const int primo = 3 * (t - 1) + 1;
  DateTimePicker1.Date = qoRiepDt::Giorno(anno, primo, 1);
  DateTimePicker2.Date = qoRiepDt::Giorno(anno, primo + 2, GiorniMese(primo + 2, anno));
}

// Takes the date from the clock, whatever the working year is, as do the month and year links
// below; the quarter links instead keep the year of the first picker.
void TFormRiepDt::DataOggi(TObject*) {
  int a = 0, m = 0, g = 0;
  DecodeDate(Now(), a, m, g);
  DateTimePicker1.Date = DateTimePicker2.Date = qoRiepDt::Giorno(a, m, g);
}

void TFormRiepDt::DataMese(TObject*) {
  int a = 0, m = 0, g = 0;
  DecodeDate(Now(), a, m, g);
  DateTimePicker1.Date = qoRiepDt::Giorno(a, m, 1);
  DateTimePicker2.Date = qoRiepDt::Giorno(a, m, GiorniMese(m, a));
}

void TFormRiepDt::DataAnno(TObject*) {
  int a = 0, m = 0, g = 0;
  DecodeDate(Now(), a, m, g);
  DateTimePicker1.Date = qoRiepDt::Giorno(a, 1, 1);
  DateTimePicker2.Date = qoRiepDt::Giorno(a, 12, 31);
}

void TFormRiepDt::CheckBox_DettaglioClick(TObject*) {
  // Detail and category exclude each other.
  if (CheckBox_Dettaglio.Checked) CheckBox_Categoria.Checked = false;
  CheckBox_Categoria.Enabled = !CheckBox_Dettaglio.Checked;
  AggiornaOpzioni();
}

// The mirror of the detail handler, and the later tick wins. When a configuration holds both
// flags, the detail is set first, then the category unticks it, and the detail's own handler
// enables the category box again.
void TFormRiepDt::CheckBox_CategoriaClick(TObject*) {
  if (CheckBox_Categoria.Checked) CheckBox_Dettaglio.Checked = false;
  CheckBox_Dettaglio.Enabled = !CheckBox_Categoria.Checked;
  AggiornaOpzioni();
}

void TFormRiepDt::Button_FaseClick(TObject*) {
  std::string valore;
  ApriTabella("Fasi di lavorazione del documento", CreaNomeTabellaFasi(), Edit_Fase.Text, false, true, true, -1, valore);
  // An empty result means nothing was picked, so the code and description already shown are kept.
  if (valore.empty()) return;
  Edit_Fase.Text = valore;
  std::string descrizione;
  TrovaDescrizioneTabella("", valore, "", descrizione);
  Label_Fase.Caption = descrizione;
}

void TFormRiepDt::Edit_FaseExit(TObject*) {
  std::string descrizione;
  const std::string codice = TogliSpazi(Edit_Fase.Text);
  if (!codice.empty() && ParametriDocumento.GestisciFasi) {
    std::string nulla;
    ApriTabella("", CreaNomeTabellaFasi(), "", false, false, false, -1, nulla);
    TrovaDescrizioneTabella("", codice, "", descrizione);
  }
  // Reached in every case, so a blank code, or a series without phases, clears the old
  // description.
  Label_Fase.Caption = descrizione;
}

void TFormRiepDt::Button_CercaClick(TObject*) {
  // Starts from the text already typed, so that text remains if the search returns without setting
  // a value.
  std::string valore = ComboBox_Testo.Text;
  ScegliValoreCampo(2, qoRiepDt::Vendita(DocAttivo.TipoDocAttivo) ? ArchClienti : ArchFornitori, ComboBox_Testo.Text,
                    valore);
  ComboBox_Testo.Text = valore;
}

// Stores the kind of range and its first value for the next run in mode 0; Inizializza reads them
// back. The end of the range is not stored, as it is computed anew each time.
void TFormRiepDt::Button_DefaultClick(TObject*) {
  int genere = 1, valore = 0;
  if (RadioButton_DaN.Checked) {
    genere = 2;
    valore = SpinEdit_Da.Value;
  } else if (RadioButton_DaData.Checked) {
    genere = 3;
    int a = 0, m = 0, g = 0;
    DecodeDate(DateTimePicker1.Date, a, m, g);
    // Packed into one integer so that a date fits the same field as a document number; the stored
    // kind tells Inizializza which of the two it is.
    valore = CompattaData(g, m, a);
  }
  if (DocAttivo.TipoDocAttivo == 5) {
    UltRiepil.RiepDtVal4 = genere;
    UltRiepil.RiepDtVal2 = valore;
  } else {
    UltRiepil.RiepDtVal3 = genere;
    UltRiepil.RiepDtVal1 = valore;
  }
}

void TFormRiepDt::BitBtn_OkClick(TObject*) {
  // This flag, not ModalResult, is what ApriDatiRiepilogo tests, so any new way of confirming must
  // go through this method.
  Confermato = true;
  ModalResult = mrOk;
}

// Turns the controls into parameters: it starts from limits that exclude nothing and narrows only
// the criterion chosen, numbers or dates. It also updates the collection state and the list of
// searched names, so it belongs after a confirmation only.
void TFormRiepDt::LeggiUscite(RecParametriRiepilogo& p) {
  using namespace qoRiepDt;
  const int32_t anno = DocAttivo.AnnoLavoro;
  // With "tutti" these limits stay as they are, and the working year alone bounds the summary.
  p.NumDa = 1, p.NumA = 99999999, p.DataDa = 1, p.DataA = 99999999, p.AnnoDa = p.AnnoA = anno;
  if (RadioButton_DaN.Checked) {
    p.NumDa = SpinEdit_Da.Value;
    p.NumA = SpinEdit_A.Value;
  } else if (RadioButton_DaData.Checked) {
    p.DataDa = Chiave(DateTimePicker1);
    p.DataA = Chiave(DateTimePicker2);
    p.AnnoDa = AnnoDi(DateTimePicker1);
    p.AnnoA = AnnoDi(DateTimePicker2);
    // A date range may lie outside the working year, so its first year becomes the current one.
    DocAttivo.AnnoLavoro = p.AnnoDa;
  }
  // A group with nothing selected has index -1, which is read as 0, no filter.
  p.FiltroStampati = std::max(0, static_cast<int>(RadioGroup_Stampati.ItemIndex));
  p.FiltroStato = std::max(0, static_cast<int>(RadioGroup_Incassati.ItemIndex));
  p.FiltroScaricati = std::max(0, static_cast<int>(RadioGroup_Scaricati.ItemIndex));
  if (RadioGroup_Esportati.Visible)
    p.FaseOEsportati = std::max(0, static_cast<int>(RadioGroup_Esportati.ItemIndex));
  else if (CheckBox_Fase.Visible && CheckBox_Fase.Checked)
    p.FaseOEsportati = LeggiInteroAvvisa(Edit_Fase.Text);
  else
    p.FaseOEsportati = 0;
  p.NomeCercato.clear();
  if (GroupBox_Sel.Visible && CheckBox_Testo.Visible && CheckBox_Testo.Checked) {
    p.NomeCercato = Maiuscolo(TogliSpazi(ComboBox_Testo.Text));
    // Names are compared in upper case and without outer spaces, so a repeated search adds no
    // second entry; a new one goes to the top of the list.
    if (!p.NomeCercato.empty() && ComboBox_Testo.Items.IndexOf(p.NomeCercato) < 0) ComboBox_Testo.Items.Insert(0, p.NomeCercato);
    UnisciVociCombo(ComboBox_Testo, Stato.NomiCercati);
  }
  p.ConDettaglio = CheckBox_Dettaglio.Visible && CheckBox_Dettaglio.Checked;
  p.SuTuttiDati = GroupBox_Sel.Visible && CheckBox_Qualsiasi.Visible && CheckBox_Qualsiasi.Checked;
  p.PerCategoria = CheckBox_Categoria.Visible && CheckBox_Categoria.Checked;
  RecStatoIncassoRiepilogo& s = StatoIncassoRiepilogo;
  const bool inc = GroupBox_Sel.Visible && RadioButton_Inc.Visible && RadioButton_Inc.Checked;
  const bool nonInc = GroupBox_Sel.Visible && RadioButton_NonInc.Visible && RadioButton_NonInc.Checked;
  s.StatoIncasso = inc ? 1 : nonInc ? 2 : 0;
  // The start picker is hidden for uncollected invoices, so its date must not count: a fixed early
  // start leaves the end date as the only limit.
  s.DataIncassoDa = nonInc ? ChiaveData(1, 1, 1980) : Chiave(DateTimePicker3);
  s.DataIncassoA = Chiave(DateTimePicker4);
  // The summary then finds nothing.
  if (p.NumDa > p.NumA || p.DataDa > p.DataA) MostraErrore("Intervallo errato");
}

// Writes the settings one per line, without labels, so the order is the file format:
// CaricaConfigurazione must read the same sequence. A blank name, as when no file was chosen,
// writes nothing.
void TFormRiepDt::SalvaConfigurazione(const std::string& file) {
  using namespace qoRiepDt;
  if (TestoVuoto(file)) return;
  ScrittoreRighe w;
  w.Flag(CheckBox_Qualsiasi.Checked);
  w.Flag(CheckBox_Testo.Checked);
  w.Flag(CheckBox_Dettaglio.Checked);
  w.Flag(CheckBox_Categoria.Checked);
  w.Pulito(ComboBox_Testo.Text);
  for (const TDateTimePicker* p : {&DateTimePicker1, &DateTimePicker2, &DateTimePicker3, &DateTimePicker4})
    w.Intero(NumeroGiorno(*p));
  for (const TRadioButton* r : {&RadioButton_Tutti, &RadioButton_DaN, &RadioButton_DaData, &RadioButton_Inc, &RadioButton_NonInc})
    w.Flag(r->Checked);
  for (const TRadioGroup* g : {&RadioGroup_Esportati, &RadioGroup_Stampati, &RadioGroup_Incassati, &RadioGroup_Boll,
                               &RadioGroup_Scaricati})
    w.Intero(g->ItemIndex);
  w.Intero(SpinEdit_Da.Value);
  w.Intero(SpinEdit_A.Value);
  w.Intero(SpinEdit_Anno.Value);
  w.Pulito(Edit_Fase.Text);
  for (int i = 24; i <= 83; ++i) w.Riga("");
  w.Riga(MarcatoreConfigurazione);
  try {
    ScriviFileArchivio(file, w.Testo_, "SalvaIn");
  } catch (const EInOutError&) {
    // logged by the writer; an older file of that name stays whole
  }
}

// Reads the lines in the order SalvaConfigurazione wrote them. A file that cannot be opened is
// logged and leaves the window unchanged.
void TFormRiepDt::CaricaConfigurazione(const std::string& file) {
  if (TestoVuoto(file)) return;
  TQorTextFile f;
  if (!f.OpenRead(file)) {
    ScriviLogDebug("CaricaDa", f.LastError());
    return;
  }
  LettoreRighe l(f);
  // Only "0" counts as off; other text reads as on.
  const auto flag = [&l] { return l.Testo() != "0"; };
  // Each control set runs its handler, as a user's change would.
  CheckBox_Qualsiasi.Checked = flag();
  CheckBox_Testo.Checked = flag();
  CheckBox_Dettaglio.Checked = flag();
  CheckBox_Categoria.Checked = flag();
  ComboBox_Testo.Text = l.Testo();
  for (TDateTimePicker* p : {&DateTimePicker1, &DateTimePicker2, &DateTimePicker3, &DateTimePicker4}) {
    const int giorno = l.Intero();
    // A day number of 0 or less leaves the picker's present date.
    if (giorno > 0) p->Date = giorno;
  }
  for (TRadioButton* r : {&RadioButton_Tutti, &RadioButton_DaN, &RadioButton_DaData, &RadioButton_Inc, &RadioButton_NonInc}) {
    const bool v = flag();
    // A collection choice is offered under "Altri ...".
    if (v && (r == &RadioButton_Inc || r == &RadioButton_NonInc)) CheckBox_Altri.Checked = true;
    // Only the buttons saved as checked are set, since checking one releases the others of its
    // set.
    if (v) r->Checked = true;
  }
  for (TRadioGroup* g : {&RadioGroup_Esportati, &RadioGroup_Stampati, &RadioGroup_Incassati, &RadioGroup_Boll,
                         &RadioGroup_Scaricati}) {
    const int i = l.Intero();
    // Keeps a saved index within the present list: 5 in a group of three entries becomes 2, and a
    // negative one becomes 0.
    g->ItemIndex = std::clamp(i, 0, std::max(0, g->Items.Count() - 1));
  }
  SpinEdit_Da.Value = l.Intero();
  (void)l.Intero();  // the last number stays the computed one
  const int anno = l.Intero();
  if (anno > 0) SpinEdit_Anno.Value = anno;
  Edit_Fase.Text = l.Testo();
  // Assigning the text does not fire the exit event, so the description is looked up by an
  // explicit call.
  Edit_FaseExit(nullptr);
  f.Close();
  // Errors are gathered while reading and reported once at the end, when the values have already
  // been applied.
  SegnalaDatiErrati(l.Errore, file);
  MostraIntervallo();
  AggiornaOpzioni();
}

void TFormRiepDt::Button_MemorizzaClick(TObject*) {
  std::string nome;
  // If no file is chosen the name stays empty, and SalvaConfigurazione then returns without
  // writing.
  ScegliConfigurazione("", "", "", "~17", "", "", true, false, nome);
  SalvaConfigurazione(nome);
}

void TFormRiepDt::Button_CaricaClick(TObject*) {
  std::string nome;
  ScegliConfigurazione("", "", "", "~17", "", "", false, false, nome);
  CaricaConfigurazione(nome);
}

bool ApriDatiRiepilogo(int32_t& NumDa, int32_t& NumA, int32_t& DataDa, int32_t& DataA, int32_t& FiltroStampati,
                       int32_t& FiltroStato, int32_t& FiltroScaricati, int32_t& AnnoDa, int32_t& AnnoA,
                       int32_t& FaseOEsportati, int modo, std::string& NomeCercato, bool& ConDettaglio,
                       bool& SuTuttiDati, bool& PerCategoria) {
  // Written before the window opens, so these outputs change even when the user cancels; the
  // others are assigned only after a confirmation.
  AnnoDa = AnnoA = DocAttivo.AnnoLavoro;
  ConDettaglio = SuTuttiDati = PerCategoria = false;
  TFormRiepDt f;
  f.Inizializza(modo);
  if (f.ComboBox_Testo.Visible && f.ComboBox_Testo.Enabled) f.ActiveControl = &f.ComboBox_Testo;
  f.ShowModal();
  // Remembered on cancel too, as it is a preference for the next opening rather than a result.
  UltRiepil.RiepDtQualsiasiDatoOk = f.CheckBox_Qualsiasi.Checked;
  if (!f.Confermato) return false;
  // Read into a separate record first, then copied out field by field, so the caller's variables
  // are touched only after LeggiUscite has finished.
  RecParametriRiepilogo p;
  f.LeggiUscite(p);
  NumDa = p.NumDa, NumA = p.NumA, DataDa = p.DataDa, DataA = p.DataA;
  FiltroStampati = p.FiltroStampati, FiltroStato = p.FiltroStato, FiltroScaricati = p.FiltroScaricati;
  AnnoDa = p.AnnoDa, AnnoA = p.AnnoA, FaseOEsportati = p.FaseOEsportati;
  NomeCercato = p.NomeCercato;
  ConDettaglio = p.ConDettaglio, SuTuttiDati = p.SuTuttiDati, PerCategoria = p.PerCategoria;
  return true;
}

bool ApriDatiRiepilogo(RecParametriRiepilogo& p, int modo) {
  return ApriDatiRiepilogo(p.NumDa, p.NumA, p.DataDa, p.DataA, p.FiltroStampati, p.FiltroStato, p.FiltroScaricati,
                           p.AnnoDa, p.AnnoA, p.FaseOEsportati, modo, p.NomeCercato, p.ConDettaglio, p.SuTuttiDati,
                           p.PerCategoria);
}

// Builds the title from the mode and the current document kind, so DocAttivo must already hold
// that kind. The window itself asks for it without the series, which the user can still change
// there; modes without a case of their own get the plain summary title.
std::string TitoloRiepilogo(int modo, bool conSerie) {
  const int tipo = DocAttivo.TipoDocAttivo;
  std::string t;
  switch (modo) {
    case 0: t = "Riepilogo " + LeggiNomeBreveTipo() + (tipo == 5 ? " da pagare" : " da incassare"); break;
    case 2: t = tipo == 5 ? "Registro Acquisti" : "Registro Vendite"; break;
    case 3: t = tipo == 5 ? "Esporta Dati Fatture Acquisti" : "Esporta Dati Fatture Vendite"; break;
    case 4: t = tipo == 7 ? "Calcola Quantità in Arrivo" : "Calcola Quantità Impegnata"; break;
    case 5: t = tipo == 3 ? "Merce da Ordinare (" + LeggiNomeTipoDoc() + ")" : "Riepilogo Articoli in " + LeggiNomeTipoDoc(); break;
    default: t = "Riepilogo " + LeggiNomeTipoDoc();
  }
  if (conSerie) t += FormattaNomeBollettarioDoc();
  return t;
}
