/*
 * Moves payment kinds between their bracketed text and the cash-journal rows of a window, whose
 * controls arrive as pointers in RigheConti; a null one is passed over. A text is split, its
 * accounts are selected by name, its codes filled in, and each label is then looked up under the
 * row's account, which must be the active one at that moment. The account lists have to be loaded
 * before a kind can select from them, so a kind that comes too early waits in TipoInAttesa until
 * CaricaContiRighe runs. Accounts and codes return from one opening to the next through UltIncDoc,
 * with separate fields for collections and payments.
 */
#include "receivables/qoTipiPag.h"

#include <vector>

#include "archive/qoArcStr.h"
#include "archive/qoArcVal.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoPnotServizi.h"
#include "archive/qoTabArc.h"
#include "archive/qoglArch.h"
#include "archive/qoglPnot.h"
#include "common/qoDomand.h"
#include "common/qoMessagg.h"
#include "common/qoNonDisp.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "platform/ui/StdCtrls.h"

RecServiziIncassi ServiziIncassi;

namespace qoTipiPag {
namespace {

// The side's remembered row values.
struct Memoria {
  // These point straight into UltIncDoc, so writing through them changes the remembered values at
  // once.
  bool* PrimaNota;
  bool* Secondo;
  int* Conto1;
  std::string* Codice1;
  int* Conto2;
  std::string* Codice2;
};
// The field names do not tell the two sides apart, so the order of each list must follow Memoria:
// account 1 is IncDocVal1 for collections but IncDocVal4 for payments, account 2 IncDocVal5 and
// IncDocVal7.
Memoria DelLato(bool incassi) {
  RecUltimaIncDoc& u = UltIncDoc;
  if (incassi) return {&u.IncDocPnotaOk, &u.IncDocConto2Ok, &u.IncDocVal1, &u.IncDocCodMov, &u.IncDocVal5, &u.IncDocCodMov2};
  return {&u.IncDocVal2, &u.IncDocVal6, &u.IncDocVal4, &u.IncDocVal3, &u.IncDocVal7, &u.IncDocCodMov3};
}

// Account numbers count from 1, the list from 0; a number outside the list, such as 0, gives an
// empty text.
std::string DescrizioneConto(int n) {
  const std::vector<std::string> conti = DescrizioniConti();
  return n >= 1 && n <= static_cast<int>(conti.size()) ? TogliSpazi(conti[n - 1]) : std::string();
}

// Compares without regard to case or outer spaces and takes the first match; without a match the
// box stays as it was.
void Seleziona(TComboBox& c, const std::string& testo) {
  const std::string t = Maiuscolo(TogliSpazi(testo));
  for (int i = 0; i < c.Items.Count(); ++i)
    if (Maiuscolo(TogliSpazi(c.Items[i])) == t) {
      c.ItemIndex = i;
      return;
    }
}

// The account a kind names, found through what became of its name (a rename moves nothing):
// selected, or the list left without an account when that account is gone. False then.
bool ScegliContoNominato(TComboBox& c, const std::string& nome, bool dallaTabella) {
  // A row just chosen from its table names the accounts as the table now calls them (it followed
  // the list when it opened); a stored text is placed through the ledger.
  const int attuale = dallaTabella ? NumeroContoDescrizione(nome) : 0;
  // The name is looked up directly only for a text fresh from the table; a stored text, or a name
  // the direct search does not find, goes through the ledger.
  const int n = attuale > 0 ? attuale : NumeroContoNominato(nome);
  if (n > 0) {
    Seleziona(c, DescrizioneConto(n));
    if (c.ItemIndex >= 0) return true;
  }
  // The text is emptied along with the index because ImpostaContoRiga and TestoTipoCompleto read
  // the text, and would otherwise go on using the old account.
  c.ItemIndex = -1;
  c.Text = "";
  return false;
}

void AvvisaContoMancante(const std::string& tipo, const std::string& conto) {
  std::vector<int> numeri;
  if (NomeContoNonCollocabile(conto, &numeri)) {
    // A name given up and given again: the text cannot say which account it was written for.
    std::string elenco;
    for (int n : numeri) elenco += (elenco.empty() ? "" : ", ") + ("N. " + FormattaDueCifre(n) + " \"" + DescrizioneConto(n) + "\"");
    MostraAttenzione("Il conto \"" + TogliSpazi(conto) + "\" di \"" + TogliSpazi(tipo) +
                     "\" non si può stabilire: il nome è stato di più conti" + (elenco.empty() ? "" : " (" + elenco + ")") +
                     ": scegliere il conto di prima nota");
    return;
  }
  MostraAttenzione("Il conto \"" + TogliSpazi(conto) + "\" di \"" + TogliSpazi(tipo) +
                   "\" non esiste più: scegliere il conto di prima nota");
}

}  // namespace
}  // namespace qoTipiPag

// "Bonifico [Banca X] [E0001]" first gives "Banca X" and leaves "Bonifico  [E0001]", then gives
// "E0001" and leaves "Bonifico" with two trailing spaces, which callers trim where it matters.
// Parts are known by position alone.
RecTipoPagamento ScomponiTipoPagamento(const std::string& testo) {
  RecTipoPagamento r;
  std::string t = testo;
  for (std::string& parte : r.Parti) {
    const size_t a = t.find('[');
    const size_t b = a == std::string::npos ? std::string::npos : t.find(']', a + 1);
    // An opening bracket that is never closed stays in the kind, as does a fifth pair.
    if (b == std::string::npos) break;
    parte = t.substr(a + 1, b - a - 1);
    t = t.substr(0, a) + t.substr(b + 1);
  }
  r.Tipo = t;
  return r;
}

std::string ApriTipiPagamento(RecArchivio* archivio, bool incassi, bool scegli, const std::string& testo) {
  std::string titolo = incassi ? "Tipi di Incassi" : "Tipi di Pagamenti";
  std::string tabella = incassi ? "TpIncass.tab" : "TpPagame.tab";
  if (archivio && archivio->DAT.NcIncPag > 0) {
    const std::string delCampo = TabellaCampoOppure(archivio, archivio->DAT.NcIncPag, "");
    if (!delCampo.empty()) {
      tabella = delCampo;
      titolo = archivio->DatiCampi[TrovaCampoDef(archivio, archivio->DAT.NcIncPag)].NomeCampo;
    }
  }
  if (!ServiziIncassi.ScegliTabellaIncassi) {
    FunzioneNonDisponibile();
    return testo;
  }
  // Starts as the current text, so a table closed without a choice gives that text back.
  std::string scelto = testo;
  ServiziIncassi.ScegliTabellaIncassi(titolo, tabella, testo, scelto, scegli, incassi);
  return scelto;
}

// An empty box leaves the previously active account in force.
void ImpostaContoRiga(RigheConti& r, int riga) {
  TComboBox* c = riga == 1 ? r.Conto1 : r.Conto2;
  if (c && TestoNonVuoto(c->Text)) ImpostaContoAttivo(c->Text);
}

void AggiornaEtichettaRiga(RigheConti& r, int riga) {
  TEdit* codice = riga == 1 ? r.Codice1 : r.Codice2;
  TLabel* etichetta = riga == 1 ? r.Etichetta1 : r.Etichetta2;
  if (!codice || !etichetta) return;
  // LeggiDescrizioneCodice receives only the code, so the row's account has to be made active
  // first.
  ImpostaContoRiga(r, riga);
  const std::string descrizione = LeggiDescrizioneCodice(TogliSpazi(codice->Text));
  const double valore = LeggiValoreParentesi(descrizione);
  // Zero counts as no amount and leaves the one in the row alone.
  if (valore != 0) {
    const std::string importo = FormattaNumero(ParametriSys.FormatoImporti, true, valore);
    if (riga == 1 && r.Importo1) r.Importo1->Text = importo;
    if (riga == 2 && r.ScriviImporto2) r.ScriviImporto2(importo);
  }
  etichetta->Caption = TogliSpazi(ScomponiTipoPagamento(descrizione).Tipo);
}

// Applies the account before its code and the label last, since the label depends on both. A part
// left blank does not clear its control: a kind without account 2 leaves the second row and its
// tick as they are.
std::string ApplicaTipoPagamento(RigheConti& r, const std::string& testo, bool dallaTabella) {
  using namespace qoTipiPag;
  r.UltimoTipo = testo;
  // The split must come before TipoInAttesa is cleared: CaricaContiRighe passes that very string
  // as testo, and clearing it first would leave nothing to split.
  const RecTipoPagamento t = ScomponiTipoPagamento(testo);
  r.TipoInAttesa.clear();
  // Waiting makes sense only if CaricaContiRighe can fill the lists later, hence the checks on the
  // second box and the service. The kind box is filled below in either case.
  if (!TogliSpazi(t.Parti[0]).empty() && r.Conto1 && r.Conto1->Items.Count() == 0 && r.Conto2 &&
      ServiziPrimaNota.CaricaComboConti) {
    r.TipoInAttesa = testo;
  } else if (!TogliSpazi(t.Parti[0]).empty() && r.Conto1) {
    if (!ScegliContoNominato(*r.Conto1, t.Parti[0], dallaTabella)) AvvisaContoMancante(t.Tipo, t.Parti[0]);
    ImpostaContoRiga(r, 1);
    if (!TogliSpazi(t.Parti[1]).empty() && r.Codice1) r.Codice1->Text = TogliSpazi(t.Parti[1]);
    AggiornaEtichettaRiga(r, 1);
    if (!TogliSpazi(t.Parti[2]).empty() && r.Secondo) r.Secondo->Checked = true;
    if (r.Secondo && r.Secondo->Checked && !TogliSpazi(t.Parti[2]).empty() && r.Conto2) {
      if (!ScegliContoNominato(*r.Conto2, t.Parti[2], dallaTabella)) AvvisaContoMancante(t.Tipo, t.Parti[2]);
      ImpostaContoRiga(r, 2);
      if (!TogliSpazi(t.Parti[3]).empty() && r.Codice2) r.Codice2->Text = TogliSpazi(t.Parti[3]);
      AggiornaEtichettaRiga(r, 2);
    }
  }
  if (r.Tipo) r.Tipo->Text = t.Tipo;
  return t.Tipo;
}

void ImpostaImportoRighe(RigheConti& r, const std::string& testo) {
  if (r.Importo) r.Importo->Text = testo;
  if (r.Importo1) r.Importo1->Text = testo;
  if (r.ScriviImporto2) r.ScriviImporto2(testo);
  // Comes last so that an amount in the code's description can replace the one just written. Row 1
  // is not looked up again and keeps testo.
  AggiornaEtichettaRiga(r, 2);
}

void CaricaContiRighe(RigheConti& r, bool incassi) {
  using namespace qoTipiPag;
  // More than one item means the lists are already loaded; stopping here keeps a later call from
  // overwriting what the user has chosen.
  if (!r.Conto1 || !r.Conto2 || r.Conto1->Items.Count() > 1) return;
  r.Conto1->Items.Clear();
  if (ServiziPrimaNota.CaricaComboConti) ServiziPrimaNota.CaricaComboConti(*r.Conto1, false);
  r.Conto2->Items.Clear();
  for (int i = 0; i < r.Conto1->Items.Count(); ++i) r.Conto2->Items.Add(r.Conto1->Items[i]);
  const Memoria m = DelLato(incassi);
  Seleziona(*r.Conto1, DescrizioneConto(*m.Conto1));
  Seleziona(*r.Conto2, DescrizioneConto(*m.Conto2));
  if (r.Codice1) r.Codice1->Text = *m.Codice1;
  if (r.Codice2) r.Codice2->Text = *m.Codice2;
  AggiornaEtichettaRiga(r, 1);
  AggiornaEtichettaRiga(r, 2);
  // Goes last so that the waiting kind prevails over the remembered accounts and codes. The
  // remembered ticks are not restored here.
  if (!r.TipoInAttesa.empty()) ApplicaTipoPagamento(r, r.TipoInAttesa);
}

// Writes what ScomponiTipoPagamento can read back: "Bonifico", "Banca X" and "E0001" give
// "Bonifico [Banca X] [E0001]". Account and code go in only as a pair, and the second pair only
// after the first, because a gap would shift the later parts into the wrong place.
std::string TestoTipoCompleto(const RigheConti& r) {
  std::string s = r.Tipo ? TogliSpazi(r.Tipo->Text) : std::string();
  const std::string c1 = r.Conto1 ? TogliSpazi(r.Conto1->Text) : "", k1 = r.Codice1 ? TogliSpazi(r.Codice1->Text) : "";
  if (s.empty() || c1.empty() || k1.empty()) return s;
  s += " [" + c1 + "] [" + k1 + "]";
  const std::string c2 = r.Conto2 ? TogliSpazi(r.Conto2->Text) : "", k2 = r.Codice2 ? TogliSpazi(r.Codice2->Text) : "";
  if (r.Secondo && r.Secondo->Checked && !c2.empty() && !k2.empty()) s += " [" + c2 + "] [" + k2 + "]";
  return s;
}

// Accounts are kept by number, which CaricaContiRighe turns back into the current description. A
// control the window lacks leaves its remembered value unchanged.
void MemorizzaContiRighe(const RigheConti& r, bool incassi) {
  using namespace qoTipiPag;
  const Memoria m = DelLato(incassi);
  if (r.PrimaNota) *m.PrimaNota = r.PrimaNota->Checked;
  if (r.Secondo) *m.Secondo = r.Secondo->Checked;
  if (r.Conto1) *m.Conto1 = NumeroContoDescrizione(r.Conto1->Text);
  if (r.Conto2) *m.Conto2 = NumeroContoDescrizione(r.Conto2->Text);
  if (r.Codice1) *m.Codice1 = TogliSpazi(r.Codice1->Text);
  if (r.Codice2) *m.Codice2 = TogliSpazi(r.Codice2->Text);
}

void RicordaTipoElemento(RecArchivio* archivio, ELEM* elem, const std::string& tipo) {
  if (!archivio || !elem || archivio->DAT.NcIncPag <= 0 || TogliSpazi(tipo).empty()) return;
  // The position found here serves for reading the field; zero or less means there is no field to
  // fill.
  const int n = TrovaCampoDef(archivio, archivio->DAT.NcIncPag);
  if (n <= 0) return;
  std::string campo;
  LeggiCampoElemento(archivio, elem, n, campo);
  // The writer takes the predefined field's number, not its place in the record.
  if (TogliSpazi(campo).empty()) ScriviCampoElemento(archivio, elem, archivio->DAT.NcIncPag, tipo);
}
