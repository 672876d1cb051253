/*
 * Builds the document paths and the updates address that depend on the branding, and shows the
 * information file in a read-only modal window. Prodotto.ProdottoPrincipale makes the choice in
 * the path and address functions, so both brandings need their own name there.
 * MostraFileInformazioni loads the file before showing anything and gives up with an error box if
 * that fails. In the window, zoom and print call the viewer functions shared with qoVisMan, while
 * addresses clicked in the text and the updates link go out through ApriPaginaWeb.
 */
#include "common/qoVisMes.h"

#include <algorithm>

#include "common/HelpHtml.h"
#include "platform/ui/Layout.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoVdMulti.h"
#include "common/qoVisMan.h"
#include "common/qoVisMesForm.h"
#include "common/qolibTxt.h"
#include "common/qoUtilGr.h"
#include "platform/os/QorFile.h"

namespace qoVisMes {
namespace {

using F = TFormVisMes;
constexpr int kLarghezza = 620, kAltezza = 460;  // client area as designed
constexpr int kH = kAltezzaBottone;
constexpr DatiFinestra kFinestra{.Nome = "FormVisMes", .Caption = "Informazioni", .Larghezza = kLarghezza,
                                 .Altezza = kAltezza};
// Shared look of the two clickable labels, handed to Con in the table below. ParentFont is off so
// that the panel's font does not replace the blue underlined one.
constexpr auto kCollegamento = [](TLabel& l) {
  l.Transparent = true;
  l.Font.Style = fsBold | fsUnderline;
  l.Font.Color = clBlue;
  l.ParentFont = false;
  l.Cursor = crHandPoint;
};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::BitBtn2>("Stampa", 8, 8, kLarghezzaBottone, kH).Su<&F::Panel1>().Clic<&F::BitBtn2Click>(),
    Ctrl<&F::Button_Ridc>("-", 101, 8, 30, kH).Su<&F::Panel1>().Suggerisce("Zoom -").Clic<&F::Button_RidcClick>(),
    Ctrl<&F::Button_Ingr>("+", 135, 8, 30, kH).Su<&F::Panel1>().Suggerisce("Zoom +").Clic<&F::Button_IngrClick>(),
    Ctrl<&F::Label1>("Informazioni su:", 185, 13, 96, 16).Su<&F::Panel1>().Con([](TLabel& l) { l.Transparent = true; }),
    Ctrl<&F::Label4_Agg>("Aggiornamenti", 285, 13, 90, 16)
        .Su<&F::Panel1>()
        .Con(kCollegamento)
        .Clic<&F::Label4_AggClick>(),
    Ctrl<&F::Label2_Video>("Videocorsi", 383, 13, 90, 16)
        .Su<&F::Panel1>()
        .Con(kCollegamento)
        .Clic<&F::Label2_VideoClick>(),
    Ctrl<&F::BitBtn1>("Chiudi", kLarghezza - kLarghezzaBottone - 8, 8, kLarghezzaBottone, kH)
        .Su<&F::Panel1>()
        .Ancora(akRight | akBottom)
        .Con([](TBitBtn& b) { b.Kind = bkClose; }),
    Ctrl<&F::NuovoRichEdit>()
        .Allinea(alClient)
        .Con([](TRichEdit& e) {
          e.ReadOnly = true;
          e.ScrollBars = ssVertical;
          e.Font.Name = "Arial";
          e.Font.Size = 10;
          // Detection is what turns addresses inside the text into links; without it the
          // OnURLClick handler bound below would have nothing to react to.
          e.AutoURLDetect = true;
        })
        .Al<&TRichEdit::OnURLClick, &F::NuovoRichEditURLClick>(),
};

}  // namespace
}  // namespace qoVisMes

std::string PercorsoFileInformazioni() {
  // The first piece is a std::string because + cannot join two plain character pointers.
  return CreaPercorsoHelp(std::string("Info") + (Prodotto.ProdottoPrincipale ? "Q_" : "T_") + "Asst.rtf");
}

std::string CreaPercorsoCaratteristiche() {
  return CreaPercorsoHelp(Prodotto.ProdottoPrincipale ? "CaratteristicheQor.pdf" : "CaratteristicheTarvo.pdf");
}

std::string CreaPercorsoManualePdf() {
  return CreaPercorsoHelp(Prodotto.ProdottoPrincipale ? "Manuale.pdf" : "ManualeT.pdf");
}

std::string IndirizzoAggiornamenti() {
  return Prodotto.ProdottoPrincipale ? "https://www.qorvane.it/aggiornamenti" : "https://www.tarvolia.it/aggiornamenti";
}

bool ApriAggiornamenti() { return ApriPaginaWeb(IndirizzoAggiornamenti(), "la pagina degli aggiornamenti"); }

TFormVisMes::TFormVisMes() : TForm("TFormVisMes") {
  // It places itself: without a stored place it keeps its designed size.
  RememberPlacement = false;
  Cornice.Collega(*this, Panel1, JvGradient1, {.Annulla = &BitBtn1}, PostoCornice::Centrato);
  DisponiFinestra(*this, qoVisMes::kFinestra, qoVisMes::kControlli);
}

void TFormVisMes::NuovoRichEditURLClick(TObject*, const std::string& URL) {
  // The desktop's opener wants a scheme where the old shell took a bare "www." address.
  ApriPaginaWeb(URL.size() >= 4 && Maiuscolo(URL.substr(0, 4)) == "WWW." ? "http://" + URL : URL, "la pagina");
}

void TFormVisMes::BitBtn2Click(TObject*) { StampaTestoRtf(NuovoRichEdit, Caption); }
void TFormVisMes::Button_RidcClick(TObject*) { RiduciTesto(NuovoRichEdit); }
void TFormVisMes::Button_IngrClick(TObject*) { IngrandisciTesto(NuovoRichEdit); }
void TFormVisMes::Label4_AggClick(TObject*) { ApriAggiornamenti(); }
void TFormVisMes::Label2_VideoClick(TObject*) {
  // ApriVideoCorsi is tested before the call because it may be unset; the click then does nothing.
  if (ApriVideoCorsi) ApriVideoCorsi();
}

void MostraFileInformazioni(const std::string& messaggio) {
  const std::string percorso = PercorsoFileInformazioni();
  TFormVisMes f;
  // Stays false both for a missing file and for one whose load throws, so the two cases end in the
  // same error box below and the text of the exception is not shown.
  bool letto = false;
  if (FileExists(percorso)) {
    try {
      f.NuovoRichEdit.LoadFromFile(percorso);
      letto = true;
    } catch (const std::exception&) {
    }
  }
  if (!letto) {
    MostraErrore(TestoNonVuoto(messaggio) ? messaggio : percorso + " non trovato");
    return;
  }
  // Set before ShowModal; BitBtn2Click also passes this caption on as the title of the printout.
  f.Caption = "Informazioni sulla versione di " + Prodotto.TitoloProdotto;
  f.BitBtn2.Visible = true;
  f.Label2_Video.Visible = Prodotto.ProdottoPrincipale;
  f.ActiveControl = &f.NuovoRichEdit;
  f.ShowModal();
}
