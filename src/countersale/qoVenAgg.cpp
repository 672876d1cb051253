#include "countersale/qoVenAgg.h"

#include <string>
#include <vector>

#include "archive/qoMagazz.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoglPnot.h"
#include "archive/qoglRegMag.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoRegistraz.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "countersale/qoRegCas.h"
#include "countersale/qoVenDet.h"
#include "countersale/qoVenDetForm.h"
#include "countersale/qoVenPrz.h"
#include "countersale/qoVenRiga.h"
#include "masterdata/qoCateg.h"
#include "documents/qoContAcq.h"
#include "platform/os/Clock.h"

namespace qoVenAgg {

// The posting rows are in use: sale mode, the box shown and ticked, the frame there.
bool RighePnotaAttive(const TFormVenDet& f) {
  return ModoVendita && f.CheckBox_Pn.Visible && f.CheckBox_Pn.Checked && f.FramePnota &&
         ServiziFramePnco.RigaFrameDatPnco;
}

int32_t NumeroIniziale(const std::string& testo) {
  return LeggiInteroOZero(EstraiCifreIniziali(TogliSpazi(testo)));
}

}  // namespace qoVenAgg

std::string NumeroVenditaTesto(int numero) {
  const std::string n = ConvertiInteroZero(numero);
  return Rete.MultiUtenteOk ? FormattaIntero(Rete.NumPostazione) + "/" + n : n;
}

bool ControllaContiPnota(TFormVenDet& f) {
  return !qoVenAgg::RighePnotaAttive(f) || ContiFramePnotaDefiniti(*f.FramePnota);
}

bool ContiFramePnotaDefiniti(TControl& frame) {
  for (int i = 0; i < 3; ++i) {
    const RigaFramePnco r = ServiziFramePnco.RigaFrameDatPnco(frame, i);
    if (r.Attiva && (!TestoNonVuoto(r.Conto) || !TestoNonVuoto(r.Codice)))
      return ChiediSiNo("Conti Prima Nota non definiti. Continuo");
  }
  return true;
}

bool AggiornaVendita(TFormVenDet& f, const double* incassato) {
  DataVenditaInCorso(f);
  CalcolaTotaliVendita(f);
  const RecTotaliVendita totali = TotaliVendita;
  RigheDaGriglia(f, false);
  if (!ListaRigheDoc.PrimaRigaDoc) return false;
  if (totali.ConversioniLire != 0 && !ChiediSiNo("C'è stata una conversione Euro-Lire, confermi Aggiornamento")) {
    SvuotaRighe();
    return false;
  }
  int anno = 0, mese = 0, giorno = 0;
  DecodeDate(f.DateTimePicker1.Date(), anno, mese, giorno);
  const int numero = f.SpinEdit1.Value;
  const std::string numeroTesto = NumeroVenditaTesto(numero);
  const std::string nome = f.ComboBox_Rif.Text;

  ArgRegistraMag a;
  a.PrimaRiga = ListaRigheDoc.PrimaRigaDoc;
  a.Nominativo = nome;
  a.NumDoc = (ModoVendita ? "V-" : "S-") + numeroTesto;
  a.Tipo = 5;
  a.Giorno = giorno;
  a.Mese = mese;
  a.Anno = anno;
  a.CategoriaA = qoVenAgg::NumeroIniziale(f.ComboBox5.Text);
  a.CategoriaB = qoVenAgg::NumeroIniziale(f.ComboBox6.Text);
  a.CategoriaC = qoVenAgg::NumeroIniziale(f.ComboBox7.Text);
  a.Prov = f.Edit2.Text;
  a.Cap = f.Edit3.Text;
  a.Zona = f.Edit4.Text;
  a.Citta = f.Edit1.Text;
  a.NuovoCliente = f.CheckBox1.Checked ? 1 : 0;
  a.AggiornaGiacenza = f.CheckBox_QtaAtt.Checked;  // "Il campo Quantità Attuale dell’anagrafica"
  a.ScriviGiornale = true;
  a.Negativo = ModoVendita && f.CheckBox_Reso.Checked;  // a return loads the goods back
  a.PrimaRegistrazione = true;
  const bool pnota = qoVenAgg::RighePnotaAttive(f);
  // Each amount rounded once: the total, the VAT, and the taxable as their difference, so that
  // taxable and VAT add up to the total posted. The total is what the customer paid: the
  // register's, after a rounding discount; without a receipt the one the window shows, the sum of
  // its rounded parts (rounding the parts' unrounded sum may part from it by a cent).
  const int fmt = ParametriSys.FormatoImporti;
  const double totale = ArrotondaNumero(
      fmt, incassato ? *incassato
                     : ArrotondaNumero(fmt, totali.TotImponibile) + ArrotondaNumero(fmt, totali.TotImposta) +
                           ArrotondaNumero(fmt, totali.TotEsente));
  const double imposta = ArrotondaNumero(fmt, totali.TotImposta);
  VocePnotaBanco voci[4] = {{.Nota = "(Imp)", .Importo = totale - imposta},
                            {.Nota = "***IVA***", .Importo = imposta},
                            {.Nota = "(Tot)", .Importo = totale},
                            {.Nota = "(Inc)", .Importo = totale, .Specchio = true, .Incasso = true, .AvvisaZero = true}};
  for (VocePnotaBanco& v : voci) {
    v.Giorno = giorno;
    v.Mese = mese;
    v.Anno = anno;
  }
  std::vector<std::string> nonRegistrate;
  if (!RegistraMagazzinoPnota(a, pnota ? f.FramePnota : nullptr, "Vendita n." + numeroTesto + " " + nome + " ", voci,
                              "Vendita n." + numeroTesto + " non registrata", nonRegistrate)) {
    SvuotaRighe();
    return false;
  }
  ScriviLogArchivio(2, "Vendita al dettaglio n." + numeroTesto + " \"" + nome + "\"");
  if (ModoVendita)
    UltVenDet.VenDetNumero = numero + 1;
  else
    UltVenDet.VenDetNumero2 = numero + 1;
  SvuotaRighe();
  GrigliaDaRighe(f);
  CalcolaTotaliVendita(f);
  ProponiDataVendita(f, true);
  // The next customer's first code goes into the first code cell.
  f.JvSg.Col = cvCodice;
  f.JvSg.SetFocus();
  f.UltimoCodiceNota.clear();  // a new sale warns afresh
  f.UltimoAvvisoQuantita.clear();
  if (!nonRegistrate.empty())
    SegnalaRighePnota("Vendita n." + numeroTesto +
                          " registrata in magazzino, ma queste righe di Prima Nota non sono state registrate:",
                      nonRegistrate);
  return true;
}

void SegnalaRighePnota(const std::string& intestazione, const std::vector<std::string>& righe) {
  // A box of a few lines: a long list would run off the screen.
  constexpr size_t kMostrate = 3;
  std::string testo = intestazione;
  for (size_t i = 0; i < righe.size() && i < kMostrate; ++i) testo += "\r\n" + righe[i];
  if (righe.size() > kMostrate) {
    const size_t altre = righe.size() - kMostrate;
    testo += "\r\n... e " + std::string(altre == 1 ? "un'altra riga" : "altre " + std::to_string(altre) + " righe");
  }
  testo += "\r\nI conti si definiscono in \"P. nota\" > \"Conti\"; i conti e i codici da movimentare nella "
           "scheda \"Prima Nota\" di questa finestra.";
  MostraErrore(testo);
}

bool RegistraMagazzinoPnota(const ArgRegistraMag& a, TControl* frame, const std::string& base,
                            const VocePnotaBanco (&voci)[4], const std::string& nonRegistrato,
                            std::vector<std::string>& nonRegistrate) {
  const std::string restano = " Le righe e il numero restano invariati.";
  // The cash cards first: one held on another station is asked about before the stock moves, and
  // given up leaves the whole for another try.
  TBlocchiSchede schede;
  if (frame && !PrendiSchedeVociPnota(*frame, schede, voci)) {
    MostraErrore(nonRegistrato + ": l'archivio \"Prima Nota Contabile\" è in uso su un'altra postazione." + restano);
    return false;
  }
  const int rifiutati = BlocchiRifiutati();
  // Stock and cash rows are one posting: in both or in neither.
  TRegistrazione reg(nonRegistrato.substr(0, nonRegistrato.find(" non ")));
  if (!reg.Attiva()) return false;  // told why; nothing written
  const RisultatoMagazzino esito = RegistraMagazzinoRighe(a);
  if (esito.Registrato()) {
    if (frame) nonRegistrate = RegistraVociPnota(*frame, base, voci);
    if (BlocchiRifiutati() == rifiutati) return reg.Conferma();  // false: told, and undone whole
  }
  reg.Annulla();
  MostraErrore(nonRegistrato + ": il magazzino non è stato aggiornato." + restano);
  return false;
}

bool PrendiSchedeVociPnota(TControl& frame, TBlocchiSchede& schede, const VocePnotaBanco (&voci)[4]) {
  for (int i = 0; i < 4; ++i) {
    const VocePnotaBanco& v = voci[i];
    const RigaFramePnco r = ServiziFramePnco.RigaFrameDatPnco(frame, i);
    if (!r.Attiva || !v.Posta) continue;
    if (!PrendiContiPrimaNota(schede, LeggiInteroOZero(TogliSpazi(r.Conto)), r.Conto, v.Mese, v.Anno, v.Specchio))
      return false;
  }
  return true;
}

std::vector<std::string> RegistraVociPnota(TControl& frame, const std::string& base, const VocePnotaBanco (&voci)[4]) {
  std::vector<std::string> nonRegistrate;
  for (int i = 0; i < 4; ++i) {
    const VocePnotaBanco& v = voci[i];
    const RigaFramePnco r = ServiziFramePnco.RigaFrameDatPnco(frame, i);
    if (!r.Attiva || !v.Posta) continue;
    std::string suffisso;
    bool scritto = false;
    RegistraPrimaNota(v.Giorno, v.Mese, v.Anno, LeggiInteroOZero(TogliSpazi(r.Conto)), r.Codice, base + v.Nota, r.Conto,
                      v.Importo, v.Specchio, v.Incasso, false, v.AvvisaZero, suffisso, &scritto);
    if (!scritto)
      nonRegistrate.push_back("conto " + (TestoVuoto(r.Conto) ? std::string("non indicato") : r.Conto) + ", codice " +
                              (TestoVuoto(r.Codice) ? std::string("non indicato") : r.Codice) + ", importo " +
                              FormattaNumero(ParametriSys.FormatoImporti, false, v.Importo));
  }
  return nonRegistrate;
}

bool AggiornaMagazzinoVendita(TFormVenDet& f, const double* incassato) {
  return ControllaContiPnota(f) && AggiornaVendita(f, incassato);
}

void ScontrinoVendita(TFormVenDet& f, bool subito) {
  if (!ModoVendita) return;
  if (f.CheckBox_Reso.Checked) {
    MostraErrore("Un reso merce non si stampa sullo scontrino fiscale: si registra con \"Aggiorna\".");
    return;
  }
  CalcolaTotaliVendita(f);
  RigheDaGriglia(f, false);
  if (!StampaScontrino(f.Label_ValTotale.Caption, subito)) {
    SvuotaRighe();
    return;
  }
  // What the register took: its subtotal (built from each line's price with VAT, in cents) less
  // the rounding discount, as the receipt window showed it; the books hold it. Without a discount
  // it may still be a cent off the total the window shows (a price less a discount, times a
  // quantity with decimals).
  const double scontrino = ArrotondaNumero(ParametriSys.FormatoImporti, TotaleIncassatoScontrino());
  const RecTotaliVendita& t = TotaliVendita;
  const int fmt = ParametriSys.FormatoImporti;
  const double vendita = ArrotondaNumero(fmt, ArrotondaNumero(fmt, t.TotImponibile) + ArrotondaNumero(fmt, t.TotImposta) +
                                                  ArrotondaNumero(fmt, t.TotEsente));
  if (FattoreAbbuono != 1 || NumeroNonZero(scontrino - vendita)) {
    const int righe = ContaRigheVendita(f);
    bool errore = false;
    for (int r = 1; r <= righe; ++r) {
      const std::string testo = f.JvSg.Cells(cvPrezzo, r);
      if (TestoVuoto(testo)) continue;
      const double prezzo = LeggiNumeroOZero(testo, ParametriSys.FormatoPrezzi) * FattoreAbbuono;
      f.JvSg.Cells(cvPrezzo, r) = FormattaNumero(ParametriSys.FormatoPrezzi, false, prezzo);
      CalcolaImportoRigaGriglia(f, r, errore);
    }
    // Each price rounded on its own leaves the total a cent or so off the receipt's: the lines'
    // prices take the rest, so that what is posted is what the register took.
    int modo = f.ModoCambioImporto;
    GrigliaTotale d{.Griglia = f.JvSg,
                    .Righe = righe,
                    .FormatoPrezzo = LeggiDecimaliPrezzo(),
                    .IvaCompresa = ParametriSys.PrezziIvaCompresaOk,
                    .ModoCambioImporto = modo,
                    .Totali = TotaliVendita};
    RaggiungiTotaleCelle(d, scontrino, 0, true);
  }
  AggiornaMagazzinoVendita(f, &scontrino);
}

void MagazziniRigheVendita(TFormVenDet& f, bool sposta) {
  if (NumeroMagazzini() <= 1) return;
  RigheDaGriglia(f, false);
  LeggiMagazziniRighe();
  int anno = 0, mese = 0, giorno = 0;
  DecodeDate(f.DateTimePicker1.Date(), anno, mese, giorno);
  const bool confermato = MovimentaMagazzini(sposta ? 1 : 0, f.SpinEdit1.Value, giorno, mese, anno, true, "");
  SvuotaRighe();
  if (!confermato) return;
  if (!sposta) {
    const std::vector<int> scelti = LeggiPassaggioMagazzini();
    const int n = ContaRigheVendita(f);
    for (int r = 1; r <= n && r <= static_cast<int>(scelti.size()); ++r) {
      const int m = scelti[static_cast<size_t>(r - 1)];
      f.JvSg.Cells(cvCatC, r) = m == 0 ? std::string() : FormattaCategoria(5, m);
    }
  }
  AggiornaRigaCorrente(f);
}
