// Suspension files, item lists and the text print shared by the counter sale and the goods loading.
#include "countersale/qoRigheBanco.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglRighe.h"
#include "archive/qoDocFile.h"
#include "common/qoAntSt.h"
#include "common/qoGlobal.h"
#include "common/qoNonDisp.h"
#include "common/qoScNfil.h"
#include "common/qolibTxt.h"
#include "countersale/qoSysDet.h"
#include "documents/qoSysFatStampa.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Grids.h"

// Carries sale and loading lines between a window and its list files, labels and text preview.
// Files and labels go through the shared current line list: the caller fills it before a save, a
// load appends to its end, and label printing fills it by callback and empties it afterwards. The
// clearing, the duplicate search and the text print work on the grid itself.
void SvuotaRigheGriglia(TStringGrid& g, int colonne, int colonnaCodice) {
  std::vector<std::string> vuota(static_cast<size_t>(std::max(colonne, 1)));
  for (int r = 1; r < g.RowCount; ++r) {
    vuota[0] = std::to_string(r);
    g.SetRowCells(r, vuota);
  }
  g.Row = 1;
  g.Col = colonnaCodice;
  g.TopRow = 1;
  g.Invalidate();
}

std::string CercaCodiceDuplicato(const TStringGrid& g, int colonnaCodice, int righe) {
  std::map<std::string, int> volte;
  // Codes are compared trimmed, and blank cells are skipped below. With A1, B2, B2, A1 the answer
  // is A1, because its first line stands before B2's.
  for (int r = 1; r <= righe; ++r) ++volte[TogliSpazi(g.Cells(colonnaCodice, r))];
  // The first line whose code comes back further down.
  for (int r = 1; r <= righe; ++r) {
    const std::string codice = TogliSpazi(g.Cells(colonnaCodice, r));
    if (!codice.empty() && volte[codice] > 1) return "Articolo (" + codice + ") duplicato";
  }
  return "Nessun Articolo Duplicato";
}

bool ScriviListaBanco(const std::string& percorso, bool accoda) {
  const int righe = ContaRighe();
  if (righe == 0) {
    // Nothing to keep: a rewritten list is no list at all.
    return accoda || !FileExists(percorso) || DeleteFile(percorso);
  }
  // Measured before the save changes it. Two 183-byte records already there make 366 bytes, so
  // appending three must end at 366 + 549 = 915.
  const int64_t prima = accoda && FileExists(percorso) ? std::max<int64_t>(FileSize(percorso), 0) : 0;
  SalvaListaRighe(percorso, accoda);
  return FileSize(percorso) == prima + static_cast<int64_t>(righe) * DIM_RIGA_LISTA;
}

bool CaricaListaBanco(const std::string& percorso) {
  // The old tail marks where the appended lines start, so the item search leaves earlier lines
  // alone; null means the list was empty and the search starts at its first line.
  RecRigaDoc* ultima = ListaRigheDoc.UltimaRigaDoc;
  if (!CaricaListaRighe(percorso)) return false;
  RitrovaArticoliRighe(ultima ? ultima->Psucc : ListaRigheDoc.PrimaRigaDoc);
  return true;
}

bool RiprendiListaSospesa(const std::string& percorso) {
  if (!FileExists(percorso)) return false;
  RecRigaDoc* ultima = ListaRigheDoc.UltimaRigaDoc;
  if (!CaricaListaBanco(percorso)) return false;
  // A file that is not whole records was not written by a suspension: it stays for the operator,
  // and the lines read from it go.
  const int64_t dimensione = FileSize(percorso);
  // A 400-byte file leaves 34 bytes over two records and is refused. Lines are then removed from
  // the end until the remembered tail is last again, or until the list is empty if it started
  // empty.
  if (dimensione <= 0 || dimensione % DIM_RIGA_LISTA != 0) {
    while (ListaRigheDoc.UltimaRigaDoc != ultima) EliminaRiga(ListaRigheDoc.UltimaRigaDoc);
    return false;
  }
  DeleteFile(percorso);
  return true;
}

std::string ChiediListaArticoli(bool salva) {
  if (!ChiediNomeFile(salva ? "Salvare su..." : "Incollare da...", salva ? "Salva" : "Incolla", "",
                      Cartelle.CartellaDocumenti, "Laa", "Lista Articoli|*.Laa", "", salva))
    return "";
  return SceltaFile.NomeFileScelto;
}

void StampaEtichetteBanco(const std::function<void()>& riempi) {
  if (!ServiziStampaDoc.ApriStampaEtichette) {
    FunzioneNonDisponibile();
    return;
  }
  AzzeraTestata();
  riempi();
  // Print mode, no search, the current line list, no header tab.
  ServiziStampaDoc.ApriStampaEtichette(ArchArticoli, 1, 0, 1, 0);
  SvuotaRighe();
}

void StampaTestoBanco(TestoStampaBanco& t) {
  std::string nessuno;
  // Without a flag string from the caller, edits made in the preview last only for this call.
  std::string& flag = t.FlagColonne ? *t.FlagColonne : nessuno;
  CopiaGrigliaAnteprima(*t.Griglia);
  do {
    PulisciAnteprima();
    // Read again on each pass, so that a rebuilt print follows the current parameters; a stored 0
    // still gives one copy.
    const int copie = std::max(1, ParametriDettaglio.NumCopie);
    for (int i = 0; i < ParametriDettaglio.RigheIniziali; ++i) AggiungiRigaAnteprima("");
    for (int c = 0; c < copie; ++c) {
      AggiungiRigaAnteprima(t.Titolo);
      AggiungiRigaAnteprima("");
      AggiungiRigaAnteprima(t.Numero);
      AggiungiRigaAnteprima("");
      for (const std::string& r : t.Controparte) AggiungiRigaAnteprima(r);
      ScriviGrigliaAnteprima(*t.Griglia, t.PrimaColonna, t.UltimaColonna, 0, t.Righe, t.Righe, t.ColonneTesto, flag);
      // Four lines with a minimum of 10 get 6 blank lines; twelve lines get none.
      for (int k = t.Righe; k < ParametriDettaglio.LunghMinStampa; ++k) AggiungiRigaAnteprima("");
      AggiungiLineaAnteprima();
      if (t.SpazioDopoRiga) AggiungiRigaAnteprima(" ");
      AggiungiRigaAnteprima("Totale: " + t.Totale);
      if (c + 1 < copie)
        for (int k = 0; k < 6; ++k) AggiungiRigaAnteprima("");
    }
  } while (!MostraAnteprima(*t.Griglia, t.PrimaColonna, t.UltimaColonna, flag, false));
}
