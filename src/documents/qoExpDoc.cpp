#include "documents/qoExpDoc.h"

#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "documents/qoExpDocForm.h"
#include "documents/qonumfat.h"

namespace {

constexpr int kNumeroTipi = 7;

// The list item of a kind; the counter sale works on the sales invoices.
int IndiceTipo(TipoDocumento tipo) { return tipo >= 1 && tipo <= kNumeroTipi ? static_cast<int>(tipo) - 1 : 0; }

std::string DueCifre(int32_t n) { return n >= 0 && n < 10 ? "0" + std::to_string(n) : std::to_string(n); }

}  // namespace

TFormExpDoc::TFormExpDoc() : TForm("TFormExpDoc") {
  Caption = "Esporta Documento";
  BorderStyle = bsDialog;
  BorderIcons = biSystemMenu;
  Position = poScreenCenter;
  SetClientSize(420, 300);

  RadioGroup_Tp12345.Caption = " Esportare il documento nelle ... ";
  RadioGroup_Tp12345.SetBounds(12, 10, 190, 200);
  RadioGroup_Tp12345.OnClick = Evento(this, &TFormExpDoc::RadioGroup_Tp12345Click);

  Label1.Caption = "dell'anno ";
  Label1.SetBounds(216, 18, 70, 13);
  Label1.FocusControl = &SpinEdit2;
  SpinEdit2.SetBounds(292, 14, 80, 22);
  // Document files carry the year in two digits: a century more would land in the same files.
  SpinEdit2.MinValue = kPrimoAnnoDocumenti;
  SpinEdit2.MaxValue = kUltimoAnnoDocumenti;
  SpinEdit2.OnChange = Evento(this, &TFormExpDoc::SpinEdit2Change);

  RadioGroup_boll.Caption = " del bollettario ";
  RadioGroup_boll.SetBounds(216, 46, 190, 164);
  RadioGroup_boll.OnClick = Evento(this, &TFormExpDoc::RadioGroup_bollClick);

  Label3.SetBounds(12, 220, 394, 20);
  Label3.AutoSize = false;
  Label3.Font.Color = clBlue;
  Label3.Font.Style = fsBold;
  Label3.ParentFont = false;

  PreparaBarraBottoni(Panel1, JvGradient1);
  PreparaBottone(BitBtn1, "OK", 40, Evento(this, &TFormExpDoc::BitBtn1Click));
  BitBtn1.Kind = bkOK;
  BitBtn1.Default = true;
  PreparaBottone(BitBtn3, "Help", 160, Evento(this, &TFormExpDoc::BitBtn3Click));
  BitBtn3.Kind = bkHelp;
  PreparaBottone(BitBtn2, "Annulla", 280, Evento(this, &TFormExpDoc::BitBtn2Click));
  BitBtn2.Kind = bkCancel;
  BitBtn2.Cancel = true;

  OnShow = Evento(this, &TFormExpDoc::FormShow);
  Realign();
}

void TFormExpDoc::FormShow(TObject*) { ApplicaColoriFinestra(*this, &JvGradient1, &Panel1); }

void TFormExpDoc::CaricaBollettari() {
  RadioGroup_boll.Items.Clear();
  for (int i = 0; i < NUM_BOLLETTARI; ++i) RadioGroup_boll.Items.Add(LeggiNomeBollettario(i));
  tipoCaricato_ = DocAttivo.TipoDocAttivo;
}

void TFormExpDoc::Inizializza() {
  Pronto = false;
  RadioGroup_Tp12345.Items.Clear();
  for (const char* nome : {"Fatture Clienti", "DdT Clienti", "Ordini Clienti"}) RadioGroup_Tp12345.Items.Add(nome);
  RadioGroup_Tp12345.Items.Add(LeggiNomePreventivi());
  for (const char* nome : {"Fatture Fornitori", "DdT Fornitori", "Ordini Fornitori"}) RadioGroup_Tp12345.Items.Add(nome);
  RadioGroup_Tp12345.ItemIndex = IndiceTipo(DocAttivo.TipoDocAttivo);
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
  if (DocAttivo.TipoDocAttivo != tipoCaricato_) {
    CaricaBollettari();
    RadioGroup_boll.ItemIndex = LeggiBollettarioPredefinito();
  }
  DocAttivo.AnnoLavoro = SpinEdit2.Value;
  RadioGroup_boll.Visible = !BollettarioUnico();
  if (!RadioGroup_boll.Visible) RadioGroup_boll.ItemIndex = 0;
  ImpostaBollettario(RadioGroup_boll.ItemIndex < 0 ? 0 : RadioGroup_boll.ItemIndex);
  LeggiProssimoNumero();
  Label3.Caption = " con il N. " + DueCifre(DocAttivo.NumDocAttivo);
  Pronto = true;
}

void TFormExpDoc::RadioGroup_Tp12345Click(TObject*) { CalcolaDestinazione(); }
void TFormExpDoc::SpinEdit2Change(TObject*) { CalcolaDestinazione(); }
void TFormExpDoc::RadioGroup_bollClick(TObject*) { CalcolaDestinazione(); }

void TFormExpDoc::BitBtn1Click(TObject*) {
  Esito = 1;
  ModalResult = mrOk;
}

void TFormExpDoc::BitBtn2Click(TObject*) { ModalResult = mrCancel; }

void TFormExpDoc::BitBtn3Click(TObject*) { ApriGuida(PaginaAiuto); }

uint8_t ApriEsportaDocumento(const std::string& guida) {
  RecContestoDoc contesto;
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
  if (esito != 1) {
    for (int i = 0; i < NUM_TABELLE_TIPI_DOC; ++i) Bollettari[i].BollettarioAttivo = attivi[i];
    RipristinaContestoDoc(contesto);
  }
  return esito;
}
