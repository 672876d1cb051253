/*
 * Cuts the bytes of a RiBa file into records and returns messages in Italian for the faults it
 * finds. It works in stages: record framing first, then the number of records, and a failure in
 * either ends the check, because what follows finds records by position and fields by column. The
 * head record, the groups of seven and the tail are then read in order, and the tail is compared
 * with the receipts counted and the amounts summed on the way. Columns are numbered from 1 with
 * both ends included, as ColonneCbi takes them.
 */
#include "support/VerificaCbi.h"

#include <cstdint>
#include <cstdio>

namespace qortest {

namespace {

bool Cifre(const std::string& s) {
  // Empty counts as not numeric, so the conversions guarded by this test never receive an empty
  // string.
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}
// This and Zeri are true for an empty string too, as nothing in it differs from the filler.
bool Bianco(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }
bool Zeri(const std::string& s) { return s.find_first_not_of('0') == std::string::npos; }

// ddmmyy of a real day.
bool DataVera(const std::string& s) {
  // Digits and length are settled before std::stoi, which throws on letters.
  if (!Cifre(s) || s.size() != 6) return false;
  // Two-digit years fall in 2000-2099: 290224 passes as a leap day, 290223 does not.
  const int g = std::stoi(s.substr(0, 2)), m = std::stoi(s.substr(2, 2)), a = 2000 + std::stoi(s.substr(4, 2));
  static const int giorni[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be in range before it indexes giorni.
  if (m < 1 || m > 12 || g < 1) return false;
  const bool bisestile = (a % 4 == 0 && a % 100 != 0) || a % 400 == 0;
  return g <= giorni[m - 1] + (m == 2 && bisestile ? 1 : 0);
}

// An Italian VAT number: eleven digits, the last the Luhn-style check of the others.
bool PartitaIvaVera(const std::string& s) {
  if (s.size() != 11 || !Cifre(s)) return false;
  int somma = 0;
  for (int i = 0; i < 10; ++i) {
    int v = s[static_cast<size_t>(i)] - '0';
    // Every second digit is doubled and brought back to one digit: 7 gives 14, then 5.
    if (i % 2 == 1) v = v * 2 > 9 ? v * 2 - 9 : v * 2;
    somma += v;
  }
  // The outer remainder turns 10 into 0 when the sum ends in 0. For 12345678903 the first ten
  // digits sum to 47, so the last must be 3.
  return (10 - somma % 10) % 10 == s[10] - '0';
}

// An Italian tax code of a person: sixteen characters, the last the check letter of the others.
bool CodiceFiscaleVero(const std::string& s) {
  if (s.size() != 16) return false;
  // Values for the 1st, 3rd, 5th and following odd places, indexed by digit or by letter from A:
  // '3' and 'D' both read entry 3, which is 7. Characters in even places count as their plain
  // index.
  static const int dispari[] = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21, 2, 4, 18, 20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};
  int somma = 0;
  for (size_t i = 0; i < 15; ++i) {
    const char c = s[i];
    int v;
    if (c >= '0' && c <= '9')
      v = c - '0';
    else if (c >= 'A' && c <= 'Z')
      v = c - 'A';
    else
      return false;
    somma += i % 2 == 0 ? dispari[v] : v;
  }
  return s[15] == 'A' + somma % 26;
}

bool CodificaFiscaleVera(const std::string& campo16) {
  // A VAT number fills eleven of the sixteen columns, so trailing blanks go before the length
  // tests. A leading blank stays and fails both, as does a blank field.
  std::string s = campo16;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return PartitaIvaVera(s) || CodiceFiscaleVero(s);
}

}  // namespace

std::string ColonneCbi(const std::string& record, int da, int a) {
  // A record too short for the whole field gives an empty string, not a part of it. Columns 4 to
  // 10 become substr(3, 7).
  if (record.size() < static_cast<size_t>(a)) return {};
  return record.substr(static_cast<size_t>(da - 1), static_cast<size_t>(a - da + 1));
}

std::vector<std::string> VerificaFileCbiRiBa(const std::string& byte) {
  std::vector<std::string> err;
  std::vector<std::string> rec;
  size_t p = 0;
  while (p < byte.size()) {
    const size_t fine = byte.find("\r\n", p);
    if (fine == std::string::npos) {
      err.push_back("ultimo record senza CR LF");
      // The unterminated tail is still kept, so its length and characters are reported as well.
      rec.push_back(byte.substr(p));
      break;
    }
    rec.push_back(byte.substr(p, fine - p));
    p = fine + 2;
  }
  for (size_t i = 0; i < rec.size(); ++i) {
    if (rec[i].size() != 120) err.push_back("record " + std::to_string(i + 1) + " di " + std::to_string(rec[i].size()) + " caratteri");
    // Bytes above 127 fail whether char is signed (negative, below 32) or unsigned (above 126). A
    // lone CR or LF left inside a record fails here too. One message per record is enough.
    for (char c : rec[i])
      if (c < 32 || c > 126) {
        err.push_back("record " + std::to_string(i + 1) + ": carattere non ASCII");
        break;
      }
  }
  if (!err.empty()) return err;
  // The size is tested first because the unsigned subtraction would wrap below 2. Nine records
  // make one receipt; two pass here and are reported below as holding none.
  if (rec.size() < 2 || (rec.size() - 2) % 7 != 0) {
    err.push_back("numero di record " + std::to_string(rec.size()));
    return err;
  }
  const auto campo = [&](size_t r, int da, int a) { return ColonneCbi(rec[r], da, a); };
  // r counts from 0, while the message counts from 1 and quotes the record type in columns 2-3.
  const auto errore = [&](size_t r, const std::string& testo) {
    err.push_back("record " + std::to_string(r + 1) + " [" + campo(r, 2, 3) + "]: " + testo);
  };
  const auto numerico = [&](size_t r, int da, int a, const char* nome) {
    if (!Cifre(campo(r, da, a))) errore(r, std::string(nome) + " non numerico [" + campo(r, da, a) + "]");
  };
  const auto pieno = [&](size_t r, int da, int a, const char* nome) {
    if (Bianco(campo(r, da, a))) errore(r, std::string(nome) + " mancante");
  };
  // Checks shared by IB and EF, whose opening columns have the same layout.
  const auto testa = [&](size_t r, const char* tipo) {
    if (campo(r, 1, 3) != std::string(" ") + tipo) errore(r, std::string("atteso ") + tipo);
    const std::string sia = campo(r, 4, 8);
    for (char c : sia)
      if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
        errore(r, "codice SIA [" + sia + "]");
        break;
      }
    numerico(r, 9, 13, "ABI ricevente");
    if (Zeri(campo(r, 9, 13))) errore(r, "ABI ricevente a zero");
    if (!DataVera(campo(r, 14, 19))) errore(r, "data creazione [" + campo(r, 14, 19) + "]");
    pieno(r, 20, 39, "nome supporto");
    if (campo(r, 114, 114) != "E") errore(r, "divisa");
  };
  testa(0, "IB");
  const size_t n = (rec.size() - 2) / 7;
  if (n == 0) err.push_back("nessuna ricevuta");
  static const char* tipi[] = {"14", "20", "30", "40", "50", "51", "70"};
  int64_t totale = 0;
  for (size_t k = 0; k < n; ++k) {
    char progressivo[8];
    std::snprintf(progressivo, sizeof progressivo, "%07zu", k + 1);
    for (size_t t = 0; t < 7; ++t) {
      // Record 0 is IB, so the second receipt (k = 1) starts at index 8, the ninth record.
      const size_t r = 1 + k * 7 + t;
      if (campo(r, 1, 3) != std::string(" ") + tipi[t]) errore(r, std::string("atteso ") + tipi[t]);
      if (campo(r, 4, 10) != progressivo) errore(r, "progressivo [" + campo(r, 4, 10) + "] invece di " + progressivo);
    }
    const size_t r14 = 1 + k * 7;
    if (!DataVera(campo(r14, 23, 28))) errore(r14, "data pagamento [" + campo(r14, 23, 28) + "]");
    if (campo(r14, 29, 33) != "30000") errore(r14, "causale");
    numerico(r14, 34, 46, "importo");
    // A non-numeric amount, already reported, stays out of the total because std::stoll could
    // throw on it.
    if (Cifre(campo(r14, 34, 46))) {
      if (Zeri(campo(r14, 34, 46))) errore(r14, "importo nullo");
      totale += std::stoll(campo(r14, 34, 46));
    }
    if (campo(r14, 47, 47) != "-") errore(r14, "segno");
    numerico(r14, 48, 52, "ABI banca assuntrice");
    if (campo(r14, 48, 52) != campo(0, 9, 13)) errore(r14, "banca assuntrice diversa dalla ricevente");
    numerico(r14, 53, 57, "CAB banca assuntrice");
    for (int da : {53, 70, 75}) {
      numerico(r14, da, da + 4, "ABI/CAB");
      if (Zeri(campo(r14, da, da + 4))) errore(r14, "ABI/CAB a zero alle colonne " + std::to_string(da));
    }
    if (campo(r14, 97, 97) != "4") errore(r14, "tipo codice");
    if (campo(r14, 120, 120) != "E") errore(r14, "divisa");
    // Offsets 1 to 6 from r14 follow the order of tipi: 20, 30, 40, 50, 51, 70.
    pieno(r14 + 1, 11, 34, "descrizione del creditore");
    pieno(r14 + 2, 11, 40, "debitore");
    if (!CodificaFiscaleVera(campo(r14 + 2, 71, 86))) errore(r14 + 2, "codice fiscale del debitore [" + campo(r14 + 2, 71, 86) + "]");
    pieno(r14 + 3, 11, 40, "indirizzo");
    numerico(r14 + 3, 41, 45, "CAP");
    pieno(r14 + 3, 46, 70, "comune");
    pieno(r14 + 4, 11, 50, "riferimenti al debito");
    if (!CodificaFiscaleVera(campo(r14 + 4, 101, 116))) errore(r14 + 4, "codice fiscale del creditore [" + campo(r14 + 4, 101, 116) + "]");
    numerico(r14 + 5, 11, 20, "numero ricevuta");
    pieno(r14 + 5, 21, 40, "creditore");
    numerico(r14 + 5, 56, 65, "numero autorizzazione");
    // Zeros mean no date and are accepted; blanks are not.
    if (!Zeri(campo(r14 + 5, 66, 71)) && !DataVera(campo(r14 + 5, 66, 71))) errore(r14 + 5, "data autorizzazione");
    numerico(r14 + 6, 101, 103, "indicatori");
  }
  const size_t ef = rec.size() - 1;
  testa(ef, "EF");
  if (campo(ef, 4, 45) != campo(0, 4, 45)) errore(ef, "testa diversa da IB");
  char atteso[16];
  std::snprintf(atteso, sizeof atteso, "%07zu", n);
  if (campo(ef, 46, 52) != atteso) errore(ef, "numero ricevute [" + campo(ef, 46, 52) + "] invece di " + atteso);
  // Fifteen digits and the terminator fill atteso exactly. Amounts 1220 and 2440 must give
  // 000000000003660.
  std::snprintf(atteso, sizeof atteso, "%015lld", static_cast<long long>(totale));
  if (campo(ef, 53, 67) != atteso) errore(ef, "totale [" + campo(ef, 53, 67) + "] invece di " + atteso);
  if (campo(ef, 68, 82) != std::string(15, '0')) errore(ef, "importi positivi");
  // IB and EF count too: two receipts give 0000016.
  std::snprintf(atteso, sizeof atteso, "%07zu", rec.size());
  if (campo(ef, 83, 89) != atteso) errore(ef, "numero record [" + campo(ef, 83, 89) + "] invece di " + atteso);
  return err;
}

}  // namespace qortest
