// Shows the archive integrity check window: its first page as the start-up check opens it, and
// the maintenance page listing a small line file, each closed by a timer, so that
// QOR_SCREENSHOT_DIR keeps their pictures (TFormCntArc-1.png, TFormCntArc-2.png).
//   qorvane_mostra_cntarc --program-dir PROGRAMMA
#include <memory>
#include <string>

#include "archive/qoDocFile.h"
#include "archive/qoParUltProgramma.h"
#include "archive/qoRecBuf.h"
#include "archive/qoglFatt.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "guarda/Guarda.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "shell/qoCntArcForm.h"

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_cntarc");
  if (!avvio.Valido()) return 2;
  ForceDirectories(PercorsoProgramma(".Archivi"));
  Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = Cartelle.CartellaServer = PercorsoProgramma(".Archivi");
  AggiornaDataOggi();

  // A line file of this year's sales invoices, series A: two documents, the second's chain broken.
  DocAttivo.TipoDocAttivo = 1;
  DocAttivo.AnnoLavoro = DataOggi.AnnoOggi;
  ImpostaBollettario(0);
  {
    const struct {
      int32_t doc, succ;
      const char* codice;
      const char* descrizione;
      double q, prezzo, costo;
    } righe[] = {{1, 1, "ART001", "Vite a testa esagonale M6", 100, 0.12, 0.07},
                 {1, 2, "ART002", "Dado M6 zincato", 100, 0.05, 0.02},
                 {1, NESSUN_RECORD, "SERV", "Trasporto", 1, 25, 0},
                 {2, 5, "ART010", "Chiave dinamometrica", 2, 89.9, 54.3},
                 {2, NESSUN_RECORD, "ART011", "Cassetta attrezzi", 1, 45, 28}};
    TQorFile f;
    f.Create(CreaNomeFileDoc("DTT", false), DIM_DETTAGLIO_DOC);
    int64_t n = 0;
    for (const auto& r : righe) {
      RecDettaglioDoc d;
      d.Progressivo = r.doc;
      d.Succ = r.succ;
      d.Riga.Codice = r.codice;
      d.Riga.Descrizione = r.descrizione;
      d.Riga.Quantita = r.q;
      d.Riga.Prezzo = r.prezzo;
      d.Riga.Costo = r.costo;
      TRecBuf b(DIM_DETTAGLIO_DOC);
      ScriviDettaglioRecord(d, b);
      f.WriteAt(n++, b.Data());
    }
    f.Close();
  }
  UltArchivi.CntArcVal1 = CompattaData(3, 4, DataOggi.AnnoOggi);
  UltArchivi.CntArcVal2 = EncodeTime(0, 2, 5, 0);

  for (int pagina = 1; pagina <= 2; ++pagina) {
    TFormCntArc f;
    f.Avvio = pagina == 1;
    f.ImpostaAvviso();
    f.AggiornaVisibilita();
    if (pagina == 2) {
      f.Label_attDblClick(&f.Label_att);
      f.Button_leggi.Click();
    }
    auto t = guarda::FotografaEChiudi(f, "TFormCntArc-" + std::to_string(pagina) + ".png", f.BitBtn_Chiudi);
    f.ShowModal();
  }
  return 0;
}
