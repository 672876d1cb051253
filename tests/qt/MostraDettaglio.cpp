// Shows the document detail window on a real display with a few lines and their totals, closed by
// a timer, so that QOR_SCREENSHOT_DIR keeps its picture.
//   qorvane_mostra_dettaglio --program-dir PROGRAMMA [--scadenze]
// With --scadenze a purchase invoice with three instalments shows its page "Scadenze"; with
// QOR_DOMANDA=1 the question of a window left with changes follows.
#include <cstdlib>
#include <cstring>
#include <string>

#include "archive/qoTestDoc.h"
#include "archive/qoglFatt.h"
#include "documents/qoContAcq.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Form.h"
#include "documents/qofattm3Info.h"
#include "archive/qoglArch.h"
#include "documents/qoFattm1.h"
#include "documents/qoFattm1Dest.h"
#include "documents/qofattm3Scad.h"
#include "guarda/Guarda.h"
#include "common/qoDomand.h"
#include "platform/os/Encoding.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_dettaglio", "[--scadenze]");
  if (!avvio.Valido()) return 2;
  const bool scadenze = avvio.Argomento(0) == "--scadenze";
  // QOR_TIPO_DOC=5 (or the instalments view) shows a purchase invoice with its posting boxes.
  const char* tipo = std::getenv("QOR_TIPO_DOC");
  DocAttivo.TipoDocAttivo = scadenze ? 5 : tipo ? static_cast<TipoDocumento>(std::atoi(tipo)) : 1;
  AzzeraTestata();
  if (scadenze) {
    TestataDoc.GiornoDoc = 15, TestataDoc.MeseDoc = 1, TestataDoc.AnnoDoc = 2026;
    TestataDoc.SottoTipo = 3;
    TestataDoc.CodiceScadenze = 3;
  }
  // A small items archive in memory, so that the item panel has something to show.
  struct Campo {
    const char* nome;
    int lungh;
    int def;
  } campi[] = {{"Codice Articolo", 10, 1}, {"Descrizione", 30, 3},  {"Prezzo 1", 10, 6},
               {"Scorta Minima", 8, 12},   {"Quantità Attuale", 8, 22}, {"Fornitori", 60, 23},
               {"Costo Ultimo", 10, 28},   {"Pezzi x Confezione", 5, 42}};
  const char* articoli[][8] = {
      {"A001", "Vite a testa esagonale M6", "0,15", "50", "120", "Bulloneria Rossi srl, Ferramenta Bianchi & C.", "0,08", "100"},
      {"B200", "Trapano a percussione 750 W", "99,00", "2", "1", "Utensili Verdi spa", "61,50", ""}};
  RecArchivio articoliProva;
  articoliProva.Arita = 8;
  int inizio = 1;
  for (int i = 0; i < 8; ++i) {
    INF_CAMPI& c = articoliProva.DatiCampi[static_cast<size_t>(i + 1)];
    c.NomeCampo = Utf8ToCp1252(campi[i].nome), c.InizioCampo = inizio, c.LunghCampo = campi[i].lungh, c.ARRNM = 14;
    inizio += campi[i].lungh;
    articoliProva.DAT.CorrCampiDef[static_cast<size_t>(campi[i].def)] = i + 1;
  }
  ELEM* ultimo = nullptr;
  for (int a = 0; a < 2; ++a) {
    auto* e = new ELEM;
    e->CodiceInt = a + 1;
    for (int i = 0; i < 8; ++i) {
      std::string v = Utf8ToCp1252(articoli[a][i]);
      v.resize(static_cast<size_t>(campi[i].lungh), ' ');
      e->STR_ELEM.s += v;
    }
    (ultimo ? ultimo->Psucc : articoliProva.PE) = e;
    e->Pprec = ultimo;
    ultimo = e;
  }
  ArchArticoli = &articoliProva;
  DestinatarioDoc.SaldoDestinatario = 120;
  EntrataDoc.MostraPulsanteArticolo = true;
  CreaFinestraDettaglio();
  ImpostaDettaglioDocumento();
  FinestraDettaglio()->Info.CheckBoxSottoscorta.Checked = true;
  TFormMfat3& f = *FinestraDettaglio();
  const char* righe[][5] = {{"A001", "Vite a testa esagonale M6", "100", "10+5", "0,12"},
                            {"B200", "Trapano a percussione 750 W", "2", "", "89,90"},
                            {"C015", "Cassetta portautensili", "1", "20", "34,50"},
                            {"", "Trasporto a cura del mittente", "", "", ""}};
  for (int r = 0; r < 4; ++r) {
    f.JvSg.Cells(colCodice, r + 1) = righe[r][0];
    f.JvSg.Cells(colDescrizione, r + 1) = righe[r][1];
    f.JvSg.Cells(colQuantita, r + 1) = righe[r][2];
    f.JvSg.Cells(colSconto, r + 1) = righe[r][3];
    f.JvSg.Cells(colPrezzo, r + 1) = righe[r][4];
    if (*righe[r][2]) f.JvSg.Cells(colIva, r + 1) = "22";
  }
  for (int r = 1; r < f.JvSg.RowCount; ++r) f.JvSg.Cells(colNumero, r) = std::to_string(r);
  f.CheckBoxCentesimo.Checked = true;
  if (scadenze) ImpostaScadenzeDettaglio(true);
  AggiornaDettaglio(true);
  if (DocAttivo.TipoDocAttivo == 5 || DocAttivo.TipoDocAttivo == 6) LeggiImpostazioniContabili();
  // The second header inside the window, with a few questions.
  for (int q = 4; q <= 7; ++q) {
    TestataDoc.Domande[q - 1] = "Domanda " + std::to_string(q);
    TestataDoc.Risposte[q - 1] = "Risposta " + std::to_string(q);
  }
  f.TabSheetTestata2.TabVisible = true;
  CaricaTestata2Dettaglio();
  f.JvSg.Row = 2;
  f.JvSg.Col = colQuantita;
  MarcaRighe();
  AggiornaDettaglio(true);
  // QOR_PROTETTO=1: a document that may not be changed, with "Sblocca" in the bar.
  if (const char* p = std::getenv("QOR_PROTETTO"); p && *p == '1') {
    StatoTestata.DocumentoModificabile = false;
    AbilitaDettaglio();
  }
  // Each page in turn ("Totali", "Vari", "Testata 2", "Parametri", "Scadenze"), then the close.
  TTimer chiudi(nullptr);
  chiudi.Interval = 700;
  int pagina = -1;
  const char* nomi[] = {"Totali", "Vari", "Testata2", "Parametri", "Scadenze", "Info"};
  TTabSheet* fogli[] = {&f.TabSheetTotali, &f.TabSheetVari, &f.TabSheetTestata2, &f.TabSheetParametri,
                        &f.TabSheetScadenze, &f.Info.TabSheetInfo};
  const int pagine = 6;
  chiudi.OnTimer = [&](TObject*) {
    if (pagina >= 0)
      guarda::SalvaImmagine(f, std::string("TFormMfat3-") + nomi[pagina] + ".png");
    if (++pagina >= pagine) {
      chiudi.Enabled = false;
      // QOR_DOMANDA=1: the question the entry asks when the window is left with changes, over the
      // window, closed by a timer ("TFormDomand.png").
      if (const char* d = std::getenv("QOR_DOMANDA"); d && *d == '1') {
        TTimer chiudiDomanda(nullptr);
        guarda::ChiudiUltimaFinestra(chiudiDomanda);
        ChiediSiNo("Vuoi salvare le modifiche");
      }
      f.BtnAnnulla.Click();
      return;
    }
    if (pagina == 4 && !scadenze) ++pagina;
    f.PageControl1.ActivePage = fogli[pagina];
  };
  f.ShowModal();
  LiberaFinestraDettaglio();
  ArchArticoli = nullptr;
  return 0;
}
