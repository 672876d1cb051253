// The window "Ricevute Bancarie" (see qoRiBa.h).
#include "receivables/qoRiBa.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "archive/qoArcVal.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoParUltStampe.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglScad.h"
#include "archive/qoDocFile.h"
#include "archive/qoRecBlocchi.h"
#include "archive/qoRecTab.h"
#include "common/qoAntSt.h"
#include "common/qoCartProg.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoScNfil.h"
#include "common/qoServizi.h"
#include "common/qoVisAgg.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "documents/qoSysFat.h"
#include "platform/gfx/Canvas.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "receivables/qoRiBaCbi.h"
#include "receivables/qoRiBaForm.h"

RecStatoRiBa StatoRiBa;

namespace qoRiBa {

void AzzeraStato() { StatoRiBa = RecStatoRiBa{}; }

constexpr const char* kLog = "StRiBa.log";
constexpr int kRigheDescrizioneDett = kColonneRiBa + 1;
constexpr int kRigheDescrizioneDati = kRigheBancaRiBa + 1;

// Columns of a description row.
enum { dsRecord = 1, dsLunghezza = 2, dsObbligo = 3, dsTipo = 4, dsNome = 5, dsDescrizione = 6, kColonneDescrizione };

// Columns of the summary grid.
const char* const kTitoliRiepilogo[] = {"N°",          "Data Pagamento", "Importo", "Riferimenti al debito",
                                        "Descrizione debitore", "Indirizzo", "CAP", "Città",
                                        "Partita IVA", "Codice Fiscale", "", "", "", "N. Fattura",
                                        "Data Fattura", ""};
constexpr int kColonneRiepilogo = 16;

std::string OraAttuale() { return "Creato alle " + FormattaOra(Now()); }

std::string DataTesto(TDateTime d) {
  int a = 0, m = 0, g = 0;
  DecodeDate(d, a, m, g);
  return FormattaData(g, m, a);
}

// A whole number of a text (first characters of a count line); -1 when none.
int64_t Intero(const std::string& testo) {
  const std::string_view t = TogliSpaziVista(testo);
  int64_t v = 0;
  const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  return ec == std::errc() && p == t.data() + t.size() ? v : -1;
}

// Reads a description file into its hidden grid; a missing file leaves the grid as it is.
void LeggiDescrizioni(const std::string& percorso, TStringGrid& g) {
  TQorTextFile f;
  if (!f.OpenRead(percorso)) return;
  std::string l1, l2, l3;
  f.ReadLine(l1);
  f.ReadLine(l2);
  f.ReadLine(l3);
  const int64_t righe = Intero(l2.substr(0, 4)), colonne = Intero(l3.substr(0, 4));
  if (righe < 1 || colonne < 1 || righe > 1000 || colonne > 100) {
    SegnalaDatiErrati(true, percorso);
    return;
  }
  g.ColCount = static_cast<int>(std::max<int64_t>(colonne, kColonneDescrizione));
  g.RowCount = static_cast<int>(righe);
  g.ClearCells();
  std::string l;
  for (int r = 0; r < righe; ++r)
    for (int c = 0; c < colonne; ++c) {
      if (!f.ReadLine(l)) return;
      g.Cells(c, r) = l;
    }
}

char Lettera(const std::string& testo) {
  const std::string t = TogliSpazi(testo);
  return t.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
}

// Cents of a cell; blank or not a number: 0.
int64_t Centesimi(const std::string& testo) {
  const int64_t v = Intero(testo);
  return v < 0 && TogliSpaziVista(testo) != std::to_string(v) ? 0 : v;
}

std::string TestoCentesimi(int64_t c) { return c == 0 ? std::string() : std::to_string(c); }

// Shows the description row r of the grid d in the labels and memo given.
void MostraDescrizione(const TStringGrid& d, int r, TLabel& nome, TLabel& lung, TLabel& obfa, TLabel& nual, TMemo& memo,
                       bool conRecord) {
  const bool c = r >= 0 && r < d.RowCount;
  auto cella = [&](int col) { return c ? d.Cells(col, r) : std::string(); };
  nome.Caption = cella(dsNome);
  lung.Caption = cella(dsLunghezza) + " car.";
  const char o = Lettera(cella(dsObbligo)), n = Lettera(cella(dsTipo));
  obfa.Caption = o == 'O' ? "Obbligatorio" : o == 'F' ? "Facoltativo" : "";
  nual.Caption = n == 'N' ? "Numerico" : n == 'A' ? "Alfanumerico" : "";
  memo.Text = conRecord ? cella(dsDescrizione) + " [Rec. " + cella(dsRecord) + "]" : cella(dsDescrizione);
}

using F = TFormRiba;
constexpr DatiFinestra kFinestra{.Nome = "FormRiba", .Caption = "Ricevute Bancarie", .Larghezza = 780,
                                 .Altezza = 520, .Posizione = poMainFormCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Panel1>().Allinea(alBottom, 41),
    Ctrl<&F::BitBtn_Crea>("Crea File per la Banca", 8, 8, 160, 25).Su<&F::Panel1>().Clic<&F::BitBtn_CreaClick>(),
    Ctrl<&F::BitBtn3>("Accorpa", 176, 8, 90, 25)
        .Su<&F::Panel1>()
        .Suggerisce("Accorpa le Ri.Ba. dello stesso cliente con la stessa data di pagamento")
        .Clic<&F::BitBtn3Click>(),
    Ctrl<&F::BitBtn5>("Cancella", 272, 8, 90, 25)
        .Su<&F::Panel1>()
        .Suggerisce("Cancella la riga attiva")
        .Clic<&F::BitBtn5Click>(),
    Ctrl<&F::BitBtn4>("Stampa", 440, 8, 90, 25).Su<&F::Panel1>().Clic<&F::BitBtn4Click>(),
    Ctrl<&F::Button_log>("Storico", 588, 8, 80, 25).Su<&F::Panel1>().Clic<&F::Button_logClick>(),
    Ctrl<&F::BitBtn1>("Chiudi", 676, 8, 90, 25).Su<&F::Panel1>().Clic<&F::BitBtn1Click>(),
    Ctrl<&F::PageControl1>().Allinea(alClient).Al<&TPageControl::OnChange, &F::PageControl1Change>(),
    Ctrl<&F::TabSheet1>("Parametri"),
    Ctrl<&F::TabSheet2>("File   Ri.Ba."),
    Ctrl<&F::TabSheet3>("Dati Banca"),
    Ctrl<&F::TabSheet4>("Riepilogo Ri.Ba."),
    // Page "Parametri"
    Ctrl<&F::Label1>("Data", 16, 20, 150, 16).Su<&F::TabSheet1>(),
    Ctrl<&F::DateTimePicker_DataOggi>(nullptr, 176, 16, 120, 24).Su<&F::TabSheet1>(),
    Ctrl<&F::Label2>("Nome supporto", 16, 56, 150, 16).Su<&F::TabSheet1>(),
    Ctrl<&F::Edit_Nsupp>(nullptr, 176, 52, 240, 24).Su<&F::TabSheet1>(),
    Ctrl<&F::CheckBox_Nsupp>("Ins. ore", 428, 55, 100, 17).Su<&F::TabSheet1>().Clic<&F::CheckBox_NsuppClick>(),
    Ctrl<&F::Label3>("Nome file Ri.Ba. da creare per la Banca", 16, 92, 300, 16).Su<&F::TabSheet1>(),
    Ctrl<&F::Edit_Nfile>(nullptr, 16, 112, 520, 24).Su<&F::TabSheet1>(),
    Ctrl<&F::BitBtn2>("Sfoglia ...", 548, 111, 100, 25).Su<&F::TabSheet1>().Clic<&F::BitBtn2Click>(),
    Ctrl<&F::CheckBox_NoObbl>("Escludere il controllo sui campi obbligatori", 16, 160, 600, 17).Su<&F::TabSheet1>(),
    Ctrl<&F::CheckBox_NoNum>("Escludere il controllo sui campi numerici", 16, 188, 600, 17).Su<&F::TabSheet1>(),
    Ctrl<&F::CheckBox_AccDoc>("Accorpa documenti dello stesso cliente con la stessa data di pagamento", 16, 216, 600,
                              17)
        .Su<&F::TabSheet1>(),
    // Page "File   Ri.Ba."
    Ctrl<&F::Panel2>().Su<&F::TabSheet2>().Allinea(alBottom, 86),
    Ctrl<&F::Label_Nome>("", 8, 6, 300, 16).Su<&F::Panel2>(),
    Ctrl<&F::Label_Lung>("", 316, 6, 80, 16).Su<&F::Panel2>(),
    Ctrl<&F::Label_ObFa>("", 400, 6, 100, 16).Su<&F::Panel2>(),
    Ctrl<&F::Label_NuAl>("", 504, 6, 100, 16).Su<&F::Panel2>(),
    Ctrl<&F::Memo_Dett>(nullptr, 8, 26, 500, 54).Su<&F::Panel2>().Con([](TMemo& m) { m.ReadOnly = true; }),
    Ctrl<&F::Label_Tot>("Totale", 516, 30, 250, 16).Su<&F::Panel2>().Clic<&F::Label_TotClick>(),
    Ctrl<&F::StringGrid_Dett>()
        .Su<&F::TabSheet2>()
        .Allinea(alClient)
        .Con([](TStringGrid& g) {
          g.ColCount = kColonneRiBa;
          g.RowCount = 101;
          g.FixedCols = 1;
          g.FixedRows = 1;
          g.DefaultDrawing = false;
          g.Options = g.Options | goEditing | goTabs | goColSizing;
        })
        .Al<&TStringGrid::OnKeyDown, &F::StringGrid_DettKeyDown>()
        .Al<&TStringGrid::OnDrawCell, &F::StringGrid_DettDrawCell>()
        .Clic<&F::StringGrid_DettClick>(),
    Ctrl<&F::StringGrid_Dett3>().Su<&F::TabSheet2>().Nascosta().Con([](TStringGrid& g) {
      g.ColCount = kColonneDescrizione;
      g.RowCount = kRigheDescrizioneDett;
    }),
    // Page "Dati Banca"
    Ctrl<&F::Panel3>().Su<&F::TabSheet3>().Allinea(alTop, 40),
    Ctrl<&F::Label4>("Nome file dati relativo alla Banca:", 8, 12, 220, 16).Su<&F::Panel3>(),
    Ctrl<&F::Edit_Nf>(nullptr, 232, 8, 200, 24).Su<&F::Panel3>().Al<&TEdit::OnExit, &F::Edit_NfExit>(),
    Ctrl<&F::BitBtn_Leggi>("Cambia", 440, 7, 90, 25).Su<&F::Panel3>().Clic<&F::BitBtn_LeggiClick>(),
    Ctrl<&F::JvXPButton1>("Salva", 536, 7, 90, 25).Su<&F::Panel3>().Clic<&F::JvXPButton1Click>(),
    Ctrl<&F::Panel4>().Su<&F::TabSheet3>().Allinea(alBottom, 86),
    Ctrl<&F::Label_Nome2>("", 8, 6, 300, 16).Su<&F::Panel4>(),
    Ctrl<&F::Label_Lung2>("", 316, 6, 80, 16).Su<&F::Panel4>(),
    Ctrl<&F::Label_ObFa2>("", 400, 6, 100, 16).Su<&F::Panel4>(),
    Ctrl<&F::Label_NuAl2>("", 504, 6, 100, 16).Su<&F::Panel4>(),
    Ctrl<&F::Memo_Dati>(nullptr, 8, 26, 600, 54).Su<&F::Panel4>().Con([](TMemo& m) { m.ReadOnly = true; }),
    Ctrl<&F::StringGrid_Dati>()
        .Su<&F::TabSheet3>()
        .Allinea(alClient)
        .Con([](TStringGrid& g) {
          g.ColCount = 2;
          g.RowCount = kRigheDescrizioneDati;
          g.FixedCols = 1;
          g.FixedRows = 1;
          g.Options = g.Options | goEditing | goTabs;
        })
        .Al<&TStringGrid::OnKeyDown, &F::StringGrid_DatiKeyDown>()
        .Clic<&F::StringGrid_DatiClick>(),
    Ctrl<&F::StringGrid_Dati2>().Su<&F::TabSheet3>().Nascosta().Con([](TStringGrid& g) {
      g.ColCount = kColonneDescrizione;
      g.RowCount = kRigheDescrizioneDati;
    }),
    // Page "Riepilogo Ri.Ba."
    Ctrl<&F::Panel5>().Su<&F::TabSheet4>().Allinea(alBottom, 28),
    Ctrl<&F::Label5>("Totale", 8, 6, 400, 16).Su<&F::Panel5>().Clic<&F::Label_TotClick>(),
    Ctrl<&F::StringGrid1_st>()
        .Su<&F::TabSheet4>()
        .Allinea(alClient)
        .Con([](TStringGrid& g) {
          g.ColCount = kColonneRiepilogo;
          g.RowCount = 101;
          g.FixedCols = 1;
          g.FixedRows = 1;
          g.DefaultDrawing = false;
          g.Options = g.Options | goColSizing;
        })
        .Al<&TStringGrid::OnDrawCell, &F::StringGrid1_stDrawCell>()
        .Clic<&F::StringGrid1_stClick>(),
};

// The receipts built at opening, kept compact: each document's texts once, one after another in
// one string, and a small entry per receipt. The grids' columns read their cells from here (a
// cell becomes a string of its own only when it is edited or read through Cells): a long list
// costs no string per cell, and no memory for columns nobody looks at.
enum CampoDoc {
  cdRiferimento, cdCodice, cdNome, cdIdFiscale, cdIndirizzo, cdCap, cdCitta, cdBanca, cdAbi, cdCab, cdSegnoBanca,
  cdPartitaIva, cdCodiceFiscale, cdNumeroDoc, cdDataDoc, cdNumeroRicevuta, kCampiDoc
};

struct RicevuteCostruite {
  struct Ricevuta {
    int32_t Documento;  // its first field in Fine / kCampiDoc
    int32_t Indice;     // instalment, from 1
    double Importo;
    uint32_t FineData;  // end of its due date in Date
  };
  std::string Testi;           // the documents' fields
  std::vector<uint32_t> Fine;  // end of each field in Testi, kCampiDoc per document
  std::vector<Ricevuta> Righe;  // grid row r is Righe[r - 1]
  std::string Date;
  int Formato = 0;
  std::vector<std::string> TitoliDett, TitoliSt;
  // The documents that gave fewer receipts than their due dates, or none, and why.
  std::vector<std::string> Avvisi;

  void NuovoDocumento(std::initializer_list<std::string_view> campi) {
    for (std::string_view c : campi) {
      Testi.append(c);
      Fine.push_back(static_cast<uint32_t>(Testi.size()));
    }
  }
  // Room for `documenti` documents in all at the rate of those read so far, half as much again for
  // the longer texts of later ones (numbers grow): room reserved and not used costs no memory,
  // but outgrown it is copied whole.
  void Riserva(size_t documenti) {
    const size_t letti = Fine.size() / kCampiDoc;
    if (letti == 0 || documenti <= letti) return;
    const auto perDocumento = [&](size_t n) { return n * documenti / letti * 3 / 2 + 64; };
    Testi.reserve(perDocumento(Testi.size()));
    Date.reserve(perDocumento(Date.size()));
    Righe.reserve(perDocumento(Righe.size()));
  }
  void Aggiungi(int32_t indice, double importo, std::string_view data) {
    Date.append(data);
    Righe.push_back({static_cast<int32_t>(Fine.size() / kCampiDoc - 1), indice, importo,
                     static_cast<uint32_t>(Date.size())});
  }
  void Campo(const Ricevuta& r, int k, std::string& t) const {
    const size_t i = static_cast<size_t>(r.Documento) * kCampiDoc + static_cast<size_t>(k);
    const size_t da = i == 0 ? 0 : Fine[i - 1];
    t.append(Testi.data() + da, Fine[i] - da);
  }
  void Data(size_t riga, std::string& t) const {
    const size_t da = riga == 0 ? 0 : Righe[riga - 1].FineData;
    t.append(Date, da, Righe[riga].FineData - da);
  }
  // The summary's amount as the due-date calculation formats it; none for zero.
  void Importo(const Ricevuta& r, std::string& t) const {
    if (NumeroNonZero(r.Importo)) t = FormattaNumero(Formato, false, r.Importo);
  }

  // The receipt of row r, t cleared; null for the headings' row (then in t) and rows past the
  // receipts.
  const Ricevuta* Riga(const std::vector<std::string>& titoli, int c, int r, std::string& t) const {
    t.clear();
    if (r == 0 && static_cast<size_t>(c) < titoli.size()) t = titoli[static_cast<size_t>(c)];
    return r >= 1 && static_cast<size_t>(r) <= Righe.size() ? &Righe[static_cast<size_t>(r - 1)] : nullptr;
  }
  // The field of each detail column the receipts fill; the columns after these hold their heading
  // alone.
  static constexpr int8_t kCampoDett[] = {-1, -1, -1, cdRiferimento, cdCodice, cdNome, cdIdFiscale, cdIndirizzo, cdCap,
                                          cdCitta, cdBanca, cdAbi, cdCab, cdSegnoBanca, cdNumeroRicevuta};
  static constexpr int kColonneDett = static_cast<int>(std::size(kCampoDett));
  // Cell (c, r) of the detail grid; columns 0 and 2 are the grid's own.
  void Dettaglio(int c, int r, std::string& t) const {
    const Ricevuta* p = Riga(TitoliDett, c, r, t);
    if (!p) return;
    const Ricevuta& v = *p;
    if (c == 1) return Data(static_cast<size_t>(r - 1), t);
    if (c < 3 || c >= kColonneDett) return;
    Campo(v, kCampoDett[c], t);
    if (c == 14) t += FormattaDueCifre(v.Indice);
  }
  // Cell (c, r) of the summary grid.
  void Riepilogo(int c, int r, std::string& t) const {
    const Ricevuta* p = Riga(TitoliSt, c, r, t);
    if (!p) return;
    const Ricevuta& v = *p;
    static constexpr int8_t kCampo[] = {-1, -1, -1, cdRiferimento, cdNome, cdIndirizzo, cdCap, cdCitta,
                                        cdPartitaIva, cdCodiceFiscale, cdBanca, cdAbi, cdCab, cdNumeroDoc,
                                        cdDataDoc, cdCodice};
    if (c == 0) t = std::to_string(r);
    if (c == 1) Data(static_cast<size_t>(r - 1), t);
    if (c == 2) Importo(v, t);
    if (c >= 3 && c < static_cast<int>(std::size(kCampo))) Campo(v, kCampo[c], t);
  }
};

// The detail columns the window itself writes over every row (numbers, amounts): kept as strings.
bool ColonnaPropria(int c) { return c == 0 || c == 2; }

// The receipts into the grids: `righe` rows (row 0 the headings), the receipts from row 1.
void MettiNelleGriglie(TFormRiba& f, const std::shared_ptr<const RicevuteCostruite>& ric, int righe) {
  const int n = static_cast<int>(ric->Righe.size());
  for (TStringGrid* g : {&f.StringGrid_Dett, &f.StringGrid1_st}) {
    const bool dett = g == &f.StringGrid_Dett;
    g->ClearCells();
    auto colonna = [&](int c) {
      return [ric, c, dett](int r, std::string& t) { dett ? ric->Dettaglio(c, r, t) : ric->Riepilogo(c, r, t); };
    };
    // Made function columns first, so that growing the grid makes no string for their rows; then
    // given their rows, which a function column takes only within the grid.
    // A detail column the receipts leave blank has its heading alone: its rows read empty without
    // a call each (the file reads every cell of every receipt).
    for (int pass = 0; pass < 2; ++pass) {
      for (int c = 0; c < g->ColCount; ++c)
        if (!dett || !ColonnaPropria(c))
          g->SetColFunction(c, pass == 0 || (dett && c >= RicevuteCostruite::kColonneDett) ? 1 : n + 1, colonna(c));
      if (pass == 0) g->RowCount = righe;
    }
  }
  TStringGrid& d = f.StringGrid_Dett;
  for (int c = 0; c < d.ColCount; ++c)
    if (ColonnaPropria(c) && static_cast<size_t>(c) < ric->TitoliDett.size()) d.Cells(c, 0) = ric->TitoliDett[static_cast<size_t>(c)];
  for (int r = 1; r <= n; ++r) {
    const int64_t cent = static_cast<int64_t>(std::llround(ric->Righe[static_cast<size_t>(r - 1)].Importo * 100));
    if (cent != 0) d.Cells(2, r) = std::to_string(cent);
  }
}

// The debtor's fields of a client (none without one).
RecDebitoreRiBa DebitoreDi(const ELEM* e) {
  RecDebitoreRiBa d;
  if (!e) return d;
  auto campo = [&](int n) {
    std::string v;
    LeggiCampoDefElemento(ArchClienti, e, n, v);
    return TogliSpazi(v);
  };
  d.Nome = TogliSpazi(campo(1) + " " + campo(2));
  d.Indirizzo = campo(3);
  d.Cap = campo(6);
  d.Citta = TogliSpazi(campo(4) + " " + campo(5));
  d.Codice = campo(8);
  d.Banca = campo(33);
  d.Abi = campo(34);
  d.Cab = campo(35);
  // As the client holds them: the document header keeps 11 characters of a VAT number, which cut
  // one stored with its country prefix.
  std::string paese, partitaIva;
  SeparaIdFiscale(TogliTuttiSpazi(campo(9)), "IT", paese, partitaIva);
  const std::string codiceFiscale = TogliTuttiSpazi(campo(10));
  d.IdFiscale = codiceFiscale.empty() ? partitaIva : codiceFiscale;
  return d;
}

// The header's fields the receipts take, and those their client is found by: decoding the whole
// 2,982-byte record of each document was most of the reading of a long list.
constexpr CampoRecord<RecTestataDoc> kCampiTestataRiBa[] = {
    Testo<&RecTestataDoc::NomeDestinatario>(0, 45),
    Campo<&RecTestataDoc::NumeroDoc>(282),
    Campo<&RecTestataDoc::GiornoDoc>(313),
    Campo<&RecTestataDoc::MeseDoc>(315),
    Campo<&RecTestataDoc::AnnoDoc>(317),
    Campo<&RecTestataDoc::ImportoPagamento>(371),
    Testo<&RecTestataDoc::NomeDocumento>(379, 20),
    Campo<&RecTestataDoc::Progressivo>(400),
    Campo<&RecTestataDoc::TotaleDocumento>(572),
    Campo<&RecTestataDoc::CodiceDestinatario>(2799),
    Campo<&RecTestataDoc::CodiceScadenze>(2803),
    Testo<&RecTestataDoc::NumeroDocTesto>(2807, 10),
    Campo<&RecTestataDoc::Incassato>(2820),
    Campo<&RecTestataDoc::NotaCredito>(2826),
    Testo<&RecTestataDoc::PartitaIva>(2857, 11),
    Testo<&RecTestataDoc::CodiceFiscale>(2869, 16),
    Campo<&RecTestataDoc::Stato>(2981),
};
static_assert(SottoinsiemeTabellaRecord(kCampiTestataRiBa, kCampiTestataDoc));

// The keys and headers of the list's documents, read in blocks from the files of their year,
// opened once for a run of documents of one year under one read lock (as the document summary
// reads them), instead of a lock, two opens and two reads per document. The lock is let go before
// any message or question, so no other station waits on one.
class LetturaDocumenti {
 public:
  ~LetturaDocumenti() { Chiudi(); }
  // Key of NumDocAttivo into ChiaveDoc and its header into Testata(), as LeggiTestataDocumento
  // reads them (of the header, the fields of kCampiTestataRiBa, the others as AzzeraTestata leaves
  // them); false, with its message, when the lock cannot be taken (Testata() is then the previous
  // one). TestataDoc takes it with Rendi.
  bool Leggi() {
    if (!aperta_ || anno_ != DocAttivo.AnnoLavoro || tipo_ != static_cast<int32_t>(DocAttivo.TipoDocAttivo)) {
      Chiudi();
      if (BloccaDocumentiLettura()) {
        MostraErrore("Nella lettura del documento N." + std::to_string(DocAttivo.NumDocAttivo));
        return false;
      }
      aperta_ = true;
      anno_ = DocAttivo.AnnoLavoro;
      tipo_ = DocAttivo.TipoDocAttivo;
      chiavi_.OpenRead(CreaNomeFileDoc("KEY", false), DIM_CHIAVE_DOC);
      testate_.OpenRead(CreaNomeFileDoc("TST", false), DIM_TESTATA_DOC);
      ControllaIoLettura("");
      blocchiChiavi_.emplace(chiavi_);
      blocchiTestate_.emplace(testate_);
    }
    AzzeraChiave();
    if (const char* k = blocchiChiavi_->Record(DocAttivo.NumDocAttivo)) {
      LeggiRecordTabella(TVistaRecord(k, DIM_CHIAVE_DOC), ChiaveDoc, kCampiChiaveDoc);
      if (ChiaveDoc.Stato == 'A') AzzeraChiave();
    } else {
      // Past the whole keys (one cut short by a crash) or not read: the archive's own reading.
      LeggiRecordChiave(false, false);
    }
    const int32_t rt = ChiaveDoc.RecordTestata;
    if (rt < 0 || rt >= NESSUN_RECORD) {
      Azzera();
    } else if (const char* t = blocchiTestate_->Record(rt)) {
      // Every field the table reads is read each time: the others stay as cleared once.
      if (!azzerata_) Azzera();
      LeggiRecordTabella(TVistaRecord(t, DIM_TESTATA_DOC), testata_, kCampiTestataRiBa);
    } else {
      Rendi();
      LeggiRecordTestata(false, false);
      testata_ = TestataDoc;
      azzerata_ = false;
    }
    return true;
  }
  const RecTestataDoc& Testata() const { return testata_; }
  // The header read last into TestataDoc, for what reads it there. Clearing all of TestataDoc for
  // each of many documents was a sixth of the window's work.
  void Rendi() const { TestataDoc = testata_; }
  void Chiudi() {
    if (!aperta_) return;
    blocchiChiavi_.reset();
    blocchiTestate_.reset();
    chiavi_.Close();
    testate_.Close();
    SbloccaDocumenti();
    aperta_ = false;
  }

 private:
  // As AzzeraTestata clears TestataDoc: the user number and second progressive kept from it.
  void Azzera() {
    AzzeraTestataRecord(testata_);
    testata_.NumeroUtente = TestataDoc.NumeroUtente;
    testata_.Progressivo2 = TestataDoc.Progressivo2;
    azzerata_ = true;
  }

  bool aperta_ = false, azzerata_ = false;
  RecTestataDoc testata_ = TestataDoc;
  int32_t anno_ = 0, tipo_ = 0;
  TQorFile chiavi_, testate_;
  std::optional<TRecordInBlocchi> blocchiChiavi_, blocchiTestate_;
};

// The clients by internal code, for a long list: CercaDestinatario walks the whole list for each
// document. One sorted array (the first of equal codes found, as the walk finds it), and the
// debtors of the clients met so far: a client's documents come in the same list.
class IndiceClienti {
 public:
  IndiceClienti() {
    if (!ArchClienti) return;
    for (ELEM* e = ArchClienti->PE; e; e = e->Psucc) voci_.push_back({e->CodiceInt, e});
    // The list's order among equal codes is kept: the first is the one the walk takes.
    std::stable_sort(voci_.begin(), voci_.end(), [](const Voce& a, const Voce& b) { return a.Codice < b.Codice; });
  }
  // The client of that code, made current as CercaDestinatario leaves it, and its debtor's
  // fields (kept here); null when there is none.
  const RecDebitoreRiBa* Debitore(int32_t codice) {
    const auto v = std::lower_bound(voci_.begin(), voci_.end(), codice,
                                    [](const Voce& a, int32_t c) { return a.Codice < c; });
    if (v == voci_.end() || v->Codice != codice) return nullptr;
    ArchClienti->PElemtr = v->Elemento;
    const auto [letto, nuovo] = letti_.try_emplace(codice);
    if (nuovo) letto->second = DebitoreDi(v->Elemento);
    return &letto->second;
  }

 private:
  struct Voce {
    int32_t Codice;
    ELEM* Elemento;
  };
  std::vector<Voce> voci_;
  std::unordered_map<int32_t, RecDebitoreRiBa> letti_;
};

// A debtor's name beginning with "BANCA " in any case.
bool InizioBanca(const std::string& nome) {
  static constexpr std::string_view kBanca = "BANCA ";
  if (nome.size() < kBanca.size()) return false;
  for (size_t i = 0; i < kBanca.size(); ++i)
    if (MaiuscoloCarattere(nome[i]) != kBanca[i]) return false;
  return true;
}

// The receipts of one document; false, with a message naming it, when the document gives none
// (bad number, header not read). scadenze: a buffer kept from one document to the next.
bool AggiungiRicevuteDocumento(RicevuteCostruite& ric, int32_t progressivo, LetturaDocumenti& lettura,
                               IndiceClienti* clienti, std::string& scadenze) {
  if (progressivo <= 0) {
    lettura.Chiudi();
    MostraErrore("Numero documento errato " + FormattaInteroVuoto(progressivo));
    return false;
  }
  DocAttivo.NumDocAttivo = progressivo;
  // A header that cannot be read leaves the previous document's in memory: no receipt from it.
  if (!lettura.Leggi()) {
    MostraErrore("Ri.Ba. non create per il documento N. " + FormattaIntero(progressivo) + "/" +
                 std::to_string(DocAttivo.AnnoLavoro));
    return false;
  }
  const RecTestataDoc& t = lettura.Testata();
  const int formato = ParametriSys.FormatoImporti;
  const double totale = ArrotondaNumero(formato, t.TotaleDocumento);
  // The bank is asked only what the client still owes on the document: a credit note is money owed
  // to him, a document collected in full owes nothing, and what was collected on account pays the
  // first instalments. Each one is named to the user before the file is written.
  const double tolleranza = CalcolaTolleranza(formato);
  const double incassato = std::max(0.0, ArrotondaNumero(formato, t.ImportoPagamento));
  const auto nomeDocumento = [&] {
    const std::string nome = TogliSpazi(t.NomeDocumento);
    return (nome.empty() ? std::string(t.NotaCredito ? "Nota di credito" : "Documento") : nome) + " N." +
           LeggiNumeroDocumento(t) + " del " + FormattaData(t.GiornoDoc, t.MeseDoc, t.AnnoDoc);
  };
  const auto importoTesto = [&](double v) { return FormattaNumero(formato, false, v); };
  if (t.NotaCredito) {
    ric.Avvisi.push_back(nomeDocumento() + ": nota di credito di " + importoTesto(std::fabs(totale)) +
                         ", nessuna Ri.Ba. (da rimborsare o da detrarre a mano dalle Ri.Ba. del cliente)");
    return false;
  }
  if (NumeroNonZero(totale) && (t.Incassato || totale - incassato <= tolleranza)) {
    ric.Avvisi.push_back(nomeDocumento() + ": incassato per intero, nessuna Ri.Ba.");
    return false;
  }
  if (incassato > tolleranza)
    ric.Avvisi.push_back(nomeDocumento() + ": incassati " + importoTesto(incassato) + " di " + importoTesto(totale) +
                         ", Ri.Ba. per i " + importoTesto(totale - incassato) + " ancora dovuti");
  // The instalments' due dates as the due-date calculation gives them, one after another in
  // scadenze (a date that cannot be written left out); without its texts of the amounts, which cost
  // a long list more than the dates.
  RecCodicePagamento cp;
  int rate = 1;
  scadenze.clear();
  if (ScomponiCodicePagamento(t.CodiceScadenze, cp)) {
    for (int i = 1; i <= cp.Rate; ++i) {
      int g = t.GiornoDoc, m = t.MeseDoc, a = t.AnnoDoc;
      CalcolaDataRata(cp, i, g, m, a);
      scadenze.append(1, ' ').append(FormattaData(g, m, CompletaAnno(a)));
    }
    // Without a total or a date, the first receipt takes the whole.
    if (NumeroNonZero(t.TotaleDocumento) && TestoNonVuoto(scadenze)) rate = cp.Rate;
  }
  // The dates one at a time (blank pieces left out), from where the last one ended.
  size_t da = 0;
  const auto prossimaData = [&scadenze, &da] {
    while (da < scadenze.size()) {
      const size_t sp = std::min(scadenze.find(' ', da), scadenze.size());
      const std::string_view d = TogliSpaziVista(std::string_view(scadenze).substr(da, sp - da));
      da = sp + 1;
      if (!d.empty()) return d;
    }
    return std::string_view();
  };
  int contate = 0;
  while (!prossimaData().empty()) ++contate;
  da = 0;
  const RecDebitoreRiBa* deb = clienti && t.CodiceDestinatario > 0 ? clienti->Debitore(t.CodiceDestinatario) : nullptr;
  std::optional<RecDebitoreRiBa> letto;
  if (!deb) {
    // It may ask the user: no lock held meanwhile.
    if (t.CodiceDestinatario > 0 && ArchClienti) lettura.Chiudi();
    lettura.Rendi();
    deb = &letto.emplace(LeggiDatiDebitore());
  }
  // As the invoice was issued: the client and the bank tell a second series' invoice by its letter.
  const std::string numeroDoc = LeggiNumeroEmesso(t);
  const std::string dataDoc = FormattaData(t.GiornoDoc, t.MeseDoc, t.AnnoDoc);
  const std::string riferimento = TogliSpazi(t.NomeDocumento) + " N." + numeroDoc + " del " + dataDoc;
  const std::string& codiceFiscale = TestoNonVuoto(deb->IdFiscale)    ? deb->IdFiscale
                                     : TestoNonVuoto(t.CodiceFiscale) ? t.CodiceFiscale
                                                                      : t.PartitaIva;
  const char* banca = InizioBanca(deb->Nome) ? "B" : " ";
  ric.NuovoDocumento({riferimento, deb->Codice, deb->Nome, codiceFiscale, deb->Indirizzo, deb->Cap, deb->Citta,
                      deb->Banca, deb->Abi, deb->Cab, banca, t.PartitaIva, t.CodiceFiscale, numeroDoc, dataDoc,
                      std::to_string(progressivo) + FormattaDueCifre(t.AnnoDoc % 100)});
  // Without a date, one receipt due today.
  const std::string oggi = contate == 0 ? FormattaDataOggi() : std::string();
  const int ricevute = std::max(1, contate);
  // In cents, whatever the totals' format: the bank is asked cents, and the receipts add up to
  // the total. The last instalment takes what the others leave of it.
  const std::vector<int64_t> quote = RateInCentesimi(totale, rate);
  int64_t totaleCent = 0;
  for (const int64_t q : quote) totaleCent += q;
  int64_t assegnato = 0, coperto = std::llround(std::min(incassato, 1e15) * 100);
  for (int indice = 1; indice <= ricevute; ++indice) {
    const bool ultima = indice == ricevute || indice >= rate;
    int64_t importo = ultima ? totaleCent - assegnato : quote[static_cast<size_t>(indice - 1)];
    assegnato += importo;
    const std::string_view data = contate == 0 ? std::string_view(oggi) : prossimaData();
    // What was collected pays the earliest instalments: they give no receipt, the one it reaches
    // into asks its rest.
    if (coperto > 0 && importo > 0) {
      if (coperto >= importo) {
        coperto -= importo;
        continue;
      }
      importo -= coperto;
      coperto = 0;
    }
    ric.Aggiungi(indice, static_cast<double>(importo) / 100, data);
  }
  return true;
}

}  // namespace qoRiBa

void AzzeraStatoRiBa() { qoRiBa::AzzeraStato(); }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoRiBa);

// ---------------------------------------------------------------------------------------------
// The window

TFormRiba::TFormRiba() : TForm("TFormRiba") {
  Cornice.Collega(*this, Panel1, JvGradient1, {}, PostoCornice::Conservato);
  DisponiFinestra(*this, qoRiBa::kFinestra, qoRiBa::kControlli);
  Cornice.OnShow = Evento(this, &TFormRiba::FormShow);
  OnResize = Evento(this, &TFormRiba::FormResize);
  OnClose = Evento(this, &TFormRiba::FormClose);
}

void TFormRiba::AggiornaBottoni() {
  const int p = PageControl1.ActivePageIndex();
  BitBtn_Crea.Visible = TestoNonVuoto(Edit_Nfile.Text) && p != 3;
  BitBtn3.Visible = BitBtn5.Visible = p == 1;
  BitBtn4.Visible = p == 1 || p == 3;
}

void TFormRiba::AdattaColonne() {
  for (TStringGrid* g : {&StringGrid_Dett, &StringGrid1_st}) {
    const int ultima = std::min(g->RowCount - 1, 200);  // the rows a user sees first
    for (int c = 0; c < g->ColCount; ++c) {
      size_t n = 3;
      std::string testo;
      for (int r = 0; r <= ultima; ++r) {
        g->ReadCell(c, r, testo);
        n = std::max(n, testo.size());
      }
      g->ColWidths(c) = static_cast<int>(std::min<size_t>(n, 60) * 7 + 10);
    }
  }
  const int w = std::max(40, StringGrid_Dati.ClientWidth() - 4);
  StringGrid_Dati.ColWidths(0) = w / 4;
  StringGrid_Dati.ColWidths(1) = w - w / 4;
}

void TFormRiba::FormShow(TObject*) { AdattaColonne(); }
void TFormRiba::FormResize(TObject*) { AdattaColonne(); }

void TFormRiba::PageControl1Change(TObject*) { AggiornaBottoni(); }

void TFormRiba::CheckBox_NsuppClick(TObject*) {
  if (CheckBox_Nsupp.Checked) Edit_Nsupp.Text = qoRiBa::OraAttuale();
}

void TFormRiba::Edit_NfExit(TObject*) { Edit_Nf.Text = EstraiNomeBase(Edit_Nf.Text); }

void TFormRiba::Label_TotClick(TObject*) { RicalcolaTotaleRiBa(*this); }

void TFormRiba::StringGrid_DettClick(TObject*) {
  qoRiBa::MostraDescrizione(StringGrid_Dett3, StringGrid_Dett.Col + 1, Label_Nome, Label_Lung, Label_ObFa, Label_NuAl,
                            Memo_Dett, true);
}

void TFormRiba::StringGrid_DatiClick(TObject*) {
  qoRiBa::MostraDescrizione(StringGrid_Dati2, StringGrid_Dati.Row, Label_Nome2, Label_Lung2, Label_ObFa2, Label_NuAl2,
                            Memo_Dati, false);
}

void TFormRiba::StringGrid1_stClick(TObject*) { StringGrid1_st.Invalidate(); }

void TFormRiba::StringGrid_DettKeyDown(TObject*, uint16_t& Key, TShiftState) {
  if ((Key == VK_RETURN || Key == VK_TAB) && StringGrid_Dett.Col != 0)
    ConfermaCellaRiBa(*this, true, StringGrid_Dett.Col, StringGrid_Dett.Row);
}

void TFormRiba::StringGrid_DatiKeyDown(TObject*, uint16_t& Key, TShiftState) {
  if ((Key == VK_RETURN || Key == VK_TAB) && StringGrid_Dati.Col == 1)
    ConfermaCellaRiBa(*this, false, 1, StringGrid_Dati.Row);
}

void TFormRiba::DisegnaCella(TStringGrid& g, int colonnaImporto, int ACol, int ARow, TRect Rect,
                             TGridDrawState State) {
  TCanvas* cv = g.Canvas;
  if (!cv) return;
  const std::string& testo = g.Cells(ACol, ARow);
  if (ARow == 0 || ACol == 0 || (State & gdFocused)) {
    cv->Brush.Color = (State & gdFocused) && ARow > 0 && ACol > 0 ? clHighlight : ColoriFinestre.ColoreFisso;
    cv->Font.Color = (State & gdFocused) && ARow > 0 && ACol > 0 ? clHighlightText : clBlack;
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
    return;
  }
  cv->Font.Color = ACol == colonnaImporto ? clRed : ACol == 4 ? clNavy : clBlack;
  TColor sfondo = ARow == g.Row ? ColoriFinestre.ColoreEvidenzia1 : ARow % 2 ? clWhite : ParametriSys.ColoreRigheGriglia;
  if (ACol == 10) sfondo = RegolaLuminosita(sfondo, -6);
  cv->Brush.Color = sfondo;
  if (ACol == colonnaImporto)
    cv->TextRect(Rect, Rect.Right - 3 - cv->TextWidth(testo), Rect.Top + 3, testo);
  else
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
}

void TFormRiba::StringGrid_DettDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
  DisegnaCella(StringGrid_Dett, 2, ACol, ARow, Rect, State);
}
void TFormRiba::StringGrid1_stDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
  DisegnaCella(StringGrid1_st, 2, ACol, ARow, Rect, State);
}

void TFormRiba::BitBtn_CreaClick(TObject*) {
  if (CreaFileRiBa(*this)) FileCreato = true;
}

void TFormRiba::BitBtn3Click(TObject*) { AccorpaRicevute(*this); }

void TFormRiba::BitBtn5Click(TObject*) {
  const int r = StringGrid_Dett.Row;
  if (r < 1 || r >= StringGrid_Dett.RowCount) return;
  for (int c = 0; c < StringGrid_Dett.ColCount; ++c) StringGrid_Dett.Cells(c, r) = "";
  RicalcolaTotaleRiBa(*this);
}

void TFormRiba::BitBtn4Click(TObject*) {
  const std::string titolo = "Elenco Ri.Ba. del " + qoRiBa::DataTesto(DateTimePicker_DataOggi.Date);
  const bool riepilogo = PageControl1.ActivePageIndex() == 3;
  TStringGrid& g = riepilogo ? StringGrid1_st : StringGrid_Dett;
  const int colonna = riepilogo ? 3 : 2;
  int ultima = 0;
  for (int r = g.RowCount - 1; r >= 1 && ultima == 0; --r)
    if (TestoNonVuoto(g.Cells(colonna, r))) ultima = r;
  std::set<int> testo;
  for (int c = 0; c < g.ColCount; ++c)
    if (c != 2) testo.insert(c);
  StampaDatiGriglia(g, riepilogo ? 30 : 20, 0, g.ColCount - 1, 0, ultima, -1, testo, UltColonne.ColonneRiBa, titolo,
                    "");
  ListaStampata = true;
}

void TFormRiba::Button_logClick(TObject*) { MostraStorico(Caption, qoRiBa::kLog); }

void TFormRiba::BitBtn1Click(TObject*) { ModalResult = mrCancel; }

void TFormRiba::BitBtn2Click(TObject*) {
  TOpenDialog d(this);
  d.Title = "Nome file Ri.Ba.";
  d.InitialDir = PercorsoProgramma("");
  d.FileName = Edit_Nfile.Text;
  d.Filter = "File Dati|*.txt;*.csv|File testo|*.txt|File csv|*.csv|Tutti i file|*.*";
  if (d.Execute()) Edit_Nfile.Text = AggiungiEstensione(d.FileName, "txt");
  AggiornaBottoni();
}

void TFormRiba::BitBtn_LeggiClick(TObject*) {
  if (!ChiediNomeFile("Banca...", "Seleziona", Edit_Nf.Text, PercorsoProgramma(""), "drb", "Dati Banca|*.drb", "",
                      true))
    return;
  Edit_Nf.Text = EstraiNomeBase(SceltaFile.NomeFileScelto);
  LeggiDatiBanca(*this);
}

void TFormRiba::JvXPButton1Click(TObject*) { SalvaDatiBanca(*this); }

void TFormRiba::FormClose(TObject*, TCloseAction&) {
  if (Chiusa) return;
  Chiusa = true;
  SalvaDatiBanca(*this);
  UltScadenze.RiBaNomeFile = EstraiNomeBase(Edit_Nf.Text);
  if (TestoVuoto(UltScadenze.RiBaNomeFile)) UltScadenze.RiBaNomeFile = "RiBaCost";
  UltScadenze.RiBaVal1 = PageControl1.ActivePageIndex() == 1;
  if (FileCreato || ListaStampata)
    ScriviLogDoppio(2, qoRiBa::kLog,
                    std::string(FileCreato ? "Creato il file" : "Stampato il riepilogo") +
                        " delle Ri.Ba. per i documenti (" + StatoRiBa.ListaDocumenti + ") bollettario " +
                        std::string(1, LeggiLetteraBollettario()));
}

// ---------------------------------------------------------------------------------------------
// Opening and building

void ApriRicevuteBancarie(const std::string& documenti) {
  StatoRiBa.ListaDocumenti = documenti;
  TFormRiba f;
  f.PageControl1.ActivePageIndex = UltScadenze.RiBaVal1 ? 1 : 3;
  PreparaFinestraRiBa(f);
  f.ShowModal();
  TCloseAction azione = caHide;
  f.FormClose(nullptr, azione);
}

void PreparaFinestraRiBa(TFormRiba& f) {
  CaricaParametriTipo();
  f.StringGrid_Dati.Cells(0, 0) = "Nome Campo";
  f.StringGrid_Dati.Cells(1, 0) = "Valore";
  for (int c = 0; c < qoRiBa::kColonneRiepilogo; ++c) f.StringGrid1_st.Cells(c, 0) = qoRiBa::kTitoliRiepilogo[c];
  if (ArchClienti) {
    f.StringGrid1_st.Cells(10, 0) = LeggiNomeCampoDef(ArchClienti, 33);
    f.StringGrid1_st.Cells(11, 0) = LeggiNomeCampoDef(ArchClienti, 34);
    f.StringGrid1_st.Cells(12, 0) = LeggiNomeCampoDef(ArchClienti, 35);
    f.StringGrid1_st.Cells(15, 0) = LeggiNomeCampoDef(ArchClienti, 8);
  }
  f.DateTimePicker_DataOggi.Date = Date();
  qoRiBa::LeggiDescrizioni(PercorsoProgramma("RiBaDati.txt"), f.StringGrid_Dati2);
  qoRiBa::LeggiDescrizioni(PercorsoProgramma("RiBaDett.txt"), f.StringGrid_Dett3);
  f.Edit_Nf.Text = TestoVuoto(UltScadenze.RiBaNomeFile) ? std::string("RiBaCost") : UltScadenze.RiBaNomeFile;
  // The bank-data rows: as many as described, never fewer than the file writer takes.
  TStringGrid& dati = f.StringGrid_Dati;
  dati.RowCount = std::max<int>(f.StringGrid_Dati2.RowCount, qoRiBa::kRigheDescrizioneDati);
  for (int r = 1; r < dati.RowCount; ++r) {
    dati.Cells(0, r) = f.StringGrid_Dati2.Cells(qoRiBa::dsNome, r);
    dati.Cells(1, r) = "";
  }
  LeggiDatiBanca(f);
  TStringGrid& dett = f.StringGrid_Dett;
  dett.ColCount = std::max(f.StringGrid_Dett3.RowCount - 1, kColonneRiBa);
  for (int c = 0; c < dett.ColCount; ++c) dett.Cells(c, 0) = f.StringGrid_Dett3.Cells(qoRiBa::dsNome, c + 1);
  CaricaRicevuteDocumenti(f);
  f.AdattaColonne();
  f.StringGrid_DettClick(nullptr);
  f.StringGrid_DatiClick(nullptr);
  f.AggiornaBottoni();
  if (f.CheckBox_AccDoc.Checked)
    AccorpaRicevute(f);
  else
    RicalcolaTotaleRiBa(f);
  f.FileCreato = f.ListaStampata = false;
}

void CaricaRicevuteDocumenti(TFormRiba& f) {
  const std::string& resto = StatoRiBa.ListaDocumenti;
  const int64_t trattini = std::count(resto.begin(), resto.end(), '-');
  auto ric = std::make_shared<qoRiBa::RicevuteCostruite>();
  ric->Formato = ParametriSys.FormatoImporti;
  ric->TitoliDett = f.StringGrid_Dett.Rows(0);
  ric->TitoliSt = f.StringGrid1_st.Rows(0);
  const size_t documenti = static_cast<size_t>(std::min<int64_t>(trattini + 1, 1 << 20));
  ric->Fine.reserve(documenti * qoRiBa::kCampiDoc);
  ric->Righe.reserve(documenti);
  int letti = 0;
  size_t inizio = 0;
  // Blank as TestoVuoto takes it: control characters and spaces.
  auto restaTesto = [&] {
    return std::any_of(resto.begin() + static_cast<std::ptrdiff_t>(inizio), resto.end(),
                       [](char c) { return static_cast<unsigned char>(c) > 32; });
  };
  {
    qoRiBa::LetturaDocumenti lettura;
    // A long list looks its clients up by code.
    std::optional<qoRiBa::IndiceClienti> clienti;
    if (trattini >= 64) clienti.emplace();
    std::string scadenze;  // one document's due dates, its room kept for the next
    while (restaTesto()) {
      // Room for the rest of the list at the rate of its first documents: grown once, not doubled.
      if (letti == 64) ric->Riserva(documenti);
      ++letti;
      // Read from a moving start: cutting the rest off each time would copy a long list once per
      // document.
      const size_t p = resto.find('-', inizio);
      const std::string voce =
          TogliSpazi(resto.substr(inizio, p == std::string::npos ? std::string::npos : p - inizio));
      inizio = p == std::string::npos ? resto.size() : p + 1;
      std::string numero, anno;
      LeggiRiferimentoDoc(voce, numero, anno);
      const int64_t a = qoRiBa::Intero(anno);
      if (a > 0) DocAttivo.AnnoLavoro = static_cast<int32_t>(a);
      const int64_t n = qoRiBa::Intero(numero);
      // The waiting window shows every hundredth document read, not each one: one repaint of it per
      // document would weigh on a long list.
      if (letti % 100 == 1) MostraAttesa("Lettura documento " + voce);
      qoRiBa::AggiungiRicevuteDocumento(*ric, static_cast<int32_t>(std::clamp<int64_t>(n, 0, NumeroDocMassimo)),
                                        lettura, clienti ? &*clienti : nullptr, scadenze);
    }
    lettura.Rendi();
  }
  ChiudiAttesa();
  if (!ric->Avvisi.empty()) {
    std::string testo = "Ri.Ba. solo per quanto è ancora dovuto:";
    // A long list names its first documents and counts the others: the box stays readable.
    constexpr size_t kNominati = 30;
    for (size_t i = 0; i < ric->Avvisi.size() && i < kNominati; ++i) testo += "\n" + ric->Avvisi[i];
    if (ric->Avvisi.size() > kNominati)
      testo += "\n... e altri " + FormattaIntero(static_cast<int>(ric->Avvisi.size() - kNominati)) + " documenti";
    MostraAttenzione(testo);
  }
  // 100 rows and one per document in the list (row 0 included), or as many as the receipts take.
  const int64_t righe = std::max<int64_t>(100 + trattini, static_cast<int64_t>(ric->Righe.size()) + 1);
  qoRiBa::MettiNelleGriglie(f, ric, static_cast<int>(std::min<int64_t>(righe, 1 << 24)));
}

RecDebitoreRiBa LeggiDatiDebitore() {
  if (TestataDoc.CodiceDestinatario <= 0 || !ArchClienti) return {};
  CercaDestinatario(ArchClienti, TestataDoc.CodiceDestinatario, true);
  return qoRiBa::DebitoreDi(ArchClienti->PElemtr);
}

int UltimaRicevutaRiBa(const TFormRiba& f) {
  for (int r = f.StringGrid_Dett.RowCount - 1; r >= 1; --r)
    if (TestoNonVuoto(f.StringGrid_Dett.Cells(2, r))) return r;
  return 0;
}

void RicalcolaTotaleRiBa(TFormRiba& f) {
  TStringGrid& g = f.StringGrid_Dett;
  // Numbered and totalled already, and unchanged since.
  if (g.Modifiche() == f.ModificheTotale) return;
  const TStringGrid& l = g;  // reads
  int64_t totale = 0;
  int numero = 0;
  std::string testo;
  for (int r = 1; r < g.RowCount; ++r) {
    const std::string& importo = l.Cells(2, r);
    if (TestoVuoto(importo)) {
      testo.clear();
    } else {
      testo = std::to_string(++numero);
      totale += qoRiBa::Centesimi(importo);
    }
    // A number already in place is not written again.
    if (l.Cells(0, r) != testo) g.Cells(0, r) = testo;
  }
  const std::string totaleTesto = "Totale " + FormattaNumero(ParametriSys.FormatoImporti, false, static_cast<double>(totale) / 100) +
                            "   su " + FormattaIntero(numero) + " RiBa";
  f.Label_Tot.Caption = totaleTesto;
  if (f.Label5.Caption == "Totale") f.Label5.Caption = totaleTesto;
  f.ModificheTotale = g.Modifiche();
}

void AccorpaRicevute(TFormRiba& f) {
  TStringGrid& g = f.StringGrid_Dett;
  const TStringGrid& l = g;  // reads
  const int ultima = UltimaRicevutaRiBa(f);
  // Each receipt goes into the first one above it with an amount, the same debtor (tax code, code,
  // name) and the same day, as comparing every later row with each row in turn would give: one
  // look-up per row instead of one comparison per pair, and the cells read without making them
  // strings of their own.
  std::unordered_map<std::string, int> prima;
  std::string chiave, cella;
  for (int r = 1; r <= ultima; ++r) {
    if (l.Cells(2, r).empty()) continue;
    chiave.clear();
    for (const int c : {6, 4, 5, 1}) {
      g.ReadCell(c, r, cella);
      // Each cell with its length ahead: no two different rows give one key.
      chiave.append(std::to_string(cella.size())).append(1, ':').append(cella);
    }
    const auto [it, nuova] = prima.try_emplace(chiave, r);
    if (nuova) continue;
    const int p = it->second;
    g.Cells(2, p) = qoRiBa::TestoCentesimi(qoRiBa::Centesimi(l.Cells(2, p)) + qoRiBa::Centesimi(l.Cells(2, r)));
    g.Cells(3, p) = l.Cells(3, p) + " " + l.Cells(3, r);
    for (int c = 0; c < g.ColCount; ++c) g.Cells(c, r) = "";
  }
  RicalcolaTotaleRiBa(f);
}

// ---------------------------------------------------------------------------------------------
// Cells

void ConfermaCellaRiBa(TFormRiba& f, bool dettaglio, int colonna, int riga) {
  TStringGrid& g = dettaglio ? f.StringGrid_Dett : f.StringGrid_Dati;
  const TStringGrid& d = dettaglio ? f.StringGrid_Dett3 : f.StringGrid_Dati2;
  if (riga < 1 || riga >= g.RowCount || colonna < 0 || colonna >= g.ColCount) return;
  std::string t = g.Cells(colonna, riga);
  if (riga >= 2 && t == "+")
    t = g.Cells(colonna, riga - 1);
  else
    t = PulisciTesto(t);
  const int rd = dettaglio ? colonna + 1 : riga;
  const bool controlla = !dettaglio || TestoNonVuoto(colonna == 2 ? t : g.Cells(2, riga));
  if (controlla && rd < d.RowCount) {
    // A blank or missing length says nothing of the limit: only a stated one is checked.
    const int64_t lunghezza = qoRiBa::Intero(d.Cells(qoRiBa::dsLunghezza, rd));
    const bool numero = qoRiBa::Lettera(d.Cells(qoRiBa::dsTipo, rd)) == 'N';
    // A number is read before it is measured: an expression gives its value, plain digits stay as
    // typed (a postcode's leading zeros included).
    const bool cifre = std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (numero && TestoNonVuoto(t) && !cifre) {
      double v = 0;
      if (ConvertiTestoNumero(t, v, 0))
        t = std::to_string(static_cast<int64_t>(std::llround(v)));
      else if (!f.CheckBox_NoNum.Checked)
        MostraErrore("Numero \"" + t + "\" errato");
    }
    if (lunghezza > 0 && static_cast<int64_t>(t.size()) > lunghezza && numero) {
      // Cut, a number would be another one (an amount a smaller amount): it stays as typed and the
      // bank's file is not written until it is mended.
      MostraErrore("Lunghezza errata [" + t + "]: il numero ha più di " + std::to_string(lunghezza) +
                   " cifre e non viene accorciato; il file per la Banca non può essere creato finché non lo si corregge");
    } else if (lunghezza > 0 && static_cast<int64_t>(t.size()) > lunghezza) {
      MostraErrore("Lunghezza errata [" + t + "]");
      // The town gives way to its province, which the bank needs.
      if (dettaglio && colonna == 9) t = ComuneProvinciaRiBa(t);
      if (static_cast<int64_t>(t.size()) > lunghezza) t.resize(static_cast<size_t>(lunghezza));
    }
    if (qoRiBa::Lettera(d.Cells(qoRiBa::dsObbligo, rd)) == 'O' && TestoVuoto(t) && !f.CheckBox_NoObbl.Checked)
      MostraErrore("Dato Obbligatorio");
  }
  g.Cells(colonna, riga) = t;
  if (dettaglio && colonna == 2) RicalcolaTotaleRiBa(f);
}

// ---------------------------------------------------------------------------------------------
// Bank data

void LeggiDatiBanca(TFormRiba& f) {
  TQorTextFile file;
  if (!file.OpenRead(PercorsoProgramma(AggiungiEstensione(f.Edit_Nf.Text, "drb")))) return;
  std::string l;
  std::string supporto;
  // An empty file says nothing: not even that the support name is the time.
  if (!file.ReadLine(l) || !file.ReadLine(supporto)) return;
  f.CheckBox_Nsupp.Checked = TestoVuoto(supporto);
  if (TestoNonVuoto(supporto)) f.Edit_Nsupp.Text = supporto;
  if (file.ReadLine(l)) f.Edit_Nfile.Text = l;
  TCheckBox* caselle[] = {&f.CheckBox_NoObbl, &f.CheckBox_NoNum, &f.CheckBox_AccDoc};
  for (TCheckBox* c : caselle)
    if (file.ReadLine(l)) c->Checked = TogliSpazi(l) != "0";
  for (int i = 0; i < 1001 && file.ReadLine(l); ++i)
    if (l == kFineTestaDatiBanca) break;
  for (int r = 1; r < f.StringGrid_Dati.RowCount && file.ReadLine(l); ++r) f.StringGrid_Dati.Cells(1, r) = l;
  f.AggiornaBottoni();
}

bool SalvaDatiBanca(TFormRiba& f) {
  const std::string percorso = PercorsoProgramma(AggiungiEstensione(EstraiNomeBase(f.Edit_Nf.Text), "drb"));
  std::string testo = std::string(kVersioneDatiBanca) + "\r\n";
  testo += (f.CheckBox_Nsupp.Checked ? std::string() : PulisciTesto(f.Edit_Nsupp.Text)) + "\r\n";
  testo += PulisciTesto(f.Edit_Nfile.Text) + "\r\n";
  for (const TCheckBox* c : {&f.CheckBox_NoObbl, &f.CheckBox_NoNum, &f.CheckBox_AccDoc})
    testo += std::string(c->Checked ? "1" : "0") + "\r\n";
  for (int i = 0; i < 30; ++i) testo += "\r\n";
  testo += std::string(kFineTestaDatiBanca) + "\r\n";
  for (int r = 1; r < f.StringGrid_Dati.RowCount; ++r) testo += PulisciTesto(f.StringGrid_Dati.Cells(1, r)) + "\r\n";
  if (WriteWholeFile(percorso, testo)) return true;
  MostraErrore("Impossibile salvare i dati della Banca in " + percorso);
  return false;
}

// ---------------------------------------------------------------------------------------------
// The bank's file

bool CreaFileRiBa(TFormRiba& f) {
  RicalcolaTotaleRiBa(f);
  RecDatiFileRiBa d;
  d.Griglia = &f.StringGrid_Dett;
  for (int r = 1; r <= kRigheBancaRiBa && r < f.StringGrid_Dati.RowCount; ++r)
    d.Banca[static_cast<size_t>(r)] = f.StringGrid_Dati.Cells(1, r);
  d.DataCreazione = qoRiBa::DataTesto(f.DateTimePicker_DataOggi.Date);
  d.NomeSupporto = f.Edit_Nsupp.Text;
  return ScriviFileRiBa(PercorsoFileRiBa(f.Edit_Nfile.Text), d);
}
