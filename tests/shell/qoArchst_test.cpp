// The structure editor's steps: limits, every record rewritten to the new layout, the new field's
// attributes, and an archive that stays whole when a step cannot finish.
#include <memory>

#include "archive/qoArcCar.h"
#include "archive/qoArcDef.h"
#include "archive/qoArcEle.h"
#include "archive/qoArcFile.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"
#include "archive/qoglArch.h"
#include "common/qoCartProg.h"
#include "common/qoDomandForm.h"
#include "common/qolibPath.h"
#include "platform/os/QorFile.h"
#include "common/qoGlobal.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "shell/qoArchst.h"
#include "shell/qoArchstForm.h"
#include "support/ArchivioProva.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

using qortest::Rispondi;

namespace {

class ArchstTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    // The program folder and the editor's state are global, so they are pointed at the test's own
    // folder and cleared before anything is created.
    CartelleProgramma.CartellaProgramma = dir;
    AzzeraStatoArchst();
  }
  void TearDown() override {
    if (a) LiberaElementi(a.get());
    a.reset();
    ArchiviTest::TearDown();
  }
  // A client archive with fields of the lengths; records of the texts (the field values in
  // order), the one at indiceCancellato marked deleted.
  void Crea(const std::vector<int>& lunghezze, const std::vector<std::vector<std::string>>& valori,
            int indiceCancellato = -1) {
    std::vector<qortest::CampoProva> campi;
    for (size_t i = 0; i < lunghezze.size(); ++i) campi.push_back({"Campo " + std::to_string(i + 1), lunghezze[i], 0, false, 0, true});
    qortest::ArchivioProva r("CLIENTI", AClienti7, campi);
    // The attributes differ by slot: field 1 gets TpInfo 1 and Colore 100, field 3 gets 3 and 102.
    // The tests use them to tell whether an attribute moved with its field or stayed in its place.
    r.CodiceRecordMinimo().ImpostaCampi([](size_t i, INF_CAMPI& c) {
      c.TpInfo = static_cast<int>(i) + 1;
      c.Colore = 100 + static_cast<int>(i);
      c.NumPgVis = 2;
    });
    for (size_t k = 0; k < valori.size(); ++k) r.Elemento(valori[k], static_cast<int32_t>(10 * (k + 1)));
    if (indiceCancellato >= 0) r.Cancellato(indiceCancellato);
    // A failed ASSERT leaves this helper but not the test that called it, which then goes on with
    // the archive as it is.
    ASSERT_TRUE(r.Scrivi());
    Ricarica();
  }
  void Ricarica() {
    if (a) LiberaElementi(a.get());
    // A new object replaces the old one, so references into *a, and a window's Archivio, no longer
    // hold after a reload and must be taken again.
    a = std::make_unique<RecArchivio>();
    a->TipoArc7 = AClienti7;
    ASSERT_TRUE(CaricaArchivio(a.get(), "CLIENTI", false, true));
  }
  // Each element's code and trimmed field values, read again from disk.
  std::vector<std::vector<std::string>> Contenuto() {
    Ricarica();
    std::vector<std::vector<std::string>> r;
    for (ELEM* e = a->PE; e; e = e->Psucc) {
      std::vector<std::string> riga{std::to_string(e->CodiceInt)};
      for (int i = 1; i <= a->Arita; ++i) {
        std::string v;
        EstraiCampoRecordTrim(a.get(), e->STR_ELEM.s, i, v);
        riga.push_back(v);
      }
      r.push_back(riga);
    }
    return r;
  }
  static std::vector<std::string> Errori() {
    std::vector<std::string> t;
    for (const auto& r : ModalDriver::ShownOf("TFormDomand")) t.push_back(r.Text);
    return t;
  }
  std::unique_ptr<RecArchivio> a;
};

using Righe = std::vector<std::vector<std::string>>;

TEST_F(ArchstTest, LengthIsBoundByTheRoomLeftAndByNinetyNine) {
  struct Caso {
    int chiesta, attesa;
  };
  // The room left is no limit here, 2032 less 30, so the bounds are 1 and 99: 60 is kept, 150
  // becomes 99 and 0 becomes 1.
  for (const Caso c : {Caso{60, 60}, Caso{150, 99}, Caso{0, 1}}) {
    SCOPED_TRACE(c.chiesta);
    Crea({30, 20}, {{"a", "b"}});
    ASSERT_TRUE(ApplicaPassoStruttura(a.get(), {kStrLunghezza, 2, c.chiesta, ""}));
    Ricarica();
    EXPECT_EQ(a->DatiCampi[2].LunghCampo, c.attesa);
    EXPECT_EQ(a->TP_ARC, CalcolaTipoRecord(30 + c.attesa));
  }
  // Near the end of the record only the room left is given.
  Crea({99, 99}, {{"a", "b"}});
  a->DatiCampi[2].LunghCampo = 99;
  {
    // Twenty fields of 99 and one of 40 make 2020 characters, 12 short of the 2032 limit, which is
    // why the 50 asked for below becomes 12. The structure and a new archive file are written
    // straight to disk and then loaded.
    TINF_CAMPI campi{};
    int inizio = 1;
    for (int i = 1; i <= 21; ++i) {
      campi[i].NomeCampo = "C" + std::to_string(i);
      campi[i].InizioCampo = inizio;
      campi[i].LunghCampo = i <= 20 ? 99 : 40;  // L = 2020
      inizio += campi[i].LunghCampo;
    }
    ASSERT_TRUE(SAVE_A1K("CLIENTI", 21, CalcolaTipoRecord(2020), 1, campi));
    CreaFileArchivio(a.get(), "CLIENTI", CalcolaTipoRecord(2020), true);
    Ricarica();
  }
  ASSERT_EQ(LunghezzaRecordStruttura(a.get()), 2020);
  ASSERT_TRUE(ApplicaPassoStruttura(a.get(), {kStrAggiungi, 22, 50, "Nuovo"}));
  Ricarica();
  EXPECT_EQ(a->DatiCampi[22].LunghCampo, 12);
  EXPECT_EQ(LunghezzaRecordStruttura(a.get()), 2032);
  // Now the record is full and not even one character can be added: the step is refused rather
  // than giving a field of length 0.
  EXPECT_FALSE(ApplicaPassoStruttura(a.get(), {kStrAggiungi, 1, 1, "Altro"}));
  EXPECT_EQ(Errori().back(), "Errore: Raggiunta la lunghezza max del record");
}

TEST_F(ArchstTest, RefusalsChangeNothing) {
  Crea({10}, {{"solo"}});
  EXPECT_FALSE(ApplicaPassoStruttura(a.get(), {kStrElimina, 1, 0, ""}));
  EXPECT_EQ(Errori().back(), "Errore: Esiste un solo campo");
  // 240 fields of one character take 240 of 2032, so it is the number of fields that stops the
  // step and not the length.
  std::vector<int> tanti(240, 1);
  Crea(tanti, {});
  EXPECT_FALSE(ApplicaPassoStruttura(a.get(), {kStrAggiungi, 1, 1, "X"}));
  EXPECT_EQ(Errori().back(), "Errore: Raggiunto il max numero di campi");
  EXPECT_EQ(a->Arita, 240);
  // Out of range: nothing to do.
  Crea({5, 5, 5}, {{"a", "b", "c"}});
  // Moving a field onto itself and naming field 0 are both refused; the record read back must be
  // the same.
  EXPECT_FALSE(ApplicaPassoStruttura(a.get(), {kStrSposta, 2, 2, ""}));
  EXPECT_FALSE(ApplicaPassoStruttura(a.get(), {kStrLunghezza, 0, 3, ""}));
  EXPECT_EQ(Contenuto(), (Righe{{"10", "a", "b", "c"}}));
}

TEST_F(ArchstTest, EveryStepRewritesEveryValidRecordToTheNewLayout) {
  // The last field starts with two blanks, which Contenuto trims, so it reads 5x. Cut to one
  // character it must give 5, which needs the blanks dropped before the cut: cutting "  5x"
  // directly would leave a blank.
  const std::vector<std::vector<std::string>> valori = {
      {"1", "2", "3", "4", "  5x"}, {"a", "b", "c", "d", "e"}, {"p", "q", "r", "s", "t"}};
  struct Caso {
    const char* nome;
    PassoStruttura passo;
    Righe attese;
  };
  // Field numbers are those before the step: moving 2 to 4 takes field 2 out and puts it after the
  // old field 4, while moving 4 to 2 puts it before the old field 2. A target past the end, 9 of
  // 5, means the last place. Record 20 is missing from the expected rows because it was deleted.
  const Caso casi[] = {
      {"add first", {kStrAggiungi, 1, 4, "Nuovo"}, {{"10", "", "1", "2", "3", "4", "5x"}, {"30", "", "p", "q", "r", "s", "t"}}},
      {"add last", {kStrAggiungi, 6, 4, ""}, {{"10", "1", "2", "3", "4", "5x", ""}, {"30", "p", "q", "r", "s", "t", ""}}},
      {"move 2 to 4", {kStrSposta, 2, 4, ""}, {{"10", "1", "3", "4", "2", "5x"}, {"30", "p", "r", "s", "q", "t"}}},
      {"move 4 to 2", {kStrSposta, 4, 2, ""}, {{"10", "1", "4", "2", "3", "5x"}, {"30", "p", "s", "q", "r", "t"}}},
      {"move past the end", {kStrSposta, 1, 9, ""}, {{"10", "2", "3", "4", "5x", "1"}, {"30", "q", "r", "s", "t", "p"}}},
      {"delete 3", {kStrElimina, 3, 0, ""}, {{"10", "1", "2", "4", "5x"}, {"30", "p", "q", "s", "t"}}},
      {"shorten 5", {kStrLunghezza, 5, 1, ""}, {{"10", "5"}, {"30", "t"}}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Crea({3, 3, 3, 3, 4}, valori, 1);  // the second record is deleted
    ASSERT_TRUE(ApplicaPassoStruttura(a.get(), c.passo));
    Righe r = Contenuto();
    // For the length case the code and field 5 are enough, as the other fields do not change.
    if (c.passo.Modo == kStrLunghezza)
      for (auto& riga : r) riga = {riga[0], riga[5]};
    EXPECT_EQ(r, c.attese);
    // Starts are consecutive from 1 and the record-size code follows the length.
    int inizio = 1;
    for (int i = 1; i <= a->Arita; ++i) {
      EXPECT_EQ(a->DatiCampi[i].InizioCampo, inizio) << i;
      inizio += a->DatiCampi[i].LunghCampo;
    }
    EXPECT_EQ(a->TP_ARC, CalcolaTipoRecord(inizio - 1));
    // The slot after the last field must be blank; after a delete it could otherwise still hold
    // the field that moved down.
    EXPECT_TRUE(a->DatiCampi[a->Arita + 1].NomeCampo.empty());
    EXPECT_EQ(a->DatiCampi[a->Arita + 1].LunghCampo, 0);
    EXPECT_FALSE(FileExists(PercorsoFileStruttura()));
    EXPECT_TRUE(StatoStruttura.StrutturaModificata);
  }
}

TEST_F(ArchstTest, MovingAndDeletingCarryTheAttributesWithTheField) {
  Crea({3, 3, 3}, {{"a", "b", "c"}});
  // The help text is set in memory and then saved, because the checks read the structure back from
  // disk.
  a->DatiCampi[3].LHELP = "aiuto 3";
  SAVE_A1K("CLIENTI", a->Arita, a->TP_ARC, 1, a->DatiCampi);
  ASSERT_TRUE(ApplicaPassoStruttura(a.get(), {kStrSposta, 3, 1, ""}));
  Ricarica();
  EXPECT_EQ(a->DatiCampi[1].NomeCampo, "Campo 3");
  EXPECT_EQ(a->DatiCampi[1].LHELP, "aiuto 3");
  EXPECT_EQ(a->DatiCampi[1].Colore, 102);
  // Deleting the field just moved leaves the old fields 1 and 2, and slot 3 must be emptied of
  // name and colour.
  ASSERT_TRUE(ApplicaPassoStruttura(a.get(), {kStrElimina, 1, 0, ""}));
  Ricarica();
  EXPECT_EQ(a->Arita, 2);
  EXPECT_EQ(a->DatiCampi[1].NomeCampo, "Campo 1");
  EXPECT_EQ(a->DatiCampi[3].NomeCampo, "");
  EXPECT_EQ(a->DatiCampi[3].Colore, 0);
}

TEST_F(ArchstTest, AnAddedFieldTakesItsNameDefaultsAndTheSlotsPlace) {
  Crea({3, 3}, {{"a", "b"}});
  // The new field takes these as its NUMOK and ARRNM; the step itself carries just place, length
  // and name.
  StatoStruttura.TipoValoreDef = 1;
  StatoStruttura.FormatoDef = 12;
  ASSERT_TRUE(ApplicaPassoStruttura(a.get(), {kStrAggiungi, 2, 8, "Sconto extra"}));
  Ricarica();
  // This reference points into the archive that the next Ricarica frees, so it is not used after
  // that call.
  const INF_CAMPI& c = a->DatiCampi[2];
  EXPECT_EQ(c.NomeCampo, "Sconto extra");
  EXPECT_EQ(c.LHELP, "Sconto extra");
  EXPECT_EQ(c.LunghCampo, 8);
  EXPECT_EQ(c.NUMOK, 1);
  EXPECT_EQ(c.ARRNM, 12);
  EXPECT_EQ(c.LFORM, "");
  EXPECT_EQ(c.MODIF, 0);
  EXPECT_EQ(c.NFINF, CreaNomeFileCampo(AClienti7, "Sconto extra", ""));
  EXPECT_EQ(c.NFTAB, CreaNomeFileCampo(AClienti7, "Sconto extra", ""));
  EXPECT_EQ(c.TpInfo, 2);  // the place of the field that stood there
  EXPECT_EQ(c.Colore, 101);
  EXPECT_EQ(c.NumPgVis, 2);
  EXPECT_TRUE(c.CampoAttivoOk_0Ana1Ric_Def[0]);
  EXPECT_TRUE(c.CampoAttivoOk_0Ana1Ric_Def[1]);
  EXPECT_EQ(a->DatiCampi[3].NomeCampo, "Campo 2");
  // Place 4 is one past the last of three fields, so no field stood there to take a colour from. A
  // name of blanks is stored as a dash.
  ASSERT_TRUE(ApplicaPassoStruttura(a.get(), {kStrAggiungi, 4, 2, "   "}));
  Ricarica();
  EXPECT_EQ(a->DatiCampi[4].NomeCampo, "-");
  EXPECT_EQ(a->DatiCampi[4].Colore, 0);
}

TEST_F(ArchstTest, APredefinedNameTypedForANewFieldMakesItThatPredefinedField) {
  Crea({10}, {{"Rossi"}});
  LoadNomeCampiDef(a.get());
  const std::string iva = TrovaNomeDefArchivio(a.get(), 9);
  ASSERT_EQ(iva, "Partita IVA");
  // Predefined field 9 must start without a field, or the tie checked below would prove nothing.
  ASSERT_LE(a->DAT.CorrCampiDef[9], 0);
  // The name is matched with case and outer blanks ignored, and what is kept is the typed name,
  // trimmed.
  ASSERT_TRUE(ApplicaPassoStruttura(a.get(), {kStrAggiungi, 2, 11, "  partita iva "}));
  EXPECT_EQ(a->DAT.CorrCampiDef[9], 2);
  EXPECT_EQ(a->NomeCampiDef[9], "partita iva");
  EXPECT_TRUE(FileExists(PercorsoFileArchivio("CLIENTI", ".NCD")));
}

TEST_F(ArchstTest, AWorkFileThatCannotBeWrittenLeavesTheArchiveAsItWas) {
  Crea({3, 3}, {{"a", "b"}, {"c", "d"}});
  // Bytes are kept from both files, records and structure, so that a partial write to either would
  // show.
  const std::string prima = qortest::ReadFileBytes(PercorsoFileArchivio("CLIENTI", ".A1R"));
  const std::string strutturaPrima = qortest::ReadFileBytes(PercorsoFileArchivio("CLIENTI", ".A1K"));
  // A folder where the work file should go: it can be neither written nor read.
  ForceDirectories(PercorsoFileStruttura());
  EXPECT_FALSE(ApplicaPassoStruttura(a.get(), {kStrAggiungi, 1, 3, "X"}));
  EXPECT_NE(Errori().back().find("FILE_SYS.TMP"), std::string::npos) << Errori().back();
  EXPECT_EQ(qortest::ReadFileBytes(PercorsoFileArchivio("CLIENTI", ".A1R")), prima);
  EXPECT_EQ(qortest::ReadFileBytes(PercorsoFileArchivio("CLIENTI", ".A1K")), strutturaPrima);
  EXPECT_EQ(a->Arita, 2);
  EXPECT_FALSE(StatoStruttura.StrutturaModificata);
  EXPECT_EQ(Contenuto(), (Righe{{"10", "a", "b"}, {"20", "c", "d"}}));
}

// ------------------------------------------------------------------ the window


class ArchstFinestraTest : public ArchstTest {
 protected:
  void SetUp() override {
    ArchstTest::SetUp();
    Crea({30, 20, 5}, {{"Rossi", "Roma", "x"}, {"Bianchi", "Milano", "y"}});
  }
  void TearDown() override {
    // ArchClienti is compared and cleared while a is still alive; the base TearDown then frees it.
    // Rete goes back to its defaults because it is global and would make later tests run as a
    // network station.
    if (ArchClienti == a.get()) ArchClienti = nullptr;
    Rete = RecRete{};
    ArchstTest::TearDown();
  }
  void Apri(TFormArchst& f, int modo) {
    f.Archivio = a.get();
    f.Modo = modo;
    f.RiempiGrigliaStruttura();
  }
  std::string Log() { return qortest::ReadFileBytes(UnisciPercorso(Cartelle.CartellaArchivi, CreaNomeFileLog(1))); }
};

TEST_F(ArchstFinestraTest, FillingFollowsTheMode) {
  struct Caso {
    int modo;
    int righe, corrente;
    bool lunghezza, finale, nome;
  };
  // Rows include the header, so three fields give 4. Adding has one more row at the end, already
  // selected, which stands for the place after the last field.
  const Caso casi[] = {{kStrLunghezza, 4, 1, true, false, false}, {kStrElimina, 4, 1, true, false, false},
                       {kStrAggiungi, 5, 4, true, false, true},   {kStrSposta, 4, 1, true, true, false},
                       {kStrScegli, 4, 1, false, false, false}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.modo);
    TFormArchst f;
    Apri(f, c.modo);
    EXPECT_EQ(f.StringGrid1.RowCount(), c.righe);
    EXPECT_EQ(f.StringGrid1.Row(), c.corrente);
    EXPECT_EQ(f.SpinEdit2.Visible, c.lunghezza);
    EXPECT_EQ(f.CheckBox1.Visible, c.lunghezza);
    EXPECT_EQ(f.Label5.Visible, c.finale);
    EXPECT_EQ(f.Edit1.Visible, c.nome);
    EXPECT_EQ(f.Label6.Visible, c.nome);
  }
  TFormArchst f;
  Apri(f, kStrLunghezza);
  EXPECT_EQ(f.Label8.Caption, "Lunghezza totale campi = 55 caratteri (max 2032)");
  EXPECT_EQ(f.Label3.Caption, "Campo 1");
  EXPECT_EQ(f.SpinEdit2.Value(), 30);
  // The number box and the grid follow each other: changing the box moves the row.
  f.SpinEdit1.Value = 2;
  EXPECT_EQ(f.StringGrid1.Row(), 2);
  EXPECT_EQ(f.Label3.Caption, "Campo 2");
}

TEST_F(ArchstFinestraTest, TheWarningNamesTheActionAndMovesAlternate) {
  {
    TFormArchst f;
    Apri(f, kStrAggiungi);
    EXPECT_EQ(f.Label_h1.Caption, "");  // the extra last row
    f.StringGrid1.Row = 2;
    EXPECT_EQ(f.Label_h1.Caption, "ATTENZIONE. L'aggiunta di un campo comporta la");
    EXPECT_EQ(f.Label_h2.Caption, "ridefinizione di alcuni parametri legati all'anagrafica");
    EXPECT_EQ(f.Label_h3.Caption, "(Es. etichette, moduli, stampa documenti, ecc.).");
  }
  {
    TFormArchst f;
    Apri(f, kStrElimina);
    EXPECT_EQ(f.Label_h1.Caption, "ATTENZIONE. L'Eliminazione di un campo comporta la");
  }
  TFormArchst f;
  // Row selections alternate between the start and the target of the move, so the flag must begin
  // as false. After the filling has set SpinEdit1, row 3 sets SpinEdit2, and row 2 then sets
  // SpinEdit1 again while the target stays 3.
  StatoStruttura.SecondoClicSposta = false;
  Apri(f, kStrSposta);  // the filling is the first click
  EXPECT_EQ(f.Label_h1.Caption, "ATTENZIONE. Lo spostamento di un campo comporta la");
  EXPECT_EQ(f.SpinEdit1.Value(), 1);
  f.StringGrid1.Row = 3;
  EXPECT_EQ(f.SpinEdit2.Value(), 3);
  EXPECT_EQ(f.Label5.Caption, "Campo 3");
  f.StringGrid1.Row = 2;
  EXPECT_EQ(f.SpinEdit1.Value(), 2);
  EXPECT_EQ(f.SpinEdit2.Value(), 3);
}

TEST_F(ArchstFinestraTest, DeleteAsksFirstAndLogsTheActionWithTheName) {
  TFormArchst f;
  Apri(f, kStrElimina);
  // The log takes its action from this label, so it is set by hand here.
  f.Label1.Caption = "Elimina un campo";
  f.StringGrid1.Row = 2;
  // Rispondi prepares the answer to the next question and so comes before the click. A no must
  // leave the fields and ModalResult as they were.
  Rispondi(false);
  f.BitBtn1Click(nullptr);
  EXPECT_EQ(a->Arita, 3);
  EXPECT_EQ(f.ModalResult, mrNone);
  Rispondi(true);
  f.BitBtn1Click(nullptr);
  EXPECT_EQ(a->Arita, 2);
  EXPECT_EQ(f.ModalResult, mrOk);
  // The name logged is that of the deleted field, which has to be read before the step, while
  // number 2 still means Campo 2.
  EXPECT_NE(Log().find("Elimina un campo \"Campo 2\""), std::string::npos);
  EXPECT_EQ(Contenuto(), (Righe{{"10", "Rossi", "x"}, {"20", "Bianchi", "y"}}));
}

TEST_F(ArchstFinestraTest, InSuccessionTheWindowStaysAndIsFilledAgain) {
  TFormArchst f;
  Apri(f, kStrAggiungi);
  f.CheckBox1.Checked = true;
  f.Edit1.Text = "Cap";
  f.SpinEdit2.Value = 5;
  f.BitBtn1Click(nullptr);
  EXPECT_EQ(f.ModalResult, mrNone);
  // Header, four fields and the extra row for the next addition.
  EXPECT_EQ(f.StringGrid1.RowCount(), 6);
  EXPECT_EQ(f.StringGrid1.Cells(1, 4), "Cap");
  EXPECT_EQ(f.Label7.Caption, "");
  EXPECT_TRUE(f.Panel1.Enabled);
}

TEST_F(ArchstFinestraTest, ThePredefinedFieldButtonBringsLengthKindAndName) {
  TFormArchst f;
  Apri(f, kStrAggiungi);
  ASSERT_TRUE(f.GroupBox1.Visible);
  const int iva = f.ComboBox3.Items.IndexOf("Partita IVA");
  ASSERT_GE(iva, 0);
  f.ComboBox3.ItemIndex = iva;
  f.JvXPButton1Click(nullptr);
  EXPECT_EQ(f.Edit1.Text(), "Partita IVA");
  EXPECT_EQ(f.SpinEdit2.Value(), TrovaLunghCampoDef(9, a.get()));
  int32_t tipo = -1, formato = -1;
  TrovaFormatoCampoDef(9, AClienti7, tipo, formato);
  // The button must leave kind and format in StatoStruttura, where the add step finds them.
  EXPECT_EQ(StatoStruttura.TipoValoreDef, tipo);
  EXPECT_EQ(StatoStruttura.FormatoDef, formato);
}

TEST_F(ArchstFinestraTest, ChoosingReturnsTheFieldAndWritesNothingEvenOnAClient) {
  ArchClienti = a.get();
  Rete.MultiUtenteOk = true;
  Rete.NumPostazione = 2;
  const std::string prima = qortest::ReadFileBytes(PercorsoFileArchivio("CLIENTI", ".A1R"));
  std::string titolo;
  // The script acts on the window while ApriStrutturaArchivio has it open, so it is registered
  // before the call and copies the caption into a local for the checks afterwards.
  qortest::Script<TFormArchst>([&titolo](TFormArchst& f) {
    titolo = f.Caption;
    f.StringGrid1.Row = 2;
    f.StringGrid1DblClick(nullptr);
  });
  ApriStrutturaArchivio(ArchClienti, kStrScegli);
  EXPECT_EQ(titolo, "Scelta Campo Archivio Clienti");
  EXPECT_EQ(StatoStruttura.CampoScelto, "2");
  EXPECT_EQ(StatoStruttura.NomeScelto, "Campo 2");
  EXPECT_EQ(qortest::ReadFileBytes(PercorsoFileArchivio("CLIENTI", ".A1R")), prima);
  EXPECT_TRUE(Errori().empty());
  // Changing the layout is the server's alone.
  ApriStrutturaArchivio(ArchClienti, kStrAggiungi);
  EXPECT_EQ(Errori().back(), "Errore: Opzione utilizzabile solo dal Server");
  // The count is still the one from choosing, so the refused call opened no window. It did clear
  // the earlier choice.
  EXPECT_EQ(ModalDriver::ShownOf("TFormArchst").size(), 1u);
  EXPECT_TRUE(StatoStruttura.CampoScelto.empty());
}

TEST_F(ArchstFinestraTest, OnTheServerOfANetworkAChangeAdvisesARestartOfTheClients) {
  ArchClienti = a.get();
  Rete.MultiUtenteOk = true;
  // Station 1 is the server; the test above ran as station 2, a client.
  Rete.NumPostazione = 1;
  ASSERT_TRUE(CreaRecMultiUt());
  qortest::Script<TFormArchst>([](TFormArchst& f) {
    f.SpinEdit1.Value = 3;
    f.SpinEdit2.Value = 9;
    f.BitBtn1.Click();
  });
  ApriStrutturaArchivio(ArchClienti, kStrLunghezza);
  ASSERT_EQ(ArchClienti->DatiCampi[3].LunghCampo, 9);
  EXPECT_EQ(Errori().back(), "Attenzione. E' consigliabile riavviare il programma sui client");
  // Choosing changes nothing and advises nothing.
  const size_t mostrati = Errori().size();
  qortest::Script<TFormArchst>([](TFormArchst& form) { form.BitBtn1.Click(); });
  ApriStrutturaArchivio(ArchClienti, kStrScegli);
  EXPECT_EQ(Errori().size(), mostrati);
}

}  // namespace
