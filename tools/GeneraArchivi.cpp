// Makes the default data folder that ships in resources/Archivi: the three fixed archives
// (clients, suppliers, items), empty, each with the predefined fields of its kind as its fields and
// an archive number of its own (1, 2, 3: the statements, price lists and photos of an archive are
// named by it, so clients and suppliers must not share one), the empty account statements of
// clients and suppliers (a first posting then finds them and asks nothing), the code tables of
// the field definitions window, and the first day's accounts, codes, terms, VAT codes, units and
// registers; the fields that choose from those tables name them.
//   genera_archivi CARTELLA
// The folder is made when missing; the files are written by the archive layer itself, so the
// shipped archives are what the program would make.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include <unistd.h>
#include <string>
#include <utility>
#include <vector>

#include "archive/qoArcDef.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"
#include "archive/qoParLin.h"
#include "archive/qoglArch.h"
#include "archive/qoglEstC.h"
#include "archive/qoglScad.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "platform/os/Encoding.h"
#include "platform/os/QorFile.h"
#include "shell/qoinizia.h"

namespace {

// The code table a predefined field opens, where the first day ships one: the field then opens
// the shipped rows (payment terms, kinds of collection and payment, VAT rates, units) instead of
// an empty table of its own name. The other fields get their own default names.
const char* TabellaDistribuita(Tarchivio tipo, int n) {
  switch (tipo) {
    case AArticoli78: return n == 4 ? "UnitaMis" : n == 5 ? "AliqIva" : nullptr;
    case AClienti7: return n == 19 ? "ScadFat1" : n == 40 ? "TpIncass" : nullptr;
    case AFornitori7: return n == 19 ? "ScadFat1" : n == 30 ? "TpPagame" : nullptr;
    default: return nullptr;
  }
}

bool Genera(Tarchivio tipo, const std::string& nome, int numero) {
  RecArchivio* a = nullptr;
  CreaDescrittoreArchivio(a, tipo, nome);
  a->NUMARCH = numero;
  // The shared options start from the program's own defaults (the fiscal checks of clients and
  // suppliers, the duplicate control, the automatic codes), as for an archive whose options file
  // is missing: a bare descriptor would ship them all off.
  a->DAT.TipoArchArticoliOk = ControllaTipoArticoli(0, tipo);
  AzzeraDatiArchMono(a);
  int arita = 0, inizio = 1;
  for (int n = 1; n <= MaxNomiCampiDef && arita < MaxCampiArchivio; ++n) {
    const int lungh = TrovaLunghCampoDef(n, a);
    const std::string nomeCampo = TrovaNomeDefArchivio(a, n);
    if (lungh <= 0 || nomeCampo.empty()) continue;
    INF_CAMPI& c = a->DatiCampi[++arita];
    c.NomeCampo = nomeCampo;
    c.InizioCampo = inizio;
    c.LunghCampo = lungh;
    TrovaFormatoCampoDef(n, tipo, c.NUMOK, c.ARRNM);
    c.Colore = TrovaColoreCampoDef(n, a);
    c.NumPgVis = TrovaPaginaCampoDef(n, a);
    c.CampoAttivoOk_0Ana1Ric_Def[0] = c.CampoAttivoOk_0Ana1Ric_Def[1] = true;
    c.CampoAttivoOk_0Ana1Ric_Att[0] = c.CampoAttivoOk_0Ana1Ric_Att[1] = true;
    if (const char* tabella = TabellaDistribuita(tipo, n)) c.NFTAB = tabella;
    inizio += lungh;
  }
  CompletaNomiFileCampi(a);
  // The smallest record that holds the fields.
  int codice = -1;
  for (int k : {0, 8, 1, 2, 3, 4, 5, 6, 7, 101, 102, 103, 104, 105, 106, 107, 108})
    if (codice < 0 && CodiceRecordValido(k) && CapacitaTestoArchivio(k) >= inizio - 1) codice = k;
  bool ok = codice >= 0;
  a->Arita = arita;
  a->TP_ARC = codice;
  ok = ok && SAVE_A1K(nome, arita, codice, a->NUMARCH, a->DatiCampi);
  ok = ok && CreaFileArchivio(a, nome, codice, true);
  if (ok) {
    CalcolaCampiAttivi(a);
    CaricaNomiCampiDef(a);
    AggiornaCorrCampiDef(a);
    SaveDatiArchMulti(a);
    SaveNomeCampiDef(a);
  }
  std::printf("%s: %d campi, %d caratteri, formato %d\n", nome.c_str(), arita, inizio - 1, codice);
  delete a;
  return ok;
}

// The statement files of archive number n, empty, as the statement layer creates them.
bool GeneraEstrattiConto(int numero) {
  for (const auto& [estensione, dimensione] : {std::pair{"KEY", DIM_CHIAVE_ESTC}, std::pair{"ARC", DIM_MOV_ESTC}}) {
    TQorFile f;
    if (!f.Create(PercorsoEC(numero, estensione), dimensione) || !f.Close()) return false;
  }
  return true;
}

}  // namespace

// The code tables the field definitions window offers for the kind of value, the rounding, the
// letter style and the change rule of a field: code and comment, line by line.
bool GeneraTabelleCampi(const std::string& cartella) {
  const std::pair<const char*, std::vector<std::pair<const char*, const char*>>> tabelle[] = {
      {"ArchDtNum", {{"0", "alfanumerico"}, {"1", "numerico"}, {"2", "data"}}},
      {"ArchDtArr",
       {{"0", "nessun arrotondamento"}, {"1", "unità"}, {"2", "decine"}, {"3", "centinaia"}, {"4", "migliaia"},
        {"5", "unità con due zeri (...,00)"}, {"6", "decine con due zeri (...,00)"},
        {"7", "centinaia con due zeri (...,00)"}, {"8", "migliaia con due zeri (...,00)"},
        {"10", "2 decimali se diversi da zero"}, {"11", "2 decimali quanti ne servono"}, {"12", "2 decimali sempre"},
        {"13", "3 decimali se diversi da zero"}, {"14", "3 decimali quanti ne servono"}, {"15", "3 decimali sempre"},
        {"16", "4 decimali se diversi da zero"}, {"17", "4 decimali quanti ne servono"}, {"18", "4 decimali sempre"},
        {"21", "1 decimale se diverso da zero"}, {"22", "1 decimale"}, {"23", "3 decimali minimo due"},
        {"24", "4 decimali minimo due"}, {"25", "6 decimali se diversi da zero"},
        {"26", "6 decimali quanti ne servono"}, {"27", "6 decimali sempre"}, {"28", "6 decimali minimo due"}}},
      {"ArchDtTras",
       {{"0", "nessuna trasformazione"}, {"1", "tutte maiuscole (VIA PIO IX)"}, {"2", "tutte minuscole (via pio ix)"},
        {"3", "prima lettera maiuscola (Via pio ix)"}, {"4", "iniziali maiuscole (Via Pio Ix)"},
        {"5", "iniziali maiuscole e numeri romani (Via Pio IX)"}}},
      {"ArchDtMod",
       {{"0", "libera"}, {"1", "con conferma"}, {"2", "non ammessa"}, {"3", "dato obbligatorio"},
        {"4", "con conferma e da non inserire"}}}};
  for (const auto& [nome, righe] : tabelle) {
    std::string testo;
    for (const auto& [codice, commento] : righe) testo += std::string(codice) + "\r\n" + commento + "\r\n";
    if (!WriteWholeFile(cartella + nome + ".tab", testo)) return false;
  }
  return true;
}

// What a new user finds ready on the first day, so that no choice opens on an empty list: the
// cash-journal accounts (the cash first, then the accounts the posting rows of documents and of
// the counter sale name by number: 04 taxable, 05 VAT, 06 sales, 07 purchases, 08 the mirror of
// every receipt and payment, 09 counter sales),
// the movement codes of cash and bank (receipts "E", payments "U", and the codes those posting
// rows carry), the payment terms, the kinds of collection and payment with their accounts, and
// the due-date registers the documents post to (1 clients, 2 suppliers, 4 withholding tax).
bool GeneraDatiIniziali(const std::string& cartella) {
  using Righe = std::vector<std::pair<std::string, std::string>>;
  const auto scrivi = [&cartella](const char* nome, const Righe& righe) {
    std::string testo;
    for (const auto& [a, b] : righe) testo += a + "\r\n" + b + "\r\n";
    return WriteWholeFile(cartella + nome, testo);
  };
  const Righe conti = {{"C0001", "Cassa"},         {"B0002", "Banca"},       {"C0003", ""},
                       {"C0004", "Imponibili"},    {"C0005", "IVA"},         {"C0006", "Fatture di vendita"},
                       {"C0007", "Fatture di acquisto"}, {"C0008", "Incassi e pagamenti"}, {"C0009", "Incassi al banco"}};
  // Receipts first, then payments; the cash and the bank share the common ones.
  const auto codici = [](Righe proprie, const Righe& comuni) {
    proprie.insert(proprie.end(), comuni.begin(), comuni.end());
    std::sort(proprie.begin(), proprie.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return proprie;
  };
  const Righe comuni = {{"E0002", "Incasso da clienti"},    {"E0004", "Altre entrate"},
                        {"EVC01", "Incasso fatture di vendita"}, {"U0001", "Pagamento fornitori"},
                        {"U0002", "Spese generali"},        {"U0003", "Affitto"},
                        {"U0004", "Utenze (luce, gas, telefono)"}, {"U0005", "Stipendi e contributi"},
                        {"U0009", "Altre uscite"}};
  const Righe cassa = codici({{"E0001", "Fondo cassa iniziale"},
                              {"E0003", "Prelievo dalla banca"},
                              {"EIF01", "Fatture di vendita"},
                              {"EIV01", "Vendite al banco"},
                              {"EV101", "Incasso vendite al banco"},
                              {"U0006", "Imposte e tasse"},
                              {"U0007", "Versamento in banca"},
                              {"U0008", "Prelievo del titolare"},
                              {"UPF01", "Fatture di acquisto"}},
                             comuni);
  const Righe banca = codici({{"E0001", "Saldo iniziale"},
                              {"E0003", "Versamento dalla cassa"},
                              {"U0006", "Imposte e tasse (F24)"},
                              {"U0007", "Prelievo per la cassa"},
                              {"U0008", "Spese e commissioni bancarie"}},
                             comuni);
  // Payment terms: the code gives the due dates (number of instalments, + 100 end of month,
  // + 1000 for each 15 days beyond 30), the comment what the user reads.
  const Righe pagamenti = {{"0", "Rimessa diretta (scadenza alla data fattura)"},
                           {"300", "Nessuna scadenza (pagamento immediato)"},
                           {"1", "30 gg data fattura"},
                           {"2001", "60 gg data fattura"},
                           {"4001", "90 gg data fattura"},
                           {"101", "30 gg fine mese (bonifico o RiBa)"},
                           {"2101", "60 gg fine mese (bonifico o RiBa)"},
                           {"4101", "90 gg fine mese (bonifico o RiBa)"},
                           {"102", "30/60 gg fine mese (bonifico o RiBa)"},
                           {"103", "30/60/90 gg fine mese (bonifico o RiBa)"}};
  const Righe incassi = {{"Rimessa diretta [Banca] [E0002]", ""},
                         {"Contanti [Cassa] [E0002]", ""},
                         {"Assegno [Cassa] [E0002]", "da versare in banca"},
                         {"Bonifico bancario [Banca] [E0002]", ""},
                         {"RiBa [Banca] [E0002]", "ricevuta bancaria"},
                         {"Carta di credito o bancomat [Banca] [E0002]", "POS"}};
  const Righe pagati = {{"Rimessa diretta [Banca] [U0001]", ""},
                        {"Contanti [Cassa] [U0001]", ""},
                        {"Assegno [Banca] [U0001]", ""},
                        {"Bonifico bancario [Banca] [U0001]", ""},
                        {"RiBa [Banca] [U0001]", "ricevuta bancaria"},
                        {"Carta di credito o bancomat [Banca] [U0001]", ""}};
  // The VAT codes, each written as the program shows a percentage, which is how a code's
  // description is looked up (documents, e-invoice): the rates; code 0, a new installation's
  // default, with no nature, so that a line left without its code is reported by the e-invoice
  // instead of going out as excluded from VAT; then the codes of rate 0 on whole hundreds (from
  // 200: code 100 is the rate 100), one per nature of the e-invoice, whose description begins
  // with that nature, N1 last on 2200.
  Righe aliquote;
  for (const auto& [codice, descrizione] : std::initializer_list<std::pair<double, const char*>>{
           {22, "Aliquota ordinaria 22%"}, {10, "Aliquota ridotta 10%"}, {5, "Aliquota ridotta 5%"},
           {4, "Aliquota minima 4%"}, {0, "Senza IVA: indicare il codice della natura (N1 ... N7)"},
           {200, "N2.1 non soggette art. 7 DPR 633/72"}, {300, "N2.2 non soggette altri casi"},
           {400, "N3.1 non imponibili esportazioni art. 8 DPR 633/72"},
           {500, "N3.2 non imponibili cessioni intracomunitarie"}, {600, "N3.3 non imponibili San Marino"},
           {700, "N3.4 non imponibili operazioni assimilate"}, {800, "N3.5 non imponibili dichiarazione d'intento"},
           {900, "N3.6 non imponibili altre operazioni"}, {1000, "N4 esenti art. 10 DPR 633/72"},
           {1100, "N5 regime del margine art. 36 DL 41/95"}, {1200, "N6.1 inversione contabile rottami"},
           {1300, "N6.2 inversione contabile oro"}, {1400, "N6.3 inversione contabile subappalto edile"},
           {1500, "N6.4 inversione contabile fabbricati"}, {1600, "N6.5 inversione contabile cellulari"},
           {1700, "N6.6 inversione contabile prodotti elettronici"},
           {1800, "N6.7 inversione contabile settore edile"}, {1900, "N6.8 inversione contabile settore energetico"},
           {2000, "N6.9 inversione contabile altri casi"}, {2100, "N7 IVA assolta in altro stato UE"},
           {2200, "N1 escluse art. 15 DPR 633/72"}})
    aliquote.emplace_back(FormattaNumero(OpzioniComuni.FormatoPercentuali, false, codice), descrizione);
  const Righe unita = {{"PZ", "pezzi"},  {"NR", "numero"}, {"CF", "confezioni"}, {"KG", "chilogrammi"},
                       {"G", "grammi"},  {"LT", "litri"},  {"MT", "metri"},      {"MQ", "metri quadrati"},
                       {"MC", "metri cubi"}, {"H", "ore"}, {"GG", "giorni"}};
  bool ok = scrivi("AliqIva.tab", aliquote) && scrivi("UnitaMis.tab", unita) && scrivi("Conti.Dat", conti) && scrivi("CodCassa.cmv", cassa) && scrivi("CodBanca.cmv", banca) &&
            scrivi("ScadFat1.tab", pagamenti) && scrivi("TpIncass.tab", incassi) && scrivi("TpPagame.tab", pagati);
  const std::pair<int, const char*> registri[] = {{1, "Clienti"}, {2, "Fornitori"}, {4, "Ritenute d'acconto"}};
  LiberaCodiciScadenzari();
  for (const auto& [numero, nome] : registri) {
    CodS* c = new CodS;
    c->Codice = numero;
    c->Descr = nome;
    c->AvvisoOk = numero == 1;
    c->ggPrima = numero == 1 ? 5 : 0;
    c->Pprec = ListeScadenze.UltimoScadenzario;
    (c->Pprec ? c->Pprec->Psucc : ListeScadenze.PrimoScadenzario) = c;
    ListeScadenze.UltimoScadenzario = c;
  }
  ok = ok && SalvaCodiciScadenzari();
  LiberaCodiciScadenzari();
  return ok;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Uso: genera_archivi CARTELLA\n");
    return 2;
  }
  std::string data = argv[1];
  if (data.empty() || data[0] != '/') data = GetCurrentDir() + "/" + data;
  const std::string cartella = IncludeTrailingPathDelimiter(Utf8ToCp1252(data));
  if (!ForceDirectories(cartella)) {
    std::fprintf(stderr, "Impossibile creare la cartella %s\n", argv[1]);
    return 1;
  }
  // The workstation's own option files go to a program folder of their own, not into the data.
  char modello[] = "/tmp/genera_archiviXXXXXX";
  const char* programma = mkdtemp(modello);
  if (!programma) return 1;
  ImpostaCartellaProgramma(programma);
  ImpostaCartelleLavoro(cartella, cartella, cartella, cartella);
  bool ok = Genera(AClienti7, "CLIENTI", 1) && Genera(AFornitori7, "FORNITOR", 2) &&
            Genera(AArticoli78, "ARTICOLI", 3) && GeneraEstrattiConto(1) && GeneraEstrattiConto(2) &&
            GeneraTabelleCampi(cartella) && GeneraDatiIniziali(cartella);
  for (const TFileInfo& f : ListFolder(IncludeTrailingPathDelimiter(programma), "*", lfFiles))
    DeleteFile(IncludeTrailingPathDelimiter(programma) + f.Name);
  rmdir(programma);
  return ok ? 0 : 1;
}
