// Shows the sizes and colours window in its two layouts on a real display, closed by a timer, so
// that QOR_SCREENSHOT_DIR keeps their pictures.
//   qorvane_mostra_misure --program-dir PROGRAMMA lista|tabella
#include <string>

#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "common/qoGlobal.h"
#include "guarda/Guarda.h"
#include "masterdata/qoInsMis.h"
#include "masterdata/qoInsMisForm.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"

// Describes a five-field items archive by hand, without loading one, and opens the sizes and
// colours window on it with cells already filled. The layout parameter and the model row are set
// before the window object is fetched, and the grid is filled before ApriMisureColori shows it.
// The archive is a local variable whose address is passed on, so it must outlive the window.
int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_misure", "lista|tabella");
  if (!avvio.Valido()) return 2;
  const std::string vista = avvio.Argomento(0);
  const std::string cartella = avvio.Cartella();
  Cartelle.CartellaArchivi = cartella;
  TTimer chiudi;
  guarda::ChiudiUltimaFinestra(chiudi);
  // Code, description, price, size and colour, all in the entry view.
  RecArchivio a;
  a.TipoArc7 = AArticoli78;
  a.Arita = 5;
  a.AritaAtt2_0Ana1Ric[0] = 5;
  const struct {
    const char* nome;
    int lung, def, numok;
  } campi[] = {{"Codice", 15, 1, 0}, {"Descrizione", 60, 3, 0}, {"Prezzo", 12, 4, 1}, {"Taglia", 6, 50, 0}, {"Colore", 12, 51, 0}};
  // Positions count from 1 and grow by each width, giving 1, 16, 76, 88 and 94.
  int inizio = 1;
  for (int n = 1; n <= 5; ++n) {
    INF_CAMPI& c = a.DatiCampi[static_cast<size_t>(n)];
    c.NomeCampo = campi[n - 1].nome;
    c.LunghCampo = campi[n - 1].lung;
    c.InizioCampo = inizio;
    c.NUMOK = campi[n - 1].numok;
    inizio += c.LunghCampo;
    // For view 0 the two maps are the identity in both directions: field n is shown at place n.
    c.CorrDaNumAAtt12_0Ana1Ric[0] = n;
    a.DatiCampi[static_cast<size_t>(n)].CorrDaAttANum21_0Ana1Ric[0] = n;
    a.DAT.CorrCampiDef[static_cast<size_t>(campi[n - 1].def)] = n;
  }
  // 2 gives the table of sizes by colours, 1 the list with one row for each pair.
  ParametriSys.TaglieColoriFacilitato = vista == "tabella" ? 2 : 1;
  ImpostaMisureColori("", true, &a);
  // One value for each field in archive order; size and colour stay empty because the grid
  // supplies them.
  ImpostaModelloMisure({"ART1", "Maglia girocollo", "19,90", "", ""});
  TFormInsMis& f = FinestraMisureColori();
  TStringGrid& g = f.StringGridk2_Tgl;
  if (vista == "tabella") {
    const char* taglie[] = {"S", "M", "L", "XL"};
    const char* colori[] = {"ROSSO", "BLU", "NERO"};
    // Four sizes and three colours, plus one column and one row for the headings.
    g.ColCount = 5;
    g.RowCount = 4;
    for (int c = 1; c <= 4; ++c) g.Cells(c, 0) = taglie[c - 1];
    for (int r = 1; r <= 3; ++r) g.Cells(0, r) = colori[r - 1];
    // Cells takes the column first, so (2, 1) marks M in ROSSO and (4, 3) below marks XL in NERO.
    g.Cells(2, 1) = f.MarcaCella(2, 1);
    g.Cells(4, 3) = f.MarcaCella(4, 3);
  } else {
    g.Cells(1, 1) = "XL";
    g.Cells(2, 1) = "ROSSO";
    // Called once both size and colour of the row are written.
    f.RicostruisciRigaMisure(1);
    g.Cells(1, 2) = "S";
    g.Cells(2, 2) = "BLU";
    f.RicostruisciRigaMisure(2);
  }
  ApriMisureColori("", &a);
  // Comes last because f and g refer to the window being released.
  LiberaFinestraMisureColori();
  return 0;
}
