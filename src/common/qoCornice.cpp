/*
 * Gives a dialog its colours, kept place and standard buttons by taking over the form's OnShow and
 * OnHide. Collega notes the parts and Prendi installs the handlers; showing then colours the
 * window, restores its place and fires the window's own OnShow, while hiding saves the place and
 * fires the own OnHide. The handlers hold a pointer to this frame, so it must live as long as the
 * form can call them.
 */
#include "common/qoCornice.h"

#include <algorithm>

#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qoDomandBarra.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

void TCorniceDialogo::Prendi(TForm& finestra, PostoCornice posto, bool colori) {
  finestra_ = &finestra;
  posto_ = posto;
  // This replaces a handler already set on the form, so the window's own one belongs in the
  // frame's OnShow.
  finestra.OnShow = [this, colori](TObject* sender) {
    if (colori) ApplicaColoriFinestra(*finestra_, sfondo_, barra_);
    LeggiPosto();
    Fire(OnShow, sender);
  };
  finestra.OnHide = [this](TObject* sender) {
    SalvaPosto();
    Fire(OnHide, sender);
  };
}

void TCorniceDialogo::LeggiPosto() {
  TForm& f = *finestra_;
  int larghezza = 0, altezza = 0, alto = 0, sinistra = 0;
  switch (posto_) {
    case PostoCornice::Nessuno:
      return;
    case PostoCornice::SoloPosto:
      LeggiPosizioneDialogo(f);
      break;
    case PostoCornice::Conservato:
      if (LeggiPosizioneFinestra(f.Name, larghezza, altezza, alto, sinistra))
        f.SetBounds(sinistra, alto, larghezza, altezza);
      break;
    case PostoCornice::NonMinore:
      // The lower limit is the form's size at this moment: a stored width of 300 against a form of
      // 400 gives 400.
      if (LeggiPosizioneFinestra(f.Name, larghezza, altezza, alto, sinistra))
        f.SetBounds(sinistra, alto, std::max<int>(larghezza, f.Width), std::max<int>(altezza, f.Height));
      break;
    case PostoCornice::Centrato:
      // After a failed read the four values serve as the default rectangle: one 800 wide at left
      // 100 puts a form of 400 at 100 + 200 = 300.
      if (!LeggiPosizioneFinestra(f.Name, larghezza, altezza, alto, sinistra)) {
        const int w = std::min<int>(f.Width, Screen->Width), h = std::min<int>(f.Height, Screen->Height);
        sinistra += (larghezza - w) / 2;
        alto += (altezza - h) / 2;
        larghezza = w;
        altezza = h;
      }
      f.SetBounds(sinistra, alto, larghezza, altezza);
      break;
  }
  // Taken after the bounds are set, so that SalvaPosto hands over the place really given beside
  // the one at hiding.
  apertura_ = f.BoundsRect();
}

void TCorniceDialogo::SalvaPosto() const {
  if (posto_ == PostoCornice::Nessuno) return;
  const TForm& f = *finestra_;
  const TRect& o = apertura_;
  SalvaPosizioneFinestra(f.Name, f.Width, f.Height, f.Top, f.Left, o.Width(), o.Height(), o.Top, o.Left);
}

void TCorniceDialogo::Collega(TForm& finestra, PostoCornice posto, bool colori) { Prendi(finestra, posto, colori); }

void TCorniceDialogo::Collega(TForm& finestra, TPanel& barra, TGradient& sfondo, BottoniCornice bottoni,
                              PostoCornice posto) {
  barra_ = &barra;
  sfondo_ = &sfondo;
  PreparaBarraBottoni(barra, sfondo);
  Prendi(finestra, posto, true);
  if (TButton* b = bottoni.Ok) {
    if (auto* bb = dynamic_cast<TBitBtn*>(b); bb && bottoni.Simboli) bb->Kind = bkOK;
    b->Default = true;
    b->OnClick = [this](TObject*) { finestra_->ModalResult = mrOk; };
  }
  if (TButton* b = bottoni.Annulla) {
    if (auto* bb = dynamic_cast<TBitBtn*>(b); bb && bottoni.Simboli) bb->Kind = bkCancel;
    b->Cancel = true;
    b->OnClick = [this](TObject*) { finestra_->ModalResult = mrCancel; };
  }
  if (TButton* b = bottoni.Aiuto) {
    if (auto* bb = dynamic_cast<TBitBtn*>(b); bb && bottoni.Simboli) bb->Kind = bkHelp;
    b->OnClick = [this](TObject*) {
      if (PaginaGuida.empty())
        ApriGuidaIndice();
      else
        ApriGuida(PaginaGuida);
    };
  }
}

