/*
 * Drives the document windows' own code with preset input. Each function sets the shared DocAttivo
 * state, and where needed the choices, before the call that does the work; typing a document also
 * needs a script that acts on the open window.
 */
#include "support/DettaglioProva.h"

#include <gtest/gtest.h>

#include "documents/qoFattm1.h"
#include "documents/qoFtCanc.h"
#include "documents/qofattm2.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Form.h"
#include "platform/ui/Forms.h"
#include "printing/qofattst.h"

namespace qortest {

bool DigitaNuovoDocumento(TipoDocumento tipo, const std::vector<RigaDigitata>& righe) {
  DocAttivo.TipoDocAttivo = tipo;
  // Must be registered before ApriDettaglioDocumento, during which it fills the grid and presses
  // Salva.
  ModalDriver::Script("TFormMfat3", [righe](TForm& f) {
    TFormMfat3& d = dynamic_cast<TFormMfat3&>(f);
    int r = 1;
    for (const RigaDigitata& x : righe) {
      d.JvSg.Cells(colCodice, r) = x.codice;
      d.JvSg.Cells(colDescrizione, r) = x.descrizione;
      d.JvSg.Cells(colQuantita, r) = x.quantita;
      d.JvSg.Cells(colPrezzo, r) = x.prezzo;
      d.JvSg.Cells(colIva, r) = "22";
      ++r;
    }
    // The cells are filled from code, so the change is flagged by hand before saving.
    StatoTestata.DocumentoVariato = true;
    d.BtnSalva.Click();
  });
  const bool aperto = ApriDettaglioDocumento(tipo, 3, 0, false, false, false, true, false);
  EXPECT_TRUE(aperto);
  return aperto;
}

void StampaFatturaMagazzino(int32_t numero) {
  ModalDriver::Reset();
  RecScelteStampaDoc& s = StatoFattSt.Scelte;
  // Drops choices left by an earlier print.
  s = RecScelteStampaDoc{};
  s.Magazzino = true;
  s.Singolo = true;
  s.Numero = numero;
  DocAttivo.TipoDocAttivo = 1;
  StampaRegistraDocumenti("m.Pdp", true, false);
}

bool CancellaFatturaMagazzino(int32_t numero) {
  SceltaCancellaFt s;
  s.Magazzino = true;
  DocAttivo.TipoDocAttivo = 1;
  DocAttivo.NumDocAttivo = numero;
  return EseguiCancellaFattura(s, false);
}

}  // namespace qortest
