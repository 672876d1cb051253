/*
 * Shows one modal box for both questions and messages, with the answer passed through the shared
 * RisultatoDomanda. ChiediDomanda and MostraMessaggioOk build a new form, fit it to the text,
 * arrange its buttons, clear the answer and run ShowModal; a button's click stores its number and
 * closes the box. The answers are 1 for yes, 2 for no, 3 for all and 0 for cancel or a box closed
 * without a button. The shorter routines wrap these two, and MostraErrore also adds a line to the
 * error log.
 */
#include "common/qoDomand.h"
#include "common/qoServizi.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/qoCartProg.h"
#include "common/qoColori.h"
#include "common/qoDomandBarra.h"
#include "common/qoDomandForm.h"
#include "common/qoDataOra.h"
#include "common/qolibTxt.h"
#include "platform/os/Beep.h"
#include "platform/os/Encoding.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"

int RisultatoDomanda = 0;
void AzzeraStatoDomanda() { RisultatoDomanda = 0; }
QOR_AZZERAMENTO(kAzzeraBase, AzzeraStatoDomanda);

namespace qoDomand {
namespace {

// Four slots 86 apart; ChiediDomanda reuses them when it closes up the buttons left.
constexpr int kLeftSi = 28, kLeftNo = 114, kLeftTutti = 200, kLeftAnnulla = 286;

using F = TFormDomand;
constexpr DatiFinestra kFinestra{.Larghezza = 392, .Altezza = 225, .Bordo = bsDialog, .Icone = biSystemMenu,
                                 .Posizione = poMainFormCenter};
// The four pictures stand in one place: MostraIconaDomanda shows one of them.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Image1_pi>(nullptr, 172, 12, 48, 48).Nascosta().Con([](TImage& i) { i.StockIcon = siQuestion; }),
    Ctrl<&F::Image_Ok>(nullptr, 172, 12, 48, 48).Nascosta().Condivide<&F::Image1_pi>().Con([](TImage& i) {
      i.StockIcon = siInformation;
    }),
    Ctrl<&F::Image_fr>(nullptr, 172, 12, 48, 48).Nascosta().Condivide<&F::Image1_pi>().Con([](TImage& i) {
      i.StockIcon = siWarning;
    }),
    Ctrl<&F::Image_Er>(nullptr, 172, 12, 48, 48).Nascosta().Condivide<&F::Image1_pi>().Con([](TImage& i) {
      i.StockIcon = siError;
    }),
    Ctrl<&F::Label1>(nullptr, 12, 66, 368, 88).Ancora(akLeft | akTop | akRight | akBottom).Con([](TLabel& l) {
      l.Alignment = taCenter;
      l.WordWrap = true;
      l.AutoSize = false;
      l.Font.Size = 10;
    }),
    Ctrl<&F::CheckBox1>("Messaggio letto", 145, 158, 120, 17).Ancora(akBottom).Clic<&F::CheckBox1Click>(),
    Ctrl<&F::Button1_si>("&Si", kLeftSi, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1n>().Clic<&F::Button1_siClick>(),
    Ctrl<&F::Button2_no>("&No", kLeftNo, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1n>().Clic<&F::Button2_noClick>(),
    Ctrl<&F::Button3_tutti>("&Tutti", kLeftTutti, 8, kLarghezzaBottone, kAltezzaBottone)
        .Su<&F::Panel1n>()
        .Clic<&F::Button3_tuttiClick>(),
    Ctrl<&F::Button4_annulla>("&Annulla", kLeftAnnulla, 8, kLarghezzaBottone, kAltezzaBottone)
        .Su<&F::Panel1n>()
        .Clic<&F::Button4_annullaClick>(),
};

}  // namespace
}  // namespace qoDomand

// The question box lies below the help (which asks questions itself): it lays its bar and takes its
// colours by hand rather than through the dialog frame.
TFormDomand::TFormDomand() : TForm("TFormDomand") {
  FormStyle = fsStayOnTop;
  PreparaBarraBottoni(Panel1n, JvGradient1);
  DisponiFinestra(*this, qoDomand::kFinestra, qoDomand::kControlli);
  OnShow = Evento(this, &TFormDomand::FormShow);
  // The form must see the arrow keys before the focused button does, or FormKeyDown could not move
  // along the row.
  KeyPreview = true;
  OnKeyDown = [this](TObject* s, uint16_t& k, TShiftState sh) { FormKeyDown(s, k, sh); };
  // Focus also moves by Tab or mouse, so each button renews the Enter mark when entered.
  for (TButton* b : {&Button1_si, &Button2_no, &Button3_tutti, &Button4_annulla})
    b->OnEnter = Evento(this, &TFormDomand::BottoneEnter);
}

void TFormDomand::FormShow(TObject*) {
  ApplicaColoriFinestra(*this, &JvGradient1, &Panel1n);
  // Comes before the choice of focus, which needs to know whether the first button is enabled.
  AggiornaBottoneSi();
  if (Button1_si.Visible && Button1_si.Enabled && !dynamic_cast<TButton*>(ActiveControl)) ActiveControl = &Button1_si;
  MarcaBottoneInvio();
}

void TFormDomand::MarcaBottoneInvio() {
  TButton* invio = dynamic_cast<TButton*>(ActiveControl);
  // With focus on no usable button the first one takes the mark, even while it is still disabled.
  if (!invio || !invio->Visible || !invio->Enabled) invio = &Button1_si;
  for (TButton* b : {&Button1_si, &Button2_no, &Button3_tutti, &Button4_annulla}) {
    const bool marcato = b == invio;
    b->Default = marcato;
    // The font is reset on every button first, which removes the bold left by an earlier mark.
    b->Font = TFont{};
    if (marcato) {
      b->Font = Panel1n.EffectiveFont();
      b->Font.Style = static_cast<TFontStyles>(b->Font.Style | fsBold);
    }
  }
}

void TFormDomand::BottoneEnter(TObject*) { MarcaBottoneInvio(); }

void TFormDomand::FormKeyDown(TObject*, uint16_t& Key, TShiftState Shift) {
  if (Shift & (ssCtrl | ssAlt)) return;
  const bool avanti = Key == VK_RIGHT || Key == VK_DOWN;
  if (!avanti && Key != VK_LEFT && Key != VK_UP) return;
  // The buttons shown, left to right.
  std::vector<TButton*> fila;
  for (TButton* b : {&Button1_si, &Button2_no, &Button3_tutti, &Button4_annulla})
    if (b->Visible && b->Enabled) fila.push_back(b);
  // Ordered by actual position, since ChiediDomanda moves the buttons from their designed slots.
  std::sort(fila.begin(), fila.end(), [](TButton* a, TButton* b) { return a->Left < b->Left; });
  if (fila.empty()) return;
  // Clearing the key stops the focused control from acting on the same arrow again.
  Key = 0;
  const auto qui = std::find(fila.begin(), fila.end(), dynamic_cast<TButton*>(ActiveControl));
  const int n = static_cast<int>(fila.size());
  // When no button has the focus, -1 makes a forward step land on the first button and 0 makes a
  // backward step land on the last.
  const int i = qui == fila.end() ? (avanti ? -1 : 0) : static_cast<int>(qui - fila.begin());
  // The row wraps at both ends. The n is added because a C++ remainder keeps its sign: one step
  // back from 0 among 3 buttons is -1, and -1 + 3 gives 2, the last.
  fila[static_cast<size_t>(((i + (avanti ? 1 : -1)) % n + n) % n)]->SetFocus();
  MarcaBottoneInvio();
}

void TFormDomand::Button1_siClick(TObject*) {
  RisultatoDomanda = 1;
  Close();
}
void TFormDomand::Button2_noClick(TObject*) {
  RisultatoDomanda = 2;
  Close();
}
void TFormDomand::Button3_tuttiClick(TObject*) {
  RisultatoDomanda = 3;
  Close();
}
void TFormDomand::Button4_annullaClick(TObject*) {
  RisultatoDomanda = 0;
  Close();
}
void TFormDomand::CheckBox1Click(TObject*) { AggiornaBottoneSi(); }

// The first button is tied to the tick even when the box is hidden, so whoever shows the form must
// set CheckBox1.
void TFormDomand::AggiornaBottoneSi() { Button1_si.Enabled = CheckBox1.Checked; }

// Picture 0 is the question, 1 information, 2 warning and 3 error; another number hides them all.
// The centring uses the present width, so call this after AdattaAlTesto.
void TFormDomand::MostraIconaDomanda(int tipo) {
  TImage* immagini[] = {&Image1_pi, &Image_Ok, &Image_fr, &Image_Er};
  for (int i = 0; i < 4; ++i) {
    immagini[i]->Visible = (i == tipo);
    immagini[i]->Left = (ClientWidth() - immagini[i]->Width) / 2;
  }
}

namespace qoDomand {
void AdattaAlTesto(TFormDomand& f, const std::string& testo);
}

int ChiediDomanda(const std::string& caption, const std::string& domanda, bool mostraTutti, bool mostraAnnulla) {
  TFormDomand f;
  f.Caption = caption;
  f.Label1.Caption = domanda;
  // A long question shows whole, as a long message does; the buttons stay in the middle.
  const int larghezza = f.ClientWidth();
  qoDomand::AdattaAlTesto(f, domanda);
  f.Button3_tutti.Visible = mostraTutti;
  f.Button4_annulla.Visible = mostraAnnulla;
  // Close up the buttons that are left.
  if (!mostraTutti && !mostraAnnulla) {
    // With two buttons the second takes the last slot, 286, opposite the first at 28.
    f.Button2_no.Left = qoDomand::kLeftAnnulla;
  } else if (mostraAnnulla && !mostraTutti) {
    // The middle one of three goes to 200 - 38 = 162, between 28 and 286.
    f.Button2_no.Left = qoDomand::kLeftTutti - 38;
  } else if (mostraTutti && !mostraAnnulla) {
    f.Button2_no.Left = qoDomand::kLeftTutti - 38;
    f.Button3_tutti.Left = qoDomand::kLeftAnnulla;
  }
  // Done after the closing up, which sets absolute positions. A box widened by 248 moves each
  // button by 124.
  if (const int sposta = (f.ClientWidth() - larghezza) / 2; sposta > 0)
    for (TButton* b : {&f.Button1_si, &f.Button2_no, &f.Button3_tutti, &f.Button4_annulla}) b->Left += sposta;
  f.MostraIconaDomanda(0);
  // Closing the window without a button leaves this 0, so the caller gets cancel and not an
  // earlier answer.
  RisultatoDomanda = 0;
  f.CheckBox1.Visible = false;
  // Ticked though hidden: otherwise AggiornaBottoneSi would disable the yes button at showing.
  f.CheckBox1.Checked = true;
  f.ShowModal();
  return RisultatoDomanda;
}

// "No" and a box closed without an answer both give false.
bool ChiediSiNo(const std::string& domanda) { return ChiediDomanda("", domanda, false, false) == 1; }

// Gives 1 to save, 2 to go on without saving, 0 to cancel.
int ChiediSalvaModifiche() { return ChiediDomanda("", "Salvare le modifiche", false, true); }

bool ConfermaCancellaRighe() { return ChiediSiNo("Confermi la cancellazione di tutte le righe"); }

bool ConfermaRiscrittura(const std::string& nomeFile) {
  // With no such file there is nothing to overwrite, so the answer is yes without a question.
  if (!FileExists(nomeFile)) return true;
  return ChiediSiNo("Confermi riscrittura " + nomeFile);
}

namespace qoDomand {
// A message of many lines (a list of documents or of faults) widens and lengthens the box, up to
// the screen, instead of being cut at its sixth line. Lines are reckoned at an average letter.
void AdattaAlTesto(TFormDomand& f, const std::string& testo) {
  constexpr int kLettera = 7, kRiga = 17;
  const auto righe = [&](int larghezza) {
    int n = 0;
    size_t da = 0;
    // The test is <= so that an empty text counts as one line and a final line break adds an empty
    // one.
    while (da <= testo.size()) {
      const size_t a = std::min(testo.find('\n', da), testo.size());
      // Rounds up, with at least 1 for a blank line: 100 letters make 700 pixels, and at width 368
      // (700 + 367) / 368 gives 2 lines.
      n += std::max<int>(1, static_cast<int>(((a - da) * kLettera + static_cast<size_t>(larghezza) - 1) /
                                             static_cast<size_t>(std::max(1, larghezza))));
      da = a + 1;
    }
    return n;
  };
  // The designed label is 88 high: five lines take 85 and fit, six take 102 and do not.
  if (righe(f.Label1.Width) * kRiga <= f.Label1.Height) return;
  const int schermoL = Screen ? Screen->Width : 1024, schermoA = Screen ? Screen->Height : 768;
  const int larga = std::min(640, schermoL - 40);
  // Widening comes first: the label is anchored on both sides and grows along, so the lines are
  // counted again at the new width. Ten lines then need 170 - 88 = 82 more in height.
  if (larga > f.Width) f.Width = larga;
  const int manca = righe(f.Label1.Width) * kRiga - f.Label1.Height;
  // The height stops at 80 below the screen's, 688 on a screen of 768, but the inner maximum keeps
  // it from shrinking under its present value.
  if (manca > 0) f.Height = std::min(f.Height + manca, std::max<int>(f.Height, schermoA - 80));
}
}  // namespace qoDomand

void MostraMessaggioOk(const std::string& caption, const std::string& testo, bool conConferma) {
  TFormDomand f;
  f.Caption = caption;
  f.Label1.Caption = testo;
  qoDomand::AdattaAlTesto(f, testo);
  f.Button1_si.Caption = "&Ok";
  f.Button2_no.Visible = false;
  f.Button3_tutti.Visible = false;
  f.Button4_annulla.Visible = false;
  // The picture follows the words of the text, in either case. "ERROR" is tried first, so a
  // warning that mentions an error gets the error picture.
  std::string su = Maiuscolo(testo);
  if (su.find("ERROR") != std::string::npos)
    f.MostraIconaDomanda(3);
  else if (su.find("ATTENZION") != std::string::npos)
    f.MostraIconaDomanda(2);
  else
    f.MostraIconaDomanda(1);
  f.Button1_si.Left = (f.ClientWidth() - f.Button1_si.Width) / 2;
  RisultatoDomanda = 0;
  f.CheckBox1.Visible = conConferma;
  // When confirmation is asked the box starts unticked, and Ok stays disabled until the user ticks
  // it.
  f.CheckBox1.Checked = !conConferma;
  f.ShowModal();
}

void MostraMessaggio(const std::string& testo) { MostraMessaggioOk("", testo, false); }

void MostraAttenzione(const std::string& testo) {
  SystemBeep();
  MostraMessaggioOk("", "Attenzione: " + testo, false);
}

void MostraErrore(const std::string& testo) {
  SystemBeep();
  MostraMessaggioOk("Errore", "Errore: " + testo, false);
  // Runs once the box is closed, so the logged time is that of closing; the text goes in without
  // the "Errore: " prefix.
  RegistraErrore(testo);
}

std::string PercorsoLogErrori() { return PercorsoProgramma("ErrorNumGlobal.tmp"); }

void RegistraErrore(const std::string& testo) { ScriviRigaLog(testo, PercorsoLogErrori(), true); }

void ScriviRigaLog(const std::string& riga, const std::string& nomeFile, bool conOra) {
  std::string linea = riga;
  if (conOra) linea = FormattaDataOraSistema(Now()) + " - " + riga;
  // The line end is written out in full because the file is opened in binary mode. The text's
  // bytes are kept as they are; only the file name is converted to UTF-8.
  linea += "\r\n";
  // A log that cannot be written is skipped: the message has been shown anyway.
  if (FILE* f = std::fopen(Cp1252ToUtf8(nomeFile).c_str(), "ab")) {
    std::fwrite(linea.data(), 1, linea.size(), f);
    std::fclose(f);
  }
}

void InstallaGestoreEccezioni() {
  // Application must already exist. The handlers capture nothing, so they depend on no window's
  // lifetime.
  Application->OnException = [](const std::string& messaggio) { MostraErrore(messaggio); };
  Application->OnQuestion = [](const std::string& domanda) { return ChiediSiNo(domanda); };
}
