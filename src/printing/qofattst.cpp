#include "printing/qofattst.h"
#include "common/qoRegistraz.h"
#include "common/qoServizi.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglDataReg.h"
#include "archive/qoglDoc.h"
#include "archive/qoglEstC.h"
#include "archive/qoglFatt.h"
#include "archive/qoglLiPe.h"
#include "documents/qoContAcq.h"
#include "archive/qoglPnot.h"
#include "archive/qoglRegMag.h"
#include "archive/qoglRighe.h"
#include "archive/qoglScad.h"
#include "archive/qoglTot.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/gfx/Printers.h"
#include "platform/ui/Dialogs.h"
#include "printing/qomodpdpStampa.h"

RecStatoFattSt StatoFattSt;
RecPassiStampaDoc PassiStampaDoc;

namespace {

constexpr const char* NoteRighe[3] = {"(Imp)", "***IVA***", "(Tot)"};

std::string CampoSenzaBarre(std::string t) {
  std::replace(t.begin(), t.end(), '|', ' ');
  return t;
}

// The account number of a list item: its first three characters, trimmed.
std::string NumeroConto(const std::string& voce) { return TogliSpazi(voce.substr(0, std::min<size_t>(3, voce.size()))); }

std::string Tronca(const std::string& t, size_t n) { return t.size() > n ? t.substr(0, n) : t; }

ELEM* Cliente() { return ArchClienti ? TrovaElementoCodice(ArchClienti->PE, TestataDoc.CodiceDestinatario) : nullptr; }

void LeggiDocumentoPredefinito(int32_t n) {
  DocAttivo.NumDocAttivo = n;
  LeggiDocumento();
  const bool vendita = DocAttivo.TipoDocAttivo <= 4;
  RecArchivio* a = vendita ? ArchClienti : ArchFornitori;
  if (a) CercaDestinatario(a, TestataDoc.CodiceDestinatario, false);
  // A kind set to feed the personal price lists at print time does it here, not at the save.
  if (vendita && ParametriDocumento.AggListiniInStampa && ParametriDocumento.AggiornaListiniPers > 0 && Cliente())
    AggiornaListinoPersDoc(TestataDoc.CodiceDestinatario, TestataDoc.GiornoDoc, TestataDoc.MeseDoc, TestataDoc.AnnoDoc);
}

std::string ElencoNumeri(const std::vector<int32_t>& numeri) {
  std::string t;
  for (int32_t n : numeri) t += (t.empty() ? "" : ", ") + FormattaIntero(n);
  return t;
}

void PassiPredefiniti() {
  PassiStampaDoc.StampanteDisponibile = [] { return PrintHeadless() || !Printer().Printers().empty(); };
  PassiStampaDoc.DialogoStampante = [] {
    // The copies are the window's; the dialog shows them and may change them.
    TPrintDialog dialogo;
    dialogo.Title = "Stampa";
    dialogo.Copies = std::max(1, StampaModelloStato.NumeroCopie);
    if (!dialogo.Execute()) return false;
    StampaModelloStato.NumeroCopie = std::max(1, dialogo.Copies);
    return true;
  };
  PassiStampaDoc.LeggiDocumentoStampa = LeggiDocumentoPredefinito;
  PassiStampaDoc.RegistraMagazzino = [](int tipo) {
    const RecTestataDoc& t = TestataDoc;
    const int k = DocAttivo.TipoDocAttivo;
    AvvisaScaricoDifferita();
    // Built as its undo builds it, so that the undo takes back what this posting adds. The
    // header's totals are the printed ones: not computed again, only their discount taken.
    ArgRegistraMag a = ArgomentiMagazzinoDoc(tipo, k == 2 || t.SottoTipo == 11, false, t.NotaCredito != 0,
                                             t.SottoTipo == 10);
    a.ScriviGiornale = k == 1;
    a.FattoreScontoDoc = FattoreScontoDocumento();
    a.PrimaRegistrazione = true;
    return RegistraMagazzinoRighe(a).Registrato();
  };
  PassiStampaDoc.RegistraEstrattoConto = [](double dare, double avere, const std::string& descrizione) {
    return RegistraMovimentoEC(ArchClienti, Cliente(), TestataDoc.GiornoDoc, TestataDoc.MeseDoc, TestataDoc.AnnoDoc,
                               descrizione, LeggiNumeroDocumento(), dare, avere, TestataDoc.Progressivo,
                               TestataDoc.AnnoDoc, LeggiBollettario());
  };
  PassiStampaDoc.RegistraScadenze = [](double, const std::string& indirizzo, const std::string& banca, int32_t) {
    return RegistraScadenzeTestata(TestataDoc, FormattaNumeroCompleto(), indirizzo, banca);
  };
  PassiStampaDoc.RegistraRigaPrimaNota = [](int g, int m, int a, const RigaPrimaNotaSt& riga,
                                            const std::string& annotazione, double importo) {
    std::string suffisso;
    bool scritto = false;
    RegistraPrimaNota(g, m, a, 0, riga.Codice, annotazione, riga.Conto, importo, false, false, false, false, suffisso,
                      &scritto);
    return scritto;
  };
  PassiStampaDoc.SalvaTestata = [] { return SalvaTestataDocumento(); };
  PassiStampaDoc.StampaModello = [](const std::string& modello) {
    return StampaModello(modello, false, false, true, 0);
  };
}

}  // namespace

std::string CreaTestoPrimaNota(const RigaPrimaNotaSt righe[3]) {
  std::string t;
  for (int i = 0; i < 3; ++i)
    t += std::string(righe[i].Attiva ? "S" : "N") + "|" + CampoSenzaBarre(righe[i].Codice) + "|" +
         CampoSenzaBarre(NumeroConto(righe[i].Conto)) + "|";
  return t;
}

void LeggiTestoPrimaNota(const std::string& testo, RigaPrimaNotaSt righe[3]) {
  std::vector<std::string> campi;
  std::string campo;
  for (char c : testo) {
    if (c == '|') {
      campi.push_back(campo);
      campo.clear();
    } else {
      campo += c;
    }
  }
  campi.resize(9);
  for (int i = 0; i < 3; ++i) {
    righe[i].Attiva = Maiuscolo(TogliSpazi(campi[static_cast<size_t>(3 * i)])) == "S";
    righe[i].Codice = TogliSpazi(campi[static_cast<size_t>(3 * i + 1)]);
    righe[i].Conto = TogliSpazi(campi[static_cast<size_t>(3 * i + 2)]);
  }
}

void ImpostaPrimaNotaIniziale(RigaPrimaNotaSt righe[3]) {
  const char* conti[3] = {"04", "05", "06"};
  for (int i = 0; i < 3; ++i) righe[i] = RigaPrimaNotaSt{true, "EIF01", conti[i]};
}

bool ControllaContiPrimaNota(const RecScelteStampaDoc& s) {
  if (!s.PrimaNota) return true;
  for (const RigaPrimaNotaSt& r : s.Righe)
    if (r.Attiva && (TestoVuoto(r.Conto) || TestoVuoto(r.Codice)))
      return ChiediSiNo("Conti Prima Nota non definiti. Continuo");
  return true;
}

int AreaRegistrazione(int i) {
  switch (i) {
    case 0: return 12;                                     // "Magazzino"
    case 1: return TrovaModuloEstrattoConto(AClienti7);    // "E/C Clienti"
    case 2: return 13;                                     // "Prima Nota"
    default: return 14;                                    // "Scadenze"
  }
}

int AreaRegistrazioneNegata(int i) {
  const int documento = TrovaModuloDocumento(DocAttivo.TipoDocAttivo);
  if (!AccessoModificaPossibile(documento)) return documento;
  return AccessoModificaPossibile(AreaRegistrazione(i)) ? 0 : AreaRegistrazione(i);
}

RecScelteStampaDoc ScelteConsentite(const RecScelteStampaDoc& scelte) {
  RecScelteStampaDoc s = scelte;
  bool* tick[4] = {&s.Magazzino, &s.EstrattoConto, &s.PrimaNota, &s.Scadenzario};
  for (int i = 0; i < 4; ++i)
    if (AreaRegistrazioneNegata(i) != 0) *tick[i] = false;
  return s;
}

void ImpostaSceltePredefinite(int flags, const bool visibili[4]) {
  RecScelteStampaDoc& s = StatoFattSt.Scelte;
  const RecParametriDocumento& p = ParametriDocumento;
  const bool documento = flags != 255;
  auto tick = [&](bool predefinito, int i, int bit) {
    return predefinito && visibili[i] && !(documento && ControllaBit(flags, bit)) && AreaRegistrazioneNegata(i) == 0;
  };
  s.Magazzino = tick(p.AggiornaMagazzino, 0, 1);
  s.EstrattoConto = tick(p.AggiornaEstrattoConto, 1, 2);
  s.PrimaNota = tick(p.AggiornaPrimaNota, 2, 3);
  s.Scadenzario = tick(p.AggiornaScadenzario, 3, 4);
  const std::string* nomi[6] = {&p.Modulo1, &p.Modulo2, &p.Modulo3, &p.Modulo4, &p.Modulo5, &p.Modulo6};
  for (int i = 0; i < 6; ++i) s.Moduli[i] = *nomi[i];
  StampaModelloStato.NumeroCopie = std::max(1, static_cast<int>(p.NumeroCopie));
}

std::string NomeModelloAttivo(int n) {
  const RecScelteStampaDoc& s = StatoFattSt.Scelte;
  if (n < 1) n = std::clamp(s.ModuloAttivo, 1, 6);
  if (n > 6) n = 6;
  // With the association on, module 1 of a sales invoice is the deferred-invoice module (sub-type
  // 10, or 2) and module 2 the immediate one, as the window's labels say.
  if (n == 1 && ParametriDocumento.Moduli1Differite2Immediate && DocAttivo.TipoDocAttivo == 1 &&
      TestataDoc.SottoTipo != 10 && TestataDoc.SottoTipo != 2)
    n = 2;
  return TogliSpazi(s.Moduli[n - 1]) + ".Pdp";
}

void SegnaUscitaDocumento(int n, bool& cambiato) {
  if (OrdiniPerProduzione()) return;
  int f = 0;
  for (int k = 1; k <= 3; ++k) f += ValoreBitMantenuto(n == k, TestataDoc.SegniUscita, k);
  TestataDoc.SegniUscita = static_cast<uint8_t>(f);
  cambiato = true;
}

bool LeggiIntervalloDocumenti(int32_t& primo, int32_t& ultimo) {
  const RecScelteStampaDoc& s = StatoFattSt.Scelte;
  if (s.Singolo) {
    primo = ultimo = s.Numero;
  } else {
    primo = s.Da;
    ultimo = s.A;
  }
  return ultimo < primo;
}

std::string DomandaGiaScaricato(const std::string& nome) {
  const std::string inizio = Tronca("Documento:\"" + nome, 56);
  return Tronca(inizio + "\" già scaricato. Confermi nuovo scarico", 95);
}


bool StampaRegistraDocumenti(const std::string& modello, bool senzaDialogo, bool soloMagazzino, bool soloStampa) {
  RecStatoFattSt& st = StatoFattSt;
  // Whatever the window shows, a posting the user may not make is not made: the print goes on.
  const RecScelteStampaDoc s = ScelteConsentite(st.Scelte);
  int32_t primo = 0, ultimo = 0;
  if (LeggiIntervalloDocumenti(primo, ultimo)) return false;  // an empty range does nothing, not even ask
  if (soloMagazzino && !soloStampa && AreaRegistrazioneNegata(0) != 0) {
    ControllaAccesso(AreaRegistrazioneNegata(0), true, true);
    return false;
  }
  bool senzaStampa = st.SoloAggiornamento;
  const bool qualcheTick = !soloStampa && (s.Magazzino || s.EstrattoConto || s.PrimaNota || s.Scadenzario);
  // The printer comes before any posting: a document posted and then not printed is left
  // "scaricato" by a print that never happened.
  if (!senzaStampa && !PassiStampaDoc.StampanteDisponibile()) {
    std::string testo = kNessunaStampante;
    if (qualcheTick)
      testo += ".\r\nNessun documento è stato aggiornato: per aggiornarlo senza stamparlo usare \"Effettua solo "
               "aggiornamento\"";
    MostraErrore(testo);
    return false;
  }
  if (!senzaStampa && !senzaDialogo && !PassiStampaDoc.DialogoStampante()) {
    if (!qualcheTick || !ChiediSiNo("Confermi solo aggiornamento")) return false;
    senzaStampa = true;
  }
  const int kind = DocAttivo.TipoDocAttivo;
  const int tipoMov = kind == 1 ? 4 : kind == 2 ? 3 : -1;
  const bool fattura = tipoMov == 4;
  const std::string verbo = st.VerboAggiorno ? "Aggiorno" : "Stampo";
  MostraAttesa(s.Singolo ? verbo + " documento " + FormattaIntero(primo)
                         : verbo + " documenti da " + FormattaIntero(primo) + " a " + FormattaIntero(ultimo));
  std::vector<int32_t> falliti, occupati, nonRegistrati, giaAggiornati;
  // Once a posting could not start (the lock not had in time, the journal not writable) the rest
  // of the pass is printed without trying again: each try would wait as long, for the same cause.
  bool senzaRegistrazioni = false;
  int aggiornati = 0;
  for (int32_t n = primo; n <= ultimo; ++n) {
    const bool daRegistrare = !soloStampa && ((tipoMov >= 0 && (s.Magazzino || soloMagazzino)) ||
                                              (fattura && (s.EstrattoConto || s.Scadenzario || s.PrimaNota)));
    // Another station may be printing, editing or transferring the same document: it is held by
    // this station from the first reading of its flags to the last write of its header.
    DocAttivo.NumDocAttivo = n;
    std::optional<TBloccoDocumento> blocco;
    if (daRegistrare) blocco.emplace();
    if (blocco && !blocco->Preso()) {
      occupati.push_back(n);
      continue;
    }
    PassiStampaDoc.LeggiDocumentoStampa(n);
    RecTestataDoc& t = TestataDoc;
    bool registra = daRegistrare;
    if (!soloMagazzino && registra && t.Aggiornamenti != 0) registra = ChiediSiNo(DomandaGiaScaricato(t.NomeDestinatario));
    // Stock, statement, due dates, cash journal and the header's posted bits are one posting: a kill
    // or a full disk leaves all of them or none (the next start undoes a half), so a document is
    // never left with its stock moved and no "già scaricato" bit.
    std::optional<TBlocchiSchede> schede;
    std::optional<TRegistrazione> reg;
    if (registra && senzaRegistrazioni) {
      nonRegistrati.push_back(n);
      registra = false;
    }
    // The statement, due-date register and cash-journal cards the posting writes are held before
    // the posting lock: one open on another station is waited for without holding up every
    // station's postings.
    if (registra && fattura && !soloMagazzino && (s.EstrattoConto || s.Scadenzario)) {
      schede.emplace();
      if ((s.EstrattoConto && !BloccaEstrattoConto(*schede, ArchClienti, Cliente())) ||
          (s.Scadenzario && ControllaCodicePagamento(t.CodiceScadenze) && !BloccaRegistroScadenze(*schede, 1))) {
        falliti.push_back(n);
        registra = false;
      }
    }
    if (registra && fattura && !soloMagazzino && s.PrimaNota) {
      if (!schede) schede.emplace();
      int g = 0, m = 0, a = 0;
      LeggiDataRegistrazione(g, m, a);
      for (int i = 0; i < 3 && registra; ++i) {
        if (!s.Righe[i].Attiva) continue;
        bool e = false;
        const int conto = LeggiIntero(TogliSpazi(CopiaTesto(s.Righe[i].Conto, 1, 3)), e);
        if (!e && conto > 0 && !schede->PrendiConto(conto, m, a)) {
          falliti.push_back(n);
          registra = false;
        }
      }
    }
    if (registra) {
      const uint8_t lette = t.Aggiornamenti;
      reg.emplace("Scarico del documento N. " + std::to_string(n) + " alla stampa");
      if (!reg->Attiva()) {
        // Told why by the posting; the document is still printed, and left not posted.
        reg.reset();
        senzaRegistrazioni = true;
        nonRegistrati.push_back(n);
        registra = false;
      } else {
        // The header the posting writes back is the one the file holds under the posting lock:
        // read before it, it would put back flags another station has written since.
        PassiStampaDoc.LeggiDocumentoStampa(n);
        if (t.Aggiornamenti != lette && lette == 0 && !soloMagazzino) {
          reg.reset();
          giaAggiornati.push_back(n);
          registra = false;
        }
      }
    }
    if (registra) {
      if (!s.Singolo) {
        AggiornaTestoAttesa(verbo + " documento " + FormattaIntero(n));
        AttendiSecondi(0.6);
      }
      RegistraLogDocumento(soloMagazzino ? "Scarico da st solo il Magazzino" : "Scarico da st");
      int fatti = 0;  // bits of the postings that went through now
      bool errore = false;
      const int rifiutati = BlocchiRifiutati();
      auto esito = [&](bool ok, int bit) {
        if (ok)
          fatti |= ValoreBit(true, bit);
        else
          errore = true;
      };
      const double segno = t.NotaCredito ? -1.0 : 1.0;
      if (tipoMov >= 0 && (s.Magazzino || soloMagazzino)) esito(PassiStampaDoc.RegistraMagazzino(tipoMov), 1);
      if (fattura && !soloMagazzino && s.EstrattoConto) {
        std::string d = DescrizioneMovimentoCliente(t.NomeDocumento, t.NotaCredito != 0);
        if (ParametriSys.ScadenzeInEstrattiOk && !t.NotaCredito) {
          const std::string sc = FormattaScadenze(t.GiornoDoc, t.MeseDoc, t.AnnoDoc, t.CodiceScadenze, 100,
                                                  t.TotaleDocumento);
          if (!TestoVuoto(sc)) d += " [" + sc + "]";
        }
        esito(PassiStampaDoc.RegistraEstrattoConto(t.NotaCredito ? 0 : t.TotaleDocumento,
                                                   t.NotaCredito ? t.TotaleDocumento : 0, d),
              2);
      }
      if (fattura && !soloMagazzino && s.Scadenzario) {
        if (!ControllaCodicePagamento(t.CodiceScadenze)) {
          // No payment code (300 when the client has none): the document has no due dates, so
          // there is nothing to post and nothing failed.
          esito(true, 4);
        } else {
          const int32_t dataPag = t.Incassato ? CompattaDataValida(t.GiornoPag, t.MesePag, t.AnnoPag) : 0;
          std::string indirizzo, banca;
          if (ParametriSys.RiBaNelleScadenze) {
            indirizzo = Tronca(" - " + t.Indirizzo, 38);
            indirizzo = Tronca(indirizzo + " - ", 41);
            indirizzo = Tronca(indirizzo + t.Cap, 46);
            indirizzo = Tronca(indirizzo + " " + t.Citta, 82);
            indirizzo = Tronca(indirizzo + " " + t.Provincia, 85);
            banca = AggiungiPrefissoSpazio("P.IVA ", t.PartitaIva) + AggiungiPrefissoSpazio(" C.F. ", t.CodiceFiscale);
            // The bank codes come from the client's record ("Codice ABI", "Codice CAB").
            std::string abi, cab;
            if (ELEM* c = t.CodiceDestinatario >= 0 ? Cliente() : nullptr) {
              LeggiCampoDefElemento(ArchClienti, c, 34, abi);
              LeggiCampoDefElemento(ArchClienti, c, 35, cab);
            }
            banca += AggiungiPrefissoSpazio(" - ABI ", TogliSpazi(abi)) + AggiungiPrefissoSpazio(" CAB ", TogliSpazi(cab));
          }
          esito(PassiStampaDoc.RegistraScadenze(segno * t.TotaleDocumento, indirizzo, banca, dataPag), 4);
        }
      }
      if (fattura && !soloMagazzino && s.PrimaNota) {
        int g = 0, m = 0, a = 0;
        LeggiDataRegistrazione(g, m, a);
        const std::array<double, 3> importi = ImportiPrimaNotaVendita(t);
        const std::string rif = RiferimentoPrimaNota(t);
        const bool ivaPerCassa = ParametriSys.IvaPerCassaOk && t.IvaPerCassa != 0;
        bool ok = true;
        for (int i = 0; i < 3; ++i) {
          if (!s.Righe[i].Attiva || (i == 1 && ivaPerCassa)) continue;
          ok = PassiStampaDoc.RegistraRigaPrimaNota(g, m, a, s.Righe[i], rif + NoteRighe[i], importi[i]) && ok;
        }
        esito(ok, 3);
      }
      const uint8_t prima = t.Aggiornamenti;
      // A file found busy inside the posting was not waited for and the user was told the posting
      // was not made: it is undone whole, bits and all.
      if (BlocchiRifiutati() != rifiutati) errore = true, fatti = 0, reg->Annulla();
      if (fatti) t.Aggiornamenti = static_cast<uint8_t>(t.Aggiornamenti | fatti);
      // The bits say exactly which postings went through; a full disk anywhere undoes them all.
      if (fatti && !PassiStampaDoc.SalvaTestata()) errore = true, reg->Annulla();
      if (reg->Attiva() && !reg->Conferma()) {
        errore = true;
        t.Aggiornamenti = prima;  // undone with the rest
      }
      if (t.Aggiornamenti != prima) ++aggiornati;
      if (errore) falliti.push_back(n);
    }
    reg.reset();
    // The printed bit follows a print that went through; it is written as the postings are, over
    // the header as the file holds it under the posting lock.
    if (!senzaStampa && PassiStampaDoc.StampaModello(modello) && !senzaRegistrazioni && !OrdiniPerProduzione()) {
      TRegistrazione segno("Stampa del documento N. " + std::to_string(n));
      if (segno.Attiva()) {
        PassiStampaDoc.LeggiDocumentoStampa(n);
        bool cambiato = false;
        SegnaUscitaDocumento(1, cambiato);
        if (!PassiStampaDoc.SalvaTestata()) segno.Annulla();
        else segno.Conferma();
      } else {
        senzaRegistrazioni = true;
      }
    }
  }
  ChiudiAttesa();
  if (!occupati.empty())
    MostraErrore("Documento in uso su un'altra postazione, non " + std::string(senzaStampa ? "aggiornato" : "stampato né aggiornato") +
                 ": N. " + ElencoNumeri(occupati));
  if (!falliti.empty()) MostraErrore("Aggiornamento non riuscito per il documento N. " + ElencoNumeri(falliti));
  if (!nonRegistrati.empty())
    MostraErrore("Registrazione non eseguita, documento non aggiornato: N. " + ElencoNumeri(nonRegistrati) +
                 ". La registrazione non è potuta iniziare: un'altra postazione sta registrando da troppo tempo, "
                 "o il giornale delle registrazioni non può essere scritto. Aggiornarlo più tardi.");
  if (!giaAggiornati.empty())
    MostraErrore("Documento aggiornato nel frattempo da un'altra postazione, non aggiornato di nuovo: N. " +
                 ElencoNumeri(giaAggiornati));
  // "Effettua solo aggiornamento" shows nothing else: the user is told what it did.
  if (st.SoloAggiornamento && occupati.empty() && falliti.empty() && nonRegistrati.empty() && giaAggiornati.empty()) {
    if (aggiornati > 0)
      MostraMessaggio(aggiornati == 1 ? "Aggiornamento eseguito: 1 documento aggiornato"
                                      : "Aggiornamento eseguito: " + std::to_string(aggiornati) + " documenti aggiornati");
    else if (!qualcheTick && !soloMagazzino)
      MostraMessaggio("Nessun documento aggiornato: non è stato scelto nulla da aggiornare (Magazzino, Estratto Conto, "
                      "Prima Nota o Scadenzario)");
    else
      MostraMessaggio("Nessun documento aggiornato");
  }
  return true;
}

void AzzeraStatoFattSt() {
  StatoFattSt = RecStatoFattSt{};
  PassiStampaDoc = RecPassiStampaDoc{};
  PassiPredefiniti();
}
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraStatoFattSt);
// Emptied with every hook, the steps come back at once.
QOR_AZZERAMENTO(kAzzeraServizi, PassiPredefiniti);

namespace {
// The steps are in place from the start of the run.
const bool PassiPronti = (PassiPredefiniti(), true);
}  // namespace
