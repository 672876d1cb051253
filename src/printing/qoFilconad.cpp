/*
 * Turns the current document, held in TestataDoc and ListaRigheDoc, into fixed-width text records
 * and puts them in a file. EsportaFilconad drives the work: after the user's confirmation it has
 * CreaRecordFilconad build the whole text in memory, then hands it to Accoda or Crea, so the disk
 * is not touched until the last record is ready. The record builders join fields that small
 * helpers cut or fill to their column width. ParametriFilconad is the shared state: it decides the
 * layout, the file name and whether to append, so CaricaParametriFilconad must run first for the
 * saved settings to count.
 */
#include "printing/qoFilconad.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>

#include "archive/qoArcFile.h"
#include "archive/qoRecTab.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoServizi.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/FileLock.h"
#include "platform/os/QorFile.h"

RecParametriFilconad ParametriFilconad;

namespace qoFilconad {

using P = RecParametriFilconad;
// The order of these entries is the order of the lines in the settings file. Loading and saving
// both walk this table, so they stay in step; moving an entry changes the meaning of files already
// saved.
constexpr RigaRecord<P> kRighe[] = {
    Riga<&P::CodiceFornitore>(),
    Riga<&P::Cartella>(),
    Riga<&P::Variante>(),
    Riga<&P::Unico>(),
    Riga<&P::EstensioneTxt>(),
};

// Attempts at a file that cannot be opened; a failed write is not tried again.
constexpr int kTentativi = 3;

// A value cut to its width, then right-aligned with blanks.
std::string Destra(const std::string& v, size_t n) {
  // The cut comes first because n - t.size() is unsigned and would wrap to a huge length for a
  // longer text. With n = 5, "ABC" gives two blanks and "ABC".
  const std::string t = v.substr(0, std::min(v.size(), n));
  return std::string(n - t.size(), ' ') + t;
}
// Cut to its width, then blanks on the right.
std::string Sinistra(const std::string& v, size_t n) {
  const std::string t = v.substr(0, std::min(v.size(), n));
  return t + std::string(n - t.size(), ' ');
}
// Cut to its width, then zeros on the left.
std::string Zeri(const std::string& v, size_t n) {
  const std::string t = v.substr(0, std::min(v.size(), n));
  return std::string(n - t.size(), '0') + t;
}
std::string Spazi(size_t n) { return std::string(n, ' '); }
// The supplier code is written whole, right-aligned when shorter than its width.
std::string Fornitore(const std::string& codice, size_t n) {
  return codice.size() >= n ? codice : std::string(n - codice.size(), ' ') + codice;
}

// A number with implied decimals: the figure of the format code without comma, dots and blanks.
std::string Cifre(int codice, double x) {
  // Only commas, dots and blanks are dropped, so a text such as "1.234,50" becomes "123450" and a
  // minus sign would stay. The reader of the record must know where the decimals start.
  std::string t = FormattaNumero(codice, false, x);
  std::string r;
  for (char c : t)
    if (c != ',' && c != '.' && c != ' ') r += c;
  return r;
}
std::string Dec3(double x) { return Cifre(15, x); }
std::string Dec2(double x) { return Cifre(12, x); }

// A delivery-note date text as yymmdd; short texts without "/" stay as they are (blank stays blank).
std::string DataAAMMGG(const std::string& testo) {
  // Six characters without a slash, such as "240201", are taken as already in the final form;
  // "1/2/24" is as short but has slashes, so it is converted.
  if (testo.size() >= 7 || testo.find('/') != std::string::npos) return FormattaDataAAMMGG(testo);
  return testo;
}

// What a header takes from the document lines. Contatore grows by one at each header and is
// repeated in the item records below it, which is their only link to that header.
struct Testata {
  int Contatore = 0;
  std::string NumeroDdt, DataDdt, PuntoVendita;
};

std::string RecordTestata(const Testata& t, int variante) {
  const RecTestataDoc& d = TestataDoc;
  const std::string lettera = d.NotaCredito ? "N" : "F";
  const std::string fornitore = TogliSpazi(ParametriFilconad.CodiceFornitore);
  const std::string gdo = TogliSpazi(d.Risposte[6]);
  // The shared start is 2 + 5 + 6 + 6 + 6 + 6 = 31 characters. Each case adds 97 more, or 69 in
  // variant 3, to reach 128 or 100, so a width changed in a case must be balanced by its blanks.
  std::string r = "01" + Zeri(std::to_string(t.Contatore), 5) + Zeri(LeggiNumeroDocumento(), 6) +
                  Sinistra(FormattaDataAAMMGG(FormattaData(d.GiornoDoc, d.MeseDoc, d.AnnoDoc)), 6) +
                  Zeri(t.NumeroDdt, 6) + Destra(t.DataDdt, 6);
  // Only the layouts of variants 0 and 1 carry the document total. Variants 3 and 5 leave out the
  // N or F letter, and 5 the supplier code too.
  switch (variante) {
    case 1:
      r += Spazi(9) + Fornitore(fornitore, 6) + Spazi(1) + Destra(gdo, 6) + Spazi(24) + Destra(t.PuntoVendita, 15) +
           Spazi(1) + lettera + "EUR" + Spazi(18) + Zeri(Dec2(d.TotaleDocumento), 13);
      break;
    case 2:
    case 4:
      r += Fornitore(fornitore, 15) + Spazi(1) + Destra(gdo, 15) + Spazi(15) + Destra(t.PuntoVendita, 15) + Spazi(1) +
           lettera + "EUR" + Spazi(31);
      break;
    case 3:
      r += Fornitore(fornitore, 15) + Spazi(31) + Destra(t.PuntoVendita, 15) + Spazi(8);
      break;
    case 5:
      r += Spazi(46) + Destra(t.PuntoVendita, 15) + Spazi(2) + "EUR" + Spazi(31);
      break;
    default:
      r += Spazi(9) + Fornitore(fornitore, 6) + Spazi(13) + lettera + Spazi(21) + Destra(gdo, 11) + Spazi(23) +
           Zeri(Dec2(d.TotaleDocumento), 13);
      break;
  }
  return r + "\r\n";
}

std::string RecordArticolo(const RecRigaDoc& riga, const std::string& descrizione, int contatore, int variante) {
  const RecRigaLista& l = riga.Riga;
  double netto = l.Prezzo * CalcolaFattoreSconto(l.Sconto1, l.Sconto2, l.Sconto3);
  // When the document's prices include VAT, the factor divides it out: 12.20 with a factor of 1.22
  // gives 10.00.
  if (PrezziConIvaDoc()) netto /= CalcolaFattoreIva(l.CodiceIva);
  // Rounded before the multiplication, so that the amount follows from the rounded unit price and
  // not from decimals the record does not show.
  netto = ArrotondaNumero(15, netto);
  const double importo = netto * l.Quantita;
  const double aliquota = CalcolaAliquotaEffettiva(l.CodiceIva);
  const std::string esente = aliquota != 0 ? " " : "1";
  // The rate is written as a whole number without sign: 4 gives "04", 22 gives "22".
  const std::string perc = Zeri(std::to_string(static_cast<long>(std::fabs(std::nearbyint(aliquota)))), 2);
  const std::string omaggio = (variante == 0 || variante == 1) ? "2" : "6";
  // "1" marks a line that is paid for. A zero price, or a description RigaOmaggio recognises, gets
  // the gift code, which is "2" in variants 0 and 1 and "6" in the others.
  const std::string segno = l.Prezzo != 0 ? (RigaOmaggio(descrizione) ? omaggio : "1") : omaggio;

  std::string codice;
  if (variante == 1)
    codice = Zeri(l.Codice, 15);
  else if (variante == 3)
    codice = Sinistra(l.Codice, 15);
  else
    codice = Destra(l.Codice, 15);
  // This part is 87 characters long in every variant. The tail below adds 13 in variants 3 and 4
  // and 41 in the others, for 100 or 128.
  std::string r = "02" + Zeri(std::to_string(contatore), 5) + codice + Sinistra(descrizione, 30) +
                  Destra(l.UnitaMisura, 2) + Zeri(Dec2(l.Quantita), 7) +
                  Zeri(variante == 4 ? Dec2(netto) : Dec3(netto), 9) +
                  Zeri(variante == 1 || variante == 3 ? Dec2(importo) : Dec3(importo), 9) + "0000" + esente + perc +
                  " ";
  if (variante == 3)
    r += std::string(TestataDoc.NotaCredito ? "R" : " ") + Spazi(12);
  else
    r += segno + Spazi(variante == 4 ? 12 : 40);
  return r + "\r\n";
}

// NonAperto lets EsportaFilconad try again; Fallito makes it stop.
enum class Esito { Fatto, NonAperto, Fallito };

// The single file with the text at its end, written aside and put in place whole, so that a
// station killed or a disk filled mid-write leaves the file as it was. The file must open for
// writing (a file it may not write is reported, never replaced); its lock keeps two stations from
// appending at once, and a station that waited on a file replaced meanwhile starts again on the
// new one.
Esito Accoda(const std::string& percorso, const std::string& testo) {
  for (int giro = 0; giro < 20; ++giro) {
    TQorFile f;
    if (!f.OpenReadWrite(percorso)) return Esito::NonAperto;
    TFileLock blocco;
    if (!blocco.Lock(f.Handle())) return Esito::NonAperto;
    TQorFile attuale;
    struct stat a{}, b{};
    if (!attuale.OpenRead(percorso) || fstat(f.Handle(), &a) != 0 || fstat(attuale.Handle(), &b) != 0)
      return Esito::NonAperto;
    // The lock belongs to the open file, not to its name, and Commit puts another file under that
    // name. Same inode and device mean the name still leads to the locked file; without this check
    // the text could be added to an outdated copy and another station's invoice lost.
    if (a.st_ino != b.st_ino || a.st_dev != b.st_dev) continue;
    attuale.Close();
    const int64_t n = f.SizeBytes();
    std::string contenuto(static_cast<size_t>(std::max<int64_t>(n, 0)), '\0');
    if (n < 0 || (n > 0 && !f.ReadBytes(contenuto.data(), n))) return Esito::NonAperto;
    contenuto += testo;
    // blocco is still in scope here, so the lock covers the replacement too.
    TFileAside nuovo;
    if (!nuovo.Create(percorso)) return Esito::NonAperto;
    if (!nuovo.Write(contenuto.data(), contenuto.size()) || !nuovo.Commit()) return Esito::Fallito;
    return Esito::Fatto;
  }
  return Esito::NonAperto;
}

// A new file written aside and put in place whole; with mantieni an existing file is never replaced.
Esito Crea(const std::string& percorso, const std::string& testo, bool mantieni) {
  TFileAside a;
  if (!a.Create(percorso)) return Esito::NonAperto;
  if (!a.Write(testo.data(), testo.size())) return Esito::Fallito;
  // Without permission to replace, Commit fails if another station has made the file since
  // EsportaFilconad looked. That counts as NonAperto, so the next attempt finds the file and
  // appends to it.
  if (!a.Commit(0666, !mantieni)) return a.LastError() == ioFileExists ? Esito::NonAperto : Esito::Fallito;
  return Esito::Fatto;
}

}  // namespace qoFilconad

std::string PercorsoParametriFilconad() { return UnisciPercorso(Cartelle.CartellaServer, "Filconad.dat"); }

void CaricaParametriFilconad() {
  // Cleared first, so a missing file leaves the defaults and not the values loaded before.
  ParametriFilconad = {};
  const std::string percorso = PercorsoParametriFilconad();
  TQorTextFile file;
  if (!file.OpenRead(percorso)) return;
  LettoreRighe r(file);
  LeggiRigheTabella(r, ParametriFilconad, qoFilconad::kRighe);
  file.Close();
  if (r.Errore) MostraErrore("Dati numerici errati in: " + percorso);
}

bool SalvaParametriFilconad() {
  ScrittoreRighe w;
  ScriviRigheTabella(w, ParametriFilconad, qoFilconad::kRighe);
  return SalvaFileArchivio(PercorsoParametriFilconad(), w.Testo_, "SalvaParametriFilconad");
}

int VarianteFilconad() {
  const int v = ParametriFilconad.Variante;
  return v >= 0 && v <= 5 ? v : 0;
}

std::string NomeFileFilconad(const std::string& riferimento) {
  const RecParametriFilconad& p = ParametriFilconad;
  std::string nome = "FILCONAD-" + std::to_string(p.Variante);
  // With variant 2 and reference "15" the name is "FILCONAD-2-15.", for the single file
  // "FILCONAD-2."; the final dot stays even without "txt".
  nome += p.Unico ? "." : "-" + riferimento + ".";
  if (p.EstensioneTxt) nome += "txt";
  const std::string cartella = TestoVuoto(p.Cartella) ? RisolviCartellaImpostata(Cartelle.CartellaScambio) : p.Cartella;
  return UnisciPercorso(cartella, nome);
}

std::string CreaChiaveFilconad(int anno, int32_t numero) {
  return std::to_string(anno) + " Fatt " + qoFilconad::Destra(std::to_string(numero), 4);
}

std::string CreaRecordFilconad() {
  using namespace qoFilconad;
  const int variante = VarianteFilconad();
  std::string testo;
  Testata t;
  bool testataScritta = false;
  for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) {
    const std::string descrizione = TogliDoppiSpazi(Maiuscolo(r->Riga.Descrizione));
    if (CopiaTesto(descrizione, 1, 6) == "DDT N.") {
      const std::string resto = TogliSpazi(CopiaDa(descrizione, 7));
      // Positions count from 1. "DDT N. 123 DEL 01/02/24 PV 7" leaves "123 DEL 01/02/24 PV 7": the
      // blank is at 4, the number is "123", and the date text starts at 4 + 5 = 9, past "DEL ".
      const int spazio = PosizioneCarattere(' ', resto);
      const std::string numero = spazio > 0 ? CopiaTesto(resto, 1, spazio - 1) : resto;
      const std::string data = spazio > 0 ? CopiaDa(resto, spazio + 5) : std::string();
      t.Contatore++;
      t.NumeroDdt = EstraiCifre(numero);
      const int pv = PosizioneTesto("PV", Maiuscolo(data));
      // The shop after "PV" in the line wins over the one given for the whole document.
      t.PuntoVendita = pv > 0 ? TogliSpazi(CopiaTesto(data, pv + 2, 30)) : TogliSpazi(TestataDoc.Risposte[5]);
      t.DataDdt = DataAAMMGG(data);
      testo += RecordTestata(t, variante);
      testataScritta = true;
      continue;
    }
    if (!testataScritta) {
      // Items that come before any delivery note still need a header. Its empty number is written
      // as six zeros and its empty date as six blanks.
      t = {t.Contatore + 1, "", "", TogliSpazi(TestataDoc.Risposte[5])};
      testo += RecordTestata(t, variante);
      testataScritta = true;
    }
    testo += RecordArticolo(*r, descrizione, t.Contatore, variante);
  }
  return testo;
}

bool EsportaFilconad(const std::string& riferimento) {
  using namespace qoFilconad;
  const std::string percorso = NomeFileFilconad(riferimento);
  if (!ChiediSiNo("Confermi esportazione su Filconad \"" + percorso + "\"")) return false;
  const std::string testo = CreaRecordFilconad();
  const bool unico = ParametriFilconad.Unico;
  // The text is built once, but the existence of the file is checked again at each attempt,
  // because another station may have created it in between.
  for (int tentativo = 0; tentativo < kTentativi; ++tentativo) {
    // The single file is appended to while it is there; it is made only when missing, so what the
    // earlier invoices wrote is never emptied.
    const Esito e = unico && FileExists(percorso) ? Accoda(percorso, testo) : Crea(percorso, testo, unico);
    if (e == Esito::Fatto) {
      MostraMessaggio("Fine scrittura su file");
      return true;
    }
    if (e == Esito::Fallito) {
      MostraErrore("Errore di scrittura su " + percorso + ": il file è rimasto com'era");
      return false;
    }
    MostraErrore("Scrittura su " + percorso);
  }
  return false;
}

void AzzeraStatoFilconad() { ParametriFilconad = {}; }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoFilconad);
