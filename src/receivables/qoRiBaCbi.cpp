// The bank's file of RiBa receipts (see qoRiBaCbi.h).
#include "receivables/qoRiBaCbi.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <functional>
#include <span>
#include <string_view>
#include <unordered_set>

#include "archive/qoArcVal.h"
#include "common/qoCartProg.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoMessagg.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Grids.h"

namespace qoRiBaCbi {

// Where a field's value comes from.
enum class Fonte {
  Vuoto,      // blank filler
  Testo,      // the table's own text
  Dettaglio,  // receipt column Indice, characters Inizio.. of it
  Banca,      // bank-data row Indice, characters Inizio.. of it
  DataDett,   // ddmmyy of a receipt column
  DataBanca,  // ddmmyy of a bank-data row
  CodFisc,    // the debtor's tax code, cleaned
  Creazione,  // ddmmyy of the creation date
  Supporto,   // support name
  Numero,     // receipts in the file
  Totale,     // total of cents
  Record,     // records in the file
};

struct Campo {
  int Da, A;
  char Tipo;  // 'A', 'N' or ' ' (filler)
  bool Obbligatorio;
  const char* Nome;
  Fonte Da_ = Fonte::Vuoto;
  int Indice = 0;
  int Inizio = 0;  // a piece of a longer value: its first character (from 1); 0: the whole value
  const char* Testo = "";
};

constexpr Campo Vuoto(int da, int a) { return {da, a, ' ', false, "", Fonte::Vuoto}; }
constexpr Campo Fisso(int da, int a, char tipo, bool o, const char* nome, const char* testo) {
  return {da, a, tipo, o, nome, Fonte::Testo, 0, 0, testo};
}
constexpr Campo Dett(int da, int a, char tipo, bool o, const char* nome, int c, int inizio = 0) {
  return {da, a, tipo, o, nome, Fonte::Dettaglio, c, inizio};
}
constexpr Campo Banca(int da, int a, char tipo, bool o, const char* nome, int r, int inizio = 0) {
  return {da, a, tipo, o, nome, Fonte::Banca, r, inizio};
}
constexpr Campo Da(int da, int a, char tipo, bool o, const char* nome, Fonte f, int indice = 0) {
  return {da, a, tipo, o, nome, f, indice};
}
constexpr Campo Progressivo() { return Dett(4, 10, 'N', true, "numero progressivo", 0); }

constexpr Campo kIB[] = {
    Vuoto(1, 1),
    Fisso(2, 3, 'A', true, "tipo record", "IB"),
    Banca(4, 8, 'A', true, "Mittente", 1),
    Banca(9, 13, 'N', true, "Ricevente", 2),
    Da(14, 19, 'N', true, "data creazione", Fonte::Creazione),
    Da(20, 39, 'A', true, "Nome supporto", Fonte::Supporto),
    Banca(40, 45, 'A', false, "", 3),
    Vuoto(46, 104),
    Banca(105, 111, 'A', false, "", 4),
    Vuoto(112, 113),
    Fisso(114, 114, 'A', true, "codice divisa", "E"),
    Vuoto(115, 120),
};
constexpr Campo k14[] = {
    Vuoto(1, 1),
    Fisso(2, 3, 'A', true, "tipo record", "14"),
    Progressivo(),
    Vuoto(11, 22),
    Da(23, 28, 'N', true, "data pagamento", Fonte::DataDett, 1),
    Fisso(29, 33, 'N', true, "causale", "30000"),
    Dett(34, 46, 'N', true, "importo", 2),
    Fisso(47, 47, 'A', true, "Segno", "-"),
    Banca(48, 52, 'N', true, "ABI Banca Ricevente", 5),
    Banca(53, 57, 'N', true, "CAB Banca Ricevente", 6),
    Banca(58, 69, 'A', false, "", 7),
    Dett(70, 74, 'N', true, "Codice ABI", 11),
    Dett(75, 79, 'N', false, "//CAB Domiciliataria", 12),
    Vuoto(80, 91),
    Banca(92, 96, 'A', false, "", 8),
    Fisso(97, 97, 'N', false, "tipo codice", "4"),
    Dett(98, 113, 'A', false, "", 4),
    Dett(114, 114, 'A', false, "", 13),
    Vuoto(115, 119),
    Fisso(120, 120, 'A', true, "codice divisa", "E"),
};
constexpr Campo k20[] = {
    Vuoto(1, 1),
    Fisso(2, 3, 'A', true, "tipo record", "20"),
    Progressivo(),
    Banca(11, 34, 'A', true, "Descrizione del creditore", 14, 1),
    Banca(35, 58, 'A', false, "", 14, 25),
    Banca(59, 82, 'A', false, "", 14, 49),
    Banca(83, 106, 'A', false, "", 14, 73),
    Vuoto(107, 120),
};
constexpr Campo k30[] = {
    Vuoto(1, 1),
    Fisso(2, 3, 'A', true, "tipo record", "30"),
    Progressivo(),
    Dett(11, 40, 'A', true, "Descrizione del debitore", 5, 1),
    Dett(41, 70, 'A', false, "", 5, 31),
    Da(71, 86, 'A', true, "Codifica fiscale", Fonte::CodFisc, 6),
    Vuoto(87, 120),
};
constexpr Campo k40[] = {
    Vuoto(1, 1),
    Fisso(2, 3, 'A', true, "tipo record", "40"),
    Progressivo(),
    Dett(11, 40, 'A', true, "indirizzo", 7),
    Dett(41, 45, 'N', true, "CAP", 8),
    Dett(46, 70, 'A', true, "comune", 9),
    Dett(71, 120, 'A', false, "", 10),
};
constexpr Campo k50[] = {
    Vuoto(1, 1),
    Fisso(2, 3, 'A', true, "tipo record", "50"),
    Progressivo(),
    Dett(11, 50, 'A', true, "riferimenti al debito", 3, 1),
    Dett(51, 90, 'A', false, "", 3, 41),
    Vuoto(91, 100),
    Banca(101, 116, 'A', true, "Codifica fiscale del creditore", 9),
    Vuoto(117, 120),
};
constexpr Campo k51[] = {
    Vuoto(1, 1),
    Fisso(2, 3, 'A', true, "tipo record", "51"),
    Progressivo(),
    Dett(11, 20, 'N', true, "numero ricevuta", 14),
    Banca(21, 40, 'A', true, "Denominazione creditore", 10),
    Banca(41, 55, 'A', false, "", 11),
    Banca(56, 65, 'N', false, "Numero autorizzazione", 12),
    Da(66, 71, 'N', false, "Data autorizzazione", Fonte::DataBanca, 13),
    Vuoto(72, 120),
};
constexpr Campo k70[] = {
    Vuoto(1, 1),
    Fisso(2, 3, 'A', true, "tipo record", "70"),
    Progressivo(),
    Vuoto(11, 88),
    Dett(89, 100, 'A', false, "", 15),
    Dett(101, 101, 'N', false, "tipo documento", 16),
    Dett(102, 102, 'N', false, "flag richiesta esito", 17),
    Dett(103, 103, 'N', false, "flag stampa avviso", 18),
    Dett(104, 120, 'A', false, "", 19),
};
constexpr Campo kEF[] = {
    Vuoto(1, 1),
    Fisso(2, 3, 'A', true, "tipo record", "EF"),
    Banca(4, 8, 'A', true, "Mittente", 1),
    Banca(9, 13, 'N', true, "Ricevente", 2),
    Da(14, 19, 'N', true, "data creazione", Fonte::Creazione),
    Da(20, 39, 'A', true, "Nome supporto", Fonte::Supporto),
    Banca(40, 45, 'A', false, "", 3),
    Da(46, 52, 'N', true, "Numero totale di RiBa", Fonte::Numero),
    Da(53, 67, 'N', true, "Tot. importi", Fonte::Totale),
    Fisso(68, 82, 'N', true, "Tot. importi positivi", "0"),
    Da(83, 89, 'N', true, "Numero record", Fonte::Record),
    Vuoto(90, 113),
    Fisso(114, 114, 'A', true, "codice divisa", "E"),
    Vuoto(115, 120),
};

struct TipoRecord {
  const char* Nome;
  std::span<const Campo> Campi;
};
constexpr TipoRecord kTesta{"IB", kIB};
constexpr TipoRecord kRicevuta[] = {{"14", k14}, {"20", k20}, {"30", k30}, {"40", k40},
                                    {"50", k50}, {"51", k51}, {"70", k70}};
constexpr TipoRecord kCoda{"EF", kEF};

// Every table, in the file's order.
std::vector<TipoRecord> Tracciato() {
  std::vector<TipoRecord> t{kTesta};
  t.insert(t.end(), std::begin(kRicevuta), std::end(kRicevuta));
  t.push_back(kCoda);
  return t;
}

// Columns 46-70 of record 40: town and province.
constexpr int kLarghezzaComune = 25;

bool SoloCifre(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A cell read as whole cents; not a number: 0.
int64_t Centesimi(std::string_view testo) {
  const std::string_view t = TogliSpaziVista(testo);
  int64_t v = 0;
  const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  return ec == std::errc() && p == t.data() + t.size() ? v : 0;
}

// A receipt to write: its cells, read into texts kept from one receipt to the next (no string of
// its own for each cell of a long list), and its due date as written.
struct Ricevuta {
  std::array<std::string, kColonneRiBa> Celle;
  std::string Data;
  const std::string& operator[](int c) const { return Celle[static_cast<size_t>(c)]; }
};

std::string DataBreve(const std::string& testo);

// The receipt rows of the caller's rows or of the window's grid, read one at a time.
class LettoreRicevute {
 public:
  explicit LettoreRicevute(const RecDatiFileRiBa& d) : d_(d) {
    const int righe = d.Griglia ? std::max(0, d.Griglia->RowCount - 1) : static_cast<int>(d.Righe.size());
    std::string importo;
    for (int i = 0; i < righe; ++i) {
      Cella(i, 2, importo);
      if (TestoNonVuoto(importo)) righe_.push_back(i);
    }
  }
  size_t size() const { return righe_.size(); }
  // Every cell of the k-th receipt, its due date as written.
  void Leggi(size_t k, Ricevuta& r) const {
    for (int c = 0; c < kColonneRiBa; ++c) Cella(righe_[k], c, r.Celle[static_cast<size_t>(c)]);
    r.Data = DataBreve(r[1]);
  }

 private:
  // Cell c of row i (the grid's row i + 1).
  void Cella(int i, int c, std::string& testo) const {
    if (d_.Griglia) {
      d_.Griglia->ReadCell(c, i + 1, testo);
      return;
    }
    const std::vector<std::string>& riga = d_.Righe[static_cast<size_t>(i)];
    if (c < static_cast<int>(riga.size()))
      testo = riga[static_cast<size_t>(c)];
    else
      testo.clear();
  }

  const RecDatiFileRiBa& d_;
  std::vector<int> righe_;  // the rows with an amount
};

// ddmmyy of a date text; "000000" (padded by the writer) when it is no date. The common
// "dd/mm/yyyy" is read here; any other spelling through the general date reader.
std::string DataBreve(const std::string& testo) {
  const std::string_view t = TogliSpaziVista(testo);
  if (t.empty()) return {};
  int16_t g = 0, m = 0, a = 0;
  auto cifre = [&](size_t da, size_t n) {
    int v = 0;
    for (size_t i = da; i < da + n; ++i) {
      if (t[i] < '0' || t[i] > '9') return -1;
      v = v * 10 + (t[i] - '0');
    }
    return v;
  };
  if (t.size() == 10 && t[2] == '/' && t[5] == '/' && cifre(0, 2) >= 0 && cifre(3, 2) >= 0 && cifre(6, 4) >= 0) {
    g = static_cast<int16_t>(cifre(0, 2)), m = static_cast<int16_t>(cifre(3, 2)), a = static_cast<int16_t>(cifre(6, 4));
  } else if (!LeggiData(std::string(t), g, m, a)) {
    return {};
  }
  // A day past the month's end would be taken by the bank as another date, or refused.
  if (m < 1 || m > 12 || g < 1 || g > GiorniMese(m, a)) return {};
  // Two digits each, as FormattaDueCifre gives them (nothing above zero: "00").
  std::string r(6, '0');
  const int parti[] = {g, m, a % 100};
  for (size_t i = 0; i < 3; ++i)
    if (parti[i] > 0) r[2 * i] = static_cast<char>('0' + parti[i] / 10 % 10), r[2 * i + 1] = static_cast<char>('0' + parti[i] % 10);
  return r;
}

// TestoBancaRiBa into a string kept from one receipt to the next (no new buffer per cell).
void TestoBanca(const std::string& testo, std::string& r);

// True when the bank takes the text as it is: no control character, no "~", nothing from 127 up.
// Eight bytes at a time, for the cells of a long list: a byte below 32 borrows into its top bit
// when 32 is taken from it, one above 125 reaches its top bit when 2 is added (or has it already);
// only such a byte can set a top bit in either, so a word with none is plain.
bool Semplice(std::string_view testo) {
  constexpr uint64_t kUni = 0x0101010101010101ULL, kAlti = kUni * 0x80;
  const auto strana = [](uint64_t w) { return ((((w - kUni * 32) & ~w) | ((w + kUni * 2) | w)) & kAlti) != 0; };
  const size_t n = testo.size();
  if (n < 8) {
    for (const char ch : testo) {
      const unsigned char c = static_cast<unsigned char>(ch);
      if (c < 32 || c >= 126) return false;
    }
    return true;
  }
  uint64_t w;
  for (size_t i = 0; i + 8 <= n; i += 8) {
    std::memcpy(&w, testo.data() + i, 8);
    if (strana(w)) return false;
  }
  // The last bytes as the word that ends the text, over the one before.
  std::memcpy(&w, testo.data() + n - 8, 8);
  return !strana(w);
}

// A text as the bank takes it: the text itself when it is plain already (most are), else its
// rewriting into r.
std::string_view VistaBanca(const std::string& testo, std::string& r) {
  if (Semplice(testo)) return testo;
  TestoBanca(testo, r);
  return r;
}

// How a report names its receipt.
std::string NellaRicevuta(const Ricevuta& r) {
  return " nella Ri.Ba. N. " + TogliSpazi(r[0]) + " (" + TogliSpazi(r[5]) + ")";
}

// The records being built (ScriviCampoRecord's state). The texts of the bank data and of each
// receipt are made ASCII once, not once per field.
class Composizione {
 public:
  // The reports of the records go to segnalati, after the caller's own.
  Composizione(const RecDatiFileRiBa& dati, RecEsitoFileRiBa& esito, std::vector<std::string>& segnalati)
      : dati_(dati), esito_(esito), segnalati_(segnalati) {
    for (size_t r = 0; r < banca_.size() && r < dati.Banca.size(); ++r) banca_[r] = TestoBancaRiBa(dati.Banca[r]);
    // The creditor's code as the debtor's: without blanks or "IT" (its check is the caller's).
    bool valido = false;
    if (TestoNonVuoto(banca_[9])) banca_[9] = CodiceFiscaleRiBa(banca_[9], valido);
    supporto_ = TestoBancaRiBa(dati.NomeSupporto);
    creazione_ = DataBreve(dati.DataCreazione);
    dataBanca_ = DataBreve(dati.Banca[13]);
    for (size_t k = 0; k < std::size(kRicevuta); ++k) PreparaModello(kRicevuta[k], modelli_[k]);
  }

  // The receipt whose records follow; its tax code as written.
  void Ricevuta(const qoRiBaCbi::Ricevuta& r, const std::string& codiceFiscale) {
    ricevuta_ = &r;
    for (size_t c = 0; c < riga_.size(); ++c) riga_[c] = VistaBanca(r.Celle[c], righe_[c]);
    if (riga_[9].size() > static_cast<size_t>(kLarghezzaComune)) {
      comune_ = ComuneProvinciaRiBa(std::string(riga_[9]));
      riga_[9] = comune_;
    }
    data_ = r.Data;
    TestoBanca(codiceFiscale, codiceFiscale_);
  }

  void Scrivi(const TipoRecord& tipo) {
    ricevuta_ = nullptr;
    record_ = esito_.Record.Aggiungi();
    nome_ = tipo.Nome;
    prossima_ = 1;
    std::string numero;
    for (const Campo& c : tipo.Campi)
      if (c.Tipo != ' ' || c.Da != prossima_)
        ScriviCampoRecord(c, Valore(c, numero));
      else
        prossima_ = c.A + 1;
  }

  // The k-th record of the receipt: its model, and over it the fields that change from one
  // receipt to the next, as Scrivi would have placed them.
  void ScriviRicevuta(size_t k) {
    const Modello& m = modelli_[k];
    record_ = esito_.Record.Aggiungi(m.Base.data());
    nome_ = kRicevuta[k].Nome;
    std::string numero;
    for (const Passo& p : m.Passi) {
      const Campo& c = *p.Campo;
      const std::string_view valore = Valore(c, numero);
      if (p.InOrdine && ScriviSenzaSegnalazioni(p.Posto, valore)) continue;
      prossima_ = p.Prossima;
      ScriviCampoRecord(c, valore);
    }
    prossima_ = m.Fine;
  }

 private:
  // Where a field goes, worked out once from its table.
  struct Posto {
    bool Valido = false;  // within the record, not filler
    bool Numerico = false, Obbligatorio = false;
    uint8_t Da = 0, Larghezza = 0;  // first column from 0
  };
  static Posto PostoDi(const Campo& c) {
    Posto p;
    p.Valido = c.Tipo != ' ' && c.Da >= 1 && c.A <= kLunghezzaRecordRiBa && c.A >= c.Da;
    if (!p.Valido) return p;
    p.Numerico = c.Tipo == 'N';
    // A due date that is no date has its own report.
    p.Obbligatorio = c.Obbligatorio && *c.Nome && c.Da_ != Fonte::DataDett;
    p.Da = static_cast<uint8_t>(c.Da - 1);
    p.Larghezza = static_cast<uint8_t>(c.A - c.Da + 1);
    return p;
  }
  // A field written again for each receipt, and where the previous field of its table ended.
  struct Passo {
    const qoRiBaCbi::Campo* Campo;
    int Prossima;
    bool InOrdine;  // it begins where the previous one ended
    qoRiBaCbi::Composizione::Posto Posto;
  };
  // A receipt record with the fields that are the same for every receipt in place (reported once,
  // when they report), and the others to write over it in order.
  struct Modello {
    std::array<char, TRecordRiBa::kPasso> Base;  // with its CR LF
    std::vector<Passo> Passi;
    int Fine = 1;
  };

  static bool DellaRicevuta(const Campo& c) {
    return c.Da_ == Fonte::Dettaglio || c.Da_ == Fonte::DataDett || c.Da_ == Fonte::CodFisc;
  }

  // Each field placed once as Scrivi places it. Those of the receipt, and any that another field
  // could overwrite (tables out of order), stay to be written per receipt.
  void PreparaModello(const TipoRecord& tipo, Modello& m) {
    std::string prova(kLunghezzaRecordRiBa, ' ');
    prova += "\r\n";
    record_ = prova.data();
    nome_ = tipo.Nome;
    prossima_ = 1;
    bool inOrdine = true;
    for (const Campo& c : tipo.Campi) inOrdine = inOrdine && c.Da == prossima_ && c.A >= c.Da, prossima_ = c.A + 1;
    prossima_ = 1;
    std::string numero;
    for (const Campo& c : tipo.Campi) {
      const int prima = prossima_;
      if (c.Tipo == ' ' && c.Da == prossima_) {
        prossima_ = c.A + 1;
        continue;
      }
      const bool perRicevuta = !inOrdine || DellaRicevuta(c);
      if (!perRicevuta) ScriviCampoRecord(c, Valore(c, numero));
      if (perRicevuta) {
        m.Passi.push_back({&c, prima, c.Da == prima, PostoDi(c)});
        prossima_ = c.A + 1;
      }
    }
    m.Fine = prossima_;
    std::copy_n(prova.begin(), TRecordRiBa::kPasso, m.Base.begin());
    record_ = nullptr;
  }

  // A piece of a longer value (its own width), or the whole value (the checks see what does not fit).
  static std::string_view Pezzo(std::string_view testo, const Campo& c) {
    if (c.Inizio == 0) return testo;
    const size_t da = static_cast<size_t>(c.Inizio - 1);
    return da < testo.size() ? testo.substr(da, static_cast<size_t>(c.A - c.Da + 1)) : std::string_view();
  }
  std::string_view Valore(const Campo& c, std::string& numero) const {
    switch (c.Da_) {
      case Fonte::Vuoto: return {};
      case Fonte::Testo: return c.Testo;
      case Fonte::Dettaglio: return Pezzo(riga_[static_cast<size_t>(c.Indice)], c);
      case Fonte::Banca: return Pezzo(banca_[static_cast<size_t>(c.Indice)], c);
      case Fonte::DataDett: return data_;
      case Fonte::DataBanca: return dataBanca_;
      case Fonte::CodFisc: return codiceFiscale_;
      case Fonte::Creazione: return creazione_;
      case Fonte::Supporto: return supporto_;
      case Fonte::Numero: numero = std::to_string(esito_.NumeroRicevute); return numero;
      case Fonte::Totale: numero = std::to_string(esito_.TotaleCentesimi); return numero;
      case Fonte::Record: numero = std::to_string(static_cast<int64_t>(esito_.NumeroRicevute) * 7 + 2); return numero;
    }
    return {};
  }

  void Segnala(const std::string& testo) { segnalati_.push_back(testo); }

  // Where a report of the field points: the receipt with the record, or the page of the window.
  std::string Dove(const Campo& c) const {
    switch (c.Da_) {
      case Fonte::Banca:
      case Fonte::DataBanca: return " nei Dati Banca";
      case Fonte::Creazione:
      case Fonte::Supporto: return " nei Parametri";
      case Fonte::Dettaglio:
      case Fonte::DataDett:
      case Fonte::CodFisc:
        return std::string(" [") + nome_ + "]" + (ricevuta_ ? NellaRicevuta(*ricevuta_) : std::string());
      default: return std::string(" [") + nome_ + "]";
    }
  }

  static std::string_view Spoglia(std::string_view v) {
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    return v;
  }

  // A field in its place whose value needs no report, written as ScriviCampoRecord writes it;
  // false, with nothing written, for any other.
  bool ScriviSenzaSegnalazioni(const Posto& p, std::string_view valore) {
    if (!p.Valido) return false;
    const size_t larghezza = p.Larghezza;
    char* posto = record_ + p.Da;
    if (!p.Numerico) {
      if (p.Obbligatorio && Spoglia(valore).empty()) return false;
      std::copy_n(valore.data(), std::min(valore.size(), larghezza), posto);
      return true;
    }
    valore = Spoglia(valore);
    if ((p.Obbligatorio && valore.empty()) || valore.size() > larghezza) return false;
    for (const char ch : valore)
      if (ch < '0' || ch > '9') return false;
    const size_t zeri = larghezza - valore.size();
    std::fill_n(posto, zeri, '0');
    std::copy_n(valore.data(), valore.size(), posto + zeri);
    return true;
  }

  // Places one field into the record being built. Most fields are a copy or a number padded
  // with no report to look for; the others go through the writer that reports.
  void ScriviCampoRecord(const Campo& c, std::string_view valore) {
    if (c.Da == prossima_ && ScriviSenzaSegnalazioni(PostoDi(c), valore)) {
      prossima_ = c.A + 1;
      return;
    }
    ScriviCampoSegnalando(c, valore);
  }

  [[gnu::noinline]] void ScriviCampoSegnalando(const Campo& c, std::string_view valore) {
    const int da = c.Da, a = c.A;
    if (c.Tipo == ' ') valore = {};
    if (da != prossima_ || a < da) Segnala(std::string(valore) + " // [" + nome_ + "] // " + c.Nome);
    prossima_ = a + 1;
    if (da < 1 || a > kLunghezzaRecordRiBa || a < da) return;
    const size_t larghezza = static_cast<size_t>(a - da + 1);
    char* posto = record_ + (da - 1);
    // A due date that is no date has its own report.
    if (c.Obbligatorio && *c.Nome && c.Da_ != Fonte::DataDett && Spoglia(valore).empty()) Segnala(std::string(c.Nome) + " campo obbligatorio" + Dove(c));
    if (c.Tipo != 'N') {
      std::copy_n(valore.begin(), std::min(valore.size(), larghezza), posto);
      return;
    }
    valore = Spoglia(valore);
    if (!std::all_of(valore.begin(), valore.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
      Segnala("(" + std::string(valore) + ") sul campo numerico " + c.Nome + Dove(c));
    // A longer number would lose digits: the bank would collect another amount.
    if (valore.size() > larghezza) {
      Segnala("Lunghezza errata [" + std::string(valore) + "] sul campo " + c.Nome + Dove(c));
      std::copy_n(valore.begin(), larghezza, posto);
      return;
    }
    const size_t zeri = larghezza - valore.size();
    std::fill_n(posto, zeri, '0');
    std::copy(valore.begin(), valore.end(), posto + zeri);
  }

  const RecDatiFileRiBa& dati_;
  RecEsitoFileRiBa& esito_;
  std::vector<std::string>& segnalati_;
  std::array<std::string, kRigheBancaRiBa + 1> banca_;
  std::array<std::string_view, kColonneRiBa> riga_;
  std::array<std::string, kColonneRiBa> righe_;  // the receipt's texts that had to be rewritten
  std::array<Modello, std::size(kRicevuta)> modelli_;
  std::string supporto_, creazione_, dataBanca_, codiceFiscale_, comune_;
  std::string_view data_;
  const qoRiBaCbi::Ricevuta* ricevuta_ = nullptr;
  char* record_ = nullptr;
  const char* nome_ = "";
  int prossima_ = 1;
};

// A debtor's bank code that is missing: blank, or zeros only in the five digits the file takes.
bool CodiceMancante(std::string_view testo) {
  const std::string_view t = TogliSpaziVista(testo);
  return t.size() >= 5 ? t.substr(0, 5) == "00000" : std::all_of(t.begin(), t.end(), [](char c) { return c == '0'; });
}

// A bank's code of zeros only: no bank.
bool SoloZeri(const std::string& testo) {
  const std::string t = TogliSpazi(testo);
  return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c == '0'; });
}

// What the bank refuses whole in the bank data (beyond the fields' own checks, the writer's).
void ControllaBanca(const RecDatiFileRiBa& d, RecEsitoFileRiBa& esito) {
  const std::string sia = TogliSpazi(d.Banca[1]);
  if (!sia.empty() && (sia.size() != 5 || !std::all_of(sia.begin(), sia.end(), [](char c) {
                         return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
                       })))
    esito.Bloccanti.push_back("Codice SIA del Mittente errato [" + sia + "]: servono 5 lettere o cifre nei Dati Banca");
  const std::string ricevente = FissaLunghezzaZeri(TogliSpazi(d.Banca[2]), 5);
  const std::string assuntrice = FissaLunghezzaZeri(TogliSpazi(d.Banca[5]), 5);
  if (SoloZeri(d.Banca[2])) esito.Bloccanti.push_back("Ricevente [" + TogliSpazi(d.Banca[2]) + "] mancante nei Dati Banca");
  if (assuntrice != ricevente)
    esito.Bloccanti.push_back("ABI Banca Ricevente [" + TogliSpazi(d.Banca[5]) + "] diverso dal Ricevente [" +
                              TogliSpazi(d.Banca[2]) + "] dei Dati Banca");
  if (SoloZeri(d.Banca[6]))
    esito.Bloccanti.push_back("CAB Banca Ricevente [" + TogliSpazi(d.Banca[6]) + "] mancante nei Dati Banca");
  bool valido = false;
  const std::string creditore = CodiceFiscaleRiBa(d.Banca[9], valido);
  if (!creditore.empty() && !valido)
    esito.Bloccanti.push_back("Codifica fiscale del creditore errata [" + creditore +
                              "]: Partita IVA o Codice fiscale con la cifra di controllo sbagliata nei Dati Banca");
}

// What the bank refuses whole in one receipt; only its cells 0, 1, 2, 5, 8, 11 and 12 are read.
void ControllaRicevuta(const Ricevuta& r, std::vector<std::string>& bloccanti) {
  if (r.Data.empty()) bloccanti.push_back("Data pagamento errata [" + r[1] + "]" + NellaRicevuta(r));
  if (SoloCifre(TogliSpaziVista(r[2])) && Centesimi(r[2]) == 0)
    bloccanti.push_back("Importo nullo [" + TogliSpazi(r[2]) + "]" + NellaRicevuta(r));
  // A blank ABI is reported as the obligatory field it is.
  if (TestoNonVuoto(r[11]) && CodiceMancante(r[11])) bloccanti.push_back("Codice ABI del debitore mancante" + NellaRicevuta(r));
  if (CodiceMancante(r[12])) bloccanti.push_back("Codice CAB del debitore mancante" + NellaRicevuta(r));
  // Padded with zeros, a shorter postcode would be another town's (a longer one is the field's
  // own report).
  const std::string_view cap = TogliSpaziVista(r[8]);
  if (!cap.empty() && cap.size() < 5)
    bloccanti.push_back("CAP errato [" + std::string(cap) + "]: il CAP ha 5 cifre" + NellaRicevuta(r));
}

// Each report once, in the order found (a bank-data field is met in several records).
void TogliDoppi(std::vector<std::string>& v) {
  std::unordered_set<std::string> visti;
  std::vector<std::string> r;
  for (std::string& s : v)
    if (visti.insert(s).second) r.push_back(std::move(s));
  v = std::move(r);
}

}  // namespace qoRiBaCbi

std::string TestoBancaRiBa(const std::string& testo) {
  std::string r;
  qoRiBaCbi::TestoBanca(testo, r);
  return r;
}

void qoRiBaCbi::TestoBanca(const std::string& testo, std::string& r) {
  // Most texts are plain ASCII already: copied whole.
  if (Semplice(testo)) {
    r.assign(testo);
    return;
  }
  r.clear();
  r.reserve(testo.size());
  for (const char ch : testo) {
    const unsigned char c = static_cast<unsigned char>(ch);
    char base = 0;
    switch (c) {
      case 0xE0: base = 'a'; break;
      case 0xE8: case 0xE9: base = 'e'; break;
      case 0xEC: base = 'i'; break;
      case 0xF2: base = 'o'; break;
      case 0xF9: base = 'u'; break;
      case 0xC0: base = 'A'; break;
      case 0xC8: case 0xC9: base = 'E'; break;
      case 0xCC: base = 'I'; break;
      case 0xD2: base = 'O'; break;
      case 0xD9: base = 'U'; break;
      default: break;
    }
    if (base) {
      r += base;
      r += '\'';
    } else if (c < 32 || c >= 127 || c == '~') {
      r += ' ';
    } else {
      r += ch;
    }
  }
}

std::string CodiceFiscaleRiBa(const std::string& testo, bool& valido) {
  std::string s;
  for (const char c : testo)
    if (c != ' ') s += c;
  s = Maiuscolo(s);
  if (s.size() == 13 && s.compare(0, 2, "IT") == 0 && qoRiBaCbi::SoloCifre(s.substr(2))) s.erase(0, 2);
  valido = (s.size() == 11 && ControllaPartitaIva(s)) || (s.size() == 16 && ControllaCodiceFiscale(s));
  return s;
}

RecEsitoFileRiBa ComponiFileRiBa(const RecDatiFileRiBa& dati, const std::function<void(std::string_view)>& scarica,
                                 const std::function<void(const std::string&)>& avanza) {
  namespace q = qoRiBaCbi;
  RecEsitoFileRiBa esito;
  // Everything but the receipts, which are read where they are: a copy of them all would cost
  // more than the records themselves.
  RecDatiFileRiBa d;
  d.Banca = dati.Banca;
  d.Banca.resize(kRigheBancaRiBa + 1);
  d.DataCreazione = dati.DataCreazione;
  d.NomeSupporto = dati.NomeSupporto;
  // Each receipt read once, for its checks, the total (wanted only by the last record) and its
  // records. The reports keep their order: the bank data, the receipts' own checks, the records.
  const q::LettoreRicevute ricevute(dati);
  // A text (and a repaint of the waiting window) for every receipt would cost a long file more
  // than its records.
  constexpr size_t kOgniRicevute = 100;
  esito.NumeroRicevute = static_cast<int32_t>(ricevute.size());
  q::ControllaBanca(d, esito);
  if (ricevute.size() == 0) esito.Bloccanti.push_back("Nessuna Ri.Ba. con un importo da inviare alla Banca");
  std::vector<std::string> perRicevuta, deiRecord;
  q::Composizione c(d, esito, deiRecord);
  // The text handed on in pieces of kPezzo or more as the receipts are written, its room kept
  // for the next piece; nothing more once anything is reported (the caller drops the file).
  constexpr size_t kPezzo = 1 << 18;
  const bool consegna = static_cast<bool>(scarica);
  const auto consegnaPezzo = [&](size_t almeno) {
    const std::string& testo = esito.Record.Testo();
    if (!consegna || !esito.Bloccanti.empty() || !perRicevuta.empty() || !deiRecord.empty() || testo.size() < almeno ||
        testo.empty())
      return;
    scarica(testo);
    esito.Record.clear();
  };
  esito.Record.reserve(consegna ? kPezzo / TRecordRiBa::kPasso + 8 : ricevute.size() * 7 + 2);
  if (avanza) avanza("Stampa Record IB");
  c.Scrivi(q::kTesta);
  q::Ricevuta r;
  std::string cfLetto, cf;
  bool valido = true;
  for (size_t k = 0; k < ricevute.size(); ++k) {
    ricevute.Leggi(k, r);
    esito.TotaleCentesimi += q::Centesimi(r[2]);
    q::ControllaRicevuta(r, perRicevuta);
    if (avanza && k % kOgniRicevute == 0) avanza("Stampa Record di " + r[5]);
    // A debtor's receipts follow one another: its code checked once for them.
    if (k == 0 || r[6] != cfLetto) cfLetto = r[6], cf = CodiceFiscaleRiBa(cfLetto, valido);
    if (!valido && !cf.empty())
      deiRecord.push_back("Codifica fiscale errata [" + cf +
                          "]: Partita IVA o Codice fiscale con la cifra di controllo sbagliata [30]" +
                          q::NellaRicevuta(r));
    c.Ricevuta(r, cf);
    for (size_t j = 0; j < std::size(q::kRicevuta); ++j) c.ScriviRicevuta(j);
    consegnaPezzo(kPezzo);
  }
  if (avanza) avanza("Stampa Record EF");
  c.Scrivi(q::kCoda);
  for (std::vector<std::string>* v : {&perRicevuta, &deiRecord})
    esito.Bloccanti.insert(esito.Bloccanti.end(), std::make_move_iterator(v->begin()), std::make_move_iterator(v->end()));
  consegnaPezzo(1);
  q::TogliDoppi(esito.Bloccanti);
  return esito;
}

std::string PercorsoFileRiBa(const std::string& nome) {
  std::string n = AggiungiEstensione(TogliSpazi(nome), "txt");
  if (!n.empty() && n.find('/') == std::string::npos) n = PercorsoProgramma(n);
  return n;
}

bool ScriviFileRiBa(const std::string& percorso, const RecDatiFileRiBa& dati) {
  MostraAttesa("Creo File RiBa");
  // Written aside as the records are built, so the disk takes the first ones meanwhile; put in
  // place only whole, and never when a report stops the file.
  TFileAside f;
  bool creato = false, ok = true;
  const RecEsitoFileRiBa esito = ComponiFileRiBa(
      dati,
      [&](std::string_view pezzo) {
        if (!creato) creato = true, ok = f.Create(percorso);
        ok = ok && f.Write(pezzo.data(), pezzo.size());
      },
      [](const std::string& testo) { MostraAttesa(testo); });
  if (!esito.Bloccanti.empty()) {
    f.Discard();
    ChiudiAttesa();
    // One message for them all; a long list is cut, the error log keeps it whole.
    constexpr size_t kMostrate = 30;
    std::string testo = "Il file per la Banca " + percorso + " non è stato creato: correggere i dati segnalati";
    for (size_t i = 0; i < esito.Bloccanti.size() && i < kMostrate; ++i) testo += "\n" + esito.Bloccanti[i];
    if (esito.Bloccanti.size() > kMostrate)
      testo += "\n... e altre " + FormattaIntero(static_cast<int>(esito.Bloccanti.size() - kMostrate)) +
               " segnalazioni (vedere il registro degli errori)";
    MostraErrore(testo);
    for (size_t i = kMostrate; i < esito.Bloccanti.size(); ++i) RegistraErrore(esito.Bloccanti[i]);
    return false;
  }
  ok = ok && creato && f.Commit();
  SetIOResult(ok ? 0 : (f.LastError() ? f.LastError() : ioDiskFull));
  ControllaIoScrittura("CreaFileRiBa");
  ChiudiAttesa();
  if (!ok) {
    MostraErrore("Impossibile creare il file per la Banca " + percorso);
    return false;
  }
  MostraMessaggio("Creazione file per la Banca terminata");
  return true;
}

std::string ComuneProvinciaRiBa(const std::string& testo) {
  constexpr size_t kLarghezza = qoRiBaCbi::kLarghezzaComune;
  const std::string t = TogliSpazi(testo);
  if (t.size() <= kLarghezza) return t;
  const size_t blank = t.find_last_of(' ');
  const std::string sigla = blank == std::string::npos ? std::string() : t.substr(blank + 1);
  const bool provincia = sigla.size() == 2 && std::all_of(sigla.begin(), sigla.end(), [](char c) {
                           return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
                         });
  if (!provincia) return t.substr(0, kLarghezza);
  std::string comune = t.substr(0, kLarghezza - 3);
  while (!comune.empty() && comune.back() == ' ') comune.pop_back();
  return comune + " " + sigla;
}

RecUsoCampoRiBa UsoColonnaRiBa(int colonna) {
  namespace q = qoRiBaCbi;
  RecUsoCampoRiBa u;
  for (const q::TipoRecord& t : q::Tracciato())
    for (const q::Campo& c : t.Campi) {
      const bool data = c.Da_ == q::Fonte::DataDett;
      if ((c.Da_ != q::Fonte::Dettaglio && !data && c.Da_ != q::Fonte::CodFisc) || c.Indice != colonna) continue;
      if (u.Record.empty()) {
        u.Record = t.Nome;
        u.Numerico = c.Tipo == 'N' && !data;
        u.Obbligatorio = c.Obbligatorio;
        u.Lunghezza = data ? 10 : 0;
      }
      if (!data && u.Record == t.Nome) u.Lunghezza += c.A - c.Da + 1;
    }
  return u;
}

RecUsoCampoRiBa UsoDatoBancaRiBa(int riga) {
  namespace q = qoRiBaCbi;
  RecUsoCampoRiBa u;
  for (const q::TipoRecord& t : q::Tracciato())
    for (const q::Campo& c : t.Campi) {
      const bool data = c.Da_ == q::Fonte::DataBanca;
      if ((c.Da_ != q::Fonte::Banca && !data) || c.Indice != riga) continue;
      if (u.Record.empty()) {
        u.Record = t.Nome;
        u.Numerico = c.Tipo == 'N' && !data;
        u.Obbligatorio = c.Obbligatorio;
        u.Lunghezza = data ? 10 : 0;
      }
      if (!data && u.Record == t.Nome) u.Lunghezza += c.A - c.Da + 1;
    }
  return u;
}

std::string ControllaTracciatoRiBa() {
  namespace q = qoRiBaCbi;
  for (const q::TipoRecord& t : q::Tracciato()) {
    int prossima = 1;
    for (const q::Campo& c : t.Campi) {
      if (c.Da != prossima || c.A < c.Da) return std::string("[") + t.Nome + "] // " + c.Nome;
      prossima = c.A + 1;
    }
    if (prossima != kLunghezzaRecordRiBa + 1) return std::string("[") + t.Nome + "] lungo " + std::to_string(prossima - 1);
  }
  return {};
}
