#pragma once
// The summaries of documents of one kind: the hub that the main window's summary commands call
// (parameters, the list of documents that pass the key filters, then the chosen summary), and the
// window "Riepilogo documenti" that lists those documents, shows the lines of the selected one and
// acts on it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "archive/qoRecBlocchi.h"
#include "platform/os/QorFile.h"
#include "archive/qoglRighe.h"
#include "common/qoServizi.h"

struct RecArchivio;
struct ELEM;
class TQorFile;
class TFormRiepil;
class TStringGrid;

// The cells of a list gathered row after row as one text per column, then handed to the grid in
// one step (each column given as one text): a list of 100,000 documents makes no string per cell.
class TColonneDiTesto {
 public:
  explicit TColonneDiTesto(int colonne, size_t righe = 0);
  // Row r of column c; each column's rows come in increasing order, a row skipped reads empty.
  void Cella(int c, int r, std::string_view testo);
  // The rows written so far in column c, and one of them (empty when not written).
  size_t Righe(int c) const { return colonne_[static_cast<size_t>(c)].scritte; }
  std::string_view Letta(int c, int r) const;
  // Every column into the grid, which must already have the rows; the builder is left empty.
  void Consegna(TStringGrid& g);

 private:
  struct Colonna {
    std::string testo;  // its first `usati` bytes written, the rest room made ahead
    size_t usati = 0;
    // Each row's end up to the last row with text; the empty rows after it cost nothing until a
    // row with text follows them.
    std::vector<size_t> fine;
    size_t scritte = 0;  // the rows written or skipped
  };
  // Room for at least `dopo` bytes in column k, writing row `riga`.
  void Cresci(Colonna& k, size_t riga, size_t dopo);
  std::vector<Colonna> colonne_;
  size_t righe_ = 0;  // the rows expected
};

// What the summary window uses of the due dates, payments and statements, registered by their
// subsystem; unset, their buttons answer that the function is not available yet.
struct RecServiziRiepilogo {
  // (archive, element, changeable, element button): "Estratto Conto" of the element.
  Servizio<void(RecArchivio* archivio, ELEM* elem, bool modificabile, bool bottoneElemento)> ApriEstrattoContoElemento{
      "ApriEstrattoContoElemento"};
  // "Incasso Documento" / "Pagamento Fatture Acquisto": reference (progressive, or number/year
  // references joined by "-"), numbers, date, names, amount, collection text, collected amount,
  // change, several documents, different recipients, posted. True when registered.
  Servizio<bool(const std::string& riferimento, const std::string& numeri, const std::string& data,
                const std::string& nomi, const std::string& importo, const std::string& testoIncasso,
                const std::string& incassato, bool modifica, bool multiplo, bool destinatariDiversi,
                bool contabilizzato)>
      ApriIncassoDocumento{"ApriIncassoDocumento"};
  // "Ricevute Bancarie" for the sales invoices of the references joined by "-".
  Servizio<void(const std::string& riferimenti)> ApriRicevuteBancarie{"ApriRicevuteBancarie"};
  // "Esporta Dati x Contabilità" of the invoice of that progressive number (current kind and year);
  // true when exported. Unset, "Esporta Dati" answers that the function is not available yet.
  Servizio<bool(const std::string& progressivo)> EsportaContabilita{"EsportaContabilita"};
};
extern RecServiziRiepilogo ServiziRiepilogo;

// The hub's state for the run: the mode (0 collections or payments, 1 summary, 2 register,
// 3 accounting export; 4 and 5 belong to the quantity recalculation and the item summary), the
// invoice flag (kinds 1 and 5) and the documents of the current summary.
struct RecStatoRiepilogo {
  int ModoRiepilogo = 1;
  bool RiepilogoFatture = false;
  RecListaDoc* ListaDocumentiRiepilogo = nullptr;
};
extern RecStatoRiepilogo StatoRiepilogo;

// The main window's entry for a kind (1 to 7) and a mode (0 to 3).
void ApriRiepilogo(int tipo, int modo);

// The summary window over ListaDocumentiRiepilogo, for the years given.
void ApriFinestraRiepilogo(int32_t primoAnno, int32_t ultimoAnno);

// Whether the header in TestataDoc passes the collection-state filter of the parameters (only
// kinds 1 and 5 are filtered).
bool ControllaStatoIncasso();

// The header record at p into TestataDoc for the register: whole when asked, else only the fields
// it shows or totals, with the first `risposte` answers (and the ones long answers continue in);
// the others keep what they held.
void LeggiTestataRiepilogo(const char* p, bool intera, int risposte);

// The header record at p into TestataDoc for the list of documents: whole when a search by name
// will read it, else only the figures of the columns shown (the additional ones' when
// `aggiuntive`, the payment and withholding when `fattura`) and the fields of the filters; the
// texts the list shows are not decoded (its rows take them from the record), the others keep
// what they held.
void LeggiTestataElenco(const char* p, bool intera, bool aggiuntive, bool fattura);

// The node takes the header and line records its key (in the key file of its year) names now: a
// header save writes a new record and moves the key to it.
void SegueChiaveDocumento(TRecordInBlocchi& chiavi, RecListaDoc& d);

// The nodes in order, each with its key followed (SegueChiaveDocumento), handed to `fai` until it
// answers false.
template <class F>
void PercorriTestate(TRecordInBlocchi& chiavi, const std::vector<RecListaDoc*>& nodi, F&& fai) {
  for (RecListaDoc* d : nodi) {
    SegueChiaveDocumento(chiavi, *d);
    if (!fai(*d)) break;
  }
}

namespace qoRiepilTot {
// A cell with nothing but spaces.
bool Vuota(const std::string& testo);
// The month of a date cell: 0 when blank, -1 when it reads as no date of a month.
int MeseDellaData(const std::string& testo);
}  // namespace qoRiepilTot

// The register's choices from the side's settings (apertura), or stored back into them.
void ImpostaRegistroRiepilogo(TFormRiepil& f, bool apertura);

