// Shows the e-invoice window on a real display, each page in turn with its groups open, closed by
// a timer, so that QOR_SCREENSHOT_DIR keeps one picture a page (TFormDocXml-Mittente.png ...), and
// one of the header page scrolled down to the payment grid (TFormDocXml-Pagamenti.png).
//   qorvane_mostra_docxml --program-dir PROGRAMMA
#include <cstdlib>
#include <cstring>
#include <string>

#include "exchange/qoDocXml.h"
#include "exchange/qoDocXmlForm.h"
#include "guarda/Guarda.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_docxml");
  if (!avvio.Valido()) return 2;
  {
    TFormDocXml f;
    f.Caption = "Creazione Documento Elettronico in formato Xml -> N.12 del 05/03/2015 - Rossi & C. S.r.l.";
    f.TabVisualizza.TabVisible = true;
    f.CheckBox_Tutti.Visible = true;
    f.Ed_ProgrFile1.Text = "CGWC5";
    f.Ed_NumInvio1.Text = "CGWC5";
    f.Ed_Piva1.Text = "12345670017";
    for (TCheckBox* c : {&f.CheckBox_1213, &f.CheckBox_1214, &f.CheckBox_NonRes_121, &f.CheckBox_IscrRea_124,
                         &f.CheckBox_RapprIt_13, &f.CheckBox_212, &f.CheckBox_218, &f.CheckBox_219,
                         &f.CheckBox_2191, &f.CheckBox_24, &f.CheckBox_CodArt5})
      c->Checked = true;
    f.StringGrid_242.Cells(2, 1) = "MP05";
    f.StringGrid_242.Cells(5, 1) = "05/04/2015";
    f.StringGrid_242.Cells(6, 1) = "122.00";
    // The columns fitted to the titles and the data, as the window's preparation does.
    f.Btn_Larg242.Click();
    f.Memo_Err.Lines.Add(f.Caption);
    f.Memo_Err.Lines.Add("1 ->  - Destinatario documento \"Rossi & C. S.r.l.\" non trovato");
    f.Memo1.Lines.Add("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    TTreeNode* r = f.JvTreeView1.Items.AddChild(nullptr, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    TTreeNode* e = f.JvTreeView1.Items.AddChild(r, "p:FatturaElettronica (versione=\"FPR12\")");
    f.JvTreeView1.Items.AddChild(e, "IdPaese=IT");
    f.JvTreeView1.FullExpand();
    AggiornaPannelliXml(f);

    TTimer chiudi;
    chiudi.Interval = 800;
    int pagina = -1;
    // "Pagamenti": the header page scrolled down to the payment grid.
    TTabSheet* pagine[] = {&f.TabMittente, &f.TabTestata, &f.TabTestata, &f.TabDettaglio,
                           &f.TabErrori,   &f.TabXml,     &f.TabVisualizza, &f.TabTesto};
    const char* nomi[] = {"Mittente", "Testata", "Pagamenti", "Dettaglio", "Errori", "Xml", "Visualizza", "Testo"};
    constexpr int kPagine = 8;
    chiudi.OnTimer = [&](TObject*) {
      if (pagina >= 0) {
        guarda::SalvaImmagine(f, std::string("TFormDocXml-") + nomi[pagina] + ".png");
      }
      if (++pagina >= kPagine) {
        f.BitBtn2.Click();
        return;
      }
      f.PageControl1.ActivePage = pagine[pagina];
      f.ScrollBox_T.ScrollTo(0, std::string(nomi[pagina]) == "Pagamenti" ? f.Panel_Pagamenti.Top - 200 : 0);
    };
    f.ShowModal();
  }
  return 0;
}
