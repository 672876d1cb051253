#include "masterdata/qoinseriCtrl.h"

#include <algorithm>
#include <cstdlib>

#include "archive/qoArcStr.h"
#include "archive/qoArcVal.h"
#include "archive/qoTabArc.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "masterdata/qoAggCap.h"
#include "masterdata/qoinseri.h"
#include "masterdata/qoinseriForm.h"

namespace qoinseriCtrl {

bool CampoOk(const RecArchivio* a, int campo) { return a && campo <= MaxCampiArchivio && ControllaNumCampo(campo, a->Arita); }
const INF_CAMPI& Campo(const RecArchivio* a, int n) { return a->DatiCampi[static_cast<size_t>(n)]; }

bool InserisciOModifica(const TFormInser& f) { return f.ModoInserisci || f.ModoModifica; }

// The value column of the main grid.
constexpr int ColValore = 2;

// A value the program computed (formula, code, barcode): when it lands in the row the cursor
// stands on, it is that row's value on arrival too, so leaving the row does not take it for a
// change typed into a field that may not be changed.
void ScriviCalcolato(TFormInser& f, int campo, const std::string& valore) {
  f.ScriviCampoGriglia(campo, valore);
  if (f.RigaIngresso >= 0 && f.RigaIngresso == f.RigaCampo(campo)) f.ValoreIngresso = valore;
}

}  // namespace qoinseriCtrl

// ---------------------------------------------------------------------------------------------
// Values

std::string FormattaValoreCampo(const RecArchivio* archivio, int campo, const std::string& valore, bool senzaSpazi) {
  if (!qoinseriCtrl::CampoOk(archivio, campo)) return valore;
  const INF_CAMPI& c = qoinseriCtrl::Campo(archivio, campo);
  const size_t lunghezza = static_cast<size_t>(std::max<int32_t>(0, c.LunghCampo));
  std::string v = valore;
  const bool codiceIva = CampoCodiceIva(archivio, campo);
  if (c.NUMOK == 1) {
    v = ControllaNumeroCodice(v, c.ARRNM);
    // Thousands points that do not fit go first; a VAT code never has them.
    if (v.size() > lunghezza || codiceIva) v = TogliTuttiSpazi(SostituisciCarattere(v, '.', ' '));
  } else if (c.NUMOK == 2) {
    // An empty date stays empty: rebuilding it would fill in today.
    if (!TestoVuoto(v)) v = AccorciaAnnoData(ControllaData(v), c.LunghCampo == 8);
  } else if (c.ARRNM > 0) {
    v = FormattaTestoCampo(archivio, v, campo);
  }
  if (codiceIva) v = CodiceSenzaMigliaia(v);
  if (senzaSpazi && v.size() > lunghezza) v = TogliTuttiSpazi(v);
  return v;
}

std::string ControllaDatiFiscali(std::string& valore, bool campoPiva, bool campoCodFisc) {
  if (campoCodFisc) valore = Maiuscolo(valore);
  const std::string v = TogliTuttiSpazi(valore);
  if (v.empty() || (!campoPiva && !campoCodFisc)) return {};
  const bool pivaOk = ControllaPartitaIva(v);
  // A tax code may be a company's VAT number.
  const bool codFiscOk = ControllaCodiceFiscale(v) || pivaOk;
  if (campoPiva && campoCodFisc) return !pivaOk && !codFiscOk ? "Dati Fiscali errati" : "";
  if (campoPiva) return pivaOk ? "" : "Partita IVA errata: " + MotivoPartitaIvaErrata(v);
  return codFiscOk ? "" : "Codice Fiscale errato";
}

std::string CalcolaTestoCodiceAutomatico(RecArchivio* archivio) {
  if (!archivio || !qoinseriCtrl::CampoOk(archivio, archivio->DAT.NUMC_CODICE_AUT)) return {};
  const int l = std::min(archivio->DAT.LUNG_CODICE_AUT, qoinseriCtrl::Campo(archivio, archivio->DAT.NUMC_CODICE_AUT).LunghCampo);
  std::string codice = FormattaNumero(0, false, CalcolaCodiceAutomatico(archivio, l));
  if (static_cast<int>(codice.size()) < l) codice.insert(0, static_cast<size_t>(l) - codice.size(), '0');
  return codice;
}

std::string MessaggioCampo(const RecArchivio* archivio, int campo, const std::string& suffisso) {
  const std::string nome = qoinseriCtrl::CampoOk(archivio, campo) ? qoinseriCtrl::Campo(archivio, campo).NomeCampo : std::string();
  return "Campo \"" + nome + "\"" + suffisso;
}

// ---------------------------------------------------------------------------------------------
// On the window

namespace ControlliCampo {

std::string ValorePrecedente(const TFormInser& f, int campo, int riga) {
  if (f.RigaIngresso == riga) return f.ValoreIngresso;
  std::string v;
  if (f.ModoModifica) EstraiCampoRecordTrim(f.ArchivioCorrente, f.RecordBuffer, campo, v);
  return v;
}

void ControllaCampoCorrente(TFormInser& f, bool avanza, bool segnaModificato) {
  RecArchivio* a = f.ArchivioCorrente;
  TStringGrid& g = f.StringGridk2;
  const int riga = g.Row;
  const int campo = f.CampoRiga(riga);
  if (!qoinseriCtrl::CampoOk(a, campo) || riga < 0 || riga >= g.RowCount) return;

  std::string v = g.Cells(qoinseriCtrl::ColValore, riga);
  if (v == "+" && riga > 0)
    v = g.Cells(qoinseriCtrl::ColValore, riga - 1);
  else
    v = CaratteriSignificativi(v);
  if (segnaModificato) f.Modificato = true;
  if (campo == f.CampoCitta && !TestoVuoto(v) && ScegliComune(v, kModoCap)) {
    v = SceltaComune.Citta;
    f.ImpostaCampoDef(5, 0, SceltaComune.Provincia);
    f.ImpostaCampoDef(6, 0, SceltaComune.Codice);
    f.ImpostaCampoDef(7, 0, SceltaComune.Regione);
  }

  const bool fiscale = campo == f.CampoPiva || campo == f.CampoCodFisc;
  // A VAT number or tax code holds no blanks: the VAT field is wide enough for a foreign id, so
  // "too long for the field" no longer takes them out, and documents copy its first 11 characters.
  if (fiscale) v = TogliTuttiSpazi(v);
  v = FormattaValoreCampo(a, campo, v, fiscale || campo == f.CampoColore);
  bool fermo = false;
  if (!ValoreEntraNelCampo(a, campo, v)) {
    // Refused, not cut: the field keeps what it held before.
    MostraErrore(MessaggioValoreNonEntra(a, campo, v));
    v = ControlliCampo::ValorePrecedente(f, campo, riga);
    fermo = true;
  } else if (!CodiceIvaAmmesso(a, campo, v)) {
    // A VAT code the firm's table does not hold would be charged at its number on every document.
    MostraErrore(MessaggioIvaFuoriTabella(v));
    v = ControlliCampo::ValorePrecedente(f, campo, riga);
    fermo = true;
  }
  const std::string errore = ControllaDatiFiscali(v, campo == f.CampoPiva, campo == f.CampoCodFisc);
  f.ScriviCampoGriglia(campo, v);
  if (!errore.empty()) {
    MostraErrore(errore);
    fermo = true;
  }
  if (campo == f.CampoColore) {
    const int c = std::atoi(LeggiColoreTesto(v).c_str());
    f.Panel4_Colr.Color = c > 100 ? static_cast<TColor>(c) : ColoriFinestre.ColoreSfondo;
  }
  if (qoinseriCtrl::InserisciOModifica(f)) ControlliCampo::CalcolaFormule(f);
  if (campo == f.CampoDuplicato && !TestoVuoto(v) && ControllaDuplicato(a, v)) {
    MostraErrore("ATTENZIONE, campo duplicato");
    fermo = true;
  }
  if (fermo) {
    // The value refused is corrected where it stands: the keyboard goes back to its cell, not to
    // the field the closed message box happened to leave it in.
    g.Row = riga;
    g.Col = qoinseriCtrl::ColValore;
    g.SetFocus();
  }
  if (avanza && !fermo && riga + 1 < g.RowCount) g.Row = riga + 1;
  if (f.RadioGroup_Help.ItemIndex == 2) f.AggiornaPannelloAiuto();
}

void ControllaUscitaRiga(TFormInser& f) {
  RecArchivio* a = f.ArchivioCorrente;
  TStringGrid& g = f.StringGridk2;
  const int r = f.RigaIngresso;
  const int campo = r >= 0 && r < g.RowCount ? f.CampoRiga(r) : 0;
  if (qoinseriCtrl::InserisciOModifica(f) && qoinseriCtrl::CampoOk(a, campo)) {
    const int modif = qoinseriCtrl::Campo(a, campo).MODIF;
    if (f.CheckBox6.Checked || modif == 2) {
      if (f.ModoModifica || modif == 2) {
        if ((modif == 1 || modif == 2 || modif == 4) && g.Cells(qoinseriCtrl::ColValore, r) != f.ValoreIngresso &&
            (modif == 2 || !ChiediSiNo("Confermi variazione"))) {
          f.ScriviCampoGriglia(campo, f.ValoreIngresso);
          if (modif == 2) MostraErrore(MessaggioCampo(a, campo, " non modificabile (sbloccabile da Archivi ... Dati Campi)"));
        }
      }
      // The cursor is not held: the message only reminds.
      if (modif == 3 && g.Row != r && TestoVuoto(g.Cells(qoinseriCtrl::ColValore, r)))
        MostraErrore(MessaggioCampo(a, campo, " obbligatorio"));
    }
  }
  f.RigaIngresso = g.Row;
  f.ValoreIngresso = g.Row >= 0 && g.Row < g.RowCount ? g.Cells(qoinseriCtrl::ColValore, g.Row) : std::string();
}

void ControllaCampoDaNonInserire(TFormInser& f) {
  RecArchivio* a = f.ArchivioCorrente;
  const int campo = f.CampoCorrente();
  if (f.ModoInserisci && f.CheckBox6.Checked && qoinseriCtrl::CampoOk(a, campo) && qoinseriCtrl::Campo(a, campo).MODIF == 4 &&
      !std::string(f.StringGridk2.Cells(qoinseriCtrl::ColValore, f.StringGridk2.Row)).empty()) {
    MostraErrore(MessaggioCampo(a, campo, " da non inserire"));
    f.ScriviCampoGriglia(campo, "");
  }
}

std::string CalcolaFormulaCampo(TFormInser& f, int campo, const std::string& vecchio, const std::string& formula) {
  RecArchivio* a = f.ArchivioCorrente;
  if (!qoinseriCtrl::CampoOk(a, campo)) return {};
  const std::string fu = SostituisciDataOra(Maiuscolo(formula));
  // The active fields' values as typed go to the hidden grid, which the tokens read.
  for (int r = 0; r < f.StringGridk2.RowCount; ++r) {
    const int k = f.CampoRiga(r);
    if (qoinseriCtrl::CampoOk(a, k) && k - 1 < f.StringGridk1.RowCount) f.StringGridk1.Cells(0, k - 1) = f.StringGridk2.Cells(qoinseriCtrl::ColValore, r);
  }
  return ValutaFormula(a, campo, vecchio, fu, qoinseriCtrl::Campo(a, campo).NUMOK == 1, [&f](int k) {
    return k - 1 < f.StringGridk1.RowCount ? TogliSpazi(f.StringGridk1.Cells(0, k - 1)) : std::string();
  });
}

void CalcolaFormule(TFormInser& f) {
  RecArchivio* a = f.ArchivioCorrente;
  if (!a) return;
  // One field: its formula, when it is to be computed, gives the new value (both grids take it);
  // true when that is a change.
  const auto calcola = [&](int campo, const std::string& vecchio) {
    if (!qoinseriCtrl::CampoOk(a, campo)) return false;
    const std::string& formula = qoinseriCtrl::Campo(a, campo).LFORM;
    if (!FormulaDaCalcolare(formula, TestoVuoto(vecchio))) return false;
    const std::string nuovo = CalcolaFormulaCampo(f, campo, vecchio, formula);
    qoinseriCtrl::ScriviCalcolato(f, campo, nuovo);
    return ValoreFormulaCambiato(vecchio, nuovo);
  };
  RipetiPassiFormule([&] {
    bool cambiato = false;
    // The rows shown first, then the fields that have no row (the hidden grid holds them).
    for (int r = 0; r < f.StringGridk2.RowCount; ++r)
      cambiato |= calcola(f.CampoRiga(r), f.StringGridk2.Cells(qoinseriCtrl::ColValore, r));
    for (int k = 1; k <= a->Arita && k <= MaxCampiArchivio && k - 1 < f.StringGridk1.RowCount; ++k)
      if (f.RigaCampo(k) < 0) cambiato |= calcola(k, f.StringGridk1.Cells(0, k - 1));
    return cambiato;
  });
}

void AssegnaCodiceAutomatico(TFormInser& f) {
  RecArchivio* a = f.ArchivioCorrente;
  const std::string codice = CalcolaTestoCodiceAutomatico(a);
  if (codice.empty()) return;
  qoinseriCtrl::ScriviCalcolato(f, a->DAT.NUMC_CODICE_AUT, codice);
}

void AssegnaCodiceBarre(TFormInser& f, bool scriviOpzioni) {
  RecArchivio* a = f.ArchivioCorrente;
  if (!a) return;
  double ultimo = a->DAT.UltimoCodBar;
  const bool riuscito = CalcolaCodBarAuto(a, ultimo);
  if (!riuscito) return;
  a->DAT.UltimoCodBar = ultimo;
  qoinseriCtrl::ScriviCalcolato(f, a->DAT.NumCCodBarAuto, FormattaNumero(0, false, ultimo));
  if (scriviOpzioni) SaveDatiArchMulti(a);
}

void AssegnaCodiciAutomatici(TFormInser& f) {
  RecArchivio* a = f.ArchivioCorrente;
  if (!a) return;
  if (a->DAT.InserCodAutoOk) ControlliCampo::AssegnaCodiceAutomatico(f);
  if (a->DAT.InsCodBarAutoOk) ControlliCampo::AssegnaCodiceBarre(f, false);
}

}  // namespace ControlliCampo

void RegistraControlliCampo() {
  RecControlliInser& c = ControlliInser;
  c.ControllaCampoCorrente = ControlliCampo::ControllaCampoCorrente;
  c.ControllaUscitaRiga = ControlliCampo::ControllaUscitaRiga;
  c.ControllaCampoDaNonInserire = ControlliCampo::ControllaCampoDaNonInserire;
  c.CalcolaFormule = ControlliCampo::CalcolaFormule;
  c.AssegnaCodiciAutomatici = ControlliCampo::AssegnaCodiciAutomatici;
  c.AssegnaCodiceAutomatico = ControlliCampo::AssegnaCodiceAutomatico;
  c.AssegnaCodiceBarre = ControlliCampo::AssegnaCodiceBarre;
}
