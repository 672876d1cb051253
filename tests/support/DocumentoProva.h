// Documents stored by tests, through the program's own save, instead of each test filling the
// header, key and lines by hand.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct RecTestataDoc;

namespace qortest {

// A line of a test document: item code, quantity, price, description, VAT code.
struct RigaDocProva {
  std::string codice;
  double quantita = 1;
  double prezzo = 0;
  std::string descrizione = "";
  double iva = 0;
  double sconto1 = 0;  // the line's first discount, percent
  int32_t categoriaC = 0;  // the line's category C (its warehouse, with several)
};

// Document `numero` of the current kind, series and year (DocAttivo): the header starts empty,
// the recipient code goes into both the header and the key.
class DocumentoProva {
 public:
  explicit DocumentoProva(int32_t numero) : numero_(numero) {}

  DocumentoProva& Destinatario(int32_t codice, std::string nome = "");
  // The printed number (TestataDoc.NumeroDoc) equal to the document's number.
  DocumentoProva& NumeroStampato();
  DocumentoProva& Data(int giorno, int mese, int anno);
  // Any other header field.
  DocumentoProva& Testata(std::function<void(RecTestataDoc&)> fn);
  DocumentoProva& Riga(RigaDocProva riga);
  // The totals computed from the lines by the program's own routine before the save, with the
  // settings in force (otherwise the header keeps what Testata set).
  DocumentoProva& Totali();

  // Leaves the document as the current one (DocAttivo.NumDocAttivo, TestataDoc, ChiaveDoc, the
  // lines) and saves it as a new document, raising the last number; false, with a test failure,
  // when the save fails.
  bool Salva() const;

 private:
  int32_t numero_;
  int32_t destinatario_ = 0;
  std::string nome_;
  bool numeroStampato_ = false;
  bool totali_ = false;
  int giorno_ = 0, mese_ = 0, anno_ = 0;
  std::vector<std::function<void(RecTestataDoc&)>> testata_;
  std::vector<RigaDocProva> righe_;
};

}  // namespace qortest
