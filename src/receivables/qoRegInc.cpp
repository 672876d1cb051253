#include "receivables/qoRegInc.h"

#include <algorithm>

#include <cmath>

#include "archive/qoArcEle.h"
#include "archive/qoArcVal.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglEstC.h"
#include "archive/qoglFatt.h"
#include "archive/qoglPnot.h"
#include "archive/qoglRighe.h"
#include "archive/qoglScad.h"
#include "archive/qoglTot.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoRegistraz.h"
#include "common/qoServizi.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"

const char* const kAvvisoAnnullaIncasso =
    "Incasso annullato nel documento. Le registrazioni di prima nota e i movimenti dell'estratto conto "
    "già scritti restano: eliminarli manualmente.";

namespace qoRegInc {
namespace {

// An amount typed by the user; a bad one is reported and counts as 0.
double Importo(const std::string& testo) {
  if (!TestoNonVuoto(testo)) return 0;
  return LeggiNumeroAvvisa(testo, ParametriSys.FormatoImporti);
}

int NumeroConto(const std::string& descrizione) {
  if (!TestoNonVuoto(descrizione)) return 0;
  const std::vector<std::string> conti = DescrizioniConti();
  for (size_t i = 0; i < conti.size(); ++i)
    if (TestoNonVuoto(conti[i]) && TogliSpazi(conti[i]) == TogliSpazi(descrizione)) return static_cast<int>(i) + 1;
  return 0;
}

// The header as reread under the posting lock against what the window showed: false, after telling
// the user, when another station has meanwhile posted a collection on it.
bool TestataComeMostrata(const RecIngressiIncasso& r, int32_t numero) {
  const RecIngressiIncasso::Mostrata& m = r.TestataMostrata;
  const std::string doc = "del documento N. " + std::to_string(numero);
  const std::string cosa = r.Clienti ? "L'incasso " : "Il pagamento ";
  if (m.Letta && numero == r.Numero) {
    if (std::fabs(TestataDoc.ImportoPagamento - m.ImportoPagamento) < 9e-7 && TestataDoc.Incassato == m.Incassato &&
        TestataDoc.GiornoPag == m.GiornoPag && TestataDoc.MesePag == m.MesePag && TestataDoc.AnnoPag == m.AnnoPag)
      return true;
    MostraErrore(cosa + doc + " non è stato registrato: dopo l'apertura della finestra un'altra postazione ha " +
                 "registrato " + (r.Clienti ? "un incasso" : "un pagamento") + " sul documento (pagato " +
                 FormattaNumero(ParametriSys.FormatoImporti, true, TestataDoc.ImportoPagamento) +
                 (TestataDoc.Incassato ? ", a saldo" : "") + "). Riaprire la finestra per vederlo.");
    return false;
  }
  if (!r.Modifica && TestataDoc.Incassato) {
    MostraErrore(cosa + doc + " non è stato registrato: il documento risulta già " +
                 (r.Clienti ? "incassato" : "pagato") + " a saldo (" +
                 FormattaNumero(ParametriSys.FormatoImporti, true, TestataDoc.ImportoPagamento) + ").");
    return false;
  }
  return true;
}

// The agent (or sub-agent) named in the current document's header, found by its code in the
// clients' archive; nullptr when there is none.
ELEM* AgenteDocumento(bool subAgente) {
  const std::string codice = TogliSpazi(TestataDoc.Risposte[subAgente ? 4 : 3]);  // offsets 1465 and 1419
  if (codice.empty() || !ArchClienti) return nullptr;
  const int campoCodice = TrovaCampoDef(ArchClienti, 8);
  if (campoCodice <= 0) return nullptr;
  const std::string cercato = Maiuscolo(PrimaParola(codice));
  for (ELEM* e = ArchClienti->PE; e; e = e->Psucc) {
    std::string v;
    LeggiCampoElemento(ArchClienti, e, campoCodice, v);
    if (Maiuscolo(TogliSpazi(v)) == cercato) return e;
  }
  return nullptr;
}

// Takes, before the posting lock, the named locks of the files the collection of document numero
// will write that another station may hold open (the cash cards, the statements of the client and
// of the agents, the withholding-tax register), so that one open elsewhere is waited for without
// holding up every station's postings. The header is read here only to know which they are; the
// posting reads it again under its lock. False when one was not taken (the user gave up).
bool PrendiFileIncasso(const RecIngressiIncasso& r, int32_t numero, bool primo, TBlocchiSchede& blocchi) {
  if (r.Modifica) return true;  // a change writes only the header
  DocAttivo.NumDocAttivo = numero;
  if (!LeggiTestataDocumento()) return true;  // the posting reads it again and reports
  auto conto = [&](int n) { return n <= 0 || blocchi.PrendiConto(n, r.Mese, r.Anno); };
  if (primo && r.CheckBox_pn1) {
    if (!conto(NumeroConto(r.ComboBox_pn1))) return false;
    if (ParametriSys.AggiornaContoPnotaOk && !conto(ParametriSys.ContoIncassiPagamenti)) return false;
    if (ParametriSys.IvaPerCassaOk && TestataDoc.IvaPerCassa == 1 && !conto(ParametriSys.ContoIva)) return false;
    if (r.CheckBox_pn2 && !conto(NumeroConto(r.ComboBox_pn2))) return false;
  }
  if (r.CheckBox2 && r.Clienti)
    for (const bool sub : {true, false})
      if (!BloccaEstrattoConto(blocchi, ArchClienti, AgenteDocumento(sub))) return false;
  if (r.CheckBox3 && r.Archivio) {
    if (!BloccaEstrattoConto(blocchi, r.Archivio, TrovaElementoCodice(r.Archivio->PE, TestataDoc.CodiceDestinatario)))
      return false;
    if (ParametriDocumento.GestisciRitenuta && ParametriDocumento.GestisciScadRitenuta &&
        ParametriDocumento.ScadenzarioRitenuta > 0 && NumeroNonZero(TestataDoc.ImportoRitenuta) &&
        !BloccaRegistroScadenze(blocchi, ParametriDocumento.ScadenzarioRitenuta))
      return false;
  }
  return true;
}

}  // namespace
}  // namespace qoRegInc

std::string SuffissoTrimestre(const std::string& data) {
  int16_t g = 0, m = 0, a = 0;
  if (!LeggiData(data, g, m, a) || m < 1 || m > 12) return "";
  return "-" + std::to_string((m - 1) / 3 + 1) + "T";
}

std::string SuffissoTipo(const std::string& tipo) {
  if (!TestoNonVuoto(tipo)) return "";
  return "  (" + TogliSpazi(tipo) + ") ";
}

std::string TestoImporto(double importo) {
  return "Euro " + FormattaNumero(ParametriSys.FormatoImporti, true, importo);
}

void RegistraIncassoDocumento(RecIngressiIncasso& r, int32_t numero, bool primo, bool perDocumento, bool ultimo,
                              double& residuo, double& totaleSuddiviso) {
  using namespace qoRegInc;
  if (numero <= 0) {
    MostraErrore("Numero documento errato " + (numero == 0 ? std::string() : std::to_string(numero)));
    return;
  }
  std::string T = TogliMenoIniziale(r.Edit1);
  const std::string cosa = std::string(r.Clienti ? "L'incasso" : "Il pagamento") + " del documento N. " +
                           std::to_string(numero);
  TBlocchiSchede blocchi;
  if (!PrendiFileIncasso(r, numero, primo, blocchi)) {
    MostraErrore(cosa + " non è stato registrato: un archivio che vi partecipa è in uso su un'altra postazione.");
    return;
  }
  // A file found busy inside the posting (the header read under the lock names another client
  // or agent) is not waited for: the posting is refused whole, as the message says.
  const int rifiutati = BlocchiRifiutati();
  // One posting per document: everything below is written whole or undone whole.
  TRegistrazione reg(std::string(r.Clienti ? "Incasso" : "Pagamento") + " del documento N. " +
                     std::to_string(numero));
  if (!reg.Attiva()) return;  // told why; nothing written
  DocAttivo.NumDocAttivo = numero;
  // The lines only for the commissions.
  if (!(r.CheckBox2 ? LeggiDocumento() : LeggiTestataDocumento())) return;  // reported by the read
  if (!TestataComeMostrata(r, numero)) return;

  if (r.Modifica && r.Annulla) {
    TestataDoc.GiornoPag = TestataDoc.MesePag = TestataDoc.AnnoPag = 0;
    TestataDoc.TestoPagamento.clear();
    TestataDoc.ImportoPagamento = 0;
    TestataDoc.Incassato = 0;
    if (SalvaTestataDocumento() && reg.Conferma()) MostraMessaggio(kAvvisoAnnullaIncasso);
    return;
  }

  const double segno = TestataDoc.NotaCredito ? -1 : 1;
  TestataDoc.GiornoPag = static_cast<uint16_t>(r.Giorno);
  TestataDoc.MesePag = static_cast<uint16_t>(r.Mese);
  TestataDoc.AnnoPag = static_cast<uint16_t>(r.Anno);

  std::string data = r.DataDocumento;
  double A = 0;
  if (r.Multiplo) {
    if (perDocumento || r.ClientiDiversi) {
      data = FormattaData(TestataDoc.GiornoDoc, TestataDoc.MeseDoc, TestataDoc.AnnoDoc);
      T = LeggiNumeroDocumento();
    }
    const double O = segno * TestataDoc.TotaleDocumento - TestataDoc.ImportoPagamento;
    if (residuo + CalcolaTolleranza(ParametriSys.FormatoImporti) >= O) {
      A = O;
      TestataDoc.Incassato = 1;
      residuo -= O;
    } else {
      A = residuo;
      TestataDoc.Incassato = 0;
      residuo = 0;
    }
  } else {
    TestataDoc.Incassato = r.RadioButton1 ? 1 : 0;
    A = Importo(r.Edit2);
  }
  if (r.Modifica)
    TestataDoc.ImportoPagamento = A;
  else
    TestataDoc.ImportoPagamento += A;
  TestataDoc.TestoPagamento = CopiaTesto(r.Edit3, 1, 45);

  const std::string parola = r.Clienti ? "Inc." : "Pag.";
  const std::string P = std::string(r.Clienti ? "Cl" : "For") + ": " + TestataDoc.NomeDestinatario;
  const std::string saldo = TestataDoc.Incassato ? "a saldo" : "in acconto";
  const std::string tipo = SuffissoTipo(r.Edit3);
  std::string C;

  // Cash journal
  if ((primo || r.ClientiDiversi) && !r.Modifica) {
    UltIncDoc.IncDocPnotaOk = r.CheckBox_pn1;
    UltIncDoc.IncDocConto2Ok = r.CheckBox_pn2;
    UltIncDoc.IncDocProvvigioneOk = r.CheckBox2;
    const int N1 = NumeroConto(r.ComboBox_pn1);
    const int N2 = NumeroConto(r.ComboBox_pn2);
    if (primo && r.CheckBox_pn1) {
      const double M1 = Importo(r.Edit2_pn1);
      const double M2 = r.CheckBox_pn2 ? Importo(r.Cb_Edit2_pn2) : 0;
      const std::string K0 = parola + " " + P;
      std::string R = parola + " F " + T + " del " + data + SuffissoTrimestre(data) + " " + saldo + " - " + P;
      if (perDocumento) R += " " + TestoImporto(A);
      const std::string K = K0 + tipo;
      const std::string J = r.NomeChiamante + " ------------> T O T A L E " + tipo;
      if (!perDocumento) R += tipo;
      RegistraPrimaNota(r.Giorno, r.Mese, r.Anno, N1, r.Edit_pn1, R, r.ComboBox_pn1, perDocumento ? 0 : M1, true,
                        r.Clienti, false, !perDocumento, C);
      if (ParametriSys.IvaPerCassaOk && TestataDoc.IvaPerCassa == 1) {
        std::string nessuno;
        RegistraPrimaNota(r.Giorno, r.Mese, r.Anno, ParametriSys.ContoIva,
                          r.Clienti ? ParametriSys.CodMovIvaVendite : ParametriSys.CodMovIvaAcquisti, R + "***IVA***",
                          "", segno * TestataDoc.TotaleIva, false, r.Clienti, false, false, nessuno);
        TestataDoc.IvaPerCassa = 2;
      }
      if (perDocumento && ultimo) {
        std::string nessuno;
        RegistraPrimaNota(r.Giorno, r.Mese, r.Anno, N1, r.Edit_pn1, J, r.ComboBox_pn1, M1, true, r.Clienti, false,
                          true, nessuno);
      }
      if (r.CheckBox_pn2) {
        const std::string c1 = TogliSpazi(r.Edit_pn1), c2 = TogliSpazi(r.Edit_pn2);
        const bool F2 = !c1.empty() && !c2.empty() && c1[0] == c2[0] &&
                        std::fabs(TestataDoc.ImportoPagamento - (M1 + M2)) < 9e-7;
        std::string nessuno;
        if (!(perDocumento && TogliSpazi(r.ComboBox_pn1) == TogliSpazi(r.ComboBox_pn2)))
          RegistraPrimaNota(r.Giorno, r.Mese, r.Anno, N2, r.Edit_pn2, R, r.ComboBox_pn2, perDocumento ? 0 : M2, F2,
                            r.Clienti, false, !perDocumento, nessuno);
        if (perDocumento && ultimo)
          RegistraPrimaNota(r.Giorno, r.Mese, r.Anno, N2, r.Edit_pn2, K, r.ComboBox_pn2, M2, F2, r.Clienti, false,
                            true, nessuno);
      }
    }
    if (r.Clienti) {
      UltIncDoc.IncDocVal5 = N1;
      UltIncDoc.IncDocVal7 = N2;
      UltIncDoc.IncDocCodMov = r.Edit_pn1;
      UltIncDoc.IncDocCodMov2 = r.Edit_pn2;
    }
  }

  // Commissions
  if (r.CheckBox2 && r.Clienti && !r.Modifica) {
    const double rapporto = Dividi(A, segno * TestataDoc.TotaleDocumento);
    RegistraProvvigioneAgente(r, true, rapporto, r.Giorno, r.Mese, r.Anno);
    RegistraProvvigioneAgente(r, false, rapporto, r.Giorno, r.Mese, r.Anno);
  }

  // Statement
  if (r.CheckBox3 && !r.Modifica && r.Archivio) {
    double E = 0;
    if (!r.Multiplo)
      E = Importo(r.Edit2);
    else if (perDocumento && !r.ClientiDiversi) {
      if (r.CheckBox_simp) {
        E = A;
        totaleSuddiviso += A;
      }
    } else {
      E = A;  // each document's own collected part, so the movements add up to the amount entered
    }
    std::string S = parola + " doc. " + T + " del " + data + " " + saldo;
    if (perDocumento && !r.CheckBox_simp) S += " " + TestoImporto(A);
    if (!perDocumento) S += " " + TestataDoc.TestoPagamento + " " + C;
    ELEM* elem = TrovaElementoCodice(r.Archivio->PE, TestataDoc.CodiceDestinatario);
    r.Archivio->PElemtr = elem;
    if (elem && r.Archivio->DAT.NcIncPag > 0) {
      const int n = TrovaCampoDef(r.Archivio, r.Archivio->DAT.NcIncPag);
      if (n > 0) {
        std::string campo;
        LeggiCampoElemento(r.Archivio, elem, n, campo);
        if (!TestoNonVuoto(campo) && TestoNonVuoto(r.UltimoTipo)) ScriviCampoElemento(r.Archivio, elem, n, r.UltimoTipo);
      }
    }
    const std::string prefisso = (!perDocumento && r.CheckBox_Segn) ? "---> " : "";
    const double dare = r.Clienti ? 0 : E, avere = r.Clienti ? E : 0;
    RegistraMovimentoEC(r.Archivio, elem, r.Giorno, r.Mese, r.Anno, prefisso + S, T, dare, avere, DocAttivo.NumDocAttivo,
                        DocAttivo.AnnoLavoro, LeggiBollettario());

    if (ParametriDocumento.GestisciRitenuta && ParametriDocumento.GestisciScadRitenuta &&
        ParametriDocumento.ScadenzarioRitenuta > 0 && NumeroNonZero(TestataDoc.ImportoRitenuta)) {
      int m = r.Mese + 1, a = r.Anno;
      if (m > 12) m = 1, ++a;
      const std::string t = T.size() == 1 ? "0" + T : T;
      const std::string nota = parola + " " + P + " - F " + t + " del " + data + " " + TestoImporto(A) + " " + saldo;
      AggiungiScadenza(ParametriDocumento.ScadenzarioRitenuta, 15, m, a, nota, "RA." + T, TestataDoc.ImportoRitenuta,
                       false, 0);
    }

    if (perDocumento && ultimo && !r.ClientiDiversi) {
      const double totale = Importo(r.Edit2);
      std::string J2;
      double colonna = totale;
      if (r.CheckBox_simp) {
        J2 = " Tot. Euro " + r.Edit2;
        colonna = totale - totaleSuddiviso;
      }
      const std::string nota = std::string(r.CheckBox_Segn ? "---> " : "") + TestataDoc.TestoPagamento + " " + C + J2;
      RegistraMovimentoEC(r.Archivio, elem, r.Giorno, r.Mese, r.Anno, nota, TogliMenoIniziale(r.Edit1),
                          r.Clienti ? 0 : colonna, r.Clienti ? colonna : 0, DocAttivo.NumDocAttivo, DocAttivo.AnnoLavoro,
                          LeggiBollettario());
    }
  }

  if (BlocchiRifiutati() != rifiutati) {
    reg.Annulla();
    return;
  }
  // A header that could not be saved undoes the whole posting.
  if (SalvaTestataDocumento()) reg.Conferma();
}

void RegistraProvvigioneAgente(const RecIngressiIncasso& r, bool subAgente, double rapporto, int giorno, int mese,
                               int anno) {
  const int modo = ParametriSys.CalcoloProvvigioni;
  if (modo < 1 || modo > 3 || !ArchClienti) return;
  const std::string ruolo = subAgente ? "Sub-Agente" : "Agente";
  if (subAgente) PrefissoProvvigione.clear();
  RecArchivio* archivioPerc = modo == 1 ? ArchArticoli : ArchClienti;
  const int campoPerc =
      archivioPerc ? TrovaCampoDef(archivioPerc, modo == 1 ? (subAgente ? 44 : 43) : (subAgente ? 39 : 38)) : 0;
  const std::string codice = TogliSpazi(TestataDoc.Risposte[subAgente ? 4 : 3]);  // offsets 1465 and 1419
  if (campoPerc <= 0 || !ArchArticoli || TrovaCampoDef(ArchArticoli, 8) <= 0 || NumeroZero(rapporto) ||
      codice.empty())
    return;
  auto percentuale = [](RecArchivio* a, const ELEM* e, int campo, double& p) {
    std::string v;
    LeggiCampoElemento(a, e, campo, v);
    bool errore = false;
    p = LeggiNumero(TogliSpazi(v), OpzioniComuni.FormatoPercentuali, errore);
    return !errore && TestoNonVuoto(v) && NumeroNonZero(p);
  };
  double perc = 0;
  if (modo == 3) {
    const ELEM* cliente = TrovaElementoCodice(ArchClienti->PE, TestataDoc.CodiceDestinatario);
    if (!cliente || !percentuale(ArchClienti, cliente, campoPerc, perc)) return;
  }
  ELEM* agente = qoRegInc::AgenteDocumento(subAgente);
  if (!agente) {
    MostraErrore(std::string("Codice ") + ruolo + " non corretto");
    return;
  }
  if (modo == 2 && !percentuale(ArchClienti, agente, campoPerc, perc)) return;

  // Each line's value; in mode 1 each line earns its own item's percentage.
  double base = 0, provvigioneArticoli = 0;
  bool trovata = modo != 1;
  for (RecRigaDoc* riga = ListaRigheDoc.PrimaRigaDoc; riga; riga = riga->Psucc) {
    const RecRigaLista& l = riga->Riga;
    double v = l.Quantita * l.Prezzo * (1 - l.Sconto1 / 100) * (1 - l.Sconto2 / 100.0) * (1 - l.Sconto3 / 100.0);
    if (PrezziConIvaDoc()) ScorporaIva(true, v, l.CodiceIva);
    if (NumeroZero(v)) continue;
    if (modo == 1) {
      const ELEM* articolo = LeggiArticoloRiga(riga);
      double p = 0;
      if (!articolo || !percentuale(ArchArticoli, articolo, campoPerc, p)) continue;
      provvigioneArticoli += v * p / 100;
      trovata = true;
    }
    base += v;
  }
  if (!trovata) return;
  const double provvigione = modo == 1 ? rapporto * provvigioneArticoli : rapporto * base * perc / 100;
  if (NumeroNonZero(provvigione)) {
    std::string extra;
    if (std::fabs(std::fabs(rapporto) - 1) > 9e-7) extra += "*" + FormattaNumero(10, false, rapporto);
    if (modo != 1) extra += "*" + FormattaNumero(OpzioniComuni.FormatoPercentuali, false, perc) + "%";
    const std::string nota = "Prov: " + PrefissoProvvigione + r.NomeChiamante + " [Imp=" +
                             FormattaNumero(ParametriSys.FormatoImportiDoc, false, base) + extra + "] " + r.Edit3;
    RegistraMovimentoEC(ArchClienti, agente, giorno, mese, anno, nota, r.Edit1, 0, provvigione, DocAttivo.NumDocAttivo,
                        DocAttivo.AnnoLavoro, LeggiBollettario());
  }
  if (subAgente) {
    std::string nome;
    const int primo = TrovaCampoDef(ArchClienti, 1);
    if (primo > 0) LeggiCampoElemento(ArchClienti, agente, primo, nome);
    PrefissoProvvigione = "Sub " + CopiaTesto(nome, 1, 30) + "/";
  } else {
    PrefissoProvvigione.clear();
  }
}

void RegistraIncasso(RecIngressiIncasso& r) {
  double residuo = qoRegInc::Importo(r.Edit2);
  double suddiviso = 0;
  if (r.Multiplo) {
    std::string resto = r.ElencoDocumenti;
    bool primo = true;
    // Bounded: each step takes at least one character off the list.
    while (TestoNonVuoto(resto)) {
      std::string numero, dopo;
      LeggiRiferimentoDoc(resto, numero, dopo);
      if (dopo.size() >= resto.size()) break;
      const int32_t n = LeggiInteroOZero(numero);
      if (r.CheckBox4)
        RegistraIncassoDocumento(r, n, primo, false, false, residuo, suddiviso);
      else
        RegistraIncassoDocumento(r, n, true, true, !TestoNonVuoto(dopo), residuo, suddiviso);
      primo = false;
      resto = dopo;
    }
  } else {
    RegistraIncassoDocumento(r, r.Numero, true, false, false, residuo, suddiviso);
  }

  std::string log = r.Clienti ? "Incasso" : "Pagamento";
  log += r.Multiplo ? " Multiplo -> doc. N. " + r.ElencoDocumenti : std::string(" -> doc. N. ");
  log += r.Edit1 + " di " + r.Label1 + " " + r.Edit2 + " " + CreaNomeFileDoc("", false);
  ScriviLogArchivio(2, log);

  if (r.Cb_Edit2_pn2Visibile && TestoNonVuoto(r.Cb_Edit2_pn2)) {
    auto& l = r.Cb_Edit2_pn2Elenco;
    if (std::find(l.begin(), l.end(), r.Cb_Edit2_pn2) == l.end()) l.push_back(r.Cb_Edit2_pn2);
    std::string unito;
    for (size_t i = 0; i < l.size(); ++i) unito += (i ? "|" : "") + l[i];
    ElencoImportiConto2 = unito;
  }
}

std::string ElencoImportiConto2;
std::string PrefissoProvvigione;

namespace qoRegInc {
void AzzeraStatoRegInc() {
  ElencoImportiConto2.clear();
  PrefissoProvvigione.clear();
}
}  // namespace qoRegInc
using qoRegInc::AzzeraStatoRegInc;
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoRegInc);
