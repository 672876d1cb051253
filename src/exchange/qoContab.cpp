// The files of the accounting program and the accounts per category (see qoContab.h).
#include "exchange/qoContab.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>

#include "archive/qoParSys.h"
#include "common/qoCartProg.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"

namespace qoContab {

using Reg = RecRegistrazioneContabile;

// How a field is written.
enum class Tipo {
  Testo,    // trimmed, blanks on the right, cut to the width
  Zeri,     // zeros on the left, its first characters kept
  Importo,  // 16 characters, see FormattaImportoContabile
  Data,     // ddmmyyyy
  Fisso,    // the table's own text, as a text field
  Spazi,    // blanks
};

// A field's value from the registration and, for M and I records, the row's index.
using Fonte = std::string (*)(const Reg&, int);

// Componi joins the fields in table order by width and does not look at Pos, so each Pos has to be
// the previous Pos plus the previous width: 2 + 20 = 22 at the start of kT. Da stays null for
// Fisso and Spazi, the two kinds Componi fills without calling it.
struct Campo {
  int Pos, Larghezza;
  Tipo Tipo_;
  Fonte Da = nullptr;
  const char* Testo = "";
};

// Imp and D take no width because FormattaImportoContabile and Data settle it, at 16 and 8
// characters.
constexpr Campo T(int p, int w, Fonte f) { return {p, w, Tipo::Testo, f}; }
constexpr Campo Z(int p, int w, Fonte f) { return {p, w, Tipo::Zeri, f}; }
constexpr Campo Imp(int p, Fonte f) { return {p, 16, Tipo::Importo, f}; }
constexpr Campo D(int p, Fonte f) { return {p, 8, Tipo::Data, f}; }
constexpr Campo X(int p, int w, const char* t) { return {p, w, Tipo::Fisso, nullptr, t}; }
constexpr Campo B(int p, int w) { return {p, w, Tipo::Spazi}; }

// Day, month, year. The remainders keep an oversized part from widening the field: {5, 3, 2024}
// gives 05032024, and a year of 12024 would also end in 2024.
std::string Data(const int (&d)[3]) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d%02d%04d", d[0] % 100, d[1] % 100, d[2] % 10000);
  return b;
}
std::string Anno(const Reg& r, int) { return std::to_string(r.DataRegistrazione[2]); }
std::string Registro(const Reg& r, int) { return r.Vendita ? "FV" : "FA"; }
std::string Soggetto(const Reg& r, int) { return r.Vendita ? "C" : "F"; }
std::string Classe(const Reg& r, int) { return r.Vendita ? "2" : "1"; }
std::string Croce(bool b) { return b ? "X" : " "; }

constexpr const char* kProdotto = "Qor-8";

// The record that opens a registration, 1010 characters without the line end (762 + 249 - 1). The
// year, Causale, the three dates, Protocollo and TotaleDocumento come a second time from position
// 637 on, so a change to one of their sources has to be made in both places.
constexpr Campo kT[] = {
    X(1, 1, "T"),
    X(2, 20, kProdotto),
    T(22, 2, Registro),
    B(24, 1),
    T(25, 4, Anno),
    Z(29, 4, [](const Reg& r, int) { return r.CodiceDitta; }),
    T(33, 16, [](const Reg& r, int) { return r.CodiceFiscaleDitta; }),
    T(49, 20, [](const Reg& r, int) { return r.PartitaIvaDitta; }),
    T(69, 30, [](const Reg& r, int) { return r.Causale; }),
    T(99, 40, [](const Reg& r, int) { return r.DescrizioneMovimento; }),
    T(139, 20, [](const Reg& r, int) { return r.DescrizioneMovimento; }),
    D(159, [](const Reg& r, int) { return Data(r.DataRegistrazione); }),
    D(167, [](const Reg& r, int) { return Data(r.DataIva); }),
    D(175, [](const Reg& r, int) { return Data(r.DataDocumento); }),
    T(183, 30, [](const Reg& r, int) { return r.NumeroDocumento; }),
    B(213, 30),
    Z(243, 5, [](const Reg& r, int) { return TogliSpazi(r.Protocollo); }),
    X(248, 1, "0"),
    T(249, 1, Soggetto),
    T(250, 30, [](const Reg& r, int) { return r.Codice; }),
    T(280, 40, [](const Reg& r, int) { return r.Nome; }),
    T(320, 16, [](const Reg& r, int) { return r.CodiceFiscale; }),
    T(336, 20, [](const Reg& r, int) { return r.PartitaIva; }),
    Imp(356, [](const Reg& r, int) { return r.TotaleDocumento; }),
    Imp(372, [](const Reg& r, int) { return r.TotaleRegistrazione; }),
    X(388, 1, "3"),
    B(389, 16),
    Imp(405, [](const Reg&, int) { return std::string("0"); }),
    Imp(421, [](const Reg&, int) { return std::string("0"); }),
    B(437, 200),
    T(637, 4, Anno),
    T(641, 30, [](const Reg& r, int) { return r.Causale; }),
    D(671, [](const Reg& r, int) { return Data(r.DataRegistrazione); }),
    D(679, [](const Reg& r, int) { return Data(r.DataIva); }),
    D(687, [](const Reg& r, int) { return Data(r.DataDocumento); }),
    B(695, 30),
    Z(725, 5, [](const Reg& r, int) { return TogliSpazi(r.Protocollo); }),
    X(730, 1, "0"),
    Imp(731, [](const Reg& r, int) { return r.TotaleDocumento; }),
    X(747, 1, "3"),
    T(748, 5, [](const Reg& r, int) { return r.CodiceAttivita; }),
    T(753, 1, Classe),
    X(754, 4, "0000"),
    X(758, 2, "00"),
    X(760, 2, "00"),
    B(762, 249),
};

// The index is not checked here: it has to be a row of Movimenti, 0 to 6 as ComponiRecordContabili
// passes it.
const Reg::Movimento& Mov(const Reg& r, int i) { return r.Movimenti[static_cast<size_t>(i)]; }
// A row with both accounts filled counts as Dare. SaldiRegistrazione decides the same way, so its
// totals agree with the letters written in the records.
bool InDare(const Reg& r, int i) { return TestoNonVuoto(Mov(r, i).Dare); }

// Row 0 carries the letter of Soggetto (C or F) and the others G, so a row's place in Movimenti
// matters, not only its content. The record is 179 characters long.
constexpr Campo kM[] = {
    X(1, 1, "M"),
    T(2, 1, [](const Reg& r, int i) { return i == 0 ? Soggetto(r, i) : std::string("G"); }),
    T(3, 30, [](const Reg& r, int i) { return InDare(r, i) ? Mov(r, i).Dare : Mov(r, i).Avere; }),
    T(33, 30, [](const Reg& r, int) { return r.Codice; }),
    T(63, 50, [](const Reg& r, int i) { return Mov(r, i).DescrizioneConto; }),
    T(113, 1, [](const Reg& r, int i) { return std::string(InDare(r, i) ? "D" : "A"); }),
    Imp(114, [](const Reg& r, int i) { return Mov(r, i).Importo; }),
    T(130, 50, [](const Reg& r, int i) { return Mov(r, i).DescrizioneMovimento; }),
};

const Reg::Iva& Iva(const Reg& r, int i) { return r.RigheIva[static_cast<size_t>(i)]; }

// 150 characters. The two "00000,00" are fixed text 8 wide and not amounts of the Importo kind,
// which would take 16 and shift what follows.
constexpr Campo kI[] = {
    X(1, 1, "I"),
    Imp(2, [](const Reg& r, int i) { return Iva(r, i).Imponibile; }),
    T(18, 30, [](const Reg& r, int i) { return Iva(r, i).Codice; }),
    T(48, 40, [](const Reg& r, int i) { return Iva(r, i).Descrizione; }),
    Imp(88, [](const Reg& r, int i) { return Iva(r, i).Imposta; }),
    B(104, 1),
    X(105, 8, "00000,00"),
    X(113, 8, "00000,00"),
    B(121, 30),
};

// One per registration, 647 characters. TipoSoggetto from 0 to 8 becomes 1 to 9 and any other
// value 0, so the number fits its single character: 0 gives "1", while -1 and 9 give "0".
constexpr Campo kA[] = {
    X(1, 20, kProdotto),
    T(21, 30, [](const Reg& r, int) { return r.Codice; }),
    T(51, 30, [](const Reg& r, int) { return r.Nome; }),
    T(81, 30, [](const Reg& r, int) { return r.Indirizzo; }),
    T(111, 25, [](const Reg& r, int) { return r.Citta; }),
    T(136, 2, [](const Reg& r, int) { return r.Provincia; }),
    Z(138, 5, [](const Reg& r, int) { return TogliSpazi(r.Cap); }),
    T(143, 16, [](const Reg& r, int) { return r.CodiceFiscale; }),
    T(159, 20, [](const Reg& r, int) { return r.PartitaIva; }),
    T(179, 1, [](const Reg& r, int) { return std::to_string(r.TipoSoggetto >= 0 && r.TipoSoggetto < 9 ? r.TipoSoggetto + 1 : 0); }),
    T(180, 1, [](const Reg& r, int) { return Croce(r.Ritenuta); }),
    T(181, 1, [](const Reg& r, int) { return Croce(r.DL335); }),
    T(182, 1, [](const Reg& r, int) { return Croce(r.AltrePrevidenze); }),
    B(183, 465),
};

// Each case has to yield exactly the field's width, since the next field starts where this one
// ends and one character more would shift the rest of the record. The resize calls do both jobs,
// padding a short value with blanks and cutting a long one.
std::string Componi(std::span<const Campo> campi, const Reg& r, int i) {
  std::string s;
  for (const Campo& c : campi) {
    const size_t w = static_cast<size_t>(c.Larghezza);
    std::string v;
    switch (c.Tipo_) {
      case Tipo::Spazi: v.assign(w, ' '); break;
      case Tipo::Fisso: v = c.Testo; v.resize(w, ' '); break;
      case Tipo::Testo: v = TogliSpazi(c.Da(r, i)); v.resize(w, ' '); break;
      case Tipo::Zeri: v = FissaLunghezzaZeri(c.Da(r, i), c.Larghezza); break;
      case Tipo::Importo: v = FormattaImportoContabile(c.Da(r, i)); break;
      case Tipo::Data: v = c.Da(r, i); v.resize(w, ' '); break;
    }
    s += v;
  }
  return s;
}

// Appends to one file, up to three attempts; its size before, for taking the text back.
bool Accoda(const std::string& percorso, const std::string& testo, int64_t& prima) {
  // Each failed attempt shows its own message, the last one included, so the callers just return
  // false.
  for (int tentativo = 0; tentativo < 3; ++tentativo) {
    TQorFile f;
    if (f.OpenAppend(percorso)) {
      // Taken after opening and before writing: this is where the new text starts and, after a
      // success, the size the caller can go back to.
      prima = f.SizeBytes() ;
      // Flush and Close count as part of the write, because buffered data may fail to reach the
      // disk only there.
      if (f.WriteBytes(testo.data(), static_cast<int64_t>(testo.size())) && f.Flush() && f.Close()) return true;
      // A part written is taken back, so the next attempt does not repeat it.
      TQorFile t;
      if (prima >= 0 && t.OpenReadWrite(percorso) && t.Seek(prima)) t.Truncate();
    }
    MostraErrore("scrittura su " + percorso);
  }
  return false;
}

// Cuts the file back to the size Accoda reported. A negative prima, the value the caller starts
// from, means that no size is known, and the file is left alone.
void TogliAccodato(const std::string& percorso, int64_t prima) {
  TQorFile t;
  if (prima >= 0 && t.OpenReadWrite(percorso) && t.Seek(prima)) t.Truncate();
}

}  // namespace qoContab

// Twelve digits, a comma, two digits and the sign at the end, 16 characters in all: -12.5 gives
// 000000000012,50-.
std::string FormattaImportoContabile(double importo) {
  // Cents first: 0,995 is one whole unit, never 100 cents in a two-digit field.
  const long long centesimi = std::llround(std::fabs(importo) * 100);
  char b[40];
  // The remainder drops digits beyond the twelfth, so that a huge amount cannot widen the field.
  // An amount that rounds to no cents takes the plus sign: -0.004 gives 000000000000,00+.
  std::snprintf(b, sizeof b, "%012lld,%02lld%c", centesimi / 100 % 1000000000000LL, centesimi % 100,
                importo < 0 && centesimi != 0 ? '-' : '+');
  return b;
}

// A blank text is zero without a message; an unreadable one is reported and then written as zero,
// so Componi gets a field of full width in either case.
std::string FormattaImportoContabile(const std::string& testo) {
  if (TestoVuoto(testo)) return FormattaImportoContabile(0.0);
  bool errore = false;
  const double x = LeggiNumero(TogliSpazi(testo), ParametriSys.FormatoImporti, errore);
  if (errore) {
    MostraErrore("Valore numerico errato (" + testo + ")");
    return FormattaImportoContabile(0.0);
  }
  return FormattaImportoContabile(x);
}

RecRecordContabili ComponiRecordContabili(const RecRegistrazioneContabile& r) {
  RecRecordContabili out;
  out.Registrazione.push_back(qoContab::Componi(qoContab::kT, r, 0));
  // A row without either account is left out even when it has an amount. The index passed on is
  // the row's own, so when row 0 is empty no later row takes over its C or F.
  for (int i = 0; i < 7; ++i) {
    const auto& m = r.Movimenti[static_cast<size_t>(i)];
    if (TestoNonVuoto(m.Dare) || TestoNonVuoto(m.Avere)) out.Registrazione.push_back(qoContab::Componi(qoContab::kM, r, i));
  }
  // The taxable amount or the code brings a VAT row out; Imposta or Descrizione alone does not.
  for (int i = 0; i < 4; ++i) {
    const auto& v = r.RigheIva[static_cast<size_t>(i)];
    if (TestoNonVuoto(v.Imponibile) || TestoNonVuoto(v.Codice)) out.Registrazione.push_back(qoContab::Componi(qoContab::kI, r, i));
  }
  out.Anagrafica = qoContab::Componi(qoContab::kA, r, 0);
  return out;
}

// False covers both a "No" from the user and a failed write. A blank cartella stands for the
// program's own folder.
bool ScriviRegistrazioneContabile(const std::string& cartella, const RecRegistrazioneContabile& r) {
  const std::string dir = TestoVuoto(cartella) ? PercorsoProgramma("") : cartella;
  const std::string reg = UnisciPercorso(dir, "IMPMGX.txt"), cf = UnisciPercorso(dir, "IMPCFMGX.txt");
  if (!ChiediSiNo("Confermi registrazione su " + cf + " e " + reg)) return false;
  // Both records are made before anything is written: a bad amount stops nothing half-way.
  const RecRecordContabili rec = ComponiRecordContabili(r);
  std::string testoReg;
  for (const std::string& l : rec.Registrazione) testoReg += l + "\r\n";
  // The counterpart first: a registration never stands without it, even after a crash between
  // the two (a counterpart record is appended again at every export anyway).
  int64_t primaReg = -1, primaCf = -1;
  if (!qoContab::Accoda(cf, rec.Anagrafica + "\r\n", primaCf)) return false;
  // Accoda has already taken back what it wrote to its own file, so only the counterpart record
  // added just before is left to undo.
  if (!qoContab::Accoda(reg, testoReg, primaReg)) {
    qoContab::TogliAccodato(cf, primaCf);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Accounts per category

std::string PercorsoTabellaConti(bool vendita) {
  return UnisciPercorso(Cartelle.CartellaDocumenti, vendita ? "Par_Cli.dat" : "Par_For.dat");
}

// A missing file gives the default table and a short one keeps what was read up to its end;
// neither case is reported.
RecTabellaConti CaricaTabellaConti(bool vendita) {
  RecTabellaConti t;
  TQorTextFile f;
  if (!f.OpenRead(PercorsoTabellaConti(vendita))) return t;
  std::string* testa[] = {&t.Causale, &t.ParteFissa, &t.ContoIva, &t.DescrizioneIva};
  std::string l;
  for (std::string* s : testa)
    if (f.ReadLine(l)) *s = l;
  bool marcatore = false;
  for (int i = 0; i < 1000 && !marcatore && f.ReadLine(l); ++i) marcatore = l == kMarcatoreConti;
  if (!marcatore) return t;
  // Categories count from 1, so element 0 is left as it is. Each takes two lines, account then
  // description, cut to the 30 and 50 characters these have in the M record.
  for (int c = 1; c <= kCategorieContabili; ++c) {
    if (!f.ReadLine(l)) break;
    t.Conto[static_cast<size_t>(c)] = l.substr(0, 30);
    if (!f.ReadLine(l)) break;
    t.Descrizione[static_cast<size_t>(c)] = l.substr(0, 50);
  }
  return t;
}

// Has to mirror CaricaTabellaConti line by line: four header lines, blank lines, the marker, then
// two lines per category. A line added before the marker is skipped on reading, while one added
// after it would shift the accounts.
bool SalvaTabellaConti(bool vendita, const RecTabellaConti& t) {
  std::string s = t.Causale + "\r\n" + t.ParteFissa + "\r\n" + t.ContoIva + "\r\n" + t.DescrizioneIva + "\r\n";
  for (int i = 0; i < 60; ++i) s += "\r\n";
  s += std::string(kMarcatoreConti) + "\r\n";
  for (int c = 1; c <= kCategorieContabili; ++c)
    s += t.Conto[static_cast<size_t>(c)].substr(0, 30) + "\r\n" + t.Descrizione[static_cast<size_t>(c)].substr(0, 50) + "\r\n";
  const std::string percorso = PercorsoTabellaConti(vendita);
  if (WriteWholeFile(percorso, s)) return true;
  MostraErrore("Impossibile salvare il file " + percorso);
  return false;
}

// Makes the five slots add up to ricavi in the rounding of the amounts. The difference is shared
// in proportion and the largest slot takes what is left: 60, 30 and 10 against 110 differ by 10,
// the smaller two get 3 and 1, the largest the other 6, giving 66, 33 and 11.
void PareggiaSlotCategorie(RecSlotCategorie& s, double ricavi) {
  const int fmt = ParametriSys.FormatoImporti;
  const double voluto = ArrotondaNumero(fmt, ricavi);
  double somma = 0;
  // 5 is no slot: it remains when all amounts round to zero. Among equal amounts the first one
  // wins, as the comparison is strict.
  size_t maggiore = 5;
  for (size_t i = 0; i < 5; ++i) {
    s.Importo[i] = ArrotondaNumero(fmt, s.Importo[i]);
    somma += s.Importo[i];
    if (NumeroNonZero(s.Importo[i]) &&
        (maggiore == 5 || std::fabs(s.Importo[i]) > std::fabs(s.Importo[maggiore])))
      maggiore = i;
  }
  const double differenza = ArrotondaNumero(fmt, voluto - somma);
  if (!NumeroNonZero(differenza)) return;
  // With no amounts there are no proportions to follow: the first slot takes everything, under
  // category 1 if it has none yet.
  if (maggiore == 5) {
    if (s.Categoria[0] <= 0) s.Categoria[0] = 1;
    s.Importo[0] = voluto;
    return;
  }
  double resto = differenza;
  // Amounts of opposite sign can cancel out, and a zero sum cannot be divided by. The largest slot
  // then takes the whole difference: 50 and -50 against 10 become 60 and -50.
  if (NumeroNonZero(somma))
    for (size_t i = 0; i < 5; ++i) {
      // The largest slot is settled after the loop, and an empty slot must not gain an amount.
      if (i == maggiore || !NumeroNonZero(s.Importo[i])) continue;
      const double quota = ArrotondaNumero(fmt, differenza * s.Importo[i] / somma);
      s.Importo[i] += quota;
      resto -= quota;
    }
  // Taking the rest, not a share of its own, is what makes the total exact; the rounding clears
  // the binary residue of the subtractions.
  s.Importo[maggiore] = ArrotondaNumero(fmt, s.Importo[maggiore] + resto);
}

// Adds up the same rows that ComponiRecordContabili writes, those with at least one account. An
// unreadable amount counts as 0 without a message, unlike in FormattaImportoContabile.
RecSaldiRegistrazione SaldiRegistrazione(const RecRegistrazioneContabile& r) {
  RecSaldiRegistrazione saldi;
  for (const RecRegistrazioneContabile::Movimento& m : r.Movimenti) {
    const bool dare = TestoNonVuoto(m.Dare);
    if (!dare && TestoVuoto(m.Avere)) continue;
    bool errore = false;
    const double x = TestoVuoto(m.Importo) ? 0 : LeggiNumero(TogliSpazi(m.Importo), ParametriSys.FormatoImporti, errore);
    // In cents, as the record carries it; a bad number is written as 0.
    const double importo = errore ? 0 : static_cast<double>(std::llround(x * 100)) / 100;
    (dare ? saldi.Dare : saldi.Avere) += importo;
  }
  return saldi;
}

// Rounded before the test, because sums of decimal amounts in a double leave tiny residues: 0.1 +
// 0.2 - 0.3 is not exactly zero.
bool RecSaldiRegistrazione::Bilanciata() const {
  return !NumeroNonZero(ArrotondaNumero(ParametriSys.FormatoImporti, Dare - Avere));
}

// Sums the rows by category, in order of first appearance. Four slots hold one category each and
// the fifth gathers the others: with categories 3, 3, 7, 1, 9, 12 and 15 the slots hold 3, 7, 1
// and 9, and the fifth the sum of 12 and 15, both listed in Raccolte.
RecSlotCategorie RipartisciRighePerCategoria(const std::vector<RecRigaCategoria>& righe, bool perCategoria) {
  RecSlotCategorie s;
  for (const RecRigaCategoria& r : righe) {
    // Skipped before a slot is chosen, so that a row of no amount does not use one up.
    if (!NumeroNonZero(r.Importo)) continue;
    // A category below 1 counts as 1 and one above the range as the last.
    const int cat = perCategoria ? std::clamp(r.Categoria, 1, kCategorieContabili) : 1;
    // The search stops at the category's own slot or at the first free one (-1), and at slot 4 at
    // the latest, even when another category is already there.
    size_t i = 0;
    while (i < 4 && s.Categoria[i] != -1 && s.Categoria[i] != cat) ++i;
    if (!perCategoria) i = 0;
    if (i == 4 && std::find(s.Raccolte.begin(), s.Raccolte.end(), cat) == s.Raccolte.end()) s.Raccolte.push_back(cat);
    // In slot 4 this replaces the category of the row before, so the slot ends up with that of the
    // last row added while Raccolte keeps them all.
    s.Categoria[i] = cat;
    s.Importo[i] += r.Importo;
  }
  return s;
}
