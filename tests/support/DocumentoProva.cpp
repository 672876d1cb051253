/*
 * Collects a document's header, rows and options through chained calls and applies them when Salva
 * runs. Salva fills the global state of the active document (number, key, header, rows),
 * overwriting what was there, then saves from it. DocAttivo.TipoDocAttivo is not set here, so the
 * caller chooses the kind first.
 */
#include "support/DocumentoProva.h"

#include <gtest/gtest.h>

#include "archive/qoglTot.h"
#include "archive/qoDocFile.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"

namespace qortest {

DocumentoProva& DocumentoProva::Destinatario(int32_t codice, std::string nome) {
  destinatario_ = codice;
  nome_ = std::move(nome);
  return *this;
}

DocumentoProva& DocumentoProva::NumeroStampato() {
  numeroStampato_ = true;
  return *this;
}

DocumentoProva& DocumentoProva::Data(int giorno, int mese, int anno) {
  giorno_ = giorno, mese_ = mese, anno_ = anno;
  return *this;
}

DocumentoProva& DocumentoProva::Testata(std::function<void(RecTestataDoc&)> fn) {
  testata_.push_back(std::move(fn));
  return *this;
}

DocumentoProva& DocumentoProva::Riga(RigaDocProva riga) {
  righe_.push_back(std::move(riga));
  return *this;
}

DocumentoProva& DocumentoProva::Totali() {
  totali_ = true;
  return *this;
}

bool DocumentoProva::Salva() const {
  DocAttivo.NumDocAttivo = numero_;
  AzzeraChiave();
  AzzeraTestata();
  TestataDoc.NomeDestinatario = nome_;
  TestataDoc.CodiceDestinatario = destinatario_;
  ChiaveDoc.CodiceDestinatario = destinatario_;
  if (numeroStampato_) TestataDoc.NumeroDoc = numero_;
  // Year 0 means no date was given: the header keeps what AzzeraTestata left.
  if (anno_ != 0) {
    TestataDoc.GiornoDoc = static_cast<uint16_t>(giorno_);
    TestataDoc.MeseDoc = static_cast<uint16_t>(mese_);
    TestataDoc.AnnoDoc = static_cast<uint16_t>(anno_);
  }
  // Run in the order added and after the plain settings, so they can override them.
  for (const auto& fn : testata_) fn(TestataDoc);
  SvuotaRighe();
  for (const RigaDocProva& r : righe_) {
    RecRigaDoc* d = NuovaRiga();
    d->Riga.Codice = r.codice;
    d->Riga.Quantita = r.quantita;
    d->Riga.Prezzo = r.prezzo;
    d->Riga.Descrizione = r.descrizione;
    d->Riga.CodiceIva = r.iva;
    d->Riga.Sconto1 = r.sconto1;
    d->Riga.CategoriaC = r.categoriaC;
    AccodaRiga(d);
  }
  // Comes after the rows, which must be in place for the totals.
  if (totali_) CalcolaTotaliDocumento();
  const bool salvato = SalvaDocumento(true);
  EXPECT_TRUE(salvato) << "documento " << numero_;
  // The last number is updated just for a document that was really saved.
  if (salvato) AggiornaUltimoNumero();
  return salvato;
}

}  // namespace qortest
