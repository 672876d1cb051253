/*
 * Carries an insert, modify, view or delete request from the caller through to the single shared
 * element window. The entry points put the archive, element, mode flags and record text into that
 * window, show it modally, then read its Confermato and Interrompi flags to decide what follows.
 * Because the window outlives each call, its state has to be set again before every opening. Two
 * scope guards hold the record lock and the open record file, so early returns and exceptions give
 * them back.
 */
#include "masterdata/qoinseriOp.h"

#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "archive/qoServAnag.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "masterdata/qoinseri.h"
#include "masterdata/qoinseriForm.h"

Servizio<void(RecArchivio* archivio, ELEM* elem)> MostraEstrattoContoElemento{"MostraEstrattoContoElemento"};

namespace qoinseriOp {

// Creates the window on first use and returns the same one afterwards; CreaFinestraElemento must
// leave FormInser set, since it is dereferenced at once.
TFormInser& Finestra() {
  if (!FormInser) CreaFinestraElemento();
  return *FormInser;
}

// A named record lock, released when the opening ends (also on an exception).
class BloccoElemento {
 public:
  // The lock call reads the member nome_, because the parameter has already been moved from; the
  // destructor needs the same name to release it.
  explicit BloccoElemento(std::string nome) : nome_(std::move(nome)) { preso_ = BloccaFileArchivio(nome_, "Anagrafica"); }
  ~BloccoElemento() {
    // A refused lock belongs to another holder, so it must not be released here.
    if (preso_) SbloccaFileArchivio(nome_);
  }
  BloccoElemento(const BloccoElemento&) = delete;
  BloccoElemento& operator=(const BloccoElemento&) = delete;
  bool Preso() const { return preso_; }

 private:
  std::string nome_;
  bool preso_ = false;
};

// The record file held open for writing, with its exclusive lock, while a bulk deletion runs.
class FileInUso {
 public:
  // Opens nothing yet, so the guard can be declared for every pass and cost nothing when Apri is
  // not called.
  explicit FileInUso(RecArchivio* a) : a_(a) {}
  ~FileInUso() {
    if (aperto_) CHIUDI_ARC_REC(a_);
  }
  FileInUso(const FileInUso&) = delete;
  FileInUso& operator=(const FileInUso&) = delete;
  bool Apri() {
    // A second call while the file is open does not open it again, so the single close in the
    // destructor matches.
    if (!aperto_) aperto_ = ApriArchivio(a_, true, false);
    return aperto_;
  }

 private:
  RecArchivio* a_;
  bool aperto_ = false;
};

// The caption the window takes for a mode, before it is prepared.
std::string DidascaliaModo(int modo, Tarchivio tipo) {
  static const char* const Verbi[] = {"Inserisci", "Modifica", "Visualizza", "Cancella"};
  // Shifts modes -1 to 2 onto indexes 0 to 3; any other code falls back to 1, "Modifica".
  const int i = modo < -1 || modo > 2 ? 1 : modo + 1;
  return std::string(Verbi[i]) + " " + TrovaNomeTipoSing(tipo);
}

bool ControllaDiritto(const RecArchivio* a, bool modifica) {
  return ControllaAccesso(TrovaModuloAnagrafica(a->TipoArc7), modifica, true);
}

}  // namespace qoinseriOp

std::string NomeBloccoElemento(const RecArchivio* archivio, int32_t numero) {
  return CreaNomeFileElemento("RecArc", archivio ? archivio->TipoArc7 : APersonale78, numero);
}

std::string PaginaGuidaElemento(int modo, Tarchivio tipo) {
  static const char* const Verbi[] = {"inserisci", "modifica", "visualizza", "cancella"};
  const int i = modo < -1 || modo > 2 ? 1 : modo + 1;
  std::string oggetto;
  switch (tipo) {
    case AArticoli78: oggetto = "articoli"; break;
    case AClienti7: oggetto = "clienti"; break;
    case AFornitori7: oggetto = "fornitori"; break;
    // Kinds without a page of their own share a generic one, plural just for deletion: mode 2
    // gives "cancella_elementi", mode 0 "modifica_elemento".
    default: oggetto = modo == ModoElemCancella ? "elementi" : "elemento"; break;
  }
  return std::string("anagrafica\\") + Verbi[i] + "_" + oggetto + ".html";
}

void ImpostaModoFinestra(int modo) {
  TFormInser& f = qoinseriOp::Finestra();
  // Code 3 would match none of the four flags, which is why ModificaElementi turns it into modify
  // before coming here.
  f.ModoInserisci = modo == ModoElemInserisci;
  f.ModoModifica = modo == ModoElemModifica;
  f.ModoVisualizza = modo == ModoElemVisualizza;
  f.ModoCancella = modo == ModoElemCancella;
  f.RigaIngresso = -1;
  f.ValoreIngresso.clear();
}

void ImpostaModoElementi(int modo) {
  TFormInser& f = qoinseriOp::Finestra();
  f.CostruisciPagine();
  // The page depends on the archive's kind, so callers set ArchivioCorrente before calling this
  // function.
  if (f.ArchivioCorrente) f.PaginaGuida = PaginaGuidaElemento(modo, f.ArchivioCorrente->TipoArc7);
  // A tick left from an earlier pass would let ModificaElementi delete elements without showing
  // them.
  f.CheckBox3.Checked = false;
  ImpostaModoFinestra(modo);
}

void ApriFinestraElemento(bool mostraEC) {
  TFormInser& f = qoinseriOp::Finestra();
  f.PreparaFinestraElemento(mostraEC, false);
  f.CaricaCampiGriglie();
  f.ApplicaPreimpostati(false);
  f.MostraAvvisoNote();
  f.ShowModal();
  f.MemorizzaOpzioniFinestra();
}

bool ApriElementoBloccato(int modo, bool mostraEC) {
  TFormInser& f = qoinseriOp::Finestra();
  // Callers read this flag after the return, so an answer given for a previous element must not
  // survive, even when the lock is refused.
  f.Confermato = false;
  f.Interrompi = false;
  const ELEM* e = f.ElementoCorrente;
  // Number 0 names the insertion lock, so an element whose code is still 0 must not lock under its
  // own number.
  if ((modo == ModoElemModifica || modo == ModoElemCancella) && e && e->CodiceInt >= 1) {
    qoinseriOp::BloccoElemento blocco(NomeBloccoElemento(f.ArchivioCorrente, e->CodiceInt));
    if (!blocco.Preso()) return false;
    ApriFinestraElemento(mostraEC);
    return true;
  }
  ApriFinestraElemento(mostraEC);
  return true;
}

void InserisciElemento(RecArchivio* archivio, bool applicaPreimpostati, bool consentiSuccessione, bool usaTestoPreparato,
                       bool silenzioso) {
  if (!archivio) return;
  TFormInser& f = qoinseriOp::Finestra();
  f.Confermato = f.Modificato = f.FotoCambiata = false;
  f.ModoLottoProduzione = false;
  f.Interrompi = false;
  ImpostaModoFinestra(ModoElemInserisci);
  if (!CaricaArchiviTipo(archivio->TipoArc7) || !qoinseriOp::ControllaDiritto(archivio, true)) return;
  f.CheckBox3.Checked = false;
  f.ArchivioCorrente = archivio;
  f.ElementoCorrente = nullptr;
  // One station at a time inserts into an archive.
  qoinseriOp::BloccoElemento blocco(NomeBloccoElemento(archivio, 0));
  // The guard lives until the function returns, so the lock covers the modal window and the save.
  if (!blocco.Preso()) return;
  f.CostruisciPagine();
  f.PreparaFinestraElemento(false, consentiSuccessione);
  // The record text has to be in place before CaricaCampiGriglie runs; without a prepared text it
  // is emptied, so the previous element's text is not carried over.
  f.RecordBuffer = usaTestoPreparato ? CampiPreimpostati.TestoElemento : std::string();
  f.CaricaCampiGriglie();
  AssegnaCodiciAutomatici(f);
  f.PaginaGuida = PaginaGuidaElemento(ModoElemInserisci, archivio->TipoArc7);
  f.ToolButton10.Enabled = EsistonoAppuntiAnagrafica();
  f.IncollaAppunti1->Enabled = f.ToolButton10.Enabled;
  f.ApplicaPreimpostati(applicaPreimpostati);
  if (silenzioso) {
    // Nobody can press the confirm button here, so the flag is set by hand before saving.
    f.Confermato = true;
    f.SalvaDati(true, false);
  } else {
    f.ShowModal();
  }
  f.MemorizzaOpzioniFinestra();
}

void ModificaElementi(RecArchivio* archivio, int modo) {
  if (!archivio) return;
  TFormInser& f = qoinseriOp::Finestra();
  f.ArchivioCorrente = archivio;
  f.ModoLottoProduzione = false;
  if (modo == ModoElemLotto) {
    // With production disabled or an archive that is not of items, the batch request becomes an
    // ordinary modify.
    f.ModoLottoProduzione = !ParametriSys.ProduzioneDisattivaOk && archivio->DAT.TipoArchArticoliOk;
    modo = ModoElemModifica;
  }
  if (!qoinseriOp::ControllaDiritto(archivio, modo != ModoElemVisualizza)) return;
  ImpostaModoElementi(modo);

  std::string titolo;
  if (f.ModoLottoProduzione) {
    titolo = "Articolo precedente lotto";
  } else {
    static const char* const Azioni[] = {"Modificare", "Visualizzare", "Cancella"};
    titolo = LeggiNomeElemento(archivio) + " da " + Azioni[modo >= 0 && modo <= 2 ? modo : 0];
  }
  // One batch alone; the whole grid or archive may be chosen; photos may be added while modifying.
  if (!ApriRicerca ||
      !ApriRicerca(archivio, titolo, f.ModoLottoProduzione, true, false, modo == ModoElemModifica, false, false))
    return;

  const int scelti = ContaValidoSel(archivio->PE);
  // Strictly more than the threshold: 600 chosen elements are still handled singly, 601 count as
  // bulk.
  const bool massa = scelti > SogliaCancellazioneMassa;
  if (massa) ScriviLogArchivio(1, qoinseriOp::DidascaliaModo(modo, archivio->TipoArc7) + ": " + std::to_string(scelti) + " elementi");

  // A bulk deletion runs with the record file held open, exclusively, from before the first element
  // to the end of the pass, so no other station writes it meanwhile; refused, nothing is deleted.
  qoinseriOp::FileInUso file(archivio);
  // The file is opened for bulk deletions alone; in other passes Apri is not reached and the guard
  // closes nothing.
  if (massa && modo == ModoElemCancella && !file.Apri()) return;
  // The loop header does not advance, so each path that continues must set e itself.
  for (ELEM* e = archivio->PE; e;) {
    // The window may unlink the element: the walk goes on with the one that followed it.
    ELEM* prossimo = e->Psucc;
    if (!e->ValidoSel) {
      e = prossimo;
      continue;
    }
    f.ElementoCorrente = archivio->PElemtr = e;
    RileggiTestoElemento(archivio, e, f.RecordBuffer);
    // The box starts unticked, so the window is shown first; once it is ticked there, the
    // following elements are deleted without opening it.
    if (modo == ModoElemCancella && f.CheckBox3.Checked) {
      if (!f.CancellaElementoCorrente(massa)) break;
    } else if (!ApriElementoBloccato(modo, true)) {
      // Another station works on it: skipped.
      e = prossimo;
      continue;
    }
    // Closing without confirming ends the whole pass, not just this element; a batch pass stops
    // after the first element that opens.
    if (!f.Confermato || f.Interrompi || f.ModoLottoProduzione) break;
    e = prossimo;
  }
}

bool ApriElemento(RecArchivio* archivio, ELEM* elem, int modo, bool mostraEC) {
  if (!archivio || !elem) return false;
  if (!qoinseriOp::ControllaDiritto(archivio, modo != ModoElemVisualizza)) return false;
  TFormInser& f = qoinseriOp::Finestra();
  f.ArchivioCorrente = archivio;
  ImpostaModoElementi(modo);
  f.ElementoCorrente = elem;
  RileggiTestoElemento(archivio, elem, f.RecordBuffer);
  f.ModoLottoProduzione = false;
  // The result can be ignored: on a refused lock Confermato has already been cleared, so the
  // caller gets false.
  ApriElementoBloccato(modo, mostraEC);
  return f.Confermato;
}
