#include <algorithm>

#include "archive/qoMagazz.h"
#include "archive/qoMagazzForm.h"
#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglRighe.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoLarCol.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/Layout.h"

namespace qoMagazzWin {
namespace {

using D = TFormMagDef;
constexpr DatiFinestra kFinestraDef{.Caption = "Scelta Magazzino Attivo", .Larghezza = 548, .Altezza = 140,
                                    .Bordo = bsDialog, .Icone = biSystemMenu, .Posizione = poMainFormCenter};
constexpr RigaFinestra<D> kControlliDef[] = {
    Ctrl<&D::Label1>("Magazzino da movimentare", 12, 12, 200, 16),
    Ctrl<&D::ComboBox1>(nullptr, 12, 32, 300, 21)
        .Suggerisce("Magazzino di default per gli articoli ricercati ed inseriti nel dettaglio")
        .Con([](TComboBox& c) { c.Style = csDropDownList; }),
    Ctrl<&D::CheckBox1>("Assegnare questo magazzino ai nuovi articoli ricercati ed inseriti nel dettaglio", 12, 64,
                        520, 17),
    Ctrl<&D::BitBtn1>("OK", 178, 8, kLarghezzaBottone, kAltezzaBottone).Su<&D::Panel1n>(),
    Ctrl<&D::BitBtn2>("&Annulla", 288, 8, kLarghezzaBottone, kAltezzaBottone).Su<&D::Panel1n>(),
};

using M = TFormMagazz;
constexpr DatiFinestra kFinestraMag{.Nome = "FormMagazz", .Caption = "Movimentazione dei Magazzini",
                                    .Larghezza = 760, .Altezza = 470, .Posizione = poMainFormCenter};
constexpr TAnchors kTutti = akLeft | akTop | akRight | akBottom;
constexpr TAnchors kSotto = akLeft | akBottom;
constexpr RigaFinestra<M> kControlliMag[] = {
    Ctrl<&M::Label_Titolo>(nullptr, 8, 4, 400, 24).Con([](TLabel& l) {
      l.Font.Size = 14;
      l.Font.Style = fsBold;
    }),
    Ctrl<&M::Label_Nota>(nullptr, 8, 30, 744, 16).Ancora(akLeft | akTop | akRight),
    Ctrl<&M::StringGrid1>(nullptr, 8, 50, 744, 270).Ancora(kTutti),
    Ctrl<&M::Label_Avviso>(nullptr, 8, 324, 744, 16).Ancora(kSotto).Nascosta().Con([](TLabel& l) {
      l.Font.Color = clRed;
      l.Font.Style = fsBold;
    }),
    Ctrl<&M::RadioGroup1>(" Selezionare il magazzino da ... ", 8, 344, 260, 76).Ancora(kSotto),
    Ctrl<&M::CheckBox1>("Scarica tutti gli articoli da questo magazzino", 280, 352, 400, 17).Ancora(kSotto),
    Ctrl<&M::ComboBox1>(nullptr, 280, 378, 260, 21).Ancora(kSotto).Con([](TComboBox& c) { c.Style = csDropDownList; }),
    Ctrl<&M::BitBtn1>("Ok", 560, 8, kLarghezzaBottone, kAltezzaBottone).Su<&M::Panel1n>(),
    Ctrl<&M::BitBtn2>("Chiudi", 660, 8, kLarghezzaBottone, kAltezzaBottone).Su<&M::Panel1n>(),
};

// Rows that cannot be posted as chosen.
constexpr TColor kColoreAvviso = 0xC0C0FF;

bool Marcata(const TStringGrid& g, int r) { return !g.Cells(1, r).empty() && g.Cells(1, r)[0] == '*'; }

}  // namespace
}  // namespace qoMagazzWin

// ---------------------------------------------------------------------------------------------
// "Scelta Magazzino Attivo"

TFormMagDef::TFormMagDef() : TForm("TFormMagDef") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Ok = &BitBtn1, .Annulla = &BitBtn2});
  DisponiFinestra(*this, qoMagazzWin::kFinestraDef, qoMagazzWin::kControlliDef);
}

bool ScegliMagazzinoAttivo() {
  TFormMagDef f;
  CaricaComboMagazzini(f.ComboBox1);
  f.ComboBox1.ItemIndex = std::clamp(StatoMagazzini.IndiceAttivo, 0, std::max(0, f.ComboBox1.Items.Count() - 1));
  f.CheckBox1.Checked = StatoMagazzini.Attivo;
  if (f.ShowModal() != mrOk) return false;
  StatoMagazzini.IndiceAttivo = std::max(0, static_cast<int>(f.ComboBox1.ItemIndex));
  StatoMagazzini.Attivo = f.CheckBox1.Checked;
  return true;
}

// ---------------------------------------------------------------------------------------------
// "Movimentazione dei Magazzini"

TFormMagazz::TFormMagazz() : TForm("TFormMagazz") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Ok = &BitBtn1, .Annulla = &BitBtn2, .Simboli = false});
  DisponiFinestra(*this, qoMagazzWin::kFinestraMag, qoMagazzWin::kControlliMag);
  RadioGroup1.Items.Add("Scaricare");
  RadioGroup1.Items.Add("Caricare");
  RadioGroup1.ItemIndex = 0;
  StringGrid1.FixedCols = 5;
  StringGrid1.Options = StringGrid1.Options | goEditing | goTabs;
  CheckBox1.OnClick = Evento(this, &TFormMagazz::CheckBox1Click);
  ComboBox1.OnChange = Evento(this, &TFormMagazz::ComboBox1Change);
  RadioGroup1.OnClick = Evento(this, &TFormMagazz::RadioGroup1Click);
  StringGrid1.OnDblClick = Evento(this, &TFormMagazz::StringGrid1DblClick);
  StringGrid1.OnKeyDown = [this](TObject* s, uint16_t& k, TShiftState sh) { StringGrid1KeyDown(s, k, sh); };
  BitBtn1.OnClick = Evento(this, &TFormMagazz::BitBtn1Click);
  StringGrid1.DefaultDrawing = false;
  StringGrid1.OnDrawCell = Evento(this, &TFormMagazz::StringGrid1DrawCell);
}

int TFormMagazz::NumeroScelta(const std::string& cella) {
  const std::string t = TogliSpazi(TroncaPrimaDi(cella, "-"));
  bool errore = false;
  const int n = t.empty() ? 0 : LeggiIntero(t, errore);
  return errore ? 0 : n;
}

int TFormMagazz::ColonnaScelta() const {
  if (modo_ == 1) return RadioGroup1.ItemIndex == 1 ? ColonnaCarico() : ColonnaScarico();
  return ColonnaScarico();
}

void TFormMagazz::Prepara(int modo, bool comandi) {
  modo_ = std::clamp(modo, 0, 2);
  comandi_ = comandi;
  numMag_ = NumeroMagazzini();
  struct Aspetto {
    const char* titolo;
    TColor colore;
    const char* ok;
    const char* nota;
    const char* avviso;
  };
  static const Aspetto kModi[] = {
      {"Scarica  Merce", clGreen, "Ok", "Scelta dei Magazzini da dove Scaricare la merce",
       "Attenzione! Selezionare opportunamente i magazzini da scaricare"},
      {"Sposta  Merce", clGreen, "Sposta",
       "Attenzione! Lo spostamento della merce effettua le registrazioni in prima nota magazzino.",
       "Attenzione! Selezionare opportunamente i magazzini da scaricare e caricare"},
      {"Carica  Merce", clBlue, "Ok", "Scelta dei Magazzini da dove Caricare la merce",
       "Attenzione! Selezionare opportunamente i magazzini da caricare"},
  };
  const Aspetto& a = kModi[modo_];
  Label_Titolo.Caption = a.titolo;
  Label_Titolo.Font.Color = a.colore;
  BitBtn1.Caption = a.ok;
  Label_Nota.Caption = a.nota;
  Label_Avviso.Caption = a.avviso;
  RadioGroup1.Visible = modo_ == 1;
  RadioGroup1.ItemIndex = modo_ == 2 ? 1 : 0;
  BitBtn1.Visible = comandi;
  CheckBox1.Visible = comandi;
  ComboBox1.Visible = comandi;
  CaricaComboMagazzini(ComboBox1);
  ComboBox1.ItemIndex = ComboBox1.Items.Count() > 0 ? 0 : -1;

  int righe = 0;
  for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) ++righe;
  TStringGrid& g = StringGrid1;
  g.ColCount = numMag_ + (modo_ == 1 ? 7 : 6);
  g.RowCount = righe + 1;
  g.FixedRows = 1;
  g.Cells(1, 0) = "N.";
  g.Cells(2, 0) = "Cod.";
  g.Cells(3, 0) = "Descrizione";
  g.Cells(4, 0) = "Q.tà";
  for (int n = 1; n <= numMag_; ++n) g.Cells(4 + n, 0) = FormattaMagazzino(n);
  g.Cells(ColonnaScarico(), 0) = modo_ == 2 ? "Carica su" : "Scarica da";
  if (modo_ == 1) g.Cells(ColonnaCarico(), 0) = "Carica su";
  const std::vector<int> passaggio = LeggiPassaggioMagazzini();
  const int base = TrovaCampoDef(ArchArticoli, 22);
  int i = 0;
  for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc, ++i) {
    const int riga = i + 1;
    const RecRigaLista& l = r->Riga;
    g.Cells(1, riga) = std::to_string(riga);
    g.Cells(2, riga) = l.Codice;
    g.Cells(3, riga) = l.Descrizione;
    g.Cells(4, riga) = FormattaNumero(ParametriSys.FormatoQuantita, true, ArrotondaNumero(ParametriSys.FormatoQuantita, l.Quantita));
    std::string quantita;
    ELEM* e = TogliSpazi(l.Codice).empty() ? nullptr : CercaArticolo(TogliSpazi(l.Codice), 1);
    if (e && base > 0) {
      for (int n = 1; n <= numMag_; ++n) {
        std::string q;
        LeggiCampoElementoTrim(ArchArticoli, e, base + n, q);
        quantita += SostituisciCarattere(q, '|', ' ') + "|";
      }
    }
    g.Cells(0, riga) = quantita;
    const int m = i < static_cast<int>(passaggio.size()) ? passaggio[i] : 0;
    g.Cells(ColonnaScarico(), riga) = FormattaMagazzino(m);
  }
  g.ColWidths(0) = 3;
  AdattaColonneGriglia(g, 1, g.ColCount - 1, 0, g.RowCount - 1, -1, false);
  g.ColWidths(0) = 3;
  ControllaTutte();
  g.LeftCol = g.FixedCols;
  if (g.RowCount > 1) {
    g.Row = 1;
    g.Col = ColonnaScarico();
  }
}

bool TFormMagazz::ControllaRigaMagazzini(int r, bool& errore) {
  TStringGrid& g = StringGrid1;
  std::string quantita = g.Cells(0, r);
  std::vector<double> valori(static_cast<size_t>(numMag_), 0);
  for (int n = 1; n <= numMag_; ++n) {
    const std::string q = EstraiParte(quantita, '|');
    g.Cells(4 + n, r) = q;
    bool e = false;
    valori[static_cast<size_t>(n - 1)] = TestoVuoto(q) ? 0 : LeggiNumero(q, ParametriSys.FormatoQuantita, e);
    if (e) valori[static_cast<size_t>(n - 1)] = 0;
  }
  bool e = false;
  const std::string testoQ = g.Cells(4, r);
  const double q = TestoVuoto(testoQ) ? 0 : LeggiNumero(testoQ, ParametriSys.FormatoQuantita, e);
  errore = errore || e;
  const auto magazzino = [this](int n) { return n >= 1 && n <= numMag_; };
  const int scelta = NumeroScelta(g.Cells(ColonnaScarico(), r));
  if (magazzino(scelta)) g.Cells(ColonnaScarico(), r) = FormattaMagazzino(scelta);
  int carico = 0;
  if (modo_ == 1) {
    carico = NumeroScelta(g.Cells(ColonnaCarico(), r));
    if (magazzino(carico)) g.Cells(ColonnaCarico(), r) = FormattaMagazzino(carico);
  }
  if (!NumeroNonZero(q)) return !qoMagazzWin::Marcata(g, r);
  bool valida = magazzino(scelta);
  if (valida && modo_ != 2 && valori[static_cast<size_t>(scelta - 1)] < q) valida = false;
  if (modo_ == 1 && (!magazzino(carico) || carico == scelta)) valida = false;
  g.Cells(1, r) = (valida ? "" : "*") + std::to_string(r);
  return valida;
}

void TFormMagazz::ControllaTutte() {
  bool errore = false;
  for (int r = 1; r < StringGrid1.RowCount; ++r) ControllaRigaMagazzini(r, errore);
  SegnalaDatiErrati(errore, "");
  AggiornaAvviso();
}

void TFormMagazz::AggiornaAvviso() {
  bool marcata = false;
  for (int r = 1; r < StringGrid1.RowCount && !marcata; ++r) marcata = qoMagazzWin::Marcata(StringGrid1, r);
  Label_Avviso.Visible = BitBtn1.Visible && marcata;
}

void TFormMagazz::RiempiTutte() {
  const int n = ComboBox1.ItemIndex + 1;
  const int c = ColonnaScelta();
  for (int r = 1; r < StringGrid1.RowCount; ++r) StringGrid1.Cells(c, r) = FormattaMagazzino(n);
  ControllaTutte();
}

void TFormMagazz::CheckBox1Click(TObject*) {
  const bool scarica = RadioGroup1.ItemIndex != 1;
  CheckBox1.Caption = scarica ? "Scarica tutti gli articoli da questo magazzino"
                              : "Carica tutti gli articoli su questo magazzino";
  if (CheckBox1.Checked) RiempiTutte();
}

void TFormMagazz::ComboBox1Change(TObject*) {
  if (CheckBox1.Checked) RiempiTutte();
}

void TFormMagazz::RadioGroup1Click(TObject*) {
  CheckBox1.Caption = RadioGroup1.ItemIndex != 1 ? "Scarica tutti gli articoli da questo magazzino"
                                                 : "Carica tutti gli articoli su questo magazzino";
}

void TFormMagazz::StringGrid1DblClick(TObject*) {
  TStringGrid& g = StringGrid1;
  const int c = g.Col, r = g.Row;
  if (r < 1 || c < 5 || c > 4 + numMag_) return;
  g.Cells(ColonnaScelta(), r) = FormattaMagazzino(c - 4);
  bool errore = false;
  ControllaRigaMagazzini(r, errore);
  SegnalaDatiErrati(errore, "");
  AggiornaAvviso();
}

void TFormMagazz::StringGrid1KeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key != VK_RETURN && Key != VK_TAB) return;
  TStringGrid& g = StringGrid1;
  const int c = g.Col, r = g.Row;
  if (r < 1) return;
  if (r > 1 && TogliSpazi(g.Cells(c, r)) == "+")
    g.Cells(c, r) = g.Cells(c, r - 1);
  else
    g.Cells(c, r) = TogliControlloESpazi(g.Cells(c, r));
  bool errore = false;
  ControllaRigaMagazzini(r, errore);
  SegnalaDatiErrati(errore, "");
  AggiornaAvviso();
  if (Key != VK_RETURN) return;
  Key = 0;
  if (c < g.ColCount - 1) {
    g.Col = c + 1;
  } else if (r + 1 < g.RowCount) {
    g.Row = r + 1;
    g.Col = ColonnaScarico();
  }
}

void TFormMagazz::StringGrid1DrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
  TStringGrid& g = StringGrid1;
  TCanvas* cv = g.Canvas;
  if (!cv) return;
  const std::string& testo = g.Cells(ACol, ARow);
  if (State & gdFixed) {
    cv->Brush.Color = ColoriFinestre.ColoreFisso;
    cv->Font.Color = ARow > 0 && ACol == 1 && qoMagazzWin::Marcata(g, ARow) ? clRed : clBlack;
    // Column 0 only keeps the quantities for the row checks.
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, ACol == 0 ? std::string() : testo);
    return;
  }
  const bool marcata = qoMagazzWin::Marcata(g, ARow);
  const bool scelta = ACol >= ColonnaScarico();
  // In the warehouse columns the chosen warehouse's cell stands out like the choice itself.
  const bool evidenzia = scelta || ACol - 4 == NumeroScelta(g.Cells(ColonnaScarico(), ARow)) ||
                         (modo_ == 1 && ACol - 4 == NumeroScelta(g.Cells(ColonnaCarico(), ARow)));
  cv->Font.Color = evidenzia ? (marcata ? clRed : clGreen) : clBlack;
  TColor sfondo = marcata ? qoMagazzWin::kColoreAvviso : ARow % 2 ? clWhite : ParametriSys.ColoreRigheGriglia;
  if (scelta) sfondo = RegolaLuminosita(sfondo, -12);
  cv->Brush.Color = sfondo;
  if (ACol >= 5 && !scelta)
    cv->TextRect(Rect, Rect.Right - 3 - cv->TextWidth(testo), Rect.Top + 3, testo);
  else
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
}

void TFormMagazz::BitBtn1Click(TObject*) {
  if (modo_ == 1) {
    if (!ChiediSiNo("Confermi spostamento Merce")) {
      ModalResult = mrCancel;
      return;
    }
  }
  ModalResult = mrOk;
}

bool MovimentaMagazzini(int modo, int numeroDoc, int giorno, int mese, int anno, bool comandi,
                        const std::string& descrizione) {
  const int base = ArchArticoli ? TrovaCampoDef(ArchArticoli, 22) : 0;
  if (base <= 0 || base >= ArchArticoli->Arita) {
    MostraErrore("Magazzini dopo la \"Quantità Attuale\" non definiti");
    return false;
  }
  if (!ListaRigheDoc.PrimaRigaDoc) {
    MostraErrore("Selezionare prima gli articoli nel dettaglio");
    return false;
  }
  TFormMagazz f;
  f.Prepara(modo, comandi);
  const bool confermato = f.ShowModal() == mrOk;
  if (!confermato) return false;
  std::vector<int> scarico, carico;
  for (int r = 1; r < f.StringGrid1.RowCount; ++r) {
    scarico.push_back(TFormMagazz::NumeroScelta(f.StringGrid1.Cells(f.ColonnaScarico(), r)));
    carico.push_back(TFormMagazz::NumeroScelta(f.StringGrid1.Cells(f.ColonnaCarico(), r)));
  }
  StatoMagazzini.Passaggio.clear();
  if (f.Modo() == 1) {
    const EsitoSpostamento e = SpostaMerceMagazzini(scarico, carico, numeroDoc, giorno, mese, anno, descrizione);
    return e.CaricoOk && e.ScaricoOk;
  }
  for (int n : scarico) StatoMagazzini.Passaggio += std::to_string(n) + "|";
  return true;
}
