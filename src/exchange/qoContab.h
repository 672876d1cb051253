#pragma once
// The files an accounting program takes one invoice at a time from, appended to and never
// rewritten (Windows-1252 text, CR LF, fixed-width records, each one field table):
//   "IMPMGX.txt"    per registration: one T record (1,010 characters), the M records of the
//                   account movements (179), the I records of the VAT lines (150)
//   "IMPCFMGX.txt"  per registration: the client's or supplier's record (647)
// Amounts are 16 characters: twelve digits of the whole part, ",", two of the cents, sign "+" or
// "-" ("000000001234,50+"). A registration goes to both files or to neither: a file that cannot
// be written leaves the other as it was.
//
// The accounts chosen per item category ("Par_Cli.dat" for sales, "Par_For.dat" for purchases,
// documents folder), one value a line:
//   1  causal code        2  fixed part of the counterpart account
//   3  VAT account        4  VAT account description
//   5-64 empty, 65 "VxNxcj", then 250 pairs: account (30 characters), description (50)
#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kCategorieContabili = 250;
inline constexpr const char* kMarcatoreConti = "VxNxcj";

// The mapping of one direction.
struct RecTabellaConti {
  std::string Causale, ParteFissa, ContoIva, DescrizioneIva;
  std::array<std::string, kCategorieContabili + 1> Conto{};        // 1 to 250
  std::array<std::string, kCategorieContabili + 1> Descrizione{};  // 1 to 250
};
std::string PercorsoTabellaConti(bool vendita);
// A missing or short file leaves blank what it does not hold.
RecTabellaConti CaricaTabellaConti(bool vendita);
// Written aside; false, with an error naming the file, when it could not be.
bool SalvaTabellaConti(bool vendita, const RecTabellaConti& t);

// "000000001234,50+": the amount rounded to cents first, so ,995 carries into the whole part.
std::string FormattaImportoContabile(double importo);
// The same from a field's text read with the amount format; a bad number is reported and counts 0.
std::string FormattaImportoContabile(const std::string& testo);

// A registration as the export window holds it.
struct RecRegistrazioneContabile {
  bool Vendita = true;
  std::string CodiceDitta, CodiceFiscaleDitta, PartitaIvaDitta, CodiceAttivita;
  std::string Causale, DescrizioneMovimento, NumeroDocumento, Protocollo;
  int DataRegistrazione[3] = {1, 1, 2001};  // day, month, year
  int DataIva[3] = {1, 1, 2001};
  int DataDocumento[3] = {1, 1, 2001};
  std::string Codice, Nome, PartitaIva, CodiceFiscale, Indirizzo, Citta, Provincia, Cap;
  int TipoSoggetto = -1;  // item index of "Tipo soggetto"; -1 none chosen
  bool Ritenuta = false, DL335 = false, AltrePrevidenze = false;
  std::string TotaleDocumento, TotaleRegistrazione;
  struct Iva {
    std::string Imponibile, Codice, Imposta, Descrizione;
  };
  std::array<Iva, 4> RigheIva{};
  struct Movimento {
    std::string Dare, Avere, DescrizioneConto, Importo, DescrizioneMovimento;
  };
  std::array<Movimento, 7> Movimenti{};
};

// The records of one registration: those of "IMPMGX.txt" (T, M..., I...) and the counterpart's.
struct RecRecordContabili {
  std::vector<std::string> Registrazione;
  std::string Anagrafica;
};
RecRecordContabili ComponiRecordContabili(const RecRegistrazioneContabile& r);

// Asks "Confermi registrazione su ..." and appends both files in folder `cartella` (the program
// folder when blank): both or neither, the counterpart first. Each file gets up to three attempts,
// each failure shown as "scrittura su " + path. True when both were written.
bool ScriviRegistrazioneContabile(const std::string& cartella, const RecRegistrazioneContabile& r);

// The lines of an invoice gathered by item category into the five slots of rows 3 to 7.
struct RecRigaCategoria {
  int Categoria = 1;  // item's "Cat. C o Magazzino", held within 1 to 250
  double Importo = 0;
};
struct RecSlotCategorie {
  std::array<int, 5> Categoria{-1, -1, -1, -1, -1};
  std::array<double, 5> Importo{};
  // The categories gathered in slot 5 when more than four occur: then no single account fits
  // row 7, and it is neither proposed nor stored.
  std::vector<int> Raccolte;
  bool SlotMisto() const { return Raccolte.size() > 1; }
};
// With perCategoria off every amount goes to slot 1 as category 1.
RecSlotCategorie RipartisciRighePerCategoria(const std::vector<RecRigaCategoria>& righe, bool perCategoria);
// The slots brought to the invoice's revenue `ricavi` (taxable and exempt totals, in cents): what
// the lines alone leave out (transport, sundry charges, flat and header discounts, the lines'
// own rounding) is shared among the slots in proportion to their amounts, the largest taking what
// rounding leaves. With no slot, slot 1 takes it all (category 1 unless perCategoria gave one).
void PareggiaSlotCategorie(RecSlotCategorie& s, double ricavi);
// Debits and credits of the movement rows as they are written: a row's amount goes to the side
// of its account (Conto dare when not blank, else Conto avere); rows without an account are not
// written and count for neither.
struct RecSaldiRegistrazione {
  double Dare = 0, Avere = 0;
  bool Bilanciata() const;
};
RecSaldiRegistrazione SaldiRegistrazione(const RecRegistrazioneContabile& r);

// "Esporta Dati x Contabilità" of the document summary: the invoice of progressive number
// `progressivo` (current kind, year and series) in the window "Esporta dati contabili"; true when
// it was written to both files and its header marked exported.
bool EsportaContabilita(const std::string& progressivo);
