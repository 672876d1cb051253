// The element entry window, driven through its controls on copies of the shipped default archives
// (52 client fields, all active, spread over five pages).
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "archive/qoArcCar.h"
#include "archive/qoArcDef.h"
#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"
#include "archive/qoArcVal.h"
#include "archive/qoParSys.h"
#include "archive/qoServAnag.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoglPnoM.h"
#include "archive/qoglRegMag.h"
#include "archive/qoglRighe.h"
#include "archive/qoServLett.h"
#include "archive/qoglArch.h"
#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoRegistraz.h"
#include "common/qoServStampa.h"
#include "common/qoTabell.h"
#include "common/qoTabellForm.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "masterdata/qoArModR.h"
#include "masterdata/qoRicerCond.h"
#include "masterdata/qoinseri.h"
#include "masterdata/qoinseriCtrl.h"
#include "masterdata/qoinseriForm.h"
#include "platform/os/Beep.h"
#include "platform/os/Clock.h"
#include "platform/os/Process.h"
#include "platform/os/QorFile.h"
#include "shell/qoinizia.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"
#include "support/Processi.h"
#include "support/Inventario.h"
#include "warehouse/qoPnMInv.h"

namespace {

enum Modo { Ins = -1, Mod = 0, Vis = 1, Canc = 2 };

class InserTest : public qortest::ArchiviDistribuitiTest {
 protected:
  void SetUp() override {
    ArchiviDistribuitiTest::SetUp();
    ASSERT_TRUE(CaricaArchivio(ArchClienti, "CLIENTI", false, true));
    ASSERT_TRUE(CaricaArchivio(ArchArticoli, "ARTICOLI", false, true));
    ASSERT_TRUE(CaricaArchivio(ArchFornitori, "FORNITOR", false, true));
    // No key-field control and no automatic code unless a test asks for them (the shipped
    // archives control the name and number new elements); written back, so a reload keeps it.
    for (RecArchivio* a : {ArchClienti, ArchArticoli, ArchFornitori}) {
      a->DAT.CAMPO_EL_CONTR = a->DAT.NUMC_CODICE_AUT = 0;
      a->DAT.ContrDuplInserOk = a->DAT.ContrDuplFinalOk = a->DAT.InserCodAutoOk = false;
      SaveDatiArchMulti(a);
    }
    AggiornaDataOggi();
    CreaFinestraElemento();
    f = FormInser;
  }
  void TearDown() override {
    LiberaFinestraElemento();
    LiberaFinestraTabella();
    ArchiviDistribuitiTest::TearDown();
  }

  // Opens the window as the element operations do, without showing it.
  void Apri(RecArchivio* a, Modo modo, ELEM* e = nullptr, bool successione = false) {
    f->AzzeraStato();
    f->ModalResult = mrNone;
    f->ArchivioCorrente = a;
    f->ModoInserisci = modo == Ins;
    f->ModoModifica = modo == Mod;
    f->ModoVisualizza = modo == Vis;
    f->ModoCancella = modo == Canc;
    f->ElementoCorrente = e;
    if (e) a->PElemtr = e;
    f->CostruisciPagine();
    f->PreparaFinestraElemento(false, successione);
    f->RecordBuffer = e ? e->STR_ELEM.s : "";
    f->CaricaCampiGriglie();
    f->ApplicaPreimpostati(false);
  }
  // The value typed into physical field n's row.
  void Scrivi(int n, const std::string& v) {
    const int r = f->RigaCampo(n);
    ASSERT_GE(r, 0);
    f->StringGridk2.Row = r;
    f->StringGridk2.EditCell(2, r, v);
  }
  // A client inserted through the window (no questions).
  ELEM* Inserisci(const std::string& nome, const std::string& codice) {
    Apri(ArchClienti, Ins);
    Scrivi(1, nome);
    Scrivi(8, codice);
    f->BitBtn1Click(nullptr);
    return TrovaUltimoElemento(ArchClienti->PE);
  }
  static void Rispondi(bool si, int volte = 1) {
    qortest::Script<TFormDomand>([si](TFormDomand& q) {
          (si ? q.Button1_si : q.Button2_no).Click();
        },
        volte);
  }
  std::string Campo(const ELEM* e, int n) {
    std::string v;
    LeggiCampoElementoTrim(ArchClienti, e, n, v);
    return v;
  }
  // Status byte and text of record n of the clients' record file as stored.
  char Stato(int n) {
    int32_t codice = 0;
    char stato = 0;
    std::string testo;
    EXPECT_TRUE(ApriArchivio(ArchClienti, true, true));
    EXPECT_TRUE(LeggiRecordAnagrafica(ArchClienti, n, codice, stato, testo));
    CHIUDI_ARC_REC(ArchClienti);
    return stato;
  }
  int Record() {
    EXPECT_TRUE(ApriArchivio(ArchClienti, true, true));
    const int n = ContaRecordArchivio(ArchClienti);
    CHIUDI_ARC_REC(ArchClienti);
    return n;
  }
  std::string LogAnag() { return qortest::ReadFileBytes(UnisciPercorso(dati, CreaNomeFileLog(1))); }

  TFormInser* f = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Opening

// The side panel's "Dato" view shows the value as it is typed, each character spaced, not only
// once the row is left: a new client's name shows while it is typed.
TEST_F(InserTest, TheDataViewFollowsTheValueAsItIsTyped) {
  Apri(ArchClienti, Ins);
  f->RadioGroup_Help.ItemIndex = 0;
  f->AggiornaPannelloAiuto();
  EXPECT_EQ(std::string(f->TabSheet_Help.Caption), "Dato");
  const int r = f->RigaCampo(1);
  ASSERT_GE(r, 0);
  f->StringGridk2.Row = r;
  std::string typed;
  for (char k : std::string("Rossi")) {
    typed += k;
    f->StringGridk2.EditCell(2, r, typed);
  }
  EXPECT_EQ(f->RichEdit_Help.Lines.ToVector(), std::vector<std::string>{"R\xA0o\xA0s\xA0s\xA0i\xA0"});
}

TEST_F(InserTest, CaptionsAndTheSaveButtonByModeAndArchive) {
  const struct {
    Modo modo;
    RecArchivio** arc;
    const char *caption, *bottone, *hint;
  } casi[] = {
      {Ins, &ArchClienti, "Inserisci Cliente", "&Salva", "Salva le modifiche. Tasto rapido F2"},
      {Mod, &ArchArticoli, "Modifica Articolo", "&Salva", "Salva le modifiche. Tasto rapido F2"},
      {Vis, &ArchFornitori, "Visualizza Fornitore", "Ok", "Visualizza l'elemento successivo. Tasto rapido F2"},
      {Canc, &ArchClienti, "Cancella Cliente", "Cancella", "Cancella l'elemento visualizzato"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.caption);
    Apri(*c.arc, c.modo);
    EXPECT_EQ(f->Caption, c.caption);
    EXPECT_EQ(f->BitBtn1.Caption, c.bottone);
    EXPECT_EQ(f->BitBtn1.Hint, c.hint);
    EXPECT_EQ(f->CheckBox1.Visible, c.modo == Ins || c.modo == Mod);
    EXPECT_EQ(f->CheckBox_sav.Visible, c.modo == Mod);
    EXPECT_EQ(f->Label3.Visible, c.modo != Canc);
  }
  // The fourth archive's singular name.
  ArchPersonale->TipoArc7 = APersonale78;
  ArchPersonale->Arita = 0;
  Apri(ArchPersonale, Ins);
  EXPECT_EQ(f->Caption, "Inserisci Elemento");
}

TEST_F(InserTest, RemainingElementsOkOnlyWhileMoreFollowAndDeleteAll) {
  for (int i = 0; i < 3; ++i) Inserisci("Ditta " + std::to_string(i), "C" + std::to_string(i));
  ImpostaValidoSel(ArchClienti->PE, true);
  Apri(ArchClienti, Vis, ArchClienti->PE);
  EXPECT_TRUE(f->BitBtn1.Visible);
  EXPECT_TRUE(f->Label1.Visible);
  EXPECT_EQ(f->Label1.Caption, "Restano 2");
  Apri(ArchClienti, Vis, TrovaUltimoElemento(ArchClienti->PE));
  EXPECT_FALSE(f->BitBtn1.Visible) << "the last chosen element has no Ok";
  EXPECT_FALSE(f->Label1.Visible);
  Apri(ArchClienti, Canc, ArchClienti->PE);
  EXPECT_TRUE(f->CheckBox3.Visible);
  EXPECT_EQ(f->CheckBox3.Caption, "Cancella tutti (3)");
  Apri(ArchClienti, Ins);
  EXPECT_EQ(f->Label1.Caption, "Ins.pos. 4");
}

TEST_F(InserTest, RowsShowPositionTableMarkAndDuplicateControlField) {
  ArchClienti->DatiCampi[4].EsisteTabOk = true;
  ArchClienti->DAT.CAMPO_EL_CONTR = 8;
  Apri(ArchClienti, Ins);
  ASSERT_EQ(f->StringGridk2.RowCount, 52);
  EXPECT_EQ(f->StringGridk2.Cells(0, 0), "1");
  EXPECT_EQ(f->StringGridk2.Cells(1, 0), "Ragione Sociale");
  EXPECT_EQ(f->StringGridk2.Cells(0, 3), "4 #");
  EXPECT_EQ(f->StringGridk2.Cells(1, 7), "* CODICE");
  EXPECT_EQ(f->StringGridk1.RowCount, 52);
  // Read and written by physical number: both grids.
  f->ScriviCampoGriglia(9, " 01234560017 ");
  EXPECT_EQ(f->LeggiCampoGriglia(9), "01234560017");
  EXPECT_EQ(f->StringGridk1.Cells(0, 8), " 01234560017 ");
  // A preset value is trimmed, never cut (the save refuses what does not fit), and marks the
  // element changed.
  f->Modificato = false;
  f->ImpostaCampoDef(5, 0, "  MILANO ");
  EXPECT_EQ(f->LeggiCampoGriglia(5), "MILANO");
  EXPECT_TRUE(f->Modificato);
  f->ImpostaCampoDef(89, 0, "x");  // a predefined field the layout lacks: nothing
}

TEST_F(InserTest, PresetsQueuedBeforeOpeningAreApplied) {
  AzzeraCampiPreimpostati();
  PreimpostaCampo("Rossi|Bianchi", 1);
  PreimpostaCampoIndice("Torino", 4, 0);
  PreimpostaCampoIndice("ignored", 0, 0);
  Apri(ArchClienti, Ins);
  f->ApplicaPreimpostati(true);
  EXPECT_EQ(f->LeggiCampoGriglia(1), "Rossi Bianchi");
  EXPECT_EQ(f->LeggiCampoGriglia(4), "Torino");
  EXPECT_TRUE(f->BitBtn2.Enabled);
  EXPECT_EQ(f->StringGridk2.Row, 0);
  AzzeraCampiPreimpostati();
}

// The window opens with the focus in the grid on the first value, wherever it stood last time;
// Tab goes from value to value (the field names are skipped) and stays in the grid.
TEST_F(InserTest, FocusStartsOnTheFirstValueAndTabGoesFromValueToValue) {
  f->ComboBox_Ric.SetFocus();
  ASSERT_EQ(f->ActiveControl, &f->ComboBox_Ric);
  Apri(ArchClienti, Ins);
  TStringGrid& g = f->StringGridk2;
  EXPECT_EQ(f->ActiveControl, &g);
  EXPECT_EQ(g.Row, 0);
  EXPECT_EQ(g.Col, 2);
  EXPECT_EQ(g.TopRow, 0);
  for (int r = 1; r <= 2; ++r) {
    g.KeyDown(VK_TAB, 0);
    EXPECT_EQ(g.Row, r);
    EXPECT_EQ(g.Col, 2);
    EXPECT_EQ(f->ActiveControl, &g);
  }
  g.KeyDown(VK_TAB, ssShift);
  EXPECT_EQ(g.Row, 1);
  EXPECT_EQ(g.Col, 2);
}

TEST_F(InserTest, PagesOnlyWhenInUseEnabledAndNotEmpty) {
  RecArchivio* a = ArchClienti;
  a->DAT.GestNomiPagInsAnagOk = true;
  a->DAT.NomiPagInsAnag = {"", "Indirizzo", "Fiscali", "Fatturato", "Banca", "Altro"};
  a->DAT.VisPagInsAnagOk = {false, true, true, true, true, false};
  // No field on page 4: its tab stays hidden although enabled.
  for (int n = 1; n <= a->Arita; ++n)
    if (a->DatiCampi[n].NumPgVis == 4) a->DatiCampi[n].NumPgVis = 0;
  Apri(a, Mod);
  ASSERT_TRUE(f->PagineInUso);
  const bool attese[6] = {true, true, true, true, false, false};
  for (int p = 1; p <= 5; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(f->Pagine[p]->TabVisible, attese[p]);
    EXPECT_EQ(f->Pagine[p]->Caption, a->DAT.NomiPagInsAnag[p]);
  }
  EXPECT_EQ(f->StringGrid_pg1.RowCount, 10) << "fields 1-7 and 25-27";
  EXPECT_EQ(f->StringGrid_pg2.Cells(1, 0), "Partita IVA");
  EXPECT_EQ(f->StringGrid_pg2.Options & goEditing, 0u);
  // A value typed on the main page reaches its page grid when that page is shown.
  Scrivi(9, "01234560017");
  f->PageControl1.SelectPage(f->TabSheet_pg2.PageIndex());
  EXPECT_EQ(f->PaginaMostrata, 2);
  EXPECT_EQ(f->StringGrid_pg2.Cells(2, 0), "01234560017");
  EXPECT_FALSE(f->ToolButton5.Enabled) << "editing commands only on Anagrafica";
  // Every active field without a page: only Anagrafica.
  for (int n = 1; n <= a->Arita; ++n) a->DatiCampi[n].NumPgVis = 0;
  Apri(a, Mod);
  EXPECT_FALSE(f->PagineInUso);
  for (int p = 1; p <= 5; ++p) EXPECT_FALSE(f->Pagine[p]->TabVisible);
  // A page without a name keeps its own caption.
  a->DAT.NomiPagInsAnag[3] = "  ";
  a->DatiCampi[11].NumPgVis = 3;
  Apri(a, Mod);
  EXPECT_TRUE(f->Pagine[3]->TabVisible);
  EXPECT_EQ(f->Pagine[3]->Caption, "Pg3");
}

// ---------------------------------------------------------------------------------------------
// Inserting and changing

TEST_F(InserTest, InsertAppendsOneRecordAndLinksTheElementLast) {
  ELEM* primo = Inserisci("Alfa Srl", "A1");
  ASSERT_NE(primo, nullptr);
  EXPECT_EQ(f->ModalResult, mrOk);
  EXPECT_TRUE(f->Confermato);
  Apri(ArchClienti, Ins);
  Scrivi(1, "  Beta   Spa ");
  f->StringGridk2.KeyDown(VK_RETURN);  // the cell is cleaned and the cursor moves on
  EXPECT_EQ(f->StringGridk2.Row, 1);
  Scrivi(8, "B2");
  Scrivi(5, "MIL");  // longer than its field: refused when saved, never cut
  f->BitBtn1Click(nullptr);
  {
    int n = 0;
    for (const auto& m : ModalDriver::Shown()) n += m.Text.find("non entra nel campo \"Provincia\", lungo 2") != std::string::npos;
    EXPECT_EQ(n, 1);
  }
  ASSERT_EQ(ArchClienti->NUM_EL_ARCH, 2);
  ELEM* e = TrovaUltimoElemento(ArchClienti->PE);
  EXPECT_EQ(ArchClienti->PE, primo);
  EXPECT_EQ(primo->Psucc, e);
  EXPECT_EQ(e->Pprec, primo);
  EXPECT_EQ(f->ElementoCorrente, e);
  EXPECT_TRUE(e->ValidoSel && e->ValidoGrd);
  EXPECT_EQ(e->NREC_FILE1, 99999999);
  EXPECT_EQ(e->NREC_FILE2, 99999999);
  EXPECT_EQ(e->NumCodAuto, -1);
  EXPECT_GT(e->CodiceInt, primo->CodiceInt);
  EXPECT_EQ(Campo(e, 1), "Beta   Spa");
  EXPECT_EQ(Campo(e, 5), "");  // what the new element held before
  EXPECT_EQ(Record(), 2);
  EXPECT_EQ(Stato(1), 'R');
  // The record read back from the file is the element's text.
  RecArchivio letto;
  letto.TipoArc7 = AClienti7;
  ASSERT_TRUE(CaricaArchivio(&letto, "CLIENTI", false, true));
  ASSERT_EQ(letto.NUM_EL_ARCH, 2);
  const auto senzaBlankFinali = [](std::string s) { return s.erase(s.find_last_not_of(' ') + 1); };
  EXPECT_EQ(TrovaUltimoElemento(letto.PE)->STR_ELEM.s, senzaBlankFinali(e->STR_ELEM.s));
  LiberaElementi(&letto);
  EXPECT_NE(LogAnag().find("Inserisci Cliente: Alfa Srl"), std::string::npos);
  EXPECT_NE(LogAnag().find("Inserisci Cliente: Beta   Spa"), std::string::npos);
}

TEST_F(InserTest, SuccessiveInsertionStaysOpenForTheNext) {
  Apri(ArchClienti, Ins, nullptr, true);
  ASSERT_TRUE(f->CheckBox4.Visible);
  f->CheckBox4.Checked = true;
  EXPECT_TRUE(f->CheckBox2.Visible);
  f->CheckBox2.Checked = true;  // empty after each insertion
  int codici = 0;
  ControlliInser.AssegnaCodiciAutomatici = [&codici](TFormInser&) { ++codici; };
  Scrivi(1, "Uno");
  f->BitBtn1Click(nullptr);
  EXPECT_EQ(f->ModalResult, mrNone);
  EXPECT_EQ(f->ElementoCorrente, nullptr);
  EXPECT_EQ(f->LeggiCampoGriglia(1), "");
  EXPECT_EQ(codici, 1);
  Scrivi(1, "Due");
  f->BitBtn1Click(nullptr);
  EXPECT_EQ(ArchClienti->NUM_EL_ARCH, 2);
  EXPECT_EQ(f->Label1.Caption, "Ins.pos. 3");
  // Closing remembers the boxes.
  f->MemorizzaOpzioniFinestra();
  EXPECT_TRUE(UltInser.InserVal3);
  EXPECT_TRUE(UltInser.InserVal2);
}

TEST_F(InserTest, ModifyRewritesTheRecordInPlace) {
  ELEM* e = Inserisci("Alfa", "A1");
  const int32_t codice = e->CodiceInt;
  Apri(ArchClienti, Mod, e);
  EXPECT_EQ(f->LeggiCampoGriglia(1), "Alfa");
  Scrivi(1, "Alfa Due");
  EXPECT_TRUE(f->Modificato);
  f->BitBtn1Click(nullptr);
  EXPECT_EQ(f->ModalResult, mrOk);
  EXPECT_EQ(Campo(e, 1), "Alfa Due");
  EXPECT_EQ(e->CodiceInt, codice);
  EXPECT_EQ(Record(), 1);
  EXPECT_NE(LogAnag().find("Modifica Cliente: Alfa Due"), std::string::npos);
}

TEST_F(InserTest, ProtectDisablesSaveAndSaveAndContinueLocksClose) {
  ELEM* e = Inserisci("Alfa", "A1");
  Apri(ArchClienti, Mod, e);
  f->CheckBox_sav.Checked = true;
  EXPECT_FALSE(f->BitBtn1.Enabled);
  EXPECT_FALSE(f->ToolButton_sav.Enabled);
  f->BitBtn1Click(nullptr);
  EXPECT_FALSE(f->Confermato);
  f->CheckBox_sav.Checked = false;
  Scrivi(3, "Via Roma 1");
  f->ToolButton_savClick(nullptr);
  EXPECT_TRUE(f->Confermato);
  EXPECT_EQ(Campo(e, 3), "Via Roma 1");
  EXPECT_FALSE(f->BitBtn2.Enabled);
  EXPECT_FALSE(f->Esci1->Enabled);
}

// Declining the insertion question keeps everything typed: nothing written, the window open,
// changed and unconfirmed (and "Salva come Nuovo" back on the element being changed).
TEST_F(InserTest, DecliningTheKeyQuestionKeepsTheWindowAndItsData) {
  ELEM* esistente = Inserisci("Alfa", "A1");
  ArchClienti->DAT.CAMPO_EL_CONTR = 8;
  ArchClienti->DAT.ContrDuplFinalOk = true;
  const struct {
    const char* codice;
    bool comeNuovo;
    const char* domanda;
  } casi[] = {
      {"", false, "Campo \"CODICE\" vuoto confermi inserimento"},
      {"a1", false, "Campo \"CODICE\" duplicato confermi inserimento"},
      {"", true, "Campo \"CODICE\" vuoto confermi inserimento"},
      {"A1", true, "Campo \"CODICE\" duplicato confermi inserimento"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(std::string(c.codice) + (c.comeNuovo ? " come nuovo" : ""));
    ModalDriver::Reset();
    if (c.comeNuovo) {
      Apri(ArchClienti, Mod, esistente);
    } else {
      Apri(ArchClienti, Ins);
    }
    Scrivi(1, "Gamma");
    Scrivi(8, c.codice);
    Rispondi(false);
    if (c.comeNuovo)
      f->ToolButton_InsNuClick(nullptr);
    else
      f->BitBtn1Click(nullptr);
    ASSERT_EQ(ModalDriver::ShownOf("TFormDomand").size(), 1u);
    EXPECT_EQ(ModalDriver::ShownOf("TFormDomand")[0].Text, c.domanda);
    EXPECT_EQ(Record(), 1) << "nothing written";
    EXPECT_EQ(ArchClienti->NUM_EL_ARCH, 1);
    EXPECT_EQ(f->ModalResult, mrNone) << "the window stays open";
    EXPECT_TRUE(f->Modificato);
    EXPECT_FALSE(f->Confermato);
    EXPECT_EQ(f->LeggiCampoGriglia(1), "Gamma");
    if (c.comeNuovo) {
      EXPECT_TRUE(f->ModoModifica);
      EXPECT_FALSE(f->ModoInserisci);
      EXPECT_FALSE(f->Interrompi);
      EXPECT_EQ(Campo(esistente, 1), "Alfa") << "the element being changed is untouched";
    }
  }
  // Answering Si inserts.
  ModalDriver::Reset();
  Apri(ArchClienti, Ins);
  Scrivi(1, "Delta");
  Rispondi(true);
  f->BitBtn1Click(nullptr);
  EXPECT_EQ(ArchClienti->NUM_EL_ARCH, 2);
  EXPECT_EQ(f->ModalResult, mrOk);
}

TEST_F(InserTest, SaveAsNewInsertsACopyAndStopsTheWalk) {
  ELEM* e = Inserisci("Alfa", "A1");
  Apri(ArchClienti, Mod, e);
  EXPECT_TRUE(f->ToolButton_InsNu.Visible);
  EXPECT_EQ(f->ToolButton_InsNu.Hint, TrovaNomeTipoSingDet(AClienti7) + " che si sta modificando viene inserito come nuovo");
  Scrivi(8, "A2");
  f->ToolButton_InsNuClick(nullptr);  // "Inserimento effettuato" is shown unscripted
  EXPECT_EQ(f->ModalResult, mrOk);
  EXPECT_TRUE(f->Interrompi);
  EXPECT_TRUE(f->Confermato);
  ASSERT_EQ(ArchClienti->NUM_EL_ARCH, 2);
  ELEM* nuovo = TrovaUltimoElemento(ArchClienti->PE);
  EXPECT_NE(nuovo, e);
  EXPECT_EQ(Campo(nuovo, 1), "Alfa");
  EXPECT_EQ(Campo(nuovo, 8), "A2");
  EXPECT_EQ(Campo(e, 8), "A1");
  ASSERT_FALSE(ModalDriver::ShownOf("TFormDomand").empty());
  EXPECT_EQ(ModalDriver::ShownOf("TFormDomand").back().Text, "Inserimento effettuato");
}

TEST_F(InserTest, ClosingWithChangesAsksToSave) {
  ELEM* e = Inserisci("Alfa", "A1");
  const struct {
    int bottone;  // 1 Si, 2 No, 4 Annulla
    bool chiude;
    const char* atteso;
  } casi[] = {{1, true, "Alfa Si"}, {2, true, "Alfa"}, {4, false, "Alfa"}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.bottone);
    Apri(ArchClienti, Mod, e);
    Scrivi(1, "Alfa Si");
    qortest::Script<TFormDomand>([b = c.bottone](TFormDomand& q) {
      (b == 1 ? q.Button1_si : b == 2 ? q.Button2_no : q.Button4_annulla).Click();
    });
    bool puo = true;
    f->FormCloseQuery(f, puo);
    EXPECT_EQ(puo, c.chiude);
    EXPECT_EQ(Campo(e, 1), c.atteso);
    EXPECT_EQ(f->Confermato, c.bottone == 1);
    ScriviCampoElemento(ArchClienti, e, 1, "Alfa");
  }
  // Nothing changed: no question.
  ModalDriver::Reset();
  Apri(ArchClienti, Mod, e);
  bool puo = true;
  f->FormCloseQuery(f, puo);
  EXPECT_TRUE(puo);
  EXPECT_TRUE(ModalDriver::ShownOf("TFormDomand").empty());
}

TEST_F(InserTest, ItemQuantityMovementsOnInsertAndChange) {
  RecArchivio* a = ArchArticoli;
  // An item layout: code, description, unit and current quantity on fields 1, 3, 4 and 11.
  const std::pair<int, const char*> nomi[] = {{1, "Codice Articolo"}, {3, "Descrizione"}, {4, "Unità di Misura"},
                                              {11, "Quantità Attuale"}};
  for (auto [n, nome] : nomi) ImpostaNomeCampo(a, n, nome);
  CaricaNomiCampiDef(a);
  AggiornaCorrCampiDef(a);
  const int qta = TrovaCampoDef(a, 22);
  ASSERT_EQ(qta, 11);
  Apri(a, Ins);
  Scrivi(TrovaCampoDef(a, 1), "ART1");
  Scrivi(TrovaCampoDef(a, 3), "Vite");
  Scrivi(qta, "5");
  f->BitBtn1Click(nullptr);
  ELEM* e = TrovaUltimoElemento(a->PE);
  ASSERT_NE(e, nullptr);
  const std::string giornale = PercorsoPnotaMag(DataOggi.AnnoOggi, true);
  auto testo = [&giornale] { return qortest::ReadFileBytes(RisolviCartella(giornale)); };
  const std::string dopoInserimento = testo();
  EXPECT_NE(dopoInserimento.find("Inserisci in Anagrafica"), std::string::npos);
  EXPECT_NE(dopoInserimento.find("ART1"), std::string::npos);
  Apri(a, Mod, e);
  Scrivi(TrovaCampoDef(a, 3), "Vite lunga");
  f->BitBtn1Click(nullptr);
  EXPECT_EQ(testo(), dopoInserimento) << "quantity unchanged: no movement";
  Apri(a, Mod, e);
  Scrivi(qta, "7");
  f->BitBtn1Click(nullptr);
  EXPECT_NE(testo().find("Modifica Anagrafica"), std::string::npos);
}

// An item made in its window with its stock typed: the stock is its opening load. Layout: code,
// description, unit, then "Quantità Attuale", "Costo Ultimo", "Costo Medio Storico", "Carico
// Quantità", "Carico Valore", "Quantità Inventario", "Costo Medio Inventario" on fields 11 to 17.
// By hand, on 10/6/2025:
//   stock 3 at last cost 2: the journal's load (kind 2) 3 at 2, the current quantities' kind 8 of
//     3; loaded 3 for 6,00, average 2; "Calcola Dati per Inventario" of 2025 gives inventory 3 at
//     2 and the same load figures; carried from the inventory into 2026, "Ricalcola Quantità" of
//     2026 gives 3.
//   stock -2 at 2: a load of -2: loaded -2 for -4,00, average 2; inventory -2; 2026 gives -2.
//   no stock: no movement, no load figure; inventory empty; 2026 gives 0.
// The items' layout of the stock's tests: code, description, unit, then "Quantità Attuale", "Costo
// Ultimo", "Costo Medio Storico", "Carico Quantità", "Carico Valore", "Quantità Inventario",
// "Costo Medio Inventario" on fields 11 to 17; the journals in the data folder.
void LayoutMagazzino(RecArchivio* a, const std::string& dati) {
  const std::pair<int, const char*> nomi[] = {
      {1, "Codice Articolo"},     {3, "Descrizione"},        {4, "Unità di Misura"}, {11, "Quantità Attuale"},
      {12, "Costo Ultimo"},       {13, "Costo Medio Storico"}, {14, "Carico Quantità"}, {15, "Carico Valore"},
      {16, "Quantità Inventario"}, {17, "Costo Medio Inventario"}};
  for (auto [n, nome] : nomi) ImpostaNomeCampo(a, n, nome);
  for (int n = 11; n <= 17; ++n) {
    a->DatiCampi[static_cast<size_t>(n)].NUMOK = 1;
    a->DatiCampi[static_cast<size_t>(n)].ARRNM = 14;
  }
  CaricaNomiCampiDef(a);
  AggiornaCorrCampiDef(a);
  Cartelle.CartellaPnotaMag = dati;
  ParametriSys.RicercaArticoliMagOk = false;
}
// A year's file as "code kind quantity cost name" per movement.
std::vector<std::string> MovimentiAnno(int anno, bool quantita) {
  std::vector<std::string> v;
  if (!ApriPnotaMag(anno, true, quantita)) return v;
  RecMovMag m;
  for (int32_t n = 1; LeggiMovimentoMag(n, m); ++n)
    v.push_back(TogliSpazi(m.CodArt) + " " + std::to_string(m.TipoMov) + " " + FormattaNumero(14, false, m.Qta) + " " +
                FormattaNumero(14, false, m.Costo) + " " + TogliSpazi(m.Nominativo));
  ChiudiPnot(anno);
  return v;
}

TEST_F(InserTest, AnItemsTypedStockIsItsOpeningLoad) {
  struct Caso {
    const char* giacenza;
    double qta, valore, medio;
  } casi[] = {{"3", 3, 6, 2}, {"-2", -2, -4, 2}, {"", 0, 0, 0}};
  RecArchivio* a = ArchArticoli;
  LayoutMagazzino(a, dati);
  ASSERT_EQ(TrovaCampoDef(a, 22), 11);
  ASSERT_EQ(TrovaCampoDef(a, 41), 17);
  auto numero = [a](const std::string& codice, int def) {
    std::string v;
    LeggiCampoDefElemento(a, CercaArticolo(codice, 1), def, v);
    return LeggiNumeroOZero(TogliSpazi(v), 14);
  };
  const auto movimenti = MovimentiAnno;
  int k = 0;
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string("giacenza \"") + c.giacenza + "\"");
    for (int anno : {2025, 2026})
      for (bool quantita : {false, true}) CancellaPnotaMag(anno, quantita);
    SetClock(EncodeDate(2025, 6, 10) + EncodeTime(9, 0, 0, 0));
    AggiornaDataOggi();
    const std::string codice = "INI" + std::to_string(++k);
    Apri(a, Ins);
    Scrivi(1, codice);
    Scrivi(3, "Vite");
    Scrivi(11, c.giacenza);
    Scrivi(12, "2");
    f->BitBtn1Click(nullptr);
    ASSERT_NE(CercaArticolo(codice, 1), nullptr);
    const std::string q = FormattaNumero(14, false, c.qta);
    EXPECT_EQ(movimenti(2025, false), c.qta == 0 ? std::vector<std::string>{}
                                                 : std::vector<std::string>{codice + " 2 " + q + " " + FormattaNumero(14, false, 2) + " Inserisci in Anagrafica"});
    EXPECT_EQ(movimenti(2025, true), c.qta == 0 ? std::vector<std::string>{}
                                                : std::vector<std::string>{codice + " 8 " + q + " " + q + " Inserisci in Anagrafica"});
    for (int volta = 0; volta < 2; ++volta) {
      SCOPED_TRACE(volta == 0 ? "as made" : "after \"Calcola Dati per Inventario\"");
      EXPECT_DOUBLE_EQ(numero(codice, 32), c.qta);
      EXPECT_DOUBLE_EQ(numero(codice, 33), c.valore);
      EXPECT_DOUBLE_EQ(numero(codice, 31), c.medio);
      if (volta == 0) qortest::CalcolaInventario(2025, true);
    }
    EXPECT_DOUBLE_EQ(numero(codice, 40), c.qta);
    EXPECT_DOUBLE_EQ(numero(codice, 41), c.medio);
    SetClock(EncodeDate(2026, 1, 2) + EncodeTime(9, 0, 0, 0));
    AggiornaDataOggi();
    qortest::Rispondi(true, -1);
    qortest::RiportaSaldi(2026, 0);
    OpzioniInventario o;
    o.Anno = 2026;
    o.Quantita = 1;
    o.Interattivo = false;
    ASSERT_TRUE(RicalcolaQtaDaMovimenti(o, false));
    EXPECT_DOUBLE_EQ(numero(codice, 22), c.qta);
  }
  ResetClock();
}

// An item made in its window with 10 in stock at last cost 2,00 gets the current average of a load
// (no stock before it: 2,000) and its last supply, 10; the first purchase of 10 at 3,00 then weighs
// (10 x 2,00 + 10 x 3,00) / 20 = 2,500. With an average typed in the window, 2,200, that one is
// kept: (10 x 2,20 + 10 x 3,00) / 20 = 2,600.
TEST_F(InserTest, AnItemsOpeningStockHasTheAverageOfItsLoad) {
  struct Caso {
    const char* medioScritto;
    double medio, medioDopo;
  } casi[] = {{"", 2, 2.5}, {"2,2", 2.2, 2.6}};
  RecArchivio* a = ArchArticoli;
  LayoutMagazzino(a, dati);
  ASSERT_GE(a->Arita, 19);
  ImpostaNomeCampo(a, 18, "Costo Medio Attuale");
  ImpostaNomeCampo(a, 19, "Quantità Ultima Fornitura");
  for (int n : {18, 19}) {
    a->DatiCampi[static_cast<size_t>(n)].NUMOK = 1;
    a->DatiCampi[static_cast<size_t>(n)].ARRNM = 14;
  }
  CaricaNomiCampiDef(a);
  AggiornaCorrCampiDef(a);
  ASSERT_EQ(TrovaCampoDef(a, 52), 18);
  ASSERT_EQ(TrovaCampoDef(a, 27), 19);
  auto numero = [a](const std::string& codice, int def) {
    std::string v;
    LeggiCampoDefElemento(a, CercaArticolo(codice, 1), def, v);
    return LeggiNumeroOZero(TogliSpazi(v), 14);
  };
  SetClock(EncodeDate(2025, 6, 10) + EncodeTime(9, 0, 0, 0));
  AggiornaDataOggi();
  int k = 0;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.medioScritto);
    const std::string codice = "MED" + std::to_string(++k);
    Apri(a, Ins);
    Scrivi(1, codice);
    Scrivi(3, "Vite");
    Scrivi(11, "10");
    Scrivi(12, "2");
    Scrivi(18, c.medioScritto);
    f->BitBtn1Click(nullptr);
    ASSERT_NE(CercaArticolo(codice, 1), nullptr);
    EXPECT_DOUBLE_EQ(numero(codice, 52), c.medio);
    EXPECT_DOUBLE_EQ(numero(codice, 27), 10);
    SvuotaRighe();
    RecRigaDoc* r = NuovaRiga();
    r->Riga.Codice = codice;
    r->Riga.Descrizione = "Vite";
    r->Riga.Quantita = 10;
    r->Riga.Prezzo = 3;
    AccodaRiga(r);
    ArgRegistraMag g;
    g.PrimaRiga = ListaRigheDoc.PrimaRigaDoc;
    g.Nominativo = "Fornitore";
    g.NumDoc = "1";
    g.Tipo = MovCaricoImmediato;
    g.Giorno = 11, g.Mese = 6, g.Anno = 2025;
    g.AggiornaGiacenza = g.ScriviGiornale = g.PrimaRegistrazione = true;
    ASSERT_TRUE(RegistraMagazzinoRighe(g).Registrato());
    EXPECT_DOUBLE_EQ(numero(codice, 52), c.medioDopo);
    SvuotaRighe();
  }
  ResetClock();
}

// "Salva come Nuovo" of an item with a history: K1 made with 4 at last cost 2 (loaded 4 for 8,00),
// then saved as new under K2 with its stock shown as 5. By hand: K2's stock 5 is its opening load
// (journal kind 2 of 5 at 2, current quantities kind 8 of 5), its load figures that load alone
// (5 for 10,00, average 2), not K1's history; K1 keeps its own (4 for 8,00).
TEST_F(InserTest, AnItemSavedAsNewStartsItsHistoryWithItsStockAsOpeningLoad) {
  RecArchivio* a = ArchArticoli;
  LayoutMagazzino(a, dati);
  SetClock(EncodeDate(2025, 6, 10) + EncodeTime(9, 0, 0, 0));
  AggiornaDataOggi();
  Apri(a, Ins);
  Scrivi(1, "K1");
  Scrivi(3, "Vite");
  Scrivi(11, "4");
  Scrivi(12, "2");
  f->BitBtn1Click(nullptr);
  ELEM* k1 = CercaArticolo("K1", 1);
  ASSERT_NE(k1, nullptr);
  Apri(a, Mod, k1);
  Scrivi(1, "K2");
  Scrivi(11, "5");
  f->ToolButton_InsNuClick(nullptr);
  ASSERT_NE(CercaArticolo("K2", 1), nullptr);
  auto numero = [a](const std::string& codice, int def) {
    std::string v;
    LeggiCampoDefElemento(a, CercaArticolo(codice, 1), def, v);
    return LeggiNumeroOZero(TogliSpazi(v), 14);
  };
  const struct {
    const char* codice;
    double qta, valore;
  } attesi[] = {{"K1", 4, 8}, {"K2", 5, 10}};
  for (const auto& x : attesi) {
    SCOPED_TRACE(x.codice);
    EXPECT_DOUBLE_EQ(numero(x.codice, 22), x.qta);
    EXPECT_DOUBLE_EQ(numero(x.codice, 32), x.qta);
    EXPECT_DOUBLE_EQ(numero(x.codice, 33), x.valore);
    EXPECT_DOUBLE_EQ(numero(x.codice, 31), 2);
  }
  const std::string due = FormattaNumero(14, false, 2);
  EXPECT_EQ(MovimentiAnno(2025, false),
            (std::vector<std::string>{"K1 2 " + FormattaNumero(14, false, 4) + " " + due + " Inserisci in Anagrafica",
                                      "K2 2 " + FormattaNumero(14, false, 5) + " " + due + " Inserisci in Anagrafica"}));
  ResetClock();
}

// The item's record and its opening load's two movements are one posting: killed at any write of
// the insertion, after the next start's recovery the item is there with both movements (and
// loaded 3), or none of them is.
TEST_F(InserTest, AnItemMadeWithStockIsWholeOrAbsentAfterAKill) {
  SetClock(EncodeDate(2025, 6, 10) + EncodeTime(9, 0, 0, 0));
  AggiornaDataOggi();
  const std::vector<std::string> giornale = {"K1 2 " + FormattaNumero(14, false, 3) + " " + FormattaNumero(14, false, 2) +
                                             " Inserisci in Anagrafica"};
  const std::vector<std::string> quantita = {"K1 8 " + FormattaNumero(14, false, 3) + " " + FormattaNumero(14, false, 3) +
                                             " Inserisci in Anagrafica"};
  bool ucciso = true;
  int interi = 0, assenti = 0;
  for (int n = 1; ucciso && n < 300; ++n) {
    SCOPED_TRACE(n);
    TearDown();
    SetUp();
    SetClock(EncodeDate(2025, 6, 10) + EncodeTime(9, 0, 0, 0));
    AggiornaDataOggi();
    LayoutMagazzino(ArchArticoli, dati);
    ucciso = qortest::UccidiAllaChiamata(
        [this] {
          Apri(ArchArticoli, Ins);
          Scrivi(1, "K1");
          Scrivi(3, "Vite");
          Scrivi(11, "3");
          Scrivi(12, "2");
          f->BitBtn1Click(nullptr);
          return CercaArticolo("K1", 1) ? 0 : 1;
        },
        n);
    RecuperaRegistrazioniInterrotte();
    const std::string nome = ArchArticoli->NOME_ARCH7;
    ASSERT_TRUE(CaricaArchivio(ArchArticoli, nome, false, true));
    LayoutMagazzino(ArchArticoli, dati);
    ELEM* e = CercaArticolo("K1", 1);
    if (e) {
      ++interi;
      EXPECT_EQ(MovimentiAnno(2025, false), giornale);
      EXPECT_EQ(MovimentiAnno(2025, true), quantita);
      std::string v;
      LeggiCampoDefElemento(ArchArticoli, e, 32, v);
      EXPECT_EQ(TogliSpazi(v), TogliSpazi(FormattaNumero(14, false, 3)));
    } else {
      ++assenti;
      EXPECT_TRUE(MovimentiAnno(2025, false).empty());
      EXPECT_TRUE(MovimentiAnno(2025, true).empty());
    }
  }
  EXPECT_FALSE(ucciso) << "an insertion at last not killed";
  EXPECT_GE(assenti, 2) << "killed before the commit";
  EXPECT_GE(interi, 1);
  ResetClock();
}

// ---------------------------------------------------------------------------------------------
// Deleting

TEST_F(InserTest, DeleteMarksTheRecordAndUnlinksTheElement) {
  ELEM* a = Inserisci("Alfa", "A1");
  ELEM* b = Inserisci("Beta", "B1");
  ELEM* c = Inserisci("Gamma", "C1");
  Apri(ArchClienti, Canc, b);
  f->BitBtn1Click(nullptr);
  EXPECT_EQ(f->ModalResult, mrOk);
  EXPECT_EQ(Stato(1), 'A');
  EXPECT_EQ(a->Psucc, c);
  EXPECT_EQ(c->Pprec, a);
  EXPECT_EQ(f->ElementoCorrente, nullptr);
  EXPECT_NE(LogAnag().find("Cancella Cliente: Beta"), std::string::npos);
  // The first element: the head moves on.
  Apri(ArchClienti, Canc, a);
  f->BitBtn1Click(nullptr);
  EXPECT_EQ(ArchClienti->PE, c);
  EXPECT_EQ(c->Pprec, nullptr);
  EXPECT_EQ(Stato(0), 'A');
  EXPECT_EQ(Stato(2), 'R');
  EXPECT_EQ(ArchClienti->NUM_EL_ARCH, 1);
}

TEST_F(InserTest, DeleteThatCannotWriteKeepsTheElement) {
  ELEM* e = Inserisci("Alfa", "A1");
  const std::string file = dati + "CLIENTI.A1R";
  ASSERT_EQ(chmod(file.c_str(), 0444), 0);
  if (access(file.c_str(), W_OK) == 0) GTEST_SKIP() << "running as a user that writes read-only files";
  Apri(ArchClienti, Canc, e);
  f->BitBtn1Click(nullptr);
  chmod(file.c_str(), 0644);
  bool visto = false;
  for (const auto& r : ModalDriver::ShownOf("TFormDomand"))
    if (r.Text.find("Cancellazione non riuscita") != std::string::npos) visto = true;
  EXPECT_TRUE(visto);
  EXPECT_EQ(ArchClienti->PE, e);
  EXPECT_EQ(Stato(0), 'R');
}

// In bulk the caller holds the record file with its exclusive lock for the whole pass; the
// deletion never switches multi-user use off and deletes nothing without that lock.
TEST_F(InserTest, BulkDeleteNeedsTheCallersLockAndKeepsMultiUser) {
  ELEM* a = Inserisci("Alfa", "A1");
  ELEM* b = Inserisci("Beta", "B1");
  const std::string log = LogAnag();
  Rete.MultiUtenteOk = true;
  Rete.NumeroPostazioni = 2;
  ASSERT_TRUE(CreaRecMultiUt());
  Apri(ArchClienti, Canc, a);
  EXPECT_FALSE(f->CancellaElementoCorrente(true)) << "no lock held: nothing deleted";
  EXPECT_EQ(Stato(0), 'R');
  ASSERT_TRUE(ApriArchivio(ArchClienti, true, false));
  bool multi = false;
  ControlliInser.ControllaCampoCorrente = [&multi](TFormInser&, bool, bool) { multi = true; };
  EXPECT_TRUE(f->CancellaElementoCorrente(true));
  EXPECT_TRUE(Rete.MultiUtenteOk);
  f->ElementoCorrente = b;
  EXPECT_TRUE(f->CancellaElementoCorrente(true));
  EXPECT_EQ(ArchClienti->NUM_APRI, 1) << "the caller's open is untouched";
  CHIUDI_ARC_REC(ArchClienti);
  EXPECT_EQ(Stato(0), 'A');
  EXPECT_EQ(Stato(1), 'A');
  EXPECT_EQ(ArchClienti->PE, nullptr);
  EXPECT_EQ(LogAnag(), log) << "no log line per element in bulk";
  Rete.MultiUtenteOk = false;
}

// ---------------------------------------------------------------------------------------------
// Colours, size, folder, clipboard

TEST_F(InserTest, DueDateAndBackgroundColours) {
  RecArchivio* a = ArchClienti;
  a->DAT.GestScadenzaOk = true;
  a->DAT.iNcScadenza = 31;
  a->DAT.ggAvvisoScadenza = 10;
  a->DAT.GestColoreOk = true;
  a->DAT.iNcColSfo = 32;
  const TColor archivio = TrovaColoreArchivio(AClienti7, true);
  auto data = [](int giorni) {
    int g = DataOggi.GiornoOggi, m = DataOggi.MeseOggi, y = DataOggi.AnnoOggi;
    const TDateTime d = EncodeDate(y, m, g) + giorni;
    DecodeDate(d, y, m, g);
    return FormattaData(g, m, y);
  };
  const struct {
    std::string scadenza, colore;
    TColor atteso;
  } casi[] = {
      {data(5), "", ColoreScadenzaVicina},
      {"", "", ColoreScadenzaVicina},
      {data(-3), "", ColoreScadenzaVicina},
      {data(60), "", archivio},
      {data(5), "#123456", 123456},
      {"", "#50", ColoreScadenzaVicina},  // 100 or less: no colour of its own
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.scadenza + "/" + c.colore);
    Apri(a, Mod);
    f->ScriviCampoGriglia(31, c.scadenza);
    f->ScriviCampoGriglia(32, c.colore);
    f->ImpostaColoriElemento();
    EXPECT_EQ(f->StringGridk2.Color, c.atteso);
    EXPECT_EQ(f->StringGrid_pg3.Color, c.atteso);
  }
}

TEST_F(InserTest, SizeWithoutAStoredPlace) {
  const struct {
    int w, h, larghezza, altezza;
    bool foto;
  } casi[] = {
      {1024, 768, 799, 691, false},   // 52 rows capped at 90% of the height
      {640, 480, 639, 432, false},    // 93% of 640 is below 639; the panel at least 260
      {800, 600, 744, 540, true},
  };
  ArchClienti->DAT.TpVisHelpIns = 0;
  for (const auto& c : casi) {
    SCOPED_TRACE(c.w);
    Screen->Width = c.w;
    Screen->Height = c.h;
    ArchClienti->DAT.GestFotoOk = c.foto;
    Apri(ArchClienti, Ins);
    f->FormShow(f);
    EXPECT_EQ(f->Width, c.larghezza);
    EXPECT_EQ(f->Height, c.altezza);
    EXPECT_EQ(f->Panel2.Width, std::max(260, static_cast<int>(0.3625 * c.larghezza)));
  }
  // Few rows: the minimum, 392 without help view or photos, 504 with.
  Screen->Width = 1024;
  Screen->Height = 768;
  ArchClienti->DAT.GestFotoOk = false;
  for (int n = 6; n <= ArchClienti->Arita; ++n) ArchClienti->DatiCampi[n].CorrDaNumAAtt12_0Ana1Ric[0] = 0;
  ArchClienti->AritaAtt2_0Ana1Ric[0] = 5;
  Apri(ArchClienti, Ins);
  f->FormShow(f);
  EXPECT_EQ(f->Height, 392);
  ArchClienti->DAT.TpVisHelpIns = 1;
  f->FormShow(f);
  EXPECT_EQ(f->Height, 504);
  // The place is kept per archive with the panel width.
  f->Width = 700;
  TCloseAction az = caHide;
  f->FormClose(f, az);
  EXPECT_TRUE(FileExists(PercorsoFilePosizione("FormInser-" + std::to_string(ArchClienti->NUMARCH))));
}

TEST_F(InserTest, OpenFolderMakesTheElementsFolder) {
  ELEM* e = Inserisci("Alfa", "A/1 ");
  SetShellOpenRecording(true);
  ClearShellOpenRequests();
  Apri(ArchClienti, Mod, e);
  f->ToolButton20Click(nullptr);
  const std::string cartella = dati + "File_Archiviati/Clienti/" + PulisciNomeFile("A/1");
  EXPECT_TRUE(std::filesystem::is_directory(cartella)) << cartella;
  ASSERT_EQ(ShellOpenRequests().size(), 1u);
  // No code: "Def".
  ScriviCampoElemento(ArchClienti, e, 8, "");
  Apri(ArchClienti, Mod, e);
  f->ToolButton20Click(nullptr);
  EXPECT_TRUE(std::filesystem::is_directory(dati + "File_Archiviati/Clienti/Def"));
  // With the folder kept in a field that the archive lacks.
  ArchClienti->DAT.GestCartInCampoOk = true;
  ArchClienti->DAT.NcPrcCrt = 0;
  Apri(ArchClienti, Mod, e);
  f->ToolButton20Click(nullptr);
  EXPECT_EQ(ModalDriver::ShownOf("TFormDomand").back().Text, "Errore: Campo \"Percorso cartella\" non definito");
  // A folder field that names a folder "--help" (of the current folder, the program's): the desktop
  // gets it from "/", never as one of its options.
  ArchClienti->DAT.NcPrcCrt = 8;
  ASSERT_TRUE(ForceDirectories(GetCurrentDir() + "/--help"));
  ClearShellOpenRequests();
  Apri(ArchClienti, Mod, e);
  Scrivi(TrovaCampoDef(ArchClienti, 8), "--help");
  f->ToolButton20Click(nullptr);
  ASSERT_EQ(ShellOpenRequests().size(), 1u);
  EXPECT_EQ(ShellOpenRequests()[0], GetCurrentDir() + "/--help");
  // A folder chosen for an empty field: one that does not fit the field (the code, 15 characters
  // in these archives) is refused, naming the width, and the field stays empty; one that fits is
  // written and opened.
  const int campoCartella = TrovaCampoDef(ArchClienti, 8);
  const int larghezza = ArchClienti->DatiCampi[static_cast<size_t>(campoCartella)].LunghCampo;
  const std::string lunga = dati + std::string(static_cast<size_t>(larghezza), 'c');
  const std::string corta = "/tmp";
  ASSERT_GT(static_cast<int>(lunga.size()), larghezza);
  ASSERT_LE(static_cast<int>(corta.size()), larghezza);
  for (const std::string& scelta : {lunga, corta}) {
    SCOPED_TRACE(scelta);
    ClearShellOpenRequests();
    ModalDriver::Reset();
    Apri(ArchClienti, Mod, e);
    Scrivi(campoCartella, "");
    ModalDriver::ScriptDialog("TFolderDialog", [&](TCommonDialog& d) {
      static_cast<TFolderDialog&>(d).Directory = scelta;
      return true;
    });
    f->ToolButton20Click(nullptr);
    const bool entra = scelta == corta;
    EXPECT_EQ(f->LeggiCampoGriglia(campoCartella), entra ? corta : "");
    EXPECT_EQ(ShellOpenRequests().size(), entra ? 1u : 0u);
    if (!entra) {
      ASSERT_EQ(ModalDriver::ShownOf("TFormDomand").size(), 1u);
      EXPECT_NE(ModalDriver::ShownOf("TFormDomand")[0].Text.find(
                    "non entra nel campo \"" + ArchClienti->DatiCampi[static_cast<size_t>(campoCartella)].NomeCampo +
                    "\", lungo " + std::to_string(larghezza) + " caratteri"),
                std::string::npos);
    }
  }
  SetShellOpenRecording(false);
}

TEST_F(InserTest, ElementClipboardCopyThenPasteGivesTheSameFieldsCut) {
  ELEM* e = Inserisci("Alfa Srl", "A1");
  Apri(ArchClienti, Mod, e);
  Scrivi(3, "Via\tRoma  1 ");
  Scrivi(9, "01234560017");
  f->ToolButton9Click(nullptr);
  const std::vector<std::string> righe = qortest::ReadLines(PercorsoAppuntiAnagrafica());
  ASSERT_EQ(righe.size(), 52u);
  EXPECT_EQ(righe[0], "Alfa Srl");
  EXPECT_EQ(righe[2], "ViaRoma  1");
  EXPECT_TRUE(f->ToolButton10.Enabled);
  // A line longer than its field is cut when pasted.
  std::vector<std::string> modificate = righe;
  modificate[4] = "MILANO";
  qortest::WriteFileBytes(PercorsoAppuntiAnagrafica(), qortest::JoinLines(modificate));
  Apri(ArchClienti, Ins);
  f->ToolButton10Click(nullptr);
  EXPECT_EQ(f->LeggiCampoGriglia(1), "Alfa Srl");
  EXPECT_EQ(f->LeggiCampoGriglia(3), "ViaRoma  1");
  EXPECT_EQ(f->LeggiCampoGriglia(9), "01234560017");
  EXPECT_EQ(f->LeggiCampoGriglia(5), "MI");
  EXPECT_TRUE(f->Modificato);
}

TEST_F(InserTest, LengthLabelTurnsAquaPastTheLength) {
  Apri(ArchClienti, Ins);
  ResetBeepCount();
  Scrivi(5, "M");
  f->AggiornaEtichettaLunghezza();
  EXPECT_EQ(f->Label3.Caption, "Lung. 1/2");
  EXPECT_NE(f->Label3.Color, clAqua);
  Scrivi(5, "MIL");
  f->AggiornaEtichettaLunghezza();
  EXPECT_EQ(f->Label3.Caption, "Lung. 3/2");
  EXPECT_EQ(f->Label3.Color, clAqua);
  EXPECT_EQ(BeepCount(), 1);
  f->AggiornaEtichettaLunghezza();
  EXPECT_EQ(BeepCount(), 1) << "a beep only while it grows";
}

TEST_F(InserTest, CommandsIntoOtherWindowsGoThroughTheirHooks) {
  ELEM* e = Inserisci("Alfa", "A1");
  ArchClienti->DAT.iNcEmail = 30;
  ScriviCampoElemento(ArchClienti, e, 30, "alfa@example.it");
  ParametriSys.FirmaLettere1 = "Mario Rossi";
  Apri(ArchClienti, Mod, e);
  EXPECT_TRUE(f->ToolButton_Email.Visible);
  std::string a, b;
  ApriEmailTesto = [&](const std::string& x, const std::string& y) { a = x, b = y; };
  f->ToolButton_EmailClick(nullptr);
  EXPECT_EQ(a, "alfa@example.it");
  EXPECT_EQ(b, "%0A%0A__________________________%0AMario Rossi");
  std::string editor;
  ApriEditorLettere = [&](const std::string& x) { editor = x; };
  f->ToolButton15Click(nullptr);
  EXPECT_EQ(editor, "alfa@example.it");
  RecArchivio* lettere = nullptr;
  bool singolo = false;
  ApriScriviLettere = [&](RecArchivio* x, bool, bool, bool, bool s) {
    lettere = x;
    singolo = s;
  };
  ArchClienti->PElemtr = nullptr;
  f->ToolButton18Click(nullptr);
  EXPECT_EQ(lettere, ArchClienti);
  EXPECT_TRUE(singolo);  // the element in hand alone
  EXPECT_EQ(ArchClienti->PElemtr, e);
  // Unregistered: "Funzione non ancora disponibile".
  ApriEditorLettere = nullptr;
  ApriEmailElenco = nullptr;
  ApriImportaDocumenti = nullptr;
  ApriScriviLettere = nullptr;
  ModalDriver::Reset();
  f->ToolButton15Click(nullptr);
  f->BitBtn_ECClick(nullptr);
  ASSERT_EQ(ModalDriver::ShownOf("TFormDomand").size(), 2u);
  EXPECT_EQ(ModalDriver::ShownOf("TFormDomand")[0].Text, "Funzione non ancora disponibile");
}

TEST_F(InserTest, FieldTableChosenIntoTheCellAndItsDescription) {
  qortest::WriteFileBytes(dati + "Citta.tab", qortest::JoinLines({"MI", "Milano", "TO", "Torino"}));
  ArchClienti->DatiCampi[4].NFTAB = "Citta";
  ArchClienti->DatiCampi[4].EsisteTabOk = false;
  ArchClienti->DAT.VisCommTabAnaOk = true;
  Apri(ArchClienti, Ins);
  const int r = f->RigaCampo(4);
  EXPECT_EQ(f->StringGridk2.Cells(0, r), "4");
  f->StringGridk2.Row = r;
  qortest::Script<TFormTabell>([](TFormTabell& tab) {
    EXPECT_NE(tab.Caption.find("Citt"), std::string::npos);
    tab.StringGrid1_Vis.Row = 2;
    tab.BitBtn_Ok.Click();
  });
  f->Modificato = false;
  f->ToolButton3Click(nullptr);
  EXPECT_EQ(f->LeggiCampoGriglia(4), "TO");
  EXPECT_TRUE(f->Modificato);
  EXPECT_EQ(f->StringGridk2.Cells(0, r), "4 #") << "the table file now found";
  EXPECT_EQ(f->DescrizioneTabellaCampo(r), "TO    ---> Torino");
  EXPECT_EQ(f->Label2_Tab.Caption, "TO    ---> Torino");
  // Not listed: no description; in view mode a choice changes nothing.
  f->ScriviCampoGriglia(4, "RM");
  EXPECT_EQ(f->DescrizioneTabellaCampo(r), "");
  ELEM* e = Inserisci("Alfa", "A1");
  Apri(ArchClienti, Vis, e);
  f->StringGridk2.Row = r;
  qortest::Script<TFormTabell>([](TFormTabell& tab) {
    tab.StringGrid1_Vis.Row = 1;
    tab.BitBtn_Ok.Click();
  });
  f->StringGridk2DblClick(nullptr);
  EXPECT_EQ(f->LeggiCampoGriglia(4), "");
}

// "Gruppi di Ric.", its menu item and the groups field's table button open the groups tree in
// association mode; the chosen group's path lands in the groups field, a cancelled tree or the
// view mode change nothing.
TEST_F(InserTest, SearchGroupChosenIntoTheGroupsField) {
  RecArchivio* cl = ArchClienti;
  const int campo = TrovaCampoDef(cl, 36);
  ASSERT_GT(campo, 0);
  cl->DAT.iNcCatRic = campo;
  int chiamate = 0, archivio = -1;
  bool scelto = true;
  AssociaGruppoRicerca = [&](int numArch, std::string& g) {
    ++chiamate;
    archivio = numArch;
    g = "|7|2|";
    return scelto;
  };
  struct Caso {
    const char* come;
    std::function<void(TFormInser&)> apri;
  } casi[] = {
      {"button", [](TFormInser& w) { w.BitBtnCatRic.Click(); }},
      {"menu", [](TFormInser& w) { w.GruppoRicerca1->Click(); }},
      {"table button", [campo](TFormInser& w) {
         w.StringGridk2.Row = w.RigaCampo(campo);
         w.ApriTabellaCampoCorrente();
       }},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.come);
    Apri(cl, Ins);
    EXPECT_TRUE(f->BitBtnCatRic.Visible);
    f->Modificato = false;
    scelto = false;
    c.apri(*f);
    EXPECT_EQ(f->LeggiCampoGriglia(campo), "");
    EXPECT_FALSE(f->Modificato);
    scelto = true;
    c.apri(*f);
    EXPECT_EQ(archivio, cl->NUMARCH);
    EXPECT_EQ(f->LeggiCampoGriglia(campo), "|7|2|");
    EXPECT_TRUE(f->Modificato);
  }
  EXPECT_EQ(chiamate, 6);
  // In view mode the tree may be looked at, nothing is written.
  ELEM* e = Inserisci("Alfa", "A1");
  Apri(cl, Vis, e);
  f->StringGridk2.Row = f->RigaCampo(campo);
  f->ApriTabellaCampoCorrente();
  EXPECT_EQ(f->LeggiCampoGriglia(campo), "");
  // Unregistered: "Funzione non ancora disponibile".
  AssociaGruppoRicerca = nullptr;
  ModalDriver::Reset();
  Apri(cl, Ins);
  f->BitBtnCatRic.Click();
  ASSERT_EQ(ModalDriver::ShownOf("TFormDomand").size(), 1u);
  EXPECT_EQ(ModalDriver::ShownOf("TFormDomand")[0].Text, "Funzione non ancora disponibile");
}

// The supplier's posting rows ("P.N.") and a client's collection kind open the cash journal's
// windows through their hooks; a saved choice lands in the field, a cancelled one changes nothing.
TEST_F(InserTest, PostingRowsAndCollectionKindThroughTheCashJournal) {
  RecArchivio* fo = ArchFornitori;
  ASSERT_GT(fo->DAT.iNcRegPnot, 0);
  Apri(fo, Ins);
  Scrivi(TrovaCampoDef(fo, 1), "Rossi Forniture");
  f->ScriviCampoGriglia(fo->DAT.iNcRegPnot, "S|04|UPF01|");
  std::string visto, nome;
  bool salva = false;
  ImpostaPnotaFornitoreCampo = [&](RecArchivio* a, std::string& righe, const std::string& n) {
    EXPECT_EQ(a, fo);
    visto = righe;
    nome = n;
    if (salva) righe = "S|06|UPF02|S|05|UPF01|S|07|UPF01|N|01||";
    return salva;
  };
  f->Modificato = false;
  f->ToolButton22Click(nullptr);
  EXPECT_EQ(visto, "S|04|UPF01|");
  EXPECT_EQ(nome, "Rossi Forniture");
  EXPECT_EQ(f->LeggiCampoGriglia(fo->DAT.iNcRegPnot), "S|04|UPF01|") << "cancelled";
  EXPECT_FALSE(f->Modificato);
  salva = true;
  f->ToolButton22Click(nullptr);
  EXPECT_EQ(f->LeggiCampoGriglia(fo->DAT.iNcRegPnot), "S|06|UPF02|S|05|UPF01|S|07|UPF01|N|01||");
  EXPECT_TRUE(f->Modificato);

  RecArchivio* cl = ArchClienti;
  ASSERT_GT(cl->DAT.NcIncPag, 0);
  const int campo = TrovaCampoDef(cl, cl->DAT.NcIncPag);
  Apri(cl, Ins);
  f->StringGridk2.Row = f->RigaCampo(campo);
  std::string tabella;
  bool incassi = false;
  ScegliTabellaIncassiCampo = [&](const std::string&, const std::string& t, bool inc, std::string& testo) {
    tabella = t;
    incassi = inc;
    testo = "Rimessa diretta [Cassa] [E0001]";
    return true;
  };
  f->ToolButton3Click(nullptr);
  EXPECT_TRUE(incassi);
  EXPECT_NE(tabella.find(".tab"), std::string::npos);
  EXPECT_EQ(f->LeggiCampoGriglia(campo), CopiaTesto("Rimessa diretta [Cassa] [E0001]", 1,
                                                    cl->DatiCampi[static_cast<size_t>(campo)].LunghCampo));
}

TEST_F(InserTest, UnsetChecksOnlyCleanTheCell) {
  Apri(ArchClienti, Ins);
  Scrivi(1, " \x01" "Alfa  ");
  f->StringGridk2.KeyDown(VK_RETURN);
  EXPECT_EQ(f->LeggiCampoGriglia(1), "Alfa");
  EXPECT_EQ(f->StringGridk2.Cells(2, 0), "Alfa");
  EXPECT_TRUE(f->Modificato);
  // Registered checks replace it.
  int chiamate = 0;
  ControlliInser.ControllaCampoCorrente = [&chiamate](TFormInser&, bool avanza, bool) { chiamate += avanza ? 10 : 1; };
  f->StringGridk2.Row = 0;
  f->StringGridk2.KeyDown(VK_RETURN);
  f->SalvaDati(false, false);
  EXPECT_EQ(chiamate, 11);
}


// A value wider than its field, typed or chosen from the field's table with F8, is refused with a
// message naming the field and its width and where to widen it; the field keeps its former value
// through the save. A VAT code is written as its digits. Archives made before keep their 2
// characters for the VAT-code fields; a new installation's are wide enough for every shipped code.
TEST_F(InserTest, AValueWiderThanItsFieldIsRefusedAndNeverCut) {
  RegistraControlliCampo();  // the field checks, as at start-up
  // Codes as a table may list them, one with the thousands separator.
  qortest::WriteFileBytes(dati + "IvaProva.tab",
                          qortest::JoinLines({"22", "Aliquota ordinaria 22%", "1 000", "N4 esenti art. 10",
                                              "1000", "N4 esenti art. 10", "200", "N2.1 non soggette art. 7",
                                              // Typed codes the table must hold (a code it lacks is refused).
                                              "10", "Aliquota ridotta 10%", "2200", "N1 escluse art. 15"}));
  enum Come { Scritto, F8 };
  const struct {
    const char* nome;
    RecArchivio** archivio;
    int predefinito;  // 5 the items' "IVA", 46 the clients' "IVA sui documenti"
    int larghezza;    // 2 an archive made before; 0 as a new installation ships it
    Come come;
    const char* valore;  // typed, or the table row's code
    const char* atteso;  // stored after the save
    bool rifiutato;
  } casi[] = {
      {"articolo, 2 caratteri, 1000 con F8", &ArchArticoli, 5, 2, F8, "1000", "22", true},
      {"articolo, 2 caratteri, 1 000 con F8", &ArchArticoli, 5, 2, F8, "1 000", "22", true},
      {"articolo, 2 caratteri, 200 con F8", &ArchArticoli, 5, 2, F8, "200", "22", true},
      {"articolo, 2 caratteri, 1000 scritto", &ArchArticoli, 5, 2, Scritto, "1000", "22", true},
      {"articolo, 2 caratteri, 200 scritto", &ArchArticoli, 5, 2, Scritto, "200", "22", true},
      {"articolo, 2 caratteri, 10 scritto", &ArchArticoli, 5, 2, Scritto, "10", "10", false},
      {"cliente, 2 caratteri, 1000 con F8", &ArchClienti, 46, 2, F8, "1000", "22", true},
      {"cliente, 2 caratteri, 1000 scritto", &ArchClienti, 46, 2, Scritto, "1000", "22", true},
      {"cliente, 2 caratteri, 22 con F8", &ArchClienti, 46, 2, F8, "22", "22", false},
      {"articolo nuovo, 1000 con F8", &ArchArticoli, 5, 0, F8, "1000", "1000", false},
      {"articolo nuovo, 1 000 con F8", &ArchArticoli, 5, 0, F8, "1 000", "1000", false},
      {"articolo nuovo, 200 con F8", &ArchArticoli, 5, 0, F8, "200", "200", false},
      {"articolo nuovo, 2200 scritto", &ArchArticoli, 5, 0, Scritto, "2200", "2200", false},
      {"articolo nuovo, 1 000 scritto", &ArchArticoli, 5, 0, Scritto, "1 000", "1000", false},
      {"cliente nuovo, 1000 con F8", &ArchClienti, 46, 0, F8, "1000", "1000", false},
      {"cliente nuovo, 1 000 con F8", &ArchClienti, 46, 0, F8, "1 000", "1000", false},
      {"cliente nuovo, 1000 scritto", &ArchClienti, 46, 0, Scritto, "1000", "1000", false},
      {"cliente nuovo, 22000 scritto", &ArchClienti, 46, 0, Scritto, "22000", "22", true},
  };
  const std::vector<std::string> righeTabella = {"22", "1 000", "1000", "200"};
  const auto Mostrati = [](const std::string& testo) {
    int n = 0;
    for (const auto& m : ModalDriver::Shown()) n += m.Text.find(testo) != std::string::npos;
    return n;
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    RecArchivio* a = *c.archivio;
    const int campo = TrovaCampoDef(a, c.predefinito);
    ASSERT_GT(campo, 0);
    INF_CAMPI& def = a->DatiCampi[static_cast<size_t>(campo)];
    ASSERT_EQ(def.LunghCampo, 4) << "a new installation's width";
    // An archive made before: the field 2 characters wide, the fields after it moved (the archive
    // is empty, no record to rewrite).
    const int larghezza = c.larghezza ? c.larghezza : def.LunghCampo;
    const int spostamento = larghezza - def.LunghCampo;
    def.LunghCampo = larghezza;
    for (int n = campo + 1; n <= a->Arita; ++n) a->DatiCampi[static_cast<size_t>(n)].InizioCampo += spostamento;
    def.NFTAB = "IvaProva";
    def.EsisteTabOk = false;
    // Stored so: the window saves only in the layout the archive has.
    ASSERT_TRUE(SAVE_A1K(a->NOME_ARCH7, a->Arita, a->TP_ARC, a->NUMARCH, a->DatiCampi));
    // The element, saved with 22.
    Apri(a, Ins);
    Scrivi(1, "Prova");
    Scrivi(campo, "22");
    f->BitBtn1Click(nullptr);
    ELEM* e = TrovaUltimoElemento(a->PE);
    ASSERT_NE(e, nullptr);
    std::string v;
    LeggiCampoElementoTrim(a, e, campo, v);
    ASSERT_EQ(v, "22");
    // Changed in the window, then saved.
    ModalDriver::Reset();
    Apri(a, Mod, e);
    const int r = f->RigaCampo(campo);
    ASSERT_GE(r, 0);
    f->StringGridk2.Row = r;
    if (c.come == Scritto) {
      f->StringGridk2.EditCell(2, r, c.valore);
      f->StringGridk2.KeyDown(VK_RETURN);
    } else {
      const int riga = static_cast<int>(
          std::find(righeTabella.begin(), righeTabella.end(), std::string(c.valore)) - righeTabella.begin() + 1);
      qortest::Script<TFormTabell>([riga](TFormTabell& tab) {
        tab.StringGrid1_Vis.Row = riga;
        tab.BitBtn_Ok.Click();
      });
      f->ToolButton3Click(nullptr);
    }
    EXPECT_EQ(f->LeggiCampoGriglia(campo), c.rifiutato ? "22" : c.atteso) << "the row as the user sees it";
    const std::string messaggio = "non entra nel campo \"" + def.NomeCampo + "\", lungo " + std::to_string(larghezza) +
                                  " caratteri";
    EXPECT_EQ(Mostrati(messaggio), c.rifiutato ? 1 : 0);
    EXPECT_EQ(Mostrati("si può allargare nella struttura dell'archivio (Archivi ... Lunghezza Campi)"),
              c.rifiutato ? 1 : 0);
    f->BitBtn1Click(nullptr);
    LeggiCampoElementoTrim(a, e, campo, v);
    EXPECT_EQ(v, c.atteso);
    EXPECT_EQ(Mostrati(messaggio), c.rifiutato ? 1 : 0) << "told once";
    // The layout as shipped for the next case.
    def.LunghCampo -= spostamento;
    for (int n = campo + 1; n <= a->Arita; ++n) a->DatiCampi[static_cast<size_t>(n)].InizioCampo -= spostamento;
  }
}

}  // namespace
