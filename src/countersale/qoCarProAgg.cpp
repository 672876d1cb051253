// Posting of a goods loading and the warehouses of its lines.
#include "countersale/qoCarProAgg.h"

#include <algorithm>
#include <string>
#include <vector>

#include "archive/qoDatPwo.h"
#include "archive/qoMagazz.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoglPnot.h"
#include "archive/qoglRegMag.h"
#include "archive/qoglRighe.h"
#include "common/qoAntSt.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibDate.h"
#include "common/qolibTxt.h"
#include "countersale/qoCarPro.h"
#include "countersale/qoCarProForm.h"
#include "countersale/qoCarProPrz.h"
#include "countersale/qoRigheBanco.h"
#include "countersale/qoSysDet.h"
#include "countersale/qoVenAgg.h"
#include "documents/qoContAcq.h"
#include "documents/qofattm3.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Grids.h"
#include "platform/os/Clock.h"

namespace qoCarProAgg {
namespace {

// The posting rows are in use: manual loading, the box shown and ticked, the frame there.
bool RighePnotaAttive(const TFormCarPro& f) {
  // Both ControllaContiPnotaCarico and RegistraCarico ask this, so the accounts are checked under
  // the same conditions in which the rows are posted. The pointer test also guards the dereference
  // of FramePnota in the check.
  return ModoCarico == 0 && f.CheckBox_Pn.Visible && f.CheckBox_Pn.Checked && f.FramePnota &&
         ServiziFramePnco.RigaFrameDatPnco;
}

// Reduces the text of a category box to the number it starts with: "12 Viti" gives 12, and a text
// with no leading digits gives 0.
int32_t NumeroIniziale(const std::string& testo) { return LeggiInteroOZero(EstraiCifreIniziali(TogliSpazi(testo))); }

}  // namespace
}  // namespace qoCarProAgg

// On a network the station number goes in front: number 45 on station 3 becomes "3/45", otherwise
// it stays "45". Edit6 itself holds only the part after the slash, which is why the next number
// can be computed from it.
std::string NumeroCaricoTesto(const TFormCarPro& f) {
  const std::string n = f.Edit6.Text;
  return Rete.MultiUtenteOk ? FormattaIntero(Rete.NumPostazione) + "/" + n : n;
}

// True also when no journal rows are to be posted, so missing accounts hold up a loading only if
// they would be used. RegistraCarico does not call this itself; the caller has to.
bool ControllaContiPnotaCarico(TFormCarPro& f) {
  return !qoCarProAgg::RighePnotaAttive(f) || ContiFramePnotaDefiniti(*f.FramePnota);
}

// Builds the shared line list from the grid, posts stock and journal rows together, then resets
// the window. Each exit empties the list, while the grid is cleared only after a successful
// posting, so a false return leaves the typed lines in place.
bool RegistraCarico(TFormCarPro& f) {
  // No recomputation here: "imp.", "iva" and "tot." hold what every change of a line put there,
  // or what the operator typed over it, and that is what the cash journal gets.
  RigheDaGrigliaCarico(f, false);
  f.UltimoCodiceNota.clear();
  // Mode 2 is never posted here; moves between warehouses go through MagazziniCarico.
  if (!ListaRigheDoc.PrimaRigaDoc || ModoCarico == 2) {
    SvuotaRighe();
    return false;
  }
  if (f.Totali.ConversioniLire != 0 && !ChiediSiNo("C'è stata una conversione Euro-Lire, confermi Aggiornamento")) {
    SvuotaRighe();
    return false;
  }
  int anno = 0, mese = 0, giorno = 0;
  DecodeDate(f.DateTimePicker1.Date(), anno, mese, giorno);
  const std::string numeroTesto = NumeroCaricoTesto(f);
  const std::string nome = CopiaTesto(f.Edit5.Text, 1, 255);

  ArgRegistraMag a;
  a.PrimaRiga = ListaRigheDoc.PrimaRigaDoc;
  a.Nominativo = nome;
  // The emptiness test is on Edit6 and not on numeroTesto, which on a network would still hold
  // "3/" with no number typed. Number 45 on station 3 gives "C-3/45" in manual loading and
  // "I-3/45" from inventory.
  a.NumDoc = TestoVuoto(f.Edit6.Text) ? std::string() : (ModoCarico == 0 ? "C-" : "I-") + numeroTesto;
  a.Tipo = 2;
  a.Giorno = giorno;
  a.Mese = mese;
  a.Anno = anno;
  a.CategoriaA = qoCarProAgg::NumeroIniziale(f.ComboBox5.Text);
  a.CategoriaB = qoCarProAgg::NumeroIniziale(f.ComboBox6.Text);
  a.CategoriaC = qoCarProAgg::NumeroIniziale(f.ComboBox7.Text);
  a.Prov = f.Edit2.Text;
  a.Cap = f.Edit3.Text;
  a.Zona = f.Edit4.Text;
  a.Citta = f.Edit1.Text;
  a.NuovoCliente = f.CheckBox1.Checked ? 1 : 0;
  a.AggiornaGiacenza = f.CheckBox_QtaAtt.Checked;
  a.ScriviGiornale = true;
  a.Negativo = false;
  a.PrimaRegistrazione = true;
  const bool pnota = qoCarProAgg::RighePnotaAttive(f);
  const int fmt = ParametriSys.FormatoImporti;
  const double imp = pnota ? LeggiNumeroAvvisa(f.Edit12.Text, fmt) : 0;
  const double iva = pnota ? LeggiNumeroAvvisa(f.Edit13.Text, fmt) : 0;
  const double tot = pnota ? LeggiNumeroAvvisa(f.Edit7.Text, fmt) : 0;
  int annoP = 0, meseP = 0, giornoP = 0;
  DecodeDate(f.DateTimePicker2.Date(), annoP, meseP, giornoP);
  // The first three rows carry the loading's date. The payment repeats the total: with 100, 22 and
  // 122 in the boxes, the rows are 100, 22, 122 and 122.
  const VocePnotaBanco voci[4] = {
      {.Nota = "(Imp)", .Importo = imp, .Giorno = giorno, .Mese = mese, .Anno = anno},
      {.Nota = "***IVA***", .Importo = iva, .Giorno = giorno, .Mese = mese, .Anno = anno},
      {.Nota = "(Tot)", .Importo = tot, .Giorno = giorno, .Mese = mese, .Anno = anno},
      // The supply paid: a payment on its own date, mirrored.
      {.Nota = "(Pag)", .Importo = tot, .Giorno = giornoP, .Mese = meseP, .Anno = annoP, .Specchio = true,
       .Incasso = false, .AvvisaZero = true, .Posta = f.CheckBox5.Checked}};
  std::vector<std::string> nonRegistrate;
  // A null frame goes with the zero amounts when no journal rows are wanted. Two outcomes must be
  // kept apart: false means nothing was posted, true with names in nonRegistrate means the stock
  // went in without those rows.
  if (!RegistraMagazzinoPnota(a, pnota ? f.FramePnota : nullptr, "Carico " + numeroTesto + " " + nome + " ", voci,
                              std::string(f.Caption) + " n." + numeroTesto + " non registrato", nonRegistrate)) {
    // Nothing went in: the loading stays as it is for another try.
    SvuotaRighe();
    return false;
  }
  ScriviLogArchivio(2, std::string(f.Caption) + " n." + numeroTesto + " \"" + nome + "\"");
  // Taken before the grid reset, which also returns the loading data to their defaults. 45 gives
  // 46, a blank number gives 1. Modes 0 and 1 keep separate counters.
  const std::string prossimo = FormattaInteroVuoto(LeggiInteroOZero(TogliSpazi(f.Edit6.Text)) + 1);
  if (ModoCarico == 0)
    UltCarPro.CarProVal1 = LeggiInteroOZero(prossimo);
  else
    UltCarPro.CarProVal7 = LeggiInteroOZero(prossimo);
  // The list must be empty before it goes back to the grid, or the posted lines would reappear.
  // Totals and panel follow because they depend on the cleared grid.
  SvuotaRighe();
  GrigliaDaRigheCarico(f);
  CalcolaTotaliCarico(f);
  AggiornaPannelloCarico(f);
  if (!nonRegistrate.empty())
    SegnalaRighePnota(std::string(f.Caption) + " n." + numeroTesto +
                          " registrato in magazzino, ma queste righe di Prima Nota non sono state registrate:",
                      nonRegistrate);
  return true;
}

// With spostare the goods are moved; without it the warehouse chosen for each line is written into
// column 12 of the grid and nothing else there changes.
bool MagazziniCarico(TFormCarPro& f, bool spostare) {
  if (NumeroMagazzini() <= 1) return false;
  RigheDaGrigliaCarico(f, false);
  if (!ListaRigheDoc.PrimaRigaDoc) return false;
  LeggiMagazziniRighe();
  int anno = 0, mese = 0, giorno = 0;
  DecodeDate(f.DateTimePicker1.Date(), anno, mese, giorno);
  const int numero = LeggiInteroOZero(TogliSpazi(f.Edit6.Text));
  bool ok = false;
  if (spostare) {
    ok = MovimentaMagazzini(1, numero, giorno, mese, anno, true, f.Edit5.Text);
  } else {
    ok = MovimentaMagazzini(2, numero, giorno, mese, anno, true);
    if (ok) {
      // One text holds a field for each row, the first for row 1. EstraiCampo consumes it from the
      // front, so it works on a copy and leaves StatoMagazzini.Passaggio whole.
      std::string passaggio = StatoMagazzini.Passaggio;
      const int n = ContaRigheCarico(f);
      for (int r = 1; r <= n; ++r) f.JvSg.Cells(ccCatC, r) = EstraiCampo(passaggio);
    }
  }
  SvuotaRighe();
  if (ok && !spostare) AggiornaPannelloCarico(f);
  return ok;
}

// Reads the grid directly and leaves the shared line list alone. The result tells whether the work
// list was written, even when no production window is registered to open.
bool ConsegnaProduzioneCarico(TFormCarPro& f, bool automatica) {
  const int n = ContaRigheCarico(f);
  const TStringGrid& g = f.JvSg;
  std::vector<std::string> righe;
  // Nine fields per row, the last two blank, so 3 rows give 27 strings. The quantity changes sign:
  // 5 is written as -5.
  for (int r = 1; r <= n; ++r)
    righe.insert(righe.end(), {g.Cells(ccCodice, r), g.Cells(ccDescrizione, r), CambiaSegnoTesto(g.Cells(ccQuantita, r)),
                               g.Cells(ccCatMerce, r), g.Cells(ccCatA, r), g.Cells(ccCatB, r), g.Cells(ccCatC, r), "", ""});
  // A work list not written whole is named and production does not start on it.
  if (!ScriviFileProduzione(righe)) return false;
  if (ServiziEntrata.ApriProduzione) ServiziEntrata.ApriProduzione(!automatica);
  AggiornaPannelloCarico(f);
  return true;
}

// Totals are recomputed first because the printed total is the caption of Label_ValTotale.
void StampaCarico(TFormCarPro& f) {
  CalcolaTotaliCarico(f);
  int anno = 0, mese = 0, giorno = 0;
  DecodeDate(f.DateTimePicker1.Date(), anno, mese, giorno);
  std::string flag;
  TestoStampaBanco t;
  t.Titolo = f.Caption;
  t.Numero = std::string(f.Label_Num.Caption) + " " + NumeroCaricoTesto(f) + " del " + FormattaData(giorno, mese, anno);
  // The 11 spaces match the length of "Fornitore: ", so the address lines up under the name.
  if (f.CheckBox_StFor.Checked)
    t.Controparte = {"Fornitore: " + std::string(f.Edit5.Text),
                     std::string(11, ' ') + std::string(f.Edit3.Text) + " " + std::string(f.Edit1.Text) + " " +
                         std::string(f.Edit2.Text),
                     " ", " "};
  t.Griglia = &f.JvSg;
  // Stopping at the unit keeps the categories, the "Copia" mark and the row mark off the paper.
  t.UltimaColonna = ccUnita;
  t.ColonneTesto = {ccCodice, ccDescrizione, ccUnita};
  t.Righe = ContaRigheCarico(f);
  t.SpazioDopoRiga = true;
  t.Totale = f.Label_ValTotale.Caption;
  t.FlagColonne = &flag;
  StampaTestoBanco(t);
}
