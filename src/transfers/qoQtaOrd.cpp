#include "transfers/qoQtaOrd.h"

#include <string>
#include <unordered_set>

#include "archive/qoArcCar.h"
#include "archive/qoArcVal.h"
#include "archive/qoDatPwo.h"
#include "archive/qoServAnag.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "common/qoDomand.h"
#include "common/qoGlobMu.h"
#include "common/qoMessagg.h"
#include "common/qolibNum.h"
#include "transfers/qoRiepDt.h"
#include "transfers/qoRiepil.h"

namespace qoQtaOrd {

int Campo(int tipo) { return tipo == 3 ? 47 : 49; }
std::string NomeQuantita(int tipo) { return tipo == 3 ? "ordinata dai Clienti" : "ordinata ai Fornitori"; }

// The common start: server only, read rights on the orders, the items archive, the kind current.
bool Prepara(int tipo) {
  if (ControllaSoloServer()) return false;
  if (!ControllaAccesso(TrovaModuloDocumento(tipo), false, true)) return false;
  if (!CaricaArchiviTipo(AArticoli78)) return false;
  DocAttivo.TipoDocAttivo = tipo;
  return true;
}

// The items the search left chosen, as ScriviCampoSelezionati walks them.
std::unordered_set<const ELEM*> Scelti() {
  std::unordered_set<const ELEM*> s;
  if (ArchArticoli)
    for (const ELEM* e = ArchArticoli->PElemtr; e; e = e->Psucc)
      if (e->ValidoSel) s.insert(e);
  return s;
}

}  // namespace qoQtaOrd

void AzzeraQuantitaOrdinata(int tipo) {
  if (!qoQtaOrd::Prepara(tipo)) return;
  const std::string nome = qoQtaOrd::NomeQuantita(tipo);
  if (!ApriRicerca || !ApriRicerca(ArchArticoli, "Articoli su cui azzerare la quantità " + nome, false, true, false,
                                   false, false, false))
    return;
  if (!ChiediSiNo("Confermi solo l'Azzeramento della quantità " + nome)) return;
  if (ScriviCampoSelezionati(ArchArticoli, qoQtaOrd::Campo(tipo), "", true))
    MostraMessaggio("Quantità " + nome + " azzerata");
}

int AggiungiOrdiniAperti(const RecListaDoc* lista) {
  // Only the items that were zeroed take the orders' quantities: the others keep theirs.
  const std::unordered_set<const ELEM*> scelti = qoQtaOrd::Scelti();
  int contati = 0;
  int passo = 0, totale = 0;
  for (const RecListaDoc* d = lista; d; d = d->Psucc) ++totale;
  for (const RecListaDoc* d = lista; d; d = d->Psucc) {
    AvanzaAttesa(++passo, totale);
    DocAttivo.AnnoLavoro = d->Anno;
    DocAttivo.NumDocAttivo = d->Progressivo;
    if (!LeggiDocumento()) continue;
    if (TestataDoc.Incassato != 0 || TestataDoc.Aggiornamenti != 0 || !ListaRigheDoc.PrimaRigaDoc) continue;
    // Each line counts where its commitment stands, where its taking off will go.
    ArticoliSalvatiRighe();
    for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r;) {
      RecRigaDoc* succ = r->Psucc;
      if (!scelti.count(LeggiArticoloRiga(r))) EliminaRiga(r);
      r = succ;
    }
    AggiungiImpegnato();
    ++contati;
  }
  SvuotaRighe();
  return contati;
}

void RicalcolaQuantitaOrdinata(int tipo, bool) {
  const int32_t anno = DocAttivo.AnnoLavoro;
  RecListaDoc*& lista = StatoRiepilogo.ListaDocumentiRiepilogo;
  SvuotaListaDocumenti(lista);
  struct Ripristino {
    int32_t anno;
    RecListaDoc*& lista;
    ~Ripristino() {
      SvuotaListaDocumenti(lista);
      DocAttivo.AnnoLavoro = anno;
    }
  } ripristino{anno, lista};
  if (!qoQtaOrd::Prepara(tipo)) return;
  const std::string nome = qoQtaOrd::NomeQuantita(tipo);
  if (!ApriRicerca || !ApriRicerca(ArchArticoli, "Articoli su cui ricalcolare la quantità " + nome, false, true,
                                   false, false, false, false))
    return;
  RecParametriRiepilogo& p = ParametriRiepilogo;
  if (!ApriDatiRiepilogo(p, 4)) return;
  if (!ScriviCampoSelezionati(ArchArticoli, qoQtaOrd::Campo(tipo), "", true)) return;
  ApriFinestraAttesa("Ricalcolo Quantità " + nome, true);
  int contati = 0;
  // The quantity was emptied for every order of the chosen items: the open orders of every series
  // give it back, not only those of the series the window shows.
  const int serieScelta = LeggiBollettario();
  const int serie = BollettarioUnico() ? 1 : NUM_BOLLETTARI;
  try {
    for (int s = 0; s < serie; ++s) {
      if (serie > 1) ImpostaBollettario(s);
      SvuotaListaDocumenti(lista);
      CreaListaDocumenti(lista, p.NumDa, p.NumA, p.DataDa, p.DataA, p.FiltroStampati, p.FiltroStato,
                         p.FiltroScaricati, p.AnnoDa, p.AnnoA, false);
      contati += AggiungiOrdiniAperti(lista);
    }
  } catch (...) {
    ImpostaBollettario(serieScelta);
    ChiudiAttesa();
    throw;
  }
  ImpostaBollettario(serieScelta);
  ChiudiAttesa();
  MostraMessaggio(contati == 1 ? std::string("Un solo ordine analizzato") : FormattaIntero(contati) + " ordini analizzati");
}
