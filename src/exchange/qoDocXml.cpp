#include "exchange/qoDocXml.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "archive/qoArcCar.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcVal.h"
#include "archive/qoParDoc.h"
#include "archive/qoServLett.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglFatt.h"
#include "common/qoCalcol.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoLarCol.h"
#include "common/qoServizi.h"
#include "common/qoTabell.h"
#include "common/qoUtilGr.h"
#include "common/qoVisAgg.h"
#include "common/qoVisMan.h"
#include "common/qocalcdt.h"
#include "common/qolibDate.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "documents/qoCancDc.h"
#include "exchange/qoDocXmlForm.h"
#include "exchange/qoDocXmlGriglie.h"
#include "exchange/qoDocXmlLettura.h"
#include "exchange/qoFatturaXml.h"
#include "exchange/qoFatturaXmlTesta.h"
#include "exchange/qoParDocXml.h"
#include "exchange/qoXmlElem.h"
#include "platform/os/Encoding.h"
#include "platform/os/QorFile.h"

RecStatoDocXml StatoDocXml;

namespace qoDocXml {
namespace {

void AzzeraStatoDocXml() { StatoDocXml = RecStatoDocXml{}; }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoDocXml);

constexpr int kLarghezzaCampi = 740;  // the field panels of the first two pages
constexpr int kLarghezzaCentrata = 763;
constexpr int kAltezzaChiuso = 25;    // a group collapsed to its check box

// One letter or digit of a text: the sum of its characters by position, in base 36.
char CarattereControllo(const std::string& s) {
  static const char kCifre[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  unsigned somma = 0;
  for (size_t i = 0; i < s.size(); ++i) somma += static_cast<unsigned char>(s[i]) * static_cast<unsigned>(i + 1);
  return kCifre[somma % 36];
}

// A group: open at its designed height or collapsed to its check box; hidden when it has none.
void Gruppo(TPanel& p, TControl* casella, bool aperto, int altezza) {
  for (TControl* c : p.Controls())
    if (c != casella) MostraCampoXml(*c, aperto);
  if (!casella && !aperto) {
    p.Hide();
    return;
  }
  p.Show();
  p.Height = aperto ? altezza : kAltezzaChiuso;
}

// A person shows first name and surname, a company its name.
void Nominativo(bool persona, TControl& nome, TControl& cognome, TControl& denominazione, bool aperto) {
  MostraCampoXml(nome, aperto && persona);
  MostraCampoXml(cognome, aperto && persona);
  MostraCampoXml(denominazione, aperto && !persona);
}

// The groups one under the other; the field panel as tall as they are, centred on a wide page.
void Impila(TPanel& campi, const TScrollBox& area, std::initializer_list<TPanel*> gruppi) {
  int alto = 0;
  for (TPanel* g : gruppi) {
    if (!g->Visible) continue;
    g->Top = alto;
    alto += g->Height + 2;
  }
  campi.Height = alto;
  campi.Width = kLarghezzaCampi;
  const TControl* pagina = area.Parent();
  campi.Left = pagina && pagina->Width >= kLarghezzaCentrata && area.ClientWidth() > kLarghezzaCampi
                   ? (area.ClientWidth() - kLarghezzaCampi) / 2
                   : 0;
}

// The page a control stands on and its help panel and note names.
struct PaginaNota {
  TRichEdit* Pannello = nullptr;
  const char* Suffisso = "";
  int NotaBase = 0;
};
PaginaNota PaginaDi(TFormDocXml& f, const TControl* c) {
  for (; c; c = c->Parent()) {
    if (c == &f.TabMittente) return {&f.RichEdit_M, "_M", 12130};
    if (c == &f.TabTestata) return {&f.RichEdit_T, "_T", 2111};
    if (c == &f.TabDettaglio) return {&f.RichEdit_D, "_D", 2213};
  }
  return {};
}

void CaricaNota(TFormDocXml& f, const PaginaNota& p, int nota) {
  if (!p.Pannello || nota <= 0) return;
  CaricaNotaAiuto(*p.Pannello, true, f.Name + p.Suffisso, nota);
}

// The country edit of an identifier's group.
TEdit* PaeseDi(TFormDocXml& f, const TObject* e) {
  if (e == &f.Ed_Piva1) return &f.Ed_IT1;
  if (e == &f.Ed_Piva2 || e == &f.Ed_CodFisc2) return &f.Ed_IT2;
  if (e == &f.Ed_Piva3 || e == &f.Ed_CodFisc3) return &f.Ed_IT3;
  if (e == &f.Ed_PivaV || e == &f.Ed_CodFiscV) return &f.Ed_ITV;
  return nullptr;
}

struct GrigliaBottoni {
  TStringGrid* Griglia;
  TButton* Piu;
  TButton* Azzera;
  TLabel* Colonna;
};
std::vector<GrigliaBottoni> Griglie(TFormDocXml& f) {
  return {{&f.StringGrid_212, &f.Btn_Piu212, &f.Btn_Azz212, &f.Lb_Col212},
          {&f.StringGrid_213, &f.Btn_Piu213, &f.Btn_Azz213, &f.Lb_Col213},
          {&f.StringGrid_214, &f.Btn_Piu214, &f.Btn_Azz214, &f.Lb_Col214},
          {&f.StringGrid_215, &f.Btn_Piu215, &f.Btn_Azz215, &f.Lb_Col215},
          {&f.StringGrid_216, &f.Btn_Piu216, &f.Btn_Azz216, &f.Lb_Col216},
          {&f.StringGrid_217, &f.Btn_Piu217, &f.Btn_Azz217, &f.Lb_Col217},
          {&f.StringGrid_218, &f.Btn_Piu218, &f.Btn_Azz218, &f.Lb_Col218},
          {&f.StringGrid_242, &f.Btn_Piu242, &f.Btn_Azz242, &f.Lb_Col242}};
}

// The item of a coded list that begins with codice; -1 when none does.
int IndiceVoce(const TComboBox& c, const std::string& codice) {
  const TStringList& voci = c.Items;
  for (int i = 0; i < voci.Count(); ++i)
    if (voci[i].rfind(codice, 0) == 0) return i;
  return -1;
}

// What the document's ".ddx" turned out to be.
enum class DatiDocumento {
  Nessuno,   // none, or not this document's: nothing of it was taken
  Questo,    // this document's, which changed since (or of an earlier version, which cannot tell)
  Invariato  // this document's, kept for it as it is now
};

// A credit note goes out as one. Without the credit-note flag the credit note's type stays only
// where the user chose it for this very document as it is now (a credit typed as negative lines);
// kept for the document before a change (the flag cleared, lines changed), the invoice's type.
void ProponiTipoDocumento(TFormDocXml& f, DatiDocumento dati) {
  const int notaCredito = IndiceVoce(f.Cb_TipDoc4, "TD04");
  if (TestataDoc.NotaCredito != 0)
    f.Cb_TipDoc4.ItemIndex = notaCredito;
  else if (f.Cb_TipDoc4.ItemIndex == notaCredito && dati != DatiDocumento::Invariato)
    f.Cb_TipDoc4.ItemIndex = IndiceVoce(f.Cb_TipDoc4, "TD01");
}

// "Parametri" keeps what every invoice shares. What it holds of the one document and client of the
// window it was pressed in (the type, the reason, the round-off; the recipient's code, country,
// person flag, title and EORI code) goes back to the window's starting values: the document and
// its client give them.
void TogliDatiDiUnDocumento(TFormDocXml& f) {
  f.Cb_TipDoc4.ItemIndex = IndiceVoce(f.Cb_TipDoc4, "TD01");
  f.Ed_Causale.Text = "";
  f.Ed_Arrot.Text = "";
  f.Ed_CodUf1.Text = kCodiceUfficioPredefinito;
  f.Ed_IT6.Text = "IT";
  f.CheckBox_Fis6.Checked = false;
  f.Ed_TitOnor6.Text = "";
  f.Ed_NumEori6.Text = "";
}

// The payment grid's rows that have an amount, each as its cells.
using RighePagamento = std::vector<std::vector<std::string>>;
constexpr int kColonnaModalita = 2, kColonnaScadenza = 5, kColonnaImporto = 6;
RighePagamento RighePagamentoDi(const TStringGrid& g) {
  RighePagamento v;
  for (int r = 1; r < g.RowCount; ++r) {
    if (TestoVuoto(g.Cells(kColonnaImporto, r))) continue;
    std::vector<std::string> riga;
    for (int c = 0; c < g.ColCount; ++c) riga.push_back(g.Cells(c, r));
    v.push_back(std::move(riga));
  }
  return v;
}

// The same due dates and amounts (to the cent).
bool StesseScadenze(const RighePagamento& a, const RighePagamento& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (TogliSpazi(a[i][kColonnaScadenza]) != TogliSpazi(b[i][kColonnaScadenza])) return false;
    bool errore = false;
    const double x = LeggiNumeroEsponente(TogliSpazi(a[i][kColonnaImporto]), errore);
    const double y = LeggiNumeroEsponente(TogliSpazi(b[i][kColonnaImporto]), errore);
    if (errore || std::fabs(x - y) > 0.005) return false;
  }
  return true;
}

// What a row holds that the user chose and that hangs neither on its date nor on its amount: the
// beneficiary, the method, the post office, who gives the receipt and the bank.
constexpr int kColonneScelte[] = {1, kColonnaModalita, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// The rows made from the document's due dates, each with what the user chose in the kept row of
// its place (the last kept one past their number).
void RifaiPagamenti(TFormDocXml& f, const RighePagamento& nuove, const RighePagamento& tenute) {
  TStringGrid& g = f.StringGrid_242;
  SvuotaGriglia(g);
  g.RowCount = std::max(4, static_cast<int>(nuove.size()) + 1);
  for (size_t i = 0; i < nuove.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    for (int c = 0; c < g.ColCount && c < static_cast<int>(nuove[i].size()); ++c) g.Cells(c, r) = nuove[i][c];
    if (tenute.empty()) continue;
    const std::vector<std::string>& t = tenute[std::min(i, tenute.size() - 1)];
    for (int c : kColonneScelte)
      if (c < static_cast<int>(t.size())) g.Cells(c, r) = t[c];
  }
  for (int r = 1; r < g.RowCount; ++r) g.Cells(0, r) = std::to_string(r);
}

// "No code of its own", however it is written.
std::string CodiceConfrontato(const std::string& codice) {
  const std::string c = Maiuscolo(TogliSpazi(codice));
  return c == kCodiceUfficioPredefinito || c == "0000000" ? std::string() : c;
}

// A file that names no client: the recipient it keeps is the client's when every field is what
// the client gives now.
bool StessoDestinatario(const ValoriDestinatarioXml& a, const ValoriDestinatarioXml& b) {
  auto paese = [](const std::string& p) {
    const std::string s = Maiuscolo(TogliSpazi(p));
    return s.empty() ? std::string("IT") : s;
  };
  return CodiceConfrontato(a.Codice) == CodiceConfrontato(b.Codice) && paese(a.Paese) == paese(b.Paese) &&
         a.Persona == b.Persona && Maiuscolo(TogliSpazi(a.Titolo)) == Maiuscolo(TogliSpazi(b.Titolo)) &&
         Maiuscolo(TogliSpazi(a.Eori)) == Maiuscolo(TogliSpazi(b.Eori));
}

// Why the kept data k are not the current document's; empty when they are. A file that names the
// document it was kept for is this document's when it names its client and its identity, or, where
// either identity is not known (a document or file of an earlier version), when the document is
// still what it was then. A file of an earlier version names nothing: it is this document's when
// the recipient it keeps is what the client gives now, which says nothing for a client without a
// code of its own (every private person would match every other).
std::string MotivoAltroDocumento(const RecDatiDocXml& k, const ValoriDestinatarioXml& ora) {
  const std::string altro = "erano per un altro cliente o un altro documento";
  // Short: the message box does not grow with its text.
  const std::string ignoto = "non risultano di questo documento";
  if (k.Documento) {
    if (k.Cliente != TestataDoc.CodiceDestinatario) return altro;
    if (k.Identita != 0 && TestataDoc.IdentitaDoc != 0) return k.Identita == TestataDoc.IdentitaDoc ? "" : altro;
    return k.Impronta == ImprontaDocumentoXml() ? "" : ignoto;
  }
  if (!StessoDestinatario(k.Salvati, ora)) return altro;
  if (CodiceConfrontato(ora.Codice).empty())
    return "sono di una versione precedente, per un cliente senza codice destinatario";
  return "";
}

// The document's ".ddx", where it is this document's (MotivoAltroDocumento): otherwise nothing
// of it is taken, and the window keeps the sender's data and the user's defaults. Of this
// document's, a recipient's field kept as the window proposed it takes what the client gives now,
// one the user typed stays; when the document changed since, its payment rows are made again from
// it (keeping the method and bank chosen) and its round-off is dropped. The window tells what it
// did not take.
DatiDocumento CaricaDatiDocumento(TFormDocXml& f) {
  RecFinestraFatturaXml& d = FinestraFatturaXml;
  const std::string percorso = PercorsoDatiDocXml();
  RecDatiDocXml k;
  if (!FileExists(percorso) || !LeggiDatiDocXml(percorso, k)) return DatiDocumento::Nessuno;
  const ValoriDestinatarioXml ora = d.Proposti;
  const std::string motivo = MotivoAltroDocumento(k, ora);
  if (!motivo.empty()) {
    d.AvvisiDatiDoc.push_back("I dati salvati con questo numero di documento (" + EstraiNomeFile(percorso) + ") " +
                              motivo +
                              " e non sono stati usati: destinatario, tipo, causale e pagamenti sono ripresi dal "
                              "documento e dal suo cliente");
    return DatiDocumento::Nessuno;
  }
  const RighePagamento nuove = RighePagamentoDi(f.StringGrid_242);
  CaricaParametriXml(f, percorso);
  d.OrigineBollo = k.OrigineBollo;
  if (k.Documento) {
    if (k.Salvati.Codice == k.Proposti.Codice) f.Ed_CodUf1.Text = ora.Codice;
    if (k.Salvati.Paese == k.Proposti.Paese) f.Ed_IT6.Text = ora.Paese;
    if (k.Salvati.Persona == k.Proposti.Persona) f.CheckBox_Fis6.Checked = ora.Persona;
    if (k.Salvati.Titolo == k.Proposti.Titolo) f.Ed_TitOnor6.Text = ora.Titolo;
    if (k.Salvati.Eori == k.Proposti.Eori) f.Ed_NumEori6.Text = ora.Eori;
    // A format the user did not choose follows the code now in the window.
    if (k.Salvati.Formato == k.Proposti.Formato) ProponiFormatoTrasmissioneXml(f);
  }
  const RighePagamento tenute = RighePagamentoDi(f.StringGrid_242);
  const bool cambiato = k.Documento ? k.Impronta != ImprontaDocumentoXml() : !StesseScadenze(tenute, nuove);
  if (!cambiato) return k.Documento ? DatiDocumento::Invariato : DatiDocumento::Questo;
  std::string avviso;
  if (!StesseScadenze(tenute, nuove)) {
    RifaiPagamenti(f, nuove, tenute);
    avviso = "le scadenze e gli importi della tabella \"Dati Pagamenti\" sono stati ricalcolati dal documento "
             "(modalità di pagamento e banca sono state mantenute)";
  }
  if (TestoNonVuoto(f.Ed_Arrot.Text)) {
    f.Ed_Arrot.Text = "";
    avviso += std::string(avviso.empty() ? "" : "; ") + "l'arrotondamento è stato tolto";
  }
  if (!avviso.empty())
    d.AvvisiDatiDoc.push_back("Il documento è cambiato dall'ultima creazione del file Xml: " + avviso);
  return DatiDocumento::Questo;
}

// "Bollo Virtuale" once the document's ".ddx" was read: the program's proposal made again for the
// document as it is now, the user's tick kept. A tick nobody can tell who set (kept by an earlier
// version) stays, and where it is not what the amounts give now the user is told: in the window,
// or at the end of a batch, naming the document.
void ProponiBollo(TFormDocXml& f, bool proposto) {
  RecFinestraFatturaXml& d = FinestraFatturaXml;
  TCheckBox& c = f.CheckBox_BolVirt;
  d.BolloDetto = false;
  if (d.OrigineBollo == 'P') c.Checked = proposto;
  // A stamp the document owes is never declared as 0.00.
  bool illeggibile = false;
  const double importo = LeggiNumeroEsponente(f.Ed_21162.Text, illeggibile);
  if (c.Checked && proposto && (illeggibile || !NumeroNonZero(importo))) f.Ed_21162.Text = kImportoBolloVirtuale;
  d.BolloPreparato = c.Checked;
  if (d.OrigineBollo != 0 || c.Checked == proposto) return;
  const RecTestataDoc& t = TestataDoc;
  const std::string documento =
      "Documento N." + LeggiNumeroEmesso() + " del " + FormattaData(t.GiornoDoc, t.MeseDoc, t.AnnoDoc) + ": ";
  const std::string avviso =
      documento +
      (c.Checked ? "\"Bollo Virtuale\" è spuntato nei dati salvati da una versione precedente del programma, ma gli "
                   "importi del documento ora non lo richiedono. Il file dichiara il bollo: se non è dovuto, togliere "
                   "la spunta e creare di nuovo il file."
                 : "\"Bollo Virtuale\" non è spuntato nei dati salvati da una versione precedente del programma, ma "
                   "gli importi del documento ora lo richiedono. Il file non dichiara il bollo: se è dovuto, spuntarlo "
                   "e creare di nuovo il file.");
  if (StatoDocXml.CreaTuttiXml) {
    StatoDocXml.AvvisiLotto.push_back(avviso);
  } else {
    d.AvvisiDatiDoc.push_back(avviso);
    d.BolloDetto = true;
  }
}

// The payment method kept with "Parametri": that of its payment rows, else the list's when the
// user moved it from its starting item.
std::string ModalitaParametri(const TFormDocXml& f) {
  for (const auto& r : RighePagamentoDi(f.StringGrid_242))
    if (TestoNonVuoto(r[kColonnaModalita])) return TogliSpazi(r[kColonnaModalita]);
  const std::string lista = CodiceVoceXml(f.Cb_CondPag6, 4);
  return lista.empty() || lista == "MP15" ? std::string() : lista;
}

// A payment row made without the user takes the method chosen for this document (another of its
// rows), else for the batch the unseen documents belong to, else with "Parametri"; with none
// chosen the row stays without one, and the writer says so.
void CompletaModalitaPagamento(TFormDocXml& f, const std::string& parametri) {
  TStringGrid& g = f.StringGrid_242;
  std::string modalita;
  for (const auto& r : RighePagamentoDi(g))
    if (modalita.empty() && TestoNonVuoto(r[kColonnaModalita])) modalita = TogliSpazi(r[kColonnaModalita]);
  if (modalita.empty() && StatoDocXml.CreaTuttiXml) modalita = StatoDocXml.ModalitaPagamentoLotto;
  if (modalita.empty()) modalita = parametri;
  if (modalita.empty()) return;
  for (int r = 1; r < g.RowCount; ++r)
    if (TestoNonVuoto(g.Cells(kColonnaImporto, r)) && TestoVuoto(g.Cells(kColonnaModalita, r)))
      g.Cells(kColonnaModalita, r) = modalita;
}

// The document's recipient as the shared archive holds it now, with its record text; nil when it is
// not there. Another station may have reloaded the archive (a client added, the records rewritten)
// or changed the client's record since this one loaded it, and a file with the old recipient code
// would reach a channel the client has left.
RecArchivio* LeggiDestinatario(std::string& testo) {
  RecArchivio* a = DocumentoVendita() ? ArchClienti : ArchFornitori;
  if (a && Rete.MultiUtenteOk) CaricaArchiviTipoInterno(DocumentoVendita() ? AClienti7 : AFornitori7, false);
  // An empty archive finds nobody, without the search's message.
  if (a && a->PE) CercaDestinatario(a, TestataDoc.CodiceDestinatario, false);
  if (!a || !a->PE || !a->PElemtr) return nullptr;
  RileggiTestoElemento(a, a->PElemtr, testo);
  // A record file that could not be opened reads blank: the list's copy is the best known.
  if (TestoVuoto(testo)) LeggiTestoElemento(a, a->PElemtr, testo);
  return a;
}

// Capitals, no blanks: how two identifiers are compared.
std::string IdentificativoNormale(const std::string& s) {
  std::string r;
  for (char c : Maiuscolo(s))
    if (c != ' ') r += c;
  return r;
}

// The same VAT number: the header keeps its first 11 characters, and "IT" before an Italian one
// changes nothing.
bool StessaPartitaIva(const std::string& documento, const std::string& archivio) {
  const std::string d = IdentificativoNormale(documento), a = IdentificativoNormale(archivio);
  if (d == a) return true;
  if (d.empty() || a.empty()) return false;
  if (d.size() == 11 && a.size() > 11 && a.compare(0, 11, d) == 0) return true;
  std::string pd, cd, pa, ca;
  SeparaIdFiscale(d, "IT", pd, cd);
  SeparaIdFiscale(a, "IT", pa, ca);
  return pd == pa && cd == ca;
}

// What the file will say that the client's record no longer says: the document's VAT number or
// tax code against the record's, naming both and the document; empty when they agree (or the
// archive has no such field). The file keeps the document's, under which the invoice was issued.
std::string AvvisoNumeriCliente(RecArchivio* a, const std::string& testo) {
  const RecTestataDoc& t = TestataDoc;
  auto campo = [&](int n, std::string& v) {
    if (!EsisteCampoDef(a, n)) return false;
    EstraiCampoDef(a, testo, n, v);
    v = TogliSpazi(v);
    return true;
  };
  auto valore = [](const std::string& v, const char* nessuno) { return v.empty() ? std::string(nessuno) : v; };
  std::string differenze, partitaIva, codiceFiscale;
  const std::string documento = TogliSpazi(t.PartitaIva), cfDocumento = TogliSpazi(t.CodiceFiscale);
  if (campo(9, partitaIva) && !StessaPartitaIva(documento, partitaIva))
    differenze = "Partita IVA " + valore(documento, "nessuna") + " nel documento, " + valore(partitaIva, "nessuna") +
                 " nell'archivio";
  if (campo(10, codiceFiscale) && IdentificativoNormale(cfDocumento) != IdentificativoNormale(codiceFiscale))
    differenze += std::string(differenze.empty() ? "" : "; ") + "Codice Fiscale " + valore(cfDocumento, "nessuno") +
                  " nel documento, " + valore(codiceFiscale, "nessuno") + " nell'archivio";
  if (differenze.empty()) return "";
  return "Il documento N." + LeggiNumeroEmesso() + " del " + FormattaData(t.GiornoDoc, t.MeseDoc, t.AnnoDoc) +
         " non ha i dati fiscali che " + TogliSpazi(t.NomeDestinatario) + " ha ora nell'archivio " +
         FinestraFatturaXml.NomeArchivio + ": " + differenze +
         ". Il file riporta quelli del documento: se sono cambiati, correggerli nella testata del documento "
         "(Partita IVA e Codice Fiscale si modificano dopo aver spuntato \"Modifica dati " +
         std::string(DocumentoVendita() ? "Cliente" : "Fornitore") + "\"), salvarlo e creare di nuovo il file.";
}

// The recipient code the client's record a holds now (its text testo), against the one it held as
// the window opened: a code the window proposed follows the record ("0000000" where it holds none),
// one the user typed stays. Either way the user is told before the file is written. Empty when
// the record's code did not change.
std::string AggiornaCodiceDestinatario(TFormDocXml& f, RecArchivio* a, const std::string& testo) {
  RecFinestraFatturaXml& d = FinestraFatturaXml;
  if (!EsisteCampoDef(a, 52)) return "";
  std::string ora;
  EstraiCampoDef(a, testo, 52, ora);
  ora = TogliSpazi(ora);
  const std::string prima = d.CodiceUfficioArchivio;
  if (CodiceConfrontato(ora) == CodiceConfrontato(prima)) return "";
  d.CodiceUfficioArchivio = ora;
  auto nome = [](const std::string& c) {
    return CodiceConfrontato(c).empty() ? std::string("nessuno") : Maiuscolo(c);
  };
  const std::string finestra = TogliSpazi(f.Ed_CodUf1.Text);
  const bool proposto = CodiceConfrontato(finestra) == CodiceConfrontato(d.Proposti.Codice);
  std::string avviso = "Il codice destinatario di " + TogliSpazi(TestataDoc.NomeDestinatario) +
                       " è cambiato nell'archivio " + d.NomeArchivio + " dopo l'apertura della finestra: era " +
                       nome(prima) + ", ora è " + nome(ora) + ".";
  if (!proposto) return avviso + " Il file riporta quello scritto nella finestra: " + nome(finestra) + ".";
  const bool formatoProposto = f.Cb_FormTr1.ItemIndex == d.Proposti.Formato;
  f.Ed_CodUf1.Text = ora;
  if (formatoProposto) ProponiFormatoTrasmissioneXml(f);
  // What the window proposes now, so that the kept data tell the user's code from the program's.
  d.Proposti.Codice = ora;
  d.Proposti.Formato = f.Cb_FormTr1.ItemIndex;
  return avviso + " Il file riporta " + CodiceDestinatarioXml(f) + ".";
}

// The window being shown, so that the print window's document is not written twice.
class FinestraAperta {
 public:
  explicit FinestraAperta(TFormDocXml& f) : prima_(FinestraFatturaXml.FormDocXml) { FinestraFatturaXml.FormDocXml = &f; }
  ~FinestraAperta() { FinestraFatturaXml.FormDocXml = prima_; }

 private:
  TFormDocXml* prima_;
};

// Creates the file with window f. An exception of the writer leaves XmlCreato as it was. rileggi:
// the window was prepared a while ago, so the client's record is read again for what it says now.
void Crea(TFormDocXml& f, bool rileggi) {
  RecFinestraFatturaXml& d = FinestraFatturaXml;
  d.FormDocXml = &f;
  if (rileggi && !d.DestinatarioXmlMancante) {
    std::string testo;
    // Found at the preparation: a client gone since keeps what was read then.
    if (RecArchivio* a = LeggiDestinatario(testo)) {
      d.AvvisoNumeriCliente = AvvisoNumeriCliente(a, testo);
      const std::string codice = AggiornaCodiceDestinatario(f, a, testo);
      if (!codice.empty()) {
        MostraMessaggio(codice);
        d.AvvisiDatiDoc.push_back(codice);
      }
    }
  }
  CreaDocumentoXml();
  StatoDocXml.XmlCreato = true;
  StatoDocXml.ErroriCreazione = NumErroriXml() > 0;
  if (!d.AvvisoNumeriCliente.empty()) StatoDocXml.AvvisiLotto.push_back(d.AvvisoNumeriCliente);
  // A file made without the stamp its document owes: named again at the end of a batch.
  const std::string bollo = AvvisoBolloNonDichiarato(f);
  if (!bollo.empty()) StatoDocXml.AvvisiLotto.push_back(bollo);
}

}  // namespace
}  // namespace qoDocXml

void MostraCampoXml(TControl& c, bool visibile) {
  if (visibile)
    c.Show();
  else
    c.Hide();
  if (auto* e = dynamic_cast<TLabeledEdit*>(&c)) {
    if (visibile)
      e->EditLabel.Show();
    else
      e->EditLabel.Hide();
  }
}

std::string CalcolaProgressivoInvio(const TFormDocXml& f) {
  const std::string id = TogliSpazi(f.Ed_Piva1.Text);
  if (id.empty()) return CalcolaProgressivoFile();
  std::string s = id;
  while (s.size() < 10) s += id;
  using qoDocXml::CarattereControllo;
  return std::string{CarattereControllo(s.substr(0, 3)), CarattereControllo(s.substr(3, 4)),
                     CarattereControllo(s.substr(7, 30))} +
         CalcolaProgressivoFile();
}

void CaricaDatiDestinatarioXml(TFormDocXml& f) {
  f.Ed_ProgrFile1.Text = CalcolaProgressivoFile();
  f.Ed_NumInvio1.Text = CalcolaProgressivoInvio(f);
  RecFinestraFatturaXml& d = FinestraFatturaXml;
  d.CodiceUfficioArchivio.clear();
  d.LarghezzaCodiceUfficio = 0;
  d.PartitaIvaArchivio.clear();
  d.LarghezzaPartitaIva = 0;
  d.AvvisoNumeriCliente.clear();
  d.NomeArchivio = DocumentoVendita() ? "Clienti" : "Fornitori";
  std::string testo;
  RecArchivio* a = qoDocXml::LeggiDestinatario(testo);
  d.DestinatarioXmlMancante = !a;
  if (!a) return;
  d.AvvisoNumeriCliente = qoDocXml::AvvisoNumeriCliente(a, testo);
  auto larghezza = [&](int n) {
    const int c = TrovaCampoDef(a, n);
    return c >= 1 && c <= a->Arita ? static_cast<int>(a->DatiCampi[c].LunghCampo) : 0;
  };
  auto campo = [&](int n, auto&& usa) {
    if (!EsisteCampoDef(a, n)) return;
    std::string v;
    EstraiCampoDef(a, testo, n, v);
    usa(TogliSpazi(v));
  };
  campo(9, [&](const std::string& v) {
    d.PartitaIvaArchivio = v;
    d.LarghezzaPartitaIva = larghezza(9);
  });
  campo(49, [&](const std::string& v) { f.CheckBox_Fis6.Checked = TestoSi(v); });
  campo(48, [&](const std::string& v) {
    // An empty country: the VAT number's prefix tells a foreign client, else the address is Italian.
    std::string paese = v, codice;
    if (paese.empty()) SeparaIdFiscale(d.PartitaIvaArchivio, "IT", paese, codice);
    f.Ed_IT6.Text = Maiuscolo(paese);
  });
  campo(50, [&](const std::string& v) { f.Ed_TitOnor6.Text = v; });
  campo(51, [&](const std::string& v) { f.Ed_NumEori6.Text = v; });
  // An empty office code is taken too: what "ParDocXml.dat" kept is another client's code. Without
  // a code of its own the recipient gets "0000000" ("XXXXXXX" abroad).
  campo(52, [&](const std::string& v) {
    f.Ed_CodUf1.Text = v;
    d.CodiceUfficioArchivio = v;
    d.LarghezzaCodiceUfficio = larghezza(52);
  });
}

void InizializzaFinestraXml(TFormDocXml& f) {
  FinestraFatturaXml.AvvisiDatiDoc.clear();
  f.Ed_CodUf1.Text = kCodiceUfficioPredefinito;
  CaricaParametriXml(f, PercorsoParametriXml());
  const std::string modalita = qoDocXml::ModalitaParametri(f);
  qoDocXml::TogliDatiDiUnDocumento(f);
  // An e-invoice's stamp duty is always paid virtually, so what "Parametri" kept decides nothing:
  // where the document owes it the tick and its amount are proposed; a tick kept for this
  // document comes back with its own kept data below (ProponiBollo).
  const bool bolloProposto = DocumentoSoggettoABollo();
  f.CheckBox_BolVirt.Checked = bolloProposto;
  if (bolloProposto) f.Ed_21162.Text = kImportoBolloVirtuale;
  FinestraFatturaXml.OrigineBollo = 'P';
  // What "ParDocXml.dat" holds in its grids belongs to the document it was saved with.
  for (const auto& g : qoDocXml::Griglie(f)) SvuotaGriglia(*g.Griglia);
  ImportaScadenzeXml(f, false);
  CaricaDatiDestinatarioXml(f);
  // The recipient's office code proposes the format; what was kept for the document comes after.
  ProponiFormatoTrasmissioneXml(f);
  FinestraFatturaXml.Proposti = ValoriDestinatario(f);
  const qoDocXml::DatiDocumento dati = qoDocXml::CaricaDatiDocumento(f);
  qoDocXml::ProponiBollo(f, bolloProposto);
  qoDocXml::ProponiTipoDocumento(f, dati);
  qoDocXml::CompletaModalitaPagamento(f, modalita);
  ScriviTitoliGriglieXml(f);
  TStringGrid& p = f.StringGrid_242;
  // Fitted to the titles and the data, stretched only when they leave room: 22 columns squeezed
  // into the grid's width cut every title and date ("Benefi", "31/01/20"); the grid scrolls.
  AdattaColonneGriglia(p, 0, p.ColCount - 1, 0, p.RowCount - 1, -1, false);
  // Format 1.2 has no reverse-charge norm of its own.
  f.Panel_Reverse.Visible = false;
}

void AggiornaPannelliXml(TFormDocXml& f) {
  using qoDocXml::Gruppo;
  using qoDocXml::Nominativo;
  // Transmitter page.
  Gruppo(f.Panel_Anag, nullptr, f.CheckBox_1213.Checked, 133);
  Nominativo(f.CheckBox_Fis2.Checked, f.Ed_Nome2, f.Ed_Cogn2, f.Ed_RagSoc2, f.CheckBox_1213.Checked);
  Gruppo(f.Panel_Agg, nullptr, f.CheckBox_1214.Checked, 93);
  Gruppo(f.Panel_NonRes, &f.CheckBox_NonRes_121, f.CheckBox_NonRes_121.Checked, 109);
  Gruppo(f.Panel_Rea, &f.CheckBox_IscrRea_124, f.CheckBox_IscrRea_124.Checked, 69);
  Gruppo(f.Panel_Rappr, &f.CheckBox_RapprIt_13, f.CheckBox_RapprIt_13.Checked, 109);
  Nominativo(f.CheckBox_Fis3.Checked, f.Ed_Nome3, f.Ed_Cogn3, f.Ed_RagSoc3, f.CheckBox_RapprIt_13.Checked);
  qoDocXml::Impila(f.Panel_M, f.ScrollBox_M,
                   {&f.Panel_Trasm, &f.Panel_Ced, &f.Panel_Anag, &f.Panel_Agg, &f.Panel_NonRes, &f.Panel_Rea,
                    &f.Panel_Rappr});

  // Header page. The withholding shows with a withholding, the welfare fund with a contribution:
  // the writer uses each whenever its amount is there.
  const bool ritenuta = ParametriDocumento.GestisciRitenuta;
  Gruppo(f.Panel_Ritenuta, nullptr, ritenuta && TestataDoc.ImportoRitenuta != 0, 53);
  Gruppo(f.Panel_Cassa, nullptr, ritenuta && TestataDoc.ImportoContributo != 0, 53);
  Gruppo(f.Panel_Bollo, &f.CheckBox_BolVirt, f.CheckBox_BolVirt.Checked, 69);
  MostraCampoXml(f.Ed_21161, false);  // the stamp number belongs to format 1.0
  const std::pair<TPanel*, TCheckBox*> riferimenti[] = {
      {&f.Panel_212, &f.CheckBox_212}, {&f.Panel_213, &f.CheckBox_213}, {&f.Panel_214, &f.CheckBox_214},
      {&f.Panel_215, &f.CheckBox_215}, {&f.Panel_216, &f.CheckBox_216}, {&f.Panel_217, &f.CheckBox_217},
      {&f.Panel_218, &f.CheckBox_218}};
  for (auto [p, c] : riferimenti) Gruppo(*p, c, c->Checked, 124);
  const bool trasporto = f.CheckBox_219.Checked;
  Gruppo(f.Panel_Trasporto, &f.CheckBox_219, trasporto, 149);
  Gruppo(f.Panel_Reso, nullptr, trasporto && f.CheckBox_21912.Checked, 93);
  Gruppo(f.Panel_Vettore, nullptr, trasporto && f.CheckBox_2191.Checked, 93);
  Nominativo(f.CheckBox_FisV.Checked, f.Ed_NomeV, f.Ed_CognV, f.Ed_RagSocV, trasporto && f.CheckBox_2191.Checked);
  if (!f.Panel_Reverse.Visible) {
    f.CheckBox_2110.Checked = false;
  } else {
    Gruppo(f.Panel_Reverse, &f.CheckBox_2110, f.CheckBox_2110.Checked, 69);
  }
  Gruppo(f.Panel_FattPrinc, &f.CheckBox_2111, f.CheckBox_2111.Checked, 69);
  Gruppo(f.Panel_Pagamenti, &f.CheckBox_24, f.CheckBox_24.Checked, 250);
  qoDocXml::Impila(f.Panel_T, f.ScrollBox_T,
                   {&f.Panel_Cliente, &f.Panel_DatiDoc, &f.Panel_Ritenuta, &f.Panel_Cassa, &f.Panel_Bollo,
                    &f.Panel_212, &f.Panel_213, &f.Panel_214, &f.Panel_215, &f.Panel_216, &f.Panel_217,
                    &f.Panel_218, &f.Panel_Trasporto, &f.Panel_Reso, &f.Panel_Vettore, &f.Panel_Reverse,
                    &f.Panel_FattPrinc, &f.Panel_Pagamenti});

  // Detail page.
  MostraCampoXml(f.Cbt_TipCod5, f.CheckBox_CodArt5.Checked);
  MostraCampoXml(f.Lb_TipCod5, f.CheckBox_CodArt5.Checked);
}

bool ApriFinestraDocumentoXml(bool batch) {
  StatoDocXml.XmlCreato = false;
  StatoDocXml.ErroriCreazione = false;
  auto finestra = std::make_unique<TFormDocXml>();
  TFormDocXml& f = *finestra;
  qoDocXml::FinestraAperta aperta(f);
  InizializzaFinestraXml(f);
  f.CheckBox_Tutti.Visible = batch;
  f.CheckBox_Tutti.Checked = batch && StatoDocXml.CreaTuttiXml;
  AggiornaPannelliXml(f);
  // The caption names the document; the writer puts it first on the error page.
  f.Caption = "Creazione Documento Elettronico in formato Xml -> N." + LeggiNumeroEmesso() + " del " +
              FormattaData(TestataDoc.GiornoDoc, TestataDoc.MeseDoc, TestataDoc.AnnoDoc) + " - " +
              TestataDoc.NomeDestinatario + " " + TestataDoc.NomeDestinatario2;
  if (StatoDocXml.CreaTuttiXml) {
    // Unseen: a failure of the writer ends the print window's batch at this document.
    qoDocXml::Crea(f, false);
  } else {
    f.CheckBox5.Checked = StatoDocXml.EspandiAlberoXml;
    f.CheckBox_Close.Checked = false;
    // The preview needs the format's style sheet, which the user installs with the help pages.
    const bool anteprima = FileExists(PercorsoFoglioXsl());
    f.TabVisualizza.TabVisible = anteprima;
    CaricaErroriXml(f);
    f.PageControl1.ActivePage = &f.TabTestata;
    f.ActiveControl = &f.Cbt_Divisa4;
    f.ShowModal();
    if (StatoDocXml.XmlCreato) {
      StatoDocXml.CreaTuttiXml = f.CheckBox_Tutti.Visible && f.CheckBox_Tutti.Checked;
      // The method of this window's rows is the one the user chose for the documents left unseen.
      StatoDocXml.ModalitaPagamentoLotto.clear();
      for (const auto& r : qoDocXml::RighePagamentoDi(f.StringGrid_242))
        if (StatoDocXml.ModalitaPagamentoLotto.empty() && TestoNonVuoto(r[qoDocXml::kColonnaModalita]))
          StatoDocXml.ModalitaPagamentoLotto = TogliSpazi(r[qoDocXml::kColonnaModalita]);
    }
    StatoDocXml.EspandiAlberoXml = f.CheckBox5.Checked;
    SalvaErroriXml(f);
  }
  return StatoDocXml.XmlCreato && !StatoDocXml.ErroriCreazione;
}

void RegistraServiziDocXml() {
  ApriDocumentoXml = ApriFinestraDocumentoXml;
  // A deleted document's kept data go with it: another document may be given its number.
  DocumentoCancellato = [](int32_t numero) { CancellaFile(PercorsoDatiDocXml(numero)); };
  AzzeraCreaTuttiXml = [] {
    StatoDocXml.CreaTuttiXml = false;
    StatoDocXml.ModalitaPagamentoLotto.clear();
    StatoDocXml.AvvisiLotto.clear();
  };
  AvvisiDocumentiXml = [] { return StatoDocXml.AvvisiLotto; };
}

// ---------------------------------------------------------------------------------------------
// The window's handlers

void TFormDocXml::FormShow(TObject*) {
  AggiornaPannelliXml(*this);
  // What the preparation did not take from the document's kept data, and a VAT number or tax code
  // the client no longer has, said as the window opens.
  std::vector<std::string> avvisi = FinestraFatturaXml.AvvisiDatiDoc;
  if (!FinestraFatturaXml.AvvisoNumeriCliente.empty()) avvisi.push_back(FinestraFatturaXml.AvvisoNumeriCliente);
  if (avvisi.empty()) return;
  std::string testo;
  for (const std::string& a : avvisi) testo += (testo.empty() ? "" : "\n") + a;
  MostraMessaggio(testo);
}

void TFormDocXml::CheckBoxGruppoClick(TObject*) { AggiornaPannelliXml(*this); }

void TFormDocXml::BitBtn1Click(TObject*) {
  try {
    qoDocXml::Crea(*this, true);
  } catch (const std::exception& e) {
    // The window stays open: the user may mend the cause and create again.
    MostraErrore(e.what());
    return;
  }
  LeggiFileXml(*this);
  if (StatoDocXml.ErroriCreazione) {
    PageControl1.ActivePage = &TabErrori;
  } else if (CheckBox_Close.Checked) {
    ModalResult = mrOk;
  } else {
    PageControl1.ActivePage = &TabXml;
  }
}

void TFormDocXml::BitBtn2Click(TObject*) { ModalResult = mrCancel; }

void TFormDocXml::JvXPButton1Click(TObject*) { SalvaParametriXml(*this, PercorsoParametriXml()); }

void TFormDocXml::JvXPButton3Click(TObject*) {
  SalvaDatiDocXml(*this, FinestraFatturaXml.Proposti, true, OrigineBolloXml(*this));
}

void TFormDocXml::JvXPButton2Click(TObject*) { EsploraCartella(LeggiCartellaPdf()); }

void TFormDocXml::JvXPButton4Click(TObject*) { MostraCalcolatrice("", false); }

void TFormDocXml::SpeedButton3Click(TObject*) {
  Ed_ProgrFile1.Text = CalcolaProgressivoFile();
  Ed_NumInvio1.Text = CalcolaProgressivoInvio(*this);
}

void TFormDocXml::SpeedButtonDataClick(TObject* sender) {
  const std::pair<TObject*, TEdit*> date[] = {{&SpeedButton2, &Ed_DataAlbo2},
                                              {&SpeedButton_21112, &Ed_21112},
                                              {&SpeedButton_21910, &Ed_21910},
                                              {&SpeedButton_21913, &Ed_21913d},
                                              {&SpeedButton_2199, &Ed_2199d}};
  for (auto [b, e] : date)
    if (b == sender) e->Text = MostraCalcolaDate(e->Text, true, false);
}

void TFormDocXml::EdImportoExit(TObject* sender) {
  if (auto* e = dynamic_cast<TEdit*>(sender)) e->Text = ControllaNumero(e->Text, 12);
}

void TFormDocXml::EdInteroExit(TObject* sender) {
  if (auto* e = dynamic_cast<TEdit*>(sender)) e->Text = ControllaNumero(e->Text, 0);
}

void TFormDocXml::EdDataExit(TObject* sender) {
  if (auto* e = dynamic_cast<TEdit*>(sender); e && !TogliSpazi(e->Text).empty()) e->Text = ControllaData(e->Text);
}

void TFormDocXml::EdIdFiscaleExit(TObject* sender) {
  auto* e = dynamic_cast<TEdit*>(sender);
  const TEdit* paese = qoDocXml::PaeseDi(*this, sender);
  if (e && paese && IdFiscaleErrato(paese->Text, e->Text)) MostraErrore("Dati Fiscali errati");
}

void TFormDocXml::EdDblClick(TObject* sender) {
  auto* e = dynamic_cast<TLabeledEdit*>(sender);
  if (!e || e->Tag <= 0) return;
  std::string valore;
  ApriTabella(e->EditLabel.Caption, "Tab" + std::to_string(e->Tag), e->Text, false, true, true, -1, valore);
  e->Text = valore;
}

void TFormDocXml::CampoMouseMove(TObject* sender, TShiftState, int, int) {
  auto* c = dynamic_cast<TControl*>(sender);
  if (!c) return;
  qoDocXml::CaricaNota(*this, qoDocXml::PaginaDi(*this, c), c->Tag);
}

void TFormDocXml::PaginaShow(TObject* sender) {
  const auto p = qoDocXml::PaginaDi(*this, dynamic_cast<TControl*>(sender));
  qoDocXml::CaricaNota(*this, p, p.NotaBase);
}

void TFormDocXml::NotaDblClick(TObject* sender) {
  MostraNotaAiuto();
  const auto p = qoDocXml::PaginaDi(*this, dynamic_cast<TControl*>(sender));
  NotaAiuto.PaginaNotaAiuto = -1;  // the page's own note again, even when it was the last
  qoDocXml::CaricaNota(*this, p, p.NotaBase);
}

void TFormDocXml::GrigliaKeyDown(TObject* sender, uint16_t& tasto, TShiftState) {
  auto* g = dynamic_cast<TStringGrid*>(sender);
  if (!g) return;
  if (const ColonneGrigliaXml* c = ColonneGrigliaXmlDi(*this, *g))
    GestisciTastoGriglia(*g, tasto, c->Date, c->Intere, c->Importi, c->Maiuscole);
}

void TFormDocXml::GrigliaDblClick(TObject* sender) {
  auto* g = dynamic_cast<TStringGrid*>(sender);
  if (!g) return;
  if (const ColonneGrigliaXml* c = ColonneGrigliaXmlDi(*this, *g)) ScegliCodiceGriglia(c->Numero, *g);
}

void TFormDocXml::GrigliaClick(TObject* sender) {
  auto* g = dynamic_cast<TStringGrid*>(sender);
  if (!g) return;
  const ColonneGrigliaXml* c = ColonneGrigliaXmlDi(*this, *g);
  if (!c) return;
  for (const auto& r : qoDocXml::Griglie(*this))
    if (r.Griglia == g) r.Colonna->Caption = g->Cells(g->Col, 0);
  qoDocXml::CaricaNota(*this, qoDocXml::PaginaDi(*this, g), NotaColonnaGriglia(c->Numero, g->Col));
}

void TFormDocXml::GrigliaDrawCell(TObject* sender, int colonna, int riga, TRect rect, TGridDrawState) {
  auto* g = dynamic_cast<TStringGrid*>(sender);
  if (!g) return;
  if (const ColonneGrigliaXml* c = ColonneGrigliaXmlDi(*this, *g)) DisegnaCellaGriglia(*g, rect, riga, colonna, c->Obbligatorie);
}

void TFormDocXml::GrigliaMouseMove(TObject* sender, TShiftState, int, int) {
  if (sender == &StringGrid_217) qoDocXml::CaricaNota(*this, qoDocXml::PaginaDi(*this, &StringGrid_217), 2171);
}

void TFormDocXml::BtnPiuClick(TObject* sender) {
  for (const auto& r : qoDocXml::Griglie(*this))
    if (r.Piu == sender) AggiungiRigaGriglia(*r.Griglia, ColonneGrigliaXmlDi(*this, *r.Griglia)->LarghezzaPiu);
}

void TFormDocXml::BtnAzzClick(TObject* sender) {
  for (const auto& r : qoDocXml::Griglie(*this))
    if (r.Azzera == sender) ChiediSvuotaGriglia(*r.Griglia);
}

void TFormDocXml::Btn_Larg242Click(TObject*) {
  TStringGrid& g = StringGrid_242;
  AdattaColonneGriglia(g, 0, g.ColCount - 1, 0, g.RowCount - 1, -1, false);
}

void TFormDocXml::Btn_Imp242Click(TObject*) { ImportaScadenzeXml(*this, true); }

void TFormDocXml::SpeedButton_MpClick(TObject*) {
  TStringGrid& g = StringGrid_242;
  if (g.Row < 1) return;
  g.Cells(2, g.Row) = std::string(Cb_CondPag6.Text).substr(0, 4);
}

void TFormDocXml::Button4Click(TObject*) { StampaErroriXml(*this); }

void TFormDocXml::ButtonSpecClick(TObject*) { ApriFileShell(CreaPercorsoHelp("Formato_FatturaPA.pdf")); }

void TFormDocXml::Button_LeggiClick(TObject*) { LeggiFileXml(*this); }

void TFormDocXml::CheckBox5Click(TObject*) {
  if (CheckBox5.Checked) {
    JvTreeView1.FullExpand();
  } else {
    for (int i = 0; i < JvTreeView1.Items.RootCount(); ++i) JvTreeView1.Items.Root(i)->Collapse(true);
  }
}

void TFormDocXml::Button7Click(TObject*) {
  ApriPaginaWeb(kPaginaControlloFatturaPA, "la pagina di controllo della fattura elettronica");
}

void TFormDocXml::Button_VisClick(TObject*) { VisualizzaXmlHtml(*this); }

void TFormDocXml::Button6Click(TObject*) {
  const std::string percorso = NomeFileXml(*this);
  MostraTestoRtf("Documento in formato elettronico - " + EstraiNomeFile(percorso), percorso, true, true, true);
  // The file is UTF-8; the text page holds memory text.
  if (Visualizzatori.TestoRtfSalvato && Memo1.Lines.LoadFromFile(percorso)) Memo1.Lines.SetText(Utf8ToCp1252(Memo1.Lines.Text()));
}
