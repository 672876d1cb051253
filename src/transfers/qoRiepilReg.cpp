// The page "Registro" of the summary window: the sales or purchase VAT register of the documents
// the last fill included, one row per VAT rate of each document, with the totals by rate.
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "archive/qoDocFile.h"
#include "archive/qoParDoc.h"
#include "archive/qoParMul.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltStampe.h"
#include "archive/qoTabArc.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglTot.h"
#include "common/qoAntSt.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qoLarCol.h"
#include "common/qoUtilGr.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "common/qoMessagg.h"
#include "platform/os/QorFile.h"
#include "transfers/qoRiepDt.h"
#include "transfers/qoRiepil.h"
#include "transfers/qoRiepilForm.h"

namespace qoRiepilReg {

std::string Importo(double x) { return FormattaNumero(FormatoImporti, true, x); }

bool Acquisti() { return DocAttivo.TipoDocAttivo == 5; }

// The rate of a VAT code: a code above 100 is shown by the rate it carries, a nature code (no
// rate) shows none, as code 0.
std::string AliquotaMostrata(double codice) {
  return codice == kCodiceEsclusoArt15Proprio ? std::string("N1") : FormattaAliquotaIva(CalcolaAliquotaEffettiva(codice));
}
std::string DescrizioneCodice(double codice) {
  return codice == kCodiceEsclusoArt15Proprio ? std::string(kDescrizioneEsclusoArt15) : LeggiDescrizioneAliquota(codice);
}

// The side's remembered choices.
int& DataScelta() { return Acquisti() ? ParametriMulti.RiepDataAcquisti : ParametriMulti.RiepDataVendite; }
std::string& Titolo() { return Acquisti() ? ParametriMulti.RiepTestoAcquisti : ParametriMulti.RiepTestoVendite; }
std::string& FlagStampa() { return Acquisti() ? ParametriMulti.RiepTesto2Acquisti : ParametriMulti.RiepTesto2Vendite; }
bool& TuttiDati() { return Acquisti() ? UltRiepil.RiepilTuttiDati2Ok : UltRiepil.RiepilTuttiDatiOk; }

// The rows of the header in TestataDoc from row r on, gathered as texts by column; the sums by
// rate grow as rates come.
class Scrittura {
 public:
  Scrittura(TFormRiepil& f, TColonneDiTesto& testi, int& righe, int domande)
      : f_(f), testi_(testi), righe_(righe), domande_(domande) {}

  // nonAddebitato: the gifts' value the client does not pay (ValoreNonAddebitatoDocumento), a row
  // of its own taken off at its art. 15 code, so that the document's rows add up to its total.
  void Documento(int& r, const RecNonAddebitato& nonAddebitato) {
    const RecTestataDoc& t = TestataDoc;
    const double segno = t.NotaCredito ? -1 : 1;
    bool prima = true;
    for (int i = 0; i < NUM_SLOT_IVA; ++i) {
      if (t.CodiceIva[i] == 0 && t.ImponibileIva[i] == 0) continue;
      Riga(r, prima, t.CodiceIva[i], segno * t.ImponibileIva[i], segno * CalcolaIvaAliquota(i + 1));
      prima = false;
    }
    const double omaggi = ArrotondaNumero(ParametriSys.FormatoImporti, nonAddebitato.Importo);
    if (t.TotaleEsente != 0 || (prima && !NumeroNonZero(omaggi))) {
      Riga(r, prima, 0, segno * t.TotaleEsente, 0);
      prima = false;
    }
    if (NumeroNonZero(omaggi)) Riga(r, prima, nonAddebitato.Codice, -segno * omaggi, 0);
    // As the columns show them: a credit note's withholding and contribution are taken off.
    f_.RitenutaRegistro += segno * t.ImportoRitenuta;
    f_.ContributoRegistro += segno * t.ImportoContributo;
  }

 private:
  void Riga(int& r, bool prima, double aliquota, double imponibile, double iva) {
    // Counted at the fill, the rows fit; a list changed since grows the grid by doubling, not by
    // a few rows at a time.
    if (r >= righe_ - 10) righe_ = std::max(righe_ + 14, 2 * righe_);
    if (prima) Testata(r);
    Cella(6, r, AliquotaMostrata(aliquota));
    Cella(7, r, Importo(imponibile));
    Cella(8, r, Importo(iva));
    if (aliquota == 0) {
      f_.EsenteRegistro += imponibile;
    } else {
      auto& somme = f_.SommeAliquote;
      auto it = std::find_if(somme.begin(), somme.end(), [&](const auto& s) { return s.Aliquota == aliquota; });
      if (it == somme.end()) it = somme.insert(somme.end(), {aliquota, 0, 0});
      it->Imponibile += imponibile;
      it->Iva += iva;
    }
    ++r;
  }

  void Testata(int r) {
    const RecTestataDoc& t = TestataDoc;
    const double segno = t.NotaCredito ? -1 : 1;
    const int scelta = f_.ComboBox_DataReg.ItemIndex;
    const std::string dataDoc = FormattaData(t.GiornoDoc, t.MeseDoc, t.AnnoDoc);
    if (scelta == 1)
      Cella(0, r, t.AnnoRegistrazione ? FormattaData(t.GiornoRegistrazione, t.MeseRegistrazione, t.AnnoRegistrazione) : "");
    else if (scelta == 2)
      Cella(0, r, t.AnnoCompetenza ? FormattaData(t.GiornoCompetenza, t.MeseCompetenza, t.AnnoCompetenza) : "");
    else
      Cella(0, r, dataDoc);
    Cella(1, r, t.NotaCredito ? "Nota credito" : "Fattura");
    Cella(2, r, t.NomeDestinatario);
    Cella(3, r, FormattaIntero(DocAttivo.NumDocAttivo));
    Cella(4, r, LeggiNumeroDocumento());
    Cella(5, r, dataDoc);
    if (!f_.CheckBox_TuttiDati.Checked) return;
    if (ParametriDocumento.GestisciRitenuta) {
      Cella(9, r, Importo(segno * t.ImportoRitenuta));
      Cella(10, r, Importo(segno * t.ImportoContributo));
    }
    for (int i = 0; i < domande_; ++i) {
      if (i < 3 && ParametriDocumento.DoppiaLunghezza)
        Cella(f_.ColRisposteReg + i, r, (t.Risposte[i] + t.Risposte[32 - i]).substr(0, 90));
      else
        Cella(f_.ColRisposteReg + i, r, t.Risposte[i]);
    }
  }

  // A cell of the row being written; one past the grid's columns is dropped.
  void Cella(int c, int r, std::string_view testo) {
    if (c < f_.JvSg3.ColCount) testi_.Cella(c, r, testo);
  }

  TFormRiepil& f_;
  TColonneDiTesto& testi_;
  int& righe_;
  int domande_;
};

// A register asked for a period by date with "Data Registrazione" or "Data Competenza" chosen
// is the register of the documents whose chosen date lies in the period: the VAT of a period
// follows it. Those are looked for in the year before the period too (a December invoice
// registered in January), and a document dated in the period but registered after it is not
// one of them. A document without the chosen date is taken by its own date.
bool PerDataScelta(int scelta) {
  const RecParametriRiepilogo& p = ParametriRiepilogo;
  return scelta >= 1 && (p.DataDa > 1 || p.DataA < 99999999);
}

bool NelPeriodoScelto(const RecTestataDoc& t, int scelta) {
  const RecParametriRiepilogo& p = ParametriRiepilogo;
  int32_t k = ChiaveData(t.GiornoDoc, t.MeseDoc, t.AnnoDoc);
  if (scelta == 1 && t.AnnoRegistrazione) k = ChiaveData(t.GiornoRegistrazione, t.MeseRegistrazione, t.AnnoRegistrazione);
  if (scelta == 2 && t.AnnoCompetenza) k = ChiaveData(t.GiornoCompetenza, t.MeseCompetenza, t.AnnoCompetenza);
  if (k < p.DataDa || k > p.DataA) return false;
  // The phase asked at the parameters, as the fill of the list applies it.
  return !ParametriDocumento.GestisciFasi || p.FaseOEsportati <= 0 || t.FaseLavorazione == p.FaseOEsportati;
}

}  // namespace qoRiepilReg

void TFormRiepil::CostruisciRegistro() {
  using namespace qoRiepilReg;
  DataScelta() = ComboBox_DataReg.ItemIndex;
  TuttiDati() = CheckBox_TuttiDati.Checked;
  const int32_t anno = DocAttivo.AnnoLavoro;
  DocAttivo.AnnoLavoro = PrimoAnno;
  const int domande = ContaDomandeDefinite();
  TStringGrid& g = JvSg3;
  ColRisposteReg = ParametriDocumento.GestisciRitenuta ? 11 : 9;
  g.ColCount = CheckBox_TuttiDati.Checked ? ColRisposteReg + domande : 9;
  // Every cell emptied (each column an empty text) before the rows are counted in: the register
  // is given to the grid as one text per column when it is whole.
  for (int c = 0; c < g.ColCount; ++c) g.SetColText(c, {}, {});
  int righe = RigheRegistro + 23;
  g.RowCount = righe;
  g.FixedRows = 1;
  g.FixedCols = 0;
  g.LeftCol = 0;
  TColonneDiTesto testi(g.ColCount, static_cast<size_t>(righe));
  static const char* const kTitoli[] = {"Data Reg", "Tipo Doc", "Ragione Sociale", "N.Prot", "N.Doc",
                                        "Data Doc", "%IVA",     "Imponibile",      "Imposta"};
  for (int c = 0; c < 9; ++c) testi.Cella(c, 0, kTitoli[c]);
  if (CheckBox_TuttiDati.Checked) {
    if (ColRisposteReg == 11) testi.Cella(9, 0, "Rit.Acc."), testi.Cella(10, 0, "Contrib.");
    for (int i = 0; i < domande; ++i)
      testi.Cella(ColRisposteReg + i, 0, ParametriDocumento.DatiTestataDoc[i].DidascaliaDato);
  }
  SommeAliquote.clear();
  EsenteRegistro = RitenutaRegistro = ContributoRegistro = 0;
  RicostruireRegistro = false;

  // The included documents in the order of the list, or of its last sort; by the chosen date,
  // the documents of the period and of the year before it, each then taken by that date.
  const int scelta = ComboBox_DataReg.ItemIndex;
  const bool perData = PerDataScelta(scelta);
  const RecParametriRiepilogo& par = ParametriRiepilogo;
  int32_t primoAnno = PrimoAnno;
  RecListaDoc* propria = nullptr;
  if (perData) {
    primoAnno = std::min(PrimoAnno, par.AnnoDa - 1);
    CreaListaDocumenti(propria, par.NumDa, par.NumA, 1, 99999999, par.FiltroStampati, par.FiltroStato,
                       par.FiltroScaricati, primoAnno, std::max(UltimoAnno, par.AnnoA), false);
  }
  const int32_t ultimoAnno = perData ? std::max(UltimoAnno, par.AnnoA) : UltimoAnno;
  DocAttivo.AnnoLavoro = PrimoAnno;
  std::vector<RecListaDoc*> nodi;
  for (RecListaDoc* d = perData ? propria : StatoRiepilogo.ListaDocumentiRiepilogo; d; d = d->Psucc)
    if (perData || d->Incluso) nodi.push_back(d);
  if (!OrdineRegistro.empty()) {
    std::map<std::pair<int32_t, int32_t>, size_t> posto;
    for (size_t i = 0; i < OrdineRegistro.size(); ++i) posto.emplace(OrdineRegistro[i], i);
    std::vector<std::pair<size_t, RecListaDoc*>> chiavi;
    for (RecListaDoc* d : nodi) {
      auto it = posto.find({d->Anno, d->Progressivo});
      chiavi.emplace_back(it == posto.end() ? OrdineRegistro.size() : it->second, d);
    }
    std::stable_sort(chiavi.begin(), chiavi.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < nodi.size(); ++i) nodi[i] = chiavi[i].second;
  }

  const bool attesa = nodi.size() > 500;
  if (attesa) ApriFinestraAttesa("Registro", true);
  Scrittura scrivi(*this, testi, righe, domande);
  std::vector<std::pair<RecTestataDoc, int32_t>> letti;  // a year's headers, with their numbers
  int r = 1;
  size_t fatti = 0;
  for (int32_t a = primoAnno; a <= ultimoAnno; ++a) {
    DocAttivo.AnnoLavoro = a;
    if (BloccaDocumentiLettura()) continue;
    TQorFile f, chiavi;
    if (f.OpenRead(CreaNomeFileDoc("TST", false), DIM_TESTATA_DOC)) {
      chiavi.OpenRead(CreaNomeFileDoc("KEY", false), DIM_CHIAVE_DOC);
      TRecordInBlocchi testate(f), blocchiChiavi(chiavi);
      const int risposte = CheckBox_TuttiDati.Checked ? domande : 0;
      letti.clear();
      std::vector<RecListaDoc*> dellAnno;
      for (RecListaDoc* d : nodi)
        if (d->Anno == a) dellAnno.push_back(d);
      PercorriTestate(blocchiChiavi, dellAnno, [&](RecListaDoc& d) {
        if (attesa && ++fatti % 100 == 0) AvanzaAttesa(static_cast<int>(fatti), static_cast<int>(nodi.size()));
        const char* p = testate.Record(d.RecordTestata);
        if (!p) return true;
        LeggiTestataRiepilogo(p, false, risposte);
        if (perData && !NelPeriodoScelto(TestataDoc, scelta)) return true;
        letti.push_back({TestataDoc, d.Progressivo});
        return true;
      });
      f.Close();
    }
    SbloccaDocumenti();
    // With gifts billed at their VAT, what the client does not pay is in the lines: each
    // document is read whole once its header is in, outside the pass over the headers.
    for (const auto& [testata, numero] : letti) {
      DocAttivo.NumDocAttivo = numero;
      RecNonAddebitato nonAddebitato;
      if (ParametriSys.IvaOmaggiOk && LeggiDocumento()) nonAddebitato = ValoreNonAddebitatoDocumento();
      TestataDoc = testata;
      scrivi.Documento(r, nonAddebitato);
    }
  }
  if (attesa) LiberaFinestraAttesa();
  SvuotaListaDocumenti(propria);
  DocAttivo.AnnoLavoro = anno;

  if (CheckBox_TotaliReg.Checked) {
    if (r + static_cast<int>(SommeAliquote.size()) + 4 >= righe) righe = r + static_cast<int>(SommeAliquote.size()) + 4 + 14;
    for (int c = 0; c < g.ColCount; ++c) testi.Cella(c, r, c == 2 ? "--- TOTALI ---" : "---");
    ++r;
    for (const SommaAliquota& s : SommeAliquote) {
      if (s.Aliquota == 0 && s.Imponibile == 0) continue;
      testi.Cella(2, r, DescrizioneCodice(s.Aliquota));
      testi.Cella(6, r, AliquotaMostrata(s.Aliquota));
      testi.Cella(7, r, Importo(s.Imponibile));
      testi.Cella(8, r, Importo(s.Iva));
      ++r;
    }
    if (EsenteRegistro != 0) {
      testi.Cella(2, r, "Esente");
      testi.Cella(6, r, "0");
      testi.Cella(7, r, Importo(EsenteRegistro));
      ++r;
    }
    if (CheckBox_TuttiDati.Checked) {
      bool altri = RitenutaRegistro != 0 || ContributoRegistro != 0;
      std::vector<std::string> risposte(static_cast<size_t>(domande));
      const int ultimaDoc = r - 1;
      for (int i = 0; i < domande; ++i) {
        double somma = 0;
        bool numeri = true;
        for (int k = 1; k <= ultimaDoc && numeri; ++k) {
          const std::string cella(testi.Letta(ColRisposteReg + i, k));
          if (TogliSpazi(cella).empty() || testi.Letta(2, k).starts_with("---")) continue;
          bool errore = false;
          somma += LeggiNumero(cella, FormatoImporti, errore);
          numeri = !errore;
        }
        if (numeri && somma != 0) {
          risposte[static_cast<size_t>(i)] = Importo(somma);
          altri = true;
        }
      }
      if (altri) {
        testi.Cella(2, r, "Altri Totali");
        if (ColRisposteReg == 11) {
          testi.Cella(9, r, Importo(RitenutaRegistro));
          testi.Cella(10, r, Importo(ContributoRegistro));
        }
        for (int i = 0; i < domande; ++i) testi.Cella(ColRisposteReg + i, r, risposte[static_cast<size_t>(i)]);
        ++r;
      }
    }
  }
  g.RowCount = righe;
  testi.Consegna(g);
  AdattaColonneGrigliaJv(g, 0, g.ColCount - 1, 0, g.RowCount - 1, -1, false);
}

void TFormRiepil::StampaRegistro(TObject*) {
  TStringGrid& g = JvSg3;
  int ultima = 0;
  for (int r = g.RowCount - 1; r > 0 && ultima == 0; --r)
    if (!TogliSpazi(g.Cells(2, r)).empty() || !TogliSpazi(g.Cells(3, r)).empty() || !TogliSpazi(g.Cells(7, r)).empty())
      ultima = r;
  std::set<int> testo = {0, 1, 2, 5};
  for (int c = ColRisposteReg; c < g.ColCount; ++c)
    if (c >= 9 && !(ColRisposteReg == 11 && c < 11)) testo.insert(c);
  StampaDatiGriglia(g, 22, 0, g.ColCount - 1, 0, ultima, 0, testo, qoRiepilReg::FlagStampa(), Edit_TitoloReg.Text, "");
}

void TFormRiepil::CambioRegistro(TObject*) {
  if (CheckBox_AutoReg.Checked) CostruisciRegistro();
}

void TFormRiepil::CambioAuto(TObject*) { BitBtn_Aggiorna.Visible = !CheckBox_AutoReg.Checked; }

void TFormRiepil::AggiornaRegistro(TObject*) { CostruisciRegistro(); }

// The register's controls from the side's settings (at opening), and back into them (at closing).
void ImpostaRegistroRiepilogo(TFormRiepil& f, bool apertura) {
  using namespace qoRiepilReg;
  if (apertura) {
    f.ComboBox_DataReg.Style = csDropDownList;
    f.ComboBox_DataReg.Items.Clear();
    f.ComboBox_DataReg.Items.Add("Data Documento");
    f.ComboBox_DataReg.Items.Add("Data Registrazione");
    if (Acquisti()) f.ComboBox_DataReg.Items.Add("Data Competenza");
    f.ComboBox_DataReg.ItemIndex = std::clamp(DataScelta(), 0, f.ComboBox_DataReg.Items.Count() - 1);
    f.Edit_TitoloReg.Text = Titolo().empty() ? (Acquisti() ? "Registro Acquisti" : "Registro Vendite") : Titolo();
    f.CheckBox_TuttiDati.Checked = TuttiDati();
    f.CheckBox_TotaliReg.Checked = true;
    f.CheckBox_AutoReg.Checked = true;
    f.BitBtn_Aggiorna.Visible = false;
    return;
  }
  // Another station's settings are kept but for this side's three.
  const std::string titolo = f.Edit_TitoloReg.Text, flag = FlagStampa();
  const int data = f.ComboBox_DataReg.ItemIndex;
  CaricaParametriMulti();
  Titolo() = titolo;
  FlagStampa() = flag;
  DataScelta() = std::max(0, data);
  SalvaParametriMulti();
  TuttiDati() = f.CheckBox_TuttiDati.Checked;
}
