// The print window's tab "Anticipo Fatture": one sales invoice split into instalments by a payment
// code, edited in a grid and appended to any due-date register (for an advance from a bank).
// The register is addressed by its code, for posting as for viewing: positions in the list and
// codes differ as soon as a register was deleted or numbered by hand.
#include <algorithm>
#include <vector>

#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoTabArc.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglScad.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoServTab.h"
#include "common/qoServizi.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/gfx/Canvas.h"
#include "platform/os/Clock.h"
#include "printing/qofattst.h"
#include "printing/qofattstForm.h"
#include "printing/qofattstUscite.h"

namespace qofattstAnticipo {

constexpr int kRigheAnticipo = 24;
constexpr int kAreaScadenze = 14;  // access area "Scadenze"
constexpr int kRata = 0, kGiorno = 1, kData = 2, kImporto = 3, kPagato = 4;

// The codes of the registers in the order the list shows them, and the invoice whose instalments
// the grid holds: "Calcola" and "Riporta Scadenze" work on that invoice, whatever document the
// window read since.
struct RecStatoAnticipo {
  std::vector<int32_t> Codici;
  bool Fattura = false;  // the grid was computed for the invoice below
  RecTestataDoc Testata;
  std::string Numero;
};
RecStatoAnticipo Stato;

void AzzeraStatoAnticipo() { Stato = {}; }

// The text's date as day, month and year; false when it is blank or not a date of the calendar.
bool DataValida(const std::string& testo, int& g, int& m, int& a) {
  if (TestoVuoto(testo)) return false;
  int16_t gg = 0, mm = 0, aa = 0;
  if (!LeggiData(testo, gg, mm, aa)) return false;
  g = gg, m = mm, a = CompletaAnno(aa);
  return IsValidDate(a, m, g);
}

// The register chosen in the list: its code, 0 when none.
int32_t CodiceScelto(const TFormFattSt& f) {
  const int i = f.ComboBox1.ItemIndex;
  return i >= 0 && i < static_cast<int>(Stato.Codici.size()) ? Stato.Codici[static_cast<size_t>(i)] : 0;
}

void CaricaScadenzari(TFormFattSt& f) {
  CaricaCodiciScadenzari();
  Stato.Codici.clear();
  f.ComboBox1.Items.Clear();
  for (CodS* c = ListeScadenze.PrimoScadenzario; c; c = c->Psucc) {
    f.ComboBox1.Items.Add(c->Descr);
    Stato.Codici.push_back(c->Codice);
  }
  const int n = f.ComboBox1.Items.Count();
  f.ComboBox1.ItemIndex = n == 0 ? -1 : std::clamp(UltFattSt.FattStScadenzario, 0, n - 1);
  f.AnticipoCaricato = true;
}

// The register of the list (the one chosen, or the one named in it); a register not there yet is
// offered for creation and then chosen. 0 when there is none.
int32_t RegistroAnticipo(TFormFattSt& f) {
  if (!f.AnticipoCaricato) CaricaScadenzari(f);
  const int32_t scelto = CodiceScelto(f);
  if (scelto > 0) return scelto;
  CodS* c = TrovaOCreaScadenzario(f.ComboBox1.Text);
  if (!c) return 0;
  const int32_t codice = c->Codice;
  CaricaScadenzari(f);
  for (size_t i = 0; i < Stato.Codici.size(); ++i)
    if (Stato.Codici[i] == codice) f.ComboBox1.ItemIndex = static_cast<int>(i);
  return codice;
}

}  // namespace qofattstAnticipo

namespace qofattstAnticipo {
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoAnticipo);
}  // namespace qofattstAnticipo

// Every row of the grid emptied: what it showed belonged to another computation.
static void SvuotaRateAnticipo(TFormFattSt& f) {
  TStringGrid& g = f.StringGrid2;
  for (int r = 1; r < g.RowCount; ++r)
    for (int c = 0; c < g.ColCount; ++c) g.Cells(c, r) = "";
}

void PreparaAnticipo(TFormFattSt& f) {
  using namespace qofattstAnticipo;
  if (!f.AnticipoCaricato) CaricaScadenzari(f);
  Stato.Fattura = false;
  SvuotaRateAnticipo(f);
  DocAttivo.AnnoLavoro = f.SpinEdit5.Value;
  // A document that cannot be read leaves the header as the last read left it: the tab would then
  // compute, and write, another invoice's rows under the number shown. It computes none.
  const RecTestataDoc letta = TestataDoc;
  AzzeraTestata();
  PassiStampaDoc.LeggiDocumentoStampa(f.SpinEdit4.Value);
  if (TestataDoc.NumeroDoc != f.SpinEdit4.Value) {
    TestataDoc = letta;
    f.Edit1.Text = "";
    f.LabelAntNome.Caption = "";
    f.LabelAntFattura.Caption = "Fattura N° " + std::to_string(f.SpinEdit4.Value) + " non trovata";
    f.LabelAntTotale.Caption = "";
    return;
  }
  Stato.Testata = TestataDoc;
  Stato.Numero = FormattaNumeroCompleto();
  Stato.Fattura = true;
  const RecTestataDoc& t = Stato.Testata;
  f.Edit1.Text = t.CodiceScadenze == 0 ? std::string() : std::to_string(t.CodiceScadenze);
  f.LabelAntNome.Caption = TogliSpazi(t.NomeDestinatario);
  f.LabelAntFattura.Caption =
      "Fattura N° " + LeggiNumeroDocumento() + " del " + FormattaData(t.GiornoDoc, t.MeseDoc, t.AnnoDoc);
  f.LabelAntTotale.Caption = "Totale Fattura " + FormattaNumero(ParametriSys.FormatoImporti, false, t.TotaleDocumento);
  CalcolaRateAnticipo(f);
}

void CalcolaRateAnticipo(TFormFattSt& f) {
  using namespace qofattstAnticipo;
  TStringGrid& g = f.StringGrid2;
  const char* titoli[5] = {"Rata", "", "Data", "Importo", "P"};
  for (int c = 0; c < 5; ++c) g.Cells(c, 0) = titoli[c];
  SvuotaRateAnticipo(f);
  if (!Stato.Fattura) return;
  const RecTestataDoc& t = Stato.Testata;
  // A blank or unreadable code is code 0: one instalment at the invoice date.
  const int32_t codice = std::max(0, LeggiInteroOZero(TogliSpazi(f.Edit1.Text)));
  int rate = 0;
  std::string importoRata, date;
  bool ultima = false;
  CalcolaScadenze(t.GiornoDoc, t.MeseDoc, t.AnnoDoc, codice, t.TotaleDocumento, rate, importoRata, ultima, date);
  const int formato = ParametriSys.FormatoImporti;
  const double rata = rate > 0 ? ArrotondaNumero(formato, t.TotaleDocumento / rate) : 0;
  std::string resto = date;
  for (int r = 1; r <= kRigheAnticipo; ++r) {
    g.Cells(kRata, r) = std::to_string(r);
    const std::string data = TogliSpazi(EstraiParte(resto, ' '));
    g.Cells(kData, r) = data;
    if (data.empty()) {
      g.Cells(kGiorno, r) = g.Cells(kImporto, r) = g.Cells(kPagato, r) = "";
      continue;
    }
    g.Cells(kGiorno, r) = NomeGiornoBreveData(data);
    g.Cells(kImporto, r) =
        r < rate ? importoRata : FormattaNumero(formato, false, ArrotondaNumero(formato, t.TotaleDocumento - (r - 1) * rata));
    g.Cells(kPagato, r) = "";
  }
}

void RiportaScadenzeAnticipo(TFormFattSt& f) {
  using namespace qofattstAnticipo;
  // Only rows computed for the invoice the tab names are written, and under that invoice.
  if (!Stato.Fattura) return;
  const int32_t registro = RegistroAnticipo(f);
  if (registro <= 0) return;
  const RecTestataDoc& t = Stato.Testata;
  const double segno = t.NotaCredito ? -1 : 1;
  const int32_t dataPagamento = t.Incassato ? CompattaDataValida(t.GiornoPag, t.MesePag, t.AnnoPag) : 0;
  struct Rata {
    int g = 0, m = 0, a = 0;
    double importo = 0;
    bool pagato = false;
  };
  std::vector<Rata> rate;
  for (int r = 1; r <= kRigheAnticipo; ++r) {
    Rata x;
    if (!DataValida(f.StringGrid2.Cells(kData, r), x.g, x.m, x.a)) continue;
    x.importo = LeggiNumeroAvvisa(f.StringGrid2.Cells(kImporto, r), ParametriSys.FormatoImportiScad);
    x.pagato = ControllaPagato(f.StringGrid2.Cells(kPagato, r));
    rate.push_back(x);
  }
  // Each row annotated as its place among the rows written: "1/3", "2/3", "3/3".
  int n = 0;
  for (const Rata& x : rate)
    RegistraRataDocumento(t.NomeDestinatario, Stato.Numero, x.importo * segno, t.GiornoDoc, t.MeseDoc, t.AnnoDoc, x.g,
                          x.m, x.a, false, x.pagato, registro, ++n, static_cast<int>(rate.size()), dataPagamento);
  if (n > 0) MostraMessaggio("Le Scadenze sono state riportate");
}

void TFormFattSt::TabAnticipoShow(TObject*) { PreparaAnticipo(*this); }

void TFormFattSt::RadioGroup2Click(TObject*) { Button3.Visible = RadioGroup2.ItemIndex == 1; }

void TFormFattSt::Button3Click(TObject*) { CalcolaRateAnticipo(*this); }

void TFormFattSt::SpeedButton3Click(TObject*) {
  std::string valore;
  ScegliCodiceScadenze(TogliSpazi(Edit1.Text), ArchClienti, valore);
  if (TestoVuoto(valore)) return;
  Edit1.Text = TogliSpazi(valore);
  CalcolaRateAnticipo(*this);
}

void TFormFattSt::StringGrid2KeyDown(TObject*, uint16_t& key, TShiftState) {
  using namespace qofattstAnticipo;
  if (key != VK_RETURN && key != VK_TAB) return;
  TStringGrid& g = StringGrid2;
  const int c = g.Col, r = g.Row;
  if (c == kData) {
    const std::string testo = TogliSpazi(g.Cells(kData, r));
    g.Cells(kData, r) = testo.empty() ? FormattaDataOggi() : ControllaData(testo);
    g.Cells(kGiorno, r) = NomeGiornoBreveData(g.Cells(kData, r));
  } else if (c == kImporto) {
    g.Cells(kImporto, r) = ControllaNumero(g.Cells(kImporto, r), ParametriSys.FormatoImportiScad);
  }
  if (key != VK_RETURN) return;
  key = 0;
  if (c < kData)
    g.Col = kData;
  else if (c == kData)
    g.Col = kImporto;
  else if (r < g.RowCount - 1) {
    g.Row = r + 1;
    g.Col = kData;
  }
}

void TFormFattSt::StringGrid2DrawCell(TObject*, int col, int row, TRect rect, TGridDrawState) {
  using namespace qofattstAnticipo;
  TCanvas* cv = StringGrid2.Canvas;
  if (!cv || row < 1 || col < kData) return;
  TColor sfondo = row % 2 == 1 ? clWhite : ParametriSys.ColoreRigheGriglia;
  if (col == kPagato) sfondo = RegolaLuminosita(sfondo, -6);
  cv->Brush.Color = sfondo;
  cv->Font.Color = col == kData ? static_cast<TColor>(0x800000) : col == kImporto ? static_cast<TColor>(0x000080)
                                                                                   : static_cast<TColor>(0x0000FF);
  const std::string& testo = StringGrid2.Cells(col, row);
  if (col == kImporto)
    cv->TextRect(rect, rect.Right - cv->TextWidth(testo) - 2, rect.Top + 2, testo);
  else
    cv->TextRect(rect, rect.Left + 2, rect.Top + 2, testo);
}

void TFormFattSt::JvXPButton1Click(TObject*) { RiportaScadenzeAnticipo(*this); }

void TFormFattSt::JvXPButton2Click(TObject*) {
  using namespace qofattstAnticipo;
  const int32_t registro = RegistroAnticipo(*this);
  CodS* trovato = nullptr;
  for (CodS* c = ListeScadenze.PrimoScadenzario; c && !trovato; c = c->Psucc)
    if (c->Codice == registro) trovato = c;
  if (!trovato) return;
  // The register opens for editing: the due-date right with change, as its own window asks.
  if (!ControllaAccesso(qofattstAnticipo::kAreaScadenze, true, true)) return;
  if (!ApriScadenze) {
    MostraMessaggio("Funzione non ancora disponibile");
    return;
  }
  ScadenzarioAttivo.CodiceScadenzario = FormattaInteroZeri(trovato->Codice, 4);
  ScadenzarioAttivo.DescrScadenzario = trovato->Descr;
  const std::string percorso = PercorsoScadenzario(ScadenzarioAttivo.CodiceScadenzario);
  if (!BloccaFileArchivio(percorso, "Scadenze")) return;
  if (CaricaScadenze()) ApriScadenze(0, false, "scadenze\\in_scadenza.html");
  SbloccaFileArchivio(percorso);
}
