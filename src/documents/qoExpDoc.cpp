/*
 * Asks for the kind, year and series a document is to be exported to and shows the number it would
 * get there. The choice works directly on shared state: a change in the window moves DocAttivo and
 * the current series, and the next number is read from them. ApriEsportaDocumento therefore saves
 * that state first and puts it back unless OK was pressed; after OK the caller finds DocAttivo set
 * to the destination.
 */
#include "documents/qoExpDoc.h"

#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "documents/qoExpDocForm.h"
#include "documents/qonumfat.h"
#include "platform/ui/Layout.h"

namespace qoExpDoc {
namespace {

constexpr int kNumeroTipi = 7;

// The list item of a kind; the counter sale works on the sales invoices.
int IndiceTipo(TipoDocumento tipo) { return tipo >= 1 && tipo <= kNumeroTipi ? static_cast<int>(tipo) - 1 : 0; }

// 7 becomes 07; 12 and negative numbers are written as they are.
std::string DueCifre(int32_t n) { return n >= 0 && n < 10 ? "0" + std::to_string(n) : std::to_string(n); }

}  // namespace
}  // namespace qoExpDoc

namespace qoExpDoc {
namespace {

using F = TFormExpDoc;
constexpr DatiFinestra kFinestra{.Caption = "Esporta Documento", .Larghezza = 420, .Altezza = 300,
                                 .Bordo = bsDialog, .Icone = biSystemMenu, .Posizione = poScreenCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::RadioGroup_Tp12345>(" Esportare il documento nelle ... ", 12, 10, 190, 200)
        .Clic<&F::RadioGroup_Tp12345Click>(),
    Ctrl<&F::Label1>("dell'anno ", 216, 18, 70, 13),
    // Document files carry the year in two digits: a century more would land in the same files.
    Ctrl<&F::SpinEdit2>(nullptr, 292, 14, 80, 22)
        .Con([](TSpinEdit& s) {
          s.MinValue = kPrimoAnnoDocumenti;
          s.MaxValue = kUltimoAnnoDocumenti;
        })
        .Al<&TSpinEdit::OnChange, &F::SpinEdit2Change>(),
    Ctrl<&F::RadioGroup_boll>(" del bollettario ", 216, 46, 190, 164).Clic<&F::RadioGroup_bollClick>(),
    Ctrl<&F::Label3>(nullptr, 12, 220, 394, 20).Con([](TLabel& l) {
      l.AutoSize = false;
      l.Font.Color = clBlue;
      l.Font.Style = fsBold;
    }),
    Ctrl<&F::BitBtn1>("OK", 40, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::BitBtn1Click>(),
    Ctrl<&F::BitBtn3>("Help", 160, 8, kLarghezzaBottone, kAltezzaBottone)
        .Su<&F::Panel1>()
        .Con([](TBitBtn& b) { b.Kind = bkHelp; })
        .Clic<&F::BitBtn3Click>(),
    Ctrl<&F::BitBtn2>("Annulla", 280, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1>(),
};

}  // namespace
}  // namespace qoExpDoc

TFormExpDoc::TFormExpDoc() : TForm("TFormExpDoc") {
  // BitBtn2 has no click handler of its own: Esito stays 0 when it is pressed, which
  // ApriEsportaDocumento takes as a cancel.
  Cornice.Collega(*this, Panel1, JvGradient1, {.Ok = &BitBtn1, .Annulla = &BitBtn2});
  DisponiFinestra(*this, qoExpDoc::kFinestra, qoExpDoc::kControlli);
  Label1.FocusControl = &SpinEdit2;
}

// Needs the kind already set in DocAttivo, since tipoCaricato_ records it as the one the names
// belong to. The list is rebuilt, so callers set ItemIndex right after.
void TFormExpDoc::CaricaBollettari() {
  RadioGroup_boll.Items.Clear();
  for (int i = 0; i < NUM_BOLLETTARI; ++i) RadioGroup_boll.Items.Add(LeggiNomeBollettario(i));
  tipoCaricato_ = DocAttivo.TipoDocAttivo;
}

// Pronto stays false while the controls are filled, so their events do not recompute on half-set
// choices; one CalcolaDestinazione follows at the end. The items must be added in the order of
// kinds 1 to 7, because a kind is its item's index plus 1.
void TFormExpDoc::Inizializza() {
  Pronto = false;
  RadioGroup_Tp12345.Items.Clear();
  for (const char* nome : {"Fatture Clienti", "DdT Clienti", "Ordini Clienti"}) RadioGroup_Tp12345.Items.Add(nome);
  RadioGroup_Tp12345.Items.Add(LeggiNomePreventivi());
  for (const char* nome : {"Fatture Fornitori", "DdT Fornitori", "Ordini Fornitori"}) RadioGroup_Tp12345.Items.Add(nome);
  RadioGroup_Tp12345.ItemIndex = qoExpDoc::IndiceTipo(DocAttivo.TipoDocAttivo);
  // A kind outside 1 to 7 falls on item 0, so 8 becomes 1 here, before the series are loaded for
  // it.
  DocAttivo.TipoDocAttivo = static_cast<TipoDocumento>(RadioGroup_Tp12345.ItemIndex + 1);
  SpinEdit2.Value = DocAttivo.AnnoLavoro;
  CaricaBollettari();
  RadioGroup_boll.ItemIndex = LeggiBollettarioPredefinito();
  Pronto = true;
  CalcolaDestinazione();
}

void TFormExpDoc::CalcolaDestinazione() {
  if (!Pronto) return;
  Pronto = false;  // the refill below selects a series: no second pass
  DocAttivo.TipoDocAttivo = static_cast<TipoDocumento>(RadioGroup_Tp12345.ItemIndex + 1);
  // The default series is selected again only when the kind changes; a new year keeps the chosen
  // one.
  if (DocAttivo.TipoDocAttivo != tipoCaricato_) {
    CaricaBollettari();
    RadioGroup_boll.ItemIndex = LeggiBollettarioPredefinito();
  }
  DocAttivo.AnnoLavoro = SpinEdit2.Value;
  RadioGroup_boll.Visible = !BollettarioUnico();
  if (!RadioGroup_boll.Visible) RadioGroup_boll.ItemIndex = 0;
  ImpostaBollettario(RadioGroup_boll.ItemIndex < 0 ? 0 : RadioGroup_boll.ItemIndex);
  // Kind, year and series must all be set by now, as the number depends on them; the result is
  // left in NumDocAttivo.
  LeggiProssimoNumero();
  Label3.Caption = " con il N. " + qoExpDoc::DueCifre(DocAttivo.NumDocAttivo);
  Pronto = true;
}

void TFormExpDoc::RadioGroup_Tp12345Click(TObject*) { CalcolaDestinazione(); }
void TFormExpDoc::SpinEdit2Change(TObject*) { CalcolaDestinazione(); }
void TFormExpDoc::RadioGroup_bollClick(TObject*) { CalcolaDestinazione(); }

void TFormExpDoc::BitBtn1Click(TObject*) {
  Esito = 1;
  ModalResult = mrOk;
}

void TFormExpDoc::BitBtn3Click(TObject*) { ApriGuida(PaginaAiuto); }

uint8_t ApriEsportaDocumento(const std::string& guida) {
  RecContestoDoc contesto;
  // Saved before the form exists, since Inizializza already changes the kind and the series.
  SalvaContestoDoc(contesto);
  // Browsing the kinds makes their series current: a cancelled choice puts every kind's back.
  int32_t attivi[NUM_TABELLE_TIPI_DOC];
  for (int i = 0; i < NUM_TABELLE_TIPI_DOC; ++i) attivi[i] = Bollettari[i].BollettarioAttivo;
  uint8_t esito = 0;
  {
    TFormExpDoc f;
    f.PaginaAiuto = guida;
    f.Inizializza();
    f.ShowModal();
    esito = f.Esito;
    if (esito == 1) {
      // The number may have been taken while the window was open.
      f.Pronto = true;
      f.CalcolaDestinazione();
    }
  }
  // Esito is 1 only after OK, so closing the window in some other way restores the state too.
  if (esito != 1) {
    for (int i = 0; i < NUM_TABELLE_TIPI_DOC; ++i) Bollettari[i].BollettarioAttivo = attivi[i];
    RipristinaContestoDoc(contesto);
  }
  return esito;
}
