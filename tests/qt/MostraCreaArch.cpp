// Shows the window "Crea Nuovo Archivio" (both pages) and the rename, duplicate and copy window
// (the three modes, and the field correspondence of the copy), each closed by a timer, so that
// QOR_SCREENSHOT_DIR keeps their pictures (TFormCreaArch-Dati.png, TFormCreaArch-Campi.png,
// TFormDuplicaArch-1.png ... TFormDuplicaArch-3-Campi.png).
//   qorvane_mostra_creaarch --program-dir PROGRAMMA
#include <cstring>
#include <memory>
#include <string>

#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"
#include "archive/qoglArch.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "guarda/Guarda.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "shell/qoCreaArchForm.h"
#include "shell/qoDuplicaArchForm.h"

namespace {

// Writes two small archives to disk, loads one of them as the global ArchPersonale, and opens the
// creation window twice and the duplication window four times. ScriviStruttura turns a list of
// names and widths into a field table and saves it together with an archive file of the matching
// record type. It has to run before CaricaArchivio, which loads CONTATTI by name. ArchPersonale
// stays allocated until the last window has closed.
void ScriviStruttura(const std::string& nome, const std::vector<std::pair<std::string, int>>& campi) {
  TINF_CAMPI c;
  AzzeraDatiCampi(c);
  int inizio = 1;
  for (size_t i = 0; i < campi.size(); ++i) {
    // Field entries are filled from index 1, so the first pair of the list goes to c[1].
    c[i + 1].NomeCampo = campi[i].first;
    c[i + 1].LunghCampo = campi[i].second;
    c[i + 1].InizioCampo = inizio;
    // Each field starts where the previous one ends: the CONTATTI widths 30, 30, 20, 40, 60 give
    // starts 1, 31, 61, 81, 121.
    inizio += campi[i].second;
  }
  // After the loop inizio is one past the last character, so the record length is inizio - 1: 180
  // for CONTATTI, 130 for RUBRICA.
  const int tipo = CalcolaTipoRecord(inizio - 1);
  SAVE_A1K(nome, static_cast<int>(campi.size()), tipo, 5, c);
  RecArchivio a;
  a.NOME_ARCH7 = nome;
  CreaFileArchivio(&a, nome, tipo, true);
}

}  // namespace

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_creaarch");
  if (!avvio.Valido()) return 2;
  ForceDirectories(PercorsoProgramma(".Archivi"));
  Cartelle.CartellaArchivi = Cartelle.CartellaServer = PercorsoProgramma(".Archivi");

  ScriviStruttura("CONTATTI", {{"Nome", 30}, {"Cognome", 30}, {"Telefono", 20}, {"Email", 40}, {"Note", 60}});
  ScriviStruttura("RUBRICA", {{"COGNOME", 30}, {"Nome", 20}, {"Indirizzo", 40}, {"Telefono", 20}, {"Cellulare", 20}});
  ArchPersonale = new RecArchivio;
  ArchPersonale->TipoArc7 = APersonale78;
  ArchPersonale->NOME_ARCH7 = "CONTATTI";
  CaricaArchivio(ArchPersonale, "CONTATTI", false, false);

  for (bool campi : {false, true}) {
    TFormCreaArch f;
    RecArchivio* a = nullptr;
    CreaRecArchivio(a);
    // The window receives the plain pointer a, while this owner deletes the record at the end of
    // each pass.
    std::unique_ptr<RecArchivio> proprietario(a);
    f.Archivio = a;
    f.Edit1.Text = "Clienti 2";
    f.Edit2.Text = "CONTATTI";
    f.DimensionaColonne();
    f.RadioGroup1.ItemIndex = campi ? kCaIndirizzo : kCaAltroArchivio;
    f.AggiornaBottoni();
    if (campi) f.BitBtn_AvantiClick(nullptr);
    // The cancel button has to belong to the page on show, so it is picked with the same flag that
    // moved the window forward.
    auto t = guarda::FotografaEChiudi(f, std::string("TFormCreaArch-") + (campi ? "Campi" : "Dati") + ".png",
                        campi ? f.BitBtn_Annulla2 : f.BitBtn_Annulla1);
    f.ShowModal();
  }
  for (int modo : {1, 2, 3, 4}) {  // 4: the copy with its field correspondence
    TFormDuplicaArch f;
    const bool campi = modo > kDaCopiaElementi;
    if (modo >= kDaCopiaElementi) {
      RecArchivio* d = nullptr;
      CreaRecArchivio(d);
      // The window's own smart pointer takes the new record, so nothing in this loop has to delete
      // it.
      f.Destinazione.reset(d);
    }
    f.Edit1.Text = "Contatti";
    f.ImpostaModo(std::min(modo, static_cast<int>(kDaCopiaElementi)));
    if (modo != kDaRinomina) f.Edit2.Text = "Rubrica";
    if (campi) f.Button_corrClick(nullptr);
    // Passes 3 and 4 share the number 3 in the picture name, and only the suffix keeps them apart:
    // "-3.png" and "-3-Campi.png".
    auto t = guarda::FotografaEChiudi(f, "TFormDuplicaArch-" + std::to_string(std::min(modo, 3)) + (campi ? "-Campi" : "") + ".png",
                        f.BitBtn_Annulla);
    f.ShowModal();
  }
  LiberaElementi(ArchPersonale);
  delete ArchPersonale;
  ArchPersonale = nullptr;
  return 0;
}
