// Shows the letters windows on a real display, each closed by a timer, so that QOR_SCREENSHOT_DIR
// keeps their pictures: the editor on a model (bold inside a line, a centred indented paragraph,
// a picture, the ruler), the paragraph dialog, the questions window and the letters window.
//   qorvane_mostra_lettere --program-dir PROGRAMMA
#include <string>

#include "exchange/qoEditor.h"
#include "exchange/qoEditorForm.h"
#include "exchange/qoEmailForm.h"
#include "exchange/qoScriviLettForm.h"
#include "exchange/qoWriChiavi.h"
#include "exchange/qoWriChiaviForm.h"
#include "guarda/Guarda.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"

// Builds sample content for the letters editor, the paragraph dialog, the questions window, the
// letters window and the e-mail window, and shows them one after another. Each window is filled
// first and then shown modally, with a timer or a helper set up beforehand to picture and close
// it. The editor is a shared instance released at the end, while the other windows live in their
// own blocks and are destroyed before the next one is built.
int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_lettere");
  if (!avvio.Valido()) return 2;
  // Names are enclosed by bars; the placeholders in the sample text write their spaces as
  // underscores, as in Ragione_Sociale.
  DatiUnione.NomiCampi = "|Ragione Sociale|Indirizzo|Città|Cap|";
  {
    TEditorMainForm& f = EditorLettere();
    ModiEditor m;
    m.NuovoDocumento = true;
    m.ModificaModello = true;
    // Prepared without showing (mode 2), then shown with the timer.
    m.Modo = 2;
    ApriEditorDocumento(m);
    TFont normale = f.Editor.Font, grassetto = f.Editor.Font;
    grassetto.Style = fsBold;
    TRichDocument d;
    TBitmap b(64, 40);
    b.Canvas().Brush.Color = clNavy;
    b.Canvas().FillRect(Rect(0, 0, 64, 40));
    // A picture is a run whose text is the single kRichPicture character, with the PNG bytes and
    // the size carried beside it.
    TRichRun foto{std::string(1, kRichPicture), normale};
    foto.Picture = b.PngBytes();
    foto.PictureWidth = 64;
    foto.PictureHeight = 40;
    TRichRun giallo{"evidenziato", normale};
    giallo.Back = clYellow;
    d.Paragraphs = {{{"Spett. ", normale}, {"{{201*Ragione_Sociale}}", grassetto}},
                    {{"{{202*Indirizzo}} - {{203*Città}}", normale}},
                    {{"Oggetto: sollecito di pagamento", grassetto}},
                    {{"Testo rientrato e centrato, con una parola ", normale}, giallo},
                    {foto},
                    {{"Distinti saluti, {{404*Firma_1}}", normale}}};
    TParaAttributes centrato;
    centrato.Alignment = raCenter;
    centrato.FirstIndent = 30;
    centrato.LeftIndent = 10;
    centrato.RightIndent = 20;
    // One format for each paragraph, in the same order: the fourth and fifth, the indented text
    // and the picture, are centred. Adding a paragraph above needs an entry here too.
    d.Formats = {TParaAttributes(), TParaAttributes(), TParaAttributes(), centrato, centrato, TParaAttributes()};
    f.Editor.SetDocument(d);
    // As written, the first paragraph has 30 characters and the second more than 30, so offset 60
    // falls inside the second.
    f.Editor.SelStart = 60;
    f.Editor.Modified = false;
    f.SetFileName("Sollecito.mlc");
    f.UpdateStatus();
    TTimer chiudi;
    chiudi.Interval = 900;
    chiudi.OnTimer = [&](TObject*) {
      // Stopped first, so that no further tick repeats the picture and the closing.
      chiudi.Enabled = false;
      guarda::SalvaImmagine(f, "TEditorMainForm.png");
      // Cleared again just before closing, so that the window isn't left with a pending change.
      f.Editor.Modified = false;
      f.ModalResult = mrCancel;
    };
    f.ShowModal();
  }
  {
    TParagraphFormatForm p;
    p.LeftIndent.Value = 10;
    p.FirstIndent.Value = 30;
    p.Alignment.ItemIndex = 2;
    // The result is kept in t until the end of the block, so it outlives the modal call.
    auto t = guarda::FotografaEChiudi(p, "TParagraphFormatForm.png", p.CancelButton);
    p.ShowModal();
  }
  {
    // Slots 1 and 5 are filled before Prepara runs, leaving a gap between them; the second
    // question has no answer.
    DatiUnione.Domande[1] = "Data_di_consegna";
    DatiUnione.Domande[5] = "Colore";
    DatiUnione.Risposte[1] = "lunedì";
    TFormWriDomande q;
    q.Prepara();
    auto t = guarda::FotografaEChiudi(q, "TFormWriDomande.png", q.BitBtn_ok);
    q.ShowModal();
  }
  {
    TFormWriteDoc w;
    w.RadioGroup2.ItemIndex = 2;
    w.CaricaModelli();
    // Added after CaricaModelli, so the two names join whatever that call has put in the list.
    w.ListBox1.Items.Add("Sollecito Pagamento");
    w.ListBox1.Items.Add("Auguri");
    w.RadioGroup1.Visible = true;
    w.RadioGroup1.Items.Clear();
    w.RadioGroup1.Items.Add("un solo Cliente");
    w.RadioGroup1.Items.Add("3 Clienti");
    w.RadioGroup1.ItemIndex = 1;
    w.Button_Email.Visible = true;
    auto t = guarda::FotografaEChiudi(w, "TFormWriteDoc.png", w.BitBtn3);
    w.ShowModal();
  }
  // Pass 0 shows a message to one recipient with an attachment; pass 1 shows list mode, with blind
  // copies and without the skip and models buttons.
  for (int elenco = 0; elenco < 2; ++elenco) {
    TFormEmail e;
    e.Edit_A.Text = elenco ? "noi@studio.it" : "cliente@esempio.it";
    e.Edit_Cc.Text = "ufficio@studio.it";
    e.Edit_Ogg.Text = "Invio Fattura in Pdf";
    e.Editor_TestoEmail.Text = "Gentile cliente,\r\nin allegato la fattura.\r\n\r\nDistinti saluti";
    e.RadioGroup1.ItemIndex = 0;
    if (elenco) {
      e.Edit_Ccn.Text = "a@x.it,b@x.it,c@x.it,";
      e.Button_Salta.Visible = false;
      e.Button_Modelli.Visible = false;
      e.ImpostaModoElenco();
    } else {
      e.AttachmentMemo.Lines.Add("/home/utente/Pdf/Fattura 12.pdf");
      e.Button_Default.Visible = false;
    }
    // Called once the attachment line is in place, so pass 0 counts one attachment and pass 1 adds
    // none.
    e.AggiornaAllegati();
    auto t = guarda::FotografaEChiudi(e, elenco ? "TFormEmail-Elenco.png" : "TFormEmail-Singola.png", e.Button_Annulla);
    e.ShowModal();
  }
  LiberaEditorLettere();
  return 0;
}
