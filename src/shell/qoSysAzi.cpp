// The company data window and the change of business.
#include "shell/qoSysAzi.h"
#include "common/qoServizi.h"
#include "common/qoRegistraz.h"

#include <algorithm>

#include "archive/qoArcEle.h"
#include "archive/qoArcStr.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParDoc.h"
#include "archive/qoParInt.h"
#include "archive/qoParMul.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoParUltProgramma.h"
#include "archive/qoParUltStampe.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "documents/qoSysFat.h"
#include "platform/gfx/Graphics.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Legami.h"
#include "shell/Qor_Pgm.h"
#include "shell/qoSostFile.h"
#include "shell/qoSysAziForm.h"

// Lets the user edit the company's data, VAT basis, logos and menus in a tabbed window, and
// switches the program to another type of business. ApriDatiAttivita loads the global settings,
// fills the controls from them through binding tables and shows the window modally; after OK it
// copies the controls back, runs ApplicaAttivita if a business was chosen, and saves.
// ApplicaAttivita backs up document parameters, runs its steps inside one posting and restores the
// global records if a step fails. The parameter records are globals, so copying back must come
// before the change of business, and saving after it.
RecStatoSysAzi StatoSysAzi;
void AzzeraStatoSysAzi() { StatoSysAzi = RecStatoSysAzi(); }
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraStatoSysAzi);

namespace qoSysAzi {
namespace {

constexpr int kLarghezzaAzi = 640;
constexpr int kAltezzaAzi = 470;

// These texts serve both as list rows and as input to the keyword tests in PassiAttivita, which
// look for upper-case fragments inside them. Rewording an entry can detach it from its business:
// "Auto Vendita" installs the car set because it contains "AUTO VENDITA".
const char* const kAttivita[] = {
      "Abbigliamento",
      "Abiti da sposa",
      "Accessori Auto",
      "Accessori Moto",
      "Agente di Commercio",
      "Agenti",
      "Agenzie di Vigilanza,",
      "Agenzie viaggi e turismo",
      "Agricoltura Produzione",
      "Agricoltura Vendita",
      "Agriturismo",
      "Albergo",
      "Alimentari Produzione",
      "Alimentari Vendita",
      "Allevamento Bestiame",
      "Alluminio lavorazione",
      "Animali  Vendita",
      "Antincendio",
      "Architetti",
      "Arredamento Produzione",
      "Arredamento Vendita",
      "Arti grafiche",
      "Artigianato",
      "Assicurazioni",
      "Associazioni",
      "Auto Vendita",
      "Autofficine",
      "Autolavaggi",
      "Autonoleggio",
      "Azienda Fornitrice Grande Distribuzione Organizzata (GDO)",
      "Bar caffè",
      "Biancheria - Tessuti - Sartorie",
      "Bibite Ingrosso",
      "Bigiotteria",
      "Birrerie e pubs",
      "Bricolage",
      "Calcestruzzo",
      "Calzature",
      "Campeggi",
      "Cancelleria",
      "Cantiere navale",
      "Carpenteria metallica",
      "Carrozzieri",
      "Cartolerie",
      "Casalinghi",
      "Caseificio",
      "Catering",
      "Cemento",
      "Ceramiche artistiche",
      "Cereali e granaglie Vendita",
      "Commercialisti",
      "Concessionarie",
      "Cooperative",
      "Corrieri",
      "Costruttori",
      "Costruzioni elettromeccaniche",
      "Cucine componibili",
      "Depurazione",
      "Detersivi",
      "Dischi, CD, DVD Vendita",
      "Elettrauto",
      "Elettricisti",
      "Elettrodomestici",
      "Energia",
      "Ente",
      "Estetisti",
      "Estintori",
      "Fabbri,",
      "Falegnamerie",
      "Ferramenta",
      "Formaggi e latticini",
      "Fornitore Grande Distribuzione Organizzata (GDO)",
      "Fotografi, servizi fotografici,",
      "Fotografia, sviluppo e stampa, Fotoincisioni",
      "Funghi Lavorazione",
      "Gelaterie",
      "Geometri",
      "Giardinaggio",
      "Giocattoli",
      "Gioielleria",
      "Gommisti",
      "Grafica pubblicitaria",
      "Hotel",
      "Illuminazione - Lampadari",
      "Impianti Elettrici",
      "Impianti Idraulici",
      "Impianti Termici",
      "Imprese di Pulizia",
      "Imprese Edili",
      "Inerti",
      "Infissi",
      "Ingegneri",
      "Insegne luminose",
      "Intimo",
      "Istituti di bellezza",
      "Laminati plastici",
      "Lattonieri",
      "Lavanderia",
      "Lavorazione Lamiere, Acciai, Profilati",
      "Legname da costruzione",
      "Legname da lavoro",
      "Legno compensato e profilati, Segherie",
      "Liquori",
      "Litografie",
      "Lubrificanti, prodotti Petroliferi",
      "Macchine impianti",
      "Macellerie",
      "Manufatti Prefabbricati",
      "Marmo, granito e pietre",
      "Materassi",
      "Materiale Elettrico",
      "Materiali Edili",
      "Materie plastiche",
      "Mattatoi",
      "Meccanici",
      "Mercerie",
      "Mobilieri",
      "Moto Vendita",
      "Motocicli",
      "Mulini",
      "Nautica, Motoscafi",
      "Negozi per l'infanzia",
      "Oli Carburanti, Gas, nafta,",
      "Oreficeria, Orologiai",
      "Ortofrutta, Frutta e verdura",
      "Ostelli",
      "Palestre e fitness, Sport",
      "Panifici",
      "Paste alimentari",
      "Pasticcerie",
      "Pastifici",
      "Pelletterie",
      "Pellicce e pelli",
      "Pelliccerie",
      "Periti",
      "Pescheria",
      "Piscine ed accessori",
      "Pizzerie",
      "Plexiglas",
      "Pneumatici",
      "Porcellane",
      "Porte",
      "Pozzi artesiani",
      "Pratiche automobilistiche",
      "Profumerie",
      "Pubblicità",
      "Rappresentanti",
      "Regali",
      "Ricambi Auto",
      "Ricambi Moto",
      "Rifiuti - trattamento",
      "Riparazione motori - pezzi meccanici",
      "Ristorante",
      "Rivenditore Computer, Software",
      "Rosticcerie",
      "RSU impianti di smaltimento,",
      "Salumifici",
      "Sanitaria",
      "Sementi e bulbi",
      "Serigrafia",
      "Serramenti",
      "Serrande",
      "Servizi alle Imprese",
      "Siderurgia e metallurgia",
      "Stampa digitale",
      "Strumenti Musicali",
      "Studi Associati",
      "Studi Commerciali",
      "Studi Professionali ",
      "Tabaccherie",
      "Targhe",
      "Telecomunicazioni",
      "Telefoni cellulari",
      "Telefonia",
      "Tende e tendaggi, Tende da sole",
      "Terrecotte",
      "Tipografia",
      "Trasporti",
      "Utensili, Colori, Vernici",
      "Vendita articoli sportivi",
      "Vendita Fiori e piante",
      "Vetrate",
      "Vetreria",
      "Vetrerie artistiche",
      "Vetri, cristalli e specchi",
      "Vigilanza e sorveglianza",
      "Vigili del fuoco",
      "Vivaio "
};

// Plain substring search, case-sensitive, so t must already be in upper case like the keywords. A
// fragment is enough: "PAST" is found in "PASTE ALIMENTARI", "PASTICCERIE" and "PASTIFICI".
bool Contiene(const std::string& t, std::initializer_list<const char*> parole) {
  for (const char* p : parole)
    if (t.find(p) != std::string::npos) return true;
  return false;
}

// Makes a folder ready to have a file name appended. An empty path stays empty instead of becoming
// "/", which would point at the root.
std::string Cartella(const std::string& c) {
  std::string r = c;
  if (!r.empty() && r.back() != '/') r += '/';
  return r;
}

// Other stations are connected (those AvvisaUtentiCollegati names).
bool AltriUtentiCollegati() {
  // A single-user installation has no other stations, so the list of users is not even read.
  if (!Rete.MultiUtenteOk) return false;
  std::string lista = LeggiUtentiCollegati();
  if (lista.size() <= 2) return false;
  return !TogliSpazi(SostituisciTesto(lista, FormattaIntero(Rete.NumPostazione), " ")).empty();
}

}  // namespace
}  // namespace qoSysAzi

// ---------------------------------------------------------------------------------------------
// Trades and the change of business

const std::vector<std::string>& ElencoAttivita() {
  // Built from the array at the first call and kept, so the reference handed out stays valid for
  // later callers.
  static const std::vector<std::string> elenco(std::begin(qoSysAzi::kAttivita), std::end(qoSysAzi::kAttivita));
  return elenco;
}

// Returns the rows to show, in one of three forms. Without a search text, or after "Nessuna", it
// is a heading followed by the whole list; with a text it is just the matches; without a match it
// is a lone "<Nessuna>". Searching "past" gives "Paste alimentari", "Pasticcerie" and "Pastifici".
// The rows that are not trades start with "<", and MestiereScelto and ApplicaAttivita rely on that
// sign to reject them.
std::vector<std::string> FiltraAttivita(const std::string& cerca, bool dopoNessuna) {
  const std::string t = Maiuscolo(TogliSpazi(cerca));
  std::vector<std::string> r;
  // dopoNessuna wins over the search text: the list is shown whole even if something is still
  // typed in the search box.
  if (t.empty() || dopoNessuna) {
    r.push_back(dopoNessuna ? "< Nessuna >" : "< Scegliere il tipo di attività svolta >");
    for (const std::string& a : ElencoAttivita()) r.push_back(a);
    return r;
  }
  for (const std::string& a : ElencoAttivita())
    if (Maiuscolo(a).find(t) != std::string::npos) r.push_back(a);
  if (r.empty()) r.push_back("<Nessuna>");
  return r;
}

// Names a new backup folder after the current time: day, month, four-digit year, then hours,
// minutes and seconds. Day 5 of month 3 at 14:07:09 gives "0503", the year, then "140709". With
// the day first, the folders do not sort by age, and two calls within one second give the same
// name. Call it once per change and pass the result on, so that all copies land together.
std::string CartellaSicurezzaAttivita() {
  const TDateTime adesso = Now();
  int a = 0, m = 0, g = 0, h = 0, n = 0, s = 0, ms = 0;
  DecodeDate(adesso, a, m, g);
  DecodeTime(adesso, h, n, s, ms);
  char cifre[32];
  std::snprintf(cifre, sizeof cifre, "%02d%02d%04d%02d%02d%02d", g, m, a, h, n, s);
  return PercorsoProgramma(std::string("ArchDef/") + cifre);
}

// Replaces the files of the server folder that match one mask with those of the set under ArchDef,
// handing over the backup folder for the replaced ones. On failure it tells the user and returns
// false, which stops the remaining sets in PassiAttivita.
bool InstallaArchiviAttivita(const std::string& set, const std::string& maschera, const std::string& sicurezza) {
  const std::string origine = PercorsoProgramma("ArchDef/" + set);
  if (SostituisciFileCartella(origine, qoSysAzi::Cartella(Cartelle.CartellaServer), maschera, sicurezza,
                              "Installazione dei dati predefiniti \"" + set + "\""))
    return true;
  MostraErrore("Installazione dei dati predefiniti \"" + set + "\" non eseguita: i file dell'archivio sono rimasti invariati");
  return false;
}

// Resets one document type to its defaults, lays the changes of a business over them and saves the
// result. attivita 1 sets up withholding tax, 2 turns on lots; with applica false the plain
// defaults are saved. It works on the globals DocAttivo and ParametriDocumento and leaves them on
// this type, so the caller must save and restore the document context around it.
void ImpostaAttivitaDocumento(int tipo, int attivita, bool applica, const std::string& nome) {
  DocAttivo.TipoDocAttivo = static_cast<TipoDocumento>(tipo);
  ImpostaBollettario(0);
  // The defaults must come before the overrides below, which change a few fields and leave the
  // rest at their default values.
  ImpostaParametriDefault();
  RecParametriDocumento& p = ParametriDocumento;
  if (applica && attivita == 1) {
    p.ModuloPredefinito = 1;
    p.Modulo1 = "Ritenuta_Acc";
    p.GestisciLotto = false;
    p.SegnalaGiacenza = false;
    p.DatiTestataDoc[0].DidascaliaDato = "Note";
    p.DatiTestataDoc[1].DidascaliaDato = "\"";
    p.DatiTestataDoc[2].DidascaliaDato = "\"";
    p.GestisciRitenuta = true;
    p.IvaContributi = 22;
  } else if (applica && attivita == 2) {
    p.GestisciLotto = true;
  }
  // An empty name keeps the default one; a longer one is cut at 20 characters.
  if (!nome.empty()) p.NomeDocumento = nome.substr(0, 20);
  // The file name is built from the active type set at the top, so that assignment has to come
  // first.
  SalvaParametriDocumento(CreaNomeFileSysDoc(DocAttivo.TipoDocAttivo));
}

namespace qoSysAzi {
namespace {

// The steps of a change of business (the caller holds the posting): false at the first that
// could not be made.
bool PassiAttivita(TipoAttivita tipo, const std::string& t, const std::string& sicurezza) {
  // Both types go back to defaults whatever the new business is, so nothing of the previous one
  // lingers in them. The branches below call the function again where a business needs more.
  ImpostaAttivitaDocumento(4, 0, false, "");
  ImpostaAttivitaDocumento(1, 0, false, "");

  bool ok = true;
  const bool altro = tipo == atAltro;
  // Keywords count just for atAltro, where t holds the trade in upper case. For the other types
  // the choice is the radio button itself and t is empty.
  auto parola = [&](std::initializer_list<const char*> p) { return altro && qoSysAzi::Contiene(t, p); };
  auto installa = [&](const char* set, std::initializer_list<const char*> maschere) {
    // Once a set has failed, ok stays false and no further mask is installed. The assignments to
    // the global records still run, and ApplicaAttivita takes them back.
    for (const char* m : maschere) ok = ok && InstallaArchiviAttivita(set, m, sicurezza);
  };
  RecArchivio* articoli = ArchArticoli;
  // Each test accepts either the dedicated radio button or a trade from the list: atRitenuta and
  // "Geometri" under atAltro lead to the same setup. The tests that follow are independent, not a
  // chain, so a trade whose text held keywords of two groups would get both setups.
  if (tipo == atRitenuta ||
      parola({"ARCHITETTI", "PERITI", "INGEGNERI", "GEOMETRI", "STUDI", "COMMERCIALISTI"})) {
    ImpostaAttivitaDocumento(4, 1, true, "Fattura Proforma");
    ImpostaAttivitaDocumento(1, 1, true, "");
    if (articoli) articoli->DAT.NomeFArchivio7 = articoli->DAT.NomeElementoArchivio7 = "Servizi";
    OpzioniComuni.TitoloPreventivi = "F.Proforme";
    UltPgm.IconeMenu1 = "NSSNNSNSSNSSSSS";
    UltPgm.IconeMenu2 = "NSSNNSNNSSNSSSS";
    // The business decides the menus here, overriding what CopiaControlli took from the "Menu"
    // page shortly before.
    ImpostaMenuOrizzontale(true);
    ImpostaMenuVerticale(false);
    installa("Studio", {"Clienti.*", "Articoli.*", "A_CategoriaArticol*.tab"});
  } else {
    // The other businesses need this branch too: it undoes the "Servizi" and "F.Proforme" names
    // that an earlier withholding-tax business left behind.
    if (articoli) articoli->DAT.NomeFArchivio7 = articoli->DAT.NomeElementoArchivio7 = "Articoli";
    OpzioniComuni.TitoloPreventivi = "Preventivi";
    UltPgm.IconeMenu1 = UltPgm.IconeMenu2 = "SSSSSSSSSSSSSSSS";
    ImpostaMenuOrizzontale(false);
    ImpostaMenuVerticale(true);
  }
  // The shared names file of the items goes with the posting; this station's own options file,
  // in the program folder, is written once the posting stands.
  if (articoli && ok) SaveDatiArchMulti(articoli);
  if (tipo == atTaglieColori || parola({"ABBIGLIAMENTO", "ABITI", "MERCERIE", "INTIMO", "PELLICCE", "INFANZIA",
                                        "SANITARIA", "CALZATURE", "PELLETTERIE", "SPORTIVI"})) {
    ParametriSys.TaglieColoriFacilitato = 2;
    installa("Abbigliamento", {"Articoli.*", "A_C*.tab", "A_Ta*.tab"});
  } else {
    // Switched off explicitly, so that leaving a clothing business also ends the simplified
    // handling of sizes and colours.
    ParametriSys.TaglieColoriFacilitato = 0;
  }
  if (tipo == atLotti ||
      parola({"AGRICOLTURA", "AGRITURISMO", "ALIMENTARI", "ALLEVAMENTO", "CASEIFICIO", "CATERING", "FORMAGGI",
              "FUNGHI", "LIQUORI", "MACELLERIE", "FRUTTA", "PANIFICI", "PAST", "PIZZERIE", "PESCHERIA", "RISTORANTE",
              "ROSTICCERIE", "SALUMIFICI"})) {
    // Type 2 is reset to defaults in this branch alone; the other businesses leave its parameters
    // as they are. Type 1 is written a second time, now with lots enabled.
    ImpostaAttivitaDocumento(2, 2, true, "");
    ImpostaAttivitaDocumento(1, 2, true, "");
    installa("Alimentare", {"Articoli.*", "A_CategoriaArticol*.tab"});
  }
  if (tipo == atConcessionaria || parola({"AUTO VENDITA", "CONCESSIONARIE", "MOTO VENDITA"}))
    installa("Auto", {"Articoli.*", "A_Cat*.tab", "Fattura*.pdp", "Preventivo*.pdp"});
  // "GDO" alone catches both list entries for large-scale distribution, since each carries it in
  // brackets.
  if (tipo == atFilconad || parola({"GDO", "GRANDE DISTRIBUZIONE ORGANIZZATA"})) {
    ParametriSys.EsportazioneConadOk = true;
    installa("GDO", {"Clienti.*", "Sys*.dat", "*.pdp"});
  } else {
    ParametriSys.EsportazioneConadOk = false;
  }
  if (tipo == atConai || parola({"CONAI"})) {
    installa("CONAI", {"Articoli.*", "Clienti.*", "*.Dat", "Fattura*.pdp", "Preventivo*.pdp"});
    // A list of names, each closed by "|". The second one, "CONAI", is the charge this business
    // adds.
    ParametriMulti.NomiSpeseVendite = "Trasporto|CONAI|Bolli|Ritenuta Acc.|Esenz.|";
  }
  return ok;
}

}  // namespace
}  // namespace qoSysAzi

// Changes the business as a whole or not at all: copies are made first, then the steps run in a
// posting, and a failure brings the global records back. mestiere matters just for atAltro.
// Returns true also when there was nothing to do, and false after a message to the user.
bool ApplicaAttivita(TipoAttivita tipo, const std::string& mestiere) {
  std::string t;
  if (tipo == atAltro) {
    t = Maiuscolo(TogliSpazi(mestiere));
    // An empty text or a row starting with "<" is a heading, not a trade. Returning here, before
    // any flag or file is touched, makes it a successful no-op.
    if (t.empty() || t[0] == '<') return true;
  }
  StatoSysAzi.AttivitaCambiata = true;
  // One folder for the whole change: the parameter copies below and the files replaced by each set
  // go to the same place.
  const std::string sicurezza = CartellaSicurezzaAttivita();
  // The parameters of series A about to be reset are kept first.
  const std::string documenti = qoSysAzi::Cartella(Cartelle.CartellaDocumenti);
  // The && stops at the first copy that fails. Nothing has been changed by then, so returning
  // needs no undo.
  const bool copiati = CopiaFileMaschera(documenti, sicurezza, "SysPreA.dat") &&
                       CopiaFileMaschera(documenti, sicurezza, "SysFatA.dat") &&
                       CopiaFileMaschera(documenti, sicurezza, "SysDdtA.dat");
  if (!copiati) {
    MostraErrore("Copia di sicurezza non eseguita in " + sicurezza + ": il tipo di Attività non è stato cambiato");
    return false;
  }
  // What the change sets in memory goes back when its files are undone, so that the settings saved
  // afterwards never tell of a business whose archives are not there.
  const RecParametriSys sys = ParametriSys;
  // These are full copies of the records, taken after ApriDatiAttivita has copied the window's
  // controls back. A failed change therefore returns to the settings just confirmed in the window,
  // not to those from before it was opened.
  const RecParametriMulti multi = ParametriMulti;
  const RecOpzioniComuni opzioni = OpzioniComuni;
  const RecUltimaPgm ultPgm = UltPgm;
  RecArchivio* articoli = ArchArticoli;
  // Of the items archive just the two names are kept, because PassiAttivita changes nothing else
  // in its DAT. The archive may not be loaded, hence the null checks here and further down.
  const std::string nomeArchivio = articoli ? articoli->DAT.NomeFArchivio7 : std::string();
  const std::string nomeElemento = articoli ? articoli->DAT.NomeElementoArchivio7 : std::string();
  RecContestoDoc contesto;
  // PassiAttivita switches the active document type and its parameters several times. The context
  // is saved here and put back on success and failure alike, so an open document finds its own
  // parameters again.
  SalvaContestoDoc(contesto);
  bool ok = false;
  {
    // The document parameters, the items' names and every file of the sets change as one posting:
    // a kill, a full disk or a power cut leaves the old business or the whole new one.
    TRegistrazione reg("Cambio del tipo di Attività");
    // If the posting could not start, no step is run, as its files could not be undone.
    ok = reg.Attiva() && qoSysAzi::PassiAttivita(tipo, t, sicurezza);
    // Confirmed only when every step succeeded. Otherwise the block ends with the posting
    // unconfirmed, before the records in memory are restored below.
    ok = ok && reg.Conferma();
  }
  RipristinaContestoDoc(contesto);
  if (ok) {
    // Written after the posting is confirmed, so this station's file cannot carry the new names
    // while the archives are still the old ones.
    if (articoli) SaveDatiArch(articoli);
    return true;
  }
  ParametriSys = sys;
  ParametriMulti = multi;
  OpzioniComuni = opzioni;
  UltPgm = ultPgm;
  if (articoli) {
    articoli->DAT.NomeFArchivio7 = nomeArchivio;
    articoli->DAT.NomeElementoArchivio7 = nomeElemento;
  }
  MostraErrore("Il tipo di Attività non è stato cambiato: archivi e parametri dei documenti sono rimasti com'erano.");
  return false;
}

// ---------------------------------------------------------------------------------------------
// The window

const char* const TFormSysAzi::kNomiLogo[2] = {"Logo1", "Logo1-f"};

// ---------------------------------------------------------------------------------------------
// Layout

namespace qoSysAzi {
namespace {

using F = TFormSysAzi;

constexpr const char* kEtichetteRighe[8] = {"Riga 1°",     "  \"   2°", "  \"   3°", "  \"   4°",
                                            "  \"   5°", "  \"   6°", "  \"   7°", "  \"   8°"};

// The "Avanti" and "Indietro" buttons of page I (page P): none forward on the last, none back on the first.
template <size_t I, auto P>
constexpr auto Avanti() {
  // The button array index is the page index: 0 data, 1 business, 2 parameters, 3 logo, 4 menu.
  // The last page still owns its "Avanti", hidden, which keeps the arrays complete;
  // ApriDatiAttivita counts on index 1 being the business page.
  auto r = Ctrl<Elemento<&F::Avanti, I>{}>("&Avanti", 530, 296, 90, 25).template Su<P>().template Clic<&F::AvantiClick>();
  return I < 4 ? r : r.Nascosta();
}
template <size_t I, auto P>
constexpr auto Indietro() {
  auto r = Ctrl<Elemento<&F::Indietro, I>{}>("&Indietro", 430, 296, 90, 25).template Su<P>().template Clic<&F::IndietroClick>();
  return I > 0 ? r : r.Nascosta();
}
// Row I of the holder's data: its label and its edit.
template <size_t I>
constexpr auto EtichettaRiga() {
  // Rows are 30 pixels apart. The last one, I = 7, has its label at 28 + 210 = 238 and its edit at
  // 234, ending at 255 inside the group's height of 280. The label sits 4 pixels lower than its
  // edit to line up with the text.
  return Ctrl<Elemento<&F::LabelRiga, I>{}>(kEtichetteRighe[I], 12, 28 + static_cast<int>(I) * 30, 60, 13)
      .template Su<&F::GroupBox_Dati>();
}
template <size_t I>
constexpr auto EditRiga() {
  return Ctrl<Elemento<&F::EditRiga, I>{}>(nullptr, 80, 24 + static_cast<int>(I) * 30, 520, 21)
      .template Su<&F::GroupBox_Dati>()
      .ConNota(10);
}
template <size_t I>
constexpr auto Attivita(const char* caption) {
  return Ctrl<Elemento<&F::RadioAttivita, I>{}>(caption, 10, 16 + static_cast<int>(I) * 29, 170, 17)
      .template Su<&F::GroupBox_Tipo>()
      .ConNota(20 + static_cast<int>(I))
      .template Clic<&F::AttivitaClick>();
}
// The group of logo I with its picture and its three buttons.
template <size_t I>
constexpr auto Logo(const char* caption, const char* suggerimento) {
  // The three buttons of a logo share one help note, 40 for the first logo and 41 for the second.
  constexpr int nota = 40 + static_cast<int>(I);
  return std::array<RigaFinestra<F>, 5>{
      Ctrl<Elemento<&F::GroupBoxLogo, I>{}>(caption, 8 + static_cast<int>(I) * 312, 8, 304, 280)
          .template Su<&F::TabSheet_Logo>(),
      Ctrl<Elemento<&F::ImageLogo, I>{}>(nullptr, 12, 22, 280, 180)
          .template Su<Elemento<&F::GroupBoxLogo, I>{}>()
          .Con([](TImage& i) {
            i.Stretch = true;
            i.Proportional = true;
            // Each image needs a picture object from the start: RiempiControlli loads the logo
            // file straight into it, without checking the pointer.
            i.Picture = std::make_shared<TPicture>();
          }),
      Ctrl<Elemento<&F::ButtonLeggi, I>{}>("Leggi e Importa", 12, 212, 110, 25)
          .template Su<Elemento<&F::GroupBoxLogo, I>{}>()
          .Suggerisce(suggerimento)
          .ConNota(nota)
          .template Clic<&F::ButtonLeggiClick>(),
      Ctrl<Elemento<&F::ButtonIncolla, I>{}>("Incolla", 128, 212, 80, 25)
          .template Su<Elemento<&F::GroupBoxLogo, I>{}>()
          .Suggerisce("Incolla nel logo l’immagine contenuta negli appunti")
          .ConNota(nota)
          .template Clic<&F::ButtonIncollaClick>(),
      Ctrl<Elemento<&F::ButtonNessuno, I>{}>("Nessuno", 214, 212, 78, 25)
          .template Su<Elemento<&F::GroupBoxLogo, I>{}>()
          .Suggerisce("Cancella il logo e nei documenti non viene utilizzato nessun logo.")
          .ConNota(nota)
          .template Clic<&F::ButtonNessunoClick>(),
  };
}
template <auto M>
constexpr auto Gestisci(const char* caption, int top) {
  return Ctrl<M>(caption, 12, top, 580, 17);
}
template <auto M>
constexpr auto IvaCompresa(const char* caption, int left) {
  return Ctrl<M>(caption, left, 44, 280, 90).Con([](TRadioGroup& g) {
    // The order of the items carries meaning: index 0 is "included". LegaIvaCompresa and
    // AggiornaGrassetto both depend on it.
    g.Items.Add("IVA   Compresa");
    g.Items.Add("IVA   Esclusa");
  }).template Clic<&F::PrezziClick>();
}

constexpr DatiFinestra kFinestra{.Nome = "FormSysAzi",
                                 .Caption = "Dati globali relativi all'attività che si vuole gestire",
                                 .Larghezza = kLarghezzaAzi, .Altezza = kAltezzaAzi, .Posizione = poScreenCenter};

constexpr std::array<RigaFinestra<F>, 11> kCornice{
    Ctrl<&F::BitBtn_Ok>("OK", 8, 8, kLarghezzaBottone, kAltezzaBottone)
        .Con([](TBitBtn& b) { b.Kind = bkOK; })
        .Clic<&F::BitBtn_OkClick>(),
    Ctrl<&F::BitBtn_Help>("Help", 96, 8, kLarghezzaBottone, kAltezzaBottone),
    Ctrl<&F::BitBtn_Annulla>("Annulla", 184, 8, kLarghezzaBottone, kAltezzaBottone),
    Ctrl<&F::CheckBox_Aiuto>("Note di aiuto", 520, 12, 110, 17),
    // The notes stand above the buttons.
    Ctrl<&F::Panel1n>().Con([](TPanel& p) { p.Top = kAltezzaAzi; }),
    Ctrl<&F::Panel_Aiuto>().Con([](TPanel& p) { p.Top = kAltezzaAzi - 100; }).Allinea(alBottom, 56).Con([](TPanel& p) {
      p.BevelOuter = bvLowered;
    }),
    Ctrl<&F::RichEdit_Aiuto>().Allinea(alClient).Con([](TRichEdit& r) {
      r.ReadOnly = true;
      r.Color = clInfoBk;
    }),
    Ctrl<&F::PageControl1>().Allinea(alClient),
    Ctrl<&F::TabSheet_Dati>("Dati Utente").ConNota(1),
    Ctrl<&F::TabSheet_Att>("Attività").ConNota(2),
    Ctrl<&F::TabSheet_Par>("Parametri Programma").ConNota(3),
};
constexpr std::array<RigaFinestra<F>, 12> kNavigazione{
    Ctrl<&F::TabSheet_Logo>("Logo Utente").ConNota(4),
    Ctrl<&F::TabSheet_Menu>("Menu").ConNota(5),
    Avanti<0, &F::TabSheet_Dati>(), Indietro<0, &F::TabSheet_Dati>(),
    Avanti<1, &F::TabSheet_Att>(),  Indietro<1, &F::TabSheet_Att>(),
    Avanti<2, &F::TabSheet_Par>(),  Indietro<2, &F::TabSheet_Par>(),
    Avanti<3, &F::TabSheet_Logo>(), Indietro<3, &F::TabSheet_Logo>(),
    Avanti<4, &F::TabSheet_Menu>(), Indietro<4, &F::TabSheet_Menu>(),
};
constexpr std::array<RigaFinestra<F>, 17> kDatiUtente{
    Ctrl<&F::GroupBox_Dati>("Questi dati vengono riportati automaticamente su tutte le stampe dei documenti ", 8, 8,
                            616, 280),
    EtichettaRiga<0>(), EditRiga<0>(), EtichettaRiga<1>(), EditRiga<1>(), EtichettaRiga<2>(), EditRiga<2>(),
    EtichettaRiga<3>(), EditRiga<3>(), EtichettaRiga<4>(), EditRiga<4>(), EtichettaRiga<5>(), EditRiga<5>(),
    EtichettaRiga<6>(), EditRiga<6>(), EtichettaRiga<7>(), EditRiga<7>(),
};
constexpr std::array<RigaFinestra<F>, 15> kPaginaAttivita{
    Ctrl<&F::Label_Att>("Selezionare il tipo di gestione adatto alla propria Attività", 8, 8, 500, 13)
        .Con([](TLabel& l) { l.Font.Style = fsBold; }),
    Ctrl<&F::GroupBox_Tipo>(nullptr, 8, 28, 190, 260),
    Attivita<0>("Taglie e Colori"), Attivita<1>("Lotti di Produzione"), Attivita<2>("Concessionaria"),
    Attivita<3>("Rifatturazione FILCONAD"), Attivita<4>("Ritenuta d’acconto"), Attivita<5>("Contributo CONAI"),
    Attivita<6>("Altro ..."), Attivita<7>("Nessuna"),
    Ctrl<&F::GroupBox_Altro>(" Attività che si vuole gestire ", 206, 28, 418, 260),
    Ctrl<&F::Edit_Cerca>(nullptr, 10, 20, 200, 21)
        .Suggerisce("Consente la ricerca delle attività")
        .Al<&TEdit::OnChange, &F::Edit_CercaChange>(),
    Ctrl<&F::Button_Nessuna>("Nessuna", 218, 19, 80, 23).Clic<&F::Button_NessunaClick>(),
    Ctrl<&F::CheckBox_Scegli>("Scegli", 310, 22, 90, 17).Clic<&F::AttivitaClick>(),
    Ctrl<&F::ListBox_Attivita>(nullptr, 10, 50, 398, 200)
        .Suggerisce("Elenco delle Attività svolte dai nostri Clienti che utilizzano il programma Qor"),
};
constexpr std::array<RigaFinestra<F>, 8> kParametri{
    Ctrl<&F::GroupBox_Gestisci>("Si vuole che il programma gestisca:", 8, 8, 616, 100),
    Gestisci<&F::CheckBox_Impegnata>("La quantità articolo impegnata, in arrivo e disponibile", 22),
    Gestisci<&F::CheckBox_Archivi>("Gli archivi aggiuntivi personalizzabili (Es. Contatti) ", 46),
    Gestisci<&F::CheckBox_Distinta>("La distinta base differenziabile per ogni documento", 70),
    Ctrl<&F::GroupBox_Attenzione>("Attenzione!", 8, 116, 616, 170),
    Ctrl<&F::Label_Attenzione>(
        "Definire bene questi due parametri all'inizio e non modificarli durante il funzionamento del programma", 12,
        20, 590, 13),
    IvaCompresa<&F::RadioGroup_Prezzi>("Prezzi di Vendita:", 12),
    IvaCompresa<&F::RadioGroup_Costi>("Costi d'acquisto:", 310),
};
constexpr std::array<RigaFinestra<F>, 4> kMenu{
    Ctrl<&F::Label_Menu>("Attivare il menu:", 12, 12, 120, 13),
    Ctrl<&F::CheckBox_Oriz>("Orizzontale", 140, 10, 110, 17).Clic<&F::MenuClick>(),
    Ctrl<&F::CheckBox_Vert>("Verticale", 260, 10, 110, 17).Clic<&F::MenuClick>(),
    Ctrl<&F::Image_Menu>(nullptr, 12, 36, 600, 250).Con([](TImage& i) {
      i.Stretch = true;
      i.Proportional = true;
    }),
};
// Joins the page tables into the single one that the constructor lays out. The two logo groups
// come from the same template and differ by index, caption and hint.
constexpr auto kControlli = UnisciRighe<F>(
    kCornice, kNavigazione, kDatiUtente, kPaginaAttivita, kParametri,
    Logo<0>(" Logo Intestazione ",
            "Consente di leggere da file ed importare il logo per l'intestazione dei documenti"),
    Logo<1>(" Logo con effetto filigrana ", "Consente di leggere da file ed importare il logo con effetto filigrana"),
    kMenu);

}  // namespace
}  // namespace qoSysAzi

// Only builds and lays out the window. The values come later from RiempiControlli, once
// ApriDatiAttivita has set PrimoAvvio and loaded the parameters.
TFormSysAzi::TFormSysAzi() : TForm("TFormSysAzi") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Annulla = &BitBtn_Annulla, .Aiuto = &BitBtn_Help},
                  PostoCornice::NonMinore);
  Cornice.PaginaGuida = "utilita\\parametri_dati_utente.html";
  DisponiFinestra(*this, qoSysAzi::kFinestra, qoSysAzi::kControlli);
  OpenPictureDialog1.Title = "Selezionare il proprio logo da inserire";
  OpenPictureDialog1.Filter = "Immagini|*.bmp;*.jpg;*.jpeg;*.png|Tutti i file|*.*";
}

// Returns the index of the checked button, which is the TipoAttivita value; with none checked it
// counts as atNessuna, so no change is requested.
int TFormSysAzi::TipoScelto() const {
  for (int i = 0; i < 8; ++i)
    if (RadioAttivita[i].Checked) return i;
  return atNessuna;
}

// Gives a trade only if "Altro ..." is selected, "Scegli" is ticked and the selected row is a real
// entry. In the other cases it is empty, which CambioRichiesto reads as no change.
std::string TFormSysAzi::MestiereScelto() const {
  if (TipoScelto() != atAltro || !CheckBox_Scegli.Checked) return {};
  const int i = ListBox_Attivita.ItemIndex;
  if (i < 0 || i >= ListBox_Attivita.Items.Count()) return {};
  const std::string m = ListBox_Attivita.Items[i];
  return !m.empty() && m[0] == '<' ? std::string() : m;
}

// "Altro ..." by itself is not a request: it needs a trade. The other types count as soon as their
// button is selected.
bool TFormSysAzi::CambioRichiesto() const {
  const int t = TipoScelto();
  if (t == atAltro) return !MestiereScelto().empty();
  return t != atNessuna;
}

void TFormSysAzi::AggiornaElencoAttivita() {
  ListBox_Attivita.Items.Clear();
  for (const std::string& a : FiltraAttivita(Edit_Cerca.Text, DopoNessuna)) ListBox_Attivita.Items.Add(a);
  // The first row is selected after each refill. On the full list that is a heading, so nothing is
  // chosen; after a search with matches it is the first match, which MestiereScelto will return if
  // the user clicks nothing else.
  ListBox_Attivita.ItemIndex = 0;
}

// The trade group appears only under "Altro ...", and its search box, list and button work only
// while "Scegli" is ticked. It reads just the controls, so it can be called again at any time.
void TFormSysAzi::AggiornaAltro() {
  GroupBox_Altro.Visible = RadioAttivita[atAltro].Checked;
  const bool scegli = CheckBox_Scegli.Checked;
  Edit_Cerca.Enabled = ListBox_Attivita.Enabled = Button_Nessuna.Enabled = scegli;
}

void TFormSysAzi::AggiornaImmagineMenu() {
  const bool o = CheckBox_Oriz.Checked, v = CheckBox_Vert.Checked;
  // One preview for each combination of the two boxes: both ticked "menu-o-v", one alone "menu-o"
  // or "menu-v", none "menu". If the picture cannot be loaded the image is hidden, so a preview of
  // the previous combination does not stay on screen.
  const char* nome = o && v ? "menu-o-v" : o ? "menu-o" : v ? "menu-v" : "menu";
  auto immagine = std::make_shared<TPicture>();
  if (immagine->TryLoadFromFile(CreaPercorsoHelp(std::string(nome) + ".png"))) {
    Image_Menu.Picture = immagine;
    Image_Menu.Visible = true;
  } else {
    Image_Menu.Picture.reset();
    Image_Menu.Visible = false;
  }
}

// Item 0, VAT included, gives its group a bold font; any other state gives a plain one. It must
// run after the groups are filled and after each click on them.
void TFormSysAzi::AggiornaGrassetto() {
  // The ticked choice of each VAT group in bold: the group's font follows its choice.
  RadioGroup_Prezzi.Font.Style = RadioGroup_Prezzi.ItemIndex() == 0 ? TFontStyles{fsBold} : TFontStyles{};
  RadioGroup_Costi.Font.Style = RadioGroup_Costi.ItemIndex() == 0 ? TFontStyles{fsBold} : TFontStyles{};
}

// ---------------------------------------------------------------------------------------------
// Filling and copying back: each setting and its control, once

namespace qoSysAzi {
namespace {

using F = TFormSysAzi;
using S = RecParametriSys;
using O = RecOpzioniComuni;

// The VAT group's first item says "included".
template <auto C, auto D>
constexpr LegameControllo<F, S> LegaIvaCompresa() {
  // Translates between a flag and an item index in both directions: true is index 0, false is
  // index 1. Reading back, anything but index 0 becomes false.
  return LegaCon<C, S>([](F& f, const S& s) { (f.*C).ItemIndex = s.*D ? 0 : 1; },
                       [](const F& f, S& s) { s.*D = (f.*C).ItemIndex() == 0; });
}
template <size_t I>
constexpr LegameControllo<F, O> LegaRiga() {
  return LegaCon<&F::GroupBox_Dati, O>([](F& f, const O& o) { f.EditRiga[I].Text = o.DatiIntestatario[I]; },
                                       [](const F& f, O& o) { o.DatiIntestatario[I] = f.EditRiga[I].Text; });
}

// The same table drives filling and copying back, so a setting added here is handled both ways and
// needs no further code in RiempiControlli or CopiaControlli.
constexpr LegameControllo<F, S> kLegamiSys[] = {
    LegaIvaCompresa<&F::RadioGroup_Prezzi, &S::PrezziIvaCompresaOk>(),
    LegaIvaCompresa<&F::RadioGroup_Costi, &S::CostiIvaCompresaOk>(),
    Lega<&F::CheckBox_Impegnata, &S::GestImpegnatoOk>(),
    Lega<&F::CheckBox_Distinta, &S::DistintaBaseDocOk>(),
};
constexpr LegameControllo<F, O> kLegamiOpzioni[] = {
    Lega<&F::CheckBox_Archivi, &O::ArchiviPersonalizzabiliOk>(),
    LegaRiga<0>(), LegaRiga<1>(), LegaRiga<2>(), LegaRiga<3>(),
    LegaRiga<4>(), LegaRiga<5>(), LegaRiga<6>(), LegaRiga<7>(),
};

}  // namespace
}  // namespace qoSysAzi

// Gives out the table and, through n, its number of entries, since the returned pointer does not
// carry the size.
const LegameControllo<TFormSysAzi, RecParametriSys>* TFormSysAzi::LegamiSys(size_t& n) {
  n = std::size(qoSysAzi::kLegamiSys);
  return qoSysAzi::kLegamiSys;
}
const LegameControllo<TFormSysAzi, RecOpzioniComuni>* TFormSysAzi::LegamiOpzioni(size_t& n) {
  n = std::size(qoSysAzi::kLegamiOpzioni);
  return qoSysAzi::kLegamiOpzioni;
}

void TFormSysAzi::RiempiControlli() {
  RiempiDaLegami(*this, ParametriSys, qoSysAzi::kLegamiSys);
  RiempiDaLegami(*this, OpzioniComuni, qoSysAzi::kLegamiOpzioni);
  AggiornaGrassetto();
  // On a network just the first station sees this box. Elsewhere it is hidden but still filled, so
  // copying back returns the value it had.
  CheckBox_Distinta.Visible = !Rete.MultiUtenteOk || Rete.PrimaPostazioneOk;
  const std::string dati = qoSysAzi::Cartella(Cartelle.CartellaServer);
  for (int i = 0; i < 2; ++i) {
    const std::string file = dati + kNomiLogo[i] + ".bmp";
    // A logo file that is missing leaves the image with the empty picture from the layout.
    // NomeLogo is not set here: a logo merely shown is not written again on OK.
    if (FileExists(file)) ImageLogo[i].Picture->TryLoadFromFile(file);
  }
  CheckBox_Oriz.Checked = MenuOrizzontale();
  CheckBox_Vert.Checked = MenuVerticale();
  AggiornaImmagineMenu();
  // On the first run the trade list is ready for use, yet "Nessuna" is selected below, so
  // confirming without a choice still changes no business.
  CheckBox_Scegli.Checked = PrimoAvvio;
  RadioAttivita[atNessuna].Checked = true;
  AggiornaElencoAttivita();
  // Comes last, because it derives what is visible and enabled from the buttons and boxes set
  // above.
  AggiornaAltro();
}

void TFormSysAzi::CopiaControlli() {
  // The edits go into a copy, so that the new lines can be compared with the old ones before the
  // global record is overwritten.
  RecOpzioniComuni opzioni = OpzioniComuni;
  CopiaDaLegami(*this, opzioni, qoSysAzi::kLegamiOpzioni);
  // The holder's lines are a file of their own, written only when they changed.
  const bool cambiate = opzioni.DatiIntestatario != OpzioniComuni.DatiIntestatario;
  OpzioniComuni = opzioni;
  // A failed write is reported but does not stop the rest: the new lines are already in memory and
  // the other settings are still copied.
  if (cambiate && !SalvaDatiIntestatario()) MostraErrore("Nel salvataggio del file: " + PercorsoDatiIntestatario());
  CopiaDaLegami(*this, ParametriSys, qoSysAzi::kLegamiSys);
  ImpostaMenuOrizzontale(CheckBox_Oriz.Checked);
  ImpostaMenuVerticale(CheckBox_Vert.Checked);
  SalvaLoghi();
}

// Writes the logos changed in this window through a temporary file and keeps one previous version,
// "Logo1sav.bmp" for the first logo. Each logo is handled by itself, so an error on one does not
// keep the other from being saved.
void TFormSysAzi::SalvaLoghi() {
  const std::string dati = qoSysAzi::Cartella(Cartelle.CartellaServer);
  for (int i = 0; i < 2; ++i) {
    // NomeLogo is filled by the read, paste and "Nessuno" buttons; an empty name means the logo
    // was not touched.
    if (NomeLogo[i].empty()) continue;
    const std::string file = dati + NomeLogo[i] + ".bmp";
    const std::string nuovo = dati + NomeLogo[i] + ".new.bmp";
    const std::string sav = dati + NomeLogo[i] + "sav.bmp";
    // The new picture is written whole before the old one moves aside.
    try {
      ImageLogo[i].Picture->Bitmap().SaveToBmpFile(nuovo);
    } catch (const std::exception&) {
      // Removes what may have been written of the new file. The logo in use has not been moved yet
      // and stays as it was.
      DeleteFile(nuovo);
      MostraErrore("Nel salvataggio del file: " + file);
      continue;
    }
    if (FileExists(file)) {
      // The older backup makes way for the current logo, which is about to take its name.
      DeleteFile(sav);
      RenameFile(file, sav);
    }
    if (!RenameFile(nuovo, file)) MostraErrore("Nel salvataggio del file: " + file);
  }
}

// Gives the page after p, skipping the business page when it is not allowed, so "Avanti" does not
// lead to a hidden tab. The last page returns itself. The const_cast is needed because the method
// is const while the page control wants a modifiable page.
TTabSheet* TFormSysAzi::PaginaSeguente(TTabSheet* p) const {
  if (p == &TabSheet_Dati) return AttivitaConsentita ? const_cast<TTabSheet*>(&TabSheet_Att)
                                                     : const_cast<TTabSheet*>(&TabSheet_Par);
  if (p == &TabSheet_Att) return const_cast<TTabSheet*>(&TabSheet_Par);
  if (p == &TabSheet_Par) return const_cast<TTabSheet*>(&TabSheet_Logo);
  return const_cast<TTabSheet*>(&TabSheet_Menu);
}

// Mirror of PaginaSeguente, with the same skip: from the parameters it goes back to the data page
// if the business page is not allowed. The first page returns itself.
TTabSheet* TFormSysAzi::PaginaPrecedente(TTabSheet* p) const {
  if (p == &TabSheet_Menu) return const_cast<TTabSheet*>(&TabSheet_Logo);
  if (p == &TabSheet_Logo) return const_cast<TTabSheet*>(&TabSheet_Par);
  if (p == &TabSheet_Par) return AttivitaConsentita ? const_cast<TTabSheet*>(&TabSheet_Att)
                                                    : const_cast<TTabSheet*>(&TabSheet_Dati);
  return const_cast<TTabSheet*>(&TabSheet_Dati);
}

void TFormSysAzi::AvantiClick(TObject*) { PageControl1.ActivePage = PaginaSeguente(PageControl1.ActivePage); }
void TFormSysAzi::IndietroClick(TObject*) { PageControl1.ActivePage = PaginaPrecedente(PageControl1.ActivePage); }

void TFormSysAzi::Edit_CercaChange(TObject*) {
  // Typing ends the "Nessuna" state; otherwise FiltraAttivita would go on ignoring the search
  // text.
  DopoNessuna = false;
  AggiornaElencoAttivita();
}

void TFormSysAzi::Button_NessunaClick(TObject*) {
  // Shows the whole list under "< Nessuna >" and selects that heading, which cancels a trade
  // chosen before. The search text stays in its box but has no effect until it is edited.
  DopoNessuna = true;
  AggiornaElencoAttivita();
}

void TFormSysAzi::AttivitaClick(TObject*) { AggiornaAltro(); }
void TFormSysAzi::MenuClick(TObject*) { AggiornaImmagineMenu(); }
void TFormSysAzi::PrezziClick(TObject*) { AggiornaGrassetto(); }

namespace qoSysAzi {
namespace {
// Tells which logo a button belongs to by comparing its address with the second of the pair; any
// other sender counts as the first logo.
int IndiceLogo(const TFormSysAzi& f, TObject* s, const std::array<TButton, 2>& b) {
  (void)f;
  return s == &b[1] ? 1 : 0;
}
}  // namespace
}  // namespace qoSysAzi

void TFormSysAzi::ButtonLeggiClick(TObject* Sender) {
  const int i = qoSysAzi::IndiceLogo(*this, Sender, ButtonLeggi);
  if (!OpenPictureDialog1.Execute()) return;
  const std::string bmp = CambiaEstensione(OpenPictureDialog1.FileName, "bmp");
  if (!FileExists(bmp)) return;
  auto p = std::make_shared<TPicture>();
  if (!p->TryLoadFromFile(bmp)) return;
  ImageLogo[i].Picture = p;
  // Marks the logo as changed for SalvaLoghi. Nothing is written to disk until OK, so cancelling
  // leaves the logo file as it was.
  NomeLogo[i] = kNomiLogo[i];
}

void TFormSysAzi::ButtonIncollaClick(TObject* Sender) {
  const int i = qoSysAzi::IndiceLogo(*this, Sender, ButtonIncolla);
  if (!Clipboard().HasPicture()) {
    MostraAttenzione("L’immagine contenuta negli appunti non è compatibile");
    return;
  }
  auto p = std::make_shared<TPicture>();
  p->Assign(Clipboard().AsBitmap());
  // A new picture object replaces the old one instead of being drawn into it; up to this point a
  // refused paste leaves the logo as it was.
  ImageLogo[i].Picture = p;
  NomeLogo[i] = kNomiLogo[i];
}

void TFormSysAzi::ButtonNessunoClick(TObject* Sender) {
  const int i = qoSysAzi::IndiceLogo(*this, Sender, ButtonNessuno);
  const int w = ImageLogo[i].Picture ? ImageLogo[i].Picture->Width() : 0;
  const int h = ImageLogo[i].Picture ? ImageLogo[i].Picture->Height() : 0;
  auto p = std::make_shared<TPicture>();
  // The logo is replaced by a new bitmap of the same width and height. Being marked as changed, it
  // is written over the logo file on OK; the file itself is not deleted.
  p->Assign(TBitmap(w, h));
  ImageLogo[i].Picture = p;
  NomeLogo[i] = kNomiLogo[i];
}

void TFormSysAzi::BitBtn_OkClick(TObject*) {
  // Only notes the confirmation and closes the window. The copying and saving happen in
  // ApriDatiAttivita after ShowModal returns.
  Confermato = true;
  ModalResult = mrOk;
}

// ---------------------------------------------------------------------------------------------
// Opening

void ApriDatiAttivita(bool primoAvvio, bool soloAttivita) {
  if (!ControllaAccesso(17, true, true)) return;
  // On a network the first-run setup belongs to the first station; the others leave without a
  // window.
  if (primoAvvio && Rete.MultiUtenteOk && !Rete.PrimaPostazioneOk) return;
  const bool consentita =
      (primoAvvio || OpzioniComuni.ComandiRiservati) && (!Rete.MultiUtenteOk || Rete.PrimaPostazioneOk);
  // Opened for the business page alone, the window would have nothing to show without that right.
  if (soloAttivita && !consentita) return;

  TFormSysAzi f;
  // Cleared at each opening, so that afterwards it tells about this window and not an earlier one.
  StatoSysAzi.AttivitaCambiata = false;
  // Both flags must be set before RiempiControlli and before any page button is used: the first
  // decides whether "Scegli" starts ticked, the second which pages the buttons reach.
  f.PrimoAvvio = primoAvvio;
  f.AttivitaConsentita = consentita;
  CaricaParametriSys();
  CaricaParametriMulti();
  // Saved now so that cancelling can read the same values back from disk further down.
  SalvaParametriUltima();
  f.RiempiControlli();
  f.NoteAiuto.Collega(f, f.Name, f.RichEdit_Aiuto, f.Panel_Aiuto, f.CheckBox_Aiuto, UltStampe.MostraPannelloAiuto);
  f.CheckBox_Aiuto.Checked = UltStampe.MostraPannelloAiuto;
  f.TabSheet_Att.TabVisible = consentita;
  if (soloAttivita) {
    for (TTabSheet* p : {&f.TabSheet_Dati, &f.TabSheet_Par, &f.TabSheet_Logo, &f.TabSheet_Menu}) p->TabVisible = false;
    // The other four pages are hidden, so the two buttons of the business page would have nowhere
    // to go.
    f.Avanti[1].Visible = f.Indietro[1].Visible = false;
    f.PageControl1.ActivePage = &f.TabSheet_Att;
  } else {
    f.PageControl1.ActivePage = &f.TabSheet_Dati;
  }
  f.ShowModal();

  if (!f.Confermato) {
    CaricaParametriUltima();
    CaricaParametriSys();
    return;
  }
  // Must precede the change of business, which may override the menus and some parameters and
  // keeps its restore copies of what is set here.
  f.CopiaControlli();
  ControllaCampiImpegnato();
  if (f.CambioRichiesto()) {
    const bool conferma =
        primoAvvio ||
        ChiediSiNo("Confermi il cambio del tipo di Attività da gestire con il programma.\r\nAttenzione!  Il cambio di "
                   "Attività comporta l'azzeramento di alcuni archivi del programma.");
    if (conferma) {
      // Files other stations may hold open are about to be replaced.
      if (qoSysAzi::AltriUtentiCollegati()) {
        // With other stations connected they are warned and the change is not made this time; the
        // other settings of the window are still saved below.
        AvvisaUtentiCollegati();
      } else {
        // The result needs no handling here: on failure ApplicaAttivita has told the user and put
        // the records back, so the saves below write the window's settings with the old business.
        ApplicaAttivita(static_cast<TipoAttivita>(f.TipoScelto()), f.MestiereScelto());
      }
    }
  }
  SalvaParametriSys();
  SalvaParametriMulti();
  SalvaParametriUltima();
}
