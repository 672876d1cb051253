/*
 * Names the warehouses, keeps track of the active one and moves goods between two of them. A move
 * works on the shared line list ListaRigheDoc: the lines are first repriced and those not to be
 * moved are emptied, then the list is posted twice, as a load into the destinations and as an
 * unload from the sources, with CategoriaC rewritten before each posting. The caller's lines are
 * therefore changed for good. Warehouses are numbered from 1 in the lines and in the name
 * functions, but the active one is kept as an index from 0 in StatoMagazzini.
 */
#include "archive/qoMagazz.h"

#include <algorithm>

#include "archive/qoParSys.h"
#include "archive/qoServAnag.h"
#include "archive/qoglArch.h"
#include "archive/qoglRegMag.h"
#include "archive/qoglRighe.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoServizi.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"
#include "platform/ui/StdCtrls.h"

// The category's name wins; when it is blank the name of the article field is used. If field 22 is
// found at position 30, warehouse 2 takes the name of field 32.
void LeggiNomeMagazzino(int n, int modo, std::string& nome) {
  nome = TogliSpazi(FormattaCategoria(5, n, modo));
  if (!nome.empty()) return;
  const int base = TrovaCampoDef(ArchArticoli, 22);
  // Without field 22 there is no warehouse field to count from.
  if (base > 0) nome = LeggiNomeCampo(ArchArticoli, base + n);
}

void CaricaComboMagazzini(TComboBox& combo) {
  combo.Clear();
  const int n = ArchArticoli ? ArchArticoli->DAT.NumMagazzini : 0;
  std::string nome;
  // Entries are added from warehouse 1 up, so combo position 0 is warehouse 1, matching the
  // zero-based active index.
  for (int i = 1; i <= n; ++i) {
    LeggiNomeMagazzino(i, 1, nome);
    combo.Items.Add(nome);
  }
}

// ---------------------------------------------------------------------------------------------
// Active warehouse

RecStatoMagazzini StatoMagazzini;
void AzzeraStatoMagazzini() { StatoMagazzini = RecStatoMagazzini{}; }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoMagazzini);

int NumeroMagazzini() { return ArchArticoli ? std::max(0, static_cast<int>(ArchArticoli->DAT.NumMagazzini)) : 0; }

// One number carries both the index and the on/off state: 3 is index 3 active, 1003 is index 3
// remembered but not active, and a negative code is index 0 not active.
void ImpostaMagazzinoAttivo(int codice) {
  RecStatoMagazzini& s = StatoMagazzini;
  if (codice < 0) {
    s.Attivo = false;
    s.IndiceAttivo = 0;
  } else {
    s.Attivo = codice < 1000;
    s.IndiceAttivo = codice < 1000 ? codice : codice - 1000;
  }
  // The limit comes from the open article archive: code 5 with three warehouses becomes index 2.
  // With no archive the index falls to 0, so the archive has to be open before the code is set.
  s.IndiceAttivo = std::clamp(s.IndiceAttivo, 0, std::max(0, NumeroMagazzini() - 1));
}

int LeggiCodiceMagazzinoAttivo() {
  // Gives back a code that ImpostaMagazzinoAttivo accepts: inactive index 2 becomes 1002. A
  // negative code comes back as 1000.
  return StatoMagazzini.Attivo ? StatoMagazzini.IndiceAttivo : StatoMagazzini.IndiceAttivo + 1000;
}

std::string FormattaMagazzinoAttivo() {
  if (!StatoMagazzini.Attivo) return "--> Nessun Magazzino Attivo <--";
  std::string nome;
  // From the index counted from 0 to the warehouse number counted from 1.
  LeggiNomeMagazzino(StatoMagazzini.IndiceAttivo + 1, 1, nome);
  return "Attivo: " + nome;
}

std::string FormattaMagazzino(int n) {
  const int num = NumeroMagazzini();
  // Also keeps the division below from meeting a zero, since with no warehouses every n is
  // refused.
  if (n < 1 || n > num) return "";
  const int base = TrovaCampoDef(ArchArticoli, 22);
  std::string nome = base > 0 ? LeggiNomeCampo(ArchArticoli, base + n) : "";
  for (const char* m : {"MAGAZZINO", "Magazzino", "magazzino"}) nome = SostituisciTesto(nome, m, "Mag.");
  // The names share 72 characters: with four warehouses each is shortened to 18, not counting the
  // "1-" in front.
  return std::to_string(n) + "-" + AbbreviaTesto(nome, 72 / num);
}

// Writes the warehouse of each line in list order, every number closed by a bar: "1|2|0|" for
// three lines. LeggiPassaggioMagazzini turns it back into numbers, so position i stands for line
// i.
void LeggiMagazziniRighe() {
  std::string& t = StatoMagazzini.Passaggio;
  t.clear();
  for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) t += std::to_string(r->Riga.CategoriaC) + "|";
}

std::vector<int> LeggiPassaggioMagazzini() {
  std::vector<int> v;
  // Works on a copy, because the loop consumes the text; the stored string can be read again.
  std::string t = StatoMagazzini.Passaggio;
  while (!t.empty()) {
    const std::string campo = TogliSpazi(EstraiParte(t, '|'));
    v.push_back(LeggiInteroOZero(campo));
  }
  return v;
}

// ---------------------------------------------------------------------------------------------
// Moves between warehouses

namespace qoMagazz {
namespace {

bool Magazzino(int n) { return n >= 1 && n <= NumeroMagazzini(); }
// A line moves only if both lists reach its position, both numbers exist and they differ. Source 1
// and destination 2 qualify; 2 and 2, or 0 and 2, do not.
bool DaSpostare(const std::vector<int>& scarico, const std::vector<int>& carico, size_t i) {
  return i < scarico.size() && i < carico.size() && Magazzino(scarico[i]) && Magazzino(carico[i]) &&
         scarico[i] != carico[i];
}

// The explosion of bills stays off while the move posts, whatever ends the postings.
class SenzaEsplosione {
 public:
  // Saves the previous setting instead of assuming it was on, and the destructor restores it even
  // when an exception leaves the block. Copying is disabled because each copy would restore the
  // setting at its own end.
  SenzaEsplosione() : prima_(StatoRegistraMag.ProduzioneOk) { StatoRegistraMag.ProduzioneOk = false; }
  ~SenzaEsplosione() { StatoRegistraMag.ProduzioneOk = prima_; }
  SenzaEsplosione(const SenzaEsplosione&) = delete;
  SenzaEsplosione& operator=(const SenzaEsplosione&) = delete;

 private:
  bool prima_;
};

// Lines are matched to the list by position; those beyond its end get 0.
void AssegnaMagazzini(const std::vector<int>& magazzini) {
  size_t i = 0;
  for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc, ++i)
    r->Riga.CategoriaC = i < magazzini.size() ? magazzini[i] : 0;
}

// One posting of the move; an I/O failure counts as not written, with its message.
bool Registra(int tipo, const std::string& riferimento, const std::string& descrizione, int g, int m, int a,
              std::string& errore) {
  ArgRegistraMag arg;
  arg.PrimaRiga = ListaRigheDoc.PrimaRigaDoc;
  arg.Nominativo = descrizione;
  arg.NumDoc = riferimento;
  arg.Tipo = tipo;
  arg.Giorno = g, arg.Mese = m, arg.Anno = a;
  arg.AggiornaGiacenza = arg.ScriviGiornale = arg.PrimaRegistrazione = true;
  arg.Spostamento = true;
  // Only I/O errors are turned into a failed result; any other exception passes on to the caller.
  try {
    const RisultatoMagazzino r = RegistraMagazzinoRighe(arg);
    if (!r.Registrato()) errore = r.Esito == EsitoMagazzino::GiornaleNonAperto ? "prima nota magazzino non accessibile"
                                                                                 : "archivio articoli non accessibile";
    return r.Registrato();
  } catch (const EInOutError& e) {
    errore = e.what();
    return false;
  }
}

}  // namespace
}  // namespace qoMagazz

// Goods move at cost, without discounts or categories. Lines that do not move are emptied but stay
// in the list: removing them would shift the positions by which AssegnaMagazzini pairs lines and
// warehouses.
void PreparaRigheSpostamento(const std::vector<int>& scarico, const std::vector<int>& carico) {
  size_t i = 0;
  for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc, ++i) {
    RecRigaLista& l = r->Riga;
    l.Prezzo = l.Costo;
    // The cost is net, so where prices include VAT the line's factor is applied to it.
    if (ParametriSys.PrezziIvaCompresaOk) l.Prezzo *= CalcolaFattoreIva(l.CodiceIva);
    l.Sconto1 = 0;
    l.Sconto2 = l.Sconto3 = 0;
    l.CategoriaMerc = l.CategoriaA = l.CategoriaB = 0;
    if (!qoMagazz::DaSpostare(scarico, carico, i)) {
      l.Codice.clear();
      l.Descrizione.clear();
      l.Quantita = 0;
      r->Articolo = nullptr;
    }
  }
}

EsitoSpostamento SpostaMerceMagazzini(const std::vector<int>& scarico, const std::vector<int>& carico,
                                      int numeroDoc, int giorno, int mese, int anno, std::string descrizione) {
  EsitoSpostamento esito;
  if (descrizione.empty()) descrizione = "Spostamento merce fra magazzini";
  // On a network the station number goes in front of the reference: document 15 from station 3 is
  // loaded as "3/CM-15" and unloaded as "3/SM-15".
  const std::string prefisso = Rete.MultiUtenteOk ? FormattaIntero(Rete.NumPostazione) + "/" : "";
  const std::string numero = FormattaIntero(numeroDoc);
  PreparaRigheSpostamento(scarico, carico);
  // Collected after the preparation, so the lines just emptied are left out of the codes and of
  // the error messages.
  for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc)
    if (!r->Riga.Codice.empty()) esito.Codici.push_back(TogliSpazi(r->Riga.Codice));
  std::string elenco;
  for (const std::string& c : esito.Codici) elenco = UnisciConSeparatore(elenco, ", ", c);
  std::string errore;
  {
    // The inner block ends before the messages, so the setting is already restored while they are
    // on screen.
    qoMagazz::SenzaEsplosione senza;
    qoMagazz::AssegnaMagazzini(carico);
    esito.CaricoOk = qoMagazz::Registra(6, prefisso + "CM-" + numero, descrizione, giorno, mese, anno, errore);
    // Goods that were not loaded into the destination are not taken out of the source either.
    if (esito.CaricoOk) {
      // The same lines are posted again, now carrying their source warehouses.
      qoMagazz::AssegnaMagazzini(scarico);
      esito.ScaricoOk = qoMagazz::Registra(7, prefisso + "SM-" + numero, descrizione, giorno, mese, anno, errore);
    }
  }
  if (esito.CaricoOk && esito.ScaricoOk) {
    esito.Messaggio = "Spostamento merce effettuata";
    MostraMessaggio(esito.Messaggio);
  } else if (!esito.CaricoOk) {
    esito.Messaggio = "Spostamento merce non effettuato: il carico (" + prefisso + "CM-" + numero +
                      ") non è stato registrato (" + errore + ") per gli articoli: " + elenco;
    MostraErrore(esito.Messaggio);
  } else {
    // The load already posted is not undone here, so the message names both references and the
    // articles involved.
    esito.Messaggio = "Spostamento merce incompleto: il carico (" + prefisso + "CM-" + numero +
                      ") è stato registrato, lo scarico (" + prefisso + "SM-" + numero + ") no (" + errore +
                      ") per gli articoli: " + elenco;
    MostraErrore(esito.Messaggio);
  }
  return esito;
}
