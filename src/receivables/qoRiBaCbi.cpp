// The bank's file of RiBa receipts (see qoRiBaCbi.h).
#include "receivables/qoRiBaCbi.h"

#include <algorithm>
#include <charconv>
#include <span>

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

bool SoloCifre(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A cell read as whole cents; not a number: 0.
int64_t Centesimi(const std::string& testo) {
  const std::string t = TogliSpazi(testo);
  int64_t v = 0;
  const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  return ec == std::errc() && p == t.data() + t.size() ? v : 0;
}

// A piece of a longer value (its own width), or the whole value (the checks see what does not fit).
std::string Pezzo(const std::string& testo, int inizio, int lunghezza) {
  if (inizio == 0) return testo;
  const size_t da = static_cast<size_t>(inizio - 1);
  return da < testo.size() ? testo.substr(da, static_cast<size_t>(lunghezza)) : std::string();
}

std::string Cella(const std::vector<std::string>& riga, int c) {
  return c < static_cast<int>(riga.size()) ? riga[static_cast<size_t>(c)] : std::string();
}

// ddmmyy of a date text; "000000" (padded by the writer) when it is no date.
std::string DataBreve(const std::string& testo) {
  const std::string t = TogliSpazi(testo);
  int16_t g = 0, m = 0, a = 0;
  // A day past the month's end would be taken by the bank as another date, or refused.
  if (t.empty() || !LeggiData(t, g, m, a) || m < 1 || m > 12 || g < 1 || g > GiorniMese(m, a)) return {};
  return FormattaDataGGMMAA(t);
}

// One record being built (ScriviCampoRecord's state).
class Composizione {
 public:
  Composizione(const RecDatiFileRiBa& dati, RecEsitoFileRiBa& esito) : dati_(dati), esito_(esito) {}

  void Scrivi(const TipoRecord& tipo, const std::vector<std::string>* riga) {
    record_.assign(kLunghezzaRecordRiBa, ' ');
    nome_ = tipo.Nome;
    prossima_ = 1;
    riga_ = riga;
    for (const Campo& c : tipo.Campi) {
      const bool numerico = c.Tipo == 'N';
      ScriviCampoRecord(c.Da, c.A, c.Tipo == ' ' ? std::string() : Valore(c, c.A - c.Da + 1), c.Nome, numerico,
                        c.Obbligatorio);
    }
    esito_.Record.push_back(record_);
  }

 private:
  std::string Valore(const Campo& c, int larghezza) const {
    const std::vector<std::string> nessuna;
    const std::vector<std::string>& riga = riga_ ? *riga_ : nessuna;
    switch (c.Da_) {
      case Fonte::Vuoto: return {};
      case Fonte::Testo: return c.Testo;
      case Fonte::Dettaglio: return Pezzo(TestoBancaRiBa(Cella(riga, c.Indice)), c.Inizio, larghezza);
      case Fonte::Banca: return Pezzo(TestoBancaRiBa(dati_.Banca[static_cast<size_t>(c.Indice)]), c.Inizio, larghezza);
      case Fonte::DataDett: return DataBreve(Cella(riga, c.Indice));
      case Fonte::DataBanca: return DataBreve(dati_.Banca[static_cast<size_t>(c.Indice)]);
      case Fonte::CodFisc: {
        bool valido = true;
        return TestoBancaRiBa(CodiceFiscaleRiBa(Cella(riga, c.Indice), valido));
      }
      case Fonte::Creazione: return DataBreve(dati_.DataCreazione);
      case Fonte::Supporto: return TestoBancaRiBa(dati_.NomeSupporto);
      case Fonte::Numero: return std::to_string(esito_.NumeroRicevute);
      case Fonte::Totale: return std::to_string(esito_.TotaleCentesimi);
      case Fonte::Record: return std::to_string(static_cast<int64_t>(esito_.NumeroRicevute) * 7 + 2);
    }
    return {};
  }

  void Segnala(const std::string& testo) { esito_.Segnalazioni.push_back(testo); }

  // Places one field into the record being built.
  void ScriviCampoRecord(int da, int a, std::string valore, const std::string& nome, bool numerico,
                         bool obbligatorio) {
    if (da != prossima_ || a < da) Segnala(valore + " // [" + nome_ + "] // " + nome);
    const int larghezza = a - da + 1;
    if (obbligatorio && !nome.empty() && TestoVuoto(valore) && !dati_.NoObbligatori)
      Segnala(nome + " campo obbligatorio [" + nome_ + "]");
    std::string posto;
    if (numerico) {
      valore = TogliSpazi(valore);
      if (!SoloCifre(valore) && !dati_.NoNumerici)
        Segnala("(" + valore + ") sul campo numerico " + nome + " [" + nome_ + "]");
      // A longer number would lose digits without a word: the bank would collect another amount.
      if (static_cast<int>(valore.size()) > larghezza)
        Segnala("Lunghezza errata [" + valore + "] sul campo " + nome + " [" + nome_ + "]");
      posto = FissaLunghezzaZeri(valore, larghezza);
    } else {
      posto = valore.substr(0, std::min(valore.size(), static_cast<size_t>(larghezza)));
      posto.resize(static_cast<size_t>(larghezza), ' ');
    }
    if (da >= 1 && a <= kLunghezzaRecordRiBa && a >= da) record_.replace(static_cast<size_t>(da - 1), posto.size(), posto);
    prossima_ = a + 1;
  }

  const RecDatiFileRiBa& dati_;
  RecEsitoFileRiBa& esito_;
  std::string record_;
  std::string nome_;
  int prossima_ = 1;
  const std::vector<std::string>* riga_ = nullptr;
};

// What stops the file: the bank refuses it whole.
void ControllaBloccanti(const RecDatiFileRiBa& d, const std::vector<const std::vector<std::string>*>& ricevute,
                        RecEsitoFileRiBa& esito) {
  const std::string ricevente = FissaLunghezzaZeri(TogliSpazi(d.Banca[2]), 5);
  const std::string assuntrice = FissaLunghezzaZeri(TogliSpazi(d.Banca[5]), 5);
  if (assuntrice != ricevente)
    esito.Bloccanti.push_back("ABI Banca Ricevente [" + TogliSpazi(d.Banca[5]) + "] diverso dal Ricevente [" +
                              TogliSpazi(d.Banca[2]) + "] dei Dati Banca");
  for (const std::vector<std::string>* r : ricevute) {
    const std::string n = " nella Ri.Ba. N. " + TogliSpazi(Cella(*r, 0)) + " (" + TogliSpazi(Cella(*r, 5)) + ")";
    if (DataBreve(Cella(*r, 1)).empty())
      esito.Bloccanti.push_back("Data pagamento errata [" + Cella(*r, 1) + "]" + n);
    if (FissaLunghezzaZeri(TogliSpazi(Cella(*r, 11)), 5) == "00000")
      esito.Bloccanti.push_back("Codice ABI del debitore mancante" + n);
    if (FissaLunghezzaZeri(TogliSpazi(Cella(*r, 12)), 5) == "00000")
      esito.Bloccanti.push_back("Codice CAB del debitore mancante" + n);
  }
}

}  // namespace qoRiBaCbi

std::string TestoBancaRiBa(const std::string& testo) {
  std::string r;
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
  return r;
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

RecEsitoFileRiBa ComponiFileRiBa(const RecDatiFileRiBa& dati) {
  namespace q = qoRiBaCbi;
  RecEsitoFileRiBa esito;
  RecDatiFileRiBa d = dati;
  d.Banca.resize(kRigheBancaRiBa + 1);
  std::vector<const std::vector<std::string>*> ricevute;
  for (const std::vector<std::string>& r : d.Righe)
    if (TestoNonVuoto(q::Cella(r, 2))) {
      ricevute.push_back(&r);
      esito.TotaleCentesimi += q::Centesimi(q::Cella(r, 2));
    }
  esito.NumeroRicevute = static_cast<int32_t>(ricevute.size());
  q::ControllaBloccanti(d, ricevute, esito);
  q::Composizione c(d, esito);
  c.Scrivi(q::kTesta, nullptr);
  esito.Record.reserve(ricevute.size() * 7 + 2);
  for (const std::vector<std::string>* r : ricevute) {
    bool valido = true;
    const std::string cf = CodiceFiscaleRiBa(q::Cella(*r, 6), valido);
    if (!valido && !cf.empty())
      esito.Segnalazioni.push_back("Codice fiscale o Partita IVA errato [" + cf + "] nella Ri.Ba. N. " +
                                   TogliSpazi(q::Cella(*r, 0)) + " [30]");
    for (const q::TipoRecord& t : q::kRicevuta) c.Scrivi(t, r);
  }
  c.Scrivi(q::kCoda, nullptr);
  return esito;
}

std::string PercorsoFileRiBa(const std::string& nome) {
  std::string n = AggiungiEstensione(TogliSpazi(nome), "txt");
  if (!n.empty() && n.find('/') == std::string::npos) n = PercorsoProgramma(n);
  return n;
}

bool ScriviFileRiBa(const std::string& percorso, const RecDatiFileRiBa& dati) {
  MostraAttesa("Creo File RiBa");
  const RecEsitoFileRiBa esito = ComponiFileRiBa(dati);
  ChiudiAttesa();
  for (const std::string& s : esito.Segnalazioni) MostraErrore(s);
  if (!esito.Bloccanti.empty()) {
    for (const std::string& s : esito.Bloccanti) MostraErrore(s);
    MostraErrore("Il file per la Banca " + percorso + " non è stato creato: correggere i dati segnalati");
    return false;
  }
  MostraAttesa("Stampa Record IB");
  TQorTextFile f;
  bool ok = f.CreateAside(percorso);
  if (ok) {
    for (const std::string& r : esito.Record)
      if (!(ok = f.WriteLine(r))) break;
    ok = ok && f.Commit();
  }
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
