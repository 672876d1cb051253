// What names a field by its number follows the field through the structure editor's steps: the
// shipped archives' automatic code, automatic barcode and duplicate check, the automatic-sort
// fields, and the document settings' header questions that read a client field. A new element is
// made through the element window after the step; the figures are worked out by hand.
#include <filesystem>
#include <map>

#include "archive/qoArcEle.h"
#include "archive/qoArcFile.h"
#include "archive/qoParDoc.h"
#include "archive/qoglFatt.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "masterdata/InserProva.h"
#include "masterdata/qoCateg.h"
#include "masterdata/qoCategForm.h"
#include "shell/qoArchDt.h"
#include "shell/qoArchDtForm.h"
#include "support/Finestre.h"
#include "shell/qoArchst.h"

namespace {

class StrutturaOpzioniTest : public qortest::InserProva {
 protected:
  void SetUp() override {
    InserProva::SetUp();
    CartelleProgramma.CartellaProgramma = dir;
    Cartelle.CartellaDocumenti = dati;
    AzzeraStatoArchst();
    // The shipped options, automatic code and duplicate check included.
    for (const char* f : {"ARTICOLI.DAT", "CLIENTI.DAT"})
      std::filesystem::copy_file(std::string(QOR_RESOURCES_DIR) + "/Archivi/" + f, dati + f,
                                 std::filesystem::copy_options::overwrite_existing);
    for (RecArchivio* a : {ArchArticoli, ArchClienti}) LoadDatiArchMulti(a);
  }
  // "Inserisci" saved at once with nothing typed: what the archive's options fill in.
  static void Inserisci(RecArchivio* a) {
    AzzeraCampiPreimpostati();
    // A client needs its name (the duplicate check's field); an item's code is given.
    if (a->TipoArc7 == AClienti7) PreimpostaCampo("Cliente " + std::to_string(a->NUM_EL_ARCH + 1), 1);
    InserisciElemento(a, true, false, false, true);
    AzzeraCampiPreimpostati();
  }
  static int Campo(const RecArchivio* a, const std::string& nome) {
    for (int i = 1; i <= a->Arita; ++i)
      if (a->DatiCampi[i].NomeCampo == nome) return i;
    return 0;
  }
  // The last element's named fields, read again from the disk.
  static std::map<std::string, std::string> Ultimo(const char* archivio, const std::vector<std::string>& nomi) {
    RecArchivio a;
    a.TipoArc7 = std::string(archivio) == "ARTICOLI" ? AArticoli78 : AClienti7;
    EXPECT_TRUE(CaricaArchivio(&a, archivio, false, true));
    std::map<std::string, std::string> r;
    const ELEM* e = TrovaUltimoElemento(a.PE);
    for (const std::string& n : nomi) {
      std::string v;
      if (e && Campo(&a, n) > 0) EstraiCampoRecordTrim(&a, e->STR_ELEM.s, Campo(&a, n), v);
      r[n] = e && Campo(&a, n) > 0 ? v : "<nessun campo>";
    }
    LiberaElementi(&a);
    return r;
  }
};

TEST_F(StrutturaOpzioniTest, ANewElementAfterAStepGetsItsCodeAndBarcodeInTheirOwnFields) {
  struct Caso {
    const char* nome;
    bool articoli;
    PassoStruttura passo;
    std::map<std::string, std::string> atteso;
  };
  // Two elements first (0001 and 0002; barcodes 2100000-3 and 2100001-0): the third is 0003 and
  // takes 2100002 with its check digit 7 (2*3 + 1 + 2*3 = 13, 10 - 3).
  const std::map<std::string, std::string> articolo = {{"Codice Articolo", "0003"}, {"Codice a Barre", "21000027"}};
  const Caso casi[] = {
      {"no step", true, {}, articolo},
      {"Reparto added at 2", true, {kStrAggiungi, 2, 10, "Reparto"}, articolo},
      {"Cod. Fornitore added at 1", true, {kStrAggiungi, 1, 10, "Cod. Fornitore"}, articolo},
      {"Codice a Barre moved from 2 to 4", true, {kStrSposta, 2, 4, ""}, articolo},
      {"Zona added at 3", false, {kStrAggiungi, 3, 10, "Zona"}, {{"CODICE", "0003"}}},
      {"client field 2 deleted", false, {kStrElimina, 2, 0, ""}, {{"CODICE", "0003"}}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    RecArchivio* a = c.articoli ? ArchArticoli : ArchClienti;
    Inserisci(a);
    Inserisci(a);
    if (c.passo.Modo != 0) ASSERT_TRUE(ApplicaPassoStruttura(a, c.passo));
    Inserisci(a);
    std::vector<std::string> nomi;
    for (const auto& [n, v] : c.atteso) nomi.push_back(n);
    EXPECT_EQ(Ultimo(c.articoli ? "ARTICOLI" : "CLIENTI", nomi), c.atteso);
  }
}

// Each option names the same field (by its name) before and after each step; one whose field the
// step deleted names none.
TEST_F(StrutturaOpzioniTest, TheOptionsFollowTheirFieldsThroughEachStep) {
  const auto nome = [](const RecArchivio* a, int n) {
    return n >= 1 && n <= a->Arita ? a->DatiCampi[n].NomeCampo : std::string("-");
  };
  const auto opzioni = [&](const RecArchivio* a) {
    const REC_DATILOC& d = a->DAT;
    return std::vector<std::string>{nome(a, d.CAMPO_EL_CONTR), nome(a, d.NUMC_CODICE_AUT), nome(a, d.NumCCodBarAuto),
                                    nome(a, d.N1CAMPO_ORDINA), nome(a, d.N2CAMPO_ORDINA)};
  };
  struct Caso {
    const char* nome;
    PassoStruttura passo;
    bool cancellaCodiceBarre;
  };
  const Caso casi[] = {
      {"add at 1", {kStrAggiungi, 1, 5, "Nuovo"}, false},
      {"move 2 to 5", {kStrSposta, 2, 5, ""}, false},
      {"move 5 to 1", {kStrSposta, 5, 1, ""}, false},
      {"delete 2", {kStrElimina, 2, 0, ""}, true},
      {"lengthen 1", {kStrLunghezza, 1, 12, ""}, false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    RecArchivio* a = ArchArticoli;
    // The shipped items options: code and duplicate check on 1, barcode on 2, sorted by 3.
    std::vector<std::string> prima = opzioni(a);
    ASSERT_EQ(prima, (std::vector<std::string>{"Codice Articolo", "Codice Articolo", "Codice a Barre",
                                               nome(a, 3), nome(a, 3)}));
    ASSERT_TRUE(ApplicaPassoStruttura(a, c.passo));
    if (c.cancellaCodiceBarre) prima[2] = "-";
    EXPECT_EQ(opzioni(a), prima);
    // As stored: a fresh load reads the same.
    LoadDatiArchMulti(a);
    EXPECT_EQ(opzioni(a), prima);
  }
}

// A sales invoice question that fills its answer from the clients' field 8 ("CODICE") still reads
// "CODICE" after a field is added before it, in every series; the suppliers' steps leave it.
TEST_F(StrutturaOpzioniTest, DocumentQuestionsFollowTheRecipientField) {
  const auto scrivi = [&](const std::string& file, int campo) {
    AzzeraParametriDocumento();
    ParametriDocumento.DatiTestataDoc[0].CampoDato = campo;
    ASSERT_TRUE(ScriviFileParametriDocumento(UnisciPercorso(dati, file), "prova"));
  };
  const auto campo = [&](const std::string& file) {
    AzzeraParametriDocumento();
    bool errato = false;
    EXPECT_TRUE(LeggiFileParametriDocumento(UnisciPercorso(dati, file), errato));
    return ParametriDocumento.DatiTestataDoc[0].CampoDato;
  };
  ASSERT_EQ(ArchClienti->DatiCampi[8].NomeCampo, "CODICE");
  scrivi("SysFatA.dat", 8);
  scrivi("SysDdtB.dat", 8);
  scrivi("SysFatFoA.dat", 8);
  ASSERT_TRUE(ApplicaPassoStruttura(ArchClienti, {kStrAggiungi, 3, 10, "Zona"}));
  EXPECT_EQ(campo("SysFatA.dat"), 9);
  EXPECT_EQ(campo("SysDdtB.dat"), 9);
  EXPECT_EQ(campo("SysFatFoA.dat"), 8);
  ASSERT_TRUE(ApplicaPassoStruttura(ArchClienti, {kStrElimina, 9, 0, ""}));
  EXPECT_EQ(campo("SysFatA.dat"), 0);
}

}  // namespace

namespace {

// A name another field already has is refused where it is typed: a field added, a category kind's
// title, a field renamed in the field editor. The title "Settore" goes in and names the field.
TEST_F(StrutturaOpzioniTest, ANewNameAnotherFieldHasIsRefusedInEveryWindow) {
  RecArchivio* a = ArchArticoli;
  ASSERT_EQ(a->DatiCampi[3].NomeCampo, "Descrizione");
  const int arita = a->Arita;
  EXPECT_FALSE(ApplicaPassoStruttura(a, {kStrAggiungi, 2, 10, "descrizione "}));
  EXPECT_EQ(a->Arita, arita);
  ASSERT_TRUE(ApplicaPassoStruttura(a, {kStrAggiungi, arita + 1, 10, "Reparto"}));
  const int categoria = TrovaCampoDef(a, 17);  // the items' "Categoria A"
  ASSERT_GT(categoria, 0);
  const std::string nomeCategoria = a->DatiCampi[categoria].NomeCampo;
  for (const char* titolo : {"Reparto", "Settore"}) {
    SCOPED_TRACE(titolo);
    qortest::Script<TFormCateg>([titolo](TFormCateg& f) {
      f.Edit1.Text = titolo;
      f.Button_Ok.Click();
      if (f.ModalResult != mrOk) f.ModalResult = mrCancel;
    });
    ApriFinestraCategorie(3);
  }
  EXPECT_EQ(a->DatiCampi[categoria].NomeCampo, "Settore");
  EXPECT_EQ(a->DatiCampi[arita + 1].NomeCampo, "Reparto");
  EXPECT_EQ(TrovaCampoDef(a, 17), categoria);
  qortest::Script<TFormArchDt>([](TFormArchDt& f) {
    f.StringGrid1.Cells(kColNome, 3) = "Codice Articolo";
    f.BitBtn_Ok.Click();
    EXPECT_NE(f.ModalResult, mrOk);
    f.ModalResult = mrCancel;
  });
  ApriDatiCampi(a, true);
  EXPECT_EQ(a->DatiCampi[3].NomeCampo, "Descrizione");
  const std::string esiste = "Errore: Esiste già un campo con il nome ";
  EXPECT_EQ(qortest::Domande(), (std::vector<std::string>{
                                    esiste + "\"descrizione\" (campo 3): scegliere un altro nome",
                                    esiste + "\"Reparto\" (campo " + std::to_string(arita + 1) + "): scegliere un altro nome",
                                    esiste + "\"Codice Articolo\" (campo 1): scegliere un altro nome"}));
}

}  // namespace

namespace {

// The element window open on Rossi while another station adds "Zona" at 3: "Salva" writes nothing, says the structure changed and shows what was typed in the field
// of its name; saved again, it is stored there, and the other fields stay as stored.
TEST_F(StrutturaOpzioniTest, TheElementWindowOpenAcrossAStepKeepsWhatWasTypedForTheUserToSaveAgain) {
  RecArchivio* a = ArchClienti;
  const int32_t codice = [&] {
    AzzeraCampiPreimpostati();
    PreimpostaCampo("Rossi Srl", 1);
    InserisciElemento(a, true, false, false, true);
    AzzeraCampiPreimpostati();
    return TrovaUltimoElemento(a->PE)->CodiceInt;
  }();
  ELEM* rossi = TrovaUltimoElemento(a->PE);
  ModalDriver::Reset();
  const std::string nomeCampo4 = a->DatiCampi[4].NomeCampo;  // the town
  TFormInser& f = Apri(a, ModoElemModifica, rossi);
  Digita(f, 4, "Torino");
  // The other station: its own load, its own step.
  {
    RecArchivio altra;
    altra.TipoArc7 = AClienti7;
    ASSERT_TRUE(CaricaArchivio(&altra, "CLIENTI", false, true));
    ASSERT_TRUE(ApplicaPassoStruttura(&altra, {kStrAggiungi, 3, 10, "Zona"}));
    LiberaElementi(&altra);
  }
  const std::string prima = qortest::ReadFileBytes(PercorsoFileArchivio("CLIENTI", ".A1R"));
  EXPECT_FALSE(f.SalvaDati(false, false));
  EXPECT_EQ(qortest::ReadFileBytes(PercorsoFileArchivio("CLIENTI", ".A1R")), prima);
  ASSERT_EQ(qortest::Domande().size(), 1u) << testing::PrintToString(qortest::Domande());
  EXPECT_NE(qortest::Domande()[0].find("è stata modificata da un'altra postazione"), std::string::npos);
  // The window now stands on the new layout: the field moved to 5, holding what was typed.
  ASSERT_EQ(a->DatiCampi[5].NomeCampo, nomeCampo4);
  EXPECT_EQ(Valore(f, 5), "Torino");
  ASSERT_NE(f.ElementoCorrente, nullptr);
  EXPECT_EQ(f.ElementoCorrente->CodiceInt, codice);
  EXPECT_TRUE(f.SalvaDati(false, false));
  const auto letti = Ultimo("CLIENTI", {a->DatiCampi[1].NomeCampo, "Zona", nomeCampo4});
  EXPECT_EQ(letti, (std::map<std::string, std::string>{
                       {a->DatiCampi[1].NomeCampo, "Rossi Srl"}, {"Zona", ""}, {nomeCampo4, "Torino"}}));
}

}  // namespace
