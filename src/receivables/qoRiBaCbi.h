#pragma once
// The bank's file of RiBa receipts: the CBI interbank layout, records of exactly 120 characters,
// each followed by CR LF, printable ASCII only.
//
//   IB                      head of the flow (sender, receiving bank, creation date, support)
//   14 20 30 40 50 51 70    one group per receipt: amount and banks, creditor, debtor, address,
//                           references, receipt number, closing
//   EF                      end of the flow: receipts, total of cents, number of records
//
// A file of n receipts has n x 7 + 2 records. Each record is one table of fields (columns from
// 1, kind A padded with blanks, N padded on the left with zeros, blank filler), and that table
// alone drives the writer; the descriptions the window shows for its cells ("RiBaDett.txt",
// "RiBaDati.txt") are checked against the same tables.
//
// A file the bank would refuse is never written: every check below stops it, whatever the window's
// check boxes say (they silence the checks of cell editing only). Each report names the receipt
// ("nella Ri.Ba. N. 3 (Rossi Mario)") or the page ("nei Dati Banca", "nei Parametri") and the
// field: a blank obligatory field, a numeric field with other than digits or longer than its room,
// a missing or zero amount or due date, a debtor without ABI or CAB, a debtor's or the creditor's
// tax code or VAT number missing or with a wrong check character, a SIA code other than five
// letters or digits, a receiving bank of zeros or an assuming bank other than the receiving bank
// of the head, a file without receipts. Letters beyond ASCII are rewritten ("à" as "a'", other
// bytes above 127, "~" and control characters as a blank). Town and province share columns 46-70
// of record 40: a long town is cut, the province kept. The file is written aside and put in place
// only whole, so a crash or a full disk never leaves half a file under the name the bank takes.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TStringGrid;

// Columns of the receipt rows (the window's detail grid) and rows of the bank data.
inline constexpr int kColonneRiBa = 20;
inline constexpr int kRigheBancaRiBa = 14;
inline constexpr int kLunghezzaRecordRiBa = 120;

// What the writer takes from the window.
struct RecDatiFileRiBa {
  // The receipt rows, columns 0 to 19, in the grid's order; rows with a blank amount (column 2)
  // are skipped.
  std::vector<std::vector<std::string>> Righe;
  // Or the window's grid, whose rows 1.. are read where they are (Righe is then not read).
  const TStringGrid* Griglia = nullptr;
  // Bank data: index 1 to 14 (0 unused).
  std::vector<std::string> Banca = std::vector<std::string>(kRigheBancaRiBa + 1);
  std::string DataCreazione;  // date text
  std::string NomeSupporto;
};

// The records of a file, kept as the file's text: each followed by CR LF, one after another.
class TRecordRiBa {
 public:
  static constexpr size_t kPasso = kLunghezzaRecordRiBa + 2;
  size_t size() const { return testo_.size() / kPasso; }
  bool empty() const { return testo_.empty(); }
  std::string operator[](size_t i) const { return testo_.substr(i * kPasso, kLunghezzaRecordRiBa); }  // without CR LF
  std::string back() const { return (*this)[size() - 1]; }
  const std::string& Testo() const { return testo_; }
  void reserve(size_t record) { testo_.reserve(record * kPasso); }
  void clear() { testo_.clear(); }  // keeps the room taken
  // A blank record added at the end: its first character, valid until the next one is added.
  char* Aggiungi() {
    testo_.append(kLunghezzaRecordRiBa, ' ').append("\r\n");
    return testo_.data() + testo_.size() - kPasso;
  }
  // The same as a copy of modello (kPasso characters, CR LF included).
  char* Aggiungi(const char* modello) {
    testo_.append(modello, kPasso);
    return testo_.data() + testo_.size() - kPasso;
  }

 private:
  std::string testo_;
};

// The records built and the reports that stop the file (each once, in the order found).
struct RecEsitoFileRiBa {
  TRecordRiBa Record;
  std::vector<std::string> Bloccanti;
  int32_t NumeroRicevute = 0;
  int64_t TotaleCentesimi = 0;
};

// Builds every record and collects the reports; writes nothing. scarica (when given) gets the
// file's text in pieces as it is built, the last at the end, and Record keeps none of it (a long
// file is never held whole); once a report stops the file no more pieces come, and those handed
// are not a file. avanza (when given) gets the progress texts: "Stampa Record IB", "Stampa Record
// di " and the debtor of the first receipt and of every hundredth after it, "Stampa Record EF".
RecEsitoFileRiBa ComponiFileRiBa(const RecDatiFileRiBa& dati,
                                 const std::function<void(std::string_view)>& scarica = {},
                                 const std::function<void(const std::string&)>& avanza = {});

// The name of the file to create: ".txt" added to a name without extension; a bare name lies in
// the program folder.
std::string PercorsoFileRiBa(const std::string& nome);

// Builds the records with the progress window and, unless a report stops it, writes the file aside
// and puts it in place. True only when the whole file is there. Reports stop the file with one
// error listing them; a file that cannot be created or written gives an error naming it; either
// way any earlier file stays as it was.
bool ScriviFileRiBa(const std::string& percorso, const RecDatiFileRiBa& dati);

// The text of columns 46-70 of record 40 from the town and province of a receipt ("Milano MI"):
// when it does not fit, the town is cut and a final province of two letters kept.
std::string ComuneProvinciaRiBa(const std::string& testo);

// A text as the bank takes it: the accented small and capital vowels as the plain letter and an
// apostrophe, any other byte above 127, "~" and control characters as a blank.
std::string TestoBancaRiBa(const std::string& testo);

// A debtor's tax code or VAT number as written: blanks dropped, and an "IT" prefix before eleven
// digits; valido says whether it passes its check (11 digits: VAT number, 16 characters: tax code).
std::string CodiceFiscaleRiBa(const std::string& testo, bool& valido);

// How the writer uses one receipt column or bank-data row: the record it first goes to, the
// room it has (all its pieces together), whether the bank requires it and whether it is numeric
// as the grid holds it (dates are texts there). The description files must say the same.
struct RecUsoCampoRiBa {
  std::string Record;
  int Lunghezza = 0;
  bool Obbligatorio = false;
  bool Numerico = false;
};
RecUsoCampoRiBa UsoColonnaRiBa(int colonna);  // 0 to 19
RecUsoCampoRiBa UsoDatoBancaRiBa(int riga);   // 1 to 14

// The layout of the tables: every record covers columns 1 to 120 in order. Empty when sound,
// else the report of the first wrong field.
std::string ControllaTracciatoRiBa();
