// Shows the order windows on a real display, closed by a timer, so that QOR_SCREENSHOT_DIR keeps a
// picture of each: "evasione" the fulfilment of a customer order by its DdT, "articoli" the goods
// to order over three customer orders, "totali" the same with only the totals, "categorie" the
// category summary of those orders, "criteri" and "dettaglio" the criteria and the lines of the
// detailed summary of those orders.
//   qorvane_mostra_ordini --program-dir PROGRAMMA evasione|articoli|totali|categorie|criteri|dettaglio
#include <string>
#include <utility>
#include <vector>

#include "archive/qoArcCar.h"
#include "archive/qoArcRec.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltStampe.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "guarda/Guarda.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "support/ArchiviDistribuiti.h"
#include "masterdata/qoCateg.h"
#include "transfers/qoMergDc.h"
#include "transfers/qoRpCatM.h"
#include "transfers/qoRpDRic.h"
#include "transfers/qoRpDettForm.h"
#include "transfers/qoRpOrdnForm.h"

namespace {

// Prepares a copy of the shipped archives with three items, three customer orders and one delivery
// note, then opens the order window named by the first argument. Articolo writes an item to the
// archive and to its list in memory; Documento builds a whole document in the global key, header
// and lines and saves it. Items come before documents, and all of them before the window. Since
// Documento leaves its own type active, the views that list orders select type 3 again before they
// collect the documents.
void Articolo(const std::vector<std::pair<int, std::string>>& campi) {
  RecArchivio* a = ArchArticoli;
  std::string t;
  CreaRigaVuota(t, false);
  // A predefined field that the archive does not have is skipped, so the value is dropped without
  // an error.
  for (const auto& [d, v] : campi)
    if (TrovaCampoDef(a, d) > 0) ScriviCampo(a, t, v, TrovaCampoDef(a, d));
  int32_t codice = CalcolaCodiceInterno(a);
  const int32_t n = AggiungiAnagrafica(a, t, codice);
  // A negative record number means that the item was not written, and then it stays out of the
  // list too.
  if (n >= 0) AccodaElemento(a, nullptr, codice, n, t);
}

void Documento(int tipo, int32_t n, const std::string& nome, int32_t cliente,
               const std::vector<std::pair<std::string, double>>& righe) {
  DocAttivo.TipoDocAttivo = tipo;
  ImpostaBollettario(0);
  DocAttivo.AnnoLavoro = 2025;
  DocAttivo.NumDocAttivo = n;
  // Key, header and lines are globals that still hold the previous document, so each is cleared
  // before it is filled.
  AzzeraChiave();
  AzzeraTestata();
  TestataDoc.NomeDestinatario = nome;
  TestataDoc.CodiceDestinatario = cliente;
  TestataDoc.NumeroDoc = n;
  // Numbers 1, 2 and 3 fall on 3, 6 and 9 March 2025. The rule gives a valid day only up to number
  // 10, and the key below has to carry the same date.
  TestataDoc.GiornoDoc = static_cast<uint16_t>(n * 3), TestataDoc.MeseDoc = 3, TestataDoc.AnnoDoc = 2025;
  ChiaveDoc.CodiceDestinatario = cliente;
  ChiaveDoc.DataChiave = ChiaveData(n * 3, 3, 2025);
  SvuotaRighe();
  for (const auto& [codice, q] : righe) {
    RecRigaDoc* r = NuovaRiga();
    AccodaRiga(r);
    r->Riga.Codice = codice;
    r->Riga.Descrizione = codice == "VITE8" ? "Vite testa esagonale M8" : codice == "DADO8" ? "Dado M8" : "Rondella 8";
    r->Riga.Quantita = q;
    r->Riga.Prezzo = 1.5;
    r->Riga.CodiceIva = 22;
    // VITE8 gets category 1, DADO8 category 2 and any other code 7, while main names only
    // categories 1 to 3.
    r->Riga.CategoriaMerc = codice == "VITE8" ? 1 : codice == "DADO8" ? 2 : 7;
  }
  SalvaDocumento(true);
  AggiornaUltimoNumero();
}

}  // namespace

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_ordini", "evasione|articoli|totali|categorie|criteri|dettaglio");
  if (!avvio.Valido()) return 2;
  const std::string vista = avvio.Argomento(0);
  const std::string dati = avvio.Cartella() + "Archivi/";
  qortest::CopiaArchiviDistribuiti(dati);
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = dati;
  // Each archive needs its object and its type before the loading call further down.
  for (auto [p, tipo] : {std::pair{&ArchArticoli, AArticoli78}, {&ArchClienti, AClienti7}, {&ArchFornitori, AFornitori7}}) {
    *p = new RecArchivio;
    (*p)->TipoArc7 = tipo;
  }
  // The same year that Documento writes into its dates and that the lists below ask for.
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile = 2025;
  ParametriSys.GestImpegnatoOk = true;
  CaricaArchiviTipo(AArtCliFor7);
  Articolo({{1, "VITE8"}, {3, "Vite testa esagonale M8"}, {4, "PZ"}, {12, "20"}, {22, "15"}, {23, "Ferramenta Rossi"},
            {47, "40"}, {49, "5"}});
  Articolo({{1, "DADO8"}, {3, "Dado M8"}, {4, "PZ"}, {22, "100"}, {23, "Bulloneria Bianchi"}});
  Articolo({{1, "ROND8"}, {3, "Rondella 8"}, {4, "PZ"}, {12, "10"}, {22, "2"}, {23, "Bulloneria Bianchi"}});
  // Over the three orders VITE8 adds up to 25 + 10 + 5 = 40, the value given to its field 47,
  // DADO8 to 25 and ROND8 to 10 + 4 = 14.
  Documento(3, 1, "Rossi Mario", 1, {{"VITE8", 25}, {"DADO8", 25}, {"ROND8", 10}});
  Documento(3, 2, "Verdi S.r.l.", 3, {{"VITE8", 10}, {"ROND8", 4}});
  Documento(3, 3, "Bianchi & Figli", 2, {{"VITE8", 5}});
  // Against the first order this covers 10 of 25 VITE8, all 25 DADO8 and no ROND8, so one line is
  // partial, one complete and one open. It stays the last call because the "evasione" view opens
  // without choosing a document again.
  Documento(2, 1, "Rossi Mario", 1, {{"VITE8", 10}, {"DADO8", 25}});
  TTimer chiudi;
  guarda::ChiudiUltimaFinestra(chiudi);
  if (vista == "evasione") {
    ApriEvasioneParziale(3);
  } else if (vista == "criteri") {
    CriteriDettaglio.Codice.Attivo = true;
    CriteriDettaglio.Codice.Testo = "VITE";
    // Matches by the beginning of the code, so of the three items added here "VITE" picks VITE8
    // alone.
    CriteriDettaglio.Codice.Inizia = true;
    ChiediCriteriDettaglio();
  } else if (vista == "dettaglio") {
    DocAttivo.TipoDocAttivo = 3;
    ImpostaBollettario(0);
    RecListaDoc* lista = nullptr;
    // The wide limits from 1 to 99999999 leave the year 2025 as the effective bound.
    CreaListaDocumenti(lista, 1, 99999999, 1, 99999999, 0, 0, 0, 2025, 2025, true);
    {
      // The inner block destroys the window before the list it was filled from is emptied.
      TFormRiepDett f;
      f.Imposta(true, false);
      f.RiempiRiepilogoDettaglio(lista, "", false, 2025, 2025, 0);
      f.ShowModal();
    }
    SvuotaListaDocumenti(lista);
  } else if (vista == "categorie") {
    Categorie.Nomi[6][1] = "Viteria";
    Categorie.Nomi[6][2] = "Bulloneria";
    Categorie.Nomi[6][3] = "Minuteria";
    DocAttivo.TipoDocAttivo = 3;
    ImpostaBollettario(0);
    RecListaDoc* lista = nullptr;
    CreaListaDocumenti(lista, 1, 99999999, 1, 99999999, 0, 0, 0, 2025, 2025, false);
    ApriRiepilogoCategorie(lista);
    SvuotaListaDocumenti(lista);
  } else {
    DocAttivo.TipoDocAttivo = 3;
    ImpostaBollettario(0);
    RecListaDoc* lista = nullptr;
    CreaListaDocumenti(lista, 1, 99999999, 1, 99999999, 0, 0, 0, 2025, 2025, false);
    // The one setting that separates "totali" from "articoli"; both share this branch.
    UltRpOrdn.RpOrdnSoloTotaliOk = vista == "totali";
    UltRpOrdn.RpOrdnVal3 = true;
    UltRpOrdn.RpOrdnPerFornitoreOk = true;
    {
      TFormRpOrdn f;
      f.Prepara(3, lista);
      f.ShowModal();
    }
    SvuotaListaDocumenti(lista);
  }
  return 0;
}
