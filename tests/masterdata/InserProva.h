#pragma once
// The shipped default archives loaded into the four descriptors, the element window made and the
// field checks registered: the ground of the entry window's rules and entry points.
#include <filesystem>
#include <string>

#include "archive/qoArcCar.h"
#include "archive/qoArcStr.h"
#include "archive/qoServAnag.h"
#include "common/qoDomandForm.h"
#include "masterdata/qoinseri.h"
#include "masterdata/qoinseriCtrl.h"
#include "masterdata/qoinseriForm.h"
#include "masterdata/qoinseriOp.h"
#include "platform/ui/Forms.h"
#include "shell/qoinizia.h"
#include "support/TestEnv.h"

namespace qortest {

class InserProva : public ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    for (const auto& e : std::filesystem::directory_iterator(std::string(QOR_RESOURCES_DIR) + "/Archivi"))
      if (e.is_regular_file()) std::filesystem::copy_file(e.path(), dati + e.path().filename().string());
    const std::pair<RecArchivio**, Tarchivio> descrittori[] = {
        {&ArchArticoli, AArticoli78}, {&ArchClienti, AClienti7}, {&ArchFornitori, AFornitori7}, {&ArchPersonale, APersonale78}};
    for (auto [a, t] : descrittori) {
      *a = new RecArchivio;
      (*a)->TipoArc7 = t;
    }
    ASSERT_TRUE(CaricaArchivio(ArchClienti, "CLIENTI", false, true));
    ASSERT_TRUE(CaricaArchivio(ArchArticoli, "ARTICOLI", false, true));
    // No key-field control and no automatic code unless a test asks for them (the shipped
    // archives control the name and number new elements).
    for (RecArchivio* a : {ArchClienti, ArchArticoli}) SenzaControlloChiave(a);
    RegistraControlliCampo();
    CreaFinestraElemento();
    ModalDriver::Reset();
  }
  void TearDown() override {
    LiberaFinestraElemento();
    ControlliInser = RecControlliInser{};
    ApriRicerca = nullptr;
    LiberaDescrittoriArchivi();
    ArchiviTest::TearDown();
  }

  // Written back, so that a reload keeps it.
  static void SenzaControlloChiave(RecArchivio* a) {
    a->DAT.CAMPO_EL_CONTR = a->DAT.NUMC_CODICE_AUT = 0;
    a->DAT.ContrDuplInserOk = a->DAT.ContrDuplFinalOk = a->DAT.InserCodAutoOk = false;
    SaveDatiArchMulti(a);
  }
  // Structure and options written back, so that a reload keeps what a test changed.
  static void Salva(RecArchivio* a) {
    SAVE_A1K(a->NOME_ARCH7, a->Arita, a->TP_ARC, a->NUMARCH, a->DatiCampi);
    SalvaDatiArchivio(a);
  }
  static INF_CAMPI& Campo(RecArchivio* a, int n) { return a->DatiCampi[static_cast<size_t>(n)]; }

  // The window opened on archive a in a mode, without showing it.
  static TFormInser& Apri(RecArchivio* a, int modo, ELEM* e = nullptr) {
    TFormInser& f = *FormInser;
    f.ArchivioCorrente = a;
    ImpostaModoElementi(modo);
    f.ElementoCorrente = e;
    f.RecordBuffer = e ? e->STR_ELEM.s : std::string();
    f.PreparaFinestraElemento(false, false);
    f.CaricaCampiGriglie();
    return f;
  }
  // The cursor on the field's row, and the text typed there.
  static void Digita(TFormInser& f, int campo, const std::string& testo) {
    const int r = f.RigaCampo(campo);
    ASSERT_GE(r, 0) << campo;
    f.StringGridk2.Row = r;
    f.StringGridk2.Cells(2, r) = testo;
  }
  static std::string Valore(TFormInser& f, int campo) { return f.StringGridk2.Cells(2, f.RigaCampo(campo)); }

  // Error boxes shown with that text.
  static int Errori(const std::string& testo) {
    int n = 0;
    for (auto& r : ModalDriver::ShownOf("TFormDomand"))
      if (r.Text == "Errore: " + testo) ++n;
    return n;
  }
  static int Mostrati(const std::string& testo) {
    int n = 0;
    for (auto& r : ModalDriver::Shown())
      if (r.Text.find(testo) != std::string::npos) ++n;
    return n;
  }
  // The next questions answered.
  static void Rispondi(bool si, int volte = 1) {
    ModalDriver::Script(
        "TFormDomand",
        [si](TForm& f) {
          auto& d = dynamic_cast<TFormDomand&>(f);
          (si ? d.Button1_si : d.Button2_no).Click();
        },
        volte);
  }
};

}  // namespace qortest
