// Shows the search window on a real display over a small clients archive made in memory, closed
// by a timer, so that QOR_SCREENSHOT_DIR keeps its picture: once with the page of commands and
// one condition line, once (TFormRicer-parametri.png beside it) with the parameters page, the
// three lines and two rows marked. The first opening shows the first row's photo in its panel
// (TFormRicer-foto.png).
//   qorvane_mostra_ricerca --program-dir PROGRAMMA
#include <string>

#include "archive/qoArcEle.h"
#include "archive/qoServAnag.h"
#include "archive/qoglArch.h"
#include "guarda/Guarda.h"
#include "masterdata/qoRicer.h"
#include "masterdata/qoRicerCond.h"
#include "masterdata/qoRicerForm.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_ricerca");
  if (!avvio.Valido()) return 2;

  ArchClienti = new RecArchivio;
  RecArchivio* a = ArchClienti;
  a->TipoArc7 = AClienti7;
  a->NUMARCH = 2;
  a->NOME_ARCH7 = "CLIENTI";
  const struct {
    const char* nome;
    int lungh;
  } campi[] = {{"Ragione Sociale", 30}, {"Indirizzo", 30}, {"Città", 20}, {"Provincia", 2}, {"Partita IVA", 11}};
  a->Arita = 5;
  a->AritaAtt2_0Ana1Ric[1] = 5;
  int inizio = 1;
  for (int i = 1; i <= 5; ++i) {
    INF_CAMPI& c = a->DatiCampi[i];
    c.NomeCampo = campi[i - 1].nome;
    c.LunghCampo = campi[i - 1].lungh;
    c.InizioCampo = inizio;
    inizio += c.LunghCampo;
    c.CorrDaAttANum21_0Ana1Ric[1] = i;
    c.CorrDaNumAAtt12_0Ana1Ric[1] = i;
  }
  a->DAT.NumElemRicerca = 1000;
  const char* citta[] = {"Milano", "Torino", "Bologna", "Firenze", "Napoli", "Bari"};
  const char* prov[] = {"MI", "TO", "BO", "FI", "NA", "BA"};
  for (int i = 1; i <= 40; ++i) {
    std::string t(120, ' ');
    ScriviCampo(a, t, "Cliente " + std::to_string(i) + (i % 3 ? " S.r.l." : " S.p.A."), 1);
    ScriviCampo(a, t, "Via Roma " + std::to_string(i), 2);
    ScriviCampo(a, t, citta[i % 6], 3);
    ScriviCampo(a, t, prov[i % 6], 4);
    ScriviCampo(a, t, std::to_string(10000000000LL + i * 7919), 5);
    AccodaElemento(a, nullptr, i, i - 1, t);
  }
  CreaFinestraRicerca();

  TTimer chiudi;
  chiudi.Interval = 1500;
  int giro = 0;
  chiudi.OnTimer = [&giro](TObject*) {
    TFormRicer& f = FinestraRicerca();
    if (!f.Visible) return;
    if (giro == 0) {
      guarda::SalvaImmagine(f, "TFormRicer-foto.png");
      f.ModalResult = mrCancel;
    } else if (giro == 1) {
      // The parameters page and the three condition lines, saved under a name of their own.
      f.Button_Piu2.Click();
      f.Button_Piu3.Click();
      f.ComboBox_Cond2.ItemIndex = CondNonContengono;
      f.AggiornaRigheCondizione();
      f.CheckBox1.Checked = false;
      f.InvertiSelezioneRiga(2);
      f.InvertiSelezioneRiga(5);
      f.Button_ParametriClick(&f);
      ++giro;
      return;
    } else {
      guarda::SalvaImmagine(f, "TFormRicer-parametri.png");
      f.ModalResult = mrCancel;
    }
    ++giro;
  };
  // A photo for the first client, shown in the panel while "Visualizza Foto" is ticked.
  {
    const std::string nome = CreaNomeFoto(a, a->PE);
    ForceDirectories(ExtractFilePath(nome));
    TBitmap b(300, 200);
    b.Canvas().Brush.Color = clSkyBlue;
    b.Canvas().FillRect(Rect(0, 0, 300, 200));
    b.Canvas().Brush.Color = clNavy;
    b.Canvas().FillRect(Rect(100, 50, 200, 150));
    b.SaveToJpegFile(nome);
  }
  a->DAT.GestFotoOk = true;
  a->DAT.VisFotoRicOk = true;
  ApriRicerca(a, "Clienti", false, true, true, true, false, false);
  a->DAT.VisFotoRicOk = false;
  ApriRicerca(a, "Clienti", false, true, true, false, false, false);
  LiberaFinestraRicerca();
  LiberaElementi(a);
  delete a;
  ArchClienti = nullptr;
  return 0;
}
