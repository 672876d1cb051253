#include "shell/qoSavPer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <utility>
#include <vector>

#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoRegistraz.h"
#include "common/qolibDate.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/Encoding.h"
#include "platform/os/JournalStation.h"
#include "platform/os/QorFile.h"
#include "shell/qoCopiaCartella.h"
#include "common/qoCartProg.h"

bool EstensioneEsclusa(const std::string& nomeFile) {
  const std::string nome = ExtractFileName(nomeFile);
  const size_t punto = nome.rfind('.');
  if (punto == std::string::npos || punto == 0) return true;
  std::string est = nome.substr(punto + 1);
  for (char& c : est) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (est.size() < 2 || est.size() > 3) return true;
  for (const char* x : {"EXE", "DLL", "HLP", "RTF", "INF", "DB", "CAP"})
    if (est == x) return true;
  return false;
}

bool CopiaInvariata(const std::string& origine, const std::string& copia) {
  const std::string c = Cp1252ToUtf8(copia);
  const size_t barra = c.rfind('/');
  const int cartella =
      open(barra == std::string::npos ? "." : barra == 0 ? "/" : c.substr(0, barra).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool uguale = cartella >= 0 && CopiaUguale(origine, cartella, c.substr(barra + 1), nullptr, nullptr);
  if (cartella >= 0) close(cartella);
  return uguale;
}

namespace {

// Whether the backup rules take the file at all.
// The locks of the data folder are no data, and a copy's opening and closing one would let go of
// the lock this process holds on it while it copies.
bool PresoDalSalvataggio(const std::string& origine) { return !EstensioneEsclusa(origine) && !FileBloccoDati(origine); }

// The copy's place in the folder, or empty when the backup rules leave the file out. With the date
// check a file is left out only when its copy is known to hold it as it is now (CopiaUguale): a
// copy merely not older may be of another day (a restore of an older backup puts older times
// back), and one of the same size and time as the medium keeps it may hold a change made within
// the medium's step; skipping either would make the backup a mix of two moments.
std::string DestinazioneCopia(const std::string& cartella, const std::string& origine, TDateTime) {
  if (!PresoDalSalvataggio(origine)) return {};
  const std::string destinazione = IncludeTrailingPathDelimiter(cartella) + ExtractFileName(origine);
  if (ParametriSys.OttimizzaSalvataggioOk && CopiaInvariata(origine, destinazione)) return {};
  return destinazione;
}

// The same rules, the copy planned into a whole copy under relativo (its record consulted).
bool Pianifica(TCopiaInCartella& copia, const std::string& origine, const std::string& relativo) {
  if (!PresoDalSalvataggio(origine) || (ParametriSys.OttimizzaSalvataggioOk && copia.Invariata(origine, relativo)))
    return false;
  copia.Aggiungi(origine, relativo);
  return true;
}

}  // namespace

EsitoCopiaFile CopiaFileAggiornatoEsito(const std::string& cartella, const std::string& origine, TDateTime dataOrigine) {
  const std::string destinazione = DestinazioneCopia(cartella, origine, dataOrigine);
  if (destinazione.empty()) return EsitoCopiaFile::Saltato;
  // The platform's copy keeps the last-write time, which the next backup compares.
  if (!CopyFile(origine, destinazione, true)) {
    MostraErrore("Nell'apertura del file: " + origine);
    return EsitoCopiaFile::Errore;
  }
  return EsitoCopiaFile::Copiato;
}

EsitoCopiaFile PianificaFileAggiornato(TCopiaInCartella& copia, const std::string& origine, TDateTime) {
  return Pianifica(copia, origine, ExtractFileName(origine)) ? EsitoCopiaFile::Copiato : EsitoCopiaFile::Saltato;
}

bool CopiaFileAggiornato(const std::string& cartella, const std::string& origine, TDateTime dataOrigine) {
  return CopiaFileAggiornatoEsito(cartella, origine, dataOrigine) == EsitoCopiaFile::Copiato;
}

std::string TestoDataSalvataggio() { return " >>> Ultimo salvataggio >>> " + FormattaDataOraLog() + "\r\n"; }

void ScriviDataSalvataggio(const std::string& cartella) {
  TQorTextFile f;
  const std::string percorso = IncludeTrailingPathDelimiter(cartella) + "0-Data.txt";
  // A date file that cannot be written is left out; the copy goes on.
  if (!f.CreateAside(percorso)) return;
  std::string riga = TestoDataSalvataggio();
  riga.resize(riga.size() - 2);
  f.WriteLine(riga);
  f.Commit();
}

namespace qoSavPer {
namespace {

// The files of a folder that match the mask, by the backup rules, into the copy; false when the
// folder listed nothing. giaCopiati and sottocartella as CopiaCartella has them.
bool PianificaCartella(TCopiaInCartella& copia, const std::string& origine, const std::string& maschera,
                       std::set<std::string>* giaCopiati, const std::string& sottocartella) {
  const std::string m = TestoVuoto(maschera) ? "*.*" : maschera;
  const std::string src = IncludeTrailingPathDelimiter(origine);
  const auto voci = ListFolder(src, m, lfAll, true);
  for (const TFileInfo& v : voci) {
    if (v.IsDir) continue;
    std::string nomeMaiuscolo = v.Name;
    for (char& c : nomeMaiuscolo) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The station's journal key stays in its program folder: a support folder or a backup of a
    // program folder used as data folder would hand it to whoever reads them.
    if (nomeMaiuscolo == Maiuscolo(kFileChiaveStazione)) continue;
    std::string sotto;
    if (giaCopiati && !sottocartella.empty() && giaCopiati->count(nomeMaiuscolo)) {
      // A data file of the same name is already there: this one keeps its own place.
      sotto = sottocartella + "/";
    } else if (giaCopiati && !EstensioneEsclusa(v.Name)) {
      giaCopiati->insert(nomeMaiuscolo);
    }
    Pianifica(copia, src + v.Name, sotto + v.Name);
  }
  return !voci.empty();
}

void PianificaFoto(TCopiaInCartella& copia, const std::string& origine) {
  if (!ParametriSys.SalvaFotoOk) return;
  const std::string src = IncludeTrailingPathDelimiter(origine) + "Dati/";
  for (int n = 0; n <= 9; ++n) {
    const std::string sotto = "Dati/d" + std::to_string(n) + "/";
    for (const TFileInfo& v : ListFolder(src + "d" + std::to_string(n) + "/", "F*.jpg", lfFiles, true))
      Pianifica(copia, src + "d" + std::to_string(n) + "/" + v.Name, sotto + v.Name);
  }
}

void PianificaImpostazioni(TCopiaInCartella& copia) {
  for (const char* nome : {"qoSys.dat", "qoultima.dat", "CLIENTI_m.Dat", "FORNITOR_m.Dat", "ARTICOLI_m.Dat"}) {
    const std::string origine = PercorsoProgramma(nome);
    if (FileExists(origine)) copia.Aggiungi(origine, nome);
  }
}

}  // namespace
}  // namespace qoSavPer

bool CopiaCartella(const std::string& origine, const std::string& destinazione, const std::string& maschera,
                   bool mostraAttesa, std::set<std::string>* giaCopiati, const std::string& sottocartella) {
  const std::string esito = "Copia dei dati non eseguita";
  if (!SospensionePossibile(esito)) return false;
  TCopiaInCartella copia(destinazione);
  if (!copia.Apri()) return false;
  if (mostraAttesa) MostraAttesa("Copia di backup su " + copia.Cartella());
  TSospendiRegistrazioni ferme(esito);
  if (!ferme.Attiva()) {
    if (mostraAttesa) ChiudiAttesa();
    return false;
  }
  copia.DopoLettura([&ferme] { ferme.Riprendi(); });
  const bool trovati = qoSavPer::PianificaCartella(copia, origine, maschera, giaCopiati, sottocartella);
  const bool ok = trovati && copia.Completa(TestoDataSalvataggio());
  if (mostraAttesa) ChiudiAttesa();
  return ok;
}

bool CopiaCartellaCompleta(const std::string& origine, const std::string& destinazione, const std::string& maschera,
                           bool mostraAttesa) {
  const bool prima = ParametriSys.OttimizzaSalvataggioOk;
  ParametriSys.OttimizzaSalvataggioOk = false;
  const bool esito = CopiaCartella(origine, destinazione, maschera, mostraAttesa);
  ParametriSys.OttimizzaSalvataggioOk = prima;
  return esito;
}

bool CopiaFotoDati(const std::string& origine, const std::string& destinazione) {
  if (!ParametriSys.SalvaFotoOk) return true;
  const std::string src = IncludeTrailingPathDelimiter(origine) + "Dati/";
  const std::string dest = IncludeTrailingPathDelimiter(destinazione) + "Dati/";
  // Made one folder at a time, never through a link (the data folder is shared).
  if (!ForceDirectories(dest)) return true;
  bool ok = true;
  for (int n = 0; n <= 9; ++n) {
    const std::string sotto = "d" + std::to_string(n) + "/";
    if (!ForceDirectories(dest + sotto)) continue;
    // A source folder reached through a link (a restore's medium) is refused, and said.
    const uint64_t rifiutati = RefusedFileCount();
    const std::vector<TFileInfo> foto = ListFolder(src + sotto, "F*.jpg", lfFiles, true);
    if (RefusedFileCount() != rifiutati) {
      const TRefusedFile r = LastRefusedFile();
      MostraErrore("Nell'apertura del file: " + r.Path + " (" + RefusedFileReason(r.Code) + ")");
      ok = false;
      continue;
    }
    for (const TFileInfo& v : foto)
      if (CopiaFileAggiornatoEsito(dest + sotto, src + sotto + v.Name, v.Time) == EsitoCopiaFile::Errore) ok = false;
  }
  return ok;
}

void CopiaFileImpostazioni(const std::string& destinazione) {
  if (TestoVuoto(destinazione)) return;
  const std::string dest = IncludeTrailingPathDelimiter(destinazione);
  for (const char* nome : {"qoSys.dat", "qoultima.dat", "CLIENTI_m.Dat", "FORNITOR_m.Dat", "ARTICOLI_m.Dat"}) {
    const std::string origine = PercorsoProgramma(nome);
    if (FileExists(origine) && !CopyFile(origine, dest + nome, true)) MostraErrore("Nell'apertura del file: " + origine);
  }
}

namespace {

struct CartelleSalvataggio {
  std::string Origine[3];
  std::string Destinazione[3];
  int Ritardo[3];
};

CartelleSalvataggio CalcolaCartelle() {
  CartelleSalvataggio c;
  const std::string programma = CartelleProgramma.CartellaProgramma;
  c.Origine[0] = LeggiCartellaDati();
  c.Origine[1] = TestoVuoto(Cartelle.CartellaPrimaNota) ? programma : RisolviCartella(Cartelle.CartellaPrimaNota);
  c.Origine[2] = RisolviCartella(Cartelle.CartellaDocDigitali);
  const int oggi = CompattaData(DataOggi.GiornoOggi, DataOggi.MeseOggi, DataOggi.AnnoOggi);
  std::string terza = Cartelle.CartellaSalva3;
  if (ParametriSys.Cartella3MensileOk && !TestoVuoto(terza)) terza += "-" + NomeMeseBreve(DataOggi.MeseOggi);
  const std::string impostate[3] = {Cartelle.CartellaSalva1, Cartelle.CartellaSalva2, terza};
  const bool attive[3] = {ParametriSys.SalvaCartella1Ok, ParametriSys.SalvaCartella2Ok, ParametriSys.SalvaCartella3Ok};
  const int ultimi[3] = {UltSalva.SalvaUltimo1, UltSalva.SalvaUltimo2, UltSalva.SalvaUltimo3};
  // The intervals of folders 2 and 3 are the two "mensile" values of the settings.
  const int giorni[3] = {ParametriSys.SalvaOgniGiorni, ParametriSys.Cartella3MensileVal1,
                         ParametriSys.Cartella3MensileVal2};
  for (int n = 0; n < 3; ++n) {
    c.Destinazione[n] = TestoVuoto(impostate[n]) ? std::string() : RisolviCartella(impostate[n]);
    c.Ritardo[n] = attive[n] && !TestoVuoto(impostate[n]) ? oggi - ultimi[n] - giorni[n] : -10;
  }
  return c;
}

int Scegli(const int d[3]) {
  if (d[2] >= 0 && d[2] >= d[1] && d[2] >= d[0]) return 3;
  if (d[1] >= 0 && d[1] >= d[2] && d[1] >= d[0]) return 2;
  if (d[0] >= 0) return 1;
  return 0;
}

// The last folder of a path: the name of the sub-folder that keeps a source's colliding files.
std::string UltimaCartella(const std::string& percorso) {
  std::string p = percorso;
  while (!p.empty() && p.back() == '/') p.pop_back();
  const size_t barra = p.rfind('/');
  std::string nome = barra == std::string::npos ? p : p.substr(barra + 1);
  return nome.empty() || nome == "." ? std::string("Altri") : nome;
}

}  // namespace

int ScegliCartellaSalvataggio() {
  if (!ParametriSys.SalvataggioOk) return 0;
  return Scegli(CalcolaCartelle().Ritardo);
}

EsitoSalvataggio EseguiSalvataggio() {
  if (!ParametriSys.SalvataggioOk) return EsitoSalvataggio::Disattivo;
  // A program left running over midnight backs up under the day it is.
  AggiornaDataOggi();
  const CartelleSalvataggio c = CalcolaCartelle();
  const int scelta = Scegli(c.Ritardo);
  if (scelta == 0) return EsitoSalvataggio::NonDovuto;
  if (ParametriSys.ConfermaSalvataggioOk &&
      !ChiediSiNo("Confermi salvataggio periodico dei dati (backup - copia di sicurezza)"))
    return EsitoSalvataggio::Rifiutato;
  const std::string& dest = c.Destinazione[scelta - 1];
  const std::string esito = "Salvataggio non eseguito";
  if (!SospensionePossibile(esito)) return EsitoSalvataggio::RegistrazioniNonFermate;
  // Every source lands in the folder in one step: its earlier backup stays whole until the new
  // one is complete, and the day changes only then.
  TCopiaInCartella copia(dest);
  if (!copia.Apri())
    return DirectoryExists(dest) ? EsitoSalvataggio::CopiaNonRiuscita : EsitoSalvataggio::CartellaNonCreata;
  MostraAttesa("Copia di backup su " + copia.Cartella());
  // The copy holds a state the books were in: no posting of any station commits from the listing
  // of the folders until every file has been read.
  TSospendiRegistrazioni ferme(esito);
  if (!ferme.Attiva()) {
    ChiudiAttesa();
    return EsitoSalvataggio::RegistrazioniNonFermate;
  }
  copia.DopoLettura([&ferme] { ferme.Riprendi(); });
  std::set<std::string> copiati;
  if (!qoSavPer::PianificaCartella(copia, c.Origine[0], "", &copiati, "")) {
    ChiudiAttesa();
    return EsitoSalvataggio::DatiNonLetti;
  }
  if (c.Origine[1] != c.Origine[0])
    qoSavPer::PianificaCartella(copia, c.Origine[1], "", &copiati, UltimaCartella(c.Origine[1]));
  if (c.Origine[2] != c.Origine[0] && c.Origine[2] != c.Origine[1])
    qoSavPer::PianificaCartella(copia, c.Origine[2], "", &copiati, UltimaCartella(c.Origine[2]));
  qoSavPer::PianificaFoto(copia, c.Origine[0]);
  qoSavPer::PianificaImpostazioni(copia);
  const bool completa = copia.Completa(TestoDataSalvataggio());
  ChiudiAttesa();
  if (!completa) return EsitoSalvataggio::CopiaNonRiuscita;
  const int oggi = CompattaData(DataOggi.GiornoOggi, DataOggi.MeseOggi, DataOggi.AnnoOggi);
  (scelta == 1 ? UltSalva.SalvaUltimo1 : scelta == 2 ? UltSalva.SalvaUltimo2 : UltSalva.SalvaUltimo3) = oggi;
  return EsitoSalvataggio::Eseguito;
}

void EseguiSalvataggioPeriodico() { EseguiSalvataggio(); }

void RecuperaSalvataggiInterrotti() {
  const CartelleSalvataggio c = CalcolaCartelle();
  std::set<std::string> cartelle;
  for (const std::string& d : c.Destinazione)
    if (!TestoVuoto(d)) cartelle.insert(d);
  // Folder 3 changes with the month: a backup cut short on a month's last day is found next month.
  if (ParametriSys.Cartella3MensileOk && !TestoVuoto(Cartelle.CartellaSalva3))
    for (int m = 1; m <= 12; ++m) cartelle.insert(RisolviCartella(Cartelle.CartellaSalva3 + "-" + NomeMeseBreve(m)));
  for (const std::string& d : cartelle) RecuperaCopiaInterrotta(d);
}

std::string SottocartellaSalvataggio(int scelta) {
  const std::string nome = "Salvataggio " + Prodotto.SiglaProdotto;
  if (scelta == 1) return nome;
  if (scelta == 2) return nome + " " + TimbroDataOggi();
  return {};
}

EsitoSalvataggio EseguiSalvataggioManuale(int cartella, const std::string& percorso, bool ottimizza,
                                          const std::string& sottocartella) {
  if (cartella < 1 || cartella > 3) return EsitoSalvataggio::NonDovuto;
  RecParametriSys& P = ParametriSys;
  const RecParametriSys primaSys = P;
  const RecCartelle primaCartelle = Cartelle;
  std::string* const cartelle[3] = {&Cartelle.CartellaSalva1, &Cartelle.CartellaSalva2, &Cartelle.CartellaSalva3};
  int* const ultimi[3] = {&UltSalva.SalvaUltimo1, &UltSalva.SalvaUltimo2, &UltSalva.SalvaUltimo3};
  std::string scelta = TogliSpazi(percorso);
  if (!TestoVuoto(scelta) && !TestoVuoto(sottocartella)) {
    while (scelta.size() > 1 && (scelta.back() == '/' || scelta.back() == '\\')) scelta.pop_back();
    scelta += "/" + sottocartella;
  }
  // Only the settings' own folder keeps the date of this copy: another folder has its own history,
  // and a stamp on the settings' folder would skip its periodic backup and date an old copy today.
  const bool cartellaImpostata = scelta == TogliSpazi(*cartelle[cartella - 1]);
  const int ultimoPrima = *ultimi[cartella - 1];
  if (!cartellaImpostata) *ultimi[cartella - 1] = 0;

  P.SalvataggioOk = true;
  P.ConfermaSalvataggioOk = false;
  P.OttimizzaSalvataggioOk = ottimizza;
  P.SalvaOgniGiorni = P.Cartella3MensileVal1 = P.Cartella3MensileVal2 = 0;
  P.SalvaCartella1Ok = cartella == 1;
  P.SalvaCartella2Ok = cartella == 2;
  P.SalvaCartella3Ok = cartella == 3;
  *cartelle[cartella - 1] = scelta;
  const EsitoSalvataggio esito = EseguiSalvataggio();

  P.SalvataggioOk = primaSys.SalvataggioOk;
  P.ConfermaSalvataggioOk = primaSys.ConfermaSalvataggioOk;
  P.OttimizzaSalvataggioOk = primaSys.OttimizzaSalvataggioOk;
  P.SalvaOgniGiorni = primaSys.SalvaOgniGiorni;
  P.Cartella3MensileVal1 = primaSys.Cartella3MensileVal1;
  P.Cartella3MensileVal2 = primaSys.Cartella3MensileVal2;
  P.SalvaCartella1Ok = primaSys.SalvaCartella1Ok;
  P.SalvaCartella2Ok = primaSys.SalvaCartella2Ok;
  P.SalvaCartella3Ok = primaSys.SalvaCartella3Ok;
  Cartelle.CartellaSalva1 = primaCartelle.CartellaSalva1;
  Cartelle.CartellaSalva2 = primaCartelle.CartellaSalva2;
  Cartelle.CartellaSalva3 = primaCartelle.CartellaSalva3;
  if (!cartellaImpostata) *ultimi[cartella - 1] = ultimoPrima;

  switch (esito) {
    case EsitoSalvataggio::Eseguito:
      MostraMessaggio("Salvataggio Dati terminato");
      break;
    case EsitoSalvataggio::NonDovuto:
      MostraErrore(TestoVuoto(scelta)
                       ? std::string("Nessun dato salvato: cartella di salvataggio non indicata")
                       : "Nessun dato salvato: la data dell'ultimo salvataggio nella cartella (" +
                             FormattaDataCompatta(*ultimi[cartella - 1]) + ") è successiva alla data odierna");
      break;
    case EsitoSalvataggio::CartellaNonCreata:
      MostraErrore("Nessun dato salvato: impossibile creare la cartella di salvataggio \"" + scelta + "\"");
      break;
    case EsitoSalvataggio::DatiNonLetti:
      MostraErrore("Nessun dato salvato: nessun file trovato nella cartella dei dati \"" +
                   RisolviCartellaImpostata(Cartelle.CartellaServer) + "\"");
      break;
    case EsitoSalvataggio::CopiaNonRiuscita:  // the file that failed was named
    case EsitoSalvataggio::RegistrazioniNonFermate:  // told why
    case EsitoSalvataggio::Disattivo:
    case EsitoSalvataggio::Rifiutato:
      break;
  }
  return esito;
}
