#include "shell/qoCpxPer.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "archive/qoDatPwo.h"
#include "archive/qoParLin.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "archive/qoglScad.h"
#include "common/HelpHtml.h"
#include "common/qoCartProg.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoScNfil.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/Clock.h"
#include "platform/os/Encoding.h"
#include "platform/os/FileCalls.h"
#include "platform/os/FileCase.h"
#include "platform/os/FileJournal.h"
#include "platform/os/JournalHandOn.h"
#include "platform/os/QorFile.h"
#include "shell/qoCpxPerForm.h"
#include "shell/qoSavPer.h"
#include "platform/ui/Layout.h"
#include "common/qoRegistraz.h"
#include "shell/qoCopiaCartella.h"

namespace qoCpxPer {
namespace {

// Places in the choices string.
enum : int {
  kClienti = 0,
  kFornitori,
  kArticoli,
  kECClienti,
  kECFornitori,
  kPreventivi,
  kDdtVendita,
  kFatture,
  kFattureAcquisto,
  kOrdiniClienti,
  kOrdiniFornitori,
  kDdtAcquisto,
  kRipristinaTutti,
  kPersonale,
  kBollettario,
  kEsportaTutti,
  kLunghezzaScelte
};

std::string SenzaBarra(std::string c) {
  while (c.size() > 1 && (c.back() == '/' || c.back() == '\\')) c.pop_back();
  return c;
}

std::string TimbroAdesso() {
  int a = 0, m = 0, g = 0, h = 0, n = 0, s = 0, ms = 0;
  const TDateTime adesso = Now();
  DecodeDate(adesso, a, m, g);
  DecodeTime(adesso, h, n, s, ms);
  char cifre[32];
  std::snprintf(cifre, sizeof cifre, "%04d%02d%02d-%02d%02d%02d", a, m, g, h, n, s);
  return cifre;
}

std::string FormattaDataOra(TDateTime t) {
  int a = 0, m = 0, g = 0;
  DecodeDate(t, a, m, g);
  return FormattaData(g, m, a) + " " + FormattaOra(t);
}

std::string Megabyte(int64_t byte) { return std::to_string((byte + (1 << 20) - 1) >> 20) + " MB"; }

// Why a file of the folder to restore from could not be copied, as the user is told it: its name,
// and what it is when it was refused (a link, a FIFO).
void DiFileNonCopiato(const std::string& cartella, const std::string& file, int esito) {
  if (esito == ioThroughLink || esito == ioNotRegularFile) {
    const TRefusedFile f = LastRefusedFile();
    MostraErrore("Il file \"" + (f.Path.empty() ? file : f.Path) + "\" della cartella \"" + cartella + "\" " +
                 RefusedFileReason(esito) + ": il ripristino non lo usa. I dati del programma sono rimasti invariati.");
  } else {
    MostraErrore("Nell'apertura del file: " + file);
  }
}

// The files of the data folder a restore replaces (the same names, letter case aside), with their
// names there.
std::vector<std::string> FileSostituiti(const std::string& dati,
                                        const std::vector<std::pair<std::string, std::string>>& nuovi) {
  std::unordered_map<std::string, std::vector<std::string>> presenti;
  for (const TFileInfo& f : ListFolder(dati, "*", lfFiles)) presenti[Maiuscolo(f.Name)].push_back(f.Name);
  std::vector<std::string> nomi;
  std::set<std::string> visti;
  for (const auto& n : nuovi) {
    const auto it = presenti.find(Maiuscolo(n.second));
    if (it == presenti.end() || !visti.insert(it->first).second) continue;
    nomi.insert(nomi.end(), it->second.begin(), it->second.end());
  }
  return nomi;
}

bool Cifre(const std::string& t, size_t da, size_t n) {
  if (da + n > t.size()) return false;
  for (size_t i = da; i < da + n; ++i)
    if (t[i] < '0' || t[i] > '9') return false;
  return true;
}

// A name the program gives its stored data (upper case): an archive's files (archivi: the names of
// the archives, by their structure files), the statements, the documents of every kind, year and
// series, the cash cards and balances, the warehouse journal and the registers' due-date files.
bool NomeDiDati(const std::string& n, const std::set<std::string>& archivi) {
  const size_t punto = n.rfind('.');
  if (punto == std::string::npos || punto == 0) return false;
  const std::string base = n.substr(0, punto), est = n.substr(punto + 1);
  for (const char* e : {"A1K", "A1R", "NCD", "SK0", "SK1", "SK2"})
    if (est == e) return true;
  if (est == "DAT" && (archivi.count(base) ||
                       (base.size() > 2 && base.compare(base.size() - 2, 2, "_M") == 0 &&
                        archivi.count(base.substr(0, base.size() - 2)))))
    return true;
  if (base.size() > 6 && base.compare(0, 6, "ESTCON") == 0 && Cifre(base, 6, base.size() - 6)) return true;
  // Kind, two-digit year, series letter, the counterpart archive's number.
  for (const char* tipo : {"FT", "DT", "OC", "PR", "FF", "DF", "OF"})
    if (base.size() >= 6 && base.compare(0, 2, tipo) == 0 && Cifre(base, 2, 2) && base[4] >= 'A' && base[4] <= 'F' &&
        Cifre(base, 5, base.size() - 5))
      return true;
  // Cash cards (monthly and single) and balances of an account.
  if (base.size() > 6 && base[0] == 'M' && Cifre(base, 1, 2) && base.compare(3, 3, "000") == 0 && Cifre(est, 0, 2) &&
      est.size() == 2)
    return true;
  if (base.size() > 6 && base.compare(0, 6, "MSC000") == 0 && est == "UNC") return true;
  if (base.size() > 6 && base.compare(0, 6, "SLD000") == 0 && est.size() == 2 && Cifre(est, 0, 2)) return true;
  if (n.compare(0, 9, "PNOTAMAG.") == 0) return true;
  return base.size() == 8 && base.compare(0, 4, "GSCA") == 0 && Cifre(base, 4, 4) && est == "DAT";
}

// The files of the data folder that the folder a whole restore reads from lacks, whose names are
// the program's stored data: a restore of every archive leaves the data as that folder holds them,
// so these go with the files it replaces into its way back. Files of other names (a user's own,
// print layouts, code tables) stay.
std::vector<std::string> FileSenzaCopia(const std::string& dati,
                                        const std::vector<std::pair<std::string, std::string>>& nuovi) {
  std::set<std::string> presi, archivi;
  for (const auto& n : nuovi) presi.insert(Maiuscolo(n.second));
  const std::vector<TFileInfo> presenti = ListFolder(dati, "*", lfFiles);
  auto archivio = [&archivi](const std::string& m) {
    if (m.size() > 4 && m.compare(m.size() - 4, 4, ".A1K") == 0) archivi.insert(m.substr(0, m.size() - 4));
  };
  for (const TFileInfo& f : presenti) archivio(Maiuscolo(f.Name));
  for (const std::string& m : presi) archivio(m);
  std::vector<std::string> tolti;
  for (const TFileInfo& f : presenti) {
    const std::string m = Maiuscolo(f.Name);
    // A file no backup copies is never lacking from one.
    if (!presi.count(m) && !EstensioneEsclusa(f.Name) && NomeDiDati(m, archivi)) tolti.push_back(f.Name);
  }
  return tolti;
}

// One run of the copy: where from, where to, what was listed and counted, whether a copy failed.
struct Copia {
  TFormCpxPer& f;
  std::string origine, destinazione;
  bool errore = false;
  // An export: the copies are planned into it and land in the folder together.
  TCopiaInCartella* piano = nullptr;

  // A restore: the files to take, each as (source, name in the data folder), copied later as one
  // posting.
  std::vector<std::pair<std::string, std::string>>* raccolta = nullptr;

  EsitoCopiaFile Uno(const TFileInfo& v) {
    if (raccolta) {
      // The lock files are held by the restore itself: a copy of one is no data.
      if (EstensioneEsclusa(v.Name) || FileBloccoDati(v.Name))
        return EsitoCopiaFile::Saltato;
      raccolta->emplace_back(origine + v.Name, v.Name);
      return EsitoCopiaFile::Copiato;
    }
    return piano ? PianificaFileAggiornato(*piano, origine + v.Name, v.Time)
                 : CopiaFileAggiornatoEsito(destinazione, origine + v.Name, v.Time);
  }

  void Riga(const std::string& testo) { f.RichEdit1.Lines.Add(testo); }

  // The files of the source matching the mask, by the backup rules; true when the mask matched.
  bool Maschera(const std::string& maschera) {
    const auto voci = ListFolder(origine, maschera, lfFiles, true);
    for (const TFileInfo& v : voci)
      if (Uno(v) == EsitoCopiaFile::Errore) errore = true;
    return !voci.empty();
  }

  // Every file of the source, each copied one listed and counted.
  void Tutti() {
    for (const TFileInfo& v : ListFolder(origine, "*", lfFiles, true)) {
      switch (Uno(v)) {
        case EsitoCopiaFile::Copiato:
          Riga("-> " + v.Name);
          ++f.Copiati;
          break;
        case EsitoCopiaFile::Errore:
          errore = true;
          break;
        case EsitoCopiaFile::Saltato:
          break;
      }
    }
  }

  void Gruppo(const std::string& titolo, const std::vector<std::string>& maschere) {
    Riga(titolo);
    for (const std::string& m : maschere)
      if (Maschera(m)) ++f.Copiati;
  }

  // The chosen archives, statements and documents of the year.
  void Scelte(const std::string& scelte, int anno) {
    const bool ripristino = f.Ripristino;
    const std::pair<int, std::string> archivi[] = {{kClienti, "CLIENTI"},
                                                   {kFornitori, "FORNITOR"},
                                                   {kArticoli, "ARTICOLI"},
                                                   {kPersonale, StatoArchivi.NomeArchPersonale}};
    for (const auto& [n, nome] : archivi) {
      if (!SceltaCopiaAttiva(scelte, n)) continue;
      std::vector<std::string> m = {nome + ".A1K", nome + ".A1R"};
      if (ripristino)
        for (const char* e : {".NCD", ".DAT", "_m.Dat"}) m.push_back(nome + e);
      Gruppo("Copia di : " + nome, m);
    }
    const std::pair<int, RecArchivio*> estratti[] = {{kECClienti, ArchClienti}, {kECFornitori, ArchFornitori}};
    for (auto [n, a] : estratti)
      if (SceltaCopiaAttiva(scelte, n))
        Gruppo("Copia degli Estratti Conto", {"EstCon" + std::to_string(a ? a->NUMARCH : 0) + ".*"});
    DocAttivo.AnnoLavoro = anno;
    const std::string aa = FormattaDueCifre(anno % 100);
    const int serie = kBollettario < static_cast<int>(scelte.size()) ? scelte[kBollettario] - '0' : 0;
    const std::string lettera = serie >= 1 && serie <= 6 ? std::string(1, static_cast<char>('A' + serie - 1)) : "?";
    const std::pair<int, TipoDocumento> documenti[] = {
        {kPreventivi, 4},    {kDdtVendita, 2},      {kFatture, 1},    {kFattureAcquisto, 5},
        {kOrdiniClienti, 3}, {kOrdiniFornitori, 7}, {kDdtAcquisto, 6}};
    for (auto [n, tipo] : documenti) {
      if (!SceltaCopiaAttiva(scelte, n)) continue;
      DocAttivo.TipoDocAttivo = tipo;
      Gruppo("Copia dei Documenti", {LeggiPrefissoFileDoc() + aa + lettera + LeggiNumeroArchivioDoc() + ".*"});
    }
  }

  // The system settings, preferences and window layouts of the folder the user gave, keeping this
  // installation's working folders, station user and station number.
  void DatiSistema(const std::string& cartellaSistema) {
    const std::string c = IncludeTrailingPathDelimiter(RisolviCartella(TogliSpazi(cartellaSistema)));
    // Often a backup folder on a stick or a share: nothing reached through a link is taken.
    const TUntrustedFolder nonFidata(c);
    const RecCartelle cartelle = Cartelle;
    const std::string utente = OpzioniComuni.NomeUtentePostazione;
    const RecRete rete = Rete;
    Rete.MultiUtenteOk = false;
    if (FileExists(c + "qoSys.dat") && CaricaParametriSys(c + "qoSys.dat")) {
      Riga("-> Dati Sistema");
      ++f.Copiati;
      ImpostaCartelleLavoro(cartelle.CartellaServer, cartelle.CartellaPrimaNota, cartelle.CartellaDocDigitali,
                            cartelle.CartellaScambio);
      Cartelle.CartellaRegCassa = cartelle.CartellaRegCassa;
      OpzioniComuni.NomeUtentePostazione = utente;
      // The station stays what it is here: its number and whether it works in a network.
      Rete.MultiUtenteOk = rete.MultiUtenteOk;
      Rete.NumPostazione = rete.NumPostazione;
      SalvaParametriSys();
    }
    Rete = rete;
    if (FileExists(c + "qoultima.dat")) {
      Riga("-> Preferenze programma");
      ++f.Copiati;
      CaricaParametriUltima(c + "qoultima.dat");
      SalvaParametriUltima();
    }
    const std::string programma = IncludeTrailingPathDelimiter(CartelleProgramma.CartellaProgramma);
    for (const char* m : {"*.pos", "*_m.dat", "*.Inv"})
      for (const TFileInfo& v : ListFolder(c, m, lfFiles, true)) {
        if (!CopyFile(c + v.Name, programma + v.Name, true)) {
          MostraErrore("Nell'apertura del file: " + c + v.Name);
          continue;
        }
        Riga("-> " + v.Name);
        ++f.Copiati;
      }
  }
};

}  // namespace
}  // namespace qoCpxPer

bool SceltaCopiaAttiva(const std::string& scelte, int n) {
  return n >= 0 && n < static_cast<int>(scelte.size()) && scelte[n] == 'S';
}

std::string TogliCartellaArchivi(const std::string& cartella) {
  std::string c = cartella;
  if (!c.empty() && (c.back() == '/' || c.back() == '\\')) c.pop_back();
  if (c.size() >= 8) {
    const std::string coda = c.substr(c.size() - 8);
    if ((coda[0] == '/' || coda[0] == '\\') && Maiuscolo(coda.substr(1)) == "ARCHIVI") return c.substr(0, c.size() - 8);
  }
  return cartella;
}

std::string CartellaSalvataggioCopia(int n) {
  std::string c = n == 1 ? Cartelle.CartellaSalva1 : n == 2 ? Cartelle.CartellaSalva2 : Cartelle.CartellaSalva3;
  if (TestoVuoto(c)) return {};
  if (n == 3 && ParametriSys.Cartella3MensileOk) {
    int anno = 0, mese = 0, giorno = 0;
    DecodeDate(Date(), anno, mese, giorno);
    c = qoCpxPer::SenzaBarra(c) + "-" + NomeMeseBreve(mese);
  }
  return RisolviCartella(c);
}

namespace qoCpxPer {
namespace {

using F = TFormCpxPer;
constexpr const char* kNumeri[3] = {"1", "2", "3"};
// A heading of a group of boxes: a click on it ticks or unticks the group.
constexpr auto kTitolo = [](TLabel& l) {
  l.Font.Style = fsBold | fsUnderline;
  l.Cursor = crHandPoint;
};
template <auto M>
constexpr RigaControllo<M> Scelta(const char* caption, int left, int top, int width = 140) {
  return Ctrl<M>(caption, left, top, width, 17).template Clic<&F::SceltaClick>();
}
// Backup folder I: its number, a click on which takes the folder, and the date of its last backup.
template <size_t I>
constexpr auto Salvataggio() {
  return Ctrl<Elemento<&F::Label_Salva, I>{}>(kNumeri[I], 110 + I * 170, 75, 14, 14)
      .template Su<&F::GroupBox2>()
      .Con(kTitolo);
}
template <size_t I>
constexpr auto DataSalvataggio() {
  return Ctrl<Elemento<&F::Label_DataSalva, I>{}>(nullptr, 128 + I * 170, 75, 140, 14).template Su<&F::GroupBox2>();
}

constexpr DatiFinestra kFinestra{.Nome = "FormCpxPer", .Caption = "Copia Dati per il Palmare", .Larghezza = 640,
                                 .Altezza = 572, .Bordo = bsDialog, .Posizione = poScreenCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::GroupBox1>(" Dati da Copiare ", 8, 6, 624, 156),
    Ctrl<&F::Label_Anagrafica>("Anagrafica", 12, 20, 130, 14).Con(kTitolo).Clic<&F::Label_AnagraficaClick>(),
    Scelta<&F::CheckBox_Articoli>("Articoli", 12, 40),
    Scelta<&F::CheckBox_Clienti>("Clienti", 12, 60),
    Scelta<&F::CheckBox_Fornitori>("Fornitori", 12, 80),
    Scelta<&F::CheckBox_Personale>("Personale", 12, 100),
    Ctrl<&F::Label_EstrattoConto>("Estratto Conto", 162, 20, 130, 14).Con(kTitolo).Clic<&F::Label_EstrattoContoClick>(),
    Scelta<&F::CheckBox_ECClienti>("Clienti", 162, 40),
    Scelta<&F::CheckBox_ECFornitori>("Fornitori", 162, 60),
    Ctrl<&F::Label_Vendita>("Documenti Vendita", 312, 20, 130, 14).Con(kTitolo).Clic<&F::Label_VenditaClick>(),
    Scelta<&F::CheckBox_Preventivi>("Preventivi", 312, 40),
    Scelta<&F::CheckBox_DdtVendita>("DdT", 312, 60),
    Scelta<&F::CheckBox_FattureVendita>("Fatture", 312, 80),
    Scelta<&F::CheckBox_OrdiniVendita>("Ordini", 312, 100),
    Ctrl<&F::Label_Acquisto>("Documenti Acquisto", 462, 20, 130, 14).Con(kTitolo).Clic<&F::Label_AcquistoClick>(),
    Scelta<&F::CheckBox_OrdiniAcquisto>("Ordini", 462, 40),
    Scelta<&F::CheckBox_DdtAcquisto>("DdT", 462, 60),
    Scelta<&F::CheckBox_FattureAcquisto>("Acquisto", 462, 80),
    Ctrl<&F::Label_Anno>("Anno doc.", 312, 128, 60, 14),
    Ctrl<&F::SpinEdit2>(nullptr, 374, 124, 70, 22).Al<&TSpinEdit::OnChange, &F::SceltaClick>(),
    Ctrl<&F::Label_Bollettario>("Bollettario", 462, 108, 120, 14),
    Ctrl<&F::ComboBox1>(nullptr, 462, 124, 150, 21).Con([](TComboBox& c) { c.Style = csDropDownList; }),

    Ctrl<&F::GroupBox2>(" Cartella sul palmare  ", 8, 168, 624, 104),
    Ctrl<&F::Label8>(nullptr, 12, 20, 600, 14),
    Ctrl<&F::Edit_DirPrec>(nullptr, 12, 40, 496, 21).Al<&TEdit::OnChange, &F::SceltaClick>(),
    Ctrl<&F::Button_Seleziona>("Seleziona", 516, 38, 96, 25).Clic<&F::Button_SelezionaClick>(),
    Scelta<&F::CheckBox_Salvataggi>("Salvataggi:", 12, 74, 90),
    Salvataggio<0>(), DataSalvataggio<0>(),
    Salvataggio<1>(), DataSalvataggio<1>(),
    Salvataggio<2>(), DataSalvataggio<2>(),

    Ctrl<&F::GroupBox3>(nullptr, 8, 278, 624, 112),
    Scelta<&F::CheckBox_Tutti>("Ripristina tutti gli archivi", 12, 18, 250),
    Scelta<&F::CheckBox_EsportaTutti>("Esporta tutti gli archivi", 12, 18, 250),
    Scelta<&F::CheckBox_Ottimizza>("Ottimizzare controllando la data di archiviazione", 12, 40, 400),
    Scelta<&F::CheckBox13>("anche i \"Dati Sistema\"", 280, 18, 200),
    Ctrl<&F::Label1>("Cartella da dove leggere i \"Dati Sistema\"", 12, 44, 400, 14),
    Ctrl<&F::Edit_DirSys>(nullptr, 12, 62, 440, 21),
    Ctrl<&F::Button_SelezionaSys>("Seleziona", 460, 60, 96, 25).Clic<&F::Button_SelezionaSysClick>(),
    Ctrl<&F::Button_Riporta>("<<", 562, 60, 50, 25)
        .Suggerisce("Riporta lo stesso percorso")
        .Clic<&F::Button_RiportaClick>(),
    Ctrl<&F::Label6>(nullptr, 12, 66, 400, 14),

    Ctrl<&F::GroupBox4>(" Info ", 8, 396, 624, 124),
    Ctrl<&F::RichEdit1>().Allinea(alClient).Con([](TRichEdit& r) {
      r.ReadOnly = true;
      r.ScrollBars = ssVertical;
    }),

    Ctrl<&F::BitBtn_Copia>("Copia", 8, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::BitBtn_CopiaClick>(),
    Ctrl<&F::BitBtn_Default>("Default", 8 + kLarghezzaBottone + 8, 8, kLarghezzaBottone, kAltezzaBottone)
        .Suggerisce("Salva i dati impostati come dati di default riproponendoli la volta successiva")
        .Clic<&F::BitBtn_DefaultClick>(),
    Ctrl<&F::BitBtn_Help>("Help", 640 - 2 * (kLarghezzaBottone + 8), 8, kLarghezzaBottone, kAltezzaBottone)
        .Clic<&F::BitBtn_HelpClick>(),
    Ctrl<&F::BitBtn_Chiudi>("Chiudi", 640 - kLarghezzaBottone - 8, 8, kLarghezzaBottone, kAltezzaBottone)
        .Con([](TBitBtn& b) { b.Kind = bkClose; }),
};

}  // namespace
}  // namespace qoCpxPer

TFormCpxPer::TFormCpxPer() : TForm("TFormCpxPer") {
  Cornice.Collega(*this, Panel2, JvGradient1, {.Annulla = &BitBtn_Chiudi});
  Cornice.OnShow = [this](TObject*) { AggiornaControlli(); };
  DisponiFinestra(*this, qoCpxPer::kFinestra, qoCpxPer::kControlli);
  for (int i = 0; i < 3; ++i) Label_Salva[i].OnClick = [this, i](TObject*) { Label_SalvaClick(i + 1); };
}

std::string TFormCpxPer::LeggiScelte() const {
  const TCheckBox* caselle[] = {&CheckBox_Clienti,        &CheckBox_Fornitori,      &CheckBox_Articoli,
                                &CheckBox_ECClienti,      &CheckBox_ECFornitori,    &CheckBox_Preventivi,
                                &CheckBox_DdtVendita,     &CheckBox_FattureVendita, &CheckBox_FattureAcquisto,
                                &CheckBox_OrdiniVendita,  &CheckBox_OrdiniAcquisto, &CheckBox_DdtAcquisto,
                                &CheckBox_Tutti,          &CheckBox_Personale};
  std::string s;
  for (const TCheckBox* c : caselle) s += c->Checked ? 'S' : 'N';
  s += static_cast<char>('0' + std::clamp(ComboBox1.ItemIndex(), 0, 6));
  s += CheckBox_EsportaTutti.Checked ? 'S' : 'N';
  return s;
}

void TFormCpxPer::ImpostaScelte(const std::string& scelte) {
  TCheckBox* caselle[] = {&CheckBox_Clienti,        &CheckBox_Fornitori,      &CheckBox_Articoli,
                          &CheckBox_ECClienti,      &CheckBox_ECFornitori,    &CheckBox_Preventivi,
                          &CheckBox_DdtVendita,     &CheckBox_FattureVendita, &CheckBox_FattureAcquisto,
                          &CheckBox_OrdiniVendita,  &CheckBox_OrdiniAcquisto, &CheckBox_DdtAcquisto,
                          &CheckBox_Tutti,          &CheckBox_Personale};
  for (int n = 0; n < qoCpxPer::kBollettario; ++n) caselle[n]->Checked = SceltaCopiaAttiva(scelte, n);
  const int serie = qoCpxPer::kBollettario < static_cast<int>(scelte.size()) ? scelte[qoCpxPer::kBollettario] - '0' : 0;
  ComboBox1.ItemIndex = serie >= 0 && serie <= 6 ? serie : 0;
  CheckBox_EsportaTutti.Checked = SceltaCopiaAttiva(scelte, qoCpxPer::kEsportaTutti);
}

bool TFormCpxPer::SceltaDocumenti() const {
  for (const TCheckBox* c : {&CheckBox_Preventivi, &CheckBox_DdtVendita, &CheckBox_FattureVendita,
                             &CheckBox_OrdiniVendita, &CheckBox_OrdiniAcquisto, &CheckBox_DdtAcquisto,
                             &CheckBox_FattureAcquisto})
    if (c->Checked) return true;
  return false;
}

void TFormCpxPer::ImpostaCopiaDati(bool ripristino) {
  Ripristino = ripristino;
  const RecUltimaArchivi& u = UltArchivi;
  if (!ripristino) {
    Caption = "Esporta Archivi per il programma " + Prodotto.SiglaProdotto;
    GroupBox1.Caption = " Dati da Esportare ";
    GroupBox2.Caption = " Cartella su dove esportare i dati  ";
    BitBtn_Copia.Caption = "Esporta";
    CheckBox_Ottimizza.Checked = ParametriSys.OttimizzaSalvataggioOk;
    if (u.DataUltimaEsportazione > 2000)
      Label6.Caption = "Ultima esportazione: " + qoCpxPer::FormattaDataOra(u.DataUltimaEsportazione);
    SceltaCorrente = u.SceltaEsportazione;
    CartellaCorrente = u.CartellaEsportazione;
  } else {
    Caption = "Importa e Ripristina Archivi";
    GroupBox1.Caption = " Dati da Ripristinare ";
    GroupBox2.Caption = " Cartella da dove leggere gli Archivi  ";
    BitBtn_Copia.Caption = "Ripristina";
    CheckBox_Ottimizza.Checked = false;
    SceltaCorrente = u.SceltaRipristino;
    CartellaCorrente = u.CartellaRipristino;
  }
  CartellaSistemaCorrente = u.CartellaDatiSistema;
  CheckBox_Personale.Caption = PrimaMaiuscola(StatoArchivi.NomeArchPersonale);
  ComboBox1.Items.Clear();
  ComboBox1.Items.Add("Tutti");
  for (int n = 0; n < 6; ++n) ComboBox1.Items.Add(LeggiNomeBollettario(n));
  const std::string dati = RisolviCartellaImpostata(Cartelle.CartellaServer);
  Label8.Caption = (ripristino ? "Destinazione: " : "Origine: ") + dati;
  Edit_DirPrec.Text = CartellaCorrente;
  Edit_DirSys.Text = CartellaSistemaCorrente;
  SpinEdit2.Value = DocAttivo.AnnoLavoro;
  ImpostaScelte(SceltaCorrente);
  const int ultimi[3] = {UltSalva.SalvaUltimo1, UltSalva.SalvaUltimo2, UltSalva.SalvaUltimo3};
  for (int i = 0; i < 3; ++i)
    Label_DataSalva[i].Caption = ultimi[i] > 0 ? "del " + FormattaDataCompatta(ultimi[i]) : std::string();
  const std::string aiuto = CreaPercorsoHelp(ripristino ? "FormCpxPer_Ripr.rtf" : "FormCpxPer_Copy.rtf");
  if (FileExists(aiuto)) {
    try {
      RichEdit1.LoadFromFile(aiuto);
    } catch (const std::exception&) {
      RichEdit1.Clear();  // the information text is only a help: the window works without it
    }
  }
  AggiornaControlli();
}

void TFormCpxPer::AggiornaControlli() {
  bool scelta = false;
  for (const TControl* c : GroupBox1.Controls())
    if (auto* box = dynamic_cast<const TCheckBox*>(c); box && box->Checked) scelta = true;
  const bool tutti = Ripristino ? CheckBox_Tutti.Checked() : CheckBox_EsportaTutti.Checked();
  BitBtn_Copia.Enabled = !TestoVuoto(Edit_DirPrec.Text) && SpinEdit2.Value >= 1 && (scelta || tutti);
  const bool documenti = SceltaDocumenti();
  for (TControl* c : std::initializer_list<TControl*>{&Label_Anno, &SpinEdit2, &Label_Bollettario, &ComboBox1})
    c->Visible = documenti;
  GroupBox1.Visible = !tutti;
  CheckBox_Tutti.Visible = Ripristino;
  CheckBox_EsportaTutti.Visible = !Ripristino;
  CheckBox_Ottimizza.Visible = !Ripristino;
  Label6.Visible = !Ripristino;
  CheckBox13.Visible = Ripristino && CheckBox_Tutti.Checked;
  const bool sistema = CheckBox13.Visible && CheckBox13.Checked;
  for (TControl* c : std::initializer_list<TControl*>{&Label1, &Edit_DirSys, &Button_SelezionaSys, &Button_Riporta})
    c->Visible = sistema;
  CheckBox_Salvataggi.Visible = Ripristino;
  const int ultimi[3] = {UltSalva.SalvaUltimo1, UltSalva.SalvaUltimo2, UltSalva.SalvaUltimo3};
  for (int i = 0; i < 3; ++i) {
    Label_Salva[i].Visible = Ripristino && CheckBox_Salvataggi.Checked;
    Label_DataSalva[i].Visible = Label_Salva[i].Visible && ultimi[i] > 0;
  }
}

void TFormCpxPer::SceltaClick(TObject*) { AggiornaControlli(); }

void TFormCpxPer::Label_AnagraficaClick(TObject*) {
  CheckBox_Articoli.Checked = !CheckBox_Articoli.Checked;
  for (TCheckBox* c : {&CheckBox_Clienti, &CheckBox_Fornitori, &CheckBox_Personale})
    c->Checked = CheckBox_Articoli.Checked();
  AggiornaControlli();
}
void TFormCpxPer::Label_EstrattoContoClick(TObject*) {
  CheckBox_ECClienti.Checked = !CheckBox_ECClienti.Checked;
  CheckBox_ECFornitori.Checked = CheckBox_ECClienti.Checked();
  AggiornaControlli();
}
void TFormCpxPer::Label_VenditaClick(TObject*) {
  CheckBox_Preventivi.Checked = !CheckBox_Preventivi.Checked;
  for (TCheckBox* c : {&CheckBox_DdtVendita, &CheckBox_FattureVendita, &CheckBox_OrdiniVendita})
    c->Checked = CheckBox_Preventivi.Checked();
  AggiornaControlli();
}
void TFormCpxPer::Label_AcquistoClick(TObject*) {
  CheckBox_OrdiniAcquisto.Checked = !CheckBox_OrdiniAcquisto.Checked;
  for (TCheckBox* c : {&CheckBox_DdtAcquisto, &CheckBox_FattureAcquisto})
    c->Checked = CheckBox_OrdiniAcquisto.Checked();
  AggiornaControlli();
}

void TFormCpxPer::Button_SelezionaClick(TObject*) {
  std::string cartella;
  ScegliCartella(Edit_DirPrec.Text,
                 Ripristino ? "Selezionare la cartella da dove leggere i dati" : "Selezionare la cartella sul Palmare",
                 cartella);
  Edit_DirPrec.Text = cartella;
  AggiornaControlli();
}

void TFormCpxPer::Button_SelezionaSysClick(TObject*) {
  std::string cartella;
  ScegliCartella(Edit_DirSys.Text, "Selezionare la cartella da dove leggere i \"Dati Sistema\"", cartella);
  Edit_DirSys.Text = cartella;
}

void TFormCpxPer::Button_RiportaClick(TObject*) { Edit_DirSys.Text = TogliCartellaArchivi(Edit_DirPrec.Text); }

void TFormCpxPer::Label_SalvaClick(int n) {
  Edit_DirPrec.Text = CartellaSalvataggioCopia(n);
  AggiornaControlli();
}

void TFormCpxPer::BitBtn_DefaultClick(TObject*) {
  CartellaCorrente = TogliSpazi(Edit_DirPrec.Text);
  CartellaSistemaCorrente = TogliSpazi(Edit_DirSys.Text);
  SceltaCorrente = LeggiScelte();
}

void TFormCpxPer::BitBtn_HelpClick(TObject*) {
  ApriGuida(Ripristino ? "utilita\\ripristina_archivi.html" : "utilita\\copia_dati_palmare.html");
}

void TFormCpxPer::BitBtn_CopiaClick(TObject*) {
  EseguiCopiaDati();
  ModalResult = mrOk;
}

namespace qoCpxPer {
namespace {
// The folder beside the data folder where a restore leaves the files it replaces: made under a
// name of its own while the restore runs, and given its name (nome) once they are all in it, so
// that a folder by that name is always a whole state the books were in.
struct TCartellaSicurezza {
  std::string nome, incompleta;  // as callers name folders, without the final "/"
  int padre = -1;
  bool creata = false;

  ~TCartellaSicurezza() {
    if (padre >= 0) close(padre);
  }
  static std::string Os(const std::string& c) { return ResolveFileCase(Cp1252ToUtf8(c)); }
  static std::string Nome(const std::string& c) { return Cp1252ToUtf8(ExtractFileName(c)); }

  // Made empty beside the data folder dati (and the empty ones a restore cut short left, gone);
  // false when it cannot be.
  bool Crea(const std::string& dati) {
    TJournalPause fuori;
    const std::string base = SenzaBarra(dati), su = ExtractFilePath(base);
    for (const TFileInfo& v : ListFolder(su, ExtractFileName(base) + "-PrimaDelRipristino-*.incompleta", lfFolders))
      rmdir(Os(su + v.Name).c_str());  // only an empty one goes
    padre = open(Os(su).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (padre < 0) return false;
    // Two restores within a second (or a clock put back) take names of their own.
    const std::string primo = base + "-PrimaDelRipristino-" + TimbroAdesso();
    for (int n = 1; n < 100; ++n) {
      nome = n == 1 ? primo : primo + "-" + std::to_string(n);
      incompleta = nome + ".incompleta";
      struct stat st{};
      if (fstatat(padre, Nome(nome).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) continue;
      if (mkdirat(padre, Nome(incompleta).c_str(), 0777) != 0) {
        if (errno == EEXIST) continue;
        return false;
      }
      creata = true;
      return filecalls::ForzaCartellaIn(padre, Os(su)) == 0;
    }
    return false;
  }
  // Gone, when nothing was put in it.
  void Togli() {
    if (creata) unlinkat(padre, Nome(incompleta).c_str(), AT_REMOVEDIR);
  }
};

// What became of the way back of a restore whose commit was done.
struct TViaDiRitorno {
  std::string cartella;  // as the user reads it
  bool intera = false;   // every file the restore replaced, under the name that says so
  std::string nota;      // the note still naming it (the restore's own, kept until the user is told)
};

// Finishes the ways back that restores' commits handed on and did not finish (JournalHandOn.h):
// each kept file still beside its journal goes into its folder, and the folder, once whole, takes
// its name. The ways back of commits undone meanwhile (nothing of them kept) go, empty. Called
// with postings kept still (a restore's own lock, or TSospendiRegistrazioni at start). The note of
// the way back named propria (the restore's own) stays once it is done, until the user has been
// told where it is (TogliNotaViaDiRitorno): a kill before that leaves it for the next start to
// tell. attesa: one wait for a share's cache for the whole run.
std::vector<TViaDiRitorno> ConcludiVieDiRitorno(const std::string& dati, THandOnWait& attesa,
                                                const std::string& propria = std::string()) {
  std::vector<TViaDiRitorno> fatte;
  const std::string giornali = CartellaRegistrazioniInCorso();
  if (!DirectoryExists(giornali)) return fatte;
  TJournalPause fuori;
  const std::string base = SenzaBarra(dati), su = ExtractFilePath(base);
  const std::string prefisso = TCartellaSicurezza::Nome(base) + "-PrimaDelRipristino-";
  int padre = -1;
  for (const TJournalHandOn& h : LeftJournalHandOns(giornali)) {
    if (h.JournalLeft) continue;  // its commit did not end: its undo puts the files back
    if (h.Damaged) {
      DropJournalHandOn(giornali, h);
      continue;
    }
    const std::string& nome = h.Text;
    const std::string incompleta = nome + ".incompleta";
    if (nome.size() <= prefisso.size() || nome.size() > 200 || nome.compare(0, prefisso.size(), prefisso) != 0 ||
        nome.find('/') != std::string::npos) {
      // Not a way back of this data folder's restores: what it names is not ours to move.
      ScriviErroreArchivio("Ripristino: nota \"" + Utf8ToCp1252(h.Note) + "\" di un'altra cartella, non usata");
      continue;
    }
    if (padre < 0) padre = open(TCartellaSicurezza::Os(su).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (padre < 0) break;
    bool finale = true;
    int fd = openat(padre, nome.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      finale = false;
      fd = openat(padre, incompleta.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      // Removed while empty (by a later restore): made again for the files still kept.
      if (fd < 0 && errno == ENOENT && h.KeptLeft > 0 && mkdirat(padre, incompleta.c_str(), 0777) == 0)
        fd = openat(padre, incompleta.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0) {
      // Nothing kept and no folder: the commit was undone. Otherwise the note stays for later.
      if (h.KeptLeft == 0) DropJournalHandOn(giornali, h);
      continue;
    }
    int rimasti = 0;
    const int dentro = MoveJournalHandOn(giornali, h, fd, &rimasti, &attesa);
    close(fd);
    if (dentro < 0) continue;
    if (dentro == 0 && h.KeptLeft == 0) {
      // Undone by its journal after the note was written: nothing was kept, the empty folder goes.
      unlinkat(padre, (finale ? nome : incompleta).c_str(), AT_REMOVEDIR);
      DropJournalHandOn(giornali, h);
      continue;
    }
    const bool intera = dentro == static_cast<int>(h.Files.size());
    if (intera && !finale)
      finale = filecalls::RinominaSenzaSostituireIn(padre, incompleta, padre, nome,
                                                    TCartellaSicurezza::Os(su) + incompleta,
                                                    TCartellaSicurezza::Os(su) + nome) == 0 &&
               filecalls::ForzaCartellaIn(padre, TCartellaSicurezza::Os(su)) == 0;
    // A kept file that could not be moved keeps the note: no posting removes it.
    const bool tenuta = rimasti > 0 || (!propria.empty() && nome == propria);
    if (!tenuta) DropJournalHandOn(giornali, h);
    fatte.push_back({su + Utf8ToCp1252(finale ? nome : incompleta), intera && finale, rimasti == 0 && tenuta ? h.Note : ""});
  }
  if (padre >= 0) close(padre);
  return fatte;
}

// What the user is told of a way back finished after its restore was cut short.
std::string DettoViaDiRitorno(const TViaDiRitorno& v) {
  return v.intera ? "Un ripristino degli archivi era stato interrotto dopo aver sostituito i dati: i file sostituiti, "
                    "com'erano prima del ripristino, sono stati conservati per intero nella cartella \"" +
                        v.cartella + "\"."
                  : "Un ripristino degli archivi era stato interrotto dopo aver sostituito i dati: i file sostituiti "
                    "non sono stati conservati tutti; quelli conservati sono nella cartella \"" +
                        v.cartella + "\".";
}

// Copies the files listed (source, name) into the data folder as one posting, with the photos of
// origine when tutti; false (told) when nothing was restored. With tutti the data files the folder
// lacks go into the way back too (FileSenzaCopia): tolti gets how many. nota gets the note of the
// way back, to go once the user has been told where it is.
bool RipristinaFile(const std::string& origine, const std::vector<std::pair<std::string, std::string>>& nuovi,
                    const std::string& dati, const std::string& altra, bool tutti, std::string& viaDiRitorno,
                    int& tolti, std::string& nota) {
  // Room for every file taken, twice (the posting keeps it until its commit puts it in place),
  // asked before anything is written: a restore that cannot fit is not begun. The files it
  // replaces take no room: they are moved aside, not copied.
  int64_t serve = 0, grande = -1;
  std::string nomeGrande;
  for (const auto& [origine, nome] : nuovi) {
    const int64_t b = std::max<int64_t>(FileSize(origine), 0);
    serve += 2 * b;
    if (b > grande) {
      grande = b;
      nomeGrande = origine;
    }
  }
  const int64_t libero = DiskFree(dati);
  if (libero >= 0 && serve > libero) {
    MostraErrore("Ripristino non eseguito: sul disco della cartella dei dati \"" + dati + "\" sono liberi " +
                 Megabyte(libero) + ", ne servono " + Megabyte(serve) + ". Il file più grande è \"" +
                 nomeGrande + "\" (" + Megabyte(grande) + "). I dati del programma sono rimasti invariati.");
    return false;
  }
  // The archives and the photos change as one posting: a kill, a full disk or a power cut leaves
  // all of them as they were or all restored, and the next start says what it undid. Its lock is
  // taken before the files it replaces are looked at: no posting of another station falls between
  // the state they keep and the restore (one under way is waited for, one that died half way is
  // undone first). A document's save, written outside any posting, is waited for before it and
  // kept out until the way back is whole: neither the way back nor the restored folder ever holds
  // a document's key without its lines.
  TFermaSalvataggiDocumento salvataggiFermi("Ripristino non eseguito", true);
  if (!salvataggiFermi.Attiva()) return false;
  TCartellaSicurezza sicurezza;
  std::vector<std::string> sostituiti, senzaCopia;
  bool fatto = false, cartellaFallita = false;
  THandOnWait attesa;
  tolti = 0;
  {
    TRegistrazione reg("Ripristino degli archivi da \"" + altra + "\"");
    fatto = reg.Attiva();
    // The way back of an earlier restore cut short is finished first.
    if (fatto)
      for (const TViaDiRitorno& v : ConcludiVieDiRitorno(dati, attesa)) {
        ScriviLogArchivio(1, DettoViaDiRitorno(v));
        MostraAttenzione(DettoViaDiRitorno(v));
      }
    if (fatto) sostituiti = FileSostituiti(dati, nuovi);
    if (fatto && tutti) senzaCopia = FileSenzaCopia(dati, nuovi);
    sostituiti.insert(sostituiti.end(), senzaCopia.begin(), senzaCopia.end());
    // The files it replaces are kept whole for the posting's undo; once it is done they go, as
    // they are, into the folder beside the data folder: the way back, not copied again. A note
    // forced before the journal goes names them, so that a kill or a power cut from there on
    // leaves them for the next start to finish the way back with.
    if (fatto && !sostituiti.empty()) {
      if (sicurezza.Crea(dati)) {
        HandOnJournalKeptFiles(TCartellaSicurezza::Nome(sicurezza.nome));
      } else {
        cartellaFallita = true;
        fatto = false;
        reg.Annulla();
      }
    }
    std::unordered_map<std::string, std::vector<std::string>> presenti;
    if (fatto)
      for (const TFileInfo& f : ListFolder(dati, "*", lfFiles)) presenti[Maiuscolo(f.Name)].push_back(f.Name);
    // The data files the folder lacks leave the data folder with the posting, kept by it for the way back.
    for (size_t i = 0; fatto && i < senzaCopia.size(); ++i)
      if (!DeleteFile(dati + senzaCopia[i])) {
        MostraErrore("Nella cancellazione del file: " + dati + senzaCopia[i]);
        fatto = false;
      }
    for (size_t i = 0; fatto && i < nuovi.size(); ++i) {
      const auto& [origine, nome] = nuovi[i];
      // A name spelled otherwise ("Articoli.A1R" for "ARTICOLI.A1R") goes: one file per name.
      if (const auto it = presenti.find(Maiuscolo(nome)); it != presenti.end())
        for (const std::string& vecchio : it->second)
          if (vecchio != nome && !DeleteFile(dati + vecchio)) fatto = false;
      if (fatto && !CopyFile(origine, dati + nome, true)) {
        DiFileNonCopiato(altra, origine, IOResult());
        fatto = false;
      }
    }
    if (fatto && tutti) fatto = CopiaFotoDati(origine, dati);
    fatto = fatto && reg.Conferma();
  }
  if (!fatto) {
    sicurezza.Togli();
    if (cartellaFallita)
      MostraErrore("Ripristino non eseguito: impossibile creare accanto alla cartella dei dati \"" + dati +
                   "\" la cartella in cui conservare i dati attuali. I dati del programma sono rimasti invariati.");
    else
      MostraErrore("Ripristino non eseguito: i dati del programma sono rimasti invariati");
    return false;
  }
  if (sostituiti.empty()) return true;
  tolti = static_cast<int>(senzaCopia.size());
  std::set<std::string> tenuti;
  for (const std::string& n : JournalKeptHandedOn()) tenuti.insert(Utf8ToCp1252(n));
  bool interi = true;
  for (const std::string& n : sostituiti) interi = interi && tenuti.count(n) > 0;
  TViaDiRitorno via{sicurezza.incompleta, false, {}};
  for (const TViaDiRitorno& v :
       ConcludiVieDiRitorno(dati, attesa, Cp1252ToUtf8(ExtractFileName(sicurezza.nome))))
    if (v.cartella == sicurezza.nome || v.cartella == sicurezza.incompleta)
      via = v;
    else
      ScriviLogArchivio(1, DettoViaDiRitorno(v));
  nota = via.nota;
  if (!senzaCopia.empty()) {
    std::string nomi;
    for (const std::string& n : senzaCopia) nomi += (nomi.empty() ? "" : ", ") + n;
    ScriviLogArchivio(1, "Ripristino degli archivi da \"" + altra + "\": " + std::to_string(senzaCopia.size()) +
                             " file dei dati assenti nella cartella ripristinata spostati in \"" + via.cartella +
                             "\": " + nomi);
  }
  if (interi && via.intera) {
    ScriviLogArchivio(1, "Ripristino degli archivi da \"" + altra + "\": i file sostituiti sono stati conservati in \"" +
                             sicurezza.nome + "\"");
    viaDiRitorno = sicurezza.nome;
    return true;
  }
  const std::string testo = "Ripristino degli archivi da \"" + altra + "\" eseguito, ma i file sostituiti non sono " +
                            "stati conservati tutti: quelli conservati sono nella cartella \"" + via.cartella + "\".";
  ScriviLogArchivio(1, testo);
  MostraAttenzione(testo);
  return true;
}
}  // namespace
}  // namespace qoCpxPer

void TFormCpxPer::EseguiCopiaDati() {
  RichEdit1.Clear();
  RichEdit1.Lines.Add(Caption);
  MostraAttesa(Caption);
  const bool ottimizzaPrima = ParametriSys.OttimizzaSalvataggioOk;
  const std::string salva1Prima = Cartelle.CartellaSalva1;
  const std::string altra = IncludeTrailingPathDelimiter(RisolviCartella(TogliSpazi(Edit_DirPrec.Text)));
  ParametriSys.OttimizzaSalvataggioOk = CheckBox_Ottimizza.Checked;
  Cartelle.CartellaSalva1 = altra;
  UltArchivi.DataUltimaEsportazione = Now();
  RecContestoDoc contesto;
  SalvaContestoDoc(contesto);
  Copiati = 0;

  const std::string dati = IncludeTrailingPathDelimiter(RisolviCartellaImpostata(Cartelle.CartellaServer));
  // A restore reads a folder anyone may have written (a stick, a share): nothing in it reached
  // through a link is read, and a FIFO is refused without waiting on it.
  std::optional<TUntrustedFolder> nonFidata;
  if (Ripristino) nonFidata.emplace(altra);
  // A restore first lists what it takes; the files are copied into the data folder as one posting.
  std::vector<std::pair<std::string, std::string>> daRipristinare;
  qoCpxPer::Copia c{*this, Ripristino ? altra : dati, Ripristino ? dati : altra};
  if (Ripristino) c.raccolta = &daRipristinare;
  const bool tutti = Ripristino ? CheckBox_Tutti.Checked() : CheckBox_EsportaTutti.Checked();
  // A backup cut short in the folder to restore from goes back to its last complete copy first;
  // one still being written is not read.
  bool occupata = false;
  if (Ripristino) {
    const EsitoRecuperoCopia recupero = RecuperaCopiaInterrotta(altra);
    if (recupero == EsitoRecuperoCopia::Occupata)
      MostraErrore("Ripristino non eseguito: nella cartella \"" + altra +
                   "\" è in corso una copia dei dati. Riprovare quando sarà terminata.");
    occupata = recupero == EsitoRecuperoCopia::Occupata || recupero == EsitoRecuperoCopia::Fallita;
  }
  // An export lands in its folder whole, as a backup does: the other folder keeps what it held
  // until every copy is made.
  std::unique_ptr<TCopiaInCartella> esportazione;
  const std::string esitoEsportazione = "Esportazione non eseguita";
  if (!Ripristino && !SospensionePossibile(esitoEsportazione)) occupata = true;
  if (!Ripristino) {
    esportazione = std::make_unique<TCopiaInCartella>(altra);
    c.piano = esportazione.get();
  }
  // A data folder that is not there (a new installation, a disk put back empty) is made, with its
  // parents, and restored into.
  bool cartellaOk = !occupata && (esportazione ? esportazione->Apri() : ForceDirectories(c.destinazione));
  // What an export reads is a state the books were in: no posting of any station commits from the
  // listing of the data folder until every file has been read.
  std::unique_ptr<TSospendiRegistrazioni> ferme;
  if (esportazione && cartellaOk) {
    ferme = std::make_unique<TSospendiRegistrazioni>(esitoEsportazione);
    if (!ferme->Attiva())
      cartellaOk = false;
    else
      esportazione->DopoLettura([&ferme] { ferme.reset(); });
  }
  if (occupata || (!cartellaOk && esportazione)) {
  } else if (!cartellaOk) {
    MostraErrore("Impossibile creare la cartella \"" + c.destinazione + "\"");
  } else if (tutti) {
    c.Tutti();
  } else {
    c.Scelte(LeggiScelte(), SpinEdit2.Value);
  }

  bool errore = !cartellaOk || c.errore;
  // The chosen groups carry the date file, as every copy of them always did.
  if (esportazione && !errore && !esportazione->Completa(tutti ? std::string() : TestoDataSalvataggio())) errore = true;
  ferme.reset();
  if (Ripristino && cartellaOk && !c.errore && Copiati > 0)
    errore = !qoCpxPer::RipristinaFile(c.origine, daRipristinare, dati, altra, tutti, ViaDiRitorno, SenzaCopia,
                                       NotaViaDiRitorno);
  if (Ripristino && errore) Copiati = 0;
  if (!errore && tutti) {
    if (!Ripristino) CopiaFotoDati(c.origine, altra);
    if (Ripristino && CheckBox13.Visible && CheckBox13.Checked) c.DatiSistema(Edit_DirSys.Text);
    AggiornaFileScadenzari();
  }

  RipristinaContestoDoc(contesto);
  ParametriSys.OttimizzaSalvataggioOk = ottimizzaPrima;
  Cartelle.CartellaSalva1 = salva1Prima;
  ChiudiAttesa();
  BitBtn_DefaultClick(nullptr);
  if (errore) return;
  if (Copiati == 0)
    MostraAttenzione("Dati non trovati");
  else
    MostraMessaggio("Copia Dati terminata");
}

namespace qoCpxPer {
namespace {
// Shows the window in one mode; the choices and folders it ends with go back into the preferences.
int MostraCopiaDati(bool ripristino, std::string* viaDiRitorno = nullptr, int* senzaCopia = nullptr,
                    std::string* nota = nullptr) {
  RecContestoDoc contesto;
  SalvaContestoDoc(contesto);
  TFormCpxPer f;
  f.ImpostaCopiaDati(ripristino);
  f.ShowModal();
  RecUltimaArchivi& u = UltArchivi;
  (ripristino ? u.SceltaRipristino : u.SceltaEsportazione) = f.SceltaCorrente;
  (ripristino ? u.CartellaRipristino : u.CartellaEsportazione) = f.CartellaCorrente;
  u.CartellaDatiSistema = f.CartellaSistemaCorrente;
  RipristinaContestoDoc(contesto);
  if (viaDiRitorno) *viaDiRitorno = f.ViaDiRitorno;
  if (senzaCopia) *senzaCopia = f.SenzaCopia;
  if (nota) *nota = f.NotaViaDiRitorno;
  return f.Copiati;
}

// The last word of a restore: start again, and where the data as they were before it are; then
// the way back's note goes (a kill before it leaves the note, and the next start says where).
void DiRientrare(const std::string& via, int senzaCopia, const std::string& nota) {
  MostraMessaggio("Uscire e rientrare nel programma per consentire il caricamento dei dati" +
                  (via.empty() ? std::string()
                               : ". I dati com'erano prima del ripristino sono nella cartella \"" + via + "\"" +
                                     (senzaCopia > 0 ? ", compresi " + std::to_string(senzaCopia) +
                                                           " file dei dati che la cartella ripristinata non conteneva"
                                                     : std::string()) +
                                     "."));
  if (nota.empty()) return;
  TJournalHandOn h;
  h.Note = nota;
  DropJournalHandOn(CartellaRegistrazioniInCorso(), h);
}
}  // namespace
}  // namespace qoCpxPer

void ApriCopiaDatiPalmare() {
  if (!ControllaAccesso(17, false, true)) return;
  qoCpxPer::MostraCopiaDati(false);
}

bool RipristinaArchiviSalvati() {
  // Other stations work on the data folder: only the server restores it, and only after a warning.
  if (ControllaSoloServer()) return false;
  CaricaUtenti();
  if (!ChiediSiNo("Attenzione! Il ripristino degli archivi comporta la cancellazione degli attuali dati del "
                  "programma. Continuo."))
    return false;
  if (!ControllaAccesso(17, true, true)) return false;
  AvvisaUtentiCollegati();
  std::string via;
  int senzaCopia = 0;
  std::string nota;
  if (qoCpxPer::MostraCopiaDati(true, &via, &senzaCopia, &nota) == 0) return false;
  qoCpxPer::DiRientrare(via, senzaCopia, nota);
  return true;
}

void ConcludiRipristiniInterrotti() {
  const std::string giornali = CartellaRegistrazioniInCorso();
  if (!DirectoryExists(giornali)) return;
  bool lasciate = false;
  for (const TJournalHandOn& h : LeftJournalHandOns(giornali)) lasciate = lasciate || !h.JournalLeft;
  if (!lasciate) return;
  // No posting commits meanwhile, and the dead ones have been undone: a note whose journal is gone
  // is of a restore's commit that was done.
  TSospendiRegistrazioni ferme("Conservazione dei dati precedenti a un ripristino non completata");
  if (!ferme.Attiva()) return;
  THandOnWait attesa;
  for (const qoCpxPer::TViaDiRitorno& v : qoCpxPer::ConcludiVieDiRitorno(
           IncludeTrailingPathDelimiter(RisolviCartellaImpostata(Cartelle.CartellaServer)), attesa)) {
    ScriviLogArchivio(1, qoCpxPer::DettoViaDiRitorno(v));
    MostraAttenzione(qoCpxPer::DettoViaDiRitorno(v));
  }
}
