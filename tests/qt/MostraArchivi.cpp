// Shows the structure editor (adding a field, and choosing one) and the predefined-fields window
// on a small client archive, each closed by a timer, so that QOR_SCREENSHOT_DIR keeps their
// pictures (TFormArchst-3.png, TFormArchst-5.png, TFormArchNm.png).
//   qorvane_mostra_archivi --program-dir PROGRAMMA
#include <cstring>
#include <memory>
#include <string>

#include "archive/qoArcDef.h"
#include "archive/qoglArch.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "guarda/Guarda.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "shell/qoArchNmForm.h"
#include "shell/qoArchst.h"
#include "shell/qoArchstForm.h"

// Describes a client archive of eight fields, with no records, and opens three windows on it in
// turn: the structure editor in its two modes, then the predefined-fields window. Each window is
// filled by hand before ShowModal, which holds control until the helper timer has taken the
// picture and closed it. The archive outlives all the windows, which keep only a plain pointer to
// it.
int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_archivi");
  if (!avvio.Valido()) return 2;
  ForceDirectories(PercorsoProgramma(".Archivi"));
  Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = PercorsoProgramma(".Archivi");

  auto a = std::make_unique<RecArchivio>();
  a->TipoArc7 = AClienti7;
  a->NOME_ARCH7 = "CLIENTI";
  const char* nomi[] = {"Ragione Sociale", "Indirizzo", "Cap", "Citta", "Provincia", "Telefono", "Codice-Fiscale", "Note"};
  const int lunghezze[] = {40, 40, 5, 30, 2, 20, 16, 60};
  int inizio = 1;
  for (int i = 1; i <= 8; ++i) {
    INF_CAMPI& c = a->DatiCampi[i];
    // Fields count from 1 and the two tables from 0, hence i - 1.
    c.NomeCampo = nomi[i - 1];
    c.InizioCampo = inizio;
    c.LunghCampo = lunghezze[i - 1];
    // Each field starts where the one before ends: 1, 41, 81, 86, 116, 118, 138 and 154, so a
    // record takes 213 characters.
    inizio += c.LunghCampo;
  }
  a->Arita = 8;
  LoadNomeCampiDef(a.get());

  for (int modo : {kStrAggiungi, kStrScegli}) {
    TFormArchst f;
    f.Archivio = a.get();
    f.Modo = modo;
    f.Label1.Caption = modo == kStrAggiungi ? "Aggiungi un campo" : "Scegli campo";
    f.Label2.Caption = modo == kStrAggiungi ? "Posizione" : "Campo";
    f.Label4.Caption = "Lunghezza";
    f.BitBtn1.Caption = modo == kStrAggiungi ? "Aggiungi" : "Scegli";
    f.Caption = std::string(modo == kStrAggiungi ? "Modifica Struttura Archivio " : "Scelta Campo Archivio ") + "Clienti";
    f.Label9.Caption = "Archivio Clienti";
    f.DimensionaColonne();
    f.RiempiGrigliaStruttura();
    if (modo == kStrAggiungi) f.StringGrid1.Row = 3;
    // Armed before ShowModal, which does not return until the window closes. The result is kept in
    // t so that it lasts through the modal run, and it goes before f does. The mode's number names
    // the picture, so the two passes do not overwrite each other.
    auto t = guarda::FotografaEChiudi(f, "TFormArchst-" + std::to_string(modo) + ".png", f.BitBtn3);
    f.ShowModal();
  }
  {
    TFormArchNm f;
    f.Archivio = a.get();
    f.RiempiCorrispondenze();
    f.DimensionaColonne();
    f.Caption = "Corrispondenza fra i campi dell'archivio Clienti e quelli predefiniti";
    f.PageControl1.ActivePage = &f.TabElenco;
    // Called directly so that the handler's work for the chosen page is done before the window
    // shows, whether or not setting ActivePage fires it.
    f.PageControl1Change(nullptr);
    auto t = guarda::FotografaEChiudi(f, "TFormArchNm.png", f.BitBtn_Annulla);
    f.ShowModal();
  }
  return 0;
}
