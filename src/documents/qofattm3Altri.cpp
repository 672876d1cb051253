/*
 * Carries out three commands of the detail window, each bound to a menu item: importing lines from
 * a text file, analysing the document's costs and opening the recipient's personal price list. The
 * first two work on ListaRigheDoc rather than on the cells, so they copy the grid into it first
 * and, when lines changed, refill the grid, mark the document changed and refresh the totals, in
 * that order. The price list command leaves the lines alone and only reloads the list they draw
 * on.
 */
#include "documents/qofattm3Altri.h"

#include <string>

#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRigOp.h"
#include "archive/qoglTot.h"
#include "documents/qoAnlDtt.h"
#include "documents/qoFattm1.h"
#include "documents/qoImpDat.h"
#include "documents/qoPrezziRiga.h"
#include "archive/qoglRighe.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglLiPe.h"
#include "masterdata/qoLiPers.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Form.h"
#include "platform/ui/Menus.h"

bool ImportaDatiDettaglio() {
  TFormMfat3* f = FinestraDettaglio();
  if (!f || !StatoTestata.DocumentoModificabile) return false;
  std::string nome;
  if (ScegliFileImportazione(nome, f->OpenDialog1) != 1) return false;
  // Runs only once a file is chosen, so a cancel touches nothing. Without it the refill below
  // would overwrite whatever was typed since the last copy.
  CopiaGrigliaInRighe(false);
  int modo = ParametriDocumento.TipoScontoDettaglio;
  int listino = static_cast<int>(TestataDoc.Listino);
  CalcolaModoSconto(modo, listino);
  const int layout = LeggiLayoutImportazione();
  const int importate =
      ImportaRigheDaTesto(nome, layout, listino, TestataDoc.Sconto1, TestataDoc.Sconto2, TestataDoc.Sconto3, modo,
                          ParametriDocumento.TipoScontoDettaglio, DocumentoVendita(), ParametriSys.SommaScontiTestataOk);
  CaricaGrigliaDettaglio();
  // Files of codes (and quantities) carry no price: the client's own terms apply to them.
  if (DocumentoVendita() && (layout == 3 || layout == 4) && ParametriDocumento.GestisciListiniPers >= 2) {
    // The imported lines are the last ones: with 12 lines after an import of 5, rows 8 to 12 are
    // repriced and the earlier ones keep their prices.
    const int ultima = ContaRighe();
    RiprezzaRigheListinoPers(ultima - importate + 1, ultima);
  }
  StatoTestata.DocumentoVariato = true;
  AggiornaDettaglio(true);
  return true;
}

void AnalisiCostiDettaglio() {
  TFormMfat3* f = FinestraDettaglio();
  if (!f) return;
  CopiaGrigliaInRighe(false);
  // A protected document can still be analysed, but its grid is not refilled afterwards.
  const bool modificabile = StatoTestata.DocumentoModificabile;
  // A price list applied there changed the lines: the grid follows them, or the save would write
  // the old prices back.
  if (ApriAnalisiDocumento("Analisi " + std::string(f->Caption), DocumentoVendita(), modificabile) && modificabile) {
    CaricaGrigliaDettaglio();
    StatoTestata.DocumentoVariato = true;
    AggiornaDettaglio(true);
  }
}

bool ListinoPersonaleDettaglio() {
  if (!FinestraDettaglio() || !DocumentoVendita() || ParametriDocumento.GestisciListiniPers <= 0 || !ArchClienti)
    return false;
  const int32_t cliente = TestataDoc.CodiceDestinatario;
  CercaDestinatario(ArchClienti, cliente, false);
  // The search leaves its result in PElemtr; null ends the command before the window opens.
  ELEM* e = ArchClienti->PElemtr;
  if (!e) return false;
  const bool salvato = ApriListinoPersonale(ArchClienti, e, true);
  // The window leaves no list loaded: the lines' proposals need the recipient's again.
  CaricaListinoPers(cliente, false);
  return salvato;
}

void CollegaComandiAltri(TFormMfat3& f) {
  TMenuItem* a = f.Articoli1;
  auto collega = [a](const char* voce, TNotifyEvent azione) {
    // A caption the menu lacks is skipped without an error.
    if (TMenuItem* m = a->Find(voce)) m->OnClick = std::move(azione);
  };
  collega("Importa Dati", [](TObject*) { ImportaDatiDettaglio(); });
  collega("Analisi dei Costi", [](TObject*) { AnalisiCostiDettaglio(); });
  collega("Listino Personale del Cliente", [](TObject*) { ListinoPersonaleDettaglio(); });
  a->Add("Parametri Importa Dati", [](TObject*) { ApriParametriImportazione(); });
}
