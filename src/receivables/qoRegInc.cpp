#include "receivables/qoRegInc.h"

#include <algorithm>

#include <cmath>

#include "archive/qoArcEle.h"
#include "archive/qoArcVal.h"
#include "archive/qoDatPwo.h"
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
#include "receivables/qoTipiPag.h"

const char* const kScadenzeComeErano = "Le scadenze non sono state aperte e restano come erano.";
std::string AvvisoAnnullaIncasso(bool clienti, bool primaNota, bool estratto) {
  std::string resta;
  if (!primaNota) resta = "le registrazioni di prima nota";
  if (!estratto) resta += std::string(resta.empty() ? "" : " e ") + "i movimenti dell'estratto conto";
  if (resta.empty()) return {};
  return std::string(clienti ? "Incasso" : "Pagamento") + " annullato nel documento. Non sono stati stornati " + resta +
         ": se " + (clienti ? "l'incasso" : "il pagamento") + " li aveva scritti, eliminarli manualmente.";
}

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

// Why the current header, as reread under the posting lock, may not take this collection: empty when
// it may. The collection state the window showed has changed (another station posted one on it
// meanwhile), or the document is already collected in full.
std::string MotivoRifiuto(const RecIngressiIncasso& r, int32_t numero) {
  const RecIngressiIncasso::Mostrata& m = r.TestataMostrata;
  if (m.Letta && numero == r.Numero) {
    if (std::fabs(TestataDoc.ImportoPagamento - m.ImportoPagamento) < 9e-7 && TestataDoc.Incassato == m.Incassato &&
        TestataDoc.GiornoPag == m.GiornoPag && TestataDoc.MesePag == m.MesePag && TestataDoc.AnnoPag == m.AnnoPag)
      return {};
    return std::string("dopo l'apertura della finestra un'altra postazione ha registrato ") +
           (r.Clienti ? "un incasso" : "un pagamento") + " sul documento (pagato " +
           FormattaNumero(ParametriSys.FormatoImporti, true, TestataDoc.ImportoPagamento) +
           (TestataDoc.Incassato ? ", a saldo" : "") + "). Riaprire la finestra per vederlo";
  }
  if (!r.Modifica && TestataDoc.Incassato)
    return std::string("il documento risulta già ") + (r.Clienti ? "incassato" : "pagato") + " a saldo (" +
           FormattaNumero(ParametriSys.FormatoImporti, true, TestataDoc.ImportoPagamento) + ")";
  return {};
}

// The collection of document numero was not posted, for the reason given.
void NonRegistrato(const RecIngressiIncasso& r, int32_t numero, const std::string& motivo) {
  MostraErrore(std::string(r.Clienti ? "L'incasso" : "Il pagamento") + " del documento N. " + std::to_string(numero) +
               " non è stato registrato: " + motivo + "." + (r.ApriScadenze ? std::string(" ") + kScadenzeComeErano : ""));
  r.RifiutoDetto = true;
}

const char* const kArchivioInUso = "un archivio che vi partecipa è in uso su un'altra postazione";

// The amount of a cash row of the collection. A refund takes money out of the account on the
// client's side (into it on the supplier's) whichever sign was typed: with a payment code as a
// payment, with a receipt code as a negative receipt. A collection keeps the amount as typed.
double ImportoRiga(const RecIngressiIncasso& r, bool rimborso, double importo, const std::string& codice) {
  if (!rimborso) return importo;
  const bool entrano = !r.Clienti;
  return ControllaCodiceEntrata(codice) == entrano ? std::fabs(importo) : -std::fabs(importo);
}

// The withholding due for a collection of A on the current header, of which `prima` had been
// collected before: the share of what it collects, and what the earlier shares left when it pays
// the document in full, so that the shares add up to the document's withholding.
double QuotaRitenuta(double A, double prima, double segno) {
  const double ritenuta = TestataDoc.ImportoRitenuta;
  const double totale = segno * TestataDoc.TotaleDocumento;
  const int f = ParametriSys.FormatoImporti;
  if (NumeroZero(ritenuta) || NumeroZero(totale)) return TestataDoc.Incassato ? ritenuta : 0;
  const double giaDovuta = ArrotondaNumero(f, ritenuta * prima / totale);
  if (TestataDoc.Incassato) return ArrotondaNumero(f, ritenuta - giaDovuta);
  return ArrotondaNumero(f, ritenuta * (prima + A) / totale) - giaDovuta;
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

// The commissions the current document's collections left in its agent's and sub-agent's
// statements (their rows linked to the document), which a cancel of the collection does not take
// back: " Restano anche le provvigioni ..." naming each and its amount; empty when there are none.
std::string ProvvigioniCheRestano() {
  std::string elenco;
  const ELEM* visto = nullptr;
  for (const bool sub : {true, false}) {
    ELEM* agente = AgenteDocumento(sub);
    if (!agente || agente == visto) continue;
    visto = agente;
    CaricaChiaviEC(ArchClienti, false, false);
    if (!CaricaEC(ArchClienti, agente)) {
      LiberaEC();
      continue;
    }
    double netto = 0;
    bool trovate = false;
    for (const RecMovEstC& m : StatoEstC.ListaEC)
      if (m.NumDoc == DocAttivo.NumDocAttivo && m.AnnoDoc == DocAttivo.AnnoLavoro && m.SerieDoc == LeggiBollettario() &&
          m.Descrizione.rfind("Prov: ", 0) == 0) {
        netto += m.Avere - m.Dare;
        trovate = true;
      }
    LiberaEC();
    if (!trovate) continue;
    elenco += std::string(elenco.empty() ? "" : "; ") + (sub ? "Sub-Agente " : "Agente ") +
              TogliSpazi(LeggiPrimoCampoDef(ArchClienti, agente)) + " " +
              FormattaNumero(ParametriSys.FormatoImporti, false, netto);
  }
  if (elenco.empty()) return {};
  return " Restano anche le provvigioni registrate per il documento: " + elenco +
         ". Toglierle a mano dall'estratto conto dell'agente.";
}

// Takes, before the posting lock, the named locks of the files the collection of document numero
// will write that another station may hold open (the document, the cash cards, the statements of
// the client and of the agents, the withholding-tax register), so that one open elsewhere is
// waited for without holding up every station's postings. The header is read here only to know which they are; the
// posting reads it again under its lock. False when one was not taken (the user gave up).
bool PrendiFileIncasso(const RecIngressiIncasso& r, int32_t numero, bool primo, TBlocchiSchede& blocchi) {
  DocAttivo.NumDocAttivo = numero;
  // The document itself, as its window holds it while open: the window's save would write back the
  // header it read, and the document would look unpaid again beside its collection's rows.
  if (!blocchi.Prendi(CreaChiaveDocumento(), "Documenti")) return false;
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

// A collection changed ("Modifica Inc.", "Modifica Pag.") or cancelled ("Cancella Incasso"), on
// the current header as read under the posting lock: the header takes the new collection, and
// every figure the collection moved is moved by the difference, so that the books read as if it
// had been typed that way: a cash row of the difference on account 1 (the row's amount less what
// the document had collected), a statement movement of the difference, and the agents' commission
// of the new collected share less that of the old one. Only what the window has ticked.
void RegistraModificaIncasso(const RecIngressiIncasso& r, const std::string& T) {
  const double segno = TestataDoc.NotaCredito ? -1 : 1;
  const double prima = TestataDoc.ImportoPagamento;
  double A = 0;
  if (!r.Annulla) {
    A = Importo(r.Edit2);
    // A credit note's refund, typed with its minus or without.
    if (segno < 0) A = -std::fabs(A);
  }
  const double D = ArrotondaNumero(ParametriSys.FormatoImporti, A - prima);
  const bool rimborso = segno < 0;
  const std::string parola = r.Clienti ? "Inc." : "Pag.";
  const std::string P = std::string(r.Clienti ? "Cl" : "For") + ": " + TestataDoc.NomeDestinatario;
  const std::string come = r.Annulla ? "annullato" : std::string("rettifica ") + (r.RadioButton1 ? "a saldo" : "in acconto");
  const std::string data = r.DataDocumento;
  std::string C;

  // Cash journal: the difference of the first row, signed as a new registration would sign it.
  if (r.CheckBox_pn1) {
    const double nuova = r.Annulla ? 0 : ImportoRiga(r, rimborso, Importo(r.Edit2_pn1), r.Edit_pn1);
    const double vecchia = ImportoRiga(r, rimborso, prima, r.Edit_pn1);
    const double riga = ArrotondaNumero(ParametriSys.FormatoImporti, nuova - vecchia);
    if (NumeroNonZero(riga)) {
      const std::string R = parola + " F " + T + " del " + data + SuffissoTrimestre(data) + " " + come + " - " + P +
                            SuffissoTipo(r.Annulla ? std::string(TestataDoc.TestoPagamento) : r.Edit3);
      RegistraPrimaNota(r.Giorno, r.Mese, r.Anno, NumeroConto(r.ComboBox_pn1), r.Edit_pn1, R, r.ComboBox_pn1, riga, true,
                        r.Clienti, false, false, C);
    }
  }
  // Commissions (the lines were read with the header): the new share's less the old share's.
  if (r.CheckBox2 && r.Clienti && NumeroNonZero(D)) {
    const double rapporto = Dividi(D, TestataDoc.TotaleDocumento);
    const double rapportoPrima = Dividi(prima, TestataDoc.TotaleDocumento);
    RegistraProvvigioneAgente(r, true, rapporto, r.Giorno, r.Mese, r.Anno, rapportoPrima);
    RegistraProvvigioneAgente(r, false, rapporto, r.Giorno, r.Mese, r.Anno, rapportoPrima);
  }
  // Statement: the difference in the side's column, money given back in the other.
  if (r.CheckBox3 && r.Archivio && NumeroNonZero(D)) {
    ELEM* elem = TrovaElementoCodice(r.Archivio->PE, TestataDoc.CodiceDestinatario);
    r.Archivio->PElemtr = elem;
    const std::string S = std::string(r.CheckBox_Segn ? "---> " : "") + parola + " doc. " + T + " del " + data + " " +
                          come + " " + TogliSpazi(r.Annulla ? std::string(TestataDoc.TestoPagamento) : r.Edit3) + " " + C;
    const double dare = r.Clienti == (D < 0) ? std::fabs(D) : 0, avere = r.Clienti == (D >= 0) ? std::fabs(D) : 0;
    RegistraMovimentoEC(r.Archivio, elem, r.Giorno, r.Mese, r.Anno, S, T, dare, avere, DocAttivo.NumDocAttivo,
                        DocAttivo.AnnoLavoro, LeggiBollettario());
  }

  if (r.Annulla) {
    TestataDoc.GiornoPag = TestataDoc.MesePag = TestataDoc.AnnoPag = 0;
    TestataDoc.TestoPagamento.clear();
    TestataDoc.ImportoPagamento = 0;
    TestataDoc.Incassato = 0;
  } else {
    TestataDoc.GiornoPag = static_cast<uint16_t>(r.Giorno);
    TestataDoc.MesePag = static_cast<uint16_t>(r.Mese);
    TestataDoc.AnnoPag = static_cast<uint16_t>(r.Anno);
    TestataDoc.Incassato = r.RadioButton1 ? 1 : 0;
    TestataDoc.ImportoPagamento = A;
    TestataDoc.TestoPagamento = CopiaTesto(r.Edit3, 1, 45);
  }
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

bool RegistraIncassoDocumento(RecIngressiIncasso& r, int32_t numero, bool primo, bool perDocumento, bool ultimo,
                              double& residuo, double& totaleSuddiviso) {
  using namespace qoRegInc;
  if (numero <= 0) {
    MostraErrore("Numero documento errato " + (numero == 0 ? std::string() : std::to_string(numero)));
    return false;
  }
  std::string T = TogliMenoIniziale(r.Edit1);
  TBlocchiSchede blocchi;
  if (!PrendiFileIncasso(r, numero, primo, blocchi)) {
    NonRegistrato(r, numero, kArchivioInUso);
    return false;
  }
  // A file found busy inside the posting (the header read under the lock names another client
  // or agent) is not waited for: the posting is refused whole, as the message says.
  const int rifiutati = BlocchiRifiutati();
  // One posting per document: everything below is written whole or undone whole.
  TRegistrazione reg(std::string(r.Clienti ? "Incasso" : "Pagamento") + " del documento N. " +
                     std::to_string(numero));
  if (!reg.Attiva()) return false;  // told why; nothing written
  DocAttivo.NumDocAttivo = numero;
  // The lines only for the commissions.
  if (!(r.CheckBox2 ? LeggiDocumento() : LeggiTestataDocumento())) return false;  // reported by the read
  if (const std::string motivo = MotivoRifiuto(r, numero); !motivo.empty()) {
    NonRegistrato(r, numero, motivo);
    return false;
  }

  if (r.Modifica) {
    RegistraModificaIncasso(r, T);
    if (BlocchiRifiutati() != rifiutati) {
      reg.Annulla();
      return false;
    }
    if (!SalvaTestataDocumento() || !reg.Conferma()) return false;
    if (r.Annulla) {
      std::string avviso = AvvisoAnnullaIncasso(r.Clienti, r.CheckBox_pn1, r.CheckBox3);
      if (!(r.CheckBox2 && r.Clienti)) avviso += ProvvigioniCheRestano();
      if (!avviso.empty()) MostraMessaggio(TogliSpazi(avviso));
    }
    return true;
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
    // A credit note's collection is its refund, typed with its minus or without: never a
    // collection on account.
    if (segno < 0) A = -std::fabs(A);
  }
  // What was collected before this collection: the withholding of the earlier ones.
  const double incassatoPrima = r.Modifica ? 0 : TestataDoc.ImportoPagamento;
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

  // A refund: a credit note's, or a run that gives back more than it collects.
  const bool rimborso = r.Multiplo ? Importo(r.Edit2) < 0 : segno < 0;

  // Cash journal
  if ((primo || r.ClientiDiversi) && !r.Modifica) {
    UltIncDoc.IncDocPnotaOk = r.CheckBox_pn1;
    UltIncDoc.IncDocConto2Ok = r.CheckBox_pn2;
    UltIncDoc.IncDocProvvigioneOk = r.CheckBox2;
    const int N1 = NumeroConto(r.ComboBox_pn1);
    const int N2 = NumeroConto(r.ComboBox_pn2);
    if (primo && r.CheckBox_pn1) {
      const double M1 = ImportoRiga(r, rimborso, Importo(r.Edit2_pn1), r.Edit_pn1);
      const double M2 = r.CheckBox_pn2 ? ImportoRiga(r, rimborso, Importo(r.Cb_Edit2_pn2), r.Edit_pn2) : 0;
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
                        (rimborso ? std::fabs(std::fabs(TestataDoc.ImportoPagamento) - std::fabs(M1) - std::fabs(M2))
                                  : std::fabs(TestataDoc.ImportoPagamento - (M1 + M2))) < 9e-7;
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
    // Signed: a credit note's refund takes its commission back.
    const double rapporto = Dividi(A, TestataDoc.TotaleDocumento);
    const double rapportoPrima = Dividi(incassatoPrima, TestataDoc.TotaleDocumento);
    // Each document of a run is its own commission: the agent's row names that document and its
    // client, not the run's list.
    RecIngressiIncasso documento;
    if (r.Multiplo) {
      documento = r;
      documento.Edit1 = LeggiNumeroDocumento();
      documento.NomeChiamante = P;
    }
    const RecIngressiIncasso& q = r.Multiplo ? documento : r;
    RegistraProvvigioneAgente(q, true, rapporto, r.Giorno, r.Mese, r.Anno, rapportoPrima);
    RegistraProvvigioneAgente(q, false, rapporto, r.Giorno, r.Mese, r.Anno, rapportoPrima);
  }

  // Statement
  if (r.CheckBox3 && !r.Modifica && r.Archivio) {
    double E = 0;
    if (!r.Multiplo)
      E = A;
    else if (perDocumento && !r.ClientiDiversi) {
      if (r.CheckBox_simp) {
        E = A;
        totaleSuddiviso += A;
      }
    } else {
      E = A;  // each document's own collected part
      // What is left of the amount entered past the last document goes with it, so that a grouped
      // run's movements add up to the amount entered as its cash registration does. A run over
      // different clients never has any: a larger amount is refused before anything is posted.
      if (ultimo && !r.ClientiDiversi) {
        E += residuo;
        residuo = 0;
      }
    }
    std::string S = parola + " doc. " + T + " del " + data + " " + saldo;
    if (perDocumento && !r.CheckBox_simp) S += " " + TestoImporto(A);
    if (!perDocumento) S += " " + TestataDoc.TestoPagamento + " " + C;
    ELEM* elem = TrovaElementoCodice(r.Archivio->PE, TestataDoc.CodiceDestinatario);
    r.Archivio->PElemtr = elem;
    RicordaTipoElemento(r.Archivio, elem, r.UltimoTipo);
    const std::string prefisso = (!perDocumento && r.CheckBox_Segn) ? "---> " : "";
    // Money given back goes to the other column.
    const double dare = r.Clienti == (E < 0) ? std::fabs(E) : 0, avere = r.Clienti == (E >= 0) ? std::fabs(E) : 0;
    RegistraMovimentoEC(r.Archivio, elem, r.Giorno, r.Mese, r.Anno, prefisso + S, T, dare, avere, DocAttivo.NumDocAttivo,
                        DocAttivo.AnnoLavoro, LeggiBollettario());

    const double ritenuta = QuotaRitenuta(A, incassatoPrima, segno);
    if (ParametriDocumento.GestisciRitenuta && ParametriDocumento.GestisciScadRitenuta &&
        ParametriDocumento.ScadenzarioRitenuta > 0 && NumeroNonZero(ritenuta)) {
      int m = r.Mese + 1, a = r.Anno;
      if (m > 12) m = 1, ++a;
      const std::string t = T.size() == 1 ? "0" + T : T;
      const std::string nota = parola + " " + P + " - F " + t + " del " + data + " " + TestoImporto(A) + " " + saldo;
      AggiungiScadenza(ParametriDocumento.ScadenzarioRitenuta, 15, m, a, nota, "RA." + T, ritenuta, false, 0);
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
    return false;
  }
  // A header that could not be saved undoes the whole posting.
  if (!SalvaTestataDocumento()) return false;
  return reg.Conferma();
}

void RegistraProvvigioneAgente(const RecIngressiIncasso& r, bool subAgente, double rapporto, int giorno, int mese,
                               int anno, double rapportoPrima) {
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

  // Each line's value as the totals count what the client pays: its discounts, the header's
  // discounts, nothing for a gift. In mode 1 each line earns its own item's percentage.
  const double fattoreDoc = FattoreScontoDocumento();
  double base = 0, provvigioneArticoli = 0;
  bool trovata = modo != 1;
  for (RecRigaDoc* riga = ListaRigheDoc.PrimaRigaDoc; riga; riga = riga->Psucc) {
    const RecRigaLista& l = riga->Riga;
    if (RigaOmaggio(l.Descrizione)) continue;
    double v = l.Quantita * l.Prezzo * CalcolaFattoreSconto(l.Sconto1, l.Sconto2, l.Sconto3) * fattoreDoc;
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
  // In cents, and a document collected in parts earns its whole commission: each part is what
  // the collected share now earns less what the earlier parts were given. The shares count at
  // most the whole document: money collected beyond its total earns nothing more.
  const double intera = modo == 1 ? provvigioneArticoli : base * perc / 100;
  const int fmt = ParametriSys.FormatoImporti;
  auto quota = [](double q) { return std::clamp(q, -1.0, 1.0); };
  const double provvigione = ArrotondaNumero(fmt, intera * quota(rapportoPrima + rapporto)) -
                             ArrotondaNumero(fmt, intera * quota(rapportoPrima));
  if (NumeroNonZero(provvigione)) {
    std::string extra;
    if (std::fabs(std::fabs(rapporto) - 1) > 9e-7) extra += "*" + FormattaNumero(10, false, rapporto);
    if (modo != 1) extra += "*" + FormattaNumero(OpzioniComuni.FormatoPercentuali, false, perc) + "%";
    const std::string nota = "Prov: " + PrefissoProvvigione + r.NomeChiamante + " [Imp=" +
                             FormattaNumero(ParametriSys.FormatoImportiDoc, false, base) + extra + "] " + r.Edit3;
    // A credit note's commission is taken back: a debit of the agent.
    RegistraMovimentoEC(ArchClienti, agente, giorno, mese, anno, nota, r.Edit1, provvigione < 0 ? -provvigione : 0,
                        provvigione > 0 ? provvigione : 0, DocAttivo.NumDocAttivo, DocAttivo.AnnoLavoro,
                        LeggiBollettario());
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

namespace qoRegInc {
namespace {

struct DocumentoIncasso {
  int32_t Numero = 0;
  int Anno = 0;  // the working year of its reference
};

// Nothing of the run was posted: one message names the documents, the amount and why.
void RunNonRegistrata(const RecIngressiIncasso& r, int32_t numero, const std::string& motivo) {
  if (!r.Multiplo) {
    if (!motivo.empty()) NonRegistrato(r, numero, motivo);
    return;
  }
  std::string testo = std::string(r.Clienti ? "Incasso" : "Pagamento") + " non registrato: nessuno dei documenti N. " +
                      TogliMenoIniziale(r.Edit1) + " è stato " + (r.Clienti ? "incassato" : "pagato") +
                      " (importo non registrato: " + FormattaNumero(ParametriSys.FormatoImporti, true, Importo(r.Edit2)) +
                      ").";
  if (!motivo.empty()) testo += " Documento N. " + std::to_string(numero) + ": " + motivo + ".";
  MostraErrore(testo);
}

// Posts the documents of the request as one posting: all of them or none. The files every one of
// them writes are taken first, outside the posting lock, so that one held open on another
// station is waited for (or given up, posting nothing) before anything is written; then every
// header is checked under the posting lock, and only then posted. So a grouped registration or a
// total row never goes without the documents it stands for, nor a document without them.
bool RegistraDocumenti(RecIngressiIncasso& r, const std::vector<DocumentoIncasso>& documenti) {
  const bool gruppo = r.Multiplo && r.CheckBox4;
  auto primo = [&](size_t i) { return !gruppo || i == 0; };
  TBlocchiSchede blocchi;
  for (size_t i = 0; i < documenti.size(); ++i) {
    DocAttivo.AnnoLavoro = documenti[i].Anno;
    if (!PrendiFileIncasso(r, documenti[i].Numero, primo(i), blocchi)) {
      RunNonRegistrata(r, documenti[i].Numero, kArchivioInUso);
      return false;
    }
  }
  const int rifiutati = BlocchiRifiutati();
  TRegistrazione reg(r.Multiplo ? std::string(r.Clienti ? "Incasso" : "Pagamento") + " dei documenti N. " +
                                      TogliMenoIniziale(r.Edit1)
                                : std::string(r.Clienti ? "Incasso" : "Pagamento") + " del documento N. " +
                                      std::to_string(documenti[0].Numero));
  if (!reg.Attiva()) return false;  // told why; nothing written
  double aperto = 0;
  for (size_t i = 0; i < documenti.size(); ++i) {
    const DocumentoIncasso& d = documenti[i];
    DocAttivo.AnnoLavoro = d.Anno;
    // Taken again under the lock: a header that now names another client takes that client's
    // statement here, without waiting.
    if (!PrendiFileIncasso(r, d.Numero, primo(i), blocchi) || BlocchiRifiutati() != rifiutati) {
      RunNonRegistrata(r, d.Numero, kArchivioInUso);
      return false;
    }
    DocAttivo.NumDocAttivo = d.Numero;
    if (!LeggiTestataDocumento()) {
      RunNonRegistrata(r, d.Numero, "il documento non può essere letto");
      return false;
    }
    if (const std::string motivo = MotivoRifiuto(r, d.Numero); !motivo.empty()) {
      RunNonRegistrata(r, d.Numero, motivo);
      return false;
    }
    aperto += (TestataDoc.NotaCredito ? -1 : 1) * TestataDoc.TotaleDocumento - TestataDoc.ImportoPagamento;
  }
  // Different clients: each statement takes its own document's part, and an excess would reach
  // the cash journal alone.
  const double importo = Importo(r.Edit2);
  if (r.Multiplo && r.ClientiDiversi && !r.Modifica &&
      importo > aperto + CalcolaTolleranza(ParametriSys.FormatoImporti)) {
    MostraErrore(ImportoOltreDocumenti(importo, aperto) + " Nessun documento è stato registrato.");
    return false;
  }
  double residuo = importo, suddiviso = 0;
  for (size_t i = 0; i < documenti.size(); ++i) {
    const DocumentoIncasso& d = documenti[i];
    DocAttivo.AnnoLavoro = d.Anno;
    const bool ultimo = r.Multiplo && i + 1 == documenti.size();
    if (!RegistraIncassoDocumento(r, d.Numero, primo(i), r.Multiplo && !gruppo, ultimo, residuo, suddiviso)) {
      reg.Annulla();
      if (r.Multiplo) RunNonRegistrata(r, d.Numero, "");
      return false;
    }
  }
  if (reg.Conferma()) return true;
  if (r.Multiplo) RunNonRegistrata(r, 0, "");
  return false;
}

}  // namespace
}  // namespace qoRegInc

std::string ImportoOltreDocumenti(double importo, double aperto) {
  const int f = ParametriSys.FormatoImporti;
  return "L'importo (" + FormattaNumero(f, false, importo) + ") supera quanto resta da incassare dei documenti (" +
         FormattaNumero(f, false, aperto) +
         "): con clienti diversi ogni estratto conto riceve la parte del suo documento, e l'eccedenza non "
         "andrebbe in nessuno.";
}

bool RegistraIncasso(RecIngressiIncasso& r) {
  using namespace qoRegInc;
  // A collection changes the documents (their collected state) and, unless it only changes one,
  // writes the statements and the cash journal: only for a user with the change right of each.
  if (!ControllaModificaArea(TrovaModuloDocumento(r.Clienti ? 1 : 5)) || !ControllaModificaArea(8)) return false;
  if ((!r.Modifica || r.CheckBox3) && !ControllaModificaArea(TrovaModuloEstrattoConto(r.Clienti ? AClienti7 : AFornitori7)))
    return false;
  if (r.CheckBox_pn1 && !ControllaModificaArea(13)) return false;
  const RecParametriDocumento& p = ParametriDocumento;
  if (!r.Modifica && p.GestisciRitenuta && p.GestisciScadRitenuta && p.ScadenzarioRitenuta > 0 && !ControllaModificaArea(14))
    return false;
  std::vector<DocumentoIncasso> documenti;
  if (r.Multiplo) {
    std::string resto = r.ElencoDocumenti;
    // Bounded: each step takes at least one character off the list.
    while (TestoNonVuoto(resto)) {
      std::string numero, dopo;
      int anno = 0;
      DividiRiferimentoDoc(resto, numero, anno, dopo);
      if (dopo.size() >= resto.size()) break;
      // The reference's year ("12/24"), whole as the window read it: the document's lock and its
      // statement movements name the year in full.
      if (anno > 0) DocAttivo.AnnoLavoro = CompletaAnno(anno);
      const int32_t n = LeggiInteroOZero(numero);
      if (n <= 0)
        MostraErrore("Numero documento errato " + (n == 0 ? std::string() : std::to_string(n)));
      else
        documenti.push_back({n, DocAttivo.AnnoLavoro});
      resto = dopo;
    }
  } else if (r.Numero <= 0) {
    MostraErrore("Numero documento errato " + (r.Numero == 0 ? std::string() : std::to_string(r.Numero)));
  } else {
    documenti.push_back({r.Numero, DocAttivo.AnnoLavoro});
  }
  const bool registrato = !documenti.empty() && RegistraDocumenti(r, documenti);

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
  return registrato;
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
