/*
 * Sorts an archive's linked list of elements on one or two fields and, if anything moved, rewrites
 * the archive and loads it again. The window turns the chosen list entries into field numbers and
 * passes them to OrdinaArchivio, which can also be called without a window. The sort settings sit
 * in the global Ordinamento, which the key and comparison functions read, so it must be filled
 * before any comparison and serves one sort at a time.
 */
#include "archive/qoArOrdi.h"

#include <chrono>

#include "archive/qoArOrdiForm.h"
#include "archive/qoArcCar.h"
#include "archive/qoDatPwo.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/os/Clock.h"
#include "platform/ui/Layout.h"

StatoOrdinamento Ordinamento;
// Set only while BitBtn1Click runs the sort; when it is null, OrdinaArchivio shows the waiting
// message instead of the progress bar.
TFormArOrdi* FinestraOrdinamento = nullptr;

namespace qoArOrdi {
namespace {

// Limit of the whole key, both fields together: elements that differ only beyond byte 255 count as
// equal.
constexpr size_t kMaxChiave = 255;

// A numeric field is filled with zeros to its field width so that byte order follows the value: in
// a width of 5, "00012" comes before "00100", while "12" would come after "100".
std::string CampoPerChiave(const ELEM* e, int n, bool numerico) {
  std::string campo;
  EstraiCampoRecord(Ordinamento.Archivio, e->STR_ELEM.s, n, campo);
  if (numerico) campo = CompletaZeriSinistra(campo, Ordinamento.Archivio->DatiCampi[n].LunghCampo, true);
  return campo;
}

std::string ChiaveElemento(const ELEM* e) {
  const StatoOrdinamento& o = Ordinamento;
  std::string k;
  if (o.UnCampo)
    k = CampoPerChiave(e, o.Campo1, o.Numerico1);
  else if (o.Numerico1 || o.Numerico2)
    k = CampoPerChiave(e, o.Campo1, o.Numerico1) + CampoPerChiave(e, o.Campo2, o.Numerico2);
  else
    k = CampoPerChiave(e, o.Campo1, false) + CampoPerChiave(e, o.Campo2, false);
  if (k.size() > kMaxChiave) k.resize(kMaxChiave);
  // One numeric field is enough to skip ChiaveOrdinamento for the whole key, the text field
  // included; there, as with Maiuscole on, plain byte order puts "Z" before "a".
  bool numerico = o.Numerico1 || (!o.UnCampo && o.Numerico2);
  if (!o.Maiuscole && !numerico) k = ChiaveOrdinamento(k);
  return k;
}

// Exchanges the contents and leaves Psucc and Pprec alone, so the nodes stay in place and the
// sort's pointers to the last element and the boundary remain good.
void Scambia(ELEM* a, ELEM* b) {
  std::swap(a->CodiceInt, b->CodiceInt);
  std::swap(a->NUM_REC, b->NUM_REC);
  std::swap(a->STR_ELEM.s, b->STR_ELEM.s);
  // The cached number of the automatic code belongs to the text.
  std::swap(a->NumCodAuto, b->NumCodAuto);
}

// 3,725.4 seconds round to 3,725 and give hours 1, minutes 2, seconds 5. Hours are not wrapped at
// 24.
std::string DurataTrascorsa(double secondi) {
  int s = static_cast<int>(Round(secondi));
  return FormattaInteroZero(s / 3600) + ":" + FormattaInteroZero(s / 60 % 60) + ":" + FormattaInteroZero(s % 60);
}

}  // namespace
}  // namespace qoArOrdi

// "7" with length 4 gives "0007", and a blank text gives all zeros. A text already longer is kept
// whole, and at most 89 zeros are added, so results of equal length are assured only for lengths
// up to 89.
std::string CompletaZeriSinistra(const std::string& testo, int lunghezza, bool completa) {
  if (!completa) return testo;
  std::string t = TogliSpazi(testo);
  int mancano = lunghezza - static_cast<int>(t.size());
  if (mancano > 89) mancano = 89;
  if (mancano > 0) t.insert(0, static_cast<size_t>(mancano), '0');
  return t;
}

// True when the pair is out of order and must be exchanged. Equal keys give false in both
// directions: this keeps equal elements in their old order and lets the sort end, since exchanging
// them would go on for ever.
bool ConfrontaElementiOrdina(const ELEM* successivo, const ELEM* precedente) {
  std::string ks = qoArOrdi::ChiaveElemento(successivo);
  std::string kp = qoArOrdi::ChiaveElemento(precedente);
  // Byte order: the keys are Windows-1252 bytes, compared as unsigned characters.
  int c = ks.compare(kp);
  return Ordinamento.Crescente ? c < 0 : c > 0;
}

// Passing the same field twice sorts on that field alone. Without daFinestra a refused call
// returns silently. An ELEM pointer held by the caller may show another record afterwards, because
// contents move between nodes.
void OrdinaArchivio(RecArchivio* archivio, int campo1, int campo2, bool crescente, bool daFinestra) {
  if (!archivio || !archivio->PE) {
    if (daFinestra) MostraErrore("Archivio senza elementi");
    return;
  }
  if (!archivio->PE->Psucc) return;
  // Exchanges move texts between nodes: the look-up tables are made again after the sort.
  AnnullaIndice(archivio);
  if (campo1 < 1 || campo1 > archivio->Arita || campo2 < 1 || campo2 > archivio->Arita) {
    if (daFinestra) MostraErrore("Campi da ordinare non definiti");
    return;
  }
  // Copied now, so that the reload at the end does not take the name from the very record it is
  // filling.
  const std::string nome = archivio->NOME_ARCH7;
  StatoOrdinamento& o = Ordinamento;
  o = StatoOrdinamento{};
  o.Archivio = archivio;
  o.Campo1 = campo1;
  o.Campo2 = campo2;
  o.UnCampo = campo1 == campo2;
  o.Numerico1 = archivio->DatiCampi[campo1].NUMOK == 1;
  o.Numerico2 = archivio->DatiCampi[campo2].NUMOK == 1;
  o.Crescente = crescente;

  TFormArOrdi* f = daFinestra ? FinestraOrdinamento : nullptr;
  const auto inizio = std::chrono::steady_clock::now();
  int conta = 0;
  for (const ELEM* e = archivio->PE; e; e = e->Psucc) ++conta;
  if (f) {
    o.Maiuscole = f->CheckBox2.Checked;
    f->ProgressBar1.Position = 0;
    // The bar moves one step per pass and there are at most as many passes as elements, so 100
    // elements give a maximum of 110. Most sorts need fewer, and the bar is set to full at the
    // end.
    f->ProgressBar1.Max = static_cast<int>(Round(conta * 1.1));
    f->ProgressBar1.Visible = true;
    f->ProgressBar1.Changed();
  } else {
    o.Maiuscole = false;
    MostraAttesa("Ordino Archivio " + LeggiNomeArchivio(archivio));
  }

  // Bubble sort: each pass walks from the last element back to the boundary; the next pass stops
  // at the element of this pass's last exchange.
  ELEM* ultimo = archivio->PE;
  while (ultimo->Psucc) ultimo = ultimo->Psucc;
  // Nodes before the boundary are final. With B C A, the first pass carries A to the head, giving
  // A B C, and its last exchange is at the second node; the next pass compares only C with B,
  // exchanges nothing and ends the sort.
  ELEM* confine = archivio->PE;
  bool scambiato = false;
  for (;;) {
    ELEM* ultimoScambio = nullptr;
    for (ELEM* e = ultimo; e != confine && e->Pprec; e = e->Pprec) {
      if (ConfrontaElementiOrdina(e, e->Pprec)) {
        qoArOrdi::Scambia(e, e->Pprec);
        ultimoScambio = e;
        scambiato = true;
      }
    }
    if (f) {
      if (f->ProgressBar1.Position < f->ProgressBar1.Max) {
        f->ProgressBar1.Position = f->ProgressBar1.Position + 1;
        f->ProgressBar1.Changed();
      }
    }
    if (!ultimoScambio) break;
    confine = ultimoScambio;
  }

  // An archive already in order is not written at all.
  if (scambiato) {
    RiscriviArchivio(archivio);
    CaricaArchivio(archivio, nome, false, true);
  }
  if (f) {
    f->ProgressBar1.Position = f->ProgressBar1.Max;
    // The time shown includes the rewriting and the reload.
    double secondi = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    MostraMessaggio("Ordinamento terminato (" + qoArOrdi::DurataTrascorsa(secondi) + ")");
    f->ProgressBar1.Visible = false;
    f->ProgressBar1.Changed();
  } else {
    ChiudiAttesa();
  }
}

// ---------------------------------------------------------------------------------------------
// The window

namespace qoArOrdi {
namespace {

using F = TFormArOrdi;
constexpr DatiFinestra kFinestra{.Caption = "Ordina Archivio", .Larghezza = 420, .Altezza = 262, .Bordo = bsDialog,
                                 .Icone = biSystemMenu, .Posizione = poMainFormCenter};
// A list without free typing, so the text is one of the entries written by Prepara, as
// BitBtn1Click needs to read the position back.
constexpr auto kElenco = [](TComboBox& c) {
  c.Style = csDropDownList;
  c.DropDownCount = 20;
};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Label1>(nullptr, 16, 10, 388, 18).Con([](TLabel& l) {
      l.Font.Style = fsBold;
      l.Font.Size = 10;
      l.ParentFont = false;
    }),
    Ctrl<&F::Label4>(nullptr, 16, 32, 388, 13),
    Ctrl<&F::Label2>("Primo campo rispetto a cui ordinare:", 16, 58, 388, 13),
    Ctrl<&F::ComboBox1>(nullptr, 16, 74, 388, 21).Con(kElenco),
    Ctrl<&F::Label3>("Eventuale secondo campo rispetto a cui ordinare:", 16, 104, 388, 13),
    Ctrl<&F::ComboBox2>(nullptr, 16, 120, 388, 21).Con(kElenco),
    Ctrl<&F::CheckBox1>("Ordinamento crescente", 16, 152, 388, 17),
    Ctrl<&F::CheckBox2>("Maiuscole/minuscole (velocizza l'ordinamento)", 16, 174, 388, 17),
    Ctrl<&F::ProgressBar1>(nullptr, 16, 200, 388, 16),
    Ctrl<&F::BitBtn1>("Ordina", 70, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1n>().Clic<&F::BitBtn1Click>(),
    Ctrl<&F::BitBtn2>("Chiudi", 170, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1n>(),
    Ctrl<&F::BitBtn3>("Help", 270, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1n>().Con([](TBitBtn& b) {
      b.Kind = bkHelp;
    }),
};

}  // namespace
}  // namespace qoArOrdi

TFormArOrdi::TFormArOrdi() : TForm("TFormArOrdi") {
  // Close and Help have no click handler in the table above: they work through Cornice, which
  // receives them here.
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Annulla = &BitBtn2, .Aiuto = &BitBtn3, .Simboli = false});
  Cornice.PaginaGuida = "anagrafica\\ordina_archivio.html";
  DisponiFinestra(*this, qoArOrdi::kFinestra, qoArOrdi::kControlli);
}

// Must run before the window is shown, since BitBtn1Click uses Archivio. The lists follow the
// position p of the active fields, which differs from the field number n; DatiCampi maps each to
// the other.
void TFormArOrdi::Prepara(RecArchivio* archivio) {
  Archivio = archivio;
  std::string nome = LeggiNomeArchivio(archivio);
  Label1.Caption = "Ordina archivio " + nome;
  Label4.Caption = nome + " " + std::to_string(archivio->NUM_EL_ARCH);
  ComboBox1.Items.Clear();
  ComboBox2.Items.Clear();
  const int attivi = archivio->AritaAtt2_0Ana1Ric[0];
  for (int p = 1; p <= attivi && p <= MaxCampiArchivio; ++p) {
    int n = archivio->DatiCampi[p].CorrDaAttANum21_0Ana1Ric[0];
    std::string voce = FormattaInteroZero(p) + "  " + (n >= 1 && n <= archivio->Arita ? archivio->DatiCampi[n].NomeCampo : "");
    ComboBox1.Items.Add(voce);
    ComboBox2.Items.Add(voce);
  }
  // From field number back to position, falling to the first entry when the stored field is
  // undefined or not active. Position 4 becomes ItemIndex 3.
  auto posizione = [&](int n) {
    int p = n >= 1 && n <= archivio->Arita ? archivio->DatiCampi[n].CorrDaNumAAtt12_0Ana1Ric[0] : 0;
    return p >= 1 && p <= attivi ? p : 1;
  };
  ComboBox1.ItemIndex = posizione(archivio->DAT.N1CAMPO_ORDINA) - 1;
  ComboBox2.ItemIndex = posizione(archivio->DAT.N2CAMPO_ORDINA) - 1;
  CheckBox1.Checked = archivio->DAT.ORDINA_CRESCENTE_OK;
  ProgressBar1.Visible = false;
}

void TFormArOrdi::BitBtn1Click(TObject*) {
  // The choice is read back from the position written at the start of each item.
  auto campo = [&](const TComboBox& c) {
    // Three characters hold the number and the blank after it. An unusable number falls back to
    // position 1; the field number found is checked later by OrdinaArchivio.
    int p = LeggiInteroAvvisa(CopiaTesto(c.Text, 1, 3));
    if (p < 1 || p > Archivio->AritaAtt2_0Ana1Ric[0] || p > MaxCampiArchivio) p = 1;
    int n = Archivio->DatiCampi[p].CorrDaAttANum21_0Ana1Ric[0];
    return n;
  };
  int c1 = campo(ComboBox1), c2 = campo(ComboBox2);
  FinestraOrdinamento = this;
  OrdinaArchivio(Archivio, c1, c2, CheckBox1.Checked, true);
  FinestraOrdinamento = nullptr;
  ModalResult = mrOk;
}

// The archives are loaded before Prepara reads their fields and element count. With several users
// the question comes last, because the sort rewrites the archive.
void MostraOrdinaArchivio(RecArchivio* archivio) {
  if (!archivio) return;
  if (!ControllaAccesso(TrovaModuloAnagrafica(archivio->TipoArc7), true, true)) return;
  if (ControllaSoloServer()) return;
  if (!CaricaArchiviTipo(archivio->TipoArc7)) return;
  if (Rete.MultiUtenteOk &&
      !ChiediSiNo("Attenzione! In questa fase nessun altro utente deve essere collegato al programma. Continuo."))
    return;
  TFormArOrdi f;
  f.Prepara(archivio);
  f.ShowModal();
}
