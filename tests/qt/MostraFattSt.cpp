// Shows the window "Stampa documento" of the sales invoices on a real display, each of its tabs in
// turn, closed by a timer, so that QOR_SCREENSHOT_DIR keeps one picture a tab
// (TFormFattSt-Documento.png, TFormFattSt-Modulo.png, TFormFattSt-PrimaNota.png,
// TFormFattSt-Anticipo.png, TFormFattSt-Filconad.png, TFormFattSt-FilconadModifica.png).
//   qorvane_mostra_fattst --program-dir PROGRAMMA [--kind N]
#include <cstdlib>
#include <cstring>
#include <string>

#include "archive/qoglFatt.h"
#include "cashjournal/qoPnotCombo.h"
#include "common/qoGlobal.h"
#include "common/qolibPath.h"
#include "guarda/Guarda.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "printing/qofattst.h"
#include "printing/qofattstForm.h"
#include "printing/qofattstUscite.h"
#include "printing/qomodpdp.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoTestDoc.h"
#include "printing/qoFilconad.h"

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_fattst", "[--kind N]");
  if (!avvio.Valido()) return 2;
  // The kinds' settings files are written on first reading.
  ForceDirectories(RisolviCartella(Cartelle.CartellaArchivi));
  DocAttivo.TipoDocAttivo = avvio.NumeroArgomenti() == 2 ? static_cast<TipoDocumento>(std::atoi(avvio.Argomento(1).c_str())) : 1;
  {
    TFormFattSt f;
    f.Caption = "Stampa " + LeggiNomeTipoDoc();
    for (int i = 0; i < 6; ++i) f.RadioGroup1.Items.Add(LeggiNomeBollettario(i));
    f.RadioGroup1.ItemIndex = 0;
    f.SpinEdit5.Value = 2026;
    f.SpinEdit4.Value = 12;
    f.Label4.Caption = LeggiNomeDocumento(11);
    f.Label17.Caption = "Rossi Mario S.r.l.";
    f.RadioButton3.Checked = true;
    // A few accounts in the program folder, numbered in the posting rows' lists.
    Cartelle.CartellaPrimaNota = avvio.Cartella();
    WriteWholeFile(Cartelle.CartellaPrimaNota + "Conti.Dat",
                   "C0001\r\nCassa\r\nB0002\r\nBanca\r\nC0003\r\nCassa negozio\r\nC0004\r\nClienti\r\n"
                   "C0005\r\nIVA vendite\r\nC0006\r\nRicavi vendite\r\n");
    for (int i = 0; i < 3; ++i) CaricaComboConti(f.ComboBoxR[i], true);
    // The codes of the cash accounts, so that the rows show their descriptions.
    WriteWholeFile(Cartelle.CartellaPrimaNota + "CodCassa.cmv", "E0001\r\nIncasso fattura\r\nEIF01\r\nFatture emesse\r\n");
    // Layouts with their descriptions in the documents folder; the kind's settings beside them
    // (the tab "Modulo" writes the layouts it finds there).
    Cartelle.CartellaDocumenti = avvio.Cartella();
    const char* modelli[][2] = {{"Fattura Def", "Fattura con logo e scadenze"}, {"Fattura Accomp", "Fattura accompagnatoria"},
                                {"Etichetta", "Copia per il vettore"}};
    for (const auto& m : modelli) {
      AzzeraModello();
      ParametriModello.Annotazioni = m[1];
      SalvaModello(Cartelle.CartellaDocumenti + m[0] + ".Pdp");
    }
    ImpostaPrimaNotaIniziale(StatoFattSt.Scelte.Righe);
    ParametriDocumento.Modulo1 = "Fattura Def";
    ParametriDocumento.Modulo2 = "Fattura Accomp";
    ParametriDocumento.Modulo6 = "Etichetta";
    const bool visibili[4] = {true, true, true, true};
    ImpostaSceltePredefinite(255, visibili);
    StatoFattSt.Scelte.ModuloAttivo = 1;
    f.MostraScelte();
    f.MostraRighe();
    f.CheckBox12.Checked = true;
    f.CheckBox12Click(nullptr);
    // The outputs of mode 1 with the Filconad setting on; invoice 12 of 3 instalments, two registers.
    ParametriSys.EsportazioneConadOk = true;
    ParametriFilconad = {"F123", avvio.Cartella(), 0, true, true};
    StatoUscite.ParametriFilconadLetti = true;
    PassiStampaDoc.LeggiDocumentoStampa = [](int32_t n) {
      TestataDoc = RecTestataDoc{};
      TestataDoc.NumeroDoc = n;
      TestataDoc.NomeDestinatario = "Rossi Mario S.r.l.";
      TestataDoc.GiornoDoc = 10, TestataDoc.MeseDoc = 1, TestataDoc.AnnoDoc = 2026;
      TestataDoc.TotaleDocumento = 1220;
      TestataDoc.CodiceScadenze = 3;
    };
    Cartelle.CartellaScadenze = avvio.Cartella();
    WriteWholeFile(Cartelle.CartellaScadenze + "GSCACODS.DAT",
                   "312\r\n1\r\nClienti\r\n0\r\n0\r\n0\r\n0\r\n4\r\nAnticipi Banca\r\n0\r\n0\r\n0\r\n0\r\n");
    f.Modo = 1;
    PreparaUsciteFattSt(f);
    f.TabAnticipo.TabVisible = true;

    TTimer chiudi;
    chiudi.Interval = 800;
    int pagina = -1;
    TTabSheet* pagine[] = {&f.TabDocumento, &f.TabModulo, &f.TabPrimaNota, &f.TabAnticipo, &f.TabFilconad, &f.TabFilconad};
    const char* nomi[] = {"Documento", "Modulo", "PrimaNota", "Anticipo", "Filconad", "FilconadModifica"};
    chiudi.OnTimer = [&](TObject*) {
      if (pagina >= 0) {
        guarda::SalvaImmagine(f, std::string("TFormFattSt-") + nomi[pagina] + ".png");
      }
      if (++pagina >= 6) {
        f.BitBtn2.Click();
        return;
      }
      f.PageControl1.ActivePage = pagine[pagina];
      if (pagina == 5) f.CheckBoxFilModifica.Checked = true;
    };
    f.ShowModal();
  }
  return 0;
}
