#include "common/qoCornice.h"

#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qoDomandBarra.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

void TCorniceDialogo::Collega(TForm& finestra, TPanel& barra, TGradient& sfondo, BottoniCornice bottoni) {
  finestra_ = &finestra;
  barra_ = &barra;
  sfondo_ = &sfondo;
  PreparaBarraBottoni(barra, sfondo);
  finestra.OnShow = [this](TObject* sender) {
    ApplicaColoriFinestra(*finestra_, sfondo_, barra_);
    Fire(OnShow, sender);
  };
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

