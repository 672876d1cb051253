/*
 * Runs the window that collects or pays one document or a run of them, then hands the choices to
 * the posting. ApriIncassoDocumento saves the document and account contexts, creates the form, has
 * Prepara fill it and shows it. The confirm and cancel buttons post nothing: they set flags, and
 * after closing Richiesta copies the fields into the record given to RegistraIncasso.
 * AggiornaLayout decides from the ticks which controls show, and this matters beyond looks, since
 * Richiesta counts most hidden boxes as unticked. Clienti, Archivio and Numero must be set before
 * Prepara.
 */
#include "receivables/qoIncDoc.h"

#include <cmath>
#include <memory>

#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoParDoc.h"
#include "archive/qoParMul.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoParUltContab.h"
#include "archive/qoPnotServizi.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglPnot.h"
#include "archive/qoglScad.h"
#include "common/qoCalcol.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoTabell.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/ui/Layout.h"
#include "receivables/qoIncDocForm.h"
#include "receivables/qoRicevuta.h"
#include "receivables/qoScScad.h"

namespace qoIncDoc {
namespace {

// Two number formats are in use: Formato() writes the window's fields, while FormatoDoc() reads
// the document's amounts and serves the comparisons with DaIncassare, tolerance included.
int Formato() { return ParametriSys.FormatoImporti; }
int FormatoDoc() { return ParametriSys.FormatoImportiDoc; }

void Mostra(TControl& c, bool v) {
  // An unchanged control is left alone, so AggiornaLayout can pass over the whole window at each
  // click and Changed() runs only for what really appears or disappears.
  if (c.Visible == v) return;
  c.Visible = v;
  c.Changed();
}

// An amount of a field: blank is 0; false for a text that is not a number.
bool LeggiImporto(const std::string& testo, double& v, int formato) {
  v = 0;
  const std::string t = TogliSpazi(testo);
  return t.empty() || ConvertiTestoNumero(t, v, formato);
}

using F = TFormIncDoc;
constexpr DatiFinestra kFinestra{.Nome = "FormIncDoc", .Caption = "Incasso Documento", .Larghezza = 600,
                                 .Altezza = 470, .Bordo = bsDialog, .Icone = biSystemMenu,
                                 .Posizione = poMainFormCenter};
constexpr int kB = kAltezzaBottone;
// Each row ties a member of the form to its starting text, left, top, width and height, with hint
// and handlers chained on. Several texts are only placeholders, since Prepara rewrites them for
// clients or suppliers. A new handler has to be attached here.
constexpr RigaFinestra<F> kControlli[] = {
    // Room for "N. doc. " and the document's progressive, which the field would cover.
    Ctrl<&F::Label1>("N. doc.", 12, 10, 122, 13).Con([](TLabel& l) { l.AutoSize = false; }),
    Ctrl<&F::Edit1>(nullptr, 138, 6, 110, 21),
    Ctrl<&F::Label3>("del", 258, 10, 200, 13)
        .Suggerisce("Viene riportata come data d'incasso")
        .Clic<&F::Label3Click>(),
    Ctrl<&F::Label4>("", 12, 34, 576, 13),
    Ctrl<&F::Label9>("", 12, 54, 360, 13),
    Ctrl<&F::Label10>("", 380, 54, 208, 13).Con([](TLabel& l) { l.Font.Color = clRed; }),
    Ctrl<&F::Label_Scad>("", 12, 74, 576, 13)
        .Suggerisce("Scadenze presenti su questo documento. Fare clic per riportare l\u2019importo della rata.")
        .Clic<&F::Label_ScadClick>(),
    Ctrl<&F::Label5>("Importo", 12, 102, 60, 13),
    Ctrl<&F::Edit2>(nullptr, 76, 98, 110, 21).Al<&TWinControl::OnExit, &F::Edit2Exit>(),
    Ctrl<&F::Button_calc>("Calc.", 190, 97, 44, 23).Clic<&F::Button_calcClick>(),
    Ctrl<&F::SpeedButton2>("\u20ac", 238, 97, 28, 23)
        .Suggerisce("Converte gli importi in Euro")
        .Clic<&F::SpeedButton2Click>(),
    Ctrl<&F::SpeedButton1>("L.", 268, 97, 28, 23)
        .Suggerisce("Converte gli importi in Lire")
        .Clic<&F::SpeedButton1Click>(),
    Ctrl<&F::Label6>("Data", 310, 102, 36, 13),
    Ctrl<&F::DateTimePicker1>(nullptr, 350, 98, 110, 21),
    Ctrl<&F::RadioButton1>("a Saldo", 470, 94, 110, 17).Clic<&F::OpzioneClick>(),
    Ctrl<&F::RadioButton2>("in Acconto", 470, 112, 110, 17).Clic<&F::OpzioneClick>(),
    Ctrl<&F::Label8>("Incassato con:", 12, 136, 90, 13),
    Ctrl<&F::Edit3>(nullptr, 106, 132, 260, 21),
    Ctrl<&F::Button1>("Scegli", 370, 131, 64, 23).Clic<&F::Button1Click>(),
    Ctrl<&F::CheckBox_sc>("Auto", 440, 134, 56, 17),
    Ctrl<&F::Button_def>("Default", 500, 131, 88, 23).Clic<&F::Button_defClick>(),
    Ctrl<&F::GroupBox_pn>(" Prima Nota ", 12, 162, 576, 96),
    Ctrl<&F::CheckBox_pn1>("Aggiorna prima nota", 8, 20, 140, 17).Clic<&F::OpzioneClick>(),
    Ctrl<&F::ComboBox_pn1>(nullptr, 150, 18, 150, 21).Al<&TComboBox::OnChange, &F::ComboBox_pn1Change>(),
    Ctrl<&F::Edit_pn1>(nullptr, 304, 18, 64, 21).Al<&TWinControl::OnExit, &F::Edit_pn1Exit>(),
    Ctrl<&F::BitBtn_pn1>("...", 370, 17, 24, 23)
        .Suggerisce("Scelta del Codice Movimento")
        .Clic<&F::BitBtn_pn1Click>(),
    Ctrl<&F::Edit2_pn1>(nullptr, 398, 18, 90, 21).Al<&TWinControl::OnExit, &F::Edit2_pn1Exit>(),
    Ctrl<&F::Label3_pn1>("", 150, 42, 340, 13),
    Ctrl<&F::CheckBox_pn2>("Conto 2\u00b0", 8, 62, 140, 17).Clic<&F::OpzioneClick>(),
    Ctrl<&F::ComboBox_pn2>(nullptr, 150, 60, 150, 21).Al<&TComboBox::OnChange, &F::ComboBox_pn2Change>(),
    Ctrl<&F::Edit_pn2>(nullptr, 304, 60, 64, 21).Al<&TWinControl::OnExit, &F::Edit_pn2Exit>(),
    Ctrl<&F::BitBtn_pn2>("...", 370, 59, 24, 23)
        .Suggerisce("Scelta del Codice Movimento")
        .Clic<&F::BitBtn_pn2Click>(),
    Ctrl<&F::Cb_Edit2_pn2>(nullptr, 398, 60, 90, 21).Al<&TWinControl::OnExit, &F::Cb_Edit2_pn2Exit>(),
    Ctrl<&F::Button_TabC2>("Tab.", 492, 59, 40, 23)
        .Suggerisce("Visualizza la tabella con gli importi standard")
        .Clic<&F::Button_TabC2Click>(),
    Ctrl<&F::Label3_pn2>("", 150, 84, 340, 10),
    Ctrl<&F::CheckBox2>("Aggiorna provvigione Agente", 12, 268, 200, 17),
    Ctrl<&F::CheckBox3>("Aggiorna estratto conto", 12, 290, 200, 17).Clic<&F::OpzioneClick>(),
    Ctrl<&F::CheckBox4>("Raggruppare in un'unica registrazione", 220, 268, 260, 17).Clic<&F::OpzioneClick>(),
    Ctrl<&F::CheckBox_simp>("Suddividere l'importo nell'estratto conto per ogni doc.", 220, 290, 360, 17),
    Ctrl<&F::CheckBox_Segn>("---> Segnare i movimenti nell'e/c", 220, 312, 300, 17),
    Ctrl<&F::CheckBox6>("Apri Scadenze", 12, 312, 200, 17),
    Ctrl<&F::CheckBox1>("Consenti Modifica", 12, 346, 160, 17).Clic<&F::OpzioneClick>(),
    Ctrl<&F::CheckBox5>("Memorizza ultimo tipo d'incasso", 220, 346, 300, 17).Clic<&F::OpzioneClick>(),
    Ctrl<&F::BitBtn3>("Help", 8, 8, 56, kB),
    Ctrl<&F::BitBtn_Scad>("Scadenze", 68, 8, 72, kB)
        .Suggerisce("Consente la modifica delle scadenze")
        .Clic<&F::BitBtn_ScadClick>(),
    Ctrl<&F::BitBtn4>("Ricevuta", 144, 8, 72, kB).Clic<&F::BitBtn4Click>(),
    Ctrl<&F::Button_canc>("Cancella Incasso", 220, 8, 130, kB).Clic<&F::Button_cancClick>(),
    Ctrl<&F::BitBtn1>("Incasso", 412, 8, 86, kB).Clic<&F::BitBtn1Click>(),
    Ctrl<&F::BitBtn2>("Annulla", 504, 8, 86, kB),
};

}  // namespace
}  // namespace qoIncDoc

TFormIncDoc::TFormIncDoc() : TForm("TFormIncDoc") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Annulla = &BitBtn2, .Aiuto = &BitBtn3, .Simboli = false});
  Cornice.OnShow = Evento(this, &TFormIncDoc::FormShow);
  DisponiFinestra(*this, qoIncDoc::kFinestra, qoIncDoc::kControlli);
  // Righe gives the shared payment helpers pointers to this form's own fields, so a helper called
  // with Righe reads and writes the window directly. The pointers hold only while the form lives
  // at this address.
  Righe.Importo = &Edit2;
  Righe.Tipo = &Edit3;
  Righe.PrimaNota = &CheckBox_pn1;
  Righe.Conto1 = &ComboBox_pn1;
  Righe.Codice1 = &Edit_pn1;
  Righe.Importo1 = &Edit2_pn1;
  Righe.Etichetta1 = &Label3_pn1;
  Righe.Secondo = &CheckBox_pn2;
  Righe.Conto2 = &ComboBox_pn2;
  Righe.Codice2 = &Edit_pn2;
  // The second amount is a combo box, unlike the first, which is an edit field, so it is reached
  // through two functions instead of a pointer.
  Righe.LeggiImporto2 = [this] { return std::string(Cb_Edit2_pn2.Text); };
  Righe.ScriviImporto2 = [this](const std::string& t) { Cb_Edit2_pn2.Text = t; };
  Righe.Etichetta2 = &Label3_pn2;
}

// Fills the window from the arguments, the document's header and the remembered settings.
// DocAttivo must already be on the document's year, because the header is read with it. For a run
// of documents only the first header is read, so what depends on a single document is left out.
void TFormIncDoc::Prepara(const RecArgomentiIncasso& a) {
  using namespace qoIncDoc;
  Multiplo = a.Multiplo;
  ClientiDiversi = a.ClientiDiversi;
  Modifica = a.Modifica;
  Elenco = a.Riferimento;
  TestoData = a.TestoData;
  Nome = a.Nome;
  Conversioni = 0;
  Confermato = Annulla = ApriScadenzeDopo = false;
  Cb_Edit2_pn2.Items.Clear();
  {
    // Cuts the list at each bar and skips empty pieces: "10|20||30" offers 10, 20 and 30. The last
    // piece has no bar after it, which empties l and ends the loop.
    std::string l = ElencoImportiConto2;
    while (!l.empty()) {
      const size_t p = l.find('|');
      const std::string v = l.substr(0, p);
      if (!v.empty()) Cb_Edit2_pn2.Items.Add(v);
      l = p == std::string::npos ? "" : l.substr(p + 1);
    }
  }
  const RecUltimaIncDoc& u = UltIncDoc;
  if (Clienti) {
    Caption = "Incasso Documento";
    Label8.Caption = "Incassato con:";
    Button_canc.Caption = "Cancella Incasso";
    CheckBox5.Caption = "Memorizza ultimo tipo d'incasso";
    CheckBox_sc.Hint = "Indica che ogni volta che si effettua un incasso viene fatto scegliere il tipo di incasso";
    CheckBox4.Hint = "Raggruppare in un'unica registrazione l'incasso multiplo";
    CheckBox_simp.Hint = "Indica se suddividere l'importo nell'estratto conto per ogni documento incassato";
    Button_def.Hint = "Memorizza il tipo d'incasso";
    CheckBox5.Hint = "Indica se memorizzare l\u2019ultimo tipo d\u2019incasso come incasso di default";
  } else {
    Caption = "Pagamento Fatture Acquisto";
    Label8.Caption = "Pagato con:";
    Button_canc.Caption = "Cancella Pagamento";
    CheckBox5.Caption = "Memorizza ultimo tipo di pagamento";
    CheckBox_sc.Hint = "Indica che ogni volta che si effettua un pagamento viene fatto scegliere il tipo di pagamento";
    CheckBox4.Hint = "Raggruppare in un'unica registrazione il pagamento multiplo";
    CheckBox_simp.Hint = "Indica se suddividere l'importo nell'estratto conto per ogni documento pagato";
    Button_def.Hint = "Memorizza il tipo di pagamento";
    CheckBox5.Hint = "Indica se memorizzare l\u2019ultimo tipo di pagamento come incasso di default";
  }
  // Clients and suppliers each have their own pair of remembered ticks for the first and second
  // account.
  CheckBox_pn1.Checked = Clienti ? u.IncDocPnotaOk : u.IncDocVal2;
  CheckBox_pn2.Checked = Clienti ? u.IncDocConto2Ok : u.IncDocVal6;
  Label1.Caption = "N. doc. " + a.Riferimento;
  Edit1.Text = a.TestoNumero;
  Edit1.Enabled = !Modifica;
  // Only the last two digits of the year are shown: 2024 % 100 gives 24.
  Label3.Caption = "data " + a.TestoData + "   anno " + FormattaDueCifre(DocAttivo.AnnoLavoro % 100);
  Mostra(Label3, !Multiplo);
  NomeChiamante = std::string(Clienti ? "Cl" : "For") + ": " + a.Nome;
  // A label takes a single "&" as the mark of a shortcut letter, so it is doubled: "A & B" is
  // passed as "A && B" and shown as typed. NomeChiamante keeps the plain name because it goes to
  // the posting.
  Label4.Caption = std::string(Clienti ? "cliente" : "fornitore") + ": " + SostituisciTesto(a.Nome, "&", "&&");
  CheckBox2.Checked = u.IncDocProvvigioneOk;
  const bool conversione = ParametriSys.ComandiConversioneOk;
  Mostra(SpeedButton1, conversione);
  Mostra(SpeedButton2, conversione);
  std::string l9 = "Importo doc. " + a.Importo;
  if (!TogliSpazi(a.Pagato).empty()) l9 += "  pagato " + a.Pagato;
  Label9.Caption = l9;
  double importo = 0, pagato = 0;
  LeggiImporto(a.Importo, importo, FormatoDoc());
  LeggiImporto(a.Pagato, pagato, FormatoDoc());
  // What is still open: 1000 with 400 already paid leaves 600, and a blank paid amount counts as
  // 0. BitBtn1Click measures the typed amount against this value.
  DaIncassare = importo - pagato;

  // The (first) document's header.
  DocAttivo.NumDocAttivo = Numero;
  const bool letto = LeggiTestataDocumento();
  // A header that cannot be read counts as not posted, so the warning appears in that case too.
  const bool contabilizzato = letto && TestataDoc.Aggiornamenti != 0;
  // For a run the header read speaks for the first document only, so the warning goes away only if
  // the caller also says that all are posted.
  Label10.Caption = contabilizzato && (!Multiplo || a.TuttiContabilizzati)
                        ? std::string()
                        : std::string("ATTENZIONE!   Doc. non ancora ") + (Clienti ? "Scaricato" : "Contabilizzato");
  // Stays false for a run, for an unreadable header or for a payment code that is not valid. It
  // governs the click on the due dates, the "Apri Scadenze" box and the opening of the schedule
  // after posting.
  ConScadenze = false;
  Label_Scad.Caption = "";
  if (!Multiplo && letto && ControllaCodicePagamento(TestataDoc.CodiceScadenze)) {
    int16_t g = 0, m = 0, y = 0;
    LeggiData(a.TestoData, g, m, y);
    Label_Scad.Caption =
        "Scadenze: " + FormattaScadenze(g, m, y, TestataDoc.CodiceScadenze, 1000, TestataDoc.TotaleDocumento);
    ConScadenze = true;
  }
  // With -1 no counterpart is looked up: the payment kind comes from the remembered default and
  // the receipt button does nothing.
  CodiceControparte = letto ? TestataDoc.CodiceDestinatario : -1;
  NotaCredito = letto && !Multiplo && TestataDoc.NotaCredito;
  // A copy of the payment as it stood when the window opened. Richiesta passes it on, so the
  // posting can tell what the user had in front of him; it stays empty for a run or an unreadable
  // header.
  TestataMostrata = {};
  if (letto && !Multiplo)
    TestataMostrata = {true, TestataDoc.ImportoPagamento, TestataDoc.Incassato, TestataDoc.GiornoPag, TestataDoc.MesePag,
                       TestataDoc.AnnoPag};

  // A change starts from the payment stored in the header, whereas a new collection proposes the
  // open amount and a payment kind.
  if (Modifica) {
    ImpostaImporto(FormattaNumero(qoIncDoc::Formato(), true, TestataDoc.ImportoPagamento));
    Edit3.Text = TestataDoc.TestoPagamento;
    // A payment stored without day or month cannot be encoded as a date, so today is proposed
    // instead.
    if (TestataDoc.GiornoPag && TestataDoc.MesePag)
      DateTimePicker1.Date = EncodeDate(TestataDoc.AnnoPag, TestataDoc.MesePag, TestataDoc.GiornoPag);
    else
      DateTimePicker1.Date = Date();
    (TestataDoc.Incassato ? RadioButton1 : RadioButton2).Checked = true;
    BitBtn1.Caption = "Salva";
    // A change moves the commission by the difference, as the collection moved it.
    Mostra(CheckBox2, Clienti && !Multiplo && ParametriSys.CalcoloProvvigioni != 0);
  } else {
    // With nothing paid the document's amount is shown as the caller wrote it; with 400 paid out
    // of 1000 the field proposes 600.
    std::string testo = a.Importo;
    if (!TogliSpazi(a.Pagato).empty()) testo = FormattaNumero(qoIncDoc::Formato(), true, DaIncassare);
    DateTimePicker1.Date = Date();
    BitBtn1.Caption = Clienti ? "Incasso" : "Pagamento";
    RadioButton1.Checked = true;
    // Offered for a run of several documents too: each document of the run pays its own agents.
    Mostra(CheckBox2, Clienti && ParametriSys.CalcoloProvvigioni != 0);
    // This early call comes before the amount and the kind are set because it also loads the
    // account rows when the cash journal is ticked, and both steps work on those rows.
    AggiornaLayout();
    ImpostaImporto(testo);
    std::string tipo;
    // The element's own payment kind comes first, read from the field that the archive names in
    // NcIncPag. If there is no element, no such field or a blank value, the remembered default for
    // this side is used.
    ELEM* e = Archivio && CodiceControparte >= 0 ? TrovaElementoCodice(Archivio->PE, CodiceControparte) : nullptr;
    if (e && Archivio->DAT.NcIncPag > 0) {
      const int n = TrovaCampoDef(Archivio, Archivio->DAT.NcIncPag);
      if (n > 0) LeggiCampoElemento(Archivio, e, n, tipo);
    }
    if (TogliSpazi(tipo).empty()) tipo = Clienti ? u.IncDocDescrIncasso : u.IncDocDescrPagamento;
    ApplicaTipoPagamento(Righe, TogliSpazi(tipo));
  }
  CheckBox4.Checked = ParametriMulti.IncassoUnicaRegOk;
  CheckBox5.Checked = u.IncDocUltimoPagamentoOk;
  CheckBox6.Checked = u.IncDocApriScadenzeOk;
  CheckBox_simp.Checked = ParametriMulti.EcPerDocumentoOk;
  CheckBox_Segn.Checked = ParametriMulti.SegnaMovimentiEcOk;
  CheckBox_sc.Checked = u.IncDocScontoAutoOk;
  // Unlike the boxes around it, this one is not remembered: it starts ticked every time.
  CheckBox3.Checked = true;
  Cornice.PaginaGuida = Clienti ? "vendite\\incasso_documento.html" : "acquisti\\pagamento_documento.html";
  // Needed a second time, because the boxes set since the earlier call decide what is visible, and
  // a change has not been through the layout at all until now.
  AggiornaLayout();
}

// Works from the top down: the cash journal and statement boxes are settled first, and what hangs
// on them is derived from their state. Keep that order when adding a control, since later lines
// read the Visible and Checked values set by earlier ones.
void TFormIncDoc::AggiornaLayout() {
  using namespace qoIncDoc;
  // Setting a tick from code can raise OpzioneClick, which calls this method again; the flag stops
  // that inner call from running on a half-updated window.
  if (inLayout_) return;
  inLayout_ = true;
  Mostra(Button_canc, Modifica);
  // A change or a cancel moves the cash journal, the statement and the commission by the difference,
  // each as ticked here (as the collection was registered): one account, the row's difference.
  Mostra(CheckBox1, true);
  Mostra(CheckBox_pn1, true);
  // The button is not needed while "Memorizza ultimo tipo" is ticked, since the kind is then
  // stored when the window closes.
  Mostra(Button_def, !Modifica && !CheckBox5.Checked);
  const bool pn1Visibile = CheckBox_pn1.Visible;
  if (Modifica) CheckBox_pn2.Checked = false;
  Mostra(CheckBox3, pn1Visibile);
  Mostra(CheckBox6, pn1Visibile && ConScadenze);
  const bool pn1 = pn1Visibile && CheckBox_pn1.Checked;
  for (TControl* c : std::initializer_list<TControl*>{&ComboBox_pn1, &Edit_pn1, &BitBtn_pn1, &Edit2_pn1, &Label3_pn1})
    Mostra(*c, pn1);
  Mostra(CheckBox_pn2, pn1 && !Modifica);
  const bool pn2 = pn1 && !Modifica && CheckBox_pn2.Checked;
  for (TControl* c :
       std::initializer_list<TControl*>{&ComboBox_pn2, &Edit_pn2, &BitBtn_pn2, &Cb_Edit2_pn2, &Button_TabC2, &Label3_pn2})
    Mostra(*c, pn2);
  const bool ec = CheckBox3.Visible && CheckBox3.Checked;
  // Balance or part payment is asked only for a single document whose statement is being updated.
  Mostra(RadioButton1, ec && !Multiplo);
  Mostra(RadioButton2, ec && !Multiplo);
  if (pn1) CaricaContiRighe(Righe, Clienti);
  Mostra(CheckBox4, Multiplo && (pn1 || ec));
  // Splitting the amount by document and grouping it into one registration exclude each other, so
  // a visible and ticked CheckBox4 hides this box.
  Mostra(CheckBox_simp, Multiplo && ec && !(CheckBox4.Visible && CheckBox4.Checked));
  Mostra(CheckBox_Segn, ec);
  // "Consenti Modifica" only locks the boxes; it does not cancel them. A disabled box keeps its
  // tick and still counts in Richiesta, which looks at visibility and not at Enabled.
  const bool libero = CheckBox1.Checked;
  for (TControl* c : std::initializer_list<TControl*>{&CheckBox3, &CheckBox6, &CheckBox_pn1, &CheckBox_pn2, &CheckBox4,
                                                      &CheckBox_simp, &CheckBox_Segn})
    c->Enabled = libero;
  Mostra(CheckBox5, libero && !CheckBox_sc.Checked && !Modifica);
  Mostra(CheckBox_sc, libero && !Modifica);
  inLayout_ = false;
}

void TFormIncDoc::OpzioneClick(TObject*) { AggiornaLayout(); }

// The main amount is changed through this one call, whether it comes from the calculator, a
// conversion, a due date or the field itself, so the account rows in Righe are handled along with
// it.
void TFormIncDoc::ImpostaImporto(const std::string& testo) { ImpostaImportoRighe(Righe, testo); }

void TFormIncDoc::FormShow(TObject*) {
  // Without the table of kinds the choice waits for "Scegli", which says so.
  if (CheckBox_sc.Checked && !Modifica && ServiziIncassi.ScegliTabellaIncassi) Button1Click(nullptr);
}

void TFormIncDoc::Button1Click(TObject*) {
  const std::string scelto = ApriTipiPagamento(Archivio, Clienti, true, Edit3.Text);
  // The last argument says whether the choice differs from the text now in the field; it is worked
  // out before the helper gets to change that field.
  ApplicaTipoPagamento(Righe, scelto, scelto != Edit3.Text);
}

// Stores the kind separately for clients and suppliers, and in Righe.UltimoTipo, which the receipt
// and the posting use. The settings change only in memory here; ApriIncassoDocumento writes them
// when the window closes, even if it was cancelled.
void TFormIncDoc::MemorizzaTipoDefault() {
  const std::string tipo = TestoTipoCompleto(Righe);
  Righe.UltimoTipo = tipo;
  (Clienti ? UltIncDoc.IncDocDescrIncasso : UltIncDoc.IncDocDescrPagamento) = tipo;
}

void TFormIncDoc::Button_defClick(TObject*) { MemorizzaTipoDefault(); }

void TFormIncDoc::Button_calcClick(TObject*) {
  const std::string r = MostraCalcolatrice(Edit2.Text, true);
  // An empty result from the calculator leaves the amount as it was.
  if (!TogliSpazi(r).empty()) ImpostaImporto(RiformattaNumero(r, qoIncDoc::Formato(), true));
}

void TFormIncDoc::Button_TabC2Click(TObject*) {
  std::string valore = Cb_Edit2_pn2.Text;
  ApriTabella("Importo " + std::string(Label3_pn2.Caption), "IncPag_Conto2", valore, false, true, true, -1, valore);
  Cb_Edit2_pn2.Text = valore;
}

void TFormIncDoc::Edit2Exit(TObject*) { ImpostaImporto(RiformattaNumero(Edit2.Text, qoIncDoc::Formato(), true)); }
void TFormIncDoc::Edit2_pn1Exit(TObject*) { Edit2_pn1.Text = RiformattaNumero(Edit2_pn1.Text, qoIncDoc::Formato(), true); }
void TFormIncDoc::Cb_Edit2_pn2Exit(TObject*) {
  Cb_Edit2_pn2.Text = RiformattaNumero(Cb_Edit2_pn2.Text, qoIncDoc::Formato(), true);
}
void TFormIncDoc::Edit_pn1Exit(TObject*) {
  // The code is put in its standard form first, so the label below is refreshed from the final
  // text and not from what was typed.
  Edit_pn1.Text = FormattaCodiceMovimento(Edit_pn1.Text, true);
  AggiornaEtichettaRiga(Righe, 1);
}
void TFormIncDoc::Edit_pn2Exit(TObject*) {
  Edit_pn2.Text = FormattaCodiceMovimento(Edit_pn2.Text, true);
  AggiornaEtichettaRiga(Righe, 2);
}
void TFormIncDoc::ComboBox_pn1Change(TObject*) { AggiornaEtichettaRiga(Righe, 1); }
void TFormIncDoc::ComboBox_pn2Change(TObject*) { AggiornaEtichettaRiga(Righe, 2); }

void TFormIncDoc::BitBtn_pn1Click(TObject*) {
  // The row's account is selected before the list of codes opens, since the choice concerns that
  // account. The account active before the window is put back by ApriIncassoDocumento. Without the
  // service, or with no choice made, the code stays as it was.
  ImpostaContoRiga(Righe, 1);
  std::string codice, descrizione;
  if (ServiziPrimaNota.ScegliCodiceMovimento && ServiziPrimaNota.ScegliCodiceMovimento(1, 1, 0, codice, descrizione))
    Edit_pn1.Text = codice;
  AggiornaEtichettaRiga(Righe, 1);
}

void TFormIncDoc::BitBtn_pn2Click(TObject*) {
  ImpostaContoRiga(Righe, 2);
  std::string codice, descrizione;
  if (ServiziPrimaNota.ScegliCodiceMovimento && ServiziPrimaNota.ScegliCodiceMovimento(1, 1, 0, codice, descrizione))
    Edit_pn2.Text = codice;
  AggiornaEtichettaRiga(Righe, 2);
}

// Counts up where the conversion to lire counts down, so going to euro and back gives +1 - 1 = 0
// and BitBtn1Click asks nothing. Text that is not a number returns before the count moves.
void TFormIncDoc::SpeedButton2Click(TObject*) {
  double v = 0;
  if (!qoIncDoc::LeggiImporto(Edit2.Text, v, qoIncDoc::Formato())) return;
  ++Conversioni;
  ImpostaImporto(FormattaNumero(qoIncDoc::Formato(), true, ConvertiInEuro(v)));
}

void TFormIncDoc::SpeedButton1Click(TObject*) {
  double v = 0;
  if (!qoIncDoc::LeggiImporto(Edit2.Text, v, qoIncDoc::Formato())) return;
  --Conversioni;
  ImpostaImporto(FormattaNumero(qoIncDoc::Formato(), true, ConvertiInLire(v)));
}

void TFormIncDoc::Label3Click(TObject*) {
  if (Multiplo) return;
  int16_t g = 0, m = 0, a = 0;
  // The collection date is changed only if the document's text gives a real calendar date;
  // otherwise the date already chosen stays.
  if (LeggiData(TestoData, g, m, a) && IsValidDate(a, m, g)) DateTimePicker1.Date = EncodeDate(a, m, g);
}

void TFormIncDoc::Label_ScadClick(TObject*) {
  if (!ConScadenze) return;
  const std::string rata = FormattaNumero(qoIncDoc::Formato(), true, RateScadenze.ImportoRata);
  // An instalment that differs from the amount in the field is taken as a part payment: with 900
  // in the field and an instalment of 300, "in Acconto" is selected. If the two are equal, the
  // choice is not touched.
  if (TogliSpazi(rata) != TogliSpazi(Edit2.Text)) RadioButton2.Checked = true;
  ImpostaImporto(rata);
}

void TFormIncDoc::BitBtn_ScadClick(TObject*) {
  int registro = 1;
  if (!Clienti) {
    // The suppliers' register comes from the parameters when it lies between 1 and 9999; any other
    // value, such as 0, falls back to register 2. Clients use register 1.
    const int p = ParametriDocumento.ScadenzarioFornitori;
    registro = p >= 1 && p <= 9999 ? p : 2;
  }
  // A change may leave due dates marked paid that it no longer covers: every one is shown.
  ApriScadenzarioFiltro(false, false, 0, Nome, registro, Modifica ? 0 : 2);
  // The schedule has now been seen; with the box hidden, the confirm button does not ask for it to
  // open again after posting.
  qoIncDoc::Mostra(CheckBox6, false);
}

void TFormIncDoc::BitBtn4Click(TObject*) {
  if (!Archivio || CodiceControparte < 0 || !TrovaElementoCodice(Archivio->PE, CodiceControparte)) return;
  double v = 0;
  if (!qoIncDoc::LeggiImporto(Edit2.Text, v, qoIncDoc::Formato())) {
    SegnalaDatiErrati(true, "Importo");
    return;
  }
  // The element is made the archive's current one before the receipt opens, since ApriRicevuta
  // receives the archive and no element.
  Archivio->PElemtr = TrovaElementoCodice(Archivio->PE, CodiceControparte);
  int a = 0, m = 0, g = 0;
  DecodeDate(DateTimePicker1.Date, a, m, g);
  ApriRicevuta(Archivio, g, m, a, Righe.UltimoTipo.empty() ? std::string(Edit3.Text) : Righe.UltimoTipo, v);
}

void TFormIncDoc::Button_cancClick(TObject*) {
  // The due dates it marked paid are shown once the cancel is posted.
  ApriScadenzeDopo = CheckBox6.Visible && CheckBox6.Checked && ConScadenze;
  // A cancel leaves by the same road as a collection, with Confermato set, and is told apart only
  // by this flag in the request. ControllaImporti is not run, so the amounts in the fields are not
  // checked here.
  Annulla = true;
  Confermato = true;
  ModalResult = mrOk;
}

// Checks that each amount in use can be read; v is only a scratch value. The main amount may not
// be blank, while a blank account amount passes as 0. The second account is checked only when the
// first is ticked too.
bool TFormIncDoc::ControllaImporti() {
  using namespace qoIncDoc;
  double v = 0;
  if (TogliSpazi(Edit2.Text).empty() || !LeggiImporto(Edit2.Text, v, FormatoDoc())) {
    SegnalaDatiErrati(true, "Importo");
    return false;
  }
  if (CheckBox_pn1.Checked && !LeggiImporto(Edit2_pn1.Text, v, qoIncDoc::Formato())) {
    SegnalaDatiErrati(true, "Importo del 1\u00b0 conto");
    return false;
  }
  if (CheckBox_pn1.Checked && CheckBox_pn2.Checked && !LeggiImporto(Cb_Edit2_pn2.Text, v, qoIncDoc::Formato())) {
    SegnalaDatiErrati(true, "Importo del 2\u00b0 conto");
    return false;
  }
  int a = 0, m = 0, g = 0;
  DecodeDate(DateTimePicker1.Date, a, m, g);
  if (!IsValidDate(a, m, g)) {
    MostraErrore("Data dell'incasso errata");
    return false;
  }
  return true;
}

void TFormIncDoc::BitBtn1Click(TObject*) {
  using namespace qoIncDoc;
  // Every amount is read first: a typo never posts a collection of 0.
  if (!ControllaImporti()) return;
  // Only a new collection of one document marked as balance is compared with what is open. A part
  // payment may differ freely, and a change has its own stored amount.
  if (!Multiplo && !Modifica && RadioButton1.Checked) {
    double importo = 0;
    LeggiImporto(Edit2.Text, importo, FormatoDoc());
    // A credit note's refund, typed with its minus or without.
    if (NotaCredito) importo = -std::fabs(importo);
    // With 600 open and 500 typed the user is asked twice: yes to the first question turns the
    // entry into a part payment, yes to the second keeps it as balance, and two refusals leave the
    // window open with nothing confirmed.
    if (std::fabs(importo - DaIncassare) > CalcolaTolleranza(FormatoDoc())) {
      const std::string M = "Gli importi non corrispondono (" + FormattaNumero(FormatoDoc(), false, importo) + " <> " +
                            FormattaNumero(FormatoDoc(), false, DaIncassare) + "). ";
      if (ChiediSiNo(M + "Confermi registrazione in Acconto"))
        RadioButton2.Checked = true;
      else if (!ChiediSiNo(M + "Confermi registrazione a Saldo"))
        return;
    }
  }
  if (Multiplo && ClientiDiversi && !Modifica) {
    double importo = 0;
    LeggiImporto(Edit2.Text, importo, FormatoDoc());
    // For a run over different clients only an excess is refused: with 1000 open in all, 1100 is
    // stopped and 900 goes on.
    if (importo > DaIncassare + CalcolaTolleranza(FormatoDoc())) {
      MostraErrore(ImportoOltreDocumenti(importo, DaIncassare));
      return;
    }
  }
  // Asked only when the conversions do not cancel out, that is when the amount may be left in the
  // other currency.
  if (Conversioni != 0 &&
      !ChiediSiNo(std::string("C'\u00e8 stata una conversione Euro-Lire, confermi ") + (Clienti ? "Incasso" : "Pagamento")))
    return;
  if (CheckBox_pn1.Checked && TogliSpazi(ComboBox_pn1.Text).empty() &&
      !ChiediSiNo("Conto di prima nota non definito, continuo "))
    return;
  if (CheckBox_pn1.Checked && TogliSpazi(Edit_pn1.Text).empty() &&
      !ChiediSiNo("Codice movimento non definito, continuo "))
    return;
  // Opened once the collection is posted, and only then: a due date marked paid before a posting
  // that is then refused would stay paid with nothing collected.
  ApriScadenzeDopo = CheckBox6.Visible && CheckBox6.Checked && ConScadenze;
  // Reached only when every check has passed or been accepted; the earlier returns leave the
  // window open for correction.
  Confermato = true;
  ModalResult = mrOk;
}

// Copies the window into a plain record so that the posting does not depend on the form. It must
// be called after the window closes and before the form is destroyed.
RecIngressiIncasso TFormIncDoc::Richiesta() const {
  RecIngressiIncasso r;
  // A box counts only if it is both visible and ticked: hidden ones may keep a tick from before
  // the layout changed.
  auto vale = [](const TCheckBox& c) { return c.Visible && c.Checked; };
  r.Edit1 = Edit1.Text;
  r.Edit2 = Edit2.Text;
  r.Edit3 = Edit3.Text;
  int a = 0, m = 0, g = 0;
  DecodeDate(DateTimePicker1.Date, a, m, g);
  r.Giorno = g, r.Mese = m, r.Anno = a;
  r.RadioButton1 = RadioButton1.Checked;
  r.CheckBox_pn1 = vale(CheckBox_pn1);
  r.ComboBox_pn1 = ComboBox_pn1.Text;
  r.Edit_pn1 = Edit_pn1.Text;
  r.Edit2_pn1 = Edit2_pn1.Text;
  // The second account is valid only together with the first, even if its own box is still ticked.
  r.CheckBox_pn2 = r.CheckBox_pn1 && vale(CheckBox_pn2);
  r.ComboBox_pn2 = ComboBox_pn2.Text;
  r.Edit_pn2 = Edit_pn2.Text;
  r.Cb_Edit2_pn2 = Cb_Edit2_pn2.Text;
  r.Cb_Edit2_pn2Visibile = Cb_Edit2_pn2.Visible;
  for (int i = 0; i < Cb_Edit2_pn2.Items.Count(); ++i) r.Cb_Edit2_pn2Elenco.push_back(Cb_Edit2_pn2.Items[i]);
  r.CheckBox2 = vale(CheckBox2);
  r.CheckBox3 = vale(CheckBox3);
  r.CheckBox4 = vale(CheckBox4);
  r.CheckBox_simp = vale(CheckBox_simp);
  r.CheckBox_Segn = vale(CheckBox_Segn);
  r.Label1 = Label1.Caption;
  r.Clienti = Clienti;
  r.Archivio = Archivio;
  r.Multiplo = Multiplo;
  r.ClientiDiversi = ClientiDiversi;
  r.Modifica = Modifica;
  r.Annulla = Annulla;
  r.ElencoDocumenti = Elenco;
  r.Numero = Numero;
  r.DataDocumento = TestoData;
  r.NomeChiamante = NomeChiamante;
  r.UltimoTipo = Righe.UltimoTipo;
  r.TestataMostrata = TestataMostrata;
  return r;
}

// Opens the window for the active kind of document and returns true when the user confirmed, which
// is not the same as posted: RegistraIncasso may still refuse.
bool ApriIncassoDocumento(const RecArgomentiIncasso& a) {
  using namespace qoIncDoc;
  const bool clienti = DocAttivo.TipoDocAttivo == 1;
  RecContestoDoc contesto;
  // Saved before the year is changed below; each way out after this point has to restore it.
  SalvaContestoDoc(contesto);
  int32_t numero = 0;
  if (a.Multiplo) {
    std::string n, resto;
    int anno = 0;
    // The reference of a run is split to get its first document's number and year, and
    // CompletaAnno is applied to that year. A single document carries only its number, so its year
    // is taken from the document's date.
    DividiRiferimentoDoc(a.Riferimento, n, anno, resto);
    numero = LeggiInteroOZero(n);
    if (anno > 0) DocAttivo.AnnoLavoro = CompletaAnno(anno);
  } else {
    numero = LeggiInteroAvvisa(a.Riferimento);
    const int anno = LeggiAnnoData(a.TestoData);
    if (anno > 0) DocAttivo.AnnoLavoro = anno;
  }
  if (numero < 1) {
    RipristinaContestoDoc(contesto);
    return false;
  }
  RecArchivio* archivio = clienti ? ArchClienti : ArchFornitori;
  // The archives are loaded only if they are not in memory yet, and the pointer is then taken
  // again, because the one read before loading may have been null.
  if (!archivio || !archivio->PE) {
    if (!CaricaArchiviTipo(AArticoli78)) {
      RipristinaContestoDoc(contesto);
      return false;
    }
    archivio = clienti ? ArchClienti : ArchFornitori;
  }
  // Saved only after the last early return, which is why the exits above restore the document
  // context alone.
  TSaveContoAttivo conto;
  SalvaContoAttivo(conto);
  auto f = std::make_unique<TFormIncDoc>();
  f->Clienti = clienti;
  f->Archivio = archivio;
  f->Numero = numero;
  f->Prepara(a);
  // The starting ticks are noted after Prepara has set them and before the user can touch them;
  // the comparison further down relies on this moment.
  const bool gruppo = f->CheckBox4.Checked, suddividi = f->CheckBox_simp.Checked, segna = f->CheckBox_Segn.Checked;
  f->ShowModal();
  // Comes before Richiesta, which copies the kind stored here in UltimoTipo. It does not wait for
  // a confirmation, but a change of an existing payment never alters the default.
  if (f->CheckBox5.Checked && !f->Modifica) f->MemorizzaTipoDefault();
  bool confermato = f->Confermato;
  if (confermato) {
    RecIngressiIncasso r = f->Richiesta();
    r.ApriScadenze = f->ApriScadenzeDopo;
    const bool registrato = RegistraIncasso(r);
    // The schedule opens only after a successful posting. On a refusal the user is told that the
    // due dates are as they were, unless RifiutoDetto says the refusal was already explained.
    if (f->ApriScadenzeDopo) {
      if (registrato)
        f->BitBtn_ScadClick(nullptr);
      else if (!r.RifiutoDetto)
        MostraAttenzione(std::string(clienti ? "L'incasso" : "Il pagamento") + " non è stato registrato. " +
                         kScadenzeComeErano);
    }
  }
  // The ticks kept in the shared settings: written only when one changed (a hidden box counts as
  // unchanged).
  auto cambiato = [](const TCheckBox& c, bool prima) { return c.Visible && c.Checked != prima; };
  // For a single document the grouping and splitting boxes are hidden by the layout, so only the
  // marking tick can have changed.
  const bool salva = f->Multiplo ? cambiato(f->CheckBox4, gruppo) || cambiato(f->CheckBox_simp, suddividi) ||
                                       cambiato(f->CheckBox_Segn, segna)
                                 : cambiato(f->CheckBox_Segn, segna);
  if (salva) {
    // The shared settings are loaded again just before writing, so that only the visible ticks
    // differ from what is stored and the other values go back as just read.
    CaricaParametriMulti();
    if (f->CheckBox4.Visible) ParametriMulti.IncassoUnicaRegOk = f->CheckBox4.Checked;
    if (f->CheckBox_simp.Visible) ParametriMulti.EcPerDocumentoOk = f->CheckBox_simp.Checked;
    if (f->CheckBox_Segn.Visible) ParametriMulti.SegnaMovimentiEcOk = f->CheckBox_Segn.Checked;
    SalvaParametriMulti();
  }
  // These three preferences are kept even when the window was cancelled, whereas the accounts are
  // remembered only after a confirmed new collection.
  UltIncDoc.IncDocUltimoPagamentoOk = f->CheckBox5.Checked;
  UltIncDoc.IncDocApriScadenzeOk = f->CheckBox6.Checked;
  UltIncDoc.IncDocScontoAutoOk = f->CheckBox_sc.Checked;
  if (confermato && !f->Modifica) MemorizzaContiRighe(f->Righe, clienti);
  SalvaParametriUltima();
  // The account goes back first and the document context last, the reverse of the order in which
  // they were saved.
  RipristinaContoAttivo(conto);
  RipristinaContestoDoc(contesto);
  return confermato;
}
