// The account statement window: opening, the grid, balances, editing, moving, copy and paste,
// conversion, checking and saving (see qoEstCon.h). Printing and document details are in
// qoEstConStampa.cpp.
#include "receivables/qoEstCon.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoArcStr.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoParUltContab.h"
#include "archive/qoServAnag.h"
#include "archive/qoglArch.h"
#include "archive/qoglEstC.h"
#include "archive/qoglFatt.h"
#include "archive/qoglPnot.h"
#include "common/HelpHtml.h"
#include "common/qoCalcol.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoTabell.h"
#include "common/qoTestoTemp.h"
#include "common/qoImpost.h"
#include "common/qoUtilGr.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibNumLetto.h"
#include "common/qolibTxt.h"
#include "common/qsLegStr.h"
#include "masterdata/qoinseriOp.h"
#include "platform/gfx/Canvas.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"
#include "receivables/qoEstConForm.h"

namespace qoEstCon {

using F = TFormEstCon;

constexpr DatiFinestra kFinestra{.Nome = "FormEstCon", .Caption = "Estratto Conto", .Larghezza = 900, .Altezza = 600,
                                 .Posizione = poScreenCenter, .AnteprimaTasti = false};

constexpr auto kDestra = [](TLabel& l) { l.Alignment = taRightJustify; };

constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::PageControl1>().Allinea(alBottom, 115),
    Ctrl<&F::TabSheet_Tot>("Totali"),
    Ctrl<&F::TabSheet_Stampa>("Stampa"),
    Ctrl<&F::TabSheet_Saldo>("Calcola Saldo"),
    Ctrl<&F::TabSheet_Dett>("Dettagli Doc.").Al<&TTabSheet::OnShow, &F::TabSheet_DettShow>(),
    Ctrl<&F::Splitter1>().Allinea(alBottom, 4),
    Ctrl<&F::PageControl2>().Allinea(alClient),
    Ctrl<&F::TabSheet_Comp>("Completo").Al<&TTabSheet::OnShow, &F::TabSheet_CompShow>(),
    Ctrl<&F::JvSg>().Allinea(alClient).Con([](TStringGrid& g) {
      g.ColCount = kColonneEC;
      g.RowCount = 101;
      g.FixedCols = 0;
      g.FixedRows = 1;
      g.DefaultColWidth = 90;
      g.DefaultDrawing = false;
    }).Clic<&F::JvSgClick>()
        .Al<&TStringGrid::OnDblClick, &F::JvSgDblClick>()
        .Al<&TStringGrid::OnKeyDown, &F::JvSgKeyDown>()
        .Al<&TStringGrid::OnSetEditText, &F::JvSgSetEditText>()
        .Al<&TStringGrid::OnDrawCell, &F::JvSgDrawCell>(),
    Ctrl<&F::TabSheet_Anno>("Suddiviso per anno").Al<&TTabSheet::OnShow, &F::TabSheet_AnnoShow>(),
    Ctrl<&F::Panel_Anno>().Allinea(alBottom, 100),
    Ctrl<&F::RadioGroup_Anno>(" Anno ", 4, 2, 620, 94).Con([](TRadioGroup& r) { r.Columns = 3; })
        .Clic<&F::RadioGroup_AnnoClick>(),
    Ctrl<&F::RadioGroup_VisSaldo>(" Visualizza ... ", 630, 2, 250, 94).Con([](TRadioGroup& r) {
      r.Items.Add("le Partite Aperte");
      r.Items.Add("solo il Dare");
      r.Items.Add("solo l'Avere");
      r.Items.Add("Dare e Avere");
    }).Clic<&F::RadioGroup_VisSaldoClick>(),
    Ctrl<&F::JvSg2>().Allinea(alClient).Con([](TStringGrid& g) {
      g.ColCount = kColonneEC;
      g.RowCount = 101;
      g.FixedCols = 0;
      g.FixedRows = 1;
      g.DefaultColWidth = 90;
      g.DefaultDrawing = false;
    }).Clic<&F::JvSg2Click>()
        .Al<&TStringGrid::OnDrawCell, &F::JvSg2DrawCell>(),

    // "Totali".
    Ctrl<&F::Label16>("Complessivo", 8, 4, 108, 16),
    Ctrl<&F::Label_D>("Dare", 120, 4, 100, 16).Con(kDestra),
    Ctrl<&F::Label_A>("Avere", 224, 4, 100, 16).Con(kDestra),
    Ctrl<&F::Label_S>("Saldo", 328, 4, 100, 16).Con(kDestra),
    Ctrl<&F::Label_pos>("", 436, 4, 92, 16),
    Ctrl<&F::Label2>("", 8, 22, 108, 16),
    Ctrl<&F::Label3>("", 120, 22, 100, 16).Con(kDestra),
    Ctrl<&F::Label5>("", 224, 22, 100, 16).Con(kDestra),
    Ctrl<&F::Label7>("", 328, 22, 100, 16).Con(kDestra),
    Ctrl<&F::Label1>("Totali", 8, 40, 108, 16),
    Ctrl<&F::Label4>("", 120, 40, 100, 16).Con(kDestra),
    Ctrl<&F::Label6>("", 224, 40, 100, 16).Con(kDestra),
    Ctrl<&F::Label8>("", 328, 40, 100, 16).Con(kDestra),
    Ctrl<&F::JvXPButton_su>("Su", 536, 2, 26, 22).Suggerisce("Sposta le righe in su").Clic<&F::JvXPButton_suClick>(),
    Ctrl<&F::JvXPButton_giu>("Giù", 536, 28, 26, 22).Suggerisce("Sposta le righe in giù")
        .Clic<&F::JvXPButton_giuClick>(),
    Ctrl<&F::SpinEdit_NumR>(nullptr, 566, 14, 56, 22).Suggerisce("Numero di righe da spostare").Con([](TSpinEdit& s) {
      s.MinValue = 1;
      s.MaxValue = 99999;
      s.Value = 1;
    }),
    Ctrl<&F::Button_trov>("Cerca", 628, 2, 56, 22).Suggerisce("Ricerca frase").Clic<&F::Button_trovClick>(),
    Ctrl<&F::Button_succ>("Succ.", 628, 28, 56, 22).Suggerisce("Continua la ricerca").Clic<&F::Button_succClick>(),
    Ctrl<&F::Button_Tab>("Tab.", 688, 2, 56, 22).Suggerisce("Tabella delle descrizioni").Clic<&F::Button_TabClick>(),
    Ctrl<&F::Button_calc>("Calc.", 688, 28, 56, 22).Suggerisce("Calcolatrice").Clic<&F::Button_calcClick>(),
    Ctrl<&F::BitBtn8>("Copia", 748, 2, 70, 22).Suggerisce("Copia le righe negli appunti").Clic<&F::BitBtn8Click>(),
    Ctrl<&F::BitBtn9>("Incolla", 748, 28, 70, 22).Suggerisce("Aggiunge le righe degli appunti")
        .Clic<&F::BitBtn9Click>(),
    Ctrl<&F::CheckBox_rcol>("Evidenzia righe", 8, 60, 108, 17).Clic<&F::CheckBox_rcolClick>(),
    Ctrl<&F::BitBtn5>("Visualizza doc.", 120, 56, 100, 25).Suggerisce("Visualizza il documento della riga")
        .Clic<&F::BitBtn5Click>(),
    Ctrl<&F::BitBtn6>("Cliente", 224, 56, 90, 25).Clic<&F::BitBtn6Click>(),
    Ctrl<&F::BitBtn4>("Cancella riga", 318, 56, 96, 25).Clic<&F::BitBtn4Click>(),
    Ctrl<&F::BitBtn1>("OK", 640, 56, 80, 25).Clic<&F::BitBtn1Click>(),
    Ctrl<&F::BitBtn2>("Annulla", 724, 56, 80, 25).Clic<&F::BitBtn2Click>(),
    Ctrl<&F::BitBtn3>("?", 808, 56, 30, 25).Clic<&F::BitBtn3Click>(),

    // "Stampa".
    Ctrl<&F::CheckBox_Tab>("Stampa tabellare", 8, 4, 150, 17),
    Ctrl<&F::CheckBox_Mitt>("Mittente", 8, 24, 150, 17),
    Ctrl<&F::CheckBox_Dest>("Destinatario alla colonna:", 8, 44, 178, 17),
    Ctrl<&F::SpinEdit_Col>(nullptr, 190, 42, 56, 22).Con([](TSpinEdit& s) {
      s.MinValue = 0;
      s.MaxValue = 200;
    }),
    Ctrl<&F::Label_Righe>("Righe vuote iniziali", 260, 6, 128, 16),
    Ctrl<&F::SpinEdit_Righe>(nullptr, 392, 2, 56, 22).Con([](TSpinEdit& s) {
      s.MinValue = 0;
      s.MaxValue = 99;
    }),
    Ctrl<&F::CheckBox_Campo>("Campo aggiuntivo", 260, 30, 128, 17),
    Ctrl<&F::ComboBox_Campo>(nullptr, 392, 28, 170, 21),
    Ctrl<&F::BitBtn7>("Stampa", 580, 4, 90, 25).Clic<&F::BitBtn7Click>(),
    Ctrl<&F::Label_Conv>("Converti", 260, 60, 58, 16),
    Ctrl<&F::SpeedButton3>("Euro", 322, 56, 50, 22).Suggerisce("Converte gli importi in Euro")
        .Clic<&F::SpeedButton3Click>(),
    Ctrl<&F::SpeedButton2>("Lire", 376, 56, 50, 22).Suggerisce("Converte gli importi in Lire")
        .Clic<&F::SpeedButton2Click>(),
    Ctrl<&F::BitBtn11>("OK", 640, 56, 80, 25).Clic<&F::BitBtn1Click>(),
    Ctrl<&F::BitBtn12>("Annulla", 724, 56, 80, 25).Clic<&F::BitBtn2Click>(),

    // "Calcola Saldo".
    Ctrl<&F::Label_DataSaldo>("Data Saldo", 8, 6, 70, 16),
    Ctrl<&F::DateTimePicker_Saldo>(nullptr, 80, 2, 110, 22),
    Ctrl<&F::CheckBox_Saldo>("Riporta saldo precedente", 8, 32, 182, 17).Clic<&F::CheckBox_SaldoClick>(),
    Ctrl<&F::RadioGroup_Canc>(" Cancella le registrazioni ", 196, 0, 150, 82).Con([](TRadioGroup& r) {
      r.Items.Add("tutte");
      r.Items.Add("in dare");
      r.Items.Add("in avere");
    }).Clic<&F::CheckBox_SaldoClick>(),
    Ctrl<&F::Label_s1>("", 354, 6, 536, 16),
    Ctrl<&F::Label_s2>("", 354, 24, 536, 16),
    Ctrl<&F::BitBtn10>("Calcola e Riporta Saldo", 354, 56, 180, 25).Clic<&F::BitBtn10Click>(),
    Ctrl<&F::BitBtn16>("OK", 640, 56, 80, 25).Clic<&F::BitBtn1Click>(),
    Ctrl<&F::BitBtn17>("Annulla", 724, 56, 80, 25).Clic<&F::BitBtn2Click>(),

    // "Dettagli Doc.".
    Ctrl<&F::Panel_Dett>().Allinea(alRight, 264),
    Ctrl<&F::CheckBox_Tutti>("Tutti", 6, 4, 120, 17).Clic<&F::CheckBox_TuttiClick>(),
    Ctrl<&F::CheckBox4>("solo il", 6, 24, 120, 17).Clic<&F::SpeedButton_RivClick>(),
    Ctrl<&F::SpeedButton_Riv>("Rivisualizza", 6, 46, 120, 22).Clic<&F::SpeedButton_RivClick>(),
    Ctrl<&F::BitBtn15>("Visualizza doc.", 134, 2, 122, 25).Clic<&F::BitBtn5Click>(),
    Ctrl<&F::BitBtn13>("OK", 134, 32, 60, 25).Clic<&F::BitBtn1Click>(),
    Ctrl<&F::BitBtn14>("Annulla", 198, 32, 60, 25).Clic<&F::BitBtn2Click>(),
    Ctrl<&F::JvSg3>().Allinea(alClient).Con([](TStringGrid& g) {
      g.ColCount = 14;
      g.RowCount = 2;
      g.FixedCols = 2;
      g.FixedRows = 1;
      g.DefaultDrawing = false;
    }).Al<&TStringGrid::OnDrawCell, &F::JvSg3DrawCell>(),
};

constexpr const char* kTitoliColonne[kColonneEC] = {"Data", "N.Doc.", "Operazione", "Dare", "Avere",
                                                    "Saldo", "Rif.", "Anno", "Boll.", "N. Prog."};
constexpr const char* kNomiColonne[kColonneEC] = {"Data", "N.Doc.", "Operazione", "Dare", "Avere",
                                                  "Saldo", "Rif.", "Anno", "Boll.", "N. Prog."};

int Formato() { return ParametriSys.FormatoImportiEstC; }

std::string Importo(double x, bool vuotoSeZero) { return FormattaNumero(Formato(), vuotoSeZero, x); }

bool ColonnaImporto(int c) { return c == ecDare || c == ecAvere || c == ecSaldo; }

bool DataDelCalendario(const std::string& testo, int& g, int& m, int& a) {
  int16_t gg = 0, mm = 0, aa = 0;
  if (TestoVuoto(testo) || !LeggiData(testo, gg, mm, aa)) return false;
  g = gg, m = mm, a = aa;
  return a >= 1 && a <= 9999 && m >= 1 && m <= 12 && g >= 1 && g <= GiorniMese(m, a);
}

// One row's cells, read into buffers kept from row to row (a column given as one text is read
// without making its cells strings of their own).
std::string* CelleRiga() {
  static std::string celle[kColonneEC];
  return celle;
}
void LeggiCelle(const TStringGrid& g, int r) {
  std::string* t = CelleRiga();
  for (int c = 0; c < kColonneEC; ++c) g.ReadCell(c, r, t[c]);
}

// A "Data" cell as it reads back: true for a day of the calendar; otherwise what LeggiData makes
// of it.
bool LeggiDataCella(const std::string& testo, uint16_t& g, uint16_t& m, uint16_t& a) {
  int gg = 0, mm = 0, aa = 0;
  if (DataDelCalendario(testo, gg, mm, aa)) {
    g = static_cast<uint16_t>(gg), m = static_cast<uint16_t>(mm), a = static_cast<uint16_t>(aa);
    return true;
  }
  int16_t g16 = 0, m16 = 0, a16 = 0;
  LeggiData(testo, g16, m16, a16);
  g = static_cast<uint16_t>(std::max<int>(0, g16)), m = static_cast<uint16_t>(std::max<int>(0, m16)),
  a = static_cast<uint16_t>(std::max<int>(0, a16));
  return false;
}

// Readings of a row's cells its filler already has (they are not read again): the date's, the
// amounts' (NaN: the text is no number; and whether the cell is blank) and the document number's.
struct TLetti {
  bool Data = false, DataOk = false;
  uint16_t Giorno = 0, Mese = 0, Anno = 0;
  bool Importi = false;
  double Dare = 0, Avere = 0;
  bool DareVuoto = true, AvereVuoto = true;
  bool Rif = false;
  int32_t NumDoc = 0;
  bool Numeri = false;  // "Anno", "Boll." and "N. Prog."
  uint16_t AnnoDoc = 0;
  uint8_t SerieDoc = 0;
  int32_t Progressivo = 0;
};

// A row whose cells are celle[0..kColonneEC), as it reads back into v (every field of the movement
// set anew; its texts keep their room). What does not read counts as zero; the first such column
// is v.Errata (the date also when it is not a day of the calendar).
void LeggiRigaEC(const std::string* const* celle, RecRigaEC& v, const TLetti& letti = {}) {
  const auto t = [celle](int c) -> const std::string& { return *celle[c]; };
  RecMovEstC& m = v.Mov;
  m.Dare = m.Avere = 0;
  m.NumDoc = 0, m.AnnoDoc = 0, m.SerieDoc = 0, m.Progressivo = 0;
  m.Prossimo = NessunRecordEC, m.Proprietario = 0, m.Stato = 'N', m.ChiaveData = 0;
  RecFatturatoRiportatoEC{}.ScriviSu(m);  // the window's own (CopiaValori), not a row's
  int errata = -1;
  auto segna = [&](int c) {
    if (errata < 0) errata = c;
  };
  bool dataOk = letti.DataOk;
  if (letti.Data)
    m.Giorno = letti.Giorno, m.Mese = letti.Mese, m.Anno = letti.Anno;
  else
    dataOk = LeggiDataCella(t(ecData), m.Giorno, m.Mese, m.Anno);
  if (!dataOk) segna(ecData);
  m.Operazione.assign(TogliSpaziVista(t(ecNumDoc)).substr(0, 15));
  m.Descrizione.assign(TogliSpaziVista(t(ecOperazione)).substr(0, 72));
  v.ConOperazione = TestoNonVuoto(t(ecOperazione));
  v.DareVuoto = letti.Importi ? letti.DareVuoto : TestoVuoto(t(ecDare));
  v.AvereVuoto = letti.Importi ? letti.AvereVuoto : TestoVuoto(t(ecAvere));
  v.ErroreImporti = false;
  for (int c : {ecDare, ecAvere}) {
    if (c == ecDare ? v.DareVuoto : v.AvereVuoto) continue;
    double x = 0;
    bool letto = false;
    if (letti.Importi) {
      x = c == ecDare ? letti.Dare : letti.Avere;
      letto = !std::isnan(x);
    } else {
      letto = ConvertiTestoNumero(t(c), x, Formato());
    }
    if (!letto) {
      segna(c);
      v.ErroreImporti = true;
      x = 0;
    }
    (c == ecDare ? m.Dare : m.Avere) = x;
  }
  for (int c : {ecRif, ecAnno, ecProgressivo}) {
    if (c == ecRif ? letti.Rif : letti.Numeri) continue;
    if (TestoVuoto(t(c))) continue;
    bool errore = false;
    const int x = LeggiIntero(t(c), errore);
    if (errore) segna(c);
    if (c == ecRif) m.NumDoc = x;
    if (c == ecAnno) m.AnnoDoc = static_cast<uint16_t>(std::max(0, x));
    if (c == ecProgressivo) m.Progressivo = x;
  }
  if (letti.Rif) m.NumDoc = letti.NumDoc;
  if (letti.Numeri) {
    m.AnnoDoc = letti.AnnoDoc, m.SerieDoc = letti.SerieDoc, m.Progressivo = letti.Progressivo;
  } else {
    m.SerieDoc = static_cast<uint8_t>(CalcolaIndiceBollettario(t(ecBoll)));
  }
  v.Errata = static_cast<int8_t>(errata);
}

// The row of the grid whose cells are in CelleRiga().
void LeggiRigaEC(RecRigaEC& v) {
  static const std::string* celle[kColonneEC];
  for (int c = 0; c < kColonneEC; ++c) celle[c] = &CelleRiga()[c];
  LeggiRigaEC(celle, v);
}

// The columns of a fill made from the movements' numbers as their rows are shown ("Dare",
// "Avere", "Rif.", "Anno", "Boll.", "N. Prog."): what the numbers read back as is known without
// their texts, so a fill need not write them.
bool ColonnaDiNumeri(int c) {
  return c == ecDare || c == ecAvere || c == ecRif || c == ecAnno || c == ecBoll || c == ecProgressivo;
}
struct TNumeriRiga {
  double Dare = 0, Avere = 0;
  int32_t NumDoc = 0;
  uint16_t AnnoDoc = 0;
  uint8_t SerieDoc = 0;
  int32_t Progressivo = 0;
};
// Column c's text of a movement's numbers, as the grid shows it (amounts in the format given).
void TestoNumero(int c, const TNumeriRiga& n, int formato, std::string& testo) {
  switch (c) {
    case ecDare: testo = FormattaNumero(formato, true, n.Dare); break;
    case ecAvere: testo = FormattaNumero(formato, true, n.Avere); break;
    case ecRif: testo = FormattaIntero(n.NumDoc); break;
    case ecAnno: testo = FormattaDueCifre(n.AnnoDoc); break;
    case ecBoll: testo.assign(1, CalcolaLetteraBollettario(n.SerieDoc)); break;
    default:
      if (n.Progressivo != 0)
        testo = std::to_string(n.Progressivo);
      else
        testo.clear();
  }
}

// The cells of a long fill, one text per column with the end of each row's part.
struct TColonneEC {
  std::string Testo[kColonneEC];
  std::vector<size_t> Fine[kColonneEC];
  void Cella(int c, std::string_view t) {
    Testo[c].append(t);
    Fine[c].push_back(Testo[c].size());
  }
  // Room for n rows more like the last one, with some to spare, so that a long fill does not
  // copy its texts as they grow.
  void Riserva(size_t n) {
    for (int c = 0; c < kColonneEC; ++c) {
      if (ColonnaDiNumeri(c)) continue;
      const size_t ultima = Fine[c].size() < 2 ? Fine[c].back() : Fine[c].back() - Fine[c][Fine[c].size() - 2];
      Testo[c].reserve(Testo[c].size() + n * (ultima + 8));
      Fine[c].reserve(Fine[c].size() + n);
    }
  }
};

// What a fill works out once: the last date's text and reading (a statement is in date order, so
// rows of one day follow each other), and whether whole numbers read back as they are written.
struct TMemoriaFill {
  uint64_t Chiave = UINT64_MAX;
  std::string Testo;
  bool Ok = false;
  uint16_t Giorno = 0, Mese = 0, Anno = 0;
  bool InteriFedeli = false;
  int Formato = qoEstCon::Formato();
  int16_t Serie[256];  // the series each stored one reads back as (-1 not yet known)
  std::vector<TNumeriRiga> Numeri;
  TMemoriaFill() {
    std::fill(std::begin(Serie), std::end(Serie), int16_t{-1});
    InteriFedeli = true;
    for (int n : {0, 7, 999, 1000, 12345, 999999, 1000000, 123456789, 2147483647}) {
      bool errore = false;
      InteriFedeli = InteriFedeli && LeggiIntero(FormattaIntero(n), errore) == n && !errore;
    }
  }
};

// What an amount's cell reads back as, and whether it is blank: its text (into testo) is made
// only when the value does not tell, that is when it shows as zero.
void LettoImporto(int formato, double x, double& letto, bool& vuoto, std::string& testo) {
  letto = LettoDiNumero(formato, true, x);
  if (letto != 0 && !std::isnan(letto)) {
    vuoto = false;  // a text that reads as a number other than zero is not blank
    return;
  }
  testo = FormattaNumeroLetto(formato, true, x, letto);
  vuoto = TestoVuoto(testo);
}

// Movement m as the grid shows it (its cells appended to the columns) and as those cells read
// back (into v), reading again only what the formatting does not already tell.
void RigaDaMovimento(const RecMovEstC& m, TColonneEC& colonne, RecRigaEC& v, TMemoriaFill& memoria) {
  std::string* t = CelleRiga();
  // The texts are read where they are.
  const std::string* celle[kColonneEC];
  for (int c = 0; c < kColonneEC; ++c) celle[c] = &t[c];
  celle[ecNumDoc] = &m.Operazione;
  celle[ecOperazione] = &m.Descrizione;
  TLetti letti;
  const uint64_t chiave = static_cast<uint64_t>(m.Anno) << 32 | static_cast<uint64_t>(m.Mese) << 16 | m.Giorno;
  if (chiave != memoria.Chiave) {
    memoria.Chiave = chiave;
    memoria.Testo = FormattaData(m.Giorno, m.Mese, m.Anno);
    memoria.Ok = LeggiDataCella(memoria.Testo, memoria.Giorno, memoria.Mese, memoria.Anno);
  }
  celle[ecData] = &memoria.Testo;
  letti.Data = true, letti.DataOk = memoria.Ok;
  letti.Giorno = memoria.Giorno, letti.Mese = memoria.Mese, letti.Anno = memoria.Anno;
  letti.Importi = true;
  LettoImporto(memoria.Formato, m.Dare, letti.Dare, letti.DareVuoto, t[ecDare]);
  LettoImporto(memoria.Formato, m.Avere, letti.Avere, letti.AvereVuoto, t[ecAvere]);
  t[ecSaldo].clear();
  // The numbers are kept for their columns; what they read back as is known without their texts:
  // the year's two digits and the progressive's plain digits read as written, the series by the
  // letter shown.
  const TNumeriRiga numeri{m.Dare, m.Avere, m.NumDoc, m.AnnoDoc, m.SerieDoc, m.Progressivo};
  memoria.Numeri.push_back(numeri);
  letti.Rif = memoria.InteriFedeli && m.NumDoc >= 0;
  letti.NumDoc = m.NumDoc;
  if (!letti.Rif) TestoNumero(ecRif, numeri, memoria.Formato, t[ecRif]);
  int16_t& serie = memoria.Serie[m.SerieDoc];
  if (serie < 0) {
    TestoNumero(ecBoll, numeri, memoria.Formato, t[ecBoll]);
    serie = static_cast<int16_t>(CalcolaIndiceBollettario(t[ecBoll]));
  }
  letti.Numeri = true;
  letti.AnnoDoc = m.AnnoDoc, letti.SerieDoc = static_cast<uint8_t>(serie), letti.Progressivo = m.Progressivo;
  for (int c = 0; c < kColonneEC; ++c)
    if (c != ecSaldo && !ColonnaDiNumeri(c)) colonne.Cella(c, *celle[c]);
  LeggiRigaEC(celle, v, letti);
}

// The values of rows 1..n read from the grid (Valori grows to n when shorter).
void LeggiRigheEC(F& f, int da, int a) {
  if (static_cast<int>(f.Valori.size()) < a) f.Valori.resize(static_cast<size_t>(a));
  for (int r = da; r <= a; ++r) {
    LeggiCelle(f.JvSg, r);
    LeggiRigaEC(f.Valori[static_cast<size_t>(r - 1)]);
  }
}

// Valori brought in line with the grid: the rows the window changed read again, or every row when
// the grid was changed some other way.
void AllineaValori(F& f) {
  const TStringGrid& g = f.JvSg;
  if (f.ValoriModifiche != g.Modifiche()) {
    const int ultima = UltimaRigaEC(g);
    f.Valori.resize(static_cast<size_t>(ultima));
    LeggiRigheEC(f, 1, ultima);
    f.RigheCambiate.clear();
    f.ValoriModifiche = g.Modifiche();
    return;
  }
  for (int r : f.RigheCambiate) {
    if (r < 1 || r >= g.RowCount) continue;
    const int tenute = static_cast<int>(f.Valori.size());
    // Rows past the kept ones are read up to this one: they may have been filled another way.
    LeggiRigheEC(f, r <= tenute ? r : tenute + 1, r);
  }
  f.RigheCambiate.clear();
}

// The last filled row of the kept values (0 when none).
int UltimaRigaValori(const F& f) {
  for (size_t i = f.Valori.size(); i > 0; --i)
    if (f.Valori[i - 1].ConOperazione) return static_cast<int>(i);
  return 0;
}

// After the window changed cells of row r itself (prima: the grid's change count before): the
// values still hold, but for that row.
void RigaCambiata(F& f, uint64_t prima, int r) {
  if (f.ValoriModifiche != prima) return;  // already behind: every row is read again anyway
  f.ValoriModifiche = f.JvSg.Modifiche();
  if (r >= 1) f.RigheCambiate.push_back(r);
}

// The movements of the first n kept rows into lista (its movements assigned over: their texts keep
// their room).
void CopiaValori(const F& f, int n, std::vector<RecMovEstC>& lista) {
  lista.resize(static_cast<size_t>(n));
  for (size_t i = 0; i < lista.size(); ++i) lista[i] = f.Valori[i].Mov;
  PosaFatturatoRiportatoEC(lista, f.Riportato);
}

void ScambiaRighe(TStringGrid& g, int a, int b) {
  const std::vector<std::string> ra = g.Rows(a), rb = g.Rows(b);
  g.SetRowCells(a, rb);
  g.SetRowCells(b, ra);
}

void Rinumera(F& f, bool svuotaSotto) {
  TStringGrid& g = f.JvSg;
  const int ultima = UltimaRigaEC(g);
  // The column made anew as one text: a long statement's numbers cost no string per cell.
  std::string testo, cella;
  std::vector<size_t> fine;
  fine.reserve(static_cast<size_t>(g.RowCount));
  for (int r = 0; r < g.RowCount; ++r) {
    if (r >= 1 && r <= ultima) {
      char cifre[16];
      testo.append(cifre, std::to_chars(cifre, cifre + sizeof cifre, r).ptr);
    } else if (r == 0 || !svuotaSotto) {
      g.ReadCell(ecProgressivo, r, cella);
      testo += cella;
    }
    fine.push_back(testo.size());
  }
  g.SetColText(ecProgressivo, std::move(testo), std::move(fine));
}

void SegnaModifica(F& f) {
  if (f.Modificabile) f.Modificato = true;
}

// OK and "Annulla" of the other pages follow those of "Totali".
void CopiaBottoni(F& f) {
  for (TBitBtn* b : {&f.BitBtn11, &f.BitBtn13, &f.BitBtn16}) {
    b->Caption = f.BitBtn1.Caption;
    b->Visible = f.BitBtn1.Visible;
    b->Enabled = f.BitBtn1.Enabled;
  }
  for (TBitBtn* b : {&f.BitBtn12, &f.BitBtn14, &f.BitBtn17}) {
    b->Caption = f.BitBtn2.Caption;
    b->Visible = f.BitBtn2.Visible;
    b->Enabled = f.BitBtn2.Enabled;
  }
}

// Selected elements from the current one to the end of the list.
int SceltiDaQui(const ELEM* e) {
  int n = 0;
  for (; e; e = e->Psucc) n += e->ValidoSel ? 1 : 0;
  return n;
}

// A statement that exists but cannot be read is never opened for editing: saving it would lose
// its movements.
bool CaricaPerFinestra(RecArchivio* a, ELEM* e) {
  if (CaricaEC(a, e)) return true;
  if (!FileExists(PercorsoEC(a->NUMARCH, "ARC"))) {
    LiberaEC();
    return true;  // no statement yet: an empty one
  }
  MostraErrore("Estratto conto di " + LeggiNomeCitta(a, e) + " non leggibile");
  return false;
}

std::string PercorsoAppunti() { return UnisciCartellaPdf(kAppuntiEC); }

// Every row with a description reads (rows without one are not saved); on the first that does
// not: the message naming row and column, the cursor on the cell, false. With lista, the filled
// rows as movements.
bool ControllaLeggi(TFormEstCon& f, std::vector<RecMovEstC>* lista) {
  TStringGrid& g = f.JvSg;
  AllineaValori(f);
  const int ultima = UltimaRigaValori(f);
  for (int r = 1; r <= ultima; ++r) {
    const RecRigaEC& v = f.Valori[static_cast<size_t>(r - 1)];
    if (v.Errata < 0 || !v.ConOperazione) continue;
    const int c = v.Errata;
    const std::string riga = std::to_string(r);
    std::string t;
    g.ReadCell(c, r, t);
    MostraErrore(c == ecData ? (TestoVuoto(t) ? "Data mancante alla riga " + riga
                                              : "Data errata alla riga " + riga + ": \"" + TogliSpazi(t) + "\"")
                             : "Valore numerico errato alla riga " + riga + ", colonna \"" + kNomiColonne[c] +
                                   "\": \"" + TogliSpazi(t) + "\"");
    f.PageControl2.ActivePage = &f.TabSheet_Comp;
    // Only the cursor moves: the balances would report the same value once more.
    const auto clic = g.OnClick;
    g.OnClick = nullptr;
    g.Row = r;
    g.Col = c;
    g.OnClick = clic;
    f.Label_pos.Caption = riga + "/" + std::to_string(g.RowCount);
    if (g.CanFocus()) g.SetFocus();
    return false;
  }
  if (lista) CopiaValori(f, ultima, *lista);
  return true;
}

}  // namespace qoEstCon


TFormEstCon::TFormEstCon() : TForm("TFormEstCon") {
  Cornice.Collega(*this, PostoCornice::Conservato);
  DisponiFinestra(*this, qoEstCon::kFinestra, qoEstCon::kControlli);
  Cornice.OnShow = [this](TObject* s) { FormShow(s); };
  OnResize = [this](TObject* s) { FormResize(s); };
  OnCloseQuery = [this](TObject* s, bool& c) { FormCloseQuery(s, c); };
}

// ---------------------------------------------------------------------------------------------
// Entries

void ApriEstrattoConto(RecArchivio* archivio) {
  if (!archivio) return;
  if (!ControllaAccesso(TrovaModuloEstrattoConto(archivio->TipoArc7), true, true)) return;
  if (!ApriRicerca ||
      !ApriRicerca(archivio, "Estratto conto " + LeggiNomeElemento(archivio), false, true, false, false, false, false))
    return;
  TFormEstCon f;
  ImpostaLarghezzeEC(f);
  CaricaChiaviEC(archivio, false, false);
  for (ELEM* e = archivio->PE; e; e = e->Psucc) {
    if (!e->ValidoSel) continue;
    // Another station editing this statement: it is skipped (the lock has told the user).
    const std::string nome = CreaNomeFileElemento("RecEsC", archivio->TipoArc7, e->CodiceInt);
    if (!BloccaFileArchivio(nome, "Estratti Conto")) continue;
    bool avanti = true;
    if (qoEstCon::CaricaPerFinestra(archivio, e)) avanti = EseguiEstrattoConto(f, archivio, e, true, false);
    SbloccaFileArchivio(nome);
    LiberaEC();
    if (!avanti) break;
  }
}

void ApriEstrattoContoElemento(RecArchivio* archivio, ELEM* elem, bool modificabile, bool bottoneElemento) {
  if (!archivio || !elem) return;
  if (!ControllaAccesso(TrovaModuloEstrattoConto(archivio->TipoArc7), true, true)) return;
  // An editable opening takes the element's statement lock too, so two stations never save over
  // each other's movements.
  const std::string nome = CreaNomeFileElemento("RecEsC", archivio->TipoArc7, elem->CodiceInt);
  if (modificabile && !BloccaFileArchivio(nome, "Estratti Conto")) {
    MostraMessaggio("Estratto conto di " + LeggiNomeCitta(archivio, elem) + " in uso da un'altra postazione");
    return;
  }
  {
    TFormEstCon f;
    f.MostraElemento = bottoneElemento;
    ImpostaLarghezzeEC(f);
    CaricaChiaviEC(archivio, false, false);
    if (qoEstCon::CaricaPerFinestra(archivio, elem)) EseguiEstrattoConto(f, archivio, elem, modificabile, false);
  }
  if (modificabile) SbloccaFileArchivio(nome);
  LiberaEC();
}

bool VisualizzaEstrattoConto(RecArchivio* archivio, ELEM* elem, bool inPdf) {
  TFormEstCon f;
  ImpostaLarghezzeEC(f);
  return EseguiEstrattoConto(f, archivio, elem, false, inPdf);
}

bool EseguiEstrattoConto(TFormEstCon& f, RecArchivio* archivio, ELEM* elem, bool modificabile, bool soloStampa) {
  RecContestoDoc contesto;
  SalvaContestoDoc(contesto);
  f.Confermato = false;
  f.Archivio = archivio;
  f.Elemento = elem;
  f.Clienti = archivio && archivio->TipoArc7 == AClienti7;
  DocAttivo.TipoDocAttivo = f.Clienti ? 1 : 5;
  f.ColoreRighe = f.Clienti ? ParametriSys.ColoreRigheGriglia : ParametriSys.ColoreRigheGriglia2;
  f.Titolo = f.Clienti ? "Estratto Conto Cliente" : "Estratto Conto Fornitore";
  f.PaginaGuida = f.Clienti ? "estratti_conto\\modifica_ec_clienti.html" : "estratti_conto\\modifica_ec_fornitori.html";
  f.Modificabile = modificabile;
  f.Modificato = false;
  f.SoloStampa = soloStampa;
  PreparaFinestraEC(f);
  f.RadioGroup_VisSaldo.ItemIndex = 3;  // "Dare e Avere"
  if (soloStampa) {
    StampaTesto.StampaTabellareOk = true;
    StampaTabellareEC(f, f.JvSg, true);
    DeleteFile(CreaNomeFileNote(NoteIntestazione));
    DeleteFile(CreaNomeFileNote(NotePiePagina));
  } else {
    // The lower pages at their stored height, kept clear of the grid.
    const int massima = std::max(131, f.ClientHeight() - 150);
    f.PageControl1.Height = std::clamp(UltEstCon.EstConVal1, 131, massima);
    f.TabSheet_Saldo.TabVisible = f.Modificabile;
    f.PageControl1.ActivePage = &f.TabSheet_Tot;
    f.PageControl2.ActivePage = &f.TabSheet_Comp;
    ModoCompletoEC(f, true);
    TestiRiportoSaldoEC(f);
    for (;;) {
      f.ShowModal();
      UltEstCon.EstConVal1 = f.PageControl1.Height;
      MemorizzaOpzioniEC(f);
      if (!f.Modificabile || !f.Confermato) break;
      if (f.Conversioni != 0 && !ChiediSiNo("C'è stata una conversione Euro-Lire, vuoi salvare lo stesso")) break;
      if (SalvaGrigliaEC(f)) break;
      // Nothing was written: the statement goes back on screen with the user's changes.
      MostraErrore("Estratto conto non salvato: le modifiche restano nella finestra");
      f.Confermato = false;
    }
  }
  RipristinaContestoDoc(contesto);
  return soloStampa || f.Confermato;
}

// ---------------------------------------------------------------------------------------------
// Preparing and loading

void ImpostaLarghezzeEC(TFormEstCon& f) {
  for (TStringGrid* g : {&f.JvSg, &f.JvSg2}) {
    // Room for the vertical scroll bar, so "Saldo" is never cut at the right edge.
    IniziaLarghezzaColonne(g->ClientWidth() - 22);
    g->ColWidths(ecData) = CalcolaLarghezzaColonna(0.09);
    g->ColWidths(ecNumDoc) = CalcolaLarghezzaColonna(0.06);
    g->ColWidths(ecDare) = CalcolaLarghezzaColonna(0.12);
    g->ColWidths(ecAvere) = CalcolaLarghezzaColonna(0.12);
    g->ColWidths(ecSaldo) = CalcolaLarghezzaColonna(0.12);
    g->ColWidths(ecOperazione) = std::max(20, CalcolaColonnaResidua());
    for (int c = ecRif; c < kColonneEC; ++c) g->ColWidths(c) = 90;
  }
}

void PreparaFinestraEC(TFormEstCon& f) {
  ImpostaBollettario(0);
  f.DocNumero = f.DocAnno = f.DocSerie = 0;
  f.TuttiCaricati = false;
  f.AnnoDettagli = DataOggi.AnnoOggi;
  f.Conversioni = 0;
  // Headings, rows and caption. Each column becomes its heading alone before the rows are counted
  // (CaricaGrigliaEC adds the movements): a long statement's grid makes no empty cells to drop.
  TStringGrid& g = f.JvSg;
  for (int c = 0; c < kColonneEC; ++c) {
    std::string titolo = c == ecOperazione && ParametriSys.ScadenzeInEstrattiOk ? "Operazione   [Scadenze]"
                                                                               : qoEstCon::kTitoliColonne[c];
    const size_t fine = titolo.size();
    g.SetColText(c, std::move(titolo), {fine});
  }
  g.RowCount = static_cast<int>(StatoEstC.ListaEC.size()) + 101;
  f.Riportato = FatturatoRiportatoEC(StatoEstC.ListaEC);
  f.Caption = f.Titolo + " : " + LeggiNomeCitta(f.Archivio, f.Elemento);
  CaricaGrigliaEC(f);

  if (f.Modificabile) {
    f.BitBtn2.Caption = "Annulla";
    f.BitBtn2.Visible = true;
    f.BitBtn1.Caption = "&Salva";
    g.Options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing | goEditing | goTabs |
                goThumbTracking;
  } else {
    f.BitBtn2.Caption = "Esci";
    f.BitBtn2.Visible = qoEstCon::SceltiDaQui(f.Elemento) > 1;
    f.BitBtn1.Caption = f.BitBtn2.Visible ? "Avanti" : "Fine";
    g.Options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing | goThumbTracking;
  }
  f.BitBtn4.Visible = f.Modificabile;
  qoEstCon::CopiaBottoni(f);

  // Preferences and the archive's options.
  f.CheckBox_Tab.Checked = UltEstCon.EstConTabellareOk;
  f.CheckBox_Mitt.Checked = UltEstCon.EstConMittenteOk;
  f.CheckBox_Dest.Checked = UltEstCon.EstConDestinatarioOk;
  f.SpinEdit_Col.Value = UltEstCon.EstConRigheVuote;
  f.SpinEdit_Righe.Value = UltEstCon.EstConRigheVuote2;
  f.CheckBox_Tutti.Checked = UltEstCon.EstConTuttiOk;
  f.CheckBox4.Checked = UltEstCon.EstConSoloOk;
  f.CheckBox_rcol.Checked = UltEstCon.EstConEvidenziaRigheOk;
  // "solo il " + the details year and "Rivisualizza" go with "Tutti".
  f.CheckBox4.Caption = "solo il " + FormattaDueCifre(f.AnnoDettagli);
  f.CheckBox4.Visible = f.SpeedButton_Riv.Visible = f.CheckBox_Tutti.Checked;
  f.ComboBox_Campo.Items.Clear();
  if (f.Archivio) {
    for (int n = 1; n <= f.Archivio->Arita; ++n) f.ComboBox_Campo.Items.Add(LeggiNomeCampo(f.Archivio, n));
    f.CheckBox_Campo.Checked = f.Archivio->DAT.StCampoAggEstContOk;
    f.ComboBox_Campo.Text = f.Archivio->DAT.CampoAggiuntivoStEstC;
  }
  const bool conversione = ParametriSys.ComandiConversioneOk;
  f.SpeedButton2.Visible = f.SpeedButton3.Visible = f.Label_Conv.Visible = conversione;
  const std::string tipo = f.Archivio ? TrovaNomeTipoSing(f.Archivio->TipoArc7) : std::string();
  f.BitBtn6.Caption = tipo;
  f.BitBtn6.Hint = "Visualizza i dati del " + tipo;
  f.BitBtn6.Visible = f.MostraElemento;
  f.DateTimePicker_Saldo.Date = EncodeDate(DataOggi.AnnoOggi - 1, 12, 31);
  f.CheckBox_Saldo.Checked = true;
  f.RadioGroup_Canc.ItemIndex = 0;
  if (f.RadioGroup_Anno.ItemIndex < 0) f.RadioGroup_Anno.ItemIndex = 0;
  VociAnnoEC(f);
}

void CaricaGrigliaEC(TFormEstCon& f) {
  TStringGrid& g = f.JvSg;
  const std::vector<RecMovEstC>& lista = StatoEstC.ListaEC;
  const int servono = static_cast<int>(lista.size()) + 101;
  if (g.RowCount < servono) g.RowCount = servono;
  // Each column is given as one text (the headings first): a long statement costs no string per
  // cell, and the rows below the movements read empty. The values the cells read back as are kept
  // on the way (Valori), so nothing is read from the cells again.
  qoEstCon::TColonneEC colonne;
  for (int c = 0; c < kColonneEC; ++c) {
    std::string titolo;
    g.ReadCell(c, 0, titolo);
    colonne.Cella(c, titolo);
  }
  f.Valori.resize(lista.size());
  qoEstCon::TMemoriaFill memoria;
  memoria.Numeri.reserve(lista.size());
  for (size_t i = 0; i < lista.size(); ++i) {
    qoEstCon::RigaDaMovimento(lista[i], colonne, f.Valori[i], memoria);
    if (i == 0) colonne.Riserva(lista.size() - 1);
  }
  auto numeri = std::make_shared<const std::vector<qoEstCon::TNumeriRiga>>(std::move(memoria.Numeri));
  for (int c = 0; c < kColonneEC; ++c) {
    if (c == ecSaldo) continue;
    if (!qoEstCon::ColonnaDiNumeri(c)) {
      g.SetColText(c, std::move(colonne.Testo[c]), std::move(colonne.Fine[c]));
      continue;
    }
    g.SetColFunction(c, g.RowCount, [numeri, c, formato = memoria.Formato, titolo = colonne.Testo[c]](int r, std::string& testo) {
      if (r == 0)
        testo = titolo;
      else if (static_cast<size_t>(r) <= numeri->size())
        qoEstCon::TestoNumero(c, (*numeri)[static_cast<size_t>(r - 1)], formato, testo);
    });
  }
  f.ValoriModifiche = g.Modifiche();
  f.RigheCambiate.clear();
  const int r = static_cast<int>(lista.size()) + 1;
  // The current cell moves without its click, whose work (the buttons, the balances: a pass over
  // every row) is done once below.
  const auto clic = g.OnClick;
  g.OnClick = nullptr;
  g.Row = std::min(r, g.RowCount - 1);
  g.Col = 0;
  g.OnClick = clic;
  if (clic) {
    clic(&g);
  } else {
    AggiornaBottoniDocEC(f);
    CalcolaSaldiEC(f, g, g.Row);
  }
}

int UltimaRigaEC(const TStringGrid& griglia) {
  std::string testo;
  for (int r = griglia.RowCount - 1; r >= 1; --r) {
    griglia.ReadCell(ecOperazione, r, testo);
    if (TestoNonVuoto(testo)) return r;
  }
  return 0;
}

void CalcolaSaldiEC(TFormEstCon& f, TStringGrid& g, int riga) {
  const int segno = LeggiSegnoEC();
  const int formato = qoEstCon::Formato();
  // The running balance of each filled row, and whether both its amounts are blank: from the kept
  // values for the statement's grid, read from the cells for the yearly one.
  struct Saldi {
    std::vector<double> saldo;
    std::vector<bool> senzaImporti;
    std::string titolo;
  };
  auto saldi = std::make_shared<Saldi>();
  g.ReadCell(ecSaldo, 0, saldi->titolo);
  double dare = 0, avere = 0;
  bool errore = false;
  int ultima = 0;
  f.Label2.Caption = "";
  f.Label3.Caption = f.Label5.Caption = f.Label7.Caption = "";
  const auto riga_ = [&](int r, double d, double a, bool senzaImporti) {
    dare += d;
    avere += a;
    const double saldo = segno * (avere - dare);
    saldi->saldo.push_back(saldo);
    saldi->senzaImporti.push_back(senzaImporti);
    if (r == riga && riga < ultima) {
      f.Label2.Caption = "Parziali";
      f.Label3.Caption = qoEstCon::Importo(dare, true);
      f.Label5.Caption = qoEstCon::Importo(avere, true);
      f.Label7.Caption = qoEstCon::Importo(saldo, true);
    }
  };
  const bool griglia = &g == &f.JvSg;
  if (griglia) {
    qoEstCon::AllineaValori(f);
    ultima = qoEstCon::UltimaRigaValori(f);
    saldi->saldo.reserve(static_cast<size_t>(ultima));
    for (int r = 1; r <= ultima; ++r) {
      const RecRigaEC& v = f.Valori[static_cast<size_t>(r - 1)];
      errore = errore || v.ErroreImporti;
      riga_(r, v.Mov.Dare, v.Mov.Avere, v.DareVuoto && v.AvereVuoto);
    }
  } else {
    ultima = UltimaRigaEC(g);
    std::string d, a;
    for (int r = 1; r <= ultima; ++r) {
      g.ReadCell(ecDare, r, d);
      g.ReadCell(ecAvere, r, a);
      riga_(r, TestoNonVuoto(d) ? LeggiNumero(d, formato, errore) : 0, TestoNonVuoto(a) ? LeggiNumero(a, formato, errore) : 0,
            TestoVuoto(d) && TestoVuoto(a));
    }
  }
  // The column is made from the balances: only the rows painted, printed or copied become text.
  g.SetColFunction(ecSaldo, g.RowCount, [saldi, formato](int r, std::string& testo) {
    if (r == 0) {
      testo = saldi->titolo;
    } else if (static_cast<size_t>(r) <= saldi->saldo.size()) {
      const size_t i = static_cast<size_t>(r - 1);
      testo = FormattaNumero(formato, saldi->senzaImporti[i], saldi->saldo[i]);
    }
  });
  // The balances are the window's own change of the grid (the values were brought in line just
  // above, and "Saldo" is never read back): the kept values still hold.
  if (griglia) f.ValoriModifiche = g.Modifiche();
  f.Label4.Caption = qoEstCon::Importo(dare, false);
  f.Label6.Caption = qoEstCon::Importo(avere, false);
  f.Label8.Caption = qoEstCon::Importo(segno * (avere - dare), false);
  if (f.PageControl1.ActivePage() == &f.TabSheet_Dett) AggiornaDettagliEC(f);
  f.Label_pos.Caption = std::to_string(riga) + "/" + std::to_string(g.RowCount);
  SegnalaDatiErrati(errore, "E/C");
}

void ModoCompletoEC(TFormEstCon& f, bool completo) {
  f.ModoCompleto = completo;
  if (completo) {
    f.Label16.Caption = "Complessivo";
  } else {
    const int i = f.RadioGroup_Anno.ItemIndex;
    const std::string voce = i >= 0 && i < f.RadioGroup_Anno.Items.Count() ? f.RadioGroup_Anno.Items[i] : "";
    f.Label16.Caption = "Anno " + voce.substr(0, voce.find(' '));
  }
  f.BitBtn1.Enabled = completo || !f.Modificabile;
  f.BitBtn4.Enabled = completo && f.Modificabile;
  f.Button_Tab.Enabled = completo && f.Modificabile;
  f.JvXPButton_su.Visible = f.JvXPButton_giu.Visible = f.SpinEdit_NumR.Visible = completo;
  f.BitBtn8.Enabled = completo;
  f.BitBtn9.Enabled = completo && f.Modificabile;
  f.TabSheet_Dett.TabVisible = completo;
  f.TabSheet_Saldo.TabVisible = completo && f.Modificabile;
  qoEstCon::CopiaBottoni(f);
  f.BitBtn10.Enabled = f.BitBtn16.Enabled = f.BitBtn17.Enabled = completo;
  AggiornaBottoniDocEC(f);
}

void MemorizzaOpzioniEC(TFormEstCon& f) {
  UltEstCon.EstConTabellareOk = f.CheckBox_Tab.Checked;
  UltEstCon.EstConMittenteOk = f.CheckBox_Mitt.Checked;
  UltEstCon.EstConDestinatarioOk = f.CheckBox_Dest.Checked;
  UltEstCon.EstConRigheVuote = f.SpinEdit_Col.Value;
  UltEstCon.EstConRigheVuote2 = f.SpinEdit_Righe.Value;
  UltEstCon.EstConTuttiOk = f.CheckBox_Tutti.Checked;
  UltEstCon.EstConSoloOk = f.CheckBox4.Checked;
  UltEstCon.EstConEvidenziaRigheOk = f.CheckBox_rcol.Checked;
  RecArchivio* a = f.Archivio;
  if (a && (a->DAT.StCampoAggEstContOk != f.CheckBox_Campo.Checked ||
            a->DAT.CampoAggiuntivoStEstC != f.ComboBox_Campo.Text())) {
    a->DAT.StCampoAggEstContOk = f.CheckBox_Campo.Checked;
    a->DAT.CampoAggiuntivoStEstC = f.ComboBox_Campo.Text();
    SaveDatiArch(a);
  }
}

// ---------------------------------------------------------------------------------------------
// Reading the grid back

void LeggiGrigliaEC(TFormEstCon& f, bool ordina, bool segnala) {
  qoEstCon::AllineaValori(f);
  const int ultima = qoEstCon::UltimaRigaValori(f);
  bool errore = false;
  for (int r = 1; r <= ultima; ++r) errore = errore || f.Valori[static_cast<size_t>(r - 1)].Errata >= 0;
  qoEstCon::CopiaValori(f, ultima, StatoEstC.ListaEC);
  if (segnala) SegnalaDatiErrati(errore, "E/C");
  if (ordina) {
    CalcolaChiaviEC();
    OrdinaEC();
  }
}

bool ControllaGrigliaEC(TFormEstCon& f) { return qoEstCon::ControllaLeggi(f, nullptr); }

bool SalvaGrigliaEC(TFormEstCon& f) {
  // One pass checks the rows and reads them back, over the list's own movements (while the window
  // is open the list is rebuilt from the grid before every use).
  if (!qoEstCon::ControllaLeggi(f, &StatoEstC.ListaEC)) return false;
  if (!SalvaEC(f.Archivio, f.Elemento)) return false;
  f.Modificato = false;
  ScriviLogArchivio(3, "Mod. " + f.Caption);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Editing

void AggiornaBottoniDocEC(TFormEstCon& f) {
  const TStringGrid& g = f.JvSg;
  const int r = g.Row;
  bool errore = false;
  const bool si = f.ModoCompleto && r >= 1 && TestoNonVuoto(g.Cells(ecData, r)) &&
                  LeggiIntero(g.Cells(ecRif, r), errore) > 0 && !errore;
  f.BitBtn5.Enabled = f.BitBtn15.Enabled = si;
}

void SpostaRigheEC(TFormEstCon& f, bool su) {
  TStringGrid& g = f.JvSg;
  const int n = std::clamp(f.SpinEdit_NumR.Value(), 1, 99999);
  const int corrente = g.Row;
  const int inizio = std::clamp(corrente - n + 1, 1, g.RowCount - 1);
  if (su) {
    for (int r = inizio; r <= corrente; ++r) {
      if (r <= 1) continue;
      qoEstCon::ScambiaRighe(g, r, r - 1);
      if (f.Modificabile) qoEstCon::Rinumera(f, false);
    }
    if (f.Modificabile) qoEstCon::Rinumera(f, true);
    if (corrente > 1) g.Row = corrente - 1;
  } else {
    for (int r = corrente; r >= inizio; --r) {
      if (r >= g.RowCount - 1) continue;
      qoEstCon::ScambiaRighe(g, r, r + 1);
      if (f.Modificabile) qoEstCon::Rinumera(f, false);
    }
    if (corrente < g.RowCount - 1) g.Row = corrente + 1;
  }
  qoEstCon::SegnaModifica(f);
  f.JvXPButton_su.Enabled = g.Row > 1;
  f.JvXPButton_giu.Enabled = g.Row < g.RowCount - 1;
  CalcolaSaldiEC(f, g, g.Row);
}

void SalvaInAppuntiEC(TFormEstCon& f) {
  const TStringGrid& g = f.JvSg;
  std::string testo;
  const int ultima = UltimaRigaEC(g);
  std::string cella;
  for (int r = 1; r <= ultima; ++r)
    for (int c = 0; c < kColonneEC; ++c) {
      g.ReadCell(c, r, cella);
      testo += TogliControlloESpazi(cella) + "\r\n";
    }
  if (!WriteWholeFile(qoEstCon::PercorsoAppunti(), testo)) ControllaIoScrittura("SalvaInAppuntiEC");
}

void CaricaDaAppuntiEC(TFormEstCon& f) {
  TQorTextFile file;
  if (!file.OpenRead(qoEstCon::PercorsoAppunti())) {
    ControllaIoLettura("CaricaDaAppuntiEC");
    return;
  }
  TStringGrid& g = f.JvSg;
  int r = UltimaRigaEC(g);
  std::vector<std::string> celle;
  for (std::string riga; file.ReadLine(riga);) {
    celle.push_back(riga);
    if (celle.size() < kColonneEC) continue;
    ++r;
    if (r + 10 >= g.RowCount) g.RowCount = r + 100;
    g.SetRowCells(r, celle);
    celle.clear();
  }
  if (file.LastError() != 0) ControllaIoLettura("CaricaDaAppuntiEC");
  file.Close();
  CalcolaSaldiEC(f, g, g.Row);
  qoEstCon::SegnaModifica(f);
}

void ConvertiImportiEC(TFormEstCon& f, bool inEuro) {
  TStringGrid& g = f.JvSg;
  f.Conversioni += inEuro ? 1 : -1;
  const int codice = ParametriSys.FormatoImportiPnota;
  const int ultima = UltimaRigaEC(g);
  bool errore = false;
  for (int r = 1; r <= ultima; ++r)
    for (int c : {ecDare, ecAvere}) {
      const std::string t = g.Cells(c, r);
      if (TestoVuoto(t)) continue;
      const double v = LeggiNumero(t, codice, errore);
      g.Cells(c, r) = FormattaNumero(codice, false, inEuro ? ConvertiInEuro(v) : ConvertiInLire(v));
    }
  qoEstCon::SegnaModifica(f);
  CalcolaSaldiEC(f, g, g.Row);
  SegnalaDatiErrati(errore, "E/C");
}

// ---------------------------------------------------------------------------------------------
// Handlers

void TFormEstCon::FormShow(TObject*) {
  Splitter1.Color = ColoriFinestre.ColorePannello;
  ImpostaAspettoGriglia(JvSg);
  ImpostaAspettoGriglia(JvSg2);
  ImpostaLarghezzeEC(*this);
  if (JvSg.CanFocus()) JvSg.SetFocus();
}

void TFormEstCon::FormResize(TObject*) { ImpostaLarghezzeEC(*this); }

void TFormEstCon::FormCloseQuery(TObject*, bool& CanClose) {
  CanClose = true;
  if (Confermato || !Modificato || !Modificabile) return;
  switch (ChiediSalvaModifiche()) {
    case 1:
      if (!ControllaGrigliaEC(*this)) {
        CanClose = false;
        return;
      }
      Confermato = true;
      return;
    case 2:
      return;
    default:
      CanClose = false;
  }
}

void TFormEstCon::BitBtn1Click(TObject*) {
  if (Modificabile && !ControllaGrigliaEC(*this)) return;
  Confermato = true;
  ModalResult = mrOk;
}

void TFormEstCon::BitBtn2Click(TObject*) { Close(); }
void TFormEstCon::BitBtn3Click(TObject*) { ApriGuida(PaginaGuida); }

void TFormEstCon::BitBtn4Click(TObject*) {
  const int r = JvSg.Row;
  if (r < 1) return;
  const uint64_t prima = JvSg.Modifiche();
  JvSg.SetRowCells(r, std::vector<std::string>(kColonneEC));
  qoEstCon::RigaCambiata(*this, prima, r);
  qoEstCon::SegnaModifica(*this);
  CalcolaSaldiEC(*this, JvSg, r);
}

void TFormEstCon::BitBtn6Click(TObject*) {
  if (Archivio && Elemento) ApriElemento(Archivio, Elemento, 1, false);
}

void TFormEstCon::BitBtn8Click(TObject*) { SalvaInAppuntiEC(*this); }
void TFormEstCon::BitBtn9Click(TObject*) { CaricaDaAppuntiEC(*this); }
void TFormEstCon::SpeedButton3Click(TObject*) { ConvertiImportiEC(*this, true); }
void TFormEstCon::SpeedButton2Click(TObject*) { ConvertiImportiEC(*this, false); }
void TFormEstCon::Button_calcClick(TObject*) { MostraCalcolatrice("", false); }
void TFormEstCon::Button_trovClick(TObject*) { CercaFraseJvGriglia(true, JvSg, 1, std::max(1, UltimaRigaEC(JvSg))); }
void TFormEstCon::Button_succClick(TObject*) { CercaFraseJvGriglia(false, JvSg, 1, std::max(1, UltimaRigaEC(JvSg))); }

void TFormEstCon::Button_TabClick(TObject*) {
  const int r = JvSg.Row;
  if (r >= 1) {
    const std::string attuale = JvSg.Cells(ecOperazione, r);
    std::string scelta;
    ApriTabella("delle descrizioni", kTabellaDescrEC, attuale, false, true, true, -1, scelta);
    if (scelta != attuale && Modificabile) {
      const uint64_t prima = JvSg.Modifiche();
      JvSg.Cells(ecOperazione, r) = scelta;
      qoEstCon::RigaCambiata(*this, prima, r);
      Modificato = true;
      CalcolaSaldiEC(*this, JvSg, r);
    }
  }
  if (JvSg.CanFocus()) JvSg.SetFocus();
}

void TFormEstCon::JvXPButton_suClick(TObject*) { SpostaRigheEC(*this, true); }
void TFormEstCon::JvXPButton_giuClick(TObject*) { SpostaRigheEC(*this, false); }

void TFormEstCon::JvSgClick(TObject*) {
  JvXPButton_su.Enabled = JvSg.Row > 1;
  JvXPButton_giu.Enabled = JvSg.Row < JvSg.RowCount - 1;
  AggiornaBottoniDocEC(*this);
  CalcolaSaldiEC(*this, JvSg, JvSg.Row);
}

void TFormEstCon::JvSgDblClick(TObject*) {
  if (JvSg.Col == ecOperazione && Button_Tab.Enabled) Button_TabClick(nullptr);
}

void TFormEstCon::JvSgKeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key != VK_RETURN && Key != VK_TAB) return;
  if (!Modificabile) return;
  Modificato = true;
  TStringGrid& g = JvSg;
  const int r = g.Row, c = g.Col;
  if (r < 1) return;
  const uint64_t prima = g.Modifiche();
  std::string s = g.Cells(c, r);
  if (r >= 2 && s == "+")
    s = g.Cells(c, r - 1);
  else
    s = TogliControlloESpazi(s);
  switch (c) {
    case ecData:
      s = TestoNonVuoto(s) ? ControllaData(s) : FormattaDataOggi();
      break;
    case ecDare:
    case ecAvere:
      s = ControllaNumero(s, qoEstCon::Formato());
      break;
    case ecRif:
    case ecAnno:
    case ecProgressivo:
      s = ControllaNumero(s, 0);
      break;
    case ecBoll:
      s = NormalizzaLetteraBollettario(s);
      break;
    default:
      break;
  }
  g.Cells(c, r) = s;
  if (c >= ecOperazione && TestoNonVuoto(g.Cells(ecOperazione, r)))
    g.Cells(ecProgressivo, r) = AssegnaNumeroProgressivo(g.Cells(ecProgressivo, r));
  qoEstCon::RigaCambiata(*this, prima, r);
  if (c == ecData || c == ecNumDoc) AggiornaBottoniDocEC(*this);
  if (c >= ecDare && c <= ecSaldo) CalcolaSaldiEC(*this, g, r);
  if (Key != VK_RETURN) return;
  Key = 0;
  if (c < ecAvere) {
    g.Col = c + 1;
  } else {
    if (r + 1 < g.RowCount) {
      g.Row = r + 1;
      g.Col = 0;
    }
    CalcolaSaldiEC(*this, g, g.Row);
  }
}

// A cell typed by the user: the kept values hold but for its row. The edit counts as a change even
// when the cell is left without Enter, or closing would not offer to save it.
void TFormEstCon::JvSgSetEditText(TObject*, int, int ARow, const std::string&) {
  qoEstCon::RigaCambiata(*this, JvSg.Modifiche() - 1, ARow);
  qoEstCon::SegnaModifica(*this);
}

void TFormEstCon::JvSgDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
  TCanvas* cv = JvSg.Canvas;
  if (!cv) return;
  const std::string& testo = JvSg.Cells(ACol, ARow);
  if ((State & gdFixed) || (State & gdFocused)) {
    cv->Brush.Color = (State & gdFixed) ? ColoriFinestre.ColoreFisso : clHighlight;
    cv->Font.Color = (State & gdFixed) ? clBlack : clHighlightText;
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
    return;
  }
  if (ACol == ecDare) {
    cv->Font.Color = 255;
  } else if (ACol == ecAvere) {
    cv->Font.Color = 0x8000;
  } else if (ACol == ecSaldo) {
    cv->Font.Color = TestoVuoto(testo) ? clBlack : ScegliColoreImporto(testo);
  } else {
    const bool d = TestoNonVuoto(JvSg.Cells(ecDare, ARow)), a = TestoNonVuoto(JvSg.Cells(ecAvere, ARow));
    cv->Font.Color = CheckBox_rcol.Checked && d && !a ? 255 : CheckBox_rcol.Checked && a && !d ? 0x8000 : clBlack;
  }
  cv->Brush.Color = ARow == JvSg.Row && ParametriSys.EvidenziaRigaAttivaOk ? ColoriFinestre.ColoreEvidenzia1
                    : ARow % 2                                             ? clWhite
                                                                           : ColoreRighe;
  if (qoEstCon::ColonnaImporto(ACol))
    cv->TextRect(Rect, Rect.Right - 3 - cv->TextWidth(testo), Rect.Top + 3, testo);
  else
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
}

void TFormEstCon::TabSheet_CompShow(TObject*) {
  ModoCompletoEC(*this, true);
  CalcolaSaldiEC(*this, JvSg, JvSg.Row);
}

void TFormEstCon::CheckBox_rcolClick(TObject*) {
  UltEstCon.EstConEvidenziaRigheOk = CheckBox_rcol.Checked;
  JvSg.Invalidate();
}
