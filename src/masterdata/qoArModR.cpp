/*
 * Changes one field of the selected elements of an archive in a single pass. EseguiModificaRapida
 * first checks the choices and prepares what the kind of change needs, then opens the archive; for
 * each selected element it reads the record text, computes the new value, tests it and only then
 * saves. The record text is a working copy, so a refusal on the way drops whatever was already
 * written into it. Refusals are gathered in the outcome and told together at the end. The
 * functions before it map list entries to fields, ask before a key field is changed and expand
 * formulas.
 */
#include "masterdata/qoArModR.h"

#include <algorithm>
#include <cctype>
#include <random>

#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"
#include "archive/qoArcVal.h"
#include "archive/qoTabArc.h"
#include "archive/qoglPnoM.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoTabell.h"
#include "common/qolibDate.h"
#include "common/qolibEspr.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibParole.h"
#include "common/qolibTxt.h"
#include "masterdata/qoinseriCodice.h"
#include "platform/ui/Forms.h"

Servizio<bool(RecArchivio*)> ControllaGruppiCategorie{"ControllaGruppiCategorie"};
Servizio<bool(RecArchivio*, std::string&)> ScegliGruppoCostante{"ScegliGruppoCostante"};
Servizio<bool(RecArchivio*, std::string&, const std::string&)> ImpostaPnotaFornitoreCampo{"ImpostaPnotaFornitoreCampo"};
Servizio<bool(const std::string&, const std::string&, bool, std::string&)> ScegliTabellaIncassiCampo{
    "ScegliTabellaIncassiCampo"};

namespace qoArModR {
namespace {
// One generator for the whole run, seeded from the system at its first use.
// ImpostaSemeModificaRapida reseeds this same one, so a given seed makes the random kind repeat
// its sequence.
std::mt19937& Caso() {
  static std::mt19937 caso{std::random_device{}()};
  return caso;
}

// The text of a field of the record text, trimmed.
std::string CampoTesto(const RecArchivio* a, const std::string& testo, int n) {
  std::string s;
  EstraiCampoRecordTrim(a, testo, n, s);
  return s;
}

// The field's own code for FormattaNumero counts only when NUMOK is 1; other fields get 0.
int CodiceFormato(const RecArchivio* a, int n) { return a->DatiCampi[n].NUMOK == 1 ? a->DatiCampi[n].ARRNM : 0; }

// Pads with zeros on the left and never cuts: "42" with a minimum of 5 gives "00042", while
// "123456" with the same minimum, or any text with a minimum of 0, stays as it is.
std::string RiempiMinimo(const std::string& s, int minimo) {
  return static_cast<int>(s.size()) < minimo ? std::string(minimo - s.size(), '0') + s : s;
}

// Only EANs are given, as the element window gives them.
void ContatoreNonEan(double ultimo) {
  MostraErrore("Nessun codice a barre assegnato: l'ultimo codice a barre dell'archivio (" + FormattaNumero(0, false, ultimo) +
               ") non è un codice EAN a 8 o 13 cifre, quindi i codici successivi non sarebbero validi. "
               "Impostarlo nei parametri dell'archivio.");
}
// The first ones named, one a line, and the rest counted.
std::string Nominati(const std::vector<std::string>& v) {
  constexpr size_t kNominati = 20;
  std::string s;
  for (size_t i = 0; i < v.size() && i < kNominati; ++i) s += "\n" + v[i];
  // With 23 names, 20 are listed and the last line reads "... e altri 3", which keeps the closing
  // message short.
  if (v.size() > kNominati) s += "\n... e altri " + std::to_string(v.size() - kNominati);
  return s;
}
}  // namespace
}  // namespace qoArModR

void ImpostaSemeModificaRapida(uint32_t seme) { qoArModR::Caso().seed(seme); }

std::vector<std::string> ElencoCampiModifica(const RecArchivio* a) {
  std::vector<std::string> v;
  if (!a) return v;
  for (int k = 1; k <= a->AritaAtt2_0Ana1Ric[0] && k <= MaxCampiArchivio; ++k) {
    // k is the position in the entry view, n the physical field that stands there; the list shows
    // k, the record functions need n.
    const int n = a->DatiCampi[k].CorrDaAttANum21_0Ana1Ric[0];
    // A position without a valid field still gets its entry, with a blank name, so entry i of the
    // list is always position i + 1.
    v.push_back(FormattaDueCifre(k) + "  " + (n >= 1 && n <= a->Arita ? a->DatiCampi[n].NomeCampo : ""));
  }
  return v;
}

int CampoDaVoce(const RecArchivio* a, const std::string& voce) {
  if (!a) return 0;
  // The position is read from the first three characters: "07  Nome" gives "07 ", trimmed to "07",
  // hence position 7.
  const std::string t = TogliSpazi(CopiaTesto(voce, 1, 3));
  bool errore = false;
  const int k = LeggiIntero(t, errore);
  if (errore) {
    MostraErrore("Valore numerico errato (" + t + ")");
    return 0;
  }
  if (k < 1 || k > a->AritaAtt2_0Ana1Ric[0] || k > MaxCampiArchivio) return 0;
  // The same mapping as in ElencoCampiModifica, read the other way round for the user. The 0 given
  // for an entry without a field is refused by EseguiModificaRapida too.
  const int n = a->DatiCampi[k].CorrDaAttANum21_0Ana1Ric[0];
  return n >= 1 && n <= a->Arita ? n : 0;
}

bool ConfermaCampoChiave(const RecArchivio* a, int campo) {
  if (!a || campo < 1) return true;
  struct Voce {
    int def;
    const char* nome;
  };
  static const Voce articoli[] = {{1, "il Codice Articolo"}, {3, "la Descrizione"}};
  static const Voce altri[] = {{1, "la Ragione Sociale"}, {9, "la Partita IVA"}, {10, "il Codice Fiscale"}};
  const bool art = a->DAT.TipoArchArticoliOk;
  // Articles are asked about two fields, other archives about three. The numbers are definition
  // numbers; TrovaCampoDef turns each into this archive's field before it is compared with campo.
  const Voce* b = art ? articoli : altri;
  const int n = art ? 2 : 3;
  for (int i = 0; i < n; ++i)
    if (TrovaCampoDef(a, b[i].def) == campo) return ChiediSiNo(std::string("Sei sicuro di voler modificare ") + b[i].nome);
  return true;
}

std::string SostituisciCampiFormula(const RecArchivio* a, const std::string& testo, const std::string& formula,
                                    bool calcola) {
  // "@" and all its digits are one reference, so "@10" never matches inside "@100".
  std::string out;
  size_t i = 0;
  while (i < formula.size()) {
    if (formula[i] != '@') {
      out += formula[i++];
      continue;
    }
    size_t j = i + 1;
    while (j < formula.size() && std::isdigit(static_cast<unsigned char>(formula[j]))) ++j;
    const std::string cifre = formula.substr(i + 1, j - i - 1);
    // The limit of two or three digits also keeps std::stoi within range. "@5" gives 0 here and so
    // stays in the text as typed.
    const int n = cifre.size() >= 2 && cifre.size() <= 3 ? std::stoi(cifre) : 0;
    // The digits must be spelled just as FormattaDueCifre writes the number, and the field must
    // exist; otherwise the reference is copied through unchanged.
    if (n >= 1 && n <= a->Arita && cifre == FormattaDueCifre(n)) {
      const std::string v = qoArModR::CampoTesto(a, testo, n);
      out += calcola ? NumeroPerFormula(v) : v;
    } else {
      out += formula.substr(i, j - i);
    }
    // Goes on after the last digit in the formula, not in the result: an "@" inside a field's own
    // text is never expanded in its turn.
    i = j;
  }
  return out;
}

std::string DescrizionePaginaModifica(const std::string& nomeCampo, int selezionati, const std::string& parole) {
  std::string s = "Inserisce nel campo \"" + nomeCampo + "\"";
  s += selezionati < 2 ? " dell'elemento ricercato " : " dei " + std::to_string(selezionati) + " elementi ricercati ";
  return s + parole;
}

bool EseguiModificaRapida(RecArchivio* a, const RecModRapida& m, EsitoModRapida& esito) {
  esito = EsitoModRapida{};
  if (!a) return false;
  const int campo = m.Campo;
  // Kinds that read no second field take the target as origin, so the one check below serves them
  // all. It must come before DatiCampi is indexed with either number.
  const int origine = m.Tipo == MrCopia ? m.Origine : (m.Tipo == MrRegione ? m.Provincia : campo);
  auto valido = [&](int n) { return n >= 1 && n <= a->Arita; };
  if (!valido(campo) || !valido(origine)) {
    MostraErrore("Campo non definito");
    return false;
  }
  const int formato = qoArModR::CodiceFormato(a, campo);
  double numero = 0, incremento = 0, da = 0, span = 0;
  int minimo = 0;
  bool tabellaCaricata = false;
  std::string prefisso, suffisso;
  char sep = ' ';
  switch (m.Tipo) {
    case MrProgressivo:
      incremento = LeggiNumeroOZero(m.Incremento, 0);
      // Starts one step back because the loop adds the increment before it uses the number: start
      // 100 and step 10 give 90 here, then 100, 110, 120.
      numero = LeggiNumeroOZero(m.NumIniziale, 0) - incremento;
      minimo = LeggiInteroOZero(m.LunghMinima);
      break;
    case MrCasuale: {
      da = LeggiNumeroOZero(m.DaNumero, 0);
      const double b = LeggiNumeroOZero(m.ANumero, 0);
      if (b < da) {
        MostraErrore("Intervallo Da " + FormattaNumero(0, false, da) + " A " + FormattaNumero(0, false, b) +
                     " sbagliato");
        return false;
      }
      // The draw lies in [0, 1), so without the extra 0.3 the upper bound itself would not be
      // drawn. From 1 to 10 the span is 9.3 and the values, before formatting, run from 1 to just
      // below 10.3.
      span = b - da + 0.3;
      minimo = LeggiInteroOZero(m.LunghMinimaCasuale);
      break;
    }
    case MrCopia:
      if (m.TipoCopia == 11 && TestoNonVuoto(a->DatiCampi[origine].NFTAB)) {
        std::string v;
        ApriTabella("", a->DatiCampi[origine].NFTAB + ".tab", "", false, false, false, 0, v);
        // When nothing usable was loaded this stays false, and the loop then copies the code
        // itself instead of looking up a description.
        tabellaCaricata = StatoTabella.NumRigheTabella > 1 || StatoTabella.NumCodiciTabella > 0;
      }
      if (m.TipoCopia == 6) {
        prefisso = TogliSpazi(m.Prefisso);
        suffisso = TogliSpazi(m.Suffisso);
        // The space goes only beside a part that is there: prefix "Sig." becomes "Sig. ", while an
        // empty suffix stays empty.
        if (m.InserireSpazio) {
          if (!prefisso.empty()) prefisso += ' ';
          if (!suffisso.empty()) suffisso = ' ' + suffisso;
        }
      }
      if (m.TipoCopia >= 2 && m.TipoCopia <= 5) {
        const std::string s = TogliSpazi(m.Separatore);
        // Only the first character counts; a blank separator means a space.
        sep = s.empty() ? ' ' : s[0];
      }
      break;
    case MrCalcola:
      if (m.FormulaOk && TestoVuoto(m.Formula)) {
        MostraErrore("Formula non definita");
        return false;
      }
      if (!m.FormulaOk && !m.ConvertiLireOk) {
        MostraErrore("Nessuna scelta effettuata");
        return false;
      }
      break;
    default: break;
  }
  // With both boxes set the internal code wins, as in the loop, and the barcode counter is left
  // alone.
  const bool codiciBarre = m.Tipo == MrProgressivo && m.CodiceBarre && !m.CodiceInterno;
  if (codiciBarre) {
    // On a network the counter in memory may be behind the shared one, so it is loaded before it
    // is judged.
    if (Rete.MultiUtenteOk) LoadDatiArchMulti(a);
    if (!ContatoreCodBarEan(a->DAT.UltimoCodBar)) {
      qoArModR::ContatoreNonEan(a->DAT.UltimoCodBar);
      return false;
    }
  }
  // Serves only to scale the progress window; the loop tests ValidoSel again for itself.
  const int selezionati = ContaValidoSel(a->PElemtr);
  ScriviLogArchivio(1, m.Caption + " - " + m.CaptionTipo);
  // The last return of false: up to here no element has been touched, and after it the archive and
  // the waiting window must be closed on every way out.
  if (!ApriArchivio(a, true, false)) return false;
  ApriFinestraAttesa("Modifica rapida", true);
  // Quantity changes are recorded for the articles archive only, and only when the target is its
  // quantity field.
  const bool quantita = a == ArchArticoli && campo == TrovaCampoDef(a, 22);
  bool erroreMostrato = false, continua = true;
  int passo = 0;
  std::string testo;
  try {
    for (ELEM* e = a->PElemtr; e && continua; e = e->Psucc) {
      if (!e->ValidoSel) continue;
      AvanzaAttesa(++passo, std::max(selezionati, 1));
      LeggiRecordElemento(a, e, testo);
      if (static_cast<int>(testo.size()) < LunghezzaRigaVuota) testo.resize(LunghezzaRigaVuota, ' ');
      // Old quantity and old code are taken before the switch, since a copy that moves a word can
      // already change testo there.
      const std::string qtaPrima = quantita ? qoArModR::CampoTesto(a, testo, campo) : "";
      std::string codicePrima;
      EstraiCampoDef(a, testo, 1, codicePrima);
      std::string v;
      bool forma = false, salta = false;
      switch (m.Tipo) {
        case MrCostante:
          v = m.Costante;
          forma = true;
          break;
        case MrProgressivo:
          if (m.CodiceInterno) {
            v = qoArModR::RiempiMinimo(FormattaNumero(formato, true, e->CodiceInt), minimo);
          } else if (m.CodiceBarre) {
            // Read again and written back at each code, as the element window does: another
            // station's codes are never given twice.
            double ultimo = a->DAT.UltimoCodBar;
            // A counter that cannot advance ends the pass: continua is cleared and the loop stops
            // before the next element. Those already saved keep their codes.
            if (!AvanzaCodBarCondiviso(a, ultimo)) {
              qoArModR::ContatoreNonEan(a->DAT.UltimoCodBar);
              continua = false;
              continue;
            }
            a->DAT.UltimoCodBar = ultimo;
            // Saved at once on a network, before the element is tested, so a code whose element is
            // then refused is used up.
            if (Rete.MultiUtenteOk) SaveDatiArchMulti(a);
            v = FormattaNumero(0, true, ultimo);
          } else {
            // Advances for each element reached, refused ones included, so a refusal further down
            // leaves a gap in the numbering.
            numero += incremento;
            v = qoArModR::RiempiMinimo(FormattaNumero(formato, true, numero), minimo);
          }
          break;
        case MrCasuale: {
          std::uniform_real_distribution<double> u(0.0, 1.0);
          v = qoArModR::RiempiMinimo(FormattaNumero(formato, true, da + u(qoArModR::Caso()) * span), minimo);
          break;
        }
        case MrCopia: {
          forma = true;
          v = qoArModR::CampoTesto(a, testo, origine);
          const bool parole = !v.empty();
          const size_t primo = v.find(sep), ultimo = v.rfind(sep);
          switch (m.TipoCopia) {
            case 2:
            case 4:
              // Kinds 2 and 4 take the first word. "Rossi Mario Luigi" gives "Rossi", and 4 leaves
              // "Mario Luigi" in the source. Without a separator the whole text is taken, and 4
              // empties the source.
              if (parole && primo != std::string::npos) {
                const std::string resto = v.substr(primo + 1, 99);
                v = v.substr(0, primo);
                if (m.TipoCopia == 4) ScriviCampo(a, testo, resto, origine);
              } else if (parole && m.TipoCopia == 4) {
                ScriviCampo(a, testo, "", origine);
              }
              break;
            case 3:
            case 5:
              // Kinds 3 and 5 take the last word. "Rossi Mario Luigi" gives "Luigi", and 5 leaves
              // "Rossi Mario" in the source. Without a separator the result is empty and the
              // source keeps its text.
              if (parole) {
                const std::string prima = ultimo == std::string::npos ? v : v.substr(0, ultimo);
                v = ultimo == std::string::npos ? "" : v.substr(ultimo + 1, 99);
                if (m.TipoCopia == 5) ScriviCampo(a, testo, prima, origine);
              }
              break;
            case 6: v = TogliSpazi(prefisso + v + suffisso); break;
            case 7: v = Maiuscolo(v); break;
            case 8: v = Minuscolo(v); break;
            case 9: v = MaiuscoleInizialiRomani(Minuscolo(v)); break;
            case 10: v = EstraiCifre(v); break;
            case 11:
              if (tabellaCaricata) {
                std::string d;
                TrovaDescrizioneTabella("", v, "", d);
                v = d;
              }
              break;
            default: break;
          }
          // Comes after every kind of copy, so it also removes the spaces put beside a prefix or
          // suffix.
          if (m.TogliereSpazi) v = TogliTuttiSpazi(v);
          break;
        }
        case MrCalcola:
          if (m.FormulaOk) {
            // With field 3 holding 12, "@03*2" becomes "12*2"; that text is the value when only
            // replacing, otherwise it is evaluated to 24.
            const std::string f = SostituisciCampiFormula(a, testo, m.Formula, !m.SoloSostituire);
            if (m.SoloSostituire) {
              v = f;
            } else {
              int pos = 0, errore = 0;
              const double x = CalcolaEspressione(f, pos, errore);
              if (errore == 0) {
                v = FormattaNumero(formato, true, x);
              } else {
                // A failing element stays as it was; the closing message counts it.
                salta = true;
                ++esito.Falliti;
                // Only the first failure is shown and asked about; after a Yes, later ones are
                // just counted.
                if (!erroreMostrato) {
                  erroreMostrato = true;
                  MostraErrore(MessaggioErroreEspressione(errore));
                  if (!ChiediSiNo("Continuo trasformazione")) {
                    esito.Interrotta = true;
                    continua = false;
                  }
                }
              }
            }
          } else {
            // Converts the target field's own present value, not that of another field.
            v = FormattaNumero(formato, true, ConvertiInLire(LeggiNumeroOZero(qoArModR::CampoTesto(a, testo, campo), formato)));
          }
          break;
        case MrSostituisci:
          v = SostituisciTesto(qoArModR::CampoTesto(a, testo, campo), m.Ricercare, m.SostituireCon);
          forma = true;
          break;
        case MrRegione:
          v = TrovaRegioneProvincia(qoArModR::CampoTesto(a, testo, origine));
          forma = true;
          break;
        default: break;
      }
      if (salta) continue;
      // Only results that are text pass here; the numeric kinds have already been through
      // FormattaNumero.
      if (forma) v = FormattaTestoCampo(a, v, campo);
      // Must come before the width test, which has to judge the value in the form that will be
      // written.
      v = ValoreDaScrivere(a, campo, v);
      // A cut value is another value (two codes made one, a price a thousandth of itself): the
      // element stays entirely as it was, the word a transfer took from its source included.
      if (!ValoreEntraNelCampo(a, campo, v)) {
        ++esito.NonEntrati;
        continue;
      }
      if (!CodiceIvaAmmesso(a, campo, v)) {
        esito.IvaRifiutate.push_back(RifiutoIvaElemento(v, NomeElementoIva(a, testo)));
        continue;
      }
      ScriviCampo(a, testo, v, campo);
      // A warehouse item's new code (the field changed, or the code moved by a copy's transfer of a
      // word) carried with the item's save as one posting.
      TRiportoCodice riporto(a, e, codicePrima, testo);
      // Inactive stops the whole pass, while a refusal concerns this item alone and the pass goes
      // on. Both leave before AggiornaElemento, so the item is not saved.
      if (!riporto.Attivo()) {
        continua = false;
        continue;
      }
      if (!riporto.Rifiuto().empty()) {
        esito.CodiciRifiutati.push_back(riporto.Rifiuto());
        continue;
      }
      AggiornaElemento(a, e, testo);
      // The order matters: the carried code is confirmed only after the item's save, and an item
      // counts as changed only after the confirmation.
      if (!riporto.Conferma()) {
        continua = false;
        continue;
      }
      ++esito.Modificati;
      if (quantita) {
        const std::string qtaDopo = qoArModR::CampoTesto(a, testo, campo);
        // Both texts come from the same trimmed reading of the field, so writing back an equal
        // quantity records no movement.
        if (qtaDopo != qtaPrima) {
          auto def = [&](int d) { return qoArModR::CampoTesto(a, testo, TrovaCampoDef(a, d)); };
          RegistraVariazioneQta(10, DataOggi.GiornoOggi, DataOggi.MeseOggi, DataOggi.AnnoOggi, "", qtaPrima, qtaDopo,
                                def(1), def(3), def(4), "", "Modifica Rapida dell’Anagrafica");
        }
      }
    }
  } catch (...) {
    // The same two closings as on the normal way out, then the exception goes on to the caller.
    CHIUDI_ARC_REC(a);
    ChiudiAttesa();
    throw;
  }
  CHIUDI_ARC_REC(a);
  ChiudiAttesa();
  // On a single station the counter is saved once here instead of at each code.
  if (codiciBarre && !Rete.MultiUtenteOk) SaveDatiArchMulti(a);
  std::string fine = "Trasformazione archivio terminata";
  if (esito.Falliti > 0)
    fine += "\n" + std::to_string(esito.Falliti) + " elementi lasciati invariati per errore nella formula";
  if (esito.NonEntrati > 0)
    fine += "\n" + std::to_string(esito.NonEntrati) + " elementi lasciati invariati: il valore non entra nel campo \"" +
            a->DatiCampi[static_cast<size_t>(campo)].NomeCampo + "\", lungo " +
            std::to_string(a->DatiCampi[static_cast<size_t>(campo)].LunghCampo) + " caratteri. " + kComeAllargareCampo;
  if (!esito.IvaRifiutate.empty()) {
    // Each named, the first ones: a code the firm's table lacks would be charged at its number.
    fine += "\n" + std::to_string(esito.IvaRifiutate.size()) + " elementi lasciati invariati:";
    fine += qoArModR::Nominati(esito.IvaRifiutate);
  }
  if (!esito.CodiciRifiutati.empty()) {
    fine += "\n" + std::to_string(esito.CodiciRifiutati.size()) + " articoli lasciati con il codice di prima:";
    fine += qoArModR::Nominati(esito.CodiciRifiutati);
  }
  MostraMessaggio(fine);
  // True also when the pass stopped midway; Interrotta tells only of a No to the question after a
  // formula error.
  return true;
}
