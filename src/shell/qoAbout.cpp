/*
 * Builds and runs the modal About dialog. ApriVersione creates the form on the stack, the
 * constructor lays it out from the kControlli table, and the texts and button visibility that
 * depend on the product are set before ShowModal. The icon is loaded later, in FormShow, when the
 * window appears. The links and the manual and lesson buttons hand over to functions of other
 * modules, while the start-up preference travels from UltPgm into CheckBox1 and back after the
 * window closes.
 */
#include "shell/qoAbout.h"

#include <cstdio>

#include "archive/qoParUltProgramma.h"
#include "archive/qoglDoc.h"
#include "common/HelpHtml.h"
#include "common/qoCartProg.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoVdMulti.h"
#include "common/qoVisMes.h"
#include "platform/gfx/Graphics.h"
#include "platform/os/Encoding.h"
#include "common/qoUtilGr.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"
#include "shell/Qor_PgmComandi.h"
#include "shell/qoAboutForm.h"

namespace qoAbout {
namespace {

using F = TAboutBox;
// Distance between the left edges of neighbouring buttons: the width plus a gap of 6. The second
// starts at 8 plus one step, the third at 8 plus two.
constexpr int kPassoBottoni = kLarghezzaBottone + 6;
// The row of BitBtn1 computes its left edge from the literal 420, so a new Larghezza has to be
// carried over there.
constexpr DatiFinestra kFinestra{.Nome = "AboutBox", .Caption = "Versione", .Larghezza = 420, .Altezza = 330,
                                 .Bordo = bsDialog, .Posizione = poScreenCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::ProgramIcon>(nullptr, 16, 16, 64, 64).Con([](TImage& i) { i.Stretch = true; }),
    Ctrl<&F::ProductName>(nullptr, 96, 18, 300, 24).Con([](TLabel& l) {
      l.Font.Size = 16;
      l.Font.Style = fsBold;
      l.ParentFont = false;
    }),
    Ctrl<&F::Version>("Versione per Linux", 96, 50, 300, 16),
    Ctrl<&F::Comments>(nullptr, 96, 70, 300, 16),
    Ctrl<&F::Label4>(nullptr, 16, 104, 390, 16),
    Ctrl<&F::Label_Sito>(nullptr, 16, 124, 390, 16),
    Ctrl<&F::Label_Email>("Scrivi una e-mail per informazioni", 16, 144, 390, 16)
        .Con([](TLabel& l) { l.Cursor = crHandPoint; })
        .Clic<&F::Label_EmailClick>(),
    Ctrl<&F::Label_acq>("Aggiornamenti online", 16, 170, 200, 16)
        .Con([](TLabel& l) {
          l.Cursor = crHandPoint;
          l.Font.Color = clBlue;
          l.Font.Style = fsUnderline;
          l.ParentFont = false;
        })
        .Clic<&F::Label_acqClick>(),
    Ctrl<&F::Label_Memoria>("Memoria:", 16, 196, 60, 16).Nascosta().Al<&TControl::OnDblClick, &F::Label_MemoriaDblClick>(),
    Ctrl<&F::Label_Memoria1>(nullptr, 80, 196, 150, 16).Nascosta(),
    Ctrl<&F::Label_Memoria2>(nullptr, 240, 196, 150, 16).Nascosta(),
    Ctrl<&F::CheckBox1>("Mostra questa finestra all'avvio del programma", 16, 250, 390, 17),
    Ctrl<&F::BitBtn2>("Video corsi", 8, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel2>().Clic<&F::BitBtn2Click>(),
    Ctrl<&F::BitBtn3>("Corsi online", 8 + kPassoBottoni, 8, kLarghezzaBottone, kAltezzaBottone)
        .Su<&F::Panel2>()
        .Clic<&F::BitBtn3Click>(),
    Ctrl<&F::JvXPButton1>("Visualizza Manuale", 8 + 2 * kPassoBottoni, 8, 120, kAltezzaBottone)
        .Su<&F::Panel2>()
        .Clic<&F::JvXPButton1Click>(),
    Ctrl<&F::BitBtn1>("Chiudi", 420 - kLarghezzaBottone - 8, 8, kLarghezzaBottone, kAltezzaBottone)
        .Su<&F::Panel2>()
        .Ancora(akRight | akBottom)
        .Con([](TBitBtn& b) { b.Kind = bkClose; })
        .Clic<&F::BitBtn1Click>(),
};

}  // namespace
}  // namespace qoAbout

std::string NomeProdottoSpaziato() {
  std::string r;
  // The one-character string is needed because c + " " would be pointer arithmetic. The last
  // letter brings its own blank, so "QOR" and "8" end up with three blanks between them.
  for (char c : Prodotto.SiglaProdotto) r += std::string(1, c) + " ";
  return r + "  " + Prodotto.VersioneProdotto;
}

TAboutBox::TAboutBox() : TForm("TAboutBox") {
  Cornice.Collega(*this, Panel2, JvGradient1, {.Annulla = &BitBtn1});
  Cornice.OnShow = Evento(this, &TAboutBox::FormShow);
  DisponiFinestra(*this, qoAbout::kFinestra, qoAbout::kControlli);
}

void TAboutBox::FormShow(TObject*) {
  const std::string icona = PercorsoProgramma(Prodotto.FileIconaProdotto);
  if (FileExists(icona)) {
    auto p = std::make_shared<TPicture>();
    // The file is read into a separate picture that is assigned only after a successful load, so
    // an unreadable icon leaves ProgramIcon as it was, just as a missing one does.
    if (p->TryLoadFromFile(icona)) ProgramIcon.Picture = p;
  }
}

void TAboutBox::BitBtn2Click(TObject*) { MostraFilmati(); }

void TAboutBox::BitBtn3Click(TObject*) {
  // While nothing is assigned to ApriVideoCorsi the click does nothing.
  if (ApriVideoCorsi) ApriVideoCorsi();
}

void TAboutBox::JvXPButton1Click(TObject*) { ApriGuidaIndice(); }

void TAboutBox::BitBtn1Click(TObject*) { Close(); }

void TAboutBox::Label_acqClick(TObject*) { ApriAggiornamenti(); }

// No support mailbox ships: the mail opens with the recipient empty, as from the "Help" menu.
void TAboutBox::Label_EmailClick(TObject*) { ScriviRichiestaInformazioni(); }

void TAboutBox::Label_MemoriaDblClick(TObject*) {
  Label_Memoria1.Visible = true;
  Label_Memoria2.Visible = true;
}

void ApriVersione() {
  TAboutBox f;
  f.ProductName.Caption = NomeProdottoSpaziato();
  std::string data;
  LeggiDataProgramma(data);
  f.Comments.Caption = "Aggiornata al " + data;
  // ProdottoPrincipale decides three things that belong together: this wording, the site named
  // below it and whether BitBtn3 is offered.
  f.Label4.Caption = Prodotto.ProdottoPrincipale ? "Per aggiornamenti e videocorsi visitate il sito:"
                                                 : "Per aggiornamenti visitate il sito:";
  f.Label_Sito.Caption = Prodotto.ProdottoPrincipale ? "www.qorvane.it" : "www.tarvolia.it";
  f.BitBtn2.Visible = ControllaFilmati();
  f.BitBtn3.Visible = Prodotto.ProdottoPrincipale;
  f.CheckBox1.Checked = UltPgm.MostraVersioneAvvio;
  f.ShowModal();
  // The result of ShowModal is not looked at, so the preference is kept however the window was
  // closed.
  UltPgm.MostraVersioneAvvio = f.CheckBox1.Checked;
}
