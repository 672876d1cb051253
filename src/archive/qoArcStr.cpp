/*
 * Loads and saves the text files that describe an archive: its field structure, the options shared
 * by the stations, one station's own options, and the fields active on it. Row tables tie each
 * line to a member and drive both reading and writing, so the order of their rows is the file
 * format. Loaders put defaults in place and then lay the file's lines over them. Savers build the
 * text in memory and write it to a separate file that replaces the old one once complete. The rest
 * compares two layouts and carries values between them by field name.
 */
#include "archive/qoArcStr.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <memory>

#include "archive/qoArcDef.h"
#include "archive/qoArcFile.h"
#include "archive/qoRecTab.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoScNfil.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"

// ---------------------------------------------------------------------------------------------
// Lines shared by every archive text file

bool LeggiRigaArchivio(TQorTextFile& f, std::string& riga) {
  // A failed ReadLine means either the end of the file or a read error, and only LastError tells
  // them apart. The end gives false, an error throws. The text is emptied first, so a caller never
  // sees the previous line again.
  if (f.ReadLine(riga)) return true;
  riga.clear();
  const int errore = f.LastError();
  if (errore != 0) {
    throw EInOutError(errore);
  }
  return false;
}

// The file is closed before scritto is looked at, so it does not stay open when the writing had
// already failed. Returns only if both the writing and the closing succeeded, else throws.
void ChiudiFileScritto(TQorTextFile& f, bool scritto, const std::string& etichetta) {
  const bool chiuso = f.Close();
  if (scritto && chiuso) return;
  // Taken before ControllaIoScrittura runs, so the code thrown does not depend on what that call
  // does with the error state. A failure that left no code is thrown as ioDiskFull, so the
  // exception never carries 0.
  const int errore = f.LastError() != 0 ? f.LastError() : ioDiskFull;
  ControllaIoScrittura(etichetta);
  throw EInOutError(errore);
}

// After the first missing line fine_ stays set and further calls give empty texts without touching
// the file. This is how a file shorter than its table can still be read to the last row. A read
// error leaves through here as EInOutError.
std::string LettoreRighe::Testo() {
  std::string r;
  if (!fine_ && !LeggiRigaArchivio(f_, r)) fine_ = true;
  return r;
}
// The reader's own Errore is handed to the parser and looked at by the loaders after the last
// line, so one bad number does not stop the load.
int LettoreRighe::Intero() { return LeggiIntero(Testo(), Errore); }
double LettoreRighe::Reale() { return LeggiNumeroEsponente(Testo(), Errore); }
// True after a read that found nothing, and also when the next read would find nothing. LeggiA1K
// needs the second case to see that a file stops exactly at the end of a section.
bool LettoreRighe::Finito() { return fine_ || f_.Eof(); }

// The reader knows a value only by its line position, so a line break inside a text would shift
// each value after it. Texts therefore pass through a filter before they become a line.
void ScrittoreRighe::Pulito(const std::string& s) { Riga(PulisciTesto(s)); }
void ScrittoreRighe::Testo(const std::string& s) { Riga(TogliCaratteriControllo(s)); }
void ScrittoreRighe::Reale(double x) { Riga(FormattaRealeEsteso(x)); }

// Fails in two ways that a caller must both handle: false when the new file cannot be created,
// EInOutError when the writing or the replacement fails. The file at percorso is touched only by
// Commit.
bool ScriviFileArchivio(const std::string& percorso, const std::string& testo, const std::string& etichetta,
                        bool durevole) {
  TFileAside f;
  if (!f.Create(percorso)) {
    ControllaIoScrittura(etichetta);
    return false;
  }
  // Commit is reached only if the whole text was written, so a partial file never replaces the old
  // one.
  if (f.Write(testo.data(), testo.size()) && f.Commit(0666, true, durevole)) return true;
  // The code is saved before Discard, whose own disk work could change it, and put back so that
  // ControllaIoScrittura sees the failure of the write and not that of the cleanup.
  const int errore = IOResult();
  f.Discard();
  SetIOResult(errore != 0 ? errore : ioDiskFull);
  ControllaIoScrittura(etichetta);
  throw EInOutError(errore != 0 ? errore : ioDiskFull);
}

// Turns both failures of ScriviFileArchivio into a message and a false result, so callers with
// nothing to undo may ignore what it returns.
bool SalvaFileArchivio(const std::string& percorso, const std::string& testo, const std::string& etichetta,
                       bool durevole) {
  if (percorso.empty()) return false;  // no file to name: nothing was asked of the disk
  bool ok = false;
  try {
    ok = ScriviFileArchivio(percorso, testo, etichetta, durevole);
  } catch (const EInOutError&) {
    ok = false;  // logged by the writer; the old file is whole
  }
  if (!ok) MostraErrore("Impossibile salvare il file " + percorso);
  return ok;
}

namespace qoArcStr {

std::string PercorsoArchivi(const std::string& nome, const std::string& est, bool programma = false) {
  return PercorsoFileArchivio(nome, est, programma);
}

// A count of 0 or less becomes 1, since an archive has at least one field. LeggiA1K compares the
// result with the number read to learn that it was corrected.
int LimitaArita(int n) { return n < 1 ? 1 : (n > MaxCampiArchivio ? MaxCampiArchivio : n); }

// Start and length of a field as read: a damaged structure must not set a slice that no record
// text holds (writing a field resizes the text to it). Older files store a start of 15000 + n,
// which the archive load reduces; it stays as read. A number out of range is flagged and kept
// within the record text.
constexpr int kVecchioInizio = 15000;
// A start is converted silently, never reported: 0 and 15000 (an older file's first position)
// are common.
int32_t LimitaInizioCampo(int32_t n, bool&) {
  // Two ranges pass unchanged, the plain starts and the older ones: 12 stays 12 and 15012 stays
  // 15012. 0 becomes 1, and a number above the record text but below 15000 becomes the last
  // position.
  if ((n >= 1 && n <= LunghezzaRigaVuota) || (n >= kVecchioInizio && n <= kVecchioInizio + LunghezzaRigaVuota))
    return n;
  return n < 1 ? 1 : LunghezzaRigaVuota;
}
// A length of -3 gives 0 and raises the flag. The 100 + n lengths of older files are not errors:
// those within the record text pass as they are, and LeggiLayoutSuDisco reduces them later.
int32_t LimitaLunghezzaCampo(int32_t n, bool& errore) {
  if (n >= 0 && n <= LunghezzaRigaVuota) return n;
  errore = true;
  return n < 0 ? 0 : LunghezzaRigaVuota;
}

// Fields are numbered from 1, and the number is used as the index without a check. Loops over an
// archive's fields must first limit the count to MaxCampiArchivio.
INF_CAMPI& Campo(TINF_CAMPI& campi, int i) { return campi[static_cast<size_t>(i)]; }
const INF_CAMPI& Campo(const TINF_CAMPI& campi, int i) { return campi[static_cast<size_t>(i)]; }

// ---------------------------------------------------------------------------------------------
// NAME.A1K: four lines ("0", the field count, the archive number, the record-size code), then
// the sections below in order, each holding its lines once for every field 1..count in turn. A
// line missing at the end reads as 0 or an empty text.
using RigaCampo = RigaRecord<INF_CAMPI>;
// One field's rows stay together within a section: with two fields the lines are name 1, start 1,
// length 1, name 2, start 2, length 2. Moving a row here changes the meaning of files already on
// disk.
constexpr RigaCampo kSezioneNomi[] = {
    Riga<&INF_CAMPI::NomeCampo>(),                                  // blank: "#"
    Riga<&INF_CAMPI::InizioCampo>().ConRegola(LimitaInizioCampo),   // from 1
    Riga<&INF_CAMPI::LunghCampo>().ConRegola(LimitaLunghezzaCampo),
};
// An older structure ends after the names: its value kinds and formats stay 0.
constexpr RigaCampo kSezioneTipi[] = {
    Riga<&INF_CAMPI::NUMOK>(),
    Riga<&INF_CAMPI::ARRNM>(),
};
constexpr RigaCampo kSezioneTesti[] = {
    Riga<&INF_CAMPI::LHELP>(),
    Riga<&INF_CAMPI::LFORM>(),
    Riga<&INF_CAMPI::NFINF>(),  // a file name in the archives folder, else the default name
    Riga<&INF_CAMPI::NFTAB>(),  // the same; blank: the default name
    Riga<&INF_CAMPI::MODIF>(),
};
// Index 0 of the flag pair is the entry view and index 1 the search view. The two are stored in
// separate sections, the search flags at the very end of the file.
constexpr RigaCampo kSezioneAttiviScheda[] = {RigaElemento<&INF_CAMPI::CampoAttivoOk_0Ana1Ric_Def>(0, TipoRiga::Flag)};
constexpr RigaCampo kSezioneTabelle[] = {Riga<&INF_CAMPI::EsisteTabOk>()};
constexpr RigaCampo kSezioneVista[] = {
    Riga<&INF_CAMPI::TpInfo>(),
    Riga<&INF_CAMPI::Colore>(),
    Riga<&INF_CAMPI::NumPgVis>(),
};
// None set: the search view takes the flags of the entry view.
constexpr RigaCampo kSezioneAttiviRicerca[] = {RigaElemento<&INF_CAMPI::CampoAttivoOk_0Ana1Ric_Def>(1, TipoRiga::Flag)};

// The one place that fixes the order of the sections. LeggiA1K and ScriviStruttura both go through
// it, so they cannot drift apart. The callback is generic because each table has its own length.
template <class F>
void SezioniStruttura(F&& f) {
  f(kSezioneNomi);
  f(kSezioneTipi);
  f(kSezioneTesti);
  f(kSezioneAttiviScheda);
  f(kSezioneTabelle);
  f(kSezioneVista);
  f(kSezioneAttiviRicerca);
}

void ScriviStruttura(ScrittoreRighe& w, int32_t arita, int32_t codiceRecord, int32_t numeroArchivio,
                     const TINF_CAMPI& campi) {
  // The number written on the second line must be the number of fields written in each section, so
  // both use this limited value and not arita.
  const int n = std::min<int>(std::max<int>(arita, 0), MaxCampiArchivio);
  w.Intero(0);
  w.Intero(n);
  w.Intero(numeroArchivio);
  w.Intero(codiceRecord);
  SezioniStruttura([&](const auto& sezione) {
    for (int i = 1; i <= n; ++i) ScriviRigheTabella(w, Campo(campi, i), sezione);
  });
}

// The backup name for the structure about to be replaced: a free one of NAME.Sk0 to NAME.Sk2,
// else the one that holds the oldest version.
std::string NomeCopiaStruttura(const std::string& nome) {
  std::string scelta;
  TDateTime piuVecchia = 0;
  for (int d = 0; d <= 2; ++d) {
    const std::string p = PercorsoArchivi(nome, ".Sk" + std::to_string(d));
    TDateTime data = 0;
    // No age means there is no such file, so the name is free and the search ends.
    if (!FileAge(p, data)) return p;
    // The first candidate is taken whatever its date, so the starting 0 of piuVecchia is never
    // compared. With equal dates the lower number is kept.
    if (scelta.empty() || data < piuVecchia) {
      scelta = p;
      piuVecchia = data;
    }
  }
  return scelta;
}

// ---------------------------------------------------------------------------------------------
// NAME.DAT: the options every workstation shares, 31 lines.
using R = REC_DATILOC;
constexpr RigaRecord<R> kRigheDat[] = {
    Riga<&R::ControllarePivaOk>(),                    // 1
    Riga<&R::ControllareCFisOk>(),                    // 2
    Riga<&R::ContrDuplInserOk>(),                     // 3
    Riga<&R::InserCodAutoOk>(),                       // 4
    Riga<&R::NUMC_CODICE_AUT>(),                      // 5
    Riga<&R::CAMPO_EL_CONTR>(),                       // 6
    Riga<&R::LUNG_CODICE_AUT>(),                      // 7
    Riga<&R::TP_ORDINA_AUTO>(),                       // 8
    Riga<&R::AggiornareCapOk>(),                      // 9
    Riga<&R::N1CAMPO_ORDINA>(),                       // 10
    Riga<&R::N2CAMPO_ORDINA>(),                       // 11
    Riga<&R::ORDINA_CRESCENTE_OK>(),                  // 12
    Riga<&R::ContrDuplFinalOk>(),                     // 13
    Riga<&R::TpVisMessNote>(),                        // 14
    RigaRiservata<R>(),                               // 15 "0"
    Riga<&R::NomeFArchivio7>(),                       // 16
    Riga<&R::InsCodBarAutoOk>(),                      // 17
    Riga<&R::NumCCodBarAuto>(),                       // 18
    Riga<&R::UltimoCodBar>(),                         // 19 real, " 2.10000000000000E+0007"
    Riga<&R::GestScadenzaOk>(),                       // 20
    Riga<&R::ggAvvisoScadenza>(),                     // 21
    Riga<&R::NumCodFornit>().Limiti(1, 100),          // 22
    Riga<&R::PasCodFornit>().Limiti(1, 30),           // 23
    Riga<&R::NumDescrDoc>().Limiti(0, 100),           // 24
    Riga<&R::NomeElementoArchivio7>(),                // 25
    RigheSerie<&R::NomiPagInsAnag>(1, 5, TipoRiga::Testo),  // 26-30 blanks kept
    Riga<&R::NumMagazzini>().Limiti(0, 100),          // 31
};
// Stops the build when a row is added or dropped. Two rows swapped keep the count and pass
// unnoticed.
static_assert(ContaRighe(kRigheDat) == 31);

// ---------------------------------------------------------------------------------------------
// NAME_m.Dat: this workstation's options and search history, 66 lines.
constexpr auto D = &RecArchivio::DAT;
// A number out of range goes to 100 at both ends, not to the nearest limit: 99 gives 100, and so
// does 100000000.
int RegolaElementiRicerca(int n, bool&) { return n < 100 || n > 99999999 ? 100 : n; }
int RegolaRicercaAttiva(int n, bool&) { return n == 1 ? 2 : n; }
// The search history is kept in StatoArchivi by archive type, not in the descriptor, so two
// descriptors of one type share it. The row using this treats the address as that of a text, so
// the element's type and the row's kind must agree.
void* StoriaArchivio(RecArchivio& a, size_t k) {
  return &StatoArchivi.StoriaRicerche[static_cast<size_t>(TrovaIndiceArchivio(a.TipoArc7))][k];
}
// The stored number is not taken as it stands: ControllaTipoArticoli decides from it and from the
// archive type. Saved files hold 1 or 2, while AzzeraDatiArchMono passes 0, when no choice has
// been read.
void LeggiTipoArticoli(RecArchivio& a, const std::string& riga, bool& errore) {
  a.DAT.TipoArchArticoliOk = ControllaTipoArticoli(LeggiIntero(riga, errore), a.TipoArc7);
}
std::string ScriviTipoArticoli(const RecArchivio& a) { return a.DAT.TipoArchArticoliOk ? "1" : "2"; }

// The table works on the whole descriptor and not just on its DAT, because the history rows and
// the items type row also need TipoArc7.
constexpr RigaRecord<RecArchivio> kRigheDatPostazione[] = {
    Riga<D, &R::RicercaInversaOk>(),                                  // 1
    Riga<D, &R::NumElemRicerca>().ConRegola(RegolaElementiRicerca),   // 2 100 to 99999999, else 100
    Riga<D, &R::NomeFEtichette>(),                                    // 3 a file name in its folder
    Riga<D, &R::GestFotoOk>(),                                        // 4
    Riga<D, &R::VisFotoInsOk>(),                                      // 5
    Riga<D, &R::VisFotoRicOk>(),                                      // 6
    Riga<D, &R::GestColoreOk>(),                                      // 7
    Riga<D, &R::VisColrRicOk>(),                                      // 8
    Riga<D, &R::TpVisHelpIns>(),                                      // 9
    Riga<D, &R::TpRicAttivo>().ConRegola(RegolaRicercaAttiva),        // 10 1 reads as 2
    RigheAccesso<RecArchivio>(StoriaArchivio, 1, NumStoriaRicerche, TipoRiga::TestoPulito),  // 11-47
    Riga<D, &R::VisCatgRicOk>(),                                      // 48
    Riga<D, &R::VisCommTabAnaOk>(),                                   // 49
    Riga<D, &R::GestNomiPagInsAnagOk>(),                              // 50
    Riga<D, &R::GestCartInCampoOk>(),                                 // 51
    RigheSerie<D, &R::VisPagInsAnagOk>(1, 5, TipoRiga::Flag),         // 52-56
    Riga<D, &R::CreatoEC_Ok>(),                                       // 57
    Riga<D, &R::StrRicercaRapida>(),                                  // 58
    RigaPropria<RecArchivio>(LeggiTipoArticoli, ScriviTipoArticoli),  // 59 1 items type, 2 not
    Riga<D, &R::RicSoloLettNumDefOk>(),                               // 60 also the one in force
    Riga<D, &R::GestireRicercaRapidaOk>(TipoRiga::FlagInvertito),     // 61 a short file keeps it wanted
    Riga<D, &R::CampoAggiuntivoStEstC>(),                             // 62
    Riga<D, &R::StCampoAggEstContOk>(),                               // 63
    Riga<D, &R::TpAttivaCampi>(),                                     // 64
    Riga<D, &R::ChiediTabRicRapidaOk>(),                              // 65
    Riga<D, &R::SegnErrIndEmailOk>(),                                 // 66
};
// The count includes the history rows, so a change of NumStoriaRicerche stops the build here as
// well.
static_assert(ContaRighe(kRigheDatPostazione) == 66);

// ---------------------------------------------------------------------------------------------
// NAME_c.Dat: for every field 1..count, whether it is active in the entry view and in the search
// view on this workstation.
constexpr RigaCampo kRigheCorrisp[] = {RigheSerie<&INF_CAMPI::CampoAttivoOk_0Ana1Ric_Att>(0, 1, TipoRiga::Flag)};

}  // namespace qoArcStr

// ---------------------------------------------------------------------------------------------
// Structure

namespace qoArcStr {

// The structure file read into campi; silenzioso tells nothing of a missing file and leaves this
// station's active flags out (a look at the layout only).
bool LeggiA1K(const std::string& nome, int32_t& arita, int32_t& codiceRecord, int32_t& numeroArchivio,
              TINF_CAMPI& campi, bool silenzioso) {
  const std::string percorso = qoArcStr::PercorsoArchivi(nome, ".A1K");
  TQorTextFile f;
  // A normal load makes up to four attempts and stops at the first that opens the file. A silent
  // look makes just one.
  for (int tentativo = 1; tentativo <= (silenzioso ? 1 : 4) && !f.IsOpen(); ++tentativo) {
    f.OpenRead(percorso);
    ControllaIoLettura("LOAD_A1K");
  }
  if (!f.IsOpen()) {
    if (!silenzioso && !Rete.UscitaRete && ControllaArchivioFisso(nome, false))
      MostraErrore("L' archivio " + nome + " non e' su disco");
    return false;
  }
  LettoreRighe r(f);
  {
    // The array may still hold another archive's fields. Clearing it first leaves the fields
    // beyond the new count at their defaults.
    AzzeraDatiCampi(campi);
    // The first line is the constant 0 that ScriviStruttura writes. It is read only to move past
    // it.
    r.Testo();
    // A count of 0 gives arita 1 and marks the file as damaged, but the reading goes on with the
    // corrected count.
    const int letti = r.Intero();
    arita = qoArcStr::LimitaArita(letti);
    if (arita != letti) r.Errore = true;
    numeroArchivio = r.Intero();
    codiceRecord = r.Intero();
    const int n = arita;
    qoArcStr::SezioniStruttura([&](const auto& sezione) {
      // The section is recognised by the address of its table. It alone is skipped when the file
      // has ended; the later sections still run and find empty lines.
      if (&sezione[0] == &qoArcStr::kSezioneTipi[0] && r.Finito()) return;
      for (int i = 1; i <= n; ++i) LeggiRigheTabella(r, qoArcStr::Campo(campi, i), sezione);
    });
    bool ricerca = false;
    for (int i = 1; i <= n; ++i) {
      INF_CAMPI& c = qoArcStr::Campo(campi, i);
      // Must come before the default table name is made, since that is built from the field name.
      if (TestoVuoto(c.NomeCampo)) c.NomeCampo.assign(1, '#');
      // A structure received from elsewhere must not point the program at files outside the folder.
      if (!NomeFileInCartella(c.NFINF, percorso)) c.NFINF.clear();
      // A rejected name is cleared and so falls to the default on the next line. A rejected NFINF
      // stays empty here, and CompletaNomiFileCampi fills it.
      if (!NomeFileInCartella(c.NFTAB, percorso)) c.NFTAB.clear();
      if (TestoVuoto(c.NFTAB)) c.NFTAB = CreaNomeFileCampo(4, c.NomeCampo, "");
      ricerca = c.CampoAttivoOk_0Ana1Ric_Def[1] || ricerca;
    }
    if (!ricerca)
      for (int i = 1; i <= n; ++i) qoArcStr::Campo(campi, i).CampoAttivoOk_0Ana1Ric_Def[1] = qoArcStr::Campo(campi, i).CampoAttivoOk_0Ana1Ric_Def[0];
  }
  f.Close();
  // The silent look refuses a layout with bad numbers, so nobody compares or converts records with
  // it. The normal load reports them and still returns true.
  if (silenzioso) return !r.Errore;
  SegnalaDatiErrati(r.Errore, percorso);
  // Comes after the search flags are settled, because LoadCorrispLoc starts by copying the default
  // flags into the active ones.
  LoadCorrispLoc(nome, arita, campi);
  return true;
}

}  // namespace qoArcStr

bool LOAD_A1K(const std::string& nome, int32_t& arita, int32_t& codiceRecord, int32_t& numeroArchivio,
              TINF_CAMPI& campi) {
  return qoArcStr::LeggiA1K(nome, arita, codiceRecord, numeroArchivio, campi, false);
}

// Fills only the field count, the record-size code and the fields of layout; its other members,
// the name included, stay as they were. A missing file or a bad number gives false, while a read
// error midway still throws.
bool LeggiLayoutSuDisco(const std::string& nome, RecArchivio& layout) {
  int32_t numero = 0;
  if (!qoArcStr::LeggiA1K(nome, layout.Arita, layout.TP_ARC, numero, layout.DatiCampi, true) || layout.Arita < 1)
    return false;
  // As the load reads them: a start of 15000 + n and a length of 100 + n come from older files.
  for (int i = 1; i <= layout.Arita && i <= MaxCampiArchivio; ++i) {
    INF_CAMPI& c = layout.DatiCampi[static_cast<size_t>(i)];
    // 15012 becomes 12, and 15000 becomes 0 and then 1. A length of 130 becomes 30, while exactly
    // 100 is kept.
    if (c.InizioCampo >= 15000) c.InizioCampo -= 15000;
    if (c.InizioCampo < 1) c.InizioCampo = 1;
    if (c.LunghCampo > 100) c.LunghCampo %= 100;
  }
  return true;
}

// True when both cut a record at the same places, whatever the fields are called. The record-size
// code counts too, because it sets the size of the record itself.
bool StessePosizioni(const RecArchivio& a, const RecArchivio& b) {
  if (a.Arita != b.Arita || a.TP_ARC != b.TP_ARC) return false;
  for (int i = 1; i <= a.Arita && i <= MaxCampiArchivio; ++i) {
    const INF_CAMPI& x = a.DatiCampi[static_cast<size_t>(i)];
    const INF_CAMPI& y = b.DatiCampi[static_cast<size_t>(i)];
    if (x.LunghCampo != y.LunghCampo || x.InizioCampo != y.InizioCampo) return false;
  }
  return true;
}

// Names are compared exactly here, so a change of case or of blanks makes the layouts differ.
// ValoriAltrove and CampiPerNome ignore such changes.
bool StessoLayout(const RecArchivio& a, const RecArchivio& b) {
  if (!StessePosizioni(a, b)) return false;
  for (int i = 1; i <= a.Arita && i <= MaxCampiArchivio; ++i)
    if (a.DatiCampi[static_cast<size_t>(i)].NomeCampo != b.DatiCampi[static_cast<size_t>(i)].NomeCampo) return false;
  return true;
}

// Works on a copy, so the session's own array keeps its fields hidden while the caller writes the
// stored flags.
std::unique_ptr<TINF_CAMPI> CampiComeMemorizzati(const TINF_CAMPI& campi) {
  auto r = std::make_unique<TINF_CAMPI>(campi);
  for (INF_CAMPI& c : *r) MostraCampoNascosto(c);
  return r;
}

void MostraCampoNascosto(INF_CAMPI& c) {
  // For a field that is not hidden the AttivoMemorizzato values are not current, and copying them
  // back would overwrite its real flags.
  if (!c.NascostoSessione) return;
  for (int v = 0; v < 2; ++v) {
    c.CampoAttivoOk_0Ana1Ric_Def[v] = c.AttivoMemorizzato_Def[v];
    c.CampoAttivoOk_0Ana1Ric_Att[v] = c.AttivoMemorizzato_Att[v];
  }
  c.NascostoSessione = false;
}

void NascondiCampoSessione(INF_CAMPI& c) {
  // The flags are saved at the first hiding only. A second call would save the false values
  // already set, and the stored choice would be lost.
  if (!c.NascostoSessione)
    for (int v = 0; v < 2; ++v) {
      c.AttivoMemorizzato_Def[v] = c.CampoAttivoOk_0Ana1Ric_Def[v];
      c.AttivoMemorizzato_Att[v] = c.CampoAttivoOk_0Ana1Ric_Att[v];
    }
  c.NascostoSessione = true;
  for (int v = 0; v < 2; ++v) c.CampoAttivoOk_0Ana1Ric_Def[v] = c.CampoAttivoOk_0Ana1Ric_Att[v] = false;
}

// Tells whether records written with one layout would be misread with the other. With equal
// slices, NOME, CITTA against CITTA, NOME gives true, since the same names have moved. NOME, VIA
// against NOME, INDIRIZZO gives false, a plain rename.
bool ValoriAltrove(const RecArchivio& disco, const RecArchivio& memoria) {
  if (!StessePosizioni(disco, memoria)) return true;
  // The same slices: only fields that traded places (two of one length moved: the same names in
  // another order) put a value elsewhere; names changed in place do not.
  std::vector<std::string> a, b;
  for (int i = 1; i <= disco.Arita && i <= MaxCampiArchivio; ++i) {
    a.push_back(Maiuscolo(TogliSpazi(disco.DatiCampi[static_cast<size_t>(i)].NomeCampo)));
    b.push_back(Maiuscolo(TogliSpazi(memoria.DatiCampi[static_cast<size_t>(i)].NomeCampo)));
  }
  if (a == b) return false;
  // The lists are known to differ in order or content. Once sorted they are equal only if the
  // names are the same and just their places changed.
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return a == b;
}

// A structure that is missing or holds bad numbers counts as not changed, so true means that a
// readable layout on disk puts values elsewhere.
bool StrutturaArchivioCambiata(const RecArchivio* archivio) {
  if (!archivio || archivio->NOME_ARCH7.empty()) return false;
  auto disco = std::make_unique<RecArchivio>();
  return LeggiLayoutSuDisco(archivio->NOME_ARCH7, *disco) && ValoriAltrove(*disco, *archivio);
}

std::vector<int> CampiPerNome(const RecArchivio& verso, const RecArchivio& da) {
  // The n-th field of a name matches the n-th field of that name: two fields of one name keep
  // their order.
  std::vector<int> m(static_cast<size_t>(std::max(verso.Arita, 0)) + 1, 0);
  // Marks the source fields already matched, so none is used twice. With verso A, B, A and da A, A
  // the result is 1, 0, 2: the second A takes the second source and B has none. Entry 0 of the
  // result is unused.
  std::vector<bool> preso(static_cast<size_t>(std::max(da.Arita, 0)) + 1, false);
  for (int i = 1; i <= verso.Arita && i <= MaxCampiArchivio; ++i) {
    const std::string nome = Maiuscolo(TogliSpazi(verso.DatiCampi[static_cast<size_t>(i)].NomeCampo));
    for (int j = 1; j <= da.Arita && j <= MaxCampiArchivio; ++j) {
      if (preso[static_cast<size_t>(j)] || Maiuscolo(TogliSpazi(da.DatiCampi[static_cast<size_t>(j)].NomeCampo)) != nome)
        continue;
      preso[static_cast<size_t>(j)] = true;
      m[static_cast<size_t>(i)] = j;
      break;
    }
  }
  // A field renamed in place (same count, same slice) is still that field.
  if (verso.Arita == da.Arita)
    for (int i = 1; i <= verso.Arita && i <= MaxCampiArchivio; ++i) {
      const INF_CAMPI& x = verso.DatiCampi[static_cast<size_t>(i)];
      const INF_CAMPI& y = da.DatiCampi[static_cast<size_t>(i)];
      // Both sides must still be unmatched, so a match by name wins over one by place. A third
      // field renamed from CAP to ZIP, with start and length unchanged, gives m[3] = 3.
      if (m[static_cast<size_t>(i)] == 0 && !preso[static_cast<size_t>(i)] && x.InizioCampo == y.InizioCampo &&
          x.LunghCampo == y.LunghCampo) {
        preso[static_cast<size_t>(i)] = true;
        m[static_cast<size_t>(i)] = i;
      }
    }
  return m;
}

// mappa must come from CampiPerNome(verso, da), in that order. base is changed in place and a
// field without a source is left alone, so the caller decides its value by what base holds at the
// start: the stored record keeps it, a blank text leaves it blank.
void RiportaCampiPerNome(const RecArchivio& da, const std::string& testo, const RecArchivio& verso,
                         const std::vector<int>& mappa, std::string& base) {
  std::string v;
  for (int i = 1; i <= verso.Arita && static_cast<size_t>(i) < mappa.size(); ++i) {
    const int j = mappa[static_cast<size_t>(i)];
    if (j <= 0) continue;
    EstraiCampoRecord(&da, testo, j, v);
    // The blanks are removed because the two slices may differ in length.
    ScriviCampo(&verso, base, TogliSpazi(v), i);
  }
}

bool SAVE_A1K(const std::string& nome, int32_t arita, int32_t codiceRecord, int32_t numeroArchivio,
              const TINF_CAMPI& campi) {
  // The new structure goes to a file of its own first (its own name, so two stations saving at
  // once never mix): the old one is replaced only once the new one is complete, so a failed save
  // never loses the layout.
  const std::string percorso = qoArcStr::PercorsoArchivi(nome, ".A1K");
  // Without a path there is no structure to replace, and no error is logged.
  if (percorso.empty()) return false;
  TQorTextFile f;
  f.CreateAside(percorso);
  if (!f.IsOpen()) {
    ControllaIoScrittura("SAVE_A1K");
    return false;
  }
  ScrittoreRighe w;
  // A field hidden from this session's user is stored as it was: hiding is this session's view.
  qoArcStr::ScriviStruttura(w, arita, codiceRecord, numeroArchivio, *CampiComeMemorizzati(campi));
  // Everything written out before the old file is copied away: a save that fails leaves no copy.
  if (!f.Write(w.Testo_) || !f.Flush()) {
    // Closed without Commit, so the old structure stays the one in use.
    f.Close();
    ControllaIoScrittura("SAVE_A1K");
    return false;
  }
  // Up to three earlier versions stay beside it.
  if (FileExists(percorso)) {
    // Done before Commit, after which the old version could no longer be copied. A copy that fails
    // goes through the I/O check but does not stop the save.
    CopyFile(percorso, qoArcStr::NomeCopiaStruttura(nome), true);
    ControllaIoScrittura("SAVE_A1K copia");
  }
  // The new file takes the old one's place in one step.
  if (!f.Commit()) {
    ControllaIoScrittura("SAVE_A1K");
    return false;
  }
  return true;
}

// Builds two opposite maps for each view, from field number to place among the active fields and
// back. With four fields of which 2 and 4 are active, the first map holds 0, 1, 0, 2, the second
// 2, 4, 0, 0, and the active count is 2. Call it again after a change of the active flags.
void CalcolaCampiAttivi(RecArchivio* archivio) {
  if (!archivio) return;
  const int arita = std::min(std::max(archivio->Arita, 0), MaxCampiArchivio);
  for (int v = 0; v <= 1; ++v) {
    // Clears the whole array and not just the archive's fields, so no place from an earlier,
    // longer list survives.
    for (INF_CAMPI& c : archivio->DatiCampi) c.CorrDaNumAAtt12_0Ana1Ric[v] = c.CorrDaAttANum21_0Ana1Ric[v] = 0;
    int j = 0;
    for (int i = 1; i <= arita; ++i) {
      if (!qoArcStr::Campo(archivio->DatiCampi, i).CampoAttivoOk_0Ana1Ric_Att[v]) continue;
      ++j;
      qoArcStr::Campo(archivio->DatiCampi, i).CorrDaNumAAtt12_0Ana1Ric[v] = j;
      // Indexed by the place j, not by the field i: the array's entries serve both maps, each with
      // its own meaning of the index.
      qoArcStr::Campo(archivio->DatiCampi, j).CorrDaAttANum21_0Ana1Ric[v] = i;
    }
    if (j == 0) {
      // No active field: every field counts as active in the view.
      for (int i = 1; i <= arita; ++i) {
        // The flags are set along with the maps, so code reading either finds the same fields
        // active.
        INF_CAMPI& c = qoArcStr::Campo(archivio->DatiCampi, i);
        c.CorrDaNumAAtt12_0Ana1Ric[v] = c.CorrDaAttANum21_0Ana1Ric[v] = i;
        c.CampoAttivoOk_0Ana1Ric_Att[v] = true;
      }
      archivio->AritaAtt2_0Ana1Ric[v] = archivio->Arita;
    } else {
      archivio->AritaAtt2_0Ana1Ric[v] = j;
    }
  }
}

// A number outside 0 to MaxCampiArchivio gives false and changes nothing. Otherwise the flag read
// from the structure is replaced by what the disk shows now, and a blank name counts as no table.
bool ControllaFileTabella(TINF_CAMPI& campi, int n) {
  if (n < 0 || n > MaxCampiArchivio) return false;
  INF_CAMPI& c = qoArcStr::Campo(campi, n);
  c.EsisteTabOk = TestoNonVuoto(c.NFTAB) && FileExists(UnisciPercorso(Cartelle.CartellaArchivi, c.NFTAB + ".tab"));
  return c.EsisteTabOk;
}

void ControllaTabelleCampi(TINF_CAMPI& campi) {
  for (int i = 1; i <= MaxCampiArchivio; ++i) ControllaFileTabella(campi, i);
}

// Only blank names are filled, so names read from the structure are kept. It needs TipoArc7 and
// the field names to be set already.
void CompletaNomiFileCampi(RecArchivio* archivio) {
  if (!archivio) return;
  for (INF_CAMPI& c : archivio->DatiCampi) {
    if (TestoVuoto(c.NFTAB)) c.NFTAB = CreaNomeFileCampo(archivio->TipoArc7, c.NomeCampo, c.NFTAB);
    if (TestoVuoto(c.NFINF)) c.NFINF = CreaNomeFileCampo(archivio->TipoArc7, c.NomeCampo, c.NFINF);
  }
}

// Fields start active in both views, both as stored default and as current flag, so a new field is
// visible until something turns it off.
void AzzeraDatiCampi(TINF_CAMPI& campi) {
  for (INF_CAMPI& c : campi) {
    c = INF_CAMPI{};
    c.CampoAttivoOk_0Ana1Ric_Def[0] = c.CampoAttivoOk_0Ana1Ric_Def[1] = true;
    c.CampoAttivoOk_0Ana1Ric_Att[0] = c.CampoAttivoOk_0Ana1Ric_Att[1] = true;
  }
}

// ---------------------------------------------------------------------------------------------
// Shared options NAME.DAT

void AzzeraDatiArchMulti(RecArchivio* archivio) {
  if (!archivio) return;
  REC_DATILOC& d = archivio->DAT;
  // Read before anything is set and left unchanged: the caller must have settled the type first.
  // It picks the defaults, for example sorting by field 3 for items and by field 1 otherwise.
  const bool articoli = d.TipoArchArticoliOk;
  d.ControllarePivaOk = d.ControllareCFisOk = d.AggiornareCapOk = !articoli;
  d.ContrDuplInserOk = d.ContrDuplFinalOk = d.InserCodAutoOk = d.ORDINA_CRESCENTE_OK = true;
  d.InsCodBarAutoOk = articoli;
  d.GestScadenzaOk = d.ArchModifOk = false;
  d.ggAvvisoScadenza = 7;
  d.NUMC_CODICE_AUT = articoli ? 1 : 8;
  d.NumCCodBarAuto = articoli ? 2 : 8;
  d.CAMPO_EL_CONTR = 1;
  d.LUNG_CODICE_AUT = 4;
  d.N1CAMPO_ORDINA = d.N2CAMPO_ORDINA = articoli ? 3 : 1;
  d.UltimoCodBar = d.PrecCodBar = 21000000;
  d.TP_ORDINA_AUTO = d.NumMagazzini = 0;
  d.NumCodFornit = d.PasCodFornit = d.NumDescrDoc = d.TpVisMessNote = 1;
  d.NomeFArchivio7.clear();
  d.NomeElementoArchivio7.clear();
  for (auto& s : d.NomiPagInsAnag) s.clear();
}

bool SaveDatiArchMulti(RecArchivio* archivio) {
  if (!archivio || Rete.UscitaRete) return false;
  ScrittoreRighe w;
  ScriviRigheTabella(w, archivio->DAT, qoArcStr::kRigheDat);
  // Follows the bar code just put in the text, as LoadDatiArchMulti does after reading, so a later
  // difference between the two means a change since then.
  archivio->DAT.PrecCodBar = archivio->DAT.UltimoCodBar;
  return SalvaFileArchivio(qoArcStr::PercorsoArchivi(archivio->NOME_ARCH7, ".DAT"), w.Testo_, "SaveDatiArchMulti");
}

void LoadDatiArchMulti(RecArchivio* archivio) {
  if (!archivio) return;
  // These defaults remain when the network is being left or the file cannot be opened.
  AzzeraDatiArchMulti(archivio);
  if (Rete.UscitaRete) return;
  REC_DATILOC& d = archivio->DAT;
  TQorTextFile f;
  f.OpenRead(qoArcStr::PercorsoArchivi(archivio->NOME_ARCH7, ".DAT"));
  if (ControllaIoLettura("LoadDatiArchMulti") && f.IsOpen()) {
    LettoreRighe r(f);
    LeggiRigheTabella(r, d, qoArcStr::kRigheDat);
    d.PrecCodBar = d.UltimoCodBar;
    f.Close();
    SegnalaDatiErrati(r.Errore, archivio->NOME_ARCH7);
  }
  d.NomeFArchivio7 = LeggiNomeArchivio(archivio);
  if (TestoVuoto(d.NomeElementoArchivio7)) d.NomeElementoArchivio7 = d.NomeFArchivio7;
}

// ---------------------------------------------------------------------------------------------
// Workstation options NAME_m.Dat

void AzzeraDatiArchMono(RecArchivio* archivio) {
  if (!archivio) return;
  // Resets the shared options too, so this must never follow a load of NAME.DAT whose values are
  // still wanted.
  AzzeraDatiArchMulti(archivio);
  REC_DATILOC& d = archivio->DAT;
  const bool articoli = d.TipoArchArticoliOk;
  d.RicercaInversaOk = false;
  d.NumElemRicerca = 3000;
  d.NomeFEtichette.clear();
  d.GestFotoOk = d.VisFotoInsOk = d.VisFotoRicOk = articoli;
  d.VisColrRicOk = d.VisCatgRicOk = d.GestCartInCampoOk = d.CreatoEC_Ok = false;
  d.ChiediTabRicRapidaOk = d.StCampoAggEstContOk = d.SegnErrIndEmailOk = false;
  d.GestColoreOk = d.VisCommTabAnaOk = d.GestNomiPagInsAnagOk = true;
  for (size_t k = 1; k <= 5; ++k) d.VisPagInsAnagOk[k] = true;
  d.RicSoloLettNumDefOk = d.RicSoloLettNumAttOk = d.GestireRicercaRapidaOk = true;
  d.TpVisHelpIns = 1;
  d.TpRicAttivo = 2;
  // The history belongs to the archive type, so this empties it for every descriptor of that type.
  for (auto& s : StatoArchivi.StoriaRicerche[static_cast<size_t>(TrovaIndiceArchivio(archivio->TipoArc7))]) s.clear();
  d.StrRicercaRapida.clear();
  d.CampoAggiuntivoStEstC.clear();
  d.TpAttivaCampi = 0;
  // The defaults above used the type as it was on entry. The one set here serves later calls, such
  // as the second reset of the shared options inside LoadDatiArchMulti.
  d.TipoArchArticoliOk = ControllaTipoArticoli(0, archivio->TipoArc7);
  AggiornaRicercaRapida(archivio);
}

void SaveDatiArch(RecArchivio* archivio) {
  if (!archivio) return;
  ScrittoreRighe w;
  ScriviRigheTabella(w, *archivio, qoArcStr::kRigheDatPostazione);
  // The result can be dropped, because a failure has already been shown to the user.
  SalvaFileArchivio(qoArcStr::PercorsoArchivi(archivio->NOME_ARCH7, "_m.Dat", true), w.Testo_, "SaveDatiArch");
}

void LoadDatiArchMono(RecArchivio* archivio) {
  if (!archivio) return;
  // The order matters. This reset settles the type and clears both groups of options, then
  // LoadDatiArchMulti fills the shared ones for that type, and last come the station's own.
  // Swapping the first two would wipe the shared options just loaded.
  AzzeraDatiArchMono(archivio);
  LoadDatiArchMulti(archivio);
  if (Rete.UscitaRete) return;
  TQorTextFile f;
  f.OpenRead(qoArcStr::PercorsoArchivi(archivio->NOME_ARCH7, "_m.Dat", true));
  if (!ControllaIoLettura("LoadDatiArchMono") || !f.IsOpen()) return;
  REC_DATILOC& d = archivio->DAT;
  LettoreRighe r(f);
  LeggiRigheTabella(r, *archivio, qoArcStr::kRigheDatPostazione);
  // Like the names in the structure, a label file name that leads out of its folder is dropped.
  if (!NomeFileInCartella(d.NomeFEtichette, archivio->NOME_ARCH7 + "_m.Dat")) d.NomeFEtichette.clear();
  // The setting in force is not stored. It starts from the saved default and may then change
  // during the session.
  d.RicSoloLettNumAttOk = d.RicSoloLettNumDefOk;
  AggiornaRicercaRapida(archivio);
  f.Close();
  SegnalaDatiErrati(r.Errore, archivio->NOME_ARCH7);
}

// The two files are independent: a failure of the shared one does not keep the station's own from
// being written.
void SalvaDatiArchivio(RecArchivio* archivio) {
  SaveDatiArchMulti(archivio);
  SaveDatiArch(archivio);
}

// ---------------------------------------------------------------------------------------------
// Active fields of this workstation NAME_c.Dat

void SaveCorrispLoc(RecArchivio* archivio) {
  // The file exists for multi-user use only, and LoadCorrispLoc skips it under the same
  // conditions.
  if (!archivio || !Rete.MultiUtenteOk || Rete.UscitaRete) return;
  ScrittoreRighe w;
  const int arita = std::min(archivio->Arita, MaxCampiArchivio);
  // Saves the flags as they were before any hiding; otherwise a field hidden for one session would
  // stay off in later ones.
  const auto campi = CampiComeMemorizzati(archivio->DatiCampi);
  for (int i = 1; i <= arita; ++i) ScriviRigheTabella(w, qoArcStr::Campo(*campi, i), qoArcStr::kRigheCorrisp);
  SalvaFileArchivio(qoArcStr::PercorsoArchivi(archivio->NOME_ARCH7, "_c.Dat", true), w.Testo_, "SaveCorrispLoc");
}

void LoadCorrispLoc(const std::string& nome, int32_t arita, TINF_CAMPI& campi) {
  const int n = std::min<int>(arita, MaxCampiArchivio);
  for (int i = 1; i <= n; ++i) {
    INF_CAMPI& c = qoArcStr::Campo(campi, i);
    // The archive's own defaults come first, so a station that has never saved a choice, or a
    // single-user one, shows what the structure says.
    c.CampoAttivoOk_0Ana1Ric_Att[0] = c.CampoAttivoOk_0Ana1Ric_Def[0];
    c.CampoAttivoOk_0Ana1Ric_Att[1] = c.CampoAttivoOk_0Ana1Ric_Def[1];
  }
  if (!Rete.MultiUtenteOk || Rete.UscitaRete) return;
  TQorTextFile f;
  f.OpenRead(qoArcStr::PercorsoArchivi(nome, "_c.Dat", true));
  if (!ControllaIoLettura("LoadCorrispLoc") || !f.IsOpen()) return;
  LettoreRighe r(f);
  // The lines are matched to fields by number, not by name.
  for (int i = 1; i <= n; ++i) LeggiRigheTabella(r, qoArcStr::Campo(campi, i), qoArcStr::kRigheCorrisp);
  f.Close();
  SegnalaDatiErrati(r.Errore, nome + "_c.Dat");
}

// ---------------------------------------------------------------------------------------------

void CreaRecArchivio(RecArchivio*& archivio) {
  archivio = new RecArchivio;
  // Set before the resets, since AzzeraDatiArchMono uses the type to find the history and to
  // settle the items flag. The object made here belongs to the caller.
  archivio->TipoArc7 = APersonale78;
  AzzeraDatiArchMulti(archivio);
  AzzeraDatiArchMono(archivio);
  AzzeraDatiCampi(archivio->DatiCampi);
}

std::string FormattaRealeEsteso(double x) { return FormattaRealeEsponente(x, 14); }

// Writes the values, then vuote empty lines, then the marker: two values and vuote 3 give six
// lines. Values are written unfiltered, so one with a line break would take up more than one line.
bool SalvaConfigurazioneRighe(const std::string& file, const std::vector<std::string>& valori, int vuote) {
  std::string testo;
  for (const std::string& v : valori) testo += v + "\r\n";
  for (int i = 0; i < vuote; ++i) testo += "\r\n";
  testo += std::string(MarcatoreConfigurazione) + "\r\n";
  try {
    return ScriviFileArchivio(file, testo, "SalvaIn");
  } catch (const EInOutError&) {
    return false;  // logged; the old file stays whole
  }
}

// n should be the number of values saved, since a larger one also takes in the empty lines and the
// marker. valori is replaced only after a complete read, so after a failure the caller still has
// its old values.
bool CaricaConfigurazioneRighe(const std::string& file, size_t n, std::vector<std::string>& valori) {
  TQorTextFile f;
  if (!f.OpenRead(file)) {
    ControllaIoLettura("CaricaDa");
    return false;
  }
  std::vector<std::string> letti;
  try {
    std::string riga;
    while (letti.size() < n && LeggiRigaArchivio(f, riga)) letti.push_back(riga);
  } catch (const EInOutError&) {
    ControllaIoLettura("CaricaDa");
    return false;
  }
  f.Close();
  // A short file is filled up with empty texts: three lines read for n = 5 give two empty values
  // at the end, so the caller can index up to n.
  letti.resize(n);
  valori = std::move(letti);
  return true;
}
